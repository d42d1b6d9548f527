// The mask modes driven key by key: the standard mask and the regular expression, typing,
// Backspace, Delete, Home, End and the arrows, pastes of valid and invalid text, with the text
// and the caret after every step ("|" is the caret, "[x]" the selection). Also what a mode
// without an editor answers (formatting, value texts, empty texts, validation) and how a mask
// that does not compile is reported.

#include <gtest/gtest.h>

#include "editors/qvMaskEdit.h"
#include "platform/testing/TestExpect.h"
#include "tests/editors/LocaleFixture.h"
#include "tests/editors/MaskModeHost.h"

namespace {

class TMaskEditModesTest : public TLocaleTest<> {};

// One step: a key (Shift with it when Shift is set), a typed text, or a paste.
struct TMaskStep {
  enum { Key, Type, Paste } Kind;
  Word KeyCode;
  bool Shift;
  const char* Text;
  const char* Picture;  // text and caret afterwards
};

TMaskStep K(Word AKey, const char* APicture, bool AShift = false) {
  return {TMaskStep::Key, AKey, AShift, "", APicture};
}
TMaskStep T(const char* AText, const char* APicture) { return {TMaskStep::Type, 0, false, AText, APicture}; }
TMaskStep P(const char* AText, const char* APicture) { return {TMaskStep::Paste, 0, false, AText, APicture}; }

void Drive(TMaskModeHost& Host, const std::vector<TMaskStep>& Steps) {
  for (size_t i = 0; i < Steps.size(); ++i) {
    const TMaskStep& s = Steps[i];
    if (s.Kind == TMaskStep::Key)
      Host.Key(s.KeyCode, s.Shift);
    else if (s.Kind == TMaskStep::Type)
      Host.Type(s.Text);
    else
      Host.Paste(s.Text);
    EXPECT_EQ(Host.Picture(), s.Picture) << "after step " << i + 1;
  }
}

TEST_F(TMaskEditModesTest, AStandardMaskOverwritesOneCharacterAtATimeAndSkipsItsLiterals) {
  TMaskModeHost host;
  host.Start(emkStandard, "000-0000");
  EXPECT_EQ(host.Picture(), "[_]__-____");
  Drive(host, {
                  T("1", "1[_]_-____"),
                  T("23", "123-[_]___"),      // the literal is passed over
                  T("x", "123-[_]___"),       // refused, nothing moves
                  K(VK_BACK, "12[_]-____"),   // back over the literal, the digit blanked
                  T("-", "12[_]-____"),       // no digit
                  K(VK_HOME, "[1]2_-____"),
                  K(VK_RIGHT, "1[2]_-____"),
                  K(VK_RIGHT, "12[_]-____"),
                  K(VK_RIGHT, "12_-[_]___"),
                  K(VK_LEFT, "12[_]-____"),
                  K(VK_END, "12_-____|"),
                  K(VK_LEFT, "12_-___[_]"),
                  T("9", "12_-___9|"),
                  K(VK_HOME, "[1]2_-___9"),
                  K(VK_DELETE, "[_]2_-___9"),
                  P("5551234", "555-123[4]"),  // a paste overwrites as many as it brings
                  K(VK_HOME, "[5]55-1234"),
                  P("12ab", "121-[2]34_"),     // letters are dropped, the rest refitted
              });
}

TEST_F(TMaskEditModesTest, AStandardMaskSelectionIsBlankedAsAWholeAndLeftForItsEnds) {
  TMaskModeHost host;
  host.Start(emkStandard, "(000) 000");
  Drive(host, {
                  T("123456", "(123) 456|"),
                  K(VK_HOME, "([1]23) 456"),        // Home lands past the leading literal
                  K(VK_RIGHT, "([12]3) 456", true),  // Shift extends from the caret
                  K(VK_RIGHT, "([123]) 456", true),
                  K(VK_RIGHT, "([123)] 456", true),
                  K(VK_LEFT, "([1]23) 456"),         // to the selection's start
                  K(VK_RIGHT, "([12]3) 456", true),
                  K(VK_RIGHT, "([123]) 456", true),
                  K(VK_RIGHT, "(12[3]) 456"),        // to the selection's last character
                  K(VK_RIGHT, "(123) [4]56"),        // over both literals
                  K(VK_LEFT, "(12[3]) 456"),
                  K(VK_LEFT, "(1[2]3) 456"),
                  K(VK_RIGHT, "(1[23]) 456", true),
                  K(VK_DELETE, "(1[_]_) 456"),       // the selection blanked, the cursor one wide
                  K(VK_LEFT, "([1]__) 456"),
                  K(VK_LEFT, "([1]__) 456"),         // only literals to the left: it stays
                  T("7", "(7[_]_) 456"),
                  T("(", "(7[_]_) 456"),
                  T("89", "(789) [4]56"),
              });
}

TEST_F(TMaskEditModesTest, ARegularExpressionMaskTakesOnlyWhatStillMatches) {
  TMaskModeHost host;
  host.Start(emkRegExpr, "[A-Z]\\d\\d?'-'\\d+");
  EXPECT_EQ(host.Picture(), "|");
  Drive(host, {
                  T("1", "|"),                 // refused
                  T("b", "B|"),                // the expression's letter case
                  T("12-34", "B12-34|"),
                  T("x", "B12-34|"),
                  K(VK_HOME, "|B12-34"),
                  K(VK_RIGHT, "B|12-34"),
                  K(VK_RIGHT, "B1|2-34"),
                  K(VK_DELETE, "B1|-34"),      // B1-34 still matches
                  K(VK_LEFT, "B|1-34"),
                  K(VK_DELETE, "B|"),          // B-34 cannot match: the rest goes
                  T("7-", "B7-|"),
                  K(VK_BACK, "B7|"),
                  K(VK_LEFT, "B|7"),
                  T("5", "B5|7"),              // B57 may still go on
                  T("4", "B54|"),              // B547 cannot: the rest is cut off
                  K(VK_BACK, "B5|"),
                  P("79-1", "B57-1|"),         // a third digit cannot be: dropped
                  K(VK_HOME, "|B57-1"),
                  K(VK_RIGHT, "[B]57-1", true),
                  K(VK_RIGHT, "[B5]7-1", true),
                  T("C", "C|7-1"),             // C7-1 still matches
                  K(VK_END, "C7-1|"),
                  P("x2y3", "C7-123|"),        // what the expression refuses is dropped
                  K(VK_LEFT, "C7-12|3"),
                  K(VK_LEFT, "C7-1[2]3", true),
                  K(VK_LEFT, "C7-[12]3", true),
                  K(VK_RIGHT, "C7-12|3"),
              });
}

TEST_F(TMaskEditModesTest, TheExtendedModeTypesTheLiteralsTheExpressionRequires) {
  TMaskModeHost host;
  host.Start(emkRegExprEx, "'('\\d\\d') '\\d+'-'\\d\\d");
  EXPECT_EQ(host.Picture(), "|(");
  Drive(host, {
                  K(VK_END, "(|"),
                  T("x", "(|"),
                  T("12", "(12) |"),            // the closing literals come at once
                  K(VK_BACK, "(1|"),            // and go with the digit before them
                  T("2", "(12) |"),
                  T("345", "(12) 345|"),
                  T("-", "(12) 345-|"),
                  T("6", "(12) 345-6|"),
                  K(VK_LEFT, "(12) 345-|6"),
                  K(VK_LEFT, "(12) 345|-6"),    // a typed literal is a character like others
                  K(VK_LEFT, "(12) 34|5-6"),
                  K(VK_RIGHT, "(12) 345|-6"),
                  K(VK_HOME, "|(12) 345-6"),
                  K(VK_DELETE, "|(12) 345-6"),  // the leading literal stays
                  K(VK_BACK, "|(12) 345-6"),
                  K(VK_RIGHT, "(|12) 345-6"),
                  K(VK_BACK, "(|12) 345-6"),
                  K(VK_DELETE, "(|"),           // (2) 345-6 cannot match: the rest goes
                  T("2", "(2|"),
                  P("7) 8", "(27) 8|"),
                  K(VK_BACK, "(27) |"),
                  K(VK_BACK, "(2|"),            // the digit with the literals before it
                  P("7x) 8", "(27) 8|"),        // the letter is dropped
                  T("-9", "(27) 8-9|"),
              });
  EXPECT_TRUE(host.Mode->IsTextValid("("));   // only the leading literal: still valid
  EXPECT_FALSE(host.Mode->IsTextValid("(27) 8-9"));
  EXPECT_TRUE(host.Mode->IsTextValid("(27) 8-90"));
  EXPECT_EQ(host.Mode->GetEmptyText(), "(");
  EXPECT_EQ(host.Mode->FormatText("(1x2) 3", false), "(12) 3");
  EXPECT_EQ(host.Mode->FormatText("(1", false), "(1");
}

// A text changed past the mode (shown without the mode being told) used to leave the cursor
// stepping for ever, or the expression and the cursor apart: now every key first brings the
// mode back to the editor's text and caret.
TEST_F(TMaskEditModesTest, AfterTheTextChangedPastTheModeKeysEndAndTheCaretStays) {
  struct TCase {
    TqvEditMaskKind Kind;
    const char* Mask;
    const char* Typed;
    const char* Shown;  // written past the mode
    Integer Caret;
    std::vector<TMaskStep> Steps;
  };
  const TCase cases[] = {
      {emkRegExprEx, "'('\\d\\d') '\\d+'-'\\d\\d", "12", "(12) 345-67", 9,
       {K(VK_LEFT, "(12) 345|-67"), K(VK_RIGHT, "(12) 345-|67"), T("8", "(12) 345-8|")}},
      {emkRegExprEx, "'('\\d\\d') '\\d+'-'\\d\\d", "12", "(1", 2,
       {K(VK_LEFT, "(|1"), T("5", "(5|1) "), T("6", "(56) |")}},
      {emkRegExpr, "[A-Z]\\d\\d?'-'\\d+", "B1", "B12-345", 7,
       {K(VK_LEFT, "B12-34|5"), K(VK_BACK, "B12-3|5"), K(VK_HOME, "|B12-35")}},
      {emkStandard, "000-0000", "1", "123-456789", 9,
       {T("5", "123-45678[9]"), K(VK_LEFT, "123-4567[8]9"), K(VK_LEFT, "123-456[7]89"),
        T("0", "123-4560[8]9")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mask);
    TMaskModeHost host;
    host.Start(c.Kind, c.Mask);
    host.Key(VK_END);
    host.Type(c.Typed);
    host.SetDisplayText(c.Shown);
    host.SetSelStart(c.Caret);
    Drive(host, c.Steps);
  }
}

// Found by fuzzing: a selection from the start over the literals the expression begins with
// keeps the literals (typing over it used to type them a second time); a text that does not
// begin with them has none to keep (that used to recurse without end); and a cursor put inside
// a group of inserted literals before End leaves it at the group's start.
TEST_F(TMaskEditModesTest, SelectionsFromTheStartKeepTheLeadingLiteralsAndEnd) {
  {
    TMaskModeHost host;
    host.Start(emkRegExprEx, "'(,'\\d\\d");
    Drive(host, {
                    K(VK_END, "(,|"),
                    T("12", "(,12|"),
                    K(VK_HOME, "|(,12"),
                    K(VK_END, "[(,12]", true),
                    T("4", "(,4|"),
                    K(VK_HOME, "|(,4"),
                    K(VK_END, "[(,4]", true),
                    K(VK_BACK, "(,|"),
                });
  }
  {
    TMaskModeHost host;
    host.Start(emkRegExprEx, "'/'\\d'-'\\d");
    host.SetDisplayText("3-4");
    host.SetSelStart(0);
    Drive(host, {K(VK_END, "[3-4]", true), K(VK_BACK, "/|"), T("5", "/5-|")});
  }
  {
    TMaskModeHost host;
    host.Start(emkRegExprEx, "'xyz'");
    host.SetSelStart(1);
    Drive(host, {K(VK_END, "[xyz]", true), T("8", "xyz|")});
  }
}

// Backspace whose deletion leaves a rest that no longer fits cuts the rest off and still takes
// the character before the cursor, so typing goes on from there.
TEST_F(TMaskEditModesTest, BackspaceThatCutsTheRestOffKeepsTheExpressionAtTheCursor) {
  TMaskModeHost host;
  host.Start(emkRegExpr, "[A-Z]\\d'-'\\d\\d");
  Drive(host, {
                  T("b1-23", "B1-23|"),
                  K(VK_HOME, "|B1-23"),
                  K(VK_RIGHT, "B|1-23"),
                  K(VK_RIGHT, "B1|-23"),
                  K(VK_BACK, "B|"),          // B-23 cannot match
                  T("5-67", "B5-67|"),
                  K(VK_LEFT, "B5-6|7"),
                  K(VK_BACK, "B5-|7"),
                  T("8", "B5-8|7"),
              });
}

TEST_F(TMaskEditModesTest, AModeWithoutAnEditorFormatsAndValidates) {
  TMaskModeSettings settings;
  TqvMaskEditStandardMode standard(nullptr, &settings);
  standard.CompileMask("!>LL-999;0;*");
  EXPECT_EQ(standard.GetEmptyText(), "     ");
  EXPECT_EQ(standard.FormatText("ab12", false), "AB-*12");
  EXPECT_EQ(standard.MakeValueText("ab12", false), "AB 12");
  EXPECT_TRUE(standard.IsTextValid("AB-*12"));
  EXPECT_FALSE(standard.IsTextValid("A*-*12"));
  EXPECT_FALSE(standard.IsTextValid("**-***"));
  settings.IgnoreMaskBlank = true;
  EXPECT_TRUE(standard.IsTextValid("**-***"));
  EXPECT_FALSE(standard.IsTextValid("A*-***"));

  TqvMaskEditRegExprMode regExpr(nullptr, &settings);
  regExpr.CompileMask("\\d+'.'\\d\\d");
  EXPECT_EQ(regExpr.GetEmptyText(), "");
  EXPECT_EQ(regExpr.FormatText("1a2.x34", false), "12.34");
  EXPECT_EQ(regExpr.MakeValueText("1a", false), "1a");
  EXPECT_TRUE(regExpr.IsTextValid(""));
  EXPECT_TRUE(regExpr.IsTextValid("12."));  // a prefix, with IgnoreMaskBlank
  settings.IgnoreMaskBlank = false;
  EXPECT_FALSE(regExpr.IsTextValid("12."));
  EXPECT_TRUE(regExpr.IsTextValid("12.34"));
  EXPECT_FALSE(regExpr.IsTextValid("12.3x"));
}

TEST_F(TMaskEditModesTest, ABlankMaskIsNoMask) {
  for (const String& mask : {String(), String(" "), String("\t\r\n\f"), String("\0 ", 2)})
    EXPECT_TRUE(IsBlankMask(mask));
  EXPECT_FALSE(IsBlankMask(" 0"));
  TMaskModeSettings settings;
  TqvMaskEditRegExprMode mode(nullptr, &settings);
  mode.CompileMask(" \t");
  EXPECT_FALSE(mode.GetRegExpr().IsReady());
  EXPECT_EQ(mode.GetMaskText(), " \t");
}

TEST_F(TMaskEditModesTest, AMaskThatDoesNotCompileListsItsErrors) {
  TMaskModeSettings settings;
  TqvMaskEditRegExprMode mode(nullptr, &settings);
  EXPECT_RAISES(mode.CompileMask(")a("), EqvMaskEditError,
                "Regular expression errors:\r\nLine1, Char1: Illegal ')'\r\nThe alternative should not be empty");
  EXPECT_EQ(mode.GetMaskText(), ")a(");
  EXPECT_FALSE(mode.GetRegExpr().IsReady());
}

}  // namespace
