// The four built-in languages: their grammar texts as registered, the same small program in
// each turned into the intermediate program, and compile errors with their message and place.
#include <gtest/gtest.h>

#include "script/zn_itools.h"
#include "tests/script/CompileHost.h"

namespace {

TEST(LanguagesTest, TheFourLanguagesAreRegisteredWithTheirLexicalSettings) {
  struct Case {
    const char* Language;
    const char* HexPrefix;
    const char* Quote;
    const char* LineComment1;
    const char* LineComment2;
    const char* BlockComment1;
    bool SkipLineEnds, MatchCase, DeclarationsRequired;
    const char* Continuation;
    const char* Keyword;
  } cases[] = {
      {"PascalScript", "$", "'", "//", "", "{,}", true, false, true, "", "downto"},
      {"C++Script", "0x", "\"", "//", "", "/*,*/", true, true, true, "", "define"},
      {"BasicScript", "0x", "\"", "'", "rem", "/\\,/\\", false, false, false, "_", "wend"},
      {"JScript", "0x", "\"", "//", "", "/*,*/", true, false, false, "", "function"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    TCompileHost host;
    TznILParser parser(&host);
    parser.LoadGrammar(c.Language);
    const TznParser& lexer = *parser.GetLexer();
    EXPECT_EQ(lexer.GetHexPrefix(), c.HexPrefix);
    EXPECT_EQ(lexer.GetQuoteChars(), c.Quote);
    EXPECT_EQ(lexer.GetLineComment1(), c.LineComment1);
    EXPECT_EQ(lexer.GetLineComment2(), c.LineComment2);
    EXPECT_EQ(lexer.GetBlockComment1(), c.BlockComment1);
    EXPECT_EQ(lexer.GetSkipLineEnds(), c.SkipLineEnds);
    EXPECT_EQ(lexer.GetMatchCase(), c.MatchCase);
    EXPECT_EQ(parser.GetDeclarationsRequired(), c.DeclarationsRequired);
    EXPECT_EQ(lexer.GetContinuationChar(), c.Continuation);
    EXPECT_TRUE(lexer.IsKeyword(c.Keyword));
    EXPECT_EQ(parser.GetGrammarDoc()->GetRoot()->GetProp("text"), c.Language);
  }
}

TEST(LanguagesTest, TheGrammarsHaveTheirRulesErrorsAndTypes) {
  struct Case {
    const char* Language;
    Integer Rules, Keywords, Errors;
    const char* Types;
  } cases[] = {
      {"PascalScript", 47, 40, 20, ""},
      {"C++Script", 46, 19, 18, "int=integer long=integer void=integer bool=boolean float=extended "},
      {"BasicScript", 46, 40, 28, "decimal=extended "},
      {"JScript", 41, 22, 17, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    TznXMLDocument doc;
    TStringStream stream(*GetLanguageGrammar(c.Language));
    doc.LoadFromStream(&stream);
    TznXMLItem* root = doc.GetRoot();
    // Every child but parser, types and the empty rule is a rule; program comes first.
    EXPECT_EQ(root->GetCount() - 3, c.Rules);
    EXPECT_EQ(root->Find("program"), 3);
    TznXMLItem* parser = root->FindItem("parser");
    EXPECT_EQ(parser->FindItem("keywords")->GetCount(), c.Keywords);
    EXPECT_EQ(parser->FindItem("errors")->GetCount(), c.Errors);
    String types;
    TznXMLItem* typeList = root->FindItem("types");
    for (Integer i = 0; i < typeList->GetCount(); ++i)
      types += typeList->GetItem(i)->GetName() + "=" + typeList->GetItem(i)->GetProp("type") + " ";
    EXPECT_EQ(types, c.Types);
  }
}

// The same program - declarations, a recursive function, a Chinese string, a loop over an
// array, a while loop, try with an error handler, an object made and called - in each language.
struct TProgram {
  const char* Language;
  const char* Source;
  const char* Outline;
};

const TProgram kPrograms[] = {
    {"PascalScript", R"src(program Demo;
var
  i, n: Integer;
  s: String;
  a: array[1..3] of Integer;

function Fact(n: Integer): Integer;
begin
  if n <= 1 then Result := 1 else Result := n * Fact(n - 1);
end;

begin
  s := '中文' + #13#10;
  for i := 1 to 3 do
    a[i] := Fact(i);
  while n < 10 do n := n + 1;
  try
    n := n div 0;
  except
    s := s + '错误';
  end;
  o := TList.Create;
  o.Add(n);
end.
)src",
     "program(var(ident:i ident:n type:Integer) var(ident:s type:String) var(ident:a "
     "array(dim(expr(number:1) expr(number:3))) type:Integer) function(name:Fact "
     "parameters(var(ident:n type:Integer)) type:Integer compoundstmt(ifstmt(expr(dsgn(node:n) "
     "op:<= number:1) thenstmt(assignstmt(dsgn(node:Result) expr(number:1))) "
     "elsestmt(assignstmt(dsgn(node:Result) expr(dsgn(node:n) op:* dsgn(node:Fact "
     "expr(dsgn(node:n) op:- number:1)))))))) compoundstmt(assignstmt(dsgn(node:s) "
     "expr(string:'中文' op:+ string:'\r\n')) forstmt(ident:i expr(number:1) expr(number:3) "
     "assignstmt(dsgn(node:a node:[ expr(dsgn(node:i))) expr(dsgn(node:Fact "
     "expr(dsgn(node:i)))))) whilestmt(expr(dsgn(node:n) op:< number:10) "
     "assignstmt(dsgn(node:n) expr(dsgn(node:n) op:+ number:1))) "
     "trystmt(assignstmt(dsgn(node:n) expr(dsgn(node:n) op:div number:0)) "
     "exceptstmt(assignstmt(dsgn(node:s) expr(dsgn(node:s) op:+ string:'错误')))) "
     "assignstmt(dsgn(node:o) expr(dsgn(node:TList node:Create))) callstmt(dsgn(node:o "
     "node:Add expr(dsgn(node:n))))))"},
    {"C++Script", R"src(int i, n;
string s;
int a[3];

int Fact(int n)
{
  if (n <= 1) return 1; else return n * Fact(n - 1);
}

{
  s = "中文\r\n";
  for (i = 0; i < 3; i++)
    a[i] = Fact(i + 1);
  while (n < 10) n++;
  try
  {
    n = n div 0;
  }
  except
  {
    s += "错误";
  }
  o = new TList;
  o.Add(n);
}
)src",
     "program(var(type:int ident:i ident:n) var(type:string ident:s) var(type:int ident:a "
     "array(dim(expr(number:3)))) function(type:int name:Fact parameters(var(type:int ident:n)) "
     "compoundstmt(ifstmt(expr(dsgn(node:n) op:<= number:1) thenstmt(return(expr(number:1))) "
     "elsestmt(return(expr(dsgn(node:n) op:* dsgn(node:Fact expr(dsgn(node:n) op:- "
     "number:1)))))))) compoundstmt(assignstmt(dsgn(node:s) expr(string:'中文\r\n')) "
     "cppforstmt(compoundstmt(assignstmt(dsgn(node:i) expr(number:0))) expr(dsgn(node:i) op:< "
     "number:3) compoundstmt(callstmt(dsgn(node:i) modificator:+)) assignstmt(dsgn(node:a "
     "node:[ expr(dsgn(node:i))) expr(dsgn(node:Fact expr(dsgn(node:i) op:+ number:1))))) "
     "whilestmt(expr(dsgn(node:n) op:< number:10) callstmt(dsgn(node:n) modificator:+)) "
     "trystmt(compoundstmt(assignstmt(dsgn(node:n) expr(dsgn(node:n) op:div number:0))) "
     "exceptstmt(compoundstmt(assignstmt(dsgn(node:s) modificator:+ expr(string:'错误'))))) "
     "assignstmt(dsgn(node:o) expr(new(dsgn(node:TList)))) callstmt(dsgn(node:o node:Add "
     "expr(dsgn(node:n))))))"},
    {"BasicScript", R"src(Dim i, n As Integer
Dim s
Dim a[3]

Function Fact(n)
  If n <= 1 Then
    Return 1
  Else
    Return n * Fact(n - 1)
  End If
End Function

s = "中文" & Chr(13)
For i = 0 To 2
  a[i] = Fact(i + 1)
Next
While n < 10
  n = n + 1
Wend
Try
  n = n \ 0
Catch
  s = s & "错误"
End Try
Set o = New TList
o.Add(n)
)src",
     "program(compoundstmt(var(ident:i) var(ident:n type:Integer) var(ident:s) var(ident:a "
     "array(dim(expr(number:3)))) function(name:Fact parameters(var(ident:n)) "
     "compoundstmt(ifstmt(expr(dsgn(node:n) op:<= number:1) "
     "thenstmt(compoundstmt(return(expr(number:1)))) elsestmt(compoundstmt(return(expr(dsgn("
     "node:n) op:* dsgn(node:Fact expr(dsgn(node:n) op:- number:1)))))))) exit) "
     "assignstmt(dsgn(node:s) expr(string:'中文' op:strcat dsgn(node:Chr expr(number:13)))) "
     "vbforstmt(ident:i expr(number:0) expr(number:2) compoundstmt(assignstmt(dsgn(node:a "
     "node:[ expr(dsgn(node:i))) expr(dsgn(node:Fact expr(dsgn(node:i) op:+ number:1)))))) "
     "whilestmt(expr(dsgn(node:n) op:< number:10) compoundstmt(assignstmt(dsgn(node:n) "
     "expr(dsgn(node:n) op:+ number:1)))) trystmt(compoundstmt(assignstmt(dsgn(node:n) "
     "expr(dsgn(node:n) op:div number:0))) exceptstmt(compoundstmt(assignstmt(dsgn(node:s) "
     "expr(dsgn(node:s) op:strcat string:'错误'))))) assignstmt(assignstmt(dsgn(node:o) "
     "expr(new(dsgn(node:TList))))) callstmt(dsgn(node:o node:Add expr(dsgn(node:n))))))"},
    {"JScript", R"src(var i, n, s, a[3];

function Fact(n)
{
  if (n <= 1) return 1; else return n * Fact(n - 1);
}

s = "中文\r\n";
for (i = 0; i < 3; i++)
  a[i] = Fact(i + 1);
while (n < 10) n++;
try
{
  n = n div 0;
}
except
{
  s += "错误";
}
o = new TList;
o.Add(n);
)src",
     "program(compoundstmt(var(ident:i) var(ident:n) var(ident:s) var(ident:a "
     "array(dim(expr(number:3)))) function(name:Fact parameters(var(ident:n)) "
     "compoundstmt(ifstmt(expr(dsgn(node:n) op:<= number:1) thenstmt(return(expr(number:1))) "
     "elsestmt(return(expr(dsgn(node:n) op:* dsgn(node:Fact expr(dsgn(node:n) op:- "
     "number:1)))))))) assignstmt(dsgn(node:s) expr(string:'中文\r\n')) "
     "cppforstmt(assignstmt(dsgn(node:i) expr(number:0)) expr(dsgn(node:i) op:< number:3) "
     "callstmt(dsgn(node:i) modificator:+) assignstmt(dsgn(node:a node:[ expr(dsgn(node:i))) "
     "expr(dsgn(node:Fact expr(dsgn(node:i) op:+ number:1))))) whilestmt(expr(dsgn(node:n) "
     "op:< number:10) callstmt(dsgn(node:n) modificator:+)) "
     "trystmt(compoundstmt(assignstmt(dsgn(node:n) expr(dsgn(node:n) op:div number:0))) "
     "exceptstmt(compoundstmt(assignstmt(dsgn(node:s) modificator:+ expr(string:'错误'))))) "
     "assignstmt(dsgn(node:o) expr(new(dsgn(node:TList)))) callstmt(dsgn(node:o node:Add "
     "expr(dsgn(node:n))))))"},
};

