#include "lookandfeel/qvClasses.h"

#include <gtest/gtest.h>

namespace {

class TAnimal : public TObject {
  VCL_DECLARE_CLASS(TAnimal, TObject)
};
class TDog : public TAnimal {
  VCL_DECLARE_CLASS(TDog, TAnimal)
};
class TPuppy : public TDog {
  VCL_DECLARE_CLASS(TPuppy, TDog)
};
class TStone : public TObject {
  VCL_DECLARE_CLASS(TStone, TObject)
};
VCL_IMPLEMENT_CLASS(TAnimal)
VCL_IMPLEMENT_CLASS(TDog)
VCL_IMPLEMENT_CLASS(TPuppy)
VCL_IMPLEMENT_CLASS(TStone)

TEST(QvClasses, SmallRoutines) {
  EXPECT_EQ(ExtractRegisteredName("TextEdit|Represents a single line text editor"), "TextEdit");
  EXPECT_EQ(ExtractRegisteredName("NoBar"), "NoBar");
  EXPECT_EQ(ExtractRegisteredName("|starts with the bar"), "");
  EXPECT_EQ(FirstCharByteCount("abc"), 1);
  EXPECT_EQ(FirstCharByteCount("\xE4\xB8\xAD"
                               "x"),
            3);
  EXPECT_EQ(FirstCharByteCount(""), 0);
  const struct {
    Integer a, b, mid;
  } mids[] = {{-3, 0, -2},
              {3, 0, 1},
              {0, 0, 0},
              {-4, 0, -2},
              {2147483647, 2147483647, 2147483647},
              {-2147483647 - 1, -1, -1073741825}};
  for (const auto& m : mids) EXPECT_EQ(MidValue(m.a, m.b), m.mid) << m.a << " " << m.b;
  TSize size;
  EXPECT_EQ(MakeSize(4, 7, size), 4);
  EXPECT_EQ(size, TSize(4, 7));
}

TEST(QvClasses, TranslationHook) {
  String dest;
  TranslateResString("Cancel", dest);
  EXPECT_EQ(dest, "Cancel") << "no translations: only copied";
  auto* sources = new TStringList();
  auto* translations = new TStringList();
  sources->Add("Cancel");
  translations->Add("取消");
  SetResStringTranslations(sources, translations);
  TranslateResString("Cancel", dest);
  EXPECT_EQ(dest, "取消");
  TranslateResString("OK", dest);
  EXPECT_EQ(dest, "OK");
  SetResStringTranslations(nullptr, nullptr);
}

TEST(QvClasses, PersistentKnowsItsOwner) {
  TPersistent owner;
  TqvInterfacedPersistent child(&owner);
  EXPECT_EQ(GetPersistentOwner(&child), &owner);
  std::unique_ptr<TObject> made(TqvInterfacedPersistent::StaticClass()->Create(&owner));
  EXPECT_EQ(GetPersistentOwner(dynamic_cast<TPersistent*>(made.get())), &owner);
}

TEST(QvRegisteredClassList, AncestorsStandFirst) {
  for (bool ancestorFirst : {false, true}) {
    TqvRegisteredClassList list;
    if (ancestorFirst) {
      list.Register(TAnimal::StaticClass(), TStone::StaticClass());
      list.Register(TDog::StaticClass(), TStone::StaticClass());
    } else {
      list.Register(TDog::StaticClass(), TStone::StaticClass());
      list.Register(TAnimal::StaticClass(), TStone::StaticClass());
    }
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetItem(0).ItemClass, TAnimal::StaticClass());
    EXPECT_EQ(list.GetItem(1).ItemClass, TDog::StaticClass());
    Integer index = 77;
    EXPECT_TRUE(list.FindItemClass(TPuppy::StaticClass(), index));
    EXPECT_EQ(index, 1);
    index = 77;
    EXPECT_FALSE(list.FindItemClass(TStone::StaticClass(), index));
    EXPECT_EQ(index, 77);
  }
}

TEST(QvRegisteredClassList, UnregisterRemovesEveryEqualPair) {
  TqvRegisteredClassList list;
  list.Register(TDog::StaticClass(), TStone::StaticClass());
  list.Register(TDog::StaticClass(), TStone::StaticClass());
  list.Register(TDog::StaticClass(), TAnimal::StaticClass());
  list.Unregister(TDog::StaticClass(), TStone::StaticClass());
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetItem(0).RegisteredClass, TAnimal::StaticClass());
}

