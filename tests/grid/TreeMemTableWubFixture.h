#pragma once
// The grid's form over the tree table of TreeMemTableWubQuery.h.

#include "tests/grid/MemTableWubFixture.h"
#include "tests/grid/TreeMemTableWubQuery.h"

// The grid's form over a tree table of Lines order lines in their id order.
class TreeMemTableGridTest : public MemTableGridTest {
protected:
  TTreeMemTableWubQuery* Tree = nullptr;

  // The form, to be shown, with the grid's code and qty columns over the table.
  void ShowTree(Integer Lines, const std::map<Integer, Integer>& Parents, bool TreeView) {
    Form->SetBounds(0, 0, 360, 260);
    Grid->SetBounds(0, 0, 340, 220);
    OpenTree(Lines, Parents, TreeView);
    AddColumn("code", 120);
    AddColumn("qty", 60);
  }

  void OpenTree(Integer Lines, const std::map<Integer, Integer>& Parents, bool TreeView = true) {
    Orders.AddLines(Lines);
    Tree = Orders.Own(new TTreeMemTableWubQuery(nullptr));
    Tree->SetConnection(Orders.GetConnection());
    Tree->SetCursorType(ctStatic);
    Tree->TreeView = TreeView;
    Tree->Parents = Parents;
    for (Integer id = 1; id <= Lines; ++id) Tree->Order.push_back(id);
    Tree->Show();
    Tree->GetSQL()->SetText(TTreeMemTableWubQuery::Sql());
    Tree->Open();
    Table = Tree;
    Source->SetDataSet(Tree);
    Grid->SetDataSource(Source);
  }
};
