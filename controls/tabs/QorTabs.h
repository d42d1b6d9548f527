#pragma once
// The tab strip: tabs of five shapes on any of the four sides, in one scrolling row or in several
// rows, painted off screen and copied in one step; selection with a veto, keys, mouse,
// accelerators, hover with tab hints, tab dragging and the close request.

#include <memory>
#include <type_traits>

#include "controls/tabs/QorCommon.h"
#include "controls/tabs/QorOutline.h"
#include "controls/tabs/QorTabButtons.h"
#include "controls/tabs/QorTabData.h"
#include "controls/tabs/QorTabRows.h"
#include "controls/tabs/QorTabShapes.h"
#include "controls/tabs/QorTabText.h"
#include "platform/graphics/ImgList.h"
#include "platform/vcl/Controls.h"

enum TQorHotTrackStyle { htsTab, htsText };
VCL_ENUM_TYPEINFO(TQorHotTrackStyle, "htsTab", "htsText")
// Scoped too: the report family names its horizontal alignments alike.
enum class TQorHorizontalAlignment { haLeft, haCenter, haRight };
VCL_ENUM_TYPEINFO(TQorHorizontalAlignment, "haLeft", "haCenter", "haRight")
// Scoped, as the arrow directions: the look-and-feel family names its vertical alignments alike.
enum class TQorVerticalAlignment { vaTop, vaCenter, vaBottom };
VCL_ENUM_TYPEINFO(TQorVerticalAlignment, "vaTop", "vaCenter", "vaBottom")
enum TQorTextStyle { tsHotTrack, tsSelected, tsUnselected, tsDisabledHighlight, tsDisabledShadow };

using TQorTabChangingEvent = TEvent<void(TObject* Sender, Integer NewIndex, bool& AllowChange)>;
using TQorTabCloseEvent = TEvent<void(TObject* Sender, bool& AllowClose)>;
using TQorGetTextColorEvent =
    TEvent<void(TObject* Sender, Integer ATabIndex, TQorTextStyle AStyle, TColor& AColor, bool& Handled)>;
using TQorPaintBackgroundEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, bool& Handled)>;
using TQorPaintCardBackgroundEvent =
    TEvent<void(TObject* Sender, TCanvas* ACanvas, Integer ARow, const TRect& ARect, bool& Handled)>;
using TQorPaintTabBackgroundEvent =
    TEvent<void(TObject* Sender, TCanvas* ACanvas, Integer ATabIndex, const TRect& ARect, bool& Handled)>;
using TQorTabOrderChangeEvent = TEvent<void(TObject* Sender, Integer OldIndex, Integer NewIndex)>;

class TQorCustomTabControl : public TCustomControl {
  VCL_DECLARE_CLASS(TQorCustomTabControl, TCustomControl)
public:
  // The largest size, margin or overlap the strip takes (beyond any screen): larger values are
  // ignored as negative ones are, so that no sum of them can overflow.
  static constexpr Integer MaxTabMetric = 32767;

