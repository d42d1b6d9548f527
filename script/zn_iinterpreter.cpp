#include "script/zn_iinterpreter.h"

#include <algorithm>

#include "platform/classes/PublishedDescription.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "script/zn_bindings.h"
#include "script/zn_ilbuilder.h"
#include "script/zn_statements.h"

VCL_IMPLEMENT_CLASS(TznScript)

void TznScript::DescribePublished(TPublishedInfo& P) {
  P.Property("Lines", &TznScript::GetLines, &TznScript::SetLines);
  P.Property("SyntaxType", &TznScript::GetSyntaxType, &TznScript::SetSyntaxType).Stored([](TznScript* s) {
    return s->GetSyntaxType() != "PascalScript";
  });
  P.Event("OnGetUnit", &TznScript::GetOnGetUnit, &TznScript::SetOnGetUnit);
  P.Event("OnGetILUnit", &TznScript::GetOnGetILUnit, &TznScript::SetOnGetILUnit);
  P.Event("OnRunLine", &TznScript::GetOnRunLine, &TznScript::SetOnRunLine);
}

TznScript::TznScript(TComponent* AOwner)
    : TComponent(AOwner),
      lines_(std::make_unique<TStringList>()),
      mainStatement_(std::make_unique<TznStatement>(this, "", "")) {}

std::atomic<Integer> TznScript::runLineListeners_{0};

TznScript::~TznScript() {
  SetOnRunLine({});
  ClearProgram();
  UnloadBindingModules();
  FreeEntries(
      lasting_, [](const TEntry&) { return true; }, true);
}

void TznScript::SetLines(TStrings* Value) { lines_->Assign(Value); }

// ---- symbol table ----

TznScript::TTable::const_iterator TznScript::LowerBound(const TTable& Table, const String& Name) {
  return std::lower_bound(Table.begin(), Table.end(), Name,
                          [](const TEntry& e, const String& n) { return AnsiCompareText(e.Name, n) < 0; });
}

const TznScript::TEntry* TznScript::FindIn(const TTable& Table, const String& Name) {
  auto at = LowerBound(Table, Name);
  if (at == Table.end() || AnsiCompareText(at->Name, Name) != 0) return nullptr;
  return &*at;
}

const TznScript::TEntry& TznScript::EntryAt(Integer Index) const {
  auto at = static_cast<size_t>(Index);
  return at < lasting_.size() ? lasting_.at(at) : program_.at(at - lasting_.size());
}

void TznScript::AddSymbol(const String& Name, TObject* Obj) {
  auto* symbol = ClassCast<TznCustomVariable>(Obj);
  if (symbol) symbol->SetOwnerTag(ownerTag_);
  bool module = ClassCast<TznRTTIModule>(Obj) != nullptr;
  // What clearing the program keeps, it need not walk past nor move.
  bool lasting = module || (symbol && ownerTag_ == kModuleOwnerTag);
  TTable& table = lasting ? lasting_ : program_;
  uint64_t serial = ++nextSerial_;
  if (lasting) lastingNewest_ = serial;
  table.insert(LowerBound(table, Name), TEntry{Name, Obj, symbol, module, serial});
}

void TznScript::ExtractSymbol(TObject* Obj) {
  for (TTable* table : {&program_, &lasting_}) {
    auto found = std::find_if(table->begin(), table->end(), [Obj](const TEntry& e) { return e.Obj == Obj; });
    if (found != table->end()) {
      table->erase(found);
      return;
    }
  }
}

TznCustomVariable* TznScript::FindLocalSymbol(const String& Name) const {
  // The newest entry of the name wins, whichever part holds it; a program's symbol added after
  // every lasting one needs no search of the lasting part.
  const TEntry* own = FindIn(program_, Name);
  if (own && own->Serial > lastingNewest_) return own->Symbol;
  const TEntry* kept = FindIn(lasting_, Name);
  if (!kept) return own ? own->Symbol : nullptr;
  return own && own->Serial > kept->Serial ? own->Symbol : kept->Symbol;
}

