#include "platform/classes/TypInfo.h"

#include <charconv>
#include <cxxabi.h>
#include <cstdlib>
#include <mutex>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

[[noreturn]] void InvalidElement(std::string_view name) {
  throw EPropertyConvertError("Invalid property element: " + String(name));
}

[[noreturn]] void InvalidValue() { throw EPropertyConvertError("Invalid property value"); }

const TTypeInfo* SetElementType(const TTypeInfo* typeInfo) {
  if (!typeInfo || typeInfo->GetKind() != tkSet) InvalidValue();
  return typeInfo->GetCompType();
}

}  // namespace

// --- lookups ignoring case --------------------------------------------------------------------

namespace velmora::detail {

size_t NoCaseHash::operator()(std::string_view s) const noexcept {
  size_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : s) h = (h ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
  return h;
}

bool NoCaseEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace velmora::detail

// --- type descriptions ------------------------------------------------------------------------

TTypeInfo TTypeInfo::Ordinal(TTypeKind kind, String name, Int64 min, Int64 max) {
  TTypeInfo t;
  t.kind_ = kind;
  t.name_ = std::move(name);
  t.minValue_ = min;
  t.maxValue_ = max;
  return t;
}

TTypeInfo TTypeInfo::Enumeration(String name, std::initializer_list<const char*> names) {
  TTypeInfo t = Ordinal(tkEnumeration, std::move(name), 0, static_cast<Int64>(names.size()) - 1);
  for (const char* n : names) {
    t.enumIndex_.emplace(n, static_cast<Int64>(t.enumNames_.size()));
    t.enumNames_.emplace_back(n);
  }
  return t;
}

TTypeInfo TTypeInfo::SetOf(const TTypeInfo* element, String name) {
  if (!element || element->kind_ != tkEnumeration || element->minValue_ < 0 || element->maxValue_ > 63)
    throw EInvalidOperation("A set needs an enumeration of at most 64 members");
  TTypeInfo t;
  t.kind_ = tkSet;
  t.name_ = name.empty() ? "set of " + element->name_ : std::move(name);
  t.compType_ = element;
  return t;
}

TTypeInfo TTypeInfo::Float(String name, TFloatType type) {
  TTypeInfo t;
  t.kind_ = tkFloat;
  t.name_ = std::move(name);
  t.floatType_ = type;
  return t;
}

TTypeInfo TTypeInfo::Simple(TTypeKind kind, String name) {
  TTypeInfo t;
  t.kind_ = kind;
  t.name_ = std::move(name);
  return t;
}

TTypeInfo TTypeInfo::Class(TClass cls) {
  TTypeInfo t = Simple(tkClass, cls->ClassName());
  t.classType_ = cls;
  return t;
}

namespace {

// The readable form of an event signature, such as "void (TObject*)".
String SignatureName(const std::type_info& signature) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(signature.name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && name ? String(name.get()) : String(signature.name());
}

}  // namespace

TTypeInfo TTypeInfo::Method(const std::type_info& signature) {
  TTypeInfo t = Simple(tkMethod, SignatureName(signature));
  t.signature_ = &signature;
  return t;
}

Int64 TTypeInfo::EnumValueOf(std::string_view name) const {
  auto it = enumIndex_.find(name);
  return it == enumIndex_.end() ? -1 : minValue_ + it->second;
}

namespace velmora::detail {

const TTypeInfo* BooleanTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Enumeration("Boolean", {"False", "True"});
  return &info;
}
const TTypeInfo* CharTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Ordinal(tkChar, "Char", 0, 255);
  return &info;
}
const TTypeInfo* WideCharTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Ordinal(tkWChar, "WideChar", 0, 65535);
  return &info;
}
const TTypeInfo* SingleTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Float("Single", ftSingle);
  return &info;
}
const TTypeInfo* DoubleTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Float("Double", ftDouble);
  return &info;
}
const TTypeInfo* CurrencyTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Float("Currency", ftCurr);
  return &info;
}
const TTypeInfo* StringTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Simple(tkLString, "String");
  return &info;
}
const TTypeInfo* WideStringTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Simple(tkWString, "WideString");
  return &info;
}
const TTypeInfo* VariantTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Simple(tkVariant, "Variant");
  return &info;
}

}  // namespace velmora::detail

