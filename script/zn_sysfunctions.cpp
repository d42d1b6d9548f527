#include "script/zn_sysfunctions.h"

#include <cmath>

#include "platform/ole/ComObj.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Mask.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_rttiargs.h"

using namespace zn_rtti;

namespace {

struct TTypeName {
  const char* Name;
  Byte Code;
};

constexpr TTypeName kTypes[] = {
    {"Byte", ztInteger},    {"Word", ztInteger},     {"Integer", ztInteger},
    {"Longint", ztInteger}, {"Cardinal", ztInteger}, {"TColor", ztInteger},
    {"Boolean", ztBoolean}, {"Real", ztFloat},       {"Single", ztFloat},
    {"Double", ztFloat},    {"Extended", ztFloat},   {"Currency", ztFloat},
    {"TDate", ztFloat},     {"TTime", ztFloat},      {"TDateTime", ztFloat},
    {"Char", ztChar},       {"String", ztString},    {"Variant", ztVariant},
    {"Pointer", ztVariant}, {"Array", ztArray},      {"Constructor", ztConstructor},
};

struct TVarTypeName {
  const char* Name;
  Integer Value;
};

constexpr TVarTypeName kVarTypes[] = {
    {"varEmpty", 0},    {"varNull", 1},     {"varSmallint", 2},    {"varInteger", 3},  {"varSingle", 4},
    {"varDouble", 5},   {"varCurrency", 6}, {"varDate", 7},        {"varOleStr", 8},   {"varDispatch", 9},
    {"varError", 10},   {"varBoolean", 11}, {"varVariant", 12},    {"varUnknown", 13}, {"varShortInt", 16},
    {"varByte", 17},    {"varWord", 18},    {"varLongWord", 19},   {"varInt64", 20},   {"varStrArg", 72},
    {"varString", 256}, {"varAny", 257},    {"varTypeMask", 4095}, {"varArray", 8192}, {"varByRef", 16384},
};

Word WordArg(TznMethodHelper* Caller, Integer Index) {
  Integer v = IntArg(Caller, Index);
  if (v < 0 || v > 65535) throw EznScriptError(IntToStr(v) + " is not a Word value");
  return static_cast<Word>(v);
}

void DecodeDateTo(TObject*, TznMethodHelper* Caller) {
  Word y, m, d;
  DecodeDate(FloatArg(Caller, 0), y, m, d);
  Caller->SetParamValue(1, Variant(y));
  Caller->SetParamValue(2, Variant(m));
  Caller->SetParamValue(3, Variant(d));
}

void DecodeTimeTo(TObject*, TznMethodHelper* Caller) {
  Word h, m, s, ms;
  DecodeTime(FloatArg(Caller, 0), h, m, s, ms);
  Caller->SetParamValue(1, Variant(h));
  Caller->SetParamValue(2, Variant(m));
  Caller->SetParamValue(3, Variant(s));
  Caller->SetParamValue(4, Variant(ms));
}

Variant DaysInMonthOf(TObject*, TznMethodHelper* Caller) {
  Integer year = IntArg(Caller, 0), month = IntArg(Caller, 1);
  if (month < 1 || month > 12) throw EznScriptError("Month " + IntToStr(month) + " outside 1..12");
  static constexpr Integer kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = month == 2 && year >= 0 && year <= 65535 && IsLeapYear(static_cast<Word>(year));
  return Variant(kDays[month - 1] + (leap ? 1 : 0));
}

Variant LengthOf(TObject*, TznMethodHelper* Caller) {
  Variant v = Arg(Caller, 0);
  if (VarIsArray(v)) return Variant(VarArrayHighBound(v, 1) - VarArrayLowBound(v, 1) + 1);
  return Variant(static_cast<Integer>(VarToStr(v).size()));
}

void DeleteFrom(TObject*, TznMethodHelper* Caller) {
  String s = StrArg(Caller, 0);
  Delete(s, IntArg(Caller, 1), IntArg(Caller, 2));
  Caller->SetParamValue(0, Variant(s));
}

void InsertInto(TObject*, TznMethodHelper* Caller) {
  String s2 = StrArg(Caller, 1);
  Insert(StrArg(Caller, 0), s2, IntArg(Caller, 2));
  Caller->SetParamValue(1, Variant(s2));
}

// The first character and every one after a blank in upper case, whatever their script.
Variant NameCaseOf(TObject*, TznMethodHelper* Caller) {
  const String lower = AnsiLowerCase(StrArg(Caller, 0));
  String s;
  s.reserve(lower.size());
  for (size_t pos = 0; pos < lower.size();) {
    const size_t start = pos;
    Utf8Next(lower, pos);
    const String character = lower.substr(start, pos - start);
    s += start == 0 || lower[start - 1] == ' ' ? AnsiUpperCase(character) : character;
  }
  return Variant(s);
}

Variant OrdOf(TObject*, TznMethodHelper* Caller) {
  String s = StrArg(Caller, 0);
  if (s.empty()) throw EznScriptError("Ord of an empty string");
  return Variant(static_cast<Integer>(static_cast<unsigned char>(s[0])));
}

void SetLengthOf(TObject*, TznMethodHelper* Caller) {
  Variant s = Arg(Caller, 0);
  Integer length = IntArg(Caller, 1);
  if (length < 0) throw EznScriptError("Negative length " + IntToStr(length));
  if (VarIsStr(s)) {
    String text = VarToStr(s);
    text.resize(static_cast<size_t>(length), ' ');
    s = Variant(text);
  } else {
    VarArrayRedim(s, length - 1);
  }
  Caller->SetParamValue(0, s);
}

void StepBy(TznMethodHelper* Caller, bool Up) {
  Variant v = Arg(Caller, 0), by = Arg(Caller, 1);
  Caller->SetParamValue(0, Up ? VarAdd(v, by) : VarSub(v, by));
}

Variant NewVarArray(TObject*, TznMethodHelper* Caller) {
  Variant bounds = Arg(Caller, 0);
  if (!VarIsArray(bounds)) throw EznScriptError("VarArrayCreate needs an array of bounds");
  std::vector<Integer> b;
  for (Integer i = VarArrayLowBound(bounds, 1); i <= VarArrayHighBound(bounds, 1); ++i)
    b.push_back(bounds.GetElement({i}).AsInteger());
  return VarArrayCreate(b, static_cast<TVarType>(IntArg(Caller, 1)));
}

const TznMember kConv[] = {
    {"function IntToStr(i: Integer): String",
     [](TObject*, TznMethodHelper* C) { return Variant(IntToStr(Arg(C, 0).AsInt64())); }},
    {"function FloatToStr(e: Extended): String",
     [](TObject*, TznMethodHelper* C) { return Variant(FloatToStr(FloatArg(C, 0))); }},
    {"function DateToStr(e: Extended): String",
     [](TObject*, TznMethodHelper* C) { return Variant(DateToStr(FloatArg(C, 0))); }},
    {"function TimeToStr(e: Extended): String",
     [](TObject*, TznMethodHelper* C) { return Variant(TimeToStr(FloatArg(C, 0))); }},
    {"function DateTimeToStr(e: Extended): String",
     [](TObject*, TznMethodHelper* C) { return Variant(DateTimeToStr(FloatArg(C, 0))); }},
    {"function VarToStr(v: Variant): String",
     [](TObject*, TznMethodHelper* C) { return Variant(VarToStr(Arg(C, 0))); }},
    {"function StrToInt(s: String): Integer",
     [](TObject*, TznMethodHelper* C) { return Variant(StrToInt(StrArg(C, 0))); }},
    {"function StrToInt64(s: String): Integer",
     [](TObject*, TznMethodHelper* C) { return Variant(StrToInt64(StrArg(C, 0))); }},
    {"function StrToFloat(s: String): Extended",
     [](TObject*, TznMethodHelper* C) { return Variant(StrToFloat(StrArg(C, 0))); }},
    {"function StrToDate(s: String): Extended",
     [](TObject*, TznMethodHelper* C) { return VarFromDateTime(StrToDate(StrArg(C, 0))); }},
    {"function StrToTime(s: String): Extended",
     [](TObject*, TznMethodHelper* C) { return VarFromDateTime(StrToTime(StrArg(C, 0))); }},
    {"function StrToDateTime(s: String): Extended",
     [](TObject*, TznMethodHelper* C) { return VarFromDateTime(StrToDateTime(StrArg(C, 0))); }},
};

const TznMember kFormat[] = {
    // A format written in a script goes through the validating formatter: a bad directive or a
    // wrong argument is an error of the script, and string arguments are passed whole.
    {"function Format(Fmt: String; Args: array): String",
     [](TObject*, TznMethodHelper* C) {
       TznVarRecs args(Arg(C, 1));
       return Variant(Format(StrArg(C, 0), args.GetArgs(), FormatSettings));
     }},
    {"function FormatFloat(Fmt: String; Value: Extended): String",
     [](TObject*, TznMethodHelper* C) { return Variant(FormatFloat(StrArg(C, 0), FloatArg(C, 1))); }},
    {"function FormatDateTime(Fmt: String; DateTime: TDateTime): String",
     [](TObject*, TznMethodHelper* C) { return Variant(FormatDateTime(StrArg(C, 0), FloatArg(C, 1))); }},
    {"function FormatMaskText(EditMask: string; Value: string): string",
     [](TObject*, TznMethodHelper* C) { return Variant(FormatMaskText(StrArg(C, 0), StrArg(C, 1))); }},
};

const TznMember kDate[] = {
    {"function EncodeDate(Year, Month, Day: Word): TDateTime",
     [](TObject*, TznMethodHelper* C) {
       return VarFromDateTime(EncodeDate(WordArg(C, 0), WordArg(C, 1), WordArg(C, 2)));
     }},
    {"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime",
     [](TObject*, TznMethodHelper* C) {
       return VarFromDateTime(EncodeTime(WordArg(C, 0), WordArg(C, 1), WordArg(C, 2), WordArg(C, 3)));
     }},
    {"procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)", &DecodeDateTo},
    {"procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)", &DecodeTimeTo},
    {"function Date: TDateTime", [](TObject*, TznMethodHelper*) { return VarFromDateTime(Date()); }},
    {"function Time: TDateTime", [](TObject*, TznMethodHelper*) { return VarFromDateTime(Time()); }},
    {"function Now: TDateTime", [](TObject*, TznMethodHelper*) { return VarFromDateTime(Now()); }},
    {"function DayOfWeek(aDate: TDateTime): Integer",
     [](TObject*, TznMethodHelper* C) { return Variant(DayOfWeek(FloatArg(C, 0))); }},
    {"function IsLeapYear(Year: Word): Boolean",
     [](TObject*, TznMethodHelper* C) { return Variant(IsLeapYear(WordArg(C, 0))); }},
    {"function DaysInMonth(nYear, nMonth: Integer): Integer", &DaysInMonthOf},
};

const TznMember kString[] = {
    {"function Length(s: Variant): Integer", &LengthOf},
    {"function Copy(s: String; from, count: Integer): String",
     [](TObject*, TznMethodHelper* C) { return Variant(Copy(StrArg(C, 0), IntArg(C, 1), IntArg(C, 2))); }},
    {"function Pos(substr, s: String): Integer",
     [](TObject*, TznMethodHelper* C) { return Variant(Pos(StrArg(C, 0), StrArg(C, 1))); }},
    {"procedure Delete(var s: String; from, count: Integer)", &DeleteFrom},
    {"procedure DeleteStr(var s: String; from, count: Integer)", &DeleteFrom},
    {"procedure Insert(s: String; var s2: String; pos: Integer)", &InsertInto},
    {"function Uppercase(s: String): String",
     [](TObject*, TznMethodHelper* C) { return Variant(AnsiUpperCase(StrArg(C, 0))); }},
    {"function Lowercase(s: String): String",
     [](TObject*, TznMethodHelper* C) { return Variant(AnsiLowerCase(StrArg(C, 0))); }},
    {"function Trim(s: String): String", [](TObject*, TznMethodHelper* C) { return Variant(Trim(StrArg(C, 0))); }},
    {"function NameCase(s: String): String", &NameCaseOf},
    {"function CompareText(s, s1: String): Integer",
     [](TObject*, TznMethodHelper* C) { return Variant(AnsiCompareText(StrArg(C, 0), StrArg(C, 1))); }},
    {"function Chr(i: Integer): Char",
     [](TObject*, TznMethodHelper* C) { return Variant(String(1, static_cast<char>(IntArg(C, 0) & 0xFF))); }},
    {"function Ord(ch: Char): Integer", &OrdOf},
    {"procedure SetLength(var S: Variant; L: Integer)", &SetLengthOf},
};

const TznMember kMath[] = {
    {"function Round(e: Extended): Integer",
     [](TObject*, TznMethodHelper* C) { return Variant(Round(FloatArg(C, 0))); }},
    {"function Trunc(e: Extended): Integer",
     [](TObject*, TznMethodHelper* C) { return Variant(Trunc(FloatArg(C, 0))); }},
    {"function Int(e: Extended): Integer", [](TObject*, TznMethodHelper* C) { return Variant(Int(FloatArg(C, 0))); }},
    {"function Frac(X: Extended): Extended",
     [](TObject*, TznMethodHelper* C) { return Variant(Frac(FloatArg(C, 0))); }},
    {"function Sqrt(e: Extended): Extended",
     [](TObject*, TznMethodHelper* C) { return Variant(std::sqrt(FloatArg(C, 0))); }},
    {"function Abs(e: Extended): Extended",
     [](TObject*, TznMethodHelper* C) { return Variant(std::fabs(FloatArg(C, 0))); }},
    {"function Sin(e: Extended): Extended",
     [](TObject*, TznMethodHelper* C) { return Variant(std::sin(FloatArg(C, 0))); }},
    {"function Cos(e: Extended): Extended",
     [](TObject*, TznMethodHelper* C) { return Variant(std::cos(FloatArg(C, 0))); }},
    {"function ArcTan(X: Extended): Extended",
     [](TObject*, TznMethodHelper* C) { return Variant(std::atan(FloatArg(C, 0))); }},
    {"function Tan(X: Extended): Extended",
     [](TObject*, TznMethodHelper* C) { return Variant(std::sin(FloatArg(C, 0)) / std::cos(FloatArg(C, 0))); }},
    {"function Exp(X: Extended): Extended",
     [](TObject*, TznMethodHelper* C) { return Variant(std::exp(FloatArg(C, 0))); }},
    {"function Ln(X: Extended): Extended",
     [](TObject*, TznMethodHelper* C) { return Variant(std::log(FloatArg(C, 0))); }},
    {"function Pi: Extended", [](TObject*, TznMethodHelper*) { return Variant(M_PI); }},
};

const TznMember kOther[] = {
    {"procedure Inc(var i: Integer; incr: Integer = 1)", [](TObject*, TznMethodHelper* C) { StepBy(C, true); }},
    {"procedure Dec(var i: Integer; decr: Integer = 1)", [](TObject*, TznMethodHelper* C) { StepBy(C, false); }},
    {"procedure RaiseException(Param: String)", [](TObject*, TznMethodHelper* C) { throw Exception(StrArg(C, 0)); }},
    {"procedure ShowMessage(Msg: Variant)", [](TObject*, TznMethodHelper* C) { ShowMessage(StrArg(C, 0)); }},
    {"procedure Randomize", [](TObject*, TznMethodHelper*) { Randomize(); }},
    {"function Random: Extended", [](TObject*, TznMethodHelper*) { return Variant(Random()); }},
    {"function ValidInt(cInt: String): Boolean",
     [](TObject*, TznMethodHelper* C) {
       Integer i;
       return Variant(TryStrToInt(StrArg(C, 0), i));
     }},
    {"function ValidFloat(cFlt: String): Boolean",
     [](TObject*, TznMethodHelper* C) {
       double d;
       return Variant(TryStrToFloat(StrArg(C, 0), d));
     }},
    {"function ValidDate(cDate: String): Boolean",
     [](TObject*, TznMethodHelper* C) {
       TDateTime d;
       return Variant(TryStrToDate(StrArg(C, 0), d));
     }},
    {"function CreateOleObject(ClassName: String): Variant",
     [](TObject*, TznMethodHelper* C) { return CreateOleObject(StrArg(C, 0)); }},
    {"function VarArrayCreate(Bounds: Array; Typ: Integer): Variant", &NewVarArray},
    {"function VarType(V: Variant): Integer",
     [](TObject*, TznMethodHelper* C) { return Variant(static_cast<Integer>(Arg(C, 0).GetVType())); }},
};

struct TCategory {
  const char* Name;
  const TznMember* Functions;
  size_t Count;
};

template <size_t N>
constexpr TCategory Category(const char* Name, const TznMember (&Functions)[N]) {
  return {Name, Functions, N};
}

const TCategory kCategories[] = {
    Category("ctConv", kConv),     Category("ctFormat", kFormat), Category("ctDate", kDate),
    Category("ctString", kString), Category("ctMath", kMath),     Category("ctOther", kOther),
};

const TznMemberTable& SysFunctions() {
  static const TznMemberTable table = [] {
    TznMemberTable t;
    for (const TCategory& category : kCategories)
      for (size_t i = 0; i < category.Count; ++i)
        t.Declared(nullptr, category.Functions[i].Syntax, category.Functions[i].Handler);
    return t;
  }();
  return table;
}

}  // namespace

void DeclareSysFunctions(TznScript* Script) {
  TznScript* s = Script;
  for (const TTypeName& t : kTypes) s->DeclareType(t.Name, t.Code);
  s->DeclareConstant("True", "Boolean", Variant(true));
  s->DeclareConstant("False", "Boolean", Variant(false));
  s->DeclareConstant("nil", "Variant", Variant(0));
  s->DeclareConstant("Null", "Variant", Null());
  s->AddSymbol("__StringHelper", new TznStringHelper("__StringHelper"));
  s->AddSymbol("__ArrayHelper", new TznArrayHelper("__ArrayHelper", 3, true));
  s->DeclareVariable("ExceptionClassName", "String", Variant(String()));
  s->DeclareVariable("ExceptionMessage", "String", Variant(String()));
  for (const TVarTypeName& t : kVarTypes) s->DeclareConstant(t.Name, "Integer", Variant(t.Value));
  TznInvokeMethodEvent invoke = SysFunctions().Invoker();
  for (const TCategory& category : kCategories)
    for (size_t i = 0; i < category.Count; ++i)
      s->DeclareFunction(category.Functions[i].Syntax, category.Name, "", invoke);
}
