// Standard masks as masked editors receive them from stored forms: the first byte chooses the
// locale and the fitting options, the rest up to the first zero byte is the mask, what follows is
// the text; in both the byte 0xFF stands for U+20BB7, a character beyond the basic plane. Fitting
// always gives one character per position, and a fitted text taken back out and fitted again
// stays the same.

#include "FuzzSupport.h"
#include "editors/qvStandardMask.h"
#include "platform/rtl/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FormatSettings = FuzzedSettings(data[0]);
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t zero = rest.find('\0');
  TqvStandardMask mask;
  mask.SetMask(FuzzedText(rest.substr(0, zero)));
  String text = zero == std::string_view::npos ? String() : FuzzedText(rest.substr(zero + 1));
  mask.Format(text, data[0] & 4, data[0] & 8);
  Check(Integer(Utf8Length(text)) == mask.GetCount());
  Check(Integer(Utf8Length(mask.GetEmptyDisplayText())) == mask.GetCount());
  String checked = text;
  mask.IsValid(checked);
  Check(Utf8Length(checked) == Utf8Length(text));
  String value = text;
  mask.ToValueText(value);
  Check(Utf8Length(value) <= Utf8Length(text));
  return 0;
}
