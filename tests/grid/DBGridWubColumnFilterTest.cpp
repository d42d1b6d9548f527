// A column's filter-row setting: what a typed text becomes by the column's field, key and pick
// lists and the grid centre's parser flag; how it is shown again and read back; the values the
// drop-down list checks and what checked values become; the texts the filter dialog writes;
// lookup columns filtering by key; the filter text of the whole grid; the filter buttons' hit
// tests; and what the grid's and the columns' filter settings store.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "grid/data/DBGridWubCenter.h"
#include "grid/data/DbUtilsWub.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestExpect.h"
#include "platform/windows/UxTheme.h"
#include "tests/editors/LocaleFixture.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubColumnFilter.h"
#include "grid/data/DBGridWubFilterEdit.h"

namespace {

using Texts = std::vector<String>;

class ColumnFilterTest : public TLocaleTest<GridColumnsFormTest> {
protected:
  void SetUp() override {
    TLocaleTest<GridColumnsFormTest>::SetUp();
    UseLocale("en_US");
    OpenWithColumns(6);  // code C1..C6, name "Part 1".."Part 6", qty 10..60
  }
  TSTColumnFilterWub* FilterOf(TColumnWub* Column) { return Column->GetSTFilter(); }
  // A press on Column's filter cell, then Alt+Down: the filter editor's list, open.
  TPopupListboxWub* DropDownFilterList(TColumnWub* Column) {
    const TRect cell = Grid->CellRect(Grid->DataToRawColumn(Column->GetIndex()), 1);
    ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
    PressKey(VK_DOWN, MK_ALT);
    Pump();
    TPopupListboxWub* list = Grid->GetFilterEditor()->GetPopupList();
    EXPECT_TRUE(list && list->GetVisible());
    return list;
  }
  // The grid's filter text as the filter row's value list builds it.
  String GridFilterText(bool UseOrigin = false) {
    String text = "unchanged";
    BuildGridFilterText(Grid, WriteFilterCondition, {}, text, true, UseOrigin);
    return text;
  }
  Integer FilteredCount() {
    Query->SetFilter(GridFilterText());
    Query->SetFiltered(true);
    return Query->GetRecordCount();
  }
};

TEST_F(ColumnFilterTest, ATypedTextIsReadByTheColumnFieldsKindOfData) {
  FilterOf(Qty)->SetExpressionText(">20 AND <50");
  const TSTFilterExpressionWub& e = FilterOf(Qty)->GetExpression();
  EXPECT_EQ(e.ValueKind, fvkNumberWub);
  EXPECT_EQ(e.FirstOperator, foGreaterThanWub);
  EXPECT_EQ(e.FirstOperand.AsDouble(), 20.0);
  EXPECT_EQ(e.Joiner, foAndWub);
  EXPECT_EQ(FilterOf(Qty)->GetExpressionText(), ">20 AND <50");
  FilterOf(Name)->SetExpressionText("Part");
  EXPECT_EQ(FilterOf(Name)->GetExpression().ValueKind, fvkStringWub);
  EXPECT_EQ(FilterOf(Name)->GetExpression().FirstOperator, foLikeWub);
}

// The data layer types a database's memo columns as wide memos: a condition typed into a memo
// column's filter cell filters by its text as one typed into a text column does.
TEST_F(ColumnFilterTest, AMemoColumnFiltersByTheTypedText) {
  TColumnWub* note = AddColumn("note", 80);
  OpenLines(0, "SELECT * FROM lines ORDER BY id");
  Query->Next();
  Query->Edit();
  Query->FieldByName("note")->SetAsString("abc def");
  Query->Post();
  Grid->GetSTFilter()->SetVisible(true);
  Show();
  Grid->SetFocus();
  const TRect cell = Grid->CellRect(Grid->DataToRawColumn(note->GetIndex()), 1);
  ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
  TypeText("~abc%");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(FilterOf(note)->GetExpression().ValueKind, fvkStringWub);
  EXPECT_EQ(FilterOf(note)->GetExpressionAsString(), "~ 'abc%'");
  EXPECT_EQ(GridFilterText(), " [note] Like 'abc%'");
  EXPECT_EQ(FilteredCount(), 1);
}

TEST_F(ColumnFilterTest, ATextThatDoesNotReadLeavesTheFormerFilter) {
  FilterOf(Qty)->SetExpressionText(">20");
  EXPECT_RAISES(FilterOf(Qty)->SetExpressionText("In (1,2"), Exception, "')' expected: In (1,2");
  EXPECT_RAISES(FilterOf(Qty)->SetExpressionText("abc"), EConvertError, "'abc' is not a valid floating point value");
  EXPECT_EQ(FilterOf(Qty)->GetExpressionText(), ">20");
  EXPECT_EQ(FilterOf(Qty)->GetExpression().FirstOperator, foGreaterThanWub);
  EXPECT_EQ(FilteredCount(), 4);
}

TEST_F(ColumnFilterTest, ClearingForgetsTheTextTheExpressionAndTheKey) {
  FilterOf(Name)->SetKeyValue(5);
  FilterOf(Name)->SetFilterText("=Part 2");
  FilterOf(Name)->ClearFilter();
  EXPECT_EQ(FilterOf(Name)->GetExpressionText(), "");
  EXPECT_EQ(FilterOf(Name)->GetExpression().FirstOperator, foNonWub);
  EXPECT_TRUE(VarIsNull(FilterOf(Name)->GetKeyValue()));
  EXPECT_EQ(GridFilterText(), "");
}

TEST_F(ColumnFilterTest, PickListTextsBecomeTheirKeys) {
  Code->GetKeyList()->SetText("C1\nC2\nC3");
  Code->GetPickList()->SetText("One\nTwo\nThree");
  FilterOf(Code)->SetExpressionText("In (One,Three,Nine)");
  EXPECT_EQ(GridFilterText(), " ([code] = 'C1' OR [code] = 'C3' OR [code] = 'Nine')");
  FilterOf(Code)->SetExpressionText("=two");  // the pick list's text exactly
  EXPECT_EQ(GridFilterText(), " [code] = 'two'");
  // A number column with key and pick lists filters texts.
  Qty->GetKeyList()->SetText("10\n20");
  Qty->GetPickList()->SetText("ten\ntwenty");
  FilterOf(Code)->ClearFilter();
  FilterOf(Qty)->SetExpressionText("twenty");
  EXPECT_EQ(FilterOf(Qty)->GetExpression().ValueKind, fvkStringWub);
  EXPECT_EQ(GridFilterText(), " [qty] Like '20'");
  EXPECT_EQ(FilteredCount(), 1);
}

TEST_F(ColumnFilterTest, TheCentresFlagMakesABareValueEqual) {
  auto* centre = new TDBGridWubCenter;
  Grid->SetCenter(centre);
  centre->SetFilterParserFlagOf(fvkStringWub, true);
  EXPECT_TRUE(centre->GetFilterParserFlagOf(fvkNoneWub)) << "texts share the flag of the other kinds";
  EXPECT_FALSE(centre->GetFilterParserFlagOf(fvkNumberWub));
  FilterOf(Name)->SetExpressionText("Part 1");
  EXPECT_EQ(FilterOf(Name)->GetExpression().FirstOperator, foEqualWub);
  Grid->SetCenter(nullptr);
  delete centre;
  FilterOf(Name)->SetExpressionText("Part 1");
  EXPECT_EQ(FilterOf(Name)->GetExpression().FirstOperator, foLikeWub);
}

// ---- Shown again ----------------------------------------------------------------------------------

struct ShownCase {
  const char* column;
  String typed;
  String shown;
};

class ColumnFilterShownTest : public ColumnFilterTest, public ::testing::WithParamInterface<ShownCase> {
protected:
  TColumnWub* ColumnNamed(const String& Which) { return Which == "qty" ? Qty : Which == "name" ? Name : Code; }
};

// The text shown reads back as the same expression.
TEST_P(ColumnFilterShownTest, ReadsBackAsTheSameExpression) {
  TSTColumnFilterWub* filter = FilterOf(ColumnNamed(GetParam().column));
  filter->SetExpressionText(GetParam().typed);
  const String shown = filter->GetExpressionAsString();
  EXPECT_EQ(shown, GetParam().shown);
  const String before = GridFilterText();
  filter->SetExpressionText(shown);
  EXPECT_EQ(GridFilterText(), before) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Typed, ColumnFilterShownTest,
    ::testing::Values(ShownCase{"name", "A,B", "In ('A','B')"}, ShownCase{"name", "!In (A)", "!In ('A')"},
                      ShownCase{"name", "=Null", "=Null"}, ShownCase{"name", "<>Null OR =x", "<>Null OR = 'x'"},
                      ShownCase{"qty", ">5 AND <10.5", "> 5 AND < 10.5"}, ShownCase{"qty", "In (1,2)", "In (1,2)"},
                      ShownCase{"name", "O'Brien", "~ 'O''Brien'"},
                      ShownCase{"name", "'it''s' | ~%''%", "~ 'it''s' OR ~ '%''''%'"}, ShownCase{"code", "", ""}));

TEST_F(ColumnFilterTest, NumbersUnderADecimalCommaReadBackInLists) {
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  FilterOf(Qty)->SetExpressionText("In ('1,5', 20)");
  EXPECT_EQ(FilterOf(Qty)->GetExpressionAsString(), "In ('1,5',20)");
  FilterOf(Qty)->SetExpressionText(FilterOf(Qty)->GetExpressionAsString());
  EXPECT_EQ(GridFilterText(), " ([qty] = 1.5 OR [qty] = 20)");
  FilterOf(Qty)->SetExpressionText("2,5");
  EXPECT_EQ(FilterOf(Qty)->GetExpressionAsString(), "= 2,5");
}

TEST_F(ColumnFilterTest, ADateKeepsItsTimeOfDayWhenShown) {
  TDBGridColumnsWub* columns = Grid->GetColumns();
  columns->Clear();
  TColumnWub* sent = AddColumn("sent");
  Query->Close();
  Query->GetSQL()->SetText("SELECT id, sent FROM lines ORDER BY id");
  Query->Open();
  FilterOf(sent)->SetExpressionText(">=3/1/2024 10:30 AM");
  const String shown = FilterOf(sent)->GetExpressionAsString();
  EXPECT_EQ(shown, ">= " + DateTimeToStr(EncodeDate(2024, 3, 1) + EncodeTime(10, 30, 0, 0)));
  FilterOf(sent)->SetExpressionText("=3/1/2024");
  EXPECT_EQ(FilterOf(sent)->GetExpressionAsString(), "= " + DateToStr(EncodeDate(2024, 3, 1)));
}

TEST_F(ColumnFilterTest, WithAListSourceOnlyTheFirstOperandIsShown) {
  auto* source = new TDataSource(Form);
  FilterOf(Name)->SetListSource(source);
  FilterOf(Name)->SetExpressionText("In (A,O'B)");
  EXPECT_EQ(FilterOf(Name)->GetExpressionAsString(), "'A','O''B'");
  FilterOf(Name)->SetExpressionText("=A OR =B");
  EXPECT_EQ(FilterOf(Name)->GetExpressionAsString(), "A");
}

// ---- The drop-down list's check marks -------------------------------------------------------------

class ColumnFilterItemsTest : public ColumnFilterTest {
protected:
  TPopupListboxItemWubData dataItem;
  TDBGridFilterPopupListboxItemWub specialItem;
  TStringList items;
  // The values as data entries, and a special entry before them.
  void Fill(TSTColumnFilterWub* Filter, const Texts& Values) {
    items.Clear();
    items.AddObject("(空)", &specialItem);
    for (const String& value : Values) items.AddObject(value, &dataItem);
    Filter->GetCheckedItems().assign(items.GetCount(), false);
  }
  Texts Checked(TSTColumnFilterWub* Filter) {
    Texts checked;
    for (Integer i = 0; i < items.GetCount(); ++i)
      if (Filter->GetCheckedItems()[i]) checked.push_back(items.GetStrings(i));
    return checked;
  }
  Texts MarksFor(TColumnWub* Column, const String& Typed, const Texts& Values) {
    FilterOf(Column)->SetExpressionText(Typed);
    Fill(FilterOf(Column), Values);
    FilterOf(Column)->MarkCheckedItems(&items);
    return Checked(FilterOf(Column));
  }
};

TEST_F(ColumnFilterItemsTest, TheValuesTheExpressionSelectsAreChecked) {
  const Texts values{"10", "20", "30", "(空)"};
  EXPECT_EQ(MarksFor(Qty, "=10 OR =20", values), (Texts{"10", "20"}));
  EXPECT_EQ(MarksFor(Qty, "=10 AND =20", values), (Texts{"10"}));
  EXPECT_EQ(MarksFor(Qty, "In (30, 10, 99)", values), (Texts{"10", "30"}));
  EXPECT_EQ(MarksFor(Qty, "=20 OR >25", values), (Texts{"20"}));
  EXPECT_EQ(MarksFor(Qty, ">10", values), Texts{});
  EXPECT_EQ(MarksFor(Qty, "=Null", values), Texts{});
  // Only the data entry "(空)" is checked, not the special entry of the same text.
  EXPECT_EQ(MarksFor(Name, "='(空)'", values), (Texts{"(空)"}));
  EXPECT_FALSE(FilterOf(Name)->GetCheckedItems()[0]);
}

TEST_F(ColumnFilterItemsTest, MarksAreNeverClearedAndStayWithinTheMarksTheGridSized) {
  FilterOf(Qty)->SetExpressionText("=20");
  Fill(FilterOf(Qty), {"10", "20"});
  FilterOf(Qty)->GetCheckedItems()[1] = true;
  FilterOf(Qty)->GetCheckedItems().resize(2);  // the list has one entry more than marks
  FilterOf(Qty)->MarkCheckedItems(&items);
  EXPECT_EQ(FilterOf(Qty)->GetCheckedItems(), (std::vector<bool>{false, true}));
}

TEST_F(ColumnFilterItemsTest, CheckedValuesBecomeTheFilter) {
  TSTColumnFilterWub* filter = FilterOf(Name);
  Fill(filter, {"X", "O'Neil", "Y", "Z"});
  filter->ApplyCheckedItems(&items);
  EXPECT_EQ(filter->GetExpressionText(), "");
  filter->GetCheckedItems()[1] = true;
  filter->ApplyCheckedItems(&items);
  EXPECT_EQ(filter->GetExpressionText(), "='X'");
  filter->GetCheckedItems()[0] = true;  // the special entry counts for nothing
  filter->GetCheckedItems()[2] = true;
  filter->GetCheckedItems()[4] = true;
  filter->ApplyCheckedItems(&items);
  EXPECT_EQ(filter->GetExpressionText(), "in ('X','O''Neil','Z')");
  EXPECT_EQ(GridFilterText(), " ([name] = 'X' OR [name] = 'O''Neil' OR [name] = 'Z')");
}

// ---- Texts the filter dialog writes -----------------------------------------------------------

struct DialogValue {
  TSTFilterOperatorWub op;
  Variant value;
  String text;
};

class ColumnFilterValueTextTest : public ColumnFilterTest, public ::testing::WithParamInterface<DialogValue> {};

TEST_P(ColumnFilterValueTextTest, QuotesWhatWouldReadBackDifferently) {
  EXPECT_EQ(FilterOf(Name)->ValueToFilterText(GetParam().op, GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ColumnFilterValueTextTest,
    ::testing::Values(DialogValue{foEqualWub, "plain word", "plain word"}, DialogValue{foEqualWub, " lead", "' lead'"},
                      DialogValue{foEqualWub, "trail ", "'trail '"}, DialogValue{foEqualWub, "'q", "'''q'"},
                      DialogValue{foEqualWub, "this or", "'this or'"}, DialogValue{foEqualWub, "AND", "'AND'"},
                      DialogValue{foEqualWub, "and", "'and'"}, DialogValue{foEqualWub, "band", "band"},
                      DialogValue{foEqualWub, "a,b", "a,b"}, DialogValue{foInWub, "a,b", "'a,b'"},
                      DialogValue{foNotInWub, VarArrayOf({"x", "y,z", 1.5}), "x,'y,z',1.5"},
                      DialogValue{foEqualWub, "", ""}));

// ---- Lookup columns --------------------------------------------------------------------------------

class LookupColumnFilterTest : public TLocaleTest<GridLookupFormTest> {
protected:
  TSTColumnFilterWub* Filter() { return Maker->GetSTFilter(); }
  String GridFilterText() {
    String text;
    BuildGridFilterText(Grid, WriteFilterCondition, {}, text, true, false);
    return text;
  }
};

TEST_F(LookupColumnFilterTest, AShownNameFiltersByItsKey) {
  EXPECT_EQ(Filter()->ResolveKeyField(), "code");
  EXPECT_EQ(Filter()->ResolveListField(), "maker");
  EXPECT_EQ(Filter()->ResolveListDataSet(), Makers);
  EXPECT_EQ(Filter()->GetFilterFieldName(), "code");
  Filter()->SetExpressionText("=Borg");
  EXPECT_EQ(VarToStr(Filter()->GetExpression().FirstOperand), "C2");
  EXPECT_EQ(GridFilterText(), " [code] = 'C2'");
  Filter()->SetExpressionText("Acme,abacus");
  EXPECT_EQ(GridFilterText(), " ([code] = 'C1' OR [code] = 'C3')");
  Query->SetFilter(GridFilterText());
  Query->SetFiltered(true);
  EXPECT_EQ(Query->GetRecordCount(), 1);
}

TEST_F(LookupColumnFilterTest, TheListChecksAndTheDialogWritesTheShownNames) {
  Filter()->SetExpressionText("In (Borg, abacus)");
  TPopupListboxItemWubData dataItem;
  TStringList items;
  for (const char* name : {"Acme", "Borg", "abacus"}) items.AddObject(name, &dataItem);
  Filter()->GetCheckedItems().assign(3, false);
  Filter()->MarkCheckedItems(&items);
  EXPECT_EQ(Filter()->GetCheckedItems(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(Filter()->ValueToFilterText(foInWub, Filter()->GetExpression().FirstOperand), "Borg,abacus");
}

TEST_F(LookupColumnFilterTest, TheKeyValueStandsForTheFirstOperandWhenAKeyFieldResolves) {
  Filter()->SetExpressionText("=Borg");
  Filter()->SetKeyValue("C9");
  EXPECT_EQ(VarToStr(Filter()->GetFirstOperandValue()), "C9");
  Filter()->SetDataField("name");
  EXPECT_EQ(Filter()->GetFilterFieldName(), "name");
  auto* plain = Grid->GetColumns()->Add();
  plain->SetFieldName("code");
  plain->GetSTFilter()->SetExpressionText("=C1");
  plain->GetSTFilter()->SetKeyValue("C9");
  EXPECT_EQ(VarToStr(plain->GetSTFilter()->GetFirstOperandValue()), "C1");
}

TEST_F(LookupColumnFilterTest, TheValueListComesFromTheListSourceAndGoesWhenItOpensOrCloses) {
  EXPECT_FALSE(Filter()->CreateValueList()) << "no list source";
  auto* makers = new TDataSource(Form);
  makers->SetDataSet(Makers);
  Filter()->SetListSource(makers);
  Filter()->SetListField("maker");
  auto list = Filter()->CreateValueList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetValues()->GetCount(), 3);
  Maker->SetFilterValueList(list);
  Makers->Close();
  EXPECT_FALSE(Maker->GetFilterValueList()) << "closing the list dataset drops the cached list";
  EXPECT_FALSE(Filter()->CreateValueList());
  Makers->Open();
  Filter()->SetListField("nosuch");
  EXPECT_FALSE(Filter()->CreateValueList());
  Filter()->SetListField("");
  EXPECT_TRUE(Filter()->CreateValueList()) << "the list dataset's field named like the column's";
}

// ---- The grid's filter text ------------------------------------------------------------------------

TEST_F(ColumnFilterTest, TheGridsTextJoinsTheColumnsConditions) {
  EXPECT_EQ(GridFilterText(), "");
  FilterOf(Code)->SetExpressionText("=C1");
  FilterOf(Qty)->SetExpressionText(">2 OR <0");
  EXPECT_EQ(GridFilterText(), " [code] = 'C1' AND ( [qty] > 2 OR [qty] < 0)");
  FilterOf(Code)->SetExpressionText("");
  FilterOf(Qty)->SetExpressionText("In (10,20)");
  FilterOf(Name)->SetExpressionText("Part%");
  EXPECT_EQ(GridFilterText(), " [name] Like 'Part%' AND  ([qty] = 10 OR [qty] = 20)");
  EXPECT_EQ(FilteredCount(), 2);
}

TEST_F(ColumnFilterTest, TheFieldsOriginOrTheFiltersDataFieldNameTheField) {
  FilterOf(Qty)->SetExpressionText(">30");
  Qty->GetField()->SetOrigin("lines.qty");
  EXPECT_EQ(GridFilterText(true), " [lines.qty] > 30");
  EXPECT_EQ(GridFilterText(false), " [qty] > 30");
  FilterOf(Qty)->SetDataField("price");
  EXPECT_EQ(GridFilterText(true), " [price] > 30");
}

TEST_F(ColumnFilterTest, AGridWithoutDatasetOrAColumnWithoutFieldHasNoText) {
  FilterOf(Qty)->SetExpressionText(">30");
  TColumnWub* loose = AddColumn("nosuch");
  loose->GetSTFilter()->SetExpressionText("=1");
  EXPECT_EQ(GridFilterText(), " [qty] > 30");
  Grid->SetDataSource(nullptr);
  EXPECT_EQ(GridFilterText(), "");
}

// ---- Filter buttons ------------------------------------------------------------------------------

TEST_F(ColumnFilterTest, AFilterCellsButtonIsItsRightPartCentredInATallCell) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() - TDBGridWubOptions{dghFixed3D});
  const Integer width = Grid->CellButtonWidth(), height = Grid->GetCellButtonHeight();
  TRect button;
  const TRect cell(100, 20, 200, 20 + height + 10);
  EXPECT_TRUE(Grid->FilterButtonHit(TPoint(199, 25 + height / 2), cell, button));
  EXPECT_EQ(button, TRect(200 - width, 25, 200, 25 + height));
  EXPECT_FALSE(Grid->FilterButtonHit(TPoint(199, 22), cell, button)) << "above the centred button";
  EXPECT_FALSE(Grid->FilterButtonHit(TPoint(199 - width, 25), cell, button));
  // Never more than half a narrow cell; with dghFixed3D where the title paints it: inside the
  // raised edge, or over the whole cell that a themed header item covers.
  EXPECT_TRUE(Grid->FilterButtonHit(TPoint(10, 5), TRect(0, 0, 20, height), button));
  EXPECT_EQ(button, TRect(10, 0, 20, height));
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghFixed3D});
  const BOOL themed = IsThemeActive();
  EnableTheming(FALSE);
  EXPECT_FALSE(Grid->FilterButtonHit(TPoint(19, 5), TRect(0, 0, 20, height), button));
  EXPECT_EQ(button, TRect(10, 1, 19, height - 1));
  EnableTheming(TRUE);
  EXPECT_TRUE(Grid->FilterButtonHit(TPoint(19, 5), TRect(0, 0, 20, height), button));
  EXPECT_EQ(button, TRect(10, 0, 20, height));
  EnableTheming(themed);
}

