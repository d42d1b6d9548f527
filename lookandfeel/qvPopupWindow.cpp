#include "lookandfeel/qvPopupWindow.h"

#include <algorithm>

#include "lookandfeel/qvControls.h"

VCL_IMPLEMENT_CLASS(TqvPopupWindow)
VCL_IMPLEMENT_MESSAGES(TqvPopupWindow)

namespace {

// A work area of zero or negative size becomes an empty one at its left-top corner: every
// comparison below then stays meaningful and the clamping ends at that corner.
TRect Normalized(TRect WA) {
  WA.Right = std::max(WA.Right, WA.Left);
  WA.Bottom = std::max(WA.Bottom, WA.Top);
  return WA;
}

// Places P (and the reference point O) along both axes for the given alignments.
void Place(const TqvPopupPlacement& A, const TRect& OB, Integer W, Integer H, TPoint& P, TPoint& O) {
  if (A.Horz == phaCenter) O.X = P.X = (OB.Left + OB.Right - W) / 2;
  if (A.Vert == pvaCenter) O.Y = P.Y = (OB.Top + OB.Bottom - H) / 2;
  const bool vertical = A.Direction == pdirVertical;
  if (A.Horz == phaLeft) {
    O.X = OB.Left;
    P.X = vertical ? OB.Left : OB.Left - W;
  }
  if (A.Horz == phaRight) {
    O.X = OB.Right;
    P.X = vertical ? OB.Right - W : OB.Right;
  }
  if (A.Vert == pvaTop) {
    O.Y = OB.Top;
    P.Y = vertical ? OB.Top - H : OB.Top;
  }
  if (A.Vert == pvaBottom) {
    O.Y = OB.Bottom;
    P.Y = vertical ? OB.Bottom : OB.Bottom - H;
  }
}

// Moves Pos back inside [Low, High - Size], the start winning when the room is too small.
Integer ClampAcross(Integer Pos, Integer Size, Integer Low, Integer High) {
  if (Pos + Size > High) Pos = High - Size;
  if (Pos < Low) Pos = Low;
  return Pos;
}

}  // namespace

TPoint CalculatePopupPosition(const TqvPopupPlacement& Placement, const TRect& OB, Integer Width, Integer Height,
                              const std::function<TRect(const TPoint&)>& WorkAreaAt) {
  TqvPopupPlacement a = Placement;
  TPoint p, o;
  Place(a, OB, Width, Height, p, o);
  const TRect wa = Normalized(WorkAreaAt(o));
  if (a.Direction == pdirVertical) {
    const bool moreRoomAbove = OB.Top - wa.Top > wa.Bottom - OB.Bottom;
    if (a.Vert == pvaTop && p.Y < wa.Top && !moreRoomAbove)
      a.Vert = pvaBottom;
    else if (a.Vert == pvaBottom && p.Y + Height > wa.Bottom && moreRoomAbove)
      a.Vert = pvaTop;
  } else {
    const bool moreRoomLeft = OB.Left - wa.Left > wa.Right - OB.Right;
    if (a.Horz == phaLeft && p.X < wa.Left && !moreRoomLeft)
      a.Horz = phaRight;
    else if (a.Horz == phaRight && p.X + Width > wa.Right && moreRoomLeft)
      a.Horz = phaLeft;
  }
  Place(a, OB, Width, Height, p, o);
  if (a.Direction == pdirVertical || a.Horz == phaCenter) p.X = ClampAcross(p.X, Width, wa.Left, wa.Right);
  if (a.Direction == pdirHorizontal || a.Vert == pvaCenter) p.Y = ClampAcross(p.Y, Height, wa.Top, wa.Bottom);
  return p;
}

TqvPopupWindow::TqvPopupWindow(TComponent* AOwner) : TForm(AOwner, CreateNewTag{}) {
  SetBorderStyle(bsNone);
  SetDefaultMonitor(dmDesktop);
  SetFormStyle(fsStayOnTop);
  qvCanvas_ = std::make_unique<TqvCanvas>(GetCanvas());
}

TqvPopupWindow::~TqvPopupWindow() { qvCanvas_.reset(); }

void TqvPopupWindow::DescribeMessages(TMessageMapBuilder<TqvPopupWindow>& M) {
  M.On<&TqvPopupWindow::WMActivate>(WM_ACTIVATE)
      .On<&TqvPopupWindow::WMActivateApp>(WM_ACTIVATEAPP)
      .On<&TqvPopupWindow::CMVisibleChanged>(CM_VISIBLECHANGED);
}

