// Report datasets: the user dataset's range protocol, names and the process-wide lookup. The
// database dataset over the program's data module is tested with the program
// (tests/application/qelDBDatasetTest.cpp); here only what a blob field hands to its targets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "EngineTestSupport.h"
#include "ReportEngineTestSupport.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/data/OrdersDatabase.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassOptions.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassReport.h"
#include "report/qelWideStrings.h"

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

// A memo field's text reaches every kind of target a report object hands over: the 8-bit lines
// of a string list, the wide lines of a text object's memo, and the bytes of a stream.
TEST(qelDBDatasetBlobTest, AMemoFieldFillsEveryKindOfTarget) {
  const String text = "\xE7\xAC\xAC\xE4\xB8\x80\r\nsecond";  // 第一 / second
  TOrdersDatabase orders;
  orders.GetConnection()->Execute("INSERT INTO lines (code, note) VALUES ('C1', '" + text + "')");
  TADOQuery* query = orders.Query("SELECT code, note FROM lines");
  query->Open();
  TqelDBDataset dataSet(nullptr);
  dataSet.SetName("Lines");
  dataSet.SetDataSet(query);
  dataSet.Initialize();
  auto finish = Finally([&] { dataSet.Finalize(); });
  ASSERT_TRUE(dataSet.IsBlobField("note"));
  const struct {
    const char* Kind;
    std::function<String()> Fill;
  } cases[] = {
      {"string list",
       [&] {
         TStringList lines;
         dataSet.AssignBlobTo("note", &lines);
         return lines.GetText();
       }},
      {"wide lines",
       [&] {
         TWideStrings lines;
         dataSet.AssignBlobTo("note", &lines);
         return WideToUtf8(lines.GetText());
       }},
      {"stream",
       [&] {
         TStringStream stream;
         dataSet.AssignBlobTo("note", &stream);
         EXPECT_EQ(stream.GetPosition(), 0) << "rewound";
         return stream.GetDataString() + "\r\n";
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Fill(), text + "\r\n") << c.Kind;
}

// A query freed while a report dataset is open over it tells the dataset of the free; its closing
// reaches only a dataset that listens to it as a build does, not one a script or the designer
// opened. The dataset forgets what it took from the query on the free: whatever reads it next
// raises "not connected" instead of reaching the freed query's fields, and it opens over the next
// query.
TEST(qelDBDatasetFreedQueryTest, EveryReadingAfterTheOpenQueryIsFreedRaisesNotConnected) {
  TOrdersDatabase orders;
  orders.AddLines(2);
  TqelDBDataset lines(nullptr);
  lines.SetName("Lines");
  auto* query = new TADOQuery(nullptr);
  auto newQuery = [&] {
    query = new TADOQuery(nullptr);
    query->SetConnection(orders.GetConnection());
    query->GetSQL()->SetText("SELECT code, note FROM lines ORDER BY id");
    lines.SetDataSet(query);
  };
  delete query;
  TStringList target;
  const struct {
    const char* Reading;
    std::function<void()> Read;
  } cases[] = {
      {"Value", [&] { lines.Value("code"); }},
      {"DisplayText", [&] { lines.DisplayText("code"); }},
      {"IsBlobField", [&] { lines.IsBlobField("note"); }},
      {"AssignBlobTo", [&] { lines.AssignBlobTo("note", &target); }},
      {"RecordCount", [&] { lines.RecordCount(); }},
      {"First", [&] { lines.First(); }},
      {"Next", [&] { lines.Next(); }},
      {"Prior", [&] { lines.Prior(); }},
  };
  for (const auto& c : cases) {
    newQuery();
    lines.First();
    ASSERT_EQ(VarToStr(lines.Value("code")), "C1") << c.Reading;
    delete query;
    EXPECT_RAISES(c.Read(), EDatabaseError, "DataSet Lines is not connected to data") << c.Reading;
    lines.Finalize();
    newQuery();
    lines.First();
    EXPECT_EQ(VarToStr(lines.Value("code")), "C1") << c.Reading;
    lines.Finalize();
    delete query;
  }
}

// The program's handlers may free the query a report reads while the report is built: from the
// report's own events or from the query's, or the data source the dataset reads it through. The
// build stops with the dataset's "not connected" error, once, touching nothing freed, and the next
// build over another query works.
class qelDBDatasetBuildTest : public TEngineTest {
protected:
  // Query reads the codes of the lines of Orders in their order (not opened yet).
  static void SelectCodes(TADOQuery& Query, TOrdersDatabase& Orders) {
    Query.SetConnection(Orders.GetConnection());
    Query.SetCursorType(ctStatic);
    Query.GetSQL()->SetText("SELECT code FROM lines ORDER BY id");
  }
};

TEST_F(qelDBDatasetBuildTest, AQueryFreedByAHandlerWhileBuildingStopsTheBuild) {
  TOrdersDatabase orders;
  orders.AddLines(3);
  std::unique_ptr<TADOQuery> query;
  auto newQuery = [&] {
    query.reset(new TADOQuery(nullptr));
    SelectCodes(*query, orders);
  };
  TqelDBDataset lines(nullptr);
  lines.SetName("Lines");
  report->GetDataSets()->Add()->SetDataSet(&lines);
  auto* rows = AddBand<TqelMasterData>("R", 100, 10);
  rows->SetDataSet(&lines);
  AddMemo(rows, "[Lines.\"code\"] [Extra]");
  std::unique_ptr<TDataSource> source;
  // Frees the data source when the dataset reads through one, else the query.
  auto freeNow = [&] { source ? source.reset() : query.reset(); };
  int calls = 0;
  auto freeOnSecond = [&] {
    if (++calls == 2) freeNow();
  };
  const auto extra = TqelGetValueEvent::FromFunction([](const String&, Variant& Value) { Value = "x"; });
  const struct {
    const char* Handler;
    std::function<void()> Install;
    bool ThroughSource = false;
  } cases[] = {
      {"report OnBeforePrint",
       [&] {
         report->SetOnBeforePrint(TqelBeforePrintEvent::FromFunction([&](TqelReportComponent* Sender) {
           if (dynamic_cast<TqelMemoView*>(Sender)) freeOnSecond();
         }));
       }},
      {"report OnGetValue",
       [&] {
         report->SetOnGetValue(TqelGetValueEvent::FromFunction([&](const String&, Variant& Value) {
           Value = "x";
           freeOnSecond();
         }));
       }},
      {"query AfterOpen",
       [&] { query->SetAfterOpen(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { freeNow(); })); }},
      {"query BeforeScroll",
       [&] { query->SetBeforeScroll(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { freeOnSecond(); })); }},
      {"query AfterScroll",
       [&] { query->SetAfterScroll(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { freeOnSecond(); })); }},
      {"dataset OnNext", [&] { lines.SetOnNext(TNotifyEvent::FromFunction([&](TObject*) { freeNow(); })); }},
      {"dataset OnCheckEOF",
       [&] { lines.SetOnCheckEOF(TqelCheckEOFEvent::FromFunction([&](TObject*, bool&) { freeOnSecond(); })); }},
      {"data source freed by the query's AfterScroll",
       [&] { query->SetAfterScroll(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { freeOnSecond(); })); }, true},
  };
  for (const auto& c : cases) {
    newQuery();
    lines.SetDataSet(query.get());
    if (c.ThroughSource) {
      source.reset(new TDataSource(nullptr));
      source->SetDataSet(query.get());
      lines.SetDataSource(source.get());
    }
    calls = 0;
    report->SetOnGetValue(extra);
    c.Install();
    EXPECT_FALSE(report->BuildReport(true)) << c.Handler;
    EXPECT_TRUE(c.ThroughSource ? !source : !query) << c.Handler;
    EXPECT_EQ(report->GetErrors()->GetText(), "DataSet Lines is not connected to data\r\n") << c.Handler;
    report->SetOnBeforePrint(TqelBeforePrintEvent());
    report->SetOnGetValue(extra);
    lines.SetOnNext(TNotifyEvent());
    lines.SetOnCheckEOF(TqelCheckEOFEvent());
    newQuery();
    lines.SetDataSet(query.get());
    EXPECT_TRUE(report->BuildReport(true)) << c.Handler << ": " << report->GetErrors()->GetText();
    EXPECT_EQ(Texts(), "R=C1 x R=C2 x R=C3 x") << c.Handler;
  }
}

