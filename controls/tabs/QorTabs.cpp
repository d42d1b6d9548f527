#include "controls/tabs/QorTabs.h"

#include <algorithm>

#include "controls/tabs/QorGrafx.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MessageMap.h"

VCL_IMPLEMENT_CLASS(TQorCustomTabControl)
VCL_IMPLEMENT_MESSAGES(TQorCustomTabControl)

// ==== Construction and properties =================================================================

TQorCustomTabControl::TQorCustomTabControl(TComponent* AOwner)
    : TCustomControl(AOwner),
      tabs_(std::make_unique<TQorTabDataList>()),
      tabColors_(std::make_unique<TQorTabColors>(this)),
      textColors_(std::make_unique<TQorTextColors>(this)),
      workBitmap_(std::make_unique<TBitmap>()),
      workFont_(std::make_unique<TFont>()),
      imageLink_(std::make_unique<TChangeLink>()) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  SetBounds(0, 0, 300, 100);
  SetTabStop(true);
  workFont_->Assign(GetFont());
  imageLink_->SetOnChange(TNotifyEvent(this, &TQorCustomTabControl::ImagesChanged));
}

TQorCustomTabControl::~TQorCustomTabControl() {
  if (hoverTimer_ && HandleAllocated()) KillTimer(GetHandle(), HoverTimerId);
  if (images_) images_->UnRegisterChanges(imageLink_.get());
}

void TQorCustomTabControl::DescribePublished(TPublishedInfo& P) {
  using S = TQorCustomTabControl;
  P.Property("AlignTabs", &S::GetAlignTabs, &S::SetAlignTabs).Default(false);
  P.Property("BackgroundColor", &S::GetBackgroundColor, &S::SetBackgroundColor)
      .Default(clBtnFace)
      .Stored([](TObject* o) { return !static_cast<S*>(o)->GetParentBackgroundColor(); });
  P.Property("BoldCurrentTab", &S::GetBoldCurrentTab, &S::SetBoldCurrentTab).Default(false);
  P.Property("CutCornerSize", &S::GetCutCornerSize, &S::SetCutCornerSize).Default(6);
  P.Property("FlatColor", &S::GetFlatColor, &S::SetFlatColor).Default(clBtnShadow);
  P.Property("FlatColorAdjustment", &S::GetFlatColorAdjustment, &S::SetFlatColorAdjustment).Default(0);
  P.Property("HotTrack", &S::GetHotTrack, &S::SetHotTrack).Default(true);
  P.Property("HotTrackColor", &S::GetHotTrackColor, &S::SetHotTrackColor).Default(TColor(1350640));
  P.Property("HotTrackColorType", &S::GetHotTrackColorType, &S::SetHotTrackColorType).Default(htctActual);
  P.Property("HotTrackStyle", &S::GetHotTrackStyle, &S::SetHotTrackStyle).Default(htsTab);
  P.Property("ImageAlignment", &S::GetImageAlignment, &S::SetImageAlignment).Default(TQorHorizontalAlignment::haCenter);
  P.Property("ImageAlignmentVertical", &S::GetImageAlignmentVertical, &S::SetImageAlignmentVertical)
      .Default(TQorVerticalAlignment::vaCenter);
  P.Property("ImageMargin", &S::GetImageMargin, &S::SetImageMargin).Default(2);
  P.Property("ImagePosition", &S::GetImagePosition, &S::SetImagePosition).Default(ipLeft);
  P.Property("Images", &S::GetImages, &S::SetImages);
  P.Property("Margin", &S::GetMargin, &S::SetMargin).Default(0);
  P.Property("MultiLine", &S::GetMultiLine, &S::SetMultiLine).Default(false);
  P.Property("ParentBackgroundColor", &S::GetParentBackgroundColor, &S::SetParentBackgroundColor).Default(true);
  P.Property("RowIndent", &S::GetRowIndent, &S::SetRowIndent).Default(5);
  P.Property("RowOverlap", &S::GetRowOverlap, &S::SetRowOverlap).Default(5);
  P.Property("ShowCardFrame", &S::GetShowCardFrame, &S::SetShowCardFrame).Default(true);
  P.Property("ShowCloseButton", &S::GetShowCloseButton, &S::SetShowCloseButton).Default(false);
  P.Property("ShowFocusRect", &S::GetShowFocusRect, &S::SetShowFocusRect).Default(true);
  P.Property("ShowFullFrame", &S::GetShowFullFrame, &S::SetShowFullFrame).Default(true);
  P.Property("ShowMenuButton", &S::GetShowMenuButton, &S::SetShowMenuButton).Default(false);
  P.Property("ShowShadow", &S::GetShowShadow, &S::SetShowShadow).Default(true);
  P.Property("SoftCorners", &S::GetSoftCorners, &S::SetSoftCorners).Default(false);
  P.Property("TabColors", &S::GetTabColors, &S::SetTabColors);
  P.Property("TabHeight", &S::GetTabHeight, &S::SetTabHeight).Default(0);
  P.Property("TabHints", &S::GetTabHints, &S::SetTabHints).Default(false);
  P.Property("TabIndex", &S::GetTabIndex, &S::SetTabIndex).Default(-1);
  P.Property("TabOrientation", &S::GetTabOrientation, &S::SetTabOrientation).Default(toTop);
  P.Property("TabOverlap", &S::GetTabOverlap, &S::SetTabOverlap).Default(-1);
  P.Property("TabSequence", &S::GetTabSequence, &S::SetTabSequence).Default(tsStandard);
  P.Property("TabStyle", &S::GetTabStyle, &S::SetTabStyle).Default(tsSingleSlant);
  P.Property("TabWidth", &S::GetTabWidth, &S::SetTabWidth).Default(0);
  P.Property("TextAlignment", &S::GetTextAlignment, &S::SetTextAlignment).Default(TQorHorizontalAlignment::haCenter);
  P.Property("TextAlignmentVertical", &S::GetTextAlignmentVertical, &S::SetTextAlignmentVertical)
      .Default(TQorVerticalAlignment::vaCenter);
  P.Property("TextColors", &S::GetTextColors, &S::SetTextColors);
  P.Property("TextOrientation", &S::GetTextOrientation, &S::SetTextOrientation).Default(orHorizontal);
  P.Property("Transparent", &S::GetTransparent, &S::SetTransparent).Default(false);
  P.Property("UseColoredTabs", &S::GetUseColoredTabs, &S::SetUseColoredTabs).Default(false);
  P.Property("UseGradients", &S::GetUseGradients, &S::SetUseGradients).Default(true);
  P.Property("AllowTabDragging", &S::GetAllowTabDragging, &S::SetAllowTabDragging).Default(false);
  P.Property("TabStop", &S::GetTabStop, &S::SetTabStop).Default(true);
  P.Event("OnChange", &S::GetOnChange, &S::SetOnChange);
  P.Event("OnChanging", &S::GetOnChanging, &S::SetOnChanging);
  P.Event("OnClose", &S::GetOnClose, &S::SetOnClose);
  P.Event("OnGetTextColor", &S::GetOnGetTextColor, &S::SetOnGetTextColor);
  P.Event("OnPageChange", &S::GetOnPageChange, &S::SetOnPageChange);
  P.Event("OnPaintBackground", &S::GetOnPaintBackground, &S::SetOnPaintBackground);
  P.Event("OnPaintCardBackground", &S::GetOnPaintCardBackground, &S::SetOnPaintCardBackground);
  P.Event("OnPaintTabBackground", &S::GetOnPaintTabBackground, &S::SetOnPaintTabBackground);
  P.Event("OnTabClick", &S::GetOnTabClick, &S::SetOnTabClick);
  P.Event("OnTabOrderChange", &S::GetOnTabOrderChange, &S::SetOnTabOrderChange);
}

