#include "script/zn_ilbuilder.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/classes/Classes.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "script/zn_imessages.h"
#include "script/zn_olehelper.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_xml.h"

namespace {

using K = TznILKind;
// What an element is was settled when it was named.
bool Is(const TznXMLItem* Element, TznILKind Kind) { return Element->GetKind() == Kind; }
// The index of Element's first child of kind Kind, or -1.
Integer IndexOfKind(const TznXMLItem* Element, TznILKind Kind) {
  const std::vector<TznXMLItem*>& items = Element->GetItems();
  for (size_t i = 0; i < items.size(); ++i)
    if (Is(items[i], Kind)) return static_cast<Integer>(i);
  return -1;
}
const String& TextOf(TznXMLItem* Element) { return Element->GetTextProp(); }
// Names in messages stand in single quotes, so that a blank or nothing after the message text
// reads the same.
String Quoted(const String& Name) { return "'" + Name + "'"; }

// The component named Name that the object Owner (when it is a component) owns, as a symbol that
// names the component of that name in whatever object the designator reaches when it runs;
// nullptr when there is none.
TznCustomVariable* ChildComponent(TznScript* Script, const Variant* Owner, const String& Name) {
  if (!Owner || !TznObjectTable::IsObject(*Owner)) return nullptr;
  auto* owner = dynamic_cast<TComponent*>(TznObjectTable::ToObject(*Owner));
  TComponent* child = owner ? owner->FindComponent(Name) : nullptr;
  if (!child) return nullptr;
  auto* helper = new TznComponentHelper(child);
  Script->AddSymbol("", helper);
  return helper;
}

}  // namespace

// ---- helpers ----

template <class T>
T* TznILBuilder::NewStatement(TznXMLItem* Element, TznScript* Script, TznStatement* List) {
  auto* s = new T(Script, Element->GetPos(), currentUnit_);
  List->Append(s);
  return s;
}

void TznILBuilder::CheckRedeclared(TznScript* Script, const String& Name) {
  if (Script->FindLocalSymbol(Name)) throw Exception(SIdRedeclared + Quoted(Name));
}

TznClassVariable* TznILBuilder::FindClassOrFail(TznScript* Script, const String& Name) {
  if (TznClassVariable* cls = Script->FindClassSymbol(Name)) return cls;
  throw Exception(SUnknownType + Quoted(Name));
}

void TznILBuilder::CheckTypes(TznCustomVariable* Variable, TznCustomVariable* Expression, TznScript* Script) {
  if (!VariableAcceptsExpression(Variable, Expression, Script))
    throw Exception(SIncompatibleTypes + ": '" + Variable->GetTypeText() + "', '" + Expression->GetTypeText() + "'");
}

TznCustomVariable* TznILBuilder::FindOrDeclareVariable(TznScript* Script, const String& Name) {
  if (TznCustomVariable* found = Script->FindSymbol(Name)) return found;
  if (declarationsRequired_) throw Exception(SIdUndeclared + Quoted(Name));
  auto* v = new TznVariable(Name, ztVariant, "Variant");
  script_->AddSymbol(Name, v);
  return v;
}

Byte TznILBuilder::ResolveTypeCode(TznScript* Script, String& TypeName) {
  for (TznXMLItem* types : {typeLists_.Block, typeLists_.Document}) {
    if (!types) continue;
    Integer alias = types->Find(TypeName);
    if (alias >= 0) {
      TypeName = types->GetItem(alias)->GetProp("type");
      break;
    }
  }
  Byte code = TypeCodeOf(TypeName, Script);
  if (code == ztClass) FindClassOrFail(Script, TypeName);
  return code;
}

TznILBuilder::TTypeLists TznILBuilder::TypeListsOf(TznXMLItem* Block) {
  // Looked for once per block, not per declaration: a program holds its thousands of
  // declarations beside its type list.
  auto types = [](TznXMLItem* Element) -> TznXMLItem* {
    Integer at = IndexOfKind(Element, K::Types);
    return at >= 0 ? Element->GetItem(at) : nullptr;
  };
  // A block that is the whole document has no other list to look in.
  TznXMLItem* root = Block->GetRoot();
  return {types(Block), root == Block ? nullptr : types(root)};
}

// ---- program and blocks ----

bool TznILBuilder::BuildProgram(TznXMLItem* Program) {
  script_->SetErrorUnit(String());
  currentUnit_.clear();
  try {
    BuildBlock(Program, script_);
  } catch (const Exception& e) {
    script_->SetErrorMsg(e.GetMessage());
    script_->SetErrorPos(errorPos_.ToString());
    script_->SetErrorUnit(currentUnit_);
    return false;
  }
  script_->SetErrorPos(String());
  return true;
}

void TznILBuilder::DeclareRoutines(TznXMLItem* Element, TznScript* Script) {
  for (Integer i = 0; i < Element->GetCount(); ++i) {
    TznXMLItem* child = Element->GetItem(i);
    if (Is(child, K::Procedure) || Is(child, K::Function))
      DeclareRoutine(child, Script);
    else if (Is(child, K::CompoundStmt))
      DeclareRoutines(child, Script);
  }
}

