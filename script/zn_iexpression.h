#pragma once
// Expressions: operator trees grown one token at a time in source order. Operator priorities
// decide where each operator goes, so all four languages share this one tree. Finish types
// every node, marks Boolean and/or for short-circuit evaluation and reports the first type
// error's position. Values are the platform's Variants.

#include <memory>
#include <vector>

#include "script/zn_designators.h"
#include "script/zn_symbols.h"

class TznScript;
class TznSetExpression;

// The type under which statements and designators hold expressions.
class TznCustomExpression : public TznCustomVariable {
  VCL_DECLARE_CLASS(TznCustomExpression, TznCustomVariable)
  TznCustomExpression() = default;
};

enum TznOpCode : Byte {
  opNone,
  opGreat,
  opLess,
  opLessEq,
  opGreatEq,
  opNonEq,
  opEq,
  opPlus,
  opMinus,
  opOr,
  opXor,
  opMul,
  opDivFloat,
  opDivInt,
  opMod,
  opAnd,
  opShl,
  opShr,
  opLeftBracket,
  opRightBracket,
  opNot,
  opUnMinus,
  opIn,
  opIs,
  opStrCat
};

// Integer arithmetic over plain variables and constants as a flat list of steps, run from the
// first to the last over a stack of Integers: a step pushes a variable's or a constant's value,
// or combines the two topmost values with its operator. It gives what the nodes it was made of
// give through GetIntegerValue, without a call for each node.
struct TznIntegerStep {
  TznOpCode Code;                         // the operator; opNone pushes
  TznCustomVariable* Variable = nullptr;  // pushes its stored value when set
  Integer Constant = 0;                   // pushed when no variable is set
};

class TznExpressionNode : public TznCustomVariable {
  VCL_DECLARE_CLASS(TznExpressionNode, TznCustomVariable)
  TznExpressionNode() = default;
  ~TznExpressionNode() override;
  virtual Integer GetPriority() const = 0;
  // The value as a native Integer, for integer arithmetic over plain variables and constants
  // (the commonest expressions of scripts) without a Variant at each step. False when the value
  // at hand is no Integer, or the arithmetic would leave Integer's range or divide by zero: the
  // general GetValue then gives the value, or the error. Nothing with side effects runs here,
  // so GetValue may follow a failed attempt.
  virtual bool GetIntegerValue(Integer& Value) { return false; }
  // Whether GetIntegerValue may succeed: decided once, when the expression is finished.
  virtual bool MayGiveInteger() const { return false; }
  // Appends the steps that give GetIntegerValue's value; only for nodes that MayGiveInteger.
  virtual void AddIntegerSteps(std::vector<TznIntegerStep>&) const {}

  TznExpressionNode* Left = nullptr;   // owned
  TznExpressionNode* Right = nullptr;  // owned
  TznExpressionNode* Parent = nullptr;

  void Attach(TznExpressionNode* Child);
  void Detach(TznExpressionNode* Child);
};

// A constant.
class TznOperandNode : public TznExpressionNode {
  VCL_DECLARE_CLASS(TznOperandNode, TznExpressionNode)
  explicit TznOperandNode(const Variant& Value);
  Integer GetPriority() const override { return 0; }
  bool GetIntegerValue(Integer& Value) override;
  bool MayGiveInteger() const override { return isInteger_; }
  void AddIntegerSteps(std::vector<TznIntegerStep>& Steps) const override;

protected:
  // A node whose value comes from elsewhere (a designator, a set): it keeps no constant, and
  // its stored value stays Null as every symbol's starts.
  TznOperandNode() = default;

private:
  // An Integer constant, kept as one.
  bool isInteger_ = false;
  Integer integer_ = 0;
};

class TznDesignatorNode : public TznOperandNode {
  VCL_DECLARE_CLASS(TznDesignatorNode, TznOperandNode)
  explicit TznDesignatorNode(TznDesignator* Designator);
  ~TznDesignatorNode() override;
  Variant GetValue() override;
  bool GetIntegerValue(Integer& Value) override;
  bool MayGiveInteger() const override { return holdsValue_; }
  void AddIntegerSteps(std::vector<TznIntegerStep>& Steps) const override;
  TznDesignator* GetDesignator() const { return designator_; }

private:
  TznDesignator* designator_;            // owned
  TznCustomVariable* direct_ = nullptr;  // the variable of a plain-variable designator
  bool holdsValue_ = false;              // direct_ reads its stored value (no text variable)
};