TznCustomVariable* TznScript::FindSymbol(const String& Name) const {
  for (const TznScript* s = this; s; s = s->parent_)
    if (TznCustomVariable* found = s->FindLocalSymbol(Name)) return found;
  return nullptr;
}

TznClassVariable* TznScript::FindClassSymbol(const String& Name) const {
  return ClassCast<TznClassVariable>(FindSymbol(Name));
}

void TznScript::FreeEntries(TTable& Table, const std::function<bool(const TEntry&)>& Selected, bool FromLast) {
  // Entries are taken out before they are freed: freeing one may look names up. The kept ones
  // keep their order, moved down over the gaps in one pass.
  std::vector<TObject*> doomed;
  auto kept = Table.begin();
  for (auto e = Table.begin(); e != Table.end(); ++e) {
    if (Selected(*e)) {
      doomed.push_back(e->Obj);
      continue;
    }
    if (kept != e) *kept = std::move(*e);
    ++kept;
  }
  Table.erase(kept, Table.end());
  if (FromLast) std::reverse(doomed.begin(), doomed.end());
  for (TObject* obj : doomed) delete obj;
}

// ---- declarations ----

TznCustomVariable* TznScript::DeclareType(const String& Name, Byte TypeCode) {
  if (TznCustomVariable* found = FindSymbol(Name)) return found;
  auto* type = new TznTypeVariable(Name, TypeCode, "");
  AddSymbol(Name, type);
  return type;
}

TznClassVariable* TznScript::DeclareClass(TClass ClassRef, const String& AncestorName) {
  const String& name = ClassRef->ClassName();
  if (FindSymbol(name)) return nullptr;
  auto* cls = new TznClassVariable(ClassRef, AncestorName, this);
  AddSymbol(name, cls);
  if (TznClassVariable* ancestor = FindClassSymbol(AncestorName))
    cls->SetDefaultProperty(ancestor->GetDefaultProperty());
  return cls;
}

TznCustomVariable* TznScript::DeclareConstant(const String& Name, const String& TypeName, const Variant& Value) {
  if (TznCustomVariable* found = FindSymbol(Name)) return found;
  TznCustomVariable* v = DeclareVariable(Name, TypeName, Value);
  v->SetReadOnly(true);
  return v;
}

TznCustomVariable* TznScript::DeclareVariable(const String& Name, const String& TypeName, const Variant& Value) {
  if (TznCustomVariable* found = FindSymbol(Name)) return found;
  return AddVariable(Name, TypeName, Value);
}

TznCustomVariable* TznScript::AddVariable(const String& Name, const String& TypeName, const Variant& Value) {
  auto* v = new TznVariable(Name, TypeCodeOf(TypeName, this), TypeName);
  v->SetValue(Value);
  AddSymbol(Name, v);
  return v;
}

void TznScript::SetOrDeclareVariable(const String& Name, const Variant& Value) {
  if (TznCustomVariable* found = FindSymbol(Name))
    found->SetValue(Value);
  else
    DeclareVariable(Name, "Variant", Value);
}

void TznScript::DeclareObject(const String& Name, TObject* Obj) {
  DeclareVariable(Name, Obj ? Obj->ClassName() : String("TObject"), TznObjectTable::ToVariant(Obj));
}

void TznScript::DeclareEnum(const String& TypeName, const String& Names) {
  AddSymbol(TypeName, new TznVariable(TypeName, ztEnum, TypeName));
  Integer i = 0;
  for (const String& name : SplitCommaList(Names)) {
    auto* v = new TznVariable(name, ztEnum, TypeName);
    v->SetValue(Variant(i++));
    v->SetReadOnly(true);
    AddSymbol(name, v);
  }
}

void TznScript::DeclareSetEnum(const String& TypeName, const String& Names) {
  AddSymbol(TypeName, new TznVariable(TypeName, ztEnum, TypeName));
  Integer bit = 1;
  for (const String& name : SplitCommaList(Names)) {
    auto* v = new TznVariable(name, ztEnum, TypeName);
    v->SetValue(Variant(bit));
    bit <<= 1;
    v->SetReadOnly(true);
    AddSymbol(name, v);
  }
}

