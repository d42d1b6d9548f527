// The data grid's cell editor under the input simulator: its edit style from the column's button
// style and field, the main and column buttons and where they stand, the text area, the cell
// parameters it is loaded with, stepping by the up-down buttons, the keys of list columns, the
// decimal separator, pastes filtered by the column and by its lists, and a typed character taken
// whole.

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <utility>

#include "grid/base/CalculatorWub.h"
#include "grid/data/DBGridWubInplaceEdit.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestLocale.h"
#include "platform/testing/TestPixels.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/windows/UxTheme.h"
#include "tests/Screenshots.h"
#include "tests/grid/GridFixture.h"
#include "tests/gridbase/CalendarPoints.h"

namespace {

// Records the typed text the list search sees, and consumes it when asked.
class TRecordingInplaceEdit : public TDBGridInplaceEdit {
public:
  using TDBGridInplaceEdit::GetEditRect;
  using TDBGridInplaceEdit::TDBGridInplaceEdit;
  std::vector<String> Typed;
  bool Consume = false;

protected:
  void ProcessTypedText(String& Text) override {
    Typed.push_back(Text);
    if (Consume) Text.clear();
  }
};

class TRecordingGrid : public TDBGridWub {
public:
  using TCustomGridWub::InvalidateEditor;
  using TDBGridWub::TDBGridWub;

protected:
  TInplaceEdit* CreateEditor() override { return new TRecordingInplaceEdit(this); }
};

class DBGridWubInplaceEditTest : public GridFormTest {
protected:
  TRecordingGrid* Recording = nullptr;

  void SetUp() override {
    GridFormTest::SetUp();
    delete Grid;
    Recording = Make<TRecordingGrid>("RecordingGrid", Form, TRect(0, 0, 420, 200));
    Grid = Recording;
    Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgAlwaysShowEditor});
  }
  void Open(const String& Fields = "id, code, name, qty, price, sent, settled, [1st]") {
    OpenLines(3, "SELECT " + Fields + " FROM lines ORDER BY id");
  }
  // Shows the grid with Column current and its editor loaded.
  TRecordingInplaceEdit* EditorOn(TColumnWub* Column) {
    Show();
    Grid->SetFocus();
    Grid->SetSelectedIndex(Column->GetIndex());
    Grid->SetEditorMode(true);
    Pump();
    auto* editor = dynamic_cast<TRecordingInplaceEdit*>(Grid->GetInplaceEditor());
    EXPECT_NE(editor, nullptr);
    return editor;
  }
  void Reload() {
    Recording->InvalidateEditor();
    Pump();
  }
  // The code column choosing the keys Keys through the texts Picks.
  TColumnWub* KeyPickColumn(const char* Picks = "Apple,Banana", const char* Keys = "A-1,A-2") {
    TColumnWub* code = AddColumn("code", 90);
    code->GetPickList()->SetCommaText(Picks);
    code->GetKeyList()->SetCommaText(Keys);
    return code;
  }
  // The first line's field Name holds Value.
  void Store(const char* Name, const Variant& Value) {
    Query->Edit();
    Query->FieldByName(Name)->SetValue(Value);
    Query->Post();
  }

public:
  // Event handlers the tests count and steer.
  Integer GridClicks = 0, ColumnClicks = 0, Downs = 0, Clicks = 0;
  bool EditModeSeen = false, ForceReadOnly = false, DrawRequired = true;
  TObject* RequiredSender = nullptr;
  void YellowCells(TObject*, TColumnWub*, TFont*, TColor& Background, TGridDrawState) { Background = clYellow; }
  void EditParams(TObject*, bool EditMode, TColCellParamsWub* Params) {
    EditModeSeen = EditModeSeen || EditMode;
    if (!EditMode) return;
    Params->SetText(Params->GetText() + "!");
    if (ForceReadOnly) Params->SetReadOnly(true);
  }
  void GridClick(TObject*) { ++GridClicks; }
  void ColumnClick(TObject*, bool& Handled) {
    ++ColumnClicks;
    Handled = true;
  }
  void ButtonDownHandler(TObject*, bool, bool&, bool&) { ++Downs; }
  void ButtonClick(TObject*, bool& Handled) {
    ++Clicks;
    Handled = true;
  }
  void NotInList(TObject*, String, bool&) {}
  void CheckRequired(TObject* Sender, String, bool& DrawState) {
    RequiredSender = Sender;
    DrawState = DrawRequired;
  }
};
using T = DBGridWubInplaceEditTest;

TEST_F(DBGridWubInplaceEditTest, TheGridMakesTheDataCellEditor) {
  TColumnWub* name = AddColumn("name", 80);
  Open();
  TRecordingInplaceEdit* editor = EditorOn(name);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetDBGrid(), Grid);
  EXPECT_EQ(editor->GetColumn(), name);
  EXPECT_EQ(editor->GetText(), Query->FieldByName("name")->GetText());
}

struct TStyleCase {
  const char* Field;
  TColumnButtonStyleWub ButtonStyle;
  bool PickList, ReadOnly;
  TGridEditorStyleWub Style;
  TEditButtonStyleWub MainButton;  // only where a main button shows
};

class DBGridWubInplaceStyleTest : public DBGridWubInplaceEditTest, public ::testing::WithParamInterface<TStyleCase> {};

TEST_P(DBGridWubInplaceStyleTest, TheColumnsButtonStyleAndFieldChooseTheEditStyleAndItsMainButton) {
  const TStyleCase& c = GetParam();
  TColumnWub* column = AddColumn(c.Field, 90);
  column->SetButtonStyle(c.ButtonStyle);
  if (c.PickList) column->GetPickList()->SetCommaText("one,two,three");
  if (c.ReadOnly) column->SetReadOnly(true);
  Open();
  TRecordingInplaceEdit* editor = EditorOn(column);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetEditStyle(), c.Style);
  TEditButtonControlWub* main = editor->GetButtonControl(0);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetVisible(), c.Style != gesPlain);
  if (c.Style == gesPlain) {
    EXPECT_EQ(main->GetWidth(), 0);
    return;
  }
  EXPECT_EQ(main->GetStyle(), c.MainButton);
  EXPECT_EQ(main->GetWidth(), GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(main->GetLeft() + main->GetWidth(), editor->GetWidth()) << "the main button stands at the right edge";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DBGridWubInplaceStyleTest,
    ::testing::Values(TStyleCase{"code", cbsAutoWub, false, false, gesPlain, ebsDropDownWub},
                      TStyleCase{"code", cbsAutoWub, true, false, gesPickList, ebsDropDownWub},
                      TStyleCase{"code", cbsAutoWub, true, true, gesPlain, ebsDropDownWub},
                      TStyleCase{"sent", cbsAutoWub, false, false, gesCalendar, ebsDropDownWub},
                      TStyleCase{"sent", cbsAutoWub, false, true, gesPlain, ebsDropDownWub},
                      TStyleCase{"sent", cbsNoneWub, false, false, gesPlain, ebsDropDownWub},
                      TStyleCase{"code", cbsEllipsisWub, false, false, gesEllipsis, ebsEllipsisWub},
                      TStyleCase{"qty", cbsUpDownWub, false, false, gesUpDown, ebsUpDownWub},
                      TStyleCase{"qty", cbsDropDownWub, false, false, gesDropDown, ebsDropDownWub},
                      TStyleCase{"qty", cbsAltUpDownWub, false, false, gesAltUpDown, ebsAltUpDownWub},
                      TStyleCase{"qty", cbsAltDropDownWub, false, false, gesAltDropDown, ebsAltDropDownWub},
                      TStyleCase{"code", cbsAltDropDownWub, false, false, gesAltDropDown, ebsAltDropDownWub},
                      TStyleCase{"sent", cbsAltDropDownWub, false, false, gesAltCalendar, ebsAltDropDownWub}));

