// The mask expressions: what compiles and with which errors, what the automaton accepts at
// every keystroke, stepping back, case folding, the locale's separators, literal completion, and
// the limits that keep a mistaken mask from running away.

#include <gtest/gtest.h>

#include "editors/qvRegExpr.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/TestExpect.h"
#include "tests/editors/LocaleFixture.h"
#include "tests/editors/RegExprTestSupport.h"

namespace {

// The errors of a mask that must not compile, one positioned text per error.
std::vector<String> CompileErrors(const String& Mask) {
  TqvRegExpr r;
  try {
    Compile(r, Mask);
  } catch (const EqvRegExprError& e) {
    EXPECT_FALSE(r.IsReady());
    std::vector<String> texts;
    for (Integer i = 0; i < e.GetErrors().GetErrorCount(); ++i)
      texts.push_back(e.GetErrors().GetError(i).GetPositionedText());
    return texts;
  }
  return {};
}

std::vector<char32_t> Chars(const String& Text) {
  std::vector<char32_t> chars;
  for (size_t pos = 0; pos < Text.size();) chars.push_back(Utf8Next(Text, pos));
  return chars;
}

class TRegExprTest : public TLocaleTest<> {};

// ==== Compiling ====================================================================================

struct TErrorCase {
  const char* Mask;
  std::vector<String> Errors;
};

TEST_F(TRegExprTest, MistakesAreReportedWithTheirPositions) {
  const TErrorCase cases[] = {
      {"a**", {"Line1, Char3: The '*' quantifier cannot be applied here"}},
      {"a?+", {"Line1, Char3: The '+' quantifier cannot be applied here"}},
      {"*a", {"Line1, Char1: Illegal quantifier '*'"}},
      {"a?{2}", {"Line1, Char3: The parameter quantifier cannot be applied here"}},
      {"(a|)", {"Line1, Char4: The block should not be empty"}},
      {"|a", {"Line1, Char1: The alternative should not be empty"}},
      {"a|", {"The alternative should not be empty"}},
      {"a)", {"Unnecessary ')'"}},
      {")a(", {"Line1, Char1: Illegal ')'", "The alternative should not be empty"}},
      {"(a", {"Missing ')'"}},
      {"[b-a]", {"Line1, Char2: The starting character of the subrange must be less than the finishing one"}},
      {"[a-a]", {"Line1, Char2: The starting character of the subrange must be less than the finishing one"}},
      {"[]", {"Line1, Char2: Can't create empty enumeration"}},
      {"[^]", {"Line1, Char3: Can't create empty enumeration"}},
      {"[ab", {"Line1, Char4: Missing ']'"}},
      {"\\x4", {"Line1, Char4: Hexadecimal number expected"}},
      {"\\x4G", {"Line1, Char4: Hexadecimal number expected but 'G' found"}},
      {"a{3,2}", {"Line1, Char5: Incorrect parameter quantifier"}},
      {"a{x}", {"Line1, Char3: Illegal 'x'"}},
      {"a{'}", {"Line1, Char3: Illegal ' ' '"}},
      {"a{2", {"Line1, Char4: Missing '}'"}},
      {"{2}",
       {"Line1, Char1: Incorrect parameter quantifier", "Line1, Char2: Illegal integer value",
        "Line1, Char3: Illegal '}'"}},
      {"(ab)\\2", {"Line1, Char5: Too big reference number"}},
      {"'ab", {"Line1, Char4: Missing ' ' '"}},
      {"\\ a", {"Line1, Char2: The space character is not allowed after '\\'"}},
      {"a\r\n)b", {"Unnecessary ')'"}},
      {"a\r\n(b|)", {"Line2, Char4: The block should not be empty"}},
      {"   ", {"The source stream is empty"}},
      {"", {"The source stream is empty"}},
  };
  for (const TErrorCase& c : cases) EXPECT_EQ(CompileErrors(c.Mask), c.Errors) << c.Mask;
}

TEST_F(TRegExprTest, TheErrorCarriesItsOwnCopyAndAClearMessage) {
  std::unique_ptr<EqvRegExprError> kept;
  {
    TqvRegExpr r;
    try {
      Compile(r, "(a|)|b)");
    } catch (const EqvRegExprError& e) {
      kept = std::make_unique<EqvRegExprError>(e);
    }
  }
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->GetErrors().GetErrorCount(), 1);
  EXPECT_EQ(kept->GetMessage(), "Regular expression errors:\r\nUnnecessary ')'");
}