const TTypeInfo* TypeInfoDateTime() {
  static const TTypeInfo info = TTypeInfo::Float("TDateTime", ftDouble);
  return &info;
}
const TTypeInfo* TypeInfoDate() {
  static const TTypeInfo info = TTypeInfo::Float("TDate", ftDouble);
  return &info;
}
const TTypeInfo* TypeInfoTime() {
  static const TTypeInfo info = TTypeInfo::Float("TTime", ftDouble);
  return &info;
}
bool IsDateTimeType(const TTypeInfo* t) {
  return t == TypeInfoDateTime() || t == TypeInfoDate() || t == TypeInfoTime();
}

// --- enumeration and set text -----------------------------------------------------------------

String GetEnumName(const TTypeInfo* typeInfo, Int64 value) {
  if (typeInfo->GetKind() != tkEnumeration) return std::to_string(value);
  if (value < typeInfo->GetMinValue() || value > typeInfo->GetMaxValue())
    throw ERangeError("Value " + std::to_string(value) + " is out of range for " + typeInfo->GetName());
  return typeInfo->GetEnumNames()[static_cast<size_t>(value - typeInfo->GetMinValue())];
}

Int64 GetEnumValue(const TTypeInfo* typeInfo, std::string_view name) {
  if (typeInfo->GetKind() == tkEnumeration) return typeInfo->EnumValueOf(TrimBlanks(name));
  name = TrimBlanks(name);
  Int64 value = 0;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  return error == std::errc() && end == name.data() + name.size() ? value : -1;
}

// --- integer identifiers ----------------------------------------------------------------------

namespace {
struct IntegerConsts {
  TIdentToInt IdentToInt;
  TIntToIdent IntToIdent;
};
std::mutex& IntegerConstsMutex() {
  static std::mutex m;
  return m;
}
std::unordered_map<const TTypeInfo*, IntegerConsts>& IntegerConstsTable() {
  static std::unordered_map<const TTypeInfo*, IntegerConsts> table;
  return table;
}
std::optional<IntegerConsts> FindIntegerConsts(const TTypeInfo* type) {
  std::lock_guard lock(IntegerConstsMutex());
  auto it = IntegerConstsTable().find(type);
  if (it == IntegerConstsTable().end()) return std::nullopt;
  return it->second;
}
}  // namespace

void RegisterIntegerConsts(const TTypeInfo* IntegerType, TIdentToInt IdentToInt, TIntToIdent IntToIdent) {
  std::lock_guard lock(IntegerConstsMutex());
  IntegerConstsTable()[IntegerType] = {IdentToInt, IntToIdent};
}

TIdentToInt FindIdentToInt(const TTypeInfo* IntegerType) {
  auto consts = FindIntegerConsts(IntegerType);
  return consts ? consts->IdentToInt : nullptr;
}

TIntToIdent FindIntToIdent(const TTypeInfo* IntegerType) {
  auto consts = FindIntegerConsts(IntegerType);
  return consts ? consts->IntToIdent : nullptr;
}

String SetToString(const TTypeInfo* typeInfo, Int64 value, bool brackets) {
  const TTypeInfo* element = SetElementType(typeInfo);
  auto bits = static_cast<UInt64>(value);
  if (element->GetMaxValue() < 63 && (bits >> (element->GetMaxValue() + 1)) != 0)
    throw ERangeError("Set value out of range for " + typeInfo->GetName());
  String text;
  for (Int64 i = 0; i <= element->GetMaxValue(); ++i) {
    if (!((bits >> i) & 1u)) continue;
    if (!text.empty()) text += ',';
    text += element->GetEnumNames()[static_cast<size_t>(i)];
  }
  return brackets ? "[" + text + "]" : text;
}

Int64 StringToSet(const TTypeInfo* typeInfo, std::string_view text) {
  const TTypeInfo* element = SetElementType(typeInfo);
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '[') {
    if (text.back() != ']') InvalidElement(text);
    text = TrimBlanks(text.substr(1, text.size() - 2));
  }
  UInt64 bits = 0;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view name = TrimBlanks(text.substr(0, comma));
    Int64 v = element->EnumValueOf(name);
    if (v < 0) InvalidElement(name);
    bits |= UInt64{1} << v;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (TrimBlanks(text).empty()) InvalidElement(text);
  }
  return static_cast<Int64>(bits);
}

