#include "grid/base/DBSumLst.h"

#include <cmath>
#include <utility>

#include "grid/base/WubLibVCL.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TDBSum)
VCL_IMPLEMENT_CLASS(TDBSumCollection)
VCL_IMPLEMENT_CLASS(TSLBookmarkListWub)
VCL_IMPLEMENT_CLASS(TDBSumListProducer)

namespace {

constexpr Int64 kOneRecord = 10000;  // a count of one, in Currency's raw units

// x rounded to nearest, ties to even, as a Currency's raw integer. A value beyond the 64-bit range
// has no such integer: it raises a clear error instead of wrapping.
Int64 RoundedRaw(long double X, const String& FieldName) {
  constexpr long double limit = 9223372036854775808.0L;  // 2^63
  if (!(X >= -limit && X < limit)) throw EOverflow(Format("The aggregate of field '%s' is out of range", {FieldName}));
  return std::llrint(X);
}

Int64 AverageOf(Int64 Sum, Integer Count, const String& FieldName) {
  if (Count == 0) return 0;
  return RoundedRaw(static_cast<long double>(Sum) / Count, FieldName);
}

}  // namespace

Int64 ScaledPlus(TField* Field, Int64 Base, const String& FieldName) {
  long double value = Field->IsNull() ? 0.0L : static_cast<long double>(Field->GetAsFloat());
  return RoundedRaw(value * kOneRecord + static_cast<long double>(Base), FieldName);
}

// ---- One aggregate -------------------------------------------------------------------------------

// The collection heard of the item while only its base part existed; it hears again now that the
// aggregate is whole.
TDBSum::TDBSum(TCollection* Collection) : TCollectionItem(Collection) {
  if (Collection) Changed(false);
}

void TDBSum::DescribePublished(TPublishedInfo& P) {
  P.Property("FieldName", &TDBSum::GetFieldName, &TDBSum::SetFieldName);
  P.Property("GroupOperation", &TDBSum::GetGroupOperation, &TDBSum::SetGroupOperation).Default(goSum);
}

void TDBSum::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TDBSum*>(Source);
  if (!other) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetGroupOperation(other->groupOperation_);
  SetFieldName(other->fieldName_);
  recordContribution_ = other->recordContribution_;
  total_ = other->total_;
}

void TDBSum::SetFieldName(const String& Value) {
  if (Value == fieldName_) return;
  fieldName_ = Value;
  fieldFreed_ = false;  // a name given anew is checked anew
  Changed(false);
}

void TDBSum::SetGroupOperation(TGroupOperation Value) {
  if (Value == groupOperation_) return;
  groupOperation_ = Value;
  Changed(false);
}

void TDBSum::Reset() {
  total_ = Currency();
  recordContribution_ = 0;
  avgSum_ = 0;
  nonNullCount_ = 0;
}

// ---- The aggregates ------------------------------------------------------------------------------

TDBSumCollection::TDBSumCollection(TDBSumListProducer* Producer)
    : TCollection(TDBSum::StaticClass()), producer_(Producer) {}

TPersistent* TDBSumCollection::GetOwner() const { return producer_; }

TDBSum* TDBSumCollection::FindSum(TGroupOperation Operation, const String& FieldName) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    TDBSum* sum = GetItem(i);
    if (sum->GetGroupOperation() == Operation && LocaleCompareText(sum->GetFieldName(), FieldName) == 0) return sum;
  }
  return nullptr;
}

void TDBSumCollection::Update(TCollectionItem* Item) {
  bool lastIsWhole = GetCount() == 0 || dynamic_cast<TDBSum*>(TCollection::GetItem(GetCount() - 1));
  if (Item || lastIsWhole) producer_->Update();
}

TDataSet* TSLBookmarkListWub::GetDataSet() { return producer_->GetDataSet(); }

// ---- The producer --------------------------------------------------------------------------------

TDBSumListProducer::TDBSumListProducer(TComponent* AOwner)
    : owner_(AOwner),
      sumCollection_(std::make_unique<TDBSumCollection>(this)),
      bookmarks_(std::make_unique<TSLBookmarkListWub>(this)) {}

TDBSumListProducer::~TDBSumListProducer() { TurnOff(false); }

void TDBSumListProducer::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TDBSumListProducer*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  SwitchActive(other->active_);
  AttachDataSet(other->dataSet_);
  SetExternalRecalc(other->externalRecalc_);
  sumCollection_->Assign(other->sumCollection_.get());
  sumListChanged_ = other->sumListChanged_;
  SetVirtualRecords(other->virtualRecords_);
  onAfterRecalcAll_ = other->GetOnAfterRecalcAll();
  onRecalcAll_ = other->GetOnRecalcAll();
}

