// A TDBGrid over a 100 000-row query: the time to show it (window, layout, first painting) and
// to go to the last record and paint there, beside two alternatives: a plain loop that reads
// the same visible records and draws the grid's picture of them (titles, indicator, cell texts,
// grid lines, edges, the current cell) with the graphics layer onto a surface of the grid's size,
// checked once to be the grid's own picture pixel for pixel; and a plain QTableView over a table
// model that reads the same SQLite rows lazily, a page at a time, shown offscreen at the same size.
// Opening the query (reading the rows) and opening the model (counting the rows) are done once;
// the model reads a page when the view first asks for one of its rows and keeps it, as the query
// keeps its rows.
// Then the row load itself, at 10 000, 100 000 and 1 000 000 rows: the query opened (every row
// read and kept, as its static cursor does) and the grid shown over it, beside a QTableView over a
// model that reads every row of the same statement into typed rows (a number, two texts, a
// number) and is shown at the same size; each with the rise of its peak memory, measured in a
// process of its own (peak_MB).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/QtTableBench.h"
#include "bench/SamePicture.h"
#include "platform/data/ADODB.h"
#include "platform/rtl/Memory.h"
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
  explicit TGridForm(TApplication& App, TDataSet* DataSet = Data().Query) {
    Form = TForm::CreateNew(&App);
    Form->SetBounds(0, 0, kWidth, kHeight);
    auto* source = new TDataSource(Form);
    source->SetDataSet(DataSet);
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

// The plain side: the grid's picture drawn with the graphics layer as a program drawing it would.
// What it needs of the grid's layout (client size, column widths, row height, titles, alignments,
// fonts, colours, whether it has the focus) is read once from a grid shown at the same size; each
// drawing walks the visible records and draws the titles row, the indicator column with the
// current record's mark, every visible cell's text (the current one highlighted and framed while
// the grid has the focus), the grid lines, the raised edges of the fixed cells, and fills what
// lies right of and below the cells.
struct TGridPicture {
  Integer Width = 0, Height = 0, RowHeight = 0, Rows = 0, Right = 0, Bottom = 0;
  std::vector<Integer> Lefts, Widths;  // the indicator's, then each column's
  std::vector<String> Titles;
  std::vector<TAlignment> Alignments;
  HFONT TitleFont = nullptr, CellFont = nullptr;
  COLORREF Fixed = 0, Window = 0, Highlight = 0, HighlightText = 0, Text = 0;
  HBRUSH FixedBrush = nullptr, WindowBrush = nullptr, BlackBrush = nullptr, SilverBrush = nullptr;
  bool Focused = false, Edges = false;

  explicit TGridPicture(TDBGrid* Grid) {
    Width = Grid->GetClientWidth();
    Height = Grid->GetClientHeight();
    RowHeight = Grid->GetDefaultRowHeight();
    Rows = Grid->GetRowCount() - 1;
    for (Integer c = 0, x = 0; c < Grid->GetColCount(); ++c) {
      Lefts.push_back(x);
      Widths.push_back(Grid->GetColWidths(c));
      x += Widths.back() + 1;
      Right = x;
    }
    Bottom = (RowHeight + 1) * (Rows + 1);
    for (Integer i = 0; i < Grid->GetColumns()->GetCount(); ++i) {
      TColumn* column = Grid->GetColumns()->GetItem(i);
      Titles.push_back(column->GetTitle()->GetCaption());
      Alignments.push_back(column->GetAlignment());
    }
    TitleFont = Grid->GetTitleFont()->GetHandle();
    CellFont = Grid->GetFont()->GetHandle();
    Fixed = ColorToRGB(Grid->GetFixedColor());
    Window = ColorToRGB(Grid->GetColor());
    Highlight = ColorToRGB(clHighlight);
    HighlightText = ColorToRGB(clHighlightText);
    Text = ColorToRGB(Grid->GetFont()->GetColor());
    FixedBrush = CreateSolidBrush(Fixed);
    WindowBrush = CreateSolidBrush(Window);
    BlackBrush = HBRUSH(GetStockObject(BLACK_BRUSH));
    SilverBrush = CreateSolidBrush(ColorToRGB(clSilver));
    Focused = Grid->Focused();
    Edges = Grid->GetCtl3D();
  }
  ~TGridPicture() {
    for (HBRUSH b : {FixedBrush, WindowBrush, SilverBrush}) DeleteObject(b);
  }
  TGridPicture(const TGridPicture&) = delete;
  TGridPicture& operator=(const TGridPicture&) = delete;

  RECT Cell(Integer Col, Integer Row) const {
    Integer top = Row * (RowHeight + 1);
    return {Lefts[size_t(Col)], top, Lefts[size_t(Col)] + Widths[size_t(Col)], top + RowHeight};
  }

  // A cell's text as the grid writes it: 2 pixels in, or right-aligned 3 pixels from the edge.
  static void Write(HDC Dc, const RECT& Cell, const String& Text, TAlignment Alignment) {
    Integer x = Cell.Left + 2;
    if (Alignment != taLeftJustify) {
      SIZE size{};
      GetTextExtentPoint32(Dc, Text, Integer(Text.size()), &size);
      x = Alignment == taRightJustify ? Cell.Right - size.cx - 3 : Cell.Left + (Cell.Right - Cell.Left - size.cx) / 2;
    }
    ExtTextOut(Dc, x, Cell.Top + 2, ETO_CLIPPED | ETO_OPAQUE, &Cell, Text);
  }

  void Fill(HDC Dc, Integer Left, Integer Top, Integer Right, Integer Bottom, HBRUSH Brush) const {
    RECT r{Left, Top, Right, Bottom};
    FillRect(Dc, &r, Brush);
  }

  void Edge(HDC Dc, Integer Col, Integer Row) const {
    if (!Edges) return;
    RECT r = Cell(Col, Row);
    DrawEdge(Dc, &r, BDR_RAISEDINNER, BF_RECT);
  }

  // The lines right of every column and below every row: black among the fixed cells, silver
  // among the others.
  void Lines(HDC Dc) const {
    Integer titleLine = RowHeight + 1;
    for (size_t c = 0; c < Widths.size(); ++c) {
      Integer x = Lefts[c] + Widths[c];
      Fill(Dc, x, 0, x + 1, c == 0 ? Bottom : titleLine, BlackBrush);
      if (c > 0) Fill(Dc, x, titleLine, x + 1, Bottom, SilverBrush);
    }
    Fill(Dc, 0, RowHeight, Right, RowHeight + 1, BlackBrush);
    for (Integer r = 1; r <= Rows; ++r) {
      Integer y = r * (RowHeight + 1) + RowHeight;
      Fill(Dc, 0, y, Lefts[1], y + 1, BlackBrush);
      Fill(Dc, Lefts[1], y, Right, y + 1, SilverBrush);
    }
  }

  // The current record's triangle in its indicator cell.
  void Mark(HDC Dc, Integer Row) const {
    RECT cell = Cell(0, Row);
    Integer cx = (cell.Left + cell.Right) / 2, cy = (cell.Top + cell.Bottom) / 2;
    for (Integer i = 0; i < 4; ++i) Fill(Dc, cx - 2 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i, BlackBrush);
  }

  // The picture with ds's current record as the grid's current row, its first column current.
  void Draw(HDC Dc, TDataSet* Ds) const {
    Integer current = Ds->GetRecNo();
    Integer first = std::max(1, current - Rows + 1);
    Fill(Dc, Right, 0, Width, Height, WindowBrush);
    Fill(Dc, 0, Bottom, Right, Height, WindowBrush);
    SelectObject(Dc, TitleFont);
    SetTextColor(Dc, Text);
    SetBkColor(Dc, Fixed);
    Fill(Dc, 0, 0, Widths[0], RowHeight, FixedBrush);
    Edge(Dc, 0, 0);
    for (size_t c = 1; c < Widths.size(); ++c) {
      Write(Dc, Cell(Integer(c), 0), Titles[c - 1], taLeftJustify);
      Edge(Dc, Integer(c), 0);
    }
    Fill(Dc, 0, RowHeight + 1, Widths[0], Bottom, FixedBrush);
    SelectObject(Dc, CellFont);
    Ds->SetRecNo(first);
    for (Integer r = 1; r <= Rows && !Ds->GetEof(); ++r) {
      Edge(Dc, 0, r);
      bool isCurrent = first + r - 1 == current;
      if (isCurrent) Mark(Dc, r);
      for (size_t c = 1; c < Widths.size(); ++c) {
        bool highlight = isCurrent && c == 1 && Focused;
        SetBkColor(Dc, highlight ? Highlight : Window);
        SetTextColor(Dc, highlight ? HighlightText : Text);
        RECT cell = Cell(Integer(c), r);
        Write(Dc, cell, Ds->GetFields()[Integer(c) - 1]->GetDisplayText(), Alignments[c - 1]);
        if (highlight) DrawFocusRect(Dc, &cell);
      }
      if (r < Rows) Ds->Next();
    }
    Lines(Dc);
  }
};

// The grid's own picture of its client area and the plain loop's, which must be the same.
void RequireGridPicture(benchmark::State& State, TDBGrid* Grid, const TGridPicture& Picture) {
  TBitmap painted, plain;
  for (TBitmap* b : {&painted, &plain}) {
    b->SetPixelFormat(pf32bit);
    b->SetSize(Picture.Width, Picture.Height);
  }
  Grid->PaintTo(painted.GetCanvas()->GetHandle(), 0, 0);
  Picture.Draw(plain.GetCanvas()->GetHandle(), Data().Query);
  bench::RequireSamePicture(State, painted, plain);
}

// One iteration of each timed loop, in a function of its own that a profiler can count alone
// (callgrind --toggle-collect=ShowGrid and the others).
[[gnu::noinline]] void ShowGrid(TApplication& App) {
  TGridForm f(App);
  f.Form->Show();
  App.ProcessMessages();
  benchmark::DoNotOptimize(f.Grid->GetFieldCount());
}

[[gnu::noinline]] void DrawPlainShow(const TGridPicture& Picture, TDataSet* Ds) {
  Ds->First();
  TBitmap surface;
  surface.SetPixelFormat(pf32bit);
  surface.SetSize(Picture.Width, Picture.Height);
  Picture.Draw(surface.GetCanvas()->GetHandle(), Ds);
  benchmark::DoNotOptimize(surface.GetCanvas()->GetPixels(20, 20));
}

[[gnu::noinline]] void PageGridToEnd(TDBGrid* Grid, TDataSet* Ds) {
  Grid->Perform(WM_VSCROLL, SB_BOTTOM, 0);
  UpdateWindow(Grid->GetHandle());
  benchmark::DoNotOptimize(Ds->GetRecNo());
}

[[gnu::noinline]] void DrawPlainPageToEnd(const TGridPicture& Picture, TDataSet* Ds, TBitmap& Surface) {
  Ds->Last();
  Picture.Draw(Surface.GetCanvas()->GetHandle(), Ds);
  benchmark::DoNotOptimize(Ds->GetRecNo());
}

void BM_DBGridShow(benchmark::State& state) {
  TApplication app(nullptr);
  Data().Query->First();
  for (auto _ : state) ShowGrid(app);
}
BENCHMARK(BM_DBGridShow)->Unit(benchmark::kMillisecond);

void BM_PlainLoopShow(benchmark::State& state) {
  TApplication app(nullptr);
  TDataSet* ds = Data().Query;
  ds->First();
  std::unique_ptr<TGridPicture> picture;
  {
    TGridForm f(app);
    f.Form->Show();
    app.ProcessMessages();
    picture = std::make_unique<TGridPicture>(f.Grid);
    RequireGridPicture(state, f.Grid, *picture);
  }
  for (auto _ : state) DrawPlainShow(*picture, ds);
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
    PageGridToEnd(f.Grid, ds);
  }
}
BENCHMARK(BM_DBGridPageToEnd)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopPageToEnd(benchmark::State& state) {
  TApplication app(nullptr);
  TDataSet* ds = Data().Query;
  ds->First();
  std::unique_ptr<TGridPicture> picture;
  {
    TGridForm f(app);
    f.Form->Show();
    app.ProcessMessages();
    ds->Last();
    app.ProcessMessages();
    picture = std::make_unique<TGridPicture>(f.Grid);
    RequireGridPicture(state, f.Grid, *picture);
  }
  TBitmap surface;
  surface.SetPixelFormat(pf32bit);
  surface.SetSize(picture->Width, picture->Height);
  for (auto _ : state) {
    state.PauseTiming();
    ds->First();
    state.ResumeTiming();
    DrawPlainPageToEnd(*picture, ds, surface);
  }
}
BENCHMARK(BM_PlainLoopPageToEnd)->Unit(benchmark::kMicrosecond);

