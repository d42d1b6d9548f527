// Recording device contexts and enhanced metafiles: what the records keep, and their playback on
// pixels (any DC) and into PDF pages (as vectors).

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/graphics/GdiInternal.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MetafileRecorder.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"

using namespace gdi;

// ==== Recording ======================================================================================
std::vector<ENHMETARECORD> TRecordingDevice::Take() {
  state_.reset();
  previous_.reset();
  return std::exchange(records_, {});
}

namespace {

TMetaBrush BrushOf(const DcObj& d, const BrushObj& b) {
  TMetaBrush m;
  m.Log = b.Log;
  if (b.DcBrush) m.Log.lbColor = d.S.DcBrushColor;
  if (b.Log.lbStyle == BS_PATTERN) {
    m.Log.lbHatch = 0;  // the bitmap handle may not outlive the record; the pixels do
    m.Pattern = b.Pattern;
    m.PatternWidth = b.PatternWidth;
    m.PatternHeight = b.PatternHeight;
    m.PatternMono = b.PatternMono;
  }
  return m;
}

TMetaState Snapshot(const DcObj& d) {
  TMetaState s;
  static const HGDIOBJ dcPen = GetStockObject(DC_PEN);  // asked for under a lock
  const PenObj* pen = d.S.Pen.get();
  s.Pen = pen->Log;
  if (pen == dcPen) s.Pen.lopnColor = d.S.DcPenColor;
  s.Pen.lopnWidth = {std::max(1, ScaleX(d.S, pen->Log.lopnWidth.X)), 0};
  s.Brush = BrushOf(d, *d.S.Brush.get());
  s.Font = d.S.Font->Log;
  s.TextColor = d.S.TextColor;
  s.BkColor = d.S.BkColor;
  s.BkMode = d.S.BkMode;
  s.Rop2 = d.S.Rop2;
  s.PolyFillMode = d.S.PolyFillMode;
  s.StretchMode = d.S.StretchMode;
  s.BrushOrg = d.S.BrushOrg;
  s.Clip = d.S.Clip;
  return s;
}

bool IsBoxShape(DWORD type) {
  return type == EMR_RECTANGLE || type == EMR_ELLIPSE || type == EMR_ROUNDRECT || type == EMR_ARC ||
         type == EMR_CHORD || type == EMR_PIE;
}

TRect BoundsOf(const ENHMETARECORD& r) {
  TRect box;
  const size_t n = IsBoxShape(r.iType) ? 2 : r.Points.size();
  for (size_t i = 0; i < n; ++i) {
    const TRect pixel{r.Points[i].X, r.Points[i].Y, r.Points[i].X + 1, r.Points[i].Y + 1};
    UnionRect(box, box, pixel);
  }
  for (const RECT& q : r.Rects) UnionRect(box, box, q);
  return box;
}

// A normalized rectangle from a record's (x, y, width, height), mirrored boxes included.
TRect BoxRect(const std::vector<int>& v, size_t at) {
  int x = v[at], y = v[at + 1], w = v[at + 2], h = v[at + 3];
  if (w < 0) {
    x += w + 1;
    w = -w;
  }
  if (h < 0) {
    y += h + 1;
    h = -h;
  }
  return {x, y, x + w, y + h};
}

}  // namespace

