// The tree view: TTreeNodes holds the nodes as a tree of its own (so nodes exist without a window
// and survive RecreateWnd); the window mirrors it, each item carrying its TTreeNode* as lParam.

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TTreeNode)
VCL_IMPLEMENT_CLASS(TTreeNodes)
VCL_IMPLEMENT_CLASS(TCustomTreeView)
VCL_IMPLEMENT_MESSAGES(TCustomTreeView)
VCL_IMPLEMENT_CLASS(TTreeView)

namespace {
[[noreturn]] void IndexError(Integer Index) {
  throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}
UINT StateMask(Integer StateIndex) {
  return INDEXTOSTATEIMAGEMASK(StateIndex >= 0 && StateIndex < 15 ? UINT(StateIndex + 1) : 0);
}
}  // namespace

namespace {
// One more for the scope (the window echoes what the program does; the echoes are ignored while
// the count is above zero).
[[nodiscard]] auto CountWhileRunning(Integer& Counter) { return SaveAndRestore(Counter, Counter + 1); }
}  // namespace

// ==== TTreeNode ===================================================================================
TTreeNode::TTreeNode(TTreeNodes* AOwner) : owner_(AOwner) {}
TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::GetTreeView() const { return owner_->owner_; }

void TTreeNode::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TTreeNode*>(Source);
  if (!s) return TPersistent::Assign(Source);
  SetText(s->text_);
  data_ = s->data_;
  imageIndex_ = s->imageIndex_;
  selectedIndex_ = s->selectedIndex_;
  SetStateIndex(s->stateIndex_);
  SetHasChildren(s->hasChildren_);
}

