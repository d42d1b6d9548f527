#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/testing/TestExpect.h"

namespace {

std::vector<String> events;  // what the components below report, in order

// Records notifications and its own destruction, and whether csDestroying was set by then.
class TProbe : public TComponent {
  VCL_DECLARE_CLASS(TProbe, TComponent)
public:
  explicit TProbe(TComponent* AOwner, const String& AName = "") : TComponent(AOwner) { SetName(AName); }
  ~TProbe() override { events.push_back("~" + GetName() + (GetComponentState().Contains(csDestroying) ? "" : "!")); }
  void StartLoading() { FComponentState << csLoading; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (AComponent != this)
      events.push_back(GetName() + ":" + (Operation == opInsert ? "+" : "-") + AComponent->GetName());
    TComponent::Notification(AComponent, Operation);
  }
};
VCL_IMPLEMENT_CLASS(TProbe)

// Holds a reference to a component that may belong to another owner.
class TLinker : public TComponent {
  VCL_DECLARE_CLASS(TLinker, TComponent)
public:
  using TComponent::TComponent;
  TComponent* Target = nullptr;
  void SetTarget(TComponent* Value) {
    if (Target) Target->RemoveFreeNotification(this);
    Target = Value;
    if (Target) Target->FreeNotification(this);
  }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Target) Target = nullptr;
  }
};
VCL_IMPLEMENT_CLASS(TLinker)

// A form-like owner with a published field the component named Button1 lands in.
class TFormSample : public TComponent {
  VCL_DECLARE_CLASS(TFormSample, TComponent)
public:
  using TComponent::TComponent;
  TProbe* Button1 = nullptr;
  static void DescribePublished(TPublishedInfo& P) { P.Field("Button1", &TFormSample::Button1); }
};
VCL_IMPLEMENT_CLASS(TFormSample)

class ComponentTest : public ::testing::Test {
protected:
  void SetUp() override { events.clear(); }
};

}  // namespace

TEST_F(ComponentTest, OwnerDestroysItsComponentsLastFirstAndHearsEachRemoval) {
  auto* owner = new TProbe(nullptr, "Owner");
  auto* a = new TProbe(owner, "A");
  new TProbe(owner, "B");
  new TProbe(a, "C");  // owned by A: goes with A
  EXPECT_EQ(owner->GetComponentCount(), 2);
  events.clear();
  delete owner;
  // The owner is still whole while its components go: its own Notification runs, siblings hear
  // it too, and each component is marked csDestroying before its destructor.
  std::vector<String> expected = {"Owner:-B", "A:-B", "C:-B", "~B", "Owner:-A", "C:-A", "A:-C", "~C", "~A", "~Owner"};
  EXPECT_EQ(events, expected);
}

TEST_F(ComponentTest, DeletingAComponentTakesItOutOfItsOwner) {
  TProbe owner(nullptr, "Owner");
  auto* a = new TProbe(&owner, "A");
  auto* b = new TProbe(&owner, "B");
  EXPECT_EQ(a->GetComponentIndex(), 0);
  events.clear();
  delete a;
  EXPECT_EQ(events, (std::vector<String>{"Owner:-A", "B:-A", "~A"}));
  ASSERT_EQ(owner.GetComponentCount(), 1);
  EXPECT_EQ(owner.GetComponent(0), b);
  EXPECT_EQ(b->GetComponentIndex(), 0);
  EXPECT_THROW(owner.GetComponent(1), EListError);
}

TEST_F(ComponentTest, InsertionIsAnnouncedToOwnerAndSiblings) {
  TProbe owner(nullptr, "Owner");
  TProbe a(&owner, "A");
  events.clear();
  TProbe loose(nullptr, "Loose");
  owner.InsertComponent(&loose);
  EXPECT_EQ(events, (std::vector<String>{"Owner:+Loose", "A:+Loose"}));
  EXPECT_EQ(loose.GetOwner(), &owner);
  owner.RemoveComponent(&loose);
  EXPECT_EQ(loose.GetOwner(), nullptr);
  EXPECT_EQ(owner.GetComponentCount(), 1);
  EXPECT_THROW(loose.InsertComponent(&loose), EComponentError);
}

