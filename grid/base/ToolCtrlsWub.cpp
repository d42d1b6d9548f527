#include "grid/base/ToolCtrlsWub.h"

#include <cmath>

#include "grid/base/ThemeDataWub.h"
#include "platform/windows/OwnMessages.h"

// ---- Values --------------------------------------------------------------------------------------

namespace {

bool SameArrayShape(const Variant& A, const Variant& B) {
  return VarArrayDimCount(A) == VarArrayDimCount(B) && VarArrayLowBound(A, 1) == VarArrayLowBound(B, 1) &&
         VarArrayHighBound(A, 1) == VarArrayHighBound(B, 1);
}

}  // namespace

bool SameVariantValues(const Variant& A, const Variant& B) {
  bool arrayA = VarIsArray(A), arrayB = VarIsArray(B);
  if (arrayA != arrayB) return false;
  if (arrayA && SameArrayShape(A, B)) {
    bool same = false;
    try {
      for (Integer i = VarArrayLowBound(A, 1); i <= VarArrayHighBound(A, 1); ++i) {
        same = A[i] == B[i];
        if (!same) return false;
      }
      return true;
    } catch (const Exception&) {
      return same;
    }
  }
  if (VarIsEmpty(A) || VarIsEmpty(B)) return VarIsEmpty(A) && VarIsEmpty(B);
  try {
    return A == B;
  } catch (const Exception&) {
    return true;  // values of kinds that do not compare count as equal
  }
}

TVariantRelationship CompareVariantsOrNull(const Variant& A, const Variant& B) {
  bool nullA = VarIsNull(A), nullB = VarIsNull(B);
  if (nullA && nullB) return vrEqual;
  if (nullA) return vrLessThan;
  if (nullB) return vrGreaterThan;
  return VarCompareValue(A, B);
}

TVariantRelationship CompareVariants(const Variant& A, const Variant& B) {
  bool arrayA = VarIsArray(A), arrayB = VarIsArray(B);
  if (arrayA != arrayB) return vrNotEqual;
  if (!arrayA || !SameArrayShape(A, B)) return CompareVariantsOrNull(A, B);
  Integer low = VarArrayLowBound(A, 1), high = VarArrayHighBound(A, 1);
  if (high < low) return vrNotEqual;
  for (Integer i = low; i <= high; ++i) {
    TVariantRelationship r = CompareVariantsOrNull(A[i], B[i]);
    if (r != vrEqual) return r;
  }
  return vrEqual;
}

bool IsNumericFieldType(TFieldType FieldType) {
  switch (FieldType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return true;
    default: return false;
  }
}

bool AreThemesEnabled() { return IsThemeActive() && IsAppThemed(); }

// ---- Images --------------------------------------------------------------------------------------

COLORREF ColorToImageListColor(TColor Color) {
  if (Color == clNone) return CLR_NONE;
  if (Color == clDefault) return CLR_DEFAULT;
  return ColorToRGB(Color);
}

void DrawImageListImage(HDC DC, TCustomImageList* Images, Integer X, Integer Y, Integer Index, bool Selected) {
  if (!Images) return;
  COLORREF blend = ColorToImageListColor(Selected ? clHighlight : Images->GetBlendColor());
  UINT style = Images->GetImageType() == itMask ? ILD_MASK : ILD_NORMAL;
  if (Selected) style |= ILD_BLEND50;
  ImageList_DrawEx(Images->GetHandle(), Index, DC, X, Y, 0, 0, ColorToImageListColor(Images->GetBkColor()), blend,
                   style);
}

