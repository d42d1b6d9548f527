// Subreports: pages run beside their band, the output going on below the longest, and pages
// printed into their band, which grows around them; a page that holds itself is refused.

#include "EngineTestSupport.h"

namespace {

class EngineSubreportsTest : public TEngineTest {
protected:
  // A fresh design: the band "R" of one row of 20, on pages that record what the engine writes
  // or on the prepared pages.
  void Design(bool Recording = true) {
    if (Recording) RecordCalls();
    rows = AddBand<TqelMasterData>("R", 100, 20);
    rows->SetDataSet(AddNumbered("Data", 1));
  }
  // A subreport on Band at (Left, Top) whose page runs the band Name over Count rows of 20.
  TqelSubreport* AddSubreport(TqelBand* Band, const String& Name, double Left, double Top, Integer Count) {
    TqelReportPage* subPage = AddPage("Page" + Name);
    auto* subRows = AddBand<TqelMasterData>(Name, 0, 20, subPage);
    subRows->SetDataSet(AddNumbered("Data" + Name, Count));
    AddMemo(subRows, "[Line]");
    auto* subreport = new TqelSubreport(Band);
    subreport->SetName("Sub" + Name);
    subreport->SetBounds(Left, Top, 90, 20);
    subreport->SetPage(subPage);
    return subreport;
  }
  // The lefts of the bands of a page, rounded.
  String Lefts(size_t Page) const {
    String text;
    const TPlacedPages placed = Placed();
    for (const TPlacedBand& band : placed[Page])
      text += (text.empty() ? "" : " ") + IntToStr(Integer(std::lround(band.Left)));
    return text;
  }