TEST_F(DBGridWubInplaceEditTest, ThePickListIsTheActiveListOfAPickListColumn) {
  TColumnWub* code = AddColumn("code", 90);
  code->GetPickList()->SetCommaText("one,two");
  TColumnWub* name = AddColumn("name", 90);
  Open();
  TRecordingInplaceEdit* editor = EditorOn(code);
  ASSERT_NE(editor->GetPickList(), nullptr);
  EXPECT_EQ(editor->GetActiveList(), editor->GetPickList());
  EXPECT_FALSE(editor->GetPickList()->GetVisible());
  PressKey(VK_TAB);
  Pump();
  EXPECT_EQ(editor->GetColumn(), name);
  EXPECT_EQ(editor->GetActiveList(), nullptr);
}

// The calendar of a date field, the calculator of a number behind a drop-down button; a string
// behind one shows the button and has no list.
TEST_F(DBGridWubInplaceEditTest, DateAndNumberColumnsGetTheCalendarAndTheCalculator) {
  TColumnWub* sent = AddColumn("sent", 90);
  TColumnWub* qty = AddColumn("qty", 90);
  qty->SetButtonStyle(cbsAltDropDownWub);
  TColumnWub* code = AddColumn("code", 90);
  code->SetButtonStyle(cbsAltDropDownWub);
  Open();
  TRecordingInplaceEdit* editor = EditorOn(sent);
  ASSERT_NE(editor->GetMonthCalendar(), nullptr);
  EXPECT_EQ(editor->GetActiveList(), editor->GetMonthCalendar());
  EXPECT_FALSE(editor->GetMonthCalendar()->GetVisible());
  editor = EditorOn(qty);
  ASSERT_NE(editor->GetActiveList(), nullptr);
  EXPECT_NE(dynamic_cast<TPopupCalculatorWub*>(editor->GetActiveList()), nullptr);
  editor = EditorOn(code);
  EXPECT_EQ(editor->GetActiveList(), nullptr);
  EXPECT_TRUE(editor->GetButtonControl(0)->GetVisible());
}

// The column's update handler may free the grid as a day chosen in the calendar is written (the
// program closing part of a form once a date is given): nothing of the freed grid, its column or
// its editor is used any more, nothing stays captured, and the next key reaches another control.
TEST_F(DBGridWubInplaceEditTest, AGridFreedAsTheCalendarsDayIsWrittenLeavesTheFormWorking) {
  auto* other = Make<TEdit>(TRect(330, 250, 390, 271));
  const std::pair<const char*, std::function<void(TDBGridInplaceEdit*)>> choosings[] = {
      {"Enter", [](TDBGridInplaceEdit*) { PressKey(VK_RETURN); }},
      {"Alt+Up", [](TDBGridInplaceEdit*) { PressKey(VK_UP, MK_ALT); }},
      {"a click on a day",
       [this](TDBGridInplaceEdit* Editor) {
         TPopupMonthCalendarWub* calendar = Editor->GetMonthCalendar();
         const TPoint day = CalendarPointOf(calendar, MCHT_CALENDARDATE, 20);
         Click(calendar, day.X, day.Y);
       }},
  };
  for (const auto& [how, choose] : choosings) {
    SCOPED_TRACE(how);
    if (!Grid) {
      Grid = Make<TRecordingGrid>("RecordingGrid", Form, TRect(0, 0, 420, 200));
      Grid->SetDataSource(Source);
    }
    TColumnWub* sent = AddColumn("sent", 90);
    if (!Query) Open();
    sent->SetOnUpdateData(TColumnUpdateDataEventWub::FromFunction(
        [this](TObject*, String&, Variant&, bool&, bool&) { delete std::exchange(Grid, nullptr); }));
    TRecordingInplaceEdit* editor = EditorOn(sent);
    ASSERT_NE(editor, nullptr);
    PressKey(VK_DOWN, MK_ALT);
    ASSERT_TRUE(editor->IsListVisible());
    choose(editor);
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(other);
  }
}

TEST_F(DBGridWubInplaceEditTest, ColumnButtonsStandRightToLeftWithTheMainButtonNearestTheText) {
  TColumnWub* code = AddColumn("code", 200);
  code->SetButtonStyle(cbsEllipsisWub);
  for (Integer width : {14, 16, 18}) {
    TEditButtonWub* button = code->GetEditButtons()->Add();
    button->SetVisible(true);
    button->SetWidth(width);
  }
  Open();
  TRecordingInplaceEdit* editor = EditorOn(code);
  const Integer w = editor->GetWidth(), main = GetSystemMetrics(SM_CXVSCROLL);
  // From the right edge leftwards: the last column button first, the main button last.
  EXPECT_EQ(editor->GetButtonControl(3)->GetLeft(), w - 18);
  EXPECT_EQ(editor->GetButtonControl(2)->GetLeft(), w - 18 - 16);
  EXPECT_EQ(editor->GetButtonControl(1)->GetLeft(), w - 18 - 16 - 14);
  EXPECT_EQ(editor->GetButtonControl(0)->GetLeft(), w - 18 - 16 - 14 - main);
  EXPECT_EQ(editor->GetButtonsWidth(), 18 + 16 + 14 + main);
  for (Integer i = 0; i < 4; ++i) EXPECT_EQ(editor->GetButtonSeparator(i)->GetWidth(), 0) << "not flat";
  TRect text;
  editor->GetEditRect(text);
  EXPECT_EQ(text, TRect(2, 2, w - 2 - editor->GetButtonsWidth(), editor->GetHeight()));

  const TSystemLocaleDirection rightToLeftLocale(true);
  code->SetBiDiMode(bdRightToLeft);
  Reload();
  EXPECT_EQ(editor->GetButtonControl(3)->GetLeft(), 0);
  EXPECT_EQ(editor->GetButtonControl(2)->GetLeft(), 18);
  EXPECT_EQ(editor->GetButtonControl(1)->GetLeft(), 18 + 16);
  EXPECT_EQ(editor->GetButtonControl(0)->GetLeft(), 18 + 16 + 14);
  editor->GetEditRect(text);
  EXPECT_EQ(text.Left, 2 + editor->GetButtonsWidth());
}

