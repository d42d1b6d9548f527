#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Dispatch.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/SQLTimeStamp.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"
#include "platform/testing/TestExpect.h"

namespace {

// Every test runs with the Chinese conventions (dates "2024-3-5 12:00:00", decimal point).
class VariantTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = FormatSettings;
    FormatSettings = GetLocaleFormatSettings("zh_CN");
  }
  void TearDown() override { FormatSettings = saved_; }

private:
  TFormatSettings saved_;
};

// Runs f and reports "<class name>: <message>" of what it raised, or "no exception".
String Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return String(e.ClassName()) + ": " + e.GetMessage();
  }
  return "no exception";
}

const TDateTime kMarch5Noon = 45356.5;  // 2024-03-05 12:00

Variant Money(double value) { return Variant(Currency::FromDouble(value)); }

String CastMessage(const char* from, const char* to) {
  return String("EVariantTypeCastError: Could not convert variant of type (") + from + ") into type (" + to + ")";
}

const String kOverflow = "EVariantOverflowError: Arithmetic overflow occurred";

// Same type code and same value.
void ExpectVariant(const Variant& actual, const Variant& expected, const String& what) {
  EXPECT_EQ(VarTypeAsText(actual.GetVType()), VarTypeAsText(expected.GetVType())) << what;
  EXPECT_TRUE(VarSameValue(actual, expected))
      << what << ": got " << VarToStr(actual) << ", want " << VarToStr(expected);
}

// ---- Construction and type codes ----

TEST_F(VariantTest, EachCppTypeGivesItsTypeCode) {
  struct Case {
    Variant v;
    TVarType type;
  } cases[] = {
      {Variant(), varEmpty},
      {Unassigned(), varEmpty},
      {Null(), varNull},
      {Variant::Null(), varNull},
      {true, varBoolean},
      {int8_t(-1), varShortInt},
      {uint8_t(1), varByte},
      {int16_t(1), varSmallint},
      {uint16_t(1), varWord},
      {1, varInteger},
      {1u, varLongWord},
      {int64_t(1), varInt64},
      {1LL, varInt64},
      {uint64_t(1), varUInt64},
      {1.5f, varSingle},
      {1.5, varDouble},
      {Currency::FromInt(1), varCurrency},
      {VarFromDateTime(kMarch5Noon), varDate},
      {"text", varString},
      {String("text"), varString},
      {u"text", varOleStr},
      {WideString(u"text"), varOleStr},
      {std::shared_ptr<IDispatch>(), varDispatch},
      {VarArrayOf({1, 2}), varArray | varVariant},
      {VarArrayCreate({0, 1}, varInteger), varArray | varInteger},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VarType(c.v), c.type) << VarTypeAsText(c.type);
    EXPECT_TRUE(VarIsType(c.v, c.type));
  }
  EXPECT_TRUE(VarIsType(Variant(1), {varSmallint, varInteger}));
  EXPECT_FALSE(VarIsType(Variant(1), {varSmallint, varInt64}));
  EXPECT_EQ(Variant(static_cast<const char*>(nullptr)).AsString(), "");
}

TEST_F(VariantTest, TypeNames) {
  struct Case {
    TVarType type;
    const char* name;
  } cases[] = {
      {varEmpty, "Empty"},
      {varNull, "Null"},
      {varSmallint, "Smallint"},
      {varInteger, "Integer"},
      {varSingle, "Single"},
      {varDouble, "Double"},
      {varCurrency, "Currency"},
      {varDate, "Date"},
      {varOleStr, "OleStr"},
      {varDispatch, "Dispatch"},
      {varError, "Error"},
      {varBoolean, "Boolean"},
      {varVariant, "Variant"},
      {varUnknown, "Unknown"},
      {varShortInt, "ShortInt"},
      {varByte, "Byte"},
      {varWord, "Word"},
      {varLongWord, "LongWord"},
      {varInt64, "Int64"},
      {varString, "String"},
      {varArray | varVariant, "Array Variant"},
      {varArray | varInteger, "Array Integer"},
      {0x0123, "$0123"},
  };
  for (auto c : cases) EXPECT_EQ(VarTypeAsText(c.type), c.name);
}