// ---- the row load, by size ----

constexpr int kMostRows = 1000000;

// The sized tables, made on first use: lines_<rows> holds the rows of `big`, up to the size. A
// case measured in a process of its own reads its parent's file.
const String& SizedFile() {
  static const String file = [] {
    if (const char* inherited = std::getenv("VELMORA_BENCH_DATABASE")) return String(inherited);
    String f = bench::FilePath("dbgridsized.mdb");
    sqlite3* db = nullptr;
    bench::Check(sqlite3_open(f.c_str(), &db), db);
    for (int measured : {10000, 100000, kMostRows}) {
      const int rows = bench::Amount(measured);
      const String table = "lines_" + std::to_string(rows);
      bench::Exec(db, "CREATE TABLE " + table + " (n INTEGER, code VARCHAR(12), name VARCHAR(30), qty DOUBLE)");
      bench::Exec(db, "INSERT INTO " + table +
                          " WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                          std::to_string(rows) + ") SELECT x, 'C' || x, '零件 ' || x, x * 1.5 FROM c");
    }
    sqlite3_close(db);
    setenv("VELMORA_BENCH_DATABASE", f.c_str(), 1);
    return f;
  }();
  return file;
}

String SizedQuery(int Rows) { return "SELECT * FROM lines_" + std::to_string(Rows) + " ORDER BY n"; }

