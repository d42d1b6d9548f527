#include "platform/backend/graphics/FontEngine.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <QStaticText>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <atomic>
#include <unordered_map>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>

#include "platform/backend/graphics/FontEngineInternal.h"
#include "platform/backend/graphics/GuiApplication.h"
#include "platform/backend/graphics/QtStrings.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/Sanitizers.h"

// Fonts need the GUI application object; a program without windows (tests, tools) gets one made
// here, headless when no display is available. It ends with the program, after the units, while
// everything Qt keeps for the process still exists: as it goes, Qt hands what the program put on
// the desktop's clipboard to a clipboard manager, when one runs, so that it outlives the program.
void qtbackend::EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
      !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "velmora";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  AtProgramEnd([] { delete QGuiApplication::instance(); });
}

namespace backend {
using qtbackend::EnsureGuiApplication;
namespace {

const char* const kSans = "DejaVu Sans";
const char* const kSerif = "DejaVu Serif";
const char* const kMono = "DejaVu Sans Mono";
const char* const kCjk = "WenQuanYi Micro Hei";

QImage View(const PixelView& v) {
  return QImage(reinterpret_cast<uchar*>(v.Bits), v.Width, v.Height, qsizetype(v.Stride) * 4, QImage::Format_RGB32);
}

QString CodePointString(char32_t c) {
  char32_t one[1] = {c};
  return QString::fromUcs4(one, 1);
}

// The first row of the underline below the baseline, where the painter draws it: the font's
// fractional position rounded up, and never on the baseline's own row.
int UnderlineRow(const QFont& font) { return std::max(1, int(std::ceil(QFontMetricsF(font).underlinePos()))); }

// A glyph a character is drawn with when it is drawn alone: the face it comes from (an index into
// the font's faces: the requested family or one standing in for it), its index there, its
// offset from the character's origin on the baseline and the box of its ink.
struct TCharGlyph {
  size_t Face = 0;
  quint32 Index = 0;
  QPointF Offset;
  QRectF Ink;  // from the character's origin
};

}  // namespace

struct Font::Impl {
  FontRequest request;
  QFont font;
  FontMetrics metrics;
  // Advances, each character asked of Qt once, when it is first measured: shaping one character
  // at a time is what measuring text costs. The ASCII ones are read without the lock (-1: not
  // known yet); Qt is asked, and the others' table used, under it, as runs from several threads
  // may measure with one shared font.
  mutable std::array<std::atomic<int>, 128> ascii;
  mutable std::unordered_map<char32_t, int> others;
  mutable std::mutex lock;
  std::unique_ptr<QFontMetrics> qm;
  // The glyphs of each character drawn so far, shaped alone once, and the faces they come from;
  // used under the lock.
  mutable std::unordered_map<char32_t, std::vector<TCharGlyph>> glyphs;
  mutable std::vector<QRawFont> faces;

  const std::vector<TCharGlyph>& GlyphsOf(char32_t c) const;
  size_t FaceOf(const QRawFont& face) const;
  // The glyph runs of a text placed by the positions, and the box their ink covers.
  void Place(const std::u32string& text, const int* positions, std::vector<QGlyphRun>& runs, QRectF& ink) const;
  // Texts drawn level in this font, shaped once (shaping costs as much as drawing) and kept as
  // static texts, which the painter draws straight from their glyphs, with the baseline's
  // distance from the top of their line and the box their ink covers from that top; read and
  // written only while a run is drawn, under the drawing's lock. Emptied when it holds
  // kShapedKept texts. A text its layout does not hold on one line (a line separator in it) is
  // kept empty and drawn as the painter draws any text.
  struct Shaped {
    QStaticText Text;
    qreal Ascent = 0;
    QRectF Ink;
    bool OneLine = false;
  };
  static constexpr size_t kShapedKept = 4096;
  mutable std::unordered_map<std::u32string, Shaped> shaped;
};

size_t Font::Impl::FaceOf(const QRawFont& face) const {
  for (size_t i = 0; i < faces.size(); ++i)
    if (faces[i] == face) return i;
  faces.push_back(face);
  return faces.size() - 1;
}

const std::vector<TCharGlyph>& Font::Impl::GlyphsOf(char32_t c) const {
  auto [known, added] = glyphs.try_emplace(c);
  if (!added) return known->second;
  // Laid out as the painter lays out a text it draws: shaped alone, in the font's own face or
  // the one Qt falls back to for it.
  QTextLayout layout(CodePointString(c), font);
  layout.setCacheEnabled(false);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  const QPointF baseline(line.x(), line.y() + line.ascent());
  for (const QGlyphRun& run : line.glyphRuns()) {
    const size_t face = FaceOf(run.rawFont());
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> places = run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i) {
      const QPointF offset = places[i] - baseline;
      known->second.push_back({face, indexes[i], offset, run.rawFont().boundingRect(indexes[i]).translated(offset)});
    }
  }
  return known->second;
}

