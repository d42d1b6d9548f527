#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Object.h"
#include "tests/rtl/Tracked.h"

namespace {

std::vector<TObject*> freed;
std::vector<TObject*> created;

void NoteFreed(TObject* Obj) { freed.push_back(Obj); }
void NoteCreated(TObject* Obj) { created.push_back(Obj); }

}  // namespace

// The hook hears every object as its destruction ends, after the destructors of its classes ran,
// and only while it is set.
TEST(ObjectTest, TheFreedHookHearsEveryObjectAfterItsDestructorsRan) {
  freed.clear();
  int deletions = 0;
  TObjectFreedHook before = SetObjectFreedHook(&NoteFreed);
  auto* plain = new TObject;
  auto* tracked = new Tracked(deletions);
  // The addresses the hook must hear, taken while both objects still live.
  const std::vector<TObject*> expected{tracked, plain};
  delete tracked;
  EXPECT_EQ(deletions, 1);
  delete plain;
  EXPECT_EQ(freed, expected);
  EXPECT_EQ(SetObjectFreedHook(before), &NoteFreed);
  delete new TObject;
  EXPECT_EQ(freed.size(), 2u);
}

// The created hook hears every object as its construction begins, and only while it is set.
TEST(ObjectTest, TheCreatedHookHearsEveryObjectAsItIsMade) {
  created.clear();
  int deletions = 0;
  TObjectCreatedHook before = SetObjectCreatedHook(&NoteCreated);
  auto* plain = new TObject;
  auto* tracked = new Tracked(deletions);
  EXPECT_EQ(created, (std::vector<TObject*>{plain, tracked}));
  EXPECT_EQ(SetObjectCreatedHook(before), &NoteCreated);
  delete new TObject;
  EXPECT_EQ(created.size(), 2u);
  delete tracked;
  delete plain;
}
