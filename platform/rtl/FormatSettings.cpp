#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/UILanguage.h"

#include <cstdlib>

// The conventions are built in rather than read from the C library's locale data, so that a
// machine without the Chinese locale installed still formats dates, times and money exactly
// as the operators expect, and tests give the same results everywhere.

namespace {

TFormatSettings EnglishSettings() {
  TFormatSettings s;
  s.CurrencyString = "$";
  s.CurrencyFormat = 0;  // $1
  s.NegCurrFormat = 0;   // ($1)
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
  s.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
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
  s.LongMonthNames = {"一月", "二月", "三月", "四月", "五月",   "六月",
                      "七月", "八月", "九月", "十月", "十一月", "十二月"};
  s.ShortMonthNames = s.LongMonthNames;
  s.ShortDayNames = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
  s.LongDayNames = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  return s;
}

// The locale the user chose for a category: the first set of LC_ALL, the category's variable and
// LANG.
String EnvironmentLocale(const char* category = "LC_TIME") {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "C";
}

String& UserInterfaceLocale() {
  static String locale = EnvironmentLocale("LC_MESSAGES");
  return locale;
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

// The system locales the program knows: language and territory (or the language alone), the
// locale identifier and the first day of the week (0 Monday .. 6 Sunday). The first entry is the
// fallback.
struct TKnownLocale {
  const char* Name;
  Integer Lcid;
  Integer FirstDayOfWeek;
};
constexpr TKnownLocale kKnownLocales[] = {
    {"en_US", 0x0409, 6}, {"en_GB", 0x0809, 0}, {"en", 0x0409, 6},    {"zh_CN", 0x0804, 0}, {"zh_SG", 0x1004, 6},
    {"zh_TW", 0x0404, 6}, {"zh_HK", 0x0C04, 6}, {"zh", 0x0804, 0},    {"ja_JP", 0x0411, 6}, {"ja", 0x0411, 6},
    {"ko_KR", 0x0412, 6}, {"ko", 0x0412, 6},    {"ar_SA", 0x0401, 5}, {"ar", 0x0401, 5},    {"he_IL", 0x040D, 6},
    {"he", 0x040D, 6},    {"fa_IR", 0x0429, 5}, {"fa", 0x0429, 5},    {"ur_PK", 0x0420, 0}, {"ur", 0x0420, 0},
    {"de_DE", 0x0407, 0}, {"de", 0x0407, 0},    {"fr_FR", 0x040C, 0}, {"fr", 0x040C, 0}};

const TKnownLocale& FindKnownLocale(const String& languageAndTerritory) {
  String language = languageAndTerritory.substr(0, languageAndTerritory.find('_'));
  for (const TKnownLocale& l : kKnownLocales)
    if (languageAndTerritory == l.Name) return l;
  for (const TKnownLocale& l : kKnownLocales)
    if (language == l.Name) return l;
  return kKnownLocales[0];
}

}  // namespace

TSysLocale GetSysLocale(const String& localeName) {
  const TKnownLocale& known =
      FindKnownLocale(LanguageAndTerritory(localeName.empty() ? EnvironmentLocale() : localeName));
  TSysLocale result;
  result.DefaultLCID = known.Lcid;
  result.PriLangID = known.Lcid & 0x3FF;
  result.SubLangID = known.Lcid >> 10;
  // Chinese, Japanese and Korean; Arabic, Hebrew, Farsi and Urdu.
  result.FarEast = result.PriLangID == 0x04 || result.PriLangID == 0x11 || result.PriLangID == 0x12;
  result.MiddleEast =
      result.PriLangID == 0x01 || result.PriLangID == 0x0D || result.PriLangID == 0x29 || result.PriLangID == 0x20;
  return result;
}

Integer LocaleFirstDayOfWeek(Integer Locale) {
  for (const TKnownLocale& l : kKnownLocales)
    if (l.Lcid == Locale) return l.FirstDayOfWeek;
  return -1;
}

TFormatSettings GetLocaleFormatSettings(const String& localeName) {
  String name = LanguageAndTerritory(localeName.empty() ? EnvironmentLocale() : localeName);
  return IsSimplifiedChinese(name) ? ChineseSettings() : EnglishSettings();
}

void ReadLocaleSettings() {
  FormatSettings = GetLocaleFormatSettings();
  SysLocale = GetSysLocale();
  SetUserInterfaceLocale(EnvironmentLocale("LC_MESSAGES"));
}

String GetUserInterfaceLocale() { return UserInterfaceLocale(); }
void SetUserInterfaceLocale(const String& localeName) { UserInterfaceLocale() = localeName; }
bool IsChineseUserInterface() { return IsSimplifiedChinese(LanguageAndTerritory(UserInterfaceLocale())); }

String NotValidText(const String& text, const char* englishWhat, const char* chineseWhat) {
  if (IsChineseUserInterface()) return "“" + text + "”不是有效的" + chineseWhat + "。";
  return "'" + text + "' is not a valid " + englishWhat;
}

TFormatSettings FormatSettings = GetLocaleFormatSettings();
TSysLocale SysLocale = GetSysLocale();
