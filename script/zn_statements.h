#pragma once
// Statements: the executable tree of a compiled script. Control flow that leaves a list early
// (break, continue, exit, stop) travels as flags on the scope, never as exceptions, so script
// errors and host exceptions stay the only exceptions.

#include <memory>

#include "script/zn_designators.h"
#include "script/zn_iexpression.h"
#include "script/zn_iinterpreter.h"

class TznScript;

// The statement list and the base of every statement; its items are child statements.
class TznStatement : public TznItemList {
public:
  TznStatement(TznScript* Scope, const TznSourcePos& SourcePos, const String& UnitName);
  // Runs the children in order while the scope allows.
  virtual void Execute();
  void Append(TznStatement* Child) { Add(Child); }

  TznScript* GetScope() const { return scope_; }
  const TznSourcePos& GetSourcePos() const { return sourcePos_; }
  const String& GetUnitName() const { return unitName_; }

protected:
  void RunLine() { scope_->NotifyRunLine(unitName_, sourcePos_); }
  // Runs a child statement; an error escaping it leaves the child's position with the scope.
  static void RunChild(TznStatement* Child);
  void ExecuteList();

private:
  TznScript* scope_;
  TznSourcePos sourcePos_;
  String unitName_;
};

class TznAssignmentStmt : public TznStatement {
public:
  using TznStatement::TznStatement;
  ~TznAssignmentStmt() override;
  void Execute() override;
  void SetTarget(TznDesignator* Value) { targetDesignator_ = Value; }
  void SetValueExpr(TznCustomVariable* Value) { valueExpr_ = Value; }
  TznDesignator* GetTargetDesignator() const { return targetDesignator_; }
  TznCustomVariable* GetValueExpr() const { return valueExpr_; }
  // Caches the variable of a plain target and the simple operand of the value.
  void Optimize();

protected:
  // The compound statements combine the target's value with the source's.
  virtual Variant Combine(const Variant& Current, const Variant& Value) const;
  virtual bool IsCompound() const { return false; }
  // Completes the assignment without reading the target when that is cheaper; false when the
  // general way must run.
  virtual bool AppendInPlace();

  TznDesignator* targetDesignator_ = nullptr;  // owned
  TznCustomVariable* valueExpr_ = nullptr;     // owned
  TznCustomVariable* target_ = nullptr;
  TznCustomVariable* source_ = nullptr;
  // The source when it may give a native Integer and the target is a variable that holds
  // whatever it is given: the assignment then stores the Integer without the general way.
  TznExpressionNode* integerSource_ = nullptr;
  bool compound_ = false;  // IsCompound, told once
};

class TznAssignPlusStmt : public TznAssignmentStmt {
public:
  using TznAssignmentStmt::TznAssignmentStmt;

protected:
  bool IsCompound() const override { return true; }
  bool AppendInPlace() override;
  Variant Combine(const Variant& Current, const Variant& Value) const override;

private:
  bool appendChecked_ = false;
  TznStringVariable* appendTarget_ = nullptr;
};
class TznAssignMinusStmt : public TznAssignmentStmt {
public:
  using TznAssignmentStmt::TznAssignmentStmt;

protected:
  bool IsCompound() const override { return true; }
  Variant Combine(const Variant& Current, const Variant& Value) const override;
};
class TznAssignMulStmt : public TznAssignmentStmt {
public:
  using TznAssignmentStmt::TznAssignmentStmt;

protected:
  bool IsCompound() const override { return true; }
  Variant Combine(const Variant& Current, const Variant& Value) const override;
};
class TznAssignDivStmt : public TznAssignmentStmt {
public:
  using TznAssignmentStmt::TznAssignmentStmt;

protected:
  bool IsCompound() const override { return true; }
  Variant Combine(const Variant& Current, const Variant& Value) const override;
};

class TznCallStmt : public TznStatement {
public:
  using TznStatement::TznStatement;
  ~TznCallStmt() override;
  void Execute() override;
  void SetDesignator(TznDesignator* Value) { callDesignator_ = Value; }
  TznDesignator* GetDesignator() const { return callDesignator_; }
  void SetIncDec(const String& Value) { incDec_ = Value; }

private:
  TznDesignator* callDesignator_ = nullptr;  // owned
  String incDec_;
};

// A statement with a condition and an else list (if), or a selector and an else list (case).
class TznIfStmt : public TznStatement {
public:
  TznIfStmt(TznScript* Scope, const TznSourcePos& SourcePos, const String& UnitName);
  ~TznIfStmt() override;
  void Execute() override;
  void SetTestExpr(TznCustomVariable* Value) { testExpr_ = Value; }
  TznStatement* GetElseBranch() const { return elseBranch_.get(); }

private:
  TznCustomVariable* testExpr_ = nullptr;  // owned
  TznCustomVariable* test_ = nullptr;      // what gives its value with the fewest steps
  std::unique_ptr<TznStatement> elseBranch_;
};

class TznCaseSelector : public TznStatement {
public:
  using TznStatement::TznStatement;
  ~TznCaseSelector() override;
  void SetMatchSet(TznSetExpression* Value) { matchSet_ = Value; }
  bool Matches(const Variant& V);

private:
  TznSetExpression* matchSet_ = nullptr;  // owned
};

