#include "script/zn_designators.h"

#include "platform/rtl/Format.h"
#include "script/zn_expressions.h"
#include "script/zn_ilbuilder.h"
#include "script/zn_script.h"

TznDesignatorItem::TznDesignatorItem(TznCustomVariable* Symbol, const String& SourcePos)
    : symbol_(Symbol),
      inner_(dynamic_cast<TznDesignator*>(Symbol)),
      procedure_(dynamic_cast<TznProcVariable*>(Symbol)),
      helper_(dynamic_cast<TznCustomHelper*>(Symbol)),
      sourcePos_(SourcePos) {}

TznDesignator::TznDesignator(TznScript* Script) : TznCustomVariable("", ztVariant, ""), script_(Script) {}

TznDesignator::~TznDesignator() = default;

TznDesignatorItem* TznDesignator::AddStep(TznCustomVariable* Symbol, const String& SourcePos) {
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
  if (last->GetTypeCode() == ztConstructor && n >= 2) {
    SetTypeCode(ztClass);
    SetTypeName(GetStep(n - 2)->GetSymbol()->GetTypeName());
  }
  TznCustomVariable* first = GetStep(0)->GetSymbol();
  kind_ = zdGeneral;
  if (n == 1 && dynamic_cast<TznVariable*>(first)) {
    kind_ = zdVariable;
    SetRefSymbol(first);
  } else if (n == 2 && dynamic_cast<TznStringVariable*>(first) && GetStep(1)->GetCount() > 0) {
    kind_ = zdStringChar;
    SetRefSymbol(first);
    indexExpr_ = GetStep(1)->GetArg(0);
  } else if (n == 2 && dynamic_cast<TznVariable*>(first) && first->GetTypeCode() == ztArray &&
             first->GetRefSymbol()) {
    kind_ = zdArrayElement;
    SetRefSymbol(first);
    indexExpr_ = first->GetRefSymbol();
    indexList_ = GetStep(1);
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
  std::unique_ptr<TznXMLItem> element = std::move(lazyIL_);
  std::unique_ptr<TznDesignator> built(TznILBuilder::BuildLate(script_, element.get()));
  bool needResult = GetNeedResult();
  Borrow(*built);
  SetNeedResult(needResult);
}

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
    // A procedure that is running already (recursion) keeps its caller's locals aside.
    TznProcVariable* proc = step->GetProcedure();
    TznProcVariable::TSavedLocals saved;
    if (proc && proc->IsExecuting()) saved = proc->SaveLocals();
    struct TRestore {
      TznProcVariable* Proc;
      TznProcVariable::TSavedLocals& Saved;
      ~TRestore() {
        if (Proc && !Saved.empty()) Proc->RestoreLocals(Saved);
      }
    } restore{proc, saved};
    Integer params = symbol->GetCount();
    if (params > 0) {
      std::vector<Variant> args;
      args.reserve(static_cast<size_t>(step->GetCount()));
      for (Integer k = 0; k < step->GetCount(); ++k) {
        TznCustomVariable* arg = step->GetArg(k);
        auto* expr = symbol->IsMacro() ? dynamic_cast<TznExpression*>(arg) : nullptr;
        args.push_back(expr ? Variant(expr->GetSourceText()) : arg->GetValue());
      }
      for (Integer k = 0; k < params && k < static_cast<Integer>(args.size()); ++k)
        symbol->GetParam(k)->SetValue(args[static_cast<size_t>(k)]);
    }
    if (TznCustomHelper* helper = step->GetHelper()) {
      helper->SetParentRef(previous);
      helper->SetParentValue(value);
      helper->SetScript(script_);
    }
    previous = symbol;
    if (Assign && i == n - 1) {
      symbol->SetValue(V);
    } else {
      symbol->SetNeedResult(i != n - 1 || GetNeedResult());
      value = symbol->GetValue();
    }
    for (Integer k = 0; k < params && k < step->GetCount(); ++k)
      if (symbol->GetParam(k)->IsVarParam()) step->GetArg(k)->SetValue(symbol->GetParam(k)->GetValue());
  }
  return value;
}

Variant TznVariableDesignator::GetValue() { return GetRefSymbol()->GetValue(); }

void TznVariableDesignator::SetValue(const Variant& Value) { GetRefSymbol()->SetValue(Value); }

Variant TznStringDesignator::GetValue() {
  String& text = static_cast<TznStringVariable*>(GetRefSymbol())->GetText();
  return Variant(String(1, text[CheckedStringIndex(text, GetIndexExpr()->GetValue())]));
}

void TznStringDesignator::SetValue(const Variant& Value) {
  auto* variable = static_cast<TznStringVariable*>(GetRefSymbol());
  if (variable->IsReadOnly()) return;
  String& text = variable->GetText();
  size_t at = CheckedStringIndex(text, GetIndexExpr()->GetValue());
  String with = VarToStr(Value);
  text[at] = with.empty() ? '\0' : with[0];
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
