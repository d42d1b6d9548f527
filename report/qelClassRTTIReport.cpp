// The report's binding module: the report itself, and the engine and outline through which a
// script takes part in a build.
#include <cmath>

#include "report/qelClassBands.h"
#include "report/qelClassVariables.h"
#include "report/qelClassReport.h"
#include "report/qelClassRTTIInternal.h"
#include "report/qelPreviewPages.h"
#include "script/zn_rttiargs.h"

namespace qelClassRTTI {

using namespace zn_rtti;

namespace {

TqelReport* Report(TObject* Instance) { return As<TqelReport>(Instance); }

const TznMember kReportMethods[] = {
    {"function Calc(const Expr: String): Variant",
     [](TObject* I, TznMethodHelper* C) { return Report(I)->Calc(StrArg(C, 0)); }},
    {"function GetDataset(const Alias: String): TqelDataset",
     [](TObject* I, TznMethodHelper* C) { return Obj(Report(I)->GetDataset(StrArg(C, 0))); }},
    {"function LoadFromFile(const FileName: String): Boolean",
     [](TObject* I, TznMethodHelper* C) { return Variant(Report(I)->LoadFromFile(StrArg(C, 0))); }},
    {"procedure SaveToFile(const FileName: String)",
     [](TObject* I, TznMethodHelper* C) { Report(I)->SaveToFile(StrArg(C, 0)); }},
    {"procedure ShowReport", [](TObject* I, TznMethodHelper*) { Report(I)->ShowReport(true); }},
};

const TProperty kReportProperties[] = {
    {"Terminated", "Boolean", [](TObject* I) { return Variant(Report(I)->IsTerminated()); },
     [](TObject* I, const Variant& V) { Report(I)->SetTerminated(V.AsBoolean()); }},
    {"Variables", "TqelVariables", [](TObject* I) { return Obj(Report(I)->GetVariables()); }},
};

TqelCustomEngine* Engine(TObject* Instance) { return As<TqelCustomEngine>(Instance); }

// The prepared pages the engine writes into: they keep the anchors.
TqelPreviewPages* AnchorPages(TObject* Instance) {
  auto* pages = dynamic_cast<TqelPreviewPages*>(Engine(Instance)->GetPreviewPages());
  if (!pages) throw EznScriptError("The engine writes into no prepared pages that keep anchors");
  return pages;
}

const TznMember kCustomEngineMethods[] = {
    {"procedure AddAnchor(const Text: String)",
     [](TObject* I, TznMethodHelper* C) { AnchorPages(I)->AddAnchor(StrArg(C, 0)); }},
    {"procedure NewPage", [](TObject* I, TznMethodHelper*) { Engine(I)->NewPage(); }},
    {"procedure NewColumn", [](TObject* I, TznMethodHelper*) { Engine(I)->NewColumn(); }},
    {"procedure ShowBand(Band: TqelBand)",
     [](TObject* I, TznMethodHelper* C) { Engine(I)->ShowBand(NeedArg<TqelBand>(C, 0, "TqelBand")); }},
    {"procedure StopReport", [](TObject* I, TznMethodHelper*) { Engine(I)->StopReport(); }},
    {"function FreeSpace: Extended", [](TObject* I, TznMethodHelper*) { return Variant(Engine(I)->FreeSpace()); }},
    {"function GetAnchorPage(const Text: String): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(AnchorPages(I)->GetAnchorPage(StrArg(C, 0))); }},
};

TqelCustomOutline* Outline(TObject* Instance) { return As<TqelCustomOutline>(Instance); }

// An item at the engine's current vertical position; at the top when no engine is building.
void AddOutlineItem(TObject* Instance, TznMethodHelper* Caller) {
  TqelCustomEngine* engine = Outline(Instance)->GetEngine();
  const double top = engine ? engine->GetCurY() : 0;
  Outline(Instance)->AddItem(StrArg(Caller, 0), static_cast<Integer>(std::nearbyint(top)));
}

const TznMember kCustomOutlineMethods[] = {
    {"procedure AddItem(const Text: String)", &AddOutlineItem},
    {"procedure LevelRoot", [](TObject* I, TznMethodHelper*) { Outline(I)->LevelRoot(); }},
    {"procedure LevelUp", [](TObject* I, TznMethodHelper*) { Outline(I)->LevelUp(); }},
};

}  // namespace

const TMembers kReportMembers{kReportMethods, kReportProperties};
const TMembers kCustomEngineMembers{kCustomEngineMethods};
const TMembers kCustomOutlineMembers{kCustomOutlineMethods};

}  // namespace qelClassRTTI
