#include "grid/base/ToolCtrlsWubData.h"

#include "platform/data/DBCommon.h"
#include "platform/data/FilterExpr.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TBMListWub)
VCL_IMPLEMENT_CLASS(TDataLinkWub)
VCL_IMPLEMENT_CLASS(TDatasetFieldValueListWub)

// ---- The sorted bookmark list ----------------------------------------------------------------------

TBMListWub::TBMListWub() : bookmarks_(std::make_unique<TStringList>()) {
  bookmarks_->SetOnChange(TNotifyEvent::Bind<&TBMListWub::ListChanged>(this));
}

TBMListWub::~TBMListWub() {
  RemoveAll();
  NotifyChanged();
  bookmarks_->SetOnChange(nullptr);
}

Integer TBMListWub::GetCount() const { return bookmarks_->GetCount(); }

TBookmark TBMListWub::GetBookmark(Integer Index) const { return bookmarks_->GetStrings(Index); }

bool TBMListWub::Locate(const TBookmark& Bookmark, Integer& Index) {
  if (Bookmark == lastKey_ && lastKeyIndex_ >= 0) {
    Index = lastKeyIndex_;
    return lastKeyFound_;
  }
  bool found = false;
  Integer low = 0, high = GetCount() - 1;
  while (low <= high) {
    Integer mid = (low + high) / 2;
    Integer c = CompareItems(bookmarks_->GetStrings(mid), Bookmark);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) {
        found = true;
        low = mid;
      }
    }
  }
  Index = low;
  lastKey_ = Bookmark;
  lastKeyIndex_ = low;
  lastKeyFound_ = found;
  return found;
}

Integer TBMListWub::FindIndex(const TBookmark& Bookmark) {
  Integer index;
  return Locate(Bookmark, index) ? index : -1;
}

bool TBMListWub::IsCurrentRowSelected() {
  Integer index;
  return Locate(GetCurrentBookmark(), index);
}

TBookmark TBMListWub::GetCurrentBookmark() {
  if (!dataSetLinked_) RaiseError(DBMsg::DataSetClosed);
  return GetDataSet()->GetBookmark();
}

Integer TBMListWub::CompareItems(const TBookmark& Bookmark1, const TBookmark& Bookmark2) {
  return DataSetCompareBookmarks(GetDataSet(), Bookmark1, Bookmark2);
}

void TBMListWub::SetLinkActive(bool Value) {
  RemoveAll();
  NotifyChanged();
  dataSetLinked_ = Value;
}

// A deletion refused midway has already taken the later entries out: the list tells of its change
// whether the walk ends or stops.
void TBMListWub::DeleteRecords() {
  TDataSet* dataSet = GetDataSet();
  dataSet->DisableControls();
  auto notify = Finally([&] { NotifyChanged(); });
  auto enableControls = Finally([&] { dataSet->EnableControls(); });
  for (Integer i = GetCount() - 1; i >= 0; --i) {
    dataSet->GotoBookmark(bookmarks_->GetStrings(i));
    dataSet->Delete();
    bookmarks_->Delete(i);
  }
}

void TBMListWub::InsertItem(Integer Index, const TBookmark& Bookmark) { bookmarks_->Insert(Index, Bookmark); }

void TBMListWub::DeleteItem(Integer Index) { bookmarks_->Delete(Index); }

void TBMListWub::AppendItem(const TBookmark& Bookmark) { bookmarks_->Add(Bookmark); }

void TBMListWub::SelectCurrentRow(bool Select) {
  TBookmark current = GetCurrentBookmark();
  Integer index;
  if (Locate(current, index) == Select) return;
  if (Select)
    InsertItem(index, current);
  else
    bookmarks_->Delete(index);
}

void TBMListWub::RemoveAll() {
  if (GetCount() == 0) return;
  bookmarks_->Clear();
  NotifyChanged();
  InvalidateView();
}

void TBMListWub::SortItems(NativeInt Param, const TBMListSortCompareWub& Compare) {
  if (GetCount() > 1) QuickSortRange(Param, 0, Compare, GetCount() - 1);
}

void TBMListWub::RestoreOrder() {
  for (Integer i = 1; i < GetCount(); ++i) {
    if (CompareItems(GetBookmark(i - 1), GetBookmark(i)) <= 0) continue;
    bookmarks_->BeginUpdate();
    auto endUpdate = Finally([&] { bookmarks_->EndUpdate(); });
    SortItems(0, [](TBMListWub* List, NativeInt, Integer Index1, Integer Index2) {
      return List->CompareItems(List->GetBookmark(Index1), List->GetBookmark(Index2));
    });
    return;
  }
}

