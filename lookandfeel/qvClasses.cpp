#include "lookandfeel/qvClasses.h"
#include "platform/classes/PublishedDescription.h"

#include <algorithm>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/WinBase.h"

VCL_IMPLEMENT_CLASS(TqvInterfacedPersistent)
VCL_IMPLEMENT_CLASS(TqvComponent)
VCL_IMPLEMENT_CLASS(TqvFreeNotificator)

String ExtractRegisteredName(const String& Text) { return Text.substr(0, Text.find('|')); }

Integer FirstCharByteCount(const String& Text) { return static_cast<Integer>(CharNext(Text.c_str()) - Text.c_str()); }

TPersistent* GetPersistentOwner(TPersistent* APersistent) { return APersistent->GetOwner(); }

Integer MakeSize(Integer X, Integer Y, TSize& Size) {
  Size = TSize(X, Y);
  return X;
}

Integer MidValue(Integer A, Integer B) {
  const Int64 sum = Int64{A} + B;
  return static_cast<Integer>(sum >= 0 ? sum / 2 : -((-sum + 1) / 2));
}

namespace {

// The unit's objects: the texts to translate and their translations, the program's own lists.
struct TResStringTranslations {
  std::unique_ptr<TStringList> Sources, Translations;
};

constinit TUnitObject<TResStringTranslations> gTranslations;

}  // namespace

constinit TUnit qvClassesUnit("qvClasses", {}, MakeUnitObject<gTranslations>, FreeUnitObject<gTranslations>);

void TranslateResString(const String& Text, String& Dest) {
  Dest = Text;
  const TResStringTranslations& lists = gTranslations.In(qvClassesUnit);
  if (!lists.Sources || !lists.Translations) return;
  const Integer index = lists.Sources->IndexOf(Text);
  if (index >= 0 && index < lists.Translations->GetCount()) Dest = lists.Translations->GetStrings(index);
}

void SetResStringTranslations(TStringList* Sources, TStringList* Translations) {
  TResStringTranslations& lists = gTranslations.In(qvClassesUnit);
  lists.Sources.reset(Sources);
  lists.Translations.reset(Translations);
}

// TqvComponent

TqvComponent::~TqvComponent() { ClearObjectLinks(this); }

void TqvComponent::DescribePublished(TPublishedInfo& P) {
  P.Property(
      "FakeComponentLink1", [](TqvComponent* c) { return c->GetFakeComponentLink(1); },
      [](TqvComponent* c, TComponent* v) { c->SetFakeComponentLink(1, v); });
  P.Property(
      "FakeComponentLink2", [](TqvComponent* c) { return c->GetFakeComponentLink(2); },
      [](TqvComponent* c, TComponent* v) { c->SetFakeComponentLink(2, v); });
  P.Property(
      "FakeComponentLink3", [](TqvComponent* c) { return c->GetFakeComponentLink(3); },
      [](TqvComponent* c, TComponent* v) { c->SetFakeComponentLink(3, v); });
}

TComponent* TqvComponent::GetFakeComponentLink(Integer Index) const {
  return links_[std::clamp(Index, 1, FakeLinkCount) - 1];
}

void TqvComponent::SetFakeComponentLink(Integer Index, TComponent* Value) {
  TComponent*& link = links_[std::clamp(Index, 1, FakeLinkCount) - 1];
  if (link == Value) return;
  link = Value;
  if (Value) Value->FreeNotification(this);
}

void TqvComponent::Loaded() {
  TComponent::Loaded();
  UpdateFakeLinks();
}

void TqvComponent::UpdateFakeLinks() {
  const TComponentState state = GetComponentState();
  if (!state.Contains(csDesigning) || state.Contains(csDestroying) || !GetOwner()) return;
  std::vector<TComponent*> list;
  GetFakeComponentLinks(list);
  for (Integer i = 0; i < FakeLinkCount; ++i)
    SetFakeComponentLink(i + 1, static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr);
}

void TqvComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  for (TComponent*& link : links_)
    if (link == AComponent) link = nullptr;
}

void TqvComponent::BeforeDestruction() {
  if (!GetComponentState().Contains(csDestroying)) Destroying();
  TComponent::BeforeDestruction();
}