void Font::Impl::Place(const std::u32string& text, const int* positions, std::vector<QGlyphRun>& runs,
                       QRectF& ink) const {
  // Mostly one glyph for each character: the lists are made that long at once, not grown.
  QList<quint32> indexes;
  QList<QPointF> places;
  indexes.reserve(qsizetype(text.size()));
  places.reserve(qsizetype(text.size()));
  size_t face = 0;
  auto flush = [&] {
    if (indexes.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(faces[face]);
    run.setGlyphIndexes(indexes);
    run.setPositions(places);
    runs.push_back(run);
    indexes.clear();
    places.clear();
  };
  std::lock_guard<std::mutex> held(lock);
  for (size_t i = 0; i < text.size(); ++i)
    for (const TCharGlyph& glyph : GlyphsOf(text[i])) {
      if (glyph.Face != face) {
        flush();
        face = glyph.Face;
      }
      const QPointF at(positions[i], 0);
      indexes.push_back(glyph.Index);
      places.push_back(at + glyph.Offset);
      ink |= glyph.Ink.translated(at);
    }
  flush();
}

TPositionedText::TPositionedText(const Font& font, const std::u32string& text, const int* positions)
    : font_(font), text_(text), positions_(positions) {
  const QFont& qfont = font.impl().font;
  if (!qfont.underline() && !qfont.strikeOut()) font.impl().Place(text, positions, runs_, ink_);
}

void TPositionedText::Draw(QPainter& painter, QPointF origin) const {
  const QFont& qfont = font_.impl().font;
  if (qfont.underline() || qfont.strikeOut()) {
    if (painter.font() != qfont) painter.setFont(qfont);
    for (size_t i = 0; i < text_.size(); ++i)
      painter.drawText(origin + QPointF(positions_[i], 0), CodePointString(text_[i]));
    return;
  }
  for (const QGlyphRun& run : runs_) painter.drawGlyphRun(origin, run);
}

// A clip the painter is given is made into spans for every line of the target when text is drawn
// through it, which costs more than the text of a table cell.
// The clip's rectangles do not overlap (they are a region's), so the ink lies inside them when
// the parts of its box they cover add up to the whole box: a caption inside a tab's slanted
// outline is drawn unclipped as well as a cell's text inside its cell.
bool InsideClip(const QRectF& ink, const std::vector<TRect>& clip) {
  if (ink.isEmpty()) return false;
  const QRect box = ink.toAlignedRect();
  int64_t covered = 0;
  for (const TRect& r : clip) {
    const QRect part = box.intersected(QRect(r.Left, r.Top, r.GetWidth(), r.GetHeight()));
    if (!part.isEmpty()) covered += int64_t(part.width()) * part.height();
  }
  return covered == int64_t(box.width()) * box.height();
}

Font::Font(const FontRequest& request) : impl_(std::make_unique<Impl>()) {
  EnsureGuiApplication();
  for (auto& advance : impl_->ascii) advance.store(-1, std::memory_order_relaxed);
  impl_->request = request;
  QFont& f = impl_->font;
  f.setFamilies({ToQString(request.Face), QString(kCjk)});
  f.setPixelSize(std::max(1, request.PixelSize));
  f.setWeight(QFont::Weight(std::clamp(request.Weight, 100, 900)));
  f.setItalic(request.Italic);
  f.setUnderline(request.Underline);
  f.setStrikeOut(request.StrikeOut);
  f.setFixedPitch(request.FixedPitch);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setStyleStrategy(QFont::StyleStrategy((request.Antialias ? QFont::PreferAntialias : QFont::NoAntialias) |
                                          QFont::NoSubpixelAntialias));
  impl_->qm = std::make_unique<QFontMetrics>(f);
  const QFontMetrics& m = *impl_->qm;
  impl_->metrics = {m.ascent(),
                    m.descent(),
                    std::max(0, m.leading()),
                    m.averageCharWidth(),
                    m.maxWidth(),
                    m.xHeight(),
                    -m.tightBoundingRect(QStringLiteral("H")).top(),
                    std::max(1, m.lineWidth()),
                    UnderlineRow(f),
                    m.strikeOutPos()};
}

Font::~Font() = default;

const Font& Font::Shared(const FontRequest& request) {
  static auto* lock = new std::mutex;
  static auto* fonts = new std::vector<std::unique_ptr<Font>>;
  std::lock_guard<std::mutex> held(*lock);
  for (const auto& font : *fonts)
    if (font->GetRequest() == request) return *font;
  return *fonts->emplace_back(std::make_unique<Font>(request));
}

const FontRequest& Font::GetRequest() const { return impl_->request; }
const FontMetrics& Font::GetMetrics() const { return impl_->metrics; }

QFont QtFontOf(const Font& font) { return font.impl().font; }

String Font::GetActualFamily() const { return QFontInfo(impl_->font).family().toStdString(); }

int Font::GetAdvance(char32_t c) const {
  if (c < 128) {
    if (int known = impl_->ascii[c].load(std::memory_order_relaxed); known >= 0) return known;
    std::lock_guard<std::mutex> held(impl_->lock);
    int advance = impl_->qm->horizontalAdvance(CodePointString(c));
    impl_->ascii[c].store(advance, std::memory_order_relaxed);
    return advance;
  }
  std::lock_guard<std::mutex> held(impl_->lock);
  auto [known, added] = impl_->others.try_emplace(c, 0);
  if (added) known->second = impl_->qm->horizontalAdvance(CodePointString(c));
  return known->second;
}

void Font::Advances(const std::u32string& text, std::vector<int>& out) const {
  out.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Most characters are ASCII ones measured already: read here, without a call.
    const char32_t c = text[i];
    const int known = c < 128 ? impl_->ascii[c].load(std::memory_order_relaxed) : -1;
    out[i] = known >= 0 ? known : GetAdvance(c);
  }
}

