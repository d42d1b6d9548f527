#include "script/zn_statements.h"

#include <limits>

#include "platform/rtl/ScopeGuard.h"
#include "script/zn_iinterpreter.h"

TznStatement::TznStatement(TznScript* Scope, const TznSourcePos& SourcePos, const String& UnitName)
    : scope_(Scope), sourcePos_(SourcePos), unitName_(UnitName) {}

void TznStatement::RunChild(TznStatement* Child) {
  try {
    Child->Execute();
  } catch (const Exception&) {
    // The innermost statement that knows its position names where the error happened.
    if (Child->sourcePos_.IsKnown()) Child->scope_->NoteRunError(Child->sourcePos_.ToString(), Child->unitName_);
    throw;
  }
}

void TznStatement::ExecuteList() {
  TznScript* s = scope_;
  if (s->IsTerminated()) return;
  // A list never changes while it runs.
  for (TznItemList* child : GetItems()) {
    RunChild(static_cast<TznStatement*>(child));
    if (s->IsLeaving()) break;
  }
}

void TznStatement::Execute() { ExecuteList(); }

// ---- assignments ----

TznAssignmentStmt::~TznAssignmentStmt() {
  delete targetDesignator_;
  delete valueExpr_;
}

namespace {

// What gives an expression's value with the fewest steps.
TznCustomVariable* EvaluatorOf(TznCustomVariable* Expression) {
  auto* expr = ClassCast<TznExpression>(Expression);
  return expr ? expr->GetEvaluator() : Expression;
}

}  // namespace

void TznAssignmentStmt::Optimize() {
  target_ = ClassCast<TznVariableDesignator>(targetDesignator_) ? targetDesignator_->GetRefSymbol() : targetDesignator_;
  source_ = EvaluatorOf(valueExpr_);
  compound_ = IsCompound();
  auto* node = ClassCast<TznExpressionNode>(source_);
  bool holdsAnything =
      (ClassCast<TznVariable>(target_) && !ClassCast<TznStringVariable>(target_)) || ClassCast<TznParamItem>(target_);
  integerSource_ = node && node->MayGiveInteger() && holdsAnything && !target_->IsReadOnly() ? node : nullptr;
}

Variant TznAssignmentStmt::Combine(const Variant&, const Variant& Value) const { return Value; }

void TznAssignmentStmt::Execute() {
  RunLine();
  if (GetScope()->IsTerminated()) return;
  if (!target_) Optimize();
  if (!compound_) {
    Integer integer;
    if (integerSource_ && integerSource_->GetIntegerValue(integer))
      target_->SetStoredValue(Variant(integer));
    else
      target_->SetValue(source_->GetValue());
    return;
  }
  if (AppendInPlace()) return;
  Variant current = target_->GetValue();
  Variant value = source_->GetValue();
  target_->SetValue(Combine(current, value));
}

bool TznAssignmentStmt::AppendInPlace() { return false; }

// s := s + text on a string variable grows the string where it is, instead of copying it twice
// for every piece added (which made building a long text quadratic).
bool TznAssignPlusStmt::AppendInPlace() {
  if (!appendChecked_) {
    appendTarget_ = ClassCast<TznStringVariable>(target_);
    appendChecked_ = true;
  }
  TznStringVariable* text = appendTarget_;
  if (!text || text->IsReadOnly()) return false;
  Variant value = source_->GetValue();
  if (!VarIsStr(value)) {
    target_->SetValue(Combine(target_->GetValue(), value));
    return true;
  }
  text->GetText() += VarToStr(value);
  return true;
}

Variant TznAssignPlusStmt::Combine(const Variant& Current, const Variant& Value) const {
  return VarAdd(Current, Value);
}
Variant TznAssignMinusStmt::Combine(const Variant& Current, const Variant& Value) const {
  return VarSub(Current, Value);
}
Variant TznAssignMulStmt::Combine(const Variant& Current, const Variant& Value) const { return VarMul(Current, Value); }
Variant TznAssignDivStmt::Combine(const Variant& Current, const Variant& Value) const {
  return VarRDiv(Current, Value);
}

