// The field rules on order lines, run on datasets built in code the way the data module binds
// them: a change of the edited column runs the rule on its row.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "application/U_data.h"
#include "tests/application/AppFixture.h"

namespace {

using Rule = void (*)(TDataSet*);

void BindRule(TDataSet* lines, const char* field, Rule rule) {
  lines->FieldByName(field)->SetOnChange(
      TFieldNotifyEvent::FromFunction([rule](TField* sender) { rule(sender->GetDataSet()); }));
}

using Quantity = std::optional<double>;

Variant ValueOf(Quantity q) { return q ? Variant(*q) : Null(); }

}  // namespace

class FieldRulesTest : public AppFixture {
protected:
  void SetUp() override {
    AppFixture::SetUp();
    conn = Connect(PreparedDatabase());
  }
  // One saved line with the given values, open in a query over the table.
  TADOQuery* Line(Quantity sent, Quantity first, Quantity second, Quantity third) {
    conn->Execute("delete from 外协件加工统计表");
    TADOQuery* lines = Query(conn, "select * from 外协件加工统计表 where (not 制表人='') order by 编号,序号");
    lines->Append();
    lines->FieldByName("编号")->SetAsString("202403051");
    lines->FieldByName("制表人")->SetAsString("超级用户");
    lines->FieldByName("数量")->SetValue(ValueOf(sent));
    lines->FieldByName("1st到货数量")->SetValue(ValueOf(first));
    lines->FieldByName("2nd到货数量")->SetValue(ValueOf(second));
    lines->FieldByName("3rd到货数量")->SetValue(ValueOf(third));
    lines->Post();
    return lines;
  }
  TADOConnection* conn = nullptr;
};

