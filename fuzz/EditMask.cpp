// Edit masks of the class library as stored forms and data fields bring them, with the values laid
// into them: the first byte chooses the format settings (the separators ':' and '/' stand for),
// the rest up to the first line break is the mask (the byte 0xFF standing for U+20BB7, a character
// beyond the basic plane), what follows the value. The parsed mask, the formatted text, the data
// taken back out of it and the first invalid position keep to the mask's length.

#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/vcl/Mask.h"

namespace {

Integer Units(const String& Text) { return Integer(Utf8ToWide(Text).size()); }

Integer InputCount(const TEditMask& Mask) {
  Integer n = 0;
  for (Integer i = 0; i < Mask.GetLength(); ++i) n += Mask.IsInput(i);
  return n;
}

void CheckParsed(const TEditMask& mask, const WideString& value) {
  const Integer length = mask.GetLength();
  const WideString shown = mask.Format(value, false, mask.GetBlank());
  Check(Integer(shown.size()) == length);
  Check(Integer(mask.Format(value, true, u' ').size()) == length);
  Check(Integer(mask.Data(shown, false).size()) == InputCount(mask));
  Check(Integer(mask.Data(value, true).size()) == length);
  const Integer invalid = mask.FirstInvalid(shown);
  Check(invalid == -1 || mask.IsInput(invalid));
  for (Integer i = -1; i <= length; ++i) {
    const Integer next = mask.NextInput(i), prior = mask.PriorInput(i);
    Check(next == length || (next >= i && mask.IsInput(next)));
    Check(prior == -1 || (prior < i && mask.IsInput(prior)));
    mask.Accept(i, value.empty() ? u'0' : value[0]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TFormatSettings saved = FormatSettings;
  FormatSettings = FuzzedSettings(data[0]);
  FormatSettings.TimeSeparator = char(data[0] & 4 ? '.' : ':');
  FormatSettings.DateSeparator = char(data[0] & 8 ? '-' : '/');
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = rest.find('\n');
  const String editMask = FuzzedText(rest.substr(0, cut));
  const String value = cut == std::string_view::npos ? String() : FuzzedText(rest.substr(cut + 1));
  const TEditMask mask(editMask);
  CheckParsed(mask, Utf8ToWide(value));
  const String formatted = FormatMaskText(editMask, value);
  const String blanked = MaskDoFormatText(editMask, value, data[0] & 16 ? u'*' : u'_');
  if (!mask.IsEmpty()) Check(Units(formatted) == mask.GetLength() && Units(blanked) == mask.GetLength());
  FormatSettings = saved;
  return 0;
}