TEST(LanguagesTest, TheSameProgramInEachLanguage) {
  for (const TProgram& p : kPrograms) {
    SCOPED_TRACE(p.Language);
    EXPECT_EQ(OutlineOf(p.Language, p.Source), p.Outline);
  }
}

String WithCrLf(const String& text) { return StringReplace(text, "\n", "\r\n", {rfReplaceAll}); }

TEST(LanguagesTest, LfOnlySourcesGiveTheSameProgramAsCrLfSources) {
  for (const TProgram& p : kPrograms) {
    SCOPED_TRACE(p.Language);
    String lf = ILOf(p.Language, p.Source);
    ASSERT_NE(lf, "");
    EXPECT_EQ(ILOf(p.Language, WithCrLf(p.Source)), lf);  // positions included
  }
}

TEST(LanguagesTest, CompileErrorsWithTheirMessageAndPlace) {
  struct Case {
    const char* Language;
    const char* Source;
    const char* Result;
  } cases[] = {
      // The rules decide where an unclosed parenthesis is reported: the inner expression ends
      // after "1" (the "+" finds no term), so the missing ")" is what stands at the "+".
      {"PascalScript", "begin a := (1 + ; end.", "error ')' expected at 1:15"},
      {"PascalScript", "var a, b: Integer; c: String; begin end.",
       "program(var(ident:a ident:b type:Integer) var(ident:c type:String) compoundstmt)"},
      {"PascalScript", "var begin end.", "error Identifier expected at 1:5"},
      {"PascalScript", "begin if a > = b then x; end.", "error 'THEN' expected at 1:12"},
      {"PascalScript", "begin\n  if a x;\nend.", "error 'THEN' expected at 2:8"},
      {"PascalScript", "begin x := 1 end", "error '.' expected at 1:17"},
      {"PascalScript", "begin for i = 1 to 2 do x; end.", "error ':' expected at 1:13"},
      {"PascalScript", "begin for i := 1 too 2 do x; end.", "error 'TO' or 'DOWNTO' expected at 1:18"},
      {"PascalScript", "begin try x; y end; end.", "error 'FINALLY' or 'EXCEPT' expected at 1:16"},
      {"PascalScript", "begin repeat x until ; end.", "error Expression expected at 1:22"},
      {"PascalScript", "x := 1;", "error 'BEGIN' expected at 1:1"},
      {"PascalScript", "begin case a of 1: x; 2, 3: y; else z; end; end.",
       "program(compoundstmt(casestmt(expr(dsgn(node:a)) caseselector(set(expr(number:1)) "
       "callstmt(dsgn(node:x))) caseselector(set(expr(number:2) expr(number:3)) "
       "callstmt(dsgn(node:y))) callstmt(dsgn(node:z)))))"},
      {"PascalScript", "begin ; ; end.", "program(compoundstmt)"},
      {"C++Script", "{ x = 1 }", "error ';' expected at 1:9"},
      {"C++Script", "{ IF (a) x = 1; }", "error ';' expected at 1:10"},  // keywords keep case
      {"C++Script", "{ if (a { x = 1; } }", "error ')' expected at 1:9"},
      {"C++Script", "{ x = 1;", "error '}' expected at 1:9"},
      {"C++Script",
       "#define Max 10\n{ switch (a) { case 1: x = 1; default: y = 2; } "
       "do x--; while (x > 0); }",
       "program(const(ident:Max expr(number:10)) compoundstmt(casestmt(expr(dsgn(node:a)) "
       "catchesbreak caseselector(set(expr(number:1)) assignstmt(dsgn(node:x) expr(number:1))) "
       "assignstmt(dsgn(node:y) expr(number:2))) repeatstmt(callstmt(dsgn(node:x) "
       "modificator:-) expr(dsgn(node:x) op:> number:0) inverse)))"},
      {"C++Script", "{ x = a >> 2 && b != c; }",
       "program(compoundstmt(assignstmt(dsgn(node:x) expr(dsgn(node:a) op:shr number:2 op:and "
       "dsgn(node:b) op:<> dsgn(node:c)))))"},
      {"BasicScript", "If a Then\n  b = 1\n", "error 'END' expected at 3:1"},
      {"BasicScript", "For i = 1 10\nNext\n", "error 'TO' expected at 1:11"},
      {"BasicScript", "x = 1 y = 2\n", "error End of line expected at 1:7"},
      {"BasicScript", "While x\n  x = 1\n", "error 'WEND' expected at 3:1"},
      {"BasicScript", "For i = 1 To 10 Step 2\n  x = x + i\nNext\n",
       "program(compoundstmt(vbforstmt(ident:i expr(number:1) expr(number:10) expr(number:2) "
       "compoundstmt(assignstmt(dsgn(node:x) expr(dsgn(node:x) op:+ dsgn(node:i)))))))"},
      {"BasicScript", "Select Case a\nCase 1: x = 1\nCase Else: y = 2\nEnd Select\n",
       "program(compoundstmt(casestmt(expr(dsgn(node:a)) caseselector(set(expr(number:1)) "
       "compoundstmt(assignstmt(dsgn(node:x) expr(number:1)))) "
       "compoundstmt(assignstmt(dsgn(node:y) expr(number:2))))))"},
      {"BasicScript", "Sub Hello(ByRef a, b)\n  a = b : b = a\nEnd Sub\n",
       "program(compoundstmt(procedure(name:Hello parameters(varparams var(ident:a) "
       "var(ident:b)) compoundstmt(assignstmt(dsgn(node:a) expr(dsgn(node:b))) "
       "assignstmt(dsgn(node:b) expr(dsgn(node:a)))) exit)))"},
      {"BasicScript", "x = 1 + _\n  2 ' note\nrem remark\n",
       "program(compoundstmt(assignstmt(dsgn(node:x) expr(number:1 op:+ number:2))))"},
      {"BasicScript", "Do\n  x = x + 1\nLoop While x < 10\n",
       "program(compoundstmt(repeatstmt(compoundstmt(assignstmt(dsgn(node:x) expr(dsgn(node:x) "
       "op:+ number:1))) expr(dsgn(node:x) op:< number:10) inverse)))"},
      {"JScript", "if (a { x = 1; }", "error ')' expected at 1:7"},
      {"JScript", "function f(a, &b { }", "error ')' expected at 1:18"},
      // Text from the first piece that cannot begin a statement on is not examined.
      {"JScript", "x = 1; @@@ y = 2;", "program(compoundstmt(assignstmt(dsgn(node:x) expr(number:1))))"},
      {"JScript",
       "do x++; while (x < 3);\nswitch (x) { case 1: y = 1; default: y = 2; }\n"
       "with (o) { x = 1; }",
       "program(compoundstmt(repeatstmt(callstmt(dsgn(node:x) modificator:+) expr(dsgn(node:x) "
       "op:< number:3) inverse) casestmt(expr(dsgn(node:x)) catchesbreak "
       "caseselector(set(expr(number:1)) "
       "assignstmt(dsgn(node:y) expr(number:1))) assignstmt(dsgn(node:y) expr(number:2))) "
       "with(dsgn(node:o) compoundstmt(assignstmt(dsgn(node:x) expr(number:1))))))"},
  };
  for (const Case& c : cases) EXPECT_EQ(OutlineOf(c.Language, c.Source), c.Result) << c.Language << ": " << c.Source;
}

