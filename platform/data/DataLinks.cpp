// TDataSource and TDataLink: how a dataset's notifications reach the controls bound to it, and
// the master/detail link built on them.

#include <algorithm>

#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/data/DB.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TDataSource)
VCL_IMPLEMENT_CLASS(TDataLink)

// ---- TDataSource --------------------------------------------------------------------------------

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
  Destroying();  // also when not made by new: the links let go even of a fixed source
  links_.ForEach([](TDataLink* link) { link->SetDataSource(nullptr); });
  SetDataSet(nullptr);
}

void TDataSource::DescribePublished(TPublishedInfo& P) {
  P.Property("AutoEdit", &TDataSource::GetAutoEdit, &TDataSource::SetAutoEdit).Default(true);
  P.Property("DataSet", &TDataSource::GetDataSet, &TDataSource::SetDataSet);
  P.Property("Enabled", &TDataSource::GetEnabled, &TDataSource::SetEnabled).Default(true);
  P.Event("OnDataChange", &TDataSource::GetOnDataChange, &TDataSource::SetOnDataChange);
  P.Event("OnStateChange", &TDataSource::GetOnStateChange, &TDataSource::SetOnStateChange);
  P.Event("OnUpdateData", &TDataSource::GetOnUpdateData, &TDataSource::SetOnUpdateData);
}

bool TDataSource::IsLinkedTo(TDataSet* dataSet) const {
  for (const TDataSource* s = this; s && s->dataSet_;) {
    if (s->dataSet_ == dataSet) return true;
    TDataSource* master = s->dataSet_->GetLinkedSource();
    if (master == s) break;
    s = master;
  }
  return false;
}

void TDataSource::SetDataSet(TDataSet* Value) {
  if (Value == dataSet_) return;
  // A dataset whose masters lead back to this source would notify itself for ever.
  TDataSource* master = Value ? Value->GetLinkedSource() : nullptr;
  for (int depth = 0; master && depth < 64; ++depth) {
    if (master == this) DatabaseError(DBMsg::CircularDataLink);
    master = master->dataSet_ ? master->dataSet_->GetLinkedSource() : nullptr;
  }
  if (dataSet_) {
    dataSet_->dataSources_.Remove(this);
    dataSet_->RemoveFreeNotification(this);
    // The links let go of the old dataset before they take the new one: a link that follows
    // its dataset (hooking its events, say) hears it go even when another open one comes.
    dataSet_ = nullptr;
    if (!DataEvent(deUpdateState, 0)) return;
  }
  dataSet_ = Value;
  if (Value) {
    Value->dataSources_.Add(this);
    Value->FreeNotification(this);
  }
  if (!DataEvent(deUpdateState, 0)) return;
  if (dataSet_ && dataSet_->GetActive()) NotifyLinks(deDataSetChange, 0);
}

void TDataSource::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  DataEvent(deUpdateState, 0);
}

TDataSetState TDataSource::GetState() const { return dataSet_ && enabled_ ? dataSet_->GetState() : dsInactive; }

void TDataSource::Edit() {
  if (autoEdit_ && GetState() == dsBrowse) dataSet_->Edit();
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == dataSet_) {
    dataSet_ = nullptr;
    DataEvent(deUpdateState, 0);
  }
}

bool TDataSource::NotifyLinks(TDataEvent event, NativeInt info) {
  return links_.ForEach([&](TDataLink* link) { link->DataEvent(event, info); });
}

// A link told, or a handler told of a new state, may free the source (a form dropping it): the
// event ends there, and the answer is false so that the source's own caller does not go on.
bool TDataSource::DataEvent(TDataEvent event, NativeInt info) {
  if (event == deUpdateState) {
    if (!NotifyLinks(event, info)) return false;
    TDataSetState now = GetState(), before = lastState_;
    if (now == before) return true;
    lastState_ = now;
    if (GetComponentState().Contains(csDestroying)) return true;  // its handlers' owners may be gone
    TComponentLife life(this);
    if (onStateChange_) onStateChange_(this);
    if (life.IsAlive() && before == dsInactive && onDataChange_) onDataChange_(this, nullptr);
    return life.IsAlive();
  }
  if (!enabled_) return true;
  if (!NotifyLinks(event, info)) return false;
  switch (event) {
    case deFieldChange:
      if (onDataChange_) onDataChange_(this, reinterpret_cast<TField*>(info));
      break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
      if (onDataChange_) onDataChange_(this, nullptr);
      break;
    case deUpdateRecord: onUpdateData_(this); break;
    default: break;
  }
  return true;
}

// ---- TDataLink ----------------------------------------------------------------------------------

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
  if (dataSource_) dataSource_->links_.Remove(this);
}

void TDataLink::SetDataSource(TDataSource* Value) {
  if (Value == dataSource_) return;
  // A fixed source holds the link only while it exists: one being destroyed is let go of.
  if (dataSourceFixed_ && !(dataSource_ && dataSource_->GetComponentState().Contains(csDestroying)))
    DatabaseError("Operation not allowed in a DBCtrlGrid");
  if (dataSource_) dataSource_->links_.Remove(this);
  dataSource_ = Value;
  if (Value) Value->links_.Add(this);
  UpdateState();
}

TDataSet* TDataLink::GetDataSet() const { return dataSource_ ? dataSource_->GetDataSet() : nullptr; }

void TDataLink::SetReadOnly(bool Value) {
  if (readOnly_ == Value) return;
  readOnly_ = Value;
  UpdateState();
}