// The grid's or the column's BiDiMode changed while the cell is edited: the editor stands over
// the cell where the grid now draws it, its buttons on the column's side.
TEST_F(DBGridWubInplaceEditTest, ADirectionChangedWhileEditingPlacesTheEditorAgain) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  AddColumn("name", 120);
  TColumnWub* code = AddColumn("code", 150);
  code->SetButtonStyle(cbsEllipsisWub);
  AddColumn("qty", 60);
  Open();
  TRecordingInplaceEdit* editor = EditorOn(code);
  struct Step {
    const char* What;
    std::function<void()> Change;
    bool ButtonAtLeft;
  };
  const Step steps[] = {
      {"grid right to left", [&] { Grid->SetBiDiMode(bdRightToLeft); }, true},
      {"grid left to right", [&] { Grid->SetBiDiMode(bdLeftToRight); }, false},
      {"column right to left", [&] { code->SetBiDiMode(bdRightToLeft); }, true},
      {"column left to right", [&] { code->SetBiDiMode(bdLeftToRight); }, false},
      {"grid right to left, column left to right", [&] { Grid->SetBiDiMode(bdRightToLeft); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    step.Change();
    Pump();
    ASSERT_TRUE(editor->IsShown());
    const TRect cell = Grid->CellRect(Grid->GetCol(), Grid->GetRow());
    const TPoint at = Grid->ScreenToClient(editor->ClientToScreen(TPoint(0, 0)));
    EXPECT_EQ(TRect(at.X, at.Y, at.X + editor->GetWidth(), at.Y + editor->GetHeight()), cell);
    TEditButtonControlWub* button = editor->GetButtonControl(0);
    EXPECT_EQ(button->GetLeft() == 0, step.ButtonAtLeft);
    EXPECT_EQ(button->GetLeft() + button->GetWidth() == editor->GetWidth(), !step.ButtonAtLeft);
  }
}

// A setting of the edited column changed by the program while the user types: the editor takes
// the new setting and keeps the typed text, still to be posted.
TEST_F(DBGridWubInplaceEditTest, AColumnSettingChangedWhileEditingKeepsTheTypedText) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  TColumnWub* code = AddColumn("code", 150);
  AddColumn("qty", 60);
  Open();
  TDataSet* lines = Grid->GetDataSource()->GetDataSet();
  const String stored = lines->FieldByName("code")->GetAsString();
  struct Change {
    const char* What;
    std::function<void()> Set;
  };
  const Change changes[] = {
      {"BiDiMode", [&] { code->SetBiDiMode(bdRightToLeft); }},
      {"Color", [&] { code->SetColor(clYellow); }},
      {"ButtonStyle", [&] { code->SetButtonStyle(cbsEllipsisWub); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.What);
    TRecordingInplaceEdit* editor = EditorOn(code);
    editor->SelectAllText();
    TypeText("typed");
    change.Set();
    Pump();
    ASSERT_TRUE(editor->IsShown());
    EXPECT_EQ(editor->GetText(), "typed");
    EXPECT_EQ(lines->FieldByName("code")->GetAsString(), stored) << "not posted yet";
    PressKey(VK_ESCAPE);
    Pump();
  }
  EXPECT_EQ(code->GetColor(), clYellow);
}

// A column button's handler that removes the button or its column, on the press, on a repeat
// or on the click: the press ends there, nothing repeats afterwards, and the grid goes on working.
TEST_F(DBGridWubInplaceEditTest, AColumnButtonRemovedByItsOwnHandlerEndsThePress) {
  struct Case {
    const char* What;
    bool InDown;
    bool Repeat;
    bool WholeColumn;
  };
  const Case cases[] = {
      {"the click removes the button", false, false, false}, {"the press removes the button", true, false, false},
      {"a repeat removes the button", true, true, false},    {"the click removes the column", false, false, true},
      {"a repeat removes the column", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->GetColumns()->Clear();
    TColumnWub* code = AddColumn("code", 150);
    AddColumn("name", 100);
    Open();
    TEditButtonWub* plus = code->GetEditButtons()->Add();
    plus->SetVisible(true);
    plus->SetStyle(ebsPlusWub);
    int calls = 0;
    auto remove = [&c, code, plus] {
      if (c.WholeColumn)
        delete code;
      else
        delete plus;
    };
    if (c.InDown)
      plus->SetOnDown(TButtonDownEventWub::FromFunction([&](TObject*, bool, bool& AutoRepeat, bool& Handled) {
        AutoRepeat = c.Repeat;
        Handled = true;
        if (++calls == (c.Repeat ? 3 : 1)) remove();
      }));
    else
      plus->SetOnClick(TButtonClickEventWub::FromFunction([&](TObject*, bool&) {
        ++calls;
        remove();
      }));
    TEditButtonControlWub* button = EditorOn(code)->GetButtonControl(1);
    const TPoint at = Grid->ScreenToClient(button->ClientToScreen(TPoint(2, 2)));
    PumpFor(GetDoubleClickTime() + 100);
    ::MouseDown(Grid->GetHandle(), at.X, at.Y);
    PumpFor(c.Repeat ? 1200 : 50);
    ::MouseUp(Grid->GetHandle(), at.X, at.Y);
    PumpFor(300);
    EXPECT_EQ(calls, c.Repeat ? 3 : 1);
    TColumnWub* last = Grid->GetColumns()->GetItem(Grid->GetColumns()->GetCount() - 1);
    const TRect cell = Grid->CellRect(Grid->DataToRawColumn(last->GetIndex()), Grid->GetFixedRowCount() + 1);
    PumpFor(GetDoubleClickTime() + 100);
    ::Click(Grid->GetHandle(), (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    EXPECT_EQ(Grid->GetSelectedIndex(), last->GetIndex()) << "the next click works";
  }
}

TEST_F(DBGridWubInplaceEditTest, AFlatUnthemedGridSeparatesTheButtonsByOnePixelLines) {
  TColumnWub* code = AddColumn("code", 150);
  code->SetButtonStyle(cbsEllipsisWub);
  code->GetEditButtons()->Add()->SetVisible(true);
  Grid->SetFlat(true);
  Open();
  const bool themed = IsThemeActive();
  EnableTheming(false);
  TRecordingInplaceEdit* editor = EditorOn(code);
  const Integer width = GetFlatButtonWidth();
  EXPECT_EQ(editor->GetButtonSeparator(0)->GetWidth(), 1);
  EXPECT_EQ(editor->GetButtonSeparator(1)->GetWidth(), 1);
  EXPECT_EQ(editor->GetButtonControl(0)->GetWidth(), width);
  EXPECT_EQ(editor->GetButtonsWidth(), 2 * (width + 1));
  TRect text;
  editor->GetEditRect(text);
  EXPECT_EQ(text.Top, 1) << "a flat grid's text area";
  EnableTheming(true);
  Reload();
  EXPECT_EQ(editor->GetButtonSeparator(0)->GetWidth(), 0) << "themed";
  EnableTheming(themed);
}

TEST_F(DBGridWubInplaceEditTest, TheCellParametersColourTheEditorAndMayMakeItReadOnly) {
  TColumnWub* name = AddColumn("name", 90);
  Open();
  Grid->SetOnGetCellParams(TGetCellParamsEventWub::Bind<&T::YellowCells>(this));
  name->SetOnGetCellParams(TColCellParamsEventWub::Bind<&T::EditParams>(this));
  TRecordingInplaceEdit* editor = EditorOn(name);
  EXPECT_TRUE(EditModeSeen);
  EXPECT_EQ(editor->GetColor(), clYellow);
  EXPECT_EQ(editor->GetText(), Query->FieldByName("name")->GetText() + "!");
  const String text = editor->GetText();
  ForceReadOnly = true;
  Reload();
  TypeText("xyz");
  EXPECT_EQ(editor->GetText(), text) << "the cell parameters made the cell read-only";
}

// A mask set on the column while its cell is being edited reaches the open editor.
TEST_F(DBGridWubInplaceEditTest, AMaskSetWhileEditingReachesTheOpenEditor) {
  TColumnWub* qty = AddColumn("qty", 60);
  Open();
  TRecordingInplaceEdit* editor = EditorOn(qty);
  ASSERT_EQ(editor->GetEditMask(), "");
  qty->SetEditMask("0000;0;_");
  EXPECT_EQ(editor->GetEditMask(), "0000;0;_");
}

TEST_F(DBGridWubInplaceEditTest, AWordWrappingColumnInTallRowsGetsAMultiLineEditor) {
  TColumnWub* name = AddColumn("name", 90);
  name->SetWordWrap(true);
  Open();
  TRecordingInplaceEdit* editor = EditorOn(name);
  EXPECT_FALSE(editor->GetWordWrap()) << "a row of one line";
  Grid->SetRowLines(3);
  Reload();
  EXPECT_TRUE(editor->GetWordWrap());
  EXPECT_TRUE(GetWindowLong(editor->GetHandle(), GWL_STYLE) & ES_MULTILINE);
  EXPECT_FALSE(GetWindowLong(editor->GetHandle(), GWL_STYLE) & ES_AUTOHSCROLL);
}

// The up-down buttons step by Increment; in a list the top button goes to the previous entry.
TEST_F(DBGridWubInplaceEditTest, UpDownButtonsStepByTheIncrementAndBackwardsThroughLists) {
  TColumnWub* qty = AddColumn("qty", 90);
  qty->SetButtonStyle(cbsUpDownWub);
  qty->SetIncrement(2.5);
  TColumnWub* code = AddColumn("code", 90);
  code->SetButtonStyle(cbsUpDownWub);
  code->GetPickList()->SetCommaText("A-1,A-2,A-3");
  Open();
  Store("qty", 10);
  Store("code", "A-2");
  TRecordingInplaceEdit* editor = EditorOn(qty);
  TEditButtonControlWub* button = editor->GetButtonControl(0);
  const Integer x = button->GetLeft() + button->GetWidth() / 2;
  ::Click(editor->GetHandle(), x, 2);
  EXPECT_DOUBLE_EQ(Query->FieldByName("qty")->GetAsFloat(), 12.5);
  ::Click(editor->GetHandle(), x, button->GetHeight() - 2);
  ::Click(editor->GetHandle(), x, button->GetHeight() - 2);
  EXPECT_DOUBLE_EQ(Query->FieldByName("qty")->GetAsFloat(), 7.5);

  editor = EditorOn(code);
  button = editor->GetButtonControl(0);
  ::Click(editor->GetHandle(), button->GetLeft() + button->GetWidth() / 2, 2);
  EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "A-1") << "the top button goes to the previous item";
}

// The way a person spins a number: a click on the cell, F2, maybe a few keys typed, then a click on
// the top half of the up-down button. The editor takes the keyboard for the click, and the grid
// still counts as focused, so the editor follows the stepped field.
TEST_F(DBGridWubInplaceEditTest, TheSpinButtonAfterF2LeavesTheEditorShowingTheSteppedValue) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgAlwaysShowEditor});
  Orders.GetConnection()->Execute("CREATE TABLE counts (id INTEGER PRIMARY KEY, n INTEGER)");
  Orders.GetConnection()->Execute("INSERT INTO counts VALUES (1, 10), (2, 20)");
  struct Case {
    const char* What;
    const char* Sql;
    const char* Field;
    double Increment;
    const char* Typed;
    const char* Stepped;
  };
  const Case cases[] = {
      {"a float field", "SELECT id, code, qty FROM lines ORDER BY id", "qty", 2.5, "", "12.5"},
      {"an integer field", "SELECT id, n FROM counts ORDER BY id", "n", 1, "", "11"},
      {"digits typed first", "SELECT id, code, qty FROM lines ORDER BY id", "qty", 2.5, "5", "107.5"},
      {"an integer field, digits typed first", "SELECT id, n FROM counts ORDER BY id", "n", 1, "5", "106"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    if (Query) Query->Close();
    Grid->GetColumns()->Clear();
    OpenLines(Query ? 0 : 3, c.Sql);
    AddColumn("id", 60);
    TColumnWub* number = AddColumn(c.Field, 90);
    number->SetButtonStyle(cbsUpDownWub);
    number->SetIncrement(c.Increment);
    Store(c.Field, 10);
    Show();
    Grid->SetFocus();
    const TRect cell = Grid->CellRect(Grid->DataToRawColumn(number->GetIndex()), Grid->GetRow());
    ::Click(Grid->GetHandle(), cell.Left + 5, cell.Top + 3);
    PressKey(VK_F2);
    PressKey(VK_END);
    InjectTypedText(c.Typed);
    Pump();
    TInplaceEdit* editor = Grid->GetInplaceEditor();
    ASSERT_NE(editor, nullptr);
    TEditButtonControlWub* button = dynamic_cast<TRecordingInplaceEdit*>(editor)->GetButtonControl(0);
    ::Click(editor->GetHandle(), button->GetLeft() + button->GetWidth() / 2, 2);
    Pump();
    EXPECT_EQ(Query->FieldByName(c.Field)->GetText(), c.Stepped);
    EXPECT_EQ(editor->GetText(), c.Stepped);
    Query->Cancel();
  }
}

TEST_F(DBGridWubInplaceEditTest, TheEllipsisButtonAndCtrlEnterFireTheGridsAndTheColumnsClick) {
  TColumnWub* code = AddColumn("code", 120);
  code->SetButtonStyle(cbsEllipsisWub);
  Open();
  Grid->SetOnEditButtonClick(TNotifyEvent::Bind<&T::GridClick>(this));
  code->SetOnEditButtonClick(TButtonClickEventWub::Bind<&T::ColumnClick>(this));
  TRecordingInplaceEdit* editor = EditorOn(code);
  const String text = editor->GetText();
  TEditButtonControlWub* button = editor->GetButtonControl(0);
  ::Click(editor->GetHandle(), button->GetLeft() + 3, 3);
  EXPECT_EQ(GridClicks, 1);
  EXPECT_EQ(ColumnClicks, 1);
  PressKey(VK_RETURN, MK_CONTROL);
  EXPECT_EQ(GridClicks, 2) << "Ctrl+Enter";
  EXPECT_EQ(editor->GetText(), text) << "the line feed of Ctrl+Enter is not typed";
}

// The grid's or the column's handler of the ellipsis button may free the grid (the program closing
// part of a form from the dialog the button opened): the click or Ctrl+Enter ends there, nothing
// stays captured, and the next key reaches another control. Each way, each time on a new grid.
TEST_F(DBGridWubInplaceEditTest, AGridFreedByAnEllipsisButtonsHandlerLeavesTheFormWorking) {
  auto* other = Make<TEdit>(TRect(330, 250, 390, 271));
  const TNotifyEvent freeByGrid = TNotifyEvent::FromFunction([this](TObject*) { delete std::exchange(Grid, nullptr); });
  const TButtonClickEventWub freeByColumn =
      TButtonClickEventWub::FromFunction([this](TObject*, bool&) { delete std::exchange(Grid, nullptr); });
  struct TWay {
    const char* how;
    bool byColumn;
    bool byKey;
  };
  for (const TWay& way :
       {TWay{"a click, the grid's handler", false, false}, TWay{"a click, the column's handler", true, false},
        TWay{"Ctrl+Enter, the grid's handler", false, true}}) {
    SCOPED_TRACE(way.how);
    if (!Grid) Grid = Make<TRecordingGrid>("RecordingGrid", Form, TRect(0, 0, 420, 200));
    Grid->GetColumns()->Clear();
    Grid->SetDataSource(Source);
    TColumnWub* code = AddColumn("code", 120);
    code->SetButtonStyle(cbsEllipsisWub);
    if (!Query) Open();
    if (way.byColumn)
      code->SetOnEditButtonClick(freeByColumn);
    else
      Grid->SetOnEditButtonClick(freeByGrid);
    TRecordingInplaceEdit* editor = EditorOn(code);
    ASSERT_NE(editor, nullptr);
    if (way.byKey) {
      PressKey(VK_RETURN, MK_CONTROL);
    } else {
      TEditButtonControlWub* button = editor->GetButtonControl(0);
      ::Click(editor->GetHandle(), button->GetLeft() + 3, 3);
    }
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(other);
  }
}

// Ctrl+Enter takes its own line feed from the queue, nothing else: what is typed with it in one go,
// before or after it, reaches the text; a request to quit stays.
TEST_F(DBGridWubInplaceEditTest, CtrlEnterTakesOnlyItsOwnLineFeed) {
  TColumnWub* code = AddColumn("code", 120);
  code->SetButtonStyle(cbsEllipsisWub);
  Open();
  Grid->SetOnEditButtonClick(TNotifyEvent::Bind<&T::GridClick>(this));
  const auto key = [](int Vk) {
    return [Vk] {
      InjectKey(Vk, true);
      InjectKey(Vk, false);
    };
  };
  const auto nothing = [] {};
  struct Case {
    const char* What;
    std::function<void()> Before, After;
    const char* Text;
    bool Quit;
  };
  const Case cases[] = {
      {"a key after", nothing, key('X'), "abx", false},
      {"a key before", key('X'), nothing, "abx", false},
      {"a character after", nothing, [] { InjectTypedText("x"); }, "abx", false},
      {"committed text before", [] { InjectText("x"); }, nothing, "abx", false},
      {"a quit waiting", [] { PostQuitMessage('\n'); }, nothing, "ab", true},
  };
  TRecordingInplaceEdit* editor = EditorOn(code);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    editor->SetText("ab");
    editor->SetSelStart(2);
    GridClicks = 0;
    c.Before();
    InjectKey(VK_CONTROL, true);
    key(VK_RETURN)();
    InjectKey(VK_CONTROL, false);
    c.After();
    PumpMessages();
    EXPECT_EQ(GridClicks, 1);
    EXPECT_EQ(editor->GetText(), c.Text);
    MSG quit{};
    EXPECT_EQ(bool(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)), c.Quit);
  }
}

