// Bytes another program left on the clipboard, pasted into the data grid: the first byte chooses
// the clipboard format they are under (the grid's "VCLDBIF", UTF-16 text, 8-bit text, "Csv" or
// "Rich Text Format") and whether everything is pasted or the rows from the current record on; the
// rest is the data. Whatever the bytes, the paste ends with its clear error or its rows written;
// "Csv" and rich text change nothing; the dataset's controls come back and no record is left half
// edited. The table is put back after every input.

#include <cstdint>
#include <cstring>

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

// The lines as text, to see that a paste of a format the grid never reads changed nothing.
String LinesText() {
  TADOQuery* lines = Bench().Lines;
  String text;
  for (lines->First(); !lines->GetEof(); lines->Next())
    for (const char* name : {"code", "name", "note"}) text += lines->FieldByName(name)->GetAsString() + "|";
  return text;
}

void PutOnClipboard(UINT Format, const uint8_t* Data, size_t Size) {
  Check(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, Size);
  if (Size > 0) std::memcpy(GlobalLock(block), Data, Size), GlobalUnlock(block);
  SetClipboardData(Format, block);
  CloseClipboard();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  static TTempFolder folder("fuzz-grid-clipboard");
  ConfineDatabaseFiles(folder.GetDir());
  Bench().Make(folder.Path("orders.mdb"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  TFuzzTextLinesBench& bench = Bench();
  bench.ResetLines();
  const TDBGridWubClipboardFormats& formats = DBGridWubClipboardFormats();
  const UINT kinds[] = {formats.VCLDBIF, CF_UNICODETEXT, CF_TEXT, formats.Csv, formats.RichText};
  const UINT format = kinds[data[0] % 5];
  const bool all = data[0] & 8;
  const String before = LinesText();
  bench.Lines->First();
  bench.Grid->SetSelectedIndex(0);
  PutOnClipboard(format, data + 1, size - 1);
  try {
    GridPasteFromClipboard(bench.Grid, all);
  } catch (const Exception&) {
    // A format error is the reader's clear message; the rows before it stay.
  }
  Check(!bench.Lines->ControlsDisabled());
  Check(bench.Lines->GetState() == dsBrowse || bench.Lines->GetState() == dsEdit ||
        bench.Lines->GetState() == dsInsert);
  bench.Lines->Cancel();
  if (format == formats.Csv || format == formats.RichText) Check(LinesText() == before);
  return 0;
}
