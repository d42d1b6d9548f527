// Mouse input: hot tracking of captions and buttons, pressing and releasing.

#include "controls/navbar/Zembar.h"

#include "platform/classes/LifeWatch.h"
#include "platform/vcl/Forms.h"

// The application tells the bar once it is idle, after the moves that brought the mouse here: the
// hot caption and button are found again where the mouse is, so that a press that comes with no
// further move (the mouse resting on the bar when a dialog over it closes) still finds them.
void TZembar::CMMouseEnter(TMessage& Message) {
  InheritedMessage<TZembar>(Message);
  hotHeader_ = bodyHeader_ = nullptr;
  hotButton_ = nullptr;
  closeButton_->SetState(0);
  if (!IsDesigning() && !IsEditing() && options_.Contains(boFocusOnMouseEnter) && !Focused() && CanFocus()) SetFocus();
  if (!IsSliding() && !IsEditing()) {
    POINT cursor;
    GetCursorPos(&cursor);
    TrackMouse(ScreenToClient(TPoint(cursor.X, cursor.Y)));
  }
  Redraw();
}

void TZembar::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TZembar>(Message);
  if (!IsDesigning() && Screen) Screen->SetCursor(crDefault);
  if (hotHeader_) hotHeader_->SetCaptionState(hotHeader_ == activeHeader_ ? 2 : 0);
  if (hotButton_) hotButton_->SetHoverState(0);
  hotHeader_ = bodyHeader_ = nullptr;
  hotButton_ = nullptr;
  closeButton_->SetState(0);
  Redraw();
}

void TZembar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (dragWaiting_ && (std::abs(X - dragStart_.X) >= dragThreshold_ || std::abs(Y - dragStart_.Y) >= dragThreshold_))
    return StartButtonDrag();
  // The bar's own mouse and key events may free it (the form closing the part that holds it):
  // nothing more is read of it then.
  if (!Survives(this, [&] { TCustomControl::MouseMove(Shift, X, Y); })) return;
  // The move the platform makes when the bar's window is made again under the resting mouse (a
  // preset) comes before the paint that lays the buttons out anew: the move looks at that layout.
  TrackMouseNow(TPoint(X, Y));
}

void TZembar::TrackMouse(TPoint p) {
  if (PtInRect(closeButton_->GetBoxRect(), p)) {
    // A pressed box stays pressed while the mouse moves inside it, so that its release closes.
    if (closeButton_->GetState() == 0) closeButton_->SetState(2), Redraw();
    return;
  }
  if (closeButton_->GetState() == 2) closeButton_->SetState(0), Redraw();
  for (size_t k = 0; k < scrollRects_.size(); ++k) {
    bool inside = PtInRect(scrollRects_[k], p);
    if (inside && scrollStates_[k] != 1 && scrollStates_[k] != 3)
      scrollStates_[k] = 2, Redraw();
    else if (!inside && scrollStates_[k] == 2)
      scrollStates_[k] = 0, Redraw();
  }
  bool designing = IsDesigning();
  if (!designing && Screen) Screen->SetCursor(GetCursor());
  TfepHeader* hot = nullptr;
  TfepButton* button = nullptr;
  bodyHeader_ = nullptr;
  for (Integer i = 0; i < GetHeaderCount(); ++i) {
    TfepHeader* h = GetHeader(i);
    if (PtInRect(h->GetCaptionRect(), p)) hot = h;
    if (!bodyHeader_ && PtInRect(h->GetBodyRect(), p)) {
      bodyHeader_ = h;
      for (Integer j = 0; j < h->GetButtonCount(); ++j) {
        TfepButton* b = h->GetButton(j);
        if (!button && PtInRect(b->GetButtonRect(), p)) {
          button = b;
          if (!designing && Screen) Screen->SetCursor(b->GetCursor());
        } else {
          b->SetHoverState(0);
        }
      }
    }
  }
  if (button != hotButton_) {
    if (hotButton_) hotButton_->SetHoverState(0), hotButton_->SetPressed(false);
    if (button) button->SetHoverState(2), button->SetPressed(false);
    hotButton_ = button;
    closeButton_->SetState(0);  // a press on the close box that moved onto a button is given up
    Redraw();
  }
  if (hot != hotHeader_) {
    if (hotHeader_) hotHeader_->SetCaptionState(0);
    if (hot) hot->SetCaptionState(2);
    hotHeader_ = hot;
    closeButton_->SetState(0);
    Redraw();
  }
}

