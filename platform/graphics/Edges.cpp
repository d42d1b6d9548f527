// Classic three-dimensional edges, focus rectangles and frame controls, pixel for pixel. Each
// piece is a logical rectangle, so that mirrored mappings mirror the light and shadow sides too.

#include "platform/graphics/GdiInternal.h"

using namespace gdi;

namespace {

void FillColor(DcObj* d, const TRect& logical, COLORREF c) {
  if (IsRectEmpty(logical)) return;
  PaintSolid(d, ToDeviceRect(d->S, logical), ToPixel(c));
}

void Fill(DcObj* d, const TRect& logical, int sysColor) { FillColor(d, logical, GetSysColor(sysColor)); }

struct EdgeColors {
  int topLeft, bottomRight;
};

// The colours of one ring: outer or inner, raised or sunken, with the soft, flat and mono looks.
EdgeColors RingColors(bool outer, bool raised, UINT flags) {
  if (flags & BF_MONO)
    return outer ? EdgeColors{COLOR_WINDOWFRAME, COLOR_WINDOWFRAME} : EdgeColors{COLOR_WINDOW, COLOR_WINDOW};
  if (flags & BF_FLAT)
    return outer ? EdgeColors{COLOR_BTNSHADOW, COLOR_BTNSHADOW} : EdgeColors{COLOR_BTNFACE, COLOR_BTNFACE};
  bool soft = flags & BF_SOFT;
  if (raised) {
    int light = outer ? (soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT) : (soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT);
    return {light, outer ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW};
  }
  int dark = outer ? (soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW) : (soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
  return {dark, outer ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT};
}

// One ring: top and left first, then bottom and right over the corners they share.
void DrawRing(DcObj* d, TRect& r, EdgeColors c, UINT flags) {
  if (IsRectEmpty(r)) return;
  if (flags & BF_TOP) Fill(d, {r.Left, r.Top, (flags & BF_RIGHT) ? r.Right - 1 : r.Right, r.Top + 1}, c.topLeft);
  if (flags & BF_LEFT) Fill(d, {r.Left, r.Top, r.Left + 1, (flags & BF_BOTTOM) ? r.Bottom - 1 : r.Bottom}, c.topLeft);
  if (flags & BF_BOTTOM) Fill(d, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, c.bottomRight);
  if (flags & BF_RIGHT) Fill(d, {r.Right - 1, r.Top, r.Right, r.Bottom}, c.bottomRight);
  if (flags & BF_LEFT) ++r.Left;
  if (flags & BF_TOP) ++r.Top;
  if (flags & BF_RIGHT) --r.Right;
  if (flags & BF_BOTTOM) --r.Bottom;
}

// Diagonal edges: a line from one corner of the rectangle to the other, in the ring colours.
void DrawDiagonal(DcObj* d, const TRect& r, UINT edge, UINT flags) {
  int n = std::min(r.GetWidth(), r.GetHeight());
  bool raisedOuter = edge & BDR_RAISEDOUTER;
  EdgeColors outer = RingColors(true, raisedOuter, flags);
  // BF_DIAGONAL with BF_TOP|BF_RIGHT (or BF_BOTTOM|BF_LEFT) runs up to the right; else down.
  bool up =
      (flags & (BF_TOP | BF_RIGHT)) == (BF_TOP | BF_RIGHT) || (flags & (BF_BOTTOM | BF_LEFT)) == (BF_BOTTOM | BF_LEFT);
  int color = (flags & (BF_BOTTOM | BF_RIGHT)) ? outer.bottomRight : outer.topLeft;
  for (int i = 0; i < n; ++i) {
    int x = r.Left + i, y = up ? r.Bottom - 1 - i : r.Top + i;
    Fill(d, {x, y, x + 1, y + 1}, color);
  }
}

}  // namespace

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  DcObj* d = LookupDc(dc);
  if (!d || !rect) return FALSE;
  TRect r = *rect;
  if (flags & BF_DIAGONAL) {
    DrawDiagonal(d, r, edge, flags);
    return TRUE;
  }
  UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  if (outer) DrawRing(d, r, RingColors(true, outer & BDR_RAISEDOUTER, flags), flags);
  if (inner) DrawRing(d, r, RingColors(false, inner & BDR_RAISEDINNER, flags), flags);
  if (flags & BF_MIDDLE) Fill(d, r, (flags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_BTNFACE);
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  DcObj* d = LookupDc(dc);
  if (!d || !rect) return FALSE;
  TRect r = ToDeviceRect(d->S, *rect);
  Target t = TargetIn(d, r);
  if (!t || IsRectEmpty(r)) return TRUE;
  // Every other pixel of the outline is inverted, each pixel once, so a second call restores it.
  auto invert = [&](int x, int y) {
    if (((x + y) & 1) == 0 && t.IsVisible(x, y)) t.Row(y)[x] ^= kRgbMask;
  };
  for (int x = r.Left; x < r.Right; ++x) {
    invert(x, r.Top);
    if (r.Bottom - 1 > r.Top) invert(x, r.Bottom - 1);
  }
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    invert(r.Left, y);
    if (r.Right - 1 > r.Left) invert(r.Right - 1, y);
  }
  return TRUE;
}

