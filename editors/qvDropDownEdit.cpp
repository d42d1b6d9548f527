#include "editors/qvDropDownEdit.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "editors/qvEditConsts.h"
#include "editors/qvEditUtils.h"
#include "lookandfeel/qvClasses.h"
#include "lookandfeel/qvControls.h"
#include "lookandfeel/qvVariants.h"
#include "platform/classes/Classes.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/CodePage.h"
#include "editors/qvTextEditInternal.h"
#include "lookandfeel/zqThemeManager.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/OwnMessages.h"
#include "platform/windows/UxTheme.h"

namespace {

constexpr Integer BorderWidths[] = {0, 1, 4, 2};
constexpr Integer ClientEdgeWidths[] = {0, 2, 2, 1};

// Only one popup is resized at a time, so the resize state is the process's.
struct TPopupResizeState {
  bool Resizing = false;
  bool HotSizing = false;
  Integer Horz = 0;
  Integer Vert = 0;
  TPoint GrabOffset;
  bool GrabbedOnGrip = false;
  TRect LastFrame;
  TRect Target;
};
TPopupResizeState& ResizeState() {
  static TPopupResizeState state;
  return state;
}

TSize ThemePartSize(TzqThemeType AType, int APart, int AState) {
  SIZE size{0, 0};
  if (HTHEME theme = OpenThemeByType(AType)) GetThemePartSize(theme, nullptr, APart, AState, nullptr, TS_TRUE, &size);
  return TSize{size.cx, size.cy};
}

Integer PanelMetric() { return std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE)); }

// The editor's posting guard, held for a scope (also when it ends by an exception, or by a handler
// inside it freeing the editor).
[[nodiscard]] auto PostingScope(TqvCustomEdit* AEdit) {
  AEdit->BeginPosting();
  return Finally([AEdit, life = std::make_shared<TComponentLife>(AEdit)] {
    if (life->IsAlive()) AEdit->EndPosting();
  });
}

}  // namespace

TCursor EditPopupSizingCursor(Integer AHorz, Integer AVert) {
  if (AHorz == 0 && AVert == 0) return crDefault;
  if (AHorz == 0) return crSizeNS;
  if (AVert == 0) return crSizeWE;
  return AHorz == AVert ? crSizeNWSE : crSizeNESW;
}

// ---- View info -----------------------------------------------------------------------------------

Integer TqvCustomEditPopupWindowViewInfo::GetBorderWidth(bool AWithClientEdge) const {
  Integer width = IsNativeStyle() ? 1 : BorderWidths[popupBorderStyle_];
  if (AWithClientEdge && clientEdge_) width += IsNativeStyle() ? 2 : ClientEdgeWidths[popupBorderStyle_];
  return width;
}

Integer TqvCustomEditPopupWindowViewInfo::GetSysPanelHeight() {
  Integer height = PanelMetric();
  if (IsNativeThemeAvailable(IsNativeStyle(), totWindow) && IsNativeThemeAvailable(IsNativeStyle(), totScrollBar)) {
    height = std::max(height, ThemePartSize(totWindow, WP_CLOSEBUTTON, CBS_NORMAL).cy);
    height = std::max(height, ThemePartSize(totScrollBar, SBP_SIZEBOX, SZB_RIGHTALIGN).cy);
  }
  return height;
}

void TqvCustomEditPopupWindowViewInfo::GetFrameExtent(TRect& AExtent) {
  const Integer border = GetBorderWidth(true);
  AExtent = TRect(border, border, border, border);
  if (HasShadow()) {
    AExtent.Right += qvPopupShadowSize;
    AExtent.Bottom += qvPopupShadowSize;
  }
  panelHeight_ = 0;
  if (sysPanel_) {
    panelHeight_ = GetSysPanelHeight();
    const Integer panel = panelHeight_ + (HasPanelSeparator() ? 1 : 0);
    (IsGripAtTop() ? AExtent.Top : AExtent.Bottom) += panel;
  }
  sizingOffset_ = PanelMetric();
}

void TqvCustomEditPopupWindowViewInfo::Calculate() {
  TRect extent;
  GetFrameExtent(extent);
  SetClientRect(
      TRect(extent.Left, extent.Top, GetBounds().GetWidth() - extent.Right, GetBounds().GetHeight() - extent.Bottom));
  innerFrameRect_ = GetBounds();
  InflateRect(innerFrameRect_, -GetBorderWidth(!sysPanel_), -GetBorderWidth(!sysPanel_));
  if (HasShadow()) {
    innerFrameRect_.Right -= qvPopupShadowSize;
    innerFrameRect_.Bottom -= qvPopupShadowSize;
  }
  // The themed parts are those of the native style: the panel is sized for them only then.
  const bool themedClose = sysPanel_ && IsNativeThemeAvailable(IsNativeStyle(), totWindow);
  closeButtonNativeState_ = themedClose ? Integer(closeButtonState_) : 0;
  gripSizingRect_ = gripRect_ = closeButtonRect_ = TRect();
  if (!sysPanel_) return;
  if (sizeable_) CalculateGripRects();
  CalculateCloseButtonRect();
}

void TqvCustomEditPopupWindowViewInfo::CalculateGripRects() {
  Integer side = GetSysPanelHeight() - 2;
  if (IsNativeThemeAvailable(IsNativeStyle(), totScrollBar))
    side = std::max(side, ThemePartSize(totScrollBar, SBP_SIZEBOX, SZB_RIGHTALIGN).cx + 2);
  const TRect& f = innerFrameRect_;
  const Integer left = IsGripAtLeft() ? f.Left : f.Right - side;
  const Integer top = IsGripAtTop() ? f.Top : f.Bottom - side;
  gripSizingRect_ = TRect(left, top, left + side, top + side);
  gripRect_ = gripSizingRect_;
  (IsGripAtLeft() ? gripRect_.Left : gripRect_.Right) += IsGripAtLeft() ? 2 : -2;
  (IsGripAtTop() ? gripRect_.Top : gripRect_.Bottom) += IsGripAtTop() ? 2 : -2;
}

void TqvCustomEditPopupWindowViewInfo::CalculateCloseButtonRect() {
  if (!closeButton_) return;
  const bool themed = closeButtonNativeState_ != 0;
  TRect f = innerFrameRect_;
  TSize size = themed ? ThemePartSize(totWindow, WP_CLOSEBUTTON, CBS_NORMAL) : TSize{0, 0};
  if (!themed) {
    size.cx = size.cy = GetSysPanelHeight() - 4;
    (IsGripAtLeft() ? f.Right : f.Left) += IsGripAtLeft() ? -2 : 2;
  }
  const Integer left = IsGripAtLeft() ? f.Right - 1 - size.cx : f.Left + 1;
  const Integer offset = themed ? (panelHeight_ - size.cy) / 2 : 2;
  const Integer top = IsGripAtTop() ? f.Top + offset : f.Bottom - offset - size.cy;
  closeButtonRect_ = TRect(left, top, left + size.cx, top + size.cy);
}

void TqvCustomEditPopupWindowViewInfo::DrawFrame(TqvCanvas* ACanvas, TRect& R) {
  if (IsNativeStyle() || popupBorderStyle_ == epbsSingle) {
    ACanvas->FrameBorders(R, clBtnText);
    InflateRect(R, -1, -1);
    return;
  }
  if (popupBorderStyle_ == epbsDefault) {
    InflateRect(R, -1, -1);
    return;
  }
  DrawRaisedFrame(ACanvas, R, popupBorderStyle_ == epbsFrame3D, clientEdge_);
}

void TqvCustomEditPopupWindowViewInfo::DrawRaisedFrame(TqvCanvas* ACanvas, TRect& R, bool AFrame3D, bool AFlatInside) {
  ACanvas->DrawEdge3D(R, false, true);
  InflateRect(R, -1, -1);
  ACanvas->DrawEdge3D(R, false, false);
  InflateRect(R, -1, -1);
  if (!AFrame3D) return;
  ACanvas->FrameBorders(R, AFlatInside ? clInactiveBorder : clBtnFace);
  InflateRect(R, -1, -1);
  if (AFlatInside)
    ACanvas->FrameBorders(R, clBtnFace);
  else
    ACanvas->DrawEdge3D(R, true, true);
  InflateRect(R, -1, -1);
}

void TqvPopupEditPopupWindowViewInfo::DrawFrame(TqvCanvas* ACanvas, TRect& R) {
  // The popup edit's 3-D frame is flat inside whether or not the client edge is on.
  if (GetPopupBorderStyle() == epbsFrame3D && !IsNativeStyle())
    DrawRaisedFrame(ACanvas, R, true, true);
  else
    TqvCustomEditPopupWindowViewInfo::DrawFrame(ACanvas, R);
}

