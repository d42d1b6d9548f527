#include "script/zn_sysfunctions.h"

#include <cmath>

#include "platform/ole/ComObj.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Mask.h"
#include "script/zn_iinterpreter.h"

namespace {

struct TTypeName {
  const char* Name;
  Byte Code;
};

constexpr TTypeName kTypes[] = {
    {"Byte", ztInteger},     {"Word", ztInteger},   {"Integer", ztInteger}, {"Longint", ztInteger},
    {"Cardinal", ztInteger}, {"TColor", ztInteger}, {"Boolean", ztBoolean}, {"Real", ztFloat},
    {"Single", ztFloat},     {"Double", ztFloat},   {"Extended", ztFloat},  {"Currency", ztFloat},
    {"TDate", ztFloat},      {"TTime", ztFloat},    {"TDateTime", ztFloat}, {"Char", ztChar},
    {"String", ztString},    {"Variant", ztVariant}, {"Pointer", ztVariant}, {"Array", ztArray},
    {"Constructor", ztConstructor},
};

struct TVarTypeName {
  const char* Name;
  Integer Value;
};

constexpr TVarTypeName kVarTypes[] = {
    {"varEmpty", 0},     {"varNull", 1},       {"varSmallint", 2},  {"varInteger", 3},
    {"varSingle", 4},    {"varDouble", 5},     {"varCurrency", 6},  {"varDate", 7},
    {"varOleStr", 8},    {"varDispatch", 9},   {"varError", 10},    {"varBoolean", 11},
    {"varVariant", 12},  {"varUnknown", 13},   {"varShortInt", 16}, {"varByte", 17},
    {"varWord", 18},     {"varLongWord", 19},  {"varInt64", 20},    {"varStrArg", 72},
    {"varString", 256},  {"varAny", 257},      {"varTypeMask", 4095}, {"varArray", 8192},
    {"varByRef", 16384},
};

const char* const kConv[] = {
    "function IntToStr(i: Integer): String",
    "function FloatToStr(e: Extended): String",
    "function DateToStr(e: Extended): String",
    "function TimeToStr(e: Extended): String",
    "function DateTimeToStr(e: Extended): String",
    "function VarToStr(v: Variant): String",
    "function StrToInt(s: String): Integer",
    "function StrToInt64(s: String): Integer",
    "function StrToFloat(s: String): Extended",
    "function StrToDate(s: String): Extended",
    "function StrToTime(s: String): Extended",
    "function StrToDateTime(s: String): Extended",
};

const char* const kFormat[] = {
    "function Format(Fmt: String; Args: array): String",
    "function FormatFloat(Fmt: String; Value: Extended): String",
    "function FormatDateTime(Fmt: String; DateTime: TDateTime): String",
    "function FormatMaskText(EditMask: string; Value: string): string",
};

const char* const kDate[] = {
    "function EncodeDate(Year, Month, Day: Word): TDateTime",
    "function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime",
    "procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)",
    "procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)",
    "function Date: TDateTime",
    "function Time: TDateTime",
    "function Now: TDateTime",
    "function DayOfWeek(aDate: TDateTime): Integer",
    "function IsLeapYear(Year: Word): Boolean",
    "function DaysInMonth(nYear, nMonth: Integer): Integer",
};

const char* const kString[] = {
    "function Length(s: Variant): Integer",
    "function Copy(s: String; from, count: Integer): String",
    "function Pos(substr, s: String): Integer",
    "procedure Delete(var s: String; from, count: Integer)",
    "procedure DeleteStr(var s: String; from, count: Integer)",
    "procedure Insert(s: String; var s2: String; pos: Integer)",
    "function Uppercase(s: String): String",
    "function Lowercase(s: String): String",
    "function Trim(s: String): String",
    "function NameCase(s: String): String",
    "function CompareText(s, s1: String): Integer",
    "function Chr(i: Integer): Char",
    "function Ord(ch: Char): Integer",
    "procedure SetLength(var S: Variant; L: Integer)",
};

const char* const kMath[] = {
    "function Round(e: Extended): Integer",
    "function Trunc(e: Extended): Integer",
    "function Int(e: Extended): Integer",
    "function Frac(X: Extended): Extended",
    "function Sqrt(e: Extended): Extended",
    "function Abs(e: Extended): Extended",
    "function Sin(e: Extended): Extended",
    "function Cos(e: Extended): Extended",
    "function ArcTan(X: Extended): Extended",
    "function Tan(X: Extended): Extended",
    "function Exp(X: Extended): Extended",
    "function Ln(X: Extended): Extended",
    "function Pi: Extended",
};

const char* const kOther[] = {
    "procedure Inc(var i: Integer; incr: Integer = 1)",
    "procedure Dec(var i: Integer; decr: Integer = 1)",
    "procedure RaiseException(Param: String)",
    "procedure ShowMessage(Msg: Variant)",
    "procedure Randomize",
    "function Random: Extended",
    "function ValidInt(cInt: String): Boolean",
    "function ValidFloat(cFlt: String): Boolean",
    "function ValidDate(cDate: String): Boolean",
    "function CreateOleObject(ClassName: String): Variant",
    "function VarArrayCreate(Bounds: Array; Typ: Integer): Variant",
    "function VarType(V: Variant): Integer",
};

template <size_t N>
void DeclareGroup(TznScript* Script, const char* const (&Syntaxes)[N], const char* Category,
                  TznInvokeMethodEvent Callback) {
  for (const char* syntax : Syntaxes) Script->DeclareFunction(syntax, Category, "", Callback);
}

Variant Arg(TznMethodHelper* Caller, Integer Index) { return Caller->GetParamValue(Index); }
String StrArg(TznMethodHelper* Caller, Integer Index) { return VarToStr(Arg(Caller, Index)); }
double FloatArg(TznMethodHelper* Caller, Integer Index) { return Arg(Caller, Index).AsDouble(); }
Integer IntArg(TznMethodHelper* Caller, Integer Index) { return Arg(Caller, Index).AsInteger(); }

Word WordArg(TznMethodHelper* Caller, Integer Index) {
  Integer v = IntArg(Caller, Index);
  if (v < 0 || v > 65535) throw EznScriptError(IntToStr(v) + " is not a Word value");
  return static_cast<Word>(v);
}

[[noreturn]] void Unknown(const String& Name) {
  throw EznScriptError("Unknown function " + Name);
}

}  // namespace