void TznILBuilder::BuildBlock(TznXMLItem* Element, TznScript* Script) {
  TTypeLists saved = std::exchange(typeLists_, TypeListsOf(Element));
  DeclareRoutines(Element, Script);
  BuildStatements(Element, Script, Script->GetMainStatement());
  typeLists_ = saved;
}

void TznILBuilder::DeclareRoutine(TznXMLItem* Element, TznScript* Script) {
  At(Element);
  String typeName = "Variant";
  Byte code = ztVariant;
  bool function = Is(Element, K::Function);
  Integer type = IndexOfKind(Element, K::Type);
  if (function && type >= 0) {
    typeName = TextOf(Element->GetItem(type));
    if (SameText(typeName, "void"))
      function = false;
    else
      code = ResolveTypeCode(Script, typeName);
  }
  Integer nameAt = IndexOfKind(Element, K::Name);
  String name = nameAt >= 0 ? TextOf(Element->GetItem(nameAt)) : String();
  if (nameAt >= 0) At(Element->GetItem(nameAt));
  CheckRedeclared(Script, name);
  auto* proc = new TznProcVariable(name, function ? code : ztVariant, function ? typeName : "", function, Script);
  proc->SetSourcePos(Element->GetPos());
  Script->AddSymbol(name, proc);
  Integer params = IndexOfKind(Element, K::Parameters);
  if (params < 0) return;
  TznXMLItem* list = Element->GetItem(params);
  bool byRef = false;
  for (Integer i = 0; i < list->GetCount(); ++i) {
    TznXMLItem* child = list->GetItem(i);
    if (Is(child, K::VarParams))
      byRef = true;
    else if (Is(child, K::Var)) {
      BuildVar(child, proc->GetLocalScope(), nullptr, proc, byRef);
      byRef = false;
    }
  }
}

void TznILBuilder::BuildStatements(TznXMLItem* Element, TznScript* Script, TznStatement* List) {
  for (Integer i = 0; i < Element->GetCount(); ++i) BuildStatement(Element->GetItem(i), Script, List);
}

// ---- declarations ----

void TznILBuilder::BuildVar(TznXMLItem* Element, TznScript* Script, TznStatement* List, TznProcVariable* Routine,
                            bool ByRef) {
  Integer typeAt = IndexOfKind(Element, K::Type);
  bool typeFirst = typeAt == 0;
  String typeName = typeAt >= 0 ? TextOf(Element->GetItem(typeAt)) : String("Variant");
  Byte code = ResolveTypeCode(Script, typeName);
  // With the type after the names, array and init apply to every name; before them, each name
  // takes those that follow it.
  auto followers = [&](Integer From, TznILKind Kind) -> TznXMLItem* {
    for (Integer i = From + 1; i < Element->GetCount(); ++i) {
      TznXMLItem* c = Element->GetItem(i);
      if (typeFirst && Is(c, K::Ident)) return nullptr;
      if (Is(c, Kind)) return c;
    }
    return nullptr;
  };
  bool nextByRef = false;
  for (Integer i = 0; i < Element->GetCount(); ++i) {
    TznXMLItem* ident = Element->GetItem(i);
    if (Is(ident, K::VarParam)) nextByRef = true;
    if (!Is(ident, K::Ident)) continue;
    const TznSourcePos pos = At(ident);
    const String& name = TextOf(ident);
    CheckRedeclared(Script, name);
    TznXMLItem* array = followers(typeFirst ? i : -1, K::Array);
    TznXMLItem* init = followers(typeFirst ? i : -1, K::Init);
    Byte varCode = array ? ztArray : code;
    Variant initial = Variant(0);
    if (varCode > ztClass)
      initial = Null();
    else if (varCode == ztBoolean)
      initial = Variant(false);
    else if (varCode == ztChar || varCode == ztString)
      initial = Variant(String());
    TznArrayHelper* helper = nullptr;
    if (array) {
      std::vector<Integer> bounds;
      for (Integer d = 0; d < array->GetCount(); ++d) {
        TznXMLItem* dim = array->GetItem(d);
        std::vector<Integer> values;
        for (Integer k = 0; k < dim->GetCount(); ++k) {
          std::unique_ptr<TznExpression> e(BuildExpression(dim->GetItem(k), Script));
          values.push_back(e->GetValue().AsInteger());
        }
        if (values.size() == 1) values = {0, values[0] - 1};
        if (values.size() == 2) bounds.insert(bounds.end(), values.begin(), values.end());
      }
      if (bounds.empty()) bounds = {0, 0};
      initial = VarArrayCreate(bounds, varVariant);
      helper = new TznArrayHelper("", static_cast<Integer>(bounds.size() / 2), false);
      Script->AddSymbol("", helper);
    }
    TznCustomVariable* v;
    bool byRef = ByRef || nextByRef;
    nextByRef = false;
    if (Routine) {
      auto* p = new TznParamItem(name, varCode, typeName, init != nullptr, byRef);
      v = p;
      if (init) {
        std::unique_ptr<TznExpression> e(BuildExpression(init->GetItem(0), Script));
        CheckTypes(p, e.get(), Script);
        initial = e->GetValue();
        p->SetDefValue(initial);
      }
    } else if (varCode == ztString || varCode == ztChar) {
      v = new TznStringVariable(name, varCode, typeName);
    } else {
      v = new TznVariable(name, varCode, typeName);
    }
    // An array is moved into the variable: a copy would build every element a second time.
    if (array)
      v->GetStoredValueRef() = std::move(initial);
    else
      v->SetValue(initial);
    v->SetRefSymbol(helper);
    v->SetSourcePos(pos);
    if (Routine) Routine->Add(v);
    Script->AddSymbol(name, v);
    if (init && List) {
      auto* assign = NewStatement<TznAssignmentStmt>(ident, Script, List);
      auto* target = new TznVariableDesignator(Script);
      target->AddStep(v, pos);
      target->Finish();
      assign->SetTarget(target);
      TznExpression* e = BuildExpression(init->GetItem(0), Script);
      assign->SetValueExpr(e);
      CheckTypes(v, e, Script);
      assign->Optimize();
    }
  }
}

