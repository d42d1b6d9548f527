// The LISTBOX class: selection models, keys, owner drawing, sorting, search and scrolling.

#include <algorithm>
#include <set>

#include "platform/windows/StdCtrls.h"
#include "tests/windows/WinFixture.h"

namespace {

class ListBoxTest : public WinTest {
protected:
  HWND Parent = nullptr;

  HWND MakeList(DWORD style, std::initializer_list<const char*> items, RECT r = {10, 10, 160, 140}) {
    if (!Parent) Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 450});
    HWND lb =
        CreateWindowEx(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | style, r.Left, r.Top, r.Right - r.Left,
                       r.Bottom - r.Top, Parent, reinterpret_cast<HMENU>(intptr_t(5)), nullptr, nullptr);
    for (const char* s : items) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    return lb;
  }
  // The keys of modifiers go down before the click and up after it, as a person holds them.
  static void Click(HWND lb, int item, UINT modifiers = 0) {
    RECT r{};
    SendMessage(lb, LB_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r));
    ::Click(lb, r.Left + 5, r.Top + 2, TTestButton::Left, modifiers);
  }
  static void Key(int vk, std::initializer_list<int> modifiers = {}) {
    for (int m : modifiers) InjectKey(m, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    for (int m : modifiers) InjectKey(m, false);
    Pump();
  }
  static std::set<int> Selected(HWND lb) {
    std::set<int> out;
    LRESULT n = SendMessage(lb, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i)
      if (SendMessage(lb, LB_GETSEL, WPARAM(i), 0) > 0) out.insert(i);
    return out;
  }
  static String Text(HWND lb, int i) {
    char buf[64]{};
    LRESULT n = SendMessage(lb, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
    return n < 0 ? String("<err>") : String(buf, size_t(n));
  }
};

const std::initializer_list<const char*> kEight = {"0", "1", "2", "3", "4", "5", "6", "7"};

TEST_F(ListBoxTest, ClicksFollowEachSelectionModel) {
  struct Step {
    int Item;
    UINT Modifiers;
  };
  struct Case {
    const char* Name;
    DWORD Style;
    std::vector<Step> Steps;
    std::set<int> Want;
  };
  const Case cases[] = {
      {"single", 0, {{1, 0}, {3, 0}}, {3}},
      {"single ignores modifiers", 0, {{1, 0}, {3, MK_CONTROL}}, {3}},
      {"multiple toggles", LBS_MULTIPLESEL, {{1, 0}, {3, 0}, {1, 0}}, {3}},
      {"extended click", LBS_EXTENDEDSEL, {{1, 0}, {3, 0}}, {3}},
      {"extended shift", LBS_EXTENDEDSEL, {{1, 0}, {3, MK_SHIFT}}, {1, 2, 3}},
      {"extended ctrl", LBS_EXTENDEDSEL, {{1, 0}, {3, MK_SHIFT}, {5, MK_CONTROL}}, {1, 2, 3, 5}},
      {"extended ctrl toggles off", LBS_EXTENDEDSEL, {{1, 0}, {3, MK_SHIFT}, {2, MK_CONTROL}}, {1, 3}},
      {"extended ctrl+shift adds a range",
       LBS_EXTENDEDSEL,
       {{1, 0}, {5, MK_CONTROL}, {7, MK_CONTROL | MK_SHIFT}},
       {1, 5, 6, 7}},
      {"extended shift replaces", LBS_EXTENDEDSEL, {{1, 0}, {5, MK_CONTROL}, {3, MK_SHIFT}}, {3, 4, 5}},
  };
  for (const Case& c : cases) {
    HWND lb = MakeList(c.Style | LBS_NOTIFY, kEight);
    for (const Step& s : c.Steps) {
      Backend.AdvanceClock(1000);  // separate clicks, never a double click
      Click(lb, s.Item, s.Modifiers);
    }
    EXPECT_EQ(Selected(lb), c.Want) << c.Name;
    EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), c.Steps.back().Item) << c.Name;
    DestroyWindow(lb);
  }
}

