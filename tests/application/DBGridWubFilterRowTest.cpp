// The filter row on the order form's line grid as a person uses it: a filter cell clicked and
// typed into, Enter applying every column's filter through OnApplyFilter, the editor's drop-down
// list of values ticked without closing, its special entries, the keys that move between filter
// cells and leave the row, and the in-title filter buttons with their own list.

#include <gtest/gtest.h>

#include "grid/data/DBGridWubStyle.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestPixels.h"
#include "platform/vcl/ExtCtrls.h"
#include "tests/Screenshots.h"
#include "tests/application/FilterRowFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubFilterEdit.h"

namespace {

using DBGridWubFilterRowTest = FilterRowTest;

TEST_F(DBGridWubFilterRowTest, TheFilterRowLiesUnderTheTitles) {
  EXPECT_EQ(Grid->GetFilterRowCount(), 1);
  EXPECT_EQ(Grid->GetFixedRowCount(), 2);
  Integer areaCol = 0, areaRow = 0;
  EXPECT_EQ(Grid->GetCellType(2, 1, areaCol, areaRow), kCellAreaFilterRow | kCellAreaDataColumn);
  EXPECT_TRUE(Grid->IsFilterRowCell(2, 1));
  EXPECT_FALSE(Grid->IsFilterRowCell(2, 0));
  EXPECT_TRUE(Grid->CanFilterColumn(kTotal));
  FilterOf(kName)->SetVisible(false);
  EXPECT_FALSE(Grid->CanFilterColumn(kName)) << "a column whose filter is hidden";
  Grid->GetColumns()->GetItem(kCode)->SetVisible(false);
  EXPECT_FALSE(Grid->CanFilterColumn(kCode)) << "a hidden column";
  EXPECT_FALSE(Grid->CanFilterColumn(-1));
  EXPECT_FALSE(Grid->CanFilterColumn(10));
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  EXPECT_FALSE(Grid->CanFilterColumn(kTotal)) << "in the titles there are no filter cells";
  EXPECT_EQ(Grid->GetFilterRowCount(), 0);
}

TEST_F(DBGridWubFilterRowTest, TheSharedEntriesComeWithTheGridUnit) {
  EXPECT_EQ(FilterSortItem(1)->GetSortKind(), 1);
  EXPECT_EQ(FilterSortItem(2)->GetSortKind(), 2);
  for (Byte kind = 0; kind < 6; ++kind) EXPECT_EQ(FilterSpecItem(kind)->GetSpecKind(), kind);
  EXPECT_NE(FilterLineItem(), nullptr);
  EXPECT_EQ(FilterDataItem(), FilterDataItem());
  EXPECT_FALSE(FilterDataItem()->IsFocusable(nullptr, 0));
}

TEST_F(DBGridWubFilterRowTest, AscendingMarksAndSortsAColumnWithATitleButton) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoSortMarking});
  TColumnWub* name = Grid->GetColumns()->GetItem(kName);
  name->GetTitle()->SetTitleButton(true);
  Integer sorted = 0;
  Grid->SetOnSortMarkingChanged(TNotifyEvent::FromFunction([&](TObject*) { ++sorted; }));
  ClickFilterCell(kName);
  TPopupListboxWub* list = DropEditorList();
  EXPECT_EQ(Editor()->GetItems()->Get(0), "(降序)");
  EXPECT_EQ(Editor()->GetItems()->Get(1), "(升序)");
  EXPECT_EQ(Editor()->GetItems()->Get(2), "-");
  ClickEntry(list, "-");
  EXPECT_TRUE(list->GetVisible()) << "the separator is no choice";
  ClickEntry(list, "(升序)");
  EXPECT_FALSE(list->GetVisible());
  EXPECT_EQ(name->GetTitle()->GetSortMarker(), smDownWub);
  EXPECT_EQ(sorted, 1);
  EXPECT_EQ(FilterOf(kName)->GetExpressionText(), "") << "sorting leaves the filter alone";
}

