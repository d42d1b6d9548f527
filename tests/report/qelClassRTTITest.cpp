// What report scripts see of the report classes, run through the report's own script: the
// constants and enumerations, the members the report's module declares, its functions, and the
// handles through which objects reach scripts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ReportEngineTestSupport.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassBands.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassMemo.h"
#include "report/qelClassGraphicViews.h"
#include "report/qelClassReport.h"
#include "report/qelClassDialogPage.h"
#include "report/qelClassRTTI.h"
#include "report/qelPreviewPages.h"
#include "report/qelWindows.h"
#include "script/zn_bindings.h"
#include "script/zn_hostbindings.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_symbols.h"

namespace {

// A design (page, band, two text objects) whose script loads the engine's host modules as well
// as the report's; scripts hand their results out through the report's variables.
class qelClassRTTITest : public TReportDesignTest {
protected:
  void SetUp() override {
    RegisterHostBindingModules();
    TReportDesignTest::SetUp();
    memo1 = new TqelMemoView(band);
    memo1->SetName("Memo1");
    memo2 = new TqelMemoView(band);
    memo2->SetName("Memo2");
  }
  void TearDown() override {
    TReportDesignTest::TearDown();
    UnregisterHostBindingModules();
  }

  // Compiles Source as the report's script (a compile error fails the test) and runs its main
  // block.
  void Run(const String& Source) {
    report->GetScriptText()->SetText(Source);
    ASSERT_TRUE(report->PrepareScript()) << report->GetErrors()->GetText() << Source;
    report->GetScript()->RunProgram();
  }
  Variant Var(const String& Name) { return report->GetVariables()->GetVariable(Name); }

