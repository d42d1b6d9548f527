// The program's spreadsheet export of a grid (ExportDBGridToExcel: headings, column widths and
// formats, rows in blocks of 1000 through the automation, a new sheet every 65 535 rows, SaveAs)
// over 100 000 and 1 000 000 rows of 20 columns, beside libxlsxwriter called directly for the
// same sheets: the same query read through the raw SQLite C API, the same headings, widths and
// formats, and each cell written as the saved workbook holds it: the spreadsheet turns the field
// texts it is given into numbers and dates (with the locale's short date format), the text
// columns it keeps as text, headings included. The program saves through its own writer, which
// streams the cells from its sheets into the file while the rows it does not work on wait in a
// temporary file. The direct side runs in libxlsxwriter's default mode, which keeps every cell
// and every distinct text in memory until the end, and in its constant-memory mode, which writes
// each row as it comes and every text inline (a different file). Every side opens the query
// inside the timing; the default mode's file and the program's are checked to hold the same
// sheets and formats, texts shared or inline alike (the program shares texts while its table of
// them stays within its memory and writes the later ones inline). Each case also runs once in a
// process of its own (bench::PeakMegabytes) to report how far it raised the resident memory
// (peak_rss_MB): the program's export above the screen that already shows the query's rows.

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

const int kSmaller = bench::Amount(100000), kLargest = bench::Amount(1000000);
constexpr int kColumns = 20;
constexpr int kSheetRows = 65535;  // data rows of a sheet, below its heading row

// The query over the first rows of the table.
String Query(int rows) { return "select * from sheet order by id limit " + std::to_string(rows); }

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
      DatabasePath(), [&](sqlite3* db) { bench::Exec(db, create + ")"); }, insert + ")", kLargest,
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

