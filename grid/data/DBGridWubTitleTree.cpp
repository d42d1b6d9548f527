// The title tree of multi-level titles: its nodes, the words of "|" captions, and the grid's
// building and measuring of the tree.

#include "grid/data/DBGridWubTitleTree.h"

#include <algorithm>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubInternal.h"

// ==== Nodes =======================================================================================

THeadTreeNode::~THeadTreeNode() {
  if (!parent_) FreeChildren();
}

void THeadTreeNode::RaiseUnlessFound(const THeadTreeNode* ANode) const {
  if (!HasNode(ANode)) throw Exception("Node not in Tree");
}

THeadTreeNode* THeadTreeNode::LastSibling() {
  THeadTreeNode* node = this;
  while (node->nextSibling_ != this) node = node->nextSibling_;
  return node;
}

THeadTreeNode* THeadTreeNode::InsertAfter(THeadTreeNode* AAfter, const String& ACaption, Integer AHeight,
                                          Integer AWidth) {
  RaiseUnlessFound(AAfter);
  auto* node = new THeadTreeNode(ACaption, AHeight, AWidth);
  node->parent_ = AAfter->parent_;
  node->nextSibling_ = AAfter->nextSibling_;
  AAfter->nextSibling_ = node;
  return node;
}

THeadTreeNode* THeadTreeNode::AppendChild(THeadTreeNode* ANode, const String& ACaption, Integer AHeight,
                                          Integer AWidth) {
  RaiseUnlessFound(ANode);
  if (ANode->firstChild_) return InsertAfter(ANode->firstChild_->LastSibling(), ACaption, AHeight, AWidth);
  auto* node = new THeadTreeNode(ACaption, AHeight, AWidth);
  node->parent_ = ANode;
  ANode->firstChild_ = node;
  return node;
}

THeadTreeNode* THeadTreeNode::GroupSiblings(THeadTreeNode* AFrom, THeadTreeNode* ATo, const String& ACaption,
                                            Integer AHeight) {
  RaiseUnlessFound(AFrom);
  THeadTreeNode* parent = AFrom->parent_;
  // The root has no level to group in.
  if (!parent) throw Exception("ATo not in level");
  for (THeadTreeNode* node = AFrom; node != ATo;) {
    node = node->nextSibling_;
    if (node == parent->firstChild_) throw Exception("ATo not in level");
  }
  auto* group = new THeadTreeNode(ACaption, AHeight, 0);
  group->parent_ = parent;
  group->lineWidth_ = ATo->lineWidth_;
  THeadTreeNode* before = AFrom->LastSibling();
  THeadTreeNode* after = ATo->nextSibling_;
  if (after == AFrom) {
    group->nextSibling_ = group;  // the siblings were the whole level
  } else {
    before->nextSibling_ = group;
    group->nextSibling_ = after;
  }
  if (parent->firstChild_ == AFrom) parent->firstChild_ = group;
  ATo->nextSibling_ = AFrom;
  group->firstChild_ = AFrom;
  THeadTreeNode* child = AFrom;
  do {
    child->parent_ = group;
    child->height_ -= AHeight;
    group->width_ += child->width_ + group->lineWidth_;
    child = child->nextSibling_;
  } while (child != AFrom);
  group->width_ -= group->lineWidth_;
  return group;
}

void THeadTreeNode::FreeChildren() {
  THeadTreeNode* child = firstChild_;
  firstChild_ = nullptr;
  if (!child) return;
  THeadTreeNode* last = child->LastSibling();
  last->nextSibling_ = nullptr;
  while (child) {
    THeadTreeNode* next = child->nextSibling_;
    child->FreeChildren();
    delete child;
    child = next;
  }
}

bool THeadTreeNode::HasNode(const THeadTreeNode* ANode) const {
  const THeadTreeNode* node = this;
  do {
    if (node == ANode) return true;
    if (node->firstChild_ && node->firstChild_->HasNode(ANode)) return true;
    node = node->nextSibling_;
  } while (node != this);
  return false;
}

Integer THeadTreeNode::Depth() const {
  Integer depth = 0;
  for (const THeadTreeNode* node = parent_; node; node = node->parent_) ++depth;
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

// What a caption keeps under the group of its first word: from its own second word on, or nothing
// when it has none. Each leaf of a run is cut where its own second word starts, since neighbours
// sharing a first word may reach it after different runs of separators ("|A|x" beside "A|y").
String AfterFirstWord(const String& Caption) {
  Integer second = WordStart(2, Caption, kTitleSeparators);
  return second == 0 ? String() : Caption.substr(size_t(second) - 1);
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
    leaf->SetColumn(column);
    leaf->SetMarkerIndent(column->GetTitle()->GetSortMarker() != smNoneWub ? 16 : 0);
    leaf->SetLineWidth(options_.Contains(dgColLines) ? 1 : 0);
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
    Integer second = WordStart(2, first->GetCaption(), kTitleSeparators);
    if (second == 0) continue;
    String word = WordAt(1, first->GetCaption(), kTitleSeparators);
    size_t last = i;
    while (last + 1 < titleLeaves_.size() && titleLeaves_[last + 1]->GetParent() == first->GetParent() &&
           WordAt(1, titleLeaves_[last + 1]->GetCaption(), kTitleSeparators) == word)
      ++last;
    for (size_t j = i; j <= last; ++j) titleLeaves_[j]->SetCaption(AfterFirstWord(titleLeaves_[j]->GetCaption()));
    titleTree_->GroupSiblings(first, titleLeaves_[last], word, 20);
    changed = true;
    break;
  }
  return changed;
}

Integer TCustomDBGridWub::CalcTitleTreeHeights(THeadTreeNode* Node) {
  THeadTreeNode* first = Node->GetFirstChild();
  if (!first) return 0;
  std::vector<Integer> subtrees;
  Integer tallest = 0;
  THeadTreeNode* child = first;
  do {
    Integer subtree = child->GetFirstChild() ? CalcTitleTreeHeights(child) : 0;
    subtrees.push_back(subtree);
    tallest = std::max(tallest, subtree + TitleCellNeed(child));
    child = child->GetNextSibling();
  } while (child != first);
  size_t index = 0;
  child = first;
  do {
    child->SetHeight(child->GetFirstChild() ? tallest - subtrees[index] : tallest);
    ++index;
    child = child->GetNextSibling();
  } while (child != first);
  Node->SetHeight(tallest);
  return tallest;
}

// The height a title cell's own text needs in its width less the sort marker's room.
Integer TCustomDBGridWub::TitleCellNeed(THeadTreeNode* Cell) {
  TColumnTitleWub* title = Cell->GetColumn() ? Cell->GetColumn()->GetTitle() : nullptr;
  TFont* font = title ? title->GetFont() : titleFont_.get();
  String text = Cell->GetCaption().empty() ? String(" ") : Cell->GetCaption();
  bool vertical = title && title->GetOrientation() == tohVertical;
  if (Cell->GetWidth() <= 0) return vertical ? 0 : vTitleMargin_;
  if (vertical) return RotatedTextExtent(font, text) + 6;
  Integer width = std::max<Integer>(1, Cell->GetWidth() - Cell->GetMarkerIndent() - 4);
  return WrappedTextHeight(font, text, width) + vTitleMargin_;
}
