// Script sources compiled all the way into a script's symbols and statements: the grammar
// interpreter's program goes through the program builder, which resolves names, checks types
// and builds expressions, designators and statements. The first byte picks the language; the
// rest is the source. A compile either succeeds or stores a message with a position - never a
// crash, a leak, or an exception other than an unknown "#language". The host gives the script
// the spreadsheet application as "Excel", so names after it are built as automation members.
// One script with its binding modules serves every input (loading the modules costs more than
// most compiles): each input clears the program first, as the host does before a new source.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/ole/ComObj.h"
#include "platform/rtl/StringList.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_statements.h"

namespace {

const char* const kLanguages[] = {"PascalScript", "C++Script", "BasicScript", "JScript"};

TznScript* script = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  script = new TznScript(nullptr);
  script->LoadBindingModules();
  script->SetOwnerTag(kModuleOwnerTag);
  script->DeclareVariable("Excel", "Variant", Variant())->SetValue(CreateOleObject("Excel.Application"));
  script->SetOwnerTag(0);
  // Units come from the host; no file is read.
  script->SetOnGetUnit(TznGetUnitEvent::FromFunction([](TznScript*, const String&, String& Text) { Text = "var u;"; }));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  script->ClearProgram();
  script->SetSyntaxType(kLanguages[data[0] & 3]);
  script->SetExtendedCharset(data[0] & 4);
  TStringList lines;
  lines.SetText(String(reinterpret_cast<const char*>(data + 1), size - 1));
  script->SetLines(&lines);
  bool compiled = false;
  try {
    compiled = script->CompileProgram();
  } catch (const Exception&) {
    return 0;  // a "#language" line naming no language
  }
  Check(compiled == script->GetErrorMsg().empty());
  script->ClearProgram();
  Check(script->GetMainStatement()->GetCount() == 0);
  return 0;
}
