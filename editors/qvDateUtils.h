#pragma once
// The date words an operator may type into a date editor instead of a date ("today",
// "yesterday", a weekday, "bom", "eom", "now" ...), optionally followed by a day offset such as
// "+3" or "-12". What each word means as a date is decided by the editor that reads the text;
// here the words only become acceptable to a regular-expression date mask.

#include <array>

#include "platform/rtl/System.h"

// The twenty words, passed through the resource-string hook, in their fixed order ("now" last).
std::array<String, 20> DateWords();

// A mask text in the regular-expression dialect that matches Text literally, whatever
// characters it holds: runs in apostrophes, each apostrophe as \'.
String QuotedMaskLiteral(const String& Text);

// Mask := "(" Mask ")|(" the words ")" followed by an optional sign and one to four digits;
// "now" only WithNow.
void AppendDateWords(String& Mask, bool WithNow);