  explicit TQorCustomTabControl(TComponent* AOwner);
  ~TQorCustomTabControl() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TQorCustomTabControl>& M);

  TQorTabDataList* GetTabs() const { return tabs_.get(); }

  // ---- selection and events ----
  Integer GetTabIndex() const { return tabIndex_; }
  virtual void SetTabIndex(Integer Value);
  // Whether tab Index may be selected now (OnChanging is asked when it is another tab).
  bool CanChangeTo(Integer Index);
  void ScrollTabs(bool Forward);
  // The close button's click: closes the selected tab when OnClose allows it.
  void CloseRequest();
  virtual void Recalculate();
  virtual void RequestRepaint();
  virtual void CloseActiveTab() {}
  virtual void MoveTab(Integer NewIndex) {}
  virtual void HideAllTabs() {}
  virtual void ShowAllTabs() {}

  // ---- layout ----
  // Runs the layout pass when something changed the geometry since the last one.
  void UpdateLayout();
  bool GetLayoutDirty() const { return layoutDirty_; }
  virtual void SetLayoutDirty(bool Value) { layoutDirty_ = Value; }
  Integer GetFixedDimension() const { return fixedDimension_; }
  Integer GetRowCount() const { return rowCount_; }
  Integer GetFirstShownIndex() const { return firstShownIndex_; }
  bool GetScrollNeeded() const { return scrollNeeded_; }
  Integer GetLastVisibleTabIndex() const;
  Integer GetFirstVisibleTabIndex() const;
  bool IsTabFullyShown(Integer Tab) const;
  // The tab at a point of the client area, -1 for none.
  Integer TabAtPos(const TPoint& Point);
  // Where the tab is drawn on the control (normalized).
  TRect DrawnTabRect(Integer Tab) const;
  TRect GetTabAreaRect() const;
  TRect CardRect(Integer Row) const;
  TRect GetDisplayRect() const;
  bool GetCardVisible() const { return cardVisible_; }
  virtual void SetCardVisible(bool Value) { ChangeGeometry(cardVisible_, Value); }
  Integer GetHotIndex() const { return hotIndex_; }
  Integer GetDownIndex() const { return downIndex_; }
  TQorTabScroller* GetScroller() const { return scroller_; }
  TQorTabCloseButton* GetCloseButton() const { return closeButton_; }
  TQorTabMenuButton* GetMenuButton() const { return menuButton_; }
  TBitmap* GetWorkBitmap() const { return workBitmap_.get(); }
  // Where the drop indicator of a tab drag stands (empty while none is shown).
  TRect GetDropIndicatorRect() const { return dropIndicatorShown_ ? dropIndicator_ : TRect(0, 0, 0, 0); }

  // ---- published properties ----
  bool GetAlignTabs() const { return alignTabs_; }
  virtual void SetAlignTabs(bool Value);
  TColor GetBackgroundColor() const { return backgroundColor_; }
  virtual void SetBackgroundColor(TColor Value);
  bool GetBoldCurrentTab() const { return boldCurrentTab_; }
  virtual void SetBoldCurrentTab(bool Value) { ChangeGeometry(boldCurrentTab_, Value); }
  Integer GetCutCornerSize() const { return cutCornerSize_; }
  virtual void SetCutCornerSize(Integer Value);
  TColor GetFlatColor() const { return flatColor_; }
  virtual void SetFlatColor(TColor Value);
  Integer GetFlatColorAdjustment() const { return flatColorAdjustment_; }
  virtual void SetFlatColorAdjustment(Integer Value);
  bool GetHotTrack() const { return hotTrack_; }
  virtual void SetHotTrack(bool Value);
  TColor GetHotTrackColor() const { return hotTrackColor_; }
  virtual void SetHotTrackColor(TColor Value) { ChangeColor(hotTrackColor_, Value); }
  TQorHotTrackColorType GetHotTrackColorType() const { return hotTrackColorType_; }
  virtual void SetHotTrackColorType(TQorHotTrackColorType Value) { ChangeColor(hotTrackColorType_, Value); }
  TQorHotTrackStyle GetHotTrackStyle() const { return hotTrackStyle_; }
  virtual void SetHotTrackStyle(TQorHotTrackStyle Value) { ChangeColor(hotTrackStyle_, Value); }
  TQorHorizontalAlignment GetImageAlignment() const { return imageAlignment_; }
  virtual void SetImageAlignment(TQorHorizontalAlignment Value) { ChangeGeometry(imageAlignment_, Value); }
  TQorVerticalAlignment GetImageAlignmentVertical() const { return imageAlignmentVertical_; }
  virtual void SetImageAlignmentVertical(TQorVerticalAlignment Value) {
    ChangeGeometry(imageAlignmentVertical_, Value);
  }
  Integer GetImageMargin() const { return imageMargin_; }
  virtual void SetImageMargin(Integer Value) { ChangeNonNegative(imageMargin_, Value); }
  TQorImagePosition GetImagePosition() const { return imagePosition_; }
  virtual void SetImagePosition(TQorImagePosition Value) { ChangeGeometry(imagePosition_, Value); }
  TCustomImageList* GetImages() const { return images_; }
  virtual void SetImages(TCustomImageList* Value);
  Integer GetMargin() const { return margin_; }
  virtual void SetMargin(Integer Value) { ChangeNonNegative(margin_, Value); }
  bool GetMultiLine() const { return multiLine_; }
  virtual void SetMultiLine(bool Value) { ChangeGeometry(multiLine_, Value); }
  bool GetParentBackgroundColor() const { return parentBackgroundColor_; }
  virtual void SetParentBackgroundColor(bool Value);
  Integer GetRowIndent() const { return rowIndent_; }
  virtual void SetRowIndent(Integer Value) { ChangeNonNegative(rowIndent_, Value); }
  Integer GetRowOverlap() const { return rowOverlap_; }
  virtual void SetRowOverlap(Integer Value) { ChangeNonNegative(rowOverlap_, Value); }
  bool GetShowCardFrame() const { return showCardFrame_; }
  virtual void SetShowCardFrame(bool Value) { ChangeGeometry(showCardFrame_, Value); }
  bool GetShowCloseButton() const { return showCloseButton_; }
  virtual void SetShowCloseButton(bool Value);
  bool GetShowFocusRect() const { return showFocusRect_; }
  virtual void SetShowFocusRect(bool Value) { ChangeColor(showFocusRect_, Value); }
  bool GetShowFullFrame() const { return showFullFrame_; }
  virtual void SetShowFullFrame(bool Value);
  bool GetShowMenuButton() const { return showMenuButton_; }
  virtual void SetShowMenuButton(bool Value);
  bool GetShowShadow() const { return showShadow_; }
  virtual void SetShowShadow(bool Value);
  bool GetSoftCorners() const { return softCorners_; }
  virtual void SetSoftCorners(bool Value) { ChangeGeometry(softCorners_, Value); }
  TQorTabColors* GetTabColors() const { return tabColors_.get(); }
  virtual void SetTabColors(TQorTabColors* Value) { tabColors_->Assign(Value); }
  Integer GetTabHeight() const { return tabHeight_; }
  virtual void SetTabHeight(Integer Value) { ChangeNonNegative(tabHeight_, Value); }
  bool GetTabHints() const { return tabHints_; }
  virtual void SetTabHints(bool Value);
  TQorTabOrientation GetTabOrientation() const { return tabOrientation_; }
  virtual void SetTabOrientation(TQorTabOrientation Value);
  Integer GetTabOverlap() const { return tabOverlap_; }
  virtual void SetTabOverlap(Integer Value) {
    if (Value >= -MaxTabMetric && Value <= MaxTabMetric) ChangeGeometry(tabOverlap_, Value);
  }
  TQorTabSequence GetTabSequence() const { return tabSequence_; }
  virtual void SetTabSequence(TQorTabSequence Value) { ChangeGeometry(tabSequence_, Value); }
  TQorTabStyle GetTabStyle() const { return tabStyle_; }
  virtual void SetTabStyle(TQorTabStyle Value) { ChangeGeometry(tabStyle_, Value); }
  Integer GetTabWidth() const { return tabWidth_; }
  virtual void SetTabWidth(Integer Value) { ChangeNonNegative(tabWidth_, Value); }
  TQorHorizontalAlignment GetTextAlignment() const { return textAlignment_; }
  virtual void SetTextAlignment(TQorHorizontalAlignment Value) { ChangeGeometry(textAlignment_, Value); }
  TQorVerticalAlignment GetTextAlignmentVertical() const { return textAlignmentVertical_; }
  virtual void SetTextAlignmentVertical(TQorVerticalAlignment Value) { ChangeGeometry(textAlignmentVertical_, Value); }
  TQorTextColors* GetTextColors() const { return textColors_.get(); }
  virtual void SetTextColors(TQorTextColors* Value) { textColors_->Assign(Value); }
  TOrientation GetTextOrientation() const { return textOrientation_; }
  virtual void SetTextOrientation(TOrientation Value);
  bool GetTransparent() const { return transparent_; }
  virtual void SetTransparent(bool Value) { ChangeColor(transparent_, Value); }
  bool GetUseColoredTabs() const { return useColoredTabs_; }
  virtual void SetUseColoredTabs(bool Value) { ChangeColor(useColoredTabs_, Value); }
  bool GetUseGradients() const { return useGradients_; }
  virtual void SetUseGradients(bool Value) { ChangeColor(useGradients_, Value); }
  bool GetAllowTabDragging() const { return allowTabDragging_; }
  void SetAllowTabDragging(bool Value) { allowTabDragging_ = Value; }
  Integer GetRegionCacheCapacity() const { return regionCache_.GetCapacity(); }
  virtual void SetRegionCacheCapacity(Integer Value);
  // The outline colour: FlatColor moved by FlatColorAdjustment.
  TColor GetAdjustedFlatColor() const;

  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }
  TQorTabChangingEvent GetOnChanging() const { return onChanging_; }
  void SetOnChanging(const TQorTabChangingEvent& Value) { onChanging_ = Value; }
  TQorTabCloseEvent GetOnClose() const { return onClose_; }
  void SetOnClose(const TQorTabCloseEvent& Value) { onClose_ = Value; }
  TQorGetTextColorEvent GetOnGetTextColor() const { return onGetTextColor_; }
  void SetOnGetTextColor(const TQorGetTextColorEvent& Value) { onGetTextColor_ = Value; }
  TNotifyEvent GetOnPageChange() const { return onPageChange_; }
  void SetOnPageChange(const TNotifyEvent& Value) { onPageChange_ = Value; }
  TQorPaintBackgroundEvent GetOnPaintBackground() const { return onPaintBackground_; }
  void SetOnPaintBackground(const TQorPaintBackgroundEvent& Value) { onPaintBackground_ = Value; }
  TQorPaintCardBackgroundEvent GetOnPaintCardBackground() const { return onPaintCardBackground_; }
  void SetOnPaintCardBackground(const TQorPaintCardBackgroundEvent& Value) { onPaintCardBackground_ = Value; }
  TQorPaintTabBackgroundEvent GetOnPaintTabBackground() const { return onPaintTabBackground_; }
  void SetOnPaintTabBackground(const TQorPaintTabBackgroundEvent& Value) { onPaintTabBackground_ = Value; }
  TNotifyEvent GetOnTabClick() const { return onTabClick_; }
  void SetOnTabClick(const TNotifyEvent& Value) { onTabClick_ = Value; }
  TQorTabOrderChangeEvent GetOnTabOrderChange() const { return onTabOrderChange_; }
  void SetOnTabOrderChange(const TQorTabOrderChangeEvent& Value) { onTabOrderChange_ = Value; }

