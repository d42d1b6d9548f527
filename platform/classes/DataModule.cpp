#include "platform/classes/DataModule.h"

#include <algorithm>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TDataModule)

namespace {

std::vector<TDataModule*>& LiveModules() {
  static std::vector<TDataModule*> modules;
  return modules;
}

TComponent* FindDataModule(const String& Name) {
  for (TDataModule* m : LiveModules())
    if (SameText(m->GetName(), Name)) return m;
  return nullptr;
}

}  // namespace

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {
  if (LiveModules().empty()) RegisterFindGlobalComponentProc(&FindDataModule);
  LiveModules().push_back(this);
}

TDataModule::~TDataModule() {
  auto& modules = LiveModules();
  modules.erase(std::remove(modules.begin(), modules.end(), this), modules.end());
  if (modules.empty()) UnregisterFindGlobalComponentProc(&FindDataModule);
}

void TDataModule::DescribePublished(TPublishedInfo& P) {
  P.Property("OldCreateOrder", &TDataModule::GetOldCreateOrder, &TDataModule::SetOldCreateOrder).Default(false);
  P.Property(
      "Left", [](TDataModule* m) { return m->designOffset_.X; },
      [](TDataModule* m, Integer v) { m->designOffset_.X = v; });
  P.Property(
      "Top", [](TDataModule* m) { return m->designOffset_.Y; },
      [](TDataModule* m, Integer v) { m->designOffset_.Y = v; });
  P.Property(
      "Width", [](TDataModule* m) { return m->designSize_.X; },
      [](TDataModule* m, Integer v) { m->designSize_.X = v; });
  P.Property(
      "Height", [](TDataModule* m) { return m->designSize_.Y; },
      [](TDataModule* m, Integer v) { m->designSize_.Y = v; });
  P.Event("OnCreate", &TDataModule::GetOnCreate, &TDataModule::SetOnCreate);
  P.Event("OnDestroy", &TDataModule::GetOnDestroy, &TDataModule::SetOnDestroy);
}

void TDataModule::AfterConstruction() {
  if (ClassType() != TDataModule::StaticClass() && !InitInheritedComponent(this, TDataModule::StaticClass()))
    throw EResNotFound("Resource " + AnsiUpperCase(ClassName()) + " not found");
  DoCreate();
}

void TDataModule::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (Integer i = 0; i < GetComponentCount(); ++i)
    if (!GetComponent(i)->HasParent()) Proc(GetComponent(i));
}

void TDataModule::BeforeDestruction() {
  if (!destroyFired_) {
    destroyFired_ = true;
    DoDestroy();
  }
  TComponent::BeforeDestruction();
}

void TDataModule::DoCreate() {
  if (onCreate_) onCreate_(this);
}

void TDataModule::DoDestroy() {
  if (onDestroy_) onDestroy_(this);
}

Integer DataModuleCount() { return static_cast<Integer>(LiveModules().size()); }

TDataModule* DataModules(Integer Index) {
  auto& modules = LiveModules();
  if (Index < 0 || Index >= static_cast<Integer>(modules.size()))
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return modules[Index];
}
