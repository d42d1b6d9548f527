#include "grid/data/DBGridWubGrouping.h"

#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWub.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TGroupDataTreeNodeWub)
VCL_IMPLEMENT_CLASS(TGridGroupDataTreeWub)
VCL_IMPLEMENT_CLASS(TGridDataGroupLevelWub)
VCL_IMPLEMENT_CLASS(TGridDataGroupLevelsWub)
VCL_IMPLEMENT_CLASS(TGridDataGroupsWub)

// ==== Tree nodes ===================================================================================

TGridGroupDataTreeWub* TGroupDataTreeNodeWub::GetTree() const {
  return static_cast<TGridGroupDataTreeWub*>(GetOwner());
}

Integer TGroupDataTreeNodeWub::GetRowHeight() {
  if (!heightOutOfDate_) return rowHeight_;
  TGridDataGroupsWub* groups = GetTree()->GetDataGroups();
  if (IsGroup()) {
    rowHeight_ = groups->GetGroupRowHeight(this);
  } else if (IMemTableWub* table = groups->GetMemTable()) {
    table->SetCurrentIndex(recordIndex_);
    auto restore = Finally([table] { table->RestoreCurrentIndex(); });
    rowHeight_ = groups->GetDataRowHeight();
  } else {
    rowHeight_ = groups->GetDataRowHeight();
  }
  heightOutOfDate_ = false;
  return rowHeight_;
}

void TGroupDataTreeNodeWub::SetRecord(Integer RecordIndex, TGroupKeysWub Keys) {
  nodeType_ = dntDataSetRecordWub;
  level_ = nullptr;
  recordKeys_ = std::move(Keys);
  SetRecordIndex(RecordIndex);
  heightOutOfDate_ = true;
}

void TGroupDataTreeNodeWub::SetRecordIndex(Integer RecordIndex) {
  recordIndex_ = RecordIndex;
  key_ = RecordIndex;
  if (!recordKeys_.empty()) recordKeys_.back() = RecordIndex;
}

// ==== The group tree ===============================================================================

TGridGroupDataTreeWub::TGridGroupDataTreeWub(TGridDataGroupsWub* DataGroups)
    : TTreeListWub(TGroupDataTreeNodeWub::StaticClass()), dataGroups_(DataGroups) {}

TGroupDataTreeNodeWub* TGridGroupDataTreeWub::NodeAt(Integer FlatIndex) const {
  return FlatIndex >= 0 && FlatIndex < GetFlatCount() ? flat_[size_t(FlatIndex)] : nullptr;
}

Integer TGridGroupDataTreeWub::FlatIndexOfRecord(Integer RecordIndex) const {
  for (size_t i = 0; i < flat_.size(); ++i)
    if (!flat_[i]->IsGroup() && flat_[i]->GetDataSetRecordIndex() == RecordIndex) return Integer(i);
  return -1;
}

template <class TVisit>
void TGridGroupDataTreeWub::ForEachNode(TVisit Visit) const {
  for (TBaseTreeNodeWub* node = GetFirst(); node; node = GetNext(node))
    Visit(static_cast<TGroupDataTreeNodeWub*>(node));
}

TGroupKeysWub TGridGroupDataTreeWub::GetRecordKeyValues(Integer RecordIndex) {
  IMemTableWub* table = dataGroups_->GetMemTable();
  bool moved = table && table->GetCurrentIndex() != RecordIndex;
  if (moved) table->SetCurrentIndex(RecordIndex);
  auto restore = Finally([&] {
    if (moved) table->RestoreCurrentIndex();
  });
  TGroupKeysWub keys;
  keys.reserve(dataGroups_->GetActiveGroupLevels().size() + 1);
  for (TGridDataGroupLevelWub* level : dataGroups_->GetActiveGroupLevels()) {
    Variant key = Null();
    level->GetKeyValue(key);
    keys.push_back(std::move(key));
  }
  keys.emplace_back(RecordIndex);
  return keys;
}

