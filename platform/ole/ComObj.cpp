#include "platform/ole/ComObj.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/ole/ExcelAppInternal.h"
#include "platform/rtl/Strings.h"

namespace {

struct TProviderRegistry {
  std::mutex lock;
  std::map<String, TOleFactory> byProgID;  // upper-case ProgIDs
};

TProviderRegistry& Registry() {
  // The built-in servers are registered on first use, so no static initialiser of this library
  // has to survive the linker.
  static TProviderRegistry* registry = [] {
    auto* r = new TProviderRegistry;
    r->byProgID.emplace(UpperCase(kExcelProgID), [] { return CreateExcelApplication(); });
    return r;
  }();
  return *registry;
}

TOleFactory FindProvider(const String& progID) {
  TProviderRegistry& r = Registry();
  std::lock_guard guard(r.lock);
  auto it = r.byProgID.find(UpperCase(progID));
  if (it == r.byProgID.end()) throw EOleSysError("Invalid class string, ProgID: \"" + progID + "\"", CO_E_CLASSSTRING);
  return it->second;
}

}  // namespace

TOleFactory RegisterOleProvider(const String& progID, TOleFactory factory) {
  TProviderRegistry& r = Registry();
  std::lock_guard guard(r.lock);
  return std::exchange(r.byProgID[UpperCase(progID)], std::move(factory));
}

void UnregisterOleProvider(const String& progID) {
  TProviderRegistry& r = Registry();
  std::lock_guard guard(r.lock);
  r.byProgID.erase(UpperCase(progID));
}

Variant CreateOleObject(const String& progID) {
  std::shared_ptr<IDispatch> object = FindProvider(progID)();
  if (!object) throw EOleSysError("Server execution failed, ProgID: \"" + progID + "\"", E_FAIL);
  return Variant(std::move(object));
}

Variant GetActiveOleObject(const String& progID) {
  FindProvider(progID);
  throw EOleSysError("Operation unavailable, ProgID: \"" + progID + "\"", MK_E_UNAVAILABLE);
}