TEST_F(DBGridWubFilterRowTest, TypingAComparisonInTotalAndEnterFiltersTheLines) {
  ClickFilterCell(kTotal);
  ASSERT_TRUE(Grid->IsFilterEditing());
  ASSERT_TRUE(Editor() && Editor()->GetVisible());
  EXPECT_EQ(Grid->GetSelectedIndex(), kTotal) << "the filter cell's column becomes current";
  EXPECT_EQ(Editor()->GetFont()->GetColor(), TColor(0xFF0000));
  EXPECT_EQ(Editor()->GetColor(), ColorBlend(clWindow, Grid->GetFixedColor(), 8));
  TypeText(">100");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Applied, 1);
  EXPECT_EQ(FilterOf(kTotal)->GetExpressionText(), ">100");
  EXPECT_EQ(Grid->GetColumnFilterText(kTotal), ">100");
  EXPECT_EQ(Lines->GetFilter(), " [总价] > 100");
  EXPECT_EQ(ShownCodes(), "A-200");
  EXPECT_EQ(Grid->GetColumns()->GetItem(kTotal)->GetFooter()->GetSum()->GetTotal().GetRaw(), 1210000)
      << "the sum follows the filter";
  EXPECT_TRUE(Editor()->GetVisible()) << "the editor stays for the next condition";
}

TEST_F(DBGridWubFilterRowTest, EnterAppliesEveryColumnsFilterAtOnce) {
  ClickFilterCell(kTotal);
  TypeText("<100");
  PressKey(VK_TAB);
  Pump();
  ASSERT_EQ(Grid->GetFilterColumn(), kTotal + 1) << "Tab moves to the next filter cell";
  EXPECT_EQ(Applied, 0) << "leaving a cell applies nothing yet";
  EXPECT_EQ(FilterOf(kTotal)->GetExpressionText(), "<100");
  Grid->SetFocus();
  ClickFilterCell(kCode);
  TypeText("A%");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Applied, 1);
  EXPECT_EQ(ShownCodes(), "A-100");
}

TEST_F(DBGridWubFilterRowTest, TheEditorsListIsAHundredPixelsWideAndSeventeenRowsByDefault) {
  ClickFilterCell(kCode);
  EXPECT_EQ(Editor()->GetDropDownBox()->GetWidth(), 100);
  EXPECT_EQ(Editor()->GetDropDownBox()->GetRows(), 17);
  TPopupListboxWub* list = DropEditorList();
  ASSERT_NE(list, nullptr);
  TStrings* items = Editor()->GetItems();
  EXPECT_EQ(items->Get(0), "(取消过滤)");
  EXPECT_EQ(items->Get(1), "(Apply filter)");
  EXPECT_EQ(items->Get(2), "(Custom...)");
  EXPECT_EQ(items->Get(3), "(全部)");
  EXPECT_EQ(items->Get(4), "(非空)");
  EXPECT_EQ(items->Get(5), "(空)");
  EXPECT_EQ(items->Get(6), "A-100");
  EXPECT_EQ(items->Get(8), "B-300");
  EXPECT_EQ(items->GetCount(), 9);
  EXPECT_EQ(items->GetObject(6), FilterDataItem());
}

TEST_F(DBGridWubFilterRowTest, TickingTwoValuesKeepsTheListOpenAndFiltersOnBoth) {
  ClickFilterCell(kCode);
  TPopupListboxWub* list = DropEditorList();
  ClickEntry(list, "A-100");
  EXPECT_TRUE(list->GetVisible()) << "a ticked value leaves the list open";
  EXPECT_EQ(FilterOf(kCode)->GetExpressionText(), "='A-100'");
  ClickEntry(list, "B-300");
  EXPECT_TRUE(list->GetVisible());
  EXPECT_EQ(Editor()->GetText(), "in ('A-100','B-300')");
  EXPECT_EQ(Applied, 0) << "InstantApply is off";
  PressKey(VK_ESCAPE);
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Applied, 1);
  EXPECT_EQ(ShownCodes(), "A-100,B-300");
}