// ---- calls ----

TznCallStmt::~TznCallStmt() { delete callDesignator_; }

void TznCallStmt::Execute() {
  RunLine();
  if (GetScope()->IsTerminated()) return;
  if (incDec_.empty()) {
    callDesignator_->SetNeedResult(false);
    callDesignator_->GetValue();
  } else if (incDec_ == "+") {
    callDesignator_->SetValue(VarAdd(callDesignator_->GetValue(), Variant(1)));
  } else if (incDec_ == "-") {
    callDesignator_->SetValue(VarSub(callDesignator_->GetValue(), Variant(1)));
  }
}

// ---- conditions ----

TznIfStmt::TznIfStmt(TznScript* Scope, const TznSourcePos& SourcePos, const String& UnitName)
    : TznStatement(Scope, SourcePos, UnitName),
      elseBranch_(std::make_unique<TznStatement>(Scope, SourcePos, UnitName)) {}

TznIfStmt::~TznIfStmt() { delete testExpr_; }

void TznIfStmt::Execute() {
  RunLine();
  if (GetScope()->IsTerminated()) return;
  if (!test_) test_ = EvaluatorOf(testExpr_);
  if (test_->GetBoolean())
    ExecuteList();
  else
    elseBranch_->Execute();
}

TznCaseSelector::~TznCaseSelector() { delete matchSet_; }

bool TznCaseSelector::Matches(const Variant& V) { return matchSet_->Contains(V); }

TznCaseStmt::TznCaseStmt(TznScript* Scope, const TznSourcePos& SourcePos, const String& UnitName)
    : TznStatement(Scope, SourcePos, UnitName),
      elseBranch_(std::make_unique<TznStatement>(Scope, SourcePos, UnitName)) {}

TznCaseStmt::~TznCaseStmt() { delete selectorExpr_; }

void TznCaseStmt::Execute() {
  Variant value = selectorExpr_->GetValue();
  RunLine();
  if (GetScope()->IsTerminated()) return;
  RunBranch(value);
  if (catchesBreak_) GetScope()->SetBreakRequested(false);
}

void TznCaseStmt::RunBranch(const Variant& Value) {
  for (Integer i = 0; i < GetCount(); ++i) {
    auto* selector = GetItemAs<TznCaseSelector>(i);
    if (selector->Matches(Value)) {
      selector->Execute();
      return;
    }
  }
  elseBranch_->Execute();
}

// ---- loops ----

TznLoopStmt::~TznLoopStmt() { delete testExpr_; }

bool TznLoopStmt::RunBody() {
  ExecuteList();
  TznScript* s = GetScope();
  if (s->IsBreakRequested() || s->IsExitRequested() || s->IsTerminated()) return false;
  s->SetContinueRequested(false);
  return true;
}

void TznLoopStmt::EndLoop() {
  GetScope()->SetBreakRequested(false);
  GetScope()->SetContinueRequested(false);
}

bool TznLoopStmt::Test() {
  if (!test_) test_ = EvaluatorOf(testExpr_);
  return test_->GetBoolean();
}

void TznRepeatStmt::Execute() {
  RunLine();
  if (GetScope()->IsTerminated()) return;
  while (RunBody() && Test() != !loopWhileTrue_) {}
  EndLoop();
}

void TznWhileStmt::Execute() {
  RunLine();
  if (GetScope()->IsTerminated()) return;
  while (Test() && RunBody()) {}
  EndLoop();
}

TznForStmt::~TznForStmt() {
  delete fromExpr_;
  delete toExpr_;
}

namespace {

Variant LoopValue(Int64 V) {
  if (V >= std::numeric_limits<Integer>::min() && V <= std::numeric_limits<Integer>::max())
    return Variant(static_cast<Integer>(V));
  return Variant(V);
}

}  // namespace

