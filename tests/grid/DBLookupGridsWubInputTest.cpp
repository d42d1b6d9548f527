// The lookup grid's input through the input simulator: keys moving the selection and onto the
// special row, typed characters searching the list field, the mouse picking and dragging past the
// list, the wheel.

#include <gtest/gtest.h>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/grid/LookupGridFixture.h"
#include "tests/grid/MemTableWubQuery.h"

namespace {

class DBLookupGridsWubInputTest : public LookupGridFormTest {
protected:
  TDBLookupGridWub* Grid = nullptr;

  // The grid over the lines' company, focused, with the special row "(none)" standing for Null.
  void ShowGrid(bool SpecialRow, Integer Rows = 5) {
    OpenLines(true);
    Grid = MakeLookupGrid<TDBLookupGridWub>(Rows);
    if (SpecialRow) {
      Grid->GetSpecRow()->SetCellsText("(none)");
      Grid->GetSpecRow()->SetVisible(true);
    }
    Show();
    Grid->SetFocus();
    PumpMessages();
  }
};

TEST_F(DBLookupGridsWubInputTest, ArrowsMoveTheSelectionAndWriteTheKey) {
  ShowGrid(false);
  PressKey(VK_DOWN);
  EXPECT_EQ(Code(), "C2");
  PressKey(VK_DOWN);
  EXPECT_EQ(Code(), "C3");
  PressKey(VK_UP);
  EXPECT_EQ(Code(), "C2");
  PressKey(VK_END);
  EXPECT_EQ(Code(), "C10");
  PressKey(VK_HOME);
  EXPECT_EQ(Code(), "C1");
  PressKey(VK_NEXT);
  EXPECT_EQ(Code(), "C6") << "a page is the rows shown";
  PressKey(VK_PRIOR);
  EXPECT_EQ(Code(), "C1");
  EXPECT_EQ(Grid->GetSelectedText(), "Acme");
}

TEST_F(DBLookupGridsWubInputTest, UpFromTheFirstRecordSelectsTheSpecialRowAndDownLeavesIt) {
  ShowGrid(true);
  ASSERT_EQ(Code(), "C1");
  PressKey(VK_UP);
  EXPECT_TRUE(Grid->GetSpecRow()->GetSelected());
  EXPECT_TRUE(Lines->FieldByName("code")->IsNull()) << "the special row's value, Null, is written";
  EXPECT_EQ(Grid->GetSelectedText(), "(none)");
  PressKey(VK_UP);
  EXPECT_TRUE(Grid->GetSpecRow()->GetSelected()) << "nothing lies above the special row";
  PressKey(VK_DOWN);
  EXPECT_FALSE(Grid->GetSpecRow()->GetSelected());
  EXPECT_EQ(Code(), "C1");
}

TEST_F(DBLookupGridsWubInputTest, AReadOnlyGridMovesNothing) {
  ShowGrid(false);
  Grid->SetReadOnly(true);
  PressKey(VK_DOWN);
  EXPECT_EQ(Code(), "C1");
  EXPECT_EQ(Lines->GetState(), dsBrowse);
}

TEST_F(DBLookupGridsWubInputTest, TypedCharactersSearchTheListFieldWithinTwoSeconds) {
  ShowGrid(false);
  TypeText("b");
  EXPECT_EQ(Code(), "C2");
  EXPECT_EQ(Grid->GetSearchText(), "b");
  PumpFor(1500);
  TypeText("o");
  EXPECT_EQ(Code(), "C3") << "b then o within 2 s searches bo";
  EXPECT_EQ(Grid->GetSearchText(), "bo");
  PumpFor(2500);
  TypeText("d");
  EXPECT_EQ(Code(), "C5") << "after a pause d alone";
  EXPECT_EQ(Grid->GetSearchText(), "d");
  TypeText("x");
  EXPECT_EQ(Code(), "C5") << "an unmatched character moves nothing";
  EXPECT_EQ(Grid->GetSearchText(), "d");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Grid->GetSearchText(), "");
}

