// The dataset model on SQLite side by side with the raw SQLite C API doing the same work: the
// program's arrival query over 1 000 000 order lines (its 31 columns, its ordering, a static
// cursor) opened and walked, Locate, and a batch of 10 000 inserts. The raw side opens the file
// as the data layer does (bench::OpenAsPlatform). The peak memory of opening and walking the
// order lines is measured once per case in a process of its own (peak_MB), beside the bytes the
// raw side keeps for the rows' values (values_MB).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "application/Database.h"
#include "bench/BenchSupport.h"
#include "bench/OrderLines.h"
#include "platform/data/ADODB.h"

namespace {

const int kRows = bench::Amount(100000);
// As many order lines as the figures quoted for the query; a check run takes a thousand.
const int kLines = bench::Amount(1000000, 1000);
const int kInserts = bench::Amount(10000);
const char* kCreate =
    "CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(12), name TEXT(30), "
    "qty DOUBLE, price DECIMAL(6,2), sent DATETIME, settled YESNO)";

// The database file of this program; a case measured in a process of its own uses its parent's.
std::string DatabasePath() {
  if (const char* inherited = std::getenv("VELMORA_BENCH_DATABASE")) return inherited;
  return bench::FilePath("databench.mdb");
}

// The arrival query of the data module (ADO_remember_find), as the program runs it.
const char* kArrivalQuery = "select * from 外协件加工统计表 where (not 制表人='') order by 编号,序号";

// The same file for every benchmark: the program's own tables with kLines order lines, and a
// table of kRows rows plus an empty one for Locate and the inserts.
void MakeDatabase() {
  static bool made = false;
  if (made || std::getenv("VELMORA_BENCH_DATABASE")) return;
  PrepareDatabase(DatabasePath());
  bench::FillOrderLines(DatabasePath(), kLines);
  auto create = [](sqlite3* db) {
    std::string batch = kCreate;
    bench::Exec(db, batch);
    batch.replace(batch.find("lines"), 5, "batch");
    bench::Exec(db, batch);
  };
  bench::FillDatabase(DatabasePath(), create,
                      "INSERT INTO lines (code, name, qty, price, sent, settled) VALUES (?, ?, ?, ?, ?, ?)", kRows,
                      [](sqlite3_stmt* st, int i) {
                        std::string code = "C" + std::to_string(i), name = "Part number " + std::to_string(i);
                        sqlite3_bind_text(st, 1, code.c_str(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_double(st, 3, i % 100);
                        sqlite3_bind_double(st, 4, (i % 1000) / 4.0);
                        sqlite3_bind_text(st, 5, "2024-03-05 08:30:00", -1, SQLITE_STATIC);
                        sqlite3_bind_int(st, 6, i % 2);
                      });
  setenv("VELMORA_BENCH_DATABASE", DatabasePath().c_str(), 1);
  made = true;
}

struct Connection {
  TADOConnection conn{nullptr};
  Connection() {
    conn.SetConnectionString(AppConnectionString(DatabasePath()));
    conn.SetLoginPrompt(false);
    conn.Open();
  }
};

// ---- open and walk the order lines --------------------------------------------------------------

// What a walk adds up, so that no value read is thrown away.
struct Walked {
  double sum = 0;
  size_t chars = 0;
};

// The raw side: each row of the query kept in one compact buffer (per column its type byte,
// then 8 bytes for a number or the length and bytes of a text), then every value read back as
// the dataset's fields give it: texts as strings, numbers as doubles, dates as day counts.
struct RawRows {
  std::vector<std::string> rows;
  size_t bytes = 0;

  void Load(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    bench::Check(sqlite3_prepare_v2(db, kArrivalQuery, -1, &st, nullptr), db);
    int columns = sqlite3_column_count(st);
    std::string row;
    while (sqlite3_step(st) == SQLITE_ROW) {
      row.clear();
      for (int c = 0; c < columns; ++c) {
        int type = sqlite3_column_type(st, c);
        row += char(type);
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
          double v = sqlite3_column_double(st, c);
          row.append(reinterpret_cast<const char*>(&v), sizeof v);
        } else if (type == SQLITE_TEXT) {
          auto size = uint32_t(sqlite3_column_bytes(st, c));
          row.append(reinterpret_cast<const char*>(&size), sizeof size);
          row.append(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), size);
        }
      }
      rows.push_back(row);
      bytes += row.size();
    }
    sqlite3_finalize(st);
  }

  Walked Walk(const std::vector<bool>& isDate) const {
    Walked w;
    for (const std::string& row : rows) {
      const char* p = row.data();
      for (bool date : isDate) {
        int type = *p++;
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
          double v;
          std::memcpy(&v, p, sizeof v);
          p += sizeof v;
          w.sum += v;
        } else if (type == SQLITE_TEXT) {
          uint32_t size;
          std::memcpy(&size, p, sizeof size);
          p += sizeof size;
          if (date && size == 19)
            w.sum += bench::StoredDateTime(p);
          else
            w.chars += std::string(p, size).size();
          p += size;
        }
      }
    }
    return w;
  }
};