// ==== Frame controls ==========================================================================
namespace {

// A glyph drawn from rows of characters: '#' pixels in the colour, the rest untouched.
void DrawGlyph(DcObj* d, int x, int y, const char* const* rows, int count, COLORREF c) {
  for (int j = 0; j < count; ++j)
    for (int i = 0; rows[j][i]; ++i)
      if (rows[j][i] == '#') FillColor(d, {x + i, y + j, x + i + 1, y + j + 1}, c);
}

TRect CenteredSquare(const TRect& r, int size) {
  int x = r.Left + (r.GetWidth() - size) / 2, y = r.Top + (r.GetHeight() - size) / 2;
  return {x, y, x + size, y + size};
}

// Filled triangle arrow pointing in a direction (0 up, 1 down, 2 left, 3 right) centred in r.
void DrawArrow(DcObj* d, const TRect& r, int dir, COLORREF c) {
  int size = std::max(2, (std::min(r.GetWidth(), r.GetHeight()) + 1) / 4);  // rows of the triangle
  int cx = r.Left + r.GetWidth() / 2, cy = r.Top + r.GetHeight() / 2;
  for (int i = 0; i < size; ++i) {
    int half = i;  // row i is 2*i+1 pixels wide
    switch (dir) {
      case 0: FillColor(d, {cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1}, c); break;
      case 1: FillColor(d, {cx - half, cy + size / 2 - i, cx + half + 1, cy + size / 2 - i + 1}, c); break;
      case 2: FillColor(d, {cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1}, c); break;
      default: FillColor(d, {cx + size / 2 - i, cy - half, cx + size / 2 - i + 1, cy + half + 1}, c); break;
    }
  }
}

const char* const kCheckMark[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};

// Push buttons, arrow buttons and caption buttons share the classic button face. A flat one
// (DFCS_FLAT, or a pressed arrow or caption button) has a flat border around the same button-face
// middle: the window colour that a flat DrawEdge fills with belongs to flat window borders.
void ButtonFace(HDC dc, TRect& r, UINT state) {
  UINT flags = BF_RECT | BF_ADJUST;
  if (state & DFCS_FLAT) flags |= BF_FLAT;
  if (state & DFCS_MONO) flags |= BF_MONO;
  UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
  if ((state & DFCS_PUSHED) && (flags & BF_FLAT) == 0 && (state & DFCS_BUTTONPUSH) == 0)
    flags |= BF_FLAT;  // pressed arrow and caption buttons look flat
  DrawEdge(dc, &r, edge, flags);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
}

COLORREF GlyphColor(UINT state) { return GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT); }

// The glyph area moves one pixel down and right while pressed.
TRect GlyphArea(const TRect& r, UINT state) {
  TRect g = r;
  if (state & DFCS_PUSHED) OffsetRect(g, 1, 1);
  return g;
}

