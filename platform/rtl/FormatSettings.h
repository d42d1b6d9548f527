#pragma once
// The locale's formats for numbers, money, dates and times. One process-wide instance,
// FormatSettings, is filled from the user's locale at start-up, re-read on request, and set
// explicitly by tests. Every formatting and parsing routine that takes no settings argument uses it.

#include <array>

#include "platform/rtl/System.h"

struct TFormatSettings {
  String CurrencyString;
  Byte CurrencyFormat = 0;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  Byte NegCurrFormat = 0;   // the platform's 0..15 negative money layouts
  Byte CurrencyDecimals = 2;
  char ThousandSeparator = ',';
  char DecimalSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ',';
  String ShortDateFormat;
  String LongDateFormat;
  String ShortTimeFormat;
  String LongTimeFormat;
  String TimeAMString;
  String TimePMString;
  std::array<String, 12> ShortMonthNames;
  std::array<String, 12> LongMonthNames;
  std::array<String, 7> ShortDayNames;  // Sunday first
  std::array<String, 7> LongDayNames;
  Word TwoDigitYearCenturyWindow = 50;
};

extern TFormatSettings FormatSettings;

// Fills settings for a locale name such as "zh_CN" or "en_US" ("" = the user's locale from the
// environment); "C" and unknown names give the English conventions.
TFormatSettings GetLocaleFormatSettings(const String& localeName = "");
// Re-reads the user's locale into FormatSettings (after a settings change).
void ReadLocaleSettings();

// The system locale: its identifier (LCID, as the platform numbers locales), primary and
// secondary language, whether it is an East Asian one (FarEast: double-byte input) and whether it
// writes right to left (MiddleEast). Read from the same locale as FormatSettings, and re-read by
// ReadLocaleSettings.
struct TSysLocale {
  Integer DefaultLCID = 0x0409;
  Integer PriLangID = 0x09;
  Integer SubLangID = 0x01;
  bool FarEast = false;
  bool MiddleEast = false;
};

extern TSysLocale SysLocale;

// The system locale of a locale name such as "zh_CN" or "ar_SA" ("" = the user's locale from
// the environment); unknown names give US English.
TSysLocale GetSysLocale(const String& localeName = "");
// The first day of the week of a locale (LCID), 0 Monday .. 6 Sunday; -1 for a locale not known.
Integer LocaleFirstDayOfWeek(Integer Locale);
