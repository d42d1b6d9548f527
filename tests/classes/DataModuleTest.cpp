#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/DataModule.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/classes/TypInfo.h"
#include "platform/testing/TestExpect.h"

namespace {

class TPart : public TComponent {
  VCL_DECLARE_CLASS(TPart, TComponent)
public:
  using TComponent::TComponent;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property(
        "Partner", [](TPart* p) { return p->Partner; }, [](TPart* p, TPart* v) { p->SetPartner(v); });
  }
  void SetPartner(TPart* v) {
    if (Partner) Partner->RemoveFreeNotification(this);
    Partner = v;
    if (v) v->FreeNotification(this);
  }
  TPart* Partner = nullptr;

protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove && c == Partner) Partner = nullptr;
  }
};

class TTestModule : public TDataModule {
  VCL_DECLARE_CLASS(TTestModule, TDataModule)
public:
  using TDataModule::TDataModule;
  static void DescribePublished(TPublishedInfo& P) { P.Method("TestModuleCreate", &TTestModule::TestModuleCreate); }
  void TestModuleCreate(TObject*) { ++created; }
  int created = 0;
};

// A module whose class has no embedded description.
class TUndescribedModule : public TDataModule {
  VCL_DECLARE_CLASS(TUndescribedModule, TDataModule)
public:
  using TDataModule::TDataModule;
};

VCL_IMPLEMENT_CLASS(TPart)
VCL_IMPLEMENT_CLASS(TTestModule)
VCL_IMPLEMENT_CLASS(TUndescribedModule)

struct Registered {
  Registered() { RegisterClasses({TPart::StaticClass(), TTestModule::StaticClass()}); }
} registered;

}  // namespace

TEST(DataModule, ReadsItsDescriptionAndFiresOnCreateOnce) {
  std::unique_ptr<TTestModule> m(New<TTestModule>(nullptr));
  EXPECT_EQ(m->GetName(), "TestModule");
  EXPECT_EQ(m->created, 1);
  EXPECT_EQ(m->GetDesignSize(), (TPoint{400, 300}));
  ASSERT_NE(m->FindComponent("Part1"), nullptr);
  EXPECT_EQ(DataModuleCount(), 1);
  EXPECT_EQ(DataModules(0), m.get());
}

TEST(DataModule, ReferenceToAModuleCreatedLaterIsResolvedThenAndClearedOnItsDestruction) {
  std::unique_ptr<TTestModule> m(New<TTestModule>(nullptr));
  auto* part1 = static_cast<TPart*>(m->FindComponent("Part1"));
  EXPECT_EQ(part1->Partner, nullptr);  // OtherModule does not exist yet

  auto* other = New<TDataModule>(nullptr);
  other->SetName("OtherModule");
  ReadComponentFromText("object OtherModule: TDataModule\n  object Part2: TPart\n  end\nend\n", other);
  ASSERT_NE(part1->Partner, nullptr);
  EXPECT_EQ(part1->Partner->GetName(), "Part2");
  EXPECT_EQ(FindGlobalComponent("othermodule"), other);

  delete other;
  EXPECT_EQ(part1->Partner, nullptr);
  EXPECT_EQ(FindGlobalComponent("OtherModule"), nullptr);
}

TEST(DataModule, WritesItsComponentsBack) {
  std::unique_ptr<TTestModule> m(New<TTestModule>(nullptr));
  String text = WriteComponentToText(m.get());
  EXPECT_NE(text.find("object Part1: TPart"), String::npos) << text;
  EXPECT_NE(text.find("OnCreate = TestModuleCreate"), String::npos) << text;
}

TEST(DataModule, DerivedClassWithoutDescriptionIsAnError) {
  EXPECT_RAISES(delete New<TUndescribedModule>(nullptr), EResNotFound, "Resource TUNDESCRIBEDMODULE not found")
      << "created without a description";
  EXPECT_EQ(DataModuleCount(), 0);
}

TEST(DataModule, OnDestroyFiresBeforeItsComponentsGo) {
  auto* m = New<TTestModule>(nullptr);
  int componentsSeen = -1;
  m->SetOnDestroy(TNotifyEvent::FromFunction(
      [&](TObject* s) { componentsSeen = static_cast<TComponent*>(s)->GetComponentCount(); }));
  delete m;
  EXPECT_EQ(componentsSeen, 1);
}