void DrawCheckBox(DcObj* d, HDC dc, const TRect& r, UINT state) {
  TRect box = CenteredSquare(r, std::min({13, r.GetWidth(), r.GetHeight()}));
  UINT flags =
      BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? UINT(BF_FLAT) : 0u) | ((state & DFCS_MONO) ? UINT(BF_MONO) : 0u);
  DrawEdge(dc, &box, EDGE_SUNKEN, flags);
  // A three-state box that is checked is the undecided (grayed) one: its mark is shown greyed on
  // a button-face ground, so it never reads as checked.
  bool mixed = (state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED);
  bool grey = mixed || (state & (DFCS_PUSHED | DFCS_INACTIVE));
  Fill(d, box, grey ? COLOR_BTNFACE : COLOR_WINDOW);
  if (state & DFCS_CHECKED) {
    COLORREF c = (state & DFCS_INACTIVE) ? GetSysColor(COLOR_GRAYTEXT)
                 : mixed                 ? GetSysColor(COLOR_BTNSHADOW)
                                         : GetSysColor(COLOR_WINDOWTEXT);
    TRect g = CenteredSquare(box, 7);
    DrawGlyph(d, g.Left, g.Top, kCheckMark, 7, c);
  }
}

void DrawRadio(DcObj* d, HDC dc, const TRect& r, UINT state) {
  TRect box = CenteredSquare(r, std::min({12, r.GetWidth(), r.GetHeight()}));
  TRect dev = ToDeviceRect(d->S, box);
  RegionData outer = EllipseArea(dev);
  RegionData ring1 = Erode(outer, 1);
  RegionData ring2 = Erode(ring1, 1);
  // The upper-left half of a ring is the shadow side, the lower-right the light side.
  std::vector<Span> upperRows;
  for (int y = dev.Top; y < dev.Bottom; ++y)
    upperRows.push_back({dev.Left, std::max(dev.Left, dev.Left + dev.Top + dev.GetWidth() - 1 - y)});
  RegionData upper = RegionData::FromRows(dev.Top, upperRows);
  auto paintHalves = [&](const RegionData& ring, int topLeft, int bottomRight) {
    PaintSolid(d, RegionData::Combine(ring, upper, RegionData::Op::And), ToPixel(GetSysColor(topLeft)), R2_COPYPEN);
    PaintSolid(d, RegionData::Combine(ring, upper, RegionData::Op::Diff), ToPixel(GetSysColor(bottomRight)),
               R2_COPYPEN);
  };
  if (state & DFCS_MONO) {
    PaintSolid(d, outer, ToPixel(GetSysColor(COLOR_WINDOWFRAME)), R2_COPYPEN);
  } else {
    paintHalves(RegionData::Combine(outer, ring1, RegionData::Op::Diff), COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    paintHalves(RegionData::Combine(ring1, ring2, RegionData::Op::Diff), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  bool grey = state & (DFCS_PUSHED | DFCS_INACTIVE);
  PaintSolid(d, ring2, ToPixel(GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW)), R2_COPYPEN);
  if (state & DFCS_CHECKED) {
    static const char* const kDot[] = {".##.", "####", "####", ".##."};
    TRect dot = CenteredSquare(box, 4);
    DrawGlyph(d, dot.Left, dot.Top, kDot, 4, GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  }
}

void DrawScroll(DcObj* d, HDC dc, TRect r, UINT state) {
  UINT kind = state & 0x1F;
  if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
    Fill(d, r, COLOR_BTNFACE);
    int n = std::min(r.GetWidth(), r.GetHeight());
    // Diagonal grooves in the lower right corner: one light line and two shadow lines each.
    for (int j = 0; j < n; ++j)
      for (int i = 0; i + j < n - 1; ++i) {
        int phase = (i + j) % 4;
        if (phase == 0) continue;
        int x = r.Right - 1 - i, y = r.Bottom - 1 - j;
        Fill(d, {x, y, x + 1, y + 1}, phase == 3 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
      }
    return;
  }
  ButtonFace(dc, r, state);
  int dir = kind == DFCS_SCROLLUP ? 0 : kind == DFCS_SCROLLLEFT ? 2 : kind == DFCS_SCROLLRIGHT ? 3 : 1;
  TRect g = GlyphArea(r, state);
  if (state & DFCS_INACTIVE) {
    TRect shadow = g;
    OffsetRect(shadow, 1, 1);
    DrawArrow(d, shadow, dir, GetSysColor(COLOR_BTNHIGHLIGHT));
  }
  DrawArrow(d, g, dir, GlyphColor(state));
}

void DrawCaption(DcObj* d, HDC dc, TRect r, UINT state) {
  ButtonFace(dc, r, state);
  TRect g = GlyphArea(r, state);
  COLORREF c = GlyphColor(state);
  int s = std::max(4, std::min(g.GetWidth(), g.GetHeight()) - 6);
  TRect box = CenteredSquare(g, s);
  switch (state & 0xF) {
    case DFCS_CAPTIONCLOSE:
      for (int i = 0; i < s; ++i) {
        FillColor(d, {box.Left + i, box.Top + i, box.Left + i + 2, box.Top + i + 1}, c);
        FillColor(d, {box.Right - i - 2, box.Top + i, box.Right - i, box.Top + i + 1}, c);
      }
      break;
    case DFCS_CAPTIONMIN: FillColor(d, {box.Left, box.Bottom - 2, box.Right - 2, box.Bottom}, c); break;
    case DFCS_CAPTIONMAX:
      FillColor(d, {box.Left, box.Top, box.Right, box.Top + 2}, c);
      FillColor(d, {box.Left, box.Top, box.Left + 1, box.Bottom}, c);
      FillColor(d, {box.Right - 1, box.Top, box.Right, box.Bottom}, c);
      FillColor(d, {box.Left, box.Bottom - 1, box.Right, box.Bottom}, c);
      break;
    case DFCS_CAPTIONRESTORE: {
      int h = s * 2 / 3;
      TRect back{box.Right - h, box.Top, box.Right, box.Top + h};
      TRect front{box.Left, box.Bottom - h, box.Left + h, box.Bottom};
      for (const TRect& w : {back, front}) {
        FillColor(d, {w.Left, w.Top, w.Right, w.Top + 2}, c);
        FillColor(d, {w.Left, w.Top, w.Left + 1, w.Bottom}, c);
        FillColor(d, {w.Right - 1, w.Top, w.Right, w.Bottom}, c);
        FillColor(d, {w.Left, w.Bottom - 1, w.Right, w.Bottom}, c);
      }
      break;
    }
    default: DrawArrow(d, g, 1, c); break;
  }
}

// Menu glyphs are masks: black shapes on white.
void DrawMenu(DcObj* d, const TRect& r, UINT state) {
  FillColor(d, r, RGB(255, 255, 255));
  switch (state & 0xF) {
    case DFCS_MENUCHECK: {
      TRect g = CenteredSquare(r, 7);
      DrawGlyph(d, g.Left, g.Top, kCheckMark, 7, RGB(0, 0, 0));
      break;
    }
    case DFCS_MENUBULLET: {
      TRect g = CenteredSquare(r, 5);
      PaintSolid(d, EllipseArea(ToDeviceRect(d->S, g)), 0, R2_COPYPEN);
      break;
    }
    case DFCS_MENUARROWRIGHT: DrawArrow(d, r, 2, RGB(0, 0, 0)); break;
    default: DrawArrow(d, r, 3, RGB(0, 0, 0)); break;
  }
}

}  // namespace

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
  DcObj* d = LookupDc(dc);
  if (!d || !rect) return FALSE;
  TRect r = *rect;
  switch (type) {
    case DFC_BUTTON:
      if (state & DFCS_BUTTONPUSH) {
        ButtonFace(dc, r, state);
        if (state & DFCS_ADJUSTRECT) *rect = r;
      } else if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
        DrawRadio(d, dc, r, state);
      } else {
        DrawCheckBox(d, dc, r, state);
      }
      return TRUE;
    case DFC_SCROLL: DrawScroll(d, dc, r, state); return TRUE;
    case DFC_CAPTION: DrawCaption(d, dc, r, state); return TRUE;
    case DFC_MENU: DrawMenu(d, r, state); return TRUE;
    default: return FALSE;
  }
}
