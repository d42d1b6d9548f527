// The combo box as the order form's company selector is used: its list of company names opened by
// Alt+Down and by its button, searched by a typed prefix, an item chosen by a click and by Enter,
// Esc restoring the text, the form active and the focus in the editor throughout; the popup sized
// to whole rows; the combo box read from a form description; the drop-down settings' rules.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editors/qvDropDownEdit.h"
#include "platform/classes/Filer.h"
#include "tests/editors/ComboBoxFixture.h"

namespace {

TEST_F(TComboBoxTest, AltDownOpensTheListAndEnterChoosesTheHighlightedCompany) {
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  ExpectFormActiveAndFocusInEditor();
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PumpMessages();
  EXPECT_EQ(List()->GetItemIndex(), 1) << "the highlight moves, from no item to the second";
  EXPECT_EQ(Combo->GetText(), "qvComboBox1") << "only the highlight moves while the list is open";
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetCloseReason(), qvcrEnter);
  EXPECT_EQ(Combo->GetText(), "上海浦东贸易");
  EXPECT_EQ(CloseUps, 1);
  EXPECT_EQ(Changes, 1);
  ExpectFormActiveAndFocusInEditor();
  PressKey(VK_TAB);
  PumpMessages();
  EXPECT_EQ(VarToStr(Combo->GetEditValue()), "上海浦东贸易") << "the chosen text is the editor's value";
}

// Alt+F4 is not the editor's: it opens no list and closes the form, as from any other control.
TEST_F(TComboBoxTest, AltUpAndF4ToggleTheListAltF4ClosesTheForm) {
  PressKey(VK_F4);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  PressKey(VK_UP, MK_ALT);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetCloseReason(), qvcrToggle);
  ExpectFormActiveAndFocusInEditor();
  PressKey(VK_F4, MK_ALT);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(CloseUps, 1);
  EXPECT_FALSE(Form->GetVisible());
}

TEST_F(TComboBoxTest, TheButtonOpensTheListAndAClickOnAnItemChoosesIt) {
  ClickButton();
  ASSERT_TRUE(Combo->HasOpenPopup());
  ExpectFormActiveAndFocusInEditor();
  ClickItem(3);
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetText(), "广州纺织");
  EXPECT_EQ(CloseUps, 1);
  ExpectFormActiveAndFocusInEditor();
  PressKey(VK_TAB);
  PumpMessages();
  EXPECT_EQ(VarToStr(Combo->GetEditValue()), "广州纺织");
}

TEST_F(TComboBoxTest, ATypedPrefixOpensTheListAndFindsTheFirstCompanyItStarts) {
  Combo->SelectAll();
  TypeText("上");
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup()) << "a printable character opens the list first";
  EXPECT_EQ(Combo->GetText(), "上海浦东贸易");
  EXPECT_EQ(List()->GetItemIndex(), 1) << "the list highlights the item found";
  TypeText("海重");
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "上海重工");
  EXPECT_EQ(List()->GetItemIndex(), 2);
  ExpectFormActiveAndFocusInEditor();
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetText(), "上海重工");
  PressKey(VK_TAB);
  PumpMessages();
  EXPECT_EQ(VarToStr(Combo->GetEditValue()), "上海重工");
}

TEST_F(TComboBoxTest, EscClosesTheListWithoutChoosingAndASecondEscRestoresTheValue) {
  ClickButton();
  ClickItem(0);
  PressKey(VK_TAB);
  PumpMessages();
  Click(Inner(), 5, 5);
  PumpMessages();
  PressKey(VK_DOWN, MK_ALT);
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PumpMessages();
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetCloseReason(), qvcrEscape);
  EXPECT_EQ(Combo->GetText(), "北京机械厂") << "the highlighted item is not committed";
  ExpectFormActiveAndFocusInEditor();
  Combo->SelectAll();
  TypeText("深");
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "深圳电子");
  PressKey(VK_ESCAPE);
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetText(), "北京机械厂") << "Esc with the list closed restores the value";
  ExpectFormActiveAndFocusInEditor();
}

TEST_F(TComboBoxTest, ThePopupShowsWholeRowsUpToTheDropDownRows) {
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  const Integer row = List()->GetItemHeight(0);
  ASSERT_GT(row, 0);
  EXPECT_EQ(List()->GetHeight(), 16 * row) << "20 companies, 16 rows";
  EXPECT_GE(Combo->GetPopupWindow()->GetWidth(), Combo->GetWidth()) << "never narrower than the editor";
  PressKey(VK_ESCAPE);
  PumpMessages();
  TStrings* items = Combo->GetProperties()->GetItems();
  while (items->GetCount() > 3) items->Delete(items->GetCount() - 1);
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  EXPECT_EQ(List()->GetHeight(), 3 * row) << "3 items, 3 rows";
  PressKey(VK_ESCAPE);
  PumpMessages();
  items->Clear();
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup()) << "an empty list does not open";
}