namespace {
// The image over the pixels the last run was drawn into, with a painter kept open on it. An
// image made for every run makes its paint engine anew, and a painter begun for every run looks
// its font's engine up again, both of which cost more than drawing a short text; kept while the
// runs go to the same pixels (a device context's bitmap), they are made once, and each run sets
// only its clip, pen and placement (and its font when another). The image only refers to the
// caller's memory, so a new bitmap at the same address and of the same size is rightly the same
// view. Never freed: the engine must not outlive the GUI application, which a program may
// destroy before its statics go. Runs from several threads take turns.
struct TTextTarget {
  std::mutex Lock;
  PixelView Key;
  QImage Image;
  std::unique_ptr<QPainter> Painter;
};

TTextTarget& TextTarget() {
  static auto* target = new TTextTarget();
  return *target;
}

QPainter& PainterFor(TTextTarget& t, const PixelView& v) {
  if (t.Key.Bits != v.Bits || t.Key.Width != v.Width || t.Key.Height != v.Height || t.Key.Stride != v.Stride) {
    t.Painter.reset();
    t.Image = View(v);
    t.Key = v;
  }
  if (!t.Painter) t.Painter = std::make_unique<QPainter>(&t.Image);
  return *t.Painter;
}
}  // namespace

namespace {
void SetClip(QPainter& p, const std::vector<TRect>& clip) {
  // A region given to a painter whose clipping a run before switched off stays off (the raster
  // engine keeps the switch with its clip); a rectangle turns it on again.
  if (!p.hasClipping()) p.setClipping(true);
  if (clip.size() == 1) {
    p.setClipRect(QRect(clip[0].Left, clip[0].Top, clip[0].GetWidth(), clip[0].GetHeight()));
    return;
  }
  QRegion region;
  for (const TRect& r : clip) region += QRect(r.Left, r.Top, r.GetWidth(), r.GetHeight());
  p.setClipRegion(region);
}

// A level text in a font, shaped as the painter shapes a text it draws, kept by the font.
const Font::Impl::Shaped& ShapedText(const Font& font, const std::u32string& text) {
  auto& shaped = font.impl().shaped;
  if (auto known = shaped.find(text); known != shaped.end()) return known->second;
  if (shaped.size() >= Font::Impl::kShapedKept) shaped.clear();
  const QString string = QString::fromUcs4(text.data(), qsizetype(text.size()));
  QTextLayout layout(string, font.impl().font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  Font::Impl::Shaped made;
  made.OneLine = line.textLength() == string.size();
  if (!made.OneLine) return shaped.emplace(text, std::move(made)).first->second;
  made.Ascent = line.ascent();
  made.Text.setText(string);
  made.Text.setTextFormat(Qt::PlainText);
  made.Text.setTextOption(option);
  made.Text.prepare(QTransform(), font.impl().font);
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> places = run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i)
      made.Ink |= run.rawFont().boundingRect(indexes[i]).translated(places[i]);
  }
  return shaped.emplace(text, std::move(made)).first->second;
}
}  // namespace

