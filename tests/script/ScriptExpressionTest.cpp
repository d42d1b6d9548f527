#include "ScriptRuntimeFixture.h"

namespace {

using O = ScriptRuntimeTest::Op;

TEST_F(ScriptRuntimeTest, OperatorPrioritiesBuildTheTree) {
  EXPECT_EQ(Eval({V(2), O{"+"}, V(3), O{"*"}, V(4)}), V(14));
  EXPECT_EQ(Eval({O{"("}, V(2), O{"+"}, V(3), O{")"}, O{"*"}, V(4)}), V(20));
  EXPECT_EQ(Eval({V(10), O{"-"}, V(4), O{"-"}, V(3)}), V(3));
  EXPECT_EQ(Eval({O{"unminus"}, V(2), O{"*"}, V(3)}), V(-6));
  EXPECT_EQ(Eval({O{"not"}, Variant(true), O{"and"}, Variant(false)}), Variant(false));
  EXPECT_EQ(Eval({V(7), O{"div"}, V(2)}), V(3));
  EXPECT_EQ(Eval({V(1), O{"shl"}, V(4), O{"or"}, V(1)}), V(17));
  EXPECT_EQ(Eval({V(6), O{"and"}, V(3)}), V(2));  // integers: bitwise
}

// A group's content takes the place of its brackets, at the top of the tree as well as below an
// operator on either side; a closing bracket without an opening one changes nothing.
TEST_F(ScriptRuntimeTest, BracketsGroupAtTheTopAndBelowOperators) {
  EXPECT_EQ(Eval({O{"("}, V(2), O{"+"}, V(3), O{")"}}), V(5));
  EXPECT_EQ(Eval({O{"("}, O{"("}, V(7), O{")"}, O{")"}}), V(7));
  EXPECT_EQ(Eval({V(10), O{"-"}, O{"("}, V(4), O{"-"}, V(3), O{")"}}), V(9));
  EXPECT_EQ(Eval({O{"("}, O{"("}, V(10), O{"-"}, V(4), O{")"}, O{"-"}, V(3), O{")"}, O{"*"}, V(2)}), V(6));
  EXPECT_EQ(Eval({O{"("}, V(2), O{"+"}, V(3), O{")"}, O{"*"}, O{"("}, V(4), O{"-"}, V(1), O{")"}}), V(15));
  EXPECT_EQ(Eval({V(2), O{"*"}, O{"("}, V(3), O{"+"}, V(4), O{")"}, O{"-"}, V(1)}), V(13));
  EXPECT_EQ(Eval({V(2), O{")"}, O{"*"}, V(4)}), V(8));
}

// Two Integers take a short way through the operators; what they give is what the Variant rules
// give for every other pair: the same value and the same type, an Int64 past Integer's range.
TEST_F(ScriptRuntimeTest, IntegerOperatorsGiveWhatTheVariantRulesGive) {
  const Integer big = 2147483647, small = -2147483647 - 1;
  struct Case {
    Variant L;
    const char* Op;
    Variant R;
    Variant Expected;
  } cases[] = {
      {V(big), "+", V(1), Variant(Int64{2147483648})},
      {V(small), "-", V(1), Variant(Int64{-2147483649})},
      {V(big), "*", V(big), Variant(Int64{4611686014132420609})},
      {V(small), "div", V(-1), Variant(Int64{2147483648})},
      {V(-7), "mod", V(3), V(-1)},
      {V(7), "div", V(-2), V(-3)},
      {V(3), "-", V(5), V(-2)},
      {V(2), "<", V(3), Variant(true)},
      {V(2), ">=", V(3), Variant(false)},
      {V(4), "<>", V(4), Variant(false)},
      {V(4), "=", V(4), Variant(true)},
  };
  for (const Case& c : cases) {
    Variant got = Eval({c.L, O{c.Op}, c.R});
    EXPECT_EQ(got.GetVType(), c.Expected.GetVType()) << c.Op;
    EXPECT_EQ(got, c.Expected) << c.Op;
    // The general rules, reached through an Int64 operand, agree.
    Variant general = Eval({Variant(Int64{c.L.AsInteger()}), O{c.Op}, c.R});
    EXPECT_EQ(general, c.Expected) << c.Op;
  }
  EXPECT_RAISES(Eval({V(1), O{"mod"}, V(0)}), EDivByZero, "Division by zero");
  EXPECT_RAISES(Eval({V(1), O{"div"}, V(0)}), EDivByZero, "Division by zero");
}

TEST_F(ScriptRuntimeTest, RealDivisionIsTypedFloat) {
  std::unique_ptr<TznExpression> e(Expr({V(7), O{"/"}, V(2)}));
  EXPECT_EQ(e->GetTypeCode(), ztFloat);
  EXPECT_DOUBLE_EQ(e->GetValue().AsDouble(), 3.5);
}

TEST_F(ScriptRuntimeTest, TypeErrorsReportTheOperatorsPosition) {
  delete Expr({V("a"), O{"-"}, V("b")}, nullptr, "4:7");
  EXPECT_EQ(LastTypeError, "4:7");
  delete Expr({Variant(true), O{"+"}, V(1)}, nullptr, "2:3");
  EXPECT_EQ(LastTypeError, "2:3");
  delete Expr({V("a"), O{"+"}, V("b")});
  EXPECT_EQ(LastTypeError, "");
}

TEST_F(ScriptRuntimeTest, SetsAndArraysHoldRanges) {
  auto contains = [&](Integer x) {
    auto* set = new TznSetExpression();
    set->AddElement(Expr({V(1)}));
    set->AddElement(Expr({V(3)}));
    set->AddRange();
    set->AddElement(Expr({V(5)}));
    set->AddElement(Expr({V(9)}));
    std::unique_ptr<TznExpression> e(new TznExpression(Script.get()));
    e->AddOperand(V(x));
    e->AddOperator("in");
    e->AddSet(set);
    e->Finish();
    return e->GetValue().AsBoolean();
  };
  EXPECT_TRUE(contains(4));
  EXPECT_TRUE(contains(9));
  EXPECT_FALSE(contains(2));
  EXPECT_FALSE(contains(6));
  TznCustomVariable* a = NewVariable("A");
  a->SetValue(VarArrayOf({V(1), V(2), V(8)}));
  EXPECT_EQ(Eval({V(8), O{"in"}, Var("A")}), Variant(true));
  // An array counted from 1, as a script may create one, is scanned over its own bounds.
  Variant fromOne = VarArrayCreate({1, 3}, varVariant);
  fromOne.PutElement({1}, V(1));
  fromOne.PutElement({2}, Null());
  fromOne.PutElement({3}, V(5));
  a->SetValue(fromOne);
  EXPECT_EQ(Eval({V(4), O{"in"}, Var("A")}), Variant(true));
  EXPECT_EQ(Eval({V(6), O{"in"}, Var("A")}), Variant(false));
}

TEST_F(ScriptRuntimeTest, BooleanAndSkipsItsRightSideOnlyWhenBothSidesAreBoolean) {
  Integer calls = 0;
  TznMethodHelper* f = Script->DeclareFunction("function Probe: Boolean", "", "",
                                               [&](TObject*, TClass, const String&, TznMethodHelper*) {
                                                 ++calls;
                                                 return Variant(true);
                                               });
  EXPECT_EQ(Eval({Variant(false), O{"and"}, Dsgn({{f, {}}})}), Variant(false));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Eval({Variant(true), O{"or"}, Dsgn({{f, {}}})}), Variant(true));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Eval({Variant(true), O{"and"}, Dsgn({{f, {}}})}), Variant(true));
  EXPECT_EQ(calls, 1);
}