namespace gdi {

void AddRecord(DcObj& dc, ENHMETARECORD r) {
  TRecordingDevice& device = *dc.Recorder;
  TMetaState state = Snapshot(dc);
  // Drawing mostly goes back and forth between two states (a table's frame lines and its cells'
  // texts), which each stay one shared state.
  if (!device.state_ || !(*device.state_ == state)) {
    if (device.previous_ && *device.previous_ == state)
      std::swap(device.state_, device.previous_);
    else
      device.previous_ = std::exchange(device.state_, std::make_shared<const TMetaState>(std::move(state)));
  }
  r.State = device.state_;
  if (IsRectEmpty(r.rclBounds)) r.rclBounds = BoundsOf(r);
  device.records_.push_back(std::move(r));
}

std::vector<int> DeviceBox(const DcState& s, int x, int y, int w, int h) {
  if (w < 0) ++x;
  if (h < 0) ++y;
  const POINT a = ToDevice(s, {x, y}), b = ToDevice(s, {x + w, y + h});
  const int dw = b.X - a.X, dh = b.Y - a.Y;
  return {dw < 0 ? a.X - 1 : a.X, dh < 0 ? a.Y - 1 : a.Y, dw, dh};
}

ENHMETARECORD AreaRecord(const DcObj& dc, const RegionData& area, const BrushObj* brush, uint32_t pixel, int rop2) {
  ENHMETARECORD r{EMR_FILLRGN};
  for (const TRect& q : area.GetRects()) r.Rects.push_back(q);
  COLORREF color = ToColorRef(pixel & kRgbMask);
  if (brush) {
    TMetaBrush b = BrushOf(dc, *brush);
    if (b.Log.lbStyle == BS_SOLID)
      color = b.Log.lbColor & 0xFFFFFF;
    else
      r.Brush = std::make_shared<const TMetaBrush>(std::move(b));
  }
  r.Values = {rop2, int(color)};
  return r;
}

ENHMETARECORD BlitRecord(DWORD type, const DcObj& dst, int x, int y, int w, int h, const DcObj* src, int xs, int ys,
                         int ws, int hs, std::vector<int> extra) {
  ENHMETARECORD r{type};
  r.Values = DeviceBox(dst.S, x, y, w, h);
  r.rclBounds = BoxRect(r.Values, 0);
  if (!src) {
    r.Values.insert(r.Values.end(), {0, 0, 0, 0});
  } else {
    // Only the pixels the transfer reads are kept; the source box moves with them.
    BitmapObj part(0, 0, src->S.Bitmap->Mono);
    const BitmapObj& b = *SourcePixels(src, part);
    std::vector<int> box = DeviceBox(src->S, xs, ys, ws, hs);
    TRect used;
    IntersectRect(used, BoxRect(box, 0), TRect{0, 0, b.Width, b.Height});
    auto copy = std::make_shared<TMetaBitmap>();
    copy->Width = used.GetWidth();
    copy->Height = used.GetHeight();
    copy->Mono = b.Mono;
    copy->BkColor = src->S.BkColor;
    for (int row = used.Top; row < used.Bottom; ++row) {
      const uint32_t* from = &b.Pixels[size_t(row) * size_t(b.Width) + size_t(used.Left)];
      copy->Pixels.insert(copy->Pixels.end(), from, from + used.GetWidth());
    }
    r.Bitmap = std::move(copy);
    r.Values.insert(r.Values.end(), {box[0] - used.Left, box[1] - used.Top, box[2], box[3]});
  }
  r.Values.insert(r.Values.end(), extra.begin(), extra.end());
  return r;
}

}  // namespace gdi

// ==== Metafile device contexts ==========================================================================
namespace {

// A metafile DC answers capabilities as its reference device did when it was made.
class MetafileDevice final : public TRecordingDevice {
public:
  MetafileDevice(HDC reference, SIZE surface) : surface_(surface) {
    for (int i = 0; i < int(caps_.size()); ++i) caps_[size_t(i)] = GetDeviceCaps(reference, i);
    caps_[TECHNOLOGY] = DT_METAFILE;
  }
  int GetCaps(int index) const override { return index >= 0 && index < int(caps_.size()) ? caps_[size_t(index)] : 0; }
  SIZE GetSurface() const override { return surface_; }

private:
  std::array<int, PHYSICALOFFSETY + 1> caps_{};
  SIZE surface_;
};

HDC NewMetafileDC(HDC reference, SIZE surface) {
  if (!reference) reference = GetDC(nullptr);
  if (!LookupDc(reference)) return nullptr;
  if (surface.cx <= 0 || surface.cy <= 0)
    surface = {GetDeviceCaps(reference, HORZRES), GetDeviceCaps(reference, VERTRES)};
  return CreateRecordingDC(std::make_shared<MetafileDevice>(reference, surface));
}

struct MetaFileObj final : HENHMETAFILE__, ObjectBase {
  MetaFileObj() : ObjectBase(OBJ_ENHMETAFILE) {}
  std::vector<ENHMETARECORD> Records;
  SIZE Size;
};

MetaFileObj* AsMetaFile(HENHMETAFILE h) { return dynamic_cast<MetaFileObj*>(Lookup(h)); }

}  // namespace

HDC CreateEnhMetaFile(HDC reference, const String& fileName, const RECT* frame, const String&) {
  if (!fileName.empty()) return nullptr;
  SIZE surface{};
  if (frame) {
    HDC ref = reference ? reference : GetDC(nullptr);
    surface = {frame->GetWidth() * GetDeviceCaps(ref, LOGPIXELSX) / 2540,
               frame->GetHeight() * GetDeviceCaps(ref, LOGPIXELSY) / 2540};
  }
  return NewMetafileDC(reference, surface);
}

HENHMETAFILE CloseEnhMetaFile(HDC dc) {
  TRecordingDevice* device = GetRecordingDevice(dc);
  if (!dynamic_cast<MetafileDevice*>(device)) return nullptr;
  auto* m = Register(new MetaFileObj());
  m->Size = device->GetSurface();
  m->Records = device->Take();
  DeleteDC(dc);
  return m;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) { return AsMetaFile(metafile) ? DeleteObject(metafile) : FALSE; }

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
  MetaFileObj* m = AsMetaFile(metafile);
  if (!LookupDc(dc) || !m || !rect) return FALSE;
  PlayRecords(dc, m->Records, m->Size, *rect);
  return TRUE;
}

