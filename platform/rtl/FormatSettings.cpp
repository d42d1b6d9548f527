#include "platform/rtl/FormatSettings.h"

#include <cstdlib>

// The conventions are built in rather than read from the C library's locale data, so that a
// machine without the Chinese locale installed still formats dates, times and money exactly
// as the operators expect, and tests give the same results everywhere.

namespace {

TFormatSettings EnglishSettings() {
  TFormatSettings s;
  s.CurrencyString = "$";
  s.CurrencyFormat = 0;   // $1
  s.NegCurrFormat = 0;    // ($1)
  s.CurrencyDecimals = 2;
  s.ThousandSeparator = ',';
  s.DecimalSeparator = '.';
  s.DateSeparator = '/';
  s.TimeSeparator = ':';
  s.ListSeparator = ',';
  s.ShortDateFormat = "M/d/yyyy";
  s.LongDateFormat = "dddd, MMMM dd, yyyy";
  s.ShortTimeFormat = "h:mm AMPM";
  s.LongTimeFormat = "h:mm:ss AMPM";
  s.TimeAMString = "AM";
  s.TimePMString = "PM";
  s.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  s.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                      "July",    "August",   "September", "October", "November", "December"};
  s.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  s.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  s.TwoDigitYearCenturyWindow = 50;
  return s;
}

// Simplified Chinese as the desktop shows it: month names are written in Chinese numerals in
// both lengths ("一月"), weekdays are "星期日" in full and the compact "周日" when abbreviated.
TFormatSettings ChineseSettings() {
  TFormatSettings s = EnglishSettings();
  s.CurrencyString = "\uFFE5";  // fullwidth yen/yuan sign
  s.CurrencyFormat = 0;         // ￥1
  s.NegCurrFormat = 2;          // ￥-1
  s.DateSeparator = '-';
  s.ShortDateFormat = "yyyy-M-d";
  s.LongDateFormat = "yyyy'年'M'月'd'日'";
  s.ShortTimeFormat = "H:mm";
  s.LongTimeFormat = "H:mm:ss";
  s.TimeAMString = "上午";
  s.TimePMString = "下午";
  s.LongMonthNames = {"一月", "二月", "三月", "四月",   "五月",   "六月",
                      "七月", "八月", "九月", "十月", "十一月", "十二月"};
  s.ShortMonthNames = s.LongMonthNames;
  s.ShortDayNames = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
  s.LongDayNames = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  return s;
}

// The locale the user chose for dates: the first set of LC_ALL, LC_TIME and LANG.
String EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "C";
}

// "zh_CN.UTF-8@stroke" -> "zh_CN"; "zh-CN" -> "zh_CN".
String LanguageAndTerritory(const String& localeName) {
  String result = localeName.substr(0, localeName.find_first_of(".@"));
  for (char& c : result)
    if (c == '-') c = '_';
  return result;
}

bool IsSimplifiedChinese(const String& languageAndTerritory) {
  return languageAndTerritory == "zh_CN" || languageAndTerritory == "zh";
}

}  // namespace

TFormatSettings GetLocaleFormatSettings(const String& localeName) {
  String name = LanguageAndTerritory(localeName.empty() ? EnvironmentLocale() : localeName);
  return IsSimplifiedChinese(name) ? ChineseSettings() : EnglishSettings();
}

void ReadLocaleSettings() { FormatSettings = GetLocaleFormatSettings(); }

TFormatSettings FormatSettings = GetLocaleFormatSettings();
