#pragma once
// VELMORA_ASSERT(condition): an invariant whose breach would corrupt memory or state, stated where
// it is cheap to check. The builds that run under AddressSanitizer (the sanitizer tests and the
// fuzz targets) check it and stop at the breach itself, naming the condition, file and line, so
// that a fuzzed sequence is caught at its cause rather than at a crash further on; the users'
// build compiles it out, condition and all. It is no error report: what a person's input or a
// file can cause is an exception, never an assertion.

#include "platform/rtl/Sanitizers.h"

#if defined(VELMORA_ADDRESS_SANITIZER)
#define VELMORA_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::VelmoraAssertionFailed(#condition, __FILE__, __LINE__))
#define VELMORA_ASSERTIONS 1
#else
#define VELMORA_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#define VELMORA_ASSERTIONS 0
#endif

// Writes the breach to standard error and aborts (the sanitizer prints the stack).
[[noreturn]] void VelmoraAssertionFailed(const char* Condition, const char* File, int Line);
