// Printing prepared pages, checked from the jobs the tests' print server receives: the pages of
// each sheet (their text "P<n>" and size), the job's copies, paper and sides.

#include "platform/testing/TestExpect.h"
#include "PrintTestSupport.h"

namespace {

class qelPrintTest : public TPrintTest {
protected:
  // The texts of the sheets of the job that arrives next ("" for a blank sheet).
  std::vector<std::string> Sheets() {
    std::vector<std::string> texts;
    for (const PdfPage& sheet : ReadPdfPages(CupsServer::Instance().TakeOutput())) texts.push_back(sheet.Text());
    return texts;
  }
  std::vector<PdfPage> ReceivedPages() { return ReadPdfPages(CupsServer::Instance().TakeOutput()); }
  // "copies|media|sides" of the jobs finished since the last call (the title left out).
  std::vector<std::string> Jobs() {
    std::vector<std::string> jobs;
    for (const std::string& job : CupsServer::Instance().TakeJobs()) jobs.push_back(job.substr(job.find('|') + 1));
    return jobs;
  }
  TqelPrintOptions* Options() { return report->GetPrintOptions(); }
};

using Texts = std::vector<std::string>;

TEST_F(qelPrintTest, PageRangesOddEvenAndReverseChooseTheSheets) {
  struct Case {
    const char* pageNumbers;
    TqelPrintPages printPages;
    bool reverse;
    Texts sheets;
  };
  const Case cases[] = {
      {"2-", ppAll, false, {"P2", "P3", "P4", "P5"}},
      {"1,3,5-12", ppAll, false, {"P1", "P3", "P5"}},
      {"", ppOdd, false, {"P1", "P3", "P5"}},
      {"", ppAll, true, {"P5", "P4", "P3", "P2", "P1"}},
      {"2-", ppEven, true, {"P4", "P2"}},
  };
  MakePages(5);
  for (const Case& c : cases) {
    Options()->SetPageNumbers(c.pageNumbers);
    Options()->SetPrintPages(c.printPages);
    Options()->SetReverse(c.reverse);
    ASSERT_TRUE(pages->Print()) << c.pageNumbers;
    EXPECT_EQ(Sheets(), c.sheets) << c.pageNumbers << " " << c.printPages << " " << c.reverse;
    EXPECT_EQ(Jobs(), Texts{"-|iso_a4_210x297mm|one-sided"}) << c.pageNumbers;
  }
}

TEST_F(qelPrintTest, APageListWithoutAPageOfThePrintedKindStartsNoJob) {
  MakePages(5);
  Options()->SetPageNumbers("1,3");
  Options()->SetPrintPages(ppEven);
  EXPECT_TRUE(pages->Print());
  Options()->SetPageNumbers("2");
  EXPECT_TRUE(pages->Print());
  EXPECT_EQ(Sheets(), Texts{"P2"});
  EXPECT_EQ(Jobs().size(), 1u) << "only the second print made a job";
}

TEST_F(qelPrintTest, APageTextThatSelectsNoPageIsRefusedAndPrintsNothing) {
  struct Case {
    const char* pageNumbers;
    Texts sheets;  // empty: the print is refused
  };
  const Case cases[] = {
      {"4", {}},    {"", {"P1", "P2", "P3"}},  {"0", {}},   {"1,1", {"P1"}},
      {"3-1", {}},  {"0-2", {"P1", "P2"}},     {"5-9", {}}, {"3,7", {"P3"}},
      {"0,4-", {}}, {" ", {"P1", "P2", "P3"}},
  };
  MakePages(3);
  std::vector<String> calls;
  report->SetOnAfterPrintReport(TNotifyEvent::FromFunction([&](TObject*) { calls.push_back("AfterPrintReport"); }));
  for (const Case& c : cases) {
    Options()->SetPageNumbers(c.pageNumbers);
    Options()->SetCopies(2);
    Options()->SetCollate(false);
    calls.clear();
    if (c.sheets.empty()) {
      EXPECT_RAISES(pages->Print(), Exception,
                    "The page numbers \"" + String(c.pageNumbers) + "\" select none of the 3 pages");
      EXPECT_FALSE(ReportPrinters()->CurrentPrinter()->IsPrinting()) << c.pageNumbers;
    } else {
      // Exactly this run's sheets and job: the refused run before it sent nothing.
      EXPECT_TRUE(pages->Print()) << c.pageNumbers;
      EXPECT_EQ(Sheets(), c.sheets) << c.pageNumbers;
      EXPECT_EQ(Jobs(), Texts{"2|iso_a4_210x297mm|one-sided"}) << c.pageNumbers;
    }
    // The run's clean-up happened and the typed text and the other options are kept.
    EXPECT_EQ(calls, std::vector<String>{"AfterPrintReport"}) << c.pageNumbers;
    EXPECT_EQ(Options()->GetPageNumbers(), c.pageNumbers);
    EXPECT_EQ(Options()->GetCopies(), 2);
    EXPECT_EQ(pages->Count(), 3);
  }
}

TEST_F(qelPrintTest, CollatedCopiesArePrintedSetBySetAndTheOthersByThePrinter) {
  MakePages(3);
  Options()->SetCopies(3);
  Options()->SetCollate(true);
  ASSERT_TRUE(pages->Print());
  EXPECT_EQ(Sheets(), (Texts{"P1", "P2", "P3", "P1", "P2", "P3", "P1", "P2", "P3"}));
  EXPECT_EQ(Jobs(), Texts{"-|iso_a4_210x297mm|one-sided"});
  Options()->SetCollate(false);
  ASSERT_TRUE(pages->Print());
  EXPECT_EQ(Sheets(), (Texts{"P1", "P2", "P3"}));
  EXPECT_EQ(Jobs(), Texts{"3|iso_a4_210x297mm|one-sided"});
}

TEST_F(qelPrintTest, AnOddDuplexSetIsFollowedByABlankBackSheet) {
  MakePages(5);
  for (Integer i = 0; i < 5; ++i) {
    TqelReportPage* p = pages->Page(i);
    p->SetDuplex(dmVertical);
    pages->ModifyPage(i, p);
  }
  Options()->SetCopies(3);
  Options()->SetCollate(true);
  ASSERT_TRUE(pages->Print());
  const Texts set{"P1", "P2", "P3", "P4", "P5", ""};
  Texts all;
  for (int copy = 0; copy < 3; ++copy) all.insert(all.end(), set.begin(), set.end());
  EXPECT_EQ(Sheets(), all);
  EXPECT_EQ(Jobs(), Texts{"-|iso_a4_210x297mm|two-sided-long-edge"});
  // An even set needs no blank sheet.
  Options()->SetPageNumbers("1-4");
  ASSERT_TRUE(pages->Print());
  EXPECT_EQ(Sheets(), (Texts{"P1", "P2", "P3", "P4", "P1", "P2", "P3", "P4", "P1", "P2", "P3", "P4"}));
  Jobs();
}

TEST_F(qelPrintTest, ThePaperChangesBetweenPagesWithinOneJob) {
  MakePages(3);
  SetPaper(1, 8);  // A3
  ASSERT_TRUE(pages->Print());
  const std::vector<PdfPage> sheets = ReceivedPages();
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_NEAR(sheets[0].Height(), 842, 1);
  EXPECT_NEAR(sheets[1].Width(), 842, 1) << "A3";
  EXPECT_NEAR(sheets[1].Height(), 1191, 1);
  EXPECT_NEAR(sheets[2].Height(), 842, 1);
  EXPECT_EQ(sheets[1].Text(), "P2");
  EXPECT_EQ(Jobs().size(), 1u);
}

TEST_F(qelPrintTest, ScaleStretchesThePageOverTheSheetInEachDirection) {
  // A second text 300 pixels right of the first and 10 lower: the distance between the two is
  // stretched as the page is.
  auto* second = new TqelMemoView(band);
  second->SetName("Memo2");
  second->SetBounds(310, 10, 100, 20);
  second->GetMemo()->SetText(u"Q");
  MakePages(1);
  TqelReportPage* square = pages->Page(0);
  square->SetPaperSize(256);
  square->SetPaperWidth(100);
  square->SetPaperHeight(100);
  pages->ModifyPage(0, square);
  ASSERT_TRUE(pages->Print());
  const std::vector<PdfPage> trueSize = ReceivedPages();
  Options()->SetPrintMode(pmScale);
  Options()->SetPrintOnSheet(9);
  ASSERT_TRUE(pages->Print());
  const std::vector<PdfPage> scaled = ReceivedPages();
  ASSERT_EQ(trueSize.size(), 1u);
  ASSERT_EQ(scaled.size(), 1u);
  EXPECT_NEAR(scaled[0].Width(), 595, 1) << "an A4 sheet";
  EXPECT_NEAR(scaled[0].Height(), 842, 1);
  ASSERT_FALSE(trueSize[0].Glyphs.empty());
  ASSERT_FALSE(scaled[0].Glyphs.empty());
  auto distance = [](const PdfPage& Sheet) {
    EXPECT_EQ(Sheet.Text(), "P1Q");
    return std::make_pair(Sheet.Glyphs.back().X - Sheet.Glyphs[0].X, Sheet.Glyphs.back().Y - Sheet.Glyphs[0].Y);
  };
  const auto [trueX, trueY] = distance(trueSize[0]);
  const auto [scaledX, scaledY] = distance(scaled[0]);
  EXPECT_NEAR(trueX, 300 * 600 / 96.0, 1);
  EXPECT_NEAR(scaledX / trueX, 2.1, 0.01) << "210 mm over 100 across";
  EXPECT_NEAR(scaledY / trueY, 2.97, 0.03) << "297 mm over 100 down (whole device pixels)";
  EXPECT_NEAR(pages->GetPrintScale(), 2.1, 1e-9) << "text gets the smaller ratio";
  Jobs();
}

TEST_F(qelPrintTest, ScaleGivesAnA5PageOnAnA4SheetTheSmallerRatio) {
  MakePages(1);
  SetPaper(0, 11);
  Options()->SetPrintMode(pmScale);
  Options()->SetPrintOnSheet(9);
  ASSERT_TRUE(pages->Print());
  EXPECT_EQ(Sheets(), Texts{"P1"});
  EXPECT_NEAR(pages->GetPrintScale(), 297.0 / 210, 1e-9);
  EXPECT_EQ(Jobs(), Texts{"-|iso_a4_210x297mm|one-sided"});
}

TEST_F(qelPrintTest, SplitLaysAnA3PageOnTwoTurnedA4Sheets) {
  MakePages(1);
  SetPaper(0, 8);
  Options()->SetPrintMode(pmSplit);
  Options()->SetPrintOnSheet(9);
  ASSERT_TRUE(pages->Print());
  const std::vector<PdfPage> sheets = ReceivedPages();
  ASSERT_EQ(sheets.size(), 2u) << "two A4 sheets in landscape rather than four in portrait";
  for (const PdfPage& sheet : sheets) {
    EXPECT_NEAR(sheet.Width(), 842, 1);
    EXPECT_NEAR(sheet.Height(), 595, 1);
  }
  EXPECT_EQ(sheets[0].Text(), "P1") << "the page's top half with its text";
  EXPECT_EQ(sheets[1].Text(), "");
  EXPECT_EQ(Jobs(), Texts{"-|iso_a4_210x297mm|one-sided"});
}

TEST_F(qelPrintTest, JoinPutsTwoA5PagesOnATurnedA4SheetInPageOrder) {
  MakePages(5);
  for (Integer i = 0; i < 5; ++i) SetPaper(i, 11);
  Options()->SetPrintMode(pmJoin);
  Options()->SetPrintOnSheet(9);
  Options()->SetReverse(true);      // ignored
  Options()->SetPrintPages(ppOdd);  // ignored
  ASSERT_TRUE(pages->Print());
  const std::vector<PdfPage> sheets = ReceivedPages();
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].Text(), "P1P2");
  EXPECT_EQ(sheets[1].Text(), "P3P4");
  EXPECT_EQ(sheets[2].Text(), "P5");
  EXPECT_NEAR(sheets[0].Width(), 842, 1);
  ASSERT_EQ(sheets[0].Glyphs.size(), 4u);
  EXPECT_NEAR(sheets[0].Glyphs[2].X - sheets[0].Glyphs[0].X, 148 / 25.4 * 600, 2) << "the second cell, one page over";
  EXPECT_EQ(Jobs(), Texts{"-|iso_a4_210x297mm|one-sided"});
  // Copies fill consecutive cells; a sheet starts with the next page.
  Options()->SetCopies(3);
  Options()->SetPageNumbers("1-2");
  ASSERT_TRUE(pages->Print());
  EXPECT_EQ(Sheets(), (Texts{"P1P1", "P2P2"}));
  Jobs();
}