TEST_F(VariantTest, TypePredicates) {
  struct Case {
    Variant v;
    bool null, empty, clear, numeric, ordinal, isFloat, str, array;
  } cases[] = {
      {Variant(), false, true, true, false, false, false, false, false},
      {Null(), true, false, false, false, false, false, false, false},
      {true, false, false, false, true, true, false, false, false},
      {uint8_t(3), false, false, false, true, true, false, false, false},
      {uint64_t(3), false, false, false, true, true, false, false, false},
      {2.5, false, false, false, true, false, true, false, false},
      {Money(2.5), false, false, false, true, false, true, false, false},
      {VarFromDateTime(1), false, false, false, false, false, false, false, false},
      {"s", false, false, false, false, false, false, true, false},
      {u"s", false, false, false, false, false, false, true, false},
      {std::shared_ptr<IDispatch>(), false, false, true, false, false, false, false, false},
      {VarArrayOf({1}), false, false, false, false, false, false, false, true},
      {VarAsError(-1), false, false, false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(VarTypeAsText(c.v.GetVType()));
    EXPECT_EQ(VarIsNull(c.v), c.null);
    EXPECT_EQ(VarIsEmpty(c.v), c.empty);
    EXPECT_EQ(VarIsClear(c.v), c.clear);
    EXPECT_EQ(VarIsNumeric(c.v), c.numeric);
    EXPECT_EQ(VarIsOrdinal(c.v), c.ordinal);
    EXPECT_EQ(VarIsFloat(c.v), c.isFloat);
    EXPECT_EQ(VarIsStr(c.v), c.str);
    EXPECT_EQ(VarIsArray(c.v), c.array);
  }
}

// An error value is no number: it reads back its code, and converts to nothing.
TEST_F(VariantTest, ErrorValuesKeepTheirCodeAndConvertToNothing) {
  Variant error = VarAsError(-1);
  EXPECT_EQ(VarType(error), varError);
  EXPECT_EQ(error.GetErrorCode(), -1);
  Variant copy = error;
  EXPECT_EQ(copy.GetErrorCode(), -1);
  EXPECT_RAISES(error.AsDouble(), EVariantTypeCastError,
                "Could not convert variant of type (Error) into type (Double)");
  EXPECT_RAISES(Variant(2.5).GetErrorCode(), EVariantTypeCastError,
                "Could not convert variant of type (Double) into type (Error)");
}

// ---- Conversions ----

TEST_F(VariantTest, ToStringForEveryScalarType) {
  struct Case {
    Variant v;
    const char* text;
  } cases[] = {
      {Variant(), ""},
      {Null(), ""},
      {true, "True"},
      {false, "False"},
      {int8_t(-8), "-8"},
      {42, "42"},
      {4000000000u, "4000000000"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
      {0.5f, "0.5"},
      {1.25, "1.25"},
      {Money(12.34), "12.34"},
      {VarFromDateTime(kMarch5Noon), "2024-3-5 12:00:00"},
      {"abc", "abc"},
      {u"价格", "价格"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VarToStr(c.v), c.text) << VarTypeAsText(c.v.GetVType());
    // Appended after text already there, the wide form is the same text.
    WideString appended = u"前 ";
    AppendVarToWideStr(appended, c.v);
    EXPECT_EQ(appended, u"前 " + Utf8ToWide(c.text)) << VarTypeAsText(c.v.GetVType());
  }
  EXPECT_EQ(VarToStrDef(Null(), "n/a"), "n/a");
  EXPECT_EQ(VarToStrDef(Variant(), "n/a"), "");
  EXPECT_EQ(VarToStrDef(7, "n/a"), "7");
  EXPECT_EQ(VarToWideStr(Null()), u"");
  EXPECT_EQ(VarToWideStr("价格"), u"价格");
  EXPECT_EQ(Variant(u"价格").AsWideString(), u"价格");
}

// A wide string is appended unit for unit, a character beyond the Basic Multilingual Plane as its
// two surrogates; a value without a text raises and the text it was to extend stays as it was.
TEST_F(VariantTest, AppendingTheWideTextKeepsSurrogatesAndLosesNothingOnError) {
  WideString text = u"a";
  AppendVarToWideStr(text, Variant(u"\U00020BB7b"));
  AppendVarToWideStr(text, Variant("\U0001F600"));
  EXPECT_EQ(text, u"a\U00020BB7b\U0001F600");
  EXPECT_EQ(text.size(), 6u);
  const WideString before = text;
  EXPECT_EQ(Raised([&] {
              AppendVarToWideStr(text, VarArrayCreate({0, 1}, varInteger));
            }),
            CastMessage("Array Integer", "String"));
  EXPECT_EQ(text, before);
}

TEST_F(VariantTest, ToIntegerRoundsHalfToEven) {
  struct Case {
    Variant v;
    Int64 value;
  } cases[] = {
      {Variant(), 0},    {true, -1},          {false, 0},  {2.5, 2},
      {3.5, 4},          {-2.5, -2},          {2.4999, 2}, {Money(1.5), 2},
      {Money(2.5), 2},   {Money(-3.5), -4},   {"42", 42},  {"2.5", 2},
      {"-7.6", -8},      {"$FF", 255},        {u"12", 12}, {VarFromDateTime(1.75), 2},
      {int64_t(-5), -5}, {uint8_t(200), 200},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.AsInteger(), c.value) << VarToStr(c.v);
    EXPECT_EQ(c.v.AsInt64(), c.value) << VarToStr(c.v);
  }
}

TEST_F(VariantTest, ToDoubleCurrencyBooleanDate) {
  struct Num {
    Variant v;
    double value;
  } numbers[] = {
      {Variant(), 0},
      {true, -1},
      {3, 3},
      {"1.25", 1.25},
      {u" -2.5", -2.5},
      {Money(1.2345), 1.2345},
      {VarFromDateTime(2.25), 2.25},
      {0.5f, 0.5},
  };
  for (const auto& c : numbers) EXPECT_DOUBLE_EQ(c.v.AsDouble(), c.value) << VarToStr(c.v);

  struct Money4 {
    Variant v;
    Int64 raw;
  } money[] = {
      {Variant(), 0}, {true, -10000}, {3, 30000}, {"1.23456", 12346}, {0.00005, 0}, {2.5, 25000},
  };
  for (const auto& c : money) EXPECT_EQ(c.v.AsCurrency().GetRaw(), c.raw) << VarToStr(c.v);

  struct Truth {
    Variant v;
    bool value;
  } truths[] = {
      {Variant(), false},
      {"True", true},
      {"false", false},
      {"TRUE", true},
      {"0", false},
      {"2.5", true},
      {0, false},
      {-3, true},
      {0.0, false},
      {1e-300, true},
      {Money(0.0001), true},
      {u"False", false},
      {VarFromDateTime(0), false},
  };
  for (const auto& c : truths) EXPECT_EQ(c.v.AsBoolean(), c.value) << VarToStr(c.v);

  EXPECT_DOUBLE_EQ(Variant("2024-3-5 12:00:00").AsDateTime(), kMarch5Noon);
  EXPECT_DOUBLE_EQ(VarToDateTime(45356), 45356.0);
  EXPECT_DOUBLE_EQ(VarToDateTime(VarFromDateTime(kMarch5Noon)), kMarch5Noon);
}

TEST_F(VariantTest, StringsParseWithTheCurrentDecimalSeparator) {
  FormatSettings.DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(Variant("1,5").AsDouble(), 1.5);
  EXPECT_EQ(VarToStr(1.5), "1,5");
  EXPECT_EQ(Raised([] { Variant("1.5").AsDouble(); }), CastMessage("String", "Double"));
}

TEST_F(VariantTest, ConversionErrorsNameBothTypes) {
  auto object = std::shared_ptr<IDispatch>();
  struct Case {
    const char* what;
    std::function<void()> f;
    String raised;
  } cases[] = {
      {"text to double", [] { Variant("abc").AsDouble(); }, CastMessage("String", "Double")},
      {"wide text to double", [] { Variant(u"abc").AsDouble(); }, CastMessage("OleStr", "Double")},
      {"empty text to integer", [] { Variant("").AsInteger(); }, CastMessage("String", "Integer")},
      {"null to integer", [] { Null().AsInteger(); }, CastMessage("Null", "Integer")},
      {"null to double", [] { Null().AsDouble(); }, CastMessage("Null", "Double")},
      {"null to boolean", [] { Null().AsBoolean(); }, CastMessage("Null", "Boolean")},
      {"null to string", [] { Null().AsString(); }, CastMessage("Null", "String")},
      {"null to date", [] { VarToDateTime(Null()); }, CastMessage("Null", "Date")},
      {"word to boolean", [] { Variant("maybe").AsBoolean(); }, CastMessage("String", "Boolean")},
      {"text to date", [] { Variant("x").AsDateTime(); }, CastMessage("String", "Date")},
      {"text to currency", [] { Variant("x").AsCurrency(); }, CastMessage("String", "Currency")},
      {"array to integer", [] { VarArrayOf({1}).AsInteger(); }, CastMessage("Array Variant", "Integer")},
      {"array to string", [] { VarToStr(VarArrayOf({1})); }, CastMessage("Array Variant", "String")},
      {"dispatch to integer", [&] { Variant(object).AsInteger(); }, CastMessage("Dispatch", "Integer")},
      {"integer to dispatch", [] { Variant(5).GetVarDispatch(); }, CastMessage("Integer", "Dispatch")},
      {"to byte", [] { VarAsType("x", varByte); }, CastMessage("String", "Byte")},
      {"int64 to integer", [] { Variant(int64_t(3000000000)).AsInteger(); }, kOverflow},
      {"double to int64", [] { Variant(1e20).AsInt64(); }, kOverflow},
      {"nan to integer", [] { Variant(std::nan("")).AsInteger(); }, kOverflow},
      {"uint64 to int64", [] { Variant(std::numeric_limits<uint64_t>::max()).AsInt64(); }, kOverflow},
      {"text to integer", [] { Variant("1e10").AsInteger(); }, kOverflow},
      {"300 to byte", [] { VarAsType(300, varByte); }, kOverflow},
      {"-1 to word", [] { VarAsType(-1, varWord); }, kOverflow},
      {"-1 to uint64", [] { VarAsType(-1, varUInt64); }, kOverflow},
      {"1e300 to currency", [] { VarAsType(1e300, varCurrency); }, kOverflow},
      {"int64 to currency", [] { VarAsType(std::numeric_limits<int64_t>::max(), varCurrency); }, kOverflow},
      {"1e40 to single", [] { VarAsType(1e40, varSingle); }, kOverflow},
      {"bad type code", [] { VarAsType(1, 14); }, "EVariantBadVarTypeError: Invalid variant type"},
      {"array type code", [] { VarAsType(1, varArray | varInteger); }, "EVariantBadVarTypeError: Invalid variant type"},
  };
  for (const auto& c : cases) EXPECT_EQ(Raised(c.f), c.raised) << c.what;
}

// The text of the largest double and single is their 15-digit rounding, a little above them.
TEST_F(VariantTest, LargestFloatsSurviveText) {
  const double maxDouble = std::numeric_limits<double>::max();
  const float maxSingle = std::numeric_limits<float>::max();
  struct Case {
    Variant v;
    TVarType type;
  } cases[] = {{maxDouble, varDouble},
               {-maxDouble, varDouble},
               {maxSingle, varSingle},
               {-maxSingle, varSingle},
               {std::numeric_limits<double>::denorm_min(), varDouble}};
  for (const auto& c : cases) {
    Variant text = VarAsType(c.v, varString);
    ExpectVariant(VarAsType(text, c.type), c.v, text.AsString());
    ExpectVariant(VarAsType(VarAsType(c.v, varOleStr), c.type), c.v, text.AsString());
  }
  // Up to half a step above the largest single a value rounds to it; from there on it overflows.
  ExpectVariant(VarAsType("3.40282356779733E38", varSingle), maxSingle, "just below half a step");
  EXPECT_EQ(Raised([] { VarAsType("3.4028235678E38", varSingle); }), kOverflow);
}

TEST_F(VariantTest, VarAsTypeConvertsToEveryScalarType) {
  struct Case {
    Variant v;
    TVarType type;
    Variant expected;
  } cases[] = {
      {42, varString, "42"},
      {"42", varInteger, 42},
      {"3.5", varDouble, 3.5},
      {true, varInteger, -1},
      {true, varSmallint, int16_t(-1)},
      {7, varBoolean, true},
      {"false", varBoolean, false},
      {2.5, varCurrency, Money(2.5)},
      {255, varByte, uint8_t(255)},
      {-5, varShortInt, int8_t(-5)},
      {65535, varWord, uint16_t(65535)},
      {4294967295.0, varLongWord, 4294967295u},
      {"18446744073709551615", varUInt64, std::numeric_limits<uint64_t>::max()},
      {"12345678901", varInt64, int64_t(12345678901)},
      {0.25, varSingle, 0.25f},
      {"2024-3-5 12:00", varDate, VarFromDateTime(kMarch5Noon)},
      {1, varOleStr, u"1"},
      {u"价", varString, "价"},
      {Variant(), varString, ""},
      {Variant(), varInteger, 0},
      {5, varEmpty, Variant()},
      {5, varNull, Null()},
      {5, varVariant, 5},
  };
  for (const auto& c : cases) {
    ExpectVariant(VarAsType(c.v, c.type), c.expected, VarToStr(c.v) + " as " + VarTypeAsText(c.type));
  }
  EXPECT_TRUE(VarIsClear(VarAsType(Variant(), varDispatch)));
}

// ---- Operators ----

using BinaryOp = Variant (*)(const Variant&, const Variant&);

struct BinaryCase {
  const char* what;
  BinaryOp op;
  Variant a, b, expected;
};

void CheckBinary(std::initializer_list<BinaryCase> cases) {
  for (const auto& c : cases) ExpectVariant(c.op(c.a, c.b), c.expected, c.what);
}

TEST_F(VariantTest, AdditionJoinsStringsAndPromotesNumbers) {
  const Variant date = VarFromDateTime(45000);
  CheckBinary({
      {"int + int", VarAdd, 1, 2, 3},
      {"int overflow widens", VarAdd, std::numeric_limits<int32_t>::max(), 1, int64_t(2147483648)},
      {"int64 overflow widens", VarAdd, std::numeric_limits<int64_t>::max(), 1, 9223372036854775808.0},
      {"uint64 stays unsigned", VarAdd, uint64_t(1) << 63, 1, (uint64_t(1) << 63) + 1},
      {"byte + byte", VarAdd, uint8_t(200), uint8_t(100), 300},
      {"int + double", VarAdd, 1, 2.5, 3.5},
      {"double + double", VarAdd, 1.5, 2.25, 3.75},
      {"single + single", VarAdd, 0.5f, 0.25f, 0.75},
      {"string + string", VarAdd, "1", "2", "12"},
      {"wide + wide", VarAdd, u"a", u"b", u"ab"},
      {"wide + string", VarAdd, u"a", "b", "ab"},
      {"string + empty", VarAdd, "a", Variant(), "a"},
      {"string + number", VarAdd, "1", 2, 3.0},
      {"number + string", VarAdd, 2, "1.5", 3.5},
      {"empty + empty", VarAdd, Variant(), Variant(), 0},
      {"empty + int", VarAdd, Variant(), 5, 5},
      {"null + int", VarAdd, Null(), 1, Null()},
      {"int + null", VarAdd, 1, Null(), Null()},
      {"null + string", VarAdd, Null(), "a", Null()},
      {"true + 1", VarAdd, true, 1, 0},
      {"currency + int", VarAdd, Money(1.5), 2, Money(3.5)},
      {"currency + currency", VarAdd, Money(0.0001), Money(0.0002), Money(0.0003)},
      {"currency + double", VarAdd, Money(1.5), 0.25, 1.75},
      {"date + int", VarAdd, date, 1, VarFromDateTime(45001)},
      {"date + half", VarAdd, 0.5, date, VarFromDateTime(45000.5)},
      {"date + string", VarAdd, date, "2", VarFromDateTime(45002)},
  });
}

TEST_F(VariantTest, SubtractionMultiplicationDivision) {
  CheckBinary({
      {"sub", VarSub, 5, 7, -2},
      {"sub widens", VarSub, std::numeric_limits<int32_t>::min(), 1, int64_t(-2147483649)},
      {"date - date", VarSub, VarFromDateTime(45005.5), VarFromDateTime(45000), 5.5},
      {"date - int", VarSub, VarFromDateTime(45005), 5, VarFromDateTime(45000)},
      {"date * 2", VarMul, VarFromDateTime(2), 2, 4.0},
      {"sub null", VarSub, Null(), Null(), Null()},
      {"mul", VarMul, 6, 7, 42},
      {"mul widens", VarMul, 65536, 65536, int64_t(4294967296)},
      {"mul widens below", VarMul, -65536, 65536, int64_t(-4294967296)},
      {"double - double", VarSub, 0.5, 2.0, -1.5},
      {"double * double", VarMul, 1.5, -4.0, -6.0},
      {"mul int64 to double", VarMul, std::numeric_limits<int64_t>::max(), 2, 18446744073709551614.0},
      {"mul uint64 huge", VarMul, std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max(),
       3.402823669209385e38},
      {"currency * currency", VarMul, Money(1.5), Money(1.5), Money(2.25)},
      {"currency * int", VarMul, Money(0.0001), 3, Money(0.0003)},
      {"string * string", VarMul, "3", "4", 12.0},
      {"7 / 2", VarRDiv, 7, 2, 3.5},
      {"int / int exact", VarRDiv, 8, 2, 4.0},
      {"currency / int", VarRDiv, Money(1), 4, 0.25},
      {"string / int", VarRDiv, "9", 2, 4.5},
      {"null / 0", VarRDiv, Null(), 0, Null()},
  });
}

TEST_F(VariantTest, IntegerDivisionModulusAndBits) {
  CheckBinary({
      {"7 div 2", VarIntDiv, 7, 2, 3},
      {"-7 div 2", VarIntDiv, -7, 2, -3},
      {"7.6 div 2", VarIntDiv, 7.6, 2, 4},
      {"'9' div 2", VarIntDiv, "9", 2, 4},
      {"int64 div", VarIntDiv, int64_t(10000000000), 2, int64_t(5000000000)},
      {"int min div -1 widens", VarIntDiv, std::numeric_limits<int32_t>::min(), -1, int64_t(2147483648)},
      {"int min mod -1", VarMod, std::numeric_limits<int32_t>::min(), -1, 0},
      {"-7 mod 2", VarMod, -7, 2, -1},
      {"7 mod -2", VarMod, 7, -2, 1},
      {"mod null", VarMod, 7, Null(), Null()},
      {"true and false", VarAnd, true, false, false},
      {"true and true", VarAnd, true, true, true},
      {"true and 5", VarAnd, true, 5, 5},
      {"12 and 10", VarAnd, 12, 10, 8},
      {"false or 'True'", VarOr, false, "True", true},
      {"empty or true", VarOr, Variant(), true, true},
      {"12 or 3", VarOr, 12, 3, 15},
      {"true xor true", VarXor, true, true, false},
      {"12 xor 10", VarXor, 12, 10, 6},
      {"null and true", VarAnd, Null(), true, Null()},
      {"false and null", VarAnd, false, Null(), Null()},
      {"1 shl 4", VarShl, 1, 4, 16},
      {"1 shl 31", VarShl, 1, 31, std::numeric_limits<int32_t>::min()},
      {"1 shl 32 wraps count", VarShl, 1, 32, 1},
      {"-1 shr 28", VarShr, -1, 28, 15},
      {"int64 shl", VarShl, int64_t(1), 40, int64_t(1) << 40},
      {"int64 shr logical", VarShr, int64_t(-1), 60, int64_t(15)},
      {"null shl", VarShl, Null(), 1, Null()},
  });
}

TEST_F(VariantTest, UnaryNotAndNegation) {
  struct Case {
    const char* what;
    Variant (*op)(const Variant&);
    Variant a, expected;
  } cases[] = {
      {"not true", VarNot, true, false},
      {"not empty", VarNot, Variant(), -1},
      {"not null", VarNot, Null(), Null()},
      {"not 5", VarNot, 5, -6},
      {"not 'False'", VarNot, "False", true},
      {"not int64", VarNot, int64_t(0), int64_t(-1)},
      {"neg 5", VarNeg, 5, -5},
      {"neg int min", VarNeg, std::numeric_limits<int32_t>::min(), int64_t(2147483648)},
      {"neg int64 min", VarNeg, std::numeric_limits<int64_t>::min(), 9223372036854775808.0},
      {"neg null", VarNeg, Null(), Null()},
      {"neg empty", VarNeg, Variant(), 0},
      {"neg true", VarNeg, true, 1},
      {"neg currency", VarNeg, Money(1.5), Money(-1.5)},
      {"neg string", VarNeg, "2", -2.0},
      {"neg single", VarNeg, 0.5f, -0.5f},
      {"neg date", VarNeg, VarFromDateTime(2), VarFromDateTime(-2)},
  };
  for (const auto& c : cases) ExpectVariant(c.op(c.a), c.expected, c.what);
}

TEST_F(VariantTest, CppOperatorsFollowTheSameRules) {
  Variant a = 7, b = 2;
  ExpectVariant(a + b, 9, "+");
  ExpectVariant(a - b, 5, "-");
  ExpectVariant(a * b, 14, "*");
  ExpectVariant(a / b, 3.5, "/");
  ExpectVariant(-a, -7, "unary -");
  ExpectVariant(Variant("x") + "y", "xy", "string +");
  EXPECT_TRUE(a > b && b < a && a >= 7 && a <= 7 && a == 7.0 && a != b);
  EXPECT_TRUE(Null() == Null());
  EXPECT_FALSE(Null() == 0);
  EXPECT_TRUE(Null() != 0);
  EXPECT_TRUE(Null() < 0);
  EXPECT_FALSE(Null() > 0);
}

TEST_F(VariantTest, OperationErrors) {
  Variant money = Currency::FromRaw(std::numeric_limits<int64_t>::max());
  Variant object = std::shared_ptr<IDispatch>();
  struct Case {
    const char* what;
    std::function<void()> f;
    String raised;
  } cases[] = {
      {"1 + 'abc'", [] { VarAdd(1, "abc"); }, CastMessage("String", "Double")},
      {"'x' * 2", [] { VarMul("x", 2); }, CastMessage("String", "Double")},
      {"'x' div 2", [] { VarIntDiv("x", 2); }, CastMessage("String", "Int64")},
      {"1 div 0", [] { VarIntDiv(1, 0); }, "EDivByZero: Division by zero"},
      {"1 mod 0", [] { VarMod(1, 0); }, "EDivByZero: Division by zero"},
      {"1 / 0", [] { VarRDiv(1, 0); }, "EZeroDivide: Floating point division by zero"},
      {"0 / 0", [] { VarRDiv(0, 0.0); }, "EInvalidOp: Invalid floating point operation"},
      {"1e308 * 10", [] { VarMul(1e308, 10); }, "EOverflow: Floating point overflow"},
      {"1e308 + 1e308", [] { VarAdd(1e308, 1e308); }, "EOverflow: Floating point overflow"},
      {"currency overflow", [&] { VarAdd(money, money); }, kOverflow},
      {"currency negation", [] { VarNeg(Currency::FromRaw(std::numeric_limits<int64_t>::min())); }, kOverflow},
      {"0 - smallest currency", [] { VarSub(Currency(), Currency::FromRaw(std::numeric_limits<int64_t>::min())); },
       kOverflow},
      {"int64 min div -1", [] { VarIntDiv(std::numeric_limits<int64_t>::min(), -1); }, kOverflow},
      {"array + 1", [] { VarAdd(VarArrayOf({1}), 1); }, "EVariantInvalidOpError: Invalid variant operation"},
      {"dispatch * 1", [&] { VarMul(object, 1); }, "EVariantInvalidOpError: Invalid variant operation"},
      {"not array", [] { VarNot(VarArrayOf({1})); }, "EVariantInvalidOpError: Invalid variant operation"},
      {"text in a bitwise and", [] { VarAnd(1, "abc"); }, CastMessage("String", "Int64")},
  };
  for (const auto& c : cases) EXPECT_EQ(Raised(c.f), c.raised) << c.what;
}

// ---- Comparison ----

TEST_F(VariantTest, CompareValue) {
  std::shared_ptr<IDispatch> none;
  struct Case {
    Variant a, b;
    TVariantRelationship r;
  } cases[] = {
      {1, 2, vrLessThan},
      {2, 1, vrGreaterThan},
      {2, 2.0, vrEqual},
      {-5, 3, vrLessThan},
      {2.5, 1.5, vrGreaterThan},
      {std::nan(""), 1.0, vrNotEqual},
      {Null(), Null(), vrEqual},
      {Null(), 0, vrLessThan},
      {0, Null(), vrGreaterThan},
      {Null(), Variant(), vrLessThan},
      {Variant(), 0, vrEqual},
      {Variant(), "", vrEqual},
      {Variant(), Variant(), vrEqual},
      {"a", "b", vrLessThan},
      {"B", "a", vrLessThan},
      {u"x", "x", vrEqual},
      {"中", "z", vrGreaterThan},
      {"10", 9, vrGreaterThan},
      {"10", "9", vrLessThan},
      {true, false, vrGreaterThan},
      {true, -1, vrEqual},
      {true, "True", vrEqual},
      {Money(1.5), 1.5, vrEqual},
      {Money(2), 2, vrEqual},
      {Money(1.0001), 1, vrGreaterThan},
      {std::numeric_limits<uint64_t>::max(), -1, vrGreaterThan},
      {std::numeric_limits<int64_t>::max(), 9223372036854775807.0 - 1024, vrGreaterThan},
      {VarFromDateTime(kMarch5Noon), "2024-3-5 12:00", vrEqual},
      {VarFromDateTime(kMarch5Noon), 45357, vrLessThan},
      {std::nan(""), 1, vrNotEqual},
      {none, none, vrEqual},
      {none, 1, vrNotEqual},
  };
  for (const auto& c : cases) EXPECT_EQ(VarCompareValue(c.a, c.b), c.r) << VarToStr(c.a) << " vs " << VarToStr(c.b);

  EXPECT_EQ(Raised([] { VarCompareValue("abc", 1); }), CastMessage("String", "Double"));
  EXPECT_EQ(Raised([] { VarCompareValue(VarArrayOf({1}), VarArrayOf({1})); }),
            "EVariantInvalidOpError: Invalid variant operation");
}

TEST_F(VariantTest, SameValueKeepsEmptyAndNullApart) {
  struct Case {
    Variant a, b;
    bool same;
  } cases[] = {
      {Variant(), Variant(), true}, {Variant(), 0, false},      {0, Variant(), false}, {Null(), Null(), true},
      {Null(), 0, false},           {Variant(), Null(), false}, {1, 1.0, true},        {"a", u"a", true},
      {"", Variant(), false},       {Money(2), 2, true},        {1, 2, false},
  };
  for (const auto& c : cases) EXPECT_EQ(VarSameValue(c.a, c.b), c.same) << VarToStr(c.a) << " vs " << VarToStr(c.b);
}

// ---- Arrays ----

TEST_F(VariantTest, OneDimensionalArrayWithNegativeLowBound) {
  Variant a = VarArrayCreate({-2, 2}, varInteger);
  EXPECT_EQ(VarArrayDimCount(a), 1);
  EXPECT_EQ(VarArrayLowBound(a, 1), -2);
  EXPECT_EQ(VarArrayHighBound(a, 1), 2);
  ExpectVariant(a[0], 0, "typed elements start as zero");
  a.PutElement({-2}, 5);
  a.PutElement({2}, "7");  // converted to the element type
  ExpectVariant(a[-2], 5, "first");
  ExpectVariant(a[2], 7, "last, converted");
  EXPECT_EQ(Raised([&] { a.PutElement({0}, "abc"); }), CastMessage("String", "Integer"));
  ExpectVariant(a[0], 0, "a failed write leaves the element unchanged");
  const String bad = "EVariantBadIndexError: Variant or safe array index out of bounds";
  for (Integer i : {-3, 3, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()})
    EXPECT_EQ(Raised([&] { a[i]; }), bad) << i;
  EXPECT_EQ(Raised([&] { a.GetElement({0, 0}); }), bad);
  EXPECT_EQ(Raised([&] { a.GetElement({}); }), bad);
  EXPECT_EQ(Raised([&] { VarArrayLowBound(a, 2); }), bad);
  EXPECT_EQ(Raised([&] { VarArrayHighBound(a, 0); }), bad);
}

TEST_F(VariantTest, TwoDimensionsRedimKeepsData) {
  Variant a = VarArrayCreate({1, 3, 10, 11}, varVariant);
  ASSERT_EQ(VarArrayDimCount(a), 2);
  for (Integer i = 1; i <= 3; ++i)
    for (Integer j = 10; j <= 11; ++j) a.PutElement({i, j}, i * 100 + j);

  VarArrayRedim(a, 13);
  EXPECT_EQ(VarArrayHighBound(a, 2), 13);
  EXPECT_EQ(VarArrayHighBound(a, 1), 3);
  for (Integer i = 1; i <= 3; ++i) {
    for (Integer j = 10; j <= 11; ++j) ExpectVariant(a.GetElement({i, j}), i * 100 + j, "kept");
    for (Integer j = 12; j <= 13; ++j) EXPECT_TRUE(VarIsEmpty(a.GetElement({i, j})));
  }

  VarArrayRedim(a, 10);
  EXPECT_EQ(VarArrayHighBound(a, 2), 10);
  for (Integer i = 1; i <= 3; ++i) ExpectVariant(a.GetElement({i, 10}), i * 100 + 10, "shrunk");
  EXPECT_THROW(a.GetElement({1, 11}), EVariantBadIndexError);
}

TEST_F(VariantTest, ThreeDimensionsAddressEveryElementOnce) {
  Variant a = VarArrayCreate({0, 1, -1, 1, 5, 6}, varInt64);
  Int64 n = 0;
  for (Integer i = 0; i <= 1; ++i)
    for (Integer j = -1; j <= 1; ++j)
      for (Integer k = 5; k <= 6; ++k) a.PutElement({i, j, k}, ++n);
  n = 0;
  for (Integer i = 0; i <= 1; ++i)
    for (Integer j = -1; j <= 1; ++j)
      for (Integer k = 5; k <= 6; ++k) ExpectVariant(a.GetElement({i, j, k}), ++n, "element");
  EXPECT_EQ(VarArrayLowBound(a, 2), -1);
  EXPECT_EQ(VarArrayHighBound(a, 3), 6);
  EXPECT_THROW(a.GetElement({0, 2, 5}), EVariantBadIndexError);
}

TEST_F(VariantTest, ElementTypesStartAsTheirZero) {
  struct Case {
    TVarType type;
    Variant zero;
  } cases[] = {
      {varVariant, Variant()}, {varOleStr, u""},        {varString, ""},
      {varBoolean, false},     {varCurrency, Money(0)}, {varDate, VarFromDateTime(0)},
      {varByte, uint8_t(0)},   {varDouble, 0.0},
  };
  for (const auto& c : cases) ExpectVariant(VarArrayCreate({0, 0}, c.type)[0], c.zero, VarTypeAsText(c.type));
  EXPECT_TRUE(VarIsClear(VarArrayCreate({0, 0}, varDispatch)[0]));
}

TEST_F(VariantTest, EmptyDimensionGrowsWithRedim) {
  Variant a = VarArrayCreate({0, -1}, varVariant);
  EXPECT_EQ(VarArrayHighBound(a, 1), -1);
  EXPECT_THROW(a[0], EVariantBadIndexError);
  VarArrayRedim(a, 4);
  EXPECT_EQ(VarArrayHighBound(a, 1), 4);
  EXPECT_TRUE(VarIsEmpty(a[4]));
}

TEST_F(VariantTest, BadArrayCreation) {
  const String create = "EVariantArrayCreateError: Error creating variant or safe array";
  const String badType = "EVariantBadVarTypeError: Invalid variant type";
  struct Case {
    const char* what;
    std::function<void()> f;
    String raised;
  } cases[] = {
      {"no bounds", [] { VarArrayCreate({}, varVariant); }, create},
      {"odd bound count",
       [] {
         VarArrayCreate({0, 1, 2}, varVariant);
       },
       create},
      {"high below low - 1",
       [] {
         VarArrayCreate({5, 3}, varVariant);
       },
       create},
      {"too large",
       [] {
         VarArrayCreate({0, 100000, 0, 100000}, varVariant);
       },
       create},
      {"full integer range",
       [] {
         VarArrayCreate({std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()}, varByte);
       },
       create},
      {"null elements",
       [] {
         VarArrayCreate({0, 1}, varNull);
       },
       badType},
      {"empty elements",
       [] {
         VarArrayCreate({0, 1}, varEmpty);
       },
       badType},
      {"array elements",
       [] {
         VarArrayCreate({0, 1}, varArray | varVariant);
       },
       badType},
      {"redim below low - 1",
       [] {
         Variant a = VarArrayCreate({1, 2}, varVariant);
         VarArrayRedim(a, -1);
       },
       create},
      {"redim too large",
       [] {
         Variant a = VarArrayCreate({0, 99, 0, 0}, varVariant);
         VarArrayRedim(a, 1000000);
       },
       create},
      {"redim of a number",
       [] {
         Variant a = 1;
         VarArrayRedim(a, 3);
       },
       "EVariantNotAnArrayError: Variant is not an array"},
      {"index into a number", [] { Variant(1)[0]; }, "EVariantNotAnArrayError: Variant is not an array"},
      {"bounds of a number", [] { VarArrayLowBound(1, 1); }, "EVariantNotAnArrayError: Variant is not an array"},
  };
  for (const auto& c : cases) EXPECT_EQ(Raised(c.f), c.raised) << c.what;
  EXPECT_EQ(VarArrayDimCount(1), 0);
}

TEST_F(VariantTest, ArrayOfMixedValues) {
  Variant a = VarArrayOf({1, "a", 2.5, Null()});
  EXPECT_EQ(VarArrayLowBound(a, 1), 0);
  EXPECT_EQ(VarArrayHighBound(a, 1), 3);
  ExpectVariant(a[0], 1, "integer");
  ExpectVariant(a[1], "a", "string");
  ExpectVariant(a[2], 2.5, "double");
  EXPECT_TRUE(VarIsNull(a[3]));
  EXPECT_EQ(VarArrayHighBound(VarArrayOf({}), 1), -1);
}

TEST_F(VariantTest, ArraysCopyByValue) {
  Variant a = VarArrayOf({1, VarArrayOf({2, 3})});
  Variant b = a;
  b.PutElement({0}, 10);
  Variant inner = b[1];
  inner.PutElement({0}, 20);
  b.PutElement({1}, inner);
  ExpectVariant(a[0], 1, "the original keeps its element");
  ExpectVariant(a[1][0], 2, "the original keeps its nested array");
  ExpectVariant(b[1][0], 20, "the copy changed");

  Variant c;
  c = a;
  c.PutElement({0}, 30);
  ExpectVariant(a[0], 1, "assignment copies too");

  // Values taken from inside the target itself.
  a.PutElement({0}, a);
  ExpectVariant(a[0][0], 1, "an array stored into itself holds its old value");
  a = a[1];
  ExpectVariant(a[1], 3, "assigning an element of its own array");
  Variant moved = std::move(a);
  EXPECT_TRUE(VarIsEmpty(a));  // NOLINT(bugprone-use-after-move): moved-from is Unassigned
  ExpectVariant(moved[0], 2, "moved array");
}

// ---- Copy semantics ----

TEST_F(VariantTest, CopyMoveAndAssignKeepValuesIndependent) {
  Variant s = String(100, 'x');  // beyond the small-string buffer
  Variant t = s;
  t = VarAdd(t, "y");
  EXPECT_EQ(s.AsString(), String(100, 'x'));
  EXPECT_EQ(t.AsString().size(), 101u);

  Variant w = u"wide";
  Variant m = std::move(w);
  EXPECT_TRUE(VarIsEmpty(w));  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(m.AsWideString(), u"wide");

  Variant n = 2.5;
  Variant taken = std::move(n);
  EXPECT_TRUE(VarIsEmpty(n));  // NOLINT(bugprone-use-after-move)
  ExpectVariant(taken, 2.5, "moved number");
  Variant copies[] = {VarFromDateTime(kMarch5Noon), std::numeric_limits<uint64_t>::max(), 0.5f, Money(1.5)};
  for (const Variant& c : copies) {
    Variant copy = c;
    ExpectVariant(copy, c, "copied number " + VarTypeAsText(c.GetVType()));
    taken = c;
    ExpectVariant(taken, c, "assigned number " + VarTypeAsText(c.GetVType()));
  }

  Variant self = "self";
  const Variant& alias = self;
  self = alias;
  EXPECT_EQ(self.AsString(), "self");

  Variant v = 1;
  for (const Variant& next : {Variant("s"), Variant(u"w"), Variant(2.5), VarArrayOf({1}), Null(), Variant(7)}) {
    v = next;
    EXPECT_EQ(v.GetVType(), next.GetVType());
  }
  ExpectVariant(v, 7, "after every kind of payload");
}

// ---- Automation ----

// A stand-in automation object: a Value property, an Add method, and members that fail.
class FakeSheet : public IDispatch {
public:
  enum : DISPID { kValue = 1, kAdd, kFail, kBroken };
  Word lastFlags = 0;
  std::vector<Variant> lastArgs;
  bool resultRequested = false;

  DISPID GetIDsOfNames(const String& name) override {
    if (SameText(name, "Value")) return kValue;
    if (SameText(name, "Add")) return kAdd;
    if (SameText(name, "Fail")) return kFail;
    if (SameText(name, "Broken")) return kBroken;
    return DISPID_UNKNOWN;
  }

  HRESULT Invoke(DISPID id, Word flags, std::vector<Variant>& args, Variant* result, TExcepInfo* excepInfo) override {
    lastFlags = flags;
    lastArgs = args;
    resultRequested = result != nullptr;
    switch (id) {
      case kValue:
        if (flags & DISPATCH_PROPERTYPUT)
          value_ = args.back();
        else if (result)
          *result = value_;
        return S_OK;
      case kAdd: {
        Variant sum = 0;
        for (const Variant& a : args) sum = VarAdd(sum, a);
        if (result) *result = sum;
        return S_OK;
      }
      case kFail:
        if (excepInfo) *excepInfo = {"Sheet", "The range is locked", "sheet.hlp", DISP_E_EXCEPTION};
        return DISP_E_EXCEPTION;
      default: return DISP_E_TYPEMISMATCH;
    }
  }

private:
  Variant value_;
};

TEST_F(VariantTest, LateBoundCallsReachTheObject) {
  auto sheet = std::make_shared<FakeSheet>();
  Variant v = sheet;
  EXPECT_EQ(v.GetVType(), varDispatch);
  EXPECT_EQ(v.GetVarDispatch().get(), sheet.get());

  v.OleSet("value", {}, 42);
  EXPECT_EQ(sheet->lastFlags, DISPATCH_PROPERTYPUT);
  EXPECT_FALSE(sheet->resultRequested);
  ASSERT_EQ(sheet->lastArgs.size(), 1u);
  ExpectVariant(v.OleGet("Value"), 42, "property read back");
  EXPECT_EQ(sheet->lastFlags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  EXPECT_TRUE(sheet->resultRequested);

  ExpectVariant(v.OleCall("Add", {1, 2.5, "3"}), 6.5, "method result");
  EXPECT_EQ(sheet->lastFlags, DISPATCH_METHOD);
  ASSERT_EQ(sheet->lastArgs.size(), 3u);
  ExpectVariant(sheet->lastArgs[0], 1, "arguments arrive in call order");
  ExpectVariant(sheet->lastArgs[2], "3", "arguments arrive in call order");

  v.OleSet("Value", {"ignored index"}, "text");
  ASSERT_EQ(sheet->lastArgs.size(), 2u);
  ExpectVariant(sheet->lastArgs[1], "text", "the put value comes last");
}

TEST_F(VariantTest, AutomationErrors) {
  auto sheet = std::make_shared<FakeSheet>();
  Variant v = sheet;
  const String noObject = "EOleError: Variant does not reference an automation object";
  struct Case {
    const char* what;
    std::function<void()> f;
    String raised;
  } cases[] = {
      {"number", [] { Variant(5).OleGet("Value"); }, noObject},
      {"unassigned", [] { Variant().OleCall("Add"); }, noObject},
      {"empty reference", [] { Variant(std::shared_ptr<IDispatch>()).OleSet("Value", {}, 1); }, noObject},
      {"unknown member", [&] { v.OleGet("Nope"); }, "EOleError: Method 'Nope' not supported by automation object"},
      {"object exception", [&] { v.OleCall("Fail"); }, "EOleException: The range is locked"},
      {"failure status", [&] { v.OleGet("Broken"); }, "EOleSysError: Type mismatch."},
  };
  for (const auto& c : cases) EXPECT_EQ(Raised(c.f), c.raised) << c.what;

  try {
    v.OleCall("Fail");
    FAIL() << "no exception";
  } catch (const EOleException& e) {
    EXPECT_EQ(e.GetSource(), "Sheet");
    EXPECT_EQ(e.GetHelpFile(), "sheet.hlp");
    EXPECT_EQ(e.GetErrorCode(), DISP_E_EXCEPTION);
  }
  try {
    v.OleGet("Broken");
    FAIL() << "no exception";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.GetErrorCode(), DISP_E_TYPEMISMATCH);
  }
  EXPECT_EQ(OleErrorText(static_cast<HRESULT>(0x8000FFFFu)), "OLE error 8000FFFF");
}

TEST_F(VariantTest, DispatchReferencesAreShared) {
  auto sheet = std::make_shared<FakeSheet>();
  std::weak_ptr<FakeSheet> watch = sheet;
  {
    Variant v = sheet;
    sheet.reset();
    Variant copy = v;
    Variant array = VarArrayOf({copy});
    v = Variant();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(VarCompareValue(copy, array[0]), vrEqual);
    copy.OleSet("Value", {}, 1);
    ExpectVariant(array[0].OleGet("Value"), 1, "one object behind every copy");
  }
  EXPECT_TRUE(watch.expired());
}

// ---- Exact decimals ----

Variant VarBcd(const char* text) { return VarFMTBcdCreate(StrToBcd(text)); }

TEST_F(VariantTest, FMTBcdHoldsItsRecordAndNamesItsType) {
  const Variant v = VarBcd("-1234.5678");
  EXPECT_EQ(VarType(v), varFMTBcd);
  EXPECT_EQ(VarTypeAsText(varFMTBcd), "FMTBcd");
  EXPECT_FALSE(VarIsNumeric(v));
  EXPECT_FALSE(VarIsStr(v));
  EXPECT_EQ(BcdToStr(VarToBcd(v)), "-1234.5678");
}

TEST_F(VariantTest, FMTBcdCopiesMovesAndAssignmentsKeepValuesApart) {
  Variant a = VarBcd("1.5");
  Variant b = a;
  b = VarNeg(b);
  EXPECT_EQ(a.AsString(), "1.5");
  EXPECT_EQ(b.AsString(), "-1.5");
  Variant moved = std::move(b);
  EXPECT_TRUE(VarIsEmpty(b));  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(moved.AsString(), "-1.5");
  for (const Variant& next : {Variant("s"), VarBcd("2"), Variant(2.5), VarBcd("3"), VarArrayOf({1}), VarBcd("4")}) {
    moved = next;
    EXPECT_EQ(VarType(moved), VarType(next));
  }
  EXPECT_EQ(moved.AsString(), "4");
  const Variant& self = moved;
  moved = self;
  EXPECT_EQ(moved.AsString(), "4");
}

// A value copied or moved into a variable of any kind replaces it whole (a moved one leaves its
// source empty), the resources of both (texts, wide texts, decimal records, arrays) neither
// shared nor lost.
TEST_F(VariantTest, CopyingOrMovingAValueInReplacesEveryKind) {
  const std::vector<Variant> kinds = {Variant(String("a text longer than the short-string buffer")),
                                      Variant(String("short")),
                                      Variant(String()),
                                      Variant(WideString(u"宽字符串")),
                                      Variant(7),
                                      Variant(2.5),
                                      VarBcd("-3.25"),
                                      VarArrayOf({1, "x"}),
                                      Null(),
                                      Variant()};
  for (const Variant& target : kinds)
    for (const Variant& source : kinds) {
      Variant copied = target, moved = target, from = source;
      copied = from;
      moved = std::move(from);
      for (const Variant* into : {&copied, &moved}) {
        ASSERT_EQ(VarType(*into), VarType(source));
        if (VarIsArray(source))
          EXPECT_EQ(VarToStr((*into)[1]), "x");
        else
          EXPECT_EQ(VarToStr(*into), VarToStr(source));
      }
      if (VarIsStr(source) || VarIsArray(source) || VarType(source) == varFMTBcd) {
        EXPECT_TRUE(VarIsEmpty(from));  // NOLINT(bugprone-use-after-move)
      }
    }
  // A text copied over a longer one and back again.
  const Variant shorter(String("b")), longer(String(200, 'c'));
  Variant text(String(100, 'a'));
  text = shorter;
  EXPECT_EQ(VarToStr(text), "b");
  text = longer;
  EXPECT_EQ(VarToStr(text), String(200, 'c'));
}

TEST_F(VariantTest, FMTBcdConvertsToEveryScalar) {
  const Variant v = VarBcd("12.5");
  EXPECT_EQ(v.AsString(), "12.5");
  EXPECT_EQ(v.AsWideString(), u"12.5");
  EXPECT_EQ(v.AsDouble(), 12.5);
  EXPECT_EQ(v.AsCurrency().GetRaw(), 125000);
  EXPECT_EQ(v.AsInteger(), 12) << "halves to even, as a Double does";
  EXPECT_TRUE(v.AsBoolean());
  EXPECT_FALSE(VarBcd("0").AsBoolean());
  EXPECT_EQ(v.AsDateTime(), 12.5);
  EXPECT_EQ(VarType(VarAsType(v, varCurrency)), varCurrency);
  EXPECT_EQ(VarToStr(VarAsType(v, varString)), "12.5");
}

TEST_F(VariantTest, FMTBcdEveryScalarConvertsToIt) {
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
      {VarBcd("9.99"), "9.99"},
  };
  for (const auto& c : cases) {
    const Variant v = VarAsType(c.from, varFMTBcd);
    EXPECT_EQ(VarType(v), varFMTBcd) << c.text;
    EXPECT_EQ(v.AsString(), c.text);
  }
}