void TqvPopupWindow::CalculatePosition(TPoint& P) {
  TRect ob;
  GetOwnerScreenBounds(ob);
  P = CalculatePopupPosition({horzAlignment_, vertAlignment_, popupDirection_}, ob, GetWidth(), GetHeight(),
                             [](const TPoint& O) {
                               TRect wa;
                               GetWorkAreaAt(O, wa);
                               return wa;
                             });
}

void TqvPopupWindow::CalculateSize() {
  if (!autoSizeToChildren_) return;
  const Integer left = GetClientOffset(0), top = GetClientOffset(1);
  Integer right = 0, bottom = 0;
  const Integer count = GetControlCount();
  for (Integer i = 0; i < count; ++i) {
    TControl* child = GetControl(i);
    TRect r = child->GetBoundsRect();
    if (childrenOffset_) OffsetRect(r, -left, -top);
    right = std::max(right, r.Right);
    bottom = std::max(bottom, r.Bottom);
    if (!childrenOffset_) child->SetBounds(r.Left + left, r.Top + top, r.GetWidth(), r.GetHeight());
  }
  childrenOffset_ = true;
  if (right != 0 || bottom != 0 || count > 0) {
    SetWidth(left + right + GetClientOffset(2));
    SetHeight(top + bottom + GetClientOffset(3));
  }
}

Integer TqvPopupWindow::GetClientOffset(Integer Side) { return GetFrameWidth(Side) + borderGap_; }

Integer TqvPopupWindow::GetFrameWidth(Integer) {
  switch (popupBorderStyle_) {
    case pbstSingle:
    case pbstFlat: return 1;
    case pbst3D: return 2;
    case pbstNone: break;
  }
  return 0;
}

void TqvPopupWindow::GetOwnerScreenBounds(TRect& R) {
  R = ownerRect_;
  if (!ownerControlParent_) return;
  const TPoint tl = ownerControlParent_->ClientToScreen(R.GetTopLeft());
  const TPoint br = ownerControlParent_->ClientToScreen(R.GetBottomRight());
  R = TRect(tl.X, tl.Y, br.X, br.Y);
}

void TqvPopupWindow::InheritOwnerFont() {
  if (ownerControlParent_) SetFont(ownerControlParent_->GetFont());
}

void TqvPopupWindow::DrawFrame() {
  TRect r(0, 0, GetWidth(), GetHeight());
  switch (popupBorderStyle_) {
    case pbstSingle: qvCanvas_->FrameBorders(r, frameLineColor_); break;
    case pbstFlat: qvCanvas_->DrawEdge3D(r, false, false); break;
    case pbst3D:
      qvCanvas_->DrawEdge3D(r, false, true);
      InflateRect(r, -1, -1);
      qvCanvas_->DrawEdge3D(r, false, false);
      break;
    case pbstNone: break;
  }
}

void TqvPopupWindow::ClosePopup() { Hide(); }

void TqvPopupWindow::ShowPopup() {
  InheritOwnerFont();
  CalculateSize();
  TPoint p;
  CalculatePosition(p);
  SetLeft(p.X);
  SetTop(p.Y);
  Show();
}

void TqvPopupWindow::Deactivate() {
  TForm::Deactivate();
  ClosePopup();
}

void TqvPopupWindow::Paint() {
  TForm::Paint();
  DrawFrame();
}

void TqvPopupWindow::WMActivate(TMessage& Message) {
  InheritedMessage<TqvPopupWindow>(Message);
  if (LOWORD(Message.WParam) == WA_INACTIVE) return;
  previousActiveWindow_ = reinterpret_cast<HWND>(Message.LParam);
  // The form the popup came from keeps a caption drawn active.
  if (previousActiveWindow_) SendMessage(previousActiveWindow_, WM_NCACTIVATE, 1, 0);
}

void TqvPopupWindow::WMActivateApp(TMessage& Message) {
  DefaultHandler(Message);
  if (Message.WParam != 0) return;
  if (previousActiveWindow_) SendMessage(previousActiveWindow_, WM_NCACTIVATE, 0, 0);
  ClosePopup();
}

void TqvPopupWindow::CMVisibleChanged(TMessage& Message) {
  InheritedMessage<TqvPopupWindow>(Message);
  HandleVisibleChange();
}
