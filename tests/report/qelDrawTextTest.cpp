// The text layout of text objects at 600 dpi: wrapping at blanks and inside words, Russian
// hyphenation, formatting tags and their records, heights and widths, the height left below
// the lines, splitting at the bottom with the format of the rest, and the lock. The fixed-pitch
// test font (Courier New) makes every Latin and Cyrillic character equally wide.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Math.h"
#include "platform/testing/TestExpect.h"
#include "report/qelClassComponents.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"

namespace {

class TqelDrawTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    font_.SetName("Courier New");
    font_.SetSize(10);
    font_.SetColor(clBlack);
    layout_.SetFont(&font_);
    SIZE size{};
    GetTextExtentPoint32(layout_.GetMeasureCanvas()->GetHandle(), "a", 1, &size);
    charWidth_ = size.cx;
    ASSERT_GT(charWidth_, 0);
  }

  // Options, a width that holds Chars characters of the test font, and the text.
  void Lay(const WideString& Text, Integer Chars, bool WordBreak = false, bool WordWrap = true, Integer Height = 1000) {
    layout_.SetOptions(WordWrap, true, 0, true, false, WordBreak, false);
    Integer width = Integer(std::ceil(Chars * charWidth_ / TqelDrawText::LayoutScale));
    layout_.SetDimensions(TRect(0, 0, width, Height), TRect(0, 0, width, Height), 1, 1, 1);
    TWideStrings source;
    source.SetText(Text);
    layout_.SetText(source);
  }

  std::vector<WideString> Wrapped() const {
    std::vector<WideString> lines;
    for (Integer i = 0; i < layout_.GetLines().GetCount(); ++i) lines.push_back(layout_.GetLines().GetString(i));
    return lines;
  }

  TFont font_;
  TqelDrawText layout_;
  Integer charWidth_ = 0;
};

TEST_F(TqelDrawTextTest, WrapsAtBlanksAndInsideWords) {
  struct Case {
    WideString text;
    Integer chars;
    bool wordBreak;
    std::vector<WideString> lines;
  };
  const Case cases[] = {
      {u"aaa bbb ccc", 8, false, {u"aaa bbb", u"ccc"}},
      {u"aaa bbb ccc", 7, false, {u"aaa bbb", u"ccc"}},  // the overflowing blank is the break
      {u"abcdefghij", 4, false, {u"abcd", u"efgh", u"ij"}},
      {u"ab abcdefghij", 4, false, {u"ab", u"abcd", u"efgh", u"ij"}},
      {u"short", 40, false, {u"short"}},
      {u"a\r\n\r\nb", 4, false, {u"a", u" ", u"b"}},  // an empty line still takes a line
      {u"программирование", 12, true, {u"программиро-", u"вание"}},
      {u"мы программирование", 12, true, {u"мы програм-", u"мирование"}},
      {u"программирование", 12, false, {u"программиров", u"ание"}},
      {u"abcdefghij", 4, true, {u"abcd", u"efgh", u"ij"}},  // no Russian syllables: cut as it fits
      // A number, date or time is one value, never cut however wide: the line breaks around it.
      {u"12/14/2026", 8, false, {u"12/14/2026"}},
      {u"2026-12-14", 8, true, {u"2026-12-14"}},
      {u"ID 330102198001011234 ok", 6, false, {u"ID", u"330102198001011234", u"ok"}},
      {u"ab 12:30:45.5", 4, false, {u"ab", u"12:30:45.5"}},
      {u"abc123456", 4, false, {u"abc1", u"2345", u"6"}},  // letters and digits: a word as any
  };
  for (const Case& c : cases) {
    Lay(c.text, c.chars, c.wordBreak);
    EXPECT_EQ(Wrapped(), c.lines) << WideToUtf8(c.text) << " in " << c.chars;
  }
}

