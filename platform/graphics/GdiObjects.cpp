// Drawing objects, device contexts, their state and coordinate mapping.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>
#include <unordered_set>

#include "platform/graphics/GdiInternal.h"
#include "platform/graphics/MetafileRecorder.h"
#include "platform/graphics/SurfaceDC.h"

namespace gdi {
namespace {

std::mutex& LiveMutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<const void*>& Live() {
  static auto* live = new std::unordered_set<const void*>();
  return *live;
}
bool IsLive(const void* p) {
  std::lock_guard lock(LiveMutex());
  return p && Live().count(p) != 0;
}

// Handles found live last on this thread, with what each stands for. Painting asks for the same
// few handles on every call (pixel by pixel at worst), so these are answered without the lock,
// the set and the cast. Forgetting any object empties every thread's list (but for the forgetting
// thread's own, which drops only that object's entry), as a freed handle's address may come back
// as another object: each thread compares the count of forgettings it saw with the count now, and
// the count only grows under the lock, after the object left the set. An object made is found
// last on the thread that made it.
std::atomic<std::uint64_t> gForgettings{0};

class TRecentHandles {
public:
  struct TEntry {
    const void* Handle = nullptr;
    ObjectBase* Object = nullptr;  // a drawing object, or
    DcObj* Dc = nullptr;           // a device context
  };
  const TEntry* Find(const void* Handle) {
    if (!Current()) return nullptr;
    for (const TEntry& entry : entries_)
      if (entry.Handle == Handle) return &entry;
    return nullptr;
  }
  // After a Find that missed and a look in the set that found the handle live.
  void Add(const TEntry& Entry) { entries_[next_++ % entries_.size()] = Entry; }
  // An object this thread has just made live.
  void AddNew(const TEntry& Entry) {
    Current();
    Add(Entry);
  }
  // This thread forgot the handle, the count of forgettings being Before just before: when no
  // other object was forgotten since the entries were found, only this one's entry goes, and
  // the others stay (a font made and freed for each text would otherwise empty the list again
  // and again, and every handle drawn with would be looked up under the lock).
  void Forgot(const void* Handle, std::uint64_t Before) {
    if (Before != forgettings_) return;
    forgettings_ = Before + 1;
    for (TEntry& entry : entries_)
      if (entry.Handle == Handle) entry = {};
  }

private:
  // Whether the entries still hold: no object was forgotten since they were found; emptied if
  // one was.
  bool Current() {
    std::uint64_t now = gForgettings.load(std::memory_order_acquire);
    if (now == forgettings_) return true;
    entries_ = {};
    forgettings_ = now;
    return false;
  }