TEST_F(DBGridWubInplaceEditTest, AColumnButtonsShortCutPressesAndClicksIt) {
  TColumnWub* code = AddColumn("code", 150);
  TEditButtonWub* button = code->GetEditButtons()->Add();
  button->SetVisible(true);
  button->SetShortCut(ShortCut(VK_F4, TShiftState{}));
  button->SetOnDown(TButtonDownEventWub::Bind<&T::ButtonDownHandler>(this));
  button->SetOnClick(TButtonClickEventWub::Bind<&T::ButtonClick>(this));
  Open();
  EditorOn(code);
  PressKey(VK_F4);
  EXPECT_EQ(Downs, 1);
  EXPECT_EQ(Clicks, 1);
}

// A column button that is greyed or not shown cannot be pressed by its shortcut either; its key
// (here Down) then goes on as any other key.
TEST_F(DBGridWubInplaceEditTest, AGreyedOrHiddenColumnButtonsShortCutPressesNothing) {
  struct Case {
    bool Visible, Enabled;
  } cases[] = {{false, true}, {true, false}};
  TColumnWub* code = AddColumn("code", 150);
  TEditButtonWub* button = code->GetEditButtons()->Add();
  button->SetShortCut(ShortCut(VK_DOWN, TShiftState{}));
  button->SetOnDown(TButtonDownEventWub::Bind<&T::ButtonDownHandler>(this));
  button->SetOnClick(TButtonClickEventWub::Bind<&T::ButtonClick>(this));
  Open();
  for (const Case& c : cases) {
    button->SetVisible(c.Visible);
    button->SetEnabled(c.Enabled);
    Query->First();
    EditorOn(code);
    PressKey(VK_DOWN);
    EXPECT_EQ(Downs, 0) << c.Visible << c.Enabled;
    EXPECT_EQ(Clicks, 0) << c.Visible << c.Enabled;
    EXPECT_EQ(Query->GetRecNo(), 2) << c.Visible << c.Enabled;
  }
}

