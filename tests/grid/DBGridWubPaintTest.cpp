// The data grid's painting as the pixels show it: row colours, the indicator's glyphs, the flat
// border, pictures of graphic fields, the painters' events, and optimal column widths.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestLocale.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "platform/windows/UxTheme.h"
#include "tests/Screenshots.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubColumnFilter.h"
#include "grid/data/DBGridWubInplaceEdit.h"

namespace {

// The grid's picture painter, reachable.
class TPictureGrid : public TDBGridWub {
public:
  using TCustomDBGridWub::DrawGraphicCell;
  using TDBGridWub::TDBGridWub;
};

class DBGridWubPaintTest : public GridFormTest {
protected:
  void ShowLines(Integer Count) {
    OpenLines(Count);
    AddColumn("code", 120);
    AddColumn("qty", 60);
    Form->Show();
    Pump();
  }
  // A plus button shown on Column, counting its clicks in Clicks.
  TEditButtonWub* AddCountedPlusButton(TColumnWub* Column, Integer& Clicks) {
    TEditButtonWub* plus = Column->GetEditButtons()->Add();
    plus->SetVisible(true);
    plus->SetStyle(ebsPlusWub);
    plus->SetOnClick(TButtonClickEventWub::FromFunction([&Clicks](TObject*, bool&) { ++Clicks; }));
    return plus;
  }
  // A pixel near the right edge of a data cell, clear of its text.
  uint32_t CellPixel(Integer ACol, Integer ARow) {
    TRect cell = Grid->CellRect(ACol, ARow);
    return WindowPixel(Grid->GetHandle(), cell.Right - 4, cell.Top + 3);
  }
  // The pixels of an area of the client as the grid paints it now, row by row.
  std::vector<uint32_t> PaintedPixels(const TRect& Area) {
    TMemoryDC painted(Grid->GetClientWidth(), Grid->GetClientHeight());
    SendMessage(Grid->GetHandle(), WM_PAINT, reinterpret_cast<WPARAM>(painted.GetHandle()), 0);
    return BitmapPixels(painted.GetBitmap(), Area);
  }
  // The pixels, left and right relative to Cell, that Column's always shown buttons change on the
  // pixel row Y; left -1 when they change none. The column shows its buttons afterwards.
  std::pair<Integer, Integer> PaintedButtonsSpan(TColumnWub* Column, const TRect& Cell, Integer Y) {
    const TRect line(Cell.Left, Y, Cell.Right, Y + 1);
    Column->SetAlwaysShowEditButton(false);
    Pump();
    const std::vector<uint32_t> without = PaintedPixels(line);
    Column->SetAlwaysShowEditButton(true);
    Pump();
    const std::vector<uint32_t> with = PaintedPixels(line);
    Integer first = -1, last = -1;
    for (Integer x = 0; x < Integer(with.size()); ++x)
      if (with[size_t(x)] != without[size_t(x)]) {
        if (first < 0) first = x;
        last = x;
      }
    return {first, last};
  }
  // Clicks the grid at X, Y after the double-click time; answers where the editor then shows
  // its button Index, in the grid's client (an empty rectangle when no editor shows).
  TRect ClickedEditorButton(Integer X, Integer Y, Integer Index) {
    PumpFor(GetDoubleClickTime() + 100);
    ::Click(Grid->GetHandle(), X, Y);
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
    if (!editor || !editor->IsShown()) return TRect();
    TEditButtonControlWub* button = editor->GetButtonControl(Index);
    const TPoint at = Grid->ScreenToClient(button->ClientToScreen(TPoint(0, 0)));
    return TRect(at.X, at.Y, at.X + button->GetWidth(), at.Y + button->GetHeight());
  }
  // The in-title filter button of raw column ACol.
  TRect TitleFilterButton(Integer ACol) {
    const TRect title = Grid->CellRect(ACol, 0);
    const Integer width = std::min<Integer>(Grid->CellButtonWidth(), title.GetWidth() / 2);
    return TRect(title.Right - width, title.Top, title.Right, title.Bottom);
  }
  // Lines order lines behind the grid, those of SameIds (a list of ids) all named "Same", shown in
  // a code column and a name column that hides duplicates, which is returned.
  TColumnWub* OpenWithSameNames(int Lines, const String& SameIds) {
    Orders.AddLines(Lines);
    Orders.GetConnection()->Execute("UPDATE lines SET name = 'Same' WHERE id IN (" + SameIds + ")");
    OpenLines(0);
    AddColumn("code", 60);
    TColumnWub* name = AddColumn("name", 120);
    name->SetHideDuplicates(true);
    return name;
  }
  // How many pixels of the name cell of raw row ARow are not in Color.
  int NamePixelsOtherThan(Integer ARow, TColor Color) {
    return WindowPixelsOtherThan(Grid->GetHandle(), Grid->CellRect(2, ARow), ColorToRGB(Color));
  }
  // How many pixels of the indicator cell of raw row ARow are in Color.
  int IndicatorPixelsIn(Integer ARow, TColor Color) {
    TRect cell = Grid->CellRect(0, ARow);
    int count = 0;
    for (Integer y = cell.Top; y < cell.Bottom; ++y)
      for (Integer x = cell.Left; x < cell.Right; ++x)
        count += WindowPixel(Grid->GetHandle(), x, y) == ColorPixel(Color);
    return count;
  }
};

// A column's settings are announced to the grid when they change: a cell handler that reads one
// shows the new value at once.
TEST_F(DBGridWubPaintTest, AChangedColumnSettingShowsInItsCellsAtOnce) {
  ShowLines(3);
  TColumnWub* qty = Grid->GetColumns()->GetItem(1);
  const std::pair<const char*, std::function<void(bool)>> settings[] = {
      {"DropDownRows", [&](bool On) { qty->SetDropDownRows(On ? 12 : 7); }},
      {"DropDownWidth", [&](bool On) { qty->SetDropDownWidth(On ? 150 : 0); }},
      {"EditMask", [&](bool On) { qty->SetEditMask(On ? "0000;0;_" : ""); }},
      {"Increment", [&](bool On) { qty->SetIncrement(On ? 5 : 1); }},
      {"Tag", [&](bool On) { qty->SetTag(On ? 7 : 0); }},
  };
  auto configured = [](TColumnWub* Column) {
    return Column->GetDropDownRows() != 7 || Column->GetDropDownWidth() != 0 || !Column->GetEditMask().empty() ||
           Column->GetIncrement() != 1 || Column->GetTag() != 0;
  };
  Grid->SetOnGetCellParams(TGetCellParamsEventWub::FromFunction(
      [&](TObject*, TColumnWub* Column, TFont*, TColor& Background, TGridDrawState) {
        if (configured(Column)) Background = clRed;
      }));
  Grid->Invalidate();
  ASSERT_NE(CellPixel(2, 2), ColorPixel(clRed));
  for (const auto& [name, set] : settings) {
    set(true);
    EXPECT_EQ(CellPixel(2, 2), ColorPixel(clRed)) << name;
    set(false);
    EXPECT_NE(CellPixel(2, 2), ColorPixel(clRed)) << name;
  }
}

// A column's own cell handler shows as soon as it is set.
TEST_F(DBGridWubPaintTest, SettingAColumnsCellHandlerRepaintsTheGrid) {
  ShowLines(3);
  ASSERT_NE(CellPixel(2, 2), ColorPixel(clRed));
  Grid->GetColumns()->GetItem(1)->SetOnGetCellParams(TColCellParamsEventWub::FromFunction(
      [](TObject*, bool, TColCellParamsWub* Params) { Params->SetBackground(clRed); }));
  EXPECT_EQ(CellPixel(2, 2), ColorPixel(clRed));
}

TEST_F(DBGridWubPaintTest, OddAndEvenRowsTakeTheirColoursWhereRecordsAreNumbered) {
  ShowLines(4);
  Grid->SetOddRowColor(clRed);
  Grid->SetEvenRowColor(clBlue);
  Pump();
  // Row 1 is the current row.
  EXPECT_EQ(CellPixel(1, 2), ColorPixel(clBlue));
  EXPECT_EQ(CellPixel(1, 3), ColorPixel(clRed));
  EXPECT_EQ(CellPixel(2, 4), ColorPixel(clBlue));
  // A column of its own colour keeps it.
  Grid->GetColumns()->GetItem(1)->SetColor(clYellow);
  Pump();
  EXPECT_EQ(CellPixel(2, 2), ColorPixel(clYellow));
}

TEST_F(DBGridWubPaintTest, TheIndicatorShowsTheSearchArrowInYellow) {
  ShowLines(3);
  EXPECT_EQ(IndicatorPixelsIn(1, clYellow), 0);
  Grid->SetIncSearchState(true, "C");
  Pump();
  EXPECT_GT(IndicatorPixelsIn(1, clYellow), 0);
  EXPECT_EQ(IndicatorPixelsIn(2, clYellow), 0) << "only the current row";
  Grid->SetIncSearchState(false, "C");
  Pump();
  EXPECT_EQ(IndicatorPixelsIn(1, clYellow), 0);
}

TEST_F(DBGridWubPaintTest, RecordNumbersAreShownBesideTheArrowAndTheCountUnderThem) {
  OpenLines(3);
  AddColumn("code", 120);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghShowRecNo});
  Grid->SetFooterRowCount(1);
  Form->Show();
  Pump();
  EXPECT_GT(IndicatorPixelsIn(2, clWindowText), 0) << "the number 2";
  EXPECT_GT(IndicatorPixelsIn(Grid->GetRowCount(), clWindowText), 0) << "the count 3";
  Query->Close();
  Query->GetSQL()->SetText("SELECT id, code FROM lines WHERE id < 0");
  Query->Open();
  Pump();
  EXPECT_EQ(IndicatorPixelsIn(Grid->GetRowCount(), clWindowText), 0) << "no count of nothing";
  EXPECT_EQ(IndicatorPixelsIn(1, clWindowText), 0) << "no number";
}

