// Two of the program's screens opened over a full year's work, beside the same work done plainly:
// the arrival query over 1 000 000 order lines sent within its default three months (showing: the
// arrival-state update, the query with its ordering, the count, the companies' list, the grid
// going to the last line and its first paint), and the work-in-progress list over 200 000
// unsettled lines (showing: the query, every line's planned total written back in one
// transaction, the count, the first paint). The plain side runs the same statements through the
// raw SQLite C API on a connection opened as the data layer opens it, keeps the texts of the shown
// columns of every row (as the static cursor keeps its rows), and draws the visible rows' texts
// with the same DC calls onto a surface of the grid's size. The screens' forms are made from their
// descriptions each time, as the program makes them; closing a screen is not timed.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/U_process_in_products.h"
#include "application/U_process_remember.h"
#include "bench/AppProgram.h"
#include "bench/BenchSupport.h"
#include "bench/OrderLines.h"
#include "platform/data/ADODB.h"
#include "platform/rtl/DateTime.h"
#include "platform/graphics/Graphics.h"
#include "platform/vcl/Forms.h"

namespace {

// As many order lines as the figures quoted for the screens; a check run takes a thousand.
const int kLines = bench::Amount(1000000, 1000);
constexpr int kSettledEvery = 5;  // one line in five is unsettled: 200 000 lines in progress

// Lines sent ten days ago, inside the arrival query's default three months.
String SentDate() { return DateTimeToISO(DateOf(Date()) - 10); }

const std::string& DatabaseFile() {
  static const std::string file = [] {
    std::string f = bench::FilePath("screens.mdb");
    PrepareDatabase(f);
    bench::FillOrderLines(f, kLines);
    sqlite3* db = bench::OpenAsPlatform(f);
    bench::Exec(db, "UPDATE 外协件加工统计表 SET 发货日期 = '" + SentDate() + "', 两清状况 = (序号 % " +
                        std::to_string(kSettledEvery) + " <> 0)");
    sqlite3_close(db);
    return f;
  }();
  return file;
}

// What the plain side draws: the grid's size, its row height and its visible columns (field
// name and width), as the screen's grid lays them out.
struct TGridLayout {
  Integer Width = 0, Height = 0, RowHeight = 0, Rows = 0;
  std::vector<std::pair<std::string, Integer>> Columns;
};

template <class TScreen>
TGridLayout LayoutOf() {
  bench::TProgram program(DatabaseFile());
  TScreen* screen = New<TScreen>(program.Main);
  screen->Show();
  Application->ProcessMessages();
  TDBGridWub* grid = screen->DBGridWub1;
  TGridLayout layout{grid->GetWidth(), grid->GetHeight(), grid->GetDefaultRowHeight(), grid->GetVisibleRowCount(), {}};
  Integer x = 0;
  for (Integer i = 0; i < grid->GetColumns()->GetCount() && x < layout.Width; ++i) {
    TColumnWub* column = grid->GetColumns()->GetItem(i);
    if (!column->GetVisible()) continue;
    layout.Columns.emplace_back(column->GetFieldName(), column->GetWidth());
    x += column->GetWidth();
  }
  delete screen;
  return layout;
}

// The program's side: the screen made from its description, shown and painted.
template <class TScreen>
void ShowScreen(benchmark::State& state) {
  bench::TProgram program(DatabaseFile());
  Integer count = 0;
  for (auto _ : state) {
    TScreen* screen = New<TScreen>(program.Main);
    screen->Show();
    Application->ProcessMessages();
    count = screen->DBGridWub1->GetDataSource()->GetDataSet()->GetRecordCount();
    state.PauseTiming();
    delete screen;
    Application->ProcessMessages();
    state.ResumeTiming();
  }
  state.counters["lines"] = double(count);
}

// ---- the plain side ------------------------------------------------------------------------------

sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  bench::Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db);
  return st;
}

// The rows a query answers: the texts of the layout's columns, each row's 序号, and its planned
// total (the outstanding quantity times the planned price; Null when either is).
struct TRows {
  std::vector<std::string> Texts;  // row-major, Columns.size() per row
  std::vector<sqlite3_int64> Keys;
  std::vector<std::optional<double>> PlannedTotals;
};

int ColumnIndex(sqlite3_stmt* st, const std::string& name) {
  for (int c = 0; c < sqlite3_column_count(st); ++c)
    if (name == sqlite3_column_name(st, c)) return c;
  return -1;
}