TEST_F(TqelDrawTextTest, SingleCharacterWiderThanTheWidthStandsAlone) {
  layout_.SetOptions(true, true, 0, true, false, false, false);
  layout_.SetDimensions(TRect(0, 0, 1, 100), TRect(0, 0, 1, 100), 1, 1, 1);
  TWideStrings source;
  source.SetText(u"abc");
  layout_.SetText(source);
  EXPECT_EQ(Wrapped(), (std::vector<WideString>{u"a", u"b", u"c"}));
}

TEST_F(TqelDrawTextTest, ALastCharacterStandingAloneKeepsItsRecordsWithItsLine) {
  // Found by fuzzing: such a line left an empty list of records behind it, so every line of the
  // next source line took the records of the line before it.
  layout_.SetOptions(true, true, 0, true, false, false, false);
  layout_.SetDimensions(TRect(0, 0, 1, 100), TRect(0, 0, 1, 100), 1, 1, 1);
  TWideStrings source;
  source.SetText(u"ab\r\ncd");
  layout_.SetText(source);
  EXPECT_EQ(Wrapped(), (std::vector<WideString>{u"a", u"b", u"c", u"d"}));
  ASSERT_EQ(layout_.GetTags().GetCount(), 4);
  const Integer positions[] = {1, 2, 5, 6};
  for (Integer i = 0; i < 4; ++i) {
    ASSERT_EQ(layout_.GetTags().GetItems(i).size(), 1u) << i;
    EXPECT_EQ(layout_.GetTags().GetItems(i)[0].CharPos, positions[i]) << i;
  }
}

TEST_F(TqelDrawTextTest, WithoutWordWrapEveryLineStaysWhole) {
  Lay(u"aaa bbb ccc ddd\r\neee", 3, false, false);
  EXPECT_EQ(Wrapped(), (std::vector<WideString>{u"aaa bbb ccc ddd", u"eee"}));
}

TEST_F(TqelDrawTextTest, ParagraphFlagsAndParaBreaks) {
  Lay(u"aaa bbb ccc\r\nd", 4);
  ASSERT_EQ(layout_.GetLines().GetCount(), 4);
  EXPECT_EQ(layout_.GetLineFlags(0), qelParagraphStart);
  EXPECT_EQ(layout_.GetLineFlags(1), 0);
  EXPECT_EQ(layout_.GetLineFlags(2), qelParagraphEnd);
  EXPECT_EQ(layout_.GetLineFlags(3), qelParagraphStart | qelParagraphEnd);
  layout_.SetParaBreaks(true, true);
  EXPECT_EQ(layout_.GetLineFlags(0), 0);
  EXPECT_EQ(layout_.GetLineFlags(3), qelParagraphStart);
}

