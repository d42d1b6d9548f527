// The exact automation call sequences of the application's two spreadsheet exports, replayed
// against the in-process spreadsheet application, and the files they leave checked cell by cell.

#include "platform/rtl/Format.h"
#include "tests/ole/SpreadsheetFixture.h"

namespace {

struct TField {
  String Name;
  Integer Width;
  bool Text;
};

const std::vector<TField> kFields = {{"零件图号", 12, true}, {"数量", 6, false}, {"总价", 300, false}};

String FieldText(Integer row, Integer field) {
  switch (field) {
    case 0: return "00" + IntToStr(row);  // a drawing number with leading zeros
    case 1: return IntToStr(row % 100);
    default: return IntToStr(row) + ".5";
  }
}

class ExportReplay : public SpreadsheetFixture {
protected:
  // The grid export: headings and column formats once per sheet, rows in blocks of at most
  // 1000 through a two-dimensional array, a new sheet after 65535 data rows, then SaveAs.
  // Returns the number of rows written.
  Integer ExportGrid(Integer rowCount, const String& fileName) {
    Variant excel = CreateOleObject("Excel.Application");
    Variant book = excel.OleGet("WorkBooks").OleCall("Add");
    excel.OleSet("Visible", {}, false);
    const Integer fields = static_cast<Integer>(kFields.size());
    const Integer block = std::min(rowCount, 1000);
    Variant data = VarArrayCreate({1, std::max(block, 1), 1, fields}, varVariant);
    Integer sheetNo = 1, counter = 0, written = 0, next = 1;
    Variant sheet;
    while (next <= rowCount) {
      if (counter == 0 || counter > 65536) {
        Variant sheets = book.OleGet("WorkSheets");
        sheet = sheetNo > sheets.OleGet("Count").AsInteger() ? sheets.OleCall("Add", {Unassigned(), sheet})
                                                             : sheets.OleGet("Item", {sheetNo});
        ++sheetNo;
        for (Integer i = 1; i <= fields; ++i) {
          const TField& f = kFields[static_cast<size_t>(i - 1)];
          Variant cell = sheet.OleGet("Cells").OleGet("Item", {1, i});
          cell.OleSet("Value", {}, f.Name);
          cell.OleGet("Font").OleSet("Bold", {}, true);
          Variant column = sheet.OleGet("Columns").OleGet("Item", {i});
          column.OleSet("ColumnWidth", {}, std::min(f.Width, 255));
          if (f.Text) column.OleSet("NumberFormatLocal", {}, "@");
        }
        counter = 2;
      }
      Integer arrayRow = 1;
      while (next <= rowCount && arrayRow <= block && counter <= 65536) {
        for (Integer i = 0; i < fields; ++i) data.PutElement({arrayRow, i + 1}, FieldText(next, i));
        ++counter, ++arrayRow, ++written, ++next;
      }
      Variant cells = sheet.OleGet("Cells");
      Variant from = cells.OleGet("Item", {counter - (arrayRow - 1), 1});
      Variant to = cells.OleGet("Item", {counter - 1, fields});
      sheet.OleGet("Range", {from, to}).OleSet("Value", {}, data);
      ++blocks_;
      if (counter > 65536) {
        sheet.OleCall("Select");
        sheet.OleGet("Cells").OleGet("Item", {1, 1}).OleCall("Select");
      }
    }
    Variant first = book.OleGet("WorkSheets").OleGet("Item", {1});
    first.OleCall("Select");
    first.OleGet("Cells").OleGet("Item", {1, 1}).OleCall("Select");
    excel.OleSet("Visible", {}, true);
    if (!fileName.empty()) {
      try {
        book.OleCall("SaveAs", {fileName});
        savedAs_ = book.OleGet("FullName").AsString();
      } catch (const EOleException&) {
        saveRefused_ = true;
      }
    }
    book.OleSet("Saved", {}, true);
    return written;
  }

