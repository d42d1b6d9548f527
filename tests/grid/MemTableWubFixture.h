#pragma once
// An in-memory table for the grid's tests: a query over the tests' orders database that offers
// IMemTableWub (its records read by index without moving the cursor, the grids registered with it
// told of row changes), and a form with a data grid over such a table. Test support only: no
// dataset of the program offers the interface.

#include <algorithm>
#include <vector>

#include "tests/grid/FlatMemTableWub.h"
#include "tests/grid/GridFixture.h"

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

// The grid's form with a table of Lines order lines (code "C1" ... on record 1 ...) behind it.
class MemTableGridTest : public GridFormTest {
protected:
  TMemTableWubQuery* Table = nullptr;

  void OpenTable(Integer Lines, const String& Sql = "SELECT id, code, qty FROM lines ORDER BY id") {
    if (Lines > 0)
      Orders.GetConnection()->Execute(
        "INSERT INTO lines (code, name, qty) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
        "WHERE x < " + std::to_string(Lines) + ") SELECT 'C' || x, 'Part ' || x, x FROM c");
    Table = Orders.Own(new TMemTableWubQuery(nullptr));
    Table->SetConnection(Orders.GetConnection());
    Table->SetCursorType(ctStatic);
    Table->GetSQL()->SetText(Sql);
    Table->Open();
    Source->SetDataSet(Table);
    Grid->SetDataSource(Source);
  }
};
