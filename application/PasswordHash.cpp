#include "application/PasswordHash.h"

#include <sodium.h>

#include <memory>

namespace {

void StartSodium() {
  // Safe to call again and from any thread; fails only where the system has no random source.
  if (sodium_init() < 0) throw EPasswordHashError("The password hashing library cannot start");
}

// What a hash costs to make and to check: passes over its memory, and the memory in bytes.
struct TStrength {
  unsigned long long Passes;
  size_t Memory;
};

// The logins' (Argon2id's interactive limits), and libsodium's least for tests.
constexpr TStrength kLoginStrength{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
constexpr TStrength kTestStrength{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};

// The test strengths living now.
int gTestStrengths = 0;

TStrength Strength() { return gTestStrengths > 0 ? kTestStrength : kLoginStrength; }

}  // namespace

String HashPassword(const String& Password) {
  StartSodium();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, Password.data(), Password.size(), Strength().Passes, Strength().Memory) != 0)
    throw EPasswordHashError("The password could not be hashed: not enough memory");
  return hash;
}

bool IsPasswordHash(const String& Stored) {
  StartSodium();
  // Only a hash with the parameters this program uses counts: its check then costs what a login
  // costs, however the stored text was written (a forged hash asking gigabytes is plain text).
  return Stored.rfind(crypto_pwhash_STRPREFIX, 0) == 0 && Stored.size() < crypto_pwhash_STRBYTES &&
         crypto_pwhash_str_needs_rehash(Stored.c_str(), Strength().Passes, Strength().Memory) == 0;
}

bool PasswordMatches(const String& Stored, const String& Typed) {
  if (!IsPasswordHash(Stored)) return Stored == Typed;
  return crypto_pwhash_str_verify(Stored.c_str(), Typed.data(), Typed.size()) == 0;
}

void StoreOperatorPassword(TADOConnection* Connection, const String& Name, const String& Password) {
  auto update = std::make_unique<TADOQuery>(nullptr);
  update->SetConnection(Connection);
  update->GetSQL()->SetText("update password1 set 密码=:hash where 用户名=:name");
  update->GetParameters()->ParamByName("hash")->SetValue(HashPassword(Password));
  update->GetParameters()->ParamByName("name")->SetValue(Name);
  update->ExecSQL();
}

void EnterTestPasswordStrength() { ++gTestStrengths; }

void LeaveTestPasswordStrength() { --gTestStrengths; }
