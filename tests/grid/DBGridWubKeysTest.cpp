// The data grid under the input simulator's keys: records move through the dataset, columns skip
// the hidden ones, Shift stretches a record selection, Tab walks the input columns, Down appends,
// Ctrl+Delete asks and deletes, Space steps a check box; and the rules that decide when typing
// edits a cell.

#include <gtest/gtest.h>

#include "platform/testing/TestInput.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubSelection.h"

namespace {

// The editing rules are the grid's answers to its in-place editor.
class TKeysProbeGrid : public TDBGridWub {
public:
  using TCustomDBGridWub::CanEditModify;
  using TCustomDBGridWub::CanEditShow;
  using TCustomDBGridWub::GetEditLimit;
  using TDBGridWub::TDBGridWub;
};

class DBGridWubKeysTest : public GridColumnsFormTest {
protected:
  void SetUp() override {
    GridColumnsFormTest::SetUp();
    OpenWithColumns(20);
  }

  void Press(int Key, UINT Modifiers = 0) {
    Grid->SetFocus();
    PressKey(Key, Modifiers);
  }
  Integer RecNo() { return Query->GetRecNo(); }
  // The next message dialog is answered with Key; the questions asked are counted.
  void AnswerDialog(TDialogScript& Script, int Key) {
    Script.Answer([this, Key](HWND) {
      ++Asked;
      InjectKeyPress(Key);
    });
  }
  Integer Asked = 0;
  Integer SelectedCount() { return Grid->GetSelectedRows()->GetCount(); }
  void MultiSelectRows() { Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect, dgRowSelect}); }
};

TEST_F(DBGridWubKeysTest, ArrowsAndPagesMoveThroughTheRecords) {
  Show();
  Press(VK_DOWN);
  Press(VK_DOWN);
  EXPECT_EQ(RecNo(), 3);
  Press(VK_UP);
  EXPECT_EQ(RecNo(), 2);
  const Integer page = Grid->GetVisibleRowCount();
  ASSERT_GT(page, 1);
  Press(VK_NEXT);
  EXPECT_EQ(RecNo(), 2 + page);
  Press(VK_PRIOR);
  EXPECT_EQ(RecNo(), 2);
  Press(VK_END, MK_CONTROL);
  EXPECT_EQ(RecNo(), 20);
  EXPECT_EQ(Grid->GetRow(), Grid->GetFixedRowCount() + Grid->GetDataLink()->GetActiveRecord());
  Press(VK_HOME, MK_CONTROL);
  EXPECT_EQ(RecNo(), 1);
  EXPECT_EQ(Query->GetState(), dsBrowse) << "no key here appends";
}

TEST_F(DBGridWubKeysTest, DownOnTheLastRecordAppendsOnceAndAnUntouchedNewRecordIsDroppedGoingUp) {
  Show();
  Press(VK_END, MK_CONTROL);
  Press(VK_DOWN);
  EXPECT_EQ(Query->GetState(), dsInsert);
  Press(VK_DOWN);
  EXPECT_EQ(Query->GetState(), dsInsert) << "Down on the untouched new record does nothing";
  Press(VK_UP);
  EXPECT_EQ(Query->GetState(), dsBrowse);
  EXPECT_EQ(Query->GetRecordCount(), 20);
  Grid->SetAllowedOperations(Grid->GetAllowedOperations() - TDBGridWubAllowedOperations{alopAppendWub});
  Press(VK_DOWN);
  EXPECT_EQ(Query->GetState(), dsBrowse) << "appending is not allowed";
}

TEST_F(DBGridWubKeysTest, ColumnKeysSkipHiddenColumns) {
  Name->SetVisible(false);
  Show();
  ASSERT_EQ(Grid->GetSelectedIndex(), 0);
  Press(VK_RIGHT);
  EXPECT_EQ(Grid->GetSelectedIndex(), 2) << "past the hidden name";
  Press(VK_RIGHT);
  EXPECT_EQ(Grid->GetSelectedIndex(), 2) << "nothing further right";
  Press(VK_LEFT);
  EXPECT_EQ(Grid->GetSelectedIndex(), 0);
  Press(VK_END);
  EXPECT_EQ(Grid->GetSelectedIndex(), 2);
  Press(VK_LEFT, MK_CONTROL);
  EXPECT_EQ(Grid->GetSelectedIndex(), 0);
  EXPECT_EQ(RecNo(), 1) << "column keys leave the record";
}

