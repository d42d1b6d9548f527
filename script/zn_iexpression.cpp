#include "script/zn_iexpression.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "script/zn_iinterpreter.h"

VCL_IMPLEMENT_CLASS(TznCustomExpression)
VCL_IMPLEMENT_CLASS(TznExpression)
VCL_IMPLEMENT_CLASS(TznExpressionNode)
VCL_IMPLEMENT_CLASS(TznOperandNode)
VCL_IMPLEMENT_CLASS(TznDesignatorNode)
VCL_IMPLEMENT_CLASS(TznSetNode)
VCL_IMPLEMENT_CLASS(TznOperatorNode)

TznExpressionNode::~TznExpressionNode() {
  delete Left;
  delete Right;
}

void TznExpressionNode::Attach(TznExpressionNode* Child) {
  if (!Left)
    Left = Child;
  else
    Right = Child;
  Child->Parent = this;
}

void TznExpressionNode::Detach(TznExpressionNode* Child) {
  if (Left == Child)
    Left = nullptr;
  else if (Right == Child)
    Right = nullptr;
}

namespace {

Byte TypeCodeOfConstant(const Variant& V) {
  switch (V.GetVType()) {
    case varBoolean: return ztBoolean;
    case varSingle:
    case varDouble:
    case varCurrency: return ztFloat;
    case varOleStr:
    case varString: return ztString;
    default: return ztInteger;
  }
}

}  // namespace

TznOperandNode::TznOperandNode(const Variant& Value) {
  SetStoredValue(Value);
  SetTypeCode(TypeCodeOfConstant(Value));
  isInteger_ = Value.GetVType() == varInteger;
  if (isInteger_) integer_ = Value.AsInteger();
}

TznDesignatorNode::TznDesignatorNode(TznDesignator* Designator) : designator_(Designator) {
  SetTypeCode(Designator->GetTypeCode());
  SetTypeName(Designator->GetTypeName());
  if (ClassCast<TznVariableDesignator>(Designator)) direct_ = Designator->GetRefSymbol();
  // Variables and parameters read their stored value; a text variable keeps its value as text.
  holdsValue_ = direct_ && !ClassCast<TznStringVariable>(direct_) &&
                (ClassCast<TznVariable>(direct_) || ClassCast<TznParamItem>(direct_));
}

TznDesignatorNode::~TznDesignatorNode() { delete designator_; }

Variant TznDesignatorNode::GetValue() { return direct_ ? direct_->GetValue() : designator_->GetValue(); }

namespace {

bool StoredInteger(const Variant& Stored, Integer& Value) {
  if (Stored.GetVType() != varInteger) return false;
  Value = Stored.AsInteger();
  return true;
}

}  // namespace

bool TznOperandNode::GetIntegerValue(Integer& Value) {
  Value = integer_;
  return isInteger_;
}

bool TznDesignatorNode::GetIntegerValue(Integer& Value) {
  return holdsValue_ && StoredInteger(direct_->GetStoredValue(), Value);
}

void TznOperandNode::AddIntegerSteps(std::vector<TznIntegerStep>& Steps) const {
  Steps.push_back({opNone, nullptr, integer_});
}

void TznDesignatorNode::AddIntegerSteps(std::vector<TznIntegerStep>& Steps) const {
  Steps.push_back({opNone, direct_, 0});
}

TznSetNode::TznSetNode(TznSetExpression* Set) : set_(Set) {}

TznSetNode::~TznSetNode() { delete set_; }

Variant TznSetNode::GetValue() { return set_->GetValue(); }

// ---------------------------------------------------------------------------------------------
// Operators.