class TznCaseStmt : public TznStatement {
public:
  TznCaseStmt(TznScript* Scope, const TznSourcePos& SourcePos, const String& UnitName);
  ~TznCaseStmt() override;
  void Execute() override;
  void SetSelectorExpr(TznCustomVariable* Value) { selectorExpr_ = Value; }
  TznStatement* GetElseBranch() const { return elseBranch_.get(); }
  // A switch of the C-like languages is what a break in its branches ends; the case of the
  // other languages lets that break go on to the loop around it.
  void SetCatchesBreak(bool Value) { catchesBreak_ = Value; }

private:
  void RunBranch(const Variant& Value);
  TznCustomVariable* selectorExpr_ = nullptr;  // owned
  std::unique_ptr<TznStatement> elseBranch_;
  bool catchesBreak_ = false;
};

// The loops share the flag handling of one iteration.
class TznLoopStmt : public TznStatement {
public:
  using TznStatement::TznStatement;
  ~TznLoopStmt() override;
  void SetTestExpr(TznCustomVariable* Value) { testExpr_ = Value; }

protected:
  // Runs the body once; false when the loop must end (break or exit).
  bool RunBody();
  void EndLoop();
  bool Test();
  TznCustomVariable* testExpr_ = nullptr;  // owned
  TznCustomVariable* test_ = nullptr;      // what gives its value with the fewest steps
};

class TznRepeatStmt : public TznLoopStmt {
public:
  using TznLoopStmt::TznLoopStmt;
  void Execute() override;
  void SetLoopWhileTrue(bool Value) { loopWhileTrue_ = Value; }

private:
  bool loopWhileTrue_ = false;
};

class TznWhileStmt : public TznLoopStmt {
public:
  using TznLoopStmt::TznLoopStmt;
  void Execute() override;
};

class TznForStmt : public TznLoopStmt {
public:
  using TznLoopStmt::TznLoopStmt;
  ~TznForStmt() override;
  void Execute() override;
  void SetRange(TznCustomVariable* From, TznCustomVariable* To, bool Downward) {
    fromExpr_ = From;
    toExpr_ = To;
    downward_ = Downward;
  }
  void SetLoopVar(TznCustomVariable* Value) { loopVar_ = Value; }

private:
  TznCustomVariable* fromExpr_ = nullptr;  // owned
  TznCustomVariable* toExpr_ = nullptr;    // owned
  bool downward_ = false;
  TznCustomVariable* loopVar_ = nullptr;
};

class TznVbForStmt : public TznLoopStmt {
public:
  using TznLoopStmt::TznLoopStmt;
  ~TznVbForStmt() override;
  void Execute() override;
  void SetRange(TznCustomVariable* From, TznCustomVariable* To, TznCustomVariable* Step) {
    fromExpr_ = From;
    toExpr_ = To;
    stepExpr_ = Step;
  }
  void SetLoopVar(TznCustomVariable* Value) { loopVar_ = Value; }

private:
  TznCustomVariable* fromExpr_ = nullptr;  // owned
  TznCustomVariable* toExpr_ = nullptr;    // owned
  TznCustomVariable* stepExpr_ = nullptr;  // owned, may be nullptr
  TznCustomVariable* loopVar_ = nullptr;
};

class TznCppForStmt : public TznLoopStmt {
public:
  TznCppForStmt(TznScript* Scope, const TznSourcePos& SourcePos, const String& UnitName);
  void Execute() override;
  TznStatement* GetInitList() const { return initList_.get(); }
  TznStatement* GetNextList() const { return nextList_.get(); }

private:
  std::unique_ptr<TznStatement> initList_;
  std::unique_ptr<TznStatement> nextList_;
};

class TznTryStmt : public TznStatement {
public:
  TznTryStmt(TznScript* Scope, const TznSourcePos& SourcePos, const String& UnitName);
  void Execute() override;
  void SetCatchesErrors(bool Value) { catchesErrors_ = Value; }
  TznStatement* GetHandlerList() const { return handlerList_.get(); }

private:
  void RunFinallyPart();
  bool catchesErrors_ = false;
  std::unique_ptr<TznStatement> handlerList_;
};

class TznBreakStmt : public TznStatement {
public:
  using TznStatement::TznStatement;
  void Execute() override;
};

class TznContinueStmt : public TznStatement {
public:
  using TznStatement::TznStatement;
  void Execute() override;
};

class TznExitStmt : public TznStatement {
public:
  using TznStatement::TznStatement;
  void Execute() override;
};

class TznWithStmt : public TznStatement {
public:
  using TznStatement::TznStatement;
  ~TznWithStmt() override;
  void Execute() override;
  void SetSubject(TznDesignator* Designator, TznCustomVariable* HiddenVar) {
    subject_ = Designator;
    hiddenVar_ = HiddenVar;
  }

private:
  TznDesignator* subject_ = nullptr;  // owned
  TznCustomVariable* hiddenVar_ = nullptr;
};
