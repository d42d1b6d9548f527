// The small controls, forms and drawing the built-in dialogs are made of (DialogsInternal.h).

#include <vector>

#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/DialogsInternal.h"

namespace dialogs {

VCL_IMPLEMENT_CLASS(TDlgControl)
VCL_IMPLEMENT_CLASS(TDlgButton)
VCL_IMPLEMENT_MESSAGES(TDlgButton)
VCL_IMPLEMENT_CLASS(TDlgCheck)
VCL_IMPLEMENT_MESSAGES(TDlgCheck)
VCL_IMPLEMENT_CLASS(TDlgLabel)
VCL_IMPLEMENT_CLASS(TDlgEdit)
VCL_IMPLEMENT_MESSAGES(TDlgEdit)
VCL_IMPLEMENT_CLASS(TDlgListBox)
VCL_IMPLEMENT_MESSAGES(TDlgListBox)
VCL_IMPLEMENT_CLASS(TDlgComboBox)
VCL_IMPLEMENT_MESSAGES(TDlgComboBox)
VCL_IMPLEMENT_CLASS(TDlgPaintBox)


// The locale's month names tell its language (the same test the calendar's "today" uses).
bool Chinese() { return FormatSettings.LongMonthNames[0] == "一月"; }

String OkText() { return Tr("OK", "确定"); }
String CancelText() { return Tr("Cancel", "取消"); }


// ==== Buttons ==========================================================================================

TDlgButton::TDlgButton(TComponent* AOwner) : TDlgControl(AOwner) {
  SetTabStop(true);
  ControlStyle >> csSetCaption;
}

void TDlgButton::DescribeMessages(TMessageMapBuilder<TDlgButton>& M) {
  M.On<&TDlgButton::CNCommand>(CN_COMMAND)
      .On<&TDlgButton::CMDialogKey>(CM_DIALOGKEY)
      .On<&TDlgButton::CMDialogChar>(CM_DIALOGCHAR)
      .On<&TDlgButton::CMFocusChanged>(CM_FOCUSCHANGED);
}

void TDlgButton::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "BUTTON");
  Params.Style |= active_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TDlgControl::CreateWnd() {
  TWinControl::CreateWnd();
  SetWindowLongPtr(handle_, GWLP_ID, Id);
}

void TDlgButton::CreateWnd() {
  TDlgControl::CreateWnd();
  active_ = Default;
  SendMessage(handle_, BM_SETSTYLE, active_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
}

void TDlgButton::Click() {
  TWinControl::Click();
  if (ModalResult == mrNone) return;
  if (TCustomForm* form = GetParentForm()) form->SetModalResult(ModalResult);
}

void TDlgButton::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == BN_CLICKED) Click();
}

void TDlgButton::CMDialogKey(TMessage& Message) {
  bool enter = Message.WParam == VK_RETURN && active_;
  bool esc = Message.WParam == VK_ESCAPE && Cancel;
  if ((enter || esc) && GetShowing() && GetEnabled() && (KeyDataToShiftState(LONG(Message.LParam)) * TShiftState{ssAlt, ssCtrl}).Empty()) {
    Click();
    Message.Result = 1;
    return;
  }
  InheritedMessage<TDlgButton>(Message);
}

void TDlgButton::CMDialogChar(TMessage& Message) {
  if (GetShowing() && GetEnabled() && IsAccel(WORD(Message.WParam), GetCaption())) {
    Click();
    Message.Result = 1;
    return;
  }
  InheritedMessage<TDlgButton>(Message);
}

// The focused button is the active one; with the focus on something else the default is.
void TDlgButton::CMFocusChanged(TMessage& Message) {
  auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
  SetActive(focused == this || (Default && !dynamic_cast<TDlgButton*>(focused)));
  InheritedMessage<TDlgButton>(Message);
}

void TDlgButton::SetActive(bool Value) {
  if (Value == active_) return;
  active_ = Value;
  if (handle_) SendMessage(handle_, BM_SETSTYLE, Value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
}

TDlgCheck::TDlgCheck(TComponent* AOwner, bool Radio) : TDlgControl(AOwner), radio_(Radio) {
  SetTabStop(true);
}

void TDlgCheck::DescribeMessages(TMessageMapBuilder<TDlgCheck>& M) {
  M.On<&TDlgCheck::CNCommand>(CN_COMMAND);
}

void TDlgCheck::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == BN_CLICKED) Click();
}

void TDlgCheck::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "BUTTON");
  Params.Style |= radio_ ? BS_AUTORADIOBUTTON : BS_AUTOCHECKBOX;
}

