// Multi-level titles: the nodes of the title tree, the words of "|" captions, and the tree a grid
// builds and measures from its columns.

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/TestExpect.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubPanels.h"

namespace {

// The captions of a node's children, in ring order.
std::vector<String> ChildCaptions(const THeadTreeNode* Node) {
  std::vector<String> captions;
  const THeadTreeNode* first = Node->GetFirstChild();
  if (!first) return captions;
  const THeadTreeNode* child = first;
  do {
    captions.push_back(child->GetCaption());
    child = child->GetNextSibling();
  } while (child != first);
  return captions;
}

using Captions = std::vector<String>;

TEST(HeadTreeNodeTest, ChildrenFormARingInTheOrderAppendedAndInserted) {
  THeadTreeNode root("Root", 10, 0);
  THeadTreeNode* a = root.AppendChild(&root, "a", 5, 30);
  EXPECT_EQ(a->GetNextSibling(), a);
  THeadTreeNode* c = root.AppendChild(&root, "c", 5, 30);
  root.InsertAfter(a, "b", 5, 30);
  EXPECT_EQ(ChildCaptions(&root), (Captions{"a", "b", "c"}));
  EXPECT_EQ(c->GetNextSibling(), a);
  EXPECT_EQ(c->GetParent(), &root);
  EXPECT_EQ(c->Depth(), 1);
  EXPECT_EQ(root.Depth(), 0);
  EXPECT_TRUE(root.HasNode(c));
  root.FreeChildren();
  EXPECT_EQ(root.GetFirstChild(), nullptr);
}

TEST(HeadTreeNodeTest, NodesOutsideTheTreeAreRefused) {
  THeadTreeNode root("Root", 10, 0);
  THeadTreeNode other("Other", 10, 0);
  THeadTreeNode* stranger = other.AppendChild(&other, "x", 5, 5);
  EXPECT_RAISES(root.AppendChild(stranger, "y", 5, 5), Exception, "Node not in Tree");
  EXPECT_RAISES(root.InsertAfter(stranger, "y", 5, 5), Exception, "Node not in Tree");
  EXPECT_RAISES(root.GroupSiblings(stranger, stranger, "g", 5), Exception, "Node not in Tree");
  EXPECT_EQ(root.GetFirstChild(), nullptr);
}

TEST(HeadTreeNodeTest, GroupingTakesTheSiblingsPlaceAndSumsTheirWidths) {
  THeadTreeNode root("Root", 10, 0);
  THeadTreeNode* a = root.AppendChild(&root, "a", 30, 40);
  THeadTreeNode* b = root.AppendChild(&root, "b", 30, 50);
  THeadTreeNode* c = root.AppendChild(&root, "c", 30, 60);
  for (THeadTreeNode* node : {a, b, c}) node->SetLineWidth(1);
  THeadTreeNode* group = root.GroupSiblings(b, c, "g", 20);
  EXPECT_EQ(ChildCaptions(&root), (Captions{"a", "g"}));
  EXPECT_EQ(ChildCaptions(group), (Captions{"b", "c"}));
  EXPECT_EQ(group->GetWidth(), 50 + 1 + 60);
  EXPECT_EQ(group->GetHeight(), 20);
  EXPECT_EQ(b->GetHeight(), 10);
  EXPECT_EQ(c->GetParent(), group);
  EXPECT_EQ(group->GetNextSibling(), a);
  // ATo must follow AFrom on its level.
  EXPECT_RAISES(root.GroupSiblings(c, b, "h", 5), Exception, "ATo not in level");
  EXPECT_RAISES(root.GroupSiblings(a, b, "h", 5), Exception, "ATo not in level");
  // The whole level under one node.
  THeadTreeNode* all = root.GroupSiblings(a, group, "all", 5);
  EXPECT_EQ(ChildCaptions(&root), (Captions{"all"}));
  EXPECT_EQ(all->GetNextSibling(), all);
  EXPECT_EQ(all->GetWidth(), 40 + 1 + 111);
}

TEST(TitleWordsTest, WordsAreCutAtRunsOfSeparators) {
  struct Case {
    String text;
    Integer n, start;
    String word;
  };
  const Case cases[] = {
      {"A|B|x", 1, 1, "A"}, {"A|B|x", 2, 3, "B"}, {"A|B|x", 3, 5, "x"}, {"A|B|x", 4, 0, ""},
      {"A||x", 2, 4, "x"},  {"|A", 1, 2, "A"},    {"", 1, 0, ""},       {"第一次收货|数量", 2, 17, "数量"},
  };
  for (const Case& c : cases) {
    Integer pos = -1;
    EXPECT_EQ(WordStart(c.n, c.text, "|"), c.start) << c.text << " " << c.n;
    EXPECT_EQ(WordAndStart(c.n, c.text, "|", pos), c.word) << c.text << " " << c.n;
    EXPECT_EQ(pos, c.start);
  }
}

class DBGridWubTitleTreeTest : public GridFormTest {
protected:
  void Columns(std::initializer_list<String> Captions) {
    for (const String& caption : Captions) {
      TColumnWub* column = AddColumn("f" + std::to_string(Grid->GetColumns()->GetCount()), 60);
      column->GetTitle()->SetCaption(caption);
    }
    Grid->BuildTitleTree();
  }
  THeadTreeNode* Leaf(Integer Index) { return Grid->GetTitleLeaf(Index); }
  THeadTreeNode* Root() { return Grid->GetTitleTree(); }
};

TEST_F(DBGridWubTitleTreeTest, CaptionsSharingLeadingWordsNestAsDeepAsTheyGo) {
  Columns({"A|B|x", "A|B|y", "A|C|z"});
  EXPECT_EQ(ChildCaptions(Root()), (Captions{"A"}));
  THeadTreeNode* a = Root()->GetFirstChild();
  EXPECT_EQ(ChildCaptions(a), (Captions{"B", "C"}));
  EXPECT_EQ(ChildCaptions(a->GetFirstChild()), (Captions{"x", "y"}));
  EXPECT_EQ(ChildCaptions(a->GetFirstChild()->GetNextSibling()), (Captions{"z"}));
  EXPECT_EQ(Leaf(2)->Depth(), 3);
  EXPECT_EQ(Leaf(1)->GetColumn(), Grid->GetColumns()->GetItem(1));
  // Three columns of 60 with their lines between them.
  EXPECT_EQ(a->GetWidth(), 3 * 60 + 2);
}

TEST_F(DBGridWubTitleTreeTest, EqualWordsApartAndPlainCaptionsMakeCellsOfTheirOwn) {
  Columns({"A|x", "B|y", "A|z", "plain", "第一次收货|数量", "第一次收货|金额"});
  EXPECT_EQ(ChildCaptions(Root()), (Captions{"A", "B", "A", "plain", "第一次收货"}));
  EXPECT_EQ(Leaf(3)->GetParent(), Root());
  EXPECT_EQ(ChildCaptions(Leaf(4)->GetParent()), (Captions{"数量", "金额"}));
}

// A neighbour that shares the first word but sits in another group keeps its words: it is never
// cut for a group it does not join.
TEST_F(DBGridWubTitleTreeTest, ANeighbourInAnotherGroupKeepsItsCaption) {
  Columns({"X|A|p", "A|q"});
  EXPECT_EQ(ChildCaptions(Root()), (Captions{"X", "A"}));
  EXPECT_EQ(ChildCaptions(Leaf(0)->GetParent()), (Captions{"p"}));
  EXPECT_EQ(Leaf(0)->GetParent()->GetCaption(), "A");
  EXPECT_EQ(Leaf(0)->GetParent()->GetParent()->GetCaption(), "X");
  EXPECT_EQ(Leaf(1)->GetCaption(), "q");
  EXPECT_EQ(Leaf(1)->GetParent()->GetParent(), Root());
}

// Each neighbour of a run is cut where its own second word starts: a shorter neighbour, or one
// reaching its words after another run of separators, is neither cut past its end nor mid-word.
TEST_F(DBGridWubTitleTreeTest, EachNeighbourIsCutAtItsOwnSecondWord) {
  Columns({"A|B", "A", "|C|x", "C|y"});
  EXPECT_EQ(ChildCaptions(Root()), (Captions{"A", "C"}));
  EXPECT_EQ(ChildCaptions(Leaf(0)->GetParent()), (Captions{"B", ""}));
  EXPECT_EQ(ChildCaptions(Leaf(2)->GetParent()), (Captions{"x", "y"}));
}

TEST_F(DBGridWubTitleTreeTest, LeavesCarryWidthMarkerRoomAndLine) {
  Columns({"a", "b"});
  Grid->GetColumns()->GetItem(0)->GetTitle()->SetSortMarker(smDownWub);
  Grid->GetColumns()->GetItem(1)->SetVisible(false);
  Grid->BuildTitleTree();
  EXPECT_EQ(Leaf(0)->GetWidth(), 60);
  EXPECT_EQ(Leaf(0)->GetMarkerIndent(), 16);
  EXPECT_EQ(Leaf(0)->GetLineWidth(), 1);
  EXPECT_EQ(Leaf(1)->GetWidth(), -1);
  EXPECT_EQ(Leaf(1)->GetMarkerIndent(), 0);
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgColLines});
  Grid->BuildTitleTree();
  EXPECT_EQ(Leaf(1)->GetWidth(), 0);
  EXPECT_EQ(Leaf(1)->GetLineWidth(), 0);
}

