// Settings files another program or an older version left: the bytes are an ini file, read by the
// in-memory and the written-through ini file, and the registry store's file of the current user,
// read through the registry and its ini view. When bit 0 of the first byte is set a script also
// reads the file through the script engine's ini binding. Every value is read as each type; a
// malformed binary value raises EConvertError and the registry's typed reads ERegistryException,
// nothing else. A value written into the file leaves everything else the file held as it read.

#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TempFiles.h"
#include "script/zn_hostbindings.h"
#include "script/zn_iinterpreter.h"

namespace {

TTempFolder folder("fuzz-ini");  // removed with its files when the fuzzer ends
TznScript* script = nullptr;

constexpr const char* kWrittenName = "Fuzz\x01Written";

// Every section with its name=value lines, as the ini file reads them.
String Contents(TCustomIniFile& ini) {
  TStringList sections, values;
  ini.ReadSections(&sections);
  String all;
  for (Integer i = 0; i < sections.GetCount(); ++i) {
    ini.ReadSectionValues(sections.Get(i), &values);
    all += "[" + sections.Get(i) + "]\n" + values.GetText();
  }
  return all;
}

void ReadEveryType(TCustomIniFile& ini, const String& section, const String& name) {
  Check(ini.ValueExists(section, name));
  ini.ReadString(section, name, "");
  ini.ReadInteger(section, name, 0);
  ini.ReadBool(section, name, false);
  ini.ReadFloat(section, name, 0);
  ini.ReadDate(section, name, 0);
  ini.ReadTime(section, name, 0);
  ini.ReadDateTime(section, name, 0);
  TMemoryStream bytes;
  try {
    ini.ReadBinaryStream(section, name, &bytes);
  } catch (const EConvertError&) {}
}

void ReadIniFile(const String& path) {
  String before;
  {
    TMemIniFile ini(path);
    TStringList sections, names;
    ini.ReadSections(&sections);
    for (Integer i = 0; i < sections.GetCount(); ++i) {
      Check(ini.SectionExists(sections.Get(i)));
      ini.ReadSection(sections.Get(i), &names);
      for (Integer j = 0; j < names.GetCount(); ++j) ReadEveryType(ini, sections.Get(i), names.Get(j));
    }
    before = Contents(ini);
    ini.WriteString(kWrittenName, "Name", "value");
    ini.UpdateFile();
  }
  TIniFile through(path);
  Check(through.ReadString(kWrittenName, "Name", "") == "value");
  through.EraseSection(kWrittenName);
  TMemIniFile again(path);
  Check(Contents(again) == before);
}

// Every key below the open one, to a few levels, with every value read as its type.
void WalkKeys(TRegistry& reg, const String& path, int depth) {
  if (!reg.OpenKeyReadOnly("\\" + path)) return;
  TStringList names;
  reg.GetValueNames(&names);
  for (Integer i = 0; i < names.GetCount(); ++i) {
    const String name = names.Get(i);
    const Integer size = reg.GetDataSize(name);
    try {
      switch (reg.GetDataType(name)) {
        case rdString: Check(Integer(reg.ReadString(name).size()) + 1 == size); break;
        case rdInteger: reg.ReadInteger(name); break;
        case rdBinary: {
          String buffer(size_t(size), '\0');
          Check(reg.ReadBinaryData(name, buffer.data(), size) == size);
          reg.ReadFloat(name);
          break;
        }
        default: reg.ReadString(name); break;
      }
    } catch (const ERegistryException&) {}
  }
  if (depth == 0) return;
  TStringList keys;
  reg.GetKeyNames(&keys);
  for (Integer i = 0; i < keys.GetCount() && i < 8; ++i)
    WalkKeys(reg, path.empty() ? keys.Get(i) : path + "\\" + keys.Get(i), depth - 1);
}

void ReadRegistryStore(const String& bytes) {
  WriteBytes(folder.Path("HKEY_CURRENT_USER.ini"), bytes);
  TRegistry reg;
  WalkKeys(reg, "", 3);
  TRegistryIniFile settings("\\Software\\Ostrel");
  Contents(settings);
  TStringList keys, after;
  reg.CloseKey();
  reg.GetKeyNames(&keys);
  Check(reg.OpenKey("\\Fuzz\\Written", true));
  reg.WriteInteger("Count", 7);
  Check(reg.ReadInteger("Count") == 7);
  reg.CloseKey();
  reg.GetKeyNames(&after);
  for (Integer i = 0; i < keys.GetCount(); ++i) Check(after.IndexOf(keys.Get(i)) >= 0);
}

// The script reads the file through the binding: its sections, their values, every value as a
// string and an integer, and the whole file through a stream into an in-memory ini file.
String ScriptSource(const String& path) {
  return "var Ini: TIniFile; Mem: TMemIniFile; L, V: TStringList; S: TMemoryStream; i, j, n: Integer;\n"
         "begin\n"
         "  Ini := TIniFile.Create('" +
         path +
         "');\n"
         "  Mem := TMemIniFile.Create('');\n"
         "  L := TStringList.Create; V := TStringList.Create; S := TMemoryStream.Create;\n"
         "  Ini.ReadSections(L);\n"
         "  for i := 0 to L.Count - 1 do begin\n"
         "    Ini.ReadSectionValuesEx(L[i], V);\n"
         "    Ini.ReadSection(L[i], V);\n"
         "    for j := 0 to V.Count - 1 do\n"
         "      n := Length(Ini.ReadString(L[i], V[j], '')) + Ini.ReadInteger(L[i], V[j], 0);\n"
         "  end;\n"
         "  Ini.SaveIniFileToStream(S);\n"
         "  S.Position := 0;\n"
         "  Mem.LoadIniFileFromStream(S);\n"
         "  Mem.GetStrings(V);\n"
         "  S.Free; V.Free; L.Free; Mem.Free; Ini.Free;\n"
         "end.";
}

void CompileScript(const String& path) {
  RegisterHostBindingModules();
  script = new TznScript(nullptr);
  script->LoadBindingModules();
  script->SetSyntaxType("PascalScript");
  TStringList lines;
  lines.SetText(ScriptSource(path));
  script->SetLines(&lines);
  Check(script->CompileProgram());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetRegistryStoreFolder(folder.GetDir());
  CompileScript(folder.Path("settings.ini"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const String bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const String path = folder.Path("settings.ini");
  WriteBytes(path, bytes);
  if (data[0] & 1) script->RunProgram();
  ReadIniFile(path);
  ReadRegistryStore(bytes);
  return 0;
}
