#pragma once
// The drop-down editors' popup window: the window every drop-down editor shows its list or its
// application-supplied control in. It draws its own frame in one of four border styles, an
// optional client edge and shadow, and an optional system panel (a strip with a size grip and a
// close button along the side away from the editor); the user resizes it by the edges on the grip's
// side or by the grip, never below its minimum, never out of the work area and never out of
// horizontal contact with the editor.
//
// The window learns about its editor through IqvEditPopupOwner, asked of its owner control: the
// editor's rectangle, the size its content wants, where to place the content, how to close with a
// reason. An owner that does not offer it gets a plain popup over the base window's owner rectangle.

#include <memory>

#include "editors/qvEdit.h"
#include "editors/qvFilterControlUtils.h"
#include "editors/qvMaskEdit.h"
#include "lookandfeel/qvContainer.h"
#include "lookandfeel/qvContainerPopups.h"
#include "lookandfeel/qvLookAndFeels.h"
#include "lookandfeel/qvLookAndFeelPainters.h"

// A character forwarded to the popup's focused control, posted by the editor (WParam: the character).
inline constexpr UINT QV_POPUPFORWARDCHAR = WM_APP + 107;

// The editor re-selects its list item from its text after a paste (posted to the editor).
inline constexpr UINT QV_RESELECTAFTERPASTE = WM_APP + 108;

// Why a popup closed, as the editor records it: plainly (focus loss, close button, code), by Tab,
// by the toggle key, by Escape (or Cancel), by Enter (or OK).
inline constexpr Integer qvcrClosed = 0, qvcrTab = 1, qvcrToggle = 2, qvcrEscape = 3, qvcrEnter = 4;

// What the popup window asks of the editor that owns it.
class IqvEditPopupOwner {
public:
  virtual ~IqvEditPopupOwner() = default;
  // The editor's rectangle in the client coordinates of the popup's owner parent.
  virtual void GetPopupOwnerBounds(TRect& R) = 0;
  // The size of the popup's content (its list or control), without the frame.
  virtual void GetPopupContentSize(TSize& ASize) = 0;
  // Places the content in R, the popup's client rectangle.
  virtual void SetPopupClientBounds(const TRect& R) = 0;
  virtual void ClosePopupWithReason(Integer AReason) = 0;
  // The editor's finishing step for a popup that cannot show because the editor is hidden.
  virtual void FinalizePopup() = 0;
  virtual TqvLookAndFeelKind GetPopupLookAndFeelKind() = 0;
  // The user resized the popup (the editor keeps the size when it closes).
  virtual void PopupResizedByUser() = 0;
  // A lookup list shown in the popup decides a resize: offered AClientSize and the height free
  // for it, answers whether it accepts and the client size it takes. An editor without a list in
  // its popup answers true and leaves the size as offered.
  virtual bool ResizePopupList(TSize& AClientSize, Integer AAvailableHeight) = 0;
};

// The width of the popup's shadow, to its right and below it.
inline constexpr Integer qvPopupShadowSize = 3;

class TqvCustomEditPopupWindowViewInfo : public TqvContainerViewInfo {
public:
  void PaintBackground(TqvCanvas* ACanvas) override;
  virtual void Calculate();
  // Draws the frame and shrinks R to what lies inside it.
  virtual void DrawFrame(TqvCanvas* ACanvas, TRect& R);
  // Widths at the left, top, right and bottom.
  virtual void GetFrameExtent(TRect& AExtent);
  virtual void GetClientExtent(TRect& AExtent) { GetFrameExtent(AExtent); }
  virtual Integer GetSysPanelHeight();
  // False unless P is on a sizing place; the directions are -1 (left or top), 0 or 1.
  virtual bool GetSizingDirection(const TPoint& P, Integer& AHorz, Integer& AVert);

  Integer GetBorderWidth(bool AWithClientEdge) const;
  bool IsGripAtLeft() const { return gripCorner_ == 0 || gripCorner_ == 2; }
  bool IsGripAtTop() const { return gripCorner_ == 0 || gripCorner_ == 1; }

  TqvEditPopupBorderStyle GetPopupBorderStyle() const { return popupBorderStyle_; }
  void SetPopupBorderStyle(TqvEditPopupBorderStyle Value) { popupBorderStyle_ = Value; }
  void SetClientEdge(bool Value) { clientEdge_ = Value; }
  void SetCloseButton(bool Value) { closeButton_ = Value; }
  const TRect& GetCloseButtonRect() const { return closeButtonRect_; }
  TqvButtonState GetCloseButtonState() const { return closeButtonState_; }
  void SetCloseButtonState(TqvButtonState Value) { closeButtonState_ = Value; }
  void SetLookAndFeelKind(TqvLookAndFeelKind Value) { lookAndFeelKind_ = Value; }
  bool IsSizeable() const { return sizeable_; }
  void SetSizeable(bool Value) { sizeable_ = Value; }
  bool HasSysPanel() const { return sysPanel_; }
  void SetSysPanel(bool Value) { sysPanel_ = Value; }
  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
  Integer GetGripCorner() const { return gripCorner_; }
  void SetGripCorner(Integer Value) { gripCorner_ = Value; }
  Integer GetPanelHeight() const { return panelHeight_; }
  const TRect& GetGripSizingRect() const { return gripSizingRect_; }
  const TRect& GetGripRect() const { return gripRect_; }

protected:
  // The raised outer and inner 3-D edges of the 3-D and flat styles; the 3-D style adds two rings,
  // flat (in clInactiveBorder and clBtnFace) or a clBtnFace ring and a sunken edge.
  static void DrawRaisedFrame(TqvCanvas* ACanvas, TRect& R, bool AFrame3D, bool AFlatInside);

private:
  TqvEditPopupBorderStyle popupBorderStyle_ = epbsDefault;
  bool clientEdge_ = false;
  bool closeButton_ = false;
  TRect closeButtonRect_;
  TqvButtonState closeButtonState_ = qbsNormal;
  // 0 when the close button is not drawn themed.
  Integer closeButtonNativeState_ = 0;
  TqvLookAndFeelKind lookAndFeelKind_ = lfStandard;
  bool sizeable_ = false;
  bool sysPanel_ = false;
  Integer gripCorner_ = 3;
  Integer panelHeight_ = 0;
  Integer sizingOffset_ = 0;
  TRect innerFrameRect_;
  TRect gripSizingRect_;
  TRect gripRect_;

