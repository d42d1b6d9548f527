#pragma once
// Programs built directly as run-time objects (symbols, expressions, designators, statements),
// the way the program builder makes them, over a script with its binding modules loaded.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <variant>

#include "CompileSource.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/TestExpect.h"
#include "platform/rtl/StringList.h"
#include "script/zn_bindings.h"
#include "script/zn_iexpression.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_statements.h"
#include "tests/script/ScriptTestValues.h"

class ScriptRuntimeTest : public ::testing::Test {
public:
  void SetUp() override {
    savedSettings_ = FormatSettings;
    FormatSettings.DecimalSeparator = '.';
    Script = std::make_unique<TznScript>(nullptr);
    Script->LoadBindingModules();
  }
  void TearDown() override {
    Script.reset();
    FormatSettings = savedSettings_;
  }

  // Public: the programs of a test are built by helper functions too.

  // A token of an expression in source order: a constant, an operator text, or a designator.
  struct Op {
    const char* Text;
  };
  using Token = std::variant<Variant, Op, TznDesignator*>;

  TznExpression* Expr(std::initializer_list<Token> Tokens, TznScript* In = nullptr, const String& Pos = "1:1") {
    auto* e = new TznExpression(In ? In : Script.get());
    e->SetSourcePos(TznSourcePos::Parse(Pos));
    for (const Token& t : Tokens) {
      if (auto* v = std::get_if<Variant>(&t))
        e->AddOperand(*v);
      else if (auto* o = std::get_if<Op>(&t))
        e->AddOperator(o->Text);
      else
        e->AddDesignator(std::get<TznDesignator*>(t));
    }
    LastTypeError = e->Finish().ToString();
    return e;
  }

  // A designator over the named symbols, each step with its argument expressions.
  struct Step {
    TznCustomVariable* Symbol;
    std::vector<TznCustomVariable*> Args;
  };
  TznDesignator* Dsgn(std::initializer_list<Step> Steps, TznScript* In = nullptr) {
    auto* d = new TznDesignator(In ? In : Script.get());
    for (const Step& s : Steps) {
      TznDesignatorItem* item = d->AddStep(s.Symbol, TznSourcePos(1, 1));
      for (TznCustomVariable* a : s.Args) item->Add(a);
    }
    d->Finish();
    if (d->GetKind() == zdVariable) {
      auto* v = new TznVariableDesignator(In ? In : Script.get());
      v->Borrow(*d);
      delete d;
      return v;
    }
    return d;
  }
  TznDesignator* Var(const String& Name, TznScript* In = nullptr) {
    TznScript* s = In ? In : Script.get();
    TznCustomVariable* symbol = s->FindSymbol(Name);
    EXPECT_NE(symbol, nullptr) << Name;
    return Dsgn({{symbol, {}}}, s);
  }
  TznCustomVariable* Sym(const String& Name) { return Script->FindSymbol(Name); }

  TznCustomVariable* NewVariable(const String& Name, Byte Code = ztVariant, TznScript* In = nullptr) {
    TznScript* s = In ? In : Script.get();
    TznCustomVariable* v = Code == ztString ? new TznStringVariable(Name, Code, "") : new TznVariable(Name, Code, "");
    s->AddSymbol(Name, v);
    return v;
  }

  // Statements appended to a list of the script (the main statement by default).
  template <class T>
  T* Stmt(TznStatement* List = nullptr, const String& Pos = "1:1") {
    TznStatement* list = List ? List : Script->GetMainStatement();
    auto* s = new T(list->GetScope(), TznSourcePos::Parse(Pos), "");
    list->Append(s);
    return s;
  }
  TznAssignmentStmt* Assign(TznDesignator* Target, TznCustomVariable* Value, TznStatement* List = nullptr,
                            const String& Pos = "1:1") {
    auto* s = Stmt<TznAssignmentStmt>(List, Pos);
    s->SetTarget(Target);
    s->SetValueExpr(Value);
    s->Optimize();
    return s;
  }
  TznCallStmt* Call(TznDesignator* Designator, TznStatement* List = nullptr, const String& Pos = "1:1") {
    auto* s = Stmt<TznCallStmt>(List, Pos);
    s->SetDesignator(Designator);
    return s;
  }

  // Clears the program and compiles Source in Language.
  bool Compile(const String& Source, const String& Language = "PascalScript") {
    return CompileSource(*Script, Source, Language);
  }

  Variant Eval(std::initializer_list<Token> Tokens) {
    std::unique_ptr<TznExpression> e(Expr(Tokens));
    return e->GetValue();
  }

  std::unique_ptr<TznScript> Script;
  String LastTypeError;

private:
  TFormatSettings savedSettings_;
};

// A binding module publishing the string list: a constructor, methods, a read-only property
// and a default indexed property, with the calls it received.
class TListModule : public TznRTTIModule {
public:
  explicit TListModule(TznScript* S) : TznRTTIModule(S) {
    TznClassVariable* cls = S->DeclareClass(TStringList::StaticClass(), "");
    auto invoke = [](TObject* Instance, TClass, const String& Name, TznMethodHelper* Caller) -> Variant {
      Calls.push_back(Name);
      if (Name == "CREATE") {
        EXPECT_EQ(Instance, nullptr);
        EXPECT_EQ(Caller->GetNewInstanceClass(), TStringList::StaticClass());
        Made.push_back(std::make_unique<TStringList>());
        return TznObjectTable::ToVariant(Made.back().get());
      }
      auto* list = static_cast<TStringList*>(Instance);
      if (Name == "ADD") return Variant(list->Add(VarToStr(Caller->GetParamValue(0))));
      if (Name == "STRINGS.GET") return Variant(list->Get(Caller->GetParamValue(0).AsInteger()));
      if (Name == "STRINGS.SET") list->Put(Caller->GetParamValue(0).AsInteger(), VarToStr(Caller->GetParamValue(1)));
      if (Name == "FREE")
        for (auto& m : Made)
          if (m.get() == list) m.reset();
      return Variant(0);
    };
    cls->DeclareConstructor("constructor Create", invoke);
    cls->DeclareMethod("function Add(s: String): Integer", invoke);
    cls->DeclareMethod("procedure Free", invoke);
    cls->DeclareDefaultProperty("Strings", "Integer", "String", invoke, false);
    cls->DeclareProperty("Count", "Integer", [](TObject* I, TClass, const String&) {
      return Variant(static_cast<TStringList*>(I)->GetCount());
    });
  }
  static inline std::vector<String> Calls;
  static inline std::vector<std::unique_ptr<TStringList>> Made;
};

class ScriptClassTest : public ScriptRuntimeTest {
protected:
  void SetUp() override {
    RegisterBindingModule(&CreateModule<TListModule>);
    ScriptRuntimeTest::SetUp();
  }
  void TearDown() override {
    ScriptRuntimeTest::TearDown();
    UnregisterBindingModule(&CreateModule<TListModule>);
    TListModule::Calls.clear();
    TListModule::Made.clear();
  }
  TznClassVariable* List() { return Script->FindClassSymbol("TStringList"); }
};
