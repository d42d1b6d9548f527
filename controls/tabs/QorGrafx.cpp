#include "controls/tabs/QorGrafx.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace {

// The least number of pixels one band of colour covers: Steps itself up to 8, else 255 div
// Steps + 1 (Divisor 256 for the nested boxes).
Integer MinimumBandLength(Byte Steps, Integer Divisor) {
  Integer m = Steps <= 8 ? Steps : Divisor / Steps + 1;
  return std::max(m, 1);
}

// A colour walk in 16.16 fixed point per channel, from one colour to another in Count steps.
class TColorWalk {
public:
  TColorWalk(COLORREF From, COLORREF To, Integer Count) {
    const BYTE from[3] = {GetRValue(From), GetGValue(From), GetBValue(From)};
    const BYTE to[3] = {GetRValue(To), GetGValue(To), GetBValue(To)};
    for (int c = 0; c < 3; ++c) {
      acc_[c] = Integer(from[c]) << 16;
      inc_[c] = Count > 0 ? ((Integer(to[c]) << 16) - acc_[c]) / Count : 0;
    }
  }
  COLORREF GetColor() const { return RGB(BYTE(acc_[0] >> 16), BYTE(acc_[1] >> 16), BYTE(acc_[2] >> 16)); }
  void Step() {
    for (int c = 0; c < 3; ++c) acc_[c] += inc_[c];
  }

private:
  Integer acc_[3];
  Integer inc_[3];
};

// Fills through the DC's own brush colour: a gradient fills band after band, and a brush made and
// deleted for each was most of its cost. The DC's colour is given back once, when the filler goes.
class TBandFiller {
public:
  explicit TBandFiller(HDC DC) : dc_(DC), brush_(static_cast<HBRUSH>(GetStockObject(DC_BRUSH))) {}
  ~TBandFiller() {
    if (filled_) SetDCBrushColor(dc_, previous_);
  }
  TBandFiller(const TBandFiller&) = delete;
  TBandFiller& operator=(const TBandFiller&) = delete;
  void Fill(const RECT& Rect, COLORREF Color) {
    COLORREF was = SetDCBrushColor(dc_, Color);
    if (!filled_) previous_ = was, filled_ = true;
    FillRect(dc_, &Rect, brush_);
  }

private:
  HDC dc_;
  HBRUSH brush_;
  COLORREF previous_ = 0;
  bool filled_ = false;
};

void FillSolid(HDC DC, const RECT& Rect, COLORREF Color) { TBandFiller(DC).Fill(Rect, Color); }

void FillPolygon(HDC DC, const std::vector<POINT>& Points, COLORREF Color) {
  TSelectedObject brush(DC, CreateSolidBrush(Color), TSelectedObject::soOwned);
  TSelectedObject pen(DC, GetStockObject(NULL_PEN));
  Polygon(DC, Points.data(), int(Points.size()));
}

// Walks Count + 1 positions (0..Count) with the colour of Walk, grouping them into bands of at
// least MinLength positions that keep going while the colour stays the same. Band(first, end,
// colour) gets the band's first position, the position after it and its first colour.
template <class F>
void WalkBands(TColorWalk& Walk, Integer Count, Integer MinLength, F&& Band) {
  Integer pos = 0;
  while (pos <= Count) {
    Integer first = pos;
    COLORREF color = Walk.GetColor();
    Integer length = 0;
    do {
      Walk.Step();
      ++pos;
      ++length;
    } while (pos <= Count && (length < MinLength || Walk.GetColor() == color));
    Band(first, pos, color);
  }
}

// One run of linear bands from position From down to To (inclusive), A at From stepping to B;
// positions count from Area's top (Vertical) or left edge and each band spans Area's breadth.
void FillLinearRun(HDC DC, bool Vertical, const TRect& Area, Integer From, Integer To, COLORREF A, COLORREF B,
                   Integer MinLength) {
  if (From < To) return;
  TColorWalk walk(A, B, From - To + 1);
  TBandFiller filler(DC);
  WalkBands(walk, From - To, MinLength, [&](Integer first, Integer end, COLORREF color) {
    Integer hi = From - first + 1, lo = From - end + 1;  // positions lo..hi-1, decreasing walk
    RECT r = Vertical ? RECT{Area.Left, Area.Top + lo, Area.Right, Area.Top + hi}
                      : RECT{Area.Left + lo, Area.Top, Area.Left + hi, Area.Bottom};
    filler.Fill(r, color);
  });
}

}  // namespace

