#include "ScriptRuntimeFixture.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <memory>
#include <random>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "script/zn_bindings.h"

namespace {

using O = ScriptRuntimeTest::Op;

// ---- the script component ----

TEST_F(ScriptRuntimeTest, DeclaringAnExistingNameKeepsTheSymbolAndItsValue) {
  TznCustomVariable* x = Script->DeclareVariable("X", "Integer", V(1));
  TznScript child(nullptr);
  child.SetParent(Script.get());
  EXPECT_EQ(child.DeclareConstant("x", "Integer", V(2)), x);
  EXPECT_EQ(child.DeclareVariable("X", "Integer", V(3)), x);
  EXPECT_EQ(x->GetValue(), V(1));
  EXPECT_EQ(Script->DeclareConstant("True", "Boolean", Variant(false))->GetValue(), Variant(true));
}

TEST_F(ScriptRuntimeTest, TheNewestOfEqualNamesIsFound) {
  TznCustomVariable* first = NewVariable("abc");
  TznCustomVariable* second = NewVariable("ABC");
  EXPECT_EQ(Script->FindSymbol("Abc"), second);
  Script->ExtractSymbol(second);
  delete second;
  EXPECT_EQ(Script->FindSymbol("Abc"), first);
}

// The table lists its entries by name without regard to case, the newest first among equal names,
// and finds each name's newest, however additions, look-ups, listings and removals interleave.
TEST_F(ScriptRuntimeTest, TheSymbolTableKeepsItsOrderThroughEveryChange) {
  TznScript own(nullptr);
  const NativeInt kFirst = kModuleOwnerTag + 1, kSecond = kModuleOwnerTag + 2;  // program symbols
  // What the table must hold: each entry put in front of its equal names, at its name's place.
  std::vector<std::pair<String, TznCustomVariable*>> model;
  auto add = [&](const String& name, NativeInt owner) {
    own.SetOwnerTag(owner);
    TznCustomVariable* v = NewVariable(name, ztVariant, &own);
    auto at =
        std::find_if(model.begin(), model.end(), [&](const auto& e) { return AnsiCompareText(e.first, name) >= 0; });
    model.insert(at, {name, v});
    return v;
  };
  auto forget = [&](const TznCustomVariable* v) {
    model.erase(std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.second == v; }));
  };
  auto expectModel = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(own.GetSymbolCount(), static_cast<Integer>(model.size()));
    for (size_t i = 0; i < model.size(); ++i) {
      EXPECT_EQ(own.GetSymbolName(static_cast<Integer>(i)), model[i].first) << i;
      EXPECT_EQ(own.GetSymbol(static_cast<Integer>(i)), model[i].second) << i;
    }
    for (const auto& symbol : model) {
      const String& name = symbol.first;
      auto newest =
          std::find_if(model.begin(), model.end(), [&](const auto& e) { return AnsiSameText(e.first, name); });
      EXPECT_EQ(own.FindLocalSymbol(name), newest->second) << name;
    }
    EXPECT_EQ(own.FindLocalSymbol("missing"), nullptr);
  };
  for (const char* name : {"m", "B", "a", "Zed", "b"}) add(name, kFirst);
  expectModel("added");
  for (const char* name : {"A", "c", "Ä", "ä", "m"}) add(name, kSecond);
  TznCustomVariable* newestA = add("a", kSecond);
  expectModel("added after a listing");
  own.ExtractSymbol(newestA);
  forget(newestA);
  delete newestA;
  expectModel("the newest a taken out");
  add("B", kFirst);
  model.erase(
      std::remove_if(model.begin(), model.end(), [](const auto& e) { return e.second->GetOwnerTag() == kSecond; }),
      model.end());
  own.ClearOwnedSymbols(kSecond);
  expectModel("the second owner's cleared");
  own.ClearProgram();
  model.clear();
  expectModel("cleared");
  add("again", 0);
  expectModel("added after clearing");
}