TEST_F(TComboBoxTest, AGrowingListRoundsDownToWholeRowsAShrinkingOneUpAndALimitWins) {
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  TqvComboBoxLookupData* lookup = Combo->GetComboLookupData();
  const Integer row = List()->GetItemHeight(0);
  const Integer width = List()->GetWidth();
  struct TCase {
    Integer Height, MaxHeight, Expected;
  } cases[] = {
      {16 * row + row / 2, 0, 16 * row},  // grows: rounded down
      {10 * row + 1, 0, 11 * row},        // shrinks: rounded up
      {10 * row, 0, 10 * row},            // whole rows stay
      {18 * row, 5 * row + 3, 5 * row},   // the limit wins
  };
  for (const TCase& c : cases) {
    TSize size{width, c.Height};
    EXPECT_TRUE(lookup->AllowVisualAreaResize(size, c.MaxHeight));
    EXPECT_EQ(size.cy, c.Expected) << c.Height << " within " << c.MaxHeight;
  }
  // Measured for the popup, the rows asked for give way to the height limit.
  struct TLimitCase {
    Integer MaxHeight, Expected;
  } limits[] = {
      {0, 16 * row},           // unlimited: the drop-down rows
      {16 * row, 16 * row},    // exactly room for them
      {5 * row + 3, 5 * row},  // whole rows within the limit
      {row - 1, 0},            // not one row fits
  };
  for (const TLimitCase& c : limits) {
    TSize size;
    lookup->MeasureVisualArea(c.MaxHeight, 0, size);
    EXPECT_EQ(size.cy, c.Expected) << c.MaxHeight;
    EXPECT_GT(size.cx, GetSystemMetrics(SM_CXVSCROLL)) << "20 items in fewer rows scroll";
  }
}

TEST_F(TComboBoxTest, TheOrderFormsComboBoxIsReadFromItsDescription) {
  RegisterDropDownEditClasses();
  ReadComponentFromText(R"(object Form: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  object qvComboBox1: TqvComboBox
    Left = 88
    Top = 40
    Properties.DropDownRows = 16
    Properties.ReadOnly = False
    Properties.Items.Strings = (
      '北京机械厂'
      '上海浦东贸易')
    Style.BorderColor = clWindowFrame
    Style.BorderStyle = ebs3D
    Style.Edges = [bLeft, bTop, bRight, bBottom]
    TabOrder = 10
    Text = 'qvComboBox1'
    Width = 177
  end
end)",
                        Form);
  auto* combo = static_cast<TqvComboBox*>(Form->FindComponent("qvComboBox1"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetProperties()->GetDropDownRows(), 16);
  EXPECT_FALSE(combo->GetProperties()->GetReadOnly());
  EXPECT_EQ(combo->GetProperties()->GetItems()->GetCount(), 2);
  EXPECT_EQ(combo->GetProperties()->GetItems()->Get(1), "上海浦东贸易");
  EXPECT_EQ(combo->GetEditStyle()->GetBorderStyle(), ebs3D);
  EXPECT_EQ(combo->GetText(), "qvComboBox1");
  EXPECT_EQ(combo->GetLeft(), 88);
  EXPECT_EQ(combo->GetWidth(), 177);
  combo->GetProperties()->SetReadOnly(true);
  EXPECT_TRUE(combo->GetProperties()->GetReadOnly());
  const String text = WriteComponentToText(Form);
  EXPECT_NE(text.find("Properties.DropDownRows = 16"), String::npos) << text;
  EXPECT_EQ(text.find("DropDownListStyle"), String::npos) << "defaults are not written";
}

TEST_F(TComboBoxTest, EnterOnAReadOnlyComboBoxClosesTheListAsACancel) {
  Combo->GetProperties()->SetReadOnly(true);
  PressKey(VK_DOWN, MK_ALT);
  PressKey(VK_DOWN);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetCloseReason(), qvcrEscape);
  EXPECT_EQ(Combo->GetText(), "qvComboBox1");
}

// A change handler that fails as the choice is committed does not keep the list open: the choice
// is made, the failure is reported once, and the list closes as the key or the click closes it.
TEST_F(TComboBoxTest, AFailingChangeHandlerReportsOnceAndTheListStillCloses) {
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  Combo->GetProperties()->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) {
    ++Changes;
    throw Exception("联系人未找到");
  }));
  for (const bool byClick : {false, true}) {
    SCOPED_TRACE(byClick);
    reported.clear();
    PressKey(VK_F4);
    PumpMessages();
    ASSERT_TRUE(Combo->HasOpenPopup());
    if (byClick) {
      ClickItem(3);
    } else {
      PressKey(VK_DOWN);
      PressKey(VK_RETURN);
      PumpMessages();
    }
    EXPECT_FALSE(Combo->HasOpenPopup());
    EXPECT_EQ(Combo->GetCloseReason(), qvcrEnter);
    EXPECT_EQ(Combo->GetText(), byClick ? kCompanies[3] : kCompanies[0]);
    EXPECT_EQ(reported, std::vector<String>{"联系人未找到"});
    ExpectFormActiveAndFocusInEditor();
  }
  EXPECT_EQ(CloseUps, 2);
}

