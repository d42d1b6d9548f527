#pragma once
// Lists of pointers and objects: TList keeps untyped pointers in order; TObjectList keeps objects
// and, when it owns them, deletes every object that leaves the list other than by Extract;
// TClassList keeps class references.
//
// Indexes are 0-based; an index outside the list raises EListError "List index out of bounds (n)".

#include <functional>
#include <vector>

#include "platform/rtl/Object.h"

using Pointer = void*;

// Raises EListError "List <what> out of bounds (<value>)"; what is "index", "capacity", ...
[[noreturn]] void ListError(const char* what, Integer value);

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Compares two items: < 0, 0 or > 0.
using TListSortCompare = std::function<int(Pointer Item1, Pointer Item2)>;

class TList : public TObject {
  VCL_DECLARE_CLASS(TList, TObject)
public:
  TList() = default;
  ~TList() override;

  Integer Add(Pointer Item);
  void Insert(Integer Index, Pointer Item);
  void Delete(Integer Index);
  // Removes the first occurrence; returns its former index, or -1 when the item is not listed.
  Integer Remove(Pointer Item);
  // Removes the first occurrence without the deletion notification; returns the item, or nullptr.
  Pointer Extract(Pointer Item);
  Integer IndexOf(Pointer Item) const;
  void Exchange(Integer Index1, Integer Index2);
  void Move(Integer CurIndex, Integer NewIndex);
  void Clear();
  // Removes the nullptr items.
  void Pack();
  // Stable: items comparing equal keep their order.
  void Sort(const TListSortCompare& Compare);

  Integer GetCount() const { return static_cast<Integer>(items_.size()); }
  // Growing appends nullptr items; shrinking deletes the items past the new count.
  void SetCount(Integer Value);
  Integer GetCapacity() const { return static_cast<Integer>(items_.capacity()); }
  // A capacity below Count raises EListError "List capacity out of bounds (n)".
  void SetCapacity(Integer Value);

  Pointer GetItems(Integer Index) const;
  void SetItems(Integer Index, Pointer Item);
  Pointer operator[](Integer Index) const { return GetItems(Index); }
  Pointer First() const { return GetItems(0); }
  Pointer Last() const { return GetItems(GetCount() - 1); }

protected:
  // Called for every non-null item after it was added and after it left the list (deleted or
  // extracted).
  virtual void Notify(Pointer Item, TListNotification Action) {}

private:
  void NotifyItem(Pointer Item, TListNotification Action);
  void CheckIndex(Integer Index) const;
  std::vector<Pointer> items_;
};

class TObjectList : public TList {
  VCL_DECLARE_CLASS(TObjectList, TList)
public:
  explicit TObjectList(bool AOwnsObjects = true) : ownsObjects_(AOwnsObjects) {}
  ~TObjectList() override;

  Integer Add(TObject* Object) { return TList::Add(Object); }
  void Insert(Integer Index, TObject* Object) { TList::Insert(Index, Object); }
  Integer Remove(TObject* Object) { return TList::Remove(Object); }
  TObject* Extract(TObject* Object) { return static_cast<TObject*>(TList::Extract(Object)); }
  Integer IndexOf(TObject* Object) const { return TList::IndexOf(Object); }
  TObject* GetItems(Integer Index) const { return static_cast<TObject*>(TList::GetItems(Index)); }
  // Replacing an owned object deletes the object replaced.
  void SetItems(Integer Index, TObject* Object) { TList::SetItems(Index, Object); }
  TObject* operator[](Integer Index) const { return GetItems(Index); }
  TObject* First() const { return GetItems(0); }
  TObject* Last() const { return GetItems(GetCount() - 1); }

  bool GetOwnsObjects() const { return ownsObjects_; }
  void SetOwnsObjects(bool Value) { ownsObjects_ = Value; }

protected:
  void Notify(Pointer Item, TListNotification Action) override;

private:
  bool ownsObjects_;
};

class TClassList : public TList {
  VCL_DECLARE_CLASS(TClassList, TList)
public:
  Integer Add(TClass Class) { return TList::Add(ToPointer(Class)); }
  void Insert(Integer Index, TClass Class) { TList::Insert(Index, ToPointer(Class)); }
  Integer Remove(TClass Class) { return TList::Remove(ToPointer(Class)); }
  Integer IndexOf(TClass Class) const { return TList::IndexOf(ToPointer(Class)); }
  TClass GetItems(Integer Index) const { return static_cast<TClass>(TList::GetItems(Index)); }
  void SetItems(Integer Index, TClass Class) { TList::SetItems(Index, ToPointer(Class)); }
  TClass operator[](Integer Index) const { return GetItems(Index); }

private:
  static Pointer ToPointer(TClass Class) { return const_cast<TMetaClass*>(Class); }
};
