#pragma once
// TDataModule: a non-visual root whose components (connections, datasets, data sources) are
// created from the description embedded under its class name. Live data modules are found by
// name, so that other roots' references such as "DataModule1.ADOConnection1" resolve.

#include "platform/classes/Classes.h"
#include "platform/rtl/Types.h"

class TDataModule : public TComponent {
  VCL_DECLARE_CLASS(TDataModule, TComponent)
public:
  explicit TDataModule(TComponent* AOwner);
  ~TDataModule() override;
  static void DescribePublished(TPublishedInfo& P);

  // Reads the embedded description of every class between TDataModule and this one (EResNotFound
  // when a derived class has none), then fires OnCreate.
  void AfterConstruction() override;

  TNotifyEvent GetOnCreate() const { return onCreate_; }
  void SetOnCreate(const TNotifyEvent& Value) { onCreate_ = Value; }
  TNotifyEvent GetOnDestroy() const { return onDestroy_; }
  void SetOnDestroy(const TNotifyEvent& Value) { onDestroy_ = Value; }
  // Where the module sat in the designer; kept so descriptions read and write back unchanged.
  TPoint GetDesignOffset() const { return designOffset_; }
  void SetDesignOffset(TPoint Value) { designOffset_ = Value; }
  TPoint GetDesignSize() const { return designSize_; }
  void SetDesignSize(TPoint Value) { designSize_ = Value; }
  bool GetOldCreateOrder() const { return oldCreateOrder_; }
  void SetOldCreateOrder(bool Value) { oldCreateOrder_ = Value; }

protected:
  // The module's own components that have no parent (fields belong to their dataset), in
  // creation order: what a description of the module holds at its top level.
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void BeforeDestruction() override;
  virtual void DoCreate();
  virtual void DoDestroy();

private:
  TNotifyEvent onDestroy_;
  TNotifyEvent onCreate_;
  bool destroyFired_ = false;
  bool oldCreateOrder_ = false;
  TPoint designOffset_{};
  TPoint designSize_{};
};

// The live data modules, in creation order.
Integer DataModuleCount();
TDataModule* DataModules(Integer Index);
