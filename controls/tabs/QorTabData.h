#pragma once
// What the tab strip keeps per tab, its colour groups and the cache of tab outline regions.

#include <memory>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/vcl/ComCtrls.h"

class TControl;

// One tab: its text, colour, images, state and its place in the strip's layout space.
class TQorTabData : public TPersistent {
  VCL_DECLARE_CLASS(TQorTabData, TPersistent)
public:
  // Copies the caption, images, colour, state and hint; the place stays.
  void Assign(TPersistent* Source) override;

  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& Value) { caption_ = Value; }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  TImageIndex GetDisabledIndex() const { return disabledIndex_; }
  void SetDisabledIndex(TImageIndex Value) { disabledIndex_ = Value; }
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool Value) { enabled_ = Value; }
  const String& GetHint() const { return hint_; }
  void SetHint(const String& Value) { hint_ = Value; }
  TImageIndex GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex Value) { imageIndex_ = Value; }
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value) { visible_ = Value; }
  // Where the layout placed the tab and on which row.
  const TRect& GetTabRect() const { return tabRect_; }
  void SetTabRect(const TRect& Value) { tabRect_ = Value; }
  Integer GetRow() const { return row_; }
  void SetRow(Integer Value) { row_ = Value; }

private:
  String caption_;
  TColor color_ = clBtnFace;
  TImageIndex disabledIndex_ = -1;
  bool enabled_ = true;
  String hint_;
  TImageIndex imageIndex_ = -1;
  TRect tabRect_{0, 0, 0, 0};
  bool visible_ = true;
  Integer row_ = 0;
};

// The strip's tabs in order; the list owns them.
class TQorTabDataList : public TPersistent {
  VCL_DECLARE_CLASS(TQorTabDataList, TPersistent)
public:
  ~TQorTabDataList() override { Clear(); }
  // Replaces the tabs with copies of Source's.
  void Assign(TPersistent* Source) override;
  virtual Integer GetCount() const { return Integer(items_.size()); }
  virtual TQorTabData* GetItem(Integer Index) const;
  // Frees the tab it replaces.
  virtual void SetItem(Integer Index, TQorTabData* Item);
  // Takes ownership.
  void Add(TQorTabData* Item);
  void Clear();

private:
  void CheckIndex(Integer Index) const;
  std::vector<std::unique_ptr<TQorTabData>> items_;
};

// A colour group owned by a strip: a changed colour repaints the strip.
class TQorColorGroup : public TPersistent {
  VCL_DECLARE_CLASS(TQorColorGroup, TPersistent)
public:
  explicit TQorColorGroup(TControl* Owner) : owner_(Owner) {}
  TPersistent* GetOwner() const override;

protected:
  // Stores Value in Field and repaints the owner when it differs.
  void Change(TColor& Field, TColor Value);

private:
  TControl* owner_;
};

class TQorTabColors : public TQorColorGroup {
  VCL_DECLARE_CLASS(TQorTabColors, TQorColorGroup)
public:
  using TQorColorGroup::TQorColorGroup;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  TColor GetHighlightBar() const { return highlightBar_; }
  virtual void SetHighlightBar(TColor Value) { Change(highlightBar_, Value); }
  TColor GetShadow() const { return shadow_; }
  virtual void SetShadow(TColor Value) { Change(shadow_, Value); }
  TColor GetUnselected() const { return unselected_; }
  virtual void SetUnselected(TColor Value) { Change(unselected_, Value); }

private:
  TColor highlightBar_ = clHighlight;
  TColor shadow_ = clBtnFace;
  TColor unselected_ = clWindow;
};

class TQorTextColors : public TQorColorGroup {
  VCL_DECLARE_CLASS(TQorTextColors, TQorColorGroup)
public:
  using TQorColorGroup::TQorColorGroup;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  TColor GetDisabledHighlight() const { return disabledHighlight_; }
  virtual void SetDisabledHighlight(TColor Value) { Change(disabledHighlight_, Value); }
  TColor GetDisabledShadow() const { return disabledShadow_; }
  virtual void SetDisabledShadow(TColor Value) { Change(disabledShadow_, Value); }
  TColor GetSelected() const { return selected_; }
  virtual void SetSelected(TColor Value) { Change(selected_, Value); }
  TColor GetUnselected() const { return unselected_; }
  virtual void SetUnselected(TColor Value) { Change(unselected_, Value); }

private:
  TColor disabledHighlight_ = clBtnHighlight;
  TColor disabledShadow_ = clBtnShadow;
  TColor selected_ = clBtnText;
  TColor unselected_ = clBtnText;
};

// A tab rectangle and the outline region made for it, which the item owns.
class TQorTabRegionCacheItem {
public:
  ~TQorTabRegionCacheItem() { SetRegion(nullptr); }
  // Deletes the region held before, if it is another one.
  void SetRegion(HRGN Value);
  HRGN GetRegion() const { return region_; }
  const TRect& GetRect() const { return rect_; }
  void SetRect(const TRect& Value) { rect_ = Value; }

private:
  TRect rect_{-1, -1, -1, -1};
  HRGN region_ = nullptr;
};

// The outline regions of the tabs asked for last, most recently used first. Every region it
// drops (evicted, cleared or with the cache) is deleted.
class TQorTabRegionCache {
public:
  // The region made for exactly this rectangle; nullptr when none is cached.
  HRGN Find(const TRect& Rect) const;
  // Caches Region for Rect (a rectangle already cached moves to the front, keeping its region,
  // and Region is deleted) and drops the least recently used beyond the capacity.
  void Add(const TRect& Rect, HRGN Region);
  void Clear() { items_.clear(); }
  Integer GetCount() const { return Integer(items_.size()); }
  Integer GetCapacity() const { return capacity_; }
  // -1 caches every region; 0 and below -1 raise EInvalidOperation and change nothing.
  void SetCapacity(Integer Value);

private:
  void Trim();

  std::vector<std::unique_ptr<TQorTabRegionCacheItem>> items_;
  Integer capacity_ = 1;
};

// Rectangles in the strip's layout space.
bool IsEmptyTabRect(const TRect& Rect);
TRect NormalizeTabRect(const TRect& Rect);
bool PointInTabRect(const TRect& Rect, const TPoint& Point);
