// The dataset model on SQLite side by side with the raw SQLite C API doing the same work:
// opening a 100 000-row static query and walking it, Locate, and a batch of 10 000 inserts.
// Peak memory (the process's maximum resident set) is reported as a counter; run one benchmark
// per process (--benchmark_filter) to read it per case.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <string>

#include "bench/BenchSupport.h"
#include "platform/data/ADODB.h"

namespace {

constexpr int kRows = 100000;
constexpr int kInserts = 10000;
const char* kCreate =
    "CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(12), name TEXT(30), "
    "qty DOUBLE, price DECIMAL(6,2), sent DATETIME, settled YESNO)";

std::string DatabasePath() { return bench::FilePath("databench.mdb"); }

// The same file for every benchmark: kRows rows plus an empty table for the inserts.
void MakeDatabase() {
  static bool made = false;
  if (made) return;
  auto create = [](sqlite3* db) {
    std::string batch = kCreate;
    bench::Exec(db, batch);
    batch.replace(batch.find("lines"), 5, "batch");
    bench::Exec(db, batch);
  };
  bench::FillDatabase(DatabasePath(), create, "INSERT INTO lines (code, name, qty, price, sent, settled) VALUES (?, ?, ?, ?, ?, ?)",
                      kRows, [](sqlite3_stmt* st, int i) {
                        std::string code = "C" + std::to_string(i), name = "Part number " + std::to_string(i);
                        sqlite3_bind_text(st, 1, code.c_str(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_double(st, 3, i % 100);
                        sqlite3_bind_double(st, 4, (i % 1000) / 4.0);
                        sqlite3_bind_text(st, 5, "2024-03-05 08:30:00", -1, SQLITE_STATIC);
                        sqlite3_bind_int(st, 6, i % 2);
                      });
  made = true;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

struct Connection {
  TADOConnection conn{nullptr};
  Connection() {
    conn.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + DatabasePath());
    conn.SetLoginPrompt(false);
    conn.Open();
  }
};

// ---- open and walk ------------------------------------------------------------------------------

void RawOpenWalk(benchmark::State& state) {
  MakeDatabase();
  sqlite3* db = nullptr;
  sqlite3_open(DatabasePath().c_str(), &db);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select * from lines", -1, &st, nullptr);
    double sum = 0;
    size_t chars = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      sum += sqlite3_column_int64(st, 0);
      chars += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).size();
      chars += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))).size();
      sum += sqlite3_column_double(st, 3) + sqlite3_column_double(st, 4);
      chars += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 5))).size();
      sum += sqlite3_column_int(st, 6);
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }
  sqlite3_close(db);
  ReportPeakMemory(state);
}
BENCHMARK(RawOpenWalk)->Unit(benchmark::kMillisecond);

void DataSetOpenWalk(benchmark::State& state) {
  MakeDatabase();
  Connection c;
  for (auto _ : state) {
    TADOQuery q(nullptr);
    q.SetConnection(&c.conn);
    q.SetCursorType(ctStatic);
    q.GetSQL()->SetText("select * from lines");
    q.Open();
    TField* f[7];
    for (int i = 0; i < 7; ++i) f[i] = q.Fields[i];
    double sum = 0;
    size_t chars = 0;
    for (; !q.GetEof(); q.Next()) {
      sum += f[0]->GetAsLargeInt();
      chars += f[1]->GetAsString().size() + f[2]->GetAsString().size();
      sum += f[3]->GetAsFloat() + f[4]->GetAsFloat() + f[5]->GetAsDateTime();
      sum += f[6]->GetAsBoolean();
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }
  ReportPeakMemory(state);
}
BENCHMARK(DataSetOpenWalk)->Unit(benchmark::kMillisecond);

// ---- Locate -------------------------------------------------------------------------------------

void RawLocate(benchmark::State& state) {
  MakeDatabase();
  sqlite3* db = nullptr;
  sqlite3_open(DatabasePath().c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "select rowid from lines where code = ?", -1, &st, nullptr);
  int i = 0;
  for (auto _ : state) {
    std::string code = "C" + std::to_string(kRows - 1 - (i++ % 100));
    sqlite3_bind_text(st, 1, code.c_str(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    benchmark::DoNotOptimize(found);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(RawLocate)->Unit(benchmark::kMillisecond);

void DataSetLocate(benchmark::State& state) {
  MakeDatabase();
  Connection c;
  TADOQuery q(nullptr);
  q.SetConnection(&c.conn);
  q.GetSQL()->SetText("select * from lines");
  q.Open();
  int i = 0;
  for (auto _ : state) {
    String code = "C" + std::to_string(kRows - 1 - (i++ % 100));
    benchmark::DoNotOptimize(q.Locate("code", code, {}));
  }
}
BENCHMARK(DataSetLocate)->Unit(benchmark::kMillisecond);

// ---- a batch of inserts -------------------------------------------------------------------------

void RawBatchInsert(benchmark::State& state) {
  MakeDatabase();
  sqlite3* db = nullptr;
  sqlite3_open(DatabasePath().c_str(), &db);
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3_exec(db, "DELETE FROM batch", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO batch (code, name, qty, price, sent, settled) VALUES (?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
    for (int i = 0; i < kInserts; ++i) {
      std::string code = "B" + std::to_string(i), name = "Batch part " + std::to_string(i);
      sqlite3_bind_text(st, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(st, 3, i);
      sqlite3_bind_double(st, 4, 2.5);
      sqlite3_bind_text(st, 5, "2024-03-05 08:30:00", -1, SQLITE_STATIC);
      sqlite3_bind_int(st, 6, 1);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  ReportPeakMemory(state);
}
BENCHMARK(RawBatchInsert)->Unit(benchmark::kMillisecond);

void DataSetBatchInsert(benchmark::State& state) {
  MakeDatabase();
  Connection c;
  for (auto _ : state) {
    state.PauseTiming();
    c.conn.Execute("DELETE FROM batch");
    state.ResumeTiming();
    TADOQuery q(nullptr);
    q.SetConnection(&c.conn);
    q.SetCursorType(ctStatic);
    q.SetLockType(ltBatchOptimistic);
    q.GetSQL()->SetText("select * from batch");
    q.Open();
    TField* code = q.FieldByName("code");
    TField* name = q.FieldByName("name");
    TField* qty = q.FieldByName("qty");
    TField* price = q.FieldByName("price");
    TField* sent = q.FieldByName("sent");
    TField* settled = q.FieldByName("settled");
    for (int i = 0; i < kInserts; ++i) {
      q.Append();
      code->SetAsString("B" + std::to_string(i));
      name->SetAsString("Batch part " + std::to_string(i));
      qty->SetAsFloat(i);
      price->SetAsFloat(2.5);
      sent->SetAsDateTime(45356.354166666667);
      settled->SetAsBoolean(true);
      q.Post();
    }
    q.UpdateBatch();
  }
  ReportPeakMemory(state);
}
BENCHMARK(DataSetBatchInsert)->Unit(benchmark::kMillisecond);

}  // namespace
