#pragma once
// The SQLite engine under the dataset model (internal to platform/data): connections with a busy
// timeout, prepared statements with bound parameters, the mapping of declared column types to
// field types, the storage conventions, and the compact row format of client-side snapshots.
// sqlite3.h stays in the source file; nothing outside platform/data includes this header.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/data/DBCommon.h"
#include "platform/data/LockWait.h"
#include "platform/data/RowArena.h"
#include "platform/rtl/Units.h"
#include "platform/rtl/Variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sqlengine {

enum class CellKind : uint8_t { Null, Int, Real, Text, Blob };

// One value as the client holds it: integers (also Booleans 0/1), reals (also dates as day
// counts and money), text and bytes.
struct Cell {
  CellKind kind = CellKind::Null;
  int64_t i = 0;
  double d = 0;
  std::string s;

  Cell() = default;
  Cell(const Cell&) = default;
  Cell(Cell&&) noexcept = default;
  Cell& operator=(const Cell&) = default;
  // Every value an edit sets is moved into its cell: only a text or bytes value moves its
  // string; a number leaves the string empty (its memory kept for a later text).
  Cell& operator=(Cell&& o) noexcept {
    kind = o.kind;
    i = o.i;
    d = o.d;
    if (o.kind == CellKind::Text || o.kind == CellKind::Blob)
      s = std::move(o.s);
    else
      s.clear();
    return *this;
  }
  ~Cell() = default;

  static Cell Int(int64_t v) {
    Cell c;
    c.kind = CellKind::Int;
    c.i = v;
    return c;
  }
  static Cell Real(double v) {
    Cell c;
    c.kind = CellKind::Real;
    c.d = v;
    return c;
  }
  static Cell Text(std::string&& v) {
    Cell c;
    c.kind = CellKind::Text;
    c.s = std::move(v);
    return c;
  }
  // Copies the text once (a field's text setter passes here).
  static Cell Text(const std::string& v) {
    Cell c;
    c.kind = CellKind::Text;
    c.s = v;
    return c;
  }
  static Cell Blob(std::string v) {
    Cell c;
    c.kind = CellKind::Blob;
    c.s = std::move(v);
    return c;
  }
  bool IsNull() const { return kind == CellKind::Null; }
  // Empty again; the text keeps its memory for a later value.
  void Clear() {
    kind = CellKind::Null;
    i = 0;
    d = 0;
    s.clear();
  }
  bool operator==(const Cell& o) const;
};

// A read-only look at a cell inside a packed row or a statement; valid while its source is.
struct CellView {
  CellKind kind = CellKind::Null;
  int64_t i = 0;
  double d = 0;
  std::string_view s;

  bool IsNull() const { return kind == CellKind::Null; }
  bool operator==(const CellView& o) const;
  Cell ToCell() const;
  // Copies the value into cell, whose text keeps its memory.
  void AssignTo(Cell& cell) const;
  static CellView Of(const Cell& c) { return {c.kind, c.i, c.d, c.s}; }
  static CellView Int(int64_t v) { return {CellKind::Int, v, 0, {}}; }
  static CellView Real(double v) { return {CellKind::Real, 0, v, {}}; }
  static CellView Text(std::string_view v) { return {CellKind::Text, 0, 0, v}; }
  static CellView Blob(std::string_view v) { return {CellKind::Blob, 0, 0, v}; }
};