String SetToString(const TPropInfo* prop, Int64 value, bool brackets) {
  return SetToString(prop->GetPropType(), value, brackets);
}

Int64 StringToSet(const TPropInfo* prop, std::string_view text) { return StringToSet(prop->GetPropType(), text); }

// --- events as values -------------------------------------------------------------------------

TMethod::TMethod(TObject* Data, const TMethodInfo* Code) {
  if (!Code) return;
  if (!Data) throw EInvalidCast("Method " + Code->GetName() + " cannot be bound to nil");
  event_ = Code->Bind(Data);
  code_ = Code;
}

bool TMethod::operator==(const TMethod& o) const {
  if (!event_ || !o.event_) return event_ == o.event_;
  return event_->Equals(*o.event_);
}

// --- property descriptions --------------------------------------------------------------------

void TPropInfo::WrongKind() const { InvalidValue(); }

void TPropInfo::OutOfRange(Int64 value) const {
  throw EPropertyConvertError("Value " + std::to_string(value) + " is out of range for property " + name_);
}

void TPropInfo::OutOfRange(double value) const {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  throw EPropertyConvertError("Value " + String(text, end) + " is out of range for property " + name_);
}

void TPropInfo::SignatureMismatch(const TMethod& value) const {
  String what = value.GetCode() ? "Method " + value.GetCode()->GetName() : String("The value");
  throw EPropertyError(what + " does not match the signature of event " + name_);
}

TPublishedInfo::TPublishedInfo(TClass cls, const TPublishedInfo* parent) : class_(cls) {
  if (!parent) return;
  props_ = parent->props_;
  propIndex_ = parent->propIndex_;
  methods_ = parent->methods_;
  methodIndex_ = parent->methodIndex_;
  fieldIndex_ = parent->fieldIndex_;
  withdrawn_ = parent->withdrawn_;
}

TPublishedInfo::~TPublishedInfo() = default;

void TPublishedInfo::AddProperty(std::unique_ptr<TPropInfo> prop) {
  auto [it, added] = propIndex_.try_emplace(prop->GetName(), prop.get());
  if (added) {
    props_.push_back(prop.get());
  } else {
    for (auto& p : props_)
      if (p == it->second) p = prop.get();
    it->second = prop.get();
  }
  ownProps_.push_back(std::move(prop));
}

void TPublishedInfo::AddMethod(std::unique_ptr<TMethodInfo> method) {
  auto [it, added] = methodIndex_.try_emplace(method->GetName(), method.get());
  if (added) {
    methods_.push_back(method.get());
  } else {
    for (auto& m : methods_)
      if (m == it->second) m = method.get();
    it->second = method.get();
  }
  ownMethods_.push_back(std::move(method));
}

void TPublishedInfo::AddField(std::unique_ptr<TFieldInfo> field) {
  fieldIndex_.insert_or_assign(field->GetName(), field.get());
  ownFields_.push_back(std::move(field));
}

void TPublishedInfo::Withdraw(std::string_view name) {
  auto it = propIndex_.find(name);
  if (it == propIndex_.end()) throw EPropertyError("Property " + String(name) + " does not exist");
  std::erase(props_, it->second);
  propIndex_.erase(it);
  withdrawn_.try_emplace(String(name), true);
}

const TPropInfo* TPublishedInfo::FindProperty(std::string_view name) const {
  auto it = propIndex_.find(name);
  return it == propIndex_.end() ? nullptr : it->second;
}

const TMethodInfo* TPublishedInfo::FindMethod(std::string_view name) const {
  auto it = methodIndex_.find(name);
  return it == methodIndex_.end() ? nullptr : it->second;
}

const TFieldInfo* TPublishedInfo::FindField(std::string_view name) const {
  auto it = fieldIndex_.find(name);
  return it == fieldIndex_.end() ? nullptr : it->second;
}

