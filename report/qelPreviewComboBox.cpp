#include <algorithm>

#include "platform/classes/PublishedDescription.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Math.h"
#include "platform/vcl/MessageMap.h"
#include "report/qelPreview.h"

VCL_IMPLEMENT_CLASS(TqelCustomComboBox)
VCL_IMPLEMENT_MESSAGES(TqelCustomComboBox)
VCL_IMPLEMENT_CLASS(TqelComboBox)

namespace {

// A canvas over a DC the caller owns.
class TComboDCCanvas {
public:
  explicit TComboDCCanvas(HDC DC) { canvas_.SetHandle(DC); }
  ~TComboDCCanvas() { canvas_.SetHandle(nullptr); }
  TCanvas* operator->() { return &canvas_; }

private:
  TCanvas canvas_;
};

void FrameIn(TComboDCCanvas& Canvas, const TRect& R, TColor Color) {
  Canvas->GetBrush()->SetColor(Color);
  Canvas->GetBrush()->SetStyle(bsSolid);
  Canvas->FrameRect(R);
}

}  // namespace

TqelCustomComboBox::TqelCustomComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
  SetItemHeight(FontTextHeight(GetFont()));
  SetWidth(100);
}

void TqelCustomComboBox::DescribeMessages(TMessageMapBuilder<TqelCustomComboBox>& M) {
  M.On<&TqelCustomComboBox::WMPaint>(WM_PAINT)
      .On<&TqelCustomComboBox::WMWindowPosChanging>(WM_WINDOWPOSCHANGING)
      .On<&TqelCustomComboBox::CMTextChanged>(CM_TEXTCHANGED)
      .On<&TqelCustomComboBox::CMFontChanged>(CM_FONTCHANGED)
      .On<&TqelCustomComboBox::CMEnabledChanged>(CM_ENABLEDCHANGED)
      .On<&TqelCustomComboBox::CMMouseEnter>(CM_MOUSEENTER)
      .On<&TqelCustomComboBox::CMMouseLeave>(CM_MOUSELEAVE);
}

void TqelCustomComboBox::CreateParams(TCreateParams& Params) {
  SetStyle(csDropDown);
  TCustomComboBox::CreateParams(Params);
  Params.Style |= CBS_OWNERDRAWFIXED;
}

void TqelCustomComboBox::CreateWnd() {
  TCustomComboBox::CreateWnd();
  if (HWND edit = GetEditHandle()) SendMessage(edit, EM_SETREADONLY, readOnly_, 0);
}

void TqelCustomComboBox::SetReadOnly(bool Value) {
  readOnly_ = Value;
  if (HandleAllocated() && GetEditHandle()) SendMessage(GetEditHandle(), EM_SETREADONLY, Value, 0);
}

Integer TqelCustomComboBox::DropDownHeight() {
  const Integer rows = std::min(GetDropDownCount(), GetItems()->GetCount());
  return GetDropDownCount() > 0 && rows > 0 ? GetItemHeight() * rows + 2 : GetItemHeight() + 2;
}

// The list takes its own width and the height of its rows as it is placed.
void TqelCustomComboBox::ListWndProc(TMessage& Message) {
  if (Message.Msg == WM_WINDOWPOSCHANGING) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
    pos->cx = listWidth_ > 0 ? listWidth_ : GetWidth();
    pos->cy = DropDownHeight();
    TPoint corner = ClientToScreen(TPoint(pos->cx, FontTextHeight(GetFont()) + pos->cy + 6));
    upDropdown_ = corner.Y > GetSystemMetrics(SM_CYSCREEN);
    Message.Result = 0;
    return;
  }
  if (Message.Msg == LB_SETTOPINDEX && GetItemIndex() <= GetDropDownCount()) return;
  TCustomComboBox::ListWndProc(Message);
}

void TqelCustomComboBox::EditWndProc(TMessage& Message) {
  TCustomComboBox::EditWndProc(Message);
  if (Message.Msg == WM_SETFOCUS)
    PaintLook(true, 1);
  else if (Message.Msg == WM_KILLFOCUS)
    PaintLook(false, 0);
}

void TqelCustomComboBox::CloseUp() {
  TCustomComboBox::CloseUp();
  PaintLook(true, 1);
}

void TqelCustomComboBox::WMWindowPosChanging(TMessage& Message) {
  InheritedMessage<TqelCustomComboBox>(Message);
  if (HWND edit = GetEditHandle())
    MoveWindow(edit, editOffset_ + 3, 3, GetWidth() - buttonWidth_ - editOffset_ - 8, GetHeight() - 6, TRUE);
}

void TqelCustomComboBox::CMTextChanged(TMessage& Message) {
  InheritedMessage<TqelCustomComboBox>(Message);
  Invalidate();
}

void TqelCustomComboBox::CMFontChanged(TMessage& Message) {
  InheritedMessage<TqelCustomComboBox>(Message);
  SetItemHeight(FontTextHeight(GetFont()));
  if (HandleAllocated()) RecreateWnd();
}

void TqelCustomComboBox::CMEnabledChanged(TMessage& Message) {
  InheritedMessage<TqelCustomComboBox>(Message);
  Invalidate();
}