BOOL EnumEnhMetaFile(HENHMETAFILE metafile, const std::function<bool(const ENHMETARECORD&)>& proc) {
  MetaFileObj* m = AsMetaFile(metafile);
  if (!m || !proc) return FALSE;
  for (const ENHMETARECORD& r : m->Records)
    if (!proc(r)) return FALSE;
  return TRUE;
}

SIZE GetEnhMetaFileSize(HENHMETAFILE metafile) {
  MetaFileObj* m = AsMetaFile(metafile);
  return m ? m->Size : SIZE{};
}

// ==== Playback on pixels =================================================================================
namespace {

// Records are drawn through the DC's own functions with a mapping from the recording surface to
// the destination rectangle, or, for areas and text, by the painters behind them. The player sets
// the DC's mapping up: its maker saves the DC before and restores it after, and keeps the drawing
// objects the player selects alive until the DC is restored.
class RasterPlayer {
public:
  using TObjects = std::vector<std::unique_ptr<ObjectBase>>;
  RasterPlayer(HDC dc, SIZE surface, const TRect& dest, TObjects& owned) : owned_(owned), dc_(dc), d_(LookupDc(dc)) {
    const TRect box = ToDeviceRect(d_->S, dest);
    base_ = d_->S.Clip;
    DcState& s = d_->S;
    s.MapMode = MM_ANISOTROPIC;
    s.WindowOrg = {0, 0};
    s.ViewportOrg = box.GetTopLeft();
    const bool sized = surface.cx > 0 && surface.cy > 0;
    s.WindowExt = sized ? surface : SIZE{1, 1};
    s.ViewportExt = sized ? SIZE{box.GetWidth(), box.GetHeight()} : SIZE{1, 1};
    if (s.ViewportExt.cx == 0 || s.ViewportExt.cy == 0) s.ViewportExt = s.WindowExt;
    scaled_ = !(s.WindowExt == s.ViewportExt);
    sx_ = double(s.ViewportExt.cx) / s.WindowExt.cx;
    sy_ = double(s.ViewportExt.cy) / s.WindowExt.cy;
  }
  void Play(const ENHMETARECORD& r) {
    if (r.State.get() != applied_) Apply(*r.State);
    const auto& p = r.Points;
    switch (r.iType) {
      case EMR_LINETO:
        MoveToEx(dc_, p[0].X, p[0].Y, nullptr);
        LineTo(dc_, p[1].X, p[1].Y);
        break;
      case EMR_POLYLINE: Polyline(dc_, p.data(), int(p.size())); break;
      case EMR_POLYGON: Polygon(dc_, p.data(), int(p.size())); break;
      case EMR_RECTANGLE: Rectangle(dc_, p[0].X, p[0].Y, p[1].X, p[1].Y); break;
      case EMR_ELLIPSE: Ellipse(dc_, p[0].X, p[0].Y, p[1].X, p[1].Y); break;
      case EMR_ROUNDRECT: RoundRect(dc_, p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y); break;
      case EMR_ARC: Arc(dc_, p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y, p[3].X, p[3].Y); break;
      case EMR_PIE: Pie(dc_, p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y, p[3].X, p[3].Y); break;
      case EMR_CHORD: Chord(dc_, p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y, p[3].X, p[3].Y); break;
      case EMR_SETPIXELV: SetPixelV(dc_, p[0].X, p[0].Y, COLORREF(r.Values[0])); break;
      case EMR_FILLRGN: Area(r); break;
      case EMR_GRADIENTFILL: Gradient(r); break;
      case EMR_EXTTEXTOUTW: Text(r); break;
      default: Blit(r); break;
    }
  }

private:
  void Apply(const TMetaState& s) {
    applied_ = &s;
    auto pen = std::make_unique<PenObj>();
    pen->Log = s.Pen;
    d_->S.Pen = Held<PenObj>(pen.get());
    owned_.push_back(std::move(pen));
    auto brush = MakeBrush(s.Brush);
    d_->S.Brush = Held<BrushObj>(brush.get());
    owned_.push_back(std::move(brush));
    auto font = std::make_unique<FontObj>();
    font->Log = s.Font;
    if (scaled_) {
      const int height = s.Font.lfHeight == 0 ? -12 : s.Font.lfHeight;
      const int scaledHeight = int(std::lround(height * sy_));
      font->Log.lfHeight = scaledHeight != 0 ? scaledHeight : (height < 0 ? -1 : 1);
    }
    d_->S.Font = Held<FontObj>(font.get());
    owned_.push_back(std::move(font));
    d_->S.TextColor = s.TextColor;
    d_->S.BkColor = s.BkColor;
    d_->S.BkMode = s.BkMode;
    d_->S.Rop2 = s.Rop2;
    d_->S.PolyFillMode = s.PolyFillMode;
    d_->S.StretchMode = s.StretchMode;
    d_->S.BrushOrg = ToDevice(d_->S, s.BrushOrg);
    d_->S.Clip = base_;
    if (s.Clip) d_->S.Clip = base_ ? RegionData::Combine(*base_, Place(*s.Clip), RegionData::Op::And) : Place(*s.Clip);
  }

