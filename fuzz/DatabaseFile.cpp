// What an existing database file holds when the program starts on it: an older version's file, one
// another tool wrote, a damaged one. When bit 0 of the first byte is set the rest is the file's
// bytes; otherwise each line of it is a statement (CREATE TABLE with any declared types, INSERT of
// any values) run on an empty database. The program then checks and completes the file: it either
// raises its clear error and leaves the file as it was, or every table and column of the program's
// schema is there, every stored value reads as each type or raises an error, and completing the
// file again writes nothing.
//
// The database engine opens no file outside the fuzzer's folder. Statements other than CREATE
// TABLE and INSERT ... VALUES are left out, and so are those that could make values of unbounded
// size.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "application/Database.h"
#include "fuzz/FuzzDatabaseFolder.h"
#include "fuzz/FuzzSupport.h"
#include "platform/data/ADODB.h"
#include "platform/rtl/Strings.h"
#include "platform/testing/TempFiles.h"

namespace {

TTempFolder folder("fuzz-db");  // removed with its files when the fuzzer ends

bool Allowed(const String& statement) {
  const String upper = UpperCase(Trim(statement));
  const bool kind =
      upper.rfind("CREATE TABLE", 0) == 0 || (upper.rfind("INSERT", 0) == 0 && upper.find("VALUES") != String::npos);
  const char* const unbounded[] = {"SELECT", "WITH", "BLOB", "PRINTF", "FORMAT"};
  return kind && std::none_of(std::begin(unbounded), std::end(unbounded),
                              [&](const char* w) { return upper.find(w) != String::npos; });
}

void RunStatements(const String& file, std::string_view lines) {
  WriteBytes(file, "");
  TADOConnection connection(nullptr);
  connection.SetConnectionString(AppConnectionString(file));
  while (!lines.empty()) {
    const size_t end = std::min(lines.find('\n'), lines.size());
    const String statement(lines.substr(0, end));
    lines.remove_prefix(std::min(end + 1, lines.size()));
    if (!Allowed(statement)) continue;
    try {
      connection.Execute(statement);
    } catch (const EDatabaseError&) {}
  }
}

// Every way a screen or a report reads a value. A stored value that is not of the field's type
// (text in a number column, a date that is none) raises the field's error when read as that type.
void ReadEveryValue(TField* field) {
  for (int kind = 0; kind < 7; ++kind) {
    try {
      switch (kind) {
        case 0: field->GetAsString(); break;
        case 1: field->GetDisplayText(); break;
        case 2: field->GetAsVariant(); break;
        case 3: field->GetAsFloat(); break;
        case 4: field->GetAsInteger(); break;
        case 5: field->GetAsBoolean(); break;
        default: field->GetAsDateTime(); break;
      }
    } catch (const Exception&) {}
  }
}

void ReadSchemaTables(const String& file) {
  TADOConnection connection(nullptr);
  connection.SetConnectionString(AppConnectionString(file));
  for (const TAppTable& table : AppSchema()) {
    TADOQuery query(nullptr);
    query.SetConnection(&connection);
    query.GetSQL()->SetText("SELECT * FROM [" + String(table.Name) + "]");
    query.Open();
    for (const TAppColumn& column : table.Columns) Check(query.FindField(column.Name) != nullptr);
    for (Integer row = 0; !query.GetEof() && row < 50; ++row, query.Next())
      for (Integer i = 0; i < query.GetFields().GetCount(); ++i) ReadEveryValue(query.GetFields()[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ConfineDatabaseFiles(folder.GetDir());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const String file = folder.Path("quenby_db.mdb");
  if (data[0] & 1)
    WriteBytes(file, String(rest));
  else
    RunStatements(file, rest);
  const String held = ReadBytes(file);
  try {
    PrepareDatabase(file);
  } catch (const EAppDatabaseError&) {
    Check(ReadBytes(file) == held);
    return 0;
  }
  ReadSchemaTables(file);
  const String completed = ReadBytes(file);
  PrepareDatabase(file);
  Check(ReadBytes(file) == completed);
  return 0;
}