void TqvCustomEditPopupWindowViewInfo::PaintBackground(TqvCanvas* ACanvas) {
  TRect r(0, 0, GetBounds().GetWidth(), GetBounds().GetHeight());
  if (HasShadow()) {
    r.Right -= qvPopupShadowSize;
    r.Bottom -= qvPopupShadowSize;
    DrawContainerShadow(ACanvas, r);
  }
  DrawFrame(ACanvas, r);
  if (sysPanel_ && (popupBorderStyle_ == epbsSingle || closeButtonNativeState_ != 0)) DrawPanelSeparator(ACanvas);
  if (clientEdge_) DrawClientEdge(ACanvas);
  if (sysPanel_) {
    if (sizeable_) DrawGrip(ACanvas);
    if (!IsRectEmpty(closeButtonRect_)) DrawCloseButton(ACanvas);
  }
  // The panel is filled apart from the client area: the separator and the client edge between them
  // stay as drawn.
  ACanvas->SetBrushColor(clBtnFace);
  ACanvas->FillArea(GetClientRect());
  if (sysPanel_) ACanvas->FillArea(GetPanelRect());
}

TRect TqvCustomEditPopupWindowViewInfo::GetInsideFrameRect() const {
  TRect r = GetBounds();
  const Integer border = GetBorderWidth(false);
  InflateRect(r, -border, -border);
  if (HasShadow()) {
    r.Right -= qvPopupShadowSize;
    r.Bottom -= qvPopupShadowSize;
  }
  return r;
}

TRect TqvCustomEditPopupWindowViewInfo::GetPanelRect() const {
  TRect r = GetInsideFrameRect();
  if (IsGripAtTop())
    r.Bottom = r.Top + panelHeight_;
  else
    r.Top = r.Bottom - panelHeight_;
  return r;
}

void TqvCustomEditPopupWindowViewInfo::DrawPanelSeparator(TqvCanvas* ACanvas) {
  TRect r = GetClientRect();
  if (clientEdge_) {
    const Integer edge = IsNativeStyle() ? 2 : ClientEdgeWidths[popupBorderStyle_];
    InflateRect(r, edge, edge);
  }
  const Integer y = IsGripAtTop() ? r.Top - 1 : r.Bottom;
  ACanvas->FrameBorders(TRect(r.Left, y, r.Right, y + 1), clBtnText);
}

void TqvCustomEditPopupWindowViewInfo::DrawClientEdge(TqvCanvas* ACanvas) {
  TRect r = GetInsideFrameRect();
  if (sysPanel_) {
    const Integer panel = panelHeight_ + (HasPanelSeparator() ? 1 : 0);
    (IsGripAtTop() ? r.Top : r.Bottom) += IsGripAtTop() ? panel : -panel;
  }
  ACanvas->DrawEdge3D(r, true, true);
  if (popupBorderStyle_ == epbsFlat && !IsNativeStyle()) return;
  InflateRect(r, -1, -1);
  ACanvas->DrawEdge3D(r, true, false);
}

