#include "platform/data/SqlEngineInternal.h"

#include <sqlite3.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace sqlengine {

// ---- cells --------------------------------------------------------------------------------------

bool Cell::operator==(const Cell& o) const { return CellView::Of(*this) == CellView::Of(o); }

bool CellView::operator==(const CellView& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case CellKind::Null: return true;
    case CellKind::Int: return i == o.i;
    case CellKind::Real: return d == o.d;
    default: return s == o.s;
  }
}

Cell CellView::ToCell() const {
  Cell c;
  AssignTo(c);
  return c;
}

void CellView::AssignTo(Cell& cell) const {
  cell.kind = kind;
  cell.i = i;
  cell.d = d;
  // Appending to the cleared text copies the bytes with fewer checks than assigning them.
  cell.s.clear();
  if (kind == CellKind::Text || kind == CellKind::Blob) cell.s.append(s);
}

double RoundToDecimals(double value, int decimals) {
  // Exact powers of ten, so that no money value waits for pow().
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                       1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  double p =
      decimals >= 0 && decimals < static_cast<int>(std::size(kPowers)) ? kPowers[decimals] : std::pow(10.0, decimals);
  return std::round(value * p) / p;
}

Cell CellFromVariant(const Variant& v) {
  if (VarIsNull(v) || VarIsEmpty(v)) return Cell();
  if (VarIsOrdinal(v)) return Cell::Int(v.AsInt64());
  if (VarIsFloat(v) || VarType(v) == varDate) return Cell::Real(v.AsDouble());
  return Cell::Text(VarToStr(v));
}

// ---- packed rows --------------------------------------------------------------------------------

namespace {
// What an empty cell packed with room holds: its kind byte and room for a number.
constexpr size_t kRoomyEmptySize = 1 + 8;

template <class T>
T LoadAt(const char* bytes, size_t at) {
  T v;
  std::memcpy(&v, bytes + at, sizeof v);
  return v;
}

// A row's table of cell offsets takes two bytes an offset in a row of up to 64 KB (nearly every
// row) and four in a longer one; the row's size tells which. A million rows of a query keep their
// tables, so the two bytes saved per column count.
constexpr size_t kShortRowLimit = 0xFFFF;
size_t OffsetWidth(size_t rowSize) { return rowSize <= kShortRowLimit ? sizeof(uint16_t) : sizeof(uint32_t); }

// The size of a row of count cells of cellBytes in all, its offset table included.
size_t RowSize(size_t count, size_t cellBytes) {
  const size_t shortRow = count * sizeof(uint16_t) + cellBytes;
  return shortRow <= kShortRowLimit ? shortRow : count * sizeof(uint32_t) + cellBytes;
}

uint32_t OffsetAt(const char* row, size_t width, int column) {
  return width == sizeof(uint16_t) ? LoadAt<uint16_t>(row, column * width) : LoadAt<uint32_t>(row, column * width);
}

void StoreOffset(char* row, size_t width, int column, uint32_t offset) {
  if (width == sizeof(uint16_t)) {
    const auto narrow = static_cast<uint16_t>(offset);
    std::memcpy(row + column * width, &narrow, width);
  } else {
    std::memcpy(row + column * width, &offset, width);
  }
}

// A text's length is written seven bits a byte, the lowest first, each byte but the last with its
// high bit set: one byte for the short texts most cells hold.
size_t LengthSize(size_t n) {
  size_t bytes = 1;
  for (; n >= 0x80; n >>= 7) ++bytes;
  return bytes;
}

char* PutLength(char* out, size_t n) {
  for (; n >= 0x80; n >>= 7) *out++ = static_cast<char>((n & 0x7F) | 0x80);
  *out++ = static_cast<char>(n);
  return out;
}

size_t GetLength(const char* bytes, size_t& at) {
  size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto b = static_cast<unsigned char>(bytes[at++]);
    n |= size_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return n;
  }
}

// One cell of a packed row: its kind, then 8 bytes for a number or the length and the bytes. A
// cell is read as it stands (Cell or CellView), without making a view of it first.
template <class C>
size_t EncodedSize(const C& v) {
  switch (v.kind) {
    case CellKind::Null: return 1;
    case CellKind::Int:
    case CellKind::Real: return 1 + 8;
    default: return 1 + LengthSize(v.s.size()) + v.s.size();
  }
}

