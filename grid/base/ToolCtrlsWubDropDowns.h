#pragma once
// The drop-down windows editors and grid cells open below (or above) themselves: the placement
// that keeps them inside the monitor's work area, the size grip in a corner, the owner-drawn
// pop-up list with pluggable item objects, the recent-values list and its list box, and the
// special first row of lookup lists.
//
// A drop-down is a child window placed on the desktop: it never takes the activation or the focus
// from the editor it drops down from. The editor keeps the keys and hands the list those it wants
// it to see; the list tells the editor to close through IDropDownOwnerWub.

#include <functional>
#include <memory>

#include "grid/base/ToolCtrlsWub.h"
#include "platform/rtl/Interfaces.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"

// Sent to a drop-down window once placed; wParam is where its size grip belongs (0 left, 1 right,
// 2 top, 3 bottom).
constexpr UINT WM_DROPDOWNPLACED_WUB = WM_USER + 100;
// Posted by a drop-down window to itself: close later, without accepting, through the owner.
constexpr UINT WM_CLOSEUPLATER_WUB = WM_USER + 101;

// What the editors owning a drop-down window offer it. A drop-down asks its Owner each time and
// does nothing when the owner does not offer this.
class IDropDownOwnerWub {
public:
  static constexpr GUID Iid{0xB64255B5, 0x386A, 0x4524, {0x8B, 0xC7, 0x7F, 0x49, 0xDD, 0xB4, 0x10, 0xF4}};
  virtual ~IDropDownOwnerWub() = default;
  // Closes the drop-down; takes its value when Accept.
  virtual void CloseUp(bool Accept) = 0;
};

// Asks Owner, the component a drop-down belongs to, to close it; nothing when the owner offers no
// IDropDownOwnerWub.
void CloseDropDown(TComponent* Owner, bool Accept);
// The special-key query (CM_WANTSPECIALKEY) of a drop-down that may have the focus: Enter and Esc
// close it, accepting on Enter, when its owner offers IDropDownOwnerWub. True when taken.
bool TakeDropDownCloseKey(TComponent* Owner, TMessage& Message);
// The keys a drop-down window asks for (WM_GETDLGCODE) besides those of its class.
constexpr LRESULT DropDownDialogCodes = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;

// ---- Following the mouse ------------------------------------------------------------------------
// The windowing system tells the window under a resting mouse that the mouse moved, at the point
// where it rests, whenever windows change under it: a drop-down shown there hears such a move
// first. A drop-down that follows the mouse takes only the moves that brought the mouse to another
// point, so that one shown under the resting mouse keeps its selection until the mouse moves.
class TMouseMoveFilterWub {
public:
  // Hands on the drop-down's WM_WINDOWPOSCHANGED: a window shown notes where the mouse rests.
  void WindowPosChanged(const TMessage& Message);
  // Whether a move to Screen (a point on the screen) brought the mouse there; notes the point.
  bool TakeMove(const TPoint& Screen);

private:
  TPoint last_{-1, -1};
};

// ---- Placement ---------------------------------------------------------------------------------
// Places DropDown next to MasterRect (screen coordinates) inside the work area of the monitor
// nearest to it: below when it fits there, else above when it fits there, else on the side with
// more room, shrunk to that room; narrowed to the work area's width and moved inside it. Tells
// the window the grip sides (vertical, then horizontal) by WM_DROPDOWNPLACED_WUB and answers the
// top-left screen point; the window's size is set here, its position is the caller's to set.
TPoint PositionDropDownForRect(const TRect& MasterRect, TWinControl* DropDown, TAlignment Align);
// The same for the master control's bounds on the screen.
TPoint PositionDropDownForControl(TControl* Master, TWinControl* DropDown, TAlignment Align);
// Moves DropDown to At (its top-left screen point) and shows it above every other window without
// taking the activation: a form raised after the window was made (shown again, or activated)
// stays below it.
void ShowDropDownAt(TWinControl* DropDown, const TPoint& At);
// Hides DropDown, from the screen too: its window lies on the desktop, so hiding the control
// alone leaves it shown when the form it drops from has already gone (closed with it dropped).
void HideDropDown(TWinControl* DropDown);

