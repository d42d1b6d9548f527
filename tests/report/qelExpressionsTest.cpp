// How a report turns a name or an expression into a value: the direct sources in their order,
// then the expression cache compiling each text once per build, and the report's script
// functions Get, Set and IIF.
#include <gtest/gtest.h>

#include <memory>

#include "ReportEngineTestSupport.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestExpect.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassOptions.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassReport.h"
#include "script/zn_iinterpreter.h"

namespace {

// A dataset of the order notice's company: a name, an amount and a flag.
class TCompanyDataSet : public TqelUserDataSet {
public:
  using TqelUserDataSet::TqelUserDataSet;
  TqelFieldType FieldType(const String& Index) override {
    return Index == "amount" ? fftNumeric : Index == "settled" ? fftBoolean : fftString;
  }
};

// A report over a company dataset whose values the test sets.
class qelExpressionsTest : public TReportEngineTest {
protected:
  void SetUp() override {
    TReportEngineTest::SetUp();
    report = std::make_unique<TqelReport>(nullptr);
    report->GetEngineOptions()->SetNewSilentMode(simSilent);
    company = new TCompanyDataSet(report.get());
    company->SetName("Query_Company_DB");
    company->GetFields()->SetText("companyname\r\namount\r\nsettled");
    company->SetOnGetValue(TqelGetValueEvent(this, &qelExpressionsTest::CompanyValue));
    report->GetDataSets()->Add()->SetDataSet(company);
    ASSERT_TRUE(report->PrepareScript());
  }
  void TearDown() override {
    report.reset();
    TReportEngineTest::TearDown();
  }
  void CompanyValue(const String& Name, Variant& Value) {
    if (Name == "companyname")
      Value = CompanyName;
    else if (Name == "amount")
      Value = Amount;
    else if (Name == "settled")
      Value = Settled;
  }
  Variant Value(const String& name) {
    Variant v;
    EXPECT_TRUE(report->DoGetValue(name, v)) << name;
    return v;
  }