  void CalculateGripRects();
  void CalculateCloseButtonRect();
  void DrawGrip(TqvCanvas* ACanvas);
  void DrawCloseButton(TqvCanvas* ACanvas);
  void DrawClientEdge(TqvCanvas* ACanvas);
  void DrawPanelSeparator(TqvCanvas* ACanvas);
  bool HasPanelSeparator() const { return IsNativeStyle() || popupBorderStyle_ == epbsSingle; }
  // The area inside the frame (without the client edge and the shadow), and its strip that holds
  // the system panel.
  TRect GetInsideFrameRect() const;
  TRect GetPanelRect() const;
};

class TqvCustomEditPopupWindow : public TqvCustomPopupWindow {
  VCL_DECLARE_CLASS(TqvCustomEditPopupWindow, TqvCustomPopupWindow)
public:
  using CreateArg = TControl*;
  explicit TqvCustomEditPopupWindow(TControl* AOwnerControl);
  ~TqvCustomEditPopupWindow() override;
  static void DescribeMessages(TMessageMapBuilder<TqvCustomEditPopupWindow>& M);

  bool CanResize(Integer& NewWidth, Integer& NewHeight) override;
  void AdjustClientRect(TRect& Rect) override;
  void CalculatePosition(TPoint& P) override;
  void CalculateSize() override;
  // As its editor's settings ask (a popup without a drop-down editor fits).
  bool FitsToWorkArea() override;
  // The editor drops the popup's window with its own.
  using TqvCustomPopupWindow::DestroyHandle;
  void CloseOnResult() override;
  // Shown by the posted show request, the popup focuses the control its editor named (or none).
  void Popup(TWinControl* AFocusedControl) override;
  void SetShowFocusedControl(TWinControl* Value) { showFocusedControl_ = Value; }
  virtual void CalculateViewInfo();
  virtual void ForwardChar(char16_t AChar);
  virtual void GetMinSize(TSize& ASize);
  // The editor's rectangle taken again, the view info calculated, the content placed in the
  // client rectangle and the window repainted: after every change of size.
  void Recalculate();

  TqvCustomEditPopupWindowViewInfo* GetViewInfo();
  bool GetAutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value) override { autoSize_ = Value; }
  TqvEditPopupBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TqvEditPopupBorderStyle Value);
  bool GetClientEdge() const { return clientEdge_; }
  void SetClientEdge(bool Value);
  bool GetCloseButton() const { return closeButton_; }
  void SetCloseButton(bool Value);
  Integer GetMinHeight() const { return minHeight_; }
  void SetMinHeight(Integer Value) { minHeight_ = Value; }
  Integer GetMinWidth() const { return minWidth_; }
  void SetMinWidth(Integer Value) { minWidth_ = Value; }
  bool GetNativeStyle() const { return nativeStyle_; }
  void SetNativeStyle(bool Value);
  Integer GetPreferredHeight() const { return preferredHeight_; }
  void SetPreferredHeight(Integer Value) { preferredHeight_ = Value; }
  Integer GetPreferredWidth() const { return preferredWidth_; }
  void SetPreferredWidth(Integer Value) { preferredWidth_ = Value; }
  bool GetShadow() const { return shadow_; }
  void SetShadow(bool Value);
  bool GetSizeable() const { return sizeable_; }
  void SetSizeable(bool Value);
  bool GetSysPanel() const { return sysPanel_; }
  void SetSysPanel(bool Value);
  // True from a press on a sizing place until the release.
  static bool IsResizing();

protected:
  // The kind of view info this window draws with: a TqvCustomEditPopupWindowViewInfo.
  TqvContainerViewInfoClass ViewInfoClass() override;
  void DoClosed() override;
  void DoClosing() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseLeave() override;
  void Resize() override;
  void Paint() override;
  IqvEditPopupOwner* GetPopupOwner() const;

private:
  void QVForwardChar(TMessage& Message);
  void TakeOwnerBounds();
  void SetCloseButtonState(TqvButtonState AState);
  void ResizeTo(Integer X, Integer Y);
  void DropGrowthInsideTheWindow(const TPoint& AScreenPoint, TRect& R);
  void DrawSizingFrame(const TRect& R);
  void UpdateSizingCursor(const TPoint& P);
  void ViewInfoChanged();

  std::unique_ptr<TqvCustomEditPopupWindowViewInfo> viewInfo_;
  TWinControl* showFocusedControl_ = nullptr;
  bool autoSize_ = false;
  TqvEditPopupBorderStyle borderStyle_ = epbsDefault;
  bool clientEdge_ = false;
  bool closeButton_ = false;
  Integer minHeight_ = 0;
  Integer minWidth_ = 0;
  bool nativeStyle_ = false;
  Integer preferredHeight_ = 0;
  Integer preferredWidth_ = 0;
  bool shadow_ = false;
  bool sizeable_ = false;
  bool sysPanel_ = false;
};

// The popup edit's popup: its 3-D frame is flat inside.
class TqvPopupEditPopupWindowViewInfo : public TqvCustomEditPopupWindowViewInfo {
public:
  void DrawFrame(TqvCanvas* ACanvas, TRect& R) override;
};

