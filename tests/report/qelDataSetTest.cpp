// Report datasets: the user dataset's range protocol, names, the process-wide lookup, and
// qelDBDataset1 over the data module's order lines (ADO_process_info) on a prepared database.
#include <gtest/gtest.h>

#include <memory>

#include "ReportEngineTestSupport.h"

#include "application/Database.h"
#include "application/U_data.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestExpect.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassOptions.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassReport.h"
#include "tests/application/AppFixture.h"

namespace {

TEST(qelUserDataSetTest, ACountedRangeEndsAfterItsRows) {
  TqelUserDataSet ds(nullptr);
  ds.SetRangeEnd(reCount);
  ds.SetRangeEndCount(3);
  int nexts = 0;
  ds.SetOnNext(TNotifyEvent::FromFunction([&](TObject*) { ++nexts; }));
  ds.First();
  std::vector<bool> eofs;
  for (int i = 0; i < 3; ++i) {
    ds.Next();
    eofs.push_back(ds.Eof());
  }
  EXPECT_EQ(eofs, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(ds.GetRecNo(), 2);
  EXPECT_EQ(nexts, 2);
  EXPECT_EQ(ds.RecordCount(), 3);
}

TEST(qelUserDataSetTest, ValuesComeFromTheEvent) {
  TqelUserDataSet ds(nullptr);
  ds.GetFields()->SetText("a\r\nb\r\n");
  EXPECT_EQ(ds.FieldsCount(), 2);
  EXPECT_TRUE(ds.HasField("B"));
  EXPECT_FALSE(ds.HasField("c"));
  EXPECT_TRUE(VarIsNull(ds.Value("a")));
  EXPECT_EQ(ds.DisplayText("a"), u"");
  ds.SetOnGetValue(TqelGetValueEvent::FromFunction([](const String& name, Variant& value) { value = name + "!"; }));
  EXPECT_EQ(ds.DisplayText("a"), u"a!");
}

TEST(qelDataSetNameTest, TheUserNameFollowsTheNameUntilSetApart) {
  TComponent form(nullptr);
  auto* ds = new TqelUserDataSet(&form);
  ds->SetName("qelDBDataset1");
  EXPECT_EQ(ds->GetUserName(), "qelDBDataset1");
  ds->SetName("Orders");
  EXPECT_EQ(ds->GetUserName(), "Orders");
  ds->SetUserName("Lines");
  ds->SetName("Other");
  EXPECT_EQ(ds->GetUserName(), "Lines");
  EXPECT_RAISES(ds->SetUserName("  "), EPropertyError, "prInvProp");
  EXPECT_EQ(ds->GetUserName(), "Lines");
}

TEST(qelDataSetNameTest, FindDataSetTakesTheFirstMadeUnlessAnotherReportOwnsIt) {
  TComponent form1(nullptr), form2(nullptr);
  TqelReport report1(nullptr), report2(nullptr);
  auto* inReport2 = new TqelUserDataSet(&report2);
  inReport2->SetUserName("qelDBDataset1");
  auto* first = new TqelUserDataSet(&form1);
  first->SetName("qelDBDataset1");
  auto* second = new TqelUserDataSet(&form2);
  second->SetName("qelDBDataset1");
  EXPECT_EQ(FindDataSet(nullptr, "QELDBDATASET1", &report1), first);
  EXPECT_EQ(FindDataSet(nullptr, "qelDBDataset1", &report2), inReport2);
  EXPECT_EQ(FindDataSet(nullptr, "qelDBDataset1", &form1), inReport2);
  EXPECT_EQ(FindDataSet(second, "missing", &report1), second);
  EXPECT_EQ(FindDataSet(second, "qelDBDataset1", nullptr), second);
  EXPECT_EQ(FindDataSet(second, "", &report1), nullptr);
  // A list item whose name matches nothing keeps its dataset; a freed dataset leaves the list.
  TqelDataSetItem* item = report1.GetDataSets()->Add();
  item->SetDataSet(second);
  item->SetDataSetName("missing");
  EXPECT_EQ(item->GetDataSet(), second);
  EXPECT_EQ(report1.GetDataSets()->Find("QELDBDATASET1"), item);
  delete second;
  EXPECT_EQ(report1.GetDataSets()->GetCount(), 0);
}

// The program's screens each place a report with a dataset named qelDBDataset1: every report
// reads the one of its own form, whichever was made first, by its lists and its bands alike.
TEST(qelDataSetNameTest, AReportOnAFormReadsTheDatasetOfItsOwnForm) {
  TComponent form1(nullptr), form2(nullptr);
  auto* first = new TqelUserDataSet(&form1);
  first->SetName("qelDBDataset1");
  auto* second = new TqelUserDataSet(&form2);
  second->SetName("qelDBDataset1");
  auto* report = new TqelReport(&form2);
  auto* alone = new TqelReport(nullptr);
  auto freeAlone = Finally([&] { delete alone; });
  EXPECT_EQ(FindDataSet(nullptr, "QELDBDATASET1", report), second);
  EXPECT_EQ(FindDataSet(nullptr, "qelDBDataset1", alone), first);
  TqelDataSetItem* item = report->GetDataSets()->Add();
  item->SetDataSetName("qelDBDataset1");
  EXPECT_EQ(item->GetDataSet(), second);
  auto* page = new TqelReportPage(report);
  auto* band = new TqelMasterData(page);
  band->SetDataSetName("qelDBDataset1");
  EXPECT_EQ(band->GetDataSet(), second);
}

class qelDBDatasetTest : public AppFixture {
protected:
  void SetUp() override {
    AppFixture::SetUp();
    String file = PreparedDatabase();
    module_.reset(New<TDataModule1>(nullptr));
    m = module_.get();
    m->ADOConnection1->SetConnectionString(AppConnectionString(file));
    m->ADOConnection1->Open();
    m->ADOConnection1->Execute(
        "insert into 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单价, 总价) values "
        "('2024030510001', 'P-1', '轴', 10, 2.5, 25), "
        "('2024030510001', 'P-2', '套', 4, 12.25, 49), "
        "('2024030510001', 'P-3', '盘', 1, 100, 100)");
    form_ = std::make_unique<TComponent>(nullptr);
    report = new TqelReport(form_.get());
    ds = new TqelDBDataset(form_.get());
    ds->SetName("qelDBDataset1");
    ds->GetFieldAliases()->SetText("零件图号=零件图号\r\n单价=单价\r\n总价=总价\r\n-编号=编号\r\n");
    ds->SetDataSet(m->ADO_process_info);
    report->GetDataSets()->Add()->SetDataSet(ds);
  }
  void TearDown() override {
    form_.reset();
    module_.reset();
    AppFixture::TearDown();
  }

  // Every row's value of the field as text, walking the dataset as the engine does.
  std::vector<String> Walk(const String& field) {
    std::vector<String> values;
    ds->First();
    while (!ds->Eof()) {
      values.push_back(VarToStr(ds->Value(field)));
      ds->Next();
    }
    return values;
  }

  TDataModule1* m = nullptr;
  TqelReport* report = nullptr;
  TqelDBDataset* ds = nullptr;

private:
  std::unique_ptr<TDataModule1> module_;
  std::unique_ptr<TComponent> form_;
};

TEST_F(qelDBDatasetTest, RowsValuesAndDisplayTexts) {
  report->GetDataSets()->Initialize();
  EXPECT_EQ(ds->GetReportRef(), report);
  EXPECT_EQ(Walk("零件图号"), (std::vector<String>{"P-1", "P-2", "P-3"}));
  ds->First();
  ds->Next();
  Variant price = ds->Value("单价");
  EXPECT_EQ(VarType(price), varDouble);
  EXPECT_DOUBLE_EQ(price.AsDouble(), 12.25);
  EXPECT_DOUBLE_EQ(ds->Value("总价").AsDouble(), 49);
  EXPECT_EQ(ds->DisplayText("零件图号"), u"P-2");
  EXPECT_EQ(WideToUtf8(ds->DisplayText("单价")), m->ADO_process_info->FieldByName("单价")->GetDisplayText());
  EXPECT_EQ(ds->RecordCount(), 3);
  EXPECT_EQ(ds->FieldType("零件图号"), fftString);
  EXPECT_EQ(ds->FieldType("单价"), fftNumeric);
  EXPECT_EQ(ds->DisplayWidth("零件图号"), 20);
  report->GetDataSets()->Finalize();
  EXPECT_TRUE(report->GetErrors()->GetCount() == 0);
}

TEST_F(qelDBDatasetTest, AHiddenFieldIsNeitherListedNorFound) {
  TStringList fields;
  ds->GetFieldList(&fields);
  EXPECT_EQ(fields.GetText(), "零件图号\r\n单价\r\n总价\r\n");
  EXPECT_EQ(ds->FieldsCount(), 3);
  report->GetDataSets()->Initialize();
  report->SetCurrentObjectName("Memo1");
  ds->First();
  EXPECT_TRUE(VarIsNull(ds->Value("编号")));
  EXPECT_EQ(ds->DisplayText("编号"), u"Field not found: qelDBDataset1.\"编号\"");
  EXPECT_EQ(report->GetErrors()->GetText(), "Memo1: Field not found: qelDBDataset1.\"编号\"\r\n");
  report->GetDataSets()->Finalize();
}

TEST_F(qelDBDatasetTest, ACurrentRangeYieldsTheCurrentRecordOnly) {
  TADOQuery* query = m->ADO_process_info;
  query->Open();
  query->Next();
  ds->SetRangeBegin(rbCurrent);
  ds->SetRangeEnd(reCurrent);
  report->GetDataSets()->Initialize();
  ds->Open();
  // Where the query goes afterwards does not change the range.
  query->Last();
  EXPECT_EQ(Walk("零件图号"), (std::vector<String>{"P-2"}));
  report->GetDataSets()->Finalize();
  EXPECT_EQ(query->FieldByName("零件图号")->GetAsString(), "P-2");
}

TEST_F(qelDBDatasetTest, CloseDataSourceDecidesWhetherTheQueryStaysOpen) {
  TADOQuery* query = m->ADO_process_info;
  report->GetDataSets()->Initialize();
  Walk("零件图号");
  report->GetDataSets()->Finalize();
  EXPECT_TRUE(query->GetActive());
  ds->SetCloseDataSource(true);
  report->GetDataSets()->Initialize();
  Walk("零件图号");
  report->GetDataSets()->Finalize();
  EXPECT_FALSE(query->GetActive());
}

TEST_F(qelDBDatasetTest, TheQuerysOwnHandlersStillRunAndComeBack) {
  TADOQuery* query = m->ADO_process_info;
  int opened = 0, closing = 0;
  // The query outlives this test's counters: it closes again when the data module goes.
  auto unhook = Finally([&] {
    query->SetAfterOpen(nullptr);
    query->SetBeforeClose(nullptr);
  });
  query->SetAfterOpen(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { ++opened; }));
  query->SetBeforeClose(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { ++closing; }));
  const TDataSetNotifyEvent own = query->GetAfterOpen();
  report->GetDataSets()->Initialize();
  query->Open();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Walk("零件图号").size(), 3u);
  query->Close();
  EXPECT_EQ(closing, 1);
  EXPECT_FALSE(ds->IsOpened());
  report->GetDataSets()->Finalize();
  EXPECT_TRUE(query->GetAfterOpen() == own);
  query->Open();
  EXPECT_EQ(opened, 2);
}

