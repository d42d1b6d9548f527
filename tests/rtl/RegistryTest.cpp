#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Registry.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"

namespace {

// Points the registry store at the test's folder.
class Registry : public TTempFolderTest {
protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    SetRegistryStoreFolder(Path("store"));
  }
  void TearDown() override {
    SetRegistryStoreFolder("");
    TTempFolderTest::TearDown();
  }
  String Names(void (TRegistry::*get)(TStrings*), TRegistry& reg) {
    TStringList names;
    (reg.*get)(&names);
    return names.GetCommaText();
  }
};

}  // namespace

TEST_F(Registry, StoreFolderDefaultsToTheUserConfiguration) {
  SetRegistryStoreFolder("");
  EXPECT_EQ(RegistryStoreFolder(), UserConfigFolder() + "velmora/registry/");
  SetRegistryStoreFolder(Path("store"));
  EXPECT_EQ(RegistryStoreFolder(), Path("store/"));
}

TEST_F(Registry, KeysAreCreatedOpenedListedAndDeleted) {
  TRegistry reg;
  EXPECT_EQ(reg.GetRootKey(), HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.OpenKey("\\Software\\Ostrel", false));
  EXPECT_FALSE(reg.KeyExists("\\Software"));
  EXPECT_TRUE(reg.OpenKey("\\Software\\Ostrel\\Connections", true));
  EXPECT_EQ(reg.GetCurrentPath(), "Software\\Ostrel\\Connections");
  EXPECT_TRUE(reg.KeyExists("\\SOFTWARE\\ostrel"));
  EXPECT_TRUE(reg.CreateKey("\\Software\\Ostrel\\Form.TqelDesignerForm"));

  EXPECT_TRUE(reg.OpenKey("\\Software", false));
  EXPECT_TRUE(reg.OpenKey("Ostrel", false));  // relative to the open key
  EXPECT_EQ(reg.GetCurrentPath(), "Software\\Ostrel");
  EXPECT_EQ(Names(&TRegistry::GetKeyNames, reg), "Connections,Form.TqelDesignerForm");
  EXPECT_TRUE(reg.HasSubKeys());

  EXPECT_TRUE(reg.DeleteKey("Connections"));
  EXPECT_FALSE(reg.DeleteKey("Connections"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\Ostrel"));  // the parent stays
  reg.CloseKey();
  EXPECT_EQ(Names(&TRegistry::GetKeyNames, reg), "Software");
  EXPECT_TRUE(reg.DeleteKey("\\Software"));
  EXPECT_FALSE(reg.KeyExists("Software\\Ostrel\\Form.TqelDesignerForm"));
}

TEST_F(Registry, ValuesKeepTheirTypes) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\Ostrel", true));
  TDateTime when = EncodeDateTime(2023, 1, 2, 3, 4, 5, 6);
  const Byte blob[] = {0, 1, 0x80, 0xff};
  reg.WriteString("Name", "报表 = [x]; 100%\r\nnext");
  reg.WriteString("", "default value");
  reg.WriteInteger("Units", -3);
  reg.WriteBool("Flag", true);
  reg.WriteFloat("Scale", 1.25);
  reg.WriteDateTime("When", when);
  reg.WriteBinaryData("Blob", blob, 4);

  TRegistry other;  // a second object reads what the first wrote
  ASSERT_TRUE(other.OpenKeyReadOnly("\\software\\OSTREL"));
  EXPECT_EQ(other.ReadString("name"), "报表 = [x]; 100%\r\nnext");
  EXPECT_EQ(other.ReadString(""), "default value");
  EXPECT_EQ(other.ReadInteger("Units"), -3);
  EXPECT_TRUE(other.ReadBool("Flag"));
  EXPECT_EQ(other.ReadFloat("Scale"), 1.25);
  EXPECT_EQ(other.ReadDateTime("When"), when);
  Byte back[8];
  EXPECT_EQ(other.ReadBinaryData("Blob", back, 8), 4);
  EXPECT_EQ(std::memcmp(back, blob, 4), 0);

  struct Case {
    const char* name;
    TRegDataType type;
    Integer size;
  } cases[] = {{"Name", rdString, 25},
               {"Units", rdInteger, 4},
               {"Scale", rdBinary, 8},
               {"Blob", rdBinary, 4},
               {"Missing", rdUnknown, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(other.GetDataType(c.name), c.type) << c.name;
    EXPECT_EQ(other.GetDataSize(c.name), c.size) << c.name;
  }
  EXPECT_EQ(Names(&TRegistry::GetValueNames, other), "Name,,Units,Flag,Scale,When,Blob");
}

TEST_F(Registry, TypeMismatchesAndMissingValuesRaise) {
  TRegistry reg;
  reg.OpenKey("\\Software\\Ostrel", true);
  reg.WriteString("Text", "12");
  reg.WriteInteger("Number", 12);
  reg.WriteBinaryData("Four", "abcd", 4);
  struct Case {
    std::function<void()> op;
    const char* message;
  } cases[] = {
      {[&] { reg.ReadInteger("Text"); }, "Invalid data type for 'Text'"},
      {[&] { reg.ReadString("Number"); }, "Invalid data type for 'Number'"},
      {[&] { reg.ReadFloat("Four"); }, "Invalid data type for 'Four'"},
      {[&] { reg.ReadDateTime("Number"); }, "Invalid data type for 'Number'"},
      {[&] { reg.ReadInteger("Missing"); }, "Failed to get data for 'Missing'"},
      {[&] {
         char b[2];
         reg.ReadBinaryData("Four", b, 2);
       },
       "Failed to get data for 'Four'"},
  };
  for (const Case& c : cases) EXPECT_RAISES(c.op(), ERegistryException, c.message);
  EXPECT_EQ(reg.ReadString("Missing"), "");
}

// Values another writer left in the store file: an integer of the wrong size is no integer, and
// the ini view reads what is not text as missing instead of failing the whole section.
TEST_F(Registry, TheIniViewReadsValuesOfOtherKindsAsTheirDefault) {
  ASSERT_TRUE(ForceDirectories(Path("store")));
  WriteBytes(Path("store/HKEY_CURRENT_USER.ini"),
             "[Software\\Ostrel\\Page]\r\nName=sz:A4\r\nZoom=hex:000000000000F83F\r\nShort=dword:0700\r\n"
             "Lines=multi:a,b\r\nCount=dword:07000000\r\n");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Ostrel\\Page"));
  EXPECT_EQ(reg.GetDataType("Short"), rdUnknown);
  EXPECT_RAISES(reg.ReadInteger("Short"), ERegistryException, "Invalid data type for 'Short'");
  EXPECT_EQ(reg.ReadFloat("Zoom"), 1.5);

  TRegistryIniFile ini("\\Software\\Ostrel");
  EXPECT_EQ(ini.ReadString("Page", "Zoom", "none"), "none");
  EXPECT_EQ(ini.ReadString("Page", "Short", "none"), "none");
  EXPECT_EQ(ini.ReadInteger("Page", "Short", 3), 3);
  TStringList values;
  ini.ReadSectionValues("Page", &values);
  EXPECT_EQ(values.GetCommaText(), "Name=A4,Zoom=,Short=,Lines=,Count=7");
}

TEST_F(Registry, ReadOnlyKeysRefuseWrites) {
  TRegistry reg;
  reg.OpenKey("\\Software\\Ostrel", true);
  reg.WriteInteger("Units", 1);
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Ostrel"));
  EXPECT_RAISES(reg.WriteInteger("Units", 2), ERegistryException, "Failed to set data for 'Units'");
  EXPECT_FALSE(reg.DeleteValue("Units"));
  EXPECT_EQ(reg.ReadInteger("Units"), 1);
  EXPECT_FALSE(reg.OpenKeyReadOnly("\\Software\\Missing"));
}

TEST_F(Registry, ValuesAreDeletedAndRootsAreSeparate) {
  TRegistry user;
  user.OpenKey("\\Software\\Ostrel\\Connections", true);
  user.WriteString("Main", "user connection");
  EXPECT_TRUE(user.ValueExists("MAIN"));

  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(machine.KeyExists("\\Software\\Ostrel"));
  machine.OpenKey("\\Software\\Ostrel\\Connections", true);
  machine.WriteString("Main", "machine connection");
  EXPECT_EQ(user.ReadString("Main"), "user connection");
  EXPECT_TRUE(FileExists(Path("store/HKEY_LOCAL_MACHINE.ini")));
  EXPECT_TRUE(FileExists(Path("store/HKEY_CURRENT_USER.ini")));

  EXPECT_TRUE(user.DeleteValue("main"));
  EXPECT_FALSE(user.DeleteValue("main"));
  EXPECT_FALSE(user.ValueExists("Main"));
  EXPECT_EQ(machine.ReadString("Main"), "machine connection");
  EXPECT_THROW(machine.SetRootKey(42), ERegistryException);
}

TEST_F(Registry, RegistryIniFileMapsSectionsToSubkeys) {
  TRegistryIniFile ini("\\Software\\Ostrel");
  ini.WriteInteger("Form.TqelDesignerForm", "Units", 2);
  ini.WriteBool("Form.TqelDesignerForm", "Grid", true);
  ini.WriteString("Connections", "Main", "Provider=x");
  ini.WriteFloat("Form.TqelDesignerForm", "Zoom", 1.5);

  EXPECT_EQ(ini.ReadInteger("form.tqeldesignerform", "units", 0), 2);
  EXPECT_TRUE(ini.ReadBool("Form.TqelDesignerForm", "Grid", false));
  EXPECT_EQ(ini.ReadString("Form.TqelDesignerForm", "Units", ""), "2");
  EXPECT_EQ(ini.ReadFloat("Form.TqelDesignerForm", "Zoom", 0), 1.5);
  EXPECT_EQ(ini.ReadInteger("Missing", "Units", 7), 7);
  EXPECT_EQ(ini.ReadString("Connections", "Other", "none"), "none");

  TStringList list;
  ini.ReadSections(&list);
  EXPECT_EQ(list.GetCommaText(), "Form.TqelDesignerForm,Connections");
  ini.ReadSectionValues("Form.TqelDesignerForm", &list);
  EXPECT_EQ(list.GetCommaText(), "Units=2,Grid=1,Zoom=1.5");
  EXPECT_TRUE(ini.SectionExists("Connections"));
  EXPECT_TRUE(ini.ValueExists("Connections", "main"));

  ini.DeleteKey("Connections", "Main");
  EXPECT_FALSE(ini.ValueExists("Connections", "Main"));
  ini.EraseSection("Form.TqelDesignerForm");
  EXPECT_FALSE(ini.SectionExists("Form.TqelDesignerForm"));
  ini.ReadSection("Form.TqelDesignerForm", &list);
  EXPECT_EQ(list.GetCount(), 0);

  TRegistry reg;  // the same data as plain registry values
  ASSERT_TRUE(reg.OpenKey("\\Software\\Ostrel\\Connections", false));
}

TEST_F(Registry, TheStoreFileIsPlainUtf8Text) {
  TRegistry reg;
  reg.OpenKey("\\Software\\Ostrel", true);
  reg.WriteString("Name", "报表 1");
  reg.WriteInteger("Units", 258);
  std::ifstream in(Path("store/HKEY_CURRENT_USER.ini"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "[Software]\r\n\r\n[Software\\Ostrel]\r\nName=sz:报表%201\r\nUnits=dword:02010000\r\n");
}