TGroupDataTreeNodeWub* TGridGroupDataTreeWub::FindChildPosition(TBaseTreeNodeWub* Parent, const Variant& Key,
                                                                Integer& Placement, TSortOrderWub Order) const {
  Integer count = Parent->GetCount();
  auto child = [Parent](Integer i) { return static_cast<TGroupDataTreeNodeWub*>(Parent->GetItem(i)); };
  // "Beyond" is the relation of a child whose key lies further along the order than Key.
  const TVariantRelationship beyond = Order == soDescWub ? vrLessThan : vrGreaterThan;
  const TVariantRelationship before = Order == soDescWub ? vrGreaterThan : vrLessThan;
  Placement = gcpEqualWub;
  if (count == 0) return nullptr;
  if (CompareVariants(child(0)->GetKeyValue(), Key) == beyond) {
    Placement = gcpBeforeWub;
    return child(0);
  }
  if (CompareVariants(child(count - 1)->GetKeyValue(), Key) == before) {
    Placement = gcpAfterWub;
    return child(count - 1);
  }
  Integer low = 0, high = count - 1, probe = (count - 1) / 2;
  for (;;) {
    TVariantRelationship relation = CompareVariants(child(probe)->GetKeyValue(), Key);
    if (relation == beyond)
      high = probe;
    else if (relation == before)
      low = probe;
    else
      return child(probe);  // equal, or not comparable
    Integer next = (low + high) / 2;
    if (next == probe) break;
    probe = next;
  }
  // The key lies between the last probe and the child after it (the first and last children were
  // checked above, so there is one).
  TGroupDataTreeNodeWub* after = child(std::min(probe + 1, count - 1));
  Placement = CompareVariants(after->GetKeyValue(), Key) == vrEqual ? gcpEqualWub : gcpBeforeWub;
  return after;
}

TGroupDataTreeNodeWub* TGridGroupDataTreeWub::NewGroupNode(Integer LevelIndex, const Variant& Key) {
  auto* node = static_cast<TGroupDataTreeNodeWub*>(CreateNode("", 0));
  node->level_ = dataGroups_->GetActiveGroupLevels()[size_t(LevelIndex)];
  node->nodeType_ = dntDataGroupWub;
  node->key_ = Key;
  node->heightOutOfDate_ = true;
  node->SetExpanded(dataGroups_->GetDefaultStateExpanded());
  return node;
}

TGroupDataTreeNodeWub* TGridGroupDataTreeWub::PlaceNode(TGroupDataTreeNodeWub* Node, TBaseTreeNodeWub* Parent,
                                                        TGroupDataTreeNodeWub* Reference, Integer Placement) {
  auto freeNode = OnFailure([Node] { delete Node; });  // never attached: nobody else frees it
  TBaseTreeNodeWub* next = Reference && Placement == gcpAfterWub ? GetNextSibling(Reference) : Reference;
  if (next)
    AttachNode(Node, next, true, naInsertWub);
  else
    AttachNode(Node, Parent, false, naAddChildWub);
  return Node;
}

TGroupDataTreeNodeWub* TGridGroupDataTreeWub::InsertRecordPath(const TGroupKeysWub& Keys) {
  BeginUpdate();  // new groups take their expanded state without a flat list each
  auto unlock = Finally([this] { EndUpdate(); });
  const auto& levels = dataGroups_->GetActiveGroupLevels();
  TBaseTreeNodeWub* current = GetRoot();
  bool following = true;
  for (size_t i = 0; i < levels.size(); ++i) {
    const Variant& key = i < Keys.size() ? Keys[i] : Variant(Null());
    Integer placement = gcpEqualWub;
    TGroupDataTreeNodeWub* reference =
        following ? FindChildPosition(current, key, placement, levels[i]->GetSortOrder()) : nullptr;
    if (reference && placement == gcpEqualWub) {
      current = reference;
      continue;
    }
    current = PlaceNode(NewGroupNode(Integer(i), key), current, reference, placement);
    following = false;
  }
  Variant index = Keys.empty() ? Variant(-1) : Keys.back();
  Integer placement = gcpEqualWub;
  TGroupDataTreeNodeWub* reference = FindChildPosition(current, index, placement, soAscWub);
  auto* node = static_cast<TGroupDataTreeNodeWub*>(CreateNode("", 0));
  node->key_ = index;
  return PlaceNode(node, current, reference, placement == gcpAfterWub ? gcpAfterWub : gcpBeforeWub);
}

TGroupDataTreeNodeWub* TGridGroupDataTreeWub::InsertRecord(Integer RecordIndex, TGroupKeysWub Keys) {
  TGroupDataTreeNodeWub* node = InsertRecordPath(Keys);
  node->SetRecord(RecordIndex, std::move(Keys));
  return node;
}

