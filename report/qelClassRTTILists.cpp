// The report's binding module: the wide string lists of text objects, and report variables (a
// report's, the process's, and arrays a script makes).
#include "platform/rtl/Streams.h"
#include "report/qelClassComponents.h"
#include "report/qelClassVariables.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassReport.h"
#include "report/qelClassRTTIInternal.h"
#include "report/qelWideStrings.h"
#include "script/zn_rttiargs.h"

namespace qelClassRTTI {

using namespace zn_rtti;

namespace {

TWideStrings* WideList(TObject* Instance) { return As<TWideStrings>(Instance); }
WideString WideArg(TznMethodHelper* Caller, Integer Index) { return VarToWideStr(Arg(Caller, Index)); }
TStream* WideListStreamArg(TznMethodHelper* Caller) { return NeedArg<TStream>(Caller, 0, "TStream"); }

const TznMember kWideStringsMethods[] = {
    {"function Add(const S: string): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(WideList(I)->Add(WideArg(C, 0))); }},
    {"function AddObject(const S: string; AObject: TObject): Integer",
     [](TObject* I, TznMethodHelper* C) {
       return Variant(WideList(I)->AddObject(WideArg(C, 0), ObjArg<TObject>(C, 1, "TObject")));
     }},
    {"procedure Clear", [](TObject* I, TznMethodHelper*) { WideList(I)->Clear(); }},
    {"procedure Delete(Index: Integer)", [](TObject* I, TznMethodHelper* C) { WideList(I)->Delete(IntArg(C, 0)); }},
    {"function IndexOf(const S: string): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(WideList(I)->IndexOf(WideArg(C, 0))); }},
    {"procedure Insert(Index: Integer; const S: string)",
     [](TObject* I, TznMethodHelper* C) { WideList(I)->Insert(IntArg(C, 0), WideArg(C, 1)); }},
    {"procedure LoadFromFile(const FileName: string)",
     [](TObject* I, TznMethodHelper* C) { WideList(I)->LoadFromFile(StrArg(C, 0)); }},
    {"procedure LoadFromStream(Stream: TStream)",
     [](TObject* I, TznMethodHelper* C) { WideList(I)->LoadFromStream(WideListStreamArg(C)); }},
    {"procedure SaveToFile(const FileName: string)",
     [](TObject* I, TznMethodHelper* C) { WideList(I)->SaveToFile(StrArg(C, 0)); }},
    {"procedure SaveToStream(Stream: TStream)",
     [](TObject* I, TznMethodHelper* C) { WideList(I)->SaveToStream(WideListStreamArg(C)); }},
};

const TProperty kWideStringsProperties[] = {
    {"Count", "Integer", [](TObject* I) { return Variant(WideList(I)->GetCount()); }},
    {"Text", "string", [](TObject* I) { return Variant(WideList(I)->GetText()); },
     [](TObject* I, const Variant& V) { WideList(I)->SetText(VarToWideStr(V)); }},
};

const TIndexedProperty kWideStringsIndexed[] = {
    {"Objects", "Integer", "TObject",
     [](TObject* I, TznMethodHelper* C) { return Obj(WideList(I)->GetObject(IntArg(C, 0))); },
     [](TObject* I, TznMethodHelper* C) { WideList(I)->SetObject(IntArg(C, 0), ObjArg<TObject>(C, 1, "TObject")); }},
    {"Strings", "Integer", "string",
     [](TObject* I, TznMethodHelper* C) { return Variant(WideList(I)->GetString(IntArg(C, 0))); },
     [](TObject* I, TznMethodHelper* C) { WideList(I)->SetString(IntArg(C, 0), WideArg(C, 1)); }, true},
};

const TznMember kVariablesMethods[] = {
    {"constructor Create", [](TObject*, TznMethodHelper*) { return Obj(new TqelVariables()); }},
};

const TIndexedProperty kVariablesIndexed[] = {
    {"Variables", "String", "Variant",
     [](TObject* I, TznMethodHelper* C) { return As<TqelVariables>(I)->GetVariable(StrArg(C, 0)); },
     [](TObject* I, TznMethodHelper* C) { As<TqelVariables>(I)->SetVariable(StrArg(C, 0), Arg(C, 1)); }, true},
};

const TznMember kArrayMethods[] = {
    {"constructor Create", [](TObject*, TznMethodHelper*) { return Obj(new TqelArray()); }},
};

const TIndexedProperty kArrayIndexed[] = {
    {"Variables", "Variant", "Variant",
     [](TObject* I, TznMethodHelper* C) { return As<TqelArray>(I)->GetVariable(Arg(C, 0)); },
     [](TObject* I, TznMethodHelper* C) { As<TqelArray>(I)->SetVariable(Arg(C, 0), Arg(C, 1)); }, true},
};

}  // namespace

const TMembers kWideStringsMembers{kWideStringsMethods, kWideStringsProperties, kWideStringsIndexed};
const TMembers kVariablesMembers{kVariablesMethods, {}, kVariablesIndexed};
const TMembers kArrayMembers{kArrayMethods, {}, kArrayIndexed};

}  // namespace qelClassRTTI
