#pragma once
// What the fuzz targets share: a failed check ends the run, so the fuzzer keeps the input that
// broke it, and format settings chosen by a byte of the input.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/System.h"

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

// Text from fuzzed bytes in which the byte 0xFF (never part of UTF-8) stands for U+20BB7, a
// character beyond the basic plane, so that such characters come often.
inline String FuzzedText(std::string_view bytes) {
  String text;
  for (char c : bytes) text += c == '\xFF' ? String("\xF0\xA0\xAE\xB7") : String(1, c);
  return text;
}