void TGridGroupDataTreeWub::RebuildTree(IMemTableWub* Table) {
  // Records go; groups whose level is no longer active at their depth go once empty.
  const auto& levels = dataGroups_->GetActiveGroupLevels();
  std::function<void(TBaseTreeNodeWub*)> dropRecords = [&](TBaseTreeNodeWub* parent) {
    for (Integer i = parent->GetCount() - 1; i >= 0; --i) {
      auto* child = static_cast<TGroupDataTreeNodeWub*>(parent->GetItem(i));
      if (!child->IsGroup()) {
        DeleteNode(child, false);
        continue;
      }
      dropRecords(child);
      Integer depth = child->GetLevel();
      bool stays = depth <= Integer(levels.size()) && levels[size_t(depth - 1)] == child->GetDataGroupLevel();
      if (!stays && child->GetCount() == 0) DeleteNode(child, false);
    }
    ReIndex(parent, false);
  };
  // Groups left without records go, and so do parents they leave empty.
  std::function<void(TBaseTreeNodeWub*)> dropEmpty = [&](TBaseTreeNodeWub* parent) {
    for (Integer i = parent->GetCount() - 1; i >= 0; --i) {
      auto* child = static_cast<TGroupDataTreeNodeWub*>(parent->GetItem(i));
      if (!child->IsGroup()) continue;
      dropEmpty(child);
      if (child->GetCount() == 0) DeleteNode(child, false);
    }
    ReIndex(parent, false);
  };
  {
    // A record whose keys cannot be read ends the rebuild half-way, with the records read so far:
    // the groups left empty still go and the rows still follow the tree, so that no row stands
    // for a node that went.
    auto relist = Finally([this] { RebuildFlatList(); });
    BeginUpdate();
    auto unlock = Finally([this] { EndUpdate(); });
    auto settle = Finally([&] { dropEmpty(GetRoot()); });
    dropRecords(GetRoot());
    if (Table) {
      Integer count = Table->GetRecordCount();
      auto restore = Finally([Table, count] {
        if (count > 0) Table->RestoreCurrentIndex();
      });
      for (Integer i = 0; i < count; ++i) {
        Table->SetCurrentIndex(i);
        InsertRecord(i, GetRecordKeyValues(i));
      }
    }
  }
  RecalculateHeights();
}

TGroupDataTreeNodeWub* TGridGroupDataTreeWub::FindRecordNode(Integer RecordIndex) const {
  for (TBaseTreeNodeWub* node = GetFirst(); node; node = GetNext(node)) {
    auto* data = static_cast<TGroupDataTreeNodeWub*>(node);
    if (!data->IsGroup() && data->GetDataSetRecordIndex() == RecordIndex) return data;
  }
  return nullptr;
}

void TGridGroupDataTreeWub::DeleteRecordNode(TGroupDataTreeNodeWub* Node) {
  TBaseTreeNodeWub* parent = Node->GetParent();
  DeleteNode(Node, true);
  while (parent && parent != GetRoot() && parent->GetCount() == 0) {
    TBaseTreeNodeWub* up = parent->GetParent();
    DeleteNode(parent, true);
    parent = up;
  }
}

void TGridGroupDataTreeWub::RenumberRecords(Integer From, Integer Delta) {
  ForEachNode([From, Delta](TGroupDataTreeNodeWub* node) {
    if (!node->IsGroup() && node->GetDataSetRecordIndex() >= From)
      node->SetRecordIndex(node->GetDataSetRecordIndex() + Delta);
  });
}

void TGridGroupDataTreeWub::RecordKeysChanged(Integer RecordIndex) {
  TGroupDataTreeNodeWub* node = FindRecordNode(RecordIndex);
  if (!node) return;
  TGroupKeysWub keys = GetRecordKeyValues(RecordIndex);
  const TGroupKeysWub& stored = node->GetDataSetRecordKeys();
  bool same = keys.size() == stored.size();
  for (size_t i = 0; same && i < keys.size(); ++i) same = CompareVariants(keys[i], stored[i]) == vrEqual;
  if (same) {
    node->SetHeightOutOfDate();
    Integer row = flat_.empty() ? -1 : Integer(std::find(flat_.begin(), flat_.end(), node) - flat_.begin());
    if (row >= 0 && row < GetFlatCount()) dataGroups_->UpdateRowHeight(row);
    return;
  }
  BeginUpdate();
  {
    auto unlock = Finally([this] { EndUpdate(); });
    DeleteRecordNode(node);
    InsertRecord(RecordIndex, std::move(keys));
  }
  RebuildFlatList();
}

