// The data grid beside the platform's plain TDBGrid on the same 100 000-row query: showing the
// grid (window, layout, first painting) and going to the last record, relaying out 30 columns
// (the data grid fitting them to its width, the plain grid sizing them from its fields), painting
// a screen of the arrival query's 22 columns again, and paging through its 100 000 lines with
// Page Down, each page painted. The queries are opened once; both grids read only the records
// they show. Also the filter row's drop-down of a 100 000-value column, and a column's value
// list of 10 000 to 1 000 000 values beside a plain sort-and-unique loop; and a cell's text of
// 100 to 10 000 characters shortened with dots to the cell's width, beside QFontMetrics::elidedText.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

#include <QFontMetrics>
#include <QImage>

#include "bench/BenchSupport.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubInplaceEdit.h"
#include "grid/data/DBGridWubText.h"
#include "platform/data/ADODB.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Forms.h"

namespace {

const int kRows = bench::Amount(100000);
constexpr int kWideColumns = 30;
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
  using TCustomDBGrid::LayoutChanged;
  using TDBGrid::TDBGrid;
};

// A form with one grid of class TGrid over DataSet, filling the form.
template <class TGrid>
struct TGridForm {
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

template <class TGrid>
void ShowAndGoToEnd(benchmark::State& state) {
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

template <class TGrid>
void Relayout(benchmark::State& state, bool AutoFit) {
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

// ---- The arrival query's screen --------------------------------------------------------------

// The arrival query's 22 columns (titles, widths, the hidden ones) over 100 000 order lines.
struct TArrivalColumn {
  const char* Field;
  const char* Title;
  int Width;
  bool Visible;
};
const TArrivalColumn kArrivalColumns[] = {
    {"零件图号", "零件图号", 90, true},  {"零件名称", "零件名称", 75, true},   {"数量", "数量", 35, true},
    {"单位", "单位", 28, true},          {"计划单价", "计划单价", 35, false},  {"单价", "单价", 35, true},
    {"计划总价", "计划总价", 39, false}, {"总价", "总价", 45, true},           {"加工单位", "加工单位", 85, true},
    {"加工内容", "加工内容", 95, true},  {"发货日期", "发货日期", 60, true},   {"收货日期", "计划收货日期", 60, true},
    {"a1", "第一次收货|数量", 35, true}, {"d1", "第一次收货|日期", 60, true},  {"a2", "第二次收货|数量", 35, true},
    {"d2", "第二次收货|日期", 60, true}, {"a3", "第三次收货|数量 ", 35, true}, {"d3", "第三次收货|日期", 60, true},
    {"剩余累计", "剩余累计", 38, true},  {"累计到货数量", "累计", 38, false},  {"备注", "备注", 60, true},
    {"制表人", "制表", 30, false},
};

TADOQuery* ArrivalQuery() {
  static TADOQuery* query = [] {
    TADOConnection* conn = Data().Conn;
    conn->Execute(
        "CREATE TABLE arrivals (零件图号 VARCHAR(20), 零件名称 VARCHAR(30), 数量 DOUBLE, 单位 VARCHAR(4), "
        "计划单价 DOUBLE, 单价 DOUBLE, 计划总价 DOUBLE, 总价 DOUBLE, 加工单位 VARCHAR(30), "
        "加工内容 VARCHAR(30), 发货日期 DATETIME, 收货日期 DATETIME, a1 DOUBLE, d1 DATETIME, "
        "a2 DOUBLE, d2 DATETIME, a3 DOUBLE, d3 DATETIME, 剩余累计 DOUBLE, 累计到货数量 DOUBLE, "
        "备注 VARCHAR(40), 制表人 VARCHAR(10))");
    conn->Execute("INSERT INTO arrivals WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                  std::to_string(kRows) +
                  ") SELECT 'TH-' || x, '齿轮轴 ' || x, x % 50 + 1, '件', 2.5, 2.75, 25.0, 27.5, '华东机加工厂', "
                  "'热处理', '2024-03-01 00:00:00', '2024-03-20 00:00:00', x % 20, '2024-03-10 00:00:00', "
                  "x % 7, '2024-03-15 00:00:00', 0, NULL, x % 3, x % 20 + x % 7, '加急', '张' FROM c");
    return Data().Open("SELECT * FROM arrivals");
  }();
  return query;
}

// Grid's columns made by Add in place of those it made for the dataset's fields: the plain grid
// keeps these beside given ones, and would show other columns than the data grid.
template <class TGrid, class TAdd>
void GiveColumns(TGrid* Grid, TAdd Add) {
  auto* columns = Grid->GetColumns();
  columns->BeginUpdate();
  columns->Clear();
  Add(columns);
  columns->EndUpdate();
}

// The data grid as the arrival query sets it up: multi-level titles, record numbers, the footer
// sum of 总价, whole rows selected.
void SetUpArrivalGrid(TDBGridWub* Grid) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgRowSelect} - TDBGridOptions{dgEditing});
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghShowRecNo});
  Grid->SetUseMultiTitle(true);
  Grid->SetFooterRowCount(1);
  for (const TArrivalColumn& c : kArrivalColumns) {
    TColumnWub* column = Grid->GetColumns()->Add();
    column->SetFieldName(c.Field);
    column->GetTitle()->SetCaption(c.Title);
    column->SetWidth(c.Width);
    column->SetVisible(c.Visible);
    if (String(c.Field) == "总价") column->GetFooter()->SetValueType(fvtSum);
  }
  Grid->GetSumList()->SetActive(true);
}