  static std::unique_ptr<BrushObj> MakeBrush(const TMetaBrush& m) {
    auto b = std::make_unique<BrushObj>();
    b->Log = m.Log;
    b->Pattern = m.Pattern;
    b->PatternWidth = m.PatternWidth;
    b->PatternHeight = m.PatternHeight;
    b->PatternMono = m.PatternMono;
    return b;
  }

  // An area of the recording surface on the destination.
  RegionData Place(const RegionData& area) const {
    if (!scaled_) {
      RegionData out = area;
      const POINT o = ToDevice(d_->S, {0, 0});
      out.Offset(o.X, o.Y);
      return out;
    }
    RegionData out;
    for (const TRect& r : area.GetRects())
      out = RegionData::Combine(out, RegionData(ToDeviceRect(d_->S, r)), RegionData::Op::Or);
    return out;
  }

  void Area(const ENHMETARECORD& r) {
    RegionData area;
    for (const RECT& q : r.Rects) area = RegionData::Combine(area, RegionData(q), RegionData::Op::Or);
    const RegionData placed = Place(area);
    if (r.Brush) {
      std::unique_ptr<BrushObj> brush = MakeBrush(*r.Brush);
      PaintArea(d_, placed, brush.get(), r.Values[0]);
    } else {
      PaintSolid(d_, placed, ToPixel(COLORREF(r.Values[1])), r.Values[0]);
    }
  }

  void Gradient(const ENHMETARECORD& r) {
    std::vector<TRIVERTEX> vertices;
    for (size_t i = 1; i + 4 < r.Values.size(); i += 5) {
      const int* v = &r.Values[i];
      vertices.push_back({v[0], v[1], USHORT(v[2]), USHORT(v[3]), USHORT(v[4]), 0});
    }
    std::vector<GRADIENT_RECT> mesh;
    for (ULONG i = 0; i + 1 < vertices.size(); i += 2) mesh.push_back({i, i + 1});
    GradientFill(dc_, vertices.data(), ULONG(vertices.size()), mesh.data(), ULONG(mesh.size()), ULONG(r.Values[0]));
  }

  void Text(const ENHMETARECORD& r) {
    const std::u32string text = ToUtf32(r.Text);
    std::vector<int> advances = r.Values;
    if (scaled_) {
      // Positions are scaled, not advances, so that rounding does not add up along the run.
      int pos = 0;
      for (size_t i = 0; i < r.Values.size(); ++i) {
        const int from = int(std::lround(pos * sx_));
        pos += r.Values[i];
        advances[i] = int(std::lround(pos * sx_)) - from;
      }
    }
    GlyphRun run;
    run.Text = &text;
    run.Advances = &advances;
    run.Natural = r.Natural && !scaled_;
    run.Ref = ToDevice(d_->S, r.Points[0]);
    run.Shift = {int(std::lround(r.Points[1].X * sx_)), int(std::lround(r.Points[1].Y * sy_))};
    run.Angle = r.Angle;
    if (!r.Rects.empty()) run.Clip = ToDeviceRect(d_->S, r.Rects[0]);
    PaintGlyphs(d_, run);
  }

  void Blit(const ENHMETARECORD& r) {
    const auto& v = r.Values;
    if (!r.Bitmap) {
      PatBlt(dc_, v[0], v[1], v[2], v[3], DWORD(v[8]));
      return;
    }
    const TMetaBitmap& bm = *r.Bitmap;
    if (bm.Width == 0 || bm.Height == 0) return;
    HBITMAP bmp = CreateBitmap(bm.Width, bm.Height, 1, bm.Mono ? 1 : 32, nullptr);
    AsBitmap(bmp)->Pixels.assign(bm.Pixels.begin(), bm.Pixels.end());
    TBitmapDC memory(bmp, TSelectedObject::soOwned);
    HDC src = memory.GetHandle();
    SetBkColor(src, bm.BkColor);
    if (r.iType == EMR_ALPHABLEND) {
      const BLENDFUNCTION blend{BYTE(v[8]), BYTE(v[8] >> 8), BYTE(v[8] >> 16), BYTE(v[8] >> 24)};
      AlphaBlend(dc_, v[0], v[1], v[2], v[3], src, v[4], v[5], v[6], v[7], blend);
    } else if (r.iType == EMR_TRANSPARENTBLT) {
      TransparentBlt(dc_, v[0], v[1], v[2], v[3], src, v[4], v[5], v[6], v[7], UINT(v[8]));
    } else {
      StretchBlt(dc_, v[0], v[1], v[2], v[3], src, v[4], v[5], v[6], v[7], DWORD(v[8]));
    }
  }

