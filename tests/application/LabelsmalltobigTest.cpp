#include <gtest/gtest.h>

#include <memory>

#include "application/Labelsmalltobig.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TypInfo.h"

TEST(Labelsmalltobig, ANewLabelShowsZeroYuan) {
  TLabelsmalltobig label(nullptr);
  EXPECT_EQ(label.GetCaption(), "零元整");
  EXPECT_EQ(label.Getsmallmoney(), 0);
}

TEST(Labelsmalltobig, TheAmountShowsInCapitals) {
  TLabelsmalltobig label(nullptr);
  label.Setsmallmoney(12.34);
  EXPECT_EQ(label.GetCaption(), "壹拾贰元叁角肆分");
  EXPECT_EQ(label.Getbigmoney2(), "壹拾贰元叁角肆分");
  label.SetCaption("x");
  EXPECT_EQ(label.Getbigmoney1(), "壹拾贰元叁角肆分");
  EXPECT_EQ(label.GetCaption(), "壹拾贰元叁角肆分");  // reading bigmoney1 shows it again
  EXPECT_EQ(label.smalltobig(10.5), "壹拾元零伍角整");
  EXPECT_EQ(label.smalltobig2(10), "壹拾零元零角零分");
}

TEST(Labelsmalltobig, PublishedAmountIsReadFromADescription) {
  EXPECT_EQ(GetClass("TLabelsmalltobig"), TLabelsmalltobig::StaticClass());
  std::unique_ptr<TComponent> label(
      CreateComponentFromText("object Labelsmalltobig1: TLabelsmalltobig\n  smallmoney = 5003\nend\n", nullptr));
  EXPECT_EQ(static_cast<TLabelsmalltobig*>(label.get())->GetCaption(), "伍仟零叁元整");
  EXPECT_EQ(GetStrProp(label.get(), "bigmoney2"), "伍仟零佰零拾叁元零角零分");
  EXPECT_THROW(SetStrProp(label.get(), "bigmoney1", "x"), EPropertyError);
}
