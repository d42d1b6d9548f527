// The report component: building with an engine whose run the test scripts, the error list and
// how it is shown, the design restored after every build, showing prepared pages in a preview,
// progress, and storage with its password, data page and templates.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ReportEngineTestSupport.h"
#include "ReportTestObjects.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "platform/vcl/Forms.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassOptions.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassReport.h"
#include "report/qelClassDialogPage.h"
#include "report/qelPreview.h"

namespace {

// The design with a memo on its band.
class qelReportTest : public TReportDesignTest {
protected:
  void SetUp() override {
    TReportDesignTest::SetUp();
    RegisterTestObjects();
    memo = new TTestMemo(band);
    memo->SetName("Memo27");
    memo->SetCaption("design");
  }
  String Saved() {
    TStringStream stream;
    report->SaveToStream(&stream);
    return stream.GetDataString();
  }

  TTestMemo* memo;
};

TEST_F(qelReportTest, ABuildRunsTheEngineAndTheDesignComesBackTwiceInARow) {
  std::vector<String> calls;
  struct THost : TObject {
    std::vector<String>* Calls;
    void BeginDoc(TObject*) { Calls->push_back("BeginDoc"); }
    void EndDoc(TObject*) { Calls->push_back("EndDoc"); }
  } host;
  host.Calls = &calls;
  report->SetOnBeginDoc(TNotifyEvent(&host, &THost::BeginDoc));
  report->SetOnEndDoc(TNotifyEvent(&host, &THost::EndDoc));
  TestEngineOf(report.get())->OnRun = [&] {
    calls.push_back("Run");
    // What a run changes in the design.
    static_cast<TTestMemo*>(report->FindObject("Memo27"))->SetCaption("built");
    new TTestMemo(report->FindObject("MasterData1"));
  };
  // A loaded design has its data page; so has the design each build restores.
  report->EnsureDataPage();
  const String design = Saved();
  for (int build = 1; build <= 2; ++build) {
    EXPECT_TRUE(report->BuildReport(true)) << build;
    EXPECT_EQ(report->GetErrors()->GetCount(), 0) << build;
    EXPECT_EQ(Saved(), design) << build;
    auto* restored = dynamic_cast<TTestMemo*>(report->FindObject("Memo27"));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetCaption(), "design");
  }
  EXPECT_EQ(calls, (std::vector<String>{"BeginDoc", "Run", "EndDoc", "BeginDoc", "Run", "EndDoc"}));
  EXPECT_EQ(TestPagesOf(report.get())->Clears, 2);
}

// The data page a reload adds takes the name "Data" when no report object has it; a dataset of
// the report's form may well be called so. Every later reload must still bind the design's
// references to that dataset, not to the page, and the build must not report the page as a fault.
TEST_F(qelReportTest, AFormDatasetNamedLikeTheDataPageBuildsTheSameEveryTime) {
  TComponent form(nullptr);
  form.SetName("OrderForm");
  auto* rows = new TqelUserDataSet(&form);
  rows->SetName("Data");
  auto* owned = new TqelReport(&form);
  owned->GetEngineOptions()->SetNewSilentMode(simReThrow);
  auto* ownedBand = new TqelMasterData(new TqelReportPage(owned));
  ownedBand->SetName("MasterData1");
  ownedBand->SetDataSet(rows);
  owned->GetDataSets()->Add()->SetDataSet(rows);
  for (int build = 1; build <= 3; ++build) {
    bool built = false;
    EXPECT_NO_THROW(built = owned->BuildReport(true)) << build;
    EXPECT_TRUE(built) << build;
    EXPECT_EQ(owned->GetErrors()->GetCount(), 0) << build;
    auto* restored = dynamic_cast<TqelMasterData*>(owned->FindObject("MasterData1"));
    ASSERT_NE(restored, nullptr) << build;
    EXPECT_EQ(restored->GetDataSet(), rows) << build;
    EXPECT_EQ(owned->GetDataSets()->GetItems(0)->GetDataSet(), rows) << build;
  }
  EXPECT_EQ(TestEngineOf(owned)->Runs, 3);
}

TEST_F(qelReportTest, WithoutRestoreAfterBuildTheRunsChangesStay) {
  report->GetEngineOptions()->SetRestoreAfterBuild(false);
  TestEngineOf(report.get())->OnRun = [&] { memo->SetCaption("built"); };
  EXPECT_TRUE(report->BuildReport(false));
  EXPECT_EQ(memo->GetCaption(), "built");
}

