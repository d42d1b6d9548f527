// The script component as a stored form holds it: its source lines and language, the default
// language left out, and its events bound by name to methods of the form.

#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/StringList.h"
#include "script/zn_iinterpreter.h"

TEST(ScriptStorage, LinesAndLanguageRoundTripAndTheDefaultLanguageIsLeftOut) {
  TznScript written(nullptr);
  written.SetName("Script1");
  written.GetLines()->Add("var s = '中文';");
  written.GetLines()->Add("ShowMessage(s);");
  EXPECT_EQ(WriteComponentToText(&written).find("SyntaxType"), String::npos);
  written.SetSyntaxType("JScript");
  const String text = WriteComponentToText(&written);
  EXPECT_NE(text.find("SyntaxType = 'JScript'"), String::npos) << text;

  TznScript read(nullptr);
  ReadComponentFromText(text, &read);
  EXPECT_EQ(read.GetSyntaxType(), "JScript");
  EXPECT_EQ(read.GetLines()->GetText(), written.GetLines()->GetText());
}

namespace {

// A form-like root whose methods handle its script's events; it stores the components it owns.
class TScriptHostRoot : public TComponent {
  VCL_DECLARE_CLASS(TScriptHostRoot, TComponent)
public:
  using TComponent::TComponent;
  static void DescribePublished(TPublishedInfo& P) {
    P.Method("ScriptGetUnit", &TScriptHostRoot::ScriptGetUnit);
    P.Method("ScriptGetILUnit", &TScriptHostRoot::ScriptGetILUnit);
    P.Method("ScriptRunLine", &TScriptHostRoot::ScriptRunLine);
  }
  void GetChildren(TGetChildProc Proc, TComponent*) override {
    for (Integer i = 0; i < GetComponentCount(); ++i) Proc(GetComponent(i));
  }
  void ScriptGetUnit(TznScript*, const String& UnitName, String& UnitText) {
    Log += "unit " + UnitName + ";";
    UnitText = "const Answer = 42;\nbegin\nend.";
  }
  void ScriptGetILUnit(TznScript*, const String& UnitName, String&) { Log += "il " + UnitName + ";"; }
  void ScriptRunLine(TznScript* Sender, const String&, const String& SourcePos) {
    Log += "line " + Sender->GetName() + " " + SourcePos + ";";
  }
  String Log;
};
VCL_IMPLEMENT_CLASS(TScriptHostRoot)

struct TRegistered {
  TRegistered() { RegisterClasses({TScriptHostRoot::StaticClass(), TznScript::StaticClass()}); }
} registered;

const char* const kHostText =
    "object Host: TScriptHostRoot\n"
    "  object Script1: TznScript\n"
    "    Lines.Strings = (\n"
    "      'uses ''answer'';'\n"
    "      'var n: Integer;'\n"
    "      'begin'\n"
    "      '  n := Answer;'\n"
    "      'end.')\n"
    "    OnGetUnit = ScriptGetUnit\n"
    "    OnGetILUnit = ScriptGetILUnit\n"
    "    OnRunLine = ScriptRunLine\n"
    "  end\n"
    "end\n";

}  // namespace

TEST(ScriptStorage, EventsAreBoundByNameToMethodsOfTheForm) {
  TScriptHostRoot host(nullptr);
  ReadComponentFromText(kHostText, &host);
  auto* script = dynamic_cast<TznScript*>(host.FindComponent("Script1"));
  ASSERT_NE(script, nullptr);
  script->LoadBindingModules();
  ASSERT_TRUE(script->CompileProgram()) << script->GetErrorMsg() << " at " << script->GetErrorPos();
  script->RunProgram();
  EXPECT_EQ(host.Log, "unit answer;il answer;line Script1 4:3;");
  EXPECT_EQ(script->FindSymbol("n")->GetValue(), Variant(42));

  // Written back as read: the handlers by their names.
  const String written = WriteComponentToText(&host);
  EXPECT_NE(written.find("OnGetUnit = ScriptGetUnit\n"), String::npos) << written;
  EXPECT_NE(written.find("OnGetILUnit = ScriptGetILUnit\n"), String::npos) << written;
  EXPECT_NE(written.find("OnRunLine = ScriptRunLine\n"), String::npos) << written;
  TScriptHostRoot again(nullptr);
  ReadComponentFromText(written, &again);
  EXPECT_EQ(WriteComponentToText(&again), written);
}