void TznILBuilder::BuildConst(TznXMLItem* Element, TznScript* Script) {
  if (Element->GetCount() < 2) return;
  TznXMLItem* ident = Element->GetItem(0);
  At(ident);
  String name = TextOf(ident);
  CheckRedeclared(Script, name);
  std::unique_ptr<TznExpression> e(BuildExpression(Element->GetItem(1), Script));
  auto* v = new TznVariable(name, e->GetTypeCode(), e->GetTypeName());
  v->SetValue(e->GetValue());
  v->SetReadOnly(true);
  Script->AddSymbol(name, v);
}

// ---- statements ----

void TznILBuilder::BuildStatement(TznXMLItem* Element, TznScript* Script, TznStatement* List) {
  At(Element);
  if (Is(Element, K::AssignStmt)) return BuildAssign(Element, Script, List);
  if (Is(Element, K::CallStmt)) {
    auto* call = NewStatement<TznCallStmt>(Element, Script, List);
    call->SetDesignator(BuildDesignator(Element->GetItem(0), Script));
    if (Element->GetCount() > 1) {
      call->SetIncDec(TextOf(Element->GetItem(1)));
      if (call->GetDesignator()->IsReadOnly()) throw Exception(SLeftCantAssigned);
    }
    return;
  }
  if (Is(Element, K::IfStmt)) {
    auto* s = NewStatement<TznIfStmt>(Element, Script, List);
    s->SetTestExpr(BuildExpression(Element->GetItem(0), Script));
    for (Integer i = 1; i < Element->GetCount(); ++i) {
      TznXMLItem* c = Element->GetItem(i);
      if (Is(c, K::ThenStmt))
        BuildStatements(c, Script, s);
      else if (Is(c, K::ElseStmt))
        BuildStatements(c, Script, s->GetElseBranch());
    }
    return;
  }
  if (Is(Element, K::ForStmt)) return BuildFor(Element, Script, List, false);
  if (Is(Element, K::VbForStmt)) return BuildFor(Element, Script, List, true);
  if (Is(Element, K::CppForStmt)) {
    auto* s = NewStatement<TznCppForStmt>(Element, Script, List);
    // The init and step parts come as a compound statement, or as a single statement where a
    // grammar gives one.
    auto part = [&](Integer i, TznStatement* Into) {
      if (i >= Element->GetCount()) return;
      TznXMLItem* c = Element->GetItem(i);
      BuildStatement(c, Script, Into);
    };
    part(0, s->GetInitList());
    if (Element->GetCount() > 1) s->SetTestExpr(BuildExpression(Element->GetItem(1), Script));
    part(2, s->GetNextList());
    for (Integer i = 3; i < Element->GetCount(); ++i) BuildStatement(Element->GetItem(i), Script, s);
    return;
  }
  if (Is(Element, K::WhileStmt)) {
    auto* s = NewStatement<TznWhileStmt>(Element, Script, List);
    s->SetTestExpr(BuildExpression(Element->GetItem(0), Script));
    for (Integer i = 1; i < Element->GetCount(); ++i) BuildStatement(Element->GetItem(i), Script, s);
    return;
  }
  if (Is(Element, K::RepeatStmt)) {
    auto* s = NewStatement<TznRepeatStmt>(Element, Script, List);
    Integer last = Element->GetCount() - 1;
    if (last >= 0 && Is(Element->GetItem(last), K::Inverse)) {
      s->SetLoopWhileTrue(true);
      --last;
    }
    for (Integer i = 0; i < last; ++i) BuildStatement(Element->GetItem(i), Script, s);
    if (last >= 0) s->SetTestExpr(BuildExpression(Element->GetItem(last), Script));
    return;
  }
  if (Is(Element, K::CaseStmt)) return BuildCase(Element, Script, List);
  if (Is(Element, K::TryStmt)) return BuildTry(Element, Script, List);
  if (Is(Element, K::Break)) return void(NewStatement<TznBreakStmt>(Element, Script, List));
  if (Is(Element, K::Continue)) return void(NewStatement<TznContinueStmt>(Element, Script, List));
  if (Is(Element, K::Exit)) return void(NewStatement<TznExitStmt>(Element, Script, List));
  if (Is(Element, K::Return)) return BuildReturn(Element, Script, List);
  if (Is(Element, K::CompoundStmt)) return BuildStatements(Element, Script, List);
  if (Is(Element, K::Var)) return BuildVar(Element, Script, List, nullptr, false);
  if (Is(Element, K::Const)) return BuildConst(Element, Script);
  if (Is(Element, K::Uses)) return BuildUses(Element, Script);
  if (Is(Element, K::With)) return BuildWith(Element, Script, List);
  if (Is(Element, K::Delete)) {
    if (Element->GetCount() == 0) return;
    auto* call = NewStatement<TznCallStmt>(Element, Script, List);
    call->SetDesignator(BuildDesignator(Element->GetItem(0), Script, TMode::Delete));
    return;
  }
  if (Is(Element, K::Procedure) || Is(Element, K::Function)) {
    Integer nameAt = IndexOfKind(Element, K::Name);
    if (nameAt < 0) return;
    auto* proc = ClassCast<TznProcVariable>(FindOrDeclareVariable(Script, TextOf(Element->GetItem(nameAt))));
    if (!proc) return;
    TTypeLists saved = std::exchange(typeLists_, TypeListsOf(Element));
    DeclareRoutines(Element, proc->GetLocalScope());
    for (Integer i = 0; i < Element->GetCount(); ++i) {
      TznXMLItem* c = Element->GetItem(i);
      if (!Is(c, K::Name) && !Is(c, K::Type) && !Is(c, K::Parameters))
        BuildStatement(c, proc->GetLocalScope(), proc->GetLocalScope()->GetMainStatement());
    }
    typeLists_ = saved;
    return;
  }
  // Other elements (empty, types, name, ...) carry nothing to run.
}

