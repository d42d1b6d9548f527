// A person at a small data grid over a few order lines (the first bytes choose how many, whether
// they show as a tree, whether the filter row applies at once, whether two columns share a title
// and whether incremental search is on), opening the grid's find dialog with Ctrl+F and the custom
// filter dialog from a filter cell's list, and working in them as a person does: text typed, Tab,
// Enter, Esc, keys with Ctrl, clicks anywhere on the dialog's boxes, check boxes, options and
// buttons, until the dialog closes (or is closed, as a person gives up). Around that: the common
// actions on the grid, any entry of a filter list chosen (a filter cleared or applied), the
// program moving the record, hiding a column or closing and opening the table, and the grid's
// filter handler refusing while the input says so.
//
// After every step, and after every action in a dialog: the current record of the table is a
// record of it; after a dialog closes: no window of it is left shown and nothing holds the mouse.

#include <set>

#include "fuzz/FuzzLinesGrid.h"
#include "grid/data/DBGridWubColumnFilter.h"
#include "grid/data/DBGridWubFilterEdit.h"
#include "grid/data/DBGridWubFindDlgs.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubSimpleFilterDlg.h"
#include "grid/data/DbUtilsWub.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// Lines 1..Count with codes and quantities that repeat, so that a search finds several matches.
void FillTable(TFuzzPerson& Person, TLinesGridForm& f) {
  FuzzedDataProvider& data = Person.Data;
  TADOConnection* connection = FuzzOrders().GetConnection();
  connection->Execute("DELETE FROM lines");
  const Integer count = data.ConsumeIntegralInRange<Integer>(0, 12);
  for (Integer id = 1; id <= count; ++id) {
    connection->Execute("INSERT INTO lines (id, code, name, qty) VALUES (" + std::to_string(id) + ", '" +
                        (id % 3 ? "a" : "A") + "b-" + std::to_string(id % 4) + "', '零件', " + std::to_string(id % 5) +
                        ")");
    f.Table->Order.push_back(id);
    if (id > 1 && data.ConsumeBool()) f.Table->Parents[id] = data.ConsumeIntegralInRange<Integer>(1, id - 1);
    if (data.ConsumeBool()) f.Table->Expanded.insert(id);
  }
}

// What a form does on the grid's filter: the table filtered by the grid's filter text.
void ApplyGridFilter(const TFuzzPerson& Person, const TLinesGridForm& f) {
  Person.RaiseIfAsked();
  String text;
  BuildGridFilterText(f.Grid, WriteFilterCondition, {}, text, true, false);
  f.Table->SetFilter(text);
  f.Table->SetFiltered(!text.empty());
}

TLinesGridForm MakeForm(TFuzzPerson& Person) {
  FuzzedDataProvider& data = Person.Data;
  TLinesGridForm f;
  MakeLinesForm(f);
  FillTable(Person, f);
  const uint8_t setup = data.ConsumeIntegral<uint8_t>();
  OpenLinesGrid(f, setup & 1);
  // Titles to choose the column to search by, two of them the same when the input says so.
  static const char* const titles[] = {"编号", "图号", "数量"};
  for (Integer i = 0; i < 3; ++i)
    f.Grid->GetColumns()->GetItem(i)->GetTitle()->SetCaption(i == 2 && (setup & 2) ? titles[1] : titles[i]);
  f.Grid->GetSTFilter()->SetVisible(true);
  f.Grid->GetSTFilter()->SetInstantApply(setup & 4);
  TDBGridWubOptions options = f.Grid->GetOptionsWub() + TDBGridWubOptions{dghDialogFind};
  if (setup & 8) options += TDBGridWubOptions{dghIncSearch};
  f.Grid->SetOptionsWub(options);
  f.Grid->SetOnApplyFilter(TNotifyEvent::FromFunction([&Person, f](TObject*) { ApplyGridFilter(Person, f); }));
  Person.Form = f.Form;
  Person.Controls = {f.Grid};
  return f;
}