TEST_F(DBGridWubInplaceEditTest, ACommaTypedIntoANumberColumnIsTheDecimalSeparator) {
  TColumnWub* qty = AddColumn("qty", 90);
  Open();
  const char saved = FormatSettings.DecimalSeparator;
  FormatSettings.DecimalSeparator = '.';
  TRecordingInplaceEdit* editor = EditorOn(qty);
  editor->SelectAllText();
  TypeText("1,5");
  EXPECT_EQ(editor->GetText(), "1.5");
  FormatSettings.DecimalSeparator = saved;
}

TEST_F(DBGridWubInplaceEditTest, BackspaceInAKeyPickListWithoutNotInListOnlyMovesTheCaret) {
  TColumnWub* code = KeyPickColumn();
  Open();
  Store("code", "A-2");
  TRecordingInplaceEdit* editor = EditorOn(code);
  ASSERT_EQ(editor->GetText(), "Banana");
  editor->DropSelection();
  PressKey(VK_BACK);
  EXPECT_EQ(editor->GetText(), "Banana");
  EXPECT_EQ(editor->GetSelStart(), 5);
  PressKey(VK_DELETE);
  EXPECT_EQ(editor->GetText(), "Banana") << "Delete without the whole text selected is swallowed";
}

TEST_F(DBGridWubInplaceEditTest, BackspaceWithNotInListTakesAWholeCharacterBack) {
  TColumnWub* code = KeyPickColumn();
  code->SetOnNotInList(decltype(code->GetOnNotInList())::Bind<&T::NotInList>(this));
  Open();
  TRecordingInplaceEdit* editor = EditorOn(code);
  editor->SetText("ab\xF0\x9F\x98\x80");  // a character beyond the Basic Multilingual Plane
  editor->DropSelection();
  PressKey(VK_BACK);
  EXPECT_EQ(editor->GetText(), "ab");
  EXPECT_EQ(editor->GetSelStart(), 2);
}

