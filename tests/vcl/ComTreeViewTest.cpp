// The tree view and its nodes: the nodes API (adding, inserting, moving, deleting, sorting,
// navigation, levels, absolute indexes) kept in step with the window, and the user's expanding,
// selecting and label editing with their events, hit tests and a new window.

#include "platform/rtl/Strings.h"
#include "platform/vcl/ComCtrls.h"
#include "tests/vcl/VclFixture.h"

class TreeViewTest : public VclTest {
protected:
  TForm* Form = nullptr;
  TTreeView* Tree = nullptr;
  TTreeNodes* Items = nullptr;
  std::vector<String> Log;

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(50, 50, 300, 300);
    Tree = new TTreeView(Form);
    Tree->SetParent(Form);
    Tree->SetBounds(0, 0, 250, 280);
    Items = Tree->GetItems();
  }
  void Show() {
    Form->Show();
    Pump();
  }
  // The nodes as "A(B,C(D)),E", from the nodes themselves and from the window's items.
  static String Shape(TTreeNode* first) {
    String s;
    for (TTreeNode* n = first; n; n = n->GetNextSibling()) {
      if (!s.empty()) s += ",";
      s += n->GetText();
      if (n->GetCount()) s += "(" + Shape(n->GetFirstChild()) + ")";
    }
    return s;
  }
  String WindowShape(HTREEITEM first) {
    String s;
    HWND h = Tree->GetHandle();
    for (HTREEITEM i = first; i; i = HTREEITEM(SendMessage(h, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(i)))) {
      if (!s.empty()) s += ",";
      char text[64] = {};
      TVITEM item;
      item.mask = TVIF_TEXT;
      item.hItem = i;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessage(h, TVM_GETITEM, 0, LPARAM(&item));
      s += text;
      if (auto child = HTREEITEM(SendMessage(h, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(i))))
        s += "(" + WindowShape(child) + ")";
    }
    return s;
  }
  String WindowShape() { return WindowShape(HTREEITEM(SendMessage(Tree->GetHandle(), TVM_GETNEXTITEM, TVGN_ROOT, 0))); }
  TTreeNode* Find(const String& text) {
    for (TTreeNode* n = Items->GetFirstNode(); n; n = n->GetNext())
      if (n->GetText() == text) return n;
    return nullptr;
  }
  void LogEvents() {
    auto named = [this](const char* what) {
      return TTVExpandedEvent::FromFunction([this, what](TObject*, TTreeNode* n) {
        Log.push_back(String(what) + " " + (n ? n->GetText() : String("nil")));
      });
    };
    Tree->SetOnChange(named("change"));
    Tree->SetOnExpanded(named("expanded"));
    Tree->SetOnCollapsed(named("collapsed"));
    Tree->SetOnDeletion(named("deletion"));
  }
  // Client point in the middle of a node's label.
  TPoint LabelPoint(TTreeNode* n) {
    TRect r = n->DisplayRect(true);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
};

// Builds A(A1,A2),B(B1(B1a)),C through the different adding calls, with and without a window.
TEST_F(TreeViewTest, AddingCallsPlaceNodesAndTheWindowFollows) {
  for (bool window : {false, true}) {
    if (window) Show();
    Items->Clear();
    TTreeNode* b = Items->Add(nullptr, "B");
    TTreeNode* a = Items->AddFirst(b, "A");
    Items->Add(a, "C");
    TTreeNode* a2 = Items->AddChild(a, "A2");
    Items->AddChildFirst(a, "A1");
    TTreeNode* b1 = Items->AddChildObject(b, "B1", this);
    Items->Insert(b1, "B0");
    Items->AddChild(b1, "B1a");
    EXPECT_EQ(Shape(Items->GetFirstNode()), "A(A1,A2),B(B0,B1(B1a)),C");
    if (window) {
      EXPECT_EQ(WindowShape(), Shape(Items->GetFirstNode()));
    }
    EXPECT_EQ(Items->GetCount(), 8);
    EXPECT_EQ(b1->GetData(), this);
    EXPECT_EQ(a2->GetParent(), a);
  }
  Tree->RecreateWnd();  // the nodes stay
  Pump();
  EXPECT_EQ(WindowShape(), "A(A1,A2),B(B0,B1(B1a)),C");
}