TEST(LanguagesTest, DeeplyNestedSourcesAreRefusedWithAMessageInEveryLanguage) {
  const String deep(100000, '(');
  struct Case {
    const char* Language;
    String Source;
  } cases[] = {
      {"PascalScript", "begin a := " + deep + "1 end."},
      {"PascalScript", DupeString("begin ", 100000)},
      {"C++Script", DupeString("{ ", 100000)},
      {"BasicScript", DupeString("If a Then\n", 100000)},
      {"JScript", "x = " + deep},
      {"JScript", DupeString("if (a) ", 100000)},
  };
  for (const Case& c : cases) {
    String result = OutlineOf(c.Language, c.Source);
    EXPECT_EQ(result.substr(0, 31), "error Source nested too deeply ") << c.Language;
  }
  // Nesting well inside the limit compiles, and its program loads as a document.
  String fits = "begin a := " + String(200, '(') + "1" + String(200, ')') + "; end.";
  EXPECT_EQ(OutlineOf("PascalScript", fits).substr(0, 45), "program(compoundstmt(assignstmt(dsgn(node:a) ");
}

TEST(LanguagesTest, TheNestingLimitFallsAtTheSameDepthInEveryLanguage) {
  // The deepest parenthesised expression each grammar accepts: how the rules are run must not
  // move the point where a source is refused.
  struct Case {
    const char* Language;
    const char* Before;
    const char* After;
    size_t Deepest;
  } cases[] = {
      {"PascalScript", "begin a := ", " end.", 297},
      {"C++Script", "{ a = ", "; }", 297},
      {"BasicScript", "a = ", "\n", 297},
      {"JScript", "a = ", ";", 298},
  };
  auto outline = [](const Case& c, size_t Depth) {
    return OutlineOf(c.Language, c.Before + String(Depth, '(') + "1" + String(Depth, ')') + c.After);
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outline(c, c.Deepest).substr(0, 6), "progra") << c.Language;
    EXPECT_EQ(outline(c, c.Deepest + 1).substr(0, 31), "error Source nested too deeply ") << c.Language;
  }
}

