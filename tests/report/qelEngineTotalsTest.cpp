// Totals over rows as the engine collects them: footers and group footers, page footers with
// rows a kept footer takes to the next page, running totals, rows of an invisible band.

#include "EngineTestSupport.h"

namespace {

class EngineTotalsTest : public TEngineTest {
protected:
  bool BuildWithScript() {
    report->GetScriptText()->SetText("begin\r\nend.");
    return report->PrepareScript() && Run();
  }
};

std::vector<std::vector<Variant>> GroupValues(std::initializer_list<std::pair<const char*, Integer>> Rows) {
  std::vector<std::vector<Variant>> values;
  for (const auto& [g, v] : Rows) values.push_back({Variant(String(g)), Variant(v)});
  return values;
}

TEST_F(EngineTotalsTest, GroupFootersTotalTheirGroupAndRunningTotalsGoOn) {
  auto* header = AddBand<TqelGroupHeader>("GH", 0, 10);
  header->SetCondition("Data.\"G\"");
  DataRows(GroupValues({{"a", 1}, {"a", 2}, {"b", 4}}));
  AddMemo(AddBand<TqelGroupFooter>("GF", 200, 10), "[SUM(<Data.\"V\">)] [COUNT()] [SUM(<Data.\"V\">, R, 2)]");
  AddMemo(AddBand<TqelFooter>("F", 150, 10), "[SUM(<Data.\"V\">)] [AVG(<Data.\"V\">)] [MAX(<Data.\"V\">)]");
  ASSERT_TRUE(BuildWithScript()) << report->GetErrors()->GetText();
  EXPECT_EQ("GF=3 2 3 GF=4 1 7 F=7 2.33333333333333 4", Texts());
}

TEST_F(EngineTotalsTest, RowsAKeptFooterTakesToTheNextPageCountOnThatPage) {
  TqelMasterData* rows = DataRows(GroupValues({{"a", 1}, {"a", 10}, {"a", 100}}), 90);
  rows->SetKeepFooter(true);
  AddMemo(AddBand<TqelFooter>("F", 150, 100), "[SUM(<Data.\"V\">)]");
  AddMemo(AddBand<TqelPageFooter>("PF", 280, 20), "[SUM(<Data.\"V\">)]");
  ASSERT_TRUE(BuildWithScript()) << report->GetErrors()->GetText();
  EXPECT_EQ("[R:0 R:90 PF:280][R:0 F:90 PF:280]", Layout());
  EXPECT_EQ("PF=11 / F=111 PF=100", Texts());
}

// Whatever keeps rows together, every total counts the rows printed in its range: each page
// footer those of its page, each group footer those of its group and the footer all three. The
// rows are tall enough that the last row, its child, group footer or footer needs the next page.
TEST_F(EngineTotalsTest, EveryTotalCountsTheRowsPrintedInItsRangeHoweverRowsAreKept) {
  enum TGroup { gNone, gGroup, gKeptGroup };
  for (double rowHeight : {70.0, 75.0, 175.0})
    for (TGroup group : {gNone, gGroup, gKeptGroup})
      for (Integer keeps = 0; keeps < 8; ++keeps) {
        const bool keepFooter = keeps & 1, keepTogether = keeps & 2, keepChild = keeps & 4;
        const String name = "rows " + FloatToStr(rowHeight) + " group " + IntToStr(group) + " KeepFooter " +
                            IntToStr(keepFooter) + " KeepTogether " + IntToStr(keepTogether) + " KeepChild " +
                            IntToStr(keepChild);
        SetUp();
        if (group != gNone) {
          auto* header = AddBand<TqelGroupHeader>("GH", 0, 10);
          header->SetCondition("Data.\"G\"");
          header->SetKeepTogether(group == gKeptGroup);
          AddMemo(AddBand<TqelGroupFooter>("GF", 140, 10), "[SUM(<Data.\"V\">)]");
        }
        TqelMasterData* rows = DataRows(GroupValues({{"a", 1}, {"a", 10}, {"b", 100}}), rowHeight);
        AddMemo(rows, "[Data.\"V\"]");
        rows->SetKeepFooter(keepFooter);
        rows->SetKeepTogether(keepTogether);
        rows->SetKeepChild(keepChild);
        rows->SetChild(AddBand<TqelChild>("C", 120, 10));
        AddMemo(AddBand<TqelFooter>("F", 160, 100), "[SUM(<Data.\"V\">)]");
        AddMemo(AddBand<TqelPageFooter>("PF", 280, 20), "[SUM(<Data.\"V\">)]");
        ASSERT_TRUE(BuildWithScript()) << name << ": " << report->GetErrors()->GetText();
        String footers;
        for (const std::vector<TPlacedBand>& onPage : Placed()) {
          Integer printed = 0;
          for (const TPlacedBand& band : onPage) {
            if (band.Name == "R")
              printed += StrToInt(band.Texts);
            else if (band.Name == "PF")
              EXPECT_EQ(IntToStr(printed), band.Texts) << name << ": " << Layout();
            else if (!band.Texts.empty())
              footers += band.Name + "=" + band.Texts + " ";
          }
        }
        EXPECT_EQ(group == gNone ? "F=111 " : "GF=11 GF=100 F=111 ", footers) << name << ": " << Layout();
        TearDown();
      }
}

TEST_F(EngineTotalsTest, AnInvisibleBandCountsOnlyWhenTheCallAsks) {
  TqelMasterData* rows = DataRows(GroupValues({{"a", 1}, {"a", 2}}));
  rows->SetVisible(false);
  AddMemo(AddBand<TqelFooter>("F", 150, 10), "[SUM(<Data.\"V\">)] [SUM(<Data.\"V\">, R, 1)]");
  ASSERT_TRUE(BuildWithScript()) << report->GetErrors()->GetText();
  EXPECT_EQ("F=0 3", Texts());
}

TEST_F(EngineTotalsTest, TheSecondPassStartsItsTotalsAgain) {
  report->GetEngineOptions()->SetDoublePass(true);
  DataRows(GroupValues({{"a", 1}, {"a", 2}}));
  AddMemo(AddBand<TqelReportSummary>("S", 150, 10), "[SUM(<Data.\"V\">, R, 2)]");
  ASSERT_TRUE(BuildWithScript()) << report->GetErrors()->GetText();
  EXPECT_EQ("S=3", Texts());
}

}  // namespace