TEST_F(TreeViewTest, NavigationLevelsAndAbsoluteIndexes) {
  TTreeNode* a = Items->Add(nullptr, "A");
  Items->AddChild(a, "A1");
  TTreeNode* b = Items->Add(nullptr, "B");
  TTreeNode* b1 = Items->AddChild(b, "B1");
  Items->AddChild(b1, "B1a");
  Items->Add(nullptr, "C");
  struct Row {
    const char* Text;
    Integer Level, Index, Absolute;
    const char *Next, *Prev, *NextSibling, *PrevSibling, *Parent, *FirstChild;
  };
  const Row rows[] = {
      {"A", 0, 0, 0, "A1", "", "B", "", "", "A1"},    {"A1", 1, 0, 1, "B", "A", "", "", "A", ""},
      {"B", 0, 1, 2, "B1", "A1", "C", "A", "", "B1"}, {"B1", 1, 0, 3, "B1a", "B", "", "", "B", "B1a"},
      {"B1a", 2, 0, 4, "C", "B1", "", "", "B1", ""},  {"C", 0, 2, 5, "", "B1a", "", "B", "", ""},
  };
  auto text = [](TTreeNode* n) { return n ? n->GetText() : String(); };
  for (const Row& r : rows) {
    TTreeNode* n = Find(r.Text);
    ASSERT_NE(n, nullptr) << r.Text;
    EXPECT_EQ(n->GetLevel(), r.Level) << r.Text;
    EXPECT_EQ(n->GetIndex(), r.Index) << r.Text;
    EXPECT_EQ(n->GetAbsoluteIndex(), r.Absolute) << r.Text;
    EXPECT_EQ(Items->GetItem(r.Absolute), n);
    EXPECT_EQ(text(n->GetNext()), r.Next) << r.Text;
    EXPECT_EQ(text(n->GetPrev()), r.Prev) << r.Text;
    EXPECT_EQ(text(n->GetNextSibling()), r.NextSibling) << r.Text;
    EXPECT_EQ(text(n->GetPrevSibling()), r.PrevSibling) << r.Text;
    EXPECT_EQ(text(n->GetParent()), r.Parent) << r.Text;
    EXPECT_EQ(text(n->GetFirstChild()), r.FirstChild) << r.Text;
    EXPECT_EQ(n->GetOwner(), Items) << r.Text;  // every node, whatever its level
    EXPECT_EQ(n->GetTreeView(), Tree) << r.Text;
  }
  EXPECT_EQ(Items->GetOwner(), Tree);
  EXPECT_THROW(Items->GetItem(6), EListError);
  EXPECT_THROW(b->GetItem(1), EListError);
  // Visible navigation skips the children of collapsed nodes.
  EXPECT_EQ(text(a->GetNextVisible()), "B");
  EXPECT_EQ(Find("A1")->GetNextVisible(), nullptr);  // not visible itself
  b->Expand(false);
  EXPECT_EQ(text(b->GetNextVisible()), "B1");
  EXPECT_EQ(text(b1->GetNextVisible()), "C");
  EXPECT_EQ(text(Find("C")->GetPrevVisible()), "B1");
  b1->MakeVisible();
  EXPECT_TRUE(b->GetExpanded());
  Find("B1a")->MakeVisible();
  EXPECT_TRUE(b1->GetExpanded());
  EXPECT_EQ(text(Find("C")->GetPrevVisible()), "B1a");
}

TEST_F(TreeViewTest, MoveToEveryModeKeepsChildrenAndTheWindowInStep) {
  struct Case {
    const char* Node;
    const char* Destination;  // "" for none
    TNodeAttachMode Mode;
    const char* Shape;
  };
  const Case cases[] = {
      {"A", "C", naAdd, "B(B1),C,A(A1)"},      {"C", "A", naAddFirst, "C,A(A1),B(B1)"},
      {"A", "B", naAddChild, "B(B1,A(A1)),C"}, {"C", "B", naAddChildFirst, "A(A1),B(C,B1)"},
      {"C", "A", naInsert, "C,A(A1),B(B1)"},   {"B1", "A1", naInsert, "A(B1,A1),B,C"},
      {"A1", "", naAdd, "A,B(B1),C,A1"},       {"B", "", naAddChild, "A(A1),C,B(B1)"},
  };
  Show();
  for (const Case& k : cases) {
    Items->Clear();
    TTreeNode* a = Items->Add(nullptr, "A");
    Items->AddChild(a, "A1");
    TTreeNode* b = Items->Add(nullptr, "B");
    Items->AddChild(b, "B1");
    Items->Add(nullptr, "C");
    TTreeNode* dest = *k.Destination ? Find(k.Destination) : nullptr;
    Find(k.Node)->MoveTo(dest, k.Mode);
    EXPECT_EQ(Shape(Items->GetFirstNode()), k.Shape) << k.Node << " to " << k.Destination;
    EXPECT_EQ(WindowShape(), k.Shape) << k.Node << " to " << k.Destination;
    EXPECT_EQ(Items->GetCount(), 5);
  }
  TTreeNode* a = Find("A");
  EXPECT_THROW(a->MoveTo(a, naAddChild), EInvalidOperation);
  EXPECT_THROW(a->MoveTo(Find("A1"), naAdd), EInvalidOperation);
}

