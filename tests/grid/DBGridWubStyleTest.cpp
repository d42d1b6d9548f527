// The grid style: tinted colours, the colours of selected fixed cells, the screen's colour count
// after a system colour change, the grids' binding to their style; and the unit's helpers.

#include <gtest/gtest.h>

#include "platform/testing/TestExpect.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

TEST(DBGridWubColorsTest, TintMixesWithTheGlassAndLiftsTowardsLight) {
  struct Case {
    TColor color, glass;
    bool ungray;
    COLORREF expected;
  };
  const Case cases[] = {
      {clWhite, TColor(RGB(49, 106, 197)), false, RGB(196, 207, 225)},
      {clWhite, TColor(RGB(49, 106, 197)), true, RGB(214, 228, 251)},
      {clBlack, clBlack, false, RGB(135, 135, 135)},
      {clBlack, clBlack, true, RGB(138, 138, 138)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColorToRGB(TDBGridWubStyle::TintColor(c.color, c.glass, c.ungray)), c.expected)
        << c.color << " " << c.ungray;
}

TEST(DBGridWubColorsTest, BlendMovesByAlphaOver255) {
  struct Case {
    TColor from, to;
    double alpha;
    COLORREF expected;
  };
  const Case cases[] = {
      {clBlack, clWhite, 255, RGB(255, 255, 255)},
      {clBlack, clWhite, 0, RGB(0, 0, 0)},
      {clBlack, clWhite, 255 * 2 / 3.0, RGB(170, 170, 170)},
      {clWhite, TColor(RGB(0, 30, 255)), 255 / 3.0, RGB(170, 180, 255)},
      // Beyond the colours: kept within a channel.
      {clBlack, clWhite, 400, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(ColorBlend(c.from, c.to, c.alpha)), c.expected) << c.alpha;
}

// A style that reads a screen of 256 colours after a system colour change.
class TPaletteScreenStyle : public TDBGridWubStyle {
public:
  using TDBGridWubStyle::SetScreenColorCount;
  void UpdateColorCount() override { SetScreenColorCount(changed ? 256 : -1); }
  bool changed = false;
};

class DBGridWubStyleTest : public GridFormTest {
protected:
  void TearDown() override {
    TDBGridWubStyle().UpdateColorCount();
    GridFormTest::TearDown();
  }
  // The colours of a selected fixed cell of CellType, from a white background.
  std::pair<COLORREF, COLORREF> FixedColors(Word CellType) {
    TFont font;
    font.SetColor(clBlack);
    TColor background = clWhite;
    EXPECT_TRUE(Grid->GetFixedCellSelectedColors(&font, background, true, CellType));
    return {ColorToRGB(background), ColorToRGB(font.GetColor())};
  }
};

TEST_F(DBGridWubStyleTest, AGridUsesTheDefaultStyleUntilGivenAnother) {
  TDBGridWubStyle* standard = GetDBGridWubDefaultStyle();
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(Grid->GetStyle(), standard);
  EXPECT_TRUE(standard->HasGrid(Grid));
  auto* own = new TDBGridWubStyle;
  Grid->SetStyle(own);
  EXPECT_TRUE(own->HasGrid(Grid));
  EXPECT_FALSE(standard->HasGrid(Grid));
  // A style that goes hands its grids back to the default.
  delete own;
  EXPECT_EQ(Grid->GetStyle(), standard);
  EXPECT_TRUE(standard->HasGrid(Grid));
  Grid->SetStyle(nullptr);
  EXPECT_EQ(Grid->GetStyle(), standard);
  delete Form;
  Form = nullptr;
  EXPECT_FALSE(standard->HasGrid(Grid));
  Form = TForm::CreateNew(App.get());
}

TEST_F(DBGridWubStyleTest, SelectedFixedCellsAreDarkInTheIndicatorAndTitlesAndTintedElsewhere) {
  const COLORREF dark = RGB(64, 64, 64), white = RGB(255, 255, 255);
  EXPECT_EQ(FixedColors(kCellAreaIndicator | kCellAreaDataRow), std::make_pair(dark, white));
  EXPECT_EQ(FixedColors(kCellAreaIndicator | kCellAreaFooterRow), std::make_pair(dark, white));
  EXPECT_EQ(FixedColors(kCellAreaDataColumn | kCellAreaTitleRow), std::make_pair(dark, white));
  EXPECT_EQ(FixedColors(kCellAreaDataColumn | kCellAreaFilterRow), std::make_pair(dark, white));
  // A footer cell: the grid has no focus, so the tint is towards the shadow.
  COLORREF shadowTint = ColorToRGB(TDBGridWubStyle::TintColor(clWhite, clBtnShadow, false));
  EXPECT_EQ(FixedColors(kCellAreaDataColumn | kCellAreaFooterRow), std::make_pair(shadowTint, RGB(0, 0, 0)));
  Show();
  Grid->SetFocus();
  ASSERT_TRUE(Grid->IsGridFocused());
  COLORREF highlightTint = ColorToRGB(TDBGridWubStyle::TintColor(clWhite, clHighlight, true));
  EXPECT_EQ(FixedColors(kCellAreaDataColumn | kCellAreaFooterRow), std::make_pair(highlightTint, RGB(0, 0, 0)));
  Grid->GetStyle()->SetLuminateSelection(false);
  EXPECT_EQ(FixedColors(kCellAreaDataColumn | kCellAreaFooterRow),
            std::make_pair(ColorToRGB(clHighlight), ColorToRGB(clHighlightText)));
  Grid->GetStyle()->SetLuminateSelection(true);
  // Not selected: nothing changes.
  TFont font;
  TColor background = clWhite;
  EXPECT_FALSE(Grid->GetFixedCellSelectedColors(&font, background, false, kCellAreaIndicator));
  EXPECT_EQ(background, clWhite);
}

TEST_F(DBGridWubStyleTest, AfterAColourChangeToAPaletteScreenSelectionsArePlain) {
  auto* style = new TPaletteScreenStyle;
  Grid->SetStyle(style);
  style->changed = true;
  SendMessage(style->GetUtilityWindow(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(TDBGridWubStyle::GetScreenColorCount(), 256);
  EXPECT_EQ(FixedColors(kCellAreaDataColumn | kCellAreaFooterRow), std::make_pair(ColorToRGB(clBtnFace), RGB(0, 0, 0)));
  Show();
  Grid->SetFocus();
  EXPECT_EQ(FixedColors(kCellAreaDataColumn | kCellAreaFooterRow),
            std::make_pair(ColorToRGB(clHighlight), ColorToRGB(clHighlightText)));
  style->changed = false;
  SendMessage(style->GetUtilityWindow(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_TRUE(TDBGridWubStyle::HasManyColors());
  delete style;
}

// The edit-button faces cached in the old system colours go when the grid hears they changed.
TEST_F(DBGridWubStyleTest, ASystemColourChangeFlushesTheCachedButtonFaces) {
  TBitmap sheet;
  sheet.SetSize(17, 21);
  PaintEditButtonFace(sheet.GetCanvas(), TRect(0, 0, 17, 21), clBtnFace, efkDropDownWub, 0, false, false, true,
                      cbUnchecked);
  ASSERT_GT(ButtonBitmapCacheCount(), 0);
  Grid->Perform(CM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(ButtonBitmapCacheCount(), 0);
}

TEST_F(DBGridWubStyleTest, WaitCursorBracketsNest) {
  ASSERT_EQ(Screen->GetCursor(), crDefault);
  BeginWaitCursor();
  EXPECT_EQ(Screen->GetCursor(), crHourGlass);
  BeginWaitCursor();
  EndWaitCursor();
  EXPECT_EQ(Screen->GetCursor(), crHourGlass);
  EndWaitCursor();
  EXPECT_EQ(Screen->GetCursor(), crDefault);
  // An end without a begin changes nothing, and the next begin still shows the wait cursor.
  EndWaitCursor();
  BeginWaitCursor();
  EXPECT_EQ(Screen->GetCursor(), crHourGlass);
  EndWaitCursor();
  EXPECT_EQ(Screen->GetCursor(), crDefault);
}

TEST_F(DBGridWubStyleTest, DroppingAPendingMessageTakesOneAndKeepsAQuitRequest) {
  HWND window = GetDBGridWubDefaultStyle()->GetUtilityWindow();
  const UINT message = WM_USER + 7;
  PostMessage(window, message, 1);
  PostMessage(window, message, 2);
  DropPendingMessage(window, message);
  MSG left{};
  ASSERT_TRUE(PeekMessage(&left, window, message, message, PM_REMOVE));
  EXPECT_EQ(left.wParam, 2u);
  PostQuitMessage(3);
  DropPendingMessage(window, message);
  MSG quit{};
  ASSERT_TRUE(PeekMessage(&quit, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(quit.message, UINT(WM_QUIT));
  EXPECT_EQ(quit.wParam, 3u);
}

TEST_F(DBGridWubStyleTest, MeasuredCellTextTellsWhetherItFits) {
  TBitmap bitmap;
  bitmap.SetSize(10, 10);
  TCanvas* canvas = bitmap.GetCanvas();
  Integer lineHeight = canvas->TextHeight("Wg"), wide = canvas->TextWidth("Velmora");
  struct Case {
    String text;
    bool wrap;
    TRect rect;
    Integer bottomMargin;
    bool notFitting;
  };
  const Case cases[] = {
      {"Velmora", false, TRect(0, 0, wide + 10, lineHeight), 0, false},
      {"Velmora", false, TRect(0, 0, wide + 1, lineHeight), 0, true},  // less the margin and 2
      {"Velmora", false, TRect(0, 0, wide + 10, lineHeight), 1, true},
      {"Velmora grid", true, TRect(0, 0, wide + 10, 2 * lineHeight), 0, false},
      {"Velmora grid", true, TRect(0, 0, wide + 10, lineHeight), 0, true},
  };
  for (const Case& c : cases) {
    Integer width = 0, height = 0;
    EXPECT_EQ(MeasureCellText(DT_NOPREFIX, canvas, 4, width, height, c.wrap, c.rect, c.text, c.bottomMargin),
              c.notFitting)
        << c.text << " " << c.rect.Right;
    EXPECT_GT(width, 0);
    EXPECT_EQ(height % lineHeight, 0);
  }
}

// A grid over five lines with multi-select, shown, its third record selected and the first current.
class DBGridWubDataCellColorsTest : public GridFormTest {
protected:
  void SetUp() override {
    GridFormTest::SetUp();
    Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
    OpenLines(5);
    Show();
    Query->SetRecNo(3);
    Grid->GetSelectedRows()->SelectCurrentRow(true);
    Query->SetRecNo(1);
  }
  struct TColors {
    bool selected;
    COLORREF background, font;
  };
  // The colours of the cell of data column DataCol on the record at RecNo.
  TColors Colors(Integer RecNo, Integer DataCol, TGridDrawState State = {}) {
    TGridDataLinkWub* link = Grid->GetDataLink();
    Integer saved = link->GetActiveRecord();
    Integer active = RecNo - 1 - (Query->GetRecNo() - 1 - saved);
    link->SetActiveRecord(active);
    TFont font;
    font.SetColor(clBlack);
    TColor background = clWindow;
    Integer row = Grid->GetFixedRowCount() + active;
    bool selected = Grid->GetCellColors(Grid->DataToRawColumn(DataCol), row, DataCol, active, State, background, &font);
    link->SetActiveRecord(saved);
    return {selected, ColorToRGB(background), ColorToRGB(font.GetColor())};
  }
};

TEST_F(DBGridWubDataCellColorsTest, SelectedRecordsAreTintedAndTheCurrentCellIsHighlighted) {
  const COLORREF window = ColorToRGB(clWindow), black = RGB(0, 0, 0);
  // Not focused: a selected record in the shadow's tint.
  Make<TEdit>("Elsewhere", Form, TRect(0, 250, 100, 270))->SetFocus();
  ASSERT_FALSE(Grid->IsGridFocused());
  TColors other = Colors(3, 1);
  EXPECT_TRUE(other.selected);
  EXPECT_EQ(other.background, ColorToRGB(TDBGridWubStyle::TintColor(clWindow, clBtnShadow, false)));
  TColors plain = Colors(2, 1);
  EXPECT_FALSE(plain.selected);
  EXPECT_EQ(plain.background, window);
  EXPECT_EQ(plain.font, black);
  Grid->SetFocus();
  ASSERT_TRUE(Grid->IsGridFocused());
  other = Colors(3, 1);
  EXPECT_EQ(other.background, ColorToRGB(TDBGridWubStyle::TintColor(clWindow, clHighlight, true)));
  EXPECT_EQ(other.font, black);
  // The current record selected too: its current cell is the highlight.
  Grid->GetSelectedRows()->SelectCurrentRow(true);
  TColors current = Colors(1, Grid->GetSelectedIndex());
  EXPECT_TRUE(current.selected);
  EXPECT_EQ(current.background, ColorToRGB(clHighlight));
  EXPECT_EQ(current.font, ColorToRGB(clHighlightText));
  // Without lightening, other selected cells keep their colour.
  Grid->GetStyle()->SetLuminateSelection(false);
  EXPECT_EQ(Colors(3, 1).background, window);
  Grid->GetStyle()->SetLuminateSelection(true);
}

TEST_F(DBGridWubDataCellColorsTest, RowHighlightMarksTheCurrentRowsOtherCells) {
  Grid->GetSelectedRows()->RemoveAll();
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghRowHighlight});
  Grid->SetFocus();
  TGridDrawState state;
  Integer other = Grid->GetSelectedIndex() == 0 ? 1 : 0;
  TFont font;
  TColor background = clWindow;
  Integer row = Grid->GetRow();
  EXPECT_TRUE(Grid->GetCellColors(Grid->DataToRawColumn(other), row, other, row - Grid->GetFixedRowCount(), state,
                                  background, &font));
  EXPECT_TRUE(state.Contains(gdSelected));
  EXPECT_EQ(ColorToRGB(background), ColorToRGB(TDBGridWubStyle::TintColor(clWindow, clHighlight, true)));
  EXPECT_FALSE(Colors(2, other).selected);
}

// The row under the mouse is lightened, the hot cell more than the others of its row.
TEST_F(DBGridWubDataCellColorsTest, TheHotRowIsLightenedMostInTheHotCell) {
  Grid->GetSelectedRows()->RemoveAll();
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghHotTrack, dghRowHighlight});
  TRect cell = Grid->CellRect(Grid->DataToRawColumn(1), Grid->GetFixedRowCount() + 2);
  MoveMouse(Grid->GetHandle(), cell.Left + 3, cell.Top + 3);
  ASSERT_EQ(Grid->GetHotTrackCell().Y, Grid->GetFixedRowCount() + 2);
  const COLORREF hot = ColorToRGB(TDBGridWubStyle::TintColor(clWindow, clHighlight, true));
  TColors hotCell = Colors(3, 1), sameRow = Colors(3, 2), otherRow = Colors(4, 1);
  EXPECT_FALSE(hotCell.selected);
  EXPECT_EQ(hotCell.background, hot);
  EXPECT_EQ(sameRow.background, ColorToRGB(ColorBlend(TColor(hot), clWindow, 512 / 3.0)));
  EXPECT_EQ(otherRow.background, ColorToRGB(clWindow));
}

// A selected record's cell under the mouse goes a third of the way to the highlight: a third of
// 256, which differs from a third of 255 once a channel differs by 65 or more.
TEST_F(DBGridWubDataCellColorsTest, AHotSelectedCellGoesAThirdOfTheWayToTheHighlight) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghHotTrack, dghRowHighlight});
  Grid->SetFocus();
  const Integer hotColumn = Grid->GetSelectedIndex() == 1 ? 2 : 1;
  TRect cell = Grid->CellRect(Grid->DataToRawColumn(hotColumn), Grid->GetFixedRowCount() + 2);
  MoveMouse(Grid->GetHandle(), cell.Left + 3, cell.Top + 3);
  ASSERT_EQ(Grid->GetHotTrackCell().Y, Grid->GetFixedRowCount() + 2);
  const TColor lit = TDBGridWubStyle::TintColor(clWindow, clHighlight, true);
  ASSERT_NE(ColorToRGB(ColorBlend(lit, clHighlight, 256 / 3.0)), ColorToRGB(ColorBlend(lit, clHighlight, 85.0)));
  TColors hot = Colors(3, hotColumn);
  EXPECT_TRUE(hot.selected);
  EXPECT_EQ(hot.background, ColorToRGB(ColorBlend(lit, clHighlight, 256 / 3.0)));
}

}  // namespace
