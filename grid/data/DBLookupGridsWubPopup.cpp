// The pop-up data grid: the lookup grid as a drop-down window that is never activated, follows the
// mouse, carries a size grip and tells its owner to close.

#include <algorithm>
#include <functional>

#include "grid/data/DBLookupGridsWub.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TPopupDataGridWub)
VCL_IMPLEMENT_MESSAGES(TPopupDataGridWub)

TPopupDataGridWub::TPopupDataGridWub(TComponent* AOwner) : TDBLookupGridWub(AOwner) {
  SetControlStyle(GetControlStyle() << csNoDesignVisible);
  SetShowHint(true);
  sizeGrip_ = new TSizeGripWub(this);
  sizeGrip_->SetParent(this);
  sizeGrip_->SetTriangular(true);
}

void TPopupDataGridWub::DescribeMessages(TMessageMapBuilder<TPopupDataGridWub>& M) {
  M.On<&TPopupDataGridWub::WMMouseActivate>(WM_MOUSEACTIVATE)
      .On<&TPopupDataGridWub::WMEraseBkgnd>(WM_ERASEBKGND)
      .On<&TPopupDataGridWub::WMDropDownPlaced>(WM_DROPDOWNPLACED_WUB)
      .On<&TPopupDataGridWub::WMSize>(WM_SIZE)
      .On<&TPopupDataGridWub::WMWindowPosChanging>(WM_WINDOWPOSCHANGING)
      .On<&TPopupDataGridWub::WMWindowPosChanged>(WM_WINDOWPOSCHANGED)
      .On<&TPopupDataGridWub::CMCtl3DChanged>(CM_CTL3DCHANGED)
      .On<&TPopupDataGridWub::WMNCPaint>(WM_NCPAINT);
}

void TPopupDataGridWub::CreateParams(TCreateParams& Params) {
  TDBLookupGridWub::CreateParams(Params);
  Params.Style = (Params.Style & ~DWORD(WS_CHILD | WS_BORDER)) | WS_POPUP | WS_CLIPCHILDREN;
  if (!GetCtl3D()) Params.Style |= WS_BORDER;
  Params.ExStyle = (Params.ExStyle & DWORD(WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR)) | WS_EX_TOOLWINDOW;
  Params.WindowClass.style |= CS_SAVEBITS | CS_HREDRAW;
}

void TPopupDataGridWub::CreateWnd() {
  TDBLookupGridWub::CreateWnd();
  sizeGrip_->MoveToCorner();
}

// With Ctl3D the frame is a raised outer edge.
void TPopupDataGridWub::WMNCPaint(TMessage& Message) {
  InheritedMessage<TPopupDataGridWub>(Message);
  if (!GetCtl3D()) return;
  RECT r{};
  GetWindowRect(GetHandle(), &r);
  OffsetRect(r, -r.Left, -r.Top);
  TWindowDC window(GetHandle(), GetWindowDC(GetHandle()));
  DrawEdge(window.GetDC(), &r, BDR_RAISEDOUTER, BF_RECT);
}

void TPopupDataGridWub::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage<TPopupDataGridWub>(Message);
  if (HandleAllocated()) RecreateWnd();
}

void TPopupDataGridWub::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }

void TPopupDataGridWub::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TPopupDataGridWub::WMDropDownPlaced(TMessage& Message) { sizeGrip_->FlipToSide(Integer(Message.WParam)); }

// While the window is being made its client area is not known yet: the grip moves once it is.
void TPopupDataGridWub::WMSize(TMessage& Message) {
  InheritedMessage<TPopupDataGridWub>(Message);
  if (GetControlState().Contains(csCreating)) return;
  sizeGrip_->MoveToCorner();
  sizedByUser_ = true;
}

// Never smaller than a scroll bar's square.
void TPopupDataGridWub::WMWindowPosChanging(TMessage& Message) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  if (pos && !(pos->flags & SWP_NOSIZE) && !IsLoading() && !IsDesigning()) {
    pos->cx = std::max<Integer>(pos->cx, GetSystemMetrics(SM_CXVSCROLL));
    pos->cy = std::max<Integer>(pos->cy, GetSystemMetrics(SM_CYHSCROLL));
  }
  InheritedMessage<TPopupDataGridWub>(Message);
}

void TPopupDataGridWub::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage<TPopupDataGridWub>(Message);
  mouseMoves_.WindowPosChanged(Message);
}

void TPopupDataGridWub::KeyValueChanged() {
  if (!Survives(this, [this] { TDBLookupGridWub::KeyValueChanged(); })) return;
  if (userAction_ > 0 && onUserKeyValueChange_) onUserKeyValueChange_(this);
}

// ==== Keys and mouse ==============================================================================

// The handlers of what the person does (the list dataset's AfterScroll, say) may free the grid,
// the program closing the form its owner sits on: false then, and nothing of it is touched after.
bool TPopupDataGridWub::RunUserAction(const std::function<void()>& Action) {
  TComponentLife life(this);
  BeginUserAction();
  auto end = Finally([&] {
    if (life.IsAlive()) EndUserAction();
  });
  Action();
  return life.IsAlive();
}

void TPopupDataGridWub::KeyDown(Word& Key, TShiftState Shift) {
  RunUserAction([&] { TDBLookupGridWub::KeyDown(Key, Shift); });
}

void TPopupDataGridWub::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  RunUserAction([&] {
    pressedInside_ = PtInRect(GetClientRect(), TPoint(X, Y));
    TDBLookupGridWub::MouseDown(Button, Shift, X, Y);
  });
}

// Without a button held the record under the mouse becomes the selection once the mouse moves
// there; one the data side refused is not tried again at every move over it.
void TPopupDataGridWub::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  RunUserAction([&] {
    const bool buttons = Shift.Contains(ssLeft) || Shift.Contains(ssRight) || Shift.Contains(ssMiddle);
    const bool moved = mouseMoves_.TakeMove(ClientToScreen(TPoint(X, Y)));
    if (moved && !buttons && !GetReadOnly() && CanModifyKey() && !SelectAt(Y, false)) return;
    TDBLookupGridWub::MouseMove(Shift, X, Y);
  });
}

// A release outside closes without taking anything; on a record or the special row it accepts.
void TPopupDataGridWub::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const bool normal = GetGridState() == gwsNormal, pressedInside = pressedInside_;
  pressedInside_ = false;
  if (!RunUserAction([&] { TDBLookupGridWub::MouseUp(Button, Shift, X, Y); })) return;
  if (!normal || !pressedInside || !onCloseUp_) return;
  if (!PtInRect(GetClientRect(), TPoint(X, Y))) {
    onCloseUp_(this, false);
    return;
  }
  if (IsRecordCellAt(X, Y) || IsSpecRowAt(X, Y)) onCloseUp_(this, true);
}