TEST_F(TreeViewTest, DeletingAnnouncesEveryNodeChildrenFirst) {
  Show();
  LogEvents();
  TTreeNode* a = Items->Add(nullptr, "A");
  TTreeNode* a1 = Items->AddChild(a, "A1");
  Items->AddChild(a1, "A1x");
  Items->AddChild(a, "A2");
  Items->Add(nullptr, "B");
  Tree->SetSelected(a1);
  Log.clear();
  a->Delete();
  EXPECT_EQ(Log, (std::vector<String>{"deletion A2", "deletion A1x", "deletion A1", "deletion A"}));
  EXPECT_EQ(Tree->GetSelected(), nullptr);
  EXPECT_EQ(Items->GetCount(), 1);
  EXPECT_EQ(WindowShape(), "B");
  Log.clear();
  Items->Clear();
  EXPECT_EQ(Log, (std::vector<String>{"deletion B"}));
  EXPECT_EQ(SendMessage(Tree->GetHandle(), TVM_GETCOUNT, 0, 0), 0);
}

TEST_F(TreeViewTest, SortingByTextCustomOrderAndSortType) {
  Show();
  TTreeNode* b = Items->Add(nullptr, "beta");
  for (const char* n : {"b3", "B1", "b2"}) Items->AddChild(b, n);
  Items->Add(nullptr, "Alpha");
  Items->Add(nullptr, "gamma");
  Tree->AlphaSort(false);
  EXPECT_EQ(Shape(Items->GetFirstNode()), "Alpha,beta(b3,B1,b2),gamma");
  Tree->AlphaSort(true);
  EXPECT_EQ(Shape(Items->GetFirstNode()), "Alpha,beta(B1,b2,b3),gamma");
  EXPECT_EQ(WindowShape(), "Alpha,beta(B1,b2,b3),gamma");
  Tree->CustomSort([](TTreeNode* x, TTreeNode* y, LPARAM) { return AnsiCompareText(y->GetText(), x->GetText()); }, 0);
  EXPECT_EQ(WindowShape(), "gamma,beta(b3,b2,B1),Alpha");
  Tree->SetSortType(stText);  // sorts now, and keeps new and renamed nodes in place
  EXPECT_EQ(Shape(Items->GetFirstNode()), "Alpha,beta(B1,b2,b3),gamma");
  Items->Add(nullptr, "delta");
  Items->AddChildFirst(b, "b25");
  Find("Alpha")->SetText("zeta");
  EXPECT_EQ(Shape(Items->GetFirstNode()), "beta(B1,b2,b25,b3),delta,gamma,zeta");
  EXPECT_EQ(WindowShape(), Shape(Items->GetFirstNode()));
}

TEST_F(TreeViewTest, UserExpandingAndCollapsingAskFirst) {
  LogEvents();
  TTreeNode* a = Items->Add(nullptr, "A");
  Items->AddChild(a, "A1");
  Items->Add(nullptr, "B");
  bool allow = false;
  Tree->SetOnExpanding(TTVExpandingEvent::FromFunction([&](TObject*, TTreeNode* n, bool& ok) {
    Log.push_back("expanding " + n->GetText());
    ok = allow;
  }));
  Tree->SetOnCollapsing(TTVCollapsingEvent::FromFunction([&](TObject*, TTreeNode* n, bool& ok) {
    Log.push_back("collapsing " + n->GetText());
    ok = allow;
  }));
  Show();
  TRect r = a->DisplayRect(false);
  TRect label = a->DisplayRect(true);
  TPoint button{label.Left - Tree->GetIndent() / 2 - 2, (r.Top + r.Bottom) / 2};
  ASSERT_TRUE(Tree->GetHitTestInfoAt(button.X, button.Y).Contains(htOnButton));
  Click(Tree, button.X, button.Y);
  EXPECT_FALSE(a->GetExpanded());
  allow = true;
  Click(Tree, button.X, button.Y);
  EXPECT_TRUE(a->GetExpanded());
  EXPECT_EQ(WindowShape(), "A(A1),B");
  Tree->SetFocus();
  Tree->SetSelected(a);
  Log.clear();
  Key(VK_LEFT);  // collapses the selected node
  EXPECT_FALSE(a->GetExpanded());
  a->Expand(false);  // the program's expanding asks too
  EXPECT_EQ(Log, (std::vector<String>{"collapsing A", "collapsed A", "expanding A", "expanded A"}));
  allow = false;
  a->Collapse(false);
  EXPECT_TRUE(a->GetExpanded());
  EXPECT_TRUE(SendMessage(Tree->GetHandle(), TVM_GETITEMSTATE, WPARAM(a->GetItemId()), TVIS_EXPANDED));
}