// A large table finds names through an index of each name's newest entry. Whatever order entries
// of many equal names come and go in, each name's newest is found, in tables of every size from
// the first indexed one on.
TEST_F(ScriptRuntimeTest, ALargeTableFindsEachNamesNewestThroughEveryChange) {
  const NativeInt kFirst = kModuleOwnerTag + 1, kSecond = kModuleOwnerTag + 2;  // program symbols
  std::mt19937 random(20261217);
  auto pick = [&](size_t Count) { return static_cast<size_t>(random() % Count); };
  for (size_t size : {16, 17, 23, 40, 90, 300}) {
    SCOPED_TRACE(size);
    TznScript own(nullptr);
    std::vector<String> names;
    for (size_t i = 0; i < size / 3 + 1; ++i) names.push_back("name" + IntToStr(static_cast<Integer>(i)));
    std::vector<TznCustomVariable*> added;  // in the order of adding: the last of a name is its newest
    auto add = [&](NativeInt Owner) {
      String name = names[pick(names.size())];
      if (random() % 2) name = UpperCase(name);
      own.SetOwnerTag(Owner);
      added.push_back(NewVariable(name, ztVariant, &own));
    };
    auto expectNewest = [&](const char* When) {
      SCOPED_TRACE(When);
      for (const String& name : names) {
        auto newest = std::find_if(added.rbegin(), added.rend(),
                                   [&](const TznCustomVariable* v) { return AnsiSameText(v->GetName(), name); });
        EXPECT_EQ(own.FindLocalSymbol(name), newest == added.rend() ? nullptr : *newest) << name;
      }
    };
    for (size_t i = 0; i < size; ++i) add(random() % 2 ? kFirst : kSecond);
    expectNewest("added");
    for (size_t i = 0; i < size / 2; ++i) {
      TznCustomVariable* gone = added[pick(added.size())];
      own.ExtractSymbol(gone);
      added.erase(std::find(added.begin(), added.end(), gone));
      delete gone;
      if (i % 5 == 0) add(kFirst);
    }
    expectNewest("taken out one by one");
    added.erase(std::remove_if(added.begin(), added.end(),
                               [&](const TznCustomVariable* v) { return v->GetOwnerTag() == kSecond; }),
                added.end());
    own.ClearOwnedSymbols(kSecond);
    expectNewest("the second owner's cleared");
    for (size_t i = 0; i < size; ++i) add(kSecond);
    expectNewest("added again");
  }
}

TEST_F(ScriptRuntimeTest, ClearingTheProgramKeepsModulesAndUnbindsTheirHelpers) {
  TznCustomVariable* s = NewVariable("S", ztString);
  s->SetValue(V("hello"));
  std::unique_ptr<TznDesignator> ch(Dsgn({{s, {}}, {Sym("__StringHelper"), {Expr({V(2)})}}}));
  EXPECT_EQ(ch->GetValue(), V("e"));
  auto* helper = static_cast<TznCustomHelper*>(Sym("__StringHelper"));
  Script->SetOwnerTag(7);
  NewVariable("Owned");
  Script->SetOwnerTag(0);
  Script->ClearOwnedSymbols(7);
  EXPECT_EQ(Script->FindSymbol("Owned"), nullptr);
  EXPECT_NE(Script->FindSymbol("S"), nullptr);
  ch.reset();
  Script->ClearProgram();
  EXPECT_EQ(Script->FindSymbol("S"), nullptr);
  EXPECT_NE(Script->FindSymbol("IntToStr"), nullptr);
  EXPECT_EQ(helper->GetParentRef(), nullptr);
  EXPECT_TRUE(VarIsNull(helper->GetParentValue()));
  Script->LoadBindingModules();  // a second load does nothing
  EXPECT_EQ(Script->FindSymbol("IntToStr"), Sym("IntToStr"));
}

// ---- statements ----