  Integer blocks_ = 0;
  String savedAs_;
  bool saveRefused_ = false;
};

TEST_F(ExportReplay, GridExportWritesBlocksBelowOneHeadingRow) {
  desktop_ = true;
  EXPECT_EQ(ExportGrid(2500, "外协加工统计总表.xls"), 2500);
  EXPECT_EQ(blocks_, 3);
  ASSERT_FALSE(savedAs_.empty());
  EXPECT_EQ(shown_, std::vector<String>{savedAs_});  // the visible, saved workbook is shown from its file
  shown_.clear();

  TXlsxFile file(savedAs_);
  std::string xml = file.SheetXml(1);
  EXPECT_EQ(file.CellIn(xml, "A1").Value, "零件图号");
  struct Case {
    const char* ref;
    const char* type;
    const char* value;
  };
  const Case cases[] = {
      {"A2", "s", "001"},       {"B2", "", "1"},          {"C2", "", "1.5"},
      {"A1001", "s", "001000"}, {"A1002", "s", "001001"}, {"C2501", "", "2500.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    TXlsxFile::Cell cell = file.CellIn(xml, c.ref);
    EXPECT_EQ(cell.Type, c.type);
    EXPECT_EQ(cell.Value, c.value);
  }
  EXPECT_FALSE(file.CellIn(xml, "A2502").Exists);
  EXPECT_NE(xml.find("width=\"12.7109375\""), std::string::npos);   // the field's display width
  EXPECT_NE(xml.find("width=\"255.7109375\""), std::string::npos);  // capped at 255
}

TEST_F(ExportReplay, GridExportContinuesOnANewSheetAfter65535Rows) {
  EXPECT_EQ(ExportGrid(70000, "big.xlsx"), 70000);
  TXlsxFile file(savedAs_);
  EXPECT_EQ(file.SheetNames(), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
  std::string first = file.SheetXml(1);
  EXPECT_EQ(file.CellIn(first, "A65536").Value, "0065535");
  EXPECT_FALSE(file.CellIn(first, "A65537").Exists);
  std::string second = file.SheetXml(2);
  EXPECT_EQ(file.CellIn(second, "A1").Value, "零件图号");
  EXPECT_EQ(file.CellIn(second, "A2").Value, "0065536");
  EXPECT_EQ(file.CellIn(second, "C4466").Value, "70000.5");
  EXPECT_FALSE(file.CellIn(second, "A4467").Exists);
}

TEST_F(ExportReplay, AnEmptyGridStillSavesTheEmptyWorkbook) {
  EXPECT_EQ(ExportGrid(0, "empty.xls"), 0);
  TXlsxFile file(savedAs_);
  EXPECT_FALSE(file.CellIn(file.SheetXml(1), "A1").Exists);
}

TEST_F(ExportReplay, ARefusedSaveIsReportedAndTheExportStillCounts) {
  EXPECT_EQ(ExportGrid(3, "/proc/version/x.xls"), 3);
  EXPECT_TRUE(saveRefused_);
}

// The grouped export of arrivals: one sheet per group with a subtotal, and a summary sheet whose
// formulas point at each group's subtotal.
class GroupedExport : public SpreadsheetFixture {
protected:
  struct TGroup {
    String Value;
    Integer Lines;
  };

  static String SheetName(const TGroup& g) { return g.Value.empty() ? "未知加工单位" : g.Value; }

  void Run(const std::vector<TGroup>& groups) {
    static const char* kHeadings[] = {"编号",     "零件图号",  "零件名称", "数量",      "单位",
                                      "单价",     "总价",      "加工单位", "加工内容",  "发货日期",
                                      "项目名称", "备注",      "制表人",   "1st数量",   "1st收日期",
                                      "2nd数量",  "2nd收日期", "3rd数量",  "3rd收日期", "剩余"};
    static const Integer kWidths[] = {10, 10, 7, 3, 3, 5, 5, 9, 7, 8, 6, 6, 4, 7, 8, 7, 8, 7, 8, 5};
    Variant excel = CreateOleObject("Excel.Application");
    excel.OleSet("Visible", {}, true);
    excel.OleGet("WorkBooks").OleCall("Add");
    excel.OleSet("Caption", {}, "2024-03-01至2024-03-31外协加工统计表");
    Variant book = excel.OleGet("WorkBooks").OleGet("Item", {1});
    book.OleGet("WorkSheets").OleGet("Item", {1}).OleCall("Delete");
    book.OleGet("WorkSheets").OleGet("Item", {2}).OleCall("Delete");
    for (const TGroup& g : groups) {
      book.OleGet("WorkSheets").OleCall("Add");
      Variant sheet = book.OleGet("WorkSheets").OleGet("Item", {1});
      sheet.OleSet("Name", {}, SheetName(g));
      Variant header = sheet.OleGet("Range", {"A1:T1"});
      header.OleSet("HorizontalAlignment", {}, -4108);
      header.OleSet("VerticalAlignment", {}, -4108);
      for (Integer c = 1; c <= 20; ++c) {
        sheet.OleGet("Columns").OleGet("Item", {c}).OleSet("ColumnWidth", {}, kWidths[c - 1]);
        sheet.OleGet("Cells").OleGet("Item", {1, c}).OleSet("Value", {}, kHeadings[c - 1]);
      }
      header.OleGet("Font").OleSet("Name", {}, "宋体");
      header.OleGet("Font").OleSet("Size", {}, 11);
      sheet.OleGet("Range", {"A1:M1"}).OleGet("Font").OleSet("Bold", {}, true);
      for (Integer line = 1; line <= g.Lines; ++line)
        for (Integer c = 1; c <= 20; ++c)
          sheet.OleGet("Cells").OleGet("Item", {line + 1, c}).OleSet("Value", {}, c == 7 ? IntToStr(line * 10) : "x");
      sheet.OleGet("Range", {"A2:T" + IntToStr(g.Lines + 1)}).OleGet("Font").OleSet("Size", {}, 10);
      Integer s = g.Lines + 7;
      sheet.OleGet("Range", {"A" + IntToStr(s) + ":F" + IntToStr(s)}).OleCall("Merge", {true});
      sheet.OleGet("Cells").OleGet("Item", {s, 1}).OleSet("Value", {}, "小  计");
      sheet.OleGet("Cells").OleGet("Item", {s, 7}).OleSet("Value", {}, "=SUM(G2:G" + IntToStr(s - 1) + ")");
      sheet.OleGet("Range", {"H" + IntToStr(s) + ":T" + IntToStr(s)}).OleCall("Merge", {true});
      Variant total = sheet.OleGet("Range", {"A" + IntToStr(s) + ":T" + IntToStr(s)});
      total.OleGet("Font").OleSet("Size", {}, 9);
      total.OleGet("Borders").OleSet("LineStyle", {}, 1);
    }
    book.OleGet("WorkSheets").OleCall("Add");
    Variant summary = book.OleGet("WorkSheets").OleGet("Item", {1});
    summary.OleSet("Name", {}, "综合");
    const Integer widths[] = {4, 20, 10};
    const char* headings[] = {"序号", "加工单位(汇总类型)", "总价"};
    for (Integer c = 1; c <= 3; ++c) {
      summary.OleGet("Columns").OleGet("Item", {c}).OleSet("ColumnWidth", {}, widths[c - 1]);
      summary.OleGet("Cells").OleGet("Item", {1, c}).OleSet("Value", {}, headings[c - 1]);
    }
    Integer row = 2;
    for (const TGroup& g : groups) {
      Variant cells = summary.OleGet("Cells");
      cells.OleGet("Item", {row, 1}).OleSet("Value", {}, row - 1);
      cells.OleGet("Item", {row, 2}).OleSet("Value", {}, SheetName(g));
      cells.OleGet("Item", {row, 3}).OleSet("Value", {}, "='" + SheetName(g) + "'!G" + IntToStr(g.Lines + 7));
      ++row;
    }
    Integer m = static_cast<Integer>(groups.size()) + 5;
    summary.OleGet("Range", {"A1:C1"}).OleGet("Font").OleSet("Size", {}, 11);
    summary.OleGet("Range", {"A1:C1"}).OleGet("Font").OleSet("Bold", {}, true);
    summary.OleGet("Range", {"A2:C" + IntToStr(m)}).OleGet("Font").OleSet("Size", {}, 10);
    summary.OleGet("Range", {"A" + IntToStr(m) + ":B" + IntToStr(m)}).OleCall("Merge", {true});
    summary.OleGet("Cells").OleGet("Item", {m, 1}).OleSet("Value", {}, "合  计");
    summary.OleGet("Cells").OleGet("Item", {m, 3}).OleSet("Value", {}, "=SUM(C2:C" + IntToStr(m - 1) + ")");
    summary.OleGet("Range", {"A1:C" + IntToStr(m)}).OleGet("Borders").OleSet("LineStyle", {}, 1);
    // The export ends here: the workbook stays open and visible, and the reference is released.
  }
};

TEST_F(GroupedExport, SheetsSubtotalsAndSummaryReachTheFile) {
  desktop_ = true;
  Run({{"", 3}, {"精工/机械[一厂]", 2}});
  ASSERT_EQ(shown_.size(), 1u);
  TXlsxFile file(shown_[0]);
  EXPECT_EQ(file.SheetNames(), (std::vector<std::string>{"综合", "精工_机械_一厂_", "未知加工单位", "Sheet2"}));

  std::string unknown = file.SheetXml(3);  // three lines: subtotal in row 10 over G2:G9
  EXPECT_EQ(file.CellIn(unknown, "A10").Value, "小  计");
  EXPECT_EQ(file.CellIn(unknown, "G10").Formula, "SUM(G2:G9)");
  EXPECT_EQ(file.CellIn(unknown, "G10").Value, "60");
  EXPECT_EQ(file.CellIn(unknown, "G2").Type, "");  // the field text became a number
  EXPECT_EQ(TXlsxFile::Merges(unknown), (std::vector<std::string>{"A10:F10", "H10:T10"}));

  std::string summary = file.SheetXml(1);  // two groups: total in row 7 over C2:C6
  EXPECT_EQ(file.CellIn(summary, "C2").Formula, "'未知加工单位'!G10");
  EXPECT_EQ(file.CellIn(summary, "C2").Value, "60");
  EXPECT_EQ(file.CellIn(summary, "C3").Formula, "'精工_机械_一厂_'!G9");  // follows the sheet's file name
  EXPECT_EQ(file.CellIn(summary, "C3").Value, "30");
  EXPECT_EQ(file.CellIn(summary, "C7").Formula, "SUM(C2:C6)");
  EXPECT_EQ(file.CellIn(summary, "C7").Value, "90");
  EXPECT_EQ(TXlsxFile::Merges(summary), std::vector<std::string>{"A7:B7"});
}

}  // namespace
