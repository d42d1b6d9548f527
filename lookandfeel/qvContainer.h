#pragma once
// Containers: controls that host one inner window control and draw everything around it
// themselves (border, shadow, transparent margin, background) from the style of their current
// state. A style describes the look in one state; four of them form a set, and a style controller
// shares one set among many controls. The view info holds the computed geometry and colours of one
// container and paints it. The free routines here are shared by containers, popups and editors.

#include <memory>
#include <vector>

#include "lookandfeel/qvControls.h"
#include "lookandfeel/qvGraphics.h"
#include "lookandfeel/qvLookAndFeels.h"
#include "lookandfeel/qvScrollBar.h"
#include "lookandfeel/zqThemeManager.h"
#include "platform/vcl/Forms.h"

// The unit that, from the program's start, streams style controllers with the controls.
extern TUnit qvContainerUnit;

class TqvContainer;
class TqvContainerStyle;
class TqvStyleController;

// ---- Styles ------------------------------------------------------------------------------------

enum TqvContainerBorderStyle { cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11 };
VCL_ENUM_TYPEINFO(TqvContainerBorderStyle, "cbsNone", "cbsSingle", "cbsThick", "cbsFlat", "cbs3D", "cbsUltraFlat",
                  "cbsOffice11")

// The values of a style; descendant styles add values after csvTransparentBorder.
enum TqvContainerStyleValue : Integer {
  csvBorderColor,
  csvBorderStyle,
  csvColor,
  csvEdges,
  csvFont,
  csvHotTrack,
  csvShadow,
  csvTextColor,
  csvTextStyle,
  csvTransparentBorder
};
VCL_ENUM_TYPEINFO(TqvContainerStyleValue, "csvBorderColor", "csvBorderStyle", "csvColor", "csvEdges", "csvFont",
                  "csvHotTrack", "csvShadow", "csvTextColor", "csvTextStyle", "csvTransparentBorder")
using TqvContainerStyleValues = Set<TqvContainerStyleValue>;

enum TqvContainerStateItem { cstNormal, cstFocused, cstDisabled, cstHot };
using TqvContainerState = Set<TqvContainerStateItem>;

using TqvContainerStyleChangedEvent = TEvent<void(TqvContainerStyle* Sender)>;

// A style class: makes a style of its kind (owner, direct-access flag, parent style, state).
// A normal style's constructor can ask only the container style for its default controller;
// once the style is whole it takes the one of its own kind (an in-place editor's style has none).
using TqvContainerStyleClass = TqvContainerStyle* (*)(TPersistent* AOwner, bool ADirectAccess,
                                                      TqvContainerStyle* AParentStyle, TqvContainerStateItem AState);
template <class TStyle>
inline constexpr TqvContainerStyleClass ContainerStyleClassOf =
    +[](TPersistent* AOwner, bool ADirectAccess, TqvContainerStyle* AParentStyle,
        TqvContainerStateItem AState) -> TqvContainerStyle* {
  auto* style = new TStyle(AOwner, ADirectAccess, AParentStyle, AState);
  if (!AParentStyle) style->SetStyleController(nullptr);
  return style;
};

// The look in one state. A state style (focused, disabled, hot) takes every value it has not set
// from the normal style of its set, its base style; a value neither set supplies comes from the
// style controller's style of the same state, then from the defaults. In direct-access mode a
// style is a plain holder of values: nothing is looked up and no change is announced.
class TqvContainerStyle : public TPersistent {
  VCL_DECLARE_CLASS(TqvContainerStyle, TPersistent)
public:
  TqvContainerStyle(TPersistent* AOwner, bool ADirectAccess, TqvContainerStyle* AParentStyle = nullptr,
                    TqvContainerStateItem AState = cstNormal);
  ~TqvContainerStyle() override;
  static void DescribePublished(TPublishedInfo& P);

  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override { return owner_; }

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  // A copy of the font in the text colour and text style.
  TFont* GetEffectiveFont();
  TqvContainerStyle* GetBaseStyle() { return parentStyle_ ? parentStyle_ : this; }
  TqvStyleController* GetBaseStyleController() { return GetBaseStyle()->controller_; }
  bool IsBaseStyle() const { return parentStyle_ == nullptr; }
  bool IsDirectAccess() const { return directAccess_; }
  TqvContainerStateItem GetState() const { return state_; }
  // The first value whose name equals AName ignoring case; false when there is none.
  bool FindStyleValue(const String& AName, TqvContainerStyleValue& AValue);
  void UpdateFont();

