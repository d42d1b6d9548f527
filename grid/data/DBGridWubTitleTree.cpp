// The title tree of multi-level titles: its nodes, the words of "|" captions, and the grid's
// building and measuring of the tree.

#include "grid/data/DBGridWubTitleTree.h"

#include <algorithm>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubInternal.h"

// ==== Nodes =======================================================================================

THeadTreeNode::~THeadTreeNode() {
  if (!Parent) FreeChildren();
}

void THeadTreeNode::RaiseUnlessFound(const THeadTreeNode* ANode) const {
  if (!HasNode(ANode)) throw Exception("Node not in Tree");
}

THeadTreeNode* THeadTreeNode::LastSibling() {
  THeadTreeNode* node = this;
  while (node->NextSibling != this) node = node->NextSibling;
  return node;
}

THeadTreeNode* THeadTreeNode::InsertAfter(THeadTreeNode* AAfter, const String& ACaption, Integer AHeight,
                                          Integer AWidth) {
  RaiseUnlessFound(AAfter);
  auto* node = new THeadTreeNode(ACaption, AHeight, AWidth);
  node->Parent = AAfter->Parent;
  node->NextSibling = AAfter->NextSibling;
  AAfter->NextSibling = node;
  return node;
}

THeadTreeNode* THeadTreeNode::AppendChild(THeadTreeNode* ANode, const String& ACaption, Integer AHeight,
                                          Integer AWidth) {
  RaiseUnlessFound(ANode);
  if (ANode->FirstChild) return InsertAfter(ANode->FirstChild->LastSibling(), ACaption, AHeight, AWidth);
  auto* node = new THeadTreeNode(ACaption, AHeight, AWidth);
  node->Parent = ANode;
  ANode->FirstChild = node;
  return node;
}

THeadTreeNode* THeadTreeNode::GroupSiblings(THeadTreeNode* AFrom, THeadTreeNode* ATo, const String& ACaption,
                                            Integer AHeight) {
  RaiseUnlessFound(AFrom);
  THeadTreeNode* parent = AFrom->Parent;
  // The root has no level to group in.
  if (!parent) throw Exception("ATo not in level");
  for (THeadTreeNode* node = AFrom; node != ATo;) {
    node = node->NextSibling;
    if (node == parent->FirstChild) throw Exception("ATo not in level");
  }
  auto* group = new THeadTreeNode(ACaption, AHeight, 0);
  group->Parent = parent;
  group->LineWidth = ATo->LineWidth;
  THeadTreeNode* before = AFrom->LastSibling();
  THeadTreeNode* after = ATo->NextSibling;
  if (after == AFrom) {
    group->NextSibling = group;  // the siblings were the whole level
  } else {
    before->NextSibling = group;
    group->NextSibling = after;
  }
  if (parent->FirstChild == AFrom) parent->FirstChild = group;
  ATo->NextSibling = AFrom;
  group->FirstChild = AFrom;
  THeadTreeNode* child = AFrom;
  do {
    child->Parent = group;
    child->Height -= AHeight;
    group->Width += child->Width + group->LineWidth;
    child = child->NextSibling;
  } while (child != AFrom);
  group->Width -= group->LineWidth;
  return group;
}

void THeadTreeNode::FreeChildren() {
  THeadTreeNode* child = FirstChild;
  FirstChild = nullptr;
  if (!child) return;
  THeadTreeNode* last = child->LastSibling();
  last->NextSibling = nullptr;
  while (child) {
    THeadTreeNode* next = child->NextSibling;
    child->FreeChildren();
    delete child;
    child = next;
  }
}

bool THeadTreeNode::HasNode(const THeadTreeNode* ANode) const {
  const THeadTreeNode* node = this;
  do {
    if (node == ANode) return true;
    if (node->FirstChild && node->FirstChild->HasNode(ANode)) return true;
    node = node->NextSibling;
  } while (node != this);
  return false;
}

Integer THeadTreeNode::Depth() const {
  Integer depth = 0;
  for (const THeadTreeNode* node = Parent; node; node = node->Parent) ++depth;
  return depth;
}

// ==== Words =======================================================================================

Integer WordStart(Integer N, const String& S, const String& Separators) {
  auto isSeparator = [&](size_t i) { return Separators.find(S[i]) != String::npos; };
  size_t i = 0;
  for (Integer count = 0; i < S.size();) {
    while (i < S.size() && isSeparator(i)) ++i;
    if (i == S.size()) break;
    if (++count == N) return Integer(i) + 1;
    while (i < S.size() && !isSeparator(i)) ++i;
  }
  return 0;
}

String WordAndStart(Integer N, const String& S, const String& Separators, Integer& Pos) {
  Pos = WordStart(N, S, Separators);
  if (Pos == 0) return String();
  size_t start = size_t(Pos) - 1;
  size_t end = S.find_first_of(Separators, start);
  return S.substr(start, end == String::npos ? String::npos : end - start);
}