// The table's current record is one of its records.
void CheckRecord(const TLinesGridForm& f) {
  TTreeMemTableWubQuery* table = f.Table;
  if (!table->GetActive() || table->GetState() != dsBrowse) return;
  if (table->IsEmpty()) {
    CheckThat(table->GetBof() && table->GetEof(), "an empty table is not at its start and end");
    return;
  }
  const Integer number = table->GetRecNo();
  CheckThat(number >= 1 && number <= table->GetRecordCount(), "the current record is none of the table's");
}

std::set<HWND> ShownTopLevelWindows() {
  std::set<HWND> shown;
  EnumWindows(
      [&shown](HWND Window, LPARAM) -> BOOL {
        if (IsWindowVisible(Window)) shown.insert(Window);
        return TRUE;
      },
      0);
  return shown;
}

// The dialog's controls a person can point at.
std::vector<TControl*> ControlsOf(TCustomForm* Dialog) {
  std::vector<TControl*> controls;
  for (Integer i = 0; i < Dialog->GetComponentCount(); ++i)
    if (auto* control = dynamic_cast<TControl*>(Dialog->GetComponent(i))) controls.push_back(control);
  return controls;
}

bool IsOpen(HWND Window) {
  auto* dialog = dynamic_cast<TCustomForm*>(TWinControl::FindControl(Window));
  return dialog && IsWindowVisible(Window) && dialog->GetModalResult() == mrNone;
}

constexpr int kDialogKeys[] = {VK_TAB,  VK_RETURN, VK_ESCAPE, VK_DOWN,  VK_UP, VK_SPACE, VK_BACK,
                               VK_HOME, VK_END,    VK_F4,     VK_RIGHT, 'A',   'C',      'V'};

// The windows a dialog showed: it and its drop-down lists.
std::set<HWND> gDialogWindows;

void NoteDialogWindows(const std::set<HWND>& Before) {
  for (HWND window : ShownTopLevelWindows())
    if (!Before.count(window)) gDialogWindows.insert(window);
}

// A person working in a modal dialog until it closes; a dialog still open when the input ends its
// turn is closed from its title bar.
void WorkIn(TFuzzPerson& Person, const TLinesGridForm& f, HWND Window) {
  using namespace fuzz_person;
  FuzzedDataProvider& data = Person.Data;
  std::set<HWND> before = ShownTopLevelWindows();
  before.erase(Window);
  NoteDialogWindows(before);
  const std::vector<TControl*> controls = ControlsOf(static_cast<TCustomForm*>(TWinControl::FindControl(Window)));
  for (int turn = data.ConsumeIntegralInRange<int>(0, 16); turn > 0 && IsOpen(Window); --turn) {
    switch (data.ConsumeIntegralInRange<uint8_t>(0, 4)) {
      case 0: {
        const String text = Person.SomeText();
        if (data.ConsumeBool())
          InjectText(text);
        else
          InjectTypedText(text);
        Pump();
        break;
      }
      case 1: {
        const int vk = kDialogKeys[data.ConsumeIntegralInRange<size_t>(0, std::size(kDialogKeys) - 1)];
        KeyPress(vk, Person.Modifiers());
        break;
      }
      case 2: {  // a click on a box, a check box, an option or a button, or near it
        TControl* control = controls[data.ConsumeIntegralInRange<size_t>(0, controls.size() - 1)];
        if (!control->GetVisible()) break;
        if (data.ConsumeBool()) {
          const TPoint p = control->ClientToScreen({control->GetWidth() / 2, control->GetHeight() / 2});
          Person.ClickAt({p.X, p.Y});
        } else {
          Person.ClickAt(Person.PointOver(control));
        }
        break;
      }
      case 3: PumpFor(data.ConsumeIntegralInRange<DWORD>(10, 300)); break;
      default: Person.Raising = !Person.Raising; break;
    }
    CheckRecord(f);
    NoteDialogWindows(before);
  }
  if (IsWindow(Window)) PostMessage(Window, WM_CLOSE, 0, 0);
}

