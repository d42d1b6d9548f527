#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"

namespace {

class IniFiles : public TTempFolderTest {
protected:
  // Both kinds, so that every behaviour is checked on each.
  std::unique_ptr<TCustomIniFile> Open(bool memory, const String& name = "s.ini") {
    if (memory) return std::make_unique<TMemIniFile>(Path(name));
    return std::make_unique<TIniFile>(Path(name));
  }
};

}  // namespace

TEST_F(IniFiles, TypedValuesRoundTripThroughTheFile) {
  for (bool memory : {true, false}) {
    DeleteFile(Path("s.ini"));
    TDateTime when = EncodeDateTime(2024, 2, 29, 13, 45, 30, 0);
    {
      auto ini = Open(memory);
      ini->WriteString("Main", "Name", "订单 One");
      ini->WriteInteger("Main", "Count", -42);
      ini->WriteBool("Main", "On", true);
      ini->WriteFloat("Main", "Rate", 2.5);
      ini->WriteDate("Main", "Day", when);
      ini->WriteTime("Main", "At", when);
      ini->WriteDateTime("Main", "When", when);
      TStringStream blob(String("\x00\x01\xfe\xff", 4));
      ini->WriteBinaryStream("Main", "Blob", &blob);
      ini->UpdateFile();
    }
    EXPECT_EQ(ReadBytes(Path("s.ini")),
              "[Main]\r\nName=订单 One\r\nCount=-42\r\nOn=1\r\nRate=2.5\r\nDay=2024-02-29\r\n"
              "At=13:45:30\r\nWhen=2024-02-29 13:45:30\r\nBlob=0001FEFF\r\n");
    auto ini = Open(memory);
    EXPECT_EQ(ini->ReadString("main", "NAME", ""), "订单 One");
    EXPECT_EQ(ini->ReadInteger("Main", "Count", 0), -42);
    EXPECT_TRUE(ini->ReadBool("Main", "On", false));
    EXPECT_EQ(ini->ReadFloat("Main", "Rate", 0), 2.5);
    EXPECT_EQ(ini->ReadDate("Main", "Day", 0), EncodeDate(2024, 2, 29));
    EXPECT_NEAR(ini->ReadTime("Main", "At", 0), EncodeTime(13, 45, 30, 0), 1e-9);
    EXPECT_NEAR(ini->ReadDateTime("Main", "When", 0), when, 1e-9);
    TMemoryStream blob;
    EXPECT_EQ(ini->ReadBinaryStream("Main", "Blob", &blob), 4);
    EXPECT_EQ(std::memcmp(blob.GetMemory(), "\x00\x01\xfe\xff", 4), 0);
  }
}

TEST_F(IniFiles, MissingOrMalformedValuesGiveTheDefault) {
  WriteBytes(Path("s.ini"),
             "[S]\r\nHex=0x1F\r\nDollar=$10\r\nBad=12abc\r\nText=yes\r\nEmpty=\r\n"
             "Comma=1,5\r\nBin=0G\r\n");
  auto ini = Open(true);
  struct Case {
    const char* ident;
    Integer value;
  } ints[] = {{"Hex", 31}, {"Dollar", 16}, {"Bad", 7}, {"Text", 7}, {"Empty", 7}, {"Missing", 7}};
  for (const Case& c : ints) EXPECT_EQ(ini->ReadInteger("S", c.ident, 7), c.value) << c.ident;
  EXPECT_TRUE(ini->ReadBool("S", "Text", true));
  EXPECT_FALSE(ini->ReadBool("S", "Missing", false));
  EXPECT_EQ(ini->ReadFloat("S", "Text", 1.5), 1.5);
  EXPECT_EQ(ini->ReadDate("S", "Text", 3.0), 3.0);
  EXPECT_EQ(ini->ReadString("Nope", "x", "dflt"), "dflt");
  TMemoryStream blob;
  EXPECT_EQ(ini->ReadBinaryStream("S", "Missing", &blob), 0);
  EXPECT_THROW(ini->ReadBinaryStream("S", "Bin", &blob), EConvertError);
}