TEST_F(DBGridWubKeysTest, ColumnChangesAreAnnouncedAndMayBeRefused) {
  Show();
  std::vector<String> seen;
  Grid->SetOnColExit(TNotifyEvent::FromFunction([&](TObject*) { seen.push_back("exit"); }));
  Grid->SetOnColEnter(TNotifyEvent::FromFunction([&](TObject*) { seen.push_back("enter"); }));
  Press(VK_RIGHT);
  EXPECT_EQ(seen, (std::vector<String>{"exit", "enter"}));
  // A handler that moves the column itself decides where it goes.
  Grid->SetOnColExit(TNotifyEvent::FromFunction([&](TObject*) { Grid->SetSelectedIndex(0); }));
  Press(VK_RIGHT);
  EXPECT_EQ(Grid->GetSelectedIndex(), 0);
}

// A handler that leaves for another column through the grid's own navigation gets there, and that
// column is entered; the exit is announced once.
TEST_F(DBGridWubKeysTest, AColumnExitHandlerMayChooseTheColumnEntered) {
  Show();
  std::vector<String> seen;
  Grid->SetOnColExit(TNotifyEvent::FromFunction([&](TObject*) {
    seen.push_back("exit");
    Grid->FocusField(Qty->GetField());
  }));
  Grid->SetOnColEnter(TNotifyEvent::FromFunction(
      [&](TObject*) { seen.push_back("enter " + Grid->GetSelectedField()->GetFieldName()); }));
  Press(VK_RIGHT);
  EXPECT_EQ(Grid->GetSelectedIndex(), Qty->GetIndex());
  EXPECT_EQ(seen, (std::vector<String>{"exit", "enter qty"}));
}

TEST_F(DBGridWubKeysTest, TabWalksTheInputColumnsIntoTheNextRecord) {
  Show();
  Press(VK_TAB);
  EXPECT_EQ(Grid->GetSelectedIndex(), 1);
  Press(VK_TAB);
  Press(VK_TAB);
  EXPECT_EQ(Grid->GetSelectedIndex(), 0);
  EXPECT_EQ(RecNo(), 2);
  Press(VK_TAB, MK_SHIFT);
  EXPECT_EQ(Grid->GetSelectedIndex(), 2);
  EXPECT_EQ(RecNo(), 1);
  // Enter behaves as Tab with dghEnterAsTab, and no editor opens.
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghEnterAsTab});
  Press(VK_RETURN);
  EXPECT_EQ(Grid->GetSelectedIndex(), 0);
  EXPECT_EQ(RecNo(), 2);
  EXPECT_FALSE(Grid->GetEditorMode());
}

TEST_F(DBGridWubKeysTest, ShiftArrowsSelectRecordsAndTakeThemBackTowardsTheAnchor) {
  MultiSelectRows();
  Show();
  Press(VK_DOWN, MK_SHIFT);
  Press(VK_DOWN, MK_SHIFT);
  EXPECT_EQ(SelectedCount(), 3);
  EXPECT_EQ(RecNo(), 3);
  Press(VK_UP, MK_SHIFT);
  EXPECT_EQ(SelectedCount(), 2) << "the row left on the way back is deselected";
  EXPECT_TRUE(Grid->GetSelectedRows()->IsCurrentRowSelected());
  EXPECT_EQ(Grid->GetSelection()->GetSelectionType(), gstRecordBookmarks);
  Press(VK_DOWN);
  EXPECT_EQ(SelectedCount(), 0) << "a plain move clears the selection (dghClearSelection)";
  Press(VK_END, MK_CONTROL | MK_SHIFT);
  EXPECT_EQ(SelectedCount(), 20 - 3 + 1) << "from the third record to the last";
}

TEST_F(DBGridWubKeysTest, WithoutClearSelectionRowsPassedOverTakeTheAnchorsOppositeState) {
  MultiSelectRows();
  Grid->SetOptionsWub(Grid->GetOptionsWub() - TDBGridWubOptions{dghClearSelection});
  Show();
  Query->MoveBy(1);
  Grid->GetSelectedRows()->SelectCurrentRow(true);
  Query->First();
  // The anchor (record 1) was not selected: passing rows selects them, record 2 included.
  Press(VK_DOWN, MK_SHIFT);
  Press(VK_DOWN, MK_SHIFT);
  EXPECT_EQ(SelectedCount(), 3);
  Press(VK_UP);
  EXPECT_EQ(SelectedCount(), 3) << "without dghClearSelection a plain move keeps the selection";
}