// The search swallows only what the list dataset raises: a key the data field refuses is reported
// once and the selection stays; the character still counts for the search.
TEST_F(DBLookupGridsWubInputTest, AKeyTheDataFieldRefusesIsReportedBySearchAsByTheArrows) {
  ShowGrid(false);
  Lines->FieldByName("code")->SetOnValidate(TFieldNotifyEvent::FromFunction([](TField* Field) {
    if (Field->GetAsString() == "C2") throw EDatabaseError("C2 is retired");
  }));
  TypeText("b");
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "C2 is retired.");
  EXPECT_EQ(Code(), "C1");
  EXPECT_EQ(Grid->GetSearchText(), "b");
  EXPECT_EQ(Grid->GetSelectedText(), "Acme");
  TypeText("o");
  EXPECT_EQ(Code(), "C3");
  EXPECT_EQ(Grid->GetSearchText(), "bo");
  EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(DBLookupGridsWubInputTest, TheSearchTextTakesAtMostThirtyTwoCharacters) {
  AddCompany("Z", String(40, 'z'));
  ShowGrid(false);
  TypeText(String(32, 'z'));
  EXPECT_EQ(Code(), "Z");
  EXPECT_EQ(Grid->GetSearchText(), String(32, 'z'));
  TypeText("z");
  EXPECT_EQ(Grid->GetSearchText(), String(32, 'z'));
}

// A character beyond the basic plane arrives as two messages; the search takes it whole, and a
// Chinese name is found by its first character.
TEST_F(DBLookupGridsWubInputTest, TheSearchTakesWholeCharacters) {
  AddCompany("U1", "上海精工");
  AddCompany("U2",
             "\xF0\xA0\x80\x80"
             "工坊");
  ShowGrid(false);
  TypeText("上");
  EXPECT_EQ(Code(), "U1");
  EXPECT_EQ(Grid->GetSearchText(), "上");
  PumpFor(2500);
  TypeText("\xF0\xA0\x80\x80");
  EXPECT_EQ(Code(), "U2");
  EXPECT_EQ(Grid->GetSearchText(), "\xF0\xA0\x80\x80");
  TypeText("工");
  EXPECT_EQ(Grid->GetSearchText(),
            "\xF0\xA0\x80\x80"
            "工");
  EXPECT_EQ(Utf8Length(Grid->GetSearchText()), 2u);
}

// A first half of a character alone is dropped: the character typed after it is searched as it
// was typed, and a WM_QUIT posted after it stays posted for the program's loop.
TEST_F(DBLookupGridsWubInputTest, AFirstHalfAloneLeavesWhatFollowsItAsTyped) {
  ShowGrid(false);
  const struct {
    const char* What;
    bool Quit;  // a WM_QUIT follows the first half instead of a character
    const char* Search;
    const char* Code;
  } cases[] = {
      {"a character after it", false, "b", "C2"},
      {"a quit after it", true, "", "C1"},
  };
  for (const auto& c : cases) {
    PressKey(VK_ESCAPE);
    PressKey(VK_HOME);
    PostMessage(Grid->GetHandle(), WM_CHAR, 0xD840, 0);
    if (c.Quit)
      PostQuitMessage(0xDE00);
    else
      PostMessage(Grid->GetHandle(), WM_CHAR, 'b', 0);
    PumpMessages();
    EXPECT_EQ(Grid->GetSearchText(), c.Search) << c.What;
    EXPECT_EQ(Code(), c.Code) << c.What;
    MSG quit{};
    EXPECT_EQ(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, c.Quit) << c.What;
    if (c.Quit) {
      EXPECT_EQ(quit.wParam, WPARAM(0xDE00)) << c.What;
    }
  }
}

TEST_F(DBLookupGridsWubInputTest, AClickPicksTheRecordUnderTheMouse) {
  ShowGrid(true);
  TPoint p = RowPoint(Grid, 2);
  ::Click(Grid->GetHandle(), p.X, p.Y);
  EXPECT_EQ(Code(), "C3");
  EXPECT_EQ(Grid->GetSelectedText(), "Bolt");
  TPoint spec = SpecRowPoint(Grid);
  ::Click(Grid->GetHandle(), spec.X, spec.Y);
  EXPECT_TRUE(Grid->GetSpecRow()->GetSelected());
  EXPECT_TRUE(Lines->FieldByName("code")->IsNull());
}

TEST_F(DBLookupGridsWubInputTest, DraggingBelowTheListScrollsItFasterFurtherAway) {
  ShowGrid(false, 3);
  TPoint p = RowPoint(Grid, 0);
  const Integer bottom = Grid->GetClientHeight();
  ::MouseDown(Grid->GetHandle(), p.X, p.Y);
  MoveMouse(Grid->GetHandle(), p.X, bottom + 3);
  EXPECT_EQ(Grid->GetTrackInterval(), 200 - 15 * 4);
  const String afterFirst = Code();
  PumpFor(200);
  EXPECT_GT(Code(), afterFirst) << "the timer scrolls on while the mouse stays below";
  MoveMouse(Grid->GetHandle(), p.X, bottom + 19);
  EXPECT_EQ(Grid->GetTrackInterval(), 0) << "max(0, 200 - 15 * 20)";
  MoveMouse(Grid->GetHandle(), p.X, p.Y);
  EXPECT_EQ(Grid->GetTrackInterval(), -1) << "inside the list the timer stops";
  ::MouseUp(Grid->GetHandle(), p.X, p.Y);
}

