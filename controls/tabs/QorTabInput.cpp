// How the tab strip changes its selection and answers keys, the mouse and dragging.

#include "controls/tabs/QorTabs.h"

#include <algorithm>
#include <utility>

#include "controls/tabs/QorGrafx.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"

// ==== Selection ===================================================================================

void TQorCustomTabControl::DoChanging(Integer NewIndex, bool& Allow) { onChanging_(this, NewIndex, Allow); }

bool TQorCustomTabControl::DoClose() {
  bool allow = false;
  onClose_(this, allow);
  return allow;
}

bool TQorCustomTabControl::CanChangeTo(Integer Index) {
  if (Index < 0 || Index >= tabs_->GetCount()) return false;
  TQorTabData* t = tabs_->GetItem(Index);
  bool allow = t->GetVisible() && (t->GetEnabled() || IsDesigning());
  if (allow && Index != tabIndex_) DoChanging(Index, allow);
  return allow;
}

void TQorCustomTabControl::SetInternalTabIndex(Integer Value) {
  const TComponentLife life(this);
  bool was = internalChange_;
  internalChange_ = true;
  auto restoreInternalChange = Finally([&] {
    if (life.IsAlive()) internalChange_ = was;
  });
  SetTabIndex(Value);
}

// The handlers of a change may free the strip, as a choice that closes its screen does: nothing of
// it is touched once it is gone.
void TQorCustomTabControl::SetTabIndex(Integer Value) {
  if (Loading()) {
    tabIndex_ = Value;
    return;
  }
  if (Value < 0 || Value >= tabs_->GetCount()) {
    tabIndex_ = -1;
    RequestRepaint();
    return;
  }
  const TComponentLife life(this);
  const bool apply = Value == tabIndex_ || internalChange_ || CanChangeTo(Value);
  if (!life.IsAlive()) return;
  // OnChanging may have chosen a tab itself, and told of that change: what follows tells only of
  // this one.
  Integer old = tabIndex_, oldFirst = firstShownIndex_;
  if (apply) {
    tabIndex_ = Value;
    if (!scrollNeeded_) {
      if (multiLine_ && old != Value) layoutDirty_ = true;  // the new row moves next to the card
    } else if (Value < firstShownIndex_) {
      firstShownIndex_ = Value;
      RequestRepaint();
    } else {
      while (firstShownIndex_ < tabIndex_ && !IsTabFullyShown(tabIndex_)) ++firstShownIndex_;
    }
  }
  if (firstShownIndex_ > oldFirst || tabIndex_ != old) {
    RequestRepaint();
    if (scroller_) scroller_->Invalidate();
  }
  if (tabIndex_ != old) {
    DoChange();
    if (!life.IsAlive()) return;
    DoPageChange();
    if (!life.IsAlive()) return;
  }
  if (closeButton_ && showCloseButton_) closeButton_->Invalidate();
  if (menuButton_ && showMenuButton_) menuButton_->Invalidate();
}

void TQorCustomTabControl::ScrollTabs(bool Forward) {
  UpdateLayout();
  Integer count = tabs_->GetCount(), saved = firstShownIndex_;
  if (Forward) {
    Integer last = GetLastVisibleTabIndex();
    if (firstShownIndex_ >= count - 1 || last < 0 || IsTabFullyShown(last)) return;
    do ++firstShownIndex_;
    while (firstShownIndex_ < count && !IsTabFullyShown(firstShownIndex_));
    if (firstShownIndex_ >= count)
      firstShownIndex_ = saved;
    else
      RequestRepaint();
  } else {
    Integer first = GetFirstVisibleTabIndex();
    if (firstShownIndex_ <= 0 || first < 0 || IsTabFullyShown(first)) return;
    do --firstShownIndex_;
    while (firstShownIndex_ >= 0 && !IsTabFullyShown(firstShownIndex_));
    if (firstShownIndex_ < 0)
      firstShownIndex_ = saved;
    else
      RequestRepaint();
  }
  if (scroller_) scroller_->Invalidate();
}

void TQorCustomTabControl::CloseRequest() {
  if (tabIndex_ < 0) return;
  const TComponentLife life(this);
  const bool allow = DoClose();
  if (allow && life.IsAlive()) CloseActiveTab();
}

// Selects tab Index as a click or an accelerator does, and tells the click when it was selected.
void TQorCustomTabControl::SelectAndClick(Integer Index) {
  const TComponentLife life(this);
  SetTabIndex(Index);
  if (life.IsAlive() && tabIndex_ == Index) DoTabClick();
}

