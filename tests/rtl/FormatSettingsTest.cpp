#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/rtl/FormatSettings.h"

namespace {

// Sets locale variables for one test and puts the previous ones (and FormatSettings) back.
class LocaleEnvironment {
public:
  LocaleEnvironment() : savedSettings_(FormatSettings) {
    for (size_t i = 0; i < kNames.size(); ++i)
      if (const char* v = std::getenv(kNames[i])) saved_[i] = v;
  }
  ~LocaleEnvironment() {
    for (size_t i = 0; i < kNames.size(); ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    FormatSettings = savedSettings_;
  }
  static void Set(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }

private:
  static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_TIME", "LANG"};
  std::array<std::optional<String>, 3> saved_;
  TFormatSettings savedSettings_;
};

bool IsChinese(const TFormatSettings& s) { return s.ShortDateFormat == "yyyy-M-d"; }
bool IsEnglish(const TFormatSettings& s) { return s.ShortDateFormat == "M/d/yyyy"; }

}  // namespace

TEST(FormatSettings, EnglishConventions) {
  TFormatSettings s = GetLocaleFormatSettings("en_US");
  EXPECT_EQ(s.CurrencyString, "$");
  EXPECT_EQ(s.CurrencyFormat, 0);
  EXPECT_EQ(s.NegCurrFormat, 0);
  EXPECT_EQ(s.CurrencyDecimals, 2);
  EXPECT_EQ(s.ThousandSeparator, ',');
  EXPECT_EQ(s.DecimalSeparator, '.');
  EXPECT_EQ(s.DateSeparator, '/');
  EXPECT_EQ(s.TimeSeparator, ':');
  EXPECT_EQ(s.ListSeparator, ',');
  EXPECT_EQ(s.ShortDateFormat, "M/d/yyyy");
  EXPECT_EQ(s.LongDateFormat, "dddd, MMMM dd, yyyy");
  EXPECT_EQ(s.ShortTimeFormat, "h:mm AMPM");
  EXPECT_EQ(s.LongTimeFormat, "h:mm:ss AMPM");
  EXPECT_EQ(s.TimeAMString, "AM");
  EXPECT_EQ(s.TimePMString, "PM");
  EXPECT_EQ(s.ShortMonthNames[0], "Jan");
  EXPECT_EQ(s.LongMonthNames[11], "December");
  EXPECT_EQ(s.ShortDayNames[0], "Sun");
  EXPECT_EQ(s.LongDayNames[6], "Saturday");
  EXPECT_EQ(s.TwoDigitYearCenturyWindow, 50);
}

TEST(FormatSettings, ChineseConventions) {
  TFormatSettings s = GetLocaleFormatSettings("zh_CN");
  EXPECT_EQ(s.CurrencyString, "￥");
  EXPECT_EQ(s.CurrencyFormat, 0);
  EXPECT_EQ(s.NegCurrFormat, 2);
  EXPECT_EQ(s.DecimalSeparator, '.');
  EXPECT_EQ(s.ThousandSeparator, ',');
  EXPECT_EQ(s.DateSeparator, '-');
  EXPECT_EQ(s.TimeSeparator, ':');
  EXPECT_EQ(s.ShortDateFormat, "yyyy-M-d");
  EXPECT_EQ(s.LongDateFormat, "yyyy'年'M'月'd'日'");
  EXPECT_EQ(s.ShortTimeFormat, "H:mm");
  EXPECT_EQ(s.LongTimeFormat, "H:mm:ss");
  EXPECT_EQ(s.TimeAMString, "上午");
  EXPECT_EQ(s.TimePMString, "下午");
  EXPECT_EQ(s.LongMonthNames[0], "一月");
  EXPECT_EQ(s.LongMonthNames[10], "十一月");
  EXPECT_EQ(s.ShortMonthNames[11], "十二月");
  EXPECT_EQ(s.ShortDayNames[0], "周日");
  EXPECT_EQ(s.LongDayNames[3], "星期三");
  EXPECT_EQ(s.TwoDigitYearCenturyWindow, 50);
}

TEST(FormatSettings, LocaleNamesChooseChineseOrFallBackToEnglish) {
  struct Case { const char* name; bool chinese; } cases[] = {
      {"zh_CN", true},  {"zh_CN.UTF-8", true}, {"zh_CN.GB2312", true}, {"zh_CN.UTF-8@stroke", true},
      {"zh-CN", true},  {"zh", true},          {"C", false},           {"POSIX", false},
      {"en_US", false}, {"en_US.UTF-8", false}, {"de_DE.UTF-8", false}, {"zh_TW.UTF-8", false},
      {"zh_CNX", false},
  };
  for (auto c : cases) {
    TFormatSettings s = GetLocaleFormatSettings(c.name);
    EXPECT_TRUE(c.chinese ? IsChinese(s) : IsEnglish(s)) << c.name;
  }
}

TEST(FormatSettings, UserLocaleComesFromLcAllThenLcTimeThenLang) {
  struct Case { const char* lcAll; const char* lcTime; const char* lang; bool chinese; } cases[] = {
      {"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", true},
      {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", false},
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", true},
      {"", "en_US.UTF-8", "zh_CN.UTF-8", false},  // empty counts as unset
      {nullptr, nullptr, "zh_CN.UTF-8", true},
      {nullptr, nullptr, nullptr, false},
  };
  LocaleEnvironment restore;
  for (auto c : cases) {
    LocaleEnvironment::Set("LC_ALL", c.lcAll);
    LocaleEnvironment::Set("LC_TIME", c.lcTime);
    LocaleEnvironment::Set("LANG", c.lang);
    EXPECT_EQ(IsChinese(GetLocaleFormatSettings()), c.chinese) << (c.lcAll ? c.lcAll : "-");
    FormatSettings = TFormatSettings{};
    ReadLocaleSettings();
    EXPECT_TRUE(c.chinese ? IsChinese(FormatSettings) : IsEnglish(FormatSettings)) << (c.lang ? c.lang : "-");
  }
}