void TznForStmt::Execute() {
  Int64 first = fromExpr_->GetValue().AsInt64();
  Int64 last = toExpr_->GetValue().AsInt64();
  RunLine();
  if (GetScope()->IsTerminated()) return;
  // The count is fixed before the first iteration, and the counter never steps past the bound:
  // a loop up to the largest integer ends there instead of wrapping around.
  if (downward_ ? first >= last : last >= first) {
    for (Int64 v = first;; v += downward_ ? -1 : 1) {
      loopVar_->GetStoredValueRef() = LoopValue(v);
      if (!RunBody() || v == last) break;
    }
  }
  EndLoop();
}

TznVbForStmt::~TznVbForStmt() {
  delete fromExpr_;
  delete toExpr_;
  delete stepExpr_;
}

void TznVbForStmt::Execute() {
  Variant v = fromExpr_->GetValue();
  Variant last = toExpr_->GetValue();
  Variant step = stepExpr_ ? stepExpr_->GetValue() : Variant(1);
  bool negative = step < Variant(0);
  RunLine();
  if (GetScope()->IsTerminated()) return;
  while (negative ? v >= last : v <= last) {
    loopVar_->SetStoredValue(v);
    if (!RunBody()) break;
    v = VarAdd(v, step);
  }
  EndLoop();
}

TznCppForStmt::TznCppForStmt(TznScript* Scope, const TznSourcePos& SourcePos, const String& UnitName)
    : TznLoopStmt(Scope, SourcePos, UnitName),
      initList_(std::make_unique<TznStatement>(Scope, SourcePos, UnitName)),
      nextList_(std::make_unique<TznStatement>(Scope, SourcePos, UnitName)) {}

void TznCppForStmt::Execute() {
  RunLine();
  if (GetScope()->IsTerminated()) return;
  initList_->Execute();
  if (GetScope()->IsTerminated()) return;
  while (Test() && RunBody()) nextList_->Execute();
  EndLoop();
}

// ---- try ----

TznTryStmt::TznTryStmt(TznScript* Scope, const TznSourcePos& SourcePos, const String& UnitName)
    : TznStatement(Scope, SourcePos, UnitName),
      handlerList_(std::make_unique<TznStatement>(Scope, SourcePos, UnitName)) {}

void TznTryStmt::Execute() {
  RunLine();
  TznScript* s = GetScope();
  if (s->IsTerminated()) return;
  if (catchesErrors_) {
    String className, message;
    try {
      ExecuteList();
      return;
    } catch (const Exception& e) {
      className = e.ClassName();
      message = e.GetMessage();
    }
    s->ClearRunError();
    s->SetOrDeclareVariable("ExceptionClassName", Variant(className));
    s->SetOrDeclareVariable("ExceptionMessage", Variant(message));
    handlerList_->Execute();
    return;
  }
  auto runFinally = Finally([&] { RunFinallyPart(); });
  ExecuteList();
}

void TznTryStmt::RunFinallyPart() {
  // The finally part runs whole, however the protected part was left (exit, break or continue);
  // afterwards that way of leaving goes on, together with any the finally part took itself.
  TznScript* s = GetScope();
  bool exitRequested = s->IsExitRequested();
  bool breakRequested = s->IsBreakRequested();
  bool continueRequested = s->IsContinueRequested();
  s->SetExitRequested(false);
  s->SetBreakRequested(false);
  s->SetContinueRequested(false);
  handlerList_->Execute();
  if (exitRequested) s->SetExitRequested(true);
  if (breakRequested) s->SetBreakRequested(true);
  if (continueRequested) s->SetContinueRequested(true);
}

// ---- jumps and with ----

void TznBreakStmt::Execute() { GetScope()->SetBreakRequested(true); }

void TznContinueStmt::Execute() { GetScope()->SetContinueRequested(true); }

void TznExitStmt::Execute() {
  RunLine();
  GetScope()->SetExitRequested(true);
}

TznWithStmt::~TznWithStmt() { delete subject_; }

void TznWithStmt::Execute() {
  ExecuteList();
  hiddenVar_->SetValue(subject_->GetValue());
}
