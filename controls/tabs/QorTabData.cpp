#include "controls/tabs/QorTabData.h"

#include <algorithm>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/Controls.h"

VCL_IMPLEMENT_CLASS(TQorTabData)
VCL_IMPLEMENT_CLASS(TQorTabDataList)
VCL_IMPLEMENT_CLASS(TQorColorGroup)
VCL_IMPLEMENT_CLASS(TQorTabColors)
VCL_IMPLEMENT_CLASS(TQorTextColors)

void TQorTabData::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TQorTabData*>(Source);
  if (!source) return TPersistent::Assign(Source);
  caption_ = source->caption_;
  disabledIndex_ = source->disabledIndex_;
  imageIndex_ = source->imageIndex_;
  color_ = source->color_;
  enabled_ = source->enabled_;
  visible_ = source->visible_;
  hint_ = source->hint_;
}

void TQorTabDataList::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TQorTabDataList*>(Source);
  if (!source) return TPersistent::Assign(Source);
  if (source == this) return;
  Clear();
  for (Integer i = 0; i < source->GetCount(); ++i) {
    auto copy = std::make_unique<TQorTabData>();
    copy->Assign(source->GetItem(i));
    items_.push_back(std::move(copy));
  }
}

void TQorTabDataList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) ListError("index", Index);
}

TQorTabData* TQorTabDataList::GetItem(Integer Index) const {
  CheckIndex(Index);
  return items_[size_t(Index)].get();
}

void TQorTabDataList::SetItem(Integer Index, TQorTabData* Item) {
  CheckIndex(Index);
  items_[size_t(Index)].reset(Item);
}

void TQorTabDataList::Add(TQorTabData* Item) { items_.emplace_back(Item); }

void TQorTabDataList::Clear() { items_.clear(); }

TPersistent* TQorColorGroup::GetOwner() const { return owner_; }

void TQorColorGroup::Change(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  if (owner_) owner_->Invalidate();
}

void TQorTabColors::DescribePublished(TPublishedInfo& P) {
  P.Property("HighlightBar", &TQorTabColors::GetHighlightBar, &TQorTabColors::SetHighlightBar).Default(clHighlight);
  P.Property("Shadow", &TQorTabColors::GetShadow, &TQorTabColors::SetShadow).Default(clBtnFace);
  P.Property("Unselected", &TQorTabColors::GetUnselected, &TQorTabColors::SetUnselected).Default(clWindow);
}

void TQorTabColors::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TQorTabColors*>(Source);
  if (!source) return TQorColorGroup::Assign(Source);
  SetHighlightBar(source->GetHighlightBar());
  SetShadow(source->GetShadow());
  SetUnselected(source->GetUnselected());
}

void TQorTextColors::DescribePublished(TPublishedInfo& P) {
  P.Property("DisabledHighlight", &TQorTextColors::GetDisabledHighlight, &TQorTextColors::SetDisabledHighlight)
      .Default(clBtnHighlight);
  P.Property("DisabledShadow", &TQorTextColors::GetDisabledShadow, &TQorTextColors::SetDisabledShadow)
      .Default(clBtnShadow);
  P.Property("Selected", &TQorTextColors::GetSelected, &TQorTextColors::SetSelected).Default(clBtnText);
  P.Property("Unselected", &TQorTextColors::GetUnselected, &TQorTextColors::SetUnselected).Default(clBtnText);
}

void TQorTextColors::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TQorTextColors*>(Source);
  if (!source) return TQorColorGroup::Assign(Source);
  SetDisabledHighlight(source->GetDisabledHighlight());
  SetDisabledShadow(source->GetDisabledShadow());
  SetSelected(source->GetSelected());
  SetUnselected(source->GetUnselected());
}

void TQorTabRegionCacheItem::SetRegion(HRGN Value) {
  if (Value == region_) return;
  if (region_) DeleteObject(region_);
  region_ = Value;
}

HRGN TQorTabRegionCache::Find(const TRect& Rect) const {
  for (const auto& item : items_)
    if (item->GetRect() == Rect) return item->GetRegion();
  return nullptr;
}

void TQorTabRegionCache::Add(const TRect& Rect, HRGN Region) {
  auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item->GetRect() == Rect; });
  if (found != items_.end()) {
    // The cached region stays; the caller's copy is not kept, so it must not leak either.
    if (Region && Region != (*found)->GetRegion()) DeleteObject(Region);
    std::rotate(items_.begin(), found, found + 1);
  } else {
    auto item = std::make_unique<TQorTabRegionCacheItem>();
    item->SetRect(Rect);
    item->SetRegion(Region);
    items_.insert(items_.begin(), std::move(item));
  }
  Trim();
}

void TQorTabRegionCache::SetCapacity(Integer Value) {
  if (Value < -1 || Value == 0) throw EInvalidOperation("Capacity must be -1 (to cache all regions) or > 0");
  if (Value == capacity_) return;
  capacity_ = Value;
  Trim();
}

void TQorTabRegionCache::Trim() {
  if (capacity_ == -1) return;
  while (GetCount() > capacity_) items_.pop_back();  // each item deletes its region
}

bool IsEmptyTabRect(const TRect& Rect) {
  return Rect.Left == 0 && Rect.Top == 0 && Rect.Right == 0 && Rect.Bottom == 0;
}

TRect NormalizeTabRect(const TRect& Rect) {
  return TRect(std::min(Rect.Left, Rect.Right), std::min(Rect.Top, Rect.Bottom), std::max(Rect.Left, Rect.Right),
               std::max(Rect.Top, Rect.Bottom));
}

bool PointInTabRect(const TRect& Rect, const TPoint& Point) {
  TRect r = NormalizeTabRect(Rect);
  return Point.X >= r.Left && Point.X < r.Right && Point.Y >= r.Top && Point.Y < r.Bottom;
}
