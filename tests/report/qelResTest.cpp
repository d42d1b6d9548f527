// The report library's string table, its tool-bar pictures packed with gzip, the script engine's
// messages, the language files and the help target.

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/StringList.h"
#include "platform/testing/TestExpect.h"
#include "report/qelGZip.h"
#include "report/qelRes.h"
#include "script/zn_imessages.h"

namespace {

TEST(qelResourcesTest, TheBuiltInTableHas193LinesAnd177Entries) {
  const String text = BuiltInResourceText();
  size_t breaks = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') ++breaks;
  EXPECT_EQ(breaks + 1, 193u);
  TqelResources table;
  EXPECT_EQ(table.GetCount(), 177);
}

TEST(qelResourcesTest, GetTextCases) {
  TqelResources& table = *Resources();
  struct Case {
    String name;
    String text;
  };
  const Case cases[] = {
      {"207", "Other"},
      {"211", "Order"},
      {"poDirect", "Direct (1-9)"},
      {"zmWholePage", "Whole page"},
      {"ZMWHOLEPAGE", "Whole page"},
      {"obBand", "obBand"},
      {"!x", "x"},
      {"1", "OK"},
      {"9", "Enter page numbers and/or page ranges, separated by commas. For example, 1,3,5-12"},
      {"mbError", "Error"},
      {"clDSNotExist", "Dataset \"%s\" does not exist"},
      {"clErrors", "The following error(s) have occured:"},
      {"prVirtual", "Virtual"},
      {"601", "Collapse all"},
      {"SIdRedeclared", "Identifier redeclared:"},
      {"======== TqelProgress ========", "======== TqelProgress ========"},
      {"5000", "5000"},
  };
  for (const auto& c : cases) EXPECT_EQ(table.GetText(c.name), c.text) << c.name;
  EXPECT_EQ(table.GetTextById(300), "Find Text");
}

TEST(qelResourcesTest, LoadTextSplitsAtTheFirstEquals) {
  TqelResources table;
  const Integer before = table.GetCount();
  table.LoadText("a=b=c\r\n=novalue\r\nnoname=\r\nnothing\r\nbang=!x\r\n1=Okay");
  EXPECT_EQ(table.GetText("a"), "b=c");
  EXPECT_EQ(table.GetText("noname"), "noname");
  EXPECT_EQ(table.GetText("bang"), "x");
  EXPECT_EQ(table.GetText("1"), "Okay");  // replaced, not added twice
  EXPECT_EQ(table.GetCount(), before + 2);
  table.AddText("A", "later");
  EXPECT_EQ(table.GetText("a"), "later");
  EXPECT_EQ(table.GetCount(), before + 2);
}

TEST(qelResourcesTest, ScriptMessagesComeFromTheTable) {
  TqelResources table;
  table.AddText("SIdUndeclared", "未声明的标识符:");
  table.UpdateScriptMessages();
  EXPECT_EQ(SIdUndeclared, "未声明的标识符:");
  EXPECT_EQ(SIdRedeclared, "Identifier redeclared:");
  EXPECT_EQ(SStringError, "Strings do not have properties or methods");
  Resources()->UpdateScriptMessages();  // the library's texts in force again
}

TEST(qelResourcesTest, PreviewButtonsUnpackTo25Pictures) {
  TResourceStream packed("PreviewButtons", RT_RCDATA);
  TMemoryStream bitmapFile;
  ReadGZip(&packed, &bitmapFile);
  EXPECT_EQ(bitmapFile.GetSize(), 19254);
  // A table of its own: the shared one keeps the pictures the preview's tool bar shows.
  TqelResources table;
  TImageList* images = table.GetPreviewButtonImages();
  EXPECT_EQ(images->GetCount(), 25);
  EXPECT_EQ(images->GetWidth(), 16);
  EXPECT_EQ(table.GetPreviewButtonImages(), images);
  TBitmap strip;
  strip.SetSize(32, 16);
  table.SetPreviewButtonImages(&strip, false);
  EXPECT_EQ(images->GetCount(), 27);
  table.SetPreviewButtonImages(&strip, true);
  EXPECT_EQ(images->GetCount(), 2);
}

// A host's pictures come after the tool bar's own, whether or not the tool bar was shown before
// they were added.
TEST(qelResourcesTest, PicturesAddedBeforeTheToolBarIsShownFollowItsOwn) {
  TqelResources table;
  TBitmap strip;
  strip.SetSize(32, 16);
  table.SetPreviewButtonImages(&strip, false);
  EXPECT_EQ(table.GetPreviewButtonImages()->GetCount(), 27);
  // The program carries no object pictures: a host's are the only ones.
  table.SetObjectButtonImages(&strip, false);
  EXPECT_EQ(table.GetObjectButtonImages()->GetCount(), 2);
}

TEST(qelResourcesTest, ObjectButtonsAreNotCarried) {
  TqelResources table;
  EXPECT_RAISES_CONTAINING(table.GetObjectButtonImages(), EResNotFound, "ObjectButtons");
}

TEST(qelResourcesTest, HelpTargetByTheFormsClass) {
  TqelResources table;
  const String file = IncludeTrailingPathDelimiter(ProgramFolder()) + "QEUser.chm";
  EXPECT_EQ(table.GetHelpTarget(nullptr), file);
  TObject other;
  EXPECT_EQ(table.GetHelpTarget(&other), file);
  EXPECT_EQ(table.GetHelpFile(), "QEUser.chm");
  table.ShowHelp(&other);  // no viewer on this desktop: nothing happens
}

// ---- the gzip reader ----

// A gzip member in the form the reader takes: the zlib checksum in the time field.
String Packed(const String& Data, bool Name = true, bool RightChecksum = true) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  String body(deflateBound(&z, Data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  z.avail_in = static_cast<uInt>(Data.size());
  z.next_out = reinterpret_cast<Bytef*>(body.data());
  z.avail_out = static_cast<uInt>(body.size());
  deflate(&z, Z_FINISH);
  body.resize(z.total_out);
  deflateEnd(&z);
  uLong sum =
      adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(Data.data()), static_cast<uInt>(Data.size()));
  if (!RightChecksum) sum ^= 1;
  String member = String("\x1F\x8B\x08", 3) + (Name ? '\x08' : '\0');
  for (int shift = 24; shift >= 0; shift -= 8) member += static_cast<char>(sum >> shift);
  member += String("\x02\x00", 2);
  if (Name) member += String("1\0", 2);
  return member + body + String(8, '\0');
}

String Unpacked(const String& Member) {
  TStringStream source(Member);
  TStringStream target;
  ReadGZip(&source, &target);
  return target.GetDataString();
}

TEST(qelGZipTest, UnpacksWithAndWithoutAStoredName) {
  const String data = "单价 1,3,5-12 " + String(300, 'x');
  EXPECT_EQ(Unpacked(Packed(data)), data);
  EXPECT_EQ(Unpacked(Packed(data, false)), data);
  EXPECT_EQ(Unpacked(Packed("")), "");
}

TEST(qelGZipTest, BadMembersAreErrorsAndWriteNothing) {
  const String good = Packed("abcdef");
  struct Case {
    String member;
    String message;
  };
  const Case cases[] = {
      {Packed("abcdef", true, false), "incorrect data check"},
      {"", "Invalid gzip data: too short"},
      {String("\x1F\x8B\x08", 3), "Invalid gzip data: too short"},
      {String("\x1F\x8B\x08\x08\0\0\0\0", 8), "Invalid gzip header"},
      {String("\x1F\x8B\x08\x08\0\0\0\0\x02\x00", 10) + "name without end", "the file name has no end"},
      {good.substr(0, 14), "Invalid gzip data: too short"},
      {good.substr(0, good.size() - 12) + String(8, '\0'), ""},
      {"not gzip at all, just text", ""},
  };
  for (const auto& c : cases) {
    TStringStream source(c.member);
    TStringStream target("keep");
    target.SetPosition(4);
    EXPECT_RAISES_CONTAINING(ReadGZip(&source, &target), EZDecompressionError, c.message) << c.member.size();
    EXPECT_EQ(target.GetDataString(), "keep");
  }
}

}  // namespace