// A row packed into memory of a record store's arena: a table of column offsets, then per column a
// kind byte and its payload (8 bytes for numbers, length and bytes for text; the offsets and the
// lengths take no more bytes than they need). Snapshots of many rows stay small and are read
// without unpacking. A PackedRow only names the row's memory: the store that packed it gives it
// back (Release) when the row is replaced or goes.
class PackedRow {
public:
  PackedRow() = default;
  // A cell packed with room to spare (an empty cell of a new record keeps room for a number, for
  // the key or default the database gives it) takes a later value of that size in place (Fill).
  static PackedRow Pack(const std::vector<Cell>& cells, TRowArena& arena, bool roomInEmptyCells = false);
  int GetCount() const;
  CellView Get(int column) const;
  std::vector<Cell> Unpack() const;
  // Unpacks into cells, whose texts keep their memory for the values that come.
  void UnpackInto(std::vector<Cell>& cells) const;
  bool IsEmpty() const { return size_ == 0; }
  // Writes value over the cell at column when it has room for it; false (the row unchanged) when
  // it has not.
  bool Fill(int column, const CellView& value);
  PackedRow CopyTo(TRowArena& arena) const;
  // Gives the row's memory back to the arena it came from; the row is empty afterwards.
  void Release(TRowArena& arena);

private:
  friend class RowBuilder;
  PackedRow(const char* bytes, size_t size, TRowArena& arena);
  size_t Room(int column) const;
  char* data_ = nullptr;
  uint32_t size_ = 0;
};

// Packs the rows a query reads, one cell at a time, in a buffer it keeps from row to row.
class RowBuilder {
public:
  explicit RowBuilder(int columns);
  void Add(const CellView& v);
  // The row so far, packed into arena; the builder starts the next row.
  PackedRow Finish(TRowArena& arena);

private:
  std::string cells_;
  std::vector<uint32_t> starts_;
  int columns_;
};

// Money as it is kept and stored: rounded to its decimals, halves away from zero.
double RoundToDecimals(double value, int decimals);

// Values of parameters and calculated fields: Null and Empty -> Null, ordinals and Booleans ->
// Int, floats, money and dates -> Real, anything else -> its text.
Cell CellFromVariant(const Variant& v);

// How a declared column type becomes a field: type, size (text width), precision and scale.
struct ColumnType {
  TFieldType type = ftUnknown;
  int size = 0;
  int precision = 0;
  int scale = 0;
};
ColumnType MapDeclaredType(std::string_view declared, bool autoIncrement);
// For a computed column (no declared type): the type of the value it gives.
ColumnType TypeOfValue(CellKind kind);

// Converts a stored value to the client form; text that is no valid date stays text, so the
// field reports it when read instead of the whole query failing.
void FromStorage(CellView& v, TFieldType type);

// The unit of the database engine's own state (SQLite's), started with the first connection.
extern TUnit SqlEngineUnit;

// One connection's waits for locks other connections hold: the engine's busy handler, which
// pauses (through the program's observer, LockWait.h, when one is installed) until the timeout
// has passed, and tells the observer of a wait that lasts LockWaitNoticeMs and of its end.
class LockWait {
public:
  explicit LockWait(int timeoutMs) : timeoutMs_(timeoutMs) {}
  // Makes the engine's calls on db wait through this object.
  void Install(sqlite3* db);
  // Pauses before retry Attempt (0 for the first of a wait); false when the timeout has passed.
  bool Retry(int attempt);
  // Ends a wait the observer heard of: the engine call that waited returned or failed.
  void End() noexcept {
    if (told_) Tell();
  }
  int GetTimeoutMs() const { return timeoutMs_; }

private:
  void Tell() noexcept;
  int timeoutMs_;
  int waitedMs_ = 0;
  TLockWaitObserver* told_ = nullptr;  // the observer that heard of the current wait
};

// Ends the wait of an engine call, however the call ends.
class WaitScope {
public:
  explicit WaitScope(LockWait& wait) : wait_(wait) {}
  ~WaitScope() { wait_.End(); }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

private:
  LockWait& wait_;
};