TEST_F(DBGridWubPaintTest, AFlatGridDrawsItsOwnOnePixelBorder) {
  ShowLines(2);
  EXPECT_NE(GetWindowLong(Grid->GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  Grid->SetFlat(true);
  Pump();
  EXPECT_EQ(GetWindowLong(Grid->GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  POINT origin{0, 0};
  ClientToScreen(Grid->GetHandle(), &origin);
  RECT window;
  GetWindowRect(Grid->GetHandle(), &window);
  EXPECT_EQ(origin.X - window.Left, 1);
  EXPECT_EQ(origin.Y - window.Top, 1);
}

TEST_F(DBGridWubPaintTest, HandlersSeeTheCellsAndFooterTextsTheyPaint) {
  ShowLines(3);
  Grid->SetFooterRowCount(1);
  Grid->GetSumList()->SetActive(true);
  Grid->GetColumns()->GetItem(1)->GetFooter()->SetValueType(fvtCount);
  std::vector<Integer> drawnColumns;
  Grid->SetOnDrawColumnCell(TDrawColumnWubCellEvent::FromFunction(
      [&](TObject*, const TRect&, Integer DataCol, TColumnWub*, TGridDrawState) { drawnColumns.push_back(DataCol); }));
  std::vector<String> footerTexts;
  Grid->SetOnGetFooterParams(
      TGetFooterParamsEventWub::FromFunction([&](TObject*, Integer, Integer, TColumnWub*, TFont*, TColor&, TAlignment&,
                                                 TGridDrawState, String& Text) { footerTexts.push_back(Text); }));
  Integer buttonCalls = 0;
  Grid->SetOnGetBtnParams(TGetBtnParamsEventWub::FromFunction(
      [&](TObject*, TColumnWub*, TFont*, TColor&, TSortMarkerWub&, bool) { ++buttonCalls; }));
  Grid->Invalidate();
  Pump();
  EXPECT_EQ(drawnColumns.size(), 6u) << "three records in two columns";
  EXPECT_NE(std::find(footerTexts.begin(), footerTexts.end(), "3"), footerTexts.end());
  EXPECT_EQ(buttonCalls, 4) << "twice for each title over a field";
}

// Texts typed and posted, and every repaint after them, show what a new grid shows on its first
// paint: the cells' texts a grid keeps as pictures between paints are the texts it writes.
TEST_F(DBGridWubPaintTest, RepaintsFromKeptTextsShowWhatANewGridShows) {
  ShowLines(5);
  Grid->SetFocus();
  Grid->SetSelectedIndex(0);
  for (const char* text : {"T-1", "T-2"}) {
    TypeText(text);
    PressKey(VK_DOWN);
  }
  for (int paint = 0; paint < 2; ++paint) {
    Grid->Invalidate();
    Pump();
  }
  EXPECT_EQ(Query->GetRecNo(), 3) << "two lines typed into and posted";
  RECT area;
  GetWindowRect(Grid->GetHandle(), &area);
  HBITMAP kept = ScreenArea(area);
  delete Grid;
  Grid = Make<TDBGridWub>("Grid", Form, TRect(0, 0, 320, 200));
  AddColumn("code", 120);
  AddColumn("qty", 60);
  Grid->SetDataSource(Source);
  Grid->SetFocus();
  Grid->SetSelectedIndex(0);
  Pump();
  HBITMAP fresh = ScreenArea(area);
  EXPECT_EQ(DifferentPixels(kept, fresh), 0);
  DeleteObject(kept);
  DeleteObject(fresh);
}

// A cell the grid's advanced handler takes is not offered to the column's; one the column's takes
// is painted by it alone.
TEST_F(DBGridWubPaintTest, AdvancedHandlersOfGridThenColumnMayPaintACellInstead) {
  ShowLines(2);
  TColumnWub* qty = Grid->GetColumns()->GetItem(1);
  std::vector<String> heard;
  Grid->SetOnAdvDrawDataCell(
      TAdvDrawDataCellEventWub::FromFunction([&](TObject*, TGridCoord Cell, TGridCoord AreaCell, TColumnWub* Column,
                                                 const TRect&, TColCellParamsWub*, bool& Processed) {
        heard.push_back("grid " + IntToStr(AreaCell.X) + "," + IntToStr(AreaCell.Y));
        Processed = Cell.Y == Grid->GetFixedRowCount() && Column == qty;
      }));
  qty->SetOnAdvDrawDataCell(
      TAdvDrawDataCellEventWub::FromFunction([&](TObject* Sender, TGridCoord, TGridCoord AreaCell, TColumnWub*,
                                                 const TRect& Rect, TColCellParamsWub* Params, bool& Processed) {
        heard.push_back("column " + IntToStr(AreaCell.X) + "," + IntToStr(AreaCell.Y) + " " + Params->GetText());
        TCanvas* canvas = static_cast<TCustomDBGridWub*>(Sender)->GetCanvas();
        canvas->GetBrush()->SetColor(clLime);
        canvas->FillRect(Rect);
        Processed = true;
      }));
  heard.clear();
  Grid->Invalidate();
  Pump();
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<String>{"column 1,1 20", "grid 0,0", "grid 0,1", "grid 1,0", "grid 1,1"}));
  EXPECT_NE(CellPixel(2, 1), ColorPixel(clLime)) << "the grid's handler took the first record's";
  EXPECT_EQ(CellPixel(2, 2), ColorPixel(clLime));
}

TEST_F(DBGridWubPaintTest, OptimalWidthsFitTitlesCellsAndFooters) {
  OpenLines(3);
  TColumnWub* code = AddColumn("code", 10);
  TColumnWub* name = AddColumn("name", 10);
  name->GetTitle()->SetCaption("A rather long title");
  Grid->SetFooterRowCount(1);
  code->GetFooter()->SetValueType(fvtStaticText);
  code->GetFooter()->SetValue("A footer wider than any code");
  Form->Show();
  Pump();
  TColumnsWubList both;
  both.Add(code);
  both.Add(name);
  Integer recNo = Query->GetRecNo();
  Grid->OptimizeColumnsWidth(both);
  EXPECT_EQ(Query->GetRecNo(), recNo) << "the walk over the records goes back";
  EXPECT_GT(name->GetWidth(), 60);
  EXPECT_GT(code->GetWidth(), name->GetWidth() / 2);
  Integer footerFit = code->GetWidth();
  code->GetFooter()->SetValue("F");
  code->OptimizeWidth();
  EXPECT_LT(code->GetWidth(), footerFit) << "then the cells decide";
  EXPECT_GT(code->GetWidth(), 4);
}

TEST_F(DBGridWubPaintTest, OptimalWidthsOfAnEmptyDatasetFitTheTitles) {
  OpenLines(0);
  TColumnWub* code = AddColumn("code", 300);
  Form->Show();
  Pump();
  code->OptimizeWidth();
  EXPECT_LT(code->GetWidth(), 60);
  EXPECT_GT(code->GetWidth(), 4);
}

TEST_F(DBGridWubPaintTest, RowColoursFollowTheGridsColourUntilSet) {
  Grid->SetColor(clAqua);
  EXPECT_EQ(Grid->GetEvenRowColor(), clAqua);
  EXPECT_FALSE(Grid->IsEvenRowColorAssigned());
  Grid->SetEvenRowColor(clAqua);
  Grid->SetColor(clWhite);
  EXPECT_EQ(Grid->GetEvenRowColor(), clAqua) << "set, it stays";
  EXPECT_EQ(Grid->GetOddRowColor(), clWhite);
  EXPECT_TRUE(Grid->IsEvenRowColorAssigned());
  EXPECT_FALSE(Grid->IsOddRowColorAssigned());
}

// A picture four times wider and twice as high as its cell takes the cell's width and half its
// height, centred; an empty cell has no room to scale into and draws nothing.
TEST_F(DBGridWubPaintTest, APictureLargerThanItsCellIsScaledDownKeepingItsShape) {
  TBitmap picture;
  picture.SetSize(400, 40);
  picture.GetCanvas()->GetBrush()->SetColor(clRed);
  picture.GetCanvas()->FillRect(TRect(0, 0, 400, 40));
  TMemoryStream data;
  picture.SaveToStream(&data);
  String hex;
  const auto* bytes = static_cast<const unsigned char*>(data.GetMemory());
  for (Integer i = 0; i < data.GetSize(); ++i) hex += IntToHex(bytes[i], 2);
  Orders.GetConnection()->Execute("CREATE TABLE pics (id INTEGER, pic BLOB)");
  Orders.GetConnection()->Execute("INSERT INTO pics VALUES (1, X'" + hex + "')");
  auto* grid = Make<TPictureGrid>("Pictures", Form, TRect(0, 0, 320, 200));
  Query = Orders.Query("SELECT id, pic FROM pics");
  Query->Open();
  Source->SetDataSet(Query);
  grid->SetDataSource(Source);
  TColumnWub* column = grid->GetColumns()->Add();
  column->SetFieldName("pic");
  grid->SetDrawGraphicData(true);
  Form->Show();
  Pump();
  // The painter draws on the grid's canvas, here over a bitmap to read back.
  TMemoryDC dc(200, 100);
  TCanvas* canvas = grid->GetCanvas();
  canvas->SetHandle(dc.GetHandle());
  canvas->GetBrush()->SetColor(clWhite);
  grid->DrawGraphicCell(column, TRect(10, 50, 110, 70));
  grid->DrawGraphicCell(column, TRect(150, 20, 150, 20));
  canvas->SetHandle(nullptr);
  const COLORREF red = ColorToRGB(clRed), white = ColorToRGB(clWhite);
  EXPECT_EQ(dc.GetPixelColor(12, 60), red);
  EXPECT_EQ(dc.GetPixelColor(108, 56), red);
  EXPECT_EQ(dc.GetPixelColor(60, 52), white) << "above the picture";
  EXPECT_EQ(dc.GetPixelColor(60, 67), white) << "below it";
  EXPECT_EQ(dc.GetPixelColor(150, 20), white) << "the empty cell";
}

// From the right edge of a cell that always shows its buttons: the drop-down button, then each
// visible edit button; left of them or below them, none.
TEST_F(DBGridWubPaintTest, CellButtonsAreFoundFromTheCellsRightEdge) {
  ShowLines(2);
  TColumnWub* code = Grid->GetColumns()->GetItem(0);
  code->GetPickList()->SetText("C1\nC2");
  code->SetAlwaysShowEditButton(true);
  TEditButtonWub* extra = code->GetEditButtons()->Add();
  extra->SetWidth(12);
  extra->SetVisible(true);
  Pump();
  TRect cell = Grid->CellRect(1, 2);
  Integer width = cell.GetWidth(), button = Grid->CellButtonWidth();
  ASSERT_EQ(code->EditButtonsWidth(), button + 12);
  EXPECT_EQ(Grid->CellButtonAt(1, 2, width - 12 - button, 1), 0);
  EXPECT_EQ(Grid->CellButtonAt(1, 2, width - 13, 1), 0);
  EXPECT_EQ(Grid->CellButtonAt(1, 2, width - 12, 1), 1);
  EXPECT_EQ(Grid->CellButtonAt(1, 2, width - 1, 1), 1);
  EXPECT_EQ(Grid->CellButtonAt(1, 2, width - 13 - button, 1), -1);
  EXPECT_EQ(Grid->CellButtonAt(1, 2, width - 1, Grid->GetCellButtonHeight()), -1);
  EXPECT_EQ(Grid->CellButtonAt(2, 2, cell.GetWidth() - 1, 1), -1) << "a column without buttons";
  EXPECT_EQ(Grid->CellButtonAt(1, 0, width - 1, 1), -1) << "no filter button in the title";
}

// A cell button is found from its first to its last pixel where a click presses the editor's
// button of the same place, plain and Flat, with and without visual themes: the hot look shows
// the button the click will press.
TEST_F(DBGridWubPaintTest, ACellButtonIsFoundWhereAClickPressesIt) {
  const BOOL themed = IsThemeActive();
  auto restore = Finally([&] { EnableTheming(themed); });
  ShowLines(2);
  TColumnWub* code = Grid->GetColumns()->GetItem(0);
  code->GetPickList()->SetText("C1\nC2");
  code->SetAlwaysShowEditButton(true);
  for (Integer width : {12, 0}) code->GetEditButtons()->Add()->SetWidth(width);
  const std::vector<std::pair<bool, BOOL>> looks = {{false, TRUE}, {true, TRUE}, {true, FALSE}};
  for (const auto& [flat, themes] : looks) {
    EnableTheming(themes);
    Grid->SetFlat(flat);
    Grid->SetFocus();
    Pump();
    const TRect cell = Grid->CellRect(1, 2);
    // The first click makes the cell current, the second opens its editor.
    for (int click = 0; click < 2; ++click) {
      ::Click(Grid->GetHandle(), cell.Left + 5, cell.Top + 4);
      PumpFor(GetDoubleClickTime() + 50);
    }
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
    ASSERT_TRUE(editor && editor->IsShown());
    for (Integer index = 0; index < 3; ++index) {
      TEditButtonControlWub* button = editor->GetButtonControl(index);
      const TPoint left = Grid->ScreenToClient(button->ClientToScreen(TPoint(0, 0)));
      const Integer right = left.X + button->GetWidth() - 1;
      const String what =
          (flat ? String("Flat") : String("plain")) + (themes ? " themed" : "") + ", button " + IntToStr(index);
      EXPECT_EQ(Grid->CellButtonAt(1, 2, left.X - cell.Left, 4), index) << what << ", first pixel";
      EXPECT_EQ(Grid->CellButtonAt(1, 2, right - cell.Left, 4), index) << what << ", last pixel";
    }
    Grid->SetEditorMode(false);
  }
}

// The mouse on a painted cell button brings that button up and the mouse on the cell's text
// none, also in a right-to-left grid, which paints the buttons at the cell's left.
TEST_F(DBGridWubPaintTest, TheCellButtonUnderTheMouseComesUp) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghHotTrack});
  ShowLines(3);
  TColumnWub* code = Grid->GetColumns()->GetItem(0);
  code->GetPickList()->SetText("C1\nC2");
  code->SetAlwaysShowEditButton(true);
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    SCOPED_TRACE(mode == bdLeftToRight ? "left to right" : "right to left");
    Grid->SetBiDiMode(mode);
    Pump();
    const TRect cell = Grid->CellRect(1, 2);
    const Integer width = Grid->CellButtonWidth(), y = cell.Top + Grid->GetCellButtonHeight() / 2;
    const Integer button = mode == bdLeftToRight ? cell.Right - width / 2 : cell.Left + width / 2;
    // The button as it looks with the mouse at X in its cell.
    auto buttonWithMouseAt = [&](Integer X) {
      MoveMouse(Grid->GetHandle(), X, y);
      Pump();
      return PaintedPixels(TRect(button - 3, y - 3, button + 3, y + 3));
    };
    const std::vector<uint32_t> resting = buttonWithMouseAt((cell.Left + cell.Right) / 2);
    EXPECT_EQ(buttonWithMouseAt(mode == bdLeftToRight ? cell.Left + 4 : cell.Right - 4), resting) << "on the text";
    EXPECT_NE(buttonWithMouseAt(button), resting) << "on the button";
  }
}