namespace {

struct TOperatorText {
  std::string_view Text;
  TznOpCode Code;
  Integer Priority;
};

constexpr TOperatorText kOperators[] = {
    {" ", opNone, 7},    {">", opGreat, 4},         {"<", opLess, 4},
    {"<=", opLessEq, 4}, {">=", opGreatEq, 4},      {"<>", opNonEq, 4},
    {"=", opEq, 4},      {"+", opPlus, 3},          {"STRCAT", opStrCat, 3},
    {"-", opMinus, 3},   {"OR", opOr, 3},           {"XOR", opXor, 3},
    {"*", opMul, 2},     {"/", opDivFloat, 2},      {"DIV", opDivInt, 2},
    {"MOD", opMod, 2},   {"AND", opAnd, 2},         {"SHL", opShl, 2},
    {"SHR", opShr, 2},   {"(", opLeftBracket, 6},   {")", opRightBracket, 5},
    {"NOT", opNot, 1},   {"UNMINUS", opUnMinus, 1}, {"IN", opIn, 4},
    {"IS", opIs, 4},
};

bool IsComparison(TznOpCode Code) {
  return Code == opGreat || Code == opLess || Code == opLessEq || Code == opGreatEq || Code == opNonEq || Code == opEq;
}

// Shift counts beyond the operand's width used to wrap around silently.
void CheckShiftCount(const Variant& Value, const Variant& Count) {
  if (VarIsNull(Value) || VarIsNull(Count)) return;
  TVarType t = Value.GetVType();
  Int64 width = t == varInt64 || t == varUInt64 || Count.GetVType() == varInt64 ? 64 : 32;
  Int64 n = Count.AsInt64();
  if (n < 0 || n >= width) throw EznScriptError("Shift count " + IntToStr(n) + " outside 0.." + IntToStr(width - 1));
}

bool IsInstanceOf(const Variant& Object, TznExpressionNode* ClassNode) {
  auto* designatorNode = ClassCast<TznDesignatorNode>(ClassNode);
  TznDesignator* d = designatorNode ? designatorNode->GetDesignator() : nullptr;
  auto* cls = d && d->GetCount() > 0 ? ClassCast<TznClassVariable>(d->GetStep(0)->GetSymbol()) : nullptr;
  if (!cls) throw EznScriptError("Class type required");
  TObject* obj = TznObjectTable::ToObject(Object);
  return obj && obj->InheritsFrom(cls->GetClassRef());
}

// As SameText compares, without making a text of either.
bool SameOperatorText(std::string_view A, std::string_view B) {
  auto sameLetters = [](char X, char Y) { return AsciiUpper(X) == AsciiUpper(Y); };
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), sameLetters);
}

// The operators of one character, the commonest, by their character (kNoOperator for the
// others): read from the table once instead of searching it for every operator of a program.
constexpr Byte kNoOperator = 0xFF;
constexpr auto kOneCharacterOperators = [] {
  std::array<Byte, 128> codes{};
  codes.fill(kNoOperator);
  for (const TOperatorText& op : kOperators)
    if (op.Text.size() == 1) codes[static_cast<unsigned char>(op.Text[0])] = op.Code;
  return codes;
}();

// The priorities by operator code, read from the table once: inserting an operator compares
// priorities up the tree.
constexpr auto kPriorities = [] {
  std::array<Integer, opStrCat + 1> priorities{};
  for (const TOperatorText& op : kOperators) priorities[op.Code] = op.Priority;
  return priorities;
}();

}  // namespace

bool OperatorOfText(const String& Text, TznOpCode& Code) {
  if (Text.size() == 1) {
    const auto c = static_cast<unsigned char>(Text[0]);
    const Byte code = c < kOneCharacterOperators.size() ? kOneCharacterOperators[c] : kNoOperator;
    if (code == kNoOperator) return false;
    Code = static_cast<TznOpCode>(code);
    return true;
  }
  for (const TOperatorText& op : kOperators)
    if (SameOperatorText(Text, op.Text)) {
      Code = op.Code;
      return true;
    }
  return false;
}

Integer TznOperatorNode::GetPriority() const { return kPriorities[code_]; }

