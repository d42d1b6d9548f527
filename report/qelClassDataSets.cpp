// Report datasets and the process-wide list through which designs find them by name.

#include <algorithm>
#include <atomic>

#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/data/DBCommon.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SyncObjs.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassReport.h"
#include "report/qelClassInternal.h"
#include "report/qelRes.h"
#include "report/qelWideStrings.h"

VCL_IMPLEMENT_CLASS(TqelDataSet)
VCL_IMPLEMENT_CLASS(TqelUserDataSet)
VCL_IMPLEMENT_CLASS(TqelCustomDBDataSet)
VCL_IMPLEMENT_CLASS(TqelDBDataset)
VCL_IMPLEMENT_CLASS(TqelCustomDatabase)

namespace {

TqelGlobalDataSetList& GlobalDataSets() { return gqelGlobalDataSets.MadeIn(qelClassUnit); }

// Holds the global list's critical section for the scope.
[[nodiscard]] auto LockGlobalDataSets() {
  GlobalDataSets().Lock.Enter();
  return Finally([] { GlobalDataSets().Lock.Leave(); });
}

String AliasName(const String& line) { return line.substr(0, line.find('=')); }

String AliasValue(const String& line) {
  size_t eq = line.find('=');
  return eq == String::npos ? String() : line.substr(eq + 1);
}

bool IsWideField(TFieldType type) { return type == ftWideString || type == ftFixedWideChar || type == ftWideMemo; }

std::atomic<uint64_t> dataSetNamesVersion{1};

}  // namespace

uint64_t qelDataSetNamesVersion() { return dataSetNamesVersion.load(std::memory_order_relaxed); }

void qelDataSetNamesChanged() { dataSetNamesVersion.fetch_add(1, std::memory_order_relaxed); }

TqelDataSet* FindDataSet(TqelDataSet* Current, const String& Name, TComponent* Requester) {
  if (Name.empty()) return nullptr;
  if (!Requester) return Current;
  const bool byReport = dynamic_cast<TqelReport*>(Requester) != nullptr;
  auto lock = LockGlobalDataSets();
  // Several forms may each place a report with a dataset of the same name: a report reads its own
  // or its form's before any other.
  if (byReport)
    for (TqelDataSet* dataSet : GlobalDataSets().Items) {
      TComponent* owner = dataSet->GetOwner();
      const bool near = owner == Requester || (owner && owner == Requester->GetOwner());
      if (near && AnsiSameText(dataSet->GetUserName(), Name)) return dataSet;
    }
  for (TqelDataSet* dataSet : GlobalDataSets().Items) {
    if (!AnsiSameText(dataSet->GetUserName(), Name)) continue;
    auto* owner = dynamic_cast<TqelReport*>(dataSet->GetOwner());
    if (byReport && owner && owner != Requester) continue;
    return dataSet;
  }
  return Current;
}

// ---------------------------------------------------------------------------------------------
// TqelDataSet

TqelDataSet::TqelDataSet(TComponent* AOwner) : TqelDialogComponent(AOwner) {
  auto lock = LockGlobalDataSets();
  GlobalDataSets().Items.push_back(this);
}

TqelDataSet::~TqelDataSet() {
  qelDataSetNamesChanged();
  // A dataset that outlives the units finds no list to leave.
  if (!gqelGlobalDataSets.Exists()) return;
  auto lock = LockGlobalDataSets();
  std::erase(GlobalDataSets().Items, this);
}

void TqelDataSet::DescribePublished(TPublishedInfo& P) {
  P.Property("Enabled", &TqelDataSet::IsEnabled, &TqelDataSet::SetEnabled).Default(true);
  P.Property("RangeBegin", &TqelDataSet::GetRangeBegin, &TqelDataSet::SetRangeBegin).Default(rbFirst);
  P.Property("RangeEnd", &TqelDataSet::GetRangeEnd, &TqelDataSet::SetRangeEnd).Default(reLast);
  P.Property("RangeEndCount", &TqelDataSet::GetRangeEndCount, &TqelDataSet::SetRangeEndCount).Default(0);
  P.Property("UserName", &TqelDataSet::GetUserName, &TqelDataSet::SetUserName);
  P.Event("OnCheckEOF", &TqelDataSet::GetOnCheckEOF, &TqelDataSet::SetOnCheckEOF);
  P.Event("OnFirst", &TqelDataSet::GetOnFirst, &TqelDataSet::SetOnFirst);
  P.Event("OnNext", &TqelDataSet::GetOnNext, &TqelDataSet::SetOnNext);
  P.Event("OnPrior", &TqelDataSet::GetOnPrior, &TqelDataSet::SetOnPrior);
}