// The query opened over Rows rows and the grid shown over it, painted.
struct TOpenedGrid {
  TADOConnection Conn{nullptr};
  TADOQuery Query{nullptr};
  std::unique_ptr<TGridForm> Form;
  TOpenedGrid(TApplication& App, int Rows) {
    Conn.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + SizedFile());
    Conn.SetLoginPrompt(false);
    Conn.Open();
    Query.SetConnection(&Conn);
    Query.SetCursorType(ctStatic);
    Query.GetSQL()->SetText(SizedQuery(Rows));
    Query.Open();
    Form = std::make_unique<TGridForm>(App, &Query);
    Form->Form->Show();
    App.ProcessMessages();
  }
};

void BM_DBGridOpenAndShow(benchmark::State& state) {
  TApplication app(nullptr);
  const int rows = bench::Amount(int(state.range(0)));
  SizedFile();
  for (auto _ : state) {
    auto opened = std::make_unique<TOpenedGrid>(app, rows);
    benchmark::DoNotOptimize(opened->Query.GetRecordCount());
    state.PauseTiming();
    if (opened->Query.GetRecordCount() != rows) state.SkipWithError("the query did not read every row");
    opened.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = bench::PeakMegabytes("dbgrid/" + std::to_string(rows));
}
BENCHMARK(BM_DBGridOpenAndShow)->Arg(10000)->Arg(100000)->Arg(kMostRows)->Unit(benchmark::kMillisecond);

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
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
      return QAbstractTableModel::headerData(section, orientation, role);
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

// Every row of a statement read into typed rows (the texts as the database gives them, UTF-8), as
// a program keeping a query's rows would hold them; the view asks for the display texts of those
// it shows.
class TLoadedSqliteModel : public QAbstractTableModel {
public:
  TLoadedSqliteModel(const String& file, const String& sql) {
    sqlite3* db = bench::OpenAsPlatform(file);
    sqlite3_stmt* st = nullptr;
    bench::Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db);
    auto text = [st](int c) {
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                         size_t(sqlite3_column_bytes(st, c)));
    };
    while (sqlite3_step(st) == SQLITE_ROW)
      rows_.push_back({sqlite3_column_int64(st, 0), text(1), text(2), sqlite3_column_double(st, 3)});
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const TRow& row = rows_[size_t(index.row())];
    switch (index.column()) {
      case 0: return row.N;
      case 1: return QString::fromStdString(row.Code);
      case 2: return QString::fromStdString(row.Name);
      default: return row.Qty;
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
      return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const names[] = {"n", "code", "name", "qty"};
    return QString::fromLatin1(names[section]);
  }

private:
  struct TRow {
    qint64 N;
    std::string Code, Name;
    double Qty;
  };
  std::vector<TRow> rows_;
};