// ==== Keys and accelerators =======================================================================

// A key's choice of tab Index: OnChanging is asked, then the tab is selected and the click told.
// The answer is whether the search for a tab is over: chosen, or the strip freed by a handler.
bool TQorCustomTabControl::ChooseByKey(Integer Index) {
  const TComponentLife life(this);
  const bool allowed = CanChangeTo(Index);
  if (!life.IsAlive()) return true;
  if (!allowed) return false;
  SetInternalTabIndex(Index);
  if (life.IsAlive()) DoTabClick();
  return true;
}

void TQorCustomTabControl::MoveSelection(bool Next) {
  Integer count = tabs_->GetCount(), i = tabIndex_;
  if (i < 0) i = Next ? -1 : count;
  for (Integer steps = 0; steps < count; ++steps) {
    i = Next ? (i + 1) % count : (i - 1 + count) % count;
    if (i == tabIndex_ || ChooseByKey(i)) return;
  }
}

void TQorCustomTabControl::SelectEdge(bool First) {
  Integer count = tabs_->GetCount();
  for (Integer i = First ? 0 : count - 1; i >= 0 && i < count; i += First ? 1 : -1)
    if (i == tabIndex_ || ChooseByKey(i)) return;
}

void TQorCustomTabControl::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // A key its handler ate, or freed the strip with, moves nothing.
  if (Key == 0 || tabs_->GetCount() == 0) return;
  bool standard = tabSequence_ == tsStandard, left = tabOrientation_ == toLeft;
  // Left strips run upward, so their "next" keys are the ones pointing up.
  bool swap = left ? standard : !standard;
  const TComponentLife life(this);
  switch (Key) {
    case VK_HOME: SelectEdge(!swap); break;
    case VK_END: SelectEdge(swap); break;
    case VK_LEFT:
    case VK_UP: MoveSelection(swap); break;
    case VK_RIGHT:
    case VK_DOWN: MoveSelection(!swap); break;
    default: return;
  }
  // A strip its change freed leaves the key to no one.
  if (!life.IsAlive()) Key = 0;
}

void TQorCustomTabControl::CMDialogChar(TMessage& Message) {
  if (CanFocus()) {
    for (Integer i = 0; i < tabs_->GetCount(); ++i) {
      TQorTabData* t = tabs_->GetItem(i);
      if (!t->GetEnabled() || !t->GetVisible() || !IsAccel(WORD(Message.WParam), t->GetCaption())) continue;
      SetFocus();
      if (Focused()) SelectAndClick(i);
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage<TQorCustomTabControl>(Message);
}

// ==== Mouse and hover =============================================================================

void TQorCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || (!GetEnabled() && !IsDesigning())) return;
  Integer hit = TabAtPos({X, Y});
  downIndex_ = hit;
  if (hit < 0 || !tabs_->GetItem(hit)->GetEnabled()) return;
  if (GetTabStop() && hit == tabIndex_ && !IsDesigning()) {
    SetFocus();
    if (!Focused()) return;
  }
  SelectAndClick(hit);
}

void TQorCustomTabControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (!IsDesigning() && (hotTrack_ || tabHints_)) {
    Integer hit = TabAtPos({X, Y});
    if (hit < 0) {
      if (tabHints_ && (hotIndex_ >= 0 || PtInRect(GetTabAreaRect(), TPoint{X, Y}))) {
        if (Application) Application->CancelHint();
        if (hotIndex_ >= 0 || !GetHint().empty()) ReplaceHint("");
      }
      if (hotIndex_ >= 0) LeaveHover();
      if (tabHints_ && PtInRect(GetTabAreaRect(), TPoint{X, Y})) ReplaceHint("");
    } else if (hit != hotIndex_) {
      HoverOver(hit);
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
  if (allowTabDragging_ && Shift.Contains(ssLeft) && downIndex_ >= 0 && downIndex_ < tabs_->GetCount() &&
      tabs_->GetItem(downIndex_)->GetEnabled() && !Dragging())
    BeginDrag(false);
}

void TQorCustomTabControl::HoverOver(Integer Tab) {
  hotIndex_ = Tab;
  if (hotTrack_) {
    hotRepaintOnly_ = true;
    TRect area = GetTabAreaRect();
    InflateRect(area, 1, 1);
    InvalidateRect(GetHandle(), &area, FALSE);
  }
  if (tabHints_) {
    if (Application) Application->CancelHint();
    // A tab without a hint of its own leaves the strip's hint as it stands.
    const String& hint = tabs_->GetItem(Tab)->GetHint();
    if (!hint.empty()) ReplaceHint(hint);
  }
  if (!hoverTimer_) hoverTimer_ = SetTimer(GetHandle(), HoverTimerId, HoverInterval, nullptr);
}

void TQorCustomTabControl::LeaveHover() {
  if (hoverTimer_ && HandleAllocated()) KillTimer(GetHandle(), HoverTimerId);
  hoverTimer_ = 0;
  bool wasHot = hotIndex_ >= 0;
  ForgetHotTab();
  if (HandleAllocated() && wasHot) {
    hotRepaintOnly_ = true;
    TRect area = GetTabAreaRect();
    InflateRect(area, 1, 1);
    InvalidateRect(GetHandle(), &area, FALSE);
  }
}

void TQorCustomTabControl::ForgetHotTab() {
  hotIndex_ = -1;
  if (std::exchange(hintReplaced_, false)) SetHint(rememberedHint_);
}

// The strip's own hint comes back when the hover ends only where a tab's hint (or none) took its
// place: a hover that never touched it leaves a hint set since, or read with HotTrack off, as it is.
void TQorCustomTabControl::ReplaceHint(const String& Value) {
  SetHint(Value);
  hintReplaced_ = true;
}

// The tab under a resting pointer may change without a move: a click on a back row brings that
// row to the card, and tabs come and go with their pages. The hover follows it, except while a tab
// is dragged: the drop mark is drawn on the screen over the tabs, and a repaint under it would
// leave a stray mark when it is taken away.
void TQorCustomTabControl::HoverTick() {
  TPoint p;
  GetCursorPos(&p);
  Integer hit = TabAtPos(ScreenToClient(p));
  if (hit < 0)
    LeaveHover();
  else if (hit != hotIndex_ && !Dragging())
    HoverOver(hit);
}

// The hover timer is the window's and goes with it: the hover ends there, and the next tab the
// pointer reaches starts a new one with its own timer.
void TQorCustomTabControl::DestroyWnd() {
  if (hoverTimer_) LeaveHover();
  TCustomControl::DestroyWnd();
}

void TQorCustomTabControl::WMTimer(TMessage& Message) {
  if (Message.WParam == HoverTimerId)
    HoverTick();
  else
    InheritedMessage<TQorCustomTabControl>(Message);
}

void TQorCustomTabControl::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TQorCustomTabControl>(Message);
  if (hotIndex_ >= 0) LeaveHover();
}

// ==== Tab dragging ================================================================================

TRect TQorCustomTabControl::DropIndicatorRect(Integer Target) const {
  TRect t = DrawnTabRect(Target);
  bool before = tabSequence_ == tsStandard ? Target < tabIndex_ : Target > tabIndex_;
  Integer half = fixedDimension_ / 2;
  Integer shift = 0, edge;
  if (before) {
    if (tabStyle_ == tsDoubleSlant || tabStyle_ == tsBackSlant) shift = half;
  } else {
    if (tabStyle_ == tsSingleSlant || tabStyle_ == tsDoubleSlant)
      shift = -half;
    else if (tabStyle_ == tsCutCorner || tabStyle_ == tsRoundCorners)
      shift = 1;
  }
  if (IsHorizontal()) {
    edge = (before ? t.Left : t.Right) + shift;
    Integer from = before ? edge - 8 : edge - 7;
    Integer top = tabOrientation_ == toTop ? t.Top - 2 : t.Bottom - 6;
    return TRect(from, top, from + 15, top + 8);
  }
  // Side strips: the same rule turned by 90 degrees (they run upward on the left).
  bool up = tabOrientation_ == toLeft ? tabSequence_ == tsStandard : tabSequence_ == tsReverse;
  bool atLow = up ? !before : before;
  edge = (atLow ? t.Top : t.Bottom) + (up ? -shift : shift);
  Integer from = atLow ? edge - 8 : edge - 7;
  Integer left = tabOrientation_ == toLeft ? t.Left - 2 : t.Right - 6;
  return TRect(left, from, left + 8, from + 15);
}

