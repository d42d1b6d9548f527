// The lookup grid's model: lookup mode from a single lookup data field, its refusals, the key
// value following the data record, picking records and the special row, the special row's cells,
// and the heights snapped to whole rows.

#include <gtest/gtest.h>

#include "platform/classes/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "tests/grid/LookupGridFixture.h"
#include "grid/data/DBGridWubScrollBars.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

class DBLookupGridsWubTest : public LookupGridFormTest {};

TEST_F(DBLookupGridsWubTest, ASingleLookupDataFieldGivesTheListKeyAndDisplayFields) {
  OpenLines(true);
  auto* grid = MakeLookupGrid<TDBLookupGridWub>();
  Show();
  EXPECT_TRUE(grid->IsLookupMode());
  EXPECT_EQ(grid->GetKeyField(), "code");
  ASSERT_NE(grid->GetListSource(), nullptr);
  EXPECT_EQ(grid->GetListSource()->GetDataSet(), Companies);
  ASSERT_NE(grid->GetListFieldObject(), nullptr);
  EXPECT_EQ(grid->GetListFieldObject()->GetFieldName(), "name");
  EXPECT_EQ(grid->GetKeyCarryNames(), "code");
  EXPECT_EQ(VarToStr(grid->GetKeyValue()), "C1");
  EXPECT_EQ(grid->GetSelectedText(), "Acme");
  EXPECT_EQ(CurrentCode(), "C1") << "the list stands on the key's record";
  Lines->Next();
  EXPECT_EQ(VarToStr(grid->GetKeyValue()), "C2") << "the key follows the data record";
  EXPECT_EQ(grid->GetSelectedText(), "Beta");
  EXPECT_EQ(CurrentCode(), "C2");
  EXPECT_TRUE(grid->HasDataLinkRow());
}

TEST_F(DBLookupGridsWubTest, ListSettingsAreRefusedInLookupModeAndInAControlGrid) {
  OpenLines(true);
  auto* grid = MakeLookupGrid<TDBLookupGridWub>();
  const char* byLookup = "Property already defined by lookup field";
  EXPECT_RAISES(grid->SetKeyField("name"), EDatabaseError, byLookup);
  EXPECT_RAISES(grid->SetListField("code"), EDatabaseError, byLookup);
  EXPECT_RAISES(grid->SetListSource(CompanySource), EDatabaseError, byLookup);
  EXPECT_EQ(grid->GetKeyField(), "code") << "nothing changed";

  auto* fixed = Make<TDBLookupGridWub>("Fixed", Form, TRect(0, 0, 100, 100));
  fixed->GetLookupDataLink()->SetDataSourceFixed(true);
  EXPECT_RAISES(fixed->SetKeyField("code"), EDatabaseError, "Operation not allowed in a DBCtrlGrid");
}

TEST_F(DBLookupGridsWubTest, ALinkFromTheListBackToTheDataIsRefused) {
  OpenLines(false);
  auto* grid = Make<TDBLookupGridWub>("Lookup", Form, TRect(0, 0, 200, 100));
  grid->SetListSource(LineSource);
  grid->SetKeyField("code");
  grid->SetDataSource(LineSource);
  EXPECT_RAISES(grid->SetDataField("code"), EDatabaseError, "Circular datalinks are not allowed");
}

TEST_F(DBLookupGridsWubTest, AnUnknownListFieldIsReportedWithTheGridsName) {
  OpenCompanies();
  auto* grid = Make<TDBLookupGridWub>("CompanyList", Form, TRect(0, 0, 200, 100));
  grid->SetListSource(CompanySource);
  grid->SetKeyField("code");
  EXPECT_RAISES(grid->SetListField("name;nosuch"), EDatabaseError, "Field 'CompanyList' not found");
  EXPECT_FALSE(grid->IsListActive());
  grid->SetListField("name");
  EXPECT_TRUE(grid->IsListActive());
}

