// Every test program's entry: the tests run as GoogleTest runs them, then the program ends as the
// program's own does (the units they started stop, then what outlives them ends). A unit that
// finds, as it stops, something the tests left behind reports it, and the run fails.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/Units.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  try {
    EndProgram();
  } catch (const Exception& e) {
    std::fprintf(stderr, "Stopping the units: %s\n", e.GetMessage().c_str());
    return 1;
  }
  return result;
}