void TGridGroupDataTreeWub::RecordDeleted(Integer RecordIndex) {
  BeginUpdate();
  {
    auto unlock = Finally([this] { EndUpdate(); });
    if (TGroupDataTreeNodeWub* node = FindRecordNode(RecordIndex)) DeleteRecordNode(node);
    RenumberRecords(RecordIndex + 1, -1);
  }
  RebuildFlatList();
}

TGroupKeysWub TGridGroupDataTreeWub::ApplyStoredKeys(Integer RecordIndex) {
  const TGroupKeysWub& stored = dataGroups_->GetInsertKeys();
  if (stored.empty()) return {};
  const auto& columns = dataGroups_->GetActiveColumns();
  TGroupKeysWub keys;
  for (size_t i = 0; i < columns.size(); ++i) {
    Variant key = i < stored.size() ? stored[i] : Variant(Null());
    if (TField* field = columns[i] ? columns[i]->GetField() : nullptr) field->SetAsVariant(key);
    keys.push_back(std::move(key));
  }
  keys.emplace_back(RecordIndex);
  dataGroups_->ClearInsertKeys();
  return keys;
}

void TGridGroupDataTreeWub::RecordInserted(Integer RecordIndex) {
  BeginUpdate();
  {
    auto unlock = Finally([this] { EndUpdate(); });
    RenumberRecords(RecordIndex, 1);
    TGroupKeysWub keys = GetRecordKeyValues(RecordIndex);
    TDataSet* dataSet = dataGroups_->GetDataSet();
    IMemTableWub* table = dataGroups_->GetMemTable();
    bool inserting = dataSet && dataSet->GetState() == dsInsert && table && table->GetCurrentIndex() == RecordIndex;
    if (inserting) {
      TGroupKeysWub stored = ApplyStoredKeys(RecordIndex);
      if (!stored.empty()) keys = std::move(stored);
    }
    TGroupDataTreeNodeWub* node = InsertRecord(RecordIndex, std::move(keys));
    if (inserting)
      for (TBaseTreeNodeWub* up = node->GetParent(); up && up != GetRoot(); up = up->GetParent()) up->SetExpanded(true);
  }
  RebuildFlatList();
}

void TGridGroupDataTreeWub::SetLevelExpanded(Integer Depth, bool Expanded) {
  BeginUpdate();
  {
    auto unlock = Finally([this] { EndUpdate(); });
    ForEachNode([Depth, Expanded](TGroupDataTreeNodeWub* node) {
      if (node->IsGroup() && node->GetLevel() == Depth) node->SetExpanded(Expanded);
    });
  }
  RebuildFlatList();
}

void TGridGroupDataTreeWub::ExpandLevel(Integer Depth) { SetLevelExpanded(Depth, true); }

void TGridGroupDataTreeWub::CollapseLevel(Integer Depth) { SetLevelExpanded(Depth, false); }

void TGridGroupDataTreeWub::SortGroupLevel(Integer Depth, TSortOrderWub Order) {
  BeginUpdate();
  {
    auto unlock = Finally([this] { EndUpdate(); });
    TCompareNodesWub compare = [Order](TObject*, TBaseTreeNodeWub* A, TBaseTreeNodeWub* B, NativeInt) -> Integer {
      auto* a = static_cast<TGroupDataTreeNodeWub*>(A);
      auto* b = static_cast<TGroupDataTreeNodeWub*>(B);
      if (!a->IsGroup() || !b->IsGroup()) return 0;
      TVariantRelationship relation = CompareVariants(a->GetKeyValue(), b->GetKeyValue());
      Integer sign = relation == vrLessThan ? -1 : relation == vrGreaterThan ? 1 : 0;
      return Order == soDescWub ? -sign : sign;
    };
    // Only children that are groups are sorted: an unstable sort would shuffle records.
    auto sortChildren = [&](TBaseTreeNodeWub* parent) {
      auto* first = static_cast<TGroupDataTreeNodeWub*>(parent->GetItem(0));
      if (!first || !first->IsGroup()) return;
      parent->SortChildren(compare, nullptr, 0, false);
      ReIndex(parent, false);
    };
    if (Depth == 0) sortChildren(GetRoot());
    ForEachNode([&](TGroupDataTreeNodeWub* node) {
      if (node->IsGroup() && node->GetLevel() == Depth) sortChildren(node);
    });
  }
  RebuildFlatList();
}

