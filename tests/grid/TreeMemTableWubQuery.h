#pragma once
// An in-memory table for the tests of tree rows and record moving: the order lines in an order of
// the table's own (which moving records changes), shown as a tree when asked (each line under the
// parent the test gives it, a node's children shown while it is expanded). Test support only: no
// dataset of the program offers the interface.

#include <algorithm>
#include <map>
#include <set>

#include "tests/grid/MemTableWubQuery.h"

class TTreeMemTableWubQuery : public TMemTableWubQuery {
public:
  using TMemTableWubQuery::TMemTableWubQuery;
  bool TreeView = false;
  std::vector<Integer> Order;          // line ids in the table's order; a parent before its children
  std::map<Integer, Integer> Parents;  // line id -> parent id (a line without one is a root)
  std::set<Integer> Expanded;

  // The shown lines (those whose parents are all expanded) written where the query reads them, and
  // read again.
  void Show() {
    visible_.clear();
    position_.clear();
    String rows;
    for (Integer id : Order) {
      if (!IsShown(id)) continue;
      position_[id] = Integer(visible_.size());
      rows += (rows.empty() ? "(" : ",(") + std::to_string(id) + "," + std::to_string(visible_.size()) + ")";
      visible_.push_back(id);
    }
    TADOConnection* connection = GetConnection();
    connection->Execute("CREATE TABLE IF NOT EXISTS shown (id INTEGER PRIMARY KEY, pos INTEGER)");
    connection->Execute("DELETE FROM shown");
    if (!rows.empty()) connection->Execute("INSERT INTO shown (id, pos) VALUES " + rows);
    if (GetActive()) Requery();
  }
  static String Sql() { return "SELECT l.id, l.code, l.qty FROM lines l JOIN shown s ON s.id = l.id ORDER BY s.pos"; }
  // The codes of the first Count shown lines in the table's order, joined by '|'.
  String Codes(Integer Count) {
    String codes;
    for (size_t i = 0; i < visible_.size() && Integer(i) < Count; ++i)
      codes += (codes.empty() ? "C" : "|C") + std::to_string(visible_[i]);
    return codes;
  }

  bool GetTreeViewActive() override { return TreeView; }
  Integer GetNodeLevel() override { return LevelOf(ShownId()); }
  bool GetNodeExpanded() override { return Expanded.count(ShownId()) > 0; }
  bool GetNodeHasChildren() override { return HasChildren(ShownId()); }
  bool GetNodeHasNextSibling(Integer Level) override {
    Integer id = ShownId();
    while (id && LevelOf(id) > Level) id = ParentOf(id);
    return id && HasNextSibling(id);
  }
  Integer GetNextNodeLevel() override { return LevelAt(ShownPosition() + 1); }
  Integer GetPriorNodeLevel() override { return LevelAt(ShownPosition() - 1); }
  Integer SetNodeExpanded(Integer Index, bool Expand) override {
    const Integer id = visible_.at(size_t(Index));
    if (Expand)
      Expanded.insert(id);
    else
      Expanded.erase(id);
    Show();
    return Index + 1;
  }
  // The records of Bookmarks leave their places and come in beside the record numbered ToRecNo:
  // before it when they come from below, after it when from above.
  bool MoveRecords(TBMListWub* Bookmarks, Integer ToRecNo, Integer, bool CheckOnly) override {
    if (ToRecNo < 1 || ToRecNo > Integer(visible_.size())) return false;
    const Integer target = visible_[size_t(ToRecNo - 1)];
    std::vector<Integer> moved;
    for (Integer i = 0; i < Bookmarks->GetCount(); ++i) {
      GotoBookmark(Bookmarks->GetBookmark(i));
      moved.push_back(FieldByName("id")->GetAsInteger());
    }
    if (std::find(moved.begin(), moved.end(), target) != moved.end()) return false;
    if (CheckOnly) return true;
    const bool down = position_[moved.front()] < position_[target];
    std::erase_if(Order, [&](Integer id) { return std::find(moved.begin(), moved.end(), id) != moved.end(); });
    auto at = std::find(Order.begin(), Order.end(), target) + (down ? 1 : 0);
    Order.insert(at, moved.begin(), moved.end());
    Show();
    SetRecNo(position_[moved.front()] + 1);
    for (IMemTableGridWub* grid : Grids) grid->MemTableRowChanged(0, mtrResetWub, 0);
    return true;
  }

private:
  std::vector<Integer> visible_;
  std::map<Integer, Integer> position_;

  Integer ParentOf(Integer Id) const {
    auto it = Parents.find(Id);
    return it == Parents.end() ? 0 : it->second;
  }
  Integer LevelOf(Integer Id) const { return Id ? 1 + LevelOf(ParentOf(Id)) : 0; }
  bool IsShown(Integer Id) const {
    for (Integer p = ParentOf(Id); p; p = ParentOf(p))
      if (!Expanded.count(p)) return false;
    return true;
  }
  bool HasChildren(Integer Id) const {
    return std::any_of(Parents.begin(), Parents.end(), [&](const auto& link) { return link.second == Id; });
  }
  bool HasNextSibling(Integer Id) const {
    auto it = std::find(Order.begin(), Order.end(), Id);
    return std::any_of(it + 1, Order.end(), [&](Integer other) { return ParentOf(other) == ParentOf(Id); });
  }
  Integer ShownId() { return FieldByName("id")->GetAsInteger(); }
  Integer ShownPosition() { return position_[ShownId()]; }
  Integer LevelAt(Integer Position) const {
    return Position < 0 || Position >= Integer(visible_.size()) ? 0 : LevelOf(visible_[size_t(Position)]);
  }
};
