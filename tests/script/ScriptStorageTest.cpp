// The script component as a stored form holds it: its source lines and language, the default
// language left out.

#include <gtest/gtest.h>

#include "platform/classes/Filer.h"
#include "platform/rtl/StringList.h"
#include "script/zn_script.h"

TEST(ScriptStorage, LinesAndLanguageRoundTripAndTheDefaultLanguageIsLeftOut) {
  TznScript written(nullptr);
  written.SetName("Script1");
  written.GetLines()->Add("var s = '中文';");
  written.GetLines()->Add("ShowMessage(s);");
  EXPECT_EQ(WriteComponentToText(&written).find("SyntaxType"), String::npos);
  written.SetSyntaxType("JScript");
  const String text = WriteComponentToText(&written);
  EXPECT_NE(text.find("SyntaxType = 'JScript'"), String::npos) << text;

  TznScript read(nullptr);
  ReadComponentFromText(text, &read);
  EXPECT_EQ(read.GetSyntaxType(), "JScript");
  EXPECT_EQ(read.GetLines()->GetText(), written.GetLines()->GetText());
}