TEST_F(DBLookupGridsWubTest, WithoutDataSourceTheKeyValueIsTheGridsOwn) {
  OpenCompanies();
  auto* grid = Make<TDBLookupGridWub>("Lookup", Form, TRect(0, 0, 200, 100));
  grid->SetListSource(CompanySource);
  grid->SetKeyField("code");
  grid->SetListField("name");
  EXPECT_FALSE(grid->IsLookupMode());
  Show();
  grid->SetKeyValue("C4");
  EXPECT_EQ(CurrentCode(), "C4");
  EXPECT_EQ(grid->GetSelectedText(), "Cobalt");
  grid->SetKeyValue("C99");
  EXPECT_EQ(grid->GetSelectedText(), "") << "a key outside the list names nothing";
  EXPECT_EQ(CurrentCode(), "C1") << "the list goes back to its first record";
}

TEST_F(DBLookupGridsWubTest, PickingARecordWritesItsKeyIntoTheDataField) {
  OpenLines(true);
  auto* grid = MakeLookupGrid<TDBLookupGridWub>();
  Show();
  Companies->Locate("code", "C3", {});
  grid->SelectCurrent();
  EXPECT_EQ(Lines->GetState(), dsEdit);
  EXPECT_EQ(Lines->FieldByName("code")->GetAsString(), "C3");
  EXPECT_EQ(VarToStr(grid->GetKeyValue()), "C3");
  EXPECT_EQ(grid->GetSelectedText(), "Bolt");
}

TEST_F(DBLookupGridsWubTest, AKeyOutsideTheListSelectsTheSpecialRowWhenAsked) {
  OpenLines(true);
  auto* grid = MakeLookupGrid<TDBLookupGridWub>();
  grid->GetSpecRow()->SetCellsText("(none);-");
  grid->GetSpecRow()->SetVisible(true);
  Show();
  Lines->Edit();
  Lines->FieldByName("code")->SetAsString("X9");
  EXPECT_TRUE(grid->GetSpecRow()->GetSelected());
  EXPECT_EQ(grid->GetSelectedText(), "(none)");

  grid->GetSpecRow()->SetShowIfNotInKeyList(false);
  Lines->FieldByName("code")->SetAsString("X8");
  EXPECT_FALSE(grid->GetSpecRow()->GetSelected()) << "only a key equal to the special row's value selects it";

  grid->GetSpecRow()->SetValue("X7");
  Lines->FieldByName("code")->SetAsString("X7");
  EXPECT_TRUE(grid->GetSpecRow()->GetSelected());
}

TEST_F(DBLookupGridsWubTest, SelectingTheSpecialRowWritesItsValue) {
  OpenLines(true);
  auto* grid = MakeLookupGrid<TDBLookupGridWub>();
  grid->GetSpecRow()->SetValue(Null());
  grid->GetSpecRow()->SetCellsText("(none)");
  grid->GetSpecRow()->SetVisible(true);
  Show();
  grid->SelectSpecRow();
  EXPECT_TRUE(Lines->FieldByName("code")->IsNull());
  EXPECT_TRUE(grid->GetSpecRow()->GetSelected());
  EXPECT_EQ(grid->GetSelectedText(), "(none)");
}

TEST_F(DBLookupGridsWubTest, SpecialCellsFollowTheSpecialRowUntilAssigned) {
  OpenLines(true);
  auto* grid = MakeLookupGrid<TDBLookupGridWub>();
  Show();
  grid->GetSpecRow()->SetCellsText("none;\"a;b\"");
  grid->GetSpecRow()->SetColor(clYellow);
  auto* column = dynamic_cast<TDBLookupGridColumnWub*>(grid->GetColumns()->GetItem(0));
  ASSERT_NE(column, nullptr);
  TGridColumnSpecCellWub* cell = column->GetSpecCell();
  EXPECT_EQ(cell->GetText(), "none");
  EXPECT_EQ(cell->GetColor(), clYellow);
  EXPECT_FALSE(cell->IsFontAssigned());
  cell->SetText("own");
  cell->SetColor(clRed);
  EXPECT_EQ(cell->GetText(), "own");
  EXPECT_EQ(cell->GetColor(), clRed);
  cell->GetFont()->SetSize(14);
  EXPECT_TRUE(cell->IsFontAssigned());

  TGridColumnSpecCellWub copy(column);
  copy.Assign(cell);
  EXPECT_EQ(copy.GetText(), "own");
  EXPECT_EQ(copy.GetFont()->GetSize(), 14);
}