// The platform's plain grid with the same columns (its titles are single-level).
void SetUpArrivalGrid(TDBGrid* Grid) {
  GiveColumns(Grid, [](TDBGridColumns* Columns) {
    for (const TArrivalColumn& c : kArrivalColumns) {
      TColumn* column = Columns->Add();
      column->SetFieldName(c.Field);
      column->GetTitle()->SetCaption(c.Title);
      column->SetWidth(c.Width);
      column->SetVisible(c.Visible);
    }
  });
}

constexpr int kScreenWidth = 1024, kScreenHeight = 600;

// The arrival query's grid of class TGrid on a shown form of a screen's size.
template <class TGrid>
struct TArrivalForm : TGridForm<TGrid> {
  explicit TArrivalForm(TApplication& App) : TGridForm<TGrid>(App, ArrivalQuery()) {
    this->Form->SetBounds(0, 0, kScreenWidth, kScreenHeight);
    SetUpArrivalGrid(this->Grid);
    this->Form->Show();
    App.ProcessMessages();
  }
};

// A screen of the arrival query's grid painted again.
[[gnu::noinline]] void PaintAgain(TWinControl* Grid) {
  Grid->Invalidate();
  UpdateWindow(Grid->GetHandle());
}

template <class TGrid>
void PaintArrivalScreen(benchmark::State& state) {
  TApplication app(nullptr);
  TArrivalForm<TGrid> f(app);
  for (auto _ : state) PaintAgain(f.Grid);
}

void BM_DBGridWubPaintArrivalScreen(benchmark::State& state) { PaintArrivalScreen<TDBGridWub>(state); }
BENCHMARK(BM_DBGridWubPaintArrivalScreen)->Unit(benchmark::kMillisecond);

void BM_DBGridPaintArrivalScreen(benchmark::State& state) { PaintArrivalScreen<TDBGrid>(state); }
BENCHMARK(BM_DBGridPaintArrivalScreen)->Unit(benchmark::kMillisecond);

// Page Down from the first record to the last, each page painted; answers the pages. (The timed
// bodies are functions of their own, so that a profiler can count exactly their work.)
template <class TGrid>
[[gnu::noinline]] int PageToLastArrival(TGrid* Grid) {
  TDataSet* ds = ArrivalQuery();
  ds->First();
  int pages = 0;
  while (!ds->GetEof()) {
    Grid->Perform(WM_KEYDOWN, VK_NEXT, 0);
    UpdateWindow(Grid->GetHandle());
    ++pages;
    if (ds->GetRecNo() == ds->GetRecordCount()) break;
  }
  return pages;
}

template <class TGrid>
void PageThroughArrivals(benchmark::State& state) {
  TApplication app(nullptr);
  TArrivalForm<TGrid> f(app);
  int pages = 0;
  for (auto _ : state) pages = PageToLastArrival(f.Grid);
  state.counters["pages"] = pages;
}

void BM_DBGridWubPageThroughArrivals(benchmark::State& state) { PageThroughArrivals<TDBGridWub>(state); }
BENCHMARK(BM_DBGridWubPageThroughArrivals)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DBGridPageThroughArrivals(benchmark::State& state) { PageThroughArrivals<TDBGrid>(state); }
BENCHMARK(BM_DBGridPageThroughArrivals)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Editing in cells ---------------------------------------------------------------------------

constexpr int kTypedCells = 100, kCharsPerCell = 10, kPickItems = 1000;
// The name column of the query (n, code, name, qty).
constexpr int kNameColumn = 2;
// Alt held as a key went down: bit 29 of the key message's data.
constexpr LPARAM kAltKeyData = LPARAM(1) << 29;

