#include <gtest/gtest.h>

#include <vector>

#include "platform/classes/Classes.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestExpect.h"

namespace {

class TValueItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TValueItem, TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  Integer Value = 0;
  void SetValue(Integer v) {
    Value = v;
    Changed(false);
  }
  void Assign(TPersistent* Source) override {
    if (auto* item = dynamic_cast<TValueItem*>(Source))
      SetValue(item->Value);
    else
      TCollectionItem::Assign(Source);
  }
};
VCL_IMPLEMENT_CLASS(TValueItem)

class TOtherItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TOtherItem, TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
};
VCL_IMPLEMENT_CLASS(TOtherItem)

// Records Update and Notify calls.
class TValues : public TOwnedCollection {
  VCL_DECLARE_CLASS(TValues, TOwnedCollection)
public:
  explicit TValues(TPersistent* AOwner = nullptr) : TOwnedCollection(AOwner, TValueItem::StaticClass()) {}
  TValueItem* Add(Integer value) {
    auto* item = static_cast<TValueItem*>(TCollection::Add());
    item->Value = value;
    return item;
  }
  TValueItem* At(Integer i) const { return static_cast<TValueItem*>(GetItem(i)); }
  std::vector<Integer> ValuesInOrder() const {
    std::vector<Integer> v;
    for (Integer i = 0; i < GetCount(); ++i) v.push_back(At(i)->Value);
    return v;
  }
  std::vector<TCollectionItem*> updates;
  std::vector<String> notes;
  bool refusing = false;       // every change report raises
  bool refusingNotes = false;  // every notification raises

protected:
  void Update(TCollectionItem* Item) override {
    updates.push_back(Item);
    if (refusing) throw EInvalidOperation("refused");
  }
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    static const char* names[] = {"added", "extracting", "deleting"};
    notes.push_back(std::string(names[Action]) + " " + std::to_string(Item->GetID()));
    if (refusingNotes) throw EInvalidOperation("refused");
  }
};
VCL_IMPLEMENT_CLASS(TValues)

// A component that publishes its collection, for name paths.
class TListOwner : public TComponent {
  VCL_DECLARE_CLASS(TListOwner, TComponent)
public:
  using TComponent::TComponent;
  TValues* GetItems() { return &items_; }
  static void DescribePublished(TPublishedInfo& P) { P.Property("Items", &TListOwner::GetItems); }

private:
  TValues items_{this};
};
VCL_IMPLEMENT_CLASS(TListOwner)

}  // namespace

TEST(Collection, AddInsertDeleteKeepOrderAndUniqueIDs) {
  TValues c;
  c.Add(10);
  c.Add(20);
  c.Add(30);
  EXPECT_EQ(c.ValuesInOrder(), (std::vector<Integer>{10, 20, 30}));
  c.Delete(1);
  auto* inserted = static_cast<TValueItem*>(c.Insert(0));
  inserted->Value = 5;
  EXPECT_EQ(c.ValuesInOrder(), (std::vector<Integer>{5, 10, 30}));
  std::vector<Integer> ids;
  for (Integer i = 0; i < c.GetCount(); ++i) ids.push_back(c.At(i)->GetID());
  EXPECT_EQ(ids, (std::vector<Integer>{3, 0, 2}));  // IDs are never reused
  EXPECT_EQ(c.FindItemID(2), c.At(2));
  EXPECT_EQ(c.FindItemID(1), nullptr);
  EXPECT_EQ(c.At(2)->GetIndex(), 2);
  EXPECT_EQ(c.At(0)->GetCollection(), &c);
}

// The caller of Add hears a change report that raises; the collection keeps no item that was
// never made.
TEST(Collection, AnItemWhoseJoiningIsRefusedIsNotKept) {
  TValues c;
  c.Add(1);
  c.refusing = true;
  EXPECT_RAISES(c.Add(2), EInvalidOperation, "refused");
  c.refusing = false;
  EXPECT_EQ(c.ValuesInOrder(), (std::vector<Integer>{1}));
}

// An item whose joining is refused leaves the list even when its leaving is refused too: the
// caller hears the first refusal, and the list holds no item whose memory was given back.
TEST(Collection, AnItemRefusedOnJoiningAndOnLeavingIsNotKept) {
  TValues c;
  c.Add(1);
  c.refusingNotes = true;
  EXPECT_RAISES(c.Add(2), EInvalidOperation, "refused");
  c.refusingNotes = false;
  EXPECT_EQ(c.ValuesInOrder(), (std::vector<Integer>{1}));
  EXPECT_EQ(c.notes, (std::vector<String>{"added 0", "added 1", "extracting 1"}));
}

// A change report that raises while an item goes cannot stop it going: the item leaves the list
// and the error goes to the application's handler, once per item.
TEST(Collection, AnItemGoesWhateverItsChangeReportRaises) {
  static std::vector<String> handled;
  handled.clear();
  ApplicationHandleException = [](TObject*) {
    try {
      throw;
    } catch (const Exception& e) {
      handled.push_back(e.GetMessage());
    }
  };
  auto unhook = Finally([] { ApplicationHandleException = nullptr; });
  TValues c;
  for (Integer v : {1, 2, 3}) c.Add(v);
  c.refusing = true;
  c.Delete(0);
  EXPECT_EQ(c.ValuesInOrder(), (std::vector<Integer>{2, 3}));
  EXPECT_EQ(handled, (std::vector<String>{"refused"}));
  delete c.At(1);
  EXPECT_EQ(c.ValuesInOrder(), (std::vector<Integer>{2}));
  EXPECT_EQ(handled, (std::vector<String>{"refused", "refused"}));
}

