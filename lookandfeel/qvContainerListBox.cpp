#include "lookandfeel/qvContainerListBox.h"

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TqvCustomInnerListBox)
VCL_IMPLEMENT_MESSAGES(TqvCustomInnerListBox)

namespace {

// Removes the last whole character (a UTF-8 sequence) of S.
void RemoveLastCharacter(String& S) {
  while (!S.empty() && (Byte(S.back()) & 0xC0) == 0x80) S.pop_back();
  if (!S.empty()) S.pop_back();
}

}  // namespace

TqvCustomInnerListBox::TqvCustomInnerListBox(TComponent* AOwner)
    : TListBox(AOwner),
      canvas_(std::make_unique<TqvCanvas>(GetCanvas())),
      lookAndFeel_(std::make_unique<TqvLookAndFeel>(this)) {
  SetBorderStyle(bsNone);
  SetControlStyle(GetControlStyle() << csDoubleClicks);
  SetControlStyle(GetControlStyle() >> csOpaque);
  SetParentColor(false);
  SetParentFont(true);
  const auto makeBar = [this](TScrollBarKind AKind,
                              void (TqvCustomInnerListBox::*AHandler)(TObject*, TScrollCode, Integer&)) {
    auto* bar = new TqvScrollBar(this);
    bar->SetKind(AKind);
    bar->SetSmallChange(1);
    bar->SetVisible(false);
    bar->GetLookAndFeel()->SetMaster(lookAndFeel_.get());
    bar->SetOnScroll(TScrollEvent(this, AHandler));
    bar->FreeNotification(this);
    return bar;
  };
  hScrollBar_ = makeBar(sbHorizontal, &TqvCustomInnerListBox::HScrollBarScroll);
  vScrollBar_ = makeBar(sbVertical, &TqvCustomInnerListBox::VScrollBarScroll);
  lookAndFeel_->SetOnChanged(TqvLookAndFeelChangedEvent(this, &TqvCustomInnerListBox::LookAndFeelChanged));
}

TqvCustomInnerListBox::~TqvCustomInnerListBox() {
  // The bars are components of the list box and go with it; they must not follow a freed master.
  for (TqvScrollBar* bar : {hScrollBar_, vScrollBar_})
    if (bar) bar->GetLookAndFeel()->SetMaster(nullptr);
}

void TqvCustomInnerListBox::DescribePublished(TPublishedInfo& P) {
  P.Property("AutoCompleteDelay", &TqvCustomInnerListBox::GetAutoCompleteDelay,
             &TqvCustomInnerListBox::SetAutoCompleteDelay)
      .Default(Cardinal(500));
}

void TqvCustomInnerListBox::DescribeMessages(TMessageMapBuilder<TqvCustomInnerListBox>& M) {
  M.On<&TqvCustomInnerListBox::WMGetDlgCode>(WM_GETDLGCODE)
      .On<&TqvCustomInnerListBox::WMSetFocus>(WM_SETFOCUS)
      .On<&TqvCustomInnerListBox::WMKillFocus>(WM_KILLFOCUS)
      .On<&TqvCustomInnerListBox::CMMouseEnter>(CM_MOUSEENTER)
      .On<&TqvCustomInnerListBox::CMMouseLeave>(CM_MOUSELEAVE)
      .On<&TqvCustomInnerListBox::WMNCCalcSize>(WM_NCCALCSIZE)
      .On<&TqvCustomInnerListBox::WMNCPaint>(WM_NCPAINT)
      .On<&TqvCustomInnerListBox::WMSetRedraw>(WM_SETREDRAW)
      .On<&TqvCustomInnerListBox::WMWindowPosChanged>(WM_WINDOWPOSCHANGED)
      .On<&TqvCustomInnerListBox::CNDrawItem>(CN_DRAWITEM);
}

void TqvCustomInnerListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TListBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == hScrollBar_) hScrollBar_ = nullptr;
  if (AComponent == vScrollBar_) vScrollBar_ = nullptr;
  if (AComponent == container_) container_ = nullptr;
}

void TqvCustomInnerListBox::SetContainer(TqvContainer* Value) {
  if (Value == container_) return;
  if (container_) container_->RemoveFreeNotification(this);
  container_ = Value;
  if (container_) container_->FreeNotification(this);
}

// ---- What the container hears ------------------------------------------------------------------

void TqvCustomInnerListBox::Click() {
  TListBox::Click();
  if (vScrollBar_) vScrollBar_->SetPosition(GetTopIndex());
  if (container_) container_->Click();
}

void TqvCustomInnerListBox::DblClick() {
  TListBox::DblClick();
  if (container_) container_->DblClick();
}