TEST_F(ColumnFilterTest, ATitlesFilterButtonAnswersEightWhileTheFilterSitsInTheTitles) {
  const TRect title = Grid->CellRect(2, 0);
  const TPoint onButton(title.Right - 3, (title.Top + title.Bottom) / 2), onText(title.Left + 3, onButton.Y);
  TRect button, cell;
  TColumnWub* column = nullptr;
  EXPECT_EQ(Grid->TitleFilterButtonHit(TGridCoord{2, 0}, onButton, button, column, cell), 0) << "no filter row";
  Grid->GetSTFilter()->SetVisible(true);
  EXPECT_EQ(Grid->TitleFilterButtonHit(TGridCoord{2, 0}, onButton, button, column, cell), 0) << "under the titles";
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  EXPECT_EQ(Grid->TitleFilterButtonHit(TGridCoord{2, 0}, onButton, button, column, cell), kTitleFilterButtonHitWub);
  EXPECT_EQ(column, Name);
  EXPECT_EQ(cell, Grid->CellRect(2, 0));
  TRect expected;
  Grid->FilterButtonHit(onButton, cell, expected);
  EXPECT_EQ(button, expected);
  EXPECT_EQ(Grid->TitleFilterButtonHit(TGridCoord{2, 0}, onText, button, column, cell), 0);
  EXPECT_EQ(Grid->TitleFilterButtonHit(TGridCoord{0, 0}, onButton, button, column, cell), 0) << "the indicator";
  EXPECT_EQ(Grid->TitleFilterButtonHit(TGridCoord{2, 1}, onButton, button, column, cell), 0) << "a data row";
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles});
  EXPECT_EQ(Grid->TitleFilterButtonHit(TGridCoord{2, 0}, onButton, button, column, cell), 0) << "no titles";
}

