#pragma once
// The application's database file: where it lives, its tables, and making it usable.
//
// The file is "Data/quenby_db.mdb" beside the program. When the program's folder cannot be
// written and holds no database yet, the file lives in the user's data folder instead
// ($XDG_DATA_HOME/velmora/Data/, else ~/.local/share/velmora/Data/). A missing file is created
// with every table and the rows a first run needs (one administrator with an empty password,
// the unit list, an empty own-company row) and the permissions the umask allows any new file,
// since the office's workstations share it. An existing file is first checked (the engine's
// quick check): a damaged one, or one of no bytes (a lost database rather than a new one), is
// reported and left untouched. Otherwise it only gains what it lacks, all in one transaction:
// missing columns, missing indexes, and missing tables with their first-run rows, except the
// administrator, whom only a file the program has just made receives (an existing file whose
// operator table is empty gets no operator, and nobody can log in). When nothing lacks, the file
// is not written at all. A file that can only be read opens without the indexes it lacks: they
// only make the screens' searches faster; one that lacks more is refused, to be opened once from
// a workstation that can write it. Every refusal says what to do (a damaged file, a truncated one
// too, is restored from a backup).

#include <vector>

#include "platform/data/DB.h"

// Failures of finding, creating or completing the database: the message says in the operator's
// words what happened and what to do; the technical text (the engine's, the system's), for the
// program's log, is the detail.
class EAppDatabaseError : public EDatabaseError {
public:
  explicit EAppDatabaseError(const String& Message, const String& Detail = {})
      : EDatabaseError(Message), detail_(Detail) {}
  const char* ClassName() const override { return "EAppDatabaseError"; }
  const String& GetDetail() const { return detail_; }

private:
  String detail_;
};

inline constexpr const char* AppDatabaseName = "quenby_db.mdb";

struct TAppColumn {
  const char* Name;
  const char* Declaration;  // the SQL type with its constraints
};

// An index of the columns a screen searches or orders a table by, so that showing one order or a
// date range does not read every row.
struct TAppIndex {
  const char* Name;
  std::vector<const char*> Columns;
};

struct TAppTable {
  const char* Name;
  std::vector<TAppColumn> Columns;
  std::vector<TAppIndex> Indexes = {};
};

// Every table of the application with its columns and indexes, in creation order.
const std::vector<TAppTable>& AppSchema();

// The user's data folder for the database, with a trailing '/'.
String UserDataFolder();

// The database file to use: an existing one in ProgramFolder's "Data" folder, else an existing
// one in UserFolder, else a new one in the first of the two folders that can be written (created
// as needed). Raises EAppDatabaseError when neither can.
String ChooseDatabaseFile(const String& ProgramFolder, const String& UserFolder);

// The connection string the login opens the database with.
String AppConnectionString(const String& FileName);

// Creates FileName when it is missing, or adds what it lacks (see above). Raises
// EAppDatabaseError for a file that is not a database, a damaged one, one that cannot be opened
// or completed.
void PrepareDatabase(const String& FileName);

// What the program runs at start: chooses the file for the program's folder, prepares it and
// returns its name.
String PrepareAppDatabase();