TEST_F(qelDBDatasetTest, ADatasetFreedWhileHookedLeavesTheQueryAsItWas) {
  TADOQuery* query = m->ADO_process_info;
  int opened = 0;
  auto unhook = Finally([&] { query->SetAfterOpen(nullptr); });
  query->SetAfterOpen(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { ++opened; }));
  report->GetDataSets()->Initialize();
  delete ds;
  EXPECT_EQ(report->GetDataSets()->GetCount(), 0);
  query->Open();
  query->Close();
  EXPECT_EQ(opened, 1);
  {
    TqelDBDataset local(nullptr);
    local.SetDataSet(query);
    local.Initialize();
  }
  query->Open();
  EXPECT_EQ(opened, 2);
}

// Two report datasets on one query, started and finished in overlapping order, and the
// application setting its handler while they listen: each hears the query for as long as it
// listens, and the handler the application set last is the one that stays.
TEST_F(qelDBDatasetTest, OverlappingReportsAndALateHandlerLoseNothing) {
  TADOQuery* query = m->ADO_process_info;
  int opened = 0;
  auto unhook = Finally([&] { query->SetAfterOpen(nullptr); });
  report->GetDataSets()->Initialize();
  TqelDBDataset second(nullptr);
  second.SetDataSet(query);
  second.Initialize();
  query->SetAfterOpen(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { ++opened; }));
  const TDataSetNotifyEvent own = query->GetAfterOpen();
  second.Open();
  report->GetDataSets()->Finalize();
  EXPECT_TRUE(query->GetAfterOpen() == own);
  query->Close();
  EXPECT_FALSE(second.IsOpened());
  query->Open();
  EXPECT_EQ(opened, 2);
  second.Finalize();
  EXPECT_TRUE(query->GetAfterOpen() == own);
}

