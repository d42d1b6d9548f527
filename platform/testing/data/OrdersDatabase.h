#pragma once
// An orders database for tests: a database file in a fresh temporary folder, an open connection
// to it, and what tests do with it (more connections, queries, reading back what the file holds,
// adding order lines). Everything it hands out is deleted with it, and the folder removed.
//
// The data tests and the class library's data-aware controls use the order lines table
// kOrderLinesTable (or a table of their own, given as the statements that make it); the
// program's tests have the program prepare its own database in the folder.

#include <functional>
#include <memory>
#include <vector>

#include "platform/data/ADODB.h"
#include "platform/testing/TempFolder.h"

// Order lines with a column of every kind the data layer stores.
inline constexpr const char* kOrderLinesTable =
    "CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(12) NOT NULL, "
    "name TEXT(30), qty DOUBLE, price DECIMAL(6,2), sent DATETIME, settled YESNO, "
    "note MEMO, [1st] INTEGER DEFAULT 0)";

class TOrdersDatabase {
public:
  // Makes the database file from its full name.
  using TPrepare = std::function<void(const String& FileName)>;
  // An empty database (an empty file) with what the statements make, run in order.
  static TPrepare Statements(std::vector<String> Sql);

  // FileName (relative to the folder) made by Prepare and opened; with no Prepare, only the
  // folder, for tests that make their database files themselves.
  explicit TOrdersDatabase(const TPrepare& Prepare = Statements({kOrderLinesTable}),
                           const String& FileName = "orders.mdb");
  ~TOrdersDatabase();
  TOrdersDatabase(const TOrdersDatabase&) = delete;
  TOrdersDatabase& operator=(const TOrdersDatabase&) = delete;

  const TTempFolder& GetFolder() const { return folder_; }
  const String& GetFileName() const { return fileName_; }
  String GetConnectionString() const { return ConnectionStringOf(fileName_); }
  // The connection opened with the database (none when there is no database).
  TADOConnection* GetConnection() const { return connection_; }

  static String ConnectionStringOf(const String& FileName);
  // Another open connection (another workstation), to the database or another file.
  TADOConnection* Connect(const String& FileName);
  TADOConnection* Connect() { return Connect(fileName_); }
  // A static query on the connection (the database's own when none is given), not yet open.
  TADOQuery* Query(const String& Sql, TADOLockType Lock = ltOptimistic, TADOConnection* Connection = nullptr);
  // The first field of every row the statement gives, joined by '|': what the file holds.
  String Stored(const String& Sql);
  // Adds rows 1 .. Count to the lines table: code 'C<i>', name 'Part <i>', qty 10 * i
  // and, where the table has them, price <i>.5, sent 2024-03-0<i % 9 + 1> 08:30 and settled i % 2.
  void AddLines(int Count);

  // Any component the test wants deleted with the database (before its connections).
  template <class T>
  T* Own(T* Component) {
    owned_.emplace_back(Component);
    return Component;
  }

private:
  struct TDeleter {
    void operator()(TComponent* c) const { delete c; }
  };
  TTempFolder folder_{"data"};
  String fileName_;
  TADOConnection* connection_ = nullptr;
  std::vector<std::unique_ptr<TComponent, TDeleter>> connections_, owned_;
};