void TqvCustomEditPopupWindowViewInfo::DrawGrip(TqvCanvas* ACanvas) {
  ACanvas->SetBrushColor(clBtnFace);
  ACanvas->FillArea(gripRect_);
  const bool themed = IsNativeThemeAvailable(IsNativeStyle(), totScrollBar);
  TSize glyph = themed ? ThemePartSize(totScrollBar, SBP_SIZEBOX, SZB_RIGHTALIGN)
                       : TSize{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
  if (themed) {
    glyph.cx += 2;
    glyph.cy += 2;
  }
  TBitmap bitmap;
  bitmap.SetWidth(glyph.cx);
  bitmap.SetHeight(glyph.cy);
  RECT r{0, 0, glyph.cx, glyph.cy};
  bitmap.GetCanvas()->GetBrush()->SetColor(clBtnFace);
  bitmap.GetCanvas()->FillRect(TRect(r));
  if (themed)
    DrawThemeBackground(OpenThemeByType(totScrollBar), bitmap.GetCanvas()->GetHandle(), SBP_SIZEBOX, SZB_RIGHTALIGN, &r,
                        nullptr);
  else
    DrawFrameControl(bitmap.GetCanvas()->GetHandle(), &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  // The grip's lines point into its corner: a half turn mirrors both ways, the flip undoes the
  // vertical part of it.
  if (IsGripAtLeft())
    TqvCanvas::RotateBitmap(&bitmap, 3, !IsGripAtTop());
  else if (IsGripAtTop())
    TqvCanvas::RotateBitmap(&bitmap, 0, true);
  const Integer x = IsGripAtLeft() ? gripRect_.Left : gripRect_.Right - glyph.cx;
  const Integer y = IsGripAtTop() ? gripRect_.Top : gripRect_.Bottom - glyph.cy;
  ACanvas->DrawGraphic(x, y, &bitmap);
  ACanvas->ExcludeFromClip(gripRect_);
}

void TqvCustomEditPopupWindowViewInfo::DrawCloseButton(TqvCanvas* ACanvas) {
  if (closeButtonNativeState_ != 0) {
    HTHEME theme = OpenThemeByType(totWindow);
    if (IsThemeBackgroundPartiallyTransparent(theme, WP_CLOSEBUTTON, closeButtonNativeState_)) {
      ACanvas->SetBrushColor(clBtnFace);
      ACanvas->FillArea(closeButtonRect_);
    }
    const RECT r = closeButtonRect_;
    DrawThemeBackground(theme, ACanvas->GetDeviceContext(), WP_CLOSEBUTTON, closeButtonNativeState_, &r, nullptr);
  } else {
    PainterClassFor(IsNativeStyle(), lookAndFeelKind_)
        ->PaintFilterCloseBox(ACanvas, closeButtonRect_, closeButtonState_);
  }
  ACanvas->ExcludeFromClip(closeButtonRect_);
}

bool TqvCustomEditPopupWindowViewInfo::GetSizingDirection(const TPoint& P, Integer& AHorz, Integer& AVert) {
  AHorz = AVert = 0;
  if (!sizeable_ || !PtInRect(GetBounds(), P)) return false;
  const bool onGrip = PtInRect(gripSizingRect_, P);
  if (PtInRect(innerFrameRect_, P) && !onGrip) return false;
  if (onGrip) {
    AHorz = IsGripAtLeft() ? -1 : 1;
    AVert = IsGripAtTop() ? -1 : 1;
    return true;
  }
  // Only the edges on the grip's sides move; the others stay next to the editor.
  if (IsGripAtLeft() && P.X < GetBounds().Left + sizingOffset_) AHorz = -1;
  if (!IsGripAtLeft() && P.X >= GetBounds().Right - sizingOffset_) AHorz = 1;
  if (IsGripAtTop() && P.Y < GetBounds().Top + sizingOffset_) AVert = -1;
  if (!IsGripAtTop() && P.Y >= GetBounds().Bottom - sizingOffset_) AVert = 1;
  // With a system panel the panel's ends size through the grip, not through the side edge.
  if (sysPanel_ && AHorz != 0) {
    AHorz = 0;
    if (P.Y >= innerFrameRect_.Top && P.Y < innerFrameRect_.Bottom) AVert = 0;
  }
  return AHorz != 0 || AVert != 0;
}

// ---- Window ----------------------------------------------------------------------------------------

VCL_IMPLEMENT_CLASS(TqvCustomEditPopupWindow)
VCL_IMPLEMENT_MESSAGES(TqvCustomEditPopupWindow)

void TqvCustomEditPopupWindow::DescribeMessages(TMessageMapBuilder<TqvCustomEditPopupWindow>& M) {
  M.On<&TqvCustomEditPopupWindow::QVForwardChar>(QV_POPUPFORWARDCHAR);
}

TqvCustomEditPopupWindow::TqvCustomEditPopupWindow(TControl* AOwnerControl) : TqvCustomPopupWindow(AOwnerControl) {}

TqvCustomEditPopupWindow::~TqvCustomEditPopupWindow() = default;

TqvContainerViewInfoClass TqvCustomEditPopupWindow::ViewInfoClass() {
  return ContainerViewInfoClassOf<TqvCustomEditPopupWindowViewInfo>;
}

// Made on first use, so that a descendant's own kind of view info is the one made.
TqvCustomEditPopupWindowViewInfo* TqvCustomEditPopupWindow::GetViewInfo() {
  if (!viewInfo_) {
    viewInfo_.reset(static_cast<TqvCustomEditPopupWindowViewInfo*>(ViewInfoClass()()));
    ViewInfoChanged();
  }
  return viewInfo_.get();
}

IqvEditPopupOwner* TqvCustomEditPopupWindow::GetPopupOwner() const {
  return dynamic_cast<IqvEditPopupOwner*>(GetOwnerControl());
}

bool TqvCustomEditPopupWindow::IsResizing() { return ResizeState().Resizing; }

void TqvCustomEditPopupWindow::ViewInfoChanged() {
  TqvCustomEditPopupWindowViewInfo* info = GetViewInfo();
  info->SetPopupBorderStyle(borderStyle_);
  info->SetClientEdge(clientEdge_);
  info->SetCloseButton(closeButton_);
  info->SetNativeStyle(nativeStyle_);
  info->SetShadow(shadow_);
  info->SetSizeable(sizeable_);
  info->SetSysPanel(sysPanel_);
}

void TqvCustomEditPopupWindow::SetBorderStyle(TqvEditPopupBorderStyle Value) {
  borderStyle_ = Value;
  ViewInfoChanged();
}

void TqvCustomEditPopupWindow::SetClientEdge(bool Value) {
  clientEdge_ = Value;
  ViewInfoChanged();
}

void TqvCustomEditPopupWindow::SetCloseButton(bool Value) {
  closeButton_ = Value;
  ViewInfoChanged();
}

void TqvCustomEditPopupWindow::SetNativeStyle(bool Value) {
  nativeStyle_ = Value;
  ViewInfoChanged();
}

void TqvCustomEditPopupWindow::SetShadow(bool Value) {
  shadow_ = Value;
  ViewInfoChanged();
}

void TqvCustomEditPopupWindow::SetSizeable(bool Value) {
  sizeable_ = Value;
  ViewInfoChanged();
}

void TqvCustomEditPopupWindow::SetSysPanel(bool Value) {
  sysPanel_ = Value;
  ViewInfoChanged();
}

void TqvCustomEditPopupWindow::TakeOwnerBounds() {
  if (IqvEditPopupOwner* owner = GetPopupOwner()) {
    TRect r;
    owner->GetPopupOwnerBounds(r);
    SetOwnerRect(r);
  }
}

void TqvCustomEditPopupWindow::CalculateViewInfo() {
  GetViewInfo()->SetBounds(TRect(0, 0, GetWidth(), GetHeight()));
  GetViewInfo()->Calculate();
  if (IqvEditPopupOwner* owner = GetPopupOwner()) GetViewInfo()->SetLookAndFeelKind(owner->GetPopupLookAndFeelKind());
}

void TqvCustomEditPopupWindow::AdjustClientRect(TRect& Rect) {
  TqvPopupWindow::AdjustClientRect(Rect);
  TRect e;
  GetViewInfo()->GetClientExtent(e);
  Rect = TRect(Rect.Left + e.Left, Rect.Top + e.Top, Rect.Right - e.Right, Rect.Bottom - e.Bottom);
}

void TqvCustomEditPopupWindow::GetMinSize(TSize& ASize) {
  TRect e;
  GetViewInfo()->GetClientExtent(e);
  ASize = TSize{e.Left + e.Right, e.Top + e.Bottom};
  if (sizeable_ && sysPanel_) {
    CalculateViewInfo();
    ASize.cx += GetViewInfo()->GetCloseButtonRect().GetWidth() + GetViewInfo()->GetGripSizingRect().GetWidth() + 10;
  }
}

void TqvCustomEditPopupWindow::CalculateSize() {
  GetViewInfo()->SetGripCorner(3);
  TakeOwnerBounds();
  TRect e;
  GetViewInfo()->GetClientExtent(e);
  TSize m;
  GetMinSize(m);
  TSize c{0, 0};
  if (IqvEditPopupOwner* owner = GetPopupOwner()) owner->GetPopupContentSize(c);
  Integer w =
      autoSize_ ? e.Left + e.Right + c.cx : (preferredWidth_ != 0 ? preferredWidth_ : GetOwnerRect().GetWidth());
  Integer h =
      autoSize_ ? e.Top + e.Bottom + c.cy : (preferredHeight_ > 0 ? preferredHeight_ : std::max(minHeight_, m.cy));
  if (sizeable_) {
    if (minWidth_ > 0) w = std::max(w, minWidth_);
    if (minHeight_ > 0) h = std::max(h, minHeight_);
  }
  SetBounds(GetLeft(), GetTop(), std::max(w, m.cx), std::max(h, m.cy));
}

void TqvCustomEditPopupWindow::CalculatePosition(TPoint& P) {
  TakeOwnerBounds();
  TqvCustomPopupWindow::CalculatePosition(P);
  TRect ob, wa;
  GetOwnerScreenBounds(ob);
  GetWorkAreaAt(P, wa);
  const TRect pr(P.X, P.Y, P.X + GetWidth(), P.Y + GetHeight());
  const bool rightAnchored = (GetHorzAlignment() == phaRight && pr.Right == ob.Right && wa.Left < pr.Left) ||
                             pr.Right == ob.Left || (pr.Right == wa.Right && pr.Left < ob.Right);
  const bool bottomAnchored = (GetVertAlignment() == pvaBottom && pr.Bottom == ob.Bottom && wa.Top < pr.Top) ||
                              pr.Bottom == ob.Top || (pr.Bottom == wa.Bottom && pr.Top < ob.Bottom);
  GetViewInfo()->SetGripCorner(rightAnchored ? (bottomAnchored ? 0 : 2) : (bottomAnchored ? 1 : 3));
  if (shadow_ && bottomAnchored) P.Y += qvPopupShadowSize;
  CalculateViewInfo();
}

bool TqvCustomEditPopupWindow::CanResize(Integer& NewWidth, Integer& NewHeight) {
  if (!sizeable_ || (NewWidth == GetWidth() && NewHeight == GetHeight())) return true;
  TSize m;
  GetMinSize(m);
  if (minWidth_ > 0) m.cx = std::max(m.cx, minWidth_);
  if (minHeight_ > 0) m.cy = std::max(m.cy, minHeight_);
  NewWidth = std::max(NewWidth, m.cx);
  NewHeight = std::max(NewHeight, m.cy);
  IqvEditPopupOwner* owner = GetPopupOwner();
  if (!owner || (NewWidth == GetWidth() && NewHeight == GetHeight())) return true;
  TRect e, ob, wa;
  GetViewInfo()->GetClientExtent(e);
  GetOwnerScreenBounds(ob);
  GetWorkAreaAt(TPoint(GetLeft(), GetTop()), wa);
  const Integer available = (GetViewInfo()->IsGripAtTop() ? ob.Top - wa.Top : wa.Bottom - GetTop()) - e.Top - e.Bottom;
  TSize client{NewWidth - e.Left - e.Right, NewHeight - e.Top - e.Bottom};
  if (owner->ResizePopupList(client, available)) {
    NewWidth = std::max(e.Left + e.Right + client.cx, m.cx);
    NewHeight = std::max(e.Top + e.Bottom + client.cy, m.cy);
  } else {
    NewWidth = GetWidth();
    NewHeight = GetHeight();
  }
  return true;
}

bool TqvCustomEditPopupWindow::FitsToWorkArea() {
  auto* edit = dynamic_cast<TqvCustomDropDownEdit*>(GetOwnerControl());
  return !edit || edit->GetActiveProperties()->PopupFitsWorkArea();
}

void TqvCustomEditPopupWindow::CloseOnResult() {
  const TModalResult result = GetModalResult();
  const Integer reason = result == mrOk ? qvcrEnter : result == mrCancel ? qvcrEscape : qvcrClosed;
  if (IqvEditPopupOwner* owner = GetPopupOwner())
    owner->ClosePopupWithReason(reason);
  else
    ClosePopup();
}

void TqvCustomEditPopupWindow::Popup(TWinControl* AFocusedControl) {
  if (!IsOwnerControlVisible())
    if (IqvEditPopupOwner* owner = GetPopupOwner()) owner->FinalizePopup();
  TqvCustomPopupWindow::Popup(AFocusedControl ? AFocusedControl : showFocusedControl_);
}

void TqvCustomEditPopupWindow::ForwardChar(char16_t AChar) {
  if (HWND focus = GetFocus()) SendMessage(focus, WM_CHAR, AChar, 0);
}

void TqvCustomEditPopupWindow::QVForwardChar(TMessage& Message) {
  if (IsPopupWindowShown(this)) ForwardChar(char16_t(Message.WParam));
}

void TqvCustomEditPopupWindow::DoClosed() {
  ResizeState().Resizing = false;
  ResizeState().HotSizing = false;
  TqvCustomPopupWindow::DoClosed();
}

void TqvCustomEditPopupWindow::DoClosing() {
  TqvCustomPopupWindow::DoClosing();
  DrawSizingFrame(TRect());
}

void TqvCustomEditPopupWindow::Recalculate() {
  TakeOwnerBounds();
  CalculateViewInfo();
  if (IqvEditPopupOwner* owner = GetPopupOwner()) owner->SetPopupClientBounds(GetViewInfo()->GetClientRect());
  Invalidate();
  Update();
}

void TqvCustomEditPopupWindow::Resize() {
  TqvCustomPopupWindow::Resize();
  if (!HandleAllocated()) return;
  CalculateViewInfo();
  TRect shapeless;
  const TRect& b = GetViewInfo()->GetBounds();
  if (!nativeStyle_ && shadow_ && GetViewInfo()->IsGripAtTop()) {
    // The shadow strip under the editor is not part of the window.
    const TRect ob = GetOwnerRect();
    shapeless = TRect(0, b.Bottom - qvPopupShadowSize, std::min(ob.GetWidth(), b.GetWidth()), b.Bottom);
  }
  TRect r = b;
  if (shadow_) {
    r.Right -= qvPopupShadowSize;
    r.Bottom -= qvPopupShadowSize;
  }
  SetWindowShape(GetHandle(), r, nativeStyle_ || !shadow_, shapeless, shadow_);
  Recalculate();
}

void TqvCustomEditPopupWindow::Paint() {
  TqvCanvas canvas(GetCanvas());
  GetViewInfo()->PaintBackground(&canvas);
}

void TqvCustomEditPopupWindow::SetCloseButtonState(TqvButtonState AState) {
  if (GetViewInfo()->GetCloseButtonState() == AState) return;
  GetViewInfo()->SetCloseButtonState(AState);
  CalculateViewInfo();
  TRect r = GetViewInfo()->GetCloseButtonRect();
  InvalidateRect(GetHandle(), &r, FALSE);
  Update();
}

void TqvCustomEditPopupWindow::UpdateSizingCursor(const TPoint& P) {
  Integer horz = 0, vert = 0;
  const bool sizing = GetViewInfo()->GetSizingDirection(P, horz, vert);
  if (sizing) {
    ResizeState().HotSizing = true;
    SetCursor(EditPopupSizingCursor(horz, vert));
  } else if (ResizeState().HotSizing) {
    ResizeState().HotSizing = false;
    SetCursor(crDefault);
  }
}

void TqvCustomEditPopupWindow::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TqvCustomPopupWindow::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const TPoint p(X, Y);
  if (PtInRect(GetViewInfo()->GetCloseButtonRect(), p)) {
    SetCloseButtonState(qbsPressed);
    return;
  }
  TPopupResizeState& s = ResizeState();
  // The directions found point to the grip's sides only: the edges away from it never resize.
  if (!GetViewInfo()->GetSizingDirection(p, s.Horz, s.Vert)) return;
  s.GrabOffset = TPoint(s.Horz == -1 ? X : GetWidth() - X, s.Vert == -1 ? Y : GetHeight() - Y);
  s.GrabbedOnGrip = GetViewInfo()->HasSysPanel() && PtInRect(GetViewInfo()->GetGripSizingRect(), p);
  s.Resizing = true;
  s.Target = TRect();
  SetMouseCapture(true);
  SetCursor(EditPopupSizingCursor(s.Horz, s.Vert));
  DrawSizingFrame(GetBoundsRect());
}

void TqvCustomEditPopupWindow::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TqvCustomPopupWindow::MouseMove(Shift, X, Y);
  const TPoint p(X, Y);
  TPopupResizeState& s = ResizeState();
  if (!s.Resizing) {
    const bool over = PtInRect(GetViewInfo()->GetCloseButtonRect(), p);
    if (GetViewInfo()->GetCloseButtonState() != qbsNormal && !over)
      SetCloseButtonState(qbsNormal);
    else if (GetViewInfo()->GetCloseButtonState() == qbsNormal && over && !Shift.Contains(ssLeft) &&
             !Shift.Contains(ssRight) && !Shift.Contains(ssMiddle))
      SetCloseButtonState(qbsHot);
    UpdateSizingCursor(p);
    return;
  }
  ResizeTo(X, Y);
}

