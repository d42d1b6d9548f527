#pragma once
// The control foundation: TControl (a rectangle on a parent, with the common properties, mouse,
// keyboard, painting, drag and drop, hints and actions), TWinControl (a control with a window of
// its own and child controls), TGraphicControl (painted on its parent's window) and
// TCustomControl (a window with a canvas and Paint).
//
// Messages: a control's window procedure is MainWndProc, which passes every message to the
// control's WindowProc: WndProc (overridable) unless another object took the messages over. WndProc
// passes it to Dispatch: the message handler registered for the number (MessageMap.h) or
// DefaultHandler, which for a TWinControl calls the window class's own procedure (DefWndProc).
// Perform sends a message straight to WindowProc. An exception that leaves WndProc goes to
// Application->HandleException, and the message loop goes on.
//
// Windows are created lazily: a control gets its window when it is shown (UpdateShowing) or when
// something needs the handle (HandleNeeded / GetHandle). Descriptions are read without windows;
// alignment waits until the whole description is loaded.

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/MessageMap.h"
#include "platform/windows/Windows.h"

class TControl;
class TWinControl;
class TCustomForm;
class TControlCanvas;
class TControlActionLink;

// ---- Enumerations ----------------------------------------------------------------------------------
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
VCL_ENUM_TYPEINFO(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom")
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
VCL_ENUM_TYPEINFO(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")
using TAnchors = Set<TAnchorKind>;
VCL_SET_TYPEINFO(TAnchors)

enum TControlStyleE {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents,
  // Under visual styles: the client edge is drawn as the themed edit border
  // (csNeedsBorderPaint), the parent's background shows behind the control (csParentBackground).
  csNeedsBorderPaint,
  csParentBackground
};
using TControlStyle = Set<TControlStyleE>;
enum TControlStateE {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking
};
using TControlState = Set<TControlStateE>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateE { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateE>;
VCL_SET_TYPEINFO(TShiftState)
enum TDragMode { dmManual, dmAutomatic };
VCL_ENUM_TYPEINFO(TDragMode, "dmManual", "dmAutomatic")
enum TDragKind { dkDrag, dkDock };
VCL_ENUM_TYPEINFO(TDragKind, "dkDrag", "dkDock")
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// CM_DRAG's WParam.
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
VCL_ENUM_TYPEINFO(TBiDiMode, "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly")
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
VCL_ENUM_TYPEINFO(TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace")
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
VCL_ENUM_TYPEINFO(TBevelEdge, "beLeft", "beTop", "beRight", "beBottom")
using TBevelEdges = Set<TBevelEdge>;
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
VCL_ENUM_TYPEINFO(TBevelKind, "bkNone", "bkTile", "bkSoft", "bkFlat")
using TBevelWidth = Integer;
// Border styles of controls (bsNone, bsSingle) and forms (all).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
VCL_ENUM_TYPEINFO(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin")
using TBorderStyle = TFormBorderStyle;
enum TImeMode {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
VCL_ENUM_TYPEINFO(TImeMode, "imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata",
                  "imKata", "imChinese", "imSHanguel", "imHanguel")
using TImeName = String;
using TCaption = String;
// How a control names its help topic: by keyword (HelpKeyword) or by number (HelpContext).
enum THelpType { htKeyword, htContext };
VCL_ENUM_TYPEINFO(THelpType, "htKeyword", "htContext")
using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrAbort = IDABORT, mrRetry = IDRETRY,
                              mrIgnore = IDIGNORE, mrYes = IDYES, mrNo = IDNO, mrAll = mrNo + 1, mrNoToAll = mrAll + 1,
                              mrYesToAll = mrNoToAll + 1;

// ---- Keys and shortcuts --------------------------------------------------------------------------
TShiftState KeysToShiftState(WORD Keys);        // MK_* of mouse messages
TShiftState KeyDataToShiftState(LONG KeyData);  // the lParam of key messages
TShortCut ShortCut(WORD Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift);
// Whether Text marks VK (a character code) with '&' as its accelerator, ignoring case.
bool IsAccel(WORD VK, const String& Text);
// The part of a hint before '|' (shown in the hint window) and after it (the status line).
String GetShortHint(const String& Hint);
String GetLongHint(const String& Hint);

// ---- Event types -------------------------------------------------------------------------------------
using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TKeyEvent = TEvent<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, WideChar& Key)>;
using TMouseWheelEvent =
    TEvent<void(TObject* Sender, TShiftState Shift, Integer WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = TEvent<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TCanResizeEvent = TEvent<void(TObject* Sender, Integer& NewWidth, Integer& NewHeight, bool& Resize)>;
using TConstrainedResizeEvent =
    TEvent<void(TObject* Sender, Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight)>;
using TContextPopupEvent = TEvent<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TDragOverEvent =
    TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;
class TDragObject;
using TStartDragEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;

// ---- Context menus -------------------------------------------------------------------------------------
// What a control's PopupMenu must offer so that a right click or the menu key shows it: the
// pop-up menu component implements it (the menus of the class library are built elsewhere).
class IPopupMenu {
public:
  virtual ~IPopupMenu() = default;
  // Screen coordinates; the control that asked is PopupComponent.
  virtual void Popup(Integer X, Integer Y, TControl* PopupComponent) = 0;
  // Whether a right click or the menu key shows it; when not, the parent is asked instead.
  virtual bool GetAutoPopup() const { return true; }
  // The menu's own shortcuts (a key message); answers whether one ran.
  virtual bool IsShortCut(TMessage& Message) { return false; }
};

// ---- Size constraints -----------------------------------------------------------------------------------
class TSizeConstraints : public TPersistent {
  VCL_DECLARE_CLASS(TSizeConstraints, TPersistent)
public:
  explicit TSizeConstraints(TControl* Control) : control_(Control) {}
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  Integer GetMaxHeight() const { return maxHeight_; }
  void SetMaxHeight(Integer Value);
  Integer GetMaxWidth() const { return maxWidth_; }
  void SetMaxWidth(Integer Value);
  Integer GetMinHeight() const { return minHeight_; }
  void SetMinHeight(Integer Value);
  Integer GetMinWidth() const { return minWidth_; }
  void SetMinWidth(Integer Value);
  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

private:
  TNotifyEvent onChange_;
  void Change();
  TControl* control_;
  Integer maxHeight_ = 0, maxWidth_ = 0, minHeight_ = 0, minWidth_ = 0;  // 0: no limit
};

// ---- Drag and drop ---------------------------------------------------------------------------------------
// An image list whose image follows the mouse during a drag: a small top-most window shows image
// DragIndex with its hot spot under the cursor. The window shows only the image's own pixels,
// never takes the activation and lets the mouse through to the windows beneath it.
class TDragImageList : public TCustomImageList {
  VCL_DECLARE_CLASS(TDragImageList, TCustomImageList)
public:
  using TCustomImageList::TCustomImageList;
  ~TDragImageList() override;
  // The image dragged and its point that sits under the cursor; false for an index not in the list.
  bool SetDragImage(Integer Index, Integer HotSpotX, Integer HotSpotY);
  Integer GetDragIndex() const { return dragIndex_; }
  TPoint GetHotSpot() const { return hotSpot_; }
  // Starts dragging with the hot spot at (X, Y) of Window's client area (nullptr: the screen),
  // the image hidden until ShowDragImage; false when the list has no image DragIndex.
  bool BeginDrag(HWND Window, Integer X, Integer Y);
  // Moves the hot spot to (X, Y) in the coordinates BeginDrag was given.
  bool DragMove(Integer X, Integer Y);
  bool EndDrag();
  bool GetDragging() const { return window_ != nullptr; }
  void ShowDragImage();
  void HideDragImage();
  // Whether the image is on the screen now.
  bool GetDragImageShown() const { return shown_; }

private:
  static LRESULT ImageWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void PaintImage(HDC dc);

  Integer dragIndex_ = 0;
  TPoint hotSpot_;
  HWND window_ = nullptr;
  HWND lockWindow_ = nullptr;
  bool shown_ = false;
};

// The record CM_DRAG's LParam points to.
struct TDragRec {
  TPoint Pos;  // screen coordinates
  TDragObject* Source = nullptr;
  TControl* Target = nullptr;
  bool Docking = false;
};

// One drag operation. While it runs, a hidden window holds the mouse capture: mouse moves look for
// the target under the cursor (CM_DRAG dmDragEnter/Move/Leave, answered by the target's DragOver),
// releasing the left button drops on an accepting target (dmDragDrop), Esc or a lost capture
// cancels; the source hears the end through DoEndDrag.
class TDragObject : public TObject {
  VCL_DECLARE_CLASS(TDragObject, TObject)
public:
  ~TDragObject() override;
  TControl* GetDragTarget() const { return dragTarget_; }
  TPoint GetDragPos() const { return dragPos_; }
  bool GetCancelling() const { return cancelling_; }
  bool GetDropped() const { return dropped_; }
  // The cursor shown over a target that accepts (crDrag) or refuses (crNoDrop).
  virtual TCursor GetDragCursor(bool Accepted, Integer X, Integer Y);
  // The images shown while dragging (none by default); ShowDragImage and HideDragImage show and
  // hide them, as a target does while it paints.
  virtual TDragImageList* GetDragImages() { return nullptr; }
  virtual void ShowDragImage();
  virtual void HideDragImage();
  // What targets see as Source in DragOver and DragDrop.
  virtual TObject* GetSourceObject() { return this; }
  virtual void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) {}
  HWND GetDragHandle() const { return dragHandle_; }

private:
  friend struct TDragOperation;
  friend class TControl;
  TControl* dragTarget_ = nullptr;
  TPoint dragPos_;
  bool cancelling_ = false;
  bool dropped_ = false;
  HWND dragHandle_ = nullptr;
};

class TBaseDragControlObject : public TDragObject {
  VCL_DECLARE_CLASS(TBaseDragControlObject, TDragObject)
public:
  explicit TBaseDragControlObject(TControl* AControl) : control_(AControl) {}
  TControl* GetControl() const { return control_; }
  TObject* GetSourceObject() override;
  // The control's drag images.
  TDragImageList* GetDragImages() override;

private:
  TControl* control_;
};

// The drag object made for a control that starts a drag without one of its own: targets see the
// control as Source; it is freed when the drag ends.
class TDragControlObject : public TBaseDragControlObject {
  VCL_DECLARE_CLASS(TDragControlObject, TBaseDragControlObject)
public:
  using TBaseDragControlObject::TBaseDragControlObject;
  TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override;
};

// A docking drag (a control whose DragKind is dkDock): targets are dock sites, which see this object
// as Source in DockOver and DockDrop. DockRect is where the control would land, in screen
// coordinates: the site's area while over a site that accepts it, else the control's own size at
// the mouse (it would float).
class TDragDockObject : public TBaseDragControlObject {
  VCL_DECLARE_CLASS(TDragDockObject, TBaseDragControlObject)
public:
  using TBaseDragControlObject::TBaseDragControlObject;
  const TRect& GetDockRect() const { return dockRect_; }
  void SetDockRect(const TRect& Value) { dockRect_ = Value; }
  // Dropped where no site takes it.
  bool GetFloating() const { return floating_; }
  void SetFloating(bool Value) { floating_ = Value; }
  TObject* GetSourceObject() override { return this; }
  TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override;

private:
  TRect dockRect_;
  bool floating_ = false;
};

using TStartDockEvent = TEvent<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockOverEvent =
    TEvent<void(TObject* Sender, TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>;
using TDockDropEvent = TEvent<void(TObject* Sender, TDragDockObject* Source, Integer X, Integer Y)>;
using TGetSiteInfoEvent =
    TEvent<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect, TPoint MousePos, bool& CanDock)>;
using TUnDockEvent = TEvent<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;

// What CM_DOCKNOTIFICATION's LParam points to (WParam: the docked control): a message the docked
// control handled that its site may follow (CM_TEXTCHANGED, CM_VISIBLECHANGED).
struct TDockNotifyRec {
  UINT ClientMsg = 0;
  WPARAM MsgWParam = 0;
  LPARAM MsgLParam = 0;
  LRESULT Result = 0;
};

// The drag in progress (nullptr when none); CancelDrag ends it as cancelled.
TDragObject* DragObject();
void CancelDrag();
// Keeps the image of the drag in progress off the screen while it lives: a window paints
// meanwhile.
class TDragImageHidden {
public:
  TDragImageHidden();
  ~TDragImageHidden();
  TDragImageHidden(const TDragImageHidden&) = delete;
  TDragImageHidden& operator=(const TDragImageHidden&) = delete;

private:
  TDragImageList* images_ = nullptr;
};
// The control under the screen point: the deepest enabled (or any, with AllowDisabled) visible
// control there, or nullptr over windows that are not controls.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);

// ---- Hints --------------------------------------------------------------------------------------------
struct THintInfo {
  TControl* HintControl = nullptr;
  TClass HintWindowClass = nullptr;
  TPoint HintPos;  // screen
  Integer HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;  // in HintControl's client coordinates: moving inside keeps the hint
  TPoint CursorPos;  // in HintControl's client coordinates
  Integer ReshowTimeout = 0;
  Integer HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};

// ---- TControl ---------------------------------------------------------------------------------------------
using TWndMethod = TEvent<void(TMessage& Message)>;

class TControl : public TComponent {
  VCL_DECLARE_CLASS(TControl, TComponent)
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TControl>& M);

  // ---- messages ----
  // The control's message entry: message handlers by number, else DefaultHandler.
  virtual void WndProc(TMessage& Message);
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // Where the control's messages arrive (from the window and from Perform): its own WndProc
  // until another object takes the messages over, passes them on and finally gives them back.
  const TWndMethod& GetWindowProc() const { return windowProc_; }
  void SetWindowProc(const TWndMethod& Value) { windowProc_ = Value ? Value : OwnWindowProc(); }
  // The control's own message entry, as GetWindowProc answers it while nobody took it over.
  TWndMethod OwnWindowProc() { return TWndMethod::Bind<&TControl::WndProc>(this); }
  // Calls the handler the parent class of Self registered for the message (or DefaultHandler).
  template <class Self>
  void InheritedMessage(TMessage& Message) {
    if (auto h = FindMessageHandler(Self::inherited::StaticClass(), Message.Msg))
      h(this, Message);
    else
      DefaultHandler(Message);
  }

  // ---- parent and bounds ----
  TWinControl* GetParent() const { return parent_; }
  virtual void SetParent(TWinControl* Value);
  TComponent* GetParentComponent() override;
  bool HasParent() override { return true; }
  void SetParentComponent(TComponent* Value) override;
  Integer GetLeft() const { return left_; }
  Integer GetTop() const { return top_; }
  Integer GetWidth() const { return width_; }
  Integer GetHeight() const { return height_; }
  void SetLeft(Integer Value) { SetBounds(Value, top_, width_, height_); }
  void SetTop(Integer Value) { SetBounds(left_, Value, width_, height_); }
  void SetWidth(Integer Value) { SetBounds(left_, top_, Value, height_); }
  void SetHeight(Integer Value) { SetBounds(left_, top_, width_, Value); }
  // Applies the size constraints and CanResize, then moves the control (and its window).
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect GetBoundsRect() const { return Bounds(left_, top_, width_, height_); }
  void SetBoundsRect(const TRect& Value) { SetBounds(Value.Left, Value.Top, Value.GetWidth(), Value.GetHeight()); }
  virtual TRect GetClientRect();
  Integer GetClientWidth() { return GetClientRect().GetWidth(); }
  Integer GetClientHeight() { return GetClientRect().GetHeight(); }
  void SetClientWidth(Integer Value);
  void SetClientHeight(Integer Value);
  virtual TPoint GetClientOrigin();  // screen position of the client area's top left
  TPoint ClientToScreen(const TPoint& Point);
  TPoint ScreenToClient(const TPoint& Point);
  TAlign GetAlign() const { return align_; }
  void SetAlign(TAlign Value);
  TAnchors GetAnchors() const { return anchors_; }
  void SetAnchors(TAnchors Value);
  TSizeConstraints* GetConstraints() const { return constraints_.get(); }
  void SetConstraints(TSizeConstraints* Value) { constraints_->Assign(Value); }
  bool GetAutoSize() const { return autoSize_; }
  virtual void SetAutoSize(bool Value);
  // Records the distances the anchors keep, relative to the parent's present client size.
  void UpdateAnchorRules();
  void BringToFront();
  void SendToBack();

  // ---- state and appearance ----
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  virtual bool GetEnabled() const { return enabled_; }
  virtual void SetEnabled(bool Value);
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value);
  bool GetParentColor() const { return parentColor_; }
  void SetParentColor(bool Value);
  TFont* GetFont() const { return font_.get(); }
  void SetFont(TFont* Value) { font_->Assign(Value); }
  bool GetParentFont() const { return parentFont_; }
  void SetParentFont(bool Value);
  bool GetCtl3D() const { return ctl3D_; }
  void SetCtl3D(bool Value);
  bool GetParentCtl3D() const { return parentCtl3D_; }
  void SetParentCtl3D(bool Value);
  const String& GetHint() const { return hint_; }
  void SetHint(const String& Value) { hint_ = Value; }
  bool GetShowHint() const { return showHint_; }
  void SetShowHint(bool Value);
  bool GetParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool Value);
  TComponent* GetPopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TComponent* Value);
  TCursor GetCursor() const { return cursor_; }
  void SetCursor(TCursor Value);
  TDragMode GetDragMode() const { return dragMode_; }
  virtual void SetDragMode(TDragMode Value) { dragMode_ = Value; }
  TCursor GetDragCursor() const { return dragCursor_; }
  void SetDragCursor(TCursor Value) { dragCursor_ = Value; }
  TDragKind GetDragKind() const { return dragKind_; }
  void SetDragKind(TDragKind Value) { dragKind_ = Value; }
  TBiDiMode GetBiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode Value);
  bool GetParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool Value);
  bool IsRightToLeft() const { return biDiMode_ != bdLeftToRight; }
  // Mirrored layout: a right-to-left BiDiMode on a system locale that writes right to left
  // (SysLocale.MiddleEast); on any other locale such a BiDiMode changes the reading order only.
  bool UseRightToLeftAlignment() const;
  bool UseRightToLeftReading() const { return biDiMode_ != bdLeftToRight; }
  // The text of the control: Caption and Text are the same value (WM_SETTEXT for windows).
  String GetText();
  void SetText(const String& Value);
  String GetCaption() { return GetText(); }
  void SetCaption(const String& Value) { SetText(Value); }
  // Setting HelpContext or HelpKeyword (outside reading a description) also chooses HelpType.
  THelpContext GetHelpContext() const { return helpContext_; }
  void SetHelpContext(THelpContext Value);
  const String& GetHelpKeyword() const { return helpKeyword_; }
  void SetHelpKeyword(const String& Value);
  THelpType GetHelpType() const { return helpType_; }
  void SetHelpType(THelpType Value) { helpType_ = Value; }

  // What the control is (accepts children, captures the mouse, ...) and what it is doing now.
  TControlStyle GetControlStyle() const { return controlStyle_; }
  void SetControlStyle(TControlStyle Value) { controlStyle_ = Value; }
  TControlState GetControlState() const { return controlState_; }
  void SetControlState(TControlState Value) { controlState_ = Value; }
  // Visible here and on every parent (for a window: the window is shown).
  virtual bool GetShowing() const;

  // ---- actions ----
  TBasicAction* GetAction() const;
  void SetAction(TBasicAction* Value);
  TControlActionLink* GetActionLink() const { return actionLink_.get(); }
  // Asks the linked action to update itself (called while the application is idle).
  virtual void InitiateAction();
  // An action no handler took reaches the focused control of the active form, then the form:
  // each runs (or updates) it when the action handles it as its target. True when it did.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);

  // ---- painting ----
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }

  // ---- mouse ----
  bool GetMouseCapture() const;
  void SetMouseCapture(bool Value);
  virtual bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos);
  virtual void MouseWheelHandler(TMessage& Message);

  // ---- drag and drop ----
  // Starts dragging the control: at once, or once the mouse moved Threshold pixels (-1: the
  // mouse's DragThreshold).
  void BeginDrag(bool Immediate, Integer Threshold = -1);
  void EndDrag(bool Drop);
  bool Dragging() const;
  virtual void DragDrop(TObject* Source, Integer X, Integer Y);

  // ---- docking ----
  // The dock site the control is docked in (nullptr: not docked).
  TWinControl* GetHostDockSite() const { return hostDockSite_; }
  // Docks into NewDockSite (nullptr: leaves the site without a parent, placed at ARect): the old
  // site hears CM_UNDOCKCLIENT first and DoRemoveDockClient last, after the new site has taken the
  // control (DoAddDockClient, ARect in screen coordinates).
  virtual void Dock(TWinControl* NewDockSite, const TRect& ARect);
  // Docks as if dropped in the middle of NewDockSite; false when the site (DockOver) or the old
  // site (OnUnDock) refuses.
  bool ManualDock(TWinControl* NewDockSite);
  // Undocks into a floating form of FloatingDockSiteClass at ScreenPos; false when the old site's
  // OnUnDock refuses.
  bool ManualFloat(const TRect& ScreenPos);
  // The class of the form a floating control lives in (its constructor takes the owner).
  TClass GetFloatingDockSiteClass() const { return floatingDockSiteClass_; }
  void SetFloatingDockSiteClass(TClass Value) { floatingDockSiteClass_ = Value; }

  // ---- misc ----
  // The control at the client point among this one's children; nullptr for none.
  TCustomForm* GetParentForm() const;
  virtual void Click();
  virtual void DblClick();

  // ---- events ----
  TNotifyEvent GetOnClick() const { return onClick_; }
  void SetOnClick(const TNotifyEvent& Value) { onClick_ = Value; }
  TNotifyEvent GetOnDblClick() const { return onDblClick_; }
  void SetOnDblClick(const TNotifyEvent& Value) { onDblClick_ = Value; }
  TMouseEvent GetOnMouseDown() const { return onMouseDown_; }
  void SetOnMouseDown(const TMouseEvent& Value) { onMouseDown_ = Value; }
  TMouseEvent GetOnMouseUp() const { return onMouseUp_; }
  void SetOnMouseUp(const TMouseEvent& Value) { onMouseUp_ = Value; }
  TMouseMoveEvent GetOnMouseMove() const { return onMouseMove_; }
  void SetOnMouseMove(const TMouseMoveEvent& Value) { onMouseMove_ = Value; }
  TMouseWheelEvent GetOnMouseWheel() const { return onMouseWheel_; }
  void SetOnMouseWheel(const TMouseWheelEvent& Value) { onMouseWheel_ = Value; }
  TMouseWheelUpDownEvent GetOnMouseWheelDown() const { return onMouseWheelDown_; }
  void SetOnMouseWheelDown(const TMouseWheelUpDownEvent& Value) { onMouseWheelDown_ = Value; }
  TMouseWheelUpDownEvent GetOnMouseWheelUp() const { return onMouseWheelUp_; }
  void SetOnMouseWheelUp(const TMouseWheelUpDownEvent& Value) { onMouseWheelUp_ = Value; }
  TNotifyEvent GetOnResize() const { return onResize_; }
  void SetOnResize(const TNotifyEvent& Value) { onResize_ = Value; }
  TCanResizeEvent GetOnCanResize() const { return onCanResize_; }
  void SetOnCanResize(const TCanResizeEvent& Value) { onCanResize_ = Value; }
  TConstrainedResizeEvent GetOnConstrainedResize() const { return onConstrainedResize_; }
  void SetOnConstrainedResize(const TConstrainedResizeEvent& Value) { onConstrainedResize_ = Value; }
  TContextPopupEvent GetOnContextPopup() const { return onContextPopup_; }
  void SetOnContextPopup(const TContextPopupEvent& Value) { onContextPopup_ = Value; }
  TDragOverEvent GetOnDragOver() const { return onDragOver_; }
  void SetOnDragOver(const TDragOverEvent& Value) { onDragOver_ = Value; }
  TDragDropEvent GetOnDragDrop() const { return onDragDrop_; }
  void SetOnDragDrop(const TDragDropEvent& Value) { onDragDrop_ = Value; }
  TStartDragEvent GetOnStartDrag() const { return onStartDrag_; }
  void SetOnStartDrag(const TStartDragEvent& Value) { onStartDrag_ = Value; }
  TEndDragEvent GetOnEndDrag() const { return onEndDrag_; }
  void SetOnEndDrag(const TEndDragEvent& Value) { onEndDrag_ = Value; }
  TStartDockEvent GetOnStartDock() const { return onStartDock_; }
  void SetOnStartDock(const TStartDockEvent& Value) { onStartDock_ = Value; }
  TEndDragEvent GetOnEndDock() const { return onEndDock_; }
  void SetOnEndDock(const TEndDragEvent& Value) { onEndDock_ = Value; }
  // Fired on CM_MOUSEENTER / CM_MOUSELEAVE.
  TNotifyEvent GetOnMouseEnter() const { return onMouseEnter_; }
  void SetOnMouseEnter(const TNotifyEvent& Value) { onMouseEnter_ = Value; }
  TNotifyEvent GetOnMouseLeave() const { return onMouseLeave_; }
  void SetOnMouseLeave(const TNotifyEvent& Value) { onMouseLeave_ = Value; }

  // Public so that a control made of an outer frame and a control inside it can pass a drag's
  // cancellation on, and answer with the images of the control inside.
  virtual void DragCanceled() {}
  virtual TDragImageList* GetDragImages() { return nullptr; }