template <class C>
char* Encode(char* out, const C& v) {
  *out++ = static_cast<char>(v.kind);
  auto put = [&](const void* p, size_t n) {
    std::memcpy(out, p, n);
    out += n;
  };
  switch (v.kind) {
    case CellKind::Null: break;
    case CellKind::Int: put(&v.i, sizeof v.i); break;
    case CellKind::Real: put(&v.d, sizeof v.d); break;
    default: {
      out = PutLength(out, v.s.size());
      put(v.s.data(), v.s.size());
    }
  }
  return out;
}

size_t PackedSize(const Cell& v, bool roomInEmptyCells) {
  return v.IsNull() && roomInEmptyCells ? kRoomyEmptySize : EncodedSize(v);
}

static_assert(static_cast<char>(CellKind::Null) == 0);
char* PackCell(char* out, const Cell& v, bool roomInEmptyCells) {
  if (!v.IsNull() || !roomInEmptyCells) return Encode(out, v);
  std::memset(out, 0, kRoomyEmptySize);
  return out + kRoomyEmptySize;
}
}  // namespace

PackedRow::PackedRow(const char* bytes, size_t size, TRowArena& arena)
    : data_(arena.Allocate(size)), size_(static_cast<uint32_t>(size)) {
  std::memcpy(data_, bytes, size);
}

// Made at its size and written in place: every posted record passes here.
PackedRow PackedRow::Pack(const std::vector<Cell>& cells, TRowArena& arena, bool roomInEmptyCells) {
  // The cells are read through a pointer of their own: the writes into the row could otherwise
  // be any of the vector's members, to be read again after each.
  const Cell* cell = cells.data();
  size_t count = cells.size();
  if (count == 0) return {};
  size_t cellBytes = 0;
  for (size_t i = 0; i < count; ++i) cellBytes += PackedSize(cell[i], roomInEmptyCells);
  const size_t size = RowSize(count, cellBytes), width = OffsetWidth(size);
  PackedRow row;
  row.data_ = arena.Allocate(size);
  row.size_ = static_cast<uint32_t>(size);
  char* out = row.data_ + count * width;
  for (size_t i = 0; i < count; ++i) {
    StoreOffset(row.data_, width, static_cast<int>(i), static_cast<uint32_t>(out - row.data_));
    out = PackCell(out, cell[i], roomInEmptyCells);
  }
  return row;
}

int PackedRow::GetCount() const {
  if (size_ == 0) return 0;
  const size_t width = OffsetWidth(size_);
  return static_cast<int>(OffsetAt(data_, width, 0) / width);
}

CellView PackedRow::Get(int column) const {
  size_t at = OffsetAt(data_, OffsetWidth(size_), column);
  CellView v;
  v.kind = static_cast<CellKind>(data_[at++]);
  switch (v.kind) {
    case CellKind::Null: break;
    case CellKind::Int: v.i = LoadAt<int64_t>(data_, at); break;
    case CellKind::Real: v.d = LoadAt<double>(data_, at); break;
    case CellKind::Text:
    case CellKind::Blob: {
      const size_t n = GetLength(data_, at);
      v.s = std::string_view(data_ + at, n);
      break;
    }
  }
  return v;
}

std::vector<Cell> PackedRow::Unpack() const {
  std::vector<Cell> cells;
  UnpackInto(cells);
  return cells;
}

void PackedRow::UnpackInto(std::vector<Cell>& cells) const {
  int n = GetCount();
  cells.resize(n);
  for (int c = 0; c < n; ++c) Get(c).AssignTo(cells[c]);
}

// The bytes from a cell's start to the next cell's (or the row's end).
size_t PackedRow::Room(int column) const {
  const size_t width = OffsetWidth(size_);
  size_t end = column + 1 < GetCount() ? OffsetAt(data_, width, column + 1) : size_;
  return end - OffsetAt(data_, width, column);
}

bool PackedRow::Fill(int column, const CellView& value) {
  if (EncodedSize(value) > Room(column)) return false;
  Encode(data_ + OffsetAt(data_, OffsetWidth(size_), column), value);
  return true;
}

PackedRow PackedRow::CopyTo(TRowArena& arena) const { return IsEmpty() ? PackedRow() : PackedRow(data_, size_, arena); }