void TqelDataSet::SetUserName(const String& Value) {
  if (Trim(Value).empty()) throw EPropertyError(Resources()->GetText("prInvProp"));
  userName_ = Value;
  qelDataSetNamesChanged();
}

void TqelDataSet::SetName(const String& Value) {
  const String oldUserName = userName_;
  if (!Value.empty() && (userName_.empty() || userName_ == GetName())) SetUserName(Value);
  auto undo = OnFailure([&] {
    userName_ = oldUserName;
    qelDataSetNamesChanged();
  });
  inherited::SetName(Value);
}

void TqelDataSet::ReportError(const String& Text) {
  TqelReport* report = reportRef_ ? reportRef_ : GetReport();
  if (report) report->GetErrors()->Add(report->GetCurrentObjectName() + ": " + Text);
}

WideString TqelDataSet::DisplayText(const String& Index) { return WideString(); }
Integer TqelDataSet::DisplayWidth(const String& Index) { return 10; }
TqelFieldType TqelDataSet::FieldType(const String& Index) { return fftNumeric; }
Variant TqelDataSet::Value(const String& Index) { return Null(); }
Integer TqelDataSet::FieldsCount() { return 0; }
bool TqelDataSet::IsBlobField(const String& Index) { return false; }
void TqelDataSet::GetFieldList(TStrings* List) { List->Clear(); }

void TqelDataSet::Open() {
  if (onOpen_) onOpen_(this);
}

void TqelDataSet::Close() {
  if (onClose_) onClose_(this);
}

void TqelDataSet::First() {
  recNo_ = 0;
  rangeEndReached_ = false;
  if (onFirst_) onFirst_(this);
}

void TqelDataSet::Next() {
  rangeEndReached_ = false;
  ++recNo_;
  if (rangeEnd_ == reCount && recNo_ >= rangeEndCount_) {
    recNo_ = rangeEndCount_ - 1;
    rangeEndReached_ = true;
  } else if (onNext_) {
    onNext_(this);
  }
}

void TqelDataSet::Prior() {
  --recNo_;
  if (onPrior_) onPrior_(this);
}

bool TqelDataSet::Eof() {
  bool result = rangeEnd_ == reCount && (recNo_ >= rangeEndCount_ || rangeEndReached_);
  if (onCheckEOF_) onCheckEOF_(this, result);
  return result;
}

Integer TqelDataSet::RecordCount() { return rangeBegin_ == rbFirst && rangeEnd_ == reCount ? rangeEndCount_ : 0; }