TEST_F(ScriptRuntimeTest, CountingLoopsRunAFixedNumberOfTimes) {
  struct Case {
    Variant From, To;
    bool Down;
    Integer Iterations;
    Variant Last;
  } cases[] = {
      {V(1), V(0), false, 0, Null()},
      {V(3), V(1), true, 3, V(1)},
      {V(1), V(5), false, 5, V(5)},
      // Up to the largest integer the loop ends instead of wrapping around.
      {Variant(INT_MAX - 2), Variant(INT_MAX), false, 3, Variant(INT_MAX)},
      {Variant(INT_MIN + 1), Variant(INT_MIN), true, 2, Variant(INT_MIN)},
  };
  for (const Case& c : cases) {
    Script->ClearProgram();
    TznCustomVariable* i = NewVariable("i", ztInteger);
    TznCustomVariable* n = NewVariable("n", ztInteger);
    n->SetValue(V(0));
    auto* loop = Stmt<TznForStmt>();
    loop->SetLoopVar(i);
    loop->SetRange(Expr({c.From}), Expr({c.To}), c.Down);
    Assign(Var("n"), Expr({Var("n"), O{"+"}, V(1)}), loop);
    Assign(Var("i"), Expr({V(100)}), loop);  // changing the variable does not change the count
    Script->RunProgram();
    EXPECT_EQ(n->GetValue(), V(c.Iterations)) << VarToStr(c.From);
    if (c.Iterations) {
      EXPECT_EQ(i->GetValue(), V(100));
    }
  }
}

TEST_F(ScriptRuntimeTest, StepLoopsAndThreePartLoopsWithContinue) {
  TznCustomVariable* i = NewVariable("i");
  TznCustomVariable* sum = NewVariable("sum");
  sum->SetValue(V(0));
  auto* vb = Stmt<TznVbForStmt>();
  vb->SetLoopVar(i);
  vb->SetRange(Expr({V(10)}), Expr({V(1)}), Expr({O{"unminus"}, V(2)}));
  Assign(Var("sum"), Expr({Var("sum"), O{"*"}, V(100), O{"+"}, Var("i")}), vb);
  // for (j = 0; j < 5; j++) { if (j = 2) continue; count = count + 1 }
  TznCustomVariable* j = NewVariable("j");
  TznCustomVariable* count = NewVariable("count");
  count->SetValue(V(0));
  auto* loop = Stmt<TznCppForStmt>();
  Assign(Var("j"), Expr({V(0)}), loop->GetInitList());
  loop->SetTestExpr(Expr({Var("j"), O{"<"}, V(5)}));
  Assign(Var("j"), Expr({Var("j"), O{"+"}, V(1)}), loop->GetNextList());
  auto* test = Stmt<TznIfStmt>(loop);
  test->SetTestExpr(Expr({Var("j"), O{"="}, V(2)}));
  Stmt<TznContinueStmt>(test);
  Assign(Var("count"), Expr({Var("count"), O{"+"}, V(1)}), loop);
  Script->RunProgram();
  EXPECT_EQ(sum->GetValue(), Variant(Int64(1008060402)));
  EXPECT_EQ(count->GetValue(), V(4));
  EXPECT_EQ(j->GetValue(), V(5));
}

TEST_F(ScriptRuntimeTest, RepeatRunsOnceAndBreakEndsOnlyTheInnerLoop) {
  TznCustomVariable* n = NewVariable("n");
  n->SetValue(V(0));
  auto* repeat = Stmt<TznRepeatStmt>();
  repeat->SetTestExpr(Expr({Variant(true)}));
  Assign(Var("n"), Expr({Var("n"), O{"+"}, V(1)}), repeat);
  auto* outer = Stmt<TznWhileStmt>();
  outer->SetTestExpr(Expr({Var("n"), O{"<"}, V(4)}));
  Assign(Var("n"), Expr({Var("n"), O{"+"}, V(1)}), outer);
  auto* inner = Stmt<TznWhileStmt>(outer);
  inner->SetTestExpr(Expr({Variant(true)}));
  Stmt<TznBreakStmt>(inner);
  Script->RunProgram();
  EXPECT_EQ(n->GetValue(), V(4));
}

TEST_F(ScriptRuntimeTest, TryExceptFillsTheExceptionVariables) {
  auto* guarded = Stmt<TznTryStmt>();
  guarded->SetCatchesErrors(true);
  Call(Dsgn({{Sym("RaiseException"), {Expr({V("boom 中文")})}}}), guarded, "2:3");
  TznCustomVariable* seen = NewVariable("seen");
  Assign(Var("seen"), Expr({Var("ExceptionMessage"), O{"+"}, V("/"), O{"+"}, Var("ExceptionClassName")}),
         guarded->GetHandlerList());
  Script->RunProgram();
  EXPECT_EQ(seen->GetValue(), V("boom 中文/Exception"));
  EXPECT_EQ(Script->GetRunErrorPos(), "");
}

