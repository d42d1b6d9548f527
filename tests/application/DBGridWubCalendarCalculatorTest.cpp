// The month calendar and the calculator dropped down from cells of the order form's line grid,
// over the program's own database, under a person's keys: the calendar opens on the cell's date
// (today for an empty cell) and keeps the time of day the field held; the calculator starts from
// the cell's number in the grid's look, takes the typed keys and gives its result to the cell, and
// a result that is no number changes nothing. Pictures of both in a cell, classic and flat.

#include <gtest/gtest.h>

#include "grid/base/CalculatorWub.h"
#include "grid/data/DBGridWubInplaceEdit.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TestInput.h"
#include "platform/windows/UxTheme.h"
#include "tests/Screenshots.h"
#include "tests/application/ApplicationGridFixture.h"

namespace {

class DBGridWubCalendarCalculatorTest : public ApplicationGridsTest {
protected:
  // The order form's columns 单价 (a float) and 收货日期 (a date and time).
  TColumnWub* Price = nullptr;
  TColumnWub* Received = nullptr;

  void SetUp() override {
    ApplicationGridsTest::SetUp();
    PlaceOrderFormGrid(8, 120, 980, 260);
    Price = Grid->GetColumns()->GetItem(4);
    Received = Grid->GetColumns()->GetItem(7);
    Price->SetButtonStyle(cbsDropDownWub);
    ASSERT_TRUE(Lines->Locate("零件图号", "A-100", {}));
  }
  // The editor open on Column's cell of the first line.
  TDBGridInplaceEdit* EditorOn(TColumnWub* Column) {
    Form->Show();
    Grid->SetFocus();
    Grid->SetSelectedIndex(Column->GetIndex());
    PressKey(VK_F2);
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
    EXPECT_NE(editor, nullptr);
    return editor;
  }
  // The same with its list dropped down by Alt+Down.
  TDBGridInplaceEdit* DropDownOn(TColumnWub* Column) {
    TDBGridInplaceEdit* editor = EditorOn(Column);
    if (!editor) return nullptr;
    PressKey(VK_DOWN, MK_ALT);
    EXPECT_TRUE(editor->IsListVisible());
    return editor;
  }
  void SetReceived(TDateTime Value) {
    Lines->Edit();
    Lines->FieldByName("收货日期")->SetAsDateTime(Value);
    Lines->Post();
  }
  TDateTime StoredReceived() { return Lines->FieldByName("收货日期")->GetAsDateTime(); }
};

// ==== The calendar =================================================================================

TEST_F(DBGridWubCalendarCalculatorTest, TheCalendarKeepsTheTimeOfDayTheFieldHeld) {
  SetReceived(EncodeDateTime(2023, 1, 1, 15, 30, 0, 0));
  TDBGridInplaceEdit* editor = DropDownOn(Received);
  ASSERT_NE(editor, nullptr);
  TPopupMonthCalendarWub* calendar = editor->GetMonthCalendar();
  ASSERT_EQ(editor->GetActiveList(), calendar);
  EXPECT_TRUE(calendar->GetVisible());
  EXPECT_EQ(calendar->GetDate(), EncodeDate(2023, 1, 1)) << "the cell's date";
  EXPECT_EQ(GetFocus(), editor->GetHandle()) << "the editor keeps the focus";
  for (int month = 0; month < 16; ++month) PressKey(VK_NEXT);
  EXPECT_EQ(calendar->GetDate(), EncodeDate(2024, 5, 1)) << "Page Down goes to the calendar";
  PressKey(VK_RETURN);
  EXPECT_FALSE(calendar->GetVisible());
  EXPECT_EQ(StoredReceived(), EncodeDateTime(2024, 5, 1, 15, 30, 0, 0)) << "the chosen day at 15:30";
  EXPECT_EQ(editor->GetText(), Lines->FieldByName("收货日期")->GetText()) << "the cell shows the new value";
  PressKey(VK_DOWN);
  EXPECT_EQ(Lines->GetState(), dsBrowse) << "posted on leaving the line";
  ASSERT_TRUE(Lines->Locate("零件图号", "A-100", {}));
  EXPECT_EQ(StoredReceived(), EncodeDateTime(2024, 5, 1, 15, 30, 0, 0));
}

TEST_F(DBGridWubCalendarCalculatorTest, TheCalendarKeysMoveItAndEscapeChangesNothing) {
  SetReceived(EncodeDateTime(2023, 1, 1, 15, 30, 0, 0));
  TDBGridInplaceEdit* editor = DropDownOn(Received);
  ASSERT_NE(editor, nullptr);
  TPopupMonthCalendarWub* calendar = editor->GetMonthCalendar();
  PressKey(VK_RIGHT);
  PressKey(VK_RIGHT);
  PressKey(VK_DOWN);
  EXPECT_EQ(calendar->GetDate(), EncodeDate(2023, 1, 10)) << "Left and Right go to the calendar too";
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(calendar->GetVisible());
  EXPECT_EQ(StoredReceived(), EncodeDateTime(2023, 1, 1, 15, 30, 0, 0));
  EXPECT_EQ(Lines->GetState(), dsBrowse);
}

TEST_F(DBGridWubCalendarCalculatorTest, AnEmptyCellOpensTheCalendarOnToday) {
  TDBGridInplaceEdit* editor = DropDownOn(Received);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetMonthCalendar()->GetDate(), Date());
  PressKey(VK_RETURN);
  EXPECT_EQ(StoredReceived(), Date()) << "an empty field has no time of day to keep";
}

// ==== The calculator ===============================================================================