TEST_F(DBGridWubInplaceEditTest, DeleteWithTheWholeTextSelectedClearsAKeyPickList) {
  TColumnWub* code = KeyPickColumn();
  Open();
  Store("code", "A-1");
  TRecordingInplaceEdit* editor = EditorOn(code);
  editor->SelectAllText();
  PressKey(VK_DELETE);
  EXPECT_EQ(editor->GetText(), "");
  EXPECT_EQ(Grid->GetEditorValueText(), "");
}

// Fault mended: the typed character reaches the list search whole, never as two halves.
TEST_F(DBGridWubInplaceEditTest, ACharacterBeyondTheBasicPlaneReachesTheSearchWhole) {
  TColumnWub* name = AddColumn("name", 120);
  Open();
  TRecordingInplaceEdit* editor = EditorOn(name);
  editor->SetText(String());
  editor->Typed.clear();
  TypeText("x\xF0\x9F\x98\x80");
  ASSERT_EQ(editor->Typed.size(), 2u);
  EXPECT_EQ(editor->Typed[0], "x");
  EXPECT_EQ(editor->Typed[1], "\xF0\x9F\x98\x80");
  EXPECT_EQ(editor->GetText(), "x\xF0\x9F\x98\x80");

  editor->SetText(String());
  editor->Consume = true;
  TypeText("\xF0\x9F\x98\x80y");
  EXPECT_EQ(editor->GetText(), "") << "a consumed character leaves neither half behind";
}

struct TPasteCase {
  const char* Field;
  const char* Clipboard;
  const char* Expected;
};

class DBGridWubInplacePasteTest : public DBGridWubInplaceEditTest, public ::testing::WithParamInterface<TPasteCase> {};

TEST_P(DBGridWubInplacePasteTest, APasteKeepsOnlyWhatTheColumnTakes) {
  const TPasteCase& c = GetParam();
  TColumnWub* column = AddColumn(c.Field, 120);
  Open();
  TRecordingInplaceEdit* editor = EditorOn(column);
  editor->SetText(String());
  Clipboard()->SetAsText(c.Clipboard);
  PressKey('V', MK_CONTROL);
  EXPECT_EQ(editor->GetText(), c.Expected);
  EXPECT_EQ(Query->GetState(), dsEdit);
}

INSTANTIATE_TEST_SUITE_P(Cases, DBGridWubInplacePasteTest,
                         ::testing::Values(TPasteCase{"1st", "a1b2-3", "12-3"},
                                           TPasteCase{"name", "free text", "free text"},
                                           TPasteCase{"code", "0123456789ABCDEF", "0123456789AB"}));

TEST_F(DBGridWubInplaceEditTest, APasteIntoAKeyPickListTakesTheFirstItemStartingWithIt) {
  TColumnWub* code = KeyPickColumn("Apple,Banana,Bandit", "A-1,A-2,A-3");
  Open();
  TRecordingInplaceEdit* editor = EditorOn(code);
  editor->SetText(String());
  Clipboard()->SetAsText("ban");
  PressKey('V', MK_CONTROL);
  EXPECT_EQ(editor->GetText(), "Banana");
  EXPECT_EQ(Grid->GetEditorValueText(), "Banana");
  editor->SetText(String());
  Clipboard()->SetAsText("cherry");
  PressKey('V', MK_CONTROL);
  EXPECT_EQ(editor->GetText(), "") << "a text not in the list needs OnNotInList";
  code->SetOnNotInList(decltype(code->GetOnNotInList())::Bind<&T::NotInList>(this));
  PressKey('V', MK_CONTROL);
  EXPECT_EQ(editor->GetText(), "cherry");
}

TEST_F(DBGridWubInplaceEditTest, AnEmptyRequiredFieldOfAnEditedRecordIsMarkedRed) {
  TColumnWub* code = AddColumn("code", 120);
  code->SetHighlightRequired(true);
  Open();
  Query->FieldByName("code")->SetRequired(true);
  TRecordingInplaceEdit* editor = EditorOn(code);
  auto markPixels = [&] {
    TRect text;
    editor->GetEditRect(text);
    editor->Invalidate();
    Integer red = 0;
    for (Integer x = 0; x < text.Right; ++x)
      if (WindowPixel(editor->GetHandle(), x, editor->GetClientHeight() - 1) == 0xFF0000) ++red;
    return red;
  };
  EXPECT_EQ(markPixels(), 0) << "a browsed record";
  Query->Append();
  Pump();
  EXPECT_GT(markPixels(), 0);
  DrawRequired = false;
  code->SetOnCheckDrawRequiredState(decltype(code->GetOnCheckDrawRequiredState())::Bind<&T::CheckRequired>(this));
  EXPECT_EQ(markPixels(), 0) << "the column's event may refuse the mark";
  EXPECT_EQ(RequiredSender, editor);
}

TEST_F(DBGridWubInplaceEditTest, ADoubleClickStepsTheValueWithDblClickNextVal) {
  TColumnWub* code = AddColumn("code", 90);
  code->GetPickList()->SetCommaText("A-1,A-2,A-3");
  code->SetButtonStyle(cbsNoneWub);
  code->SetDblClickNextVal(true);
  Open();
  Store("code", "A-2");
  TRecordingInplaceEdit* editor = EditorOn(code);
  ::DoubleClick(editor->GetHandle(), 10, 5);
  EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "A-3");
  ::DoubleClick(editor->GetHandle(), 10, 5, TTestButton::Left, MK_SHIFT);
  EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "A-2");
}

TEST_F(DBGridWubInplaceEditTest, AnOpenListClosesWhenTheFocusGoesToAnotherWindow) {
  TColumnWub* code = AddColumn("code", 120);
  code->GetPickList()->SetCommaText("A-1,A-2");
  Open();
  auto* other = Make<TEdit>("Other", Form, TRect(0, 210, 100, 230));
  TRecordingInplaceEdit* editor = EditorOn(code);
  TEditButtonControlWub* button = editor->GetButtonControl(0);
  ::Click(editor->GetHandle(), button->GetLeft() + 3, 3);
  ASSERT_TRUE(editor->IsListVisible()) << "the main button drops the list down";
  other->SetFocus();
  Pump();
  EXPECT_FALSE(editor->IsListVisible());
}