// A close-up handler may free its combo box as Tab or Shift+Tab closes its list on leaving it:
// nothing of the freed editor is used any more, nothing stays captured, and the next key goes to
// the next control.
TEST_F(TComboBoxTest, AComboBoxFreedByItsOwnCloseUpHandlerOnTabLeavesTheFormWorking) {
  for (const UINT shift : {0u, UINT(MK_SHIFT)}) {
    SCOPED_TRACE(shift ? "Shift+Tab" : "Tab");
    RemakeFreedCombo();
    Combo->GetProperties()->SetOnCloseUp(TNotifyEvent::FromFunction([this](TObject*) {
      ++CloseUps;
      delete std::exchange(Combo, nullptr);
    }));
    CloseUps = 0;
    PressKey(VK_F4);
    PumpMessages();
    ASSERT_TRUE(Combo->HasOpenPopup());
    PressKey(VK_TAB, shift);
    PumpMessages();
    EXPECT_EQ(CloseUps, 1);
    ExpectFreedAndTheFormWorking();
  }
}

// The change handlers run as a choice is committed, and the popup-closed handler run for every
// way of closing, may free the combo box: nothing of the freed editor is used any more, nothing
// stays captured, and the next key goes to the next control.
TEST_F(TComboBoxTest, AComboBoxFreedByItsOwnChangeOrPopupClosedHandlerLeavesTheFormWorking) {
  enum class THandler { Change, EditValueChanged, PopupClosed };
  struct TCase {
    const char* Name;
    THandler Handler;
    std::function<void()> Close;
  };
  const std::function<void()> enter = [] { PressKey(VK_RETURN); };
  const std::function<void()> clickItem = [this] { ClickItem(4); };
  const TCase cases[] = {
      {"OnChange, Enter", THandler::Change, enter},
      {"OnChange, a click on an item", THandler::Change, clickItem},
      {"OnEditValueChanged, Enter", THandler::EditValueChanged, enter},
      {"OnEditValueChanged, a click on an item", THandler::EditValueChanged, clickItem},
      {"OnPopupClosed, Enter", THandler::PopupClosed, enter},
      {"OnPopupClosed, a click on an item", THandler::PopupClosed, clickItem},
      {"OnPopupClosed, Escape", THandler::PopupClosed, [] { PressKey(VK_ESCAPE); }},
      {"OnPopupClosed, a click outside", THandler::PopupClosed, [this] { Click(Form->GetHandle(), 380, 250); }},
  };
  const TNotifyEvent freeing = TNotifyEvent::FromFunction([this](TObject*) { delete std::exchange(Combo, nullptr); });
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RemakeFreedCombo();
    TqvComboBoxProperties* properties = Combo->GetProperties();
    properties->SetOnChange(c.Handler == THandler::Change ? freeing : TNotifyEvent());
    properties->SetOnEditValueChanged(c.Handler == THandler::EditValueChanged ? freeing : TNotifyEvent());
    properties->SetOnCloseUp({});
    properties->SetOnPopupClosed(
        c.Handler == THandler::PopupClosed
            ? TqvEditPopupClosedEvent::FromFunction([this](TObject*, Integer) { delete std::exchange(Combo, nullptr); })
            : TqvEditPopupClosedEvent());
    PressKey(VK_F4);
    PressKey(VK_DOWN);
    PumpMessages();
    ASSERT_TRUE(Combo->HasOpenPopup());
    c.Close();
    PumpMessages();
    ExpectFreedAndTheFormWorking();
  }
}

// A change handler may free the combo box as a typed character changes its text, with the list
// closed (the character opens it) or already open: the list follows the text first, then the
// handler runs, and nothing of the freed combo box is used any more.
TEST_F(TComboBoxTest, AComboBoxFreedByItsOwnChangeHandlerAsTextIsTypedLeavesTheFormWorking) {
  const std::pair<const char*, std::function<void()>> typings[] = {
      {"the list closed", [] { TypeText("上"); }},
      {"the list open",
       [] {
         PressKey(VK_F4);
         PumpMessages();
         TypeText("上");
       }},
  };
  for (const auto& [how, type] : typings) {
    SCOPED_TRACE(how);
    RemakeFreedCombo();
    Combo->SelectAll();
    Combo->GetProperties()->SetOnChange(
        TNotifyEvent::FromFunction([this](TObject*) { delete std::exchange(Combo, nullptr); }));
    type();
    PumpMessages();
    ExpectFreedAndTheFormWorking();
  }
}

// The handlers run as the list opens may free the combo box, however a key or a click opened it:
// nothing of the freed editor is used any more, nothing stays captured, and the next key goes to
// the next control.
TEST_F(TComboBoxTest, AComboBoxFreedByItsOwnInitPopupOrPopupHandlerLeavesTheFormWorking) {
  const std::pair<const char*, std::function<void()>> openings[] = {
      {"F4", [] { PressKey(VK_F4); }},
      {"Alt+Down", [] { PressKey(VK_DOWN, MK_ALT); }},
      {"a typed character", [] { TypeText("a"); }},
      {"a click on the button", [this] { ClickButton(); }},
      {"a click on the text of a fixed list",
       [this] {
         Combo->GetProperties()->SetDropDownListStyle(lsFixedList);
         Click(Inner(), 5, 5);
       }},
  };
  const TNotifyEvent freeing = TNotifyEvent::FromFunction([this](TObject*) { delete std::exchange(Combo, nullptr); });
  for (const bool initializing : {true, false})
    for (const auto& [how, open] : openings) {
      SCOPED_TRACE(std::string(initializing ? "OnInitPopup, " : "OnPopup, ") + how);
      RemakeFreedCombo();
      TqvComboBoxProperties* properties = Combo->GetProperties();
      properties->SetImmediateDropDown(true);
      properties->SetOnCloseUp({});
      properties->SetOnInitPopup(initializing ? freeing : TNotifyEvent());
      properties->SetOnPopup(initializing ? TNotifyEvent() : freeing);
      open();
      PumpMessages();
      ExpectFreedAndTheFormWorking();
    }
}

