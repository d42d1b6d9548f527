#include <algorithm>

#include "report/qelPreview.h"
#include "report/qelPreviewInternal.h"

VCL_IMPLEMENT_CLASS(TqelPageItem)
VCL_IMPLEMENT_CLASS(TqelPageList)

namespace {

constexpr Integer kPageGap = 10;
// Pages tested around the one the binary search found, on each side.
constexpr Integer kHitCandidates = 20;
// An A4 page at zoom 1, in pixels: what an index outside the list stands for.
constexpr Extended kA4Width = 794;
constexpr Extended kA4Height = 1123;

}  // namespace

void TqelPageList::AddPage(Integer W, Integer H, Extended Zoom) {
  auto* item = static_cast<TqelPageItem*>(Add());
  item->SetWidth(NearestPreviewPixel(W * Zoom));
  item->SetHeight(NearestPreviewPixel(H * Zoom));
}

// The first page of a row is placed however wide it is; every row is centred with at least the
// gap on its left.
void TqelPageList::CalcBounds(Integer ClientWidth) {
  maxWidth_ = 0;
  Integer y = kPageGap;
  const Integer count = GetCount();
  for (Integer i = 0; i < count;) {
    Integer x = 0, rowHeight = 0, j = i;
    for (; j < count; ++j) {
      TqelPageItem* item = GetItems(j);
      if (x > 0 && x + item->GetWidth() > ClientWidth) break;
      item->SetOffsetX(x);
      item->SetOffsetY(y);
      x += item->GetWidth() + kPageGap;
      rowHeight = std::max(rowHeight, item->GetHeight());
    }
    maxWidth_ = std::max(maxWidth_, x);
    const Integer shift = std::max((ClientWidth - x + kPageGap) / 2, 0) + kPageGap;
    for (Integer k = i; k < j; ++k) {
      TqelPageItem* item = GetItems(k);
      item->SetOffsetX(item->GetOffsetX() + shift);
    }
    y += rowHeight + kPageGap;
    i = j;
  }
}

Integer TqelPageList::FindPage(Integer Y, Integer X) const {
  Integer lo = 0, hi = GetCount() - 1;
  while (hi >= lo) {
    const Integer mid = (lo + hi) / 2;
    const TqelPageItem* item = GetItems(mid);
    const Integer tolerance = X != 0 ? 0 : NearestPreviewPixel(item->GetHeight() / 5.0);
    if (item->GetOffsetY() > Y + tolerance)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  if (X == 0) return hi;
  // The point can lie only on a page of the found page's row: a long row of small pages is
  // tested whole, however many of them are further than the candidates before the found one.
  Integer first = std::max(hi - kHitCandidates, 0);
  while (first > 0 && GetItems(first - 1)->GetOffsetY() == GetItems(hi)->GetOffsetY()) --first;
  const Integer last = std::min(hi + kHitCandidates, GetCount() - 1);
  for (Integer i = first; i <= last; ++i)
    if (PtInRect(GetItems(i)->GetBounds(), TPoint(X, Y))) return i;
  return hi;
}

TRect TqelPageList::GetPageBounds(Integer Index, Integer ClientWidth, Extended Zoom) const {
  if (Index >= 0 && Index < GetCount()) return GetItems(Index)->GetBounds();
  const Extended width = Zoom * kA4Width;
  const Integer left = ClientWidth < width ? kPageGap : NearestPreviewPixel((ClientWidth - width) / 2);
  const Integer top = NearestPreviewPixel(Zoom * kPageGap);
  return TRect(left, top, NearestPreviewPixel(Zoom * kA4Width) + left, NearestPreviewPixel(Zoom * kA4Height) + top);
}

TPoint TqelPageList::GetMaxBounds() const {
  if (GetCount() == 0) return TPoint(0, 0);
  const TqelPageItem* last = GetItems(GetCount() - 1);
  return TPoint(maxWidth_, last->GetOffsetY() + last->GetHeight());
}