TEST_F(qelDBDatasetTest, WithoutAQueryInitializeSaysSo) {
  auto* loose = new TqelDBDataset(report);
  loose->SetName("qelDBDataset2");
  EXPECT_RAISES(loose->Initialize(), EDatabaseError, "DataSet qelDBDataset2 is not connected to data");
  ds->SetDataSet(nullptr);
  ds->SetDataSource(m->DataSource1);
  EXPECT_EQ(ds->GetDataSet(), nullptr);
  report->GetDataSets()->Initialize();
  EXPECT_EQ(Walk("总价").size(), 3u);
  report->GetDataSets()->Finalize();
}

// A report looks a field's name up once and reads the query as it is at each row: closed and
// opened again, or with the field's alias renamed.
TEST_F(qelDBDatasetTest, AFieldLookedUpOnceReadsTheQueryAsItIsNow) {
  auto value = [this](const String& name) {
    Variant v;
    EXPECT_TRUE(report->DoGetValue(name, v)) << name;
    return VarToStr(v);
  };
  report->GetDataSets()->Initialize();
  ds->First();
  EXPECT_EQ(value("qelDBDataset1.\"零件图号\""), "P-1");
  ds->Close();
  m->ADO_process_info->Close();
  ds->First();
  ds->Next();
  EXPECT_EQ(value("qelDBDataset1.\"零件图号\""), "P-2");
  ds->Close();
  ds->GetFieldAliases()->SetText("零件图号=图号\r\n单价=单价\r\n");
  ds->First();
  EXPECT_EQ(value("qelDBDataset1.\"图号\""), "P-1");
  report->SetCurrentObjectName("Memo1");
  EXPECT_EQ(value("qelDBDataset1.\"零件图号\""), "");
  EXPECT_EQ(report->GetErrors()->GetText(), "Memo1: Field not found: qelDBDataset1.\"零件图号\"\r\n");
  report->GetDataSets()->Finalize();
}