bool TqvCustomInnerListBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) {
  if (container_ && container_->DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  return TListBox::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TqvCustomInnerListBox::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  if (container_) container_->DragOver(Source, X + GetLeft(), Y + GetTop(), State, Accept);
}

void TqvCustomInnerListBox::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (container_) container_->DragDrop(Source, X + GetLeft(), Y + GetTop());
}

IPopupMenu* TqvCustomInnerListBox::GetPopupMenuIntf() {
  return container_ ? container_->GetPopupMenuIntf() : TListBox::GetPopupMenuIntf();
}

void TqvCustomInnerListBox::KeyDown(Word& Key, TShiftState Shift) {
  if (container_) container_->KeyDown(Key, Shift);
  if (Key != 0) TListBox::KeyDown(Key, Shift);
}

void TqvCustomInnerListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TListBox::MouseDown(Button, Shift, X, Y);
  if (container_ && container_->innerControlMouseDown_)
    container_->MouseDown(Button, Shift, X + GetLeft(), Y + GetTop());
}

void TqvCustomInnerListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TListBox::MouseMove(Shift, X, Y);
  if (container_) container_->MouseMove(Shift, X + GetLeft(), Y + GetTop());
}

void TqvCustomInnerListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TListBox::MouseUp(Button, Shift, X, Y);
  if (container_) container_->MouseUp(Button, Shift, X + GetLeft(), Y + GetTop());
}

void TqvCustomInnerListBox::MouseLeave() {
  if (container_) container_->RefreshMouseState(false);
}

void TqvCustomInnerListBox::CMMouseEnter(TMessage& Message) {
  InheritedMessage<TqvCustomInnerListBox>(Message);
  MouseEnter();
}

void TqvCustomInnerListBox::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TqvCustomInnerListBox>(Message);
  MouseLeave();
}

void TqvCustomInnerListBox::DefaultHandler(TMessage& Message) {
  if (container_ && container_->HandleInnerMessage(Message)) return;
  TListBox::DefaultHandler(Message);
}

