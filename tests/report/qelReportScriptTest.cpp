// The report script: what the report declares to it, its compile errors, and the event
// procedures the report runs for its objects.
#include <gtest/gtest.h>

#include <memory>

#include "ReportEngineTestSupport.h"
#include "ReportTestObjects.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassMemo.h"
#include "report/qelClassReport.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_statements.h"
#include "script/zn_symbols.h"

namespace {

class qelReportScriptTest : public TReportDesignTest {
protected:
  void SetUp() override {
    TReportDesignTest::SetUp();
    RegisterTestObjects();
  }
  void Script(const char* text) { report->GetScriptText()->SetText(text); }
};

TEST_F(qelReportScriptTest, TheEmptyScriptCompilesAndItsMainBlockDoesNotRun) {
  ASSERT_TRUE(report->PrepareScript()) << report->GetErrors()->GetText();
  EXPECT_EQ(report->GetScript()->GetMainStatement()->GetCount(), 0);
  for (const char* name : {"Page1", "MasterData1", "Report", "Engine", "Outline", "Value", "Get", "Set", "IIF"})
    EXPECT_NE(report->GetScript()->FindSymbol(name), nullptr) << name;
}

TEST_F(qelReportScriptTest, TheMainBlockRunsOnceBeforeTheEngine) {
  Script("begin\r\n  Set('Before', Get('Runs'));\r\nend.");
  report->GetVariables()->SetVariable("Runs", Variant(0));
  TestEngineOf(report.get())->OnRun = [&] {
    EXPECT_EQ(report->GetVariables()->GetVariable("Before").AsInteger(), 0);
    report->GetVariables()->SetVariable("Runs", Variant(1));
  };
  EXPECT_TRUE(report->BuildReport(true));
}

TEST_F(qelReportScriptTest, ACompileErrorIsInTheErrorsWithItsPosition) {
  Script("begin\r\n  x := ;\r\nend.");
  EXPECT_FALSE(report->BuildReport(true));
  EXPECT_EQ(TestEngineOf(report.get())->Runs, 0);
  ASSERT_EQ(report->GetErrors()->GetCount(), 1);
  EXPECT_EQ(report->GetErrors()->Get(0).rfind("Script error at 2:", 0), 0u) << report->GetErrors()->Get(0);
}

// The engine's message, in the report library's text, quotes the name.
TEST_F(qelReportScriptTest, AnUndeclaredNameIsQuotedInTheError) {
  Script("begin\r\n  yy := 1;\r\nend.");
  EXPECT_FALSE(report->BuildReport(true));
  ASSERT_EQ(report->GetErrors()->GetCount(), 1);
  EXPECT_EQ(report->GetErrors()->Get(0), "Script error at 2:5: Undeclared identifier:'yy'");
}

TEST_F(qelReportScriptTest, EventProceduresRunForTheirObjectWhileTheEngineRuns) {
  Script(
      "procedure BandBefore(Sender: Variant);\r\n"
      "begin\r\n  Set('Before', Get('Before') + 1);\r\nend;\r\n"
      "procedure BandAfter(Sender: Variant);\r\n"
      "begin\r\n  Set('Sender', Sender);\r\nend;\r\n"
      "begin\r\nend.");
  band->SetOnBeforePrint("BandBefore");
  band->SetOnAfterPrint("BandAfter");
  std::vector<String> order;
  struct THost : TObject {
    std::vector<String>* Order;
    void Before(TqelReportComponent* Sender) { Order->push_back("host " + Sender->GetName()); }
  } host;
  host.Order = &order;
  report->SetOnBeforePrint(TqelBeforePrintEvent(&host, &THost::Before));
  report->GetVariables()->SetVariable("Before", Variant(0));
  ASSERT_TRUE(report->PrepareScript()) << report->GetErrors()->GetText();
  // Outside a run nothing happens unless asked.
  report->DoBeforePrint(band);
  EXPECT_EQ(report->GetVariables()->GetVariable("Before").AsInteger(), 0);
  report->DoNotifyEvent(band, "BandBefore", true);
  EXPECT_EQ(report->GetVariables()->GetVariable("Before").AsInteger(), 1);
  report->GetEngine()->SetRunning(true);
  report->DoBeforePrint(band);
  report->DoAfterPrint(band);
  report->DoNotifyEvent(band, "NoSuchProcedure");
  report->GetEngine()->SetRunning(false);
  EXPECT_EQ(report->GetVariables()->GetVariable("Before").AsInteger(), 2);
  EXPECT_EQ(order, (std::vector<String>{"host MasterData1", "host MasterData1"}));
  EXPECT_EQ(TznObjectTable::ToObject(report->GetVariables()->GetVariable("Sender")), band);
}

// A view runs its own procedures before and after it prints, as a band does; an object whose
// class has no such events runs none.
TEST_F(qelReportScriptTest, AViewRunsItsPrintProceduresAndAnObjectWithoutThemNone) {
  Script(
      "procedure MemoBefore(Sender: Variant);\r\n"
      "begin\r\n  Set('Before', Sender);\r\nend;\r\n"
      "procedure MemoAfter(Sender: Variant);\r\n"
      "begin\r\n  Set('After', Sender);\r\nend;\r\n"
      "begin\r\nend.");
  auto* memo = new TqelMemoView(band);
  memo->SetName("Memo1");
  memo->SetOnBeforePrint("MemoBefore");
  memo->SetOnAfterPrint("MemoAfter");
  auto* other = new TTestView(band);
  other->SetName("View1");
  report->GetVariables()->SetVariable("Before", Variant(0));
  report->GetVariables()->SetVariable("After", Variant(0));
  ASSERT_TRUE(report->PrepareScript()) << report->GetErrors()->GetText();
  auto seen = [this](const char* Name) { return TznObjectTable::ToObject(report->GetVariables()->GetVariable(Name)); };
  report->GetEngine()->SetRunning(true);
  report->DoBeforePrint(memo);
  EXPECT_EQ(seen("Before"), memo);
  EXPECT_EQ(seen("After"), nullptr);
  report->DoAfterPrint(memo);
  EXPECT_EQ(seen("After"), memo);
  report->GetVariables()->SetVariable("Before", Variant(0));
  report->GetVariables()->SetVariable("After", Variant(0));
  report->DoBeforePrint(other);
  report->DoAfterPrint(other);
  report->GetEngine()->SetRunning(false);
  EXPECT_EQ(seen("Before"), nullptr);
  EXPECT_EQ(seen("After"), nullptr);
}

TEST_F(qelReportScriptTest, APreviewClickHandsModifiedToTheScriptAndBack) {
  Script(
      "procedure Clicked(Sender: Variant; Button, Shift: Integer; var Modified: Boolean);\r\n"
      "begin\r\n  Set('Button', Button);\r\n  Modified := True;\r\nend;\r\n"
      "begin\r\nend.");
  auto* view = new TTestMemo(band);
  view->SetName("Memo1");
  ASSERT_TRUE(report->PrepareScript()) << report->GetErrors()->GetText();
  // The test memo has no OnPreviewClick: nothing runs, Modified stays.
  bool modified = false;
  report->DoPreviewClick(view, mbRight, TShiftState{}, modified);
  EXPECT_FALSE(modified);
  Variant params = VarArrayOf({Variant(0), Variant(1), Variant(0), Variant(false)});
  report->DoParamEvent("Clicked", params, true);
  EXPECT_EQ(report->GetVariables()->GetVariable("Button").AsInteger(), 1);
  EXPECT_TRUE(params.GetElement({3}).AsBoolean()) << "the var parameter comes back";
}

TEST_F(qelReportScriptTest, ValueIsTheScriptsVariableAndHidesAnObjectOfThatName) {
  auto* memo = new TTestMemo(band);
  memo->SetName("Value");
  ASSERT_TRUE(report->PrepareScript()) << report->GetErrors()->GetText();
  report->SetScriptValue(Variant(42));
  EXPECT_EQ(report->Calc("Value + 1").AsInteger(), 43);
}

// A design names its objects freely: a name a binding module declares (a function, a constant,
// a class) means the report's object in the report's script.
TEST_F(qelReportScriptTest, AnObjectHidesABindingModulesNameWrittenTheSameWay) {
  for (const char* name : {"Date", "Copy", "clRed", "TFont"}) {
    SCOPED_TRACE(name);
    auto* memo = new TqelMemoView(band);
    memo->SetName(name);
    Script((String("begin\r\n  ") + name + ".Visible := False;\r\nend.").c_str());
    ASSERT_TRUE(report->PrepareScript()) << report->GetErrors()->GetText();
    report->GetScript()->RunProgram();
    EXPECT_FALSE(memo->IsVisible());
  }
}

TEST_F(qelReportScriptTest, TerminatingTheReportStopsTheScript) {
  Script("begin\r\n  while True do Set('Loops', Get('Loops') + 1);\r\nend.");
  report->GetVariables()->SetVariable("Loops", Variant(0));
  report->GetEngineOptions()->SetRestoreAfterBuild(false);
  struct THost : TObject {
    TqelReport* Report;
    void GetValue(const String& Name, Variant& Value) {
      if (Name == "Loops" && Report->GetVariables()->GetVariable("Loops").AsInteger() >= 3)
        Report->GetEngine()->StopReport();
    }
  } host;
  host.Report = report.get();
  report->SetOnGetValue(TqelGetValueEvent(&host, &THost::GetValue));
  report->BuildReport(true);
  EXPECT_TRUE(report->IsTerminated());
  // The statement running when the stop came finishes; the loop does not go round again.
  EXPECT_GE(report->GetVariables()->GetVariable("Loops").AsInteger(), 3);
  EXPECT_LE(report->GetVariables()->GetVariable("Loops").AsInteger(), 4);
}

}  // namespace
