#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/Listeners.h"

namespace {

struct TProbe {
  String Name;
};

// Walks List with a log of who heard it; Act runs for each listener told, after it is logged.
template <class F>
std::vector<String> Heard(TListenerList<TProbe>& List, F&& Act, bool Reversed = false) {
  std::vector<String> heard;
  auto tell = [&](TProbe* probe) {
    heard.push_back(probe->Name);
    Act(probe);
  };
  if (Reversed)
    List.ForEachReversed(tell);
  else
    List.ForEach(tell);
  return heard;
}

}  // namespace

// The allocator hands a freed listener's memory to the next one made; here the slot makes that
// certain. The newcomer is not the one removed, so this walk passes it by.
TEST(ListenersTest, AListenerAddedWhereOneRemovedDuringTheWalkLivedWaitsForTheNextWalk) {
  TListenerList<TProbe> list;
  TProbe first{"first"};
  std::optional<TProbe> slot(TProbe{"second"});
  TProbe* const place = &*slot;
  list.Add(&first);
  list.Add(place);
  const auto replaceSecond = [&](TProbe* probe) {
    if (probe != &first) return;
    list.Remove(place);
    slot.reset();
    slot.emplace(TProbe{"newcomer"});
    ASSERT_EQ(&*slot, place);
    list.Add(place);
  };
  EXPECT_EQ(Heard(list, replaceSecond), std::vector<String>{"first"});
  EXPECT_EQ(Heard(list, [](TProbe*) {}), (std::vector<String>{"first", "newcomer"}));
}

// Short lists are copied for the walk on the stack, long ones on the heap: both walk alike.
TEST(ListenersTest, AWalkSkipsListenersRemovedAndPassesThoseAddedMeanwhile) {
  for (const size_t count : {size_t(3), size_t(4), size_t(5), size_t(9)}) {
    SCOPED_TRACE(count);
    TListenerList<TProbe> list;
    std::vector<TProbe> probes(count);
    for (size_t i = 0; i < count; ++i) probes[i].Name = String(1, char('a' + i));
    TProbe late{"late"};
    for (TProbe& p : probes) list.Add(&p);
    const auto act = [&](TProbe* probe) {
      if (probe == &probes.front()) {
        list.Remove(&probes.back());
        list.Add(&late);
      }
    };
    std::vector<String> expected;
    for (size_t i = 0; i + 1 < count; ++i) expected.push_back(probes[i].Name);
    EXPECT_EQ(Heard(list, act), expected);
    std::reverse(expected.begin(), expected.end());
    expected.insert(expected.begin(), "late");
    EXPECT_EQ(Heard(
                  list, [](TProbe*) {}, true),
              expected);
  }
}

// A listener told may free the list with its owner, also within a walk that a listener started:
// every walk of it ends there and answers so, short lists and long alike.
TEST(ListenersTest, AListFreedDuringItsWalkEndsEveryWalkOfIt) {
  for (const size_t count : {size_t(3), size_t(9)}) {
    for (const bool nested : {false, true}) {
      SCOPED_TRACE(testing::Message() << count << (nested ? " nested" : ""));
      auto list = std::make_unique<TListenerList<TProbe>>();
      std::vector<TProbe> probes(count);
      for (size_t i = 0; i < count; ++i) {
        probes[i].Name = String(1, char('a' + i));
        list->Add(&probes[i]);
      }
      std::vector<String> heard;
      bool innerOutlived = true;
      const auto freeAtSecond = [&](TProbe* probe) {
        heard.push_back(probe->Name);
        if (probe == &probes[1]) list.reset();
      };
      const bool outerOutlived = list->ForEach([&](TProbe* probe) {
        if (nested && probe == &probes[0]) {
          innerOutlived = list->ForEach(freeAtSecond);
          return;
        }
        freeAtSecond(probe);
      });
      EXPECT_FALSE(outerOutlived);
      EXPECT_EQ(innerOutlived, !nested);
      EXPECT_EQ(heard, (std::vector<String>{"a", "b"}));
    }
  }
}

TEST(ListenersTest, AListenerIsListedOnceAndRemovedWhole) {
  TListenerList<TProbe> list;
  TProbe a{"a"};
  list.Add(&a);
  list.Add(&a);
  EXPECT_EQ(list.GetCount(), 1u);
  EXPECT_TRUE(list.Contains(&a));
  const auto entry = list.Snapshot().front();
  list.Remove(&a);
  EXPECT_TRUE(list.IsEmpty());
  list.Add(&a);
  EXPECT_FALSE(list.IsListed(entry)) << "added again, it is a new registration";
  EXPECT_TRUE(list.IsListed(list.Snapshot().front()));
}

// Two lists never share a registration, so an entry of one is never listed in another made at
// the same place.
TEST(ListenersTest, AListMadeWhereAnotherWasKnowsNoneOfItsEntries) {
  TProbe a{"a"};
  std::optional<TListenerList<TProbe>> slot(std::in_place);
  slot->Add(&a);
  const auto entry = slot->Snapshot().front();
  slot.emplace();
  slot->Add(&a);
  EXPECT_FALSE(slot->IsListed(entry));
}
