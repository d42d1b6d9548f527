// A TDBGrid over a 100 000-row query: the time to show it (window, layout, first painting) and
// to go to the last record and paint there, beside the fair alternative: a plain loop that reads
// the same visible records and draws their texts with the same DC calls onto a surface of the
// same size. Opening the query (reading the rows) is the same for both and is done once.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data/ADODB.h"
#include "platform/vcl/DBGrids.h"

namespace {

constexpr int kRows = 100000;
constexpr int kWidth = 600, kHeight = 400;

struct TBenchData {
  TADOConnection* Conn = nullptr;
  TADOQuery* Query = nullptr;
  TBenchData() {
    char pattern[] = "/tmp/velmora-dbgrid-bench-XXXXXX";
    String dir = mkdtemp(pattern);
    std::ofstream(dir + "/bench.mdb").close();
    Conn = new TADOConnection(nullptr);
    Conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir + "/bench.mdb");
    Conn->LoginPrompt = false;
    Conn->Open();
    Conn->Execute("CREATE TABLE big (n INTEGER, code VARCHAR(12), name VARCHAR(30), qty DOUBLE)");
    Conn->Execute("INSERT INTO big WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                  std::to_string(kRows) + ") SELECT x, 'C' || x, '零件 ' || x, x * 1.5 FROM c");
    Query = new TADOQuery(nullptr);
    Query->SetConnection(Conn);
    Query->CursorType = ctStatic;
    Query->GetSQL()->SetText("SELECT * FROM big ORDER BY n");
    Query->Open();
  }
};

TBenchData& Data() {
  static TBenchData data;
  return data;
}

struct TGridForm {
  TForm* Form;
  TDBGrid* Grid;
  explicit TGridForm(TApplication& App) {
    Form = TForm::CreateNew(&App);
    Form->SetBounds(0, 0, kWidth, kHeight);
    auto* source = new TDataSource(Form);
    source->SetDataSet(Data().Query);
    Grid = new TDBGrid(Form);
    Grid->SetAlign(alClient);
    Grid->SetParent(Form);
    Grid->SetDataSource(source);
  }
  ~TGridForm() {
    delete Form;
    Application->ProcessMessages();
  }
};

// The plain side: the visible records' texts drawn cell by cell, as the grid lays them out.
void DrawWindow(HDC dc, TDataSet* ds, Integer rows) {
  RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  Integer first = std::max(1, ds->GetRecNo() - rows + 1);
  ds->SetRecNo(first);
  for (Integer r = 0; r < rows && !ds->Eof(); ++r) {
    Integer x = 12;
    for (Integer c = 0; c < ds->Fields.Count(); ++c) {
      RECT cell{x, 19 + r * 19, x + 90, 37 + r * 19};
      String text = ds->Fields[c]->GetDisplayText();
      ExtTextOut(dc, x + 2, cell.Top + 2, ETO_CLIPPED | ETO_OPAQUE, &cell, text);
      x += 91;
    }
    if (r + 1 < rows) ds->Next();
  }
}

void BM_DBGridShow(benchmark::State& state) {
  TApplication app(nullptr);
  Data().Query->First();
  for (auto _ : state) {
    TGridForm f(app);
    f.Form->Show();
    app.ProcessMessages();
    benchmark::DoNotOptimize(f.Grid->GetFieldCount());
  }
}
BENCHMARK(BM_DBGridShow)->Unit(benchmark::kMillisecond);

void BM_PlainLoopShow(benchmark::State& state) {
  TApplication app(nullptr);
  TDataSet* ds = Data().Query;
  for (auto _ : state) {
    ds->First();
    TBitmap surface;
    surface.SetSize(kWidth, kHeight);
    DrawWindow(surface.GetCanvas()->GetHandle(), ds, 20);
    benchmark::DoNotOptimize(surface.GetCanvas()->GetPixels(20, 20));
  }
}
BENCHMARK(BM_PlainLoopShow)->Unit(benchmark::kMillisecond);

void BM_DBGridPageToEnd(benchmark::State& state) {
  TApplication app(nullptr);
  TGridForm f(app);
  f.Form->Show();
  app.ProcessMessages();
  TDataSet* ds = Data().Query;
  for (auto _ : state) {
    state.PauseTiming();
    ds->First();
    app.ProcessMessages();
    state.ResumeTiming();
    f.Grid->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    UpdateWindow(f.Grid->GetHandle());
    benchmark::DoNotOptimize(ds->GetRecNo());
  }
}
BENCHMARK(BM_DBGridPageToEnd)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopPageToEnd(benchmark::State& state) {
  TApplication app(nullptr);
  TDataSet* ds = Data().Query;
  TBitmap surface;
  surface.SetSize(kWidth, kHeight);
  for (auto _ : state) {
    state.PauseTiming();
    ds->First();
    state.ResumeTiming();
    ds->Last();
    DrawWindow(surface.GetCanvas()->GetHandle(), ds, 20);
    benchmark::DoNotOptimize(ds->GetRecNo());
  }
}
BENCHMARK(BM_PlainLoopPageToEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