TEST_F(TreeViewTest, SelectingByMouseAsksOnChangingAndReportsOnChange) {
  LogEvents();
  TTreeNode* a = Items->Add(nullptr, "A");
  TTreeNode* b = Items->Add(nullptr, "B");
  bool allow = true;
  Tree->SetOnChanging(TTVChangingEvent::FromFunction([&](TObject*, TTreeNode* n, bool& ok) {
    Log.push_back("changing " + n->GetText());
    ok = allow;
  }));
  int clicks = 0;
  Tree->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
  Show();
  TPoint p = LabelPoint(b);
  Click(Tree, p.X, p.Y);
  EXPECT_EQ(Tree->GetSelected(), b);
  EXPECT_TRUE(b->GetSelected());
  allow = false;
  p = LabelPoint(a);
  Click(Tree, p.X, p.Y);
  EXPECT_EQ(Tree->GetSelected(), b);
  a->SetSelected(true);  // the program asks as well
  EXPECT_EQ(Tree->GetSelected(), b);
  EXPECT_EQ(Log, (std::vector<String>{"changing B", "change B", "changing A", "changing A"}));
  EXPECT_EQ(clicks, 2);
}

TEST_F(TreeViewTest, LabelEditingAsksFirstAndTakesTheEditedText) {
  TTreeNode* a = Items->Add(nullptr, "Old");
  bool allow = true;
  Tree->SetOnEditing(TTVEditingEvent::FromFunction([&](TObject*, TTreeNode*, bool& ok) { ok = allow; }));
  Tree->SetOnEdited(TTVEditedEvent::FromFunction([&](TObject*, TTreeNode* n, String& s) {
    Log.push_back("edited " + n->GetText() + " -> " + s);
    s += "!";
  }));
  Show();
  Tree->SetFocus();
  ASSERT_TRUE(a->EditText());
  EXPECT_TRUE(Tree->GetIsEditing());
  InjectText("X");
  Key(VK_RETURN);
  EXPECT_FALSE(Tree->GetIsEditing());
  EXPECT_EQ(a->GetText(), "X!");
  EXPECT_EQ(WindowShape(), "X!");
  EXPECT_EQ(Log, (std::vector<String>{"edited Old -> X"}));
  ASSERT_TRUE(a->EditText());
  InjectText("Y");
  Key(VK_ESCAPE);  // dropped
  EXPECT_EQ(a->GetText(), "X!");
  allow = false;
  EXPECT_FALSE(a->EditText());
  allow = true;
  Tree->SetReadOnly(true);
  Pump();
  EXPECT_FALSE(a->EditText());
}

// A handler asked whether the user may select, expand or edit that raises has said no: the
// failure is reported once, nothing happens, and the next key works.
TEST_F(TreeViewTest, AnAskingHandlerThatRaisesRefusesWhatItWasAskedAbout) {
  TTreeNode* a = Items->Add(nullptr, "甲");
  Items->AddChild(a, "甲一");
  TTreeNode* b = Items->Add(nullptr, "乙");
  auto refuse = [](TTreeNode* n) {
    if (n->GetText() == "甲") throw Exception("不能改动");
  };
  Tree->SetOnChanging(TTVChangingEvent::FromFunction([&](TObject*, TTreeNode* n, bool&) { refuse(n); }));
  Tree->SetOnExpanding(TTVExpandingEvent::FromFunction([&](TObject*, TTreeNode* n, bool&) { refuse(n); }));
  Tree->SetOnEditing(TTVEditingEvent::FromFunction([&](TObject*, TTreeNode* n, bool&) { refuse(n); }));
  Show();
  b->SetSelected(true);
  Tree->SetFocus();
  auto wait = [&] {
    for (UINT t = 0; t < GetDoubleClickTime() + 20; t += 10) {
      Backend.AdvanceClock(10);
      Pump();
    }
  };

  TPoint p = LabelPoint(a);
  Click(Tree, p.X, p.Y);  // selecting 甲
  EXPECT_EQ(Tree->GetSelected(), b);
  EXPECT_EQ(Boxes.size(), 1u);

  Tree->SetOnChanging(TTVChangingEvent());
  Click(Tree, p.X, p.Y);
  wait();
  Click(Tree, p.X, p.Y);  // the second click on the selected label edits it after a pause
  wait();
  EXPECT_FALSE(Tree->GetIsEditing());
  EXPECT_EQ(GetFocus(), Tree->GetHandle());
  EXPECT_EQ(Boxes.size(), 2u);

  Key(VK_RIGHT);  // expanding 甲
  EXPECT_FALSE(a->GetExpanded());
  EXPECT_EQ(Boxes.size(), 3u);

  Key(VK_DOWN);
  EXPECT_EQ(Tree->GetSelected(), b);
  EXPECT_EQ(Boxes.size(), 3u);
  EXPECT_EQ(WindowShape(), "甲(甲一),乙");
}