// A right-to-left grid is painted mirrored only where the locale writes right to left; on either
// locale a column button is pressed where it is painted, by the editor's button standing there.
TEST_F(DBGridWubPaintTest, ACellButtonIsPressedWhereItIsPaintedOnEitherLocale) {
  ShowLines(3);
  TColumnWub* code = Grid->GetColumns()->GetItem(0);
  Integer clicks = 0;
  AddCountedPlusButton(code, clicks);
  Grid->SetBiDiMode(bdRightToLeft);
  for (const bool rightToLeftLocale : {false, true}) {
    SCOPED_TRACE(rightToLeftLocale ? "right-to-left locale" : "left-to-right locale");
    const TSystemLocaleDirection locale(rightToLeftLocale);
    Grid->SetEditorMode(false);
    const TRect cell = Grid->CellRect(1, 2);
    const Integer y = cell.Top + Grid->GetCellButtonHeight() / 2;
    const auto [first, last] = PaintedButtonsSpan(code, cell, y);
    ASSERT_GE(first, 0) << "the button is painted";
    const Integer painted = cell.Left + (first + last) / 2;
    EXPECT_EQ(painted < (cell.Left + cell.Right) / 2, rightToLeftLocale) << "mirrored only on that locale";
    clicks = 0;
    const TRect pressed = ClickedEditorButton(painted, y, 1);
    EXPECT_EQ(clicks, 1) << "a click on the painted button presses it";
    EXPECT_TRUE(pressed.Left <= painted && painted < pressed.Right) << "the editor's button stands there";
  }
}

