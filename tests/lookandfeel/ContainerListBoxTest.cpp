#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lookandfeel/qvContainerListBox.h"
#include "platform/rtl/Format.h"
#include "tests/lookandfeel/QvFormTest.h"

namespace {

class QvInnerListBoxTest : public QvFormTest {
protected:
  void SetUp() override {
    QvFormTest::SetUp();
    List = Place<TqvCustomInnerListBox>(Bounds(10, 10, 150, 100));
    for (const char* item : {"alpha", "Abacus", "abc", "beta", "Beaker", "xylophone"}) List->GetItems()->Add(item);
    List->SetOnClick(TNotifyEvent::FromFunction([this](TObject*) { ++Clicks; }));
    ShowForm();
    List->SetFocus();
    PumpMessages();
  }
  // Keys typed now; a pause of Ms milliseconds first when given.
  void Type(const String& Text, DWORD PauseMs = 0) {
    Backend.AdvanceClock(PauseMs);
    TypeText(Text);
  }
  TqvCustomInnerListBox* List = nullptr;
  Integer Clicks = 0;
};

TEST_F(QvInnerListBoxTest, TypingSearchesByTheBeginningAndAPauseStartsAfresh) {
  struct Case {
    const char* Typed;
    DWORD PauseMs;
    Integer Expected;
    const char* Search;
  };
  const Case cases[] = {
      {"a", 0, 0, "a"},     {"b", 0, 1, "ab"},  // case-insensitive: "Abacus" before "abc"
      {"c", 499, 2, "abc"},                     // still within the pause
      {"b", 500, 3, "b"},                       // a pause of 500 ms: a new search
      {"ea", 10, 4, "bea"},                     // "beta" does not begin with "bea": "Beaker"
  };
  for (const Case& c : cases) {
    Type(c.Typed, c.PauseMs);
    EXPECT_EQ(List->GetSearchText(), c.Search) << c.Typed;
    EXPECT_EQ(List->GetItemIndex(), c.Expected) << c.Typed;
  }
}

TEST_F(QvInnerListBoxTest, ALetterThatMatchesNothingIsSwallowed) {
  Type("a");
  Type("x");  // "ax" matches nothing; the list's own search would jump to "xylophone"
  EXPECT_EQ(List->GetSearchText(), "ax");
  EXPECT_EQ(List->GetItemIndex(), 0);
}

TEST_F(QvInnerListBoxTest, BackspaceShortensTheSearchAndAnEmptyOneGoesToTheFirstItem) {
  Type("ab");
  EXPECT_EQ(List->GetItemIndex(), 1);
  PressKey(VK_BACK);
  EXPECT_EQ(List->GetSearchText(), "a");
  PressKey(VK_BACK);
  EXPECT_EQ(List->GetSearchText(), "");
  EXPECT_EQ(List->GetItemIndex(), 0);
}

// A character beyond the basic plane is searched whole. A first half alone is dropped: the
// character typed after it is searched as it was typed, and a WM_QUIT posted after it stays
// posted for the program's loop.
TEST_F(QvInnerListBoxTest, TheSearchTakesWholeCharactersAndNothingElseAsASecondHalf) {
  const struct {
    const char* What;
    UINT Next;  // what follows the first half: WM_CHAR, or WM_QUIT posted
    WPARAM Value;
    const char* Search;
    Integer Index;
  } cases[] = {
      {"its second half", WM_CHAR, 0xDE00, "\xF0\x90\x88\x80", -1},
      {"a character", WM_CHAR, 'b', "b", 3},
      {"a quit", WM_QUIT, 0xDE00, "", -1},
  };
  for (const auto& c : cases) {
    List->SetItemIndex(-1);
    Backend.AdvanceClock(1000);  // a new search
    PostMessage(List->GetHandle(), WM_CHAR, 0xD800, 0);
    if (c.Next == WM_QUIT)
      PostQuitMessage(int(c.Value));
    else
      PostMessage(List->GetHandle(), WM_CHAR, c.Value, 0);
    PumpMessages();
    EXPECT_EQ(List->GetSearchText(), c.Search) << c.What;
    EXPECT_EQ(List->GetItemIndex(), c.Index) << c.What;
    MSG quit{};
    EXPECT_EQ(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, c.Next == WM_QUIT) << c.What;
    if (c.Next == WM_QUIT) {
      EXPECT_EQ(quit.wParam, c.Value) << c.What;
    }
  }
}

TEST_F(QvInnerListBoxTest, AnEmptyListIsSearchedWithoutHarm) {
  List->GetItems()->Clear();
  Clicks = 0;
  Type("a");
  PressKey(VK_BACK);
  EXPECT_EQ(List->GetItemIndex(), -1);
  EXPECT_EQ(Clicks, 0) << "no item to go to: no click";
}

TEST_F(QvInnerListBoxTest, WithoutAutoCompleteTheListSearchesAsAPlainList) {
  List->SetAutoComplete(false);
  Type("x");
  EXPECT_EQ(List->GetSearchText(), "");
  EXPECT_EQ(List->GetItemIndex(), 5) << "the list's own one-letter search";
}

TEST_F(QvInnerListBoxTest, AVirtualListIsSearchedThroughItsFindEvent) {
  List->GetItems()->Clear();
  List->SetStyle(lbVirtual);
  List->SetOnData(TLBGetDataEvent::FromFunction(
      [](TWinControl*, Integer Index, String& Data) { Data = "item " + std::to_string(Index); }));
  std::vector<String> asked;
  List->SetOnDataFind(TLBFindDataEvent::FromFunction([&](TWinControl*, const String& Text, Integer& Index) {
    asked.push_back(Text);
    if (Text == "i") Index = 7;
  }));
  List->SetCount(20);
  PumpMessages();
  List->SetFocus();
  Type("i");
  EXPECT_EQ(asked, std::vector<String>{"i"});
  EXPECT_EQ(List->GetItemIndex(), 7);
}

TEST_F(QvInnerListBoxTest, PainterScrollBarsLieOverTheSystemOnesAndScrollTheList) {
  for (Integer i = 0; i < 30; ++i) List->GetItems()->Add("item " + std::to_string(i));
  PumpMessages();
  TqvScrollBar* bar = List->GetVScrollBar();
  ASSERT_TRUE(bar->GetVisible());
  EXPECT_EQ(bar->GetParent(), Form);
  SCROLLBARINFO info;
  ASSERT_TRUE(GetScrollBarInfo(List->GetHandle(), OBJID_VSCROLL, &info));
  TRect expected = info.rcScrollBar;
  MapWindowPoints(nullptr, Form->GetHandle(), reinterpret_cast<POINT*>(&expected), 2);
  EXPECT_EQ(bar->GetBoundsRect(), expected);
  EXPECT_FALSE(List->GetHScrollBar()->GetVisible());
  EXPECT_TRUE(IsRectEmpty(List->GetSizeGripRect()));

  const TRect down = bar->GetSecondArrow();
  Click(bar->GetHandle(), (down.Left + down.Right) / 2, (down.Top + down.Bottom) / 2);
  EXPECT_EQ(List->GetTopIndex(), 1) << "the painter bar's arrow scrolled the list";
  List->SetTopIndex(10);
  EXPECT_EQ(bar->GetPosition(), 10) << "and the bar follows the list";

  List->SetScrollWidth(600);
  PumpMessages();
  EXPECT_TRUE(List->GetHScrollBar()->GetVisible());
  const TRect grip = List->GetSizeGripRect();
  EXPECT_EQ(grip.GetWidth(), bar->GetWidth());
  EXPECT_EQ(grip.GetHeight(), List->GetHScrollBar()->GetHeight());
}

TEST_F(QvInnerListBoxTest, TheBarsFollowTheListsLookAndFeel) {
  List->GetLookAndFeel()->SetKind(lfFlat);
  EXPECT_EQ(List->GetVScrollBar()->GetLookAndFeel()->GetKind(), lfFlat);
  EXPECT_EQ(List->GetHScrollBar()->GetLookAndFeel()->GetKind(), lfFlat);
}

// ---- Inside a container ----------------------------------------------------------------------------

// A container hosting the list, as the list editors do.
class TListContainer : public TqvContainer {
public:
  explicit TListContainer(TComponent* AOwner) : TqvContainer(AOwner) {
    List = new TqvCustomInnerListBox(this);
    List->SetParent(this);
    List->SetContainer(this);
    SetInnerControl(List);
  }
  TqvCustomInnerListBox* List = nullptr;
};

class QvInnerListBoxInContainerTest : public QvFormTest {
protected:
  void SetUp() override {
    QvFormTest::SetUp();
    Box = Place<TListContainer>(Bounds(10, 10, 150, 100));
    Other = Place<TEdit>(Bounds(10, 150, 100, 21));
    List = Box->List;
    for (const char* item : {"alpha", "beta", "gamma", "delta"}) List->GetItems()->Add(item);
    Box->SetOnClick(TNotifyEvent::FromFunction([this](TObject*) { Events.push_back("click"); }));
    Box->SetOnDblClick(TNotifyEvent::FromFunction([this](TObject*) { Events.push_back("double click"); }));
    Box->SetOnMouseUp(TMouseEvent::FromFunction(
        [this](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) { MouseUpAt = TPoint(X, Y); }));
    Box->SetOnKeyDown(TKeyEvent::FromFunction([this](TObject*, Word& Key, TShiftState) {
      Events.push_back("key " + IntToStr(int32_t(Key)));
      if (Key == VK_DELETE) Key = 0;  // the container's own key
    }));
    Box->SetOnKeyPress(TKeyPressEvent::FromFunction(
        [this](TObject*, WideChar& Key) { Events.push_back("char " + IntToStr(int32_t(Key))); }));
    Box->SetOnMouseWheel(TMouseWheelEvent::FromFunction(
        [this](TObject*, TShiftState, Integer, TPoint, bool&) { Events.push_back("wheel"); }));
    ShowForm();
  }
  bool Has(const String& Event) const { return std::find(Events.begin(), Events.end(), Event) != Events.end(); }
  TListContainer* Box = nullptr;
  TqvCustomInnerListBox* List = nullptr;
  TEdit* Other = nullptr;
  std::vector<String> Events;
  TPoint MouseUpAt{-1, -1};
};

TEST_F(QvInnerListBoxInContainerTest, TheContainerHearsTheListsMouseInItsOwnCoordinates) {
  EXPECT_EQ(static_cast<IqvContainerInnerControl*>(List)->GetControlContainer(), Box);
  EXPECT_EQ(List->GetBoundsRect(), Box->GetViewInfo()->GetClientRect()) << "the list fills the container's client area";
  const TRect second = List->ItemRect(1);
  Click(List->GetHandle(), second.Left + 5, second.Top + 3);
  EXPECT_EQ(List->GetItemIndex(), 1);
  EXPECT_TRUE(Has("click"));
  EXPECT_EQ(MouseUpAt, TPoint(List->GetLeft() + second.Left + 5, List->GetTop() + second.Top + 3));
  EXPECT_TRUE(Box->Focused()) << "the list's focus is the container's";
  EXPECT_TRUE(Box->GetViewInfo()->GetContainerState().Contains(cstFocused)) << "and it shows so";
  DoubleClick(List->GetHandle(), second.Left + 5, second.Top + 3);
  EXPECT_TRUE(Has("double click"));
  Wheel(-1);
  EXPECT_TRUE(Has("wheel"));
  Click(Other->GetHandle(), 5, 5);
  EXPECT_FALSE(Box->GetViewInfo()->GetContainerState().Contains(cstFocused)) << "the focus went on";
}

TEST_F(QvInnerListBoxInContainerTest, TheContainerSeesTheKeysFirst) {
  List->SetFocus();
  PumpMessages();
  PressKey(VK_DOWN);
  EXPECT_TRUE(Has("key " + IntToStr(int32_t(VK_DOWN))));
  EXPECT_EQ(List->GetItemIndex(), 0) << "a key the container left goes on to the list";
  List->SetItemIndex(2);
  PressKey(VK_DELETE);
  EXPECT_EQ(List->GetItemIndex(), 2);
  Events.clear();
  PressKey(VK_RETURN);
  EXPECT_TRUE(Has("char 13")) << "Enter reaches the container";
  EXPECT_TRUE(List->GetSearchText().empty()) << "but not the search";
  TypeText("g");
  EXPECT_TRUE(Has("char 103"));
  EXPECT_EQ(List->GetItemIndex(), 2) << "typing still searches";
  EXPECT_EQ(List->GetSearchText(), "g");
}

TEST_F(QvInnerListBoxInContainerTest, AContainerThatDragsAutomaticallyDragsFromTheList) {
  static_cast<TControl*>(Box)->SetDragMode(dmAutomatic);
  List->SetMultiSelect(true);
  TObject* droppedFrom = nullptr;
  Other->SetOnDragOver(TDragOverEvent::FromFunction(
      [](TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) { Accept = true; }));
  Integer drops = 0;
  Other->SetOnDragDrop(TDragDropEvent::FromFunction([&](TObject*, TObject* Source, Integer, Integer) {
    ++drops;
    auto* dragged = dynamic_cast<TBaseDragControlObject*>(Source);
    droppedFrom = dragged ? dragged->GetControl() : Source;
  }));
  const TRect first = List->ItemRect(0), third = List->ItemRect(2);
  Click(List->GetHandle(), first.Left + 5, first.Top + 3);
  EXPECT_TRUE(List->GetSelected(0)) << "a click without moving selects";
  EXPECT_EQ(drops, 0) << "and drops nothing";
  Click(List->GetHandle(), third.Left + 5, third.Top + 3, TTestButton::Left, MK_CONTROL);
  EXPECT_TRUE(List->GetSelected(0) && List->GetSelected(2)) << "Ctrl adds to the selection";

  // From the first item, away from the last click (a second press there would be a double click).
  const TPoint press(first.Left + 40, first.Top + 3);
  const TPoint target = List->ScreenToClient(Other->ClientToScreen(TPoint(5, 5)));
  Drag(List->GetHandle(), {press.X, press.Y}, {target.X, target.Y});
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(droppedFrom, static_cast<TObject*>(Box)) << "the container dragged";
  EXPECT_TRUE(List->GetSelected(0) && List->GetSelected(2)) << "pressing a selected item kept the selection";
  EXPECT_EQ(List->GetDragMode(), dmAutomatic) << "the list's own mode is back";
}

}  // namespace