protected:
  template <class T>
  void ChangeGeometry(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    layoutDirty_ = true;
    RequestRepaint();
  }
  template <class T>
  void ChangeColor(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    RequestRepaint();
  }
  void ChangeNonNegative(Integer& Field, Integer Value) {
    if (Value >= 0 && Value <= MaxTabMetric) ChangeGeometry(Field, Value);
  }

  virtual void DoChanging(Integer NewIndex, bool& Allow);
  virtual void DoChange() { onChange_(this); }
  virtual void DoPageChange() { onPageChange_(this); }
  virtual void DoTabClick() { onTabClick_(this); }
  virtual void DoTabOrderChange(Integer OldIndex, Integer NewIndex) { onTabOrderChange_(this, OldIndex, NewIndex); }
  virtual bool DoClose();
  virtual void DoGetTextColor(Integer Tab, TQorTextStyle Style, TColor& Color, bool& Handled);
  virtual void DoPaintBackground(TCanvas* Canvas, const TRect& Rect, bool& Handled);
  virtual void DoPaintCardBackground(TCanvas* Canvas, Integer Row, const TRect& Rect, bool& Handled);
  virtual void DoPaintTabBackground(TCanvas* Canvas, Integer Tab, const TRect& Rect, bool& Handled);
  virtual void DrawDropIndicator(const TRect& Rect);

  void Paint() override;
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;
  void AdjustClientRect(TRect& Rect) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void Resize() override;
  void DestroyWnd() override;
  bool Loading() const;
  bool IsDesigning() const;
  void SetInternalTabIndex(Integer Value);
  // The tab under the pointer while a hover is running (kept up to date by the mouse moves).
  void LeaveHover();
  // Tabs rebuilt under a resting pointer: the hot number may now name another tab. The hover
  // goes on, and its next tick takes the tab under the pointer afresh.
  void ForgetHotTab();