TEST_F(DBGridWubFilterRowTest, PressingOneValueAndReleasingOnAnotherTicksNothing) {
  ClickFilterCell(kCode);
  TPopupListboxWub* list = DropEditorList();
  const Integer first = Editor()->GetItems()->IndexOf("A-100"), second = Editor()->GetItems()->IndexOf("A-200");
  const TRect from = list->ItemRect(first), to = list->ItemRect(second);
  ::MouseDown(list->GetHandle(), from.Left + 6, from.Top + 2);
  ::MoveMouse(list->GetHandle(), to.Left + 6, to.Top + 2);
  ::MouseUp(list->GetHandle(), to.Left + 6, to.Top + 2);
  Pump();
  EXPECT_TRUE(list->GetVisible());
  EXPECT_EQ(FilterOf(kCode)->GetExpressionText(), "");
}

TEST_F(DBGridWubFilterRowTest, EmptyFiltersTheLinesWithoutRemark) {
  Grid->GetSTFilter()->SetInstantApply(true);
  ClickFilterCell(kRemark);
  TPopupListboxWub* list = DropEditorList();
  EXPECT_EQ(Editor()->GetItems()->IndexOf("(Apply filter)"), -1) << "InstantApply needs no apply entry";
  ClickEntry(list, "(空)");
  EXPECT_FALSE(list->GetVisible()) << "a special entry closes the list";
  EXPECT_EQ(FilterOf(kRemark)->GetExpressionText(), "=Null");
  EXPECT_EQ(Editor()->GetText(), "=Null");
  EXPECT_EQ(Applied, 1);
  EXPECT_EQ(ShownCodes(), "A-200,B-300");
}

TEST_F(DBGridWubFilterRowTest, ClearFilterEmptiesEveryColumnAndAppliesEvenWithoutInstantApply) {
  ClickFilterCell(kTotal);
  TypeText(">100");
  PressKey(VK_RETURN);
  Pump();
  ASSERT_EQ(ShownCodes(), "A-200");
  ClickFilterCell(kCode);
  TPopupListboxWub* list = DropEditorList();
  ClickEntry(list, "(取消过滤)");
  EXPECT_EQ(FilterOf(kTotal)->GetExpressionText(), "");
  EXPECT_FALSE(Grid->IsFilterEditing()) << "clearing ends filter editing";
  EXPECT_EQ(Applied, 2);
  EXPECT_EQ(ShownCodes(), "A-100,A-200,B-300");
}

TEST_F(DBGridWubFilterRowTest, DownLeavesTheFilterRowForTheFirstRecord) {
  Lines->Last();
  PressKey(VK_UP, MK_CONTROL);
  Pump();
  ASSERT_TRUE(Grid->IsFilterEditing()) << "Ctrl+Up enters the filter row";
  TypeText("A%");
  PressKey(VK_DOWN);
  Pump();
  EXPECT_FALSE(Grid->IsFilterEditing());
  EXPECT_FALSE(Editor()->GetVisible());
  EXPECT_EQ(FilterOf(Grid->GetSelectedIndex())->GetExpressionText(), "A%") << "the typed text is kept";
  EXPECT_EQ(Lines->FieldByName("零件图号")->GetAsString(), "A-100");
  EXPECT_EQ(GetFocus(), Grid->GetHandle());
}

// The filter row switched off while a filter cell is edited ends the filter editing; switched on
// or off under an open cell editor, the editor moves with its cell.
TEST_F(DBGridWubFilterRowTest, SwitchingTheFilterRowEndsFilterEditingAndMovesTheEditor) {
  Lines->First();
  PressKey(VK_UP);
  Pump();
  ASSERT_TRUE(Grid->IsFilterEditing());
  Grid->GetSTFilter()->SetVisible(false);
  Pump();
  EXPECT_FALSE(Grid->IsFilterEditing());
  EXPECT_FALSE(Editor()->GetVisible());
  Grid->SetSelectedIndex(kName);
  PressKey(VK_F2);
  Pump();
  ASSERT_TRUE(Grid->IsEditorShown());
  for (bool visible : {true, false}) {
    Grid->GetSTFilter()->SetVisible(visible);
    Pump();
    ASSERT_TRUE(Grid->IsEditorShown()) << visible;
    const TRect cell = Grid->CellRect(Grid->GetCol(), Grid->GetRow());
    EXPECT_EQ(Grid->GetInplaceEditor()->GetTop(), cell.Top) << visible;
  }
}

