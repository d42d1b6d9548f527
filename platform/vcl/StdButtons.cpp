// Push buttons, check boxes, radio buttons, group boxes and scroll bars.

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/StdCtrls.h"

VCL_IMPLEMENT_CLASS(TButtonControl)
VCL_IMPLEMENT_MESSAGES(TButtonControl)
VCL_IMPLEMENT_CLASS(TButton)
VCL_IMPLEMENT_MESSAGES(TButton)
VCL_IMPLEMENT_CLASS(TCustomCheckBox)
VCL_IMPLEMENT_MESSAGES(TCustomCheckBox)
VCL_IMPLEMENT_CLASS(TCheckBox)
VCL_IMPLEMENT_CLASS(TRadioButton)
VCL_IMPLEMENT_MESSAGES(TRadioButton)
VCL_IMPLEMENT_CLASS(TCustomGroupBox)
VCL_IMPLEMENT_MESSAGES(TCustomGroupBox)
VCL_IMPLEMENT_CLASS(TGroupBox)
VCL_IMPLEMENT_CLASS(TScrollBar)
VCL_IMPLEMENT_MESSAGES(TScrollBar)

namespace {

// Runs F with the control's clicks (OnClick from a change of state) switched off.
template <class F>
void WithoutClicks(bool& ClicksDisabled, F f) {
  bool saved = ClicksDisabled;
  ClicksDisabled = true;
  auto restore = Finally([&] { ClicksDisabled = saved; });
  f();
}

}  // namespace

// ==== TButtonControl ===================================================================================

// The window reports clicks (BN_CLICKED): the mouse-up click of plain controls would repeat them.
TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csSetCaption, csDoubleClicks});
}

void TButtonControl::DescribeMessages(TMessageMapBuilder<TButtonControl>& M) {
  M.On<&TButtonControl::CMDialogChar>(CM_DIALOGCHAR);
}

void TButtonControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "BUTTON");
  if (wordWrap_) Params.Style |= BS_MULTILINE;
}

void TButtonControl::SetWordWrap(bool Value) { SetAndRecreate(wordWrap_, Value); }

void TButtonControl::CMDialogChar(TMessage& Message) {
  if (!IsAccel(WORD(Message.WParam), GetCaption()) || !CanFocus()) return;
  ClickByAccelerator();
  Message.Result = 1;
}

void TButtonControl::ClickByAccelerator() { Click(); }

// ==== TButton ==========================================================================================

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TButton::DescribePublished(TPublishedInfo& P) {
  P.Property("Cancel", &TButton::GetCancel, &TButton::SetCancel).Default(false);
  P.Property("Default", &TButton::GetDefault, &TButton::SetDefault).Default(false);
  P.Property("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult).Default(mrNone);
  P.Property("TabStop", &TButton::GetTabStop, &TButton::SetTabStop).Default(true);
  P.Property("WordWrap", &TButton::GetWordWrap, &TButton::SetWordWrap).Default(false);
  P.Property("Color", &TButton::GetColor, &TButton::SetColor).Default(clBtnFace);
  P.Property("ParentColor", &TButton::GetParentColor, &TButton::SetParentColor).Default(false);
}

void TButton::DescribeMessages(TMessageMapBuilder<TButton>& M) {
  M.On<&TButton::CNCommand>(CN_COMMAND)
      .On<&TButton::CMDialogKey>(CM_DIALOGKEY)
      .On<&TButton::CMFocusChanged>(CM_FOCUSCHANGED);
}

void TButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  Params.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::CreateWnd() {
  TButtonControl::CreateWnd();
  active_ = default_;
}

void TButton::SetDefault(bool Value) {
  default_ = Value;
  if (!HandleAllocated()) return;
  // Let every button of the form work out again which one Enter clicks.
  if (TCustomForm* form = GetParentForm()) form->Perform(CM_FOCUSCHANGED, 0, LPARAM(form->GetActiveControl()));
}

void TButton::SetButtonStyle(bool ADefault) {
  if (!HandleAllocated()) return;
  DWORD style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if ((GetWindowLongPtr(handle_, GWL_STYLE) & BS_TYPEMASK) != style) SendMessage(handle_, BM_SETSTYLE, style, TRUE);
}

void TButton::Click() {
  if (TCustomForm* form = GetParentForm()) form->SetModalResult(modalResult_);
  TButtonControl::Click();
}

void TButton::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == BN_CLICKED) Click();
}

