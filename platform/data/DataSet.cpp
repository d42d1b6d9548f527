// TDataSet: the state machine, the client-side record store, navigation, bookmarks, editing,
// searching, filtering and the notifications to data sources.

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/classes/PublishedDescription.h"
#include "platform/data/DB.h"
#include "platform/data/FilterExpr.h"
#include "platform/data/SqlEngineInternal.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Assert.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

using sqlengine::Cell;
using sqlengine::CellKind;
using sqlengine::CellView;
using sqlengine::PackedRow;

VCL_IMPLEMENT_CLASS(TDataSet)

namespace {
// Form descriptions name the data classes from the first read on; every program that uses the
// dataset model links this file (all datasets and fields reach it), so its initialisation is the
// dependable moment to register them. A registrar object in a file of its own would be left out
// by the linker, as nothing refers to it. The registrations belong to the class registry's life:
// a unit standing on it makes them again when the units start again.
constinit TUnit DataClassesUnit("DataClasses", {&ClassesUnit}, RegisterDataClasses);
[[maybe_unused]] const TUnitAtStartUp gDataClassesAtStartUp(DataClassesUnit);
}  // namespace

// ---- the record store ---------------------------------------------------------------------------

namespace {
// What only some records have, apart: a query of a million rows keeps a record for each.
struct RecordExtra {
  PackedRow posted;        // a held change's values as posted, until the concrete dataset wrote them
  std::vector<Cell> calc;  // calculated and lookup values
};

struct StoredRecord {
  Int64 key = 0;
  PackedRow values;  // as read from the database (or written to it)
  std::unique_ptr<RecordExtra> extra;
  TUpdateStatus status = usUnmodified;
  bool removed = false;
  bool calcValid = false;

  RecordExtra& Extra() {
    if (!extra) extra = std::make_unique<RecordExtra>();
    return *extra;
  }
  const PackedRow& Posted() const {
    static const PackedRow none;
    return extra ? extra->posted : none;
  }
  bool HasPosted() const { return !Posted().IsEmpty(); }
  const PackedRow& Current() const { return HasPosted() ? extra->posted : values; }
};

// The records, in chunks that never move: a list growing to a million records neither copies
// them at every doubling nor holds the old and the new copy at once. Records are only ever
// added; they all go with the list.
class TRecordList {
public:
  size_t size() const { return size_; }
  StoredRecord& operator[](size_t index) { return chunks_[index / kChunk][index % kChunk]; }
  const StoredRecord& operator[](size_t index) const { return chunks_[index / kChunk][index % kChunk]; }
  StoredRecord& at(size_t index) {
    CheckIndex(index);
    return (*this)[index];
  }
  const StoredRecord& at(size_t index) const {
    CheckIndex(index);
    return (*this)[index];
  }
  StoredRecord& emplace_back() {
    if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<StoredRecord[]>(kChunk));
    return (*this)[size_++];
  }
  void reserve(size_t count) { chunks_.reserve((count + kChunk - 1) / kChunk); }

private:
  static constexpr size_t kChunk = 1024;
  void CheckIndex(size_t index) const {
    if (index >= size_) throw std::out_of_range("record index out of range");
  }
  std::vector<std::unique_ptr<StoredRecord[]>> chunks_;
  size_t size_ = 0;
};
}  // namespace

// The records' values live in the store's arena: a row replaced or gone leaves its slot to the
// next row of its size, and once more than half of what the arena holds lies free, the live rows
// move into a fresh arena, so a dataset edited for a long time stays near the size of its rows.
struct TDataSetStore {
  TRowArena arena;
  TRecordList records;
  std::vector<Integer> view;  // record indices in dataset order
  std::vector<Integer> positionOf;
  bool positionsValid = false;
  Integer current = -1;    // position in view
  std::vector<Cell> edit;  // the record being edited or inserted
  Integer editRecord = -1;
  std::vector<Integer> pending;  // records with held changes, in the order they were first changed

  Integer PositionOf(Integer record) {
    if (!positionsValid) {
      positionOf.assign(records.size(), -1);
      for (Integer p = 0; p < static_cast<Integer>(view.size()); ++p) positionOf[view[p]] = p;
      positionsValid = true;
    }
    return record >= 0 && record < static_cast<Integer>(positionOf.size()) ? positionOf[record] : -1;
  }
  Integer Count() const { return static_cast<Integer>(view.size()); }

  // The row slot holds becomes cells, packed; the former row is given back once the new one is
  // made, so that a failure keeps it.
  void Store(PackedRow& slot, const std::vector<Cell>& cells, bool roomInEmptyCells = false) {
    PackedRow row = PackedRow::Pack(cells, arena, roomInEmptyCells);
    slot.Release(arena);
    slot = row;
    CompactWhenWasteful();
  }
  void Drop(PackedRow& slot) {
    slot.Release(arena);
    CompactWhenWasteful();
  }
  void DropPosted(StoredRecord& record) {
    if (record.extra) Drop(record.extra->posted);
  }

private:
  // A dataset of a few rows never compacts: a block or two is no waste worth the copy.
  static constexpr size_t kLeastWaste = 4 * TRowArena::kLargestBlock;
  // The records take their copies only once all are made: a failure leaves them where they were.
  void CompactWhenWasteful() {
    if (arena.GetFreeBytes() < kLeastWaste || arena.GetFreeBytes() * 2 < arena.GetHeldBytes()) return;
    TRowArena fresh;
    std::vector<PackedRow> copies;
    copies.reserve(2 * records.size());
    for (size_t i = 0; i < records.size(); ++i) {
      copies.push_back(records[i].values.CopyTo(fresh));
      copies.push_back(records[i].Posted().CopyTo(fresh));
    }
    for (size_t i = 0; i < records.size(); ++i) {
      records[i].values = copies[2 * i];
      if (records[i].extra) records[i].extra->posted = copies[2 * i + 1];
    }
    arena = std::move(fresh);
  }
};

// Runs an action under an error handler that may ask for a retry or turn the error into Abort. A
// handler that freed the dataset leaves nothing to retry on: the retry becomes Abort.
template <class Action>
void TDataSet::WithErrorHandler(const TDataSetErrorEvent& handler, Action action) {
  for (;;) {
    try {
      action();
      return;
    } catch (EDatabaseError& e) {
      if (!handler) throw;
      TDataAction what = daFail;
      bool alive = CallOut([&] { handler(this, &e, what); });
      if (what == daFail) throw;
      if (what == daAbort || !alive) Abort();
    }
  }
}