class TqvPopupEditPopupWindow : public TqvCustomEditPopupWindow {
  VCL_DECLARE_CLASS(TqvPopupEditPopupWindow, TqvCustomEditPopupWindow)
public:
  using TqvCustomEditPopupWindow::TqvCustomEditPopupWindow;

protected:
  TqvContainerViewInfoClass ViewInfoClass() override;
};

// The sizing cursor for a pair of directions (crDefault for none).
TCursor EditPopupSizingCursor(Integer AHorz, Integer AVert);

// ==== The drop-down editor ==========================================================================

class TqvCustomDropDownEdit;

// The settings of an editor with a button that opens a popup below it.
class TqvCustomDropDownEditProperties : public TqvCustomMaskEditProperties {
  VCL_DECLARE_CLASS(TqvCustomDropDownEditProperties, TqvCustomMaskEditProperties)
public:
  using CreateArg = TPersistent*;
  explicit TqvCustomDropDownEditProperties(TPersistent* AOwner);
  void Assign(TPersistent* Source) override;
  void Changed() override;
  bool IsDropDownKind() const override { return true; }
  TqvCustomEditViewData* CreateViewData(TqvCustomEditStyle* AStyle, bool AIsInplace, bool AFlag = false) override;

  bool GetImmediateDropDown() const { return immediateDropDown_; }
  void SetImmediateDropDown(bool Value) { immediateDropDown_ = Value; }
  bool GetImmediatePopup() const { return immediatePopup_; }
  void SetImmediatePopup(bool Value) { immediatePopup_ = Value; }
  bool GetKeepArrowButtonPressed() const { return keepArrowButtonPressed_; }
  void SetKeepArrowButtonPressed(bool Value) { Store(keepArrowButtonPressed_, Value); }
  TAlignment GetPopupAlignment() const;
  void SetPopupAlignment(TAlignment Value);
  bool GetPopupAutoSize() const { return popupAutoSize_; }
  void SetPopupAutoSize(bool Value) { popupAutoSize_ = Value; }
  bool GetPopupClientEdge() const { return popupClientEdge_; }
  void SetPopupClientEdge(bool Value) { Store(popupClientEdge_, Value); }
  TqvPopupDirection GetPopupDirection() const { return popupDirection_; }
  void SetPopupDirection(TqvPopupDirection Value) { popupDirection_ = Value; }
  // Never below the minimum height (without a change notice).
  Integer GetPopupHeight() const { return popupHeight_; }
  void SetPopupHeight(Integer Value) { popupHeight_ = std::max(Value, popupMinHeight_); }
  TqvPopupHorzAlignment GetPopupHorzAlignment() const { return popupHorzAlignment_; }
  void SetPopupHorzAlignment(TqvPopupHorzAlignment Value) { popupHorzAlignment_ = Value; }
  Integer GetPopupMinHeight() const { return popupMinHeight_; }
  void SetPopupMinHeight(Integer Value);
  Integer GetPopupMinWidth() const { return popupMinWidth_; }
  void SetPopupMinWidth(Integer Value);
  bool GetPopupSizeable() const { return popupSizeable_; }
  void SetPopupSizeable(bool Value) { Store(popupSizeable_, Value); }
  bool GetPopupSysPanelStyle() const { return popupSysPanelStyle_; }
  void SetPopupSysPanelStyle(bool Value) { Store(popupSysPanelStyle_, Value); }
  TqvPopupVertAlignment GetPopupVertAlignment() const { return popupVertAlignment_; }
  void SetPopupVertAlignment(TqvPopupVertAlignment Value) { popupVertAlignment_ = Value; }
  // 0 means the editor's width; a positive width is never below the minimum width.
  Integer GetPopupWidth() const { return popupWidth_; }
  void SetPopupWidth(Integer Value);
  bool GetPostPopupValueOnTab() const { return postPopupValueOnTab_; }
  void SetPostPopupValueOnTab(bool Value) { postPopupValueOnTab_ = Value; }
  // The glyph of the glyph button (nullptr when there is no such button): a glyph makes it a glyph
  // button, an empty one turns it back into a drop-down arrow.
  TBitmap* GetButtonGlyph() const;
  void SetButtonGlyph(TBitmap* Value);
  bool IsButtonGlyphStored() const;

  TCloseQueryEvent GetOnCloseQuery() const { return onCloseQuery_; }
  void SetOnCloseQuery(const TCloseQueryEvent& Value) { onCloseQuery_ = Value; }
  TNotifyEvent GetOnCloseUp() const { return onCloseUp_; }
  void SetOnCloseUp(const TNotifyEvent& Value) { onCloseUp_ = Value; }
  TNotifyEvent GetOnFinalizePopup() const { return onFinalizePopup_; }
  void SetOnFinalizePopup(const TNotifyEvent& Value) { onFinalizePopup_ = Value; }
  TNotifyEvent GetOnInitPopup() const { return onInitPopup_; }
  void SetOnInitPopup(const TNotifyEvent& Value) { onInitPopup_ = Value; }
  TNotifyEvent GetOnPopup() const { return onPopup_; }
  void SetOnPopup(const TNotifyEvent& Value) { onPopup_ = Value; }

  // The slots of a drop-down settings class, in order.
  virtual Integer GetDropDownButtonIndex() const { return 0; }
  virtual bool DropsDownOnClick() const { return false; }
  virtual bool PostsAfterClosed() const { return false; }
  virtual TClass PopupWindowClass() const { return TqvCustomEditPopupWindow::StaticClass(); }
  virtual bool PopupFitsWorkArea() const { return true; }
  virtual bool PopupTakesFocus() const { return false; }

private:
  template <class T>
  void Store(T& AField, const T& AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
  }
  TqvEditButton* GlyphButton() const;
  static void FollowGlyph(TqvEditButton* AButton);