bool TDBSumListProducer::IsOwnerIn(TComponentStateE State) const {
  return owner_ && owner_->GetComponentState().Contains(State);
}

bool TDBSumListProducer::IsGuarded() const {
  return IsOwnerIn(csLoading) || (IsOwnerIn(csDesigning) && !worksAtDesignTime_);
}

bool TDBSumListProducer::KeepsBookmarks() const { return dataSet_ && !dataSet_->IsSequenced() && virtualRecords_; }

bool TDBSumListProducer::HasVirtualNumbering() const { return KeepsBookmarks() && active_; }

// ---- Record numbers ------------------------------------------------------------------------------

Integer TDBSumListProducer::GetRecordNumber() {
  if (!dataSet_) return -1;  // as a dataset answers a record number it cannot tell
  if (HasVirtualNumbering()) return FindVirtualRecordIndex(dataSet_->GetBookmark()) + 1;
  return dataSet_->GetRecNo();
}

Integer TDBSumListProducer::FindVirtualRecordIndex(const TBookmark& Bookmark) {
  if (lastListIndex_ == -1) lastListIndex_ = 0;
  Integer count = bookmarks_->GetCount();
  if (count == 0) return -1;
  if (lastListIndex_ >= count) lastListIndex_ = 0;
  Integer order = bookmarks_->CompareItems(bookmarks_->GetBookmark(lastListIndex_), Bookmark);
  if (order == 0) return lastListIndex_;
  Integer step = order > 0 ? -1 : 1;
  for (Integer i = lastListIndex_ + step; i >= 0 && i < count; i += step) {
    lastListIndex_ = i;
    if (bookmarks_->CompareItems(bookmarks_->GetBookmark(i), Bookmark) == 0) return i;
  }
  return -1;
}

void TDBSumListProducer::GoToRecordNumber(Integer N) {
  if (HasVirtualNumbering())
    dataSet_->SetBookmarkStr(bookmarks_->GetBookmark(N - 1));
  else
    dataSet_->SetRecNo(N);
}

bool TDBSumListProducer::HasRecordNumbers() {
  if (!dataSet_) return false;
  if (dataSet_->IsSequenced()) return true;
  if (!virtualRecords_ || !active_) return false;
  return bookmarks_->GetCount() > 0 || (dataSet_->GetBof() && dataSet_->GetEof());
}

Integer TDBSumListProducer::GetRecordTotal() {
  if (!dataSet_) return 0;
  if (HasVirtualNumbering()) return bookmarks_->GetCount();
  return dataSet_->GetRecordCount();
}

// ---- Switching on and off ------------------------------------------------------------------------

void TDBSumListProducer::AttachDataSet(TDataSet* Value) {
  // A dataset that is going is let go and never attached: hooked, it would leave the producer
  // listening to a dataset that no longer exists.
  if (Value && Value->GetComponentState().Contains(csDestroying)) {
    if (Value == dataSet_) UnhookDataSetEvents();
    Value = nullptr;
  }
  if (Value == dataSet_) return;
  if (IsGuarded()) {
    dataSet_ = Value;
    return;
  }
  bool wasActive = active_;
  TurnOff(true);
  dataSet_ = Value;
  if (wasActive) TurnOn(true);
}

void TDBSumListProducer::SwitchActive(bool Value) {
  if (Value == active_) return;
  if (Value)
    TurnOn(true);
  else
    TurnOff(true);
}

void TDBSumListProducer::TurnOn(bool Recalc) {
  active_ = true;
  if (IsGuarded()) return;
  HookDataSetEvents();
  if (Recalc) RecalculateAll();
}

void TDBSumListProducer::TurnOff(bool Clear) {
  active_ = false;
  if (IsGuarded()) return;
  UnhookDataSetEvents();
  if (Clear) ResetSumValues();
}

void TDBSumListProducer::AfterOwnerLoaded() {
  if (dataSet_ && active_) TurnOn(true);
}

void TDBSumListProducer::FieldFreed(TField* Field) {
  if (!dataSet_ || Field->GetDataSet() != dataSet_) return;
  bool lost = false;
  for (Integer i = 0; i < sumCollection_->GetCount(); ++i) {
    TDBSum* sum = sumCollection_->GetItem(i);
    if (!sum->IsRelevant() || sum->fieldName_.empty() || !AnsiSameText(sum->fieldName_, Field->GetFieldName()))
      continue;
    sum->fieldFreed_ = true;
    sum->Reset();
    lost = true;
  }
  if (lost) NotifySumListChanged();
}