TEST_F(ComponentTest, FreeNotificationClearsAReferenceAcrossOwners) {
  auto* form1 = new TComponent(nullptr);
  auto* form2 = new TComponent(nullptr);
  auto* linker = new TLinker(form1);
  auto* target = new TComponent(form2);
  linker->SetTarget(target);
  EXPECT_TRUE(target->GetComponentState().Contains(csFreeNotification));
  delete form2;
  EXPECT_EQ(linker->Target, nullptr);

  // The other way round: the holder goes first, and the target forgets it (a use after free
  // would show here when the target is destroyed later).
  auto* form3 = new TComponent(nullptr);
  auto* target2 = new TComponent(form3);
  linker->SetTarget(target2);
  delete form1;
  EXPECT_FALSE(target2->GetComponentState().Contains(csFreeNotification));
  delete form3;
}

TEST_F(ComponentTest, RemoveFreeNotificationUnlinksBothWays) {
  TComponent a(nullptr), b(nullptr);
  a.FreeNotification(&b);
  EXPECT_TRUE(a.GetComponentState().Contains(csFreeNotification));
  EXPECT_TRUE(b.GetComponentState().Contains(csFreeNotification));
  b.RemoveFreeNotification(&a);
  EXPECT_FALSE(a.GetComponentState().Contains(csFreeNotification));
  EXPECT_FALSE(b.GetComponentState().Contains(csFreeNotification));
}

TEST_F(ComponentTest, NamesMustBeIdentifiers) {
  TComponent c(nullptr);
  for (const char* bad : {"1abc", "a b", "a-b", "名字", " a"}) {
    EXPECT_RAISES(c.SetName(bad), EComponentError, String("Component name \"") + bad + "\" is not a valid identifier")
        << bad;
  }
  for (const char* good : {"_x", "Button1", "a_1", ""}) {
    c.SetName(good);
    EXPECT_EQ(c.GetName(), good);
  }
}

TEST_F(ComponentTest, NamesAreUniqueAmongSiblingsIgnoringCase) {
  TComponent owner1(nullptr), owner2(nullptr);
  auto* a = new TComponent(&owner1);
  auto* b = new TComponent(&owner1);
  auto* c = new TComponent(&owner2);
  a->SetName("Button1");
  EXPECT_RAISES(b->SetName("BUTTON1"), EComponentError, "A component named BUTTON1 already exists");
  EXPECT_EQ(b->GetName(), "");
  c->SetName("Button1");  // another owner: allowed
  a->SetName("BUTTON1");  // itself in another case: allowed
  EXPECT_EQ(a->GetName(), "BUTTON1");
  // Moving c into owner1 would clash: refused, c stays where it was.
  EXPECT_THROW(owner1.InsertComponent(c), EComponentError);
  EXPECT_EQ(c->GetOwner(), &owner2);
  EXPECT_EQ(owner1.FindComponent("button1"), a);
  EXPECT_EQ(owner1.FindComponent(""), nullptr);
  EXPECT_EQ(owner1.FindComponent("Nope"), nullptr);
}

// A constructor that throws (here: a clashing name) leaves no component in the owner and no
// memory behind; the leak checker of the sanitizer build sees the memory.
TEST_F(ComponentTest, AConstructorThatThrowsLeavesNothingBehind) {
  TComponent owner(nullptr);
  new TProbe(&owner, "Button1");
  EXPECT_RAISES(new TProbe(&owner, "button1"), EComponentError, "A component named button1 already exists");
  ASSERT_EQ(owner.GetComponentCount(), 1);
  EXPECT_EQ(owner.GetComponent(0)->GetName(), "Button1");
}