TEST_F(ListBoxTest, KeysFollowEachSelectionModel) {
  HWND single = MakeList(LBS_NOTIFY, kEight);
  SetFocus(single);
  Key(VK_DOWN);
  EXPECT_EQ(Selected(single), std::set<int>{0});
  Key(VK_DOWN);
  Key(VK_END);
  EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), 7);
  Key(VK_HOME);
  EXPECT_EQ(Selected(single), std::set<int>{0});

  HWND multi = MakeList(LBS_MULTIPLESEL, kEight);
  SetFocus(multi);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_TRUE(Selected(multi).empty());  // arrows move the focus only
  Key(VK_SPACE);
  Key(VK_DOWN);
  Key(VK_SPACE);
  EXPECT_EQ(Selected(multi), (std::set<int>{1, 2}));
  EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 2);

  HWND ext = MakeList(LBS_EXTENDEDSEL, kEight);
  SetFocus(ext);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Selected(ext), std::set<int>{1});
  Key(VK_DOWN, {VK_SHIFT});
  Key(VK_DOWN, {VK_SHIFT});
  EXPECT_EQ(Selected(ext), (std::set<int>{1, 2, 3}));
  Key(VK_DOWN, {VK_CONTROL});
  Key(VK_DOWN, {VK_CONTROL});
  EXPECT_EQ(Selected(ext), (std::set<int>{1, 2, 3}));  // Ctrl moves the focus only
  Key(VK_SPACE, {VK_CONTROL});
  EXPECT_EQ(Selected(ext), (std::set<int>{1, 2, 3, 5}));
  int items[8]{};
  EXPECT_EQ(SendMessage(ext, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 4);
  EXPECT_EQ(items[3], 5);
}

TEST_F(ListBoxTest, NotificationsComeFromTheUserOnly) {
  HWND lb = MakeList(LBS_NOTIFY, kEight);
  HWND quiet = MakeList(0, kEight, {200, 10, 300, 140});
  Log.clear();
  SendMessage(lb, LB_SETCURSEL, 2, 0);
  EXPECT_TRUE(Notes(lb).empty());
  Click(lb, 4);
  EXPECT_EQ(Notes(lb), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
  Log.clear();
  Click(lb, 4);  // the second click of a double click
  EXPECT_EQ(Notes(lb), (std::vector<int>{LBN_DBLCLK}));
  Backend.AdvanceClock(1000);
  Log.clear();
  Click(quiet, 1);
  EXPECT_EQ(Notes(lb), (std::vector<int>{LBN_KILLFOCUS}));
  EXPECT_EQ(Notes(quiet), (std::vector<int>{LBN_SETFOCUS}));  // focus is told without LBS_NOTIFY
  EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, SortedListsFindCaseInsensitively) {
  HWND lb = MakeList(LBS_SORT, {"pear", "Apple", "banana", "apricot"});
  EXPECT_EQ(Text(lb, 0), "Apple");
  EXPECT_EQ(Text(lb, 1), "apricot");
  EXPECT_EQ(Text(lb, 3), "pear");
  struct Case {
    UINT Msg;
    int Start;
    const char* Text;
    LRESULT Want;
  };
  const Case cases[] = {
      {LB_FINDSTRING, -1, "AP", 0},
      {LB_FINDSTRING, 0, "ap", 1},
      {LB_FINDSTRING, 1, "ap", 0},  // wraps round
      {LB_FINDSTRING, -1, "x", LB_ERR},
      {LB_FINDSTRINGEXACT, -1, "PEAR", 3},
      {LB_FINDSTRINGEXACT, -1, "pe", LB_ERR},
      {LB_SELECTSTRING, -1, "BAN", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessage(lb, c.Msg, WPARAM(c.Start), reinterpret_cast<LPARAM>(c.Text)), c.Want) << c.Text;
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zzz")), 0);  // never sorted
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);  // the selection moved with its item
  EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 4, 0), 4);
  EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 3, 0), 4);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
  SendMessage(lb, LB_SETITEMDATA, 1, 42);
  EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 1, 0), 42);
  EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 9, 0), LB_ERR);
}