void TDBSumListProducer::SetExternalRecalc(bool Value) {
  if (Value == externalRecalc_) return;
  externalRecalc_ = Value;
  RecalculateAll();
}

void TDBSumListProducer::SetVirtualRecords(bool Value) {
  if (Value == virtualRecords_) return;
  virtualRecords_ = Value;
  if (Value) RecalculateAll();
}

void TDBSumListProducer::NotifySumListChanged() {
  if (sumListChanged_) sumListChanged_(this);
}

void TDBSumListProducer::Update() {
  if (IsOwnerIn(csLoading) || IsOwnerIn(csDestroying)) return;
  RecalculateAll();
}

// ---- Hooking ---------------------------------------------------------------------------------------

void TDBSumListProducer::HookDataSetEvents() {
  if (!dataSet_ || eventsHooked_) return;
  masterDataSet_ = DataSetOfObjectProperty(dataSet_, GetPropInfo(dataSet_, "MasterSource"));
  dataSet_->AddListener(this);
  if (masterDataSet_) masterDataSet_->AddListener(this);
  eventsHooked_ = true;
}

void TDBSumListProducer::UnhookDataSetEvents() {
  if (!dataSet_ || !eventsHooked_) return;
  dataSet_->RemoveListener(this);
  if (masterDataSet_) masterDataSet_->RemoveListener(this);
  masterDataSet_ = nullptr;
  eventsHooked_ = false;
  bookmarks_->RemoveAll();
}

// The handlers are virtual, so a descendant's replacement is the one that runs.
void TDBSumListProducer::DataSetNotify(TDataSet* DataSet, TDataSetNotifyKind Kind) {
  if (DataSet != dataSet_) {
    if (Kind == dnAfterScroll) HandleMasterAfterScroll(DataSet);
    return;
  }
  switch (Kind) {
    case dnAfterCancel: HandleAfterCancel(DataSet); break;
    case dnAfterClose: HandleAfterClose(DataSet); break;
    case dnAfterEdit: HandleAfterEdit(DataSet); break;
    case dnAfterInsert: HandleAfterInsert(DataSet); break;
    case dnAfterOpen: HandleAfterOpen(DataSet); break;
    case dnAfterPost: HandleAfterPost(DataSet); break;
    case dnAfterScroll: HandleAfterScroll(DataSet); break;
    case dnBeforeDelete: HandleBeforeDelete(DataSet); break;
    default: break;
  }
}

// ---- The full walk -------------------------------------------------------------------------------

// The owner hears when the field is freed, also a field it shows nowhere, and lets the aggregate
// rest (FieldFreed).
TField* TDBSumListProducer::FieldOf(const TDBSum* Sum) const {
  if (Sum->fieldName_.empty()) return nullptr;
  TField* field = dataSet_->FieldByName(Sum->fieldName_);
  if (owner_) field->FreeNotification(owner_);
  return field;
}

void TDBSumListProducer::ResetSumValues() {
  for (Integer i = 0; i < sumCollection_->GetCount(); ++i) sumCollection_->GetItem(i)->Reset();
  NotifySumListChanged();
}

void TDBSumListProducer::RecalculateAll() {
  if (IsGuarded() || !active_ || !dataSet_ || !dataSet_->GetActive() || !eventsHooked_) return;
  auto finish = Finally([this] {
    rememberedFiltered_ = dataSet_->GetFiltered();
    rememberedFilter_ = dataSet_->GetFilter();
    inRecalc_ = false;
    NotifySumListChanged();
  });
  ResetSumValues();
  lastListIndex_ = -1;
  if (onRecalcAll_) onRecalcAll_(this);
  if (!externalRecalc_) {
    WalkDataSet();
    if (onAfterRecalcAll_) onAfterRecalcAll_(this);
  }
}

// An aggregate whose field was freed takes part again once the dataset has a field of its name.
void TDBSumListProducer::ReResolveFreedFields() {
  for (Integer i = 0; i < sumCollection_->GetCount(); ++i) {
    TDBSum* sum = sumCollection_->GetItem(i);
    if (sum->fieldFreed_ && dataSet_->FindField(sum->fieldName_)) sum->fieldFreed_ = false;
  }
}