// ---- Frames ------------------------------------------------------------------------------------
// A drop-down window draws a frame of its own around its client area: its WM_NCCALCSIZE answer
// shrinks by FrameWidth on each side (after the default handling), and its WM_NCPAINT hands the
// window's device context and whole rectangle to DrawBorder.
void ShrinkClientByFrame(TMessage& Message, Integer FrameWidth);
void PaintWindowFrame(HWND Window, const std::function<void(HDC DC, TRect Rect)>& DrawBorder);
// A raised-outer edge and, with Ctl3D, a raised-inner edge inside it.
void DrawRaisedFrame(HDC DC, TRect Rect, bool Ctl3D);

// ---- Size grip ---------------------------------------------------------------------------------
enum TSizeGripCornerWub { sgcTopLeftWub, sgcTopRightWub, sgcBottomRightWub, sgcBottomLeftWub };
VCL_ENUM_TYPEINFO(TSizeGripCornerWub, "sgcTopLeftWub", "sgcTopRightWub", "sgcBottomRightWub", "sgcBottomLeftWub")

// Dragging it resizes its parent (a drop-down window) within the desktop's work area.
class TSizeGripWub : public TCustomControl {
  VCL_DECLARE_CLASS(TSizeGripWub, TCustomControl)
public:
  explicit TSizeGripWub(TComponent* AOwner);

  TSizeGripCornerWub GetCorner() const { return corner_; }
  void SetCorner(TSizeGripCornerWub Value);
  bool GetTriangular() const { return triangular_; }
  void SetTriangular(bool Value);
  void MoveToCorner();
  // Side 0 left, 1 right, 2 top, 3 bottom: the grip moves to the corner on that side.
  void FlipToSide(Integer Side);
  // Shows or hides the window without touching Visible.
  void ShowGrip(bool Value);
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

  TNotifyEvent GetOnParentResize() const { return onParentResize_; }
  void SetOnParentResize(const TNotifyEvent& Value) { onParentResize_ = Value; }

protected:
  void CreateWnd() override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  virtual void DragResize(const TPoint& ScreenPos);

private:
  TNotifyEvent onParentResize_;
  bool IsOnRight() const { return corner_ == sgcTopRightWub || corner_ == sgcBottomRightWub; }
  bool IsAtBottom() const { return corner_ == sgcBottomRightWub || corner_ == sgcBottomLeftWub; }
  void UpdateRegion();

  TPoint initialPos_;
  bool internalMove_ = false;
  TPoint lastPos_;
  Integer parentClientWidth_ = 0, parentClientHeight_ = 0, parentWidth_ = 0, parentHeight_ = 0;
  TRect parentScreenRect_;  // at the press
  TSizeGripCornerWub corner_ = sgcBottomRightWub;
  bool triangular_ = true;
};

// ---- Pop-up list box -----------------------------------------------------------------------------
class TPopupListboxWub;

// The behaviour of one item of a pop-up list, placed in the list's Items objects.
class TPopupListboxItemWub : public TObject {
  VCL_DECLARE_CLASS(TPopupListboxItemWub, TObject)
public:
  virtual bool IsFocusable(TPopupListboxWub* Listbox, Integer Index);
  virtual void DrawItem(TPopupListboxWub* Listbox, Integer Index, TRect ARect, TOwnerDrawState State);
  virtual void MouseDown(TPopupListboxWub* Listbox, Integer Index, TMouseButton Button, TShiftState Shift, TPoint P);
  virtual void MouseMove(TPopupListboxWub* Listbox, Integer Index, TShiftState Shift, TPoint P);
  virtual void MouseUp(TPopupListboxWub* Listbox, Integer Index, bool& CloseList, TMouseButton Button,
                       TShiftState Shift, TPoint P);
  virtual void KeyPress(TPopupListboxWub* Listbox, Integer Index, bool& CloseList, TShiftState Shift, WideChar& Key);
  virtual bool ClosesOnExecute(TPopupListboxWub* Listbox, Integer Index);
  virtual void Execute(TPopupListboxWub* Listbox, Integer Index, TShiftState Shift, TPoint P);
};

using TListGetImageIndexEventWub = TEvent<void(TObject* Sender, Integer ItemIndex, Integer& ImageIndex)>;