  bool immediateDropDown_ = true;
  bool immediatePopup_ = false;
  bool changing_ = false;
  bool keepArrowButtonPressed_ = false;
  bool popupAutoSize_ = true;
  bool popupClientEdge_ = false;
  TqvPopupDirection popupDirection_ = pdirVertical;
  Integer popupHeight_ = 0;
  TqvPopupHorzAlignment popupHorzAlignment_ = phaLeft;
  Integer popupMinHeight_ = 0;
  Integer popupMinWidth_ = 0;
  bool popupSizeable_ = false;
  bool popupSysPanelStyle_ = false;
  TqvPopupVertAlignment popupVertAlignment_ = pvaBottom;
  Integer popupWidth_ = 0;
  bool postPopupValueOnTab_ = false;
  Integer glyphButtonIndex_ = 0;

protected:
  TCloseQueryEvent onCloseQuery_;
  TNotifyEvent onCloseUp_;
  TNotifyEvent onFinalizePopup_;
  TNotifyEvent onInitPopup_;
  TNotifyEvent onPopup_;
};

// The per-activation data of an in-place drop-down editor: a popup the user resized keeps its size
// from one activation to the next.
class TqvCustomDropDownEditData : public TqvCustomEditData {
  VCL_DECLARE_CLASS(TqvCustomDropDownEditData, TqvCustomEditData)
public:
  using CreateArg = TqvCustomEdit*;
  using TqvCustomEditData::TqvCustomEditData;
  bool IsPopupResized() const { return popupResized_; }
  Integer GetPopupWidth() const { return popupWidth_; }
  Integer GetPopupHeight() const { return popupHeight_; }
  // The popup's size: the settings' at the start, the user's once resized.
  void SetPopupSize(bool AResized, Integer AWidth, Integer AHeight) {
    popupResized_ = AResized;
    popupWidth_ = AWidth;
    popupHeight_ = AHeight;
  }
  void SetPopupResized(bool Value) { popupResized_ = Value; }

private:
  bool popupResized_ = false;
  Integer popupWidth_ = 0;
  Integer popupHeight_ = 0;
};

// The look and feel of the list or control in a drop-down editor's popup: it follows the editor,
// in place its active style's look and feel, stand-alone the style of its first button.
class TqvEditPopupControlLookAndFeel : public TqvLookAndFeel {
  VCL_DECLARE_CLASS(TqvEditPopupControlLookAndFeel, TqvLookAndFeel)
public:
  explicit TqvEditPopupControlLookAndFeel(TqvCustomDropDownEdit* AEdit);
  TqvLookAndFeelKind GetActualKind() const override;
  bool GetActualNativeStyle() const override;
  // Tells the followers and OnChanged what changed of the kind and the native style since they
  // were last told.
  void Refresh();

private:
  TqvCustomDropDownEdit* edit_;
};

// The inner edit of a drop-down editor: no hint while the popup is open.
class TqvCustomDropDownInnerEdit : public TqvCustomInnerTextEdit {
  VCL_DECLARE_CLASS(TqvCustomDropDownInnerEdit, TqvCustomInnerTextEdit)
public:
  using CreateArg = TComponent*;
  using TqvCustomInnerTextEdit::TqvCustomInnerTextEdit;
  static void DescribeMessages(TMessageMapBuilder<TqvCustomDropDownInnerEdit>& M);

private:
  void CMHintShow(TMessage& Message);
};

// The filter-edit helper of the drop-down editors: a filter editor keeps their buttons.
class TqvFilterDropDownEditHelper : public TqvFilterMaskEditHelper {
public:
  bool KeepsButtons() const override { return true; }
};
extern const TqvFilterDropDownEditHelper qvFilterDropDownEditHelper;

// What a drop-down editor's face needs to know of its popup.
class TqvCustomDropDownEditViewData : public TqvCustomTextEditViewData {
public:
  using TqvCustomTextEditViewData::TqvCustomTextEditViewData;
  bool CanPressButton(TqvCustomEditViewInfo* AViewInfo, Integer AButtonIndex) override;
  bool IsButtonPressed(TqvCustomEditViewInfo* AViewInfo, Integer AButtonIndex) override;
  void Calculate(TqvCanvas* ACanvas, const TRect& ABounds, const TPoint& P, Integer AButton, TShiftState AShift,
                 TqvCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;

  // Whether the editor's popup is open, and whether it is open while the mouse is over the editor.
  bool GetHasPopupWindow() const { return hasPopupWindow_; }
  void SetHasPopupWindow(bool Value) { hasPopupWindow_ = Value; }
  bool GetHotAndPopup() const { return hotAndPopup_; }
  void SetHotAndPopup(bool Value) { hotAndPopup_ = Value; }

private:
  bool hasPopupWindow_ = false, hotAndPopup_ = false;
  TqvCustomDropDownEditProperties* DropDownProperties() const;
};

// The masked editor with a button that opens a popup window below it: it opens, sizes, places and
// closes the popup, routes the drop-down keys, fires the popup events and, for an editor with a
// list, shows the list in the popup and commits its choice when the popup closes.
class TqvCustomDropDownEdit : public TqvCustomMaskEdit, public IqvEditPopupOwner {
  VCL_DECLARE_CLASS(TqvCustomDropDownEdit, TqvCustomMaskEdit)
public:
  using CreateArg = TComponent*;
  explicit TqvCustomDropDownEdit(TComponent* AOwner) : TqvCustomDropDownEdit(AOwner, false) {}
  TqvCustomDropDownEdit(TComponent* AOwner, bool AIsInplace);
  ~TqvCustomDropDownEdit() override;
  static void DescribeMessages(TMessageMapBuilder<TqvCustomDropDownEdit>& M);

