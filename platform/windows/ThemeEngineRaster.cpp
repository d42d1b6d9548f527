// The built-in look's pixel work: shapes, outlines, accents and glyphs composed on a bitmap and
// blended onto the target.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/windows/KeptPictures.h"
#include "platform/windows/ThemeEngine.h"

namespace theme {
namespace {

// How far each of the first rows of a rounded corner is cut in, by radius.
const std::vector<int>& CornerProfile(int radius) {
  static const std::vector<std::vector<int>> profiles = {{}, {1}, {2, 1}, {3, 1, 1}};
  return profiles[size_t(std::clamp(radius, 0, 3))];
}

bool InsideRounded(int x, int y, int w, int h, const std::vector<int>& profile, bool roundBottom) {
  const int rows = int(profile.size());
  int cut = 0;
  if (y < rows)
    cut = profile[size_t(y)];
  else if (roundBottom && h - 1 - y < rows)
    cut = profile[size_t(h - 1 - y)];
  return x >= cut && x < w - cut;
}

bool InsideEllipse(int x, int y, int w, int h) {
  const double rx = w / 2.0, ry = h / 2.0;
  const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
  return dx * dx + dy * dy <= 1.0;
}

constexpr uint8_t kOutside = 0xFF;

// Distance of each inside pixel from the outline (0 on it), up to maxDepth; kOutside outside.
// Below the bottom of a shape open at the bottom counts as inside, so it has no bottom outline.
std::vector<uint8_t> Depths(const std::vector<uint8_t>& mask, int w, int h, bool openBottom, int maxDepth) {
  std::vector<uint8_t> depth(mask.size(), kOutside);
  auto in = [&](int x, int y) {
    if (y >= h) return openBottom && x >= 0 && x < w;
    return x >= 0 && y >= 0 && x < w && mask[size_t(y) * w + x] != 0;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (in(x, y) && !(in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1))) depth[size_t(y) * w + x] = 0;
  for (int d = 1; d <= maxDepth; ++d)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t& cell = depth[size_t(y) * w + x];
        if (!in(x, y) || cell != kOutside) continue;
        auto was = [&](int xx, int yy) {
          return xx >= 0 && yy >= 0 && xx < w && yy < h && depth[size_t(yy) * w + xx] == d - 1;
        };
        if (was(x - 1, y) || was(x + 1, y) || was(x, y - 1) || was(x, y + 1)) cell = uint8_t(d);
      }
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i] && depth[i] == kOutside) depth[i] = uint8_t(maxDepth + 1);
  return depth;
}

uint32_t Opaque(COLORREF c) {
  return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// The composed part: premultiplied pixels, top-down rows.
class TPixels {
public:
  TPixels(uint32_t* bits, int w, int h, int stride) : bits_(bits), w_(w), h_(h), stride_(stride) {}
  int W() const { return w_; }
  int H() const { return h_; }
  uint32_t& At(int x, int y) { return bits_[size_t(y) * stride_ + x]; }
  void Set(int x, int y, COLORREF c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) At(x, y) = Opaque(c);
  }
  void Span(int x0, int x1, int y, COLORREF c) {  // x0..x1 inclusive
    for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  void Column(int x, int y0, int y1, COLORREF c) {
    for (int y = y0; y <= y1; ++y) Set(x, y, c);
  }
  void Box(int x, int y, int w, int h, COLORREF c) {
    for (int yy = y; yy < y + h; ++yy) Span(x, x + w - 1, yy, c);
  }

private:
  uint32_t* bits_;
  int w_, h_, stride_;
};

int OddAtLeast3(int v) { return std::max(3, v | 1); }
int OddAtMost(int v) { return std::max(1, v % 2 ? v : v - 1); }

// A filled triangle pointing in the direction; base is odd, the tip row one pixel.
void Triangle(TPixels& p, TGlyph dir, int base, int cx, int cy, COLORREF c) {
  const int rows = base / 2 + 1;
  for (int i = 0; i < rows; ++i) {
    const int from = -(base / 2) + i, to = base / 2 - i;
    switch (dir) {
      case TGlyph::ArrowDown:
      case TGlyph::SortDown: p.Span(cx + from, cx + to, cy - rows / 2 + i, c); break;
      case TGlyph::ArrowUp:
      case TGlyph::SortUp: p.Span(cx + from, cx + to, cy - rows / 2 + rows - 1 - i, c); break;
      case TGlyph::ArrowRight: p.Column(cx - rows / 2 + i, cy + from, cy + to, c); break;
      default: p.Column(cx - rows / 2 + rows - 1 - i, cy + from, cy + to, c); break;
    }
  }
}

void Pattern(TPixels& p, const std::vector<const char*>& rows, int x0, int y0, COLORREF c) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (int x = 0; rows[y][x]; ++x)
      if (rows[y][x] == '#') p.Set(x0 + x, y0 + int(y), c);
}

