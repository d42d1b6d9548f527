// The drop-down lists of the grid's cell editor under a person's keys and clicks: the pick list's
// height and width, Alt+Down, Ctrl+Enter and AutoDropDown opening it, the list keys browsing it,
// Enter accepting and Escape restoring, a click choosing, a resized list remembered by its column,
// the lookup list's title buttons, the search while typing (case ignored, a whole character at a
// time, key lists keeping unmatched characters out unless the column hears of them, lookup columns
// finding their records), and the column's recent values.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "grid/data/DBGridWubInplaceEdit.h"
#include "grid/data/DBLookupGridsWub.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestInput.h"
#include "tests/grid/GridFixture.h"

namespace {

// The selected part of an editor's text.
String SelectedText(TDBGridInplaceEdit* Editor) {
  const WideString text = Utf8ToWide(Editor->GetText());
  return WideToUtf8(text.substr(size_t(Editor->GetSelStart()), size_t(Editor->GetSelLength())));
}

class DBGridWubInplaceListsTest : public GridColumnsFormTest {
protected:
  void SetUp() override {
    GridColumnsFormTest::SetUp();
    OpenWithColumns(3);
    Name->SetWidth(120);
  }
  void Picks(TColumnWub* Column, const String& CommaText) { Column->GetPickList()->SetCommaText(CommaText); }
  TField* F(const String& Name) { return Query->FieldByName(Name); }
};

TEST_F(DBGridWubInplaceListsTest, APickListIsAsHighAsItsItemsUpToDropDownRows) {
  struct Case {
    Integer items, dropDownRows, rows;
  };
  for (const Case& c : {Case{3, 7, 3}, Case{20, 7, 7}, Case{20, 16, 16}}) {
    Name->GetPickList()->Clear();
    for (Integer i = 0; i < c.items; ++i) Name->GetPickList()->Add("Item " + IntToStr(i));
    Name->SetDropDownRows(Cardinal(c.dropDownRows));
    TDBGridInplaceEdit* editor = EditCell(Grid, Name);
    PressKey(VK_DOWN, MK_ALT);
    ASSERT_TRUE(editor->IsListVisible()) << c.items;
    TPopupListboxWub* list = editor->GetPickList();
    EXPECT_EQ(list->GetHeight(), c.rows * list->GetItemHeight() + 4) << c.items << " items";
    EXPECT_EQ(list->GetItems()->GetCount(), c.items);
    EXPECT_GE(list->GetWidth(), editor->GetWidth()) << "never narrower than the cell";
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(editor->IsListVisible());
  }
}

// A press on the drop-down button a cell always shows, in another record's row, opens the editor
// there and presses its button: the list drops down at once.
TEST_F(DBGridWubInplaceListsTest, APressOnACellsButtonDropsItsListDown) {
  Picks(Name, "Bolt,Nut,Washer");
  Name->SetAlwaysShowEditButton(true);
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgAlwaysShowEditor});
  Show();
  Grid->SetFocus();
  Pump();
  ASSERT_EQ(Query->GetRecNo(), 1);
  const TRect cell = Grid->CellRect(Grid->DataToRawColumn(Name->GetIndex()), Grid->GetRow() + 1);
  ::Click(Grid->GetHandle(), cell.Right - 3, cell.Top + 4);
  Pump();
  EXPECT_EQ(Query->GetRecNo(), 2);
  auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->IsShown());
  EXPECT_TRUE(editor->IsListVisible());
  EXPECT_EQ(GetCapture(), nullptr) << "the grid's gesture ended";
}

// The list window keeps its lines from one drop to the next while the column's are the same; what
// changed in between (a line, the font) shows when it drops again.
TEST_F(DBGridWubInplaceListsTest, AListDroppedAgainShowsTheColumnsLinesAndFontAsTheyAreNow) {
  const String wide = "AlineMuchWiderThanTheCellItDropsFrom";
  Picks(Name, "a,b");
  struct Dropped {
    String Lines;
    Integer Width;
  };
  auto drop = [&] {
    TDBGridInplaceEdit* editor = EditCell(Grid, Name);
    PressKey(VK_DOWN, MK_ALT);
    EXPECT_TRUE(editor->IsListVisible());
    TPopupListboxWub* list = editor->GetPickList();
    Dropped dropped{list->GetItems()->GetCommaText(), list->GetClientWidth()};
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    return dropped;
  };
  EXPECT_EQ(drop().Lines, "a,b");
  EXPECT_EQ(drop().Lines, "a,b") << "the same lines again";
  Picks(Name, "a," + wide);
  const Dropped changed = drop();
  EXPECT_EQ(changed.Lines, "a," + wide);
  EXPECT_GT(changed.Width, Name->GetWidth()) << "as wide as the new line";
  Name->GetFont()->SetSize(Name->GetFont()->GetSize() * 2);
  const Dropped larger = drop();
  EXPECT_EQ(larger.Lines, "a," + wide);
  EXPECT_GT(larger.Width, changed.Width) << "measured in the larger font";
}

