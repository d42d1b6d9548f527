// The Filter text of a dataset: what it selects, and that bad or hostile text gets a clear error
// naming the position instead of a wrong answer or a crash.

#include "platform/testing/TestExpect.h"
#include "tests/data/DataFixture.h"

namespace {

class FilterExprTest : public DataFixture {
protected:
  // Six rows: qty 10..60, code C1..C6, name "Part 1".."Part 6".
  TADOQuery* Filtered(const String& filter) {
    AddLines(6);
    TADOQuery* q = Query("select * from lines order by id");
    q->Open();
    q->SetFilter(filter);
    q->SetFiltered(true);
    return q;
  }
};

String Repeat(const String& piece, int times) {
  String s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

struct Selection {
  const char* filter;
  Integer count;
};

class FilterSelects : public FilterExprTest, public ::testing::WithParamInterface<Selection> {};

TEST_P(FilterSelects, TheRecordsItDescribes) {
  EXPECT_EQ(Filtered(GetParam().filter)->GetRecordCount(), GetParam().count) << GetParam().filter;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FilterSelects,
    ::testing::Values(
        Selection{"qty >= 20 and qty <= 40", 3}, Selection{"qty != 30", 5}, Selection{"qty <> 30", 5},
        Selection{"qty < 20 or qty > 50", 2}, Selection{"qty = 3E1", 1}, Selection{"qty = 0.3e+2", 1},
        Selection{"qty > -1.5", 6},
        // "and" binds closer than "or"
        Selection{"code = 'C1' or qty > 20 and qty < 50", 3},
        Selection{"not (code = 'C1' or code = 'C2') and not not qty > 40", 2}, Selection{"[name] = 'Part 2'", 1},
        // Patterns: % any run, _ any one character, case as the options say.
        Selection{"code like 'C%'", 6}, Selection{"code LIKE 'c%'", 0}, Selection{"name Like 'Part _'", 6},
        Selection{"name like 'Part __'", 0}, Selection{"name like '%3'", 1}, Selection{"name Not Like '%3'", 5},
        Selection{"name like '%a%t%'", 6}, Selection{"name like 'Part 1'", 1}, Selection{"name like '%%%'", 6},
        Selection{"code like ''", 0}, Selection{"qty like '1%'", 1},  // a number matches as its text
        Selection{"code not like 'C_' or qty > 50", 1},
        // Lists
        Selection{"code in ('C1', 'C3')", 2}, Selection{"qty IN (10,20, 99)", 2}, Selection{"qty not in (10, 20)", 4},
        Selection{"code in ('C1')", 1}, Selection{"not qty in (10) and name like 'Part%'", 5},
        // A null field is like no pattern and in no list, so the negations select it.
        Selection{"note like '%'", 0}, Selection{"note not like 'x%'", 6}, Selection{"note in ('a', 'b')", 0},
        Selection{"note not in ('a')", 6}, Selection{"note in (null, 'a')", 6}));

TEST_F(FilterExprTest, PatternsMatchWholeCharactersAndFollowTheCaseOption) {
  conn->Execute("INSERT INTO lines (code, name, qty) VALUES ('Z1', '\xE8\xAE\xA2\xE5\x8D\x95 A', 1)");
  TADOQuery* q = Filtered("name like '__ A'");  // two Chinese characters, six bytes
  EXPECT_EQ(q->GetRecordCount(), 1);
  q->SetFilter("name like '_ A'");
  EXPECT_EQ(q->GetRecordCount(), 0);
  q->SetFilter("name like 'PART%' or name like '%a'");
  EXPECT_EQ(q->GetRecordCount(), 0);
  q->SetFilterOptions({foCaseInsensitive});
  EXPECT_EQ(q->GetRecordCount(), 7);
}

// A pattern of many '%' over a long text is matched in steps of text x pattern, not tried in
// every way its '%' could split the text.
TEST_F(FilterExprTest, PatternsWithManyWildcardsDoNotBacktrackWithoutEnd) {
  conn->Execute("INSERT INTO lines (code, name) VALUES ('Z1', '" + String(30, 'a') + "')");
  TADOQuery* q = Filtered("name like '" + Repeat("%a", 25) + "%b'");
  EXPECT_EQ(q->GetRecordCount(), 0);
  q->SetFilter("name like '" + Repeat("%a", 25) + "%'");
  EXPECT_EQ(q->GetRecordCount(), 1);
}

TEST_F(FilterExprTest, ANameInBracketsIsNeverAKeyword) {
  TADOQuery* q = Filtered("qty > 30");
  EXPECT_RAISES(q->SetFilter("[not] = 1"), EDatabaseError, "Field 'not' not found");
  EXPECT_RAISES(q->SetFilter("qty = [null]"), EDatabaseError, "Field 'null' not found");
}

TEST_F(FilterExprTest, LongFlatChainsAreParsedAndEvaluatedWithoutDeepRecursion) {
  // 100000 operands each: a tree of nested pairs would be as deep and exhaust the stack.
  TADOQuery* q = Filtered(Repeat("qty > 20 and ", 100000) + "qty < 50");
  EXPECT_EQ(q->GetRecordCount(), 2);
  q->SetFilter(Repeat("code = 'C9' or ", 100000) + "code = 'C2'");
  EXPECT_EQ(q->GetRecordCount(), 1);
}

struct BadFilter {
  String filter;
  String message;
};

class FilterErrors : public FilterExprTest, public ::testing::WithParamInterface<BadFilter> {};

TEST_P(FilterErrors, NameThePositionAndKeepTheFormerFilter) {
  TADOQuery* q = Filtered("qty > 30");
  EXPECT_RAISES(q->SetFilter(GetParam().filter), EDatabaseError,
                "Filter expression error at position " + GetParam().message)
      << GetParam().filter.substr(0, 80);
  EXPECT_EQ(q->GetFilter(), "qty > 30");
  EXPECT_EQ(q->GetRecordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FilterErrors,
    ::testing::Values(
        BadFilter{"qty == 30", "5: unknown operator '=='"}, BadFilter{"qty => 30", "5: unknown operator '=>'"},
        BadFilter{"qty ! 30", "5: unknown operator '!'"}, BadFilter{"qty >> 30", "5: unknown operator '>>'"},
        BadFilter{"qty <>= 30", "5: unknown operator '<>='"}, BadFilter{"qty = 1.2.3", "7: malformed number '1.2.3'"},
        BadFilter{"qty = 30 and price < 1..5", "22: malformed number '1..5'"},
        BadFilter{"qty = 1" + String(400, '0'), "7: number out of range '1" + String(400, '0') + "'"},
        BadFilter{"qty = 1e999", "7: number out of range '1e999'"},
        BadFilter{"qty >", "6: value or field name expected"}, BadFilter{"(qty > 1", "9: missing ')'"},
        BadFilter{"qty = 'abc", "7: unterminated string"}, BadFilter{"code like", "10: value or field name expected"},
        BadFilter{"code not = 'C1'", "10: LIKE or IN expected"}, BadFilter{"code not", "9: LIKE or IN expected"},
        BadFilter{"code in 'C1'", "9: '(' expected"}, BadFilter{"code in ('C1'", "14: missing ')'"},
        BadFilter{"code in ('C1' 'C2')", "15: missing ')'"}, BadFilter{"qty in ()", "9: value or field name expected"},
        BadFilter{"qty in (1,)", "11: value or field name expected"}, BadFilter{"qty = 1, 2", "8: unexpected ','"},
        BadFilter{Repeat("not ", 129) + "qty > 1", "513: nesting deeper than 128 levels"},
        BadFilter{Repeat("not ", 100000) + "qty > 1", "513: nesting deeper than 128 levels"},
        BadFilter{Repeat("(", 129) + "qty > 1", "129: nesting deeper than 128 levels"},
        BadFilter{Repeat("( not ", 100000), "385: nesting deeper than 128 levels"}));

// A filter that parses but cannot be applied to these records leaves the former filter and
// its records in place.
TEST_F(FilterExprTest, FilterThatCannotBeAppliedKeepsTheFormerOne) {
  TADOQuery* q = Filtered("qty > 30");
  q->Next();
  for (const char* filter : {"nosuch = 1", "qty > 0 and name > 5"}) {
    EXPECT_THROW(q->SetFilter(filter), EDatabaseError) << filter;
    EXPECT_EQ(q->GetFilter(), "qty > 30");
    EXPECT_EQ(q->GetRecordCount(), 3);
    EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C5");
  }
  // Other options can make the filter reach a comparison that cannot be made.
  q->SetFilter("name = 'part 2' and sent > 'x'");
  EXPECT_EQ(q->GetRecordCount(), 0);
  EXPECT_THROW(q->SetFilterOptions({foCaseInsensitive}), EDatabaseError);
  EXPECT_TRUE(q->GetFilterOptions().IsEmpty());
  EXPECT_EQ(q->GetRecordCount(), 0);
  q->SetFiltered(false);
  q->SetFilter("nosuch = 1");  // not applied while unfiltered
  EXPECT_THROW(q->SetFiltered(true), EDatabaseError);
  EXPECT_FALSE(q->GetFiltered());
  EXPECT_EQ(q->GetRecordCount(), 6);
  q->Last();
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C6");
}

TEST_F(FilterExprTest, NestingUpToTheLimitIsAccepted) {
  TADOQuery* q = Filtered(Repeat("not ", 64) + Repeat("(", 64) + "qty > 30" + Repeat(")", 64));
  EXPECT_EQ(q->GetRecordCount(), 3);
}

}  // namespace
