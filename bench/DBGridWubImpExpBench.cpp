// The grid's text export, text paste and text locate, each beside the plain loop over the same
// query that does the same work without the grid: 100 000 rows exported as tab-separated display
// texts into a memory stream, 10 000 tab-separated rows pasted from the clipboard over the rows of
// a table (both sides in one transaction), and a text no cell holds looked for in every visible
// column of 100 000 rows.

#include <benchmark/benchmark.h>

#include <array>

#include "bench/BenchSupport.h"
#include "grid/data/DBGridWubImpExp.h"
#include "grid/data/DbUtilsWub.h"
#include "platform/data/ADODB.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr int kExportRows = 100000, kPasteRows = 10000;
const char* const kFields[] = {"code", "name", "qty", "note"};

TADOConnection* Connection() {
  static TADOConnection* conn = [] {
    const String file = bench::FilePath("impexp.mdb");
    WriteBytes(file, {});
    auto* c = new TADOConnection(nullptr);
    c->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
    c->SetLoginPrompt(false);
    c->Open();
    for (const auto& [table, rows] : {std::pair<const char*, int>{"big", kExportRows}, {"small", kPasteRows}}) {
      c->Execute(String("CREATE TABLE ") + table +
                 " (n INTEGER PRIMARY KEY, code VARCHAR(12), name VARCHAR(30), "
                 "qty DOUBLE, note VARCHAR(20))");
      c->Execute(String("INSERT INTO ") + table + " WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c " +
                 "WHERE x < " + std::to_string(rows) + ") SELECT x, 'C' || x, '零件 ' || x, x * 1.5, '加急' FROM c");
    }
    return c;
  }();
  return conn;
}

TADOQuery* OpenQuery(const String& Table) {
  auto* query = new TADOQuery(nullptr);
  query->SetConnection(Connection());
  query->SetCursorType(ctStatic);
  query->GetSQL()->SetText("SELECT code, name, qty, note FROM " + Table + " ORDER BY n");
  query->Open();
  return query;
}

// A form with the data grid over DataSet, a column for each field, without titles or footers.
struct TGridBench {
  TForm* Form;
  TDBGridWub* Grid;
  explicit TGridBench(TDataSet* DataSet) {
    Form = TForm::CreateNew(Application);
    Form->SetBounds(0, 0, 600, 400);
    auto* source = new TDataSource(Form);
    source->SetDataSet(DataSet);
    Grid = new TDBGridWub(Form);
    Grid->SetAlign(alClient);
    Grid->SetParent(Form);
    Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles} + TDBGridOptions{dgEditing});
    for (const char* name : kFields) Grid->GetColumns()->Add()->SetFieldName(name);
    Grid->SetDataSource(source);
  }
  ~TGridBench() { delete Form; }
};

TApplication& App() {
  static TApplication* app = [] {
    Application = new TApplication(nullptr);
    return Application;
  }();
  return *app;
}

// ---- Export ----------------------------------------------------------------------------------

void BM_GridTextExport100000(benchmark::State& state) {
  App();
  TADOQuery* query = OpenQuery("big");
  TGridBench bench(query);
  TMemoryStream stream;
  for (auto _ : state) {
    stream.Clear();
    ExportGridToStream(TDBGridWubExportAsText::StaticClass(), bench.Grid, &stream, true);
    benchmark::DoNotOptimize(stream.GetSize());
  }
  delete query;
}
BENCHMARK(BM_GridTextExport100000)->Unit(benchmark::kMillisecond);

// The same display texts with TAB and CR LF, straight from the fields.
void BM_PlainTextLoop100000(benchmark::State& state) {
  TADOQuery* query = OpenQuery("big");
  std::vector<TField*> fields;
  for (const char* name : kFields) fields.push_back(query->FieldByName(name));
  TMemoryStream stream;
  for (auto _ : state) {
    stream.Clear();
    query->DisableControls();
    for (query->First(); !query->GetEof(); query->Next()) {
      if (query->GetRecNo() > 1) StreamWriteText(&stream, "\r\n");
      for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) StreamWriteText(&stream, "\t");
        StreamWriteText(&stream, fields[i]->GetDisplayText());
      }
    }
    query->EnableControls();
    benchmark::DoNotOptimize(stream.GetSize());
  }
  delete query;
}
BENCHMARK(BM_PlainTextLoop100000)->Unit(benchmark::kMillisecond);