TEST_F(qelDBDatasetTest, AClosedQueryShowsTheReferenceText) {
  ds->SetDataSet(m->ADO_process_info);
  ds->Open();
  m->ADO_process_info->Close();
  ds->Open();
  // Closed behind the dataset's back: the text names the field instead.
  EXPECT_EQ(ds->DisplayText("单价"), u"qelDBDataset1.\"单价\"");
}

}  // namespace

namespace {

// The order notice's build as the engine will run it: the report's dataset walked row by row,
// its fields evaluated as the notice's texts name them, directly and inside expressions.
TEST_F(qelDBDatasetTest, ABuildEvaluatesTheNoticesFieldsRowByRow) {
  SetReportEngineFactories([](TqelReport* r) { return new TTestEngine(r); },
                           [](TqelReport* r) { return new TTestPreviewPages(r); });
  auto uninstall = Finally([] { SetReportEngineFactories(nullptr, nullptr); });
  TqelReport notice(nullptr);
  notice.GetEngineOptions()->SetNewSilentMode(simSilent);
  notice.GetDataSets()->Add()->SetDataSet(ds);
  std::vector<String> texts;
  TestEngineOf(&notice)->OnRun = [&] {
    notice.GetDataSets()->Initialize();
    for (ds->First(); !ds->Eof(); ds->Next())
      texts.push_back(VarToStr(notice.Calc("qelDBDataset1.\"零件图号\"")) + " " +
                      VarToStr(notice.Calc("<qelDBDataset1.\"总价\"> * 2")));
    notice.GetDataSets()->Finalize();
  };
  EXPECT_TRUE(notice.BuildReport(true)) << notice.GetErrors()->GetText();
  EXPECT_EQ(texts, (std::vector<String>{"P-1 50", "P-2 98", "P-3 200"}));
  // A dataset the design names but the screen did not bind stops the build.
  notice.GetDataSets()->Add()->SetDataSetName("Query_Company_DB");
  texts.clear();
  EXPECT_FALSE(notice.BuildReport(true));
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(notice.GetErrors()->GetText(), "Dataset \"Query_Company_DB\" does not exist\r\n");
}

}  // namespace
