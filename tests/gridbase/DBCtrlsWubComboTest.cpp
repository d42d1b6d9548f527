// The data-aware combo box on a form over an SQLite dataset, driven through the input path: the
// list dropping down by its button and by Alt+Down while the editor keeps the focus, keys moving
// in the open list, incremental search over Chinese and Latin items, and both modes' values
// reaching the field.

#include "grid/base/DBCtrlsWubCombo.h"
#include "platform/testing/TestExpect.h"
#include "tests/gridbase/OrdersFormFixture.h"

namespace {

class DBComboBoxWubTest : public DBComboBoxWubFormTest<TDBComboBoxWub> {
protected:
  void SetUp() override {
    FormTest::SetUp();
    OpenLines("SELECT id, code, name FROM lines ORDER BY id");
    Combo = Make<TDBComboBoxWub>(TRect(10, 10, 200, 31));
    Combo->SetDataSource(Source);
    Show();
  }
  String Selected() { return Combo->GetSelText(); }
  // What the database holds once the record the combo edited is posted.
  String Stored(const String& Sql) {
    if (Query->GetState() == dsEdit) Query->Post();
    return Orders.Stored(Sql);
  }
};

TEST_F(DBComboBoxWubTest, KeyModeShowsTheItemOfTheFieldsKeyAndOnlyUsableItems) {
  Combo->SetDataField("code");
  Combo->GetItems()->SetText("Gear\nBearing\nBolt");
  Combo->GetKeyItems()->SetText("C1\nC2");
  EXPECT_TRUE(Combo->GetKeyMode());
  EXPECT_EQ(Combo->GetUsableItemCount(), 2);
  EXPECT_EQ(Combo->GetText(), "Gear");
  EXPECT_EQ(VarToStr(Combo->GetValue()), "C1");
  Query->Last();  // code C3 has no usable item
  Pump();
  EXPECT_EQ(Combo->GetText(), "");
  EXPECT_EQ(Combo->GetItemIndex(), -1);
}

TEST_F(DBComboBoxWubTest, TheButtonDropsTheListDownAndTheEditorKeepsTheFocus) {
  KeyModeOverCode();
  Focus(Combo);
  TEditButtonControlWub* button = Combo->GetButtonControl(0);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->GetVisible());
  Click(button, button->GetWidth() / 2, button->GetHeight() / 2);
  ASSERT_TRUE(Combo->GetListShown());
  EXPECT_TRUE(Combo->GetPopupList()->GetVisible());
  EXPECT_TRUE(Combo->Focused());
  EXPECT_EQ(Combo->GetPopupList()->GetItemIndex(), 0);  // the record's C1
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_TRUE(Combo->Focused());
  EXPECT_EQ(Combo->GetPopupList()->GetItemIndex(), 2);
  Key(VK_RETURN);
  EXPECT_FALSE(Combo->GetListShown());
  EXPECT_EQ(Combo->GetText(), "轴套");
  Focus(Other);
  EXPECT_EQ(Stored("SELECT code FROM lines WHERE id = 1"), "C3");
}

TEST_F(DBComboBoxWubTest, AltDownOpensAndClosesTheListAndEscTakesNothing) {
  KeyModeOverCode();
  Focus(Combo);
  AltDown();
  ASSERT_TRUE(Combo->GetListShown());
  EXPECT_TRUE(Combo->Focused());
  AltDown();
  EXPECT_FALSE(Combo->GetListShown());
  AltDown();
  ASSERT_TRUE(Combo->GetListShown());
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Combo->GetListShown());
  EXPECT_EQ(Combo->GetText(), "齿轮");
  EXPECT_TRUE(Combo->Focused());
}

TEST_F(DBComboBoxWubTest, AClickOnAnItemOfTheListTakesIt) {
  KeyModeOverCode();
  Focus(Combo);
  AltDown();
  ASSERT_TRUE(Combo->GetListShown());
  TPopupListboxWub* list = Combo->GetPopupList();
  Click(list, 5, list->GetItemHeight() * 3 + list->GetItemHeight() / 2);
  EXPECT_FALSE(Combo->GetListShown());
  EXPECT_EQ(Combo->GetText(), "Bolt");
  EXPECT_TRUE(Combo->Focused());
  EXPECT_EQ(Stored("SELECT code FROM lines WHERE id = 1"), "C9");
}

TEST_F(DBComboBoxWubTest, TheListIsNeverNarrowerThanTheEditorAndCanFitTheWidestItem) {
  Combo->SetDataField("name");
  Combo->GetItems()->SetText("Bolt\nA very long description of a bearing housing for the press");
  Focus(Combo);
  AltDown();
  ASSERT_TRUE(Combo->GetListShown());
  EXPECT_EQ(Combo->GetPopupList()->GetWidth(), Combo->GetWidth());
  AltDown();
  Combo->GetDropDownBox()->SetWidth(-1);
  AltDown();
  ASSERT_TRUE(Combo->GetListShown());
  EXPECT_GT(Combo->GetPopupList()->GetWidth(), Combo->GetWidth());
}