// ---- field definitions and field lists ----------------------------------------------------------

TFieldDef& TFieldDefs::Add(const String& name, TFieldType type, Integer size, bool required) {
  TFieldDef d;
  d.Name = name;
  d.DataType = type;
  d.Size = size;
  d.Required = required;
  d.FieldNo = GetCount() + 1;
  defs_.push_back(d);
  return defs_.back();
}

Integer TFieldDefs::IndexOf(const String& name) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (AnsiSameText(defs_[i].Name, name)) return i;
  return -1;
}

const TFieldDef* TFieldDefs::Find(const String& name) const {
  Integer i = IndexOf(name);
  return i < 0 ? nullptr : &defs_[i];
}

std::vector<String> SplitFieldNames(const String& names) {
  std::vector<String> out;
  size_t start = 0;
  while (start <= names.size()) {
    size_t semi = names.find(';', start);
    if (semi == String::npos) semi = names.size();
    String part = Trim(names.substr(start, semi - start));
    if (!part.empty()) out.push_back(part);
    start = semi + 1;
  }
  return out;
}

TField* TFields::FindField(const String& name) const {
  for (TField* f : list_)
    if (AnsiSameText(f->GetFieldName(), name)) return f;
  return nullptr;
}

TField* TFields::FieldByName(const String& name) const {
  TField* f = FindField(name);
  if (!f) {
    String prefix = dataSet_ && !dataSet_->GetName().empty() ? dataSet_->GetName() + ": " : "";
    throw EDatabaseError(prefix + DBFormat(DBMsg::FieldNotFound, {name}));
  }
  return f;
}

TField* GetFieldProperty(TDataSet* DataSet, TComponent* Control, const String& FieldName) {
  TField* f = DataSet->FindField(FieldName);
  if (!f) {
    String prefix = Control && !Control->GetName().empty() ? Control->GetName() + ": " : "";
    throw EDatabaseError(prefix + DBFormat(DBMsg::FieldNotFound, {FieldName}));
  }
  return f;
}

TField* TFields::FieldByNumber(Integer fieldNo) const {
  for (TField* f : list_)
    if (f->GetFieldNo() == fieldNo) return f;
  return nullptr;
}

Integer TFields::IndexOf(TField* field) const {
  auto it = std::find(list_.begin(), list_.end(), field);
  return it == list_.end() ? -1 : static_cast<Integer>(it - list_.begin());
}

void TFields::GetFieldNames(std::vector<String>& names) const {
  names.clear();
  for (TField* f : list_) names.push_back(f->GetFieldName());
}

void TFields::Add(TField* f) {
  if (IndexOf(f) < 0) list_.push_back(f);
}

void TFields::Remove(TField* f) {
  auto it = std::find(list_.begin(), list_.end(), f);
  if (it != list_.end()) list_.erase(it);
}

void TFields::Move(Integer from, Integer to) {
  if (from < 0 || from >= GetCount()) return;
  to = std::clamp(to, 0, GetCount() - 1);
  TField* f = list_[from];
  list_.erase(list_.begin() + from);
  list_.insert(list_.begin() + to, f);
}

// ---- construction -------------------------------------------------------------------------------

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner), store_(std::make_unique<TDataSetStore>()) {}

TDataSet::~TDataSet() {
  // Closing without events: the handlers' owners may already be gone.
  state_ = dsInactive;
  SetMasterSource(nullptr);
  for (TField* f : fields_.list_) f->dataSet_ = nullptr;
  dataSources_.ForEach([](TDataSource* ds) { ds->SetDataSet(nullptr); });
}

void TDataSet::DescribePublished(TPublishedInfo& P) {
  P.Property("Active", &TDataSet::GetActive, &TDataSet::SetActive).Default(false);
  P.Property("AutoCalcFields", &TDataSet::GetAutoCalcFields, &TDataSet::SetAutoCalcFields).Default(true);
  P.Property("Filter", &TDataSet::GetFilter, &TDataSet::SetFilter);
  P.Property("Filtered", &TDataSet::GetFiltered, &TDataSet::SetFiltered).Default(false);
  P.Property("FilterOptions", &TDataSet::GetFilterOptions, &TDataSet::SetFilterOptions).Default(TFilterOptions{});
  P.Event("BeforeOpen", &TDataSet::GetBeforeOpen, &TDataSet::SetBeforeOpen);
  P.Event("AfterOpen", &TDataSet::GetAfterOpen, &TDataSet::SetAfterOpen);
  P.Event("BeforeClose", &TDataSet::GetBeforeClose, &TDataSet::SetBeforeClose);
  P.Event("AfterClose", &TDataSet::GetAfterClose, &TDataSet::SetAfterClose);
  P.Event("BeforeInsert", &TDataSet::GetBeforeInsert, &TDataSet::SetBeforeInsert);
  P.Event("AfterInsert", &TDataSet::GetAfterInsert, &TDataSet::SetAfterInsert);
  P.Event("BeforeEdit", &TDataSet::GetBeforeEdit, &TDataSet::SetBeforeEdit);
  P.Event("AfterEdit", &TDataSet::GetAfterEdit, &TDataSet::SetAfterEdit);
  P.Event("BeforePost", &TDataSet::GetBeforePost, &TDataSet::SetBeforePost);
  P.Event("AfterPost", &TDataSet::GetAfterPost, &TDataSet::SetAfterPost);
  P.Event("BeforeCancel", &TDataSet::GetBeforeCancel, &TDataSet::SetBeforeCancel);
  P.Event("AfterCancel", &TDataSet::GetAfterCancel, &TDataSet::SetAfterCancel);
  P.Event("BeforeDelete", &TDataSet::GetBeforeDelete, &TDataSet::SetBeforeDelete);
  P.Event("AfterDelete", &TDataSet::GetAfterDelete, &TDataSet::SetAfterDelete);
  P.Event("BeforeScroll", &TDataSet::GetBeforeScroll, &TDataSet::SetBeforeScroll);
  P.Event("AfterScroll", &TDataSet::GetAfterScroll, &TDataSet::SetAfterScroll);
  P.Event("BeforeRefresh", &TDataSet::GetBeforeRefresh, &TDataSet::SetBeforeRefresh);
  P.Event("AfterRefresh", &TDataSet::GetAfterRefresh, &TDataSet::SetAfterRefresh);
  P.Event("OnNewRecord", &TDataSet::GetOnNewRecord, &TDataSet::SetOnNewRecord);
  P.Event("OnCalcFields", &TDataSet::GetOnCalcFields, &TDataSet::SetOnCalcFields);
  P.Event("OnPostError", &TDataSet::GetOnPostError, &TDataSet::SetOnPostError);
  P.Event("OnDeleteError", &TDataSet::GetOnDeleteError, &TDataSet::SetOnDeleteError);
  P.Event("OnFilterRecord", &TDataSet::GetOnFilterRecord, &TDataSet::SetOnFilterRecord);
}