void DrawText(const PixelView& target, const Font& font, const TextRun& run, const std::vector<TRect>& clip) {
  if (!target.Bits || clip.empty() || !run.Text || run.Text->empty()) return;
  TTextTarget& t = TextTarget();
  std::lock_guard lock(t.Lock);
  QPainter& p = PainterFor(t, target);
  p.resetTransform();
  if (p.font() != font.impl().font) p.setFont(font.impl().font);
  if (const QColor pen(QRgb(run.Color | 0xFF000000u)); p.pen().color() != pen) p.setPen(pen);
  const std::u32string& text = *run.Text;
  std::optional<TPositionedText> placed;
  if (run.Positions) placed.emplace(font, text, run.Positions);
  // Level text is placed without a transformation, which the painter draws faster.
  const bool level = run.AngleDegrees == 0;
  const QPoint at = level ? QPoint(run.X + run.Shift.X, run.Y + run.Shift.Y) : QPoint(run.Shift.X, run.Shift.Y);
  const QFont& qfont = font.impl().font;
  const Font::Impl::Shaped* shaped =
      !placed && level && !qfont.underline() && !qfont.strikeOut() ? &ShapedText(font, text) : nullptr;
  if (shaped && !shaped->OneLine) shaped = nullptr;
  const QPointF top = shaped ? QPointF(at.x(), at.y() - shaped->Ascent) : QPointF(at);
  const QRectF ink = !level   ? QRectF()
                     : placed ? placed->GetInk().translated(at)
                     : shaped ? shaped->Ink.translated(top)
                              : QRectF();
  if (InsideClip(ink, clip))
    p.setClipping(false);
  else
    SetClip(p, clip);
  if (!level) {
    p.translate(run.X, run.Y);
    p.rotate(-run.AngleDegrees);
  }
  if (placed) {
    placed->Draw(p, at);
  } else if (shaped) {
    p.drawStaticText(top, shaped->Text);
  } else {
    p.drawText(at, QString::fromUcs4(text.data(), qsizetype(text.size())));
  }
}

bool SavePng(const PixelView& pixels, const String& fileName) {
  if (!pixels.Bits) return false;
  return View(pixels).save(ToQString(fileName), "PNG");
}

