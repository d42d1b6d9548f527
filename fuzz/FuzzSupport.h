#pragma once
// What the fuzz targets share: a failed check ends the run, so the fuzzer keeps the input that
// broke it, and format settings chosen by a byte of the input.

#include <cstdint>
#include <cstdlib>

#include "platform/rtl/FormatSettings.h"

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// The Chinese (bit 0 set) or English settings, with ',' as the decimal and '.' as the thousand
// separator when bit 1 is set.
inline TFormatSettings FuzzedSettings(uint8_t choice) {
  TFormatSettings fs = GetLocaleFormatSettings(choice & 1 ? "zh_CN" : "en_US");
  if (choice & 2) {
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
  }
  return fs;
}
