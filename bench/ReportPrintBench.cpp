// Printing 100 prepared pages of an order list (40 rows of five framed text cells a page) to a PDF
// file through the print dialog's printer, beside QPdfWriter painting the same texts and frames
// at the same places with the same font. The printer is the queue of a private print server (the
// tests' own), which only describes the printer here: the pages go to a file.
//
// And painting one full A4 page of that list as the preview paints it (the prepared page drawn
// onto a bitmap of the page's size at the zoom), at zoom 1 and at the "Whole page" zoom of a
// preview 768 pixels high, beside QPainter drawing the same frames and texts onto an image of
// the same size.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/PrintServer.h"
#include "platform/backend/graphics/GuiApplication.h"
#include "platform/rtl/Format.h"
#include "report/qelPreviewPages.h"
#include "report/qelPrinter.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassViews.h"
#include "report/qelClassMemo.h"

namespace {

const int kPages = bench::Amount(100);
constexpr int kRows = 40;
constexpr int kColumns = 5;
constexpr double kRowHeight = 24;  // report pixels
constexpr double kColumnWidth = 140;
constexpr double kMarginMm = 10;
constexpr int kDpi = 600;

const char16_t* const kCells[kColumns] = {u"图号 A-1023", u"法兰盘", u"数控铣床加工", u"12 件", u"2024-08-15"};

WideString CellText(int Page, int Row, int Column) {
  return kCells[Column] + (u" " + WideString(1, char16_t(u'0' + (Page + Row) % 10)));
}

// The report, its design page with one band of five framed cells, and 100 prepared pages of
// 40 rows each.
struct TOrderList {
  TOrderList() : report(nullptr), pages(&report) {
    report.SetShowProgress(false);
    report.GetPrintOptions()->SetShowDialog(false);
    auto* page = new TqelReportPage(&report);
    page->SetName("Page1");
    band = new TqelMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 0, kColumns * kColumnWidth, kRowHeight);
    for (int c = 0; c < kColumns; ++c) {
      auto* memo = new TqelMemoView(band);
      memo->SetName("Memo" + IntToStr(c + 1));
      memo->SetBounds(c * kColumnWidth, 0, kColumnWidth, kRowHeight);
      memo->GetFrame()->SetTyp(TqelFrameTypes() << ftLeft << ftRight << ftTop << ftBottom);
      memos.push_back(memo);
    }
    pages.RegisterSourcePage(page);
    for (int p = 0; p < kPages; ++p) {
      pages.AppendPage(page);
      for (int r = 0; r < kRows; ++r) {
        band->SetTop(r * kRowHeight);
        for (int c = 0; c < kColumns; ++c) memos[size_t(c)]->GetMemo()->SetText(CellText(p, r, c));
        pages.AppendObject(band);
      }
    }
  }
  TqelReport report;
  TqelPreviewPages pages;
  TqelMasterData* band = nullptr;
  std::vector<TqelMemoView*> memos;
};

void BM_PrintPreparedPagesToPdf(benchmark::State& state) {
  if (!bench::UsePrintServer(state)) return;
  TOrderList list;
  TqelCustomPrinter* printer = ReportPrinters()->CurrentPrinter();
  printer->SetOutputFile(bench::FilePath("pages.pdf"));
  for (auto _ : state) benchmark::DoNotOptimize(list.pages.Print());
  state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PrintPreparedPagesToPdf)->Unit(benchmark::kMillisecond);

// The cells' font for QPainter at Dpi dots per inch. Qt's fonts need the application object,
// which our side makes only once it measures text: a case run alone makes it here.
QFont CellFont(const TOrderList& List, int Dpi) {
  qtbackend::EnsureGuiApplication();
  const TFont* cellFont = List.memos[0]->GetFont();
  QFont font(QString::fromStdString(cellFont->GetName()));
  font.setPixelSize(int(std::lround(cellFont->GetSize() * Dpi / 72.0)));
  return font;
}

// Page P's frames and texts as the prepared page places them, at Dpi dots per inch.
void PaintPageWithQt(QPainter& Painter, int P, double Dpi) {
  const double scale = Dpi / 96.0, margin = kMarginMm * Dpi / 25.4;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const QRectF cell(margin + c * kColumnWidth * scale, margin + r * kRowHeight * scale, kColumnWidth * scale,
                        kRowHeight * scale);
      Painter.drawRect(cell);
      const WideString text = CellText(P, r, c);
      Painter.drawText(cell.adjusted(2 * scale, scale, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                       QString::fromUtf16(text.data(), qsizetype(text.size())));
    }
}

void BM_QPdfWriterSamePages(benchmark::State& state) {
  if (!bench::UsePrintServer(state)) return;
  TOrderList list;
  const QFont font = CellFont(list, kDpi);
  for (auto _ : state) {
    QPdfWriter writer(QString::fromStdString(bench::FilePath("qt.pdf")));
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setFont(font);
    for (int p = 0; p < kPages; ++p) {
      if (p > 0) writer.newPage();
      PaintPageWithQt(painter, p, kDpi);
    }
    painter.end();
  }
  state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_QPdfWriterSamePages)->Unit(benchmark::kMillisecond);

// ---- painting one page as the preview does ----

// The preview's "Whole page" zoom in a page area 768 pixels high: its height less 26 over the
// page's (an A4 page is 1123 pixels high).
constexpr double kWholePageZoom = (768.0 - 26) / 1123;

void BM_PaintPreparedPage(benchmark::State& state, double Zoom) {
  TOrderList list;
  const TPoint size = list.pages.PageSize(0);
  const Integer width = Integer(std::lround(size.X * Zoom)), height = Integer(std::lround(size.Y * Zoom));
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  TCanvas* canvas = bitmap.GetCanvas();
  for (auto _ : state) {
    canvas->GetBrush()->SetColor(clWhite);
    canvas->FillRect(TRect(0, 0, width, height));
    list.pages.DrawPage(0, canvas, Zoom, Zoom, 0, 0);
  }
}
BENCHMARK_CAPTURE(BM_PaintPreparedPage, zoom_1, 1.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintPreparedPage, whole_page, kWholePageZoom)->Unit(benchmark::kMicrosecond);

void BM_QPainterSamePage(benchmark::State& state, double Zoom) {
  TOrderList list;
  const TPoint size = list.pages.PageSize(0);
  QImage image(int(std::lround(size.X * Zoom)), int(std::lround(size.Y * Zoom)), QImage::Format_RGB32);
  const QFont font = CellFont(list, int(std::lround(96 * Zoom)));
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    PaintPageWithQt(painter, 0, 96 * Zoom);
  }
}
BENCHMARK_CAPTURE(BM_QPainterSamePage, zoom_1, 1.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QPainterSamePage, whole_page, kWholePageZoom)->Unit(benchmark::kMicrosecond);

}  // namespace
