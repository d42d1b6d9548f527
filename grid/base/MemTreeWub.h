#pragma once
// A generic in-memory tree: TTreeListWub owns a root node and creates nodes of a configurable
// node class derived from TBaseTreeNodeWub. Each node keeps its children in order, a list of its
// visible children (consulted only while some child is hidden), its level, its index among its
// parent's children, and expanded and visible flags. The data grid's grouping tree derives from
// both classes and walks the tree in visible order. No user interface of its own.
//
// Every operation that can fail checks first and raises before it changes anything, so a failed
// call leaves the tree as it was.

#include <functional>
#include <vector>

#include "platform/rtl/Events.h"
#include "platform/rtl/Object.h"

class TTreeListWub;
class TBaseTreeNodeWub;

// <0, 0, >0 for two nodes; Object and Param are the sort's own arguments.
using TCompareNodesWub =
    std::function<Integer(TObject* Object, TBaseTreeNodeWub* Node1, TBaseTreeNodeWub* Node2, NativeInt Param)>;
using TTreeNodeNotifyEventWub = TEvent<void(TBaseTreeNodeWub* Node)>;
using TTreeNodeAllowEventWub = TEvent<void(TBaseTreeNodeWub* Node, bool& Allow)>;

// Where AttachNode and MoveNode put a node (only the low 7 bits count).
inline constexpr Integer naAddWub = 0;            // last child of the destination's parent
inline constexpr Integer naAddFirstWub = 1;       // first child of the destination's parent
inline constexpr Integer naAddChildWub = 2;       // last child of the destination
inline constexpr Integer naAddChildFirstWub = 3;  // first child of the destination
inline constexpr Integer naInsertWub = 4;         // before the destination

class TBaseTreeNodeWub : public TObject {
  VCL_DECLARE_CLASS(TBaseTreeNodeWub, TObject)
public:
  TBaseTreeNodeWub() = default;
  // Frees every child (and so the whole subtree); does not detach the node from its parent.
  ~TBaseTreeNodeWub() override;

  TTreeListWub* GetOwner() const { return owner_; }
  const String& GetText() const { return text_; }
  void SetText(const String& Value) { text_ = Value; }
  NativeInt GetData() const { return data_; }
  void SetData(NativeInt Value) { data_ = Value; }
  bool GetExpanded() const { return expanded_; }
  // Stores a different value when the tree agrees (ExpandedChanging) and reports it.
  void SetExpanded(bool Value);
  bool GetHasChildren() const { return hasChildren_; }
  void SetHasChildren(bool Value) { hasChildren_ = Value; }
  // Position among the parent's children; -1 for a node not attached.
  Integer GetIndex() const { return index_; }
  Integer GetLevel() const { return level_; }
  // Sets the level and every descendant's below it; a level above the tree's MaxLevel anywhere in
  // the subtree raises "TBaseTreeNodeWub.SetLevel: Max level exceed - <max>" and changes nothing.
  void SetLevel(Integer Value);
  TBaseTreeNodeWub* GetParent() const { return parent_; }
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  Integer GetVisibleIndex() const { return visibleIndex_; }

  Integer GetCount() const { return static_cast<Integer>(items_.size()); }
  // nullptr outside 0 .. count - 1.
  virtual TBaseTreeNodeWub* GetItem(Integer Index) const;
  Integer GetVisibleItemsCount() const { return visibleCount_; }
  TBaseTreeNodeWub* GetVisibleItem(Integer Index) const;

  // Appends or inserts a node of the same tree ("TBaseTreeNodeWub.Add: Tree nodes can not has
  // different Owners" otherwise); answers its position. Following indexes are not renumbered.
  Integer Add(TBaseTreeNodeWub* Node);
  void Insert(Integer Index, TBaseTreeNodeWub* Node);
  // Removes the child at Index from the lists without freeing it.
  void Delete(Integer Index);
  void ExchangeItems(Integer Index1, Integer Index2);
  void SortChildren(const TCompareNodesWub& Compare, TObject* Object, NativeInt Param, bool Recurse);

protected:
  virtual bool CanChangeExpanded();
  virtual void ClearLists();
  virtual void ChildVisibleChanged(TBaseTreeNodeWub* Child);
  virtual void ExpandedChanged();
  virtual void VisibleChanged();
  virtual void BuildVisibleItems();

private:
  friend class TTreeListWub;
  void CheckSameOwner(TBaseTreeNodeWub* Node) const;
  bool AllChildrenVisible() const { return visibleCount_ == GetCount(); }
  // The node's true position in its parent (its index, unless that went stale).
  Integer GetPosition() const;
  // Levels below this node, 0 without children.
  Integer GetDepth() const;
  void StoreLevel(Integer Value);
  void QuickSortRange(const TCompareNodesWub& Compare, TObject* Object, NativeInt Param, Integer Low, Integer High);

