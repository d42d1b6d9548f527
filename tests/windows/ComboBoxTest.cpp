// The COMBOBOX class: items, selection, dropping and closing with their notifications, the edit
// field, and its list window.

#include "platform/windows/StdCtrls.h"
#include "tests/windows/WinFixture.h"

namespace {

class ComboBoxTest : public WinTest {
protected:
  HWND Parent = nullptr;

  HWND MakeCombo(DWORD style, RECT r = {10, 10, 160, 200}, int id = 3) {
    if (!Parent) Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 500});
    HWND c =
        CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, r.Left, r.Top, r.Right - r.Left,
                       r.Bottom - r.Top, Parent, reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    for (const char* s : {"red", "green", "blue", "black", "white"})
      SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    return c;
  }
  static COMBOBOXINFO Info(HWND c) {
    COMBOBOXINFO info;
    GetComboBoxInfo(c, &info);
    return info;
  }
  void ClickScreen(POINT p) {
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    Pump();
    Backend.AdvanceClock(1000);
  }
  void ClickButton(HWND c) {
    RECT b = Info(c).rcButton;
    POINT p{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    ClientToScreen(c, &p);
    ClickScreen(p);
  }
  POINT ItemOnScreen(HWND c, int item) {
    HWND list = Info(c).hwndList;
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r));
    POINT p{r.Left + 5, r.Top + 2};
    ClientToScreen(list, &p);
    return p;
  }
  static void Key(int vk, std::initializer_list<int> modifiers = {}) {
    for (int m : modifiers) InjectKey(m, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    for (int m : modifiers) InjectKey(m, false);
    Pump();
  }
};

TEST_F(ComboBoxTest, SelectionFillsTheFieldWithoutNotifying) {
  HWND drop = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  HWND list = MakeCombo(CBS_DROPDOWNLIST, {200, 10, 350, 200}, 4);
  Log.clear();
  EXPECT_EQ(SendMessage(drop, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(GetWindowText(drop), "blue");
  EXPECT_EQ(GetWindowText(Info(drop).hwndItem), "blue");
  EXPECT_EQ(SendMessage(list, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("WH")), 4);
  EXPECT_EQ(GetWindowText(list), "white");
  EXPECT_TRUE(Notes(drop).empty());
  EXPECT_TRUE(Notes(list).empty());
  EXPECT_EQ(SendMessage(list, CB_SETCURSEL, WPARAM(-1), 0), CB_ERR);
  EXPECT_EQ(GetWindowText(list), "");
  // A drop-down list takes only the text of an item.
  EXPECT_EQ(SendMessage(list, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("GREEN")), TRUE);
  EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessage(list, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("purple")), CB_ERR);
  char buf[16]{};
  EXPECT_EQ(SendMessage(list, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buf)), 5);
  EXPECT_EQ(String(buf), "black");
  EXPECT_EQ(SendMessage(list, CB_GETLBTEXTLEN, 3, 0), 5);
  EXPECT_EQ(SendMessage(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("Blue")), 2);
  EXPECT_EQ(SendMessage(list, CB_DELETESTRING, 0, 0), 4);
  EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 0);  // "green" moved up
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ComboBoxTest, MouseDropAndPickNotifiesInOrder) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST);
  Log.clear();
  ClickButton(c);
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  HWND list = Info(c).hwndList;
  EXPECT_TRUE(IsWindowVisible(list));
  RECT field{}, dropped{};
  GetWindowRect(c, &field);
  GetWindowRect(list, &dropped);
  EXPECT_EQ(dropped.Top, field.Bottom);  // right under the field
  EXPECT_EQ(dropped.Left, field.Left);
  int item = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(dropped.Bottom - dropped.Top, 5 * item + 2);  // sized by the items
  POINT p = ItemOnScreen(c, 3);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  Pump();
  EXPECT_EQ(Notes(c), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN}));  // hovering does not select
  ClickScreen(p);
  std::vector<int> want{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP};
  EXPECT_EQ(Notes(c), want);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(GetWindowText(c), "black");
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxTest, ClickOutsideCancelsAndRestoresTheSelection) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST);
  SendMessage(c, CB_SETCURSEL, 1, 0);
  ClickButton(c);
  POINT p = ItemOnScreen(c, 4);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  Pump();
  Log.clear();
  POINT outside{450, 450};
  ClientToScreen(Parent, &outside);
  ClickScreen(outside);
  EXPECT_EQ(Notes(c), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  // A click on the button of a dropped list closes it too.
  ClickButton(c);
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  ClickButton(c);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboBoxTest, KeysOpenMoveAndClose) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST);
  SetFocus(c);
  Log.clear();
  Key(VK_DOWN);  // closed: the selection moves
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Notes(c), (std::vector<int>{CBN_SELCHANGE}));
  Log.clear();
  Key(VK_F4);
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Notes(c), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  Log.clear();
  Key(VK_DOWN, {VK_MENU});
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  Key(VK_ESCAPE);
  EXPECT_EQ(Notes(c), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  InjectText("w");
  Pump();
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 4);  // typed letters search
  // With the extended interface the Down key opens instead.
  SendMessage(c, CB_SETEXTENDEDUI, TRUE, 0);
  EXPECT_TRUE(SendMessage(c, CB_GETEXTENDEDUI, 0, 0));
  Key(VK_DOWN);
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 4);
}

