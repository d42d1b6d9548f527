// A column's drop-down box settings: how its drop-down data grid is placed and sized and where its
// rows come from, with the drop-down grid's own columns, column defaults, options and local
// sorting reached through the column; and the column's side of it, the drop-down data grid that a
// lookup column's editor drops down, made on first use.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBLookupGridsWub.h"
#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TColumnDropDownBoxWub)

TColumnDropDownBoxWub::TColumnDropDownBoxWub(TPersistent* Owner)
    : owner_(Owner),
      lookupGridOwner_(dynamic_cast<ILookupGridOwnerWub*>(Owner)),
      specRow_(std::make_unique<TSpecRowWub>(this)) {}

TColumnDropDownBoxWub::~TColumnDropDownBoxWub() = default;

void TColumnDropDownBoxWub::DescribePublished(TPublishedInfo& P) {
  using T = TColumnDropDownBoxWub;
  // The drop-down grid's parts are stored only once it exists: one never made holds its defaults.
  auto made = [](T* box) { return box->MadeLookupGrid() != nullptr; };
  P.Property("AutoFitColWidths", &T::GetAutoFitColWidths, &T::SetAutoFitColWidths).Default(true);
  P.Property("ColumnDefValues", &T::GetColumnDefValues, &T::SetColumnDefValues).Stored(made);
  P.Property("Columns", &T::GetColumns, &T::SetColumns).Stored([](T* box) { return box->HasPersistentColumns(); });
  P.Property("ListSource", &T::GetListSource, &T::SetListSource);
  P.Property("Options", &T::GetOptions, &T::SetOptions).Stored([made](T* box) {
    return made(box) && box->GetOptions() != TDBLookupGridWubOptions{dlgColLinesWub};
  });
  P.Property("SortLocal", &T::GetSortLocal, &T::SetSortLocal).Stored([made](T* box) {
    return made(box) && box->GetSortLocal();
  });
  P.Property("UseMultiTitle", &T::GetUseMultiTitle, &T::SetUseMultiTitle).Default(false);
}

TPersistent* TColumnDropDownBoxWub::GetOwner() const { return owner_; }

TCustomDBGridWub* TColumnDropDownBoxWub::LookupGrid() const {
  return lookupGridOwner_ ? lookupGridOwner_->GetLookupGrid() : nullptr;
}

// Only the column can tell whether its lookup grid is made without making it.
TCustomDBGridWub* TColumnDropDownBoxWub::MadeLookupGrid() const {
  auto* column = dynamic_cast<TColumnWub*>(owner_);
  return column ? column->FindLookupGrid() : nullptr;
}

bool TColumnDropDownBoxWub::HasPersistentColumns() const {
  TCustomDBGridWub* grid = MadeLookupGrid();
  return grid && grid->GetColumns()->GetState() == csCustomized;
}

// The drop-down grid's parts come along where Source has them; where it has none, this box's
// grid keeps no columns of the user's.
void TColumnDropDownBoxWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TColumnDropDownBoxWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  align_ = other->align_;
  autoDrop_ = other->autoDrop_;
  autoFitColWidths_ = other->autoFitColWidths_;
  if (TCustomDBGridWub* source = other->MadeLookupGrid()) {
    SetColumnDefValues(source->GetColumnDefValues());
    if (other->HasPersistentColumns())
      SetColumns(source->GetColumns());
    else if (TDBGridColumnsWub* columns = GetColumns())
      columns->Clear();
    SetOptions(other->GetOptions());
  } else if (TCustomDBGridWub* mine = MadeLookupGrid()) {
    mine->GetColumns()->Clear();
  }
  rows_ = other->rows_;
  width_ = other->width_;
  sizable_ = other->sizable_;
  showTitles_ = other->showTitles_;
  useMultiTitle_ = other->useMultiTitle_;
  SetListSource(other->listSource_);
}

// The owner's grid hears when the source goes away and lets go of it.
void TColumnDropDownBoxWub::SetListSource(TDataSource* Value) {
  if (Value == listSource_) return;
  listSource_ = Value;
  if (lookupGridOwner_) lookupGridOwner_->SetListSource(Value);
}

TDBGridColumnsWub* TColumnDropDownBoxWub::GetColumns() {
  TCustomDBGridWub* grid = LookupGrid();
  return grid ? grid->GetColumns() : nullptr;
}

void TColumnDropDownBoxWub::SetColumns(TDBGridColumnsWub* Value) {
  if (TDBGridColumnsWub* columns = GetColumns()) columns->Assign(Value);
}

TColumnDefValuesWub* TColumnDropDownBoxWub::GetColumnDefValues() {
  TCustomDBGridWub* grid = LookupGrid();
  return grid ? grid->GetColumnDefValues() : nullptr;
}