void TDataSet::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (TField* f : std::vector<TField*>(fields_.list_))
    if (f->GetOwner() == Root) Proc(f);
}

void TDataSet::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* f = dynamic_cast<TField*>(Child); f && fields_.IndexOf(f) >= 0) f->SetIndex(Order);
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  if (streamedActive_) {
    streamedActive_ = false;
    Open();
  }
}

void TDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (auto* f = dynamic_cast<TField*>(AComponent)) fields_.Remove(f);
  if (auto* ds = dynamic_cast<TDataSource*>(AComponent)) {
    dataSources_.Remove(ds);
    if (GetMasterSource() == ds) SetMasterSource(nullptr);
  }
}

// ---- checks -------------------------------------------------------------------------------------

void TDataSet::CheckActive() const {
  if (state_ == dsInactive) DatabaseError(DBMsg::DataSetClosed);
}

void TDataSet::CheckInactive() const {
  if (state_ != dsInactive && state_ != dsOpening) DatabaseError(DBMsg::DataSetOpen);
}

void TDataSet::CheckEditing() const {
  if (state_ != dsEdit && state_ != dsInsert && state_ != dsSetKey) DatabaseError(DBMsg::NotEditing);
}

void TDataSet::CheckCanModify() const {
  if (!GetCanModify()) DatabaseError(DBMsg::DataSetReadOnly);
}

bool TDataSet::GetCanModify() const { return GetActive() && CanModifyData(); }

bool TDataSet::SetState(TDataSetState Value) {
  if (state_ == Value) return true;
  state_ = Value;
  modified_ = false;
  return DataEvent(deUpdateState, 0);
}

// ---- opening and closing ------------------------------------------------------------------------

void TDataSet::SetActive(bool Value) {
  if (GetComponentState().Contains(csLoading)) {
    streamedActive_ = Value;
    return;
  }
  if (Value)
    Open();
  else
    Close();
}

void TDataSet::Open() {
  if (GetActive()) return;
  if (!Fire(beforeOpen_, dnBeforeOpen)) return;
  state_ = dsOpening;
  {
    TLifeMark mark(lifeMarks_);  // a filter handler may free the dataset
    auto undoOpen = OnFailure([&] {
      if (!mark.IsAlive()) return;
      state_ = dsInactive;
      *store_ = TDataSetStore();
      DestroyDefaultFields();
    });
    *store_ = TDataSetStore();
    ++generation_;
    fieldDefs_.Clear();
    InternalOpen();
    if (fields_.GetCount() == 0) CreateFields();
    BindFields();
    RebuildView();
  }
  store_->current = store_->Count() > 0 ? 0 : -1;
  bof_ = true;
  eof_ = store_->Count() == 0;
  state_ = dsInactive;
  if (!SetState(dsBrowse) || !Fire(afterOpen_, dnAfterOpen)) return;
  (void)DoAfterScroll();
}

void TDataSet::Close() {
  if (!GetActive()) return;
  if (!Fire(beforeClose_, dnBeforeClose)) return;
  store_->edit.clear();
  store_->editRecord = -1;
  if (!SetState(dsInactive)) return;
  InternalClose();
  *store_ = TDataSetStore();
  DestroyDefaultFields();
  eof_ = bof_ = true;
  (void)Fire(afterClose_, dnAfterClose);
}

void TDataSet::CreateFields() {
  defaultFields_ = true;
  for (Integer i = 0; i < fieldDefs_.GetCount(); ++i) {
    const TFieldDef& d = fieldDefs_[i];
    auto* f = static_cast<TField*>(DefaultFieldClass(d.DataType)->Create(this));
    f->fieldName_ = d.Name;
    if (d.DataType == ftString || d.DataType == ftWideString || d.DataType == ftFixedChar || d.DataType == ftBCD ||
        d.DataType == ftFMTBcd || d.DataType == ftVarBytes)
      f->size_ = d.Size;
    if (auto* bcd = dynamic_cast<TBCDField*>(f)) bcd->SetPrecision(d.Precision);
    f->required_ = d.Required;
    if (d.ReadOnly) f->readOnly_ = true;
    f->origin_ = d.Origin;
    f->SetDataSet(this);
  }
}

void TDataSet::BindFields() {
  calcCount_ = 0;
  for (TField* f : fields_.list_) {
    f->fieldNo_ = 0;
    f->calcSlot_ = -1;
    if (f->fieldKind_ == fkData) {
      const TFieldDef* d = fieldDefs_.Find(f->fieldName_);
      if (!d) {
        String prefix = GetName().empty() ? "" : GetName() + ": ";
        throw EDatabaseError(prefix + DBFormat(DBMsg::FieldNotFound, {f->fieldName_}));
      }
      f->fieldNo_ = d->FieldNo;
    } else if (f->fieldKind_ != fkAggregate) {
      f->calcSlot_ = calcCount_++;
    }
  }
}

// The fields stay the dataset's own until the last is gone: a control that hears one go does not
// take another of a closed dataset's fields, which are going too.
void TDataSet::DestroyDefaultFields() {
  if (!defaultFields_) return;
  while (fields_.GetCount() > 0) delete fields_.list_.front();
  defaultFields_ = false;
}

// ---- the record store for concrete datasets -----------------------------------------------------

void TDataSet::AddLoadedRecord(Int64 key, sqlengine::RowBuilder& row) {
  StoredRecord& r = store_->records.emplace_back();
  r.key = key;
  r.values = row.Finish(store_->arena);
}

void TDataSet::ReserveRecords(Integer count) { store_->records.reserve(count); }
size_t TDataSet::GetRecordBytes() const { return store_->arena.GetHeldBytes(); }
Int64 TDataSet::RecordKey(Integer record) const { return store_->records.at(record).key; }
void TDataSet::SetRecordKey(Integer record, Int64 key) { store_->records.at(record).key = key; }
TUpdateStatus TDataSet::GetRecordStatus(Integer record) const { return store_->records.at(record).status; }