TEST_F(VariantTest, FMTBcdValuesWithoutADecimalRaise) {
  const String castFromString = "Could not convert variant of type (String) into type (FMTBcd)";
  EXPECT_RAISES(VarToBcd(Variant("twelve")), EVariantTypeCastError, castFromString);
  EXPECT_RAISES(VarToBcd(Variant("1.2.3")), EVariantTypeCastError, castFromString);
  EXPECT_RAISES(VarToBcd(Variant("")), EVariantTypeCastError, castFromString);
  EXPECT_RAISES(VarToBcd(Null()), EVariantTypeCastError, "Could not convert variant of type (Null) into type (FMTBcd)");
  EXPECT_RAISES(VarToBcd(Variant(1e300)), EVariantOverflowError, "Arithmetic overflow occurred");
  EXPECT_RAISES(VarToBcd(Variant(String(70, '9'))), EVariantTypeCastError, castFromString);
  EXPECT_RAISES(VarBcd("1e20").AsCurrency(), EVariantOverflowError, "Arithmetic overflow occurred");
  EXPECT_THROW(VarToBcd(VarArrayOf({1})), EVariantTypeCastError);
}

TEST_F(VariantTest, FMTBcdComparesExactlyWithNumbersAndText) {
  const struct {
    Variant a, b;
    TVariantRelationship expected;
  } cases[] = {
      {VarBcd("1.5"), VarBcd("1.50"), vrEqual},
      {VarBcd("12345678901234567890.1"), VarBcd("12345678901234567890.2"), vrLessThan},
      {VarBcd("2"), Variant(10), vrLessThan},
      {VarBcd("0.1"), Variant(0.1), vrEqual},
      {VarBcd("1.5"), Variant(Currency::FromRaw(15000)), vrEqual},
      {VarBcd("3"), Variant("3.0"), vrEqual},
      {VarBcd("0"), Variant(), vrEqual},
      {VarBcd("-1"), Null(), vrGreaterThan},
      {Null(), VarBcd("-1"), vrLessThan},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VarCompareValue(c.a, c.b), c.expected) << VarToStr(c.a) << " vs " << VarToStr(c.b);
  EXPECT_THROW(VarCompareValue(VarBcd("1"), Variant("one")), EVariantTypeCastError);
}

