// A pick list, a month calendar or a calculator accepted by a person (Enter, or a click in it)
// while the dataset starting to edit, or the field checking the chosen value, frees the data grid
// or closes its form (the program closing the part of the form that holds the grid): nothing
// freed is used again, no list stays shown, nothing stays captured, and the form goes on taking a
// person's keys. A form shown again shows its lists above itself.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "grid/base/CalculatorWub.h"
#include "grid/data/DBGridWubInplaceEdit.h"
#include "platform/testing/TestInput.h"
#include "tests/grid/GridFixture.h"
#include "tests/gridbase/CalendarPoints.h"

namespace {

enum class TAcceptedList { Picks, Calendar, Calculator };

class DBGridWubListAcceptFreedTest : public GridFormTest {
protected:
  TEdit* Other = nullptr;
  TColumnWub* Listed = nullptr;

  void SetUp() override {
    GridFormTest::SetUp();
    Other = Make<TEdit>(TRect(330, 250, 390, 271));
    OpenLines(2, "SELECT id, code, name, qty, sent FROM lines ORDER BY id");
  }
  // The grid (again, after a handler freed it) with the one column whose list Kind drops down.
  void MakeGrid(TAcceptedList Kind) {
    if (!Grid) {
      Grid = Make<TDBGridWub>("Grid", Form, TRect(0, 0, 320, 200));
      Grid->SetDataSource(Source);
    }
    Grid->GetColumns()->Clear();
    switch (Kind) {
      case TAcceptedList::Picks:
        Listed = AddColumn("name", 120);
        Listed->GetPickList()->SetCommaText("Bolt,Nut,Washer");
        break;
      case TAcceptedList::Calendar: Listed = AddColumn("sent", 120); break;
      case TAcceptedList::Calculator:
        Listed = AddColumn("qty", 120);
        Listed->SetButtonStyle(cbsAltDropDownWub);
        break;
    }
  }
  // The column's cell edited and its list dropped down by Alt+Down.
  TDBGridInplaceEdit* DropDown() {
    TDBGridInplaceEdit* editor = EditCell(Grid, Listed);
    if (!editor) return nullptr;
    PressKey(VK_DOWN, MK_ALT);
    EXPECT_TRUE(editor->IsListVisible());
    return editor;
  }
  // Enter, or a click on a line, a day or the calculator's Ok key.
  void Accept(TAcceptedList Kind, TDBGridInplaceEdit* Editor, bool ByClick) {
    if (!ByClick) {
      PressKey(VK_RETURN);
      return;
    }
    switch (Kind) {
      case TAcceptedList::Picks: {
        TPopupListboxWub* list = Editor->GetPickList();
        ::Click(list->GetHandle(), 5, list->GetItemHeight() + 2);
        break;
      }
      case TAcceptedList::Calendar: {
        const TPoint day = CalendarPointOf(Editor->GetMonthCalendar(), MCHT_CALENDARDATE, 20);
        ::Click(Editor->GetMonthCalendar()->GetHandle(), day.X, day.Y);
        break;
      }
      case TAcceptedList::Calculator: {
        auto* ok = dynamic_cast<TControl*>(Editor->GetActiveList()->FindComponent("spEqual"));
        ASSERT_NE(ok, nullptr);
        const TPoint at = ok->ClientToScreen(TPoint(5, 5));
        const TPoint inList = Editor->GetActiveList()->ScreenToClient(at);
        ::Click(Editor->GetActiveList()->GetHandle(), inList.X, inList.Y);
        break;
      }
    }
  }

  // Each list accepted by Enter and by a click while the dataset's BeforeEdit runs StartingEdit
  // (once: a freed grid starts no second edit); After checks the form, given the editor.
  void AcceptEveryWay(const std::function<void()>& StartingEdit,
                      const std::function<void(TDBGridInplaceEdit*)>& After) {
    for (const TAcceptedList kind : {TAcceptedList::Picks, TAcceptedList::Calendar, TAcceptedList::Calculator})
      for (const bool byClick : {false, true}) {
        SCOPED_TRACE(std::string(NameOf(kind)) + (byClick ? ", a click" : ", Enter"));
        MakeGrid(kind);
        TDBGridInplaceEdit* editor = DropDown();
        ASSERT_NE(editor, nullptr);
        if (kind == TAcceptedList::Picks && !byClick) PressKey(VK_DOWN);
        Query->SetBeforeEdit(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { StartingEdit(); }));
        Accept(kind, editor, byClick);
        Query->SetBeforeEdit(TDataSetNotifyEvent());
        Pump();
        After(editor);
        Query->Cancel();
      }
  }
  static const char* NameOf(TAcceptedList Kind) {
    switch (Kind) {
      case TAcceptedList::Picks: return "pick list";
      case TAcceptedList::Calendar: return "calendar";
      case TAcceptedList::Calculator: return "calculator";
    }
    return "";
  }
};