// The dialog a step opens worked in; after the step none of its windows is left shown and none
// of them, nor a hidden window, holds the mouse.
void InDialog(const std::function<void()>& Open) {
  gDialogWindows.clear();
  Open();
  fuzz_person::Pump();
  for (HWND window : gDialogWindows)
    CheckThat(!IsWindowVisible(window), "a window of the dialog is left shown after it closed");
  // The grid's own drop-down list, left open by a click that does not close it, may hold it.
  const HWND capture = GetCapture();
  CheckThat(!capture || (IsWindowVisible(capture) && !gDialogWindows.count(GetAncestor(capture, GA_ROOT))),
            "the mouse is held by a dialog or a hidden window after the dialog closed");
}

// A filter cell's list dropped and one of its entries clicked ("(Custom...)" opens the dialog).
void ChooseFilterEntry(TFuzzPerson& Person, TLinesGridForm& f) {
  FuzzedDataProvider& data = Person.Data;
  TDBGridWub* grid = f.Grid;
  const Integer dataCol = data.ConsumeIntegralInRange<Integer>(0, 2);
  if (!grid->GetSTFilter()->GetVisible() || !grid->GetColumns()->GetItem(dataCol)->GetVisible()) return;
  const TRect cell = grid->CellRect(grid->DataToRawColumn(dataCol), 1);
  if (cell.Right <= cell.Left) return;
  const TPoint at = grid->ClientToScreen({cell.Left + 4, (cell.Top + cell.Bottom) / 2});
  Person.ClickAt({at.X, at.Y});
  TInplaceFilterEditWub* editor = grid->GetFilterEditor();
  if (!editor || !editor->GetVisible()) return;
  fuzz_person::KeyPress(VK_DOWN, MK_ALT);
  TPopupListboxWub* list = editor->GetPopupList();
  if (!list || !list->GetVisible()) return;
  TStrings* items = list->GetSourceItems() ? list->GetSourceItems() : list->GetItems();
  if (items->GetCount() == 0) return;
  const Integer custom = items->IndexOf("(Custom...)");
  const Integer index =
      data.ConsumeBool() && custom >= 0 ? custom : data.ConsumeIntegralInRange<Integer>(0, items->GetCount() - 1);
  list->SetTopIndex(std::max<Integer>(0, index - 2));
  fuzz_person::Pump();
  const TRect item = list->ItemRect(index);
  const TPoint p = list->ClientToScreen({item.Left + 6, (item.Top + item.Bottom) / 2});
  Person.ClickAt({p.X, p.Y});
}

// The person's dialogs, and the program changing the grid under them.
void Act(TFuzzPerson& Person, TLinesGridForm& f, uint8_t Action) {
  FuzzedDataProvider& data = Person.Data;
  TTreeMemTableWubQuery* table = f.Table;
  switch (Action) {
    case 0:  // Ctrl+F in the grid: the find dialog (or incremental search first)
      InDialog([&] {
        if (f.Grid->CanFocus()) f.Grid->SetFocus();
        fuzz_person::KeyPress('F', MK_CONTROL);
      });
      break;
    case 1: InDialog([&] { ChooseFilterEntry(Person, f); }); break;
    case 2:  // the record moved by the program
      if (table->GetActive() && !table->IsEmpty())
        table->SetRecNo(data.ConsumeIntegralInRange<Integer>(1, table->GetRecordCount()));
      break;
    case 3: {
      TColumnWub* column = f.Grid->GetColumns()->GetItem(data.ConsumeIntegralInRange<Integer>(0, 2));
      column->SetVisible(!column->GetVisible());
      break;
    }
    default: table->SetActive(!table->GetActive()); break;
  }
  fuzz_person::Pump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDesktop();
  FuzzOrders();
  DBGridWubFindDlgsUnit.Require();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzDesktop();
  FuzzedDataProvider provider(data, size);
  TFuzzPerson person(provider, nullptr);
  TLinesGridForm f = MakeForm(person);
  person.CloseModal = [&](HWND Dialog) { WorkIn(person, f, Dialog); };
  person.RunOnForm(
      [&] {
        CheckRecord(f);
        CheckThumb(f.Grid);
      },
      [&](uint8_t action) {
        try {
          Act(person, f, action);
        } catch (const Exception&) {
          // the program's own call hears the refusing filter handler
          PumpMessages();
        }
      },
      5);
  // The one find dialog goes with the input, so that the next input starts as the program does.
  delete GetDBGridWubFindDlg();
  PumpMessages();
  return 0;
}