void FillLinearBands(HDC DC, bool Vertical, Integer Split, Byte Steps, TColor StartColor, TColor StopColor,
                     const TRect& Area) {
  COLORREF start = ColorToRGB(StartColor), stop = ColorToRGB(StopColor);
  Integer m = MinimumBandLength(Steps, 255);
  Integer extent = Vertical ? Area.GetHeight() : Area.GetWidth();
  if (Split < 0) {
    FillLinearRun(DC, Vertical, Area, extent - 1, 0, stop, start, m);
    return;
  }
  FillLinearRun(DC, Vertical, Area, Split + 1, 0, stop, start, m);
  FillLinearRun(DC, Vertical, Area, extent - 1, Split + 2, start, stop, m);
}

void FillNestedBoxes(HDC DC, Integer Width, Integer Height, Byte Steps, TColor StartColor, TColor StopColor,
                     Integer VertInset, Integer HorzInset) {
  COLORREF start = ColorToRGB(StartColor), stop = ColorToRGB(StopColor);
  if (start == stop || Width <= 2 || Height <= 2) {
    FillSolid(DC, RECT{0, 0, Width + 1, Height + 1}, start);
    return;
  }
  Integer hw = (Width - 1) >> 1, hh = (Height - 1) >> 1;
  Integer x0 = std::max(hw - HorzInset, 0), y0 = std::max(hh - VertInset, 0);
  Integer count = std::max(x0, y0) + 1;
  TColorWalk walk(stop, start, count);
  Integer prevX = hw + 1, prevY = hh + 1;
  // The corner walks from (x0, y0) to (0, 0) in count equal steps, in 16.16 fixed point.
  auto cornerX = [&](Integer i) { return ((x0 << 16) - i * ((x0 << 16) / count)) >> 16; };
  auto cornerY = [&](Integer i) { return ((y0 << 16) - i * ((y0 << 16) / count)) >> 16; };
  TBandFiller filler(DC);
  WalkBands(walk, count, MinimumBandLength(Steps, 256), [&](Integer first, Integer, COLORREF color) {
    Integer x = first == count ? 0 : cornerX(first), y = first == count ? 0 : cornerY(first);
    if (y < prevY && x <= hw) filler.Fill(RECT{x, y, hw + 1, prevY}, color);
    if (x < prevX && prevY <= hh) filler.Fill(RECT{x, prevY, prevX, hh + 1}, color);
    prevX = std::min(prevX, x);
    prevY = std::min(prevY, y);
  });
}

void FillDiagonalBands(HDC DC, Integer SignedWidth, Integer Height, Byte Steps, TColor StartColor, TColor StopColor) {
  bool fromRight = SignedWidth < 0;
  Integer w = std::abs(SignedWidth), h = Height;
  Integer steps = Integer(std::sqrt(double(w) * w + double(h) * h)) + 1;
  Integer half = std::max(steps / 2, 1);
  COLORREF start = ColorToRGB(StartColor), stop = ColorToRGB(StopColor);
  TColorWalk walk(fromRight ? stop : start, fromRight ? start : stop, steps);
  auto mirror = [&](Integer x) { return fromRight ? w - x : x; };
  // The sweep line at step t: first from the left edge to the bottom edge, past the diagonal from
  // the top edge to the right edge; Corner is the corner it passed, when it did.
  auto lineAt = [&](Integer t, std::vector<POINT>& out, bool reversed) {
    Integer u = std::min(t, 2 * half);
    POINT p, q;
    if (u <= half) {
      p = {LONG(mirror(0)), LONG(h - Int64(h) * u / half)};
      q = {LONG(mirror(Integer(Int64(w) * u / half))), LONG(h)};
    } else {
      p = {LONG(mirror(Integer(Int64(w) * (u - half) / half))), 0};
      q = {LONG(mirror(w)), LONG(h - Int64(h) * (u - half) / half)};
    }
    if (reversed) std::swap(p, q);
    out.push_back(p);
    out.push_back(q);
  };
  WalkBands(walk, steps, MinimumBandLength(Steps, 255), [&](Integer first, Integer end, COLORREF color) {
    Integer t0 = first, t1 = std::min(end, 2 * half);
    if (t1 <= t0) return;
    std::vector<POINT> outline;
    lineAt(t0, outline, false);
    if (t0 < half && t1 > half) outline.push_back({LONG(mirror(w)), LONG(h)});
    lineAt(t1, outline, true);
    if (t0 < half && t1 > half) outline.push_back({LONG(mirror(0)), 0});
    FillPolygon(DC, outline, color);
  });
}

void ReplicateStrip(HDC DC, Integer X, Integer Y, Integer FilledWidth, Integer FilledHeight, Integer TotalWidth,
                    Integer TotalHeight, DWORD Rop) {
  Integer w = std::min(FilledWidth, TotalWidth), h = std::min(FilledHeight, TotalHeight);
  if (w <= 0 || h <= 0) return;
  while (h < TotalHeight) {
    Integer copy = std::min(h, TotalHeight - h);
    BitBlt(DC, X, Y + h, w, copy, DC, X, Y, Rop);
    h += copy;
  }
  while (w < TotalWidth) {
    Integer copy = std::min(w, TotalWidth - w);
    BitBlt(DC, X + w, Y, copy, h, DC, X, Y, Rop);
    w += copy;
  }
}