TEST_F(IniFiles, FloatsReadTheLocaleSeparatorToo) {
  WriteBytes(Path("s.ini"), "[S]\r\nComma=1,5\r\n");
  TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  auto ini = Open(true);
  EXPECT_EQ(ini->ReadFloat("S", "Comma", 0), 1.5);
  ini->WriteFloat("S", "Dot", 0.25);
  EXPECT_EQ(ini->ReadString("S", "Dot", ""), "0.25");  // written the same in every locale
  FormatSettings = saved;
}

TEST_F(IniFiles, SectionsKeysEraseAndDelete) {
  for (bool memory : {true, false}) {
    WriteBytes(Path("s.ini"), "[A]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n[Empty]\r\n");
    auto ini = Open(memory);
    TStringList list;
    ini->ReadSections(&list);
    EXPECT_EQ(list.GetCommaText(), "A,b,Empty");
    ini->ReadSection("a", &list);
    EXPECT_EQ(list.GetCommaText(), "x,y");
    ini->ReadSectionValues("A", &list);
    EXPECT_EQ(list.GetCommaText(), "x=1,y=2");
    EXPECT_TRUE(ini->SectionExists("B"));
    EXPECT_TRUE(ini->SectionExists("empty"));
    EXPECT_FALSE(ini->SectionExists("C"));
    EXPECT_TRUE(ini->ValueExists("a", "X"));
    EXPECT_FALSE(ini->ValueExists("a", "z"));

    ini->DeleteKey("A", "X");
    ini->EraseSection("B");
    ini->WriteString("A", "w", "4");
    ini->UpdateFile();
    EXPECT_EQ(ReadBytes(Path("s.ini")), "[A]\r\ny=2\r\nw=4\r\n\r\n[Empty]\r\n") << memory;
  }
}

TEST_F(IniFiles, CommentsAndLayoutSurviveARewrite) {
  WriteBytes(Path("s.ini"),
             "; settings\r\n\r\n[A]\r\n; the key\r\n  key = old value \r\n"
             "[A]\r\nkey=second\r\nother=1\r\n\r\n\r\n[B]\r\n#hash\r\n");
  TIniFile ini(Path("s.ini"));
  EXPECT_EQ(ini.ReadString("A", "key", ""), "old value");  // the first wins
  ini.WriteString("A", "key", "new");
  EXPECT_EQ(ReadBytes(Path("s.ini")),
            "; settings\r\n\r\n[A]\r\n; the key\r\nkey=new\r\n"
            "key=second\r\nother=1\r\n\r\n[B]\r\n#hash\r\n");
}

// Lines before the first section belong to no section; writing a value elsewhere keeps them as
// lines of that kind. The fuzz target IniFile found "=[]" coming back as an empty-named section.
TEST_F(IniFiles, EntriesBeforeTheFirstSectionSurviveARewrite) {
  const std::pair<const char*, const char*> cases[] = {
      {"=[]\r\n", "=[]\r\n\r\n[S]\r\nk=v\r\n"},
      {"a=[B]\r\n[A]\r\nx=1\r\n", "a=[B]\r\n\r\n[A]\r\nx=1\r\n\r\n[S]\r\nk=v\r\n"},
      {" name = value \r\n", "name=value\r\n\r\n[S]\r\nk=v\r\n"},
  };
  for (auto [before, after] : cases) {
    WriteBytes(Path("s.ini"), before);
    TIniFile ini(Path("s.ini"));
    TStringList sectionsBefore, sectionsAfter;
    ini.ReadSections(&sectionsBefore);
    ini.WriteString("S", "k", "v");
    EXPECT_EQ(ReadBytes(Path("s.ini")), after) << before;
    ini.EraseSection("S");
    ini.ReadSections(&sectionsAfter);
    EXPECT_EQ(sectionsAfter.GetText(), sectionsBefore.GetText()) << before;
  }
}

