#pragma once
// Reading the arguments of a binding module's callback and returning host objects, shared by the
// modules that publish the platform's classes. Objects travel as handles of the object table.

#include "platform/rtl/Variant.h"
#include "script/zn_bindings.h"
#include "script/zn_symbols.h"

namespace zn_rtti {

// Tables of a module's declarations: enumeration and set types with their names, and integer
// constants.
struct TNames {
  const char* Type;
  const char* Names;
};
struct TConstant {
  const char* Name;
  Integer Value;
};

inline Variant Arg(TznMethodHelper* Caller, Integer Index) { return Caller->GetParamValue(Index); }
inline String StrArg(TznMethodHelper* Caller, Integer Index) { return VarToStr(Arg(Caller, Index)); }
inline Integer IntArg(TznMethodHelper* Caller, Integer Index) { return Arg(Caller, Index).AsInteger(); }
inline Int64 Int64Arg(TznMethodHelper* Caller, Integer Index) { return Arg(Caller, Index).AsInt64(); }
inline double FloatArg(TznMethodHelper* Caller, Integer Index) { return Arg(Caller, Index).AsDouble(); }
inline bool BoolArg(TznMethodHelper* Caller, Integer Index) { return Arg(Caller, Index).AsBoolean(); }

// A set value as its bits: a script's set constructor gives the array of its elements' bits, a
// set stored in a variable may be the integer itself.
inline Int64 SetArg(TznMethodHelper* Caller, Integer Index) {
  Variant v = Arg(Caller, Index);
  if (!VarIsArray(v)) return v.AsInt64();
  Int64 bits = 0;
  for (Integer i = VarArrayLowBound(v, 1); i <= VarArrayHighBound(v, 1); ++i) {
    Variant element = v.GetElement({i});
    if (!VarIsNull(element)) bits |= element.AsInt64();
  }
  return bits;
}

// The object a value names, as T: nullptr for nil; an object of another class is a script error.
template <class T>
T* ObjectAs(const Variant& Value, const char* What) {
  TObject* obj = TznObjectTable::ToObject(Value);
  if (!obj) return nullptr;
  auto* typed = dynamic_cast<T*>(obj);
  if (!typed) throw EznScriptError(String(What) + " expected, not " + obj->ClassName());
  return typed;
}

// The same, for an argument that must be given.
template <class T>
T* NeedObject(const Variant& Value, const char* What) {
  T* obj = ObjectAs<T>(Value, What);
  if (!obj) throw EznScriptError(String(What) + " expected, not nil");
  return obj;
}

template <class T>
T* ObjArg(TznMethodHelper* Caller, Integer Index, const char* What) {
  return ObjectAs<T>(Arg(Caller, Index), What);
}
template <class T>
T* NeedArg(TznMethodHelper* Caller, Integer Index, const char* What) {
  return NeedObject<T>(Arg(Caller, Index), What);
}

inline Variant Obj(TObject* Object) { return TznObjectTable::ToVariant(Object); }

// Declares a member a module lists: a constructor or a method, as its declaration string says.
inline void DeclareMember(TznClassVariable* Class, const char* Syntax, const TznInvokeMethodEvent& Callback) {
  if (String(Syntax).rfind("constructor", 0) == 0)
    Class->DeclareConstructor(Syntax, Callback);
  else
    Class->DeclareMethod(Syntax, Callback);
}

// Declares the members of a module's list into a class.
inline void DeclareMembers(TznClassVariable* Class, const TznMember* Members, size_t Count,
                           const TznInvokeMethodEvent& Callback) {
  for (size_t i = 0; i < Count; ++i) DeclareMember(Class, Members[i].Syntax, Callback);
}
template <size_t N>
void DeclareMembers(TznClassVariable* Class, const TznMember (&Members)[N], const TznInvokeMethodEvent& Callback) {
  DeclareMembers(Class, Members, N, Callback);
}

// The class a constructor call named: the declaring class or a descendant of it.
inline TClass NamedClass(TznMethodHelper* Caller, TClass Declared) {
  TClass named = Caller->GetNewInstanceClass();
  return named ? named : Declared;
}

}  // namespace zn_rtti
