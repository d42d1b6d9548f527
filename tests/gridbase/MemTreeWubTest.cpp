#include <gtest/gtest.h>

#include "grid/base/MemTreeWub.h"

namespace {

// The tree as text: each node "Text" with its children in parentheses; a node whose index or
// level is not its true position and depth is marked "!".
String Shape(const TTreeListWub& tree, TBaseTreeNodeWub* node = nullptr) {
  if (!node) node = tree.GetRoot();
  String s;
  for (Integer i = 0; i < node->GetCount(); ++i) {
    TBaseTreeNodeWub* child = node->GetItem(i);
    if (i) s += " ";
    s += child->GetText();
    if (child->GetIndex() != i || child->GetLevel() != node->GetLevel() + 1 || child->GetParent() != node) s += "!";
    if (child->GetCount()) s += "(" + Shape(tree, child) + ")";
  }
  return s;
}

// Texts in an order the tree walks.
template <class Step>
String Walk(TBaseTreeNodeWub* from, Step step) {
  String s;
  for (TBaseTreeNodeWub* n = from; n; n = step(n)) s += (s.empty() ? "" : " ") + n->GetText();
  return s;
}

// A tree "A(a1 a2(x) a3) B C" built with AddChild.
struct TSample {
  TTreeListWub tree{TBaseTreeNodeWub::StaticClass()};
  TBaseTreeNodeWub *A, *a1, *a2, *x, *a3, *B, *C;
  TSample() {
    A = tree.AddChild("A", nullptr, 1);
    a1 = tree.AddChild("a1", A, 0);
    a2 = tree.AddChild("a2", A, 0);
    x = tree.AddChild("x", a2, 0);
    a3 = tree.AddChild("a3", A, 0);
    B = tree.AddChild("B", nullptr, 2);
    C = tree.AddChild("C", nullptr, 3);
  }
};

TEST(WubTree, ChildrenGetIndexesLevelsAndADepthFirstOrder) {
  TSample t;
  EXPECT_EQ(Shape(t.tree), "A(a1 a2(x) a3) B C");
  EXPECT_EQ(t.B->GetIndex(), 1);
  EXPECT_EQ(t.C->GetLevel(), 1);
  EXPECT_EQ(t.x->GetLevel(), 3);
  EXPECT_EQ(t.B->GetData(), 2);
  EXPECT_TRUE(t.A->GetHasChildren());
  EXPECT_FALSE(t.B->GetHasChildren());
  EXPECT_EQ(Walk(t.tree.GetFirst(), [&](auto* n) { return t.tree.GetNext(n); }), "A a1 a2 x a3 B C");
  EXPECT_EQ(Walk(t.C, [&](auto* n) { return t.tree.GetPrevious(n); }), "C B a3 x a2 a1 A");
  EXPECT_EQ(t.tree.GetLastDescendant(nullptr), t.C);
  EXPECT_EQ(t.tree.GetLastDescendant(t.A), t.a3);
  EXPECT_EQ(t.tree.GetNext(t.tree.GetRoot()), t.tree.GetRoot());
  EXPECT_EQ(t.tree.GetPrevSibling(t.A), nullptr);
  EXPECT_EQ(t.tree.GetNextSibling(t.C), nullptr);
  EXPECT_EQ(t.A->GetItem(3), nullptr);
  EXPECT_EQ(t.A->GetItem(-1), nullptr);
}

TEST(WubTree, AttachModes) {
  struct Case {
    Integer mode;
    const char* destination;  // "" for the root
    const char* shape;
  } cases[] = {
      {naAddWub, "a2", "A(a1 a2(x) a3 B) C"},
      {naAddFirstWub, "a2", "A(B a1 a2(x) a3) C"},
      {naAddChildWub, "a2", "A(a1 a2(x B) a3) C"},
      {naAddChildFirstWub, "a2", "A(a1 a2(B x) a3) C"},
      {naInsertWub, "a2", "A(a1 B a2(x) a3) C"},
      {naInsertWub, "A", "B A(a1 a2(x) a3) C"},
      {naAddChildWub, "", "A(a1 a2(x) a3) C B"},
      {naAddChildFirstWub, "", "B A(a1 a2(x) a3) C"},
      {naAddWub, "", "A(a1 a2(x) a3) B C"},                // the root has no parent: nothing moves
      {naAddChildWub | 0x80, "C", "A(a1 a2(x) a3) C(B)"},  // only the low 7 bits count
  };
  for (const Case& c : cases) {
    TSample t;
    TBaseTreeNodeWub* destination = nullptr;
    for (TBaseTreeNodeWub* n = t.tree.GetFirst(); n; n = t.tree.GetNext(n))
      if (n->GetText() == c.destination) destination = n;
    t.tree.MoveNode(t.B, destination, true, c.mode);
    EXPECT_EQ(Shape(t.tree), c.shape) << c.mode << " " << c.destination;
  }
}

// A destination not attached anywhere stands beside the top-level nodes.
TEST(WubTree, BesideADetachedDestination) {
  struct Case {
    Integer mode;
    const char* shape;
  } cases[] = {
      {naAddWub, "A(a1 a2(x) a3) C B"},
      {naAddFirstWub, "B A(a1 a2(x) a3) C"},
      {naInsertWub, "A(a1 a2(x) a3) B C"},  // no place before it: nothing moves
  };
  for (const Case& c : cases) {
    TSample t;
    TBaseTreeNodeWub* detached = t.tree.CreateNode("d", 0);
    t.tree.MoveNode(t.B, detached, true, c.mode);
    EXPECT_EQ(Shape(t.tree), c.shape) << c.mode;
    EXPECT_EQ(detached->GetCount(), 0) << c.mode;
    delete detached;
  }
}

TEST(WubTree, AMovedSubtreeTakesItsNewLevels) {
  TSample t;
  t.tree.MoveNode(t.a2, t.C, true, naAddChildWub);
  EXPECT_EQ(Shape(t.tree), "A(a1 a3) B C(a2(x))");
  EXPECT_EQ(t.x->GetLevel(), 3);
  t.tree.MoveNode(t.a2, nullptr, true, naAddChildFirstWub);
  EXPECT_EQ(Shape(t.tree), "a2(x) A(a1 a3) B C");
  EXPECT_EQ(t.x->GetLevel(), 2);
  EXPECT_FALSE(t.C->GetHasChildren());
}

TEST(WubTree, AReferenceLoopIsRefusedAndNothingMoves) {
  TSample t;
  for (TBaseTreeNodeWub* destination : {t.x, t.a2}) {
    try {
      t.tree.MoveNode(t.a2, destination, true, naAddChildFirstWub);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.GetMessage(), "Reference-loop found");
    }
    EXPECT_EQ(Shape(t.tree), "A(a1 a2(x) a3) B C");
  }
}