// ---- sizes ----

struct RowCountCase {
  Integer Asked, Rows;
};

class LookupGridRowCountTest : public LookupGridFormTest, public ::testing::WithParamInterface<RowCountCase> {};

TEST_P(LookupGridRowCountTest, RowCountIsKeptWithinOneToAHundredAndShowsThatManyRecords) {
  for (int i = 11; i <= 120; ++i) AddCompany("K" + IntToStr(i), "Company " + IntToStr(i));
  OpenLines(true);
  auto* grid = MakeLookupGrid<TDBLookupGridWub>(GetParam().Asked);
  Show();
  EXPECT_EQ(grid->GetRowCount(), GetParam().Rows);
  EXPECT_EQ(grid->GetVisibleRowCount(), GetParam().Rows);
  EXPECT_EQ(grid->GetDataLink()->GetBufferCount(), GetParam().Rows);
}

INSTANTIATE_TEST_SUITE_P(Rows, LookupGridRowCountTest,
                         ::testing::Values(RowCountCase{0, 1}, RowCountCase{1, 1}, RowCountCase{7, 7},
                                           RowCountCase{100, 100}, RowCountCase{150, 100}));

TEST_F(DBLookupGridsWubTest, AHeightIsSnappedToWholeRowsUnderTheTitlesAndTheSpecialRow) {
  OpenLines(true);
  auto* grid = MakeLookupGrid<TDBLookupGridWub>(4);
  grid->SetShowTitles(true);
  grid->GetSpecRow()->SetVisible(true);
  Show();
  const Integer step = grid->ListRowHeight();
  const Integer fourRows = grid->GetHeight();
  grid->SetHeight(fourRows + step - 1);
  EXPECT_EQ(grid->GetHeight(), fourRows) << "part of a row is dropped";
  EXPECT_EQ(grid->GetRowCount(), 4);
  grid->SetHeight(fourRows + step);
  EXPECT_EQ(grid->GetRowCount(), 5);
  EXPECT_EQ(grid->GetVisibleRowCount(), 5);
  grid->SetHeight(3);
  EXPECT_EQ(grid->GetRowCount(), 1) << "never less than one row";
  EXPECT_EQ(grid->GetVisibleRowCount(), 1);
}

TEST_F(DBLookupGridsWubTest, TheSpecialRowTakesTheFilterRowsPlaceUnderTheTitles) {
  OpenLines(true);
  auto* grid = MakeLookupGrid<TDBLookupGridWub>(3);
  grid->SetShowTitles(true);
  Show();
  const Integer without = grid->GetHeight();
  grid->GetSpecRow()->SetVisible(true);
  EXPECT_EQ(grid->GetFilterRowCount(), 1);
  EXPECT_EQ(grid->GetFixedRowCount(), 2);
  EXPECT_EQ(grid->GetHeight(), without + grid->SpecRowHeight()) << "the records keep their rows";
  EXPECT_EQ(grid->GetVisibleRowCount(), 3);
}

TEST_F(DBLookupGridsWubTest, LookupOptionsChangeOnlyTheirGridOptions) {
  auto* grid = Make<TDBLookupGridWub>("Lookup", Form, TRect(0, 0, 200, 100));
  EXPECT_EQ(grid->GetOptions(), (TDBGridOptions{dgColLines, dgRowSelect}));
  grid->SetLookupOptions({dlgRowLinesWub, dlgColumnResizeWub, dlgAutoSortMarkingWub});
  EXPECT_EQ(grid->GetOptions(), (TDBGridOptions{dgRowLines, dgColumnResize, dgRowSelect}));
  EXPECT_TRUE(grid->GetOptionsWub().Contains(dghAutoSortMarking));
  EXPECT_TRUE(grid->GetOptionsWub().Contains(dghTraceColSizing));
}

