#pragma once
// Data grouping of the data grid: the settings (TGridDataGroupsWub with its collection of levels,
// each level grouping by one grid column) and the group tree built from the records of an
// in-memory table (TGridGroupDataTreeWub of TGroupDataTreeNodeWub nodes), with the flat list of
// the visible nodes the grid paints row by row.
//
// The tree reads the records by index through IMemTableWub, without moving the dataset. What it
// needs of the grid (the table, row heights, the row count) it asks of the grouping object's
// virtual grid services, which the grid-bound grouping overrides; the base answers as a grouping
// bound to no grid.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "grid/base/MemTreeWub.h"
#include "grid/base/ToolCtrlsWubData.h"
#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"

class TColumnWub;
class TControl;
class TDataSet;
class TGridDataGroupsWub;
class TGridDataGroupLevelWub;
class TGridDataGroupLevelsWub;
class TGridGroupDataTreeWub;

enum TSortOrderWub { soAscWub, soDescWub };
VCL_ENUM_TYPEINFO(TSortOrderWub, "soAscWub", "soDescWub")

// The keys of one record: one per active level, in level order, then the record index.
using TGroupKeysWub = std::vector<Variant>;
// Supplies a level's key value for the current record in place of the column's field.
using TGroupLevelKeyValueEventWub = TEvent<void(TGridDataGroupLevelWub* Level, Variant& KeyValue)>;

// Where FindChildPosition says a key belongs, relative to the child it answers.
inline constexpr Integer gcpAfterWub = 0;   // after the child
inline constexpr Integer gcpEqualWub = 2;   // the child has the key (or there are no children)
inline constexpr Integer gcpBeforeWub = 4;  // before the child

enum TGroupDataTreeNodeTypeWub { dntDataSetRecordWub = 0, dntDataGroupWub = 1 };

// ---- Tree nodes ----------------------------------------------------------------------------------
class TGroupDataTreeNodeWub : public TBaseTreeNodeWub {
  VCL_DECLARE_CLASS(TGroupDataTreeNodeWub, TBaseTreeNodeWub)
public:
  TGroupDataTreeNodeWub() = default;

  TGridGroupDataTreeWub* GetTree() const;
  // The level a group node groups by; nullptr for a record node.
  TGridDataGroupLevelWub* GetDataGroupLevel() const { return level_; }
  TGroupDataTreeNodeTypeWub GetNodeType() const { return nodeType_; }
  bool IsGroup() const { return nodeType_ == dntDataGroupWub; }
  Integer GetDataSetRecordIndex() const { return recordIndex_; }
  const TGroupKeysWub& GetDataSetRecordKeys() const { return recordKeys_; }
  // A group's key value, or a record's index.
  const Variant& GetKeyValue() const { return key_; }
  // Recomputed first when out of date: a group row's height, or the data row's height of the record.
  Integer GetRowHeight();
  bool IsHeightOutOfDate() const { return heightOutOfDate_; }
  void SetHeightOutOfDate() { heightOutOfDate_ = true; }

private:
  friend class TGridGroupDataTreeWub;
  void SetRecord(Integer RecordIndex, TGroupKeysWub Keys);
  void SetRecordIndex(Integer RecordIndex);

  TGridDataGroupLevelWub* level_ = nullptr;
  TGroupDataTreeNodeTypeWub nodeType_ = dntDataSetRecordWub;
  Integer recordIndex_ = -1;
  TGroupKeysWub recordKeys_;
  Variant key_;
  Integer rowHeight_ = 0;
  bool heightOutOfDate_ = true;
};

// ---- The group tree ------------------------------------------------------------------------------
class TGridGroupDataTreeWub : public TTreeListWub {
  VCL_DECLARE_CLASS(TGridGroupDataTreeWub, TTreeListWub)
public:
  explicit TGridGroupDataTreeWub(TGridDataGroupsWub* DataGroups);

  TGridDataGroupsWub* GetDataGroups() const { return dataGroups_; }
  // The visible nodes in depth-first order, without the children of collapsed groups.
  const std::vector<TGroupDataTreeNodeWub*>& GetFlatList() const { return flat_; }
  Integer GetFlatCount() const { return Integer(flat_.size()); }
  // nullptr outside the flat list.
  TGroupDataTreeNodeWub* NodeAt(Integer FlatIndex) const;
  // The row of the record's node in the flat list, -1 when it is not there.
  Integer FlatIndexOfRecord(Integer RecordIndex) const;