TEST(WubTree, TheMaximumLevelIsCheckedBeforeAnythingChanges) {
  TTreeListWub tree(TBaseTreeNodeWub::StaticClass());
  TBaseTreeNodeWub* deepest = nullptr;
  for (int level = 1; level <= 1000; ++level) deepest = tree.AddChild("n", deepest, 0);
  ASSERT_EQ(deepest->GetLevel(), 1000);
  try {
    tree.AddChild("too deep", deepest, 0);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.GetMessage(), "TBaseTreeNodeWub.SetLevel: Max level exceed - 1000");
  }
  EXPECT_EQ(deepest->GetCount(), 0) << "the refused child is not left in the list";
  EXPECT_FALSE(deepest->GetHasChildren());
  // A subtree two levels deep fits under level 998 but not under 999, and stays where it was.
  TBaseTreeNodeWub* top = tree.AddChild("top", nullptr, 0);
  tree.AddChild("below", top, 0);
  TBaseTreeNodeWub* at999 = deepest->GetParent();
  EXPECT_THROW(tree.MoveNode(top, at999, true, naAddChildWub), Exception);
  EXPECT_EQ(top->GetParent(), tree.GetRoot());
  EXPECT_EQ(top->GetLevel(), 1);
  EXPECT_EQ(tree.GetRoot()->GetCount(), 2);
  tree.MoveNode(top, at999->GetParent(), true, naAddChildWub);
  EXPECT_EQ(top->GetItem(0)->GetLevel(), 1000);
}

TEST(WubTree, AStaleIndexDoesNotDetachASibling) {
  TSample t;
  // Inserting without renumbering leaves a2 and a3 with their old indexes.
  TBaseTreeNodeWub* n = t.tree.CreateNode("n", 0);
  t.tree.AttachNode(n, t.a2, false, naInsertWub);
  ASSERT_EQ(t.a2->GetIndex(), 1);
  ASSERT_EQ(t.A->GetItem(1), n);
  t.tree.DetachNode(t.a2, true);
  EXPECT_EQ(Shape(t.tree), "A(a1 n a3) B C");
  EXPECT_EQ(t.a2->GetParent(), nullptr);
  EXPECT_EQ(t.tree.GetNextSibling(n), t.a3);
  t.tree.DeleteNode(t.a2, true);
}

TEST(WubTree, VisibleChildren) {
  TSample t;
  t.a2->SetVisible(false);
  EXPECT_EQ(t.A->GetVisibleItemsCount(), 2);
  EXPECT_EQ(t.A->GetVisibleItem(0), t.a1);
  EXPECT_EQ(t.A->GetVisibleItem(1), t.a3);
  EXPECT_EQ(t.a3->GetVisibleIndex(), 1);
  EXPECT_EQ(t.tree.GetNextVisible(t.a1, false), t.a3);
  EXPECT_EQ(Walk(t.tree.GetFirstVisible(), [&](auto* n) { return t.tree.GetNextVisible(n, false); }), "A a1 a3 B C");
  // With ExpandedOnly, collapsed nodes keep their children out of the walk.
  EXPECT_EQ(Walk(t.tree.GetFirstVisible(), [&](auto* n) { return t.tree.GetNextVisible(n, true); }), "A B C");
  t.A->SetExpanded(true);
  EXPECT_EQ(Walk(t.tree.GetFirstVisible(), [&](auto* n) { return t.tree.GetNextVisible(n, true); }), "A a1 a3 B C");
  // A node below a hidden one is not shown, though it is visible itself.
  EXPECT_FALSE(t.tree.IsNodeShown(t.x, false));
  EXPECT_TRUE(t.tree.IsNodeShown(t.a2, true));
  // Adding to a list with hidden children rebuilds it.
  TBaseTreeNodeWub* a4 = t.tree.AddChild("a4", t.A, 0);
  EXPECT_EQ(t.A->GetVisibleItemsCount(), 3);
  EXPECT_EQ(a4->GetVisibleIndex(), 2);
  t.a1->SetVisible(false);
  t.a3->SetVisible(false);
  a4->SetVisible(false);
  EXPECT_FALSE(t.A->GetHasChildren()) << "no visible child";
}

