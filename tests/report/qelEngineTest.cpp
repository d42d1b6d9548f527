// The engine's run: passes, pages, the header list, page footers, columns and the checks of the
// band layout, over the prepared pages as the engine writes them.

#include <functional>

#include "EngineTestSupport.h"
#include "platform/graphics/Graphics.h"
#include "report/qelClassGraphicViews.h"

namespace {

class EngineRunTest : public TEngineTest {
protected:
  // Count rows of 100 in the band "R" showing "[Line]", two to a page above the page footer "PF"
  // showing "[Page] of [TotalPages]".
  void RowsOnNumberedPages(Integer Count) {
    auto* rows = AddBand<TqelMasterData>("R", 40, 100);
    rows->SetDataSet(AddNumbered("Data", Count));
    AddMemo(rows, "[Line]");
    AddMemo(AddBand<TqelPageFooter>("PF", 280, 20), "[Page] of [TotalPages]");
  }
};

TEST_F(EngineRunTest, APageOfRowsHasItsTitleHeadersFootersAndSummary) {
  AddBand<TqelReportTitle>("Title", 0, 10);
  AddBand<TqelPageHeader>("PageHeader", 20, 10);
  AddBand<TqelHeader>("Header", 40, 10);
  auto* rows = AddBand<TqelMasterData>("Rows", 60, 20);
  AddBand<TqelFooter>("Footer", 90, 10);
  AddBand<TqelReportSummary>("Summary", 110, 10);
  AddBand<TqelPageFooter>("PageFooter", 130, 15);
  rows->SetDataSet(AddNumbered("Data", 3));
  ASSERT_TRUE(Run());
  EXPECT_EQ("[Title:0 PageHeader:10 Header:20 Rows:30 Rows:50 Rows:70 Footer:90 Summary:100 PageFooter:285]", Layout());
  EXPECT_TRUE(report->GetErrors()->GetCount() == 0);
}

TEST_F(EngineRunTest, TheTitleFollowsThePageHeaderWhenItDoesNotComeFirst) {
  page->SetTitleBeforeHeader(false);
  AddBand<TqelReportTitle>("Title", 0, 10);
  AddBand<TqelPageHeader>("PageHeader", 20, 10);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[PageHeader:0 Title:10]", Layout());
}

TEST_F(EngineRunTest, RowsThatDoNotFitGoOnTheNextPageUnderTheRepeatedPageHeader) {
  AddBand<TqelPageHeader>("PH", 0, 20);
  auto* rows = AddBand<TqelMasterData>("R", 40, 20);
  AddBand<TqelPageFooter>("PF", 80, 15);
  rows->SetDataSet(AddNumbered("Data", 15));
  AddMemo(rows, "[Line]");
  ASSERT_TRUE(Run());
  // 300 pixels: the header, thirteen rows and the footer's 15 pixels kept free.
  String first = "[PH:0";
  for (Integer y = 20; y <= 260; y += 20) first += " R:" + IntToStr(y);
  EXPECT_EQ(first + " PF:285][PH:0 R:20 R:40 PF:285]", Layout());
  EXPECT_EQ("14", Placed()[1][1].Texts);
}

TEST_F(EngineRunTest, APageFooterAddedOrTakenAwayAfterABuildIsKeptFreeOrNotByTheNext) {
  // 300 pixels: fifteen rows of 20 fill a page without a footer, fourteen leave its 15 free.
  auto* rows = AddBand<TqelMasterData>("R", 40, 20);
  rows->SetDataSet(AddNumbered("Data", 15));
  // Each build on prepared pages of its own.
  auto rowsOnFirstPage = [this] {
    Prepared()->Clear();
    EXPECT_TRUE(Run()) << report->GetErrors()->GetText();
    const TPlacedPages placed = Placed();
    size_t count = 0;
    for (const TPlacedBand& band : placed.front()) count += band.Name == "R";
    return count;
  };
  EXPECT_EQ(15u, rowsOnFirstPage());
  TqelPageFooter* footer = AddBand<TqelPageFooter>("PF", 80, 15);
  EXPECT_EQ(14u, rowsOnFirstPage());
  footer->SetParent(nullptr);
  EXPECT_EQ(15u, rowsOnFirstPage());
  footer->SetParent(page);
  EXPECT_EQ(14u, rowsOnFirstPage());
  delete footer;
  EXPECT_EQ(15u, rowsOnFirstPage());
}

TEST_F(EngineRunTest, PageFootersFollowTheirFirstAndLastPageSettings) {
  struct Case {
    bool OnFirst, OnLast;
    const char* Footers;  // the pages that show the footer
  };
  for (Case c : {Case{true, true, "12"}, Case{false, true, "2"}, Case{true, false, "1"}, Case{false, false, ""}}) {
    SetUp();
    auto* rows = AddBand<TqelMasterData>("R", 40, 100);
    auto* footer = AddBand<TqelPageFooter>("PF", 80, 20);
    footer->SetPrintOnFirstPage(c.OnFirst);
    footer->SetPrintOnLastPage(c.OnLast);
    rows->SetDataSet(AddNumbered("Data", 3));
    ASSERT_TRUE(Run());
    String pagesWithFooter;
    const TPlacedPages placed = Placed();
    for (size_t p = 0; p < placed.size(); ++p)
      for (const TPlacedBand& band : placed[p])
        if (band.Name == "PF") pagesWithFooter += IntToStr(Integer(p + 1));
    EXPECT_EQ(c.Footers, pagesWithFooter) << c.OnFirst << c.OnLast;
    TearDown();
  }
}

TEST_F(EngineRunTest, ASummaryThatMovesToANewPageLeavesThePageBeforeItAnOrdinaryPage) {
  // Two columns of thirteen rows fill the first page; the summary goes on to the second. Only that
  // page is the last one: the first shows its footer, and the second starts again at the left.
  page->SetColumns(2);
  AddBand<TqelColumnHeader>("CH", 0, 10);
  auto* rows = AddBand<TqelMasterData>("R", 40, 20);
  AddBand<TqelReportSummary>("S", 80, 30);
  auto* footer = AddBand<TqelPageFooter>("PF", 120, 15);
  footer->SetPrintOnLastPage(false);
  rows->SetDataSet(AddNumbered("Data", 26));
  ASSERT_TRUE(Run());
  const TPlacedPages placed = Placed();
  ASSERT_EQ(2u, placed.size());
  EXPECT_EQ("PF", placed[0].back().Name);
  EXPECT_EQ("S", placed[1][1].Name);
  EXPECT_EQ(0, std::lround(placed[1][1].Left));
  EXPECT_EQ("[CH:0 S:10]", LayoutOf({placed[1]}));
}

TEST_F(EngineRunTest, EveryPageClosesItsColumnWithTheColumnFooterOnce) {
  // The summary does not fit below the rows and their column footer.
  AddBand<TqelMasterData>("R", 0, 100)->SetDataSet(AddNumbered("Data", 2));
  AddBand<TqelReportSummary>("S", 120, 60);
  AddBand<TqelColumnFooter>("CF", 200, 20);
  AddBand<TqelPageFooter>("PF", 240, 20);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[R:0 R:100 CF:200 PF:280][S:0 CF:60 PF:280]", Layout());
}

TEST_F(EngineRunTest, APageWithoutDataBandsPrintsOnlyWhenEmptyPagesPrint) {
  AddBand<TqelReportTitle>("Title", 0, 10);
  report->GetEngineOptions()->SetPrintIfEmpty(false);
  ASSERT_TRUE(Run());
  EXPECT_EQ("", Layout());
  report->GetEngineOptions()->SetPrintIfEmpty(true);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[Title:0]", Layout());
}

TEST_F(EngineRunTest, APageDataSetRunsThePageForEveryRow) {
  AddBand<TqelReportTitle>("Title", 0, 10);
  page->SetDataSet(AddNumbered("PageRows", 3));
  ASSERT_TRUE(Run());
  EXPECT_EQ("[Title:0][Title:0][Title:0]", Layout());
}

TEST_F(EngineRunTest, APageDataSetsRowsCountTheirPagesFromTheStartOfThePass) {
  AddBand<TqelReportTitle>("Title", 0, 10);
  auto* footer = AddBand<TqelPageFooter>("Footer", 20, 10);
  page->SetDataSet(AddNumbered("PageRows", 3));
  // Where the page numbers outside the logical numbering count from, as each row's page sees it.
  struct TWatcher {
    TqelReport* Report;
    TqelBand* Footer;
    String Seen;
    void Print(TqelReportComponent* Sender) {
      if (Sender == Footer) Seen += IntToStr(Report->GetPreviewPages()->GetNumberingStart()) + " ";
    }
  } watcher{report.get(), footer, String()};
  report->SetOnBeforePrint(TqelBeforePrintEvent(&watcher, &TWatcher::Print));
  ASSERT_TRUE(Run());
  EXPECT_EQ("[Title:0 Footer:290][Title:0 Footer:290][Title:0 Footer:290]", Layout());
  EXPECT_EQ("0 0 0 ", watcher.Seen);
}

TEST_F(EngineRunTest, TheSecondPassKnowsThePageCountOfTheFirst) {
  RecordCalls();
  report->GetEngineOptions()->SetDoublePass(true);
  auto* rows = AddBand<TqelMasterData>("R", 40, 200);
  rows->SetDataSet(AddNumbered("Data", 3));
  // What each printed row sees: the pass and "TotalPages#".
  struct TWatcher {
    TqelReport* Report;
    String Seen;
    void Print(TqelReportComponent*) {
      Seen += String(Report->GetEngine()->IsFinalPass() ? "final:" : "first:") + VarToStr(Report->Calc("TotalPages#")) +
              " ";
    }
  } watcher{report.get(), String()};
  report->SetOnBeforePrint(TqelBeforePrintEvent(&watcher, &TWatcher::Print));
  ASSERT_TRUE(Run());
  EXPECT_EQ("first:0 first:0 first:0 final:3 final:3 final:3 ", watcher.Seen);
  EXPECT_EQ("[R:0][R:0][R:0]", Layout());
  EXPECT_EQ((std::vector<String>{"PrepareBuild", "RegisterSourcePage Page1", "MarkPassStart", "DropPassOutput",
                                 "FinishBuild"}),
            Pages()->Calls);
}

// A stop asked for while the first of two passes runs (the cancel of the progress window or of the
// preview, page by page) ends the build there, leaving the prepared pages as they were: that pass
// only measured its pages, and a second pass started with the stop already set would show a
// summary of no rows as the report. Builds added to those pages later count their pages alone.
TEST_F(EngineRunTest, AStopInTheFirstOfTwoPassesEndsTheBuildLeavingThePagesAsTheyWere) {
  report->GetEngineOptions()->SetDoublePass(true);
  RowsOnNumberedPages(7);
  AddMemo(AddBand<TqelReportSummary>("S", 250, 10), "[COUNT(R)]");
  // Stops at the second page the build makes.
  bool stop = true;
  Integer made = 0;
  report->SetOnProgress(TqelProgressEvent::FromFunction([&](TqelReport* Sender, TqelProgressType, Integer) {
    if (stop && ++made == 2) Sender->SetTerminated(true);
  }));
  auto build = [&](bool Stopped, bool ClearLastReport) {
    stop = Stopped;
    made = 0;
    EXPECT_TRUE(report->BuildReport(ClearLastReport)) << report->GetErrors()->GetText();
    EXPECT_FALSE(Engine()->IsRunning());
    return Texts();
  };
  EXPECT_EQ("", build(true, true));
  EXPECT_EQ(0, Prepared()->Count());
  const String whole = "R=1 R=2 PF=1 of 4 / R=3 R=4 PF=2 of 4 / R=5 R=6 PF=3 of 4 / R=7 S=7 PF=4 of 4";
  EXPECT_EQ(whole, build(false, false));
  EXPECT_EQ(whole, build(true, false));
  EXPECT_EQ(whole + " / " + whole, build(false, false));
}

// A failure in the first of two passes ends the build without that pass's pages, which hold no
// texts yet: only the error is shown. A build added to those pages later numbers its own pages.
TEST_F(EngineRunTest, AFailureInTheFirstOfTwoPassesLeavesNoPagesWithoutTheirTexts) {
  report->GetEngineOptions()->SetDoublePass(true);
  RowsOnNumberedPages(7);
  bool broken = true;
  report->SetOnBeforePrint(TqelBeforePrintEvent::FromFunction([&](TqelReportComponent* Sender) {
    if (broken && Sender->GetName() == "RMemo0" && report->GetEngine()->GetCurLine() == 5) throw Exception("broken");
  }));
  EXPECT_FALSE(report->BuildReport(true));
  EXPECT_EQ("broken\r\n", report->GetErrors()->GetText());
  EXPECT_EQ(0, Prepared()->Count());
  broken = false;
  ASSERT_TRUE(report->BuildReport(false)) << report->GetErrors()->GetText();
  EXPECT_EQ("R=1 R=2 PF=1 of 4 / R=3 R=4 PF=2 of 4 / R=5 R=6 PF=3 of 4 / R=7 PF=4 of 4", Texts());
}

// The application's progress handler that raises as a page starts ends the build with that page
// numbered all the same: a build added to those pages later numbers its own pages from 1 to its
// page count.
TEST_F(EngineRunTest, AProgressHandlerThatRaisesAsAPageStartsLeavesEveryPageNumbered) {
  RowsOnNumberedPages(5);
  bool broken = true;
  report->SetOnProgress(TqelProgressEvent::FromFunction([&broken](TqelReport*, TqelProgressType, Integer Page) {
    if (broken && Page == 2) throw Exception("broken");
  }));
  EXPECT_FALSE(report->BuildReport(true));
  EXPECT_EQ("broken\r\n", report->GetErrors()->GetText());
  const size_t failed = Placed().size();
  broken = false;
  report->GetEngineOptions()->SetDoublePass(true);
  ASSERT_TRUE(report->BuildReport(false)) << report->GetErrors()->GetText();
  const TPlacedPages placed = Placed();
  EXPECT_EQ("R=1 R=2 PF=1 of 3 / R=3 R=4 PF=2 of 3 / R=5 PF=3 of 3",
            TextsOf(TPlacedPages(placed.begin() + std::ptrdiff_t(failed), placed.end())));
}

TEST_F(EngineRunTest, TwoPassesAddedToEarlierPagesListTheirOutlineEntriesOnce) {
  report->GetEngineOptions()->SetDoublePass(true);
  auto* rows = AddBand<TqelMasterData>("R", 40, 20);
  rows->SetDataSet(AddNumbered("Data", 2));
  rows->SetOutlineText("Line");
  ASSERT_TRUE(Run());
  EXPECT_EQ("1@0:0 2@0:20", Outline());
  // Built again onto the pages there are: the first pass's entries go with its pages.
  ASSERT_TRUE(Run());
  EXPECT_EQ(2, Prepared()->Count());
  EXPECT_EQ("1@0:0 2@0:20 1@1:0 2@1:20", Outline());
}

TEST_F(EngineRunTest, ABandTallerThanTheSpaceLeftInTheHeaderReprintIsPlacedAnyway) {
  // The page header leaves no room for itself on a new page: printing it must not start one.
  AddBand<TqelPageHeader>("PH", 0, 290);
  auto* rows = AddBand<TqelMasterData>("R", 300, 20);
  AddBand<TqelPageFooter>("PF", 330, 20);
  rows->SetDataSet(AddNumbered("Data", 2));
  ASSERT_TRUE(Run());
  EXPECT_EQ("[PH:0 PF:280][PH:0 R:290 PF:280][PH:0 R:290 PF:280]", Layout());
}

TEST_F(EngineRunTest, ColumnsOfThePageStartAtTheirComputedPositionsWhateverTheStoredList) {
  page->SetColumns(2);
  page->GetColumnPositions()->Clear();
  AddBand<TqelColumnHeader>("CH", 0, 10);
  auto* rows = AddBand<TqelMasterData>("R", 20, 100);
  rows->SetDataSet(AddNumbered("Data", 5));
  ASSERT_TRUE(Run());
  const TPlacedPages placed = Placed();
  ASSERT_EQ(2u, placed.size());
  String lefts;
  for (const TPlacedBand& band : placed[0]) lefts += band.Name + "@" + IntToStr(Integer(std::lround(band.Left))) + " ";
  EXPECT_EQ("CH@0 R@0 R@0 CH@100 R@100 R@100 ", lefts);
  EXPECT_EQ("[CH:0 R:10 R:110 CH:0 R:10 R:110][CH:0 R:10]", Layout());
}

TEST_F(EngineRunTest, ColumnsOfThePageStartAtTheStoredPositions) {
  // Three columns of narrow, wide and narrow, as a design may store them (either separator).
  page->SetColumns(3);
  page->GetColumnPositions()->SetText("0\r\n10\r\n40,5");
  auto* rows = AddBand<TqelMasterData>("R", 20, 100);
  rows->SetDataSet(AddNumbered("Data", 9));
  ASSERT_TRUE(Run());
  const TPlacedPages placed = Placed();
  ASSERT_EQ(1u, placed.size());
  String lefts;
  for (const TPlacedBand& band : placed[0]) lefts += IntToStr(Integer(std::lround(band.Left))) + " ";
  EXPECT_EQ("0 0 0 38 38 38 153 153 153 ", lefts);
}

TEST_F(EngineRunTest, ColumnsOfLaterPagesStartBelowThePageHeaderAndItsChild) {
  page->SetColumns(2);
  auto* header = AddBand<TqelPageHeader>("PH", 0, 20);
  header->SetChild(AddBand<TqelChild>("C", 30, 20));
  AddBand<TqelMasterData>("R", 100, 100)->SetDataSet(AddNumbered("Data", 8));
  ASSERT_TRUE(Run());
  EXPECT_EQ("[PH:0 C:20 R:40 R:140 R:40 R:140][PH:0 C:20 R:40 R:140 R:40 R:140]", Layout());
}

TEST_F(EngineRunTest, PrintOnPreviousPageContinuesBelowTheLastBandWithoutAPageHeader) {
  auto* rows = AddBand<TqelMasterData>("R", 20, 30);
  rows->SetDataSet(AddNumbered("Data", 2));
  TqelReportPage* second = AddPage("Page2");
  second->SetPrintOnPreviousPage(true);
  AddBand<TqelPageHeader>("PH2", 0, 10, second);
  AddBand<TqelReportTitle>("T2", 20, 10, second);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[R:0 R:30 T2:60]", Layout());
}

TEST_F(EngineRunTest, ResetPageNumbersClosesTheNumberingGroupBeforeThePage) {
  RecordCalls();
  AddBand<TqelReportTitle>("T", 0, 10);
  TqelReportPage* second = AddPage("Page2");
  second->SetResetPageNumbers(true);
  AddBand<TqelReportTitle>("T2", 0, 10, second);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[T:0][T2:0]", Layout());
  EXPECT_NE(Pages()->Calls.end(), std::find(Pages()->Calls.begin(), Pages()->Calls.end(), "CloseLogicalGroup 1"));
}

TEST_F(EngineRunTest, AnEndlessPageIsCutToItsContentAndFooter) {
  RecordCalls();
  page->SetEndlessHeight(true);
  page->SetTopMargin(10 / kqelMillimetre);
  page->SetBottomMargin(5 / kqelMillimetre);
  auto* rows = AddBand<TqelMasterData>("R", 20, 100);
  AddBand<TqelPageFooter>("PF", 200, 20);
  rows->SetDataSet(AddNumbered("Data", 5));
  ASSERT_TRUE(Run());
  EXPECT_EQ(1u, Pages()->Pages.size());
  // 500 of rows, 20 of footer, 15 of margins; the width stays the paper's.
  EXPECT_NE(Pages()->Calls.end(), std::find(Pages()->Calls.begin(), Pages()->Calls.end(), "SetSourcePageSize 200 535"));
}

TEST_F(EngineRunTest, BandLayoutErrorsStopTheRunBeforeAnyPage) {
  RecordCalls();
  struct Case {
    std::function<void(TEngineTest&)> Design;
    const char* Error;
  };
  const Case cases[] = {
      {[](TEngineTest& t) { t.AddBand<TqelHeader>("H", 0, 10); }, "Unconnected header/footer H"},
      {[](TEngineTest& t) { t.AddBand<TqelFooter>("F", 0, 10); }, "Unconnected header/footer F"},
      {[](TEngineTest& t) { t.AddBand<TqelGroupHeader>("G", 0, 10); }, "No data band for the group G"},
      {[](TEngineTest& t) {
         t.AddBand<TqelMasterData>("M", 0, 10);
         t.AddBand<TqelGroupFooter>("GF", 20, 10);
       },
       "No group header for GF"},
      {[](TEngineTest& t) {
         t.AddBand<TqelMasterData>("M", 0, 10);
         t.AddBand<TqelSubdetailData>("S", 20, 10);
       },
       "Incorrect band position: S"},
  };
  for (const Case& c : cases) {
    SetUp();
    c.Design(*this);
    EXPECT_FALSE(Run()) << c.Error;
    EXPECT_EQ(c.Error, report->GetErrors()->GetText().substr(0, String(c.Error).size()));
    EXPECT_EQ("", Layout());
    EXPECT_EQ("FinishBuild", Pages()->Calls.back());
    TearDown();
  }
}

TEST_F(EngineRunTest, TwoDataBandsAtOnePositionPrintOnlyTheFirstWithoutAnError) {
  auto* first = AddBand<TqelMasterData>("First", 20, 10);
  auto* second = AddBand<TqelMasterData>("Second", 20, 10);
  first->SetDataSet(AddNumbered("A", 1));
  second->SetDataSet(AddNumbered("B", 1));
  ASSERT_TRUE(Run());
  EXPECT_EQ("[First:0]", Layout());
}

TEST_F(EngineRunTest, ADataSetUsedTwiceIsReportedOncePerPage) {
  struct Case {
    bool ReportPage, ReportBand, PageBand;
    const char* Error;
    Integer Errors;  // the second page, over the same dataset, adds one while the report has it
  };
  const Case cases[] = {
      {true, false, false, "Cannot use the same dataset for Report.DataSet and Page.DataSet", 1},
      {false, true, false, "Cannot use the same dataset for Report.DataSet and Band.DataSet", 2},
      {false, false, true, "Cannot use the same dataset for Page.DataSet and Band.DataSet", 1},
  };
  for (const Case& c : cases) {
    SetUp();
    TqelDataSet* shared = AddNumbered("Shared", 1);
    auto* band = AddBand<TqelMasterData>("M", 20, 10);
    band->SetDataSet(c.ReportBand || c.PageBand ? shared : AddNumbered("Own", 1));
    if (c.ReportPage || c.ReportBand) report->SetDataSet(shared);
    if (c.ReportPage || c.PageBand) page->SetDataSet(shared);
    TqelReportPage* second = AddPage("Page2");
    second->SetDataSet(shared);
    EXPECT_FALSE(Run());
    EXPECT_EQ(c.Errors, report->GetErrors()->GetCount()) << c.Error;
    EXPECT_GE(report->GetErrors()->IndexOf(c.Error), 0);
    TearDown();
  }
}

TEST_F(EngineRunTest, ABandOverTheReportsDataSetIsToldBeforeOneOverThePages) {
  TqelDataSet* reportRows = AddNumbered("ReportRows", 1);
  TqelDataSet* pageRows = AddNumbered("PageRows", 1);
  report->SetDataSet(reportRows);
  page->SetDataSet(pageRows);
  AddBand<TqelMasterData>("First", 20, 10)->SetDataSet(pageRows);
  AddBand<TqelMasterData>("Second", 40, 10)->SetDataSet(reportRows);
  EXPECT_FALSE(Run());
  EXPECT_EQ("Cannot use the same dataset for Report.DataSet and Band.DataSet\r\n", report->GetErrors()->GetText());
}

TEST_F(EngineRunTest, AStopRequestEndsTheRunBetweenRows) {
  auto* rows = AddBand<TqelMasterData>("R", 20, 20);
  rows->SetDataSet(AddNumbered("Data", 50));
  TqelMemoView* memo = AddMemo(rows, "[Line]");
  struct TStopper {
    TqelReport* Report;
    void Stop(TqelReportComponent* Sender) {
      if (Sender->GetName() == "RMemo0" && Report->GetEngine()->GetCurLine() == 3) Report->SetTerminated(true);
    }
  } stopper{report.get()};
  report->SetOnBeforePrint(TqelBeforePrintEvent(&stopper, &TStopper::Stop));
  ASSERT_EQ("RMemo0", memo->GetName());
  ASSERT_TRUE(Run());
  EXPECT_EQ("R=1 R=2 R=3", Texts());
}

TEST_F(EngineRunTest, TheScriptSeesTheStartAndStopOfTheRunAndMayCancelIt) {
  for (bool go : {true, false}) {
    SetUp();
    AddBand<TqelReportTitle>("T", 0, 10);
    report->GetScriptText()->SetText(
        String("procedure Started(Sender: Variant);\r\nbegin\r\n  Set('Log', Get('Log') * 10 + 1);\r\nend;\r\n"
               "procedure Stopped(Sender: Variant);\r\nbegin\r\n  Set('Log', Get('Log') * 10 + 3);\r\nend;\r\n"
               "procedure Dialogs(var Go: Boolean);\r\nbegin\r\n  Set('Log', Get('Log') * 10 + 2);\r\n  Go := ") +
        (go ? "True" : "False") + ";\r\nend;\r\nbegin\r\nend.");
    report->SetOnStartReport("Started");
    report->SetOnStopReport("Stopped");
    report->SetOnRunDialogs("Dialogs");
    // Each step appends its digit: 1 start, 2 dialogs, 3 stop.
    report->GetVariables()->SetVariable("Log", Variant(0));
    ASSERT_TRUE(report->PrepareScript()) << report->GetErrors()->GetText();
    EXPECT_EQ(go, Run());
    EXPECT_EQ(123, report->GetVariables()->GetVariable("Log").AsInteger());
    EXPECT_EQ(go ? "[T:0]" : "", Layout());
    EXPECT_FALSE(Engine()->IsRunning());
    TearDown();
  }
}

TEST_F(EngineRunTest, AnErrorWhileBuildingStillEndsTheRun) {
  RecordCalls();
  AddBand<TqelReportTitle>("T", 0, 10);
  struct TFailing {
    void Fail(TqelReportComponent*) { throw Exception("broken"); }
  } failing;
  report->SetOnBeforePrint(TqelBeforePrintEvent(&failing, &TFailing::Fail));
  EXPECT_THROW(Run(), Exception);
  EXPECT_EQ("FinishBuild", Pages()->Calls.back());
  EXPECT_FALSE(Engine()->IsRunning());
  // The band's design came back.
  EXPECT_EQ(0, page->FindBand(TqelReportTitle::StaticClass())->GetTop());
}

// Prepared pages whose last group cannot be closed when the build ends, while Failing is set.
class TPagesFailingToFinish : public TqelPreviewPages {
public:
  using TqelPreviewPages::TqelPreviewPages;
  void FinishBuild() override {
    auto done = RaiseFlag(finishing_);
    TqelPreviewPages::FinishBuild();
  }
  void CloseLogicalGroup() override {
    if (finishing_ && Failing) throw Exception("cannot close");
    TqelPreviewPages::CloseLogicalGroup();
  }
  bool Failing = true;

private:
  bool finishing_ = false;
};

// The clean-up of a build that fails, after a good run or after a broken one, still ends it: the
// preview hears of the end, the engine stops running, the first failure is the one reported, and
// the next build works.
TEST_F(EngineRunTest, AFailingCleanUpStillEndsTheBuild) {
  for (bool broken : {false, true}) {
    SetReportEngineFactories([](TqelReport* r) { return new TqelEngine(r); },
                             [](TqelReport* r) { return new TPagesFailingToFinish(r); });
    report = std::make_unique<TqelReport>(nullptr);
    report->GetEngineOptions()->SetNewSilentMode(simSilent);
    page = AddPage("Page1");
    AddMemo(AddBand<TqelReportTitle>("T", 0, 10), "t");
    TTestPreview preview(nullptr);
    report->SetPreview(&preview);
    Integer stops = 0;
    report->SetOnProgressStop(
        TqelProgressEvent::FromFunction([&](TqelReport*, TqelProgressType, Integer) { ++stops; }));
    if (broken)
      report->SetOnBeforePrint(
          TqelBeforePrintEvent::FromFunction([](TqelReportComponent*) { throw Exception("broken"); }));
    EXPECT_FALSE(report->BuildReport(true)) << broken;
    EXPECT_EQ(report->GetErrors()->GetText(), broken ? "broken\r\n" : "cannot close\r\n");
    EXPECT_EQ(stops, 1) << broken;
    EXPECT_EQ(preview.Calls.back(), "Stopped 0") << broken;
    EXPECT_FALSE(Engine()->IsRunning()) << broken;
    EXPECT_EQ(Engine()->GetCurPage(), nullptr) << broken;
    static_cast<TPagesFailingToFinish*>(report->GetPreviewPages())->Failing = false;
    report->SetOnBeforePrint(nullptr);
    EXPECT_TRUE(report->BuildReport(true)) << report->GetErrors()->GetText();
    EXPECT_EQ(stops, 2) << broken;
    report->SetPreview(nullptr);
    TearDown();
  }
}

// An expression error after a run, in the application's own Calc or in the next build's main
// block, belongs to no object: it must not carry the name of the object the run ended on, whether
// the run ended well or was broken off inside that object.
TEST_F(EngineRunTest, AnExpressionErrorAfterARunNamesNoObjectOfThatRun) {
  for (bool broken : {false, true}) {
    SetUp();
    AddMemo(AddBand<TqelReportTitle>("T", 0, 10), "t");
    report->SetOnBeforePrint(TqelBeforePrintEvent::FromFunction([broken](TqelReportComponent* Sender) {
      if (broken && Sender->GetName() == "TMemo0") throw Exception("broken");
    }));
    ASSERT_EQ(!broken, report->BuildReport(true)) << report->GetErrors()->GetText();
    report->SetOnBeforePrint(TqelBeforePrintEvent());
    const String unknown = "Error in expression 'Nope': Undeclared identifier:'Nope'";
    try {
      report->Calc("Nope");
      ADD_FAILURE() << broken << ": the expression was calculated";
    } catch (const Exception& e) {
      EXPECT_EQ(unknown, e.GetMessage()) << broken;
    }
    report->GetScriptText()->SetText("begin\r\n  Report.Calc('Nope');\r\nend.");
    EXPECT_FALSE(report->BuildReport(true));
    EXPECT_EQ(unknown + "\r\n", report->GetErrors()->GetText()) << broken;
    TearDown();
  }
}

TEST_F(EngineRunTest, TheScriptAsksForTheFreeSpaceBeforeEveryBuildOfAReloadedDesign) {
  AddBand<TqelReportTitle>("T", 0, 10);
  AddBand<TqelPageFooter>("PF", 200, 10);
  report->GetScriptText()->SetText("begin\r\n  Set('Free', Engine.FreeSpace);\r\nend.");
  report->GetVariables()->SetVariable("Free", Variant(-1));
  // What the script found, read before the design is reloaded.
  struct TFound {
    Variant Free;
    void Ended(TObject* Sender) { Free = static_cast<TqelReport*>(Sender)->GetVariables()->GetVariable("Free"); }
  } found;
  report->SetOnEndDoc(TNotifyEvent(&found, &TFound::Ended));
  for (int build = 1; build <= 2; ++build) {
    ASSERT_TRUE(report->BuildReport(true)) << build << ": " << report->GetErrors()->GetText();
    // No page is running yet: there is no space to tell.
    EXPECT_EQ(0, found.Free.AsInteger()) << build;
  }
}

TEST_F(EngineRunTest, ObjectsLyingOnThePageItselfPrintOnceAtTheirPlaces) {
  RecordCalls();
  AddBand<TqelReportTitle>("T", 0, 10);
  auto* memo = new TqelMemoView(page);
  memo->SetName("OnPage");
  memo->SetBounds(10, 150, 50, 20);
  memo->GetMemo()->SetText(Utf8ToWide("[Page#]"));
  ASSERT_TRUE(Run());
  ASSERT_EQ(2u, Pages()->Pages[0].size());
  EXPECT_EQ("OnPage:150+20", Pages()->Pages[0][1].Objects);
  EXPECT_EQ("1", Pages()->Pages[0][1].Texts);
  EXPECT_EQ(0, Pages()->Pages[0][1].Top);
  // The memo is back on the page, where it was.
  ASSERT_EQ(2u, page->GetObjects().size());
  EXPECT_EQ(memo, page->GetObjects()[1]);
}

// Without the design reloaded after a build, the picture object keeps the picture it had: the
// next build's prepared pages, with a picture cache of their own, show it all the same.
TEST_F(EngineRunTest, APictureShowsOnEveryBuildOfADesignThatIsNotReloaded) {
  report->GetEngineOptions()->SetRestoreAfterBuild(false);
  auto* picture = new TqelPictureView(AddBand<TqelReportTitle>("T", 0, 50));
  picture->SetName("Picture1");
  picture->SetBounds(0, 0, 40, 40);
  TBitmap red;
  red.SetSize(4, 4);
  red.GetCanvas()->GetBrush()->SetColor(clRed);
  red.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
  picture->GetPicture()->SetGraphic(&red);
  for (int build = 1; build <= 2; ++build) {
    ASSERT_TRUE(report->BuildReport(true)) << build << ": " << report->GetErrors()->GetText();
    ASSERT_EQ(Prepared()->Count(), 1) << build;
    auto* shown = dynamic_cast<TqelPictureView*>(Prepared()->Page(0)->FindObject("Picture1"));
    ASSERT_NE(shown, nullptr) << build;
    TGraphic* graphic = shown->GetPicture()->GetGraphic();
    ASSERT_NE(graphic, nullptr) << build;
    EXPECT_EQ(graphic->GetWidth(), 4) << build;
  }
}

}  // namespace