TEST_F(qelReportTest, AMissingDatasetStopsTheBuildBeforeTheScript) {
  report->GetDataSets()->Add()->SetDataSetName("Query_Company_DB");
  report->GetScriptText()->SetText("begin\r\n  Set('ran', 1);\r\nend.");
  EXPECT_FALSE(report->BuildReport(true));
  EXPECT_EQ(TestEngineOf(report.get())->Runs, 0);
  ASSERT_EQ(report->GetErrors()->GetCount(), 1);
  EXPECT_EQ(report->GetErrors()->Get(0), "Dataset \"Query_Company_DB\" does not exist");
  EXPECT_EQ(report->GetVariables()->IndexOf("ran"), -1);
}

TEST_F(qelReportTest, ErrorsAreShownOnceSortedAsTheSilentModeSays) {
  TestEngineOf(report.get())->OnRun = [&] {
    report->GetErrors()->Add("b second");
    report->GetErrors()->Add("a first");
    report->GetErrors()->Add("b second");
    throw EConvertError("b second");
  };
  report->GetEngineOptions()->SetNewSilentMode(simReThrow);
  EXPECT_RAISES(report->BuildReport(true), Exception, "The following error(s) have occured:\r\na first\r\nb second");
  report->GetEngineOptions()->SetNewSilentMode(simSilent);
  EXPECT_FALSE(report->BuildReport(true));
  EXPECT_EQ(report->GetErrors()->GetCount(), 2);
}

// The report's own dataset and its dataset list hear of a freed dataset through the same
// notification: the report letting go of its own dataset must not leave a listed one unheard,
// or the list would keep the freed dataset and a build would reach it.
TEST_F(qelReportTest, AListedDatasetThatWasTheReportsOwnLeavesTheListWhenFreed) {
  TqelUserDataSet other(nullptr);
  other.SetName("Other");
  const std::function<void()> letGo[] = {[&] { report->SetDataSet(nullptr); }, [&] { report->SetDataSet(&other); },
                                         [&] { report->SetDataSetName("Other"); }};
  for (size_t i = 0; i < std::size(letGo); ++i) {
    auto* listed = new TqelUserDataSet(nullptr);
    listed->SetName("Listed");
    report->GetDataSets()->Add()->SetDataSet(listed);
    report->SetDataSet(listed);
    letGo[i]();
    delete listed;
    EXPECT_EQ(report->GetDataSets()->GetCount(), 0) << i;
    EXPECT_NE(report->GetDataSet(), listed) << i;
    report->SetDataSet(nullptr);
  }
}

TEST_F(qelReportTest, AnEngineThatFailsMakesTheBuildFail) {
  TestEngineOf(report.get())->Result = false;
  EXPECT_FALSE(report->BuildReport(true));
  EXPECT_EQ(report->GetErrors()->GetCount(), 0);
}

TEST_F(qelReportTest, ASecondBuildWhileOneRunsIsRefused) {
  TestEngineOf(report.get())->OnRun = [&] {
    EXPECT_TRUE(report->IsBuilding());
    report->BuildReport(true);
  };
  EXPECT_FALSE(report->BuildReport(true));
  EXPECT_EQ(TestEngineOf(report.get())->Runs, 1);
  EXPECT_GE(report->GetErrors()->IndexOf("The report is being built"), 0);
  EXPECT_FALSE(report->IsBuilding());
  TestEngineOf(report.get())->OnRun = nullptr;
  EXPECT_TRUE(report->BuildReport(true)) << "the report builds again afterwards";
}

TEST_F(qelReportTest, AReportWithoutAnEngineSaysSo) {
  SetReportEngineFactories(nullptr, nullptr);
  TqelReport bare(nullptr);
  bare.GetEngineOptions()->SetNewSilentMode(simSilent);
  EXPECT_FALSE(bare.BuildReport(true));
  EXPECT_GE(bare.GetErrors()->IndexOf("No report engine is installed"), 0);
}