  virtual Integer GetStyleValueCount() { return 10; }
  virtual bool LookupStyleValueName(TqvContainerStyleValue AValue, String& AName);
  virtual bool HasBorder() { return IsBaseStyle() || GetBaseStyle()->HasBorder(); }
  // Assigned here or somewhere up the controller chain.
  virtual bool IsValueAssigned(TqvContainerStyleValue AValue);
  virtual void RestoreDefaults();
  virtual TqvContainerStyleValues GetSharedStyleValues() {
    return {csvEdges, csvFont, csvHotTrack, csvShadow, csvTransparentBorder};
  }
  // The colour a container paints (the Color property may answer the parent's colour instead).
  virtual TColor GetVisibleColor();

  TqvContainerStyleValues GetAssignedValues();
  void SetAssignedValues(TqvContainerStyleValues Value);
  TColor GetBorderColor();
  void SetBorderColor(TColor Value);
  TqvContainerBorderStyle GetBorderStyle();
  void SetBorderStyle(TqvContainerBorderStyle Value);
  virtual TColor GetColor();
  void SetColor(TColor Value);
  TqvBorders GetEdges();
  void SetEdges(TqvBorders Value);
  TFont* GetFont();
  void SetFont(TFont* Value);
  bool GetHotTrack();
  void SetHotTrack(bool Value);
  TqvLookAndFeel* GetLookAndFeel() { return GetBaseStyle()->lookAndFeel_.get(); }
  void SetLookAndFeel(TqvLookAndFeel* Value) { GetLookAndFeel()->Assign(Value); }
  bool GetShadow();
  void SetShadow(bool Value);
  // The controller in use: nullptr when it is the default one.
  TqvStyleController* GetStyleController();
  void SetStyleController(TqvStyleController* Value);
  virtual TColor GetTextColor();
  void SetTextColor(TColor Value);
  virtual TFontStyles GetTextStyle();
  void SetTextStyle(TFontStyles Value);
  bool GetTransparentBorder();
  void SetTransparentBorder(bool Value);

  // Set by the owning set.
  void SetOnChanged(const TqvContainerStyleChangedEvent& Value) { onChanged_ = Value; }

  // The style up the controller chain (this one first) that has AValue assigned; nullptr when
  // none has.
  TqvContainerStyle* FindAssigningStyle(TqvContainerStyleValue AValue);

  // Told by the controller.
  virtual void ControllerChanged();
  virtual void ControllerFreed(TqvStyleController* AController);

protected:
  void DefineProperties(TFiler* Filer) override;
  virtual void Changed();
  virtual TColor GetDefaultBorderColor();
  virtual TqvContainerBorderStyle GetDefaultBorderStyle();
  virtual TColor GetDefaultColor();
  virtual TqvBorders GetDefaultEdges() { return qvAllBorders; }
  virtual bool GetDefaultHotTrack() { return true; }
  virtual bool GetDefaultShadow() { return false; }
  virtual TColor GetDefaultTextColor();
  virtual TFontStyles GetDefaultTextStyle();
  virtual bool GetDefaultTransparentBorder() { return true; }
  virtual void FontChanged(TObject* Sender);
  virtual TqvStyleController* GetDefaultStyleController();
  // The owning container, when the owner is one.
  TqvContainer* GetContainer();
  bool IsDestroying() const { return destroying_; }
  bool IsValueStored(TqvContainerStyleValue AValue);

private:
  bool IsBorderColorStored() { return IsValueStored(csvBorderColor); }
  bool IsBorderStyleStored() { return IsValueStored(csvBorderStyle); }
  bool IsColorStored() { return IsValueStored(csvColor); }
  bool IsEdgesStored() { return IsValueStored(csvEdges); }
  bool IsFontStored() { return IsValueStored(csvFont); }
  bool IsHotTrackStored() { return IsValueStored(csvHotTrack); }
  bool IsShadowStored() { return IsValueStored(csvShadow); }
  bool IsTextColorStored() { return IsValueStored(csvTextColor); }
  bool IsTextStyleStored() { return IsValueStored(csvTextStyle); }
  bool IsTransparentBorderStored() { return IsValueStored(csvTransparentBorder); }
  bool IsLookAndFeelStored();
  bool IsStyleControllerStored();
  TqvStyleController* GetControllerField() const { return controller_; }
  // The effective controller of the base style: the set one or the default.
  TqvStyleController* GetEffectiveController();
  TqvContainerStyle* GetControllerStyle();
  void LookAndFeelChanged(TqvLookAndFeel* Sender, TqvLookAndFeelValues AChangedValues);
  // Stores a value through AStore and announces it, unless it is assigned and equal already.
  template <class V>
  void SetOwnValue(TqvContainerStyleValue AValue, V& AField, const V& ANew, const V& ACurrent);

