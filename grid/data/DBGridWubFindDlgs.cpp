// The grid's find dialog, laid out from its form description TDBGRIDWUBFINDDLG.

#include "grid/data/DBGridWubFindDlgs.h"

#include "grid/data/DbUtilsWub.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Dialogs.h"

VCL_IMPLEMENT_CLASS(TDBGridWubFindDlg)

namespace {

constexpr const char* kAllColumns = "<All>";
constexpr Integer kDirectionUp = 0, kDirectionDown = 1;
constexpr Integer kMatchWhole = 1, kMatchStart = 2;

TDBGridWubFindDlg* gFindDialog = nullptr;

void StartFindDlgs() { ShowFindDialogProcWub = ShowGridFindDialog; }
void StopFindDlgs() {
  if (ShowFindDialogProcWub == ShowGridFindDialog) ShowFindDialogProcWub = nullptr;
}

}  // namespace

constinit TUnit DBGridWubFindDlgsUnit("DBGridWubFindDlgs", {&DbUtilsWubUnit}, StartFindDlgs, StopFindDlgs);
[[maybe_unused]] const TUnitAtStartUp gFindDlgsAtStartUp(DBGridWubFindDlgsUnit);

TDBGridWubFindDlg::TDBGridWubFindDlg(TComponent* AOwner) : TForm(AOwner) {}

TDBGridWubFindDlg::~TDBGridWubFindDlg() {
  if (gFindDialog == this) gFindDialog = nullptr;
}

void TDBGridWubFindDlg::DescribePublished(TPublishedInfo& P) {
  using F = TDBGridWubFindDlg;
  P.Field("Label1", &F::Label1);
  P.Field("cbText", &F::cbText);
  P.Field("Label2", &F::Label2);
  P.Field("cbFindIn", &F::cbFindIn);
  P.Field("cbMatchType", &F::cbMatchType);
  P.Field("cbMatchinType", &F::cbMatchinType);
  P.Field("Label3", &F::Label3);
  P.Field("cbFindDirection", &F::cbFindDirection);
  P.Field("cbCharCase", &F::cbCharCase);
  P.Field("cbUseFormat", &F::cbUseFormat);
  P.Field("bFind", &F::bFind);
  P.Field("bCancel", &F::bCancel);
  P.Field("Label4", &F::Label4);
  P.Field("dbcTreeFindRange", &F::dbcTreeFindRange);
  P.Method("bFindClick", &F::bFindClick);
  P.Method("bCancelClick", &F::bCancelClick);
  P.Method("cbFindInChange", &F::cbFindInChange);
  P.Method("cbTextChange", &F::cbTextChange);
  P.Method("FormKeyDown", &F::FormKeyDown);
  P.Method("FormCreate", &F::FormCreate);
  P.Method("FormDestroy", &F::FormDestroy);
}

// The boxes show what an empty choice would mean anyway: anywhere in the cell, all records.
void TDBGridWubFindDlg::FormCreate(TObject*) {
  designedHeight_ = GetHeight();
  cbMatchinType->SetItemIndex(0);
  cbFindDirection->SetItemIndex(2);
  dbcTreeFindRange->SetItemIndex(0);
}

void TDBGridWubFindDlg::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == grid_) {
    grid_ = nullptr;
    columns_.Clear();
  }
}

// ==== Preparing ===================================================================================

void TDBGridWubFindDlg::Prepare(TCustomDBGridWub* Grid, const String& Text, bool Modal) {
  TDataSource* source = Grid->GetDataSource();
  TDataSet* dataSet = source ? source->GetDataSet() : nullptr;
  auto* table = dataSet && dataSet->GetActive() ? dynamic_cast<IMemTableWub*>(dataSet) : nullptr;
  const bool treeView = table && table->GetTreeViewActive();
  if (treeView)
    SetHeight(designedHeight_);
  else
    SetClientHeight(dbcTreeFindRange->GetTop());
  Label4->SetVisible(treeView);
  dbcTreeFindRange->SetVisible(treeView);

  cbText->SetText(Text);
  cbText->SetModified(false);
  if (grid_ != Grid) {
    if (grid_) grid_->RemoveFreeNotification(this);
    Grid->FreeNotification(this);
    grid_ = Grid;
  }
  FillFindIn();
  firstTry_ = true;
  if (GetVisible()) Close();
  SetActiveControl(cbText);
  cbFindInChange(cbFindIn);
  if (Modal) {
    SetFormStyle(fsNormal);
    ShowModal();
  } else {
    SetFormStyle(fsStayOnTop);
    Show();
    SetFocus();
  }
}

