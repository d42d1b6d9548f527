#pragma once
// A toolkit for writing automation objects: a class lists its members once (name, getter,
// putter), and TAutoObject answers GetIDsOfNames and Invoke from that list with the platform's
// statuses, so a member body is plain C++ that reads its arguments through TOleArgs and throws.
//
// Rules the toolkit applies to every object:
// - Member names match without regard to case. The member registered as the default one also
//   answers DISPID_VALUE (0).
// - A method call and a property get are the same request (callers send either flag, or both).
// - Arguments are in call order; an argument that is Unassigned counts as omitted, so an
//   optional argument can be skipped by position ("Add(Unassigned(), sheet)").
// - A property put on a member without a putter whose getter, called with the put's index
//   arguments, yields an automation object, assigns that object's default member
//   ("Cells(1, 1) := x" sets the cell's value), as automation clients expect.
// - Errors: a member body throws EOleSysError with a DISP_E_* status for a call it cannot take
//   (TOleArgs does so for a wrong argument count or type); any other Exception becomes
//   DISP_E_EXCEPTION with its message as the description.

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Dispatch.h"

// The arguments of one call, with conversions that fail with the platform's automation errors.
class TOleArgs {
public:
  explicit TOleArgs(const std::vector<Variant>& args) : args_(args) {}

  Integer GetCount() const { return static_cast<Integer>(args_.size()); }
  // Fails with DISP_E_BADPARAMCOUNT unless min <= GetCount() <= max.
  void Expect(Integer min, Integer max) const;
  // Whether argument index (from 0) was given and is not Unassigned.
  bool Has(Integer index) const;
  // The argument as given; DISP_E_PARAMNOTFOUND when omitted.
  const Variant& GetAt(Integer index) const;

  // Conversions; DISP_E_TYPEMISMATCH ("Type mismatch.") when the value has no such form,
  // DISP_E_PARAMNOTFOUND when a required argument is omitted.
  Integer GetInt(Integer index) const;
  double GetDouble(Integer index) const;
  bool GetBool(Integer index) const;
  String GetStr(Integer index) const;
  Integer IntOr(Integer index, Integer fallback) const { return Has(index) ? GetInt(index) : fallback; }
  bool BoolOr(Integer index, bool fallback) const { return Has(index) ? GetBool(index) : fallback; }

private:
  const std::vector<Variant>& args_;
};

// Raises the status of a failed call (DISP_E_TYPEMISMATCH, DISP_E_BADINDEX, ...).
[[noreturn]] void OleCheckFail(HRESULT status);

class TAutoObject;

// One member: a getter (also used for method calls) and an optional putter.
struct TDispatchMember {
  using Getter = std::function<Variant(TAutoObject&, const TOleArgs&)>;
  using Putter = std::function<void(TAutoObject&, const TOleArgs&, const Variant&)>;
  String Name;
  Getter Get;
  Putter Put;
  bool IsMethod = false;  // a method takes no put, not even through a default member
};

// The member list of one class. DISPIDs are the positions in the list, counted from 1.
class TDispatchMembers {
public:
  DISPID Find(const String& name) const;
  const TDispatchMember* At(DISPID id) const;
  DISPID GetDefaultMember() const { return default_; }

protected:
  void Add(TDispatchMember member, bool isDefault);

private:
  std::vector<TDispatchMember> members_;
  std::unordered_map<String, DISPID> byName_;  // lower-case names
  DISPID default_ = DISPID_UNKNOWN;
};

// The typed builder a class uses to list its members:
//   static const TMembersOf<TFoo> members = TMembersOf<TFoo>()
//       .Property("Visible", &TFoo::GetVisible, &TFoo::SetVisible)
//       .Method("Quit", [](TFoo& self, const TOleArgs&) { self.Quit(); return Variant(); });
template <class T>
class TMembersOf : public TDispatchMembers {
public:
  using Getter = std::function<Variant(T&, const TOleArgs&)>;
  using Putter = std::function<void(T&, const TOleArgs&, const Variant&)>;

  TMembersOf& Property(String name, Getter get, Putter put = {}) {
    return Member(std::move(name), std::move(get), std::move(put), false, false);
  }
  TMembersOf& Method(String name, Getter call) { return Member(std::move(name), std::move(call), {}, true, false); }
  TMembersOf& Default(String name, Getter get, Putter put = {}) {
    return Member(std::move(name), std::move(get), std::move(put), false, true);
  }

private:
  TMembersOf& Member(String name, Getter get, Putter put, bool isMethod, bool isDefault) {
    TDispatchMember m{std::move(name), {}, {}, isMethod};
    if (get) m.Get = [get = std::move(get)](TAutoObject& o, const TOleArgs& a) { return get(static_cast<T&>(o), a); };
    if (put)
      m.Put = [put = std::move(put)](TAutoObject& o, const TOleArgs& a, const Variant& v) {
        put(static_cast<T&>(o), a, v);
      };
    Add(std::move(m), isDefault);
    return *this;
  }
};

class TAutoObject : public IDispatch {
public:
  DISPID GetIDsOfNames(const String& name) override;
  HRESULT Invoke(DISPID dispId, Word flags, std::vector<Variant>& args, Variant* result,
                 TExcepInfo* excepInfo) override;

protected:
  virtual const TDispatchMembers& GetMembers() const = 0;
  // Named as the source of the exceptions this object reports.
  virtual String GetSourceName() const { return {}; }

private:
  Variant Dispatch(const TDispatchMember& member, Word flags, std::vector<Variant>& args);
};
