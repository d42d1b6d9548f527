#pragma once
// Describing the published members of a class: what the DescribePublished functions (in the
// classes' .cpp files) include. Readers of the tables need only platform/classes/TypInfo.h.
//
// A class publishes its members in a static function of its own body, which VCL_IMPLEMENT_CLASS
// finds (see platform/rtl/Object.h):
//
//   class TButton : public TControl {
//     VCL_DECLARE_CLASS(TButton, TControl)
//   public:
//     static void DescribePublished(TPublishedInfo& P) {
//       P.Property("Caption", &TButton::GetCaption, &TButton::SetCaption);
//       P.Property("Default", &TButton::GetDefault, &TButton::SetDefault).Default(false);
//       P.Property("Align", &TButton::GetAlign, &TButton::SetAlign).Default(alNone);
//       P.Property("Anchors", &TButton::GetAnchors, &TButton::SetAnchors)
//           .Default(TAnchors{akLeft, akTop});
//       P.Property("Created", &TButton::GetCreated).AsDateTime();        // read-only
//       P.Property("Left", [](TButton* b) { return b->Left; },
//                  [](TButton* b, Integer v) { b->SetBounds(v, b->Top, b->Width, b->Height); });
//       P.Property("Hint", &TButton::GetHint, &TButton::SetHint).Stored(&TButton::IsHintStored);
//       P.Event("OnClick", &TButton::FOnClick);
//       P.Method("Button1Click", &TForm1::Button1Click);   // in a form class: bindable by name
//       P.Field("Button1", &TForm1::Button1);   // in a form class: points to its component
//                                                 // named Button1 (kept by TComponent)
//     }
//   };
//
// Getters are member functions (const or not), data members, or callables taking the object
// pointer; setters likewise (a data member is written directly). No setter = read-only. The
// property's type follows from the getter's result:
//   bool -> tkEnumeration "Boolean"; char -> tkChar; char16_t -> tkWChar; integers up to 32 bits
//   -> tkInteger (with their range); 64-bit integers (Int64, NativeInt) -> tkInt64;
//   enumerations registered with VCL_ENUM_TYPEINFO -> tkEnumeration; Set<E> -> tkSet;
//   float/double -> tkFloat (ftSingle/ftDouble; .AsDateTime()/.AsDate()/.AsTime() give the
//   TDateTime/TDate/TTime float types); Currency -> tkFloat ftCurr; String -> tkLString;
//   WideString -> tkWString; Variant -> tkVariant; pointers to TObject-derived classes ->
//   tkClass; TEvent<...> -> tkMethod.
// A derived class that declares a property of an inherited name replaces the inherited entry in
// place (to change its default, for example); one that does not offer an inherited property
// withdraws it (P.Withdraw("PasswordChar")).
//

#include <functional>
#include <optional>
#include <type_traits>

#include "platform/classes/TypInfo.h"

namespace velmora::detail {

// What a getter, setter or predicate is called on, and what it gives or takes.
template <class F>
struct Callable;
template <class C, class R>
struct Callable<R (C::*)() const> {
  using Class = C;
  using Result = R;
};
template <class C, class R>
struct Callable<R (C::*)()> {
  using Class = C;
  using Result = R;
};
template <class C, class R>
struct Callable<R C::*> {
  using Class = C;
  using Result = R;
  using Arg = R;
};
template <class C, class A>
struct Callable<void (C::*)(A)> {
  using Class = C;
  using Arg = A;
};
template <class L, class C, class R>
struct Callable<R (L::*)(C*) const> {
  using Class = std::remove_cv_t<C>;
  using Result = R;
};
template <class L, class C, class A>
struct Callable<void (L::*)(C*, A) const> {
  using Class = std::remove_cv_t<C>;
  using Arg = A;
};
template <class F>
  requires requires { &F::operator(); }
struct Callable<F> : Callable<decltype(&F::operator())> {};

template <class F, class C>
decltype(auto) CallGet(const F& f, C* obj) {
  if constexpr (std::is_member_pointer_v<F>)
    return std::invoke(f, obj);
  else
    return f(obj);
}
template <class F, class C, class V>
void CallSet(const F& f, C* obj, V&& value) {
  if constexpr (std::is_member_object_pointer_v<F>)
    obj->*f = std::forward<V>(value);
  else if constexpr (std::is_member_function_pointer_v<F>)
    (obj->*f)(std::forward<V>(value));
  else
    f(obj, std::forward<V>(value));
}

template <class V, class G, class S>
class TypedPropInfo;

}  // namespace velmora::detail