// 1,000 characters typed into the name cells of 100 records, ten to a cell, each cell left by Down
// (which writes the record): the first character opens the editor, the rest go to it.
template <class TGrid>
[[gnu::noinline]] void TypeIntoNameCells(TApplication& App, TGrid* Grid) {
  Data().Query->First();
  Grid->SetFocus();
  Grid->SetSelectedIndex(kNameColumn);
  for (int cell = 0; cell < kTypedCells; ++cell) {
    SendMessage(Grid->GetHandle(), WM_CHAR, 'a', 0);
    App.ProcessMessages();
    const HWND editor = GetFocus();
    for (int c = 1; c < kCharsPerCell; ++c) SendMessage(editor, WM_CHAR, WPARAM('a' + c), 0);
    SendMessage(editor, WM_KEYDOWN, VK_DOWN, 0);
  }
}

template <class TGrid>
void TypeIntoCells(benchmark::State& state) {
  TApplication app(nullptr);
  TDataSet* ds = Data().Query;
  ds->First();
  TGridForm<TGrid> f(app, ds);
  f.Form->Show();
  app.ProcessMessages();
  for (auto _ : state) {
    TypeIntoNameCells(app, f.Grid);
    benchmark::DoNotOptimize(ds->GetRecNo());
  }
  ds->First();
  if (ds->FieldByName("name")->GetText() != "abcdefghij") state.SkipWithError("the typed text did not reach the field");
  state.SetItemsProcessed(state.iterations() * kTypedCells * kCharsPerCell);
}

void BM_DBGridWubType1000Characters(benchmark::State& state) { TypeIntoCells<TDBGridWub>(state); }
BENCHMARK(BM_DBGridWubType1000Characters)->Unit(benchmark::kMillisecond);

void BM_DBGridType1000Characters(benchmark::State& state) { TypeIntoCells<TDBGrid>(state); }
BENCHMARK(BM_DBGridType1000Characters)->Unit(benchmark::kMillisecond);

bool IsPickListOpen(TDBGridWub* Grid) {
  auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
  return editor && editor->IsListVisible();
}

bool IsPickListOpen(TDBGrid* Grid) {
  auto* editor = dynamic_cast<TInplaceEditList*>(Grid->GetInplaceEditor());
  return editor && editor->GetListVisible();
}

// The pick list opened by Alt+Down in the cell's editor and closed by Escape.
[[gnu::noinline]] void OpenAndCloseList(TApplication& App, HWND Editor) {
  SendMessage(Editor, WM_SYSKEYDOWN, VK_DOWN, kAltKeyData);
  SendMessage(Editor, WM_KEYDOWN, VK_ESCAPE, 0);
  App.ProcessMessages();
}

// The name column's pick list of 1,000 items opened and closed, the name column the grid's only
// one.
template <class TGrid>
void OpenAndClosePickList(benchmark::State& state) {
  TApplication app(nullptr);
  Data().Query->First();
  TGridForm<TGrid> f(app, Data().Query);
  decltype(f.Grid->GetColumns()->Add()) column = nullptr;
  GiveColumns(f.Grid, [&](auto* Columns) {
    column = Columns->Add();
    column->SetFieldName("name");
  });
  TStrings* picks = column->GetPickList();
  for (int i = 0; i < kPickItems; ++i) picks->Add("零件 " + std::to_string(i));
  f.Form->Show();
  app.ProcessMessages();
  f.Grid->SetFocus();
  f.Grid->SetSelectedIndex(column->GetIndex());
  SendMessage(f.Grid->GetHandle(), WM_KEYDOWN, VK_F2, 0);
  app.ProcessMessages();
  const HWND editor = GetFocus();
  SendMessage(editor, WM_SYSKEYDOWN, VK_DOWN, kAltKeyData);
  if (!IsPickListOpen(f.Grid)) state.SkipWithError("Alt+Down opened no pick list");
  SendMessage(editor, WM_KEYDOWN, VK_ESCAPE, 0);
  for (auto _ : state) OpenAndCloseList(app, editor);
  Data().Query->Cancel();
}

void BM_DBGridWubPickList1000OpenClose(benchmark::State& state) { OpenAndClosePickList<TDBGridWub>(state); }
BENCHMARK(BM_DBGridWubPickList1000OpenClose)->Unit(benchmark::kMicrosecond);

void BM_DBGridPickList1000OpenClose(benchmark::State& state) { OpenAndClosePickList<TDBGrid>(state); }
BENCHMARK(BM_DBGridPickList1000OpenClose)->Unit(benchmark::kMicrosecond);

// ---- The filter row's drop-down ------------------------------------------------------------------

// The filter list of the code column over the 100 000 records (as many distinct values): the
// column's value list read afresh, the sort and special entries, the width measured, the check
// marks sized, beside reading the value list alone.
void BM_DBGridWubFilterListOf100000(benchmark::State& state) {
  TApplication app(nullptr);
  Data().Query->First();
  TGridForm<TDBGridWub> f(app, Data().Query);
  TColumnWub* column = f.Grid->GetColumns()->Add();
  column->SetFieldName("code");
  TStringList items;
  for (auto _ : state) {
    column->SetFilterValueList({});
    items.Clear();
    Integer width = 0;
    f.Grid->FillFilterList(column->GetSTFilter(), &items, f.Grid, width);
    benchmark::DoNotOptimize(width);
  }
  if (items.GetCount() != kRows + 6) state.SkipWithError("the list did not hold every value and entry");
}
BENCHMARK(BM_DBGridWubFilterListOf100000)->Unit(benchmark::kMillisecond);