TznSysFunctions::TznSysFunctions(TznScript* AScript) : TznRTTIModule(AScript) {
  TznScript* s = AScript;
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
  DeclareGroup(s, kConv, "ctConv", &CallConv);
  DeclareGroup(s, kFormat, "ctFormat", &CallFormat);
  DeclareGroup(s, kDate, "ctDate", &CallDate);
  DeclareGroup(s, kString, "ctString", &CallString);
  DeclareGroup(s, kMath, "ctMath", &CallMath);
  DeclareGroup(s, kOther, "ctOther", &CallOther);
}

Variant TznSysFunctions::CallConv(TObject*, TClass, const String& Name, TznMethodHelper* Caller) {
  if (Name == "INTTOSTR") return Variant(IntToStr(Arg(Caller, 0).AsInt64()));
  if (Name == "FLOATTOSTR") return Variant(FloatToStr(FloatArg(Caller, 0)));
  if (Name == "DATETOSTR") return Variant(DateToStr(FloatArg(Caller, 0)));
  if (Name == "TIMETOSTR") return Variant(TimeToStr(FloatArg(Caller, 0)));
  if (Name == "DATETIMETOSTR") return Variant(DateTimeToStr(FloatArg(Caller, 0)));
  if (Name == "STRTOINT") return Variant(StrToInt(StrArg(Caller, 0)));
  if (Name == "STRTOINT64") return Variant(StrToInt64(StrArg(Caller, 0)));
  if (Name == "STRTOFLOAT") return Variant(StrToFloat(StrArg(Caller, 0)));
  if (Name == "STRTODATE") return VarFromDateTime(StrToDate(StrArg(Caller, 0)));
  if (Name == "STRTOTIME") return VarFromDateTime(StrToTime(StrArg(Caller, 0)));
  if (Name == "STRTODATETIME") return VarFromDateTime(StrToDateTime(StrArg(Caller, 0)));
  if (Name == "VARTOSTR") return CallOther(nullptr, nullptr, Name, Caller);
  Unknown(Name);
}