  TqvCustomDropDownEditProperties* GetActiveProperties() {
    return static_cast<TqvCustomDropDownEditProperties*>(TqvCustomEdit::GetActiveProperties());
  }
  TqvCustomDropDownEditProperties* GetProperties() {
    return static_cast<TqvCustomDropDownEditProperties*>(TqvCustomEdit::GetProperties());
  }
  // Made on first use (outside design mode), of the class the settings name.
  TqvCustomEditPopupWindow* GetPopupWindow();
  bool GetPopupOpen() { return HasOpenPopup(); }
  void SetPopupOpen(bool Value);
  bool IsPopupResizedByUser() const { return popupResizedByUser_; }
  Integer GetCloseReason() const { return closeReason_; }
  TqvEditPopupControlLookAndFeel* GetPopupLookAndFeel() const { return popupLookAndFeel_.get(); }
  // The popup is open and the pointer is over the editor.
  bool IsHotAndDroppedDown() const { return hotAndDroppedDown_; }
  // Set while the popup shows with the pointer over its list, so that the list does not take the
  // first move of the pointer for a choice. Setting it notes where the pointer rests: a move that
  // the windowing system makes there when windows change under the pointer is no move of the
  // pointer (IsListMoveAtGuardPoint).
  bool IsListMoveGuarded() const { return listMoveGuard_; }
  void SetListMoveGuard(bool Value);
  bool IsListMoveAtGuardPoint(const TPoint& Screen) const { return Screen == listMoveGuardAt_; }

  // The slots of a drop-down editor, in order.
  virtual bool CanDropDown() { return false; }
  virtual void ClosePopup(Integer AReason);
  virtual void CreatePopupWindow();
  virtual void DoCloseUp();
  virtual void DoFinalizePopup();
  virtual void DoInitPopup();
  virtual void DoPopup();
  virtual void DropDown();
  virtual TWinControl* GetPopupFocusedControl();
  void GetPopupContentSize(TSize& ASize) override = 0;
  virtual void AttachLookupToPopup();
  virtual void SetupPopupWindow();
  // The popup look and feel's change handler.
  virtual void PopupLookAndFeelChanged(TqvLookAndFeel*, TqvLookAndFeelValues) {}
  void SetPopupClientBounds(const TRect& R) override;
  virtual void SetupPopup();
  // Handlers of the popup window's events.
  virtual void PopupWindowClosed(TObject* Sender);
  virtual void PopupWindowCloseQuery(TObject* Sender, bool& CanClose);
  virtual void PopupWindowClosing(TObject*) {}
  virtual void PopupWindowShowing(TObject*) {}
  virtual void PopupWindowShowed(TObject* Sender);

  // IqvEditPopupOwner
  void GetPopupOwnerBounds(TRect& R) override { R = GetBoundsRect(); }
  void ClosePopupWithReason(Integer AReason) override { ClosePopup(AReason); }
  void FinalizePopup() override { DoFinalizePopup(); }
  TqvLookAndFeelKind GetPopupLookAndFeelKind() override;
  void PopupResizedByUser() override { popupResizedByUser_ = popupResizedSinceShowing_ = true; }
  bool ResizePopupList(TSize& AClientSize, Integer AAvailableHeight) override;

  // Overrides of the framework.
  bool HasOpenPopup() override;
  bool Focused() override { return TqvCustomMaskEdit::Focused() || HasOpenPopup(); }
  TClass GetPropertiesClass() const override { return TqvCustomDropDownEditProperties::StaticClass(); }
  TClass InnerEditClass() const override { return TqvCustomDropDownInnerEdit::StaticClass(); }
  TClass EditDataClass() const override { return TqvCustomDropDownEditData::StaticClass(); }
  void EditDataCleared() override;
  void Activate(TqvCustomEditData*& AEditData) override;
  void ActivateByKey(char16_t AKey, TqvCustomEditData*& AEditData) override;
  void ActivateByMouse(TShiftState Shift, Integer X, Integer Y, TqvCustomEditData*& AEditData) override;
  bool ForwardsActivationKey(char16_t AKey) override;
  bool Deactivate() override;
  // A drop-down editor stores every style value, its buttons' too.
  TqvContainerStyleValues GetIgnoredStyleValues() override { return {}; }
  void ContainerStyleChanged(TqvContainerStyle* Sender) override;
  bool CanUseLookupNavigation(bool AByWheel) override;
  void DoButtonDown(Integer AButtonIndex) override;
  void DoEditKeyDown(Word& Key, TShiftState Shift) override;
  void DoEditKeyPress(char16_t& Key) override;
  void HandleTabKey(TShiftState Shift) override;
  bool IsDefaultButtonKey(Word Key, TShiftState Shift) override;
  void PropertiesChanged(TObject* Sender) override;
  void PasteFromClipboard() override;
  TqvCustomEditViewData* CreateViewData() override;
  bool RefreshContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AMouseEvent) override;

protected:
  void CreateHandle() override;
  void DestroyWnd() override;
  void DoExit() override;
  void FocusChanged() override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) override;
  void DoStartDock(TDragObject*& DragObject) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // The show request queued for the popup window is dropped; true when there was one.
  bool DiscardShowRequest();
  void SetCloseReason(Integer AReason) { closeReason_ = AReason; }
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  bool listMoveGuard_ = false;
  TPoint listMoveGuardAt_;
  void QVReselectAfterPaste(TMessage& Message);
  void CMBiDiModeChanged(TMessage& Message);
  void CMHintShow(TMessage& Message);
  void FireSettingsEvent(TNotifyEvent (TqvCustomDropDownEditProperties::*AEvent)() const);
  bool IsShowRequestQueued();
  TqvCustomDropDownEditData* DropDownEditData() const;
  void RefreshPopupLookAndFeel();
  // Closes the popup by Enter or Escape under the posting guard; true when it closed.
  bool ClosePopupByKey(Integer AReason);
  void CopyFormLayering();

  bool activationClick_ = false;
  std::unique_ptr<TqvEditPopupControlLookAndFeel> popupLookAndFeel_;
  bool popupInitialized_ = false;
  bool popupResizedByUser_ = false;
  bool popupResizedSinceShowing_ = false;
  bool hotAndDroppedDown_ = false;
  Integer closeReason_ = qvcrClosed;
  // Owned as a component of the editor.
  TqvCustomEditPopupWindow* popupWindow_ = nullptr;
};

