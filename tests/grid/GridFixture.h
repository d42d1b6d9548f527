#pragma once
// A form of the test application with a data grid over the orders database's lines.

#include "grid/data/DBGridWub.h"
#include "platform/data/ADODB.h"
#include "platform/testing/data/OrdersDatabase.h"
#include "tests/vcl/VclFixture.h"

class GridFormTest : public FormTest {
protected:
  TOrdersDatabase Orders;
  TADOQuery* Query = nullptr;
  TDataSource* Source = nullptr;
  TDBGridWub* Grid = nullptr;

  void SetUp() override {
    FormTest::SetUp();
    Source = new TDataSource(Form);
    Grid = Make<TDBGridWub>("Grid", Form, TRect(0, 0, 320, 200));
  }
  void TearDown() override {
    delete Form;
    FormTest::TearDown();
  }
  // Count order lines, opened as Sql behind the grid.
  void OpenLines(int Count, const String& Sql = "SELECT id, code, name, qty, price FROM lines ORDER BY id") {
    if (Count > 0) Orders.AddLines(Count);
    Query = Orders.Query(Sql);
    Query->Open();
    Source->SetDataSet(Query);
    Grid->SetDataSource(Source);
  }
  TColumnWub* AddColumn(const String& FieldName, Integer Width = 0) {
    TColumnWub* column = Grid->GetColumns()->Add();
    column->SetFieldName(FieldName);
    if (Width > 0) column->SetWidth(Width);
    return column;
  }
};

// The grid with three columns, code, name and qty, over Lines order lines (their settled flag is
// read too, for a check-box column a test adds).
class GridColumnsFormTest : public GridFormTest {
protected:
  TColumnWub *Code = nullptr, *Name = nullptr, *Qty = nullptr;

  void OpenWithColumns(int Lines) {
    Code = AddColumn("code", 60);
    Name = AddColumn("name", 80);
    Qty = AddColumn("qty", 50);
    OpenLines(Lines, "SELECT id, code, name, qty, price, settled FROM lines ORDER BY id");
  }
};
