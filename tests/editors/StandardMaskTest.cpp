// The standard mask: parsing the position codes and the tail, fitting texts in from either side,
// taking the value back out, and validating, in the English and the Chinese locale.

#include <gtest/gtest.h>

#include "editors/qvStandardMask.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/editors/LocaleFixture.h"

namespace {

class TStandardMaskTest : public TLocaleTest<> {};

struct TFormatCase {
  const char* Mask;
  const char* Input;
  bool ConvertCase;
  bool HasLiterals;
  const char* Fitted;
};

TEST_F(TStandardMaskTest, TextsAreFittedIntoTheMask) {
  const TFormatCase cases[] = {
      {"", "123", true, false, ""},
      {"!999", "12", true, false, "_12"},
      {"999", "12", true, false, "12_"},
      {">LL", "ab", true, false, "AB"},
      {">LL", "ab", false, false, "ab"},
      {"<LL", "AB", true, false, "ab"},
      {">L<>L", "ab", true, false, "Ab"},
      {"000-0000", "1234567", true, false, "123-4567"},
      {"000-0000", "123-4567", true, false, "123-4567"},
      {"000", "1x2", true, false, "12_"},
      {"000", "1 2", true, false, "1_2"},
      {"000", "1_2", true, false, "1_2"},
      {"(000);0", "123", true, false, "(123)"},
      {"(000);0", "(123)", true, false, "(123)"},
      {"(000);0", "(123)", true, true, "(123)"},
      {"##0", "-5", true, false, "-5_"},
      {"!##0", "-5", true, false, "_-5"},
      {"000;1;*", "1", true, false, "1**"},
      {"cc", "\xE4\xB8\x80x", true, false, "\xE4\xB8\x80x"},  // any character, also a Chinese one
      {"LL", "\xE4\xB8\x80x", true, false, "x_"},
      {"cc-L", "𠮷a𠮷b", true, false, "𠮷a-b"},  // beyond the basic plane: one position
      {"0𠮷0;1;𠮷", "15", true, false, "1𠮷5"},  // a literal and a blank beyond it
      {"0𠮷0;1;𠮷", "1", true, false, "1𠮷𠮷"},
      {"\\L0", "5", true, false, "L5"},
      {"a\\;0", "x1", true, false, "x;1"},
  };
  for (const TFormatCase& c : cases) {
    TqvStandardMask mask;
    mask.SetMask(c.Mask);
    String text = c.Input;
    mask.Format(text, c.ConvertCase, c.HasLiterals);
    EXPECT_EQ(text, c.Fitted) << c.Mask << " <- " << c.Input;
    EXPECT_EQ(text.empty(), mask.GetCount() == 0);
  }
}

struct TTailCase {
  const char* Mask;
  Integer Count;
  bool SaveLiterals;
  char32_t Blank;
  const char* EmptyValue;
  const char* EmptyDisplay;
};

TEST_F(TStandardMaskTest, TheTailIsRecognisedOnlyAtTheEnd) {
  const TTailCase cases[] = {
      {"(000);0", 5, false, '_', "   ", "(___)"},
      {"(000);1", 5, true, '_', "(   )", "(___)"},
      {"(000)", 5, true, '_', "(   )", "(___)"},
      {"000-0000;1;_", 8, true, '_', "   -    ", "___-____"},
      {"00;0;#", 2, false, '#', "  ", "##"},
      {"0;00", 4, true, '_', " ;  ", "_;__"},  // a ';0' not at the end is two literals
      {"0;2", 3, true, '_', " ;2", "_;2"},
      {"0\\", 1, true, '_', " ", "_"},  // a final backslash makes nothing
      {"!00;0", 2, false, '_', "  ", "__"},
  };
  for (const TTailCase& c : cases) {
    TqvStandardMask mask;
    mask.SetMask(c.Mask);
    EXPECT_EQ(mask.GetCount(), c.Count) << c.Mask;
    EXPECT_EQ(mask.GetSaveLiteralCharacters(), c.SaveLiterals) << c.Mask;
    EXPECT_EQ(mask.GetBlank(), c.Blank) << c.Mask;
    EXPECT_EQ(mask.GetEmptyValue(), c.EmptyValue) << c.Mask;
    EXPECT_EQ(mask.GetEmptyDisplayText(), c.EmptyDisplay) << c.Mask;
    EXPECT_EQ(mask.GetMaskText(), c.Mask);
  }
  TqvStandardMask mask;
  mask.SetMask("!0;0;*");
  mask.Clear();
  EXPECT_EQ(mask.GetCount(), 0);
  EXPECT_EQ(mask.GetBlank(), U'_');
  EXPECT_TRUE(mask.GetSaveLiteralCharacters());
  EXPECT_FALSE(mask.IsLeading());
}

struct TValidCase {
  const char* Mask;
  const char* Text;
  bool Valid;
  const char* After;  // the text after validation (case-converted)
};

TEST_F(TStandardMaskTest, ValidationFillsRequiredPositionsAndConvertsCase) {
  const TValidCase cases[] = {
      {"", "", true, ""},
      {"", "x", false, "x"},
      {">LL", "ab", true, "AB"},
      {"000", "1_3", false, "1_3"},
      {"990", "__3", true, "__3"},
      {"990", "  3", true, "  3"},
      {"##0", "+_1", true, "+_1"},
      {"##0", "+-1", true, "+-1"},
      {"000-0000", "123-4567", true, "123-4567"},
      {"000-0000", "123x4567", false, "123x4567"},
      {"000", "12", false, "12"},
      {"LLL", "a1c", false, "a1c"},
      {">LLL", "a1c", false, "A1C"},  // every position is checked and converted, also after a failure
  };
  for (const TValidCase& c : cases) {
    TqvStandardMask mask;
    mask.SetMask(c.Mask);
    String text = c.Text;
    EXPECT_EQ(mask.IsValid(text), c.Valid) << c.Mask << " : " << c.Text;
    EXPECT_EQ(text, c.After) << c.Mask << " : " << c.Text;
  }
}

TEST_F(TStandardMaskTest, TheValueIsTakenBackOutWithOrWithoutLiterals) {
  struct {
    const char* Mask;
    const char* Text;
    const char* Value;
  } const cases[] = {
      {"(000);1", "(1_3)", "(1 3)"}, {"(000);0", "(1_3)", "1 3"}, {"(000);0", "(1", "1"},
      {"00", "1234", "12"},          {"00;1;*", "*4", " 4"},
  };
  for (const auto& c : cases) {
    TqvStandardMask mask;
    mask.SetMask(c.Mask);
    String text = c.Text;
    mask.ToValueText(text);
    EXPECT_EQ(text, c.Value) << c.Mask << " : " << c.Text;
  }
}

TEST_F(TStandardMaskTest, SeparatorsAreTheLocalesWhenTheMaskIsSet) {
  TqvStandardMask mask;
  UseLocale("en_US");
  mask.SetMask("!99/99/9999;1; ");
  EXPECT_EQ(mask.GetEmptyDisplayText(), "  /  /    ");
  String text = "12312026";
  mask.Format(text, true, false);
  EXPECT_EQ(text, "12/31/2026");

  UseLocale("zh_CN");
  EXPECT_EQ(mask.GetEmptyDisplayText(), "  /  /    ");  // read when the mask was parsed
  mask.SetMask("!9999/99/99;1; ");
  text = "2026-12-31";
  mask.Format(text, true, true);
  EXPECT_EQ(text, "2026-12-31");
  mask.SetMask("00:00");
  FormatSettings.TimeSeparator = '.';
  EXPECT_EQ(mask.GetEmptyDisplayText(), "__:__");
}

}  // namespace