// The items change under a highlighted or chosen item: the list shrinks while it is open, and a
// shorter list is filled after a choice. Neither raises, and the list opens on the new items.
TEST_F(TComboBoxTest, ItemsThatShrinkUnderTheHighlightOrTheChoiceLeaveAWorkingList) {
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  TStrings* items = Combo->GetProperties()->GetItems();
  PressKey(VK_F4);
  PumpMessages();
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PumpMessages();
  ASSERT_EQ(List()->GetItemIndex(), 1);
  EXPECT_NO_THROW(items->Clear());
  PumpMessages();
  EXPECT_EQ(List()->GetItems()->GetCount(), 0);
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetText(), "qvComboBox1") << "no item was there to choose";

  for (const char* company : kCompanies) items->Add(company);
  PressKey(VK_F4);
  PumpMessages();
  ClickItem(12);
  ASSERT_EQ(Combo->GetItemIndex(), 12);
  items->Clear();
  for (size_t i = 0; i < 3; ++i) items->Add(kCompanies[i]);
  PressKey(VK_F4);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  EXPECT_EQ(List()->GetItems()->GetCount(), 3);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), kCompanies[0]);
  EXPECT_EQ(reported, std::vector<String>{});
}

// ---- Mouse ----

TEST_F(TComboBoxTest, APressOnTheButtonDraggedIntoTheListChoosesTheItemReleasedOn) {
  const TRect b = Combo->GetEditViewInfo()->GetButton(0)->GetBounds();
  MouseDown(Combo->GetHandle(), (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup()) << "the press opens the list";
  const TRect r = List()->ItemRect(5);
  const TPoint item = Combo->ScreenToClient(List()->ClientToScreen(TPoint(r.Left + 20, (r.Top + r.Bottom) / 2)));
  MoveMouse(Combo->GetHandle(), item.X, item.Y - 10);
  MoveMouse(Combo->GetHandle(), item.X, item.Y);
  PumpMessages();
  EXPECT_EQ(GetCapture(), List()->GetHandle()) << "the list takes the mouse over";
  MouseUp(Combo->GetHandle(), item.X, item.Y);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetCloseReason(), qvcrEnter);
  EXPECT_EQ(Combo->GetText(), "天津港务");
  ExpectFormActiveAndFocusInEditor();
}

// The pointer's own highlighting sets no guard, so no move on the way down the list is lost.
TEST_F(TComboBoxTest, ThePointerMovingDownTheListHighlightsEachItemItPasses) {
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  auto moveOnto = [&](Integer AIndex) {
    const TRect r = List()->ItemRect(AIndex);
    MoveMouse(List()->GetHandle(), r.Left + 20, (r.Top + r.Bottom) / 2);
    PumpMessages();
  };
  moveOnto(1);
  ASSERT_EQ(List()->GetItemIndex(), -1) << "the first move only ends the guard of the opening's highlight";
  for (Integer i : {2, 3, 4, 5}) {
    moveOnto(i);
    EXPECT_EQ(List()->GetItemIndex(), i) << "the move onto item " << i;
  }
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "天津港务");
}

TEST_F(TComboBoxTest, APressDraggedDownTheListChoosesTheItemReleasedOn) {
  ClickButton();
  ASSERT_TRUE(Combo->HasOpenPopup());
  const TRect from = List()->ItemRect(1), to = List()->ItemRect(4);
  Drag(List()->GetHandle(), POINT{from.Left + 20, (from.Top + from.Bottom) / 2},
       POINT{to.Left + 20, (to.Top + to.Bottom) / 2});
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetCloseReason(), qvcrEnter);
  EXPECT_EQ(Combo->GetText(), "深圳电子") << "the item released on, not the one pressed";
  EXPECT_EQ(CloseUps, 1);
  ExpectFormActiveAndFocusInEditor();
}

TEST_F(TComboBoxTest, AHighlightMovedByAKeyStaysWhereItIsAtTheNextPointerMove) {
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  auto pointAt = [&](Integer AIndex, Integer ADx) {
    const TRect r = List()->ItemRect(AIndex);
    return TPoint(r.Left + 20 + ADx, (r.Top + r.Bottom) / 2);
  };
  for (Integer dx : {0, 2, 4}) MoveMouse(List()->GetHandle(), pointAt(2, dx).X, pointAt(2, dx).Y);
  PumpMessages();
  EXPECT_EQ(List()->GetItemIndex(), 2) << "the pointer highlights the item under it";
  PressKey(VK_DOWN);
  PumpMessages();
  EXPECT_EQ(List()->GetItemIndex(), 3);
  MoveMouse(List()->GetHandle(), pointAt(2, 6).X, pointAt(2, 6).Y);
  PumpMessages();
  EXPECT_EQ(List()->GetItemIndex(), 3) << "the move after the key leaves the highlight";
  MoveMouse(List()->GetHandle(), pointAt(2, 8).X, pointAt(2, 8).Y);
  PumpMessages();
  EXPECT_EQ(List()->GetItemIndex(), 2) << "the next one follows the pointer again";
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "上海重工");
}

