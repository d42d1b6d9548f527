// Text laid out into rows: breaking at blanks, inside words, at line breaks, justification,
// the ellipsis and the row count, placement in the rectangle, and the highlighted range drawn in
// its own colours, measured with the font of the device context.

#include <gtest/gtest.h>

#include "editors/qvEditTextUtils.h"
#include "platform/testing/TestPixels.h"

namespace {

class TTextRowsTest : public ::testing::Test {
protected:
  TTextRowsTest() : DC(200, 120) {
    LOGFONT font{};
    font.lfHeight = -12;
    font.lfFaceName = "DejaVu Sans";
    DC.UseFont(font);
  }
  Integer Width(const String& Text) {
    return MeasureTextExtent(DC.GetHandle(), Text.data(), Integer(Text.size()), false).cx;
  }
  std::vector<String> Rows(const String& Text, Integer RectWidth, Integer Flags, Integer MaxRows = 0,
                           bool* Result = nullptr) {
    Params = GetTextLayoutParams(DC.GetHandle(), Flags);
    Integer count = 0;
    LaidText = Text;  // the rows point into it
    bool done = MakeTextRows(DC.GetHandle(), LaidText, TRect(0, 0, RectWidth, 1000), MaxRows, count, Laid, Params);
    if (Result) *Result = done;
    EXPECT_EQ(Integer(Laid.size()), count);
    std::vector<String> texts;
    for (const TqvTextRow& row : Laid) texts.emplace_back(row.Text, size_t(row.TextLength));
    return texts;
  }
  TMemoryDC DC;
  TqvTextLayoutParams Params;
  TqvTextRows Laid;
  String LaidText;
};

using TTexts = std::vector<String>;

TEST_F(TTextRowsTest, RowsBreakAtBlanksAndTheBlankAtTheBreakIsSkipped) {
  EXPECT_EQ(Rows("one two three", Width("one two") + 2, tlWordBreak), (TTexts{"one two", "three"}));
  EXPECT_EQ(Laid[0].BreakCount, 1);
  EXPECT_EQ(Laid[1].StartOffset, 8);
  EXPECT_EQ(Rows("one two three", Width("one two") + 2, tlLeft), (TTexts{"one two three"}));
}

TEST_F(TTextRowsTest, ALongWordStaysWholeUnlessCharactersMayBreak) {
  const Integer w = Width("abcd") + 1;
  EXPECT_EQ(Rows("abcdefghij", w, tlWordBreak), (TTexts{"abcdefghij"}));
  TTexts broken = Rows("abcdefghij", w, tlWordBreak | tlCharBreak);
  ASSERT_GT(broken.size(), 1u);
  String joined;
  for (size_t i = 0; i < broken.size(); ++i) {
    joined += broken[i];
    EXPECT_LE(Laid[i].TextWidth, w) << broken[i];
  }
  EXPECT_EQ(joined, "abcdefghij");
  // A text far wider than the row is measured character by character, with the same result.
  String longText(200, 'x');
  TTexts pieces = Rows(longText, w, tlWordBreak | tlCharBreak);
  for (const TqvTextRow& row : Laid) EXPECT_LE(row.TextWidth, w);
  EXPECT_EQ(pieces.size(), (200 + pieces[0].size() - 1) / pieces[0].size());
}

TEST_F(TTextRowsTest, ARowNarrowerThanThreeCharactersBreaksAfterEachOne) {
  const Integer w = Width("a") + 1;
  ASSERT_GT(Width("ab"), w);
  EXPECT_EQ(Rows("abc", w, tlWordBreak | tlCharBreak), (TTexts{"a", "b", "c"}));
}

TEST_F(TTextRowsTest, ChineseCharactersAreNeverSplit) {
  const String text = "\xE8\xAE\xA2\xE5\x8D\x95\xE8\xAE\xA2\xE5\x8D\x95\xE8\xAE\xA2\xE5\x8D\x95";
  TTexts rows = Rows(text, Width("\xE8\xAE\xA2\xE5\x8D\x95") + 1, tlWordBreak | tlCharBreak);
  ASSERT_EQ(rows.size(), 3u);
  for (const String& row : rows) EXPECT_EQ(row, "\xE8\xAE\xA2\xE5\x8D\x95");
}

TEST_F(TTextRowsTest, LineBreaksEndRowsUnlessTheLayoutIsOneLine) {
  EXPECT_EQ(Rows("a\r\nb", 150, tlLeft), (TTexts{"a", "b"}));
  EXPECT_EQ(Rows("a\r\nb", 150, tlSingleLine), (TTexts{"a\r\nb"}));
  EXPECT_EQ(Rows("a\r\nb", 150, tlSingleLine | tlRowCountOnly), (TTexts{"a\r\nb"}));
  EXPECT_EQ(Rows("", 150, tlLeft), TTexts{});
}

TEST_F(TTextRowsTest, JustifiedTextLeavesTheLastRowOfAParagraphDistributedTextDoesNot) {
  const Integer w = Width("aa bb") + 2;
  EXPECT_EQ(Rows("aa bb cc dd", w, tlJustify), (TTexts{"aa bb", "cc dd"}));
  EXPECT_EQ(Laid[0].BreakCount, 1);
  EXPECT_EQ(Laid[1].BreakCount, 0);
  EXPECT_EQ(Rows("aa bb cc dd", w, tlDistribute), (TTexts{"aa bb", "cc dd"}));
  EXPECT_EQ(Laid[1].BreakCount, 1);
}

TEST_F(TTextRowsTest, TheRowCountEndsTheLayoutWithAnEllipsis) {
  bool done = true;
  const Integer w = Width("one two") + 2;
  TTexts rows = Rows("one two three four", w, tlWordBreak | tlEndEllipsis, 1, &done);
  EXPECT_FALSE(done);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(String("one two three four").starts_with(rows[0])) << rows[0];  // cut at the width
  // The row keeps the character that crossed the width, so that drawing cuts it with an ellipsis.
  EXPECT_GT(Laid[0].TextWidth, w);
  EXPECT_LE(Laid[0].TextWidth - Width(rows[0].substr(rows[0].size() - 1)), w);
  Rows("one two", w, tlWordBreak | tlEndEllipsis, 1, &done);
  EXPECT_TRUE(done);

  // Drawn, the row is cut to what fits beside the ellipsis, which ends inside the rectangle.
  TRect r(0, 0, w, 40);
  PlaceTextRows(r, Params, 1, Laid);
  Rows("one two three four", w, tlWordBreak | tlEndEllipsis, 1);
  PlaceTextRows(r, Params, 1, Laid);
  DrawTextRows(DC.GetHandle(), r, Params, false, clWhite, clBlack, 0, 0, 1, Laid);
  Integer ink = 0;
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 40; ++y)
      if (DC.GetPixelColor(x, y) != 0xFFFFFF) {
        EXPECT_LT(x, w) << "drawn outside the rectangle";
        ++ink;
      }
  EXPECT_GT(ink, 0);
}