class TznSetNode : public TznOperandNode {
  VCL_DECLARE_CLASS(TznSetNode, TznOperandNode)
  explicit TznSetNode(TznSetExpression* Set);
  ~TznSetNode() override;
  Variant GetValue() override;
  bool GetIntegerValue(Integer&) override { return false; }
  bool MayGiveInteger() const override { return false; }
  TznSetExpression* GetSet() const { return set_; }

private:
  TznSetExpression* set_;  // owned
};

class TznOperatorNode : public TznExpressionNode {
  VCL_DECLARE_CLASS(TznOperatorNode, TznExpressionNode)
  explicit TznOperatorNode(TznOpCode Code) : code_(Code) {}
  Integer GetPriority() const override;
  Variant GetValue() override;
  bool GetBoolean() override;
  bool GetIntegerValue(Integer& Value) override;
  bool MayGiveInteger() const override;
  void AddIntegerSteps(std::vector<TznIntegerStep>& Steps) const override;
  TznOpCode GetOpCode() const { return code_; }
  bool IsShortCircuit() const { return shortCircuit_; }
  void SetShortCircuit(bool Value) { shortCircuit_ = Value; }
  // Decides whether both operands may be read as native Integers; the operands are decided first.
  void PrepareIntegerOperands();

private:
  // Both operands read as native Integers, when they are; false when GetValue must evaluate them
  // as Variants.
  bool IntegerOperands(Integer& X, Integer& Y) {
    return integerOperands_ && Left->GetIntegerValue(X) && Right->GetIntegerValue(Y);
  }

  TznOpCode code_;
  bool shortCircuit_ = false;
  bool integerOperands_ = false;
  // The steps of this node's integer arithmetic, made at its first GetIntegerValue, with the
  // stack they run on (no script code runs while they run, so it is never in use twice).
  std::vector<TznIntegerStep> integerSteps_;
  std::vector<Integer> integerStack_;
};

// The operator of a text as the intermediate program writes it (case-insensitive); false for any
// other text.
bool OperatorOfText(const String& Text, TznOpCode& Code);

class TznExpression : public TznCustomExpression {
  VCL_DECLARE_CLASS(TznExpression, TznCustomExpression)
  explicit TznExpression(TznScript* Script);
  ~TznExpression() override;

  Variant GetValue() override;
  void SetValue(const Variant& Value) override;

  void AddOperand(const Variant& Constant);
  void AddDesignator(TznDesignator* Designator);
  void AddSet(TznSetExpression* Set);
  // Inserts an operator; unknown texts add nothing.
  void AddOperator(const String& Text);
  // Completes and type-checks the tree; the position of the first type error, or none.
  TznSourcePos Finish();
  // The variable or designator when the root is a designator, the node when it is another
  // operand, else nullptr.
  TznCustomVariable* GetSimpleOperand() const;
  // What gives the expression's value with the fewest steps: the simple operand, else the root.
  TznCustomVariable* GetEvaluator() const;
  // Rewrites x := x op e into its compound form; " " when nothing was rewritten.
  String SplitCompoundAssign(TznVariableDesignator* Target);

  TznScript* GetScript() const { return script_; }
  // The text of the source the expression was built from; the builder gives it to the arguments
  // of a designator's steps only, the one place a macro reads it.
  const String& GetSourceText() const { return sourceText_; }
  void SetSourceText(const String& Value) { sourceText_ = Value; }
  TznExpressionNode* GetRoot() const { return root_; }

private:
  void AddNode(TznExpressionNode* Node);
  // Puts Node where Child hangs from Parent (at the top when Parent is nullptr).
  void Replace(TznExpressionNode* Parent, TznExpressionNode* Child, TznExpressionNode* Node);
  void CloseBracket();
  void AddBinary(TznOperatorNode* Node);

  // The node the next one hangs from; nullptr while the tree is empty (the next goes on top).
  TznExpressionNode* currentNode_ = nullptr;
  TznExpressionNode* root_ = nullptr;  // owned; the top of the tree
  TznScript* script_;
  String sourceText_;
};

// A set constructor; a nullptr item between two expressions marks a range a..b.
class TznSetExpression : public TznCustomVariable {
public:
  TznSetExpression() = default;
  void AddElement(TznCustomVariable* Expression) { Add(Expression); }
  void AddRange() { Add(nullptr); }
  Variant GetValue() override;
  bool Contains(const Variant& V);
};

// The membership rule of sets and arrays: an element followed by Null and a further element is
// a range.
bool SetContains(const std::vector<Variant>& Values, const std::vector<bool>& RangeMarks, const Variant& V);