TEST_F(ColumnFilterTest, UnderMultiLevelTitlesTheButtonSitsInTheLowestLevel) {
  Grid->SetUseMultiTitle(true);
  Name->GetTitle()->SetCaption("Part|Name");
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  const TRect title = Grid->CellRect(2, 0);
  const Integer leaf = Grid->GetTitleLeaf(1)->GetHeight();
  TRect button, cell;
  TColumnWub* column = nullptr;
  EXPECT_EQ(Grid->TitleFilterButtonHit(TGridCoord{2, 0}, TPoint(title.Right - 3, title.Bottom - leaf / 2), button,
                                       column, cell),
            kTitleFilterButtonHitWub);
  EXPECT_EQ(cell.Top, title.Bottom - leaf + 1) << "the leaf as painted, below the group cell's line";
  EXPECT_EQ(Grid->TitleFilterButtonHit(TGridCoord{2, 0}, TPoint(title.Right - 2, title.Top + 1), button, column, cell),
            0);
}

TEST_F(ColumnFilterTest, InRowPanelModeTheButtonIsThatOfThePanelColumnUnderThePoint) {
  // code and name on the panel's first line, qty on its second.
  Code->SetPanelLine(0);
  Name->SetPanelLine(0);
  Qty->SetPanelLine(1);
  Grid->GetRowPanel()->SetActive(true);
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  Show();
  Pump();
  const TRect panel = Grid->CellRect(1, 0);
  const TRowPanelPlaceWub qty = Qty->GetRowPanelPlace();
  const TRect title(panel.Left + qty.X, panel.Top + qty.Y, panel.Left + qty.X + qty.Width,
                    panel.Top + qty.Y + qty.Height);
  TRect button, cell;
  TColumnWub* column = nullptr;
  const TPoint onButton(title.Right - 3, (title.Top + title.Bottom) / 2);
  EXPECT_EQ(Grid->TitleFilterButtonHit(TGridCoord{1, 0}, onButton, button, column, cell), kTitleFilterButtonHitWub);
  EXPECT_EQ(column, Qty);
  EXPECT_EQ(cell, title);
  EXPECT_EQ(Grid->TitleFilterButtonHit(TGridCoord{1, 0}, TPoint(title.Left + 2, onButton.Y), button, column, cell), 0);
  EXPECT_EQ(column, Qty);
  EXPECT_EQ(
      Grid->TitleFilterButtonHit(TGridCoord{1, 0}, TPoint(panel.Right + 50, panel.Bottom + 50), button, column, cell),
      0)
      << "no panel column there";
  EXPECT_EQ(column, nullptr);
}

