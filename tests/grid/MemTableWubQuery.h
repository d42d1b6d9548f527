#pragma once
// An in-memory table for the grid's tests and benchmarks: a query that offers IMemTableWub (its
// records read by index without moving the cursor, the grids registered with it told of row
// changes). Test support only: no dataset of the program offers the interface.

#include <algorithm>
#include <vector>

#include "platform/data/ADODB.h"
#include "tests/grid/FlatMemTableWub.h"

class TMemTableWubQuery : public TADOQuery, public TFlatMemTableWub {
public:
  using TADOQuery::TADOQuery;
  std::vector<IMemTableGridWub*> Grids;
  Integer Fetched = 0;  // the rows asked for through FetchRows

  HRESULT QueryInterface(REFIID Iid, void** Object) override {
    *Object = Iid == IMemTableWub::Iid || Iid == IInterface::Iid ? static_cast<IMemTableWub*>(this) : nullptr;
    return *Object ? S_OK : E_NOINTERFACE;
  }

  void RegisterGrid(IMemTableGridWub* Grid) override { Grids.push_back(Grid); }
  void UnregisterGrid(IMemTableGridWub* Grid) override { std::erase(Grids, Grid); }
  Integer GetRecordCount() override { return TDataSet::GetRecordCount(); }
  Integer GetCurrentIndex() override { return shown_ >= 0 ? cursor_ : GetRecNo() - 1; }
  void SetCurrentIndex(Integer Index) override {
    if (shown_ < 0) cursor_ = GetRecNo() - 1;
    ShowRecordAt(Index);
    shown_ = Index;
  }
  void RestoreCurrentIndex() override {
    ShowRecordAt(-1);
    shown_ = -1;
  }
  void FetchRows(Integer Count) override { Fetched += Count; }

private:
  Integer shown_ = -1;
  Integer cursor_ = -1;
};