void TColumnDropDownBoxWub::SetColumnDefValues(TColumnDefValuesWub* Value) {
  if (TColumnDefValuesWub* defaults = GetColumnDefValues()) defaults->Assign(Value);
}

TDBLookupGridWubOptions TColumnDropDownBoxWub::GetOptions() {
  return lookupGridOwner_ ? lookupGridOwner_->GetOptions() : TDBLookupGridWubOptions{};
}

void TColumnDropDownBoxWub::SetOptions(TDBLookupGridWubOptions Value) {
  if (lookupGridOwner_) lookupGridOwner_->SetOptions(Value);
}

bool TColumnDropDownBoxWub::GetSortLocal() {
  TCustomDBGridWub* grid = LookupGrid();
  return grid && grid->GetSortLocal();
}

void TColumnDropDownBoxWub::SetSortLocal(bool Value) {
  if (TCustomDBGridWub* grid = LookupGrid()) grid->SetSortLocal(Value);
}

// ==== The column's drop-down data grid ============================================================

TPopupDataGridWub* TColumnWub::GetDropDownDataGrid() {
  if (!dropDownGrid_) {
    dropDownGrid_ = std::make_unique<TPopupDataGridWub>(nullptr);
    dropDownGrid_->SetVisible(false);
  }
  return dropDownGrid_.get();
}

TCustomDBGridWub* TColumnWub::FindLookupGrid() const { return dropDownGrid_.get(); }

TCustomDBGridWub* TColumnWub::GetLookupGrid() { return GetDropDownDataGrid(); }

void TColumnWub::SetListSource(TDataSource* Value) {
  TCustomDBGridWub* grid = GetGrid();
  if (Value && grid) Value->FreeNotification(grid);
}

TDBLookupGridWubOptions TColumnWub::GetOptions() { return GetDropDownDataGrid()->GetLookupOptions(); }

void TColumnWub::SetOptions(TDBLookupGridWubOptions Value) { GetDropDownDataGrid()->SetLookupOptions(Value); }

// ==== The drop-down data grid's events ============================================================

namespace {

// Reads an event of Grid's through Getter; an event of no grid is empty.
template <class E, class G>
E DropDownGridEvent(TCustomDBGridWub* Grid, G Getter) {
  return Grid ? (Grid->*Getter)() : E();
}

}  // namespace

TDBGridWubCheckButtonEvent TColumnWub::GetOnDropDownBoxCheckButton() {
  return DropDownGridEvent<TDBGridWubCheckButtonEvent>(FindLookupGrid(), &TCustomDBGridWub::GetOnCheckButton);
}

void TColumnWub::SetOnDropDownBoxCheckButton(const TDBGridWubCheckButtonEvent& Value) {
  GetDropDownDataGrid()->SetOnCheckButton(Value);
}

TDrawColumnWubCellEvent TColumnWub::GetOnDropDownBoxDrawColumnCell() {
  return DropDownGridEvent<TDrawColumnWubCellEvent>(FindLookupGrid(), &TCustomDBGridWub::GetOnDrawColumnCell);
}

void TColumnWub::SetOnDropDownBoxDrawColumnCell(const TDrawColumnWubCellEvent& Value) {
  GetDropDownDataGrid()->SetOnDrawColumnCell(Value);
}

TGetCellParamsEventWub TColumnWub::GetOnDropDownBoxGetCellParams() {
  return DropDownGridEvent<TGetCellParamsEventWub>(FindLookupGrid(), &TCustomDBGridWub::GetOnGetCellParams);
}

void TColumnWub::SetOnDropDownBoxGetCellParams(const TGetCellParamsEventWub& Value) {
  GetDropDownDataGrid()->SetOnGetCellParams(Value);
}

TNotifyEvent TColumnWub::GetOnDropDownBoxSortMarkingChanged() {
  return DropDownGridEvent<TNotifyEvent>(FindLookupGrid(), &TCustomDBGridWub::GetOnSortMarkingChanged);
}

void TColumnWub::SetOnDropDownBoxSortMarkingChanged(const TNotifyEvent& Value) {
  GetDropDownDataGrid()->SetOnSortMarkingChanged(Value);
}

TDBGridWubTitleBtnClickEvent TColumnWub::GetOnDropDownBoxTitleBtnClick() {
  return DropDownGridEvent<TDBGridWubTitleBtnClickEvent>(FindLookupGrid(), &TCustomDBGridWub::GetOnTitleBtnClick);
}

void TColumnWub::SetOnDropDownBoxTitleBtnClick(const TDBGridWubTitleBtnClickEvent& Value) {
  GetDropDownDataGrid()->SetOnTitleBtnClick(Value);
}