  TqelMemoView* memo1 = nullptr;
  TqelMemoView* memo2 = nullptr;
};

struct TNamedValue {
  const char* Name;
  double Value;
};

TEST_F(qelClassRTTITest, ConstantsAndEnumerationValuesAsScriptsSpellThem) {
  // The script values of four lists differ from the library's types: they are kept.
  const TNamedValue cases[] = {
      {"qe01cm", 3.77953},
      {"qe1cm", 37.7953},
      {"qe01in", 9.6},
      {"qe1in", 96},
      {"qe1CharX", 9.6},
      {"qe1CharY", 17},
      {"clTransparent", 536870911},
      {"crHand", 150},
      {"crZoom", 151},
      {"crFormat", 152},
      {"smMaxHeight", 2},
      {"smWhenOverlapped", 2},
      {"dmSimplex", 3},
      {"baBottom", 5},
      {"fsDouble", 5},
      {"ftLeft", 1},
      {"ftBottom", 8},
      {"haBlock", 3},
      {"vaCenter", 2},
      {"rfDontDelete", 8},
      {"skTriangle", 3},
      {"skDiagonal1", 4},
      {"skDiagonal2", 5},
      {"pbPrint", 1},
      {"pbTree", 64},
      {"pbRefresh", 256},
      {"pbTools", 512},
      {"pbExportQuick", 4096},
      {"zmManyPages", 3},
      {"ppEven", 2},
      {"fsxBold", 1},
      {"fsx15cpi", 256},
      {"rbCurrent", 1},
      {"reCount", 2},
      {"fftBoolean", 2},
      {"fkBoolean", 3},
  };
  String source = "begin\r\n";
  for (const TNamedValue& c : cases) source += String("  Set('") + c.Name + "', " + c.Name + ");\r\n";
  Run(source + "end.");
  for (const TNamedValue& c : cases) EXPECT_DOUBLE_EQ(Var(c.Name).AsDouble(), c.Value) << c.Name;
  // The library's own shape and alignment types go further than the scripts' lists.
  for (const char* missing : {"baClient", "rfDontEdit", "skDiamond", "pbOutline", "pbNoClose"})
    EXPECT_EQ(report->GetScript()->FindSymbol(missing), nullptr) << missing;
}

TEST_F(qelClassRTTITest, ClassesWithTheAncestorsScriptsAreGiven) {
  struct TCase {
    const char* Class;
    const char* Ancestor;
  };
  const TCase cases[] = {
      {"TJPEGImage", "TGraphic"},
      {"TWideStrings", "TPersistent"},
      {"TqelUserDataSet", "TqelDataSet"},
      {"TqelComponent", "TComponent"},
      {"TqelMemoView", "TqelCustomMemoView"},
      {"TqelMasterData", "TqelDataBand"},
      {"TqelChild", "TqelBand"},
      {"TqelShapeView", "TqelView"},
      {"TqelLineView", "TqelCustomLineView"},
      {"TqelPictureView", "TqelView"},
      {"TqelDMPMemoView", "TqelCustomMemoView"},
      {"TqelDMPLineView", "TqelCustomLineView"},
      {"TqelDMPCommand", "TqelView"},
      {"TqelDMPPage", "TqelReportPage"},
      {"TqelDialogPage", "TqelPage"},
      {"TqelVariable", "TCollectionItem"},
      {"TqelArray", "TCollection"},
      {"TqelReport", "TqelComponent"},
      {"TqelCustomEngine", "TPersistent"},
      {"TqelEngine", "TqelCustomEngine"},
      {"TqelBand", "TqelReportComponent"},
      {"TqelCustomOutline", "TPersistent"},
      {"TqelOutline", "TqelCustomOutline"},
  };
  TznScript* script = report->GetScript();
  for (const TCase& c : cases) {
    TznClassVariable* cls = script->FindClassSymbol(c.Class);
    ASSERT_NE(cls, nullptr) << c.Class;
    EXPECT_EQ(cls->GetAncestorName(), c.Ancestor) << c.Class;
  }
  // A member found through the ancestors' names; published properties come with the class.
  EXPECT_NE(script->FindClassSymbol("TqelMemoView")->FindMember("SetBounds"), nullptr);
  EXPECT_NE(script->FindClassSymbol("TqelMemoView")->FindMember("HAlign"), nullptr);
  EXPECT_EQ(script->FindClassSymbol("TqelVariables")->GetDefaultProperty()->GetName(), "Variables");
}

TEST_F(qelClassRTTITest, FunctionsWithTheirCategories) {
  const std::pair<const char*, const char*> cases[] = {
      {"DayOf", "ctDate"},    {"MonthOf", "ctDate"},  {"YearOf", "ctDate"},   {"SUM", "ctAggregate"},
      {"AVG", "ctAggregate"}, {"MIN", "ctAggregate"}, {"MAX", "ctAggregate"}, {"COUNT", "ctAggregate"},
  };
  TznScript* script = report->GetScript();
  for (const auto& [name, category] : cases) {
    auto* function = dynamic_cast<TznMethodHelper*>(script->FindSymbol(name));
    ASSERT_NE(function, nullptr) << name;
    EXPECT_EQ(function->GetCategory(), category) << name;
  }
}

TEST_F(qelClassRTTITest, PartsOfADate) {
  Run("begin\r\n"
      "  Set('Day', DayOf(EncodeDate(2023, 12, 31)));\r\n"
      "  Set('Month', MonthOf(EncodeDate(2023, 12, 31)));\r\n"
      "  Set('Year', YearOf(EncodeDate(2023, 12, 31)));\r\n"
      "  Set('Leap', DayOf(EncodeDate(2024, 2, 29)));\r\n"
      "end.");
  EXPECT_EQ(Var("Day").AsInteger(), 31);
  EXPECT_EQ(Var("Month").AsInteger(), 12);
  EXPECT_EQ(Var("Year").AsInteger(), 2023);
  EXPECT_EQ(Var("Leap").AsInteger(), 29);
}

// The report's expression handling gives IIF and the aggregates their values; the module
// declares them so that scripts compile, and answers 0 when a script reaches its own.
TEST_F(qelClassRTTITest, TheModulesOwnIIFAndAggregatesAnswerZero) {
  TznScript script(nullptr);
  script.LoadBindingModules();
  script.GetLines()->SetText(
      "var Total, Rows, Chosen: Variant;\r\nbegin\r\n  Total := SUM(5, 0, 1);\r\n  Rows := COUNT;\r\n"
      "  Chosen := IIF(True, 1, 2);\r\nend.");
  ASSERT_TRUE(script.CompileProgram()) << script.GetErrorMsg();
  script.RunProgram();
  for (const char* name : {"Total", "Rows", "Chosen"})
    EXPECT_EQ(script.FindSymbol(name)->GetValue().AsInteger(), 0) << name;
}

TEST_F(qelClassRTTITest, TheReportsIIFIsTheOneScriptsCall) {
  Run("begin\r\n  Set('If', IIF(1 > 0, 'yes', 'no'));\r\nend.");
  EXPECT_EQ(VarToStr(Var("If")), "yes");
}

TEST_F(qelClassRTTITest, ATextObjectsTextLinesAndValue) {
  memo2->GetMemo()->SetText(u"二\r\nthree");
  Run("begin\r\n"
      "  Memo1.Text := '一';\r\n"
      "  Set('Text', Memo1.Text);\r\n"
      "  Set('Value', Memo1.Value);\r\n"
      "  Memo1.Lines := Memo2.Lines;\r\n"
      "  Memo2.Lines.Add('four');\r\n"
      "  Set('Count', Memo1.Lines.Count);\r\n"
      "  Set('Width', Memo1.CalcWidth > 0);\r\n"
      "  Set('Height', Memo1.CalcHeight > 0);\r\n"
      "end.");
  EXPECT_EQ(VarToWideStr(Var("Text")), u"一\r\n");
  EXPECT_TRUE(VarIsNull(Var("Value")) || VarIsEmpty(Var("Value")));
  // The lines assigned were copied: the list they came from goes its own way.
  EXPECT_EQ(Var("Count").AsInteger(), 2);
  EXPECT_EQ(memo1->GetMemo()->GetText(), u"二\r\nthree\r\n");
  EXPECT_EQ(memo2->GetMemo()->GetCount(), 3);
  EXPECT_TRUE(Var("Width").AsBoolean());
  EXPECT_TRUE(Var("Height").AsBoolean());
}

TEST_F(qelClassRTTITest, TheWideStringListOfATextObject) {
  Run("var L: Variant;\r\n"
      "begin\r\n"
      "  L := Memo1.Lines;\r\n"
      "  L.Add('b');\r\n"
      "  L.Insert(0, 'a');\r\n"
      "  Set('Index', L.IndexOf('b'));\r\n"
      "  L[1] := 'B';\r\n"
      "  L.Strings[2] := 'c';\r\n"
      "  Set('First', L[0]);\r\n"
      "  L.Objects[1] := Memo2;\r\n"
      "  Set('Object', L.Objects[1]);\r\n"
      "  L.Delete(0);\r\n"
      "  Set('Text', L.Text);\r\n"
      "  Set('AddObject', L.AddObject('d', Report));\r\n"
      "end.");
  EXPECT_EQ(Var("Index").AsInteger(), 1);
  EXPECT_EQ(VarToStr(Var("First")), "a");
  EXPECT_EQ(TznObjectTable::ToObject(Var("Object")), memo2);
  EXPECT_EQ(VarToWideStr(Var("Text")), u"B\r\nc\r\n");
  EXPECT_EQ(Var("AddObject").AsInteger(), 2);
  EXPECT_EQ(memo1->GetMemo()->GetObject(0), memo2);
  EXPECT_EQ(memo1->GetMemo()->GetObject(2), report.get());
  Run("begin\r\n  Memo1.Lines.Clear;\r\nend.");
  EXPECT_EQ(memo1->GetMemo()->GetCount(), 0);
}

TEST_F(qelClassRTTITest, AWideStringListThroughFiles) {
  TTempFolder folder;
  // Read and written as UTF-16 with its mark.
  const String in = folder.Path("in.txt"), out = folder.Path("out.txt");
  WriteBytes(in, String("\xFF\xFE") + String("2u\r\0\n\0YN", 8));
  memo2->GetMemo()->SetText(u"乙");
  Run("begin\r\n"
      "  Memo1.Lines.LoadFromFile('" +
      in +
      "');\r\n"
      "  Memo2.Lines.SaveToFile('" +
      out +
      "');\r\n"
      "end.");
  EXPECT_EQ(memo1->GetMemo()->GetText(), u"甲\r\n乙\r\n");
  EXPECT_EQ(ReadBytes(out), String("\xFF\xFEYN\r\0\n\0", 8));
}

TEST_F(qelClassRTTITest, TheTreeOfADesign) {
  memo1->SetBounds(10, 20, 100, 30);
  band->SetTop(50);
  auto* other = new TqelMasterData(page);
  other->SetName("MasterData2");
  Run("begin\r\n"
      "  Set('Found', Report.FindObject('memo2'));\r\n"
      "  Set('Page', Memo1.Page);\r\n"
      "  Set('AbsTop', Memo1.AbsTop);\r\n"
      "  Set('AbsLeft', Memo1.AbsLeft);\r\n"
      "  Set('Children', MasterData1.Objects.Count);\r\n"
      "  Set('All', Page1.AllObjects.Count);\r\n"
      "  Set('Second', MasterData1.Objects[1]);\r\n"
      "  Memo2.Parent := MasterData2;\r\n"
      "  Set('Parent', Memo2.Parent);\r\n"
      "  Memo2.SetBounds(1, 2, 3, 4);\r\n"
      "end.");
  EXPECT_EQ(TznObjectTable::ToObject(Var("Found")), memo2);
  EXPECT_EQ(TznObjectTable::ToObject(Var("Page")), page);
  EXPECT_DOUBLE_EQ(Var("AbsTop").AsDouble(), 70);
  EXPECT_DOUBLE_EQ(Var("AbsLeft").AsDouble(), 10);
  EXPECT_EQ(Var("Children").AsInteger(), 2);
  EXPECT_EQ(Var("All").AsInteger(), 4);
  EXPECT_EQ(TznObjectTable::ToObject(Var("Second")), memo2);
  EXPECT_EQ(memo2->GetParent(), other);
  EXPECT_EQ(TznObjectTable::ToObject(Var("Parent")), other);
  EXPECT_EQ(memo2->GetLeft(), 1);
  EXPECT_EQ(memo2->GetHeight(), 4);
}

TEST_F(qelClassRTTITest, AScriptChangingTheListOfChildrenChangesNoTree) {
  Run("begin\r\n  MasterData1.Objects.Clear;\r\n  Set('Children', MasterData1.Objects.Count);\r\nend.");
  EXPECT_EQ(Var("Children").AsInteger(), 2);
  EXPECT_EQ(band->GetObjects().size(), 2u);
}

TEST_F(qelClassRTTITest, AParentThatWouldMakeACircleIsAScriptError) {
  EXPECT_RAISES_CONTAINING(Run("begin\r\n  MasterData1.Parent := Memo1;\r\nend."), Exception, "");
  EXPECT_EQ(band->GetParent(), page);
}

TEST_F(qelClassRTTITest, AReportDataset) {
  auto* ds = new TqelUserDataSet(report.get());
  ds->SetName("Lines");
  report->GetDataSets()->Add()->SetDataSet(ds);
  ds->GetFields()->SetText("a\r\nb\r\n");
  ds->SetRangeEnd(reCount);
  ds->SetRangeEndCount(2);
  ds->SetOnGetValue(TqelGetValueEvent::FromFunction([](const String& name, Variant& value) { value = name + "!"; }));
  Run("var Names, D: Variant;\r\n"
      "begin\r\n"
      "  D := Report.GetDataset('lines');\r\n"
      "  D.Open;\r\n"
      "  D.First;\r\n"
      "  Set('Eof0', D.Eof);\r\n"
      "  D.Next;\r\n"
      "  Set('RecNo', D.RecNo);\r\n"
      "  D.Next;\r\n"
      "  Set('Eof2', D.Eof);\r\n"
      "  D.Prior;\r\n"
      "  Set('Fields', D.FieldsCount);\r\n"
      "  Set('HasB', D.HasField('B'));\r\n"
      "  Set('HasC', D.HasField('c'));\r\n"
      "  Set('Blob', D.IsBlobField('a'));\r\n"
      "  Set('Records', D.RecordCount);\r\n"
      "  Set('Value', D.Value['a']);\r\n"
      "  Set('Display', D.DisplayText['b']);\r\n"
      "  Set('Type', D.FieldType['a']);\r\n"
      "  Names := TStringList.Create;\r\n"
      "  D.GetFieldList(Names);\r\n"
      "  Set('Names', Names.CommaText);\r\n"
      "  Names.Free;\r\n"
      "  D.Close;\r\n"
      "end.");
  EXPECT_FALSE(Var("Eof0").AsBoolean());
  EXPECT_EQ(Var("RecNo").AsInteger(), 1);
  EXPECT_TRUE(Var("Eof2").AsBoolean());
  EXPECT_EQ(Var("Fields").AsInteger(), 2);
  EXPECT_TRUE(Var("HasB").AsBoolean());
  EXPECT_FALSE(Var("HasC").AsBoolean());
  EXPECT_FALSE(Var("Blob").AsBoolean());
  EXPECT_EQ(Var("Records").AsInteger(), 2);
  EXPECT_EQ(VarToStr(Var("Value")), "a!");
  EXPECT_EQ(VarToStr(Var("Display")), "b!");
  EXPECT_EQ(Var("Type").AsInteger(), static_cast<Integer>(ds->FieldType("a")));
  EXPECT_EQ(VarToStr(Var("Names")), "a,b");
}

TEST_F(qelClassRTTITest, TheReportItself) {
  report->GetVariables()->SetVariable("Rate", Variant(3));
  Run("begin\r\n"
      "  Set('Calc', Report.Calc('Rate'));\r\n"
      "  Set('Expression', Report.Calc('2 * 3 + 1'));\r\n"
      "  Report.Variables['Given'] := 'x';\r\n"
      "  Set('Read', Report.Variables['Rate']);\r\n"
      "  Set('Terminated', Report.Terminated);\r\n"
      "end.");
  EXPECT_EQ(Var("Calc").AsInteger(), 3);
  EXPECT_EQ(Var("Expression").AsInteger(), 7);
  EXPECT_EQ(VarToStr(Var("Given")), "x");
  EXPECT_EQ(Var("Read").AsInteger(), 3);
  EXPECT_FALSE(Var("Terminated").AsBoolean());
}

TEST_F(qelClassRTTITest, ADesignSavedAndLoadedByItsScript) {
  TTempFolder folder;
  const String file = folder.Path("design.zr3");
  Run("begin\r\n  Report.SaveToFile('" + file + "');\r\nend.");
  TqelReport copy(nullptr);
  ASSERT_TRUE(copy.LoadFromFile(file));
  EXPECT_NE(copy.FindObject("Memo2"), nullptr);
  // A script may load a design over the one it belongs to: the objects it named are gone, and
  // naming one afterwards is a script error.
  memo1->SetName("Gone");
  Run("begin\r\n  Set('Loaded', Report.LoadFromFile('" + file + "'));\r\nend.");
  EXPECT_TRUE(Var("Loaded").AsBoolean());
  EXPECT_NE(report->FindObject("Memo1"), nullptr);
  EXPECT_EQ(report->FindObject("Gone"), nullptr);
  report->GetScriptText()->SetText("begin\r\n  Report.LoadFromFile('" + file + "');\r\n  Memo2.Text := 'x';\r\nend.");
  ASSERT_TRUE(report->PrepareScript());
  EXPECT_RAISES_CONTAINING(report->GetScript()->RunProgram(), EznScriptError, "");
  // A file that is not there leaves the report empty.
  Run("begin\r\n  Set('Missing', Report.LoadFromFile('" + folder.Path("none.zr3") + "'));\r\nend.");
  EXPECT_FALSE(Var("Missing").AsBoolean());
  EXPECT_EQ(report->FindObject("Memo1"), nullptr);
}

TEST_F(qelClassRTTITest, AfterStopReportTheReportIsTerminated) {
  Run("procedure Later;\r\nbegin\r\n  Set('Later', Report.Terminated);\r\nend;\r\n"
      "begin\r\n  Engine.StopReport;\r\n  Set('NotRun', 1);\r\nend.");
  EXPECT_TRUE(report->IsTerminated());
  EXPECT_TRUE(VarIsNull(Var("NotRun"))) << "the script stops with the report";
  Variant result;
  report->GetScript()->CallProcedure("Later", Null(), result);
  EXPECT_TRUE(Var("Later").AsBoolean());
}

TEST_F(qelClassRTTITest, TheEngineAndTheOutline) {
  TestEngineOf(report.get())->SetCurY(40.5);
  TestEngineOf(report.get())->Free = 123.5;
  Run("begin\r\n"
      "  Engine.NewPage;\r\n"
      "  Engine.NewColumn;\r\n"
      "  Engine.ShowBand(MasterData1);\r\n"
      "  Set('Free', Engine.FreeSpace);\r\n"
      "  Outline.AddItem('一');\r\n"
      "  Outline.LevelUp;\r\n"
      "  Outline.LevelRoot;\r\n"
      "end.");
  EXPECT_EQ(TestEngineOf(report.get())->Calls, (std::vector<String>{"NewPage", "NewColumn", "ShowBand MasterData1"}));
  EXPECT_DOUBLE_EQ(Var("Free").AsDouble(), 123.5);
  // The item's position is the engine's, rounded half to even.
  EXPECT_EQ(TestOutlineOf(report.get())->Calls, (std::vector<String>{"AddItem 一 40", "LevelUp", "LevelRoot"}));
}

TEST_F(qelClassRTTITest, ABandTellsWhetherItOverflows) {
  band->SetOverflow(true);
  Run("begin\r\n  Set('Over', MasterData1.Overflow);\r\nend.");
  EXPECT_TRUE(Var("Over").AsBoolean());
  band->SetOverflow(false);
  report->GetScript()->RunProgram();
  EXPECT_FALSE(Var("Over").AsBoolean());
}

TEST_F(qelClassRTTITest, VariableListsAndArraysAScriptMakes) {
  Run("var V, A: Variant;\r\n"
      "begin\r\n"
      "  V := TqelVariables.Create;\r\n"
      "  V['x'] := 5;\r\n"
      "  Set('X', V['X']);\r\n"
      "  Set('Unknown', V['none']);\r\n"
      "  V.Free;\r\n"
      "  A := TqelArray.Create;\r\n"
      "  A[1] := 'one';\r\n"
      "  Set('One', A['1']);\r\n"
      "  A.Free;\r\n"
      "end.");
  EXPECT_EQ(Var("X").AsInteger(), 5);
  EXPECT_TRUE(VarIsNull(Var("Unknown")));
  EXPECT_EQ(VarToStr(Var("One")), "one");
}

TEST_F(qelClassRTTITest, GlobalVariablesAreSharedByTheScriptsOfEveryReport) {
  Run("begin\r\n  qelGlobalVariables['Shared'] := 7;\r\nend.");
  TqelReport other(nullptr);
  other.GetScriptText()->SetText("begin\r\n  Set('Seen', qelGlobalVariables['shared']);\r\nend.");
  ASSERT_TRUE(other.PrepareScript()) << other.GetErrors()->GetText();
  other.GetScript()->RunProgram();
  EXPECT_EQ(other.GetVariables()->GetVariable("Seen").AsInteger(), 7);
  EXPECT_EQ(qelGlobalVariables()->GetVariable("Shared").AsInteger(), 7);
  qelGlobalVariables()->Clear();
}

TEST_F(qelClassRTTITest, ViewsAndDialogPages) {
  auto* dialog = new TqelDialogPage(report.get());
  dialog->SetName("Dialog1");
  Run("begin\r\n"
      "  Memo1.TagStr := 'tag';\r\n"
      "  Set('Tag', Memo1.TagStr);\r\n"
      "  Dialog1.ModalResult := 2;\r\n"
      "  Set('Result', Dialog1.ModalResult);\r\n"
      "end.");
  EXPECT_EQ(memo1->GetTagStr(), "tag");
  EXPECT_EQ(VarToStr(Var("Tag")), "tag");
  EXPECT_EQ(Var("Result").AsInteger(), 2);
  EXPECT_EQ(dialog->GetForm()->GetModalResult(), 2);
}

// Objects reach scripts as handles of the engine's object table: a handle of an object that is
// gone, a number that is no handle, and an object of another class than the member's are script
// errors, never taken for an object.
TEST_F(qelClassRTTITest, AHandleOfAnObjectThatIsGoneIsAScriptError) {
  report->GetScriptText()->SetText("procedure Touch;\r\nbegin\r\n  Memo2.Text := 'x';\r\nend;\r\nbegin\r\nend.");
  ASSERT_TRUE(report->PrepareScript());
  delete memo2;
  Variant result;
  EXPECT_RAISES_CONTAINING(report->GetScript()->CallProcedure("Touch", Null(), result), EznScriptError, "");
}

TEST_F(qelClassRTTITest, HandlesOfTheWrongClassOrOfNothingAreScriptErrors) {
  struct TCase {
    const char* Statement;
    const char* Message;
  };
  const TCase cases[] = {
      {"TqelMemoView(Report).Text := 'x'", "TqelCustomMemoView expected, not TqelReport"},
      {"Set('v', TqelCustomMemoView(MasterData1).CalcWidth)", "TqelCustomMemoView expected, not TqelMasterData"},
      {"V := Memo1; Engine.ShowBand(V)", "TqelBand expected, not TqelMemoView"},
      {"V := Page1; Memo1.Lines := V", "TWideStrings expected, not TqelReportPage"},
      {"V := 987654; Engine.ShowBand(V)", ""},
      {"TqelMemoView(987654).Text := 'x'", ""},
  };
  for (const TCase& c : cases) {
    const String source = String("var V: Variant;\r\nbegin\r\n  ") + c.Statement + ";\r\nend.";
    EXPECT_RAISES_CONTAINING(Run(source), EznScriptError, c.Message) << c.Statement;
  }
  EXPECT_TRUE(TestEngineOf(report.get())->Calls.empty());
  EXPECT_EQ(memo1->GetMemo()->GetCount(), 0);
}

TEST_F(qelClassRTTITest, AnchorsAreKeptByThePreparedPages) {
  SetReportEngineFactories([](TqelReport* r) { return new TTestEngine(r); },
                           [](TqelReport* r) { return new TqelPreviewPages(r); });
  TqelReport built(nullptr);
  built.GetPreviewPages()->SetOutputPage(2);
  built.GetEngine()->SetCurY(12.5);
  built.GetScriptText()->SetText(
      "begin\r\n  Engine.AddAnchor('Total');\r\n  Set('Page', Engine.GetAnchorPage('total'));\r\n"
      "  Set('None', Engine.GetAnchorPage('Other'));\r\n  Outline.AddItem('一');\r\nend.");
  ASSERT_TRUE(built.PrepareScript()) << built.GetErrors()->GetText();
  built.GetScript()->RunProgram();
  EXPECT_EQ(built.GetVariables()->GetVariable("Page").AsInteger(), 3);
  EXPECT_EQ(built.GetVariables()->GetVariable("None").AsInteger(), 1);
  auto* pages = static_cast<TqelPreviewPages*>(built.GetPreviewPages());
  ASSERT_NE(pages->FindAnchor("Total"), nullptr);
  EXPECT_EQ(pages->FindAnchor("Total")->GetAttr("top"), "12");
  String text;
  Integer page = 0, top = 0;
  pages->GetOutline()->LevelRoot();
  ASSERT_EQ(pages->GetOutline()->EntryCount(), 1);
  pages->GetOutline()->GetEntry(0, text, page, top);
  EXPECT_EQ(text, "一");
  EXPECT_EQ(page, 2);
  EXPECT_EQ(top, 12);
  // Prepared pages that keep no anchors are a clear error.
  EXPECT_RAISES_CONTAINING(Run("begin\r\n  Engine.AddAnchor('x');\r\nend."), EznScriptError, "anchors");
}

TEST_F(qelClassRTTITest, AShapeKindAsScriptsNumberIt) {
  // Scripts have never known skDiamond: their skDiagonal1 is the value 4, the library's diamond.
  auto* shape = new TqelShapeView(band);
  shape->SetName("Shape1");
  Run("begin\r\n  Shape1.Shape := skDiagonal1;\r\n  Set('Read', Shape1.Shape);\r\nend.");
  EXPECT_EQ(static_cast<Integer>(shape->GetShape()), 4);
  EXPECT_EQ(Var("Read").AsInteger(), 4);
}

TEST_F(qelClassRTTITest, APictureLoadsAFile) {
  TTempFolder folder;
  const String file = folder.Path("dot.bmp");
  {
    TBitmap bitmap;
    bitmap.SetWidth(3);
    bitmap.SetHeight(2);
    bitmap.SaveToFile(file);
  }
  auto* picture = new TqelPictureView(band);
  picture->SetName("Picture1");
  Run("begin\r\n  Picture1.LoadFromFile('" + file + "');\r\nend.");
  ASSERT_NE(picture->GetPicture()->GetGraphic(), nullptr);
  EXPECT_EQ(picture->GetPicture()->GetGraphic()->GetWidth(), 3);
  EXPECT_RAISES_CONTAINING(Run("begin\r\n  Picture1.LoadFromFile('" + folder.Path("none.bmp") + "');\r\nend."),
                           Exception, "");
}

}  // namespace
