#pragma once
// Interfaces in the platform's shape: abstract classes deriving from IUnknown (IInterface), with
// QueryInterface, AddRef and Release, each identified by its static Iid.
//
// Lifetimes: a TInterfacedObject starts with no references; whoever creates it takes the first
// one (TComPtr does) and the last Release deletes it. A TInterfacedPersistent is not counted: its
// owner frees it, and AddRef/Release answer kNotCounted. Further interfaces are added to either
// base with TImplements, which answers them in QueryInterface.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/rtl/Dispatch.h"
#include "platform/rtl/Persistent.h"

// ==== Interface identities =========================================================================
struct GUID {
  uint32_t Data1;
  uint16_t Data2, Data3;
  uint8_t Data4[8];
  bool operator==(const GUID&) const = default;
};
using IID = GUID;
using REFIID = const IID&;

// ==== The base interface ===========================================================================
class IUnknown {
public:
  static constexpr IID Iid{0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

protected:
  virtual ~IUnknown() = default;
};
using IInterface = IUnknown;

// What AddRef and Release of an object that is not reference counted answer (-1).
constexpr uint32_t kNotCounted = 0xFFFFFFFFu;

// Reference counted: the Release that drops the count to 0 deletes the object.
class TInterfacedObject : public TObject, public IInterface {
  VCL_DECLARE_CLASS(TInterfacedObject, TObject)
public:
  // Answers IInterface; TImplements adds the object's other interfaces.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override;
  uint32_t GetRefCount() const { return refs_; }

private:
  uint32_t refs_ = 0;
};

// Implements IInterface without counting: the object lives until its owner frees it.
class TInterfacedPersistent : public TPersistent, public IInterface {
  VCL_DECLARE_CLASS(TInterfacedPersistent, TPersistent)
public:
  HRESULT QueryInterface(REFIID iid, void** object) override;
  uint32_t AddRef() override { return kNotCounted; }
  uint32_t Release() override { return kNotCounted; }
};

// Base (TInterfacedObject, TInterfacedPersistent or a class derived from them) implementing the
// given interfaces as well. Its counting is Base's; QueryInterface answers each interface by its
// Iid and leaves the rest (IInterface among them) to Base.
template <class Base, class... Interfaces>
class TImplements : public Base, public Interfaces... {
public:
  using Base::Base;
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    ((iid == Interfaces::Iid ? void(*object = static_cast<Interfaces*>(this)) : void()), ...);
    if (!*object) return Base::QueryInterface(iid, object);
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return Base::AddRef(); }
  uint32_t Release() override { return Base::Release(); }
};

// A reference-counted object implementing the given interfaces.
template <class... Interfaces>
using TUnknownImpl = TImplements<TInterfacedObject, Interfaces...>;

// ==== Counted references ===========================================================================
template <class T>
class TComPtr {
public:
  TComPtr() = default;
  TComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  TComPtr(const TComPtr& o) : TComPtr(o.p_) {}
  TComPtr(TComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  TComPtr& operator=(TComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~TComPtr() {
    if (p_) p_->Release();
  }
  // Takes over a reference already counted (an out parameter filled by a call).
  static TComPtr Adopt(T* p) {
    TComPtr r;
    r.p_ = p;
    return r;
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

private:
  T* p_ = nullptr;
};

// The object's interface I (a counted reference), or an empty reference when it has none.
template <class I>
TComPtr<I> Supports(IUnknown* object) {
  void* found = nullptr;
  if (!object || FAILED(object->QueryInterface(I::Iid, &found))) return {};
  return TComPtr<I>::Adopt(static_cast<I*>(found));
}

// ==== Lists of interfaces ==========================================================================
// Holds a counted reference to every item while it is listed. Indexes are 0-based; an index
// outside the list raises EListError "List index out of bounds (n)". Items are compared by
// pointer.
class IInterfaceList : public IInterface {
public:
  static constexpr IID Iid{0x285DEA8A, 0xB865, 0x11D1, {0xAA, 0xA7, 0x00, 0xC0, 0x4F, 0xB1, 0x7A, 0x72}};
  virtual Integer Add(IInterface* item) = 0;
  virtual void Insert(Integer index, IInterface* item) = 0;
  virtual void Delete(Integer index) = 0;
  // Removes the first occurrence; its former index, or -1 when the item is not listed.
  virtual Integer Remove(IInterface* item) = 0;
  virtual Integer IndexOf(IInterface* item) const = 0;
  virtual IInterface* GetItems(Integer index) const = 0;
  virtual void SetItems(Integer index, IInterface* item) = 0;
  virtual Integer GetCount() const = 0;
  virtual void Clear() = 0;
};

class TInterfaceList : public TImplements<TInterfacedObject, IInterfaceList> {
  VCL_DECLARE_CLASS(TInterfaceList, TInterfacedObject)
public:
  Integer Add(IInterface* item) override;
  void Insert(Integer index, IInterface* item) override;
  void Delete(Integer index) override;
  Integer Remove(IInterface* item) override;
  Integer IndexOf(IInterface* item) const override;
  IInterface* GetItems(Integer index) const override;
  void SetItems(Integer index, IInterface* item) override;
  Integer GetCount() const override { return static_cast<Integer>(items_.size()); }
  void Clear() override;

private:
  void CheckIndex(Integer index, Integer limit) const;
  std::vector<TComPtr<IInterface>> items_;
};
