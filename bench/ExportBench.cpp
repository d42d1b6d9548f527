// The program's spreadsheet export of a grid (ExportDBGridToExcel: headings, column widths and
// formats, rows in blocks of 1000 through the automation, SaveAs) over 65 535 rows of 20
// columns, beside libxlsxwriter called directly for the same sheet: the same query read through
// the raw SQLite C API, the same headings, widths and formats, and each cell written as the
// saved workbook holds it: the spreadsheet turns the field texts it is given into numbers and
// dates (with the locale's short date format), the text columns it keeps as text, headings
// included. The program saves through its own writer, which streams the cells from its sheet
// into the file; the direct side uses libxlsxwriter's default mode (its constant-memory mode
// writes every text inline instead of into the shared string table, a different file). Both
// open the query inside the timing, and the two files are checked to hold the same sheet, shared
// strings and formats. Each case also runs once in a process of its own (bench::PeakMegabytes)
// to report how far it raised the resident memory (peak_rss_MB).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "application/DBGrid2Excel.h"
#include "bench/BenchSupport.h"
#include "tests/ole/XlsxReader.h"
#include "platform/data/ADODB.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Forms.h"

namespace {

const int kRows = bench::Amount(65535);
constexpr int kColumns = 20;
const char* kQuery = "select * from sheet order by id";

// Column kinds cycle: text, whole number, decimal, date.
enum Kind { kText, kWhole, kDecimal, kDate };
Kind KindOf(int column) { return static_cast<Kind>(column % 4); }

String DatabasePath() {
  if (const char* inherited = std::getenv("VELMORA_BENCH_DATABASE")) return inherited;
  return bench::FilePath("export.mdb");
}

void MakeDatabase() {
  static bool made = false;
  if (made || std::getenv("VELMORA_BENCH_DATABASE")) return;
  static const char* const kTypes[] = {"VARCHAR(30)", "INTEGER", "DOUBLE", "DATETIME"};
  String create = "CREATE TABLE sheet (id INTEGER PRIMARY KEY", insert = "INSERT INTO sheet VALUES (?";
  for (int c = 0; c < kColumns; ++c) {
    create += ", f" + std::to_string(c + 1) + " " + kTypes[KindOf(c)];
    insert += ", ?";
  }
  bench::FillDatabase(
      DatabasePath(), [&](sqlite3* db) { bench::Exec(db, create + ")"); }, insert + ")", kRows,
      [](sqlite3_stmt* st, int row) {
        sqlite3_bind_int(st, 1, row + 1);
        for (int c = 0; c < kColumns; ++c) {
          int at = c + 2;
          switch (KindOf(c)) {
            case kText: {
              std::string text = "零件-" + std::to_string(row * 31 + c);
              sqlite3_bind_text(st, at, text.c_str(), -1, SQLITE_TRANSIENT);
              break;
            }
            case kWhole: sqlite3_bind_int(st, at, row + c); break;
            case kDecimal: sqlite3_bind_double(st, at, row % 1000 + 0.25); break;
            case kDate: {
              std::string date =
                  "2024-03-" + std::string(row % 28 < 9 ? "0" : "") + std::to_string(1 + row % 28) + " 00:00:00";
              sqlite3_bind_text(st, at, date.c_str(), -1, SQLITE_TRANSIENT);
              break;
            }
          }
        }
      });
  setenv("VELMORA_BENCH_DATABASE", DatabasePath().c_str(), 1);
  made = true;
}

String ConnectionString() { return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + DatabasePath(); }

// A form with a grid over the query, as a screen holds it.
struct GridScreen {
  TApplication App{nullptr};
  TADOConnection Connection{nullptr};
  TADOQuery Query{nullptr};
  TForm* Form = TForm::CreateNew(nullptr);
  TDataSource* Source = new TDataSource(Form);
  TDBGrid* Grid = new TDBGrid(Form);
  GridScreen() {
    Connection.SetConnectionString(ConnectionString());
    Connection.SetLoginPrompt(false);
    Query.SetConnection(&Connection);
    Query.SetCursorType(ctStatic);
    Query.GetSQL()->SetText(kQuery);
    Source->SetDataSet(&Query);
    Grid->SetDataSource(Source);
    Grid->SetParent(Form);
  }
  ~GridScreen() { delete Form; }

