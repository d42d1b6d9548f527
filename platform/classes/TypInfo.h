#pragma once
// Published run-time type information: what the form reader and writer, the report serializer and
// the script bindings use to reach an object's properties, events and methods by name.
//
// A class publishes its members in a static function DescribePublished, defined in its .cpp
// file with the builder of platform/classes/PublishedDescription.h; VCL_IMPLEMENT_CLASS finds it
// (see platform/rtl/Object.h). What follows is the reading side: the type descriptions, the
// property, method and field tables, and the typed access used by the form reader and writer,
// the report serializer and the script bindings.
//
// Lookups are case-insensitive through a hash table built once per class on first use.
// Typed access (GetOrdProp, GetStrProp, ...) calls the getter directly: no Variant in between.
// Every Get/Set function exists with a property-info argument (fast, after one GetPropInfo) and
// with a property name (looked up each time; EPropertyError when absent).
//
// Errors:
//   unknown property name      -> EPropertyError "Property <name> does not exist"
//   writing a read-only one    -> EPropertyError "Property <name> is read-only"
//   wrong kind of access       -> EPropertyConvertError "Invalid property value"
//   ordinal out of its range   -> EPropertyConvertError "Value <v> is out of range for property <name>"
//   unknown enum / set element -> EPropertyConvertError "Invalid property element: <name>"
//   object of a wrong class    -> EPropertyConvertError "Invalid property value"
//   event and method of different signatures ->
//       EPropertyError "Method <method> does not match the signature of event <event>"
//       ("The value does not match ..." when the value was not made from a published method)

#include <atomic>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Events.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/System.h"
#include "platform/rtl/Variant.h"

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkInt64
};
enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

namespace velmora::detail {
// ASCII case-insensitive hashing and comparison for identifier lookups.
struct NoCaseHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept;
};
struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};
template <class V>
using NoCaseMap = std::unordered_map<String, V, NoCaseHash, NoCaseEqual>;
struct PropAccess;  // the typed access functions' way into TPropInfo
}  // namespace velmora::detail

// The description of one type. Instances live for the whole program; compare them by address.
class TTypeInfo {
public:
  static TTypeInfo Ordinal(TTypeKind kind, String name, Int64 min, Int64 max);
  static TTypeInfo Enumeration(String name, std::initializer_list<const char*> names);
  // element: an enumeration of <= 64 members; without a name the set is "set of " + element's.
  static TTypeInfo SetOf(const TTypeInfo* element, String name = String());
  static TTypeInfo Float(String name, TFloatType type);
  static TTypeInfo Simple(TTypeKind kind, String name);  // strings, Variant
  static TTypeInfo Class(TClass cls);
  static TTypeInfo Method(const std::type_info& signature);

  // tkEnumeration: the value of a name, case-insensitive; -1 when there is none.
  Int64 EnumValueOf(std::string_view name) const;

  TTypeKind GetKind() const { return kind_; }
  // "Integer", "Boolean", "TAlign", "TDateTime", ...
  const String& GetName() const { return name_; }
  // Ordinal kinds: the value range.
  Int64 GetMinValue() const { return minValue_; }
  Int64 GetMaxValue() const { return maxValue_; }
  // tkEnumeration: the names of GetMinValue()..GetMaxValue().
  const std::vector<String>& GetEnumNames() const { return enumNames_; }
  // tkSet: the element type.
  const TTypeInfo* GetCompType() const { return compType_; }
  // tkFloat.
  TFloatType GetFloatType() const { return floatType_; }
  // tkClass.
  TClass GetClassType() const { return classType_; }
  // tkMethod: typeid of the event's void(Args...).
  const std::type_info* GetSignature() const { return signature_; }

private:
  TTypeKind kind_ = tkUnknown;
  String name_;
  Int64 minValue_ = 0, maxValue_ = 0;
  std::vector<String> enumNames_;
  const TTypeInfo* compType_ = nullptr;
  TFloatType floatType_ = ftDouble;
  TClass classType_ = nullptr;
  const std::type_info* signature_ = nullptr;
  velmora::detail::NoCaseMap<Int64> enumIndex_;
};