TEST_F(TTextRowsTest, AnOverflowingLastRowIsDrawnCutWithAnEllipsis) {
  // Far wider than the rectangle, so that no shortcut of the measuring decides what is shown.
  const String text = "one two three four five six seven eight nine ten eleven twelve";
  struct {
    const char* name;
    Integer flags;
    Integer maxRows;
  } cases[] = {
      {"single line", tlSingleLine | tlEndEllipsis, 0},
      {"word break, one row at most", tlWordBreak | tlEndEllipsis, 1},
      {"one row of the whole text", tlSingleLine | tlRowCountOnly | tlEndEllipsis, 0},
  };
  for (const auto& c : cases) {
    Rows(text, 1, c.flags);  // the params, for the ellipsis width
    const Integer w = Width("one t") + Params.EllipsisWidth + 1;
    ASSERT_LT(w, Width("one tw") + Params.EllipsisWidth) << c.name;
    const TRect r(0, 0, w, 40);
    // What the row must look like: the characters that fit beside the ellipsis, then "...".
    DC.Clear();
    TextOut(DC.GetHandle(), 0, 0, String("one t"));
    TextOut(DC.GetHandle(), Width("one t"), 0, String("..."));
    std::vector<COLORREF> expected;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x) expected.push_back(DC.GetPixelColor(x, y));
    DC.Clear();
    Rows(text, w, c.flags, c.maxRows);
    PlaceTextRows(r, Params, Integer(Laid.size()), Laid);
    DrawTextRows(DC.GetHandle(), r, Params, false, clWhite, clBlack, 0, 0, Integer(Laid.size()), Laid);
    Integer differing = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x)
        if (DC.GetPixelColor(x, y) != expected[size_t(y * 200 + x)]) ++differing;
    EXPECT_EQ(differing, 0) << c.name;
  }
  DC.Clear();
}

