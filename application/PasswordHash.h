#pragma once
// Operators' passwords as the database keeps them: a salted hash made by libsodium's password
// hashing (Argon2id, its interactive limits), never the password itself, since every workstation
// reads the shared file. A stored value that is not such a hash is an older clear-text password:
// it still matches exactly what it says, once, and the login replaces it by its hash.
//
// The comparison is the operators' rule throughout: exact and case-sensitive, and an empty
// password matches an empty entry.

#include "platform/data/ADODB.h"
#include "platform/rtl/ScopeGuard.h"

// The password could not be hashed (the hashing's memory could not be had).
VELMORA_EXCEPTION(EPasswordHashError, Exception)

// A new salted hash of Password (about a hundred characters of text).
String HashPassword(const String& Password);
// Whether Stored is a hash as HashPassword makes them, with its parameters (and not a clear-text
// password, nor a hash asking more memory or time than a login may take).
bool IsPasswordHash(const String& Stored);
// Whether Typed is the password Stored keeps, as a hash or as clear text.
bool PasswordMatches(const String& Stored, const String& Typed);
// Stores the hash of Password for the operator Name of table password1 on Connection; the name
// and the hash are bound, not spliced into the statement.
void StoreOperatorPassword(TADOConnection* Connection, const String& Name, const String& Password);

// For tests only; the program never calls them. While the guard UseTestPasswordStrength returns
// lives, hashes are made and recognised at libsodium's least cost instead of a login's, for the
// tests that log in, add operators or change passwords, where what a hash costs is not what they
// test (a login's hash takes a second of a sanitized test's time). A hash made meanwhile is no
// hash once none lives: the program compares it as clear text, so a weak hash is never taken for
// one of its own. Guards nest.
void EnterTestPasswordStrength();
void LeaveTestPasswordStrength();
[[nodiscard]] inline auto UseTestPasswordStrength() {
  EnterTestPasswordStrength();
  return Finally([] { LeaveTestPasswordStrength(); });
}