TEST_F(DBComboBoxWubTest, LeavingTheEditorClosesTheListWithoutTakingIt) {
  KeyModeOverCode();
  Focus(Combo);
  AltDown();
  Key(VK_DOWN);
  Focus(Other);
  EXPECT_FALSE(Combo->GetListShown());
  EXPECT_EQ(Stored("SELECT code FROM lines WHERE id = 1"), "C1");
}

// Key mode: each typed text searches the items from its start; the completed rest is selected.
TEST_F(DBComboBoxWubTest, KeyModeSearchesIncrementallyInChineseAndLatinItems) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* selected;
    const char* key;
  };
  const Case cases[] = {
      {"轴", "轴承", "承", "C2"},
      {"轴套", "轴套", "", "C3"},
      {"b", "Bolt", "olt", "C9"},
      {"齿", "齿轮", "轮", "C1"},
  };
  KeyModeOverCode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Focus(Other);
    Focus(Combo);
    Combo->SetSelStart(0);
    Combo->SetSelLength(0);
    Type(c.typed);
    EXPECT_EQ(Combo->GetText(), c.shown);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(VarToStr(Combo->GetValue()), c.key);
  }
  Focus(Other);
  EXPECT_EQ(Stored("SELECT code FROM lines WHERE id = 1"), "C1");
}

TEST_F(DBComboBoxWubTest, KeyModeBackspaceShortensTheTypedPrefixAndUnknownTextChangesNothing) {
  KeyModeOverCode();
  Focus(Combo);
  Combo->SetSelStart(0);
  Combo->SetSelLength(0);
  Type("b");
  EXPECT_EQ(Selected(), "olt");
  Key(VK_BACK);
  EXPECT_EQ(Combo->GetText(), "Bolt");
  EXPECT_EQ(Selected(), "Bolt");
  Type("x");  // no item starts with x
  EXPECT_EQ(Combo->GetText(), "Bolt");
  EXPECT_EQ(VarToStr(Combo->GetValue()), "C9");
  Focus(Other);
  EXPECT_EQ(Stored("SELECT code FROM lines WHERE id = 1"), "C9");
}

// A character beyond the basic plane is typed as two messages: the search takes it whole, and
// Backspace moves the typed prefix back by whole characters.
TEST_F(DBComboBoxWubTest, KeyModeSearchesAndStepsBackByWholeCharactersBeyondTheBasicPlane) {
  Combo->SetDataField("code");
  Combo->GetItems()->SetText("齿轮\n𠮷田\n田𠮷");  // U+20BB7 takes two UTF-16 units
  Combo->GetKeyItems()->SetText("C1\nC2\nC3");
  Focus(Combo);
  Combo->SetSelStart(0);
  Combo->SetSelLength(0);
  Type("𠮷");
  EXPECT_EQ(Combo->GetText(), "𠮷田");
  EXPECT_EQ(Selected(), "田");
  EXPECT_EQ(VarToStr(Combo->GetValue()), "C2");
  Key(VK_BACK);
  EXPECT_EQ(Selected(), "𠮷田");
  Key(VK_BACK);  // the whole text selected: its last character
  EXPECT_EQ(Selected(), "田");
  Combo->SetSelStart(0);
  Combo->SetSelLength(0);
  Type("田");
  EXPECT_EQ(Combo->GetText(), "田𠮷");
  EXPECT_EQ(Selected(), "𠮷");
  Combo->SelectAll();
  Key(VK_BACK);
  EXPECT_EQ(Selected(), "𠮷");
  Key(VK_BACK);
  EXPECT_EQ(Selected(), "田𠮷");
  Focus(Other);
  EXPECT_EQ(Stored("SELECT code FROM lines WHERE id = 1"), "C3");
}

// Choosing an item in code posts it as writing the text does: an update handler that chooses one
// itself is not asked again, and a combo with no field to write into refuses clearly and keeps
// what it showed.
TEST_F(DBComboBoxWubTest, ChoosingAnItemInCodePostsOnceOrRefusesWithoutAField) {
  KeyModeOverCode();
  int calls = 0;
  Combo->SetOnUpdateData(TUpdateDataEventWub::FromFunction([&](TObject*, bool&) {
    ++calls;
    Combo->SetItemIndex(3);  // every choice made here becomes Bolt
  }));
  Combo->SetItemIndex(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Combo->GetText(), "Bolt");
  EXPECT_EQ(Stored("SELECT code FROM lines WHERE id = 1"), "C9");
  Combo->SetOnUpdateData(nullptr);
  Query->Close();
  EXPECT_RAISES_CONTAINING(Combo->SetItemIndex(2), EDatabaseError, "no field to write into");
  EXPECT_EQ(Combo->GetText(), "");
}

