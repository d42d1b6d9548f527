#pragma once
// Whole scripts over the host binding modules: the modules are registered for the test, the
// script compiled from source and run. Over a plain test, or over the headless window fixture
// for scripts that show forms and dialogs.

#include <gtest/gtest.h>

#include <memory>

#include "CompileSource.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestFixtures.h"
#include "platform/vcl/Forms.h"
#include "script/zn_hostbindings.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_symbols.h"
#include "tests/script/ScriptTestValues.h"

template <class Fixture>
class TBindTestOver : public Fixture {
protected:
  void SetUp() override {
    Fixture::SetUp();
    // Dialogs and forms run modally over the program's application object.
    App = std::make_unique<TApplication>(nullptr);
    App->SetTitle("Velmora");
    TForm* main = TForm::CreateNew(App.get());
    main->SetCaption("Velmora");
    main->Show();
    savedSettings_ = FormatSettings;
    FormatSettings.DecimalSeparator = '.';
    RegisterHostBindingModules();
    Script = std::make_unique<TznScript>(nullptr);
    Script->LoadBindingModules();
  }
  void TearDown() override {
    Script.reset();
    UnregisterHostBindingModules();
    App.reset();
    FormatSettings = savedSettings_;
    Fixture::TearDown();
  }

  bool Compile(const String& Source, const String& Language = "PascalScript") {
    return CompileSource(*Script, Source, Language);
  }
  // Compiles Source (a compile error fails the test) and runs it.
  void Run(const String& Source, const String& Language = "PascalScript") {
    ASSERT_TRUE(Compile(Source, Language)) << Script->GetErrorMsg() << " at " << Script->GetErrorPos() << "\n"
                                           << Source;
    Script->RunProgram();
  }
  Variant Value(const String& Name) {
    TznCustomVariable* symbol = Script->FindSymbol(Name);
    if (!symbol) ADD_FAILURE() << Name << " is not declared";
    return symbol ? symbol->GetValue() : Null();
  }
  String Text(const String& Name) { return VarToStr(Value(Name)); }
  // A string variable declared by the host, kept when the program is cleared.
  void DeclareHostVariable(const String& Name) {
    Script->SetOwnerTag(kModuleOwnerTag);
    Script->DeclareVariable(Name, "String", Variant(String()))->SetValue(Variant(String()));
    Script->SetOwnerTag(0);
  }
  // A path in the test's folder, quoted as a script string.
  String Quoted(const String& Name) { return "'" + Folder.Path(Name) + "'"; }

  std::unique_ptr<TApplication> App;
  std::unique_ptr<TznScript> Script;
  TTempFolder Folder;

private:
  TFormatSettings savedSettings_;
};

using BindTest = TBindTestOver<::testing::Test>;
using BindUiTest = TBindTestOver<THeadlessTest>;
