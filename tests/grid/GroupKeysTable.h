#pragma once
// A group tree over plain rows of keys, for the grouping tests, its fuzz target and benchmark:
// TGroupKeysTable is an in-memory table of rows of Variants (one per grouping level), and
// TGroupKeysGrouping a grouping bound to no grid whose levels read the current row of that table
// through their key callbacks. Each level needs a column to be active; the columns of a grid that
// is never shown stand for them.

#include <vector>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubGrouping.h"
#include "tests/grid/FlatMemTableWub.h"

class TGroupKeysTable : public TFlatMemTableWub {
public:
  std::vector<std::vector<Variant>> Rows;
  Integer Current = 0;  // the cursor
  Integer Shown = -1;   // the record SetCurrentIndex shows, -1: the cursor's

  HRESULT QueryInterface(REFIID, void** Object) override {
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  void RegisterGrid(IMemTableGridWub*) override {}
  void UnregisterGrid(IMemTableGridWub*) override {}
  Integer GetRecordCount() override { return Integer(Rows.size()); }
  Integer GetCurrentIndex() override { return Current; }
  void SetCurrentIndex(Integer Index) override { Shown = Index; }
  void RestoreCurrentIndex() override { Shown = -1; }
  void FetchRows(Integer) override {}
  Integer IndexOfBookmark(const TBookmark&) override { return -1; }  // rows of keys have no bookmarks
  // The key of a level in the record the fields show.
  const Variant& Key(size_t Level) const { return Rows.at(size_t(Shown >= 0 ? Shown : Current)).at(Level); }
};

class TGroupKeysGrouping : public TGridDataGroupsWub {
public:
  TGroupKeysTable Table;
  TDBGridWub Grid{nullptr};
  Integer RowCountUpdates = 0;

  TGroupKeysGrouping() : TGridDataGroupsWub(nullptr) {}
  ~TGroupKeysGrouping() override {
    // The levels point at the grid's columns: they go first.
    GetGroupLevels()->Clear();
  }

  // Adds a level over a new column, reading key Index of the current row.
  TGridDataGroupLevelWub* AddLevel(TSortOrderWub Order = soAscWub) {
    size_t index = size_t(GetGroupLevels()->GetCount());
    TGridDataGroupLevelWub* level = GetGroupLevels()->Add();
    level->SetSortOrder(Order);
    level->SetOnKeyValue(TGroupLevelKeyValueEventWub::FromFunction(
        [this, index](TGridDataGroupLevelWub*, Variant& Key) { Key = Table.Key(index); }));
    level->SetColumn(Grid.GetColumns()->Add());
    return level;
  }
  void Rebuild() { GetGroupDataTree()->RebuildTree(&Table); }

  IMemTableWub* GetMemTable() const override { return const_cast<TGroupKeysTable*>(&Table); }
  void UpdateGroupRowCount() override { ++RowCountUpdates; }
  void RebuildGroups() override { Rebuild(); }
};