// An owner-drawn list that shows whole rows only, follows the mouse, searches the typed prefix and
// carries a size grip. It never takes the focus.
class TPopupListboxWub : public TCustomListBox {
  VCL_DECLARE_CLASS(TPopupListboxWub, TCustomListBox)
public:
  // Typed characters form one search text while they come within this many milliseconds.
  static constexpr DWORD SearchPause = 2000;
  static constexpr Integer MaxSearchLength = 32;

  explicit TPopupListboxWub(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TPopupListboxWub>& M);

  bool CanFocus() override { return false; }
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  // Height for max(Rows, 1) whole rows.
  void SetRowCount(Integer Value);
  Integer GetRowCount() const { return rowCount_; }
  Integer GetTextHeight();
  Integer GetFrameWidth() const { return frameWidth_; }
  Integer GetFrameHeight() const { return 2 * frameWidth_; }
  TCustomImageList* GetImages() const { return images_; }
  void SetImages(TCustomImageList* Value);
  void InvalidateItem(Integer Index);
  TStrings* GetSourceItems() const { return sourceItems_; }
  // A list makes the list box virtual (items read from it), none makes it keep its own items.
  void SetSourceItems(TStrings* Value);
  TSizeGripWub* GetSizeGrip() const { return sizeGrip_; }
  bool GetSizeChanged() const { return sizeChanged_; }
  void SetSizeChanged(bool Value) { sizeChanged_ = Value; }
  const String& GetSearchText() const { return searchText_; }
  Integer GetHotIndex() const { return hotIndex_; }
  bool GetUseItemObjects() const { return useItemObjects_; }
  void SetUseItemObjects(bool Value) { useItemObjects_ = Value; }
  bool GetCloseOnMouseUp() const { return closeOnMouseUp_; }
  void SetCloseOnMouseUp(bool Value) { closeOnMouseUp_ = Value; }
  // The item object of the item, when item objects are used and it is one.
  TPopupListboxItemWub* ItemObject(Integer Index);

  TListGetImageIndexEventWub GetOnItemImageIndex() const { return onItemImageIndex_; }
  void SetOnItemImageIndex(const TListGetImageIndexEventWub& Value) { onItemImageIndex_ = Value; }