// ActiveChanged may free the link (a control's handler closing the form it sits on as it goes
// active): nothing of it is touched after that.
void TDataLink::UpdateState() {
  TDataSet* ds = GetDataSet();
  bool active = dataSource_ && dataSource_->GetEnabled() && ds && ds->GetActive();
  if (active != active_) {
    active_ = active;
    if (active) {
      firstPosition_ = 0;
      UpdateWindow();
    }
    TLifeMarks::TMark mark(lifeMarks_);
    ActiveChanged();
    if (!mark.IsAlive()) return;
  }
  TDataSetState state = active_ ? ds->GetState() : dsInactive;
  bool editing = active_ && (state == dsEdit || state == dsInsert) && !readOnly_;
  if (editing != editing_) {
    editing_ = editing;
    EditingChanged();
  }
}

void TDataLink::SetBufferCount(Integer Value) {
  if (Value < 1) Value = 1;
  bufferCount_ = Value;
  if (active_) UpdateWindow();
}

Integer TDataLink::UpdateWindow() {
  TDataSet* ds = GetDataSet();
  Integer old = firstPosition_;
  Integer count = ds->GetActive() ? ds->GetRecordCount() : 0;
  Integer current = std::max(0, CurrentPosition(ds));
  if (current < firstPosition_) firstPosition_ = current;
  if (current >= firstPosition_ + bufferCount_) firstPosition_ = current - bufferCount_ + 1;
  firstPosition_ = std::clamp(firstPosition_, 0, std::max(0, count - bufferCount_));
  if (current < firstPosition_) firstPosition_ = current;
  return firstPosition_ - old;
}

Integer TDataLink::GetActiveRecord() const {
  if (!active_) return 0;
  TDataSet* ds = GetDataSet();
  return std::max(0, ds->GetRecNo() - 1 - firstPosition_);
}

void TDataLink::SetActiveRecord(Integer Value) {
  if (!active_) return;
  TDataSet* ds = GetDataSet();
  Integer position = firstPosition_ + Value;
  if (Value < 0 || position >= ds->GetRecordCount()) DatabaseError("Record window index out of range");
  ds->activeOverride_ = position == CurrentPosition(ds) ? -1 : ds->RecordAtPosition(position);
}

// The dataset's current record's place, whatever window record its fields show.
Integer TDataLink::CurrentPosition(TDataSet* DataSet) {
  Integer shown = DataSet->activeOverride_;
  DataSet->activeOverride_ = -1;
  Integer position = DataSet->GetRecNo() - 1;
  DataSet->activeOverride_ = shown;
  return position;
}

Integer TDataLink::GetRecordCount() const {
  if (!active_) return 0;
  return std::min(bufferCount_, GetDataSet()->GetRecordCount() - firstPosition_);
}

// The dataset's handlers may free the link as it starts editing (BeforeEdit closing the form the
// control sits on): the answer is then false, and nothing of the link is touched any more.
bool TDataLink::Edit() {
  TLifeMarks::TMark mark(lifeMarks_);
  if (!readOnly_ && dataSource_) dataSource_->Edit();
  return mark.IsAlive() && editing_;
}

// The link's UpdateData may free it (a control's handler closing the form it sits on): the answer
// is then false, and nothing of the link is touched any more.
bool TDataLink::UpdateRecord() {
  TLifeMarks::TMark mark(lifeMarks_);
  updating_ = true;
  auto endUpdating = Finally([&] {
    if (mark.IsAlive()) updating_ = false;
  });
  UpdateData();
  return mark.IsAlive();
}

Integer TDataLink::MoveBy(Integer distance) { return GetDataSet()->MoveBy(distance); }

void TDataLink::DataEvent(TDataEvent event, NativeInt info) {
  if (event == deUpdateState) return UpdateState();
  if (!active_) return;
  switch (event) {
    case deFieldChange:
    case deRecordChange:
      if (!updating_) RecordChanged(reinterpret_cast<TField*>(info));
      break;
    case deDataSetChange:
      UpdateWindow();
      DataSetChanged();
      break;
    case deDataSetScroll: DataSetScrolled(UpdateWindow()); break;
    case deLayoutChange:
      UpdateWindow();
      LayoutChanged();
      break;
    case deUpdateRecord: UpdateRecord(); break;
    case deCheckBrowseMode: CheckBrowseMode(); break;
    case deFocusControl: FocusControl(*reinterpret_cast<TField**>(info)); break;
    default: break;
  }
}

// ---- master/detail ------------------------------------------------------------------------------

namespace {
class TMasterDataLink : public TDataLink {
public:
  explicit TMasterDataLink(TDataSet* detail) : detail_(detail) {}

protected:
  void ActiveChanged() override { Changed(); }
  void RecordChanged(TField* field) override {
    if (!field || IsMasterField(field)) Changed();
  }

private:
  bool IsMasterField(TField* field) const {
    for (const String& name : SplitFieldNames(detail_->GetMasterFields()))
      if (AnsiSameText(name, field->GetFieldName())) return true;
    return false;
  }
  void Changed() {
    if (detail_->GetActive() && detail_->GetState() == dsBrowse) detail_->Resync();
  }
  TDataSet* detail_;
};
}  // namespace

TDataSource* TDataSet::GetMasterSource() const { return masterLink_ ? masterLink_->GetDataSource() : nullptr; }

void TDataSet::SetMasterSource(TDataSource* Value) {
  if (Value == GetMasterSource()) return;
  if (Value && Value->IsLinkedTo(this)) DatabaseError(DBMsg::CircularDataLink);
  if (auto* old = GetMasterSource()) old->RemoveFreeNotification(this);
  delete masterLink_;
  masterLink_ = nullptr;
  if (Value) {
    masterLink_ = new TMasterDataLink(this);
    masterLink_->SetDataSource(Value);
    Value->FreeNotification(this);
  }
  if (GetActive() && state_ == dsBrowse) Resync();
}
