// The system locale: identifier, languages and the far-east and middle-east flags per locale
// name, and the first day of the week per locale.

#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/UILanguage.h"

TEST(SysLocale, FlagsAndIdentifiersFollowTheLocaleName) {
  struct Case {
    const char* Name;
    Integer LCID, PriLang, SubLang;
    bool FarEast, MiddleEast;
  } cases[] = {
      {"zh_CN.UTF-8", 0x0804, 0x04, 0x02, true, false}, {"zh-TW", 0x0404, 0x04, 0x01, true, false},
      {"ja_JP", 0x0411, 0x11, 0x01, true, false},       {"ko", 0x0412, 0x12, 0x01, true, false},
      {"ar_EG", 0x0401, 0x01, 0x01, false, true},  // the language's own entry
      {"he_IL", 0x040D, 0x0D, 0x01, false, true},       {"en_US", 0x0409, 0x09, 0x01, false, false},
      {"en_GB@euro", 0x0809, 0x09, 0x02, false, false}, {"C", 0x0409, 0x09, 0x01, false, false},
      {"xx_YY", 0x0409, 0x09, 0x01, false, false},
  };
  for (const Case& c : cases) {
    TSysLocale l = GetSysLocale(c.Name);
    EXPECT_EQ(l.DefaultLCID, c.LCID) << c.Name;
    EXPECT_EQ(l.PriLangID, c.PriLang) << c.Name;
    EXPECT_EQ(l.SubLangID, c.SubLang) << c.Name;
    EXPECT_EQ(l.FarEast, c.FarEast) << c.Name;
    EXPECT_EQ(l.MiddleEast, c.MiddleEast) << c.Name;
  }
}

TEST(SysLocale, ReadLocaleSettingsReadsItWithTheFormats) {
  TFormatSettings savedFormats = FormatSettings;
  TSysLocale savedLocale = SysLocale;
  String savedInterface = GetUserInterfaceLocale();  // reading the settings sets the language too
  const char* saved = std::getenv("LC_ALL");
  String savedValue = saved ? saved : "";
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  ReadLocaleSettings();
  EXPECT_EQ(SysLocale.DefaultLCID, 0x0804);
  EXPECT_TRUE(SysLocale.FarEast);
  EXPECT_EQ(FormatSettings.ShortDateFormat, "yyyy-M-d");
  if (saved)
    setenv("LC_ALL", savedValue.c_str(), 1);
  else
    unsetenv("LC_ALL");
  FormatSettings = savedFormats;
  SysLocale = savedLocale;
  SetUserInterfaceLocale(savedInterface);
}

TEST(SysLocale, FirstDayOfTheWeek) {
  EXPECT_EQ(LocaleFirstDayOfWeek(0x0804), 0);  // Monday
  EXPECT_EQ(LocaleFirstDayOfWeek(0x0409), 6);  // Sunday
  EXPECT_EQ(LocaleFirstDayOfWeek(0x0401), 5);  // Saturday
  EXPECT_EQ(LocaleFirstDayOfWeek(0x1234), -1);
}
