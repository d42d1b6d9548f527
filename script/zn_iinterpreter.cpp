#include "script/zn_iinterpreter.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "platform/classes/PublishedDescription.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "script/zn_bindings.h"
#include "script/zn_events.h"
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
    : TComponent(AOwner), mainStatement_(std::make_unique<TznStatement>(this, TznSourcePos(), "")) {}

std::atomic<Integer> TznScript::runLineListeners_{0};

TznScript::~TznScript() {
  if (onRunLine_) SetOnRunLine({});
  ClearProgram();
  UnloadBindingModules();
  FreeEntries(lasting_.Take([](const TEntry&) { return true; }), true);
}

TStrings* TznScript::GetLines() const { return &Lines(); }

TznScript::TLines& TznScript::Lines() const {
  if (!lines_) lines_ = std::make_unique<TLines>();
  return *lines_;
}

void TznScript::SetLines(TStrings* Value) { GetLines()->Assign(Value); }

String TznScript::TLines::TakeText() {
  isTaken_ = true;
  if (!isKept_) return GetText();
  isKept_ = false;
  return std::move(kept_);
}

void TznScript::TLines::KeepText(String&& Text) {
  if (!isTaken_) return;
  isTaken_ = false;
  kept_ = std::move(Text);
  isKept_ = true;
}

void TznScript::TLines::Changed() {
  isKept_ = false;
  isTaken_ = false;
  TStringList::Changed();
}

// ---- symbol table ----

const TznScript::TEntry* TznScript::TNewest::Find(const THashedName& Name) const {
  if (slots_.empty()) return nullptr;
  const TEntry& slot = slots_[SlotOf(Name)];
  return slot.Serial == 0 ? nullptr : &slot;
}

size_t TznScript::TNewest::SlotOf(const THashedName& Name) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = Name.Hash & mask;; at = (at + 1) & mask) {
    const TEntry& slot = slots_[at];
    if (slot.Serial == 0 || (slot.Hash == Name.Hash && SameName(Name, slot.Name))) return at;
  }
}

void TznScript::TNewest::Enter(const TEntry& Entry) {
  if (2 * (count_ + 1) > slots_.size()) Grow();
  TEntry& slot = slots_[SlotOf(THashedName{Entry.Name, Entry.Hash})];
  if (slot.Serial == 0)
    ++count_;
  else if (slot.Serial > Entry.Serial)
    return;
  slot = Entry;
}

void TznScript::TNewest::Erase(const THashedName& Name) {
  if (slots_.empty()) return;
  const size_t mask = slots_.size() - 1;
  size_t hole = SlotOf(Name);
  if (slots_[hole].Serial == 0) return;
  // The entries after the hole, up to the next empty slot, move back into it unless that would
  // put them before the slot their hash leads to: every probe then still finds them.
  for (size_t at = (hole + 1) & mask; slots_[at].Serial != 0; at = (at + 1) & mask) {
    const size_t home = slots_[at].Hash & mask;
    const bool stays = hole <= at ? hole < home && home <= at : hole < home || home <= at;
    if (stays) continue;
    slots_[hole] = std::move(slots_[at]);
    hole = at;
  }
  slots_[hole] = TEntry{};
  --count_;
}

void TznScript::TNewest::Clear() {
  slots_.clear();
  count_ = 0;
}

void TznScript::TNewest::Grow() {
  std::vector<TEntry> old(std::max<size_t>(32, 2 * slots_.size()));
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (TEntry& e : old) {
    if (e.Serial == 0) continue;
    size_t at = e.Hash & mask;
    while (slots_[at].Serial != 0) at = (at + 1) & mask;
    slots_[at] = std::move(e);
  }
}

void TznScript::TTable::Add(TEntry Entry) {
  // The newest entry of all: it becomes its name's newest.
  if (indexed_) newest_.Enter(Entry);
  pending_.push_back(std::move(Entry));
  if (indexed_ || GetCount() < kIndexedFrom) return;
  indexed_ = true;
  for (const auto* part : {&sorted_, &pending_})
    for (const TEntry& e : *part) newest_.Enter(e);
}

const TznScript::TEntry* TznScript::TTable::Find(const THashedName& Name) const {
  if (indexed_) return newest_.Find(Name);
  const TEntry* newest = nullptr;
  for (const auto* part : {&sorted_, &pending_})
    for (const TEntry& e : *part)
      if (e.Hash == Name.Hash && SameName(Name, e.Name) && (!newest || e.Serial > newest->Serial)) newest = &e;
  return newest;
}