TEST_F(DBGridWubFilterRowTest, UpAtTheFirstRecordEntersTheCurrentColumnsFilterCell) {
  Grid->SetSelectedIndex(kName);
  Lines->First();
  PressKey(VK_UP);
  Pump();
  ASSERT_TRUE(Grid->IsFilterEditing());
  EXPECT_EQ(Grid->GetFilterColumn(), kName);
  EXPECT_EQ(GetFocus(), Editor()->GetHandle());
  TypeText("轴");
  EXPECT_EQ(Editor()->GetText(), "轴");
  PressKey(VK_UP);
  EXPECT_TRUE(Grid->IsFilterEditing()) << "Up in the filter editor goes nowhere";
}

TEST_F(DBGridWubFilterRowTest, HomeAndEndGoToTheFirstAndLastFilterCells) {
  FilterOf(kCode)->SetVisible(false);
  ClickFilterCell(kTotal);
  PressKey(VK_HOME);
  Pump();
  EXPECT_EQ(Grid->GetFilterColumn(), kName) << "the first column that has a filter cell";
  PressKey(VK_END);
  Pump();
  EXPECT_EQ(Grid->GetFilterColumn(), 9);
  TypeText("x");
  PressKey(VK_LEFT);
  Pump();
  EXPECT_EQ(Grid->GetFilterColumn(), 9) << "the caret is not at the start";
}

// The arrows leave a filter cell only where the caret itself stands at the text's edge, however
// the selection lies: Shift+Home leaves the caret at the start, Shift+Left one short of the end.
struct CaretCase {
  const char* name;
  int selectKey;
  int arrow;
  Integer step;  // the filter cells the arrow moves from 总价's: 0 stays, -1 to the one before
};

class FilterCaretTest : public FilterRowTest, public ::testing::WithParamInterface<CaretCase> {};

TEST_P(FilterCaretTest, TheArrowFollowsTheCaretNotTheSelection) {
  ClickFilterCell(kTotal);
  TypeText("123");
  PressKey(GetParam().selectKey, MK_SHIFT);
  PressKey(GetParam().arrow);
  Pump();
  EXPECT_EQ(Grid->GetFilterColumn(), kTotal + GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterCaretTest,
                         ::testing::Values(CaretCase{"WholeTextCaretAtStartLeft", VK_HOME, VK_LEFT, -1},
                                           CaretCase{"LastCharCaretBeforeItRight", VK_LEFT, VK_RIGHT, 0},
                                           CaretCase{"WholeTextCaretAtStartRight", VK_HOME, VK_RIGHT, 0}),
                         [](const auto& Info) { return String(Info.param.name); });

TEST_F(DBGridWubFilterRowTest, AClickOnAFilterlessColumnFallsThroughToTheGrid) {
  FilterOf(kName)->SetVisible(false);
  ClickFilterCell(kName);
  EXPECT_FALSE(Grid->IsFilterEditing());
}

TEST_F(DBGridWubFilterRowTest, ApplyingKeepsTheLeftColumn) {
  Grid->SetWidth(400);
  Pump();
  Grid->SetLeftCol(4);
  Pump();
  ClickFilterCell(6);
  ASSERT_TRUE(Grid->IsFilterEditing());
  const Integer left = Grid->GetLeftCol();
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Grid->GetLeftCol(), left);
}

