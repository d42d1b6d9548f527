// Velmora's program entry. The processing-order application is built on the platform layer; until
// its screens exist the program only reports what it is.
#include <cstdio>

#include "platform/rtl/System.h"

int main() {
  std::puts("Velmora processing-order system: the platform layer is being built; no screens yet.");
  return 0;
}