TEST_F(DBGridWubTitleTreeTest, HeightsFillEachLevelToTheTallestNeed) {
  Columns({"Planned"});
  Integer oneLine = Grid->CalcTitleTreeHeights(Root());
  Grid->GetColumns()->Clear();
  Columns({"Amount|Planned", "Amount|Arrived", "a rather long caption that wraps in sixty pixels", "hidden"});
  Grid->GetColumns()->GetItem(3)->SetVisible(false);
  Grid->BuildTitleTree();
  Integer total = Grid->CalcTitleTreeHeights(Root());
  EXPECT_EQ(Root()->GetHeight(), total);
  EXPECT_GT(total, 2 * oneLine);
  // The leaves under "Amount" get what their level needs; "Amount" takes the rest of the title.
  THeadTreeNode* amount = Root()->GetFirstChild();
  EXPECT_EQ(Leaf(0)->GetHeight(), oneLine);
  EXPECT_EQ(Leaf(1)->GetHeight(), oneLine);
  EXPECT_EQ(amount->GetHeight(), total - oneLine);
  EXPECT_EQ(Leaf(2)->GetHeight(), total);
  EXPECT_EQ(Leaf(3)->GetHeight(), total);
}

TEST_F(DBGridWubTitleTreeTest, AHiddenColumnNeedsOnlyTheMargin) {
  Columns({"hidden"});
  Grid->GetColumns()->GetItem(0)->SetVisible(false);
  Grid->BuildTitleTree();
  Grid->SetVTitleMargin(7);
  EXPECT_EQ(Grid->CalcTitleTreeHeights(Root()), 7);
  THeadTreeNode empty("Root", 10, 0);
  EXPECT_EQ(Grid->CalcTitleTreeHeights(&empty), 0);
}