TEST_F(DBGridWubListAcceptFreedTest, AnAcceptWhoseEditFreesTheGridLeavesTheFormWorking) {
  AcceptEveryWay([this] { delete std::exchange(Grid, nullptr); },
                 [this](TDBGridInplaceEdit*) {
                   EXPECT_EQ(Grid, nullptr);
                   ExpectTheFormWorking(Other);
                 });
}

// The chosen day is written at once, a typed text as the cell is left: the field's check may free
// the grid.
TEST_F(DBGridWubListAcceptFreedTest, AValueWhoseCheckFreesTheGridLeavesTheFormWorking) {
  struct Case {
    const char* How;
    const char* Field;
    std::function<void(TDBGridInplaceEdit*)> Give;
  };
  const Case cases[] = {
      {"a day by Enter", "sent", [this](TDBGridInplaceEdit* E) { Accept(TAcceptedList::Calendar, E, false); }},
      {"a day by a click", "sent", [this](TDBGridInplaceEdit* E) { Accept(TAcceptedList::Calendar, E, true); }},
      {"a typed name, then Tab", "name",
       [](TDBGridInplaceEdit*) {
         TypeText("Gear");
         PressKey(VK_TAB);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.How);
    MakeGrid(String(c.Field) == "sent" ? TAcceptedList::Calendar : TAcceptedList::Picks);
    if (String(c.Field) == "name") AddColumn("qty", 60);
    TDBGridInplaceEdit* editor = String(c.Field) == "sent" ? DropDown() : EditCell(Grid, Listed);
    ASSERT_NE(editor, nullptr);
    TField* field = Query->FieldByName(c.Field);
    field->SetOnValidate(TFieldNotifyEvent::FromFunction([this](TField*) {
      if (Grid) delete std::exchange(Grid, nullptr);
    }));
    c.Give(editor);
    field->SetOnValidate(TFieldNotifyEvent());
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(Other);
    Query->Cancel();
  }
}

// A form hidden and shown again rises above the lists its cells made before: a list dropped after
// that still shows above the form, and a click in it chooses.
TEST_F(DBGridWubListAcceptFreedTest, AListDroppedAfterItsFormWasShownAgainTakesAClick) {
  for (const TAcceptedList kind : {TAcceptedList::Picks, TAcceptedList::Calendar, TAcceptedList::Calculator}) {
    SCOPED_TRACE(NameOf(kind));
    MakeGrid(kind);
    ASSERT_NE(DropDown(), nullptr);
    PressKey(VK_ESCAPE);
    Form->Close();
    Pump();
    TDBGridInplaceEdit* editor = DropDown();
    ASSERT_NE(editor, nullptr);
    TRect bounds;
    GetWindowRect(editor->GetActiveList()->GetHandle(), &bounds);
    EXPECT_EQ(WindowFromPoint(TPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2)),
              editor->GetActiveList()->GetHandle());
    Accept(kind, editor, true);
    Pump();
    EXPECT_FALSE(editor->IsListVisible());
    EXPECT_EQ(Query->GetState(), dsEdit) << "the click chose";
    Query->Cancel();
  }
}

// The form closed as the edit starts: shown again, its grid has no list open and takes keys.
TEST_F(DBGridWubListAcceptFreedTest, AnAcceptWhoseEditClosesTheFormLeavesItWorking) {
  AcceptEveryWay([this] { Form->Close(); },
                 [this](TDBGridInplaceEdit* Editor) {
                   EXPECT_FALSE(Form->GetVisible());
                   EXPECT_EQ(GetCapture(), nullptr);
                   EXPECT_FALSE(Editor->IsListVisible());
                   EXPECT_FALSE(Editor->GetActiveList() && Editor->GetActiveList()->GetVisible());
                   Show();
                   ExpectTheFormWorking(Other);
                 });
}

}  // namespace