  TObjects& owned_;
  HDC dc_;
  DcObj* d_;
  std::optional<RegionData> base_;
  bool scaled_ = false;
  double sx_ = 1, sy_ = 1;
  const TMetaState* applied_ = nullptr;
};

}  // namespace

void PlayRecords(HDC dc, const std::vector<ENHMETARECORD>& records, SIZE surface, const RECT& rect) {
  if (!LookupDc(dc)) return;
  RasterPlayer::TObjects selected;  // destroyed after the DC no longer holds them
  const int saved = SaveDC(dc);
  auto restore = Finally([&] { RestoreDC(dc, saved); });
  RasterPlayer player(dc, surface, rect, selected);
  for (const ENHMETARECORD& r : records) player.Play(r);
}

// ==== Playback into PDF pages ============================================================================
namespace {

using Figure = std::vector<backend::PointF>;

uint32_t Rgb(COLORREF c) { return ToPixel(c & 0xFFFFFF); }

// Points on the ellipse inscribed in the box, counter-clockwise (as seen) from angle a0 by sweep.
Figure ArcPoints(double l, double t, double r, double b, double a0, double sweep) {
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  const int steps = std::max(8, int(std::ceil(sweep / kTwoPi * 96)));
  Figure f;
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + sweep * i / steps;
    f.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
  }
  return f;
}

class PdfPlayer {
public:
  PdfPlayer(backend::PdfDocument& pdf, POINT offset) : pdf_(pdf), off_(offset) {}

  void Play(const ENHMETARECORD& r) {
    std::optional<std::vector<TRect>> clip = ClipOf(r);
    if (!clip) return;
    const TMetaState& s = *r.State;
    const auto& p = r.Points;
    if (r.iType == EMR_LINETO || r.iType == EMR_POLYLINE) {
      AddLine(Centres(p), PenOf(s), std::move(*clip));
      return;
    }
    FlushLines();
    // A text sets the clip itself: it needs none where its ink lies inside.
    if (r.iType != EMR_EXTTEXTOUTW) pdf_.SetClip(*clip);
    switch (r.iType) {
      case EMR_POLYGON: Path({Centres(p)}, true, s, true); break;
      case EMR_RECTANGLE:
      case EMR_ELLIPSE:
      case EMR_ROUNDRECT:
      case EMR_ARC:
      case EMR_CHORD:
      case EMR_PIE: Shape(r, s); break;
      case EMR_SETPIXELV: Fill({Box({p[0].X, p[0].Y, p[0].X + 1, p[0].Y + 1})}, GetSolidColor(r.Values[0])); break;
      case EMR_FILLRGN: Area(r, s); break;
      case EMR_GRADIENTFILL: Gradient(r); break;
      case EMR_EXTTEXTOUTW: Text(r, s, *clip); break;
      default: Blit(r, s); break;
    }
  }

  // Strokes the lines waiting, at the end of the records or before any other record.
  void FlushLines() {
    if (lines_.empty()) return;
    if (linesPen_) {
      pdf_.SetClip(linesClip_);
      pdf_.DrawPath(lines_, false, false, &*linesPen_, nullptr);
    }
    lines_.clear();
  }

private:
  // Lines drawn one after another in one pen and one clip (the frames of a table's cells) go out
  // as one path stroked once: each path the PDF writer draws costs more than its lines.
  void AddLine(Figure Line, std::optional<backend::VectorPen> Pen, std::vector<TRect> Clip) {
    if (!lines_.empty() && (Pen != linesPen_ || Clip != linesClip_)) FlushLines();
    lines_.push_back(std::move(Line));
    linesPen_ = Pen;
    linesClip_ = std::move(Clip);
  }

