// Repository items sharing one settings object: every linked user hears of its changes and of
// the item going; repositories list their items and free them; the registry of settings classes
// keeps its entries sorted by name.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "editors/qvEdit.h"

class TqvEditRepositoryComboBoxItem : public TqvEditRepositoryItem {
  VCL_DECLARE_CLASS(TqvEditRepositoryComboBoxItem, TqvEditRepositoryItem)
public:
  using TqvEditRepositoryItem::TqvEditRepositoryItem;
};
VCL_IMPLEMENT_CLASS(TqvEditRepositoryComboBoxItem)

namespace {

struct TRecordingUser : IqvRepositoryItemUser {
  explicit TRecordingUser(std::vector<String>& ALog, String AName) : Log(ALog), Name(std::move(AName)) {}
  void ItemRemoved(TqvEditRepositoryItem*) override { Log.push_back(Name + " removed"); }
  void ItemPropertiesChanged(TqvEditRepositoryItem*) override { Log.push_back(Name + " changed"); }
  std::vector<String>& Log;
  String Name;
};

TEST(TEditRepositoryTest, EveryUserHearsOfChangesLastFirstAndOfTheItemGoing) {
  std::vector<String> log;
  TRecordingUser a(log, "a"), b(log, "b");
  auto* item = new TqvEditRepositoryItem(nullptr);
  item->AddListener(&a);
  item->AddListener(&b);
  item->AddListener(&a);  // once only
  EXPECT_EQ(item->GetListenerCount(), 2);
  item->GetProperties()->SetReadOnly(true);
  EXPECT_EQ(log, (std::vector<String>{"b changed", "a changed"}));
  log.clear();
  item->RemoveListener(&b);
  delete item;
  EXPECT_EQ(log, std::vector<String>{"a removed"});
}

// A user that makes another leave and join again while it hears a change (as one made where a
// freed user lived would join): each user is told at most once, the one that joined not at all.
TEST(TEditRepositoryTest, AUserThatLeftAndJoinedAgainDuringAChangeIsNotToldOfIt) {
  std::vector<String> log;
  TRecordingUser a(log, "a");
  TqvEditRepositoryItem item(nullptr);
  struct TMeddlingUser : TRecordingUser {
    using TRecordingUser::TRecordingUser;
    void ItemPropertiesChanged(TqvEditRepositoryItem* AItem) override {
      TRecordingUser::ItemPropertiesChanged(AItem);
      AItem->RemoveListener(Other);
      AItem->AddListener(Other);
    }
    IqvRepositoryItemUser* Other = nullptr;
  } b(log, "b");
  b.Other = &a;
  item.AddListener(&a);
  item.AddListener(&b);
  item.GetProperties()->SetReadOnly(true);
  EXPECT_EQ(log, std::vector<String>{"b changed"});
  item.RemoveListener(&a);
  item.RemoveListener(&b);
}

TEST(TEditRepositoryTest, ItemsAreListedByTheirRepositoryAndFreedWithIt) {
  TComponent form(nullptr);
  auto* repository = new TqvEditRepository(&form);
  repository->SetName("EditRepository1");
  TqvEditRepositoryItem* combo = repository->CreateItemEx(TqvEditRepositoryComboBoxItem::StaticClass(), &form);
  TqvEditRepositoryItem* plain = repository->CreateItem(TqvEditRepositoryItem::StaticClass());
  EXPECT_EQ(combo->GetBaseName(), "EditRepository1ComboBoxItem");
  EXPECT_EQ(plain->GetBaseName(), "EditRepository1Item");
  EXPECT_EQ(combo->GetParentComponent(), repository);
  std::vector<TComponent*> children;
  repository->GetChildren([&](TComponent* c) { children.push_back(c); }, &form);
  EXPECT_EQ(children, std::vector<TComponent*>{combo});

  repository->RemoveItem(combo);  // leaves the list, stays alive
  EXPECT_FALSE(combo->HasParent());
  EXPECT_EQ(repository->GetCount(), 1);
  combo->SetRepository(repository);
  EXPECT_EQ(repository->GetCount(), 2);
  const Integer before = form.GetComponentCount();
  delete repository;  // frees both items
  EXPECT_EQ(form.GetComponentCount(), before - 2);
}

TEST(TEditRepositoryTest, AParentThatIsNoRepositoryIsRefused) {
  TqvEditRepositoryItem item(nullptr);
  TComponent other(nullptr);
  EXPECT_THROW(item.SetParentComponent(&other), EInvalidCast);
  EXPECT_EQ(item.GetRepository(), nullptr);
}

TEST(TEditRepositoryTest, TheRegistryListsSettingsClassesSortedByName) {
  TqvRegisteredClasses& registry = GetEditPropertiesRegistry();
  // The editor units registered their classes at start-up: they are put back afterwards.
  std::vector<std::pair<TClass, String>> registered;
  for (Integer i = 0; i < registry.GetCount(); ++i)
    registered.emplace_back(registry.GetItems(i), registry.GetDescriptions(i));
  registry.Clear();
  registry.Register(TqvEditRepositoryComboBoxItem::StaticClass(), "TextEdit|Represents a single line text editor");
  registry.Register(TqvEditRepositoryItem::StaticClass(), "MaskEdit|Represents a generic masked edit control.");
  registry.Register(TqvEditRepository::StaticClass(), "ComboBox|Represents the combo box editor");
  registry.Register(TqvCustomEditProperties::StaticClass(),
                    "PopupEdit|Represents an edit control with a dropdown list");
  ASSERT_EQ(registry.GetCount(), 4);
  EXPECT_EQ(registry.GetName(0), "ComboBox");
  EXPECT_EQ(registry.GetName(1), "MaskEdit");
  EXPECT_EQ(registry.GetName(2), "PopupEdit");
  EXPECT_EQ(registry.GetName(3), "TextEdit");
  registry.Clear();
  for (const auto& [cls, description] : registered) registry.Register(cls, description);
}

}  // namespace