// A bitmap of the button-shadow colour with a triangle left open toward the card, combined with
// the screen by exclusive-or so that drawing it again takes it away.
void TQorCustomTabControl::DrawDropIndicator(const TRect& Rect) {
  TBitmap mark;
  Integer w = Rect.GetWidth(), h = Rect.GetHeight();
  mark.SetSize(w, h);
  TCanvas* c = mark.GetCanvas();
  c->GetBrush()->SetColor(clBtnShadow);
  c->FillRect(TRect(0, 0, w, h));
  c->GetBrush()->SetColor(clBlack);
  c->GetPen()->SetColor(clBlack);
  std::vector<std::vector<TPoint>> triangles;
  switch (tabOrientation_) {
    case toTop: triangles = {{{0, 0}, {8, 8}, {0, 8}}, {{7, 8}, {15, 0}, {15, 8}}}; break;
    case toBottom: triangles = {{{0, 8}, {8, 0}, {0, 0}}, {{7, 0}, {15, 8}, {15, 0}}}; break;
    case toLeft: triangles = {{{0, 0}, {8, 8}, {8, 0}}, {{8, 7}, {0, 15}, {8, 15}}}; break;
    case toRight: triangles = {{{8, 0}, {0, 8}, {0, 0}}, {{0, 7}, {8, 15}, {0, 15}}}; break;
  }
  for (auto& t : triangles) c->Polygon(t);
  TWindowDC screen(nullptr);
  TPoint at = ClientToScreen({Rect.Left, Rect.Top});
  BitBlt(screen.GetDC(), at.X, at.Y, w, h, c->GetHandle(), 0, 0, SRCINVERT);
}

void TQorCustomTabControl::HideDropIndicator() {
  if (!dropIndicatorShown_) return;
  DrawDropIndicator(dropIndicator_);
  dropIndicatorShown_ = false;
}

void TQorCustomTabControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  TCustomControl::DragOver(Source, X, Y, State, Accept);
  if (!allowTabDragging_ || Source != this) return;
  if (State == dsDragLeave) {
    HideDropIndicator();
    lastDropTarget_ = -1;
    return;
  }
  Integer hit = TabAtPos({X, Y});
  if (hit < 0) {
    if (!dragScrollTimer_) {
      dragScrollTimer_ = std::make_unique<TTimer>(nullptr);
      dragScrollTimer_->SetEnabled(false);
      dragScrollTimer_->SetOnTimer(TNotifyEvent(this, &TQorCustomTabControl::DragScrollStep));
    }
    dragScrollTimer_->SetInterval(DragScrollFirst);
    dragScrollTimer_->SetEnabled(true);
  }
  Accept = hit >= 0 && hit != tabIndex_;
  if (hit == lastDropTarget_) return;
  lastDropTarget_ = hit;
  HideDropIndicator();
  if (!Accept) return;
  dropIndicator_ = DropIndicatorRect(hit);
  DrawDropIndicator(dropIndicator_);
  dropIndicatorShown_ = true;
}

void TQorCustomTabControl::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (allowTabDragging_ && Source == this) {
    if (dragScrollTimer_) dragScrollTimer_->SetEnabled(false);
    HideDropIndicator();
    lastDropTarget_ = -1;
    Integer hit = TabAtPos({X, Y});
    // OnTabOrderChange may free the strip.
    if (hit >= 0 && !Survives(this, [&] { MoveTab(hit); })) return;
  }
  TCustomControl::DragDrop(Source, X, Y);
}

// The drag-scroll timer lasts as long as the drag of the strip: however the drag ends (a drop on
// the strip or elsewhere, a cancel), it stops, and only the next drag that rests off the tabs
// starts it again.
void TQorCustomTabControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
  if (dragScrollTimer_) dragScrollTimer_->SetEnabled(false);
  TCustomControl::DoEndDrag(Target, X, Y);
}

// A strip no longer on the screen (it or its form hidden under the drag) stops scrolling: it must
// not go on scrolling tabs nobody sees. A drag resting off its tabs once it shows again restarts it.
void TQorCustomTabControl::DragScrollStep(TObject*) {
  if (!HandleAllocated() || !IsWindowVisible(GetHandle())) return dragScrollTimer_->SetEnabled(false);
  dragScrollTimer_->SetInterval(DragScrollRepeat);
  if (!Dragging()) return;
  auto stopScrolling = OnFailure([&] { dragScrollTimer_->SetEnabled(false); });
  TPoint p;
  GetCursorPos(&p);
  p = ScreenToClient(p);
  int direction = 0;  // -1 backward, +1 forward
  switch (tabOrientation_) {
    case toTop:
    case toBottom: direction = p.X < 0 ? -1 : p.X > GetWidth() ? 1 : 0; break;
    case toLeft: direction = p.Y < 0 ? 1 : p.Y > GetHeight() ? -1 : 0; break;
    case toRight: direction = p.Y < 0 ? -1 : p.Y > GetHeight() ? 1 : 0; break;
  }
  if (tabSequence_ == tsReverse) direction = -direction;
  if (direction != 0) ScrollTabs(direction > 0);
}
