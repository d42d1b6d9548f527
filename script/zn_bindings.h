#pragma once
// Binding modules: host code reaches scripts only through what they declare. A module class is
// registered once per program; every script that loads its modules gets one instance of each,
// whose constructor declares types, constants, classes with their members and free functions
// into that script. Calls of all a module's declarations go through a few callbacks that find
// the member's handler by its class and upper-case name in the module's table, filled once.

#include <functional>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/Units.h"
#include "script/zn_symbols.h"

class TznScript;

class TznRTTIModule : public TObject {
  VCL_DECLARE_CLASS(TznRTTIModule, TObject)
  explicit TznRTTIModule(TznScript* AScript) : ownerScript_(AScript) {}
  TznScript* GetOwnerScript() const { return ownerScript_; }

private:
  TznScript* ownerScript_;
};

// A module class: makes the module's instance for a script.
using TznRTTIModuleClass = TznRTTIModule* (*)(TznScript* AScript);

template <class T>
TznRTTIModule* CreateModule(TznScript* AScript) {
  return new T(AScript);
}

// The module class of a unit whose declarations are one function: its constructor runs Declare
// for the script it is made for. Each unit names its own (`TFunctions`).
template <void (*Declare)(TznScript* Script)>
class TznDeclaringModule : public TznRTTIModule {
public:
  explicit TznDeclaringModule(TznScript* AScript) : TznRTTIModule(AScript) { Declare(AScript); }
};

// The unit holding the registry of module classes.
extern TUnit zn_bindingsUnit;

// The registered module classes in loading order; the system module comes first.
const std::vector<TznRTTIModuleClass>& BindingModuleClasses();
void RegisterBindingModule(TznRTTIModuleClass ModuleClass);
void UnregisterBindingModule(TznRTTIModuleClass ModuleClass);

// A member's handler: a function answering the call's result, or a procedure, which answers 0.
class TznMemberHandler {
public:
  using TMethod = Variant (*)(TObject* Instance, TznMethodHelper* Caller);
  using TProcedure = void (*)(TObject* Instance, TznMethodHelper* Caller);

  template <class F>
  TznMemberHandler(F Handler) {
    if constexpr (std::is_void_v<std::invoke_result_t<F, TObject*, TznMethodHelper*>>)
      procedure_ = +Handler;
    else
      method_ = +Handler;
  }
  Variant operator()(TObject* Instance, TznMethodHelper* Caller) const {
    if (method_) return method_(Instance, Caller);
    procedure_(Instance, Caller);
    return Variant(0);
  }

private:
  TMethod method_ = nullptr;
  TProcedure procedure_ = nullptr;
};

// A member as a module lists it: its declaration string and its handler.
struct TznMember {
  const char* Syntax;
  TznMemberHandler Handler;
};

// The handlers of a module's members, by declaring class (nullptr for the module's free
// functions) and upper-case name, with ".GET" or ".SET" appended for indexed properties. A
// module fills its table once; the callbacks it gives its declarations only look it up.
class TznMemberTable {
public:
  using TRead = Variant (*)(TObject* Instance);
  using TWrite = void (*)(TObject* Instance, const Variant& Value);

  // A method, an indexed property's access or a free function under its name.
  void Method(TClass Class, const char* Name, TznMemberHandler Handler);
  // The same under the name a declaration string declares ("function Add(...): Integer": ADD).
  void Declared(TClass Class, const char* Syntax, TznMemberHandler Handler);
  // Each member of a list, as Declared.
  void Declared(TClass Class, const TznMember* Members, size_t Count) {
    for (size_t i = 0; i < Count; ++i) Declared(Class, Members[i].Syntax, Members[i].Handler);
  }
  template <size_t N>
  void Declared(TClass Class, const TznMember (&Members)[N]) {
    Declared(Class, Members, N);
  }
  // A constructor ("CREATE"): called without an instance, on the class the script named.
  void Constructor(TClass Class, TznMemberHandler Handler);
  void Property(TClass Class, const char* Name, TRead Read, TWrite Write = nullptr);

  // A method or property of a class reached without an object answers 0 (and a write does
  // nothing); a name the table lacks is a script error.
  Variant Invoke(TObject* Instance, TClass ClassType, const String& Name, TznMethodHelper* Caller) const;
  Variant Read(TObject* Instance, TClass ClassType, const String& Name) const;
  void Write(TObject* Instance, TClass ClassType, const String& Name, const Variant& Value) const;

  // The callbacks for declarations; the table outlives every script that uses them.
  TznInvokeMethodEvent Invoker() const;
  TznReadPropertyEvent Reader() const;
  TznWritePropertyEvent Writer() const;
  struct TCallbacks {
    TznInvokeMethodEvent Invoke;
    TznReadPropertyEvent Read;
    TznWritePropertyEvent Write;
  };
  TCallbacks GetCallbacks() const { return {Invoker(), Reader(), Writer()}; }

private:
  struct TEntry {
    std::optional<TznMemberHandler> Method;
    TRead Read = nullptr;
    TWrite Write = nullptr;
    bool Static = false;  // constructors and free functions: no instance needed
  };
  struct TKey {
    TClass Class;
    String Name;
    bool operator==(const TKey& Other) const { return Class == Other.Class && Name == Other.Name; }
  };
  struct TKeyHash {
    size_t operator()(const TKey& Key) const;
  };
  TEntry& Add(TClass Class, const String& Name);
  const TEntry& Find(TClass Class, const String& Name) const;

  std::unordered_map<TKey, TEntry, TKeyHash> entries_;
};