// A paint that is due places the headers and buttons first: the rectangles are the last paint's.
// Nothing is looked at while a slide moves the layout (input waits for the slide's end) or an
// edit is open.
void TZembar::TrackMouseNow(TPoint p) {
  if (IsSliding() || IsEditing()) return;
  Update();
  TrackMouse(p);
}

// With automatic drag mode a left press would start the class library's drag of the whole bar;
// the bar handles the press itself, so its own drag of a button can start instead.
void TZembar::WndProc(TMessage& Message) {
  bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
  if (press && !IsDesigning() && GetDragMode() == dmAutomatic && GetDragKind() == dkDrag) {
    SetControlState(GetControlState() << csLButtonDown);
    Dispatch(Message);
    return;
  }
  TCustomControl::WndProc(Message);
}

void TZembar::WMNCButtonDown(TMessage& Message) {
  if (!Focused() && CanFocus()) SetFocus();
  InheritedMessage<TZembar>(Message);
}

// A press the system cancels (an error reported while it is held, the bar disabled) ends with a
// release the person did not make: the pressed element goes back to hot, or to normal, first, so
// that the release clicks, closes, scrolls and activates nothing.
void TZembar::WMCancelMode(TMessage& Message) {
  if (closeButton_->GetState() == 1) closeButton_->SetState(0);
  ReleaseScrollControls();
  if (hotHeader_ && hotHeader_->GetCaptionState() == 1) hotHeader_->SetCaptionState(2);
  if (hotButton_ && hotButton_->GetHoverState() == 1) {
    hotButton_->SetHoverState(2);
    hotButton_->SetPressed(false);
  }
  Redraw();
  InheritedMessage<TZembar>(Message);
}

// The pressed arrow or scroll box goes back to normal and the arrows' repeat stops: neither the
// next tick nor the release scrolls.
void TZembar::ReleaseScrollControls() {
  for (Integer& state : scrollStates_)
    if (state == 1) state = 0;
  if (HandleAllocated()) KillTimer(GetHandle(), kExplorerScrollTimer);
}

void TZembar::WMSetFocus(TMessage& Message) {
  InheritedMessage<TZembar>(Message);
  Redraw();
}

void TZembar::WMKillFocus(TMessage& Message) {
  Redraw();
  InheritedMessage<TZembar>(Message);
}

void TZembar::CMDesignHitTest(TMessage& Message) {
  Message.Result = 0;
  TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
  if (!(Message.WParam & MK_LBUTTON)) {
    Perform(WM_MOUSEMOVE, Message.WParam, Message.LParam);
    return;
  }
  if (hotHeader_ && PtInRect(hotHeader_->GetCaptionRect(), p)) {
    SetActiveHeader(hotHeader_);
  } else if (PtInRect(scrollRects_[0], p)) {
    ExplorerScrollUp();
  } else if (PtInRect(scrollRects_[1], p)) {
    ExplorerScrollDown();
  } else if (activeHeader_ && PtInRect(scrollRects_[2], p)) {
    activeHeader_->ScrollUp();
    Redraw();
  } else if (activeHeader_ && PtInRect(scrollRects_[3], p)) {
    activeHeader_->ScrollDown();
    Redraw();
  }
}

void TZembar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (!Survives(this, [&] { TCustomControl::MouseDown(Button, Shift, X, Y); })) return;
  if (Button != mbLeft || IsSliding() || IsEditing()) return;
  TPoint p(X, Y);
  // The wheel, a key or the program may have brought something else under the resting mouse
  // since it last moved: the press takes what the bar shows there now.
  TrackMouseNow(p);
  // The arrows and scroll boxes lie over captions and buttons: they are tried before them.
  if (PtInRect(closeButton_->GetBoxRect(), p)) {
    closeButton_->SetState(1);
  } else if (Integer k = ScrollControlAt(p); k >= 0) {
    scrollStates_[k] = 1;
    if (k < 2) SetTimer(GetHandle(), kExplorerScrollTimer, autoScrollDelay_, nullptr);
  } else if (hotHeader_ && PtInRect(hotHeader_->GetCaptionRect(), p)) {
    hotHeader_->SetCaptionState(1);
  } else if (hotButton_ && PtInRect(hotButton_->GetButtonRect(), p) && hotButton_->GetEnabled()) {
    hotButton_->SetHoverState(1);
    hotButton_->SetPressed(true);
  }
  // Every press gives the bar the focus; OnDragAllowed may free the bar.
  if (!Survives(this, [&] { PrepareButtonDrag(X, Y, Shift); })) return;
  Redraw();
}

