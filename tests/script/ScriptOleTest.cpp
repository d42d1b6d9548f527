#include "ScriptRuntimeFixture.h"

#include "platform/ole/ComObj.h"
#include "platform/rtl/Strings.h"
#include "platform/testing/TempFolder.h"
#include "script/zn_olehelper.h"
#include "tests/ole/XlsxReader.h"

namespace {

// An automation object that records every call it gets: the member, the flags, the arguments in
// call order and whether a result was asked for. "Fail" raises an exception of the server's own,
// "Child" yields a second recorder, "Nope" is a name it does not know; any other member answers
// its own name with "!".
class TRecorder : public IDispatch {
public:
  struct TCall {
    String Name;
    Word Flags;
    std::vector<Variant> Args;
    bool WantsResult;
  };

  DISPID GetIDsOfNames(const String& name) override {
    if (SameText(name, "Nope")) return DISPID_UNKNOWN;
    names_.push_back(name);
    return static_cast<DISPID>(names_.size());
  }

  HRESULT Invoke(DISPID id, Word flags, std::vector<Variant>& args, Variant* result, TExcepInfo* info) override {
    if (id < 1 || id > static_cast<DISPID>(names_.size())) return DISP_E_MEMBERNOTFOUND;
    const String& name = names_[static_cast<size_t>(id - 1)];
    Calls.push_back({name, flags, args, result != nullptr});
    if (SameText(name, "Fail")) {
      info->Source = "Recorder";
      info->Description = "坏了 at step 3";
      info->SCode = DISP_E_EXCEPTION;
      return DISP_E_EXCEPTION;
    }
    if (!result) return S_OK;
    if (SameText(name, "Child")) {
      if (!child_) child_ = std::make_shared<TRecorder>();
      *result = Variant(std::static_pointer_cast<IDispatch>(child_));
    } else {
      *result = Variant(name + "!");
    }
    return S_OK;
  }

  std::shared_ptr<TRecorder> GetChild() const { return child_; }

  std::vector<TCall> Calls;

private:
  std::vector<String> names_;
  std::shared_ptr<TRecorder> child_;
};

const char kRecorderProgID[] = "Velmora.Recorder";

// Scripts that reach automation objects: the recorder registered as a server, and the
// spreadsheet application.
class ScriptOleTest : public ScriptRuntimeTest {
protected:
  void SetUp() override {
    ScriptRuntimeTest::SetUp();
    RegisterOleProvider(kRecorderProgID, [this] {
      Made.push_back(std::make_shared<TRecorder>());
      return Made.back();
    });
  }
  void TearDown() override {
    ScriptRuntimeTest::TearDown();
    UnregisterOleProvider(kRecorderProgID);
  }

  // A variable the host gives the script, kept when the program is cleared.
  void Give(const String& Name, const Variant& Value) {
    Script->SetOwnerTag(kModuleOwnerTag);
    Script->DeclareVariable(Name, "Variant", Variant())->SetValue(Value);
    Script->SetOwnerTag(0);
  }

  // Compiles Source and runs it; a compile error fails the test.
  void Run(const String& Source, const String& Language = "PascalScript") {
    ASSERT_TRUE(Compile(Source, Language))
        << Language << ": " << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
    Script->RunProgram();
  }

  // The calls the first recorder the script made has seen.
  const std::vector<TRecorder::TCall>& Calls() const { return Made.at(0)->Calls; }