Variant TznSysFunctions::CallFormat(TObject*, TClass, const String& Name, TznMethodHelper* Caller) {
  if (Name == "FORMAT") {
    // A format written in a script goes through the validating formatter: a bad directive or a
    // wrong argument is an error of the script, and string arguments are passed whole.
    TznVarRecs args(Arg(Caller, 1));
    return Variant(Format(StrArg(Caller, 0), args.GetArgs(), FormatSettings));
  }
  if (Name == "FORMATFLOAT") return Variant(FormatFloat(StrArg(Caller, 0), FloatArg(Caller, 1)));
  if (Name == "FORMATDATETIME") return Variant(FormatDateTime(StrArg(Caller, 0), FloatArg(Caller, 1)));
  if (Name == "FORMATMASKTEXT") return Variant(FormatMaskText(StrArg(Caller, 0), StrArg(Caller, 1)));
  Unknown(Name);
}

Variant TznSysFunctions::CallDate(TObject*, TClass, const String& Name, TznMethodHelper* Caller) {
  if (Name == "ENCODEDATE")
    return VarFromDateTime(EncodeDate(WordArg(Caller, 0), WordArg(Caller, 1), WordArg(Caller, 2)));
  if (Name == "ENCODETIME")
    return VarFromDateTime(
        EncodeTime(WordArg(Caller, 0), WordArg(Caller, 1), WordArg(Caller, 2), WordArg(Caller, 3)));
  if (Name == "DECODEDATE") {
    Word y, m, d;
    DecodeDate(FloatArg(Caller, 0), y, m, d);
    Caller->SetParamValue(1, Variant(y));
    Caller->SetParamValue(2, Variant(m));
    Caller->SetParamValue(3, Variant(d));
    return Variant(0);
  }
  if (Name == "DECODETIME") {
    Word h, m, s, ms;
    DecodeTime(FloatArg(Caller, 0), h, m, s, ms);
    Caller->SetParamValue(1, Variant(h));
    Caller->SetParamValue(2, Variant(m));
    Caller->SetParamValue(3, Variant(s));
    Caller->SetParamValue(4, Variant(ms));
    return Variant(0);
  }
  if (Name == "DATE") return VarFromDateTime(Date());
  if (Name == "TIME") return VarFromDateTime(Time());
  if (Name == "NOW") return VarFromDateTime(Now());
  if (Name == "DAYOFWEEK") return Variant(DayOfWeek(FloatArg(Caller, 0)));
  if (Name == "ISLEAPYEAR") return Variant(IsLeapYear(WordArg(Caller, 0)));
  if (Name == "DAYSINMONTH") {
    Integer year = IntArg(Caller, 0), month = IntArg(Caller, 1);
    if (month < 1 || month > 12) throw EznScriptError("Month " + IntToStr(month) + " outside 1..12");
    static constexpr Integer kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = month == 2 && year >= 0 && year <= 65535 && IsLeapYear(static_cast<Word>(year));
    return Variant(kDays[month - 1] + (leap ? 1 : 0));
  }
  Unknown(Name);
}

Variant TznSysFunctions::CallString(TObject*, TClass, const String& Name, TznMethodHelper* Caller) {
  if (Name == "LENGTH") {
    Variant v = Arg(Caller, 0);
    if (VarIsArray(v)) return Variant(VarArrayHighBound(v, 1) - VarArrayLowBound(v, 1) + 1);
    return Variant(static_cast<Integer>(VarToStr(v).size()));
  }
  if (Name == "COPY") return Variant(Copy(StrArg(Caller, 0), IntArg(Caller, 1), IntArg(Caller, 2)));
  if (Name == "POS") return Variant(Pos(StrArg(Caller, 0), StrArg(Caller, 1)));
  if (Name == "DELETE" || Name == "DELETESTR") {
    String s = StrArg(Caller, 0);
    Delete(s, IntArg(Caller, 1), IntArg(Caller, 2));
    Caller->SetParamValue(0, Variant(s));
    return Variant(0);
  }
  if (Name == "INSERT") {
    String s2 = StrArg(Caller, 1);
    Insert(StrArg(Caller, 0), s2, IntArg(Caller, 2));
    Caller->SetParamValue(1, Variant(s2));
    return Variant(0);
  }
  if (Name == "UPPERCASE") return Variant(AnsiUpperCase(StrArg(Caller, 0)));
  if (Name == "LOWERCASE") return Variant(AnsiLowerCase(StrArg(Caller, 0)));
  if (Name == "TRIM") return Variant(Trim(StrArg(Caller, 0)));
  if (Name == "NAMECASE") {
    String s = AnsiLowerCase(StrArg(Caller, 0));
    for (size_t i = 0; i < s.size(); ++i)
      if (i == 0 || s[i - 1] == ' ') s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    return Variant(s);
  }
  if (Name == "COMPARETEXT") return Variant(AnsiCompareText(StrArg(Caller, 0), StrArg(Caller, 1)));
  if (Name == "CHR") return Variant(String(1, static_cast<char>(IntArg(Caller, 0) & 0xFF)));
  if (Name == "ORD") {
    String s = StrArg(Caller, 0);
    if (s.empty()) throw EznScriptError("Ord of an empty string");
    return Variant(static_cast<Integer>(static_cast<unsigned char>(s[0])));
  }
  if (Name == "SETLENGTH") {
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
    return Variant(0);
  }
  Unknown(Name);
}

