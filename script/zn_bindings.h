#pragma once
// Binding modules: host code reaches scripts only through what they declare. A module class is
// registered once per program; every script that loads its modules gets one instance of each,
// whose constructor declares types, constants, classes with their members and free functions
// into that script. Calls of all a module's declarations go through a few callbacks that
// dispatch on the class and the upper-case member name.

#include <functional>
#include <vector>

#include "platform/rtl/Object.h"

class TznScript;

class TznRTTIModule : public TObject {
public:
  explicit TznRTTIModule(TznScript* AScript) : ownerScript_(AScript) {}
  TznScript* GetOwnerScript() const { return ownerScript_; }

private:
  TznScript* ownerScript_;
};

// A module class: makes the module's instance for a script.
using TznRTTIModuleClass = TznRTTIModule* (*)(TznScript* AScript);

template <class T> TznRTTIModule* CreateModule(TznScript* AScript) { return new T(AScript); }

// The registered module classes in loading order; the system module comes first. Empty once
// the registry has shut down.
const std::vector<TznRTTIModuleClass>& BindingModuleClasses();
void RegisterBindingModule(TznRTTIModuleClass ModuleClass);
void UnregisterBindingModule(TznRTTIModuleClass ModuleClass);
