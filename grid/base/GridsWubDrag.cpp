#include "grid/base/GridsWubDrag.h"

#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TGridDragWinWub)
VCL_IMPLEMENT_CLASS(TGridDragBoxWub)
VCL_IMPLEMENT_MESSAGES(TGridDragBoxWub)
VCL_IMPLEMENT_CLASS(TGridMoveLineWub)

namespace {

TGridDragBoxWub* sharedBox = nullptr;
TGridMoveLineWub* sharedLine = nullptr;

}  // namespace

TGridDragWinWub::TGridDragWinWub(TComponent* AOwner) : TWinControl(AOwner) {
  SetColor(cl3DDkShadow);
  SetVisible(false);
}

void TGridDragWinWub::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style = WS_POPUP;
  Params.WindowClass.style |= CS_SAVEBITS;
  Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_LAYERED;
}

void TGridDragWinWub::CreateWnd() {
  TWinControl::CreateWnd();
  ApplyLayering();
}

void TGridDragWinWub::ApplyLayering() {
  if (GetComponentState().Contains(csDesigning) || !HandleAllocated()) return;
  HWND h = GetHandle();
  LONG ex = GetWindowLong(h, GWL_EXSTYLE);
  if (alphaBlendValue_ != 255 || transparentColor_ != TColor(0)) {
    SetWindowLong(h, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    DWORD flags = (alphaBlendValue_ != 255 ? LWA_ALPHA : 0) | (transparentColor_ != TColor(0) ? LWA_COLORKEY : 0);
    SetLayeredWindowAttributes(h, ColorToRGB(transparentColor_), alphaBlendValue_, flags);
  } else {
    SetWindowLong(h, GWL_EXSTYLE, ex & ~LONG(WS_EX_LAYERED));
    RedrawWindow(h, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

void TGridDragWinWub::SetAlphaBlendValue(Byte Value) {
  if (Value == alphaBlendValue_) return;
  alphaBlendValue_ = Value;
  ApplyLayering();
}

void TGridDragWinWub::SetTransparentColor(TColor Value) {
  if (Value == transparentColor_) return;
  transparentColor_ = Value;
  ApplyLayering();
}

void TGridDragWinWub::MoveTo(TControl* Control, TPoint Pt) {
  TPoint s = Control->ClientToScreen(Pt);
  SetBounds(s.X, s.Y, GetWidth(), GetHeight());
}

void TGridDragWinWub::MoveToSized(TControl* Control, TPoint Pt, Integer AWidth, Integer AHeight) {
  TPoint s = Control->ClientToScreen(Pt);
  SetBounds(s.X, s.Y, AWidth, AHeight);
}

void TGridDragWinWub::ShowAt(TControl* Control, TPoint Pt, Integer AWidth, Integer AHeight) {
  MoveToSized(Control, Pt, AWidth, AHeight);
  SetVisible(true);
  SetWindowPos(GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TGridDragWinWub::ShowAtWidth(TControl* Control, TPoint Pt, Integer AHeight) {
  ShowAt(Control, Pt, GetWidth(), AHeight);
}

TGridDragBoxWub* TGridDragBoxWub::Shared() {
  if (!sharedBox) {
    sharedBox = new TGridDragBoxWub(Application);
    if (Application) sharedBox->SetParentWindow(Application->GetHandle());
  }
  return sharedBox;
}

TGridDragBoxWub::~TGridDragBoxWub() {
  if (sharedBox == this) sharedBox = nullptr;
}

void TGridDragBoxWub::DescribeMessages(TMessageMapBuilder<TGridDragBoxWub>& M) {
  M.On<&TGridDragBoxWub::WMPaint>(WM_PAINT);
}

void TGridDragBoxWub::WMPaint(TMessage&) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(GetHandle(), &ps);
  if (!picture_.GetEmpty())
    BitBlt(dc, 0, 0, int(picture_.GetWidth()), int(picture_.GetHeight()), picture_.GetCanvas()->GetHandle(), 0, 0,
           SRCCOPY);
  EndPaint(GetHandle(), &ps);
}

// ---- the marker ---------------------------------------------------------------------------------

TGridMoveLineWub::TGridMoveLineWub(TComponent* AOwner) : TGridDragWinWub(AOwner) {
  SetColor(clWhite);
  SetBounds(0, 0, 7, 7);
  SetAlphaBlendValue(255);
  SetTransparentColor(clWhite);
  struct Stroke {
    const char* Name;
    Integer Left, Top, Width, Height;
    TAnchors Anchors;
  };
  // The vertical marker: an arrow head down at the top, the line, an arrow head up at the bottom;
  // the horizontal one: arrow heads at the left and right ends of a line.
  const Stroke strokes[14] = {
      {"sHigh7", 0, 0, 7, 1, {akLeft, akTop}},         {"sHigh5", 1, 1, 5, 1, {akLeft, akTop}},
      {"sHigh3", 2, 2, 3, 1, {akLeft, akTop}},         {"sLine", 3, 3, 1, 1, {akLeft, akTop, akBottom}},
      {"sLow3", 2, 4, 3, 1, {akLeft, akBottom}},       {"sLow5", 1, 5, 5, 1, {akLeft, akBottom}},
      {"sLow7", 0, 6, 7, 1, {akLeft, akBottom}},       {"hLeft7", 0, 0, 1, 7, {akLeft, akTop}},
      {"hLeft5", 1, 1, 1, 5, {akLeft, akTop}},         {"hLeft3", 2, 2, 1, 3, {akLeft, akTop}},
      {"hLine", 3, 3, 1, 1, {akLeft, akTop, akRight}}, {"hRight3", 4, 2, 1, 3, {akTop, akRight}},
      {"hRight5", 5, 1, 1, 5, {akTop, akRight}},       {"hRight7", 6, 0, 1, 7, {akTop, akRight}},
  };
  for (int i = 0; i < 14; ++i) {
    TShape* s = new TShape(this);
    s->SetName(strokes[i].Name);
    s->SetBounds(strokes[i].Left, strokes[i].Top, strokes[i].Width, strokes[i].Height);
    s->SetAnchors(strokes[i].Anchors);
    s->GetPen()->SetColor(clRed);
    s->GetBrush()->SetColor(clRed);
    s->SetParent(this);
    shapes_[i] = s;
  }
  ShowOrientation();
}

TGridMoveLineWub::~TGridMoveLineWub() {
  if (sharedLine == this) sharedLine = nullptr;
}

TGridMoveLineWub* TGridMoveLineWub::Shared() {
  if (!sharedLine) {
    sharedLine = new TGridMoveLineWub(Application);
    if (Application) sharedLine->SetParentWindow(Application->GetHandle());
  }
  return sharedLine;
}

TGridMoveLineWub* TGridMoveLineWub::Existing() { return sharedLine; }

void TGridMoveLineWub::ShowOrientation() {
  for (int i = 0; i < 14; ++i) shapes_[i]->SetVisible((i < 7) == vertical_);
}

void TGridMoveLineWub::ShowMarker(TControl* Control, TPoint Pt, Integer ALength, bool AVertical) {
  vertical_ = AVertical;
  ShowOrientation();
  Pt = TPoint{Pt.X - 3, Pt.Y - 4};
  if (AVertical)
    ShowAt(Control, Pt, 7, ALength + 8);
  else
    ShowAt(Control, Pt, ALength + 8, 7);
}

void TGridMoveLineWub::MoveTo(TControl* Control, TPoint Pt) {
  TGridDragWinWub::MoveTo(Control, TPoint{Pt.X - 3, Pt.Y - 4});
}
