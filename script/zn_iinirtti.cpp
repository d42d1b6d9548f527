#include "script/zn_iinirtti.h"

#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "script/zn_rttiargs.h"
#include "script/zn_iinterpreter.h"

using namespace zn_rtti;

namespace zn_iinirtti {

namespace {

TStrings* StringsArg(TznMethodHelper* Caller, Integer Index) { return NeedArg<TStrings>(Caller, Index, "TStrings"); }

TCustomIniFile* Ini(TObject* Instance) { return static_cast<TCustomIniFile*>(Instance); }
TMemIniFile* MemIni(TObject* Instance) { return static_cast<TMemIniFile*>(Instance); }
String Section(TznMethodHelper* Caller) { return StrArg(Caller, 0); }
String Ident(TznMethodHelper* Caller) { return StrArg(Caller, 1); }

Variant Construct(TObject*, TznMethodHelper* Caller) {
  TClass named = NamedClass(Caller, TCustomIniFile::StaticClass());
  String fileName = StrArg(Caller, 0);
  if (named->InheritsFrom(TMemIniFile::StaticClass())) return Obj(new TMemIniFile(fileName));
  if (named->InheritsFrom(TIniFile::StaticClass())) return Obj(new TIniFile(fileName));
  return Obj(new TCustomIniFile(fileName));
}

// Appends the values of a section, without their names, to Strings.
void ReadSectionValuesEx(TObject* Instance, TznMethodHelper* Caller) {
  TStrings* strings = StringsArg(Caller, 1);
  TStringList lines;
  Ini(Instance)->ReadSectionValues(Section(Caller), &lines);
  for (Integer i = 0; i < lines.GetCount(); ++i) {
    String line = lines.Get(i);
    size_t eq = line.find('=');
    strings->Add(eq == String::npos ? String() : line.substr(eq + 1));
  }
}

void SaveIniFileToStream(TObject* Instance, TznMethodHelper* Caller) {
  TStream* stream = ObjArg<TStream>(Caller, 0, "TStream");
  if (!stream) return;
  TStringList lines;
  if (auto* mem = dynamic_cast<TMemIniFile*>(Instance))
    mem->GetStrings(&lines);
  else if (dynamic_cast<TIniFile*>(Instance) && FileExists(Ini(Instance)->GetFileName()))
    lines.LoadFromFile(Ini(Instance)->GetFileName());
  else if (!dynamic_cast<TIniFile*>(Instance))
    return;
  lines.SaveToStream(stream);
}

void LoadIniFileFromStream(TObject* Instance, TznMethodHelper* Caller) {
  TStream* stream = ObjArg<TStream>(Caller, 0, "TStream");
  if (!stream) return;
  TStringList lines;
  lines.LoadFromStream(stream);
  if (auto* mem = dynamic_cast<TMemIniFile*>(Instance))
    mem->SetStrings(&lines);
  else if (dynamic_cast<TIniFile*>(Instance))
    lines.SaveToFile(Ini(Instance)->GetFileName());
}

const TznMember kCustomIniMembers[] = {
    {"function ReadInteger(const Section, Ident: String; Default: LongInt): LongInt",
     [](TObject* I, TznMethodHelper* C) { return Variant(Ini(I)->ReadInteger(Section(C), Ident(C), IntArg(C, 2))); }},
    {"procedure WriteInteger(const Section, Ident: String; Value: LongInt)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->WriteInteger(Section(C), Ident(C), IntArg(C, 2)); }},
    {"function ReadBool(const Section, Ident: String; Default: Boolean): Boolean",
     [](TObject* I, TznMethodHelper* C) { return Variant(Ini(I)->ReadBool(Section(C), Ident(C), BoolArg(C, 2))); }},
    {"procedure WriteBool(const Section, Ident: String; Value: Boolean)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->WriteBool(Section(C), Ident(C), BoolArg(C, 2)); }},
    {"function ReadDate(const Section, Name: String; Default: TDateTime): TDateTime",
     [](TObject* I, TznMethodHelper* C) {
       return VarFromDateTime(Ini(I)->ReadDate(Section(C), Ident(C), FloatArg(C, 2)));
     }},
    {"procedure WriteDate(const Section, Name: String; Value: TDateTime)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->WriteDate(Section(C), Ident(C), FloatArg(C, 2)); }},
    {"function ReadDateTime(const Section, Name: String; Default: TDateTime): TDateTime",
     [](TObject* I, TznMethodHelper* C) {
       return VarFromDateTime(Ini(I)->ReadDateTime(Section(C), Ident(C), FloatArg(C, 2)));
     }},
    {"procedure WriteDateTime(const Section, Name: String; Value: TDateTime)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->WriteDateTime(Section(C), Ident(C), FloatArg(C, 2)); }},
    {"function ReadFloat(const Section, Name: String; Default: Double): Double",
     [](TObject* I, TznMethodHelper* C) { return Variant(Ini(I)->ReadFloat(Section(C), Ident(C), FloatArg(C, 2))); }},
    {"procedure WriteFloat(const Section, Name: String; Value: Double)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->WriteFloat(Section(C), Ident(C), FloatArg(C, 2)); }},
    {"function ReadTime(const Section, Name: String; Default: TDateTime): TDateTime",
     [](TObject* I, TznMethodHelper* C) {
       return VarFromDateTime(Ini(I)->ReadTime(Section(C), Ident(C), FloatArg(C, 2)));
     }},
    {"procedure WriteTime(const Section, Name: String; Value: TDateTime)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->WriteTime(Section(C), Ident(C), FloatArg(C, 2)); }},
    {"function ReadBinaryStream(const Section, Name: String; Value: TStream): Integer",
     [](TObject* I, TznMethodHelper* C) {
       return Variant(Ini(I)->ReadBinaryStream(Section(C), Ident(C), NeedArg<TStream>(C, 2, "TStream")));
     }},
    {"procedure WriteBinaryStream(const Section, Name: String; Value: TStream)",
     [](TObject* I, TznMethodHelper* C) {
       Ini(I)->WriteBinaryStream(Section(C), Ident(C), NeedArg<TStream>(C, 2, "TStream"));
     }},
    {"function SectionExists(const Section: String): Boolean",
     [](TObject* I, TznMethodHelper* C) { return Variant(Ini(I)->SectionExists(Section(C))); }},
    {"function ValueExists(const Section, Ident: String): Boolean",
     [](TObject* I, TznMethodHelper* C) { return Variant(Ini(I)->ValueExists(Section(C), Ident(C))); }},
};

// Members of both the in-memory and the written-through ini file.
const TznMember kIniMembers[] = {
    {"procedure WriteString(const Section, Ident, Value: String)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->WriteString(Section(C), Ident(C), StrArg(C, 2)); }},
    {"function ReadString(const Section, Ident, Default: String): String",
     [](TObject* I, TznMethodHelper* C) { return Variant(Ini(I)->ReadString(Section(C), Ident(C), StrArg(C, 2))); }},
    {"procedure ReadSectionValuesEx(const Section: String; Strings: TStrings)", &ReadSectionValuesEx},
    {"procedure DeleteKey(const Section, Ident: String)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->DeleteKey(Section(C), Ident(C)); }},
    {"procedure ReadSection(const Section: String; Strings: TStrings)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->ReadSection(Section(C), StringsArg(C, 1)); }},
    {"procedure ReadSections(Strings: TStrings)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->ReadSections(StringsArg(C, 0)); }},
    {"procedure ReadSectionValues(const Section: String; Strings: TStrings)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->ReadSectionValues(Section(C), StringsArg(C, 1)); }},
    {"procedure EraseSection(const Section: String)",
     [](TObject* I, TznMethodHelper* C) { Ini(I)->EraseSection(Section(C)); }},
    {"procedure SaveIniFileToStream(oStream: TStream)", &SaveIniFileToStream},
    {"procedure LoadIniFileFromStream(oStream: TStream)", &LoadIniFileFromStream},
};

const TznMember kMemIniMembers[] = {
    {"procedure Clear", [](TObject* I, TznMethodHelper*) { MemIni(I)->Clear(); }},
    {"procedure GetStrings(List: TStrings)",
     [](TObject* I, TznMethodHelper* C) { MemIni(I)->GetStrings(StringsArg(C, 0)); }},
    {"procedure SetStrings(List: TStrings)",
     [](TObject* I, TznMethodHelper* C) { MemIni(I)->SetStrings(StringsArg(C, 0)); }},
};

const char* const kCreate = "constructor Create(const FileName: String)";

// Each class with the members it declares.
struct TIniClass {
  TClass Class;
  const char* Ancestor;
  bool HasConstructor;
  std::vector<std::pair<const TznMember*, size_t>> Members;
};

template <size_t N>
std::pair<const TznMember*, size_t> Members(const TznMember (&List)[N]) {
  return {List, N};
}

const std::vector<TIniClass>& IniClasses() {
  static const std::vector<TIniClass> classes = {
      {TCustomIniFile::StaticClass(), "TObject", true, {Members(kCustomIniMembers)}},
      {TMemIniFile::StaticClass(), "TCustomIniFile", true, {Members(kIniMembers), Members(kMemIniMembers)}},
      {TIniFile::StaticClass(), "TCustomIniFile", false, {Members(kIniMembers)}},
  };
  return classes;
}

const TznMemberTable& IniMembers() {
  static const TznMemberTable table = [] {
    TznMemberTable t;
    for (const TIniClass& c : IniClasses()) {
      if (c.HasConstructor) t.Constructor(c.Class, &Construct);
      for (auto [list, count] : c.Members) t.Declared(c.Class, list, count);
    }
    t.Property(TCustomIniFile::StaticClass(), "FileName", [](TObject* I) { return Variant(Ini(I)->GetFileName()); });
    return t;
  }();
  return table;
}

}  // namespace

void DeclareInto(TznScript* Script) {
  const TznMemberTable& members = IniMembers();
  TznInvokeMethodEvent invoke = members.Invoker();
  for (const TIniClass& c : IniClasses()) {
    TznClassVariable* declared = Script->DeclareClass(c.Class, c.Ancestor);
    if (c.HasConstructor) declared->DeclareConstructor(kCreate, invoke);
    for (auto [list, count] : c.Members) DeclareMembers(declared, list, count, invoke);
  }
  Script->FindClassSymbol("TCustomIniFile")->DeclareProperty("FileName", "String", members.Reader());
}

}  // namespace zn_iinirtti
