#include "grid/base/DBCtrlsWubDataLink.h"

#include <algorithm>
#include <vector>

#include "grid/base/ToolCtrlsWub.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/DBCtrls.h"

VCL_IMPLEMENT_CLASS(TFieldDataLinkWub)

TFieldDataLinkWub::TFieldDataLinkWub() { SetVisualControl(true); }

bool TFieldDataLinkWub::StartEditing() {
  if (unbound_) {
    if (!inEditState_ && !GetReadOnly()) {
      inEditState_ = true;
      valueModified_ = false;
      Fire(onEditingChanged_);
    }
  } else if (CanModifyValue()) {
    Edit();
  }
  return inEditState_;
}

bool TFieldDataLinkWub::IsLinkActive() const { return unbound_ || (GetActive() && !linkedFields_.empty()); }

bool TFieldDataLinkWub::CanModifyValue() const {
  if (unbound_) return true;
  TField* f = GetLinkedField();
  return f && f->CanModify();
}

void TFieldDataLinkWub::AssignDataSource(TDataSource* Source) {
  if (Source == GetDataSource()) return;
  SetDataSource(Source);
  RefreshUnbound();
}

void TFieldDataLinkWub::SetDataFieldName(const String& Value) {
  if (Value == dataFieldName_) return;
  dataFieldName_ = Value;
  RebuildFieldList();
  RefreshUnbound();
}

void TFieldDataLinkWub::WriteText(const String& Text) {
  if (unbound_) {
    unboundValue_ = Variant(Text);
    RecordChanged(nullptr);
    return;
  }
  TField* f = GetLinkedField();
  if (!f) return;
  if (dynamic_cast<TMemoField*>(f))
    f->SetAsString(Text);
  else
    f->SetText(Text);
}

void TFieldDataLinkWub::WriteValue(const Variant& Value) {
  if (unbound_) {
    unboundValue_ = Value;
    RecordChanged(nullptr);
    return;
  }
  if (linkedFields_.size() > 1) {
    WriteEachField(Value);
  } else if (linkedFields_.size() == 1) {
    linkedFields_.front()->SetValue(Value);
  }
}

// All or nothing: when a field refuses its element, the fields written before it get their values
// back and the field's error goes on. The owner is not told of each field in between, so that a
// refused value stays shown and modified, as when a single field refuses it.
void TFieldDataLinkWub::WriteEachField(const Variant& Value) {
  bool isNull = SameVariantValues(Value, Null());
  if (!isNull) CheckCoversFields(Value);
  {
    auto quiet = RaiseFlag(writingFields_);
    std::vector<Variant> before;
    auto giveBack = OnFailure([&] {
      for (size_t i = 0; i < before.size(); ++i) linkedFields_[i]->SetValue(before[i]);
    });
    for (TField* f : linkedFields_) {
      Variant old = f->GetValue();
      f->SetValue(isNull ? Null() : Value[Integer(before.size())]);
      before.push_back(old);
    }
  }
  RecordChanged(nullptr);
}

// Checked before the first field is written: a value that gives some field no element would
// otherwise leave the record half written.
void TFieldDataLinkWub::CheckCoversFields(const Variant& Value) const {
  Integer count = GetLinkedFieldCount();
  if (VarArrayDimCount(Value) == 1 && VarArrayLowBound(Value, 1) <= 0 && VarArrayHighBound(Value, 1) >= count - 1)
    return;
  DatabaseError("Fields '" + dataFieldName_ + "' need an array of " + IntToStr(count) + " values indexed from 0");
}

TField* TFieldDataLinkWub::LinkedFieldAt(Integer Index) const {
  if (Index < 0 || Index >= GetLinkedFieldCount()) return nullptr;
  return linkedFields_[size_t(Index)];
}

bool TFieldDataLinkWub::ContainsField(TField* Field) const {
  return Field && std::find(linkedFields_.begin(), linkedFields_.end(), Field) != linkedFields_.end();
}

