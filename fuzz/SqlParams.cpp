// SQL texts with parameters, as stored forms and the program's screens give them to queries and
// commands, and connection strings as stored forms and settings bring them. The first byte chooses
// the kind of value every parameter gets; the text up to the first line break is a connection
// string, the rest the SQL. The query knows each parameter name once, binds the values and runs
// the statement inside a transaction that is rolled back, or raises a database error; the
// connection opens a database the string names in the fuzzer's folder, or raises one.
//
// The database engine opens no file outside the fuzzer's folder; statements that could run
// without end or make values of unbounded size (common table expressions, blobs) are left out.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzDatabaseFolder.h"
#include "fuzz/FuzzSupport.h"
#include "platform/data/ADODB.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/testing/TempFiles.h"

namespace {

TTempFolder folder("fuzz-sql");  // removed with its files when the fuzzer ends
TADOConnection* connection = nullptr;

constexpr const char* kOrdersTable =
    "CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(12) NOT NULL, "
    "name TEXT(30), qty DOUBLE, price DECIMAL(6,2), sent DATETIME, settled YESNO, note MEMO)";
constexpr const char* kOneLine =
    "INSERT INTO lines (code, name, qty, price, sent, settled, note) "
    "VALUES ('C1', '齿轮', 10, 1.5, '2024-03-01 08:30:00', 1, 'n')";

bool Contains(const String& upper, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return upper.find(w) != String::npos; });
}

Variant ValueOf(uint8_t kind, Integer i) {
  switch (kind % 6) {
    case 0: return Variant(i);
    case 1: return Variant(String("C") + IntToStr(i));
    case 2: return Variant(2.5 * i);
    case 3: return VarFromDateTime(45000.5 + i);
    case 4: return Variant(bool(i & 1));
    default: return Null();
  }
}

void RunQuery(uint8_t kind, const String& sql) {
  if (Contains(UpperCase(sql), {"WITH", "BLOB", "PRINTF", "FORMAT"})) return;
  TADOQuery query(nullptr);
  query.SetConnection(connection);
  query.GetSQL()->SetText(sql);
  TParameters* params = query.GetParameters();
  std::vector<String> names = ParseParamNames(query.GetSQL()->GetText());
  Integer distinct = 0;
  for (size_t i = 0; i < names.size(); ++i)
    distinct +=
        std::none_of(names.begin(), names.begin() + i, [&](const String& n) { return AnsiSameText(n, names[i]); });
  Check(params->GetCount() == distinct);
  for (Integer i = 0; i < params->GetCount(); ++i) {
    Check(params->ParamByName(params->GetParameter(i)->GetName()) == params->GetParameter(i));
    params->GetParameter(i)->SetValue(ValueOf(kind, i));
  }
  connection->BeginTrans();
  try {
    query.ExecSQL();
  } catch (const EDatabaseError&) {}
  try {
    connection->RollbackTrans();
  } catch (const EDatabaseError&) {
    // the statement ended the transaction itself
  }
}

void OpenConnection(const String& text) {
  TADOConnection other(nullptr);
  other.SetConnectionString(text);
  other.GetProvider();
  try {
    other.Open();
    other.Close();
  } catch (const EDatabaseError&) {}
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ConfineDatabaseFiles(folder.GetDir());
  WriteBytes(folder.Path("orders.mdb"), "");
  WriteBytes(folder.Path("text.mdb"), "not a database");
  connection = new TADOConnection(nullptr);
  connection->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder.Path("orders.mdb"));
  connection->Execute(kOrdersTable);
  connection->Execute(kOneLine);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = rest.find('\n');
  OpenConnection(String(rest.substr(0, cut)));
  if (cut != std::string_view::npos) RunQuery(data[0], String(rest.substr(cut + 1)));
  return 0;
}