void TznILBuilder::BuildAssign(TznXMLItem* Element, TznScript* Script, TznStatement* List) {
  // BasicScript's "Set x = ..." nests the assignment in an assignment.
  if (Element->GetCount() > 0 && Is(Element->GetItem(0), K::AssignStmt))
    return BuildAssign(Element->GetItem(0), Script, List);
  if (Element->GetCount() < 2) return;
  std::unique_ptr<TznDesignator> target(BuildDesignator(Element->GetItem(0), Script));
  String modifier;
  Integer valueAt = 1;
  if (Is(Element->GetItem(1), K::Modificator)) {
    modifier = TextOf(Element->GetItem(1));
    valueAt = 2;
  }
  if (valueAt >= Element->GetCount()) return;
  std::unique_ptr<TznExpression> value(BuildExpression(Element->GetItem(valueAt), Script));
  At(Element);
  if (target.get()->IsReadOnly()) throw Exception(SLeftCantAssigned);
  CheckTypes(target.get(), value.get(), Script);
  if (modifier.empty())
    if (auto* plain = ClassCast<TznVariableDesignator>(target.get())) {
      String split = value.get()->SplitCompoundAssign(plain);
      if (split != " ") modifier = split;
    }
  // A modifier of one operator character makes a compound assignment; any other, none at all
  // mostly, a plain one. Told by the character: every assignment of a program comes here.
  TznAssignmentStmt* s;
  switch (modifier.size() == 1 ? modifier[0] : '\0') {
    case '+': s = NewStatement<TznAssignPlusStmt>(Element, Script, List); break;
    case '-': s = NewStatement<TznAssignMinusStmt>(Element, Script, List); break;
    case '*': s = NewStatement<TznAssignMulStmt>(Element, Script, List); break;
    case '/': s = NewStatement<TznAssignDivStmt>(Element, Script, List); break;
    default: s = NewStatement<TznAssignmentStmt>(Element, Script, List); break;
  }
  s->SetTarget(target.release());
  s->SetValueExpr(value.release());
  s->Optimize();
}

void TznILBuilder::BuildFor(TznXMLItem* Element, TznScript* Script, TznStatement* List, bool Basic) {
  if (Element->GetCount() < 3) return;
  TznCustomVariable* v = FindOrDeclareVariable(Script, TextOf(Element->GetItem(0)));
  Byte code = v->GetTypeCode();
  // The loop stores its counter directly: a constant would be changed.
  if ((!ClassCast<TznVariable>(v) && !ClassCast<TznParamItem>(v)) || v->IsReadOnly()) throw Exception(SForError);
  if (code != ztInteger && code != ztFloat && code != ztVariant) throw Exception(SForError);
  std::unique_ptr<TznExpression> from(BuildExpression(Element->GetItem(1), Script));
  CheckTypes(v, from.get(), Script);
  Integer at = 2;
  bool down = false;
  if (!Basic && Is(Element->GetItem(at), K::DownTo)) {
    down = true;
    ++at;
  }
  std::unique_ptr<TznExpression> to(BuildExpression(Element->GetItem(at++), Script));
  CheckTypes(v, to.get(), Script);
  if (Basic) {
    std::unique_ptr<TznExpression> step(nullptr);
    if (at < Element->GetCount() && Is(Element->GetItem(at), K::Expr)) {
      step.reset(BuildExpression(Element->GetItem(at++), Script));
      CheckTypes(v, step.get(), Script);
    }
    auto* s = NewStatement<TznVbForStmt>(Element, Script, List);
    s->SetLoopVar(v);
    s->SetRange(from.release(), to.release(), step.release());
    for (; at < Element->GetCount(); ++at) BuildStatement(Element->GetItem(at), Script, s);
    return;
  }
  auto* s = NewStatement<TznForStmt>(Element, Script, List);
  s->SetLoopVar(v);
  s->SetRange(from.release(), to.release(), down);
  for (; at < Element->GetCount(); ++at) BuildStatement(Element->GetItem(at), Script, s);
}