void PackedRow::Release(TRowArena& arena) {
  if (!IsEmpty()) arena.Release(data_, size_);
  *this = PackedRow();
}

// The builder gathers the cells alone, with where each starts among them; the row is made at its
// size with its offset table in front.
RowBuilder::RowBuilder(int columns) : columns_(columns) { starts_.reserve(size_t(columns)); }

void RowBuilder::Add(const CellView& v) {
  const size_t at = cells_.size();
  starts_.push_back(static_cast<uint32_t>(at));
  cells_.resize(at + EncodedSize(v));
  Encode(cells_.data() + at, v);
}

PackedRow RowBuilder::Finish(TRowArena& arena) {
  PackedRow row;
  if (columns_ > 0) {
    const size_t size = RowSize(size_t(columns_), cells_.size()), width = OffsetWidth(size), table = columns_ * width;
    row.data_ = arena.Allocate(size);
    row.size_ = static_cast<uint32_t>(size);
    for (int c = 0; c < columns_; ++c)
      StoreOffset(row.data_, width, c, static_cast<uint32_t>(table + starts_[size_t(c)]));
    std::memcpy(row.data_ + table, cells_.data(), cells_.size());
  }
  // The builder keeps its buffers for the next row.
  cells_.clear();
  starts_.clear();
  return row;
}

// ---- declared types -----------------------------------------------------------------------------

namespace {

// Splits "DECIMAL(18, 2)" into "DECIMAL" and the numbers in brackets.
void SplitDeclared(const String& upper, String& base, int& first, int& second) {
  auto open = upper.find('(');
  base = upper.substr(0, open);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  first = second = -1;
  if (open != String::npos) std::sscanf(upper.c_str() + open + 1, "%d , %d", &first, &second);
}

bool Contains(const String& s, const char* part) { return s.find(part) != String::npos; }

}  // namespace

ColumnType MapDeclaredType(std::string_view declared, bool autoIncrement) {
  String base;
  int first, second;
  SplitDeclared(UpperCase(String(declared)), base, first, second);
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (base == n) return true;
    return false;
  };
  if (autoIncrement || is({"COUNTER", "AUTOINCREMENT", "AUTOINC", "IDENTITY"})) return {ftAutoInc, 0, 0, 0};
  if (base.empty()) return {ftUnknown, 0, 0, 0};
  if (is({"MEMO", "LONGTEXT", "LONGCHAR", "NTEXT", "CLOB", "NOTE"})) return {ftWideMemo, 0, 0, 0};
  if (is({"MONEY", "CURRENCY", "SMALLMONEY"})) return {ftBCD, 0, 19, 4};
  if (is({"DECIMAL", "NUMERIC", "DEC"})) return {ftBCD, 0, first > 0 ? first : 18, second >= 0 ? second : 0};
  if (is({"DATETIME", "DATE", "TIMESTAMP", "SMALLDATETIME"})) return {ftDateTime, 0, 0, 0};
  if (is({"TIME"})) return {ftTime, 0, 0, 0};
  if (is({"YESNO", "BIT", "BOOLEAN", "BOOL", "LOGICAL"})) return {ftBoolean, 0, 0, 0};
  if (is({"SMALLINT", "SHORT", "TINYINT", "BYTE", "INTEGER2"})) return {ftSmallint, 0, 0, 0};
  if (is({"BIGINT", "INT64", "LARGEINT", "INTEGER8"})) return {ftLargeint, 0, 0, 0};
  if (is({"INTEGER", "INT", "LONG", "INTEGER4", "MEDIUMINT"})) return {ftInteger, 0, 0, 0};
  if (is({"DOUBLE", "FLOAT", "REAL", "NUMBER", "SINGLE", "DOUBLE PRECISION", "FLOAT8", "FLOAT4"}))
    return {ftFloat, 0, 0, 0};
  if (is({"GUID", "UNIQUEIDENTIFIER"})) return {ftGuid, 38, 0, 0};
  if (is({"BINARY", "VARBINARY"})) return {ftVarBytes, first > 0 ? first : 255, 0, 0};
  if (is({"BLOB", "LONGBINARY", "IMAGE", "OLEOBJECT", "GENERAL"})) return {ftBlob, 0, 0, 0};
  // SQLite's own affinity rules for anything else.
  if (Contains(base, "INT")) return {ftInteger, 0, 0, 0};
  if (Contains(base, "CHAR") || Contains(base, "TEXT") || Contains(base, "CLOB") || Contains(base, "STRING"))
    return {ftWideString, first > 0 ? first : 255, 0, 0};
  if (Contains(base, "BLOB")) return {ftBlob, 0, 0, 0};
  return {ftFloat, 0, 0, 0};
}

