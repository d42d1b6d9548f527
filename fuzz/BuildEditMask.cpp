// Edit formats of the date/time editor: the first byte chooses the format settings, the rest is
// the edit format. Translating it either raises one of the three format errors or gives a mask
// the masked edit reads with exactly as many places as the template has, every present element
// standing in the template on a run of its own letter; stepping and finding elements on a blank
// text of that length keep the text's length and land on an element or leave the place alone, and
// composing what such a text reads, normalised, always gives a value.

#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "grid/base/DBCtrlsWubDateFormat.h"
#include "platform/rtl/CodePage.h"
#include "platform/vcl/Mask.h"

namespace {

bool IsFormatError(const String& Message) {
  return Message.starts_with("Element in EditFormat: ") ||
         Message.starts_with("Invalid datetime format element length: ") ||
         Message.starts_with("Duplicating datetime format element: ");
}

const char kLetters[] = "YMDHNS";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FormatSettings = FuzzedSettings(data[0]);
  const String format = FuzzedText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  String mask;
  TDateTimeLayoutWub layout;
  try {
    BuildEditMask(format, mask, layout);
  } catch (const Exception& e) {
    Check(IsFormatError(e.GetMessage()));
    Check(mask.empty());
    return 0;
  }
  const WideString layoutTemplate = Utf8ToWide(BuildLayoutTemplate(format));
  const Integer length = Integer(layoutTemplate.size());
  Check(TEditMask(mask).GetLength() == length);
  for (size_t i = 0; i < DateTimeElementCountWub; ++i) {
    const TDateTimeLayoutEntryWub& entry = layout.Entries[i];
    if (!entry.Present) continue;
    Check(entry.Start >= 1 && entry.Start + entry.Length - 1 <= length);
    for (Integer p = entry.Start; p < entry.Start + entry.Length; ++p)
      Check(layoutTemplate[size_t(p - 1)] == WideChar(kLetters[i]));
  }
  const String blank = WideToUtf8(WideString(size_t(length), u' '));
  for (Integer at = 0; at <= length + 1; ++at) {
    Integer pos = at, len = -1;
    const String stepped = StepElement(blank, WideToUtf8(layoutTemplate), at % 2 == 0, pos, len);
    Check(Utf8ToWide(stepped).size() == size_t(length));
    Integer found = at, foundLen = -1;
    FindElementAt(WideToUtf8(layoutTemplate), found, foundLen);
    Check(foundLen == -1 || (found >= 1 && found + foundLen - 1 <= length));
  }
  TDateTimePartsWub parts{};
  Variant value = Null();
  ParseDateTimeParts(blank, layout, parts);
  Check(ComposeDateTime(parts, layout, value, true));
  return 0;
}