  // Expansion changes while locked leave the flat list alone until the operation rebuilds it.
  void BeginUpdate() { ++lockCount_; }
  void EndUpdate() { --lockCount_; }
  Integer GetLockCount() const { return lockCount_; }

  // Every active level's key for the record, then its index; the table's current record is put
  // back afterwards.
  TGroupKeysWub GetRecordKeyValues(Integer RecordIndex);
  // The child of Parent where Key belongs under Order, with its placement (gcp*); nullptr and
  // gcpEqualWub without children.
  TGroupDataTreeNodeWub* FindChildPosition(TBaseTreeNodeWub* Parent, const Variant& Key, Integer& Placement,
                                           TSortOrderWub Order) const;
  // The record node for Keys, under its groups (made where missing).
  TGroupDataTreeNodeWub* InsertRecordPath(const TGroupKeysWub& Keys);

  // All records of the table again; groups that stay keep their expanded state.
  void RebuildTree(IMemTableWub* Table);
  void RecordKeysChanged(Integer RecordIndex);
  void RecordDeleted(Integer RecordIndex);
  void RecordInserted(Integer RecordIndex);
  // Writes the stored insert keys into the active levels' fields; answers the record's keys made
  // of them, empty when none were stored.
  TGroupKeysWub ApplyStoredKeys(Integer RecordIndex);
  // Depth counts tree levels: 1 the groups of the first active level.
  void ExpandLevel(Integer Depth);
  void CollapseLevel(Integer Depth);
  // Sorts the children of every group of tree level Depth (0: the root's) that are groups.
  void SortGroupLevel(Integer Depth, TSortOrderWub Order);
  void RebuildFlatList();
  void RecalculateHeights();
  // The groups of tree level Depth and below go (depth 1: everything).
  void DeleteGroupsFromDepth(Integer Depth);

protected:
  void ExpandedChanged(TBaseTreeNodeWub* Node) override;

private:
  TGroupDataTreeNodeWub* FindRecordNode(Integer RecordIndex) const;
  TGroupDataTreeNodeWub* NewGroupNode(Integer LevelIndex, const Variant& Key);
  TGroupDataTreeNodeWub* PlaceNode(TGroupDataTreeNodeWub* Node, TBaseTreeNodeWub* Parent,
                                   TGroupDataTreeNodeWub* Reference, Integer Placement);
  TGroupDataTreeNodeWub* InsertRecord(Integer RecordIndex, TGroupKeysWub Keys);
  void DeleteRecordNode(TGroupDataTreeNodeWub* Node);
  void RenumberRecords(Integer From, Integer Delta);
  void SetLevelExpanded(Integer Depth, bool Expanded);
  template <class TVisit>
  void ForEachNode(TVisit Visit) const;

  TGridDataGroupsWub* dataGroups_;
  std::vector<TGroupDataTreeNodeWub*> flat_;
  Integer lockCount_ = 0;
};

// ---- Colour and font -----------------------------------------------------------------------------
// A colour and a font that follow a parent's (when there is one) until set; Changed hears of
// every change.
class TGroupingLookWub {
public:
  explicit TGroupingLookWub(std::function<void()> Changed);
  ~TGroupingLookWub();
  void Assign(const TGroupingLookWub& Source);

  TColor GetColor(std::optional<TColor> Parent) const { return parentColor_ && Parent ? *Parent : color_; }
  void SetColor(TColor Value);
  // Takes the parent's font first when it follows it and the two differ.
  TFont* GetFont(TFont* Parent);
  void SetFont(TFont* Value) { font_->Assign(Value); }
  bool GetParentColor() const { return parentColor_; }
  void SetParentColor(bool Value);
  bool GetParentFont() const { return parentFont_; }
  void SetParentFont(bool Value, TFont* Parent);

private:
  void FontChanged(TObject* Sender);

  std::function<void()> changed_;
  std::unique_ptr<TFont> font_;
  TColor color_ = clWindow;
  bool parentColor_ = true;
  bool parentFont_ = true;
  bool fontFollowing_ = false;
};

