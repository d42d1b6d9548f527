#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/rtl/Events.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"
#include "platform/testing/TestExpect.h"

TEST(Currency, RoundsToNearestAtFourDecimals) {
  struct Case {
    double in;
    int64_t raw;
  } cases[] = {{1.23456, 12346}, {-1.23454, -12345}, {0.00004, 0}, {2.5, 25000}, {-0.00006, -1}};
  for (auto c : cases) EXPECT_EQ(Currency::FromDouble(c.in).GetRaw(), c.raw) << c.in;
}

TEST(Currency, ArithmeticAndErrors) {
  auto a = Currency::FromDouble(1.5), b = Currency::FromDouble(0.0003);
  EXPECT_EQ((a * b).GetRaw(), 4);  // 0.00045 -> 0.0004 (half to even)
  EXPECT_EQ((a / Currency::FromInt(4)).GetRaw(), 3750);
  EXPECT_THROW(a / Currency(), EZeroDivide);
  EXPECT_THROW(Currency::FromDouble(1e300), EOverflow);
  EXPECT_THROW(Currency::FromRaw(INT64_MAX) + Currency::FromRaw(1), EOverflow);
  // The smallest value has no negation, yet subtracting it works wherever the result fits.
  const Currency smallest = Currency::FromRaw(INT64_MIN);
  EXPECT_THROW(Currency() - smallest, EOverflow);
  EXPECT_EQ((Currency::FromRaw(-1) - smallest).GetRaw(), INT64_MAX);
}

