#include "script/zn_iinirtti.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "script/zn_rttiargs.h"
#include "script/zn_iinterpreter.h"

using namespace zn_rtti;

namespace zn_iinirtti {

namespace {

const char* const kCustomIniMembers[] = {
    "function ReadInteger(const Section, Ident: String; Default: LongInt): LongInt",
    "procedure WriteInteger(const Section, Ident: String; Value: LongInt)",
    "function ReadBool(const Section, Ident: String; Default: Boolean): Boolean",
    "procedure WriteBool(const Section, Ident: String; Value: Boolean)",
    "function ReadDate(const Section, Name: String; Default: TDateTime): TDateTime",
    "procedure WriteDate(const Section, Name: String; Value: TDateTime)",
    "function ReadDateTime(const Section, Name: String; Default: TDateTime): TDateTime",
    "procedure WriteDateTime(const Section, Name: String; Value: TDateTime)",
    "function ReadFloat(const Section, Name: String; Default: Double): Double",
    "procedure WriteFloat(const Section, Name: String; Value: Double)",
    "function ReadTime(const Section, Name: String; Default: TDateTime): TDateTime",
    "procedure WriteTime(const Section, Name: String; Value: TDateTime)",
    "function ReadBinaryStream(const Section, Name: String; Value: TStream): Integer",
    "procedure WriteBinaryStream(const Section, Name: String; Value: TStream)",
    "function SectionExists(const Section: String): Boolean",
    "function ValueExists(const Section, Ident: String): Boolean",
};

// Members of both the in-memory and the written-through ini file.
const char* const kIniMembers[] = {
    "procedure WriteString(const Section, Ident, Value: String)",
    "function ReadString(const Section, Ident, Default: String): String",
    "procedure ReadSectionValuesEx(const Section: String; Strings: TStrings)",
    "procedure DeleteKey(const Section, Ident: String)",
    "procedure ReadSection(const Section: String; Strings: TStrings)",
    "procedure ReadSections(Strings: TStrings)",
    "procedure ReadSectionValues(const Section: String; Strings: TStrings)",
    "procedure EraseSection(const Section: String)",
    "procedure SaveIniFileToStream(oStream: TStream)",
    "procedure LoadIniFileFromStream(oStream: TStream)",
};

const char* const kMemIniMembers[] = {
    "procedure Clear",
    "procedure GetStrings(List: TStrings)",
    "procedure SetStrings(List: TStrings)",
};

template <size_t N>
void DeclareMethods(TznClassVariable* Class, const char* const (&Syntaxes)[N],
                    const TznInvokeMethodEvent& Callback) {
  for (const char* syntax : Syntaxes) Class->DeclareMethod(syntax, Callback);
}

TStrings* StringsArg(TznMethodHelper* Caller, Integer Index) {
  return NeedArg<TStrings>(Caller, Index, "TStrings");
}

Variant Construct(TznMethodHelper* Caller) {
  TClass named = NamedClass(Caller, TCustomIniFile::StaticClass());
  String fileName = StrArg(Caller, 0);
  if (named->InheritsFrom(TMemIniFile::StaticClass())) return Obj(new TMemIniFile(fileName));
  if (named->InheritsFrom(TIniFile::StaticClass())) return Obj(new TIniFile(fileName));
  return Obj(new TCustomIniFile(fileName));
}

// Appends the values of a section, without their names, to Strings.
void ReadSectionValuesEx(TCustomIniFile* Ini, const String& Section, TStrings* Strings) {
  TStringList lines;
  Ini->ReadSectionValues(Section, &lines);
  for (Integer i = 0; i < lines.GetCount(); ++i) {
    String line = lines.Get(i);
    size_t eq = line.find('=');
    Strings->Add(eq == String::npos ? String() : line.substr(eq + 1));
  }
}

void SaveIniFileToStream(TCustomIniFile* Ini, TStream* Stream) {
  if (!Stream) return;
  TStringList lines;
  if (auto* mem = dynamic_cast<TMemIniFile*>(Ini)) mem->GetStrings(&lines);
  else if (dynamic_cast<TIniFile*>(Ini) && FileExists(Ini->GetFileName()))
    lines.LoadFromFile(Ini->GetFileName());
  else if (!dynamic_cast<TIniFile*>(Ini)) return;
  lines.SaveToStream(Stream);
}

void LoadIniFileFromStream(TCustomIniFile* Ini, TStream* Stream) {
  if (!Stream) return;
  TStringList lines;
  lines.LoadFromStream(Stream);
  if (auto* mem = dynamic_cast<TMemIniFile*>(Ini)) mem->SetStrings(&lines);
  else if (dynamic_cast<TIniFile*>(Ini)) lines.SaveToFile(Ini->GetFileName());
}

Variant ReadWrite(TCustomIniFile* Ini, const String& Name, TznMethodHelper* Caller) {
  String section = StrArg(Caller, 0);
  if (Name == "SECTIONEXISTS") return Variant(Ini->SectionExists(section));
  if (Name == "READSECTIONS") {
    Ini->ReadSections(StringsArg(Caller, 0));
    return Variant(0);
  }
  if (Name == "ERASESECTION") Ini->EraseSection(section);
  else if (Name == "READSECTION") Ini->ReadSection(section, StringsArg(Caller, 1));
  else if (Name == "READSECTIONVALUES") Ini->ReadSectionValues(section, StringsArg(Caller, 1));
  else if (Name == "READSECTIONVALUESEX") ReadSectionValuesEx(Ini, section, StringsArg(Caller, 1));
  if (Caller->GetCount() < 2) return Variant(0);
  String ident = StrArg(Caller, 1);
  if (Name == "READINTEGER") return Variant(Ini->ReadInteger(section, ident, IntArg(Caller, 2)));
  if (Name == "READBOOL") return Variant(Ini->ReadBool(section, ident, BoolArg(Caller, 2)));
  if (Name == "READFLOAT") return Variant(Ini->ReadFloat(section, ident, FloatArg(Caller, 2)));
  if (Name == "READDATE") return VarFromDateTime(Ini->ReadDate(section, ident, FloatArg(Caller, 2)));
  if (Name == "READDATETIME")
    return VarFromDateTime(Ini->ReadDateTime(section, ident, FloatArg(Caller, 2)));
  if (Name == "READTIME") return VarFromDateTime(Ini->ReadTime(section, ident, FloatArg(Caller, 2)));
  if (Name == "READSTRING") return Variant(Ini->ReadString(section, ident, StrArg(Caller, 2)));
  if (Name == "VALUEEXISTS") return Variant(Ini->ValueExists(section, ident));
  if (Name == "READBINARYSTREAM")
    return Variant(Ini->ReadBinaryStream(section, ident, NeedArg<TStream>(Caller, 2, "TStream")));
  if (Name == "WRITEBINARYSTREAM")
    Ini->WriteBinaryStream(section, ident, NeedArg<TStream>(Caller, 2, "TStream"));
  else if (Name == "WRITEINTEGER") Ini->WriteInteger(section, ident, IntArg(Caller, 2));
  else if (Name == "WRITEBOOL") Ini->WriteBool(section, ident, BoolArg(Caller, 2));
  else if (Name == "WRITEFLOAT") Ini->WriteFloat(section, ident, FloatArg(Caller, 2));
  else if (Name == "WRITEDATE") Ini->WriteDate(section, ident, FloatArg(Caller, 2));
  else if (Name == "WRITEDATETIME") Ini->WriteDateTime(section, ident, FloatArg(Caller, 2));
  else if (Name == "WRITETIME") Ini->WriteTime(section, ident, FloatArg(Caller, 2));
  else if (Name == "WRITESTRING") Ini->WriteString(section, ident, StrArg(Caller, 2));
  else if (Name == "DELETEKEY") Ini->DeleteKey(section, ident);
  return Variant(0);
}

}  // namespace

TFunctions::TFunctions(TznScript* AScript) : TznRTTIModule(AScript) {
  TznInvokeMethodEvent invoke = &TFunctions::InvokeMethod;
  TznClassVariable* custom = AScript->DeclareClass(TCustomIniFile::StaticClass(), "TObject");
  custom->DeclareConstructor("constructor Create(const FileName: String)", invoke);
  DeclareMethods(custom, kCustomIniMembers, invoke);
  custom->DeclareProperty("FileName", "String", &TFunctions::ReadProperty);

  TznClassVariable* mem = AScript->DeclareClass(TMemIniFile::StaticClass(), "TCustomIniFile");
  mem->DeclareConstructor("constructor Create(const FileName: String)", invoke);
  DeclareMethods(mem, kIniMembers, invoke);
  DeclareMethods(mem, kMemIniMembers, invoke);

  TznClassVariable* ini = AScript->DeclareClass(TIniFile::StaticClass(), "TCustomIniFile");
  DeclareMethods(ini, kIniMembers, invoke);
}

Variant TFunctions::InvokeMethod(TObject* Instance, TClass ClassType, const String& MethodName,
                                 TznMethodHelper* Caller) {
  if (MethodName == "CREATE") return Construct(Caller);
  auto* ini = dynamic_cast<TCustomIniFile*>(Instance);
  if (!ini) return Variant(0);
  if (ClassType == TMemIniFile::StaticClass()) {
    auto* mem = static_cast<TMemIniFile*>(ini);
    if (MethodName == "CLEAR") mem->Clear();
    else if (MethodName == "GETSTRINGS") mem->GetStrings(StringsArg(Caller, 0));
    else if (MethodName == "SETSTRINGS") mem->SetStrings(StringsArg(Caller, 0));
  }
  if (MethodName == "SAVEINIFILETOSTREAM")
    SaveIniFileToStream(ini, ObjArg<TStream>(Caller, 0, "TStream"));
  else if (MethodName == "LOADINIFILEFROMSTREAM")
    LoadIniFileFromStream(ini, ObjArg<TStream>(Caller, 0, "TStream"));
  else if (Caller->GetCount() > 0)
    return ReadWrite(ini, MethodName, Caller);
  return Variant(0);
}

Variant TFunctions::ReadProperty(TObject* Instance, TClass, const String& PropName) {
  auto* ini = dynamic_cast<TCustomIniFile*>(Instance);
  if (ini && PropName == "FILENAME") return Variant(ini->GetFileName());
  return Variant(0);
}

}  // namespace zn_iinirtti