TEST_F(qelReportTest, ClearResetsTheDesignAndKeepsTheApplicationsSettings) {
  report->SetIniFile("/tmp/viewer.ini");
  report->SetShowProgress(false);
  report->SetScriptLanguage("JScript");
  report->SetOnStartReport("Start");
  report->SetDotMatrixReport(true);
  report->Clear();
  EXPECT_EQ(report->PagesCount(), 0);
  EXPECT_EQ(report->GetScriptLanguage(), "PascalScript");
  EXPECT_EQ(report->GetScriptText()->GetText(), "begin\r\n\r\nend.\r\n");
  EXPECT_EQ(report->GetOnStartReport(), "");
  EXPECT_FALSE(report->IsDotMatrixReport());
  EXPECT_EQ(report->GetSystemVariableNames()->GetCommaText(),
            "Date,Time,Page,Page#,TotalPages,TotalPages#,Line,Line#,CopyName#");
  EXPECT_EQ(report->GetIniFile(), "/tmp/viewer.ini");
  EXPECT_FALSE(report->IsShowProgress());
  EXPECT_EQ(report->GetVersion(), "4.3");
  EXPECT_NE(report->GetDrawText(), nullptr);
}

TEST_F(qelReportTest, ThePreviewIsToldOfTheBuildPageByPage) {
  TTestPreview preview(nullptr);
  report->SetPreview(&preview);
  EXPECT_EQ(preview.GetReport(), report.get());
  EXPECT_EQ(preview.GetPreviewPages(), report->GetPreviewPages());
  TestEngineOf(report.get())->OnRun = [&] {
    report->DoProgressStart(ptRunning);
    report->DoProgress(ptRunning, 1);
    report->DoProgress(ptRunning, 2);
    report->DoProgress(ptPrinting, 1);
    report->DoProgressStop(ptRunning);
  };
  EXPECT_TRUE(report->BuildReport(true));
  EXPECT_EQ(preview.Calls, (std::vector<String>{"Init", "Started 0", "Advanced 0", "Advanced 1", "Stopped 0"}));
  report->SetPreview(nullptr);
  EXPECT_EQ(preview.GetReport(), nullptr);
}

TEST_F(qelReportTest, OldStyleProgressBuildsFirstAndShowsOnlyWhatBuilt) {
  TTestPreview preview(nullptr);
  report->SetPreview(&preview);
  preview.Calls.clear();
  report->SetOldStyleProgress(true);
  TestEngineOf(report.get())->Result = false;
  report->ShowReport(true);
  EXPECT_TRUE(preview.Calls.empty());
  TestEngineOf(report.get())->Result = true;
  report->ShowReport(true);
  EXPECT_EQ(preview.Calls, (std::vector<String>{"Init"}));
  EXPECT_EQ(TestEngineOf(report.get())->Runs, 2);
}

TEST_F(qelReportTest, ShowingWithoutAPreviewIsRefusedAndBuildsNothing) {
  // A program without the viewer's window.
  SetPreviewWindowFactory(nullptr);
  auto restore = Finally([] {
    SetPreviewWindowFactory([](TqelReport*) -> IqelPreviewWindow* { return New<TqelPreviewForm>(Application); });
  });
  EXPECT_RAISES(report->ShowReport(true), EInvalidOperation, "The report has no preview to show its pages in");
  EXPECT_EQ(TestEngineOf(report.get())->Runs, 0);
}

TEST_F(qelReportTest, TheSettingsStoreIsTheRegistryOnlyForASoftwareKey) {
  struct TCase {
    const char* IniFile;
    bool Registry;
  };
  for (const TCase& c :
       {TCase{"\\Software\\Ostrel", true}, TCase{"/tmp/qel-viewer.ini", false}, TCase{"Software\\Ostrel", false}}) {
    report->SetIniFile(c.IniFile);
    std::unique_ptr<TCustomIniFile> ini(report->GetIniFileObject());
    EXPECT_EQ(dynamic_cast<TRegistryIniFile*>(ini.get()) != nullptr, c.Registry) << c.IniFile;
    EXPECT_EQ(dynamic_cast<TIniFile*>(ini.get()) != nullptr, !c.Registry) << c.IniFile;
  }
}

// ---- storage ----

TEST_F(qelReportTest, ALoadKeepsTheApplicationsSettingsAndTheVersion) {
  report->SetIniFile("/tmp/stored.ini");
  report->SetShowProgress(false);
  report->GetEngineOptions()->SetConvertNulls(false);
  report->GetEngineOptions()->SetMaxMemSize(99);
  report->GetPreviewOptions()->SetOutlineWidth(200);
  report->GetPreviewOptions()->SetZoom(3);
  String xml = Saved();
  const size_t version = xml.find("Version=\"4.3\"");
  ASSERT_NE(version, String::npos);
  xml.replace(version, 13, "Version=\"9.9\"");
  TqelReport other(nullptr);
  other.SetIniFile("\\Software\\Velmora");
  TStringStream in(xml);
  other.LoadFromStream(&in);
  EXPECT_EQ(other.GetVersion(), "4.3");
  EXPECT_EQ(other.GetIniFile(), "\\Software\\Velmora");
  EXPECT_TRUE(other.IsShowProgress());
  EXPECT_EQ(other.GetEngineOptions()->GetMaxMemSize(), 10);
  EXPECT_FALSE(other.GetEngineOptions()->IsConvertNulls()) << "ConvertNulls comes with the design";
  EXPECT_EQ(other.GetPreviewOptions()->GetOutlineWidth(), 200) << "so does the outline";
  EXPECT_DOUBLE_EQ(other.GetPreviewOptions()->GetZoom(), 1);
}