// ---- Stored settings -------------------------------------------------------------------------------

TEST_F(ColumnFilterTest, AColumnsFilterSettingsAreStoredAndCopied) {
  auto* source = new TDataSource(Form);
  source->SetName("Makers");
  FilterOf(Name)->SetVisible(false);
  FilterOf(Name)->SetDataField("code");
  FilterOf(Name)->SetKeyField("code");
  FilterOf(Name)->SetListField("maker");
  FilterOf(Name)->SetListSource(source);
  FilterOf(Name)->SetExpressionText("x");  // never stored
  const String text = WriteComponentToText(Form);
  for (const char* line : {"STFilter.DataField = 'code'", "STFilter.KeyField = 'code'", "STFilter.ListField = 'maker'",
                           "STFilter.ListSource = Makers", "STFilter.Visible = False"})
    EXPECT_NE(text.find(line), String::npos) << line << "\n" << text;
  EXPECT_EQ(text.find("STFilter.Visible = True"), String::npos);
  TColumnWub* copy = Grid->GetColumns()->Add();
  copy->Assign(Name);
  EXPECT_FALSE(FilterOf(copy)->GetVisible());
  EXPECT_EQ(FilterOf(copy)->GetDataField(), "code");
  EXPECT_EQ(FilterOf(copy)->GetListSource(), source);
  EXPECT_EQ(FilterOf(copy)->GetExpressionText(), "");
}