TEST_F(DBGridWubFilterRowTest, CtrlTDropsTheInTitleListAndSpaceTicksWithoutClosing) {
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  Pump();
  Grid->SetSelectedIndex(kCode);
  PressKey('T', MK_CONTROL);
  Pump();
  ASSERT_TRUE(Grid->IsFilterDropDownOpen());
  EXPECT_EQ(Grid->GetFilterDropDownColumn(), Grid->GetColumns()->GetItem(kCode));
  TPopupListboxWub* list = Grid->FilterDropDownList();
  list->SetItemIndex(list->GetItems()->IndexOf("A-200"));
  PressKey(VK_SPACE);
  Pump();
  EXPECT_TRUE(Grid->IsFilterDropDownOpen());
  EXPECT_EQ(FilterOf(kCode)->GetExpressionText(), "='A-200'");
  PressKey(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(Grid->IsFilterDropDownOpen());
  Grid->ApplyFilter();
  EXPECT_EQ(ShownCodes(), "A-200");
}

TEST_F(DBGridWubFilterRowTest, AClickOnAnInTitleButtonOpensAndClosesItsList) {
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  Pump();
  const TRect title = Grid->CellRect(Grid->DataToRawColumn(kName), 0);
  ::Click(Grid->GetHandle(), title.Right - 4, (title.Top + title.Bottom) / 2);
  Pump();
  ASSERT_TRUE(Grid->IsFilterDropDownOpen());
  EXPECT_EQ(Grid->GetFilterDropDownColumn(), Grid->GetColumns()->GetItem(kName));
  TPopupListboxWub* list = Grid->FilterDropDownList();
  EXPECT_GE(list->GetWidth(), Grid->GetColumns()->GetItem(kName)->GetWidth());
  ClickEntry(list, "齿轮");
  EXPECT_TRUE(Grid->IsFilterDropDownOpen());
  ::Click(Grid->GetHandle(), title.Right - 4, (title.Top + title.Bottom) / 2);
  Pump();
  EXPECT_FALSE(Grid->IsFilterDropDownOpen());
  EXPECT_EQ(FilterOf(kName)->GetExpressionText(), "='齿轮'");
}

// The entry an in-title list closes on runs for the list's column: a value chosen with the keys
// and Enter is ticked, a special entry or a sort entry clicked does what it says.
TEST_F(DBGridWubFilterRowTest, TheEntryAnInTitleListClosesOnRunsForItsColumn) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoSortMarking});
  TColumnWub* name = Grid->GetColumns()->GetItem(kName);
  name->GetTitle()->SetTitleButton(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  Pump();
  Grid->SetSelectedIndex(kCode);
  PressKey('T', MK_CONTROL);
  ASSERT_TRUE(Grid->IsFilterDropDownOpen());
  PressKey(VK_END);  // B-300, the last value
  PressKey(VK_UP);
  PressKey(VK_RETURN);
  Pump();
  EXPECT_FALSE(Grid->IsFilterDropDownOpen());
  EXPECT_EQ(FilterOf(kCode)->GetExpressionText(), "='A-200'");

  const TRect title = Grid->CellRect(Grid->DataToRawColumn(kName), 0);
  for (const char* entry : {"(空)", "(升序)"}) {
    SCOPED_TRACE(entry);
    ::Click(Grid->GetHandle(), title.Right - 4, (title.Top + title.Bottom) / 2);
    Pump();
    ASSERT_TRUE(Grid->IsFilterDropDownOpen());
    ClickEntry(Grid->FilterDropDownList(), entry);
    EXPECT_FALSE(Grid->IsFilterDropDownOpen());
  }
  EXPECT_EQ(FilterOf(kName)->GetExpressionText(), "=Null");
  EXPECT_EQ(name->GetTitle()->GetSortMarker(), smDownWub);
}

// The lower band of a title selects its column, but not on the in-title filter button: there the
// mouse shows no column-selection cursor and a press opens the list.
TEST_F(DBGridWubFilterRowTest, AnInTitleFilterButtonIsNoPlaceToSelectTheColumn) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  Pump();
  const HWND h = Grid->GetHandle();
  const TGridCoord cell{Grid->DataToRawColumn(kName), 0};
  const TRect title = Grid->CellRect(cell.X, cell.Y);
  TRect button, titleRect;
  TColumnWub* column = nullptr;
  const Integer y = title.Bottom - 3;
  ASSERT_EQ(Grid->TitleFilterButtonHit(cell, TPoint(title.Right - 4, y), button, column, titleRect),
            kTitleFilterButtonHitWub);
  ::MoveMouse(h, title.Left + 4, y);
  const HCURSOR band = GetCursor();
  ::MoveMouse(h, title.Left + 4, title.Top + 2);
  ASSERT_NE(GetCursor(), band) << "the band has a cursor of its own";
  ::MoveMouse(h, title.Right - 4, y);
  EXPECT_NE(GetCursor(), band);
  ::Click(h, title.Right - 4, y);
  Pump();
  EXPECT_TRUE(Grid->IsFilterDropDownOpen());
  EXPECT_NE(Grid->GetSelection()->GetSelectionType(), gstColumns);
}