TEST_F(qelReportTest, ALoadedDesignGetsADataPageFirstWithItsDatasetsOnIt) {
  RegisterClasses({TqelUserDataSet::StaticClass()});
  auto* data1 = new TqelUserDataSet(page);
  data1->SetName("Data");
  auto* data2 = new TqelUserDataSet(band);
  data2->SetName("Rows");
  TStringStream stream(Saved());
  TqelReport other(nullptr);
  other.LoadFromStream(&stream);
  auto* dataPage = dynamic_cast<TqelDataPage*>(other.Pages(0));
  ASSERT_NE(dataPage, nullptr);
  EXPECT_EQ(dataPage->GetName(), "Data1") << "the name Data is taken";
  // In the order of the object list: the band's dataset comes before the page's.
  ASSERT_EQ(dataPage->GetObjects().size(), 2u);
  EXPECT_EQ(dataPage->GetObjects()[0]->GetName(), "Rows");
  EXPECT_DOUBLE_EQ(dataPage->GetObjects()[0]->GetLeft(), 60);
  EXPECT_DOUBLE_EQ(dataPage->GetObjects()[0]->GetTop(), 20);
  EXPECT_EQ(dataPage->GetObjects()[1]->GetName(), "Data");
  EXPECT_DOUBLE_EQ(dataPage->GetObjects()[1]->GetLeft(), 124);
  // A design that has its data page keeps it as it is.
  TStringStream again;
  other.SaveToStream(&again);
  TqelReport third(nullptr);
  again.SetPosition(0);
  third.LoadFromStream(&again);
  EXPECT_EQ(third.PagesCount(), 2);
}

// Error boxes are recorded, not shown.
class qelReportFileTest : public qelReportTest {
protected:
  void SetUp() override {
    qelReportTest::SetUp();
    savedBox_ = MessageBoxProc;
    Boxes().clear();
    MessageBoxProc = [](const String& Text, const String&, UINT) {
      Boxes().push_back(Text);
      return IDOK;
    };
  }
  void TearDown() override {
    MessageBoxProc = savedBox_;
    qelReportTest::TearDown();
  }
  static std::vector<String>& Boxes() {
    static std::vector<String> boxes;
    return boxes;
  }

  TTempFolder Folder;

private:
  TMessageBoxProc savedBox_ = nullptr;
};

TEST_F(qelReportFileTest, AMissingFileLoadsNothingAndAnExistingOneIsRemembered) {
  TqelReport other(nullptr);
  EXPECT_FALSE(other.LoadFromFile(Folder.Path("none.xml")));
  EXPECT_EQ(other.PagesCount(), 0);
  EXPECT_EQ(other.GetFileName(), "");
  EXPECT_THROW(other.LoadFromFile(Folder.Path("none.xml"), true), Exception);
  report->SaveToFile(Folder.Path("notice.xml"));
  EXPECT_TRUE(other.LoadFromFile(Folder.Path("notice.xml")));
  EXPECT_EQ(other.GetFileName(), Folder.Path("notice.xml"));
  EXPECT_NE(other.FindObject("Memo27"), nullptr);
}

// A design that cannot be written (a variable holding an array has no text) fails the save and
// leaves the file as it was.
TEST_F(qelReportFileTest, AFailedSaveKeepsTheFileItWouldHaveReplaced) {
  const String file = Folder.Path("kept.xml");
  report->SaveToFile(file);
  report->GetVariables()->SetVariable("Rows", VarArrayCreate({0, 1}, varInteger));
  EXPECT_THROW(report->SaveToFile(file), Exception);
  TqelReport other(nullptr);
  EXPECT_TRUE(other.LoadFromFile(file));
  EXPECT_NE(other.FindObject("Memo27"), nullptr);
}