  TPersistent* owner_;
  TqvContainerStyle* parentStyle_;
  TqvContainerStateItem state_;
  bool directAccess_;
  bool destroying_ = false;
  bool modified_ = false;
  Integer updateCount_ = 0;
  Integer fontAssignedLock_ = 0;
  TColor borderColor_ = clDefault;
  TqvContainerBorderStyle borderStyle_ = cbsNone;
  TqvBorders edges_ = qvAllBorders;
  bool hotTrack_ = true;
  bool shadow_ = false;
  bool transparentBorder_ = true;
  TColor color_ = clWindow;
  TColor textColor_ = clWindowText;
  TFontStyles textStyle_;
  TqvContainerStyleValues assignedValues_;
  TqvStyleController* controller_ = nullptr;
  std::unique_ptr<TqvLookAndFeel> lookAndFeel_;
  std::unique_ptr<TFont> font_;
  TFont* borrowedFont_ = nullptr;
  std::unique_ptr<TFont> visibleFont_;
  TqvContainerStyleChangedEvent onChanged_;
  // The container drops a value from AssignedValues without the font being reset.
  friend class TqvContainer;
};

// The four styles of a container or a controller, indexed by state.
class TqvContainerStyles : public TObject {
public:
  TqvContainerStyles(TPersistent* AOwner, TqvContainerStyleClass AStyleClass);
  ~TqvContainerStyles() override;
  TqvContainerStyle* GetStyleFor(TqvContainerStateItem AState) const { return styles_[AState]; }
  TqvContainerStyle* GetNormalStyle() const { return styles_[cstNormal]; }
  TqvContainerStyle* GetFocusedStyle() const { return styles_[cstFocused]; }
  TqvContainerStyle* GetDisabledStyle() const { return styles_[cstDisabled]; }
  TqvContainerStyle* GetHotStyle() const { return styles_[cstHot]; }
  void SetOnChanged(const TqvContainerStyleChangedEvent& Value);
  void AssignStyle(TqvContainerStateItem AState, TqvContainerStyle* Value) { styles_[AState]->Assign(Value); }
  void SetNormalStyle(TqvContainerStyle* Value) { AssignStyle(cstNormal, Value); }
  void SetFocusedStyle(TqvContainerStyle* Value) { AssignStyle(cstFocused, Value); }
  void SetDisabledStyle(TqvContainerStyle* Value) { AssignStyle(cstDisabled, Value); }
  void SetHotStyle(TqvContainerStyle* Value) { AssignStyle(cstHot, Value); }

private:
  TqvContainerStyle* styles_[4] = {};
};

using TqvContainerStylesClass = TqvContainerStyles* (*)(TPersistent* AOwner, TqvContainerStyleClass AStyleClass);
template <class TStyles>
inline constexpr TqvContainerStylesClass ContainerStylesClassOf =
    +[](TPersistent* AOwner, TqvContainerStyleClass AStyleClass) -> TqvContainerStyles* {
  return new TStyles(AOwner, AStyleClass);
};

// A set of styles shared by many controls: each style that uses the controller takes every value
// it has not set from the controller's style of the same state, and hears every change.
class TqvStyleController : public TComponent {
  VCL_DECLARE_CLASS(TqvStyleController, TComponent)
public:
  explicit TqvStyleController(TComponent* AOwner);
  ~TqvStyleController() override;
  static void DescribePublished(TPublishedInfo& P);
  void Loaded() override;

  virtual void AddListener(TqvContainerStyle* AStyle);
  virtual void RemoveListener(TqvContainerStyle* AStyle);
  virtual TqvContainerStyleClass StyleClass() { return ContainerStyleClassOf<TqvContainerStyle>; }
  virtual TqvContainerStylesClass StylesClass() { return ContainerStylesClassOf<TqvContainerStyles>; }