TEST(WubTree, FirstVisibleLooksOnlyAtTheTopLevel) {
  TTreeListWub tree(TBaseTreeNodeWub::StaticClass());
  EXPECT_EQ(tree.GetFirstVisible(), nullptr);
  TBaseTreeNodeWub* top = tree.AddChild("top", nullptr, 0);
  tree.AddChild("child", top, 0);
  top->SetVisible(false);
  EXPECT_EQ(tree.GetFirstVisible(), nullptr);
}

TEST(WubTree, SortingKeepsIndexesAndTheVisibleOrder) {
  TTreeListWub tree(TBaseTreeNodeWub::StaticClass());
  for (const char* text : {"d", "b", "e", "a", "c"}) {
    TBaseTreeNodeWub* n = tree.AddChild(text, nullptr, 0);
    for (const char* sub : {"3", "1", "2"}) tree.AddChild(sub, n, 0);
  }
  tree.GetRoot()->GetItem(2)->SetVisible(false);  // "e"
  auto byText = [](TObject*, TBaseTreeNodeWub* a, TBaseTreeNodeWub* b, NativeInt descending) {
    Integer c = a->GetText().compare(b->GetText());
    return descending ? -c : c;
  };
  tree.SortTree(byText, nullptr, 0, false);
  EXPECT_EQ(Shape(tree), "a(3 1 2) b(3 1 2) c(3 1 2) d(3 1 2) e(3 1 2)");
  tree.SortTree(byText, nullptr, 1, true);
  EXPECT_EQ(Shape(tree), "e(3 2 1) d(3 2 1) c(3 2 1) b(3 2 1) a(3 2 1)");
  TBaseTreeNodeWub* root = tree.GetRoot();
  ASSERT_EQ(root->GetVisibleItemsCount(), 4);
  EXPECT_EQ(root->GetVisibleItem(0)->GetText(), "d");
  EXPECT_EQ(root->GetVisibleItem(3)->GetText(), "a");
}

TEST(WubTree, ExpandingAsksTheTreeAndReports) {
  TSample t;
  std::vector<String> changed;
  t.tree.SetOnExpandedChanged(
      TTreeNodeNotifyEventWub::FromFunction([&](TBaseTreeNodeWub* n) { changed.push_back(n->GetText()); }));
  t.tree.SetOnExpandedChanging(
      TTreeNodeAllowEventWub::FromFunction([](TBaseTreeNodeWub* n, bool& allow) { allow = n->GetText() != "B"; }));
  t.A->SetExpanded(true);
  t.A->SetExpanded(true);  // no change, no report
  t.B->SetExpanded(true);  // refused
  EXPECT_TRUE(t.A->GetExpanded());
  EXPECT_FALSE(t.B->GetExpanded());
  EXPECT_EQ(changed, std::vector<String>{"A"});
}

TEST(WubTree, NodesOfAnotherTreeAreRefused) {
  TSample t;
  TTreeListWub other(TBaseTreeNodeWub::StaticClass());
  TBaseTreeNodeWub* stranger = other.CreateNode("stranger", 0);
  try {
    t.A->Add(stranger);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.GetMessage(), "TBaseTreeNodeWub.Add: Tree nodes can not has different Owners");
  }
  EXPECT_THROW(t.tree.AttachNode(stranger, t.A, true, naAddChildWub), Exception);
  EXPECT_EQ(Shape(t.tree), "A(a1 a2(x) a3) B C");
  other.DeleteNode(stranger, false);
}

TEST(WubTree, DeletingNodesAndChildren) {
  TSample t;
  t.tree.DeleteNode(t.a2, true);
  EXPECT_EQ(Shape(t.tree), "A(a1 a3) B C");
  t.tree.DeleteChildren(t.A);
  EXPECT_EQ(Shape(t.tree), "A B C");
  EXPECT_EQ(t.A->GetVisibleItemsCount(), 0);
  t.tree.DeleteNode(t.B, false);
  EXPECT_EQ(t.C->GetIndex(), 2) << "not renumbered";
  t.tree.ReIndex(nullptr, true);
  EXPECT_EQ(Shape(t.tree), "A C");
  t.tree.DeleteAll();
  EXPECT_EQ(t.tree.GetFirst(), nullptr);
}

}  // namespace
