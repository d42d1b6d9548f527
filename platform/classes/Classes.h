#pragma once
// The component model: the class registry that form descriptions name classes through,
// TComponent (ownership, names, notifications, streaming hooks) and TCollection.

#include <functional>
#include <initializer_list>
#include <new>
#include <vector>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/Units.h"

class TReader;  // platform/classes/Filer.h
class TWriter;  // platform/classes/Filer.h
class TComponent;
class TCollection;

// ---------------------------------------------------------------------------------------------
// The unit holding the class registry.
extern TUnit ClassesUnit;

// Class registry: names are case-insensitive. RegisterClass also registers the class's ancestors
// down to TPersistent. Registering the same class again does nothing; registering a different
// class under a taken name raises EFilerError "A class named <name> already exists".
// UnRegisterClass removes only that class (its ancestors stay).

void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass AClass);
// FindClass raises EClassNotFound "Class <name> not found"; GetClass gives nullptr.
TClass FindClass(const String& name);
TClass GetClass(const String& name);

// Class groups, which keep the classes of one streaming world together: the class library
// starts one for TPersistent. StartClassGroup(AClass) starts a group whose root is AClass;
// GroupDescendentsWith(AClass, AClassGroup) puts AClass and its descendants into the group that
// AClassGroup belongs to. ClassGroupOf answers the root of the group of a class: that of its
// nearest ancestor (or itself) that starts a group or was grouped with another class; nullptr
// for a class that is no TPersistent.
void StartClassGroup(TClass AClass);
void GroupDescendentsWith(TClass AClass, TClass AClassGroup);
TClass ClassGroupOf(TClass AClass);

// ---------------------------------------------------------------------------------------------

enum TOperation { opInsert, opRemove };
VCL_ENUM_TYPEINFO(TOperation, "opInsert", "opRemove")

// How text sits in its space (fields, columns, labels, edits).
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
VCL_ENUM_TYPEINFO(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")

using TComponentName = String;
using THelpContext = Integer;

enum TComponentStateE {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = Set<TComponentStateE>;

using TGetChildProc = std::function<void(TComponent* Child)>;

// A component owns the components created with it as owner and destroys them with itself.
//
// Destruction: `delete component` (or its owner's destruction) runs, while the object is still
// whole, BeforeDestruction: csDestroying is set on it and everything it owns (Destroying), the
// components it has free-notification links with get Notification(this, opRemove), its owned
// components are destroyed (last first, each removed from it with notifications), and it leaves
// its owner (RemoveComponent). Then the C++ destructors run. A component that is not allocated
// with new (a local or member object) does the same from ~TComponent, after its derived parts
// are gone.
//
// Notification(AComponent, opInsert/opRemove) is sent to the owner when AComponent is inserted
// into or removed from it; the default forwards it to every owned component, so all siblings
// hear about it. Components holding references to components of other owners call
// AComponent->FreeNotification(this) and clear the reference on opRemove.
//
// Names: "" or an identifier (EComponentError "Component name \"<name>\" is not a valid
// identifier"), unique among the components of one owner ignoring case (EComponentError
// "A component named <name> already exists"). When the owner has a published field of the
// component's name (TPublishedInfo::Field), the field points to the component while it is owned
// under that name, and is cleared on rename and removal.
class TComponent : public TPersistent {
  VCL_DECLARE_CLASS(TComponent, TPersistent)
public:
  using CreateArg = TComponent*;
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  // Runs BeforeDestruction on the whole object before destroying it (see above). Allocation goes
  // through the class too, so every new is paired with a delete of the class: the destroying one
  // for delete expressions, the plain one for the memory of a constructor that threw (a
  // destroying delete cannot release an object that was never built).
  static void* operator new(std::size_t size);
  void operator delete(TComponent* p, std::destroying_delete_t);
  static void operator delete(void* p) noexcept;

  static void DescribePublished(TPublishedInfo& P);

  TComponent* GetOwner() const override { return owner_; }
  TComponent* GetComponent(Integer Index) const;  // Components[Index]; EListError when out of range
  Integer GetComponentCount() const { return static_cast<Integer>(components_.size()); }
  // The position in the owner's list; -1 without owner. Setting it moves the component.
  Integer GetComponentIndex() const;
  void SetComponentIndex(Integer Value);
  const String& GetName() const { return name_; }
  NativeInt GetTag() const { return tag_; }
  void SetTag(NativeInt Value) { tag_ = Value; }
  TComponentState GetComponentState() const { return FComponentState; }

  // Moves AComponent from its current owner (if any) into this one.
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();
  // Sets csDestroying here and in every owned component.
  void Destroying();
  // Case-insensitive among the owned components; nullptr for "" or when absent.
  TComponent* FindComponent(const String& AName) const;

  // Links this component and AComponent both ways: whichever is destroyed first sends the other
  // Notification(it, opRemove).
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  String GetNamePath() override { return name_; }
  virtual TComponent* GetParentComponent() { return nullptr; }
  virtual bool HasParent() { return false; }
  virtual void SetParentComponent(TComponent* Value) {}

  // Streaming hooks. ReadState and WriteState are defined with the reader and writer
  // (platform/classes/Filer.cpp): by default they call Reader->ReadData(this) and
  // Writer->WriteData(this).
  virtual void ReadState(TReader* Reader);
  virtual void WriteState(TWriter* Writer);
  // Calls Proc for each child component to be written with this one (default: none).
  virtual void GetChildren(TGetChildProc Proc, TComponent* Root) {}
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual void SetChildOrder(TComponent* Child, Integer Order) {}
  // Called by the reader after the whole description is read; clears csLoading.
  virtual void Loaded();
  virtual void Updating() { FComponentState << csUpdating; }
  virtual void Updated() { FComponentState >> csUpdating; }

  virtual void SetName(const String& Value);
  // Raises when NewName would clash among AComponent's siblings (AComponent owned by this).
  virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);

protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Sets the name without validation.
  virtual void ChangeName(const String& NewName) { name_ = NewName; }
  // Must call the inherited one; see the class comment.
  virtual void BeforeDestruction();
  void SetDesigning(bool Value, bool SetChildren = true);

  // The reader and writer set and clear csLoading, csReading, csWriting, ... directly.
  TComponentState FComponentState;
  friend class TReader;
  friend class TWriter;

private:
  void Teardown();
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  // Points the owner's published field of this component's name at it (or clears it).
  void SetReference(bool Value);
  void DropFreeNotify(TComponent* AComponent);

  TComponent* owner_ = nullptr;
  String name_;
  NativeInt tag_ = 0;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  bool tornDown_ = false;
};

// ---------------------------------------------------------------------------------------------
// Errors that cannot reach a caller (raised while an object is being destroyed) go to the
// routine the application sets here, which shows them as any other error of its loop; called
// inside the catch, so it may rethrow to learn what was raised. Without an application the
// message goes to standard error.
using TExceptionHandler = void (*)(TObject* Sender);
extern TExceptionHandler ApplicationHandleException;
// Passes the error being handled (call it inside a catch) to ApplicationHandleException.
void HandleUnreachableException(TObject* Sender);

// ---------------------------------------------------------------------------------------------
// Collections: a list of items of one class, owned by the collection.

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  VCL_DECLARE_CLASS(TCollectionItem, TPersistent)
public:
  using CreateArg = TCollection*;
  // Joins Collection (when not nullptr) at its end.
  explicit TCollectionItem(TCollection* Collection);
  // Leaves its collection; an error its collection raises on the way (a change report) goes to
  // HandleUnreachableException, the item gone all the same.
  ~TCollectionItem() override;

  TCollection* GetCollection() const { return collection_; }
  // Leaves the current collection and joins Value at its end.
  void SetCollection(TCollection* Value);
  Integer GetIndex() const;  // -1 without collection
  // Moves the item (EListError "List index out of bounds (<n>)" when out of range), Changed(true).
  virtual void SetIndex(Integer Value);
  Integer GetID() const { return id_; }  // unique in the collection, increasing, never reused
  // What a designer lists: the class name unless a descendant names the item otherwise.
  virtual String GetDisplayName() { return ClassName(); }
  virtual void SetDisplayName(const String& Value) {}
  TPersistent* GetOwner() const override;  // the collection
  // "<collection path>[<index>]", or the class name outside a collection.
  String GetNamePath() override;

protected:
  // Tells the collection: Update(this), or Update(nullptr) when AllItems; deferred while the
  // collection is updating.
  void Changed(bool AllItems);

private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  Integer id_ = 0;
};