// The first of the explorer arrows and the scroll boxes that lies under the point and is not
// disabled, -1 when none does.
Integer TZembar::ScrollControlAt(TPoint P) const {
  for (size_t k = 0; k < scrollRects_.size(); ++k)
    if (PtInRect(scrollRects_[k], P) && scrollStates_[k] != 3) return static_cast<Integer>(k);
  return -1;
}

void TZembar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft) dragWaiting_ = dragging_ = false;
  if (!Survives(this, [&] { TCustomControl::MouseUp(Button, Shift, X, Y); })) return;
  if (HandleAllocated()) KillTimer(GetHandle(), kExplorerScrollTimer);
  if (Button != mbLeft || IsSliding() || IsEditing()) return;
  // What was pressed may have gone from under the mouse since (hidden, its header hidden or
  // closed, the close header hidden): the release acts on what the bar shows there now.
  TrackMouseNow(TPoint(X, Y));
  if (closeButton_->GetState() == 1) {
    // A press taken off the box (onto the empty body, or off the bar) is given up.
    closeButton_->SetState(0);
    if (PtInRect(closeButton_->GetBoxRect(), TPoint(X, Y))) SetTimer(GetHandle(), kCloseTimer, 200, nullptr);
    Redraw();
    return;
  }
  for (size_t k = 0; k < scrollStates_.size(); ++k) {
    if (scrollStates_[k] != 1) continue;
    scrollStates_[k] = 0;
    if (k == 0)
      ExplorerScrollUp();
    else if (k == 1)
      ExplorerScrollDown();
    else if (activeHeader_ && k == 2)
      activeHeader_->ScrollUp();
    else if (activeHeader_)
      activeHeader_->ScrollDown();
    Redraw();
    return;
  }
  if (hotHeader_) {
    if (hotHeader_->GetCaptionState() == 1) SetActiveHeader(hotHeader_);
    return;
  }
  TfepButton* b = hotButton_;
  if (!b || b->GetHoverState() != 1) return;
  b->SetPressed(false);
  if (b->GetButtonKind() == bkRadioButton)
    b->GetHeader()->CheckRadioButton(b);
  else
    b->StepCheckState();
  b->SetHoverState(0);
  b->GetHeader()->SetSelectedIndex(b->GetIndex());
  Redraw();
  b->Click();
}

void TZembar::ExplorerScrollUp() {
  explorerScrollOffset_ = std::max(0, explorerScrollOffset_ - scrollChange_);
  Redraw();
}

void TZembar::ExplorerScrollDown() {
  explorerScrollOffset_ += scrollChange_;
  Redraw();
}

// The wheel with Shift, Ctrl or Alt is not the bar's: it goes on to the form.
static bool HasShiftKey(TShiftState Shift) {
  return Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt);
}

// One notch up: the active header's buttons, or the explorer column, move back.
bool TZembar::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (HasShiftKey(Shift)) return false;
  if (IsSingleOpen()) {
    if (activeHeader_ && activeHeader_->CanScrollUp()) activeHeader_->ScrollUp(), Redraw();
  } else if (scrollRects_[0] != kfepHidden) {
    ExplorerScrollUp();
  }
  return true;
}

bool TZembar::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  if (HasShiftKey(Shift)) return false;
  if (IsSingleOpen()) {
    if (activeHeader_ && activeHeader_->CanScrollDown()) activeHeader_->ScrollDown(), Redraw();
  } else if (scrollRects_[1] != kfepHidden) {
    ExplorerScrollDown();
  }
  return true;
}