TEST_F(ComboBoxTest, TheEditFieldReportsTypingAndFollowsTheList) {
  HWND c = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  HWND edit = Info(c).hwndItem;
  EXPECT_EQ(GetClassName(edit), "EDIT");
  SetFocus(c);
  EXPECT_EQ(GetFocus(), edit);  // the combo box hands the focus to its edit
  Log.clear();
  InjectText("gr");
  Pump();
  EXPECT_EQ(Notes(c), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
  EXPECT_EQ(GetWindowText(c), "gr");
  DWORD a = 0, b = 0;
  SendMessage(c, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 2u);
  EXPECT_EQ(b, 2u);
  SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, WORD(-1)));
  EXPECT_EQ(LOWORD(uintptr_t(SendMessage(c, CB_GETEDITSEL, 0, 0))), 0);
  EXPECT_EQ(HIWORD(uintptr_t(SendMessage(c, CB_GETEDITSEL, 0, 0))), 2);
  // While dropped, typing highlights the first match, and Enter takes it.
  SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(2, 2));
  Key(VK_F4);
  InjectText("e");
  Pump();
  Log.clear();
  Key(VK_RETURN);
  EXPECT_EQ(Notes(c), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(GetWindowText(c), "green");
  // Keys in the edit move through the list.
  Log.clear();
  Key(VK_DOWN);
  EXPECT_EQ(GetWindowText(c), "blue");
  EXPECT_EQ(Notes(c), (std::vector<int>{CBN_SELCHANGE}));
  SendMessage(c, CB_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 3);
}

WNDPROC gOriginal;
std::vector<UINT> gSeen;
LRESULT SpyProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= LB_ADDSTRING && m <= LB_ITEMFROMPOINT) gSeen.push_back(m);
  return CallWindowProc(gOriginal, h, m, w, l);
}

TEST_F(ComboBoxTest, TheListIsARealWindowThatCanBeSubclassed) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST);
  COMBOBOXINFO info = Info(c);
  EXPECT_EQ(info.hwndCombo, c);
  EXPECT_EQ(info.hwndItem, c);
  EXPECT_EQ(GetClassName(info.hwndList), "ComboLBox");
  EXPECT_EQ(SendMessage(info.hwndList, LB_GETCOUNT, 0, 0), 5);
  gSeen.clear();
  gOriginal = WNDPROC::FromLongPtr(SetWindowLongPtr(info.hwndList, GWLP_WNDPROC, WNDPROC(SpyProc).ToLongPtr()));
  SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("grey"));
  SendMessage(c, CB_SETCURSEL, 5, 0);
  EXPECT_NE(std::find(gSeen.begin(), gSeen.end(), UINT(LB_ADDSTRING)), gSeen.end());
  EXPECT_NE(std::find(gSeen.begin(), gSeen.end(), UINT(LB_SETCURSEL)), gSeen.end());
  EXPECT_EQ(GetWindowText(c), "grey");
  SetWindowLongPtr(info.hwndList, GWLP_WNDPROC, gOriginal.ToLongPtr());
}