// A handler of the program may free a report dataset while a loop of the build runs over it (the
// report's, a page's, a band's); the holder hears of it and forgets the dataset. The build stops
// with the dataset's "not connected" error, once, touching nothing freed, and the next build over
// a new dataset works.
TEST_F(qelDBDatasetBuildTest, AReportDatasetFreedByAHandlerWhileBuildingStopsTheBuild) {
  enum THandler { BeforePrint, AfterPrint, GetValue, OnNext };
  std::unique_ptr<TRowsDataSet> rows;
  auto newRows = [&] {
    rows = std::make_unique<TRowsDataSet>(
        "Rows", std::vector<String>{"G"},
        std::vector<std::vector<Variant>>{{Variant(String("a"))}, {Variant(String("a"))}, {Variant(String("b"))}});
    report->GetDataSets()->Add()->SetDataSet(rows.get());
    return rows.get();
  };
  // Designs a loop over the rows; gives the band whose handlers free them and how the rows are set.
  struct TLoop {
    TqelBand* Sender = nullptr;
    std::function<void(TqelDataSet*)> Attach;
    // Whether the design placed the memo that asks the report for "Extra" itself.
    bool HasExtra = false;
  };
  const auto outer = [&](Integer Count) { return AddNumbered("Outer", Count); };
  const struct {
    const char* Loop;
    std::function<TLoop()> Design;
    // The call of the band's handler (or of the dataset's OnNext) that frees the rows.
    int FreeOnCall = 2;
  } loops[] = {
      {"master band",
       [&] {
         auto* band = AddBand<TqelMasterData>("R", 100, 10);
         return TLoop{band, [band](TqelDataSet* d) { band->SetDataSet(d); }};
       }},
      {"detail band",
       [&] {
         AddBand<TqelMasterData>("M", 50, 10)->SetDataSet(outer(2));
         auto* band = AddBand<TqelDetailData>("R", 100, 10);
         return TLoop{band, [band](TqelDataSet* d) { band->SetDataSet(d); }};
       }},
      {"group footer",
       [&] {
         AddBand<TqelGroupHeader>("GH", 50, 10)->SetCondition("Rows.\"G\"");
         auto* band = AddBand<TqelMasterData>("R", 100, 10);
         auto* footer = AddBand<TqelGroupFooter>("GF", 150, 10);
         return TLoop{footer, [band](TqelDataSet* d) { band->SetDataSet(d); }};
       },
       1},
      {"vertical band",
       [&] {
         auto* row = AddBand<TqelMasterData>("H", 100, 10);
         row->SetDataSet(outer(1));
         // The row's cell that the vertical band's columns repeat.
         AddMemo(row, "[Extra]")->SetBounds(100, 0, 50, 10);
         auto* band = AddBand<TqelMasterData>("V", 0, 300);
         band->SetVertical(true);
         band->SetBounds(100, 0, 50, 300);
         return TLoop{band, [band](TqelDataSet* d) { band->SetDataSet(d); }, true};
       }},
      {"detail check",
       [&] {
         AddBand<TqelMasterData>("M", 50, 10)->SetDataSet(outer(2));
         auto* band = AddBand<TqelDetailData>("R", 100, 10);
         AddBand<TqelSubdetailData>("S", 150, 10)->SetDataSet(outer(0));
         return TLoop{nullptr, [band](TqelDataSet* d) { band->SetDataSet(d); }};
       },
       1},
      {"page",
       [&] {
         auto* band = AddBand<TqelMasterData>("R", 100, 10);
         band->SetDataSet(outer(1));
         return TLoop{band, [this](TqelDataSet* d) { page->SetDataSet(d); }};
       }},
      {"report",
       [&] {
         auto* band = AddBand<TqelMasterData>("R", 100, 10);
         band->SetDataSet(outer(1));
         return TLoop{band, [this](TqelDataSet* d) { report->SetDataSet(d); }};
       }},
  };
  const THandler handlers[] = {BeforePrint, AfterPrint, GetValue, OnNext};
  for (const auto& loop : loops) {
    for (THandler handler : handlers) {
      TearDown();
      SetUp();
      // The test holds the design's bands and sets them the new rows after the failed build.
      report->GetEngineOptions()->SetRestoreAfterBuild(false);
      const TLoop design = loop.Design();
      // The check for detail rows prints nothing: only the dataset's own events run there.
      if (!design.Sender && handler != OnNext) continue;
      const char* const handlerNames[] = {"OnBeforePrint", "OnAfterPrint", "OnGetValue", "dataset OnNext"};
      const String where = String(loop.Loop) + ", " + handlerNames[handler];
      if (design.Sender && !design.HasExtra) AddMemo(design.Sender, "[Extra]");
      design.Attach(newRows());
      int calls = 0;
      auto freeOnCall = [&] {
        if (++calls == loop.FreeOnCall) rows.reset();
      };
      auto bySender = [&](TqelReportComponent* Sender) {
        if (Sender == design.Sender) freeOnCall();
      };
      report->SetOnGetValue(TqelGetValueEvent::FromFunction([&](const String& Name, Variant& Value) {
        Value = "x";
        if (handler == GetValue && Name == "Extra") freeOnCall();
      }));
      if (handler == BeforePrint) report->SetOnBeforePrint(TqelBeforePrintEvent::FromFunction(bySender));
      if (handler == AfterPrint) report->SetOnAfterPrint(TqelBeforePrintEvent::FromFunction(bySender));
      if (handler == OnNext) rows->SetOnNext(TNotifyEvent::FromFunction([&](TObject*) { freeOnCall(); }));
      EXPECT_FALSE(report->BuildReport(true)) << where;
      EXPECT_FALSE(rows) << where;
      EXPECT_EQ(report->GetErrors()->GetText(), "DataSet Rows is not connected to data\r\n") << where;
      report->SetOnBeforePrint(TqelBeforePrintEvent());
      report->SetOnAfterPrint(TqelBeforePrintEvent());
      design.Attach(newRows());
      EXPECT_TRUE(report->BuildReport(true)) << where << ": " << report->GetErrors()->GetText();
    }
  }
}