TEST(QvRegisteredClasses, SortedByNameAndEachClassOnce) {
  TqvRegisteredClasses classes;
  classes.SetSorted(true);
  classes.Register(TAnimal::StaticClass(), "TextEdit|Represents a single line text editor");
  classes.Register(TDog::StaticClass(), "MaskEdit|Represents a generic masked edit control.");
  classes.Register(TPuppy::StaticClass(), "ComboBox|Represents the combo box editor");
  classes.Register(TDog::StaticClass(), "Again|ignored");
  ASSERT_EQ(classes.GetCount(), 3);
  EXPECT_EQ(classes.GetName(0), "ComboBox");
  EXPECT_EQ(classes.GetName(1), "MaskEdit");
  EXPECT_EQ(classes.GetName(2), "TextEdit");
  EXPECT_EQ(classes.IndexOfClass(TDog::StaticClass()), 1);
  EXPECT_EQ(classes.IndexOfClass(TStone::StaticClass()), -1);
}

TEST(QvObjectLinks, ALinkToldOfTheDestructionReadsNil) {
  TObject a, b;
  TqvObjectLink* toA = CreateObjectLink(&a);
  TqvObjectLink* toB = CreateObjectLink(&b);
  ClearObjectLinks(&a);
  EXPECT_EQ(toA->Ref, nullptr);
  EXPECT_EQ(toB->Ref, &b);
  DestroyObjectLink(toA);
  DestroyObjectLink(toB);
  ClearObjectLinks(&b);  // no controller left: nothing to do
}

// A link made to nothing goes from the controller with the link: the controller never walks a
// freed link when the next object is destroyed.
TEST(QvObjectLinks, ALinkToNothingLeavesNothingBehind) {
  TObject a;
  TqvObjectLink* toA = CreateObjectLink(&a);
  TqvObjectLink* toNothing = CreateObjectLink(nullptr);
  EXPECT_EQ(toNothing->Ref, nullptr);
  DestroyObjectLink(toNothing);
  ClearObjectLinks(&a);
  EXPECT_EQ(toA->Ref, nullptr);
  DestroyObjectLink(toA);
}

TEST(QvObjectLinks, DestroyingAComponentClearsItsLinks) {
  auto* component = new TqvComponent(nullptr);
  TqvObjectLink* link = CreateObjectLink(component);
  delete component;
  EXPECT_EQ(link->Ref, nullptr);
  DestroyObjectLink(link);
}

TEST(QvComponent, FakeLinksClearWhenTheirComponentGoes) {
  TComponent owner(nullptr);
  auto* linked = new TComponent(&owner);
  auto* component = new TqvComponent(&owner);
  component->SetFakeComponentLink(2, linked);
  EXPECT_EQ(component->GetFakeComponentLink(2), linked);
  delete linked;
  EXPECT_EQ(component->GetFakeComponentLink(2), nullptr);
}

class TLinkingComponent : public TqvComponent {
public:
  using TqvComponent::TqvComponent;
  void Design() { SetDesigning(true); }
  std::vector<TComponent*> Wanted;

protected:
  void GetFakeComponentLinks(std::vector<TComponent*>& AList) override { AList = Wanted; }
};

TEST(QvComponent, LoadingAtDesignTimeRefreshesTheLinks) {
  TComponent owner(nullptr);
  auto* first = new TComponent(&owner);
  auto* component = new TLinkingComponent(&owner);
  component->SetFakeComponentLink(3, first);
  component->Wanted = {first};
  component->Loaded();
  EXPECT_EQ(component->GetFakeComponentLink(1), nullptr) << "not at design time: left alone";
  component->Design();
  component->Loaded();
  EXPECT_EQ(component->GetFakeComponentLink(1), first);
  EXPECT_EQ(component->GetFakeComponentLink(3), nullptr) << "a shorter list clears the rest";
}

TEST(QvFreeNotificator, HearsTheDestructionOfItsSenders) {
  TqvFreeNotificator notificator(nullptr);
  std::vector<TComponent*> heard;
  notificator.SetOnFreeNotification(
      TqvFreeNotificator::TFreeNotificationEvent::FromFunction([&](TComponent* c) { heard.push_back(c); }));
  auto* watched = new TComponent(nullptr);
  auto* unwatched = new TComponent(nullptr);
  notificator.AddSender(watched);
  notificator.AddSender(nullptr);
  notificator.AddSender(unwatched);
  notificator.RemoveSender(unwatched);
  delete watched;
  delete unwatched;
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], watched);
}

}  // namespace
