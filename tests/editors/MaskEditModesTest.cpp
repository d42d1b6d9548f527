// The mask modes through a stand-in editor, where a test writes the text past the mode ("|" is
// the caret, "[x]" the selection); the key tables of each notation run on the masked editor
// itself (MaskEditTest). Also what a mode without an editor answers (formatting, value texts,
// empty texts, validation) and how a mask that does not compile is reported.

#include <gtest/gtest.h>

#include "editors/qvMaskEdit.h"
#include "platform/testing/TestExpect.h"
#include "tests/editors/LocaleFixture.h"
#include "tests/editors/MaskModeHost.h"
#include "tests/editors/MaskSteps.h"

namespace {

class TMaskEditModesTest : public TLocaleTest<> {};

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

TEST_F(TMaskEditModesTest, TheExtendedModeJudgesAndFormatsWithItsLiterals) {
  TMaskModeHost host;
  host.Start(emkRegExprEx, "'('\\d\\d') '\\d+'-'\\d\\d");
  EXPECT_TRUE(host.Mode->IsTextValid("("));  // only the leading literal: still valid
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
      {emkRegExprEx,
       "'('\\d\\d') '\\d+'-'\\d\\d",
       "12",
       "(12) 345-67",
       9,
       {K(VK_LEFT, "(12) 345|-67"), K(VK_RIGHT, "(12) 345-|67"), T("8", "(12) 345-8|")}},
      {emkRegExprEx,
       "'('\\d\\d') '\\d+'-'\\d\\d",
       "12",
       "(1",
       2,
       {K(VK_LEFT, "(|1"), T("5", "(5|1) "), T("6", "(56) |")}},
      {emkRegExpr,
       "[A-Z]\\d\\d?'-'\\d+",
       "B1",
       "B12-345",
       7,
       {K(VK_LEFT, "B12-34|5"), K(VK_BACK, "B12-3|5"), K(VK_HOME, "|B12-35")}},
      {emkStandard,
       "000-0000",
       "1",
       "123-456789",
       9,
       {T("5", "123-45678[9]"), K(VK_LEFT, "123-4567[8]9"), K(VK_LEFT, "123-456[7]89"), T("0", "123-4560[8]9")}},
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