bool SetContains(const std::vector<Variant>& Values, const std::vector<bool>& RangeMarks, const Variant& V) {
  size_t i = 0, n = Values.size();
  while (i < n) {
    if (i + 2 < n && RangeMarks[i + 1]) {
      if (V >= Values[i] && V <= Values[i + 2]) return true;
      i += 3;
    } else {
      if (V == Values[i]) return true;
      ++i;
    }
  }
  return false;
}

namespace {

Variant IntegerResult(Int64 R) {
  bool fits = R >= std::numeric_limits<Integer>::min() && R <= std::numeric_limits<Integer>::max();
  return fits ? Variant(static_cast<Integer>(R)) : Variant(R);
}

bool IsIntegerArithmetic(TznOpCode Code) {
  return Code == opPlus || Code == opMinus || Code == opMul || Code == opDivInt || Code == opMod;
}

// X op Y for the integer arithmetic operators; false for a division by zero.
bool IntegerArithmetic(TznOpCode Code, Int64 X, Int64 Y, Int64& R) {
  switch (Code) {
    case opPlus: R = X + Y; return true;
    case opMinus: R = X - Y; return true;
    case opMul: R = X * Y; return true;
    default:
      if (Y == 0) return false;
      R = Code == opMod ? X % Y : X / Y;
      return true;
  }
}

// Two Integers, the commonest operands of scripts, are combined without the general rules'
// classification; the results are the ones those rules give (a result past Integer's range is an
// Int64). Only for comparisons and the integer arithmetic operators.
bool IntegerComparison(TznOpCode Code, Int64 X, Int64 Y) {
  switch (Code) {
    case opGreat: return X > Y;
    case opLess: return X < Y;
    case opLessEq: return X <= Y;
    case opGreatEq: return X >= Y;
    case opNonEq: return X != Y;
    default: return X == Y;
  }
}

Variant IntegerValue(TznOpCode Code, Int64 X, Int64 Y) {
  if (IsComparison(Code)) return Variant(IntegerComparison(Code, X, Y));
  Int64 r;
  if (!IntegerArithmetic(Code, X, Y, r)) throw EDivByZero("Division by zero");
  return IntegerResult(r);
}

// The value of an operator whose two operands have been evaluated.
Variant BinaryValue(TznOpCode Code, const Variant& L, const Variant& R) {
  if (L.GetVType() == varInteger && R.GetVType() == varInteger && (IsIntegerArithmetic(Code) || IsComparison(Code)))
    return IntegerValue(Code, L.AsInteger(), R.AsInteger());
  switch (Code) {
    case opGreat: return Variant(L > R);
    case opLess: return Variant(L < R);
    case opLessEq: return Variant(L <= R);
    case opGreatEq: return Variant(L >= R);
    case opNonEq: return Variant(!(L == R));
    case opEq: return Variant(L == R);
    case opPlus: return VarAdd(L, R);
    case opStrCat:
      if (L.GetVType() == varString) return Variant(L.AsString() + VarToStr(R));
      return VarAdd(L, R);
    case opMinus: return VarSub(L, R);
    case opOr: return VarOr(L, R);
    case opXor: return VarXor(L, R);
    case opMul: return VarMul(L, R);
    case opDivFloat: return VarRDiv(L, R);
    case opDivInt: return VarIntDiv(L, R);
    case opMod: return VarMod(L, R);
    case opAnd: return VarAnd(L, R);
    case opShl: CheckShiftCount(L, R); return VarShl(L, R);
    case opShr: CheckShiftCount(L, R); return VarShr(L, R);
    case opIn: {
      if (!VarIsArray(R)) throw EznScriptError("Set or array expected after in");
      std::vector<Variant> values;
      std::vector<bool> marks;
      // Every element, whatever the array counts from: an array created from 1 is scanned too.
      for (Integer i = VarArrayLowBound(R, 1); i <= VarArrayHighBound(R, 1); ++i) {
        values.push_back(R.GetElement({i}));
        marks.push_back(VarIsNull(values.back()));
      }
      return Variant(SetContains(values, marks, L));
    }
    default: return Null();
  }
}

}  // namespace

