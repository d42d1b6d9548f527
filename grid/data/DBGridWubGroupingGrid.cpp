// The data grid's DataGrouping: levels tied to the grid's columns by name, key values and group
// row texts through the columns', the levels' and the grid's events, and the grid told when the
// grouping changes.

#include <algorithm>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubGrouping.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Dialogs.h"

VCL_IMPLEMENT_CLASS(TDBGridWubDataGroupLevelWub)
VCL_IMPLEMENT_CLASS(TDBGridWubDataGroupsWub)

// ==== Levels =======================================================================================

void TDBGridWubDataGroupLevelWub::DescribePublished(TPublishedInfo& P) {
  using T = TDBGridWubDataGroupLevelWub;
  P.Property("ColumnName", &T::GetColumnName, &T::SetColumnName);
  P.Event("OnGetGroupRowText", &T::GetOnGetGroupRowText, &T::SetOnGetGroupRowText);
  P.Event("OnGetKeyValue", &T::GetOnGetKeyValue, &T::SetOnGetKeyValue);
  P.Event("OnGetKeyValueAsText", &T::GetOnGetKeyValueAsText, &T::SetOnGetKeyValueAsText);
}

TCustomDBGridWub* TDBGridWubDataGroupLevelWub::GetGrid() const {
  auto* groups = dynamic_cast<TDBGridWubDataGroupsWub*>(GetDataGroups());
  return groups ? groups->GetGrid() : nullptr;
}

String TDBGridWubDataGroupLevelWub::GetColumnName() const {
  return GetColumn() ? GetColumn()->StorageName() : String();
}

void TDBGridWubDataGroupLevelWub::SetColumnName(const String& Value) {
  TCustomDBGridWub* grid = GetGrid();
  if (!grid || grid->IsLoading()) {
    storedColumnName_ = Value;
    return;
  }
  SetColumn(grid->GetColumns()->FindColumnByStorageName(Value));
}

void TDBGridWubDataGroupLevelWub::LevelChanged() {
  TCustomDBGridWub* grid = GetGrid();
  if (!GetColumn() || !grid) return;
  grid->Invalidate();
  grid->RefreshGroups();
}

void TDBGridWubDataGroupLevelWub::GetKeyValue(Variant& KeyValue) {
  TGridDataGroupLevelWub::GetKeyValue(KeyValue);
  TColumnWub* column = GetColumn();
  if (!column) return;
  TCustomDBGridWub* grid = GetGrid();
  if (column->GetOnGroupGetKeyValue()) column->GetOnGroupGetKeyValue()(grid, column, KeyValue);
  if (onGetKeyValue_) onGetKeyValue_(grid, this, KeyValue);
}

String TDBGridWubDataGroupLevelWub::GetKeyValueAsText(TGroupDataTreeNodeWub* Node) {
  String text = VarToStr(Node->GetKeyValue());
  TColumnWub* column = GetColumn();
  TCustomDBGridWub* grid = GetGrid();
  if (column && column->GetOnGroupGetKeyValueAsText())
    column->GetOnGroupGetKeyValueAsText()(grid, Node, Node->GetKeyValue(), text);
  if (column && onGetKeyValueAsText_) onGetKeyValueAsText_(grid, Node, Node->GetKeyValue(), text);
  return text;
}

String TDBGridWubDataGroupLevelWub::GetGroupRowText(TGroupDataTreeNodeWub* Node) {
  TColumnWub* column = GetColumn();
  String text;
  if (column) text = column->GetTitle()->GetCaption() + ": ";
  text += GetKeyValueAsText(Node) + " (" + std::to_string(Node->GetCount()) + ")";
  if (!column) return text;
  TCustomDBGridWub* grid = GetGrid();
  if (grid && grid->GetOnDataGroupGetRowText()) grid->GetOnDataGroupGetRowText()(grid, Node, text);
  if (onGetGroupRowText_) onGetGroupRowText_(grid, Node, text);
  return text;
}

// ==== The grid's grouping ==========================================================================

TDBGridWubDataGroupsWub::TDBGridWubDataGroupsWub(TCustomDBGridWub* Grid) : TGridDataGroupsWub(Grid) {}

TCustomDBGridWub* TDBGridWubDataGroupsWub::GetGrid() const {
  return static_cast<TCustomDBGridWub*>(GetGridComponent());
}

void TDBGridWubDataGroupsWub::SetRowHeight(Integer Value) { SetRowSize(rowHeight_, Value); }

void TDBGridWubDataGroupsWub::SetRowLines(Integer Value) { SetRowSize(rowLines_, Value); }

// Only the heights change: the groups keep their records and their expanded state.
void TDBGridWubDataGroupsWub::SetRowSize(Integer& Setting, Integer Value) {
  Value = std::max<Integer>(0, Value);
  if (Setting == Value) return;
  Setting = Value;
  GetGroupDataTree()->RecalculateHeights();
  GetGrid()->UpdateAllRowHeights();
  GetGrid()->Invalidate();
}