void TqvCustomEditPopupWindow::ResizeTo(Integer X, Integer Y) {
  TPopupResizeState& s = ResizeState();
  const TRect b = GetBoundsRect();
  const TPoint screen = ClientToScreen(TPoint(X, Y));
  TRect r = b;
  if (s.Horz == -1) r.Left = screen.X - s.GrabOffset.X;
  if (s.Horz == 1) r.Right = screen.X + s.GrabOffset.X;
  if (s.Vert == -1) r.Top = screen.Y - s.GrabOffset.Y;
  if (s.Vert == 1) r.Bottom = screen.Y + s.GrabOffset.Y;
  DropGrowthInsideTheWindow(screen, r);
  Integer w = r.GetWidth(), h = r.GetHeight();
  CanResize(w, h);
  const TRect last = IsRectEmpty(s.Target) ? b : s.Target;
  if (w == last.GetWidth() && h == last.GetHeight()) return;
  // The edges away from the grip stay where they are.
  r = GetViewInfo()->IsGripAtLeft() ? TRect(b.Right - w, r.Top, b.Right, r.Bottom)
                                    : TRect(b.Left, r.Top, b.Left + w, r.Bottom);
  r = GetViewInfo()->IsGripAtTop() ? TRect(r.Left, b.Bottom - h, r.Right, b.Bottom)
                                   : TRect(r.Left, b.Top, r.Right, b.Top + h);
  TRect ob, wa;
  GetOwnerScreenBounds(ob);
  if (GetViewInfo()->IsGripAtLeft())
    r.Left = std::min(r.Left, ob.Right - 1);
  else
    r.Right = std::max(r.Right, ob.Left + 1);
  GetWorkAreaAt(screen, wa);
  IntersectRect(r, r, wa);
  if (r == last) return;
  if (IqvEditPopupOwner* owner = GetPopupOwner()) owner->PopupResizedByUser();
  DrawSizingFrame(r);
}

// With a grip, growth to the right or bottom while the pointer is still inside the window counts
// only for a drag that began on the grip and stays within the grip's extent along that axis: a
// drag from an edge band grows the window only once the pointer has left it.
void TqvCustomEditPopupWindow::DropGrowthInsideTheWindow(const TPoint& AScreenPoint, TRect& R) {
  const TqvCustomEditPopupWindowViewInfo* info = GetViewInfo();
  if (!info->HasSysPanel() || !info->IsSizeable()) return;
  const TRect b = GetBoundsRect();
  if (!PtInRect(b, AScreenPoint)) return;
  const TPoint p = ScreenToClient(AScreenPoint);
  const TRect& grip = info->GetGripSizingRect();
  const bool grab = ResizeState().GrabbedOnGrip;
  if (R.Right > b.Right && !(grab && p.X >= grip.Left && p.X < grip.Right)) R.Right = b.Right;
  if (R.Bottom > b.Bottom && !(grab && p.Y >= grip.Top && p.Y < grip.Bottom)) R.Bottom = b.Bottom;
}

void TqvCustomEditPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TqvCustomPopupWindow::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  TPopupResizeState& s = ResizeState();
  if (s.Resizing) {
    SetMouseCapture(false);
    s.Resizing = false;
    const TRect target = s.Target;
    DrawSizingFrame(TRect());
    if (!IsRectEmpty(target)) SetBoundsRect(target);
    s.HotSizing = false;
    SetCursor(crDefault);
    UpdateSizingCursor(TPoint(X, Y));
    return;
  }
  if (GetViewInfo()->GetCloseButtonState() != qbsPressed) return;
  TqvObjectGuard guard(this);
  // The button is released also when the close query or the closing fails.
  auto release = Finally([&] {
    if (guard.IsAlive() && GetVisible()) SetCloseButtonState(qbsHot);
  });
  if (!CloseQuery()) return;
  if (IqvEditPopupOwner* owner = GetPopupOwner())
    owner->ClosePopupWithReason(qvcrClosed);
  else
    ClosePopup();
}

void TqvCustomEditPopupWindow::MouseLeave() {
  TqvCustomPopupWindow::MouseLeave();
  if (GetViewInfo()->GetCloseButtonState() != qbsNormal) SetCloseButtonState(qbsNormal);
  ResizeState().HotSizing = false;
  SetCursor(crDefault);
}

void TqvCustomEditPopupWindow::DrawSizingFrame(const TRect& R) {
  TPopupResizeState& s = ResizeState();
  if (IsRectEmpty(s.LastFrame) && IsRectEmpty(R)) return;
  const Integer width = std::max(GetViewInfo()->GetBorderWidth(false), 2);
  TWindowDC screen(nullptr);
  HDC dc = screen.GetDC();
  // Focus rectangles are drawn by inverting, so drawing the last frame again erases it.
  auto draw = [&](TRect frame) {
    if (shadow_) {
      frame.Right -= qvPopupShadowSize;
      frame.Bottom -= qvPopupShadowSize;
    }
    for (Integer i = 0; i < width; ++i) {
      const RECT rc = frame;
      DrawFocusRect(dc, &rc);
      InflateRect(frame, -1, -1);
    }
  };
  if (!IsRectEmpty(s.LastFrame)) draw(s.LastFrame);
  s.LastFrame = R;
  if (!IsRectEmpty(R)) {
    draw(R);
    s.Target = R;
  }
}

VCL_IMPLEMENT_CLASS(TqvPopupEditPopupWindow)

TqvContainerViewInfoClass TqvPopupEditPopupWindow::ViewInfoClass() {
  return ContainerViewInfoClassOf<TqvPopupEditPopupWindowViewInfo>;
}

// ==== The drop-down editor ==========================================================================

VCL_IMPLEMENT_CLASS(TqvCustomDropDownEditProperties)
VCL_IMPLEMENT_CLASS(TqvCustomDropDownEditData)
VCL_IMPLEMENT_CLASS(TqvEditPopupControlLookAndFeel)
VCL_IMPLEMENT_CLASS(TqvCustomDropDownInnerEdit)
VCL_IMPLEMENT_MESSAGES(TqvCustomDropDownInnerEdit)
VCL_IMPLEMENT_CLASS(TqvCustomDropDownEdit)
VCL_IMPLEMENT_MESSAGES(TqvCustomDropDownEdit)