void TznILBuilder::BuildCase(TznXMLItem* Element, TznScript* Script, TznStatement* List) {
  auto* s = NewStatement<TznCaseStmt>(Element, Script, List);
  s->SetSelectorExpr(BuildExpression(Element->GetItem(0), Script));
  for (Integer i = 1; i < Element->GetCount(); ++i) {
    TznXMLItem* c = Element->GetItem(i);
    if (Is(c, K::CatchesBreak)) {
      s->SetCatchesBreak(true);
    } else if (Is(c, K::CaseSelector)) {
      if (c->GetCount() != 2) continue;
      auto* selector = NewStatement<TznCaseSelector>(c, Script, s);
      selector->SetMatchSet(BuildSet(c->GetItem(0), Script));
      BuildStatement(c->GetItem(1), Script, selector);
    } else if (i == Element->GetCount() - 1) {
      BuildStatement(c, Script, s->GetElseBranch());
    }
  }
}

void TznILBuilder::BuildTry(TznXMLItem* Element, TznScript* Script, TznStatement* List) {
  auto* s = NewStatement<TznTryStmt>(Element, Script, List);
  for (Integer i = 0; i < Element->GetCount(); ++i) {
    TznXMLItem* c = Element->GetItem(i);
    if (Is(c, K::ExceptStmt)) {
      s->SetCatchesErrors(true);
      BuildStatements(c, Script, s->GetHandlerList());
    } else if (Is(c, K::FinallyStmt)) {
      BuildStatements(c, Script, s->GetHandlerList());
    } else {
      BuildStatement(c, Script, s);
    }
  }
}

void TznILBuilder::BuildUses(TznXMLItem* Element, TznScript* Script) {
  String savedUnit = currentUnit_;
  currentUnit_ = Element->GetProp("unit");
  String il;
  if (script_->GetOnGetILUnit()) script_->GetOnGetILUnit()(script_, currentUnit_, il);
  if (!il.empty()) {
    TznXMLDocument unit;
    TStringStream stream(il);
    unit.LoadFromStream(&stream);
    BuildBlock(unit.GetRoot(), Script);
  } else {
    for (Integer i = 0; i < Element->GetCount(); ++i) BuildBlock(Element->GetItem(i), Script);
  }
  currentUnit_ = savedUnit;
}

void TznILBuilder::BuildWith(TznXMLItem* Element, TznScript* Script, TznStatement* List) {
  size_t pushed = 0;
  for (Integer i = 0; i + 1 < Element->GetCount(); ++i) {
    TznXMLItem* c = Element->GetItem(i);
    if (!Is(c, K::Dsgn)) continue;
    std::unique_ptr<TznDesignator> subject(BuildDesignator(c, Script));
    At(c);
    Byte code = subject->GetTypeCode();
    if (code != ztClass && code != ztVariant) throw Exception(SClassRequired);
    // The hidden variable takes the smallest number that names nothing yet.
    String name;
    for (Integer n = 0;; ++n) {
      name = IntToStr(n);
      bool taken = Script->FindLocalSymbol(name) != nullptr;
      for (const TWithEntry& e : withList_) taken = taken || e.Name == name;
      if (!taken) break;
    }
    auto* hidden = new TznVariable(name, code, subject->GetTypeName());
    Script->AddSymbol(name, hidden);
    auto* s = NewStatement<TznWithStmt>(c, Script, List);
    s->SetSubject(subject.release(), hidden);
    withList_.push_back({name, hidden});
    ++pushed;
  }
  if (Element->GetCount() > 0) BuildStatement(Element->GetItem(Element->GetCount() - 1), Script, List);
  withList_.resize(withList_.size() - pushed);
}

void TznILBuilder::BuildReturn(TznXMLItem* Element, TznScript* Script, TznStatement* List) {
  if (Element->GetCount() > 0) {
    TznXMLItem* value = Element->GetItem(0);
    TznXMLItem assign;
    assign.SetName("assignstmt");
    assign.SetText(Element->GetText());
    TznXMLItem* d = assign.Add();
    d->SetName("dsgn");
    d->SetProp("pos", value->GetProp("pos"));
    TznXMLItem* node = d->Add();
    node->SetName("node");
    node->SetProp("text", "Result");
    node->SetProp("pos", value->GetProp("pos"));
    assign.Add()->Assign(value);
    BuildAssign(&assign, Script, List);
  }
  NewStatement<TznExitStmt>(Element, Script, List);
}

// ---- expressions ----