TGridDataGroupLevelsWub* TDBGridWubDataGroupsWub::CreateGroupLevels() {
  return new TGridDataGroupLevelsWub(this, TDBGridWubDataGroupLevelWub::StaticClass());
}

void TDBGridWubDataGroupsWub::ResolveLevelColumns() {
  for (Integer i = 0; i < GetGroupLevels()->GetCount(); ++i)
    if (auto* level = dynamic_cast<TDBGridWubDataGroupLevelWub*>(GetGroupLevels()->GetItem(i)))
      level->ResolveColumnName();
}

void TDBGridWubDataGroupsWub::ColumnRemoved(TCollectionItem* Column) {
  // The columns lay the grid out again once the column has gone.
  auto going = RaiseFlag(columnGoing_);
  for (Integer i = 0; i < GetGroupLevels()->GetCount(); ++i) {
    TGridDataGroupLevelWub* level = GetGroupLevels()->GetItem(i);
    if (level->GetColumn() && static_cast<TCollectionItem*>(level->GetColumn()) == Column) level->SetColumn(nullptr);
  }
}

bool TDBGridWubDataGroupsWub::IsGroupingActive() {
  TCustomDBGridWub* grid = GetGrid();
  return GetActive() && grid->HasMemTable() && grid->GetDataLink()->GetActive() && GetActiveGroupLevelsCount() > 0;
}

IMemTableWub* TDBGridWubDataGroupsWub::GetMemTable() const { return GetGrid()->GetMemTable(); }

TDataSet* TDBGridWubDataGroupsWub::GetDataSet() const { return GetGrid()->GetDataLink()->GetDataSet(); }

Integer TDBGridWubDataGroupsWub::GetGroupRowHeight(TGroupDataTreeNodeWub* Node) const {
  return GetGrid()->GroupRowHeight(Node);
}

Integer TDBGridWubDataGroupsWub::GetDataRowHeight() const { return GetGrid()->CalcRowHeight(); }

void TDBGridWubDataGroupsWub::UpdateGroupRowCount() {
  if (IsGroupingActive()) GetGrid()->UpdateGroupRowCount();
}

void TDBGridWubDataGroupsWub::UpdateRowHeight(Integer FlatIndex) { GetGrid()->UpdateRowHeight(FlatIndex); }

void TDBGridWubDataGroupsWub::GroupingActiveChanged() {
  TCustomDBGridWub* grid = GetGrid();
  if (GetActive() && grid->IsDesigning() && !grid->IsLoading() && grid->GetDataLink()->GetActive() &&
      !grid->HasMemTable())
    ShowMessage("DataSet doesn't support IMemTableWub interface. Groupoing won't work.");
  grid->LinkActive(grid->GetDataLink()->GetActive());
  StructureChanged();
}

void TDBGridWubDataGroupsWub::RebuildGroups() {
  GetGrid()->RefreshGroups();
  StructureChanged();
}

void TDBGridWubDataGroupsWub::StructureChanged() {
  TCustomDBGridWub* grid = GetGrid();
  if (grid->GetOnActiveGroupingStructChanged()) grid->GetOnActiveGroupingStructChanged()(grid);
}

// The grouping indent and the grouping panel follow the levels.
void TDBGridWubDataGroupsWub::GroupingChanged() {
  TGridDataGroupsWub::GroupingChanged();
  GetGrid()->RefreshGroups();
  if (!columnGoing_) GetGrid()->LayoutChanged();
}

// The records come in group order once the grid sorts them again.
void TDBGridWubDataGroupsWub::ResortRecords() {
  if (GetGrid()->GetDataLink()->GetActive()) GetGrid()->DoSortMarkingChanged();
}

void TDBGridWubDataGroupsWub::RefreshActiveLevels() {
  TGridDataGroupsWub::RefreshActiveLevels();
  hotLevel_ = hotLevelPart_ = -1;
  ResortRecords();
}

bool TDBGridWubDataGroupsWub::SetHotLevel(Integer Level, Integer Part) {
  if (Level == hotLevel_ && Part == hotLevelPart_) return false;
  hotLevel_ = Level;
  hotLevelPart_ = Part;
  return true;
}

// The current row stays on its node while the groups turn round: turning them moves the nodes,
// not the rows. Only then are the records sorted again, since a table that sorts them rebuilds
// the tree, and the current row then follows its record.
void TDBGridWubDataGroupsWub::SortLevel(Integer LevelIndex, TSortOrderWub SortOrder) {
  TCustomDBGridWub* grid = GetGrid();
  TGroupDataTreeNodeWub* current = grid->GetCurrentGroupNode();
  TGridDataGroupsWub::SortLevel(LevelIndex, SortOrder);
  if (current) grid->ShowGroupNode(current, false);
  ResortRecords();
}