// ==== The combo box =================================================================================

// How a combo box takes typing: limited to prefixes of items, free text completed from the items,
// or only items (a click on the text opens the list).
enum TqvEditDropDownListStyle { lsEditFixedList, lsEditList, lsFixedList };
VCL_ENUM_TYPEINFO(TqvEditDropDownListStyle, "lsEditFixedList", "lsEditList", "lsFixedList")

class TqvCustomComboBox;

// Draws an item of the combo box's list, or the editor's face (odComboBoxEdit in AState): the
// handler paints the whole rectangle, background included. AControl is nil for a value drawn
// without an editor.
using TqvEditDrawItemEvent = TEvent<void(TqvCustomComboBox* AControl, TqvCanvas* ACanvas, Integer AIndex,
                                         const TRect& ARect, TOwnerDrawState AState)>;
// Gives the height of an item of the combo box's list; AHeight comes in as the common row height.
using TMeasureItemEvent =
    TEvent<void(TqvCustomComboBox* AControl, Integer AIndex, TqvCanvas* ACanvas, Integer& AHeight)>;

// The combo box's settings: its list style, the rows its list shows and the owner drawing.
class TqvCustomComboBoxProperties : public TqvCustomDropDownEditProperties {
  VCL_DECLARE_CLASS(TqvCustomComboBoxProperties, TqvCustomDropDownEditProperties)
public:
  using CreateArg = TPersistent*;
  using TqvCustomDropDownEditProperties::TqvCustomDropDownEditProperties;
  void Assign(TPersistent* Source) override;

  TqvEditDropDownListStyle GetDropDownListStyle() const { return dropDownListStyle_; }
  void SetDropDownListStyle(TqvEditDropDownListStyle Value);
  // A value of 0 or less is ignored.
  Integer GetDropDownRows() const { return dropDownRows_; }
  void SetDropDownRows(Integer Value);
  // 0 or less: the list's own row height.
  Integer GetItemHeight() const { return itemHeight_; }
  void SetItemHeight(Integer Value);
  bool GetRevertable() const { return revertable_; }
  void SetRevertable(bool Value) { revertable_ = Value; }

  TqvEditDrawItemEvent GetOnDrawItem() const { return onDrawItem_; }
  void SetOnDrawItem(const TqvEditDrawItemEvent& Value) { onDrawItem_ = Value; }
  TMeasureItemEvent GetOnMeasureItem() const { return onMeasureItem_; }
  void SetOnMeasureItem(const TMeasureItemEvent& Value) { onMeasureItem_ = Value; }

  Integer GetDropDownPageRowCount() const override { return dropDownRows_; }
  TqvTextEditingStyle GetEditingStyle() const override;
  TClass GetLookupDataClass() const override;
  bool UsesLookupData() const override { return true; }
  bool DropsDownOnClick() const override { return dropDownListStyle_ == lsFixedList; }
  TClass PopupWindowClass() const override;
  TqvCustomEditViewData* CreateViewData(TqvCustomEditStyle* AStyle, bool AIsInplace, bool AFlag = false) override;

private:
  TqvEditDropDownListStyle dropDownListStyle_ = lsEditList;
  Integer dropDownRows_ = 8;
  Integer itemHeight_ = 0;
  bool revertable_ = false;

protected:
  TqvEditDrawItemEvent onDrawItem_;
  TMeasureItemEvent onMeasureItem_;
};

// The combo box's settings as a form description sets them; Items are the lookup items.
class TqvComboBoxProperties : public TqvCustomComboBoxProperties {
  VCL_DECLARE_CLASS(TqvComboBoxProperties, TqvCustomComboBoxProperties)
public:
  using CreateArg = TPersistent*;
  using TqvCustomComboBoxProperties::TqvCustomComboBoxProperties;
  static void DescribePublished(TPublishedInfo& P);

  // The live item list: filling or clearing it refreshes the editor.
  TStrings* GetItems() const { return GetLookupItems(); }
  void SetItems(TStrings* Value) { SetLookupItems(Value); }
};

// The combo box's face: like a combo box's, whatever its buttons; in lsFixedList with a draw
// handler the shown item is drawn by the handler.
class TqvCustomComboBoxViewData : public TqvCustomDropDownEditViewData {
public:
  using TqvCustomDropDownEditViewData::TqvCustomDropDownEditViewData;
  bool IsComboBoxLike() override { return true; }
  void Calculate(TqvCanvas* ACanvas, const TRect& ABounds, const TPoint& P, Integer AButton, TShiftState AShift,
                 TqvCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  // Without an editor (a value painted alone) the item is the first one equal to the value's text.
  void EditValueToDrawValue(TqvCanvas* ACanvas, const Variant& AEditValue, TqvCustomEditViewInfo* AViewInfo) override;

private:
  TqvCustomComboBoxProperties* ComboProperties() const;
};

// The combo box's calculated face: the item its draw handler paints in place of the text.
class TqvCustomComboBoxViewInfo : public TqvCustomTextEditViewInfo {
public:
  TqvCustomComboBoxViewInfo();
  // Prepares the canvas's colours and font for the face and lets the handler paint the item;
  // fills nothing itself.
  virtual void DrawComboItem(TqvCanvas* ACanvas, const TRect& ARect);