// A run-time error leaves where it happened; the operation raises, nothing crashes.
TEST_F(ScriptRuntimeTest, RunTimeErrorsNameTheirPosition) {
  struct Case {
    const char* Name;
    std::function<TznExpression*()> Make;
    const char* Message;
  } cases[] = {
      {"div by zero",
       [&] {
         return Expr({V(1), O{"div"}, V(0)});
       },
       "Division by zero"},
      {"shift",
       [&] {
         return Expr({V(1), O{"shl"}, V(99)});
       },
       "Shift count 99 outside 0..31"},
      {"string index",
       [&] {
         auto* s = Sym("S") ? Sym("S") : NewVariable("S", ztString);
         s->SetValue(V("ab"));
         return Expr({Dsgn({{s, {}}, {Sym("__StringHelper"), {Expr({V(3)})}}})});
       },
       "String index 3 out of bounds 1..2"},
      {"array index",
       [&] {
         auto* a = Sym("A") ? Sym("A") : NewVariable("A");
         a->SetValue(VarArrayOf({V(1)}));
         return Expr({Dsgn({{a, {}}, {Sym("__ArrayHelper"), {Expr({V(5)})}}})});
       },
       "Array index out of bounds [5]"},
  };
  for (const Case& c : cases) {
    Script->ClearProgram();
    TznCustomVariable* r = NewVariable("r");
    Assign(Var("r"), c.Make(), nullptr, "5:9");
    EXPECT_RAISES_CONTAINING(Script->RunProgram(), Exception, c.Message) << c.Name;
    EXPECT_EQ(Script->GetRunErrorPos(), "5:9") << c.Name;
    EXPECT_FALSE(Script->IsRunning());
    (void)r;
  }
}

TEST_F(ScriptRuntimeTest, ExitInsideTryFinallyRunsTheFinallyPart) {
  auto* proc = new TznProcVariable("P", ztVariant, "", false, Script.get());
  Script->AddSymbol("P", proc);
  TznScript* local = proc->GetLocalScope();
  TznCustomVariable* trace = NewVariable("trace");
  trace->SetValue(V(""));
  auto* guarded = Stmt<TznTryStmt>(local->GetMainStatement());
  Stmt<TznExitStmt>(guarded);
  Assign(Var("trace", local), Expr({Var("trace", local), O{"+"}, V("f")}, local), guarded);
  Assign(Var("trace", local), Expr({Var("trace", local), O{"+"}, V("F")}, local), guarded->GetHandlerList());
  Assign(Var("trace", local), Expr({Var("trace", local), O{"+"}, V("after")}, local), local->GetMainStatement());
  Call(Dsgn({{proc, {}}}));
  Assign(Var("trace"), Expr({Var("trace"), O{"+"}, V(".")}));
  Script->RunProgram();
  EXPECT_EQ(trace->GetValue(), V("F."));
}

// ---- procedures and designators ----

// function Fact(n): if n <= 1 then Result := 1 else Result := n * Fact(n - 1); after the inner
// call the caller's n is intact.
TznProcVariable* DeclareFact(ScriptRuntimeTest& T, TznScript* Script) {
  auto* proc = new TznProcVariable("Fact", ztVariant, "", true, Script);
  Script->AddSymbol("Fact", proc);
  TznScript* local = proc->GetLocalScope();
  auto* n = new TznParamItem("n", ztVariant, "", false, false);
  proc->Add(n);
  local->AddSymbol("n", n);
  auto* test = new TznIfStmt(local, TznSourcePos(1, 1), "");
  local->GetMainStatement()->Append(test);
  test->SetTestExpr(T.Expr({T.Dsgn({{n, {}}}, local), ScriptRuntimeTest::Op{"<="}, V(1)}, local));
  T.Assign(T.Var("Result", local), T.Expr({V(1)}, local), test);
  T.Assign(
      T.Var("Result", local),
      T.Expr({T.Dsgn({{n, {}}}, local), ScriptRuntimeTest::Op{"*"},
              T.Dsgn({{proc, {T.Expr({T.Dsgn({{n, {}}}, local), ScriptRuntimeTest::Op{"-"}, V(1)}, local)}}}, local)},
             local),
      test->GetElseBranch());
  return proc;
}

