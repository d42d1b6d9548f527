#include "platform/rtl/Lists.h"

#include <algorithm>

VCL_IMPLEMENT_CLASS(TList)
VCL_IMPLEMENT_CLASS(TObjectList)
VCL_IMPLEMENT_CLASS(TClassList)

void ListError(const char* what, Integer value) {
  throw EListError(String("List ") + what + " out of bounds (" + std::to_string(value) + ")");
}

// A derived list that reacts to Notify clears itself in its own destructor, while its Notify
// still runs; the base destructor only frees the storage.
TList::~TList() = default;

void TList::NotifyItem(Pointer Item, TListNotification Action) {
  if (Item) Notify(Item, Action);
}

void TList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) ListError("index", Index);
}

Integer TList::Add(Pointer Item) {
  items_.push_back(Item);
  NotifyItem(Item, lnAdded);
  return GetCount() - 1;
}

void TList::Insert(Integer Index, Pointer Item) {
  if (Index < 0 || Index > GetCount()) ListError("index", Index);
  items_.insert(items_.begin() + Index, Item);
  NotifyItem(Item, lnAdded);
}

void TList::Delete(Integer Index) {
  CheckIndex(Index);
  Pointer item = items_[Index];
  items_.erase(items_.begin() + Index);
  NotifyItem(item, lnDeleted);
}

Integer TList::Remove(Pointer Item) {
  Integer index = IndexOf(Item);
  if (index >= 0) Delete(index);
  return index;
}

Pointer TList::Extract(Pointer Item) {
  Integer index = IndexOf(Item);
  if (index < 0) return nullptr;
  items_.erase(items_.begin() + index);
  NotifyItem(Item, lnExtracted);
  return Item;
}

Integer TList::IndexOf(Pointer Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<Integer>(it - items_.begin());
}

void TList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(items_[Index1], items_[Index2]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  Pointer item = items_[CurIndex];
  items_.erase(items_.begin() + CurIndex);
  items_.insert(items_.begin() + NewIndex, item);
}

void TList::Clear() {
  SetCount(0);
  items_.shrink_to_fit();
}

void TList::Pack() { std::erase(items_, nullptr); }

void TList::Sort(const TListSortCompare& Compare) {
  std::stable_sort(items_.begin(), items_.end(), [&](Pointer a, Pointer b) { return Compare(a, b) < 0; });
}

void TList::SetCount(Integer Value) {
  if (Value < 0) ListError("count", Value);
  if (Value > GetCount()) {
    items_.resize(Value, nullptr);
    return;
  }
  // Deleting from the end one by one, so that each item is notified once it has left the list.
  while (GetCount() > Value) Delete(GetCount() - 1);
}

void TList::SetCapacity(Integer Value) {
  if (Value < GetCount()) ListError("capacity", Value);
  if (Value > GetCapacity())
    items_.reserve(Value);
  else
    items_.shrink_to_fit();
}

Pointer TList::GetItems(Integer Index) const {
  CheckIndex(Index);
  return items_[Index];
}

void TList::SetItems(Integer Index, Pointer Item) {
  CheckIndex(Index);
  Pointer old = items_[Index];
  if (old == Item) return;
  items_[Index] = Item;
  NotifyItem(old, lnDeleted);
  NotifyItem(Item, lnAdded);
}

TObjectList::~TObjectList() { Clear(); }

void TObjectList::Notify(Pointer Item, TListNotification Action) {
  if (Action == lnDeleted && ownsObjects_) delete static_cast<TObject*>(Item);
}
