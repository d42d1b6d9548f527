// The distinct values of one field of a 100 000-row query, as the grid's filter drop-down asks
// for them (TDatasetFieldValueListWub reading the opened dataset's records), beside SQL
// SELECT DISTINCT on the same table: through a query of the dataset model, and through the raw
// SQLite C API. The field holds 1 000 distinct texts.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "grid/base/ToolCtrlsWubData.h"
#include "platform/data/ADODB.h"

namespace {

constexpr int kRows = 100000;

std::string DatabasePath() { return bench::FilePath("gridbasebench.mdb"); }

void MakeDatabase() {
  static bool made = false;
  if (made) return;
  auto create = [](sqlite3* db) {
    bench::Exec(db, "CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(12), name TEXT(30))");
  };
  bench::FillDatabase(
      DatabasePath(), create, "INSERT INTO lines (code, name) VALUES (?, ?)", kRows, [](sqlite3_stmt* st, int i) {
        std::string code = "C" + std::to_string(i), name = "外协零件 " + std::to_string((i * 7919) % 1000);
        sqlite3_bind_text(st, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      });
  made = true;
}

struct Connection {
  TADOConnection conn{nullptr};
  Connection() {
    MakeDatabase();
    conn.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + DatabasePath());
    conn.SetLoginPrompt(false);
    conn.Open();
  }
};

// The list over an open query of every row; each iteration reads the values again.
void FieldValueList(benchmark::State& state) {
  Connection c;
  TADOQuery q(nullptr);
  q.SetConnection(&c.conn);
  q.SetCursorType(ctStatic);
  q.GetSQL()->SetText("SELECT * FROM lines");
  q.Open();
  q.SetRecNo(kRows / 2);
  TDataSource source(nullptr);
  source.SetDataSet(&q);
  TComPtr<TDatasetFieldValueListWub> values(new TDatasetFieldValueListWub());
  values->SetDataSource(&source);
  for (auto _ : state) {
    values->SetFieldName("code");
    values->SetFieldName("name");
    benchmark::DoNotOptimize(values->GetValues()->GetCount());
  }
  if (values->GetValues()->GetCount() != 1000) state.SkipWithError("wrong number of values");
  state.SetItemsProcessed(state.iterations() * kRows);
}

// SELECT DISTINCT through a query of the dataset model, its rows copied into a sorted list.
void SelectDistinctQuery(benchmark::State& state) {
  Connection c;
  for (auto _ : state) {
    TADOQuery q(nullptr);
    q.SetConnection(&c.conn);
    q.SetCursorType(ctStatic);
    q.GetSQL()->SetText("SELECT DISTINCT name FROM lines ORDER BY name");
    q.Open();
    TStringList list;
    for (TField* name = q.FieldByName("name"); !q.GetEof(); q.Next()) list.Add(name->GetAsString());
    benchmark::DoNotOptimize(list.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// SELECT DISTINCT on the raw SQLite C API into a vector.
void SelectDistinctRaw(benchmark::State& state) {
  MakeDatabase();
  sqlite3* db = nullptr;
  bench::Check(sqlite3_open(DatabasePath().c_str(), &db), db);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    bench::Check(sqlite3_prepare_v2(db, "SELECT DISTINCT name FROM lines ORDER BY name", -1, &st, nullptr), db);
    std::vector<std::string> names;
    while (sqlite3_step(st) == SQLITE_ROW)
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(names.size());
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(FieldValueList)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectDistinctQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectDistinctRaw)->Unit(benchmark::kMillisecond);

}  // namespace