std::vector<Cell> TDataSet::GetOriginalValues(Integer record) const {
  return store_->records.at(record).values.Unpack();
}

const PackedRow& TDataSet::GetPostedValues(Integer record) const { return store_->records.at(record).Posted(); }

void TDataSet::FillPostedValue(Integer record, Integer column, const CellView& value) {
  StoredRecord& r = store_->records.at(record);
  r.calcValid = false;
  PackedRow& posted = r.Extra().posted;
  if (posted.Fill(column, value)) return;
  std::vector<Cell> cells = posted.Unpack();
  value.AssignTo(cells.at(column));
  store_->Store(posted, cells, true);
}

// A held insertion deleted again is listed still, but no longer pending.
std::vector<Integer> TDataSet::GetPendingRecords() const {
  std::vector<Integer> out;
  out.reserve(store_->pending.size());
  for (Integer record : store_->pending)
    if (store_->records[record].status != usUnmodified) out.push_back(record);
  return out;
}

void TDataSet::AcceptPendingChanges() {
  auto& st = *store_;
  for (Integer record : std::exchange(st.pending, {})) {
    StoredRecord& r = st.records[record];
    if (r.status == usDeleted) {
      st.Drop(r.values);
    } else if (r.HasPosted()) {
      st.Drop(r.values);
      r.values = std::exchange(r.extra->posted, {});
    }
    r.status = usUnmodified;
  }
}

void TDataSet::DiscardPendingChanges() {
  if (!CheckBrowseMode()) return;
  auto& st = *store_;
  for (size_t i = 0; i < st.records.size(); ++i) {
    StoredRecord& r = st.records[i];
    if (r.status == usInserted)
      r.removed = true;
    else if (r.status != usUnmodified)
      r.removed = false;
    r.status = usUnmodified;
    st.DropPosted(r);
    r.calcValid = false;
  }
  st.pending.clear();
  RebuildView();
  PlaceCursor(std::min(st.current, st.Count() - 1));
  DataEvent(deDataSetChange, 0);
}

TUpdateStatus TDataSet::GetUpdateStatus() const {
  Integer r = GetActiveRecordIndex();
  return r < 0 ? usUnmodified : store_->records[r].status;
}

// ---- the view: filters and master records -------------------------------------------------------

void TDataSet::RebuildView() { SetView(VisibleRecords()); }

// Built aside: a filter that fails on some record leaves the former view whole.
std::vector<Integer> TDataSet::VisibleRecords() {
  const auto& st = *store_;
  std::vector<Integer> view;
  bool masterOk = MasterAccepts();
  if (masterOk) view.reserve(st.records.size());
  for (Integer i = 0; i < static_cast<Integer>(st.records.size()); ++i)
    if (!st.records[i].removed && masterOk && RecordVisible(i)) view.push_back(i);
  return view;
}

void TDataSet::SetView(std::vector<Integer> View) {
  store_->view = std::move(View);
  store_->positionsValid = false;
}

auto TDataSet::ShowForScope(const TLifeMark& mark, Integer record, TDataSetState state) {
  return Finally([this, &mark, shown = std::exchange(activeOverride_, record), held = std::exchange(state_, state)] {
    if (!mark.IsAlive()) return;
    activeOverride_ = shown;
    state_ = held;
  });
}

// A filter handler that frees the dataset leaves no view to build: the building ends with Abort.
bool TDataSet::RecordVisible(Integer record) {
  bool needsFilter = filtered_ && (filterExpr_ || onFilterRecord_);
  bool needsMaster = masterLink_ && !masterFields_.empty();
  if (!needsFilter && !needsMaster) return true;
  TLifeMark mark(lifeMarks_);
  auto show = ShowForScope(mark, record, needsFilter ? dsFilter : state_);
  if (needsMaster) {
    TDataSet* master = masterLink_->GetDataSet();
    auto masterNames = SplitFieldNames(masterFields_);
    auto detailNames = detailFields_.empty() ? masterNames : SplitFieldNames(detailFields_);
    for (size_t i = 0; i < masterNames.size() && i < detailNames.size(); ++i)
      if (!VarSameValue(master->FieldByName(masterNames[i])->GetAsVariant(),
                        FieldByName(detailNames[i])->GetAsVariant()))
        return false;
  }
  if (!needsFilter) return true;
  bool accept = true;
  if (filterExpr_) accept = filterExpr_->Test(this, filterOptions_);
  if (accept && onFilterRecord_ && !CallOut([&] { onFilterRecord_(this, accept); })) Abort();
  return accept;
}

bool TDataSet::MasterAccepts() {
  if (!masterLink_ || masterFields_.empty()) return true;
  TDataSet* master = masterLink_->GetDataSet();
  return master && master->GetActive() && !master->IsEmpty();
}

void TDataSet::SetFilter(const String& Value) {
  auto parsed = Trim(Value).empty() ? nullptr : TFilterExpression::Parse(Value);
  String oldText = std::exchange(filterText_, Value);
  auto oldExpr = std::exchange(filterExpr_, std::move(parsed));
  if (filtered_ && GetActive())
    Refilter([&] {
      filterText_ = std::move(oldText);
      filterExpr_ = std::move(oldExpr);
    });
}

void TDataSet::SetFiltered(bool Value) {
  if (filtered_ == Value) return;
  filtered_ = Value;
  if (GetActive()) Refilter([&] { filtered_ = !Value; });
}

void TDataSet::SetFilterOptions(TFilterOptions Value) {
  const TFilterOptions oldOptions = std::exchange(filterOptions_, Value);
  if (filtered_ && GetActive()) Refilter([&] { filterOptions_ = oldOptions; });
}

// The records are filtered anew after a change of the filter settings. When they cannot be (the
// filter names a field the dataset lacks, or compares values that cannot be compared), restore
// puts the former settings back, the records stay as they were and the error is raised. The
// dataset then stands on the first of its new records, and says so as a move there does: those
// that follow the records shown through the scroll events (a grid's footer sums) hear of it.
void TDataSet::Refilter(const std::function<void()>& restore) {
  {
    TLifeMark mark(lifeMarks_);
    auto putBack = OnFailure([&] {
      if (mark.IsAlive()) restore();
    });
    if (!CheckBrowseMode()) return;
    std::vector<Integer> view = VisibleRecords();
    if (!DoBeforeScroll()) return;
    SetView(std::move(view));
    if (!ShowFirstOfView()) return;
  }
  (void)DoAfterScroll();
}

void TDataSet::Resync() {
  if (!CheckBrowseMode()) return;
  RebuildView();
  (void)ShowFirstOfView();
}

