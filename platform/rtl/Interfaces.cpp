#include "platform/rtl/Interfaces.h"

#include <algorithm>

#include "platform/rtl/Lists.h"

VCL_IMPLEMENT_CLASS(TInterfacedObject)
VCL_IMPLEMENT_CLASS(TInterfacedPersistent)
VCL_IMPLEMENT_CLASS(TInterfaceList)

namespace {

HRESULT AnswerIInterface(IInterface* self, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!(iid == IInterface::Iid)) return E_NOINTERFACE;
  *object = self;
  self->AddRef();
  return S_OK;
}

}  // namespace

HRESULT TInterfacedObject::QueryInterface(REFIID iid, void** object) { return AnswerIInterface(this, iid, object); }

uint32_t TInterfacedObject::Release() {
  uint32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT TInterfacedPersistent::QueryInterface(REFIID iid, void** object) { return AnswerIInterface(this, iid, object); }

// ---- TInterfaceList ----

void TInterfaceList::CheckIndex(Integer index, Integer limit) const {
  if (index < 0 || index > limit) ListError("index", index);
}

Integer TInterfaceList::Add(IInterface* item) {
  items_.emplace_back(item);
  return GetCount() - 1;
}

void TInterfaceList::Insert(Integer index, IInterface* item) {
  CheckIndex(index, GetCount());
  items_.emplace(items_.begin() + index, item);
}

void TInterfaceList::Delete(Integer index) {
  CheckIndex(index, GetCount() - 1);
  // The reference is dropped after the list is consistent again: the release may free an object
  // whose destructor looks at this list.
  TComPtr<IInterface> leaving = std::move(items_[index]);
  items_.erase(items_.begin() + index);
}

Integer TInterfaceList::Remove(IInterface* item) {
  Integer index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

Integer TInterfaceList::IndexOf(IInterface* item) const {
  auto it =
      std::find_if(items_.begin(), items_.end(), [item](const TComPtr<IInterface>& p) { return p.Get() == item; });
  return it == items_.end() ? -1 : static_cast<Integer>(it - items_.begin());
}

IInterface* TInterfaceList::GetItems(Integer index) const {
  CheckIndex(index, GetCount() - 1);
  return items_[index].Get();
}

void TInterfaceList::SetItems(Integer index, IInterface* item) {
  CheckIndex(index, GetCount() - 1);
  TComPtr<IInterface> leaving = std::exchange(items_[index], TComPtr<IInterface>(item));
}

void TInterfaceList::Clear() {
  std::vector<TComPtr<IInterface>> leaving = std::move(items_);
  items_.clear();
}