TznExpression* TznILBuilder::BuildExpression(TznXMLItem* Element, TznScript* Script) {
  auto* e = new TznExpression(Script);
  std::unique_ptr<TznExpression> pending(e);
  const TznSourcePos pos = Element->GetPos();
  e->SetSourcePos(pos);
  // This expression's nodes go on top of those of the expressions it is part of; they are
  // taken off again when it is built (erased from the end, which takes no call, where a resize
  // is a call that can also grow the list).
  const size_t first = operands_.size();
  auto drop =
      Finally([&] { operands_.erase(operands_.begin() + static_cast<std::ptrdiff_t>(first), operands_.end()); });
  GatherOperands(Element);
  const size_t end = operands_.size();
  for (size_t i = first; i < end; ++i) {
    TznXMLItem* c = operands_[i];
    TznSourcePos nodePos = At(c);
    e->SetSourcePos(nodePos.IsKnown() ? nodePos : pos);
    if (Is(c, K::Op)) {
      // Operators are read in any case: no lower-case copy is made of each.
      const String& op = TextOf(c);
      if (i + 1 == end && op != ")") continue;
      e->AddOperator(op);
    } else if (Is(c, K::Number) || Is(c, K::String)) {
      e->AddOperand(LiteralToVariant(TextOf(c)));
    } else if (Is(c, K::Dsgn)) {
      e->AddDesignator(BuildDesignator(c, Script));
    } else if (Is(c, K::New)) {
      if (c->GetCount() > 0) e->AddDesignator(BuildDesignator(c->GetItem(0), Script, TMode::Constructor));
    } else if (Is(c, K::Set)) {
      e->AddSet(BuildSet(c, Script));
    }
  }
  // The nodes took the positions of their own tokens; the expression keeps its first token's,
  // where an error about the expression as a whole (an argument of the wrong type) points.
  e->SetSourcePos(pos);
  TznSourcePos error = e->Finish();
  if (error.IsKnown()) {
    errorPos_ = error;
    throw Exception(SIncompatibleTypes);
  }
  return pending.release();
}

void TznILBuilder::GatherOperands(TznXMLItem* Element) {
  for (TznXMLItem* c : Element->GetItems()) {
    if (Is(c, K::Expr))
      GatherOperands(c);
    else
      operands_.push_back(c);
  }
}

String TznILBuilder::SourceTextOf(TznXMLItem* Element) const {
  if (!currentUnit_.empty() || !lexer_ || !source_) return String();
  TznSourcePos from = Element->GetPos(), to = Element->GetEndPos();
  if (!from.IsKnown() || !to.IsKnown()) return String();
  Integer a = lexer_->LineColToPosition(from.Col, from.Line);
  Integer b = lexer_->LineColToPosition(to.Col, to.Line);
  if (a < 1 || b < a || static_cast<size_t>(b - 1) > source_->size()) return String();
  return Trim(source_->substr(static_cast<size_t>(a - 1), static_cast<size_t>(b - a)));
}

TznSetExpression* TznILBuilder::BuildSet(TznXMLItem* Element, TznScript* Script) {
  std::unique_ptr<TznSetExpression> set(new TznSetExpression());
  for (Integer i = 0; i < Element->GetCount(); ++i) {
    TznXMLItem* c = Element->GetItem(i);
    if (Is(c, K::Expr))
      set.get()->AddElement(BuildExpression(c, Script));
    else if (Is(c, K::Range))
      set.get()->AddRange();
  }
  return set.release();
}

TznCustomVariable* TznILBuilder::ResolveNext(TznDesignator* D, TznCustomVariable* Previous, const String& Text,
                                             const Variant* Known) {
  bool index = Text == "[";
  Byte code = Previous->GetTypeCode();
  TznScript* s = D->GetScript();
  if (code == ztString || code == ztChar) {
    if (!index) throw Exception(SStringError);
    return s->FindSymbol("__StringHelper");
  }
  if (code == ztArray) {
    if (Previous->GetRefSymbol()) return Previous->GetRefSymbol();
    return s->FindSymbol("__ArrayHelper");
  }
  if (code == ztVariant) {
    if (index) return s->FindSymbol("__ArrayHelper");
    throw Exception(SClassRequired);
  }
  if (code == ztClass) {
    TznClassVariable* cls = FindClassOrFail(s, Previous->GetTypeName());
    if (index) {
      if (!cls->GetDefaultProperty()) throw Exception(Format(SClassError, {cls->GetName()}));
      return cls->GetDefaultProperty();
    }
    if (TznCustomVariable* member = cls->FindMember(Text)) return member;
    if (TznCustomVariable* child = ChildComponent(s, Known, Text)) return child;
    throw Exception(SIdUndeclared + Quoted(Text));
  }
  throw Exception(SArrayRequired);
}

