// Text objects: the bracketed expressions of a memo and of a view's TagStr and URL as each
// printed copy evaluates them (with their own delimiters, formats after " #", nesting and
// quotes), field values with display formats, hidden zeros, the highlight, repeats suppressed,
// text flowed on, measuring and splitting, the page total drawn in place of its placeholder,
// styles, and the differences prepared pages store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ReportEngineTestSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestPixels.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassStyles.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassMemo.h"
#include "report/qelClassReport.h"
#include "report/qelXML.h"
#include "report/qelXMLSerializer.h"
#include "script/zn_iinterpreter.h"

namespace {

const char* const kCompany = "\xE6\x9F\x90\xE6\x9F\x90\xE6\x9C\xBA\xE6\xA2\xB0\xE5\x8E\x82";  // 某某机械厂

// A report with a band holding one memo, its script prepared, and a company dataset.
class qelClassMemoTest : public TReportDesignTest {
protected:
  void SetUp() override {
    TReportDesignTest::SetUp();
    company = new TqelUserDataSet(report.get());
    company->SetName("Query_Company_DB");
    company->GetFields()->SetText("companyname\r\namount");
    company->SetOnGetValue(TqelGetValueEvent(this, &qelClassMemoTest::CompanyValue));
    report->GetDataSets()->Add()->SetDataSet(company);
    memo = new TqelMemoView(band);
    memo->SetName("Memo1");
    memo->SetBounds(0, 0, 200, 40);
    ASSERT_TRUE(report->PrepareScript());
  }
  void CompanyValue(const String& Name, Variant& Value) {
    if (Name == "companyname")
      Value = CompanyName;
    else if (Name == "amount")
      Value = Amount;
  }
  // The text one printed copy of a memo holding Text shows.
  String Printed(const String& Text) {
    memo->SetMemoText(Utf8ToWide(Text));
    memo->FetchData();
    return WideToUtf8(memo->GetMemoText());
  }

