// Cell areas and formulas as report scripts and exports hand them to the spreadsheet application:
// each line of the input is one call on the first sheet of a new workbook, chosen by its first
// character, with a cell area up to a tab and a value after it:
//   v area<TAB>value   sets the area's value (text starting with "=" is a formula)
//   f area<TAB>text    sets the area's formula
//   m area / u area    merges / unmerges the area
//   c area             clears its contents
//   w area<TAB>n       sets its column width, h area<TAB>n its row height, a area auto-fits it
//   n name             renames the sheet (formulas that name it follow)
//   anything else      reads the area's value, text of its formula and its merge state
// A call either works or raises the automation error the caller sees; when bit 0 of the first
// byte is set the workbook is saved and the file must be there. The workbook keeps few cells in
// memory and few texts in its shared table, so both ways of each are taken.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/ole/ComObj.h"
#include "platform/ole/ExcelModel.h"
#include "platform/testing/TempFiles.h"

namespace {

TTempFolder folder("fuzz-sheet");  // removed with its files when the fuzzer ends
Variant* excel = nullptr;

void Call(const Variant& sheet, char op, const String& area, const String& value) {
  if (op == 'n') {
    sheet.OleSet("Name", {}, area);
    return;
  }
  const Variant range = sheet.OleGet("Range", {area});
  switch (op) {
    case 'v': range.OleSet("Value", {}, value); break;
    case 'f': range.OleSet("Formula", {}, value); break;
    case 'm': range.OleCall("Merge"); break;
    case 'u': range.OleCall("UnMerge"); break;
    case 'c': range.OleCall("ClearContents"); break;
    case 'w': range.OleSet("ColumnWidth", {}, value); break;
    case 'h': range.OleSet("RowHeight", {}, value); break;
    case 'a': range.OleGet("Columns").OleCall("AutoFit"); break;
    default:
      range.OleGet("Value");
      range.OleGet("Formula");
      range.OleGet("MergeCells");
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("VELMORA_DOCUMENTS_DIR", folder.GetName().c_str(), 1);
  // Small enough that the rows of any workbook over two blocks go to the temporary file and come
  // back, and that the texts of a saved one go into their cells as well as into the shared table.
  SetCellsInMemory(16);
  SetSharedTextMemory(4 * 100);
  excel = new Variant(CreateOleObject("Excel.Application"));
  excel->OleSet("DisplayAlerts", {}, false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view lines(reinterpret_cast<const char*>(data + 1), size - 1);
  const Variant book = excel->OleGet("Workbooks").OleCall("Add");
  const Variant sheet = book.OleGet("Worksheets").OleGet("Item", {1});
  while (!lines.empty()) {
    const size_t end = std::min(lines.find('\n'), lines.size());
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(std::min(end + 1, lines.size()));
    if (line.empty()) continue;
    const size_t tab = line.find('\t');
    const String area(line.substr(1, tab == std::string_view::npos ? String::npos : tab - 1));
    const String value(tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1));
    try {
      Call(sheet, line[0], area, value);
    } catch (const EOleException&) {}
  }
  if (data[0] & 1) {
    book.OleCall("SaveAs", {"book.xlsx"});
    Check(std::filesystem::exists(folder.Path("book.xlsx")));
    std::filesystem::remove(folder.Path("book.xlsx"));
  }
  book.OleCall("Close", {false});
  return 0;
}