namespace {

// Whether a designator's first step is a variable or parameter, whose value is known at the time
// of building.
bool IsVariable(TznCustomVariable* First, Integer Steps) {
  return Steps == 1 && (ClassCast<TznVariable>(First) || ClassCast<TznParamItem>(First));
}

// Whether it is a Variant one, whose value decides what the names after it are.
bool IsVariantVariable(TznCustomVariable* First, Integer Steps) {
  return IsVariable(First, Steps) && First->GetTypeCode() == ztVariant;
}

// Whether that value is an automation object: the names after it are the object's members.
bool HoldsAutomationObject(TznCustomVariable* First, Integer Steps) {
  return IsVariantVariable(First, Steps) && VarIsType(First->GetStoredValue(), varDispatch);
}

// A copy of a designator element whose first name is replaced by Name (or kept when empty).
std::unique_ptr<TznXMLItem> LateCopy(TznXMLItem* Element, const String& Name) {
  auto copy = std::make_unique<TznXMLItem>();
  copy->Assign(Element);
  if (!Name.empty()) {
    auto* first = new TznXMLItem();
    copy->InsertItem(0, first);
    first->SetName("node");
    first->SetProp("text", Name);
    first->SetProp("pos", Element->GetProp("pos"));
  }
  return copy;
}

}  // namespace

TznDesignator* TznILBuilder::BuildLate(TznScript* Script, TznXMLItem* Element) {
  TznILBuilder builder(Script, true);
  std::unique_ptr<TznDesignator> d(builder.BuildDesignator(Element, Script));
  // Still unknown when the statement runs: no object to take the member from.
  if (d->HasLazyIL()) throw Exception(SClassRequired);
  return d.release();
}

bool TznILBuilder::ResolveThroughWith(TznDesignator* D, TznXMLItem* Element, TznXMLItem* Node, TznScript* Script) {
  const String& name = TextOf(Node);
  for (auto e = withList_.rbegin(); e != withList_.rend(); ++e) {
    if (Script->FindLocalSymbol(e->Name) != e->Variable) continue;
    if (e->Variable->GetTypeCode() == ztVariant) {
      if (Script->FindSymbol(name)) return false;
      D->AddStep(e->Variable, Node->GetPos());
      D->SetLazyIL(LateCopy(Element, e->Name));
      return true;
    }
    TznClassVariable* cls = FindClassOrFail(Script, e->Variable->GetTypeName());
    if (TznCustomVariable* member = cls->FindMember(name)) {
      D->AddStep(e->Variable, Node->GetPos());
      D->AddStep(member, Node->GetPos());
      return true;
    }
  }
  return false;
}

Byte TznILBuilder::ExpectedKind(TznXMLItem* Element, TMode Mode) const {
  // Only a lone name, perhaps with arguments, is foreseen: it cannot be left to bind late (no
  // with names it, and a Variant is looked into only past the first step), and its designator
  // keeps the one step, so it is a variable, or a call when it has arguments.
  if (Mode != TMode::Normal || !withList_.empty() || Element->GetCount() == 0) return zdGeneral;
  if (!Is(Element->GetItem(0), K::Node)) return zdGeneral;
  for (Integer i = 1; i < Element->GetCount(); ++i)
    if (!Is(Element->GetItem(i), K::Expr)) return zdGeneral;
  return Element->GetCount() == 1 ? zdVariable : zdCall;
}