  TqelUserDataSet* company = nullptr;
  TqelMemoView* memo = nullptr;
  Variant CompanyName = Variant(String(kCompany));
  Variant Amount = Variant(1234.5);
};

TEST_F(qelClassMemoTest, BracketedExpressionsArePrintedAsTheirValues) {
  struct TCase {
    const char* Text;
    const char* Printed;
  };
  const TCase cases[] = {
      {"Total: [1+2]", "Total: 3\r\n"},
      {"[1] and [2]", "1 and 2\r\n"},
      {"\xE5\x90\x88\xE8\xAE\xA1[1+1]\xE5\x85\x83",
       "\xE5\x90\x88\xE8\xAE\xA1"
       "2\xE5\x85\x83\r\n"},
      {"['a]b']", "a]b\r\n"},
      {"[Query_Company_DB.\"companyname\"]", "\xE6\x9F\x90\xE6\x9F\x90\xE6\x9C\xBA\xE6\xA2\xB0\xE5\x8E\x82\r\n"},
      {"line [1]\r\nline [2]", "line 1\r\nline 2\r\n"},
      {"no expression", "no expression\r\n"},
      // An opening delimiter without its closing one stays as it is.
      {"[1+2", "[1+2\r\n"},
      {"a [1] b [2", "a 1 b [2\r\n"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Printed(c.Text), c.Printed) << c.Text;
}

TEST_F(qelClassMemoTest, TheEvaluatorGetsTheWholeNestedExpressionAndItsValueIsNotScannedAgain) {
  std::vector<String> asked;
  struct THost : TObject {
    std::vector<String>* Asked;
    void GetValue(const String& Name, Variant& Value) {
      Asked->push_back(Name);
      Value = Variant(String("<" + Name + ">[9]"));
    }
  } host;
  host.Asked = &asked;
  report->SetOnGetValue(TqelGetValueEvent(&host, &THost::GetValue));
  EXPECT_EQ(Printed("x[[1]]y"), "x<[1]>[9]y\r\n");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "[1]");
}

TEST_F(qelClassMemoTest, ExpressionDelimitersAreTheTwoPartsAroundTheFirstComma) {
  memo->SetExpressionDelimiters("<%,%>");
  EXPECT_EQ(Printed("<%2*3%> and [1]"), "6 and [1]\r\n");
  memo->SetExpressionDelimiters("[]");
  EXPECT_EQ(Printed("[1+2]"), "[1+2]\r\n") << "no comma: no opening delimiter, nothing is evaluated";
  memo->SetExpressionDelimiters("[,]");
  memo->SetAllowExpressions(false);
  EXPECT_EQ(Printed("[1+2]"), "[1+2]\r\n");
}

TEST_F(qelClassMemoTest, TheSameTextIsReadAgainWhenItOrItsDelimitersChange) {
  // The text is read once and kept: printing it again, with other delimiters, or another text
  // in its place each gives what that text says.
  EXPECT_EQ(Printed("<%1+1%> [2+2]"), "<%1+1%> 4\r\n");
  EXPECT_EQ(Printed("<%1+1%> [2+2]"), "<%1+1%> 4\r\n");
  memo->SetExpressionDelimiters("<%,%>");
  EXPECT_EQ(Printed("<%1+1%> [2+2]"), "2 [2+2]\r\n");
  EXPECT_EQ(Printed("<%3+3%>\r\n<%4+4%>"), "6\r\n8\r\n");
  memo->SetExpressionDelimiters("[,]");
  EXPECT_EQ(Printed("<%1+1%> [2+2]"), "<%1+1%> 4\r\n");
}

// Whether a printed copy would only read (asked of every text on every row of a first pass) is
// kept, and asked again after a change of any kind it depends on: the lines, the delimiters, the
// report's dataset names, and the object's own settings and events.
TEST_F(qelClassMemoTest, WhetherACopyOnlyReadsIsAskedAgainAfterEveryKindOfChange) {
  const char* const kField = "[Query_Company_DB.\"amount\"]";
  const char* const kScripted = "[<Query_Company_DB.\"amount\"> * 2]";
  struct TCase {
    const char* Name;
    const char* Text;
    std::function<void(TqelMemoView*)> Change;
    bool Before, After;
  };
  const TCase cases[] = {
      {"lines that run the script", kField, [&](TqelMemoView* m) { m->GetMemo()->SetText(Utf8ToWide(kScripted)); },
       true, false},
      {"lines that read a field", kScripted, [&](TqelMemoView* m) { m->GetMemo()->SetText(Utf8ToWide(kField)); }, false,
       true},
      {"the delimiters", "[Query_Company_DB.\"amount\"] {<Query_Company_DB.\"amount\"> + 1}",
       [](TqelMemoView* m) { m->SetExpressionDelimiters("{,}"); }, true, false},
      {"a dataset taking the name", "[Late.\"amount\"]",
       [&](TqelMemoView*) {
         auto* late = new TqelUserDataSet(report.get());
         late->SetName("Late");
         late->GetFields()->SetText("amount");
         report->GetDataSets()->Add()->SetDataSet(late);
       },
       false, true},
      {"the dataset renamed", kField, [&](TqelMemoView*) { company->SetUserName("Other"); }, true, false},
      {"a highlight", kField, [](TqelMemoView* m) { m->GetHighlight()->SetCondition("1 = 1"); }, true, false},
      {"an event", kField, [](TqelMemoView* m) { m->SetOnAfterData("Noop"); }, true, false},
      {"a tag with an expression", kField, [](TqelMemoView* m) { m->SetTagStr("[Line]"); }, true, false},
      {"repeats suppressed", kField, [](TqelMemoView* m) { m->SetSuppressRepeated(true); }, true, false},
      {"a field of its own", kScripted,
       [&](TqelMemoView* m) {
         m->SetDataSet(company);
         m->SetDataField("amount");
       },
       false, true},
      {"expressions left as they are", kScripted, [](TqelMemoView* m) { m->SetAllowExpressions(false); }, false, true},
  };
  for (const TCase& c : cases) {
    company->SetUserName("Query_Company_DB");
    auto* text = new TqelMemoView(band);
    auto free = Finally([text] { delete text; });
    text->GetMemo()->SetText(Utf8ToWide(c.Text));
    // Asked twice: the second answer is the one kept.
    EXPECT_EQ(c.Before, text->IsFetchPlain(report.get())) << c.Name;
    EXPECT_EQ(c.Before, text->IsFetchPlain(report.get())) << c.Name;
    c.Change(text);
    EXPECT_EQ(c.After, text->IsFetchPlain(report.get())) << c.Name;
  }
}

TEST_F(qelClassMemoTest, AnExpressionMayCarryItsOwnFormat) {
  report->GetVariables()->SetVariable("Day", VarFromDateTime(EncodeDate(2023, 3, 15)));
  report->GetVariables()->SetVariable("Pi", Variant(3.14159));
  struct TCase {
    const char* Expression;
    const char* Printed;
  };
  const TCase cases[] = {
      {"Pi #n%2.2f", "3.14"},
      {"Pi #n%2,2f", "3,14"},
      {"Pi #N%2-2f", "3-14"},
      {"<Query_Company_DB.\"amount\"> #n#0.00", "1234.50"},
      {"<Query_Company_DB.\"amount\"> #n%d", "1234"},
      {"Day #dyyyy-mm-dd", "2023-03-15"},
      {"Day #tyyyy\"\xE5\xB9\xB4\"m\"\xE6\x9C\x88\"",
       "2023\xE5\xB9\xB4"
       "3\xE6\x9C\x88"},
      {"1 = 1 #bNo,Yes", "Yes"},
      {"1 = 2 #bNo,Yes", "No"},
      {"Pi #x", "3.14159"},
      // A ")" after " #" makes the whole text the expression.
      {"'a #b' + ')'", "a #b)"},
      {"totalpages#", "[TotalPages#]"},
      {"CopyName#", "[CopyName#]"},
      {"'text' #n%2.2f", "text"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(WideToUtf8(memo->EvaluateExpression(Utf8ToWide(c.Expression))), c.Printed) << c.Expression;
}

TEST_F(qelClassMemoTest, FormatValue) {
  auto format = [](TqelFormatKind Kind, const char* Str, const char* Separator = "") {
    auto f = std::make_shared<TqelFormat>();
    f->SetKind(Kind);
    f->SetFormatStr(Str);
    f->SetDecimalSeparator(Separator);
    return f;
  };
  struct TCase {
    Variant Value;
    std::shared_ptr<TqelFormat> Format;
    const char* Text;
  };
  const TCase cases[] = {
      {Null(), format(fkNumeric, "%2.2f"), ""},
      {Variant(), format(fkText, ""), ""},
      {Variant(12.5), format(fkText, ""), "12.5"},
      {Variant(String(kCompany)), format(fkText, ""), kCompany},
      {Variant(3.14159), format(fkNumeric, "%2.2f"), "3.14"},
      {Variant(3.14159), format(fkNumeric, "%2.2f", ","), "3,14"},
      {Variant(3.14159), format(fkNumeric, "%2.2f", ".."), "3.14"},
      {Variant(1234.5), format(fkNumeric, "#,##0.00"), "1,234.50"},
      {Variant(7.6), format(fkNumeric, "%d"), "8"},
      {Variant(7), format(fkNumeric, "%5.1f"), "  7.0"},
      {VarFromDateTime(EncodeDate(2024, 1, 2)), format(fkDateTime, "dd.mm.yyyy"), "02.01.2024"},
      {Variant(true), format(fkBoolean, "No,Yes"), "Yes"},
      {Variant(false), format(fkBoolean, "No,Yes"), "No"},
      {Variant(0), format(fkBoolean, "No,Yes"), "No"},
      {Variant(true), format(fkBoolean, "Yes only"), "Yes only"},
      {Variant(false), format(fkBoolean, "Yes only"), ""},
      // What cannot be formatted shows as its plain text.
      {Variant(String("abc")), format(fkNumeric, "%2.2f"), "abc"},
      {Variant(String("x")), format(fkBoolean, "No,Yes"), "x"},
      {Variant(2.5), format(fkNumeric, "%s %s"), "2.5"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(WideToUtf8(TqelCustomMemoView::FormatValue(c.Value, c.Format.get())), c.Text)
        << VarToStr(c.Value) << " " << c.Format->GetFormatStr();
}

TEST_F(qelClassMemoTest, HideZerosHidesNumbersNotTexts) {
  memo->SetHideZeros(true);
  EXPECT_EQ(Printed("[0]"), "\r\n");
  EXPECT_EQ(Printed("[1 - 1.0]"), "\r\n");
  EXPECT_EQ(Printed("['0']"), "0\r\n");
  EXPECT_EQ(Printed("[5]"), "5\r\n");
}

TEST_F(qelClassMemoTest, AFieldBoundMemoShowsTheFieldAsItsFormatSays) {
  memo->SetDataSet(company);
  memo->SetDataField("amount");
  memo->FetchData();
  EXPECT_EQ(WideToUtf8(memo->GetMemoText()), "1234.5\r\n");
  EXPECT_EQ(memo->GetValue().AsDouble(), 1234.5);
  memo->GetDisplayFormat()->SetKind(fkNumeric);
  memo->GetDisplayFormat()->SetFormatStr("%2.2f");
  memo->FetchData();
  EXPECT_EQ(WideToUtf8(memo->GetMemoText()), "1234.50\r\n");
  Amount = Variant(0);
  memo->SetHideZeros(true);
  memo->FetchData();
  EXPECT_EQ(memo->GetMemo()->GetCount(), 0);
  // A bound memo keeps no text of its own across a printed copy.
  memo->SetMemoText(u"design");
  memo->SaveState();
  memo->FetchData();
  memo->RestoreState();
  EXPECT_EQ(memo->GetMemo()->GetCount(), 0);
}

// A memo prints the same field on every row and keeps how the report found it: what changes the
// dataset the name stands for between two copies is seen by the next one.
TEST_F(qelClassMemoTest, EveryCopyReadsTheDatasetTheNameStandsForThen) {
  const String text = "[Query_Company_DB.\"amount\"]";
  auto printed = [this] {
    memo->SaveState();
    memo->FetchData();
    const String shown = WideToUtf8(memo->GetMemoText());
    memo->RestoreState();
    return shown;
  };
  memo->SetMemoText(Utf8ToWide(text));
  EXPECT_EQ(printed(), "1234.5\r\n");
  Amount = Variant(7);
  EXPECT_EQ(printed(), "7\r\n");
  struct TOther : TObject {
    void GetValue(const String&, Variant& Value) { Value = Variant(99); }
  } source;
  auto* other = new TqelUserDataSet(report.get());
  other->SetName("Query_Other");
  other->SetOnGetValue(TqelGetValueEvent(&source, &TOther::GetValue));
  report->GetDataSets()->Add()->SetDataSet(other);
  company->SetUserName("Query_Renamed");
  other->SetUserName("Query_Company_DB");
  EXPECT_EQ(printed(), "99\r\n") << "renamed";
  delete other;
  company->SetUserName("Query_Company_DB");
  EXPECT_EQ(printed(), "7\r\n") << "freed";
  report->GetSystemVariableNames()->Clear();
  EXPECT_EQ(printed(), "7\r\n");
}

// A script reaches a text object's lines directly (its Lines), between two printed copies or
// before one: every change is printed, and each copy gives the lines back as they were saved.
TEST_F(qelClassMemoTest, LinesChangedThroughTheListArePrintedAndGivenBack) {
  struct TCase {
    const char* Change;
    std::function<void(TWideStrings*)> Apply;
    const char* Printed;
  };
  const TCase cases[] = {
      {"SetString", [](TWideStrings* l) { l->SetString(0, u"[2+2]"); }, "4\r\n"},
      {"Add", [](TWideStrings* l) { l->Add(u"[3]"); }, "2\r\n3\r\n"},
      {"Insert", [](TWideStrings* l) { l->Insert(0, u"x"); }, "x\r\n2\r\n"},
      {"Delete and Add",
       [](TWideStrings* l) {
         l->Delete(0);
         l->Add(u"[5]");
       },
       "5\r\n"},
      {"Clear", [](TWideStrings* l) { l->Clear(); }, ""},
      {"SetText", [](TWideStrings* l) { l->SetText(u"[1+2]"); }, "3\r\n"},
  };
  auto printCopy = [this](const std::function<void()>& BeforeFetch) {
    memo->SaveState();
    BeforeFetch();
    memo->FetchData();
    const String shown = WideToUtf8(memo->GetMemoText());
    memo->RestoreState();
    return shown;
  };
  const auto nothing = [] {};
  for (const TCase& c : cases) {
    memo->SetMemoText(u"[1+1]");
    EXPECT_EQ(printCopy(nothing), "2\r\n") << c.Change;
    EXPECT_EQ(printCopy(nothing), "2\r\n") << c.Change;
    c.Apply(memo->GetMemo());
    const String changed = WideToUtf8(memo->GetMemoText());
    EXPECT_EQ(printCopy(nothing), c.Printed) << c.Change << ", between copies";
    EXPECT_EQ(WideToUtf8(memo->GetMemoText()), changed) << c.Change;
    memo->SetMemoText(u"[1+1]");
    EXPECT_EQ(printCopy(nothing), "2\r\n") << c.Change;
    EXPECT_EQ(printCopy([&] { c.Apply(memo->GetMemo()); }), c.Printed) << c.Change << ", before printing";
    EXPECT_EQ(WideToUtf8(memo->GetMemoText()), "[1+1]\r\n") << c.Change << ", given back";
    EXPECT_EQ(printCopy(nothing), "2\r\n") << c.Change;
    // Changed after the copy was read (as its after-data or after-print script may): the lines
    // the copy set aside are not given back, the saved ones are.
    memo->SaveState();
    memo->FetchData();
    c.Apply(memo->GetMemo());
    memo->RestoreState();
    EXPECT_EQ(WideToUtf8(memo->GetMemoText()), "[1+1]\r\n") << c.Change << ", after printing";
    EXPECT_EQ(printCopy(nothing), "2\r\n") << c.Change;
  }
}

// A copy shows its text in the design's place and gives the design's lines back, each with its
// object, however many lines either has; lines saved again while a copy shows are what the copy
// gives back.
TEST_F(qelClassMemoTest, EachCopyGivesBackTheDesignsLinesWithTheirObjects) {
  struct TCase {
    const char* Design;
    const char* Printed;
  };
  const TCase cases[] = {
      {"[1+1]", "2\r\n"},
      {"a\r\n[1+1]", "a\r\n2\r\n"},
      {"[1+1]\r\nb\r\n", "2\r\nb\r\n"},
      {"\r\n[1+1]", "\r\n2\r\n"},
      {"x\u2028[1+1]", "x\r\n2\r\n"},
      {"[Query_Company_DB.\"companyname\"]", "\xE7\x94\xB2\r\n\xE4\xB9\x99\r\n"},  // 甲, 乙
  };
  CompanyName = Variant(String("\xE7\x94\xB2\r\n\xE4\xB9\x99"));
  TObject first, last;
  TWideStrings* lines = memo->GetMemo();
  auto objects = [lines] {
    std::vector<TObject*> all;
    for (Integer i = 0; i < lines->GetCount(); ++i) all.push_back(lines->GetObject(i));
    return all;
  };
  for (const TCase& c : cases) {
    memo->SetMemoText(Utf8ToWide(c.Design));
    lines->SetObject(0, &first);
    lines->SetObject(lines->GetCount() - 1, &last);
    const String design = WideToUtf8(memo->GetMemoText());
    const std::vector<TObject*> designObjects = objects();
    for (int copy = 0; copy < 3; ++copy) {
      memo->SaveState();
      memo->FetchData();
      EXPECT_EQ(WideToUtf8(memo->GetMemoText()), c.Printed) << c.Design << ", copy " << copy;
      memo->RestoreState();
      EXPECT_EQ(WideToUtf8(memo->GetMemoText()), design) << c.Design << ", copy " << copy;
      EXPECT_EQ(objects(), designObjects) << c.Design;
    }
  }
  memo->SetMemoText(u"[1+1]");
  memo->SaveState();
  memo->FetchData();
  memo->SaveState();
  memo->RestoreState();
  EXPECT_EQ(WideToUtf8(memo->GetMemoText()), "2\r\n") << "saved again while the copy showed";
}

TEST_F(qelClassMemoTest, ThePrintedCopyIsForgottenAfterRestoreState) {
  memo->SetMemoText(u"[1+1]");
  memo->SetTagStr("[2+2]");
  memo->SetURL("http://host/[3*3]");
  memo->SaveState();
  memo->FetchData();
  EXPECT_EQ(WideToUtf8(memo->GetMemoText()), "2\r\n");
  EXPECT_EQ(memo->GetTagStr(), "4");
  EXPECT_EQ(memo->GetURL(), "http://host/9");
  EXPECT_EQ(memo->GetValue().AsInteger(), 2);
  memo->RestoreState();
  EXPECT_EQ(WideToUtf8(memo->GetMemoText()), "[1+1]\r\n");
  EXPECT_EQ(memo->GetTagStr(), "[2+2]");
  EXPECT_EQ(memo->GetURL(), "http://host/[3*3]");
}

TEST_F(qelClassMemoTest, ABadExpressionIsTheEvaluatorsErrorAndTheTextStays) {
  memo->SetMemoText(u"a [1 +] b");
  EXPECT_THROW(memo->FetchData(), Exception);
  EXPECT_EQ(WideToUtf8(memo->GetMemoText()), "a [1 +] b\r\n");
  EXPECT_GT(report->GetErrors()->GetCount(), 0);
}

TEST_F(qelClassMemoTest, TheValueReachesTheScriptAndTheHighlightFollowsItsCondition) {
  memo->GetHighlight()->SetCondition("Value > 10");
  memo->GetHighlight()->SetColor(clYellow);
  Printed("[5 * 3]");
  EXPECT_EQ(report->GetScript()->FindSymbol("Value")->GetValue().AsInteger(), 15);
  EXPECT_TRUE(memo->GetHighlight()->IsActive());
  Printed("[5]");
  EXPECT_FALSE(memo->GetHighlight()->IsActive());
  // A memo without expressions keeps the value it had.
  Printed("plain");
  EXPECT_EQ(memo->GetValue().AsInteger(), 5);
}

TEST_F(qelClassMemoTest, RepeatedTextsPrintOnceUntilTheyChangeOrTheSuppressIsReset) {
  memo->SetSuppressRepeated(true);
  EXPECT_TRUE(VarIsNull(memo->GetLastValue()));
  const char* const rows[] = {"A", "A", "A", "B", "B", "A"};
  const char* const printed[] = {"A\r\n", "", "", "B\r\n", "", "A\r\n"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Printed(rows[i]), printed[i]) << i;
  memo->ResetSuppress();
  EXPECT_EQ(Printed("A"), "A\r\n");
}

TEST_F(qelClassMemoTest, WhatDoesNotFitFlowsToTheNextMemo) {
  auto* next = new TqelMemoView(band);
  next->SetName("Memo2");
  memo->SetFlowTo(next);
  memo->SetHeight(30);
  Printed("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix");
  EXPECT_GT(memo->GetMemo()->GetCount(), 0);
  EXPECT_LT(memo->GetMemo()->GetCount(), 6);
  EXPECT_EQ(memo->GetMemo()->GetCount() + next->GetMemo()->GetCount(), 6);
  EXPECT_EQ(next->GetMemo()->GetString(next->GetMemo()->GetCount() - 1), u"six");
  EXPECT_FALSE(next->IsAllowExpressions());
  delete next;
  EXPECT_EQ(memo->GetFlowTo(), nullptr);
}

TEST_F(qelClassMemoTest, HeightsFollowTheWrappedLines) {
  memo->SetWidth(60);
  memo->SetMemoText(u"short");
  const Extended one = memo->CalcHeight();
  memo->SetMemoText(
      u"\u9644\u4EF6\u8868\u9762\u9700\u8981\u70ED\u5904\u7406\u540E\u5148\u62CB\u5149\u518D\u9540\u94EC\uFF0C"
      u"\u6CE8\u610F\u4E0D\u8981\u78B0\u4F24\u5185\u5B54");
  const Extended many = memo->CalcHeight();
  const Extended line = report->GetDrawText()->GetLineHeight();
  EXPECT_GT(many, one + line);
  EXPECT_FALSE(report->GetDrawText()->IsBusy());
  memo->SetAutoWidth(true);
  EXPECT_EQ(memo->CalcHeight(), one) << "on unbounded lines the text takes one line";
  EXPECT_GT(memo->CalcWidth(), 60);
}

TEST_F(qelClassMemoTest, AFitPartThatFitsNothingAnswersTheHeight) {
  memo->SetHeight(3);
  memo->SetMemoText(u"one\r\ntwo");
  memo->StartSplit();
  EXPECT_EQ(memo->FitPart(), 3);
  EXPECT_EQ(WideToUtf8(memo->GetPartText()), "one\r\ntwo\r\n");
  memo->SetHeight(200);
  memo->StartSplit();
  EXPECT_GT(memo->FitPart(), 0);
  EXPECT_TRUE(memo->GetPartText().empty());
}

TEST_F(qelClassMemoTest, ThePageTotalAndCopyNameReplaceTheirPlaceholdersKeepingEveryCharacter) {
  qelGlobalVariables()->SetVariable("CopyName2", Variant(String("\xE5\x89\xAF\xE6\x9C\xAC")));  // 副本
  auto forget = Finally([] { qelGlobalVariables()->Clear(); });
  // U+20BB7 (an ideograph beyond the basic plane) and the euro sign are kept.
  memo->SetMemoText(u"\U00020BB7 \u20AC [totalpages#] / [TotalPages#] [COPYNAME#]");
  memo->SetPageTotal(12);
  memo->SetCopyNumber(2);
  memo->ReplacePageTotals();
  EXPECT_EQ(memo->GetMemoText(), u"\U00020BB7 \u20AC 12 / [TotalPages#] \u526F\u672C\r\n");
  memo->SetMemoText(u"[TotalPages#] [CopyName#]");
  memo->SetCopyNumber(5);
  memo->ReplacePageTotals();
  EXPECT_EQ(memo->GetMemoText(), u"12 \r\n") << "a copy name no variable holds is empty";
  memo->SetMemoText(u"of [TotalPages#]");
  EXPECT_EQ(memo->GetComponentText(), "of 12\r\n");
}

TEST_F(qelClassMemoTest, UnderlinesRuleEveryLineInTheFramesColour) {
  TBitmap bitmap;
  bitmap.SetSize(220, 60);
  bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
  bitmap.GetCanvas()->FillRect(TRect(0, 0, 220, 60));
  memo->SetBounds(0, 0, 200, 50);
  memo->SetUnderlines(true);
  memo->GetFrame()->SetColor(clRed);
  memo->SetMemoText(u"");
  memo->Draw(bitmap.GetCanvas(), 1, 1, 0, 0);
  const Extended step = report->GetDrawText()->GetLineHeight();
  ASSERT_GT(step, 0);
  std::vector<int> ruled;
  for (int y = 0; y < 60; ++y)
    if (BitmapPixel(bitmap.GetHandle(), 100, y) == 0xFF0000) ruled.push_back(y);
  std::vector<int> expected;
  for (Extended y = step; y < 50; y += step) expected.push_back(int(Round(y)));
  EXPECT_EQ(ruled, expected);
  EXPECT_FALSE(report->GetDrawText()->IsBusy());
}

TEST_F(qelClassMemoTest, AStyleGivesItsColourFontAndFrame) {
  TqelStyleItem* style = report->GetStyles()->Add();
  style->SetName("Heading");
  style->SetColor(clSilver);
  style->GetFont()->SetStyle(TFontStyles() << fsBold);
  style->GetFrame()->SetTyp(TqelFrameTypes() << ftLeft << ftTop);
  style->GetFrame()->SetWidth(2);
  memo->SetStyle("heading");
  EXPECT_EQ(memo->GetStyle(), "heading");
  EXPECT_EQ(memo->GetColor(), clSilver);
  EXPECT_TRUE(memo->GetFont()->GetStyle().Contains(fsBold));
  EXPECT_FALSE(memo->IsParentFont());
  EXPECT_EQ(memo->GetFrame()->GetWidth(), 2);
  EXPECT_EQ(memo->GetFrame()->GetLeftLine()->GetWidth(), 2);
  memo->SetColor(clTransparent);
  memo->SetStyle("None");
  EXPECT_EQ(memo->GetColor(), clTransparent);
}

TEST_F(qelClassMemoTest, DiffTextStoresTopAndWidthByTheirRules) {
  // A text object stores its top when it moved, and its width when it changed unless the width
  // follows the text; a band stores its top always, once.
  struct TCase {
    bool AutoWidth;
    double Top, Width;
    const char* Stored;
  };
  const TCase cases[] = {{false, 0, 200, ""},
                         {false, 5, 200, " t=\"5\""},
                         {false, 0, 150, " w=\"150\""},
                         {true, 0, 150, ""},
                         {true, 5, 150, " t=\"5\""}};
  TqelMemoView reference(nullptr);
  reference.SetBounds(0, 0, 200, 40);
  for (const TCase& c : cases) {
    memo->SetAutoWidth(c.AutoWidth);
    reference.SetAutoWidth(c.AutoWidth);
    memo->SetBounds(0, c.Top, c.Width, 40);
    EXPECT_EQ(memo->TqelComponent::DiffText(&reference), c.Stored) << c.AutoWidth << " " << c.Top << " " << c.Width;
  }
  TqelMasterData copy(nullptr);
  band->SetBounds(0, 40, 300, 20);
  copy.SetBounds(0, 40, 300, 20);
  EXPECT_EQ(band->DiffText(&copy), " t=\"40\"");
  band->SetBounds(0, 60, 300, 20);
  EXPECT_EQ(band->DiffText(&copy), " t=\"60\"");
}

TEST_F(qelClassMemoTest, DiffTextStoresTheTextAlwaysAndThePartsParagraphs) {
  TqelMemoView reference(nullptr);
  memo->SetBounds(0, 0, 0, 0);
  // The lines joined by CR LF, none after the last.
  std::vector<std::pair<WideString, String>> texts = {
      {u"a\r\nb", "a\r\nb"}, {u"", ""}, {u"a\r\n\r\nc\r\n", "a\r\n\r\nc"}, {u"\r\n\"x\"", "\r\n\"x\""}};
  // Short texts and long ones are written differently: around fifty units, all references, and
  // many lines of characters of every length in UTF-8.
  for (size_t length : {49, 50, 51}) texts.push_back({WideString(length, u'&'), String(length, '&')});
  WideString lines;
  for (int i = 0; i < 40; ++i) lines += u"\u96F6<\u00E9>\U0001F600\"" + WideString(size_t(i % 3), u'x') + u"\r\n";
  texts.push_back({lines, WideToUtf8(std::u16string_view(lines).substr(0, lines.size() - 2))});
  for (const auto& [text, stored] : texts) {
    memo->SetMemoText(text);
    EXPECT_EQ(memo->DiffText(&reference), " u=\"" + EscapeXML(stored) + "\"") << stored;
  }
  memo->SetMemoText(u"\u5355\u4EF7 <&>");
  memo->SetHAlign(haRight);
  memo->SetGapX(3);
  memo->SetRotation(450);
  memo->SetWordWrap(false);
  memo->SetLastParaBreak(true);
  EXPECT_EQ(memo->DiffText(&reference), " GapX=\"3\" HAlign=\"1\" u=\"" + EscapeXML("\xE5\x8D\x95\xE4\xBB\xB7 <&>") +
                                            "\" Rotation=\"90\" WordWrap=\"0\" LastParaBreak=\"1\"");
  // The next part starts as a continued paragraph.
  EXPECT_TRUE(memo->IsFirstParaBreak());
  EXPECT_FALSE(memo->IsLastParaBreak());
  EXPECT_NE(memo->DiffText(&reference).find(" FirstParaBreak=\"1\""), String::npos);
  EXPECT_FALSE(memo->IsFirstParaBreak());
}

TEST(qelClassMemoClassTest, RotationIsKeptModulo360WithItsSign) {
  TqelMemoView memo(nullptr);
  const Integer cases[][2] = {{450, 90}, {360, 0}, {-90, -90}, {-450, -90}, {270, 270}};
  for (const auto& c : cases) {
    memo.SetRotation(c[0]);
    EXPECT_EQ(memo.GetRotation(), c[1]) << c[0];
  }
}

TEST(qelClassMemoClassTest, TheClassesAreRegisteredAndDescribed) {
  for (const char* name : {"TqelMemoView", "TqelSysMemoView", "TqelCustomMemoView", "TqelFrame", "TqelHighlight"})
    EXPECT_NE(GetClass(name), nullptr) << name;
  TqelMemoView memo(nullptr);
  TqelSysMemoView sys(nullptr);
  // The string table has no texts of their own: their keys stand for them.
  EXPECT_EQ(memo.GetDescription(), "obText");
  EXPECT_EQ(sys.GetDescription(), "obSysText");
  EXPECT_EQ(memo.GetBaseName(), "Memo");
  EXPECT_EQ(memo.GetComponentFlags() & cfFullDiff, 0);
  // The system text publishes what it needs, without expressions of its own.
  EXPECT_NE(GetPropInfo(&sys, "HAlign"), nullptr);
  EXPECT_EQ(GetPropInfo(&sys, "AllowExpressions"), nullptr);
  EXPECT_NE(GetPropInfo(&memo, "AllowExpressions"), nullptr);
}

TEST(qelClassMemoClassTest, AMemoOutsideAReportMeasuresWithTheSharedLayoutAndEvaluatesNothing) {
  TqelMemoView memo(nullptr);
  memo.SetBounds(0, 0, 100, 20);
  memo.SetMemoText(u"[1+1] text");
  EXPECT_GT(memo.CalcHeight(), 0);
  EXPECT_THROW(memo.FetchData(), EInvalidOperation);
  EXPECT_EQ(memo.GetMemoText(), u"[1+1] text\r\n");
  memo.SetTagStr("[1]");
  memo.SetMemoText(u"");
  memo.FetchData();
  EXPECT_EQ(memo.GetTagStr(), "[1]");
}

TEST(qelClassMemoClassTest, UnderlinesOfLinesWithoutHeightEnd) {
  TBitmap bitmap;
  bitmap.SetSize(60, 60);
  TqelMemoView memo(nullptr);
  memo.SetBounds(0, 0, 50, 50);
  memo.SetUnderlines(true);
  memo.SetLineSpacing(-100);
  memo.SetMemoText(u"a\r\nb");
  memo.Draw(bitmap.GetCanvas(), 1, 1, 0, 0);
  SUCCEED();
}

TEST(qelClassMemoClassTest, TheMemoTextTravelsThroughReportXML) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  auto* band = new TqelMasterData(page);
  auto* memo = new TqelMemoView(band);
  memo->SetName("Memo31");
  memo->SetMemoText(u"\u52A0\u5DE5\u5185\u5BB9\r\n[qelDBDataset1.\"\u5907\u6CE8\"]");
  memo->SetHAlign(haCenter);
  memo->GetFrame()->SetTyp(TqelFrameTypes() << ftLeft << ftRight << ftTop << ftBottom);
  memo->GetDisplayFormat()->SetKind(fkNumeric);
  memo->GetDisplayFormat()->SetFormatStr("%2.2f");
  TMemoryStream first;
  report.SaveToStream(&first);
  // Loaded, the design gets its data page; saved again and loaded again it stays the same.
  TqelReport copy(nullptr);
  first.SetPosition(0);
  copy.LoadFromStream(&first);
  first.Clear();
  copy.SaveToStream(&first);
  first.SetPosition(0);
  copy.LoadFromStream(&first);
  auto* read = dynamic_cast<TqelMemoView*>(copy.FindObject("memo31"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetMemoText(), memo->GetMemoText());
  EXPECT_EQ(read->GetHAlign(), haCenter);
  EXPECT_TRUE(read->GetFrame()->GetTyp().Contains(ftBottom));
  EXPECT_EQ(read->GetDisplayFormat()->GetFormatStr(), "%2.2f");
  TMemoryStream second;
  copy.SaveToStream(&second);
  EXPECT_EQ(second.GetSize(), first.GetSize());
  EXPECT_EQ(String(static_cast<const char*>(second.GetMemory()), size_t(second.GetSize())),
            String(static_cast<const char*>(first.GetMemory()), size_t(first.GetSize())));
}

}  // namespace
