#pragma once
// The locale's formats for numbers, money, dates and times. One process-wide instance,
// FormatSettings, is filled from the user's locale at start-up, re-read on request, and set
// explicitly by tests. Every formatting and parsing routine that takes no settings argument uses it.

#include <array>

#include "platform/rtl/System.h"

struct TFormatSettings {
  String CurrencyString;
  Byte CurrencyFormat = 0;      // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  Byte NegCurrFormat = 0;       // the platform's 0..15 negative money layouts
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