TEST_F(ColumnFilterTest, TheGridFiltersLockNestsAndItsCopyTakesVisibleAndLocal) {
  TSTDBGridWubFilter* filter = Grid->GetSTFilter();
  filter->Lock();
  filter->Lock();
  filter->Unlock();
  EXPECT_TRUE(filter->IsLocked());
  filter->Unlock();
  filter->Unlock();
  EXPECT_FALSE(filter->IsLocked());
  TSTDBGridWubFilter other(Grid);
  other.SetVisible(true);
  other.SetLocal(true);
  other.SetInstantApply(false);
  filter->Assign(&other);
  EXPECT_TRUE(filter->GetVisible());
  EXPECT_TRUE(filter->GetLocal());
  EXPECT_TRUE(filter->GetInstantApply()) << "InstantApply is not copied: it follows Local";
  EXPECT_FALSE(filter->IsInstantApplyAssigned());
}

// A filter cell turned off by code while the user types in it ends the editing there: the typed
// text is kept as the column's, no editor stays over a cell that is no filter cell any more, and the
// keys go to the grid again.
TEST_F(ColumnFilterTest, AFilterCellTurnedOffWhileEditedEndsItsEditing) {
  Grid->GetSTFilter()->SetVisible(true);
  Show();
  Grid->SetFocus();
  const TRect cell = Grid->CellRect(Grid->DataToRawColumn(Name->GetIndex()), 1);
  ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
  TypeText("Part");
  Pump();
  ASSERT_TRUE(Grid->GetFilterEditor()->GetVisible());
  FilterOf(Name)->SetVisible(false);
  EXPECT_FALSE(Grid->GetFilterEditor()->GetVisible());
  EXPECT_FALSE(Grid->IsFilterEditing());
  EXPECT_EQ(FilterOf(Name)->GetExpressionText(), "Part");
  PressKey(VK_RIGHT);
  Pump();
  EXPECT_EQ(Grid->GetSelectedIndex(), Qty->GetIndex());
  EXPECT_FALSE(Grid->GetFilterEditor()->GetVisible());
}