  std::unique_ptr<TqelReport> report;
  TqelUserDataSet* company;
  Variant CompanyName = Variant(String("\xE6\x9F\x90\xE6\x9F\x90\xE6\x9C\xBA\xE6\xA2\xB0\xE5\x8E\x82"));
  Variant Amount = Variant(12.5);
  Variant Settled = Variant(true);
};

TEST_F(qelExpressionsTest, NamesAreFoundInTheirSourcesInOrder) {
  TestPagesOf(report.get())->SetOutputPage(2);
  TestPagesOf(report.get())->LogicalNumber = 7;
  report->GetEngine()->SetCurLine(4);
  report->GetEngine()->SetTotalPages(9);
  report->GetVariables()->SetVariable("Sum", Variant(String("1 + 2")));
  report->GetVariables()->SetVariable("Notice", Variant(String("line one\r\nline two")));
  report->GetVariables()->SetVariable("Rate", Variant(3));
  qelGlobalVariables()->SetVariable("GlobalName", Variant(String("global")));
  qelGlobalVariables()->SetVariable("CopyName0", Variant(String("Copy")));
  auto forget = Finally([] { qelGlobalVariables()->Clear(); });
  report->GetScript()->DeclareVariable("ScriptVar", "Integer", Variant(5));
  struct TCase {
    const char* Name;
    Variant Expected;
  };
  const TCase cases[] = {
      {"Query_Company_DB.\"companyname\"", CompanyName},
      {"query_company_db.\"amount\"", Variant(12.5)},
      {"Page#", Variant(3)},
      {"page#", Variant(3)},
      {"Page", Variant(7)},
      {"Line", Variant(4)},
      {"TotalPages#", Variant(9)},
      {"CopyName#", Variant(String("Copy"))},
      {"Sum", Variant(3)},
      {"Notice", Variant(String("line one\r\nline two"))},
      {"Rate", Variant(3)},
      {"GlobalName", Variant(String("global"))},
      {"ScriptVar", Variant(5)},
  };
  for (const TCase& c : cases) EXPECT_TRUE(VarSameValue(Value(c.Name), c.Expected)) << c.Name;
  Variant v;
  EXPECT_FALSE(report->DoGetValue("Nothing", v));
  EXPECT_FALSE(report->DoGetValue("Other.\"companyname\"", v)) << "a dataset the report does not list";
}

// Texts ask for the same names on every row, so a name is looked up once; whatever changes what
// it names makes it be looked up again.
TEST_F(qelExpressionsTest, AFieldsNameFollowsItsDatasetRenamedReplacedOrFreed) {
  const String name = "Query_Company_DB.\"amount\"";
  Variant v;
  EXPECT_EQ(Value(name).AsDouble(), 12.5);
  company->SetUserName("Renamed_DB");
  EXPECT_FALSE(report->DoGetValue(name, v)) << "the old name after a rename";
  EXPECT_EQ(Value("Renamed_DB.\"amount\"").AsDouble(), 12.5);

  struct TOther : TObject {
    void GetValue(const String&, Variant& Value) { Value = Variant(99); }
  } source;
  auto* other = new TCompanyDataSet(report.get());
  other->SetName("Query_Other");
  other->SetOnGetValue(TqelGetValueEvent(&source, &TOther::GetValue));
  TqelDataSetItem* item = report->GetDataSets()->Add();
  item->SetDataSet(other);
  EXPECT_FALSE(report->DoGetValue(name, v)) << "a dataset listed under another name";
  other->SetUserName("Query_Company_DB");
  EXPECT_EQ(Value(name).AsInteger(), 99) << "another dataset taking the name";
  item->SetDataSet(company);
  EXPECT_EQ(Value("Renamed_DB.\"amount\"").AsDouble(), 12.5) << "the item given another dataset";
  EXPECT_FALSE(report->DoGetValue(name, v));
  item->SetDataSet(other);
  EXPECT_EQ(Value(name).AsInteger(), 99);
  delete other;
  EXPECT_FALSE(report->DoGetValue(name, v)) << "a freed dataset";
  company->SetUserName("Query_Company_DB");
  EXPECT_EQ(Value(name).AsDouble(), 12.5);
  delete report->GetDataSets()->GetItems(0);
  EXPECT_FALSE(report->DoGetValue(name, v)) << "the dataset's item taken out of the list";
}

TEST_F(qelExpressionsTest, NamesMadeUpWithoutEndKeepTheFieldsFound) {
  const String name = "Query_Company_DB.\"amount\"";
  EXPECT_EQ(Value(name).AsDouble(), 12.5);
  Variant v;
  for (Integer i = 0; i < 5000; ++i) EXPECT_FALSE(report->DoGetValue("Made" + IntToStr(i), v));
  Amount = Variant(7);
  EXPECT_EQ(Value(name).AsInteger(), 7);
}

TEST_F(qelExpressionsTest, SystemVariablesAreTheNamesListedNow) {
  report->GetEngine()->SetCurLine(4);
  EXPECT_EQ(Value("Line").AsInteger(), 4);
  report->GetSystemVariableNames()->Clear();
  Variant v;
  EXPECT_FALSE(report->DoGetValue("Line", v));
}

TEST_F(qelExpressionsTest, TheHostsValueComesBeforeVariables) {
  struct THost : TObject {
    void GetValue(const String& Name, Variant& Value) {
      if (Name == "Rate") Value = Variant(String("host"));
    }
  } host;
  report->SetOnGetValue(TqelGetValueEvent(&host, &THost::GetValue));
  report->GetVariables()->SetVariable("Rate", Variant(3));
  report->GetVariables()->SetVariable("Other", Variant(4));
  EXPECT_EQ(VarToStr(Value("Rate")), "host");
  EXPECT_EQ(Value("Other").AsInteger(), 4);
}

TEST_F(qelExpressionsTest, ConvertNullsGivesEachFieldTypeItsEmptyValue) {
  CompanyName = Amount = Settled = Null();
  struct TCase {
    const char* Field;
    Variant Converted;
  };
  const TCase cases[] = {{"companyname", Variant(String())}, {"amount", Variant(0)}, {"settled", Variant(false)}};
  for (const TCase& c : cases) {
    const String name = String("Query_Company_DB.\"") + c.Field + "\"";
    report->GetEngineOptions()->SetConvertNulls(false);
    EXPECT_TRUE(VarIsNull(Value(name))) << c.Field;
    report->GetEngineOptions()->SetConvertNulls(true);
    const Variant v = Value(name);
    EXPECT_EQ(VarType(v), VarType(c.Converted)) << c.Field;
    EXPECT_TRUE(VarSameValue(v, c.Converted)) << c.Field;
  }
}

// The dataset's own code may change what names stand for while its field is read (here it
// renames itself and looks a name up, which starts the lookups afresh): the field read keeps its
// name to the end, the converted Null included, and the next read looks the name up again.
TEST_F(qelExpressionsTest, AFieldReadWhileItsDatasetChangesTheNamesKeepsItsName) {
  struct TRenaming : TObject {
    TqelReport* Report = nullptr;
    TqelUserDataSet* DataSet = nullptr;
    String ReadField;
    void GetValue(const String& Name, Variant& Value) {
      ReadField = Name;
      DataSet->SetUserName(DataSet->GetUserName() == "Query_Company_DB" ? "Renamed_DB" : "Query_Company_DB");
      Variant other;
      Report->DoGetValue("Line#", other);
      Value = Null();
    }
  } renaming;
  renaming.Report = report.get();
  renaming.DataSet = company;
  company->SetOnGetValue(TqelGetValueEvent(&renaming, &TRenaming::GetValue));
  report->GetEngineOptions()->SetConvertNulls(true);
  const Variant v = Value("Query_Company_DB.\"amount\"");
  EXPECT_EQ(renaming.ReadField, "amount");
  EXPECT_EQ(VarType(v), varInteger) << "converted as the amount's type";
  Variant again;
  EXPECT_FALSE(report->DoGetValue("Query_Company_DB.\"amount\"", again)) << "renamed while it was read";
  EXPECT_TRUE(report->DoGetValue("Renamed_DB.\"settled\"", again));
  EXPECT_EQ(renaming.ReadField, "settled");
  EXPECT_EQ(VarType(again), varBoolean);
}

TEST_F(qelExpressionsTest, ExpressionsAreCompiledOnceIgnoringLetterCase) {
  // Inside an expression a field is written between "<" and ">".
  EXPECT_EQ(report->Calc("<Query_Company_DB.\"amount\"> * 2").AsDouble(), 25);
  EXPECT_EQ(report->Calc("<QUERY_COMPANY_DB.\"amount\"> * 2").AsDouble(), 25);
  EXPECT_EQ(report->Calc("1 + 1").AsInteger(), 2);
  TznScript* cache = report->GetExpressionCache()->GetCacheScript();
  EXPECT_NE(cache->FindLocalSymbol("qe3f0"), nullptr);
  EXPECT_NE(cache->FindLocalSymbol("qe3f1"), nullptr);
  EXPECT_EQ(cache->FindLocalSymbol("qe3f2"), nullptr);
}

// A screen prints its report again: the next build compiles its expressions afresh under the
// same names.
TEST_F(qelExpressionsTest, TheNextPreparationCompilesTheSameExpressionsAgain) {
  for (Integer build = 0; build < 3; ++build) {
    SCOPED_TRACE(build);
    ASSERT_TRUE(report->PrepareScript());
    EXPECT_EQ(report->Calc("<Query_Company_DB.\"amount\"> * 2").AsDouble(), 25);
    EXPECT_EQ(report->Calc("1 + 1").AsInteger(), 2);
    EXPECT_EQ(report->GetErrors()->GetCount(), 0) << report->GetErrors()->GetText();
  }
}

TEST_F(qelExpressionsTest, AFailedExpressionIsAnErrorAndTheNextTakesItsNumber) {
  report->SetCurrentObjectName("Memo4");
  EXPECT_RAISES_CONTAINING(report->Calc("1 +* 2"), Exception, "Memo4: Error in expression '1 +* 2': ");
  EXPECT_EQ(report->GetErrors()->GetCount(), 1);
  EXPECT_EQ(report->Calc("2 * 3").AsInteger(), 6);
  EXPECT_NE(report->GetExpressionCache()->GetCacheScript()->FindLocalSymbol("qe3f0"), nullptr);
}

TEST_F(qelExpressionsTest, AnExpressionCannotAddCodeAroundItsFunction) {
  const char* const texts[] = {
      "1 end; function Evil: Variant; begin Result := 2",
      "1 end; begin Set('ran', 1); end. {",
      "1 {",
  };
  for (const char* text : texts) {
    EXPECT_RAISES_CONTAINING(report->Calc(text), Exception, "Error in expression '") << text;
    EXPECT_EQ(report->GetExpressionCache()->GetCacheScript()->FindLocalSymbol("Evil"), nullptr) << text;
  }
  EXPECT_EQ(report->GetVariables()->IndexOf("ran"), -1);
  EXPECT_EQ(report->Calc("40 + 2").AsInteger(), 42);
}

TEST_F(qelExpressionsTest, AVariableThatNamesItselfIsAnErrorNotAnEndlessLoop) {
  report->GetVariables()->SetVariable("A", Variant(String("B")));
  report->GetVariables()->SetVariable("B", Variant(String("A")));
  EXPECT_RAISES_CONTAINING(report->Calc("A"), Exception, "refers to itself");
  EXPECT_GE(report->GetErrors()->GetCount(), 1);
  report->GetVariables()->SetVariable("C", Variant(String("C + 1")));
  EXPECT_THROW(report->Calc("C"), Exception);
}

TEST_F(qelExpressionsTest, AnErrorInsideAnotherExpressionIsListedOnceUnderItsObject) {
  struct Case {
    const char* Expression;
    const char* Variable;  // the value of the variable "A"
    const char* Error;
  };
  const Case cases[] = {
      {"<A> + 1", "1 +", "Memo4: Error in expression '1 +': "},
      {"IIF(1 = 1, <A>, 0)", "1 div 0", "Memo4: Division by zero"},
      {"<A> * 2", "A", "Memo4: Error in expression 'A': the variable A refers to itself"},
  };
  for (const Case& c : cases) {
    report->GetErrors()->Clear();
    report->GetVariables()->SetVariable("A", Variant(String(c.Variable)));
    report->SetCurrentObjectName("Memo4");
    EXPECT_RAISES_CONTAINING(report->Calc(c.Expression), Exception, c.Error) << c.Expression;
    ASSERT_EQ(report->GetErrors()->GetCount(), 1) << c.Expression << ": " << report->GetErrors()->GetText();
    EXPECT_EQ(report->GetErrors()->Get(0).rfind(c.Error, 0), 0u) << report->GetErrors()->Get(0);
  }
}

TEST_F(qelExpressionsTest, GetAndSetReachNamesFromExpressions) {
  EXPECT_EQ(VarToStr(report->Calc("Get('Query_Company_DB.\"companyname\"')")), VarToStr(CompanyName));
  EXPECT_TRUE(VarIsNull(report->Calc("Get('Nobody')")));
  EXPECT_GE(report->GetErrors()->IndexOf("Unknown variable or datafield: Nobody"), 0);
  report->Calc("Set('Total', 5)");
  EXPECT_EQ(report->GetVariables()->GetVariable("Total").AsInteger(), 5);
}

TEST_F(qelExpressionsTest, IIFEvaluatesOnlyTheBranchItTakes) {
  // The branch not taken would fail if it ran.
  EXPECT_EQ(VarToStr(report->Calc("IIF(1 = 2, StrToInt('x'), 'no')")), "no");
  EXPECT_EQ(VarToStr(report->Calc("IIF(<Query_Company_DB.\"amount\"> > 10, 'big', StrToInt('x'))")), "big");
  EXPECT_EQ(report->GetErrors()->GetCount(), 0);
  EXPECT_THROW(report->Calc("IIF(1 = 1, StrToInt('x'), 'no')"), Exception);
}

}  // namespace
