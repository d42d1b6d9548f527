#include "ScriptRuntimeFixture.h"

namespace {

using O = ScriptRuntimeTest::Op;

class ScriptSysFunctionsTest : public ScriptRuntimeTest {
protected:
  Variant CallF(const String& Name, std::vector<Variant> Args) {
    std::vector<TznCustomVariable*> args;
    for (const Variant& a : Args) args.push_back(Expr({a}));
    auto* d = new TznDesignator(Script.get());
    TznDesignatorItem* item = d->AddStep(Sym(Name), TznSourcePos(1, 1));
    for (TznCustomVariable* a : args) item->Add(a);
    TznCustomVariable* f = Sym(Name);
    for (Integer i = static_cast<Integer>(args.size()); i < f->GetCount(); ++i)
      item->Add(Expr({f->GetParam(i)->GetDefValue()}));
    d->Finish();
    std::unique_ptr<TznDesignator> owner(d);
    return d->GetValue();
  }
};

TEST_F(ScriptSysFunctionsTest, EveryDeclaredNameIsThere) {
  for (const char* name : {"Byte", "TColor", "TDateTime", "Constructor", "True", "nil", "Null", "varByRef",
                           "ExceptionMessage", "__ArrayHelper", "IntToStr", "Format", "DecodeTime", "NameCase",
                           "SetLength", "Pi", "VarType", "CreateOleObject"})
    EXPECT_NE(Sym(name), nullptr) << name;
  EXPECT_EQ(Sym("varTypeMask")->GetValue(), V(4095));
  EXPECT_EQ(Sym("Constructor")->GetTypeCode(), ztConstructor);
  EXPECT_EQ(static_cast<TznMethodHelper*>(Sym("Round"))->GetCategory(), "ctMath");
  EXPECT_EQ(Sym("nil")->GetValue(), V(0));
}

TEST_F(ScriptSysFunctionsTest, NameCaseRaisesTheFirstLetterOfEveryWordInAnyScript) {
  const std::pair<const char*, const char*> cases[] = {
      {"hELLO wORLD", "Hello World"}, {"émile zola", "Émile Zola"}, {"ÉMILE ŽELEZNÝ", "Émile Železný"},
      {"σοφία  όλγα", "Σοφία  Όλγα"}, {"中文 abc", "中文 Abc"},
  };
  for (const auto& [text, named] : cases) EXPECT_EQ(CallF("NameCase", {V(text)}), V(named)) << text;
}

TEST_F(ScriptSysFunctionsTest, FunctionsGiveThePlatformsResults) {
  EXPECT_EQ(CallF("Length", {VarArrayCreate({0, 4}, varVariant)}), V(5));
  EXPECT_EQ(CallF("Length", {V(12345)}), V(5));
  EXPECT_EQ(CallF("Length", {V("中文")}), V(6));
  EXPECT_EQ(CallF("DaysInMonth", {V(2000), V(2)}), V(29));
  EXPECT_EQ(CallF("DaysInMonth", {V(1900), V(2)}), V(28));
  EXPECT_EQ(CallF("Round", {Variant(2.5)}), Variant(Int64(2)));
  EXPECT_EQ(CallF("Round", {Variant(3.5)}), Variant(Int64(4)));
  EXPECT_EQ(CallF("ValidDate", {V("no date")}), Variant(false));
  EXPECT_EQ(CallF("ValidInt", {V("12")}), Variant(true));
  EXPECT_EQ(CallF("Copy", {V("abcdef"), V(2), V(3)}), V("bcd"));
  EXPECT_EQ(CallF("Chr", {V(65 + 256)}), V("A"));
  EXPECT_EQ(CallF("IntToStr", {Variant(Int64(1) << 40)}), V("1099511627776"));
  EXPECT_EQ(CallF("VarType", {V("x")}), V(256));
}

TEST_F(ScriptSysFunctionsTest, FormatValidatesAndKeepsLongArguments) {
  String longText(300, 'x');
  EXPECT_EQ(CallF("Format", {V("%s=%d"), VarArrayOf({Variant(longText), V(5)})}), Variant(longText + "=5"));
  EXPECT_RAISES(CallF("Format", {V("%d"), VarArrayOf({V("text")})}), EConvertError,
                "Format '%d' invalid or incompatible with argument");
  EXPECT_RAISES(CallF("Format", {V("%s"), V(1)}), EznScriptError, "Format needs an array of arguments");
}

TEST_F(ScriptSysFunctionsTest, DecodeAndStringProceduresWriteTheirVarArguments) {
  TznCustomVariable* y = NewVariable("y");
  TznCustomVariable* m = NewVariable("m");
  TznCustomVariable* d = NewVariable("d");
  Call(Dsgn({{Sym("DecodeDate"), {Expr({Variant(36586.0)}), Expr({Var("y")}), Expr({Var("m")}), Expr({Var("d")})}}}));
  TznCustomVariable* s = NewVariable("s");
  s->SetValue(V("abcdef"));
  Call(Dsgn({{Sym("Delete"), {Expr({Var("s")}), Expr({V(2)}), Expr({V(2)})}}}));
  Call(Dsgn({{Sym("Insert"), {Expr({V("XY")}), Expr({Var("s")}), Expr({V(1)})}}}));
  Script->RunProgram();
  EXPECT_EQ(y->GetValue(), Variant(Word(2000)));
  EXPECT_EQ(m->GetValue(), Variant(Word(3)));
  EXPECT_EQ(d->GetValue(), Variant(Word(1)));
  EXPECT_EQ(s->GetValue(), V("XYadef"));
}

TEST_F(ScriptSysFunctionsTest, MonthsOutsideTheYearAreErrors) {
  EXPECT_RAISES(CallF("DaysInMonth", {V(2000), V(13)}), EznScriptError, "Month 13 outside 1..12");
  EXPECT_RAISES(CallF("Ord", {V("")}), EznScriptError, "Ord of an empty string");
}

}  // namespace
