// Mouse input: hot tracking of captions and buttons, pressing and releasing.

#include "controls/navbar/Zembar.h"

void TZembar::CMMouseEnter(TMessage& Message) {
  InheritedMessage<TZembar>(Message);
  HotHeader = BodyHeader = nullptr;
  HotButton = nullptr;
  closeButton_->State = 0;
  if (!IsDesigning() && options_.Contains(boFocusOnMouseEnter) && !Focused() && CanFocus()) SetFocus();
  Redraw();
}

void TZembar::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TZembar>(Message);
  if (HotHeader) HotHeader->SetCaptionState(HotHeader == activeHeader_ ? 2 : 0);
  if (HotButton) HotButton->HoverState = 0;
  HotHeader = BodyHeader = nullptr;
  HotButton = nullptr;
  closeButton_->State = 0;
  Redraw();
}

void TZembar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (IsSliding()) return;  // the layout is moving; input waits for the slide's end
  TPoint p(X, Y);
  if (PtInRect(closeButton_->BoxRect, p)) {
    if (closeButton_->State != 2) closeButton_->State = 2, Redraw();
    return;
  }
  if (closeButton_->State == 2) closeButton_->State = 0, Redraw();
  for (size_t k = 0; k < ScrollRects.size(); ++k) {
    bool inside = PtInRect(ScrollRects[k], p);
    if (inside && ScrollStates[k] != 1 && ScrollStates[k] != 3) ScrollStates[k] = 2, Redraw();
    else if (!inside && ScrollStates[k] == 2) ScrollStates[k] = 0, Redraw();
  }
  TfepHeader* hot = nullptr;
  TfepButton* button = nullptr;
  BodyHeader = nullptr;
  for (Integer i = 0; i < HeaderCount(); ++i) {
    TfepHeader* h = GetHeader(i);
    if (PtInRect(h->CaptionRect, p)) hot = h;
    if (!BodyHeader && PtInRect(h->BodyRect, p)) {
      BodyHeader = h;
      for (Integer j = 0; j < h->ButtonCount(); ++j) {
        TfepButton* b = h->GetButton(j);
        if (!button && PtInRect(b->ButtonRect, p)) button = b;
        else b->HoverState = 0;
      }
    }
  }
  if (button != HotButton) {
    if (HotButton) HotButton->HoverState = 0, HotButton->Pressed = false;
    if (button) button->HoverState = 2, button->Pressed = false;
    HotButton = button;
    Redraw();
  }
  if (hot != HotHeader) {
    if (HotHeader) HotHeader->SetCaptionState(0);
    if (hot) hot->SetCaptionState(2);
    HotHeader = hot;
    Redraw();
  }
}

void TZembar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || IsSliding()) return;
  TPoint p(X, Y);
  if (PtInRect(closeButton_->BoxRect, p)) {
    closeButton_->State = 1;
  } else if (HotHeader && PtInRect(HotHeader->CaptionRect, p)) {
    HotHeader->SetCaptionState(1);
  } else if (HotButton && PtInRect(HotButton->ButtonRect, p) && HotButton->GetEnabled()) {
    HotButton->HoverState = 1;
    HotButton->Pressed = true;
  } else {
    for (size_t k = 2; k < ScrollStates.size(); ++k)
      if (PtInRect(ScrollRects[k], p) && ScrollStates[k] != 3) ScrollStates[k] = 1;
  }
  Redraw();
}

void TZembar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || IsSliding()) return;
  if (closeButton_->State == 1) {
    closeButton_->State = 0;
    SetTimer(GetHandle(), 1, 200, nullptr);
    return;
  }
  for (size_t k = 2; k < ScrollStates.size(); ++k) {
    if (ScrollStates[k] != 1) continue;
    ScrollStates[k] = 0;
    if (activeHeader_) {
      if (k == 2) activeHeader_->ScrollUp();
      else activeHeader_->ScrollDown();
    }
    Redraw();
    return;
  }
  if (HotHeader) {
    if (HotHeader->GetCaptionState() == 1) SetActiveHeader(HotHeader);
    return;
  }
  TfepButton* b = HotButton;
  if (!b || b->HoverState != 1) return;
  b->Pressed = false;
  if (b->GetButtonKind() == bkRadioButton) {
    b->GetHeader()->CheckRadioButton(b);
  } else if (!b->GetAllowGrayed()) {
    b->SetCheckState(b->GetCheckState() == cbChecked ? cbUnchecked : cbChecked);
  } else {
    TCheckBoxState s = b->GetCheckState();
    b->SetCheckState(s == cbUnchecked ? cbChecked : s == cbChecked ? cbGrayed : cbUnchecked);
  }
  b->HoverState = 0;
  b->GetHeader()->SetSelectedIndex(b->GetIndex());
  Redraw();
  b->Click();
}