TEST_F(DBGridWubCalendarCalculatorTest, TheCalculatorWorksOnTheCellsNumber) {
  Lines->Edit();
  Lines->FieldByName("单价")->SetAsFloat(12);
  Lines->Post();
  Grid->SetFlat(true);
  TDBGridInplaceEdit* editor = DropDownOn(Price);
  ASSERT_NE(editor, nullptr);
  TPopupCalculatorWub* calculator = editor->GetCalculator();
  ASSERT_EQ(editor->GetActiveList(), calculator);
  EXPECT_TRUE(calculator->GetVisible());
  EXPECT_EQ(calculator->GetDisplayString(), "12") << "the cell's number";
  EXPECT_TRUE(calculator->GetCalcFlat()) << "the grid's look";
  EXPECT_EQ(GetFocus(), editor->GetHandle());
  TypeText("+3");
  PressKey(VK_RETURN);
  EXPECT_EQ(calculator->GetDisplayString(), "15");
  EXPECT_TRUE(calculator->GetVisible()) << "the first Enter computes: the equal key reads Ok";
  EXPECT_EQ(editor->GetText(), "12") << "the cell waits for the result";
  TypeText("=");
  EXPECT_FALSE(calculator->GetVisible()) << "Ok takes the result";
  EXPECT_EQ(editor->GetText(), "15");
  PressKey(VK_TAB);
  EXPECT_DOUBLE_EQ(Lines->FieldByName("单价")->GetAsFloat(), 15);
}

TEST_F(DBGridWubCalendarCalculatorTest, AResultThatIsNoNumberChangesNothing) {
  TDBGridInplaceEdit* editor = DropDownOn(Price);
  ASSERT_NE(editor, nullptr);
  TPopupCalculatorWub* calculator = editor->GetCalculator();
  EXPECT_EQ(calculator->GetDisplayString(), "12.5");
  EXPECT_FALSE(calculator->GetCalcFlat()) << "a classic grid's calculator";
  TypeText("1/0=");
  EXPECT_EQ(calculator->GetDisplayString(), "Error");
  editor->CloseUp(true);
  EXPECT_FALSE(calculator->GetVisible());
  EXPECT_EQ(editor->GetText(), "12.5");
  EXPECT_EQ(Lines->GetState(), dsBrowse) << "not even put into edit state";

  PressKey(VK_DOWN, MK_ALT);
  TypeText("7");
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(calculator->GetVisible()) << "Escape closes the calculator";
  EXPECT_EQ(editor->GetText(), "12.5");
  EXPECT_TRUE(Grid->IsEditorShown()) << "and goes no further";
}

TEST_F(DBGridWubCalendarCalculatorTest, AStringColumnBehindADropDownButtonOpensNothing) {
  TColumnWub* name = Grid->GetColumns()->GetItem(1);
  name->SetButtonStyle(cbsAltDropDownWub);
  TDBGridInplaceEdit* editor = EditorOn(name);
  ASSERT_NE(editor, nullptr);
  PressKey(VK_DOWN, MK_ALT);
  EXPECT_FALSE(editor->IsListVisible());
}

// ==== Pictures =====================================================================================

class DBGridWubDropDownPicturesTest : public DBGridWubCalendarCalculatorTest,
                                      public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    DBGridWubCalendarCalculatorTest::SetUp();
    themed_ = IsThemeActive();
    EnableTheming(false);
    Grid->SetFlat(GetParam());
  }
  void TearDown() override {
    DBGridWubCalendarCalculatorTest::TearDown();
    EnableTheming(themed_);
  }
  // The cell with the drop-down under it, the mouse resting away from both (where no hint shows).
  bool Matches(TDBGridInplaceEdit* Editor, const String& Name) {
    MoveMouse(Form->GetHandle(), 1, 1);
    Pump();
    RECT cell{}, list{};
    GetWindowRect(Editor->GetHandle(), &cell);
    GetWindowRect(Editor->GetActiveList()->GetHandle(), &list);
    HBITMAP shot = ScreenArea(
        RECT{std::min(cell.Left, list.Left) - 4, cell.Top - 4, std::max(cell.Right, list.Right) + 4, list.Bottom + 4});
    const bool matches = MatchesReference(shot, "dbgridwub-" + Name + (GetParam() ? "-flat.png" : "-classic.png"));
    DeleteObject(shot);
    return matches;
  }

private:
  bool themed_ = false;
};

TEST_P(DBGridWubDropDownPicturesTest, TheCalendarInACell) {
  SetReceived(EncodeDateTime(2024, 5, 15, 9, 0, 0, 0));
  TDBGridInplaceEdit* editor = EditorOn(Received);
  ASSERT_NE(editor, nullptr);
  TPopupMonthCalendarWub* calendar = editor->GetMonthCalendar();
  ASSERT_NE(calendar, nullptr);
  calendar->HandleNeeded();
  SYSTEMTIME today;
  DateTimeToSystemTime(EncodeDate(2024, 5, 10), today);
  SendMessage(calendar->GetHandle(), MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
  PressKey(VK_DOWN, MK_ALT);
  ASSERT_TRUE(editor->IsListVisible());
  EXPECT_TRUE(Matches(editor, "calendar"));
}

TEST_P(DBGridWubDropDownPicturesTest, TheCalculatorInACell) {
  TDBGridInplaceEdit* editor = DropDownOn(Price);
  ASSERT_NE(editor, nullptr);
  TypeText("+3");
  EXPECT_TRUE(Matches(editor, "calculator"));
}

INSTANTIATE_TEST_SUITE_P(Looks, DBGridWubDropDownPicturesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& Info) { return Info.param ? "Flat" : "Classic"; });

}  // namespace