ColumnType TypeOfValue(CellKind kind) {
  switch (kind) {
    case CellKind::Int: return {ftLargeint, 0, 0, 0};
    case CellKind::Real: return {ftFloat, 0, 0, 0};
    case CellKind::Blob: return {ftBlob, 0, 0, 0};
    default: return {ftWideString, 255, 0, 0};
  }
}

// ---- storage conventions ------------------------------------------------------------------------

namespace {
bool IsMoney(TFieldType t) { return t == ftBCD || t == ftFMTBcd || t == ftCurrency; }
bool IsDateTime(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp; }

// The digits at text[at .. at + count); -1 when one is no digit.
int DigitsAt(std::string_view text, size_t at, size_t count) {
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD", read without allocating (every date of a snapshot
// passes here); false for anything else.
bool TryParseStored(std::string_view text, double& dateTime) {
  bool withTime = text.size() == 19;
  if (!(withTime || text.size() == 10) || text[4] != '-' || text[7] != '-') return false;
  if (withTime && (text[10] != ' ' || text[13] != ':' || text[16] != ':')) return false;
  int year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2), day = DigitsAt(text, 8, 2);
  int hour = withTime ? DigitsAt(text, 11, 2) : 0, min = withTime ? DigitsAt(text, 14, 2) : 0;
  int sec = withTime ? DigitsAt(text, 17, 2) : 0;
  if (year < 0 || month < 0 || day < 0 || hour < 0 || min < 0 || sec < 0) return false;
  return TryEncodeDateTime(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day),
                           static_cast<Word>(hour), static_cast<Word>(min), static_cast<Word>(sec), 0, dateTime);
}

// The two digits of a value below 100.
void PutTwoDigits(char*& out, unsigned value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::memcpy(out, kPairs + 2 * value, 2);
  out += 2;
}

// DateTimeToISO without the formatting machinery, into text (whose memory is reused).
void WriteStoredDateTime(double value, String& text) {
  Word year, month, day, hour, min, sec, msec;
  DecodeDateTime(value, year, month, day, hour, min, sec, msec);
  text.resize(19);
  char* out = text.data();
  PutTwoDigits(out, year / 100);
  PutTwoDigits(out, year % 100);
  *out++ = '-';
  PutTwoDigits(out, month);
  *out++ = '-';
  PutTwoDigits(out, day);
  *out++ = ' ';
  PutTwoDigits(out, hour);
  *out++ = ':';
  PutTwoDigits(out, min);
  *out++ = ':';
  PutTwoDigits(out, sec);
}
}  // namespace

void FromStorage(CellView& v, TFieldType type) {
  if (IsDateTime(type) && v.kind == CellKind::Text) {
    double dt;
    if (TryParseStored(v.s, dt)) v = CellView{CellKind::Real, 0, dt, {}};
  } else if (IsDateTime(type) && v.kind == CellKind::Int) {
    v = CellView{CellKind::Real, 0, static_cast<double>(v.i), {}};
  } else if (type == ftBoolean && v.kind == CellKind::Int) {
    v.i = v.i != 0;
  } else if (type == ftBoolean && v.kind == CellKind::Real) {
    v = CellView{CellKind::Int, v.d != 0, 0, {}};
  } else if ((IsMoney(type) || type == ftFloat) && v.kind == CellKind::Int) {
    // A real column may give a whole number back as an integer (RETURNING does).
    v = CellView{CellKind::Real, 0, static_cast<double>(v.i), {}};
  }
}

// ---- the engine's unit ----------------------------------------------------------------------------

