#pragma once
// What the benchmarks share: a fresh folder for the files a benchmark program writes (removed
// when it ends), a check that turns a failed SQLite call into an exception, a database opened as
// the platform opens it, a stored date read as the platform reads it, a table filled row by row through the raw SQLite C API in one
// transaction (so the filling is the same fair baseline for every program), the peak memory
// of one case measured in a process of its own, and the amounts of data of a check run or a profile.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/testing/TempFiles.h"

namespace bench {

// How much data a benchmark works on: Measured when it measures; Checked when CTest runs it once
// only to check that it still builds and runs (the tests bench/<name>, which set
// VELMORA_BENCH_CHECK): such a run may be unoptimised and sanitized, where a measured amount takes
// minutes, and what it measures means nothing.
inline int Amount(int Measured, int Checked) {
  static const bool check = std::getenv("VELMORA_BENCH_CHECK") != nullptr;
  return check ? Checked : Measured;
}

// A check run's amount is a hundredth of the measured one (at least one).
inline int Amount(int Measured) { return Amount(Measured, std::max(1, Measured / 100)); }

// The amount a profile asks for in the environment variable Name (a positive number), so that
// the cost per item can be compared at sizes between a check run's and the measured one without
// a build of its own; otherwise Amount(Measured).
inline int Amount(const char* Name, int Measured) {
  const char* asked = std::getenv(Name);
  const int amount = asked ? std::atoi(asked) : 0;
  return amount > 0 ? amount : Amount(Measured);
}

// The full name of a file in this program's own folder.
inline std::string FilePath(const std::string& name) {
  static TTempFolder folder("bench");
  return folder.Path(name);
}

inline void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// An existing file opened as the data layer opens it: read and write, without the engine's
// per-call mutex (a connection belongs to one thread).
inline sqlite3* OpenAsPlatform(const std::string& path) {
  sqlite3* db = nullptr;
  Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), db);
  return db;
}

// A date as the platform stores it ("YYYY-MM-DD HH:MM:SS") as a day count, as the data layer
// reads it.
inline double StoredDateTime(const char* t) {
  auto n = [t](int at, int count) {
    int v = 0;
    for (int i = at; i < at + count; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  return EncodeDate(Word(n(0, 4)), Word(n(5, 2)), Word(n(8, 2))) +
         (n(11, 2) * 3600 + n(14, 2) * 60 + n(17, 2)) / 86400.0;
}

inline void Exec(sqlite3* db, const std::string& sql) {
  Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db);
}

// A new database file at path, made by create (its tables), then rows rows of insert, each bound
// by bind(statement, row index).
inline void FillDatabase(const std::string& path, const std::function<void(sqlite3*)>& create,
                         const std::string& insert, int rows, const std::function<void(sqlite3_stmt*, int)>& bind) {
  sqlite3* db = nullptr;
  Check(sqlite3_open(path.c_str(), &db), db);
  create(db);
  Exec(db, "BEGIN");
  sqlite3_stmt* st = nullptr;
  Check(sqlite3_prepare_v2(db, insert.c_str(), -1, &st, nullptr), db);
  for (int i = 0; i < rows; ++i) {
    bind(st, i);
    Check(sqlite3_step(st), db);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  Exec(db, "COMMIT");
  sqlite3_close(db);
}

// ---- peak memory, one case per process -----------------------------------------------------------
// A process's peak resident memory stays at its highest, and freed memory is reused by the next
// case, so each case's peak is measured in a new process of the benchmark program: started again
// with --peak-rss-of=<case>, it runs the case once and prints how far its resident memory rose
// above what it held before (kB), or above what it held where the case called
// MeasurePeakFromHere.

// A field of /proc/self/status in kB ("VmHWM:" the peak, "VmRSS:" the current resident memory).
inline long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  return -1;
}

// The rise of resident memory during one run of a case in a new process of this program.
inline double PeakMegabytes(const std::string& name) {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  FILE* child = popen(("'" + std::string(self) + "' --peak-rss-of=" + name).c_str(), "r");
  if (!child) return -1;
  long kilobytes = -1;
  if (std::fscanf(child, "%ld", &kilobytes) != 1) kilobytes = -1;
  pclose(child);
  return static_cast<double>(kilobytes) / 1024.0;
}

// The resident memory the peak of a case is measured from (kB).
inline long& PeakBase() {
  static long base = 0;
  return base;
}

// Called by a case after what it measures above (a screen shown before its export): the peak
// starts again from the resident memory now (the kernel forgets the peak so far).
inline void MeasurePeakFromHere() {
  std::ofstream("/proc/self/clear_refs") << "5";
  PeakBase() = StatusKilobytes("VmRSS:");
}

// The program's entry: the benchmarks, or with --peak-rss-of=<case> that case alone.
inline int RunBenchmarksOrPeakCase(int argc, char** argv, const std::function<void(const std::string&)>& runCase) {
  const std::string option = "--peak-rss-of=";
  if (argc == 2 && std::string(argv[1]).starts_with(option)) {
    PeakBase() = StatusKilobytes("VmRSS:");
    runCase(std::string(argv[1]).substr(option.size()));
    std::printf("%ld\n", StatusKilobytes("VmHWM:") - PeakBase());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
