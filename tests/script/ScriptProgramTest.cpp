#include "ScriptRuntimeFixture.h"

#include "platform/classes/Classes.h"
#include "platform/classes/DataModule.h"
#include "platform/testing/TempFolder.h"
#include "script/zn_imessages.h"

namespace {

// Whole PascalScript programs over the binding modules, compiled and run through TznScript.
class ScriptProgramTest : public ScriptClassTest {
protected:
  Variant Value(const String& Name) { return Script->FindSymbol(Name)->GetValue(); }
};

TEST_F(ScriptProgramTest, WithReachesMembersOfItsSubjectThroughHiddenVariables) {
  ASSERT_TRUE(
      Compile("var L, M: TStringList; c: Integer;\nbegin\n"
              "  L := TStringList.Create;\n  M := TStringList.Create;\n"
              "  with L, M do begin Add('a'); Add('b'); c := Count end;\n"
              "  with L do c := c * 10 + Count;\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  // Inside the with, names go to the innermost subject first.
  EXPECT_EQ(Value("c"), V(20));
  EXPECT_NE(Script->FindLocalSymbol("0"), nullptr);
  EXPECT_NE(Script->FindLocalSymbol("1"), nullptr);
}

TEST_F(ScriptProgramTest, AVariantSubjectIsBoundWhenTheStatementRuns) {
  ASSERT_TRUE(
      Compile("var V: Variant; n: Integer;\nbegin\n  V := TStringList.Create;\n"
              "  V.Add('x'); V.Add('y');\n  n := V.Count;\n  with V do n := n + Count;\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("n"), V(4));
  // A member of a Variant that holds no object when the statement runs is an error.
  ASSERT_TRUE(Compile("var V: Variant;\nbegin\n  V.Add('x');\nend."));
  EXPECT_RAISES(Script->RunProgram(), Exception, SClassRequired);
}

TEST_F(ScriptProgramTest, UnitsComeFromTheHostOrFromItsFoldersOnly) {
  TTempFolder folder;
  String unit = "function Half(x: Integer): Integer;\nbegin\n  Result := x div 2;\nend;\n\nbegin\nend.";
  {
    TFileStream file(folder.Path("half.pas"), fmCreate);
    file.WriteBuffer(unit.data(), static_cast<Integer>(unit.size()));
  }
  Script->SetUnitFolders({folder.GetName()});
  ASSERT_TRUE(Compile("uses 'half.pas';\nvar n: Integer;\nbegin\n  n := Half(10);\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("n"), V(5));
  // A unit outside the allowed folders is not read.
  EXPECT_FALSE(Compile("uses '../half.pas';\nbegin\nend."));
  EXPECT_EQ(Script->GetErrorMsg(), "Unit '../half.pas' not found");
  Script->SetUnitFolders({});
  EXPECT_FALSE(Compile("uses 'half.pas';\nbegin\nend."));
  // The host's own text wins.
  Script->SetOnGetUnit(TznGetUnitEvent::FromFunction(
      [](TznScript*, const String&, String& Text) { Text = "const Answer = 42;\nbegin\nend."; }));
  ASSERT_TRUE(Compile("uses 'answer';\nvar n: Integer;\nbegin\n  n := Answer;\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("n"), V(42));
}

TEST_F(ScriptProgramTest, PublishedPropertiesOfHostComponents) {
  Script->SetOwnerTag(kModuleOwnerTag);
  TznClassVariable* cls = Script->DeclareClass(TComponent::StaticClass(), "");
  Script->SetOwnerTag(0);
  ASSERT_NE(cls, nullptr);
  ASSERT_NE(cls->FindMember("Tag"), nullptr);
  TComponent owner(nullptr);
  owner.SetName("Owner1");
  Script->SetOwnerTag(kModuleOwnerTag);  // the host's object stays when the program is cleared
  Script->DeclareObject("C", &owner);
  Script->SetOwnerTag(0);
  ASSERT_TRUE(Compile("var s: String;\nbegin\n  C.Tag := C.Tag + 5;\n  s := C.Name;\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  owner.SetTag(2);
  Script->RunProgram();
  EXPECT_EQ(owner.GetTag(), 7);
  EXPECT_EQ(Value("s"), V("Owner1"));
  Script->ClearProgram();
}

// The main program's handler hears the statements of its procedures too, with the procedure's
// local scope as the sender.
TEST_F(ScriptProgramTest, EveryStatementReportsItsLineToTheHost) {
  std::vector<String> lines;
  Script->SetOnRunLine(TznRunLineEvent::FromFunction([&](TznScript* Sender, const String&, const String& Pos) {
    lines.push_back(Pos + (Sender == Script.get() ? "" : " in a procedure"));
  }));
  ASSERT_TRUE(
      Compile("var s: String;\nprocedure Mark;\nbegin\n  s := s + '!';\nend;\n\n"
              "begin\n  s := 'abc';\n  s[2] := 'X';\n  Mark;\nend."));
  Script->RunProgram();
  EXPECT_EQ(lines, (std::vector<String>{"8:3", "9:3", "10:3", "4:3 in a procedure"}));
  EXPECT_EQ(Value("s"), V("aXc!"));
}

// A three-part for is a statement of its own: it tells its line before its parts run, also when
// it has no first part (it used to be heard only through the statements inside it).
TEST_F(ScriptProgramTest, AThreePartForReportsItsLine) {
  std::vector<String> lines;
  Script->SetOnRunLine(
      TznRunLineEvent::FromFunction([&](TznScript*, const String&, const String& Pos) { lines.push_back(Pos); }));
  ASSERT_TRUE(Compile("int n;\n{\n  n = 0;\n  for (; n < 2; )\n    n++;\n}", "C++Script"))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(lines, (std::vector<String>{"3:3", "4:3", "5:5", "5:5"}));
  EXPECT_EQ(Value("n"), V(2));
}

// Lines are told only while a listener is set anywhere; setting, replacing and clearing
// listeners, and scripts that go with or without one, leave every listener hearing every line.
TEST_F(ScriptProgramTest, ALineIsHeardWhileItsListenerIsSet) {
  std::vector<String> lines;
  auto listener =
      TznRunLineEvent::FromFunction([&](TznScript*, const String&, const String& Pos) { lines.push_back(Pos); });
  {
    TznScript withListener(nullptr), without(nullptr);
    withListener.SetOnRunLine(listener);
    withListener.SetOnRunLine(listener);
    without.SetOnRunLine({});
  }
  ASSERT_TRUE(Compile("var n: Integer;\nbegin\n  n := 1;\n  n := n + 1;\nend."));
  Script->RunProgram();
  EXPECT_TRUE(lines.empty());
  Script->SetOnRunLine(listener);
  Script->RunProgram();
  EXPECT_EQ(lines, (std::vector<String>{"3:3", "4:3"}));
  Script->SetOnRunLine({});
  Script->RunProgram();
  EXPECT_EQ(lines.size(), 2u);
  Script->SetOnRunLine(listener);
  Script->RunProgram();
  EXPECT_EQ(lines.size(), 4u);
}

}  // namespace

namespace {

// A call used to start with the locals and Result the previous call left behind.
TEST_F(ScriptProgramTest, EveryCallStartsWithFreshLocals) {
  ASSERT_TRUE(
      Compile("var a, b: Variant; c, d: Integer;\n"
              "function Maybe(give: Boolean): Variant;\nbegin\n  if give then Result := 1;\nend;\n\n"
              "function Count: Integer;\nvar n: Integer;\nbegin\n  n := n + 1;\n  Result := n;\nend;\n\n"
              "begin\n  a := Maybe(True);\n  b := Maybe(False);\n  c := Count;\n  d := Count;\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("a"), V(1));
  EXPECT_TRUE(VarIsNull(Value("b")));
  EXPECT_EQ(Value("c"), V(1));
  EXPECT_EQ(Value("d"), V(1));
}

// A nested routine that reads a local of its enclosing procedure sees the innermost running
// call's value, and a host's call given fewer arguments than parameters starts the others as
// they were built, not as the last call left them.
TEST_F(ScriptProgramTest, EachCallHasAFrameOfItsOwn) {
  ASSERT_TRUE(
      Compile("var trace: String;\n"
              "procedure Walk(n: Integer);\nvar depth: Integer;\n"
              "  procedure Mark;\n  begin\n    trace := trace + IntToStr(depth);\n  end;\n"
              "begin\n  depth := n;\n  if n > 0 then Walk(n - 1);\n  Mark;\nend;\n\n"
              "function Pair(a, b: Variant): String;\nbegin\n  Result := VarToStr(a) + '/' + VarToStr(b);\nend;\n\n"
              "begin\n  Walk(3);\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(VarToStr(Value("trace")), "0123");
  Variant result;
  Script->CallProcedure("Pair", VarArrayOf({V(1), V(2)}), result);
  EXPECT_EQ(VarToStr(result), "1/2");
  Script->CallProcedure("Pair", VarArrayOf({V(7)}), result);
  EXPECT_EQ(VarToStr(result), "7/");
}

// A recursive call used to hand its var parameter back before the caller's locals were put back,
// which then overwrote what it had handed back.
TEST_F(ScriptProgramTest, RecursiveCallsHandVarParametersBackToTheCallersLocals) {
  ASSERT_TRUE(
      Compile("var r: Integer;\n"
              "procedure Count(n: Integer; var total: Integer);\nvar sub: Integer;\nbegin\n"
              "  if n = 0 then total := 0\n"
              "  else begin\n    Count(n - 1, sub);\n    total := sub + 1;\n  end;\nend;\n\n"
              "begin\n  Count(3, r);\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("r"), V(3));
}

// The locals of a recursive call used to be put back by their place in the scope, which an except
// part declaring its variables in a deeper call shifted (without the system module, which
// declares them for every scope).
TEST_F(ScriptProgramTest, RecursiveCallsKeepTheirLocalsWhenADeeperCallHandlesAnError) {
  ASSERT_TRUE(
      Compile("var r: Variant;\n"
              "function Down(n: Variant): Variant;\nvar keep, zero: Variant;\nbegin\n"
              "  keep := n * 10;\n  zero := 0;\n"
              "  if n = 0 then\n    try\n      keep := 1 div zero;\n    except\n      keep := -1;\n    end\n"
              "  else\n    keep := Down(n - 1) + keep;\n"
              "  Result := keep;\nend;\n\n"
              "begin\n  r := Down(2);\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->UnloadBindingModules();
  ASSERT_EQ(Script->FindSymbol("ExceptionMessage"), nullptr);
  Script->RunProgram();
  EXPECT_EQ(Value("r"), V(29));
}

// Integer arithmetic over variables runs without Variants while every value at hand is an
// Integer; a value of another type, a step past Integer's range and a division by zero give what
// the general rules give, inside a longer expression too.
TEST_F(ScriptProgramTest, IntegerArithmeticOverVariablesKeepsTheGeneralRules) {
  ASSERT_TRUE(
      Compile("var i, big, zero: Integer; v: Variant; a, b, c, d, e: Variant; lt: Boolean;\n"
              "begin\n  i := 7;\n  big := 2147483647;\n  zero := 0;\n  v := 2.5;\n"
              "  a := (i + 3) * (i - 2) mod 9;\n  b := (big + i) - 10;\n  c := (i + v) * 2;\n"
              "  lt := i * 3 < big;\n  d := big * 2 div 2;\n"
              "  try\n    e := (i + 1) div (zero * i);\n  except\n    e := ExceptionMessage;\n  end;\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("a"), V(5));
  EXPECT_EQ(Value("b").GetVType(), varInt64);
  EXPECT_EQ(Value("b"), Variant(Int64{2147483644}));
  EXPECT_EQ(Value("c").GetVType(), varDouble);
  EXPECT_DOUBLE_EQ(Value("c").AsDouble(), 19.0);
  EXPECT_EQ(Value("lt"), Variant(true));
  EXPECT_EQ(Value("d"), Variant(Int64{2147483647}));
  EXPECT_EQ(VarToStr(Value("e")), "Division by zero");
}

// An assignment of integer arithmetic stores the Integer directly only while every operand holds
// an Integer and no step leaves Integer's range; from one run of the same statement to the next
// its operands may change their kind.
TEST_F(ScriptProgramTest, IntegerAssignmentsFollowTheirOperandsFromRunToRun) {
  ASSERT_TRUE(
      Compile("var k: Integer; v, x: Variant; t: String;\nbegin\n"
              "  for k := 1 to 4 do begin\n"
              "    if k = 1 then v := 5;\n    if k = 2 then v := 2.5;\n"
              "    if k = 3 then v := 2147483647;\n    if k = 4 then v := -7;\n"
              "    x := (v + k) * 2 - k mod 3;\n"
              "    t := t + VarToStr(x) + ';';\n  end;\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(VarToStr(Value("t")), "11;7;4294967300;-7;");
  EXPECT_EQ(Value("x").GetVType(), varInteger);
}

// A parameter is read and written as a local variable is: a recursive call changing its own
// copy leaves the caller's, and a var parameter still hands its value back.
TEST_F(ScriptProgramTest, ParametersAreTheCallsOwnVariables) {
  ASSERT_TRUE(
      Compile("var r, t: Integer;\n"
              "function Sum(n: Integer): Integer;\nbegin\n  Result := 0;\n"
              "  if n > 0 then begin\n    n := n - 1;\n    Result := Sum(n) + n + 1;\n  end;\nend;\n\n"
              "procedure Bump(var x: Integer; by: Integer);\nbegin\n  by := by * 2;\n  x := x + by;\nend;\n\n"
              "begin\n  r := Sum(4);\n  t := 1;\n  Bump(t, 5);\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("r"), V(10));
  EXPECT_EQ(Value("t"), V(11));
}

// A call's arguments are evaluated while the caller's frame is current, even when one of them
// calls the same routine: the arguments after it still read the caller's parameters, and a var
// parameter handed back by that inner call reaches the caller's own var parameter.
TEST_F(ScriptProgramTest, ArgumentsThatCallTheSameRoutineReadTheCallersFrame) {
  ASSERT_TRUE(
      Compile("var r, t, u: Integer;\n"
              "function Pick(a, b: Integer): Integer;\nbegin\n"
              "  if a = 0 then Result := b else Result := Pick(Pick(0, a - 1), b + a);\nend;\n\n"
              "function Acc(n: Integer; var total: Integer): Integer;\nbegin\n  Result := n;\n"
              "  if n > 0 then begin\n    total := total + n;\n"
              "    Result := Acc(Acc(0, total) + n - 1, total);\n  end;\nend;\n\n"
              "begin\n  r := Pick(3, 0);\n  t := 100;\n  u := Acc(3, t);\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("r"), V(6));
  EXPECT_EQ(Value("t"), V(106));
  EXPECT_EQ(Value("u"), V(0));
}

// An error escaping a nested call, one raised while an outer call's arguments were evaluated
// among them, leaves the frames as they were: the call that handles it reads its own parameter,
// and the next runs and the host's calls start from a clean stack.
TEST_F(ScriptProgramTest, AnErrorInANestedCallLeavesTheFramesForTheNextCall) {
  ASSERT_TRUE(
      Compile("var r, s: Integer;\n"
              "function Walk(n: Integer): Integer;\nbegin\n"
              "  if n <= 0 then Result := 10 div (n * 0)\n"
              "  else\n    try\n      Result := Walk(Walk(n - 1));\n    except\n"
              "      Result := -n;\n    end;\nend;\n\n"
              "function Sum(n: Integer): Integer;\nbegin\n"
              "  if n = 0 then Result := 0 else Result := Sum(n - 1) + n;\nend;\n\n"
              "begin\n  r := Walk(1) + Walk(2);\n  s := Sum(Walk(0));\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  for (int run = 0; run < 2; ++run) {
    EXPECT_RAISES_CONTAINING(Script->RunProgram(), Exception, "Division by zero");
    // Walk(1) fails in its argument Walk(0), Walk(2) in Walk(Walk(1)) = Walk(-1).
    EXPECT_EQ(Value("r"), V(-1 - 2));
    Variant result;
    Script->CallProcedure("Sum", VarArrayOf({V(4)}), result);
    EXPECT_EQ(result, V(10));
  }
}

// A text local starts empty in every call, a recursive one too, and conditions comparing
// Integers decide as the general comparison does, a Variant holding a Double among them.
TEST_F(ScriptProgramTest, TextLocalsStartEmptyAndConditionsCompareAsValues) {
  ASSERT_TRUE(
      Compile("var r: String; n, i: Integer; v: Variant;\n"
              "function Tag(n: Integer): String;\nvar s: String;\nbegin\n  s := s + 'x';\n"
              "  if n > 0 then s := s + Tag(n - 1);\n  Result := s;\nend;\n\n"
              "begin\n  r := Tag(2);\n  v := 2.5;\n  i := 0;\n  n := 0;\n"
              "  while i < 5 do begin\n    if i >= v then n := n + 1;\n    i := i + 1;\n  end;\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(VarToStr(Value("r")), "xxx");
  EXPECT_EQ(Value("n"), V(2));
}

// Keeping a recursive function's locals aside used to read every symbol of its scope, which ran
// a nested routine once more for each recursive call.
TEST_F(ScriptProgramTest, ANestedRoutineRunsOnlyWhenCalled) {
  ASSERT_TRUE(
      Compile("var calls, r: Integer;\n"
              "function Depth(n: Integer): Integer;\n"
              "  procedure Note;\n  begin\n    calls := calls + 1;\n  end;\n"
              "begin\n  Note;\n  if n = 0 then Result := 0 else Result := Depth(n - 1) + 1;\nend;\n\n"
              "begin\n  calls := 0;\n  r := Depth(3);\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("r"), V(3));
  EXPECT_EQ(Value("calls"), V(4));
}

TEST_F(ScriptProgramTest, AComponentAndWhatItOwnsAreDeclared) {
  TDataModule module(nullptr);
  module.SetName("Data1");
  auto* child = new TComponent(&module);
  child->SetName("Child1");
  child->SetTag(9);
  Script->SetOwnerTag(kModuleOwnerTag);
  Script->DeclareClass(TComponent::StaticClass(), "");
  Script->DeclareClass(TDataModule::StaticClass(), "TComponent");
  Script->SetOwnerTag(0);
  // A component that is no form or data module, of an undeclared class, is left out.
  TznScript plain(nullptr);
  plain.SetName("Plain");
  Script->DeclareComponent(&plain);
  EXPECT_EQ(Script->FindSymbol("Plain"), nullptr);
  Script->SetOwnerTag(kModuleOwnerTag);  // the host's declarations outlive each compile
  Script->DeclareComponent(&module);
  Script->SetOwnerTag(0);
  ASSERT_TRUE(Compile("var t: Integer;\nbegin\n  t := Data1.Child1.Tag;\nend.")) << Script->GetErrorMsg();
  Script->RunProgram();
  EXPECT_EQ(Value("t"), Variant(Int64(9)));
}

// The entries that outlive a compile and the program's own are kept apart; lookups still find
// the newest entry of a name, without regard to case, wherever it is kept.
TEST_F(ScriptProgramTest, TheNewestSymbolOfANameIsFoundWhetherItLastsOrNot) {
  auto declare = [&](const String& Name, NativeInt Tag) {
    auto* v = new TznVariable(Name, ztInteger, "Integer");
    Script->SetOwnerTag(Tag);
    Script->AddSymbol(Name, v);
    Script->SetOwnerTag(0);
    return v;
  };
  const Integer before = Script->GetSymbolCount();
  TznVariable* kept = declare("Answer", kModuleOwnerTag);
  TznVariable* own = declare("ANSWER", 0);
  EXPECT_EQ(Script->FindLocalSymbol("answer"), own);
  EXPECT_EQ(Script->GetSymbolCount(), before + 2);
  Script->ClearProgram();
  EXPECT_EQ(Script->FindLocalSymbol("aNSWER"), kept);
  EXPECT_EQ(Script->GetSymbolCount(), before + 1);
  // A lasting entry added after the program's of the same name is found before it.
  declare("Late", 0);
  TznVariable* late = declare("LATE", kModuleOwnerTag);
  EXPECT_EQ(Script->FindLocalSymbol("late"), late);
  Script->ClearProgram();
  EXPECT_EQ(Script->FindLocalSymbol("Late"), late);
  EXPECT_EQ(Script->FindLocalSymbol("Missing"), nullptr);
}

TEST_F(ScriptProgramTest, ACompileAfterAClearGivesTheSameProgram) {
  const String source =
      "var n: Integer;\nfunction Fib(k: Integer): Integer;\nbegin\n"
      "  if k < 2 then Result := k else Result := Fib(k - 1) + Fib(k - 2);\nend;\n\n"
      "begin\n  n := fib(15);\nend.";
  ASSERT_TRUE(Compile(source)) << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  const Integer symbols = Script->GetSymbolCount();
  Script->RunProgram();
  EXPECT_EQ(Value("n"), V(610));
  for (int round = 0; round < 2; ++round) {
    Script->ClearProgram();
    EXPECT_EQ(Script->FindLocalSymbol("Fib"), nullptr);
    ASSERT_TRUE(Compile(source)) << Script->GetErrorMsg();
    EXPECT_EQ(Script->GetSymbolCount(), symbols);
    Script->RunProgram();
    EXPECT_EQ(Value("N"), V(610));
  }
}

// A compile reads the lines as they are now, whatever changed them since the last compile read
// them: a change in place, or one a host made while that compile was reading them.
TEST_F(ScriptProgramTest, ACompileReadsTheLinesAsTheyAreNow) {
  const String source = "var n: Integer;\nbegin\n  n := 1;\n  n := n * 5;\n  n := n + 1;\nend.";
  struct TCase {
    const char* What;
    std::function<void(TStrings*)> Change;
    Integer Expected;
  };
  const TCase cases[] = {
      {"Put", [](TStrings* L) { L->SetStrings(2, "  n := 2;"); }, 11},
      {"Insert", [](TStrings* L) { L->Insert(5, "  n := n - 7;"); }, -1},
      {"Delete", [](TStrings* L) { L->Delete(4); }, 5},
      {"Exchange", [](TStrings* L) { L->Exchange(3, 4); }, 10},
      {"Move", [](TStrings* L) { L->Move(4, 3); }, 10},
      {"SetText", [](TStrings* L) { L->SetText("var n: Integer;\nbegin\n  n := 3;\nend."); }, 3},
      {"Clear and Add",
       [](TStrings* L) {
         L->Clear();
         for (const char* line : {"var n: Integer;", "begin", "  n := 4;", "end."}) L->Add(line);
       },
       4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(Compile(source)) << Script->GetErrorMsg();
    Script->RunProgram();
    ASSERT_EQ(Value("n"), V(6));
    // The same lines again, then changed in place.
    Script->ClearProgram();
    ASSERT_TRUE(Script->CompileProgram()) << Script->GetErrorMsg();
    c.Change(Script->GetLines());
    Script->ClearProgram();
    ASSERT_TRUE(Script->CompileProgram()) << Script->GetErrorMsg();
    Script->RunProgram();
    EXPECT_EQ(Value("n"), V(c.Expected));
  }
  // A host asked for a unit changes the lines: the compile that asked reads them as they were,
  // the next one as they are.
  Script->SetOnGetUnit(TznGetUnitEvent::FromFunction([](TznScript* Sender, const String&, String& Text) {
    Text = "const Two = 2;\nbegin\nend.";
    Sender->GetLines()->SetStrings(3, "  n := Two * 100;");
  }));
  ASSERT_TRUE(Compile("uses 'two';\nvar n: Integer;\nbegin\n  n := Two;\nend.")) << Script->GetErrorMsg();
  Script->RunProgram();
  EXPECT_EQ(Value("n"), V(2));
  Script->ClearProgram();
  ASSERT_TRUE(Script->CompileProgram()) << Script->GetErrorMsg();
  Script->RunProgram();
  EXPECT_EQ(Value("n"), V(200));
}

// A compile's objects come from its script's arena. A symbol taken out of the table before the
// program is freed keeps its memory after the script is gone, until it is freed itself; and the
// objects of a later compile, cut from chunks a clear emptied, leave it whole.
TEST_F(ScriptProgramTest, ASymbolTakenOutOfItsProgramOutlivesItsScript) {
  auto owner = std::make_unique<TznScript>(nullptr);
  owner->LoadBindingModules();
  const String source = "var kept, other: Integer;\nbegin\n  kept := 7;\n  other := kept * 6;\nend.";
  ASSERT_TRUE(CompileSource(*owner, source, "PascalScript")) << owner->GetErrorMsg();
  owner->RunProgram();
  std::unique_ptr<TznCustomVariable> kept(owner->FindLocalSymbol("kept"));
  owner->ExtractSymbol(kept.get());
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(CompileSource(*owner, source, "PascalScript")) << owner->GetErrorMsg();
    owner->RunProgram();
    EXPECT_EQ(owner->FindLocalSymbol("other")->GetValue(), V(42));
  }
  owner.reset();
  EXPECT_EQ(kept->GetName(), "kept");
  EXPECT_EQ(kept->GetValue(), V(7));
}

// A break or continue outside any loop ends its list; its flag used to stay set, so that every
// later call of the procedure, and every later run of the program, stopped after its first
// statement.
TEST_F(ScriptProgramTest, ABreakOutsideALoopDoesNotCutTheNextRunShort) {
  ASSERT_TRUE(Compile(
      "var n: Integer;\n"
      "procedure P(leave: Boolean);\nbegin\n  if leave then break;\n  n := n + 1;\n  n := n + 1;\nend;\n\n"
      "procedure Q(leave: Boolean);\nbegin\n  if leave then continue;\n  n := n + 10;\nend;\n\n"
      "begin\n  P(True);\n  P(False);\n  Q(True);\n  Q(False);\n  if n > 100 then break;\n  n := n + 100;\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("n"), V(112));
  Script->RunProgram();
  EXPECT_EQ(Value("n"), V(124));
  Variant result;
  Script->CallProcedure("P", VarArrayOf({V(true)}), result);
  Script->CallProcedure("P", VarArrayOf({V(false)}), result);
  EXPECT_EQ(Value("n"), V(126));
}

// The finally part used to stop after its first statement when the protected part was left by
// break or continue, and an exit in the finally part itself was undone.
TEST_F(ScriptProgramTest, TheFinallyPartRunsWholeHoweverTheProtectedPartIsLeft) {
  ASSERT_TRUE(Compile(
      "var s: String; i: Integer;\n"
      "procedure P;\nbegin\n  try\n    s := s + 'p';\n  finally\n    exit;\n  end;\n  s := s + 'after';\nend;\n\n"
      "begin\n  for i := 1 to 3 do\n    try\n      if i = 1 then continue;\n      s := s + 'x';\n      break;\n"
      "    finally\n      s := s + 'a';\n      s := s + 'b';\n    end;\n  s := s + '.';\n  P;\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("s"), V("abxab.p"));
  EXPECT_EQ(Value("i"), V(2));
}

// The calls of a recursive procedure share its scope; the innermost one used to clear the stop as
// it returned, so that every call further out ran to its end.
TEST_F(ScriptProgramTest, AStopEndsEveryRunningCallOfARecursiveProcedure) {
  Script->SetOwnerTag(kModuleOwnerTag);
  Script->DeclareFunction("procedure StopNow", "", "", [&](TObject*, TClass, const String&, TznMethodHelper*) {
    Script->StopProgram();
    return Variant(0);
  });
  Script->SetOwnerTag(0);
  ASSERT_TRUE(
      Compile("var trace: String;\n"
              "procedure Walk(n: Integer);\nbegin\n  if n = 0 then StopNow else Walk(n - 1);\n"
              "  trace := trace + IntToStr(n);\nend;\n\n"
              "begin\n  trace := '';\n  Walk(3);\n  trace := trace + '.';\nend."))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("trace"), V(""));
  // The outermost call leaves its scope without the stop, ready for the next run.
  auto* walk = dynamic_cast<TznProcVariable*>(Script->FindLocalSymbol("Walk"));
  ASSERT_NE(walk, nullptr);
  EXPECT_FALSE(walk->GetLocalScope()->IsTerminated());
}

}  // namespace