namespace {

// Connections open now: the engine's own state is released only when none is left.
constinit int gOpenDatabases = 0;

// Why a file could not be opened. A file the engine cannot create (a journal beside the
// database, in a folder turned read-only or on a full disk) is tried a second time for reading
// only, and the second failure ("no such file") takes the place of the system's error number of
// the first, which told why. The engine's calls to open files pass through OpenKeepingTheCause,
// which gives a retry of the file that has just failed the error number of the first attempt, so
// that the engine reports the first cause (sqlite3_system_errno) and a statement fails as its
// cause (CodeOfOpenFailure).

struct TFailedOpen {
  String path;
  int error = 0;
};
thread_local TFailedOpen gFailedOpen;

using TOpenCall = int (*)(const char*, int, int);
constinit TOpenCall gSystemOpen = nullptr;

int OpenKeepingTheCause(const char* path, int flags, int mode) {
  const int fd = gSystemOpen(path, flags, mode);
  if (fd >= 0) {
    gFailedOpen.error = 0;
  } else if ((flags & O_ACCMODE) == O_RDONLY && gFailedOpen.error != 0 && gFailedOpen.path == path) {
    errno = gFailedOpen.error;
  } else {
    const int error = errno;
    gFailedOpen = {path, error};
  }
  return fd;
}

void KeepTheCauseOfFailedOpens() {
  sqlite3_vfs* files = sqlite3_vfs_find("unix");
  if (gSystemOpen || !files || files->iVersion < 3) return;
  gSystemOpen = reinterpret_cast<TOpenCall>(files->xGetSystemCall(files, "open"));
  if (gSystemOpen) files->xSetSystemCall(files, "open", reinterpret_cast<sqlite3_syscall_ptr>(OpenKeepingTheCause));
}

void StartSqlEngine() {
  if (sqlite3_initialize() != SQLITE_OK) throw EDatabaseError("The database engine cannot start");
  KeepTheCauseOfFailedOpens();
}

void StopSqlEngine() {
  if (gOpenDatabases == 0) sqlite3_shutdown();
}

}  // namespace

constinit TUnit SqlEngineUnit("SqlEngine", {}, StartSqlEngine, StopSqlEngine);

// ---- database -----------------------------------------------------------------------------------

namespace {

bool IsLockCode(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// Raises the error the engine's result code stands for, with message: one mapping for every
// failure of the engine, so that the program tells each cause by its class.
[[noreturn]] void RaiseEngineError(int code, const String& message) {
  if (IsLockCode(code)) throw EDatabaseLocked(message);
  if (code == SQLITE_READONLY_DBMOVED) throw EDatabaseMoved(message);
  switch (code & 0xff) {
    case SQLITE_READONLY: throw EDatabaseReadOnly(message);
    case SQLITE_FULL: throw EDatabaseFull(message);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: throw EDatabaseIOError(message);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: throw EDatabaseDamaged(message);
    default: throw EDatabaseError(message);
  }
}

// Opens path with flags, statements waiting through wait for another connection's lock; raises the
// engine's error (with the connection closed) when the file cannot be opened, or is no database:
// opening is lazy in SQLite, so the schema is read at once.
sqlite3* OpenFile(const String& path, int flags, LockWait& wait) {
  sqlite3* db = nullptr;
  // A connection belongs to one thread, so the engine's per-call locking is not needed.
  int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    wait.Install(db);
    sqlite3_extended_result_codes(db, 1);
    WaitScope scope(wait);
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) return db;
  const String msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int code = db ? sqlite3_extended_errcode(db) : rc;
  sqlite3_close(db);
  RaiseEngineError(code, "Cannot open database file '" + path + "': " + msg);
}

// Whether the engine can write the open database, by its own answer to a write it then takes back:
// the file may open for writing while the folder it lies in takes no journal, without which
// nothing is written. A file another connection is writing cannot be asked now (the question does
// not wait); it counts as writable, as it was opened.
bool TakesWrites(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1) return false;
  sqlite3_busy_handler(db, nullptr, nullptr);
  int version = 0;
  sqlite3_exec(
      db, "PRAGMA user_version",
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : 0;
        return 0;
      },
      &version, nullptr);
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return true;
  const String write = "PRAGMA user_version = " + std::to_string(version);
  const int code = sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr) & 0xff;
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return code != SQLITE_READONLY && code != SQLITE_CANTOPEN;
}

// The first problem the engine's quick check finds in the open database; empty when it finds none.
String FirstProblem(sqlite3* db) {
  String first;
  const int rc = sqlite3_exec(
      db, "PRAGMA quick_check(1)",
      [](void* out, int, char** values, char**) {
        *static_cast<String*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &first, nullptr);
  if (rc != SQLITE_OK) return sqlite3_errmsg(db);
  return first == "ok" ? String() : first;
}

}  // namespace

