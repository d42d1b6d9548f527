#include "script/zn_bindings.h"

#include <algorithm>

#include "script/zn_sysfunctions.h"

namespace {

struct TModuleRegistry {
  std::vector<TznRTTIModuleClass> Classes{&CreateModule<TznSysFunctions>};
};

TModuleRegistry& Registry() {
  static TModuleRegistry registry;
  return registry;
}

}  // namespace

const std::vector<TznRTTIModuleClass>& BindingModuleClasses() { return Registry().Classes; }

void RegisterBindingModule(TznRTTIModuleClass ModuleClass) {
  auto& classes = Registry().Classes;
  if (std::find(classes.begin(), classes.end(), ModuleClass) == classes.end())
    classes.push_back(ModuleClass);
}

void UnregisterBindingModule(TznRTTIModuleClass ModuleClass) {
  auto& classes = Registry().Classes;
  classes.erase(std::remove(classes.begin(), classes.end(), ModuleClass), classes.end());
}
