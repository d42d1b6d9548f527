// Dataset filters (comparisons, patterns, lists), as operators type them and the grids build
// them: the first byte chooses the filter options, the rest is the filter text, applied to a
// small table with text, numbers, dates, Booleans and nulls. A filter either applies or raises
// EDatabaseError.

#include "platform/data/ADODB.h"
#include "platform/testing/TempFiles.h"

namespace {

TADOQuery* gQuery = nullptr;

// A database in a fresh temporary folder, removed when the fuzzer ends.
void OpenTable() {
  static TTempFolder folder("fuzz-filter");
  const String path = folder.Path("orders.mdb");
  WriteBytes(path, {});
  auto* conn = new TADOConnection(nullptr);
  conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
  conn->SetLoginPrompt(false);
  conn->Open();
  conn->Execute(
      "CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(12), name TEXT(30), "
      "qty DOUBLE, price DECIMAL(6,2), sent DATETIME, settled YESNO, [unit price] INTEGER)");
  conn->Execute(
      "INSERT INTO lines (code, name, qty, price, sent, settled, [unit price]) VALUES "
      "('C1', 'Part 1', 10, 1.5, '2024-03-01 08:30:00', 1, 3), "
      "('C2', 'part 2*', -2.5, NULL, NULL, 0, NULL), "
      "('C3', NULL, 1e20, 99.99, '1999-12-31', NULL, -7), "
      "('', '\xE8\xAE\xA2\xE5\x8D\x95', 0, 0, '2024-03-02', 1, 0)");
  gQuery = new TADOQuery(nullptr);
  gQuery->SetConnection(conn);
  gQuery->SetCursorType(ctStatic);
  gQuery->GetSQL()->SetText("select * from lines order by id");
  gQuery->Open();
  gQuery->SetFiltered(true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  OpenTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TFilterOptions options;
  if (data[0] & 1) options << foCaseInsensitive;
  if (data[0] & 2) options << foNoPartialCompare;
  try {
    // Options may make the former filter reach a comparison that cannot be made.
    gQuery->SetFilterOptions(options);
    gQuery->SetFilter(String(reinterpret_cast<const char*>(data + 1), size - 1));
  } catch (const EDatabaseError&) {
    return 0;
  }
  for (gQuery->First(); !gQuery->GetEof(); gQuery->Next()) gQuery->FieldByName("code")->GetAsString();
  return 0;
}