TEST_F(TRegExprTest, ACompilationThatFailsLeavesNothingCompiled) {
  TqvRegExpr r;
  Compile(r, "ab");
  EXPECT_TRUE(r.IsReady());
  EXPECT_NE(r.GetSourceStream(), nullptr);
  EXPECT_RAISES(Compile(r, "a("), EqvRegExprError, "Regular expression errors:\r\nMissing ')'");
  EXPECT_FALSE(r.IsReady());
  EXPECT_EQ(r.GetSourceStream(), nullptr);
  char32_t ch = 'a';
  EXPECT_RAISES(r.Advance(ch), EqvEditError, "Regular expression is not compiled");
  EXPECT_RAISES(r.StepBack(), EqvEditError, "Regular expression is not compiled");
  EXPECT_RAISES(r.IsAtAcceptingState(), EqvEditError, "Regular expression is not compiled");
  EXPECT_RAISES(r.CompileFrom(nullptr), EqvRegExprError,
                "Regular expression errors:\r\nThe source stream is not assigned");
}

TEST_F(TRegExprTest, QuantifiersOnQuantifiedItemsWrapThem) {
  TqvRegExpr r;
  Compile(r, "a+?");
  EXPECT_EQ(r.DumpText(),
            "<Start_Alt>\r\n<Start_Block>\r\n<Start_Alt>\r\nitem --> +\r\n<Finish_Alt>\r\n"
            "<Finish_Block> --> ?\r\n<Finish_Alt>\r\n");
  Compile(r, "a{2,4}");  // aa(a(a)?)?
  EXPECT_EQ(r.DumpText(),
            "<Start_Alt>\r\n<Start_Block>\r\n<Start_Alt>\r\nitem --> \r\nitem --> \r\n"
            "<Start_Block>\r\n<Start_Alt>\r\nitem --> \r\nitem --> ?\r\n<Finish_Alt>\r\n"
            "<Finish_Block> --> ?\r\n<Finish_Alt>\r\n<Finish_Block> --> \r\n<Finish_Alt>\r\n");
}

// ==== Matching at every keystroke ====================================================================

struct TMatchCase {
  const char* Mask;
  const char* Text;
  Integer Accepted;  // how many leading characters the automaton takes before it refuses one
  bool Complete;     // the accepted characters are a whole match
};

// Feeds the text one character at a time, checks that every accepted prefix is as expected on
// the way forward and, stepping back, again on the way home from the kept history.
void ExpectTyping(const TMatchCase& C, bool CaseInsensitive = false) {
  SCOPED_TRACE(String(C.Mask) + " <- " + C.Text);
  TqvRegExpr r;
  r.SetCaseInsensitive(CaseInsensitive);
  Compile(r, C.Mask);
  std::vector<char32_t> chars = Chars(C.Text);
  std::vector<bool> complete{r.IsAtAcceptingState()};
  Integer accepted = 0;
  for (char32_t ch : chars) {
    if (!r.Advance(ch)) break;
    ++accepted;
    complete.push_back(r.IsAtAcceptingState());
  }
  EXPECT_EQ(accepted, C.Accepted);
  EXPECT_EQ(complete.back(), C.Complete);
  for (Integer i = accepted; i > 0; --i) {
    ASSERT_TRUE(r.StepBack());
    EXPECT_EQ(r.IsAtAcceptingState(), complete[size_t(i - 1)]) << "after stepping back to " << i - 1;
  }
  EXPECT_FALSE(r.StepBack());
  EXPECT_TRUE(r.IsAtStartState());
}

