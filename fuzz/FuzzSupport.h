#pragma once
// What the fuzz targets share: a failed check ends the run, so the fuzzer keeps the input that
// broke it, format settings chosen by a byte of the input, text with characters beyond the basic
// plane, and the check that an edit's text and selection keep such characters whole.

#include <algorithm>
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

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Where the character at AChar begins (past the end: the end), as a click there puts the caret.
inline size_t UnitOfChar(const WideString& AText, size_t AChar) {
  size_t unit = 0;
  for (size_t n = 0; n < AChar && unit < AText.size(); ++n) unit += IsHighSurrogate(AText[unit]) ? 2 : 1;
  return std::min(unit, AText.size());
}

// No unit of a pair without the other, and no selection end between the two.
inline void CheckWhole(const WideString& AText, size_t AStart, size_t AEnd) {
  for (size_t i = 0; i < AText.size(); ++i) {
    if (IsHighSurrogate(AText[i])) Check(i + 1 < AText.size() && IsLowSurrogate(AText[i + 1]));
    if (IsLowSurrogate(AText[i])) Check(i > 0 && IsHighSurrogate(AText[i - 1]));
  }
  for (size_t p : {AStart, AEnd})
    Check(p <= AText.size() && (p == 0 || p == AText.size() || !IsLowSurrogate(AText[p])));
}
