// The base grid over 1 000 000 rows by 50 columns, each cell painted by a handler that writes its
// column and row: the time to show it (window, layout, first painting) and to page down and
// paint, beside a plain QTableView over a table model of the same size whose cells give the same
// texts, shown offscreen at the same size and paged the same way. Both ask only for what shows.

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "bench/QtTableBench.h"
#include "grid/base/GridsWub.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr int kRows = 1000000, kCols = 50;
constexpr int kWidth = 600, kHeight = 400;

class TBenchGridWub : public TCustomGridWub {
  VCL_DECLARE_CLASS(TBenchGridWub, TCustomGridWub)
public:
  explicit TBenchGridWub(TComponent* AOwner) : TCustomGridWub(AOwner) {}

protected:
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override {
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetStyle(bsClear);
    c->TextOut(ARect.Left + 2, ARect.Top + 4, IntToStr(ARow) + "," + IntToStr(ACol));
  }
};

VCL_IMPLEMENT_CLASS(TBenchGridWub)

struct TGridForm {
  TForm* Form;
  TBenchGridWub* Grid;
  explicit TGridForm(TApplication& App) {
    Form = TForm::CreateNew(&App);
    Form->SetBounds(0, 0, kWidth, kHeight);
    Grid = new TBenchGridWub(Form);
    Grid->SetAlign(alClient);
    Grid->SetColCount(kCols);
    Grid->SetRowCount(kRows);
    Grid->SetParent(Form);
  }
  ~TGridForm() {
    delete Form;
    Application->ProcessMessages();
  }
};

void BM_GridWubFirstPaint(benchmark::State& state) {
  TApplication app(nullptr);
  for (auto _ : state) {
    TGridForm f(app);
    f.Form->Show();
    app.ProcessMessages();
    benchmark::DoNotOptimize(f.Grid->GetTopRow());
  }
}
BENCHMARK(BM_GridWubFirstPaint)->Unit(benchmark::kMillisecond);

void BM_GridWubPageDown(benchmark::State& state) {
  TApplication app(nullptr);
  TGridForm f(app);
  f.Form->Show();
  app.ProcessMessages();
  for (auto _ : state) {
    if (f.Grid->GetTopRow() > kRows - 100) {
      state.PauseTiming();
      f.Grid->SetTopRow(1);
      app.ProcessMessages();
      state.ResumeTiming();
    }
    f.Grid->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(f.Grid->GetHandle());
    benchmark::DoNotOptimize(f.Grid->GetTopRow());
  }
}
BENCHMARK(BM_GridWubPageDown)->Unit(benchmark::kMicrosecond);

// ---- the QTableView side ----

class TTextModel : public QAbstractTableModel {
public:
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kRows; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kCols; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return QString::number(index.row()) + QLatin1Char(',') + QString::number(index.column());
  }
};

struct TTableViewWindow {
  TTextModel Model;
  QTableView View;
  TTableViewWindow() {
    View.setModel(&Model);
    View.verticalHeader()->setDefaultSectionSize(25);
    View.horizontalHeader()->setDefaultSectionSize(65);
    View.resize(kWidth, kHeight);
  }
};

void BM_QTableViewFirstPaint(benchmark::State& state) { bench::ShowAndPaintQTableView<TTableViewWindow>(state); }
BENCHMARK(BM_QTableViewFirstPaint)->Unit(benchmark::kMillisecond);

void BM_QTableViewPageDown(benchmark::State& state) {
  TTableViewWindow w;
  w.View.show();
  QApplication::processEvents();
  QScrollBar* bar = w.View.verticalScrollBar();
  for (auto _ : state) {
    if (bar->value() > bar->maximum() - 100) {
      state.PauseTiming();
      w.View.scrollToTop();
      w.View.viewport()->repaint();
      state.ResumeTiming();
    }
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    w.View.viewport()->repaint();
    benchmark::DoNotOptimize(bar->value());
  }
}
BENCHMARK(BM_QTableViewPageDown)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithWidgets(argc, argv); }