TEST_F(FieldRulesTest, OrderLineTotalsFollowQuantityAndPrice) {
  struct Case {
    Quantity quantity, price;  // the line as saved
    const char* edited;
    Quantity value;  // the new value of the edited column
    Quantity total, remaining;
  };
  const Case cases[] = {
      {10, 2.5, "数量", 12, 30, 12},
      {4, 2.5, "单价", 3, 12, 4},
      {3, 0.1, "数量", 7, 0.7, 7},
      {0.333, 2, "单价", 1.25, 0.42, 0.333},  // the total keeps two decimals
      {5, std::nullopt, "数量", 6, std::nullopt, 6},
      {5, 2, "数量", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& k : cases) {
    TADOQuery* lines = Line(k.quantity, 0, 0, 0);
    lines->Edit();
    lines->FieldByName("单价")->SetValue(ValueOf(k.price));
    lines->Post();
    BindRule(lines, "数量", UpdateLineTotals);
    BindRule(lines, "单价", UpdateLineTotals);

    lines->Edit();
    lines->FieldByName(k.edited)->SetValue(ValueOf(k.value));
    EXPECT_EQ(lines->GetState(), dsEdit);
    lines->Post();
    TADOQuery* saved = Query(conn, "select * from 外协件加工统计表");
    auto expectValue = [&](const char* name, Quantity expected) {
      TField* f = saved->FieldByName(name);
      if (!expected) {
        EXPECT_TRUE(f->IsNull()) << k.edited << " " << name;
      } else {
        EXPECT_NEAR(f->GetAsFloat(), *expected, 1e-9) << k.edited << " " << name;
      }
    };
    expectValue("总价", k.total);
    expectValue("剩余累计", k.remaining);
  }
}

TEST_F(FieldRulesTest, ArrivalRuleKeepsTotalsStatesAndTheSettledFlag) {
  struct Case {
    Quantity sent, first, second, third;  // the line as saved
    const char* edited;
    double value;
    double arrived, remaining;
    const char* state;
    bool settled;
    size_t warnings;
  };
  const Case cases[] = {
      {10, 6, 0, 0, "2nd到货数量", 4, 10, 0, "是", true, 0},
      {10, 6, 0, 0, "2nd到货数量", 5, 11, -1, "是", false, 1},
      {10, 6, 3, 0, "3rd到货数量", 4, 13, -3, "是", false, 1},
      {10, 3, 0, 0, "1st到货数量", 0, 0, 10, "否", false, 0},
      {10, std::nullopt, std::nullopt, std::nullopt, "3rd到货数量", 2, 2, 8, "是", false, 0},
      {0, 0, 0, 0, "1st到货数量", 0, 0, 0, "否", true, 0},
      // The sums are kept as they are; only the rounding of doubles counts as equal.
      {0.3, 0.1, 0, 0, "2nd到货数量", 0.2, 0.3, 0, "是", true, 0},
      {1, 0.7, 0.1, 0, "3rd到货数量", 0.2, 1, 0, "是", true, 0},
      {1000000, 333333.3, 333333.3, 0, "3rd到货数量", 333333.4, 1000000, 0, "是", true, 0},
      {1234567.891, 1234567.89, 0, 0, "2nd到货数量", 0.001, 1234567.891, 0, "是", true, 0},
      {10, 0, 0, 0, "1st到货数量", 9.9999996, 9.9999996, 0.0000004, "是", false, 0},
      {10, 0, 0, 0, "1st到货数量", 10.0000004, 10.0000004, -0.0000004, "是", false, 1},
      {1000000, 0, 0, 0, "1st到货数量", 999999.9999, 999999.9999, 0.0001, "是", false, 0},
      {0.3, 0.1, 0.1, 0, "3rd到货数量", 0.1000001, 0.3000001, -0.0000001, "是", false, 1},
  };
  for (const Case& k : cases) {
    ShownMessages().clear();
    TADOQuery* lines = Line(k.sent, k.first, k.second, k.third);
    for (const char* field : {"1st到货数量", "2nd到货数量", "3rd到货数量"}) BindRule(lines, field, UpdateArrivals);
    int posts = 0;
    lines->SetAfterPost(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { ++posts; }));

    lines->Edit();
    lines->FieldByName(k.edited)->SetAsFloat(k.value);
    // The rule wrote nothing: it left the row in edit state, and the screen's one post writes it.
    EXPECT_EQ(posts, 0) << k.edited << " " << k.value;
    EXPECT_EQ(lines->GetState(), dsEdit);
    lines->Post();
    EXPECT_EQ(posts, 1);

    TADOQuery* saved = Query(conn, "select * from 外协件加工统计表");
    EXPECT_NEAR(saved->FieldByName("累计到货数量")->GetAsFloat(), k.arrived, 1e-12 * (1 + k.arrived));
    const double remaining = saved->FieldByName("剩余累计")->GetAsFloat();
    EXPECT_NEAR(remaining, k.remaining, 1e-12 * (1 + k.arrived)) << k.edited << " " << k.value;
    // A settled line has nothing outstanding, not the rounding of the sum.
    if (k.settled) {
      EXPECT_EQ(remaining, 0.0) << k.edited << " " << k.value;
    }
    EXPECT_EQ(saved->FieldByName("到货状况")->GetAsString(), k.state);
    EXPECT_EQ(saved->FieldByName("两清状况")->GetAsBoolean(), k.settled);
    EXPECT_NEAR(saved->FieldByName(k.edited)->GetAsFloat(), k.value, 1e-9);
    ASSERT_EQ(ShownMessages().size(), k.warnings) << k.edited << " " << k.value;
    if (k.warnings) {
      EXPECT_EQ(ShownMessages()[0].Text, "累计到货数量>总数量，请确定数据！！！");
      EXPECT_EQ(ShownMessages()[0].Caption, "提示");
      EXPECT_EQ(ShownMessages()[0].Flags, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
  }
}

// A post that fails stores nothing of the arrival, not even its totals, and keeps the line as
// entered, to be posted again.
TEST_F(FieldRulesTest, AFailingPostStoresNothingOfTheArrival) {
  TADOQuery* lines = Line(10, 0, 0, 0);
  BindRule(lines, "1st到货数量", UpdateArrivals);
  lines->Edit();
  lines->FieldByName("1st到货数量")->SetAsFloat(12);
  ASSERT_EQ(ShownMessages().size(), 1u) << "the warning, before anything is written";
  lines->SetBeforePost(TDataSetNotifyEvent::FromFunction([](TDataSet*) { throw EDatabaseError("disk full"); }));
  EXPECT_THROW(lines->Post(), EDatabaseError);
  EXPECT_EQ(lines->GetState(), dsEdit);
  EXPECT_EQ(lines->FieldByName("累计到货数量")->GetAsFloat(), 12);
  TADOQuery* saved = Query(conn, "select * from 外协件加工统计表");
  EXPECT_EQ(saved->FieldByName("1st到货数量")->GetAsFloat(), 0);
  EXPECT_TRUE(saved->FieldByName("累计到货数量")->IsNull());
  EXPECT_TRUE(saved->FieldByName("到货状况")->IsNull());

  lines->SetBeforePost({});
  lines->Post();
  saved->Requery();
  EXPECT_EQ(saved->FieldByName("累计到货数量")->GetAsFloat(), 12);
  EXPECT_EQ(saved->FieldByName("剩余累计")->GetAsFloat(), -2);
  EXPECT_EQ(saved->FieldByName("到货状况")->GetAsString(), "是");
  EXPECT_EQ(ShownMessages().size(), 1u);
}

TEST_F(FieldRulesTest, PlannedTotalFollowsPlannedPriceAndRemainingQuantity) {
  struct Case {
    Quantity remaining, price;
    const char* edited;
    Quantity value;
    Quantity total;
  };
  const Case cases[] = {
      {8, 0, "计划单价", 2.5, 20},
      {8, 2.5, "剩余累计", 4, 10},
      {8, 2.5, "计划单价", std::nullopt, std::nullopt},
  };
  for (const Case& k : cases) {
    TADOQuery* lines = Line(10, 2, 0, 0);
    lines->Edit();
    lines->FieldByName("剩余累计")->SetValue(ValueOf(k.remaining));
    lines->FieldByName("计划单价")->SetValue(ValueOf(k.price));
    lines->Post();
    BindRule(lines, "计划单价", UpdatePlannedTotal);
    BindRule(lines, "剩余累计", UpdatePlannedTotal);

    lines->Edit();
    lines->FieldByName(k.edited)->SetValue(ValueOf(k.value));
    EXPECT_EQ(lines->GetState(), dsBrowse);  // posted by the rule
    TField* total = Query(conn, "select * from 外协件加工统计表")->FieldByName("计划总价");
    if (k.total) {
      EXPECT_DOUBLE_EQ(total->GetAsFloat(), *k.total) << k.edited;
    } else {
      EXPECT_TRUE(total->IsNull()) << k.edited;
    }
  }
}