// Painted, pressed and edited buttons stand on one side, the side of the column's own direction,
// also where the column's direction differs from the grid's: a numeric column of a right-to-left
// grid keeps its field's alignment, and a column may be given its own BiDiMode.
TEST_F(DBGridWubPaintTest, ACellButtonIsPressedWhereItIsPaintedWhateverTheColumnsDirection) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  ShowLines(3);
  TColumnWub* code = Grid->GetColumns()->GetItem(0);
  TColumnWub* qty = Grid->GetColumns()->GetItem(1);
  struct Case {
    const char* What;
    TBiDiMode GridMode;
    TColumnWub* Column;
    bool OwnMode;
    TBiDiMode ColumnMode;
    bool AtLeft;
  };
  const Case cases[] = {
      {"right-to-left column of a right-to-left grid", bdRightToLeft, code, false, bdLeftToRight, true},
      {"numeric column of a right-to-left grid", bdRightToLeft, qty, false, bdLeftToRight, false},
      {"left-to-right column of a right-to-left grid", bdRightToLeft, code, true, bdLeftToRight, false},
      {"right-to-left column of a left-to-right grid", bdLeftToRight, code, true, bdRightToLeft, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->SetBiDiMode(c.GridMode);
    if (c.OwnMode) c.Column->SetBiDiMode(c.ColumnMode);
    Integer clicks = 0;
    TEditButtonWub* plus = AddCountedPlusButton(c.Column, clicks);
    auto removePlus = Finally([&] { delete plus; });
    Grid->SetEditorMode(false);
    const Integer raw = c.Column->GetIndex() + 1;
    const TRect cell = Grid->CellRect(raw, 2);
    const Integer y = cell.Top + Grid->GetCellButtonHeight() / 2;
    const auto [first, last] = PaintedButtonsSpan(c.Column, cell, y);
    ASSERT_GE(first, 0) << "the button is painted";
    const Integer painted = cell.Left + (first + last) / 2;
    EXPECT_EQ(painted < (cell.Left + cell.Right) / 2, c.AtLeft) << "painted on the column's side";
    EXPECT_EQ(Grid->CellButtonAt(raw, 2, painted - cell.Left, y - cell.Top), 1) << "hot where painted";
    const TRect pressed = ClickedEditorButton(painted, y, 1);
    EXPECT_EQ(clicks, 1) << "a click on the painted button presses it";
    EXPECT_TRUE(pressed.Left <= painted && painted < pressed.Right) << "the editor's button stands there";
    c.Column->SetAlwaysShowEditButton(false);
  }
}