bool LoadPng(const String& fileName, std::vector<uint32_t>* pixels, int* width, int* height) {
  QImage image;
  if (!image.load(ToQString(fileName), "PNG")) return false;
  image = image.convertToFormat(QImage::Format_RGB32);
  *width = image.width();
  *height = image.height();
  pixels->resize(size_t(image.width()) * size_t(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    std::copy_n(row, image.width(), pixels->data() + size_t(y) * image.width());
  }
  return true;
}

namespace {
// Faces the designs name whose widths other families reproduce glyph for glyph (the metric
// aliases fontconfig knows them by), so that a text laid out for the face keeps its lines and
// stays clear of its neighbours; the first installed one stands in for it.
String MetricTwin(const String& face) {
  static const struct {
    const char* face;
    std::initializer_list<const char*> twins;
  } kTwins[] = {{"Arial", {"Liberation Sans", "Arimo", "Nimbus Sans"}}};
  for (const auto& t : kTwins) {
    if (QString::compare(ToQString(face), QString::fromUtf8(t.face), Qt::CaseInsensitive) != 0) continue;
    EnsureGuiApplication();
    for (const char* twin : t.twins)
      if (QFontDatabase::hasFamily(QString::fromUtf8(twin))) return twin;
  }
  return String();
}

String FindSubstitute(const String& face, int charset, bool fixedPitch) {
  if (String twin = MetricTwin(face); !twin.empty()) return twin;
  static const struct {
    const char* face;
    const char* family;
  } kMap[] = {{"宋体", kCjk},
              {"SimSun", kCjk},
              {"新宋体", kCjk},
              {"NSimSun", kCjk},
              {"黑体", kCjk},
              {"SimHei", kCjk},
              {"微软雅黑", kCjk},
              {"Microsoft YaHei", kCjk},
              {"楷体", kCjk},
              {"仿宋", kCjk},
              {"MS Sans Serif", kSans},
              {"Microsoft Sans Serif", kSans},
              {"Tahoma", kSans},
              {"Arial", kSans},
              {"Verdana", kSans},
              {"Segoe UI", kSans},
              {"MS Shell Dlg", kSans},
              {"MS Shell Dlg 2", kSans},
              {"System", kSans},
              {"Times New Roman", kSerif},
              {"MS Serif", kSerif},
              {"Georgia", kSerif},
              {"Courier New", kMono},
              {"Courier", kMono},
              {"Fixedsys", kMono},
              {"Terminal", kMono},
              {"Lucida Console", kMono},
              {"Consolas", kMono}};
  for (const auto& m : kMap)
    if (QString::compare(ToQString(face), QString::fromUtf8(m.face), Qt::CaseInsensitive) == 0) return m.family;
  if (charset == 134 || charset == 136) return kCjk;  // GB2312, BIG5
  if (fixedPitch) return kMono;
  EnsureGuiApplication();
  if (!face.empty() && QFontDatabase::hasFamily(ToQString(face))) return face;
  return kSans;
}
}  // namespace

String SubstituteFace(const String& face, int charset, bool fixedPitch) {
  // Each font a device context makes asks again, and the answer is found by comparing names
  // without regard to case and asking the font database: found once per request.
  static auto* lock = new std::mutex;
  static auto* found = new std::map<std::tuple<String, int, bool>, String>;
  std::lock_guard<std::mutex> held(*lock);
  auto [known, added] = found->try_emplace({face, charset, fixedPitch});
  if (added) known->second = FindSubstitute(face, charset, fixedPitch);
  return known->second;
}

std::vector<String> FontFamilies() {
  EnsureGuiApplication();
  std::vector<String> families;
  for (const QString& family : QFontDatabase::families()) {
    QByteArray name = family.toUtf8();
    families.emplace_back(name.constData(), static_cast<size_t>(name.size()));
  }
  std::sort(families.begin(), families.end());
  return families;
}

}  // namespace backend

#if defined(VELMORA_ADDRESS_SANITIZER)
// Fontconfig keeps its configuration and pattern caches for the life of the process, and so does
// D-Bus for the connection Qt opens on a real desktop (this is the one place of the process that
// tells the leak checker); the checker is told so, and still reports every other leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus-1\n"; }
#endif
