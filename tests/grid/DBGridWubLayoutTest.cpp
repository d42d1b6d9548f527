// The data grid's layout: cell types, locks, columns following the dataset, widths, heights,
// automatic widths and scaling.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/classes/Filer.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

// A grid with a filter row under its titles, as the filter-row grid will have.
class TFilterRowGrid : public TDBGridWub {
public:
  using TDBGridWub::TDBGridWub;
  Integer GetFilterRowCount() const override { return 1; }
};

using DBGridWubLayoutTest = GridFormTest;

TEST_F(DBGridWubLayoutTest, CellTypesFollowTheRowBands) {
  auto* grid = Make<TFilterRowGrid>("Filtered", Form, TRect(0, 0, 300, 200));
  grid->SetFooterRowCount(2);
  grid->SetRowCount(10);
  struct Case {
    Integer row;
    Word type;
    Integer areaRow;
  };
  const Case cases[] = {
      {0, kCellAreaTitleRow, 0}, {1, kCellAreaFilterRow, 0},  {2, kCellAreaDataRow, 0},
      {9, kCellAreaDataRow, 7},  {10, kCellAreaFooterRow, 0}, {11, kCellAreaFooterRow, 1},
  };
  for (const Case& c : cases) {
    Integer areaCol = 0, areaRow = 0;
    EXPECT_EQ(grid->GetCellType(1, c.row, areaCol, areaRow), c.type | kCellAreaDataColumn) << c.row;
    EXPECT_EQ(areaRow, c.areaRow) << c.row;
    EXPECT_EQ(areaCol, 0);
  }
  Integer areaCol = 0, areaRow = 0;
  EXPECT_EQ(grid->GetCellType(0, 2, areaCol, areaRow), kCellAreaDataRow | kCellAreaIndicator);
  EXPECT_RAISES(grid->GetCellType(1, 12, areaCol, areaRow), EInvalidGridOperationWub,
                "Algorithm error in TCustomDBGridWub.GetCellType");
}

TEST_F(DBGridWubLayoutTest, WithoutAnIndicatorRawColumnZeroIsDataColumnZero) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgIndicator});
  EXPECT_EQ(Grid->GetIndicatorOffset(), 0);
  Integer areaCol = -1, areaRow = -1;
  EXPECT_EQ(Grid->GetCellType(0, 1, areaCol, areaRow) & 0xFF, kCellAreaDataColumn);
  EXPECT_EQ(areaCol, 0);
}

TEST_F(DBGridWubLayoutTest, DefaultColumnsFollowTheVisibleFields) {
  OpenLines(3);
  ASSERT_EQ(Grid->GetColumns()->GetCount(), 5);
  EXPECT_EQ(Grid->GetColumns()->GetState(), csDefault);
  EXPECT_EQ(Grid->GetColumns()->GetItem(2)->GetFieldName(), "name");
  EXPECT_EQ(Grid->GetColCount(), 6);
  Query->FieldByName("name")->SetVisible(false);
  EXPECT_EQ(Grid->GetColumns()->GetCount(), 4);
}

TEST_F(DBGridWubLayoutTest, AUserColumnDropsTheGridMadeOnes) {
  OpenLines(1);
  ASSERT_TRUE(Grid->GetColumns()->GetItem(0)->IsAutoCreated());
  TColumnWub* mine = AddColumn("qty");
  Grid->LayoutChanged();
  ASSERT_EQ(Grid->GetColumns()->GetCount(), 1);
  EXPECT_EQ(Grid->GetColumns()->GetItem(0), mine);
  EXPECT_EQ(Grid->GetColumns()->GetState(), csCustomized);
}

TEST_F(DBGridWubLayoutTest, HiddenColumnsKeepTheirPlaceWithNoWidth) {
  AddColumn("code", 50);
  TColumnWub* hidden = AddColumn("name", 60);
  AddColumn("qty", 40);
  OpenLines(1);
  Show();
  hidden->SetVisible(false);
  EXPECT_EQ(Grid->GetColWidths(2), -1) << "its grid line goes with it";
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgColLines});
  EXPECT_EQ(Grid->GetColWidths(2), 0);
  EXPECT_EQ(Grid->GetColWidths(3), 40);
}