TEST_F(TqelDrawTextTest, TagsGiveRecordsAndLeaveTheirText) {
  Lay(u"<b>bold</b> plain", 100);
  EXPECT_EQ(Wrapped(), (std::vector<WideString>{u"bold plain"}));
  const TqelHTMLTags& tags = layout_.GetTags().GetItems(0);
  ASSERT_EQ(tags.size(), 10u);
  for (size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(tags[i].SameAsPrevious, i != 0 && i != 4) << i;
  EXPECT_TRUE(tags[0].FontStyle.Contains(fsBold));
  EXPECT_FALSE(tags[4].FontStyle.Contains(fsBold));
  EXPECT_EQ(tags[0].CharPos, 4);   // after "<b>"
  EXPECT_EQ(tags[4].CharPos, 12);  // after "bold</b>"

  struct Case {
    WideString text;
    WideString shown;
    TColor color;
  };
  const Case cases[] = {
      {u"<font color=\"#FF0000\">x", u"x", clRed},
      {u"<font color=red>x", u"x", clRed},
      {u"<FONT COLOR= \"#0000ff\">x</font>y", u"xy", clBlue},
      {u"<abc>x", u"x", clBlack},
      {u"<q>x", u"<q>x", clBlack},
      {u"<font color=nocolour>x", u"<font color=nocolour>x", clBlack},
      {u"<b></b>", u" ", clBlack},
  };
  for (const Case& c : cases) {
    Lay(c.text, 100);
    EXPECT_EQ(Wrapped(), std::vector<WideString>{c.shown}) << WideToUtf8(c.text);
    EXPECT_EQ(layout_.GetTags().GetItems(0)[0].FontColor, c.color) << WideToUtf8(c.text);
  }
}

TEST_F(TqelDrawTextTest, RepeatedTagsAreEachRecognised) {
  Lay(u"b> <b>x</b> <b>y", 100);
  EXPECT_EQ(Wrapped(), (std::vector<WideString>{u"b> x y"}));
  EXPECT_TRUE(layout_.GetTags().GetItems(0)[5].FontStyle.Contains(fsBold));
}

TEST_F(TqelDrawTextTest, SubscriptsAreReducedAndDropped) {
  Lay(u"a<sub>bc</sub>d<sup>e</sup>", 100);
  EXPECT_EQ(Wrapped(), (std::vector<WideString>{u"abcde"}));
  const TqelHTMLTags& tags = layout_.GetTags().GetItems(0);
  EXPECT_EQ(tags[1].FontSize, 7);  // nearest(10 / 1.5)
  EXPECT_EQ(tags[1].DropFactor, 1);
  EXPECT_TRUE(tags[1].Reduced);
  EXPECT_FALSE(tags[3].Reduced);
  EXPECT_EQ(tags[4].DropFactor, 0);
  EXPECT_TRUE(tags[4].Reduced);
  std::vector<Integer> widths;
  Integer total = layout_.CalcLineWidths(U"abcde", false, 0, 0, widths);
  Integer reduced = Integer(Round(charWidth_ / 1.5));
  EXPECT_EQ(widths, (std::vector<Integer>{charWidth_, reduced, reduced, charWidth_, reduced}));
  EXPECT_EQ(total, 2 * charWidth_ + 3 * reduced);
  layout_.CalcLineWidths(U"abcde", true, 5, 0, widths);
  EXPECT_EQ(widths[1], charWidth_ + 5 + Integer(Round((charWidth_ + 5) / 1.5)));
}

TEST_F(TqelDrawTextTest, HeightsAndWidths) {
  Lay(u"aaa bbb ccc", 4);
  EXPECT_DOUBLE_EQ(layout_.GetLineHeight(), 83 / 6.25);  // 10 pt is 83 pixels at 600 dpi
  EXPECT_DOUBLE_EQ(layout_.CalcHeight(), 3 * 83 / 6.25);
  EXPECT_DOUBLE_EQ(layout_.CalcWidth(), 3 * charWidth_ / 6.25);
  layout_.SetSpacings(2, 1, 4);
  Lay(u"aaa bbb ccc", 4);
  EXPECT_DOUBLE_EQ(layout_.GetLineHeight(), 83 / 6.25 + 2);
  // The first line of the paragraph carries the gap (25 layout units); every character 6.25.
  EXPECT_DOUBLE_EQ(layout_.CalcWidth(), (3 * charWidth_ + 19 + 25) / 6.25);
  TWideStrings none;
  layout_.SetText(none);
  EXPECT_EQ(layout_.CalcHeight(), 0);
  EXPECT_EQ(layout_.CalcWidth(), 0);
}

TEST_F(TqelDrawTextTest, LongChineseCellGrowsItsHeight) {
  font_.SetName("宋体");
  layout_.SetFont(&font_);
  Lay(u"加工内容", 40);
  Extended one = layout_.CalcHeight();
  Lay(WideString(u"精密车削外圆及端面加工内容") + WideString(120, u'工'), 40);
  EXPECT_GT(layout_.GetLines().GetCount(), 3);
  EXPECT_DOUBLE_EQ(layout_.CalcHeight(), one * layout_.GetLines().GetCount());
}

TEST_F(TqelDrawTextTest, SpareHeight) {
  font_.SetSize(15);  // 125 pixels at 600 dpi: a line of 20 report units
  layout_.SetFont(&font_);
  struct Case {
    Extended lineSpacing;
    Integer bottom;
    Extended spare;
  };
  const Case cases[] = {
      {0, 99, 0.0001},              // five lines fit exactly
      {10, 99, 10},    {0, 10, 0},  // not one line fits
      {-20, 99, 100},               // lines of no height take none of it
      {-30, 99, 100},
  };
  for (const Case& c : cases) {
    layout_.SetSpacings(c.lineSpacing, 0, 0);
    layout_.SetDimensions(TRect(0, 0, 100, c.bottom), TRect(0, 0, 100, c.bottom), 1, 1, 1);
    EXPECT_DOUBLE_EQ(layout_.GetSpareHeight(), c.spare) << c.lineSpacing << " " << c.bottom;
  }
}

TEST_F(TqelDrawTextTest, SplitInsideABoldRedParagraphKeepsItsLook) {
  Lay(u"<font color=red><b>aaa bbb ccc</b></font>\r\nddd", 4, false, true, Integer(2 * 83 / 6.25));
  bool inside = false;
  WideString rest = layout_.SplitAtBounds(inside);
  EXPECT_TRUE(inside);
  EXPECT_EQ(rest, u"<font color=\"#FF0000\"><b>ccc</b></font>\r\nddd\r\n");
  EXPECT_EQ(Wrapped(), (std::vector<WideString>{u"aaa", u"bbb"}));
  EXPECT_EQ(layout_.GetFittedText(), u"<font color=red><b>aaa bbb");
}

TEST_F(TqelDrawTextTest, SplitAtAParagraphAndWithoutTags) {
  Integer twoLines = Integer(2 * 83 / 6.25);
  Lay(u"aaa\r\n bbb\r\nccc", 40, false, true, twoLines);
  bool inside = true;
  EXPECT_EQ(layout_.SplitAtBounds(inside), u"<font color=\"#000000\">ccc\r\n");
  EXPECT_FALSE(inside);

  layout_.SetOptions(true, false, 0, true, false, false, false);
  TWideStrings source;
  source.SetText(u"aaa\r\n<b>bbb\r\nccc");
  layout_.SetText(source);
  EXPECT_EQ(layout_.SplitAtBounds(inside), u"ccc\r\n");
  EXPECT_EQ(layout_.GetFittedText(), u"aaa\r\n<b>bbb\r\n");

  // A word broken where it overflows continues with its next character, not its last.
  Lay(u"abcdefghij", 4, false, true, twoLines);
  EXPECT_EQ(layout_.SplitAtBounds(inside), u"<font color=\"#000000\">ij\r\n");
  EXPECT_TRUE(inside);

  Lay(u"aaa bbb", 40, false, true, twoLines);
  EXPECT_EQ(layout_.SplitAtBounds(inside), u"");
  EXPECT_FALSE(inside);
  EXPECT_EQ(layout_.GetLines().GetCount(), 1);
}

// The blank a paragraph wraps at, where the page ends, belongs to neither part: the part that
// fits keeps its last line as it was wrapped, so that right-aligned and justified text still
// ends at the edge on that line.
TEST_F(TqelDrawTextTest, TheBlankAPageEndsAtBelongsToNeitherPart) {
  struct Case {
    const char16_t* text;
    Integer chars;
    const char16_t* fitted;
    const char16_t* rest;
  };
  const Case cases[] = {
      {u"aaaa bbbb cccc dddd", 10, u"aaaa bbbb", u"cccc dddd\r\n"},
      {u"aaaa <i>bbbb</i>", 5, u"aaaa", u"<i>bbbb</i>\r\n"},  // the format changes after the blank
      {u"aaaa  bbbb", 6, u"aaaa ", u"bbbb\r\n"},              // one blank is the break, one text
      {u"abcdefghij", 4, u"abcd", u"efghij\r\n"},             // a word broken inside has no blank
  };
  for (const Case& c : cases) {
    Lay(c.text, c.chars, false, true, Integer(83 / 6.25));
    const WideString wrapped = layout_.GetLines().GetString(0);
    bool inside = false;
    const WideString rest = layout_.SplitAtBounds(inside);
    EXPECT_TRUE(inside) << WideToUtf8(c.text);
    EXPECT_EQ(layout_.GetFittedText(), c.fitted) << WideToUtf8(c.text);
    EXPECT_EQ(rest.substr(rest.find(u'>') + 1), c.rest) << WideToUtf8(c.text);
    // Laid out again, the part that fits gives the line it was.
    Lay(layout_.GetFittedText(), c.chars, false, true, Integer(83 / 6.25));
    EXPECT_EQ(Wrapped(), std::vector<WideString>{wrapped}) << WideToUtf8(c.text);
  }
}

TEST_F(TqelDrawTextTest, LinesOfNoHeightAreNeverDividedBy) {
  layout_.SetSpacings(-83 / 6.25 - 1, 0, 0);
  Lay(u"aaa bbb ccc", 4, false, true, 10);
  EXPECT_LT(layout_.GetLineHeight(), 0);
  bool inside = true;
  EXPECT_EQ(layout_.SplitAtBounds(inside), u"");
  EXPECT_FALSE(inside);
  EXPECT_EQ(layout_.GetLines().GetCount(), 3);
}

TEST_F(TqelDrawTextTest, LineLongerThanAnyFixedBuffer) {
  WideString remark;
  for (int i = 0; i < 8000; ++i) remark += u"word ";
  Lay(remark, 60, true);
  EXPECT_EQ(layout_.GetLines().GetCount(), 8000 * 5 / 60 + 1);
  Lay(remark, 60, false, false);
  EXPECT_EQ(layout_.GetLines().GetCount(), 1);
  EXPECT_EQ(layout_.CalcWidth(), 40000 * charWidth_ / 6.25);
}

TEST_F(TqelDrawTextTest, CharactersBeyondTheBasicPlaneStayWhole) {
  Lay(u"a\U0001F600b", 100);
  EXPECT_EQ(Wrapped(), (std::vector<WideString>{u"a\U0001F600b"}));
  EXPECT_EQ(layout_.GetTags().GetItems(0).size(), 3u);
}

TEST_F(TqelDrawTextTest, LockRefusesASecondHolder) {
  layout_.Lock();
  EXPECT_TRUE(layout_.IsBusy());
  EXPECT_RAISES(layout_.Lock(), EInvalidOperation, "The text layout is in use by a caller that has not finished");
  layout_.Unlock();
  EXPECT_FALSE(layout_.IsBusy());
  layout_.Lock();
  layout_.Unlock();
}

TEST(TqelDrawTextHyphenTest, RussianSyllables) {
  struct Case {
    std::u32string text;
    size_t from, overflow;
    Integer part;
  };
  const Case cases[] = {
      {U"программирование", 0, 12, 11},
      {U"программирование", 0, 7, 4},  // not after the vowel before a doubled consonant
      {U"программирование", 0, 3, 0},  // "пр" has no vowel
      {U"ванна", 0, 4, 3},
      {U"мой", 0, 2, 0},      // three letters are never broken
      {U"война", 0, 4, 3},    // not before the short i
      {U"подъезд", 0, 6, 2},  // not before a sign, and "зд" holds no vowel
      {U"abcdefgh", 0, 5, 0},
      {U"x программирование, да", 2, 14, 11},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TqelDrawText::HyphenPart(c.text, c.from, c.overflow), c.part) << c.from << " " << c.overflow;
}

}  // namespace