void TZembar::KeyDown(Word& Key, TShiftState Shift) {
  if (!Survives(this, [&] { TCustomControl::KeyDown(Key, Shift); })) return;
  Integer n = GetHeaderCount(), active = GetActiveIndex();
  auto nearestVisible = [&](Integer from, Integer step, Integer fallback) -> TfepHeader* {
    for (Integer i = from; i >= 0 && i < n; i += step)
      if (GetHeader(i)->GetVisible()) return GetHeader(i);
    return GetHeader(fallback);
  };
  switch (Key) {
    case VK_PRIOR:
      if (!activeHeader_)
        SetActiveHeader(nullptr);
      else
        SetActiveHeader(active == 0 ? activeHeader_ : nearestVisible(active - 1, -1, 0));
      break;
    case VK_NEXT:
      if (!activeHeader_)
        SetActiveHeader(nullptr);
      else
        SetActiveHeader(active == n - 1 ? activeHeader_ : nearestVisible(active + 1, 1, n - 1));
      break;
    case VK_END:
      if (n > 0) SetActiveHeader(nearestVisible(n - 1, -1, n - 1));
      break;
    case VK_HOME:
      if (n > 0) SetActiveHeader(GetHeader(0));
      break;
    default: break;
  }
}

// An accelerator activates a header, or runs the first button of the active header that has it.
void TZembar::CMDialogChar(TMessage& Message) {
  if (settings_->GetKeySupport()) {
    WORD key = WORD(Message.WParam);
    for (Integer i = 0; i < GetHeaderCount(); ++i) {
      TfepHeader* h = GetHeader(i);
      if (!h->GetSettings()->GetKeySupport()) continue;
      if (IsAccel(key, h->GetCaption())) {
        SetActiveHeader(h);
        Message.Result = 1;
        return;
      }
      if (h != activeHeader_) continue;
      for (Integer j = 0; j < h->GetButtonCount(); ++j) {
        TfepButton* b = h->GetButton(j);
        if (!IsAccel(key, b->GetCaption())) continue;
        if (b->GetEnabled()) {
          if (b->GetButtonKind() == bkRadioButton)
            h->CheckRadioButton(b);
          else if (b->GetButtonKind() == bkCheckBox || b->GetButtonKind() == bkPushButton)
            b->StepCheckState();
        }
        b->Click();
        Message.Result = 1;
        return;
      }
    }
  }
  InheritedMessage<TZembar>(Message);
}

void TZembar::CMHintShow(TMessage& Message) {
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  // The wheel or a key may have brought another button under the resting mouse during the pause.
  if (info) TrackMouseNow(info->CursorPos);
  if (!info || !hotButton_ || hotButton_->GetHint().empty()) return InheritedMessage<TZembar>(Message);
  info->HintStr = hotButton_->GetHint();
  info->CursorRect = hotButton_->GetButtonRect();
  TPoint p = ClientToScreen(hotButton_->GetButtonRect().GetTopLeft());
  info->HintPos = TPoint(p.X + GetSystemMetrics(SM_CXCURSOR), p.Y + GetSystemMetrics(SM_CYCURSOR));
  info->HintMaxWidth = GetClientWidth();
  Message.Result = 0;
}

// A list-view info tip reflected to the bar asks for the application's hint where the mouse is.
void TZembar::CNNotify(TMessage& Message) {
  auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
  if (!header || (header->code != LVN_GETINFOTIPA && header->code != LVN_GETINFOTIPW))
    return InheritedMessage<TZembar>(Message);
  TPoint cursor;
  GetCursorPos(&cursor);
  if (Application) Application->ActivateHint(cursor);
}

// The bar's own context event names what is under the mouse: a button, a header, or the bar.
void TZembar::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  if (IsDesigning()) return;
  // A right click names what the bar shows under it now, also when the wheel or a key brought it
  // there without a move; the keyboard's request (-1, -1) names nothing under the mouse.
  if (MousePos != TPoint(-1, -1)) TrackMouseNow(MousePos);
  auto offer = [&](TObject* Sender, TComponent* Menu) {
    GetOnContextPopup()(Sender, MousePos, Handled);
    auto* popup = dynamic_cast<IPopupMenu*>(Menu);
    if (!Handled && popup && popup->GetAutoPopup()) {
      TPoint screen = ClientToScreen(MousePos);
      popup->Popup(screen.X, screen.Y, this);
      Handled = true;
    }
  };
  if (hotButton_ && PtInRect(hotButton_->GetButtonRect(), MousePos))
    return offer(hotButton_, hotButton_->GetPopupMenu());
  TfepHeader* h = !hotHeader_ && bodyHeader_ && PtInRect(bodyHeader_->GetBodyRect(), MousePos) ? bodyHeader_
                  : hotHeader_ && PtInRect(hotHeader_->GetCaptionRect(), MousePos)             ? hotHeader_
                                                                                               : nullptr;
  if (h) return offer(h, h->GetPopupMenu());
  TCustomControl::DoContextPopup(MousePos, Handled);
}