TEST_F(DBGridWubLayoutTest, AutomaticWidthsPinAColumnItsLimitHolds) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgIndicator, dgColLines});
  TColumnWub* first = AddColumn("code", 100);
  AddColumn("name", 100);
  AddColumn("qty", 100);
  first->SetMaxWidth(50);
  // The room is the larger of the client width and MinAutoFitWidth: 300 pixels here.
  Grid->SetBounds(0, 0, 250, 200);
  Grid->SetMinAutoFitWidth(300);
  Show();
  Grid->SetAutoFitColWidths(true);
  std::vector<Integer> widths;
  for (Integer i = 0; i < 3; ++i) widths.push_back(Grid->GetColumns()->GetItem(i)->GetWidth());
  EXPECT_EQ(widths, (std::vector<Integer>{50, 125, 125}));
}

// A hidden column without grid lines has raw width 0: sizing next to it must not divide by it.
TEST_F(DBGridWubLayoutTest, AutomaticWidthsSurviveAZeroWidthColumn) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgColLines});
  AddColumn("code", 100);
  TColumnWub* hidden = AddColumn("name", 100);
  AddColumn("qty", 100);
  Show();
  Grid->SetAutoFitColWidths(true);
  hidden->SetVisible(false);
  hidden->SetWidth(30);
  for (Integer i = 0; i < 3; ++i) EXPECT_GE(Grid->GetColumns()->GetItem(i)->GetAutoFitBaseWidth(), 0) << i;
  EXPECT_GE(Grid->GetColumns()->GetItem(0)->GetWidth(), 0);
}

// Switching automatic widths off gives back the widths from before. A column that had none saved,
// added while the widths were fitted or read from a form that fits them, keeps the width its
// fitting started from instead of vanishing at width 0.
TEST_F(DBGridWubLayoutTest, ColumnsWithoutASavedWidthKeepTheirWidthWhenFittingEnds) {
  RegisterDBGridWubClasses();
  AddColumn("code", 60);
  AddColumn("name", 80);
  Show();
  Grid->SetAutoFitColWidths(true);
  TColumnWub* added = AddColumn("qty", 70);
  std::unique_ptr<TComponent> read(CreateComponentFromText(WriteComponentToText(Grid), nullptr));
  auto* stored = dynamic_cast<TDBGridWub*>(read.get());
  ASSERT_NE(stored, nullptr);
  auto widths = [](TDBGridWub* Of) {
    std::vector<Integer> result;
    for (Integer i = 0; i < Of->GetColumns()->GetCount(); ++i)
      result.push_back(Of->GetColumns()->GetItem(i)->GetWidth());
    return result;
  };
  const std::vector<Integer> expected{60, 80, added->GetAutoFitBaseWidth()}, storedExpected = widths(stored);
  ASSERT_GT(added->GetAutoFitBaseWidth(), 0);
  Grid->SetAutoFitColWidths(false);
  EXPECT_EQ(widths(Grid), expected) << "the column added while fitting";
  stored->SetAutoFitColWidths(false);
  EXPECT_EQ(widths(stored), storedExpected) << "the columns read from a form that fits them";
}

// A line is the text height with the font's external leading: with 13-pixel lines and a base of 3,
// RowHeight 23 gives 29 (two lines) and 22 gives 16 (one line).
TEST_F(DBGridWubLayoutTest, RowHeightsRoundToWholeTextLines) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgRowLines});
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghFitRowHeightToText});
  Integer line = Grid->CalcDefaultRowHeight() - 3 + TextMetricsOf(Grid->GetFont()->GetHandle()).tmExternalLeading;
  struct Case {
    Integer rowHeight, height, lines;
  };
  const Case cases[] = {{3 + line + line / 2 + 1, 3 + 2 * line, 2}, {3 + line + line / 2, 3 + line, 1}};
  for (const Case& c : cases) {
    Grid->BeginLayout();  // both settings go in before the layout rounds them
    Grid->SetRowLines(0);
    Grid->SetRowHeight(c.rowHeight);
    Grid->EndLayout();
    EXPECT_EQ(Grid->GetDefaultDataRowHeight(), c.height) << c.rowHeight;
    EXPECT_EQ(Grid->GetRowLines(), c.lines);
    EXPECT_EQ(Grid->GetRowHeight(), 3);
    Grid->LayoutChanged();
    EXPECT_EQ(Grid->GetDefaultDataRowHeight(), c.height) << "laying out again keeps the height";
  }
}