bool TDataSet::ShowFirstOfView() {
  PlaceCursor(store_->Count() > 0 ? 0 : -1);
  bof_ = true;
  return DataEvent(deDataSetChange, 0);
}

void TDataSet::PlaceCursor(Integer position) {
  store_->current = store_->Count() == 0 ? -1 : std::clamp(position, 0, store_->Count() - 1);
  bof_ = store_->current <= 0;
  eof_ = store_->Count() == 0;
}

// ---- navigation ---------------------------------------------------------------------------------

bool TDataSet::IsEmpty() const { return !GetActive() || store_->Count() == 0; }

Integer TDataSet::GetRecordCount() const {
  CheckActive();
  return store_->Count();
}

// The number of the record the fields show: a data link's window record while one is made active.
Integer TDataSet::GetRecNo() const {
  if (!GetActive() || store_->current < 0) return 0;
  if (activeOverride_ >= 0) return PositionOfRecord(activeOverride_) + 1;
  return store_->current + 1;
}

void TDataSet::SetRecNo(Integer Value) {
  if (!CheckBrowseMode() || store_->Count() == 0) return;
  Integer target = std::clamp(Value, 1, store_->Count()) - 1;
  if (target == store_->current) return;
  if (!MoveTo(target)) return;
  bof_ = eof_ = false;
}

// The kinds alternate Before, After: a listener hears a Before after the handler, an After before it.
bool TDataSet::Fire(const TDataSetNotifyEvent& e, TDataSetNotifyKind kind) {
  auto tellListeners = [&] { return listeners_.ForEach([&](TDataSetListener* l) { l->DataSetNotify(this, kind); }); };
  bool isBefore = kind % 2 == 0;
  if (!isBefore && !tellListeners()) return false;
  if (!Fire(e)) return false;
  return !isBefore || tellListeners();
}

bool TDataSet::DoBeforeScroll() { return Fire(beforeScroll_, dnBeforeScroll); }
bool TDataSet::DoAfterScroll() { return Fire(afterScroll_, dnAfterScroll); }

// Answers whether the dataset outlived the move.
bool TDataSet::MoveTo(Integer position, bool fireEvents) {
  if (fireEvents && !DoBeforeScroll()) return false;
  Integer old = store_->current;
  store_->current = position;
  if (!DataEvent(deDataSetScroll, position - old)) return false;
  return !fireEvents || DoAfterScroll();
}

void TDataSet::First() {
  if (!CheckBrowseMode() || !DoBeforeScroll()) return;
  // Bof and Eof are set before the links hear of the move, so that they read the new state.
  Integer old = store_->current;
  bool moved = store_->Count() > 0 && old != 0;
  if (moved) store_->current = 0;
  bof_ = true;
  eof_ = store_->Count() == 0;
  if (moved && !DataEvent(deDataSetScroll, -old)) return;
  (void)DoAfterScroll();
}

void TDataSet::Last() {
  if (!CheckBrowseMode() || !DoBeforeScroll()) return;
  Integer last = store_->Count() - 1;
  Integer old = store_->current;
  bool moved = last >= 0 && old != last;
  if (moved) store_->current = last;
  eof_ = true;
  bof_ = store_->Count() == 0;
  if (moved && !DataEvent(deDataSetScroll, last - old)) return;
  (void)DoAfterScroll();
}