// A column taken away while its filter cell is edited or its in-title list is open takes them
// along: nothing is left pointing at it, and what is typed next goes to no other column.
TEST_F(DBGridWubFilterRowTest, AColumnThatGoesClosesItsFilterEditorAndItsList) {
  ClickFilterCell(kName);
  ASSERT_TRUE(Grid->IsFilterEditing());
  TypeText("轴");
  delete Grid->GetColumns()->GetItem(kName);
  Pump();
  EXPECT_FALSE(Grid->IsFilterEditing());
  EXPECT_FALSE(Editor()->GetVisible());
  EXPECT_EQ(Editor()->GetColumn(), nullptr);
  TypeText("x");
  PressKey(VK_RETURN);
  Pump();
  for (Integer i = 0; i < Grid->GetColumns()->GetCount(); ++i) EXPECT_EQ(FilterOf(i)->GetExpressionText(), "") << i;

  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  Pump();
  Grid->SetSelectedIndex(kCode);
  PressKey('T', MK_CONTROL);
  Pump();
  ASSERT_TRUE(Grid->IsFilterDropDownOpen());
  delete Grid->GetColumns()->GetItem(kCode);
  Pump();
  EXPECT_FALSE(Grid->IsFilterDropDownOpen());
  EXPECT_FALSE(Grid->FilterDropDownList()->GetVisible());
  PressKey(VK_ESCAPE);
  Pump();
}

// The filter editor follows its cell when a column left of it is sized or hidden.
TEST_F(DBGridWubFilterRowTest, TheFilterEditorFollowsItsCellWhenTheColumnsChange) {
  ClickFilterCell(kTotal);
  ASSERT_TRUE(Editor()->GetVisible());
  TColumnWub* name = Grid->GetColumns()->GetItem(kName);
  name->SetWidth(name->GetWidth() + 30);
  Pump();
  EXPECT_EQ(Editor()->GetLeft(), FilterCell(kTotal).Left + 1) << "a column sized";
  Grid->GetColumns()->GetItem(kCode)->SetVisible(false);
  Pump();
  EXPECT_EQ(Editor()->GetLeft(), FilterCell(kTotal).Left + 1) << "a column hidden";
}

// The values a filter list offers are those of the field the column shows now.
TEST_F(DBGridWubFilterRowTest, TheValuesFollowTheColumnsField) {
  ClickFilterCell(kName);
  DropEditorList();
  EXPECT_GE(Editor()->GetItems()->IndexOf("齿轮"), 0);
  PressKey(VK_ESCAPE);
  PressKey(VK_DOWN);
  Pump();
  ASSERT_FALSE(Grid->IsFilterEditing());
  Grid->GetColumns()->GetItem(kName)->SetFieldName("零件图号");
  Pump();
  ClickFilterCell(kName);
  DropEditorList();
  EXPECT_LT(Editor()->GetItems()->IndexOf("齿轮"), 0);
  EXPECT_GE(Editor()->GetItems()->IndexOf("A-200"), 0);
}

