// Fonts, measuring and the DrawText layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/graphics/BidiText.h"
#include "platform/graphics/FontFamilies.h"
#include "platform/graphics/Gdi.h"
#include "platform/testing/TestPixels.h"

namespace {

class TextDc : public testing::Test {
protected:
  void SetUp() override { Use(-13, "Tahoma"); }
  void Use(LONG height, const char* face, BYTE charset = DEFAULT_CHARSET) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfFaceName = face;
    lf.lfCharSet = charset;
    Surface.UseFont(lf);
  }
  int Width(const String& s) {
    SIZE sz;
    GetTextExtentPoint32(dc, s, -1, &sz);
    return sz.cx;
  }
  int InkPixels() { return PixelsOtherThan(Surface.GetBitmap(), RGB(255, 255, 255)); }
  void Clear() { Surface.Clear(); }

  TMemoryDC Surface{200, 60};
  HDC dc = Surface.GetHandle();
};

TEST_F(TextDc, HeightSignRulesAndMetrics) {
  TEXTMETRIC tm;
  Use(-13, "Arial");
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 13) << "negative: the character height";
  EXPECT_GT(tm.tmAveCharWidth, 0);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  Use(20, "Arial");
  GetTextMetrics(dc, &tm);
  EXPECT_LE(tm.tmHeight, 20) << "positive: the cell height";
  EXPECT_GE(tm.tmHeight, 18);
}

TEST_F(TextDc, PitchAndFamilyBitsNameScalableFontsAndPitch) {
  struct Case {
    BYTE pitch;
    BYTE expectedPitchBit;
  };
  for (Case c : {Case{FIXED_PITCH, 0}, Case{VARIABLE_PITCH, TMPF_FIXED_PITCH}, Case{DEFAULT_PITCH, TMPF_FIXED_PITCH}}) {
    LOGFONT lf;
    lf.lfHeight = -13;
    lf.lfFaceName = "Arial";
    lf.lfPitchAndFamily = BYTE(c.pitch | FF_SWISS);
    HFONT f = CreateFontIndirect(lf);
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_TRUETYPE, TMPF_TRUETYPE) << "every font here is scalable";
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, c.expectedPitchBit) << int(c.pitch);
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);
    SelectObject(dc, old);
    DeleteObject(f);
  }
}

TEST_F(TextDc, ExtentsAddUpPerCharacterAndExtraSpacing) {
  int whole = Width("Hello");
  int dx[5];
  int fit = 0;
  SIZE sz;
  GetTextExtentExPoint(dc, "Hello", -1, Width("He"), &fit, dx, &sz);
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(dx[4], whole);
  EXPECT_EQ(dx[1], Width("He"));
  SetTextCharacterExtra(dc, 2);
  EXPECT_EQ(Width("Hello"), whole + 10);
  SetTextCharacterExtra(dc, 0);
  int natural = Width("a b c");
  SetTextJustification(dc, 7, 2);
  EXPECT_EQ(Width("a b c"), natural + 7) << "the extra goes to the two spaces";
  SetTextJustification(dc, 0, 0);
}

// The metrics tell where the glyphs go: text drawn at the top of its cell has ink in the rows
// below the baseline (tmAscent up to tmHeight) and none below the cell, whatever the face and size.
TEST_F(TextDc, DescendersLieBetweenTheAscentAndTheCellHeight) {
  const struct {
    LONG height;
    const char* face;
  } fonts[] = {{-11, "MS Sans Serif"}, {-13, "Tahoma"}, {-16, "Arial"}, {-12, "宋体"}, {20, "Courier New"}};
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.face);
    Use(f.height, f.face);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    Clear();
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 0, 0, "gjpqy_上海");
    auto inkIn = [&](int top, int bottom) {
      const std::vector<uint32_t> rows = BitmapPixels(Surface.GetBitmap(), RECT{0, top, 200, bottom});
      return int(std::count_if(rows.begin(), rows.end(), [](uint32_t p) { return p != 0xFFFFFF; }));
    };
    EXPECT_GT(inkIn(tm.tmAscent, tm.tmHeight), 10) << "the descenders";
    EXPECT_EQ(inkIn(tm.tmHeight, 60), 0) << "nothing below the cell";
  }
}

TEST_F(TextDc, ChineseTextHasWidthAndInk) {
  Use(-12, "宋体", GB2312_CHARSET);
  EXPECT_GT(Width("系统信息"), 0);
  EXPECT_GE(Width("系统信息"), 4 * 10);
  Clear();
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 2, 2, "系统信息");
  EXPECT_GT(InkPixels(), 40);
}