protected:
  friend class TWinControl;
  friend class TSizeConstraints;
  friend class TApplication;
  friend class TControlCanvas;
  friend struct TDragOperation;
  friend class TBaseDragControlObject;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void BeforeDestruction() override;

  // Bounds.
  virtual bool CanResize(Integer& NewWidth, Integer& NewHeight);
  virtual bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) { return true; }
  virtual void ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight);
  void CheckNewSize(Integer& NewWidth, Integer& NewHeight);
  virtual void Resize();
  virtual void RequestAlign();
  virtual void AdjustSize();
  void DoAutoSize();
  virtual void ChangeScale(Integer M, Integer D);
  // The window's own bounds changed (WM_WINDOWPOSCHANGED): take them without moving it again.
  void UpdateBoundsRect(const TRect& R);
  virtual void SetZOrder(bool TopMost);

  // Tells the control (CM_CHANGED, LParam the control) that its value changed.
  void Changed();

  // Text, font, colour notifications.
  virtual String GetTextValue() { return text_; }
  virtual void SetTextValue(const String& Value);
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  void DoActionChange(TObject* Sender);
  // The class of the control's action link (its virtual constructor takes the control).
  virtual TClass GetActionLinkClass();

  // Mouse and keys.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos);
  virtual void DoContextPopup(const TPoint& MousePos, bool& Handled);
  virtual IPopupMenu* GetPopupMenuIntf();

  // Drag and drop.
  virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, Integer X, Integer Y);
  // A docking drag starts (OnStartDock) and ends (OnEndDock; Target nullptr: cancelled or refused).
  virtual void DoStartDock(TDragObject*& DragObject);
  virtual void DoEndDock(TObject* Target, Integer X, Integer Y);
  // Tells the dock site of a message the control handled (CM_DOCKNOTIFICATION).
  void SendDockNotification(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  void BeginAutoDrag() { BeginDrag(false, -1); }

  // Painting (graphic controls: on the parent's device context).
  virtual void Paint() {}

  // The window the control draws on: its own, or its parent's for graphic controls.
  virtual HWND GetDeviceWindow();

  // ---- message handlers ----
  void WMLButtonDown(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMRButtonDown(TMessage& Message);
  void WMRButtonDblClk(TMessage& Message);
  void WMRButtonUp(TMessage& Message);
  void WMMButtonDown(TMessage& Message);
  void WMMButtonDblClk(TMessage& Message);
  void WMMButtonUp(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  void WMMouseWheel(TMessage& Message);
  void WMContextMenu(TMessage& Message);
  void WMCancelMode(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMParentFontChanged(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);
  void CMParentCtl3DChanged(TMessage& Message);
  void CMParentShowHintChanged(TMessage& Message);
  void CMParentBiDiModeChanged(TMessage& Message);
  void CMHitTest(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMHintShow(TMessage& Message);
  void CMMouseWheel(TMessage& Message);
  void CMDrag(TMessage& Message);
  void CMTextChanged(TMessage& Message) {}
  void WMGetText(TMessage& Message);
  void WMGetTextLength(TMessage& Message);
  void WMSetText(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);

  TWinControl* parent_ = nullptr;
  Integer left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::unique_ptr<TFont> font_;
  String text_;

private:
  TControlStyle controlStyle_;
  TControlState controlState_;
  TNotifyEvent onClick_;
  TNotifyEvent onDblClick_;
  TMouseEvent onMouseDown_;
  TMouseEvent onMouseUp_;
  TMouseMoveEvent onMouseMove_;
  TMouseWheelEvent onMouseWheel_;
  TMouseWheelUpDownEvent onMouseWheelDown_;
  TMouseWheelUpDownEvent onMouseWheelUp_;
  TNotifyEvent onResize_;
  TCanResizeEvent onCanResize_;
  TConstrainedResizeEvent onConstrainedResize_;
  TContextPopupEvent onContextPopup_;
  TDragOverEvent onDragOver_;
  TDragDropEvent onDragDrop_;
  TStartDragEvent onStartDrag_;
  TEndDragEvent onEndDrag_;
  TStartDockEvent onStartDock_;
  TEndDragEvent onEndDock_;
  TNotifyEvent onMouseEnter_;
  TNotifyEvent onMouseLeave_;
  // Sets a Parent* switch; switching it on takes the parent's value again (ChangedMessage).
  void SetParentFlag(bool& Flag, bool Value, UINT ChangedMessage);
  bool SurvivesDefaultHandler(TMessage& Message);
  void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TMessage& Message, TMouseButton Button);
  void FontChanged(TObject*);
  void SetParentValue(TWinControl* Value);
  void AnchorToParent(const TRect& ParentClient);
  TWndMethod windowProc_;

  TAlign align_ = alNone;
  TAnchors anchors_{akLeft, akTop};
  std::unique_ptr<TSizeConstraints> constraints_;
  bool autoSize_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clWindow;
  bool parentColor_ = true;
  bool parentFont_ = true;
  bool ctl3D_ = true;
  bool parentCtl3D_ = true;
  String hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TComponent* popupMenu_ = nullptr;
  TCursor cursor_ = crDefault;
  TDragMode dragMode_ = dmManual;
  TCursor dragCursor_ = crDrag;
  TDragKind dragKind_ = dkDrag;
  TBiDiMode biDiMode_ = bdLeftToRight;
  bool parentBiDiMode_ = true;
  THelpContext helpContext_ = 0;
  String helpKeyword_;
  THelpType helpType_ = htContext;
  Integer wheelAccumulator_ = 0;
  std::unique_ptr<TControlActionLink> actionLink_;
  TWinControl* hostDockSite_ = nullptr;
  TClass floatingDockSiteClass_ = nullptr;
  // Anchors: the bounds and the parent's client size they were recorded against.
  TRect anchorBounds_;
  TSize anchorParentSize_;
  bool anchorsRecorded_ = false;
  bool anchoring_ = false;
};

// ---- TWinControl ------------------------------------------------------------------------------------------
struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  Integer X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASS WindowClass;
  String WinClassName;
};

class TWinControl : public TControl {
  VCL_DECLARE_CLASS(TWinControl, TControl)
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TWinControl>& M);

  // ---- window ----
  HWND GetHandle();  // creates the window when there is none yet
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded();
  HWND GetParentWindow() const { return parentWindow_; }
  void SetParentWindow(HWND Value);
  // Destroys the window (keeping the control) and makes it again when it is shown.
  void RecreateWnd();
  // The window procedure of the window class (or of the subclassed built-in class).
  WNDPROC GetDefWndProc() const { return defWndProc_; }
  static TWinControl* FindControl(HWND Handle);

  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  // The window's entry: WndProc inside an exception frame (exceptions go to the application).
  void MainWndProc(TMessage& Message);

  // ---- children ----
  Integer GetControlCount() const { return static_cast<Integer>(controls_.size()); }
  TControl* GetControl(Integer Index) const { return controls_[size_t(Index)]; }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(TControl* Control) const;
  // The child (graphic or windowed) at the client point: visible ones, enabled ones unless
  // AllowDisabled; AllLevels looks inside windowed children too.
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllLevels = false);
  // Sends the message to every child (stops at a non-zero Result).
  void Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);
  // Mirrors the children for right-to-left reading: each moves to the other side of the client
  // area, and alLeft and alRight change places; AllLevels mirrors the windowed children's too.
  // A control that places its children itself mirrors its own layout instead.
  virtual void FlipChildren(bool AllLevels);
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;

  // ---- layout ----
  void DisableAlign() { ++alignLevel_; }
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return alignLevel_ > 0; }
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  TRect GetClientRect() override;
  TPoint GetClientOrigin() override;
  Integer GetBorderWidth() const { return borderWidth_; }
  void SetBorderWidth(Integer Value);
  TBevelEdges GetBevelEdges() const { return bevelEdges_; }
  void SetBevelEdges(TBevelEdges Value);
  TBevelCut GetBevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut GetBevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut Value);
  TBevelKind GetBevelKind() const { return bevelKind_; }
  void SetBevelKind(TBevelKind Value);
  TBevelWidth GetBevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(TBevelWidth Value);
  // csParentBackground in the control style.
  bool GetParentBackground() const { return GetControlStyle().Contains(csParentBackground); }
  void SetParentBackground(bool Value);
  bool GetDoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool Value) { doubleBuffered_ = Value; }
  TBrush* GetBrush() const { return brush_.get(); }
  TImeMode GetImeMode() const { return imeMode_; }
  void SetImeMode(TImeMode Value) { imeMode_ = Value; }
  const TImeName& GetImeName() const { return imeName_; }
  void SetImeName(const TImeName& Value) { imeName_ = Value; }

  // ---- focus ----
  // The control and its parents below its form are visible and enabled (the form need not be).
  virtual bool CanFocus();
  virtual bool Focused();
  virtual void SetFocus();
  bool GetTabStop() const { return tabStop_; }
  void SetTabStop(bool Value);
  Integer GetTabOrder() const;
  void SetTabOrder(Integer Value);
  // The windowed controls in tab order, depth first.
  virtual void GetTabOrderList(std::vector<TWinControl*>& List);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  void SelectFirst();

  bool GetShowing() const override { return showing_; }
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void PaintTo(HDC DC, Integer X, Integer Y);

  void InitiateAction() override;

  // ---- docking ----
  // A dock site takes controls dragged with DragKind dkDock.
  bool GetDockSite() const { return dockSite_; }
  void SetDockSite(bool Value) { dockSite_ = Value; }
  Integer GetDockClientCount() const { return static_cast<Integer>(dockClients_.size()); }
  TControl* GetDockClients(Integer Index) const;
  // The site's answer while a docking drag is over it: DockRect becomes its client area, then
  // OnDockOver decides (accepted unless it refuses).
  virtual void DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
  // The drop: CM_DOCKCLIENT docks the control (a site may make a home for it first), then
  // OnDockDrop.
  virtual void DockDrop(TDragDockObject* Source, Integer X, Integer Y);
  // Whether the site takes Client with the mouse at MousePos (screen): InfluenceRect, the area
  // where it does, starts as the site's window rectangle; OnGetSiteInfo may change both.
  virtual void GetSiteInfo(TControl* Client, TRect& InfluenceRect, const TPoint& MousePos, bool& CanDock);

  TNotifyEvent GetOnEnter() const { return onEnter_; }
  void SetOnEnter(const TNotifyEvent& Value) { onEnter_ = Value; }
  TNotifyEvent GetOnExit() const { return onExit_; }
  void SetOnExit(const TNotifyEvent& Value) { onExit_ = Value; }
  TKeyEvent GetOnKeyDown() const { return onKeyDown_; }
  void SetOnKeyDown(const TKeyEvent& Value) { onKeyDown_ = Value; }
  TKeyEvent GetOnKeyUp() const { return onKeyUp_; }
  void SetOnKeyUp(const TKeyEvent& Value) { onKeyUp_ = Value; }
  TKeyPressEvent GetOnKeyPress() const { return onKeyPress_; }
  void SetOnKeyPress(const TKeyPressEvent& Value) { onKeyPress_ = Value; }
  TDockDropEvent GetOnDockDrop() const { return onDockDrop_; }
  void SetOnDockDrop(const TDockDropEvent& Value) { onDockDrop_ = Value; }
  TDockOverEvent GetOnDockOver() const { return onDockOver_; }
  void SetOnDockOver(const TDockOverEvent& Value) { onDockOver_ = Value; }
  TGetSiteInfoEvent GetOnGetSiteInfo() const { return onGetSiteInfo_; }
  void SetOnGetSiteInfo(const TGetSiteInfoEvent& Value) { onGetSiteInfo_ = Value; }
  TUnDockEvent GetOnUnDock() const { return onUnDock_; }
  void SetOnUnDock(const TUnDockEvent& Value) { onUnDock_ = Value; }