  // Made on first use through the class operations.
  TqvContainerStyles* GetStyles();
  TqvContainerStyle* GetStyle() { return GetStyles()->GetNormalStyle(); }
  bool IsListening(TqvContainerStyle* AStyle) const;
  Integer GetListenerCount() const { return static_cast<Integer>(listeners_.GetCount()); }
  bool IsDestroying() const { return destroying_; }
  // The base style's controller, read only.
  TqvStyleController* GetFakeStyleController() { return GetStyle()->GetStyleController(); }
  void SetFakeStyleController(TqvStyleController*) {}
  // Scales the font of the controller that assigns it, once.
  void ScaleFont(Integer M, Integer D);

  TNotifyEvent GetOnStyleChanged() const { return onStyleChanged_; }
  void SetOnStyleChanged(const TNotifyEvent& Value) { onStyleChanged_ = Value; }

protected:
  void StyleChanged(TqvContainerStyle* Sender);

private:
  TNotifyEvent onStyleChanged_;
  TListenerList<TqvContainerStyle> listeners_;
  std::unique_ptr<TqvContainerStyles> styles_;
  bool destroying_ = false;
  bool fontScaled_ = false;
};

// The controller every style without its own uses (nullptr until the editors install theirs).
TqvStyleController* GetDefaultStyleController();
void SetDefaultStyleController(TqvStyleController* Value);

// ---- View info -----------------------------------------------------------------------------------

// The computed geometry and colours of one container; paints its background, border and shadow.
class TqvContainerViewInfo : public TObject {
public:
  TqvContainerViewInfo() = default;
  virtual void DrawBorder(TqvCanvas* ACanvas, TRect R);
  virtual TqvContainerBorderStyle GetBorderStyleValue() { return borderStyle_; }
  virtual void PaintBackground(TqvCanvas* ACanvas);
  virtual void SetBackgroundColor(TColor Value) { backgroundColor_ = Value; }
  // Copies the client rectangle only.
  virtual void Assign(TqvContainerViewInfo* Source) { clientRect_ = Source->clientRect_; }
  // The area that differs from AViewInfo's; empty here.
  virtual std::unique_ptr<TqvRegion> CalculateUpdateRegion(TqvContainerViewInfo*) {
    return std::make_unique<TqvRegion>();
  }
  virtual void MoveBy(const TPoint& P);
  virtual void Draw(TqvCanvas* ACanvas) { PaintBackground(ACanvas); }

  TColor GetBackgroundColor() const { return backgroundColor_; }
  TColor GetBorderColor() const { return borderColor_; }
  void SetBorderColor(TColor Value) { borderColor_ = Value; }
  const TRect& GetBorderRect() const { return borderRect_; }
  void SetBorderRect(const TRect& Value) { borderRect_ = Value; }
  TqvContainerBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TqvContainerBorderStyle Value) { borderStyle_ = Value; }
  Integer GetBorderWidth() const { return borderWidth_; }
  void SetBorderWidth(Integer Value) { borderWidth_ = Value; }
  const TRect& GetBounds() const { return bounds_; }
  void SetBounds(const TRect& Value) { bounds_ = Value; }
  const TRect& GetClientRect() const { return clientRect_; }
  void SetClientRect(const TRect& Value) { clientRect_ = Value; }
  TqvContainerState GetContainerState() const { return containerState_; }
  void SetContainerState(TqvContainerState Value) { containerState_ = Value; }
  TqvBorders GetEdges() const { return edges_; }
  void SetEdges(TqvBorders Value) { edges_ = Value; }
  // 0 no hot tracking, 1 hot-trackable, 2 hot.
  void SetHotState(Integer Value) { hotState_ = Value; }
  bool IsNativeStyle() const { return nativeStyle_; }
  void SetNativeStyle(bool Value) { nativeStyle_ = Value; }
  bool HasShadow() const { return shadow_; }
  void SetShadow(bool Value) { shadow_ = Value; }
  Integer GetNativePart() const { return nativePart_; }
  void SetNativePart(Integer Value) { nativePart_ = Value; }
  Integer GetNativeState() const { return nativeState_; }
  void SetNativeState(Integer Value) { nativeState_ = Value; }
  TzqThemeType GetThemedObjectType() const { return themedObjectType_; }
  void SetThemedObjectType(TzqThemeType Value) { themedObjectType_ = Value; }