bool TqelCustomComboBox::IsEditFocused() { return GetEditHandle() && GetFocus() == GetEditHandle(); }

void TqelCustomComboBox::CMMouseEnter(TMessage& Message) {
  InheritedMessage<TqelCustomComboBox>(Message);
  mouseInControl_ = true;
  if (GetEnabled() && !IsEditFocused() && !GetDroppedDown()) PaintLook(true, 1);
}

void TqelCustomComboBox::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TqelCustomComboBox>(Message);
  mouseInControl_ = false;
  if (GetEnabled() && !IsEditFocused() && !GetDroppedDown()) PaintLook(false, 0);
}

bool TqelCustomComboBox::IsHot() {
  return GetComponentState().Contains(csDesigning) || GetDroppedDown() || IsEditFocused() || mouseInControl_;
}

void TqelCustomComboBox::WMPaint(TMessage& Message) {
  InheritedMessage<TqelCustomComboBox>(Message);
  TWindowDC window(GetHandle());
  HDC dc = window.GetDC();
  if (!GetEnabled()) {
    DrawDisabled(dc);
  } else {
    DrawImage(dc, GetItemIndex(), TRect(3, 3, editOffset_ + 3, GetHeight() - 3));
    const bool hot = IsHot();
    DrawFrame(dc, hot);
    DrawButton(dc, hot ? (GetDroppedDown() ? 2 : 1) : 0);
  }
}

void TqelCustomComboBox::PaintLook(bool Highlighted, Integer ButtonState) {
  if (!HandleAllocated()) return;
  TWindowDC window(GetHandle());
  DrawFrame(window.GetDC(), Highlighted);
  DrawButton(window.GetDC(), ButtonState);
}

void TqelCustomComboBox::DrawImage(HDC DC, Integer, const TRect& R) {
  if (editOffset_ <= 0) return;
  TComboDCCanvas canvas(DC);
  canvas->GetBrush()->SetColor(clWindow);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->FillRect(R);
}

void TqelCustomComboBox::DrawFrame(HDC DC, bool Highlighted) {
  TComboDCCanvas canvas(DC);
  TRect r(0, 0, GetWidth(), GetHeight());
  FrameIn(canvas, r, Highlighted ? clHighlight : clBtnFace);
  InflateRect(r, -1, -1);
  FrameIn(canvas, r, clWindow);
  InflateRect(r, -1, -1);
  r.Right -= buttonWidth_ + 2;
  FrameIn(canvas, r, clWindow);
}

void TqelCustomComboBox::DrawArrow(HDC DC, TColor Color) {
  TComboDCCanvas canvas(DC);
  const Integer w = GetWidth();
  const Integer x = Integer(Round(buttonWidth_ / 2.0)) + w - buttonWidth_ - 4;
  const Integer y = Integer(Round((GetHeight() - 4) / 2.0)) + 1;
  canvas->GetPen()->SetColor(Color);
  canvas->GetPen()->SetWidth(1);
  canvas->GetPen()->SetStyle(psSolid);
  for (Integer i = 0; i < 3; ++i) {
    canvas->MoveTo(x + i, y + i);
    canvas->LineTo(x + 5 - i, y + i);
  }
}

void TqelCustomComboBox::DrawButton(HDC DC, Integer State) {
  const Integer w = GetWidth();
  const Integer h = GetHeight();
  const TRect button(w - buttonWidth_ - 3, 1, w - 1, h - 1);
  {
    TComboDCCanvas canvas(DC);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(State == 0 ? clBtnFace : Blend(clHighlight, clWindow, State == 1 ? 30 : 50));
    canvas->FillRect(button);
    if (State == 0) FrameIn(canvas, button, clWindow);
    canvas->GetPen()->SetColor(State == 0 ? clWindow : clHighlight);
    canvas->GetPen()->SetStyle(psSolid);
    canvas->GetPen()->SetWidth(1);
    canvas->MoveTo(w - buttonWidth_ - 4, 1);
    canvas->LineTo(w - buttonWidth_ - 4, h - 1);
  }
  DrawArrow(DC, State == 2 ? clCaptionText : clBtnText);
}

void TqelCustomComboBox::DrawDisabled(HDC DC) {
  {
    TComboDCCanvas canvas(DC);
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->FillRect(GetClientRect());
    FrameIn(canvas, TRect(0, 0, GetWidth(), GetHeight()), clBtnShadow);
  }
  DrawArrow(DC, clGrayText);
  if (HWND edit = GetEditHandle()) InvalidateRect(edit, nullptr, TRUE);
}

void TqelComboBox::DescribePublished(TPublishedInfo& P) {
  using C = TqelComboBox;
  P.Property("ItemIndex", &C::GetItemIndex, &C::SetItemIndex).Default(-1);
  P.Property("Text", &C::GetText, &C::SetText);
  P.Property("ListWidth", &C::GetListWidth, &C::SetListWidth).Default(0);
  P.Property("ReadOnly", &C::IsReadOnly, &C::SetReadOnly).Default(false);
}