TEST_F(TreeViewTest, HitTestsAndNodesAtPoints) {
  TTreeNode* a = Items->Add(nullptr, "Alpha");
  TTreeNode* child = Items->AddChild(a, "Child");
  Items->AddChild(Items->Add(nullptr, "Beta"), "Hidden");
  a->Expand(false);
  Show();
  TRect row = a->DisplayRect(false);
  TRect childRow = child->DisplayRect(false);
  TRect label = a->DisplayRect(true);
  struct Case {
    TPoint At;
    THitTests Expected;
    TTreeNode* Node;
  };
  Integer mid = (row.Top + row.Bottom) / 2;
  const Case cases[] = {
      {LabelPoint(a), THitTests{htOnItem, htOnLabel}, a},
      {{label.Right + 10, mid}, THitTests{htOnRight}, a},
      {{label.Left - Tree->GetIndent() / 2 - 2, mid}, THitTests{htOnButton}, a},
      {{2, (childRow.Top + childRow.Bottom) / 2}, THitTests{htOnIndent}, child},
      {{10, row.Bottom + 100}, THitTests{htNowhere}, nullptr},
      {{10, -5}, THitTests{htAbove}, nullptr},
      {{Tree->GetClientWidth() + 5, mid}, THitTests{htToRight}, nullptr},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Tree->GetHitTestInfoAt(k.At.X, k.At.Y), k.Expected) << k.At.X << "," << k.At.Y;
    EXPECT_EQ(Tree->GetNodeAt(k.At.X, k.At.Y), k.Node) << k.At.X << "," << k.At.Y;
  }
  EXPECT_EQ(Find("Hidden")->DisplayRect(false), TRect{});  // not shown
}

TEST_F(TreeViewTest, NewWindowKeepsNodesStatesAndSelection) {
  TTreeNode* a = Items->Add(nullptr, "A");
  TTreeNode* a1 = Items->AddChild(a, "A1");
  a1->SetStateIndex(450);  // any integer is kept, only small ones show a state image
  Show();
  a->Expand(false);
  Tree->SetSelected(a1);
  Tree->SetShowLines(false);  // a new window
  Pump();
  EXPECT_TRUE(a->GetExpanded());
  EXPECT_EQ(Tree->GetSelected(), a1);
  EXPECT_EQ(Items->GetNode(HTREEITEM(SendMessage(Tree->GetHandle(), TVM_GETNEXTITEM, TVGN_CARET, 0))), a1);
  EXPECT_EQ(a1->GetStateIndex(), 450);
  EXPECT_TRUE(SendMessage(Tree->GetHandle(), TVM_GETITEMSTATE, WPARAM(a->GetItemId()), TVIS_EXPANDED));
}

TEST_F(TreeViewTest, ImagesComeFromTheNodesOrOnGetImageIndex) {
  TTreeNode* a = Items->Add(nullptr, "A");
  a->SetImageIndex(3);
  a->SetSelectedIndex(4);
  Show();
  auto image = [&](UINT mask) {
    TVITEM item;
    item.mask = mask;
    item.hItem = a->GetItemId();
    SendMessage(Tree->GetHandle(), TVM_GETITEM, 0, LPARAM(&item));
    return mask == TVIF_IMAGE ? item.iImage : item.iSelectedImage;
  };
  EXPECT_EQ(image(TVIF_IMAGE), 3);
  EXPECT_EQ(image(TVIF_SELECTEDIMAGE), 4);
  Tree->SetOnGetImageIndex(TTVExpandedEvent::FromFunction([](TObject*, TTreeNode* n) { n->SetImageIndex(7); }));
  EXPECT_EQ(image(TVIF_IMAGE), 7);
}
