#pragma once
// The data grid's fuzz targets' bench: a form, a database file opened in the fuzz target's folder,
// queries over it, and a data grid on the form over a query.

#include <fstream>

#include "grid/data/DBGridWub.h"
#include "platform/data/ADODB.h"
#include "platform/vcl/Forms.h"

struct TFuzzGridBench {
  TForm* Form = nullptr;
  TADOConnection* Connection = nullptr;

  // A new empty database file FileName, opened.
  void OpenDatabase(const String& FileName) {
    std::ofstream(FileName).close();
    Form = TForm::CreateNew(nullptr);
    Connection = new TADOConnection(Form);
    Connection->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + FileName);
    Connection->SetLoginPrompt(false);
    Connection->Open();
  }
  // A static query of Sql, not opened.
  TADOQuery* Query(const String& Sql) {
    auto* query = new TADOQuery(Form);
    query->SetConnection(Connection);
    query->SetCursorType(ctStatic);
    query->GetSQL()->SetText(Sql);
    return query;
  }
  // A grid on the form with a column for each of FieldNames; bound to DataSet by Bind, once the
  // columns are set up as the target wants them.
  TDBGridWub* MakeGrid(std::initializer_list<const char*> FieldNames) {
    auto* grid = new TDBGridWub(Form);
    grid->SetBounds(0, 0, 400, 200);
    grid->SetParent(Form);
    for (const char* name : FieldNames) grid->GetColumns()->Add()->SetFieldName(name);
    return grid;
  }
  void Bind(TDBGridWub* Grid, TDataSet* DataSet) {
    auto* source = new TDataSource(Form);
    source->SetDataSet(DataSet);
    Grid->SetDataSource(source);
    Grid->HandleNeeded();
  }
};

// The lines of an order as text fields only (every value a reader can deliver converts to text, so
// no value is refused and no question waits for an answer), behind a grid of their three columns.
// No column must have a value (the id is the table's row number), so even an empty record can be
// appended: a reader that appended records without end would not be stopped by a refused one.
struct TFuzzTextLinesBench : TFuzzGridBench {
  TADOQuery* Lines = nullptr;
  TDBGridWub* Grid = nullptr;

  void Make(const String& FileName) {
    OpenDatabase(FileName);
    Connection->Execute("CREATE TABLE lines (id INTEGER PRIMARY KEY, code TEXT, name TEXT, note TEXT)");
    Lines = Query("SELECT code, name, note FROM lines ORDER BY id");
    Grid = MakeGrid({"code", "name", "note"});
    Bind(Grid, Lines);
  }
  // The same two lines for every input.
  void ResetLines() {
    Lines->Close();
    Connection->Execute("DELETE FROM lines");
    Connection->Execute("INSERT INTO lines VALUES (1, 'C1', 'N1', 'a'), (2, 'C2', 'N2', 'b')");
    Lines->Open();
  }
};
