// The data grid beside the platform's plain TDBGrid on the same 100 000-row query: showing the
// grid (window, layout, first painting) and going to the last record, and relaying out 30
// columns (the data grid fitting them to its width, the plain grid sizing them from its fields).
// The query is opened once; both grids read only the records they show.

#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "grid/data/DBGridWub.h"
#include "platform/data/ADODB.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr int kRows = 100000, kWideColumns = 30;
constexpr int kWidth = 600, kHeight = 400;

struct TBenchData {
  TADOConnection* Conn = nullptr;
  TADOQuery* Query = nullptr;
  TADOQuery* Wide = nullptr;
  TBenchData() {
    String file = bench::FilePath("dbgridwub.mdb");
    WriteBytes(file, {});
    Conn = new TADOConnection(nullptr);
    Conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
    Conn->SetLoginPrompt(false);
    Conn->Open();
    Conn->Execute("CREATE TABLE big (n INTEGER, code VARCHAR(12), name VARCHAR(30), qty DOUBLE)");
    Conn->Execute("INSERT INTO big WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                  std::to_string(kRows) + ") SELECT x, 'C' || x, '零件 ' || x, x * 1.5 FROM c");
    String columns, values;
    for (int i = 0; i < kWideColumns; ++i) {
      columns += (i ? ", c" : "c") + std::to_string(i) + " INTEGER";
      values += (i ? ", " : "") + std::to_string(i);
    }
    Conn->Execute("CREATE TABLE wide (" + columns + ")");
    Conn->Execute("INSERT INTO wide VALUES (" + values + ")");
    Query = Open("SELECT * FROM big ORDER BY n");
    Wide = Open("SELECT * FROM wide");
  }
  TADOQuery* Open(const String& Sql) {
    auto* query = new TADOQuery(nullptr);
    query->SetConnection(Conn);
    query->SetCursorType(ctStatic);
    query->GetSQL()->SetText(Sql);
    query->Open();
    return query;
  }
};

TBenchData& Data() {
  static TBenchData data;
  return data;
}

// The plain grid relays out when its columns or options change; the benchmark asks it directly.
class TRelayoutDBGrid : public TDBGrid {
public:
  using TDBGrid::TDBGrid;
  using TCustomDBGrid::LayoutChanged;
};

// A form with one grid of class TGrid over DataSet, filling the form.
template <class TGrid> struct TGridForm {
  TForm* Form;
  TGrid* Grid;
  TGridForm(TApplication& App, TDataSet* DataSet) {
    Form = TForm::CreateNew(&App);
    Form->SetBounds(0, 0, kWidth, kHeight);
    auto* source = new TDataSource(Form);
    source->SetDataSet(DataSet);
    Grid = new TGrid(Form);
    Grid->SetAlign(alClient);
    Grid->SetParent(Form);
    Grid->SetDataSource(source);
  }
  ~TGridForm() {
    delete Form;
    Application->ProcessMessages();
  }
};

template <class TGrid> void ShowAndGoToEnd(benchmark::State& state) {
  TApplication app(nullptr);
  TDataSet* ds = Data().Query;
  for (auto _ : state) {
    ds->First();
    TGridForm<TGrid> f(app, ds);
    f.Form->Show();
    app.ProcessMessages();
    f.Grid->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    UpdateWindow(f.Grid->GetHandle());
    benchmark::DoNotOptimize(ds->GetRecNo());
  }
}

void BM_DBGridWubShowAndGoToEnd(benchmark::State& state) { ShowAndGoToEnd<TDBGridWub>(state); }
BENCHMARK(BM_DBGridWubShowAndGoToEnd)->Unit(benchmark::kMillisecond);

void BM_DBGridShowAndGoToEnd(benchmark::State& state) { ShowAndGoToEnd<TDBGrid>(state); }
BENCHMARK(BM_DBGridShowAndGoToEnd)->Unit(benchmark::kMillisecond);

template <class TGrid> void Relayout(benchmark::State& state, bool AutoFit) {
  TApplication app(nullptr);
  TGridForm<TGrid> f(app, Data().Wide);
  if constexpr (std::is_same_v<TGrid, TDBGridWub>) f.Grid->SetAutoFitColWidths(AutoFit);
  f.Form->Show();
  app.ProcessMessages();
  for (auto _ : state) {
    f.Grid->LayoutChanged();
    benchmark::DoNotOptimize(f.Grid->GetColWidths(1));
  }
}

void BM_DBGridWubRelayout30AutoFit(benchmark::State& state) { Relayout<TDBGridWub>(state, true); }
BENCHMARK(BM_DBGridWubRelayout30AutoFit)->Unit(benchmark::kMicrosecond);

void BM_DBGridRelayout30(benchmark::State& state) { Relayout<TRelayoutDBGrid>(state, false); }
BENCHMARK(BM_DBGridRelayout30)->Unit(benchmark::kMicrosecond);

}  // namespace
