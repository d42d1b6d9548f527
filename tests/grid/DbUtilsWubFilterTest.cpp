// The filter row's expression language: what each typed text parses to (operators, operands,
// lists, the default operators' patterns, decimal commas), the syntax errors and their messages,
// hostile texts that once recursed per character, and the filter text written for each
// condition, read back by the platform's dataset filter.

#include <gtest/gtest.h>

#include "grid/data/DbUtilsWubFilter.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/data/OrdersDatabase.h"
#include "tests/editors/LocaleFixture.h"

namespace {

// An operand as the tables write it: Null, 'text' (quotes not doubled), d<number>, t<date>, or
// (items) for a list.
String DescribeOperand(const Variant& V) {
  if (VarIsNull(V)) return "Null";
  if (VarIsArray(V)) {
    String items;
    for (Integer i = VarArrayLowBound(V, 1); i <= VarArrayHighBound(V, 1); ++i)
      items += (i > 0 ? "," : "") + DescribeOperand(V[i]);
    return "(" + items + ")";
  }
  if (VarIsType(V, varDouble)) {
    TFormatSettings point = FormatSettings;
    point.DecimalSeparator = '.';
    return "d" + FloatToStr(V.AsDouble(), point);
  }
  if (VarIsType(V, varDate)) return "t" + FormatDateTime("yyyy-mm-dd hh:nn", VarToDateTime(V));
  return "'" + VarToStr(V) + "'";
}

// "<first operator> <operand>", then " AND|OR <second operator> <operand>" when joined.
String Describe(const TSTFilterExpressionWub& E) {
  String text = std::to_string(E.FirstOperator) + " " + DescribeOperand(E.FirstOperand);
  if (E.Joiner != foNonWub)
    text += " " + STFilterOperatorText(E.Joiner) + " " + std::to_string(E.SecondOperator) + " " +
            DescribeOperand(E.SecondOperand);
  return text;
}

enum TDecimalWub { kDecimalPoint, kDecimalComma };

struct ParseCase {
  TSTFilterValueKindWub kind;
  String text;
  String parsed;
  Byte defaultOperator = fdoAutoWub;
  TDecimalWub decimal = kDecimalPoint;
};

class FilterParseTest : public TLocaleTest<::testing::TestWithParam<ParseCase>> {
protected:
  void SetUp() override {
    UseLocale("en_US");
    if (GetParam().decimal == kDecimalComma)
      FormatSettings.DecimalSeparator = ',', FormatSettings.ThousandSeparator = '.';
  }
};

TEST_P(FilterParseTest, GivesTheOperatorsAndOperands) {
  TSTFilterExpressionWub e;
  e.ValueKind = GetParam().kind;
  ParseFilterExpression(GetParam().text, e, GetParam().defaultOperator);
  EXPECT_EQ(Describe(e), GetParam().parsed) << GetParam().text;
  EXPECT_EQ(e.ValueKind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FilterParseTest,
    ::testing::Values(
        ParseCase{fvkStringWub, "", "0 Null"}, ParseCase{fvkStringWub, "   ", "0 Null"},
        // A bare value: like for texts, equal for the rest, In for a list.
        ParseCase{fvkStringWub, "abc", "7 'abc'"}, ParseCase{fvkNumberWub, "5", "1 d5"},
        ParseCase{fvkNumberWub, " -2.5 ", "1 d-2.5"}, ParseCase{fvkBooleanWub, "True", "1 'True'"},
        ParseCase{fvkNoneWub, "x", "1 'x'"}, ParseCase{fvkStringWub, "1,2,3", "9 ('1','2','3')"},
        ParseCase{fvkStringWub, "a, b,,c", "9 ('a','b','','c')"}, ParseCase{fvkNumberWub, "1,5", "9 (d1,d5)"},
        ParseCase{fvkNumberWub, "1,5", "1 d1.5", fdoAutoWub, kDecimalComma},
        ParseCase{fvkStringWub, "1,5", "9 ('1','5')", fdoAutoWub, kDecimalComma},
        // Operators
        ParseCase{fvkNumberWub, ">5 AND <10", "3 d5 AND 4 d10"}, ParseCase{fvkNumberWub, ">=5 or <= 1", "5 d5 OR 6 d1"},
        ParseCase{fvkNumberWub, "=1 | =2", "1 d1 OR 1 d2"}, ParseCase{fvkNumberWub, "<>1 & !=2", "2 d1 AND 2 d2"},
        ParseCase{fvkNumberWub, "=1 OR 2", "1 d1 OR 1 d2"}, ParseCase{fvkStringWub, "=a OR b", "1 'a' OR 7 'b'"},
        ParseCase{fvkStringWub, "=a OR b,c", "1 'a' OR 9 ('b','c')"}, ParseCase{fvkStringWub, "<>abc", "2 'abc'"},
        ParseCase{fvkStringWub, "~abc", "7 'abc'"}, ParseCase{fvkStringWub, "Like abc", "7 'abc'"},
        ParseCase{fvkStringWub, "Not Like 'a%'", "8 'a%'"}, ParseCase{fvkStringWub, "!~ 'a%'", "8 'a%'"},
        ParseCase{fvkStringWub, "not ~a", "8 'a'"},
        ParseCase{fvkStringWub, "=1,2", "1 '1,2'"},  // only In splits an operand at its commas
        // Null
        ParseCase{fvkStringWub, "=Null", "11 Null"}, ParseCase{fvkStringWub, "= null", "11 Null"},
        ParseCase{fvkStringWub, "<>Null", "12 Null"}, ParseCase{fvkStringWub, "!=NULL", "12 Null"},
        ParseCase{fvkNumberWub, "=Null OR >3", "11 Null OR 3 d3"},
        // Lists
        ParseCase{fvkNumberWub, "In (1,2)", "9 (d1,d2)"}, ParseCase{fvkNumberWub, "in(1, 2 ,3)", "9 (d1,d2,d3)"},
        ParseCase{fvkNumberWub, "In (1,5)", "9 (d1,d5)", fdoAutoWub, kDecimalComma},
        ParseCase{fvkStringWub, "!In ('a','b')", "10 ('a','b')"}, ParseCase{fvkNumberWub, "Not In (1)", "10 d1"},
        ParseCase{fvkStringWub, "In ('O''Brien', 'x,y')", "9 ('O'Brien','x,y')"},
        ParseCase{fvkStringWub, "In ()", "9 ''"}, ParseCase{fvkNumberWub, "=1 OR In (2,3)", "1 d1 OR 9 (d2,d3)"},
        // Quotes and blanks
        ParseCase{fvkStringWub, "'O''Brien'", "7 'O'Brien'"}, ParseCase{fvkStringWub, "O'Brien", "7 'O'Brien'"},
        ParseCase{fvkStringWub, "'Made in China'", "7 'Made in China'"},
        ParseCase{fvkStringWub, "a b  c", "7 'a b  c'"}, ParseCase{fvkStringWub, "a not b", "7 'a not b'"},
        ParseCase{fvkStringWub, "a !b", "7 'a !b'"}, ParseCase{fvkStringWub, "''", "7 ''"},
        // A trailing AND or OR is dropped.
        ParseCase{fvkNumberWub, "=1 OR", "1 d1"}, ParseCase{fvkNumberWub, "=1 and  ", "1 d1"},
        ParseCase{fvkNumberWub, ">1 AND (", "3 d1"},
        // Dates: the locale's format; NOW stays text.
        ParseCase{fvkDateTimeWub, "3/1/2024", "1 t2024-03-01 00:00"},
        ParseCase{fvkDateTimeWub, ">=3/1/2024 10:30 AM", "5 t2024-03-01 10:30"},
        ParseCase{fvkDateTimeWub, "NOW", "1 'NOW'"}, ParseCase{fvkDateTimeWub, "<now", "4 'now'"},
        // Default operators and their patterns
        ParseCase{fvkStringWub, "abc", "1 'abc'", fdoEqualWub},
        ParseCase{fvkStringWub, "abc", "2 'abc'", fdoNotEqualWub},
        ParseCase{fvkNumberWub, "5", "3 d5", fdoGreaterThanWub}, ParseCase{fvkStringWub, "abc", "9 'abc'", fdoInWub},
        ParseCase{fvkStringWub, "abc", "7 'abc%'", fdoBeginsWithWub},
        ParseCase{fvkStringWub, "abc", "8 'abc%'", fdoDoesntBeginWithWub},
        ParseCase{fvkStringWub, "abc", "7 '%abc'", fdoEndsWithWub},
        ParseCase{fvkStringWub, "abc", "8 '%abc'", fdoDoesntEndWithWub},
        ParseCase{fvkStringWub, "abc", "7 '%abc%'", fdoContainsWub},
        ParseCase{fvkStringWub, "%abc", "7 '%abc'", fdoContainsWub},
        ParseCase{fvkStringWub, "abc", "8 '%abc%'", fdoDoesntContainWub},
        ParseCase{fvkStringWub, ">abc", "3 'abc'", fdoContainsWub},  // an operator overrides the default
        ParseCase{fvkStringWub, "abc OR d", "7 '%abc%' OR 7 'd'", fdoContainsWub},
        ParseCase{fvkStringWub, "a,b", "9 ('a','b')", fdoEqualWub},
        ParseCase{fvkStringWub, "a,b", "10 ('a','b')", fdoNotInWub}, ParseCase{fvkStringWub, "abc", "7 'abc'", 17}));

struct BadText {
  TSTFilterValueKindWub kind;
  String text;
  String message;
};

class FilterSyntaxErrorTest : public TLocaleTest<::testing::TestWithParam<BadText>> {
protected:
  void SetUp() override { UseLocale("en_US"); }
};

TEST_P(FilterSyntaxErrorTest, NamesTheFaultAndTheTrimmedText) {
  TSTFilterExpressionWub e;
  e.ValueKind = GetParam().kind;
  EXPECT_RAISES(ParseFilterExpression(GetParam().text, e, fdoAutoWub), Exception, GetParam().message)
      << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FilterSyntaxErrorTest,
    ::testing::Values(BadText{fvkStringWub, ">Null", "Unexpected expression before Null: >Null"},
                      BadText{fvkStringWub, "<Null", "Unexpected expression before Null: <Null"},
                      BadText{fvkStringWub, "'abc", "Quote is absent: 'abc"},
                      BadText{fvkStringWub, "=1 OR ='x", "Quote is absent: =1 OR ='x"},
                      BadText{fvkNumberWub, "In (1,2", "')' expected: In (1,2"},
                      BadText{fvkNumberWub, "=1 OR In (2,3", "')' expected: =1 OR In (2,3"},
                      BadText{fvkStringWub, "  =  ", "Unexpected expression after operator: ="},
                      BadText{fvkStringWub, "Null", "Unexpected expression after operator: Null"},
                      BadText{fvkStringWub, ">5 AND <", "Unexpected expression after operator: >5 AND <"},
                      BadText{fvkStringWub, "Made in China", "'(' expected: Made in China"},
                      BadText{fvkStringWub, "Not In 1", "'(' expected: Not In 1"},
                      BadText{fvkStringWub, "(abc)", "Error in expression: (abc)"},
                      BadText{fvkStringWub, "Not abc", "Error in expression: Not abc"},
                      BadText{fvkStringWub, "! =1", "Error in expression: ! =1"},
                      BadText{fvkStringWub, "!!~a", "Error in expression: !!~a"},
                      BadText{fvkStringWub, "NOT NOT LIKE a", "Error in expression: NOT NOT LIKE a"},
                      BadText{fvkNumberWub, "=1 =2", "Unexpected AND or OR: =1 =2"},
                      // AND or OR where a condition starts is an operator no value may follow.
                      BadText{fvkStringWub, "AND x", "Unexpected expression after operator: AND x"},
                      BadText{fvkStringWub, "OR", "Unexpected expression after operator: OR"},
                      BadText{fvkStringWub, "& =1", "Unexpected expression after operator: & =1"},
                      BadText{fvkStringWub, "OR Null", "Unexpected expression before Null: OR Null"},
                      BadText{fvkNumberWub, ">5 AND AND 1", "Unexpected expression after operator: >5 AND AND 1"},
                      BadText{fvkStringWub, "=a OR | b", "Unexpected expression after operator: =a OR | b"},
                      BadText{fvkNumberWub, "=1 OR =2 OR =3", "Incorrect expression: =1 OR =2 OR =3"},
                      BadText{fvkNumberWub, "In (1) x", "Unexpected AND or OR: In (1) x"},
                      BadText{fvkNumberWub, "In (1) NOT 2", "Incorrect expression: In (1) NOT 2"},
                      BadText{fvkStringWub, "=a OR =b)", "Incorrect expression: =a OR =b)"}));

class FilterExpressionTest : public TLocaleTest<> {
protected:
  void SetUp() override { UseLocale("en_US"); }
  String Parsed(TSTFilterValueKindWub Kind, const String& Text) {
    TSTFilterExpressionWub e;
    e.ValueKind = Kind;
    ParseFilterExpression(Text, e, fdoAutoWub);
    return Describe(e);
  }
};

TEST_F(FilterExpressionTest, OperandsTheKindOfDataCannotTakeRaiseTheConversionError) {
  EXPECT_RAISES(Parsed(fvkNumberWub, "abc"), EConvertError, "'abc' is not a valid floating point value");
  EXPECT_RAISES(Parsed(fvkNumberWub, "In (1,x)"), EConvertError, "'x' is not a valid floating point value");
  EXPECT_THROW(Parsed(fvkDateTimeWub, ">yesterday"), EConvertError);
}

// Runs of "!" and of blank-separated words once recursed per character or word until the stack
// ran out; now they cost one step each.
TEST_F(FilterExpressionTest, LongRunsOfNotsAndWordsDoNotRecurse) {
  const String nots(200000, '!');
  EXPECT_RAISES(Parsed(fvkStringWub, nots), Exception, "Error in expression: " + nots);
  EXPECT_RAISES(Parsed(fvkStringWub, nots + "~a"), Exception, "Error in expression: " + nots + "~a");
  EXPECT_EQ(Parsed(fvkStringWub, "a " + nots), "7 'a " + nots + "'");
  String words;
  for (int i = 0; i < 100000; ++i) words += "w ";
  words += "w";
  EXPECT_EQ(Parsed(fvkStringWub, words), "7 '" + words + "'");
  EXPECT_EQ(Parsed(fvkStringWub, words + " OR x"), "7 '" + words + "' OR 7 'x'");
}

TEST_F(FilterExpressionTest, ResetClearsEverythingButTheKindOfData) {
  TSTFilterExpressionWub e;
  e.ValueKind = fvkNumberWub;
  ParseFilterExpression(">1 OR In (2,3)", e, fdoAutoWub);
  ResetFilterExpression(e);
  EXPECT_EQ(Describe(e), "0 Null");
  EXPECT_EQ(e.SecondOperator, foNonWub);
  EXPECT_TRUE(VarIsNull(e.SecondOperand));
  EXPECT_EQ(e.ValueKind, fvkNumberWub);
}

TEST_F(FilterExpressionTest, ConvertingAnOperandFollowsTheKindOfData) {
  Variant list = VarArrayOf({"1.5", Null(), "-3"});
  ConvertFilterOperand(list, fvkNumberWub);
  EXPECT_EQ(DescribeOperand(list), "(d1.5,Null,d-3)");
  Variant text = "12";
  ConvertFilterOperand(text, fvkStringWub);
  EXPECT_EQ(DescribeOperand(text), "'12'");
  Variant now = "Now";
  ConvertFilterOperand(now, fvkDateTimeWub);
  EXPECT_EQ(DescribeOperand(now), "'Now'");
}

TEST(FilterOperatorTablesTest, GiveTheShownAndTheFilterTextOfEveryOperator) {
  const char* shown[] = {"", "=", "<>", ">", "<", ">=", "<=", "~", "!~", "In", "!In", "Null", "Null", "AND", "OR", ""};
  const char* filter[] = {"",         "=",  "<>",     ">",       "<",           ">=",  "<=", "LIKE",
                          "NOT LIKE", "IN", "NOT IN", "IS NULL", "IS NOT NULL", "AND", "OR", ""};
  for (int code = 0; code < 16; ++code) {
    EXPECT_EQ(STFilterOperatorText(static_cast<TSTFilterOperatorWub>(code)), shown[code]) << code;
    EXPECT_EQ(STFilterOperatorFilterText(static_cast<TSTFilterOperatorWub>(code)), filter[code]) << code;
  }
  EXPECT_EQ(STFilterOperatorText(static_cast<TSTFilterOperatorWub>(16)), "");
}

TEST(FilterOperatorTablesTest, GiveTheKindOfDataOfEveryFieldType) {
  for (TFieldType t : {ftString, ftMemo, ftFmtMemo, ftFixedChar, ftWideString, ftGuid})
    EXPECT_EQ(STFilterValueKindOf(t), fvkStringWub) << t;
  for (TFieldType t : {ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD, ftAutoInc, ftLargeint, ftFMTBcd})
    EXPECT_EQ(STFilterValueKindOf(t), fvkNumberWub) << t;
  for (TFieldType t : {ftDate, ftTime, ftDateTime, ftTimeStamp}) EXPECT_EQ(STFilterValueKindOf(t), fvkDateTimeWub) << t;
  EXPECT_EQ(STFilterValueKindOf(ftBoolean), fvkBooleanWub);
  for (TFieldType t : {ftUnknown, ftBlob, ftBytes, ftGraphic, ftVariant})
    EXPECT_EQ(STFilterValueKindOf(t), fvkNoneWub) << t;
}

// ---- Filter text ---------------------------------------------------------------------------------

struct ConditionCase {
  TSTFilterOperatorWub op;
  Variant operand;
  String field;
  bool like;
  String text;
};

class FilterConditionTest : public TLocaleTest<::testing::TestWithParam<ConditionCase>> {
protected:
  void SetUp() override {
    UseLocale("en_US");
    FormatSettings.DecimalSeparator = ',';  // never reaches a filter text
    FormatSettings.ThousandSeparator = '.';
  }
};

TEST_P(FilterConditionTest, WritesOneConditionOnTheBracketedField) {
  const ConditionCase& c = GetParam();
  String text = "before";
  WriteFilterCondition(c.op, c.operand, c.field, text, c.like, {}, nullptr);
  EXPECT_EQ(text, "before" + c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, FilterConditionTest,
    ::testing::Values(ConditionCase{foEqualWub, 1.0, "A", true, " [A] = 1"},
                      ConditionCase{foGreaterThanWub, 2.5, "Unit Price", true, " [Unit Price] > 2.5"},
                      ConditionCase{foLessOrEqualWub, -1e20, "A", true, " [A] <= -1E20"},
                      ConditionCase{foNotEqualWub, Variant(Integer(7)), "A", true, " [A] <> 7"},
                      ConditionCase{foEqualWub, "O'Brien", "A", true, " [A] = 'O''Brien'"},
                      ConditionCase{foInWub, VarArrayOf({1.0, 2.0}), "A", true, " ([A] = 1 OR [A] = 2)"},
                      ConditionCase{foInWub, "x", "A", true, " ([A] = 'x')"},
                      ConditionCase{foNotInWub, VarArrayOf({1.5, 2.0}), "A", true, " [A] NOT IN (1.5, 2)"},
                      ConditionCase{foNotInWub, "it's", "A", true, " [A] NOT IN ('it''s')"},
                      ConditionCase{foLikeWub, "a%", "A", true, " [A] Like 'a%'"},
                      ConditionCase{foLikeWub, "a%", "A", false, " [A] = 'a%'"},
                      ConditionCase{foNotLikeWub, "%a_", "A", true, " [A] Not Like '%a_'"},
                      ConditionCase{foNotLikeWub, "%a_", "A", false, " [A] <> '%a_'"},
                      ConditionCase{foNullWub, Null(), "A", true, " [A] IS NULL"},
                      ConditionCase{foNotNullWub, Null(), "A", true, " [A] IS NOT NULL"}));

TEST_F(FilterExpressionTest, AValueIsWrittenAsFilterText) {
  FormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(FilterValueText(1.5), "1.5");
  EXPECT_EQ(FilterValueText(Variant(Integer(-3))), "-3");
  EXPECT_EQ(FilterValueText("a 'b' c"), "'a ''b'' c'");
  EXPECT_EQ(FilterValueText(""), "''");
  const TDateTime day = EncodeDate(2024, 3, 1);
  EXPECT_EQ(FilterValueText(VarFromDateTime(day)), "'" + DateTimeToStr(day) + "'");
  TDataSet* seen = nullptr;
  auto writer = [&](const Variant& Value, TDataSet* DataSet) {
    seen = DataSet;
    return "#" + FormatDateTime("yyyy-mm-dd", VarToDateTime(Value)) + "#";
  };
  auto* marker = reinterpret_cast<TDataSet*>(this);
  EXPECT_EQ(FilterValueText(VarFromDateTime(day), writer, marker), "#2024-03-01#");
  EXPECT_EQ(seen, marker);
  String text;
  WriteFilterCondition(foGreaterThanWub, VarFromDateTime(day), "Sent", text, true, writer, nullptr);
  EXPECT_EQ(text, " [Sent] > #2024-03-01#");
}

// Whole numbers take a shorter road to their text and back; they must come out as FloatToStr
// writes them and read as StrToFloat reads them.
TEST_F(FilterExpressionTest, WholeNumbersAreWrittenAndReadAsTheGeneralConversionsDo) {
  TFormatSettings point = FormatSettings;
  point.DecimalSeparator = '.';
  for (double number : {0.0, 10.0, -3.0, 999999999999999.0, -999999999999999.0, 1e15, -1e15, 1e20, 2.5, -0.25,
                        0.1 + 0.2, 1e-5, 123456789012345.5})
    EXPECT_EQ(FilterValueText(number), FloatToStr(number, point)) << number;
  for (const char* text : {"0", "-0", "007", "42", "-42", "999999999999999", "-999999999999999", "1000000000000000",
                           "12345678901234567", "+5", "1.5", "-7.25"}) {
    Variant operand = text;
    ConvertFilterOperand(operand, fvkNumberWub);
    EXPECT_EQ(operand.AsDouble(), StrToFloat(text)) << text;
  }
}

// ---- Read back by the dataset filter -------------------------------------------------------------

struct RoundTrip {
  TSTFilterValueKindWub kind;
  String field;
  String typed;
  Integer count;
};

// Six order lines: code C1..C6, name "Part 1".."Part 6", qty 10..60; a seventh named O'Brien.
class FilterRoundTripTest : public TLocaleTest<::testing::TestWithParam<RoundTrip>> {
protected:
  void SetUp() override {
    UseLocale("en_US");
    FormatSettings.DecimalSeparator = ',';
    FormatSettings.ThousandSeparator = '.';
    Db.AddLines(6);
    Db.GetConnection()->Execute("INSERT INTO lines (code, name, qty) VALUES ('C7', 'O''Brien', 2.5)");
  }
  TOrdersDatabase Db;
};

TEST_P(FilterRoundTripTest, TheDatasetFilterSelectsWhatWasTyped) {
  const RoundTrip& c = GetParam();
  TSTFilterExpressionWub e;
  e.ValueKind = c.kind;
  ParseFilterExpression(c.typed, e, fdoAutoWub);
  String text;
  WriteFilterCondition(e.FirstOperator, e.FirstOperand, c.field, text, true, {}, nullptr);
  if (e.Joiner != foNonWub) {
    text += " " + STFilterOperatorFilterText(e.Joiner);
    WriteFilterCondition(e.SecondOperator, e.SecondOperand, c.field, text, true, {}, nullptr);
  }
  TADOQuery* q = Db.Query("select * from lines order by id");
  q->Open();
  q->SetFilter(text);
  q->SetFiltered(true);
  EXPECT_EQ(q->GetRecordCount(), c.count) << c.typed << " -> " << text;
}

INSTANTIATE_TEST_SUITE_P(
    Typed, FilterRoundTripTest,
    ::testing::Values(RoundTrip{fvkNumberWub, "qty", ">20 AND <50", 2}, RoundTrip{fvkNumberWub, "qty", "2,5", 1},
                      RoundTrip{fvkNumberWub, "qty", "In (10,2,5)", 1},  // a list's commas always separate
                      RoundTrip{fvkNumberWub, "qty", "In (10, 60)", 2},
                      RoundTrip{fvkNumberWub, "qty", "!In (10,60)", 5}, RoundTrip{fvkStringWub, "name", "O'Brien", 1},
                      RoundTrip{fvkStringWub, "name", "'O''Brien'", 1}, RoundTrip{fvkStringWub, "name", "Part%", 6},
                      RoundTrip{fvkStringWub, "name", "!~ %t _", 1}, RoundTrip{fvkStringWub, "code", "C1,C3", 2},
                      RoundTrip{fvkStringWub, "name", "<>Null", 7}, RoundTrip{fvkStringWub, "note", "=Null", 7},
                      RoundTrip{fvkStringWub, "name", "=Null OR =C2", 0}));

}  // namespace