// Columns moved or taken out while a filter cell is typed in leave the typed text with its own
// column: it used to follow the old index, so that Enter gave it to whichever column stood there
// (a number column refusing a name's text, the text lost) or dropped it when the index ran past
// the last column.
TEST_F(ColumnFilterTest, ATypedFilterStaysWithItsColumnWhenColumnsMoveOrGo) {
  struct Case {
    const char* What;
    const char* Typed;  // the field of the column typed in
    std::function<void()> Change;
  };
  const Case cases[] = {
      {"its column moved to the end", "name", [&] { Name->SetIndex(2); }},
      {"a column before it taken out", "name", [&] { delete Code; }},
      {"a column before the last taken out", "qty", [&] { delete Name; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->GetColumns()->Clear();
    Code = AddColumn("code", 60), Name = AddColumn("name", 80), Qty = AddColumn("qty", 50);
    TColumnWub* typed = c.Typed == String("name") ? Name : Qty;
    const String text = typed == Name ? "Part 2" : ">20";
    Grid->GetSTFilter()->SetVisible(true);
    Show();
    Grid->SetFocus();
    const TRect cell = Grid->CellRect(Grid->DataToRawColumn(typed->GetIndex()), 1);
    ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
    TypeText(text);
    Pump();
    c.Change();
    Pump();
    ASSERT_TRUE(Grid->GetFilterEditor()->GetVisible());
    EXPECT_EQ(Grid->GetFilterColumn(), typed->GetIndex());
    EXPECT_EQ(Grid->GetFilterEditor()->GetBoundsRect().Left,
              Grid->CellRect(Grid->DataToRawColumn(typed->GetIndex()), 1).Left + 1)
        << "the editor stays over its column's cell";
    PressKey(VK_RETURN);
    Pump();
    for (Integer i = 0; i < Grid->GetColumns()->GetCount(); ++i) {
      TColumnWub* column = Grid->GetColumns()->GetItem(i);
      EXPECT_EQ(FilterOf(column)->GetExpressionText(), column == typed ? text : String()) << column->GetFieldName();
    }
    EXPECT_EQ(GridFilterText(), typed == Name ? " [name] Like 'Part 2'" : " [qty] > 20");
  }
}

// A column taken out while its filter cell holds a text that does not read takes the text with it:
// the editor used to give the text to the column being destroyed, whose error ended the program.
TEST_F(ColumnFilterTest, AColumnTakenOutWhileItsFilterTextDoesNotReadGoesQuietly) {
  const struct {
    const char* What;
    std::function<void()> TakeOut;
    const char* FilterLeft;
  } cases[] = {{"the column deleted", [&] { delete Qty; }, " [name] Like 'Part'"},
               {"every column cleared", [&] { Grid->GetColumns()->Clear(); }, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->GetColumns()->Clear();
    Code = AddColumn("code", 60), Name = AddColumn("name", 80), Qty = AddColumn("qty", 50);
    FilterOf(Name)->SetExpressionText("Part");
    Grid->GetSTFilter()->SetVisible(true);
    Show();
    Grid->SetFocus();
    const TRect cell = Grid->CellRect(Grid->DataToRawColumn(Qty->GetIndex()), 1);
    ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
    TypeText("abc");
    Pump();
    ASSERT_TRUE(Grid->GetFilterEditor()->GetVisible());
    Boxes.clear();
    c.TakeOut();
    Pump();
    EXPECT_FALSE(Grid->GetFilterEditor()->GetVisible());
    EXPECT_FALSE(Grid->IsFilterEditing());
    EXPECT_TRUE(Boxes.empty()) << "nothing to report: the text went with its column";
    EXPECT_EQ(GridFilterText(), c.FilterLeft);
  }
}

// A filter cell that goes away while it holds a text that does not read ends its editing all the
// same: the error is reported once, the column keeps its former filter, and the grid's keys work
// again. The error used to leave the editor open over a cell that was no filter cell any more,
// every later key reporting it again (and hiding the column raised out of the setter).
TEST_F(ColumnFilterTest, AFilterCellGoneWithATextThatDoesNotReadEndsItsEditing) {
  const struct {
    const char* What;
    std::function<void(bool)> Show;
  } cases[] = {{"its column hidden", [&](bool On) { Qty->SetVisible(On); }},
               {"its filter cell turned off", [&](bool On) { FilterOf(Qty)->SetVisible(On); }},
               {"the filter row turned off", [&](bool On) { Grid->GetSTFilter()->SetVisible(On); }}};
  FilterOf(Qty)->SetExpressionText(">20");
  Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->GetSTFilter()->SetVisible(true);
    Grid->SetFocus();
    const TRect cell = Grid->CellRect(Grid->DataToRawColumn(Qty->GetIndex()), 1);
    ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
    PressKey(VK_END, MK_SHIFT);
    TypeText("abc");
    Pump();
    ASSERT_TRUE(Grid->GetFilterEditor()->GetVisible());
    Boxes.clear();
    EXPECT_NO_THROW(c.Show(false));
    Pump();
    EXPECT_FALSE(Grid->GetFilterEditor()->GetVisible());
    EXPECT_FALSE(Grid->IsFilterEditing());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(FilterOf(Qty)->GetExpressionText(), ">20");
    Grid->SetSelectedIndex(Code->GetIndex());
    PressKey(VK_RIGHT);
    Pump();
    EXPECT_EQ(Grid->GetSelectedIndex(), Name->GetIndex());
    EXPECT_EQ(Boxes.size(), 1u) << "reported once";
    c.Show(true);
  }
}

// The filter editor's list opened again in the same cell lists each value once, with the value
// ticked before still ticked.
TEST_F(ColumnFilterTest, AListOpenedAgainListsEachValueOnce) {
  Grid->GetSTFilter()->SetVisible(true);
  Show();
  Grid->SetFocus();
  const TRect cell = Grid->CellRect(Grid->DataToRawColumn(Code->GetIndex()), 1);
  ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
  TInplaceFilterEditWub* editor = Grid->GetFilterEditor();
  auto openList = [&] {
    PressKey(VK_DOWN, MK_ALT);
    Pump();
    TPopupListboxWub* list = editor->GetPopupList();
    EXPECT_TRUE(list && list->GetVisible());
    return list;
  };
  auto entries = [&](TPopupListboxWub* List) {
    TStrings* items = List->GetSourceItems() ? List->GetSourceItems() : List->GetItems();
    Texts texts;
    for (Integer i = 0; i < items->GetCount(); ++i) texts.push_back(items->GetStrings(i));
    return texts;
  };
  TPopupListboxWub* list = openList();
  const Texts first = entries(list);
  const Integer c2 = Integer(std::find(first.begin(), first.end(), "C2") - first.begin());
  ASSERT_LT(c2, Integer(first.size()));
  const TRect item = list->ItemRect(c2);
  ::Click(list->GetHandle(), item.Left + 6, (item.Top + item.Bottom) / 2);
  Pump();
  ASSERT_EQ(FilterOf(Code)->GetExpressionText(), "='C2'");
  PressKey(VK_ESCAPE);
  Pump();
  ASSERT_TRUE(editor->GetVisible()) << "Esc closes only the list";
  EXPECT_EQ(entries(openList()), first);
  ASSERT_EQ(FilterOf(Code)->GetCheckedItems().size(), first.size());
  EXPECT_TRUE(FilterOf(Code)->GetCheckedItems()[size_t(c2)]);
}

// A ticked value the column cannot read (a number column's empty value) is reported once and leaves
// no tick behind; the next value ticks as ever.
TEST_F(ColumnFilterTest, ATickTheColumnCannotReadLeavesNoTick) {
  Query->Edit();
  Query->FieldByName("qty")->Clear();
  Query->Post();
  Grid->GetSTFilter()->SetVisible(true);
  Show();
  Grid->SetFocus();
  TPopupListboxWub* list = DropDownFilterList(Qty);
  ASSERT_TRUE(list && list->GetVisible());
  TStrings* items = list->GetSourceItems() ? list->GetSourceItems() : list->GetItems();
  auto tick = [&](const String& Value) {
    Integer index = -1;
    for (Integer i = 0; i < items->GetCount() && index < 0; ++i)
      if (IsFilterDataItem(items->GetObjects(i)) && items->GetStrings(i) == Value) index = i;
    EXPECT_GE(index, 0) << Value;
    list->SetTopIndex(std::max<Integer>(0, index - 2));
    const TRect item = list->ItemRect(index);
    ::Click(list->GetHandle(), item.Left + 6, (item.Top + item.Bottom) / 2);
    Pump();
    return index;
  };
  const Integer empty = tick("");
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "'' is not a valid floating point value.");
  EXPECT_FALSE(FilterOf(Qty)->GetCheckedItems()[size_t(empty)]);
  EXPECT_EQ(FilterOf(Qty)->GetExpressionText(), "");
  const Integer twenty = tick("20");
  EXPECT_EQ(FilterOf(Qty)->GetExpressionText(), "='20'");
  const auto& marks = FilterOf(Qty)->GetCheckedItems();
  EXPECT_EQ(std::count(marks.begin(), marks.end(), true), 1);
  EXPECT_TRUE(marks[size_t(twenty)]);
  EXPECT_EQ(Boxes.size(), 1u);
}

// Ticking values in the filter editor's list with InstantApply filters at once and leaves the
// list open and whole, so that the next value can be ticked beside the first.
TEST_F(ColumnFilterTest, TickingValuesWithInstantApplyKeepsTheListWhole) {
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetInstantApply(true);
  Integer applied = 0;
  Grid->SetOnApplyFilter(TNotifyEvent::FromFunction([&](TObject*) { ++applied; }));
  Show();
  Grid->SetFocus();
  TPopupListboxWub* list = DropDownFilterList(Code);
  ASSERT_TRUE(list && list->GetVisible());
  TStrings* items = list->GetSourceItems() ? list->GetSourceItems() : list->GetItems();
  const Integer count = items->GetCount();
  auto tick = [&](const String& Value) {
    const Integer index = items->IndexOf(Value);
    ASSERT_GE(index, 0) << Value;
    list->SetTopIndex(std::max<Integer>(0, index - 2));
    const TRect item = list->ItemRect(index);
    ::Click(list->GetHandle(), item.Left + 6, (item.Top + item.Bottom) / 2);
    Pump();
  };
  tick("C2");
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(FilterOf(Code)->GetExpressionText(), "='C2'");
  EXPECT_TRUE(list->GetVisible());
  EXPECT_EQ(items->GetCount(), count);
  tick("C4");
  EXPECT_EQ(applied, 2);
  EXPECT_EQ(FilterOf(Code)->GetExpressionText(), "in ('C2','C4')");
  EXPECT_EQ(Grid->GetFilterEditor()->GetText(), "in ('C2','C4')");
  EXPECT_TRUE(list->GetVisible());
}

// The program's OnApplyFilter may free the grid (closing the form once the lines are filtered):
// Enter in a filter cell ends there, nothing of the grid or its filter editor is used again,
// and the form goes on working. The grid used to restore its scroll position and reload its
// filter editor after it was gone.
TEST_F(ColumnFilterTest, AGridFreedByItsApplyFilterHandlerLeavesTheFormWorking) {
  auto* other = new TEdit(Form);
  other->SetBounds(0, 210, 100, 24);
  other->SetParent(Form);
  Grid->GetSTFilter()->SetVisible(true);
  Grid->SetOnApplyFilter(TNotifyEvent::FromFunction([&](TObject*) { delete std::exchange(Grid, nullptr); }));
  Show();
  Grid->SetFocus();
  const TRect cell = Grid->CellRect(Grid->DataToRawColumn(Name->GetIndex()), 1);
  ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
  TypeText("Part 2");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Grid, nullptr);
  ExpectTheFormWorking(other);
}

