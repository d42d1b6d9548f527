// Pixel combination: binary and ternary raster operations, brushes, and the block transfers.

#include <cmath>
#include <cstring>

#include "platform/graphics/GdiInternal.h"

namespace gdi {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void FillPixels(uint32_t* p, int n, uint32_t v) {
  // Whole vectors on aligned addresses, four at a time: a store that straddles two cache lines
  // costs two, and a fill starts at any pixel of a row.
  using Vector = uint32_t __attribute__((vector_size(32), may_alias));
  uint32_t* end = p + n;
  while (p < end && reinterpret_cast<uintptr_t>(p) % sizeof(Vector) != 0) *p++ = v;
  const Vector w = {v, v, v, v, v, v, v, v};
  constexpr int kLanes = sizeof(Vector) / sizeof(uint32_t);
  for (; end - p >= 4 * kLanes; p += 4 * kLanes)
    for (int k = 0; k < 4; ++k) *reinterpret_cast<Vector*>(p + k * kLanes) = w;
  for (; end - p >= kLanes; p += kLanes) *reinterpret_cast<Vector*>(p) = w;
  while (p < end) *p++ = v;
}

// A raster code's truth table is indexed by the operand bits; evaluating it on whole words gives
// every bit at once. Only the colour bits take part; the result's top byte is zero.
uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d) {
  unsigned table = unsigned(rop2 - 1);
  uint32_t r = 0;
  if (table & 1) r |= ~p & ~d;
  if (table & 2) r |= ~p & d;
  if (table & 4) r |= p & ~d;
  if (table & 8) r |= p & d;
  return r & kRgbMask;
}

uint32_t ApplyRop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  unsigned table = (rop >> 16) & 0xFF;
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(table & (1u << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & kRgbMask;
}

namespace {
// 8x8 hatch masks: true where the hatch line is.
bool HatchAt(int hatch, int x, int y) {
  x &= 7;
  y &= 7;
  switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
  }
}
int Mod(int v, int m) {
  int r = v % m;
  return r < 0 ? r + m : r;
}
}  // namespace

BrushSampler::BrushSampler(const DcObj& dc, const BrushObj* brush, bool mono)
    : brush_(brush), orgX_(dc.S.BrushOrg.X), orgY_(dc.S.BrushOrg.Y) {
  auto px = [mono](COLORREF c) {
    uint32_t p = ToPixel(c & 0xFFFFFF);
    return mono ? MonoPixel(p) : p;
  };
  back_ = px(dc.S.BkColor);
  fore_ = px(dc.S.TextColor);
  opaque_ = dc.S.BkMode == OPAQUE;
  if (!brush || brush->Log.lbStyle == BS_NULL) {
    null_ = true;
    return;
  }
  color_ = px(brush->DcBrush ? dc.S.DcBrushColor : brush->Log.lbColor);
  if (brush->Log.lbStyle == BS_SOLID)
    solid_ = true;
  else if (brush->Log.lbStyle == BS_HATCHED)
    hatch_ = int(brush->Log.lbHatch);
}

bool BrushSampler::Sample(int x, int y, uint32_t& out) const {
  if (solid_) {
    out = color_;
    return true;
  }
  if (null_) return false;
  if (hatch_ >= 0) {
    if (HatchAt(hatch_, x - orgX_, y - orgY_)) {
      out = color_;
      return true;
    }
    out = back_;
    return opaque_;
  }
  int px = Mod(x - orgX_, brush_->PatternWidth), py = Mod(y - orgY_, brush_->PatternHeight);
  uint32_t v = brush_->Pattern[size_t(py) * brush_->PatternWidth + px] & kRgbMask;
  // A monochrome pattern draws its set bits in the background colour and the rest in the text
  // colour.
  out = brush_->PatternMono ? (v ? back_ : fore_) : v;
  return true;
}