TEST_F(ComponentTest, PublishedFieldFollowsTheComponentOfItsName) {
  TFormSample form(nullptr);
  auto* button = new TProbe(&form, "Button1");
  EXPECT_EQ(form.Button1, button);
  button->SetName("Other");
  EXPECT_EQ(form.Button1, nullptr);
  button->SetName("button1");
  EXPECT_EQ(form.Button1, button);
  delete button;
  EXPECT_EQ(form.Button1, nullptr);
  new TComponent(&form);  // a component of another class under that name is not put there
  form.GetComponent(0)->SetName("Button1");
  EXPECT_EQ(form.Button1, nullptr);
}

TEST_F(ComponentTest, VirtualConstructorMakesOwnedComponents) {
  TComponent owner(nullptr);
  TObject* made = TProbe::StaticClass()->Create(&owner);
  EXPECT_EQ(As<TComponent>(made)->GetOwner(), &owner);
  EXPECT_EQ(owner.GetComponent(0), made);
  TPersistent notAComponent;
  EXPECT_THROW(TProbe::StaticClass()->Create(&notAComponent), EInvalidCast);
}

TEST_F(ComponentTest, StateNamePathAndOrder) {
  TProbe owner(nullptr, "Owner");
  auto* a = new TProbe(&owner, "A");
  auto* b = new TProbe(&owner, "B");
  b->SetComponentIndex(0);
  EXPECT_EQ(owner.GetComponent(0), b);
  b->SetComponentIndex(99);  // clamped to the end
  EXPECT_EQ(owner.GetComponent(1), b);
  EXPECT_EQ(a->GetNamePath(), "A");
  EXPECT_EQ(a->GetOwner(), &owner);

  a->StartLoading();
  EXPECT_TRUE(a->GetComponentState().Contains(csLoading));
  a->Loaded();
  EXPECT_FALSE(a->GetComponentState().Contains(csLoading));
  a->Updating();
  EXPECT_TRUE(a->GetComponentState().Contains(csUpdating));
  a->Updated();
  EXPECT_FALSE(a->GetComponentState().Contains(csUpdating));

  SetOrdProp(a, "Tag", 42);
  EXPECT_EQ(a->GetTag(), 42);
  SetStrProp(a, "Name", "Renamed");
  EXPECT_EQ(a->GetName(), "Renamed");
  EXPECT_THROW(SetStrProp(a, "Name", "B"), EComponentError);
}

namespace a {
class TWidget : public TPersistent {
  VCL_DECLARE_CLASS(TWidget, TPersistent)
};
VCL_IMPLEMENT_CLASS(TWidget)
}  // namespace a
namespace b {
class TWidget : public TPersistent {
  VCL_DECLARE_CLASS(TWidget, TPersistent)
};
VCL_IMPLEMENT_CLASS(TWidget)
}  // namespace b

TEST_F(ComponentTest, ClassRegistry) {
  RegisterClasses({TProbe::StaticClass(), a::TWidget::StaticClass()});
  RegisterClass(TProbe::StaticClass());  // again: nothing happens
  EXPECT_EQ(FindClass("tprobe"), TProbe::StaticClass());
  EXPECT_EQ(GetClass("TComponent"), TComponent::StaticClass());  // ancestors come along
  EXPECT_EQ(GetClass("TObject"), nullptr);
  EXPECT_RAISES(RegisterClass(b::TWidget::StaticClass()), EFilerError, "A class named TWidget already exists");
  EXPECT_EQ(GetClass("TWidget"), a::TWidget::StaticClass());
  UnRegisterClass(b::TWidget::StaticClass());  // not the registered one: nothing happens
  EXPECT_EQ(GetClass("TWidget"), a::TWidget::StaticClass());
  UnRegisterClass(a::TWidget::StaticClass());
  EXPECT_EQ(GetClass("TWidget"), nullptr);
  EXPECT_RAISES(FindClass("TWidget"), EClassNotFound, "Class TWidget not found");
}