void DrawCenteredImage(HDC DC, const TRect& Rect, TCustomImageList* Images, bool Selected, Integer Index) {
  if (!Images) return;
  Integer x = (Rect.Left + Rect.Right - Images->GetWidth()) / 2;
  Integer y = (Rect.Top + Rect.Bottom - Images->GetHeight()) / 2;
  bool inside =
      x >= Rect.Left && y >= Rect.Top && x + Images->GetWidth() <= Rect.Right && y + Images->GetHeight() <= Rect.Bottom;
  if (inside) {
    DrawImageListImage(DC, Images, x, y, Index, Selected);
    return;
  }
  TSavedClip clip(DC);
  IntersectClipRect(DC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  DrawImageListImage(DC, Images, x, y, Index, Selected);
}

// ---- Lines ---------------------------------------------------------------------------------------

void PaintDottedLine(TCanvas* Canvas, TPoint Start, Integer Length, Integer Parity, bool Horizontal) {
  if (((Start.X + Start.Y) & 1) != (Parity & 1)) {
    (Horizontal ? Start.X : Start.Y) += 1;
    --Length;
  }
  if (Length < 0) return;
  Integer width = std::max(1, Canvas->GetPen()->GetWidth());
  Integer count = Length / (2 * width) + (Length % 2);
  if (count <= 0) return;
  std::vector<POINT> points;
  std::vector<DWORD> counts(count, 2);
  for (Integer i = 0; i < count; ++i) {
    TPoint p = Start;
    (Horizontal ? p.X : p.Y) += i * 2 * width;
    points.push_back(p);
    points.push_back(Horizontal ? TPoint(p.X + 1, p.Y) : TPoint(p.X, p.Y + 1));
  }
  PolyPolyline(Canvas->GetHandle(), points.data(), counts.data(), static_cast<DWORD>(count));
}

namespace {

void SolidLine(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

}  // namespace

void DrawTreeElement(TCanvas* Canvas, const TRect& Rect, Integer Kind, bool ShiftBoxLeft, double VerticalScale,
                     double HorizontalScale, Integer DotParity) {
  auto scaled = [](double scale, int n) { return static_cast<Integer>(std::lround(scale * n)); };
  Integer xm = (Rect.Left + Rect.Right) / 2, ym = (Rect.Top + Rect.Bottom) / 2;
  Integer sx1 = scaled(HorizontalScale, 1), sx2 = scaled(HorizontalScale, 2), sx4 = scaled(HorizontalScale, 4);
  Integer sy1 = scaled(VerticalScale, 1), sy2 = scaled(VerticalScale, 2), sy4 = scaled(VerticalScale, 4);
  TColor brushColor = Canvas->GetBrush()->GetColor();
  Canvas->GetPen()->SetStyle(psSolid);
  Canvas->GetPen()->SetWidth(1);
  Canvas->GetPen()->SetColor(clBtnShadow);
  if (Kind >= 8) {
    // Connectors only.
    if (Kind == 8 || Kind == 11) PaintDottedLine(Canvas, TPoint(xm, Rect.Top), Rect.GetHeight(), DotParity, false);
    if (Kind == 9) PaintDottedLine(Canvas, TPoint(xm, Rect.Top), ym - Rect.Top, DotParity, false);
    if (Kind == 10) PaintDottedLine(Canvas, TPoint(xm, ym), Rect.Bottom - ym, DotParity, false);
    if (Kind != 11) PaintDottedLine(Canvas, TPoint(xm, ym), Rect.Right - xm, DotParity, true);
    return;
  }
  TRect box(xm - sx4, ym - sy4, xm + sx4 + 1, ym + sy4 + 1);
  if (ShiftBoxLeft) OffsetRect(box, -1, 0);
  bool collapsed = Kind >= 4;
  Canvas->GetBrush()->SetColor(clWindow);
  Canvas->Rectangle(box);
  TThemeDataWub theme(u"TreeView");
  if (theme.IsOpen()) {
    theme.Draw(Canvas->GetHandle(), TVP_GLYPH, collapsed ? GLPS_CLOSED : GLPS_OPENED, box);
  } else {
    Canvas->GetPen()->SetColor(clWindowText);
    SolidLine(Canvas, box.Left + sx2, ym, box.Right - sx2, ym);
    if (collapsed) SolidLine(Canvas, xm, box.Top + sy2, xm, box.Bottom - sy2);
    Canvas->GetPen()->SetColor(clBtnShadow);
  }
  Integer stubs = Kind % 4;
  if (stubs == 0 || stubs == 1) PaintDottedLine(Canvas, TPoint(xm, Rect.Top), box.Top - Rect.Top, DotParity, false);
  if (stubs == 0 || stubs == 2)
    PaintDottedLine(Canvas, TPoint(xm, box.Bottom + sy1), Rect.Bottom - box.Bottom, DotParity, false);
  if (stubs != 3) PaintDottedLine(Canvas, TPoint(box.Right + sx1, ym), Rect.Right - box.Right, DotParity, true);
  Canvas->GetBrush()->SetColor(brushColor);
}

void FillGradient(TCanvas* Canvas, const TRect& Rect, TColor FromColor, TColor ToColor) {
  FillGradientRows(Canvas, Rect, FromColor, ToColor);
}

void FillGradientRows(TCanvas* Canvas, TRect Rect, TColor FromColor, TColor ToColor) {
  Integer n = Rect.GetHeight();
  if (n - 1 <= 0) return;
  COLORREF from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
  auto channel = [n](Integer f, Integer t, Integer i) {
    return static_cast<Integer>(std::lround(f - double(f - t) / (n - 1) * i));
  };
  HDC dc = Canvas->GetHandle();
  for (Integer i = 0; i < n; ++i) {
    COLORREF c = RGB(channel(GetRValue(from), GetRValue(to), i), channel(GetGValue(from), GetGValue(to), i),
                     channel(GetBValue(from), GetBValue(to), i));
    Integer y = Rect.Top + i;
    if (Rect.GetWidth() == 1) {
      SetPixel(dc, Rect.Left, y, c);
    } else {
      Canvas->GetPen()->SetColor(TColor(c));
      SolidLine(Canvas, Rect.Left, y, Rect.Right, y);
    }
  }
}

// ---- Input ---------------------------------------------------------------------------------------

bool IsDoubleClickDistance(TPoint First, TPoint Second, DWORD Milliseconds) {
  if (Milliseconds > GetDoubleClickTime()) return false;
  return std::abs(Second.X - First.X) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
         std::abs(Second.Y - First.Y) <= GetSystemMetrics(SM_CYDOUBLECLK);
}

namespace {

TWinControl* WindowOf(TControl* Control) {
  if (auto* win = dynamic_cast<TWinControl*>(Control)) return win;
  return Control->GetParent();
}

// The first left-button message waiting for Window, when it is a press or double click.
bool PeekLeftPress(TWinControl* Window, MSG& Msg) {
  if (!Window || !Window->HandleAllocated()) return false;
  if (!PeekMessage(&Msg, Window->GetHandle(), WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_NOREMOVE)) return false;
  return Msg.message == WM_LBUTTONDOWN || Msg.message == WM_LBUTTONDBLCLK;
}

TPoint MessagePoint(const MSG& Msg) { return TPoint(GET_X_LPARAM(Msg.lParam), GET_Y_LPARAM(Msg.lParam)); }

void RemoveMessage(const MSG& Msg) {
  MSG removed;
  PeekOwnMessage(removed, Msg.hwnd, Msg.message, Msg.message, PM_REMOVE);
}

}  // namespace

bool ConsumePendingClickInside(TControl* Control) {
  TWinControl* window = WindowOf(Control);
  MSG msg;
  if (!PeekLeftPress(window, msg)) return false;
  TPoint at = MessagePoint(msg);  // client coordinates of the window
  if (window != Control) {
    if (window->ControlAtPos(at, true) != Control) return false;
    at = TPoint(at.X - Control->GetLeft(), at.Y - Control->GetTop());
  }
  if (!PtInRect(Control->GetClientRect(), at)) return false;
  RemoveMessage(msg);
  return true;
}

bool ConsumePendingClickOn(TControl* Control) {
  TWinControl* window = Control->GetParent();
  MSG msg;
  if (!PeekLeftPress(window, msg) || window->ControlAtPos(MessagePoint(msg), true) != Control) return false;
  RemoveMessage(msg);
  return true;
}

TShiftState GetKeyboardShiftState() {
  TShiftState state;
  if (GetKeyState(VK_SHIFT) < 0) state << ssShift;
  if (GetKeyState(VK_CONTROL) < 0) state << ssCtrl;
  if (GetKeyState(VK_MENU) < 0) state << ssAlt;
  return state;
}
