// The tree view: inserting, navigating, expanding and selecting with their notifications (and
// refusals), hit tests, the keyboard, label editing, deletion, sorting and scrolling.

#include <cstring>
#include <memory>

#include "platform/graphics/ImgList.h"
#include "tests/windows/ComCtlFixture.h"

namespace {

class TreeViewTest : public ComCtlTest {
protected:
  HWND Tree = nullptr;
  std::vector<std::tuple<int, UINT, HTREEITEM, HTREEITEM>> Events;  // code, action, old, new
  int Refuse = 0;                                                   // a notification code the parent refuses
  LRESULT AcceptEdit = TRUE;
  std::vector<std::pair<HTREEITEM, String>> EndEdits;  // pszText or "<null>"

  void SetUp() override {
    ComCtlTest::SetUp();
    OnNotify = [this](NMHDR* hdr) -> LRESULT {
      switch (hdr->code) {
        case TVN_SELCHANGING:
        case TVN_SELCHANGED:
        case TVN_ITEMEXPANDING:
        case TVN_ITEMEXPANDED:
        case TVN_DELETEITEM: {
          auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
          Events.emplace_back(hdr->code, nm->action, nm->itemOld.hItem, nm->itemNew.hItem);
          break;
        }
        case TVN_ENDLABELEDIT: {
          auto* di = reinterpret_cast<NMTVDISPINFO*>(hdr);
          EndEdits.emplace_back(di->item.hItem, di->item.pszText ? String(di->item.pszText) : String("<null>"));
          return AcceptEdit;
        }
        case TVN_GETDISPINFO: {
          auto* di = reinterpret_cast<NMTVDISPINFO*>(hdr);
          if (di->item.mask & TVIF_TEXT)
            snprintf(di->item.pszText, size_t(di->item.cchTextMax), "cb%d", int(di->item.lParam));
          break;
        }
        default: break;
      }
      return hdr->code == Refuse ? 1 : 0;
    };
  }
  HWND Make(DWORD style, RECT r = {10, 10, 260, 210}) {
    Tree = ComCtlTest::Make(WC_TREEVIEW, style, r);
    return Tree;
  }
  HTREEITEM Add(HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST, LPARAM param = 0) {
    TVINSERTSTRUCT is;
    is.hParent = parent;
    is.hInsertAfter = after;
    is.item.mask = TVIF_TEXT | TVIF_PARAM;
    is.item.pszText = const_cast<char*>(text);
    is.item.lParam = param;
    return reinterpret_cast<HTREEITEM>(SendMessage(Tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
  }
  HTREEITEM Next(UINT code, HTREEITEM item = nullptr) {
    return reinterpret_cast<HTREEITEM>(SendMessage(Tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  String Text(HTREEITEM item) {
    char buffer[64] = {};
    TVITEM tv;
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof buffer;
    if (!SendMessage(Tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv))) return "<invalid>";
    return buffer;
  }
  RECT Label(HTREEITEM item) {
    RECT r{};
    std::memcpy(static_cast<void*>(&r), &item, sizeof item);
    EXPECT_TRUE(SendMessage(Tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  bool Expanded(HTREEITEM item) {
    return SendMessage(Tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED);
  }
  std::vector<int> EventCodes() const {
    std::vector<int> out;
    for (auto& e : Events) out.push_back(std::get<0>(e));
    return out;
  }
  // A (root (a (a1 a2)) b) c
  struct Sample {
    HTREEITEM Root, A, A1, A2, B, C;
  };
  Sample Build() {
    Sample s;
    s.Root = Add(TVI_ROOT, "root");
    s.A = Add(s.Root, "a");
    s.A1 = Add(s.A, "a1");
    s.A2 = Add(s.A, "a2");
    s.B = Add(s.Root, "b");
    s.C = Add(TVI_ROOT, "c");
    return s;
  }
};

TEST_F(TreeViewTest, ItemsAreInsertedWhereAskedAndNavigated) {
  Make(TVS_HASLINES);
  Sample s = Build();
  HTREEITEM first = Add(TVI_ROOT, "first", TVI_FIRST);
  HTREEITEM mid = Add(TVI_ROOT, "mid", s.Root);
  HTREEITEM sorted = Add(s.A, "a15", TVI_SORT);
  EXPECT_EQ(SendMessage(Tree, TVM_GETCOUNT), 9);
  const std::tuple<UINT, HTREEITEM, HTREEITEM> cases[] = {
      {TVGN_ROOT, nullptr, first},      {TVGN_NEXT, first, s.Root},      {TVGN_NEXT, s.Root, mid},
      {TVGN_PREVIOUS, s.C, mid},        {TVGN_PREVIOUS, first, nullptr}, {TVGN_PARENT, s.A1, s.A},
      {TVGN_PARENT, s.Root, nullptr},   {TVGN_CHILD, s.Root, s.A},       {TVGN_NEXT, s.A1, sorted},
      {TVGN_NEXT, sorted, s.A2},        {TVGN_CHILD, s.B, nullptr},      {TVGN_NEXTVISIBLE, s.Root, mid},
      {TVGN_LASTVISIBLE, nullptr, s.C}, {TVGN_CARET, nullptr, nullptr},  {TVGN_FIRSTVISIBLE, nullptr, first},
  };
  for (auto [code, from, expected] : cases) EXPECT_EQ(Next(code, from), expected) << code << " " << Text(from);
  SendMessage(Tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s.Root));
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, s.Root), s.A);
  EXPECT_EQ(Next(TVGN_PREVIOUSVISIBLE, mid), s.B);
  // Items keep their data; a callback text comes from the parent.
  TVITEM tv;
  tv.mask = TVIF_TEXT | TVIF_PARAM;
  tv.hItem = s.B;
  tv.pszText = LPSTR_TEXTCALLBACK;
  tv.lParam = 42;
  EXPECT_TRUE(SendMessage(Tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv)));
  EXPECT_EQ(Text(s.B), "cb42");
  tv.mask = TVIF_STATE;
  tv.state = TVIS_BOLD;
  tv.stateMask = TVIS_BOLD;
  SendMessage(Tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
  EXPECT_EQ(SendMessage(Tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(s.B), TVIS_BOLD), TVIS_BOLD);
  EXPECT_EQ(Text(reinterpret_cast<HTREEITEM>(intptr_t(12345))), "<invalid>");
}

TEST_F(TreeViewTest, ExpandingIsAnnouncedAndCanBeRefused) {
  Make(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  Sample s = Build();
  // A message announces only the first expansion.
  EXPECT_TRUE(SendMessage(Tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s.Root)));
  EXPECT_FALSE(SendMessage(Tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s.Root)));
  EXPECT_TRUE(SendMessage(Tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(s.Root)));
  EXPECT_TRUE(SendMessage(Tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(s.Root)));
  EXPECT_EQ(EventCodes(), (std::vector<int>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
  EXPECT_FALSE(SendMessage(Tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s.B)));  // no children
  // The user's click on the button always is.
  Events.clear();
  RECT a = Label(s.A);
  Click(Tree, a.Left - 10, (a.Top + a.Bottom) / 2);
  EXPECT_TRUE(Expanded(s.A));
  ASSERT_EQ(Events.size(), 2u);
  EXPECT_EQ(Events[0], std::tuple(int(TVN_ITEMEXPANDING), UINT(TVE_EXPAND), HTREEITEM(nullptr), s.A));
  Refuse = TVN_ITEMEXPANDING;
  Click(Tree, a.Left - 10, (a.Top + a.Bottom) / 2);
  EXPECT_TRUE(Expanded(s.A));
  Refuse = 0;
  // Collapsing over the caret moves it up to the collapsed item.
  SendMessage(Tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.A2));
  SendMessage(Tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(s.Root));
  EXPECT_EQ(Next(TVGN_CARET), s.Root);
}

TEST_F(TreeViewTest, SelectionIsAskedForAndReported) {
  Make(TVS_HASLINES | TVS_LINESATROOT);
  Sample s = Build();
  EXPECT_TRUE(SendMessage(Tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.A1)));
  EXPECT_TRUE(Expanded(s.A));  // made visible
  EXPECT_EQ(Events.back(), std::tuple(int(TVN_SELCHANGED), UINT(TVC_UNKNOWN), HTREEITEM(nullptr), s.A1));
  Events.clear();
  RECT c = Label(s.C);
  Click(Tree, c.Left + 3, c.Top + 3);
  EXPECT_EQ(Next(TVGN_CARET), s.C);
  EXPECT_EQ(Events, (std::vector<std::tuple<int, UINT, HTREEITEM, HTREEITEM>>{
                        {TVN_SELCHANGING, TVC_BYMOUSE, s.A1, s.C}, {TVN_SELCHANGED, TVC_BYMOUSE, s.A1, s.C}}));
  EXPECT_EQ(Count(NM_CLICK), 1);
  Refuse = TVN_SELCHANGING;
  RECT b = Label(s.B);
  Click(Tree, b.Left + 3, b.Top + 3);
  EXPECT_EQ(Next(TVGN_CARET), s.C);
  EXPECT_EQ(SendMessage(Tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(s.C), TVIS_SELECTED), TVIS_SELECTED);
  EXPECT_FALSE(SendMessage(Tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.B)));
  Refuse = 0;
  // A double click toggles the item; a right click is reported.
  MouseDown(Tree, b.Left + 3, b.Top + 3, TTestButton::Right);
  MouseUp(Tree, b.Left + 3, b.Top + 3, TTestButton::Right);
  EXPECT_EQ(Count(NM_RCLICK), 1);
}

TEST_F(TreeViewTest, HitTestsNameThePartsOfARow) {
  Make(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  auto images = std::make_unique<TImageList>(nullptr);
  TBitmap strip;
  strip.SetSize(16, 16);
  images->Add(&strip, nullptr);
  SendMessage(Tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images->GetHandle()));
  Sample s = Build();
  RECT root = Label(s.Root), c = Label(s.C);
  int rowY = (root.Top + root.Bottom) / 2, cY = (c.Top + c.Bottom) / 2;
  const std::tuple<POINT, UINT, HTREEITEM> cases[] = {
      {{root.Left + 2, rowY}, TVHT_ONITEMLABEL, s.Root},
      {{root.Left - 5, rowY}, TVHT_ONITEMICON, s.Root},
      {{root.Left - 17 - 10, rowY}, TVHT_ONITEMBUTTON, s.Root},
      {{c.Left - 17 - 10, cY}, TVHT_ONITEMINDENT, s.C},  // no children, no button
      {{root.Right + 5, rowY}, TVHT_ONITEMRIGHT, s.Root},
      {{5, 150}, TVHT_NOWHERE, nullptr},
      {{5, -3}, TVHT_ABOVE, nullptr},
      {{300, 5}, TVHT_TORIGHT, nullptr},
  };
  for (auto [p, flags, item] : cases) {
    TVHITTESTINFO info;
    info.pt = p;
    SendMessage(Tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.flags, flags) << p.X << "," << p.Y;
    EXPECT_EQ(info.hItem, item) << p.X << "," << p.Y;
  }
  RECT full{};
  std::memcpy(static_cast<void*>(&full), &s.A, sizeof s.A);
  EXPECT_FALSE(SendMessage(Tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&full)));  // not shown
}

TEST_F(TreeViewTest, KeysMoveExpandAndCollapse) {
  Make(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  Sample s = Build();
  SendMessage(Tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.Root));
  SetFocus(Tree);
  struct Step {
    int Vk;
    HTREEITEM Caret;
    bool RootOpen, AOpen;
  };
  const Step steps[] = {
      {VK_RIGHT, s.Root, true, false}, {VK_RIGHT, s.A, true, false},    {VK_ADD, s.A, true, true},
      {VK_DOWN, s.A1, true, true},     {VK_END, s.C, true, true},       {VK_UP, s.B, true, true},
      {VK_LEFT, s.Root, true, true},   {VK_LEFT, s.Root, false, true},  {VK_HOME, s.Root, false, true},
      {VK_NEXT, s.C, false, true},     {VK_PRIOR, s.Root, false, true},
  };
  for (const Step& st : steps) {
    PressKey(st.Vk);
    EXPECT_EQ(Next(TVGN_CARET), st.Caret) << st.Vk << " -> " << Text(Next(TVGN_CARET));
    EXPECT_EQ(Expanded(s.Root), st.RootOpen) << st.Vk;
    EXPECT_EQ(Expanded(s.A), st.AOpen) << st.Vk;
  }
  EXPECT_EQ(Count(TVN_KEYDOWN), int(std::size(steps)));
  TypeText("+");
  EXPECT_TRUE(Expanded(s.Root));
  TypeText("-");
  EXPECT_FALSE(Expanded(s.Root));
  auto keyed = std::count_if(Events.begin(), Events.end(), [](auto& e) {
    return std::get<0>(e) == TVN_SELCHANGED && std::get<1>(e) == TVC_BYKEYBOARD;
  });
  EXPECT_GE(keyed, 7);
}

TEST_F(TreeViewTest, LabelsAreEditedInAChildEditor) {
  Make(TVS_EDITLABELS | TVS_HASLINES);
  Sample s = Build();
  HWND editor = reinterpret_cast<HWND>(SendMessage(Tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(s.C)));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(Tree, TVM_GETEDITCONTROL)), editor);
  EXPECT_EQ(GetParent(editor), Tree);
  EXPECT_EQ(GetWindowText(editor), "c");
  EXPECT_EQ(GetFocus(), editor);
  SetWindowText(editor, "see");
  PressKey(VK_RETURN);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(SendMessage(Tree, TVM_GETEDITCONTROL), 0);
  EXPECT_EQ(Text(s.C), "see");
  EXPECT_EQ(GetFocus(), Tree);
  // Escape cancels (the parent hears a null text); a refusal keeps the old text.
  editor = reinterpret_cast<HWND>(SendMessage(Tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(s.C)));
  SetWindowText(editor, "x");
  PressKey(VK_ESCAPE);
  AcceptEdit = FALSE;
  editor = reinterpret_cast<HWND>(SendMessage(Tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(s.C)));
  SetWindowText(editor, "y");
  SendMessage(Tree, TVM_ENDEDITLABELNOW, FALSE);
  EXPECT_EQ(Text(s.C), "see");
  EXPECT_EQ(EndEdits, (std::vector<std::pair<HTREEITEM, String>>{{s.C, "see"}, {s.C, "<null>"}, {s.C, "y"}}));
  // The parent may refuse to start; a click on the selected label starts after a pause.
  Refuse = TVN_BEGINLABELEDIT;
  EXPECT_EQ(SendMessage(Tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(s.C)), 0);
  Refuse = 0;
  AcceptEdit = TRUE;
  SendMessage(Tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.C));
  SetFocus(Tree);
  RECT c = Label(s.C);
  Click(Tree, c.Left + 3, c.Top + 3);
  EXPECT_EQ(SendMessage(Tree, TVM_GETEDITCONTROL), 0);
  Advance(GetDoubleClickTime() + 20);
  EXPECT_NE(SendMessage(Tree, TVM_GETEDITCONTROL), 0);
  SetFocus(Tree);  // losing the focus keeps the text
  EXPECT_EQ(SendMessage(Tree, TVM_GETEDITCONTROL), 0);
  EXPECT_EQ(EndEdits.size(), 4u);
}

