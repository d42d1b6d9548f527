#pragma once
// What every data-aware control has in common, whichever control it is built on: a data link it
// owns, the DataSource property that points the link at a source, forgetting the source when the
// source goes away, letting go of it before the control is destroyed, and answering
// CM_GETDATALINK with the link.
//
//   class TDBThing : public TDataLinkControl<TCustomThing, TThingDataLink> {
//     VCL_DECLARE_CLASS(TDBThing, TCustomThing)
//     explicit TDBThing(TComponent* AOwner)
//         : TDataLinkControl(AOwner, std::make_unique<TThingDataLink>(this)) {}
//     static void DescribeMessages(TMessageMapBuilder<TDBThing>& M) {
//       M.On<&TDBThing::CMGetDataLink>(CM_GETDATALINK);
//     }
//   };
//
// TFieldDataControl (DBCtrls.h) adds the field's properties over a TFieldDataLink.

#include <memory>

#include "platform/data/DB.h"
#include "platform/vcl/Controls.h"

template <class Base, class Link>
class TDataLinkControl : public Base {
public:
  TDataSource* GetDataSource() const { return dataLink_->GetDataSource(); }
  // Points the link at Value and asks to hear when Value goes away. A link whose source is fixed
  // (by a control that replicates this one per record) refuses the change before anything changed;
  // while the control is read from a form the stored source is passed over instead, so that the
  // fixed one stays and reading goes on.
  void SetDataSource(TDataSource* Value) {
    if (dataLink_->GetDataSourceFixed() && this->GetComponentState().Contains(csLoading)) return;
    TDataSource* old = GetDataSource();
    if (Value == old) return;
    dataLink_->SetDataSource(Value);
    if (old) old->RemoveFreeNotification(this);
    if (Value) Value->FreeNotification(this);
    DataSourceChanged();
  }
  Link* GetDataLink() const { return dataLink_.get(); }

protected:
  TDataLinkControl(TComponent* AOwner, std::unique_ptr<Link> ALink) : Base(AOwner), dataLink_(std::move(ALink)) {}

  // After the link has been pointed at another source (or none).
  virtual void DataSourceChanged() {}

  void Notification(TComponent* AComponent, TOperation Operation) override {
    Base::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == GetDataSource()) SetDataSource(nullptr);
  }

  // The link says goodbye while the whole control can still hear what it reports; a fixed source
  // does not hold a control that goes away.
  void BeforeDestruction() override {
    dataLink_->SetDataSourceFixed(false);
    dataLink_->SetDataSource(nullptr);
    Base::BeforeDestruction();
  }

  void CMGetDataLink(TMessage& Message) { Message.Result = reinterpret_cast<LRESULT>(dataLink_.get()); }

private:
  std::unique_ptr<Link> dataLink_;
};
