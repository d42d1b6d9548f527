// Vertical bands: a cross table whose rows are a horizontal data band's and whose columns are a
// vertical data band's, with totals along rows and down columns; rows wider than the page going
// on at the same height on the following pages with the vertical headers again at their left;
// pages of endless width growing instead.

#include "EngineTestSupport.h"
#include "report/qelClassVariables.h"

namespace {

class EngineVerticalBandsTest : public TEngineTest {
protected:
  // Rows "a" and "b" (Q 1 and 2) down, Columns of the months up to Count across: the vertical
  // header VH (40 wide), the month columns V (50 wide each) and the vertical footer VF (40 wide);
  // the header row H0, the rows R and the footer row F, each RowHeight high.
  void CrossTable(Integer Count, double RowHeight = 10) {
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
    std::vector<std::vector<Variant>> columns;
    for (Integer i = 0; i < Count; ++i) columns.push_back({Variant(String(months[i]))});
    auto* vHeader = Vertical<TqelHeader>("VH", 0, 40);
    vHeader->SetReprintOnNewPage(true);
    Vertical<TqelMasterData>("V", 40, 50)->SetDataSet(AddRows("Cols", {"M"}, columns));
    Vertical<TqelFooter>("VF", 90, 40);
    Row(AddBand<TqelHeader>("H0", 20, RowHeight), {"产品", "[Cols.\"M\"]", "合计"});
    auto* rows = AddBand<TqelMasterData>("R", 40, RowHeight);
    rows->SetDataSet(
        AddRows("Rows", {"P", "Q"}, {{Variant(String("a")), Variant(1)}, {Variant(String("b")), Variant(2)}}));
    Row(rows, {"[Rows.\"P\"]", "[<Rows.\"Q\"> * <Cols.\"N\">]", "[SUM(<Rows.\"Q\"> * <Cols.\"N\">)]"});
    Row(AddBand<TqelFooter>("F", 60, RowHeight),
        {"合计", "[SUM(<Rows.\"Q\"> * <Cols.\"N\">, R)]", "[SUM(<Rows.\"Q\">, R)]"});
  }
  template <class T>
  T* Vertical(const String& Name, double Left, double Width) {
    auto* band = new T(page);
    band->SetName(Name);
    band->SetVertical(true);
    band->SetBounds(Left, 0, Width, 300);
    return band;
  }
  // The texts of a row in the vertical header's, the month column's and the footer's places.
  void Row(TqelBand* Band, std::vector<String> Texts) {
    const double lefts[] = {0, 40, 90}, widths[] = {40, 50, 40};
    for (size_t i = 0; i < Texts.size(); ++i)
      AddMemo(Band, Texts[i])->SetBounds(lefts[i], 0, widths[i], Band->GetHeight());
  }
  bool Build() {
    report->GetScriptText()->SetText("begin\r\nend.");
    return report->PrepareScript() && Run();
  }
  // Every prepared page as it is drawn, "[Band(left:text ...) ...]", its bands in their order.
  String Cells() {
    String text;
    for (Integer p = 0; p < Prepared()->Count(); ++p) {
      text += "[";
      TqelReportPage* prepared = Prepared()->Page(p);
      for (TqelComponent* band : prepared->GetObjects()) {
        String cells;
        for (TqelComponent* object : band->GetObjects())
          if (auto* memo = dynamic_cast<TqelMemoView*>(object))
            cells += (cells.empty() ? "" : " ") + IntToStr(Integer(std::lround(memo->GetLeft()))) + ":" +
                     OneLine(WideToUtf8(memo->GetMemo()->GetText()));
        text += (text.back() == '[' ? "" : " ") + band->GetName() + "(" + cells + ")";
      }
      text += "]";
    }
    return text;
  }
};

TEST_F(EngineVerticalBandsTest, ACrossTableWiderThanThePageGoesOnOnTheNextPageWithItsHeadersAgain) {
  CrossTable(4);
  auto* title = AddBand<TqelReportTitle>("T", 0, 10);
  AddMemo(title, "Title");
  AddMemo(AddBand<TqelPageHeader>("PH", 10, 10), "Head");
  ASSERT_TRUE(Build()) << report->GetErrors()->GetText();
  // The month that no longer fits starts the second page at the row's height; the header column
  // is shown again at its left, the page header too, the report title not. Each row totals its
  // columns, the footer row each column and all rows.
  EXPECT_EQ(
      "[T(0:Title) PH(0:Head) H0(0:产品 40:Jan 90:Feb 140:Mar) R(0:a 40:1 90:2 140:3) R(0:b 40:2 90:4 140:6)"
      " F(0:合计 40:3 90:6 140:9)]"
      "[PH(0:Head) H0(0:产品 40:Apr 90:合计) R(0:a 40:4 90:10) R(0:b 40:8 90:20) F(0:合计 40:12 90:3)]",
      Cells());
  EXPECT_EQ("[T:0 PH:10 H0:20 R:30 R:40 F:50][PH:0 H0:20 R:30 R:40 F:50]", Layout());
  // The copies of the cells are gone again, the cells are where the design put them.
  EXPECT_EQ(0u, page->FindObject("R")->GetObjects().size());
  EXPECT_EQ(3u, page->FindObject("V")->GetObjects().size());
}

TEST_F(EngineVerticalBandsTest, ARowThatDoesNotFitStartsAPageAfterThoseTheRowsBeforeItWentOnTo) {
  CrossTable(4, 100);
  ASSERT_TRUE(Build()) << report->GetErrors()->GetText();
  EXPECT_EQ("[H0:0 R:100 R:200][H0:0 R:100 R:200][F:0][F:0]", Layout());
  EXPECT_EQ(
      "[H0(0:产品 40:Jan 90:Feb 140:Mar) R(0:a 40:1 90:2 140:3) R(0:b 40:2 90:4 140:6)]"
      "[H0(0:产品 40:Apr 90:合计) R(0:a 40:4 90:10) R(0:b 40:8 90:20)]"
      "[F(0:合计 40:3 90:6 140:9)][F(0:合计 40:12 90:3)]",
      Cells());
}

TEST_F(EngineVerticalBandsTest, CellsThatGrowInEveryRowPushTheRowsBelowThem) {
  CrossTable(2);
  auto* rows = static_cast<TqelBand*>(page->FindObject("R"));
  rows->SetStretched(true);
  // The row's name cell takes three lines: every row of cells grows to hold it.
  auto* name = static_cast<TqelMemoView*>(report->FindObject("RMemo0"));
  name->GetMemo()->SetText(Utf8ToWide("[Rows.\"P\"]\r\n-\r\n-"));
  name->SetStretchMode(smActualHeight);
  ASSERT_TRUE(Build()) << report->GetErrors()->GetText();
  EXPECT_EQ("[H0:0 R:10 R:58 F:106]", Layout());
}

TEST_F(EngineVerticalBandsTest, ARowWhoseCellFailsLeavesItsBandForTheNextBuild) {
  CrossTable(2);
  // The month cell of the rows fails for the second month once.
  struct TFailing {
    TqelDataSet* Columns;
    bool Armed = true;
    void Fail(TqelReportComponent* Sender) {
      if (Armed && Sender->GetName() == "RMemo1" && Columns->Value("M").AsString() == "Feb") throw Exception("broken");
    }
  } failing{dataSets[0].get()};
  report->SetOnBeforePrint(TqelBeforePrintEvent(&failing, &TFailing::Fail));
  EXPECT_THROW(Build(), Exception);
  EXPECT_EQ(0u, page->FindObject("R")->GetObjects().size());
  failing.Armed = false;
  Prepared()->Clear();
  ASSERT_TRUE(Build()) << report->GetErrors()->GetText();
  EXPECT_EQ(
      "[H0(0:产品 40:Jan 90:Feb 140:合计) R(0:a 40:1 90:2 140:3) R(0:b 40:2 90:4 140:6)"
      " F(0:合计 40:3 90:6 140:3)]",
      Cells());
}

// The row's own object, outside the vertical bands, fails once the row's cells are made: the
// band is left without the copies for the next build.
TEST_F(EngineVerticalBandsTest, ARowWhoseOwnObjectFailsAfterItsCellsLeavesNoCopies) {
  CrossTable(2);
  auto* rows = static_cast<TqelBand*>(page->FindObject("R"));
  TqelMemoView* note = AddMemo(rows, "!");
  note->SetBounds(180, 0, 20, 10);
  bool armed = true;
  report->SetOnBeforePrint(TqelBeforePrintEvent::FromFunction([&](TqelReportComponent* Sender) {
    if (armed && Sender == note) throw Exception("broken");
  }));
  EXPECT_THROW(Build(), Exception);
  EXPECT_EQ(std::vector<TqelComponent*>{note}, rows->GetObjects());
  armed = false;
  Prepared()->Clear();
  ASSERT_TRUE(Build()) << report->GetErrors()->GetText();
  EXPECT_EQ(
      "[H0(0:产品 40:Jan 90:Feb 140:合计) R(180:! 0:a 40:1 90:2 140:3) R(180:! 0:b 40:2 90:4 140:6)"
      " F(0:合计 40:3 90:6 140:3)]",
      Cells());
}

// A month column made wider for its row, whose cell then fails, is as designed for the next build.
TEST_F(EngineVerticalBandsTest, AColumnWhoseCellFailsIsLeftAsDesigned) {
  CrossTable(2);
  auto* months = static_cast<TqelBand*>(page->FindObject("V"));
  TqelComponent* cell = report->FindObject("RMemo1");
  bool armed = true;
  report->SetOnBeforePrint(TqelBeforePrintEvent::FromFunction([&](TqelReportComponent* Sender) {
    if (Sender == months) months->SetWidth(60);
    if (armed && Sender == cell) throw Exception("broken");
  }));
  EXPECT_THROW(Build(), Exception);
  EXPECT_EQ(50, months->GetWidth());
}

TEST_F(EngineVerticalBandsTest, APageOfEndlessWidthGrowsToHoldTheRow) {
  CrossTable(4);
  page->SetEndlessWidth(true);
  ASSERT_TRUE(Build()) << report->GetErrors()->GetText();
  EXPECT_EQ(
      "[H0(0:产品 40:Jan 90:Feb 140:Mar 190:Apr 240:合计) R(0:a 40:1 90:2 140:3 190:4 240:10)"
      " R(0:b 40:2 90:4 140:6 190:8 240:20) F(0:合计 40:3 90:6 140:9 190:12 240:3)]",
      Cells());
  // Grown by the width of each band that did not fit: 200 + 50 + 40.
  EXPECT_EQ(290, Prepared()->PageSize(0).X);
}

TEST_F(EngineVerticalBandsTest, BandsWiderThanThePageTakeAPageEachAndTheHeaderStartsNone) {
  CrossTable(2);
  page->SetPaperWidth(30 / kqelMillimetre);
  ASSERT_TRUE(Build()) << report->GetErrors()->GetText();
  // The footer column follows the month columns, whose header column it does not repeat.
  EXPECT_EQ(
      "[H0(0:产品) R(0:a) R(0:b) F(0:合计)][H0(0:产品 40:Jan) R(0:a 40:1) R(0:b 40:2) F(0:合计 40:3)]"
      "[H0(0:产品 40:Feb) R(0:a 40:2) R(0:b 40:4) F(0:合计 40:6)][H0(0:合计) R(0:3) R(0:6) F(0:3)]",
      Cells());
}

TEST_F(EngineVerticalBandsTest, VerticalGroupFootersTotalTheirGroupAlongTheRowAndShowWithoutRows) {
  for (Integer count : {4, 0}) {
    TearDown();
    SetUp();
    CrossTable(count);
    page->SetEndlessWidth(true);
    // Two months a group: the group footer's cells total their group.
    Vertical<TqelGroupHeader>("VG", 30, 0)->SetCondition("<Cols.\"N\"> div 3");
    Vertical<TqelGroupFooter>("VGF", 130, 30);
    for (const char* name : {"H0", "R", "F"}) {
      auto* band = static_cast<TqelBand*>(page->FindObject(name));
      AddMemo(band, String(name) == "R" ? "[SUM(<Rows.\"Q\"> * <Cols.\"N\">)]" : "Q")->SetBounds(130, 0, 30, 10);
    }
    ASSERT_TRUE(Build()) << report->GetErrors()->GetText();
    if (count)
      EXPECT_EQ(
          "[H0(0:产品 40:Jan 90:Feb 140:Q 170:Mar 220:Apr 270:Q 300:合计)"
          " R(0:a 40:1 90:2 140:3 170:3 220:4 270:7 300:10) R(0:b 40:2 90:4 140:6 170:6 220:8 270:14 300:20)"
          " F(0:合计 40:3 90:6 140:Q 170:9 220:12 270:Q 300:3)]",
          Cells());
    else
      EXPECT_EQ("[H0(0:Q) R(0:0) R(0:0) F(0:Q)]", Cells());
  }
}

TEST_F(EngineVerticalBandsTest, AHiddenCellReadsItsDataAndRunsItsAfterDataProcedure) {
  // The hidden cell counts the columns in its OnAfterData; the visible one beside it shows the count.
  Vertical<TqelMasterData>("V", 0, 50)->SetDataSet(AddNumbered("Cols", 3));
  auto* rows = AddBand<TqelMasterData>("R", 20, 10);
  rows->SetDataSet(AddNumbered("Rows", 1));
  TqelMemoView* hidden = AddMemo(rows, "[Cols.\"N\"]");
  hidden->SetBounds(0, 0, 20, 10);
  hidden->SetVisible(false);
  hidden->SetOnAfterData("CountColumn");
  AddMemo(rows, "[Counted]")->SetBounds(20, 0, 30, 10);
  report->GetVariables()->SetVariable("Counted", Variant(0));
  report->GetScriptText()->SetText(
      "procedure CountColumn(Sender: Variant);\r\nbegin\r\n  Set('Counted', Get('Counted') + 1);\r\nend;\r\n"
      "begin\r\nend.");
  ASSERT_TRUE(report->PrepareScript() && Run()) << report->GetErrors()->GetText();
  EXPECT_EQ("[R(20:1 70:2 120:3)]", Cells());
}

}  // namespace