  // The state's clip and a text record's own clip, moved to the page (empty: none); nothing when
  // nothing shows.
  std::optional<std::vector<TRect>> ClipOf(const ENHMETARECORD& r) const {
    const std::optional<RegionData>& state = r.State->Clip;
    std::vector<TRect> rects;
    if (r.iType == EMR_EXTTEXTOUTW && !r.Rects.empty()) {
      // Most texts are clipped by their own rectangle alone, which needs no region made of it.
      const TRect own = r.Rects[0];
      if (!state && IsRectEmpty(own)) return std::nullopt;
      if (!state) {
        rects = {own};
      } else {
        const RegionData clip = RegionData::Combine(*state, RegionData(own), RegionData::Op::And);
        if (clip.IsEmpty()) return std::nullopt;
        rects = clip.GetRects();
      }
    } else if (state) {
      if (state->IsEmpty()) return std::nullopt;
      rects = state->GetRects();
    }
    for (TRect& q : rects) OffsetRect(q, off_.X, off_.Y);
    return rects;
  }

  backend::PointF At(double x, double y) const { return {x + off_.X, y + off_.Y}; }
  Figure Centres(const std::vector<POINT>& pts) const {
    Figure f;
    f.reserve(pts.size());
    for (const POINT& q : pts) f.push_back(At(q.X + 0.5, q.Y + 0.5));
    return f;
  }
  Figure Box(const TRect& r) const {
    return {At(r.Left, r.Top), At(r.Right, r.Top), At(r.Right, r.Bottom), At(r.Left, r.Bottom)};
  }
  Figure Moved(Figure f) const {
    for (auto& q : f) q = At(q.X, q.Y);
    return f;
  }

  static std::optional<backend::VectorPen> PenOf(const TMetaState& s) {
    const UINT style = s.Pen.lopnStyle & PS_STYLE_MASK;
    if (style == PS_NULL) return std::nullopt;
    return backend::VectorPen{Rgb(s.Pen.lopnColor), double(s.Pen.lopnWidth.X), style <= PS_DASHDOTDOT ? int(style) : 0};
  }
  static backend::VectorBrush GetSolidColor(int color) {
    backend::VectorBrush b;
    b.Color = Rgb(COLORREF(color));
    return b;
  }
  static std::optional<backend::VectorBrush> BrushOf(const TMetaBrush& m, const TMetaState& s) {
    if (m.Log.lbStyle == BS_NULL) return std::nullopt;
    backend::VectorBrush b = GetSolidColor(int(m.Log.lbColor & 0xFFFFFF));
    if (m.Log.lbStyle == BS_HATCHED) {
      b.Hatch = int(m.Log.lbHatch);
      b.OpaqueBackground = s.BkMode == OPAQUE;
      b.Background = Rgb(s.BkColor);
    } else if (m.Log.lbStyle == BS_PATTERN) {
      b.Pattern = m.Pattern;
      b.PatternWidth = m.PatternWidth;
      b.PatternHeight = m.PatternHeight;
      if (m.PatternMono)
        for (uint32_t& px : b.Pattern) px = (px & kRgbMask) ? Rgb(s.BkColor) : Rgb(s.TextColor);
    }
    return b;
  }

  void Path(const std::vector<Figure>& figures, bool closed, const TMetaState& s, bool fill) {
    auto pen = PenOf(s);
    auto brush = fill ? BrushOf(s.Brush, s) : std::nullopt;
    pdf_.DrawPath(figures, closed, s.PolyFillMode == WINDING, pen ? &*pen : nullptr, brush ? &*brush : nullptr);
  }
  void Fill(const std::vector<Figure>& figures, const backend::VectorBrush& brush) {
    pdf_.DrawPath(figures, true, true, nullptr, &brush);
  }

  // Closed shapes: the outline runs through the centres of the edge pixels; without a pen the
  // shape is one pixel smaller on the right and bottom, as on pixels.
  void Shape(const ENHMETARECORD& r, const TMetaState& s) {
    const auto& p = r.Points;
    const bool pen = PenOf(s).has_value();
    const double in = pen ? 0.5 : 0, l = p[0].X + in, t = p[0].Y + in, rt = p[1].X - (pen ? 0.5 : 1),
                 b = p[1].Y - (pen ? 0.5 : 1);
    if (rt <= l || b <= t) return;
    Figure f;
    bool closed = true, fill = true;
    switch (r.iType) {
      case EMR_RECTANGLE: f = {{l, t}, {rt, t}, {rt, b}, {l, b}}; break;
      case EMR_ELLIPSE: f = ArcPoints(l, t, rt, b, 0, kTwoPi); break;
      case EMR_ROUNDRECT: f = RoundRectPoints(l, t, rt, b, p[2].X / 2.0, p[2].Y / 2.0); break;
      default: {
        const double cx = (l + rt) / 2, cy = (t + b) / 2;
        auto angle = [&](POINT q) {
          const double a = std::atan2(cy - (q.Y + 0.5), (q.X + 0.5) - cx);
          return a < 0 ? a + kTwoPi : a;
        };
        const double a0 = angle(p[2]);
        double sweep = std::fmod(angle(p[3]) - a0 + kTwoPi, kTwoPi);
        if (sweep == 0) sweep = kTwoPi;
        f = ArcPoints(l, t, rt, b, a0, sweep);
        if (r.iType == EMR_PIE) f.push_back({cx, cy});
        closed = fill = r.iType != EMR_ARC;
      }
    }
    Path({Moved(std::move(f))}, closed, s, fill);
  }