// ---- Levels --------------------------------------------------------------------------------------
class TGridDataGroupLevelWub : public TCollectionItem {
  VCL_DECLARE_CLASS(TGridDataGroupLevelWub, TCollectionItem)
public:
  explicit TGridDataGroupLevelWub(TCollection* Collection);
  ~TGridDataGroupLevelWub() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  TGridDataGroupsWub* GetDataGroups() const;
  TColumnWub* GetColumn() const { return column_; }
  // A different column changes the collection (the level check follows).
  void SetColumn(TColumnWub* Value);
  // The grouping's colour and font while the parent flags are set.
  TColor GetColor() const;
  void SetColor(TColor Value) { look_.SetColor(Value); }
  TFont* GetFont();
  void SetFont(TFont* Value) { look_.SetFont(Value); }
  bool GetParentColor() const { return look_.GetParentColor(); }
  void SetParentColor(bool Value) { look_.SetParentColor(Value); }
  bool GetParentFont() const { return look_.GetParentFont(); }
  void SetParentFont(bool Value);
  TSortOrderWub GetSortOrder() const { return sortOrder_; }
  void SetSortOrder(TSortOrderWub Value);
  TGroupLevelKeyValueEventWub GetOnKeyValue() const { return onKeyValue_; }
  void SetOnKeyValue(const TGroupLevelKeyValueEventWub& Value) { onKeyValue_ = Value; }

  virtual void LevelChanged();
  virtual String GetKeyValueAsText(TGroupDataTreeNodeWub* Node);
  // The key callback's value when it is set, else the column field's in the current record.
  virtual void GetKeyValue(Variant& KeyValue);

private:
  TColumnWub* column_ = nullptr;
  TGroupingLookWub look_;
  TSortOrderWub sortOrder_ = soAscWub;
  TGroupLevelKeyValueEventWub onKeyValue_;
};

class TGridDataGroupLevelsWub : public TCollection {
  VCL_DECLARE_CLASS(TGridDataGroupLevelsWub, TCollection)
public:
  TGridDataGroupLevelsWub(TGridDataGroupsWub* DataGroups, TClass ItemClass)
      : TCollection(ItemClass), dataGroups_(DataGroups) {}
  TPersistent* GetOwner() const override;
  TGridDataGroupsWub* GetDataGroups() const { return dataGroups_; }
  TGridDataGroupLevelWub* GetItem(Integer Index) const {
    return static_cast<TGridDataGroupLevelWub*>(TCollection::GetItem(Index));
  }
  TGridDataGroupLevelWub* Add() { return static_cast<TGridDataGroupLevelWub*>(TCollection::Add()); }
  // Re-sorts the level's groups when it is an active level.
  virtual void LevelSortOrderChanged(TGridDataGroupLevelWub* Level);

protected:
  // The level check, then the grid refreshes.
  void Update(TCollectionItem* Item) override;

private:
  TGridDataGroupsWub* dataGroups_;
};

// ---- The grouping settings -----------------------------------------------------------------------
class TGridDataGroupsWub : public TPersistent {
  VCL_DECLARE_CLASS(TGridDataGroupsWub, TPersistent)
public:
  // Grid: the grid whose records are grouped (nullptr: none), the owner for streaming.
  explicit TGridDataGroupsWub(TComponent* Grid);
  ~TGridDataGroupsWub() override;
  static void DescribePublished(TPublishedInfo& P);
  // From another grouping: Active, GroupLevels and GroupPanelVisible.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override { return grid_; }
  TComponent* GetGridComponent() const { return grid_; }

  bool GetActive() const { return active_; }
  void SetActive(bool Value);
  TGridDataGroupLevelsWub* GetGroupLevels();
  void SetGroupLevels(TGridDataGroupLevelsWub* Value) { GetGroupLevels()->Assign(Value); }
  bool GetGroupPanelVisible() const { return groupPanelVisible_; }
  void SetGroupPanelVisible(bool Value);
  bool GetDefaultStateExpanded() const { return defaultStateExpanded_; }
  void SetDefaultStateExpanded(bool Value) { defaultStateExpanded_ = Value; }
  // The grid's colour and font while the parent flags are set.
  TColor GetColor() const;
  void SetColor(TColor Value) { look_.SetColor(Value); }
  TFont* GetFont();
  void SetFont(TFont* Value) { look_.SetFont(Value); }
  bool GetParentColor() const { return look_.GetParentColor(); }
  void SetParentColor(bool Value) { look_.SetParentColor(Value); }
  bool GetParentFont() const { return look_.GetParentFont(); }
  void SetParentFont(bool Value);