// With the cell editor shown, a press on an in-title filter button opens its list, which stays
// open while the focus goes back to the editor and closes when it leaves for another control.
TEST_F(DBGridWubFilterRowTest, TheInTitleListOpensOverTheCellEditorAndClosesWithItsFocus) {
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(8, 320, 200, 24);
  Grid->SetSelectedIndex(kName);
  PressKey(VK_F2);
  Pump();
  ASSERT_TRUE(Grid->IsEditorShown());
  const TRect title = Grid->CellRect(Grid->DataToRawColumn(kName), 0);
  ::Click(Grid->GetHandle(), title.Right - 4, (title.Top + title.Bottom) / 2);
  Pump();
  EXPECT_TRUE(Grid->IsFilterDropDownOpen());
  EXPECT_EQ(GetFocus(), Grid->GetInplaceEditor()->GetHandle());
  PressKey(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(Grid->IsFilterDropDownOpen()) << "Esc in the editor";
  PumpFor(GetDoubleClickTime() + 50);  // the next press is no double click
  ::Click(Grid->GetHandle(), title.Right - 4, (title.Top + title.Bottom) / 2);
  Pump();
  ASSERT_TRUE(Grid->IsFilterDropDownOpen());
  other->SetFocus();
  Pump();
  EXPECT_FALSE(Grid->IsFilterDropDownOpen());
  EXPECT_FALSE(Grid->FilterDropDownList()->GetVisible());
}

// A press anywhere but in the list or on the button that opened it closes the in-title list
// without taking its entry: on a control that takes no focus, and on a data cell of the grid.
TEST_F(DBGridWubFilterRowTest, APressElsewhereClosesTheInTitleList) {
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(8, 320, 200, 40);
  Pump();
  const TRect title = Grid->CellRect(Grid->DataToRawColumn(kName), 0);
  const TPoint button(title.Right - 4, (title.Top + title.Bottom) / 2);
  ::Click(Grid->GetHandle(), button.X, button.Y);
  ASSERT_TRUE(Grid->IsFilterDropDownOpen());
  TPopupListboxWub* list = Grid->FilterDropDownList();
  list->SetItemIndex(list->GetItems()->IndexOf("齿轮"));
  ::Click(panel->GetHandle(), 20, 20);
  EXPECT_FALSE(Grid->IsFilterDropDownOpen()) << "a press on a control that takes no focus";
  EXPECT_FALSE(list->GetVisible());
  EXPECT_EQ(FilterOf(kName)->GetExpressionText(), "") << "closed without taking the entry";
  EXPECT_EQ(GetFocus(), Grid->GetHandle());
  ::Click(Grid->GetHandle(), button.X, button.Y);
  ASSERT_TRUE(Grid->IsFilterDropDownOpen());
  const TRect cell = Grid->CellRect(Grid->DataToRawColumn(kCode), Grid->GetFixedRowCount() + 1);
  ::Click(Grid->GetHandle(), cell.Left + 5, cell.Top + 3);
  EXPECT_FALSE(Grid->IsFilterDropDownOpen()) << "a press on a data cell";
  EXPECT_EQ(Lines->FieldByName("零件图号")->GetAsString(), "A-200") << "the press goes on to the cell";
}

// The filter row with a condition typed and the in-title buttons, each in the classic look.
TEST_F(DBGridWubFilterRowTest, Pictures) {
  FilterOf(kTotal)->SetFilterText(">100");
  Grid->SetWidth(600);
  Pump();
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "dbgridwub-filter-row.png"));
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  Pump();
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "dbgridwub-filter-in-title.png"));
}

}  // namespace