TEST(Collection, WithoutAnApplicationAnErrorOfAGoingItemIsWrittenToStandardError) {
  TValues c;
  c.Add(1);
  c.refusing = true;
  ::testing::internal::CaptureStderr();
  delete c.At(0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "refused\n");
  EXPECT_EQ(c.GetCount(), 0);
}

TEST(Collection, IndexesOutOfBoundsRaise) {
  TValues c;
  c.Add(1);
  struct Case {
    const char* what;
    std::function<void()> call;
    Integer index;
  } cases[] = {
      {"GetItem", [&] { c.GetItem(1); }, 1},
      {"GetItem negative", [&] { c.GetItem(-1); }, -1},
      {"Delete", [&] { c.Delete(3); }, 3},
      {"Insert", [&] { c.Insert(2); }, 2},
      {"SetIndex", [&] { c.At(0)->SetIndex(5); }, 5},
  };
  for (auto& k : cases) {
    EXPECT_RAISES(k.call(), EListError, "List index out of bounds (" + std::to_string(k.index) + ")") << k.what;
  }
  EXPECT_EQ(c.GetCount(), 1);
}

TEST(Collection, MovingAnItemChangesTheOrderAndReportsAllItems) {
  TValues c;
  c.Add(1);
  c.Add(2);
  c.Add(3);
  c.updates.clear();
  c.At(2)->SetIndex(0);
  EXPECT_EQ(c.ValuesInOrder(), (std::vector<Integer>{3, 1, 2}));
  EXPECT_EQ(c.updates, (std::vector<TCollectionItem*>{nullptr}));
  c.At(0)->SetIndex(0);  // no move, no update
  EXPECT_EQ(c.updates.size(), 1u);
  c.At(1)->SetValue(7);
  EXPECT_EQ(c.updates.back(), c.At(1));  // a single item's change names it
}

TEST(Collection, NotificationsForAddDeleteAndDirectDestruction) {
  TValues c;
  c.Add(1);
  auto* second = c.Add(2);
  c.Delete(0);
  delete second;
  EXPECT_EQ(c.notes, (std::vector<String>{"added 0", "added 1", "deleting 0", "extracting 0", "extracting 1"}));
  EXPECT_EQ(c.GetCount(), 0);
}

TEST(Collection, UpdatesInsideBeginEndUpdateAreReportedOnceAtTheOuterEnd) {
  TValues c;
  c.BeginUpdate();
  c.BeginUpdate();
  c.Add(1);
  c.Add(2)->SetValue(5);
  c.Delete(0);
  c.EndUpdate();
  EXPECT_TRUE(c.updates.empty());
  c.EndUpdate();
  EXPECT_EQ(c.updates, (std::vector<TCollectionItem*>{nullptr}));
  c.updates.clear();
  c.BeginUpdate();
  c.EndUpdate();  // nothing changed: no update
  EXPECT_TRUE(c.updates.empty());
  EXPECT_THROW(c.EndUpdate(), EInvalidOperation);
}

TEST(Collection, AssignCopiesItemsInOneUpdate) {
  TValues source, target;
  source.Add(1);
  source.Add(2);
  target.Add(99);
  target.updates.clear();
  target.Assign(&source);
  EXPECT_EQ(target.ValuesInOrder(), (std::vector<Integer>{1, 2}));
  EXPECT_EQ(target.updates, (std::vector<TCollectionItem*>{nullptr}));
  EXPECT_EQ(source.ValuesInOrder(), (std::vector<Integer>{1, 2}));
  target.SetItem(0, source.At(1));
  EXPECT_EQ(target.At(0)->Value, 2);
  TPersistent other;
  EXPECT_THROW(target.Assign(&other), EConvertError);
  target.Clear();
  EXPECT_EQ(target.GetCount(), 0);
}

TEST(Collection, ItemsMoveBetweenCollectionsOfTheirClass) {
  TValues a, b;
  auto* item = a.Add(4);
  item->SetCollection(&b);
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(b.At(0), item);
  EXPECT_EQ(item->GetOwner(), &b);
  TCollection others(TOtherItem::StaticClass());
  EXPECT_THROW(item->SetCollection(&others), EInvalidCast);
  EXPECT_EQ(item->GetCollection(), &b);
  EXPECT_THROW({ TCollection bad(TComponent::StaticClass()); }, EInvalidCast);
  EXPECT_EQ(others.Add()->ClassType(), TOtherItem::StaticClass());
}

TEST(Collection, NamePathsAndDisplayName) {
  TListOwner owner(nullptr);
  owner.SetName("Form1");
  owner.GetItems()->Add(1);
  owner.GetItems()->Add(2);
  EXPECT_EQ(owner.GetItems()->GetNamePath(), "Form1.Items");
  EXPECT_EQ(owner.GetItems()->At(1)->GetNamePath(), "Form1.Items[1]");
  EXPECT_EQ(owner.GetItems()->At(1)->GetDisplayName(), "TValueItem");
  TValues loose;
  EXPECT_EQ(loose.Add(1)->GetNamePath(), "TValues[0]");
}
