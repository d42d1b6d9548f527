#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <type_traits>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/UILanguage.h"
#include "platform/testing/TestExpect.h"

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
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }

private:
  static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_TIME", "LANG"};
  std::array<std::optional<String>, 3> saved_;
  TFormatSettings savedSettings_;
};

bool IsChinese(const TFormatSettings& s) { return s.ShortDateFormat == "yyyy-M-d"; }
bool IsEnglish(const TFormatSettings& s) { return s.ShortDateFormat == "M/d/yyyy"; }

}  // namespace

// What the English and the Chinese conventions hold: each field as text, with its value in each
// locale (nullptr: not checked there).
TEST(FormatSettings, EnglishAndChineseConventions) {
  const TFormatSettings english = GetLocaleFormatSettings("en_US");
  const TFormatSettings chinese = GetLocaleFormatSettings("zh_CN");
  auto text = [](const auto& value) -> String {
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, char>)
      return String(1, value);
    else if constexpr (std::is_arithmetic_v<T>)
      return std::to_string(value);
    else
      return String(value);
  };
  struct Field {
    const char* name;
    std::function<String(const TFormatSettings&)> get;
    const char* english;
    const char* chinese;
  };
#define FIELD(name) #name, [&](const TFormatSettings& s) { return text(s.name); }
  const Field fields[] = {
      {FIELD(CurrencyString), "$", "￥"},
      {FIELD(CurrencyFormat), "0", "0"},
      {FIELD(NegCurrFormat), "0", "2"},
      {FIELD(CurrencyDecimals), "2", nullptr},
      {FIELD(ThousandSeparator), ",", ","},
      {FIELD(DecimalSeparator), ".", "."},
      {FIELD(DateSeparator), "/", "-"},
      {FIELD(TimeSeparator), ":", ":"},
      {FIELD(ListSeparator), ",", nullptr},
      {FIELD(ShortDateFormat), "M/d/yyyy", "yyyy-M-d"},
      {FIELD(LongDateFormat), "dddd, MMMM dd, yyyy", "yyyy'年'M'月'd'日'"},
      {FIELD(ShortTimeFormat), "h:mm AMPM", "H:mm"},
      {FIELD(LongTimeFormat), "h:mm:ss AMPM", "H:mm:ss"},
      {FIELD(TimeAMString), "AM", "上午"},
      {FIELD(TimePMString), "PM", "下午"},
      {FIELD(ShortMonthNames[0]), "Jan", nullptr},
      {FIELD(LongMonthNames[11]), "December", nullptr},
      {FIELD(ShortDayNames[0]), "Sun", "周日"},
      {FIELD(LongDayNames[6]), "Saturday", nullptr},
      {FIELD(TwoDigitYearCenturyWindow), "50", "50"},
      {FIELD(LongMonthNames[0]), nullptr, "一月"},
      {FIELD(LongMonthNames[10]), nullptr, "十一月"},
      {FIELD(ShortMonthNames[11]), nullptr, "十二月"},
      {FIELD(LongDayNames[3]), nullptr, "星期三"},
  };
#undef FIELD
  for (const Field& f : fields) {
    if (f.english) {
      EXPECT_EQ(f.get(english), f.english) << f.name;
    }
    if (f.chinese) {
      EXPECT_EQ(f.get(chinese), f.chinese) << f.name;
    }
  }
}

TEST(FormatSettings, LocaleNamesChooseChineseOrFallBackToEnglish) {
  struct Case {
    const char* name;
    bool chinese;
  } cases[] = {
      {"zh_CN", true},   {"zh_CN.UTF-8", true},  {"zh_CN.GB2312", true}, {"zh_CN.UTF-8@stroke", true},
      {"zh-CN", true},   {"zh", true},           {"C", false},           {"POSIX", false},
      {"en_US", false},  {"en_US.UTF-8", false}, {"de_DE.UTF-8", false}, {"zh_TW.UTF-8", false},
      {"zh_CNX", false},
  };
  for (auto c : cases) {
    TFormatSettings s = GetLocaleFormatSettings(c.name);
    EXPECT_TRUE(c.chinese ? IsChinese(s) : IsEnglish(s)) << c.name;
  }
}

TEST(FormatSettings, UserLocaleComesFromLcAllThenLcTimeThenLang) {
  struct Case {
    const char* lcAll;
    const char* lcTime;
    const char* lang;
    bool chinese;
  } cases[] = {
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

// What a person typed and a conversion refused is told in the language the user interface speaks,
// whatever the formats the text was read in.
TEST(FormatSettings, ARefusedTextIsToldInTheUserInterfacesLanguage) {
  struct Case {
    const char* text;
    std::function<void(const String&)> convert;
    const char* english;
    const char* chinese;
  };
  const Case cases[] = {
      {"2026-13-45", [](const String& t) { StrToDate(t); }, "'2026-13-45' is not a valid date",
       "“2026-13-45”不是有效的日期。"},
      {"25:61", [](const String& t) { StrToTime(t); }, "'25:61' is not a valid time", "“25:61”不是有效的时间。"},
      {"2026-13-45 9:00", [](const String& t) { StrToDateTime(t); }, "'2026-13-45 9:00' is not a valid date and time",
       "“2026-13-45 9:00”不是有效的日期和时间。"},
      {"12a", [](const String& t) { StrToInt(t); }, "'12a' is not a valid integer value", "“12a”不是有效的整数。"},
      {"1.2.3", [](const String& t) { StrToFloat(t); }, "'1.2.3' is not a valid floating point value",
       "“1.2.3”不是有效的数值。"},
  };
  auto restore = Finally([language = GetUserInterfaceLocale()] { SetUserInterfaceLocale(language); });
  for (const Case& c : cases) {
    SetUserInterfaceLocale("en_US.UTF-8");
    EXPECT_RAISES(c.convert(c.text), EConvertError, c.english);
    SetUserInterfaceLocale("zh_CN.UTF-8");
    EXPECT_RAISES(c.convert(c.text), EConvertError, c.chinese);
  }
}
