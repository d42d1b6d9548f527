#include "platform/classes/Classes.h"
#include "platform/rtl/Assert.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/classes/PublishedDescription.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

struct ClassRegistry {
  std::mutex mutex;
  velmora::detail::NoCaseMap<TClass> classes;
  std::vector<TClass> groupRoots;
  std::vector<std::pair<TClass, TClass>> groupedWith;  // (class, a class of the group it joins)
};

constinit TUnitObject<ClassRegistry> gClassRegistry;

}  // namespace

constinit TUnit ClassesUnit("Classes", {}, MakeUnitObject<gClassRegistry>, FreeUnitObject<gClassRegistry>);

namespace {

ClassRegistry& Registry() { return gClassRegistry.In(ClassesUnit); }

bool IsIdentifier(const String& s) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (s.empty() || !letter(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

[[noreturn]] void IndexOutOfBounds(Integer index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// --- class registry ---------------------------------------------------------------------------

// Registers the class and its ancestors down to TPersistent, so that a reader finds every class
// a registered one derives from.
void RegisterClass(TClass AClass) {
  ClassRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  for (TClass c = AClass; c && c != TObject::StaticClass(); c = c->ClassParent()) {
    auto [it, added] = r.classes.try_emplace(c->ClassName(), c);
    if (!added && it->second != c) throw EFilerError("A class named " + c->ClassName() + " already exists");
    if (!added || c == TPersistent::StaticClass()) break;
  }
}

void RegisterClasses(std::initializer_list<TClass> classes) {
  for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass AClass) {
  ClassRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(AClass->ClassName());
  if (it != r.classes.end() && it->second == AClass) r.classes.erase(it);
}

TClass GetClass(const String& name) {
  ClassRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(name);
  return it == r.classes.end() ? nullptr : it->second;
}

TClass FindClass(const String& name) {
  if (TClass c = GetClass(name)) return c;
  throw EClassNotFound("Class " + name + " not found");
}

void StartClassGroup(TClass AClass) {
  ClassRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  if (std::find(r.groupRoots.begin(), r.groupRoots.end(), AClass) == r.groupRoots.end()) r.groupRoots.push_back(AClass);
}

void GroupDescendentsWith(TClass AClass, TClass AClassGroup) {
  ClassRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  auto it = std::find_if(r.groupedWith.begin(), r.groupedWith.end(), [&](const auto& g) { return g.first == AClass; });
  if (it != r.groupedWith.end())
    it->second = AClassGroup;
  else
    r.groupedWith.emplace_back(AClass, AClassGroup);
}

TClass ClassGroupOf(TClass AClass) {
  ClassRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  // Each grouping followed at most once, so that classes grouped with each other end the walk.
  for (size_t hops = 0; hops <= r.groupedWith.size(); ++hops) {
    TClass next = nullptr;
    for (TClass c = AClass; c && !next; c = c->ClassParent()) {
      auto joined =
          std::find_if(r.groupedWith.begin(), r.groupedWith.end(), [&](const auto& g) { return g.first == c; });
      if (joined != r.groupedWith.end() && joined->second != c)
        next = joined->second;
      else if (std::find(r.groupRoots.begin(), r.groupRoots.end(), c) != r.groupRoots.end())
        return c;
    }
    if (!next) break;
    AClass = next;
  }
  return AClass && AClass->InheritsFrom(TPersistent::StaticClass()) ? TPersistent::StaticClass() : nullptr;
}

// --- TComponent -------------------------------------------------------------------------------

VCL_IMPLEMENT_CLASS(TComponent)

void TComponent::DescribePublished(TPublishedInfo& P) {
  // The name is written in the object's header line, not as a property.
  P.Property("Name", &TComponent::GetName, &TComponent::SetName).Stored(false);
  P.Property("Tag", &TComponent::GetTag, &TComponent::SetTag).Default(0);
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() { Teardown(); }

void* TComponent::operator new(std::size_t size) { return ::operator new(size); }

void TComponent::operator delete(void* p) noexcept { ::operator delete(p); }

void TComponent::operator delete(TComponent* p, std::destroying_delete_t) {
  p->Teardown();
  void* whole = dynamic_cast<void*>(p);
  p->~TComponent();
  ::operator delete(whole);
}

void TComponent::Teardown() {
  if (tornDown_) return;
  tornDown_ = true;
  BeforeDestruction();
}

void TComponent::BeforeDestruction() {
  Destroying();
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    other->DropFreeNotify(this);
    other->Notification(this, opRemove);
  }
  FComponentState >> csFreeNotification;
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState << csDestroying;
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    RemoveComponent(c);
    delete c;
  }
}

TComponent* TComponent::GetComponent(Integer Index) const {
  if (Index < 0 || Index >= GetComponentCount()) IndexOutOfBounds(Index);
  return components_[static_cast<size_t>(Index)];
}

Integer TComponent::GetComponentIndex() const {
  if (!owner_) return -1;
  auto& list = owner_->components_;
  return static_cast<Integer>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(Integer Value) {
  if (!owner_) return;
  auto& list = owner_->components_;
  Integer current = GetComponentIndex();
  Value = std::clamp(Value, 0, static_cast<Integer>(list.size()) - 1);
  list.erase(list.begin() + current);
  list.insert(list.begin() + Value, this);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->owner_ == this) return;
  for (TComponent* c = this; c; c = c->owner_)
    if (c == AComponent) throw EComponentError("A component cannot own itself or its owner");
  ValidateRename(AComponent, "", AComponent->name_);
  if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
  Insert(AComponent);
  AComponent->SetReference(true);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->owner_ != this) return;
  Notification(AComponent, opRemove);
  AComponent->SetReference(false);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  components_.push_back(AComponent);
  AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent) {
  components_.erase(std::find(components_.begin(), components_.end(), AComponent));
  AComponent->owner_ = nullptr;
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty()) return nullptr;
  velmora::detail::NoCaseEqual same;
  for (TComponent* c : components_)
    if (same(c->name_, AName)) return c;
  return nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end()) {
    freeNotifies_.push_back(AComponent);
    AComponent->FreeNotification(this);
  }
  FComponentState << csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  DropFreeNotify(AComponent);
  AComponent->DropFreeNotify(this);
}