private:
  TColor backgroundColor_ = clWindow;
  TColor borderColor_ = clWindowFrame;
  TRect borderRect_;
  TqvContainerBorderStyle borderStyle_ = cbsNone;
  Integer borderWidth_ = 0;
  TRect bounds_;
  TRect clientRect_;
  TqvContainerState containerState_{cstNormal};
  TqvBorders edges_ = qvAllBorders;
  Integer hotState_ = 0;
  bool nativeStyle_ = false;
  bool shadow_ = false;
  Integer nativePart_ = 0;
  Integer nativeState_ = 0;
  TzqThemeType themedObjectType_ = totEdit;
};

using TqvContainerViewInfoClass = TqvContainerViewInfo* (*)();
template <class TViewInfo>
inline constexpr TqvContainerViewInfoClass ContainerViewInfoClassOf = +[]() -> TqvContainerViewInfo* {
  return new TViewInfo();
};

// ---- Free routines ---------------------------------------------------------------------------------

void AssignFont(TFont* ADest, TFont* ASource);
// Three-pixel strips below and right of R in clBtnShadow, each taken out of the clip once filled.
void DrawContainerShadow(TqvCanvas* ACanvas, const TRect& R);
Integer GetContainerBorderWidth(TqvContainerBorderStyle AStyle);
TRect GetControlLocalRect(TControl* AControl);
// Moves every side not in ABorders inward by AWidth.
void InflateRectByMissingEdges(TRect& R, Integer AWidth, TqvBorders ABorders);
bool StringsEqual(const String& S1, const String& S2, bool ACaseSensitive);
// Fills R except I (nothing when R is empty or equals I).
void FillRectExcept(TqvCanvas* ACanvas, const TRect& R, const TRect& I, TColor AColor);
TPoint GetMousePos();
TShiftState GetCurrentShiftState();
void InvalidateRectExcept(HWND AWnd, const TRect& R, const TRect& I, bool AEraseBackground);
bool IsControlWindowVisible(TWinControl* AControl);
bool IsControlWindow(TWinControl* AControl, HWND AWnd, bool ADeep);
// The window is a child of the control's window or belongs to one of its windowed children.
bool IsRelatedWindow(TWinControl* AControl, HWND AWnd);
bool IsWindowOfParentForm(TWinControl* AControl, HWND AWnd);
// The window itself or its first ancestor that is not a child window; nullptr when none.
HWND FindFirstNonChildWindow(HWND AWnd);
// Removes pending messages of the range (one at most without AAll); a WM_QUIT posted stays. True
// when any was removed.
bool DiscardMessages(HWND AWnd, UINT AFirst, UINT ALast, bool AAll);
TqvScreenCanvas* GetScreenCanvas();

// Which part of a child shows inside its parent's client area.
struct TqvControlVisibleArea {
  bool WhollyVisible = true;
  TRect Rect;  // in the child's own coordinates
  bool operator==(const TqvControlVisibleArea& O) const {
    return WhollyVisible == O.WhollyVisible && (WhollyVisible || Rect == O.Rect);
  }
};
void SetControlWindowRegion(TWinControl* AControl, const TqvControlVisibleArea& AArea);
// The region of R (and of R moved by 3 pixels with a shadow) less E; nullptr with ANoShape.
HRGN CreateShapeRegion(const TRect& R, bool ANoShape, const TRect& E, bool AShadow);
// Sets the shape only when it changes anything.
void SetWindowShape(HWND AWnd, const TRect& R, bool ANoShape, const TRect& E, bool AShadow);
bool IsNativeThemeAvailable(bool ANativeStyle, TzqThemeType AType);
bool IsScrollBarInfoAvailable();
bool GetScrollBarInfoOf(HWND AWnd, LONG AObjectId, SCROLLBARINFO& AInfo);

// ---- The container ------------------------------------------------------------------------------

// Posted to a container to bring its painter bars in line with its inner control's.
inline constexpr UINT QV_SYNCSCROLLBARS = 0x8068;

// Offered by the inner controls: the control itself and the container that hosts it.
class IqvContainerInnerControl {
public:
  virtual ~IqvContainerInnerControl() = default;
  virtual TWinControl* GetControl() = 0;
  virtual TqvContainer* GetControlContainer() = 0;
};