TEST_F(VariantTest, FMTBcdArithmeticCountsItAsADouble) {
  const Variant sum = VarAdd(VarBcd("1.5"), Variant(1));
  EXPECT_EQ(VarType(sum), varDouble);
  EXPECT_EQ(sum.AsDouble(), 2.5);
  EXPECT_EQ(VarMul(VarBcd("1.5"), Variant(Currency::FromRaw(20000))).AsDouble(), 3.0);
  EXPECT_EQ(VarType(VarNeg(VarBcd("1.5"))), varFMTBcd);
  EXPECT_TRUE(VarIsNull(VarAdd(VarBcd("1"), Null())));
}

// ---- SQL time stamps ----

TEST_F(VariantTest, SQLTimeStampHoldsItsRecordAndActsAsItsMoment) {
  const TSQLTimeStamp stamp{2026, 3, 14, 9, 30, 15, 250};
  const TDateTime moment = SQLTimeStampToDateTime(stamp);
  const Variant v = VarSQLTimeStampCreate(stamp);
  EXPECT_EQ(VarType(v), varSQLTimeStamp);
  EXPECT_EQ(VarTypeAsText(varSQLTimeStamp), "SQLTimeStamp");
  EXPECT_EQ(VarToSQLTimeStamp(v), stamp);
  EXPECT_EQ(v.AsDateTime(), moment);
  EXPECT_EQ(v.AsDouble(), moment);
  EXPECT_EQ(v.AsString(), VarFromDateTime(moment).AsString());
  EXPECT_EQ(VarCompareValue(v, VarFromDateTime(moment)), vrEqual);
  EXPECT_EQ(VarCompareValue(v, VarFromDateTime(moment + 1)), vrLessThan);
  const Variant later = VarAdd(v, Variant(1));
  EXPECT_EQ(VarType(later), varDate);
  EXPECT_EQ(later.AsDateTime(), moment + 1);
  EXPECT_EQ(VarType(VarSub(v, VarFromDateTime(moment))), varDouble);
  EXPECT_EQ(VarType(VarNeg(v)), varDate);
  const Variant back = VarAsType(VarFromDateTime(moment), varSQLTimeStamp);
  EXPECT_EQ(VarType(back), varSQLTimeStamp);
  EXPECT_EQ(VarToSQLTimeStamp(back), stamp);
}

