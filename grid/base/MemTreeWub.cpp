#include "grid/base/MemTreeWub.h"

#include <algorithm>

#include "platform/rtl/Lists.h"

VCL_IMPLEMENT_CLASS(TBaseTreeNodeWub)
VCL_IMPLEMENT_CLASS(TTreeListWub)

// ---- Nodes ---------------------------------------------------------------------------------------

TBaseTreeNodeWub::~TBaseTreeNodeWub() {
  for (TBaseTreeNodeWub* child : items_) delete child;
}

void TBaseTreeNodeWub::SetExpanded(bool Value) {
  if (Value == expanded_ || !CanChangeExpanded()) return;
  expanded_ = Value;
  ExpandedChanged();
}

void TBaseTreeNodeWub::SetLevel(Integer Value) {
  if (Value == level_) return;
  if (owner_) owner_->CheckLevel(Value + GetDepth());
  StoreLevel(Value);
}

void TBaseTreeNodeWub::StoreLevel(Integer Value) {
  level_ = Value;
  for (TBaseTreeNodeWub* child : items_) child->StoreLevel(Value + 1);
}

Integer TBaseTreeNodeWub::GetDepth() const {
  Integer depth = 0;
  for (const TBaseTreeNodeWub* child : items_) depth = std::max(depth, child->GetDepth() + 1);
  return depth;
}

void TBaseTreeNodeWub::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  VisibleChanged();
}

TBaseTreeNodeWub* TBaseTreeNodeWub::GetItem(Integer Index) const {
  return Index >= 0 && Index < GetCount() ? items_[size_t(Index)] : nullptr;
}

TBaseTreeNodeWub* TBaseTreeNodeWub::GetVisibleItem(Integer Index) const {
  if (Index < 0 || Index >= visibleCount_) return nullptr;
  return AllChildrenVisible() ? items_[size_t(Index)] : visibleItems_[size_t(Index)];
}

void TBaseTreeNodeWub::CheckSameOwner(TBaseTreeNodeWub* Node) const {
  if (Node->owner_ != owner_) throw Exception("TBaseTreeNodeWub.Add: Tree nodes can not has different Owners");
}

Integer TBaseTreeNodeWub::Add(TBaseTreeNodeWub* Node) {
  CheckSameOwner(Node);
  bool fast = AllChildrenVisible() && Node->visible_;
  items_.push_back(Node);
  Integer index = GetCount() - 1;
  if (fast) {
    ++visibleCount_;
    Node->visibleIndex_ = index;
  } else {
    BuildVisibleItems();
  }
  return index;
}

void TBaseTreeNodeWub::Insert(Integer Index, TBaseTreeNodeWub* Node) {
  CheckSameOwner(Node);
  if (Index < 0 || Index > GetCount()) ListError("index", Index);
  bool fast = AllChildrenVisible() && Node->visible_;
  items_.insert(items_.begin() + Index, Node);
  if (fast)
    ++visibleCount_;
  else
    BuildVisibleItems();
}

void TBaseTreeNodeWub::Delete(Integer Index) {
  if (Index < 0 || Index >= GetCount()) ListError("index", Index);
  bool fast = AllChildrenVisible();
  items_.erase(items_.begin() + Index);
  if (fast)
    --visibleCount_;
  else
    BuildVisibleItems();
}

void TBaseTreeNodeWub::ExchangeItems(Integer Index1, Integer Index2) {
  if (Index1 == Index2) return;
  if (!GetItem(Index1)) ListError("index", Index1);
  if (!GetItem(Index2)) ListError("index", Index2);
  std::swap(items_[size_t(Index1)], items_[size_t(Index2)]);
  items_[size_t(Index1)]->index_ = Index1;
  items_[size_t(Index2)]->index_ = Index2;
  if (!AllChildrenVisible()) BuildVisibleItems();
}

Integer TBaseTreeNodeWub::GetPosition() const {
  if (!parent_) return -1;
  const auto& siblings = parent_->items_;
  if (index_ >= 0 && index_ < parent_->GetCount() && siblings[size_t(index_)] == this) return index_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? -1 : Integer(it - siblings.begin());
}

