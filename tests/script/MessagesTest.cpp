#include <gtest/gtest.h>

#include "script/zn_imessages.h"

namespace {

class MessagesTest : public ::testing::Test {
protected:
  void TearDown() override { ResetScriptMessages(); }
};

TEST_F(MessagesTest, SeventeenKeysWithTheirInitialTexts) {
  struct Case {
    const char* Key;
    const String* Text;
    const char* Initial;
  };
  const Case cases[] = {
      {"SLangNotFound", &SLangNotFound, "Language '%s' not found"},
      {"SInvalidLanguage", &SInvalidLanguage, "Invalid language definition"},
      {"SIdRedeclared", &SIdRedeclared, "Identifier redeclared: "},
      {"SUnknownType", &SUnknownType, "Unknown type: "},
      {"SIncompatibleTypes", &SIncompatibleTypes, "Incompatible types"},
      {"SIdUndeclared", &SIdUndeclared, "Undeclared identifier: "},
      {"SClassRequired", &SClassRequired, "Class type required"},
      {"SIndexRequired", &SIndexRequired, "Index required"},
      {"SStringError", &SStringError, "Strings doesn't have properties or methods"},
      {"SClassError", &SClassError, "Class %s does not have a default property"},
      {"SArrayRequired", &SArrayRequired, "Array type required"},
      {"SVarRequired", &SVarRequired, "Variable required"},
      {"SNotEnoughParams", &SNotEnoughParams, "Not enough actual parameters"},
      {"STooManyParams", &STooManyParams, "Too many actual parameters"},
      {"SLeftCantAssigned", &SLeftCantAssigned, "Left side cannot be assigned to"},
      {"SForError", &SForError, "For loop variable must be numeric variable"},
      {"SEventError", &SEventError, "Event handler must be a procedure"},
  };
  auto table = GetScriptMessages();
  ASSERT_EQ(table.size(), std::size(cases));
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(cases[i].Key);
    EXPECT_STREQ(table[i].Key, cases[i].Key);
    EXPECT_EQ(table[i].Text, cases[i].Text);
    EXPECT_EQ(*cases[i].Text, cases[i].Initial);
  }
}

TEST_F(MessagesTest, AHostCopiesItsTextsByKeyAndTheNameThenFollowsTheColonDirectly) {
  EXPECT_EQ(SIdUndeclared + "Foo", "Undeclared identifier: Foo");
  ASSERT_TRUE(SetScriptMessage("SIdUndeclared", "Undeclared identifier:"));
  ASSERT_TRUE(SetScriptMessage("sstringerror", "Strings do not have properties or methods"));
  EXPECT_EQ(SIdUndeclared + "Foo", "Undeclared identifier:Foo");
  EXPECT_EQ(SStringError, "Strings do not have properties or methods");
}

TEST_F(MessagesTest, AnUnknownKeyChangesNothing) {
  EXPECT_FALSE(SetScriptMessage("SNoSuchMessage", "x"));
  for (const TznMessage& m : GetScriptMessages()) EXPECT_NE(*m.Text, "x") << m.Key;
}

TEST_F(MessagesTest, ResetBringsBackTheInitialTexts) {
  SetScriptMessage("SForError", "anders");
  ResetScriptMessages();
  EXPECT_EQ(SForError, "For loop variable must be numeric variable");
}

}  // namespace