// TqvRegisteredClassList

bool TqvRegisteredClassList::FindItemClass(TClass AClass, Integer& Index) const {
  for (Integer n = GetCount() - 1; n >= 0; --n) {
    const TClass itemClass = GetItem(n).ItemClass;
    if (AClass->InheritsFrom(itemClass)) {
      Index = n;
      return true;
    }
    if (itemClass->InheritsFrom(AClass)) Index = n;
  }
  return false;
}

void TqvRegisteredClassList::Register(TClass AItemClass, TClass ARegisteredClass) {
  Integer index = -1;
  const bool ancestorFound = FindItemClass(AItemClass, index);
  const Integer at = ancestorFound ? index + 1 : (index == -1 ? GetCount() : index);
  items_.insert(items_.begin() + at, {AItemClass, ARegisteredClass});
}

void TqvRegisteredClassList::Unregister(TClass AItemClass, TClass ARegisteredClass) {
  std::erase_if(items_, [&](const TqvRegisteredClassListItemData& item) {
    return item.ItemClass == AItemClass && item.RegisteredClass == ARegisteredClass;
  });
}

// TqvRegisteredClasses

void TqvRegisteredClasses::Register(TClass AClass, const String& ADescription) {
  if (IndexOfClass(AClass) >= 0) return;
  items_.push_back({ADescription, AClass});
  if (sorted_) Sort();
  if (registerClasses_) RegisterClass(AClass);
}

Integer TqvRegisteredClasses::IndexOfClass(TClass AClass) const {
  const auto it = std::find_if(items_.begin(), items_.end(), [&](const TEntry& e) { return e.Class == AClass; });
  return it == items_.end() ? -1 : static_cast<Integer>(it - items_.begin());
}

void TqvRegisteredClasses::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  sorted_ = Value;
  if (sorted_) Sort();
}

Integer TqvRegisteredClasses::CompareItems(Integer Index1, Integer Index2) const {
  return AnsiCompareText(GetName(Index1), GetName(Index2));
}

void TqvRegisteredClasses::Sort() {
  // Insertion sort through CompareItems, so that a descendant's order rules apply; the lists are
  // short (one entry per editor kind).
  for (size_t i = 1; i < items_.size(); ++i)
    for (size_t j = i; j > 0 && CompareItems(static_cast<Integer>(j - 1), static_cast<Integer>(j)) > 0; --j)
      std::swap(items_[j - 1], items_[j]);
}

// Object links

namespace {

// Made by the first link and freed with the last one.
struct TqvObjectLinkController {
  std::vector<TqvObjectLink*> Links;
  Integer Users = 0;
};
TqvObjectLinkController* ObjectLinkController = nullptr;

}  // namespace

TqvObjectLink* CreateObjectLink(TObject* AObject) {
  if (!ObjectLinkController) ObjectLinkController = new TqvObjectLinkController();
  ++ObjectLinkController->Users;
  auto* link = new TqvObjectLink{AObject};
  ObjectLinkController->Links.push_back(link);
  return link;
}

void DestroyObjectLink(TqvObjectLink* ALink) {
  // A link cleared by its object's end has left the list already; one made to nothing is still
  // on it, and the list must never keep a freed link.
  std::erase(ObjectLinkController->Links, ALink);
  delete ALink;
  if (--ObjectLinkController->Users == 0) {
    delete ObjectLinkController;
    ObjectLinkController = nullptr;
  }
}

void ClearObjectLinks(TObject* AObject) {
  if (!ObjectLinkController) return;
  std::erase_if(ObjectLinkController->Links, [&](TqvObjectLink* link) {
    if (link->Ref != AObject) return false;
    link->Ref = nullptr;
    return true;
  });
}

// TqvFreeNotificator

void TqvFreeNotificator::AddSender(TComponent* AComponent) {
  if (AComponent) AComponent->FreeNotification(this);
}

void TqvFreeNotificator::RemoveSender(TComponent* AComponent) {
  if (AComponent) AComponent->RemoveFreeNotification(this);
}

void TqvFreeNotificator::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove) onFreeNotification_(AComponent);
}
