#pragma once
// A form with a data grid over an in-memory table of the tests' orders database.

#include <algorithm>
#include <vector>

#include "tests/grid/MemTableWubQuery.h"
#include "tests/grid/GridFixture.h"

// The grid's form with a table of Lines order lines (code "C1" ... on record 1 ...) behind it.
class MemTableGridTest : public GridFormTest {
protected:
  TMemTableWubQuery* Table = nullptr;

  void OpenTable(Integer Lines, const String& Sql = "SELECT id, code, qty FROM lines ORDER BY id") {
    if (Lines > 0)
      Orders.GetConnection()->Execute(
          "INSERT INTO lines (code, name, qty) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
          "WHERE x < " +
          std::to_string(Lines) + ") SELECT 'C' || x, 'Part ' || x, x FROM c");
    Table = Orders.Own(new TMemTableWubQuery(nullptr));
    Table->SetConnection(Orders.GetConnection());
    Table->SetCursorType(ctStatic);
    Table->GetSQL()->SetText(Sql);
    Table->Open();
    Source->SetDataSet(Table);
    Grid->SetDataSource(Source);
  }
};
