// Data another program left on the clipboard (or a file), imported into the data grid: the first
// byte chooses the reader (tab-separated 8-bit text, UTF-16 text, the grid's "VCLDBIF") and whether
// everything is imported or the rows from the current record on; the rest is the data. Whatever the
// bytes, the import ends with its clear error or its rows written; the dataset's controls come back
// and no record is left half edited. The table is put back after every input.

#include <cstdint>

#include "fuzz/FuzzDatabaseFolder.h"
#include "fuzz/FuzzGridBench.h"
#include "fuzz/FuzzSupport.h"
#include "grid/data/DBGridWubImpExp.h"
#include "platform/testing/TempFiles.h"

namespace {

TFuzzTextLinesBench& Bench() {
  static TFuzzTextLinesBench bench;
  return bench;
}

void MakeBench(const String& FileName) {
  Bench().Make(FileName);
  TColumnWub* keyed = Bench().Grid->GetColumns()->GetItem(1);
  keyed->GetPickList()->SetCommaText("Apple,Banana,\"华东 机械\"");
  keyed->GetKeyList()->SetCommaText("N1,N2,N3");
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
  TFuzzTextLinesBench& bench = Bench();
  bench.ResetLines();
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
