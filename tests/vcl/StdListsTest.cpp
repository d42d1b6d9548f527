// Combo boxes, list boxes and scroll bars driven through injected input: items kept without a
// window, selection by keyboard and mouse, owner drawing, virtual lists, window re-creation.

#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclFixture.h"

class StdListsTest : public FormTest {
protected:
  static void AddItems(TStrings* Items, std::initializer_list<const char*> Texts) {
    for (const char* t : Texts) Items->Add(t);
  }
  void ClickScreen(TPoint p) {
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    Pump();
  }
  // The keys of modifiers go down before the click and up after it, as a person holds them.
  void ClickItem(TCustomListBox* List, Integer Index, UINT modifiers = 0) {
    TRect r = List->ItemRect(Index);
    ::Click(List->GetHandle(), r.Left + 5, r.Top + 2, TTestButton::Left, modifiers);
    Pump();
  }
};

// ==== Combo boxes =================================================================================

TEST_F(StdListsTest, ComboItemsAndIndexAreKeptUntilTheWindowExists) {
  auto* combo = Make<TComboBox>(Bounds(10, 10, 150, 21));
  combo->SetStyle(csDropDownList);
  AddItems(combo->GetItems(), {"One", "Two", "Three"});
  combo->SetItemIndex(1);
  EXPECT_FALSE(combo->HandleAllocated());
  EXPECT_EQ(combo->GetText(), "Two");
  Show();
  EXPECT_EQ(SendMessage(combo->GetHandle(), CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(combo->GetItemIndex(), 1);
  EXPECT_EQ(combo->GetText(), "Two");
  EXPECT_EQ(combo->GetItems()->IndexOf("three"), 2);
  EXPECT_THROW(combo->SetItemIndex(3), EListError);
}

TEST_F(StdListsTest, KeyboardSelectionFiresOnSelectOrElseOnChange) {
  struct Case {
    bool WithOnSelect;
    std::vector<String> Expected;
  };
  for (const Case& c : {Case{true, {"click", "select"}}, Case{false, {"click", "change"}}}) {
    Events.clear();
    auto* combo = Make<TComboBox>(Bounds(10, 10, 150, 21));
    combo->SetStyle(csDropDownList);
    AddItems(combo->GetItems(), {"One", "Two", "Three"});
    combo->SetOnClick(Record("click"));
    combo->SetOnChange(Record("change"));
    if (c.WithOnSelect) combo->SetOnSelect(Record("select"));
    Show();
    combo->SetItemIndex(0);  // in code: no event
    combo->SetFocus();
    Key(VK_DOWN);
    EXPECT_EQ(combo->GetItemIndex(), 1);
    EXPECT_EQ(Events, c.Expected);
    delete combo;
  }
}

TEST_F(StdListsTest, DroppingDownAndClickingAnItemSelectsIt) {
  auto* combo = Make<TComboBox>(Bounds(10, 10, 150, 21));
  combo->SetStyle(csDropDownList);
  AddItems(combo->GetItems(), {"One", "Two", "Three"});
  combo->SetOnDropDown(Record("dropdown"));
  combo->SetOnSelect(Record("select"));
  combo->SetOnCloseUp(Record("closeup"));
  Show();
  COMBOBOXINFO info;
  GetComboBoxInfo(combo->GetHandle(), &info);
  TRect button = info.rcButton;
  ClickScreen(combo->ClientToScreen({(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2}));
  EXPECT_TRUE(combo->GetDroppedDown());
  HWND list = combo->GetListHandle();
  RECT item{};
  SendMessage(list, LB_GETITEMRECT, 2, LPARAM(&item));
  POINT p{item.Left + 5, item.Top + 3};
  ClientToScreen(list, &p);
  ClickScreen(p);
  EXPECT_FALSE(combo->GetDroppedDown());
  EXPECT_EQ(combo->GetItemIndex(), 2);
  EXPECT_EQ(combo->GetText(), "Three");
  EXPECT_EQ(Events, (std::vector<String>{"dropdown", "select", "closeup"}));
}

TEST_F(StdListsTest, TypingIntoTheComboEditFiresKeyEventsChangeAndCompletes) {
  auto* combo = Make<TComboBox>(Bounds(10, 10, 150, 21));
  AddItems(combo->GetItems(), {"Bolts", "Nuts", "Screws"});
  std::vector<WideChar> pressed;
  combo->SetOnKeyPress(TKeyPressEvent::FromFunction([&](TObject*, WideChar& Key) { pressed.push_back(Key); }));
  int changes = 0;
  combo->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  Show();
  combo->SetFocus();
  EXPECT_TRUE(combo->Focused());
  InjectText("s");
  Pump();
  EXPECT_EQ(combo->GetText(), "Screws");  // completed, the rest selected
  EXPECT_EQ(combo->GetSelText(), "crews");
  EXPECT_EQ(combo->GetItemIndex(), 2);
  InjectText("x");
  Pump();
  EXPECT_EQ(combo->GetText(), "Sx");  // no item starts so: plain typing replaces the selection
  EXPECT_EQ(pressed, (std::vector<WideChar>{u's', u'x'}));
  EXPECT_EQ(changes, 2);
  combo->SetAutoComplete(false);
  combo->SetText("");
  InjectText("n");
  Pump();
  EXPECT_EQ(combo->GetText(), "n");
}

TEST_F(StdListsTest, RecreatingAComboKeepsItemsIndexAndText) {
  auto* combo = Make<TComboBox>(Bounds(10, 10, 150, 21));
  AddItems(combo->GetItems(), {"b", "c", "a"});
  Show();
  combo->GetItems()->PutObject(1, combo);
  combo->SetItemIndex(1);
  combo->SetSorted(true);  // a new window
  EXPECT_EQ(combo->GetItems()->GetText(), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(combo->GetText(), "c");  // the chosen item stays chosen where sorting put it
  EXPECT_EQ(combo->GetItemIndex(), 2);
  combo->SetStyle(csSimple);
  combo->SetText("free text");
  combo->SetCharCase(ecUpperCase);
  EXPECT_EQ(combo->GetText(), "FREE TEXT");
  EXPECT_EQ(combo->GetItems()->GetObject(combo->GetItems()->IndexOf("c")), combo);
}

TEST_F(StdListsTest, OwnerDrawnComboItemsAreMeasuredAndDrawn) {
  auto* combo = Make<TComboBox>(Bounds(10, 10, 150, 21));
  combo->SetStyle(csOwnerDrawVariable);
  std::vector<Integer> measured;
  combo->SetOnMeasureItem(StdCtrls::TMeasureItemEvent::FromFunction([&](TWinControl*, Integer Index, Integer& Height) {
    measured.push_back(Index);
    Height = 20 + Index;
  }));
  std::vector<std::pair<Integer, bool>> drawn;
  combo->SetOnDrawItem(
      TDrawItemEvent::FromFunction([&](TWinControl* c, Integer Index, TRect Rect, TOwnerDrawState State) {
        static_cast<TComboBox*>(c)->GetCanvas()->FillRect(Rect);
        drawn.push_back({Index, State.Contains(odComboBoxEdit)});
      }));
  Show();
  AddItems(combo->GetItems(), {"One", "Two"});
  combo->SetItemIndex(1);
  combo->Repaint();
  EXPECT_EQ(measured, (std::vector<Integer>{-1, 0, 1}));  // -1: the selection field
  EXPECT_EQ(SendMessage(combo->GetHandle(), CB_GETITEMHEIGHT, 1, 0), 21);
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::pair<Integer, bool>{1, true}), drawn.end());
}

// A combo box of the drop-down style whose window draws its items (as the report preview's zoom
// box does): its items are as high as its ItemHeight, 16 until set, the dropped list shows every
// row, and the control draws each of them.
class TOwnerDrawnDropDown : public TComboBox {
public:
  using TComboBox::TComboBox;

protected:
  void CreateParams(TCreateParams& Params) override {
    TComboBox::CreateParams(Params);
    Params.Style |= CBS_OWNERDRAWFIXED;
  }
};

TEST_F(StdListsTest, ADropDownWhoseWindowDrawsItsItemsMeasuresAndDrawsThem) {
  auto* combo = Make<TOwnerDrawnDropDown>(Bounds(10, 10, 150, 21));
  AddItems(combo->GetItems(), {"25%", "50%", "75%", "100%"});
  std::vector<Integer> drawnInList;
  combo->SetOnDrawItem(TDrawItemEvent::FromFunction([&](TWinControl*, Integer Index, TRect, TOwnerDrawState State) {
    if (!State.Contains(odComboBoxEdit)) drawnInList.push_back(Index);
  }));
  Show();
  EXPECT_EQ(SendMessage(combo->GetHandle(), CB_GETITEMHEIGHT, 0, 0), 16);
  EXPECT_EQ(combo->GetItemHeight(), 16);
  combo->SetDroppedDown(true);
  Pump();
  RECT list{};
  GetClientRect(combo->GetListHandle(), &list);
  EXPECT_GE(list.Bottom - list.Top, 4 * 16);
  UpdateWindow(combo->GetListHandle());
  std::sort(drawnInList.begin(), drawnInList.end());
  drawnInList.erase(std::unique(drawnInList.begin(), drawnInList.end()), drawnInList.end());
  EXPECT_EQ(drawnInList, (std::vector<Integer>{0, 1, 2, 3}));
  combo->SetDroppedDown(false);
}

// An owner-drawn combo box's selection field is as high as its owner says, not as its font: the
// owner is asked while the window is made (a sibling made before it, without an id of its own,
// must not take the question), a new font keeps the height, and a new ItemHeight is measured again
// (the one it has keeps the window).
TEST_F(StdListsTest, AnOwnerDrawnComboIsAsHighAsItsItemHeight) {
  struct Case {
    const char* Name;
    std::function<TComboBox*()> Create;  // without a parent yet
  };
  auto styled = [this](TComboBoxStyle Style) {
    auto* combo = new TComboBox(Form);
    combo->SetStyle(Style);
    return combo;
  };
  const Case cases[] = {
      {"fixed", [&] { return styled(csOwnerDrawFixed); }},
      {"variable", [&] { return styled(csOwnerDrawVariable); }},
      {"drop-down drawn by its window", [this] { return new TOwnerDrawnDropDown(Form); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* sibling = Make<TEdit>(Bounds(10, 10, 150, 21));
    TComboBox* combo = c.Create();
    combo->SetItemHeight(34);
    AddItems(combo->GetItems(), {"Default", "Scale"});
    combo->SetBounds(10, 40, 150, 21);
    combo->SetParent(Form);
    Show();
    EXPECT_EQ(SendMessage(combo->GetHandle(), CB_GETITEMHEIGHT, WPARAM(-1), 0), 34);
    EXPECT_EQ(combo->GetHeight(), 40);
    combo->GetFont()->SetSize(14);
    Pump();
    EXPECT_EQ(SendMessage(combo->GetHandle(), CB_GETITEMHEIGHT, WPARAM(-1), 0), 34);
    EXPECT_EQ(combo->GetHeight(), 40);
    combo->SetItemHeight(26);
    Pump();
    EXPECT_EQ(SendMessage(combo->GetHandle(), CB_GETITEMHEIGHT, WPARAM(-1), 0), 26);
    EXPECT_EQ(SendMessage(combo->GetHandle(), CB_GETITEMHEIGHT, 1, 0), 26);
    EXPECT_EQ(combo->GetHeight(), 32);
    HWND window = combo->GetHandle();
    combo->SetItemHeight(26);  // as it is: the window stays
    EXPECT_EQ(combo->GetHandle(), window);
    delete combo;
    delete sibling;
  }
}

// ==== List boxes ==================================================================================

TEST_F(StdListsTest, SingleSelectionByClickFiresOnClick) {
  auto* list = Make<TListBox>(Bounds(10, 10, 120, 100));
  AddItems(list->GetItems(), {"a", "b", "c"});
  list->SetOnClick(Record("click"));
  Show();
  ClickItem(list, 1);
  EXPECT_EQ(list->GetItemIndex(), 1);
  EXPECT_TRUE(list->GetSelected(1));
  EXPECT_EQ(list->GetSelCount(), -1);
  EXPECT_EQ(Events, std::vector<String>{"click"});
  EXPECT_EQ(list->ItemAtPos({5, list->ItemRect(2).Top + 1}, true), 2);
  EXPECT_EQ(list->ItemAtPos({5, 95}, true), -1);
  EXPECT_EQ(list->ItemAtPos({5, 95}, false), 3);
  list->ClearSelection();
  EXPECT_EQ(list->GetItemIndex(), -1);
}

// A list that records every write of its highlight, as a list that must follow it does.
class TIndexRecordingListBox : public TListBox {
public:
  using TListBox::TListBox;
  void SetItemIndex(Integer Value) override {
    Writes.push_back(Value);
    TListBox::SetItemIndex(Value);
  }
  std::vector<Integer> Writes;
};

TEST_F(StdListsTest, EveryWriteOfTheItemIndexReachesADerivedList) {
  auto* list = Make<TIndexRecordingListBox>(Bounds(10, 10, 120, 100));
  AddItems(list->GetItems(), {"a", "b", "c"});
  Show();
  TCustomListBox* base = list;
  base->SetItemIndex(2);
  base->SetSelected(1, true);
  base->SetSelected(1, false);
  EXPECT_EQ(list->Writes, (std::vector<Integer>{2, 1, -1}));
  EXPECT_EQ(list->GetItemIndex(), -1);
}

TEST_F(StdListsTest, MultiAndExtendedSelection) {
  auto* multi = Make<TListBox>(Bounds(10, 10, 120, 100));
  multi->SetMultiSelect(true);
  multi->SetExtendedSelect(false);
  auto* extended = Make<TListBox>(Bounds(150, 10, 120, 100));
  extended->SetMultiSelect(true);
  for (auto* l : {multi, extended}) AddItems(l->GetItems(), {"a", "b", "c", "d"});
  Show();
  // Plain multiple selection: each click toggles its item.
  ClickItem(multi, 0);
  ClickItem(multi, 2);
  ClickItem(multi, 0);
  EXPECT_EQ(multi->GetSelCount(), 1);
  EXPECT_TRUE(multi->GetSelected(2));
  // Extended: a click selects one, Shift+click the range, Ctrl+click adds.
  ClickItem(extended, 0);
  ClickItem(extended, 2, MK_SHIFT);
  EXPECT_EQ(extended->GetSelCount(), 3);
  ClickItem(extended, 3, MK_CONTROL);
  EXPECT_EQ(extended->GetSelCount(), 4);
  extended->SetSelected(1, false);
  EXPECT_FALSE(extended->GetSelected(1));
  extended->ClearSelection();
  EXPECT_EQ(extended->GetSelCount(), 0);
  extended->SelectAll();
  extended->SetSelected(0, false);
  extended->DeleteSelected();
  EXPECT_EQ(extended->GetItems()->GetText(), "a\r\n");
}

TEST_F(StdListsTest, RecreatingAListKeepsItemsObjectsAndSelection) {
  auto* list = Make<TListBox>(Bounds(10, 10, 120, 100));
  list->SetMultiSelect(true);
  AddItems(list->GetItems(), {"a", "b", "c"});
  list->SetSelected(2, true);  // no window yet
  Show();
  EXPECT_TRUE(list->GetSelected(2));
  list->GetItems()->PutObject(0, list);
  list->SetSelected(0, true);
  list->SetIntegralHeight(true);  // a new window
  EXPECT_EQ(list->GetSelCount(), 2);
  EXPECT_TRUE(list->GetSelected(0));
  EXPECT_EQ(list->GetItems()->GetObject(0), list);
  list->GetItems()->Put(0, "z");
  EXPECT_EQ(list->GetItems()->Get(0), "z");
  EXPECT_EQ(list->GetItems()->GetObject(0), list);
  EXPECT_THROW(list->GetSelected(3), EListError);
}

TEST_F(StdListsTest, OwnerDrawEventsGetTheCanvasAndTheItemState) {
  auto* list = Make<TListBox>(Bounds(10, 10, 120, 100));
  list->SetStyle(lbOwnerDrawVariable);
  list->SetOnMeasureItem(StdCtrls::TMeasureItemEvent::FromFunction(
      [](TWinControl*, Integer Index, Integer& Height) { Height = 10 + 5 * Index; }));
  std::vector<String> drawn;
  list->SetOnDrawItem(
      TDrawItemEvent::FromFunction([&](TWinControl* c, Integer Index, TRect Rect, TOwnerDrawState State) {
        auto* l = static_cast<TListBox*>(c);
        l->GetCanvas()->FillRect(Rect);
        l->GetCanvas()->TextOut(Rect.Left, Rect.Top, l->GetItems()->Get(Index));
        drawn.push_back(l->GetItems()->Get(Index) + (State.Contains(odSelected) ? "*" : ""));
      }));
  AddItems(list->GetItems(), {"a", "b", "c"});
  list->SetItemIndex(1);
  Show();
  EXPECT_EQ(list->ItemRect(1).GetHeight(), 15);
  EXPECT_EQ(list->ItemRect(2).GetHeight(), 20);
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "b*"), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "c"), drawn.end());
}

// A list box whose items all have one height is as high as its owner says from the start: the
// owner is asked while the window is made (a sibling made before it, without an id of its own,
// must not take the question), so an integral height shows only whole items of that height.
TEST_F(StdListsTest, AnOwnerDrawnListFitsItsIntegralHeightToItsItemHeight) {
  for (TListBoxStyle style : {lbOwnerDrawFixed, lbVirtualOwnerDraw}) {
    SCOPED_TRACE(int(style));
    auto* sibling = Make<TEdit>(Bounds(200, 10, 150, 21));
    auto* list = new TListBox(Form);
    list->SetStyle(style);
    list->SetIntegralHeight(true);
    list->SetItemHeight(34);
    list->SetBounds(10, 10, 120, 200);
    list->SetParent(Form);
    Show();
    EXPECT_EQ(list->GetClientHeight(), 5 * 34);
    EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETITEMHEIGHT, 0, 0), 34);
    delete list;
    delete sibling;
  }
}