  std::vector<std::shared_ptr<TRecorder>> Made;
};

using Args = std::vector<Variant>;

TEST_F(ScriptOleTest, ReadsCallsAndAssignmentsReachTheObjectWithTheirFlagsAndArguments) {
  Run(R"(var o, x, y: Variant;
begin
  o := CreateOleObject('Velmora.Recorder');
  x := o.Caption;
  o.Refresh;
  o.Cells(1, 2) := '值';
  o.Cells[3, 4] := 5;
  y := o.Find('a', 7);
  o.Child.Name := x;
end.)");
  const std::vector<TRecorder::TCall>& calls = Calls();
  ASSERT_EQ(calls.size(), 6u);
  // A read asks for the result as a method or property get.
  EXPECT_EQ(calls[0].Name, "Caption");
  EXPECT_EQ(calls[0].Flags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  EXPECT_TRUE(calls[0].WantsResult);
  EXPECT_TRUE(calls[0].Args.empty());
  // A call used as a statement is a method call without a result.
  EXPECT_EQ(calls[1].Name, "Refresh");
  EXPECT_EQ(calls[1].Flags, DISPATCH_METHOD);
  EXPECT_FALSE(calls[1].WantsResult);
  // Assigning puts the property: index arguments in call order, the value last; parentheses and
  // brackets give the same arguments.
  EXPECT_EQ(calls[2].Flags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(calls[2].Args, (Args{V(1), V(2), V("值")}));
  EXPECT_FALSE(calls[2].WantsResult);
  EXPECT_EQ(calls[3].Name, "Cells");
  EXPECT_EQ(calls[3].Args, (Args{V(3), V(4), V(5)}));
  EXPECT_EQ(calls[4].Args, (Args{V("a"), V(7)}));
  EXPECT_EQ(Script->FindSymbol("y")->GetValue(), V("Find!"));
  // The member of what a member yields.
  EXPECT_EQ(calls[5].Name, "Child");
  EXPECT_TRUE(calls[5].WantsResult);
  ASSERT_EQ(Made[0]->GetChild()->Calls.size(), 1u);
  EXPECT_EQ(Made[0]->GetChild()->Calls[0].Args, (Args{V("Caption!")}));
}

TEST_F(ScriptOleTest, AServerTheScriptLetsGoOfIsNotKeptByItsMembers) {
  Run(R"(var o: Variant;
begin
  o := CreateOleObject('Velmora.Recorder');
  o.Refresh;
  o.Caption := o.Caption;
  o := Null;
end.)");
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Made[0].use_count(), 1);
}

TEST_F(ScriptOleTest, AProcedureReachesTheMembersOfAnObjectPassedToIt) {
  Run(R"(var o: Variant;

procedure Fill(Target: Variant; Text: String);
var Local: Variant;
begin
  Target.Caption := Text;
  Local := Target;
  Local.Refresh;
end;

begin
  o := CreateOleObject('Velmora.Recorder');
  Fill(o, 'a');
  Fill(o, 'b');
end.)");
  ASSERT_EQ(Calls().size(), 4u);
  EXPECT_EQ(Calls()[0].Args, (Args{V("a")}));
  EXPECT_EQ(Calls()[1].Name, "Refresh");
  EXPECT_EQ(Calls()[2].Args, (Args{V("b")}));
}

TEST_F(ScriptOleTest, OptionalArgumentsAreLeftOutAtTheEnd) {
  Run(R"(var o: Variant;
begin
  o := CreateOleObject('Velmora.Recorder');
  o.Add;
  o.Add();
  o.Add('x');
end.)");
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_TRUE(Calls()[0].Args.empty());
  EXPECT_TRUE(Calls()[1].Args.empty());
  EXPECT_EQ(Calls()[2].Args, (Args{V("x")}));
}

TEST_F(ScriptOleTest, NamesInsideAWithOverAnObjectAreItsMembers) {
  Run(R"(var o, x: Variant;
begin
  o := CreateOleObject('Velmora.Recorder');
  x := 1;
  with o do
  begin
    Caption := 'x';
    Refresh(x);
  end;
end.)");
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].Name, "Caption");
  EXPECT_EQ(Calls()[0].Flags, DISPATCH_PROPERTYPUT);
  // A name the script knows stays the script's, as an argument.
  EXPECT_EQ(Calls()[1].Name, "Refresh");
  EXPECT_EQ(Calls()[1].Args, (Args{V(1)}));
}

TEST_F(ScriptOleTest, AnObjectTheHostGivesIsBoundWhenTheScriptIsCompiled) {
  auto recorder = std::make_shared<TRecorder>();
  Give("Host", Variant(std::static_pointer_cast<IDispatch>(recorder)));
  ASSERT_TRUE(Compile("begin Host.Child.Visible := True; end."));
  // Bound now, not when the statement first runs: the steps after the variable are members.
  auto* assignment = Script->GetMainStatement()->GetItemAs<TznAssignmentStmt>(0);
  TznDesignator* target = assignment->GetTargetDesignator();
  ASSERT_EQ(target->GetCount(), 3);
  EXPECT_NE(dynamic_cast<TznOLEHelper*>(target->GetStep(1)->GetSymbol()), nullptr);
  EXPECT_NE(dynamic_cast<TznOLEHelper*>(target->GetStep(2)->GetSymbol()), nullptr);
  Script->RunProgram();
  ASSERT_EQ(recorder->GetChild()->Calls.size(), 1u);
  EXPECT_EQ(recorder->GetChild()->Calls[0].Name, "Visible");
  EXPECT_EQ(recorder->GetChild()->Calls[0].Args, (Args{Variant(true)}));
}

