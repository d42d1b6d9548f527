#include "platform/rtl/Resources.h"

#include <map>
#include <mutex>

#include "platform/rtl/Strings.h"

namespace {

struct Registry {
  std::mutex lock;
  std::map<String, TResourceData> byKey;  // "TYPE/NAME" in upper case
};

Registry& Resources() {
  static Registry registry;
  return registry;
}

String KeyOf(const String& name, const String& type) { return UpperCase(type) + "/" + UpperCase(name); }

}  // namespace

void RegisterResources(const TResourceEntry* Entries, size_t Count) {
  Registry& r = Resources();
  std::lock_guard guard(r.lock);
  for (size_t i = 0; i < Count; ++i) {
    const TResourceEntry& e = Entries[i];
    r.byKey.emplace(KeyOf(e.Name, e.Type), TResourceData{e.Data, e.Size});
  }
}

bool FindResourceData(const String& Name, const String& Type, TResourceData& Out) {
  Registry& r = Resources();
  std::lock_guard guard(r.lock);
  auto it = r.byKey.find(KeyOf(Name, Type));
  if (it == r.byKey.end()) return false;
  Out = it->second;
  return true;
}