void TFieldDataLinkWub::RecordChanged(TField* Field) {
  if (writingFields_ || (Field && !ContainsField(Field))) return;
  Fire(onRecordChanged_);
  valueModified_ = false;
}

void TFieldDataLinkWub::EditingChanged() { SetInEditState(GetEditing() && CanModifyValue()); }

void TFieldDataLinkWub::SetInEditState(bool Value) {
  if (Value == inEditState_) return;
  inEditState_ = Value;
  valueModified_ = false;
  Fire(onEditingChanged_);
}

void TFieldDataLinkWub::UpdateData() {
  if (unbound_) {
    if (valueModified_) Fire(onUpdateData_);
    inEditState_ = false;
    valueModified_ = false;
    return;
  }
  if (!valueModified_) return;
  if (GetLinkedField()) Fire(onUpdateData_);
  valueModified_ = false;
}

void TFieldDataLinkWub::ActiveChanged() {
  RebuildFieldList();
  Fire(onActiveChanged_);
}

void TFieldDataLinkWub::LayoutChanged() { RebuildFieldList(); }

void TFieldDataLinkWub::DataEvent(TDataEvent Event, NativeInt Info) {
  TDataLink::DataEvent(Event, Info);
  if (Event != deDisabledStateChange) return;
  if (Info != 0)
    RebuildFieldList();
  else
    linkedFields_.clear();
}

void TFieldDataLinkWub::FocusControl(TField*& Field) {
  auto* control = dynamic_cast<TWinControl*>(ownerControl_);
  if (!ContainsField(Field) || !control || !control->CanFocus()) return;
  Field = nullptr;
  control->SetFocus();
}

void TFieldDataLinkWub::RebuildFieldList() {
  TFieldsArrWub list;
  TDataSet* ds = GetDataSet();
  if (GetActive() && ds && !dataFieldName_.empty()) {
    if (allowFieldList_) {
      if (ownerControl_)
        CollectFieldsByNames(&list, ds, ownerControl_, dataFieldName_);
      else
        ds->GetFieldList(list, dataFieldName_);
    } else {
      list.push_back(ownerControl_ ? GetFieldProperty(ds, ownerControl_, dataFieldName_)
                                   : ds->FieldByName(dataFieldName_));
    }
  }
  ApplyFieldList(list);
}

void TFieldDataLinkWub::ApplyFieldList(const TFieldsArrWub& List) {
  linkedFields_ = List;
  EditingChanged();
  RecordChanged(nullptr);
  UpdateReadingOrder();
}

void TFieldDataLinkWub::UpdateReadingOrder() {
  auto* control = dynamic_cast<TWinControl*>(ownerControl_);
  if (!control || !control->IsRightToLeft() || !control->HandleAllocated()) return;
  bool rightNow = (GetWindowLong(control->GetHandle(), GWL_EXSTYLE) & WS_EX_RIGHT) != 0;
  if (rightNow != DBUseRightToLeftAlignment(control, GetLinkedField())) control->Perform(CM_RECREATEWND, 0, 0);
}

bool ExecuteDataSourceAction(TDataSource* Source, TBasicAction* Action) {
  if (!Source || !Action->HandlesTarget(Source)) return false;
  Action->ExecuteTarget(Source);
  return true;
}

bool UpdateDataSourceAction(TDataSource* Source, TBasicAction* Action) {
  if (!Source || !Action->HandlesTarget(Source)) return false;
  Action->UpdateTarget(Source);
  return true;
}

bool TFieldDataLinkWub::ComputeUnbound() const { return !GetDataSource() && dataFieldName_.empty(); }

void TFieldDataLinkWub::RefreshUnbound() {
  bool u = ComputeUnbound();
  if (u == unbound_) return;
  unbound_ = u;
  unboundValue_ = Null();
  LayoutChanged();
  if (unbound_) RecordChanged(nullptr);
}
