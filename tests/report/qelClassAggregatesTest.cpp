// Totals over data bands: the calls found in footers before a run, the rows they collect, resets,
// running totals, keep blocks, columns of vertical bands, and the script's macro functions that
// read them back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ReportEngineTestSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestExpect.h"
#include "report/qelClassAggregates.h"

namespace {

// A design over an orders dataset whose rows the test gives: MasterData1 with a footer, a page
// footer and a summary, each holding text objects the tests fill.
class qelClassAggregatesTest : public TReportDesignTest {
protected:
  void SetUp() override {
    TReportDesignTest::SetUp();
    report->GetEngineOptions()->SetConvertNulls(false);
    orders = new TqelUserDataSet(report.get());
    orders->SetName("Orders");
    orders->GetFields()->SetText("amount\r\nsettled");
    orders->SetOnGetValue(TqelGetValueEvent(this, &qelClassAggregatesTest::OrderValue));
    report->GetDataSets()->Add()->SetDataSet(orders);
    band->SetDataSet(orders);
    footer = new TqelFooter(page);
    footer->SetName("Footer1");
    band->SetFooterBand(footer);
    page->GetMasterBands()->Add(band);
    list = std::make_unique<TqelAggregateList>(report.get());
  }
  void TearDown() override {
    list.reset();
    TReportDesignTest::TearDown();
  }
  void OrderValue(const String& Name, Variant& Value) { Value = Name == "amount" ? Amount : Settled; }

  TqelMemoView* AddMemo(TqelBand* Parent, const String& Text) {
    auto* memo = new TqelMemoView(Parent);
    memo->SetName("Memo" + IntToStr(++memos));
    memo->GetMemo()->SetText(Utf8ToWide(Text));
    return memo;
  }
  // Outputs one row of MasterData1 for each amount.
  void Rows(const std::vector<Variant>& Amounts, Integer Column = 0) {
    for (const Variant& amount : Amounts) {
      Amount = amount;
      list->AddValue(band, Column);
    }
  }
  Variant Total(const String& Name, const String& Expression, Integer Flags = 0, TqelBand* Parent = nullptr,
                Integer Column = 0) {
    return list->GetValue(Parent ? Parent : footer, Column, Name, Expression, nullptr, Flags);
  }
  std::vector<String> CallTexts() const {
    std::vector<String> texts;
    for (Integer i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetItems(i)->GetCallText());
    return texts;
  }