void TQorCustomTabControl::DescribeMessages(TMessageMapBuilder<TQorCustomTabControl>& M) {
  using S = TQorCustomTabControl;
  M.On<&S::CMDialogChar>(CM_DIALOGCHAR)
      .On<&S::CMFontChanged>(CM_FONTCHANGED)
      .On<&S::CMColorChanged>(CM_COLORCHANGED)
      .On<&S::CMParentColorChanged>(CM_PARENTCOLORCHANGED)
      .On<&S::CMMouseLeave>(CM_MOUSELEAVE)
      .On<&S::WMGetDlgCode>(WM_GETDLGCODE)
      .On<&S::WMEraseBkgnd>(WM_ERASEBKGND)
      .On<&S::WMFocusChanged>(WM_SETFOCUS)
      .On<&S::WMFocusChanged>(WM_KILLFOCUS)
      .On<&S::WMTimer>(WM_TIMER);
}

bool TQorCustomTabControl::Loading() const {
  return GetComponentState().Contains(csLoading) || GetComponentState().Contains(csReading);
}

bool TQorCustomTabControl::IsDesigning() const { return GetComponentState().Contains(csDesigning); }

void TQorCustomTabControl::RequestRepaint() {
  hotRepaintOnly_ = false;
  Invalidate();
}

void TQorCustomTabControl::Recalculate() {
  layoutDirty_ = true;
  RequestRepaint();
}

void TQorCustomTabControl::SetAlignTabs(bool Value) {
  if (Value == alignTabs_) return;
  alignTabs_ = Value;
  if (multiLine_) Recalculate();
}

void TQorCustomTabControl::SetBackgroundColor(TColor Value) {
  parentBackgroundColor_ = false;
  ChangeColor(backgroundColor_, Value);
}