TEST(Rect, IntersectUnionSubtract) {
  TRect r;
  EXPECT_TRUE(IntersectRect(r, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
  EXPECT_EQ(r, Rect(5, 5, 10, 10));
  EXPECT_FALSE(IntersectRect(r, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
  EXPECT_EQ(r, TRect{});
  EXPECT_TRUE(UnionRect(r, Rect(0, 0, 0, 0), Rect(1, 1, 2, 2)));
  EXPECT_EQ(r, Rect(1, 1, 2, 2));
  EXPECT_TRUE(SubtractRect(r, Rect(0, 0, 10, 10), Rect(0, 0, 10, 4)));
  EXPECT_EQ(r, Rect(0, 4, 10, 10));
  EXPECT_TRUE(SubtractRect(r, Rect(0, 0, 10, 10), Rect(2, 2, 4, 4)));
  EXPECT_EQ(r, Rect(0, 0, 10, 10));
}

namespace {
class TAnimal : public TObject {
  VCL_DECLARE_CLASS(TAnimal, TObject)
};
class TDog : public TAnimal {
  VCL_DECLARE_CLASS(TDog, TAnimal)
};
class TCat : public TAnimal {
  VCL_DECLARE_CLASS(TCat, TAnimal)
};
VCL_IMPLEMENT_CLASS(TAnimal)
VCL_IMPLEMENT_CLASS(TDog)
VCL_IMPLEMENT_CLASS(TCat)
}  // namespace

TEST(Object, ClassNamesParentsAndVirtualConstructor) {
  TDog dog;
  EXPECT_EQ(dog.ClassName(), "TDog");
  EXPECT_TRUE(dog.InheritsFrom(TAnimal::StaticClass()));
  EXPECT_FALSE(TAnimal::StaticClass()->InheritsFrom(TDog::StaticClass()));
  EXPECT_EQ(TDog::StaticClass()->ClassParent(), TAnimal::StaticClass());
  std::unique_ptr<TObject> made(TDog::StaticClass()->Create());
  EXPECT_EQ(made->ClassType(), TDog::StaticClass());
  TObject* asObj = &dog;
  EXPECT_EQ(As<TAnimal>(asObj), &dog);
  TAnimal animal;
  EXPECT_THROW(As<TDog>(static_cast<TObject*>(&animal)), EInvalidCast);
}

namespace {
// A C++ subclass that declares no run-time class of its own: it is a TDog to the class chain.
class TPuppy : public TDog {};
}  // namespace

TEST(Object, ClassCastFollowsTheRunTimeClass) {
  TDog dog;
  TAnimal animal;
  TPuppy puppy;
  struct Case {
    TObject* Obj;
    bool IsAnimal, IsDog;
  } cases[] = {{&dog, true, true}, {&animal, true, false}, {&puppy, true, true}, {nullptr, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClassCast<TAnimal>(c.Obj), c.IsAnimal ? static_cast<TAnimal*>(c.Obj) : nullptr);
    EXPECT_EQ(ClassCast<TDog>(c.Obj), c.IsDog ? static_cast<TDog*>(c.Obj) : nullptr);
    const TObject* constant = c.Obj;
    EXPECT_EQ(ClassCast<TDog>(constant) != nullptr, c.IsDog);
  }
  EXPECT_EQ(ClassCast<TObject>(&dog), &dog);
}

TEST(Object, InheritsFromFollowsTheWholeChainOnly) {
  struct TCase {
    TClass Class, Ancestor;
    bool Inherits;
  } cases[] = {
      {TDog::StaticClass(), TDog::StaticClass(), true},        {TDog::StaticClass(), TAnimal::StaticClass(), true},
      {TDog::StaticClass(), TObject::StaticClass(), true},     {TAnimal::StaticClass(), TDog::StaticClass(), false},
      {TObject::StaticClass(), TAnimal::StaticClass(), false}, {TCat::StaticClass(), TDog::StaticClass(), false},
      {TDog::StaticClass(), TCat::StaticClass(), false},       {TDog::StaticClass(), nullptr, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(c.Class->InheritsFrom(c.Ancestor), c.Inherits)
        << c.Class->ClassName() << " " << (c.Ancestor ? c.Ancestor->ClassName() : String("nullptr"));
}

namespace {
// Asked for the first time only by the threads of the test below.
class TBird : public TAnimal {
  VCL_DECLARE_CLASS(TBird, TAnimal)
};
VCL_IMPLEMENT_CLASS(TBird)
}  // namespace

TEST(Object, AClassFirstAskedForByManyThreadsIsMadeOnce) {
  std::vector<TClass> seen(8);
  {
    std::vector<std::jthread> threads;
    for (TClass& slot : seen) threads.emplace_back([&slot] { slot = TBird::StaticClass(); });
  }
  for (TClass made : seen) EXPECT_EQ(made, seen[0]);
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0]->ClassName(), "TBird");
  EXPECT_EQ(seen[0]->ClassParent(), TAnimal::StaticClass());
  TBird bird;
  EXPECT_EQ(bird.ClassType(), seen[0]);
  EXPECT_EQ(ClassCast<TAnimal>(static_cast<TObject*>(&bird)), &bird);
}

namespace {
struct TListener {
  int calls = 0;
  TObject* last = nullptr;
  void Changed(TObject* sender) {
    ++calls;
    last = sender;
  }
  void Other(TObject*) {}
};
}  // namespace

TEST(Events, BindCompareClearAndCall) {
  TListener a, b;
  TNotifyEvent e1 = TNotifyEvent::Bind<&TListener::Changed>(&a);
  TNotifyEvent e2(&a, &TListener::Changed);
  TNotifyEvent e3(&a, &TListener::Changed);
  EXPECT_TRUE(e2 == e3);
  EXPECT_FALSE(e2 == TNotifyEvent(&b, &TListener::Changed));
  EXPECT_FALSE(e2 == TNotifyEvent(&a, &TListener::Other));
  EXPECT_TRUE(e1 == TNotifyEvent::Bind<&TListener::Changed>(&a));
  TObject sender;
  e1(&sender);
  e2(&sender);
  EXPECT_EQ(a.calls, 2);
  EXPECT_EQ(a.last, &sender);
  e1.Clear();
  EXPECT_FALSE(e1);
  e1(&sender);  // a cleared event does nothing
  EXPECT_EQ(a.calls, 2);
  int n = 0;
  auto f = TNotifyEvent::FromFunction([&](TObject*) { ++n; });
  auto g = f;
  EXPECT_TRUE(f == g);
  EXPECT_FALSE(f == TNotifyEvent::FromFunction([&](TObject*) { ++n; }));
  g(nullptr);
  EXPECT_EQ(n, 1);
}

TEST(Persistent, AssignWithoutSupportNamesBothClasses) {
  TPersistent a, b;
  EXPECT_RAISES(a.Assign(&b), EConvertError, "Cannot assign a TPersistent to a TPersistent");
  EXPECT_THROW(a.Assign(nullptr), EConvertError);
}