private:
  TNotifyEvent onChange_;
  TQorTabChangingEvent onChanging_;
  TQorTabCloseEvent onClose_;
  TQorGetTextColorEvent onGetTextColor_;
  TNotifyEvent onPageChange_;
  TQorPaintBackgroundEvent onPaintBackground_;
  TQorPaintCardBackgroundEvent onPaintCardBackground_;
  TQorPaintTabBackgroundEvent onPaintTabBackground_;
  TNotifyEvent onTabClick_;
  TQorTabOrderChangeEvent onTabOrderChange_;
  friend class TQorTabScroller;
  static constexpr UINT_PTR HoverTimerId = 1;
  static constexpr Cardinal HoverInterval = 60, DragScrollFirst = 400, DragScrollRepeat = 300;

  // ---- layout pass ----
  TQorTabShapeMetrics GetShapeMetrics() const;
  bool IsHorizontal() const { return tabOrientation_ == toTop || tabOrientation_ == toBottom; }
  bool HasVerticalText() const { return textOrientation_ == orVertical; }
  void SelectWorkFont(TCanvas* Canvas, bool Bold) const;
  TSize TabImageSize(const TQorTabData* Tab) const;
  TSize MinimumContent(TCanvas* Canvas) const;
  Integer GetAreaThickness() const;
  Integer GetAreaLength() const;
  Integer GetChildButtonsLength() const;
  Integer GetChildButtonSize() const;
  TQorRowSettings RowSettings(Integer AreaLength) const;
  void CalculateLayout();
  void ChooseFirstShown();
  void RevalidateSelection();
  Integer GetScrollOffset() const;
  TPoint Map(const TPoint& P) const;
  TRect LayoutDrawnRect(Integer Tab) const;
  std::vector<TPoint> MappedShape(Integer Tab) const;
  HRGN TabRegion(Integer Tab);
  void PlaceChildButtons();
  template <class B>
  B* MakeChildButton();
  void EnsureScroller();
  void ScrollerUpRight(TObject*);
  void ScrollerDownLeft(TObject*);
  void CloseClicked(TObject*) { CloseRequest(); }
  void ApplyFlatColorToChildren();

  // ---- painting ----
  void PaintTabsAndCards(TCanvas* Canvas);
  void PaintCard(TCanvas* Canvas, Integer Row);
  void AddCardFrame(Integer Row, const TRect& Card);
  void AddCardShadow(TQorOutlineCommands& List, const TRect& Card) const;
  std::vector<TRect> CardShadowAreas() const;
  void PaintTab(TCanvas* Canvas, Integer Tab);
  void PaintTabBackground(TCanvas* Canvas, Integer Tab, const TRect& Drawn);
  TRect ContentRect(const TRect& Drawn) const;
  void PaintTabContent(TCanvas* Canvas, Integer Tab, const TRect& Drawn);
  void PaintBar(TCanvas* Canvas, const TRect& Drawn, TColor Color);
  TColor TextColor(Integer Tab, TQorTextStyle Style, TColor Default);
  void DrawCaption(TCanvas* Canvas, const String& Caption, TRect Area, TColor Color, bool Bold);
  void DrawCaptionLine(TCanvas* Canvas, const String& Line, TPoint At);
  void ReplayCommands();
  TBitmap* ParentImageUnderShadows();
  void ParentImageUnder(const std::vector<TRect>& Areas);

  // ---- input ----
  void MoveSelection(bool Next);
  void SelectEdge(bool First);
  bool ChooseByKey(Integer Index);
  void SelectAndClick(Integer Index);
  void HoverOver(Integer Tab);
  void HoverTick();
  void ReplaceHint(const String& Value);
  void DragScrollStep(TObject*);
  TRect DropIndicatorRect(Integer Target) const;
  void HideDropIndicator();
  void CMDialogChar(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void DragDrop(TObject* Source, Integer X, Integer Y) override;
  void DoEndDrag(TObject* Target, Integer X, Integer Y) override;
  void WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }
  void WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }
  void WMFocusChanged(TMessage& Message);
  void WMTimer(TMessage& Message);
  void ImagesChanged(TObject*) { RequestRepaint(); }

  std::unique_ptr<TQorTabDataList> tabs_;
  std::unique_ptr<TQorTabColors> tabColors_;
  std::unique_ptr<TQorTextColors> textColors_;
  std::unique_ptr<TBitmap> workBitmap_;
  // The parent's background under the strip, which shadows blend into: painted under the
  // shadow lines of each command list that has them; kept, as the work bitmap is, so that a paint
  // does not make one again.
  std::unique_ptr<TBitmap> parentImage_;
  // Whether parentImage_ holds the parent under every card's shadows for the paint under way: it
  // is painted once a paint, at the first shadow, for all the cards.
  bool parentImageCurrent_ = false;
  // The area under the cards' shadow lines (one rectangle a line) and its region, which the
  // parent is painted into: made again only when the areas change.
  struct TRegionDeleter {
    void operator()(HRGN Region) const { DeleteObject(Region); }
  };
  std::vector<TRect> shadowAreas_;
  std::unique_ptr<std::remove_pointer_t<HRGN>, TRegionDeleter> shadowRegion_;
  std::unique_ptr<TFont> workFont_;
  std::unique_ptr<TChangeLink> imageLink_;
  std::unique_ptr<TTimer> dragScrollTimer_;
  TQorOutlineCommands commands_;
  TQorTabRegionCache regionCache_;
  TQorTabScroller* scroller_ = nullptr;
  TQorTabCloseButton* closeButton_ = nullptr;
  TQorTabMenuButton* menuButton_ = nullptr;

  bool alignTabs_ = false;
  TColor backgroundColor_ = clBtnFace;
  bool boldCurrentTab_ = false;
  Integer cutCornerSize_ = 6;
  TColor flatColor_ = clBtnShadow;
  Integer flatColorAdjustment_ = 0;
  bool hotTrack_ = true;
  TColor hotTrackColor_ = TColor(1350640);
  TQorHotTrackColorType hotTrackColorType_ = htctActual;
  TQorHotTrackStyle hotTrackStyle_ = htsTab;
  TQorHorizontalAlignment imageAlignment_ = TQorHorizontalAlignment::haCenter;
  TQorVerticalAlignment imageAlignmentVertical_ = TQorVerticalAlignment::vaCenter;
  Integer imageMargin_ = 2;
  TQorImagePosition imagePosition_ = ipLeft;
  TCustomImageList* images_ = nullptr;
  Integer margin_ = 0;
  bool multiLine_ = false;
  bool parentBackgroundColor_ = true;
  Integer rowIndent_ = 5;
  Integer rowOverlap_ = 5;
  bool showCardFrame_ = true;
  bool showCloseButton_ = false;
  bool showFocusRect_ = true;
  bool showFullFrame_ = true;
  bool showMenuButton_ = false;
  bool showShadow_ = true;
  bool softCorners_ = false;
  Integer tabHeight_ = 0;
  bool tabHints_ = false;
  TQorTabOrientation tabOrientation_ = toTop;
  Integer tabOverlap_ = -1;
  TQorTabSequence tabSequence_ = tsStandard;
  TQorTabStyle tabStyle_ = tsSingleSlant;
  Integer tabWidth_ = 0;
  TQorHorizontalAlignment textAlignment_ = TQorHorizontalAlignment::haCenter;
  TQorVerticalAlignment textAlignmentVertical_ = TQorVerticalAlignment::vaCenter;
  TOrientation textOrientation_ = orHorizontal;
  bool transparent_ = false;
  bool useColoredTabs_ = false;
  bool useGradients_ = true;
  bool allowTabDragging_ = false;

  Integer tabIndex_ = -1;
  Integer rowCount_ = 1;
  Integer firstShownIndex_ = 0;
  Integer fixedDimension_ = 0;
  bool scrollNeeded_ = false;
  bool layoutDirty_ = true;
  bool cardVisible_ = true;
  bool internalChange_ = false;
  bool paintedOnce_ = false;
  bool hotRepaintOnly_ = false;
  Integer hotIndex_ = -1;
  Integer downIndex_ = -1;
  UINT_PTR hoverTimer_ = 0;
  String rememberedHint_;
  bool hintReplaced_ = false;
  TRect lastDisplayRect_{0, 0, 0, 0};
  TRect dropIndicator_{0, 0, 0, 0};
  bool dropIndicatorShown_ = false;
  Integer lastDropTarget_ = -1;
};