void TComponent::DropFreeNotify(TComponent* AComponent) {
  std::erase(freeNotifies_, AComponent);
  if (freeNotifies_.empty()) FComponentState >> csFreeNotification;
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Walks from the end and re-clamps, since a handler may remove components.
  for (Integer i = GetComponentCount() - 1; i >= 0; --i) {
    components_[static_cast<size_t>(i)]->Notification(AComponent, Operation);
    i = std::min(i, GetComponentCount());
  }
}

void TComponent::Loaded() { FComponentState >> csLoading; }

void TComponent::SetName(const String& Value) {
  if (name_ == Value) return;
  if (!Value.empty() && !IsIdentifier(Value))
    throw EComponentError("Component name \"" + Value + "\" is not a valid identifier");
  if (owner_)
    owner_->ValidateRename(this, name_, Value);
  else
    ValidateRename(nullptr, name_, Value);
  SetReference(false);
  ChangeName(Value);
  SetReference(true);
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
  if (!AComponent || NewName.empty() || velmora::detail::NoCaseEqual()(CurName, NewName)) return;
  TComponent* found = FindComponent(NewName);
  if (found && found != AComponent) throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::SetReference(bool Value) {
  if (!owner_ || name_.empty()) return;
  const TFieldInfo* field = FindPublishedField(owner_->ClassType(), name_);
  if (!field || !InheritsFrom(field->GetFieldClass())) return;
  if (Value)
    field->Set(owner_, this);
  else if (field->Get(owner_) == this)
    field->Set(owner_, nullptr);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    FComponentState << csDesigning;
  else
    FComponentState >> csDesigning;
  if (SetChildren)
    for (TComponent* c : components_) c->SetDesigning(Value, true);
}

// --- TCollectionItem --------------------------------------------------------------------------

VCL_IMPLEMENT_CLASS(TCollectionItem)

TCollectionItem::TCollectionItem(TCollection* Collection) {
  if (!Collection) return;
  // A change report that raises as the item joins leaves no item in the collection: the memory of
  // an item whose construction failed is given back at once, so the item leaves the list even
  // when its leaving is refused too.
  auto withdraw = OnFailure([this] {
    if (!collection_) return;
    TCollection* owner = collection_;
    auto detach = OnFailure([&] { owner->DetachItem(this); });
    owner->RemoveItem(this);
  });
  // Not SetCollection: the class check would see only this base part under construction.
  Collection->InsertItem(this);
}

TExceptionHandler ApplicationHandleException = nullptr;

void HandleUnreachableException(TObject* Sender) {
  if (ApplicationHandleException) return ApplicationHandleException(Sender);
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "An unknown error was raised while an object was destroyed\n");
  }
}

