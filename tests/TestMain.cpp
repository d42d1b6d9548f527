// Every test program's entry: the tests run as GoogleTest runs them, then the units they started
// stop as the program's own do on its way out.
#include <gtest/gtest.h>

#include "platform/rtl/Units.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  FinalizeUnits();
  return result;
}