const TznScript::TEntries& TznScript::TTable::GetEntries() const {
  Merge();
  return sorted_;
}

void TznScript::TTable::Merge() const {
  if (pending_.empty()) return;
  // The table's order, which a name inserted in front of its equals would have given as well.
  auto before = [](const TEntry& a, const TEntry& b) {
    int names = AnsiCompareText(a.Name, b.Name);
    return names != 0 ? names < 0 : a.Serial > b.Serial;
  };
  std::sort(pending_.begin(), pending_.end(), before);
  auto middle = static_cast<std::ptrdiff_t>(sorted_.size());
  sorted_.insert(sorted_.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
  pending_.clear();
  std::inplace_merge(sorted_.begin(), sorted_.begin() + middle, sorted_.end(), before);
}

void TznScript::TTable::Unindex() {
  // A table that never had an index has nothing in it to clear.
  if (!indexed_) return;
  newest_.Clear();
  indexed_ = false;
}

void TznScript::TTable::Reindex(const String& Name) {
  if (!indexed_) return;
  newest_.Erase(THashedName{Name});
  auto at = std::lower_bound(sorted_.begin(), sorted_.end(), Name,
                             [](const TEntry& e, const String& n) { return AnsiCompareText(e.Name, n) < 0; });
  if (at != sorted_.end() && AnsiCompareText(at->Name, Name) == 0) newest_.Enter(*at);
}

bool TznScript::TTable::Extract(const TObject* Obj) {
  // The index finds a name's next newest entry in the order of names; without it, the entry
  // leaves the part it waits in, and the others wait on unsorted.
  if (indexed_) Merge();
  for (auto* part : {&pending_, &sorted_}) {
    auto found = std::find_if(part->begin(), part->end(), [Obj](const TEntry& e) { return e.Obj == Obj; });
    if (found == part->end()) continue;
    String name = std::move(found->Name);
    part->erase(found);
    Reindex(name);
    return true;
  }
  return false;
}

TznScript::TObjects TznScript::TTable::TakeAll() {
  TObjects taken;
  // A procedure's scope is cleared as it goes, mostly with its table emptied already.
  if (GetCount() == 0) return taken;
  taken.reserve(GetCount());
  for (const auto* part : {&sorted_, &pending_})
    for (const TEntry& e : *part) taken.push_back(e.Obj);
  sorted_.clear();
  pending_.clear();
  Unindex();
  return taken;
}

TznScript::TObjects TznScript::TTable::Take(const std::function<bool(const TEntry&)>& Selected) {
  if (GetCount() == 0) return {};
  Merge();
  TObjects taken;
  std::vector<String> names;
  auto kept = sorted_.begin();
  for (auto e = sorted_.begin(); e != sorted_.end(); ++e) {
    if (Selected(*e)) {
      taken.push_back(e->Obj);
      names.push_back(e->Name);
      continue;
    }
    if (kept != e) *kept = std::move(*e);
    ++kept;
  }
  sorted_.erase(kept, sorted_.end());
  if (sorted_.empty())
    Unindex();
  else
    for (const String& name : names) Reindex(name);
  return taken;
}

const TznScript::TEntry& TznScript::EntryAt(Integer Index) const {
  auto at = static_cast<size_t>(Index);
  const auto& lasting = lasting_.GetEntries();
  return at < lasting.size() ? lasting.at(at) : program_.GetEntries().at(at - lasting.size());
}

void TznScript::AddSymbol(const String& Name, TObject* Obj) {
  auto* symbol = ClassCast<TznCustomVariable>(Obj);
  if (symbol) symbol->SetOwnerTag(ownerTag_);
  // A symbol is never a binding module: only what is not one needs the second class walk.
  bool module = !symbol && ClassCast<TznRTTIModule>(Obj) != nullptr;
  // What clearing the program keeps, it need not walk past nor move.
  bool lasting = module || (symbol && ownerTag_ == kModuleOwnerTag);
  TTable& table = lasting ? lasting_ : program_;
  uint64_t serial = ++nextSerial_;
  if (lasting) lastingNewest_ = serial;
  table.Add(TEntry{Name, Obj, symbol, module, serial, AnsiTextHash(Name)});
}

void TznScript::ExtractSymbol(TObject* Obj) {
  for (TTable* table : {&program_, &lasting_})
    if (table->Extract(Obj)) return;
}

TznCustomVariable* TznScript::FindLocalSymbol(const String& Name) const { return FindLocalSymbol(THashedName{Name}); }

TznCustomVariable* TznScript::FindLocalSymbol(const THashedName& Name) const {
  // The newest entry of the name wins, whichever part holds it; a program's symbol added after
  // every lasting one needs no search of the lasting part.
  const TEntry* own = program_.Find(Name);
  if (own && own->Serial > lastingNewest_) return own->Symbol;
  // A scope that never had a lasting entry (a procedure's) has nothing more to search.
  if (lastingNewest_ == 0) return nullptr;
  const TEntry* kept = lasting_.Find(Name);
  if (!kept) return own ? own->Symbol : nullptr;
  return own && own->Serial > kept->Serial ? own->Symbol : kept->Symbol;
}

TznCustomVariable* TznScript::FindSymbol(const String& Name) const {
  // Each scope up the chain looks the name up in two tables: its hash is taken once for all.
  const THashedName name{Name};
  for (const TznScript* s = this; s; s = s->parent_)
    if (TznCustomVariable* found = s->FindLocalSymbol(name)) return found;
  return nullptr;
}

TznClassVariable* TznScript::FindClassSymbol(const String& Name) const {
  return ClassCast<TznClassVariable>(FindSymbol(Name));
}

void TznScript::FreeEntries(TObjects Doomed, bool FromLast) {
  if (FromLast) std::reverse(Doomed.begin(), Doomed.end());
  for (TObject* obj : Doomed) delete obj;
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
  FreeEntries(lasting_.Take([](const TEntry&) { return true; }), true);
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
  TznObjectArena::TUse useArena(arena_);
  errorMsg_.clear();
  errorUnit_.clear();
  if (!parser_) parser_ = std::make_unique<TznILParser>(this);
  parser_->LoadGrammar(syntaxType_);
  // The text is taken rather than read in place: a host asked for a unit may change the lines
  // while the compile still reads it.
  String text = Lines().TakeText();
  if (parser_->BuildILScript(text)) {
    TznILBuilder builder(this, parser_->GetDeclarationsRequired(), parser_->GetLexer(), &text);
    builder.BuildProgram(parser_->GetILDoc()->GetRoot());
  }
  Lines().KeepText(std::move(text));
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
    for (const TEntry& e : table->GetEntries())
      if (auto* proc = ClassCast<TznProcVariable>(e.Symbol)) proc->GetLocalScope()->StopProgram();
}

void TznScript::ClearProgram() {
  FreeEntries(program_.TakeAll(), false);
  mainStatement_->Clear();
  UnbindHelpers();
  errorPos_.clear();
  errorMsg_.clear();
  errorUnit_.clear();
}

void TznScript::ClearOwnedSymbols(NativeInt Owner) {
  auto owned = [Owner](const TEntry& e) { return e.Symbol && e.Symbol->GetOwnerTag() == Owner; };
  TObjects doomed = program_.Take(owned);
  TObjects doomedLasting = lasting_.Take(owned);
  // An adapter carries no owner, but its handler may be among the doomed: it goes first, and
  // freeing it takes it out of its control's event, which would otherwise call a freed procedure.
  std::unordered_set<const TObject*> gone(doomed.begin(), doomed.end());
  gone.insert(doomedLasting.begin(), doomedLasting.end());
  auto orphaned = [&gone](const TEntry& e) {
    const auto* adapter = e.Symbol || e.Module ? nullptr : dynamic_cast<const TznCustomEvent*>(e.Obj);
    return adapter && gone.contains(adapter->GetHandlerProc());
  };
  FreeEntries(program_.Take(orphaned), true);
  FreeEntries(std::move(doomed), true);
  FreeEntries(std::move(doomedLasting), true);
  mainStatement_->Clear();
  UnbindHelpers();
}

void TznScript::UnbindHelpers() {
  // The lasting entries, the binding modules' classes and their members among them, are walked
  // only when helpers were bound or entries added since they were last unbound: clearing a
  // program that never ran leaves them as they are.
  const uint64_t bindings = TznCustomHelper::GetBindings();
  if (bindings != unboundAt_.Bindings || lastingNewest_ != unboundAt_.Newest) {
    for (const TEntry& e : lasting_.GetEntries())
      if (e.Symbol) e.Symbol->Unbind();
    unboundAt_ = {bindings, lastingNewest_};
  }
  for (const TEntry& e : program_.GetEntries())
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
