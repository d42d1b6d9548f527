#include "platform/rtl/ProgramEnd.h"

#include <array>
#include <cstddef>

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Units.h"

namespace {

// Constant-initialised and trivially destroyed, as the units are: there before any code runs.
constinit std::array<void (*)(), 8> gProcedures{};
constinit size_t gCount = 0;

}  // namespace

void AtProgramEnd(void (*Procedure)()) {
  if (gCount == gProcedures.size()) throw EInvalidOperation("AtProgramEnd: too many procedures for the program's end");
  gProcedures[gCount++] = Procedure;
}

void EndProgram() {
  auto ends = Finally([] {
    while (gCount) gProcedures[--gCount]();
  });
  FinalizeUnits();
}
