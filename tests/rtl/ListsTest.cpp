#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/rtl/Lists.h"
#include "platform/rtl/SyncObjs.h"
#include "platform/testing/TestExpect.h"
#include "tests/rtl/Tracked.h"

namespace {

int values[6] = {0, 1, 2, 3, 4, 5};
Pointer P(int i) { return &values[i]; }

std::vector<int> Contents(const TList& list) {
  std::vector<int> out;
  for (Integer i = 0; i < list.GetCount(); ++i) out.push_back(list[i] ? *static_cast<int*>(list[i]) : -1);
  return out;
}

}  // namespace

TEST(List, AddInsertDeleteRemoveExtract) {
  TList list;
  EXPECT_EQ(list.Add(P(1)), 0);
  EXPECT_EQ(list.Add(P(3)), 1);
  list.Insert(1, P(2));
  list.Insert(0, P(0));
  list.Insert(4, P(4));
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2, 3, 4}));
  list.Delete(0);
  EXPECT_EQ(list.Remove(P(3)), 2);
  EXPECT_EQ(list.Remove(P(5)), -1);
  EXPECT_EQ(list.Extract(P(2)), P(2));
  EXPECT_EQ(list.Extract(P(5)), nullptr);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 4}));
  EXPECT_EQ(list.IndexOf(P(4)), 1);
  EXPECT_EQ(list.First(), P(1));
  EXPECT_EQ(list.Last(), P(4));
}

TEST(List, ExchangeMoveSortPackAndCount) {
  TList list;
  for (int i : {3, 1, 4, 0}) list.Add(P(i));
  list.Exchange(0, 3);
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 4, 3}));
  list.Move(0, 3);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 4, 3, 0}));
  list.Sort([](Pointer a, Pointer b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 3, 4}));
  list.SetCount(6);
  list.SetItems(4, P(5));
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 3, 4, 5, -1}));
  list.Pack();
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 3, 4, 5}));
  list.SetCount(2);
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1}));
  list.SetCapacity(50);
  EXPECT_GE(list.GetCapacity(), 50);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(List, BadIndexesRaiseListError) {
  TList list;
  list.Add(P(0));
  struct Case {
    std::function<void()> op;
    const char* message;
  } cases[] = {
      {[&] { list.GetItems(1); }, "List index out of bounds (1)"},
      {[&] { list.Delete(-1); }, "List index out of bounds (-1)"},
      {[&] { list.Insert(2, nullptr); }, "List index out of bounds (2)"},
      {[&] { list.Exchange(0, 5); }, "List index out of bounds (5)"},
      {[&] { list.Move(0, 1); }, "List index out of bounds (1)"},
      {[&] { TList().First(); }, "List index out of bounds (0)"},
      {[&] { TList().Last(); }, "List index out of bounds (-1)"},
      {[&] { list.SetCount(-1); }, "List count out of bounds (-1)"},
      {[&] { list.SetCapacity(0); }, "List capacity out of bounds (0)"},
  };
  for (const Case& c : cases) {
    EXPECT_RAISES(c.op(), EListError, c.message) << c.message;
  }
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(ObjectList, OwningListDeletesWhatLeavesItExceptExtracted) {
  int deletions = 0;
  auto* kept = new Tracked(deletions);
  {
    TObjectList list;
    for (int i = 0; i < 3; ++i) list.Add(new Tracked(deletions));
    list.Add(kept);
    list.Delete(0);
    EXPECT_EQ(deletions, 1);
    list.Remove(list[0]);
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(list.Extract(kept), kept);
    EXPECT_EQ(deletions, 2);
    list.SetItems(0, list[0]);  // the same object again: kept
    list.SetItems(0, new Tracked(deletions));
    EXPECT_EQ(deletions, 3);
    list.Add(nullptr);
  }
  EXPECT_EQ(deletions, 4);
  delete kept;
}

TEST(ObjectList, NotOwningListLeavesObjectsAlone) {
  int deletions = 0;
  Tracked a(deletions), b(deletions);
  {
    TObjectList list(false);
    list.Add(&a);
    list.Add(&b);
    list.Delete(0);
    list.Clear();
  }
  EXPECT_EQ(deletions, 0);
}

TEST(ClassList, KeepsClassReferences) {
  TClassList list;
  list.Add(TObject::StaticClass());
  list.Add(TList::StaticClass());
  EXPECT_EQ(list.IndexOf(TList::StaticClass()), 1);
  EXPECT_EQ(list[0], TObject::StaticClass());
  EXPECT_EQ(list.Remove(TObject::StaticClass()), 0);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  TCriticalSection lock;
  lock.Enter();
  lock.Acquire();  // the same thread enters again
  bool otherGotIn = true;
  std::thread([&] { otherGotIn = lock.TryEnter(); }).join();
  EXPECT_FALSE(otherGotIn);
  lock.Release();
  lock.Leave();
  std::thread([&] {
    otherGotIn = lock.TryEnter();
    if (otherGotIn) lock.Leave();
  }).join();
  EXPECT_TRUE(otherGotIn);
}

TEST(CriticalSection, ProtectsACounter) {
  TCriticalSection lock;
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        lock.Enter();
        ++counter;
        lock.Leave();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
}

TEST(TickCount, NeverGoesBack) {
  Cardinal first = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GE(static_cast<Cardinal>(GetTickCount() - first), 1u);
}