// One item per visible column under its title caption, then "<All>"; the grid's current column
// chosen.
void TDBGridWubFindDlg::FillFindIn() {
  const TNotifyEvent onChange = cbFindIn->GetOnChange();
  cbFindIn->SetOnChange(TNotifyEvent());
  auto restore = Finally([&] { cbFindIn->SetOnChange(onChange); });
  TStringList items;
  const TColumnsWubList& visible = grid_->GetVisibleColumns();
  for (Integer i = 0; i < visible.GetCount(); ++i)
    items.AddObject(visible.GetItem(i)->GetTitle()->GetCaption(), visible.GetItem(i));
  items.Add(kAllColumns);
  cbFindIn->SetItemIndex(-1);
  cbFindIn->GetItems()->Assign(&items);
  cbFindIn->SetKeyItems(&items);
  const Integer current = grid_->GetSelectedIndex();
  TDBGridColumnsWub* columns = grid_->GetColumns();
  cbFindIn->SetItemIndex(current >= 0 && current < columns->GetCount()
                             ? items.IndexOf(columns->GetItem(current)->GetTitle()->GetCaption())
                             : -1);
}

bool TDBGridWubFindDlg::IsAllSelected() const {
  return cbFindIn->GetItemIndex() == cbFindIn->GetItems()->GetCount() - 1;
}

// Nothing chosen means "<All>": every column of the list, else the one chosen.
void TDBGridWubFindDlg::cbFindInChange(TObject*) {
  columns_.Clear();
  TStrings* items = cbFindIn->GetItems();
  if (cbFindIn->GetItemIndex() < 0) cbFindIn->SetItemIndex(items->GetCount() - 1);
  if (IsAllSelected()) {
    for (Integer i = 0; i + 1 < items->GetCount(); ++i) columns_.Add(static_cast<TColumnWub*>(items->GetObject(i)));
  } else {
    columns_.Add(static_cast<TColumnWub*>(items->GetObject(cbFindIn->GetItemIndex())));
  }
  cbTextChange(cbFindIn);
}

// ==== Searching ===================================================================================

// The search text has nothing to go back to, so the editor never keeps Esc for itself as for a
// changed value: Esc is the dialog's.
void TDBGridWubFindDlg::cbTextChange(TObject*) {
  firstTry_ = true;
  if (cbText) cbText->SetModified(false);
}

Byte TDBGridWubFindDlg::SearchOptions() const {
  Byte options = 0;
  if (cbCharCase->GetChecked()) options |= kLocateIgnoreCase;
  if (!cbUseFormat->GetChecked()) options |= kLocateDisplayText;
  if (IsAllSelected()) options |= kLocateAllColumns;
  return options;
}

// Ctrl reverses the direction chosen (all going up); after a match, all goes on downwards.
TLocateDirectionWub TDBGridWubFindDlg::SearchDirection(bool CtrlDown) const {
  const Integer chosen = cbFindDirection->GetItemIndex();
  if (CtrlDown) return chosen == kDirectionUp ? ldDownWub : ldUpWub;
  if (chosen == kDirectionUp) return ldUpWub;
  if (chosen == kDirectionDown || !firstTry_) return ldDownWub;
  return ldAllWub;
}

TLocateMatchWub TDBGridWubFindDlg::SearchMatching() const {
  switch (cbMatchinType->GetItemIndex()) {
    case kMatchWhole: return lmWholeWub;
    case kMatchStart: return lmStartWub;
    default: return lmAnywhereWub;
  }
}

void TDBGridWubFindDlg::AddToHistory(const String& Text) {
  if (cbText->GetItems()->IndexOf(Text) < 0) cbText->GetItems()->Add(Text);
}

void TDBGridWubFindDlg::bFindClick(TObject*) {
  const bool ctrlDown = GetKeyState(VK_CONTROL) < 0;
  const String text = cbText->GetText();
  AddToHistory(text);
  TDataSource* source = grid_ ? grid_->GetDataSource() : nullptr;
  if (!source || !source->GetDataSet() || !source->GetDataSet()->GetActive()) return;
  // A column the grid no longer shows is searched as nothing chosen: from the current column.
  TColumnWub* column = IsAllSelected() || columns_.GetCount() != 1 ? nullptr : columns_.GetItem(0);
  if (column && grid_->GetVisibleColumns().IndexOf(column) < 0) column = nullptr;
  const String fieldName = column ? column->GetFieldName() : String();
  if (grid_->LocateText(fieldName, text, SearchOptions(), SearchDirection(ctrlDown), SearchMatching())) {
    firstTry_ = false;
    return;
  }
  Application->MessageBox(String("找不到“") + text + "”", GetCaption(), MB_OK | MB_ICONINFORMATION);
}

void TDBGridWubFindDlg::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_ESCAPE) return;
  auto clearModified = Finally([&] { cbText->SetModified(false); });
  TWinControl* active = GetActiveControl();
  if (active && active->Perform(CM_WANTSPECIALKEY, Key, 0) != 0) return;
  if (Key == VK_ESCAPE) {
    if (!GetFormState().Contains(fsModal)) Close();
  } else {
    bFindClick(bFind);
  }
}

// ==== The one dialog ==============================================================================

TDBGridWubFindDlg* GetDBGridWubFindDlg() { return gFindDialog; }

void ShowGridFindDialog(TCustomDBGridWub* Grid, const String& Text, const String&, bool Modal) {
  if (!gFindDialog) {
    RegisterDBCtrlsWubClasses();
    gFindDialog = New<TDBGridWubFindDlg>(Application);
  }
  gFindDialog->Prepare(Grid, Text, Modal);
}