TEST_F(TTextRowsTest, DistributedRowsSpreadOverTheWholeHeight) {
  Rows("a\nb\nc", 150, tlVertDistribute);
  // A height whose spare pixels do not divide evenly between the rows, one step being the row height.
  const Integer height = Params.CharHeight + 2 * Params.RowHeight + 1;
  PlaceTextRows(TRect(0, 0, 150, height), Params, 3, Laid);
  EXPECT_EQ(Laid[0].TextOriginY, 0);
  EXPECT_EQ(Laid[1].TextOriginY, Params.RowHeight + 1);
  EXPECT_EQ(Laid[2].TextOriginY, height - Params.CharHeight);
}

TEST_F(TTextRowsTest, RowsArePlacedByTheAlignments) {
  Rows("ab\ncdef", 150, tlRight | tlVertBottom);
  const TRect r(10, 10, 110, 110);
  PlaceTextRows(r, Params, 2, Laid);
  EXPECT_EQ(Laid[0].TextOriginX, 110 - Laid[0].TextWidth);
  EXPECT_EQ(Laid[1].TextOriginY, 110 - Params.RowHeight);
  Rows("ab\ncdef", 150, tlHorzCenter | tlVertCenter);
  PlaceTextRows(r, Params, 2, Laid);
  EXPECT_EQ(Laid[1].TextOriginX, 10 + (100 - Laid[1].TextWidth) / 2);
  EXPECT_EQ(Laid[0].TextOriginY, 10 + (100 - 2 * Params.RowHeight) / 2);
  Rows("a\nb\nc", 150, tlVertDistribute);
  PlaceTextRows(r, Params, 3, Laid);
  EXPECT_EQ(Laid[0].TextOriginY, 10);
  EXPECT_EQ(Laid[2].TextOriginY, 10 + 100 - Params.CharHeight);
  Rows("wide text", 150, tlRight | tlKeepInsideLeft);
  PlaceTextRows(TRect(10, 10, 20, 20), Params, 1, Laid);
  EXPECT_EQ(Laid[0].TextOriginX, 10);
  EXPECT_EQ(MaxTextRowWidth(Laid, 5), Laid[0].TextWidth);
}

TEST_F(TTextRowsTest, TheHighlightedBytesGetTheirOwnBackground) {
  Rows("abcdef", 150, tlLeft);
  PlaceTextRows(TRect(0, 0, 150, 40), Params, 1, Laid);
  DrawTextRows(DC.GetHandle(), TRect(0, 0, 150, 40), Params, false, clWhite, TColor(0x0000FF), 2, 2, 1, Laid);
  const Integer from = Width("ab"), to = Width("abcd");
  EXPECT_EQ(DC.GetPixelColor(from + 1, 1), COLORREF(0x0000FF));
  EXPECT_EQ(DC.GetPixelColor(to - 1, Params.RowHeight - 1), COLORREF(0x0000FF));
  EXPECT_EQ(DC.GetPixelColor(from - 2, 1), COLORREF(0xFFFFFF));
  EXPECT_EQ(DC.GetPixelColor(to + 1, 1), COLORREF(0xFFFFFF));
}

}  // namespace
