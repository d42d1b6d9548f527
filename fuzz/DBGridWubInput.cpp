// A person at a data grid over an in-memory table of order lines shown as a tree (the first bytes
// choose how many lines, their parents, and whether the tree, the row detail panel with an editor
// in it, the row panel, the filter row and grouping are on): the common actions, and the program
// changing the data and the grid under the person: lines inserted, deleted, edited and the table
// refreshed, tree nodes expanded and collapsed, the panels, the filter row and grouping switched,
// the record moved, a column hidden or resized, the table closed and opened again. The grid's
// click, column and row detail handlers and the table's posting and deleting refuse while the
// input says so.
//
// After every step, besides the common checks: the grid's vertical thumb is at its current record
// (a grid that numbers its records).

#include <map>

#include "fuzz/FuzzLinesGrid.h"
#include "grid/data/DBGridWubGrouping.h"
#include "grid/data/DBGridWubPanels.h"
#include "platform/vcl/StdCtrls.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

struct TGridForm : TLinesGridForm {
  Integer NextId = 1;
};

// Lines 1..Count with parents chosen by the input (each under an earlier line or none).
void FillTable(TFuzzPerson& Person, TGridForm& f) {
  FuzzedDataProvider& data = Person.Data;
  TADOConnection* connection = FuzzOrders().GetConnection();
  connection->Execute("DELETE FROM lines");
  const Integer count = data.ConsumeIntegralInRange<Integer>(0, 40);
  for (Integer id = 1; id <= count; ++id) {
    connection->Execute("INSERT INTO lines (id, code, name, qty) VALUES (" + std::to_string(id) + ", 'C" +
                        std::to_string(id) + "', '零件 " + std::to_string(id) + "', " + std::to_string(id % 7) + ")");
    f.Table->Order.push_back(id);
    if (id > 1 && data.ConsumeBool()) f.Table->Parents[id] = data.ConsumeIntegralInRange<Integer>(1, id - 1);
    if (data.ConsumeBool()) f.Table->Expanded.insert(id);
  }
  f.NextId = count + 1;
}

void Group(TDBGridWub* Grid, bool On) {
  TDBGridWubDataGroupsWub* grouping = Grid->GetDataGrouping();
  if (On && grouping->GetGroupLevels()->GetCount() == 0) {
    auto* level = static_cast<TDBGridWubDataGroupLevelWub*>(grouping->GetGroupLevels()->Add());
    level->SetColumnName(Grid->GetColumns()->GetItem(2)->StorageName());
  }
  grouping->SetActive(On);
}

TGridForm MakeForm(TFuzzPerson& Person) {
  FuzzedDataProvider& data = Person.Data;
  TGridForm f;
  MakeLinesForm(f);
  FillTable(Person, f);
  const uint8_t setup = data.ConsumeIntegral<uint8_t>();
  OpenLinesGrid(f, setup & 1);
  auto* detail = new TEdit(f.Form);
  detail->SetBounds(4, 4, 100, 21);
  detail->SetParent(f.Grid->GetRowDetailControl());
  f.Grid->GetRowDetailPanel()->SetActive(setup & 2);
  f.Grid->GetRowDetailPanel()->SetHeight(data.ConsumeIntegralInRange<Integer>(0, 120));
  f.Grid->GetRowPanel()->SetActive(setup & 4);
  f.Grid->GetSTFilter()->SetVisible(setup & 8);
  f.Grid->GetSTFilter()->SetLocation(setup & 16 ? stflInTitleFilterWub : stflUnderTitleFilterWub);
  f.Grid->SetFooterRowCount(setup & 32 ? 1 : 0);
  f.Grid->SetOptions(f.Grid->GetOptions() + TDBGridOptions{dgEditing});
  if (setup & 64) f.Grid->SetOptionsWub(f.Grid->GetOptionsWub() + TDBGridWubOptions{dghRowHighlight, dghIncSearch});
  Group(f.Grid, setup & 128);

  const auto refuse = [&Person](auto&&...) { Person.RaiseIfAsked(); };
  f.Grid->SetOnCellClick(TDBGridWubColumnEvent::FromFunction(refuse));
  f.Grid->SetOnColEnter(TNotifyEvent::FromFunction(refuse));
  f.Grid->SetOnRowDetailPanelShow(
      TDBGridWubRowDetailPanelEvent::FromFunction([&Person](TCustomDBGridWub*, bool& CanShow) {
        CanShow = !Person.Raising || Person.Data.ConsumeBool();
        Person.RaiseIfAsked();
      }));
  f.Table->SetBeforePost(TDataSetNotifyEvent::FromFunction(refuse));
  f.Table->SetBeforeDelete(TDataSetNotifyEvent::FromFunction(refuse));
  Person.Form = f.Form;
  Person.Controls = {f.Grid, f.Grid->GetRowDetailControl(), detail};
  return f;
}

