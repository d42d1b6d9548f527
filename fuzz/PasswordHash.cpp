// The stored password of an operator, as the shared database file holds it (any text another
// workstation or program wrote): telling a hash from clear text and checking a typed password
// against it never fails, and a text that is not one of the program's hashes compares as text.
#include "application/PasswordHash.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String stored(reinterpret_cast<const char*>(data), size);
  const bool matches = PasswordMatches(stored, "abc");
  if (!IsPasswordHash(stored)) Check(matches == (stored == "abc") && PasswordMatches(stored, stored));
  return 0;
}