void TQorCustomTabControl::SetParentBackgroundColor(bool Value) {
  if (Value == parentBackgroundColor_) return;
  parentBackgroundColor_ = Value;
  if (GetParent()) Perform(CM_PARENTCOLORCHANGED);
}

void TQorCustomTabControl::SetCutCornerSize(Integer Value) {
  if (Value < 0 || Value > MaxTabMetric || Value == cutCornerSize_) return;
  cutCornerSize_ = Value;
  if (tabStyle_ == tsCutCorner) Recalculate();
}

TColor TQorCustomTabControl::GetAdjustedFlatColor() const {
  return ShiftColorLuminance(flatColor_, flatColorAdjustment_);
}

void TQorCustomTabControl::ApplyFlatColorToChildren() {
  TColor c = GetAdjustedFlatColor();
  if (scroller_) scroller_->SetFrameColor(c);
  if (closeButton_) closeButton_->SetFrameColor(c);
  if (menuButton_) menuButton_->SetFrameColor(c);
}

void TQorCustomTabControl::SetFlatColor(TColor Value) {
  ChangeColor(flatColor_, Value);
  ApplyFlatColorToChildren();
}

void TQorCustomTabControl::SetFlatColorAdjustment(Integer Value) {
  ChangeColor(flatColorAdjustment_, Value);
  ApplyFlatColorToChildren();
}

void TQorCustomTabControl::SetHotTrack(bool Value) {
  ChangeColor(hotTrack_, Value);
  if (!hotTrack_ && !tabHints_) LeaveHover();
}

// The strip's own hint, given back when the pointer leaves the tabs, is the one it has when it is
// loaded or when tab hints are turned on, so that a strip made in code keeps its hint too.
void TQorCustomTabControl::SetTabHints(bool Value) {
  if (Value && !tabHints_ && hotIndex_ < 0) rememberedHint_ = GetHint();
  tabHints_ = Value;
  if (!hotTrack_ && !tabHints_) LeaveHover();
}

void TQorCustomTabControl::SetImages(TCustomImageList* Value) {
  if (Value == images_) return;
  if (images_) {
    images_->UnRegisterChanges(imageLink_.get());
    images_->RemoveFreeNotification(this);
  }
  images_ = Value;
  if (images_) {
    images_->RegisterChanges(imageLink_.get());
    images_->FreeNotification(this);
  }
  Recalculate();
}

void TQorCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == images_) {
    images_ = nullptr;
    Recalculate();
  }
}

void TQorCustomTabControl::SetShowFullFrame(bool Value) {
  if (!Value) showShadow_ = false;
  ChangeGeometry(showFullFrame_, Value);
}

void TQorCustomTabControl::SetShowShadow(bool Value) {
  if (Value) showFullFrame_ = true;
  ChangeGeometry(showShadow_, Value);
}

// A child button made out of view, in the outline colour; the layout places it.
template <class B>
B* TQorCustomTabControl::MakeChildButton() {
  auto* button = new B(this, this);
  button->SetFrameColor(GetAdjustedFlatColor());
  button->SetBounds(-100, -100, 16, 16);
  button->SetParent(this);
  return button;
}

void TQorCustomTabControl::SetShowCloseButton(bool Value) {
  if (Value == showCloseButton_) return;
  showCloseButton_ = Value;
  if (!closeButton_) {
    closeButton_ = MakeChildButton<TQorTabCloseButton>();
    closeButton_->SetOnClose(TNotifyEvent(this, &TQorCustomTabControl::CloseClicked));
  }
  closeButton_->SetVisible(Value);
  Recalculate();
}

void TQorCustomTabControl::SetShowMenuButton(bool Value) {
  if (Value == showMenuButton_) return;
  showMenuButton_ = Value;
  if (!menuButton_) menuButton_ = MakeChildButton<TQorTabMenuButton>();
  menuButton_->SetVisible(Value);
  Recalculate();
}

void TQorCustomTabControl::SetTabOrientation(TQorTabOrientation Value) {
  if (Value == tabOrientation_) return;
  tabOrientation_ = Value;
  if (Loading()) return;
  if (scroller_) scroller_->SetOrientation(IsHorizontal() ? orHorizontal : orVertical);
  Recalculate();
}

// Rotated text needs an outline font: a font that cannot turn is replaced by one that can.
void TQorCustomTabControl::SetTextOrientation(TOrientation Value) {
  if (Value == textOrientation_) return;
  textOrientation_ = Value;
  if (Loading()) return;
  if (HasVerticalText() && !IsTrueTypeFont(GetFont())) GetFont()->SetName("Verdana");
  Recalculate();
}

void TQorCustomTabControl::SetRegionCacheCapacity(Integer Value) {
  if ((Value == -1 || Value > 0) && Value != regionCache_.GetCapacity()) regionCache_.SetCapacity(Value);
}