TEST_F(DBGridWubKeysTest, ShiftArrowsStretchARectangleInACellGrid) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Show();
  Press(VK_DOWN, MK_SHIFT);
  Press(VK_RIGHT, MK_SHIFT);
  TDBGridWubSelection* selection = Grid->GetSelection();
  ASSERT_EQ(selection->GetSelectionType(), gstRectangle);
  EXPECT_EQ(selection->GetRect()->GetLeftmostCol(), 0);
  EXPECT_EQ(selection->GetRect()->GetRightmostCol(), 1);
  EXPECT_EQ(RecNo(), 2);
  Query->First();
  EXPECT_EQ(selection->GetRect()->GetFirstRow(), Query->GetBookmark());
  Press(VK_DOWN);
  EXPECT_EQ(selection->GetSelectionType(), gstNon);
}

TEST_F(DBGridWubKeysTest, CtrlDeleteAsksAndDeletesTheSelectedRecordsOrTheCurrentOne) {
  MultiSelectRows();
  Show();
  Press(VK_DOWN, MK_SHIFT);
  Press(VK_DOWN, MK_SHIFT);
  ASSERT_EQ(SelectedCount(), 3);
  TDialogScript script;
  AnswerDialog(script, VK_RETURN);
  AnswerDialog(script, VK_RETURN);
  Press(VK_DELETE, MK_CONTROL);
  EXPECT_EQ(Query->GetRecordCount(), 17);
  Press(VK_DELETE, MK_CONTROL);
  EXPECT_EQ(Query->GetRecordCount(), 16);
  EXPECT_EQ(Asked, 2);
  AnswerDialog(script, VK_ESCAPE);
  Press(VK_DELETE, MK_CONTROL);
  EXPECT_EQ(Query->GetRecordCount(), 16) << "a refused question deletes nothing";
  Grid->SetReadOnly(true);
  Press(VK_DELETE, MK_CONTROL);
  EXPECT_EQ(Query->GetRecordCount(), 16) << "a read-only grid deletes nothing";
  EXPECT_TRUE(script.GetFailures().empty());
}

// A record selected while it was being inserted, whose insert was then cancelled, used to stay
// listed: the next deletion of the selected records stopped at it with "Record not found".
TEST_F(DBGridWubKeysTest, ACancelledInsertLeavesNoSelectedRecord) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Show();
  auto ctrlClickIndicator = [&](Integer Row) {
    TRect cell = Grid->CellRect(0, Row);
    ::Click(Grid->GetHandle(), cell.Left + 3, cell.Top + 3, TTestButton::Left, MK_CONTROL);
  };
  for (bool cancelledByCode : {false, true}) {
    SCOPED_TRACE(cancelledByCode ? "cancelled by code" : "cancelled by the click on another record");
    Press(VK_HOME, MK_CONTROL);
    Press(VK_DOWN);
    const Integer records = Query->GetRecordCount();
    Press(VK_INSERT);
    ASSERT_EQ(Query->GetState(), dsInsert);
    ctrlClickIndicator(Grid->GetRow());
    ASSERT_EQ(SelectedCount(), 1) << "the new record";
    if (cancelledByCode) Query->Cancel();
    ctrlClickIndicator(Grid->GetFixedRowCount());
    EXPECT_EQ(Query->GetState(), dsBrowse);
    EXPECT_EQ(Query->GetRecordCount(), records);
    EXPECT_EQ(SelectedCount(), 1) << "only the first record";
    TDialogScript script;
    AnswerDialog(script, VK_RETURN);
    Press(VK_DELETE, MK_CONTROL);
    EXPECT_EQ(Query->GetRecordCount(), records - 1) << "the selected record is deleted";
    EXPECT_EQ(SelectedCount(), 0);
    EXPECT_TRUE(script.GetFailures().empty());
  }
}