// ---- Paste ----------------------------------------------------------------------------------

// 10 000 rows of four cells; every other run writes the other of two sets of texts, so that every
// record really changes. Both sides run inside one transaction, so that the database's commits do
// not hide the work compared.
std::array<String, 4> RowTexts(int Row, int Run) {
  const String mark = Run % 2 ? "B" : "A";
  return {mark + std::to_string(Row), "名称 " + mark + std::to_string(Row), std::to_string(Row % 97 + Run % 2),
          "备注" + mark};
}

String PastedRows(int Run) {
  String text;
  for (int i = 0; i < kPasteRows; ++i) {
    const std::array<String, 4> cells = RowTexts(i, Run);
    text += cells[0] + "\t" + cells[1] + "\t" + cells[2] + "\t" + cells[3] + "\r\n";
  }
  return text;
}

void BM_GridPaste10000(benchmark::State& state) {
  App();
  TADOQuery* query = OpenQuery("small");
  TGridBench bench(query);
  const String texts[2] = {PastedRows(0), PastedRows(1)};
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Clipboard()->SetAsText(texts[run++ % 2]);
    state.ResumeTiming();
    Connection()->BeginTrans();
    GridPasteFromClipboard(bench.Grid, true);
    Connection()->CommitTrans();
    benchmark::DoNotOptimize(query->GetRecNo());
  }
  delete query;
}
BENCHMARK(BM_GridPaste10000)->Unit(benchmark::kMillisecond);

// Edit, AsString and Post of the same texts, record after record.
void BM_PlainEditLoop10000(benchmark::State& state) {
  TADOQuery* query = OpenQuery("small");
  std::vector<TField*> fields;
  for (const char* name : kFields) fields.push_back(query->FieldByName(name));
  std::vector<std::array<String, 4>> rows[2];
  for (int run = 0; run < 2; ++run)
    for (int i = 0; i < kPasteRows; ++i) rows[run].push_back(RowTexts(i, run));
  int run = 0;
  for (auto _ : state) {
    const std::vector<std::array<String, 4>>& texts = rows[run++ % 2];
    Connection()->BeginTrans();
    query->DisableControls();
    size_t row = 0;
    for (query->First(); !query->GetEof() && row < texts.size(); query->Next(), ++row) {
      query->Edit();
      for (size_t i = 0; i < fields.size(); ++i) fields[i]->SetAsString(texts[row][i]);
      query->Post();
    }
    query->EnableControls();
    Connection()->CommitTrans();
    benchmark::DoNotOptimize(query->GetRecNo());
  }
  delete query;
}
BENCHMARK(BM_PlainEditLoop10000)->Unit(benchmark::kMillisecond);

// ---- Locate ----------------------------------------------------------------------------------

void BM_GridLocateMissing100000(benchmark::State& state) {
  App();
  TADOQuery* query = OpenQuery("big");
  TGridBench bench(query);
  for (auto _ : state) {
    const bool found = LocateGridText(bench.Grid, String(), "无此文字", kLocateAllColumns, ldAllWub, lmAnywhereWub);
    benchmark::DoNotOptimize(found);
  }
  delete query;
}
BENCHMARK(BM_GridLocateMissing100000)->Unit(benchmark::kMillisecond);

// Each visible field's text compared, record after record.
void BM_PlainLocateLoop100000(benchmark::State& state) {
  TADOQuery* query = OpenQuery("big");
  std::vector<TField*> fields;
  for (const char* name : kFields) fields.push_back(query->FieldByName(name));
  const String missing = "无此文字";
  for (auto _ : state) {
    bool found = false;
    const TBookmark start = query->GetBookmark();
    query->DisableControls();
    for (query->First(); !query->GetEof() && !found; query->Next())
      for (TField* field : fields) found = found || field->GetAsString().find(missing) != String::npos;
    query->GotoBookmark(start);
    query->EnableControls();
    benchmark::DoNotOptimize(found);
  }
  delete query;
}
BENCHMARK(BM_PlainLocateLoop100000)->Unit(benchmark::kMillisecond);

}  // namespace
