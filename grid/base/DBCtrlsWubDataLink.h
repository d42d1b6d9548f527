#pragma once
// The link between one data-aware editor and its field, or several fields, of the dataset behind a
// data source. With neither a data source nor a field name the link is unbound and keeps a value of
// its own, so that an editor placed without data works like a plain input control with the same
// showing, posting and read-only rules.
//
// The link turns the dataset's notifications into four handlers of its owner (record changed,
// editing changed, update data, active changed) and writes text or values into the fields or its
// own value. It never changes the owner's ReadOnly: showing and posting are separate steps that
// the owner drives.

#include "grid/base/ToolCtrlsWubData.h"
#include "platform/data/DB.h"
#include "platform/vcl/ActnList.h"

// A dataset action (first, next, post ...) run on, or updated from, Source when it handles Source
// as its target; true when it did (false without a source).
bool ExecuteDataSourceAction(TDataSource* Source, TBasicAction* Action);
bool UpdateDataSourceAction(TDataSource* Source, TBasicAction* Action);

class TFieldDataLinkWub : public TDataLink {
  VCL_DECLARE_CLASS(TFieldDataLinkWub, TDataLink)
public:
  TFieldDataLinkWub();

  // The owner's editor (not owned): names it in field errors, takes the focus for FocusControl.
  TComponent* GetOwnerControl() const { return ownerControl_; }
  void SetOwnerControl(TComponent* Value) { ownerControl_ = Value; }
  // The owner's handlers of the dataset's notifications.
  TNotifyEvent GetOnRecordChanged() const { return onRecordChanged_; }
  void SetOnRecordChanged(const TNotifyEvent& Value) { onRecordChanged_ = Value; }
  TNotifyEvent GetOnEditingChanged() const { return onEditingChanged_; }
  void SetOnEditingChanged(const TNotifyEvent& Value) { onEditingChanged_ = Value; }
  TNotifyEvent GetOnUpdateData() const { return onUpdateData_; }
  void SetOnUpdateData(const TNotifyEvent& Value) { onUpdateData_ = Value; }
  TNotifyEvent GetOnActiveChanged() const { return onActiveChanged_; }
  void SetOnActiveChanged(const TNotifyEvent& Value) { onActiveChanged_ = Value; }
  // One field name, or a ';'-separated list when set (before DataFieldName is given).
  bool GetAllowFieldList() const { return allowFieldList_; }
  void SetAllowFieldList(bool Value) { allowFieldList_ = Value; }

  bool GetUnbound() const { return unbound_; }
  bool GetInEditState() const { return inEditState_; }
  bool GetValueModified() const { return valueModified_; }
  const Variant& GetUnboundValue() const { return unboundValue_; }
  const String& GetDataFieldName() const { return dataFieldName_; }

  // Enters edit state: an unbound link directly (unless read-only), a bound one by putting the
  // dataset into edit state when the field can change. Answers whether the link is editing now.
  bool StartEditing();
  bool IsLinkActive() const;
  bool CanModifyValue() const;
  void MarkModified() { valueModified_ = true; }
  void AssignDataSource(TDataSource* Source);
  void SetDataFieldName(const String& Value);
  // Writes text: into the own value when unbound, else into the first field (a memo field's
  // whole text, any other field's edit text, with its conversion and validation).
  void WriteText(const String& Text);
  // Writes a value: into the own value when unbound; with several fields Null clears all and an
  // array gives element i to field i (any other value, or an array without an element for every
  // field, raises EDatabaseError with no field written); with one field the field's value.
  void WriteValue(const Variant& Value);
  TField* GetLinkedField() const { return linkedFields_.empty() ? nullptr : linkedFields_.front(); }
  Integer GetLinkedFieldCount() const { return Integer(linkedFields_.size()); }
  TField* LinkedFieldAt(Integer Index) const;
  bool ContainsField(TField* Field) const;
  // The owner shows the value again, forgetting what was typed.
  void Reload() { RecordChanged(nullptr); }
  // Bound or unbound again after the data source or the field name changed behind the link's back
  // (an owner that points the inherited DataSource itself calls this afterwards).
  void RefreshUnbound();
  // Dataset actions (first, next, post ...) run on or update from the link's data source when
  // they handle it as their target; true when they did.
  bool ExecuteAction(TBasicAction* Action) { return ExecuteDataSourceAction(GetDataSource(), Action); }
  bool UpdateAction(TBasicAction* Action) { return UpdateDataSourceAction(GetDataSource(), Action); }

protected:
  void ActiveChanged() override;
  void DataEvent(TDataEvent Event, NativeInt Info) override;
  void EditingChanged() override;
  void FocusControl(TField*& Field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;
  virtual void RebuildFieldList();
  virtual bool ComputeUnbound() const;

  void SetInEditState(bool Value);
  void ApplyFieldList(const TFieldsArrWub& List);
  void UpdateReadingOrder();
  void CheckCoversFields(const Variant& Value) const;
  void WriteEachField(const Variant& Value);

private:
  TComponent* ownerControl_ = nullptr;
  TNotifyEvent onRecordChanged_, onEditingChanged_, onUpdateData_, onActiveChanged_;
  bool allowFieldList_ = false;
  void Fire(const TNotifyEvent& Handler) {
    if (Handler) Handler(this);
  }
  TFieldsArrWub linkedFields_;
  String dataFieldName_;
  bool unbound_ = true, inEditState_ = false, valueModified_ = false;
  bool writingFields_ = false;  // the owner hears of the fields once all are written
  Variant unboundValue_ = Null();
};
