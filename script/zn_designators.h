#pragma once
// Designators: the run-time form of a name chain (a variable, a character of a string, an array
// element, a member of an object, a call with arguments, a class and its constructor). The
// builder resolves each step to a symbol; evaluation walks the chain, feeding each step's value
// to the next step's helper, and reads or assigns the last step.

#include <memory>

#include "script/zn_symbols.h"
#include "script/zn_xml.h"

class TznScript;

// One step: its symbol and its argument or index expressions (the items).
class TznDesignatorItem : public TznItemList {
public:
  TznDesignatorItem(TznCustomVariable* Symbol, const TznSourcePos& SourcePos);
  TznCustomVariable* GetSymbol() const { return symbol_; }
  // The symbol seen as the kinds evaluation treats apart (nullptr when it is none of them),
  // worked out once instead of at every evaluation.
  class TznDesignator* GetInnerDesignator() const {
    return inner_;
  }
  TznProcVariable* GetProcedure() const { return procedure_; }
  TznCustomHelper* GetHelper() const { return helper_; }
  const TznSourcePos& GetSourcePos() const { return sourcePos_; }
  bool IsDefaultProperty() const { return defaultProperty_; }
  void SetDefaultProperty(bool Value) { defaultProperty_ = Value; }
  TznCustomVariable* GetArg(Integer Index) const { return GetItemAs<TznCustomVariable>(Index); }

private:
  bool defaultProperty_ = false;
  TznCustomVariable* symbol_;
  class TznDesignator* inner_;
  TznProcVariable* procedure_;
  TznCustomHelper* helper_;
  TznSourcePos sourcePos_;
};

enum : Byte { zdGeneral = 0, zdVariable = 1, zdStringChar = 2, zdArrayElement = 3, zdCall = 4 };

class TznDesignator : public TznCustomVariable {
  VCL_DECLARE_CLASS(TznDesignator, TznCustomVariable)
  explicit TznDesignator(TznScript* Script);
  ~TznDesignator() override;

  Variant GetValue() override;
  void SetValue(const Variant& Value) override;

  TznDesignatorItem* AddStep(TznCustomVariable* Symbol, const TznSourcePos& SourcePos);
  TznDesignatorItem* GetStep(Integer Index) const { return GetItemAs<TznDesignatorItem>(Index); }
  // Takes type and read-only flag from the last step and decides the kind.
  void Finish();
  // Exchanges the steps with Other and takes over its kind, index fields, type and flags.
  void Borrow(TznDesignator& Other);

  Byte GetKind() const { return kind_; }
  TznScript* GetScript() const { return script_; }
  TznCustomVariable* GetIndexExpr() const { return indexExpr_; }
  TznDesignatorItem* GetIndexList() const { return indexList_; }
  // The element kept for binding when the statement first runs (a member reached through a
  // Variant whose value is not known at compile time).
  void SetLazyIL(std::unique_ptr<TznXMLItem> Value) { lazyIL_ = std::move(Value); }
  bool HasLazyIL() const { return lazyIL_ != nullptr; }

protected:
  Variant Evaluate(bool Assign, const Variant& V);
  void ResolveLazy();

  Byte kind_ = zdGeneral;
  TznScript* script_;
  TznCustomVariable* indexExpr_ = nullptr;
  TznDesignatorItem* indexList_ = nullptr;
  std::unique_ptr<TznXMLItem> lazyIL_;
};

// A new empty designator of the class that evaluates designators of Kind.
TznDesignator* NewDesignator(Byte Kind, TznScript* Script);

// A plain variable.
class TznVariableDesignator : public TznDesignator {
  VCL_DECLARE_CLASS(TznVariableDesignator, TznDesignator)
  using TznDesignator::TznDesignator;
  Variant GetValue() override;
  void SetValue(const Variant& Value) override;
};

// A call of a script procedure, the one step of the designator.
class TznCallDesignator : public TznDesignator {
public:
  using TznDesignator::TznDesignator;
  Variant GetValue() override;
  // A routine is never the target of an assignment: the compiler refuses one.
  void SetValue(const Variant&) override {}
};

// A character of a string variable, indexed in place.
class TznStringDesignator : public TznDesignator {
public:
  using TznDesignator::TznDesignator;
  Variant GetValue() override;
  void SetValue(const Variant& Value) override;
};

// An element of an array variable through its array helper.
class TznArrayDesignator : public TznDesignator {
public:
  using TznDesignator::TznDesignator;
  Variant GetValue() override;
  void SetValue(const Variant& Value) override;

private:
  TznArrayHelper* Prepare();
};