  // -1: the text is drawn as text.
  Integer GetDrawItemIndex() const { return drawItemIndex_; }
  void SetDrawItemIndex(Integer Value) { drawItemIndex_ = Value; }

private:
  Integer drawItemIndex_ = -1;
};

// The combo box's popup: as wide as its widest item and as high as its rows, or the size the user
// gave it.
class TqvComboBoxPopupWindow : public TqvCustomEditPopupWindow {
  VCL_DECLARE_CLASS(TqvComboBoxPopupWindow, TqvCustomEditPopupWindow)
public:
  using CreateArg = TControl*;
  using TqvCustomEditPopupWindow::TqvCustomEditPopupWindow;
  void CalculateSize() override;
};

// The list in the combo box's popup: placeholders only, every text and height from the items and
// the settings, the items drawn and measured by the settings' handlers when there are some.
class TqvCustomComboBoxListBox : public TqvCustomEditListBox {
  VCL_DECLARE_CLASS(TqvCustomComboBoxListBox, TqvCustomEditListBox)
public:
  using CreateArg = TComponent*;
  explicit TqvCustomComboBoxListBox(TComponent* AOwner);
  bool CustomDrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
  void GetItemText(Integer Index, String& Text) override;
  // The settings' ItemHeight (or the list's row height), then the measure handler's say for an item.
  Integer GetItemHeight(Integer Index) override;
  Integer RowsHeight(Integer ACount) override;
  // The common row height; rows of their own heights while there is a measure handler.
  void ListInitialized() override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void MeasureItem(Integer Index, Integer& Height) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  TqvCustomComboBox* ComboBox() const;
};

// The combo box's list: a left-button release on an item chooses it; a highlight moved by a key
// or by code stays where it is at the next pointer move.
class TqvComboBoxListBox : public TqvCustomComboBoxListBox {
  VCL_DECLARE_CLASS(TqvComboBoxListBox, TqvCustomComboBoxListBox)
public:
  using CreateArg = TComponent*;
  using TqvCustomComboBoxListBox::TqvCustomComboBoxListBox;
  void SetItemIndex(Integer Value) override;

protected:
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Resize() override;
};

// The combo box's items: measures its list for the popup and keeps a resized list in whole rows.
class TqvComboBoxLookupData : public TqvCustomTextEditLookupData {
  VCL_DECLARE_CLASS(TqvComboBoxLookupData, TqvCustomTextEditLookupData)
public:
  using CreateArg = TPersistent*;
  using TqvCustomTextEditLookupData::TqvCustomTextEditLookupData;
  TClass GetListControlClass() override { return TqvComboBoxListBox::StaticClass(); }
  // The rows the list shows (at most the settings' drop-down rows, and no more than fit in
  // AMaxHeight when it is above 0), as wide as the widest item; a list wider than AMaxWidth (when
  // above 0) gets a horizontal scroll bar.
  void MeasureVisualArea(Integer AMaxHeight, Integer AMaxWidth, TSize& Size) override;
  void CreateListControl(TWinControl* AParent) override;
  // Snaps Size's height to whole rows: a growing list rounds down, a shrinking one up, and no list
  // is higher than AMaxHeight (0: unlimited).
  bool AllowVisualAreaResize(TSize& Size, Integer AMaxHeight) override;
};

// The combo box's inner edit: its clicks never make the editor's OnClick (choosing an item does).
class TqvCustomComboBoxInnerEdit : public TqvCustomDropDownInnerEdit {
  VCL_DECLARE_CLASS(TqvCustomComboBoxInnerEdit, TqvCustomDropDownInnerEdit)
public:
  using CreateArg = TComponent*;
  using TqvCustomDropDownInnerEdit::TqvCustomDropDownInnerEdit;
  static void DescribeMessages(TMessageMapBuilder<TqvCustomComboBoxInnerEdit>& M);

private:
  void WMLButtonUp(TMessage& Message);
};

// The text editor with a list of items below it.
class TqvCustomComboBox : public TqvCustomDropDownEdit {
  VCL_DECLARE_CLASS(TqvCustomComboBox, TqvCustomDropDownEdit)
public:
  using CreateArg = TComponent*;
  explicit TqvCustomComboBox(TComponent* AOwner) : TqvCustomComboBox(AOwner, false) {}
  // A mouse click makes no OnClick: OnClick comes from choosing an item.
  TqvCustomComboBox(TComponent* AOwner, bool AIsInplace);
  static void DescribeMessages(TMessageMapBuilder<TqvCustomComboBox>& M);

  TqvCustomComboBoxProperties* GetActiveProperties() {
    return static_cast<TqvCustomComboBoxProperties*>(TqvCustomEdit::GetActiveProperties());
  }
  TqvCustomComboBoxProperties* GetProperties() {
    return static_cast<TqvCustomComboBoxProperties*>(TqvCustomEdit::GetProperties());
  }
  TClass GetPropertiesClass() const override { return TqvCustomComboBoxProperties::StaticClass(); }
  TqvComboBoxLookupData* GetComboLookupData();

  // The own settings' handler, then a repository item's.
  void DoDrawItem(TqvCanvas* ACanvas, Integer AIndex, const TRect& ARect, TOwnerDrawState AState);
  void DoMeasureItem(Integer AIndex, TqvCanvas* ACanvas, Integer& AHeight);
  bool HasDrawItemHandler();
  bool HasMeasureItemHandler();
  void SyncLookupWithText();

