#pragma once
// Whole scripts over the host binding modules: the modules are registered for the test, the
// script compiled from source and run.

#include "ScriptRuntimeFixture.h"
#include "platform/testing/TempFolder.h"
#include "script/zn_hostbindings.h"

class BindTest : public ScriptRuntimeTest {
protected:
  void SetUp() override {
    RegisterHostBindingModules();
    ScriptRuntimeTest::SetUp();
  }
  void TearDown() override {
    ScriptRuntimeTest::TearDown();
    UnregisterHostBindingModules();
  }

  // Compiles Source (a compile error fails the test) and runs it.
  void Run(const String& Source, const String& Language = "PascalScript") {
    ASSERT_TRUE(Compile(Source, Language)) << Script->ErrorMsg << " at " << Script->ErrorPos << "\n"
                                           << Source;
    Script->RunProgram();
  }
  Variant Value(const String& Name) {
    TznCustomVariable* symbol = Script->FindSymbol(Name);
    if (!symbol) ADD_FAILURE() << Name << " is not declared";
    return symbol ? symbol->GetValue() : Null();
  }
  // A string variable declared by the host, kept when the program is cleared.
  void DeclareHostVariable(const String& Name) {
    Script->SetOwnerTag(kModuleOwnerTag);
    Script->DeclareVariable(Name, "String", Variant(String()))->SetValue(Variant(String()));
    Script->SetOwnerTag(0);
  }
  String Text(const String& Name) { return VarToStr(Value(Name)); }
  // A path in the test's folder, quoted as a script string.
  String Quoted(const String& Name) { return "'" + Folder.Path(Name) + "'"; }

  TTempFolder Folder;
};