  static Figure RoundRectPoints(double l, double t, double r, double b, double rx, double ry) {
    rx = std::min(rx, (r - l) / 2);
    ry = std::min(ry, (b - t) / 2);
    Figure f;
    const double q = std::numbers::pi / 2;
    const struct {
      double cx, cy, a0;
    } corners[] = {{r - rx, t + ry, 0}, {l + rx, t + ry, q}, {l + rx, b - ry, 2 * q}, {r - rx, b - ry, 3 * q}};
    for (const auto& c : corners) {
      Figure arc = ArcPoints(c.cx - rx, c.cy - ry, c.cx + rx, c.cy + ry, c.a0, q);
      f.insert(f.end(), arc.begin(), arc.end());
    }
    return f;
  }

  void Area(const ENHMETARECORD& r, const TMetaState& s) {
    if (r.Values[0] != R2_COPYPEN) return;
    std::vector<Figure> figures;
    for (const RECT& q : r.Rects) figures.push_back(Box(q));
    if (!r.Brush) return Fill(figures, GetSolidColor(r.Values[1]));
    if (auto brush = BrushOf(*r.Brush, s)) Fill(figures, *brush);
  }

  void Gradient(const ENHMETARECORD& r) {
    // Each rectangle's ramp is painted by the raster engine and placed as an image.
    for (size_t i = 1; i + 9 < r.Values.size(); i += 10) {
      const int* v = &r.Values[i];
      TRect box{std::min(v[0], v[5]), std::min(v[1], v[6]), std::max(v[0], v[5]), std::max(v[1], v[6])};
      if (IsRectEmpty(box)) continue;
      HBITMAP bmp = CreateBitmap(box.GetWidth(), box.GetHeight(), 1, 32, nullptr);
      TBitmapDC memory(bmp, TSelectedObject::soOwned);
      HDC dc = memory.GetHandle();
      TRIVERTEX corners[2] = {{v[0] - box.Left, v[1] - box.Top, USHORT(v[2]), USHORT(v[3]), USHORT(v[4]), 0},
                              {v[5] - box.Left, v[6] - box.Top, USHORT(v[7]), USHORT(v[8]), USHORT(v[9]), 0}};
      GRADIENT_RECT mesh{0, 1};
      GradientFill(dc, corners, 2, &mesh, 1, ULONG(r.Values[0]));
      TPixelBuffer px = GetBitmapPixels(bmp);
      const backend::PointF at = At(box.Left, box.Top);
      pdf_.DrawImage({px.Bits, px.Width, px.Height, px.Stride}, false, 1, at.X, at.Y, box.GetWidth(), box.GetHeight());
    }
  }

  void Text(const ENHMETARECORD& r, const TMetaState& s, const std::vector<TRect>& clip) {
    // A state that differs in anything but the font (the lines between two texts) keeps the
    // engine font found for the text before.
    if (!font_ || !(font_->Log == s.Font)) {
      font_ = std::make_unique<FontObj>();
      font_->Log = s.Font;
    }
    const std::u32string text = ToUtf32(r.Text);
    std::vector<int> positions(text.size());
    int pos = 0;
    for (size_t i = 0; i < text.size() && i < r.Values.size(); ++i) {
      positions[i] = pos;
      pos += r.Values[i];
    }
    backend::TextRun run;
    run.Text = &text;
    run.Positions = positions.data();
    run.X = r.Points[0].X + off_.X;
    run.Y = r.Points[0].Y + off_.Y;
    run.Shift = r.Points[1];
    run.Color = Rgb(s.TextColor);
    run.AngleDegrees = r.Angle / 10.0;
    pdf_.DrawText(font_->GetEngine(true), run, clip);
  }

