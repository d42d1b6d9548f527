#pragma once
// The language the platform's own windows speak (message boxes, the common and print dialogs,
// the month calendar): the desktop's language of messages, the first set of LC_ALL, LC_MESSAGES
// and LANG. The formats (FormatSettings) follow LC_TIME before LANG, so a Chinese desktop that
// writes its dates the American way still speaks Chinese. ReadLocaleSettings reads it again.

#include "platform/rtl/FormatSettings.h"

// The locale whose language the user interface speaks, such as "zh_CN.UTF-8" or "C".
String GetUserInterfaceLocale();
void SetUserInterfaceLocale(const String& localeName);
// Whether that language is Simplified Chinese; every other one is answered in English.
bool IsChineseUserInterface();
// "'<text>' is not a valid <what>", the text a conversion of a person's typing raises, in that
// language: a clerk reads in Chinese why a cell refused what was typed.
String NotValidText(const String& text, const char* englishWhat, const char* chineseWhat);