Variant TznSysFunctions::CallMath(TObject*, TClass, const String& Name, TznMethodHelper* Caller) {
  if (Name == "PI") return Variant(M_PI);
  double x = FloatArg(Caller, 0);
  if (Name == "ROUND") return Variant(Round(x));
  if (Name == "TRUNC") return Variant(Trunc(x));
  if (Name == "INT") return Variant(Int(x));
  if (Name == "FRAC") return Variant(Frac(x));
  if (Name == "SQRT") return Variant(std::sqrt(x));
  if (Name == "ABS") return Variant(std::fabs(x));
  if (Name == "SIN") return Variant(std::sin(x));
  if (Name == "COS") return Variant(std::cos(x));
  if (Name == "ARCTAN") return Variant(std::atan(x));
  if (Name == "TAN") return Variant(std::sin(x) / std::cos(x));
  if (Name == "EXP") return Variant(std::exp(x));
  if (Name == "LN") return Variant(std::log(x));
  Unknown(Name);
}

Variant TznSysFunctions::CallOther(TObject*, TClass, const String& Name, TznMethodHelper* Caller) {
  if (Name == "INC" || Name == "DEC") {
    Variant v = Arg(Caller, 0), by = Arg(Caller, 1);
    Caller->SetParamValue(0, Name == "INC" ? VarAdd(v, by) : VarSub(v, by));
    return Variant(0);
  }
  if (Name == "RAISEEXCEPTION") throw Exception(StrArg(Caller, 0));
  if (Name == "SHOWMESSAGE") {
    ShowMessage(StrArg(Caller, 0));
    return Variant(0);
  }
  if (Name == "RANDOMIZE") {
    Randomize();
    return Variant(0);
  }
  if (Name == "RANDOM") return Variant(Random());
  if (Name == "VALIDINT") {
    Integer i;
    return Variant(TryStrToInt(StrArg(Caller, 0), i));
  }
  if (Name == "VALIDFLOAT") {
    double d;
    return Variant(TryStrToFloat(StrArg(Caller, 0), d));
  }
  if (Name == "VALIDDATE") {
    TDateTime d;
    return Variant(TryStrToDate(StrArg(Caller, 0), d));
  }
  if (Name == "CREATEOLEOBJECT") return CreateOleObject(StrArg(Caller, 0));
  if (Name == "VARARRAYCREATE") {
    Variant bounds = Arg(Caller, 0);
    if (!VarIsArray(bounds)) throw EznScriptError("VarArrayCreate needs an array of bounds");
    std::vector<Integer> b;
    for (Integer i = VarArrayLowBound(bounds, 1); i <= VarArrayHighBound(bounds, 1); ++i)
      b.push_back(bounds.GetElement({i}).AsInteger());
    return VarArrayCreate(b, static_cast<TVarType>(IntArg(Caller, 1)));
  }
  if (Name == "VARTYPE") return Variant(static_cast<Integer>(Arg(Caller, 0).GetVType()));
  if (Name == "VARTOSTR") return Variant(VarToStr(Arg(Caller, 0)));
  Unknown(Name);
}