  virtual void DrawBorder(HDC DC, TRect Rect);
  virtual String SourceItemText(Integer Index);
  virtual TObject* SourceItemObject(Integer Index);
  virtual void DrawItemPlain(Integer Index, TRect ARect, TOwnerDrawState State);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
  String DoGetData(Integer Index) override { return SourceItemText(Index); }
  TObject* DoGetDataObject(Integer Index) override { return SourceItemObject(Index); }
  void KeyPress(WideChar& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseWheelHandler(TMessage& Message) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  void CNDrawItem(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  void CMMouseEnterLeave(TMessage& Message);
  void WMDropDownPlaced(TMessage& Message);
  void WMCloseUpLater(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);

private:
  TListGetImageIndexEventWub onItemImageIndex_;
  void EnforceMinimumSize(Integer& AWidth, Integer& AHeight);
  Integer GetRowHeight();
  void DrawItemWithImages(const DRAWITEMSTRUCT& Item);
  Integer GetImageColumnWidth() const;

  Integer frameWidth_ = 2;
  TCustomImageList* images_ = nullptr;  // not owned
  TMouseMoveFilterWub mouseMoves_;
  Integer rowCount_ = 0;
  String searchText_;
  DWORD searchTime_ = 0;
  TSizeGripWub* sizeGrip_ = nullptr;  // owned as a component
  bool sizeChanged_ = false;
  TStrings* sourceItems_ = nullptr;  // not owned
  Integer hotIndex_ = -1;
  bool useItemObjects_ = false;
  bool closeOnMouseUp_ = false;
};

// ---- Recent values -------------------------------------------------------------------------------
using TAcceptEventWub = TEvent<void(TObject* Sender, bool& Accept)>;
using TCloseUpRequestEventWub = TEvent<void(TObject* Sender, bool Accept)>;

// The recently used values of an editor, newest last.
class TMRUListWub : public TPersistent {
  VCL_DECLARE_CLASS(TMRUListWub, TPersistent)
public:
  explicit TMRUListWub(TPersistent* AOwner);
  ~TMRUListWub() override;
  static void DescribePublished(TPublishedInfo& P);

  bool GetActive() const { return active_; }
  void SetActive(bool Value);
  bool GetAutoAdd() const { return autoAdd_; }
  void SetAutoAdd(bool Value) { autoAdd_ = Value; }
  bool GetCaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool Value) { caseSensitive_ = Value; }
  TStrings* GetItems() const { return items_.get(); }
  void SetItems(TStrings* Value);
  Integer GetLimit() const { return limit_; }
  void SetLimit(Integer Value);
  Integer GetRows() const { return rows_; }
  void SetRows(Integer Value) { rows_ = Value; }
  Integer GetDropDownWidth() const { return dropDownWidth_; }
  void SetDropDownWidth(Integer Value) { dropDownWidth_ = Value; }
  bool GetStopOnPendingKey() const { return stopOnPendingKey_; }
  void SetStopOnPendingKey(bool Value) { stopOnPendingKey_ = Value; }
  bool GetListOpen() const { return listOpen_; }
  void SetListOpen(bool Value) { listOpen_ = Value; }
  TPersistent* GetOwner() const override { return owner_; }

  // Moves an equal entry to the end, or appends the text and trims the front to Limit. Texts that
  // are blank once spaces and control characters are trimmed are not kept.
  void AddRecent(const String& Text);
  // Fills Target with the entries that begin with Typed; false when stopped for a waiting key.
  bool CollectMatchingItems(TStrings* Target, const String& Typed);
  // What an owner's rule answers of an entry: take it, leave it, or stop at once because its
  // filter handler freed the owner, and with it this list and Target.
  enum class TItemMatch { Take, Leave, Stop };
  // The same with the entries Match takes (an owner with its own rule and filter); every
  // hundredth entry a waiting key-down stops the scan when StopOnPendingKey is on. False when
  // stopped; after a Stop nothing of the list or Target is touched.
  bool CollectMatchingItems(TStrings* Target, const std::function<TItemMatch(const String& Item)>& Match);
  void Assign(TPersistent* Source) override;
  virtual void RequestCloseUp(bool Accept);
  virtual void RequestDropDown();

  TNotifyEvent GetOnActiveToggle() const { return onActiveToggle_; }
  void SetOnActiveToggle(const TNotifyEvent& Value) { onActiveToggle_ = Value; }
  TAcceptEventWub GetOnItemFilter() const { return onItemFilter_; }
  void SetOnItemFilter(const TAcceptEventWub& Value) { onItemFilter_ = Value; }
  TCloseUpRequestEventWub GetOnCloseUpRequest() const { return onCloseUpRequest_; }
  void SetOnCloseUpRequest(const TCloseUpRequestEventWub& Value) { onCloseUpRequest_ = Value; }
  TNotifyEvent GetOnDropDownRequest() const { return onDropDownRequest_; }
  void SetOnDropDownRequest(const TNotifyEvent& Value) { onDropDownRequest_ = Value; }

private:
  TNotifyEvent onActiveToggle_;
  TAcceptEventWub onItemFilter_;
  TCloseUpRequestEventWub onCloseUpRequest_;
  TNotifyEvent onDropDownRequest_;
  void Trim();

  bool active_ = false;
  bool autoAdd_ = true;
  bool caseSensitive_ = false;
  std::unique_ptr<TStringList> items_;
  Integer limit_ = 100;
  TPersistent* owner_;
  Integer rows_ = 7;
  Integer dropDownWidth_ = 0;
  bool stopOnPendingKey_ = false;
  bool listOpen_ = false;
};

class TMRUScrollBarWub;

// The pop-up list of recent values: its own scroll bar beside the size grip.
class TMRUListboxWub : public TPopupListboxWub {
  VCL_DECLARE_CLASS(TMRUListboxWub, TPopupListboxWub)
public:
  explicit TMRUListboxWub(TComponent* AOwner);
  TScrollBar* GetScrollBar() const;
  void ArrangeScrollBar();
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

protected:
  friend class TMRUScrollBarWub;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  // The scroll bar's own messages pass here first.
  void ScrollBarWindowProc(TMessage& Message);

private:
  TMRUScrollBarWub* scrollBar_ = nullptr;  // owned as a component
  bool arranging_ = false;
};

// ---- Special row ---------------------------------------------------------------------------------
// The special first row of a lookup list (such as an entry that stands for an empty value).
class TSpecRowWub : public TPersistent {
  VCL_DECLARE_CLASS(TSpecRowWub, TPersistent)
public:
  static constexpr TShortCut DefaultShortCut = 32814;  // Alt+Del

