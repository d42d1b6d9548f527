// Writing a full 65 535-row, 20-column sheet through the spreadsheet automation calls the grid
// export makes (headings, column formats, rows in blocks of 1000 as two-dimensional arrays of
// field texts, SaveAs), side by side with libxlsxwriter called directly for the same typed cells.
// Each case also runs once in a process of its own (bench::PeakMegabytes) to report how far it
// raised the resident memory (peak_rss_MB).

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include "bench/BenchSupport.h"
#include "platform/ole/ComObj.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

namespace {

const Integer kRows = bench::Amount(65535);
constexpr Integer kColumns = 20;
constexpr Integer kBlock = 1000;

// Column kinds cycle: text, whole number, decimal, date.
enum Kind { kText, kWhole, kDecimal, kDate };
Kind KindOf(Integer col) { return static_cast<Kind>((col - 1) % 4); }

String FieldText(Integer row, Integer col) {
  switch (KindOf(col)) {
    case kText: return "零件-" + IntToStr(row * 31 + col);
    case kWhole: return IntToStr(row + col);
    case kDecimal: return IntToStr(row % 1000) + ".25";
    case kDate: return "2024-03-" + IntToStr(1 + row % 28);
  }
  return {};
}

String OutputPath(const char* name) { return bench::FilePath(name); }

void UseIsoDates() {
  FormatSettings.DateSeparator = '-';
  FormatSettings.ShortDateFormat = "yyyy-mm-dd";
  FormatSettings.DecimalSeparator = '.';
}

void ExportThroughAutomation() {
  Variant excel = CreateOleObject("Excel.Application");
  Variant book = excel.OleGet("WorkBooks").OleCall("Add");
  excel.OleSet("Visible", {}, false);
  Variant sheet = book.OleGet("WorkSheets").OleGet("Item", {1});
  Variant cells = sheet.OleGet("Cells");
  for (Integer c = 1; c <= kColumns; ++c) {
    Variant cell = cells.OleGet("Item", {1, c});
    cell.OleSet("Value", {}, "字段" + IntToStr(c));
    cell.OleGet("Font").OleSet("Bold", {}, true);
    Variant column = sheet.OleGet("Columns").OleGet("Item", {c});
    column.OleSet("ColumnWidth", {}, 12);
    if (KindOf(c) == kText) column.OleSet("NumberFormatLocal", {}, "@");
  }
  Variant block = VarArrayCreate({1, kBlock, 1, kColumns}, varVariant);
  for (Integer first = 1; first <= kRows; first += kBlock) {
    Integer used = std::min(kBlock, kRows - first + 1);
    for (Integer r = 0; r < used; ++r)
      for (Integer c = 1; c <= kColumns; ++c) block.PutElement({r + 1, c}, FieldText(first + r, c));
    Variant from = cells.OleGet("Item", {first + 1, 1});
    Variant to = cells.OleGet("Item", {first + used, kColumns});
    sheet.OleGet("Range", {from, to}).OleSet("Value", {}, block);
  }
  book.OleCall("SaveAs", {OutputPath("ole-bench-automation.xlsx")});
  book.OleSet("Saved", {}, true);
}

void ExportDirectly() {
  String path = OutputPath("ole-bench-direct.xlsx");
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format* text = workbook_add_format(wb);
  format_set_num_format(text, "@");
  lxw_format* date = workbook_add_format(wb);
  format_set_num_format(date, "yyyy-mm-dd");
  for (Integer c = 1; c <= kColumns; ++c) {
    worksheet_set_column(ws, c - 1, c - 1, 12, KindOf(c) == kText ? text : nullptr);
    worksheet_write_string(ws, 0, c - 1, ("字段" + IntToStr(c)).c_str(), bold);
  }
  for (Integer r = 1; r <= kRows; ++r)
    for (Integer c = 1; c <= kColumns; ++c) {
      String value = FieldText(r, c);
      switch (KindOf(c)) {
        case kText: worksheet_write_string(ws, r, c - 1, value.c_str(), text); break;
        case kWhole:
        case kDecimal: worksheet_write_number(ws, r, c - 1, StrToFloat(value), nullptr); break;
        case kDate: {
          lxw_datetime dt{2024, 3, static_cast<uint8_t>(1 + r % 28), 0, 0, 0};
          worksheet_write_datetime(ws, r, c - 1, &dt, date);
          break;
        }
      }
    }
  workbook_close(wb);
}

void RunCase(const String& name) {
  UseIsoDates();
  if (name == "automation")
    ExportThroughAutomation();
  else
    ExportDirectly();
}

void BM_SheetThroughAutomation(benchmark::State& state) {
  UseIsoDates();
  for (auto _ : state) ExportThroughAutomation();
  state.counters["peak_rss_MB"] = bench::PeakMegabytes("automation");
  state.counters["cells"] = kRows * kColumns;
}

void BM_SheetWithLibxlsxwriterDirectly(benchmark::State& state) {
  UseIsoDates();
  for (auto _ : state) ExportDirectly();
  state.counters["peak_rss_MB"] = bench::PeakMegabytes("direct");
  state.counters["cells"] = kRows * kColumns;
}

}  // namespace

BENCHMARK(BM_SheetThroughAutomation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SheetWithLibxlsxwriterDirectly)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  return bench::RunBenchmarksOrPeakCase(argc, argv, [](const std::string& name) { RunCase(name); });
}
