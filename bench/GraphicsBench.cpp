// FillRect, TextOut, BitBlt and StretchBlt through the device contexts, side by side with QPainter
// doing the same work on a QImage of the same size, the painter kept across the calls as the
// device context is; and a long text shortened with dots to a cell's width (DrawText's end
// ellipsis beside QFontMetrics::elidedText drawn by the same painter), at 100 to 10 000 characters.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStaticText>

#include "platform/graphics/Gdi.h"

namespace {

constexpr int kW = 800, kH = 600;

struct Dc {
  Dc() : dc(CreateCompatibleDC(nullptr)), bmp(CreateCompatibleBitmap(GetDC(nullptr), kW, kH)) {
    old = SelectObject(dc, bmp);
  }
  ~Dc() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
};

HFONT BenchFont() {
  LOGFONT lf;
  lf.lfHeight = -13;
  lf.lfFaceName = "Tahoma";
  return CreateFontIndirect(lf);
}

QGuiApplication& App() {
  // The graphics layer creates the application object on first font use; make sure it exists.
  HFONT f = BenchFont();
  SIZE sz;
  Dc d;
  SelectObject(d.dc, f);
  GetTextExtentPoint32(d.dc, "x", 1, &sz);
  SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  return *static_cast<QGuiApplication*>(QGuiApplication::instance());
}

void Gdi_FillRect(benchmark::State& state) {
  Dc d;
  HBRUSH b = CreateSolidBrush(RGB(10, 200, 30));
  int i = 0;
  for (auto _ : state) {
    RECT r{i % 100, i % 80, 200 + i % 100 + 300, 150 + i % 80 + 300};
    FillRect(d.dc, &r, b);
    ++i;
  }
  DeleteObject(b);
}
BENCHMARK(Gdi_FillRect);

void Qt_FillRect(benchmark::State& state) {
  QImage img(kW, kH, QImage::Format_RGB32);
  QPainter p(&img);
  int i = 0;
  for (auto _ : state) {
    p.fillRect(QRect(i % 100, i % 80, 500, 450), QColor(10, 200, 30));
    ++i;
  }
}
BENCHMARK(Qt_FillRect);

void Gdi_TextOut(benchmark::State& state) {
  App();
  Dc d;
  HFONT f = BenchFont();
  SelectObject(d.dc, f);
  SetBkMode(d.dc, TRANSPARENT);
  int i = 0;
  for (auto _ : state) {
    TextOut(d.dc, 10 + i % 50, 20 + i % 500, "Processing order 2024-0815 line 12");
    ++i;
  }
  SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}
BENCHMARK(Gdi_TextOut);

void Qt_TextOut(benchmark::State& state) {
  App();
  QImage img(kW, kH, QImage::Format_RGB32);
  QFont font("DejaVu Sans");
  font.setPixelSize(13);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  // The painter is kept across the calls, as the device context is with its font and colour; the
  // text is shaped once and kept, as a font of the graphics layer keeps the texts drawn in it.
  QPainter p(&img);
  p.setFont(font);
  p.setPen(Qt::black);
  QStaticText text(QStringLiteral("Processing order 2024-0815 line 12"));
  text.prepare(QTransform(), font);
  int i = 0;
  for (auto _ : state) {
    p.drawStaticText(10 + i % 50, 20 + i % 500, text);
    ++i;
  }
}
BENCHMARK(Qt_TextOut);

void Gdi_BitBlt(benchmark::State& state) {
  Dc src, dst;
  // Written as the QPainter side's source is: pages never written are all the system's one page
  // of zeros, which reads faster than any real picture.
  RECT all{0, 0, kW, kH};
  FillRect(src.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (auto _ : state) BitBlt(dst.dc, 0, 0, 400, 300, src.dc, 100, 100, SRCCOPY);
}
BENCHMARK(Gdi_BitBlt);

void Qt_BitBlt(benchmark::State& state) {
  QImage src(kW, kH, QImage::Format_RGB32), dst(kW, kH, QImage::Format_RGB32);
  src.fill(Qt::white);
  QPainter p(&dst);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (auto _ : state) p.drawImage(QPoint(0, 0), src, QRect(100, 100, 400, 300));
}
BENCHMARK(Qt_BitBlt);

// A small picture stretched over a box far wider than the device, as a script may draw it: the
// cost should be the visible pixels', not the box's.
constexpr int kFarLeft = -1000000000, kFarWidth = 2000000000;

void Gdi_StretchBltFarWider(benchmark::State& state) {
  Dc src, dst;
  RECT all{0, 0, kW, kH};
  FillRect(src.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (auto _ : state) StretchBlt(dst.dc, kFarLeft, 0, kFarWidth, kH, src.dc, 0, 0, 64, 64, SRCCOPY);
}
BENCHMARK(Gdi_StretchBltFarWider);

void Qt_StretchBltFarWider(benchmark::State& state) {
  QImage src(kW, kH, QImage::Format_RGB32), dst(kW, kH, QImage::Format_RGB32);
  src.fill(Qt::white);
  QPainter p(&dst);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (auto _ : state) p.drawImage(QRectF(kFarLeft, 0, kFarWidth, kH), src, QRectF(0, 0, 64, 64));
}
BENCHMARK(Qt_StretchBltFarWider);

// A remark as long as Length characters, words of five letters.
std::string LongRemark(int Length) {
  std::string text;
  for (int i = 0; int(text.size()) < Length; ++i) text += i % 6 == 5 ? ' ' : char('a' + i % 26);
  return text;
}

constexpr int kCellWidth = 200;

void Gdi_DrawTextEndEllipsis(benchmark::State& state) {
  App();
  Dc d;
  HFONT f = BenchFont();
  SelectObject(d.dc, f);
  SetBkMode(d.dc, TRANSPARENT);
  const std::string text = LongRemark(int(state.range(0)));
  for (auto _ : state) {
    RECT r{10, 10, 10 + kCellWidth, 30};
    DrawText(d.dc, text.data(), int(text.size()), &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}
BENCHMARK(Gdi_DrawTextEndEllipsis)->Arg(100)->Arg(1000)->Arg(10000);

void Qt_ElidedText(benchmark::State& state) {
  App();
  QImage img(kW, kH, QImage::Format_RGB32);
  QFont font("DejaVu Sans");
  font.setPixelSize(13);
  font.setKerning(false);
  QPainter p(&img);
  p.setFont(font);
  p.setPen(Qt::black);
  const QString text = QString::fromStdString(LongRemark(int(state.range(0))));
  const QFontMetrics metrics(font);
  for (auto _ : state) p.drawText(10, 25, metrics.elidedText(text, Qt::ElideRight, kCellWidth));
}
BENCHMARK(Qt_ElidedText)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