// A column button's Width below 1 takes the default width everywhere: the cell's text gives way
// to a button of the default width at the cell's right, which a click there presses.
TEST_F(DBGridWubPaintTest, AColumnButtonWidthBelowOneTakesTheDefaultWidth) {
  ShowLines(3);
  TColumnWub* code = Grid->GetColumns()->GetItem(0);
  Integer clicks = 0;
  TEditButtonWub* plus = AddCountedPlusButton(code, clicks);
  const Integer standard = Grid->CellButtonWidth();
  for (const Integer width : {0, -1, -5}) {
    SCOPED_TRACE(testing::Message() << "Width " << width);
    plus->SetWidth(width);
    Grid->SetEditorMode(false);
    EXPECT_EQ(code->EditButtonsWidth(), standard);
    const TRect cell = Grid->CellRect(1, 2);
    const Integer y = cell.Top + Grid->GetCellButtonHeight() / 2;
    EXPECT_EQ(PaintedButtonsSpan(code, cell, y), std::make_pair(cell.GetWidth() - standard, cell.GetWidth() - 1));
    EXPECT_EQ(Grid->CellButtonAt(1, 2, cell.GetWidth() - standard, 1), 1);
    EXPECT_EQ(Grid->CellButtonAt(1, 2, cell.GetWidth() - standard - 1, 1), -1);
    clicks = 0;
    const TRect pressed = ClickedEditorButton(cell.Right - standard / 2, y, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pressed.Left, cell.Right - standard);
    EXPECT_EQ(pressed.Right, cell.Right);
  }
}

// EditButtonsShowOptions narrows where and when the always shown buttons show.
TEST_F(DBGridWubPaintTest, EditButtonsShowOnlyWhereTheOptionsSay) {
  ShowLines(3);
  TColumnWub* code = Grid->GetColumns()->GetItem(0);
  TColumnWub* qty = Grid->GetColumns()->GetItem(1);
  code->SetAlwaysShowEditButton(true);
  qty->SetAlwaysShowEditButton(true);
  Grid->SetFocus();
  Pump();
  const Integer current = Grid->GetRow(), other = current + 1;
  ASSERT_EQ(Grid->GetSelectedIndex(), 0);
  struct TCase {
    TEditButtonsShowOptionsWub Options;
    bool Focused, Editing;
    bool CurrentCell, CurrentRowOtherColumn, OtherRow;
  };
  const std::vector<TCase> cases = {
      {{}, true, false, true, true, true},
      {{sebShowOnlyForCurCellWub}, true, false, true, false, false},
      {{sebShowOnlyForCurRowWub}, true, false, true, true, false},
      {{sebShowOnlyWhenGridActiveWub}, true, false, true, true, true},
      {{sebShowOnlyWhenGridActiveWub}, false, false, false, false, false},
      {{sebShowOnlyWhenDataEditingWub}, true, false, false, false, false},
      {{sebShowOnlyWhenDataEditingWub, sebShowOnlyForCurRowWub}, true, true, true, true, false},
  };
  auto* elsewhere = Make<TEdit>(TRect(0, 210, 80, 230));
  for (const TCase& c : cases) {
    Grid->SetEditButtonsShowOptions(c.Options);
    if (!c.Focused) elsewhere->SetFocus();
    if (c.Editing) Query->Edit();
    Pump();
    const String what = "options " + IntToStr(Integer(c.Options.Bits())) + (c.Focused ? " focused" : "") +
                        (c.Editing ? " editing" : "");
    EXPECT_EQ(Grid->CellButtonsShown(code, current), c.CurrentCell) << what;
    EXPECT_EQ(Grid->CellButtonsShown(qty, current), c.CurrentRowOtherColumn) << what;
    EXPECT_EQ(Grid->CellButtonsShown(code, other), c.OtherRow) << what;
    if (c.Editing) Query->Cancel();
    if (!c.Focused) Grid->SetFocus();
  }
}