TEST_F(DBGridWubInplaceEditTest, CancelModeFromAnotherControlClosesTheListButNotFromTheEditor) {
  TColumnWub* code = AddColumn("code", 120);
  code->GetPickList()->SetCommaText("A-1,A-2");
  Open();
  auto* other = Make<TEdit>("Other", Form, TRect(0, 210, 100, 230));
  TRecordingInplaceEdit* editor = EditorOn(code);
  TEditButtonControlWub* button = editor->GetButtonControl(0);
  ::Click(editor->GetHandle(), button->GetLeft() + 3, 3);
  ASSERT_TRUE(editor->IsListVisible());
  editor->Perform(CM_CANCELMODE, 0, LPARAM(button));
  EXPECT_TRUE(editor->IsListVisible()) << "the editor's own button";
  editor->Perform(CM_CANCELMODE, 0, LPARAM(other));
  EXPECT_FALSE(editor->IsListVisible());
}

TEST_F(DBGridWubInplaceEditTest, TheWheelIsSwallowedWhileAListIsOpen) {
  TColumnWub* code = AddColumn("code", 120);
  code->GetPickList()->SetCommaText("A-1,A-2");
  Open();
  TRecordingInplaceEdit* editor = EditorOn(code);
  TEditButtonControlWub* button = editor->GetButtonControl(0);
  ::Click(editor->GetHandle(), button->GetLeft() + 3, 3);
  ASSERT_TRUE(editor->IsListVisible());
  MoveMouse(editor->GetHandle(), 5, 5);
  Wheel(-1);
  Pump();
  EXPECT_EQ(Query->GetRecNo(), 1);
  editor->CloseUp(false);
  Wheel(-1);
  Pump();
  EXPECT_EQ(Query->GetRecNo(), 2) << "without a list the grid scrolls";
}

TEST_F(DBGridWubInplaceEditTest, TheTextAreaShowsTheTextCursorAndTheButtonsTheArrow) {
  TColumnWub* code = AddColumn("code", 120);
  code->SetButtonStyle(cbsEllipsisWub);
  Open();
  TRecordingInplaceEdit* editor = EditorOn(code);
  MoveMouse(editor->GetHandle(), 5, 5);
  Pump();
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_IBEAM));
  TEditButtonControlWub* button = editor->GetButtonControl(0);
  MoveMouse(editor->GetHandle(), button->GetLeft() + 3, 3);
  Pump();
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

// ---- A lookup column: the maker of a line's code, from a table of makers ----

class DBGridWubInplaceLookupTest : public DBGridWubInplaceEditTest {
protected:
  TADOQuery* Makers = nullptr;
  TColumnWub* Maker = nullptr;

  void SetUp() override {
    DBGridWubInplaceEditTest::SetUp();
    Orders.AddLines(3);
    Orders.GetConnection()->Execute("CREATE TABLE makers (code VARCHAR(12), maker VARCHAR(20))");
    Orders.GetConnection()->Execute("INSERT INTO makers VALUES ('C1', 'Acme'), ('C2', 'Apex'), ('C3', 'Bolt')");
    Makers = Orders.Query("SELECT * FROM makers");
    Makers->Open();
    Query = Orders.Query("SELECT id, code FROM lines ORDER BY id");
    for (const char* name : {"id", "code"}) {
      TField* field =
          std::string_view(name) == "id" ? static_cast<TField*>(new TIntegerField(Form)) : new TWideStringField(Form);
      field->SetFieldName(name);
      field->SetDataSet(Query);
    }
    auto* maker = new TWideStringField(Form);
    maker->SetFieldName("maker");
    maker->SetFieldKind(fkLookup);
    maker->SetKeyFields("code");
    maker->SetLookupKeyFields("code");
    maker->SetLookupResultField("maker");
    maker->SetLookupDataSet(Makers);
    maker->SetDataSet(Query);
    Maker = AddColumn("maker", 120);
    Query->Open();
    Source->SetDataSet(Query);
    Grid->SetDataSource(Source);
  }
  void Paste(TRecordingInplaceEdit* Editor, const String& Text) {
    Editor->SetText(String());
    Clipboard()->SetAsText(Text);
    PressKey('V', MK_CONTROL);
  }
};

TEST_F(DBGridWubInplaceLookupTest, ALookupFieldWithChangeableKeysGetsTheLookupListStyle) {
  EXPECT_EQ(EditorOn(Maker)->GetEditStyle(), gesLookupList);
  Grid->SetReadOnly(true);
  Reload();
  EXPECT_EQ(
      Grid->GetInplaceEditor() ? static_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor())->GetEditStyle() : gesPlain,
      gesPlain);
}

TEST_F(DBGridWubInplaceLookupTest, APasteTakesTheFirstRecordWhoseResultStartsWithIt) {
  TRecordingInplaceEdit* editor = EditorOn(Maker);
  Paste(editor, "ape");
  EXPECT_EQ(editor->GetText(), "Apex");
  EXPECT_EQ(Grid->GetEditorValueText(), "Apex");
  EXPECT_EQ(VarToStr(Grid->GetEditorValue()), "C2");
  Paste(editor, "zz");
  EXPECT_EQ(editor->GetText(), "") << "a text found nowhere needs OnNotInList";
}

TEST_F(DBGridWubInplaceLookupTest, DeleteWithTheWholeTextSelectedClearsTheKey) {
  TRecordingInplaceEdit* editor = EditorOn(Maker);
  ASSERT_EQ(editor->GetText(), "Acme");
  editor->SelectAllText();
  PressKey(VK_DELETE);
  EXPECT_EQ(editor->GetText(), "");
  EXPECT_TRUE(VarIsNull(Grid->GetEditorValue()));
  EXPECT_EQ(Query->GetState(), dsEdit);
}

// The up-down buttons of a lookup column walk the lookup records, and the editor shows each one
// reached, so the next step goes on from it.
TEST_F(DBGridWubInplaceLookupTest, UpDownButtonsWalkTheLookupRecordsShownInTheEditor) {
  Maker->SetButtonStyle(cbsUpDownWub);
  TRecordingInplaceEdit* editor = EditorOn(Maker);
  ASSERT_EQ(editor->GetText(), "Acme");
  TEditButtonControlWub* button = editor->GetButtonControl(0);
  const Integer x = button->GetLeft() + button->GetWidth() / 2;
  const struct {
    const char* Name;
    Integer Y;
    const char* Code;
    const char* Shown;
  } steps[] = {
      {"bottom: the next record", button->GetHeight() - 2, "C2", "Apex"},
      {"top: back to the previous one", 2, "C1", "Acme"},
      {"top: from the first to the last", 2, "C3", "Bolt"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Name);
    ::Click(editor->GetHandle(), x, step.Y);
    EXPECT_EQ(Query->FieldByName("code")->GetAsString(), step.Code);
    EXPECT_EQ(editor->GetText(), step.Shown);
  }
}

// ---- Pictures: the classic look, without visual themes ----