TEST_F(TComboBoxTest, AListOpeningUnderTheRestingPointerKeepsItsHighlight) {
  Combo->SetItemIndex(6);
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  PressKey(VK_ESCAPE);
  PumpMessages();
  // The pointer rests where the list's third row will be.
  const TRect r = List()->ItemRect(2);
  const TPoint p = List()->ClientToScreen(TPoint(r.Left + 20, (r.Top + r.Bottom) / 2));
  MoveMouse(Form->GetHandle(), Form->ScreenToClient(p).X, Form->ScreenToClient(p).Y);
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  EXPECT_TRUE(Combo->IsListMoveGuarded());
  // The move the windowing system makes where the pointer rests when a window shows under it is
  // no move of the pointer: the guard stays for the pointer's first own move.
  MoveMouse(List()->GetHandle(), r.Left + 20, (r.Top + r.Bottom) / 2);
  PumpMessages();
  EXPECT_TRUE(Combo->IsListMoveGuarded());
  MoveMouse(List()->GetHandle(), r.Left + 22, (r.Top + r.Bottom) / 2);
  PumpMessages();
  EXPECT_EQ(List()->GetItemIndex(), 6) << "the shown item stays highlighted";
}

TEST_F(TComboBoxTest, AMouseClickNeverFiresOnClickChoosingAnItemDoes) {
  Integer clicks = 0;
  Combo->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
  Click(Inner(), 8, 5);
  PumpFor(1000);
  Click(Combo->GetHandle(), 1, 1);
  PumpFor(1000);
  EXPECT_EQ(clicks, 0) << "clicks on the text and on the border";
  ClickButton();
  ASSERT_TRUE(Combo->HasOpenPopup());
  ClickItem(4);
  EXPECT_EQ(Combo->GetText(), "深圳电子");
  EXPECT_EQ(clicks, 1) << "choosing an item";
}

TEST_F(TComboBoxTest, ADoubleClickWithRevertableStepsToTheNextItemAndWrapsFromTheLast) {
  Combo->SetItemIndex(0);
  DoubleClick(Inner(), 8, 5);
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "北京机械厂") << "without Revertable nothing changes";
  Combo->GetProperties()->SetRevertable(true);
  PumpFor(1000);
  DoubleClick(Inner(), 8, 5);
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "上海浦东贸易") << "the next item";
  Combo->SetItemIndex(19);
  PumpFor(1000);
  DoubleClick(Inner(), 8, 5);
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "北京机械厂") << "from the last to the first";
  EXPECT_FALSE(Combo->HasOpenPopup());
  PressKey(VK_TAB);
  PumpMessages();
  EXPECT_EQ(VarToStr(Combo->GetEditValue()), "北京机械厂");
}

TEST_F(TComboBoxTest, DraggingTheGripResizesTheListInWholeRows) {
  Combo->GetProperties()->SetPopupSizeable(true);
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  TqvCustomEditPopupWindow* popup = Combo->GetPopupWindow();
  ASSERT_TRUE(popup->GetSysPanel()) << "a sizeable list has the grip and close button";
  const Integer row = List()->GetItemHeight(0);
  const Integer rows = List()->GetHeight() / row;
  ASSERT_EQ(List()->GetHeight(), 16 * row);
  auto dragGripBy = [&](Integer ADy) {
    const TRect grip = popup->GetViewInfo()->GetGripRect();
    const POINT from{(grip.Left + grip.Right) / 2, (grip.Top + grip.Bottom) / 2};
    Drag(popup->GetHandle(), from, POINT{from.X, from.Y + ADy});
    PumpMessages();
  };
  dragGripBy(-(3 * row + row / 2));
  EXPECT_EQ(List()->GetHeight(), (rows - 3) * row) << "shrinking rounds up to whole rows";
  dragGripBy(row + row / 2);
  EXPECT_EQ(List()->GetHeight(), (rows - 2) * row) << "growing rounds down to whole rows";
  EXPECT_TRUE(Combo->HasOpenPopup());
  ExpectFormActiveAndFocusInEditor();
}

// ---- Hints ----

TEST_F(TComboBoxTest, NoHintShowsOverTheTextWhileTheListIsOpen) {
  EXPECT_NE(dynamic_cast<TqvCustomDropDownInnerEdit*>(Combo->GetInnerTextEdit()), nullptr);
  App->SetHintPause(300);
  Combo->SetHint("选择公司");
  Combo->SetShowHint(true);
  auto hintOverText = [&] {
    MoveMouse(Form->GetHandle(), 380, 280);
    PumpMessages();
    App->CancelHint();
    MoveMouse(Inner(), 20, 8);
    return WaitUntil(
        [&] {
          THintWindow* h = App->GetHintWindow();
          return h && h->HandleAllocated() && IsWindowVisible(h->GetHandle());
        },
        1000);
  };
  ASSERT_TRUE(hintOverText()) << "with the list closed the hint shows";
  App->CancelHint();
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  EXPECT_FALSE(hintOverText());
  EXPECT_TRUE(Combo->HasOpenPopup());
}

