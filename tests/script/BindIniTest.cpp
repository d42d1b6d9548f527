#include "BindFixture.h"

#include "platform/rtl/IniFiles.h"

namespace {

using BindIniTest = BindTest;

TEST_F(BindIniTest, AScriptWritesAnIniFileThroughAndReadsItBack) {
  Run("var Ini: TIniFile; n: Integer; s, name: String; ok, done: Boolean; f: Double;\n"
      "begin\n"
      "  Ini := TIniFile.Create(" +
      Quoted("part.ini") +
      ");\n"
      "  Ini.WriteString('Main', 'Name', 'Gear');\n"
      "  Ini.WriteInteger('Main', 'Count', 12);\n"
      "  Ini.WriteBool('Main', 'Done', True);\n"
      "  Ini.WriteFloat('Size', 'Width', 2.5);\n"
      "  n := Ini.ReadInteger('Main', 'Count', 0);\n"
      "  s := Ini.ReadString('Main', 'Name', '?') + '/' + Ini.ReadString('Main', 'None', 'dflt');\n"
      "  done := Ini.ReadBool('Main', 'Done', False);\n"
      "  f := Ini.ReadFloat('Size', 'Width', 0);\n"
      "  ok := Ini.SectionExists('Size') and not Ini.ValueExists('Main', 'None');\n"
      "  name := Ini.FileName;\n"
      "  Ini.Free;\n"
      "end.");
  EXPECT_EQ(Value("n"), V(12));
  EXPECT_EQ(Text("s"), "Gear/dflt");
  EXPECT_EQ(Value("done"), Variant(true));
  EXPECT_EQ(Value("f"), Variant(2.5));
  EXPECT_EQ(Value("ok"), Variant(true));
  EXPECT_EQ(Text("name"), Folder.Path("part.ini"));
  // What the script wrote is on disk.
  TMemIniFile check(Folder.Path("part.ini"));
  EXPECT_EQ(check.ReadString("Main", "Name", ""), "Gear");
  EXPECT_EQ(check.ReadInteger("Main", "Count", 0), 12);
}

TEST_F(BindIniTest, SectionValuesWithoutNamesAreAppended) {
  WriteBytes(Folder.Path("v.ini"), "[S]\r\na=1\r\nb=x=2\r\n[T]\r\nc=3\r\n");
  Run("var Ini: TMemIniFile; L: TStringList; t: String;\n"
      "begin\n"
      "  Ini := TMemIniFile.Create(" +
      Quoted("v.ini") +
      ");\n"
      "  L := TStringList.Create;\n"
      "  L.Add('first');\n"
      "  Ini.ReadSectionValuesEx('S', L);\n"
      "  t := L.CommaText;\n"
      "  Ini.ReadSections(L);\n"
      "  t := t + '|' + L.CommaText;\n"
      "  L.Free; Ini.Free;\n"
      "end.");
  // The list is not cleared first; only the text after the first '=' is taken.
  EXPECT_EQ(Text("t"), "first,1,x=2|S,T");
}

TEST_F(BindIniTest, AnIniFileCopiedThroughAStreamKeepsEverySection) {
  WriteBytes(Folder.Path("src.ini"), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
  Run("var Src: TIniFile; Mem: TMemIniFile; Dst: TIniFile; S: TMemoryStream; t: String;\n"
      "begin\n"
      "  Src := TIniFile.Create(" +
      Quoted("src.ini") +
      ");\n"
      "  Mem := TMemIniFile.Create(" +
      Quoted("none.ini") +
      ");\n"
      "  Dst := TIniFile.Create(" +
      Quoted("dst.ini") +
      ");\n"
      "  S := TMemoryStream.Create;\n"
      "  Src.SaveIniFileToStream(S);\n"
      "  S.Position := 0;\n"
      "  Mem.LoadIniFileFromStream(S);\n"
      "  t := Mem.ReadString('A', 'x', '') + Mem.ReadString('B', 'y', '');\n"
      "  S.Clear;\n"
      "  Mem.WriteString('C', 'z', '3');\n"
      "  Mem.SaveIniFileToStream(S);\n"
      "  S.Position := 0;\n"
      "  Dst.LoadIniFileFromStream(S);\n"
      "  Src.SaveIniFileToStream(nil);\n"
      "  S.Free; Src.Free; Mem.Free; Dst.Free;\n"
      "end.");
  EXPECT_EQ(Text("t"), "12");
  TMemIniFile dst(Folder.Path("dst.ini"));
  EXPECT_EQ(dst.ReadString("A", "x", ""), "1");
  EXPECT_EQ(dst.ReadString("B", "y", ""), "2");
  EXPECT_EQ(dst.ReadString("C", "z", ""), "3");
}

TEST_F(BindIniTest, AnIniMemberGivenTheWrongObjectIsAScriptError) {
  // A list where a stream belongs (through a Variant, so only the run can tell): refused before
  // anything is read.
  ASSERT_TRUE(
      Compile("var Ini: TMemIniFile; L: Variant;\nbegin\n"
              "  Ini := TMemIniFile.Create('x.ini');\n  L := TStringList.Create;\n"
              "  try\n    Ini.LoadIniFileFromStream(L);\n  finally\n    L.Free; Ini.Free;\n"
              "  end;\nend."))
      << Script->GetErrorMsg();
  EXPECT_RAISES(Script->RunProgram(), EznScriptError, "TStream expected, not TStringList");
}

// The base class's constructor makes an instance of the base class: it keeps its file name, and
// what only its descendants do is an error of the script.
TEST_F(BindIniTest, TheBaseClassIsCreatedWithItsFileName) {
  ASSERT_TRUE(
      Compile("var Ini: TCustomIniFile; name: String;\nbegin\n"
              "  Ini := TCustomIniFile.Create('x.ini');\n"
              "  try\n    name := Ini.FileName;\n    Ini.ReadInteger('S', 'k', 1);\n"
              "  finally\n    Ini.Free;\n  end;\nend."))
      << Script->GetErrorMsg();
  EXPECT_RAISES(Script->RunProgram(), EAbstractError, "Abstract Error");
  EXPECT_EQ(Text("name"), "x.ini");
}

}  // namespace