// A new ItemHeight of an owner-drawn list box is measured again through its owner, the items of a
// variable one each through OnMeasureItem, however often it changes; a new font keeps the height,
// the items and the chosen one stay, an integral height fits the new height. The height it has
// already changes nothing (drop-down lists set it each time they drop).
TEST_F(StdListsTest, AnOwnerDrawnListMeasuresAgainWhenItsItemHeightChanges) {
  struct Case {
    const char* Name;
    TListBoxStyle Style;
    bool WithOnMeasureItem;  // which adds the item's index to the height it is given
  };
  using Asked =
      std::vector<std::pair<Integer, Integer>>;  // the items OnMeasureItem was asked for, each with the height given
  const Case cases[] = {
      {"fixed", lbOwnerDrawFixed, false},
      {"variable", lbOwnerDrawVariable, false},
      {"variable with OnMeasureItem", lbOwnerDrawVariable, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* list = Make<TListBox>(Bounds(10, 10, 120, 200));
    list->SetStyle(c.Style);
    list->SetIntegralHeight(true);
    Asked asked;
    if (c.WithOnMeasureItem)
      list->SetOnMeasureItem(
          StdCtrls::TMeasureItemEvent::FromFunction([&](TWinControl*, Integer Index, Integer& Height) {
            asked.emplace_back(Index, Height);
            Height += Index;
          }));
    list->SetItemHeight(34);
    AddItems(list->GetItems(), {"a", "b", "c"});
    list->SetItemIndex(1);
    Show();
    list->SetFocus();
    list->GetFont()->SetSize(14);
    Pump();
    EXPECT_EQ(list->ItemRect(0).GetHeight(), 34);
    for (Integer height : {26, 20}) {
      SCOPED_TRACE(height);
      asked.clear();
      list->SetItemHeight(height);
      Pump();
      for (Integer i = 0; i < 3; ++i) EXPECT_EQ(list->ItemRect(i).GetHeight(), height + (c.WithOnMeasureItem ? i : 0));
      EXPECT_EQ(asked, (c.WithOnMeasureItem ? Asked{{0, height}, {1, height}, {2, height}} : Asked{}));
      if (c.Style == lbOwnerDrawFixed) {
        EXPECT_EQ(list->GetClientHeight() % height, 0);
      }
      EXPECT_EQ(list->GetItems()->GetText(), "a\r\nb\r\nc\r\n");
      EXPECT_EQ(list->GetItemIndex(), 1);
      EXPECT_TRUE(list->Focused());
    }
    HWND window = list->GetHandle();
    asked.clear();
    list->SetItemHeight(20);  // as it is: the window stays, nobody is asked
    EXPECT_EQ(list->GetHandle(), window);
    EXPECT_EQ(asked, Asked{});
    delete list;
  }
}

TEST_F(StdListsTest, AVirtualListTakesItsItemsFromOnData) {
  auto* list = Make<TListBox>(Bounds(10, 10, 120, 100));
  list->SetStyle(lbVirtual);
  list->SetOnData(TLBGetDataEvent::FromFunction(
      [](TWinControl*, Integer Index, String& Data) { Data = "Item " + std::to_string(Index); }));
  list->SetCount(1000);
  Show();
  EXPECT_EQ(list->GetItems()->GetCount(), 1000);
  EXPECT_EQ(list->GetItems()->Get(500), "Item 500");
  EXPECT_THROW(list->GetItems()->Add("x"), EListError);
  EXPECT_THROW(list->GetItems()->Get(1000), EListError);
  list->SetTopIndex(900);
  ClickItem(list, 901);
  EXPECT_EQ(list->GetItemIndex(), 901);
  auto* plain = Make<TListBox>(Bounds(150, 10, 120, 100));
  EXPECT_THROW(plain->SetCount(3), EListError);
}

// ==== Scroll bars =================================================================================

TEST_F(StdListsTest, ArrowClicksScrollThroughOnScrollAndOnChange) {
  auto* bar = Make<TScrollBar>(Bounds(10, 10, 200, 17));
  bar->SetParams(0, 0, 50);
  bar->SetSmallChange(5);
  std::vector<std::pair<TScrollCode, Integer>> scrolls;
  bar->SetOnScroll(TScrollEvent::FromFunction([&](TObject*, TScrollCode Code, Integer& Pos) {
    scrolls.push_back({Code, Pos});
    if (Code == scLineDown && Pos > 8) Pos = 8;  // the handler may hold the position back
  }));
  bar->SetOnChange(Record("change"));
  Form->SetAutoScroll(false);
  Form->GetHorzScrollBar()->SetRange(1000);  // a form that could scroll sideways
  Show();
  TPoint right = bar->ClientToScreen({195, 8});
  for (int i = 0; i < 2; ++i) {
    InjectMouse(right.X, right.Y, TMouseAction::Move);
    InjectMouse(right.X, right.Y, TMouseAction::LeftDown);
    InjectMouse(right.X, right.Y, TMouseAction::LeftUp);
    Pump();
  }
  EXPECT_EQ(bar->GetPosition(), 8);
  using Step = std::pair<TScrollCode, Integer>;
  EXPECT_EQ(scrolls, (std::vector<Step>{{scLineDown, 5}, {scEndScroll, 5}, {scLineDown, 10}, {scEndScroll, 8}}));
  EXPECT_EQ(Events, (std::vector<String>{"change", "change"}));
  EXPECT_EQ(Form->GetHorzScrollBar()->GetPosition(), 0);  // the form itself did not scroll
}

TEST_F(StdListsTest, ScrollBarParamsAreChecked) {
  auto* bar = Make<TScrollBar>(Bounds(10, 10, 200, 17));
  bar->SetOnChange(Record("change"));
  bar->SetParams(150, 0, 100);
  EXPECT_EQ(bar->GetPosition(), 100);  // kept inside
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
  EXPECT_THROW(bar->SetPageSize(200), EInvalidOperation);
  bar->SetPageSize(20);
  Show();
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  SendMessage(bar->GetHandle(), SBM_GETSCROLLINFO, 0, LPARAM(&info));
  EXPECT_EQ(info.nPage, 20u);
  EXPECT_EQ(info.nMax, 100);
  EXPECT_EQ(Events, std::vector<String>{"change"});
  bar->SetKind(sbVertical);
  EXPECT_EQ(bar->GetWidth(), 17);
  EXPECT_TRUE(GetWindowLongPtr(bar->GetHandle(), GWL_STYLE) & SBS_VERT);
}