bool TqelDataSet::HasField(const String& Name) {
  TStringList fields;
  GetFieldList(&fields);
  for (Integer i = 0; i < fields.GetCount(); ++i)
    if (SameText(fields[i], Name)) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// TqelUserDataSet

TqelUserDataSet::TqelUserDataSet(TComponent* AOwner) : TqelDataSet(AOwner), fields_(new TStringList()) {}

TqelUserDataSet::~TqelUserDataSet() { delete fields_; }

void TqelUserDataSet::DescribePublished(TPublishedInfo& P) {
  P.Property("Fields", &TqelUserDataSet::GetFields, &TqelUserDataSet::SetFields);
  P.Event("OnGetValue", &TqelUserDataSet::GetOnGetValue, &TqelUserDataSet::SetOnGetValue);
}

void TqelUserDataSet::GetFieldList(TStrings* List) { List->Assign(fields_); }

Variant TqelUserDataSet::Value(const String& Index) {
  Variant value = Null();
  if (onGetValue_) onGetValue_(Index, value);
  return value;
}

WideString TqelUserDataSet::DisplayText(const String& Index) {
  if (!onGetValue_) return WideString();
  return Utf8ToWide(VarToStr(Value(Index)));
}

// ---------------------------------------------------------------------------------------------
// TqelCustomDBDataSet

TqelCustomDBDataSet::TqelCustomDBDataSet(TComponent* AOwner)
    : TqelDataSet(AOwner), fieldAliases_(new TStringList()), fieldMap_(new TStringList()) {
  fieldMap_->SetSorted(true);
  fieldMap_->SetCaseSensitive(false);
  fieldMap_->SetDuplicates(dupIgnore);
}

TqelCustomDBDataSet::~TqelCustomDBDataSet() {
  delete fieldAliases_;
  delete fieldMap_;
}

void TqelCustomDBDataSet::DescribePublished(TPublishedInfo& P) {
  using D = TqelCustomDBDataSet;
  P.Property("CloseDataSource", &D::IsCloseDataSource, &D::SetCloseDataSource).Default(false);
  P.Property("FieldAliases", &D::GetFieldAliases, &D::SetFieldAliases);
  P.Property("OpenDataSource", &D::IsOpenDataSource, &D::SetOpenDataSource).Default(true);
  P.Event("OnClose", &D::GetOnClose, &D::SetOnClose);
  P.Event("OnOpen", &D::GetOnOpen, &D::SetOnOpen);
}

String TqelCustomDBDataSet::ConvertAlias(const String& Alias) const {
  for (Integer i = 0; i < fieldAliases_->GetCount(); ++i) {
    const String line = (*fieldAliases_)[i];
    if (SameText(AliasValue(line), Alias)) return AliasName(line);
  }
  return Alias;
}

Integer TqelCustomDBDataSet::FieldsCount() {
  TStringList fields;
  GetFieldList(&fields);
  return fields.GetCount();
}

// ---------------------------------------------------------------------------------------------
// TqelDBDataset

TqelDBDataset::TqelDBDataset(TComponent* AOwner) : TqelCustomDBDataSet(AOwner) {}

TqelDBDataset::~TqelDBDataset() { Unhook(); }

void TqelDBDataset::DescribePublished(TPublishedInfo& P) {
  auto outsideReport = [](TqelDBDataset* d) { return d->GetReport() == nullptr; };
  P.Property("DataSet", &TqelDBDataset::GetDataSet, &TqelDBDataset::SetDataSet).Stored(outsideReport);
  P.Property("DataSource", &TqelDBDataset::GetDataSource, &TqelDBDataset::SetDataSource).Stored(outsideReport);
}

void TqelDBDataset::BeforeDestruction() {
  // Freed while hooked: the query must not call into a dataset that is gone.
  Unhook();
  inherited::BeforeDestruction();
}

void TqelDBDataset::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == hooked_ || AComponent == effective_) DropOpening();
  if (AComponent == dataSet_) SetDataSet(nullptr);
  if (AComponent == dataSource_) SetDataSource(nullptr);
  if (AComponent == effective_) effective_ = nullptr;
}

void TqelDBDataset::SetDataSet(TDataSet* Value) {
  dataSet_ = Value;
  if (Value) {
    dataSource_ = nullptr;
    Value->FreeNotification(this);
  }
  UpdateEffectiveDataSet();
}

void TqelDBDataset::SetDataSource(TDataSource* Value) {
  dataSource_ = Value;
  if (Value) {
    dataSet_ = nullptr;
    Value->FreeNotification(this);
  }
  UpdateEffectiveDataSet();
}

void TqelDBDataset::UpdateEffectiveDataSet() {
  effective_ = dataSet_ ? dataSet_ : dataSource_ ? dataSource_->GetDataSet() : nullptr;
  if (effective_) effective_->FreeNotification(this);
}

void TqelDBDataset::Initialize() {
  UpdateEffectiveDataSet();
  TDataSet* rows = Rows();
  Unhook();
  hooked_ = rows;
  hooked_->AddListener(this);
  pastRangeEnd_ = false;
  SetOpened(false);
}

TDataSet* TqelDBDataset::Rows() {
  if (!effective_) UpdateEffectiveDataSet();
  if (!effective_) throw EDatabaseError(Format(Resources()->GetText("dbNotConn"), {GetName()}));
  return effective_;
}

void TqelDBDataset::Unhook() {
  if (hooked_) hooked_->RemoveListener(this);
  hooked_ = nullptr;
}

void TqelDBDataset::DropOpening() {
  Unhook();
  GetFieldMap()->Clear();
  hasBookmark_ = false;
  bookmark_.clear();
  SetOpened(false);
}

void TqelDBDataset::Finalize() {
  if (!effective_) return;
  // The query is let go also when returning to its record or closing it fails.
  auto letGo = Finally([this] {
    Unhook();
    SetOpened(false);
  });
  if (hasBookmark_) {
    if (effective_->BookmarkValid(bookmark_)) effective_->GotoBookmark(bookmark_);
    effective_->FreeBookmark(bookmark_);
    hasBookmark_ = false;
  }
  if (IsCloseDataSource()) Close();
}