TEST_F(qelReportFileTest, ATemplateIsInheritedAndItsObjectsCannotBeRenamed) {
  report->SaveToFile(Folder.Path("base.xml"));
  TqelReport derived(nullptr);
  derived.SetParentReport(Folder.Path("base.xml"));
  ASSERT_NE(derived.FindObject("Memo27"), nullptr);
  EXPECT_TRUE(derived.FindObject("Memo27")->IsAncestor());
  ASSERT_NE(derived.GetParentReportObject(), nullptr);
  EXPECT_NE(derived.GetParentReportObject()->FindObject("Memo27"), nullptr);
  EXPECT_THROW(derived.FindObject("Memo27")->SetName("Other"), EComponentError);
  derived.SetParentReport("");
  EXPECT_FALSE(derived.FindObject("Memo27")->IsAncestor());
  EXPECT_EQ(derived.GetParentReportObject(), nullptr);
}

// A design names its template; the template's load runs inside the design's. What goes wrong in
// the template is part of loading the design: shown once, with the design's own errors, and the
// design and its template are both there afterwards.
TEST_F(qelReportFileTest, ATemplatesErrorsAreShownOnceWithTheDesigns) {
  const String base = Folder.Path("base.xml"), derived = Folder.Path("derived.xml");
  WriteBytes(base,
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqelReport><TqelReportPage Name=\"Page1\"/>"
             "<TqelNoSuch Name=\"X\"/></TqelReport>");
  WriteBytes(derived, "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqelReport ParentReport=\"" + base +
                          "\"><TqelReportPage Name=\"Own\"/></TqelReport>");
  const String shown = "The following error(s) have occured:\r\nCannot find class TqelNoSuch";
  for (TqelSilentMode mode : {simMessageBoxes, simReThrow}) {
    Boxes().clear();
    TqelReport other(nullptr);
    other.GetEngineOptions()->SetNewSilentMode(mode);
    if (mode == simReThrow)
      EXPECT_RAISES(other.LoadFromFile(derived), Exception, shown);
    else
      EXPECT_TRUE(other.LoadFromFile(derived));
    EXPECT_EQ(Boxes(), mode == simReThrow ? std::vector<String>{} : std::vector<String>{shown}) << mode;
    EXPECT_EQ(other.GetErrors()->GetText(), "Cannot find class TqelNoSuch\r\n") << mode;
    EXPECT_NE(other.FindObject("Own"), nullptr) << mode;
    EXPECT_NE(other.FindObject("Page1"), nullptr) << mode;
    EXPECT_EQ(other.GetParentReport(), base) << mode;
    ASSERT_NE(other.GetParentReportObject(), nullptr) << mode;
  }
}

// A template whose load fails, raising to the program that set it, leaves the report's own file
// name as it was: a later save still goes to the report's file.
TEST_F(qelReportFileTest, ATemplateThatFailsToLoadKeepsTheReportsFileName) {
  const String own = Folder.Path("own.xml"), broken = Folder.Path("broken.xml"), base = Folder.Path("base.xml");
  report->SaveToFile(own);
  report->SaveToFile(base);
  WriteBytes(broken, "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqelReport><TqelNoSuch Name=\"X\"/></TqelReport>");
  const std::function<void(TqelReport&)> failures[] = {
      [&](TqelReport& r) { r.GetEngineOptions()->SetNewSilentMode(simReThrow); },
      [&](TqelReport& r) {
        r.SetOnLoadTemplate(TqelLoadTemplateEvent::FromFunction([&](TqelReport* Report, const String&) {
          Report->LoadFromFile(base);
          throw EInvalidOperation("The template server is not reached");
        }));
      }};
  for (size_t i = 0; i < std::size(failures); ++i) {
    TqelReport other(nullptr);
    other.GetEngineOptions()->SetNewSilentMode(simSilent);
    ASSERT_TRUE(other.LoadFromFile(own));
    failures[i](other);
    EXPECT_THROW(other.SetParentReport(broken), Exception) << i;
    EXPECT_EQ(other.GetFileName(), own) << i;
  }
}

