// Text another program left on the clipboard, pasted into the data grid's cell editor: the first
// byte chooses the column (an integer column, a lookup column over a table of makers, a column
// choosing keys through its pick list) and whether the column hears of texts not in its list;
// the next two choose the selection the paste replaces (in characters); the rest is pasted. The
// byte 0xFF stands for U+20BB7, a character beyond the basic plane; a zero byte ends the text, as
// it ends the clipboard's. After the paste the editor's text never holds half a character and its
// selection never ends inside one; an integer column holds only what it takes; a list column
// without its not-in-list event holds one of its texts or what it held. The record is then given
// up, so every input starts from the same cells.

#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/FuzzDatabaseFolder.h"
#include "fuzz/FuzzGridBench.h"
#include "fuzz/FuzzSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/testing/TempFiles.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

struct TPasteBench : TFuzzGridBench {
  TADOQuery* Lines = nullptr;
  TADOQuery* Makers = nullptr;
  TDBGridWub* Grid = nullptr;
  void NotInList(TObject*, String, bool&) {}
};

TPasteBench& Bench() {
  static TPasteBench bench;
  return bench;
}

// The lines with their stored fields and the maker looked up by code.
void MakeLineFields(TADOQuery* Lines, TADOQuery* Makers) {
  const char* names[] = {"id", "code", "qty"};
  for (const char* name : names) {
    TField* field = std::string_view(name) == "code" ? static_cast<TField*>(new TWideStringField(Bench().Form))
                                                     : new TIntegerField(Bench().Form);
    field->SetFieldName(name);
    field->SetDataSet(Lines);
  }
  auto* maker = new TWideStringField(Bench().Form);
  maker->SetFieldName("maker");
  maker->SetFieldKind(fkLookup);
  maker->SetKeyFields("code");
  maker->SetLookupKeyFields("code");
  maker->SetLookupResultField("maker");
  maker->SetLookupDataSet(Makers);
  maker->SetDataSet(Lines);
}

void MakeBench(const String& FileName) {
  TPasteBench& bench = Bench();
  bench.OpenDatabase(FileName);
  bench.Connection->Execute("CREATE TABLE lines (id INTEGER PRIMARY KEY, code VARCHAR(12), qty INTEGER)");
  bench.Connection->Execute("CREATE TABLE makers (code VARCHAR(12), maker VARCHAR(20))");
  bench.Connection->Execute("INSERT INTO lines VALUES (1, 'C1', 5), (2, 'C2', 7)");
  bench.Connection->Execute("INSERT INTO makers VALUES ('C1', 'Acme'), ('C2', 'Apex'), ('C3', '华东机械')");
  bench.Makers = bench.Query("SELECT * FROM makers");
  bench.Makers->Open();
  bench.Lines = bench.Query("SELECT * FROM lines ORDER BY id");
  MakeLineFields(bench.Lines, bench.Makers);
  bench.Lines->Open();
  bench.Grid = bench.MakeGrid({"qty", "maker", "code"});
  bench.Grid->SetOptions(bench.Grid->GetOptions() + TDBGridOptions{dgAlwaysShowEditor});
  TColumnWub* keyed = bench.Grid->GetColumns()->GetItem(2);
  keyed->GetPickList()->SetCommaText("Apple,Banana,\"华东 机械\"");
  keyed->GetKeyList()->SetCommaText("C1,C2,C3");
  bench.Bind(bench.Grid, bench.Lines);
}

String WindowText(HWND Wnd) {
  String text(size_t(SendMessage(Wnd, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
  text.resize(size_t(SendMessage(Wnd, WM_GETTEXT, text.size(), LPARAM(text.data()))));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  static TTempFolder folder("fuzz-inplace-paste");
  ConfineDatabaseFiles(folder.GetDir());
  MakeBench(folder.Path("orders.mdb"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  TPasteBench& bench = Bench();
  const Integer index = data[0] % 3;
  const bool notInList = data[0] & 4;
  TColumnWub* column = bench.Grid->GetColumns()->GetItem(index);
  column->SetOnNotInList(notInList ? decltype(column->GetOnNotInList())::Bind<&TPasteBench::NotInList>(&bench)
                                   : decltype(column->GetOnNotInList())());
  const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const String pasted = FuzzedText(rest.substr(0, rest.find('\0')));

  bench.Grid->SetEditorMode(false);
  bench.Grid->SetSelectedIndex(index);
  bench.Grid->SetEditorMode(true);
  TInplaceEdit* editor = bench.Grid->GetInplaceEditor();
  Check(editor && editor->HandleAllocated());
  const HWND wnd = editor->GetHandle();
  const String before = WindowText(wnd);
  const WideString held = Utf8ToWide(before);
  SendMessage(wnd, EM_SETSEL, UnitOfChar(held, data[1]), UnitOfChar(held, data[2]));
  Clipboard()->SetAsText(pasted);
  try {
    SendMessage(wnd, WM_PASTE, 0, 0);
  } catch (const Exception&) {
    // A value the field refuses is the field's clear error; the editor keeps its text.
  }
  const String after = WindowText(wnd);
  DWORD start = 0, end = 0;
  SendMessage(wnd, EM_GETSEL, WPARAM(&start), LPARAM(&end));
  CheckWhole(Utf8ToWide(after), start, end);
  if (index == 0) {
    for (const char c : after) Check(column->IsValidChar(WideChar(static_cast<unsigned char>(c))));
  } else if (index == 2 && !notInList && after != before) {
    Check(column->GetPickList()->IndexOf(after) >= 0);
  } else if (index == 1 && !notInList && after != before) {
    Check(bench.Makers->Locate("maker", after, {loCaseInsensitive}));
  }
  bench.Lines->Cancel();
  return 0;
}