protected:
  friend class TControl;
  friend class TCustomForm;
  friend class TApplication;
  friend struct TDragOperation;

  // The setter of a property the window's style carries: stores Value in Field and makes the
  // window again when it changed.
  template <class T>
  void SetAndRecreate(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    RecreateWnd();
  }

  void Loaded() override;
  void BeforeDestruction() override;

  // ---- window creation ----
  virtual void CreateParams(TCreateParams& Params);
  // Makes Params use the built-in window class ClassName, whose procedure becomes DefWndProc.
  void CreateSubClass(TCreateParams& Params, const String& ClassName);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void CreateHandle();
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  void DestroyHandle();
  void UpdateShowing();
  void UpdateControlState();
  // Fills the background (WM_ERASEBKGND) with the brush.
  virtual void PaintWindow(HDC DC);
  void PaintHandler(TMessage& Message);
  // Paints the graphic children (from First on, nullptr: all) onto DC.
  void PaintControls(HDC DC, TControl* First);
  // The client area left to aligned children: minus the border width and the bevels.
  virtual void AdjustClientRect(TRect& Rect);
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void ChangeScale(Integer M, Integer D) override;
  // Scales the children (bounds, and the fonts of their own) by M / D; the control stays as it is.
  void ScaleControls(Integer M, Integer D);
  void SetZOrder(bool TopMost) override;
  HWND GetDeviceWindow() override;
  // The window the new child's window goes after in the z-order.
  HWND PrecedingWindow(TWinControl* Control) const;

  // ---- keyboard ----
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void KeyPress(WideChar& Key);
  bool DoKeyDown(TMessage& Message);
  bool DoKeyUp(TMessage& Message);
  bool DoKeyPress(TMessage& Message);
  virtual void DoEnter();
  virtual void DoExit();
  // Shortcuts of the control's pop-up menus, its form and the application.
  bool IsMenuKey(TMessage& Message);

  // ---- docking ----
  // The docked control comes in: by default it becomes a child filling ARect (screen).
  virtual void DoAddDockClient(TControl* Client, const TRect& ARect);
  // The docked control has gone (it is no longer a child here).
  virtual void DoRemoveDockClient(TControl* Client) {}
  // Whether Client may leave for NewTarget (nullptr: floating): OnUnDock.
  virtual bool DoUnDock(TWinControl* NewTarget, TControl* Client);
  void CMDrag(TMessage& Message);
  // WParam: the TDragDockObject; the default docks its control into this site.
  void CMDockClient(TMessage& Message);

  // ---- message handlers ----
  void WMPaint(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMSetFocus(TMessage& Message) { DefaultHandler(Message); }
  void WMKillFocus(TMessage& Message) { DefaultHandler(Message); }
  void WMKeyDown(TMessage& Message);
  void WMKeyUp(TMessage& Message);
  void WMChar(TMessage& Message);
  void WMSysKeyDown(TMessage& Message);
  void WMSysKeyUp(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMMove(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void WMCommand(TMessage& Message);
  void WMNotify(TMessage& Message);
  void WMCtlColor(TMessage& Message);
  void WMDrawItem(TMessage& Message);
  void WMMeasureItem(TMessage& Message);
  void WMSetCursor(TMessage& Message);
  void WMNCDestroy(TMessage& Message);
  void WMNCHitTest(TMessage& Message);
  void WMNCLButtonDown(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void CNKeyDown(TMessage& Message);
  void CNKeyUp(TMessage& Message);
  void CNChar(TMessage& Message);
  void CNSysKeyDown(TMessage& Message);
  void CNSysChar(TMessage& Message);
  void CMEnter(TMessage& Message) { DoEnter(); }
  void CMExit(TMessage& Message) { DoExit(); }
  void CMDialogKey(TMessage& Message) { Broadcast(Message); }
  void CMDialogChar(TMessage& Message) { Broadcast(Message); }
  void CMFocusChanged(TMessage& Message) { Broadcast(Message); }
  void CMShowingChanged(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  void CMShowHintChanged(TMessage& Message) { NotifyControls(CM_PARENTSHOWHINTCHANGED); }
  void CMBiDiModeChanged(TMessage& Message) { NotifyControls(CM_PARENTBIDIMODECHANGED); }
  void CMBorderChanged(TMessage& Message);
  void CMRecreateWnd(TMessage& Message) { RecreateWnd(); }
  void CMChildKey(TMessage& Message);
  void CMWantSpecialKey(TMessage& Message) { Message.Result = 0; }
  void CMSysColorChange(TMessage& Message) { NotifyControls(CM_SYSCOLORCHANGE); }
  void WMSysColorChange(TMessage& Message);
  void CMInvalidate(TMessage& Message);
  // While the window exists it holds the text (the user may edit it there).
  String GetTextValue() override;
  void SetTextValue(const String& Value) override;
  void WMSetText(TMessage& Message);
  void WMGetText(TMessage& Message);
  void WMGetTextLength(TMessage& Message);
  // A scroll bar control's notification goes back to it as CN_HSCROLL / CN_VSCROLL.
  void WMHScroll(TMessage& Message);
  void WMVScroll(TMessage& Message);

  HWND handle_ = nullptr;
  WNDPROC defWndProc_;

private:
  TNotifyEvent onEnter_;
  TNotifyEvent onExit_;
  TKeyEvent onKeyDown_;
  TKeyEvent onKeyUp_;
  TKeyPressEvent onKeyPress_;
  TDockDropEvent onDockDrop_;
  TDockOverEvent onDockOver_;
  TGetSiteInfoEvent onGetSiteInfo_;
  TUnDockEvent onUnDock_;
  friend LRESULT InitWndProc(HWND, UINT, WPARAM, LPARAM);
  void DoAlign(TAlign AAlign, TControl* AControl, TRect& Rect);
  void AlignControl(TControl* AControl);
  bool IsControlMouseMsg(TMessage& Message);
  bool IsKeyPreviewed(TMessage& Message, bool (TWinControl::*FormStep)(TMessage& Message));
  void ReflectToChild(TMessage& Message, HWND Child);
  void ApplyWindowBounds();

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  std::unique_ptr<TBrush> brush_;
  WNDPROC objectInstance_;
  HWND parentWindow_ = nullptr;
  bool showing_ = false;
  bool tabStop_ = false;
  Integer alignLevel_ = 0;
  Integer borderWidth_ = 0;
  TBevelEdges bevelEdges_{beLeft, beTop, beRight, beBottom};
  TBevelCut bevelInner_ = bvRaised;
  TBevelCut bevelOuter_ = bvLowered;
  TBevelKind bevelKind_ = bkNone;
  Integer bevelWidth_ = 1;
  bool doubleBuffered_ = false;
  TImeMode imeMode_ = imDontCare;
  TImeName imeName_;
  bool dockSite_ = false;
  std::vector<TControl*> dockClients_;
};

// ---- Canvases and painted controls ---------------------------------------------------------------------------
// A canvas over a control: its own window's DC, or for a graphic control the parent's DC moved to
// the control's origin and clipped to its bounds. The DC is acquired on first use and released
// when the message that needed it is done (or on SetHandle(nullptr) after painting).
class TControlCanvas : public TCanvas {
  VCL_DECLARE_CLASS(TControlCanvas, TCanvas)
public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* GetControl() const { return control_; }
  void SetControl(TControl* Value);
  // Releases the DC this canvas acquired itself.
  void FreeHandle();
  void UpdateTextFlags();
  // Lends DC to the canvas, with the control's font and colour, while Paint runs (WM_PAINT of
  // a control that paints itself); the canvas is locked meanwhile and let go afterwards.
  template <class F>
  void PaintOn(HDC DC, F&& Paint);

protected:
  void CreateHandle() override;

private:
  TControl* control_ = nullptr;
  HDC deviceContext_ = nullptr;
  HWND window_ = nullptr;
};

template <class F>
void TControlCanvas::PaintOn(HDC DC, F&& Paint) {
  Lock();
  auto unlock = Finally([this] {
    SetHandle(nullptr);
    Unlock();
  });
  FreeHandle();
  SetHandle(DC);
  GetFont()->Assign(control_->GetFont());
  GetBrush()->SetColor(control_->GetColor());
  UpdateTextFlags();
  Paint();
}

// Releases the DCs that control canvases acquired outside painting; runs after every message.
void FreeDeviceContexts();

class TGraphicControl : public TControl {
  VCL_DECLARE_CLASS(TGraphicControl, TControl)
public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  static void DescribeMessages(TMessageMapBuilder<TGraphicControl>& M);
  TCanvas* GetCanvas() const { return canvas_.get(); }

protected:
  void WMPaint(TMessage& Message);

private:
  std::unique_ptr<TControlCanvas> canvas_;
};

class TCustomControl : public TWinControl {
  VCL_DECLARE_CLASS(TCustomControl, TWinControl)
public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* GetCanvas() const { return canvas_.get(); }

protected:
  // Paint with the canvas on the paint DC.
  void PaintWindow(HDC DC) override;

private:
  std::unique_ptr<TControlCanvas> canvas_;
};

// ---- Mouse ---------------------------------------------------------------------------------------------------
class TMouse {
public:
  TPoint GetCursorPos() const;
  void SetCursorPos(const TPoint& Value);
  HWND GetCapture() const { return ::GetCapture(); }
  void SetCapture(HWND Value);
  bool GetDragImmediate() const { return dragImmediate_; }
  void SetDragImmediate(bool Value) { dragImmediate_ = Value; }
  Integer GetDragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(Integer Value) { dragThreshold_ = Value; }
  bool GetMousePresent() const { return true; }
  bool GetWheelPresent() const { return true; }
  Integer GetWheelScrollLines() const { return wheelScrollLines_; }
  void SetWheelScrollLines(Integer Value) { wheelScrollLines_ = Value; }

private:
  bool dragImmediate_ = true;
  Integer dragThreshold_ = 5;
  Integer wheelScrollLines_ = 3;
};
extern TMouse* Mouse;

// The control that holds the mouse capture (graphic controls capture through their parent).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Value);
// The control whose window is Handle, or nullptr.
TWinControl* FindControl(HWND Handle);
// The windowed control of Handle or of its nearest ancestor window that is one.
TWinControl* FindVCLWindow(const TPoint& Pos);
TCustomForm* GetParentForm(const TControl* Control);
// As GetParentForm, but EInvalidOperation "Control '<name>' has no parent window" without one.
TCustomForm* ValidParentForm(const TControl* Control);
// Input methods by name and by conversion mode. The desktop's input method follows the window
// with the keyboard focus by itself and offers no switching by name or mode, so both calls
// deliberately change nothing: typing and committed compositions reach every window as before.
void SetImeName(const TImeName& Name);
void SetImeMode(HWND Window, TImeMode Mode);
// The mouse went down elsewhere: the active control of Sender's form ends what it has open
// (CM_CANCELMODE, with Sender in LParam).
void SendCancelMode(TControl* Sender);

// The action link of a control: the caption, enabled state, hint, visibility, help context and
// OnClick (from OnExecute) follow the action while the control's value equals the action's.
class TControlActionLink : public TActionLink {
  VCL_DECLARE_CLASS(TControlActionLink, TActionLink)
public:
  using CreateArg = TControl*;
  explicit TControlActionLink(TControl* AClient) : TActionLink(AClient), client_(AClient) {}
  bool IsCaptionLinked() override;
  bool IsEnabledLinked() override;
  bool IsHelpContextLinked() override;
  bool IsHintLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  void SetCaption(const String& Value) override;
  void SetEnabled(bool Value) override;
  void SetHelpContext(Integer Value) override;
  void SetHint(const String& Value) override;
  void SetVisible(bool Value) override;
  void SetOnExecute(const TNotifyEvent& Value) override;

protected:
  TControl* client_;
};