TEST_F(ScriptOleTest, AMemberBoundWhenFirstRunIsNotBoundAgain) {
  Run(R"(var o: Variant; i: Integer;
begin
  o := CreateOleObject('Velmora.Recorder');
  for i := 1 to 3 do o.Step(i);
end.)");
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls()[2].Args, (Args{V(3)}));
  // One member was made, on the first run of the statement.
  Integer members = 0;
  for (Integer i = 0; i < Script->GetSymbolCount(); ++i)
    members += dynamic_cast<TznOLEHelper*>(Script->GetSymbol(i)) != nullptr;
  EXPECT_EQ(members, 1);
}

TEST_F(ScriptOleTest, ServerErrorsAreScriptErrorsWithTheStatusTheMemberAndThePosition) {
  struct Case {
    const char* Statement;
    const char* Message;
  } cases[] = {
      {"o.Nope(1);", "OLE error 80020003: Nope: Member not found."},
      {"o.Fail := 2;",
       "OLE error 80020009: Fail: Exception occurred.\r\nSource        ::  Recorder\r\n"
       "Description ::  坏了 at step 3"},
      {"o := CreateOleObject('No.Such');", "Invalid class string, ProgID: \"No.Such\""},
  };
  for (const Case& c : cases) {
    Made.clear();
    ASSERT_TRUE(Compile("var o: Variant;\nbegin\n  o := CreateOleObject('Velmora.Recorder');\n  " +
                        String(c.Statement) + "\nend."));
    Script->ClearRunError();
    EXPECT_RAISES(Script->RunProgram(), Exception, c.Message);
    EXPECT_EQ(Script->GetRunErrorPos(), "4:3") << c.Statement;
  }
}

TEST_F(ScriptOleTest, AValueThatIsNoAutomationObjectIsAScriptError) {
  ASSERT_TRUE(Compile(R"(var o: Variant; i: Integer;
begin
  o := CreateOleObject('Velmora.Recorder');
  for i := 1 to 2 do
  begin
    o.Step(i);
    o := 5;
  end;
end.)"));
  EXPECT_RAISES(Script->RunProgram(), Exception, "Could not convert variant of type (Integer) into type (Dispatch)");
  EXPECT_EQ(Script->GetRunErrorPos(), "6:5");
  EXPECT_EQ(Calls().size(), 1u);
}

// The helper passes at most 64 arguments, the assigned value included: a call with more is
// refused before the object sees it, and nothing is written beyond the 64.
TEST_F(ScriptOleTest, MoreArgumentsThanACallHoldsIsAScriptErrorBeforeTheObjectIsCalled) {
  auto arguments = [](Integer n) {
    String list;
    for (Integer i = 1; i <= n; ++i) list += (i > 1 ? ", " : "") + IntToStr(i);
    return list;
  };
  struct Case {
    String Statement;
    String Message;  // empty: the call goes through
  } cases[] = {
      {"o.Many(" + arguments(64) + ");", ""},
      {"o.Many(" + arguments(65) + ");", "Too many arguments for the automation member 'Many': 65 (at most 64)"},
      {"o.Many(" + arguments(63) + ") := 0;", ""},
      {"o.Many(" + arguments(64) + ") := 0;", "Too many arguments for the automation member 'Many': 65 (at most 64)"},
      {"o.Many[" + arguments(200) + "] := 0;", "Too many arguments for the automation member 'Many': 201 (at most 64)"},
  };
  for (const Case& c : cases) {
    Made.clear();
    ASSERT_TRUE(
        Compile("var o: Variant;\nbegin\n  o := CreateOleObject('Velmora.Recorder');\n  " + c.Statement + "\nend."));
    if (c.Message.empty()) {
      Script->RunProgram();
      ASSERT_EQ(Calls().size(), 1u);
      EXPECT_EQ(Calls()[0].Args.size(), 64u);
      EXPECT_EQ(Calls()[0].Args.back(), c.Statement.find(":=") != String::npos ? V(0) : V(64));
    } else {
      Script->ClearRunError();
      EXPECT_RAISES(Script->RunProgram(), EznScriptError, c.Message);
      EXPECT_EQ(Script->GetRunErrorPos(), "4:3");
      EXPECT_TRUE(Calls().empty());
    }
  }
}

// A call refused for its arguments keeps no hold on the object either: the server ends when the
// script lets go of it.
TEST_F(ScriptOleTest, ACallRefusedForItsArgumentsKeepsNoHoldOnTheServer) {
  String many;
  for (Integer i = 1; i <= 65; ++i) many += (i > 1 ? ", " : "") + IntToStr(i);
  for (const String& statement : {"o.Many(" + many + ");", "o.Many[" + many + "] := 0;"}) {
    SCOPED_TRACE(statement);
    Made.clear();
    Run("var o: Variant;\nbegin\n  o := CreateOleObject('Velmora.Recorder');\n  try\n    " + statement +
        "\n  except\n  end;\n  o := Null;\nend.");
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Made[0].use_count(), 1);
  }
}