TEST_F(ComboBoxTest, GeometryFieldHeightAndDroppingAbove) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST);
  RECT w{};
  GetWindowRect(c, &w);
  LRESULT field = SendMessage(c, CB_GETITEMHEIGHT, WPARAM(-1), 0);
  EXPECT_EQ(w.Bottom - w.Top, field + 6);  // the window is the selection field
  SendMessage(c, CB_SETITEMHEIGHT, WPARAM(-1), 20);
  GetWindowRect(c, &w);
  EXPECT_EQ(w.Bottom - w.Top, 26);
  EXPECT_EQ(SendMessage(c, CB_SETDROPPEDWIDTH, 300, 0), 300);
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDWIDTH, 0, 0), 300);
  RECT r{};
  SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.Top, w.Bottom);
  EXPECT_EQ(r.Right - r.Left, 300);
  // Near the bottom of the work area the list drops upward.
  MoveWindow(Parent, 100, 680, 400, 60, TRUE);
  GetWindowRect(c, &w);
  SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.Bottom, w.Top);
}

TEST_F(ComboBoxTest, FocusLossClosesTheList) {
  HWND c = MakeCombo(CBS_DROPDOWN);
  HWND other = MakeCombo(CBS_DROPDOWNLIST, {200, 10, 350, 200}, 4);
  SetFocus(c);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  Log.clear();
  SetFocus(other);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Notes(c), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
  EXPECT_EQ(Notes(other), (std::vector<int>{CBN_SETFOCUS}));
}

TEST_F(ComboBoxTest, SimpleComboShowsItsListUnderTheEdit) {
  HWND c = MakeCombo(CBS_SIMPLE, {10, 10, 160, 150});
  COMBOBOXINFO info = Info(c);
  EXPECT_TRUE(IsWindowVisible(info.hwndList));
  EXPECT_EQ(GetParent(info.hwndList), c);
  EXPECT_TRUE(IsRectEmpty(info.rcButton));
  Log.clear();
  RECT r{};
  SendMessage(info.hwndList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  POINT p{r.Left + 5, r.Top + 2};
  ClientToScreen(info.hwndList, &p);
  ClickScreen(p);
  EXPECT_EQ(GetFocus(), info.hwndItem);  // the focus stays in the edit
  EXPECT_EQ(GetWindowText(c), "green");
  std::vector<int> notes = Notes(c);
  EXPECT_NE(std::find(notes.begin(), notes.end(), CBN_SELCHANGE), notes.end());
}

TEST_F(ComboBoxTest, OwnerDrawnCombosMeasureTheFieldAndItems) {
  std::vector<std::pair<UINT, UINT>> measured;  // (type, item)
  Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 500});
  Handlers[Parent] = [&](UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m != WM_MEASUREITEM) return std::nullopt;
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
    measured.emplace_back(mis->CtlType, mis->itemID);
    mis->itemHeight = mis->itemID == UINT(-1) ? 24 : 18;
    return TRUE;
  };
  HWND c = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
  ASSERT_GE(measured.size(), 2u);
  EXPECT_EQ(measured[0], std::make_pair(UINT(ODT_COMBOBOX), UINT(-1)));
  EXPECT_EQ(measured[1], std::make_pair(UINT(ODT_COMBOBOX), 0u));
  EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, WPARAM(-1), 0), 24);
  EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, 0, 0), 18);
}

// The dropped list's items, drawn by the owner, name the combo box as the field does: the owner
// knows the combo box, not its list window.
TEST_F(ComboBoxTest, TheDroppedListsOwnerDrawnItemsNameTheComboBox) {
  std::vector<std::pair<HWND, UINT>> drawn;  // (hwndItem, item)
  Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 500});
  Handlers[Parent] = [&](UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_MEASUREITEM) {
      reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = 16;
      return TRUE;
    }
    if (m != WM_DRAWITEM) return std::nullopt;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    EXPECT_EQ(dis->CtlType, UINT(ODT_COMBOBOX));
    EXPECT_EQ(dis->CtlID, 3u);
    drawn.emplace_back(dis->hwndItem, dis->itemID);
    return TRUE;
  };
  HWND c = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
  ClickButton(c);
  ASSERT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  UpdateWindow(Info(c).hwndList);
  for (UINT item = 0; item < 5; ++item)
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(c, item)), drawn.end()) << item;
  EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [c](const auto& d) { return d.first != c; }), 0);
}

}  // namespace