// A click on the selected label starts its editing after a pause; a tree that leaves the screen
// during the pause (itself or the window it lies in hidden) starts none: no editor takes the focus
// in a tree nobody sees. Shown again, the next such click edits as before.
TEST_F(TreeViewTest, ATreeThatLeavesTheScreenBeforeTheEditPauseEditsNothing) {
  for (bool windowHidden : {false, true}) {
    Make(TVS_EDITLABELS | TVS_HASLINES);
    Sample s = Build();
    HWND hidden = windowHidden ? Parent : Tree;
    SendMessage(Tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.C));
    SetFocus(Tree);
    RECT c = Label(s.C);
    Click(Tree, c.Left + 3, c.Top + 3);
    ShowWindow(hidden, SW_HIDE);
    Advance(GetDoubleClickTime() + 20);
    EXPECT_EQ(SendMessage(Tree, TVM_GETEDITCONTROL), 0) << windowHidden;
    ShowWindow(hidden, SW_SHOW);
    SetActiveWindow(Parent);
    SetFocus(Tree);
    Advance(GetDoubleClickTime() + 20);  // the next press is no double click
    Click(Tree, c.Left + 3, c.Top + 3);
    Advance(GetDoubleClickTime() + 20);
    EXPECT_NE(SendMessage(Tree, TVM_GETEDITCONTROL), 0) << windowHidden;
    SendMessage(Tree, TVM_ENDEDITLABELNOW, TRUE);
    DestroyWindow(Tree);
  }
}

