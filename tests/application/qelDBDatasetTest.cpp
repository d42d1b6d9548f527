// qelDBDataset1 over the program's data module's order lines (ADO_process_info) on a prepared
// database: rows, values and display texts, the query's own handlers, and a build that evaluates
// the order notice's fields row by row.
#include <gtest/gtest.h>

#include <memory>

#include "application/Database.h"
#include "application/U_data.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestExpect.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassReport.h"
#include "tests/application/AppFixture.h"
#include "tests/report/ReportEngineTestSupport.h"

namespace {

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
