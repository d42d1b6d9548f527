#include "script/zn_designators.h"

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "script/zn_iexpression.h"
#include "script/zn_ilbuilder.h"
#include "script/zn_iinterpreter.h"

VCL_IMPLEMENT_CLASS(TznDesignator)
VCL_IMPLEMENT_CLASS(TznVariableDesignator)

namespace {

// Symbol as a T when its class (asked once for the three kinds a step tells apart) is one.
template <class T>
T* AsKind(TznCustomVariable* Symbol, TClass Class) {
  return Class && Class->InheritsFrom(T::StaticClass()) ? static_cast<T*>(Symbol) : nullptr;
}

}  // namespace

TznDesignatorItem::TznDesignatorItem(TznCustomVariable* Symbol, const TznSourcePos& SourcePos)
    : symbol_(Symbol), sourcePos_(SourcePos) {
  const TClass cls = Symbol ? Symbol->ClassType() : nullptr;
  inner_ = AsKind<TznDesignator>(Symbol, cls);
  procedure_ = AsKind<TznProcVariable>(Symbol, cls);
  helper_ = AsKind<TznCustomHelper>(Symbol, cls);
}

TznDesignator::TznDesignator(TznScript* Script) : script_(Script) {}

TznDesignator::~TznDesignator() = default;

TznDesignatorItem* TznDesignator::AddStep(TznCustomVariable* Symbol, const TznSourcePos& SourcePos) {
  auto* step = new TznDesignatorItem(Symbol, SourcePos);
  Add(step);
  return step;
}

void TznDesignator::Finish() {
  Integer n = GetCount();
  if (n == 0) return;
  TznCustomVariable* last = GetStep(n - 1)->GetSymbol();
  SetTypeCode(last->GetTypeCode());
  SetTypeName(last->GetTypeName());
  SetReadOnly(last->IsReadOnly());
  // A character can be set only where its string can: a write into a constant or into what a
  // call or a read-only property gives would be lost without a word.
  if (n >= 2 && ClassCast<TznStringHelper>(last) && GetStep(n - 2)->GetSymbol()->IsReadOnly()) SetReadOnly(true);
  if (last->GetTypeCode() == ztConstructor && n >= 2) {
    SetTypeCode(ztClass);
    SetTypeName(GetStep(n - 2)->GetSymbol()->GetTypeName());
  }
  TznCustomVariable* first = GetStep(0)->GetSymbol();
  kind_ = zdGeneral;
  // A parameter named without arguments is read and written as a variable is.
  auto plainParam = [&] { return ClassCast<TznParamItem>(first) && GetStep(0)->GetCount() == 0; };
  if (n == 1 && (ClassCast<TznVariable>(first) || plainParam())) {
    kind_ = zdVariable;
    SetRefSymbol(first);
  } else if (n == 1 && GetStep(0)->GetProcedure()) {
    kind_ = zdCall;
  } else if (n == 2 && ClassCast<TznStringVariable>(first) && GetStep(1)->GetCount() > 0) {
    kind_ = zdStringChar;
    SetRefSymbol(first);
    indexExpr_ = GetStep(1)->GetArg(0);
  } else if (n == 2 && ClassCast<TznVariable>(first) && first->GetTypeCode() == ztArray && first->GetRefSymbol()) {
    kind_ = zdArrayElement;
    SetRefSymbol(first);
    indexExpr_ = first->GetRefSymbol();
    indexList_ = GetStep(1);
  }
}

TznDesignator* NewDesignator(Byte Kind, TznScript* Script) {
  switch (Kind) {
    case zdVariable: return new TznVariableDesignator(Script);
    case zdStringChar: return new TznStringDesignator(Script);
    case zdArrayElement: return new TznArrayDesignator(Script);
    case zdCall: return new TznCallDesignator(Script);
    default: return new TznDesignator(Script);
  }
}

void TznDesignator::Borrow(TznDesignator& Other) {
  SwapItems(Other);
  kind_ = Other.kind_;
  indexExpr_ = Other.indexExpr_;
  indexList_ = Other.indexList_;
  SetTypeCode(Other.GetTypeCode());
  SetTypeName(Other.GetTypeName());
  SetReadOnly(Other.IsReadOnly());
  SetRefSymbol(Other.GetRefSymbol());
}

Variant TznDesignator::GetValue() {
  ResolveLazy();
  return Evaluate(false, Null());
}

void TznDesignator::SetValue(const Variant& Value) {
  ResolveLazy();
  Evaluate(true, Value);
}

void TznDesignator::ResolveLazy() {
  if (!lazyIL_) return;
  // A build that fails keeps the element, so the next run binds again: without it the designator
  // would have no steps and do nothing without a word.
  std::unique_ptr<TznDesignator> built(TznILBuilder::BuildLate(script_, lazyIL_.get()));
  lazyIL_.reset();
  bool needResult = GetNeedResult();
  Borrow(*built);
  SetNeedResult(needResult);
}