void TQorCustomTabControl::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  Filer->DefineProperty(
      "FixedDimension",
      [this](TReader* r) {
        Integer value = r->ReadInteger();
        if (value < 0 || value > MaxTabMetric)
          throw EReadError("FixedDimension must be between 0 and " + std::to_string(MaxTabMetric));
        fixedDimension_ = value;
      },
      [this](TWriter* w) { w->WriteInteger(fixedDimension_); }, true);
}

void TQorCustomTabControl::Loaded() {
  TCustomControl::Loaded();
  rememberedHint_ = GetHint();
  layoutDirty_ = true;
  if (HasVerticalText() && !IsTrueTypeFont(GetFont())) GetFont()->SetName("Verdana");
  if (scroller_) scroller_->SetOrientation(IsHorizontal() ? orHorizontal : orVertical);
  Integer stored = tabIndex_;
  tabIndex_ = -1;
  SetTabIndex(stored);
}

void TQorCustomTabControl::CMFontChanged(TMessage& Message) {
  InheritedMessage<TQorCustomTabControl>(Message);
  workFont_->Assign(GetFont());
  Recalculate();
}

void TQorCustomTabControl::Resize() {
  TCustomControl::Resize();
  Recalculate();
}

void TQorCustomTabControl::CMColorChanged(TMessage& Message) {
  if (useColoredTabs_) {
    NotifyControls(CM_PARENTCOLORCHANGED);
    return;
  }
  InheritedMessage<TQorCustomTabControl>(Message);
  RequestRepaint();
}

void TQorCustomTabControl::CMParentColorChanged(TMessage& Message) {
  InheritedMessage<TQorCustomTabControl>(Message);
  if (!parentBackgroundColor_ || !GetParent()) return;
  backgroundColor_ = GetParent()->GetColor();
  RequestRepaint();
}

void TQorCustomTabControl::WMFocusChanged(TMessage& Message) {
  InheritedMessage<TQorCustomTabControl>(Message);
  RequestRepaint();
}

// ==== Layout ======================================================================================

TQorTabShapeMetrics TQorCustomTabControl::GetShapeMetrics() const {
  TQorTabShapeMetrics m;
  m.Style = tabStyle_;
  m.Orientation = tabOrientation_;
  m.VerticalText = HasVerticalText();
  m.CutCornerSize = cutCornerSize_;
  m.TabOverlap = tabOverlap_;
  m.TabHeight = tabHeight_;
  return m;
}

// The work font, bold when asked, turned for vertical text (the other way on right strips).
void TQorCustomTabControl::SelectWorkFont(TCanvas* Canvas, bool Bold) const {
  Canvas->GetFont()->Assign(workFont_.get());
  TFontStyles style = workFont_->GetStyle();
  if (Bold)
    style.Include(fsBold);
  else
    style.Exclude(fsBold);
  Canvas->GetFont()->SetStyle(style);
  Canvas->GetFont()->SetOrientation(!HasVerticalText() ? 0 : tabOrientation_ == toRight ? 2700 : 900);
}

TSize TQorCustomTabControl::TabImageSize(const TQorTabData* Tab) const {
  if (Tab->GetImageIndex() < 0 || !images_) return {0, 0};
  return {images_->GetWidth(), images_->GetHeight()};
}

TSize TQorCustomTabControl::MinimumContent(TCanvas* Canvas) const {
  Integer fontHeight = std::abs(workFont_->GetHeight());
  Integer length = Canvas->TextWidth(tabStyle_ == tsRoundCorners ? "AAA" : "A");
  return HasVerticalText() ? TSize{fontHeight, length} : TSize{length, fontHeight};
}

Integer TQorCustomTabControl::GetAreaThickness() const {
  if (cardVisible_)
    return fixedDimension_ + (fixedDimension_ - rowOverlap_) * (rowCount_ - 1) + (tabStyle_ == tsRoundCorners ? 3 : 0);
  Integer across = (IsHorizontal() ? const_cast<TQorCustomTabControl*>(this)->GetHeight()
                                   : const_cast<TQorCustomTabControl*>(this)->GetWidth()) -
                   1;
  bool farSide = tabOrientation_ == toBottom || tabOrientation_ == toRight;
  return across - (tabStyle_ == tsRoundCorners && farSide ? 1 : 0);
}

TRect TQorCustomTabControl::GetTabAreaRect() const {
  Integer w = GetWidth() - 1, h = GetHeight() - 1, t = GetAreaThickness();
  switch (tabOrientation_) {
    case toTop: return {0, 0, w - (showShadow_ && tabSequence_ == tsStandard ? 2 : 0), t};
    case toLeft: return {0, 0, t, h};
    case toBottom: return {0, h - t, w, h};
    case toRight: return {w - t, 0, w, h};
  }
  return {};
}