void MirrorQuarterBlit(HDC DC, Integer X, Integer Y, Integer Width, Integer Height, DWORD Rop) {
  Integer hw = Width >> 1, hh = Height >> 1;
  // Rows 0..hh-1 mirrored onto the last hh rows, then columns 0..hw-1 onto the last hw columns:
  // whatever the parity, every pixel past the painted quarter is covered.
  if (hh > 0) StretchBlt(DC, X, Y + Height - 1, Width - hw, -hh, DC, X, Y, Width - hw, hh, Rop);
  if (hw > 0) StretchBlt(DC, X + Width - 1, Y, -hw, Height, DC, X, Y, hw, Height, Rop);
}

void DrawGradientFill(TCanvas* Canvas, const TRect& Bounds, Byte Kind, TColor StartColor, TColor StopColor,
                      Byte Steps) {
  Integer width = std::abs(Bounds.Right - Bounds.Left), height = std::abs(Bounds.Bottom - Bounds.Top);
  if (width == 0 || height == 0) return;
  const TRect area(Bounds.Left, Bounds.Top, Bounds.Left + width, Bounds.Top + height);
  switch (Kind) {
    // A band of a linear gradient spans the whole breadth, so the bands are filled straight onto
    // the canvas: the same pixels as a strip replicated in a work bitmap and copied there, without
    // making, filling and copying the bitmap for every fill.
    case gkVertical:
    case gkVerticalMirror:
      FillLinearBands(Canvas->GetHandle(), true, Kind == gkVertical ? -1 : height / 2, Steps, StartColor, StopColor,
                      area);
      return;
    case gkHorizontal:
    case gkHorizontalMirror:
      FillLinearBands(Canvas->GetHandle(), false, Kind == gkHorizontal ? -1 : width / 2, Steps, StartColor, StopColor,
                      area);
      return;
    default: break;
  }
  auto work = std::make_unique<TBitmap>();
  work->SetSize(width, height);
  TCanvas* canvas = work->GetCanvas();
  canvas->GetPen()->SetWidth(1);
  canvas->GetPen()->SetStyle(psClear);
  canvas->GetPen()->SetMode(pmCopy);
  canvas->GetBrush()->SetStyle(bsSolid);
  HDC dc = canvas->GetHandle();
  switch (Kind) {
    case gkDiagonalUp:
    case gkDiagonalDown:
      if (ColorToRGB(StartColor) == ColorToRGB(StopColor))
        FillSolid(dc, RECT{0, 0, width, height}, ColorToRGB(StartColor));
      else
        FillDiagonalBands(dc, Kind == gkDiagonalUp ? width : -width, height, Steps, StartColor, StopColor);
      break;
    case gkBoxWide:
    case gkBoxTall:
    case gkBox:
    case gkBoxInner: {
      Integer vert = (Kind == gkBoxTall || Kind == gkBoxInner) ? height / 4 : 0;
      Integer horz = (Kind == gkBoxWide || Kind == gkBoxInner) ? width / 4 : 0;
      FillNestedBoxes(dc, width, height, Steps, StartColor, StopColor, vert, horz);
      MirrorQuarterBlit(dc, 0, 0, width, height, SRCCOPY);
      break;
    }
    default: break;
  }
  Canvas->Draw(Bounds.Left, Bounds.Top, work.get());
}

void PaintParentBackground(TControl* Control, HDC DC, bool InvalidateParent) {
  TWinControl* parent = Control->GetParent();
  if (!parent) return;
  bool designing = Control->GetComponentState().Contains(csDesigning);
  int saved = SaveDC(DC);
  OffsetViewportOrgEx(DC, -Control->GetLeft(), -Control->GetTop(), nullptr);
  IntersectClipRect(DC, 0, 0, parent->GetClientWidth(), parent->GetClientHeight());
  {
    auto restore = Finally([DC, saved] { RestoreDC(DC, saved); });
    try {
      parent->Perform(WM_ERASEBKGND, WPARAM(DC), 0);
      parent->Perform(WM_PAINT, WPARAM(DC), 0);
    } catch (...) {
      // In the designer a parent that fails to paint must not take the designer down with it.
      if (!designing) throw;
    }
  }
  if (InvalidateParent && !designing && !dynamic_cast<TCustomControl*>(parent) && !dynamic_cast<TCustomForm*>(parent))
    parent->Invalidate();
}

void PaintParentBackground(TControl* Control, TCanvas* Canvas, bool InvalidateParent) {
  PaintParentBackground(Control, Canvas->GetHandle(), InvalidateParent);
}