TEST(LanguagesTest, BracketedReportExpressionsCallGetInEveryLanguage) {
  struct Case {
    const char* Language;
    const char* Source;
  } cases[] = {
      {"PascalScript", "begin x := <Lines.\"数量\">; end."},
      {"C++Script", "{ x = <Lines.\"数量\">; }"},
      {"BasicScript", "x = <Lines.\"数量\">\n"},
      {"JScript", "x = <Lines.\"数量\">;"},
  };
  for (const Case& c : cases) {
    String outline = OutlineOf(c.Language, c.Source);
    EXPECT_NE(outline.find("assignstmt(dsgn(node:x) expr(dsgn(node:Get "
                           "expr(string:'Lines.\"数量\"'))))"),
              String::npos)
        << c.Language << ": " << outline;
  }
}

TEST(LanguagesTest, ChineseIdentifiersReadAsOneWithTheExtendedCharacterSet) {
  struct Case {
    const char* Language;
    const char* Source;
  } cases[] = {
      {"PascalScript", "begin 数量 := 1; end."},
      {"C++Script", "{ 数量 = 1; }"},
      {"BasicScript", "数量 = 1\n"},
      {"JScript", "数量 = 1;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    TCompileHost host;
    host.ExtendedCharset = true;
    TznILParser parser(&host);
    parser.LoadGrammar(c.Language);
    ASSERT_TRUE(parser.BuildILScript(c.Source)) << host.ErrorMsg;
    EXPECT_NE(Outline(parser.GetILDoc()->GetRoot())
                  .find("assignstmt(dsgn(node:数量) "
                        "expr(number:1))"),
              String::npos);
    TCompileHost plain;
    TznILParser without(&plain);
    without.LoadGrammar(c.Language);
    String il = ILOf(without, c.Source);
    EXPECT_EQ(il.find("数量"), String::npos);
  }
}

TEST(LanguagesTest, ALanguageLineOverridesTheLanguageTheScriptWasSetTo) {
  TCompileHost host;
  TznILParser parser(&host);
  parser.LoadGrammar("PascalScript");
  ASSERT_TRUE(parser.BuildILScript("#language BasicScript\nx = 1 & \"a\"\n")) << host.ErrorMsg;
  EXPECT_EQ(Outline(parser.GetILDoc()->GetRoot()),
            "program(compoundstmt(assignstmt(dsgn(node:x) expr(number:1 op:strcat string:'a'))))");
  EXPECT_EQ(parser.GetLanguageName(), "BasicScript");
  EXPECT_FALSE(parser.GetDeclarationsRequired());
}

// Whether variables must be declared is the language's: switching back from a language that
// needs no declarations used to keep that language's leniency.
TEST(LanguagesTest, ALanguageLineTakesTheDeclarationRuleOfItsLanguage) {
  TCompileHost host;
  TznILParser parser(&host);
  parser.LoadGrammar("BasicScript");
  ASSERT_TRUE(parser.BuildILScript("#language PascalScript\nbegin end.")) << host.ErrorMsg;
  EXPECT_TRUE(parser.GetDeclarationsRequired());
  EXPECT_TRUE(parser.GetLexer()->IsKeyword("downto"));
  EXPECT_FALSE(parser.GetLexer()->IsKeyword("wend"));
}

TEST(LanguagesTest, UnitsAreCompiledInTheIncludingLanguage) {
  TCompileHost host;
  host.Units["tools.js"] = "function twice(x) { return x * 2; }";
  EXPECT_EQ(OutlineOf("JScript", "import \"tools.js\", \"tools.js\"\ny = twice(2);"),
            "error Unit 'tools.js' not found at 1:30");
  TznILParser parser(&host);
  parser.LoadGrammar("JScript");
  ASSERT_TRUE(parser.BuildILScript("import \"tools.js\", \"tools.js\"\ny = twice(2);"));
  EXPECT_EQ(Outline(parser.GetILDoc()->GetRoot()),
            "program(compoundstmt(uses(program(compoundstmt(function(name:twice "
            "parameters(var(ident:x)) compoundstmt(return(expr(dsgn(node:x) op:* "
            "number:2))))))) assignstmt(dsgn(node:y) expr(dsgn(node:twice "
            "expr(number:2))))))");
  EXPECT_EQ(parser.GetILDoc()->GetRoot()->GetItem(0)->GetItem(0)->GetProp("unit"), "tools.js");
}

}  // namespace
