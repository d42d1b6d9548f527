#pragma once
// What the benchmarks share: a fresh folder for the files a benchmark program writes (removed
// when it ends), a check that turns a failed SQLite call into an exception, and a table filled
// row by row through the raw SQLite C API in one transaction (so the filling is the same fair
// baseline for every program).

#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/testing/TempFiles.h"

namespace bench {

// The full name of a file in this program's own folder.
inline std::string FilePath(const std::string& name) {
  static TTempFolder folder("bench");
  return folder.Path(name);
}

inline void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

inline void Exec(sqlite3* db, const std::string& sql) { Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db); }

// A new database file at path, made by create (its tables), then rows rows of insert, each bound
// by bind(statement, row index).
inline void FillDatabase(const std::string& path, const std::function<void(sqlite3*)>& create, const std::string& insert,
                         int rows, const std::function<void(sqlite3_stmt*, int)>& bind) {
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

}  // namespace bench