// A database dataset's own check of its end may free it: the check answers what the handler
// said without touching the freed dataset, and the build stops with its "not connected" error.
TEST_F(qelDBDatasetBuildTest, ADatabaseDatasetFreedByItsOwnEndCheckStopsTheBuild) {
  TOrdersDatabase orders;
  orders.AddLines(3);
  TADOQuery query(nullptr);
  SelectCodes(query, orders);
  // The test holds the design's band and sets it the new dataset after the failed build.
  report->GetEngineOptions()->SetRestoreAfterBuild(false);
  auto* rows = AddBand<TqelMasterData>("R", 100, 10);
  AddMemo(rows, "[Lines.\"code\"]");
  auto newLines = [&] {
    auto* lines = new TqelDBDataset(nullptr);
    lines->SetName("Lines");
    lines->SetDataSet(&query);
    report->GetDataSets()->Add()->SetDataSet(lines);
    rows->SetDataSet(lines);
    return lines;
  };
  TqelDBDataset* lines = newLines();
  int checks = 0;
  lines->SetOnCheckEOF(TqelCheckEOFEvent::FromFunction([&](TObject* Sender, bool&) {
    if (++checks == 2) delete static_cast<TqelDBDataset*>(Sender);
  }));
  EXPECT_FALSE(report->BuildReport(true));
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(report->GetErrors()->GetText(), "DataSet Lines is not connected to data\r\n");
  std::unique_ptr<TqelDBDataset> again(newLines());
  EXPECT_TRUE(report->BuildReport(true)) << report->GetErrors()->GetText();
  EXPECT_EQ(Texts(), "R=C1 R=C2 R=C3");
}