void TDBSumListProducer::WalkDataSet() {
  ReResolveFreedFields();
  bool anyRelevant = false;
  for (Integer i = 0; i < sumCollection_->GetCount(); ++i)
    anyRelevant = anyRelevant || sumCollection_->GetItem(i)->IsRelevant();
  if (!anyRelevant && !KeepsBookmarks()) return;
  std::vector<TField*> fields;
  for (Integer i = 0; i < sumCollection_->GetCount(); ++i) {
    TDBSum* sum = sumCollection_->GetItem(i);
    fields.push_back(sum->IsRelevant() ? FieldOf(sum) : nullptr);
  }
  TBookmark current = dataSet_->GetBookmark();
  dataSet_->DisableControls();
  // The controls come back also when the walk fails: disabled, they would freeze every view of
  // the dataset.
  auto enableControls = Finally([this] { dataSet_->EnableControls(); });
  bookmarks_->RemoveAll();
  inRecalc_ = true;
  dataSet_->First();
  while (!dataSet_->GetEof()) {
    AccumulateRecord(fields);
    if (KeepsBookmarks()) bookmarks_->AppendItem(dataSet_->GetBookmark());
    dataSet_->Next();
  }
  if (current.empty())
    dataSet_->First();
  else
    dataSet_->GotoBookmark(current);
  for (Integer i = 0; i < sumCollection_->GetCount(); ++i) {
    TDBSum* sum = sumCollection_->GetItem(i);
    if (sum->groupOperation_ == goAvg)
      sum->total_ = Currency::FromRaw(AverageOf(sum->avgSum_, sum->nonNullCount_, sum->fieldName_));
  }
}

void TDBSumListProducer::AccumulateRecord(const std::vector<TField*>& Fields) {
  for (Integer i = 0; i < sumCollection_->GetCount(); ++i) {
    TDBSum* sum = sumCollection_->GetItem(i);
    if (!sum->IsRelevant()) continue;
    TField* field = Fields[i];
    bool counted = !field || !field->IsNull();
    switch (sum->groupOperation_) {
      case goSum:
        if (counted) sum->total_ = Currency::FromRaw(ScaledPlus(field, sum->total_.GetRaw(), sum->fieldName_));
        break;
      case goAvg:
        if (counted) ++sum->nonNullCount_;
        sum->avgSum_ = ScaledPlus(field, sum->avgSum_, sum->fieldName_);
        break;
      case goCount:
        if (counted) sum->total_ = Currency::FromRaw(sum->total_.GetRaw() + kOneRecord);
        break;
    }
  }
}

// ---- The dataset's events ------------------------------------------------------------------------

void TDBSumListProducer::HandleAfterCancel(TDataSet* DataSet) {
  insertPending_ = false;
  DropCancelledBookmark();
}

// The cancelled record left the dataset, so its entry goes too: listed, it would be counted in
// the record total and, ordered after every living record by then, break the list's order.
void TDBSumListProducer::DropCancelledBookmark() {
  TBookmark bookmark = std::exchange(insertedBookmark_, TBookmark());
  if (bookmark.empty()) return;
  for (Integer i = 0; i < bookmarks_->GetCount(); ++i)
    if (bookmarks_->GetBookmark(i) == bookmark) {
      bookmarks_->DeleteItem(i);
      return;
    }
}

void TDBSumListProducer::HandleAfterClose(TDataSet* DataSet) {
  if (active_) {
    ResetSumValues();
    NotifySumListChanged();
    inRecalc_ = false;
  }
  bookmarks_->RemoveAll();
}

void TDBSumListProducer::HandleAfterEdit(TDataSet* DataSet) {
  if (active_) {
    for (Integer i = 0; i < sumCollection_->GetCount(); ++i) {
      TDBSum* sum = sumCollection_->GetItem(i);
      if (!sum->IsRelevant()) continue;
      TField* field = FieldOf(sum);
      if (sum->groupOperation_ == goCount) {
        sum->recordContribution_ = field && field->IsNull() ? 0 : kOneRecord;
      } else {
        sum->recordContribution_ = field->IsNull() ? 0 : ScaledPlus(field, 0, sum->fieldName_);
        sum->recordOldValue_ = field->GetAsVariant();
      }
    }
  }
}

void TDBSumListProducer::HandleAfterInsert(TDataSet* DataSet) {
  if (active_) {
    for (Integer i = 0; i < sumCollection_->GetCount(); ++i) {
      TDBSum* sum = sumCollection_->GetItem(i);
      if (!sum->IsRelevant()) continue;
      sum->recordContribution_ = 0;
      if (sum->groupOperation_ != goCount) sum->recordOldValue_ = Null();
    }
    if (KeepsBookmarks()) {
      // A record inserted amid the others is listed where it stands, so that the numbers of the
      // records after it and the look-ups in the list stay right.
      insertedBookmark_ = dataSet_->GetBookmark();
      if (insertedBookmark_.empty())
        insertPending_ = true;
      else
        PlaceBookmark(insertedBookmark_);
    }
  }
}

void TDBSumListProducer::HandleAfterOpen(TDataSet* DataSet) {
  if (active_) RecalculateAll();
}

