#pragma once
// The small bases and process-wide routines the look-and-feel and editor families stand on: a
// persistent that knows its owner, a component with design-time links, two class registries,
// weak object links for message handlers, a free-notification component and the hook through
// which the families' resource strings are translated.

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Units.h"

// The unit holding the translations of the families' resource strings.
extern TUnit qvClassesUnit;

// The part of a "name|description" text before its first bar; the whole text without a bar.
String ExtractRegisteredName(const String& Text);
// The bytes the first character of Text takes.
Integer FirstCharByteCount(const String& Text);
TPersistent* GetPersistentOwner(TPersistent* APersistent);
// Fills a size and answers X.
Integer MakeSize(Integer X, Integer Y, TSize& Size);
// floor((A + B) / 2), also for negative sums and without overflow.
Integer MidValue(Integer A, Integer B);

// Runs Action where no exception may leave (an object's end, a thread hook) with the steps that
// must all run (telling every listener) each in the TFirstFailure it is given: one that raises
// keeps none of the others from running, and the first failure goes to the application once.
template <class TAction>
void RunEveryStep(TObject* Sender, TAction&& Action) {
  TFirstFailure failure;
  failure.Run([&] { Action(failure); });
  try {
    failure.RaiseIfAny();
  } catch (...) {
    HandleUnreachableException(Sender);
  }
}

// The resource-string hook: Dest becomes Text, or its translation when translations are
// installed and list Text.
void TranslateResString(const String& Text, String& Dest);
// Installs parallel lists of source texts and their translations (owned from now on; nullptr
// for both removes them).
void SetResStringTranslations(TStringList* Sources, TStringList* Translations);

// A persistent that keeps the persistent owning it (GetOwner answers it).
class TqvInterfacedPersistent : public TInterfacedPersistent {
  VCL_DECLARE_CLASS(TqvInterfacedPersistent, TInterfacedPersistent)
public:
  using CreateArg = TPersistent*;
  explicit TqvInterfacedPersistent(TPersistent* AOwner) : owner_(AOwner) {}
  TPersistent* GetOwner() const override { return owner_; }

private:
  TPersistent* owner_;
};

// A component that tells the form designer up to three other components to keep linked with it
// (the published FakeComponentLink1..3, refreshed after loading at design time). A link clears
// itself when its component goes away.
class TqvComponent : public TComponent {
  VCL_DECLARE_CLASS(TqvComponent, TComponent)
public:
  static constexpr Integer FakeLinkCount = 3;
  explicit TqvComponent(TComponent* AOwner) : TComponent(AOwner) {}
  ~TqvComponent() override;
  static void DescribePublished(TPublishedInfo& P);

  // Index 1..3.
  TComponent* GetFakeComponentLink(Integer Index) const;
  void SetFakeComponentLink(Integer Index, TComponent* Value);
  void Loaded() override;

protected:
  // Descendants add the components to keep linked; the base adds none.
  virtual void GetFakeComponentLinks(std::vector<TComponent*>& AList) {}
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void BeforeDestruction() override;

private:
  void UpdateFakeLinks();
  TComponent* links_[FakeLinkCount] = {};
};

// An item class and the class registered for it.
struct TqvRegisteredClassListItemData {
  TClass ItemClass;
  TClass RegisteredClass;
};

// Pairs kept so that every item class stands after its registered ancestors: the pair found
// scanning from the end is the most specific registered ancestor.
class TqvRegisteredClassList {
public:
  virtual ~TqvRegisteredClassList() = default;
  // True with Index at the most specific registered ancestor of AClass (or AClass itself); false
  // with Index at the lowest registered descendant, or unchanged when there is none.
  virtual bool FindItemClass(TClass AClass, Integer& Index) const;
  virtual void Register(TClass AItemClass, TClass ARegisteredClass);
  // Removes every pair equal to both.
  virtual void Unregister(TClass AItemClass, TClass ARegisteredClass);
  Integer GetCount() const { return static_cast<Integer>(items_.size()); }
  const TqvRegisteredClassListItemData& GetItem(Integer Index) const { return items_.at(static_cast<size_t>(Index)); }
  void Clear() { items_.clear(); }

private:
  std::vector<TqvRegisteredClassListItemData> items_;
};

// Classes each described by "name|description", optionally sorted by name and registered with
// the class library.
class TqvRegisteredClasses {
public:
  explicit TqvRegisteredClasses(bool ARegisterClasses = false) : registerClasses_(ARegisterClasses) {}
  virtual ~TqvRegisteredClasses() = default;

  // A class already listed keeps its earlier description.
  void Register(TClass AClass, const String& ADescription);
  Integer GetCount() const { return static_cast<Integer>(items_.size()); }
  TClass GetItems(Integer Index) const { return GetEntry(Index).Class; }
  const String& GetDescriptions(Integer Index) const { return GetEntry(Index).Text; }
  String GetName(Integer Index) const { return ExtractRegisteredName(GetEntry(Index).Text); }
  Integer IndexOfClass(TClass AClass) const;
  bool GetSorted() const { return sorted_; }
  void SetSorted(bool Value);
  void Clear() { items_.clear(); }

protected:
  virtual Integer CompareItems(Integer Index1, Integer Index2) const;
  virtual void Sort();

private:
  struct TEntry {
    String Text;
    TClass Class;
  };
  const TEntry& GetEntry(Integer Index) const { return items_.at(static_cast<size_t>(Index)); }
  std::vector<TEntry> items_;
  bool registerClasses_;
  bool sorted_ = false;
};

// A weak reference to an object: Ref becomes nullptr when ClearObjectLinks is called for it (a
// control does so as it is destroyed), so a handler that called out can tell whether its control
// still exists.
struct TqvObjectLink {
  TObject* Ref;
};
TqvObjectLink* CreateObjectLink(TObject* AObject);
void DestroyObjectLink(TqvObjectLink* ALink);
void ClearObjectLinks(TObject* AObject);

// Watches an object while user code runs: IsAlive() is false once the object cleared its links.
class TqvObjectGuard {
public:
  explicit TqvObjectGuard(TObject* AObject) : link_(CreateObjectLink(AObject)) {}
  ~TqvObjectGuard() { DestroyObjectLink(link_); }
  TqvObjectGuard(const TqvObjectGuard&) = delete;
  TqvObjectGuard& operator=(const TqvObjectGuard&) = delete;
  bool IsAlive() const { return link_->Ref != nullptr; }

private:
  TqvObjectLink* link_;
};

// Hears of the destruction of the components it was told about.
class TqvFreeNotificator : public TComponent {
  VCL_DECLARE_CLASS(TqvFreeNotificator, TComponent)
public:
  using TFreeNotificationEvent = TEvent<void(TComponent*)>;
  explicit TqvFreeNotificator(TComponent* AOwner) : TComponent(AOwner) {}
  void AddSender(TComponent* AComponent);
  void RemoveSender(TComponent* AComponent);
  const TFreeNotificationEvent& GetOnFreeNotification() const { return onFreeNotification_; }
  void SetOnFreeNotification(const TFreeNotificationEvent& Value) { onFreeNotification_ = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TFreeNotificationEvent onFreeNotification_;
};
