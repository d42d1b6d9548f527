#include <atomic>

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassReport.h"
#include "report/qelClassInternal.h"
#include "report/qelRes.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_statements.h"
#include "script/zn_symbols.h"

VCL_IMPLEMENT_CLASS(TqelExpressionCache)

namespace {

// How deep report variables holding expressions may name one another: a variable that names
// itself, directly or through others, stops here instead of exhausting the stack.
constexpr Integer kMaxVariableDepth = 64;

// How many names a report keeps the lookups of before it starts them afresh.
constexpr size_t kMaxNameLookups = 4096;

// The one function an expression becomes, in the language of the report script.
bool ExpressionSource(const String& language, const String& name, const String& expression, String& source) {
  if (SameText(language, "PascalScript"))
    source = "function " + name + ": Variant; begin Result := " + expression + " end; begin end.";
  else if (SameText(language, "C++Script"))
    source = "Variant " + name + "() { return " + expression + "; } {}";
  else if (SameText(language, "BasicScript"))
    source = "function " + name + "\r\nreturn " + expression + "\r\nend function";
  else if (SameText(language, "JScript"))
    source = "function " + name + "() { return " + expression + "; }";
  else
    return false;
  return true;
}

const char* const kAggregates[] = {"SUM", "MIN", "MAX", "AVG", "COUNT"};

bool IsAggregateCall(const String& name) {
  const size_t open = name.find('(');
  if (open == String::npos) return false;
  const String function = UpperCase(Trim(name.substr(0, open)));
  for (const char* aggregate : kAggregates)
    if (function == aggregate) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TqelExpressionCache

TqelExpressionCache::TqelExpressionCache(TznScript* AMainScript)
    : expressions_(std::make_unique<TStringList>()),
      cacheScript_(std::make_unique<TznScript>(nullptr)),
      mainScript_(AMainScript) {
  expressions_->SetSorted(true);
  expressions_->SetCaseSensitive(false);
  cacheScript_->SetExtendedCharset(true);
}

TqelExpressionCache::~TqelExpressionCache() = default;

void TqelExpressionCache::Clear() {
  expressions_->Clear();
  cacheScript_->ClearProgram();
}

bool TqelExpressionCache::Compile(const String& Expression, const String& Name, String& ErrorText) {
  cacheScript_->SetSyntaxType(scriptLanguage_);
  String source;
  if (ExpressionSource(scriptLanguage_, Name, Expression, source)) cacheScript_->GetLines()->SetText(source);
  // Everything this compilation declares carries a tag of its own, so that a text that brings
  // more than its one function (an expression holding "end;" or an open comment) is taken out
  // again whole: the source is the operator's, the program around it is ours. The tags start
  // past the one that marks what the script's modules declare, which clearing keeps.
  const NativeInt tag = kModuleOwnerTag + 1 + expressions_->GetCount();
  const Integer before = cacheScript_->GetSymbolCount();
  cacheScript_->SetOwnerTag(tag);
  bool compiled;
  {
    auto untag = Finally([this] { cacheScript_->SetOwnerTag(0); });
    compiled = cacheScript_->CompileProgram();
  }
  const bool single = compiled && cacheScript_->GetSymbolCount() == before + 1 &&
                      cacheScript_->GetMainStatement()->GetCount() == 0 &&
                      dynamic_cast<TznProcVariable*>(cacheScript_->FindLocalSymbol(Name));
  if (single) return true;
  const String message = compiled ? "it is more than one expression" : cacheScript_->GetErrorMsg();
  cacheScript_->ClearOwnedSymbols(tag);
  ErrorText = Resources()->GetText("clExprError") + " '" + Expression + "': " + message;
  return false;
}

Variant TqelExpressionCache::Calc(const String& Expression, TznScript* Scope, String& ErrorText) {
  ErrorText.clear();
  cacheScript_->SetParent(Scope);
  TznCustomVariable* function;
  Integer index;
  if (expressions_->Find(Expression, index)) {
    function = static_cast<TznCustomVariable*>(expressions_->GetObject(index));
  } else {
    const String name = "qe3f" + IntToStr(expressions_->GetCount());
    if (!Compile(Expression, name, ErrorText)) return Null();
    function = cacheScript_->FindLocalSymbol(name);
    expressions_->AddObject(Expression, function);
  }
  // Running the function must not replace the main script's record of the procedure that runs,
  // which IIF and the aggregates read.
  const bool wasMain = mainScript_->IsMainProgram();
  mainScript_->SetMainProgram(false);
  auto restore = Finally([this, wasMain] { mainScript_->SetMainProgram(wasMain); });
  try {
    return function->GetValue();
  } catch (const EqelExpressionError&) {
    throw;
  } catch (const Exception& e) {
    ErrorText = e.GetMessage();
    return Null();
  }
}

// ---------------------------------------------------------------------------------------------
// TqelReport: values of names and expressions

Variant TqelReport::Calc(const String& Expression, TznScript* Scope, TNameHint* Hint) {
  if (!Scope) Scope = script_.get();
  Variant value;
  if (DoGetValue(Expression, value, Hint)) return value;
  String error;
  value = expressionCache_->Calc(Expression, Scope, error);
  if (error.empty()) return value;
  RaiseExpressionError(error);
}

void TqelReport::RaiseExpressionError(const String& Error) {
  const String message = currentObjectName_.empty() ? Error : currentObjectName_ + ": " + Error;
  errors_->Add(message);
  throw EqelExpressionError(message);
}

bool TqelReport::DoGetValue(const String& Name, Variant& Value, TNameHint* Hint) {
  Value = Null();
  const TqelNameLookup& lookup = LookUpName(Name, Hint);
  const Integer systemVariable = lookup.SystemVariable;
  if (FindFieldValue(lookup, Value) || FindSystemVariable(systemVariable, Value)) return true;
  if (onGetValue_) {
    Variant given;
    onGetValue_(Name, given);
    if (!VarIsEmpty(given)) {
      Value = given;
      return true;
    }
  }
  if (FindVariable(Name, Value)) return true;
  if (qelGlobalVariables()->IndexOf(Name) >= 0) {
    Value = qelGlobalVariables()->GetVariable(Name);
    return true;
  }
  if (TznCustomVariable* symbol = script_->FindLocalSymbol(Name)) {
    Value = symbol->GetValue();
    return true;
  }
  return false;
}

bool TqelReport::IsPlainName(const String& Name, TNameHint* Hint) {
  const TqelNameLookup& lookup = LookUpName(Name, Hint);
  return lookup.DataSet || lookup.SystemVariable >= 0;
}

uint64_t TqelReport::GetNamesGeneration() { return nameLookups_->GetGeneration(); }

TqelNameLookups::TqelNameLookups() { Clear(); }

const TqelNameLookup* TqelNameLookups::Find(const String& Name) {
  Refresh();
  auto found = lookups_.find(Name);
  return found == lookups_.end() ? nullptr : &found->second;
}

const TqelNameLookup& TqelNameLookups::Add(const String& Name, TqelNameLookup Lookup) {
  Refresh();
  // Names a script makes up as it runs must not grow the lookups without end.
  if (lookups_.size() >= kMaxNameLookups) Clear();
  return lookups_.insert_or_assign(Name, std::move(Lookup)).first->second;
}

void TqelNameLookups::Clear() {
  static std::atomic<uint64_t> generations{0};
  lookups_.clear();
  generation_ = generations.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t TqelNameLookups::GetGeneration() {
  Refresh();
  return generation_;
}

void TqelNameLookups::Refresh() {
  const uint64_t version = qelDataSetNamesVersion();
  if (version_ == version) return;
  Clear();
  version_ = version;
}

const TqelNameLookup& TqelReport::LookUpName(const String& Name, TNameHint* Hint) {
  if (Hint && Hint->Lookup && Hint->Generation == nameLookups_->GetGeneration()) return *Hint->Lookup;
  const TqelNameLookup* lookup = nameLookups_->Find(Name);
  if (!lookup) lookup = &nameLookups_->Add(Name, ResolveName(Name));
  if (Hint) *Hint = {lookup, nameLookups_->GetGeneration()};
  return *lookup;
}

TqelNameLookup TqelReport::ResolveName(const String& Name) const {
  TqelNameLookup lookup;
  lookup.SystemVariable = systemVariableNames_->IndexOf(Name);
  // DataSetUserName."FieldName": the field is what follows the pair but for its closing quote.
  const size_t pair = Name.find(".\"");
  if (pair == String::npos || Name.size() < pair + 3) return lookup;
  TqelDataSetItem* item = dataSets_->Find(Name.substr(0, pair));
  String field = Name.substr(pair + 2, Name.size() - pair - 3);
  if (!item || !item->GetDataSet() || field.empty()) return lookup;
  lookup.DataSet = item->GetDataSet();
  lookup.Field = std::make_shared<const String>(std::move(field));
  return lookup;
}

void TqelReport::SystemVariableNamesChanged(TObject*) { nameLookups_->Clear(); }

bool TqelReport::FindFieldValue(const TqelNameLookup& Lookup, Variant& Value) {
  TqelDataSet* dataSet = Lookup.DataSet;
  if (!dataSet) return false;
  // Held here: the dataset's own code may look names up again, and so change the lookups.
  const std::shared_ptr<const String> field = Lookup.Field;
  Value = dataSet->Value(*field);
  if (engineOptions_->IsConvertNulls() && VarIsType(Value, varNull)) {
    switch (dataSet->FieldType(*field)) {
      case fftNumeric: Value = Variant(0); break;
      case fftString: Value = Variant(String()); break;
      case fftBoolean: Value = Variant(false); break;
    }
  }
  return true;
}

bool TqelReport::FindSystemVariable(Integer Index, Variant& Value) {
  if (Index < 0) return false;
  TqelCustomEngine* engine = engine_.get();
  TqelCustomPreviewPages* pages = previewPages_.get();
  auto integer = [](Integer v) { return Variant(v); };
  switch (Index) {
    case 0: Value = engine ? VarFromDateTime(engine->GetStartDate()) : Null(); break;
    case 1: Value = engine ? VarFromDateTime(engine->GetStartTime()) : Null(); break;
    case 2: Value = pages ? integer(pages->LogicalPageNumber()) : Null(); break;
    case 3: Value = pages ? integer(pages->GetOutputPage() + 1) : Null(); break;
    case 4: Value = pages ? integer(pages->LogicalPageTotal()) : Null(); break;
    case 5: Value = engine ? integer(engine->GetTotalPages()) : Null(); break;
    case 6: Value = engine ? integer(engine->GetCurLine()) : Null(); break;
    case 7: Value = engine ? integer(engine->GetCurLineThrough()) : Null(); break;
    default: Value = qelGlobalVariables()->GetVariable("CopyName0"); break;
  }
  return true;
}

bool TqelReport::FindVariable(const String& Name, Variant& Value) {
  const Integer index = variables_->IndexOf(Name);
  if (index < 0) return false;
  Value = variables_->GetItems(index)->GetValue();
  // A one-line text is itself an expression.
  if (!VarIsStr(Value)) return true;
  const String text = VarToStr(Value);
  if (text.find("\r\n") != String::npos) return true;
  if (valueDepth_ >= kMaxVariableDepth) {
    RaiseExpressionError(Resources()->GetText("clExprError") + " '" + text + "': the variable " + Name +
                         " refers to itself");
  }
  ++valueDepth_;
  auto leave = Finally([this] { --valueDepth_; });
  Value = Calc(text, script_.get());
  return true;
}

Variant TqelReport::ScriptGet(const String& Name) {
  Variant value;
  if (DoGetValue(Name, value)) return value;
  if (IsAggregateCall(Name)) return Calc(Name);
  errors_->Add(Resources()->GetText("clUnknownVar") + " " + Name);
  return Null();
}

Variant TqelReport::ScriptIIF(const Variant& Params) {
  TznScript* scope = script_->GetRunningScope();
  if (!scope) scope = script_.get();
  auto text = [&Params](Integer i) { return VarToStr(Params.GetElement({i})); };
  const bool condition = Calc(text(0), scope) == Variant(true);
  return Calc(text(condition ? 1 : 2), scope);
}