Integer TQorCustomTabControl::GetAreaLength() const {
  TRect a = GetTabAreaRect();
  return IsHorizontal() ? a.GetWidth() : a.GetHeight();
}

Integer TQorCustomTabControl::GetChildButtonSize() const {
  TCanvas* c = workBitmap_->GetCanvas();
  c->GetFont()->Assign(workFont_.get());
  Integer s = c->TextHeight("A") + (HasVerticalText() ? 2 : 4);
  bool fixed = (IsHorizontal() && !HasVerticalText() && tabHeight_ > 0) ||
               (!IsHorizontal() && HasVerticalText() && tabWidth_ > 0);
  return fixed ? std::max(s, fixedDimension_ - 2) : std::min(s, fixedDimension_ - 2);
}

// The length the close and menu buttons take from the strip (each its size and 2 between).
Integer TQorCustomTabControl::GetChildButtonsLength() const {
  Integer size = tabs_->GetCount() > 0 ? GetChildButtonSize() : 0;
  return (showCloseButton_ ? size + 2 : 0) + (showMenuButton_ ? size + 2 : 0);
}

Integer TQorCustomTabControl::GetFirstVisibleTabIndex() const {
  for (Integer i = 0; i < tabs_->GetCount(); ++i)
    if (tabs_->GetItem(i)->GetVisible()) return i;
  return -1;
}

Integer TQorCustomTabControl::GetLastVisibleTabIndex() const {
  for (Integer i = tabs_->GetCount() - 1; i >= 0; --i)
    if (tabs_->GetItem(i)->GetVisible()) return i;
  return -1;
}

TQorRowSettings TQorCustomTabControl::RowSettings(Integer Length) const {
  TQorRowSettings s;
  s.MultiLine = multiLine_;
  s.Reverse = tabSequence_ == tsReverse;
  s.Margin = margin_;
  s.Available = Length - 2 * margin_;
  if (!multiLine_) s.Available -= GetChildButtonsLength() + 2 * GetChildButtonSize() + 2;
  s.RowIndent = rowIndent_;
  s.RowOverlap = rowOverlap_;
  s.FixedDimension = fixedDimension_;
  s.Overlap = TabOverlapFor(GetShapeMetrics(), fixedDimension_);
  s.AreaThickness = GetAreaThickness();
  s.ControlLength = IsHorizontal() ? GetWidth() : GetHeight();
  return s;
}

void TQorCustomTabControl::UpdateLayout() {
  if (layoutDirty_) CalculateLayout();
}

void TQorCustomTabControl::CalculateLayout() {
  layoutDirty_ = false;
  TCanvas* canvas = workBitmap_->GetCanvas();
  SelectWorkFont(canvas, boldCurrentTab_);
  canvas->GetFont()->SetOrientation(0);
  TQorTabShapeMetrics metrics = GetShapeMetrics();
  TSize minimum = MinimumContent(canvas);
  std::vector<Integer> visible;
  std::vector<TSize> contents;
  for (Integer i = 0; i < tabs_->GetCount(); ++i) {
    TQorTabData* t = tabs_->GetItem(i);
    if (!t->GetVisible()) {
      t->SetTabRect(TRect(0, 0, 0, 0));
      continue;
    }
    TSize text = MeasureCaption(canvas, t->GetCaption(), HasVerticalText());
    TSize c = TabContentSize(imagePosition_, imageMargin_, TabImageSize(t), text);
    if (tabWidth_ == 0) c.cx = std::max(c.cx, minimum.cx);
    if (tabHeight_ == 0) c.cy = std::max(c.cy, minimum.cy);
    visible.push_back(i);
    contents.push_back(c);
  }
  // The row thickness: the thickest tab, unless the tab size is fixed across the strip.
  Integer widestContent = 0;
  if (!visible.empty()) {
    Integer thickest = 0;
    for (TSize c : contents) {
      TSize outer = TabOuterSize(metrics, c);
      thickest = std::max(thickest, IsHorizontal() ? outer.cy : outer.cx);
      widestContent = std::max(widestContent, IsHorizontal() ? c.cy : c.cx);
    }
    fixedDimension_ = thickest;
    if (IsHorizontal() && tabHeight_ > 0) fixedDimension_ = tabHeight_;
    if (!IsHorizontal() && tabWidth_ > 0) fixedDimension_ = tabWidth_;
  }
  Integer length = GetAreaLength();
  TQorRowSettings settings = RowSettings(length);
  Integer cap = settings.Available - (tabStyle_ == tsRoundCorners ? 4 : 0);
  std::vector<Integer> lengths;
  for (TSize c : contents) {
    (IsHorizontal() ? c.cy : c.cx) = widestContent;
    TSize outer = TabOuterSize(metrics, c);
    if (tabWidth_ > 0) outer.cx = tabWidth_;
    if (tabHeight_ > 0) outer.cy = tabHeight_;
    lengths.push_back(std::max(0, std::min(IsHorizontal() ? outer.cx : outer.cy, cap)));
  }
  rowCount_ = CountTabRows(settings, lengths);
  settings.AreaThickness = GetAreaThickness();
  std::vector<TQorPlacedTab> placed = PlaceTabs(settings, rowCount_, lengths);
  bool fixedAlong = IsHorizontal() ? tabWidth_ > 0 : tabHeight_ > 0;
  if (alignTabs_ && multiLine_ && !fixedAlong)
    AlignTabRows(settings, rowCount_, length, tabStyle_ == tsRoundCorners ? 4 : 0, placed);
  if (multiLine_ && tabIndex_ >= 0) {
    auto selected = std::find(visible.begin(), visible.end(), tabIndex_);
    if (selected != visible.end()) BringRowToCard(placed, Integer(selected - visible.begin()));
  }
  for (size_t k = 0; k < visible.size(); ++k) {
    tabs_->GetItem(visible[k])->SetTabRect(placed[k].TabRect);
    tabs_->GetItem(visible[k])->SetRow(placed[k].Row);
  }
  regionCache_.Clear();
  Integer first = GetFirstVisibleTabIndex(), last = GetLastVisibleTabIndex();
  Integer room = length - 2 * margin_ - GetChildButtonsLength();
  scrollNeeded_ = !multiLine_ && first >= 0 &&
                  (tabSequence_ == tsStandard ? tabs_->GetItem(last)->GetTabRect().Right > room
                                              : tabs_->GetItem(first)->GetTabRect().Right > room);
  if (scrollNeeded_) EnsureScroller();
  ChooseFirstShown();
  RevalidateSelection();
  TRect display = GetDisplayRect();
  if (display != lastDisplayRect_) {
    lastDisplayRect_ = display;
    Realign();
  }
}