class Database {
public:
  // Opens an existing file for reading and writing (for reading only when the engine cannot write
  // it: a write-protected file or medium, or a folder that takes no journal beside it); never
  // creates one. Every statement waits up to busyTimeoutMs for a lock held by another connection
  // (LockWait) before it fails with EDatabaseLocked; a write to a file opened for reading fails with
  // EDatabaseReadOnly. A file that is no database raises EDatabaseDamaged.
  Database(const String& path, int busyTimeoutMs);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Exec(const String& sql);
  bool IsInTransaction() const;
  // Whether the file could only be opened for reading: writes fail.
  bool IsReadOnly() const;
  int64_t GetLastInsertRowid() const;
  int GetChanges() const;
  // Copies the whole database into the database file at path (an existing, empty or database
  // file, which it replaces) through the engine's online backup, under one read lock of this
  // database, so the copy is the state of one moment even while other connections write. A
  // writer holding the file waits the busy timeout out at most; then EDatabaseLocked. Other
  // failures raise the error class of their cause, as statements do. A copy that fails the
  // engine's quick check, or lacks one of requiredTables, raises EDatabaseDamaged.
  void CopyTo(const String& path, const std::vector<String>& requiredTables = {});
  const String& GetPath() const { return path_; }
  sqlite3* Handle() const { return db_; }
  LockWait& GetLockWait() { return lockWait_; }
  // Raises the engine's last error as the error class of its cause (EDatabaseLocked,
  // EDatabaseReadOnly, EDatabaseFull, EDatabaseIOError, EDatabaseDamaged), else EDatabaseError.
  [[noreturn]] void Fail(const String& what) const;

private:
  sqlite3* db_ = nullptr;
  String path_;
  LockWait lockWait_;
};

class Statement {
public:
  Statement(Database& db, const String& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int GetParamCount() const;
  // 1-based, as SQLite numbers them; the name keeps its ':' prefix, or is empty for '?'.
  String GetParamName(int index) const;
  int GetParamIndex(const String& nameWithPrefix) const;
  void Bind(int index, const CellView& value);
  // Binds a client value in its stored form, the storage conventions being applied in this layer
  // only: dates as "YYYY-MM-DD HH:MM:SS" text, Booleans as 0/1 (any non-zero reads as true),
  // money as REAL rounded to the field's scale. A date's text is kept with the statement until
  // the parameter is bound again, so the engine reads it where it is.
  void BindStored(int index, const CellView& client, TFieldType type, int scale);
  void Reset();
  // True while a row is available; raises EDatabaseError with the engine's message on failure.
  bool Step();

  int GetColumnCount() const;
  String GetColumnName(int column) const;
  String GetDeclaredType(int column) const;
  String GetOriginTable(int column) const;
  String GetOriginColumn(int column) const;
  CellView GetColumn(int column) const;
  bool IsReadOnly() const;

private:
  void CheckBound(int rc, int index) {
    if (rc != 0) FailToBind(index);  // 0 is the engine's SQLITE_OK
  }
  [[noreturn]] void FailToBind(int index);
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
  String sql_;
  std::vector<String> converted_;  // per parameter, the text a value was converted to for storage
};

// Whether a column of a table is an auto-increment key (INTEGER PRIMARY KEY AUTOINCREMENT or
// declared COUNTER/AUTOINCREMENT).
bool IsAutoIncrementColumn(Database& db, const String& table, const String& column, const String& declaredType);
// Whether a column is the table's INTEGER PRIMARY KEY, whose value is the row's rowid.
bool IsRowidColumn(Database& db, const String& table, const String& column);

// Writes an identifier for generated SQL: always quoted, so names that start with a digit or
// hold any character are safe.
String QuoteIdentifier(const String& name);

// A RAII transaction for the writes this layer makes itself: inside a transaction the caller
// opened it is a savepoint, otherwise an immediate transaction (taking the write lock at once,
// so two connections never deadlock on a lock upgrade). Rolls back unless committed.
class WriteTransaction {
public:
  explicit WriteTransaction(Database& db);
  ~WriteTransaction();
  void Commit();

private:
  Database& db_;
  bool savepoint_;
  bool done_ = false;
};

}  // namespace sqlengine