TEST_F(DBLookupGridsWubTest, AutoFitListColumnsShareTheClientWidth) {
  OpenCompanies();
  auto* grid = Make<TDBLookupGridWub>("Lookup", Form, TRect(10, 10, 210, 150));
  grid->SetListSource(CompanySource);
  grid->SetKeyField("code");
  grid->SetListField("name;code");
  Show();
  grid->SetAutoFitColWidths(true);
  ASSERT_EQ(grid->GetVisibleColumns().GetCount(), 2);
  EXPECT_EQ(grid->TotalColumnsWidth(), grid->GetClientWidth());
  EXPECT_FALSE(GetWindowLong(grid->GetHandle(), GWL_STYLE) & WS_HSCROLL) << "no horizontal bar while they fit";
  const Integer nameShare = grid->GetColumns()->GetItem(0)->GetWidth();
  const Integer codeShare = grid->GetColumns()->GetItem(1)->GetWidth();
  auto shownWidth = [&] {
    return grid->GetColumns()->GetItem(0)->GetWidth() + grid->GetColumns()->GetItem(1)->GetWidth() +
           2 * grid->GetGridLineWidth();
  };
  grid->SetWidth(300);
  EXPECT_EQ(shownWidth(), grid->GetClientWidth()) << "a new width is shared again";
  EXPECT_GT(grid->GetColumns()->GetItem(0)->GetWidth(), nameShare);
  // Made narrower than the columns can share and wide again, the grid gives them their shares back.
  grid->SetWidth(8);
  grid->SetWidth(200);
  EXPECT_EQ(grid->GetColumns()->GetItem(0)->GetWidth(), nameShare);
  EXPECT_EQ(grid->GetColumns()->GetItem(1)->GetWidth(), codeShare);
  grid->SetAutoFitColWidths(false);
  EXPECT_EQ(grid->GetHorzScrollBar()->GetVisibleMode(), sbAutoShowWub) << "the bar's setting comes back";
}

TEST_F(DBLookupGridsWubTest, TheKeyRecordAndTheSelectedSpecialRowAreHighlighted) {
  OpenLines(true);
  auto* grid = MakeLookupGrid<TDBLookupGridWub>(4);
  grid->GetSpecRow()->SetCellsText("(none)");
  grid->GetSpecRow()->SetColor(clYellow);
  grid->GetSpecRow()->SetVisible(true);
  Show();
  auto pixelOfRow = [&](Integer Row) {
    TRect r = grid->CellRect(grid->GetFixedCols(), Row);
    return WindowPixel(grid->GetHandle(), r.Right - 3, (r.Top + r.Bottom) / 2);
  };
  const Integer spec = grid->GetTitleRowCount(), first = grid->GetFixedRowCount();
  EXPECT_EQ(pixelOfRow(spec), ColorPixel(clYellow));
  EXPECT_EQ(pixelOfRow(first), ColorPixel(clHighlight)) << "C1, the line's company";
  EXPECT_EQ(pixelOfRow(first + 1), ColorPixel(clWindow));
  grid->SelectSpecRow();
  PumpMessages();
  EXPECT_EQ(pixelOfRow(spec), ColorPixel(clHighlight));
  EXPECT_EQ(pixelOfRow(first), ColorPixel(clWindow));
}