void Chevron(TPixels& p, int cx, int apexY, int step, COLORREF c) {
  for (int k = 0; k < 4; ++k)
    for (int t = 0; t < 2; ++t) {
      p.Set(cx - k, apexY + step * (k + t), c);
      p.Set(cx + k, apexY + step * (k + t), c);
    }
}

void Frame(TPixels& p, int x, int y, int n, int top, COLORREF c) {
  p.Box(x, y, n, top, c);
  p.Span(x, x + n - 1, y + n - 1, c);
  p.Column(x, y, y + n - 1, c);
  p.Column(x + n - 1, y, y + n - 1, c);
}

void SizeDots(TPixels& p, bool right, COLORREF c) {
  const int x0 = right ? p.W() - 13 : 0, y0 = p.H() - 13;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      if (col + row >= 2) p.Box(x0 + 1 + 4 * (right ? col : 2 - col), y0 + 1 + 4 * row, 2, 2, c);
}

constexpr COLORREF kGlyphLight = RGB(255, 255, 255);

void DrawGlyph(TPixels& p, TGlyph g, COLORREF c) {
  const int w = p.W(), h = p.H(), s = std::min(w, h), cx = w / 2, cy = h / 2;
  switch (g) {
    case TGlyph::None: return;
    case TGlyph::ArrowUp:
    case TGlyph::ArrowDown:
    case TGlyph::ArrowLeft:
    case TGlyph::ArrowRight: return Triangle(p, g, std::min(9, OddAtLeast3(s * 7 / 16)), cx, cy, c);
    case TGlyph::SortUp:
    case TGlyph::SortDown: return Triangle(p, g, OddAtMost(std::min(w, 2 * h - 1)), cx, cy, c);
    case TGlyph::DropArrow: return Triangle(p, TGlyph::ArrowDown, 5, w >= 16 ? w - 7 : cx, cy, c);
    case TGlyph::Check:
      return Pattern(p, {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."}, (w - 7) / 2,
                     (h - 7) / 2, c);
    case TGlyph::Mixed: {
      const int n = std::max(1, s - 8);
      return p.Box((w - n) / 2, (h - n) / 2, n, n, c);
    }
    case TGlyph::Dot: return Pattern(p, {".###.", "#####", "#####", "#####", ".###."}, (w - 5) / 2, (h - 5) / 2, c);
    case TGlyph::Plus:
    case TGlyph::Minus: {
      const int n = std::max(1, (s - 4) - ((s - 4) % 2 == 0 ? 1 : 0));
      p.Span(cx - n / 2, cx + n / 2, cy, c);
      if (g == TGlyph::Plus) p.Column(cx, cy - n / 2, cy + n / 2, c);
      return;
    }
    case TGlyph::Cross: {
      const int n = s * 3 / 8 + 1, thick = n >= 6 ? 2 : 1, x0 = (w - n - thick + 1) / 2, y0 = (h - n) / 2;
      for (int k = 0; k < n; ++k)
        for (int t = 0; t < thick; ++t) {
          p.Set(x0 + k + t, y0 + k, c);
          p.Set(x0 + n - 1 - k + t, y0 + k, c);
        }
      return;
    }
    case TGlyph::MinBar: {
      const int n = s * 3 / 8 + 1;
      return p.Box((w - n) / 2, (h + n) / 2 - 2, n, n >= 6 ? 2 : 1, c);
    }
    case TGlyph::MaxBox: {
      const int n = s * 3 / 8 + 1;
      return Frame(p, (w - n) / 2, (h - n) / 2, n, n >= 6 ? 2 : 1, c);
    }
    case TGlyph::Restore: {
      const int n = s * 3 / 8 + 1, m = std::max(3, n * 3 / 4), x0 = (w - n) / 2, y0 = (h - n) / 2;
      Frame(p, x0 + n - m, y0, m, n >= 6 ? 2 : 1, c);
      return Frame(p, x0, y0 + n - m, m, n >= 6 ? 2 : 1, c);
    }
    case TGlyph::ChevronsUp:
    case TGlyph::ChevronsDown: {
      const int top = (h - 9) / 2;
      const bool up = g == TGlyph::ChevronsUp;
      for (int i = 0; i < 2; ++i) Chevron(p, cx, up ? top + 4 * i : top + 8 - 4 * i, up ? 1 : -1, c);
      return;
    }
    case TGlyph::GripLinesVert:  // horizontal lines across a vertical thumb
      for (int i = 0; i < 4; ++i) {
        p.Span(cx - 3, cx + 2, cy - 4 + 2 * i, kGlyphLight);
        p.Span(cx - 3, cx + 2, cy - 3 + 2 * i, c);
      }
      return;
    case TGlyph::GripLinesHorz:
      for (int i = 0; i < 4; ++i) {
        p.Column(cx - 4 + 2 * i, cy - 3, cy + 2, kGlyphLight);
        p.Column(cx - 3 + 2 * i, cy - 3, cy + 2, c);
      }
      return;
    case TGlyph::SizeDotsRight:
    case TGlyph::SizeDotsLeft: return SizeDots(p, g == TGlyph::SizeDotsRight, c);
    case TGlyph::LineVert: p.Column(cx - 1, 1, h - 2, c); return p.Column(cx, 1, h - 2, kGlyphLight);
    case TGlyph::LineHorz: p.Span(1, w - 2, cy - 1, c); return p.Span(1, w - 2, cy, kGlyphLight);
  }
}

bool InAccent(const TPartLook& look, int x, int y, int h, uint8_t depth) {
  const int skip = look.Border != CLR_NONE ? 1 : 0;
  if (depth < skip) return false;
  switch (look.AccentAt) {
    case TAccentPlace::Ring: return depth < skip + look.AccentWidth;
    case TAccentPlace::Top: return y >= skip && y < skip + look.AccentWidth;
    case TAccentPlace::Bottom: return y < h - skip && y >= h - skip - look.AccentWidth;
    case TAccentPlace::None: return false;
  }
  return false;
}

void Compose(TPixels& p, const TPartLook& look) {
  const int w = p.W(), h = p.H();
  const std::vector<uint8_t> mask = ShapeMask(look.Shape, look.Radius, w, h);
  const std::vector<uint8_t> depth = Depths(mask, w, h, look.Shape == TShape::TopRound, look.AccentWidth + 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      uint32_t& px = p.At(x, y);
      if (!mask[i])
        px = look.Behind != CLR_NONE ? Opaque(look.Behind) : 0;
      else if (look.Border != CLR_NONE && depth[i] == 0)
        px = Opaque(look.Border);
      else if (look.Accent != CLR_NONE && InAccent(look, x, y, h, depth[i]))
        px = Opaque(look.Accent);
      else if (look.RightLine != CLR_NONE && x == w - 1)
        px = Opaque(look.RightLine);
      else
        px = look.FillTop != CLR_NONE ? (px | 0xFF000000u) : 0;
    }
  if (look.Glyph != TGlyph::None) DrawGlyph(p, look.Glyph, look.GlyphColor);
}

USHORT Channel16(BYTE v) { return USHORT(v << 8); }

void FillGradient(HDC dc, int w, int h, COLORREF top, COLORREF bottom) {
  TRIVERTEX v[2];
  v[0].x = 0, v[0].y = 0;
  v[0].Red = Channel16(GetRValue(top)), v[0].Green = Channel16(GetGValue(top));
  v[0].Blue = Channel16(GetBValue(top));
  v[1].x = w, v[1].y = h;
  v[1].Red = Channel16(GetRValue(bottom)), v[1].Green = Channel16(GetGValue(bottom));
  v[1].Blue = Channel16(GetBValue(bottom));
  GRADIENT_RECT mesh{0, 1};
  GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

}  // namespace

std::vector<uint8_t> ShapeMask(TShape shape, int radius, int width, int height) {
  std::vector<uint8_t> mask(size_t(std::max(0, width)) * size_t(std::max(0, height)), 0);
  const std::vector<int>& profile = CornerProfile(radius);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool in = false;
      switch (shape) {
        case TShape::None: in = false; break;
        case TShape::Rect: in = true; break;
        case TShape::Round: in = InsideRounded(x, y, width, height, profile, true); break;
        case TShape::TopRound: in = InsideRounded(x, y, width, height, profile, false); break;
        case TShape::Circle: in = InsideEllipse(x, y, width, height); break;
      }
      mask[size_t(y) * width + x] = in;
    }
  return mask;
}