TEST_F(ListBoxTest, TypedCharactersSearchWithATimeout) {
  HWND lb = MakeList(0, {"apple", "apricot", "banana", "blueberry", "cherry"});
  SetFocus(lb);
  auto type = [&](const char* s) {
    InjectText(s);
    Pump();
    return SendMessage(lb, LB_GETCURSEL, 0, 0);
  };
  EXPECT_EQ(type("b"), 2);
  EXPECT_EQ(type("l"), 3);  // "bl" within the timeout
  Backend.AdvanceClock(3000);
  EXPECT_EQ(type("c"), 4);
  Backend.AdvanceClock(3000);
  EXPECT_EQ(type("a"), 0);
  EXPECT_EQ(type("p"), 0);  // "ap" still matches the current item
  EXPECT_EQ(type("r"), 1);  // "apr"
  Backend.AdvanceClock(3000);
  EXPECT_EQ(type("a"), 0);  // the same letter again steps on
  Backend.AdvanceClock(3000);
  EXPECT_EQ(type("a"), 1);
}

TEST_F(ListBoxTest, OwnerDrawMeasuresThenDrawsWithActionsAndStates) {
  struct Draw {
    int Item;
    UINT Action, State;
  };
  std::vector<Draw> draws;
  std::vector<UINT> measured;
  Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 450});
  Handlers[Parent] = [&](UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      EXPECT_EQ(mis->CtlType, UINT(ODT_LISTBOX));
      measured.push_back(mis->itemID);
      mis->itemHeight = 10 + 5 * mis->itemID;
      return TRUE;
    }
    if (m == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      draws.push_back({int(dis->itemID), dis->itemAction, dis->itemState});
      return TRUE;
    }
    return std::nullopt;
  };
  HWND lb = MakeList(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOTIFY, {"a", "b", "c"});
  EXPECT_EQ(measured, (std::vector<UINT>{0, 1, 2}));
  RECT r{};
  SendMessage(lb, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.Top, 10 + 15);
  EXPECT_EQ(r.Bottom - r.Top, 20);
  SendMessage(lb, LB_SETCURSEL, 1, 0);
  draws.clear();
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[1].Action, UINT(ODA_DRAWENTIRE));
  EXPECT_EQ(draws[1].State, UINT(ODS_SELECTED));
  EXPECT_EQ(draws[0].State, 0u);
  SetFocus(lb);
  draws.clear();
  Click(lb, 2);
  ASSERT_EQ(draws.size(), 4u);
  // The old item loses the selection, the new gains it, then the focus moves.
  EXPECT_EQ(draws[0].Item, 1);
  EXPECT_EQ(draws[0].Action, UINT(ODA_SELECT));
  EXPECT_EQ(draws[0].State, UINT(ODS_FOCUS));  // still the focus item
  EXPECT_EQ(draws[1].Item, 2);
  EXPECT_EQ(draws[1].Action, UINT(ODA_SELECT));
  EXPECT_EQ(draws[1].State, UINT(ODS_SELECTED));
  EXPECT_EQ(draws[2].Item, 1);
  EXPECT_EQ(draws[2].Action, UINT(ODA_FOCUS));
  EXPECT_EQ(draws[2].State, 0u);
  EXPECT_EQ(draws[3].Item, 2);
  EXPECT_EQ(draws[3].Action, UINT(ODA_FOCUS));
  EXPECT_EQ(draws[3].State, UINT(ODS_SELECTED | ODS_FOCUS));
}