TEST_F(DBGridWubKeysTest, SpaceStepsACheckBoxAndDeleteEmptiesIt) {
  TColumnWub* settled = AddColumn("settled", 40);
  settled->SetCheckboxes(true);
  Show();
  Grid->SetSelectedIndex(settled->GetIndex());
  TField* field = Query->FieldByName("settled");
  const Integer before = settled->GetCheckboxState();
  Press(VK_SPACE);
  const Integer after = settled->GetCheckboxState();
  EXPECT_EQ(after, before == kCheckboxCheckedWub ? kCheckboxUncheckedWub : kCheckboxCheckedWub);
  Press(VK_SPACE, MK_SHIFT);
  EXPECT_NE(settled->GetCheckboxState(), after);
  EXPECT_FALSE(Grid->GetEditorMode()) << "Space steps instead of editing";
  Press(VK_DELETE);
  EXPECT_TRUE(field->IsNull());
}

TEST_F(DBGridWubKeysTest, EscCancelsTheEditAndClearsTheSelection) {
  MultiSelectRows();
  Show();
  Press(VK_DOWN, MK_SHIFT);
  Query->Edit();
  Query->FieldByName("name")->SetAsString("changed");
  Press(VK_ESCAPE);
  EXPECT_EQ(Query->GetState(), dsBrowse);
  EXPECT_NE(Query->FieldByName("name")->GetAsString(), "changed");
  EXPECT_EQ(SelectedCount(), 0);
  EXPECT_EQ(Grid->GetSelection()->GetSelectionType(), gstNon);
}

TEST_F(DBGridWubKeysTest, InsertAddsARecordWhereAllowed) {
  Show();
  Press(VK_INSERT);
  EXPECT_EQ(Query->GetState(), dsInsert);
  Press(VK_ESCAPE);
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgEditing});
  Press(VK_INSERT);
  EXPECT_EQ(Query->GetState(), dsBrowse);
}

class DBGridWubEditRulesTest : public GridFormTest {
protected:
  TKeysProbeGrid* Probe = nullptr;
  void SetUp() override {
    GridFormTest::SetUp();
    Probe = Make<TKeysProbeGrid>("Probe", Form, TRect(0, 0, 320, 200));
    delete Grid;
    Grid = Probe;
  }
};

TEST_F(DBGridWubEditRulesTest, EditLimitIsTheStringFieldsSizeUnlessAKeyListStandsForTheValue) {
  TColumnWub* code = AddColumn("code");
  TColumnWub* qty = AddColumn("qty");
  OpenLines(2);
  Show();
  struct Case {
    TColumnWub* column;
    bool keyList;
    Integer limit;
  };
  for (Case c : {Case{code, false, 12}, Case{qty, false, 0}, Case{code, true, 0}}) {
    if (c.keyList) c.column->GetKeyList()->Add("x");
    Probe->SetSelectedIndex(c.column->GetIndex());
    EXPECT_EQ(Probe->GetEditLimit(), c.limit) << c.column->GetFieldName() << " " << c.keyList;
  }
}

TEST_F(DBGridWubEditRulesTest, ACheckBoxOrAReadOnlyGridIsNeverModifiedByTyping) {
  TColumnWub* name = AddColumn("name");
  TColumnWub* settled = AddColumn("settled");
  settled->SetCheckboxes(true);
  OpenLines(2);
  Show();
  Probe->SetSelectedIndex(settled->GetIndex());
  EXPECT_FALSE(Probe->CanEditModify());
  EXPECT_EQ(Query->GetState(), dsBrowse);
  Probe->SetSelectedIndex(name->GetIndex());
  Probe->SetReadOnly(true);
  EXPECT_FALSE(Probe->CanEditModify());
  Probe->SetReadOnly(false);
  EXPECT_TRUE(Probe->CanEditModify());
  EXPECT_EQ(Query->GetState(), dsEdit) << "the answer starts the edit";
}

TEST_F(DBGridWubEditRulesTest, NoEditorWhileARectangleIsSelected) {
  AddColumn("code");
  AddColumn("name");
  OpenLines(3);
  Probe->SetOptions(Probe->GetOptions() + TDBGridOptions{dgMultiSelect});
  Show();
  Probe->SetFocus();
  PressKey(VK_F2);
  EXPECT_TRUE(Probe->CanEditShow());
  PressKey(VK_ESCAPE);
  PressKey(VK_RIGHT, MK_SHIFT);
  ASSERT_EQ(Probe->GetSelection()->GetSelectionType(), gstRectangle);
  EXPECT_FALSE(Probe->CanEditShow());
}

}  // namespace

