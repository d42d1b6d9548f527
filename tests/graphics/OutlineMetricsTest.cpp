// Outline text metrics: the buffer protocol, their agreement with the plain text metrics, and an
// underline position that matches where an underlined font really draws its line.

#include <gtest/gtest.h>

#include "platform/graphics/Gdi.h"
#include "platform/testing/TestPixels.h"

namespace {

class OutlineMetrics : public testing::Test {
protected:
  void Use(LONG height, LONG weight = FW_NORMAL, BYTE italic = 0, BYTE underline = 0, BYTE strikeOut = 0) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfFaceName = "Arial";
    Surface.UseFont(lf);
  }
  OUTLINETEXTMETRIC Metrics() {
    OUTLINETEXTMETRIC otm;
    EXPECT_EQ(GetOutlineTextMetrics(dc, sizeof otm, &otm), UINT(sizeof otm));
    return otm;
  }
  // Whether row y holds ink between x0 and x1 after black text on white.
  bool InkOnRow(int y, int x0, int x1) {
    for (int x = x0; x < x1; ++x)
      if (Surface.GetPixelColor(x, y) != RGB(255, 255, 255)) return true;
    return false;
  }

  TMemoryDC Surface{200, 80};
  HDC dc = Surface.GetHandle();
};

TEST_F(OutlineMetrics, SizeQueryShortBufferAndUnknownDc) {
  Use(-13);
  const UINT size = sizeof(OUTLINETEXTMETRIC);
  EXPECT_EQ(GetOutlineTextMetrics(dc, 0, nullptr), size);
  OUTLINETEXTMETRIC otm;
  otm.otmEMSquare = 777;
  EXPECT_EQ(GetOutlineTextMetrics(dc, size - 1, &otm), 0u);
  EXPECT_EQ(otm.otmEMSquare, 777u) << "nothing is written into a short buffer";
  EXPECT_EQ(GetOutlineTextMetrics(reinterpret_cast<HDC>(0x1234), size, &otm), 0u);
  EXPECT_EQ(otm.otmEMSquare, 777u);
}

TEST_F(OutlineMetrics, AgreeWithTheTextMetrics) {
  Use(-20);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  OUTLINETEXTMETRIC otm = Metrics();
  EXPECT_EQ(otm.otmSize, UINT(sizeof otm));
  EXPECT_EQ(otm.otmTextMetrics.tmHeight, tm.tmHeight);
  EXPECT_EQ(otm.otmEMSquare, 20u);
  EXPECT_EQ(otm.otmAscent, tm.tmAscent);
  EXPECT_EQ(otm.otmDescent, -tm.tmDescent);
  EXPECT_EQ(otm.otmLineGap, UINT(tm.tmExternalLeading));
  EXPECT_EQ(otm.otmrcFontBox, (RECT{0, tm.tmAscent, tm.tmMaxCharWidth, -tm.tmDescent}));
  EXPECT_GT(otm.otmsXHeight, 0u);
  EXPECT_GT(otm.otmsCapEmHeight, otm.otmsXHeight);
  EXPECT_LE(LONG(otm.otmsCapEmHeight), tm.tmAscent);
  EXPECT_GT(otm.otmsUnderscoreSize, 0);
  EXPECT_LT(otm.otmsUnderscorePosition, 0) << "below the baseline";
  EXPECT_GT(otm.otmsStrikeoutPosition, 0) << "above the baseline";
  EXPECT_LT(otm.otmsStrikeoutPosition, tm.tmAscent);
}

TEST_F(OutlineMetrics, SelectionFlagsFollowTheFontsStyle) {
  struct Case {
    LONG weight;
    BYTE italic, underline, strikeOut;
    UINT flags;
  };
  const Case cases[] = {
      {FW_NORMAL, 0, 0, 0, 0},
      {FW_BOLD, 0, 0, 0, OTM_BOLD},
      {FW_NORMAL, 1, 0, 0, OTM_ITALIC},
      {FW_NORMAL, 0, 1, 1, OTM_UNDERSCORE | OTM_STRIKEOUT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Use(-13, c.weight, c.italic, c.underline, c.strikeOut);
    EXPECT_EQ(Metrics().otmfsSelection, c.flags);
  }
}

TEST_F(OutlineMetrics, UnderlineIsDrawnWhereTheMetricsSayIt) {
  Use(-24, FW_NORMAL, 0, 1);
  OUTLINETEXTMETRIC otm = Metrics();
  RECT all{0, 0, 200, 80};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_BASELINE);
  const int baseline = 40;
  TextOut(dc, 10, baseline, "xxxx");
  SIZE extent;
  GetTextExtentPoint32(dc, "xxxx", 4, &extent);
  // "x" has no descender: below the baseline only the underline inks.
  int first = baseline - otm.otmsUnderscorePosition;
  int last = first + otm.otmsUnderscoreSize - 1;
  for (int y = baseline + 1; y < 80; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(InkOnRow(y, 12, 8 + extent.cx), y >= first && y <= last);
  }
}

}  // namespace