// What a container answers when asked for the control that really has the input.
class IqvInnerControlProvider {
public:
  virtual ~IqvInnerControlProvider() = default;
  // The inner control, or the container itself when there is none.
  virtual TWinControl* GetInnerControl() = 0;
};

// A control hosting one inner window control, drawn around it in the style of its state (normal,
// focused, disabled, hot). It follows the mouse to know when it is hot, keeps the inner control on
// its client rectangle in the active style's colour and font, clips it to the visible part, shapes
// its own window to the visible border and routes focus and keys to the inner control.
class TqvContainer : public TqvControl, public IqvMouseTrackingCaller, public IqvInnerControlProvider {
  VCL_DECLARE_CLASS(TqvContainer, TqvControl)
public:
  explicit TqvContainer(TComponent* AOwner);
  ~TqvContainer() override;
  static void DescribePublished(TPublishedInfo& P);
  void AfterConstruction() override;
  void Loaded() override;

  // The styles and the view info, made on first use through the class operations.
  TqvContainerStyles* GetStyles();
  TqvContainerViewInfo* GetViewInfo();
  TqvContainerStyle* GetStyle() { return GetStyles()->GetNormalStyle(); }
  TqvContainerStyle* GetStyleFocused() { return GetStyles()->GetFocusedStyle(); }
  TqvContainerStyle* GetStyleDisabled() { return GetStyles()->GetDisabledStyle(); }
  TqvContainerStyle* GetStyleHot() { return GetStyles()->GetHotStyle(); }
  void SetStyle(TqvContainerStyle* Value) { GetStyles()->SetNormalStyle(Value); }
  void SetStyleFocused(TqvContainerStyle* Value) { GetStyles()->SetFocusedStyle(Value); }
  void SetStyleDisabled(TqvContainerStyle* Value) { GetStyles()->SetDisabledStyle(Value); }
  void SetStyleHot(TqvContainerStyle* Value) { GetStyles()->SetHotStyle(Value); }
  // The normal style's controller, read only.
  TqvStyleController* GetFakeStyleController() { return GetStyle()->GetStyleController(); }
  void SetFakeStyleController(TqvStyleController*) {}

  // The style of the view info's state, kept until the state changes.
  TqvContainerStyle* GetActiveStyle();
  TWinControl* GetInnerControl() override { return innerControl_ ? innerControl_ : this; }
  TWinControl* GetInnerControlField() const { return innerControl_; }
  const TqvControlVisibleArea& GetInnerControlVisibleArea() const { return innerControlVisibleArea_; }
  // Re-reads the mouse and refreshes the look; true unless nothing could be done.
  bool RefreshMouseState(bool AMouseEvent);
  void LockInnerControlAlign(bool ALock);
  void LockPopupMenu(bool ALock);
  bool IsDestroying() const;
  bool Focused() override;
  void SetFocus() override;