// Every build restores the design by saving and reloading it. A derived design comes back with
// the template it was built from, not with what has become of the template's file since: gone or
// changed, it would take the inherited objects, and the report's own objects on them, away.
TEST_F(qelReportFileTest, ADerivedDesignBuildsTheSameEveryTimeWhateverBecameOfItsTemplatesFile) {
  const String base = Folder.Path("base.xml");
  report->SaveToFile(base);
  TqelReport derived(nullptr);
  derived.GetEngineOptions()->SetNewSilentMode(simSilent);
  derived.SetParentReport(base);
  (new TqelMasterData(derived.FindObject("Page1")))->SetName("Own");
  const std::function<void()> fates[] = {[&] { DeleteFile(base); },
                                         [&] { WriteBytes(base, "<?xml version=\"1.0\"?><TqelReport/>"); }};
  for (size_t i = 0; i < std::size(fates); ++i) {
    fates[i]();
    for (int build = 1; build <= 2; ++build) {
      EXPECT_TRUE(derived.BuildReport(true)) << i << build;
      EXPECT_EQ(derived.GetErrors()->GetCount(), 0) << i << build;
      ASSERT_NE(derived.FindObject("MasterData1"), nullptr) << i << build;
      EXPECT_TRUE(derived.FindObject("MasterData1")->IsAncestor()) << i << build;
      ASSERT_NE(derived.FindObject("Own"), nullptr) << i << build;
      EXPECT_FALSE(derived.FindObject("Own")->IsAncestor()) << i << build;
      ASSERT_NE(derived.GetParentReportObject(), nullptr) << i << build;
      EXPECT_NE(derived.GetParentReportObject()->FindObject("MasterData1"), nullptr) << i << build;
      EXPECT_EQ(derived.GetParentReport(), base) << i << build;
    }
  }
}

// The same through a chain: the design's template names a template of its own. Every link comes
// back as it was built, whatever became of the file of any link.
TEST_F(qelReportFileTest, ADesignOnATemplateChainBuildsTheSameWhateverBecameOfTheChainsFiles) {
  const String base = Folder.Path("base.xml"), middle = Folder.Path("middle.xml");
  report->SaveToFile(base);
  {
    TqelReport link(nullptr);
    link.GetEngineOptions()->SetNewSilentMode(simSilent);
    link.SetParentReport(base);
    (new TqelMasterData(link.FindObject("Page1")))->SetName("Middle");
    link.SaveToFile(middle);
  }
  TqelReport derived(nullptr);
  derived.GetEngineOptions()->SetNewSilentMode(simSilent);
  derived.SetParentReport(middle);
  (new TqelMasterData(derived.FindObject("Page1")))->SetName("Own");
  const std::function<void()> fates[] = {[&] { WriteBytes(base, "<?xml version=\"1.0\"?><TqelReport/>"); },
                                         [&] { DeleteFile(base); }, [&] { DeleteFile(middle); }};
  for (size_t i = 0; i < std::size(fates); ++i) {
    fates[i]();
    for (int build = 1; build <= 2; ++build) {
      EXPECT_TRUE(derived.BuildReport(true)) << i << build;
      EXPECT_EQ(derived.GetErrors()->GetCount(), 0) << i << build;
      for (const char* inherited : {"MasterData1", "Middle"}) {
        ASSERT_NE(derived.FindObject(inherited), nullptr) << inherited << i << build;
        EXPECT_TRUE(derived.FindObject(inherited)->IsAncestor()) << inherited << i << build;
        ASSERT_NE(derived.GetParentReportObject(), nullptr) << i << build;
        EXPECT_NE(derived.GetParentReportObject()->FindObject(inherited), nullptr) << inherited << i << build;
      }
      ASSERT_NE(derived.FindObject("Own"), nullptr) << i << build;
      EXPECT_FALSE(derived.FindObject("Own")->IsAncestor()) << i << build;
      EXPECT_EQ(derived.GetParentReport(), middle) << i << build;
      EXPECT_EQ(derived.GetParentReportObject()->GetParentReport(), base) << i << build;
    }
  }
}

TEST_F(qelReportFileTest, ATemplateThatNamesItselfIsRefusedNotLoadedForever) {
  const String self = Folder.Path("self.xml");
  const String first = Folder.Path("a.xml"), second = Folder.Path("b.xml");
  report->SetParentReport(String());
  WriteBytes(self, "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqelReport ParentReport=\"" + self + "\"/>");
  WriteBytes(first, "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqelReport ParentReport=\"" + second + "\"/>");
  WriteBytes(second, "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqelReport ParentReport=\"" + first + "\"/>");
  for (const String& name : {self, first}) {
    TqelReport other(nullptr);
    other.GetEngineOptions()->SetNewSilentMode(simSilent);
    other.LoadFromFile(name);
    EXPECT_NE(other.GetErrors()->GetText().find("is already being loaded"), String::npos) << name;
  }
  EXPECT_EQ(Boxes(), std::vector<String>{}) << "nothing is shown of a silent report's load";
}

}  // namespace