  void Blit(const ENHMETARECORD& r, const TMetaState& s) {
    const auto& v = r.Values;
    const TRect dest = BoxRect(v, 0);
    const backend::PointF at = At(dest.Left, dest.Top);
    if (!r.Bitmap) {
      const DWORD rop = DWORD(v[8]);
      if (rop == PATCOPY) {
        if (auto brush = BrushOf(s.Brush, s)) Fill({Box(dest)}, *brush);
      } else if (rop == BLACKNESS || rop == WHITENESS) {
        Fill({Box(dest)}, GetSolidColor(rop == BLACKNESS ? 0 : 0xFFFFFF));
      }
      return;
    }
    const TMetaBitmap& bm = *r.Bitmap;
    TRect src;
    IntersectRect(src, BoxRect(v, 4), TRect{0, 0, bm.Width, bm.Height});
    if (IsRectEmpty(src) || IsRectEmpty(dest)) return;
    std::vector<uint32_t> pixels;
    bool alpha = false;
    double opacity = 1;
    const uint32_t key = Rgb(COLORREF(v[8]));
    for (int y = src.Top; y < src.Bottom; ++y)
      for (int x = src.Left; x < src.Right; ++x) {
        uint32_t px = bm.Pixels[size_t(y) * size_t(bm.Width) + size_t(x)];
        if (bm.Mono) px = (px & kRgbMask) ? Rgb(s.BkColor) : Rgb(s.TextColor);
        if (r.iType == EMR_TRANSPARENTBLT) px = (px & kRgbMask) == key ? 0 : (px | 0xFF000000u);
        pixels.push_back(px);
      }
    if (r.iType == EMR_TRANSPARENTBLT) alpha = true;
    if (r.iType == EMR_ALPHABLEND) {
      alpha = (v[8] >> 24) & AC_SRC_ALPHA;
      opacity = ((v[8] >> 16) & 0xFF) / 255.0;
    }
    pdf_.DrawImage({pixels.data(), src.GetWidth(), src.GetHeight(), src.GetWidth()}, alpha, opacity, at.X, at.Y,
                   dest.GetWidth(), dest.GetHeight());
  }

  backend::PdfDocument& pdf_;
  POINT off_;
  std::vector<Figure> lines_;  // waiting to be stroked
  std::optional<backend::VectorPen> linesPen_;
  std::vector<TRect> linesClip_;
  std::unique_ptr<FontObj> font_;
};

}  // namespace

void PlayRecordsToPdf(backend::PdfDocument& pdf, const std::vector<ENHMETARECORD>& records, POINT offset) {
  PdfPlayer player(pdf, offset);
  for (const ENHMETARECORD& r : records) player.Play(r);
  player.FlushLines();
}

// ==== TMetafileCanvas ===================================================================================
VCL_IMPLEMENT_CLASS(TMetafileCanvas)

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice)
    : metafile_(AMetafile), dc_(NewMetafileDC(ReferenceDevice, {AMetafile->GetWidth(), AMetafile->GetHeight()})) {
  if (!dc_) throw EOutOfResources("Out of system resources");
  SetHandle(dc_);
}

TMetafileCanvas::~TMetafileCanvas() {
  SetHandle(nullptr);
  metafile_->Complete(GetRecordingDevice(dc_)->Take());
  DeleteDC(dc_);
}

// ==== TMetafile =========================================================================================
VCL_IMPLEMENT_CLASS(TMetafile)

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

void TMetafile::Clear() {
  records_.clear();
  width_ = height_ = 0;
  Changed(this);
}

void TMetafile::Complete(std::vector<TMetafileRecord> records) {
  records_ = std::move(records);
  TRect all;
  for (const TMetafileRecord& r : records_) UnionRect(all, all, r.rclBounds);
  if (width_ == 0) width_ = std::max(all.Right, 0);
  if (height_ == 0) height_ = std::max(all.Bottom, 0);
  Changed(this);
}

void TMetafile::SetWidth(Integer Value) {
  if (Value == width_) return;
  width_ = Value;
  Changed(this);
}

void TMetafile::SetHeight(Integer Value) {
  if (Value == height_) return;
  height_ = Value;
  Changed(this);
}

void TMetafile::Assign(TPersistent* Source) {
  if (!Source) return Clear();
  auto* m = dynamic_cast<TMetafile*>(Source);
  if (!m) return TGraphic::Assign(Source);
  if (m == this) return;
  records_ = m->records_;  // records are immutable once made; sharing their parts is safe
  width_ = m->width_;
  height_ = m->height_;
  Changed(this);
}

const TMetafileRecord& TMetafile::GetRecord(Integer Index) const {
  if (Index < 0 || Index >= GetRecordCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return records_[size_t(Index)];
}

void TMetafile::EnumRecords(const std::function<bool(const TMetafileRecord&)>& Proc) const {
  for (const TMetafileRecord& r : records_)
    if (!Proc(r)) return;
}

void TMetafile::LoadFromStream(TStream*) { throw EInvalidGraphic("Metafile files are not supported"); }

void TMetafile::SaveToStream(TStream*) { throw EInvalidGraphic("Metafile files are not supported"); }

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect) {
  PlayRecords(ACanvas->GetHandle(), records_, {width_, height_}, Rect);
}
