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
  // Bookmarks compare in the table's order: a binary search over the records shown one by one.
  Integer IndexOfBookmark(const TBookmark& Bookmark) override {
    Integer low = 0, high = GetRecordCount() - 1, found = -1;
    while (low <= high && found < 0) {
      Integer middle = (low + high) / 2;
      ShowRecordAt(middle);
      Integer order = CompareBookmarks(GetBookmark(), Bookmark);
      if (order == 0)
        found = middle;
      else if (order < 0)
        low = middle + 1;
      else
        high = middle - 1;
    }
    ShowRecordAt(shown_);
    return found;
  }

private:
  Integer shown_ = -1;
  Integer cursor_ = -1;
};