void TTreeNode::SetText(const String& Value) {
  if (Value == text_) return;
  text_ = Value;
  TCustomTreeView* tree = GetTreeView();
  if (handle_) {
    TVITEM item;
    item.mask = TVIF_TEXT;
    item.hItem = handle_;
    item.pszText = text_.data();
    SendMessage(tree->GetHandle(), TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
  if (tree->IsKeptSorted())
    owner_->SortSiblings(
        parent_, [tree](TTreeNode* a, TTreeNode* b) { return tree->CompareNodes(a, b) < 0; }, false);
}

void TTreeNode::SetImageIndex(TImageIndex Value) {
  imageIndex_ = Value;
  GetTreeView()->Invalidate();
}

void TTreeNode::SetSelectedIndex(TImageIndex Value) {
  selectedIndex_ = Value;
  GetTreeView()->Invalidate();
}

void TTreeNode::SetStateIndex(Integer Value) {
  stateIndex_ = Value;
  if (!handle_) return;
  TVITEM item;
  item.mask = TVIF_STATE;
  item.hItem = handle_;
  item.state = StateMask(Value);
  item.stateMask = TVIS_STATEIMAGEMASK;
  SendMessage(GetTreeView()->GetHandle(), TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
}

void TTreeNode::SetHasChildren(bool Value) {
  hasChildren_ = Value;
  GetTreeView()->Invalidate();
}

void TTreeNode::SetExpanded(bool Value) {
  if (Value)
    Expand(false);
  else
    Collapse(false);
}

bool TTreeNode::GetSelected() const { return GetTreeView()->selected_ == this; }

void TTreeNode::SetSelected(bool Value) {
  if (Value)
    GetTreeView()->SetSelected(this);
  else if (GetSelected())
    GetTreeView()->SetSelected(nullptr);
}

TTreeNode* TTreeNode::GetItem(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  return children_[size_t(Index)];
}

Integer TTreeNode::GetIndex() const {
  const auto& s = parent_ ? parent_->children_ : owner_->roots_;
  return Integer(std::find(s.begin(), s.end(), this) - s.begin());
}

Integer TTreeNode::GetLevel() const {
  Integer level = 0;
  for (TTreeNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

Integer TTreeNode::GetAbsoluteIndex() const {
  Integer index = 0;
  for (TTreeNode* n = GetPrev(); n; n = n->GetPrev()) ++index;
  return index;
}

bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = parent_; p; p = p->parent_)
    if (!p->expanded_) return false;
  return true;
}

bool TTreeNode::HasAsParent(const TTreeNode* Value) const {
  for (TTreeNode* p = parent_; p; p = p->parent_)
    if (p == Value) return true;
  return false;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& s = parent_ ? parent_->children_ : owner_->roots_;
  size_t i = size_t(GetIndex()) + 1;
  return i < s.size() ? s[i] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const auto& s = parent_ ? parent_->children_ : owner_->roots_;
  Integer i = GetIndex();
  return i > 0 ? s[size_t(i - 1)] : nullptr;
}

// The next sibling of this node or of its nearest ancestor that has one.
static TTreeNode* NextAfterSubtree(const TTreeNode* n) {
  for (; n; n = n->GetParent())
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
  if (!children_.empty()) return children_.front();
  return NextAfterSubtree(this);
}

TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* n = GetPrevSibling();
  if (!n) return parent_;
  while (!n->children_.empty()) n = n->children_.back();
  return n;
}

TTreeNode* TTreeNode::GetNextVisible() const {
  if (!IsVisible()) return nullptr;
  if (expanded_ && !children_.empty()) return children_.front();
  return NextAfterSubtree(this);
}

TTreeNode* TTreeNode::GetPrevVisible() const {
  if (!IsVisible()) return nullptr;
  TTreeNode* n = GetPrevSibling();
  if (!n) return parent_;
  while (n->expanded_ && !n->children_.empty()) n = n->children_.back();
  return n;
}

// Expanding or collapsing by the program asks the tree's events itself, whatever the window does.
void TTreeNode::Expand(bool Recurse) {
  TCustomTreeView* tree = GetTreeView();
  if (!expanded_ && GetHasChildren() && tree->CanExpand(this)) {
    expanded_ = true;
    if (handle_) {
      auto manual = CountWhileRunning(tree->manualExpand_);
      SendMessage(tree->GetHandle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(handle_));
    }
    tree->Expand(this);
  }
  if (Recurse)
    for (TTreeNode* c : std::vector<TTreeNode*>(children_)) c->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
  TCustomTreeView* tree = GetTreeView();
  if (expanded_ && tree->CanCollapse(this)) {
    expanded_ = false;
    if (handle_) {
      auto manual = CountWhileRunning(tree->manualExpand_);
      SendMessage(tree->GetHandle(), TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(handle_));
    }
    tree->Collapse(this);
  }
  if (Recurse)
    for (TTreeNode* c : std::vector<TTreeNode*>(children_)) c->Collapse(true);
}

void TTreeNode::MakeVisible() {
  for (TTreeNode* p = parent_; p; p = p->parent_) p->Expand(false);
  if (handle_) SendMessage(GetTreeView()->GetHandle(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(handle_));
}

bool TTreeNode::EditText() {
  if (!handle_) return false;
  return SendMessage(GetTreeView()->GetHandle(), TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(handle_)) != 0;
}

void TTreeNode::EndEdit(bool Cancel) {
  if (handle_) SendMessage(GetTreeView()->GetHandle(), TVM_ENDEDITLABELNOW, Cancel, 0);
}

void TTreeNode::Delete() { owner_->Delete(this); }

void TTreeNode::DeleteChildren() {
  while (!children_.empty()) owner_->Delete(children_.back());
}

void TTreeNode::MoveTo(TTreeNode* Destination, TNodeAttachMode Mode) {
  if (Destination == this || (Destination && Destination->HasAsParent(this)))
    throw EInvalidOperation("Cannot move node '" + text_ + "' into itself or one of its children");
  TCustomTreeView* tree = GetTreeView();
  TTreeNode* selected = tree->selected_;
  bool reselect = selected && (selected == this || selected->HasAsParent(this));
  owner_->RemoveFromWindow(this);
  owner_->Detach(this);
  owner_->Attach(this, Destination, Mode);
  if (reselect && selected->handle_) {
    auto sync = CountWhileRunning(tree->syncing_);
    SendMessage(tree->GetHandle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected->handle_));
  }
}

TRect TTreeNode::DisplayRect(bool TextOnly) const {
  RECT r{};
  if (!handle_) return r;
  // The item goes in as the rectangle's first bytes, as the message wants it (a rectangle is
  // plain bytes: trivially copyable).
  static_assert(std::is_trivially_copyable_v<RECT>);
  HTREEITEM h = handle_;
  std::memcpy(static_cast<void*>(&r), &h, sizeof h);
  if (!SendMessage(GetTreeView()->GetHandle(), TVM_GETITEMRECT, TextOnly, reinterpret_cast<LPARAM>(&r))) return TRect{};
  return r;
}

bool TTreeNode::AlphaSort(bool ARecurse) {
  TCustomTreeView* tree = GetTreeView();
  owner_->SortSiblings(
      this, [tree](TTreeNode* a, TTreeNode* b) { return tree->CompareNodes(a, b) < 0; }, ARecurse);
  return true;
}

// ==== TTreeNodes ==================================================================================
TTreeNodes::TTreeNodes(TCustomTreeView* AOwner) : owner_(AOwner) {}

// The nodes go without events: the tree view is being destroyed.
TTreeNodes::~TTreeNodes() {
  for (TTreeNode* n : roots_) Destroy(n);
}

void TTreeNodes::Destroy(TTreeNode* Node) {
  for (TTreeNode* c : Node->children_) Destroy(c);
  delete Node;
}

TPersistent* TTreeNodes::GetOwner() const { return owner_; }

std::vector<TTreeNode*>& TTreeNodes::SiblingsOf(TTreeNode* Parent) { return Parent ? Parent->children_ : roots_; }

void TTreeNodes::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TTreeNodes*>(Source);
  if (!s) return TPersistent::Assign(Source);
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  Clear();
  std::function<void(TTreeNode*, TTreeNode*)> copy = [&](TTreeNode* from, TTreeNode* parent) {
    TTreeNode* n = AddChildObject(parent, from->text_, from->data_);
    n->Assign(from);
    for (TTreeNode* c : from->children_) copy(c, n);
  };
  for (TTreeNode* r : s->roots_) copy(r, nullptr);
}

TTreeNode* TTreeNodes::GetItem(Integer Index) const {
  if (Index < 0 || Index >= count_) IndexError(Index);
  TTreeNode* n = GetFirstNode();
  for (Integer i = 0; i < Index; ++i) n = n->GetNext();
  return n;
}

TTreeNode* TTreeNodes::GetNode(HTREEITEM ItemId) const {
  if (!ItemId || !owner_->HandleAllocated()) return nullptr;
  TVITEM item;
  item.mask = TVIF_PARAM;
  item.hItem = ItemId;
  if (!SendMessage(owner_->GetHandle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  return reinterpret_cast<TTreeNode*>(item.lParam);
}

TTreeNode* TTreeNodes::NewNode(const String& S, void* Ptr) {
  auto* n = new TTreeNode(this);
  n->text_ = S;
  n->data_ = Ptr;
  ++count_;
  return n;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const String& S, void* Ptr) {
  return Attach(NewNode(S, Ptr), Sibling, naAdd);
}

TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* Sibling, const String& S, void* Ptr) {
  return Attach(NewNode(S, Ptr), Sibling, naAddFirst);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const String& S, void* Ptr) {
  return Attach(NewNode(S, Ptr), Parent, naAddChild);
}

TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* Parent, const String& S, void* Ptr) {
  return Attach(NewNode(S, Ptr), Parent, naAddChildFirst);
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const String& S, void* Ptr) {
  return Attach(NewNode(S, Ptr), Sibling, naInsert);
}

// Puts a detached node (with its children) at the place Mode names relative to Relative, or where
// the tree's sorting puts it, and gives it to the window.
TTreeNode* TTreeNodes::Attach(TTreeNode* Node, TTreeNode* Relative, TNodeAttachMode Mode) {
  bool child = Mode == naAddChild || Mode == naAddChildFirst;
  TTreeNode* parent = child ? Relative : Relative ? Relative->parent_ : nullptr;
  auto& siblings = SiblingsOf(parent);
  size_t at = siblings.size();
  if (Mode == naAddFirst || Mode == naAddChildFirst)
    at = 0;
  else if (Mode == naInsert && Relative)
    at = size_t(Relative->GetIndex());
  if (owner_->IsKeptSorted()) {
    auto after = std::upper_bound(siblings.begin(), siblings.end(), Node,
                                  [this](TTreeNode* a, TTreeNode* b) { return owner_->CompareNodes(a, b) < 0; });
    at = size_t(after - siblings.begin());
  }
  Node->parent_ = parent;
  siblings.insert(siblings.begin() + long(at), Node);
  InsertIntoWindow(Node);
  return Node;
}

void TTreeNodes::Detach(TTreeNode* Node) {
  auto& siblings = SiblingsOf(Node->parent_);
  siblings.erase(std::find(siblings.begin(), siblings.end(), Node));
  Node->parent_ = nullptr;
}

void TTreeNodes::InsertIntoWindow(TTreeNode* Node) {
  if (!owner_->HandleAllocated()) return;
  auto sync = CountWhileRunning(owner_->syncing_);
  TVINSERTSTRUCT is;
  is.hParent = Node->parent_ ? Node->parent_->handle_ : TVI_ROOT;
  TTreeNode* prev = Node->GetPrevSibling();
  is.hInsertAfter = prev ? prev->handle_ : TVI_FIRST;
  is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
  is.item.pszText = Node->text_.data();
  is.item.iImage = I_IMAGECALLBACK;
  is.item.iSelectedImage = I_IMAGECALLBACK;
  is.item.cChildren = I_CHILDRENCALLBACK;
  is.item.lParam = reinterpret_cast<LPARAM>(Node);
  is.item.state = StateMask(Node->stateIndex_);
  is.item.stateMask = TVIS_STATEIMAGEMASK;
  HWND h = owner_->GetHandle();
  Node->handle_ = reinterpret_cast<HTREEITEM>(SendMessage(h, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
  for (TTreeNode* c : Node->children_) InsertIntoWindow(c);
  if (Node->expanded_) {
    auto manual = CountWhileRunning(owner_->manualExpand_);
    SendMessage(h, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Node->handle_));
  }
}

void TTreeNodes::RemoveFromWindow(TTreeNode* Node) {
  if (!Node->handle_ || !owner_->HandleAllocated()) return;
  auto sync = CountWhileRunning(owner_->syncing_);
  SendMessage(owner_->GetHandle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Node->handle_));
  ForgetHandles(Node);
}

void TTreeNodes::ForgetHandles(TTreeNode* Node) {
  Node->handle_ = nullptr;
  for (TTreeNode* c : Node->children_) ForgetHandles(c);
}

// Children go first; each node is announced (OnDeletion) while it is still whole.
void TTreeNodes::Delete(TTreeNode* Node) {
  if (!Node || Node->deleting_) return;
  Node->deleting_ = true;
  while (!Node->children_.empty()) Delete(Node->children_.back());
  owner_->Delete(Node);
  if (owner_->selected_ == Node) owner_->selected_ = nullptr;
  if (owner_->dropTarget_ == Node) owner_->dropTarget_ = nullptr;
  RemoveFromWindow(Node);
  Detach(Node);
  --count_;
  delete Node;
}

void TTreeNodes::Clear() {
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  while (!roots_.empty()) Delete(roots_.back());
}

void TTreeNodes::BeginUpdate() {
  if (updateCount_++ == 0 && owner_->HandleAllocated()) SendMessage(owner_->GetHandle(), WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate() {
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0 && owner_->HandleAllocated()) {
    SendMessage(owner_->GetHandle(), WM_SETREDRAW, TRUE, 0);
    owner_->Invalidate();
  }
}

void TTreeNodes::SortSiblings(TTreeNode* Parent, const std::function<bool(TTreeNode*, TTreeNode*)>& Less,
                              bool Recurse) {
  auto& siblings = SiblingsOf(Parent);
  std::stable_sort(siblings.begin(), siblings.end(), Less);
  ReorderWindow(Parent);
  if (Recurse)
    for (TTreeNode* c : siblings) SortSiblings(c, Less, true);
}

// The window's items of Parent take the order of the nodes.
void TTreeNodes::ReorderWindow(TTreeNode* Parent) {
  if (!owner_->HandleAllocated() || (Parent && !Parent->handle_)) return;
  TVSORTCB sort;
  sort.hParent = Parent ? Parent->handle_ : TVI_ROOT;
  sort.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM) {
    return reinterpret_cast<TTreeNode*>(a)->GetIndex() - reinterpret_cast<TTreeNode*>(b)->GetIndex();
  };
  SendMessage(owner_->GetHandle(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

// ==== TCustomTreeView =============================================================================
void TCustomTreeView::DescribeMessages(TMessageMapBuilder<TCustomTreeView>& M) {
  M.On<&TCustomTreeView::CNNotify>(CN_NOTIFY);
}

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner),
      items_(std::make_unique<TTreeNodes>(this)),
      images_(this, [this] { ApplyImageLists(); }),
      stateImages_(this, [this] { ApplyImageLists(); }) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomTreeView::~TCustomTreeView() = default;

void TCustomTreeView::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_TREEVIEW);
  DWORD s = 0;
  if (showButtons_) s |= TVS_HASBUTTONS;
  if (showLines_) s |= TVS_HASLINES;
  if (showRoot_) s |= TVS_LINESATROOT;
  if (!readOnly_) s |= TVS_EDITLABELS;
  if (!hideSelection_) s |= TVS_SHOWSELALWAYS;
  if (rowSelect_) s |= TVS_FULLROWSELECT;
  if (hotTrack_) s |= TVS_TRACKSELECT;
  if (!toolTips_) s |= TVS_NOTOOLTIPS;
  if (autoExpand_) s |= TVS_SINGLEEXPAND;
  Params.Style |= s;
  if (borderStyle_ == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

void TCustomTreeView::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessage(handle_, TVM_SETINDENT, WPARAM(indent_), 0);
  ApplyImageLists();
  for (TTreeNode* n : items_->roots_) items_->InsertIntoWindow(n);
  if (selected_) {
    auto sync = CountWhileRunning(syncing_);
    SendMessage(handle_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected_->handle_));
  }
}

void TCustomTreeView::DestroyWnd() {
  TWinControl::DestroyWnd();
  for (TTreeNode* n : items_->roots_) items_->ForgetHandles(n);
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove) images_.Removed(AComponent) || stateImages_.Removed(AComponent);
}