// ---- Typing ----

// The order form's key handler sees each character, Chinese ones too, before the editor takes
// it, and may refuse it.
TEST_F(TComboBoxTest, OnKeyPressSeesEachTypedCharacterBeforeTheEditor) {
  Combo->GetProperties()->SetImmediateDropDown(false);
  std::vector<std::pair<WideChar, String>> seen;
  Combo->SetOnKeyPress(TKeyPressEvent::FromFunction([&](TObject* Sender, WideChar& Key) {
    EXPECT_EQ(Sender, Combo);
    seen.emplace_back(Key, Combo->GetText());
    if (Key == u'x') Key = 0;
  }));
  Combo->SelectAll();
  TypeText("上");
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "上海浦东贸易");
  Combo->SelectAll();
  TypeText("ax1");
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "a1") << "the refused x is not typed";
  const std::vector<std::pair<WideChar, String>> expected = {
      {u'上', "qvComboBox1"}, {u'a', "上海浦东贸易"}, {u'x', "a"}, {u'1', "a"}};
  EXPECT_EQ(seen, expected);
}

// The form writes ReadOnly at run time: typing and deleting leave the text, and typing
// works again once the form clears it.
TEST_F(TComboBoxTest, AReadOnlyWrittenByTheFormRefusesTyping) {
  Combo->GetProperties()->SetReadOnly(true);
  Combo->SelectAll();
  TypeText("上x");
  PressKey(VK_BACK);
  PressKey(VK_DELETE);
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "qvComboBox1");
  EXPECT_EQ(Changes, 0);
  if (Combo->HasOpenPopup()) {
    PressKey(VK_ESCAPE);
    PumpMessages();
  }
  Combo->GetProperties()->SetReadOnly(false);
  Combo->SelectAll();
  TypeText("广");
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "广州纺织");
}

TEST_F(TComboBoxTest, WithoutIncrementalSearchTheListOpeningOnTypingHighlightsTheItemTheTextStarts) {
  Combo->GetProperties()->SetIncrementalSearch(false);
  Combo->SelectAll();
  TypeText("深");
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetText(), "深") << "no completion";
  EXPECT_EQ(List()->GetItemIndex(), 4) << "the list shows where the text leads";
}

// A value given by code to a free-text combo box does not move the selected item; activating the
// editor (as a grid does with its in-place editor) re-selects it from the text.
TEST_F(TComboBoxTest, ActivationReselectsTheItemFromTheText) {
  Combo->SetItemIndex(0);
  Combo->SetEditValue(Variant(String("广州纺织")));
  ASSERT_EQ(Combo->GetText(), "广州纺织");
  ASSERT_EQ(Combo->GetItemIndex(), 0);
  TqvCustomEditData* data = nullptr;
  Combo->Activate(data);
  EXPECT_EQ(Combo->GetItemIndex(), 3);
  delete data;
}