  TGridGroupDataTreeWub* GetGroupDataTree() const { return tree_.get(); }
  // The levels that have a column, in collection order, and their columns.
  const std::vector<TGridDataGroupLevelWub*>& GetActiveGroupLevels() const { return activeLevels_; }
  const std::vector<TColumnWub*>& GetActiveColumns() const { return activeColumns_; }
  Integer GetActiveGroupLevelsCount() const { return Integer(activeLevels_.size()); }
  // The position of an active level, -1 for another.
  Integer IndexOfActiveLevel(TGridDataGroupLevelWub* Level) const;

  // The level keys a record being inserted is to take (empty: none).
  void StoreInsertKeys(const TGroupKeysWub& Keys) { insertKeys_ = Keys; }
  const TGroupKeysWub& GetInsertKeys() const { return insertKeys_; }
  void ClearInsertKeys() { insertKeys_.clear(); }

  // Compares the levels with the active ones; from the first difference the tree loses its groups,
  // the active levels are refreshed and, when grouping is active, the groups rebuilt.
  void CheckActiveLevels();

  virtual TGridDataGroupLevelsWub* CreateGroupLevels();
  virtual void GroupingActiveChanged() {}
  virtual void RebuildGroups() {}
  // The grid repaints.
  virtual void GroupingChanged();
  virtual void RefreshActiveLevels();
  virtual void SortLevel(Integer LevelIndex, TSortOrderWub SortOrder);
  virtual bool IsGroupingActive() { return active_; }

  // ---- what the tree needs of the grid ----
  virtual IMemTableWub* GetMemTable() const { return nullptr; }
  virtual TDataSet* GetDataSet() const { return nullptr; }
  virtual Integer GetGroupRowHeight(TGroupDataTreeNodeWub* Node) const { return 0; }
  // The data row's height for the table's current record.
  virtual Integer GetDataRowHeight() const { return 0; }
  // The flat list changed: the grid's rows follow it.
  virtual void UpdateGroupRowCount() {}
  // One row of the flat list needs its height again.
  virtual void UpdateRowHeight(Integer FlatIndex) {}

private:
  std::vector<TGridDataGroupLevelWub*> LevelsWithColumns();
  TControl* GetGridControl() const;

  TComponent* grid_;
  bool active_ = false;
  std::unique_ptr<TGridDataGroupLevelsWub> levels_;
  bool groupPanelVisible_ = false;
  bool defaultStateExpanded_ = false;
  TGroupingLookWub look_;
  std::unique_ptr<TGridGroupDataTreeWub> tree_;
  std::vector<TGridDataGroupLevelWub*> activeLevels_;
  std::vector<TColumnWub*> activeColumns_;
  TGroupKeysWub insertKeys_;
};

// ---- Grouping bound to the data grid --------------------------------------------------------------
class TCustomDBGridWub;
class TDBGridWubDataGroupLevelWub;

using TDBGridWubGroupLevelKeyValueEvent =
    TEvent<void(TCustomDBGridWub* Sender, TDBGridWubDataGroupLevelWub* GroupLevel, Variant& KeyValue)>;
using TDBGridWubGroupKeyTextEvent = TEvent<void(TCustomDBGridWub* Sender, TGroupDataTreeNodeWub* GroupDataTreeNode,
                                                const Variant& KeyValue, String& KeyValueAsText)>;
using TDBGridWubGroupRowTextEvent =
    TEvent<void(TCustomDBGridWub* Sender, TGroupDataTreeNodeWub* GroupDataTreeNode, String& GroupRowText)>;
using TDBGridWubColumnKeyValueEvent = TEvent<void(TCustomDBGridWub* Sender, TColumnWub* Column, Variant& KeyValue)>;

// A level over a column of its grid, named as the grid's settings storage names its columns.
class TDBGridWubDataGroupLevelWub : public TGridDataGroupLevelWub {
  VCL_DECLARE_CLASS(TDBGridWubDataGroupLevelWub, TGridDataGroupLevelWub)
public:
  explicit TDBGridWubDataGroupLevelWub(TCollection* Collection) : TGridDataGroupLevelWub(Collection) {}
  static void DescribePublished(TPublishedInfo& P);
  TCustomDBGridWub* GetGrid() const;

