// Code page 936 and UTF-16 conversions on bytes from the input (old files, the clipboard, other
// programs). Every result is well formed, malformed input is replaced rather than kept, and text
// that each side can hold converts back to itself.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/CodePage.h"

namespace {

bool HasLoneSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
    bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
    if (low) return true;
    if (high && (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)) return true;
    if (high) ++i;
  }
  return false;
}

void CheckUtf8Primitives(std::string_view bytes) {
  size_t length = Utf8Length(bytes);
  Check(Utf8Offset(bytes, length) == bytes.size());
  Check(length == 0 || Utf8Offset(bytes, length - 1) < bytes.size());
  String valid = ValidUtf8(bytes);
  Check(IsValidUtf8(valid) && Utf8Length(valid) == length);
  Check(IsValidUtf8(bytes) == (valid == bytes));
}

void CheckUtf16(std::string_view bytes) {
  WideString wide = Utf8ToWide(bytes);
  Check(!HasLoneSurrogate(wide));
  Check(WideToUtf8(wide) == ValidUtf8(bytes));

  // The same bytes as UTF-16 code units.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  String text = WideToUtf8(units);
  Check(IsValidUtf8(text));
  if (!HasLoneSurrogate(units)) Check(Utf8ToWide(text) == units);
}

void CheckCodePage936(std::string_view bytes) {
  String text = Ansi936ToUtf8(bytes);
  Check(IsValidUtf8(text));
  std::string ansi = Utf8ToAnsi936(bytes);
  String valid = ValidUtf8(bytes);
  // Text without '?' whose every character has a GBK form comes back unchanged.
  if (valid == bytes && valid.find('?') == String::npos && ansi.find('?') == std::string::npos)
    Check(Ansi936ToUtf8(ansi) == valid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckUtf8Primitives(bytes);
  CheckUtf16(bytes);
  CheckCodePage936(bytes);
  return 0;
}