  void Export() {
    Query.Open();
    ExportDBGridToExcel(Grid, bench::FilePath("export-automation.xlsx"));
    Query.Close();
  }
};

// The display widths of the query's fields, which the export gives its columns.
const std::vector<int>& DisplayWidths() {
  static const std::vector<int> widths = [] {
    TADOConnection connection(nullptr);
    connection.SetConnectionString(ConnectionString());
    connection.SetLoginPrompt(false);
    TADOQuery fields(nullptr);
    fields.SetConnection(&connection);
    fields.GetSQL()->SetText("select * from sheet where 0");
    fields.Open();
    std::vector<int> w;
    for (Integer i = 0; i < fields.GetFields().GetCount(); ++i)
      w.push_back(std::min(fields.GetFields()[i]->GetDisplayWidth(), 255));
    return w;
  }();
  return widths;
}

// The same sheet written with libxlsxwriter: headings bold (and text in the text columns),
// columns as wide as the fields' display widths with text columns formatted as text, texts as
// strings, numbers as numbers and dates as day counts in the date format.
void ExportDirectly() {
  sqlite3* db = bench::OpenAsPlatform(DatabasePath());
  sqlite3_stmt* st = nullptr;
  bench::Check(sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr), db);
  String path = bench::FilePath("export-direct.xlsx");
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* text = workbook_add_format(book);
  format_set_num_format(text, "@");
  lxw_format* boldText = workbook_add_format(book);
  format_set_bold(boldText);
  format_set_num_format(boldText, "@");
  String dateFormat = FormatSettings.ShortDateFormat;
  std::replace(dateFormat.begin(), dateFormat.end(), '/', FormatSettings.DateSeparator);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, dateFormat.c_str());
  const int columns = sqlite3_column_count(st);
  auto isText = [](int c) { return c > 0 && KindOf(c - 1) == kText; };
  // Neighbouring columns of the same width and format share one setting, as in the saved file.
  for (int c = 0, last = 0; c < columns; c = last + 1) {
    for (last = c; last + 1 < columns && isText(last + 1) == isText(c) &&
                   DisplayWidths()[size_t(last + 1)] == DisplayWidths()[size_t(c)];)
      ++last;
    worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(last), DisplayWidths()[size_t(c)], isText(c) ? text : nullptr);
  }
  for (int c = 0; c < columns; ++c)
    worksheet_write_string(sheet, 0, lxw_col_t(c), sqlite3_column_name(st, c), isText(c) ? boldText : bold);
  for (lxw_row_t row = 1; sqlite3_step(st) == SQLITE_ROW; ++row) {
    worksheet_write_number(sheet, row, 0, sqlite3_column_double(st, 0), nullptr);
    for (int c = 1; c < columns; ++c) {
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      switch (KindOf(c - 1)) {
        case kText: worksheet_write_string(sheet, row, lxw_col_t(c), value, nullptr); break;
        case kDate: worksheet_write_number(sheet, row, lxw_col_t(c), bench::StoredDateTime(value), date); break;
        default: worksheet_write_number(sheet, row, lxw_col_t(c), sqlite3_column_double(st, c), nullptr); break;
      }
    }
  }
  workbook_close(book);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// The parts of the two files that hold the sheet; empty when they are the same, else the first
// that differs.
std::string DifferingPart() {
  TXlsxFile automation(bench::FilePath("export-automation.xlsx")), direct(bench::FilePath("export-direct.xlsx"));
  for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"})
    if (automation.Part(part) != direct.Part(part)) return part;
  return {};
}

void RunCase(const std::string& name) {
  if (name == "automation")
    GridScreen().Export();
  else
    DisplayWidths(), ExportDirectly();
}

void BM_GridExportThroughAutomation(benchmark::State& state) {
  MakeDatabase();
  GridScreen screen;
  for (auto _ : state) screen.Export();
  state.counters["peak_rss_MB"] = bench::PeakMegabytes("automation");
  state.counters["cells"] = kRows * (kColumns + 1);
}

void BM_GridExportWithLibxlsxwriterDirectly(benchmark::State& state) {
  MakeDatabase();
  DisplayWidths();
  for (auto _ : state) ExportDirectly();
  GridScreen().Export();
  if (std::string part = DifferingPart(); !part.empty())
    state.SkipWithError(("the two files differ in " + part).c_str());
  state.counters["peak_rss_MB"] = bench::PeakMegabytes("direct");
  state.counters["cells"] = kRows * (kColumns + 1);
}

}  // namespace

BENCHMARK(BM_GridExportThroughAutomation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridExportWithLibxlsxwriterDirectly)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::RunBenchmarksOrPeakCase(argc, argv, RunCase); }