  TTreeListWub* owner_ = nullptr;
  String text_;
  NativeInt data_ = 0;
  bool expanded_ = false;
  bool hasChildren_ = false;
  Integer index_ = -1;
  std::vector<TBaseTreeNodeWub*> items_;
  std::vector<TBaseTreeNodeWub*> visibleItems_;
  Integer level_ = 0;
  TBaseTreeNodeWub* parent_ = nullptr;
  bool visible_ = true;
  Integer visibleCount_ = 0;
  Integer visibleIndex_ = 0;
};

class TTreeListWub : public TObject {
  VCL_DECLARE_CLASS(TTreeListWub, TObject)
public:
  // NodeClass: TBaseTreeNodeWub or a descendant constructible without arguments.
  explicit TTreeListWub(TClass NodeClass);
  ~TTreeListWub() override;

  TClass GetNodeClass() const { return nodeClass_; }
  TBaseTreeNodeWub* GetRoot() const { return root_; }
  Integer GetMaxLevel() const { return maxLevel_; }
  void SetMaxLevel(Integer Value) { maxLevel_ = Value; }
  TTreeNodeNotifyEventWub GetOnExpandedChanged() const { return onExpandedChanged_; }
  void SetOnExpandedChanged(const TTreeNodeNotifyEventWub& Value) { onExpandedChanged_ = Value; }
  TTreeNodeAllowEventWub GetOnExpandedChanging() const { return onExpandedChanging_; }
  void SetOnExpandedChanging(const TTreeNodeAllowEventWub& Value) { onExpandedChanging_ = Value; }

  // A node of this tree attached nowhere (level 0, index -1); the caller owns it until attached.
  TBaseTreeNodeWub* CreateNode(const String& Text, NativeInt Data);
  // A new last child of Parent (nullptr: the root).
  TBaseTreeNodeWub* AddChild(const String& Text, TBaseTreeNodeWub* Parent, NativeInt Data);
  void DeleteChildren(TBaseTreeNodeWub* Node);
  void DeleteAll();
  // Frees the node with its subtree after detaching it; for the root only its children go.
  void DeleteNode(TBaseTreeNodeWub* Node, bool ReIndex);
  void DetachNode(TBaseTreeNodeWub* Node, bool ReIndex);
  // Puts a node (detached first when it is attached) where Mode says relative to Destination
  // (nullptr: the root). Refuses a place below the node itself ("Reference-loop found").
  void AttachNode(TBaseTreeNodeWub* Node, TBaseTreeNodeWub* Destination, bool ReIndex, Integer Mode);
  virtual void MoveNode(TBaseTreeNodeWub* Node, TBaseTreeNodeWub* Destination, bool ReIndex, Integer Mode);

  TBaseTreeNodeWub* GetFirstChild(TBaseTreeNodeWub* Node) const;
  TBaseTreeNodeWub* GetLastChild(TBaseTreeNodeWub* Node) const;
  TBaseTreeNodeWub* GetPrevSibling(TBaseTreeNodeWub* Node) const;
  TBaseTreeNodeWub* GetNextSibling(TBaseTreeNodeWub* Node) const;
  TBaseTreeNodeWub* GetFirst() const { return GetFirstChild(root_); }
  TBaseTreeNodeWub* GetLastDescendant(TBaseTreeNodeWub* Node) const;
  bool HasChildNodes(TBaseTreeNodeWub* Node) const;
  // Depth-first order, parents before their children.
  TBaseTreeNodeWub* GetNext(TBaseTreeNodeWub* Node) const;
  TBaseTreeNodeWub* GetPrevious(TBaseTreeNodeWub* Node) const;
  // Visible order: hidden nodes are skipped with their subtrees; with ExpandedOnly collapsed
  // nodes' children are skipped too.
  TBaseTreeNodeWub* GetFirstVisible() const;
  bool IsNodeShown(TBaseTreeNodeWub* Node, bool ExpandedOnly) const;
  TBaseTreeNodeWub* GetNextVisible(TBaseTreeNodeWub* Node, bool ExpandedOnly) const;

  // Numbers the node's (the root's for nullptr) children 0, 1, ... and rebuilds its visible list.
  void ReIndex(TBaseTreeNodeWub* Node, bool Recurse);
  virtual void SortTree(const TCompareNodesWub& Compare, TObject* Object, NativeInt Param, bool Recurse);

protected:
  virtual bool ExpandedChanging(TBaseTreeNodeWub* Node);
  virtual void ExpandedChanged(TBaseTreeNodeWub* Node);

private:
  TTreeNodeNotifyEventWub onExpandedChanged_;
  TTreeNodeAllowEventWub onExpandedChanging_;
  friend class TBaseTreeNodeWub;
  TBaseTreeNodeWub* NewNode();
  TBaseTreeNodeWub* NearestShownAncestor(TBaseTreeNodeWub* Node, bool ExpandedOnly) const;
  void CheckLevel(Integer Level) const;

  TClass nodeClass_;
  Integer maxLevel_ = 1000;
  TBaseTreeNodeWub* root_ = nullptr;
};