const TqvSettingRows& DropDownEditSettingRows() {
  using D = TqvCustomDropDownEditProperties;
  static const TqvSettingRows rows = [] {
    TqvSettingRows all = MaskEditSettingRows();
    all.insert({
        {"ButtonGlyph",
         [](TPublishedInfo& P) {
           P.Property("ButtonGlyph", &D::GetButtonGlyph, &D::SetButtonGlyph).Stored(&D::IsButtonGlyphStored);
         }},
        {"ImmediateDropDown",
         [](TPublishedInfo& P) {
           P.Property("ImmediateDropDown", &D::GetImmediateDropDown, &D::SetImmediateDropDown).Default(true);
         }},
        {"PopupAlignment",
         [](TPublishedInfo& P) {
           P.Property("PopupAlignment", &D::GetPopupAlignment, &D::SetPopupAlignment).Default(taLeftJustify);
         }},
        {"PostPopupValueOnTab",
         [](TPublishedInfo& P) {
           P.Property("PostPopupValueOnTab", &D::GetPostPopupValueOnTab, &D::SetPostPopupValueOnTab).Default(false);
         }},
        {"OnCloseQuery", [](TPublishedInfo& P) { P.Event("OnCloseQuery", &D::GetOnCloseQuery, &D::SetOnCloseQuery); }},
        {"OnCloseUp", [](TPublishedInfo& P) { P.Event("OnCloseUp", &D::GetOnCloseUp, &D::SetOnCloseUp); }},
        {"OnInitPopup", [](TPublishedInfo& P) { P.Event("OnInitPopup", &D::GetOnInitPopup, &D::SetOnInitPopup); }},
        {"OnPopup", [](TPublishedInfo& P) { P.Event("OnPopup", &D::GetOnPopup, &D::SetOnPopup); }},
    });
    return all;
  }();
  return rows;
}

TqvCustomDropDownEditProperties::TqvCustomDropDownEditProperties(TPersistent* AOwner)
    : TqvCustomMaskEditProperties(AOwner) {
  GetButtons()->Add();
  static_cast<TqvEditButton*>(GetButtons()->GetItem(0))->SetKind(bkDown);
}

void TqvCustomDropDownEditProperties::Changed() {
  if (changing_) return;
  auto guard = SaveAndRestore(changing_, true);
  if (glyphButtonIndex_ < GetButtons()->GetVisibleCount()) FollowGlyph(GlyphButton());
  TqvCustomMaskEditProperties::Changed();
}

TqvEditButton* TqvCustomDropDownEditProperties::GlyphButton() const {
  return glyphButtonIndex_ < GetButtons()->GetCount() ? GetButtons()->GetItem(glyphButtonIndex_) : nullptr;
}

// A glyph makes a glyph button; without one a glyph button is a drop-down arrow again.
void TqvCustomDropDownEditProperties::FollowGlyph(TqvEditButton* AButton) {
  if (AButton->HasGlyph() && !AButton->GetGlyph()->GetEmpty())
    AButton->SetKind(bkGlyph);
  else if (AButton->GetKind() == bkGlyph)
    AButton->SetKind(bkDown);
}

TBitmap* TqvCustomDropDownEditProperties::GetButtonGlyph() const {
  TqvEditButton* button = GlyphButton();
  return button ? button->GetGlyph() : nullptr;
}

void TqvCustomDropDownEditProperties::SetButtonGlyph(TBitmap* Value) {
  TqvEditButton* button = GlyphButton();
  if (!button) return;
  button->SetGlyph(Value);
  FollowGlyph(button);
}

bool TqvCustomDropDownEditProperties::IsButtonGlyphStored() const {
  TqvEditButton* button = GlyphButton();
  return button && button->HasGlyph() && !button->GetGlyph()->GetEmpty();
}

TAlignment TqvCustomDropDownEditProperties::GetPopupAlignment() const {
  switch (popupHorzAlignment_) {
    case phaCenter: return taCenter;
    case phaRight: return taRightJustify;
    default: return taLeftJustify;
  }
}

void TqvCustomDropDownEditProperties::SetPopupAlignment(TAlignment Value) {
  Store(popupHorzAlignment_, Value == taCenter ? phaCenter : Value == taRightJustify ? phaRight : phaLeft);
}

void TqvCustomDropDownEditProperties::SetPopupMinHeight(Integer Value) {
  popupMinHeight_ = std::max(Value, 0);
  SetPopupHeight(popupHeight_);
}

void TqvCustomDropDownEditProperties::SetPopupMinWidth(Integer Value) {
  popupMinWidth_ = std::max(Value, 0);
  SetPopupWidth(popupWidth_);
}

void TqvCustomDropDownEditProperties::SetPopupWidth(Integer Value) {
  popupWidth_ = Value <= 0 ? 0 : std::max(Value, popupMinWidth_);
}

void TqvCustomDropDownEditProperties::Assign(TPersistent* Source) {
  AssignInUpdate<TqvCustomDropDownEditProperties, TqvCustomMaskEditProperties>(Source, [&](auto* source) {
    if (GlyphButton()) SetButtonGlyph(source->IsButtonGlyphStored() ? source->GetButtonGlyph() : nullptr);
    immediateDropDown_ = source->immediateDropDown_;
    immediatePopup_ = source->immediatePopup_;
    SetKeepArrowButtonPressed(source->keepArrowButtonPressed_);
    popupAutoSize_ = source->popupAutoSize_;
    SetPopupClientEdge(source->popupClientEdge_);
    popupDirection_ = source->popupDirection_;
    // The minimums first: the copy's old minimum height would otherwise raise the copied height.
    SetPopupMinHeight(source->popupMinHeight_);
    SetPopupMinWidth(source->popupMinWidth_);
    SetPopupHeight(source->popupHeight_);
    popupHorzAlignment_ = source->popupHorzAlignment_;
    SetPopupSizeable(source->popupSizeable_);
    SetPopupSysPanelStyle(source->popupSysPanelStyle_);
    popupVertAlignment_ = source->popupVertAlignment_;
    SetPopupWidth(source->popupWidth_);
    postPopupValueOnTab_ = source->postPopupValueOnTab_;
    onPopupClosed_ = source->GetOnPopupClosed();
    onCloseQuery_ = source->GetOnCloseQuery();
    onCloseUp_ = source->GetOnCloseUp();
    onInitPopup_ = source->GetOnInitPopup();
    onPopup_ = source->GetOnPopup();
  });
}

TqvCustomEditViewData* TqvCustomDropDownEditProperties::CreateViewData(TqvCustomEditStyle* AStyle, bool AIsInplace,
                                                                       bool AFlag) {
  auto* viewData = new TqvCustomDropDownEditViewData(this, AStyle, AIsInplace);
  viewData->SetExtraFlag(AFlag);
  return viewData;
}

TqvCustomDropDownEditProperties* TqvCustomDropDownEditViewData::DropDownProperties() const {
  return static_cast<TqvCustomDropDownEditProperties*>(GetProperties());
}

bool TqvCustomDropDownEditViewData::CanPressButton(TqvCustomEditViewInfo*, Integer AButtonIndex) {
  return !(AButtonIndex == DropDownProperties()->GetDropDownButtonIndex() && hotAndPopup_);
}

bool TqvCustomDropDownEditViewData::IsButtonPressed(TqvCustomEditViewInfo* AViewInfo, Integer AButtonIndex) {
  if (TqvCustomTextEditViewData::IsButtonPressed(AViewInfo, AButtonIndex)) return true;
  return AButtonIndex == DropDownProperties()->GetDropDownButtonIndex() && (hasPopupWindow_ || hotAndPopup_) &&
         DropDownProperties()->GetKeepArrowButtonPressed();
}

void TqvCustomDropDownEditViewData::Calculate(TqvCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                              Integer AButton, TShiftState AShift, TqvCustomEditViewInfo* AViewInfo,
                                              bool AIsMouseEvent) {
  TqvCustomTextEditViewData::Calculate(ACanvas, ABounds, P, AButton, AShift, AViewInfo, AIsMouseEvent);
  auto* info = dynamic_cast<TqvCustomTextEditViewInfo*>(AViewInfo);
  if (!info) return;
  auto* edit = dynamic_cast<TqvCustomTextEdit*>(GetEdit());
  const bool innerShowsSelection = edit && DropDownProperties()->GetFixedListSelection() && edit->IsCompletionActive();
  info->SetDrawnSelected(DropDownProperties()->GetEditingStyle() == tesFixedList && IsFocused() && !IsInplace() &&
                         !hasPopupWindow_ && !innerShowsSelection);
}

// ---- The popup's look and feel, the inner edit, the filter helper ----

TqvEditPopupControlLookAndFeel::TqvEditPopupControlLookAndFeel(TqvCustomDropDownEdit* AEdit)
    : TqvLookAndFeel(AEdit), edit_(AEdit) {}

TqvLookAndFeelKind TqvEditPopupControlLookAndFeel::GetActualKind() const {
  if (edit_->IsInplace()) return edit_->GetActiveStyle()->GetLookAndFeel()->GetActualKind();
  TqvCustomEditViewInfo* info = edit_->GetEditViewInfo();
  if (info->GetButtonCount() == 0) return lfStandard;
  switch (info->GetButton(0)->GetData().ButtonStyle) {
    case btsFlat:
    case btsSimple:
    case btsHotFlat: return lfFlat;
    case btsUltraFlat: return lfUltraFlat;
    case btsOffice11: return lfOffice11;
    default: return lfStandard;
  }
}

bool TqvEditPopupControlLookAndFeel::GetActualNativeStyle() const { return edit_->GetEditViewInfo()->IsNativeStyle(); }

void TqvEditPopupControlLookAndFeel::Refresh() {
  TqvLookAndFeelValues changed;
  if (GetActualKind() != GetKind()) changed << lfvKind;
  if (GetActualNativeStyle() != GetNativeStyle()) changed << lfvNativeStyle;
  Changed(changed);
}

