#include "platform/rtl/Object.h"

namespace {

std::atomic<TObjectFreedHook> objectFreedHook{nullptr};
std::atomic<TObjectCreatedHook> objectCreatedHook{nullptr};

}  // namespace

TObject::TObject() {
  if (TObjectCreatedHook hook = objectCreatedHook.load(std::memory_order_acquire)) hook(this);
}

TObject::~TObject() {
  if (TObjectFreedHook hook = objectFreedHook.load(std::memory_order_acquire)) hook(this);
}

TObjectFreedHook SetObjectFreedHook(TObjectFreedHook Hook) {
  return objectFreedHook.exchange(Hook, std::memory_order_acq_rel);
}

TObjectCreatedHook SetObjectCreatedHook(TObjectCreatedHook Hook) {
  return objectCreatedHook.exchange(Hook, std::memory_order_acq_rel);
}

TObject* TMetaClass::Create(TObject* arg) const {
  if (!creator_) throw EInvalidOperation("Cannot create an instance of abstract class " + name_);
  TObject* obj = creator_(arg);
  auto freeObj = OnFailure([&] { delete obj; });
  obj->AfterConstruction();
  return obj;
}

TClass TObject::StaticClass() {
  static const TMetaClass meta("TObject", nullptr, nullptr, nullptr);
  return &meta;
}