void TGridGroupDataTreeWub::RebuildFlatList() {
  flat_.clear();
  std::function<void(TBaseTreeNodeWub*)> add = [&](TBaseTreeNodeWub* parent) {
    for (Integer i = 0; i < parent->GetCount(); ++i) {
      auto* node = static_cast<TGroupDataTreeNodeWub*>(parent->GetItem(i));
      flat_.push_back(node);
      if (node->GetExpanded()) add(node);
    }
  };
  add(GetRoot());
  dataGroups_->UpdateGroupRowCount();
}

void TGridGroupDataTreeWub::RecalculateHeights() {
  ForEachNode([](TGroupDataTreeNodeWub* node) {
    node->SetHeightOutOfDate();
    node->GetRowHeight();
  });
}

void TGridGroupDataTreeWub::DeleteGroupsFromDepth(Integer Depth) {
  if (Depth <= 1) {
    DeleteAll();
  } else {
    std::vector<TBaseTreeNodeWub*> doomed;
    ForEachNode([&](TGroupDataTreeNodeWub* node) {
      if (node->IsGroup() && node->GetLevel() == Depth) doomed.push_back(node);
    });
    for (TBaseTreeNodeWub* node : doomed) DeleteNode(node, true);
  }
  flat_.clear();
}

void TGridGroupDataTreeWub::ExpandedChanged(TBaseTreeNodeWub* Node) {
  TTreeListWub::ExpandedChanged(Node);
  if (lockCount_ <= 0) RebuildFlatList();
}

// ==== Levels =======================================================================================

TGroupingLookWub::TGroupingLookWub(std::function<void()> Changed) : changed_(std::move(Changed)) {
  font_ = std::make_unique<TFont>();
  font_->SetOnChange(TNotifyEvent::Bind<&TGroupingLookWub::FontChanged>(this));
}

TGroupingLookWub::~TGroupingLookWub() { font_->SetOnChange(nullptr); }

void TGroupingLookWub::Assign(const TGroupingLookWub& Source) {
  color_ = Source.color_;
  parentColor_ = Source.parentColor_;
  font_->Assign(Source.font_.get());
  parentFont_ = Source.parentFont_;
  changed_();
}

void TGroupingLookWub::SetColor(TColor Value) {
  color_ = Value;
  parentColor_ = false;
  changed_();
}

TFont* TGroupingLookWub::GetFont(TFont* Parent) {
  if (parentFont_ && Parent && font_->GetHandle() != Parent->GetHandle()) {
    auto follow = RaiseFlag(fontFollowing_);  // not the user's choice: the flag stays
    font_->Assign(Parent);
  }
  return font_.get();
}

void TGroupingLookWub::FontChanged(TObject*) {
  if (fontFollowing_) return;
  parentFont_ = false;
  changed_();
}

void TGroupingLookWub::SetParentColor(bool Value) {
  if (parentColor_ == Value) return;
  parentColor_ = Value;
  changed_();
}

void TGroupingLookWub::SetParentFont(bool Value, TFont* Parent) {
  if (parentFont_ == Value) return;
  parentFont_ = Value;
  GetFont(Parent);
  changed_();
}

// ==== Levels =======================================================================================

TGridDataGroupLevelWub::TGridDataGroupLevelWub(TCollection* Collection)
    : TCollectionItem(Collection), look_([this] { LevelChanged(); }) {}

TGridDataGroupLevelWub::~TGridDataGroupLevelWub() = default;

void TGridDataGroupLevelWub::DescribePublished(TPublishedInfo& P) {
  using T = TGridDataGroupLevelWub;
  P.Property("Color", &T::GetColor, &T::SetColor).Stored([](T* l) { return !l->GetParentColor(); });
  P.Property("Font", &T::GetFont, &T::SetFont).Stored([](T* l) { return !l->GetParentFont(); });
  P.Property("ParentColor", &T::GetParentColor, &T::SetParentColor).Default(true);
  P.Property("ParentFont", &T::GetParentFont, &T::SetParentFont).Default(true);
  P.Property("SortOrder", &T::GetSortOrder, &T::SetSortOrder).Default(soAscWub);
}