  // "Column_" + index + "_" + FieldName of the column, empty without one.
  String GetColumnName() const;
  // The grid's column of that name (none when there is none); while the grid loads, only
  // remembered until ResolveColumnName.
  void SetColumnName(const String& Value);
  void ResolveColumnName() { SetColumnName(storedColumnName_); }

  TDBGridWubGroupLevelKeyValueEvent GetOnGetKeyValue() const { return onGetKeyValue_; }
  void SetOnGetKeyValue(const TDBGridWubGroupLevelKeyValueEvent& Value) { onGetKeyValue_ = Value; }
  TDBGridWubGroupKeyTextEvent GetOnGetKeyValueAsText() const { return onGetKeyValueAsText_; }
  void SetOnGetKeyValueAsText(const TDBGridWubGroupKeyTextEvent& Value) { onGetKeyValueAsText_ = Value; }
  TDBGridWubGroupRowTextEvent GetOnGetGroupRowText() const { return onGetGroupRowText_; }
  void SetOnGetGroupRowText(const TDBGridWubGroupRowTextEvent& Value) { onGetGroupRowText_ = Value; }

  void LevelChanged() override;
  // The field's value, then the column's and the level's events.
  void GetKeyValue(Variant& KeyValue) override;
  String GetKeyValueAsText(TGroupDataTreeNodeWub* Node) override;
  // "<title>: <key text> (<records or groups under it>)", as the events may change it.
  String GetGroupRowText(TGroupDataTreeNodeWub* Node);

private:
  String storedColumnName_;
  TDBGridWubGroupLevelKeyValueEvent onGetKeyValue_;
  TDBGridWubGroupKeyTextEvent onGetKeyValueAsText_;
  TDBGridWubGroupRowTextEvent onGetGroupRowText_;
};

// The grid's DataGrouping: grouping is in force over a dataset offering IMemTableWub on an active
// link with at least one level over a column.
class TDBGridWubDataGroupsWub : public TGridDataGroupsWub {
  VCL_DECLARE_CLASS(TDBGridWubDataGroupsWub, TGridDataGroupsWub)
public:
  explicit TDBGridWubDataGroupsWub(TCustomDBGridWub* Grid);
  TCustomDBGridWub* GetGrid() const;
  // After the grid was loaded, when its columns exist.
  void ResolveLevelColumns();
  // A column that goes (as the collection item it is while it is destroyed) leaves every level
  // that groups by it.
  void ColumnRemoved(TCollectionItem* Column);
  // The grouping panel's level under the mouse (-1: none) and the part of it there (0 the button,
  // 1 its drop-down sign); the grid's mouse tracking sets them, answering whether they changed.
  Integer GetHotLevel() const { return hotLevel_; }
  Integer GetHotLevelPart() const { return hotLevelPart_; }
  bool SetHotLevel(Integer Level, Integer Part);
  // A group row's fixed height and its number of text lines in the level's font (both 0: the
  // height follows the font, as a data row's does without the grid's RowHeight and RowLines);
  // negative values count as 0. A change measures the group rows again.
  Integer GetRowHeight() const { return rowHeight_; }
  void SetRowHeight(Integer Value);
  Integer GetRowLines() const { return rowLines_; }
  void SetRowLines(Integer Value);

  TGridDataGroupLevelsWub* CreateGroupLevels() override;
  void GroupingActiveChanged() override;
  void RebuildGroups() override;
  void GroupingChanged() override;
  void RefreshActiveLevels() override;
  void SortLevel(Integer LevelIndex, TSortOrderWub SortOrder) override;
  bool IsGroupingActive() override;
  IMemTableWub* GetMemTable() const override;
  TDataSet* GetDataSet() const override;
  Integer GetGroupRowHeight(TGroupDataTreeNodeWub* Node) const override;
  Integer GetDataRowHeight() const override;
  void UpdateGroupRowCount() override;
  void UpdateRowHeight(Integer FlatIndex) override;

private:
  void ResortRecords();
  void StructureChanged();
  void SetRowSize(Integer& Setting, Integer Value);
  bool columnGoing_ = false;
  Integer hotLevel_ = -1, hotLevelPart_ = -1;
  Integer rowHeight_ = 0, rowLines_ = 0;
};