using TCollectionItemClass = TClass;

class TCollection : public TPersistent {
  VCL_DECLARE_CLASS(TCollection, TPersistent)
public:
  // ItemClass must be TCollectionItem or a descendant that has the virtual constructor.
  explicit TCollection(TCollectionItemClass ItemClass);
  // Destroys the items (without Update calls).
  ~TCollection() override;

  TCollectionItem* Add();
  TCollectionItem* Insert(Integer Index);
  // Notify(cnDeleting), then destroys the item (see ~TCollectionItem for an error on the way).
  void Delete(Integer Index);
  void Clear();  // in one update
  Integer GetCount() const { return static_cast<Integer>(items_.size()); }
  TCollectionItem* GetItem(Integer Index) const;        // EListError when out of range
  void SetItem(Integer Index, TCollectionItem* Value);  // GetItem(Index)->Assign(Value)
  TCollectionItem* FindItemID(Integer ID) const;        // nullptr when absent
  TCollectionItemClass GetItemClass() const { return itemClass_; }

  // Changes inside BeginUpdate/EndUpdate call Update(nullptr) once, at the last EndUpdate, when
  // anything changed.
  virtual void BeginUpdate() { ++updateCount_; }
  virtual void EndUpdate();
  Integer GetUpdateCount() const { return updateCount_; }

  // From another collection: clears this one and adds an Assign copy of each item, in one
  // update. Anything else goes the TPersistent way.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override { return nullptr; }
  // "<owner path>.<property name>" when the owner publishes this collection, else the class name.
  String GetNamePath() override;

protected:
  // Called when items changed: Item is the one changed, nullptr for more or for the order.
  virtual void Update(TCollectionItem* Item) {}
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}
  // Update(nullptr) now, or at EndUpdate.
  void Changed();

private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void DetachItem(TCollectionItem* Item) noexcept;
  void ItemChanged(TCollectionItem* Item);
  void CheckIndex(Integer Index, Integer Count) const;

  TCollectionItemClass itemClass_;
  std::vector<TCollectionItem*> items_;
  Integer nextID_ = 0;
  Integer updateCount_ = 0;
  bool changedWhileUpdating_ = false;
};

// A collection that names its owner (for GetNamePath and the designer).
class TOwnedCollection : public TCollection {
  VCL_DECLARE_CLASS(TOwnedCollection, TCollection)
public:
  TOwnedCollection(TPersistent* AOwner, TCollectionItemClass ItemClass) : TCollection(ItemClass), owner_(AOwner) {}
  TPersistent* GetOwner() const override { return owner_; }

private:
  TPersistent* owner_;
};
