#include <cstdint>
#include <map>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassBands.h"
#include "report/qelClassReport.h"
#include "report/qelRes.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_symbols.h"

namespace {

// The script procedure an object's event property names ("" when it has no such property). The
// property of each class is looked up once. The callers name the events by literals: the key is
// the literal's address, and two addresses of one name only look the property up twice.
String ScriptEventName(TObject* obj, const char* event) {
  static std::map<std::pair<std::uintptr_t, std::uintptr_t>, const TPropInfo*> known;
  const auto key =
      std::make_pair(reinterpret_cast<std::uintptr_t>(obj->ClassType()), reinterpret_cast<std::uintptr_t>(event));
  auto found = known.find(key);
  if (found == known.end()) {
    const TPropInfo* prop = GetPropInfo(obj, event);
    found = known.emplace(key, prop && prop->GetPropType()->GetKind() == tkLString ? prop : nullptr).first;
  }
  return found->second ? GetStrProp(obj, found->second) : String();
}

// What the report declares to its script, each with the report as what the call reaches.
const char* const kReportFunctions[] = {
    "function Get(Name: String): Variant",
    "procedure Set(Name: String; Value: Variant)",
    "macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant",
    "macrofunction SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction AVG(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction MIN(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction MAX(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction COUNT(Band: Variant = 0; Flags: Integer = 0): Variant",
};

// A band or flags argument of an aggregate call: an empty text is 0, anything else is evaluated
// where the call runs, so a band's name gives the band.
Variant AggregateArgument(TqelReport* report, TznScript* scope, const Variant& text) {
  const String argument = Trim(VarToStr(text));
  return argument.empty() ? Variant(0) : report->Calc(argument, scope);
}

// The total a footer's SUM, AVG, MIN, MAX or COUNT call shows, as the engine has collected it;
// a call the engine collected nothing for (one made up by a script) shows 0. The expression is
// not evaluated: it names the total.
Variant CallAggregate(TqelReport* report, const String& name, const Variant& params) {
  TqelCustomEngine* engine = report->GetEngine();
  if (!engine) return Variant(0);
  TznScript* scope = report->GetScript()->GetRunningScope();
  if (!scope) scope = report->GetScript();
  const Integer first = name == "COUNT" ? 0 : 1;
  const String expression = first ? VarToStr(params.GetElement({0})) : String();
  const Variant band = AggregateArgument(report, scope, params.GetElement({first}));
  const Integer flags = AggregateArgument(report, scope, params.GetElement({first + 1})).AsInteger();
  TObject* bandObject = TznObjectTable::IsObject(band) ? TznObjectTable::ToObject(band) : nullptr;
  const Variant total = engine->GetAggregateValue(name, expression, dynamic_cast<TqelBand*>(bandObject), flags);
  return VarIsNull(total) ? Variant(0) : total;
}

// A report object is found by its name in the report's script even where a binding module
// declared that name (a memo called "Date"): a design names its objects, and the module's
// function or class stays in reach under any other name. The report's own names, declared
// before its objects, keep their meaning.
void DeclareReportObject(TznScript* script, const String& name, TObject* object) {
  TznCustomVariable* found = script->FindSymbol(name);
  if (found && found->GetOwnerTag() == kModuleOwnerTag)
    script->AddVariable(name, object->ClassName(), TznObjectTable::ToVariant(object));
  else
    script->DeclareObject(name, object);
}

}  // namespace

const String& TqelReportComponent::GetPrintEvent(bool After) {
  printEvent_ = ScriptEventName(this, After ? "OnAfterPrint" : "OnBeforePrint");
  return printEvent_;
}

bool TqelReport::PrepareScript() {
  expressionCache_->Clear();
  expressionCache_->SetScriptLanguage(scriptLanguage_);
  if (engine_) engine_->GetNotifyList()->Clear();
  const auto tag = reinterpret_cast<NativeInt>(this);
  script_->ClearOwnedSymbols(tag);
  valueVariable_ = nullptr;
  // Everything declared and compiled from here on is the report's, cleared by the next preparation.
  script_->SetOwnerTag(tag);
  script_->SetMainProgram(true);
  auto untag = Finally([this] { script_->SetOwnerTag(0); });
  // A name declared first keeps its meaning: the report's own names go before its objects, so
  // that an object called "Report", "Engine", "Outline" or "Value" cannot hide them.
  script_->DeclareObject("Report", this);
  script_->DeclareObject("Engine", engine_.get());
  script_->DeclareObject("Outline", previewPages_ ? previewPages_->GetOutline() : nullptr);
  script_->DeclareVariable("Value", "Variant", Null());
  for (TqelComponent* object : GetAllObjects()) {
    object->SetDesigning(false);
    object->PrepareForRun();
    if (!object->GetName().empty()) DeclareReportObject(script_.get(), object->GetName(), object);
  }
  for (const char* function : kReportFunctions)
    script_->DeclareFunctionWithArgs(
        function, "", "", [this](TObject*, TClass, const String& Name, Variant& Params) -> Variant {
          if (Name == "GET") return ScriptGet(VarToStr(Params.GetElement({0})));
          if (Name == "SET") {
            variables_->SetVariable(VarToStr(Params.GetElement({0})), Params.GetElement({1}));
            return Null();
          }
          if (Name == "IIF") return ScriptIIF(Params);
          return CallAggregate(this, Name, Params);
        });
  valueVariable_ = script_->FindSymbol("Value");
  script_->SetLines(scriptText_.get());
  script_->SetSyntaxType(scriptLanguage_);
  if (script_->CompileProgram()) return true;
  errors_->Add(Format(Resources()->GetText("clScrError"), {script_->GetErrorPos(), script_->GetErrorMsg()}));
  return false;
}

void TqelReport::DoNotifyEvent(TObject* Obj, const String& ProcName, bool RunAlways) {
  if (ProcName.empty() || !(RunAlways || (engine_ && engine_->IsRunning()))) return;
  Variant result;
  script_->CallProcedure(ProcName, VarArrayOf({TznObjectTable::ToVariant(Obj)}), result);
}

void TqelReport::DoParamEvent(const String& ProcName, Variant& Params, bool RunAlways) {
  if (ProcName.empty() || !(RunAlways || (engine_ && engine_->IsRunning()))) return;
  Variant result;
  script_->CallProcedureByRef(ProcName, Params, result);
}

void TqelReport::DoBeforePrint(TqelReportComponent* Obj) {
  if (onBeforePrint_) onBeforePrint_(Obj);
  DoNotifyEvent(Obj, Obj->GetPrintEvent(false));
}

void TqelReport::DoAfterPrint(TqelReportComponent* Obj) {
  if (onAfterPrint_) onAfterPrint_(Obj);
  DoNotifyEvent(Obj, Obj->GetPrintEvent(true));
}

void TqelReport::DoPreviewClick(TqelReportComponent* View, TMouseButton Button, TShiftState Shift, bool& Modified) {
  Variant params = VarArrayOf({TznObjectTable::ToVariant(View), Variant(static_cast<Integer>(Button)),
                               Variant(static_cast<Integer>(Shift.Bits() & 0xFF)), Variant(Modified)});
  DoParamEvent(ScriptEventName(View, "OnPreviewClick"), params, true);
  Modified = params.GetElement({3}).AsBoolean();
  if (onClickObject_) onClickObject_(View, Button, Shift, Modified);
}

void TqelReport::SetScriptValue(const Variant& Value) {
  if (valueVariable_) valueVariable_->SetValue(Value);
}