// The in-title filter button is opaque and pressed under the mouse, faint elsewhere.
TEST_F(DBGridWubPaintTest, TheTitleFilterButtonComesUpUnderTheMouse) {
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  ShowLines(2);
  const TRect title = Grid->CellRect(1, 0);
  const Integer width = std::min<Integer>(Grid->CellButtonWidth(), title.GetWidth() / 2);
  const TRect button(title.Right - width, title.Top, title.Right, title.Bottom);
  // The button's pixels as the grid paints them now, darker ones weighing more.
  auto darkness = [&] {
    TMemoryDC painted(Grid->GetClientWidth(), Grid->GetClientHeight());
    SendMessage(Grid->GetHandle(), WM_PAINT, reinterpret_cast<WPARAM>(painted.GetHandle()), 0);
    int sum = 0;
    for (uint32_t pixel : BitmapPixels(painted.GetBitmap(), button))
      sum += 3 * 255 - int((pixel >> 16) & 0xFF) - int((pixel >> 8) & 0xFF) - int(pixel & 0xFF);
    return sum;
  };
  MoveMouse(Grid->GetHandle(), title.Left + 3, title.Top + 3);
  const int awayFromButton = darkness();
  MoveMouse(Grid->GetHandle(), button.Left + width / 2, (button.Top + button.Bottom) / 2);
  EXPECT_GT(darkness(), awayFromButton) << "the arrow drawn opaque";
  MoveMouse(Grid->GetHandle(), title.Left + 3, title.Top + 3);
  EXPECT_EQ(darkness(), awayFromButton);
}

// The in-title filter button comes up under the mouse only where a press opens its list: not over
// the group cells above the title's leaf, nor above or below the button in a tall leaf.
TEST_F(DBGridWubPaintTest, TheTitleFilterButtonIsHotOnlyWhereAPressOpensItsList) {
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  OpenLines(2);
  AddColumn("code", 80)->GetTitle()->SetCaption("Part|Code");
  AddColumn("qty", 60)->GetTitle()->SetCaption("Quantity of the line");
  Grid->SetUseMultiTitle(true);
  Form->Show();
  Pump();
  for (Integer col : {1, 2}) {
    const TRect title = Grid->CellRect(col, 0);
    const Integer x = title.GetWidth() - 2;
    ASSERT_GT(title.GetHeight(), Grid->GetCellButtonHeight() + 4) << "a title taller than its button";
    EXPECT_EQ(Grid->CellButtonAt(col, 0, x, 1), -1) << "column " << col << ", at the top";
    Integer hot = 0;
    for (Integer y = 0; y < title.GetHeight(); ++y) {
      TRect button, cell;
      TColumnWub* column = nullptr;
      const bool opens = Grid->TitleFilterButtonHit(TGridCoord{col, 0}, TPoint(title.Left + x, title.Top + y), button,
                                                    column, cell) == kTitleFilterButtonHitWub;
      EXPECT_EQ(Grid->CellButtonAt(col, 0, x, y), opens ? 0 : -1) << "column " << col << ", y " << y;
      hot += opens;
    }
    EXPECT_GT(hot, 0) << "column " << col;
  }
}

// Where the filter button meets the title's sizing border the mouse shows the sizing cursor and a
// press sizes the column: the button does not come up there.
TEST_F(DBGridWubPaintTest, TheTitleFilterButtonStaysDownOverTheSizingBorder) {
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  ShowLines(2);
  const TRect title = Grid->CellRect(1, 0), button = TitleFilterButton(1);
  const Integer middle = (button.Top + button.Bottom) / 2;
  MoveMouse(Grid->GetHandle(), title.Left + 3, title.Top + 3);
  const std::vector<uint32_t> awayFromButton = PaintedPixels(button);
  const Integer x = button.Right - 2;
  ASSERT_EQ(Grid->CellButtonAt(1, 0, x - title.Left, middle - title.Top), 0) << "on the button";
  MoveMouse(Grid->GetHandle(), x, middle);
  EXPECT_EQ(PaintedPixels(button), awayFromButton);
}