Integer TDataSet::MoveBy(Integer distance) {
  if (!CheckBrowseMode()) return 0;
  Integer n = store_->Count();
  if (distance == 0 || n == 0) {
    if (n == 0) bof_ = eof_ = true;
    return 0;
  }
  if ((distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
  if (!DoBeforeScroll()) return 0;
  Integer target = store_->current + distance;
  eof_ = bof_ = false;
  if (target >= n) {
    target = n - 1;
    eof_ = true;
  }
  if (target < 0) {
    target = 0;
    bof_ = true;
  }
  Integer moved = target - store_->current;
  if (moved != 0) {
    store_->current = target;
    if (!DataEvent(deDataSetScroll, moved)) return moved;
  }
  (void)DoAfterScroll();
  return moved;
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

// ---- bookmarks ----------------------------------------------------------------------------------

namespace {
struct BookmarkData {
  Integer generation;
  Integer record;
};

TBookmark EncodeBookmark(Integer generation, Integer record) {
  BookmarkData d{generation, record};
  return TBookmark(reinterpret_cast<const char*>(&d), sizeof d);
}

bool DecodeBookmark(const TBookmark& b, BookmarkData& d) {
  if (b.size() != sizeof d) return false;
  std::memcpy(&d, b.data(), sizeof d);
  return true;
}
}  // namespace

TBookmark TDataSet::GetBookmark() const {
  Integer r = GetActiveRecordIndex();
  if (!GetActive() || r < 0) return {};
  return EncodeBookmark(generation_, r);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  BookmarkData d;
  return GetActive() && DecodeBookmark(bookmark, d) && d.generation == generation_ && store_->PositionOf(d.record) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  if (!CheckBrowseMode()) return;
  BookmarkData d;
  if (!DecodeBookmark(bookmark, d) || d.generation != generation_) DatabaseError(DBMsg::InvalidBookmark);
  Integer pos = store_->PositionOf(d.record);
  if (pos < 0) DatabaseError(DBMsg::RecordNotFound);
  if (!DoBeforeScroll() || (pos != store_->current && !MoveTo(pos, false))) return;
  bof_ = eof_ = false;
  (void)DoAfterScroll();
}

Integer TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
  if (a.empty() || b.empty()) return a.empty() && b.empty() ? 0 : a.empty() ? -1 : 1;
  BookmarkData da, db;
  if (!DecodeBookmark(a, da) || !DecodeBookmark(b, db)) DatabaseError(DBMsg::InvalidBookmark);
  // Records that are no longer in the view keep their record order, after the visible ones.
  auto key = [&](const BookmarkData& d) {
    Integer p = store_->PositionOf(d.record);
    return std::pair<Integer, Integer>(p < 0 ? store_->Count() : p, d.record);
  };
  auto ka = key(da), kb = key(db);
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

// ---- editing ------------------------------------------------------------------------------------

void TDataSet::Edit() {
  CheckActive();
  if (state_ == dsEdit || state_ == dsInsert) return;
  if (IsEmpty()) {
    Insert();
    return;
  }
  CheckCanModify();
  if (!Fire(beforeEdit_, dnBeforeEdit)) return;
  auto& st = *store_;
  VELMORA_ASSERT(st.current >= 0 && st.current < st.Count());
  st.editRecord = st.view[st.current];
  st.records[st.editRecord].Current().UnpackInto(st.edit);
  if (!SetState(dsEdit) || !DataEvent(deRecordChange, 0)) return;
  (void)Fire(afterEdit_, dnAfterEdit);
}

void TDataSet::Insert() { StartInsert(false); }
void TDataSet::Append() { StartInsert(true); }

void TDataSet::StartInsert(bool append) {
  if (!CheckBrowseMode()) return;
  CheckCanModify();
  if (!Fire(beforeInsert_, dnBeforeInsert) || !DoBeforeScroll()) return;
  auto& st = *store_;
  Integer position = append || st.current < 0 ? st.Count() : st.current;
  st.records.emplace_back();
  st.editRecord = static_cast<Integer>(st.records.size()) - 1;
  st.view.insert(st.view.begin() + position, st.editRecord);
  st.positionsValid = false;
  st.current = position;
  // Every cell of the new record empty; the cells the last edit left behind are used again.
  st.edit.resize(fieldDefs_.GetCount());
  for (Cell& cell : st.edit) cell.Clear();
  // An appended record stands after the last one: the dataset is at its end.
  bof_ = false;
  eof_ = append;
  if (!SetState(dsInsert)) return;
  if (onNewRecord_) {
    TLifeMark mark(lifeMarks_);
    auto dropEditRecord = OnFailure([&] {
      if (!mark.IsAlive()) return;
      DropEditRecord();
      if (SetState(dsBrowse)) DataEvent(deDataSetChange, 0);
    });
    onNewRecord_(this);
    if (!mark.IsAlive()) return;
  }
  modified_ = false;
  if (!DataEvent(deDataSetChange, 0) || !Fire(afterInsert_, dnAfterInsert)) return;
  (void)DoAfterScroll();
}

// Takes an unposted inserted record out of the view again.
void TDataSet::DropEditRecord() {
  auto& st = *store_;
  if (state_ == dsInsert && st.editRecord >= 0) {
    Integer pos = st.PositionOf(st.editRecord);
    if (pos >= 0) st.view.erase(st.view.begin() + pos);
    st.records[st.editRecord].removed = true;
    st.positionsValid = false;
    PlaceCursor(st.current);
    bof_ = false;
  }
  st.edit.clear();
  st.editRecord = -1;
}

bool TDataSet::UpdateRecord() {
  CheckEditing();
  return DataEvent(deUpdateRecord, 0);
}

// The control that shows a missing value takes the focus; one that frees the dataset meanwhile
// still gets the error, told by the name it had.
void TDataSet::CheckRequiredFields() {
  for (TField* f : fields_.list_)
    if (f->required_ && !f->readOnly_ && f->fieldKind_ == fkData && f->IsNull()) {
      String name = f->GetDisplayName();
      f->FocusControl();
      DatabaseErrorFmt(DBMsg::FieldRequired, {name});
    }
}

void TDataSet::Post() {
  CheckActive();
  if (state_ != dsEdit && state_ != dsInsert) return;
  if (!DataEvent(deUpdateRecord, 0) || !DataEvent(deCheckBrowseMode, 0) || !Fire(beforePost_, dnBeforePost)) return;
  if (state_ != dsEdit && state_ != dsInsert) return;  // BeforePost may have cancelled
  CheckRequiredFields();
  WithErrorHandler(onPostError_, [&] { CommitEdit(); });
  if (!SetState(dsBrowse) || !DataEvent(deDataSetChange, 0)) return;
  (void)Fire(afterPost_, dnAfterPost);
}

void TDataSet::CommitEdit() {
  auto& st = *store_;
  bool inserting = state_ == dsInsert;
  Integer record = st.editRecord;
  if (holdChanges_) {
    // Held changes reach the database at UpdateBatch: the edit is packed as posted (a new record
    // with room for the key and defaults the database gives it) and its buffer kept for the next.
    StoredRecord& r = st.records[record];
    if (r.status == usUnmodified) {
      st.pending.push_back(record);
      r.status = inserting ? usInserted : usModified;
    }
    st.Store(r.Extra().posted, st.edit, r.status == usInserted);
  } else {
    // The edit stays as it was until the write succeeded.
    std::vector<Cell> values = st.edit;
    InternalPost(record, inserting, values);
    st.Store(st.records[record].values, values);
  }
  st.records[record].calcValid = false;
  st.editRecord = -1;
}

void TDataSet::Cancel() {
  if (state_ != dsEdit && state_ != dsInsert) return;
  if (!DataEvent(deCheckBrowseMode, 0) || !Fire(beforeCancel_, dnBeforeCancel)) return;
  if (state_ != dsEdit && state_ != dsInsert) return;
  Integer record = store_->editRecord;
  DropEditRecord();
  if (record >= 0) store_->records[record].calcValid = false;
  if (!SetState(dsBrowse) || !DataEvent(deDataSetChange, 0)) return;
  (void)Fire(afterCancel_, dnAfterCancel);
}

void TDataSet::Delete() {
  CheckActive();
  if (state_ == dsInsert) {
    Cancel();
    return;
  }
  if (IsEmpty()) DatabaseError(DBMsg::EmptyDataSet);
  CheckCanModify();
  if (!DataEvent(deCheckBrowseMode, 0) || !Fire(beforeDelete_, dnBeforeDelete) || !DoBeforeScroll()) return;
  auto& st = *store_;
  VELMORA_ASSERT(st.current >= 0 && st.current < st.Count());
  Integer record = st.view[st.current];
  WithErrorHandler(onDeleteError_, [&] { InternalDelete(record); });
  StoredRecord& r = st.records[record];
  if (holdChanges_) {
    if (r.status == usInserted)
      r.status = usUnmodified;  // never reached the database
    else {
      if (r.status == usUnmodified) st.pending.push_back(record);
      r.status = usDeleted;
    }
    st.DropPosted(r);
  } else {
    st.Drop(r.values);
  }
  r.removed = true;
  st.edit.clear();
  st.editRecord = -1;
  st.view.erase(st.view.begin() + st.current);
  st.positionsValid = false;
  Integer pos = st.current;
  PlaceCursor(pos);
  eof_ = pos >= st.Count();
  bof_ = st.Count() == 0;
  if (!SetState(dsBrowse) || !DataEvent(deDataSetChange, 0) || !Fire(afterDelete_, dnAfterDelete)) return;
  (void)DoAfterScroll();
}

bool TDataSet::CheckBrowseMode() {
  CheckActive();
  if (!DataEvent(deCheckBrowseMode, 0)) return false;
  if (state_ != dsEdit && state_ != dsInsert) return true;
  if (!UpdateRecord()) return false;
  return CallOut([&] {
    if (modified_)
      Post();
    else
      Cancel();
  });
}

// A field's OnChange may free the dataset and its fields: the clearing ends there.
void TDataSet::ClearFields() {
  CheckEditing();
  for (size_t i = 0; i < fields_.list_.size(); ++i) {
    TField* f = fields_.list_[i];
    if (f->fieldKind_ == fkData && !f->readOnly_ && !CallOut([&] { f->Clear(); })) return;
  }
}

Integer TDataSet::PositionOfKey(Int64 key) const {
  for (Integer p = 0; p < store_->Count(); ++p)
    if (store_->records[store_->view[p]].key == key) return p;
  return -1;
}

Integer TDataSet::PositionOfRecord(Integer record) const { return store_->PositionOf(record); }
Integer TDataSet::RecordAtPosition(Integer position) const { return store_->view.at(position); }

void TDataSet::Refresh() {
  if (!CheckBrowseMode()) return;
  if (!GetPendingRecords().empty()) DatabaseError(DBMsg::PendingChanges);
  if (!Fire(beforeRefresh_, dnBeforeRefresh)) return;
  Integer oldPos = store_->current;
  Int64 key = oldPos >= 0 ? store_->records[store_->view[oldPos]].key : 0;
  *store_ = TDataSetStore();
  ++generation_;
  fieldDefs_.Clear();
  InternalOpen();
  BindFields();
  RebuildView();
  Integer pos = PositionOfKey(key);
  PlaceCursor(pos >= 0 ? pos : oldPos);
  if (!DataEvent(deDataSetChange, 0)) return;
  (void)Fire(afterRefresh_, dnAfterRefresh);
}

// ---- field values -------------------------------------------------------------------------------

void TDataSet::ShowRecordAt(Integer Position) {
  CheckActive();
  if (Position >= GetRecordCount()) DatabaseError("Record index out of range");
  activeOverride_ = -1;
  if (Position >= 0 && Position != GetRecNo() - 1) activeOverride_ = RecordAtPosition(Position);
}

Integer TDataSet::GetActiveRecordIndex() const {
  if (activeOverride_ >= 0) return activeOverride_;
  const auto& st = *store_;
  return st.current >= 0 && st.current < st.Count() ? st.view[st.current] : -1;
}

CellView TDataSet::GetFieldCell(const TField* field) const {
  auto& st = *store_;
  Integer record = GetActiveRecordIndex();
  if (record < 0) return {};
  if (field->calcSlot_ >= 0) {
    StoredRecord& r = st.records[record];
    if (!r.calcValid && state_ != dsCalcFields) const_cast<TDataSet*>(this)->CalculateFields(record);
    return !r.extra || r.extra->calc.empty() ? CellView{} : CellView::Of(r.extra->calc[field->calcSlot_]);
  }
  if (field->fieldNo_ <= 0) return {};
  if (record == st.editRecord) return CellView::Of(st.edit[field->fieldNo_ - 1]);
  return st.records[record].Current().Get(field->fieldNo_ - 1);
}

// A handler that frees the dataset leaves no value to read: the reading ends with Abort.
void TDataSet::CalculateFields(Integer record) {
  if (calcCount_ == 0) return;
  StoredRecord& r = store_->records[record];
  r.Extra().calc.assign(calcCount_, Cell());
  r.calcValid = true;
  TLifeMark mark(lifeMarks_);
  auto show = ShowForScope(mark, record, dsCalcFields);
  for (TField* f : fields_.list_) {
    if (f->fieldKind_ != fkLookup || !f->lookupDataSet_ || !f->lookupDataSet_->GetActive()) continue;
    Variant key = GetFieldValues(f->GetKeyFields());
    Variant v = f->lookupDataSet_->Lookup(f->GetLookupKeyFields(), key, f->GetLookupResultField());
    store_->records[record].extra->calc[f->calcSlot_] = sqlengine::CellFromVariant(v);
  }
  if (!Fire(onCalcFields_)) Abort();
}

void TDataSet::WriteFieldCell(TField* field, const CellView& value) {
  auto& st = *store_;
  if (field->calcSlot_ >= 0) {
    // A lookup field of the record being edited shows a written text until its keys are looked up
    // again: who steps the keys through the lookup records writes the result they lead to.
    const bool editedLookup = field->fieldKind_ == fkLookup && (state_ == dsEdit || state_ == dsInsert);
    if (state_ != dsCalcFields && !editedLookup) DatabaseErrorFmt(DBMsg::FieldReadOnly, {field->GetDisplayName()});
    value.AssignTo(st.records[GetActiveRecordIndex()].Extra().calc[field->calcSlot_]);
    if (editedLookup) DataEvent(deFieldChange, reinterpret_cast<NativeInt>(field));
    return;
  }
  if (state_ != dsEdit && state_ != dsInsert) {
    CheckActive();
    DatabaseError(DBMsg::NotEditing);
  }
  if (field->readOnly_) DatabaseErrorFmt(DBMsg::FieldReadOnly, {field->GetDisplayName()});
  if (field->fieldNo_ <= 0) DatabaseErrorFmt(DBMsg::FieldNotFound, {field->GetFieldName()});
  Integer record = st.editRecord;
  if (GetActiveRecordIndex() != record) DatabaseError(DBMsg::NotEditing);
  Integer column = field->fieldNo_ - 1;
  Cell& slot = st.edit[column];
  if (!field->onValidate_) {
    value.AssignTo(slot);
  } else {
    // The old value goes back if the field refuses the new one.
    TLifeMark mark(lifeMarks_);
    Cell old = std::move(slot);
    value.AssignTo(slot);
    auto putOldBack = OnFailure([&] {
      if (mark.IsAlive() && st.editRecord == record) st.edit[column] = std::move(old);
    });
    field->Validate();
    if (!mark.IsAlive()) return;
  }
  modified_ = true;
  if (field->onChange_ && !CallOut([&] { field->onChange_(field); })) return;
  // The handler may have posted or cancelled; calculated values follow the record being edited.
  if (calcCount_ > 0 && autoCalcFields_ && st.editRecord >= 0) CalculateFields(st.editRecord);
  DataEvent(deFieldChange, reinterpret_cast<NativeInt>(field));
}

void TDataSet::GetFieldList(std::vector<TField*>& list, const String& fieldNames) const {
  list.clear();
  for (const String& name : SplitFieldNames(fieldNames)) list.push_back(FieldByName(name));
}

void TDataSet::GetFieldNames(std::vector<String>& names) const {
  if (fields_.GetCount() > 0) return fields_.GetFieldNames(names);
  names.clear();
  for (Integer i = 0; i < fieldDefs_.GetCount(); ++i) names.push_back(fieldDefs_[i].Name);
}

Variant TDataSet::GetFieldValues(const String& fieldNames) const {
  std::vector<TField*> list;
  GetFieldList(list, fieldNames);
  if (list.size() == 1) return list[0]->GetAsVariant();
  Variant out = VarArrayCreate({0, static_cast<Integer>(list.size()) - 1}, varVariant);
  for (size_t i = 0; i < list.size(); ++i) out.PutElement({static_cast<Integer>(i)}, list[i]->GetAsVariant());
  return out;
}

void TDataSet::SetFieldValues(const String& fieldNames, const Variant& value) {
  std::vector<TField*> list;
  GetFieldList(list, fieldNames);
  if (list.size() == 1) return list[0]->SetAsVariant(value);
  for (size_t i = 0; i < list.size(); ++i)
    if (!CallOut([&] { list[i]->SetAsVariant(value[static_cast<Integer>(i)]); })) return;  // freed by OnChange
}

// ---- searching ----------------------------------------------------------------------------------

namespace {

bool TextMatches(std::string_view have, const String& want, TLocateOptions options) {
  if (options.Contains(loPartialKey)) have = have.substr(0, std::min(have.size(), want.size()));
  if (!options.Contains(loCaseInsensitive)) return have == want;
  return AnsiSameText(String(have), want);
}

}  // namespace

Integer TDataSet::FindPosition(const std::vector<TField*>& fields, const Variant& values, TLocateOptions options,
                               Integer from) {
  std::vector<Variant> wanted;
  if (fields.size() == 1)
    wanted.push_back(VarIsArray(values) ? values[VarArrayLowBound(values, 1)] : values);
  else {
    if (!VarIsArray(values)) DatabaseError("Locate needs one value per field");
    Integer low = VarArrayLowBound(values, 1);
    if (VarArrayHighBound(values, 1) - low + 1 < static_cast<Integer>(fields.size()))
      DatabaseError("Locate needs one value per field");
    for (size_t i = 0; i < fields.size(); ++i) wanted.push_back(values[low + static_cast<Integer>(i)]);
  }
  std::vector<String> wantedText(wanted.size());
  for (size_t i = 0; i < wanted.size(); ++i)
    if (VarIsStr(wanted[i])) wantedText[i] = VarToStr(wanted[i]);
  auto matches = [&](size_t i) {
    const Variant& want = wanted[i];
    CellView have = GetFieldCell(fields[i]);
    if (VarIsNull(want) || VarIsEmpty(want)) return have.IsNull();
    if (have.IsNull()) return false;
    if (VarIsStr(want)) {
      if (have.kind == CellKind::Text) return TextMatches(have.s, wantedText[i], options);
      return TextMatches(fields[i]->GetAsString(), wantedText[i], options);
    }
    // A flag goes by the field's own reading below: true as a number is -1, a stored flag 1.
    const bool number = VarType(want) != varBoolean;
    if (have.kind == CellKind::Int && number && VarIsOrdinal(want)) return have.i == want.AsInt64();
    if (have.kind == CellKind::Real && number && (VarIsNumeric(want) || VarType(want) == varDate))
      return have.d == want.AsDouble();
    try {
      return VarSameValue(fields[i]->GetAsVariant(), want);
    } catch (const EVariantError&) {
      return false;
    }
  };
  TLifeMark mark(lifeMarks_);  // a calculation on the way may free the dataset
  for (Integer pos = from; pos < store_->Count(); ++pos) {
    auto show = ShowForScope(mark, store_->view[pos], state_);
    bool all = true;
    for (size_t i = 0; all && i < fields.size(); ++i) all = matches(i);
    if (all) return pos;
  }
  return -1;
}

// A dataset freed by a handler on the way answers true: it found the record before it went.
bool TDataSet::Locate(const String& keyFields, const Variant& keyValues, TLocateOptions options) {
  if (!CheckBrowseMode()) return false;
  std::vector<TField*> fields;
  GetFieldList(fields, keyFields);
  Integer pos = FindPosition(fields, keyValues, options, 0);
  if (pos < 0) return false;
  if (!DoBeforeScroll() || (pos != store_->current && !MoveTo(pos, false))) return true;
  bof_ = eof_ = false;
  (void)DoAfterScroll();
  return true;
}

Variant TDataSet::Lookup(const String& keyFields, const Variant& keyValues, const String& resultFields) {
  CheckActive();
  std::vector<TField*> fields;
  GetFieldList(fields, keyFields);
  Integer pos = FindPosition(fields, keyValues, {}, 0);
  if (pos < 0) return Null();
  TLifeMark mark(lifeMarks_);
  auto show = ShowForScope(mark, store_->view[pos], state_);
  return GetFieldValues(resultFields);
}

// ---- notifications ------------------------------------------------------------------------------

bool TDataSet::SendDataEvent(TDataEvent event, NativeInt info) {
  if (disableCount_ > 0) {
    bool passes = event == deUpdateRecord || event == deCheckBrowseMode || event == deFocusControl ||
                  (event == deUpdateState && state_ == dsInactive);
    if (!passes) return true;
    if (event == deUpdateState) disableState_ = state_;
  }
  return dataSources_.IsEmpty() || NotifySources(event, info);
}

bool TDataSet::NotifySources(TDataEvent event, NativeInt info) {
  return dataSources_.ForEach([&](TDataSource* ds) { ds->DataEvent(event, info); });
}

void TDataSet::DisableControls() {
  if (disableCount_++ == 0) {
    disableState_ = state_;
    NotifySources(deDisabledStateChange, 0);
  }
}

void TDataSet::EnableControls() {
  if (disableCount_ == 0 || --disableCount_ > 0) return;
  if (!NotifySources(deDisabledStateChange, 1)) return;
  if (disableState_ != state_ && !NotifySources(deUpdateState, 0)) return;
  if (disableState_ != dsInactive && state_ != dsInactive) NotifySources(deDataSetChange, 0);
}