TznDesignator* TznILBuilder::BuildDesignator(TznXMLItem* Element, TznScript* Script, TMode Mode) {
  // Made of the kind it most likely ends as, so that it is seldom made a second time.
  const Byte expected = ExpectedKind(Element, Mode);
  std::unique_ptr<TznDesignator> d(NewDesignator(expected, Script));
  bool addr = false;
  Integer nodes = 0;
  for (Integer i = 0; i < Element->GetCount() && !d->HasLazyIL(); ++i) {
    TznXMLItem* c = Element->GetItem(i);
    const TznSourcePos pos = At(c);
    if (Is(c, K::Addr)) {
      addr = true;
    } else if (Is(c, K::Node)) {
      ++nodes;
      const String& text = TextOf(c);
      if (d->GetCount() == 0) {
        // Only inside a with can a name be a member of its subject.
        if (!withList_.empty() && ResolveThroughWith(d.get(), Element, c, Script)) continue;
        TznCustomVariable* symbol = FindOrDeclareVariable(Script, text);
        d->AddStep(symbol, pos);
        if (Mode == TMode::Constructor) {
          auto* cls = ClassCast<TznClassVariable>(symbol);
          if (!cls) throw Exception(SClassRequired);
          TznCustomVariable* create = cls->FindMember("Create");
          if (!create) throw Exception(SIdUndeclared + Quoted("Create"));
          d->AddStep(create, pos);
        }
        continue;
      }
      TznDesignatorItem* last = d->GetStep(d->GetCount() - 1);
      auto* method = ClassCast<TznMethodHelper>(last->GetSymbol());
      if (method && method->IsIndexedProperty() && last->GetCount() == 0 && !last->IsDefaultProperty()) {
        if (text != "[") throw Exception(SIndexRequired);
        last->SetDefaultProperty(true);  // its index follows
        continue;
      }
      TznCustomVariable* previous = last->GetSymbol();
      // Past an automation object every name is a member called late-bound; an index after
      // such a member gives it its arguments.
      bool afterMember = ClassCast<TznOLEHelper>(previous) != nullptr;
      if (afterMember && text == "[") continue;
      if (text != "[" && (afterMember || HoldsAutomationObject(previous, d->GetCount()))) {
        auto* member = new TznOLEHelper(text);
        Script->AddSymbol("", member);
        d->AddStep(member, pos);
        continue;
      }
      // The type of the value so far: a constructor's is the class before it.
      TznCustomVariable typed("", previous->GetTypeCode(), previous->GetTypeName());
      if (previous->GetTypeCode() == ztConstructor && d->GetCount() >= 2) {
        typed.SetTypeCode(ztClass);
        typed.SetTypeName(d->GetStep(d->GetCount() - 2)->GetSymbol()->GetTypeName());
      }
      typed.SetRefSymbol(previous->GetRefSymbol());
      if (IsVariantVariable(previous, d->GetCount())) {
        // A Variant whose value is known now decides by that value; one still unknown is bound
        // when the statement runs.
        const Variant& value = previous->GetStoredValue();
        if (TznObjectTable::IsObject(value)) {
          typed.SetTypeCode(ztClass);
          typed.SetTypeName(TznObjectTable::ToObject(value)->ClassName());
        } else if (VarIsStr(value)) {
          typed.SetTypeCode(ztString);
        } else if (VarIsArray(value)) {
          if (text != "[") throw Exception(SIndexRequired);
          typed.SetTypeCode(ztArray);
        } else {
          d->SetLazyIL(LateCopy(Element, ""));
          continue;
        }
      }
      const Variant* known = IsVariable(previous, d->GetCount()) ? &previous->GetStoredValue() : nullptr;
      TznCustomVariable* next = ResolveNext(d.get(), &typed, text, known);
      TznDesignatorItem* step = d->AddStep(next, pos);
      if (text == "[" && ClassCast<TznMethodHelper>(next)) step->SetDefaultProperty(true);
    } else if (Is(c, K::Expr) && d->GetCount() > 0) {
      TznDesignatorItem* step = d->GetStep(d->GetCount() - 1);
      TznExpression* argument = BuildExpression(c, Script);
      step->Add(argument);
      // Only a macro's argument is ever read as source text (a macro takes its arguments' texts
      // instead of their values): the other expressions are not given theirs.
      if (step->GetSymbol()->IsMacro()) argument->SetSourceText(SourceTextOf(c));
      if (auto* member = ClassCast<TznOLEHelper>(step->GetSymbol())) member->AddArgument();
    }
  }
  if (addr) {
    // The address of a routine is its name, as a value an event property takes.
    if (nodes != 1 || d->GetCount() != 1) throw Exception(SVarRequired);
    auto* name = new TznStringVariable("", ztString, "");
    name->SetValue(Variant(d->GetStep(0)->GetSymbol()->GetName()));
    Script->AddSymbol("", name);
    d = std::make_unique<TznDesignator>(Script);
    d->AddStep(name, Element->GetPos());
  }
  if (Mode == TMode::Delete && !d->HasLazyIL()) {
    Byte code = d->GetCount() ? d->GetStep(d->GetCount() - 1)->GetSymbol()->GetTypeCode() : ztInteger;
    if (code != ztClass && code != ztVariant && code != ztConstructor) throw Exception(SClassRequired);
    TznClassVariable* object = Script->FindClassSymbol("TObject");
    TznCustomVariable* free = object ? object->FindMember("Free") : nullptr;
    if (!free) throw Exception(SIdUndeclared + Quoted("Free"));
    d->AddStep(free, Element->GetPos());
  }
  if (d->HasLazyIL()) {
    d->SetTypeCode(ztVariant);
    return d.release();
  }
  d->Finish();
  if (d->GetKind() != expected) {
    TznDesignator* result = NewDesignator(d->GetKind(), Script);
    result->Borrow(*d);
    d.reset(result);
  }
  CheckArguments(d.get());
  return d.release();
}

void TznILBuilder::CheckArguments(TznDesignator* D) {
  for (Integer i = 0; i < D->GetCount(); ++i) {
    TznDesignatorItem* step = D->GetStep(i);
    if (step->GetInnerDesignator()) continue;
    TznCustomVariable* symbol = step->GetSymbol();
    Integer params = symbol->GetCount();
    Integer args = step->GetCount();
    errorPos_ = step->GetSourcePos();
    // Most steps name a variable, without parameters or arguments: nothing to check.
    if (params == 0 && args == 0) continue;
    // A class alone names the class; with its one value it casts that value.
    bool cast = ClassCast<TznClassVariable>(symbol) != nullptr;
    if (!cast && args < symbol->GetRequiredParamCount()) throw Exception(SNotEnoughParams);
    if (args > params) throw Exception(STooManyParams);
    if (cast) continue;
    for (Integer k = args; k < params; ++k) {
      auto* e = new TznExpression(D->GetScript());
      e->AddOperand(symbol->GetParam(k)->GetDefValue());
      e->Finish();
      step->Add(e);
    }
    for (Integer k = 0; k < args; ++k) {
      TznParamItem* p = symbol->GetParam(k);
      TznCustomVariable* arg = step->GetArg(k);
      if (p->IsVarParam() && arg->IsReadOnly()) throw Exception(SVarRequired);
      if (arg->GetSourcePos().IsKnown()) errorPos_ = arg->GetSourcePos();
      CheckTypes(p, arg, D->GetScript());
    }
  }
}