  std::uint64_t forgettings_ = 0;
  std::array<TEntry, 8> entries_{};
  size_t next_ = 0;
};
thread_local TRecentHandles tRecentHandles;

void Forget(const void* p) {
  std::lock_guard lock(LiveMutex());
  Live().erase(p);
  tRecentHandles.Forgot(p, gForgettings.fetch_add(1, std::memory_order_release));
}

// T's kind, so that an object found is told by its kind rather than by a cast.
template <class T>
constexpr int kKindOf = 0;
template <>
constexpr int kKindOf<PenObj> = OBJ_PEN;
template <>
constexpr int kKindOf<BrushObj> = OBJ_BRUSH;
template <>
constexpr int kKindOf<FontObj> = OBJ_FONT;
template <>
constexpr int kKindOf<BitmapObj> = OBJ_BITMAP;
template <>
constexpr int kKindOf<RegionObj> = OBJ_REGION;

template <class T>
T* AsKind(HGDIOBJ h) {
  if (!h) return nullptr;
  ObjectBase* o = nullptr;
  if (const auto* recent = tRecentHandles.Find(h); recent && recent->Object) {
    o = recent->Object;
  } else {
    if (!IsLive(h)) return nullptr;
    o = dynamic_cast<ObjectBase*>(h);
    if (!o) return nullptr;
    tRecentHandles.Add({h, o, nullptr});
  }
  if constexpr (std::is_same_v<T, ObjectBase>)
    return o;
  else
    return o->Kind == kKindOf<T> ? static_cast<T*>(o) : nullptr;
}

}  // namespace

void RegisterObject(const void* h) {
  std::lock_guard lock(LiveMutex());
  Live().insert(h);
}

void RegisterObject(const void* h, ObjectBase* object) {
  RegisterObject(h);
  tRecentHandles.AddNew({h, object, nullptr});
}

ObjectBase* Lookup(HGDIOBJ h) { return AsKind<ObjectBase>(h); }
PenObj* AsPen(HGDIOBJ h) { return AsKind<PenObj>(h); }
BrushObj* AsBrush(HGDIOBJ h) { return AsKind<BrushObj>(h); }
FontObj* AsFont(HGDIOBJ h) { return AsKind<FontObj>(h); }
BitmapObj* AsBitmap(HGDIOBJ h) { return AsKind<BitmapObj>(h); }
RegionObj* AsRegion(HGDIOBJ h) { return AsKind<RegionObj>(h); }
DcObj* LookupDc(HDC h) {
  if (!h) return nullptr;
  if (const auto* recent = tRecentHandles.Find(h); recent && recent->Dc) return recent->Dc;
  if (!IsLive(h)) return nullptr;
  auto* d = dynamic_cast<DcObj*>(h);
  if (d) tRecentHandles.Add({h, nullptr, d});
  return d;
}

BitmapObj::BitmapObj(int w, int h, bool mono)
    : ObjectBase(OBJ_BITMAP), Width(w), Height(h), Mono(mono), Pixels(size_t(w) * size_t(h)) {}

BitmapObj::BitmapObj(int w, int h, TSurface)
    : ObjectBase(OBJ_BITMAP),
      Width(w),
      Height(h),
      Mono(false),
      Pixels(size_t(w) * size_t(h), PixelAllocator<uint32_t>(false)),
      Unpainted(TRect{0, 0, w, h}) {}

void BitmapObj::Clear(const RegionData& area) {
  for (const Band& band : area.GetBands())
    for (int y = band.Top; y < band.Bottom; ++y)
      for (const Span& span : band.Spans)
        std::fill(&Pixels[size_t(y) * Width + span.Left], &Pixels[size_t(y) * Width + span.Right], 0u);
}

void BitmapObj::Reveal(const TRect& r) {
  if (!Unpainted || !Unpainted->Intersects(r)) return;
  RegionData part = Unpainted->ClippedTo(r);
  Clear(part);
  Cover(part, nullptr);
}

void BitmapObj::Reveal() {
  if (Unpainted) Reveal(Unpainted->GetBox());
}

constexpr int kMaxPiecewiseCovers = 32;

void BitmapObj::Cover(const RegionData& area, const RegionData* clip) {
  if (!Unpainted) return;
  if (area.IsRect() && (!clip || clip->IsRect())) {
    TRect r = area.GetBox();
    if (clip) IntersectRect(r, r, clip->GetBox());
    Unpainted->Subtract(r);
  } else {
    Unpainted = RegionData::Combine(*Unpainted, clip ? RegionData::Combine(area, *clip, RegionData::Op::And) : area,
                                    RegionData::Op::Diff);
  }
  if (Unpainted->IsEmpty())
    Unpainted.reset();
  else if (++PiecewiseCovers > kMaxPiecewiseCovers)
    KeepLargestRect();
}

void BitmapObj::KeepLargestRect() {
  RegionData kept(Unpainted->GetLargestRect());
  Clear(RegionData::Combine(*Unpainted, kept, RegionData::Op::Diff));
  Unpainted = std::move(kept);
  PiecewiseCovers = 0;
}

HBITMAP DefaultBitmap() {
  static BitmapObj* bmp = [] {
    auto* b = Register(new BitmapObj(1, 1, true));
    b->Stock = true;
    return b;
  }();
  return bmp;
}

uint32_t MonoPixel(uint32_t p) {
  int lum = ((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11;
  return lum >= 128 * 100 ? kRgbMask : 0;
}

Target TargetOf(DcObj* dc) {
  Target t = TargetAsIs(dc);
  RevealIn(t, TRect{0, 0, t.Width, t.Height});
  return t;
}

Target TargetIn(DcObj* dc, const TRect& bounds) {
  Target t = TargetAsIs(dc);
  RevealIn(t, bounds);
  return t;
}

void RevealIn(const Target& t, TRect bounds) {
  if (!t.Bitmap || !t.Bitmap->Unpainted) return;
  if (!IntersectRect(bounds, bounds, TRect{0, 0, t.Width, t.Height})) return;
  OffsetRect(bounds, t.Origin.X, t.Origin.Y);
  t.Bitmap->Reveal(bounds);
}

void Covered(const Target& t, const TRect& rect) {
  if (!t.Bitmap || !t.Bitmap->Unpainted) return;
  TRect onBitmap = rect;
  OffsetRect(onBitmap, t.Origin.X, t.Origin.Y);
  if (t.Bitmap->Unpainted->Intersects(onBitmap)) Covered(t, RegionData(rect));
}

void Covered(const Target& t, const RegionData& area) {
  if (!t.Bitmap || !t.Bitmap->Unpainted) return;
  if (t.Width == t.Bitmap->Width && t.Height == t.Bitmap->Height) {
    t.Bitmap->Cover(area, t.Clip);
    return;
  }
  // A DC onto part of the bitmap: device coordinates moved onto the bitmap, kept inside the part.
  const TRect device{0, 0, t.Width, t.Height};
  if (!t.Bitmap->Unpainted->Intersects(TRect{t.Origin.X, t.Origin.Y, t.Origin.X + t.Width, t.Origin.Y + t.Height}))
    return;
  if (area.IsRect() && (!t.Clip || t.Clip->IsRect())) {
    TRect r;
    if (!IntersectRect(r, area.GetBox(), t.Clip ? t.Clip->GetBox() : device) || !IntersectRect(r, r, device)) return;
    OffsetRect(r, t.Origin.X, t.Origin.Y);
    t.Bitmap->Cover(RegionData(r), nullptr);
    return;
  }
  RegionData moved = area, inside = t.Clip ? t.Clip->ClippedTo(device) : RegionData(device);
  moved.Offset(t.Origin.X, t.Origin.Y);
  inside.Offset(t.Origin.X, t.Origin.Y);
  t.Bitmap->Cover(moved, &inside);
}

const BitmapObj* SourcePixels(const DcObj* src, BitmapObj& copy) {
  BitmapObj* b = src->S.Bitmap.get();
  if (!src->Area) {
    b->Reveal();
    return b;
  }
  const TRect& a = *src->Area;
  b->Reveal(a);
  copy.Width = a.GetWidth();
  copy.Height = a.GetHeight();
  copy.Mono = b->Mono;
  copy.Pixels.resize(size_t(copy.Width) * size_t(copy.Height));
  for (int y = 0; y < copy.Height; ++y)
    std::copy_n(&b->Pixels[size_t(a.Top + y) * b->Width + size_t(a.Left)], copy.Width,
                &copy.Pixels[size_t(y) * copy.Width]);
  return &copy;
}

Target TargetAsIs(DcObj* dc) {
  Target t;
  if (dc && dc->Recorder) {
    const SIZE surface = dc->Recorder->GetSurface();
    t.Width = surface.cx;
    t.Height = surface.cy;
    t.Clip = dc->S.Clip ? &*dc->S.Clip : nullptr;
    return t;
  }
  if (!dc || !dc->Memory || !dc->S.Bitmap) return t;
  BitmapObj* b = dc->S.Bitmap.get();
  const TRect area = dc->Area ? *dc->Area : TRect{0, 0, b->Width, b->Height};
  t.Bitmap = b;
  t.Bits = b->Pixels.data() + size_t(area.Top) * size_t(b->Width) + size_t(area.Left);
  t.Width = area.GetWidth();
  t.Height = area.GetHeight();
  t.Stride = b->Width;
  t.Origin = {area.Left, area.Top};
  t.Mono = b->Mono;
  t.Clip = dc->S.Clip ? &*dc->S.Clip : nullptr;
  return t;
}

RegionData VisibleArea(const Target& t, const TRect& rect) {
  TRect inside;
  if (!IntersectRect(inside, rect, TRect{0, 0, t.Width, t.Height})) return {};
  return t.Clip ? t.Clip->ClippedTo(inside) : RegionData(inside);
}

std::vector<TRect> VisibleRects(const Target& t, const TRect& rect) {
  TRect inside;
  if (!IntersectRect(inside, rect, TRect{0, 0, t.Width, t.Height})) return {};
  if (!t.Clip) return {inside};
  std::vector<TRect> rects;
  for (const Band& b : t.Clip->GetBands()) {
    if (b.Bottom <= inside.Top) continue;
    if (b.Top >= inside.Bottom) break;
    for (const Span& s : b.Spans) {
      const int left = std::max(s.Left, inside.Left), right = std::min(s.Right, inside.Right);
      if (left < right) rects.push_back({left, std::max(b.Top, inside.Top), right, std::min(b.Bottom, inside.Bottom)});
    }
  }
  return rects;
}

// ---- Coordinates ----------------------------------------------------------------------------------
namespace {
int MapCoord(int v, int fromOrg, int fromExt, int toExt, int toOrg) {
  if (fromExt == toExt) return v - fromOrg + toOrg;
  return int(std::lround(double(v - fromOrg) * toExt / fromExt)) + toOrg;
}
}  // namespace

POINT ToDevice(const DcState& s, POINT p) {
  return {MapCoord(p.X, s.WindowOrg.X, s.WindowExt.cx, s.ViewportExt.cx, s.ViewportOrg.X),
          MapCoord(p.Y, s.WindowOrg.Y, s.WindowExt.cy, s.ViewportExt.cy, s.ViewportOrg.Y)};
}

POINT ToLogical(const DcState& s, POINT p) {
  return {MapCoord(p.X, s.ViewportOrg.X, s.ViewportExt.cx, s.WindowExt.cx, s.WindowOrg.X),
          MapCoord(p.Y, s.ViewportOrg.Y, s.ViewportExt.cy, s.WindowExt.cy, s.WindowOrg.Y)};
}

namespace {
TRect Normalized(POINT a, POINT b) {
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}
}  // namespace

TRect ToDeviceRect(const DcState& s, const TRect& r) {
  return Normalized(ToDevice(s, r.GetTopLeft()), ToDevice(s, r.GetBottomRight()));
}
TRect ToLogicalRect(const DcState& s, const TRect& r) {
  return Normalized(ToLogical(s, r.GetTopLeft()), ToLogical(s, r.GetBottomRight()));
}
int ScaleX(const DcState& s, int dx) {
  return int(std::lround(std::abs(double(dx) * s.ViewportExt.cx / s.WindowExt.cx)));
}
int ScaleY(const DcState& s, int dy) {
  return int(std::lround(std::abs(double(dy) * s.ViewportExt.cy / s.WindowExt.cy)));
}

// ---- Fonts ---------------------------------------------------------------------------------------
backend::FontRequest FontObj::MakeRequest(int pixels, bool antialias) const {
  backend::FontRequest r;
  bool fixed = (Log.lfPitchAndFamily & 3) == FIXED_PITCH || (Log.lfPitchAndFamily & 0xF0) == FF_MODERN;
  r.Face = backend::SubstituteFace(Log.lfFaceName.empty() ? "MS Sans Serif" : Log.lfFaceName, Log.lfCharSet, fixed);
  r.PixelSize = pixels;
  r.Weight = Log.lfWeight == FW_DONTCARE ? FW_NORMAL : Log.lfWeight;
  r.Italic = Log.lfItalic;
  r.Underline = Log.lfUnderline;
  r.StrikeOut = Log.lfStrikeOut;
  r.FixedPitch = fixed;
  r.Antialias = antialias && Log.lfQuality != NONANTIALIASED_QUALITY;
  return r;
}

int FontObj::GetEmPixels() {
  if (em_ > 0) return em_;
  if (Log.lfHeight < 0) {
    em_ = -Log.lfHeight;
  } else if (Log.lfHeight == 0) {
    em_ = 12;  // the default size
  } else {
    // A positive height is the cell (ascent + descent): the largest em size whose cell fits.
    auto cell = [this](int em) {
      backend::Font probe(MakeRequest(em, true));
      return probe.GetMetrics().Ascent + probe.GetMetrics().Descent;
    };
    int h = Log.lfHeight;
    int em = std::max(1, int(std::lround(double(h) * h / std::max(1, cell(h)))));
    while (em > 1 && cell(em) > h) --em;
    while (cell(em + 1) <= h) ++em;
    em_ = em;
  }
  return em_;
}

const backend::Font& FontObj::GetEngine(bool antialias) {
  auto& slot = engine_[antialias ? 1 : 0];
  if (!slot) slot = &backend::Font::Shared(MakeRequest(GetEmPixels(), antialias));
  return *slot;
}

FontObj* CurrentFont(DcObj* dc) { return dc->S.Font.get(); }

}  // namespace gdi

using namespace gdi;

// ==== Object creation ==========================================================================
HPEN CreatePenIndirect(const LOGPEN& pen) {
  auto* p = Register(new PenObj());
  p->Log = pen;
  if (p->Log.lopnWidth.X < 1) p->Log.lopnWidth.X = 1;
  return p;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN lp;
  lp.lopnStyle = UINT(style);
  lp.lopnWidth = {width, 0};
  lp.lopnColor = color;
  return CreatePenIndirect(lp);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& brush) {
  if (brush.lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush.lbHatch));
  if (brush.lbStyle == BS_HATCHED && brush.lbHatch > HS_DIAGCROSS) return nullptr;
  auto* b = Register(new BrushObj());
  b->Log = brush;
  return b;
}

HBRUSH CreateSolidBrush(COLORREF color) { return CreateBrushIndirect({BS_SOLID, color, 0}); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  return CreateBrushIndirect({BS_HATCHED, color, uintptr_t(hatch)});
}

HBRUSH CreatePatternBrush(HBITMAP pattern) {
  BitmapObj* bmp = AsBitmap(pattern);
  if (!bmp) return nullptr;
  auto* b = Register(new BrushObj());
  b->Log = {BS_PATTERN, 0, 0};
  bmp->Reveal();
  b->Pattern.assign(bmp->Pixels.begin(), bmp->Pixels.end());
  b->PatternWidth = bmp->Width;
  b->PatternHeight = bmp->Height;
  b->PatternMono = bmp->Mono;
  return b;
}

HFONT CreateFontIndirect(const LOGFONT& font) {
  auto* f = Register(new FontObj());
  f->Log = font;
  if (f->Log.lfFaceName.size() >= LF_FACESIZE) f->Log.lfFaceName.resize(LF_FACESIZE - 1);
  return f;
}

namespace {

// A new bitmap of that size, or nullptr when its pixels do not fit in what a 32-bit process can
// address (2 GB) or the memory cannot give them: the system refuses such a bitmap.
BitmapObj* NewBitmapObj(int width, int height, bool mono) {
  constexpr size_t kMaxBytes = size_t(INT32_MAX);
  if (size_t(width) * size_t(height) > kMaxBytes / sizeof(uint32_t)) return nullptr;
  try {
    return Register(new BitmapObj(width, height, mono));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width < 0 || height < 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return nullptr;
  if (width == 0 || height == 0) return DefaultBitmap();
  auto* b = NewBitmapObj(width, height, bitsPerPixel == 1);
  if (!b) return nullptr;
  if (bits && bitsPerPixel == 32) {
    std::memcpy(b->Pixels.data(), bits, b->Pixels.size() * 4);
  } else if (bits) {
    // Monochrome rows are padded to 16 bits; a set bit is white.
    const auto* bytes = static_cast<const uint8_t*>(bits);
    int rowBytes = ((width + 15) / 16) * 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        b->Pixels[size_t(y) * width + x] = (bytes[y * rowBytes + x / 8] & (0x80 >> (x % 8))) ? kRgbMask : 0;
  }
  return b;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  DcObj* d = LookupDc(dc);
  if (!d || width < 0 || height < 0) return nullptr;
  bool mono = d->Memory && d->S.Bitmap && d->S.Bitmap->Mono;
  return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD) {
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biCompression != BI_RGB ||
      info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0)
    return nullptr;
  // Rows are always top-down here, whatever the sign of the height.
  auto* b = NewBitmapObj(info->bmiHeader.biWidth, std::abs(info->bmiHeader.biHeight), false);
  if (!b) return nullptr;
  b->Dib = true;
  if (bits) *bits = b->Pixels.data();
  return b;
}

namespace {
HGDIOBJ MakeStock(int index) {
  auto stockBrush = [](COLORREF c, UINT style = BS_SOLID) {
    auto* b = static_cast<BrushObj*>(CreateBrushIndirect({style, c, 0}));
    b->Stock = true;
    return static_cast<HGDIOBJ>(b);
  };
  auto stockPen = [](int style, COLORREF c) {
    auto* p = static_cast<PenObj*>(CreatePen(style, 1, c));
    p->Stock = true;
    return static_cast<HGDIOBJ>(p);
  };
  auto stockFont = [](const char* face, LONG height, BYTE pitch) {
    LOGFONT lf;
    lf.lfFaceName = face;
    lf.lfHeight = height;
    lf.lfPitchAndFamily = pitch;
    auto* f = static_cast<FontObj*>(CreateFontIndirect(lf));
    f->Stock = true;
    return static_cast<HGDIOBJ>(f);
  };
  switch (index) {
    case WHITE_BRUSH: return stockBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return stockBrush(RGB(192, 192, 192));
    case GRAY_BRUSH: return stockBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return stockBrush(RGB(64, 64, 64));
    case BLACK_BRUSH: return stockBrush(RGB(0, 0, 0));
    case NULL_BRUSH: return stockBrush(0, BS_NULL);
    case DC_BRUSH: {
      HGDIOBJ b = stockBrush(RGB(255, 255, 255));
      static_cast<BrushObj*>(b)->DcBrush = true;
      return b;
    }
    case WHITE_PEN: return stockPen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return stockPen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return stockPen(PS_NULL, 0);
    case DC_PEN: return stockPen(PS_SOLID, RGB(0, 0, 0));
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return stockFont("Courier New", 13, FIXED_PITCH);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return stockFont("System", 16, VARIABLE_PITCH);
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: return stockFont("MS Sans Serif", -11, VARIABLE_PITCH);
    default: return nullptr;
  }
}
}  // namespace

HGDIOBJ GetStockObject(int index) {
  static std::mutex m;
  static HGDIOBJ stock[DC_PEN + 1] = {};
  if (index < 0 || index > DC_PEN) return nullptr;
  std::lock_guard lock(m);
  if (!stock[index]) stock[index] = MakeStock(index);
  return stock[index];
}

BOOL DeleteObject(HGDIOBJ object) {
  ObjectBase* o = Lookup(object);
  if (!o) return FALSE;
  if (o->Stock) return TRUE;
  // Deleting a selected object would leave the DC drawing with freed memory.
  if (o->Holds > 0) return FALSE;
  gdi::DeletePendingObject(o);
  return TRUE;
}

void gdi::DeleteWhenReleased(HGDIOBJ Object) {
  ObjectBase* o = Lookup(Object);
  if (!o || o->Stock) return;
  if (o->Holds > 0)
    o->DeletePending = true;
  else
    DeletePendingObject(o);
}

void gdi::DeletePendingObject(ObjectBase* Object) {
  auto* handle = dynamic_cast<HGDIOBJ__*>(Object);
  Forget(handle);
  delete handle;
}

DWORD GetObjectType(HGDIOBJ object) {
  if (ObjectBase* o = Lookup(object)) return DWORD(o->Kind);
  return 0;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
  ObjectBase* o = Lookup(object);
  if (!o) return 0;
  auto put = [&](const auto& value) {
    using V = std::decay_t<decltype(value)>;
    if (!buffer) return int(sizeof(V));
    if (size < int(sizeof(V))) return 0;
    *static_cast<V*>(buffer) = value;
    return int(sizeof(V));
  };
  switch (o->Kind) {
    case OBJ_PEN: return put(static_cast<PenObj*>(o)->Log);
    case OBJ_BRUSH: return put(static_cast<BrushObj*>(o)->Log);
    case OBJ_FONT: return put(static_cast<FontObj*>(o)->Log);
    case OBJ_BITMAP: {
      auto* b = static_cast<BitmapObj*>(o);
      BITMAP bm;
      bm.bmWidth = b->Width;
      bm.bmHeight = b->Height;
      bm.bmBitsPixel = b->Mono ? 1 : 32;
      bm.bmWidthBytes = b->Mono ? ((b->Width + 15) / 16) * 2 : b->Width * 4;
      bm.bmBits = b->Dib ? b->Pixels.data() : nullptr;
      return put(bm);
    }
    default: return 0;
  }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
  DcObj* d = LookupDc(dc);
  if (!d) return nullptr;
  switch (kind) {
    case OBJ_PEN: return d->S.Pen.get();
    case OBJ_BRUSH: return d->S.Brush.get();
    case OBJ_FONT: return d->S.Font.get();
    case OBJ_BITMAP: return d->S.Bitmap.get();
    default: return nullptr;
  }
}

// ==== Device contexts ==========================================================================
namespace {
DcObj* NewDc(bool memory) {
  auto* d = new DcObj();
  d->Memory = memory;
  d->S.Pen = Held<PenObj>(static_cast<PenObj*>(GetStockObject(BLACK_PEN)));
  d->S.Brush = Held<BrushObj>(static_cast<BrushObj*>(GetStockObject(WHITE_BRUSH)));
  d->S.Font = Held<FontObj>(static_cast<FontObj*>(GetStockObject(SYSTEM_FONT)));
  if (memory) d->S.Bitmap = Held<BitmapObj>(static_cast<BitmapObj*>(DefaultBitmap()));
  RegisterObject(static_cast<HDC>(d));
  return d;
}
}  // namespace

HDC CreateCompatibleDC(HDC) { return NewDc(true); }

HDC CreateRecordingDC(std::shared_ptr<TRecordingDevice> device) {
  DcObj* d = NewDc(false);
  d->Recorder = std::move(device);
  return d;
}

TRecordingDevice* GetRecordingDevice(HDC dc) {
  DcObj* d = LookupDc(dc);
  return d ? d->Recorder.get() : nullptr;
}

BOOL DeleteDC(HDC dc) {
  DcObj* d = LookupDc(dc);
  if (!d || (!d->Memory && !d->Recorder)) return FALSE;
  Forget(dc);
  delete d;
  return TRUE;
}

HDC GetDC(HWND window) {
  static DcObj* screen = NewDc(false);
  if (!window) return screen;
  const WindowDcProvider& p = GetWindowDcProvider();
  return p.Get ? p.Get(window) : nullptr;
}

int ReleaseDC(HWND window, HDC dc) {
  DcObj* d = LookupDc(dc);
  if (!d) return 0;
  if (d->Memory) {
    const WindowDcProvider& p = GetWindowDcProvider();
    return p.Release ? p.Release(window, dc) : 0;
  }
  d->S = DcState{};  // a released screen DC starts afresh on the next GetDC
  d->S.Pen = Held<PenObj>(static_cast<PenObj*>(GetStockObject(BLACK_PEN)));
  d->S.Brush = Held<BrushObj>(static_cast<BrushObj*>(GetStockObject(WHITE_BRUSH)));
  d->S.Font = Held<FontObj>(static_cast<FontObj*>(GetStockObject(SYSTEM_FONT)));
  d->Saved.clear();
  return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DcObj* d = LookupDc(dc);
  ObjectBase* o = Lookup(object);
  if (!d || !o) return nullptr;
  switch (o->Kind) {
    case OBJ_PEN: {
      HGDIOBJ old = d->S.Pen.get();
      d->S.Pen = Held<PenObj>(AsPen(object));
      return old;
    }
    case OBJ_BRUSH: {
      HGDIOBJ old = d->S.Brush.get();
      d->S.Brush = Held<BrushObj>(AsBrush(object));
      return old;
    }
    case OBJ_FONT: {
      HGDIOBJ old = d->S.Font.get();
      d->S.Font = Held<FontObj>(AsFont(object));
      return old;
    }
    case OBJ_BITMAP: {
      auto* b = AsBitmap(object);
      if (!d->Memory || (b->SelectedInto && b->SelectedInto != d && !b->Stock)) return nullptr;
      HGDIOBJ old = d->S.Bitmap.get();
      d->S.Bitmap = Held<BitmapObj>(b);
      if (!b->Stock) b->SelectedInto = d;
      d->Area.reset();
      d->S.Clip.reset();  // a new surface starts without a clip
      return old;
    }
    case OBJ_REGION: {
      // Selecting a region selects a copy as the clip; the result is the region's complexity.
      int result = SelectClipRgn(dc, static_cast<HRGN>(object));
      return reinterpret_cast<HGDIOBJ>(intptr_t(result));
    }
    default: return nullptr;
  }
}

int SaveDC(HDC dc) {
  DcObj* d = LookupDc(dc);
  if (!d) return 0;
  d->Saved.push_back(d->S);
  return int(d->Saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  int level = saved < 0 ? int(d->Saved.size()) + saved + 1 : saved;
  if (level < 1 || level > int(d->Saved.size())) return FALSE;
  d->S = std::move(d->Saved[size_t(level - 1)]);
  d->Saved.resize(size_t(level - 1));
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  DcObj* d = LookupDc(dc);
  if (!d) return 0;
  if (d->Recorder) return d->Recorder->GetCaps(index);
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case HORZSIZE: return GetSystemMetrics(SM_CXSCREEN) * 254 / 960;
    case VERTSIZE: return GetSystemMetrics(SM_CYSCREEN) * 254 / 960;
    case BITSPIXEL: return (d->Memory && d->S.Bitmap && d->S.Bitmap->Mono) ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case ASPECTX:
    case ASPECTY: return 36;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return 0x7E99;
    default: return 0;
  }
}

COLORREF GetNearestColor(HDC dc, COLORREF color) {
  DcObj* d = LookupDc(dc);
  if (!d) return CLR_INVALID;
  bool mono = d->Memory && d->S.Bitmap && d->S.Bitmap->Mono;
  uint32_t p = ToPixel(color & 0xFFFFFF);
  return ToColorRef(mono ? MonoPixel(p) : p);
}

// ---- Simple state ------------------------------------------------------------------------------
namespace {
template <class T, class V>
T Exchange(HDC dc, V DcState::*field, V value, T failure) {
  DcObj* d = LookupDc(dc);
  if (!d) return failure;
  V old = d->S.*field;
  d->S.*field = value;
  return T(old);
}
template <class T, class V>
T Read(HDC dc, V DcState::*field, T failure) {
  DcObj* d = LookupDc(dc);
  return d ? T(d->S.*field) : failure;
}
}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF c) { return Exchange(dc, &DcState::TextColor, c, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return Read(dc, &DcState::TextColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF c) { return Exchange(dc, &DcState::BkColor, c, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return Read(dc, &DcState::BkColor, CLR_INVALID); }
COLORREF SetDCBrushColor(HDC dc, COLORREF c) { return Exchange(dc, &DcState::DcBrushColor, c, CLR_INVALID); }
COLORREF SetDCPenColor(HDC dc, COLORREF c) { return Exchange(dc, &DcState::DcPenColor, c, CLR_INVALID); }
int SetBkMode(HDC dc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(dc, &DcState::BkMode, mode, 0);
}
int GetBkMode(HDC dc) { return Read(dc, &DcState::BkMode, 0); }
int SetROP2(HDC dc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return Exchange(dc, &DcState::Rop2, mode, 0);
}
int GetROP2(HDC dc) { return Read(dc, &DcState::Rop2, 0); }
int SetPolyFillMode(HDC dc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return Exchange(dc, &DcState::PolyFillMode, mode, 0);
}
int GetPolyFillMode(HDC dc) { return Read(dc, &DcState::PolyFillMode, 0); }
int SetStretchBltMode(HDC dc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange(dc, &DcState::StretchMode, mode, 0);
}
int GetStretchBltMode(HDC dc) { return Read(dc, &DcState::StretchMode, 0); }
int GetMapMode(HDC dc) { return Read(dc, &DcState::MapMode, 0); }

namespace {
BOOL SetPoint(HDC dc, POINT DcState::*field, POINT value, POINT* old) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  if (old) *old = d->S.*field;
  d->S.*field = value;
  return TRUE;
}
BOOL GetPoint(HDC dc, POINT DcState::*field, POINT* out) {
  DcObj* d = LookupDc(dc);
  if (!d || !out) return FALSE;
  *out = d->S.*field;
  return TRUE;
}
// Extents only count in MM_ANISOTROPIC and MM_ISOTROPIC; zero extents are refused.
BOOL SetExtent(HDC dc, SIZE DcState::*field, SIZE value, SIZE* old) {
  DcObj* d = LookupDc(dc);
  if (!d || value.cx == 0 || value.cy == 0) return FALSE;
  if (old) *old = d->S.*field;
  if (d->S.MapMode == MM_TEXT) return TRUE;
  d->S.*field = value;
  if (d->S.MapMode == MM_ISOTROPIC) {
    // Same scale on both axes: shrink the viewport extent that would stretch more.
    SIZE& v = d->S.ViewportExt;
    const SIZE& w = d->S.WindowExt;
    double sx = std::abs(double(v.cx) / w.cx), sy = std::abs(double(v.cy) / w.cy);
    double s = std::min(sx, sy);
    v.cx = int(std::lround(s * std::abs(w.cx))) * (v.cx < 0 ? -1 : 1) * (w.cx < 0 ? -1 : 1);
    v.cy = int(std::lround(s * std::abs(w.cy))) * (v.cy < 0 ? -1 : 1) * (w.cy < 0 ? -1 : 1);
  }
  return TRUE;
}
BOOL GetExtent(HDC dc, SIZE DcState::*field, SIZE* out) {
  DcObj* d = LookupDc(dc);
  if (!d || !out) return FALSE;
  *out = d->S.*field;
  return TRUE;
}
}  // namespace

int SetMapMode(HDC dc, int mode) {
  DcObj* d = LookupDc(dc);
  if (!d || (mode != MM_TEXT && mode != MM_ANISOTROPIC && mode != MM_ISOTROPIC)) return 0;
  int old = d->S.MapMode;
  d->S.MapMode = mode;
  if (mode == MM_TEXT) {
    d->S.WindowExt = {1, 1};
    d->S.ViewportExt = {1, 1};
  }
  return old;
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) { return SetPoint(dc, &DcState::WindowOrg, {x, y}, old); }
BOOL GetWindowOrgEx(HDC dc, POINT* org) { return GetPoint(dc, &DcState::WindowOrg, org); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) { return SetPoint(dc, &DcState::ViewportOrg, {x, y}, old); }
BOOL GetViewportOrgEx(HDC dc, POINT* org) { return GetPoint(dc, &DcState::ViewportOrg, org); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  return SetWindowOrgEx(dc, d->S.WindowOrg.X + dx, d->S.WindowOrg.Y + dy, old);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  return SetViewportOrgEx(dc, d->S.ViewportOrg.X + dx, d->S.ViewportOrg.Y + dy, old);
}
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* old) { return SetExtent(dc, &DcState::WindowExt, {x, y}, old); }
BOOL GetWindowExtEx(HDC dc, SIZE* ext) { return GetExtent(dc, &DcState::WindowExt, ext); }
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* old) { return SetExtent(dc, &DcState::ViewportExt, {x, y}, old); }
BOOL GetViewportExtEx(HDC dc, SIZE* ext) { return GetExtent(dc, &DcState::ViewportExt, ext); }
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old) { return SetPoint(dc, &DcState::BrushOrg, {x, y}, old); }
BOOL GetBrushOrgEx(HDC dc, POINT* org) { return GetPoint(dc, &DcState::BrushOrg, org); }