  void InnerEditChanged(TObject* Sender) override;
  TClass InnerEditClass() const override { return TqvCustomComboBoxInnerEdit::StaticClass(); }
  void Activate(TqvCustomEditData*& AEditData) override;
  bool CanDropDown() override;
  void GetPopupContentSize(TSize& ASize) override;
  void SetupPopupWindow() override;
  void PopupWindowShowed(TObject* Sender) override;
  TqvContainerViewInfoClass ViewInfoClass() override { return ContainerViewInfoClassOf<TqvCustomComboBoxViewInfo>; }
  // Whether a change of the text re-selects the list item.
  virtual bool ShouldSyncLookup();

protected:
  void DblClick() override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;

private:
  void WMLButtonUp(TMessage& Message);
};

// The combo box as a form description places it.
class TqvComboBox : public TqvCustomComboBox {
  VCL_DECLARE_CLASS(TqvComboBox, TqvCustomComboBox)
public:
  using CreateArg = TComponent*;
  using TqvCustomComboBox::TqvCustomComboBox;
  static void DescribePublished(TPublishedInfo& P);
  TqvComboBoxProperties* GetProperties() {
    return static_cast<TqvComboBoxProperties*>(TqvCustomComboBox::GetProperties());
  }
  void SetProperties(TqvComboBoxProperties* Value) { GetProperties()->Assign(Value); }
  TClass GetPropertiesClass() const override { return TqvComboBoxProperties::StaticClass(); }
};

// The combo box's filter helper: a TqvComboBox with its own list, opened only on request.
class TqvFilterComboBoxHelper : public TqvFilterDropDownEditHelper {
public:
  TClass FilterEditorClass() const override;
  void PrepareFilterProperties(TqvCustomEditProperties* AProperties, TqvCustomEditProperties* ASourceProperties,
                               bool AKeepButtons) const override;
};
extern const TqvFilterComboBoxHelper qvFilterComboBoxHelper;

// ==== The popup edit ================================================================================

// The settings of an editor whose popup shows a control the application supplies.
class TqvCustomPopupEditProperties : public TqvCustomDropDownEditProperties {
  VCL_DECLARE_CLASS(TqvCustomPopupEditProperties, TqvCustomDropDownEditProperties)
public:
  using CreateArg = TPersistent*;
  explicit TqvCustomPopupEditProperties(TPersistent* AOwner);
  void Assign(TPersistent* Source) override;
  void FreeNotification(TComponent* AComponent) override;
  TClass EditClass() const override;
  bool IsDropDownKind() const override { return false; }
  TClass PopupWindowClass() const override;
  bool PopupTakesFocus() const override { return true; }

  // Not owned; watched, so that freeing it leaves nil here.
  TControl* GetPopupControl() const { return popupControl_; }
  void SetPopupControl(TControl* Value);

private:
  TControl* popupControl_ = nullptr;
};

// The popup edit's settings as a form description sets them.
class TqvPopupEditProperties : public TqvCustomPopupEditProperties {
  VCL_DECLARE_CLASS(TqvPopupEditProperties, TqvCustomPopupEditProperties)
public:
  using CreateArg = TPersistent*;
  explicit TqvPopupEditProperties(TPersistent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
};

// The drop-down editor whose popup shows the settings' PopupControl: the control is moved into the
// popup window while it is open and goes back to where it was when the popup closes.
class TqvCustomPopupEdit : public TqvCustomDropDownEdit {
  VCL_DECLARE_CLASS(TqvCustomPopupEdit, TqvCustomDropDownEdit)
public:
  using CreateArg = TComponent*;
  using TqvCustomDropDownEdit::TqvCustomDropDownEdit;
  ~TqvCustomPopupEdit() override;

  TqvCustomPopupEditProperties* GetActiveProperties() {
    return static_cast<TqvCustomPopupEditProperties*>(TqvCustomEdit::GetActiveProperties());
  }
  TqvCustomPopupEditProperties* GetProperties() {
    return static_cast<TqvCustomPopupEditProperties*>(TqvCustomEdit::GetProperties());
  }
  TClass GetPropertiesClass() const override { return TqvCustomPopupEditProperties::StaticClass(); }

  bool CanDropDown() override;
  // Refuses, with an EqvEditError, a popup control that would contain the popup or its editor.
  void DoInitPopup() override;
  TWinControl* GetPopupFocusedControl() override;
  void GetPopupContentSize(TSize& ASize) override;
  void SetPopupClientBounds(const TRect& R) override;
  void SetupPopup() override;
  void PopupWindowClosed(TObject* Sender) override;

  // Closes the popup with AReason from a posted message: for the popup's content, which must not
  // close the window from inside its own event handlers.
  virtual void ClosePopupDeferred(Integer AReason);
  virtual void RestorePopupControl();
  virtual void SavePopupControlState();

private:
  TControl* HeldPopupControl();

  TAlign savedAlign_ = alNone;
  TRect savedBounds_;
  TWinControl* savedParent_ = nullptr;
  bool savedVisible_ = false;
  TFormBorderStyle savedBorderStyle_ = bsNone;
};

// The popup edit as a form description places it.
class TqvPopupEdit : public TqvCustomPopupEdit {
  VCL_DECLARE_CLASS(TqvPopupEdit, TqvCustomPopupEdit)
public:
  using CreateArg = TComponent*;
  using TqvCustomPopupEdit::TqvCustomPopupEdit;
  static void DescribePublished(TPublishedInfo& P);
  TqvPopupEditProperties* GetProperties() {
    return static_cast<TqvPopupEditProperties*>(TqvCustomPopupEdit::GetProperties());
  }
  void SetProperties(TqvPopupEditProperties* Value) { GetProperties()->Assign(Value); }
  TClass GetPropertiesClass() const override { return TqvPopupEditProperties::StaticClass(); }
};

// The drop-down editors' unit: its start registers the combo box's and the popup edit's settings in
// the editor registry, the combo box's filter helper and both editors for form descriptions; it
// starts with the program.
extern TUnit qvDropDownEditUnit;
// Starts the unit unless it has started, for anyone who needs the classes known.
void RegisterDropDownEditClasses();