// Which columns of the query hold dates.
std::vector<bool> DateColumns(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  bench::Check(sqlite3_prepare_v2(db, kArrivalQuery, -1, &st, nullptr), db);
  std::vector<bool> dates;
  for (int c = 0; c < sqlite3_column_count(st); ++c) {
    const char* declared = sqlite3_column_decltype(st, c);
    dates.push_back(declared && std::strcmp(declared, "DATETIME") == 0);
  }
  sqlite3_finalize(st);
  return dates;
}

size_t RawOpenWalk() {
  sqlite3* db = bench::OpenAsPlatform(DatabasePath());
  RawRows rows;
  rows.Load(db);
  Walked w = rows.Walk(DateColumns(db));
  benchmark::DoNotOptimize(w);
  sqlite3_close(db);
  return rows.bytes;
}

// The dataset side: the query opened as the data module opens it, every field of every row read
// as its type gives it.
void DataSetOpenWalk(TADOConnection& connection) {
  TADOQuery q(nullptr);
  q.SetConnection(&connection);
  q.SetCursorType(ctStatic);
  q.GetSQL()->SetText(kArrivalQuery);
  q.Open();
  std::vector<TField*> fields;
  for (Integer i = 0; i < q.GetFields().GetCount(); ++i) fields.push_back(q.GetFields()[i]);
  Walked w;
  for (; !q.GetEof(); q.Next())
    for (TField* f : fields) {
      if (f->IsNull()) continue;
      switch (f->GetDataType()) {
        case ftWideString: w.chars += f->GetAsString().size(); break;
        case ftDateTime: w.sum += f->GetAsDateTime(); break;
        case ftBoolean: w.sum += f->GetAsBoolean(); break;
        default: w.sum += f->GetAsFloat(); break;
      }
    }
  benchmark::DoNotOptimize(w);
}

void BM_OrderLinesRawOpenWalk(benchmark::State& state) {
  MakeDatabase();
  size_t bytes = 0;
  for (auto _ : state) bytes = RawOpenWalk();
  state.counters["values_MB"] = double(bytes) / (1024.0 * 1024.0);
  state.counters["peak_MB"] = bench::PeakMegabytes("raw");
}
BENCHMARK(BM_OrderLinesRawOpenWalk)->Unit(benchmark::kMillisecond);

void BM_OrderLinesDataSetOpenWalk(benchmark::State& state) {
  MakeDatabase();
  Connection c;
  for (auto _ : state) DataSetOpenWalk(c.conn);
  state.counters["peak_MB"] = bench::PeakMegabytes("dataset");
}
BENCHMARK(BM_OrderLinesDataSetOpenWalk)->Unit(benchmark::kMillisecond);

void RunPeakCase(const std::string& name) {
  if (name == "raw") {
    RawOpenWalk();
  } else {
    Connection c;
    DataSetOpenWalk(c.conn);
  }
}

// ---- Locate -------------------------------------------------------------------------------------

