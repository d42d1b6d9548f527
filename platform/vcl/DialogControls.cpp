// The placed controls, forms and drawing the built-in dialogs are made of (DialogsInternal.h).

#include <vector>

#include "platform/rtl/UILanguage.h"
#include "platform/vcl/DialogsInternal.h"

namespace dialogs {

VCL_IMPLEMENT_CLASS(TDlgPaintBox)

// The locale's month names tell its language (the same test the calendar's "today" uses).
bool Chinese() { return IsChineseUserInterface(); }

String OkText() { return Tr("OK", "确定"); }
String CancelText() { return Tr("Cancel", "取消"); }

// ==== Painted parts ====================================================================================

TDlgPaintBox::TDlgPaintBox(TComponent* AOwner) : TCustomControl(AOwner) {}

void TDlgPaintBox::Paint() {
  TRect r = GetClientRect();
  GetCanvas()->GetBrush()->SetColor(GetParent() ? GetParent()->GetColor() : clBtnFace);
  GetCanvas()->FillRect(r);
  if (onPaintCanvas_) onPaintCanvas_(GetCanvas(), r);
}

void TDlgPaintBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && onPress_) onPress_(X, Y);
}

// ==== Forms and layout ===================================================================================

std::unique_ptr<TForm> NewDialogForm(const String& Caption, Integer ClientWidth, Integer ClientHeight) {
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
  Form->SetOnShow(TNotifyEvent::FromFunction([Form, Control, Also](TObject*) {
    Form->SetActiveControl(Control);
    if (Also) Also();
  }));
}

TButton* PlaceButton(TWinControl* Parent, const TRect& Bounds, const String& Caption, TModalResult Result) {
  auto* b = Place<TDlgItem<TButton>>(Parent, Bounds, Result);
  b->SetCaption(Caption);
  b->SetModalResult(Result);
  return b;
}

TButton* PlaceOkButton(TWinControl* Parent, const TRect& Bounds, const String& Caption, TNotifyEvent OnClick) {
  auto* b = Place<TDlgItem<TButton>>(Parent, Bounds, IDOK);
  b->SetCaption(Caption);
  b->SetDefault(true);
  b->SetOnClick(OnClick);
  return b;
}

TStaticText* PlaceLabel(TWinControl* Parent, const TRect& Bounds, const String& Caption, bool Prefix) {
  auto* l = Place<TStaticText>(Parent, Bounds);
  l->SetShowAccelChar(Prefix);
  l->SetCaption(Caption);
  return l;
}

TEdit* PlaceEdit(TWinControl* Parent, const TRect& Bounds, Integer Id) {
  auto* edit = new TDlgItem<TEdit>(Parent, Id);
  edit->SetAutoSize(false);
  edit->SetParent(Parent);
  edit->SetBounds(Bounds.Left, Bounds.Top, Bounds.GetWidth(), Bounds.GetHeight());
  return edit;
}

TComboBox* PlaceDropDownList(TWinControl* Parent, const TRect& Bounds, Integer Id) {
  auto* combo = Place<TDlgItem<TComboBox>>(Parent, Bounds, Id);
  combo->SetStyle(csDropDownList);
  return combo;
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