TEST_F(TreeViewTest, DeletingAnnouncesEveryItem) {
  Make(0);
  Sample s = Build();
  SendMessage(Tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.A2));
  Events.clear();
  EXPECT_TRUE(SendMessage(Tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(s.A)));
  std::vector<HTREEITEM> gone;
  for (auto& e : Events) gone.push_back(std::get<2>(e));
  EXPECT_EQ(gone, (std::vector<HTREEITEM>{s.A2, s.A1, s.A}));
  EXPECT_EQ(Text(s.A1), "<invalid>");
  EXPECT_EQ(Next(TVGN_CARET), nullptr);
  EXPECT_FALSE(SendMessage(Tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(s.A)));
  EXPECT_EQ(SendMessage(Tree, TVM_GETCOUNT), 3);
  EXPECT_TRUE(SendMessage(Tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(SendMessage(Tree, TVM_GETCOUNT), 0);
}

TEST_F(TreeViewTest, ChildrenSortByTextOrByTheCallersOrder) {
  Make(0);
  HTREEITEM p = Add(TVI_ROOT, "p");
  Add(p, "pear", TVI_LAST, 3);
  Add(p, "Apple", TVI_LAST, 1);
  Add(p, "fig", TVI_LAST, 2);
  auto names = [&] {
    std::vector<String> out;
    for (HTREEITEM i = Next(TVGN_CHILD, p); i; i = Next(TVGN_NEXT, i)) out.push_back(Text(i));
    return out;
  };
  SendMessage(Tree, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(p));
  EXPECT_EQ(names(), (std::vector<String>{"Apple", "fig", "pear"}));
  TVSORTCB sort;
  sort.hParent = p;
  sort.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM) { return int(b - a); };  // descending by param
  SendMessage(Tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
  EXPECT_EQ(names(), (std::vector<String>{"pear", "fig", "Apple"}));
}

TEST_F(TreeViewTest, LongTreesScrollToShowTheCaret) {
  Make(TVS_HASLINES, {10, 10, 200, 110});
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 40; ++i) items.push_back(Add(TVI_ROOT, ("item " + std::to_string(i)).c_str()));
  int rows = int(SendMessage(Tree, TVM_GETVISIBLECOUNT));
  EXPECT_GE(rows, 4);
  EXPECT_LT(rows, 10);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(Tree, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 39);
  EXPECT_EQ(int(si.nPage), rows);
  SendMessage(Tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(items[30]));
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[30 - rows + 1]);
  SendMessage(Tree, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[0]);
  SetFocus(Tree);
  SendMessage(Tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[0]));
  PressKey(VK_END);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[40 - rows]);
}

}  // namespace