TEST_F(ScriptRuntimeTest, StrCatJoinsOnlyAfterANativeString) {
  EXPECT_EQ(Eval({V("ab"), O{"strcat"}, V(1)}), V("ab1"));
  EXPECT_EQ(Eval({V(1), O{"strcat"}, V(2)}), V(3));
}

// Integer faults that used to be undefined or wrong are errors of the script.
TEST_F(ScriptRuntimeTest, IntegerFaultsAreErrors) {
  EXPECT_RAISES(Eval({V(1), O{"div"}, V(0)}), EDivByZero, "Division by zero");
  EXPECT_RAISES(Eval({V(1), O{"mod"}, V(0)}), EDivByZero, "Division by zero");
  EXPECT_EQ(Eval({Variant(INT32_MIN), O{"div"}, V(-1)}), Variant(Int64(2147483648LL)));
  EXPECT_RAISES(Eval({Variant(Int64(INT64_MIN)), O{"div"}, V(-1)}), EVariantOverflowError,
                "Arithmetic overflow occurred");
  EXPECT_RAISES(Eval({V(1), O{"shl"}, V(32)}), EznScriptError, "Shift count 32 outside 0..31");
  EXPECT_RAISES(Eval({V(1), O{"shr"}, V(-1)}), EznScriptError, "Shift count -1 outside 0..31");
  EXPECT_EQ(Eval({Variant(Int64(1)), O{"shl"}, V(40)}), Variant(Int64(1) << 40));
  EXPECT_RAISES(Eval({Variant(Int64(1)), O{"shl"}, V(64)}), EznScriptError, "Shift count 64 outside 0..63");
}

}  // namespace

namespace {

using O = ScriptRuntimeTest::Op;

// Integer operands take a shorter way; it must give exactly what the platform's Variant gives.
TEST_F(ScriptRuntimeTest, IntegerArithmeticMatchesThePlatformVariant) {
  const Integer values[] = {0, 1, -1, 7, -7, 46341, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1};
  struct OpCase {
    const char* Text;
    Variant (*Platform)(const Variant&, const Variant&);
  } ops[] = {
      {"+", VarAdd},
      {"-", VarSub},
      {"*", VarMul},
      {"div", VarIntDiv},
      {"mod", VarMod},
      {">", [](const Variant& a, const Variant& b) { return Variant(a > b); }},
      {"<=", [](const Variant& a, const Variant& b) { return Variant(a <= b); }},
      {"=", [](const Variant& a, const Variant& b) { return Variant(a == b); }},
      {"<>", [](const Variant& a, const Variant& b) { return Variant(!(a == b)); }},
  };
  for (const OpCase& op : ops)
    for (Integer a : values)
      for (Integer b : values) {
        if (b == 0 && (String(op.Text) == "div" || String(op.Text) == "mod")) continue;
        Variant expected = op.Platform(Variant(a), Variant(b));
        Variant got = Eval({Variant(a), O{op.Text}, Variant(b)});
        EXPECT_EQ(got.GetVType(), expected.GetVType()) << a << " " << op.Text << " " << b;
        EXPECT_TRUE(VarSameValue(got, expected)) << a << " " << op.Text << " " << b;
      }
}

}  // namespace