// The lines shown again after a change in the database.
void Reshow(TGridForm& f) {
  if (f.Table->GetActive()) f.Table->Show();
}

Integer AnyId(TFuzzPerson& Person, const TGridForm& f) {
  if (f.Table->Order.empty()) return 0;
  return f.Table->Order[Person.Data.ConsumeIntegralInRange<size_t>(0, f.Table->Order.size() - 1)];
}

// The program changing the data or the grid under the person.
void Change(TFuzzPerson& Person, TGridForm& f, uint8_t Action) {
  FuzzedDataProvider& data = Person.Data;
  TADOConnection* connection = FuzzOrders().GetConnection();
  TTreeMemTableWubQuery* table = f.Table;
  TDBGridWub* grid = f.Grid;
  switch (Action) {
    case 0: {  // a line inserted by another user, under a line or at the top, and shown
      const Integer id = f.NextId++, parent = AnyId(Person, f);
      connection->Execute("INSERT INTO lines (id, code, qty) VALUES (" + std::to_string(id) + ", 'N" +
                          std::to_string(id) + "', 1)");
      table->Order.insert(table->Order.begin() + data.ConsumeIntegralInRange<size_t>(0, table->Order.size()), id);
      if (parent && data.ConsumeBool()) table->Parents[id] = parent;
      Reshow(f);
      break;
    }
    case 1: {  // a line deleted by another user; its children go to the top
      const Integer id = AnyId(Person, f);
      if (!id) break;
      connection->Execute("DELETE FROM lines WHERE id = " + std::to_string(id));
      std::erase(table->Order, id);
      table->Parents.erase(id);
      std::erase_if(table->Parents, [id](const auto& link) { return link.second == id; });
      Reshow(f);
      break;
    }
    case 2:  // the current line edited and posted by the program
      if (!table->GetActive() || table->IsEmpty()) break;
      table->Edit();
      table->FieldByName("code")->SetAsString(Person.SomeText());
      table->FieldByName("qty")->SetAsInteger(data.ConsumeIntegralInRange<Integer>(-5, 99));
      table->Post();
      break;
    case 3:  // the table read again
      if (table->GetActive()) table->Requery();
      break;
    case 4:  // a node expanded or collapsed by the program
      if (table->GetActive() && !table->IsEmpty()) {
        const Integer index = data.ConsumeIntegralInRange<Integer>(0, table->GetRecordCount() - 1);
        table->SetNodeExpanded(index, data.ConsumeBool());
      }
      break;
    case 5:
      table->TreeView = !table->TreeView;
      Reshow(f);
      break;
    case 6: {
      TRowDetailPanelWub* panel = grid->GetRowDetailPanel();
      if (data.ConsumeBool())
        panel->SetActive(!panel->GetActive());
      else
        panel->SetExpanded(!panel->IsExpanded());
      break;
    }
    case 7: grid->GetRowPanel()->SetActive(!grid->GetRowPanel()->GetActive()); break;
    case 8: grid->GetSTFilter()->SetVisible(!grid->GetSTFilter()->GetVisible()); break;
    case 9: Group(grid, !grid->GetDataGrouping()->GetActive()); break;
    case 10:  // the record moved by the program
      if (table->GetActive() && !table->IsEmpty())
        table->SetRecNo(data.ConsumeIntegralInRange<Integer>(1, table->GetRecordCount()));
      break;
    case 11: {
      TColumnWub* column = grid->GetColumns()->GetItem(data.ConsumeIntegralInRange<Integer>(0, 2));
      if (data.ConsumeBool())
        column->SetVisible(!column->GetVisible());
      else
        column->SetWidth(data.ConsumeIntegralInRange<Integer>(0, 500));
      break;
    }
    default:  // the table closed, or opened again
      table->SetActive(!table->GetActive());
      break;
  }
  PumpMessages();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDesktop();
  FuzzOrders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzDesktop();
  FuzzedDataProvider provider(data, size);
  TFuzzPerson person(provider, nullptr);
  TGridForm f = MakeForm(person);
  person.RunOnForm([&] { CheckThumb(f.Grid); },
                   [&](uint8_t action) {
                     try {
                       Change(person, f, action);
                     } catch (const Exception&) {
                       // the program's own call hears a refusing handler or a value the table refuses
                       if (f.Table->GetState() != dsBrowse) f.Table->Cancel();
                       PumpMessages();
                     }
                   },
                   13);
  return 0;
}