void TGridDataGroupLevelWub::Assign(TPersistent* Source) {
  auto* level = dynamic_cast<TGridDataGroupLevelWub*>(Source);
  if (!level) return TCollectionItem::Assign(Source);
  SetColumn(level->column_);
  look_.Assign(level->look_);
  SetSortOrder(level->sortOrder_);
  onKeyValue_ = level->onKeyValue_;
}

TGridDataGroupsWub* TGridDataGroupLevelWub::GetDataGroups() const {
  auto* levels = dynamic_cast<TGridDataGroupLevelsWub*>(GetCollection());
  return levels ? levels->GetDataGroups() : nullptr;
}

void TGridDataGroupLevelWub::SetColumn(TColumnWub* Value) {
  if (column_ == Value) return;
  column_ = Value;
  Changed(false);
}

TColor TGridDataGroupLevelWub::GetColor() const {
  TGridDataGroupsWub* groups = GetDataGroups();
  return look_.GetColor(groups ? std::optional<TColor>(groups->GetColor()) : std::nullopt);
}

TFont* TGridDataGroupLevelWub::GetFont() {
  TGridDataGroupsWub* groups = GetDataGroups();
  return look_.GetFont(groups ? groups->GetFont() : nullptr);
}

void TGridDataGroupLevelWub::SetParentFont(bool Value) {
  TGridDataGroupsWub* groups = GetDataGroups();
  look_.SetParentFont(Value, groups ? groups->GetFont() : nullptr);
}

void TGridDataGroupLevelWub::SetSortOrder(TSortOrderWub Value) {
  if (sortOrder_ == Value) return;
  sortOrder_ = Value;
  if (auto* levels = dynamic_cast<TGridDataGroupLevelsWub*>(GetCollection())) levels->LevelSortOrderChanged(this);
}

void TGridDataGroupLevelWub::LevelChanged() {
  if (TGridDataGroupsWub* groups = GetDataGroups()) groups->GroupingChanged();
}

String TGridDataGroupLevelWub::GetKeyValueAsText(TGroupDataTreeNodeWub*) { return ""; }

void TGridDataGroupLevelWub::GetKeyValue(Variant& KeyValue) {
  if (onKeyValue_) {
    onKeyValue_(this, KeyValue);
    return;
  }
  TField* field = column_ ? column_->GetField() : nullptr;
  if (field && field->GetDataSet() && field->GetDataSet()->GetActive()) KeyValue = field->GetAsVariant();
}

TPersistent* TGridDataGroupLevelsWub::GetOwner() const { return dataGroups_; }

void TGridDataGroupLevelsWub::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  dataGroups_->CheckActiveLevels();
  dataGroups_->GroupingChanged();
}

void TGridDataGroupLevelsWub::LevelSortOrderChanged(TGridDataGroupLevelWub* Level) {
  Integer index = dataGroups_->IndexOfActiveLevel(Level);
  if (index >= 0) dataGroups_->SortLevel(index, Level->GetSortOrder());
}

// ==== The grouping settings ========================================================================

TGridDataGroupsWub::TGridDataGroupsWub(TComponent* Grid) : grid_(Grid), look_([this] { GroupingChanged(); }) {
  tree_ = std::make_unique<TGridGroupDataTreeWub>(this);
}

TGridDataGroupsWub::~TGridDataGroupsWub() {
  tree_.reset();  // its nodes point at the levels
  levels_.reset();
}

void TGridDataGroupsWub::DescribePublished(TPublishedInfo& P) {
  using T = TGridDataGroupsWub;
  P.Property("Active", &T::GetActive, &T::SetActive).Default(false);
  P.Property("Color", &T::GetColor, &T::SetColor).Stored([](T* g) { return !g->GetParentColor(); });
  P.Property("DefaultStateExpanded", &T::GetDefaultStateExpanded, &T::SetDefaultStateExpanded).Default(false);
  P.Property("Font", &T::GetFont, &T::SetFont).Stored([](T* g) { return !g->GetParentFont(); });
  P.Property("GroupLevels", &T::GetGroupLevels, &T::SetGroupLevels);
  P.Property("GroupPanelVisible", &T::GetGroupPanelVisible, &T::SetGroupPanelVisible).Default(false);
  P.Property("ParentColor", &T::GetParentColor, &T::SetParentColor).Default(true);
  P.Property("ParentFont", &T::GetParentFont, &T::SetParentFont).Default(true);
}

