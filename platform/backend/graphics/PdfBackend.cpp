#include "platform/backend/graphics/PdfBackend.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <optional>

#include "platform/backend/graphics/FontEngineInternal.h"
#include "platform/backend/graphics/QtStrings.h"

namespace backend {

namespace {

QColor ToColor(uint32_t rgb) { return QColor(QRgb(rgb | 0xFF000000u)); }

QPen ToPen(const VectorPen* pen) {
  if (!pen) return Qt::NoPen;
  static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
  QPen p(ToColor(pen->Color), pen->Width);
  p.setStyle(pen->Style >= 0 && pen->Style <= 4 ? kStyles[pen->Style] : Qt::SolidLine);
  p.setCapStyle(Qt::FlatCap);
  p.setJoinStyle(Qt::MiterJoin);
  return p;
}

QBrush ToBrush(const VectorBrush& b) {
  if (!b.Pattern.empty()) {
    QImage tile(reinterpret_cast<const uchar*>(b.Pattern.data()), b.PatternWidth, b.PatternHeight,
                qsizetype(b.PatternWidth) * 4, QImage::Format_RGB32);
    return QBrush(tile.copy());
  }
  static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  if (b.Hatch >= 0 && b.Hatch <= 5) return QBrush(ToColor(b.Color), kHatches[b.Hatch]);
  return QBrush(ToColor(b.Color));
}

}  // namespace

struct PdfDocument::Impl {
  QFile file;
  std::unique_ptr<QPdfWriter> writer;
  QPainter painter;
  int pages = 0;
  int dpi = 0;
  std::vector<TRect> clip;  // the limit in force (empty: none)
  // The pen the painter strokes outlines with, as DrawPath set it last; none after a text set
  // the painter's pen to its colour.
  std::optional<VectorPen> outlinePen;
};

PdfDocument::PdfDocument(const String& fileName, const String& title, int dpi) : impl_(std::make_unique<Impl>()) {
  // Fonts and images need the GUI application object that the font engine creates.
  Font probe(FontRequest{});
  impl_->file.setFileName(ToQString(fileName));
  if (!impl_->file.open(QIODevice::WriteOnly))
    throw EInOutError("Cannot create the file \"" + fileName + "\": " + impl_->file.errorString().toStdString());
  impl_->writer = std::make_unique<QPdfWriter>(&impl_->file);
  impl_->writer->setTitle(ToQString(title));
  impl_->writer->setCreator("Velmora");
  impl_->writer->setResolution(dpi);
  impl_->writer->setPageMargins(QMarginsF(0, 0, 0, 0));
  impl_->dpi = dpi;
}

PdfDocument::~PdfDocument() {
  if (impl_->painter.isActive()) impl_->painter.end();
}

int PdfDocument::GetResolution() const { return impl_->dpi; }
int PdfDocument::GetPageCount() const { return impl_->pages; }

void PdfDocument::BeginPage(double widthMm, double heightMm) {
  QPageSize size(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  impl_->writer->setPageSize(size);
  impl_->writer->setPageMargins(QMarginsF(0, 0, 0, 0));
  if (impl_->pages == 0) {
    if (!impl_->painter.begin(impl_->writer.get())) throw EInOutError("Cannot start the PDF document");
  } else {
    impl_->writer->newPage();
  }
  impl_->painter.setClipping(false);
  impl_->clip.clear();
  ++impl_->pages;
}

void PdfDocument::SetClip(const std::vector<TRect>& Value) {
  if (Value == impl_->clip) return;
  impl_->clip = Value;
  if (Value.empty()) {
    impl_->painter.setClipping(false);
    return;
  }
  QRegion region;
  for (const TRect& r : Value) region += QRect(r.Left, r.Top, r.GetWidth(), r.GetHeight());
  impl_->painter.setClipRegion(region);
}

void PdfDocument::DrawPath(const std::vector<std::vector<PointF>>& figures, bool closed, bool winding,
                           const VectorPen* pen, const VectorBrush* brush) {
  QPainterPath path;
  path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
  for (const auto& f : figures) {
    if (f.empty()) continue;
    path.moveTo(f[0].X, f[0].Y);
    for (size_t i = 1; i < f.size(); ++i) path.lineTo(f[i].X, f[i].Y);
    if (closed) path.closeSubpath();
  }
  QPainter& p = impl_->painter;
  if (brush) {
    if (brush->Hatch >= 0 && brush->OpaqueBackground) p.fillPath(path, ToColor(brush->Background));
    p.fillPath(path, ToBrush(*brush));
  }
  if (!pen) return;
  // The pen stays set for the next outline: a pen set again, or saved and restored around each
  // outline, writes its whole state to the page again. Most outlines follow one in the same pen,
  // which needs no Qt pen made to be compared.
  if (impl_->outlinePen != *pen) {
    const QPen qpen = ToPen(pen);
    if (p.pen() != qpen) p.setPen(qpen);
    impl_->outlinePen = *pen;
  }
  if (p.brush().style() != Qt::NoBrush) p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

void PdfDocument::DrawText(const Font& font, const TextRun& run, const std::vector<TRect>& Clip) {
  if (!run.Text || run.Text->empty()) return;
  const std::u32string& text = *run.Text;
  std::optional<TPositionedText> placed;
  if (run.Positions) placed.emplace(font, text, run.Positions);
  const QPointF origin(run.X + run.Shift.X, run.Y + run.Shift.Y);
  auto within = [&](const std::vector<TRect>& clip) {
    return clip.empty() || InsideClip(placed->GetInk().translated(origin), clip);
  };
  if (!placed || run.AngleDegrees != 0 || !within(Clip) || !within(impl_->clip)) SetClip(Clip);
  // Only what changes is set: every state the painter restores is written to the page again.
  QPainter& p = impl_->painter;
  const QFont qfont = QtFontOf(font);
  if (p.font() != qfont) p.setFont(qfont);
  const QColor color = ToColor(run.Color);
  if (p.pen().style() != Qt::SolidLine || p.pen().color() != color) {
    p.setPen(color);
    impl_->outlinePen.reset();
  }
  QPointF at = origin;
  if (run.AngleDegrees != 0) {
    p.translate(run.X, run.Y);
    p.rotate(-run.AngleDegrees);
    at = QPointF(run.Shift.X, run.Shift.Y);
  }
  if (placed)
    placed->Draw(p, at);
  else
    p.drawText(at, QString::fromUcs4(text.data(), qsizetype(text.size())));
  if (run.AngleDegrees != 0) p.resetTransform();
}

void PdfDocument::DrawImage(const PixelView& pixels, bool alpha, double opacity, double x, double y, double width,
                            double height) {
  QImage image(reinterpret_cast<const uchar*>(pixels.Bits), pixels.Width, pixels.Height, qsizetype(pixels.Stride) * 4,
               alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  QPainter& p = impl_->painter;
  p.save();
  p.setOpacity(opacity);
  p.drawImage(QRectF(x, y, width, height), image.copy());
  p.restore();
}

void PdfDocument::Finish() {
  if (impl_->pages == 0) BeginPage(210, 297);  // a document has at least one page
  impl_->painter.end();
  impl_->writer.reset();
  impl_->file.close();
  if (impl_->file.error() != QFileDevice::NoError)
    throw EInOutError("Cannot write the file \"" + impl_->file.fileName().toStdString() +
                      "\": " + impl_->file.errorString().toStdString());
}

}  // namespace backend
