// Text objects' texts with formatting tags, laid out at every option, width and turn (negative ones
// too, as a text object keeps them): every wrapped line has a record per character within the
// source text, the lines draw, and a split keeps a start of the source.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/CodePage.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDrawText.h"

// fontconfig keeps its caches for the whole process (the same suppression as the font engine's,
// whose object this program does not link); weak, so the two never clash.
namespace {

Integer CharCount(const WideString& Text) {
  Integer count = 0;
  for (char16_t unit : Text) count += IsLowSurrogate(unit) ? 0 : 1;
  return count;
}

void CheckRecords(const TqelDrawText& Layout, Integer SourceLength) {
  const TWideStrings& lines = Layout.GetLines();
  Check(Layout.GetTags().GetCount() == lines.GetCount());
  for (Integer i = 0; i < lines.GetCount(); ++i) {
    const TqelHTMLTags& tags = Layout.GetTags().GetItems(i);
    // A line broken at a blank keeps the blank's record.
    const Integer chars = CharCount(lines.GetString(i));
    Check(Integer(tags.size()) == chars || Integer(tags.size()) == chars + 1);
    for (const TqelHTMLTag& tag : tags) Check(tag.CharPos >= 1 && tag.CharPos <= SourceLength);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFont* font = [] {
    auto* f = new TFont;
    f->SetName("宋体");
    f->SetSize(9);
    return f;
  }();
  static TBitmap* sheet = [] {
    auto* bitmap = new TBitmap;
    bitmap->SetSize(200, 200);
    return bitmap;
  }();
  FuzzedDataProvider in(data, size);
  const uint8_t options = in.ConsumeIntegral<uint8_t>();
  const Integer width = in.ConsumeIntegralInRange<Integer>(0, 400);
  const Integer height = in.ConsumeIntegralInRange<Integer>(0, 200);
  const Integer lineSpacing = in.ConsumeIntegralInRange<Integer>(-20, 10);
  const WideString text = Utf8ToWide(FuzzedText(in.ConsumeRemainingBytesAsString()));

  TqelDrawText layout;
  layout.SetFont(font);
  layout.SetOptions(options & 1, options & 2, (options >> 4) * 45 - 360, true, false, options & 4, options & 8);
  layout.SetSpacings(lineSpacing, options & 8 ? 1 : 0, options & 4 ? 3 : 0);
  layout.SetDimensions(TRect(0, 0, width, height), TRect(0, 0, width, height), 1, 1, 1);
  TWideStrings source;
  source.SetText(text);
  layout.SetText(source);
  const WideString whole = layout.GetFittedText();
  CheckRecords(layout, Integer(whole.size()));
  layout.CalcWidth();
  layout.GetSpareHeight();
  layout.Draw(sheet->GetCanvas(), TqelHAlign(options & 3), TqelVAlign((options >> 2) % 3));
  bool inside = false;
  layout.SplitAtBounds(inside);
  const WideString fitted = layout.GetFittedText();
  Check(whole.compare(0, fitted.size(), fitted) == 0);
  CheckRecords(layout, Integer(whole.size()));
  return 0;
}