// A list that refuses a name the file holds twice raises, and its update is closed again: one
// left open would keep its OnChange silent for good.
TEST_F(IniFiles, AListRefusingARepeatedNameRaisesAndHearsLaterChanges) {
  WriteBytes(Path("s.ini"), "[A]\r\nkey=1\r\n[A]\r\nkey=1\r\n");
  const std::pair<const char*, std::function<void(TCustomIniFile&, TStrings*)>> reads[] = {
      {"ReadSection", [](TCustomIniFile& ini, TStrings* list) { ini.ReadSection("A", list); }},
      {"ReadSectionValues", [](TCustomIniFile& ini, TStrings* list) { ini.ReadSectionValues("A", list); }},
      {"GetStrings", [](TCustomIniFile& ini, TStrings* list) { static_cast<TMemIniFile&>(ini).GetStrings(list); }},
  };
  for (bool memory : {true, false})
    for (const auto& [name, read] : reads) {
      if (!memory && std::string(name) == "GetStrings") continue;
      auto ini = Open(memory);
      TStringList list;
      list.SetSorted(true);
      list.SetDuplicates(dupError);
      int changes = 0;
      list.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
      EXPECT_THROW(read(*ini, &list), EStringListError) << name;
      EXPECT_EQ(list.GetUpdateCount(), 0) << name << memory;
      changes = 0;
      list.Add("later");
      EXPECT_EQ(changes, 1) << name << memory;
    }
}

TEST_F(IniFiles, LoadsCodePage936AndUtf16) {
  WriteBytes(Path("gbk.ini"), "[\xB2\xE2\xCA\xD4]\r\nname=\xD6\xD0\xCE\xC4\r\n");
  EXPECT_EQ(TMemIniFile(Path("gbk.ini")).ReadString("测试", "name", ""), "中文");
  WriteBytes(Path("u16.ini"), std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\x2D\x4E", 16));
  EXPECT_EQ(TMemIniFile(Path("u16.ini")).ReadString("S", "k", ""), "中");
}

TEST_F(IniFiles, MemIniFileWritesOnlyOnUpdate) {
  TMemIniFile ini(Path("m.ini"));
  ini.WriteString("S", "k", "v");
  EXPECT_FALSE(FileExists(Path("m.ini")));
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(Path("m.ini")), "[S]\r\nk=v\r\n");

  TStringList lines;
  ini.GetStrings(&lines);
  TMemIniFile copy(Path("copy.ini"));
  copy.SetStrings(&lines);
  EXPECT_EQ(copy.ReadString("s", "K", ""), "v");
  copy.Clear();
  EXPECT_FALSE(copy.SectionExists("S"));
}

TEST_F(IniFiles, IniFileSeesOtherWritersAndWritesThrough) {
  TIniFile first(Path("shared.ini")), second(Path("shared.ini"));
  first.WriteInteger("S", "a", 1);
  second.WriteInteger("S", "b", 2);
  EXPECT_EQ(first.ReadInteger("S", "b", 0), 2);
  EXPECT_EQ(ReadBytes(Path("shared.ini")), "[S]\r\na=1\r\nb=2\r\n");
}

TEST_F(IniFiles, FailedWriteRaisesAndLeavesNoFile) {
  TIniFile ini(Path("none/s.ini"));
  EXPECT_THROW(ini.WriteString("S", "k", "v"), EFCreateError);
  EXPECT_EQ(ini.ReadString("S", "k", "dflt"), "dflt");
}

// The base class keeps its file name; what only its descendants can do raises, typed readings
// included, and touches no file.
TEST_F(IniFiles, TheBaseClassIsCreatedButLeavesReadingAndWritingToDescendants) {
  TCustomIniFile ini(Path("s.ini"));
  EXPECT_EQ(ini.GetFileName(), Path("s.ini"));
  EXPECT_RAISES(ini.ReadString("S", "k", "dflt"), EAbstractError, "Abstract Error");
  EXPECT_RAISES(ini.ReadInteger("S", "k", 1), EAbstractError, "Abstract Error");
  EXPECT_RAISES(ini.WriteString("S", "k", "v"), EAbstractError, "Abstract Error");
  EXPECT_RAISES(ini.UpdateFile(), EAbstractError, "Abstract Error");
  EXPECT_FALSE(FileExists(Path("s.ini")));
}

TEST(HexForm, RoundTripsAndRejectsBadText) {
  EXPECT_EQ(BinToHex(std::string("\x00\x7f\xff", 3)), "007FFF");
  String bytes;
  EXPECT_TRUE(HexToBin("007fFF", bytes));
  EXPECT_EQ(bytes, std::string("\x00\x7f\xff", 3));
  for (const char* bad : {"0", "0G", "zz"}) EXPECT_FALSE(HexToBin(bad, bytes)) << bad;
}