const TPublishedInfo& PublishedInfoOf(TClass cls) {
  if (const TPublishedInfo* built = cls->GetPublished()) return *built;
  const TPublishedInfo* parent = cls->ClassParent() ? &PublishedInfoOf(cls->ClassParent()) : nullptr;
  static std::mutex mutex;
  // Kept for the whole run (reachable, so not a leak): components destroyed by static
  // destructors still look their fields up.
  static auto* tables = new std::vector<std::unique_ptr<TPublishedInfo>>;
  std::lock_guard lock(mutex);
  if (const TPublishedInfo* built = cls->GetPublished()) return *built;
  auto info = std::make_unique<TPublishedInfo>(cls, parent);
  // A class without its own description inherits its parent's describer, already applied.
  auto describe = cls->GetDescriber();
  if (describe && !(cls->ClassParent() && cls->ClassParent()->GetDescriber() == describe)) describe(*info);
  cls->SetPublished(info.get());
  tables->push_back(std::move(info));
  return *tables->back();
}

// --- lookups ----------------------------------------------------------------------------------

const TPropInfo* GetPropInfo(TClass cls, std::string_view name) { return PublishedInfoOf(cls).FindProperty(name); }
const TPropInfo* GetPropInfo(TObject* instance, std::string_view name) {
  return GetPropInfo(instance->ClassType(), name);
}
const std::vector<const TPropInfo*>& GetPropList(TClass cls) { return PublishedInfoOf(cls).GetProperties(); }
const std::vector<const TPropInfo*>& GetPropList(TObject* instance) { return GetPropList(instance->ClassType()); }
bool IsPublishedProp(TClass cls, std::string_view name) { return GetPropInfo(cls, name) != nullptr; }
bool IsPublishedProp(TObject* instance, std::string_view name) { return GetPropInfo(instance, name) != nullptr; }

const TPropInfo* RequirePropInfo(TObject* instance, std::string_view name) {
  if (!instance) throw EPropertyError("Property " + String(name) + " of a nil object");
  if (const TPropInfo* p = GetPropInfo(instance, name)) return p;
  throw EPropertyError("Property " + String(name) + " does not exist");
}

TTypeKind PropType(TClass cls, std::string_view name) {
  if (const TPropInfo* p = GetPropInfo(cls, name)) return p->GetPropType()->GetKind();
  throw EPropertyError("Property " + String(name) + " does not exist");
}
TTypeKind PropType(TObject* instance, std::string_view name) { return PropType(instance->ClassType(), name); }
bool PropIsType(TObject* instance, std::string_view name, TTypeKind kind) { return PropType(instance, name) == kind; }

// --- typed access -----------------------------------------------------------------------------

namespace velmora::detail {

// Checks that the property can be used on the instance before its getter or setter is called.
struct PropAccess {
  static const TPropInfo& Readable(TObject* instance, const TPropInfo* prop) {
    if (!prop) throw EPropertyError("Property does not exist");
    if (!instance) throw EPropertyError("Property " + prop->GetName() + " of a nil object");
    if (!instance->InheritsFrom(prop->GetOwnerClass()))
      throw EPropertyError("Property " + prop->GetName() + " does not belong to class " + instance->ClassName());
    return *prop;
  }
  static const TPropInfo& Writable(TObject* instance, const TPropInfo* prop) {
    const TPropInfo& p = Readable(instance, prop);
    if (!p.IsWritable()) throw EPropertyError("Property " + p.GetName() + " is read-only");
    return p;
  }
  static TTypeKind Kind(const TPropInfo& p) { return p.GetPropType()->GetKind(); }

