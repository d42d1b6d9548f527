#pragma once
// Tests that switch the locale's formats (the process-wide FormatSettings and SysLocale) get them
// back as they were when they end.

#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"

template <class Base = ::testing::Test>
class TLocaleTest : public Base {
protected:
  void TearDown() override {
    FormatSettings = savedFormats_;
    SysLocale = savedLocale_;
    Base::TearDown();
  }
  // The formats of a locale such as "en_US" or "zh_CN".
  void UseLocale(const String& Name) {
    FormatSettings = GetLocaleFormatSettings(Name);
    SysLocale = GetSysLocale(Name);
  }

private:
  TFormatSettings savedFormats_ = FormatSettings;
  TSysLocale savedLocale_ = SysLocale;
};