// Returned by TPublishedInfo::Property/Event to state defaults, storage and date types.
template <class V>
class TPropBuilder {
public:
  explicit TPropBuilder(TPropInfo& info, std::optional<V>& defaultValue) : info_(info), default_(defaultValue) {}
  // The value the writer leaves out. Without it ordinal properties are always written, and
  // floats, strings, objects, events and variants are left out when 0, "", nil or unassigned.
  TPropBuilder& Default(V value) {
    default_ = std::move(value);
    info_.defaultMode_ = TPropInfo::DefaultMode::Given;
    return *this;
  }
  // Always written, even when 0 or empty.
  TPropBuilder& NoDefault() {
    default_.reset();
    info_.defaultMode_ = TPropInfo::DefaultMode::None;
    return *this;
  }
  TPropBuilder& Stored(bool stored) {
    info_.stored_ = nullptr;
    info_.neverStored_ = !stored;
    return *this;
  }
  // A member function `bool IsXStored() const` or a callable taking the object pointer.
  template <class F>
    requires(!std::is_same_v<F, bool>)
  TPropBuilder& Stored(F predicate) {
    using C = typename velmora::detail::Callable<F>::Class;
    info_.neverStored_ = false;
    info_.stored_ = [predicate](TObject* o) {
      return static_cast<bool>(velmora::detail::CallGet(predicate, static_cast<C*>(o)));
    };
    return *this;
  }
  // A double property holding a date and time, a date, or a time of day.
  TPropBuilder& AsDateTime() { return DateType(TypeInfoDateTime()); }
  TPropBuilder& AsDate() { return DateType(TypeInfoDate()); }
  TPropBuilder& AsTime() { return DateType(TypeInfoTime()); }

private:
  TPropBuilder& DateType(const TTypeInfo* type) {
    static_assert(std::is_same_v<V, double>, "only double properties hold dates");
    info_.type_ = type;
    return *this;
  }
  TPropInfo& info_;
  std::optional<V>& default_;
};

template <class C, class Sig>
auto TPublishedInfo::Event(const char* name, TEvent<Sig> C::*field) {
  return Property(name, field, field);
}

template <class G, class S>
auto TPublishedInfo::Event(const char* name, G getter, S setter) {
  using V = std::remove_cvref_t<typename velmora::detail::Callable<G>::Result>;
  static_assert(velmora::detail::IsEvent<V>::value, "Event needs a TEvent property");
  return Property(name, getter, setter);
}

// ---------------------------------------------------------------------------------------------
// Implementation of the describing templates.

namespace velmora::detail {

template <class V, class G, class S>
class TypedPropInfo final : public TPropInfo {
  using GC = typename Callable<G>::Class;
  static constexpr bool kWritable = !std::is_same_v<S, std::nullptr_t>;
  static constexpr bool kOrdinal = std::is_integral_v<V> || std::is_enum_v<V> || IsSet<V>::value;
  static constexpr bool kFloat = std::is_floating_point_v<V> || std::is_same_v<V, Currency>;

public:
  TypedPropInfo(const char* name, TClass owner, G getter, S setter)
      : TPropInfo(name, owner, TypeInfoOf<V>(), kWritable), get_(getter), set_(setter) {}

private:
  friend class ::TPublishedInfo;  // hands default_ to the builder that states it

  V Get(TObject* o) const { return CallGet(get_, static_cast<GC*>(o)); }
  void Put(TObject* o, V v) const {
    if constexpr (kWritable) {
      using SC = typename Callable<S>::Class;
      CallSet(set_, static_cast<SC*>(o), std::move(v));
    }
  }