// A form with a grid over the query of rows, as a screen holds it.
struct GridScreen {
  TApplication App{nullptr};
  TADOConnection Connection{nullptr};
  TADOQuery Query{nullptr};
  TForm* Form = TForm::CreateNew(nullptr);
  TDataSource* Source = new TDataSource(Form);
  TDBGrid* Grid = new TDBGrid(Form);
  explicit GridScreen(int rows) {
    Connection.SetConnectionString(ConnectionString());
    Connection.SetLoginPrompt(false);
    Query.SetConnection(&Connection);
    Query.SetCursorType(ctStatic);
    Query.GetSQL()->SetText(::Query(rows));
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

// The same sheets written with libxlsxwriter, in its constant-memory mode when asked: headings
// bold (and text in the text columns), columns as wide as the fields' display widths with text
// columns formatted as text, texts as strings, numbers as numbers and dates as day counts in the
// date format; at least the three sheets a new workbook has.
void ExportDirectly(int rows, bool constantMemory) {
  sqlite3* db = bench::OpenAsPlatform(DatabasePath());
  sqlite3_stmt* st = nullptr;
  bench::Check(sqlite3_prepare_v2(db, Query(rows).c_str(), -1, &st, nullptr), db);
  String path = bench::FilePath("export-direct.xlsx");
  lxw_workbook_options options = {};
  options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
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
  auto addSheet = [&] {
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // Neighbouring columns of the same width and format share one setting, as in the saved file.
    for (int c = 0, last = 0; c < columns; c = last + 1) {
      for (last = c; last + 1 < columns && isText(last + 1) == isText(c) &&
                     DisplayWidths()[size_t(last + 1)] == DisplayWidths()[size_t(c)];)
        ++last;
      worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(last), DisplayWidths()[size_t(c)],
                           isText(c) ? text : nullptr);
    }
    for (int c = 0; c < columns; ++c)
      worksheet_write_string(sheet, 0, lxw_col_t(c), sqlite3_column_name(st, c), isText(c) ? boldText : bold);
    return sheet;
  };
  lxw_worksheet* sheet = nullptr;
  int sheets = 0;
  for (lxw_row_t row = kSheetRows; sqlite3_step(st) == SQLITE_ROW;) {
    if (row++ == kSheetRows) sheet = addSheet(), row = 1, ++sheets;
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
  for (; sheets < 3; ++sheets) workbook_add_worksheet(book, nullptr);
  workbook_close(book);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// A sheet's XML with every shared text written in its cell, as the program writes the texts
// beyond its table: <si> items hold exactly what an inline text's <is> holds.
std::string Inlined(const std::string& sheet, const std::vector<std::string>& items) {
  std::string out;
  out.reserve(sheet.size());
  const std::string shared = " t=\"s\"><v>";
  size_t from = 0;
  for (size_t at = sheet.find(shared); at != std::string::npos; at = sheet.find(shared, from)) {
    const size_t end = sheet.find("</v>", at);
    out.append(sheet, from, at - from);
    out += " t=\"inlineStr\"><is>" + items.at(std::stoul(sheet.substr(at + shared.size(), end - at - shared.size()))) +
           "</is>";
    from = end + 4;
  }
  out.append(sheet, from, std::string::npos);
  return out;
}

// The inside of each <si> item of a file's shared texts.
std::vector<std::string> SharedItems(const TXlsxFile& file) {
  std::vector<std::string> items;
  if (!file.HasPart("xl/sharedStrings.xml")) return items;
  const std::string xml = file.Part("xl/sharedStrings.xml");
  for (size_t at = xml.find("<si>"); at != std::string::npos; at = xml.find("<si>", at + 1))
    items.push_back(xml.substr(at + 4, xml.find("</si>", at) - at - 4));
  return items;
}

// What of the two files differs: the names of their sheets, a sheet (texts shared or not alike),
// or their formats; empty when nothing does.
std::string Difference() {
  TXlsxFile automation(bench::FilePath("export-automation.xlsx")), direct(bench::FilePath("export-direct.xlsx"));
  if (automation.SheetNames() != direct.SheetNames()) return "the names of their sheets";
  const std::vector<std::string> ours = SharedItems(automation), theirs = SharedItems(direct);
  for (size_t i = 1; i <= automation.SheetNames().size(); ++i)
    if (Inlined(automation.SheetXml(i), ours) != Inlined(direct.SheetXml(i), theirs))
      return "sheet " + std::to_string(i);
  if (automation.Part("xl/styles.xml") != direct.Part("xl/styles.xml")) return "formats";
  return {};
}

// A case of the peak measure: "automation/<rows>", "direct/<rows>" or "constant/<rows>".
void RunCase(const std::string& name) {
  const std::string side = name.substr(0, name.find('/'));
  const int rows = std::stoi(name.substr(name.find('/') + 1));
  if (side != "automation") {
    DisplayWidths();
    ExportDirectly(rows, side == "constant");
    return;
  }
  GridScreen screen(rows);
  screen.Query.Open();  // the screen shows the rows before its export is asked for
  bench::MeasurePeakFromHere();
  ExportDBGridToExcel(screen.Grid, bench::FilePath("export-automation.xlsx"));
}

void Count(benchmark::State& state, const std::string& side, int rows) {
  state.counters["peak_rss_MB"] = bench::PeakMegabytes(side + "/" + std::to_string(rows));
  state.counters["cells"] = double(rows) * (kColumns + 1);
}

void BM_GridExportThroughAutomation(benchmark::State& state) {
  MakeDatabase();
  const int rows = int(state.range(0));
  GridScreen screen(rows);
  for (auto _ : state) screen.Export();
  Count(state, "automation", rows);
}

void BM_GridExportWithLibxlsxwriterDirectly(benchmark::State& state) {
  MakeDatabase();
  DisplayWidths();
  const int rows = int(state.range(0));
  for (auto _ : state) ExportDirectly(rows, false);
  GridScreen(rows).Export();
  if (std::string part = Difference(); !part.empty()) state.SkipWithError(("the two files differ in " + part).c_str());
  Count(state, "direct", rows);
}

void BM_GridExportWithLibxlsxwriterInConstantMemory(benchmark::State& state) {
  MakeDatabase();
  DisplayWidths();
  const int rows = int(state.range(0));
  for (auto _ : state) ExportDirectly(rows, true);
  Count(state, "constant", rows);
}

}  // namespace

// The larger size takes long enough to be measured once per side.
#define SIZES(bm)                                                             \
  BENCHMARK(bm)->Unit(benchmark::kMillisecond)->Arg(kSmaller)->Iterations(3); \
  BENCHMARK(bm)->Unit(benchmark::kMillisecond)->Arg(kLargest)->Iterations(1)
SIZES(BM_GridExportThroughAutomation);
SIZES(BM_GridExportWithLibxlsxwriterDirectly);
SIZES(BM_GridExportWithLibxlsxwriterInConstantMemory);

int main(int argc, char** argv) { return bench::RunBenchmarksOrPeakCase(argc, argv, RunCase); }