String WordAt(Integer N, const String& S, const String& Separators) {
  Integer pos = 0;
  return WordAndStart(N, S, Separators, pos);
}

// ==== The grid's tree =============================================================================

namespace {

const String kTitleSeparators = "|";

// The height DrawText gives Text wrapped into Width pixels in Font.
Integer WrappedTextHeight(TFont* Font, const String& Text, Integer Width) {
  return MeasureInFont(Font, [&](HDC dc) {
    RECT rect(0, 0, Width, 0);
    DrawText(dc, Text, -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    return rect.GetHeight();
  });
}

// The length of Text written upwards in Font: its width and the font's overhang.
Integer RotatedTextExtent(TFont* Font, const String& Text) {
  return TextExtentIn(Font, Text).cx + FontMetrics(Font).tmOverhang;
}

}  // namespace

bool TCustomDBGridWub::IsMultiTitleActive() const { return useMultiTitle_ && !rowPanel_->GetActive(); }

THeadTreeNode* TCustomDBGridWub::GetTitleLeaf(Integer ColumnIndex) const {
  return ColumnIndex >= 0 && size_t(ColumnIndex) < titleLeaves_.size() ? titleLeaves_[size_t(ColumnIndex)] : nullptr;
}

void TCustomDBGridWub::BuildTitleTree() {
  titleLeaves_.clear();
  titleTree_->FreeChildren();
  Integer height = GetRowCount() > 0 ? GetRowHeights(0) : 0;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumnWub* column = columns_->GetItem(i);
    THeadTreeNode* leaf =
        titleTree_->AppendChild(titleTree_.get(), column->GetTitle()->GetCaption(), height, LayoutWidthOf(column));
    leaf->Column = column;
    leaf->MarkerIndent = column->GetTitle()->GetSortMarker() != smNoneWub ? 16 : 0;
    leaf->LineWidth = options_.Contains(dgColLines) ? 1 : 0;
    titleLeaves_.push_back(leaf);
  }
  while (GroupTitleLeaves()) {}
}

// One pass over the leaves: the first leaf whose caption has a second word is cut, with the
// neighbours that share its first word, and the run is grouped under that word. Only neighbours
// under the same parent join the run: a neighbour in another group never loses its words to a
// group it is not put in. Answers whether anything changed.
bool TCustomDBGridWub::GroupTitleLeaves() {
  bool changed = false;
  for (size_t i = 0; i < titleLeaves_.size(); ++i) {
    THeadTreeNode* first = titleLeaves_[i];
    Integer second = WordStart(2, first->Caption, kTitleSeparators);
    if (second == 0) continue;
    String word = WordAt(1, first->Caption, kTitleSeparators);
    size_t last = i;
    while (last + 1 < titleLeaves_.size() && titleLeaves_[last + 1]->Parent == first->Parent &&
           WordAt(1, titleLeaves_[last + 1]->Caption, kTitleSeparators) == word)
      ++last;
    for (size_t j = i; j <= last; ++j) titleLeaves_[j]->Caption.erase(0, size_t(second) - 1);
    titleTree_->GroupSiblings(first, titleLeaves_[last], word, 20);
    changed = true;
    break;
  }
  return changed;
}

Integer TCustomDBGridWub::CalcTitleTreeHeights(THeadTreeNode* Node) {
  THeadTreeNode* first = Node->FirstChild;
  if (!first) return 0;
  std::vector<Integer> subtrees;
  Integer tallest = 0;
  THeadTreeNode* child = first;
  do {
    Integer subtree = child->FirstChild ? CalcTitleTreeHeights(child) : 0;
    subtrees.push_back(subtree);
    tallest = std::max(tallest, subtree + TitleCellNeed(child));
    child = child->NextSibling;
  } while (child != first);
  size_t index = 0;
  child = first;
  do {
    child->Height = child->FirstChild ? tallest - subtrees[index] : tallest;
    ++index;
    child = child->NextSibling;
  } while (child != first);
  Node->Height = tallest;
  return tallest;
}

// The height a title cell's own text needs in its width less the sort marker's room.
Integer TCustomDBGridWub::TitleCellNeed(THeadTreeNode* Cell) {
  TColumnTitleWub* title = Cell->Column ? Cell->Column->GetTitle() : nullptr;
  TFont* font = title ? title->GetFont() : titleFont_.get();
  String text = Cell->Caption.empty() ? String(" ") : Cell->Caption;
  bool vertical = title && title->GetOrientation() == tohVertical;
  if (Cell->Width <= 0) return vertical ? 0 : vTitleMargin_;
  if (vertical) return RotatedTextExtent(font, text) + 6;
  Integer width = std::max<Integer>(1, Cell->Width - Cell->MarkerIndent - 4);
  return WrappedTextHeight(font, text, width) + vTitleMargin_;
}
