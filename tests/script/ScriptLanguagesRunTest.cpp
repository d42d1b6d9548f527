#include "ScriptRuntimeFixture.h"

#include "platform/rtl/ScopeGuard.h"
#include "script/zn_imessages.h"

namespace {

// Whole scripts compiled from source and run: the same program in the four languages gives the
// same output.
class ScriptLanguagesRunTest : public ScriptClassTest {
protected:
  // Compiles and runs Source in Language; the value the script left in Out.
  String Run(const String& Language, const String& Source) {
    Script->ClearProgram();
    Script->SetOwnerTag(kModuleOwnerTag);  // declared by the host, kept when the program is cleared
    Script->DeclareVariable("Out", "String", Variant(String()))->SetValue(Variant(String()));
    Script->SetOwnerTag(0);
    if (!Compile(Source, Language)) {
      ADD_FAILURE() << Language << ": " << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
      return String();
    }
    Script->RunProgram();
    return VarToStr(Script->FindSymbol("Out")->GetValue());
  }
};

const char* const kPascalLoops = R"(var i, n: Integer;
    s: String;
    a: array[0..2] of Integer;
    L: TStringList;

function Fib(k: Integer): Integer;
begin
  if k < 2 then Result := k else Result := Fib(k - 1) + Fib(k - 2);
end;

begin
  n := 0;
  for i := 1 to 10 do n := n + i;
  s := '中文' + IntToStr(n);
  a[0] := 1; a[1] := 2; a[2] := a[0] + a[1];
  try
    RaiseException('错误');
  except
    s := s + ExceptionMessage;
  end;
  L := TStringList.Create;
  L.Add('x');
  Out := s + ',' + IntToStr(Fib(10)) + ',' + IntToStr(a[2]) + ',' + L[0];
end.
)";

const char* const kCppLoops = R"(int i, n;
string s;
int a[3];
TStringList L;

int Fib(int k)
{
  if (k < 2) return k; else return Fib(k - 1) + Fib(k - 2);
}

{
  n = 0;
  for (i = 1; i <= 10; i++) n = n + i;
  s = "中文" + IntToStr(n);
  a[0] = 1; a[1] = 2; a[2] = a[0] + a[1];
  try { RaiseException("错误"); } except { s = s + ExceptionMessage; }
  L = new TStringList;
  L.Add("x");
  Out = s + "," + IntToStr(Fib(10)) + "," + IntToStr(a[2]) + "," + L[0];
}
)";

const char* const kBasicLoops = R"(Dim i, n, s, a[3], L
Function Fib(k)
  If k < 2 Then
    Return k
  Else
    Return Fib(k - 1) + Fib(k - 2)
  End If
End Function
n = 0
For i = 1 To 10
  n = n + i
Next
s = "中文" & IntToStr(n)
a[0] = 1
a[1] = 2
a[2] = a[0] + a[1]
Try
  RaiseException("错误")
Catch
  s = s & ExceptionMessage
End Try
Set L = New TStringList
L.Add("x")
Out = s & "," & IntToStr(Fib(10)) & "," & IntToStr(a[2]) & "," & L[0]
)";

const char* const kJScriptLoops = R"(var i, n, s, a[3], L;
function Fib(k) {
  if (k < 2) return k; else return Fib(k - 1) + Fib(k - 2);
}
n = 0;
for (i = 1; i <= 10; i++) n = n + i;
s = "中文" + IntToStr(n);
a[0] = 1; a[1] = 2; a[2] = a[0] + a[1];
try { RaiseException("错误"); } except { s = s + ExceptionMessage; }
L = new TStringList;
L.Add("x");
Out = s + "," + IntToStr(Fib(10)) + "," + IntToStr(a[2]) + "," + L[0];
)";

TEST_F(ScriptLanguagesRunTest, TheSameProgramGivesTheSameOutputInEveryLanguage) {
  struct Case {
    const char* Language;
    const char* Source;
  } cases[] = {{"PascalScript", kPascalLoops},
               {"C++Script", kCppLoops},
               {"BasicScript", kBasicLoops},
               {"JScript", kJScriptLoops}};
  for (const Case& c : cases) EXPECT_EQ(Run(c.Language, c.Source), "中文55错误,55,3,x") << c.Language;
}

