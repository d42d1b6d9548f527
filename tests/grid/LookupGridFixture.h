#pragma once
// A form with a lookup grid over a list of processing companies, and order lines whose code names
// a company: by a lookup field ("company") or directly.

#include "grid/data/DBLookupGridsWub.h"
#include "platform/data/ADODB.h"
#include "platform/testing/data/OrdersDatabase.h"
#include "tests/vcl/VclFixture.h"

class LookupGridFormTest : public FormTest {
protected:
  // The companies by code, in list order.
  static constexpr const char* kCompanies[][2] = {{"C1", "Acme"},  {"C2", "Beta"},  {"C3", "Bolt"},    {"C4", "Cobalt"},
                                                  {"C5", "Delta"}, {"C6", "Echo"},  {"C7", "Foxtrot"}, {"C8", "Golf"},
                                                  {"C9", "Hotel"}, {"C10", "India"}};

  TOrdersDatabase Orders{
      TOrdersDatabase::Statements({kOrderLinesTable, "CREATE TABLE companies (code VARCHAR(12), name TEXT(40))"})};
  TADOQuery* Companies = nullptr;
  TADOQuery* Lines = nullptr;
  TDataSource* CompanySource = nullptr;
  TDataSource* LineSource = nullptr;
  TField* CompanyField = nullptr;

  void SetUp() override {
    FormTest::SetUp();
    for (const auto& c : kCompanies) AddCompany(c[0], c[1]);
    Orders.AddLines(3);
    CompanySource = new TDataSource(Form);
    LineSource = new TDataSource(Form);
  }
  void TearDown() override {
    delete Form;
    FormTest::TearDown();
  }
  void AddCompany(const String& Code, const String& Name) {
    Orders.GetConnection()->Execute("INSERT INTO companies VALUES ('" + Code + "', '" + Name + "')");
  }
  // The companies, opened behind CompanySource.
  void OpenCompanies() {
    Companies = Orders.Query("SELECT code, name FROM companies ORDER BY rowid");
    Companies->Open();
    CompanySource->SetDataSet(Companies);
  }
  // The order lines with their code and, with Lookup, the company the code names.
  void OpenLines(bool Lookup) {
    if (!Companies) OpenCompanies();
    Lines = Orders.Query("SELECT id, code FROM lines ORDER BY id");
    for (const char* name : {"id", "code"}) {
      TField* field = name == String("id") ? static_cast<TField*>(new TIntegerField(Form))
                                           : static_cast<TField*>(new TWideStringField(Form));
      field->SetFieldName(name);
      field->SetDataSet(Lines);
    }
    if (Lookup) {
      CompanyField = new TWideStringField(Form);
      CompanyField->SetFieldName("company");
      CompanyField->SetFieldKind(fkLookup);
      CompanyField->SetKeyFields("code");
      CompanyField->SetLookupKeyFields("code");
      CompanyField->SetLookupResultField("name");
      CompanyField->SetLookupDataSet(Companies);
      CompanyField->SetDataSet(Lines);
    }
    Lines->Open();
    LineSource->SetDataSet(Lines);
  }
  // A grid of Class over the lines' lookup field, Rows rows high.
  template <class T>
  T* MakeLookupGrid(Integer Rows = 5, const String& Name = "Lookup") {
    T* grid = Make<T>(Name, Form, TRect(10, 10, 210, 150));
    grid->SetDataSource(LineSource);
    grid->SetDataField("company");
    grid->SetRowCount(Rows);
    return grid;
  }
  // The list's current company code.
  String CurrentCode() const { return Companies->FieldByName("code")->GetAsString(); }
  // The current order line's company code.
  String Code() const { return Lines->FieldByName("code")->GetAsString(); }
  // The client point near the left of Grid's data row Row (0: the first record shown).
  static TPoint RowPoint(TDBLookupGridWub* Grid, Integer Row) {
    TRect r = Grid->CellRect(Grid->GetFixedCols(), Grid->GetFixedRowCount() + Row);
    return TPoint(r.Left + 5, (r.Top + r.Bottom) / 2);
  }
  // The same in the special row.
  static TPoint SpecRowPoint(TDBLookupGridWub* Grid) {
    TRect r = Grid->CellRect(Grid->GetFixedCols(), Grid->GetTitleRowCount());
    return TPoint(r.Left + 5, r.Top + 2);
  }
};