void TqelDBDataset::FillFieldMap() {
  TStringList* map = GetFieldMap();
  map->Clear();
  TStringList fields;
  GetFieldList(&fields);
  for (Integer i = 0; i < fields.GetCount(); ++i) map->Add(fields[i]);
  for (Integer i = 0; i < map->GetCount(); ++i)
    map->SetObjects(i, effective_ ? effective_->FindField(ConvertAlias((*map)[i])) : nullptr);
}

// Heard after the application's BeforeClose handler and before its AfterOpen handler.
void TqelDBDataset::DataSetNotify(TDataSet*, TDataSetNotifyKind Kind) {
  if (Kind == dnAfterOpen) {
    FillFieldMap();
  } else if (Kind == dnBeforeClose) {
    if (hasBookmark_) effective_->FreeBookmark(bookmark_);
    hasBookmark_ = false;
    SetOpened(false);
  }
}

void TqelDBDataset::Open() {
  if (IsOpened()) return;
  TDataSet* rows = Rows();
  SetOpened(true);
  rows->Open();
  // A handler of the opening may have freed the dataset.
  Rows();
  FillFieldMap();
  hasBookmark_ = GetRangeBegin() == rbCurrent || GetRangeEnd() == reCurrent;
  if (hasBookmark_) bookmark_ = effective_->GetBookmark();
  inherited::Open();
}

void TqelDBDataset::Close() {
  inherited::Close();
  if (hasBookmark_ && effective_) effective_->FreeBookmark(bookmark_);
  hasBookmark_ = false;
  SetOpened(false);
  if (effective_) effective_->Close();
}

void TqelDBDataset::First() {
  if (!IsOpened()) Open();
  if (GetRangeBegin() == rbCurrent && hasBookmark_)
    effective_->GotoBookmark(bookmark_);
  else
    effective_->First();
  pastRangeEnd_ = false;
  inherited::First();
}

void TqelDBDataset::Next() {
  if (!IsOpened()) Open();
  pastRangeEnd_ = false;
  // A range up to the current record ends on that record; before it (a range from the first
  // record) the rows go on towards it, or they would repeat one record for ever.
  if (GetRangeEnd() == reCurrent && hasBookmark_ &&
      effective_->CompareBookmarks(effective_->GetBookmark(), bookmark_) == 0) {
    pastRangeEnd_ = true;
    return;
  }
  effective_->Next();
  inherited::Next();
}

void TqelDBDataset::Prior() {
  if (!IsOpened()) Open();
  effective_->Prior();
  inherited::Prior();
}

bool TqelDBDataset::Eof() {
  if (!IsOpened()) Open();
  bool eof = false;
  // OnCheckEOF may free the dataset: then the handler's answer is all there is, and whoever
  // walks the rows hears of the freeing.
  if (!Survives(this, [this, &eof] { eof = inherited::Eof(); })) return eof;
  return eof || Rows()->GetEof() || pastRangeEnd_;
}

TField* TqelDBDataset::MappedField(const String& Index, bool& Mapped) const {
  Integer index = GetFieldMap()->IndexOf(Index);
  Mapped = index >= 0;
  return Mapped ? static_cast<TField*>(GetFieldMap()->GetObject(index)) : nullptr;
}

String TqelDBDataset::NotFoundText(const String& Index) const {
  return Resources()->GetText("dbFldNotFound") + " " + GetUserName() + ".\"" + Index + "\"";
}

Variant TqelDBDataset::Value(const String& Index) {
  if (!IsOpened()) Open();
  bool mapped;
  TField* field = MappedField(Index, mapped);
  if (!field) {
    // An alias whose field the dataset lacks is as good as none.
    ReportError(NotFoundText(Index));
    return Null();
  }
  switch (field->GetDataType()) {
    case ftBCD:
    case ftFMTBcd: return field->IsNull() ? Null() : Variant(field->GetAsFloat());
    case ftLargeint: return field->IsNull() ? Null() : Variant(field->GetAsLargeInt());
    default: return field->GetAsVariant();
  }
}