TEST_F(TRegExprTest, MasksAcceptAndRefuseAtEveryKeystroke) {
  const TMatchCase cases[] = {
      {"(0?[1-9]|1[012])", "12", 2, true},
      {"(0?[1-9]|1[012])", "13", 1, true},
      {"(0?[1-9]|1[012])", "0", 1, false},
      {"(0?[1-9]|1[012])", "00", 1, false},
      {"a b", "ab", 2, true},
      {"'a b'", "a b", 3, true},
      {"'a b'", "ab", 1, false},
      {"''''", "'", 1, true},
      {"\\d+", "123x", 3, true},
      {"\\d*", "", 0, true},
      {"a*", "", 0, true},
      {"(a?)", "", 0, false},  // a group that may be empty does not make the text complete
      {"(a?)b", "b", 1, true},
      {"a{2,}", "a", 1, false},
      {"a{2,}", "aaaa", 4, true},
      {"a{2,4}", "aaaaa", 4, true},
      {"a{3}", "aaa", 3, true},
      {"x\\d{0,2}", "x", 1, false},  // the repeat is a plain group that may be empty
      {"x\\d{0,2}", "x1", 2, true},
      {"x\\d{0,2}", "x123", 3, true},
      {"a{0,1}", "", 0, false},
      {"a{0,1}", "a", 1, true},
      {"(ab)\\1", "abab", 4, true},
      {"(ab)\\1", "aba", 3, false},
      {"[a-]", "-", 1, true},
      {"[^a-c]", "b", 0, false},
      {"[^a-c]", "z", 1, true},
      {"\\w\\W", "_-", 2, true},
      {"\\s\\S", "\tx", 2, true},
      {"\\s", "\v", 0, false},
      {"\\x41\\t", "A\t", 2, true},
      {".", "\xE4\xB8\x80", 1, true},  // any character, also a Chinese one
      {"'\xE5\xB9\xB4'\\d",
       "\xE5\xB9\xB4"
       "5",
       2, true},
      {"(a|b)+c", "abbac", 5, true},
      {"(a|b)+c", "c", 0, false},
  };
  for (const TMatchCase& c : cases) ExpectTyping(c);
}

TEST_F(TRegExprTest, LiteralsFoldCaseOnlyWhenAskedAndComeBackInTheMasksCase) {
  const TMatchCase insensitive[] = {
      {"'abc'", "ABC", 3, true},  {"[a-c]+", "AbC", 0, false},  // a range is of code values and never folds
      {"[a-c]+", "abc", 3, true}, {"[^a-z]", "A", 1, true},        {"[^a-c]", "B", 1, true},
      {"[abc]", "B", 1, true},                                      // a set's single letters fold as literals do
      {"[A-C]", "b", 0, false},   {"'b'x|[a-c]y", "By", 1, false},  // the literal's case never reaches the other alternative's range
      {"\\d'x'", "1X", 2, true},
  };
  for (const TMatchCase& c : insensitive) ExpectTyping(c, true);
  const TMatchCase sensitive[] = {
      {"'abc'", "ABC", 0, false},
      {"[a-c]+", "AbC", 0, false},
      {"[^a-c]", "B", 1, true},
  };
  for (const TMatchCase& c : sensitive) ExpectTyping(c, false);

  TqvRegExpr r;
  r.SetCaseInsensitive(true);
  Compile(r, "x[abc][ABC][^q]");
  for (auto [typed, expected] : {std::pair{U'X', U'x'}, {U'B', U'b'}, {U'b', U'B'}, {U'Z', U'Z'}}) {
    char32_t ch = typed;
    EXPECT_TRUE(r.Advance(ch));
    EXPECT_EQ(ch, expected);
  }
}

TEST_F(TRegExprTest, AdvanceTextKeepsTheAcceptedCharactersAsWritten) {
  TqvRegExpr r;
  Compile(r, "\\d+");
  String accepted;
  r.AdvanceText("1a2", accepted);
  EXPECT_EQ(accepted, "12");
  r.SetCaseInsensitive(true);
  Compile(r, "'ab'+");
  r.AdvanceText("AxB", accepted);
  EXPECT_EQ(accepted, "AB");
  r.Rewind();
  EXPECT_TRUE(r.IsAtStartState());
  EXPECT_FALSE(r.StepBack());
}

// ==== The locale ===================================================================================

TEST_F(TRegExprTest, SeparatorsAreTheLocalesAtTheMomentOfMatching) {
  TqvRegExpr r;
  Compile(r, "\\d/\\d:\\d");
  UseLocale("en_US");
  String accepted;
  r.AdvanceText("1/2:3", accepted);
  EXPECT_EQ(accepted, "1/2:3");
  EXPECT_TRUE(r.IsAtAcceptingState());

  UseLocale("zh_CN");
  ASSERT_EQ(FormatSettings.DateSeparator, '-');
  r.Rewind();
  r.AdvanceText("1/2-3:4", accepted);  // the same compiled mask now wants the Chinese separator
  EXPECT_EQ(accepted, "1-3:4");
  EXPECT_TRUE(r.IsAtAcceptingState());
}

TEST_F(TRegExprTest, TheDecimalSeparatorIsTakenWhenCompiling) {
  FormatSettings.DecimalSeparator = ',';
  TqvRegExpr r;
  Compile(r, "\\d\\p\\d");
  FormatSettings.DecimalSeparator = '.';
  String accepted;
  r.AdvanceText("1.2,3", accepted);
  EXPECT_EQ(accepted, "1,3");
}