void TBaseTreeNodeWub::SortChildren(const TCompareNodesWub& Compare, TObject* Object, NativeInt Param, bool Recurse) {
  if (items_.empty()) return;
  QuickSortRange(Compare, Object, Param, 0, GetCount() - 1);
  if (Recurse)
    for (TBaseTreeNodeWub* child : items_) child->SortChildren(Compare, Object, Param, true);
  if (!AllChildrenVisible()) BuildVisibleItems();
}

void TBaseTreeNodeWub::QuickSortRange(const TCompareNodesWub& Compare, TObject* Object, NativeInt Param, Integer Low,
                                      Integer High) {
  do {
    Integer i = Low, j = High;
    TBaseTreeNodeWub* pivot = items_[size_t((Low + High) / 2)];
    do {
      while (Compare(Object, items_[size_t(i)], pivot, Param) < 0) ++i;
      while (Compare(Object, items_[size_t(j)], pivot, Param) > 0) --j;
      if (i <= j) {
        ExchangeItems(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (Low < j) QuickSortRange(Compare, Object, Param, Low, j);
    Low = i;
  } while (Low < High);
}

bool TBaseTreeNodeWub::CanChangeExpanded() { return !owner_ || owner_->ExpandedChanging(this); }

void TBaseTreeNodeWub::ClearLists() {
  items_.clear();
  visibleItems_.clear();
  visibleCount_ = 0;
}

void TBaseTreeNodeWub::ChildVisibleChanged(TBaseTreeNodeWub*) { BuildVisibleItems(); }

void TBaseTreeNodeWub::ExpandedChanged() {
  if (owner_) owner_->ExpandedChanged(this);
}

void TBaseTreeNodeWub::VisibleChanged() {
  if (parent_) parent_->ChildVisibleChanged(this);
}

void TBaseTreeNodeWub::BuildVisibleItems() {
  visibleItems_.clear();
  for (TBaseTreeNodeWub* child : items_)
    if (child->visible_) {
      child->visibleIndex_ = Integer(visibleItems_.size());
      visibleItems_.push_back(child);
    }
  visibleCount_ = Integer(visibleItems_.size());
  if (!items_.empty()) hasChildren_ = visibleCount_ > 0;
}

// ---- The tree ------------------------------------------------------------------------------------

TTreeListWub::TTreeListWub(TClass NodeClass) : nodeClass_(NodeClass) {
  if (!nodeClass_ || !nodeClass_->InheritsFrom(TBaseTreeNodeWub::StaticClass()))
    throw EInvalidCast("Invalid class typecast");
  root_ = NewNode();
}

TTreeListWub::~TTreeListWub() { delete root_; }

TBaseTreeNodeWub* TTreeListWub::NewNode() {
  auto* node = static_cast<TBaseTreeNodeWub*>(nodeClass_->Create());
  node->owner_ = this;
  return node;
}

void TTreeListWub::CheckLevel(Integer Level) const {
  if (Level > maxLevel_) throw Exception("TBaseTreeNodeWub.SetLevel: Max level exceed - " + std::to_string(maxLevel_));
}

TBaseTreeNodeWub* TTreeListWub::CreateNode(const String& Text, NativeInt Data) {
  TBaseTreeNodeWub* node = NewNode();
  node->text_ = Text;
  node->data_ = Data;
  return node;
}

TBaseTreeNodeWub* TTreeListWub::AddChild(const String& Text, TBaseTreeNodeWub* Parent, NativeInt Data) {
  if (!Parent) Parent = root_;
  Parent->CheckSameOwner(root_);
  CheckLevel(Parent->level_ + 1);  // before anything is created or linked
  TBaseTreeNodeWub* node = CreateNode(Text, Data);
  node->parent_ = Parent;
  Parent->hasChildren_ = true;
  node->index_ = Parent->Add(node);
  node->level_ = Parent->level_ + 1;
  return node;
}

void TTreeListWub::DeleteChildren(TBaseTreeNodeWub* Node) {
  if (!Node) Node = root_;
  for (TBaseTreeNodeWub* child : Node->items_) delete child;
  Node->ClearLists();
}

void TTreeListWub::DeleteAll() { DeleteChildren(root_); }

void TTreeListWub::DeleteNode(TBaseTreeNodeWub* Node, bool ReIndex) {
  if (!Node) return;
  DeleteChildren(Node);
  if (Node == root_) return;
  DetachNode(Node, ReIndex);
  delete Node;
}

void TTreeListWub::DetachNode(TBaseTreeNodeWub* Node, bool ReIndex) {
  if (!Node || !Node->parent_) return;
  TBaseTreeNodeWub* parent = Node->parent_;
  parent->Delete(Node->GetPosition());  // by identity: an index that went stale must not pick a sibling
  parent->hasChildren_ = parent->GetCount() > 0;
  Node->parent_ = nullptr;
  Node->index_ = -1;
  if (ReIndex) this->ReIndex(parent, false);
}

void TTreeListWub::AttachNode(TBaseTreeNodeWub* Node, TBaseTreeNodeWub* Destination, bool ReIndex, Integer Mode) {
  if (!Node || Node == root_) return;
  if (!Destination) Destination = root_;
  Mode &= 0x7F;
  bool asChild = Mode == naAddChildWub || Mode == naAddChildFirstWub;
  if (Destination == root_ && !asChild) return;
  if (Mode > naInsertWub) return;
  // A destination outside the tree stands beside the top-level nodes: modes 0 and 1 add to the
  // root's children, and there is no place before it (mode 4).
  if (Mode == naInsertWub && !Destination->parent_) return;
  // Everything that can refuse is checked before the node leaves its old place.
  root_->CheckSameOwner(Node);
  for (TBaseTreeNodeWub* up = Destination; up; up = up->parent_)
    if (up == Node) throw Exception("Reference-loop found");
  TBaseTreeNodeWub* parent = asChild ? Destination : Destination->parent_ ? Destination->parent_ : root_;
  CheckLevel(parent->level_ + 1 + Node->GetDepth());
  DetachNode(Node, ReIndex);
  Node->parent_ = parent;
  parent->hasChildren_ = true;
  switch (Mode) {
    case naAddWub:
    case naAddChildWub: Node->index_ = parent->Add(Node); break;
    case naAddFirstWub:
    case naAddChildFirstWub:
      parent->Insert(0, Node);
      Node->index_ = 0;
      break;
    default: {  // naInsertWub
      Integer at = Destination->GetPosition();
      parent->Insert(at, Node);
      Node->index_ = at;
    }
  }
  Node->StoreLevel(parent->level_ + 1);
  if (ReIndex && Mode != naAddWub && Mode != naAddChildWub) this->ReIndex(parent, false);
}

void TTreeListWub::MoveNode(TBaseTreeNodeWub* Node, TBaseTreeNodeWub* Destination, bool ReIndex, Integer Mode) {
  AttachNode(Node, Destination, ReIndex, Mode);
}

TBaseTreeNodeWub* TTreeListWub::GetFirstChild(TBaseTreeNodeWub* Node) const {
  return Node ? Node->GetItem(0) : nullptr;
}

TBaseTreeNodeWub* TTreeListWub::GetLastChild(TBaseTreeNodeWub* Node) const {
  return Node ? Node->GetItem(Node->GetCount() - 1) : nullptr;
}

TBaseTreeNodeWub* TTreeListWub::GetPrevSibling(TBaseTreeNodeWub* Node) const {
  if (!Node || !Node->parent_) return nullptr;
  return Node->parent_->GetItem(Node->GetPosition() - 1);
}

TBaseTreeNodeWub* TTreeListWub::GetNextSibling(TBaseTreeNodeWub* Node) const {
  if (!Node || !Node->parent_) return nullptr;
  return Node->parent_->GetItem(Node->GetPosition() + 1);
}

TBaseTreeNodeWub* TTreeListWub::GetLastDescendant(TBaseTreeNodeWub* Node) const {
  TBaseTreeNodeWub* last = GetLastChild(Node ? Node : root_);
  while (last && last->GetCount() > 0) last = GetLastChild(last);
  return last;
}

bool TTreeListWub::HasChildNodes(TBaseTreeNodeWub* Node) const { return (Node ? Node : root_)->GetCount() > 0; }

TBaseTreeNodeWub* TTreeListWub::GetNext(TBaseTreeNodeWub* Node) const {
  if (!Node || Node == root_) return Node;
  if (Node->GetCount() > 0) return Node->GetItem(0);
  for (TBaseTreeNodeWub* up = Node; up && up != root_; up = up->parent_)
    if (TBaseTreeNodeWub* next = GetNextSibling(up)) return next;
  return nullptr;
}

TBaseTreeNodeWub* TTreeListWub::GetPrevious(TBaseTreeNodeWub* Node) const {
  if (!Node || Node == root_) return Node;
  if (TBaseTreeNodeWub* prev = GetPrevSibling(Node)) {
    TBaseTreeNodeWub* last = GetLastDescendant(prev);
    return last ? last : prev;
  }
  return Node->parent_ == root_ ? nullptr : Node->parent_;
}

TBaseTreeNodeWub* TTreeListWub::GetFirstVisible() const {
  for (TBaseTreeNodeWub* node : root_->items_)
    if (node->visible_) return node;
  return nullptr;
}

bool TTreeListWub::IsNodeShown(TBaseTreeNodeWub* Node, bool ExpandedOnly) const {
  if (!Node || Node == root_) return false;
  for (TBaseTreeNodeWub* up = Node->parent_; up != root_; up = up->parent_)
    if (!up || !up->visible_ || (ExpandedOnly && !up->expanded_)) return false;
  return true;
}

TBaseTreeNodeWub* TTreeListWub::NearestShownAncestor(TBaseTreeNodeWub* Node, bool ExpandedOnly) const {
  while (Node && Node != root_) {
    Node = Node->parent_;
    if (ExpandedOnly)
      while (Node && Node != root_ && !Node->expanded_) Node = Node->parent_;
    if (Node && Node != root_ && Node->visible_ && IsNodeShown(Node, ExpandedOnly)) return Node;
  }
  return root_;
}

TBaseTreeNodeWub* TTreeListWub::GetNextVisible(TBaseTreeNodeWub* Node, bool ExpandedOnly) const {
  if (!Node || Node == root_) return nullptr;
  if (!Node->visible_ || !IsNodeShown(Node, ExpandedOnly)) {
    Node = NearestShownAncestor(Node, ExpandedOnly);
    if (Node == root_) return nullptr;
  }
  TBaseTreeNodeWub* from = Node;
  if (Node->GetCount() > 0 && (Node->expanded_ || !ExpandedOnly)) {
    from = Node->GetItem(0);
    if (from->visible_) return from;
  }
  for (TBaseTreeNodeWub* up = from; up && up != root_; up = up->parent_)
    for (TBaseTreeNodeWub* next = GetNextSibling(up); next; next = GetNextSibling(next))
      if (next->visible_) return next;
  return nullptr;
}

void TTreeListWub::ReIndex(TBaseTreeNodeWub* Node, bool Recurse) {
  if (!Node) Node = root_;
  Node->visibleItems_.clear();
  for (Integer i = 0; i < Node->GetCount(); ++i) {
    TBaseTreeNodeWub* child = Node->items_[size_t(i)];
    child->index_ = i;
    if (Recurse) ReIndex(child, true);
  }
  Node->BuildVisibleItems();
}

void TTreeListWub::SortTree(const TCompareNodesWub& Compare, TObject* Object, NativeInt Param, bool Recurse) {
  root_->SortChildren(Compare, Object, Param, Recurse);
}

bool TTreeListWub::ExpandedChanging(TBaseTreeNodeWub* Node) {
  bool allow = true;
  if (onExpandedChanging_) onExpandedChanging_(Node, allow);
  return allow;
}

void TTreeListWub::ExpandedChanged(TBaseTreeNodeWub* Node) {
  if (onExpandedChanged_) onExpandedChanged_(Node);
}