WideString TqelDBDataset::DisplayText(const String& Index) {
  if (!IsOpened()) Open();
  if (!effective_->GetActive()) return Utf8ToWide(GetUserName() + ".\"" + Index + "\"");
  TField* field = nullptr;
  if (GetFieldMap()->GetCount() > 0) {
    bool mapped;
    field = MappedField(Index, mapped);
    if (!field) {
      String text = NotFoundText(Index);
      ReportError(text);
      return Utf8ToWide(text);
    }
  } else {
    field = effective_->FieldByName(Index);
  }
  if (IsWideField(field->GetDataType())) return VarToWideStr(field->GetAsVariant());
  return Utf8ToWide(field->GetDisplayText());
}

Integer TqelDBDataset::DisplayWidth(const String& Index) {
  const String name = ConvertAlias(Index);
  if (!effective_) UpdateEffectiveDataSet();
  if (!effective_) return inherited::DisplayWidth(Index);
  if (TField* field = effective_->FindField(name)) return field->GetDisplayWidth();
  const TFieldDef* def = effective_->GetFieldDefs().Find(name);
  if (!def) return effective_->FieldByName(name)->GetDisplayWidth();
  switch (def->DataType) {
    case ftString:
    case ftWideString: return def->Size;
    case ftDateTime: return 20;
    case ftLargeint: return 15;
    default: return 10;
  }
}

TqelFieldType TqelDBDataset::FieldType(const String& Index) {
  if (!effective_) UpdateEffectiveDataSet();
  TField* field = effective_ ? effective_->FindField(ConvertAlias(Index)) : nullptr;
  if (!field) return fftNumeric;
  switch (field->GetDataType()) {
    case ftString:
    case ftMemo:
    case ftWideString: return fftString;
    case ftBoolean: return fftBoolean;
    default: return fftNumeric;
  }
}

bool TqelDBDataset::IsBlobField(const String& Index) {
  if (!IsOpened()) Open();
  bool mapped;
  TField* field = MappedField(Index, mapped);
  return field && field->IsBlob();
}

Integer TqelDBDataset::RecordCount() {
  if (!IsOpened()) Open();
  return effective_->GetRecordCount();
}

void TqelDBDataset::AssignBlobTo(const String& Index, TObject* Target) {
  if (!IsOpened()) Open();
  Integer index = GetFieldMap()->IndexOf(Index);
  auto* field = static_cast<TField*>(GetFieldMap()->GetObjects(index));
  if (!field || !field->IsBlob()) return;
  const String bytes = field->GetAsString();
  if (auto* lines = dynamic_cast<TStrings*>(Target)) {
    lines->SetText(bytes);
  } else if (auto* wideLines = dynamic_cast<TWideStrings*>(Target)) {
    TStringList lines;
    lines.SetText(bytes);
    wideLines->Assign(&lines);
  } else if (auto* stream = dynamic_cast<TStream*>(Target)) {
    stream->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    stream->SetPosition(0);
  }
}

void TqelDBDataset::GetFieldList(TStrings* List) {
  List->Clear();
  TStrings* aliases = GetFieldAliases();
  if (aliases->GetCount() > 0) {
    for (Integer i = 0; i < aliases->GetCount(); ++i) {
      const String line = (*aliases)[i];
      if (!AliasName(line).starts_with('-')) List->Add(AliasValue(line));
    }
    return;
  }
  if (!effective_) return;
  try {
    std::vector<String> names;
    effective_->GetFieldNames(names);
    for (const String& name : names) List->Add(name);
  } catch (const Exception&) {
    // A dataset that cannot list its fields yet simply offers none.
  }
}

// ---------------------------------------------------------------------------------------------
// TqelDataSetRef

void TqelDataSetRef::Set(TqelComponent* Holder, TqelDataSet* Value) {
  if (dataSet_) dataSet_->RemoveFreeNotification(Holder);
  dataSet_ = Value;
  name_ = Value ? Value->GetUserName() : String();
  if (dataSet_) dataSet_->FreeNotification(Holder);
}

String TqelDataSetRef::GetName() const { return dataSet_ ? dataSet_->GetUserName() : name_; }

void TqelDataSetRef::SetName(TqelComponent* Holder, const String& Value) {
  Set(Holder, FindDataSet(dataSet_, Value, Holder->GetReport()));
  name_ = Value;
}

void TqelDataSetRef::Removed(TComponent* Component) {
  if (Component == dataSet_) dataSet_ = nullptr;
}