// The float types that hold dates and times: "TDateTime", "TDate", "TTime".
const TTypeInfo* TypeInfoDateTime();
const TTypeInfo* TypeInfoDate();
const TTypeInfo* TypeInfoTime();
bool IsDateTimeType(const TTypeInfo* typeInfo);

// Registers the names of an enumeration whose members are 0, 1, 2, ... in order; write it at
// namespace scope after the enumeration:  VCL_ENUM_TYPEINFO(TAlign, "alNone", "alTop", ...)
#define VCL_ENUM_TYPEINFO(E, ...)                                            \
  inline const TTypeInfo* VclEnumTypeInfo(E*) {                              \
    static const TTypeInfo info = TTypeInfo::Enumeration(#E, {__VA_ARGS__}); \
    return &info;                                                            \
  }

// Names a set type as its properties show it ("TFontStyles" rather than "set of TFontStyle");
// write it at namespace scope after the set's alias:  VCL_SET_TYPEINFO(TFontStyles)
#define VCL_SET_TYPEINFO(S) \
  inline const char* VclSetTypeName(S*) { return #S; }

template <class T>
const TTypeInfo* TypeInfoOf();

namespace velmora::detail {

template <class T>
struct IsEvent : std::false_type {};
template <class Sig>
struct IsEvent<TEvent<Sig>> : std::true_type {
  using Signature = Sig;
};
template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<Set<E>> : std::true_type {
  using Element = E;
};

template <class T>
constexpr const char* IntegerName() {
  constexpr bool s = std::is_signed_v<T>;
  if constexpr (sizeof(T) == 1)
    return s ? "ShortInt" : "Byte";
  else if constexpr (sizeof(T) == 2)
    return s ? "SmallInt" : "Word";
  else if constexpr (sizeof(T) == 4)
    return s ? "Integer" : "Cardinal";
  else
    return "Int64";
}

// The name VCL_SET_TYPEINFO gave the set type T, or "" when it has none.
template <class T>
String SetTypeName() {
  if constexpr (requires(T * set) { VclSetTypeName(set); })
    return VclSetTypeName(static_cast<T*>(nullptr));
  else
    return String();
}

const TTypeInfo* BooleanTypeInfo();
const TTypeInfo* CharTypeInfo();
const TTypeInfo* WideCharTypeInfo();
const TTypeInfo* SingleTypeInfo();
const TTypeInfo* DoubleTypeInfo();
const TTypeInfo* CurrencyTypeInfo();
const TTypeInfo* StringTypeInfo();
const TTypeInfo* WideStringTypeInfo();
const TTypeInfo* VariantTypeInfo();

template <class T>
const TTypeInfo* MakeTypeInfo() {
  if constexpr (std::is_same_v<T, bool>) {
    return BooleanTypeInfo();
  } else if constexpr (std::is_same_v<T, char>) {
    return CharTypeInfo();
  } else if constexpr (std::is_same_v<T, char16_t>) {
    return WideCharTypeInfo();
  } else if constexpr (std::is_integral_v<T>) {
    static_assert(sizeof(T) < 8 || std::is_signed_v<T>, "unsigned 64-bit properties are not supported");
    static const TTypeInfo info = TTypeInfo::Ordinal(sizeof(T) == 8 ? tkInt64 : tkInteger, IntegerName<T>(),
                                                     static_cast<Int64>(std::numeric_limits<T>::min()),
                                                     static_cast<Int64>(std::numeric_limits<T>::max()));
    return &info;
  } else if constexpr (std::is_enum_v<T>) {
    return VclEnumTypeInfo(static_cast<T*>(nullptr));  // declared by VCL_ENUM_TYPEINFO
  } else if constexpr (IsSet<T>::value) {
    static const TTypeInfo info = TTypeInfo::SetOf(TypeInfoOf<typename IsSet<T>::Element>(), SetTypeName<T>());
    return &info;
  } else if constexpr (std::is_same_v<T, float>) {
    return SingleTypeInfo();
  } else if constexpr (std::is_same_v<T, double>) {
    return DoubleTypeInfo();
  } else if constexpr (std::is_same_v<T, Currency>) {
    return CurrencyTypeInfo();
  } else if constexpr (std::is_same_v<T, String>) {
    return StringTypeInfo();
  } else if constexpr (std::is_same_v<T, WideString>) {
    return WideStringTypeInfo();
  } else if constexpr (std::is_same_v<T, Variant>) {
    return VariantTypeInfo();
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<TObject, std::remove_cv_t<std::remove_pointer_t<T>>>) {
    static const TTypeInfo info = TTypeInfo::Class(std::remove_cv_t<std::remove_pointer_t<T>>::StaticClass());
    return &info;
  } else if constexpr (IsEvent<T>::value) {
    static const TTypeInfo info = TTypeInfo::Method(typeid(typename IsEvent<T>::Signature));
    return &info;
  } else {
    static_assert(sizeof(T) == 0, "this type cannot be published");
  }
}

}  // namespace velmora::detail

template <class T>
const TTypeInfo* TypeInfoOf() {
  return velmora::detail::MakeTypeInfo<std::remove_cvref_t<T>>();
}

// Enumeration names. GetEnumName raises ERangeError for a value outside the type's range;
// GetEnumValue is case-insensitive and gives -1 for an unknown name. Both accept any ordinal type
// (a non-enumeration value is written in decimal).
String GetEnumName(const TTypeInfo* typeInfo, Int64 value);
Int64 GetEnumValue(const TTypeInfo* typeInfo, std::string_view name);

// Integer types whose values read and write as identifiers ("clBtnFace", "crHandPoint"): the
// type's owner registers a pair of converters once; the form reader and writer and SetPropValue
// (with a string) use them for every property of that type. Each converter answers false when it
// has no entry for its argument. Registering a type again replaces its pair.
using TIdentToInt = bool (*)(const String& Ident, Integer& Int);
using TIntToIdent = bool (*)(Integer Int, String& Ident);
void RegisterIntegerConsts(const TTypeInfo* IntegerType, TIdentToInt IdentToInt, TIntToIdent IntToIdent);
// The converters registered for a type; nullptr when none are.
TIdentToInt FindIdentToInt(const TTypeInfo* IntegerType);
TIntToIdent FindIntToIdent(const TTypeInfo* IntegerType);

class TPropInfo;
// Set text: "akLeft,akTop" ("[akLeft,akTop]" with brackets), members in ascending order.
// typeInfo is the set type. StringToSet accepts optional brackets and blanks around names; an
// unknown name raises EPropertyConvertError "Invalid property element: <name>".
String SetToString(const TTypeInfo* typeInfo, Int64 value, bool brackets = false);
String SetToString(const TPropInfo* propInfo, Int64 value, bool brackets = false);
Int64 StringToSet(const TTypeInfo* typeInfo, std::string_view text);
Int64 StringToSet(const TPropInfo* propInfo, std::string_view text);

// ---------------------------------------------------------------------------------------------
// Events as values: TMethod is an event with its signature erased, as GetMethodProp gives it and
// SetMethodProp takes it. Two TMethods are equal when they call the same code on the same object.

namespace velmora::detail {
class BoxedEvent {
public:
  virtual ~BoxedEvent() = default;
  virtual const std::type_info& GetSignature() const = 0;
  virtual void* GetData() const = 0;
  virtual bool Equals(const BoxedEvent& other) const = 0;
};
template <class Sig>
class BoxedEventOf final : public BoxedEvent {
public:
  explicit BoxedEventOf(TEvent<Sig> e) : event_(std::move(e)) {}
  const std::type_info& GetSignature() const override { return typeid(Sig); }
  void* GetData() const override { return event_.GetData(); }
  bool Equals(const BoxedEvent& other) const override {
    auto* o = dynamic_cast<const BoxedEventOf*>(&other);
    return o && o->event_ == event_;
  }
  const TEvent<Sig>& GetEvent() const { return event_; }

private:
  TEvent<Sig> event_;
};
}  // namespace velmora::detail

class TMethodInfo;

class TMethod {
public:
  TMethod() = default;  // unassigned
  // The published method Code called on Data. Data must be an instance of Code's class
  // (EInvalidCast otherwise); a null Code gives the unassigned value.
  TMethod(TObject* Data, const TMethodInfo* Code);
  template <class Sig>
  static TMethod FromEvent(const TEvent<Sig>& e) {
    TMethod m;
    if (e) m.event_ = std::make_shared<velmora::detail::BoxedEventOf<Sig>>(e);
    return m;
  }

  bool Assigned() const { return event_ != nullptr; }
  void* GetData() const { return event_ ? event_->GetData() : nullptr; }
  // typeid of the event's void(Args...); nullptr when unassigned.
  const std::type_info* GetSignature() const { return event_ ? &event_->GetSignature() : nullptr; }
  // The typed event; EPropertyError when the signature is another one.
  template <class Sig>
  TEvent<Sig> ToEvent() const {
    if (!event_) return {};
    auto* typed = dynamic_cast<const velmora::detail::BoxedEventOf<Sig>*>(event_.get());
    if (!typed) throw EPropertyError("Method does not match the signature of the event");
    return typed->GetEvent();
  }
  // The published method when the value was made from one (TMethod(Data, Code)), else nullptr.
  const TMethodInfo* GetCode() const { return code_; }
  bool operator==(const TMethod& o) const;

private:
  std::shared_ptr<const velmora::detail::BoxedEvent> event_;
  const TMethodInfo* code_ = nullptr;
};

// A published method (P.Method). Binding it to an event goes through TMethod.
class TMethodInfo {
public:
  virtual ~TMethodInfo() = default;
  const String& GetName() const { return name_; }
  TClass GetOwnerClass() const { return owner_; }
  const std::type_info& GetSignature() const { return *signature_; }

protected:
  TMethodInfo(String name, TClass owner, const std::type_info& signature)
      : name_(std::move(name)), owner_(owner), signature_(&signature) {}

private:
  friend class TMethod;
  virtual std::shared_ptr<const velmora::detail::BoxedEvent> Bind(TObject* data) const = 0;
  String name_;
  TClass owner_;
  const std::type_info* signature_;
};

// A published field (P.Field): a pointer member that the form reader sets to the component of
// the same name, and that TComponent clears when that component goes away.
class TFieldInfo {
public:
  virtual ~TFieldInfo() = default;
  const String& GetName() const { return name_; }
  TClass GetFieldClass() const { return class_; }
  virtual TObject* Get(TObject* instance) const = 0;
  // Value must be nullptr or an instance of GetFieldClass (EInvalidCast otherwise).
  virtual void Set(TObject* instance, TObject* value) const = 0;

protected:
  TFieldInfo(String name, TClass cls) : name_(std::move(name)), class_(cls) {}

private:
  String name_;
  TClass class_;
};

// ---------------------------------------------------------------------------------------------
// Published properties.

class TPropInfo {
public:
  virtual ~TPropInfo() = default;
  const String& GetName() const { return name_; }
  const TTypeInfo* GetPropType() const { return type_; }
  TClass GetOwnerClass() const { return owner_; }  // the class that declared it
  bool IsWritable() const { return writable_; }
  // True when .Default(value) was given.
  bool HasDefault() const { return defaultMode_ == DefaultMode::Given; }

protected:
  enum class DefaultMode { Implicit, Given, None };
  TPropInfo(String name, TClass owner, const TTypeInfo* type, bool writable)
      : name_(std::move(name)), owner_(owner), type_(type), writable_(writable) {}

  [[noreturn]] void WrongKind() const;
  [[noreturn]] void OutOfRange(Int64 value) const;
  [[noreturn]] void OutOfRange(double value) const;
  [[noreturn]] void SignatureMismatch(const TMethod& value) const;
  void CheckRange(Int64 value) const {
    if (value < type_->GetMinValue() || value > type_->GetMaxValue()) OutOfRange(value);
  }

  // Typed access; the ones that do not fit the property's kind raise "Invalid property value".
  virtual Int64 GetOrd(TObject*) const { WrongKind(); }
  virtual void SetOrd(TObject*, Int64) const { WrongKind(); }
  virtual double GetFloat(TObject*) const { WrongKind(); }
  virtual void SetFloat(TObject*, double) const { WrongKind(); }
  virtual String GetStr(TObject*) const { WrongKind(); }
  virtual void SetStr(TObject*, const String&) const { WrongKind(); }
  virtual WideString GetWStr(TObject*) const { WrongKind(); }
  virtual void SetWStr(TObject*, const WideString&) const { WrongKind(); }
  virtual Variant GetVar(TObject*) const { WrongKind(); }
  virtual void SetVar(TObject*, const Variant&) const { WrongKind(); }
  virtual TObject* GetObj(TObject*) const { WrongKind(); }
  virtual void SetObj(TObject*, TObject*) const { WrongKind(); }
  virtual TMethod GetMeth(TObject*) const { WrongKind(); }
  virtual void SetMeth(TObject*, const TMethod&) const { WrongKind(); }
  // Whether the value equals the given default, or the implicit one (0.0, "", nil, unassigned).
  virtual bool IsDefault(TObject*) const = 0;

  DefaultMode defaultMode_ = DefaultMode::Implicit;
  std::function<bool(TObject*)> stored_;  // empty: always stored
  bool neverStored_ = false;

private:
  friend struct velmora::detail::PropAccess;
  template <class V>
  friend class TPropBuilder;
  String name_;
  TClass owner_;
  const TTypeInfo* type_;
  bool writable_;
};

template <class V>
class TPropBuilder;

// The published members of one class, its ancestors' first. Built once per class on first use
// (PublishedInfoOf), by running the DescribePublished functions from TObject down.
class TPublishedInfo {
public:
  TPublishedInfo(TClass cls, const TPublishedInfo* parent);
  TPublishedInfo(const TPublishedInfo&) = delete;
  TPublishedInfo& operator=(const TPublishedInfo&) = delete;
  ~TPublishedInfo();

  template <class G, class S = std::nullptr_t>
  auto Property(const char* name, G getter, S setter = nullptr);
  // An event held in a TEvent data member, or read and written through a getter and setter.
  template <class C, class Sig>
  auto Event(const char* name, TEvent<Sig> C::*field);
  template <class G, class S>
  auto Event(const char* name, G getter, S setter);
  template <class C, class... Args>
  void Method(const char* name, void (C::*method)(Args...));
  template <class C, class F>
  void Field(const char* name, F* C::*field);
  // For a class that does not offer a property its ancestor publishes: the property is then
  // neither listed nor found, so it is not written and cannot be set by name. A description
  // stored while it was offered still reads: the reader passes its value by (IsWithdrawn).
  void Withdraw(std::string_view name);

  TClass GetClassType() const { return class_; }
  const std::vector<const TPropInfo*>& GetProperties() const { return props_; }
  const TPropInfo* FindProperty(std::string_view name) const;
  const std::vector<const TMethodInfo*>& GetMethods() const { return methods_; }
  const TMethodInfo* FindMethod(std::string_view name) const;
  const TFieldInfo* FindField(std::string_view name) const;
  bool IsWithdrawn(std::string_view name) const { return withdrawn_.contains(name); }

private:
  void AddProperty(std::unique_ptr<TPropInfo> prop);
  void AddMethod(std::unique_ptr<TMethodInfo> method);
  void AddField(std::unique_ptr<TFieldInfo> field);

  TClass class_;
  std::vector<std::unique_ptr<TPropInfo>> ownProps_;
  std::vector<std::unique_ptr<TMethodInfo>> ownMethods_;
  std::vector<std::unique_ptr<TFieldInfo>> ownFields_;
  std::vector<const TPropInfo*> props_;
  velmora::detail::NoCaseMap<const TPropInfo*> propIndex_;
  std::vector<const TMethodInfo*> methods_;
  velmora::detail::NoCaseMap<const TMethodInfo*> methodIndex_;
  velmora::detail::NoCaseMap<const TFieldInfo*> fieldIndex_;
  velmora::detail::NoCaseMap<bool> withdrawn_;
};

// The published members of a class (built on first use, then shared; safe from any thread).
const TPublishedInfo& PublishedInfoOf(TClass cls);

// ---------------------------------------------------------------------------------------------
// Lookups. Names are case-insensitive. The property list is in declaration order, ancestors'
// properties first.

const TPropInfo* GetPropInfo(TClass cls, std::string_view name);  // nullptr when absent
const TPropInfo* GetPropInfo(TObject* instance, std::string_view name);
const std::vector<const TPropInfo*>& GetPropList(TClass cls);
const std::vector<const TPropInfo*>& GetPropList(TObject* instance);
bool IsPublishedProp(TClass cls, std::string_view name);
bool IsPublishedProp(TObject* instance, std::string_view name);
// The property's kind; EPropertyError when there is no such property.
TTypeKind PropType(TClass cls, std::string_view name);
TTypeKind PropType(TObject* instance, std::string_view name);
bool PropIsType(TObject* instance, std::string_view name, TTypeKind kind);

// ---------------------------------------------------------------------------------------------
// Typed access. Ordinal values: integers, chars (code units), enumerations (ordinal), Booleans
// (0/1) and sets (bit n = member n). Writing checks the type's range.

Int64 GetOrdProp(TObject* instance, const TPropInfo* prop);
void SetOrdProp(TObject* instance, const TPropInfo* prop, Int64 value);
String GetEnumProp(TObject* instance, const TPropInfo* prop);
void SetEnumProp(TObject* instance, const TPropInfo* prop, std::string_view value);
String GetSetProp(TObject* instance, const TPropInfo* prop, bool brackets = false);
void SetSetProp(TObject* instance, const TPropInfo* prop, std::string_view value);
Int64 GetInt64Prop(TObject* instance, const TPropInfo* prop);
void SetInt64Prop(TObject* instance, const TPropInfo* prop, Int64 value);
// tkFloat: Single, Double, Currency and the date types.
double GetFloatProp(TObject* instance, const TPropInfo* prop);
void SetFloatProp(TObject* instance, const TPropInfo* prop, double value);
// tkLString and tkWString (converted between UTF-8 and UTF-16).
String GetStrProp(TObject* instance, const TPropInfo* prop);
void SetStrProp(TObject* instance, const TPropInfo* prop, const String& value);
WideString GetWideStrProp(TObject* instance, const TPropInfo* prop);
void SetWideStrProp(TObject* instance, const TPropInfo* prop, const WideString& value);
Variant GetVariantProp(TObject* instance, const TPropInfo* prop);
void SetVariantProp(TObject* instance, const TPropInfo* prop, const Variant& value);
// tkClass. SetObjectProp accepts nullptr or an instance of the property's class.
TObject* GetObjectProp(TObject* instance, const TPropInfo* prop);
void SetObjectProp(TObject* instance, const TPropInfo* prop, TObject* value);
// tkMethod. SetMethodProp raises EPropertyError when the signatures differ.
TMethod GetMethodProp(TObject* instance, const TPropInfo* prop);
void SetMethodProp(TObject* instance, const TPropInfo* prop, const TMethod& value);

// Any property as a Variant: enumerations as their names (Booleans as varBoolean), sets as
// "akLeft,akTop", dates as varDate, Currency as varCurrency, objects as their address in an
// Int64 (0 for nil). SetPropValue converts back with the Variant's rules (names for enumerations
// and sets); events are not reachable this way (EPropertyConvertError).
Variant GetPropValue(TObject* instance, const TPropInfo* prop);
void SetPropValue(TObject* instance, const TPropInfo* prop, const Variant& value);

// The writer's rules: IsStoredProp is the .Stored(...) answer (true when none was given);
// IsDefaultPropValue tells that the current value equals the default (see TPropBuilder::Default).
bool IsStoredProp(TObject* instance, const TPropInfo* prop);
bool IsDefaultPropValue(TObject* instance, const TPropInfo* prop);

// The same functions by property name.
const TPropInfo* RequirePropInfo(TObject* instance, std::string_view name);  // EPropertyError
inline Int64 GetOrdProp(TObject* o, std::string_view n) { return GetOrdProp(o, RequirePropInfo(o, n)); }
inline void SetOrdProp(TObject* o, std::string_view n, Int64 v) { SetOrdProp(o, RequirePropInfo(o, n), v); }
inline String GetEnumProp(TObject* o, std::string_view n) { return GetEnumProp(o, RequirePropInfo(o, n)); }
inline void SetEnumProp(TObject* o, std::string_view n, std::string_view v) {
  SetEnumProp(o, RequirePropInfo(o, n), v);
}
inline String GetSetProp(TObject* o, std::string_view n, bool brackets = false) {
  return GetSetProp(o, RequirePropInfo(o, n), brackets);
}
inline void SetSetProp(TObject* o, std::string_view n, std::string_view v) { SetSetProp(o, RequirePropInfo(o, n), v); }
inline Int64 GetInt64Prop(TObject* o, std::string_view n) { return GetInt64Prop(o, RequirePropInfo(o, n)); }
inline void SetInt64Prop(TObject* o, std::string_view n, Int64 v) { SetInt64Prop(o, RequirePropInfo(o, n), v); }
inline double GetFloatProp(TObject* o, std::string_view n) { return GetFloatProp(o, RequirePropInfo(o, n)); }
inline void SetFloatProp(TObject* o, std::string_view n, double v) { SetFloatProp(o, RequirePropInfo(o, n), v); }
inline String GetStrProp(TObject* o, std::string_view n) { return GetStrProp(o, RequirePropInfo(o, n)); }
inline void SetStrProp(TObject* o, std::string_view n, const String& v) { SetStrProp(o, RequirePropInfo(o, n), v); }
inline WideString GetWideStrProp(TObject* o, std::string_view n) { return GetWideStrProp(o, RequirePropInfo(o, n)); }
inline void SetWideStrProp(TObject* o, std::string_view n, const WideString& v) {
  SetWideStrProp(o, RequirePropInfo(o, n), v);
}
inline Variant GetVariantProp(TObject* o, std::string_view n) { return GetVariantProp(o, RequirePropInfo(o, n)); }
inline void SetVariantProp(TObject* o, std::string_view n, const Variant& v) {
  SetVariantProp(o, RequirePropInfo(o, n), v);
}
inline TObject* GetObjectProp(TObject* o, std::string_view n) { return GetObjectProp(o, RequirePropInfo(o, n)); }
inline void SetObjectProp(TObject* o, std::string_view n, TObject* v) { SetObjectProp(o, RequirePropInfo(o, n), v); }
inline TMethod GetMethodProp(TObject* o, std::string_view n) { return GetMethodProp(o, RequirePropInfo(o, n)); }
inline void SetMethodProp(TObject* o, std::string_view n, const TMethod& v) {
  SetMethodProp(o, RequirePropInfo(o, n), v);
}
inline Variant GetPropValue(TObject* o, std::string_view n) { return GetPropValue(o, RequirePropInfo(o, n)); }
inline void SetPropValue(TObject* o, std::string_view n, const Variant& v) {
  SetPropValue(o, RequirePropInfo(o, n), v);
}

// ---------------------------------------------------------------------------------------------
// Published methods and fields.

// The published method of that name in cls or its ancestors; nullptr when none.
const TMethodInfo* FindPublishedMethod(TClass cls, std::string_view name);
// The name of root's published method that method calls on root; "" when it calls something else
// (another object, or code bound in C++ with TEvent::Bind or FromFunction).
String MethodName(TObject* root, const TMethod& method);
// The published field of that name in cls or its ancestors; nullptr when none.
const TFieldInfo* FindPublishedField(TClass cls, std::string_view name);