TEST_F(ScriptRuntimeTest, RecursiveFunctionsKeepTheCallersLocals) {
  DeclareFact(*this, Script.get());
  Variant result;
  Script->CallProcedure("Fact", VarArrayOf({V(10)}), result);
  EXPECT_EQ(result, V(3628800));
  Script->CallProcedure("NoSuchThing", VarArrayOf({V(1)}), result);
  EXPECT_TRUE(VarIsNull(result));
}

// Recursion without end used to overflow the native stack.
TEST_F(ScriptRuntimeTest, RunawayRecursionIsAScriptError) {
  auto* proc = new TznProcVariable("Loop", ztVariant, "", false, Script.get());
  Script->AddSymbol("Loop", proc);
  Call(Dsgn({{proc, {}}}, proc->GetLocalScope()), proc->GetLocalScope()->GetMainStatement(), "3:5");
  Call(Dsgn({{proc, {}}}), nullptr, "9:1");
  EXPECT_RAISES_CONTAINING(Script->RunProgram(), EznScriptError, "Too deep recursion");
  EXPECT_EQ(Script->GetRunErrorPos(), "3:5");
  EXPECT_FALSE(proc->IsExecuting());
}

TEST_F(ScriptRuntimeTest, VarParametersWriteBackAndByRefCallsReturnThem) {
  TznCustomVariable* x = NewVariable("x");
  x->SetValue(V(5));
  Call(Dsgn({{Sym("Inc"), {Expr({Var("x")}), Expr({V(1)})}}}));
  Call(Dsgn({{Sym("Dec"), {Expr({Var("x")}), Expr({V(3)})}}}));
  Script->RunProgram();
  EXPECT_EQ(x->GetValue(), V(3));

  auto* proc = new TznProcVariable("Twice", ztVariant, "", false, Script.get());
  Script->AddSymbol("Twice", proc);
  auto* p = new TznParamItem("p", ztVariant, "", false, true);
  proc->Add(p);
  proc->GetLocalScope()->AddSymbol("p", p);
  Assign(Var("p", proc->GetLocalScope()), Expr({Var("p", proc->GetLocalScope()), O{"*"}, V(2)}, proc->GetLocalScope()),
         proc->GetLocalScope()->GetMainStatement());
  Variant args = VarArrayOf({V(21)}), result;
  Script->CallProcedureByRef("Twice", args, result);
  EXPECT_EQ(args.GetElement({0}), V(42));
}

TEST_F(ScriptRuntimeTest, StopProgramEndsTheProcedureAndTheLoop) {
  TznCustomVariable* n = NewVariable("n");
  n->SetValue(V(0));
  Script->DeclareFunction("procedure Stop", "", "", [&](TObject*, TClass, const String&, TznMethodHelper*) {
    Script->StopProgram();
    return Variant(0);
  });
  auto* loop = Stmt<TznWhileStmt>();
  loop->SetTestExpr(Expr({Variant(true)}));
  Assign(Var("n"), Expr({Var("n"), O{"+"}, V(1)}), loop);
  auto* test = Stmt<TznIfStmt>(loop);
  test->SetTestExpr(Expr({Var("n"), O{"="}, V(3)}));
  Call(Dsgn({{Sym("Stop"), {}}}), test);
  Script->RunProgram();
  EXPECT_EQ(n->GetValue(), V(3));
  EXPECT_FALSE(Script->IsTerminated());
}

// ---- a host class from a binding module ----

TEST_F(ScriptClassTest, AConstructedObjectTakesMethodsAndIndexedProperties) {
  TznCustomVariable* l = NewVariable("L", ztClass);
  Assign(Var("L"), Expr({Dsgn({{List(), {}}, {List()->FindMember("Create"), {}}})}));
  Call(Dsgn({{l, {}}, {List()->FindMember("Add"), {Expr({V("一")})}}}));
  Call(Dsgn({{l, {}}, {List()->FindMember("Add"), {Expr({V("b")})}}}));
  Assign(Dsgn({{l, {}}, {List()->GetDefaultProperty(), {Expr({V(1)})}}}), Expr({V("二")}));
  TznCustomVariable* text = NewVariable("t");
  Assign(Var("t"), Expr({Dsgn({{l, {}}, {List()->GetDefaultProperty(), {Expr({V(0)})}}}), O{"+"},
                         Dsgn({{l, {}}, {List()->GetDefaultProperty(), {Expr({V(1)})}}})}));
  TznCustomVariable* count = NewVariable("c");
  Assign(Var("c"), Expr({Dsgn({{l, {}}, {List()->FindMember("Count"), {}}})}));
  Script->RunProgram();
  EXPECT_EQ(text->GetValue(), V("一二"));
  EXPECT_EQ(count->GetValue(), V(2));
  EXPECT_EQ(TListModule::Calls,
            (std::vector<String>{"CREATE", "ADD", "ADD", "STRINGS.SET", "STRINGS.GET", "STRINGS.GET"}));
  EXPECT_TRUE(TznObjectTable::IsObject(l->GetValue()));
}