// ==== Literal completion ===========================================================================

struct TLiteralLog {
  String Added;
  Integer Removed = 0;
  void Bind(TqvRegExpr& R) {
    R.SetOnAutoLiteralAdded(TqvAutoLiteralAddedEvent::FromFunction([this](char32_t ch) { Utf8Append(Added, ch); }));
    R.SetOnAutoLiteralRemoved(TqvAutoLiteralRemovedEvent::FromFunction([this] { ++Removed; }));
  }
};

TEST_F(TRegExprTest, LiteralsThatMustFollowAreCompletedAndTakenBackTogether) {
  FormatSettings.DateSeparator = '.';
  TqvRegExpr r;
  TLiteralLog log;
  log.Bind(r);
  Compile(r, "(0?[1-9]|1[012])/\\d\\d");
  r.SetAutoLiterals(true);
  EXPECT_EQ(log.Added, "");
  char32_t ch = '1';
  ASSERT_TRUE(r.Advance(ch));
  EXPECT_EQ(log.Added, "");  // '1' may be followed by 0, 1, 2 or the separator
  ch = '2';
  ASSERT_TRUE(r.Advance(ch));
  EXPECT_EQ(log.Added, ".");
  EXPECT_FALSE(r.IsAtAcceptingState());
  ASSERT_TRUE(r.StepBack());
  EXPECT_EQ(log.Removed, 1);
  // Back after the '1': the same three successors may follow again.
  ch = '0';
  EXPECT_TRUE(r.Advance(ch));
  EXPECT_EQ(log.Added, "..");
}

TEST_F(TRegExprTest, CompletionStartsAtOnceAndStopsWhereTheTextMayEnd) {
  TqvRegExpr r;
  TLiteralLog log;
  log.Bind(r);
  r.SetAutoLiterals(true);
  Compile(r, "'ID-'\\d('-x')?");
  EXPECT_EQ(log.Added, "ID-");
  char32_t ch = '7';
  ASSERT_TRUE(r.Advance(ch));
  EXPECT_TRUE(r.IsAtAcceptingState());
  EXPECT_EQ(log.Added, "ID-");  // may end after the digit: '-x' is not forced
  ASSERT_TRUE(r.StepBack());
  EXPECT_EQ(log.Removed, 0);  // the literals before the digit stay; the start has no digit
  EXPECT_FALSE(r.IsAtStartState());
  // 'a{0,1}' is the plain group '(a?)', which does not make the empty text complete: its
  // literal is completed.
  log.Added.clear();
  Compile(r, "a{0,1}");
  EXPECT_EQ(log.Added, "a");
  EXPECT_TRUE(r.IsAtAcceptingState());
}

TEST_F(TRegExprTest, SteppingBackAtTheCompletedStartTakesEveryLiteralBack) {
  // Found by fuzzing: the literals completed at once are taken back one event each, and the
  // step back itself then finds nothing left, so an editor's text and the history stay equal.
  TqvRegExpr r;
  TLiteralLog log;
  log.Bind(r);
  r.SetAutoLiterals(true);
  Compile(r, "'ab'\\d");
  EXPECT_EQ(log.Added, "ab");
  EXPECT_FALSE(r.StepBack());
  EXPECT_EQ(log.Removed, 2);
  EXPECT_TRUE(r.IsAtStartState());
}

// ==== Faults that must not come back =================================================================

TEST_F(TRegExprTest, RepeatsOfItemsThatMayMatchNothingEnd) {
  const TMatchCase
      cases[] =
          {
              {"(a?){2,}", "aaaa", 4, true},        {"(a?){2,}b", "b", 1, true},
              {"(a*b?){1,}c", "aabbc", 5, true},    {"((a?)(b?)){3,}", "abab", 4, true},
              {"((a?)(b?)){3,}", "abba", 4, false},  // groups that may be empty end nothing themselves
          };
  for (const TMatchCase& c : cases) ExpectTyping(c);
}

TEST_F(TRegExprTest, PathsThatMeetAgainDoNotMultiplyTheStates) {
  // Every digit can be read along many paths through the nested alternatives; were each path
  // kept as a state of its own, the sets would double at every keystroke and this would never end.
  TqvRegExpr r;
  Compile(r, "((\\d|[0-9])(\\d|[0-9])|(\\d|[0-9]))+");
  String digits(200, '7'), accepted;
  r.AdvanceText(digits, accepted);
  EXPECT_EQ(accepted, digits);
  EXPECT_TRUE(r.IsAtAcceptingState());
}