TEST_F(DBLookupGridsWubTest, AStoredLookupGridReadsBackEqual) {
  RegisterDBLookupGridsWubClasses();
  std::unique_ptr<TDBLookupGridWub> grid(new TDBLookupGridWub(nullptr));
  grid->SetName("Lookup1");
  grid->SetKeyField("code");
  grid->SetListField("name");
  grid->SetRowCount(12);
  grid->SetLookupOptions({dlgRowLinesWub});
  grid->GetSpecRow()->SetCellsText("（无）");
  grid->GetSpecRow()->SetVisible(true);
  auto* column = static_cast<TDBLookupGridColumnWub*>(grid->GetColumns()->Add());
  column->SetFieldName("name");
  column->GetSpecCell()->SetText("—");
  String text = WriteComponentToText(grid.get());
  EXPECT_NE(text.find("RowCount = 12"), String::npos) << text;
  EXPECT_NE(text.find("SpecCell.Text"), String::npos) << text;
  EXPECT_EQ(text.find("SpecCell.Color"), String::npos) << "unassigned cell values are not written";
  std::unique_ptr<TComponent> copy(CreateComponentFromText(text, nullptr));
  auto* read = dynamic_cast<TDBLookupGridWub*>(copy.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetKeyField(), "code");
  EXPECT_EQ(read->GetLookupOptions(), TDBLookupGridWubOptions{dlgRowLinesWub});
  EXPECT_TRUE(read->GetSpecRow()->GetVisible());
  ASSERT_EQ(read->GetColumns()->GetCount(), 1);
  EXPECT_EQ(static_cast<TDBLookupGridColumnWub*>(read->GetColumns()->GetItem(0))->GetSpecCell()->GetText(), "—");
  EXPECT_EQ(WriteComponentToText(read), text);
}

TEST_F(DBLookupGridsWubTest, AMovedColumnTakesItsSpecialTextAndReordersTheListFields) {
  OpenCompanies();
  auto* grid = Make<TDBLookupGridWub>("Lookup", Form, TRect(10, 10, 210, 150));
  grid->SetListSource(CompanySource);
  grid->SetKeyField("code");
  grid->SetListField("name;code");
  grid->GetSpecRow()->SetCellsText("\"(none; empty)\";-");
  grid->GetSpecRow()->SetVisible(true);
  Show();
  grid->MoveColumn(0, 1);
  EXPECT_EQ(grid->GetColumns()->GetItem(0)->GetFieldName(), "code");
  EXPECT_EQ(grid->GetListField(), "code;name");
  EXPECT_EQ(grid->GetListFieldIndex(), 1) << "the list field index follows its column";
  ASSERT_NE(grid->GetListFieldObject(), nullptr);
  EXPECT_EQ(grid->GetListFieldObject()->GetFieldName(), "name");
  EXPECT_EQ(grid->GetSpecRow()->CellTextByIndex(0), "-");
  EXPECT_EQ(grid->GetSpecRow()->CellTextByIndex(1), "(none; empty)") << "quoted again where it needs it";
}

// The special row's cells travel with the user's own columns however a column moves, by the grid
// (as a title drag moves it) or by its index, to the first place and to the last; the list field
// stays what it was.
TEST_F(DBLookupGridsWubTest, ASpecialCellTravelsWithItsOwnColumnMovedAnyWay) {
  OpenCompanies();
  auto* grid = Make<TDBLookupGridWub>("Lookup", Form, TRect(10, 10, 210, 150));
  grid->SetListSource(CompanySource);
  grid->SetKeyField("code");
  grid->SetListField("name");
  for (const char* field : {"code", "name", "code"}) grid->GetColumns()->Add()->SetFieldName(field);
  grid->GetSpecRow()->SetCellsText("a;b;c");
  grid->GetSpecRow()->SetVisible(true);
  Show();
  struct Move {
    bool ByIndex;
    Integer From, To;
    const char* Cells;
  };
  for (const Move& m : {Move{true, 0, 2, "b;c;a"}, Move{true, 2, 0, "a;b;c"}, Move{false, 0, 2, "b;c;a"},
                        Move{true, 1, 0, "c;b;a"}, Move{false, 2, 0, "a;c;b"}}) {
    if (m.ByIndex)
      grid->GetColumns()->GetItem(m.From)->SetIndex(m.To);
    else
      grid->MoveColumn(grid->DataToRawColumn(m.From), grid->DataToRawColumn(m.To));
    String cells;
    for (Integer i = 0; i < 3; ++i) cells += (i > 0 ? ";" : "") + grid->GetSpecRow()->CellTextByIndex(i);
    EXPECT_EQ(cells, m.Cells) << (m.ByIndex ? "by index " : "by the grid ") << m.From << " to " << m.To;
    EXPECT_EQ(grid->GetListField(), "name");
  }
}

}  // namespace
