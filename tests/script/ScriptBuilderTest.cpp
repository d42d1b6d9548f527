#include "ScriptRuntimeFixture.h"

#include <typeinfo>

#include "platform/rtl/Streams.h"
#include "script/zn_ilbuilder.h"
#include "script/zn_imessages.h"
#include "script/zn_xml.h"

namespace {

// Intermediate programs written by hand, in the shape the grammar interpreter writes them.
class ScriptBuilderTest : public ScriptRuntimeTest {
protected:
  bool Build(const String& Body, bool DeclarationsRequired = true) {
    TStringStream stream("<?xml version=\"1.0\"?><program>" + Body + "</program>");
    Document.LoadFromStream(&stream);
    TznILBuilder builder(Script.get(), DeclarationsRequired);
    return builder.BuildProgram(Document.GetRoot());
  }
  Variant Value(const String& Name) { return Script->FindSymbol(Name)->GetValue(); }

  TznXMLDocument Document;
};

String IlNum(const String& N) { return "<number text=\"" + N + "\"/>"; }
String IlStr(const String& S) { return "<string text=\"" + StrToXML("'" + S + "'") + "\"/>"; }
String IlOp(const String& O) { return "<op text=\"" + StrToXML(O) + "\"/>"; }
String IlName(const String& N, const String& Pos = "1:1") {
  return "<dsgn pos=\"" + Pos + "\"><node text=\"" + N + "\" pos=\"" + Pos + "\"/></dsgn>";
}
String IlExpr(const String& Inside, const String& Pos = "1:1") {
  return "<expr pos=\"" + Pos + "\">" + Inside + "</expr>";
}
String IlCall(const String& F, const String& Args, const String& Pos = "1:1") {
  return "<dsgn pos=\"" + Pos + "\"><node text=\"" + F + "\" pos=\"" + Pos + "\"/>" + Args + "</dsgn>";
}
String IlAssign(const String& Target, const String& Value, const String& Pos = "1:1") {
  return "<assignstmt pos=\"" + Pos + "\">" + IlName(Target, Pos) + IlExpr(Value, Pos) + "</assignstmt>";
}
String IlVar(const String& Names, const String& Type) {
  String idents;
  size_t start = 0;
  while (start <= Names.size()) {
    size_t comma = Names.find(',', start);
    idents += "<ident text=\"" + Names.substr(start, comma == String::npos ? String::npos : comma - start) +
              "\" pos=\"1:5\"/>";
    if (comma == String::npos) break;
    start = comma + 1;
  }
  return "<var pos=\"1:1\">" + idents + "<type text=\"" + Type + "\"/></var>";
}

TEST_F(ScriptBuilderTest, AProgramOfLoopsAndConditionsRuns) {
  ASSERT_TRUE(Build(IlVar("i,sum", "Integer") + IlVar("s", "String") + "<compoundstmt>" + IlAssign("sum", IlNum("0")) +
                    IlAssign("s", IlStr("")) + "<forstmt pos=\"2:1\"><ident text=\"i\"/>" + IlExpr(IlNum("1")) +
                    IlExpr(IlNum("10")) + "<compoundstmt>" + IlAssign("sum", IlName("sum") + IlOp("+") + IlName("i")) +
                    "<ifstmt>" + IlExpr(IlName("i") + IlOp("mod") + IlNum("5") + IlOp("=") + IlNum("0")) +
                    "<thenstmt>" + IlAssign("s", IlName("s") + IlOp("+") + IlStr("五")) + "</thenstmt></ifstmt>" +
                    "</compoundstmt></forstmt></compoundstmt>"))
      << Script->GetErrorMsg();
  Script->RunProgram();
  EXPECT_EQ(Value("sum"), V(55));
  EXPECT_EQ(Value("s"), V("五五"));
}

TEST_F(ScriptBuilderTest, FunctionsRecurseAndAreCallableBeforeTheirText) {
  String fact =
      "<function pos=\"3:1\"><type text=\"Integer\"/><name text=\"Fact\"/>"
      "<parameters><var><ident text=\"n\"/><type text=\"Integer\"/></var></parameters>"
      "<compoundstmt><ifstmt>" +
      IlExpr(IlName("n") + IlOp("<=") + IlNum("1")) + "<thenstmt>" + IlAssign("Result", IlNum("1")) +
      "</thenstmt><elsestmt>" +
      IlAssign("Result", IlName("n") + IlOp("*") + IlCall("Fact", IlExpr(IlName("n") + IlOp("-") + IlNum("1")))) +
      "</elsestmt></ifstmt></compoundstmt></function>";
  ASSERT_TRUE(Build(IlVar("r", "Integer") + "<compoundstmt>" + IlAssign("r", IlCall("Fact", IlExpr(IlNum("10")))) +
                    "</compoundstmt>" + fact))
      << Script->GetErrorMsg() << " at " << Script->GetErrorPos();
  Script->RunProgram();
  EXPECT_EQ(Value("r"), V(3628800));
}

TEST_F(ScriptBuilderTest, CompileErrorsGiveMessageAndPosition) {
  struct Case {
    String Program;
    String Message;
    String Pos;
  } cases[] = {
      {"<compoundstmt>" + IlAssign("x", IlNum("1"), "4:3") + "</compoundstmt>", SIdUndeclared + "'x'", "4:3"},
      {IlVar("x", "Integer") + IlVar("X", "String"), SIdRedeclared + "'X'", "1:5"},
      {IlVar("x", "TNoSuchType"), SUnknownType + "'TNoSuchType'", ""},
      {IlVar("x", "Integer") + "<compoundstmt>" + IlAssign("x", IlStr("text"), "2:7") + "</compoundstmt>",
       SIncompatibleTypes + ": 'Integer', 'String'", "2:7"},
      {IlVar("x", "Integer") + "<compoundstmt>" + IlAssign("x", IlStr("a") + IlOp("-") + IlStr("b"), "3:9") +
           "</compoundstmt>",
       SIncompatibleTypes, "3:9"},
      {IlVar("s", "String") + "<compoundstmt><forstmt pos=\"5:1\"><ident text=\"s\"/>" + IlExpr(IlNum("1")) +
           IlExpr(IlNum("2")) + "</forstmt></compoundstmt>",
       SForError, "5:1"},
      {IlVar("x", "Integer") + "<compoundstmt>" + IlAssign("x", IlCall("Copy", IlExpr(IlStr("abc")), "6:2")) +
           "</compoundstmt>",
       SNotEnoughParams, "6:2"},
      {IlVar("x", "Integer") + "<compoundstmt>" +
           IlAssign("x", IlCall("Pos", IlExpr(IlStr("a")) + IlExpr(IlStr("b")) + IlExpr(IlStr("c")), "7:2")) +
           "</compoundstmt>",
       STooManyParams, "7:2"},
      {"<compoundstmt>" + IlAssign("True", IlNum("1"), "8:1") + "</compoundstmt>", SLeftCantAssigned, "8:1"},
      {IlVar("s", "String") + "<compoundstmt><callstmt>" + IlCall("s", "<node text=\"Length\"/>") +
           "</callstmt></compoundstmt>",
       SStringError, "1:1"},
  };
  for (const Case& c : cases) {
    Script->ClearProgram();
    EXPECT_FALSE(Build(c.Program)) << c.Message;
    EXPECT_EQ(Script->GetErrorMsg(), c.Message);
    if (!c.Pos.empty()) {
      EXPECT_EQ(Script->GetErrorPos(), c.Pos) << c.Message;
    }
  }
}

// A Variant that holds an array when the script is built takes an index, not a name.
TEST_F(ScriptBuilderTest, AVariantHoldingAnArrayTakesOnlyAnIndex) {
  Script->SetOwnerTag(kModuleOwnerTag);
  Script->DeclareVariable("A", "Variant", Variant())->SetValue(VarArrayCreate({0, 2}, varVariant));
  Script->SetOwnerTag(0);
  String assign = "<assignstmt pos=\"2:1\">" + IlName("x") +
                  IlExpr(IlCall("A", "<node text=\"Count\" pos=\"2:13\"/>")) + "</assignstmt>";
  EXPECT_FALSE(Build(IlVar("x", "Variant") + "<compoundstmt>" + assign + "</compoundstmt>"));
  EXPECT_EQ(Script->GetErrorMsg(), SIndexRequired);
  EXPECT_EQ(Script->GetErrorPos(), "2:13");
}

TEST_F(ScriptBuilderTest, WithoutRequiredDeclarationsANewNameIsAGlobalVariant) {
  ASSERT_TRUE(Build("<compoundstmt>" + IlAssign("x", IlNum("1") + IlOp("+") + IlNum("2")) + "</compoundstmt>", false));
  Script->RunProgram();
  EXPECT_EQ(Value("x"), V(3));
  EXPECT_EQ(Script->FindSymbol("x")->GetTypeCode(), ztVariant);
}

// Operators are read in any case, the ones written before their operand too: a program loaded
// from a unit's intermediate text may spell them as the source did.
TEST_F(ScriptBuilderTest, OperatorsAreReadInAnyCase) {
  const struct {
    const char* Before;   // written before the operand 6
    const char* Between;  // written between 20 and that operand
    Integer Result;
  } cases[] = {{"unminus", "div", -3}, {"UNMINUS", "DIV", -3}, {"UnMinus", "Mod", 2},
               {"not", "-", 27},       {"NOT", "XOR", -19},    {"Not", "Or", -3}};
  for (const auto& c : cases) {
    Script->ClearProgram();
    ASSERT_TRUE(Build(IlVar("x", "Integer") + "<compoundstmt>" +
                      IlAssign("x", IlNum("20") + IlOp(c.Between) + IlOp(c.Before) + IlNum("6")) + "</compoundstmt>"))
        << c.Before << " " << c.Between;
    Script->RunProgram();
    EXPECT_EQ(Value("x"), V(c.Result)) << c.Before << " " << c.Between;
  }
}

// Rewriting c := 'a' + c as c := c + 'a' used to change the result.
TEST_F(ScriptBuilderTest, CompoundAssignmentsKeepTheWrittenOrder) {
  ASSERT_TRUE(Build(IlVar("c,d", "String") + IlVar("n", "Integer") + "<compoundstmt>" + IlAssign("c", IlStr("b")) +
                    IlAssign("c", IlStr("a") + IlOp("+") + IlName("c")) + IlAssign("d", IlStr("x")) +
                    IlAssign("d", IlName("d") + IlOp("+") + IlStr("y")) + IlAssign("n", IlNum("10")) +
                    IlAssign("n", IlName("n") + IlOp("-") + IlNum("3")) + "</compoundstmt>"));
  Script->RunProgram();
  EXPECT_EQ(Value("c"), V("ab"));
  EXPECT_EQ(Value("d"), V("xy"));
  EXPECT_EQ(Value("n"), V(7));
  auto* list = Script->GetMainStatement();
  EXPECT_NE(dynamic_cast<TznAssignPlusStmt*>(list->GetItemAs<TznStatement>(3)), nullptr);
  EXPECT_EQ(dynamic_cast<TznAssignPlusStmt*>(list->GetItemAs<TznStatement>(1)), nullptr);
}

// The modifier of an assignment ("+=" and the like) names the operator of a compound assignment;
// one that names no such operator leaves a plain assignment of the value.
TEST_F(ScriptBuilderTest, AnAssignmentsModifierPicksItsCompoundAssignment) {
  const struct {
    const char* Modifier;
    Variant Result;
    const std::type_info& Kind;
  } cases[] = {
      {"+", V(14), typeid(TznAssignPlusStmt)}, {"-", V(10), typeid(TznAssignMinusStmt)},
      {"*", V(24), typeid(TznAssignMulStmt)},  {"/", Variant(6.0), typeid(TznAssignDivStmt)},
      {"%", V(2), typeid(TznAssignmentStmt)},  {"++", V(2), typeid(TznAssignmentStmt)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Modifier);
    Script->ClearProgram();
    ASSERT_TRUE(Build(IlVar("n", "Variant") + "<compoundstmt>" + IlAssign("n", IlNum("12")) +
                      "<assignstmt pos=\"2:1\">" + IlName("n", "2:1") + "<modificator text=\"" + c.Modifier + "\"/>" +
                      IlExpr(IlNum("2"), "2:6") + "</assignstmt></compoundstmt>"));
    Script->RunProgram();
    EXPECT_EQ(Value("n"), c.Result);
    TznStatement* assignment = Script->GetMainStatement()->GetItemAs<TznStatement>(1);
    EXPECT_EQ(typeid(*assignment), c.Kind);
  }
}

// JScript's for gives its init and step as single statements, BasicScript's Set nests an
// assignment in an assignment; both used to be lost.
TEST_F(ScriptBuilderTest, SingleStatementsAndNestedAssignmentsAreBuilt) {
  ASSERT_TRUE(Build("<compoundstmt>" + IlAssign("n", IlNum("0")) + "<cppforstmt>" + IlAssign("i", IlNum("0")) +
                        IlExpr(IlName("i") + IlOp("<") + IlNum("4")) + "<callstmt>" + IlName("i") +
                        "<modificator text=\"+\"/></callstmt>" + IlAssign("n", IlName("n") + IlOp("+") + IlName("i")) +
                        "</cppforstmt>" + "<assignstmt>" + IlAssign("m", IlNum("42")) + "</assignstmt></compoundstmt>",
                    false))
      << Script->GetErrorMsg();
  Script->RunProgram();
  EXPECT_EQ(Value("n"), V(6));
  EXPECT_EQ(Value("i"), V(4));
  EXPECT_EQ(Value("m"), V(42));
}

TEST_F(ScriptBuilderTest, MissingArgumentsTakeTheirDefaultsAndVarArgumentsNeedVariables) {
  ASSERT_TRUE(Build(IlVar("x", "Integer") + "<compoundstmt>" + IlAssign("x", IlNum("5")) + "<callstmt>" +
                    IlCall("Inc", IlExpr(IlName("x"))) + "</callstmt></compoundstmt>"));
  Script->RunProgram();
  EXPECT_EQ(Value("x"), V(6));
  Script->ClearProgram();
  EXPECT_FALSE(Build("<compoundstmt><callstmt>" + IlCall("Inc", IlExpr(IlNum("1"))) + "</callstmt></compoundstmt>"));
  EXPECT_EQ(Script->GetErrorMsg(), SVarRequired);
}

TEST_F(ScriptBuilderTest, TryExceptAndArraysBuild) {
  String array =
      "<var><ident text=\"a\"/><array><dim>" + IlExpr(IlNum("3")) + "</dim></array><type text=\"Integer\"/></var>";
  ASSERT_TRUE(Build(array + IlVar("m", "String") + "<compoundstmt>" + "<assignstmt>" +
                    IlCall("a", "<node text=\"[\"/>" + IlExpr(IlNum("2"))) + IlExpr(IlNum("7")) + "</assignstmt>" +
                    "<trystmt>" + "<callstmt>" + IlCall("RaiseException", IlExpr(IlStr("错误"))) + "</callstmt>" +
                    "<exceptstmt>" + IlAssign("m", IlName("ExceptionMessage")) + "</exceptstmt></trystmt>" +
                    "<trystmt pos=\"9:1\">" + "<assignstmt pos=\"9:5\">" +
                    IlCall("a", "<node text=\"[\"/>" + IlExpr(IlNum("3"))) + IlExpr(IlNum("1")) +
                    "</assignstmt><exceptstmt>" + IlAssign("m", IlName("m") + IlOp("+") + IlName("ExceptionMessage")) +
                    "</exceptstmt></trystmt></compoundstmt>"))
      << Script->GetErrorMsg();
  Script->RunProgram();
  EXPECT_EQ(Script->FindSymbol("a")->GetStoredValue().GetElement({2}), V(7));
  EXPECT_EQ(Value("m"), V("错误Array index out of bounds [3]"));
}

}  // namespace