// A keystroke reaches each state of the mask over a few links at most, however many states
// follow each other optionally: its work grows with the states, not with their square (a mask of
// n optional digits used to link every state to all that follow it).
TEST_F(TRegExprTest, AKeystrokeReachesEachStateOverAFewLinksOnly) {
  for (int states : {10, 100, 1000}) {
    String optional;
    for (int i = 0; i < states; ++i) optional += "\\d?";
    for (const String& mask : {"\\d{" + std::to_string(states) + "}", optional}) {
      TqvRegExpr r;
      Compile(r, mask);
      String prefix(size_t(states / 2), '7'), accepted;
      r.AdvanceText(prefix, accepted);
      ASSERT_EQ(accepted, prefix) << states;
      std::uint64_t before = TqvRegExprAutomat::GetVisitCount();
      char32_t ch = '5';
      ASSERT_TRUE(r.Advance(ch)) << states;
      EXPECT_LE(TqvRegExprAutomat::GetVisitCount() - before, std::uint64_t(3 * states))
          << mask.substr(0, 12) << ", " << states << " states";
    }
  }
}

// The sets of a straight mask and of a run of optional digits are runs of consecutive states,
// which a keystroke reads whole: its reading is the same at every size.
TEST_F(TRegExprTest, AKeystrokeReadsARunOfStatesAtOnce) {
  std::vector<std::uint64_t> straight, optional;
  for (int states : {10, 100, 1000}) {
    String optionalMask;
    for (int i = 0; i < states; ++i) optionalMask += "\\d?";
    for (auto [mask, visits] :
         {std::pair{"\\d{" + std::to_string(states) + "}", &straight}, std::pair{optionalMask, &optional}}) {
      TqvRegExpr r;
      Compile(r, mask);
      String prefix(size_t(states / 2), '7'), accepted;
      r.AdvanceText(prefix, accepted);
      const std::uint64_t before = TqvRegExprAutomat::GetVisitCount();
      char32_t ch = '5';
      ASSERT_TRUE(r.Advance(ch)) << states;
      visits->push_back(TqvRegExprAutomat::GetVisitCount() - before);
    }
  }
  EXPECT_EQ(straight, std::vector<std::uint64_t>(3, 1));
  EXPECT_EQ(optional, std::vector<std::uint64_t>(3, 1));
}

TEST_F(TRegExprTest, CountsAndSizesAreCappedWithAClearError) {
  EXPECT_EQ(CompileErrors("a{1001}"),
            std::vector<String>{"Line1, Char3: The parameter quantifier cannot be more than 1000"});
  EXPECT_EQ(CompileErrors("a{2,99999999999999999999}"),
            std::vector<String>{"Line1, Char5: The parameter quantifier cannot be more than 1000"});
  EXPECT_EQ(CompileErrors("(a{1000}){1000}"), std::vector<String>{"The expression is too big"});
  EXPECT_EQ(CompileErrors("a{0}"), std::vector<String>{"Line1, Char3: Incorrect parameter quantifier"});
  String deep = String(150, '(') + "a" + String(150, ')');
  EXPECT_EQ(CompileErrors(deep), std::vector<String>{"Line1, Char101: The blocks are nested too deeply"});
  TqvRegExpr r;
  Compile(r, "a{1000}");
  String text(1000, 'a'), accepted;
  r.AdvanceText(text + "a", accepted);
  EXPECT_EQ(accepted, text);
  EXPECT_TRUE(r.IsAtAcceptingState());
}

TEST_F(TRegExprTest, ReferencesReachOnlyClosedGroupsAsTheyWereWritten) {
  EXPECT_EQ(CompileErrors("(a\\1)"),
            std::vector<String>{"Line1, Char3: The reference to a block that is not closed yet"});
  EXPECT_EQ(CompileErrors("(a(b\\1))"),
            std::vector<String>{"Line1, Char5: The reference to a block that is not closed yet"});
  // The group was replaced by its copies; the reference copies the group as written.
  const TMatchCase cases[] = {
      {"(ab){2}\\1", "ababab", 6, true},
      {"(ab){2}\\1", "abab", 4, false},
      {"(a|b){2,3}x\\1", "abxb", 4, true},
      {"(a)(b)\\2\\1", "abba", 4, true},
  };
  for (const TMatchCase& c : cases) ExpectTyping(c);
}

}  // namespace