// The button whose list is open stays opaque and pressed after the mouse has left it, as it is
// under the mouse.
TEST_F(DBGridWubPaintTest, TheTitleFilterButtonOfAnOpenListLooksPressed) {
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  ShowLines(2);
  const TRect button = TitleFilterButton(1);
  MoveMouse(Grid->GetHandle(), (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
  const std::vector<uint32_t> underMouse = PaintedPixels(button);
  const TRect away = Grid->CellRect(2, 2);
  MoveMouse(Grid->GetHandle(), away.Left + 3, away.Top + 3);
  ASSERT_NE(PaintedPixels(button), underMouse);
  ASSERT_EQ(Grid->GetCol(), 1);
  PressKey('T', MK_CONTROL);
  Pump();
  ASSERT_EQ(Grid->GetFilterDropDownColumn(), Grid->GetColumns()->GetItem(0));
  EXPECT_EQ(PaintedPixels(button), underMouse);
  PressKey(VK_ESCAPE);
  Pump();
  EXPECT_NE(PaintedPixels(button), underMouse);
}

// A column whose filter is in force has a small triangle in its title's corner beside the filter
// button; the other titles do not.
TEST_F(DBGridWubPaintTest, ATitleMarksAFilterInForceBesideItsFilterButton) {
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  ShowLines(2);
  // The corner left of the button, as far down as the mark reaches.
  auto corner = [&](Integer ACol) {
    const TRect button = TitleFilterButton(ACol);
    return TRect(button.Left - 9, button.Top, button.Left, button.Top + 8);
  };
  const std::vector<uint32_t> plain1 = PaintedPixels(corner(1)), plain2 = PaintedPixels(corner(2));
  Grid->GetColumns()->GetItem(0)->GetSTFilter()->SetFilterText("C1");
  Pump();
  EXPECT_NE(PaintedPixels(corner(1)), plain1);
  EXPECT_EQ(PaintedPixels(corner(2)), plain2);
  Grid->GetColumns()->GetItem(0)->GetSTFilter()->SetFilterText("");
  Pump();
  EXPECT_EQ(PaintedPixels(corner(1)), plain1);
}

// A pressed title button moves its caption but keeps its raised edge in the classic look: no
// cell is drawn sunken.
TEST_F(DBGridWubPaintTest, APressedTitleKeepsItsRaisedEdge) {
  const bool themed = IsThemeActive();
  EnableTheming(false);
  auto restore = Finally([&] { EnableTheming(themed); });
  ShowLines(2);
  Grid->GetColumns()->GetItem(0)->GetTitle()->SetTitleButton(true);
  Pump();
  const TRect title = Grid->CellRect(1, 0);
  auto edges = [&] {
    std::vector<uint32_t> pixels = PaintedPixels(TRect(title.Left, title.Top, title.Right, title.Top + 1));
    for (uint32_t pixel : PaintedPixels(TRect(title.Left, title.Top, title.Left + 1, title.Bottom)))
      pixels.push_back(pixel);
    for (uint32_t pixel : PaintedPixels(TRect(title.Left, title.Bottom - 1, title.Right, title.Bottom)))
      pixels.push_back(pixel);
    return pixels;
  };
  const std::vector<uint32_t> raised = edges();
  const std::vector<uint32_t> caption = PaintedPixels(title);
  MouseDown(Grid->GetHandle(), title.Left + 5, title.Top + 5);
  Pump();
  ASSERT_TRUE(Grid->IsTitlePressed(0));
  EXPECT_NE(PaintedPixels(title), caption) << "the caption moved";
  EXPECT_EQ(edges(), raised);
  MouseUp(Grid->GetHandle(), title.Left + 5, title.Top + 5);
  Pump();
}

// A title too narrow for its sort marker drops the marker's image first and still shows its
// sort index.
TEST_F(DBGridWubPaintTest, ANarrowTitleShowsItsSortIndexWithoutTheMarker) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghMultiSortMarking});
  ShowLines(2);
  TColumnWub* narrow = AddColumn("name", 14);
  narrow->GetTitle()->SetCaption("");
  Grid->GetColumns()->GetItem(0)->GetTitle()->SetSortMarker(smDownWub);
  Grid->GetColumns()->GetItem(1)->GetTitle()->SetSortMarker(smDownWub);
  Pump();
  const TRect title = Grid->CellRect(3, 0);
  const std::vector<uint32_t> unmarked = PaintedPixels(title);
  narrow->GetTitle()->SetSortMarker(smDownWub);
  Pump();
  ASSERT_EQ(narrow->GetTitle()->GetSortIndex(), 3);
  EXPECT_NE(PaintedPixels(title), unmarked);
}

// A descendant that paints its titles through DrawTitleCellAlternative gets the same titles.
TEST_F(DBGridWubPaintTest, TheAlternativeTitlePainterPaintsTheSameTitles) {
  class TAlternativeTitleGrid : public TDBGridWub {
  public:
    using TDBGridWub::TDBGridWub;

  protected:
    void DrawTitleCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                       TGridDrawState State, Word CellType) override {
      if (alternative_) return TDBGridWub::DrawTitleCell(ACol, ARow, AreaCol, AreaRow, ARect, State, CellType);
      auto restore = RaiseFlag(alternative_);
      DrawTitleCellAlternative(ACol, ARow, AreaCol, AreaRow, ARect, State, CellType);
    }

  private:
    bool alternative_ = false;
  };
  ShowLines(2);
  Grid->GetColumns()->GetItem(0)->GetTitle()->SetSortMarker(smDownWub);
  Pump();
  auto* other = new TAlternativeTitleGrid(Form);
  other->SetParent(Form);
  other->SetBoundsRect(Grid->GetBoundsRect());
  other->SetDataSource(Source);
  for (Integer i = 0; i < Grid->GetColumns()->GetCount(); ++i)
    other->GetColumns()->Add()->Assign(Grid->GetColumns()->GetItem(i));
  Pump();
  const TRect titles(0, 0, Grid->GetClientWidth(), Grid->CellRect(0, 0).Bottom);
  auto paintedTitles = [&](TControl* Painted) {
    TMemoryDC painted(Grid->GetClientWidth(), Grid->GetClientHeight());
    SendMessage(static_cast<TWinControl*>(Painted)->GetHandle(), WM_PAINT,
                reinterpret_cast<WPARAM>(painted.GetHandle()), 0);
    return BitmapPixels(painted.GetBitmap(), titles);
  };
  EXPECT_EQ(paintedTitles(other), paintedTitles(Grid));
}

// With everything selected the footers take the selected colours, the current column's darkest.
TEST_F(DBGridWubPaintTest, TheCurrentColumnsFooterIsDarkestWhenSelected) {
  ShowLines(3);
  Grid->SetFooterRowCount(1);
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Grid->GetSelection()->SelectAll();
  Pump();
  Integer footer = Grid->GetRowCount();
  ASSERT_EQ(Grid->GetCol(), 1);
  EXPECT_EQ(CellPixel(1, footer), 0x404040u);
  EXPECT_NE(CellPixel(2, footer), 0x404040u);
}

// Of several records in a row with the same text only the first shows it, and no grid line
// separates them.
TEST_F(DBGridWubPaintTest, HiddenDuplicatesShowTheFirstTextOnly) {
  OpenWithSameNames(4, "2, 3");
  Form->Show();
  Pump();
  EXPECT_GT(NamePixelsOtherThan(2, clWindow), 0) << "the first of the two";
  EXPECT_EQ(NamePixelsOtherThan(3, clWindow), 0) << "the second";
  EXPECT_GT(NamePixelsOtherThan(4, clWindow), 0) << "another text";
  TRect second = Grid->CellRect(2, 2);
  EXPECT_EQ(WindowPixel(Grid->GetHandle(), second.Right - 5, second.Bottom), ColorPixel(clWindow)) << "no line";
  TRect third = Grid->CellRect(2, 3);
  EXPECT_NE(WindowPixel(Grid->GetHandle(), third.Right - 5, third.Bottom), ColorPixel(clWindow)) << "a line";
}

