#include "script/zn_bindings.h"

#include <algorithm>
#include <cctype>

#include "platform/rtl/Strings.h"
#include "script/zn_sysfunctions.h"

VCL_IMPLEMENT_CLASS(TznRTTIModule)

namespace {

struct TModuleRegistry {
  std::vector<TznRTTIModuleClass> Classes{&CreateModule<TznSysFunctions>};
};

constinit TUnitObject<TModuleRegistry> gModules;

// The name a declaration string declares: the identifier after its first word.
String DeclaredName(const char* Syntax) {
  String text(Syntax);
  size_t from = text.find(' ');
  from = text.find_first_not_of(' ', from);
  size_t to = from;
  while (to < text.size() && (std::isalnum(static_cast<unsigned char>(text[to])) || text[to] == '_')) ++to;
  return UpperCase(text.substr(from, to - from));
}

}  // namespace

constinit TUnit zn_bindingsUnit("zn_bindings", {}, MakeUnitObject<gModules>, FreeUnitObject<gModules>);

namespace {
TModuleRegistry& Registry() { return gModules.In(zn_bindingsUnit); }
}  // namespace

const std::vector<TznRTTIModuleClass>& BindingModuleClasses() { return Registry().Classes; }

void RegisterBindingModule(TznRTTIModuleClass ModuleClass) {
  auto& classes = Registry().Classes;
  if (std::find(classes.begin(), classes.end(), ModuleClass) == classes.end()) classes.push_back(ModuleClass);
}

void UnregisterBindingModule(TznRTTIModuleClass ModuleClass) {
  auto& classes = Registry().Classes;
  classes.erase(std::remove(classes.begin(), classes.end(), ModuleClass), classes.end());
}

// ---- member tables ----

size_t TznMemberTable::TKeyHash::operator()(const TKey& Key) const {
  return std::hash<String>()(Key.Name) ^ (std::hash<const void*>()(Key.Class) << 1);
}

TznMemberTable::TEntry& TznMemberTable::Add(TClass Class, const String& Name) { return entries_[TKey{Class, Name}]; }

void TznMemberTable::Method(TClass Class, const char* Name, TznMemberHandler Handler) {
  TEntry& entry = Add(Class, Name);
  entry.Method = Handler;
  entry.Static = Class == nullptr;
}

void TznMemberTable::Declared(TClass Class, const char* Syntax, TznMemberHandler Handler) {
  TEntry& entry = Add(Class, DeclaredName(Syntax));
  entry.Method = Handler;
  entry.Static = Class == nullptr || String(Syntax).rfind("constructor", 0) == 0;
}

void TznMemberTable::Constructor(TClass Class, TznMemberHandler Handler) {
  TEntry& entry = Add(Class, "CREATE");
  entry.Method = Handler;
  entry.Static = true;
}

void TznMemberTable::Property(TClass Class, const char* Name, TRead Read, TWrite Write) {
  TEntry& entry = Add(Class, UpperCase(Name));
  entry.Read = Read;
  entry.Write = Write;
}

const TznMemberTable::TEntry& TznMemberTable::Find(TClass Class, const String& Name) const {
  auto found = entries_.find(TKey{Class, Name});
  if (found == entries_.end())
    throw EznScriptError("Unknown member " + (Class ? Class->ClassName() + "." : String()) + Name);
  return found->second;
}

namespace {

// The handlers take the instance as their class: an object of another class (a script's cast
// may claim anything) is refused before a handler sees it.
void CheckInstance(TObject* Instance, TClass Class) {
  if (Instance && Class && !Instance->ClassType()->InheritsFrom(Class))
    throw EznScriptError(Class->ClassName() + " expected, not " + Instance->ClassName());
}

}  // namespace

Variant TznMemberTable::Invoke(TObject* Instance, TClass ClassType, const String& Name, TznMethodHelper* Caller) const {
  const TEntry& entry = Find(ClassType, Name);
  if (!entry.Method) throw EznScriptError("Unknown member " + Name);
  if (!Instance && !entry.Static) return Variant(0);
  CheckInstance(Instance, ClassType);
  return (*entry.Method)(Instance, Caller);
}

Variant TznMemberTable::Read(TObject* Instance, TClass ClassType, const String& Name) const {
  const TEntry& entry = Find(ClassType, Name);
  if (!entry.Read) throw EznScriptError("Unknown member " + Name);
  if (!Instance) return Variant(0);
  CheckInstance(Instance, ClassType);
  return entry.Read(Instance);
}

void TznMemberTable::Write(TObject* Instance, TClass ClassType, const String& Name, const Variant& Value) const {
  const TEntry& entry = Find(ClassType, Name);
  if (!entry.Write) throw EznScriptError("Unknown member " + Name);
  if (!Instance) return;
  CheckInstance(Instance, ClassType);
  entry.Write(Instance, Value);
}

TznInvokeMethodEvent TznMemberTable::Invoker() const {
  return [this](TObject* Instance, TClass ClassType, const String& Name, TznMethodHelper* Caller) {
    return Invoke(Instance, ClassType, Name, Caller);
  };
}

TznReadPropertyEvent TznMemberTable::Reader() const {
  return [this](TObject* Instance, TClass ClassType, const String& Name) { return Read(Instance, ClassType, Name); };
}

TznWritePropertyEvent TznMemberTable::Writer() const {
  return [this](TObject* Instance, TClass ClassType, const String& Name, const Variant& Value) {
    Write(Instance, ClassType, Name, Value);
  };
}