TEST_F(TextDc, TextAlignMovesTheReferencePoint) {
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(255, 0, 0));
  int w = Width("Abc");
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  struct Case {
    UINT align;
    int left, top;
  } cases[] = {{TA_LEFT | TA_TOP, 100, 30},
               {TA_RIGHT | TA_TOP, 100 - w, 30},
               {TA_CENTER | TA_TOP, 100 - w / 2, 30},
               {TA_LEFT | TA_BASELINE, 100, 30 - tm.tmAscent},
               {TA_LEFT | TA_BOTTOM, 100, 30 - tm.tmHeight}};
  for (const Case& c : cases) {
    Clear();
    SetTextAlign(dc, c.align);
    TextOut(dc, 100, 30, "Abc");
    EXPECT_EQ(GetPixel(dc, c.left, c.top), RGB(255, 0, 0)) << c.align;
    EXPECT_NE(GetPixel(dc, c.left - 1, c.top), RGB(255, 0, 0)) << c.align;
  }
  SetTextAlign(dc, TA_UPDATECP);
  MoveToEx(dc, 10, 10, nullptr);
  TextOut(dc, 0, 0, "Abc");
  POINT cp;
  GetCurrentPositionEx(dc, &cp);
  EXPECT_EQ(cp, (POINT{10 + w, 10}));
}