void TQorCustomTabControl::ChooseFirstShown() {
  Integer count = tabs_->GetCount();
  if (!scrollNeeded_) {
    firstShownIndex_ = GetFirstVisibleTabIndex();
    return;
  }
  Integer previous = firstShownIndex_;
  for (Integer i = std::max(previous, 0); i < count; ++i) {
    firstShownIndex_ = i;
    if (tabs_->GetItem(i)->GetVisible() && IsTabFullyShown(i)) return;
  }
  for (Integer i = std::min(previous, count) - 1; i >= 0; --i) {
    firstShownIndex_ = i;
    if (tabs_->GetItem(i)->GetVisible() && IsTabFullyShown(i)) return;
  }
  firstShownIndex_ = GetFirstVisibleTabIndex();
}

// A selection that became hidden or disabled moves on to the next tab that may be selected (or
// back, when there is none after it). With none to go to, a tab that is only disabled stays
// selected: a page control's page stays shown under it.
void TQorCustomTabControl::RevalidateSelection() {
  if (GetFirstVisibleTabIndex() < 0) {
    SetInternalTabIndex(-1);
    return;
  }
  Integer count = tabs_->GetCount();
  if (tabIndex_ < 0) return;
  auto selectable = [&](Integer i) {
    TQorTabData* t = tabs_->GetItem(i);
    return t->GetVisible() && (t->GetEnabled() || IsDesigning()) && (i == tabIndex_ || CanChangeTo(i));
  };
  Integer chosen = -1;
  for (Integer i = std::min(tabIndex_, count - 1); i < count && chosen < 0; ++i)
    if (selectable(i)) chosen = i;
  for (Integer i = std::min(tabIndex_, count) - 1; i >= 0 && chosen < 0; --i)
    if (selectable(i)) chosen = i;
  if (chosen < 0 && tabIndex_ < count && tabs_->GetItem(tabIndex_)->GetVisible()) return;
  if (chosen != tabIndex_) SetInternalTabIndex(chosen);
}

Integer TQorCustomTabControl::GetScrollOffset() const {
  if (firstShownIndex_ < 0 || firstShownIndex_ >= tabs_->GetCount()) return 0;
  const TRect& r = tabs_->GetItem(firstShownIndex_)->GetTabRect();
  Integer lead = margin_ + (tabStyle_ == tsRoundCorners ? 2 : 0);
  return tabSequence_ == tsStandard ? r.Left - lead : r.Right + lead;
}

bool TQorCustomTabControl::IsTabFullyShown(Integer Tab) const {
  if (Tab < 0 || Tab >= tabs_->GetCount() || !tabs_->GetItem(Tab)->GetVisible()) return false;
  if (!scrollNeeded_) return true;
  Integer room = GetAreaLength() - 2 * GetChildButtonSize() - 2 * margin_ - GetChildButtonsLength();
  Integer off = GetScrollOffset();
  const TRect& r = tabs_->GetItem(Tab)->GetTabRect();
  if (tabSequence_ == tsStandard) return r.Left >= off && r.Right - off <= room;
  return r.Right <= off && off - r.Left <= room;
}

