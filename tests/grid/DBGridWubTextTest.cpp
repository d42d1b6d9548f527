// The cell text routines: shortening with an ellipsis by whole characters, text placed in a cell
// by alignment and layout, wrapped and rotated text, text on a dithered background, images
// clipped to a cell, texts kept as pictures; and a reference picture of them side by side.

#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/CodePage.h"
#include "platform/testing/TestPixels.h"
#include "tests/Screenshots.h"
#include "tests/grid/GridFixture.h"

namespace {

class DBGridWubTextTest : public GridFormTest {
protected:
  std::unique_ptr<TBitmap> Picture = std::make_unique<TBitmap>();
  TCanvas* Canvas() { return Picture->GetCanvas(); }
  void SetUp() override {
    GridFormTest::SetUp();
    Picture->SetSize(200, 60);
    Canvas()->GetFont()->SetName("DejaVu Sans");
    Canvas()->GetFont()->SetHeight(-11);
    Canvas()->GetBrush()->SetColor(clWhite);
    Canvas()->FillRect(TRect(0, 0, 200, 60));
  }
  // The columns of the picture holding ink.
  std::pair<Integer, Integer> InkColumns(const TRect& Area) {
    Integer first = -1, last = -1;
    for (Integer x = Area.Left; x < Area.Right; ++x)
      for (Integer y = Area.Top; y < Area.Bottom; ++y)
        if ((BitmapPixel(Picture->GetHandle(), x, y) & 0xFFFFFF) != 0xFFFFFF) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
};

TEST_F(DBGridWubTextTest, EllipsisTriesShorterStartsTwoCharactersFirst) {
  const String text = "WMWMWM";
  const String tries[] = {"WMWM...", "WMW...", "WM...", "W...", "..."};
  for (const String& fits : tries) EXPECT_EQ(EllipsizeText(text, Canvas(), Canvas()->TextWidth(fits)), fits);
  EXPECT_EQ(EllipsizeText(text, Canvas(), Canvas()->TextWidth(text)), text);
  // The first try already drops two letters.
  EXPECT_EQ(EllipsizeText(text, Canvas(), Canvas()->TextWidth(text) - 1), "WMWM...");
  EXPECT_EQ(EllipsizeText(text, Canvas(), 0), "...");
  EXPECT_EQ(EllipsizeText("", Canvas(), 0), "");
}

// Text is cut between characters, never inside one: a Chinese character is three bytes.
TEST_F(DBGridWubTextTest, EllipsisCutsWholeCharacters) {
  const String text = "第一次收货数量";
  for (Integer width = 0; width < Canvas()->TextWidth(text); width += 3) {
    String shortened = EllipsizeText(text, Canvas(), width);
    ASSERT_TRUE(IsValidUtf8(shortened)) << width;
    String start = shortened.substr(0, shortened.size() - 3);
    EXPECT_EQ(text.compare(0, start.size(), start), 0) << width;
  }
  EXPECT_EQ(EllipsizeText(text, Canvas(), Canvas()->TextWidth("第一...")), "第一...");
}

TEST_F(DBGridWubTextTest, RightAlignedTextEndsThreePixelsInsideWhateverTheMargin) {
  const TRect cell(10, 10, 110, 30);
  const String text = "1,234.50";
  TBitmap expected;
  expected.SetSize(200, 60);
  expected.GetCanvas()->GetFont()->Assign(Canvas()->GetFont());
  expected.GetCanvas()->GetBrush()->SetColor(clWhite);
  expected.GetCanvas()->FillRect(TRect(0, 0, 200, 60));
  expected.GetCanvas()->GetBrush()->SetStyle(bsClear);
  expected.GetCanvas()->TextOut(cell.Right - expected.GetCanvas()->TextWidth(text) - 3, cell.Top + 2, text);
  for (Integer marginX : {0, 2, 9}) {
    Canvas()->GetBrush()->SetColor(clWhite);
    Canvas()->FillRect(TRect(0, 0, 200, 60));
    WriteTextInRect(Canvas(), cell, false, marginX, 2, text, taRightJustify, tlTop, false, false, 0, 0, false);
    EXPECT_EQ(DifferentPixels(Picture->GetHandle(), expected.GetHandle()), 0) << marginX;
  }
}

TEST_F(DBGridWubTextTest, LayoutPlacesSingleLinesTopCentreOrBottom) {
  const TRect cell(0, 0, 100, 60);
  Integer height = Canvas()->TextHeight("Wg");
  struct Case {
    TTextLayout layout;
    Integer top;
  };
  const Case cases[] = {{tlTop, 2}, {tlCenter, (60 - height) / 2}, {tlBottom, 60 - height}};
  for (const Case& c : cases) {
    TBitmap expected;
    expected.SetSize(200, 60);
    expected.GetCanvas()->GetFont()->Assign(Canvas()->GetFont());
    expected.GetCanvas()->GetBrush()->SetColor(clWhite);
    expected.GetCanvas()->FillRect(TRect(0, 0, 200, 60));
    expected.GetCanvas()->TextOut(4, c.top, "Wg");
    Canvas()->FillRect(TRect(0, 0, 200, 60));
    WriteTextInRect(Canvas(), cell, true, 4, 2, "Wg", taLeftJustify, c.layout, false, false, 0, 0, false);
    EXPECT_EQ(DifferentPixels(Picture->GetHandle(), expected.GetHandle()), 0) << int(c.layout);
  }
}

TEST_F(DBGridWubTextTest, AnEllipsisFitsTheCell) {
  const TRect cell(0, 0, 60, 20);
  WriteTextInRect(Canvas(), cell, true, 2, 2, "a processing order", taLeftJustify, tlTop, false, true, 0, 0, false);
  auto [first, last] = InkColumns(TRect(0, 0, 200, 20));
  EXPECT_GE(first, 2);
  EXPECT_LT(last, 60);
}

TEST_F(DBGridWubTextTest, ARotatedFontIsTurnedAndDefaultBecomesSansSerif) {
  TFont font;
  font.SetName("Default");
  font.SetStyle({fsBold, fsItalic});
  font.SetHeight(-12);
  HFONT rotated = CreateRotatedFont(&font);
  LOGFONT description;
  ASSERT_TRUE(GetObject(rotated, sizeof(description), &description));
  EXPECT_EQ(description.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(description.lfEscapement, 900);
  EXPECT_EQ(description.lfOrientation, 900);
  EXPECT_EQ(description.lfWeight, FW_BOLD);
  EXPECT_TRUE(description.lfItalic);
  EXPECT_EQ(description.lfHeight, -12);
  EXPECT_EQ(description.lfOutPrecision, 7);  // TrueType only
  DeleteObject(rotated);
  font.SetName("DejaVu Sans");
  rotated = CreateRotatedFont(&font);
  GetObject(rotated, sizeof(description), &description);
  EXPECT_EQ(description.lfFaceName, "DejaVu Sans");
  DeleteObject(rotated);
}

TEST_F(DBGridWubTextTest, RotatedTextRunsUpwardsFromTheBottom) {
  Picture->SetSize(40, 120);
  Canvas()->FillRect(TRect(0, 0, 40, 120));
  const TRect cell(0, 0, 40, 120);
  Integer extent = WriteRotatedText(Canvas(), cell, false, 2, 3, "Quantity", taLeftJustify, tlBottom, false, true);
  EXPECT_EQ(extent, Canvas()->TextWidth("Quantity"));
  EXPECT_EQ(PixelsOtherThan(Picture->GetHandle(), RGB(255, 255, 255)), 0);  // only measured
  WriteRotatedText(Canvas(), cell, false, 2, 3, "Quantity", taLeftJustify, tlBottom, false, false);
  Integer top = -1, bottom = -1, left = 40, right = -1;
  for (Integer y = 0; y < 120; ++y)
    for (Integer x = 0; x < 40; ++x)
      if ((BitmapPixel(Picture->GetHandle(), x, y) & 0xFFFFFF) != 0xFFFFFF) {
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(top, 0);
  // Taller than wide, ending near the bottom less the margin.
  EXPECT_GT(bottom - top, 2 * (right - left));
  EXPECT_LE(bottom, 120 - 3);
  EXPECT_GE(bottom, 120 - 3 - 4);
  EXPECT_GE(top, 120 - 3 - extent - 2);
}

// A monochrome picture can only dither grey: the text goes through the shared bitmap and is
// copied back whole.
TEST_F(DBGridWubTextTest, TextOnADitheredBackgroundIsCopiedIntoTheCell) {
  Picture->SetMonochrome(true);
  Canvas()->GetBrush()->SetColor(TColor(RGB(128, 128, 128)));
  Canvas()->GetFont()->SetColor(clBlack);
  const TRect cell(0, 0, 100, 20);
  WriteTextInRect(Canvas(), cell, true, 2, 2, "Wg", taLeftJustify, tlTop, false, false, 0, 0, false);
  auto [first, last] = InkColumns(TRect(0, 0, 100, 20));
  EXPECT_GE(first, 2);
  EXPECT_LT(last, Canvas()->TextWidth("Wg") + 4);
}

TEST_F(DBGridWubTextTest, ImagesOutsideTheCellAreClipped) {
  TBitmap image;
  image.SetSize(30, 10);
  image.GetCanvas()->GetBrush()->SetColor(clRed);
  image.GetCanvas()->FillRect(TRect(0, 0, 30, 10));
  const TRect cell(10, 10, 30, 30);
  DrawImageClipped(nullptr, &image, Canvas(), cell, 0, 0, taLeftJustify);
  EXPECT_EQ(InkColumns(TRect(0, 0, 200, 60)), std::make_pair(10, 29));
  EXPECT_EQ(BitmapPixel(Picture->GetHandle(), 12, 15) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(BitmapPixel(Picture->GetHandle(), 12, 14) & 0xFFFFFF, 0xFFFFFFu);  // centred: rows 15..24
  Canvas()->FillRect(TRect(0, 0, 200, 60));
  DrawImageClipped(nullptr, &image, Canvas(), TRect(10, 10, 60, 30), 0, 0, taCenter);
  EXPECT_EQ(InkColumns(TRect(0, 0, 200, 60)), std::make_pair(20, 49));
}

// Each writing through the pictures (the first direct, the second drawing the picture, the later
// ones copying it) leaves the pixels the canvas writes itself: in several looks by turns, so that
// the picture of one look never stands for another, with texts cut by their rectangle, reaching
// out of the bitmap, and clipped by the device context's clip region.
TEST_F(DBGridWubTextTest, TextPicturesWriteWhatTheCanvasWrites) {
  struct Look {
    TFontStyles style;
    TColor color, background;
  };
  const Look looks[] = {
      {{}, clBlack, clWhite},
      {{fsBold}, clBlack, clWhite},
      {{}, clRed, clWhite},
      {{}, clBlack, TColor(RGB(0xCB, 0xFF, 0x97))},
      {{fsItalic, fsUnderline}, clNavy, clSilver},
  };
  struct Place {
    TRect rect;
    Integer dx, dy;
    String text;
  };
  const Place places[] = {
      {TRect(10, 10, 90, 28), 2, 2, "Wg 1,234.50"},
      {TRect(100, 10, 130, 28), 2, 2, "a text wider than its cell"},
      {TRect(-20, 30, 40, 50), 25, 3, "out of the left"},
      {TRect(150, 40, 230, 58), 10, 4, "第一次收货"},
      {TRect(40, 35, 120, 55), -6, -5, "moved up and left"},
  };
  TBitmap expected;
  expected.SetSize(200, 60);
  expected.GetCanvas()->GetFont()->Assign(Canvas()->GetFont());
  TTextPicturesWub pictures;
  for (bool clipped : {false, true}) {
    for (TCanvas* canvas : {Canvas(), expected.GetCanvas()}) {
      canvas->GetBrush()->SetColor(clYellow);
      canvas->FillRect(TRect(0, 0, 200, 60));
      HRGN clip = CreateRectRgn(15, 0, 170, 45);
      SelectClipRgn(canvas->GetHandle(), clipped ? clip : nullptr);
      DeleteObject(clip);
    }
    for (int round = 0; round < 3; ++round)
      for (size_t l = 0; l < std::size(looks); ++l)
        for (const Place& place : places) {
          for (TCanvas* canvas : {Canvas(), expected.GetCanvas()}) {
            canvas->GetFont()->SetStyle(looks[l].style);
            canvas->GetFont()->SetColor(looks[l].color);
            canvas->GetBrush()->SetColor(looks[l].background);
          }
          const Integer x = place.rect.Left + place.dx, y = place.rect.Top + place.dy;
          expected.GetCanvas()->TextRect(place.rect, x, y, place.text);
          pictures.TextRect(Canvas(), place.rect, x, y, place.text);
          ASSERT_EQ(DifferentPixels(Picture->GetHandle(), expected.GetHandle()), 0)
              << "clipped " << clipped << ", round " << round << ", look " << l << ", " << place.text;
        }
  }
  EXPECT_EQ(pictures.GetCount(), Integer(std::size(looks) * std::size(places)));
}

// A canvas that places text otherwise (mapped, aligned by another point, spaced) or writes it on
// its background keeps writing it itself, and no picture is kept.
TEST_F(DBGridWubTextTest, TextPicturesLeaveOtherWritingToTheCanvas) {
  struct Case {
    const char* name;
    std::function<void(TCanvas*)> setUp;
  };
  const Case cases[] = {
      {"mapped",
       [](TCanvas* c) {
         SetMapMode(c->GetHandle(), MM_ANISOTROPIC);
         SetWindowOrgEx(c->GetHandle(), 200, 0, nullptr);
         SetWindowExtEx(c->GetHandle(), -200, 60, nullptr);
         SetViewportExtEx(c->GetHandle(), 200, 60, nullptr);
       }},
      {"aligned", [](TCanvas* c) { SetTextAlign(c->GetHandle(), TA_RIGHT); }},
      {"spaced", [](TCanvas* c) { SetTextCharacterExtra(c->GetHandle(), 2); }},
      {"clear brush", [](TCanvas* c) { c->GetBrush()->SetStyle(bsClear); }},
  };
  for (const Case& c : cases) {
    TBitmap written, expected;
    for (TBitmap* bitmap : {&written, &expected}) {
      bitmap->SetSize(200, 60);
      bitmap->GetCanvas()->GetFont()->Assign(Canvas()->GetFont());
      bitmap->GetCanvas()->GetBrush()->SetColor(clWhite);
      bitmap->GetCanvas()->FillRect(TRect(0, 0, 200, 60));
      c.setUp(bitmap->GetCanvas());
    }
    TTextPicturesWub pictures;
    for (int round = 0; round < 3; ++round) {
      expected.GetCanvas()->TextRect(TRect(20, 10, 120, 30), 22, 12, "Wg 1,234.50");
      pictures.TextRect(written.GetCanvas(), TRect(20, 10, 120, 30), 22, 12, "Wg 1,234.50");
    }
    EXPECT_EQ(DifferentPixels(written.GetHandle(), expected.GetHandle()), 0) << c.name;
    EXPECT_EQ(pictures.GetCount(), 0) << c.name;
  }
}

TEST_F(DBGridWubTextTest, CellTextLooksAsItsReference) {
  Picture->SetSize(240, 64);
  Canvas()->FillRect(TRect(0, 0, 240, 64));
  struct Cell {
    TRect rect;
    String text;
    TAlignment alignment;
    TTextLayout layout;
    bool wrap, ellipsis;
  };
  const Cell cells[] = {
      {TRect(0, 0, 80, 20), "Left", taLeftJustify, tlTop, false, false},
      {TRect(80, 0, 160, 20), "Centre", taCenter, tlCenter, false, false},
      {TRect(160, 0, 240, 20), "1,234.50", taRightJustify, tlTop, false, false},
      {TRect(0, 20, 80, 64), "text wrapped into lines", taLeftJustify, tlTop, true, false},
      {TRect(80, 20, 160, 40), "第一次收货数量和金额", taLeftJustify, tlTop, false, true},
      {TRect(80, 40, 160, 64), "bottom", taCenter, tlBottom, false, false},
  };
  Canvas()->GetBrush()->SetColor(TColor(RGB(0xCB, 0xFF, 0x97)));
  for (const Cell& c : cells)
    WriteTextInRect(Canvas(), c.rect, true, 2, 2, c.text, c.alignment, c.layout, c.wrap, c.ellipsis, 0, 0, false);
  Canvas()->GetBrush()->SetColor(clWhite);
  WriteRotatedText(Canvas(), TRect(160, 20, 240, 64), true, 2, 2, "数量 Qty", taCenter, tlCenter, false, false);
  EXPECT_TRUE(MatchesReference(Picture->GetHandle(), "dbgridwub-cell-text.png"));
}

}  // namespace