// The range settings over the application's query standing on its second record: a range that
// ends at the current record ends there, from the first record as from the current one, and the
// query is back on its record after each build.
TEST_F(qelDBDatasetBuildTest, ARangeEndingAtTheCurrentRecordEndsThere) {
  TOrdersDatabase orders;
  orders.AddLines(3);
  TADOQuery query(nullptr);
  SelectCodes(query, orders);
  TqelDBDataset lines(nullptr);
  lines.SetName("Lines");
  lines.SetDataSet(&query);
  report->GetDataSets()->Add()->SetDataSet(&lines);
  auto* rows = AddBand<TqelMasterData>("R", 100, 10);
  rows->SetDataSet(&lines);
  AddMemo(rows, "[Lines.\"code\"]");
  // Ends a walk that would not end by itself.
  int checks = 0;
  lines.SetOnCheckEOF(TqelCheckEOFEvent::FromFunction([&](TObject*, bool& Eof) {
    if (++checks > 10) Eof = true;
  }));
  const struct {
    TqelRangeBegin Begin;
    TqelRangeEnd End;
    const char* Texts;
  } cases[] = {
      {rbCurrent, reCurrent, "R=C2"},
      {rbFirst, reCurrent, "R=C1 R=C2"},
      {rbCurrent, reLast, "R=C2 R=C3"},
  };
  query.Open();
  for (const auto& c : cases) {
    lines.SetRangeBegin(c.Begin);
    lines.SetRangeEnd(c.End);
    for (int build = 1; build <= 2; ++build) {
      query.First();
      query.Next();
      checks = 0;
      EXPECT_TRUE(report->BuildReport(true)) << report->GetErrors()->GetText();
      EXPECT_EQ(Texts(), c.Texts) << c.Begin << c.End << build;
      EXPECT_EQ(query.FieldByName("code")->GetAsString(), "C2") << c.Begin << c.End << build;
    }
  }
}