void TznOperatorNode::PrepareIntegerOperands() {
  integerOperands_ = (IsIntegerArithmetic(code_) || IsComparison(code_)) && Left && Right && Left->MayGiveInteger() &&
                     Right->MayGiveInteger();
}

bool TznOperatorNode::MayGiveInteger() const { return integerOperands_ && IsIntegerArithmetic(code_); }

void TznOperatorNode::AddIntegerSteps(std::vector<TznIntegerStep>& Steps) const {
  Left->AddIntegerSteps(Steps);
  Right->AddIntegerSteps(Steps);
  Steps.push_back({code_, nullptr, 0});
}

bool TznOperatorNode::GetIntegerValue(Integer& Value) {
  if (!TznOperatorNode::MayGiveInteger()) return false;
  if (integerSteps_.empty()) {
    AddIntegerSteps(integerSteps_);
    integerStack_.resize(integerSteps_.size());
  }
  Integer* top = integerStack_.data();  // one past the topmost value
  for (const TznIntegerStep& step : integerSteps_) {
    if (step.Code == opNone) {
      if (!step.Variable)
        *top = step.Constant;
      else if (!StoredInteger(step.Variable->GetStoredValue(), *top))
        return false;
      ++top;
      continue;
    }
    Int64 r;
    if (!IntegerArithmetic(step.Code, top[-2], top[-1], r) || r < std::numeric_limits<Integer>::min() ||
        r > std::numeric_limits<Integer>::max())
      return false;
    --top;
    top[-1] = static_cast<Integer>(r);
  }
  Value = top[-1];
  return true;
}

bool TznOperatorNode::GetBoolean() {
  Integer x, y;
  // A comparison of two Integers, the commonest condition, without a Variant for its result.
  if (IsComparison(code_) && IntegerOperands(x, y)) return IntegerComparison(code_, x, y);
  return GetValue().AsBoolean();
}

Variant TznOperatorNode::GetValue() {
  Integer x, y;
  // Two Integers give what the general rules give them, without a Variant for each operand.
  if (IntegerOperands(x, y)) return IntegerValue(code_, x, y);
  Variant l = Left ? Left->GetValue() : Null();
  switch (code_) {
    case opNone: return l;
    case opNot: return VarNot(l);
    case opUnMinus: return VarNeg(l);
    case opAnd:
      if (shortCircuit_ && !l.AsBoolean()) return l;
      if (shortCircuit_) return Right->GetValue();
      break;
    case opOr:
      if (shortCircuit_ && l.AsBoolean()) return l;
      if (shortCircuit_) return Right->GetValue();
      break;
    case opIs: return Variant(IsInstanceOf(l, Right));
    case opIn:
      if (auto* set = ClassCast<TznSetNode>(Right)) return Variant(set->GetSet()->Contains(l));
      break;
    default: break;
  }
  return BinaryValue(code_, l, Right ? Right->GetValue() : Null());
}

// ---------------------------------------------------------------------------------------------
// The expression.

TznExpression::TznExpression(TznScript* Script) : script_(Script) {}

TznExpression::~TznExpression() { delete root_; }

Variant TznExpression::GetValue() { return root_->GetValue(); }

void TznExpression::SetValue(const Variant& Value) {
  if (IsReadOnly()) return;
  if (auto* node = ClassCast<TznDesignatorNode>(root_)) node->GetDesignator()->SetValue(Value);
}

void TznExpression::AddNode(TznExpressionNode* Node) {
  Node->SetSourcePos(GetSourcePos());
  if (currentNode_)
    currentNode_->Attach(Node);
  else
    root_ = Node;
  currentNode_ = Node;
}

void TznExpression::Replace(TznExpressionNode* Parent, TznExpressionNode* Child, TznExpressionNode* Node) {
  if (Node) Node->Parent = Parent;
  if (!Parent)
    root_ = Node;
  else if (Parent->Left == Child)
    Parent->Left = Node;
  else
    Parent->Right = Node;
}

void TznExpression::AddOperand(const Variant& Constant) { AddNode(new TznOperandNode(Constant)); }

