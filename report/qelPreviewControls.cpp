#include <algorithm>

#include "platform/graphics/Graphics.h"
#include "platform/vcl/MessageMap.h"
#include "report/qelPreview.h"

VCL_IMPLEMENT_CLASS(TqelScrollWin)
VCL_IMPLEMENT_MESSAGES(TqelScrollWin)
VCL_IMPLEMENT_CLASS(TqelTBPanel)

Integer FontTextHeight(TFont* Font) {
  TWindowDC screen(nullptr);
  TSelectedObject font(screen.GetDC(), Font->GetHandle());
  TEXTMETRIC metrics{};
  GetTextMetrics(screen.GetDC(), &metrics);
  return metrics.tmHeight;
}

TColor Blend(TColor C1, TColor C2, Integer A) {
  const COLORREF c1 = ColorToRGB(C1);
  const COLORREF c2 = ColorToRGB(C2);
  const Integer scale = A < 100 ? 100 : 1000;
  const auto channel = [&](int Shift) {
    const Integer v1 = Integer((c1 >> Shift) & 0xFF);
    const Integer v2 = Integer((c2 >> Shift) & 0xFF);
    return DWORD(std::clamp((v1 * A + v2 * (scale - A) + scale / 2) / scale, 0, 255)) << Shift;
  };
  return TColor(channel(0) | channel(8) | channel(16));
}

// ---- Scroll window ---------------------------------------------------------------------------

TqelScrollWin::TqelScrollWin(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(GetControlStyle() << csNeedsBorderPaint);
}

void TqelScrollWin::DescribeMessages(TMessageMapBuilder<TqelScrollWin>& M) {
  M.On<&TqelScrollWin::WMHScroll>(WM_HSCROLL)
      .On<&TqelScrollWin::WMVScroll>(WM_VSCROLL)
      .On<&TqelScrollWin::WMEraseBkgnd>(WM_ERASEBKGND)
      .On<&TqelScrollWin::WMGetDlgCode>(WM_GETDLGCODE);
}

void TqelScrollWin::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL;
  if (borderStyle_ != bsSingle) return;
  if (GetCtl3D())
    Params.ExStyle |= WS_EX_CLIENTEDGE;
  else
    Params.Style |= WS_BORDER;
}

void TqelScrollWin::SetBorderStyle(TBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TqelScrollWin::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(GetColor());
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->FillRect(GetClientRect());
}

void TqelScrollWin::WMGetDlgCode(TMessage& Message) {
  Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
}

void TqelScrollWin::SetHorzRange(Integer Value) { SetRange(SB_HORZ, Value); }
void TqelScrollWin::SetVertRange(Integer Value) { SetRange(SB_VERT, Value); }
void TqelScrollWin::SetHorzPosition(Integer Value) { SetPosition(SB_HORZ, Value); }
void TqelScrollWin::SetVertPosition(Integer Value) { SetPosition(SB_VERT, Value); }

void TqelScrollWin::SetHorzPage(Integer Value) {
  horz_.Page = Value;
  SetRange(SB_HORZ, horz_.Range);
}

void TqelScrollWin::SetVertPage(Integer Value) {
  vert_.Page = Value;
  SetRange(SB_VERT, vert_.Range);
}

// The bar shows no range while the page is larger than it.
void TqelScrollWin::SetRange(int Bar, Integer Value) {
  TAxis& axis = Axis(Bar);
  axis.Range = Value;
  if (!HandleAllocated()) return;
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  info.nMin = 0;
  info.nMax = axis.Page > axis.Range ? 0 : axis.Range;
  info.nPage = UINT(std::max(axis.Page, 0));
  info.nPos = axis.Position;
  info.nTrackPos = axis.Position;
  SetScrollInfo(GetHandle(), Bar, &info, TRUE);
}

void TqelScrollWin::SetPosition(int Bar, Integer Value) {
  TAxis& axis = Axis(Bar);
  Value = std::max(std::min(Value, axis.Range - axis.Page), 0);
  if (Value == axis.Position) return;
  axis.Position = Value;
  if (HandleAllocated()) SetScrollPos(GetHandle(), Bar, Value, TRUE);
  if (Bar == SB_HORZ)
    HorzPositionChanged();
  else
    VertPositionChanged();
}

void TqelScrollWin::ScrollBy(int Bar, TMessage& Message) {
  const TAxis& axis = Axis(Bar);
  Integer position = axis.Position;
  switch (LOWORD(Message.WParam)) {
    case SB_LINEUP: position -= smallChange_; break;
    case SB_LINEDOWN: position += smallChange_; break;
    case SB_PAGEUP: position -= largeChange_; break;
    case SB_PAGEDOWN: position += largeChange_; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SCROLLINFO info;
      info.fMask = SIF_TRACKPOS;
      position = GetScrollInfo(GetHandle(), Bar, &info) ? info.nTrackPos : Integer(HIWORD(Message.WParam));
      break;
    }
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = axis.Range; break;
    default: return;
  }
  SetPosition(Bar, position);
  Message.Result = 0;
}

// ---- Tool-bar panel --------------------------------------------------------------------------

TqelTBPanel::TqelTBPanel(TComponent* AOwner) : TPanel(AOwner) {
  SetAlign(alLeft);
  SetWidth(8);
  SetHeight(8);
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  SetControlStyle(GetControlStyle() << csOpaque);
}

void TqelTBPanel::SetParent(TWinControl* Value) {
  TPanel::SetParent(Value);
  if (!Value || GetComponentState().Contains(csDestroying) || !dynamic_cast<TPanel*>(Value)) return;
  TWinControl* grandParent = Value->GetParent();
  const bool sideBar = grandParent && (grandParent->GetAlign() == alLeft || grandParent->GetAlign() == alRight);
  SetAlign(sideBar ? alTop : alLeft);
}

void TqelTBPanel::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(clBtnFace);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->FillRect(GetClientRect());
  if (!GetComponentState().Contains(csDesigning)) return;
  canvas->GetPen()->SetColor(clBtnShadow);
  canvas->GetPen()->SetStyle(psDot);
  canvas->GetBrush()->SetStyle(bsClear);
  const TRect r = GetClientRect();
  canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}
