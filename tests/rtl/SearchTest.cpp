#include <gtest/gtest.h>

#include "platform/rtl/Search.h"

namespace {

// Every length up to the limit against every point where fitting stops: the answer is that point,
// at most the limit, whichever lengths the halving happens to test.
TEST(LongestFitting, FindsTheLastLengthThatFits) {
  for (size_t limit = 0; limit <= 9; ++limit)
    for (size_t fitsUpTo = 0; fitsUpTo <= 11; ++fitsUpTo) {
      size_t tests = 0;
      const size_t found = LongestFitting(limit, [&](size_t n) {
        EXPECT_GE(n, 1u);
        EXPECT_LE(n, limit);
        ++tests;
        return n <= fitsUpTo;
      });
      EXPECT_EQ(found, std::min(limit, fitsUpTo)) << limit << " " << fitsUpTo;
      EXPECT_LE(tests, 4u) << "halving, not one test per length";
    }
}

}  // namespace
