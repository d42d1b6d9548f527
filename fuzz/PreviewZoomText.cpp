// The preview window's zoom box: any text typed into it is a zoom, nothing (blanks and "%"), or a
// conversion error; the zoom the preview takes from it is within its bounds, and the pages laid
// out at that zoom (pages of at least 4 pixels, a millimetre) keep a size of at least a pixel.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzSupport.h"
#include "report/qelPreview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const Integer width = in.ConsumeIntegralInRange<Integer>(4, 20000);
  const Integer height = in.ConsumeIntegralInRange<Integer>(4, 20000);
  const String text = FuzzedText(in.ConsumeRemainingBytesAsString());
  Extended zoom = 0;
  try {
    if (!ZoomFromText(text, zoom)) return 0;
  } catch (const EConvertError&) {
    return 0;
  }
  const Extended used = TqelPreview::BoundedZoom(zoom);
  Check(used >= TqelPreview::MinZoom && used <= TqelPreview::MaxZoom);
  TqelPageList pages;
  pages.AddPage(width, height, used);
  pages.AddPage(height, width, used);
  pages.CalcBounds(800);
  for (Integer i = 0; i < pages.GetCount(); ++i) {
    const TqelPageItem* page = pages.GetItems(i);
    Check(page->GetWidth() >= 1 && page->GetHeight() >= 1);
    Check(page->GetWidth() <= 20000 * TqelPreview::MaxZoom + 1 &&
          page->GetHeight() <= 20000 * TqelPreview::MaxZoom + 1);
    Check(pages.FindPage(page->GetOffsetY(), page->GetOffsetX()) == i);
  }
  return 0;
}