BOOL LPtoDP(HDC dc, POINT* points, int count) {
  DcObj* d = LookupDc(dc);
  if (!d || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToDevice(d->S, points[i]);
  return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
  DcObj* d = LookupDc(dc);
  if (!d || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToLogical(d->S, points[i]);
  return TRUE;
}

TPixelBuffer GetBitmapPixels(HBITMAP bitmap) {
  BitmapObj* b = AsBitmap(bitmap);
  if (!b || b->Stock) return {};
  b->Reveal();
  return {b->Pixels.data(), b->Width, b->Height, b->Width, b->Mono};
}

namespace {

// The bitmap rows that DIB scan lines start .. start + lines - 1 stand for, in scan-line order;
// empty when the header does not fit the bitmap.
std::vector<uint32_t*> DibRows(const TPixelBuffer& p, UINT start, UINT lines, const BITMAPINFO* info) {
  if (!p.Bits || p.Monochrome || !info) return {};
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth != p.Width) return {};
  bool topDown = h.biHeight < 0;
  UINT height = UINT(std::min<int64_t>(std::abs(int64_t(h.biHeight)), p.Height));
  std::vector<uint32_t*> rows;
  for (UINT line = start; line < height && line - start < lines; ++line) {
    UINT y = topDown ? line : height - 1 - line;
    rows.push_back(p.Bits + size_t(y) * size_t(p.Stride));
  }
  return rows;
}

}  // namespace

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
  TPixelBuffer p = GetBitmapPixels(bitmap);
  if (!p.Bits || !info) return 0;
  if (!bits) {
    info->bmiHeader = BITMAPINFOHEADER{};
    info->bmiHeader.biWidth = p.Width;
    info->bmiHeader.biHeight = p.Height;
    info->bmiHeader.biSizeImage = DWORD(p.Width) * DWORD(p.Height) * 4;
    return p.Height;
  }
  std::vector<uint32_t*> rows = DibRows(p, start, lines, info);
  auto* out = static_cast<uint32_t*>(bits);
  for (uint32_t* row : rows) out = std::copy(row, row + p.Width, out);
  return int(rows.size());
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  if (!bits) return 0;
  TPixelBuffer p = GetBitmapPixels(bitmap);
  std::vector<uint32_t*> rows = DibRows(p, start, lines, info);
  const auto* in = static_cast<const uint32_t*>(bits);
  for (uint32_t* row : rows) {
    std::copy(in, in + p.Width, row);
    in += p.Width;
  }
  return int(rows.size());
}

HBITMAP GetDCBitmap(HDC dc) {
  DcObj* d = LookupDc(dc);
  return d && d->S.Bitmap ? d->S.Bitmap.get() : nullptr;
}

bool SaveBitmapAsPng(HBITMAP bitmap, const String& fileName) {
  TPixelBuffer px = GetBitmapPixels(bitmap);
  return backend::SavePng({px.Bits, px.Width, px.Height, px.Stride}, fileName);
}