void TCustomTreeView::ApplyImageLists() {
  if (!HandleAllocated()) return;
  SendMessage(handle_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_.Get()));
  SendMessage(handle_, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(stateImages_.Get()));
  Invalidate();
}

void TCustomTreeView::SetStyleFlag(bool& Flag, bool Value) {
  if (Flag == Value) return;
  Flag = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomTreeView::SetBorderStyle(TBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomTreeView::SetIndent(Integer Value) {
  if (Value == indent_) return;
  indent_ = Value;
  if (HandleAllocated()) SendMessage(handle_, TVM_SETINDENT, WPARAM(Value), 0);
}

void TCustomTreeView::SetSortType(TSortType Value) {
  if (Value == sortType_) return;
  sortType_ = Value;
  if (IsKeptSorted()) AlphaSort(true);
}

void TCustomTreeView::SetSelected(TTreeNode* Value) {
  if (HandleAllocated()) {
    HTREEITEM h = Value ? Value->handle_ : nullptr;
    SendMessage(handle_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(h));
    return;
  }
  if (Value != selected_ && CanChange(Value)) NodeSelected(Value);
}

void TCustomTreeView::NodeSelected(TTreeNode* Node) {
  selected_ = Node;
  Change(Node);
}

TTreeNode* TCustomTreeView::GetTopItem() {
  if (!HandleAllocated()) return items_->GetFirstNode();
  return items_->GetNode(reinterpret_cast<HTREEITEM>(SendMessage(handle_, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
}

void TCustomTreeView::SetTopItem(TTreeNode* Value) {
  if (Value && Value->handle_)
    SendMessage(handle_, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(Value->handle_));
}

void TCustomTreeView::SetDropTarget(TTreeNode* Value) {
  dropTarget_ = Value;
  if (HandleAllocated())
    SendMessage(handle_, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(Value ? Value->handle_ : nullptr));
}

bool TCustomTreeView::GetIsEditing() const {
  return HandleAllocated() && SendMessage(handle_, TVM_GETEDITCONTROL, 0, 0) != 0;
}

bool TCustomTreeView::AlphaSort(bool ARecurse) {
  items_->SortSiblings(
      nullptr, [this](TTreeNode* a, TTreeNode* b) { return CompareNodes(a, b) < 0; }, ARecurse);
  return true;
}

bool TCustomTreeView::CustomSort(const TTVCompare& SortProc, LPARAM Data, bool ARecurse) {
  if (!SortProc) return AlphaSort(ARecurse);
  items_->SortSiblings(
      nullptr, [&](TTreeNode* a, TTreeNode* b) { return SortProc(a, b, Data) < 0; }, ARecurse);
  return true;
}

void TCustomTreeView::FullExpand() {
  for (TTreeNode* n : std::vector<TTreeNode*>(items_->roots_)) n->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (TTreeNode* n : std::vector<TTreeNode*>(items_->roots_)) n->Collapse(true);
}

TTreeNode* TCustomTreeView::GetNodeAt(Integer X, Integer Y) {
  if (!HandleAllocated()) return nullptr;
  TVHITTESTINFO info;
  info.pt = POINT{X, Y};
  return items_->GetNode(
      reinterpret_cast<HTREEITEM>(SendMessage(handle_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info))));
}

THitTests TCustomTreeView::GetHitTestInfoAt(Integer X, Integer Y) {
  THitTests result;
  if (!HandleAllocated()) return result;
  TVHITTESTINFO info;
  info.pt = POINT{X, Y};
  SendMessage(handle_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  static constexpr std::pair<UINT, THitTest> Map[] = {
      {TVHT_ABOVE, htAbove},           {TVHT_BELOW, htBelow},         {TVHT_NOWHERE, htNowhere},
      {TVHT_ONITEMBUTTON, htOnButton}, {TVHT_ONITEMICON, htOnIcon},   {TVHT_ONITEMINDENT, htOnIndent},
      {TVHT_ONITEMLABEL, htOnLabel},   {TVHT_ONITEMRIGHT, htOnRight}, {TVHT_ONITEMSTATEICON, htOnStateIcon},
      {TVHT_TOLEFT, htToLeft},         {TVHT_TORIGHT, htToRight},     {TVHT_ONITEM, htOnItem}};
  for (auto [flag, hit] : Map)
    if (info.flags & flag) result << hit;
  return result;
}

bool TCustomTreeView::CanChange(TTreeNode* Node) {
  bool allow = true;
  if (onChanging_) onChanging_(this, Node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* Node) {
  if (onChange_) onChange_(this, Node);
}

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
  bool allow = true;
  if (onExpanding_) onExpanding_(this, Node, allow);
  return allow;
}

void TCustomTreeView::Expand(TTreeNode* Node) {
  if (onExpanded_) onExpanded_(this, Node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
  bool allow = true;
  if (onCollapsing_) onCollapsing_(this, Node, allow);
  return allow;
}

void TCustomTreeView::Collapse(TTreeNode* Node) {
  if (onCollapsed_) onCollapsed_(this, Node);
}

bool TCustomTreeView::CanEdit(TTreeNode* Node) {
  bool allow = !readOnly_;
  if (allow && onEditing_) onEditing_(this, Node, allow);
  return allow;
}

void TCustomTreeView::Edit(TTreeNode* Node, String& S) {
  if (onEdited_) onEdited_(this, Node, S);
}

void TCustomTreeView::Delete(TTreeNode* Node) {
  if (onDeletion_) onDeletion_(this, Node);
}

void TCustomTreeView::GetImageIndex(TTreeNode* Node) {
  if (onGetImageIndex_) onGetImageIndex_(this, Node);
}

void TCustomTreeView::GetSelectedIndex(TTreeNode* Node) {
  if (onGetSelectedIndex_) onGetSelectedIndex_(this, Node);
}

Integer TCustomTreeView::CompareNodes(TTreeNode* Node1, TTreeNode* Node2) {
  Integer compare = 0;
  if (onCompare_)
    onCompare_(this, Node1, Node2, 0, compare);
  else
    compare = AnsiCompareText(Node1->text_, Node2->text_);
  return compare;
}

void TCustomTreeView::CNNotify(TMessage& Message) {
  auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
  auto* nm = reinterpret_cast<NMTREEVIEW*>(Message.LParam);
  auto* di = reinterpret_cast<NMTVDISPINFO*>(Message.LParam);
  auto nodeOf = [](const TVITEM& item) { return reinterpret_cast<TTreeNode*>(item.lParam); };
  // What an item shows is asked for at any time, also while the window is being filled.
  if (hdr->code != TVN_GETDISPINFO && syncing_ > 0) return;
  // A handler that raises while asked whether the user may go on has not allowed it: its failure
  // is reported here, and the window is told no (the failure, left to go on, would reach the
  // window as an answer of yes).
  auto ask = [&](auto allowed) {
    bool allow = false;
    HandleExceptionsOf(this, [&] { allow = allowed(); });
    Message.Result = allow ? 0 : 1;
  };
  switch (int(hdr->code)) {
    case TVN_SELCHANGING: ask([&] { return CanChange(nodeOf(nm->itemNew)); }); break;
    case TVN_SELCHANGED: NodeSelected(nodeOf(nm->itemNew)); break;
    case TVN_ITEMEXPANDING: {
      if (manualExpand_ > 0) break;
      TTreeNode* n = nodeOf(nm->itemNew);
      ask([&] { return nm->action == TVE_EXPAND ? CanExpand(n) : CanCollapse(n); });
      break;
    }
    case TVN_ITEMEXPANDED: {
      if (manualExpand_ > 0) break;
      TTreeNode* n = nodeOf(nm->itemNew);
      n->expanded_ = nm->action == TVE_EXPAND;
      if (n->expanded_)
        Expand(n);
      else
        Collapse(n);
      break;
    }
    case TVN_BEGINLABELEDIT: ask([&] { return CanEdit(nodeOf(di->item)); }); break;
    case TVN_ENDLABELEDIT: {
      if (!di->item.pszText) break;  // cancelled
      TTreeNode* n = nodeOf(di->item);
      String s = di->item.pszText;
      Edit(n, s);
      n->SetText(s);
      Message.Result = 0;  // the node has set the window's text itself
      break;
    }
    case TVN_GETDISPINFO: {
      TTreeNode* n = nodeOf(di->item);
      if (di->item.mask & TVIF_IMAGE) {
        GetImageIndex(n);
        di->item.iImage = n->imageIndex_;
      }
      if (di->item.mask & TVIF_SELECTEDIMAGE) {
        GetSelectedIndex(n);
        di->item.iSelectedImage = n->selectedIndex_;
      }
      if (di->item.mask & TVIF_CHILDREN) di->item.cChildren = n->GetHasChildren() ? 1 : 0;
      break;
    }
    default: break;
  }
}

// ==== TTreeView ===================================================================================
void TTreeView::DescribePublished(TPublishedInfo& P) {
  P.Property("AutoExpand", &TTreeView::GetAutoExpand, &TTreeView::SetAutoExpand).Default(false);
  P.Property("BorderStyle", &TTreeView::GetBorderStyle, &TTreeView::SetBorderStyle).Default(bsSingle);
  P.Property("HideSelection", &TTreeView::GetHideSelection, &TTreeView::SetHideSelection).Default(true);
  P.Property("HotTrack", &TTreeView::GetHotTrack, &TTreeView::SetHotTrack).Default(false);
  P.Property("Images", &TTreeView::GetImages, &TTreeView::SetImages);
  P.Property("Indent", &TTreeView::GetIndent, &TTreeView::SetIndent).Default(19);
  P.Property("ReadOnly", &TTreeView::GetReadOnly, &TTreeView::SetReadOnly).Default(false);
  P.Property("RowSelect", &TTreeView::GetRowSelect, &TTreeView::SetRowSelect).Default(false);
  P.Property("ShowButtons", &TTreeView::GetShowButtons, &TTreeView::SetShowButtons).Default(true);
  P.Property("ShowLines", &TTreeView::GetShowLines, &TTreeView::SetShowLines).Default(true);
  P.Property("ShowRoot", &TTreeView::GetShowRoot, &TTreeView::SetShowRoot).Default(true);
  P.Property("SortType", &TTreeView::GetSortType, &TTreeView::SetSortType).Default(stNone);
  P.Property("StateImages", &TTreeView::GetStateImages, &TTreeView::SetStateImages);
  P.Property("ToolTips", &TTreeView::GetToolTips, &TTreeView::SetToolTips).Default(true);
  P.Event("OnChange", &TTreeView::GetOnChange, &TTreeView::SetOnChange);
  P.Event("OnChanging", &TTreeView::GetOnChanging, &TTreeView::SetOnChanging);
  P.Event("OnCollapsed", &TTreeView::GetOnCollapsed, &TTreeView::SetOnCollapsed);
  P.Event("OnCollapsing", &TTreeView::GetOnCollapsing, &TTreeView::SetOnCollapsing);
  P.Event("OnCompare", &TTreeView::GetOnCompare, &TTreeView::SetOnCompare);
  P.Event("OnDeletion", &TTreeView::GetOnDeletion, &TTreeView::SetOnDeletion);
  P.Event("OnEdited", &TTreeView::GetOnEdited, &TTreeView::SetOnEdited);
  P.Event("OnEditing", &TTreeView::GetOnEditing, &TTreeView::SetOnEditing);
  P.Event("OnExpanded", &TTreeView::GetOnExpanded, &TTreeView::SetOnExpanded);
  P.Event("OnExpanding", &TTreeView::GetOnExpanding, &TTreeView::SetOnExpanding);
  P.Event("OnGetImageIndex", &TTreeView::GetOnGetImageIndex, &TTreeView::SetOnGetImageIndex);
  P.Event("OnGetSelectedIndex", &TTreeView::GetOnGetSelectedIndex, &TTreeView::SetOnGetSelectedIndex);
}