  TqelMasterData* rows = nullptr;
};

TEST_F(EngineSubreportsTest, TwoSubreportsSideBySideAndTheOutputGoesOnBelowTheLonger) {
  // As the engine writes it, and as the prepared pages store it.
  for (bool recording : {false, true}) {
    Design(recording);
    AddSubreport(rows, "A", 0, 0, 3);
    AddSubreport(rows, "B", 100, 0, 6);
    auto* after = AddBand<TqelMasterData>("Z", 200, 10);
    after->SetDataSet(AddNumbered("DataZ", 1));
    ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
    EXPECT_EQ("[R:0 A:0 A:20 A:40 B:0 B:20 B:40 B:60 B:80 B:100 Z:120]", Layout()) << recording;
    EXPECT_EQ("0 0 0 0 100 100 100 100 100 100 0", Lefts(0)) << recording;
    EXPECT_EQ("A=1 A=2 A=3 B=1 B=2 B=3 B=4 B=5 B=6", Texts()) << recording;
  }
}

TEST_F(EngineSubreportsTest, ASubreportAddedToABandAfterABuildIsFoundByTheNextAndOneRemovedIsNot) {
  // The band's subreports are kept between rows: a change to the band's objects is seen. Each
  // build records its one page after those before it.
  Design();
  auto lastBuild = [this] { return LayoutOf({Placed().back()}); };
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  EXPECT_EQ("[R:0]", lastBuild());
  TqelSubreport* subreport = AddSubreport(rows, "A", 0, 0, 2);
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  EXPECT_EQ("[R:0 A:0 A:20]", lastBuild());
  // Moved to a band of its own that prints after R, then freed with its page.
  auto* after = AddBand<TqelMasterData>("Z", 200, 10);
  after->SetDataSet(AddNumbered("DataZ", 1));
  subreport->SetParent(after);
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  EXPECT_EQ("[R:0 Z:20 A:20 A:40]", lastBuild());
  TqelReportPage* subPage = subreport->GetPage();
  delete subreport;
  delete subPage;
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  EXPECT_EQ("[R:0 Z:20]", lastBuild());
}

TEST_F(EngineSubreportsTest, ASubreportContinuesOverPagesAndTheOutputFollowsIt) {
  Design();
  AddSubreport(rows, "A", 0, 0, 20);
  auto* after = AddBand<TqelMasterData>("Z", 200, 10);
  after->SetDataSet(AddNumbered("DataZ", 1));
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  ASSERT_EQ(2u, Placed().size());
  // The band and fifteen rows fill the first page; five rows and the band after go on the next.
  EXPECT_EQ(16u, Placed()[0].size()) << Layout();
  EXPECT_EQ("[A:0 A:20 A:40 A:60 A:80 Z:100]", LayoutOf({Placed()[1]}));
}

TEST_F(EngineSubreportsTest, ASubreportPrintedOnItsParentGrowsAStretchedBand) {
  // The prepared pages store the merged objects whole.
  Design(false);
  rows->SetStretched(true);
  AddSubreport(rows, "A", 10, 0, 3)->SetPrintOnParent(true);
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  EXPECT_EQ("[R:0]", Layout());
  TqelReportPage* prepared = Prepared()->Page(0);
  ASSERT_NE(prepared, nullptr);
  String texts;
  for (TqelComponent* object : prepared->GetAllObjects())
    if (auto* memo = dynamic_cast<TqelMemoView*>(object))
      texts += OneLine(WideToUtf8(memo->GetMemo()->GetText())) + ";";
  EXPECT_EQ("1;2;3;", texts);
  // As the engine writes it.
  Design();
  rows->SetStretched(true);
  AddSubreport(rows, "A", 10, 0, 3)->SetPrintOnParent(true);
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  ASSERT_EQ(1u, Placed().size());
  ASSERT_EQ(1u, Placed()[0].size()) << Layout();
  EXPECT_EQ(60, std::lround(Placed()[0][0].Height));
  // (The subreport's own view stays in the band; the prepared pages leave it out.)
  EXPECT_EQ("SubA:0+20 AMemo0:0+20 AMemo0:20+20 AMemo0:40+20", Placed()[0][0].Objects);
  EXPECT_EQ("1|2|3", Placed()[0][0].Texts);
  // The merged objects are gone again after the band was output.
  EXPECT_EQ(1u, rows->GetObjects().size());
}

TEST_F(EngineSubreportsTest, ColumnsOfASubreportPrintedOnItsParentStandSideBySide) {
  Design(false);
  rows->SetStretched(true);
  TqelSubreport* subreport = AddSubreport(rows, "A", 10, 0, 3);
  subreport->SetPrintOnParent(true);
  auto* columns = static_cast<TqelDataBand*>(subreport->GetPage()->FindObject("A"));
  ASSERT_NE(columns, nullptr);
  columns->SetColumns(3);
  columns->SetColumnWidth(60);
  columns->SetColumnGap(5);
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  TqelReportPage* prepared = Prepared()->Page(0);
  ASSERT_NE(prepared, nullptr);
  String places;
  for (TqelComponent* object : prepared->GetAllObjects())
    if (auto* memo = dynamic_cast<TqelMemoView*>(object))
      places += OneLine(WideToUtf8(memo->GetMemo()->GetText())) + "@" +
                IntToStr(Integer(std::lround(memo->GetLeft()))) + "," + IntToStr(Integer(std::lround(memo->GetTop()))) +
                ";";
  // One line of three columns, the first at the subreport's left.
  EXPECT_EQ("1@10,0;2@75,0;3@140,0;", places);
}

TEST_F(EngineSubreportsTest, ABandSplitOverPagesStillRunsItsSubreportWhereItEnds) {
  Design();
  rows->SetHeight(350);
  rows->SetAllowSplit(true);
  for (auto [name, top, height] : {std::tuple{"T", 0.0, 100.0}, std::tuple{"B", 200.0, 150.0}}) {
    auto* view = new TqelView(rows);
    view->SetName(name);
    view->SetBounds(0, top, 50, height);
  }
  AddSubreport(rows, "A", 100, 0, 2);
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  // The band's second part is 150 high; the subreport runs from that part's top.
  EXPECT_EQ("[R:0][R:0 A:0 A:20]", Layout());
  EXPECT_EQ(" / A=1 A=2", Texts());
}

TEST_F(EngineSubreportsTest, ASubreportThatHoldsItsOwnPageIsRefused) {
  // Directly, and through another subreport.
  for (bool throughAnother : {false, true}) {
    Design();
    TqelSubreport* outer = AddSubreport(rows, "A", 0, 0, 1);
    TqelBand* innerBand = static_cast<TqelBand*>(outer->GetPage()->FindObject("A"));
    if (throughAnother) {
      TqelSubreport* middle = AddSubreport(innerBand, "B", 0, 0, 1);
      innerBand = static_cast<TqelBand*>(middle->GetPage()->FindObject("B"));
    }
    auto* back = new TqelSubreport(innerBand);
    back->SetName("Back");
    back->SetPage(outer->GetPage());
    EXPECT_TRUE(Run());
    EXPECT_GE(report->GetErrors()->IndexOf("Subreport Back holds its own page"), 0)
        << throughAnother << report->GetErrors()->GetText();
  }
}

}  // namespace