TEST_F(DBLookupGridsWubInputTest, ALineDownScrollsTheListWithoutSelecting) {
  ShowGrid(false, 3);
  Grid->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(CurrentCode(), "C4") << "the record after the three shown";
  Grid->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(CurrentCode(), "C5");
  Grid->Perform(WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(CurrentCode(), "C2") << "the record before the three shown (C3 to C5)";
  Grid->Perform(WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(CurrentCode(), "C10");
  EXPECT_EQ(Code(), "C1") << "the selection stays";
}

TEST_F(DBLookupGridsWubInputTest, TheWheelMovesTheListByLines) {
  ShowGrid(false, 3);
  TPoint p = RowPoint(Grid, 1);
  MoveMouse(Grid->GetHandle(), p.X, p.Y);
  Wheel(-1);
  EXPECT_EQ(CurrentCode(), "C4") << "towards the user: a line down";
  Wheel(1);
  EXPECT_EQ(CurrentCode(), "C1");
}

TEST_F(DBLookupGridsWubInputTest, ADoubleClickOnTheChosenRecordIsTold) {
  ShowGrid(false);
  int doubleClicks = 0;
  Grid->SetOnDblClick(TNotifyEvent::FromFunction([&](TObject*) { ++doubleClicks; }));
  TPoint p = RowPoint(Grid, 0);
  DoubleClick(Grid->GetHandle(), p.X, p.Y);
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(Code(), "C1");
}

TEST_F(DBLookupGridsWubInputTest, TheGridWantsArrowsAndCharactersAndTakesTheFocusForItsField) {
  ShowGrid(false);
  EXPECT_EQ(SendMessage(Grid->GetHandle(), WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS));
  auto* other = Make<TEdit>("Other", Form, TRect(220, 10, 300, 31));
  other->SetFocus();
  CompanyField->FocusControl();
  EXPECT_EQ(GetFocus(), Grid->GetHandle()) << "the data field's control is the grid";
}

TEST_F(DBLookupGridsWubInputTest, TheScrollBarCoversTheListsRecordsAndItsThumbMovesThem) {
  ShowGrid(false, 3);
  auto bar = [&] {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(Grid->GetHandle(), SB_VERT, &info);
    return info;
  };
  EXPECT_EQ(bar().nMin, 0);
  EXPECT_EQ(bar().nMax, 9) << "one place per company";
  EXPECT_EQ(bar().nPage, 3u) << "a page is the rows shown";
  EXPECT_EQ(bar().nPos, 0);
  Grid->Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0);
  EXPECT_EQ(bar().nPos, 5) << "the first record shown is the sixth";
  Grid->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(bar().nPos, 7) << "the last page";
  EXPECT_EQ(Code(), "C1") << "scrolling chooses nothing";
}

// A list whose columns fit its width: a column the person sizes by its title border keeps the
// width the mouse gave it, and the list grows or shrinks with its columns instead of squeezing
// them back; the widths stay the columns' shares when the list is sized later. A column dragged
// past its own left edge keeps one pixel.
TEST_F(DBLookupGridsWubInputTest, SizingAFittedColumnMakesTheListFollowItsColumns) {
  OpenCompanies();
  Grid = Make<TDBLookupGridWub>("Lookup", Form, TRect(10, 10, 210, 150));
  Grid->SetListSource(CompanySource);
  Grid->SetKeyField("code");
  Grid->SetListField("name;code");
  Grid->SetLookupOptions({dlgColLinesWub, dlgColumnResizeWub});
  Grid->SetShowTitles(true);
  Show();
  Grid->SetAutoFitColWidths(true);
  TColumnWub* name = Grid->GetColumns()->GetItem(0);
  TColumnWub* code = Grid->GetColumns()->GetItem(1);
  const Integer nameWidth = name->GetWidth(), codeWidth = code->GetWidth();
  auto border = [&] {
    TRect title = Grid->CellRect(Grid->DataToRawColumn(0), 0);
    return TPoint(title.Right, (title.Top + title.Bottom) / 2);
  };
  struct Case {
    Integer By, NameWidth;
  };
  for (const Case& c : {Case{20, nameWidth + 20}, Case{-20, nameWidth}, Case{-nameWidth - 30, 1}}) {
    const TPoint from = border();
    ::Drag(Grid->GetHandle(), from, TPoint(from.X + c.By, from.Y));
    EXPECT_EQ(name->GetWidth(), c.NameWidth) << "dragged by " << c.By;
    EXPECT_EQ(code->GetWidth(), codeWidth) << "the other column keeps its width";
    EXPECT_EQ(Grid->GetClientWidth(), name->GetWidth() + code->GetWidth() + 2 * Grid->GetGridLineWidth())
        << "the list follows its columns";
    EXPECT_EQ(name->GetAutoFitBaseWidth(), c.NameWidth) << "what the person gave is the column's share";
  }
  Grid->SetClientWidth(2 * Grid->TotalColumnsWidth());
  EXPECT_LT(name->GetWidth(), 4) << "the wider list shares its width by the columns' new widths";
}

// The companies as an in-memory table: every company has a row of its own.
class DBLookupGridsWubMemTableTest : public LookupGridFormTest {
protected:
  TDBLookupGridWub* Grid = nullptr;

  // Five rows over the first order line, whose company is Key.
  void ShowGrid(const char* Key) {
    auto* table = Orders.Own(new TMemTableWubQuery(nullptr));
    table->SetConnection(Orders.GetConnection());
    table->SetCursorType(ctStatic);
    table->GetSQL()->SetText("SELECT code, name FROM companies ORDER BY rowid");
    table->Open();
    Companies = table;
    CompanySource->SetDataSet(table);
    OpenLines(true);
    Lines->Edit();
    Lines->FieldByName("code")->SetAsString(Key);
    Lines->Post();
    Grid = MakeLookupGrid<TDBLookupGridWub>(5);
    Grid->SetAutoFitColWidths(true);  // no horizontal bar: the five rows show whole
    Show();
    Grid->SetFocus();
    PumpMessages();
  }
  Integer Row() const { return Grid->TCustomGridWub::GetRow() - Grid->GetFixedRowCount(); }
  Integer Top() const { return Grid->GetTopRow() - Grid->GetFixedRowCount(); }
  SCROLLINFO Bar() const {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(Grid->GetHandle(), SB_VERT, &info);
    return info;
  }
};

TEST_F(DBLookupGridsWubMemTableTest, TheKeysRecordIsTheCurrentRowScrolledToTheMiddle) {
  ShowGrid("C1");
  struct Case {
    const char* key;
    Integer row, top;
  };
  for (const Case& c : {Case{"C5", 4, 2}, Case{"C9", 8, 5}, Case{"C2", 1, 0}}) {  // the last five rows show C9
    SCOPED_TRACE(c.key);
    Lines->Edit();
    Lines->FieldByName("code")->SetAsString(c.key);
    Lines->Post();
    ASSERT_TRUE(Grid->HasMemTable());
    EXPECT_EQ(Grid->TCustomGridWub::GetRowCount() - Grid->GetFixedRowCount(), 10) << "a row per company";
    EXPECT_EQ(Row(), c.row);
    EXPECT_EQ(Top(), c.top);
    EXPECT_TRUE(Grid->HasDataLinkRow());
    EXPECT_EQ(Grid->GetListRecordCount(), 10);
    EXPECT_EQ(Grid->GetListRecordIndex(), c.row);
    EXPECT_EQ(Bar().nMin, 1);
    EXPECT_EQ(Bar().nMax, 10);
    EXPECT_EQ(Bar().nPage, 5u);
    EXPECT_EQ(Bar().nPos, c.top + 1);
  }
}

TEST_F(DBLookupGridsWubMemTableTest, KeysClicksTheBarAndTheWheelWorkOnTheTablesRows) {
  ShowGrid("C5");
  PressKey(VK_DOWN);
  EXPECT_EQ(Code(), "C6");
  EXPECT_EQ(Row(), 5);
  PressKey(VK_NEXT);
  EXPECT_EQ(Code(), "C10") << "a page on, as far as the list goes";
  EXPECT_EQ(Row(), 9);
  Grid->Perform(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(Top(), 0) << "the bar scrolls the rows";
  EXPECT_EQ(Code(), "C10") << "and chooses nothing";
  TRect second = Grid->CellRect(Grid->GetFixedCols(), Grid->GetTopRow() + 1);
  ::Click(Grid->GetHandle(), second.Left + 5, (second.Top + second.Bottom) / 2);
  EXPECT_EQ(Code(), "C2") << "the row clicked";
  EXPECT_EQ(Row(), 1);
  TPoint p = RowPoint(Grid, 2);
  MoveMouse(Grid->GetHandle(), p.X, p.Y);
  Wheel(-1);
  EXPECT_EQ(Top(), 1) << "the wheel scrolls the rows";
  EXPECT_EQ(CurrentCode(), "C2") << "without moving the list";
}

}  // namespace