TEST_F(DBGridWubTitleTreeTest, AVerticalTitleNeedsItsTextLength) {
  Columns({"Quantity received"});
  Integer horizontal = Grid->CalcTitleTreeHeights(Root());
  Grid->GetColumns()->GetItem(0)->GetTitle()->SetOrientation(tohVertical);
  Integer vertical = Grid->CalcTitleTreeHeights(Root());
  EXPECT_GT(vertical, horizontal);
  EXPECT_GT(vertical, 60);
}

// The layout builds the tree from the columns it laid out and gives the title row the height the
// tree needs: one less with raised titles (their edge), three less flat.
TEST_F(DBGridWubTitleTreeTest, TheLayoutSizesTheTitleRowFromTheTree) {
  OpenLines(3);
  AddColumn("code", 60)->GetTitle()->SetCaption("图号");
  AddColumn("qty", 50)->GetTitle()->SetCaption("第一次收货|数量");
  AddColumn("price", 50)->GetTitle()->SetCaption("第一次收货|日期");
  Form->Show();
  Pump();
  Integer single = Grid->GetRowHeights(0);
  Grid->SetUseMultiTitle(true);
  Pump();
  ASSERT_NE(Leaf(1), nullptr);
  EXPECT_EQ(Leaf(1)->GetParent()->GetCaption(), "第一次收货");
  EXPECT_EQ(Leaf(1)->GetWidth(), 50);
  EXPECT_EQ(Leaf(1)->GetParent()->GetWidth(), 50 + 1 + 50);
  Integer tree = Root()->GetHeight();
  EXPECT_EQ(Grid->GetRowHeights(0), tree - 1);
  EXPECT_GT(Grid->GetRowHeights(0), single);
  EXPECT_EQ(Leaf(0)->GetHeight(), tree);
  EXPECT_EQ(Leaf(1)->GetHeight() + Leaf(1)->GetParent()->GetHeight(), tree);
  Grid->SetOptionsWub(Grid->GetOptionsWub() - TDBGridWubOptions{dghFixed3D});
  EXPECT_EQ(Grid->GetRowHeights(0), Root()->GetHeight() - 3);
  Grid->GetRowPanel()->SetActive(true);
  EXPECT_FALSE(Grid->IsMultiTitleActive());
}

}  // namespace