void PaintArea(DcObj* dc, const RegionData& area, const BrushObj* brush, int rop2) {
  Target t = TargetAsIs(dc);
  if (!t) {
    if (brush && brush->Log.lbStyle != BS_NULL) Recorded(dc, [&] { return AreaRecord(*dc, area, brush, 0, rop2); });
    return;
  }
  BrushSampler b(*dc, brush, t.Mono);
  if (b.IsNull()) return;
  if (b.IsSolid()) {
    PaintSolid(dc, area, b.GetSolidColor(), rop2);
    return;
  }
  t = TargetIn(dc, area.GetBox());
  ForEachSpan(t, area, [&](uint32_t* row, int y, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
      uint32_t p;
      if (b.Sample(x, y, p)) row[x] = t.Pixel(ApplyRop2(rop2, p, row[x]));
    }
  });
}

void PaintSolid(DcObj* dc, const RegionData& area, uint32_t pixel, int rop2) {
  Target t = TargetAsIs(dc);
  if (!t) {
    Recorded(dc, [&] { return AreaRecord(*dc, area, nullptr, pixel, rop2); });
    return;
  }
  pixel = t.Pixel(pixel & kRgbMask);
  if (rop2 == R2_COPYPEN) {
    Covered(t, area);
    ForEachSpan(t, area, [&](uint32_t* row, int, int x0, int x1) { FillRun(row + x0, x1 - x0, pixel); });
    return;
  }
  t = TargetIn(dc, area.GetBox());
  ForEachSpan(t, area, [&](uint32_t* row, int, int x0, int x1) {
    for (int x = x0; x < x1; ++x) row[x] = t.Pixel(ApplyRop2(rop2, pixel, row[x]));
  });
}

void PaintSolid(DcObj* dc, const TRect& rect, uint32_t pixel) {
  Target t = TargetAsIs(dc);
  if (!t) return PaintSolid(dc, RegionData(rect), pixel, R2_COPYPEN);
  Covered(t, rect);
  pixel = t.Pixel(pixel & kRgbMask);
  ForEachSpan(t, rect, [&](uint32_t* row, int, int x0, int x1) { FillRun(row + x0, x1 - x0, pixel); });
}

}  // namespace gdi

using namespace gdi;

namespace {

bool UsesSource(DWORD rop) {
  unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 2) & 0x33) != (t & 0x33);
}
bool UsesPattern(DWORD rop) {
  unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// A source pixel as the destination sees it: monochrome sources take the destination's text
// (black) and background (white) colours; colour sources on a monochrome destination turn white
// where they equal the source's background colour.
struct SourceReader {
  const BitmapObj* bmp;
  bool monoToColor;
  bool colorToMono;
  uint32_t fore, back, srcBack;
  uint32_t At(int x, int y) const {
    uint32_t v = bmp->Pixels[size_t(y) * bmp->Width + x];
    if (monoToColor) return (v & kRgbMask) ? back : fore;
    if (colorToMono) return (v & kRgbMask) == srcBack ? kRgbMask : 0;
    return v;
  }
};

SourceReader MakeReader(const DcObj& dst, const DcObj& src, bool dstMono) {
  const BitmapObj* b = src.S.Bitmap.get();
  return {b,
          b->Mono && !dstMono,
          !b->Mono && dstMono,
          ToPixel(dst.S.TextColor & 0xFFFFFF),
          ToPixel(dst.S.BkColor & 0xFFFFFF),
          ToPixel(src.S.BkColor & 0xFFFFFF)};
}

// The device rectangle of a logical (x, y, w, h). A negative size mirrors, and the box then
// covers x + w + 1 .. x, so that (width - 1, -width) mirrors a whole bitmap in place.
struct Mapped {
  TRect rect;  // normalized device rectangle
  bool flipX, flipY;
};
Mapped MapBox(const DcState& s, int x, int y, int w, int h) {
  if (w < 0) ++x;
  if (h < 0) ++y;
  POINT a = ToDevice(s, {x, y}), b = ToDevice(s, {x + w, y + h});
  return {{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)}, b.X < a.X, b.Y < a.Y};
}

