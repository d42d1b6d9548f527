#pragma once
// A group tree over plain rows of keys, for the grouping tests, its fuzz target and benchmark:
// TGroupKeysTable is an in-memory table of rows of Variants (one per grouping level), and
// TGroupKeysGrouping a grouping bound to no grid whose levels read the current row of that table
// through their key callbacks. Each level needs a column to be active; the columns of a grid that
// is never shown stand for them.

#include <vector>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubGrouping.h"

class TGroupKeysTable : public IMemTableWub {
public:
  std::vector<std::vector<Variant>> Rows;
  Integer Current = 0;
  Integer Saved = -1;
  Integer Positionings = 0;

  HRESULT QueryInterface(REFIID, void** Object) override {
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t AddRef() override { return kNotCounted; }
  uint32_t Release() override { return kNotCounted; }
  Integer GetRecordCount() override { return Integer(Rows.size()); }
  Integer GetCurrentIndex() override { return Current; }
  void SetCurrentIndex(Integer Index) override {
    if (Saved < 0) Saved = Current;
    Current = Index;
    ++Positionings;
  }
  void RestoreCurrentIndex() override {
    if (Saved >= 0) Current = Saved;
    Saved = -1;
  }
  const Variant& Key(size_t Level) const { return Rows.at(size_t(Current)).at(Level); }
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
