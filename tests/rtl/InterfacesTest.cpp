// Interfaces: reference counting of interfaced objects, owner-managed interfaced persistents,
// QueryInterface over added interfaces, and the interface list holding its references.

#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Interfaces.h"

namespace {

class IGreeter : public IInterface {
public:
  static constexpr IID Iid{0x5B0D2C11, 0x0A4E, 0x4F6B, {0x9C, 0x1D, 0x21, 0x33, 0x47, 0x5A, 0x6E, 0x70}};
  virtual String Greet() = 0;
};

class IUnrelated : public IInterface {
public:
  static constexpr IID Iid{0x5B0D2C12, 0x0A4E, 0x4F6B, {0x9C, 0x1D, 0x21, 0x33, 0x47, 0x5A, 0x6E, 0x71}};
};

// Counts its destructions, so a test sees exactly when the last reference went.
class TGreeter : public TImplements<TInterfacedObject, IGreeter> {
public:
  explicit TGreeter(int* destroyed) : destroyed_(destroyed) {}
  ~TGreeter() override { ++*destroyed_; }
  String Greet() override { return "hello"; }

private:
  int* destroyed_;
};

// An object with several interfaces converts to IInterface through one of them.
IGreeter* NewGreeter(int* destroyed) { return new TGreeter(destroyed); }

class TOwnedGreeter : public TImplements<TInterfacedPersistent, IGreeter> {
public:
  String Greet() override { return "owned"; }
};

TEST(InterfacesTest, LastReleaseFreesAnInterfacedObject) {
  int destroyed = 0;
  auto* greeter = new TGreeter(&destroyed);
  EXPECT_EQ(greeter->GetRefCount(), 0u);
  {
    TComPtr<IGreeter> first(greeter);
    TComPtr<IGreeter> second = first;
    EXPECT_EQ(greeter->GetRefCount(), 2u);
    first = TComPtr<IGreeter>();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(second->Greet(), "hello");
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(InterfacesTest, QueryInterfaceAnswersTheImplementedInterfacesOnly) {
  int destroyed = 0;
  TComPtr<IInterface> object(NewGreeter(&destroyed));
  TComPtr<IGreeter> greeter = Supports<IGreeter>(object.Get());
  ASSERT_TRUE(greeter);
  EXPECT_EQ(greeter->Greet(), "hello");
  // Asking for IInterface twice gives the same pointer: the object's identity.
  EXPECT_EQ(Supports<IInterface>(greeter.Get()).Get(), Supports<IInterface>(object.Get()).Get());
  EXPECT_FALSE(Supports<IUnrelated>(object.Get()));
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(IUnrelated::Iid, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(object->QueryInterface(IGreeter::Iid, nullptr), E_POINTER);
  greeter = TComPtr<IGreeter>();
  object = TComPtr<IInterface>();
  EXPECT_EQ(destroyed, 1);  // the references QueryInterface took were all given back
}

TEST(InterfacesTest, InterfacedPersistentLivesUntilItsOwnerFreesIt) {
  auto* owned = new TOwnedGreeter;
  {
    TComPtr<IGreeter> reference(owned);
    EXPECT_EQ(owned->AddRef(), kNotCounted);
    EXPECT_EQ(owned->Release(), kNotCounted);
    EXPECT_EQ(Supports<IGreeter>(static_cast<IGreeter*>(owned))->Greet(), "owned");
  }
  // Still alive after every reference went: its owner decides.
  EXPECT_EQ(owned->Greet(), "owned");
  EXPECT_TRUE(owned->InheritsFrom(TPersistent::StaticClass()));
  delete owned;
}

TEST(InterfacesTest, InterfaceListHoldsReferencesWhileItemsAreListed) {
  int destroyed = 0;
  TComPtr<IInterfaceList> list(new TInterfaceList);
  IGreeter* a = NewGreeter(&destroyed);
  IGreeter* b = NewGreeter(&destroyed);
  EXPECT_EQ(list->Add(a), 0);
  EXPECT_EQ(list->Add(b), 1);
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->IndexOf(b), 1);
  EXPECT_EQ(list->GetItems(0), a);

  EXPECT_EQ(list->Remove(a), 0);  // the list's reference was the only one
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(list->Remove(a), -1);
  EXPECT_EQ(list->IndexOf(b), 0);

  list->Insert(0, NewGreeter(&destroyed));
  EXPECT_EQ(list->IndexOf(b), 1);
  list->SetItems(1, nullptr);
  EXPECT_EQ(destroyed, 2);
  list->Clear();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(destroyed, 3);
}

TEST(InterfacesTest, InterfaceListReleasesItsItemsWithItself) {
  int destroyed = 0;
  {
    TComPtr<IInterfaceList> list(new TInterfaceList);
    list->Add(NewGreeter(&destroyed));
    list->Add(NewGreeter(&destroyed));
    EXPECT_EQ(Supports<IInterfaceList>(list.Get()).Get(), list.Get());
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(InterfacesTest, InterfaceListRefusesIndexesOutsideTheList) {
  int destroyed = 0;
  TComPtr<IInterfaceList> list(new TInterfaceList);
  list->Add(NewGreeter(&destroyed));
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"Items(1)", [&] { list->GetItems(1); }},         {"Items(-1)", [&] { list->GetItems(-1); }},
      {"Delete(1)", [&] { list->Delete(1); }},          {"SetItems(1)", [&] { list->SetItems(1, nullptr); }},
      {"Insert(2)", [&] { list->Insert(2, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(c.call(), EListError);
  }
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_EQ(destroyed, 0);
}

}  // namespace