// A list placed on the desktop as a drop-down still asks the window it was created under to
// draw its items and tells it of selection changes.
TEST_F(ListBoxTest, AListMovedToTheDesktopKeepsReportingToTheWindowItWasCreatedUnder) {
  std::vector<UINT> heard;
  Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 450});
  Handlers[Parent] = [&](UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_DRAWITEM) heard.push_back(m);
    if (m == WM_COMMAND && HIWORD(w) == LBN_SELCHANGE) heard.push_back(m);
    return std::nullopt;
  };
  HWND lb = MakeList(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, {"a", "b", "c"});
  SetParent(lb, nullptr);
  SetWindowPos(lb, HWND_TOPMOST, 600, 100, 100, 60, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Pump();
  heard.clear();
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), UINT(WM_DRAWITEM)), 3);
  heard.clear();
  Click(lb, 1);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), UINT(WM_COMMAND)), 1);
}

TEST_F(ListBoxTest, OwnerDataSortsByTheOwnerAndIsDeletedThroughIt) {
  std::vector<ULONG_PTR> deleted;
  Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 450});
  Handlers[Parent] = [&](UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_COMPAREITEM) {
      auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(l);
      return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
    }
    if (m == WM_DELETEITEM) {
      deleted.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(l)->itemData);
      return TRUE;
    }
    return std::nullopt;
  };
  HWND lb = MakeList(LBS_OWNERDRAWFIXED | LBS_SORT, {});
  for (LPARAM v : {30, 10, 20}) SendMessage(lb, LB_ADDSTRING, 0, v);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, WPARAM(i), 0), 10 * (i + 1));
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), 20), 1);
  SendMessage(lb, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{10}));
  DestroyWindow(lb);
  EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{10, 20, 30}));
}

TEST_F(ListBoxTest, IntegralHeightTopIndexAndScrollBar) {
  HWND lb = MakeList(WS_VSCROLL, {}, {10, 10, 160, 10 + 4 + 13 * 5 + 7});
  int h = int(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
  RECT c{};
  GetClientRect(lb, &c);
  EXPECT_EQ(c.Bottom % h, 0);  // shrunk to whole items
  for (int i = 0; i < 20; ++i) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(lb, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 19);
  EXPECT_EQ(int(si.nPage), c.Bottom / h);
  SetFocus(lb);
  Key(VK_END);
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 20 - c.Bottom / h);
  EXPECT_EQ(GetScrollPos(lb, SB_VERT), 20 - c.Bottom / h);
  SendMessage(lb, LB_SETTOPINDEX, 3, 0);
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 3);
  SendMessage(lb, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 4);
  LRESULT hit = SendMessage(lb, LB_ITEMFROMPOINT, 0, PointToLParam(5, h * 2 + 1));
  EXPECT_EQ(LOWORD(uintptr_t(hit)), 6);
  EXPECT_EQ(HIWORD(uintptr_t(hit)), 0);
}

TEST_F(ListBoxTest, NoDataListsCountWithoutItems) {
  HWND virt = MakeList(LBS_NODATA | LBS_OWNERDRAWFIXED, {});
  EXPECT_EQ(SendMessage(virt, LB_SETCOUNT, 100000, 0), LB_OKAY);
  EXPECT_EQ(SendMessage(virt, LB_GETCOUNT, 0, 0), 100000);
  EXPECT_EQ(SendMessage(virt, LB_SETCURSEL, 99999, 0), 99999);
  HWND plain = MakeList(0, {"a"}, {200, 10, 300, 140});
  EXPECT_EQ(SendMessage(plain, LB_SETCOUNT, 10, 0), LB_ERR);
  HWND multi = MakeList(LBS_EXTENDEDSEL, kEight, {320, 10, 390, 140});
  EXPECT_EQ(SendMessage(multi, LB_SELITEMRANGEEX, 2, 5), LB_OKAY);
  EXPECT_EQ(Selected(multi), (std::set<int>{2, 3, 4, 5}));
  EXPECT_EQ(SendMessage(multi, LB_SELITEMRANGEEX, 4, 3), LB_OKAY);  // reversed: deselects
  EXPECT_EQ(Selected(multi), (std::set<int>{2, 5}));
  EXPECT_EQ(SendMessage(multi, LB_SETCURSEL, 1, 0), LB_ERR);
  EXPECT_EQ(SendMessage(plain, LB_SETSEL, TRUE, 0), LB_ERR);
}

}  // namespace