// The general transfer: each destination pixel takes its source pixel by nearest sampling.
BOOL Transfer(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop) {
  DcObj* dst = LookupDc(hdst);
  if (!dst) return FALSE;
  bool needSrc = UsesSource(rop);
  DcObj* src = needSrc ? LookupDc(hsrc) : nullptr;
  if (needSrc && (!src || !src->Memory || !src->S.Bitmap)) return FALSE;
  if (Recorded(dst, [&] {
        const DWORD type = needSrc && (w != ws || h != hs) ? EMR_STRETCHBLT : EMR_BITBLT;
        return BlitRecord(type, *dst, x, y, w, h, src, xs, ys, ws, hs, {int(rop)});
      }))
    return TRUE;
  Mapped d = MapBox(dst->S, x, y, w, h);
  Target t = TargetAsIs(dst);
  if (!t) return TRUE;
  if (IsRectEmpty(d.rect)) return TRUE;
  BrushSampler brush(*dst, dst->S.Brush.get(), t.Mono);
  bool needPat = UsesPattern(rop);

  if (!needSrc) {
    t = TargetIn(dst, d.rect);
    ForEachSpan(t, d.rect, [&](uint32_t* row, int yy, int x0, int x1) {
      for (int xx = x0; xx < x1; ++xx) {
        uint32_t p = 0;
        if (needPat && !brush.Sample(xx, yy, p)) p = row[xx];
        row[xx] = t.Pixel(ApplyRop3(rop, p, 0, row[xx]));
      }
    });
    return TRUE;
  }

  Mapped s = MapBox(src->S, xs, ys, ws, hs);
  BitmapObj copy(0, 0, src->S.Bitmap->Mono);
  const BitmapObj* sb = SourcePixels(src, copy);
  // An overlapping transfer on one bitmap reads from a copy taken first.
  if (sb == dst->S.Bitmap.get()) {
    copy.Width = sb->Width;
    copy.Height = sb->Height;
    copy.Pixels = sb->Pixels;
    sb = &copy;
  }
  SourceReader reader = MakeReader(*dst, *src, t.Mono);
  reader.bmp = sb;
  int dw = d.rect.GetWidth(), dh = d.rect.GetHeight(), sw = s.rect.GetWidth(), sh = s.rect.GetHeight();
  bool flipX = d.flipX != s.flipX, flipY = d.flipY != s.flipY;
  bool plainCopy = rop == SRCCOPY && !reader.monoToColor && !reader.colorToMono;
  // A copy from inside the source sets every pixel of its box without reading what was there.
  const bool sourceInside = !IsRectEmpty(s.rect) && s.rect.Left >= 0 && s.rect.Top >= 0 && s.rect.Right <= sb->Width &&
                            s.rect.Bottom <= sb->Height;
  if (!plainCopy || !sourceInside)
    t = TargetIn(dst, d.rect);
  else
    Covered(t, d.rect);
  // A copy at the same scale (most copies: a window's buffer, an image list's cell) maps rows and
  // columns by an offset; only a stretch divides, which on a 64-bit quotient costs as much as
  // copying a few hundred pixels.
  const bool sameScaleX = dw == sw && !flipX, sameScaleY = dh == sh && !flipY;
  const bool rowCopy = plainCopy && sameScaleX;
  if (rowCopy && sameScaleY) {
    // At the same scale the box is cut once to the rows and columns the source holds, and each
    // visible piece of a row is one copy at a fixed offset: a frame's side, a column a few pixels
    // wide under the frame's clip, costs little more than its pixels.
    const int dx = s.rect.Left - d.rect.Left, dy = s.rect.Top - d.rect.Top;
    const TRect inside{std::max(d.rect.Left, -dx), std::max(d.rect.Top, -dy), std::min(d.rect.Right, sb->Width - dx),
                       std::min(d.rect.Bottom, sb->Height - dy)};
    ForEachSpan(t, inside, [&](uint32_t* row, int yy, int x0, int x1) {
      std::memcpy(row + x0, &sb->Pixels[size_t(yy + dy) * sb->Width + size_t(x0 + dx)], size_t(x1 - x0) * 4);
    });
    return TRUE;
  }
  // The source column of each destination column the device shows, worked out once rather than
  // on every row. Only those: a box stretched far past the device (a script's picture drawn
  // two billion pixels wide) would otherwise cost a table of billions of columns.
  const int shownLeft = std::max(d.rect.Left, 0), shownRight = std::min(d.rect.Right, t.Width);
  std::vector<int> sourceX(rowCopy ? 0 : size_t(std::max(shownRight - shownLeft, 0)));
  for (size_t i = 0; i < sourceX.size(); ++i) {
    const int rx = shownLeft + int(i) - d.rect.Left;
    sourceX[i] = s.rect.Left + int(int64_t(flipX ? dw - 1 - rx : rx) * sw / dw);
  }
  const int* column = sourceX.empty() ? nullptr : sourceX.data() - shownLeft;  // by device column
  // The last piece a stretched copy wrote whole: a piece of the next row with the same source row
  // and columns is a copy of it (an enlarged picture repeats each source row).
  struct {
    const uint32_t* Row = nullptr;
    int Sy = -1, X0 = 0, X1 = 0;
  } whole;
  ForEachSpan(t, d.rect, [&](uint32_t* row, int yy, int x0, int x1) {
    int ry = yy - d.rect.Top;
    if (flipY) ry = dh - 1 - ry;
    int sy = s.rect.Top + (sameScaleY ? ry : int(int64_t(ry) * sh / dh));
    if (sy < 0 || sy >= sb->Height) return;
    if (rowCopy) {
      int sx0 = s.rect.Left + (x0 - d.rect.Left);
      int a = std::max(x0, x0 - sx0), b = std::min(x1, x0 + (sb->Width - sx0));
      if (a < b) std::memcpy(row + a, &sb->Pixels[size_t(sy) * sb->Width + (sx0 + a - x0)], size_t(b - a) * 4);
      return;
    }
    if (plainCopy) {
      if (whole.Row && whole.Sy == sy && whole.X0 == x0 && whole.X1 == x1) {
        std::memcpy(row + x0, whole.Row + x0, size_t(x1 - x0) * 4);
        whole.Row = row;
        return;
      }
      const uint32_t* from = &sb->Pixels[size_t(sy) * sb->Width];
      bool all = true;
      for (int xx = x0; xx < x1; ++xx) {
        const int sx = column[xx];
        if (sx >= 0 && sx < sb->Width)
          row[xx] = from[sx];
        else
          all = false;
      }
      whole = {all ? row : nullptr, sy, x0, x1};
      return;
    }
    for (int xx = x0; xx < x1; ++xx) {
      int sx = column[xx];
      if (sx < 0 || sx >= sb->Width) continue;
      uint32_t sv = reader.At(sx, sy);
      uint32_t p = 0;
      if (needPat && !brush.Sample(xx, yy, p)) p = row[xx];
      row[xx] = t.Pixel(ApplyRop3(rop, p, sv, row[xx]));
    }
  });
  return TRUE;
}

}  // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (UsesSource(rop)) return FALSE;
  return Transfer(dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  return Transfer(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                DWORD rop) {
  return Transfer(dst, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DcObj* d = LookupDc(dc);
  if (!d || !rect) return 0;
  // Brushes given as COLOR_xxx + 1 stand for the system colour brushes.
  uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  if (v > 0 && v <= COLOR_ENDCOLORS + 1) brush = GetSysColorBrush(int(v - 1));
  BrushObj* b = AsBrush(brush);
  if (!b) return 0;
  Target t = TargetAsIs(d);
  TRect r = ToDeviceRect(d->S, *rect);
  BrushSampler s(*d, b, t.Mono);
  if (t && s.IsSolid())
    PaintSolid(d, r, s.GetSolidColor());
  else
    PaintArea(d, RegionData(r), b, R2_COPYPEN);
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  if (!rect) return FALSE;
  return PatBlt(dc, rect->Left, rect->Top, rect->GetWidth(), rect->GetHeight(), DSTINVERT);
}

namespace gdi {

COLORREF DcPixels::Set(int x, int y, COLORREF color) const {
  POINT p = ToDevice(d_->S, {x, y});
  if (Recorded(d_, [&] {
        ENHMETARECORD r{EMR_SETPIXELV};
        r.Points = {p};
        r.Values = {int(color & 0xFFFFFF)};
        return r;
      }))
    return color & 0xFFFFFF;
  if (!t_ || !t_.IsVisible(p.X, p.Y)) return CLR_INVALID;
  uint32_t px = t_.Pixel(ToPixel(color & 0xFFFFFF));
  t_.Row(p.Y)[p.X] = px;
  return ToColorRef(px);
}

COLORREF DcPixels::Get(int x, int y) const {
  POINT p = ToDevice(d_->S, {x, y});
  if (!t_ || !t_.IsVisible(p.X, p.Y)) return CLR_INVALID;
  return ToColorRef(t_.Row(p.Y)[p.X] & kRgbMask);
}

}  // namespace gdi

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DcObj* d = LookupDc(dc);
  return d ? DcPixels(d).Set(x, y, color) : CLR_INVALID;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC dc, int x, int y) {
  DcObj* d = LookupDc(dc);
  return d ? DcPixels(d).Get(x, y) : CLR_INVALID;
}

BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount, ULONG mode) {
  DcObj* d = LookupDc(dc);
  if (!d || !vertices || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) return FALSE;
  Target t = TargetOf(d);
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (ULONG i = 0; i < meshCount; ++i)
    if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
  if (Recorded(d, [&] {
        ENHMETARECORD r{EMR_GRADIENTFILL};
        r.Values = {int(mode)};
        for (ULONG i = 0; i < meshCount; ++i)
          for (ULONG corner : {rects[i].UpperLeft, rects[i].LowerRight}) {
            const TRIVERTEX& v = vertices[corner];
            const POINT p = ToDevice(d->S, {v.x, v.y});
            r.Values.insert(r.Values.end(), {p.X, p.Y, v.Red, v.Green, v.Blue});
            r.Points.push_back(p);
          }
        return r;
      }))
    return TRUE;
  for (ULONG i = 0; i < meshCount; ++i) {
    const TRIVERTEX& a = vertices[rects[i].UpperLeft];
    const TRIVERTEX& b = vertices[rects[i].LowerRight];
    if (!t) continue;
    // The first vertex's colour is at its own coordinate; the ramp runs to the other vertex.
    TRect r = ToDeviceRect(d->S, {a.x, a.y, b.x, b.y});
    POINT pa = ToDevice(d->S, {a.x, a.y});
    bool horizontal = mode == GRADIENT_FILL_RECT_H;
    int length = horizontal ? r.GetWidth() : r.GetHeight();
    if (length <= 0) continue;
    bool reversed = horizontal ? pa.X != r.Left : pa.Y != r.Top;
    auto channel = [&](USHORT from, USHORT to, int pos) {
      return uint32_t(((int64_t(from) * (length - pos) + int64_t(to) * pos) / length) >> 8);
    };
    auto colourAt = [&](int pos) {
      if (reversed) pos = length - 1 - pos;
      return t.Pixel((channel(a.Red, b.Red, pos) << 16) | (channel(a.Green, b.Green, pos) << 8) |
                     channel(a.Blue, b.Blue, pos));
    };
    ForEachSpan(t, r, [&](uint32_t* row, int y, int x0, int x1) {
      for (int x = x0; x < x1; ++x) row[x] = colourAt(horizontal ? x - r.Left : y - r.Top);
    });
  }
  return TRUE;
}

