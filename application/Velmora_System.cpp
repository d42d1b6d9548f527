// Velmora's program entry. Until the main window and its screens exist, the program prepares its
// database (creating it on first run, completing an older one) and says where it is. Every way
// out of it stops the units that started, the last started first.
#include <cstdio>

#include "application/Database.h"
#include "platform/rtl/Units.h"

int main() {
  const TUnitsFinalization units;
  try {
    String file = PrepareAppDatabase();
    std::printf("Velmora: database ready at %s\n", file.c_str());
    std::puts("The order screens are not built yet.");
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "Velmora: %s\n", e.GetMessage().c_str());
    return 1;
  }
}