  static Int64 GetOrd(TObject* o, const TPropInfo* p) { return Readable(o, p).GetOrd(o); }
  static void SetOrd(TObject* o, const TPropInfo* p, Int64 v) { Writable(o, p).SetOrd(o, v); }
  static double GetFloat(TObject* o, const TPropInfo* p) { return Readable(o, p).GetFloat(o); }
  static void SetFloat(TObject* o, const TPropInfo* p, double v) { Writable(o, p).SetFloat(o, v); }
  static String GetStr(TObject* o, const TPropInfo* p) {
    const TPropInfo& r = Readable(o, p);
    return Kind(r) == tkWString ? WideToUtf8(r.GetWStr(o)) : r.GetStr(o);
  }
  static void SetStr(TObject* o, const TPropInfo* p, const String& v) {
    const TPropInfo& w = Writable(o, p);
    if (Kind(w) == tkWString)
      w.SetWStr(o, Utf8ToWide(v));
    else
      w.SetStr(o, v);
  }
  static WideString GetWStr(TObject* o, const TPropInfo* p) {
    const TPropInfo& r = Readable(o, p);
    return Kind(r) == tkLString ? Utf8ToWide(r.GetStr(o)) : r.GetWStr(o);
  }
  static void SetWStr(TObject* o, const TPropInfo* p, const WideString& v) {
    const TPropInfo& w = Writable(o, p);
    if (Kind(w) == tkLString)
      w.SetStr(o, WideToUtf8(v));
    else
      w.SetWStr(o, v);
  }
  static Variant GetVar(TObject* o, const TPropInfo* p) { return Readable(o, p).GetVar(o); }
  static void SetVar(TObject* o, const TPropInfo* p, const Variant& v) { Writable(o, p).SetVar(o, v); }
  static TObject* GetObj(TObject* o, const TPropInfo* p) { return Readable(o, p).GetObj(o); }
  static void SetObj(TObject* o, const TPropInfo* p, TObject* v) { Writable(o, p).SetObj(o, v); }
  static TMethod GetMeth(TObject* o, const TPropInfo* p) { return Readable(o, p).GetMeth(o); }
  static void SetMeth(TObject* o, const TPropInfo* p, const TMethod& v) { Writable(o, p).SetMeth(o, v); }

  static bool IsStored(TObject* o, const TPropInfo* p) {
    const TPropInfo& r = Readable(o, p);
    if (r.neverStored_) return false;
    return !r.stored_ || r.stored_(o);
  }
  static bool IsDefault(TObject* o, const TPropInfo* p) { return Readable(o, p).IsDefault(o); }
};

}  // namespace velmora::detail

using velmora::detail::PropAccess;

Int64 GetOrdProp(TObject* o, const TPropInfo* p) { return PropAccess::GetOrd(o, p); }
void SetOrdProp(TObject* o, const TPropInfo* p, Int64 v) { PropAccess::SetOrd(o, p, v); }
Int64 GetInt64Prop(TObject* o, const TPropInfo* p) { return PropAccess::GetOrd(o, p); }
void SetInt64Prop(TObject* o, const TPropInfo* p, Int64 v) { PropAccess::SetOrd(o, p, v); }

String GetEnumProp(TObject* o, const TPropInfo* p) {
  return GetEnumName(p ? p->GetPropType() : nullptr, PropAccess::GetOrd(o, p));
}

void SetEnumProp(TObject* o, const TPropInfo* p, std::string_view value) {
  PropAccess::Writable(o, p);
  Int64 v = GetEnumValue(p->GetPropType(), value);
  if (v < 0) InvalidElement(value);
  PropAccess::SetOrd(o, p, v);
}

String GetSetProp(TObject* o, const TPropInfo* p, bool brackets) {
  Int64 bits = PropAccess::GetOrd(o, p);
  return SetToString(p->GetPropType(), bits, brackets);
}

void SetSetProp(TObject* o, const TPropInfo* p, std::string_view value) {
  PropAccess::Writable(o, p);
  PropAccess::SetOrd(o, p, StringToSet(p->GetPropType(), value));
}

double GetFloatProp(TObject* o, const TPropInfo* p) { return PropAccess::GetFloat(o, p); }
void SetFloatProp(TObject* o, const TPropInfo* p, double v) { PropAccess::SetFloat(o, p, v); }
String GetStrProp(TObject* o, const TPropInfo* p) { return PropAccess::GetStr(o, p); }
void SetStrProp(TObject* o, const TPropInfo* p, const String& v) { PropAccess::SetStr(o, p, v); }
WideString GetWideStrProp(TObject* o, const TPropInfo* p) { return PropAccess::GetWStr(o, p); }
void SetWideStrProp(TObject* o, const TPropInfo* p, const WideString& v) { PropAccess::SetWStr(o, p, v); }
Variant GetVariantProp(TObject* o, const TPropInfo* p) { return PropAccess::GetVar(o, p); }
void SetVariantProp(TObject* o, const TPropInfo* p, const Variant& v) { PropAccess::SetVar(o, p, v); }
TObject* GetObjectProp(TObject* o, const TPropInfo* p) { return PropAccess::GetObj(o, p); }
void SetObjectProp(TObject* o, const TPropInfo* p, TObject* v) { PropAccess::SetObj(o, p, v); }
TMethod GetMethodProp(TObject* o, const TPropInfo* p) { return PropAccess::GetMeth(o, p); }
void SetMethodProp(TObject* o, const TPropInfo* p, const TMethod& v) { PropAccess::SetMeth(o, p, v); }
bool IsStoredProp(TObject* o, const TPropInfo* p) { return PropAccess::IsStored(o, p); }
bool IsDefaultPropValue(TObject* o, const TPropInfo* p) { return PropAccess::IsDefault(o, p); }

