// The invariants stated in the code: checked where the sanitizers run, compiled out elsewhere.
#include <gtest/gtest.h>

#include "platform/rtl/Assert.h"

TEST(AssertTest, ABrokenInvariantStopsAtItsCauseNamingIt) {
  if (!VELMORA_ASSERTIONS) GTEST_SKIP() << "this build leaves the invariants out";
  int index = 3;
  const int count = 3;
  EXPECT_DEATH(VELMORA_ASSERT(index < count), "AssertTest.cpp:[0-9]+: invariant broken: index < count");
  index = 2;
  VELMORA_ASSERT(index < count);  // one that holds goes on
}

TEST(AssertTest, WhereTheyAreLeftOutTheConditionIsNotEvaluated) {
  if (VELMORA_ASSERTIONS) GTEST_SKIP() << "this build checks the invariants";
  int evaluated = 0;
  VELMORA_ASSERT(++evaluated > 10);
  EXPECT_EQ(evaluated, 0);
}