TCollectionItem::~TCollectionItem() {
  if (!collection_) return;
  TCollection* owner = collection_;
  try {
    owner->RemoveItem(this);
  } catch (...) {
    owner->DetachItem(this);
    HandleUnreachableException(owner);
  }
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (collection_ == Value) return;
  if (Value && !InheritsFrom(Value->GetItemClass()))
    throw EInvalidCast("Cannot add a " + ClassName() + " to a collection of " + Value->GetItemClass()->ClassName());
  if (collection_) collection_->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

Integer TCollectionItem::GetIndex() const {
  if (!collection_) return -1;
  auto& items = collection_->items_;
  return static_cast<Integer>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(Integer Value) {
  Integer current = GetIndex();
  if (current < 0 || current == Value) return;
  collection_->CheckIndex(Value, collection_->GetCount());
  auto& items = collection_->items_;
  items.erase(items.begin() + current);
  items.insert(items.begin() + Value, this);
  Changed(true);
}

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

String TCollectionItem::GetNamePath() {
  if (!collection_) return ClassName();
  return collection_->GetNamePath() + "[" + std::to_string(GetIndex()) + "]";
}

void TCollectionItem::Changed(bool AllItems) {
  if (collection_) collection_->ItemChanged(AllItems ? nullptr : this);
}

// --- TCollection ------------------------------------------------------------------------------

VCL_IMPLEMENT_CLASS(TCollection)
VCL_IMPLEMENT_CLASS(TOwnedCollection)

TCollection::TCollection(TCollectionItemClass ItemClass) : itemClass_(ItemClass) {
  if (!ItemClass || !ItemClass->InheritsFrom(TCollectionItem::StaticClass()))
    throw EInvalidCast("A collection needs a TCollectionItem class");
}

TCollection::~TCollection() {
  // Every update opened on the collection was closed: a bracket left open would have kept the
  // collection's owner from hearing of its changes.
  VELMORA_ASSERT(updateCount_ == 0);
  updateCount_ = 1;  // no Update calls while the items go
  while (!items_.empty()) delete items_.back();
}

TCollectionItem* TCollection::Add() { return static_cast<TCollectionItem*>(itemClass_->Create(this)); }

TCollectionItem* TCollection::Insert(Integer Index) {
  CheckIndex(Index, GetCount() + 1);
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(Integer Index) {
  TCollectionItem* item = GetItem(Index);
  Notify(item, cnDeleting);
  delete item;  // leaves the list in its destructor: a descendant's destructor still has its collection
}

void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  while (!items_.empty()) delete items_.back();
}

TCollectionItem* TCollection::GetItem(Integer Index) const {
  CheckIndex(Index, GetCount());
  return items_[static_cast<size_t>(Index)];
}

void TCollection::SetItem(Integer Index, TCollectionItem* Value) { GetItem(Index)->Assign(Value); }

TCollectionItem* TCollection::FindItemID(Integer ID) const {
  for (TCollectionItem* item : items_)
    if (item->id_ == ID) return item;
  return nullptr;
}

void TCollection::EndUpdate() {
  if (updateCount_ == 0) throw EInvalidOperation("EndUpdate without BeginUpdate");
  if (--updateCount_ == 0 && changedWhileUpdating_) {
    changedWhileUpdating_ = false;
    Update(nullptr);
  }
}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (!source) return TPersistent::Assign(Source);
  if (source == this) return;
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  Clear();
  for (TCollectionItem* item : source->items_) Add()->Assign(item);
}

String TCollection::GetNamePath() {
  TPersistent* owner = GetOwner();
  String ownerPath = owner ? owner->GetNamePath() : String();
  if (ownerPath.empty()) return ClassName();
  for (const TPropInfo* p : GetPropList(owner))
    if (p->GetPropType()->GetKind() == tkClass && GetObjectProp(owner, p) == this)
      return ownerPath + "." + p->GetName();
  return ClassName();
}

void TCollection::Changed() { ItemChanged(nullptr); }

void TCollection::ItemChanged(TCollectionItem* Item) {
  if (updateCount_ == 0)
    Update(Item);
  else
    changedWhileUpdating_ = true;
}

void TCollection::InsertItem(TCollectionItem* Item) {
  items_.push_back(Item);
  Item->collection_ = this;
  Item->id_ = nextID_++;
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  Notify(Item, cnExtracting);
  items_.erase(std::find(items_.begin(), items_.end(), Item));
  Item->collection_ = nullptr;
  Changed();
}

void TCollection::DetachItem(TCollectionItem* Item) noexcept {
  std::erase(items_, Item);
  Item->collection_ = nullptr;
}

void TCollection::CheckIndex(Integer Index, Integer Count) const {
  if (Index < 0 || Index >= Count) IndexOutOfBounds(Index);
}