void TDlgCheck::CreateWnd() {
  TDlgControl::CreateWnd();
  SendMessage(handle_, BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TDlgCheck::DestroyWnd() {
  Checked();
  TDlgControl::DestroyWnd();
}

bool TDlgCheck::Checked() {
  if (handle_) checked_ = SendMessage(handle_, BM_GETCHECK) == BST_CHECKED;
  return checked_;
}

void TDlgCheck::SetChecked(bool Value) {
  checked_ = Value;
  if (handle_) SendMessage(handle_, BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
}

// ==== Text ==============================================================================================

TDlgLabel::TDlgLabel(TComponent* AOwner) : TDlgControl(AOwner) {}

void TDlgLabel::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "STATIC");
  Params.Style |= SS_LEFT | (Prefix ? 0u : DWORD(SS_NOPREFIX));
}

TDlgEdit::TDlgEdit(TComponent* AOwner) : TDlgControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

void TDlgEdit::DescribeMessages(TMessageMapBuilder<TDlgEdit>& M) {
  M.On<&TDlgEdit::CNCommand>(CN_COMMAND);
}

void TDlgEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "EDIT");
  Params.Style |= ES_AUTOHSCROLL | (ReadOnly ? DWORD(ES_READONLY) : 0u);
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDlgEdit::SelectAll() {
  if (handle_) SendMessage(handle_, EM_SETSEL, 0, -1);
}

void TDlgEdit::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == EN_CHANGE && OnChange) OnChange(this);
}

// ==== Lists ==============================================================================================

TDlgListBox::TDlgListBox(TComponent* AOwner) : TDlgControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

void TDlgListBox::DescribeMessages(TMessageMapBuilder<TDlgListBox>& M) {
  M.On<&TDlgListBox::CNCommand>(CN_COMMAND);
}

void TDlgListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "LISTBOX");
  Params.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
                  (MultiSelect ? DWORD(LBS_EXTENDEDSEL) : 0u);
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDlgListBox::CNCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    case LBN_SELCHANGE:
      if (OnSelChange) OnSelChange(this);
      break;
    case LBN_DBLCLK: DblClick(); break;
  }
}

void TDlgListBox::CreateWnd() {
  TDlgControl::CreateWnd();
  for (const String& item : items_) SendMessage(handle_, LB_ADDSTRING, 0, LPARAM(item.c_str()));
  SetItemIndex(itemIndex_);
}

void TDlgListBox::DestroyWnd() {
  itemIndex_ = ItemIndex();
  TDlgControl::DestroyWnd();
}

void TDlgListBox::Clear() {
  items_.clear();
  SendMessage(GetHandle(), LB_RESETCONTENT);
}
void TDlgListBox::Add(const String& Item) {
  items_.push_back(Item);
  SendMessage(GetHandle(), LB_ADDSTRING, 0, LPARAM(Item.c_str()));
}
Integer TDlgListBox::Count() { return Integer(items_.size()); }
String TDlgListBox::Item(Integer Index) { return items_.at(size_t(Index)); }

Integer TDlgListBox::ItemIndex() {
  if (MultiSelect) return Integer(SendMessage(GetHandle(), LB_GETCARETINDEX));
  return Integer(SendMessage(GetHandle(), LB_GETCURSEL));
}

void TDlgListBox::SetItemIndex(Integer Index) {
  if (!MultiSelect) {
    SendMessage(GetHandle(), LB_SETCURSEL, WPARAM(Index));
    return;
  }
  SendMessage(GetHandle(), LB_SETSEL, FALSE, -1);
  if (Index >= 0) SendMessage(GetHandle(), LB_SETSEL, TRUE, Index);
  SendMessage(GetHandle(), LB_SETCARETINDEX, WPARAM(Index));
}

std::vector<Integer> TDlgListBox::Selected() {
  std::vector<Integer> items;
  if (!MultiSelect) {
    if (Integer i = ItemIndex(); i >= 0) items.push_back(i);
    return items;
  }
  for (Integer i = 0, n = Count(); i < n; ++i)
    if (SendMessage(GetHandle(), LB_GETSEL, WPARAM(i)) > 0) items.push_back(i);
  return items;
}

TDlgComboBox::TDlgComboBox(TComponent* AOwner) : TDlgControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

void TDlgComboBox::DescribeMessages(TMessageMapBuilder<TDlgComboBox>& M) {
  M.On<&TDlgComboBox::CNCommand>(CN_COMMAND);
}

void TDlgComboBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "COMBOBOX");
  Params.Style |= DWORD(CBS_DROPDOWNLIST) | DWORD(WS_VSCROLL);
}

void TDlgComboBox::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == CBN_SELCHANGE && OnChange) OnChange(this);
}

void TDlgComboBox::CreateWnd() {
  TDlgControl::CreateWnd();
  for (const String& item : items_) SendMessage(handle_, CB_ADDSTRING, 0, LPARAM(item.c_str()));
  SetItemIndex(itemIndex_);
}

void TDlgComboBox::DestroyWnd() {
  itemIndex_ = ItemIndex();
  TDlgControl::DestroyWnd();
}

void TDlgComboBox::Clear() {
  items_.clear();
  SendMessage(GetHandle(), CB_RESETCONTENT);
}
void TDlgComboBox::Add(const String& Item) {
  items_.push_back(Item);
  SendMessage(GetHandle(), CB_ADDSTRING, 0, LPARAM(Item.c_str()));
}
Integer TDlgComboBox::Count() { return Integer(items_.size()); }
Integer TDlgComboBox::ItemIndex() { return Integer(SendMessage(GetHandle(), CB_GETCURSEL)); }
void TDlgComboBox::SetItemIndex(Integer Index) {
  SendMessage(GetHandle(), CB_SETCURSEL, WPARAM(Index));
}
String TDlgComboBox::Item(Integer Index) { return items_.at(size_t(Index)); }

