#pragma once
// TObject and its run-time class description. Every class of the component model declares itself
// with VCL_DECLARE_CLASS in its body and VCL_IMPLEMENT_CLASS in its source file; that gives it a
// class name, a parent class, a virtual constructor where one exists, and the slot in which the
// published-property table lives.

#include <atomic>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/System.h"

class TObject;
class TMetaClass;
class TPublishedInfo;  // the published-property table, defined with the component model
using TClass = const TMetaClass*;

class TMetaClass {
public:
  // The virtual constructor: components take their owner, collection items their collection;
  // classes constructible without arguments ignore it.
  using Creator = TObject* (*)(TObject* arg);
  using Describer = void (*)(TPublishedInfo&);

  TMetaClass(const char* name, TClass parent, Creator creator, Describer describer)
      : name_(name),
        parent_(parent),
        creator_(creator),
        describer_(describer),
        chain_(parent ? parent->chain_ : std::vector<TClass>()),
        depth_(chain_.size()) {
    chain_.push_back(this);
  }
  TMetaClass(const TMetaClass&) = delete;
  TMetaClass& operator=(const TMetaClass&) = delete;

  const String& ClassName() const { return name_; }
  TClass ClassParent() const { return parent_; }
  // One look at the class's chain of ancestors, at the depth of ancestor: type tests run for
  // every object of loops that walk many. Most tests ask for the object's own class, which needs
  // no look at the chain.
  bool InheritsFrom(TClass ancestor) const {
    return ancestor == this || (ancestor && ancestor->depth_ < depth_ && chain_[ancestor->depth_] == ancestor);
  }
  bool CanCreate() const { return creator_ != nullptr; }
  // Creates an instance through the virtual constructor and runs its AfterConstruction;
  // EInvalidOperation for abstract classes.
  TObject* Create(TObject* arg = nullptr) const;
  Describer GetDescriber() const { return describer_; }

  // Filled on first use by the component model (PublishedInfoOf), which owns it; nullptr before.
  const TPublishedInfo* GetPublished() const { return published_.load(std::memory_order_acquire); }
  void SetPublished(const TPublishedInfo* Value) const { published_.store(Value, std::memory_order_release); }

private:
  String name_;
  TClass parent_;
  Creator creator_;
  Describer describer_;
  // TObject's class first, this class last.
  std::vector<TClass> chain_;
  // This class's place in chain_ (and in the chains of its descendants); TObject's is 0.
  size_t depth_;
  mutable std::atomic<const TPublishedInfo*> published_{nullptr};
};

class TObject {
public:
  // Tells the object-created hook, when one is set.
  TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  // Tells the object-freed hook, when one is set.
  virtual ~TObject();

  using inherited = void;
  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  const String& ClassName() const { return ClassType()->ClassName(); }
  bool InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }
  // Same as the "is" test of the class library.
  template <class T>
  bool Is() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }

  // Runs once the whole object is constructed, so that it may call virtual functions of the most
  // derived class (a C++ constructor cannot). TMetaClass::Create and New<T> call it.
  virtual void AfterConstruction() {}
};

// A hook called with every object as its destruction ends (the destructors of its classes have
// run; only its address is left to use). A registry that keeps references to objects it does not
// own sets it to forget them, so that a freed object's reused address never names a new object
// through an old reference. One hook at a time: setting one returns the hook it replaces, and
// nullptr removes it. It may be called from any thread that frees an object.
using TObjectFreedHook = void (*)(TObject* Obj);
TObjectFreedHook SetObjectFreedHook(TObjectFreedHook Hook);

// Its counterpart: a hook called with every object as its construction begins (no constructor
// has run; only its address is of use), so that a registry that remembers the addresses of freed
// objects learns when one of them holds an object again. The same rules as the freed hook.
using TObjectCreatedHook = void (*)(TObject* Obj);
TObjectCreatedHook SetObjectCreatedHook(TObjectCreatedHook Hook);