void TDBSumListProducer::HandleAfterPost(TDataSet* DataSet) {
  insertedBookmark_.clear();  // posted, the record stays listed
  if (inRecalc_) {
    // The walk posts a record left in editing when it starts; the walk itself counts that record
    // and lists its bookmark, so adding it here would count it twice.
    insertPending_ = false;
  } else if (active_) {
    for (Integer i = 0; i < sumCollection_->GetCount(); ++i) {
      TDBSum* sum = sumCollection_->GetItem(i);
      if (!sum->IsRelevant()) continue;
      TField* field = FieldOf(sum);
      bool isNull = field && field->IsNull();
      Int64 withoutRecord;
      switch (sum->groupOperation_) {
        case goSum:
          withoutRecord = sum->total_.GetRaw() - sum->recordContribution_;
          sum->total_ = Currency::FromRaw(isNull ? withoutRecord : ScaledPlus(field, withoutRecord, sum->fieldName_));
          break;
        case goAvg:
          withoutRecord = sum->avgSum_ - sum->recordContribution_;
          if (isNull && !VarIsNull(sum->recordOldValue_)) --sum->nonNullCount_;
          if (!isNull && VarIsNull(sum->recordOldValue_)) ++sum->nonNullCount_;
          sum->avgSum_ = isNull ? withoutRecord : ScaledPlus(field, withoutRecord, sum->fieldName_);
          sum->total_ = Currency::FromRaw(AverageOf(sum->avgSum_, sum->nonNullCount_, sum->fieldName_));
          break;
        case goCount:
          withoutRecord = sum->total_.GetRaw() - sum->recordContribution_;
          sum->total_ = Currency::FromRaw(isNull ? withoutRecord : withoutRecord + kOneRecord);
          break;
      }
    }
    if (KeepsBookmarks() && insertPending_) PlaceBookmark(dataSet_->GetBookmark());
    insertPending_ = false;
    NotifySumListChanged();
  }
}

// A new record goes where it belongs in bookmark order, searched from the last position used.
void TDBSumListProducer::PlaceBookmark(const TBookmark& Bookmark) {
  Integer count = bookmarks_->GetCount();
  Integer at = lastListIndex_ < 0 || lastListIndex_ >= count ? 0 : lastListIndex_;
  if (count > 0) {
    while (at < count && bookmarks_->CompareItems(bookmarks_->GetBookmark(at), Bookmark) < 0) ++at;
    while (at > 0 && bookmarks_->CompareItems(bookmarks_->GetBookmark(at - 1), Bookmark) > 0) --at;
  }
  bookmarks_->InsertItem(at, Bookmark);
}

void TDBSumListProducer::HandleAfterScroll(TDataSet* DataSet) {
  if (!active_ || inRecalc_) return;
  bool filterChanged = DataSet->GetFiltered() && DataSet->GetFilter() != rememberedFilter_;
  if (filterChanged || DataSet->GetFiltered() != rememberedFiltered_) RecalculateAll();
}

void TDBSumListProducer::HandleMasterAfterScroll(TDataSet* DataSet) {
  if (active_ && !inRecalc_) RecalculateAll();
}

void TDBSumListProducer::HandleBeforeDelete(TDataSet* DataSet) {
  if (!active_) return;
  for (Integer i = 0; i < sumCollection_->GetCount(); ++i) {
    TDBSum* sum = sumCollection_->GetItem(i);
    if (!sum->IsRelevant()) continue;
    TField* field = FieldOf(sum);
    bool isNull = field && field->IsNull();
    long double value = isNull || !field ? 0.0L : static_cast<long double>(field->GetAsFloat());
    switch (sum->groupOperation_) {
      case goSum:
        sum->total_ = Currency::FromRaw(
            RoundedRaw(static_cast<long double>(sum->total_.GetRaw()) - value * kOneRecord, sum->fieldName_));
        break;
      case goAvg:
        sum->avgSum_ = RoundedRaw(static_cast<long double>(sum->avgSum_) - value * kOneRecord, sum->fieldName_);
        if (!isNull) --sum->nonNullCount_;
        sum->total_ = Currency::FromRaw(AverageOf(sum->avgSum_, sum->nonNullCount_, sum->fieldName_));
        break;
      case goCount:
        if (!isNull) sum->total_ = Currency::FromRaw(sum->total_.GetRaw() - kOneRecord);
        break;
    }
  }
  if (KeepsBookmarks()) {
    Integer index = FindVirtualRecordIndex(dataSet_->GetBookmark());
    if (index >= 0) bookmarks_->DeleteItem(index);
  }
  NotifySumListChanged();
}