  explicit TSpecRowWub(TPersistent* AOwner);
  ~TSpecRowWub() override;
  static void DescribePublished(TPublishedInfo& P);

  const String& GetCellsText() const { return cellsText_; }
  void SetCellsText(const String& Value);
  TStrings* GetCellsStrings() const { return cells_.get(); }
  String CellTextByIndex(Integer Index) const;
  TColor GetColor() const;
  void SetColor(TColor Value);
  TFont* GetFont();
  void SetFont(TFont* Value);
  TShortCut GetShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut Value) { shortCut_ = Value; }
  bool GetShowIfNotInKeyList() const { return showIfNotInKeyList_; }
  void SetShowIfNotInKeyList(bool Value);
  const Variant& GetValue() const { return value_; }
  void SetValue(const Variant& Value);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  bool GetSelected() const { return selected_; }
  void SetSelected(bool Value) { selected_ = Value; }
  bool IsColorAssigned() const { return colorAssigned_; }
  bool IsFontAssigned() const { return fontAssigned_; }
  TPersistent* GetOwner() const override { return owner_; }

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  void Assign(TPersistent* Source) override;
  // The cells of a text: cells end at a semicolon or control character; a cell that starts with
  // a double quote is a quoted string (two quotes stand for one).
  static void SplitCellsText(const String& Text, TStrings* Cells);

  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

protected:
  void NotifyChange();

private:
  TNotifyEvent onChange_;
  void FontChanged(TObject* Sender);

  std::unique_ptr<TStringList> cells_;
  String cellsText_;
  TColor color_ = clWindow;
  std::unique_ptr<TFont> font_;
  TPersistent* owner_;
  bool selected_ = false;
  TShortCut shortCut_ = DefaultShortCut;
  bool showIfNotInKeyList_ = true;
  Integer updateCount_ = 0;
  Variant value_ = Null();
  bool visible_ = false;
  bool colorAssigned_ = false;
  bool fontAssigned_ = false;
};

// A string list of its own type, for the key items of combo boxes.
class TStringListWub : public TStringList {
  VCL_DECLARE_CLASS(TStringListWub, TStringList)
public:
  using TStringList::TStringList;
};

// ---- Popup month calendar ------------------------------------------------------------------------
// The month calendar date editors and date cells open below themselves: a top-level window with
// a raised frame of its own, one month in size. Its owner (the editor, which places it with
// PositionDropDownForControl and reads and writes Date) hears through IDropDownOwnerWub when a day
// was chosen (a click on a day in the month view, Enter) or the choice abandoned (Escape, the
// focus gone elsewhere); the calendar never closes itself.
class TPopupMonthCalendarWub : public TMonthCalendar {
  VCL_DECLARE_CLASS(TPopupMonthCalendarWub, TMonthCalendar)
public:
  explicit TPopupMonthCalendarWub(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TPopupMonthCalendarWub>& M);

  // 2 with Ctl3D, 0 without.
  Integer GetFrameWidth() const { return frameWidth_; }
  // The view at the last press: MCMV_MONTH, MCMV_YEAR, MCMV_DECADE or MCMV_CENTURY.
  Integer GetViewAtPress() const { return viewAtPress_; }
  // Posts WM_CLOSEUPLATER_WUB to the calendar's own window.
  void PostDeferredCloseUp(bool Accept);
  virtual void DrawBorder(HDC DC, TRect Rect);

protected:
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseWheelHandler(TMessage& Message) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  void MCMSetCurSel(TMessage& Message);
  void CMWantSpecialKey(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  void WMCloseUpLater(TMessage& Message);

private:
  // Moves the date by Days when the result lies inside the range.
  void StepDate(Integer Days);

  Integer frameWidth_ = 2;
  Integer viewAtPress_ = MCMV_MONTH;
};