void TznExpression::AddDesignator(TznDesignator* Designator) { AddNode(new TznDesignatorNode(Designator)); }

void TznExpression::AddSet(TznSetExpression* Set) { AddNode(new TznSetNode(Set)); }

void TznExpression::AddOperator(const String& Text) {
  TznOpCode code;
  if (!OperatorOfText(Text, code)) return;
  // A closing bracket only ends its group: it has no node of its own.
  if (code == opRightBracket) {
    CloseBracket();
    return;
  }
  auto* node = new TznOperatorNode(code);
  // The operators written before their operand, as the intermediate program spells them (in any
  // case, as the operators are read); the texts are compared only for those codes.
  bool prefix = code == opLeftBracket || (code == opUnMinus && SameOperatorText(Text, "unminus")) ||
                (code == opNot && SameOperatorText(Text, "not"));
  if (prefix) {
    AddNode(node);
  } else {
    node->SetSourcePos(GetSourcePos());
    AddBinary(node);
  }
}

void TznExpression::CloseBracket() {
  TznExpressionNode* c = currentNode_;
  while (c && !(ClassCast<TznOperatorNode>(c) && static_cast<TznOperatorNode*>(c)->GetOpCode() == opLeftBracket))
    c = c->Parent;
  // The intermediate program balances brackets; a stray one changes nothing.
  if (!c) return;
  // The group's content takes the bracket's place.
  TznExpressionNode* parent = c->Parent;
  TznExpressionNode* inner = c->Left;
  c->Left = nullptr;
  Replace(parent, c, inner);
  delete c;
  currentNode_ = inner ? inner : parent;
}

void TznExpression::AddBinary(TznOperatorNode* Node) {
  if (!currentNode_) {
    root_ = Node;
    currentNode_ = Node;
    return;
  }
  TznExpressionNode* l = nullptr;
  TznExpressionNode* c = currentNode_;
  auto* op = ClassCast<TznOperatorNode>(c);
  if (!(op && op->GetOpCode() == opLeftBracket)) {
    l = c;
    c = c->Parent;
  }
  // Up past the operators that bind at least as tightly, to an open bracket or the top.
  while (c && Node->GetPriority() >= c->GetPriority()) {
    l = c;
    c = c->Parent;
  }
  if (l) {
    Replace(c, l, Node);
    Node->Attach(l);
  } else {
    c->Attach(Node);
  }
  currentNode_ = Node;
}

namespace {

struct TCheck {
  TznScript* Script;
  TznSourcePos ErrorPos;

  TznTypedItem Run(TznExpressionNode* Node) {
    if (!Node) return {ztVariant, ""};
    auto* op = ClassCast<TznOperatorNode>(Node);
    if (!op) return Node->GetTypedItem();
    TznTypedItem l = Run(op->Left);
    TznTypedItem r = Run(op->Right);
    op->PrepareIntegerOperands();
    TznOpCode code = op->GetOpCode();
    if (l.TypeCode == ztBoolean && r.TypeCode == ztBoolean) op->SetShortCircuit(true);
    bool classTest = code == opIs && l.TypeCode == ztClass && r.TypeCode == ztClass;
    bool ok = classTest || TypesCompatible(l, r, Script);
    if (ok) ok = Allowed(l.TypeCode, code);
    if (!ok) {
      if (!ErrorPos.IsKnown()) ErrorPos = op->GetSourcePos().IsKnown() ? op->GetSourcePos() : TznSourcePos(0, 0);
      return l;
    }
    TznTypedItem result = l;
    if (IsComparison(code) || code == opIn || code == opIs)
      result = {ztBoolean, ""};
    else if ((l.TypeCode == ztInteger && r.TypeCode == ztFloat) || (l.TypeCode == ztFloat && r.TypeCode == ztInteger))
      result = {ztFloat, ""};
    else if (l.TypeCode == ztInteger && r.TypeCode == ztInteger && code == opDivFloat)
      result = {ztFloat, ""};
    op->SetTypeCode(result.TypeCode);
    op->SetTypeName(result.TypeName);
    return result;
  }

