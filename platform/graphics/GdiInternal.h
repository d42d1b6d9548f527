#pragma once
// The objects behind the drawing handles and the device context state. Used by the graphics
// layer's own sources only.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "platform/backend/graphics/FontEngine.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/RegionDataInternal.h"

class TRecordingDevice;

namespace gdi {

struct DcObj;
struct ObjectBase;
// Frees an object now, or when its last selection goes if a device context or a saved state
// still holds it (DeleteObject refuses those). For the class library's graphics objects, whose
// old handle a saved state may hold after a change made a new one.
void DeleteWhenReleased(HGDIOBJ Object);
// Forgets an object's handle and frees it: what DeleteObject does, and what an object whose
// deletion waited for its last selection to go gets when that selection goes.
void DeletePendingObject(ObjectBase* Object);

// What every drawing object carries besides its handle type.
struct ObjectBase {
  explicit ObjectBase(int kind) : Kind(kind) {}
  virtual ~ObjectBase() = default;
  int Kind;
  int Holds = 0;  // selections by device contexts, saved states included
  bool Stock = false;
  // Let go while selected (in a saved state, say): freed when the last selection goes.
  bool DeletePending = false;
  DcObj* SelectedInto = nullptr;  // bitmaps: the one DC they are selected into
};

struct PenObj final : HPEN__, ObjectBase {
  PenObj() : ObjectBase(OBJ_PEN) {}
  LOGPEN Log;
};

struct BrushObj final : HBRUSH__, ObjectBase {
  BrushObj() : ObjectBase(OBJ_BRUSH) {}
  LOGBRUSH Log;
  bool DcBrush = false;        // the stock DC_BRUSH: colour comes from the DC
  bool SysColorIndex = false;  // a system-colour brush
  // Pattern brushes: a copy of the bitmap's pixels (monochrome patterns take the DC's colours).
  std::vector<uint32_t> Pattern;
  int PatternWidth = 0;
  int PatternHeight = 0;
  bool PatternMono = false;
};

struct FontObj final : HFONT__, ObjectBase {
  FontObj() : ObjectBase(OBJ_FONT) {}
  LOGFONT Log;
  // Built on first use, at the pixel size the height rules give.
  // The engine font at the pixel size the height rules give; monochrome targets draw without
  // anti-aliasing.
  const backend::Font& GetEngine(bool antialias);
  // The em height in pixels that lfHeight asks for.
  int GetEmPixels();

private:
  backend::FontRequest MakeRequest(int pixels, bool antialias) const;
  const backend::Font* engine_[2] = {nullptr, nullptr};
  int em_ = 0;
};

// Memory for pixels: zeroed by the system (calloc), where a large block is fresh from it and
// nothing writes it before the painting does, so the pages of a bitmap that are never painted
// are never touched; or, for a window surface, left as it comes (its unpainted area stands for
// the black). Elements made without a value are left as they come.
template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  explicit PixelAllocator(bool Zeroed) noexcept : Zeroed(Zeroed) {}
  template <class U>
  PixelAllocator(const PixelAllocator<U>& o) noexcept : Zeroed(o.Zeroed) {}
  T* allocate(size_t n) {
    if (void* p = Zeroed ? std::calloc(n, sizeof(T)) : std::malloc(n * sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) noexcept { std::free(p); }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  // Either kind frees the other's memory.
  template <class U>
  bool operator==(const PixelAllocator<U>&) const noexcept {
    return true;
  }
  bool Zeroed = true;
};
using PixelWords = std::vector<uint32_t, PixelAllocator<uint32_t>>;

struct BitmapObj final : HBITMAP__, ObjectBase {
  BitmapObj(int w, int h, bool mono);
  // A window surface: its memory is not cleared, its whole area is unpainted.
  struct TSurface {};
  BitmapObj(int w, int h, TSurface);
  int Width;
  int Height;
  bool Mono;
  bool Dib = false;
  PixelWords Pixels;  // top-down rows of Width words, zero (black) when made
  // A window surface's area nothing has drawn yet. Its pixels are black to every reader, though
  // its memory holds whatever it held: a reader or a drawing that does not set every pixel it
  // touches clears the part it reaches first (Reveal), a drawing that sets every pixel of an area
  // takes the area out (Cover). A surface painted whole before it is shown is never cleared.
  std::optional<RegionData> Unpainted;
  // How many drawings have covered part of Unpainted without emptying it. Painted piece by piece
  // (cell by cell without an erase first, or a frame around a client area it never paints), the
  // area left would grow into a region of every piece's edges, combined again at each piece;
  // past a few dozen pieces only its largest rectangle is kept and the rest cleared, so the
  // area kept is simple again and a large part nothing paints (the client area inside a frame,
  // the cells not reached yet) is never cleared.
  int PiecewiseCovers = 0;
  // Clears the unpainted pixels inside r (all of them without r) and takes them out.
  void Reveal(const TRect& r);
  void Reveal();
  // The area (the DC clip already applied, or clip given) is being set pixel by pixel.
  void Cover(const RegionData& area, const RegionData* clip);

private:
  void Clear(const RegionData& area);
  void KeepLargestRect();
};

struct RegionObj final : HRGN__, ObjectBase {
  RegionObj() : ObjectBase(OBJ_REGION) {}
  RegionData Data;
};

// Keeps an object counted as selected while a DC state refers to it.
template <class T>
class Held {
public:
  Held() = default;
  explicit Held(T* p) : p_(p) { Hold(); }
  Held(const Held& o) : p_(o.p_) { Hold(); }
  Held& operator=(const Held& o) {
    if (this != &o) {
      Release();
      p_ = o.p_;
      Hold();
    }
    return *this;
  }
  ~Held() { Release(); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

private:
  void Hold() {
    if (p_) ++p_->Holds;
  }
  void Release() {
    if (p_ && --p_->Holds == 0) {
      p_->SelectedInto = nullptr;
      if (p_->DeletePending) DeletePendingObject(p_);
    }
  }
  T* p_ = nullptr;
};

struct DcState {
  Held<PenObj> Pen;
  Held<BrushObj> Brush;
  Held<FontObj> Font;
  Held<BitmapObj> Bitmap;
  std::optional<RegionData> Clip;  // device coordinates
  COLORREF TextColor = RGB(0, 0, 0);
  COLORREF BkColor = RGB(255, 255, 255);
  COLORREF DcBrushColor = RGB(255, 255, 255);
  COLORREF DcPenColor = RGB(0, 0, 0);
  int BkMode = OPAQUE;
  int Rop2 = R2_COPYPEN;
  int PolyFillMode = ALTERNATE;
  int StretchMode = BLACKONWHITE;
  int MapMode = MM_TEXT;
  POINT WindowOrg{}, ViewportOrg{};
  SIZE WindowExt{1, 1}, ViewportExt{1, 1};
  POINT BrushOrg{};
  POINT Current{};
  UINT TextAlign = TA_LEFT | TA_TOP;
  int CharExtra = 0;
  int BreakExtra = 0;
  int BreakCount = 0;
};

struct DcObj final : HDC__ {
  bool Memory = true;  // false: the screen DC and recording DCs, which do not paint pixels
  // A DC onto a rectangle of its bitmap (a window's client area on its top-level window's
  // surface): device (0, 0) is the rectangle's top-left corner and the device ends at its size.
  std::optional<TRect> Area;
  std::shared_ptr<TRecordingDevice> Recorder;  // recording DCs: where their drawing goes
  DcState S;
  std::vector<DcState> Saved;
};

// ---- Recording -----------------------------------------------------------------------------
// Drawing entry points call Recorded first: on a recording DC the record make() builds is kept and
// the entry point is done; on any other DC nothing is built and drawing goes on.
void AddRecord(DcObj& dc, ENHMETARECORD record);
template <class Make>
bool Recorded(DcObj* d, Make&& make) {
  if (!d->Recorder) [[likely]]
    return false;
  AddRecord(*d, make());
  return true;
}
// Device boxes of drawing calls as records keep them: (x, y, width, height), mirrored boxes with a
// negative size, so that drawing the values on a plain DC covers the same pixels.
std::vector<int> DeviceBox(const DcState& s, int x, int y, int w, int h);
// An area's record: painted with the brush, or with the solid pixel colour when brush is nullptr.
ENHMETARECORD AreaRecord(const DcObj& dc, const RegionData& area, const BrushObj* brush, uint32_t pixel, int rop2);
// A bitmap transfer's record: the device boxes and a copy of the source pixels it reads.
ENHMETARECORD BlitRecord(DWORD type, const DcObj& dst, int x, int y, int w, int h, const DcObj* src, int xs, int ys,
                         int ws, int hs, std::vector<int> extra);

// Handle checks: nullptr for handles that are not live objects of the expected kind.
ObjectBase* Lookup(HGDIOBJ h);
DcObj* LookupDc(HDC h);
PenObj* AsPen(HGDIOBJ h);
BrushObj* AsBrush(HGDIOBJ h);
FontObj* AsFont(HGDIOBJ h);
BitmapObj* AsBitmap(HGDIOBJ h);
RegionObj* AsRegion(HGDIOBJ h);
// Registers a new object as live and returns it.
template <class T>
T* Register(T* obj);
void RegisterObject(const void* h);
// Registers a new drawing object as live, and as found last on this thread: an object is mostly
// selected or drawn with right after it is made.
void RegisterObject(const void* h, ObjectBase* object);
HBITMAP DefaultBitmap();  // the 1x1 monochrome bitmap of a fresh memory DC

// ---- Pixels ----------------------------------------------------------------------------------
constexpr uint32_t kRgbMask = 0x00FFFFFF;
// COLORREF (0x00BBGGRR) <-> pixel word (0x00RRGGBB)
constexpr uint32_t ToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF ToColorRef(uint32_t p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }
// The colour a system colour or palette-index COLORREF stands for is the plain RGB; monochrome
// surfaces take black or white, whichever is nearer.
uint32_t MonoPixel(uint32_t pixel);

// Where a DC's drawing lands: the selected bitmap's pixels and the effective clip.
// Recording DCs have a surface size and clip but no pixels.
struct Target {
  BitmapObj* Bitmap = nullptr;
  uint32_t* Bits = nullptr;  // device (0, 0)
  int Width = 0;
  int Height = 0;
  int Stride = 0;  // pixels from one row to the next
  POINT Origin{};  // device (0, 0) in the bitmap
  bool Mono = false;
  const RegionData* Clip = nullptr;
  explicit operator bool() const { return Bits != nullptr; }
  uint32_t* Row(int y) const { return Bits + size_t(y) * size_t(Stride); }
  uint32_t Pixel(uint32_t p) const { return Mono ? MonoPixel(p) : p; }
  bool IsVisible(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width && y < Height && (!Clip || Clip->Contains(x, y));
  }
};
// A window surface's unpainted pixels are cleared before drawing reads them: TargetOf clears
// all of them, TargetIn those in the device rectangle the caller draws within. TargetAsIs clears
// nothing: for a caller that only reads the geometry, or that sets every pixel of an area without
// reading it and says so with Covered.
Target TargetOf(DcObj* dc);
Target TargetIn(DcObj* dc, const TRect& bounds);
Target TargetAsIs(DcObj* dc);
void Covered(const Target& t, const RegionData& area);
// The same for a device rectangle; one that meets nothing unpainted (a cell painted after its
// window's erase, a child painted while only its top-level window's frame waits) costs no region.
void Covered(const Target& t, const TRect& rect);
// Clears what nothing painted yet inside a device rectangle of the target (a drawing about to
// blend into it).
void RevealIn(const Target& t, TRect bounds);
// The pixels a transfer reads from a source DC, what nothing painted read as black: its bitmap,
// or, for a DC onto part of a bitmap, that part copied into copy.
const BitmapObj* SourcePixels(const DcObj* src, BitmapObj& copy);
// SetPixel and GetPixel on one live DC for many pixels: the DC and its target are looked up once,
// so the DC's state must not change meanwhile.
class DcPixels {
public:
  explicit DcPixels(DcObj* d) : d_(d), t_(TargetOf(d)) {}
  COLORREF Set(int x, int y, COLORREF color) const;
  COLORREF Get(int x, int y) const;

private:
  DcObj* d_;
  Target t_;
};
// Calls f(row, y, x0, x1) for each visible piece of the area.
template <class F>
void ForEachSpan(const Target& t, const RegionData& area, F&& f);
template <class F>
void ForEachSpan(const Target& t, const TRect& rect, F&& f);
// The visible part of a device rectangle as a region.
RegionData VisibleArea(const Target& t, const TRect& rect);
// The same as rectangles that do not overlap, read off the clip without making a region.
std::vector<TRect> VisibleRects(const Target& t, const TRect& rect);

// Colour or "leave the pixel" for each brush pixel, as a DC state sees it.
class BrushSampler {
public:
  BrushSampler(const DcObj& dc, const BrushObj* brush, bool mono);
  bool IsNull() const { return null_; }
  bool IsSolid() const { return solid_; }
  uint32_t GetSolidColor() const { return color_; }
  // false: transparent here (hatch background in transparent mode)
  bool Sample(int x, int y, uint32_t& out) const;

private:
  bool null_ = false;
  bool solid_ = false;
  uint32_t color_ = 0;
  uint32_t back_ = 0;
  bool opaque_ = true;
  int hatch_ = -1;
  const BrushObj* brush_ = nullptr;
  uint32_t fore_ = 0;
  int orgX_ = 0, orgY_ = 0;
};

// Sets n pixels to one value; built for the widest vector stores the processor has.
void FillPixels(uint32_t* p, int n, uint32_t v);
// The same for a run of any width. A run narrower than one vector is set pixel by pixel: the
// vector fill's call and alignment cost more than such a run, and a thin rectangle (an edge, a
// grid line, a frame's side) is a run of a pixel or two on every row.
inline void FillRun(uint32_t* p, int n, uint32_t v) {
  constexpr int kVectorPixels = 8;
  if (n >= kVectorPixels) return FillPixels(p, n, v);
  for (int i = 0; i < n; ++i) p[i] = v;
}

uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dst);
uint32_t ApplyRop3(DWORD rop, uint32_t pat, uint32_t src, uint32_t dst);

// Paints an area (device coordinates) with the brush, combining by the binary raster mode; on a
// recording DC the area becomes an EMR_FILLRGN record.
void PaintArea(DcObj* dc, const RegionData& area, const BrushObj* brush, int rop2);
// Paints an area with a solid colour combined by the binary raster mode.
void PaintSolid(DcObj* dc, const RegionData& area, uint32_t pixel, int rop2);
// Paints a device rectangle with a solid colour, replacing what was there: without the region
// an area needs, which for a small piece costs more than its pixels.
void PaintSolid(DcObj* dc, const TRect& rect, uint32_t pixel);

// ---- Coordinates -------------------------------------------------------------------------------
POINT ToDevice(const DcState& s, POINT p);
POINT ToLogical(const DcState& s, POINT p);
// A logical rectangle in device coordinates, normalized so Left <= Right and Top <= Bottom.
TRect ToDeviceRect(const DcState& s, const TRect& r);
TRect ToLogicalRect(const DcState& s, const TRect& r);
int ScaleX(const DcState& s, int dx);  // a logical width in device pixels (unsigned)
int ScaleY(const DcState& s, int dy);

inline constexpr double kTwoPi = 2 * std::numbers::pi;

// The DC's pen as shapes outline with it: its style, width in device pixels and pixel colour.
struct PenInfo {
  bool null = false;
  int width = 1;
  uint32_t color = 0;
  UINT style = PS_SOLID;
};
PenInfo PenOf(DcObj* d);

// ---- Shapes (device coordinates) -----------------------------------------------------------------
RegionData EllipseArea(const TRect& box);
RegionData RoundRectArea(const TRect& box, int cornerWidth, int cornerHeight);
RegionData PolygonArea(const std::vector<POINT>& points, const std::vector<int>& counts, int fillMode);
// Pixels of the area with all four neighbours inside, repeated n times.
RegionData Erode(const RegionData& area, int n);

// ---- Text ---------------------------------------------------------------------------------------
FontObj* CurrentFont(DcObj* dc);
// A run of characters as the text functions lay it out, in device coordinates.
// The text and advances belong to the caller and outlive the run: a run is drawn as soon as it is
// made.
struct GlyphRun {
  const std::u32string* Text = nullptr;
  const std::vector<int>* Advances = nullptr;  // of each character
  bool Natural = false;                        // the font's own advances: drawn as one string
  POINT Ref{};                                 // the reference point; the baseline's left end is Ref + Shift
  POINT Shift{};                               // before rotation
  int Angle = 0;                               // tenths of a degree, counter-clockwise
  std::optional<TRect> Clip;                   // device rectangle
};
// Paints the run's glyphs with the DC's font and text colour, or records it on a recording DC.
void PaintGlyphs(DcObj* dc, const GlyphRun& run);
std::u32string ToUtf32(const String& s, int count = -1);
String FromUtf32(const std::u32string& s);

}  // namespace gdi

// ---- What records keep of the drawing state -------------------------------------------------------
// A brush by value (pattern brushes with their pixels; DC_BRUSH as the colour it stood for).
struct TMetaBrush {
  LOGBRUSH Log;
  std::vector<uint32_t> Pattern;
  int PatternWidth = 0;
  int PatternHeight = 0;
  bool PatternMono = false;
  bool operator==(const TMetaBrush&) const = default;
};

// The state a record is drawn with. The pen's width is in device units; DC_PEN is resolved.
struct TMetaState {
  LOGPEN Pen;
  TMetaBrush Brush;
  LOGFONT Font;
  COLORREF TextColor = 0;
  COLORREF BkColor = 0;
  int BkMode = OPAQUE;
  int Rop2 = R2_COPYPEN;
  int PolyFillMode = ALTERNATE;
  int StretchMode = BLACKONWHITE;
  POINT BrushOrg{};
  std::optional<gdi::RegionData> Clip;  // device units
  bool operator==(const TMetaState&) const = default;
};

// ---- template definitions ----
namespace gdi {

template <class T>
T* Register(T* obj) {
  RegisterObject(obj, obj);
  return obj;
}

template <class F>
void ForEachSpan(const Target& t, const TRect& rect, F&& f) {
  TRect r{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, t.Width),
          std::min(rect.Bottom, t.Height)};
  if (r.Left >= r.Right || r.Top >= r.Bottom || !t.Bits) return;
  if (!t.Clip) {
    for (int y = r.Top; y < r.Bottom; ++y) f(t.Row(y), y, r.Left, r.Right);
    return;
  }
  // The clip's bands that meet the rectangle, from the first one below its top: a clip of a few
  // lines over a large rectangle costs its bands, not a search for every row. Within a band the
  // spans (ordered left to right) that meet the rectangle are found once for all its rows: a thin
  // rectangle under a clip of many pieces costs its rows, not its rows times the pieces.
  const std::vector<Band>& bands = t.Clip->GetBands();
  auto band = std::upper_bound(bands.begin(), bands.end(), r.Top, [](int y, const Band& b) { return y < b.Bottom; });
  for (; band != bands.end() && band->Top < r.Bottom; ++band) {
    const int top = std::max(band->Top, r.Top), bottom = std::min(band->Bottom, r.Bottom);
    for (const Span& s : band->Spans) {
      if (s.Left >= r.Right) break;
      const int x0 = std::max(s.Left, r.Left), x1 = std::min(s.Right, r.Right);
      if (x0 < x1)
        for (int y = top; y < bottom; ++y) f(t.Row(y), y, x0, x1);
    }
  }
}

template <class F>
void ForEachSpan(const Target& t, const RegionData& area, F&& f) {
  for (const Band& b : area.GetBands())
    for (const Span& s : b.Spans) ForEachSpan(t, TRect{s.Left, b.Top, s.Right, b.Bottom}, f);
}

}  // namespace gdi
