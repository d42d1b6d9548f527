// The grid's data link, its sum list and its list of selected records.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TGridDataLinkWub)
VCL_IMPLEMENT_CLASS(TDBGridWubSumList)
VCL_IMPLEMENT_CLASS(TBookmarkListWub)

// ==== The data link ===============================================================================

TGridDataLinkWub::~TGridDataLinkWub() { ClearFieldMap(); }

bool TGridDataLinkWub::MapField(const String& FieldName) {
  if (mappedCount_ >= kMaxMappedFields)
    throw EInvalidGridOperationWub("Grid requested to display more than 256 columns");
  TDataSet* dataSet = GetDataSet();
  TField* field = sparseMap_ ? dataSet->FindField(FieldName) : dataSet->FieldByName(FieldName);
  if (mappedCount_ == GetMapCapacity()) {
    Int64 capacity = fieldMap_.empty() ? 8 : Int64(fieldMap_.size()) * 2;
    if (capacity < mappedCount_) capacity = mappedCount_ + 1;
    fieldMap_.resize(static_cast<size_t>(std::min<Int64>(capacity, kMaxMappedFields)));
  }
  fieldMap_[static_cast<size_t>(mappedCount_)] = field ? dataSet->GetFields().IndexOf(field) : -1;
  if (field) field->FreeNotification(grid_);
  ++mappedCount_;
  return true;
}

void TGridDataLinkWub::ClearFieldMap() {
  fieldMap_.clear();
  fieldMap_.shrink_to_fit();
  mappedCount_ = 0;
}

TField* TGridDataLinkWub::MappedField(Integer Index) const {
  if (Index < 0 || Index >= mappedCount_) return nullptr;
  Integer fieldIndex = fieldMap_[static_cast<size_t>(Index)];
  TDataSet* dataSet = GetDataSet();
  if (fieldIndex < 0 || !dataSet || fieldIndex >= dataSet->GetFields().GetCount()) return nullptr;
  return dataSet->GetFields()[fieldIndex];
}

bool TGridDataLinkWub::UsesDefaultFields() const {
  TDataSet* dataSet = GetDataSet();
  if (!dataSet) return true;
  if (!dataSet->GetDefaultFields()) return false;
  if (!sparseMap_) return true;
  for (Integer i = 0; i < mappedCount_; ++i)
    if (fieldMap_[static_cast<size_t>(i)] < 0) return false;
  return true;
}

void TGridDataLinkWub::CancelRecordEdit() {
  if (modified_)
    RecordChanged(nullptr);
  else if (TDataSet* dataSet = GetDataSet())
    dataSet->Cancel();
}

void TGridDataLinkWub::RememberBookmark() {
  if (GetActive()) lastBookmark_ = GetDataSet()->GetBookmarkStr();
}

void TGridDataLinkWub::ActiveChanged() {
  // The grid, and this link with it, may be freed by what its going active sets off.
  if (!Survives(grid_, [&] { grid_->LinkActive(GetActive()); })) return;
  modified_ = false;
  RememberBookmark();
}

void TGridDataLinkWub::DataEvent(TDataEvent Event, NativeInt Info) {
  TDataLink::DataEvent(Event, Info);
  // A link does not hear of the changes made while it writes its control's value, which for a
  // control of one field is its own write. A grid shows the whole record: the fields a rule
  // changes on account of the cell written are shown at once, not when the record is next
  // repainted for another reason.
  if (Event == deFieldChange && inUpdateData_ && GetActive()) grid_->RecordChanged(reinterpret_cast<TField*>(Info));
  if (Event == deDisabledStateChange) grid_->GetColumns()->ClearColumnCaches();
}

void TGridDataLinkWub::DataSetChanged() {
  grid_->DataChanged();
  modified_ = false;
  RememberBookmark();
}

void TGridDataLinkWub::DataSetScrolled(Integer Distance) {
  // The grid's scroll handlers may free it, and this link with it.
  if (Survives(grid_, [&] { grid_->Scroll(Distance); })) RememberBookmark();
}

void TGridDataLinkWub::EditingChanged() { grid_->EditingChanged(); }

void TGridDataLinkWub::FocusControl(TField*& Field) {
  if (Field && grid_->FocusField(Field)) Field = nullptr;
}

void TGridDataLinkWub::LayoutChanged() {
  bool previous = grid_->layoutFromDataLink_;
  grid_->layoutFromDataLink_ = true;
  {
    auto restoreLayoutFromDataLink = Finally([&] { grid_->layoutFromDataLink_ = previous; });
    grid_->LayoutChanged();
  }
  TDataLink::LayoutChanged();
}

void TGridDataLinkWub::RecordChanged(TField* Field) {
  grid_->RecordChanged(Field);
  modified_ = false;
}

void TGridDataLinkWub::UpdateData() {
  if (inUpdateData_) return;
  inUpdateData_ = true;
  TComponentLife gridLife(grid_);  // a column's handler may free the grid, and this link with it
  auto restoreInUpdateData = Finally([&] {
    if (gridLife.IsAlive()) inUpdateData_ = false;
  });
  if (modified_ && !grid_->UpdateEditorData()) return;
  modified_ = false;
}

// ==== The sum list ================================================================================

TDBGridWubSumList::TDBGridWubSumList(TCustomDBGridWub* Grid) : TDBSumListProducer(Grid) {
  SetWorksAtDesignTime(true);
  SetActive(false);
}

// The producer's own destructor cannot reach this class's unhooking any more.
TDBGridWubSumList::~TDBGridWubSumList() {
  try {
    UnhookDataSetEvents();
  } catch (const Exception&) {
    // A list going away leaves the dataset's handlers as they are when it cannot restore them.
  }
}

void TDBGridWubSumList::DescribePublished(TPublishedInfo& P) {
  using T = TDBSumListProducer;
  P.Property("Active", &T::GetActive, &T::SetActive).Default(false);
  P.Property("ExternalRecalc", &T::GetExternalRecalc, &T::SetExternalRecalc).Default(false);
  P.Property("VirtualRecords", &T::GetVirtualRecords, &T::SetVirtualRecords).Default(false);
  P.Event("OnAfterRecalcAll", &T::GetOnAfterRecalcAll, &T::SetOnAfterRecalcAll);
  P.Event("OnRecalcAll", &T::GetOnRecalcAll, &T::SetOnRecalcAll);
  P.Event("SumListChanged", &T::GetSumListChanged, &T::SetSumListChanged);
}

bool TDBGridWubSumList::IsGridDesigned() const {
  TComponent* grid = GetOwnerComponent();
  return grid && grid->GetComponentState().Contains(csDesigning);
}

void TDBGridWubSumList::HookDataSetEvents() {
  if (IsGridDesigned())
    SetEventsHooked(true);
  else
    TDBSumListProducer::HookDataSetEvents();
}

void TDBGridWubSumList::UnhookDataSetEvents() {
  if (IsGridDesigned())
    SetEventsHooked(false);
  else
    TDBSumListProducer::UnhookDataSetEvents();
}

// ==== The selected records ========================================================================

TDataSet* TBookmarkListWub::GetDataSet() { return grid_->GetDataLink()->GetDataSet(); }

void TBookmarkListWub::InvalidateView() { grid_->Invalidate(); }