TEST_F(TComboBoxTest, TheListStylesTakeTyping) {
  const struct {
    TqvEditDropDownListStyle Style;
    const char* Typed;
    const char* Expected;
  } cases[] = {{lsEditList, "x", "x"},
               {lsEditFixedList, "x", "青岛啤酒"},
               {lsEditFixedList, "新", "青岛啤酒"},
               {lsEditFixedList, "上", "上海浦东贸易"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    Combo->GetProperties()->SetDropDownListStyle(c.Style);
    Combo->GetProperties()->SetImmediateDropDown(false);
    Combo->SetText("青岛啤酒");
    Combo->SelectAll();
    TypeText(c.Typed);
    PumpMessages();
    EXPECT_EQ(Combo->GetText(), c.Expected);
  }
}

TEST_F(TComboBoxTest, AFixedListOpensOnAClickOnItsText) {
  Combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  Combo->SetItemIndex(2);
  Click(Combo->GetHandle(), 20, 10);
  PumpMessages();
  EXPECT_TRUE(Combo->HasOpenPopup());
  EXPECT_EQ(List()->GetItemIndex(), 2);
}

TEST_F(TComboBoxTest, WithTheListClosedTheNavigationKeysAndTheWheelChangeTheShownItem) {
  Combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  Combo->SetItemIndex(0);
  const struct {
    Word Key;
    UINT Modifiers;
    Integer Expected;
  } steps[] = {{VK_DOWN, 0, 1}, {VK_NEXT, 0, 16}, {VK_NEXT, 0, 19}, {VK_PRIOR, 0, 4},
               {VK_END, 0, 19}, {VK_HOME, 0, 0},  {VK_UP, 0, 0},    {VK_NEXT, MK_CONTROL, 19}};
  for (const auto& step : steps) {
    PressKey(step.Key, step.Modifiers);
    PumpMessages();
    EXPECT_EQ(Combo->GetItemIndex(), step.Expected) << step.Key;
    EXPECT_EQ(Combo->GetText(), kCompanies[step.Expected]);
  }
  EXPECT_FALSE(Combo->HasOpenPopup());
  Combo->SetItemIndex(5);
  MoveMouse(Combo->GetHandle(), 20, 10);
  Wheel(-1);
  PumpMessages();
  EXPECT_EQ(Combo->GetItemIndex(), 6) << "the wheel turned towards the user steps down";
}

// With ImmediatePost every item the editor picks itself is validated and posted at once, not only
// when the focus leaves: by a key, the wheel, a double click stepping on, a choice from the list.
TEST_F(TComboBoxTest, WithImmediatePostEachPickByTheEditorIsValidatedAtOnce) {
  Integer validations = 0;
  Combo->GetProperties()->SetOnValidate(
      TqvEditValidateEvent::FromFunction([&](TObject*, Variant&, String&, bool&) { ++validations; }));
  Combo->GetProperties()->SetImmediatePost(true);
  Combo->GetProperties()->SetRevertable(true);
  Combo->SetItemIndex(0);
  MoveMouse(Combo->GetHandle(), 20, 10);
  const std::pair<const char*, std::function<void()>> picks[] = {
      {"Down", [&] { PressKey(VK_DOWN); }},
      {"wheel", [&] { Wheel(-1); }},
      {"double click", [&] { DoubleClick(Inner(), 8, 5); }},
      {"list",
       [&] {
         PressKey(VK_DOWN, MK_ALT);
         PumpMessages();
         PressKey(VK_DOWN);
         PressKey(VK_RETURN);
       }},
  };
  Integer expected = 0;
  for (const auto& [name, pick] : picks) {
    PumpFor(1000);
    const Integer before = Combo->GetItemIndex();
    pick();
    PumpMessages();
    EXPECT_NE(Combo->GetItemIndex(), before) << name;
    EXPECT_EQ(validations, ++expected) << name;
  }
  EXPECT_TRUE(Combo->Focused());
}

// ---- Popup size ----

TEST_F(TComboBoxTest, ThePopupIsAsWideAsTheWidestItemOrElseAsTheEditor) {
  TStrings* items = Combo->GetProperties()->GetItems();
  items->Add("江苏省苏州市工业园区精密机械制造有限公司");
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  TRect e;
  Combo->GetPopupWindow()->GetViewInfo()->GetClientExtent(e);
  const Integer widest = List()->GetItemWidth(items->GetCount() - 1);
  EXPECT_EQ(Combo->GetPopupWindow()->GetWidth(), e.Left + e.Right + widest + 4 + GetSystemMetrics(SM_CXVSCROLL))
      << "auto width: the widest item, 4, the scroll bar and the frame";
  EXPECT_GT(Combo->GetPopupWindow()->GetWidth(), Combo->GetWidth());
  PressKey(VK_ESCAPE);
  Combo->GetProperties()->SetPopupAutoSize(false);
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  EXPECT_EQ(Combo->GetPopupWindow()->GetWidth(), Combo->GetWidth()) << "no auto width and no width: the editor's";
  PressKey(VK_ESCAPE);
  items->Clear();
  items->Add("北京");
  Combo->GetProperties()->SetPopupAutoSize(true);
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  EXPECT_EQ(Combo->GetPopupWindow()->GetWidth(), Combo->GetWidth()) << "never narrower than the editor";
  EXPECT_EQ(List()->GetHeight(), List()->GetItemHeight(0)) << "one item, one row";
}

TEST_F(TComboBoxTest, TheSystemPanelFollowsDropDownSizeableAlone) {
  const struct {
    bool Sizeable, SysPanelStyle, Expected;
  } cases[] = {{false, true, false}, {true, false, true}, {false, false, false}};
  for (const auto& c : cases) {
    Combo->GetProperties()->SetPopupSizeable(c.Sizeable);
    Combo->GetProperties()->SetPopupSysPanelStyle(c.SysPanelStyle);
    PressKey(VK_DOWN, MK_ALT);
    PumpMessages();
    ASSERT_TRUE(Combo->HasOpenPopup());
    EXPECT_EQ(Combo->GetPopupWindow()->GetSysPanel(), c.Expected) << c.Sizeable << c.SysPanelStyle;
    PressKey(VK_ESCAPE);
    PumpMessages();
  }
}

// ---- Filter helper ----

TEST(TComboBoxFilterTest, TheComboBoxSettingsFindTheComboHelperWhichPreparesAPlainList) {
  RegisterDropDownEditClasses();
  TqvFilterEditsController& controller = GetFilterEditsController();
  EXPECT_EQ(controller.FindHelper(TqvComboBoxProperties::StaticClass()), &qvFilterComboBoxHelper);
  EXPECT_EQ(controller.FindHelper(TqvCustomComboBoxProperties::StaticClass()), &qvFilterComboBoxHelper)
      << "stored under the parent class";
  EXPECT_EQ(qvFilterComboBoxHelper.FilterEditorClass(), TqvComboBox::StaticClass());
  const TqvFilterDropDownEditHelper& dropDownHelper = qvFilterComboBoxHelper;
  EXPECT_TRUE(dropDownHelper.KeepsButtons()) << "a drop-down editor's helper";
  TqvComboBoxProperties source(nullptr), filter(nullptr);
  TBitmap glyph;
  glyph.SetSize(4, 3);
  source.SetButtonGlyph(&glyph);
  ASSERT_EQ(source.GetButtons()->GetItem(0)->GetKind(), bkGlyph);
  source.GetItems()->Add("广州纺织");
  source.SetDropDownRows(16);
  source.SetDropDownListStyle(lsFixedList);
  source.SetRevertable(true);
  source.SetImmediateDropDown(true);
  source.SetPopupAlignment(taRightJustify);
  filter.Assign(&source);
  ASSERT_TRUE(filter.IsButtonGlyphStored());
  qvFilterComboBoxHelper.PrepareFilterProperties(&filter, &source, true);
  EXPECT_FALSE(filter.IsButtonGlyphStored()) << "the filter's button has no glyph";
  EXPECT_EQ(filter.GetButtons()->GetItem(0)->GetKind(), bkDown) << "it is a drop-down arrow again";
  EXPECT_EQ(filter.GetDropDownRows(), 8);
  EXPECT_EQ(filter.GetDropDownListStyle(), lsEditList);
  EXPECT_FALSE(filter.GetRevertable());
  EXPECT_FALSE(filter.GetImmediateDropDown());
  EXPECT_EQ(filter.GetPopupAlignment(), taLeftJustify);
  EXPECT_EQ(filter.GetItems()->Get(0), "广州纺织") << "the items stay";
}

// ---- Settings ----

TEST(TComboBoxPropertiesTest, TheListStyleChoosesTheEditingStyle) {
  TqvComboBoxProperties properties(nullptr);
  const std::pair<TqvEditDropDownListStyle, TqvTextEditingStyle> cases[] = {
      {lsEditFixedList, tesEditList}, {lsEditList, tesEdit}, {lsFixedList, tesFixedList}};
  for (const auto& [list, editing] : cases) {
    properties.SetDropDownListStyle(list);
    EXPECT_EQ(properties.GetEditingStyle(), editing);
    EXPECT_EQ(properties.DropsDownOnClick(), list == lsFixedList);
  }
}

TEST(TComboBoxPropertiesTest, DropDownRowsIgnoresNoRowsAndPagesByThem) {
  TqvComboBoxProperties properties(nullptr);
  EXPECT_EQ(properties.GetDropDownRows(), 8);
  properties.SetDropDownRows(0);
  properties.SetDropDownRows(-3);
  EXPECT_EQ(properties.GetDropDownRows(), 8);
  properties.SetDropDownRows(16);
  EXPECT_EQ(properties.GetDropDownPageRowCount(), 16);
}

TEST(TComboBoxPropertiesTest, ThePopupSizeKeepsItsMinimumAndZeroWidthMeansTheEditors) {
  TqvComboBoxProperties properties(nullptr);
  EXPECT_EQ(properties.GetButtons()->GetCount(), 1);
  properties.SetPopupMinHeight(50);
  properties.SetPopupHeight(20);
  EXPECT_EQ(properties.GetPopupHeight(), 50);
  properties.SetPopupMinHeight(-4);
  EXPECT_EQ(properties.GetPopupMinHeight(), 0);
  properties.SetPopupMinWidth(100);
  properties.SetPopupWidth(40);
  EXPECT_EQ(properties.GetPopupWidth(), 100);
  properties.SetPopupWidth(0);
  EXPECT_EQ(properties.GetPopupWidth(), 0) << "0 stays 0: the editor's width";
  properties.SetPopupWidth(-7);
  EXPECT_EQ(properties.GetPopupWidth(), 0);
  properties.SetPopupAlignment(taRightJustify);
  EXPECT_EQ(properties.GetPopupHorzAlignment(), phaRight);
  EXPECT_EQ(properties.GetPopupAlignment(), taRightJustify);
}

TEST(TComboBoxPropertiesTest, AssignCopiesTheListAndPopupSettings) {
  TqvComboBoxProperties source(nullptr), target(nullptr);
  source.SetDropDownListStyle(lsFixedList);
  source.SetDropDownRows(12);
  source.SetRevertable(true);
  source.SetPopupSizeable(true);
  source.SetPopupWidth(240);
  source.SetImmediateDropDown(false);
  source.GetItems()->Add("广州纺织");
  target.Assign(&source);
  EXPECT_EQ(target.GetDropDownListStyle(), lsFixedList);
  EXPECT_EQ(target.GetDropDownRows(), 12);
  EXPECT_TRUE(target.GetRevertable());
  EXPECT_TRUE(target.GetPopupSizeable());
  EXPECT_EQ(target.GetPopupWidth(), 240);
  EXPECT_FALSE(target.GetImmediateDropDown());
  EXPECT_EQ(target.GetItems()->Get(0), "广州纺织");
}

TEST(TComboBoxPropertiesTest, TheComboBoxSettingsAreRegisteredWithTheirDescription) {
  RegisterDropDownEditClasses();
  TqvRegisteredClasses& registry = GetEditPropertiesRegistry();
  const Integer index = registry.IndexOfClass(TqvComboBoxProperties::StaticClass());
  ASSERT_GE(index, 0);
  EXPECT_EQ(registry.GetName(index), "ComboBox");
}

}  // namespace