Database::Database(const String& path, int busyTimeoutMs) : path_(path), lockWait_(busyTimeoutMs) {
  SqlEngineUnit.Require();
  db_ = OpenFile(path, SQLITE_OPEN_READWRITE, lockWait_);
  // Nothing can be written where the engine cannot: the file is opened for reading only, so that
  // every write is refused as one to a read-only database.
  if (TakesWrites(db_)) {
    lockWait_.Install(db_);
  } else {
    sqlite3_close(db_);
    db_ = OpenFile(path, SQLITE_OPEN_READONLY, lockWait_);
  }
  ++gOpenDatabases;
}

Database::~Database() {
  sqlite3_close_v2(db_);
  --gOpenDatabases;
}

// ---- waiting for locks --------------------------------------------------------------------------

namespace {

constinit TLockWaitObserver* gLockWaitObserver = nullptr;

// The engine's busy handler. Nothing may raise through the engine: an observer that raises ends
// the wait, and the statement fails as locked.
int RetryBusy(void* wait, int attempt) {
  try {
    return static_cast<LockWait*>(wait)->Retry(attempt) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace

void LockWait::Install(sqlite3* db) { sqlite3_busy_handler(db, RetryBusy, this); }

bool LockWait::Retry(int attempt) {
  // Short pauses first, as the engine's own busy timeout makes them: most locks are held for a
  // moment only.
  static constexpr int kPausesMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  constexpr int kPauses = int(std::size(kPausesMs));
  if (attempt == 0) waitedMs_ = 0;
  if (waitedMs_ >= timeoutMs_) return false;
  const int pause = std::min(attempt < kPauses ? kPausesMs[attempt] : kPausesMs[kPauses - 1], timeoutMs_ - waitedMs_);
  TLockWaitObserver* observer = gLockWaitObserver;
  if (observer)
    observer->Pause(pause);
  else
    sqlite3_sleep(pause);
  waitedMs_ += pause;
  if (observer && !told_ && waitedMs_ >= LockWaitNoticeMs) {
    told_ = observer;
    observer->WaitNoticed();
  }
  return true;
}

void LockWait::Tell() noexcept {
  TLockWaitObserver* told = told_;
  told_ = nullptr;
  told->WaitEnded();
}

namespace {

// The engine's code for a file it could not open, by the system's cause: a folder or a medium
// that takes no new file refuses a write as a read-only database does, a disk with no room for
// another file as a full one.
int CodeOfOpenFailure(int code, int systemError) {
  switch (systemError) {
    case EROFS:
    case EACCES:
    case EPERM: return SQLITE_READONLY_DIRECTORY;
    case ENOSPC:
    case EDQUOT: return SQLITE_FULL;
    default: return code;
  }
}

}  // namespace

void Database::Fail(const String& what) const {
  int code = sqlite3_extended_errcode(db_);
  String engine = sqlite3_errmsg(db_);
  if (const int systemError = sqlite3_system_errno(db_); (code & 0xff) == SQLITE_CANTOPEN && systemError != 0) {
    code = CodeOfOpenFailure(code, systemError);
    engine += String(" (") + std::strerror(systemError) + ")";
  }
  if (IsLockCode(code))
    RaiseEngineError(code, "The database file '" + path_ + "' is locked by another connection (" + engine + ")");
  RaiseEngineError(code, what + ": " + engine);
}

void Database::Exec(const String& sql) {
  WaitScope scope(lockWait_);
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail("SQL error in \"" + sql + "\"");
}

void Database::CopyTo(const String& path, const std::vector<String>& requiredTables) {
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto closeTarget = Finally([&] { sqlite3_close_v2(target); });
  if (rc != SQLITE_OK)
    RaiseEngineError(
        rc, "Cannot open database file '" + path + "': " + (target ? sqlite3_errmsg(target) : sqlite3_errstr(rc)));
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", db_, "main");
  if (!backup)
    RaiseEngineError(sqlite3_extended_errcode(target),
                     "Cannot copy the database to '" + path + "': " + sqlite3_errmsg(target));
  // All pages in one step, so the source's read lock covers the whole copy. Another connection
  // in the middle of a commit holds the file a moment; wait for it as statements do (the engine
  // calls no busy handler of the source's).
  {
    WaitScope scope(lockWait_);
    for (int attempt = 0;; ++attempt) {
      rc = sqlite3_backup_step(backup, -1);
      if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || !lockWait_.Retry(attempt)) break;
    }
  }
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    const String cause =
        IsLockCode(rc) ? "the database file '" + path_ + "' is locked by another connection" : sqlite3_errstr(rc);
    RaiseEngineError(rc, "Cannot copy the database to '" + path + "': " + cause);
  }
  // The pages are copied as they are: a damaged database gives a damaged copy, which would take
  // the place of a sound one. The copy is checked as the engine checks a file.
  String problem = FirstProblem(target);
  // A file emptied or replaced under the connection copies as a sound database of no tables.
  for (const String& table : requiredTables)
    if (problem.empty() && sqlite3_table_column_metadata(target, "main", table.c_str(), nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr) != SQLITE_OK)
      problem = "it holds no table '" + table + "'";
  if (!problem.empty())
    RaiseEngineError(SQLITE_CORRUPT,
                     "Cannot copy the database to '" + path + "': the database is damaged (" + problem + ")");
}

bool Database::IsInTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
bool Database::IsReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }
int64_t Database::GetLastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }
int Database::GetChanges() const { return sqlite3_changes(db_); }