void TGridDataGroupsWub::Assign(TPersistent* Source) {
  auto* groups = dynamic_cast<TGridDataGroupsWub*>(Source);
  if (!groups) return TPersistent::Assign(Source);
  SetActive(groups->active_);
  GetGroupLevels()->Assign(groups->GetGroupLevels());
  SetGroupPanelVisible(groups->groupPanelVisible_);
}

void TGridDataGroupsWub::SetActive(bool Value) {
  if (active_ == Value) return;
  active_ = Value;
  GroupingActiveChanged();
}

TGridDataGroupLevelsWub* TGridDataGroupsWub::GetGroupLevels() {
  if (!levels_) levels_.reset(CreateGroupLevels());
  return levels_.get();
}

TGridDataGroupLevelsWub* TGridDataGroupsWub::CreateGroupLevels() {
  return new TGridDataGroupLevelsWub(this, TGridDataGroupLevelWub::StaticClass());
}

void TGridDataGroupsWub::SetGroupPanelVisible(bool Value) {
  if (groupPanelVisible_ == Value) return;
  groupPanelVisible_ = Value;
  GroupingChanged();
}

TControl* TGridDataGroupsWub::GetGridControl() const { return dynamic_cast<TControl*>(grid_); }

TColor TGridDataGroupsWub::GetColor() const {
  TControl* grid = GetGridControl();
  return look_.GetColor(grid ? std::optional<TColor>(grid->GetColor()) : std::nullopt);
}

TFont* TGridDataGroupsWub::GetFont() {
  TControl* grid = GetGridControl();
  return look_.GetFont(grid ? grid->GetFont() : nullptr);
}

void TGridDataGroupsWub::SetParentFont(bool Value) {
  TControl* grid = GetGridControl();
  look_.SetParentFont(Value, grid ? grid->GetFont() : nullptr);
}

Integer TGridDataGroupsWub::IndexOfActiveLevel(TGridDataGroupLevelWub* Level) const {
  auto it = std::find(activeLevels_.begin(), activeLevels_.end(), Level);
  return it == activeLevels_.end() ? -1 : Integer(it - activeLevels_.begin());
}

void TGridDataGroupsWub::CheckActiveLevels() {
  std::vector<TGridDataGroupLevelWub*> levels = LevelsWithColumns();
  size_t same = 0;
  while (same < levels.size() && same < activeLevels_.size() && levels[same] == activeLevels_[same] &&
         levels[same]->GetColumn() == activeColumns_[same])
    ++same;
  if (same == levels.size() && same == activeLevels_.size()) return;
  tree_->DeleteGroupsFromDepth(Integer(same) + 1);
  RefreshActiveLevels();
  if (IsGroupingActive()) RebuildGroups();
}

std::vector<TGridDataGroupLevelWub*> TGridDataGroupsWub::LevelsWithColumns() {
  std::vector<TGridDataGroupLevelWub*> levels;
  for (Integer i = 0; i < GetGroupLevels()->GetCount(); ++i) {
    // A level still being made (its collection hears of it from the item's base constructor) is
    // no level yet.
    auto* level = dynamic_cast<TGridDataGroupLevelWub*>(GetGroupLevels()->TCollection::GetItem(i));
    if (level && level->GetColumn()) levels.push_back(level);
  }
  return levels;
}

void TGridDataGroupsWub::RefreshActiveLevels() {
  activeLevels_ = LevelsWithColumns();
  activeColumns_.clear();
  for (TGridDataGroupLevelWub* level : activeLevels_) activeColumns_.push_back(level->GetColumn());
}

void TGridDataGroupsWub::GroupingChanged() {
  if (TControl* grid = GetGridControl()) grid->Invalidate();
}

void TGridDataGroupsWub::SortLevel(Integer LevelIndex, TSortOrderWub SortOrder) {
  tree_->SortGroupLevel(LevelIndex, SortOrder);
}