TRows ReadRows(sqlite3_stmt* st, const TGridLayout& layout) {
  std::vector<int> columns;
  for (const auto& [field, width] : layout.Columns) columns.push_back(ColumnIndex(st, field));
  const int key = ColumnIndex(st, "序号"), remaining = ColumnIndex(st, "剩余累计"), price = ColumnIndex(st, "计划单价");
  TRows rows;
  while (sqlite3_step(st) == SQLITE_ROW) {
    rows.Keys.push_back(sqlite3_column_int64(st, key));
    const bool known =
        sqlite3_column_type(st, remaining) != SQLITE_NULL && sqlite3_column_type(st, price) != SQLITE_NULL;
    rows.PlannedTotals.push_back(
        known ? std::optional(sqlite3_column_double(st, remaining) * sqlite3_column_double(st, price)) : std::nullopt);
    for (int c : columns) {
      const unsigned char* text = sqlite3_column_text(st, c);
      rows.Texts.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  return rows;
}

// The last screenful of rows drawn under a title row, cell by cell.
void DrawLastRows(const TGridLayout& layout, const TRows& rows) {
  TBitmap surface;
  surface.SetSize(layout.Width, layout.Height);
  HDC dc = surface.GetCanvas()->GetHandle();
  RECT all{0, 0, layout.Width, layout.Height};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  const size_t perRow = layout.Columns.size(), count = rows.Keys.size();
  const size_t first = count > size_t(layout.Rows) ? count - layout.Rows : 0;
  auto drawRow = [&](Integer top, auto&& textOf) {
    Integer x = 0;
    for (size_t c = 0; c < perRow; ++c) {
      RECT cell{x, top, x + layout.Columns[c].second, top + layout.RowHeight};
      ExtTextOut(dc, x + 2, top + 2, ETO_CLIPPED | ETO_OPAQUE, &cell, textOf(c));
      x = cell.Right + 1;
    }
  };
  drawRow(0, [&](size_t c) { return String(layout.Columns[c].first); });
  for (size_t r = first; r < count; ++r)
    drawRow(Integer(r - first + 1) * (layout.RowHeight + 1),
            [&](size_t c) { return String(rows.Texts[r * perRow + c]); });
  benchmark::DoNotOptimize(surface.GetCanvas()->GetPixels(2, 2));
}

std::string CompaniesCount(sqlite3* db) {
  sqlite3_stmt* st = Prepare(db, "select * from 外协件加工单加工单位");
  std::string names;
  while (sqlite3_step(st) == SQLITE_ROW) names += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  return names;
}

void BM_ArrivalQueryShow(benchmark::State& state) { ShowScreen<TF_process_remember>(state); }
BENCHMARK(BM_ArrivalQueryShow)->Unit(benchmark::kMillisecond);

void BM_ArrivalQueryPlain(benchmark::State& state) {
  const TGridLayout layout = LayoutOf<TF_process_remember>();
  sqlite3* db = bench::OpenAsPlatform(DatabaseFile());
  const std::string from = DateTimeToISO(DateOf(IncMonth(Now(), -3))), to = DateTimeToISO(DateOf(Now()) + 1);
  size_t count = 0;
  for (auto _ : state) {
    bench::Exec(db, "update 外协件加工统计表 set 到货状况='否' where 到货状况 is null");
    sqlite3_stmt* st = Prepare(db,
                               "select * from 外协件加工统计表 where (not 制表人='') and(发货日期>=?1 and 发货日期<?2) "
                               " order by 编号,序号");
    sqlite3_bind_text(st, 1, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, to.c_str(), -1, SQLITE_TRANSIENT);
    TRows rows = ReadRows(st, layout);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(CompaniesCount(db));
    DrawLastRows(layout, rows);
    count = rows.Keys.size();
  }
  sqlite3_close(db);
  state.counters["lines"] = double(count);
}
BENCHMARK(BM_ArrivalQueryPlain)->Unit(benchmark::kMillisecond);

void BM_WorkInProgressShow(benchmark::State& state) { ShowScreen<TF_process_in_products>(state); }
BENCHMARK(BM_WorkInProgressShow)->Unit(benchmark::kMillisecond);

void BM_WorkInProgressPlain(benchmark::State& state) {
  const TGridLayout layout = LayoutOf<TF_process_in_products>();
  sqlite3* db = bench::OpenAsPlatform(DatabaseFile());
  size_t count = 0;
  for (auto _ : state) {
    sqlite3_stmt* st =
        Prepare(db, "select * from 外协件加工统计表 where  (两清状况=0) and (not 制表人='') order by 编号,序号");
    TRows rows = ReadRows(st, layout);
    sqlite3_finalize(st);
    sqlite3_stmt* write = Prepare(db, "update 外协件加工统计表 set 计划总价 = ?1 where 序号 = ?2");
    bench::Exec(db, "BEGIN");
    for (size_t r = 0; r < rows.Keys.size(); ++r) {
      if (rows.PlannedTotals[r])
        sqlite3_bind_double(write, 1, *rows.PlannedTotals[r]);
      else
        sqlite3_bind_null(write, 1);
      sqlite3_bind_int64(write, 2, rows.Keys[r]);
      bench::Check(sqlite3_step(write), db);
      sqlite3_reset(write);
    }
    bench::Exec(db, "COMMIT");
    sqlite3_finalize(write);
    DrawLastRows(layout, rows);
    count = rows.Keys.size();
  }
  sqlite3_close(db);
  state.counters["lines"] = double(count);
}
BENCHMARK(BM_WorkInProgressPlain)->Unit(benchmark::kMillisecond);

}  // namespace