TEST_F(TextDc, DrawTextCalcRectWordBreakAndLines) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  RECT r{0, 0, 1000, 0};
  EXPECT_EQ(DrawText(dc, "one line", -1, &r, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(r, (RECT{0, 0, Width("one line"), tm.tmHeight}));

  RECT two{0, 0, 1000, 0};
  DrawText(dc, "first\nsecond line", -1, &two, DT_CALCRECT);
  EXPECT_EQ(two.Bottom, 2 * tm.tmHeight);
  EXPECT_EQ(two.Right, Width("second line"));

  int narrow = Width("alpha beta") - 1;
  RECT wrap{0, 0, narrow, 0};
  DrawText(dc, "alpha beta ab", -1, &wrap, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(wrap.Bottom, 2 * tm.tmHeight) << "alpha beta does not fit on one line";
  EXPECT_LE(wrap.Right, narrow);

  RECT cjk{0, 0, Width("系统"), 0};
  Use(-12, "SimSun", GB2312_CHARSET);
  cjk.Right = Width("系统");
  DrawText(dc, "系统信息提示", -1, &cjk, DT_CALCRECT | DT_WORDBREAK);
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(cjk.Bottom, 3 * tm.tmHeight) << "Chinese breaks between characters";
}

TEST_F(TextDc, EllipsesAndModifyString) {
  struct Case {
    UINT flag;
    String text;
    String expectStart, expectEnd;
  } cases[] = {{DT_END_ELLIPSIS, "The quick brown fox jumps", "The", "..."},
               {DT_WORD_ELLIPSIS | DT_END_ELLIPSIS, "The quick brown fox jumps", "The", "..."},
               {DT_PATH_ELLIPSIS, "c:\\program files\\velmora\\orders.mdb", "c:", "...\\orders.mdb"}};
  for (const Case& c : cases) {
    String text = c.text;
    RECT r{0, 0, Width(c.expectStart + c.expectEnd) + Width("ab"), 20};
    DrawTextEx(dc, text, -1, &r, c.flag | DT_SINGLELINE | DT_MODIFYSTRING, nullptr);
    EXPECT_EQ(text.substr(0, c.expectStart.size()), c.expectStart) << text;
    ASSERT_GE(text.size(), c.expectEnd.size());
    EXPECT_EQ(text.substr(text.size() - c.expectEnd.size()), c.expectEnd) << text;
    EXPECT_LE(Width(text), r.Right) << text;
    if (c.flag & DT_WORD_ELLIPSIS) {
      EXPECT_EQ(text.find("qu..."), String::npos) << "cut at a word boundary: " << text;
    }
  }
}

// At every width, what an ellipsis keeps is the longest that fits: a character (or for the word
// ellipsis a word) more would not.
TEST_F(TextDc, EllipsesKeepTheLongestHeadThatFits) {
  const String text = "The quick brown fox jumps", folder = "c:\\program files\\velmora", file = "\\orders.mdb";
  auto shown = [&](const String& Text, Integer Right, UINT Flag) {
    String result = Text;
    RECT r{0, 0, Right, 20};
    DrawTextEx(dc, result, -1, &r, Flag | DT_SINGLELINE | DT_MODIFYSTRING, nullptr);
    return result;
  };
  for (Integer right = 0; right <= Width(folder + file) + 2; ++right) {
    const String end = shown(text, right, DT_END_ELLIPSIS);
    if (end != text) {
      const size_t kept = end.size() - 3;
      ASSERT_EQ(end, text.substr(0, kept) + "...") << right;
      if (kept > 0) {
        EXPECT_LE(Width(end), right) << end;
      }
      EXPECT_GT(Width(text.substr(0, kept + 1) + "..."), right) << end;
    }
    const String word = shown(text, right, DT_WORD_ELLIPSIS);
    const size_t cut = word.size() - 3;
    if (word != text && cut < text.size() && text[cut] == ' ') {
      const size_t next = text.find(' ', cut + 1);
      EXPECT_GT(Width(text.substr(0, next == String::npos ? text.size() : next) + "..."), right) << word;
    }
    const String path = shown(folder + file, right, DT_PATH_ELLIPSIS);
    if (path != folder + file) {
      const size_t kept = path.size() - 3 - file.size();
      ASSERT_EQ(path, folder.substr(0, kept) + "..." + file) << right;
      if (kept > 0) {
        EXPECT_LE(Width(path), right) << path;
      }
      if (kept < folder.size()) {
        EXPECT_GT(Width(folder.substr(0, kept + 1) + "..." + file), right) << path;
      }
    }
  }
}

TEST_F(TextDc, PrefixesUnderlineAndMeasureWithoutAmpersand) {
  RECT calc{0, 0, 1000, 0};
  DrawText(dc, "&File", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.Right, Width("File"));
  RECT raw{0, 0, 1000, 0};
  DrawText(dc, "&File", -1, &raw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(raw.Right, Width("&File"));
  RECT amp{0, 0, 1000, 0};
  DrawText(dc, "A&&B", -1, &amp, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(amp.Right, Width("A&B"));

  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SetBkMode(dc, TRANSPARENT);
  RECT r{0, 0, 200, 40};
  Clear();
  DrawText(dc, "&File", -1, &r, DT_SINGLELINE | DT_PREFIXONLY);
  EXPECT_EQ(GetPixel(dc, 1, tm.tmAscent + 1), RGB(0, 0, 0)) << "only the underline";
  EXPECT_EQ(InkPixels(), Width("F"));
  Clear();
  DrawText(dc, "&File", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_NE(GetPixel(dc, 1, tm.tmAscent + 1), RGB(0, 0, 0));
}

TEST_F(TextDc, VerticalPlacementAndClipping) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SetBkColor(dc, RGB(0, 0, 255));
  RECT r{0, 0, 200, 40};
  Clear();
  int h = DrawText(dc, "Mid", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  int top = (40 - tm.tmHeight) / 2;
  EXPECT_EQ(h, top + tm.tmHeight);
  EXPECT_EQ(GetPixel(dc, 100, top), RGB(0, 0, 255));
  EXPECT_NE(GetPixel(dc, 100, top - 1), RGB(0, 0, 255));
  Clear();
  RECT small{0, 0, 5, 40};
  DrawText(dc, "Wide text", -1, &small, DT_SINGLELINE);
  EXPECT_NE(GetPixel(dc, 6, 2), RGB(0, 0, 255)) << "clipped to the rectangle";
  DrawText(dc, "Wide text", -1, &small, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(GetPixel(dc, 6, 1), RGB(0, 0, 255));
}

TEST_F(TextDc, TabsExpandToStops) {
  SetBkMode(dc, TRANSPARENT);
  int stops[1] = {40};
  DWORD ext = GetTabbedTextExtent(dc, "a\tb", -1, 1, stops);
  EXPECT_EQ(int(ext & 0xFFFF), 40 + Width("b"));
  RECT r{0, 0, 1000, 0};
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  DrawText(dc, "a\tb", -1, &r, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
  EXPECT_EQ(r.Right, 8 * tm.tmAveCharWidth + Width("b"));
}

TEST_F(TextDc, WordBreakWrapsTextWithExpandedTabs) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  const int tab = 8 * tm.tmAveCharWidth;
  // "a<tab>b" fills the width exactly: the tab reaches the stop, "cc" goes to the next line.
  RECT r{0, 0, tab + Width("b"), 0};
  DrawText(dc, "a\tb cc", -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
  EXPECT_EQ(r.Bottom, 2 * tm.tmHeight);
  EXPECT_EQ(r.Right, tab + Width("b"));
  // A tab is a place to break, as a space is.
  RECT t{0, 0, tab, 0};
  DrawText(dc, "ab\tcd", -1, &t, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
  EXPECT_EQ(t.Bottom, 2 * tm.tmHeight);
  EXPECT_EQ(t.Right, std::max(Width("ab"), Width("cd")));
}

TEST_F(TextDc, OpaqueExtTextOutFillsTheRectangle) {
  Clear();
  SetBkColor(dc, RGB(0, 255, 0));
  RECT r{10, 10, 50, 30};
  ExtTextOut(dc, 12, 12, ETO_OPAQUE | ETO_CLIPPED, &r, "Clip me please", -1, nullptr);
  EXPECT_EQ(GetPixel(dc, 49, 29), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 50, 12), RGB(255, 255, 255)) << "clipped";
  int dx[3] = {20, 20, 20};
  Clear();
  SetBkMode(dc, OPAQUE);
  ExtTextOut(dc, 0, 0, 0, nullptr, "abc", -1, dx);
  EXPECT_EQ(GetPixel(dc, 59, 1), RGB(0, 255, 0)) << "the cell spans the given advances";
}

// Pixels of the surface after Draw has drawn on it, white before.
std::vector<uint32_t> Drawn(TMemoryDC& surface, const std::function<void(HDC)>& draw) {
  surface.Clear();
  draw(surface.GetHandle());
  return BitmapPixels(surface.GetBitmap());
}

TEST_F(TextDc, RightToLeftReadingKeepsLatinAndDigitsInTheirOrder) {
  // Text without a right-to-left script reads as it is; only its neutral ends change sides.
  const struct {
    const char* logical;
    const char* seen;
  } cases[] = {{"Order 42", "Order 42"}, {"abc.", ".abc"}, {"(abc)", "(abc)"}, {"12.5", "12.5"}};
  for (const auto& c : cases) {
    auto rtl = Drawn(Surface, [&](HDC h) { ExtTextOut(h, 2, 2, ETO_RTLREADING, nullptr, c.logical, -1, nullptr); });
    auto ltr = Drawn(Surface, [&](HDC h) { ExtTextOut(h, 2, 2, 0, nullptr, c.seen, -1, nullptr); });
    EXPECT_EQ(rtl, ltr) << c.logical;
    RECT r{2, 2, 198, 40};
    auto wrapped = Drawn(Surface, [&](HDC h) { DrawText(h, c.logical, -1, &r, DT_RTLREADING | DT_NOPREFIX); });
    auto plain = Drawn(Surface, [&](HDC h) { DrawText(h, c.seen, -1, &r, DT_NOPREFIX); });
    EXPECT_EQ(wrapped, plain) << c.logical;
  }
}

TEST_F(TextDc, RightToLeftReadingRunsHebrewFromRightToLeft) {
  Use(-13, "DejaVu Sans");
  // Logical "abc " + alef bet gimel: the Latin word comes first, so it stands at the right.
  const String logical = "abc \u05D0\u05D1\u05D2";
  const String seen = "\u05D2\u05D1\u05D0 abc";
  std::vector<int> dx;
  for (const char* ch : {"\u05D2", "\u05D1", "\u05D0", " ", "a", "b", "c"}) dx.push_back(Width(ch));
  auto rtl = Drawn(Surface, [&](HDC h) { ExtTextOut(h, 2, 2, ETO_RTLREADING, nullptr, logical, -1, nullptr); });
  auto placed = Drawn(Surface, [&](HDC h) { ExtTextOut(h, 2, 2, 0, nullptr, seen, -1, dx.data()); });
  EXPECT_EQ(rtl, placed);
  EXPECT_GT(PixelsOtherThan(Surface.GetBitmap(), RGB(255, 255, 255)), 0);
}

TEST(BidiTextTest, VisualOrderOfMixedLines) {
  const struct {
    std::u32string logical, seen;
  } cases[] = {
      {U"abc", U"abc"},
      {U"abc.", U".abc"},
      {U"abc ", U" abc"},        // white space at the end of the line keeps the paragraph's side
      {U"abc 123", U"abc 123"},  // digits after Latin text read with it
      {U"\u05D0\u05D1\u05D2", U"\u05D2\u05D1\u05D0"},
      {U"\u05D0\u05D1 12", U"12 \u05D1\u05D0"},
      {U"abc \u05D0\u05D1\u05D2", U"\u05D2\u05D1\u05D0 abc"},
      {U"(\u05D0\u05D1)", U"(\u05D1\u05D0)"},  // brackets of a right-to-left run are mirrored
      {U"\u0661\u0662", U"\u0661\u0662"},      // Arabic-Indic digits keep their order
      {U"\u05D0 $12", U"$12 \u05D0"},          // a currency sign before digits stays with them
  };
  for (const auto& c : cases) EXPECT_EQ(gdi::RightToLeftLine(c.logical).Text, c.seen);
  EXPECT_EQ(gdi::BidiLevels(U"ab \u05D0\u05D1 1", false), (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
  EXPECT_TRUE(gdi::RightToLeftLine(U"a\u05D0").HasRightToLeftScript);
  EXPECT_FALSE(gdi::RightToLeftLine(U"abc 12.").HasRightToLeftScript);
}

}  // namespace

// The box of the pixels that are not white.
RECT InkBox(HBITMAP bitmap, int width) {
  const std::vector<uint32_t> pixels = BitmapPixels(bitmap);
  RECT box{width, int(pixels.size()) / width, 0, 0};
  for (size_t i = 0; i < pixels.size(); ++i)
    if ((pixels[i] & 0xFFFFFF) != 0xFFFFFF) {
      const int x = int(i) % width, y = int(i) / width;
      box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    }
  return box;
}

// A run placed by its advances is drawn as one glyph run per face, unclipped where its ink lies
// inside the clip; it must look exactly as each character drawn alone at its place: the same
// glyphs, the fallback face for Chinese in a Latin face, level and underlined (whose line each
// character draws under itself), small, large and larger still (drawn as outlines), spread apart
// and squeezed together, and clipped around its ink, just inside it and through it.
TEST(PositionedRunTest, DrawsThePixelsOfEachCharacterDrawnAlone) {
  const struct {
    LONG height;
    const char* face;
    bool underline;
  } fonts[] = {{-13, "Tahoma", false},
               {-16, "宋体", false},
               {-12, "Arial", true},
               {-60, "Tahoma", false},
               {-90, "Tahoma", false}};
  const std::vector<String> chars = {"W", "i", "f", " ", "加", "工", "单", " ", "[", "7", "]"};
  String text;
  for (const String& ch : chars) text += ch;
  constexpr int kWidth = 900, kHeight = 140;
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.face + (" " + std::to_string(f.height)));
    LOGFONT lf;
    lf.lfHeight = f.height;
    lf.lfFaceName = f.face;
    lf.lfUnderline = f.underline;
    TMemoryDC run(kWidth, kHeight), alone(kWidth, kHeight);
    run.UseFont(lf);
    alone.UseFont(lf);
    // Each character's own background box would cover its neighbour's overhang.
    SetBkMode(run.GetHandle(), TRANSPARENT);
    SetBkMode(alone.GetHandle(), TRANSPARENT);
    std::vector<int> advances;
    for (const String& ch : chars) {
      SIZE size{};
      GetTextExtentPoint32(alone.GetHandle(), ch, -1, &size);
      advances.push_back(size.cx + 2 - int(advances.size() % 4));
    }
    auto draw = [&](const RECT& clip) {
      run.Clear();
      alone.Clear();
      ExtTextOut(run.GetHandle(), 5, 7, ETO_CLIPPED, &clip, text, -1, advances.data());
      int x = 5;
      for (size_t i = 0; i < chars.size(); ++i) {
        ExtTextOut(alone.GetHandle(), x, 7, ETO_CLIPPED, &clip, chars[i], -1, nullptr);
        x += advances[i];
      }
    };
    draw({0, 0, kWidth, kHeight});
    const RECT ink = InkBox(alone.GetBitmap(), kWidth);
    const RECT clips[] = {{0, 0, kWidth, kHeight},
                          ink,
                          {ink.Left + 1, ink.Top + 1, ink.Right - 1, ink.Bottom - 1},
                          {ink.Left + 40, ink.Top + 3, ink.Right - 40, ink.Bottom - 3}};
    for (const RECT& clip : clips) {
      SCOPED_TRACE(std::to_string(clip.Left) + "," + std::to_string(clip.Top) + "," + std::to_string(clip.Right) + "," +
                   std::to_string(clip.Bottom));
      draw(clip);
      EXPECT_GT(PixelsOtherThan(run.GetBitmap(), RGB(255, 255, 255)), 0);
      EXPECT_EQ(DifferentPixels(run.GetBitmap(), alone.GetBitmap()), 0);
    }
  }
}

TEST(FontFamiliesTest, ListsTheInstalledFamiliesSorted) {
  std::vector<String> families = GetFontFamilies();
  ASSERT_FALSE(families.empty());
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  // The CJK font the program needs for its Chinese texts is among them.
  EXPECT_TRUE(std::any_of(families.begin(), families.end(),
                          [](const String& f) { return f.find("WenQuanYi") != String::npos; }));
}
