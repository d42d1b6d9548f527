// Metafiles: drawing calls recorded by a metafile canvas and played back scaled.

#include <cmath>

#include "platform/graphics/MetafileRecorder.h"
#include "platform/rtl/Streams.h"

void TMetafileRecorder::Add(TMetafileRecord record) {
  if (IsRectEmpty(record.Bounds)) record.Bounds = record.Rect;
  if (!state_) {
    auto state = std::make_shared<TMetafileState>();
    state->Pen.Assign(canvas_->GetPen());
    state->Brush.Assign(canvas_->GetBrush());
    state->Font.Assign(canvas_->GetFont());
    state_ = std::move(state);
  }
  record.State = state_;
  records_.push_back(std::move(record));
}

// ==== TMetafileCanvas ===================================================================================
VCL_IMPLEMENT_CLASS(TMetafileCanvas)

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice)
    : metafile_(AMetafile), dc_(CreateCompatibleDC(ReferenceDevice)),
      recording_(std::make_unique<TMetafileRecorder>(this)) {
  if (!dc_) throw EOutOfResources("Out of system resources");
  SetHandle(dc_);
  SetRecorder(recording_.get());
}

TMetafileCanvas::~TMetafileCanvas() {
  SetRecorder(nullptr);
  metafile_->Complete(recording_->Take());
  SetHandle(nullptr);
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
  for (const TMetafileRecord& r : records_) UnionRect(all, all, r.Bounds);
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

void TMetafile::LoadFromStream(TStream*) {
  throw EInvalidGraphic("Metafile files are not supported");
}

void TMetafile::SaveToStream(TStream*) {
  throw EInvalidGraphic("Metafile files are not supported");
}

namespace {

// Metafile coordinates to the target rectangle.
class Scaler {
public:
  Scaler(const TRect& target, Integer width, Integer height)
      : origin_(target.TopLeft()),
        sx_(width > 0 ? double(target.Width()) / width : 1.0),
        sy_(height > 0 ? double(target.Height()) / height : 1.0) {}
  TPoint Point(const TPoint& p) const {
    return {origin_.X + Integer(std::lround(p.X * sx_)), origin_.Y + Integer(std::lround(p.Y * sy_))};
  }
  TRect Rect(const TRect& r) const {
    TPoint a = Point(r.TopLeft()), b = Point(r.BottomRight());
    return {a.X, a.Y, b.X, b.Y};
  }
  std::vector<TPoint> Points(const std::vector<TPoint>& pts) const {
    std::vector<TPoint> out;
    for (const TPoint& p : pts) out.push_back(Point(p));
    return out;
  }
  Integer Width(Integer w) const { return Integer(std::lround(w * sx_)); }
  Integer Height(Integer h) const { return Integer(std::lround(h * sy_)); }

private:
  TPoint origin_;
  double sx_, sy_;
};

void ApplyState(TCanvas* canvas, TMetafileState& state, const Scaler& scale) {
  canvas->GetPen()->Assign(&state.Pen);
  if (state.Pen.GetWidth() > 1) canvas->GetPen()->SetWidth(std::max(1, scale.Width(state.Pen.GetWidth())));
  canvas->GetBrush()->Assign(&state.Brush);
  canvas->GetFont()->Assign(&state.Font);
  canvas->GetFont()->SetHeight(scale.Height(state.Font.GetHeight()));
}

void Play(TCanvas* c, const TMetafileRecord& r, const Scaler& s) {
  switch (r.Kind) {
    case mrLine:
      c->MoveTo(s.Point(r.Points[0]).X, s.Point(r.Points[0]).Y);
      c->LineTo(s.Point(r.Points[1]).X, s.Point(r.Points[1]).Y);
      break;
    case mrPolyline: c->Polyline(s.Points(r.Points)); break;
    case mrPolygon: c->Polygon(s.Points(r.Points)); break;
    case mrRectangle: c->Rectangle(s.Rect(r.Rect)); break;
    case mrFillRect: c->FillRect(s.Rect(r.Rect)); break;
    case mrFrameRect: c->FrameRect(s.Rect(r.Rect)); break;
    case mrEllipse: c->Ellipse(s.Rect(r.Rect)); break;
    case mrRoundRect: {
      TRect box = s.Rect(r.Rect);
      c->RoundRect(box.Left, box.Top, box.Right, box.Bottom, s.Width(r.Points[0].X),
                   s.Height(r.Points[0].Y));
      break;
    }
    case mrTextOut: {
      const Integer flags = c->GetTextFlags();
      c->SetTextFlags(Integer(r.Flags));
      c->TextOut(s.Point(r.Points[0]).X, s.Point(r.Points[0]).Y, r.Text);
      c->SetTextFlags(flags);
      break;
    }
    case mrTextRect:
      c->TextRect(s.Rect(r.Rect), s.Point(r.Points[0]).X, s.Point(r.Points[0]).Y, r.Text);
      break;
    case mrDrawText: {
      TRect box = s.Rect(r.Rect);
      c->TextRect(box, r.Text, TTextFormat::FromBits(r.Flags));
      break;
    }
    case mrGraphic: c->StretchDraw(s.Rect(r.Rect), r.Graphic.get()); break;
  }
}

}  // namespace

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect) {
  // The canvas's own objects come back after the playback.
  TPen pen;
  TBrush brush;
  TFont font;
  pen.Assign(ACanvas->GetPen());
  brush.Assign(ACanvas->GetBrush());
  font.Assign(ACanvas->GetFont());
  const Scaler scale(Rect, width_, height_);
  const TMetafileState* applied = nullptr;
  for (const TMetafileRecord& r : records_) {
    if (r.State.get() != applied) {
      ApplyState(ACanvas, *r.State, scale);
      applied = r.State.get();
    }
    Play(ACanvas, r, scale);
  }
  ACanvas->GetPen()->Assign(&pen);
  ACanvas->GetBrush()->Assign(&brush);
  ACanvas->GetFont()->Assign(&font);
}