TznMethodHelper* TznScript::DeclareFunctionHelper(const String& Syntax, const String& Category,
                                                  const String& Description) {
  TznMethodHelper* helper = TznMethodHelper::FromDeclaration(Syntax, this);
  helper->SetCategory(Category);
  if (!Description.empty()) helper->SetDescription(Description);
  AddSymbol(helper->GetName(), helper);
  return helper;
}

TznMethodHelper* TznScript::DeclareFunctionWithArgs(const String& Syntax, const String& Category,
                                                    const String& Description, TznCallWithArgsEvent Callback) {
  TznMethodHelper* helper = DeclareFunctionHelper(Syntax, Category, Description);
  helper->SetCallWithArgs(std::move(Callback));
  return helper;
}

TznMethodHelper* TznScript::DeclareFunction(const String& Syntax, const String& Category, const String& Description,
                                            TznInvokeMethodEvent Callback) {
  TznMethodHelper* helper = DeclareFunctionHelper(Syntax, Category, Description);
  helper->SetInvoke(std::move(Callback));
  return helper;
}

void TznScript::DeclareComponent(TComponent* Component) {
  TClass cls = Component->ClassType();
  if (!FindSymbol(cls->ClassName())) {
    String ancestor;
    for (TClass c = cls->ClassParent(); c && ancestor.empty(); c = c->ClassParent()) {
      if (c->ClassName() == "TForm")
        ancestor = "TForm";
      else if (c->ClassName() == "TDataModule")
        ancestor = "TDataModule";
    }
    if (ancestor.empty()) return;
    DeclareClass(cls, ancestor);
  }
  if (TznClassVariable* declared = FindClassSymbol(cls->ClassName()))
    for (Integer i = 0; i < Component->GetComponentCount(); ++i)
      declared->GetMembers().Add(new TznComponentHelper(Component->GetComponent(i)));
  DeclareObject(Component->GetName(), Component);
}

// ---- binding modules ----

void TznScript::LoadBindingModules() {
  if (modulesLoaded_) return;
  NativeInt saved = ownerTag_;
  ownerTag_ = kModuleOwnerTag;
  {
    auto restoreOwnerTag = OnFailure([&] { ownerTag_ = saved; });
    for (TznRTTIModuleClass moduleClass : BindingModuleClasses()) AddSymbol("", moduleClass(this));
  }
  ownerTag_ = 0;
  modulesLoaded_ = true;
}

void TznScript::UnloadBindingModules() {
  if (!modulesLoaded_) return;
  FreeEntries(
      lasting_, [](const TEntry&) { return true; }, true);
  modulesLoaded_ = false;
}

// ---- program ----

void TznScript::RunGuarded(const std::function<void()>& Run) {
  ClearLeaving();
  running_ = true;
  auto reset = Finally([this] {
    ClearLeaving();
    running_ = false;
  });
  Run();
}

void TznScript::RunProgram() {
  runErrorPos_.clear();
  runErrorUnit_.clear();
  mainProgram_ = true;
  RunGuarded([this] { mainStatement_->Execute(); });
}

bool TznScript::CompileProgram() {
  errorMsg_.clear();
  errorUnit_.clear();
  if (!parser_) parser_ = std::make_unique<TznILParser>(this);
  parser_->LoadGrammar(syntaxType_);
  String text = lines_->GetText();
  if (parser_->BuildILScript(text)) {
    TznILBuilder builder(this, parser_->GetDeclarationsRequired(), parser_->GetLexer(), &text);
    builder.BuildProgram(parser_->GetILDoc()->GetRoot());
  }
  if (!errorMsg_.empty()) return false;
  errorPos_.clear();
  return true;
}

bool TznScript::GetUnitText(const String& UnitName, String& UnitText) {
  if (!onGetUnit_) return false;
  UnitText.clear();
  onGetUnit_(this, UnitName, UnitText);
  return true;
}