// The end of a run lets every dataset of the report go, also when one of them fails to: a closing
// handler that raises is the build's error, once; the dataset whose handler raised no longer
// counts as open, the next one still returns its query closed, and the next build reads both.
TEST_F(qelDBDatasetBuildTest, ADatasetThatFailsToCloseKeepsNoneOfTheOthersOpen) {
  TOrdersDatabase orders;
  orders.AddLines(2);
  auto newQuery = [&] {
    auto query = std::make_unique<TADOQuery>(nullptr);
    query->SetConnection(orders.GetConnection());
    query->SetCursorType(ctStatic);
    query->GetSQL()->SetText("SELECT code FROM lines ORDER BY id");
    return query;
  };
  const auto firstQuery = newQuery(), secondQuery = newQuery();
  TqelDBDataset first(nullptr), second(nullptr);
  first.SetName("First");
  second.SetName("Second");
  first.SetDataSet(firstQuery.get());
  second.SetDataSet(secondQuery.get());
  for (TqelDBDataset* dataSet : {&first, &second}) {
    dataSet->SetCloseDataSource(true);
    report->GetDataSets()->Add()->SetDataSet(dataSet);
  }
  auto* rows = AddBand<TqelMasterData>("R", 100, 10);
  rows->SetDataSet(&first);
  AddMemo(rows, "[First.\"code\"] [Second.\"code\"]");
  int closes = 0;
  first.SetOnClose(TNotifyEvent::FromFunction([&](TObject*) {
    if (++closes == 1) throw Exception("The query cannot be closed now");
  }));
  EXPECT_FALSE(report->BuildReport(true));
  EXPECT_EQ(report->GetErrors()->GetText(), "The query cannot be closed now\r\n");
  EXPECT_FALSE(first.IsOpened());
  EXPECT_FALSE(second.IsOpened());
  EXPECT_FALSE(secondQuery->GetActive()) << "the second dataset was let go as well";
  EXPECT_TRUE(report->BuildReport(true)) << report->GetErrors()->GetText();
  EXPECT_EQ(Texts(), "R=C1 C1 R=C2 C1");
  EXPECT_FALSE(firstQuery->GetActive());
  EXPECT_FALSE(secondQuery->GetActive());
}

// A group's change is found while the row is checked, and the footers are shown with the rows
// moved one back. A handler of that check (the condition's value) may free or replace the rows:
// the build stops with the rows' "not connected" error, once, and moves no other dataset.
TEST_F(qelDBDatasetBuildTest, RowsGoneWhileAGroupChangeIsCheckedStopTheBuild) {
  enum TLoss { Freed, Replaced };
  for (TLoss loss : {Freed, Replaced}) {
    TearDown();
    SetUp();
    report->GetEngineOptions()->SetRestoreAfterBuild(false);
    auto* rows = AddNumbered("Rows", 3);
    auto* band = AddBand<TqelMasterData>("R", 100, 10);
    band->SetDataSet(rows);
    AddBand<TqelGroupHeader>("GH", 50, 10)->SetCondition("Group");
    AddBand<TqelGroupFooter>("GF", 150, 10);
    TqelDataSet* other = AddNumbered("Other", 3);
    int priors = 0;
    other->SetOnPrior(TNotifyEvent::FromFunction([&](TObject*) { ++priors; }));
    int values = 0;
    bool losing = true;
    // Every row starts a group of its own; the second row's check loses the rows.
    report->SetOnGetValue(TqelGetValueEvent::FromFunction([&](const String& Name, Variant& Value) {
      if (Name != "Group") return;
      Value = ++values;
      if (values != 2 || !losing) return;
      losing = false;
      if (loss == Freed)
        std::erase_if(dataSets, [rows](const auto& d) { return d.get() == rows; });
      else
        band->SetDataSet(other);
    }));
    EXPECT_FALSE(report->BuildReport(true)) << loss;
    EXPECT_EQ(report->GetErrors()->GetText(), "DataSet Rows is not connected to data\r\n") << loss;
    EXPECT_EQ(priors, 0) << loss;
    EXPECT_EQ(other->GetRecNo(), 0) << loss;
    band->SetDataSet(AddNumbered("Again", 2));
    EXPECT_TRUE(report->BuildReport(true)) << loss << ": " << report->GetErrors()->GetText();
  }
}

}  // namespace