// Ctrl+Space in the filter cell's open list runs its focused entry: a value is ticked and the list
// stays open for the next. It used to do nothing: the key typed no character.
TEST_F(ColumnFilterTest, CtrlSpaceTicksTheFocusedValueAndKeepsTheListOpen) {
  Grid->GetSTFilter()->SetVisible(true);
  Show();
  Grid->SetFocus();
  TPopupListboxWub* list = DropDownFilterList(Code);
  ASSERT_TRUE(list && list->GetVisible());
  TStrings* items = list->GetSourceItems() ? list->GetSourceItems() : list->GetItems();
  for (const String value : {"C2", "C4"}) {
    const Integer index = items->IndexOf(value);
    for (Integer i = list->GetItemIndex(); i < index; ++i) PressKey(VK_DOWN);
    ASSERT_EQ(list->GetItemIndex(), index);
    PressKey(VK_SPACE, MK_CONTROL);
    Pump();
    EXPECT_TRUE(list->GetVisible());
    EXPECT_EQ(list->GetItemIndex(), index);
  }
  EXPECT_EQ(FilterOf(Code)->GetExpressionText(), "in ('C2','C4')");
}

// A person who drops a title's filter list and then closes the form, from its title bar or by a
// program hiding it, finds no list of it left on the screen: the list's window lies on the
// desktop, and the list once went on showing there with its form gone.
TEST_F(ColumnFilterTest, ClosingTheFormWithATitlesListDroppedTakesTheListAlong) {
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  Grid->GetSTFilter()->SetVisible(true);
  for (const FormGoing& way : WaysTheFormGoes()) {
    SCOPED_TRACE(way.What);
    Show();
    Grid->SetFocus();
    Grid->SetSelectedIndex(Code->GetIndex());
    PressKey('T', MK_CONTROL);
    Pump();
    TPopupListboxWub* list = Grid->FilterDropDownList();
    ASSERT_TRUE(list && IsWindowVisible(list->GetHandle())) << "Ctrl+T drops the column's list";
    way.Go();
    Pump();
    EXPECT_FALSE(Form->GetVisible());
    EXPECT_FALSE(Grid->IsFilterDropDownOpen());
    EXPECT_FALSE(list->GetVisible()) << "the list went with the form";
    EXPECT_FALSE(IsWindowVisible(list->GetHandle())) << "from the screen too";
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// The filter lists apply the filter too: a value ticked while InstantApply is on, or an entry that
// applies; the program's OnApplyFilter may free the grid then. Each list, each way, each time on a
// new grid: nothing of the grid, its lists or its column filters is used again, and the form goes
// on working. The lists used to go on with the entry, the column filter and themselves.
TEST_F(ColumnFilterTest, AGridFreedByItsApplyFilterHandlerFromAListLeavesTheFormWorking) {
  auto* other = new TEdit(Form);
  other->SetBounds(0, 210, 100, 24);
  other->SetParent(Form);
  // The open list's entry Text: its index and, scrolled into view, its rectangle.
  auto entry = [](TPopupListboxWub* List, const String& Text) {
    TStrings* items = List->GetSourceItems() ? List->GetSourceItems() : List->GetItems();
    const Integer index = items->IndexOf(Text);
    EXPECT_GE(index, 0) << Text;
    List->SetTopIndex(std::max<Integer>(0, index - 2));
    return std::make_pair(index, List->ItemRect(index));
  };
  auto click = [&](TPopupListboxWub* List, const String& Text) {
    const TRect item = entry(List, Text).second;
    ::Click(List->GetHandle(), item.Left + 6, (item.Top + item.Bottom) / 2);
  };
  // Down from the first entry to Text's, then Key.
  auto keyTo = [&](TPopupListboxWub* List, const String& Text, int Key, UINT Modifiers) {
    const Integer index = entry(List, Text).first;
    PressKey(VK_HOME);
    for (Integer i = List->GetItemIndex(); i < index; ++i) PressKey(VK_DOWN);
    EXPECT_EQ(List->GetItemIndex(), index);
    PressKey(Key, Modifiers);
  };
  const struct {
    const char* What;
    bool InTitles, InstantApply;
    std::function<void(TPopupListboxWub*)> Choose;
  } cases[] = {
      {"a value ticked in the filter cell's list", false, true, [&](TPopupListboxWub* L) { click(L, "C2"); }},
      {"a value ticked by Ctrl+Space in the filter cell's list", false, true,
       [&](TPopupListboxWub* L) { keyTo(L, "C2", VK_SPACE, MK_CONTROL); }},
      {"(Apply filter) clicked in the filter cell's list", false, false,
       [&](TPopupListboxWub* L) { click(L, "(Apply filter)"); }},
      {"(取消过滤) chosen by Enter in the filter cell's list", false, false,
       [&](TPopupListboxWub* L) { keyTo(L, "(取消过滤)", VK_RETURN, 0); }},
      {"a value ticked in the title's list", true, true, [&](TPopupListboxWub* L) { click(L, "C2"); }},
      {"a value ticked by Space in the title's list", true, true,
       [&](TPopupListboxWub* L) { keyTo(L, "C2", VK_SPACE, 0); }},
      {"(Apply filter) chosen by Enter in the title's list", true, false,
       [&](TPopupListboxWub* L) { keyTo(L, "(Apply filter)", VK_RETURN, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (!Grid) {
      Grid = Make<TDBGridWub>("Grid", Form, TRect(0, 0, 320, 200));
      Grid->SetDataSource(Source);
      Code = AddColumn("code", 60), Name = AddColumn("name", 80), Qty = AddColumn("qty", 50);
    }
    Grid->GetSTFilter()->SetLocation(c.InTitles ? stflInTitleFilterWub : stflUnderTitleFilterWub);
    Grid->GetSTFilter()->SetVisible(true);
    Grid->GetSTFilter()->SetInstantApply(c.InstantApply);
    Grid->SetOnApplyFilter(TNotifyEvent::FromFunction([&](TObject*) { delete std::exchange(Grid, nullptr); }));
    Show();
    Grid->SetFocus();
    Grid->SetSelectedIndex(Code->GetIndex());
    TPopupListboxWub* list = nullptr;
    if (c.InTitles) {
      PressKey('T', MK_CONTROL);
      list = Grid->FilterDropDownList();
    } else {
      list = DropDownFilterList(Code);
    }
    Pump();
    ASSERT_TRUE(list && list->GetVisible());
    c.Choose(list);
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(other);
  }
}

}  // namespace