namespace {

// A grid whose dataset the form frees in one of the dataset's handlers.
class DBGridWubFreedDataSetTest : public GridColumnsFormTest {};

// A person's key, wheel or click runs a handler of the dataset that frees it (a form closing the
// data it shows): the grid lets go of it and takes the next key.
TEST_F(DBGridWubFreedDataSetTest, AHandlerThatFreesTheDataSetDuringAGridActionLeavesTheGridWorking) {
  Orders.AddLines(30);
  using TNotify = TDataSetNotifyEvent;
  using THook = void (TDataSet::*)(const TNotify&);
  struct TCase {
    const char* name;
    THook hook;
    std::function<void()> act;
  };
  TADOQuery* query = nullptr;
  TNotify freeQuery;
  auto press = [this](int Key, UINT Modifiers = 0) {
    Grid->SetFocus();
    PressKey(Key, Modifiers);
  };
  auto editThen = [&](int vk) {
    return [&, vk] {
      query->Edit();
      query->FieldByName("name")->SetAsString("typed");
      press(vk);
    };
  };
  auto clickRow = [this](Integer Row) {
    TRect cell = Grid->CellRect(Grid->GetFixedCols() + 1, Row);
    ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
  };
  const TCase cases[] = {
      {"Down", &TDataSet::SetBeforeScroll, [&] { press(VK_DOWN); }},
      {"Up", &TDataSet::SetBeforeScroll, [&] { press(VK_UP); }},
      {"Page Down", &TDataSet::SetBeforeScroll, [&] { press(VK_NEXT); }},
      {"Ctrl+End", &TDataSet::SetBeforeScroll, [&] { press(VK_END, MK_CONTROL); }},
      {"Ctrl+Home", &TDataSet::SetBeforeScroll, [&] { press(VK_HOME, MK_CONTROL); }},
      {"Shift+Down", &TDataSet::SetBeforeScroll, [&] { press(VK_DOWN, MK_SHIFT); }},
      {"the wheel", &TDataSet::SetBeforeScroll, [&] { Wheel(-1); }},
      {"a click on another record", &TDataSet::SetBeforeScroll, [&] { clickRow(Grid->GetFixedRowCount() + 4); }},
      {"Shift+Down choosing records", &TDataSet::SetBeforeScroll,
       [&] {
         Grid->SetOptions(Grid->GetOptions() << dgMultiSelect << dgRowSelect);
         press(VK_DOWN, MK_SHIFT);
       }},
      {"the scroll bar", &TDataSet::SetBeforeScroll,
       [&] { SendMessage(Grid->GetHandle(), WM_VSCROLL, SB_PAGEDOWN, 0); }},
      {"Down from an edited record", &TDataSet::SetBeforePost, editThen(VK_DOWN)},
      {"Esc in an edited record", &TDataSet::SetBeforeCancel, editThen(VK_ESCAPE)},
      {"Down on the last record appending", &TDataSet::SetBeforeInsert,
       [&] {
         press(VK_END, MK_CONTROL);
         press(VK_DOWN);
       }},
  };
  Code = AddColumn("code", 60);
  Name = AddColumn("name", 80);
  Show();
  const auto options = Grid->GetOptions();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Grid->SetOptions(options);
    query = new TADOQuery(Form);
    query->SetConnection(Orders.GetConnection());
    query->GetSQL()->SetText("SELECT id, code, name, qty FROM lines ORDER BY id");
    query->Open();
    query->Next();
    Source->SetDataSet(query);
    Grid->SetDataSource(Source);
    PumpMessages();
    bool freed = false;
    freeQuery = TNotify::FromFunction([&](TDataSet* d) {
      if (std::exchange(freed, true)) return;
      delete d;
    });
    (query->*c.hook)(freeQuery);
    c.act();
    ASSERT_TRUE(freed);
    EXPECT_EQ(Source->GetDataSet(), nullptr);
    EXPECT_FALSE(Grid->GetDataLink()->GetActive());
    press(VK_DOWN);
    Grid->Repaint();
    PumpMessages();
  }
}

}  // namespace