  Int64 GetOrd(TObject* o) const override {
    if constexpr (IsSet<V>::value)
      return static_cast<Int64>(Get(o).Bits());
    else if constexpr (kOrdinal)
      return static_cast<Int64>(Get(o));
    else
      WrongKind();
  }
  void SetOrd(TObject* o, Int64 v) const override {
    if constexpr (IsSet<V>::value) {
      auto max = GetPropType()->GetCompType()->GetMaxValue();
      if (max < 63 && (static_cast<UInt64>(v) >> (max + 1)) != 0) OutOfRange(v);
      Put(o, V::FromBits(static_cast<UInt64>(v)));
    } else if constexpr (kOrdinal) {
      CheckRange(v);
      Put(o, static_cast<V>(v));
    } else {
      WrongKind();
    }
  }
  double GetFloat(TObject* o) const override {
    if constexpr (std::is_same_v<V, Currency>)
      return Get(o).ToDouble();
    else if constexpr (kFloat)
      return Get(o);
    else
      WrongKind();
  }
  void SetFloat(TObject* o, double v) const override {
    if constexpr (std::is_same_v<V, Currency>) {
      Put(o, Currency::FromDouble(v));
    } else if constexpr (kFloat) {
      // A finite value too large for the type would be stored as infinity.
      if (std::isfinite(v) && !std::isfinite(static_cast<V>(v))) OutOfRange(v);
      Put(o, static_cast<V>(v));
    } else {
      WrongKind();
    }
  }
  String GetStr(TObject* o) const override {
    if constexpr (std::is_same_v<V, String>)
      return Get(o);
    else
      WrongKind();
  }
  void SetStr(TObject* o, const String& v) const override {
    if constexpr (std::is_same_v<V, String>)
      Put(o, v);
    else
      WrongKind();
  }
  WideString GetWStr(TObject* o) const override {
    if constexpr (std::is_same_v<V, WideString>)
      return Get(o);
    else
      WrongKind();
  }
  void SetWStr(TObject* o, const WideString& v) const override {
    if constexpr (std::is_same_v<V, WideString>)
      Put(o, v);
    else
      WrongKind();
  }
  Variant GetVar(TObject* o) const override {
    if constexpr (std::is_same_v<V, Variant>)
      return Get(o);
    else
      WrongKind();
  }
  void SetVar(TObject* o, const Variant& v) const override {
    if constexpr (std::is_same_v<V, Variant>)
      Put(o, v);
    else
      WrongKind();
  }
  TObject* GetObj(TObject* o) const override {
    if constexpr (std::is_pointer_v<V>)
      return Get(o);
    else
      WrongKind();
  }
  void SetObj(TObject* o, TObject* v) const override {
    if constexpr (std::is_pointer_v<V>) {
      V typed = dynamic_cast<V>(v);
      if (v && !typed) WrongKind();
      Put(o, typed);
    } else {
      WrongKind();
    }
  }
  TMethod GetMeth(TObject* o) const override {
    if constexpr (IsEvent<V>::value)
      return TMethod::FromEvent(Get(o));
    else
      WrongKind();
  }
  void SetMeth(TObject* o, const TMethod& v) const override {
    if constexpr (IsEvent<V>::value) {
      if (v.Assigned() && *v.GetSignature() != typeid(typename IsEvent<V>::Signature)) SignatureMismatch(v);
      Put(o, v.template ToEvent<typename IsEvent<V>::Signature>());
    } else {
      WrongKind();
    }
  }
  bool IsDefault(TObject* o) const override {
    if (defaultMode_ == DefaultMode::None) return false;
    if (defaultMode_ == DefaultMode::Given) {
      if constexpr (std::is_same_v<V, Variant>)
        return VarSameValue(Get(o), *default_);
      else
        return Get(o) == *default_;
    }
    if constexpr (kOrdinal)
      return false;
    else if constexpr (kFloat)
      return Get(o) == V{};
    else if constexpr (std::is_same_v<V, String> || std::is_same_v<V, WideString>)
      return Get(o).empty();
    else if constexpr (std::is_same_v<V, Variant>)
      return VarIsEmpty(Get(o));
    else if constexpr (std::is_pointer_v<V>)
      return Get(o) == nullptr;
    else
      return !Get(o);  // events
  }

  G get_;
  S set_;
  std::optional<V> default_;
};

template <class C, class Sig>
class TypedMethodInfo;
template <class C, class... Args>
class TypedMethodInfo<C, void(Args...)> final : public TMethodInfo {
public:
  TypedMethodInfo(const char* name, void (C::*method)(Args...))
      : TMethodInfo(name, C::StaticClass(), typeid(void(Args...))), method_(method) {}

private:
  std::shared_ptr<const BoxedEvent> Bind(TObject* data) const override {
    C* target = As<C>(data);
    return std::make_shared<BoxedEventOf<void(Args...)>>(TEvent<void(Args...)>(target, method_));
  }
  void (C::*method_)(Args...);
};

template <class C, class F>
class TypedFieldInfo final : public TFieldInfo {
public:
  TypedFieldInfo(const char* name, F* C::*field) : TFieldInfo(name, F::StaticClass()), field_(field) {}
  TObject* Get(TObject* instance) const override { return As<C>(instance)->*field_; }
  void Set(TObject* instance, TObject* value) const override { As<C>(instance)->*field_ = As<F>(value); }

private:
  F* C::*field_;
};

}  // namespace velmora::detail

template <class G, class S>
auto TPublishedInfo::Property(const char* name, G getter, S setter) {
  using V = std::remove_cvref_t<typename velmora::detail::Callable<G>::Result>;
  if constexpr (!std::is_same_v<S, std::nullptr_t>) {
    using A = std::remove_cvref_t<typename velmora::detail::Callable<S>::Arg>;
    static_assert(std::is_same_v<A, V>, "getter and setter must use the same type");
  }
  auto prop = std::make_unique<velmora::detail::TypedPropInfo<V, G, S>>(name, class_, getter, setter);
  auto& typed = *prop;
  AddProperty(std::move(prop));
  return TPropBuilder<V>(typed, typed.default_);
}

template <class C, class... Args>
void TPublishedInfo::Method(const char* name, void (C::*method)(Args...)) {
  AddMethod(std::make_unique<velmora::detail::TypedMethodInfo<C, void(Args...)>>(name, method));
}

template <class C, class F>
void TPublishedInfo::Field(const char* name, F* C::*field) {
  AddField(std::make_unique<velmora::detail::TypedFieldInfo<C, F>>(name, field));
}