TEST_F(ScriptOleTest, AVariantThatHoldsNoObjectWhenTheStatementRunsStillNeedsAClass) {
  ASSERT_TRUE(Compile("var o: Variant;\nbegin\n  o.Visible := True;\nend."));
  EXPECT_RAISES(Script->RunProgram(), Exception, "Class type required");
  EXPECT_EQ(Script->GetRunErrorPos(), "3:3");
}

// A statement that could not be bound is bound again when it runs next, instead of running no
// steps at all and doing nothing without a word.
TEST_F(ScriptOleTest, AStatementThatCouldNotBeBoundTriesAgainWhenItRunsNext) {
  Run(R"(var o, x: Variant; i: Integer;
begin
  for i := 1 to 2 do
    try
      o.Caption := i;
      x := o.Caption;
    except
      o := CreateOleObject('Velmora.Recorder');
    end;
end.)");
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].Args, (Args{V(2)}));
  EXPECT_EQ(Script->FindSymbol("x")->GetValue(), V("Caption!"));
}

// ---- The spreadsheet application

class ScriptSpreadsheetTest : public ScriptOleTest {
protected:
  TTempFolder Folder{"script-ole"};
};

const char* const kPascalSheet = R"(var xl, wb, sheet: Variant;
begin
  xl := CreateOleObject('Excel.Application');
  wb := xl.Workbooks.Add;
  sheet := wb.Worksheets(1);
  sheet.Name := '加工单';
  sheet.Cells(1, 1).Value := '零件';
  sheet.Cells[1, 2] := 'Qty';
  sheet.Cells(2, 1).Value := '齿轮 A-7';
  sheet.Cells(2, 2).Value := 42;
  sheet.Range('C2').Value := 3.25;
  sheet.Cells(2, 4).Value := sheet.Cells(2, 2).Value * 2;
  wb.SaveAs(Folder + 'PascalScript.xlsx');
  Out := wb.FullName;
  xl.Quit;
end.)";

const char* const kCppSheet = R"(Variant xl, wb, sheet;
{
  xl = CreateOleObject("Excel.Application");
  wb = xl.Workbooks.Add;
  sheet = wb.Worksheets(1);
  sheet.Name = "加工单";
  sheet.Cells(1, 1).Value = "零件";
  sheet.Cells[1, 2] = "Qty";
  sheet.Cells(2, 1).Value = "齿轮 A-7";
  sheet.Cells(2, 2).Value = 42;
  sheet.Range("C2").Value = 3.25;
  sheet.Cells(2, 4).Value = sheet.Cells(2, 2).Value * 2;
  wb.SaveAs(Folder + "C++Script.xlsx");
  Out = wb.FullName;
  xl.Quit;
}
)";