TEST_F(qelPrintTest, PagesAndSheetsWithoutASizeAreRefusedAndPrintNothing) {
  MakePages(2);
  TqelReportPage* p = pages->Page(1);
  p->SetPaperWidth(0);
  pages->ModifyPage(1, p);
  Options()->SetPrintMode(pmScale);
  Options()->SetPrintOnSheet(9);
  Options()->SetCopies(2);
  EXPECT_RAISES(pages->Print(), Exception, "Page 2 has no paper size and cannot be printed on sheets");
  EXPECT_EQ(Options()->GetCopies(), 2);
  EXPECT_FALSE(ReportPrinters()->CurrentPrinter()->IsPrinting());
  Options()->SetPrintOnSheet(256);  // the custom size: no sheet to lay pages on
  EXPECT_RAISES(pages->Print(), Exception, "The sheet (paper 256) has no size to print on");
  Options()->SetPrintMode(pmDefault);
  Options()->SetPageNumbers("1");
  ASSERT_TRUE(pages->Print());
  EXPECT_EQ(Sheets(), (Texts{"P1", "P1"}));
  EXPECT_EQ(Jobs().size(), 1u) << "the refused runs sent nothing";
}

TEST_F(qelPrintTest, EventsTitleAndTheOptionsOfTheRunOnly) {
  MakePages(2);
  report->GetReportOptions()->SetName("Order notice");
  std::vector<String> calls;
  report->SetOnPrintReport(TNotifyEvent::FromFunction([&](TObject*) { calls.push_back("PrintReport"); }));
  report->SetOnPrintPage(TqelPrintPageEvent::FromFunction([&](Integer Page, Integer Copy) {
    calls.push_back("Page " + IntToStr(Page) + " copy " + IntToStr(Copy));
    EXPECT_EQ(Options()->GetCopies(), 2);
  }));
  report->SetOnAfterPrintReport(TNotifyEvent::FromFunction([&](TObject*) { calls.push_back("AfterPrintReport"); }));
  Options()->SetCopies(2);
  Options()->SetCollate(true);
  ASSERT_TRUE(pages->Print());
  EXPECT_EQ(calls, (std::vector<String>{"PrintReport", "Page 0 copy 1", "Page 1 copy 1", "Page 0 copy 2",
                                        "Page 1 copy 2", "AfterPrintReport"}));
  EXPECT_EQ(pages->GetCopyNumber(), 0);
  Sheets();
  EXPECT_EQ(CupsServer::Instance().TakeJobs(), Texts{"Order notice|-|iso_a4_210x297mm|one-sided"});
  // Copies below one print once and are given back.
  report->SetOnPrintPage(nullptr);
  Options()->SetCopies(0);
  Options()->SetCollate(false);
  ASSERT_TRUE(pages->Print());
  EXPECT_EQ(Options()->GetCopies(), 0);
  EXPECT_EQ(Sheets().size(), 2u);
  Jobs();
}