// ---- statements ---------------------------------------------------------------------------------

Statement::Statement(Database& db, const String& sql) : db_(db), sql_(sql) {
  const char* tail = nullptr;
  WaitScope scope(db.GetLockWait());
  if (sqlite3_prepare_v2(db.Handle(), sql.c_str(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK)
    db_.Fail("SQL error in \"" + sql + "\"");
  if (!stmt_) throw EDatabaseError(DBMsg::NoSQLStatement);
  for (; tail && *tail; ++tail)
    if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') {
      sqlite3_finalize(stmt_);
      throw EDatabaseError("SQL error in \"" + sql + "\": only one statement may be given");
    }
  converted_.resize(sqlite3_bind_parameter_count(stmt_));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

int Statement::GetParamCount() const { return sqlite3_bind_parameter_count(stmt_); }

String Statement::GetParamName(int index) const {
  const char* n = sqlite3_bind_parameter_name(stmt_, index);
  return n ? n : "";
}

int Statement::GetParamIndex(const String& nameWithPrefix) const {
  return sqlite3_bind_parameter_index(stmt_, nameWithPrefix.c_str());
}

void Statement::Bind(int index, const CellView& value) {
  int rc = SQLITE_OK;
  switch (value.kind) {
    case CellKind::Null: rc = sqlite3_bind_null(stmt_, index); break;
    case CellKind::Int: rc = sqlite3_bind_int64(stmt_, index, value.i); break;
    case CellKind::Real: rc = sqlite3_bind_double(stmt_, index, value.d); break;
    case CellKind::Text:
      rc = sqlite3_bind_text(stmt_, index, value.s.data(), static_cast<int>(value.s.size()), SQLITE_TRANSIENT);
      break;
    case CellKind::Blob:
      rc = sqlite3_bind_blob(stmt_, index, value.s.data(), static_cast<int>(value.s.size()), SQLITE_TRANSIENT);
      break;
  }
  CheckBound(rc, index);
}

void Statement::FailToBind(int index) { db_.Fail("Cannot bind parameter " + std::to_string(index)); }

// Numbers that are stored converted are bound straight from the cell (every value of a batch
// passes here); anything else as the cell holds it.
void Statement::BindStored(int index, const CellView& client, TFieldType type, int scale) {
  if (IsDateTime(type) && client.kind == CellKind::Real) {
    if (index < 1 || index > static_cast<int>(converted_.size())) return CheckBound(SQLITE_RANGE, index);
    String& text = converted_[index - 1];
    WriteStoredDateTime(client.d, text);
    return CheckBound(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC),
                      index);
  }
  if (type == ftBoolean && client.kind == CellKind::Int)
    return CheckBound(sqlite3_bind_int(stmt_, index, client.i != 0 ? 1 : 0), index);
  if (IsMoney(type) && (client.kind == CellKind::Real || client.kind == CellKind::Int)) {
    double v = client.kind == CellKind::Real ? client.d : static_cast<double>(client.i);
    return CheckBound(sqlite3_bind_double(stmt_, index, RoundToDecimals(v, type == ftCurrency ? 4 : scale)), index);
  }
  Bind(index, client);
}

// The values bound stay: every use of a statement binds all its parameters again, and SQLite
// reuses the memory of the values bound before (clearing them made every insert of a batch
// allocate its texts anew).
void Statement::Reset() { sqlite3_reset(stmt_); }

bool Statement::Step() {
  WaitScope scope(db_.GetLockWait());
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3_reset(stmt_);
  db_.Fail("SQL error in \"" + sql_ + "\"");
}

int Statement::GetColumnCount() const { return sqlite3_column_count(stmt_); }

namespace {
String OrEmpty(const char* s) { return s ? s : ""; }
}  // namespace

String Statement::GetColumnName(int c) const { return OrEmpty(sqlite3_column_name(stmt_, c)); }
String Statement::GetDeclaredType(int c) const { return OrEmpty(sqlite3_column_decltype(stmt_, c)); }
String Statement::GetOriginTable(int c) const { return OrEmpty(sqlite3_column_table_name(stmt_, c)); }
String Statement::GetOriginColumn(int c) const { return OrEmpty(sqlite3_column_origin_name(stmt_, c)); }
bool Statement::IsReadOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }

CellView Statement::GetColumn(int c) const {
  switch (sqlite3_column_type(stmt_, c)) {
    case SQLITE_INTEGER: return {CellKind::Int, sqlite3_column_int64(stmt_, c), 0, {}};
    case SQLITE_FLOAT: return {CellKind::Real, 0, sqlite3_column_double(stmt_, c), {}};
    case SQLITE_TEXT: {
      auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
      return {CellKind::Text, 0, 0, std::string_view(p, sqlite3_column_bytes(stmt_, c))};
    }
    case SQLITE_BLOB: {
      auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, c));
      int n = sqlite3_column_bytes(stmt_, c);
      return {CellKind::Blob, 0, 0, n ? std::string_view(p, n) : std::string_view()};
    }
    default: return {};
  }
}

bool IsAutoIncrementColumn(Database& db, const String& table, const String& column, const String& declaredType) {
  int notNull = 0, primaryKey = 0, autoInc = 0;
  if (sqlite3_table_column_metadata(db.Handle(), nullptr, table.c_str(), column.c_str(), nullptr, nullptr, &notNull,
                                    &primaryKey, &autoInc) != SQLITE_OK)
    return false;
  return autoInc != 0 || MapDeclaredType(declaredType, false).type == ftAutoInc;
}

bool IsRowidColumn(Database& db, const String& table, const String& column) {
  const char* declared = nullptr;
  int notNull = 0, primaryKey = 0, autoInc = 0;
  if (sqlite3_table_column_metadata(db.Handle(), nullptr, table.c_str(), column.c_str(), &declared, nullptr, &notNull,
                                    &primaryKey, &autoInc) != SQLITE_OK ||
      !primaryKey || !declared || MapDeclaredType(declared, false).type != ftInteger ||
      UpperCase(declared) != "INTEGER")
    return false;
  // Only a key of one column is the rowid.
  int keys = 0;
  Statement info(db, "SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0");
  info.Bind(1, CellView::Text(table));
  if (info.Step()) keys = static_cast<int>(info.GetColumn(0).i);
  return keys == 1;
}

String QuoteIdentifier(const String& name) {
  String out = "\"";
  for (char ch : name) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

// ---- transactions -------------------------------------------------------------------------------

WriteTransaction::WriteTransaction(Database& db) : db_(db), savepoint_(db.IsInTransaction()) {
  db_.Exec(savepoint_ ? "SAVEPOINT velmora_write" : "BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
  if (done_) return;
  const char* undo = savepoint_ ? "ROLLBACK TO velmora_write; RELEASE velmora_write" : "ROLLBACK";
  sqlite3_exec(db_.Handle(), undo, nullptr, nullptr, nullptr);
}

void WriteTransaction::Commit() {
  db_.Exec(savepoint_ ? "RELEASE velmora_write" : "COMMIT");
  done_ = true;
}

}  // namespace sqlengine

TLockWaitObserver* SetLockWaitObserver(TLockWaitObserver* Value) {
  TLockWaitObserver* before = sqlengine::gLockWaitObserver;
  sqlengine::gLockWaitObserver = Value;
  return before;
}

TLockWaitObserver* GetLockWaitObserver() { return sqlengine::gLockWaitObserver; }
