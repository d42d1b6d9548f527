#include <gtest/gtest.h>

#include <utility>

#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/Variant.h"
#include "platform/testing/TestExpect.h"

namespace {

// The decimal point of the English conventions, whatever the machine's.
class VariantFMTBcdTest : public ::testing::Test {
protected:
  void SetUp() override { saved_ = FormatSettings; FormatSettings = GetLocaleFormatSettings("en_US"); }
  void TearDown() override { FormatSettings = saved_; }

private:
  TFormatSettings saved_;
};

Variant Bcd(const char* text) { return VarFMTBcdCreate(StrToBcd(text)); }

TEST_F(VariantFMTBcdTest, HoldsItsRecordAndNamesItsType) {
  const Variant v = Bcd("-1234.5678");
  EXPECT_EQ(VarType(v), varFMTBcd);
  EXPECT_EQ(VarTypeAsText(varFMTBcd), "FMTBcd");
  EXPECT_FALSE(VarIsNumeric(v));
  EXPECT_FALSE(VarIsStr(v));
  EXPECT_EQ(BcdToStr(VarToBcd(v)), "-1234.5678");
}

TEST_F(VariantFMTBcdTest, CopiesMovesAndAssignmentsKeepValuesApart) {
  Variant a = Bcd("1.5");
  Variant b = a;
  b = VarNeg(b);
  EXPECT_EQ(a.AsString(), "1.5");
  EXPECT_EQ(b.AsString(), "-1.5");
  Variant moved = std::move(b);
  EXPECT_TRUE(VarIsEmpty(b));  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(moved.AsString(), "-1.5");
  for (const Variant& next : {Variant("s"), Bcd("2"), Variant(2.5), Bcd("3"), VarArrayOf({1}), Bcd("4")}) {
    moved = next;
    EXPECT_EQ(VarType(moved), VarType(next));
  }
  EXPECT_EQ(moved.AsString(), "4");
  const Variant& self = moved;
  moved = self;
  EXPECT_EQ(moved.AsString(), "4");
}

TEST_F(VariantFMTBcdTest, ConvertsToEveryScalar) {
  const Variant v = Bcd("12.5");
  EXPECT_EQ(v.AsString(), "12.5");
  EXPECT_EQ(v.AsWideString(), u"12.5");
  EXPECT_EQ(v.AsDouble(), 12.5);
  EXPECT_EQ(v.AsCurrency().GetRaw(), 125000);
  EXPECT_EQ(v.AsInteger(), 12) << "halves to even, as a Double does";
  EXPECT_TRUE(v.AsBoolean());
  EXPECT_FALSE(Bcd("0").AsBoolean());
  EXPECT_EQ(v.AsDateTime(), 12.5);
  EXPECT_EQ(VarType(VarAsType(v, varCurrency)), varCurrency);
  EXPECT_EQ(VarToStr(VarAsType(v, varString)), "12.5");
}

TEST_F(VariantFMTBcdTest, EveryScalarConvertsToIt) {
  const struct {
    Variant from;
    const char* text;
  } cases[] = {
      {Variant(), "0"},
      {Variant(-7), "-7"},
      {Variant(UInt64{18446744073709551615u}), "18446744073709551615"},
      {Variant(true), "-1"},
      {Variant(0.25), "0.25"},
      {Variant(Currency::FromRaw(-5)), "-0.0005"},
      {Variant(" 3.75 "), "3.75"},
      {Variant(u"-0.5"), "-0.5"},
      {Bcd("9.99"), "9.99"},
  };
  for (const auto& c : cases) {
    const Variant v = VarAsType(c.from, varFMTBcd);
    EXPECT_EQ(VarType(v), varFMTBcd) << c.text;
    EXPECT_EQ(v.AsString(), c.text);
  }
}

TEST_F(VariantFMTBcdTest, ValuesWithoutADecimalRaise) {
  const String castFromString = "Could not convert variant of type (String) into type (FMTBcd)";
  EXPECT_RAISES(VarToBcd(Variant("twelve")), EVariantTypeCastError, castFromString);
  EXPECT_RAISES(VarToBcd(Variant("1.2.3")), EVariantTypeCastError, castFromString);
  EXPECT_RAISES(VarToBcd(Variant("")), EVariantTypeCastError, castFromString);
  EXPECT_RAISES(VarToBcd(Null()), EVariantTypeCastError,
                "Could not convert variant of type (Null) into type (FMTBcd)");
  EXPECT_RAISES(VarToBcd(Variant(1e300)), EVariantOverflowError, "Arithmetic overflow occurred");
  EXPECT_RAISES(VarToBcd(Variant(String(70, '9'))), EVariantTypeCastError, castFromString);
  EXPECT_RAISES(Bcd("1e20").AsCurrency(), EVariantOverflowError, "Arithmetic overflow occurred");
  EXPECT_THROW(VarToBcd(VarArrayOf({1})), EVariantTypeCastError);
}

TEST_F(VariantFMTBcdTest, ComparesExactlyWithNumbersAndText) {
  const struct {
    Variant a, b;
    TVariantRelationship expected;
  } cases[] = {
      {Bcd("1.5"), Bcd("1.50"), vrEqual},
      {Bcd("12345678901234567890.1"), Bcd("12345678901234567890.2"), vrLessThan},
      {Bcd("2"), Variant(10), vrLessThan},
      {Bcd("0.1"), Variant(0.1), vrEqual},
      {Bcd("1.5"), Variant(Currency::FromRaw(15000)), vrEqual},
      {Bcd("3"), Variant("3.0"), vrEqual},
      {Bcd("0"), Variant(), vrEqual},
      {Bcd("-1"), Null(), vrGreaterThan},
      {Null(), Bcd("-1"), vrLessThan},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VarCompareValue(c.a, c.b), c.expected) << VarToStr(c.a) << " vs " << VarToStr(c.b);
  EXPECT_THROW(VarCompareValue(Bcd("1"), Variant("one")), EVariantTypeCastError);
}

TEST_F(VariantFMTBcdTest, ArithmeticCountsItAsADouble) {
  const Variant sum = VarAdd(Bcd("1.5"), Variant(1));
  EXPECT_EQ(VarType(sum), varDouble);
  EXPECT_EQ(sum.AsDouble(), 2.5);
  EXPECT_EQ(VarMul(Bcd("1.5"), Variant(Currency::FromRaw(20000))).AsDouble(), 3.0);
  EXPECT_EQ(VarType(VarNeg(Bcd("1.5"))), varFMTBcd);
  EXPECT_TRUE(VarIsNull(VarAdd(Bcd("1"), Null())));
}

}  // namespace