  static bool Allowed(Byte Left, TznOpCode Code) {
    switch (Left) {
      case ztBoolean:
        return Code == opNonEq || Code == opEq || Code == opOr || Code == opXor || Code == opAnd || Code == opNot;
      case ztChar:
      case ztString: return IsComparison(Code) || Code == opPlus || Code == opIn || Code == opStrCat;
      case ztClass:
      case ztArray: return Code == opEq || Code == opNonEq || Code == opIs;
      default: return true;
    }
  }
};

}  // namespace

TznSourcePos TznExpression::Finish() {
  // An expression without any node evaluates as an operator without operands.
  if (!root_) {
    root_ = new TznOperatorNode(opNone);
    currentNode_ = root_;
  }
  TCheck check{script_, {}};
  TznTypedItem type = check.Run(root_);
  SetTypeCode(type.TypeCode);
  SetTypeName(type.TypeName);
  auto* node = ClassCast<TznDesignatorNode>(root_);
  SetReadOnly(!node || node->GetDesignator()->IsReadOnly());
  return check.ErrorPos;
}

TznCustomVariable* TznExpression::GetSimpleOperand() const {
  if (auto* node = ClassCast<TznDesignatorNode>(root_)) {
    TznDesignator* d = node->GetDesignator();
    if (ClassCast<TznVariableDesignator>(d)) return d->GetRefSymbol();
    return d;
  }
  if (ClassCast<TznOperandNode>(root_)) return root_;
  return nullptr;
}

TznCustomVariable* TznExpression::GetEvaluator() const {
  TznCustomVariable* simple = GetSimpleOperand();
  return simple ? simple : root_;
}

namespace {

bool IsDesignatorOf(TznExpressionNode* Node, TznCustomVariable* Variable) {
  auto* node = ClassCast<TznDesignatorNode>(Node);
  if (!node) return false;
  auto* d = ClassCast<TznVariableDesignator>(node->GetDesignator());
  return d && d->GetRefSymbol() == Variable;
}

}  // namespace

String TznExpression::SplitCompoundAssign(TznVariableDesignator* Target) {
  auto* op = ClassCast<TznOperatorNode>(root_);
  if (!op || !Target) return " ";
  TznOpCode code = op->GetOpCode();
  const char* text = code == opPlus       ? "+"
                     : code == opMinus    ? "-"
                     : code == opMul      ? "*"
                     : code == opDivFloat ? "/"
                                          : nullptr;
  if (!text) return " ";
  // Only x := x op e is rewritten: turning x := e op x round would change the result of an
  // operator that is not commutative for the values at hand (string joins, Variants).
  if (!IsDesignatorOf(op->Left, Target->GetRefSymbol())) return " ";
  TznExpressionNode* rest = op->Right;
  if (!rest) return " ";
  op->Right = nullptr;
  rest->Parent = nullptr;
  delete root_;
  root_ = rest;
  currentNode_ = rest;
  SetTypeCode(rest->GetTypeCode());
  return text;
}

// ---------------------------------------------------------------------------------------------

Variant TznSetExpression::GetValue() {
  Integer n = GetCount();
  if (n == 0) return VarArrayCreate({0, -1}, varVariant);
  Variant result = VarArrayCreate({0, n - 1}, varVariant);
  for (Integer i = 0; i < n; ++i) {
    auto* item = GetItemAs<TznCustomVariable>(i);
    result.PutElement({i}, item ? item->GetValue() : Null());
  }
  return result;
}

bool TznSetExpression::Contains(const Variant& V) {
  std::vector<Variant> values;
  std::vector<bool> marks;
  for (Integer i = 0; i < GetCount(); ++i) {
    auto* item = GetItemAs<TznCustomVariable>(i);
    values.push_back(item ? item->GetValue() : Null());
    marks.push_back(item == nullptr);
  }
  return SetContains(values, marks, V);
}