void TBMListWub::QuickSortRange(NativeInt Param, Integer Low, const TBMListSortCompareWub& Compare, Integer High) {
  Integer i;
  do {
    i = Low;
    Integer j = High, p = (Low + High) / 2;
    do {
      while (Compare(this, Param, i, p) < 0) ++i;
      while (Compare(this, Param, j, p) > 0) --j;
      if (i <= j) {
        if (i != j) bookmarks_->Exchange(i, j);
        // The pivot is an entry, not a place: follow it when it moved.
        if (p == i)
          p = j;
        else if (p == j)
          p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    if (Low < j) QuickSortRange(Param, Low, Compare, j);
    Low = i;
  } while (i < High);
}

void TBMListWub::RaiseError(const String& Message) { throw Exception(Message); }

void TBMListWub::ListChanged(TObject*) {
  lastKey_.clear();
  lastKeyIndex_ = -1;
}

// ---- The toolkit data link ---------------------------------------------------------------------

void TDataLinkWub::DataEvent(TDataEvent Event, NativeInt Info) {
  TDataLink::DataEvent(Event, Info);
  if (onDataEvent_) onDataEvent_(Event, Info);
}

// ---- Distinct values of a field ------------------------------------------------------------------

TDatasetFieldValueListWub::TDatasetFieldValueListWub()
    : values_(std::make_unique<TStringList>()), dataLink_(std::make_unique<TDataLinkWub>()) {
  values_->SetSorted(true);
  values_->SetDuplicates(dupIgnore);
  dataLink_->SetOnDataEvent(TDataEventWub::Bind<&TDatasetFieldValueListWub::HandleDataEvent>(this));
}

TDatasetFieldValueListWub::~TDatasetFieldValueListWub() {
  dataLink_->SetOnDataEvent(nullptr);
  dataLink_->SetDataSource(nullptr);
}

void TDatasetFieldValueListWub::SetFieldName(const String& Value) {
  if (Value == fieldName_) return;
  fieldName_ = Value;
  obsolete_ = true;
}

void TDatasetFieldValueListWub::SetDataSource(TDataSource* Value) {
  if (Value == dataLink_->GetDataSource()) return;
  dataLink_->SetDataSource(Value);
  obsolete_ = true;
}

void TDatasetFieldValueListWub::SetFilter(const String& Filter) {
  if (Filter == filter_) return;
  filterExpr_ = Trim(Filter).empty() ? nullptr : TFilterExpression::Parse(Filter);
  filter_ = Filter;
  obsolete_ = true;
}

TStringList* TDatasetFieldValueListWub::GetValues() {
  if (obsolete_) RefreshValues();
  return values_.get();
}

// Closing the dataset is a change too: opening it again (a requery closes and opens) tells of its
// new records only by the change of state.
void TDatasetFieldValueListWub::HandleDataEvent(TDataEvent Event, NativeInt) {
  if (Event == deDataSetChange || Event == dePropertyChange || Event == deFieldListChange) obsolete_ = true;
  if (Event == deUpdateState && !dataLink_->GetActive()) obsolete_ = true;
}

// The records are read through the link's window of records, which shows any record's values
// without moving the dataset: walking the dataset itself would post or cancel the operator's
// unposted edits and lose the current record.
void TDatasetFieldValueListWub::RefreshValues() {
  values_->Clear();
  TDataSet* dataSet = dataLink_->GetActive() ? dataLink_->GetDataSet() : nullptr;
  TField* field = dataSet ? dataSet->FindField(fieldName_) : nullptr;
  if (!field) return;
  // The texts are put in the list's order first, so that each one added lands at the list's end
  // instead of in its middle. The sort is stable: of texts the list takes for equal, the first
  // record's comes first and is the one kept, as when they are added in the records' order.
  TStringList texts;
  texts.SetCaseSensitive(values_->GetCaseSensitive());
  dataLink_->SetBufferCount(std::max(1, dataSet->GetRecordCount()));
  {
    auto restoreWindow = Finally([&] {
      // Back to a window of the current record alone, its fields showing the current record again.
      dataLink_->SetBufferCount(1);
      if (dataLink_->GetRecordCount() > 0) dataLink_->SetActiveRecord(0);
    });
    for (Integer i = 0; i < dataLink_->GetRecordCount(); ++i) {
      dataLink_->SetActiveRecord(i);
      if (!filterExpr_ || filterExpr_->Test(dataSet, dataSet->GetFilterOptions())) texts.Add(field->GetAsString());
    }
  }
  texts.Sort();
  values_->AddStrings(&texts);
  obsolete_ = false;
}

// ---- Field lists ---------------------------------------------------------------------------------

void CollectFieldsByNames(TFieldsArrWub* List, TDataSet* DataSet, TComponent* Component, const String& Names) {
  for (const String& name : SplitFieldNames(Names)) {
    TField* field = GetFieldProperty(DataSet, Component, name);
    if (List) List->push_back(field);
  }
}

TFieldsArrWub GetFieldsArrayByNames(TDataSet* DataSet, TComponent* Component, const String& Names) {
  TFieldsArrWub fields;
  CollectFieldsByNames(&fields, DataSet, Component, Names);
  return fields;
}

void AssignDataSetFieldValues(TDataSet* DataSet, const String& Names, const Variant& Value) {
  if (!SameVariantValues(Value, Null())) {
    DataSet->SetFieldValues(Names, Value);
    return;
  }
  std::vector<TField*> fields;
  DataSet->GetFieldList(fields, Names);
  for (TField* field : fields) field->Clear();
}