// The first record shown has no record before it to hide its text under: one scrolled up to the
// first row shows its text though the record before it, out of view now, has the same.
TEST_F(DBGridWubPaintTest, AHiddenDuplicateScrolledToTheFirstRowShowsItsText) {
  OpenWithSameNames(30, "1, 2");
  Form->Show();
  Pump();
  const Integer first = Grid->GetFixedRowCount();
  ASSERT_EQ(NamePixelsOtherThan(first + 1, clWindow), 0) << "hidden under the first";
  SendMessage(Grid->GetHandle(), WM_VSCROLL, SB_LINEDOWN, 0);
  Pump();
  ASSERT_EQ(Query->GetRecNo() - Grid->GetDataLink()->GetActiveRecord(), 2) << "one record scrolled away";
  EXPECT_GT(NamePixelsOtherThan(first, clWindow), 0);
}

// A record whose text is hidden under the same text above shows none of it, also not the part an
// incremental search found in it.
TEST_F(DBGridWubPaintTest, AHiddenDuplicateShowsNoSearchHighlight) {
  TColumnWub* name = OpenWithSameNames(4, "2, 3");
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghIncSearch, dghPreferIncSearch});
  Form->Show();
  Grid->SetSelectedIndex(name->GetIndex());
  Grid->SetFocus();
  Pump();
  auto yellow = [&](Integer ARow) {
    const TRect cell = Grid->CellRect(2, ARow);
    return cell.GetWidth() * cell.GetHeight() - NamePixelsOtherThan(ARow, clYellow);
  };
  TypeText("S");
  ASSERT_EQ(Query->GetRecNo(), 2);
  Pump();
  ASSERT_GT(yellow(2), 0) << "the first shows its text and the part found";
  PressKey(VK_RETURN, MK_CONTROL);
  ASSERT_EQ(Query->GetRecNo(), 3);
  Pump();
  EXPECT_EQ(yellow(3), 0);
}

// The rows scroll under a mouse that stays: the highlight of the hot row stays under the mouse.
TEST_F(DBGridWubPaintTest, TheHotRowStaysUnderTheMouseWhenTheRowsScroll) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghHotTrack, dghRowHighlight});
  ShowLines(30);
  const Integer first = Grid->GetFixedRowCount(), hot = first + 3;
  // The mouse in the first column, the pixels read in the second, which is not the hot column.
  TRect cell = Grid->CellRect(1, hot);
  MoveMouse(Grid->GetHandle(), cell.Left + 5, (cell.Top + cell.Bottom) / 2);
  Pump();
  const uint32_t plain = CellPixel(2, first + 1);
  ASSERT_NE(CellPixel(2, hot), plain) << "the row under the mouse is hot";
  SendMessage(Grid->GetHandle(), WM_VSCROLL, SB_LINEDOWN, 0);
  Pump();
  ASSERT_EQ(Query->GetRecNo() - Grid->GetDataLink()->GetActiveRecord(), 2) << "one record scrolled away";
  EXPECT_NE(CellPixel(2, hot), plain) << "still hot";
  EXPECT_EQ(CellPixel(2, hot - 1), plain) << "the row the pixels went to";
}

// A grid of multi-level titles paints through a bitmap it keeps between paints: what reaches the
// window, wholly after a resize and in part after a move of the current record, is what the grid
// paints straight into a device context.
TEST_F(DBGridWubPaintTest, AGridPaintedThroughItsBitmapShowsWhatItPaintsDirectly) {
  OpenLines(6);
  AddColumn("code", 80)->GetTitle()->SetCaption("Part|Code");
  AddColumn("name", 80)->GetTitle()->SetCaption("Part|Name");
  AddColumn("qty", 50);
  Grid->SetUseMultiTitle(true);
  Form->Show();
  Pump();
  auto shown = [&] {
    const HWND top = GetAncestor(Grid->GetHandle(), GA_ROOT);
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    FlushWindowSurfaces();
    POINT origin{0, 0};
    ClientToScreen(Grid->GetHandle(), &origin);
    RECT frame{};
    GetWindowRect(top, &frame);
    const RECT area{origin.X - frame.Left, origin.Y - frame.Top, origin.X - frame.Left + Grid->GetClientWidth(),
                    origin.Y - frame.Top + Grid->GetClientHeight()};
    return BitmapPixels(GetWindowSurface(top), area);
  };
  auto painted = [&] {
    TMemoryDC dc(Grid->GetClientWidth(), Grid->GetClientHeight());
    SendMessage(Grid->GetHandle(), WM_PAINT, reinterpret_cast<WPARAM>(dc.GetHandle()), 0);
    return BitmapPixels(dc.GetBitmap());
  };
  EXPECT_EQ(shown(), painted());
  Grid->SetWidth(400);
  Pump();
  EXPECT_EQ(shown(), painted()) << "wider";
  Grid->SetWidth(260);
  Pump();
  EXPECT_EQ(shown(), painted()) << "narrower";
  Grid->SetFocus();
  PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(Query->GetRecNo(), 2);
  EXPECT_EQ(shown(), painted()) << "the two rows painted again";
}

// An empty required field is marked in red on the current row while the record is edited.
TEST_F(DBGridWubPaintTest, AnEmptyRequiredFieldIsMarkedWhileEditing) {
  ShowLines(3);
  TColumnWub* code = Grid->GetColumns()->GetItem(0);
  code->SetHighlightRequired(true);
  TField* field = Query->FieldByName("code");
  field->SetRequired(true);
  Grid->SetCol(2);  // the focus rectangle elsewhere
  auto marks = [&](Integer ARow) {
    TRect cell = Grid->CellRect(1, ARow);
    int count = 0;
    for (Integer x = cell.Left; x < cell.Right; ++x)
      count += WindowPixel(Grid->GetHandle(), x, cell.Bottom - 1) == ColorPixel(TColor(RGB(255, 0, 0)));
    return count;
  };
  EXPECT_EQ(marks(1), 0);
  Query->Edit();
  field->Clear();
  Pump();
  EXPECT_GT(marks(1), 0);
  EXPECT_EQ(marks(2), 0) << "only the current row";
  Query->Cancel();
  Pump();
  EXPECT_EQ(marks(1), 0);
}

}  // namespace