const char* const kBasicSheet = R"(Dim xl, wb, sheet
Set xl = CreateOleObject("Excel.Application")
Set wb = xl.Workbooks.Add
Set sheet = wb.Worksheets(1)
sheet.Name = "加工单"
sheet.Cells(1, 1).Value = "零件"
sheet.Cells[1, 2] = "Qty"
sheet.Cells(2, 1).Value = "齿轮 A-7"
sheet.Cells(2, 2).Value = 42
sheet.Range("C2").Value = 3.25
sheet.Cells(2, 4).Value = sheet.Cells(2, 2).Value * 2
wb.SaveAs(Folder & "BasicScript.xlsx")
Out = wb.FullName
xl.Quit
)";

const char* const kJScriptSheet = R"(var xl, wb, sheet;
xl = CreateOleObject("Excel.Application");
wb = xl.Workbooks.Add;
sheet = wb.Worksheets(1);
sheet.Name = "加工单";
sheet.Cells(1, 1).Value = "零件";
sheet.Cells[1, 2] = "Qty";
sheet.Cells(2, 1).Value = "齿轮 A-7";
sheet.Cells(2, 2).Value = 42;
sheet.Range("C2").Value = 3.25;
sheet.Cells(2, 4).Value = sheet.Cells(2, 2).Value * 2;
wb.SaveAs(Folder + "JScript.xlsx");
Out = wb.FullName;
xl.Quit;
)";

TEST_F(ScriptSpreadsheetTest, EveryLanguageFillsAndSavesAWorkbookThatReadsBack) {
  struct Case {
    const char* Language;
    const char* Source;
  } cases[] = {{"PascalScript", kPascalSheet},
               {"C++Script", kCppSheet},
               {"BasicScript", kBasicSheet},
               {"JScript", kJScriptSheet}};
  Give("Folder", Variant(Folder.GetDir()));
  Give("Out", Variant(String()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    Run(c.Source, c.Language);
    String path = Folder.Path(String(c.Language) + ".xlsx");
    EXPECT_EQ(VarToStr(Script->FindSymbol("Out")->GetValue()), path);
    TXlsxFile file(path);
    EXPECT_EQ(file.SheetNames().at(0), "加工单");
    std::string sheet = file.SheetXml(1);
    struct Expected {
      const char* Ref;
      const char* Type;
      const char* Value;
    } cells[] = {{"A1", "s", "零件"}, {"B1", "s", "Qty"}, {"A2", "s", "齿轮 A-7"},
                 {"B2", "", "42"},    {"C2", "", "3.25"}, {"D2", "", "84"}};
    for (const Expected& e : cells) {
      TXlsxFile::Cell cell = file.CellIn(sheet, e.Ref);
      EXPECT_EQ(cell.Type == "n" ? "" : cell.Type, e.Type) << e.Ref;
      EXPECT_EQ(cell.Value, e.Value) << e.Ref;
    }
  }
}

TEST_F(ScriptSpreadsheetTest, TheApplicationsErrorsNameTheStatementInEveryLanguage) {
  struct Case {
    const char* Language;
    const char* Source;
    const char* Pos;
  } cases[] = {
      {"PascalScript",
       "var xl: Variant;\nbegin\n  xl := CreateOleObject('Excel.Application');\n  xl.Workbooks(3).Close;\nend.", "4:3"},
      {"C++Script", "Variant xl;\n{\n  xl = CreateOleObject(\"Excel.Application\");\n  xl.Workbooks(3).Close;\n}\n",
       "4:3"},
      {"BasicScript", "Dim xl\nSet xl = CreateOleObject(\"Excel.Application\")\n\nxl.Workbooks(3).Close\n", "4:1"},
      {"JScript", "var xl;\nxl = CreateOleObject(\"Excel.Application\");\n\nxl.Workbooks(3).Close;\n", "4:1"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Compile(c.Source, c.Language)) << c.Language << ": " << Script->GetErrorMsg();
    Script->ClearRunError();
    EXPECT_RAISES(Script->RunProgram(), Exception,
                  "OLE error 80020009: Workbooks: Exception occurred.\r\nSource        ::  Spreadsheet\r\n"
                  "Description ::  Workbook index 3 is out of range 1..0")
        << c.Language;
    EXPECT_EQ(Script->GetRunErrorPos(), c.Pos) << c.Language;
  }
}

}  // namespace