void TqvCustomDropDownInnerEdit::DescribeMessages(TMessageMapBuilder<TqvCustomDropDownInnerEdit>& M) {
  M.On<&TqvCustomDropDownInnerEdit::CMHintShow>(CM_HINTSHOW);
}

void TqvCustomDropDownInnerEdit::CMHintShow(TMessage& Message) {
  auto* edit = dynamic_cast<TqvCustomDropDownEdit*>(GetContainer());
  if (edit && edit->HasOpenPopup())
    Message.Result = 1;
  else
    InheritedMessage<TqvCustomDropDownInnerEdit>(Message);
}

const TqvFilterDropDownEditHelper qvFilterDropDownEditHelper;

// ---- The editor ----

TqvCustomDropDownEdit::TqvCustomDropDownEdit(TComponent* AOwner, bool AIsInplace)
    : TqvCustomMaskEdit(AOwner, AIsInplace), popupLookAndFeel_(std::make_unique<TqvEditPopupControlLookAndFeel>(this)) {
  popupLookAndFeel_->SetOnChanged(
      TqvLookAndFeelChangedEvent::Bind<&TqvCustomDropDownEdit::PopupLookAndFeelChanged>(this));
}

TqvCustomDropDownEdit::~TqvCustomDropDownEdit() {
  DiscardShowRequest();
  delete popupWindow_;
}

void TqvCustomDropDownEdit::SetListMoveGuard(bool Value) {
  listMoveGuard_ = Value;
  if (Value) GetCursorPos(&listMoveGuardAt_);
}

void TqvCustomDropDownEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TqvCustomMaskEdit::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == popupWindow_) popupWindow_ = nullptr;
}

void TqvCustomDropDownEdit::DescribeMessages(TMessageMapBuilder<TqvCustomDropDownEdit>& M) {
  M.On<&TqvCustomDropDownEdit::QVReselectAfterPaste>(QV_RESELECTAFTERPASTE)
      .On<&TqvCustomDropDownEdit::CMBiDiModeChanged>(CM_BIDIMODECHANGED)
      .On<&TqvCustomDropDownEdit::CMHintShow>(CM_HINTSHOW);
}

void TqvCustomDropDownEdit::CMBiDiModeChanged(TMessage& Message) {
  InheritedMessage<TqvCustomDropDownEdit>(Message);
  if (popupWindow_) popupWindow_->SetBiDiMode(GetBiDiMode());
}

void TqvCustomDropDownEdit::CMHintShow(TMessage& Message) {
  if (HasOpenPopup())
    Message.Result = 1;
  else
    InheritedMessage<TqvCustomDropDownEdit>(Message);
}

TqvCustomDropDownEditData* TqvCustomDropDownEdit::DropDownEditData() const {
  return dynamic_cast<TqvCustomDropDownEditData*>(GetEditData());
}

// ---- In-place activation ----

void TqvCustomDropDownEdit::EditDataCleared() {
  TqvCustomDropDownEditData* data = DropDownEditData();
  if (!data) return;
  data->SetPopupSize(false, GetActiveProperties()->GetPopupWidth(), GetActiveProperties()->GetPopupHeight());
}

void TqvCustomDropDownEdit::Activate(TqvCustomEditData*& AEditData) {
  TqvCustomMaskEdit::Activate(AEditData);
  TqvCustomDropDownEditData* data = DropDownEditData();
  if (data && GetActiveProperties()->GetPopupSizeable()) popupResizedByUser_ = data->IsPopupResized();
  if (GetActiveProperties()->GetImmediatePopup()) DropDown();
}

void TqvCustomDropDownEdit::ActivateByKey(char16_t AKey, TqvCustomEditData*& AEditData) {
  TqvCustomMaskEdit::ActivateByKey(AKey, AEditData);
  TqvCustomDropDownEditProperties* props = GetActiveProperties();
  if (ForwardsActivationKey(AKey)) return;
  if (AKey >= 32 && props->GetImmediateDropDown() && !props->GetImmediatePopup()) DropDown();
  if (CanDropDown() && GetPopupFocusedControl() && GetPopupWindow())
    PostMessage(GetPopupWindow()->GetHandle(), QV_POPUPFORWARDCHAR, AKey, 0);
}

// The replayed click is the activation, not a click that drops down a fixed list.
void TqvCustomDropDownEdit::ActivateByMouse(TShiftState Shift, Integer X, Integer Y, TqvCustomEditData*& AEditData) {
  auto replaying = SaveAndRestore(activationClick_, true);
  TqvCustomMaskEdit::ActivateByMouse(Shift, X, Y, AEditData);
}

bool TqvCustomDropDownEdit::ForwardsActivationKey(char16_t AKey) {
  TqvCustomDropDownEditProperties* props = GetActiveProperties();
  if (!props->GetImmediateDropDown()) return true;
  return !props->PopupTakesFocus() || AKey == 13;
}

bool TqvCustomDropDownEdit::Deactivate() {
  ClosePopup(qvcrClosed);
  if (TqvCustomDropDownEditData* data = DropDownEditData()) data->SetPopupResized(popupResizedByUser_);
  const bool result = TqvCustomMaskEdit::Deactivate();
  // A popup asked for but not yet shown is never shown: the editor closes it as if it had been.
  if (DiscardShowRequest()) PopupWindowClosed(popupWindow_);
  return result;
}

TqvCustomEditPopupWindow* TqvCustomDropDownEdit::GetPopupWindow() {
  if (!popupWindow_ && !GetComponentState().Contains(csDesigning)) CreatePopupWindow();
  return popupWindow_;
}

bool TqvCustomDropDownEdit::HasOpenPopup() { return popupWindow_ && IsPopupWindowShown(popupWindow_); }

bool TqvCustomDropDownEdit::IsShowRequestQueued() {
  MSG msg;
  return popupWindow_ && popupWindow_->HandleAllocated() &&
         PeekOwnMessage(msg, popupWindow_->GetHandle(), QV_SHOWPOPUP, QV_SHOWPOPUP);
}

bool TqvCustomDropDownEdit::DiscardShowRequest() {
  return popupWindow_ && popupWindow_->HandleAllocated() &&
         DiscardMessages(popupWindow_->GetHandle(), QV_SHOWPOPUP, QV_SHOWPOPUP, true);
}

void TqvCustomDropDownEdit::SetPopupOpen(bool Value) {
  if (Value == HasOpenPopup()) return;
  if (!Value) return ClosePopup(qvcrClosed);
  if (!IsShowRequestQueued()) DropDown();
}

// The own settings' handler may free the editor: the repository item's is then not asked.
void TqvCustomDropDownEdit::FireSettingsEvent(TNotifyEvent (TqvCustomDropDownEditProperties::*AEvent)() const) {
  TComponentLife life(this);
  (GetProperties()->*AEvent)()(GetProperties());
  if (life.IsAlive() && GetActiveProperties() != GetProperties())
    (GetActiveProperties()->*AEvent)()(GetActiveProperties());
}

void TqvCustomDropDownEdit::CreatePopupWindow() {
  TqvCustomDropDownEditProperties* props = GetActiveProperties();
  popupWindow_ = static_cast<TqvCustomEditPopupWindow*>(props->PopupWindowClass()->Create(this));
  popupWindow_->SetTakesFocus(props->PopupTakesFocus());
  popupWindow_->SetTopMostWithParent(!IsInplace());
  popupWindow_->SetBiDiMode(GetBiDiMode());
  popupWindow_->SetOnCloseQuery(TCloseQueryEvent::Bind<&TqvCustomDropDownEdit::PopupWindowCloseQuery>(this));
  popupWindow_->SetOnClosed(TNotifyEvent::Bind<&TqvCustomDropDownEdit::PopupWindowClosed>(this));
  popupWindow_->SetOnClosing(TNotifyEvent::Bind<&TqvCustomDropDownEdit::PopupWindowClosing>(this));
  popupWindow_->SetOnShowed(TNotifyEvent::Bind<&TqvCustomDropDownEdit::PopupWindowShowed>(this));
  popupWindow_->SetOnShowing(TNotifyEvent::Bind<&TqvCustomDropDownEdit::PopupWindowShowing>(this));
}

void TqvCustomDropDownEdit::DoInitPopup() {
  if (popupInitialized_) return;
  popupInitialized_ = true;
  // The handler may free the editor: nothing is prepared then.
  TComponentLife life(this);
  {
    auto uninitialize = OnFailure([&] {
      if (life.IsAlive()) popupInitialized_ = false;
    });
    FireSettingsEvent(&TqvCustomDropDownEditProperties::GetOnInitPopup);
  }
  if (life.IsAlive() && GetActiveProperties()->UsesLookupData()) GetLookupData()->BeforeListOpen();
}

void TqvCustomDropDownEdit::DoPopup() {
  closeReason_ = qvcrClosed;
  FireSettingsEvent(&TqvCustomDropDownEditProperties::GetOnPopup);
}

void TqvCustomDropDownEdit::DoCloseUp() {
  // The popup-closed handler may free the editor: the close-up is told no more then.
  if (Survives(this, [this] { DoPopupClosed(closeReason_); }))
    FireSettingsEvent(&TqvCustomDropDownEditProperties::GetOnCloseUp);
}