TznProcVariable* TznScript::FindProcedure(const String& Name) const {
  return ClassCast<TznProcVariable>(FindLocalSymbol(Name));
}

namespace {

Integer ArrayCount(const Variant& Args) { return VarIsArray(Args) ? VarArrayHighBound(Args, 1) + 1 : 0; }

void GiveArguments(TznProcVariable* Proc, TznProcVariable::TCall& Call, const Variant& Args) {
  if (!VarIsArray(Args)) return;
  Integer n = ArrayCount(Args);
  if (n > Proc->GetCount())
    throw EznScriptError(Proc->GetName() + " takes " + IntToStr(Proc->GetCount()) + " parameters, " + IntToStr(n) +
                         " given");
  for (Integer i = 0; i < n; ++i) Call.Give(i, Variant(Args.GetElement({i})));
}

}  // namespace

void TznScript::CallProcedure(const String& Name, const Variant& Args, Variant& Result) {
  RunProcedure(Name, Args, Result, nullptr);
}

void TznScript::CallProcedureByRef(const String& Name, Variant& Args, Variant& Result) {
  RunProcedure(Name, Args, Result, &Args);
}

void TznScript::RunProcedure(const String& Name, const Variant& Args, Variant& Result, Variant* Back) {
  Result = Null();
  TznProcVariable* proc = FindProcedure(Name);
  if (!proc) return;
  runErrorPos_.clear();
  runErrorUnit_.clear();
  TznProcVariable::TCall call(proc);
  auto end = Finally([&] { call.End(); });
  GiveArguments(proc, call, Args);
  call.Enter();
  Result = proc->GetValue();
  if (!Back) return;
  for (Integer i = 0; i < ArrayCount(Args); ++i) Back->PutElement({i}, proc->GetParam(i)->GetValue());
}

void TznScript::StopProgram() {
  SetExitRequested(true);
  SetTerminated(true);
  for (const TTable* table : {&lasting_, &program_})
    for (const TEntry& e : *table)
      if (auto* proc = ClassCast<TznProcVariable>(e.Symbol)) proc->GetLocalScope()->StopProgram();
}

void TznScript::ClearProgram() {
  FreeEntries(
      program_, [](const TEntry&) { return true; }, false);
  mainStatement_->Clear();
  UnbindHelpers();
  errorPos_.clear();
  errorMsg_.clear();
  errorUnit_.clear();
}

void TznScript::ClearOwnedSymbols(NativeInt Owner) {
  auto owned = [Owner](const TEntry& e) { return e.Symbol && e.Symbol->GetOwnerTag() == Owner; };
  FreeEntries(program_, owned, true);
  FreeEntries(lasting_, owned, true);
  mainStatement_->Clear();
  UnbindHelpers();
}

void TznScript::UnbindHelpers() {
  for (const TTable* table : {&lasting_, &program_})
    for (const TEntry& e : *table)
      if (e.Symbol) e.Symbol->Unbind();
}

void TznScript::SetOnRunLine(const TznRunLineEvent& Value) {
  Integer change = (Value ? 1 : 0) - (onRunLine_ ? 1 : 0);
  onRunLine_ = Value;
  runLineListeners_ += change;
}

void TznScript::TellRunLine(const String& UnitName, const String& SourcePos) {
  for (TznScript* s = this; s; s = s->parent_)
    if (s->onRunLine_) {
      s->onRunLine_(this, UnitName, SourcePos);
      return;
    }
}

void TznScript::NoteRunError(const String& SourcePos, const String& UnitName) {
  for (TznScript* s = this; s; s = s->parent_)
    if (s->runErrorPos_.empty()) {
      s->runErrorPos_ = SourcePos;
      s->runErrorUnit_ = UnitName;
    }
}

void TznScript::ClearRunError() {
  for (TznScript* s = this; s; s = s->parent_) {
    s->runErrorPos_.clear();
    s->runErrorUnit_.clear();
  }
}