namespace {

// A composed look's rows cut where blending is needed: the translucent pixels at a row's two ends
// are blended, its opaque middle is copied (the same pixels for a fraction of the work); a row with
// translucent pixels inside is blended whole. Neighbouring rows that are not wholly opaque make
// one run, cut where every one of its rows is opaque, so that a caption's or a button's rounded
// corners are two corner pieces around one copy, and each run of opaque rows is one copy: each
// piece is a call with its own fixed cost, worth more than the few opaque pixels a corner piece
// blends instead of copying (an opaque pixel blends to itself).
struct TLookPiece {
  RECT Area;
  bool Blend;
};

std::vector<TLookPiece> LookPieces(const TPixelBuffer& b) {
  auto opaque = [](uint32_t p) { return p >> 24 == 0xFF; };
  // Each row's opaque middle; an empty one at the right edge for a row blended whole.
  std::vector<std::pair<int, int>> ends(size_t(b.Height));
  for (int y = 0; y < b.Height; ++y) {
    const uint32_t* row = b.Bits + size_t(y) * b.Stride;
    int left = 0, right = b.Width;
    while (left < right && !opaque(row[left])) ++left;
    while (right > left && !opaque(row[right - 1])) --right;
    if (!std::all_of(row + left, row + right, opaque)) left = right = b.Width;
    ends[size_t(y)] = {left, right};
  }
  auto whole = [&](int y) { return ends[size_t(y)] == std::pair{0, b.Width}; };
  std::vector<TLookPiece> pieces;
  for (int top = 0, bottom; top < b.Height; top = bottom) {
    int left = 0, right = b.Width;
    for (bottom = top; bottom < b.Height && whole(bottom) == whole(top); ++bottom) {
      left = std::max(left, ends[size_t(bottom)].first);
      right = std::min(right, ends[size_t(bottom)].second);
    }
    if (left >= right) left = right = b.Width;
    const TLookPiece run[3] = {
        {{0, top, left, bottom}, true}, {{left, top, right, bottom}, false}, {{right, top, b.Width, bottom}, true}};
    for (const TLookPiece& p : run)
      if (!IsRectEmpty(p.Area)) pieces.push_back(p);
  }
  return pieces;
}

// A look at a size, composed once on a bitmap of its own and kept selected into a memory device
// context of its own: a form's frame is drawn again at every change of activation, and a grid's
// fixed cells at every paint, each time with the same looks at the same sizes, and making a bitmap
// of the pixels for every drawing costs more than the copy. The last few are kept.
class TComposedLook {
public:
  TComposedLook(const TPartLook& look, int w, int h) : picture_(w, h) {
    if (look.FillTop != CLR_NONE) FillGradient(picture_.GetHandle(), w, h, look.FillTop, look.FillBottom);
    TPixelBuffer buffer = GetBitmapPixels(picture_.GetBitmap());
    TPixels pixels(buffer.Bits, w, h, buffer.Stride);
    Compose(pixels, look);
    pieces_ = LookPieces(buffer);
  }