// ==== Painted parts ====================================================================================

TDlgPaintBox::TDlgPaintBox(TComponent* AOwner) : TCustomControl(AOwner) {}

void TDlgPaintBox::Paint() {
  TRect r = GetClientRect();
  GetCanvas()->GetBrush()->SetColor(GetParent() ? GetParent()->GetColor() : clBtnFace);
  GetCanvas()->FillRect(r);
  if (OnPaintCanvas) OnPaintCanvas(GetCanvas(), r);
}

void TDlgPaintBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && OnPress) OnPress(X, Y);
}

// ==== Forms and layout ===================================================================================

std::unique_ptr<TForm> NewDialogForm(const String& Caption, Integer ClientWidth,
                                     Integer ClientHeight) {
  std::unique_ptr<TForm> form(TForm::CreateNew(nullptr));
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons(TBorderIcons{biSystemMenu});
  form->SetPosition(poScreenCenter);
  form->SetCaption(Caption);
  form->SetClientWidth(ClientWidth);
  form->SetClientHeight(ClientHeight);
  return form;
}

void FocusWhenShown(TForm* Form, TWinControl* Control, std::function<void()> Also) {
  Form->OnShow = TNotifyEvent::FromFunction([Form, Control, Also](TObject*) {
    Form->SetActiveControl(Control);
    if (Also) Also();
  });
}

TDlgButton* PlaceButton(TWinControl* Parent, const TRect& Bounds, const String& Caption,
                        TModalResult Result) {
  auto* b = Place<TDlgButton>(Parent, Bounds);
  b->SetCaption(Caption);
  b->ModalResult = Result;
  b->Id = Result;
  return b;
}

TDlgLabel* PlaceLabel(TWinControl* Parent, const TRect& Bounds, const String& Caption) {
  auto* l = Place<TDlgLabel>(Parent, Bounds);
  l->SetCaption(Caption);
  return l;
}

TSize MeasureText(TFont* Font, const String& Text, Integer MaxWidth) {
  TBitmap bitmap;
  bitmap.SetSize(1, 1);
  TCanvas* canvas = bitmap.GetCanvas();
  canvas->SetFont(Font);
  RECT r{0, 0, MaxWidth > 0 ? MaxWidth : 0x7FFF, 0};
  UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (MaxWidth > 0 ? UINT(DT_WORDBREAK) : 0u);
  DrawText(canvas->GetHandle(), Text, -1, &r, format);
  return {r.Right - r.Left, r.Bottom - r.Top};
}

// ---- Icons ----
// Drawn in the classic manner: a red disc with a white cross (stop), a white speech disc with a
// blue "?" or "i", and a yellow triangle with a black "!".
namespace {

void DrawGlyph(TCanvas* c, const TRect& r, const String& glyph, TColor color) {
  TFont font;
  font.SetName("Times New Roman");
  font.SetStyle(TFontStyles{fsBold});
  font.SetHeight(-22);
  font.SetColor(color);
  c->SetFont(&font);
  c->GetBrush()->SetStyle(bsClear);
  TRect box = r;
  c->TextRect(box, glyph, TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
  c->GetBrush()->SetStyle(bsSolid);
}

void DrawDisc(TCanvas* c, Integer x, Integer y, TColor fill) {
  c->GetPen()->SetColor(clBlack);
  c->GetBrush()->SetColor(fill);
  c->Ellipse(x + 1, y + 1, x + 31, y + 31);
}

}  // namespace

void DrawMessageIcon(TCanvas* c, Integer x, Integer y, UINT icon) {
  TRect cell = Bounds(x, y, 32, 32);
  switch (icon & MB_ICONMASK) {
    case MB_ICONHAND: {
      DrawDisc(c, x, y, TColor(0x0000FF));
      c->GetPen()->SetColor(clWhite);
      c->GetPen()->SetWidth(3);
      c->MoveTo(x + 10, y + 10);
      c->LineTo(x + 22, y + 22);
      c->MoveTo(x + 22, y + 10);
      c->LineTo(x + 10, y + 22);
      c->GetPen()->SetWidth(1);
      break;
    }
    case MB_ICONQUESTION:
      DrawDisc(c, x, y, clWhite);
      DrawGlyph(c, cell, "?", TColor(0xFF0000));
      break;
    case MB_ICONEXCLAMATION: {
      c->GetPen()->SetColor(clBlack);
      c->GetBrush()->SetColor(TColor(0x00FFFF));
      c->Polygon({{x + 16, y + 1}, {x + 31, y + 29}, {x + 1, y + 29}});
      DrawGlyph(c, Bounds(x, y + 5, 32, 24), "!", clBlack);
      break;
    }
    case MB_ICONASTERISK:
      DrawDisc(c, x, y, clWhite);
      DrawGlyph(c, cell, "i", TColor(0xFF0000));
      break;
  }
}

}  // namespace dialogs