void RawLocate(benchmark::State& state) {
  MakeDatabase();
  sqlite3* db = bench::OpenAsPlatform(DatabasePath());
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
// Both sides write the same values into the same columns, one prepared statement bound per row in
// one immediate transaction; after the runs the rows the last run left are read back and must be
// what it wrote, as the engine stores it (dates as text, Booleans 0/1, prices as reals).

std::string BatchCode(int i) { return "B" + std::to_string(i); }
std::string BatchName(int i) { return "Batch part " + std::to_string(i); }

// Empty when the table holds exactly the rows of one batch, else what is wrong.
std::string BatchMismatch() {
  sqlite3* db = bench::OpenAsPlatform(DatabasePath());
  sqlite3_stmt* st = nullptr;
  bench::Check(sqlite3_prepare_v2(db,
                                  "SELECT code, name, qty, price, sent || typeof(sent), settled || typeof(settled) "
                                  "FROM batch ORDER BY id",
                                  -1, &st, nullptr),
               db);
  std::string wrong;
  int i = 0;
  auto text = [st](int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); };
  for (; wrong.empty() && sqlite3_step(st) == SQLITE_ROW; ++i)
    if (text(0) != BatchCode(i) || text(1) != BatchName(i) || sqlite3_column_double(st, 2) != i ||
        sqlite3_column_double(st, 3) != 2.5 || text(4) != "2024-03-05 08:30:00text" || text(5) != "1integer")
      wrong = "row " + std::to_string(i) + " differs from what was inserted";
  if (wrong.empty() && i != kInserts)
    wrong = std::to_string(i) + " rows where " + std::to_string(kInserts) + " were inserted";
  sqlite3_finalize(st);
  sqlite3_close(db);
  return wrong;
}

void CheckBatch(benchmark::State& state) {
  if (std::string wrong = BatchMismatch(); !wrong.empty()) state.SkipWithError(wrong.c_str());
}

// The timed work of each side, out of line so that a profiler can count it alone.
[[gnu::noinline]] void RawInsertBatch(sqlite3* db) {
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO batch (code, name, qty, price, sent, settled) VALUES (?, ?, ?, ?, ?, ?)", -1, &st,
                     nullptr);
  for (int i = 0; i < kInserts; ++i) {
    std::string code = BatchCode(i), name = BatchName(i);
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

[[gnu::noinline]] void DataSetInsertBatch(TADOConnection& connection) {
  TADOQuery q(nullptr);
  q.SetConnection(&connection);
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
    code->SetAsString(BatchCode(i));
    name->SetAsString(BatchName(i));
    qty->SetAsFloat(i);
    price->SetAsFloat(2.5);
    sent->SetAsDateTime(45356.354166666667);
    settled->SetAsBoolean(true);
    q.Post();
  }
  q.UpdateBatch();
}

// The minor page faults of the process so far: memory a run gives back to the system and the
// next run takes again shows here (faults_per_run), on both sides alike.
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void CountFaults(benchmark::State& state, long faults) {
  state.counters["faults_per_run"] =
      benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}

void RawBatchInsert(benchmark::State& state) {
  MakeDatabase();
  sqlite3* db = bench::OpenAsPlatform(DatabasePath());
  long faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::Exec(db, "DELETE FROM batch");
    long before = MinorFaults();
    state.ResumeTiming();
    RawInsertBatch(db);
    faults += MinorFaults() - before;
  }
  sqlite3_close(db);
  CountFaults(state, faults);
  CheckBatch(state);
}
BENCHMARK(RawBatchInsert)->Unit(benchmark::kMillisecond);

void DataSetBatchInsert(benchmark::State& state) {
  MakeDatabase();
  Connection c;
  long faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c.conn.Execute("DELETE FROM batch");
    long before = MinorFaults();
    state.ResumeTiming();
    DataSetInsertBatch(c.conn);
    faults += MinorFaults() - before;
  }
  CountFaults(state, faults);
  CheckBatch(state);
}
BENCHMARK(DataSetBatchInsert)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarksOrPeakCase(argc, argv, RunPeakCase); }
