#include "ScriptRuntimeFixture.h"

namespace {

TEST_F(ScriptRuntimeTest, TypesCompatibleFollowsTheTargetsCode) {
  struct Case {
    Byte A, B;
    bool Compatible;
  } cases[] = {
      {ztInteger, ztFloat, true},    {ztInteger, ztEnum, true},    {ztInteger, ztString, false},
      {ztBoolean, ztInteger, false}, {ztBoolean, ztVariant, true}, {ztFloat, ztInteger, true},
      {ztFloat, ztBoolean, false},   {ztString, ztChar, true},     {ztChar, ztInteger, false},
      {ztArray, ztArray, true},      {ztArray, ztString, false},   {ztVariant, ztClass, true},
      {ztEnum, ztInteger, true},     {ztEnum, ztFloat, false},     {ztConstructor, ztVariant, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypesCompatible({c.A, ""}, {c.B, ""}, Script.get()), c.Compatible) << int(c.A) << " <- " << int(c.B);
  EXPECT_TRUE(TypesCompatible({ztEnum, "TAlign"}, {ztEnum, "talign"}, Script.get()));
  EXPECT_FALSE(TypesCompatible({ztEnum, "TAlign"}, {ztEnum, "TColor"}, Script.get()));
}

TEST_F(ScriptRuntimeTest, AnIntegerVariableRefusesAFloatExpression) {
  TznVariable i("i", ztInteger, ""), f("f", ztFloat, "");
  EXPECT_TRUE(TypesCompatible(i.GetTypedItem(), f.GetTypedItem(), Script.get()));
  EXPECT_FALSE(VariableAcceptsExpression(&i, &f, Script.get()));
  EXPECT_TRUE(VariableAcceptsExpression(&f, &i, Script.get()));
}

TEST_F(ScriptRuntimeTest, DeclarationStringsGiveParametersDefaultsAndResult) {
  auto pos = ParseDeclaration("function Pos(substr, s: String): Integer", Script.get());
  EXPECT_EQ(pos->GetName(), "Pos");
  EXPECT_EQ(pos->GetTypeCode(), ztInteger);
  ASSERT_EQ(pos->GetCount(), 2);
  EXPECT_EQ(pos->GetRequiredParamCount(), 2);
  EXPECT_EQ(pos->GetParam(1)->GetTypeCode(), ztString);

  auto inc = ParseDeclaration("procedure Inc(var i: Integer; incr: Integer = 1)", Script.get());
  ASSERT_EQ(inc->GetCount(), 2);
  EXPECT_TRUE(inc->GetParam(0)->IsVarParam());
  EXPECT_FALSE(inc->GetParam(0)->IsOptional());
  EXPECT_TRUE(inc->GetParam(1)->IsOptional());
  EXPECT_EQ(inc->GetParam(1)->GetDefValue(), Variant(1));

  auto save = ParseDeclaration("procedure SaveToStream(Stream: TStream; SaveChildren: Boolean = True)", Script.get());
  EXPECT_EQ(save->GetParam(0)->GetTypeCode(), ztClass);
  EXPECT_TRUE(save->GetParam(1)->IsOptional());
  EXPECT_EQ(save->GetParam(1)->GetDefValue(), Variant(true));

  auto sum = ParseDeclaration("macrofunction SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
                              Script.get());
  EXPECT_TRUE(sum->IsMacro());
  EXPECT_EQ(sum->GetName(), "SUM");
  EXPECT_EQ(sum->GetTypeCode(), ztVariant);
  EXPECT_EQ(sum->GetRequiredParamCount(), 1);

  auto group = ParseDeclaration("function F(a, b: Integer = -2; const s: String = 'x'): Boolean", Script.get());
  ASSERT_EQ(group->GetCount(), 3);
  EXPECT_FALSE(group->GetParam(0)->IsOptional());
  EXPECT_TRUE(group->GetParam(1)->IsOptional());
  EXPECT_EQ(group->GetParam(1)->GetDefValue(), Variant(-2));
  EXPECT_EQ(group->GetParam(2)->GetDefValue(), V("x"));
}

// A declaration string the reader cannot follow used to declare what it had read so far: a
// parameter after an unknown type form was dropped, a function without a name was declared under
// the empty name. Now the string is refused with its text and nothing is declared.
TEST_F(ScriptClassTest, AMalformedDeclarationIsRefusedAndDeclaresNothing) {
  struct Case {
    const char* Syntax;
    const char* Expected;
  } cases[] = {
      {"", "a name"},
      {"function", "a name"},
      {"function (a: Integer): Integer", "a name"},
      {"procedure P(a: array of Integer; b: String)", "';' or ')'"},
      {"procedure P(a: Integer", "';' or ')'"},
      {"procedure P(a Integer; b: String)", "':'"},
      {"procedure P(a: Integer; ; b: String)", "a parameter name"},
      {"procedure P(a, : Integer)", "a parameter name"},
      {"procedure P(: Integer)", "a parameter name"},
      {"procedure P(a: )", "a type"},
      {"procedure P(a: Integer = ; b: String)", "a default value"},
      {"procedure P(a: Integer) extra", "the end"},
      {"function F(a: Integer):", "a result type"},
  };
  Integer symbols = Script->GetSymbolCount();
  TznClassVariable* strings = List();
  ASSERT_NE(strings, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Syntax);
    const String message = "Malformed declaration '" + String(c.Syntax) + "': " + c.Expected + " expected";
    EXPECT_RAISES(ParseDeclaration(c.Syntax, Script.get()), EznScriptError, message);
    EXPECT_RAISES(Script->DeclareFunction(c.Syntax, "", "", nullptr), EznScriptError, message);
    EXPECT_RAISES(strings->DeclareMethod(c.Syntax, nullptr), EznScriptError, message);
    EXPECT_EQ(Script->GetSymbolCount(), symbols);
  }
  EXPECT_EQ(Script->FindSymbol(""), nullptr);
  EXPECT_EQ(strings->FindMember("P"), nullptr);
  // The forms binding modules write stay accepted: no list, an empty list, closing semicolons.
  for (const char* syntax : {"procedure Clear", "function Count(): Integer", "procedure WriteTime(a: Integer);",
                             "function ReadString(const s, d: String): String;"})
    EXPECT_NO_THROW(ParseDeclaration(syntax, Script.get())) << syntax;
}

TEST_F(ScriptRuntimeTest, LiteralsBecomeVariantsOfTheirKind) {
  FormatSettings.DecimalSeparator = ',';
  EXPECT_TRUE(VarIsNull(LiteralToVariant("")));
  EXPECT_EQ(LiteralToVariant("12").GetVType(), varInteger);
  EXPECT_EQ(LiteralToVariant("2147483647").GetVType(), varInteger);
  Variant big = LiteralToVariant("2147483648");
  EXPECT_EQ(big.GetVType(), varInt64);
  EXPECT_EQ(big.AsInt64(), 2147483648LL);
  Variant f = LiteralToVariant("1.5");
  EXPECT_EQ(f.GetVType(), varDouble);
  EXPECT_DOUBLE_EQ(f.AsDouble(), 1.5);
  EXPECT_EQ(LiteralToVariant("'it''s'"), V("it''s"));
  EXPECT_EQ(LiteralToVariant("$1F"), V(31));
  EXPECT_RAISES(LiteralToVariant("1x"), EConvertError, "'1x' is not a valid floating point value");
}

TEST_F(ScriptRuntimeTest, PositionsAreColumnAndLine) {
  EXPECT_EQ(ParsePosition("3:14"), TPoint(14, 3));
  EXPECT_EQ(ParsePosition(""), TPoint(0, 0));
  EXPECT_RAISES(ParsePosition("3:x"), EConvertError, "'x' is not a valid integer value");
  // Parts other than plain digits are read as integers are anywhere else.
  EXPECT_EQ(ParsePosition("$A:-2"), TPoint(-2, 10));
  EXPECT_RAISES(ParsePosition("3:"), EConvertError, "'' is not a valid integer value");
  EXPECT_RAISES(ParsePosition("3:99999999999"), EConvertError, "'99999999999' is not a valid integer value");
}

TEST_F(ScriptRuntimeTest, SourcePositionsKeepEveryLineButTheLeastInteger) {
  struct Case {
    const char* Text;
    const char* Written;  // "" for no position
  };
  // A position at line 0 or before the first line is still a position; the least Integer is the
  // line that stands for none.
  const Case cases[] = {{"3:14", "3:14"}, {"0:0", "0:0"}, {"-1:-2", "-1:-2"},   {"2147483647:1", "2147483647:1"},
                        {"", ""},         {"3:x", ""},    {"-2147483648:1", ""}};
  for (const Case& c : cases) {
    TznSourcePos pos = TznSourcePos::Parse(c.Text);
    EXPECT_EQ(pos.IsKnown(), *c.Written != '\0') << c.Text;
    EXPECT_EQ(pos.ToString(), c.Written) << c.Text;
  }
  EXPECT_FALSE(TznSourcePos().IsKnown());
  EXPECT_TRUE(TznSourcePos(0, 0).IsKnown());
}

TEST_F(ScriptRuntimeTest, FormatArgumentsAreNotCutAndBadFormatsAreErrors) {
  String longText(300, 'a');
  TznVarRecs args(VarArrayOf({Variant(longText), V(7)}));
  EXPECT_EQ(Format("%s-%d", args.GetArgs(), FormatSettings), longText + "-7");
  EXPECT_EQ(VarRecToVariant(args.GetArgs()[1]), V(7));
  TznVarRecs wrong(VarArrayOf({V("x")}));
  EXPECT_RAISES(Format("%d", wrong.GetArgs(), FormatSettings), EConvertError,
                "Format '%d' invalid or incompatible with argument");
}

}  // namespace