  TqelUserDataSet* orders = nullptr;
  TqelFooter* footer = nullptr;
  std::unique_ptr<TqelAggregateList> list;
  Variant Amount = Null();
  Variant Settled = Variant(false);
  int memos = 0;
};

const String kAmount = "Orders.\"amount\"";

TEST_F(qelClassAggregatesTest, RowsAccumulateAsEachFunctionSays) {
  AddMemo(footer,
          "[SUM(Orders.\"amount\")] [AVG(Orders.\"amount\")] [MIN(Orders.\"amount\")] [MAX(Orders.\"amount\")] "
          "[COUNT()]");
  list->AddAggregates(page);
  ASSERT_EQ(list->GetCount(), 5);
  struct TCase {
    const char* Name;
    std::vector<Variant> Rows;
    Variant Expected;
  };
  const Variant null = Null();
  const TCase cases[] = {
      // Null rows are skipped: the sum starts with the first value, AVG divides by the values.
      {"SUM", {null, Variant(2), null, Variant(3.5)}, Variant(5.5)},
      {"AVG", {null, Variant(2), null, Variant(4)}, Variant(3)},
      {"MIN", {Variant(7), null, Variant(-2), Variant(5)}, Variant(-2)},
      {"MAX", {Variant(7), null, Variant(-2), Variant(9)}, Variant(9)},
      {"COUNT", {null, Variant(2), null}, Variant(3)},
      // Nothing, or only Null, shows 0.
      {"AVG", {}, Variant(0)},
      {"SUM", {null, null}, Variant(0)},
      {"MAX", {}, Variant(0)},
  };
  for (const TCase& c : cases) {
    list->ResetAll();
    Rows(c.Rows);
    const String expression = String(c.Name) == "COUNT" ? String() : kAmount;
    EXPECT_TRUE(Total(c.Name, expression) == c.Expected) << c.Name << " gave " << VarToStr(Total(c.Name, expression));
  }
}

TEST_F(qelClassAggregatesTest, ABooleanSummedCountsTheTrueRows) {
  AddMemo(footer, "[SUM(Orders.\"settled\")]");
  list->AddAggregates(page);
  for (bool settled : {false, true, true, false, true}) {
    Settled = Variant(settled);
    list->AddValue(band, 0);
  }
  EXPECT_EQ(Total("SUM", "Orders.\"settled\"").AsInteger(), 3);
}

TEST_F(qelClassAggregatesTest, ARunningTotalGoesOnAcrossResetsUntilAllAreReset) {
  AddMemo(footer, "[SUM(Orders.\"amount\")] [SUM(Orders.\"amount\", MasterData1, 2)]");
  list->AddAggregates(page);
  Rows({Variant(1), Variant(2)});
  list->Reset(footer);
  Rows({Variant(10)});
  EXPECT_EQ(Total("SUM", kAmount).AsInteger(), 10);
  EXPECT_EQ(Total("SUM", kAmount, 2).AsInteger(), 13);
  list->ResetAll();
  EXPECT_EQ(Total("SUM", kAmount, 2).AsInteger(), 0);
  // Resetting the totals of another band leaves these alone.
  Rows({Variant(4)});
  list->Reset(band);
  EXPECT_EQ(Total("SUM", kAmount).AsInteger(), 4);
}

TEST_F(qelClassAggregatesTest, AnInvisibleBandCountsOnlyWithFlagBitZero) {
  AddMemo(footer, "[COUNT(MasterData1)] [COUNT(MasterData1, 1)]");
  list->AddAggregates(page);
  band->SetVisible(false);
  Rows({Variant(1), Variant(2)});
  EXPECT_EQ(Total("COUNT", "").AsInteger(), 0);
  EXPECT_EQ(Total("COUNT", "", 1).AsInteger(), 2);
}

TEST_F(qelClassAggregatesTest, UndoTakesBackTheLastRow) {
  AddMemo(footer, "[SUM(Orders.\"amount\")]");
  list->AddAggregates(page);
  Rows({Variant(1), Variant(2)});
  list->UndoLast(band);
  EXPECT_EQ(Total("SUM", kAmount).AsInteger(), 1);
  Rows({Variant(5)});
  EXPECT_EQ(Total("SUM", kAmount).AsInteger(), 6);
}

TEST_F(qelClassAggregatesTest, PageFooterTotalsCountKeptRowsWhereTheBlockEnds) {
  auto* pageFooter = new TqelPageFooter(page);
  AddMemo(pageFooter, "[SUM(Orders.\"amount\")]");
  AddMemo(footer, "[SUM(Orders.\"amount\")]");
  list->AddAggregates(page);
  Rows({Variant(1)});
  list->StartKeep();
  Rows({Variant(2), Variant(3)});
  // The block moves to the next page: the page printed so far shows only the row before it.
  EXPECT_EQ(Total("SUM", kAmount, 0, pageFooter).AsInteger(), 1);
  EXPECT_EQ(Total("SUM", kAmount).AsInteger(), 6);
  list->Reset(pageFooter);
  list->EndKeep();
  EXPECT_EQ(Total("SUM", kAmount, 0, pageFooter).AsInteger(), 5);
}

TEST_F(qelClassAggregatesTest, VerticalColumnsCollectApartHoweverManyThereAre) {
  AddMemo(footer, "[SUM(Orders.\"amount\")] [COUNT()]");
  list->AddAggregates(page);
  Rows({Variant(1), Variant(2)}, 3);
  Rows({Variant(5)}, 1500);
  EXPECT_EQ(Total("SUM", kAmount, 0, nullptr, 3).AsInteger(), 3);
  EXPECT_EQ(Total("COUNT", "", 0, nullptr, 3).AsInteger(), 2);
  EXPECT_EQ(Total("SUM", kAmount, 0, nullptr, 1500).AsInteger(), 5);
  EXPECT_EQ(Total("SUM", kAmount, 0, nullptr, 7).AsInteger(), 0);
  // Rows outside the columns (a row of cells itself) add up apart, read outside the columns.
  Rows({Variant(10), Variant(20)});
  EXPECT_EQ(Total("SUM", kAmount).AsInteger(), 30);
  EXPECT_EQ(Total("SUM", kAmount, 0, nullptr, 3).AsInteger(), 3);
}

TEST_F(qelClassAggregatesTest, CallsAreFoundInTheBandsThatShowTotals) {
  auto* header = new TqelHeader(page);
  band->SetHeaderBand(header);
  auto* child = new TqelChild(page);
  footer->SetChild(child);
  auto* groupHeader = new TqelGroupHeader(page);
  auto* groupFooter = new TqelGroupFooter(page);
  groupHeader->SetFooterBand(groupFooter);
  groupHeader->GetSubBands()->Add(groupHeader);
  band->SetFirstGroup(groupHeader);
  auto* detail = new TqelDetailData(page);
  detail->SetName("DetailData1");
  auto* detailFooter = new TqelFooter(page);
  detail->SetFooterBand(detailFooter);
  band->GetSubBands()->Add(detail);
  auto* pageFooter = new TqelPageFooter(page);
  auto* summary = new TqelReportSummary(page);
  auto* columnFooter = new TqelColumnFooter(page);
  AddMemo(header, "[SUM(1)]");
  AddMemo(band, "[SUM(2)]");
  AddMemo(footer, "[SUM(3)]");
  AddMemo(child, "[SUM(4)]");
  AddMemo(groupFooter, "[SUM(5)]");
  AddMemo(detailFooter, "[SUM(6)]");
  AddMemo(pageFooter, "[SUM(7)]");
  AddMemo(summary, "[SUM(8)]");
  AddMemo(columnFooter, "[SUM(9)]");
  TqelMemoView* noExpressions = AddMemo(footer, "[SUM(10)]");
  noExpressions->SetAllowExpressions(false);
  AddMemo(footer, "<SUM(11)> [SUM(12)]")->SetExpressionDelimiters("<,>");
  list->AddAggregates(page);
  EXPECT_EQ(CallTexts(),
            (std::vector<String>{"SUM(3)", "SUM(11)", "SUM(4)", "SUM(5)", "SUM(6)", "SUM(7)", "SUM(9)", "SUM(8)"}));
  // Each call falls back to the data band whose footer holds it.
  EXPECT_EQ(list->GetItems(4)->GetBand(), detail);
  EXPECT_EQ(list->GetItems(5)->GetBand(), band);
  EXPECT_EQ(list->GetItems(2)->GetParentBand(), child);
  EXPECT_TRUE(list->GetItems(5)->IsPageFooter());
  EXPECT_FALSE(list->GetItems(0)->IsPageFooter());
  EXPECT_EQ(list->GetItems(0)->GetMemoName(), "Memo3");
}

TEST_F(qelClassAggregatesTest, APageWithoutDataBandsHasNoPageTotals) {
  page->GetMasterBands()->Clear();
  AddMemo(new TqelPageFooter(page), "[SUM(1)]");
  list->AddAggregates(page);
  EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(qelClassAggregatesTest, ExpressionsAreWalkedForCallsAndVariablesAreFollowed) {
  report->GetVariables()->SetVariable("Total", Variant(String("SUM(<Orders.\"amount\">) * 2")));
  report->GetVariables()->SetVariable("Nested", Variant(String("1 + Total")));
  // Variables that name each other, each more than once, end the scan instead of recursing for
  // ever (or for twice as long at every level).
  report->GetVariables()->SetVariable("Ping", Variant(String("Pong + Pong + COUNT()")));
  report->GetVariables()->SetVariable("Pong", Variant(String("Ping * Ping")));
  struct TCase {
    const char* Text;
    std::vector<String> Calls;
  };
  const TCase cases[] = {
      {"[Total]", {"SUM(<Orders.\"amount\">)"}},
      {"[Nested / 3]", {"SUM(<Orders.\"amount\">)"}},
      {"[Ping]", {"COUNT()"}},
      {"[Total + Total]", {"SUM(<Orders.\"amount\">)"}},
      {"[IIF(count(x) > 0, max ( a ), 'SUM(1)')]", {"count(x)"}},
      {"[(avg(b)+MIN(c))]", {"avg(b)", "MIN(c)"}},
      {"[<Orders.\"SUM(amount)\">]", {}},
      {"[\xE5\x90\x88\xE8\xAE\xA1SUM(1) SUMX(1) 2SUM(3)]", {"SUM(3)"}},
      {"[SUM(IIF(a, (1), 2), MasterData1) + COUNT]", {"SUM(IIF(a, (1), 2), MasterData1)"}},
      {"[SUM(open]", {"SUM(open"}},
  };
  for (const TCase& c : cases) {
    list->Clear();
    footer->Clear();
    AddMemo(footer, c.Text);
    list->AddAggregates(page);
    EXPECT_EQ(CallTexts(), c.Calls) << c.Text;
  }
}

TEST_F(qelClassAggregatesTest, ArgumentsAreSplitAtCommasOutsideSingleQuotes) {
  auto* other = new TqelMasterData(page);
  other->SetName("MasterData2");
  struct TCase {
    const char* Text;
    const char* Expression;
    TqelDataBand* Band;
    bool CountInvisible, RunningTotal;
    TqelAggregateKind Kind;
  };
  const TCase cases[] = {
      {"[SUM(Orders.\"a\")]", "Orders.\"a\"", band, false, false, akSum},
      {"[avg( x , MasterData2 , 3 )]", "x", other, true, true, akAvg},
      {"[MAX(x, NoSuchBand, 1)]", "x", band, true, false, akMax},
      {"[MIN(x, Footer1)]", "x", band, false, false, akMin},
      // A double-quoted comma splits the arguments there; a single-quoted one does not.
      {"[SUM(Orders.\"a,b\")]", "Orders.\"a", band, false, false, akSum},
      {"[SUM(Copy('a,b', 1, 1), MasterData2)]", "Copy('a,b', 1, 1)", other, false, false, akSum},
      {"[COUNT(MasterData2, 2)]", "", other, false, true, akCount},
  };
  for (const TCase& c : cases) {
    list->Clear();
    footer->Clear();
    AddMemo(footer, c.Text);
    list->AddAggregates(page);
    ASSERT_EQ(list->GetCount(), 1) << c.Text;
    const TqelAggregateItem* item = list->GetItems(0);
    EXPECT_EQ(item->GetExpression(), c.Expression) << c.Text;
    EXPECT_EQ(item->GetBand(), c.Band) << c.Text;
    EXPECT_EQ(item->IsCountInvisible(), c.CountInvisible) << c.Text;
    EXPECT_EQ(item->IsRunningTotal(), c.RunningTotal) << c.Text;
    EXPECT_EQ(item->GetKind(), c.Kind) << c.Text;
  }
}

TEST_F(qelClassAggregatesTest, FlagsThatAreNoNumberAreAnError) {
  AddMemo(footer, "[SUM(x, MasterData1, many)]");
  EXPECT_THROW(list->AddAggregates(page), EConvertError);
}

TEST_F(qelClassAggregatesTest, ACallIsMatchedByItsBandFunctionExpressionAndFlags) {
  auto* other = new TqelMasterData(page);
  other->SetName("MasterData2");
  AddMemo(footer, "[SUM( Orders.\"amount\" , MasterData1, 1)] [SUM(Orders.\"amount\")]");
  list->AddAggregates(page);
  band->SetVisible(false);
  Rows({Variant(4), Variant(6)});
  EXPECT_EQ(list->GetValue(footer, 0, "SUM", " orders.\"AMOUNT\" ", band, 1).AsInteger(), 10);
  EXPECT_EQ(list->GetValue(footer, 0, "SUM", kAmount, nullptr, 1).AsInteger(), 10);
  EXPECT_EQ(list->GetValue(footer, 0, "SUM", kAmount, nullptr, 0).AsInteger(), 0);
  EXPECT_TRUE(VarIsNull(list->GetValue(footer, 0, "SUM", kAmount, other, 1)));
  EXPECT_TRUE(VarIsNull(list->GetValue(footer, 0, "AVG", kAmount, nullptr, 1)));
  EXPECT_TRUE(VarIsNull(list->GetValue(band, 0, "SUM", kAmount, nullptr, 1)));
  EXPECT_TRUE(VarIsNull(list->GetValue(footer, 0, "SUM", "Orders.\"other\"", nullptr, 1)));
}

TEST_F(qelClassAggregatesTest, ARowErrorNamesTheTextObject) {
  AddMemo(footer, "[SUM(1 +)]");
  ASSERT_TRUE(report->PrepareScript());
  list->AddAggregates(page);
  EXPECT_RAISES_CONTAINING(list->AddValue(band, 0), Exception, "Memo1: ");
}

// The script's macro functions pass the call to the engine: the expression as written, the band
// and flags evaluated where the call runs.
TEST_F(qelClassAggregatesTest, MacroFunctionsAskTheEngine) {
  ASSERT_TRUE(report->PrepareScript());
  TTestEngine* engine = TestEngineOf(report.get());
  engine->AggregateResult = Variant(42);
  EXPECT_EQ(report->Calc("SUM(<Orders.\"amount\">, MasterData1, 1 + 2) + 1").AsInteger(), 43);
  report->Calc("AVG( <Orders.\"amount\"> * 2 )");
  report->Calc("COUNT(MasterData1)");
  report->Calc("COUNT()");
  report->Calc("MAX(Value, 0, 2)");
  // A total the engine does not know shows 0.
  engine->AggregateResult = Null();
  EXPECT_EQ(report->Calc("COUNT()").AsInteger(), 0);
  // Arguments left out are the declared defaults again, not those of the call before.
  report->Calc("SUM(Value)");
  EXPECT_EQ(engine->AggregateCalls,
            (std::vector<String>{"SUM|<Orders.\"amount\">|MasterData1|3", "AVG|<Orders.\"amount\"> * 2||0",
                                 "COUNT||MasterData1|0", "COUNT|||0", "MAX|Value||2", "COUNT|||0", "SUM|Value||0"}));
}

}  // namespace