TEST_F(VariantTest, SQLTimeStampCopiesMovesAndAssignmentsKeepValuesApart) {
  const TSQLTimeStamp first{2026, 1, 2, 3, 4, 5, 6}, second{1999, 12, 31, 23, 59, 59, 999};
  Variant a = VarSQLTimeStampCreate(first);
  Variant b = a;
  b = VarSQLTimeStampCreate(second);
  EXPECT_EQ(VarToSQLTimeStamp(a), first);
  Variant moved = std::move(b);
  EXPECT_TRUE(VarIsEmpty(b));  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(VarToSQLTimeStamp(moved), second);
  for (const Variant& next : {Variant("s"), a, Variant(2.5), VarBcd("3"), a}) {
    moved = next;
    EXPECT_EQ(VarType(moved), VarType(next));
  }
  EXPECT_EQ(VarToSQLTimeStamp(moved), first);
}

TEST_F(VariantTest, SQLTimeStampThatIsNoMomentRaisesWhenItsValueIsNeeded) {
  const Variant v = VarSQLTimeStampCreate(TSQLTimeStamp{2026, 13, 1, 0, 0, 0, 0});
  EXPECT_EQ(VarToSQLTimeStamp(v).Month, 13) << "the record itself is kept as given";
  EXPECT_THROW(v.AsDateTime(), EConvertError);
  EXPECT_THROW(VarToSQLTimeStamp(Variant("no date")), EVariantTypeCastError);
}

}  // namespace