// Enter clicks the active button (the focused one, else the default one); Esc the Cancel one.
void TButton::CMDialogKey(TMessage& Message) {
  bool mine = (Message.WParam == VK_RETURN && active_) || (Message.WParam == VK_ESCAPE && cancel_);
  if (mine && KeyDataToShiftState(LONG(Message.LParam)).IsEmpty() && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TButtonControl::CMDialogKey(Message);
}

// The focus moved to Sender: a focused button is the one Enter clicks; with the focus on any other
// control, the default button is.
void TButton::CMFocusChanged(TMessage& Message) {
  auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
  active_ = dynamic_cast<TButton*>(sender) ? sender == this : default_;
  SetButtonStyle(active_);
  TButtonControl::CMFocusChanged(Message);
}

// ==== TCustomCheckBox ==================================================================================

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCustomCheckBox::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TCustomCheckBox::GetAlignment, &TCustomCheckBox::SetAlignment).Default(taRightJustify);
  P.Property("AllowGrayed", &TCustomCheckBox::GetAllowGrayed, &TCustomCheckBox::SetAllowGrayed).Default(false);
  P.Property("TabStop", &TCustomCheckBox::GetTabStop, &TCustomCheckBox::SetTabStop).Default(true);
  P.Property("WordWrap", &TCustomCheckBox::GetWordWrap, &TCustomCheckBox::SetWordWrap).Default(false);
}

void TCustomCheckBox::DescribeMessages(TMessageMapBuilder<TCustomCheckBox>& M) {
  M.On<&TCustomCheckBox::CNCommand>(CN_COMMAND);
}

void TCheckBox::DescribePublished(TPublishedInfo& P) {
  // State carries Checked: only one of them is written.
  P.Property("Checked", &TCheckBox::GetChecked, &TCheckBox::SetChecked).Stored(false);
  P.Property("State", &TCheckBox::GetState, &TCheckBox::SetState).Default(cbUnchecked);
}

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  Params.Style |= BS_3STATE;
  if (alignment_ == taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd() {
  TButtonControl::CreateWnd();
  SendMessage(handle_, BM_SETCHECK, WPARAM(state_), 0);
}

void TCustomCheckBox::SetAlignment(TLeftRight Value) {
  if (Value == taCenter) throw EInvalidOperation("A check box's Alignment is taLeftJustify or taRightJustify");
  if (Value == alignment_) return;
  alignment_ = Value;
  RecreateWnd();
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
  if (Value == state_) return;
  state_ = Value;
  if (HandleAllocated()) SendMessage(handle_, BM_SETCHECK, WPARAM(Value), 0);
  if (!clicksDisabled_) Click();
}

void TCustomCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCustomCheckBox::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == BN_CLICKED) Toggle();
}

void TCustomCheckBox::ClickByAccelerator() {
  SetFocus();
  if (Focused()) Toggle();
}

// ==== TRadioButton =====================================================================================

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TRadioButton::GetAlignment, &TRadioButton::SetAlignment).Default(taRightJustify);
  P.Property("Checked", &TRadioButton::GetChecked, &TRadioButton::SetChecked).Default(false);
  P.Property("WordWrap", &TRadioButton::GetWordWrap, &TRadioButton::SetWordWrap).Default(false);
}

void TRadioButton::DescribeMessages(TMessageMapBuilder<TRadioButton>& M) { M.On<&TRadioButton::CNCommand>(CN_COMMAND); }

void TRadioButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  Params.Style |= BS_RADIOBUTTON;
  if (alignment_ == taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd() {
  TButtonControl::CreateWnd();
  SendMessage(handle_, BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetAlignment(TLeftRight Value) {
  if (Value == taCenter) throw EInvalidOperation("A radio button's Alignment is taLeftJustify or taRightJustify");
  if (Value == alignment_) return;
  alignment_ = Value;
  RecreateWnd();
}

void TRadioButton::SetChecked(bool Value) {
  if (Value == checked_) return;
  checked_ = Value;
  SetTabStop(Value);
  if (HandleAllocated()) SendMessage(handle_, BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
  if (!Value) return;
  UncheckSiblings();
  if (!clicksDisabled_) Click();
}

void TRadioButton::UncheckSiblings() {
  TWinControl* parent = GetParent();
  if (!parent) return;
  for (Integer i = 0; i < parent->GetControlCount(); ++i)
    if (auto* radio = dynamic_cast<TRadioButton*>(parent->GetControl(i)); radio && radio != this)
      radio->SetChecked(false);
}

void TRadioButton::CNCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    case BN_CLICKED: SetChecked(true); break;
    case BN_DOUBLECLICKED: DblClick(); break;
  }
}

void TRadioButton::ClickByAccelerator() {
  SetFocus();
  if (Focused()) SetChecked(true);
}

// ==== TCustomGroupBox ==================================================================================

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(GetControlStyle() << csAcceptsControls << csCaptureMouse << csClickEvents << csSetCaption
                                    << csDoubleClicks << csReplicatable);
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::DescribeMessages(TMessageMapBuilder<TCustomGroupBox>& M) {
  M.On<&TCustomGroupBox::CMDialogChar>(CM_DIALOGCHAR)
      .On<&TCustomGroupBox::CMTextChanged>(CM_TEXTCHANGED)
      .On<&TCustomGroupBox::CMFontChanged>(CM_FONTCHANGED);
}

void TCustomGroupBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

// The children sit inside the frame, below the caption.
void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  Rect.Top += TextLineHeight(GetFont());
  InflateRect(Rect, -1, -1);
  if (GetCtl3D()) InflateRect(Rect, -1, -1);
}

void TCustomGroupBox::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(GetFont());
  Integer h = canvas->TextHeight("0");
  TRect frame{0, h / 2 - 1, GetWidth(), GetHeight()};
  if (GetCtl3D()) {
    // The etched frame: a highlight rectangle under a shadow one moved a pixel up and left.
    ++frame.Left;
    ++frame.Top;
    canvas->GetBrush()->SetColor(clBtnHighlight);
    canvas->FrameRect(frame);
    OffsetRect(frame, -1, -1);
    canvas->GetBrush()->SetColor(clBtnShadow);
  } else {
    canvas->GetBrush()->SetColor(clWindowFrame);
  }
  canvas->FrameRect(frame);
  String text = GetText();
  if (text.empty()) return;
  TTextFormat format{tfSingleLine, tfLeft};
  TRect caption{8, 0, 0, h};
  canvas->TextRect(caption, text, format + TTextFormat{tfCalcRect});
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(caption);
  canvas->GetBrush()->SetStyle(bsClear);
  if (!GetEnabled()) canvas->GetFont()->SetColor(clGrayText);
  canvas->TextRect(caption, text, format);
}

void TCustomGroupBox::CMDialogChar(TMessage& Message) {
  if (IsAccel(WORD(Message.WParam), GetCaption()) && CanFocus()) {
    SelectFirst();
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(Message);
}

void TCustomGroupBox::CMTextChanged(TMessage& Message) {
  Invalidate();
  Realign();
}

void TCustomGroupBox::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  Realign();
}

// ==== TScrollBar =======================================================================================

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csFramed, csDoubleClicks, csOpaque});
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  SetTabStop(true);
}