TPoint TQorCustomTabControl::Map(const TPoint& P) const {
  return MapTabPoint(tabOrientation_, tabSequence_, GetTabAreaRect(), GetScrollOffset(), P);
}

TRect TQorCustomTabControl::LayoutDrawnRect(Integer Tab) const {
  const TQorTabData* t = tabs_->GetItem(Tab);
  TRect r = t->GetTabRect();
  OffsetRect(r, (tabSequence_ == tsReverse ? -1 : 1) * t->GetRow() * rowIndent_, 0);
  if (Tab == tabIndex_ && tabStyle_ == tsRoundCorners) {
    r.Left -= 2;
    r.Right += 2;
    r.Top -= 2;
  }
  return r;
}

TRect TQorCustomTabControl::DrawnTabRect(Integer Tab) const {
  TRect r = LayoutDrawnRect(Tab);
  TPoint a = Map({r.Left, r.Top}), b = Map({r.Right, r.Bottom});
  return NormalizeTabRect(TRect(a.X, a.Y, b.X, b.Y));
}

std::vector<TPoint> TQorCustomTabControl::MappedShape(Integer Tab) const {
  std::vector<TPoint> points = TabShapePoints(tabStyle_, softCorners_, LayoutDrawnRect(Tab), cutCornerSize_);
  CheckTabShapePoints(tabStyle_, softCorners_, points.size());
  for (TPoint& p : points) p = Map(p);
  return points;
}

HRGN TQorCustomTabControl::TabRegion(Integer Tab) {
  TRect drawn = DrawnTabRect(Tab);
  if (HRGN cached = regionCache_.Find(drawn)) return cached;
  regionCache_.Add(drawn, CreateTabRegion(MappedShape(Tab)));
  return regionCache_.Find(drawn);
}

Integer TQorCustomTabControl::TabAtPos(const TPoint& Point) {
  UpdateLayout();
  Integer count = tabs_->GetCount();
  if (count == 0 || firstShownIndex_ < 0) return -1;
  auto hit = [&](Integer i) {
    if (i < 0 || i >= count || !IsTabFullyShown(i)) return false;
    if (!PointInTabRect(DrawnTabRect(i), Point)) return false;
    return PtInRegion(TabRegion(i), Point.X, Point.Y) != FALSE;
  };
  if (hit(tabIndex_)) return tabIndex_;
  Integer i = firstShownIndex_;
  do {
    if (i != tabIndex_ && hit(i)) return i;
    i = (i + 1) % count;
  } while (i != firstShownIndex_);
  return -1;
}

TRect TQorCustomTabControl::CardRect(Integer Row) const {
  TRect r(0, 0, GetWidth() - 1, GetHeight() - 1);
  if (GetFirstVisibleTabIndex() < 0) return r;
  Integer t = GetAreaThickness(), step = fixedDimension_ - rowOverlap_;
  Integer facing = t - Row * step, opposite = Row * step;
  Integer start = Row * rowIndent_, end = (rowCount_ - Row - 1) * rowIndent_;
  if (tabSequence_ == tsReverse) std::swap(start, end);
  switch (tabOrientation_) {
    case toTop:
      r.Top += facing;
      r.Bottom -= opposite;
      r.Left += start;
      r.Right -= end;
      break;
    case toBottom:
      r.Bottom -= facing;
      r.Top += opposite;
      r.Left += start;
      r.Right -= end;
      break;
    case toLeft:
      r.Left += facing;
      r.Right -= opposite;
      r.Bottom -= start;
      r.Top += end;
      break;
    case toRight:
      r.Right -= facing;
      r.Left += opposite;
      r.Top += start;
      r.Bottom -= end;
      break;
  }
  if (r.Left > r.Right || r.Top > r.Bottom) return TRect(0, 0, 0, 0);
  if (!cardVisible_) {
    if (tabOrientation_ != toLeft) r.Left -= 3;
    if (tabOrientation_ != toTop) r.Top -= 3;
    if (tabOrientation_ != toRight) r.Right += 3;
    if (tabOrientation_ != toBottom) r.Bottom += 3;
  }
  return r;
}

TRect TQorCustomTabControl::GetDisplayRect() const {
  if (!cardVisible_) return TRect(-2, -2, -1, -1);
  TRect r = CardRect(0);
  if (!showCardFrame_) {
    r.Right += 1;
    r.Bottom += 1;
  } else if (showFullFrame_) {
    r.Left += 1;
    r.Top += 1;
    if (tabOrientation_ == toTop && tabSequence_ == tsStandard && showShadow_) {
      r.Right -= 2;
      r.Bottom -= 2;
    }
  } else {
    if (tabOrientation_ != toRight) r.Top += 1;
    r.Right += 1;
    r.Bottom += 1;
  }
  return r;
}

