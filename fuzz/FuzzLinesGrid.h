#pragma once
// A data grid on a form over the order lines of the test database, read through an in-memory
// table that can show them as a tree: what the fuzz targets of a person at a data grid share.

#include "fuzz/FuzzGridChecks.h"
#include "grid/data/DBGridWub.h"
#include "platform/testing/data/OrdersDatabase.h"
#include "tests/grid/TreeMemTableWubQuery.h"

// The database, made once for every input.
inline TOrdersDatabase& FuzzOrders() {
  static TOrdersDatabase* orders = new TOrdersDatabase;
  return *orders;
}

struct TLinesGridForm {
  TForm* Form = nullptr;
  TTreeMemTableWubQuery* Table = nullptr;
  TDBGridWub* Grid = nullptr;
};

// The form and its table, not yet open: the target fills the lines first.
inline void MakeLinesForm(TLinesGridForm& f) {
  f.Form = TForm::CreateNew(nullptr);
  f.Form->SetBounds(20, 20, 380, 280);
  f.Table = new TTreeMemTableWubQuery(f.Form);
  f.Table->SetConnection(FuzzOrders().GetConnection());
  f.Table->SetCursorType(ctStatic);
}

// The table opened, shown as a tree or not, and the grid over it with the columns id, code and qty.
inline void OpenLinesGrid(TLinesGridForm& f, bool TreeView) {
  f.Table->TreeView = TreeView;
  f.Table->Show();
  f.Table->GetSQL()->SetText(TTreeMemTableWubQuery::Sql());
  f.Table->Open();
  auto* source = new TDataSource(f.Form);
  source->SetDataSet(f.Table);
  f.Grid = new TDBGridWub(f.Form);
  f.Grid->SetBounds(0, 0, 360, 230);
  f.Grid->SetParent(f.Form);
  for (const auto& [field, width] : {std::pair{"id", 40}, {"code", 120}, {"qty", 60}}) {
    TColumnWub* column = f.Grid->GetColumns()->Add();
    column->SetFieldName(field);
    column->SetWidth(width);
  }
  f.Grid->SetDataSource(source);
}