void TScrollBar::DescribePublished(TPublishedInfo& P) {
  P.Property("Kind", &TScrollBar::GetKind, &TScrollBar::SetKind).Default(sbHorizontal);
  P.Property("LargeChange", &TScrollBar::GetLargeChange, &TScrollBar::SetLargeChange).Default(TScrollBarInc(1));
  P.Property("Max", &TScrollBar::GetMax, &TScrollBar::SetMax).Default(100);
  P.Property("Min", &TScrollBar::GetMin, &TScrollBar::SetMin).Default(0);
  P.Property("PageSize", &TScrollBar::GetPageSize, &TScrollBar::SetPageSize).Default(0);
  P.Property("Position", &TScrollBar::GetPosition, &TScrollBar::SetPosition).Default(0);
  P.Property("SmallChange", &TScrollBar::GetSmallChange, &TScrollBar::SetSmallChange).Default(TScrollBarInc(1));
  P.Property("TabStop", &TScrollBar::GetTabStop, &TScrollBar::SetTabStop).Default(true);
  P.Event("OnChange", &TScrollBar::GetOnChange, &TScrollBar::SetOnChange);
  P.Event("OnScroll", &TScrollBar::GetOnScroll, &TScrollBar::SetOnScroll);
}

void TScrollBar::DescribeMessages(TMessageMapBuilder<TScrollBar>& M) {
  M.On<&TScrollBar::CNHScroll>(CN_HSCROLL).On<&TScrollBar::CNVScroll>(CN_VSCROLL);
}

void TScrollBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "SCROLLBAR");
  Params.Style |= kind_ == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateWindow();
}

void TScrollBar::UpdateWindow() {
  if (!HandleAllocated()) return;
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  info.nMin = min_;
  info.nMax = max_;
  info.nPage = UINT(pageSize_);
  info.nPos = position_;
  SendMessage(handle_, SBM_SETSCROLLINFO, TRUE, LPARAM(&info));
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == kind_) return;
  kind_ = Value;
  if (!GetComponentState().Contains(csLoading)) SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
  RecreateWnd();
}

void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax) {
  if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range: Max is less than Min");
  APosition = std::clamp(APosition, AMin, AMax);
  bool moved = APosition != position_;
  min_ = AMin;
  max_ = AMax;
  position_ = APosition;
  if (pageSize_ > max_ - min_ + 1) pageSize_ = max_ - min_ + 1;
  UpdateWindow();
  if (moved) Change();
}

void TScrollBar::SetPageSize(Integer Value) {
  if (Value < 0 || Value > max_ - min_ + 1)
    throw EInvalidOperation("Scroll bar property out of range: PageSize must lie in 0.." +
                            std::to_string(max_ - min_ + 1));
  pageSize_ = Value;
  UpdateWindow();
}

void TScrollBar::Change() {
  if (onChange_) onChange_(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, Integer& ScrollPos) {
  if (onScroll_) onScroll_(this, ScrollCode, ScrollPos);
}

void TScrollBar::DoScroll(TMessage& Message) {
  auto code = TScrollCode(LOWORD(Message.WParam));
  Integer pos = position_;
  switch (code) {
    case scLineUp: pos -= smallChange_; break;
    case scLineDown: pos += smallChange_; break;
    case scPageUp: pos -= largeChange_; break;
    case scPageDown: pos += largeChange_; break;
    case scPosition:
    case scTrack: {
      SCROLLINFO info;
      info.fMask = SIF_ALL;
      SendMessage(handle_, SBM_GETSCROLLINFO, 0, LPARAM(&info));
      pos = info.nTrackPos;
      break;
    }
    case scTop: pos = min_; break;
    case scBottom: pos = max_; break;
    case scEndScroll: break;
  }
  // With a page, the thumb's top can go no further than the last full page.
  Integer last = pageSize_ > 0 ? std::max(min_, max_ - pageSize_ + 1) : max_;
  pos = std::clamp(pos, min_, last);
  Scroll(code, pos);
  SetPosition(pos);
  Message.Result = 0;
}