// A plain editor with an update handler may take a new record's value although its field cannot
// be modified; the combo has no such exception: its window follows the link's edit state alone.
TEST_F(DBComboBoxWubTest, AnUpdateHandlerDoesNotMakeTheComboEditableWhileInserting) {
  auto* edit = Make<TDBEditWub>(TRect(10, 40, 200, 61));
  edit->SetDataSource(Source);
  edit->SetDataField("name");
  Combo->SetDataField("name");
  Combo->GetItems()->SetText("Bolt\nBearing");
  auto postsItself = TUpdateDataEventWub::FromFunction([](TObject*, bool& Handled) { Handled = true; });
  edit->SetOnUpdateData(postsItself);
  Combo->SetOnUpdateData(postsItself);
  Query->FieldByName("name")->SetReadOnly(true);
  Query->Insert();
  Pump();
  ASSERT_FALSE(Combo->GetDataLink()->GetInEditState());
  EXPECT_FALSE(GetWindowLong(edit->GetHandle(), GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(GetWindowLong(Combo->GetHandle(), GWL_STYLE) & ES_READONLY);
  Focus(Combo);
  Type("b");
  EXPECT_EQ(Combo->GetText(), "");
}

TEST_F(DBComboBoxWubTest, TextModeCompletesFromTheItemsAndPostsTheText) {
  Combo->SetDataField("name");
  Combo->GetItems()->SetText("Bolt\nBearing\n螺母\n螺栓");
  EXPECT_FALSE(Combo->GetKeyMode());
  Focus(Combo);
  Combo->SelectAll();
  Type("b");
  EXPECT_EQ(Combo->GetText(), "Bolt");
  EXPECT_EQ(Selected(), "olt");
  Type("e");
  EXPECT_EQ(Combo->GetText(), "Bearing");
  EXPECT_EQ(Selected(), "aring");
  EXPECT_EQ(Combo->GetItemIndex(), 1);
  Focus(Other);
  EXPECT_EQ(Stored("SELECT name FROM lines WHERE id = 1"), "Bearing");

  Focus(Combo);
  Combo->SelectAll();
  Type("螺栓");
  EXPECT_EQ(Combo->GetText(), "螺栓");
  EXPECT_EQ(Combo->GetItemIndex(), 3);
  Focus(Other);
  EXPECT_EQ(Stored("SELECT name FROM lines WHERE id = 1"), "螺栓");
}

TEST_F(DBComboBoxWubTest, TextModeKeepsFreeTextAndAPeriodNeverCompletes) {
  Combo->SetDataField("name");
  Combo->GetItems()->SetText("Bolt\nB.2");
  Focus(Combo);
  Combo->SelectAll();
  Type("Bx.");
  EXPECT_EQ(Combo->GetText(), "Bx.");
  EXPECT_EQ(Combo->GetItemIndex(), -1);
  Focus(Other);
  EXPECT_EQ(Stored("SELECT name FROM lines WHERE id = 1"), "Bx.");
}

TEST_F(DBComboBoxWubTest, UpAndDownStepThroughTheItemsWhileTheListIsClosed) {
  KeyModeOverCode();
  Query->Last();
  Pump();
  Focus(Combo);
  ASSERT_EQ(Combo->GetItemIndex(), 2);  // C3
  Key(VK_UP);
  EXPECT_EQ(Combo->GetText(), "轴承");
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);  // past the last item: stays
  EXPECT_EQ(Combo->GetText(), "Bolt");
  Focus(Other);
  EXPECT_EQ(Stored("SELECT code FROM lines WHERE id = 3"), "C9");
}

// A handler may free its combo (the program closing part of a form as a choice is made), whichever
// handler it is and however the list was opened or closed: nothing of the freed combo is used any
// more, nothing stays captured, and the next key goes to the next control.
TEST_F(DBComboBoxWubTest, AComboFreedByItsOwnListHandlerLeavesTheFormWorking) {
  const auto remake = [this] {
    Combo = Make<TDBComboBoxWub>(TRect(10, 10, 200, 31));
    Combo->SetDataSource(Source);
    KeyModeOverCode();
    Combo->GetDropDownBox()->SetAutoDrop(true);
    Focus(Combo);
  };
  const TGestures closings = {
      {"Alt+Down", [this] { AltDown(); }},
      {"Tab", [this] { Key(VK_TAB); }},
      {"a click on an item",
       [this] {
         TPopupListboxWub* list = Combo->GetPopupList();
         Click(list, 5, list->GetItemHeight() / 2);
       }},
  };
  ExpectFreedByItsCloseUpOrDropDown(
      Combo, remake, &TDBComboBoxWub::GetListShown, closings,
      {{"a press on the text", [this] { Click(Combo, 20, 5); }}, {"a typed character", [this] { Type("z"); }}});
  SCOPED_TRACE("OnBeforeCloseUp");
  TGestures allClosings = CommonClosings();
  allClosings.insert(allClosings.end(), closings.begin(), closings.end());
  ExpectEachGestureFreesAndLeavesTheFormWorking(allClosings, [&] {
    remake();
    Doomed = Combo;
    Combo->SetOnBeforeCloseUp(
        TBeforeCloseUpEventWub::FromFunction([this](TObject* Sender, bool&) { FreeDoomed(Sender); }));
    AltDown();
    ASSERT_TRUE(Combo->GetListShown());
  });
}

}  // namespace