void TqvCustomDropDownEdit::DoFinalizePopup() {
  if (!popupInitialized_) return;
  popupInitialized_ = false;
  if (GetActiveProperties()->UsesLookupData()) GetLookupData()->SyncListWithCurrentKey();
  FireSettingsEvent(&TqvCustomDropDownEditProperties::GetOnFinalizePopup);
}

void TqvCustomDropDownEdit::DropDown() {
  if (!HandleAllocated() || !IsWindowVisible(GetHandle())) return;
  if (!Survives(this, [this] { DoInitPopup(); })) return;
  if (!CanDropDown()) return DoFinalizePopup();
  SetupPopup();
  TqvCustomEditPopupWindow* popup = GetPopupWindow();
  popup->HandleNeeded();
  popup->SetShowFocusedControl(GetPopupFocusedControl());
  PostMessage(popup->GetHandle(), QV_SHOWPOPUP, 0, 0);
}

void TqvCustomDropDownEdit::ClosePopup(Integer AReason) {
  if (!HasOpenPopup()) return;
  // The popup closes also when a handler fails while the choice is committed or posted (the
  // change told as the lock ends, a refused value): the choice is made, and its failure is
  // reported with the popup closed, not over a list that no key closes any more. A change handler
  // run as the lock ends may free the editor: its popup goes with it.
  TComponentLife life(this);
  auto closeWindow = Finally([&] {
    if (!life.IsAlive()) return;
    closeReason_ = Byte(AReason);
    popupWindow_->ClosePopup();
  });
  TqvCustomDropDownEditProperties* props = GetActiveProperties();
  LockChangeEvents(true);
  {
    auto unlockChangeEvents = Finally([&] { LockChangeEvents(false); });
    if ((AReason == qvcrTab || AReason == qvcrToggle || AReason == qvcrEnter) && props->UsesLookupData()) {
      IqvTextEditLookupData* lookup = GetLookupData();
      const Variant before = lookup->GetSelectedKey();
      LockClick(true);
      {
        auto unlockClick = Finally([&] { LockClick(false); });
        lookup->CommitListSelection();
      }
      if (IsChangedSinceEnter() && !VariantsEqual(before, lookup->GetSelectedKey())) MarkUserChange();
    }
    if (!props->PostsAfterClosed() && props->GetImmediatePost() && CanPostEditValue()) PostEditValue(true);
  }
}

TWinControl* TqvCustomDropDownEdit::GetPopupFocusedControl() {
  TqvCustomDropDownEditProperties* props = GetActiveProperties();
  if (props->UsesLookupData() && props->IsDropDownKind() && props->PopupTakesFocus())
    if (auto* list = dynamic_cast<TWinControl*>(GetLookupData()->GetListControl())) return list;
  return GetInnerControl();
}

void TqvCustomDropDownEdit::AttachLookupToPopup() {
  TqvCustomDropDownEditProperties* props = GetActiveProperties();
  if (props->UsesLookupData() && props->IsDropDownKind() && GetPopupWindow())
    GetLookupData()->CreateListControl(GetPopupWindow());
}

void TqvCustomDropDownEdit::SetPopupClientBounds(const TRect& R) {
  if (GetActiveProperties()->UsesLookupData()) GetLookupData()->SetListBounds(R);
}

void TqvCustomDropDownEdit::SetupPopupWindow() {
  TqvCustomDropDownEditProperties* props = GetActiveProperties();
  TqvCustomEditPopupWindow* popup = GetPopupWindow();
  popup->SetOwnerControlParent(GetParent());
  popup->SetPopupDirection(props->GetPopupDirection());
  popup->SetHorzAlignment(props->GetPopupHorzAlignment());
  popup->SetVertAlignment(props->GetPopupVertAlignment());
  popup->SetClientEdge(props->GetPopupClientEdge());
  popup->SetMinHeight(props->GetPopupMinHeight());
  popup->SetMinWidth(props->GetPopupMinWidth());
  popup->SetAutoSize(props->GetPopupAutoSize());
  popup->SetSizeable(props->GetPopupSizeable());
  popup->SetSysPanel(props->GetPopupSysPanelStyle());
  // In place a size the user gave the popup lives in the activation's data.
  TqvCustomDropDownEditData* data = IsInplace() && props->GetPopupSizeable() ? DropDownEditData() : nullptr;
  popup->SetPreferredWidth(data ? data->GetPopupWidth() : props->GetPopupWidth());
  popup->SetPreferredHeight(data ? data->GetPopupHeight() : props->GetPopupHeight());
  popup->SetCloseButton(static_cast<TqvCustomEditStyle*>(GetActiveStyle())->GetShowPopupCloseButton());
  TqvCustomEditViewInfo* info = GetEditViewInfo();
  popup->SetBorderStyle(info->GetPopupBorderStyle());
  popup->SetNativeStyle(info->IsNativeStyle());
  popup->SetShadow(info->HasShadow());
}

void TqvCustomDropDownEdit::SetupPopup() {
  TqvCustomEditPopupWindow* popup = GetPopupWindow();
  popup->SetTakesFocus(GetActiveProperties()->PopupTakesFocus());
  AttachLookupToPopup();
  SetupPopupWindow();
  popup->CalculateSize();
  TPoint p;
  popup->CalculatePosition(p);
  popup->ClampToWorkArea(p);
  popup->SetBounds(p.X, p.Y, popup->GetWidth(), popup->GetHeight());
  popup->Recalculate();
  CopyFormLayering();
}

// The popup is as translucent as the form it opens from.
void TqvCustomDropDownEdit::CopyFormLayering() {
  TCustomForm* form = GetParentForm();
  if (!form) return;
  TqvCustomEditPopupWindow* popup = GetPopupWindow();
  popup->SetAlphaBlend(form->GetAlphaBlend());
  popup->SetAlphaBlendValue(form->GetAlphaBlendValue());
  popup->SetTransparentColor(form->GetTransparentColor());
  popup->SetTransparentColorValue(form->GetTransparentColorValue());
}

void TqvCustomDropDownEdit::PopupWindowCloseQuery(TObject*, bool& CanClose) {
  GetProperties()->GetOnCloseQuery()(GetProperties(), CanClose);
  if (GetActiveProperties() != GetProperties())
    GetActiveProperties()->GetOnCloseQuery()(GetActiveProperties(), CanClose);
}

void TqvCustomDropDownEdit::PopupWindowShowed(TObject*) {
  RefreshMouseState(false);
  popupWindow_->Recalculate();
  TComponentLife life(this);
  DoPopup();
  if (!life.IsAlive()) return;  // a popup handler freed the editor, and its popup with it
  UpdateDrawnValue();
  TqvCustomDropDownEditProperties* props = GetActiveProperties();
  if (props->UsesLookupData() && Focused() && IsCompletionActive() && props->GetImmediateDropDown() &&
      props->PopupTakesFocus()) {
    // The selection start counts UTF-16 units; the text before it is cut there, not in bytes.
    const WideString text = Utf8ToWide(GetDisplayText());
    GetLookupData()->AfterListOpen(
        WideToUtf8(text.substr(0, std::min(size_t(std::max(GetSelStart(), 0)), text.size()))));
  }
  popupResizedSinceShowing_ = false;
}

void TqvCustomDropDownEdit::PopupWindowClosed(TObject*) {
  TqvCustomDropDownEditProperties* props = GetActiveProperties();
  if (props->GetPopupSizeable() && popupResizedSinceShowing_) {
    if (TqvCustomDropDownEditData* data = IsInplace() ? DropDownEditData() : nullptr) {
      data->SetPopupSize(true, popupWindow_->GetWidth(), popupWindow_->GetHeight());
    } else if (!IsInplace()) {
      props->SetPopupWidth(popupWindow_->GetWidth());
      props->SetPopupHeight(popupWindow_->GetHeight());
    }
  }
  // The popup is closed whatever a handler raises: each step still runs (a failing finalizing
  // handler must not keep the close-up untold or the value unposted) and the first failure is
  // reported once, after the last. A handler that frees the editor ends the steps.
  TComponentLife life(this);
  TFirstFailure failure;
  failure.Run([&] { DoFinalizePopup(); });
  if (life.IsAlive() && props->GetEditingStyle() == tesFixedList) RefreshMouseState(false);
  if (life.IsAlive()) failure.Run([&] { DoCloseUp(); });
  if (life.IsAlive())
    failure.Run([&] {
      LockChangeEvents(true);
      auto unlockChangeEvents = Finally([&] { LockChangeEvents(false); });
      if (props->PostsAfterClosed() && props->GetImmediatePost() && CanPostEditValue() && ValidateEdit(false))
        PostEditValue(false);
    });
  if (life.IsAlive()) {
    RefreshMouseState(false);
    if (!HandleAllocated()) hotAndDroppedDown_ = false;
  }
  failure.RaiseIfAny();
}

TqvLookAndFeelKind TqvCustomDropDownEdit::GetPopupLookAndFeelKind() { return popupLookAndFeel_->GetActualKind(); }

bool TqvCustomDropDownEdit::ResizePopupList(TSize& AClientSize, Integer AAvailableHeight) {
  if (!GetActiveProperties()->UsesLookupData()) return true;
  return GetLookupData()->AllowVisualAreaResize(AClientSize, AAvailableHeight);
}

bool TqvCustomDropDownEdit::CanUseLookupNavigation(bool AByWheel) {
  if (IsInnerEditMissing()) return false;
  return !(IsInplace() && !AByWheel && !HasOpenPopup());
}

