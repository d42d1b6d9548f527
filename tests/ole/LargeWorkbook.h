#pragma once
// A workbook large enough for its rows to fill several blocks over two sheets, and the limits its
// tests set: the cells kept in memory, and the size files may reach (a disk that fills up).

#include <signal.h>
#include <sys/resource.h>

#include "platform/ole/ExcelModel.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

inline constexpr Integer kLargeRows = 1500;  // six blocks of rows

// The limit of cells in memory while one lives.
class TCellsLimit {
public:
  explicit TCellsLimit(size_t cells) : previous_(SetCellsInMemory(cells)) {}
  ~TCellsLimit() { SetCellsInMemory(previous_); }

private:
  size_t previous_;
};

// While one lives, no file of the process grows past Bytes: the write that would fails (EFBIG),
// as on a disk that fills up midway.
class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    previousSignal_ = signal(SIGXFSZ, SIG_IGN);  // the failed write reports it, instead of ending the process
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousSignal_);
  }

private:
  rlimit previous_{};
  sighandler_t previousSignal_;
};

// Every kind of value, styles of cells, rows and columns, row heights, a merge, a formula over
// every row, two sheets written in turns, and rows changed after later ones were written.
inline void BuildLargeWorkbook(TWorkbookModel& book) {
  auto first = book.SheetAt(1), second = book.SheetAt(2);
  first->ChangeStyle(ParseCellArea("B:B"), [](TCellStyle& s) { s.NumberFormat = "@"; });
  first->SetColumnWidth(1, 20);
  for (Integer row = 1; row <= kLargeRows; ++row) {
    first->SetValue(row, 1, Variant("零件-" + IntToStr(row)));
    first->SetValue(row, 2, Variant(IntToStr(row % 97)));
    first->SetValue(row, 3, Variant(row * 0.5));
    first->SetValue(row, 4, VarFromDateTime(EncodeDate(2024, 3, Word(1 + row % 28))));
    first->SetValue(row, 5, Variant(row % 3 == 0));
    if (row % 50 == 0) first->SetRowHeight(row, 20);
    second->SetValue(row, row % 7 + 1, Variant(double(row)));
  }
  first->SetFormula(kLargeRows + 1, 3, "=SUM(C1:C" + IntToStr(kLargeRows) + ")");
  first->ChangeStyle(ParseCellArea("A2:E700"), [](TCellStyle& s) { s.FontSize = 10; });
  first->ChangeStyle(ParseCellArea("7:7"), [](TCellStyle& s) { s.Bold = true; });
  first->ChangeStyle(ParseCellArea("F10"), [](TCellStyle& s) { s.Borders[bsTop] = {xlContinuous, xlThin}; });
  first->Merge(ParseCellArea("F10:H12"));
  first->SetValue(3, 1, Variant("changed after"));
  first->ClearArea(ParseCellArea("C100:C110"), true);
  first->AutoFitColumns(ParseCellArea("E:E"));
}