  virtual bool AlreadyFocused() { return Focused(); }
  virtual void SyncInnerControlStyle();
  virtual void CalculateViewInfo(const TPoint& P, bool AHotTrack);
  virtual bool NeedsWindowShape();
  virtual bool CanShowPopupMenuAt(const TPoint&) { return true; }
  virtual void ContainerStyleChanged(TqvContainerStyle* Sender);
  virtual bool UsesParentBackground() { return false; }
  virtual void HandleMouseLeave(TControl* AControl);
  virtual TRect GetBorderExtent();
  virtual void CalculateInnerControlVisibleArea(const TRect& R, TWinControl* AControl, TqvControlVisibleArea& AArea);
  virtual TRect GetShapeBounds();
  virtual TqvContainerStyleClass StyleClass() { return ContainerStyleClassOf<TqvContainerStyle>; }
  virtual TqvContainerStylesClass StylesClass() { return ContainerStylesClassOf<TqvContainerStyles>; }
  virtual TqvContainerViewInfoClass ViewInfoClass() { return ContainerViewInfoClassOf<TqvContainerViewInfo>; }
  virtual bool HasShadow();
  virtual TqvContainerStyle* GetStyleForState(TqvContainerState AState);
  virtual TqvContainerStyleValues GetIgnoredStyleValues() { return {}; }
  virtual bool IsPlainContainer() { return false; }
  virtual bool DependsOnParentBackground() { return false; }
  virtual bool RefreshContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AMouseEvent);
  virtual void UpdateWindowShape();
  virtual void AdjustInnerControl();
  virtual void ClipToShape();
  virtual bool SkipsTabNavigation() { return false; }
  virtual TzqThemeType GetThemedObjectType() { return totEdit; }
  virtual Integer GetThemedPart() { return 1; }
  virtual Integer GetThemedState();
  virtual bool IsNativeStyle();
  virtual void FocusInnerControl();
  virtual void SetDragKind(TDragKind Value);
  virtual void ResetInnerControlBounds() { innerControlVisibleArea_ = {}; }
  virtual TRect GetHotArea();
  virtual bool HasOpenPopup() { return false; }
  virtual bool HandleInnerMessage(TMessage&) { return false; }
  virtual bool ProcessCNKeyMessage(TMessage& Message);
  virtual bool IsInplace() { return false; }
  // The painter bars follow the inner control's own scroll bars (only for a container that has
  // painter bars; the base has none).
  virtual void SyncScrollBars(bool AKeepBounds);
  virtual void UpdateScrollBarFromInner(TqvControlScrollBar* ABar);
  // The screen rectangle in client coordinates; an empty one when it leaves the container.
  virtual TRect ScrollBarRectToClient(const TRect& AScreenRect);
  virtual bool InnerScrollBarVisible(TqvControlScrollBar* ABar, const SCROLLBARINFO& AInfo);
  virtual bool GetInnerScrollBarInfo(SCROLLBARINFO& AInfo, TScrollBarKind AKind);
  virtual bool IsScrollBarInfoVisible(const SCROLLBARINFO& AInfo);
  virtual void ShowScrollBarControl(TControl* AControl, bool AVisible);

  bool AllowDragAt(Integer, Integer) override { return false; }
  bool CanFocusOnClick() override;
  TRect GetClientBounds() override;
  TqvLookAndFeel* GetLookAndFeel() const override;
  bool HasScrollBars() const override { return false; }
  bool AllowFocusOnClick() const override;

  // IqvMouseTrackingCaller
  void MouseLeave() override { HandleMouseLeave(nullptr); }

  // Passed on to the control inside, which is what the user drags.
  void SetDragMode(TDragMode Value) override;
  void DragCanceled() override;
  TDragImageList* GetDragImages() override;

protected:
  void WndProc(TMessage& Message) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;
  void Resize() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void AdjustClientRect(TRect& Rect) override;
  void ChangeScale(Integer M, Integer D) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DoContextPopup(const TPoint& MousePos, bool& Handled) override;
  void GetTabOrderList(std::vector<TWinControl*>& List) override;
  void HandleColorChange() override;
  void HandleCursorChange() override;
  void FocusChanged() override;
  void MouseEnter(TControl* AControl) override;
  void MouseLeave(TControl* AControl) override;
  virtual void HandleEnabledChange();
  // Descendants set the inner control once they made it.
  void SetInnerControl(TWinControl* Value);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetInnerControlMouseDown(bool Value) { innerControlMouseDown_ = Value; }

private:
  void InitializeStyles();
  bool HandleMessageBefore(TMessage& Message);
  void HandleFontChange(TMessage& Message);
  // The normal style's colour and font become the control's (a style change's second half).
  void TakeStyleColorAndFont();
  void HandleParentColorChange(TMessage& Message);
  void HandleParentFontChange(TMessage& Message);
  void CalculateStateAndBorder(const TPoint& P, bool AHotTrack);

  std::unique_ptr<TqvContainerStyles> styles_;
  std::unique_ptr<TqvContainerViewInfo> viewInfo_;
  // The class viewInfo_ was made of.
  TqvContainerViewInfoClass viewInfoClass_ = nullptr;
  TWinControl* innerControl_ = nullptr;
  TqvControlVisibleArea innerControlVisibleArea_;
  bool innerControlMouseDown_ = false;
  bool destroying_ = false;
  bool refreshLock_ = false;
  Integer innerControlAlignLock_ = 0;
  Integer popupMenuLock_ = 0;
  bool refreshingMouseState_ = false;
  bool internalSetting_ = false;
  bool creating_ = true;
  // The inner list box passes its input on to the container; the popups' hooks tell it of focus
  // lost with the application's activation.
  friend class TqvCustomInnerListBox;
  friend class TqvPopupHooks;
};

// Whether the container stores the style property AName (of a state style when AIsStateStyle).
bool IsContainerStyleValueStored(TqvContainer* AContainer, const String& AName, bool AIsStateStyle);