TEST_F(DBGridWubInplaceListsTest, AKeyListShowsOnlyThePicksThatHaveKeys) {
  Qty->GetKeyList()->SetCommaText("10,20");
  Picks(Qty, "Ten,Twenty,Thirty");
  Qty->SetButtonStyle(cbsAutoWub);
  TDBGridInplaceEdit* editor = EditCell(Grid, Qty);
  editor->SetEditStyle(gesPickList);
  editor->DropDown();
  ASSERT_TRUE(editor->IsListVisible());
  EXPECT_EQ(editor->GetPickList()->GetItems()->GetCommaText(), "Ten,Twenty");
  EXPECT_EQ(editor->GetPickList()->GetItemIndex(), 0) << "the field's 10 is Ten";
}

TEST_F(DBGridWubInplaceListsTest, EnterAcceptsTheBrowsedItemAndEscapeRestoresTheText) {
  Picks(Name, "Bolt,Nut,Washer");
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  const String original = editor->GetText();
  PressKey(VK_DOWN, MK_ALT);
  ASSERT_TRUE(editor->IsListVisible());
  EXPECT_EQ(editor->GetPickList()->GetItemIndex(), -1) << original << " is not in the list";
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  EXPECT_EQ(editor->GetText(), "Nut") << "the browsed item shows in the cell";
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(editor->IsListVisible());
  EXPECT_EQ(editor->GetText(), original);
  EXPECT_EQ(Query->GetState(), dsBrowse);

  PressKey(VK_RETURN, MK_CONTROL);
  ASSERT_TRUE(editor->IsListVisible()) << "Ctrl+Enter opens the list";
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_FALSE(editor->IsListVisible());
  EXPECT_EQ(editor->GetText(), "Washer");
  EXPECT_TRUE(Grid->IsEditorShown()) << "the key that closed the list goes no further";
  PressKey(VK_TAB);
  EXPECT_EQ(F("name")->GetText(), "Washer");
}

// A request to quit, whatever its exit code, outlives the keys that close an open list, also a key
// that types no character of its own to drop (Escape with Ctrl held).
TEST_F(DBGridWubInplaceListsTest, AQuitRequestOutlivesTheKeysThatCloseTheList) {
  Picks(Name, "Bolt,Nut,Washer");
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  for (const UINT modifiers : {0u, UINT(MK_CONTROL)}) {
    SCOPED_TRACE(modifiers);
    PressKey(VK_DOWN, MK_ALT);
    ASSERT_TRUE(editor->IsListVisible());
    PostQuitMessage(VK_ESCAPE);
    PressKey(VK_ESCAPE, modifiers);
    EXPECT_FALSE(editor->IsListVisible());
    MSG quit{};
    ASSERT_TRUE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, WPARAM(VK_ESCAPE));
  }
}

// Ctrl+Enter closes an open list taking the browsed item, as Enter does, in a cell of several
// lines too: the key's own character, a line feed, types no line break over the choice.
TEST_F(DBGridWubInplaceListsTest, CtrlEnterClosingAListTypesNoLineBreakOverTheChoice) {
  Picks(Name, "Bolt,Nut,Washer");
  Name->SetWordWrap(true);
  Grid->SetRowLines(3);
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  ASSERT_TRUE(editor->GetWordWrap());
  PressKey(VK_DOWN, MK_ALT);
  ASSERT_TRUE(editor->IsListVisible());
  PressKey(VK_DOWN);
  PressKey(VK_RETURN, MK_CONTROL);
  EXPECT_FALSE(editor->IsListVisible());
  EXPECT_EQ(editor->GetText(), "Bolt");
}

