// The resources of tests/fixtures/resources are embedded into this program by
// velmora_embed_resources (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TestExpect.h"

namespace {

String Bytes(const TResourceData& data) { return String(reinterpret_cast<const char*>(data.Data), data.Size); }

}  // namespace

TEST(Resources, FoundByNameAndKindIgnoringCase) {
  struct Case {
    const char* name;
    const char* type;
    String bytes;
  } cases[] = {
      {"TF_LOAD", RT_RCDATA, "object F_load: TF_load\n  Caption = 'Login'\nend\n"},
      {"tf_Load", "rcdata", "object F_load: TF_load\n  Caption = 'Login'\nend\n"},
      {"ARROW", RT_BITMAP, String("BM\x00\x01\x02\xff\x00", 7)},
      {"qelHAND", RT_CURSOR, String("\x00\x00\x02\x00\x01\x00", 6)},
      {"PreviewButtons", RT_RCDATA, String("\x00\xff\x80\x7f\"\\\n\r", 8)},
      {"QELRES", RT_STRING, "clClose=Close\r\nmbError=Error\r\n"},
      {"EMPTY", RT_RCDATA, ""},
  };
  for (const Case& c : cases) {
    TResourceData data;
    ASSERT_TRUE(FindResourceData(c.name, c.type, data)) << c.name;
    EXPECT_EQ(Bytes(data), c.bytes) << c.name;
  }
}

TEST(Resources, WrongKindMissingNameAndHiddenFilesAreNotFound) {
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {
      {"TF_LOAD", RT_BITMAP}, {"ARROW", RT_RCDATA}, {"NOSUCH", RT_RCDATA}, {"HIDDEN", RT_RCDATA}, {"", RT_RCDATA}};
  for (const Case& c : cases) {
    TResourceData data;
    EXPECT_FALSE(FindResourceData(c.name, c.type, data)) << c.name << " " << c.type;
  }
}

TEST(Resources, StreamReadsTheBytesAndRefusesWriting) {
  TResourceStream stream("previewbuttons", RT_RCDATA);
  ASSERT_EQ(stream.GetSize(), 8);
  char buffer[8];
  stream.ReadBuffer(buffer, 8);
  EXPECT_EQ(String(buffer, 8), String("\x00\xff\x80\x7f\"\\\n\r", 8));
  EXPECT_EQ(stream.Read(buffer, 1), 0);
  EXPECT_THROW(stream.Write("x", 1), EStreamError);
  EXPECT_THROW(stream.SetSize(2), EStreamError);
}

TEST(Resources, MissingResourceRaisesResNotFound) {
  EXPECT_RAISES(TResourceStream stream("TF_MISSING", RT_RCDATA), EResNotFound, "Resource TF_MISSING not found");
}