TEST_F(qelPrintTest, ACancelAbortsTheJob) {
  MakePages(3);
  report->SetOnPrintPage(TqelPrintPageEvent::FromFunction([&](Integer Page, Integer) {
    if (Page == 1) report->SetTerminated(true);
  }));
  ASSERT_TRUE(pages->Print());
  EXPECT_FALSE(ReportPrinters()->CurrentPrinter()->IsPrinting());
  report->SetOnPrintPage(nullptr);
  Options()->SetPageNumbers("3");
  ASSERT_TRUE(pages->Print());
  EXPECT_EQ(Sheets(), Texts{"P3"});
  EXPECT_EQ(Jobs().size(), 1u) << "the cancelled job never reached the queue";
}

TEST_F(qelPrintTest, WithoutAPrinterTheVirtualOneRefusesToPrint) {
  MakePages(1);
  backend::cups::SetServer("127.0.0.1:1");
  ReportPrinters()->FillPrinters();
  static std::vector<String> boxes;
  const TMessageBoxProc saved = MessageBoxProc;
  MessageBoxProc = [](const String& Text, const String&, UINT Flags) {
    boxes.push_back(Text);
    return DefaultMessageBoxAnswer(Flags);
  };
  const bool printed = pages->Print();
  MessageBoxProc = saved;
  EXPECT_FALSE(printed);
  EXPECT_EQ(boxes, std::vector<String>{"No printers installed on your system"});
}

}  // namespace