namespace {

// A macro takes its arguments' source texts instead of their values.
Variant ArgumentValue(TznCustomVariable* Symbol, TznCustomVariable* Arg) {
  auto* expr = Symbol->IsMacro() ? ClassCast<TznExpression>(Arg) : nullptr;
  return expr ? Variant(expr->GetSourceText()) : Arg->GetValue();
}

// The values of a member's arguments, evaluated before any is passed: an argument may call the
// same member, which gives its parameters values of its own.
void EvaluateArguments(TznDesignatorItem* Step, TznCustomVariable* Symbol, TznKeptValues& Args) {
  if (Symbol->GetCount() == 0) return;
  for (Integer k = 0; k < Step->GetCount(); ++k) Args.Push(ArgumentValue(Symbol, Step->GetArg(k)));
}

void PassArguments(TznCustomVariable* Symbol, const TznKeptValues& Args) {
  for (Integer k = 0; k < Symbol->GetCount() && k < Args.GetCount(); ++k) Symbol->GetParam(k)->SetValue(Args.Get(k));
}

// Hands the values of var parameters back to their arguments once the call has ended (the
// caller's frame is current again), since an argument may be one of the caller's locals.
void ReturnVarParameters(TznDesignatorItem* Step, TznCustomVariable* Symbol, TznProcVariable::TCall* Call) {
  Integer passed = std::min(Symbol->GetCount(), Step->GetCount());
  Integer first = 0;
  while (first < passed && !Symbol->GetParam(first)->IsVarParam()) ++first;
  if (first == passed) return;
  TznKeptValues results;
  for (Integer k = first; k < passed; ++k)
    if (Symbol->GetParam(k)->IsVarParam()) results.Push(Symbol->GetParam(k)->GetValue());
  if (Call) Call->End();
  for (Integer k = first, r = 0; k < passed; ++k) {
    if (!Symbol->GetParam(k)->IsVarParam()) continue;
    // Assigning may run calls (an index expression) that push onto the stack.
    Variant result = results.Get(r++);
    Step->GetArg(k)->SetValue(result);
  }
}

// A call of a script procedure. Its arguments are evaluated while the caller's frame is current
// (they may read the parameters of a running call of the same procedure) and go straight into
// the frame of the new call.
Variant CallProcedure(TznDesignatorItem* Step, TznProcVariable* Proc, bool NeedResult) {
  TznProcVariable::TCall call(Proc);
  auto end = Finally([&] { call.End(); });
  Integer params = Proc->GetCount();
  if (params > 0)
    for (Integer k = 0; k < Step->GetCount(); ++k) {
      Variant argument = ArgumentValue(Proc, Step->GetArg(k));
      if (k < params) call.Give(k, std::move(argument));
    }
  call.Enter();
  Proc->SetNeedResult(NeedResult);
  Variant value = Proc->GetValue();
  if (Proc->HasVarParams()) ReturnVarParameters(Step, Proc, &call);
  return value;
}

}  // namespace

Variant TznDesignator::Evaluate(bool Assign, const Variant& V) {
  Variant value = Null();
  TznCustomVariable* previous = nullptr;
  Integer n = GetCount();
  for (Integer i = 0; i < n; ++i) {
    TznDesignatorItem* step = GetStep(i);
    TznCustomVariable* symbol = step->GetSymbol();
    if (TznDesignator* inner = step->GetInnerDesignator()) {
      previous = inner;
      value = inner->GetValue();
      continue;
    }
    bool last = i == n - 1;
    if (TznProcVariable* procedure = step->GetProcedure()) {
      previous = procedure;
      // A routine is never the target of an assignment: the compiler refuses one.
      if (!(Assign && last)) value = CallProcedure(step, procedure, !last || GetNeedResult());
      continue;
    }
    TznKeptValues args;
    EvaluateArguments(step, symbol, args);
    PassArguments(symbol, args);
    if (TznCustomHelper* helper = step->GetHelper()) {
      helper->SetParentRef(previous);
      helper->SetParentValue(value);
      helper->SetScript(script_);
    }
    previous = symbol;
    if (Assign && last) {
      symbol->SetValue(V);
    } else {
      symbol->SetNeedResult(!last || GetNeedResult());
      value = symbol->GetValue();
    }
    ReturnVarParameters(step, symbol, nullptr);
  }
  return value;
}

Variant TznVariableDesignator::GetValue() { return GetRefSymbol()->GetValue(); }

void TznVariableDesignator::SetValue(const Variant& Value) { GetRefSymbol()->SetValue(Value); }

Variant TznCallDesignator::GetValue() {
  TznDesignatorItem* step = GetStep(0);
  return CallProcedure(step, step->GetProcedure(), GetNeedResult());
}

Variant TznStringDesignator::GetValue() {
  String& text = static_cast<TznStringVariable*>(GetRefSymbol())->GetText();
  return Variant(String(1, text[CheckedStringIndex(text, GetIndexExpr()->GetValue())]));
}

void TznStringDesignator::SetValue(const Variant& Value) {
  auto* variable = static_cast<TznStringVariable*>(GetRefSymbol());
  if (variable->IsReadOnly()) return;
  ReplaceStringChar(variable->GetText(), GetIndexExpr()->GetValue(), Value);
}

TznArrayHelper* TznArrayDesignator::Prepare() {
  auto* helper = static_cast<TznArrayHelper*>(GetIndexExpr());
  helper->SetParentRef(GetRefSymbol());
  TznDesignatorItem* indexes = GetIndexList();
  for (Integer k = 0; k < helper->GetCount(); ++k)
    helper->GetParam(k)->SetValue(k < indexes->GetCount() ? indexes->GetArg(k)->GetValue() : Null());
  return helper;
}

Variant TznArrayDesignator::GetValue() { return Prepare()->GetValue(); }

void TznArrayDesignator::SetValue(const Variant& Value) { Prepare()->SetValue(Value); }