void TqvCustomDropDownEdit::DoButtonDown(Integer AButtonIndex) {
  TqvCustomMaskEdit::DoButtonDown(AButtonIndex);
  if (AButtonIndex == GetActiveProperties()->GetDropDownButtonIndex()) DropDown();
}

void TqvCustomDropDownEdit::DoEditKeyDown(Word& Key, TShiftState Shift) {
  const bool alt = Shift.Contains(ssAlt);
  if (((Key == VK_UP || Key == VK_DOWN) && alt) || (Key == VK_F4 && !alt)) {
    if (HasOpenPopup())
      ClosePopup(qvcrToggle);
    else
      DropDown();
    Key = 0;
    return;
  }
  if ((Key == VK_RETURN || Key == VK_ESCAPE) && !alt && HasOpenPopup()) {
    SetEscapeSwallow(true);
    const bool enter = Key == VK_RETURN && DoEditing();
    if (ClosePopupByKey(enter ? qvcrEnter : qvcrEscape)) {
      if (Key == VK_ESCAPE) ReleaseCapture();
      Key = 0;
      return;
    }
  }
  TqvCustomMaskEdit::DoEditKeyDown(Key, Shift);
}

// True also when a close-up handler freed the editor: its popup is gone with it.
bool TqvCustomDropDownEdit::ClosePopupByKey(Integer AReason) {
  TComponentLife life(this);
  auto posting = PostingScope(this);
  ClosePopup(AReason);
  return !life.IsAlive() || !HasOpenPopup();
}

void TqvCustomDropDownEdit::DoEditKeyPress(char16_t& Key) {
  TqvCustomDropDownEditProperties* props = GetActiveProperties();
  // Only printable characters go on to a focus-taking popup, and only to one that is open or about
  // to open: a character posted to a closed popup (a control character such as Backspace, or any
  // character without ImmediateDropDown) would be lost instead of editing the text.
  if (Key >= 32) {
    // Dropping down may free the editor (its initializing handler): the key is eaten then.
    if (props->GetImmediateDropDown() && !HasOpenPopup() && !Survives(this, [this] { DropDown(); })) {
      Key = 0;
      return;
    }
    if (props->PopupTakesFocus() && Key != 13 && CanDropDown() && GetPopupFocusedControl() &&
        (HasOpenPopup() || IsShowRequestQueued())) {
      PostMessage(GetPopupWindow()->GetHandle(), QV_POPUPFORWARDCHAR, Key, 0);
      Key = 0;
      return;
    }
  }
  TqvCustomMaskEdit::DoEditKeyPress(Key);
}

void TqvCustomDropDownEdit::HandleTabKey(TShiftState Shift) {
  if (HasOpenPopup() && GetActiveProperties()->GetPostPopupValueOnTab()) ClosePopup(qvcrTab);
  TqvCustomMaskEdit::HandleTabKey(Shift);
}

bool TqvCustomDropDownEdit::IsDefaultButtonKey(Word Key, TShiftState Shift) {
  if (TqvCustomMaskEdit::IsDefaultButtonKey(Key, Shift)) return true;
  return IsInplace() && HasOpenPopup() && (Shift.Contains(ssAlt) || Shift.Contains(ssCtrl) || Key < 32 || Key > 255);
}

void TqvCustomDropDownEdit::PropertiesChanged(TObject* Sender) {
  if (!GetActiveProperties()->GetPopupSizeable()) popupResizedByUser_ = false;
  if (HasOpenPopup()) SetupPopup();
  TqvCustomMaskEdit::PropertiesChanged(Sender);
}

void TqvCustomDropDownEdit::PasteFromClipboard() {
  if (!Focused()) return TqvCustomMaskEdit::PasteFromClipboard();
  auto posting = PostingScope(this);
  const String before = GetDisplayText();
  TqvCustomMaskEdit::PasteFromClipboard();
  if (GetDisplayText() == before || !GetActiveProperties()->GetImmediateDropDown() || HasOpenPopup()) return;
  DropDown();
  if (GetActiveProperties()->UsesLookupData()) PostMessage(GetHandle(), QV_RESELECTAFTERPASTE, 0, 0);
}

void TqvCustomDropDownEdit::QVReselectAfterPaste(TMessage&) {
  if (HasOpenPopup()) {
    IqvTextEditLookupData* lookup = GetLookupData();
    const Variant before = lookup->GetSelectedKey();
    LockClick(true);
    {
      auto unlockClick = Finally([&] { LockClick(false); });
      lookup->SyncWithEditText();
    }
    if (!VariantsEqual(before, lookup->GetSelectedKey())) MarkUserChange();
  }
  const TqvTextEditingStyle style = GetActiveProperties()->GetEditingStyle();
  if (style == tesEdit)
    // The caret counts UTF-16 units, as the platform's edit does, not the text's bytes.
    SetCompletionActive(GetCaretPosition() == Integer(Utf8ToWide(GetDisplayText()).size()) &&
                        GetLookupData()->ContainsText(GetDisplayText()));
  else if (style == tesFixedList)
    SetCompletionActive(true);
}

TqvCustomEditViewData* TqvCustomDropDownEdit::CreateViewData() {
  auto* viewData = static_cast<TqvCustomDropDownEditViewData*>(TqvCustomMaskEdit::CreateViewData());
  viewData->SetHasPopupWindow(HasOpenPopup());
  viewData->SetHotAndPopup(hotAndDroppedDown_);
  return viewData;
}

void TqvCustomDropDownEdit::RefreshPopupLookAndFeel() {
  if (HandleAllocated()) popupLookAndFeel_->Refresh();
}

void TqvCustomDropDownEdit::ContainerStyleChanged(TqvContainerStyle* Sender) {
  TqvCustomMaskEdit::ContainerStyleChanged(Sender);
  RefreshPopupLookAndFeel();
}

bool TqvCustomDropDownEdit::RefreshContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AMouseEvent) {
  bool result = false;
  // A press on the drop-down button may run a handler that frees the editor.
  if (!Survives(this, [&] { result = TqvCustomMaskEdit::RefreshContainer(P, AButton, AShift, AMouseEvent); }))
    return false;
  if (!HandleAllocated()) return result;
  RefreshPopupLookAndFeel();
  TqvCustomEditViewInfo* info = GetEditViewInfo();
  // Only a left press outside every button closes the list: a move with the button held (a press
  // on the drop-down button dragged into the list) leaves it open.
  const bool leftPress = AMouseEvent && AButton == embLeft && AShift.Contains(ssLeft);
  if (HasOpenPopup() && leftPress && !info->HasButtonPressed()) ClosePopup(qvcrClosed);
  // A press keeps what the editor was before it: the press that closed the list is no press on a
  // closed editor, which would open the list again.
  if (AMouseEvent && !leftPress) hotAndDroppedDown_ = HasOpenPopup() && info->GetContainerState().Contains(cstHot);
  return result;
}

void TqvCustomDropDownEdit::CreateHandle() {
  TqvCustomMaskEdit::CreateHandle();
  AttachLookupToPopup();
}

void TqvCustomDropDownEdit::DestroyWnd() {
  if (popupWindow_) {
    ClosePopup(qvcrClosed);
    DoFinalizePopup();
    if (popupWindow_->HandleAllocated()) popupWindow_->DestroyHandle();
  }
  TqvCustomMaskEdit::DestroyWnd();
}

void TqvCustomDropDownEdit::DoExit() {
  ClosePopup(qvcrClosed);
  FocusChanged();
  TqvCustomMaskEdit::DoExit();
}

// A close-up handler run as the popup closes may free the editor: the focus change ends there.
void TqvCustomDropDownEdit::FocusChanged() {
  TComponentLife life(this);
  if (!GetActiveProperties()->PopupTakesFocus() && GetInnerControlField() && !GetInnerControlField()->Focused())
    ClosePopup(qvcrClosed);
  if (life.IsAlive()) TqvCustomMaskEdit::FocusChanged();
}

bool TqvCustomDropDownEdit::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) {
  if (TqvCustomMaskEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!CanUseLookupNavigation(true) || !HasOpenPopup() || !GetActiveProperties()->UsesLookupData() ||
      GetLookupData()->IsEmpty())
    return false;
  if (auto* list = dynamic_cast<TWinControl*>(GetLookupData()->GetListControl()))
    SendMessage(list->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, Word(SmallInt(WheelDelta))),
                MAKELPARAM(Word(MousePos.X), Word(MousePos.Y)));
  return true;
}

void TqvCustomDropDownEdit::DoStartDock(TDragObject*& DragObject) {
  ClosePopup(qvcrClosed);
  TqvCustomMaskEdit::DoStartDock(DragObject);
}

void TqvCustomDropDownEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // A press on the button may drop the popup down, and its handler may free the editor.
  if (!Survives(this, [&] { TqvCustomMaskEdit::MouseDown(Button, Shift, X, Y); })) return;
  if (!activationClick_ && GetActiveProperties()->DropsDownOnClick() && Button == mbLeft &&
      PtInRect(GetEditViewInfo()->GetClientRect(), TPoint(X, Y)) && !HasOpenPopup() && !hotAndDroppedDown_ &&
      IsFocused())
    DropDown();
}
