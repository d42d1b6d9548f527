// Menu objects and popup tracking.

#include <optional>

#include "tests/windows/MenuFixture.h"

namespace {

constexpr UINT kNone = 0xFFFFFFFF;

// File: &Open\tCtrl+O (101) | &Save (102, grayed) | --- | &Recent > (&One 201, &Two 202) | E&xit 103
struct FileMenu {
  HMENU File = CreatePopupMenu();
  HMENU Recent = CreatePopupMenu();
  FileMenu() {
    AppendMenu(Recent, MF_STRING, 201, "&One");
    AppendMenu(Recent, MF_STRING, 202, "&Two");
    AppendMenu(File, MF_STRING, 101, "&Open\tCtrl+O");
    AppendMenu(File, MF_STRING | MF_GRAYED, 102, "&Save");
    AppendMenu(File, MF_SEPARATOR, 0);
    AppendMenu(File, MF_POPUP, reinterpret_cast<UINT_PTR>(Recent), "&Recent");
    AppendMenu(File, MF_STRING, 103, "E&xit");
  }
  ~FileMenu() { DestroyMenu(File); }
};

// ==== Construction and queries =====================================================================
TEST(MenuObjects, StateAndIdentityByCommandAndByPosition) {
  FileMenu m;
  struct Case {
    UINT item;
    UINT by;
    UINT state;
  } cases[] = {
      {101, MF_BYCOMMAND, MF_STRING},
      {1, MF_BYPOSITION, MF_GRAYED},
      {102, MF_BYCOMMAND, MF_GRAYED},
      {2, MF_BYPOSITION, MF_SEPARATOR},
      {3, MF_BYPOSITION, MF_POPUP | (2u << 8)},  // a submenu: its item count in the high byte
      {202, MF_BYCOMMAND, MF_STRING},            // found inside the submenu
      {999, MF_BYCOMMAND, kNone},
      {9, MF_BYPOSITION, kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(GetMenuState(m.File, c.item, c.by), c.state) << c.item << "/" << c.by;
  EXPECT_EQ(GetMenuItemCount(m.File), 5);
  EXPECT_EQ(GetMenuItemID(m.File, 0), 101u);
  EXPECT_EQ(GetMenuItemID(m.File, 2), 0u);     // separator
  EXPECT_EQ(GetMenuItemID(m.File, 3), kNone);  // submenu
  EXPECT_EQ(GetSubMenu(m.File, 3), m.Recent);
  EXPECT_EQ(GetSubMenu(m.File, 0), nullptr);
  EXPECT_EQ(GetMenuString(m.File, 0, MF_BYPOSITION), "&Open\tCtrl+O");
  EXPECT_EQ(GetMenuString(m.File, 201, MF_BYCOMMAND), "&One");
  EXPECT_EQ(GetMenuItemCount(reinterpret_cast<HMENU>(uintptr_t(0x1234))), -1);
}

TEST(MenuObjects, EnableAndCheckAnswerThePreviousState) {
  FileMenu m;
  EXPECT_EQ(EnableMenuItem(m.File, 102, MF_BYCOMMAND | MF_ENABLED), UINT(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(m.File, 102, MF_BYCOMMAND | MF_DISABLED), UINT(MF_ENABLED));
  EXPECT_EQ(GetMenuState(m.File, 102, MF_BYCOMMAND), UINT(MF_DISABLED));
  EXPECT_EQ(EnableMenuItem(m.File, 555, MF_BYCOMMAND | MF_GRAYED), kNone);
  EXPECT_EQ(CheckMenuItem(m.File, 202, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(m.File, 1, MF_BYPOSITION | MF_CHECKED), DWORD(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(m.File, 202, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
  EXPECT_EQ(GetMenuState(m.Recent, 1, MF_BYPOSITION) & MF_CHECKED, 0u);
}

TEST(MenuObjects, RadioItemsCheckOneOfARange) {
  HMENU m = CreatePopupMenu();
  for (UINT id = 10; id < 14; ++id) AppendMenu(m, MF_STRING, id, "r");
  CheckMenuItem(m, 10, MF_CHECKED);
  EXPECT_TRUE(CheckMenuRadioItem(m, 10, 12, 11, MF_BYCOMMAND));
  MENUITEMINFO info;
  info.fMask = MIIM_FTYPE | MIIM_STATE;
  GetMenuItemInfo(m, 11, FALSE, &info);
  EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
  EXPECT_TRUE(info.fState & MFS_CHECKED);
  EXPECT_EQ(GetMenuState(m, 10, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_TRUE(CheckMenuRadioItem(m, 0, 3, 3, MF_BYPOSITION));
  EXPECT_EQ(GetMenuState(m, 11, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(m, 13, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
  EXPECT_FALSE(CheckMenuRadioItem(m, 10, 99, 11, MF_BYCOMMAND));
  DestroyMenu(m);
}

TEST(MenuObjects, ItemInfoRoundTripsEveryField) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  HBITMAP check = CreateBitmap(8, 8, 1, 32, nullptr);
  MENUITEMINFO in;
  in.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA | MIIM_STRING | MIIM_BITMAP;
  in.fType = MFT_RADIOCHECK | MFT_RIGHTORDER;
  in.fState = MFS_CHECKED | MFS_DEFAULT | MFS_GRAYED;
  in.wID = 42;
  in.hSubMenu = sub;
  in.hbmpChecked = check;
  in.dwItemData = 0xABCD;
  in.dwTypeData = "&Item";
  in.hbmpItem = check;
  ASSERT_TRUE(InsertMenuItem(m, 0, TRUE, &in));
  MENUITEMINFO out;
  out.fMask = in.fMask;
  ASSERT_TRUE(GetMenuItemInfo(m, 0, TRUE, &out));
  EXPECT_EQ(out.fType, in.fType);
  EXPECT_EQ(out.fState, in.fState);
  EXPECT_EQ(out.wID, 42u);
  EXPECT_EQ(out.hSubMenu, sub);
  EXPECT_EQ(out.hbmpChecked, check);
  EXPECT_EQ(out.hbmpUnchecked, nullptr);
  EXPECT_EQ(out.dwItemData, ULONG_PTR(0xABCD));
  EXPECT_EQ(out.dwTypeData, "&Item");
  EXPECT_EQ(out.cch, 5u);
  EXPECT_EQ(out.hbmpItem, check);

  MENUITEMINFO change;
  change.fMask = MIIM_STATE | MIIM_STRING;
  change.fState = 0;
  change.dwTypeData = "Other";
  ASSERT_TRUE(SetMenuItemInfo(m, 42, FALSE, &change));
  EXPECT_EQ(GetMenuString(m, 0, MF_BYPOSITION), "Other");
  EXPECT_EQ(GetMenuState(m, 0, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED), 0u);
  EXPECT_FALSE(SetMenuItemInfo(m, 7, TRUE, &change));
  DestroyMenu(m);
  EXPECT_FALSE(IsMenu(sub));
  DeleteObject(check);
}

TEST(MenuObjects, InsertModifyDeleteRemoveAndDestroy) {
  FileMenu m;
  EXPECT_TRUE(InsertMenu(m.File, 103, MF_BYCOMMAND | MF_STRING, 104, "&Print"));
  EXPECT_EQ(GetMenuItemID(m.File, 4), 104u);
  EXPECT_TRUE(InsertMenu(m.File, 202, MF_BYCOMMAND | MF_STRING, 203, "Half"));  // into the submenu
  EXPECT_EQ(GetMenuItemID(m.Recent, 1), 203u);
  EXPECT_TRUE(InsertMenu(m.File, 0, MF_BYPOSITION | MF_STRING, 100, "&New"));
  EXPECT_EQ(GetMenuItemID(m.File, 0), 100u);
  EXPECT_FALSE(InsertMenu(m.File, 999, MF_BYCOMMAND | MF_STRING, 1, "x"));

  EXPECT_TRUE(ModifyMenu(m.File, 100, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 110, "&Fresh"));
  EXPECT_EQ(GetMenuString(m.File, 110, MF_BYCOMMAND), "&Fresh");
  EXPECT_EQ(GetMenuState(m.File, 110, MF_BYCOMMAND), UINT(MF_CHECKED));

  // A menu may not hold itself or one of its holders.
  EXPECT_FALSE(AppendMenu(m.Recent, MF_POPUP, reinterpret_cast<UINT_PTR>(m.File), "loop"));
  EXPECT_FALSE(AppendMenu(m.File, MF_POPUP, reinterpret_cast<UINT_PTR>(m.File), "self"));

  // RemoveMenu detaches a submenu, DeleteMenu destroys it.
  int recentAt = 4;
  ASSERT_EQ(GetSubMenu(m.File, recentAt), m.Recent);
  EXPECT_TRUE(RemoveMenu(m.File, recentAt, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(m.Recent));
  EXPECT_TRUE(InsertMenu(m.File, recentAt, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(m.Recent), "&Recent"));
  EXPECT_TRUE(DeleteMenu(m.File, recentAt, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(m.Recent));
  EXPECT_FALSE(DeleteMenu(m.File, 999, MF_BYCOMMAND));

  HMENU inner = CreatePopupMenu();
  AppendMenu(m.File, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "Inner");
  EXPECT_TRUE(DestroyMenu(m.File));
  EXPECT_FALSE(IsMenu(m.File));
  EXPECT_FALSE(IsMenu(inner));
  EXPECT_FALSE(DestroyMenu(m.File));
}

TEST(MenuObjects, DefaultItemAndMenuInfo) {
  FileMenu m;
  EXPECT_EQ(GetMenuDefaultItem(m.File, FALSE, 0), kNone);
  EXPECT_TRUE(SetMenuDefaultItem(m.File, 103, FALSE));
  EXPECT_EQ(GetMenuDefaultItem(m.File, FALSE, 0), 103u);
  EXPECT_EQ(GetMenuDefaultItem(m.File, TRUE, 0), 4u);
  EXPECT_TRUE(SetMenuDefaultItem(m.File, 1, TRUE));  // the grayed one
  EXPECT_EQ(GetMenuState(m.File, 103, MF_BYCOMMAND) & MF_DEFAULT, 0u);
  EXPECT_EQ(GetMenuDefaultItem(m.File, FALSE, 0), kNone);
  EXPECT_EQ(GetMenuDefaultItem(m.File, FALSE, GMDI_USEDISABLED), 102u);
  EXPECT_TRUE(SetMenuDefaultItem(m.File, kNone, FALSE));
  EXPECT_EQ(GetMenuDefaultItem(m.File, FALSE, GMDI_USEDISABLED), kNone);
  EXPECT_FALSE(SetMenuDefaultItem(m.File, 202, FALSE));  // not an item of this menu itself

  MENUINFO set;
  set.fMask = MIM_STYLE | MIM_MAXHEIGHT | MIM_MENUDATA | MIM_APPLYTOSUBMENUS;
  set.dwStyle = MNS_NOTIFYBYPOS;
  set.cyMax = 200;
  set.dwMenuData = 7;
  EXPECT_TRUE(SetMenuInfo(m.File, &set));
  MENUINFO got;
  got.fMask = MIM_STYLE | MIM_MAXHEIGHT | MIM_MENUDATA;
  EXPECT_TRUE(GetMenuInfo(m.Recent, &got));
  EXPECT_EQ(got.dwStyle, DWORD(MNS_NOTIFYBYPOS));
  EXPECT_EQ(got.cyMax, 200u);
  EXPECT_EQ(got.dwMenuData, ULONG_PTR(7));
}

// ==== Tracking ======================================================================================
class TrackTest : public MenuTest {
protected:
  FileMenu M;
  BOOL Track(UINT flags = TPM_RETURNCMD, POINT at = {150, 150}) {
    return TrackPopupMenu(M.File, flags, at.X, at.Y, 0, Owner, nullptr);
  }
};

TEST_F(TrackTest, KeyboardNavigatesAndEnterChoosesInASubmenu) {
  Key(VK_DOWN);  // Open
  Then([&] { EXPECT_EQ(Hilited(M.File), 0); });
  Key(VK_DOWN);  // Save (disabled items take the selection too)
  Key(VK_DOWN);  // skips the separator: Recent
  Then([&] {
    EXPECT_EQ(Hilited(M.File), 3);
    EXPECT_EQ(PopupsShown(), 1);
  });
  Key(VK_RIGHT);  // opens Recent with its first item selected
  Then([&] {
    EXPECT_EQ(PopupsShown(), 2);
    EXPECT_EQ(Hilited(M.Recent), 0);
  });
  Key(VK_END);
  Key(VK_RETURN);
  EXPECT_EQ(Track(), 202);
  EXPECT_EQ(PopupsShown(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Hilited(M.File), -1);  // highlights do not outlive the session
}

TEST_F(TrackTest, EscapeClosesOneLevelAtATime) {
  Key(VK_UP);  // wraps to the last item, Exit
  Key(VK_UP);  // Recent
  Key(VK_RIGHT);
  Then([&] { EXPECT_EQ(PopupsShown(), 2); });
  Key(VK_ESCAPE);
  Then([&] {
    EXPECT_EQ(PopupsShown(), 1);
    EXPECT_EQ(Hilited(M.File), 3);
  });
  Key(VK_LEFT);  // nothing to go back to from the first popup
  Then([&] { EXPECT_EQ(PopupsShown(), 1); });
  Key(VK_ESCAPE);
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(PopupsShown(), 0);
}

TEST_F(TrackTest, MnemonicsExecuteCycleOrAskTheOwner) {
  // A unique mnemonic runs its command at once.
  Then([] { InjectText("x"); });
  EXPECT_EQ(Track(), 103);

  // Two items answering to the same letter: each press moves on, Enter runs the selected one.
  AppendMenu(M.File, MF_STRING, 104, "&Options");
  Then([] { InjectText("o"); });
  Then([&] { EXPECT_EQ(Hilited(M.File), 0); });
  Then([] { InjectText("O"); });
  Then([&] { EXPECT_EQ(Hilited(M.File), 5); });
  Key(VK_RETURN);
  EXPECT_EQ(Track(), 104);

  // No match: the owner is asked and its answer (run item 4) is followed.
  Handlers[Owner] = [](UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_MENUCHAR) return MAKELRESULT(4, MNC_EXECUTE);
    return std::nullopt;
  };
  Log.clear();
  Then([] { InjectText("q"); });
  EXPECT_EQ(Track(), 103);
  auto asked = OwnerLog({WM_MENUCHAR});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(LOWORD(asked[0].WParam), WORD('q'));
  EXPECT_EQ(HIWORD(asked[0].WParam), WORD(MF_POPUP));
  EXPECT_EQ(reinterpret_cast<HMENU>(asked[0].LParam), M.File);
}

TEST_F(TrackTest, HoverOpensTheSubmenuAfterTheDelayAndAClickChooses) {
  DWORD start = 0;
  MoveTo(ItemOf(M.File, 3));
  Then([&] {
    EXPECT_EQ(Hilited(M.File), 3);
    EXPECT_EQ(PopupsShown(), 1);  // not yet: the show delay runs
    start = Backend.GetTickCount();
  });
  Then([&] {
    EXPECT_EQ(PopupsShown(), 2);
    EXPECT_GE(Backend.GetTickCount() - start, 400u);
  });
  ClickAt(ItemOf(M.Recent, 1));
  EXPECT_EQ(Track(), 202);
}

TEST_F(TrackTest, ClickOnASubmenuItemOpensAtOnceAndDisabledItemsDoNothing) {
  ClickAt(ItemOf(M.File, 3));
  Then([&] { EXPECT_EQ(PopupsShown(), 2); });
  ClickAt(ItemOf(M.File, 1));  // Save is grayed: the menu stays
  Then([&] {
    EXPECT_EQ(PopupsShown(), 1);  // pressing another item of the parent closed the submenu
    EXPECT_EQ(Hilited(M.File), 1);
  });
  ClickAt(ItemOf(M.File, 0));
  EXPECT_EQ(Track(), 101);
}

TEST_F(TrackTest, AClickOutsideCancelsAndIsConsumed) {
  HWND other = Top(WS_POPUP | WS_VISIBLE, {600, 500, 700, 600});
  ClickAt([] { return POINT{650, 550}; });
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(PopupsShown(), 0);
  Pump();
  for (const Logged& l : Log) EXPECT_NE(l.Msg, UINT(WM_LBUTTONDOWN)) << "the dismissing click reached a window";
  EXPECT_TRUE(IsWindow(other));
}

TEST_F(TrackTest, OwnerHearsTheSessionInOrderAndTheCommandAfterwards) {
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Track(TPM_LEFTALIGN), TRUE);
  auto kinds = {UINT(WM_ENTERMENULOOP),   UINT(WM_INITMENU),     UINT(WM_INITMENUPOPUP), UINT(WM_MENUSELECT),
                UINT(WM_UNINITMENUPOPUP), UINT(WM_EXITMENULOOP), UINT(WM_COMMAND)};
  EXPECT_EQ(OwnerLog(kinds).size(), 7u) << "WM_COMMAND must wait for the loop to end";
  Pump();
  auto seen = OwnerLog(kinds);
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0].Msg, UINT(WM_ENTERMENULOOP));
  EXPECT_EQ(seen[0].WParam, WPARAM(TRUE));
  EXPECT_EQ(seen[1].Msg, UINT(WM_INITMENU));
  EXPECT_EQ(seen[1].WParam, reinterpret_cast<WPARAM>(M.File));
  EXPECT_EQ(seen[2].Msg, UINT(WM_INITMENUPOPUP));
  EXPECT_EQ(seen[2].WParam, reinterpret_cast<WPARAM>(M.File));
  EXPECT_EQ(seen[2].LParam, MAKELPARAM(0, 0));
  EXPECT_EQ(seen[3].Msg, UINT(WM_MENUSELECT));
  EXPECT_EQ(LOWORD(seen[3].WParam), 101);
  EXPECT_EQ(HIWORD(seen[3].WParam), WORD(MF_HILITE));
  EXPECT_EQ(reinterpret_cast<HMENU>(seen[3].LParam), M.File);
  EXPECT_EQ(seen[4].Msg, UINT(WM_UNINITMENUPOPUP));
  EXPECT_EQ(seen[5].Msg, UINT(WM_MENUSELECT));
  EXPECT_EQ(seen[5].WParam, MAKEWPARAM(0, 0xFFFF));
  EXPECT_EQ(seen[5].LParam, 0);
  EXPECT_EQ(seen[6].Msg, UINT(WM_EXITMENULOOP));
  EXPECT_EQ(seen[6].WParam, WPARAM(TRUE));
  EXPECT_EQ(seen[7].Msg, UINT(WM_COMMAND));
  EXPECT_EQ(seen[7].WParam, MAKEWPARAM(101, 0));
}

TEST_F(TrackTest, SubmenuNotificationsCarryTheIndexAndPopupFlag) {
  Key(VK_UP);
  Key(VK_UP);  // Recent
  Key(VK_RIGHT);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_EQ(Track(), 0);
  auto inits = OwnerLog({WM_INITMENUPOPUP});
  ASSERT_EQ(inits.size(), 2u);
  EXPECT_EQ(inits[1].WParam, reinterpret_cast<WPARAM>(M.Recent));
  EXPECT_EQ(LOWORD(uintptr_t(inits[1].LParam)), 3);
  auto selects = OwnerLog({WM_MENUSELECT});
  ASSERT_GE(selects.size(), 2u);
  EXPECT_EQ(LOWORD(selects[1].WParam), 3);  // a submenu item is named by its position
  EXPECT_EQ(HIWORD(selects[1].WParam), WORD(MF_POPUP | MF_HILITE));
  auto uninit = OwnerLog({WM_UNINITMENUPOPUP});
  ASSERT_EQ(uninit.size(), 2u);
  EXPECT_EQ(uninit[0].WParam, reinterpret_cast<WPARAM>(M.Recent));
  EXPECT_EQ(uninit[1].WParam, reinterpret_cast<WPARAM>(M.File));
}

TEST_F(TrackTest, NoNotifyAndNotifyByPosition) {
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Track(TPM_RETURNCMD | TPM_NONOTIFY), 101);
  EXPECT_TRUE(OwnerLog({WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP}).empty());

  MENUINFO mi;
  mi.fMask = MIM_STYLE;
  mi.dwStyle = MNS_NOTIFYBYPOS;
  SetMenuInfo(M.File, &mi);
  Key(VK_UP);
  Key(VK_RETURN);
  EXPECT_EQ(Track(0), TRUE);
  Pump();
  auto cmd = OwnerLog({WM_MENUCOMMAND, WM_COMMAND});
  ASSERT_EQ(cmd.size(), 1u);
  EXPECT_EQ(cmd[0].Msg, WM_MENUCOMMAND);
  EXPECT_EQ(cmd[0].WParam, WPARAM(4));
  EXPECT_EQ(reinterpret_cast<HMENU>(cmd[0].LParam), M.File);
}

TEST_F(TrackTest, OwnerDrawnItemsAreMeasuredAndDrawnWithTheirState) {
  MENUITEMINFO od;
  od.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_STATE;
  od.fType = MFT_OWNERDRAW;
  od.wID = 300;
  od.dwItemData = 77;
  od.fState = MFS_CHECKED | MFS_GRAYED;
  InsertMenuItem(M.File, 0, TRUE, &od);
  std::vector<DRAWITEMSTRUCT> draws;
  int measures = 0;
  Handlers[Owner] = [&](UINT msg, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      EXPECT_EQ(mis->CtlType, UINT(ODT_MENU));
      EXPECT_EQ(mis->itemID, 300u);
      EXPECT_EQ(mis->itemData, ULONG_PTR(77));
      mis->itemWidth = 150;
      mis->itemHeight = 30;
      ++measures;
      return TRUE;
    }
    if (msg == WM_DRAWITEM) {
      draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
      return TRUE;
    }
    return std::nullopt;
  };
  Then([&] {
    RECT r;
    ASSERT_TRUE(GetMenuItemRect(nullptr, M.File, 0, &r));
    EXPECT_EQ(r.Bottom - r.Top, 30);
    EXPECT_GE(r.Right - r.Left, 150);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().itemState, UINT(ODS_CHECKED | ODS_GRAYED | ODS_DISABLED));
    draws.clear();
  });
  Key(VK_DOWN);
  Then([&] {
    ASSERT_FALSE(draws.empty());
    const DRAWITEMSTRUCT& d = draws.back();
    EXPECT_EQ(d.CtlType, UINT(ODT_MENU));
    EXPECT_EQ(d.itemID, 300u);
    EXPECT_EQ(d.itemData, ULONG_PTR(77));
    EXPECT_EQ(d.hwndItem, reinterpret_cast<HWND>(M.File));
    EXPECT_TRUE(d.itemState & ODS_SELECTED);
    EXPECT_EQ(d.rcItem.Bottom - d.rcItem.Top, 30);
  });
  Key(VK_ESCAPE);
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(measures, 1);
}

TEST_F(TrackTest, PlacementAlignsFlipsAndAvoidsTheExclusion) {
  // The default monitor: 1024x768 with a work area ending at 738.
  struct Case {
    UINT flags;
    POINT at;
    std::optional<RECT> exclude;
    const char* expect;  // where the popup's corner lands relative to the point
  } cases[] = {
      {TPM_LEFTALIGN | TPM_TOPALIGN, {200, 200}, {}, "topleft"},
      {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {600, 600}, {}, "bottomright"},
      {TPM_LEFTALIGN | TPM_TOPALIGN, {1010, 730}, {}, "bottomright"},  // flipped at both edges
      {TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, {200, 200}, RECT{150, 190, 260, 260}, "below"},
      {TPM_LEFTALIGN | TPM_TOPALIGN, {200, 200}, RECT{150, 190, 260, 260}, "right"},
  };
  for (const Case& c : cases) {
    RECT seen{};
    Then([&] {
      HWND popup = FindWindow("#32768", "");
      GetWindowRect(popup, &seen);
    });
    Key(VK_ESCAPE);
    TPMPARAMS params;
    if (c.exclude) params.rcExclude = *c.exclude;
    TrackPopupMenuEx(M.File, c.flags | TPM_RETURNCMD, c.at.X, c.at.Y, Owner, c.exclude ? &params : nullptr);
    String e = c.expect;
    if (e == "topleft") {
      EXPECT_TRUE(seen.Left == c.at.X && seen.Top == c.at.Y) << e;
    }
    if (e == "bottomright") {
      EXPECT_TRUE(seen.Right == c.at.X && seen.Bottom == c.at.Y) << e;
    }
    if (e == "below") {
      EXPECT_EQ(seen.Top, c.exclude->Bottom);
    }
    if (e == "right") {
      EXPECT_EQ(seen.Left, c.exclude->Right);
    }
  }
}

// ==== Sessions, cancelling and nesting ================================================================
TEST_F(TrackTest, TimersKeepRunningAndCancelModeEndsTheMenu) {
  int ticks = 0;
  Handlers[Owner] = [&](UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_TIMER && ++ticks == 3) SendMessage(Owner, WM_CANCELMODE);
    return std::nullopt;
  };
  SetTimer(Owner, 5, 100, nullptr);
  for (int i = 0; i < 10; ++i) Idle();
  EXPECT_EQ(Track(), 0);
  KillTimer(Owner, 5);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(PopupsShown(), 0);
}

TEST_F(TrackTest, AMenuInsideAMenuNeedsRecurse) {
  HMENU inner = CreatePopupMenu();
  AppendMenu(inner, MF_STRING, 900, "&Inner");
  std::vector<BOOL> nested;
  Handlers[Owner] = [&](UINT msg, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(w) == M.Recent) {
      nested.push_back(TrackPopupMenu(inner, TPM_RETURNCMD, 10, 10, 0, Owner, nullptr));
      Script.push_front([] { InjectText("i"); });
      nested.push_back(TrackPopupMenuEx(inner, TPM_RETURNCMD | TPM_RECURSE, 10, 10, Owner, nullptr));
    }
    return std::nullopt;
  };
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_RIGHT);  // opening Recent runs the nested menus
  Key(VK_RETURN);
  EXPECT_EQ(Track(), 201);
  EXPECT_EQ(nested, (std::vector<BOOL>{FALSE, 900}));
  DestroyMenu(inner);
}

TEST_F(TrackTest, ACommandThatRunsAModalLoopOfItsOwn) {
  HMENU second = CreatePopupMenu();
  AppendMenu(second, MF_STRING, 700, "&Second");
  std::vector<UINT> commands;
  Handlers[Owner] = [&](UINT msg, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_COMMAND) return std::nullopt;
    commands.push_back(LOWORD(w));
    if (LOWORD(w) == 101) {
      Key(VK_DOWN);
      Key(VK_RETURN);
      EXPECT_EQ(TrackPopupMenu(second, 0, 300, 300, 0, Owner, nullptr), TRUE);
    }
    return 0;
  };
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Track(0), TRUE);
  Pump();  // WM_COMMAND 101 runs the second menu, whose command is then posted in turn
  Pump();
  EXPECT_EQ(commands, (std::vector<UINT>{101, 700}));
  DestroyMenu(second);
}

TEST_F(TrackTest, BadArgumentsFail) {
  EXPECT_FALSE(TrackPopupMenu(nullptr, 0, 0, 0, 0, Owner, nullptr));
  EXPECT_FALSE(TrackPopupMenu(M.File, 0, 0, 0, 0, nullptr, nullptr));
  EXPECT_FALSE(EndMenu());
}

}  // namespace