TEST_F(DBGridWubLayoutTest, ScalingSpreadsTheRoundingOverTheColumns) {
  for (const char* name : {"code", "name", "qty"}) AddColumn(name, 11);
  Grid->ChangeScale(3, 2);
  std::vector<Integer> widths;
  for (Integer i = 0; i < 3; ++i) widths.push_back(Grid->GetColumns()->GetItem(i)->GetWidth());
  EXPECT_EQ(widths, (std::vector<Integer>{17, 16, 17}));
}

TEST_F(DBGridWubLayoutTest, OnlyTheOutermostLayoutSectionLaysOut) {
  OpenLines(1);
  Grid->BeginLayout();
  Grid->BeginLayout();
  AddColumn("qty");
  Grid->EndLayout();
  EXPECT_EQ(Grid->GetColumns()->GetCount(), 6) << "nothing is laid out inside the outer section";
  Grid->EndLayout();
  EXPECT_EQ(Grid->GetColumns()->GetCount(), 1);
}

// A field freed while its dataset's controls are disabled ends the layout section its removal took
// and no other: a lock of the caller around it still holds the layout back until the caller ends it.
TEST_F(DBGridWubLayoutTest, AFieldFreedWithControlsDisabledEndsOnlyItsOwnSection) {
  Orders.AddLines(3);
  Query = Orders.Query("SELECT id, code, name FROM lines ORDER BY id");
  std::map<String, TField*> fields;
  for (const char* name : {"id", "code", "name"}) {
    auto* field = new TWideStringField(Form);
    field->SetFieldName(name);
    field->SetSize(30);
    field->SetDataSet(Query);
    fields[name] = field;
  }
  AddColumn("id");
  AddColumn("code");
  AddColumn("name");
  Query->Open();
  Source->SetDataSet(Query);
  Grid->SetDataSource(Source);
  Show();
  const Integer dataRow = Grid->GetFixedRowCount(), fontHeight = Grid->GetRowHeights(dataRow);
  ASSERT_NE(fontHeight, 40);
  struct Section {
    const char* Name;
    const char* FreedField;
    std::function<void()> Begin, End;
  };
  const Section sections[] = {
      {"layout section", "code", [&] { Grid->BeginLayout(); }, [&] { Grid->EndLayout(); }},
      {"update lock", "name", [&] { Grid->BeginUpdateLock(); },
       [&] {
         Grid->EndUpdateLock();
         Grid->LayoutChanged();
       }},
  };
  for (const Section& section : sections) {
    Grid->SetRowHeight(0);
    ASSERT_EQ(Grid->GetRowHeights(dataRow), fontHeight);
    section.Begin();
    Query->DisableControls();
    delete fields[section.FreedField];
    Query->EnableControls();
    Grid->SetRowHeight(40);
    EXPECT_EQ(Grid->GetRowHeights(dataRow), fontHeight) << section.Name << ": laid out inside the caller's lock";
    section.End();
    EXPECT_EQ(Grid->GetRowHeights(dataRow), 40) << section.Name;
  }
}

TEST_F(DBGridWubLayoutTest, TheRowCountFollowsTheClientHeight) {
  OpenLines(30);
  Show();
  Integer step = Grid->GetDefaultDataRowHeight() + 1;
  Integer fixedHeight = Grid->GetTitleRowHeight() + 1;
  Integer expected = (Grid->GetClientHeight() - fixedHeight) / step;
  EXPECT_EQ(Grid->GetDataLink()->GetBufferCount(), expected);
  EXPECT_EQ(Grid->GetRowCount(), expected + 1);
  Grid->SetFooterRowCount(2);
  EXPECT_EQ(Grid->GetContraRowCount(), 2);
  EXPECT_EQ(Grid->GetDataLink()->GetBufferCount(), (Grid->GetClientHeight() - fixedHeight - 2 * step - 1) / step);
}