  void PaintOn(HDC dc, const RECT& rect) const {
    for (const TLookPiece& p : pieces_) {
      const RECT& a = p.Area;
      const int x = rect.Left + a.Left, y = rect.Top + a.Top, w = a.Right - a.Left, h = a.Bottom - a.Top;
      HDC from = picture_.GetHandle();
      if (p.Blend)
        AlphaBlend(dc, x, y, w, h, from, a.Left, a.Top, w, h, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
      else
        BitBlt(dc, x, y, w, h, from, a.Left, a.Top, SRCCOPY);
    }
  }

private:
  wm::TPictureDC picture_;
  std::vector<TLookPiece> pieces_;
};

// What a composed look is made for.
struct TLookAtSize {
  TPartLook Look;
  int Width, Height;
  bool operator==(const TLookAtSize&) const = default;
};

}  // namespace

void PaintLook(HDC dc, const RECT& rect, const TPartLook& look) {
  if (rect.GetWidth() <= 0 || rect.GetHeight() <= 0) return;
  static auto* looks =
      new wm::TKeptFew<TLookAtSize, TComposedLook, 64>;  // never freed: drawing may go on while statics go
  const TLookAtSize key{look, rect.GetWidth(), rect.GetHeight()};
  looks->With(
      key, [&] { return std::make_unique<TComposedLook>(look, key.Width, key.Height); },
      [&](const TComposedLook& composed) { composed.PaintOn(dc, rect); });
}

namespace {
// The runs of a mask row, as [begin, end) pairs.
std::vector<std::pair<int, int>> RowSpans(const uint8_t* row, int w) {
  std::vector<std::pair<int, int>> spans;
  for (int x = 0; x < w;) {
    if (!row[x]) {
      ++x;
      continue;
    }
    int end = x;
    while (end < w && row[end]) ++end;
    spans.emplace_back(x, end);
    x = end;
  }
  return spans;
}

// The shape at a size as a region at the origin. Rows alike (all of a shape but its rounded ends)
// go in as one band of rectangles, so that a caption's region costs a few combinations, not one
// for each span of each row.
HRGN MakeShapeRegion(TShape shape, int radius, int w, int h) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // A shape of no width (a form laid out with none) or no height covers nothing, and its mask
  // has no row to look at.
  if (w <= 0 || h <= 0) return region;
  const std::vector<uint8_t> mask = ShapeMask(shape, radius, w, h);
  for (int y = 0; y < h;) {
    const std::vector<std::pair<int, int>> spans = RowSpans(&mask[size_t(y) * w], w);
    int bottom = y + 1;
    while (bottom < h && RowSpans(&mask[size_t(bottom) * w], w) == spans) ++bottom;
    for (auto [left, right] : spans) {
      HRGN band = CreateRectRgn(left, y, right, bottom);
      CombineRgn(region, region, band, RGN_OR);
      DeleteObject(band);
    }
    y = bottom;
  }
  return region;
}

// A shape's region at a size, owned.
struct TShapeRegion {
  explicit TShapeRegion(HRGN Made) : Region(Made) {}
  ~TShapeRegion() { DeleteObject(Region); }
  TShapeRegion(const TShapeRegion&) = delete;
  TShapeRegion& operator=(const TShapeRegion&) = delete;
  HRGN Region;
};

// What a shape's region is made for.
struct TShapeAtSize {
  TShape Shape;
  int Radius, Width, Height;
  bool operator==(const TShapeAtSize&) const = default;
};
}  // namespace

HRGN LookRegion(const TPartLook& look, const RECT& rect) {
  const int w = std::max(0, rect.GetWidth()), h = std::max(0, rect.GetHeight());
  if (look.Behind != CLR_NONE) return CreateRectRgnIndirect(&rect);
  // A form asks for its caption's region each time it is made or sized, mostly at a size it had
  // before. Never freed, as the composed looks.
  static auto* regions = new wm::TKeptFew<TShapeAtSize, TShapeRegion, 16>;
  const TShapeAtSize key{look.Shape, look.Radius, w, h};
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  regions->With(
      key, [&] { return std::make_unique<TShapeRegion>(MakeShapeRegion(key.Shape, key.Radius, w, h)); },
      [&](const TShapeRegion& made) { CombineRgn(copy, made.Region, nullptr, RGN_COPY); });
  OffsetRgn(copy, rect.Left, rect.Top);
  return copy;
}

bool IsLookPartiallyTransparent(const TPartLook& look) {
  if (look.FillTop == CLR_NONE) return true;
  return look.Behind == CLR_NONE && look.Shape != TShape::Rect;
}

}  // namespace theme