// An in-title filter button takes a press exactly where it is drawn: the drawn button is found as
// the pixels that change when the mouse comes onto it (faint, then opaque), and a press on its
// corners opens the list while one just above, below or left of it does not (its right edge lies
// in the column's sizing zone). In a multi-level title, in a flat grid and in a column narrower
// than two buttons.
TEST_F(DBGridWubFilterRowTest, AnInTitleButtonTakesPressesWhereItIsDrawn) {
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  TColumnWub* name = Grid->GetColumns()->GetItem(kName);
  struct Case {
    const char* what;
    bool multiTitle, flat, themed;
    Integer width;
  } cases[] = {{"multi-level", true, false, false, 120},
               {"multi-level themed", true, false, true, 120},
               {"flat", false, true, true, 120},
               {"narrow", false, false, true, 24}};
  const BOOL wasThemed = IsThemeActive();
  auto restoreThemes = Finally([&] { EnableTheming(wasThemed); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnableTheming(c.themed);
    Grid->SetUseMultiTitle(c.multiTitle);
    Grid->GetColumns()->GetItem(kCode)->GetTitle()->SetCaption(c.multiTitle ? "零件|图号" : "");
    name->GetTitle()->SetCaption(c.multiTitle ? "零件|名称" : "");
    Grid->SetFlat(c.flat);
    name->SetWidth(c.width);
    Pump();
    const HWND h = Grid->GetHandle();
    const TRect title = Grid->CellRect(Grid->DataToRawColumn(kName), 0);
    const Integer leafTop = c.multiTitle ? title.Bottom - Grid->GetTitleLeaf(kName)->GetHeight() : title.Top;
    const TRect away = Grid->CellRect(Grid->DataToRawColumn(kTotal), Grid->GetFixedRowCount());
    ::MoveMouse(h, away.Left + 5, away.Top + 5);
    Pump();
    const std::vector<uint32_t> faint = WindowPixels(h, title);
    ::MoveMouse(h, title.Right - 4, (leafTop + title.Bottom) / 2);
    Pump();
    const std::vector<uint32_t> opaque = WindowPixels(h, title);
    TRect drawn(title.Right, title.Bottom, title.Left, title.Top);
    for (size_t i = 0; i < faint.size(); ++i) {
      if (faint[i] == opaque[i]) continue;
      const Integer x = title.Left + Integer(i) % title.GetWidth(), y = title.Top + Integer(i) / title.GetWidth();
      drawn = TRect(std::min(drawn.Left, x), std::min(drawn.Top, y), std::max(drawn.Right, x + 1),
                    std::max(drawn.Bottom, y + 1));
    }
    ASSERT_LT(drawn.Left, drawn.Right);
    // Each press several pixels from the one before, so that no two make a double click (a
    // button as high as its title has no pixels above or below it).
    struct Press {
      TPoint at;
      bool opens;
    };
    const Integer middle = (drawn.Top + drawn.Bottom) / 2;
    std::vector<Press> presses = {
        {{drawn.Left, drawn.Top}, true}, {{drawn.Left, drawn.Bottom - 1}, true}, {{drawn.Left - 1, middle}, false}};
    if (drawn.Top > title.Top) presses.push_back({{drawn.Left, drawn.Top - 1}, false});
    if (drawn.Bottom < title.Bottom) presses.push_back({{drawn.Left, drawn.Bottom}, false});
    for (const Press& press : presses) {
      SCOPED_TRACE(testing::Message() << press.at.X - title.Left << "," << press.at.Y - title.Top << " in "
                                      << drawn.Left - title.Left << "," << drawn.Top - title.Top << ","
                                      << drawn.Right - title.Left << "," << drawn.Bottom - title.Top);
      ::Click(h, press.at.X, press.at.Y);
      Pump();
      EXPECT_EQ(Grid->IsFilterDropDownOpen(), press.opens);
      if (Grid->IsFilterDropDownOpen()) PressKey(VK_ESCAPE);
      Pump();
    }
  }
}

namespace {

// While the filter row is edited the current record's cell is not where the user works: its
// buttons fade as in any other cell the mouse is not over, and come back solid when the editing ends.
TEST_F(DBGridWubFilterRowTest, TheCurrentCellsButtonsFadeWhileTheFilterRowIsEdited) {
  TColumnWub* remark = Grid->GetColumns()->GetItem(kRemark);
  remark->SetAlwaysShowEditButton(true);
  remark->GetEditButtons()->Add()->SetVisible(true);
  auto options = Grid->GetOptions();
  options >> dgAlwaysShowEditor;
  Grid->SetOptions(options);
  const TRect cell = Grid->CellRect(Grid->DataToRawColumn(kRemark), Grid->GetFixedRowCount() + 1);
  ::Click(Grid->GetHandle(), cell.Left + 5, cell.Top + 3);
  auto buttonPixels = [&] {
    MoveMouse(Grid->GetHandle(), 2, cell.Bottom + 60);
    Grid->Invalidate();
    Pump();
    std::vector<uint32_t> pixels;
    for (Integer x = cell.Right - remark->EditButtonsWidth(); x < cell.Right; ++x)
      pixels.push_back(WindowPixel(Grid->GetHandle(), x, (cell.Top + cell.Bottom) / 2));
    return pixels;
  };
  const std::vector<uint32_t> solid = buttonPixels();
  ClickFilterCell(kRemark);
  ASSERT_TRUE(Editor() && IsWindowVisible(Editor()->GetHandle())) << "the filter row is being edited";
  EXPECT_NE(buttonPixels(), solid);
  ::Click(Grid->GetHandle(), cell.Left + 5, cell.Top + 3);
  ASSERT_FALSE(IsWindowVisible(Editor()->GetHandle())) << "back in the records";
  EXPECT_EQ(buttonPixels(), solid);
}

}  // namespace