// ---- A column's distinct values, by size -------------------------------------------------------
// The value list of a column of 10 000, 100 000, 300 000 and 1 000 000 records, each with a value
// of its own ("Part 123", "part 456", "零件 789" in no order), beside a plain loop doing the same
// work: every record's text read from the same open query, sorted stably by the list's
// comparison (AnsiCompareText) and its equal neighbours dropped. The queries are opened once per
// size.

constexpr int kMostValues = 1000000;

// The table of every size's values, made on first use, and each size's query.
TADOQuery* ValuesQuery(int Rows) {
  static std::map<int, TADOQuery*> queries = [] {
    Data().Conn->Execute("CREATE TABLE vals (n INTEGER, val VARCHAR(20))");
    const String value = "CASE x % 3 WHEN 0 THEN 'Part ' WHEN 1 THEN 'part ' ELSE '零件 ' END || (x * 7919 % 1000003)";
    Data().Conn->Execute("INSERT INTO vals WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                         std::to_string(kMostValues) + ") SELECT x, " + value + " FROM c");
    return std::map<int, TADOQuery*>();
  }();
  TADOQuery*& query = queries[Rows];
  if (!query) query = Data().Open("SELECT * FROM vals WHERE n <= " + std::to_string(Rows) + " ORDER BY n");
  return query;
}

void BM_ValueList(benchmark::State& state) {
  TApplication app(nullptr);
  const int rows = int(state.range(0));
  TDataSource source(nullptr);
  source.SetDataSet(ValuesQuery(rows));
  Integer count = 0;
  for (auto _ : state) {
    TComPtr<TDatasetFieldValueListWub> values(new TDatasetFieldValueListWub());
    values->SetFieldName("val");
    values->SetDataSource(&source);
    count = values->GetValues()->GetCount();
    benchmark::DoNotOptimize(count);
  }
  if (count != rows) state.SkipWithError("the value list did not hold every value");
}
BENCHMARK(BM_ValueList)->Arg(10000)->Arg(100000)->Arg(300000)->Arg(kMostValues)->Unit(benchmark::kMillisecond);

void BM_SortUniqueLoop(benchmark::State& state) {
  const int rows = int(state.range(0));
  TDataSet* ds = ValuesQuery(rows);
  TField* field = ds->FieldByName("val");
  size_t count = 0;
  for (auto _ : state) {
    std::vector<String> texts;
    texts.reserve(size_t(rows));
    for (ds->First(); !ds->GetEof(); ds->Next()) texts.push_back(field->GetAsString());
    std::stable_sort(texts.begin(), texts.end(),
                     [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
    texts.erase(std::unique(texts.begin(), texts.end(),
                            [](const String& a, const String& b) { return AnsiCompareText(a, b) == 0; }),
                texts.end());
    count = texts.size();
    benchmark::DoNotOptimize(count);
  }
  if (count != size_t(rows)) state.SkipWithError("the loop did not keep every value");
}
BENCHMARK(BM_SortUniqueLoop)->Arg(10000)->Arg(100000)->Arg(300000)->Arg(kMostValues)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// ---- Shortening a long cell text -------------------------------------------------------------

// A remark as long as Length characters, words of five letters.
String LongRemark(int Length) {
  String text;
  for (int i = 0; int(text.size()) < Length; ++i) text += i % 6 == 5 ? ' ' : char('a' + i % 26);
  return text;
}

constexpr int kCellWidth = 200;

void BM_DBGridWubEllipsizeText(benchmark::State& state) {
  TApplication app(nullptr);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetWidth(kCellWidth);
  bitmap->SetHeight(20);
  TCanvas* canvas = bitmap->GetCanvas();
  canvas->GetFont()->SetHeight(-13);
  const String text = LongRemark(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(EllipsizeText(text, canvas, kCellWidth));
}
BENCHMARK(BM_DBGridWubEllipsizeText)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_QtElidedText(benchmark::State& state) {
  TApplication app(nullptr);  // the same font machinery as the grid's side
  QFont font("DejaVu Sans");
  font.setPixelSize(13);
  font.setKerning(false);
  const QFontMetrics metrics(font);
  const QString text = QString::fromStdString(LongRemark(int(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(metrics.elidedText(text, Qt::ElideRight, kCellWidth));
}
BENCHMARK(BM_QtElidedText)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