// Constructs a T and runs its AfterConstruction: the way to create objects whose set-up needs
// the finished object (forms and data modules read their descriptions there).
template <class T, class... Args>
T* New(Args&&... args) {
  T* obj = new T(std::forward<Args>(args)...);
  auto freeObj = OnFailure([&] { delete obj; });
  obj->AfterConstruction();
  return obj;
}

// The "as" cast of the class library: nullptr stays nullptr, a wrong class raises EInvalidCast.
template <class T>
T* As(TObject* obj) {
  if (!obj) return nullptr;
  if (auto* t = dynamic_cast<T*>(obj)) return t;
  throw EInvalidCast("Invalid class typecast");
}

// The "is" test with the cast, by the run-time class: a walk up the class chain, where the C++
// run-time's search through the type graph costs a hundred times more on the deep hierarchies
// of components that implement interfaces (loops over every object of a report band). nullptr
// when Obj is nullptr or not a T. T must declare its own class (VCL_DECLARE_CLASS): a C++
// subclass without one shares its parent's and could not be told apart.
template <class T>
T* ClassCast(TObject* Obj) {
  static_assert(std::is_same_v<decltype(&T::ClassType), TClass (T::*)() const>,
                "ClassCast needs a class that declares its run-time class");
  return Obj && Obj->InheritsFrom(T::StaticClass()) ? static_cast<T*>(Obj) : nullptr;
}
template <class T>
const T* ClassCast(const TObject* Obj) {
  return ClassCast<T>(const_cast<TObject*>(Obj));
}

namespace velmora::detail {

template <class T>
constexpr TMetaClass::Creator CreatorFor() {
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else if constexpr (requires { typename T::CreateArg; }) {
    if constexpr (std::is_constructible_v<T, typename T::CreateArg>) {
      return [](TObject* arg) -> TObject* {
        using Arg = std::remove_pointer_t<typename T::CreateArg>;
        Arg* typed = arg ? dynamic_cast<Arg*>(arg) : nullptr;
        if (arg && !typed) throw EInvalidCast("Invalid class typecast");
        return new T(typed);
      };
    } else {
      return nullptr;
    }
  } else if constexpr (std::is_default_constructible_v<T>) {
    return [](TObject*) -> TObject* { return new T(); };
  } else {
    return nullptr;
  }
}

// A class describes its published properties by declaring
//   static void DescribePublished(TPublishedInfo&);
// in its own body. A class that declares none finds its parent's through name lookup; the table
// builder sees the same function as the parent's and adds nothing (a compile-time comparison of
// the two addresses is not a constant expression for every compiler setting).
template <class T>
constexpr TMetaClass::Describer DescriberFor() {
  if constexpr (requires { &T::DescribePublished; })
    return &T::DescribePublished;
  else
    return nullptr;
}

}  // namespace velmora::detail

// StaticClass answers from a pointer set once the class is made: type tests ask for it in loops
// over every object of a report, where the guard of a function-local static, behind a call,
// cost as much as the test itself.
#define VCL_DECLARE_CLASS(Self, Base)                               \
public:                                                             \
  using inherited = Base;                                           \
  static TClass StaticClass() {                                     \
    const TClass made = madeClass_.load(std::memory_order_acquire); \
    return made ? made : MakeStaticClass();                         \
  }                                                                 \
  TClass ClassType() const override { return Self::StaticClass(); } \
                                                                    \
private:                                                            \
  static TClass MakeStaticClass();                                  \
  static inline constinit std::atomic<TClass> madeClass_{nullptr};  \
                                                                    \
public:

#define VCL_IMPLEMENT_CLASS(Self)                                                                              \
  TClass Self::MakeStaticClass() {                                                                             \
    static const TMetaClass meta(#Self, Self::inherited::StaticClass(), ::velmora::detail::CreatorFor<Self>(), \
                                 ::velmora::detail::DescriberFor<Self>());                                     \
    madeClass_.store(&meta, std::memory_order_release);                                                        \
    return &meta;                                                                                              \
  }
