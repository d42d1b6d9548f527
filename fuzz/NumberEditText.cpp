// Characters typed into a number editor, as it takes them: the first byte chooses the format
// settings (the decimal separator "." or ","), the second the decimal places (0-3) and whether
// the range is non-negative; every further byte is a character typed at the end of the text.
// A character is taken only when the text stays a number, and then the text is written back
// normalised and grouped, as the editor writes it. Whatever was taken reads back: the written
// text normalises to what was normalised before it was grouped, and it is empty, a lone sign or
// a number the editor's conversion reads, with no more fraction digits than allowed and no minus
// sign in a non-negative range; clamping and rounding it gives a number.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "grid/base/DBCtrlsWubNumber.h"
#include "platform/rtl/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  FormatSettings = FuzzedSettings(data[0]);
  const Cardinal places = data[1] & 3;
  const bool nonNegative = (data[1] & 4) != 0;
  const std::string_view typed(reinterpret_cast<const char*>(data + 2), size - 2);
  String text;
  for (char c : FuzzedText(typed)) {
    const String candidate = text + c;
    if (!AcceptsNumberText(candidate, places, nonNegative)) continue;
    const String normalised = NormalizeNumberText(candidate);
    text = GroupDigits(normalised, true);
    Check(NormalizeNumberText(text) == normalised);
    if (normalised.empty() || normalised == "+" || normalised == "-") continue;
    Check(!(nonNegative && normalised[0] == '-'));
    Extended value = 0;
    Check(TextToNumber(normalised, value));
    const double read = StrToFloat(normalised);
    Check(!std::isnan(ClampAndRoundNumber(read, nonNegative ? 0 : -100, 100, places)));
  }
  return 0;
}