namespace {
// Sampling both bitmaps for AlphaBlend and TransparentBlt: the source box must lie inside the
// source bitmap; every destination pixel gets its nearest source pixel.
template <class F>
BOOL Compose(DWORD type, int extra, HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs,
             F f) {
  DcObj* dst = LookupDc(hdst);
  DcObj* src = LookupDc(hsrc);
  if (!dst || !src || !src->Memory || !src->S.Bitmap || w < 0 || h < 0 || ws < 0 || hs < 0) return FALSE;
  Mapped d = MapBox(dst->S, x, y, w, h);
  Mapped s = MapBox(src->S, xs, ys, ws, hs);
  const TRect source = src->Area ? *src->Area : TRect{0, 0, src->S.Bitmap->Width, src->S.Bitmap->Height};
  if (s.rect.Left < 0 || s.rect.Top < 0 || s.rect.Right > source.GetWidth() || s.rect.Bottom > source.GetHeight())
    return FALSE;
  if (Recorded(dst, [&] { return BlitRecord(type, *dst, x, y, w, h, src, xs, ys, ws, hs, {extra}); })) return TRUE;
  Target t = TargetIn(dst, d.rect);
  if (!t || IsRectEmpty(d.rect) || IsRectEmpty(s.rect)) return TRUE;
  BitmapObj part(0, 0, src->S.Bitmap->Mono);
  const BitmapObj* sb = SourcePixels(src, part);
  std::vector<uint32_t> copy;
  const uint32_t* pixels = sb->Pixels.data();
  if (sb == dst->S.Bitmap.get()) {
    copy.assign(sb->Pixels.begin(), sb->Pixels.end());
    pixels = copy.data();
  }
  int dw = d.rect.GetWidth(), dh = d.rect.GetHeight(), sw = s.rect.GetWidth(), sh = s.rect.GetHeight();
  // At the same scale (a themed frame's corners, an image list's cell) a pixel's source is at an
  // offset; only a stretch divides, and a division costs more than blending the pixel.
  const bool sameScale = dw == sw && dh == sh;
  ForEachSpan(t, d.rect, [&](uint32_t* row, int yy, int x0, int x1) {
    const int ry = yy - d.rect.Top;
    const int sy = s.rect.Top + (sameScale ? ry : int(int64_t(ry) * sh / dh));
    const uint32_t* from = pixels + size_t(sy) * sb->Width;
    for (int xx = x0; xx < x1; ++xx) {
      const int rx = xx - d.rect.Left;
      const int sx = s.rect.Left + (sameScale ? rx : int(int64_t(rx) * sw / dw));
      row[xx] = t.Pixel(f(from[sx], row[xx]));
    }
  });
  return TRUE;
}

uint32_t Channel(uint32_t v, int shift) { return (v >> shift) & 0xFF; }
}  // namespace

BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER) return FALSE;
  const uint32_t ca = blend.SourceConstantAlpha;
  const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
  const int packed =
      blend.BlendOp | (blend.BlendFlags << 8) | (blend.SourceConstantAlpha << 16) | (blend.AlphaFormat << 24);
  return Compose(EMR_ALPHABLEND, packed, dst, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight,
                 [&](uint32_t s, uint32_t d) {
                   // Per-pixel sources are premultiplied: dst = src * ca + dst * (1 - srcAlpha * ca).
                   uint32_t sa = perPixel ? (Channel(s, 24) * ca + 127) / 255 : ca;
                   // What the sums below give for an opaque and for a clear source pixel, without them (most
                   // pixels of a look or an icon are one or the other).
                   if (perPixel && ca == 255 && sa == 255) return s | 0xFF000000u;
                   if (perPixel && ca == 255 && s == 0) return d;
                   uint32_t out = 0;
                   for (int shift = 0; shift < 24; shift += 8) {
                     uint32_t sc = Channel(s, shift), dc = Channel(d, shift);
                     uint32_t v =
                         perPixel ? (sc * ca + dc * (255 - sa) + 127) / 255 : (sc * ca + dc * (255 - ca) + 127) / 255;
                     out |= std::min<uint32_t>(v, 255) << shift;
                   }
                   uint32_t da = Channel(d, 24);
                   out |= ((sa * 255 + da * (255 - sa) + 127) / 255) << 24;
                   return out;
                 });
}

BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent) {
  const uint32_t key = ToPixel(transparent & 0xFFFFFF);
  return Compose(EMR_TRANSPARENTBLT, int(transparent & 0xFFFFFF), dst, x, y, width, height, src, xSrc, ySrc, srcWidth,
                 srcHeight, [&](uint32_t s, uint32_t d) { return (s & kRgbMask) == key ? d : s; });
}

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!LookupDc(dc) || !bits || !info || usage != DIB_RGB_COLORS || info->bmiHeader.biBitCount != 32 ||
      info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0)
    return 0;
  const int w = info->bmiHeader.biWidth, h = std::abs(info->bmiHeader.biHeight);
  // The rows go through a bitmap of their own, top-down as every bitmap here.
  HBITMAP bmp = CreateBitmap(w, h, 1, 32, nullptr);
  BitmapObj* b = AsBitmap(bmp);
  const auto* rows = static_cast<const uint32_t*>(bits);
  for (int y = 0; y < h; ++y) {
    const int from = info->bmiHeader.biHeight > 0 ? h - 1 - y : y;
    std::memcpy(&b->Pixels[size_t(y) * w], rows + size_t(from) * w, size_t(w) * 4);
  }
  TBitmapDC src(bmp, TSelectedObject::soOwned);
  BOOL ok = StretchBlt(dc, xDest, yDest, destWidth, destHeight, src.GetHandle(), xSrc, ySrc, srcWidth, srcHeight, rop);
  return ok ? h : 0;
}