class DBGridWubInplacePicturesTest : public DBGridWubInplaceEditTest {
protected:
  void SetUp() override {
    DBGridWubInplaceEditTest::SetUp();
    themed_ = IsThemeActive();
    EnableTheming(false);
  }
  void TearDown() override {
    DBGridWubInplaceEditTest::TearDown();
    EnableTheming(themed_);
  }
  bool Matches(TRecordingInplaceEdit* Editor, const char* Name) {
    Editor->Invalidate();
    Pump();
    return MatchesReference(Editor->GetHandle(), String("dbgridwub-inplace-") + Name + ".png");
  }

private:
  bool themed_ = false;
};

TEST_F(DBGridWubInplacePicturesTest, APickListColumnShowsADropDownButton) {
  TColumnWub* code = AddColumn("code", 120);
  code->GetPickList()->SetCommaText("A-1,A-2");
  Open();
  EXPECT_TRUE(Matches(EditorOn(code), "drop-down"));
}

TEST_F(DBGridWubInplacePicturesTest, AnUpDownColumnShowsTwoHalfButtons) {
  TColumnWub* qty = AddColumn("qty", 120);
  qty->SetButtonStyle(cbsUpDownWub);
  Open();
  EXPECT_TRUE(Matches(EditorOn(qty), "up-down"));
}

TEST_F(DBGridWubInplacePicturesTest, ThreeColumnButtonsOfARightToLeftColumnStandAtTheLeft) {
  TColumnWub* name = AddColumn("name", 200);
  name->SetButtonStyle(cbsEllipsisWub);
  const TEditButtonStyleWub styles[] = {ebsPlusWub, ebsMinusWub, ebsDropDownWub};
  for (TEditButtonStyleWub style : styles) {
    TEditButtonWub* button = name->GetEditButtons()->Add();
    button->SetVisible(true);
    button->SetStyle(style);
  }
  const TSystemLocaleDirection rightToLeftLocale(true);
  name->SetBiDiMode(bdRightToLeft);
  Open();
  EXPECT_TRUE(Matches(EditorOn(name), "right-to-left-buttons"));
}

TEST_F(DBGridWubInplacePicturesTest, AnEmptyRequiredFieldIsUnderlinedByARedDottedLine) {
  TColumnWub* code = AddColumn("code", 120);
  code->SetHighlightRequired(true);
  Open();
  Query->FieldByName("code")->SetRequired(true);
  TRecordingInplaceEdit* editor = EditorOn(code);
  Query->Append();
  Pump();
  EXPECT_TRUE(Matches(editor, "required-mark"));
}

// A column's update handler may free the grid as a person's key or click steps or copies a value
// into a cell (the program closing part of a form once a value is given): the key or click ends
// there, nothing of the freed grid, its column or its editor is used any more, nothing stays
// captured, and the next key reaches another control. Each way, each time on a new grid.
TEST_F(DBGridWubInplaceEditTest, AGridFreedAsAStepOrCopyWritesACellLeavesTheFormWorking) {
  auto* other = Make<TEdit>(TRect(330, 250, 390, 271));
  TColumnWub *qty = nullptr, *settled = nullptr;
  // From another cell of the row, as a person ticks a box.
  auto clickCell = [&](TColumnWub* Column, bool Double) {
    Grid->SetSelectedIndex(qty->GetIndex());
    Column->SetDblClickNextVal(Double);
    const TRect cell = Grid->CellRect(Grid->DataToRawColumn(Column->GetIndex()), Grid->GetRow());
    const int x = (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
    if (Double)
      ::DoubleClick(Grid->GetHandle(), x, y);
    else
      ::Click(Grid->GetHandle(), x, y);
  };
  auto spin = [&](const char* Typed) {
    PressKey(VK_F2);
    PressKey(VK_END);
    TypeText(Typed);
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
    ASSERT_NE(editor, nullptr);
    TEditButtonControlWub* button = editor->GetButtonControl(0);
    ::Click(editor->GetHandle(), button->GetLeft() + button->GetWidth() / 2, 2);
  };
  struct TWay {
    const char* how;
    bool onQty;
    std::function<void()> act;
  };
  const TWay ways[] = {
      {"the up-down button", true, [&] { spin(""); }},
      {"the up-down button after typing", true, [&] { spin("5"); }},
      {"Ctrl+' copying the value above", true,
       [&] {
         PressKey(VK_DOWN);
         PressKey(VK_OEM_7, MK_CONTROL);
       }},
      {"Space in a check box", false, [&] { TypeText(" "); }},
      {"a click on a check box", false, [&] { clickCell(settled, false); }},
      {"a double click on a check box that steps on double clicks", false, [&] { clickCell(settled, true); }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.how);
    if (!Grid) Grid = Make<TRecordingGrid>("RecordingGrid", Form, TRect(0, 0, 420, 200));
    Grid->GetColumns()->Clear();
    Grid->SetDataSource(Source);
    Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgAlwaysShowEditor});
    qty = AddColumn("qty", 90);
    qty->SetButtonStyle(cbsUpDownWub);
    settled = AddColumn("settled", 60);
    if (!Query) Open();
    TColumnWub* column = way.onQty ? qty : settled;
    column->SetOnUpdateData(TColumnUpdateDataEventWub::FromFunction(
        [this](TObject*, String&, Variant&, bool&, bool&) { delete std::exchange(Grid, nullptr); }));
    Show();
    Grid->SetFocus();
    Grid->SetSelectedIndex(column->GetIndex());
    way.act();
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(other);
    Query->Cancel();
    Query->First();
  }
}

}  // namespace

// A column hidden while its cell is being edited takes the typed text into its field first:
// afterwards the editor reloads from the column that becomes current.
TEST_F(DBGridWubInplaceEditTest, HidingTheEditedColumnKeepsTheTypedText) {
  AddColumn("code", 90);
  TColumnWub* name = AddColumn("name", 90);
  AddColumn("qty", 90);
  Open();
  TDataSet* lines = Grid->GetDataSource()->GetDataSet();
  const String code = lines->FieldByName("code")->GetAsString();
  TRecordingInplaceEdit* editor = EditorOn(name);
  editor->SelectAllText();
  TypeText("typed");
  name->SetVisible(false);
  Pump();
  EXPECT_EQ(lines->FieldByName("name")->GetAsString(), "typed");
  EXPECT_EQ(lines->FieldByName("code")->GetAsString(), code);
  EXPECT_EQ(lines->GetState(), dsEdit) << "the edit stays pending until posted";
  EXPECT_NE(Grid->GetSelectedIndex(), name->GetIndex());
}

// A text the field refuses is reported and nothing changes: the column stays shown, editing it.
TEST_F(DBGridWubInplaceEditTest, HidingAColumnWhoseTypedTextIsRefusedKeepsItShown) {
  AddColumn("code", 90);
  TColumnWub* qty = AddColumn("qty", 90);
  Open();
  TRecordingInplaceEdit* editor = EditorOn(qty);
  editor->SelectAllText();
  TypeText("1e999");
  EXPECT_THROW(qty->SetVisible(false), Exception);
  Pump();
  EXPECT_TRUE(qty->GetVisible());
  EXPECT_EQ(Grid->GetSelectedIndex(), qty->GetIndex());
  EXPECT_EQ(editor->GetText(), "1e999");
}
