#pragma once
// Events as the component model knows them: a method bound to an object, which can be assigned,
// compared, cleared and tested. `var` parameters are references in the signature.
//
//   OnClick = TNotifyEvent::Bind<&TForm1::Button1Click>(this);   // fast, compile-time method
//   OnClick = TNotifyEvent(this, &TForm1::Button1Click);          // method pointer at run time
//   OnClick = TNotifyEvent::FromFunction([](TObject* s) { ... });  // any callable
//
// Two events are equal when they call the same code on the same object.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>

#include "platform/rtl/Object.h"

template <class Sig>
class TEvent;

template <class... Args>
class TEvent<void(Args...)> {
public:
  TEvent() = default;
  TEvent(std::nullptr_t) {}

  template <auto Method, class C>
  static TEvent Bind(C* object) {
    TEvent e;
    e.data_ = object;
    e.invoke_ = [](const TEvent& self, Args... args) {
      (static_cast<C*>(self.data_)->*Method)(std::forward<Args>(args)...);
    };
    e.SetCode(&typeid(std::integral_constant<decltype(Method), Method>), nullptr, 0);
    return e;
  }

  template <class C, class M>
  TEvent(C* object, void (M::*method)(Args...)) {
    static_assert(std::is_base_of_v<M, C>);
    using Ptr = void (M::*)(Args...);
    data_ = static_cast<M*>(object);
    holder_ = std::make_shared<Ptr>(method);
    invoke_ = [](const TEvent& self, Args... args) {
      auto m = *static_cast<const Ptr*>(self.holder_.get());
      (static_cast<M*>(self.data_)->*m)(std::forward<Args>(args)...);
    };
    SetCode(&typeid(Ptr), &method, sizeof(method));
  }

  static TEvent FromFunction(std::function<void(Args...)> fn, void* object = nullptr) {
    TEvent e;
    auto box = std::make_shared<std::function<void(Args...)>>(std::move(fn));
    e.data_ = object;
    e.invoke_ = [](const TEvent& self, Args... args) {
      (*static_cast<const std::function<void(Args...)>*>(self.holder_.get()))(std::forward<Args>(args)...);
    };
    const void* id = box.get();
    e.SetCode(&typeid(void), &id, sizeof(id));
    e.holder_ = std::move(box);
    return e;
  }

  explicit operator bool() const { return invoke_ != nullptr; }
  bool Assigned() const { return invoke_ != nullptr; }
  void Clear() { *this = TEvent(); }
  // The object the method is bound to (the method's Data in the class library's terms).
  void* GetData() const { return data_; }

  void operator()(Args... args) const {
    if (invoke_) invoke_(*this, std::forward<Args>(args)...);
  }

  bool operator==(const TEvent& o) const { return data_ == o.data_ && codeType_ == o.codeType_ && code_ == o.code_; }
  bool operator==(std::nullptr_t) const { return !invoke_; }

private:
  void SetCode(const std::type_info* type, const void* bytes, size_t n) {
    codeType_ = type;
    code_.fill(0);
    if (n) std::memcpy(code_.data(), bytes, n < code_.size() ? n : code_.size());
  }

  void* data_ = nullptr;
  void (*invoke_)(const TEvent&, Args...) = nullptr;
  std::shared_ptr<const void> holder_;
  const std::type_info* codeType_ = nullptr;
  std::array<unsigned char, 16> code_{};
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;