// Every row read and the view shown over them, painted.
struct TOpenedTableView {
  TLoadedSqliteModel Model;
  QTableView View;
  explicit TOpenedTableView(int Rows) : Model(SizedFile(), SizedQuery(Rows)) {
    View.setModel(&Model);
    View.verticalHeader()->setDefaultSectionSize(19);
    View.resize(kWidth, kHeight);
    View.show();
    View.viewport()->repaint();
    QApplication::processEvents();
  }
};

void BM_QTableViewOpenAndShow(benchmark::State& state) {
  // Timed with the allocator the grid's side runs with, whichever side runs first; its peak memory
  // is measured with the C library's own thresholds, which give a growing list's memory back.
  KeepFreedMemoryForReuse();
  const int rows = bench::Amount(int(state.range(0)));
  SizedFile();
  for (auto _ : state) {
    auto opened = std::make_unique<TOpenedTableView>(rows);
    benchmark::DoNotOptimize(opened->View.rowAt(0));
    state.PauseTiming();
    if (opened->Model.rowCount({}) != rows) state.SkipWithError("the model did not read every row");
    opened.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = bench::PeakMegabytes("qtableview/" + std::to_string(rows));
}
BENCHMARK(BM_QTableViewOpenAndShow)->Arg(10000)->Arg(100000)->Arg(kMostRows)->Unit(benchmark::kMillisecond);

// A case of the row load alone, in a process of its own: "dbgrid/<rows>" or "qtableview/<rows>".
void RunPeakCase(const std::string& name) {
  const int rows = std::stoi(name.substr(name.find('/') + 1));
  if (name.starts_with("dbgrid/")) {
    TApplication app(nullptr);
    TOpenedGrid opened(app, rows);
  } else {
    TOpenedTableView opened(rows);
  }
}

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

int main(int argc, char** argv) { return bench::RunWithWidgets(argc, argv, RunPeakCase); }
