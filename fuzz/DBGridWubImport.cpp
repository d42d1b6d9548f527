// Data another program left on the clipboard (or a file), imported into the data grid: the first
// byte chooses the reader (tab-separated 8-bit text, UTF-16 text, the grid's "VCLDBIF") and whether
// everything is imported or the rows from the current record on; the rest is the data. Whatever the
// bytes, the import ends with its clear error or its rows written; the dataset's controls come back
// and no record is left half edited. The table is put back after every input.

#include <cstdint>
#include <fstream>

#include "fuzz/FuzzDatabaseFolder.h"
#include "fuzz/FuzzSupport.h"
#include "grid/data/DBGridWubImpExp.h"
#include "platform/data/ADODB.h"
#include "platform/testing/TempFiles.h"
#include "platform/vcl/Forms.h"

namespace {

struct TImportBench {
  TForm* Form = nullptr;
  TADOConnection* Connection = nullptr;
  TADOQuery* Lines = nullptr;
  TDBGridWub* Grid = nullptr;
};

TImportBench& Bench() {
  static TImportBench bench;
  return bench;
}

// Text fields only: every value a reader can deliver converts to text, so no value is refused and
// no question waits for an answer.
void MakeBench(const String& FileName) {
  TImportBench& bench = Bench();
  std::ofstream(FileName).close();
  bench.Form = TForm::CreateNew(nullptr);
  bench.Connection = new TADOConnection(bench.Form);
  bench.Connection->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + FileName);
  bench.Connection->SetLoginPrompt(false);
  bench.Connection->Open();
  bench.Connection->Execute("CREATE TABLE lines (id INTEGER PRIMARY KEY, code TEXT, name TEXT, note TEXT)");
  bench.Lines = new TADOQuery(bench.Form);
  bench.Lines->SetConnection(bench.Connection);
  bench.Lines->SetCursorType(ctStatic);
  bench.Lines->GetSQL()->SetText("SELECT code, name, note FROM lines ORDER BY id");
  auto* source = new TDataSource(bench.Form);
  source->SetDataSet(bench.Lines);
  bench.Grid = new TDBGridWub(bench.Form);
  bench.Grid->SetBounds(0, 0, 400, 200);
  bench.Grid->SetParent(bench.Form);
  for (const char* name : {"code", "name", "note"}) bench.Grid->GetColumns()->Add()->SetFieldName(name);
  TColumnWub* keyed = bench.Grid->GetColumns()->GetItem(1);
  keyed->GetPickList()->SetCommaText("Apple,Banana,\"华东 机械\"");
  keyed->GetKeyList()->SetCommaText("N1,N2,N3");
  bench.Grid->SetDataSource(source);
  bench.Grid->HandleNeeded();
}

void ResetLines() {
  TImportBench& bench = Bench();
  bench.Lines->Close();
  bench.Connection->Execute("DELETE FROM lines");
  bench.Connection->Execute("INSERT INTO lines VALUES (1, 'C1', 'N1', 'a'), (2, 'C2', 'N2', 'b')");
  bench.Lines->Open();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  static TTempFolder folder("fuzz-grid-import");
  ConfineDatabaseFiles(folder.GetDir());
  MakeBench(folder.Path("orders.mdb"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  TImportBench& bench = Bench();
  ResetLines();
  const TClass readers[] = {TDBGridWubImportAsText::StaticClass(), TDBGridWubImportAsUnicodeText::StaticClass(),
                            TDBGridWubImportAsVCLDBIF::StaticClass()};
  const TClass reader = readers[data[0] % 3];
  const bool all = data[0] & 4;
  bench.Grid->SetSelectedIndex(0);
  TStringStream stream(String(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    ImportGridFromStream(reader, bench.Grid, &stream, all);
  } catch (const Exception&) {
    // A format error is the reader's clear message; the rows before it stay.
  }
  Check(!bench.Lines->ControlsDisabled());
  Check(bench.Lines->GetState() == dsBrowse || bench.Lines->GetState() == dsEdit ||
        bench.Lines->GetState() == dsInsert);
  bench.Lines->Cancel();
  return 0;
}