void TqvCustomInnerListBox::WMGetDlgCode(TMessage& Message) {
  InheritedMessage<TqvCustomInnerListBox>(Message);
  if (!container_) return;
  Message.Result |= DLGC_WANTCHARS;
  if (GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
}

void TqvCustomInnerListBox::WMSetFocus(TMessage& Message) {
  InheritedMessage<TqvCustomInnerListBox>(Message);
  if (!HasLiveContainer() || IsDestroying()) return;
  const HWND from = reinterpret_cast<HWND>(Message.WParam);
  if (!container_->HandleAllocated() || from != container_->GetHandle()) container_->FocusChanged();
}

void TqvCustomInnerListBox::WMKillFocus(TMessage& Message) {
  InheritedMessage<TqvCustomInnerListBox>(Message);
  if (HasLiveContainer()) container_->FocusChanged();
}

// ---- Incremental search ------------------------------------------------------------------------

// Tab and Enter are the hosting editor's; the list's own one-letter search gives way to the
// incremental one.
void TqvCustomInnerListBox::KeyPress(WideChar& Key) {
  if (Key == VK_TAB) Key = 0;
  if (Key != 0 && container_) container_->KeyPress(Key);
  if (Key == VK_RETURN) Key = 0;
  if (Key == 0) return;
  TListBox::KeyPress(Key);  // the list's own OnKeyPress
  if (Key != 0) DoIncrementalSearch(Key);
}

void TqvCustomInnerListBox::KeyUp(Word& Key, TShiftState Shift) {
  if (Key == VK_TAB) Key = 0;
  if (container_) container_->KeyUp(Key, Shift);
  if (Key != 0) TListBox::KeyUp(Key, Shift);
}

void TqvCustomInnerListBox::DoIncrementalSearch(WideChar& Key) {
  if (!GetAutoComplete()) return;
  // The moment the key was typed, on the clock of the messages.
  const DWORD now = DWORD(GetMessageTime());
  if (now - lastKeyTime_ >= autoCompleteDelay_) searchText_.clear();
  lastKeyTime_ = now;
  if (Key == VK_BACK) {
    RemoveLastCharacter(searchText_);
  } else if (IsHighSurrogate(Key)) {
    // The character's second half waits in the queue: both go into the search together. A first
    // half alone is dropped; what comes after it is read as it was typed.
    MSG trail;
    if (!HandleAllocated() || !PeekSurrogateTrail(GetHandle(), Key, trail, PM_REMOVE)) {
      Key = 0;
      return;
    }
    searchText_ += WideToUtf8(std::u16string{Key, char16_t(trail.wParam)});
  } else {
    searchText_ += WideToUtf8(std::u16string(1, Key));
  }
  if (searchText_.empty()) {
    // Nothing typed is left: back to the first item, when the list has one.
    if (GetCount() > 0) {
      SetItemIndex(0);
      Click();
    }
    return;
  }
  const Integer found =
      (GetStyle() == lbVirtual || GetStyle() == lbVirtualOwnerDraw)
          ? DoFindData(searchText_)
          : Integer(SendMessage(GetHandle(), LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(searchText_.c_str())));
  if (found >= 0) SelectFound(found);
  if (Key != VK_BACK && Key != VK_RETURN && Key != VK_ESCAPE) Key = 0;
}

void TqvCustomInnerListBox::SelectFound(Integer Index) {
  if (GetMultiSelect()) {
    ClearSelection();
    SendMessage(GetHandle(), LB_SELITEMRANGE, TRUE, MAKELPARAM(WORD(Index), WORD(Index)));
  }
  SetItemIndex(Index);
  Click();
}

// ---- Painter scroll bars ---------------------------------------------------------------------------

void TqvCustomInnerListBox::LookAndFeelChanged(TqvLookAndFeel*, TqvLookAndFeelValues) {
  if (HandleAllocated()) Invalidate();
}

TRect TqvCustomInnerListBox::GetSizeGripRect() {
  if (!hScrollBar_ || !vScrollBar_ || !hScrollBar_->GetVisible() || !vScrollBar_->GetVisible()) return TRect();
  TRect r = Bounds(vScrollBar_->GetLeft(), hScrollBar_->GetTop(), vScrollBar_->GetWidth(), hScrollBar_->GetHeight());
  OffsetRect(r, -GetLeft(), -GetTop());
  return r;
}

void TqvCustomInnerListBox::UpdateScrollBars() {
  if (IsDestroying() || scrollBarsLockCount_ > 0 || !IsScrollBarInfoAvailable() || redrawLocked_) return;
  scrollBarsCalculating_ = true;
  auto reset = Finally([this] { scrollBarsCalculating_ = false; });
  if (hScrollBar_) SetScrollBar(hScrollBar_, OBJID_HSCROLL, SB_HORZ);
  if (vScrollBar_) SetScrollBar(vScrollBar_, OBJID_VSCROLL, SB_VERT);
}

void TqvCustomInnerListBox::SetScrollBar(TqvScrollBar* ABar, LONG AObject, int ABarKind) {
  SCROLLBARINFO info;
  bool visible = GetParent() && HandleAllocated() && GetScrollBarInfoOf(GetHandle(), AObject, info) &&
                 !(info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
  TRect bounds;
  if (visible) {
    bounds = info.rcScrollBar;
    MapRectBetweenWindows(nullptr, GetParent()->GetHandle(), bounds);
    visible =
        bounds.Left >= 0 && bounds.Top >= 0 && bounds.GetWidth() <= GetWidth() && bounds.GetHeight() <= GetHeight();
  }
  if (visible) {
    ABar->SetEnabled(!(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) && GetParent()->GetEnabled());
    ABar->SetBoundsRect(bounds);
    auto unlock = SaveAndRestore(scrollBarsLockCount_, scrollBarsLockCount_ + 1);
    ABar->SetParent(GetParent());
    ABar->SetCtl3D(false);
    ABar->BringToFront();
  } else {
    ABar->SetBoundsRect(TRect());
  }
  ABar->SetVisible(visible);
  if (!visible) return;
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(GetHandle(), ABarKind, &si);
  if (si.nMax < Integer(si.nPage)) si.nPage = UINT(si.nMax);
  ABar->SetSmallChange(1);
  ABar->SetParams(si.nMin, si.nMax, si.nPos, Integer(si.nPage));
}

void TqvCustomInnerListBox::HScrollBarScroll(TObject*, TScrollCode ScrollCode, Integer& ScrollPos) {
  if (!hScrollBar_ || !hScrollBar_->HandleAllocated()) return;
  CallWindowProc(GetDefWndProc(), GetHandle(), WM_HSCROLL, MAKEWPARAM(WORD(ScrollCode), WORD(ScrollPos)),
                 reinterpret_cast<LPARAM>(hScrollBar_->GetHandle()));
  ScrollPos = GetScrollPos(GetHandle(), SB_HORZ);
}

void TqvCustomInnerListBox::VScrollBarScroll(TObject*, TScrollCode ScrollCode, Integer& ScrollPos) {
  if (!vScrollBar_ || !vScrollBar_->HandleAllocated()) return;
  if (ScrollCode == scLineUp || ScrollCode == scLineDown) {
    SetTopIndex(ScrollPos);
    return;
  }
  CallWindowProc(GetDefWndProc(), GetHandle(), WM_VSCROLL, MAKEWPARAM(WORD(ScrollCode), WORD(ScrollPos)),
                 reinterpret_cast<LPARAM>(vScrollBar_->GetHandle()));
  ScrollPos = GetScrollPos(GetHandle(), SB_VERT);
}

// ---- Messages ----------------------------------------------------------------------------------

void TqvCustomInnerListBox::WndProc(TMessage& Message) {
  if (container_ && container_->ProcessCNKeyMessage(Message)) return;
  if (Message.Msg == WM_LBUTTONDOWN && IsContainerDraggingAutomatically()) {
    AutoDragPress(Message);
    return;
  }
  TListBox::WndProc(Message);
  // WM_SETREDRAW updates the bars in its own handler.
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCURSEL:
    case LB_SETHORIZONTALEXTENT:
    case LB_SETTOPINDEX:
    case LB_SETCARETINDEX:
    case WM_MOUSEWHEEL:
    case CM_WININICHANGE: break;
    default: return;
  }
  UpdateScrollBars();
}

bool TqvCustomInnerListBox::IsContainerDraggingAutomatically() const {
  return HasLiveContainer() && container_->GetDragMode() == dmAutomatic &&
         !container_->GetComponentState().Contains(csDesigning);
}

// The container drags, not the list: a press on an item already selected in a multi-select list
// starts dragging at once and keeps the selection; any other press is the list's first and then
// starts the drag, unless it extends a multi-selection with Ctrl or Shift.
void TqvCustomInnerListBox::AutoDragPress(TMessage& Message) {
  const TDragMode ownMode = GetDragMode();
  SetDragMode(dmManual);
  TqvObjectGuard guard(this);
  auto restore = Finally([this, &guard, ownMode] {
    if (guard.IsAlive()) SetDragMode(ownMode);
  });
  const bool ctrl = (Message.WParam & MK_CONTROL) != 0, shift = (Message.WParam & MK_SHIFT) != 0;
  const TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
  if (GetMultiSelect() && !(shift && !ctrl)) {
    const Integer item = ItemAtPos(p, true);
    if (item >= 0 && GetSelected(item)) {
      container_->BeginDrag(false);
      return;
    }
  }
  TListBox::WndProc(Message);
  if (!guard.IsAlive() || !HasLiveContainer()) return;
  if (!(GetMultiSelect() && (ctrl || shift))) container_->BeginDrag(false);
}

void TqvCustomInnerListBox::DestroyWindowHandle() {
  redrawLocked_ = false;
  TListBox::DestroyWindowHandle();
}

void TqvCustomInnerListBox::WMNCCalcSize(TMessage& Message) {
  InheritedMessage<TqvCustomInnerListBox>(Message);
  if (!scrollBarsCalculating_) UpdateScrollBars();
}

void TqvCustomInnerListBox::WMNCPaint(TMessage& Message) {
  InheritedMessage<TqvCustomInnerListBox>(Message);
  const TRect grip = GetSizeGripRect();
  if (IsRectEmpty(grip) || !IsScrollBarInfoAvailable()) return;
  TWindowDC window(GetHandle(), GetWindowDC(GetHandle()));
  HBRUSH brush = CreateSolidBrush(ColorToRGB(clBtnFace));
  FillRect(window.GetDC(), &grip, brush);
  DeleteObject(brush);
}

void TqvCustomInnerListBox::WMSetRedraw(TMessage& Message) {
  InheritedMessage<TqvCustomInnerListBox>(Message);
  redrawLocked_ = Message.WParam == 0;
  if (!redrawLocked_ && !IsDestroying()) UpdateScrollBars();
}

void TqvCustomInnerListBox::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage<TqvCustomInnerListBox>(Message);
  RepaintSizeGrip();
}

void TqvCustomInnerListBox::RepaintSizeGrip() {
  const TRect grip = GetSizeGripRect();
  if (IsRectEmpty(grip) || IsDestroying()) return;
  TqvRegion region(grip);
  SendMessage(GetHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region.GetHandle()), 0);
}

// The focus rectangle belongs to the default drawing; a list drawn by its own code draws its own.
void TqvCustomInnerListBox::CNDrawItem(TMessage& Message) {
  DRAWITEMSTRUCT item = *reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
  if (!IsDefaultDrawing()) item.itemState &= ~UINT(ODS_FOCUS);
  TMessage inner = Message;
  inner.LParam = reinterpret_cast<LPARAM>(&item);
  InheritedMessage<TqvCustomInnerListBox>(inner);
  Message.Result = inner.Result;
}
