// Data bands and groups: rows with their headers and footers, group changes, "Line" and "Line#",
// kept footers and groups, row counts, details, drill-down groups and reprinted headers.

#include "EngineTestSupport.h"

namespace {

class EngineGroupsTest : public TEngineTest {
protected:
  TqelGroupHeader* Group(const String& Name, double Top, const String& Field) {
    auto* header = AddBand<TqelGroupHeader>(Name, Top, 10);
    header->SetCondition("Data.\"" + Field + "\"");
    AddMemo(header, "[Data.\"" + Field + "\"]");
    return header;
  }
  TqelGroupFooter* GroupFooter(const String& Name, double Top, const String& Field) {
    auto* footer = AddBand<TqelGroupFooter>(Name, Top, 10);
    AddMemo(footer, "[Data.\"" + Field + "\"]");
    return footer;
  }
};

std::vector<std::vector<Variant>> Keys(std::initializer_list<const char*> Groups) {
  std::vector<std::vector<Variant>> rows;
  for (const char* g : Groups) rows.push_back({Variant(String(g)), Variant(String("x"))});
  return rows;
}

TEST_F(EngineGroupsTest, GroupFootersCloseEachGroupWithItsLastRowAndLinesCountPerGroup) {
  Group("GH", 0, "G");
  AddMemo(DataRows(Keys({"a", "a", "b", "b", "b", "c"})), "[Line] [Line#]");
  GroupFooter("GF", 200, "G");
  ASSERT_TRUE(Run());
  EXPECT_EQ("GH=a R=1 1 R=2 2 GF=a GH=b R=1 3 R=2 4 R=3 5 GF=b GH=c R=1 6 GF=c", Texts());
}

TEST_F(EngineGroupsTest, AnOuterGroupChangeClosesAndReopensTheInnerGroups) {
  Group("G1", 0, "G");
  Group("G2", 20, "V");
  AddMemo(DataRows({{"a", "x"}, {"a", "y"}, {"b", "y"}}), "[Line]");
  GroupFooter("F2", 200, "V");
  GroupFooter("F1", 220, "G");
  ASSERT_TRUE(Run());
  EXPECT_EQ("G1=a G2=x R=1 F2=x G2=y R=1 F2=y F1=a G1=b G2=y R=1 F2=y F1=b", Texts());
}

TEST_F(EngineGroupsTest, AFooterHiddenForSingleRecordsShowsFromTwoRows) {
  Group("GH", 0, "G");
  DataRows(Keys({"a", "b", "b"}));
  GroupFooter("GF", 200, "G")->SetHideIfSingleDataRecord(true);
  ASSERT_TRUE(Run());
  EXPECT_EQ("GH=a GH=b GF=b", Texts());
}

TEST_F(EngineGroupsTest, AFooterAfterEachRowFollowsEveryRowAndNotTheEnd) {
  TqelMasterData* rows = DataRows(Keys({"a", "b", "c"}));
  rows->SetFooterAfterEach(true);
  AddMemo(AddBand<TqelFooter>("F", 200, 10), "[Data.\"G\"]");
  ASSERT_TRUE(Run());
  EXPECT_EQ("F=a F=b F=c", Texts());
  EXPECT_EQ("[R:0 F:10 R:20 F:30 R:40 F:50]", Layout());
}

TEST_F(EngineGroupsTest, AKeptFooterTakesTheLastRowToTheNextPage) {
  TqelMasterData* rows = DataRows(Keys({"a", "b", "c"}), 90);
  rows->SetKeepFooter(true);
  AddBand<TqelFooter>("F", 200, 100);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[R:0 R:90][R:0 F:90]", Layout());
}

TEST_F(EngineGroupsTest, AGroupKeptTogetherMovesWithItsOutlineItem) {
  TqelGroupHeader* header = Group("GH", 0, "G");
  header->SetKeepTogether(true);
  header->SetOutlineText("Data.\"G\"");
  DataRows(Keys({"a", "b", "b"}), 100);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[GH:0 R:10][GH:0 R:10 R:110]", Layout());
  EXPECT_EQ("a@0:0 b@1:0", Outline());
}

// Every item made inside a block that moves to the next page moves with it, by as much as the
// block's bands: the first item of its level, and each of several items of one level.
// A page change that fails while it moves a kept group ends the build with the group cut off its
// page; a build added to those pages later moves its own kept group alone, not the one cut before
// as well.
TEST_F(EngineGroupsTest, AKeptGroupCutOffByAFailedPageChangeIsNotPastedByALaterBuild) {
  Group("GH", 50, "G")->SetKeepTogether(true);
  AddMemo(DataRows(Keys({"a", "a", "a", "b", "b", "b", "b"}), 40), "[Line]");
  AddMemo(AddBand<TqelPageFooter>("PF", 280, 20), "pf");
  bool broken = true;
  report->SetOnBeforePrint(TqelBeforePrintEvent::FromFunction([&broken](TqelReportComponent* Sender) {
    if (broken && Sender->GetName() == "PF") throw Exception("broken");
  }));
  EXPECT_FALSE(report->BuildReport(true));
  const size_t failed = Placed().size();
  broken = false;
  ASSERT_TRUE(report->BuildReport(false)) << report->GetErrors()->GetText();
  const TPlacedPages placed = Placed();
  const String added = TextsOf(TPlacedPages(placed.begin() + std::ptrdiff_t(failed), placed.end()));
  ASSERT_TRUE(report->BuildReport(true)) << report->GetErrors()->GetText();
  EXPECT_EQ("GH=a R=1 R=2 R=3 PF=pf / GH=b R=1 R=2 R=3 R=4 PF=pf", Texts());
  EXPECT_EQ(Texts(), added);
}

TEST_F(EngineGroupsTest, EveryOutlineItemMadeInAMovedKeepBlockMovesWithIt) {
  struct Case {
    const char* Name;
    bool OuterOutline, OuterKept, InnerKept;
    double RowHeight;
    const char* Layout;
    const char* Outline;
  };
  const Case cases[] = {
      {"the first item of its level", true, false, true, 150, "[G1:0 G2:10 R:20 G1:170][G2:0 R:10][G2:0 R:10]",
       "a@0:0 x@0:10 b@0:170 y@1:0 z@2:0"},
      {"two groups in one block", false, true, false, 90, "[G1:0 G2:10 R:20][G1:0 G2:10 R:20 G2:110 R:120]",
       "x@0:10 y@1:10 z@1:110"},
      {"two groups in one block under a new item", true, true, false, 90,
       "[G1:0 G2:10 R:20][G1:0 G2:10 R:20 G2:110 R:120]", "a@0:0 x@0:10 b@1:0 y@1:10 z@1:110"},
  };
  for (const Case& c : cases) {
    SetUp();
    TqelGroupHeader* outer = Group("G1", 0, "G");
    outer->SetKeepTogether(c.OuterKept);
    if (c.OuterOutline) outer->SetOutlineText("Data.\"G\"");
    TqelGroupHeader* inner = Group("G2", 20, "V");
    inner->SetKeepTogether(c.InnerKept);
    inner->SetOutlineText("Data.\"V\"");
    DataRows({{"a", "x"}, {"b", "y"}, {"b", "z"}}, c.RowHeight);
    ASSERT_TRUE(Run()) << c.Name;
    EXPECT_EQ(c.Layout, Layout()) << c.Name;
    EXPECT_EQ(c.Outline, Outline()) << c.Name;
    TearDown();
  }
}

TEST_F(EngineGroupsTest, RowCountLimitsTheRowsOrMakesThemWithoutADataSet) {
  TqelMasterData* rows = DataRows(Keys({"a", "b", "c", "d", "e"}));
  rows->SetRowCount(3);
  AddMemo(rows, "[Line]");
  auto* counted = AddBand<TqelMasterData>("C", 150, 10);
  counted->SetRowCount(2);
  AddMemo(counted, "[Line]");
  ASSERT_TRUE(Run());
  EXPECT_EQ("R=1 R=2 R=3 C=1 C=2", Texts());
}

TEST_F(EngineGroupsTest, AMasterRowWithoutDetailRowsPrintsOnlyWhenAskedTo) {
  struct Case {
    Integer DetailRows;
    bool PrintIfDetailEmpty;
    const char* Layout;
  };
  const Case cases[] = {
      {2, false, "[H:0 M:10 D:20 D:30 M:40 D:50 D:60 F:70]"},
      {0, false, ""},
      {0, true, "[H:0 M:10 M:20 F:30]"},
  };
  for (const Case& c : cases) {
    SetUp();
    report->GetEngineOptions()->SetPrintIfEmpty(false);
    AddBand<TqelHeader>("H", 0, 10);
    auto* master = AddBand<TqelMasterData>("M", 20, 10);
    master->SetDataSet(AddNumbered("Masters", 2));
    master->SetPrintIfDetailEmpty(c.PrintIfDetailEmpty);
    AddBand<TqelFooter>("F", 40, 10);
    AddBand<TqelDetailData>("D", 60, 10)->SetDataSet(AddNumbered("Details", c.DetailRows));
    ASSERT_TRUE(Run());
    EXPECT_EQ(c.Layout, Layout()) << c.DetailRows << c.PrintIfDetailEmpty;
    TearDown();
  }
}

TEST_F(EngineGroupsTest, ACollapsedDrillDownGroupShowsOnlyItsHeader) {
  TqelGroupHeader* header = Group("GH", 0, "G");
  header->SetDrillDown(true);
  DataRows(Keys({"a", "a", "b"}));
  GroupFooter("GF", 200, "G");
  Engine()->GetDrillDownKeys()->Add("GH.2");
  ASSERT_TRUE(Run());
  EXPECT_EQ("[GH:0 GH:10 R:20 GF:30]", Layout());
  header->SetShowFooterIfDrillDown(true);
  Engine()->GetDrillDownKeys()->Clear();
  ASSERT_TRUE(Run());
  EXPECT_EQ("[GH:0 GF:10 GH:20 GF:30]", Layout().substr(Layout().rfind('[')));
}

TEST_F(EngineGroupsTest, AHeaderThatRepeatsIsPrintedAgainOnEveryNewPage) {
  for (bool reprint : {true, false}) {
    SetUp();
    AddBand<TqelHeader>("H", 0, 20)->SetReprintOnNewPage(reprint);
    DataRows(Keys({"a", "b", "c", "d"}), 100);
    ASSERT_TRUE(Run());
    EXPECT_EQ(reprint ? "[H:0 R:20 R:120][H:0 R:20 R:120]" : "[H:0 R:20 R:120][R:0 R:100]", Layout());
    TearDown();
  }
}

TEST_F(EngineGroupsTest, RowsStartingNewPagesLeaveTheFirstRowWhereItIs) {
  DataRows(Keys({"a", "b", "c"}))->SetStartNewPage(true);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[R:0][R:0][R:0]", Layout());
}

TEST_F(EngineGroupsTest, ARepeatedHeaderThatMovesToTheNextPageIsPrintedThereOnce) {
  // The header does not fit below the first band's rows; one of its rows fits below it.
  AddBand<TqelMasterData>("A", 0, 100)->SetDataSet(AddNumbered("First", 2));
  AddBand<TqelHeader>("H", 120, 150)->SetReprintOnNewPage(true);
  AddBand<TqelMasterData>("B", 300, 100)->SetDataSet(AddNumbered("Second", 2));
  ASSERT_TRUE(Run());
  EXPECT_EQ("[A:0 A:100][H:0 B:150][H:0 B:150]", Layout());
}

TEST_F(EngineGroupsTest, AHeaderPrintedWithAKeptRowRepeatsOnEveryLaterPage) {
  // The rows below the first band each keep together, the first with the header that repeats.
  AddBand<TqelMasterData>("A", 0, 10)->SetDataSet(AddNumbered("First", 1));
  AddBand<TqelHeader>("H", 50, 20)->SetReprintOnNewPage(true);
  DataRows(Keys({"a", "b", "c", "d", "e"}), 100)->SetKeepTogether(true);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[A:0 H:10 R:30 R:130][H:0 R:20 R:120][H:0 R:20]", Layout());
}

TEST_F(EngineGroupsTest, AGroupThatFailedToStartItsPageIsRepeatedByTheNextBuild) {
  // The second group starts a page; closing the page before it fails once. The next build still
  // repeats the first group's header on the page its rows run on to.
  TqelGroupHeader* header = Group("GH", 0, "G");
  header->SetStartNewPage(true);
  header->SetReprintOnNewPage(true);
  std::vector<std::vector<Variant>> keys(30, Keys({"a"}).front());
  keys.push_back(Keys({"b"}).front());
  TqelMasterData* rows = DataRows(keys);
  AddBand<TqelPageFooter>("PF", 250, 10);
  struct TFailing {
    TqelDataSet* Rows;
    bool Armed = true;
    void Fail(TqelReportComponent* Sender) {
      if (Armed && Sender->GetName() == "PF" && Rows->Value("G").AsString() == "b") throw Exception("broken");
    }
  } failing{rows->GetDataSet()};
  report->SetOnBeforePrint(TqelBeforePrintEvent(&failing, &TFailing::Fail));
  EXPECT_THROW(Run(), Exception);
  failing.Armed = false;
  Prepared()->Clear();
  ASSERT_TRUE(Run());
  String first = "[GH:0";
  for (Integer y = 10; y <= 280; y += 10) first += " R:" + IntToStr(y);
  EXPECT_EQ(first + " PF:290][GH:0 R:10 R:20 PF:290][GH:0 R:10 PF:290]", Layout());
}

}  // namespace