// An array declared with one size holds that many elements from 0 in every language: the last
// is the size less one, the size itself is out of bounds.
TEST_F(ScriptLanguagesRunTest, AnArrayOfOneSizeHoldsThatManyElementsFromZero) {
  struct Case {
    const char* Language;
    const char* Source;
  } cases[] = {
      {"PascalScript",
       "var a: array[3] of Integer;\nbegin\n  a[0] := 1; a[2] := 3;\n  Out := IntToStr(a[0] + a[2]);\n"
       "  try\n    a[3] := 4;\n  except\n    Out := Out + ',' + ExceptionMessage;\n  end;\nend."},
      {"C++Script",
       "int a[3];\n{\n  a[0] = 1; a[2] = 3;\n  Out = IntToStr(a[0] + a[2]);\n"
       "  try { a[3] = 4; } except { Out = Out + \",\" + ExceptionMessage; }\n}\n"},
      {"BasicScript",
       "Dim a[3]\na[0] = 1\na[2] = 3\nOut = IntToStr(a[0] + a[2])\nTry\n  a[3] = 4\nCatch\n"
       "  Out = Out & \",\" & ExceptionMessage\nEnd Try\n"},
      {"JScript",
       "var a[3];\na[0] = 1; a[2] = 3;\nOut = IntToStr(a[0] + a[2]);\n"
       "try { a[3] = 4; } except { Out = Out + \",\" + ExceptionMessage; }\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.Language, c.Source), "4,Array index out of bounds [3]") << c.Language;
}

}  // namespace

namespace {

struct TRunError {
  const char* Name;
  const char* Body;  // statements of a PascalScript main block
  const char* Message;
  const char* Pos;
};

// Each of these scripts used to crash the host or give a wrong result.
TEST_F(ScriptLanguagesRunTest, FaultyScriptsStopWithAnErrorAndItsPosition) {
  TRunError cases[] = {
      {"integer division by zero", "n := 0;\n  n := 5 div n;", "Division by zero", "9:3"},
      {"modulo by zero", "n := 0;\n  n := 5 mod n;", "Division by zero", "9:3"},
      {"shift past the width", "n := 40;\n  n := 1 shl n;", "Shift count 40 outside 0..31", "9:3"},
      {"string index", "s := 'ab';\n  s[3] := 'x';", "String index 3 out of bounds 1..2", "9:3"},
      {"array index", "n := 7;\n  a[n] := 1;", "Array index out of bounds [7]", "9:3"},
      {"a number as an object", "n := 12345;\n  L := TStringList(n);\n  L.Add('x');", "12345 is not a live object",
       "10:3"},
      {"before the constructor", "L := TStringList;\n  L.Add('x');",
       "Instance of TStringList used before its constructor ran", "9:3"},
      {"a bad format", "s := Format('%d', ['text']);", "Format '%d' invalid or incompatible with argument", "8:3"},
      // The innermost statement names the place: the call inside the procedure.
      {"runaway recursion", "Deep(1);", "Too deep recursion", "4:3"},
  };
  for (const TRunError& c : cases) {
    String source =
        String("var n: Integer; s: String; a: array[0..2] of Integer; L: TStringList;\nbegin\n  ") + c.Body + "\nend.";
    source.insert(source.find("begin"), "procedure Deep(d: Integer);\nbegin\n  Deep(d + 1);\nend;\n\n");
    ASSERT_TRUE(Compile(source)) << c.Name << ": " << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
    EXPECT_RAISES_CONTAINING(Script->RunProgram(), Exception, c.Message) << c.Name;
    EXPECT_EQ(Script->GetRunErrorPos(), c.Pos) << c.Name;
  }
}

// A function calling itself through arguments nested many deep takes a native frame for each of
// them at every level: the run ends with the script's error long before the stack runs out, at
// any depth the compiler accepts.
TEST_F(ScriptLanguagesRunTest, RecursionThroughNestedArgumentsStopsBeforeTheStackRunsOut) {
  for (int depth : {100, 170}) {
    String nested = "a";
    for (int i = 0; i < depth; ++i) nested = "F(" + nested + ")";
    ASSERT_TRUE(Compile("var r: Integer;\nfunction F(a: Integer): Integer;\nbegin\n  Result := " + nested +
                        ";\nend;\n\nbegin\n  r := F(1);\nend."))
        << depth << ": " << Script->GetErrorMsg();
    EXPECT_RAISES_CONTAINING(Script->RunProgram(), Exception, "Too deep recursion") << depth;
    EXPECT_EQ(Script->GetRunErrorPos(), "4:3") << depth;
  }
}

// A name in a message stands in single quotes: after the blank of the engine's own texts, right
// after the colon once a host's texts are in force (for a while it came without them).
TEST_F(ScriptLanguagesRunTest, ANameInAMessageStandsInQuotes) {
  String undeclared = "var n: Integer;\nbegin\n";
  for (int line = 3; line < 14; ++line) undeclared += "  n := " + std::to_string(line) + ";\n";
  undeclared += "  yy := 1;\nend.";
  const char* stringMember = "var s: String;\nbegin\n  s.Length := 1;\nend.";
  EXPECT_FALSE(Compile(undeclared));
  EXPECT_EQ(Script->GetErrorMsg(), "Undeclared identifier: 'yy'");
  EXPECT_EQ(Script->GetErrorPos(), "14:5");
  auto reset = Finally(ResetScriptMessages);
  SetScriptMessage("SIdUndeclared", "Undeclared identifier:");
  SetScriptMessage("SIdRedeclared", "Identifier redeclared:");
  SetScriptMessage("SUnknownType", "Unknown type:");
  SetScriptMessage("SStringError", "Strings do not have properties or methods");
  EXPECT_FALSE(Compile(undeclared));
  EXPECT_EQ(Script->GetErrorMsg(), "Undeclared identifier:'yy'");
  EXPECT_FALSE(Compile("var n: Integer;\n    N: String;\nbegin\nend."));
  EXPECT_EQ(Script->GetErrorMsg(), "Identifier redeclared:'N'");
  EXPECT_FALSE(Compile("var n: TNoSuchClass;\nbegin\nend."));
  EXPECT_EQ(Script->GetErrorMsg(), "Unknown type:'TNoSuchClass'");
  EXPECT_FALSE(Compile(stringMember));
  EXPECT_EQ(Script->GetErrorMsg(), "Strings do not have properties or methods");
}

// Setting a character to an empty string used to write a NUL byte into the string, through a
// string variable and through a string parameter alike; now it is an error and the text stays.
TEST_F(ScriptLanguagesRunTest, ACharacterIsNotReplacedByAnEmptyString) {
  String out = Run("PascalScript",
                   "var s: String;\n\n"
                   "procedure Put(p: String);\nbegin\n  try\n    p[1] := '';\n  except\n"
                   "    Out := Out + ExceptionMessage + '|';\n  end;\n  Out := Out + p + '|';\nend;\n\n"
                   "begin\n  s := 'ab';\n  try\n    s[2] := '';\n  except\n"
                   "    Out := Out + ExceptionMessage + '|';\n  end;\n  Put('cd');\n"
                   "  Out := Out + s + IntToStr(Length(s));\nend.");
  const String refused = "A character of a string cannot be replaced by an empty string|";
  EXPECT_EQ(out, refused + refused + "cd|ab2");
}

// A loop up to the largest integer used to wrap around and never end.
TEST_F(ScriptLanguagesRunTest, LoopsUpToTheLargestIntegerEnd) {
  EXPECT_EQ(Run("PascalScript",
                "var i, n: Integer;\nbegin\n  n := 0;\n  for i := 2147483645 to 2147483647 do n := n + 1;\n"
                "  Out := IntToStr(n) + ' ' + IntToStr(i);\nend."),
            "3 2147483647");
  EXPECT_EQ(Run("BasicScript", "n = 0\nFor i = 2147483646 To 2147483647\n  n = n + 1\nNext\nOut = IntToStr(n)\n"), "2");
}

TEST_F(ScriptLanguagesRunTest, CompileErrorsGiveMessageAndPosition) {
  struct Case {
    const char* Language;
    const char* Source;
    String Message;
    const char* Pos;
  } cases[] = {
      // A name's position is where its token ends, as the intermediate program gives it.
      {"PascalScript", "begin\n  x := 1;\nend.", SIdUndeclared + "'x'", "2:4"},
      {"PascalScript", "var s: String;\nbegin\n  for s := 1 to 2 do;\nend.", SForError, "3:3"},
      // The loop used to count in the constant itself.
      {"PascalScript", "const c = 5;\nvar n: Integer;\nbegin\n  for c := 1 to 2 do n := c;\nend.", SForError, "4:3"},
      {"PascalScript", "var n: Integer;\nbegin\n  n := 'a' - 'b';\nend.", SIncompatibleTypes, "3:13"},
      {"PascalScript", "var s: String;\nbegin\n  s.Length := 1;\nend.", SStringError, "3:11"},
      // A character of a constant or of a call's result was set without effect and without a word.
      {"PascalScript", "const c = 'abc';\nbegin\n  c[1] := 'x';\nend.", SLeftCantAssigned, "3:3"},
      {"PascalScript", "var s: String;\nbegin\n  Copy(s, 1, 2)[1] := 'x';\nend.", SLeftCantAssigned, "3:3"},
      {"C++Script", "int n;\n{\n  n = Copy(\"a\");\n}", SNotEnoughParams, "3:11"},
      // An argument of the wrong type is reported at the argument's first token, not at the
      // routine's name nor at the argument's last token.
      {"PascalScript", "var s: String;\nbegin\n  s := Copy('abc', 'x' + 'y', 1);\nend.",
       SIncompatibleTypes + ": 'Integer', 'String'", "3:20"},
      {"C++Script", "string s;\n{\n  s = Copy(\"abc\", 1,\n    \"x\");\n}",
       SIncompatibleTypes + ": 'Integer', 'String'", "4:5"},
      // No rule records an error for a first line that cannot begin a statement; the compile
      // used to fail with an empty message, which counted as success.
      {"BasicScript", "1 = 2\nn = 3\n", "Statement expected", "1:1"},
      {"BasicScript", "  ) \n", "Statement expected", "1:3"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Compile(c.Source, c.Language)) << c.Source;
    EXPECT_EQ(Script->GetErrorMsg(), c.Message) << c.Source;
    EXPECT_EQ(Script->GetErrorPos(), c.Pos) << c.Source;
  }
}

// Blanks, comments and line ends alone make an empty program in BasicScript, whether or not a
// line end is there.
TEST_F(ScriptLanguagesRunTest, ABlankBasicScriptIsAnEmptyProgram) {
  for (const char* source : {"", "   ", "\n\n", "' nothing yet\n"}) {
    SCOPED_TRACE(source);
    EXPECT_TRUE(Compile(source, "BasicScript")) << Script->GetErrorMsg();
    EXPECT_EQ(Script->GetMainStatement()->GetCount(), 0);
  }
}

TEST_F(ScriptLanguagesRunTest, MacroFunctionsReceiveTheTextOfTheirArgument) {
  Script->SetOwnerTag(kModuleOwnerTag);  // kept when the program is cleared
  Script->DeclareFunction(
      "macrofunction Text(e: Variant): String", "", "",
      [](TObject*, TClass, const String&, TznMethodHelper* Caller) { return Caller->GetParamValue(0); });
  Script->SetOwnerTag(0);
  EXPECT_EQ(Run("PascalScript", "begin\n  Out := Text(1 +  2 * 3);\nend."), "1 +  2 * 3");
}

TEST_F(ScriptLanguagesRunTest, ProceduresAreCalledFromTheHost) {
  Run("PascalScript",
      "procedure Twice(var x: Integer);\nbegin\n  x := x * 2;\nend;\n\n"
      "function Add(a, b: Integer): Integer;\nbegin\n  Result := a + b;\nend;\n\nbegin\nend.");
  Variant result;
  Script->CallProcedure("Add", VarArrayOf({V(2), V(3)}), result);
  EXPECT_EQ(result, V(5));
  Variant args = VarArrayOf({V(21)});
  Script->CallProcedureByRef("Twice", args, result);
  EXPECT_EQ(args.GetElement({0}), V(42));
  EXPECT_TRUE(VarIsNull(result));
}

}  // namespace

namespace {

TEST_F(ScriptLanguagesRunTest, CasesAndLoopsGiveTheSameOutputInEveryLanguage) {
  struct Case {
    const char* Language;
    const char* Source;
  } cases[] = {
      {"PascalScript", R"(var i, n: Integer; s: String;
begin
  s := '';
  for i := 1 to 5 do
    case i of
      1, 2: s := s + 'a';
      3..4: s := s + 'b';
    else
      s := s + 'c';
    end;
  n := 0;
  repeat n := n + 1 until n >= 3;
  while n < 6 do n := n + 1;
  Out := s + IntToStr(n);
end.)"},
      {"C++Script", R"(int i, n; string s;
{
  s = "";
  for (i = 1; i <= 5; i++)
    switch (i) {
      case 1, 2: s = s + "a";
      case 3..4: s = s + "b";
      default: s = s + "c";
    }
  n = 0;
  do n = n + 1; while (n < 3);
  while (n < 6) n++;
  Out = s + IntToStr(n);
})"},
      {"BasicScript", R"(s = ""
For i = 1 To 5
  Select Case i
  Case 1, 2:
    s = s & "a"
  Case 3..4:
    s = s & "b"
  Case Else:
    s = s & "c"
  End Select
Next
n = 0
Do
  n = n + 1
Loop Until n >= 3
While n < 6
  n = n + 1
Wend
Out = s & IntToStr(n)
)"},
      {"JScript", R"(var i, n, s = "";
for (i = 1; i <= 5; i++)
  switch (i) {
    case 1, 2: s = s + "a";
    case 3..4: s = s + "b";
    default: s = s + "c";
  }
n = 0;
do n = n + 1; while (n < 3);
while (n < 6) n++;
Out = s + IntToStr(n);
)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.Language, c.Source), "aabbc6") << c.Language;
}

// A break in a branch of a C-like switch ends the switch, as a continue there goes on with the
// loop around it; in Pascal and Basic a case has nothing to break out of, so a break in a branch
// ends the loop around it. The switch at the end shows that the C-like break also ends only the
// switch where no loop is around it.
TEST_F(ScriptLanguagesRunTest, ABreakInACaseEndsTheSwitchInCLikeLanguagesAndTheLoopElsewhere) {
  struct Case {
    const char* Language;
    const char* Source;
    const char* Out;  // iterations run, then iterations that reached the end of the body
  } cases[] = {
      {"PascalScript", R"(var i, n, m: Integer;
begin
  n := 0; m := 0;
  for i := 1 to 3 do
  begin
    n := n + 1;
    case i of
      1: break;
      2: continue;
    end;
    m := m + 1;
  end;
  Out := IntToStr(n) + IntToStr(m);
end.)",
       "10"},
      {"C++Script", R"(int i, n, m;
{
  n = 0; m = 0;
  for (i = 1; i <= 3; i++) {
    n++;
    switch (i) {
      case 1: break;
      case 2: continue;
    }
    m++;
  }
  switch (n) { case 3: break; }
  Out = IntToStr(n) + IntToStr(m);
})",
       "32"},
      {"BasicScript", R"(n = 0
m = 0
For i = 1 To 3
  n = n + 1
  Select Case i
  Case 1:
    Break
  Case 2:
    Continue
  End Select
  m = m + 1
Next
Out = IntToStr(n) & IntToStr(m)
)",
       "10"},
      {"JScript", R"(var i, n = 0, m = 0;
for (i = 1; i <= 3; i++) {
  n++;
  switch (i) {
    case 1: break;
    case 2: continue;
  }
  m++;
}
switch (n) { case 3: break; }
Out = IntToStr(n) + IntToStr(m);
)",
       "32"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.Language, c.Source), c.Out) << c.Language;
}

}  // namespace
