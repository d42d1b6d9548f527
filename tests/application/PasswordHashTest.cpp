// Passwords kept as salted hashes: the operators' comparison rule holds for hashes and for older
// clear-text passwords alike, and stored text is only ever checked at a login's cost.
#include <gtest/gtest.h>

#include "application/PasswordHash.h"

TEST(PasswordHashTest, AHashMatchesExactlyItsPassword) {
  // The comparison, not the cost: hashed at the tests' strength.
  auto strength = UseTestPasswordStrength();
  for (const char* password : {"", "abc", "密码123", "a b\tc"}) {
    SCOPED_TRACE(password);
    const String hash = HashPassword(password);
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_NE(hash, HashPassword(password));  // salted
    EXPECT_TRUE(PasswordMatches(hash, password));
    EXPECT_FALSE(PasswordMatches(hash, String(password) + " "));
    EXPECT_FALSE(PasswordMatches(hash, "ABC"));
  }
  EXPECT_TRUE(PasswordMatches(HashPassword(""), ""));
  EXPECT_FALSE(PasswordMatches(HashPassword(""), "x"));
}

TEST(PasswordHashTest, ClearTextComparesExactlyAndCaseSensitively) {
  struct Case {
    const char *stored, *typed;
    bool matches;
  };
  const Case cases[] = {{"", "", true},         {"abc", "abc", true}, {"abc", "ABC", false},
                        {"abc", "abc ", false}, {"", "x", false},     {"x", "", false}};
  for (const Case& c : cases) {
    EXPECT_FALSE(IsPasswordHash(c.stored));
    EXPECT_EQ(PasswordMatches(c.stored, c.typed), c.matches) << c.stored << " / " << c.typed;
  }
}

TEST(PasswordHashTest, OnlyAHashWithTheProgramsParametersIsCheckedAsAHash) {
  const String hash = HashPassword("abc");
  const String costly = "$argon2id$v=19$m=4194304,t=100,p=1" + hash.substr(hash.rfind('$', hash.rfind('$') - 1));
  // A hash cut by two characters never decodes (41 base64 characters leave six bits over); cut by
  // one it still decodes, as a shorter hash, one time in sixteen.
  for (const String& text : {String("$argon2id$"), String("$argon2id$v=19$m=65536,t=2,p=1$garbage"), costly,
                             hash.substr(0, hash.size() - 2)}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(IsPasswordHash(text));
    EXPECT_FALSE(PasswordMatches(text, "abc"));
    EXPECT_TRUE(PasswordMatches(text, text));  // plain text, as any other stored text
  }
}

TEST(PasswordHashTest, TheProgramHashesAtTheLoginsStrengthAndTakesNoWeakerHash) {
  EXPECT_EQ(HashPassword("abc").rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u);
  String weak;
  {
    auto strength = UseTestPasswordStrength();
    weak = HashPassword("abc");
    EXPECT_EQ(weak.rfind("$argon2id$v=19$m=8,t=1,p=1$", 0), 0u) << weak;
    EXPECT_TRUE(IsPasswordHash(weak));
    EXPECT_TRUE(PasswordMatches(weak, "abc"));
  }
  // Once the tests' strength ends, a hash it made is clear text to the program.
  EXPECT_FALSE(IsPasswordHash(weak));
  EXPECT_FALSE(PasswordMatches(weak, "abc"));
  EXPECT_TRUE(PasswordMatches(weak, weak));
}