// A grid resized while it is locked (here by the application's handler of the record move a key
// makes) fits its rows to the new height once the lock ends.
TEST_F(DBGridWubLayoutTest, AResizeDuringALockIsAppliedWhenItEnds) {
  OpenLines(60);
  Show();
  const Integer shortRows = Grid->GetRowCount();
  Grid->SetHeight(400);
  const Integer tallRows = Grid->GetRowCount();
  Grid->SetHeight(200);
  ASSERT_EQ(Grid->GetRowCount(), shortRows);
  ASSERT_GT(tallRows, shortRows);
  Query->SetAfterScroll(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { Grid->SetHeight(400); }));
  Grid->SetFocus();
  PressKey(VK_DOWN);
  EXPECT_EQ(Query->GetRecNo(), 2);
  EXPECT_EQ(Grid->GetRowCount(), tallRows);
  EXPECT_EQ(Grid->GetDataLink()->GetBufferCount(), tallRows - Grid->GetFixedRowCount());
}

// A grid resized while only its painting is held (no layout or update lock) fits its rows when
// painting resumes, not at whatever lock happens to end next.
TEST_F(DBGridWubLayoutTest, AResizeWhilePaintingIsHeldIsAppliedWhenPaintingResumes) {
  OpenLines(60);
  Show();
  const Integer shortRows = Grid->GetRowCount();
  Grid->LockUpdates();
  Grid->SetHeight(400);
  EXPECT_EQ(Grid->GetRowCount(), shortRows) << "nothing is fitted while painting is held";
  Grid->UnlockUpdates();
  EXPECT_GT(Grid->GetRowCount(), shortRows);
  EXPECT_EQ(Grid->GetDataLink()->GetBufferCount(), Grid->GetRowCount() - Grid->GetFixedRowCount());
}

// A larger grid font makes the data rows higher, as the rows of a grid made with it are.
TEST_F(DBGridWubLayoutTest, TheRowsFollowTheGridsFont) {
  OpenLines(3);
  Show();
  const Integer before = Grid->GetDefaultDataRowHeight();
  Grid->GetFont()->SetSize(Grid->GetFont()->GetSize() * 2);
  EXPECT_GT(Grid->GetDefaultDataRowHeight(), before);
  EXPECT_EQ(Grid->GetDefaultDataRowHeight(), Grid->CalcDefaultRowHeight());
  EXPECT_EQ(Grid->GetRowHeights(Grid->GetFixedRowCount()), Grid->GetDefaultDataRowHeight());
}

TEST_F(DBGridWubLayoutTest, TheIndicatorWidensForRecordNumbers) {
  OpenLines(0);
  Show();
  EXPECT_EQ(Grid->GetColWidths(0), 11);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghShowRecNo});
  EXPECT_GE(Grid->IndicatorWidth(), 11);
}

// The hundredth record, appended with the keys, needs a third digit in the indicator, although
// the grid shows as many rows as before; deleting it again gives the room back.
TEST_F(DBGridWubLayoutTest, TheIndicatorFollowsTheDigitsOfTheRecordCount) {
  AddColumn("code", 60);
  OpenLines(99);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghShowRecNo});
  Show();
  Grid->SetFocus();
  const Integer twoDigits = Grid->GetColWidths(0);
  ASSERT_EQ(twoDigits, Grid->IndicatorWidth());
  PressKey(VK_END, MK_CONTROL);
  PressKey(VK_DOWN);
  TypeText("X");
  PressKey(VK_UP);
  ASSERT_EQ(Query->GetRecordCount(), 100);
  EXPECT_GT(Grid->GetColWidths(0), twoDigits);
  EXPECT_EQ(Grid->GetColWidths(0), Grid->IndicatorWidth());
  PressKey(VK_DOWN);
  TDialogScript script;
  std::vector<String> asked;
  AnswerQuestion(script, asked, VK_RETURN);
  PressKey(VK_DELETE, MK_CONTROL);
  ASSERT_EQ(Query->GetRecordCount(), 99);
  EXPECT_EQ(Grid->GetColWidths(0), twoDigits);
}

// Setting its scroll bars resizes a shown grid, which lays an auto-fitted grid out again: the
// layout saw the bars' style in the middle of that change and made the window again, hidden.
TEST_F(DBGridWubLayoutTest, AnAutoFittedGridShowsWithItsForm) {
  OpenLines(3);
  AddColumn("code", 60);
  AddColumn("name", 60);
  Grid->SetAutoFitColWidths(true);
  HWND before = Grid->GetHandle();
  Form->Show();
  Pump();
  EXPECT_TRUE(IsWindowVisible(Grid->GetHandle()));
  EXPECT_EQ(Grid->GetHandle(), before);
  EXPECT_EQ(Grid->GetScrollBars(), ssVertical);
}

}  // namespace
