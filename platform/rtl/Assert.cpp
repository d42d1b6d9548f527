#include "platform/rtl/Assert.h"

#include <cstdio>
#include <cstdlib>

void VelmoraAssertionFailed(const char* Condition, const char* File, int Line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", File, Line, Condition);
  std::fflush(stderr);
  std::abort();
}