void TQorCustomTabControl::AdjustClientRect(TRect& Rect) {
  UpdateLayout();
  Rect = GetDisplayRect();
}

void TQorCustomTabControl::EnsureScroller() {
  if (scroller_) return;
  scroller_ = MakeChildButton<TQorTabScroller>();
  scroller_->SetOrientation(IsHorizontal() ? orHorizontal : orVertical);
  scroller_->SetOnUpRightClick(TNotifyEvent(this, &TQorCustomTabControl::ScrollerUpRight));
  scroller_->SetOnDownLeftClick(TNotifyEvent(this, &TQorCustomTabControl::ScrollerDownLeft));
}

// The up/right arrow scrolls forward where the tabs run that way on the screen.
void TQorCustomTabControl::ScrollerUpRight(TObject*) {
  bool standard = tabSequence_ == tsStandard;
  ScrollTabs(tabOrientation_ == toRight ? !standard : standard);
}

void TQorCustomTabControl::ScrollerDownLeft(TObject*) {
  bool standard = tabSequence_ == tsStandard;
  ScrollTabs(tabOrientation_ == toRight ? standard : !standard);
}

void TQorCustomTabControl::PlaceChildButtons() {
  if (Loading() || multiLine_) {
    if (scroller_)
      scroller_->SetBounds(-scroller_->GetWidth() - 1, -scroller_->GetHeight() - 1, scroller_->GetWidth(),
                           scroller_->GetHeight());
    return;
  }
  TRect a = GetTabAreaRect();
  Integer s = std::max(GetChildButtonSize(), 1), M = margin_, e = showShadow_ ? -1 : 1;
  Integer size = tabs_->GetCount() > 0 ? s : 0;
  Integer c = showCloseButton_ ? size + 2 : 0, m = showMenuButton_ ? size + 2 : 0;
  Integer l2 = 2 * s - 1;
  bool reverse = tabSequence_ == tsReverse;
  TPoint close, menu, scroll;
  switch (tabOrientation_) {
    case toTop:
      if (!reverse) {
        close = {a.Right - s - M - 1 + (showShadow_ ? 0 : 2), a.Bottom - s - 2};
        menu = {a.Right + e - s - M - c, a.Bottom - s - 2};
        scroll = {a.Right + e - l2 - M - c - m, a.Bottom - s - 2};
      } else {
        close = {a.Left + M, a.Bottom - s - 2};
        menu = {a.Left + M + c, a.Bottom - s - 2};
        scroll = {a.Left + M + c + m, a.Bottom - s - 2};
      }
      break;
    case toBottom:
      if (!reverse) {
        close = {a.Right - s - M + 1, a.Top + 2};
        menu = {a.Right - s - M + 1 - c, a.Top + 2};
        scroll = {a.Right - l2 - M + 1 - c - m, a.Top + 2};
      } else {
        close = {a.Left + M, a.Top + 2};
        menu = {a.Left + M + c, a.Top + 2};
        scroll = {a.Left + M + c + m, a.Top + 2};
      }
      break;
    case toLeft:
      if (!reverse) {
        close = {a.Right - s - 2, a.Top + M};
        menu = {a.Right - s - 2, a.Top + M + c};
        scroll = {a.Right - s - 2, a.Top + M + c + m};
      } else {
        close = {a.Right - s - 2, a.Bottom - s - M + 1};
        menu = {a.Right - s - 2, a.Bottom - s - M + 1 - c};
        scroll = {a.Right - s - 2, a.Bottom - l2 - M + 1 - c - m};
      }
      break;
    case toRight:
      if (!reverse) {
        close = {a.Left + 2, a.Bottom - s - M + 1};
        menu = {a.Left + 2, a.Bottom - s - M + 1 - c};
        scroll = {a.Left + 2, a.Bottom - l2 - M + 1 - c - m};
      } else {
        close = {a.Left + 2, a.Top + M};
        menu = {a.Left + 2, a.Top + M + c};
        scroll = {a.Left + 2, a.Top + M + c + m};
      }
      break;
  }
  if (closeButton_ && showCloseButton_) closeButton_->SetBounds(close.X, close.Y, s, s);
  if (menuButton_ && showMenuButton_) menuButton_->SetBounds(menu.X, menu.Y, s, s);
  if (!scroller_) return;
  Integer w = IsHorizontal() ? l2 : s, h = IsHorizontal() ? s : l2;
  if (scrollNeeded_) {
    scroller_->SetBounds(scroll.X, scroll.Y, w, h);
    scroller_->SetVisible(true);
  } else {
    scroller_->SetBounds(-scroller_->GetWidth() - 1, -scroller_->GetHeight() - 1, scroller_->GetWidth(),
                         scroller_->GetHeight());
  }
}