// A list opened with nothing selected starts from its first line every time it drops down.
TEST_F(DBGridWubInplaceListsTest, DownInAListWithNothingSelectedTakesTheFirstLineEachTime) {
  Picks(Name, "Bolt,Nut,Washer");
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);  // "Part 1", not in the list
  for (int drop = 1; drop <= 2; ++drop) {
    PressKey(VK_DOWN, MK_ALT);
    ASSERT_TRUE(editor->IsListVisible());
    ASSERT_EQ(editor->GetPickList()->GetItemIndex(), -1);
    PressKey(VK_DOWN);
    EXPECT_EQ(editor->GetText(), "Bolt") << "drop " << drop;
    PressKey(VK_ESCAPE);
  }
}

// A person who drops a cell's pick list and then the form goes finds no list left on the screen:
// its window lies on the desktop.
TEST_F(DBGridWubInplaceListsTest, ClosingTheFormWithACellsListDroppedTakesTheListAlong) {
  Picks(Name, "Bolt,Nut,Washer");
  for (const FormGoing& way : WaysTheFormGoes()) {
    SCOPED_TRACE(way.What);
    TDBGridInplaceEdit* editor = EditCell(Grid, Name);
    PressKey(VK_DOWN, MK_ALT);
    TPopupListboxWub* list = editor->GetPickList();
    ASSERT_TRUE(list && IsWindowVisible(list->GetHandle())) << "Alt+Down drops the cell's list";
    way.Go();
    Pump();
    EXPECT_FALSE(Form->GetVisible());
    EXPECT_FALSE(editor->IsListVisible());
    EXPECT_FALSE(IsWindowVisible(list->GetHandle())) << "the list went with the form, from the screen too";
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(DBGridWubInplaceListsTest, AltUpClosesAcceptingAndAClickInTheListChooses) {
  Picks(Name, "Bolt,Nut,Washer");
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  PressKey(VK_DOWN, MK_ALT);
  PressKey(VK_DOWN);
  PressKey(VK_UP, MK_ALT);
  EXPECT_FALSE(editor->IsListVisible());
  EXPECT_EQ(editor->GetText(), "Bolt");
  PressKey(VK_DOWN, MK_ALT);
  TPopupListboxWub* list = editor->GetPickList();
  ASSERT_TRUE(editor->IsListVisible());
  const TRect third = list->ItemRect(2);
  ::Click(list->GetHandle(), (third.Left + third.Right) / 2, (third.Top + third.Bottom) / 2);
  EXPECT_FALSE(editor->IsListVisible());
  EXPECT_EQ(editor->GetText(), "Washer");
}

TEST_F(DBGridWubInplaceListsTest, AutoDropDownOpensTheListWithTheFirstCharacter) {
  Picks(Name, "Bolt,Nut");
  Name->SetAutoDropDown(true);
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  TypeText("n");
  EXPECT_TRUE(editor->IsListVisible());
  EXPECT_EQ(editor->GetText(), "Nut");
  EXPECT_EQ(editor->GetPickList()->GetItemIndex(), 1) << "the open list follows the search";
}

// A resized list is remembered by its column: rows of its item height and its width.
// The grid's exit handler may free the grid as the person leaves it with a list open (the program
// closing the form part that was left): the list goes with it, nothing stays captured, and the
// control clicked or tabbed to takes the next key.
TEST_F(DBGridWubInplaceListsTest, AGridFreedByItsExitHandlerWithAListOpenLeavesTheFormWorking) {
  auto* other = Make<TEdit>(TRect(330, 250, 390, 271));
  const std::pair<const char*, std::function<void()>> leavings[] = {
      {"a click on another control", [this, other] { Click(other, 5, 5); }},
      {"the focus moved to another control", [other] { other->SetFocus(); }},
  };
  for (const auto& [how, leave] : leavings) {
    SCOPED_TRACE(how);
    if (!Grid) {
      Grid = Make<TDBGridWub>("Grid", Form, TRect(0, 0, 320, 200));
      Grid->SetDataSource(Source);
      Name = AddColumn("name", 120);
    }
    Picks(Name, "Gear,Bolt,Nut");
    Grid->SetOnExit(TNotifyEvent::FromFunction([this](TObject*) { delete std::exchange(Grid, nullptr); }));
    TDBGridInplaceEdit* editor = EditCell(Grid, Name);
    ASSERT_NE(editor, nullptr);
    PressKey(VK_DOWN, MK_ALT);
    ASSERT_TRUE(editor->IsListVisible());
    leave();
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(other);
  }
}

TEST_F(DBGridWubInplaceListsTest, AResizedListStoresItsRowsAndWidthInTheColumn) {
  Picks(Name, "Bolt,Nut,Washer");
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  editor->DropDown();
  TPopupListboxWub* list = editor->GetPickList();
  list->SetItemHeight(16);
  list->SetClientHeight(160);
  list->SetWidth(150);
  list->SetSizeChanged(true);
  editor->CloseUp(false);
  EXPECT_EQ(Name->GetDropDownRows(), 10u);
  EXPECT_EQ(Name->GetDropDownWidth(), 150);
  editor->DropDown();
  list->SetSizeChanged(false);
  editor->CloseUp(false);
  EXPECT_EQ(Name->GetDropDownRows(), 10u) << "an unchanged size stores nothing";
}

TEST_F(DBGridWubInplaceListsTest, TypingCompletesFromThePickListIgnoringCase) {
  Picks(Name, "Bolt,Nut,Washer,Wheel");
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  TypeText("w");
  EXPECT_EQ(editor->GetText(), "Washer");
  EXPECT_EQ(SelectedText(editor), "asher") << "the completion is selected";
  TypeText("H");
  EXPECT_EQ(editor->GetText(), "Wheel");
  EXPECT_EQ(SelectedText(editor), "eel");
  PressKey(VK_BACK);
  EXPECT_EQ(editor->GetText(), "Washer") << "Backspace searches again with one character less";
  TypeText("x");
  EXPECT_EQ(editor->GetText(), "Wx") << "a plain pick list takes an unmatched character as typed";
  PressKey(VK_TAB);
  EXPECT_EQ(F("name")->GetText(), "Wx");
}

TEST_F(DBGridWubInplaceListsTest, TheSearchTakesWholeCharacters) {
  Picks(Name, "螺栓,螺母,𠀀号");
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  TypeText("螺");
  EXPECT_EQ(editor->GetText(), "螺栓");
  EXPECT_EQ(SelectedText(editor), "栓");
  TypeText("母");
  EXPECT_EQ(editor->GetText(), "螺母");
  editor->SelectAllText();
  TypeText("𠀀");
  EXPECT_EQ(editor->GetText(), "𠀀号") << "a character beyond the basic plane is found whole";
  EXPECT_EQ(SelectedText(editor), "号");
  PressKey(VK_TAB);
  EXPECT_EQ(F("name")->GetText(), "𠀀号");
}

TEST_F(DBGridWubInplaceListsTest, AKeyListKeepsUnmatchedCharactersOutUnlessTheColumnHearsOfThem) {
  Qty->GetKeyList()->SetCommaText("10,20");
  Picks(Qty, "Ten,Twenty");
  TDBGridInplaceEdit* editor = EditCell(Grid, Qty);
  TypeText("tw");
  EXPECT_EQ(editor->GetText(), "Twenty");
  editor->SelectAllText();
  TypeText("x");
  EXPECT_EQ(editor->GetText(), "Twenty") << "nothing matches: the character is dropped";
  std::vector<String> asked;
  Qty->SetOnNotInList(
      decltype(Qty->GetOnNotInList())::FromFunction([&](TObject*, String Text, bool&) { asked.push_back(Text); }));
  editor->SelectAllText();
  TypeText("x");
  EXPECT_EQ(editor->GetText(), "x") << "the column hears of unlisted texts: kept as typed";
  PressKey(VK_RETURN);
  EXPECT_EQ(asked, std::vector<String>{"x"});
  EXPECT_TRUE(F("qty")->IsNull()) << "a text without a key writes no key";
}

TEST_F(DBGridWubInplaceListsTest, LocateStringsFindsEqualOrStartingLinesWithoutRegardToCase) {
  TStringList list;
  list.SetCommaText("Bolt,nut,Nutmeg,螺栓");
  struct Case {
    const char* text;
    bool partial;
    Integer index;
  };
  for (const Case& c : {Case{"NUT", false, 1}, Case{"Nutm", false, -1}, Case{"Nutm", true, 2}, Case{"b", true, 0},
                        Case{"螺", true, 3}, Case{"螺", false, -1}, Case{"x", true, -1}, Case{"", true, 0}}) {
    TLocateStringsOptionsWub options;
    if (c.partial) options << lsoPartialKeyWub;
    EXPECT_EQ(TDBGridInplaceEdit::LocateStrings(&list, c.text, options), c.index) << c.text << " " << c.partial;
  }
}

TEST_F(DBGridWubInplaceListsTest, RecentValuesDropDownAsTypedAndEnterTakesOne) {
  TMRUListWub* recent = Name->GetMRUList();
  recent->SetActive(true);
  recent->GetItems()->SetCommaText("Alpha,Beta,alpine");
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  TypeText("Al");
  ASSERT_TRUE(editor->IsMRUDroppedDown());
  EXPECT_EQ(editor->GetMRUListControl()->GetItems()->GetCommaText(), "Alpha,alpine") << "case ignored";
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_FALSE(editor->IsMRUDroppedDown());
  EXPECT_EQ(editor->GetText(), "alpine");
  PressKey(VK_TAB);
  EXPECT_EQ(F("name")->GetText(), "alpine");
}

// The column's filter of its recent values may free the grid as the typed text filters them (the
// program closing part of a form): the filtering ends there, no list is left shown, nothing stays
// captured, and the next key reaches another control. Twice, each time on a new grid.
TEST_F(DBGridWubInplaceListsTest, AGridFreedByTheRecentValuesFilterLeavesTheFormWorking) {
  auto* other = Make<TEdit>(TRect(330, 250, 390, 271));
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    if (!Grid) {
      Grid = Make<TDBGridWub>("Grid", Form, TRect(0, 0, 320, 200));
      Grid->SetDataSource(Source);
      Name = AddColumn("name", 120);
    }
    TMRUListWub* recent = Name->GetMRUList();
    recent->SetActive(true);
    recent->GetItems()->SetCommaText("Alpha,Beta,alpine");
    recent->SetOnItemFilter(
        TAcceptEventWub::FromFunction([this](TObject*, bool&) { delete std::exchange(Grid, nullptr); }));
    EditCell(Grid, Name);
    TypeText("Al");
    Pump();
    EXPECT_EQ(Grid, nullptr);
    ExpectTheFormWorking(other);
    Query->Cancel();
  }
}

TEST_F(DBGridWubInplaceListsTest, RecentValuesFollowTheirCaseRuleAndFilter) {
  TMRUListWub* recent = Name->GetMRUList();
  recent->SetActive(true);
  recent->SetCaseSensitive(true);
  recent->GetItems()->SetCommaText("Alpha,alpine,Alps");
  TObject* sender = nullptr;
  recent->SetOnItemFilter(TAcceptEventWub::FromFunction([&](TObject* Sender, bool& Accept) {
    sender = Sender;
    if (Accept) Accept = !recent->GetItems()->GetCommaText().empty();
  }));
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  TypeText("Al");
  ASSERT_TRUE(editor->IsMRUDroppedDown());
  EXPECT_EQ(editor->GetMRUListControl()->GetItems()->GetCommaText(), "Alpha,Alps");
  EXPECT_EQ(sender, Name) << "the filter hears of the column";
  TypeText("x");
  EXPECT_FALSE(editor->IsMRUDroppedDown()) << "nothing left: the list closes";
  PressKey(VK_ESCAPE);
}

// A long list of recent values stops filtering for a key waiting to be typed when StopOnPendingKey
// says so, and asks whoever listens to close the list; without it every value is looked at.
TEST_F(DBGridWubInplaceListsTest, AWaitingKeyStopsFilteringLongRecentValues) {
  TMRUListWub* recent = Name->GetMRUList();
  recent->SetActive(true);
  recent->SetLimit(500);
  for (Integer i = 0; i < 250; ++i) recent->GetItems()->Add("Value " + IntToStr(i));
  std::vector<bool> closeRequests;
  recent->SetOnCloseUpRequest(
      TCloseUpRequestEventWub::FromFunction([&](TObject*, bool Accept) { closeRequests.push_back(Accept); }));
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  TypeText("V");
  ASSERT_TRUE(editor->IsMRUDroppedDown());
  EXPECT_EQ(editor->GetMRUListControl()->GetItems()->GetCount(), 250) << "nothing waits: every value";
  EXPECT_TRUE(closeRequests.empty());

  recent->SetStopOnPendingKey(true);
  PostMessage(editor->GetHandle(), WM_KEYDOWN, 'A', 0);
  editor->DropDownMRUList();
  EXPECT_EQ(closeRequests, std::vector<bool>{false}) << "the filtering stopped for the waiting key";
  EXPECT_LT(editor->GetMRUListControl()->GetItems()->GetCount(), 250);
  MSG waiting;
  while (PeekMessage(&waiting, editor->GetHandle(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {}
  editor->DropDownMRUList();
  EXPECT_EQ(editor->GetMRUListControl()->GetItems()->GetCount(), 250) << "with no key waiting it runs through";
  PressKey(VK_ESCAPE);
}

TEST_F(DBGridWubInplaceListsTest, AResizedRecentValuesListIsRemembered) {
  TMRUListWub* recent = Name->GetMRUList();
  recent->SetActive(true);
  recent->GetItems()->SetCommaText("Alpha,Alps");
  TDBGridInplaceEdit* editor = EditCell(Grid, Name);
  TypeText("A");
  ASSERT_TRUE(editor->IsMRUDroppedDown());
  TMRUListboxWub* control = editor->GetMRUListControl();
  control->SetWidth(200);
  control->SetRowCount(5);
  TSizeGripWub* grip = control->GetSizeGrip();
  ASSERT_NE(grip, nullptr);
  ASSERT_TRUE(grip->GetOnParentResize());
  grip->GetOnParentResize()(grip);
  EXPECT_EQ(recent->GetDropDownWidth(), 200);
  editor->CloseUpMRUList(false);
  EXPECT_FALSE(editor->IsMRUDroppedDown());
  EXPECT_EQ(editor->GetText(), "A") << "closing without accepting keeps the text";
}

class DBGridWubLookupSearchTest : public GridLookupFormTest {};

TEST_F(DBGridWubLookupSearchTest, TypingFindsTheFirstResultStartingWithItWithoutRegardToCase) {
  Show();
  Grid->SetFocus();
  Grid->SetSelectedIndex(Maker->GetIndex());
  PressKey(VK_F2);
  auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->GetEditStyle(), gesLookupList);
  editor->SelectAllText();
  TypeText("AB");
  EXPECT_EQ(editor->GetText(), "abacus");
  EXPECT_EQ(SelectedText(editor), "acus");
  EXPECT_EQ(Grid->GetEditorValue().AsString(), "C3");
  TypeText("x");
  EXPECT_EQ(editor->GetText(), "abacus") << "nothing starts with abx: the character is ignored";
  PressKey(VK_RETURN);
  EXPECT_EQ(Query->FieldByName("code")->GetText(), "C3");

  std::vector<String> asked;
  Maker->SetOnNotInList(
      decltype(Maker->GetOnNotInList())::FromFunction([&](TObject*, String Text, bool&) { asked.push_back(Text); }));
  editor->SelectAllText();
  TypeText("Zeta");
  EXPECT_EQ(editor->GetText(), "Zeta") << "the column hears of unlisted texts: kept as typed";
  EXPECT_TRUE(VarIsNull(Grid->GetEditorValue())) << "with no key of another record";
  PressKey(VK_RETURN);
  EXPECT_EQ(asked, std::vector<String>{"Zeta"});
  EXPECT_TRUE(Query->FieldByName("code")->IsNull());
}

// The lookup list's titles are buttons like the grid's when its column says so: a click marks its
// column down, up and down again and tells of each change, and the list stays open for the choice.
// The list, never focused, used to let no press on its titles through.
TEST_F(DBGridWubLookupSearchTest, AClickOnTheListsTitleButtonMarksItsSortOrder) {
  Maker->SetDropDownShowTitles(true);
  Maker->GetDropDownBox()->SetOptions({dlgColLinesWub, dlgAutoSortMarkingWub});
  Maker->GetDropDownBox()->GetColumnDefValues()->GetTitle()->SetTitleButton(true);
  DropDownMakers();
  auto* editor = static_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
  TPopupDataGridWub* list = Maker->GetDropDownDataGrid();
  Integer changes = 0;
  list->SetOnSortMarkingChanged(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  const TRect title = list->CellRect(list->GetFixedCols(), 0);
  for (const TSortMarkerWub marker : {smDownWub, smUpWub, smDownWub}) {
    ::Click(list->GetHandle(), title.Left + 5, title.Top + 3);
    PumpFor(GetDoubleClickTime() + 100);  // the next click is no second click of this one
    EXPECT_EQ(list->GetColumns()->GetItem(0)->GetTitle()->GetSortMarker(), marker);
    EXPECT_TRUE(editor->IsListVisible());
    EXPECT_EQ(GetCapture(), nullptr);
  }
  EXPECT_EQ(changes, 3);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_FALSE(editor->IsListVisible());
  EXPECT_EQ(editor->GetText(), "Borg");
}

// The program changing a column's pick list while it is open (a person waiting in the list): an
// emptied list closes, so Enter cannot choose a line the column no longer has; a list given other
// lines shows those, or closes.
TEST_F(DBGridWubInplaceListsTest, APickListChangedWhileOpenOffersOnlyWhatTheColumnNowHas) {
  struct Case {
    const char* How;
    const char* Picks;
  } cases[] = {{"emptied", ""}, {"given other lines", "Gear,Shaft"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.How);
    Picks(Name, "Bolt,Nut,Washer");
    TDBGridInplaceEdit* editor = EditCell(Grid, Name);
    PressKey(VK_DOWN, MK_ALT);
    ASSERT_TRUE(editor->IsListVisible());
    Picks(Name, c.Picks);
    PumpMessages();
    editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
    ASSERT_NE(editor, nullptr);
    if (editor->IsListVisible()) {
      EXPECT_EQ(editor->GetPickList()->GetItems()->GetCommaText(), c.Picks);
    } else {
      EXPECT_FALSE(editor->GetPickList() && editor->GetPickList()->GetVisible());
      PressKey(VK_DOWN);
      PressKey(VK_RETURN);
      PumpMessages();
      for (const char* old : {"Bolt", "Nut", "Washer"}) {
        EXPECT_NE(Grid->GetInplaceEditor()->GetText(), old);
        EXPECT_NE(F("name")->GetAsString(), old);
      }
    }
    Query->Cancel();
    Query->First();
  }
}

// The program changing a column's key list while its list is open: the list offers the picks that
// have keys now (all of them once the keys are gone), not those it was opened with.
TEST_F(DBGridWubInplaceListsTest, AKeyListChangedWhileOpenOffersThePicksThatHaveKeysNow) {
  struct Case {
    const char* How;
    const char* Keys;
    const char* Offered;
  } cases[] = {
      {"shortened", "K1", "Bolt"}, {"lengthened", "K1,K2,K3", "Bolt,Nut,Washer"}, {"emptied", "", "Bolt,Nut,Washer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.How);
    Picks(Name, "Bolt,Nut,Washer");
    Name->GetKeyList()->SetCommaText("K1,K2");
    TDBGridInplaceEdit* editor = EditCell(Grid, Name);
    PressKey(VK_DOWN, MK_ALT);
    ASSERT_TRUE(editor->IsListVisible());
    ASSERT_EQ(editor->GetPickList()->GetItems()->GetCommaText(), "Bolt,Nut");
    Name->GetKeyList()->SetCommaText(c.Keys);
    PumpMessages();
    editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
    ASSERT_NE(editor, nullptr);
    if (!editor->IsListVisible()) PressKey(VK_DOWN, MK_ALT);
    ASSERT_TRUE(editor->IsListVisible());
    EXPECT_EQ(editor->GetPickList()->GetItems()->GetCommaText(), c.Offered);
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    Query->Cancel();
    Query->First();
  }
}

class DBGridWubLookupListTest : public GridLookupFormTest {};

// A form hidden and shown again rises above the lookup list its cell made before: the list dropped
// after that still shows above the form, and a click on a record chooses it.
TEST_F(DBGridWubLookupListTest, AListDroppedAfterItsFormWasShownAgainTakesAClick) {
  for (Integer round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TDBGridInplaceEdit* editor = EditCell(Grid, Maker);
    ASSERT_NE(editor, nullptr);
    PressKey(VK_DOWN, MK_ALT);
    ASSERT_TRUE(editor->IsListVisible());
    TPopupDataGridWub* list = Maker->GetDropDownDataGrid();
    const TRect cell = list->CellRect(list->GetFixedCols(), list->GetFixedRowCount() + 1);
    ::Click(list->GetHandle(), cell.Left + 5, cell.Top + 2);
    Pump();
    EXPECT_FALSE(editor->IsListVisible());
    EXPECT_EQ(Query->GetState(), dsEdit) << "the click chose";
    Query->Cancel();
    Form->Close();
    Pump();
  }
}

}  // namespace