// Host objects used to pass as raw addresses: any number could be taken for an object.
TEST_F(ScriptClassTest, OnlyLiveObjectsAreObjects) {
  TznCustomVariable* l = NewVariable("L", ztClass);
  NewVariable("c");
  // An instance used before its constructor ran.
  Assign(Var("L"), Expr({Dsgn({{List(), {}}})}));
  Assign(Var("c"), Expr({Dsgn({{l, {}}, {List()->FindMember("Count"), {}}})}), nullptr, "2:1");
  EXPECT_RAISES(Script->RunProgram(), EznScriptError, "Instance of TStringList used before its constructor ran");
  // A freed object's number.
  Script->ClearProgram();
  l = NewVariable("L", ztClass);
  NewVariable("c");
  Assign(Var("L"), Expr({Dsgn({{List(), {}}, {List()->FindMember("Create"), {}}})}));
  Call(Dsgn({{l, {}}, {List()->FindMember("Free"), {}}}));
  Assign(Var("c"), Expr({Dsgn({{l, {}}, {List()->FindMember("Count"), {}}})}), nullptr, "4:2");
  EXPECT_RAISES_CONTAINING(Script->RunProgram(), EznScriptError, "is not a live object");
  EXPECT_EQ(Script->GetRunErrorPos(), "4:2");
  // A destroyed component leaves the table by itself.
  auto* owner = new TComponent(nullptr);
  Variant handle = TznObjectTable::ToVariant(owner);
  EXPECT_EQ(TznObjectTable::ToObject(handle), owner);
  EXPECT_EQ(TznObjectTable::ToVariant(owner), handle);
  delete owner;
  EXPECT_FALSE(TznObjectTable::IsObject(handle));
  EXPECT_RAISES_CONTAINING(TznObjectTable::ToObject(handle), EznScriptError, "is not a live object");
  EXPECT_EQ(TznObjectTable::ToObject(V(0)), nullptr);
  EXPECT_RAISES(TznObjectTable::ToObject(V("x")), EznScriptError, "Object reference expected, got String");
}

// A host object that is no component, freed by the host without telling the script: its handle
// used to stay in the table, naming freed memory, and a new object at the same address took it
// over, so a script could reach an object of another class through an old reference.
TEST_F(ScriptClassTest, AnObjectFreedByTheHostLeavesTheTable) {
  auto* list = new TStringList;
  Variant handle = TznObjectTable::ToVariant(list);
  delete list;
  EXPECT_FALSE(TznObjectTable::IsObject(handle));
  EXPECT_RAISES_CONTAINING(TznObjectTable::ToObject(handle), EznScriptError, "is not a live object");
  // Whatever lands at the freed address gets a handle of its own.
  std::vector<std::unique_ptr<TStringList>> later;
  for (Integer i = 0; i < 8; ++i) {
    later.push_back(std::make_unique<TStringList>());
    EXPECT_NE(TznObjectTable::ToVariant(later.back().get()), handle);
  }
}

TEST_F(ScriptClassTest, IsTestsTheClassOfALiveObject) {
  TznCustomVariable* l = NewVariable("L", ztClass);
  auto list = std::make_unique<TStringList>();
  l->SetValue(TznObjectTable::ToVariant(list.get()));
  EXPECT_EQ(Eval({Var("L"), O{"is"}, Dsgn({{List(), {}}})}), Variant(true));
  l->SetValue(V(0));
  EXPECT_EQ(Eval({Var("L"), O{"is"}, Dsgn({{List(), {}}})}), Variant(false));
}

}  // namespace