Variant GetPropValue(TObject* o, const TPropInfo* p) {
  const TTypeInfo* type = PropAccess::Readable(o, p).GetPropType();
  switch (type->GetKind()) {
    case tkEnumeration:
      if (type == TypeInfoOf<bool>()) return Variant(GetOrdProp(o, p) != 0);
      return Variant(GetEnumProp(o, p));
    case tkSet: return Variant(GetSetProp(o, p));
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkInt64: return Variant(GetOrdProp(o, p));
    case tkFloat:
      if (IsDateTimeType(type)) return VarFromDateTime(GetFloatProp(o, p));
      if (type->GetFloatType() == ftCurr) return Variant(Currency::FromDouble(GetFloatProp(o, p)));
      return Variant(GetFloatProp(o, p));
    case tkLString: return Variant(GetStrProp(o, p));
    case tkWString: return Variant(GetWideStrProp(o, p));
    case tkVariant: return GetVariantProp(o, p);
    case tkClass: return Variant(static_cast<Int64>(reinterpret_cast<intptr_t>(GetObjectProp(o, p))));
    default: InvalidValue();
  }
}

void SetPropValue(TObject* o, const TPropInfo* p, const Variant& value) {
  const TTypeInfo* type = PropAccess::Writable(o, p).GetPropType();
  switch (type->GetKind()) {
    case tkEnumeration:
      if (VarIsStr(value)) return SetEnumProp(o, p, value.AsString());
      if (type == TypeInfoOf<bool>()) return SetOrdProp(o, p, value.AsBoolean() ? 1 : 0);
      return SetOrdProp(o, p, value.AsInt64());
    case tkSet:
      if (VarIsStr(value)) return SetSetProp(o, p, value.AsString());
      return SetOrdProp(o, p, value.AsInt64());
    case tkInteger:
      if (VarIsStr(value)) {
        Integer v = 0;
        TIdentToInt identToInt = FindIdentToInt(type);
        if (identToInt && identToInt(value.AsString(), v)) return SetOrdProp(o, p, v);
      }
      return SetOrdProp(o, p, value.AsInt64());
    case tkChar:
    case tkWChar:
    case tkInt64: return SetOrdProp(o, p, value.AsInt64());
    case tkFloat:
      if (IsDateTimeType(type)) return SetFloatProp(o, p, value.AsDateTime());
      return SetFloatProp(o, p, value.AsDouble());
    case tkLString: return SetStrProp(o, p, value.AsString());
    case tkWString: return SetWideStrProp(o, p, value.AsWideString());
    case tkVariant: return SetVariantProp(o, p, value);
    case tkClass:
      // An object cannot be made from a number; only clearing the reference is possible.
      if (VarIsClear(value) || VarIsNull(value)) return SetObjectProp(o, p, nullptr);
      InvalidValue();
    default: InvalidValue();
  }
}

// --- published methods and fields -------------------------------------------------------------

const TMethodInfo* FindPublishedMethod(TClass cls, std::string_view name) {
  return PublishedInfoOf(cls).FindMethod(name);
}

String MethodName(TObject* root, const TMethod& method) {
  if (!root || !method.Assigned()) return {};
  for (const TMethodInfo* m : PublishedInfoOf(root->ClassType()).GetMethods())
    if (m->GetSignature() == *method.GetSignature() && TMethod(root, m) == method) return m->GetName();
  return {};
}

const TFieldInfo* FindPublishedField(TClass cls, std::string_view name) { return PublishedInfoOf(cls).FindField(name); }
