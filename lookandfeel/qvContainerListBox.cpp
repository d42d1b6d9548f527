#include "lookandfeel/qvContainerListBox.h"

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"

VCL_IMPLEMENT_CLASS(TqvCustomInnerListBox)
VCL_IMPLEMENT_MESSAGES(TqvCustomInnerListBox)

namespace {

// The system's scroll-bar information; without it the list keeps its own bars.
using TGetScrollBarInfo = BOOL (*)(HWND, LONG, SCROLLBARINFO*);
TGetScrollBarInfo ScrollBarInfoEntry() {
  static const TGetScrollBarInfo entry = BindEntryPoint<TGetScrollBarInfo>("USER32", "GetScrollBarInfo");
  return entry;
}

// Removes the last whole character (a UTF-8 sequence) of S.
void RemoveLastCharacter(String& S) {
  while (!S.empty() && (Byte(S.back()) & 0xC0) == 0x80) S.pop_back();
  if (!S.empty()) S.pop_back();
}

bool IsLeadSurrogate(WideChar C) { return C >= 0xD800 && C <= 0xDBFF; }

}  // namespace

TqvCustomInnerListBox::TqvCustomInnerListBox(TComponent* AOwner)
    : TListBox(AOwner), canvas_(std::make_unique<TqvCanvas>(GetCanvas())),
      lookAndFeel_(std::make_unique<TqvLookAndFeel>(this)) {
  SetBorderStyle(bsNone);
  ControlStyle << csDoubleClicks;
  ControlStyle >> csOpaque;
  SetParentColor(false);
  SetParentFont(true);
  const auto makeBar = [this](TScrollBarKind AKind, void (TqvCustomInnerListBox::*AHandler)(TObject*, TScrollCode, Integer&)) {
    auto* bar = new TqvScrollBar(this);
    bar->SetKind(AKind);
    bar->SetSmallChange(1);
    bar->SetVisible(false);
    bar->GetLookAndFeel()->SetMaster(lookAndFeel_.get());
    bar->OnScroll = TScrollEvent(this, AHandler);
    bar->FreeNotification(this);
    return bar;
  };
  hScrollBar_ = makeBar(sbHorizontal, &TqvCustomInnerListBox::HScrollBarScroll);
  vScrollBar_ = makeBar(sbVertical, &TqvCustomInnerListBox::VScrollBarScroll);
  lookAndFeel_->OnChanged = TqvLookAndFeelChangedEvent(this, &TqvCustomInnerListBox::LookAndFeelChanged);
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
  M.On<&TqvCustomInnerListBox::WMNCCalcSize>(WM_NCCALCSIZE)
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
}

// ---- Incremental search ------------------------------------------------------------------------

// Tab and Enter are the hosting editor's; the list's own one-letter search gives way to the
// incremental one.
void TqvCustomInnerListBox::KeyPress(WideChar& Key) {
  if (Key == VK_TAB || Key == VK_RETURN) Key = 0;
  if (Key == 0) return;
  TListBox::KeyPress(Key);  // the list's own OnKeyPress
  if (Key != 0) DoIncrementalSearch(Key);
}

void TqvCustomInnerListBox::KeyUp(Word& Key, TShiftState Shift) {
  if (Key == VK_TAB) Key = 0;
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
  } else if (IsLeadSurrogate(Key)) {
    // The character's second half waits in the queue: both go into the search together.
    MSG next;
    if (HandleAllocated() && PeekMessage(&next, GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE)) {
      const std::u16string pair{Key, char16_t(next.wParam)};
      searchText_ += WideToUtf8(pair);
      Key = 0;
    }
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
  const Integer found = (GetStyle() == lbVirtual || GetStyle() == lbVirtualOwnerDraw)
                            ? DoFindData(searchText_)
                            : Integer(SendMessage(GetHandle(), LB_FINDSTRING, WPARAM(-1),
                                                  reinterpret_cast<LPARAM>(searchText_.c_str())));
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
  if (IsDestroying() || scrollBarsLockCount_ > 0 || !ScrollBarInfoEntry() || redrawLocked_) return;
  scrollBarsCalculating_ = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{scrollBarsCalculating_};
  if (hScrollBar_) SetScrollBar(hScrollBar_, OBJID_HSCROLL, SB_HORZ);
  if (vScrollBar_) SetScrollBar(vScrollBar_, OBJID_VSCROLL, SB_VERT);
}

void TqvCustomInnerListBox::SetScrollBar(TqvScrollBar* ABar, LONG AObject, int ABarKind) {
  SCROLLBARINFO info;
  bool visible = GetParent() && HandleAllocated() && ScrollBarInfoEntry()(GetHandle(), AObject, &info) &&
                 !(info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
  TRect bounds;
  if (visible) {
    bounds = info.rcScrollBar;
    MapRectBetweenWindows(nullptr, GetParent()->GetHandle(), bounds);
    visible = bounds.Left >= 0 && bounds.Top >= 0 && bounds.GetWidth() <= GetWidth() &&
              bounds.GetHeight() <= GetHeight();
  }
  if (visible) {
    ABar->SetEnabled(!(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) && GetParent()->GetEnabled());
    ABar->SetBoundsRect(bounds);
    ++scrollBarsLockCount_;
    struct TUnlock {
      Integer& Count;
      ~TUnlock() { --Count; }
    } unlock{scrollBarsLockCount_};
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
  TListBox::WndProc(Message);
  // WM_SETREDRAW updates the bars in its own handler.
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED: case WM_HSCROLL: case WM_VSCROLL: case LB_ADDSTRING: case LB_INSERTSTRING:
    case LB_DELETESTRING: case LB_RESETCONTENT: case LB_SETCURSEL: case LB_SETHORIZONTALEXTENT:
    case LB_SETTOPINDEX: case LB_SETCARETINDEX: case WM_MOUSEWHEEL: case CM_WININICHANGE:
      break;
    default: return;
  }
  UpdateScrollBars();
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
  if (IsRectEmpty(grip) || !ScrollBarInfoEntry()) return;
  const HDC dc = GetWindowDC(GetHandle());
  HBRUSH brush = CreateSolidBrush(ColorToRGB(clBtnFace));
  FillRect(dc, &grip, brush);
  DeleteObject(brush);
  ReleaseDC(GetHandle(), dc);
}

void TqvCustomInnerListBox::WMSetRedraw(TMessage& Message) {
  InheritedMessage<TqvCustomInnerListBox>(Message);
  redrawLocked_ = Message.WParam == 0;
  if (!redrawLocked_ && !IsDestroying()) UpdateScrollBars();
}

void TqvCustomInnerListBox::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage<TqvCustomInnerListBox>(Message);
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
