// A TDBGrid over a 100 000-row query: the time to show it (window, layout, first painting) and
// to go to the last record and paint there, beside two alternatives: a plain loop that reads
// the same visible records and draws their texts with the same DC calls onto a surface of the
// same size, and a plain QTableView over a table model that reads the same SQLite rows lazily, a
// page at a time, shown offscreen at the same size. Opening the query (reading the rows) and
// opening the model (counting the rows) are done once; the model reads a page when the view
// first asks for one of its rows and keeps it, as the query keeps its rows.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include <map>
#include <stdexcept>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/QtTableBench.h"
#include "platform/data/ADODB.h"
#include "platform/vcl/DBGrids.h"

namespace {

constexpr int kRows = 100000;
constexpr int kWidth = 600, kHeight = 400;

struct TBenchData {
  String File;
  TADOConnection* Conn = nullptr;
  TADOQuery* Query = nullptr;
  TBenchData() {
    File = bench::FilePath("dbgrid.mdb");
    WriteBytes(File, {});
    Conn = new TADOConnection(nullptr);
    Conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + File);
    Conn->SetLoginPrompt(false);
    Conn->Open();
    Conn->Execute("CREATE TABLE big (n INTEGER, code VARCHAR(12), name VARCHAR(30), qty DOUBLE)");
    Conn->Execute("INSERT INTO big WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                  std::to_string(kRows) + ") SELECT x, 'C' || x, '零件 ' || x, x * 1.5 FROM c");
    Query = new TADOQuery(nullptr);
    Query->SetConnection(Conn);
    Query->SetCursorType(ctStatic);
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
  for (Integer r = 0; r < rows && !ds->GetEof(); ++r) {
    Integer x = 12;
    for (Integer c = 0; c < ds->Fields.GetCount(); ++c) {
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

// ---- the QTableView side ----

// The rows of `big` for a QTableView: the count is read once, the rows a page at a time when the
// view first asks for one of them, so showing and paging touch only what is on screen.
class TLazySqliteModel : public QAbstractTableModel {
public:
  explicit TLazySqliteModel(const String& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file);
    Prepare("SELECT COUNT(*) FROM big", &count_);
    sqlite3_step(count_);
    rows_ = sqlite3_column_int(count_, 0);
    Prepare("SELECT n, code, name, qty FROM big ORDER BY n LIMIT ?1 OFFSET ?2", &page_);
  }
  ~TLazySqliteModel() override {
    sqlite3_finalize(count_);
    sqlite3_finalize(page_);
    sqlite3_close(db_);
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const std::vector<QString>& page = Page(index.row() / kPageRows);
    return page[(index.row() % kPageRows) * kColumns + index.column()];
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const names[kColumns] = {"n", "code", "name", "qty"};
    return QString::fromLatin1(names[section]);
  }

private:
  static constexpr int kColumns = 4, kPageRows = 256;
  void Prepare(const char* sql, sqlite3_stmt** stmt) {
    if (sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  const std::vector<QString>& Page(int number) const {
    auto found = pages_.find(number);
    if (found != pages_.end()) return found->second;
    std::vector<QString>& page = pages_[number];
    sqlite3_reset(page_);
    sqlite3_bind_int(page_, 1, kPageRows);
    sqlite3_bind_int(page_, 2, number * kPageRows);
    while (sqlite3_step(page_) == SQLITE_ROW)
      for (int c = 0; c < kColumns; ++c)
        page.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(page_, c))));
    page.resize(size_t(kPageRows) * kColumns);
    return page;
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt *count_ = nullptr, *page_ = nullptr;
  int rows_ = 0;
  mutable std::map<int, std::vector<QString>> pages_;
};

// Opened once, as the query is: its count and the pages it has read stay, as the query's rows do.
TLazySqliteModel& Model() {
  static TLazySqliteModel model(Data().File);
  return model;
}

struct TTableViewWindow {
  QTableView View;
  TTableViewWindow() {
    View.setModel(&Model());
    View.verticalHeader()->setDefaultSectionSize(19);
    View.resize(kWidth, kHeight);
  }
};

void BM_QTableViewShow(benchmark::State& state) { bench::ShowAndPaintQTableView<TTableViewWindow>(state); }
BENCHMARK(BM_QTableViewShow)->Unit(benchmark::kMillisecond);

void BM_QTableViewPageToEnd(benchmark::State& state) {
  TTableViewWindow w;
  w.View.show();
  QApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    w.View.scrollToTop();
    w.View.viewport()->repaint();
    state.ResumeTiming();
    w.View.scrollToBottom();
    w.View.viewport()->repaint();
    benchmark::DoNotOptimize(w.View.rowAt(0));
  }
}
BENCHMARK(BM_QTableViewPageToEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithWidgets(argc, argv); }
