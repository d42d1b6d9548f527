// The grid export over the program's order lines: the automation calls it makes (headings once
// per sheet, rows in blocks of at most 1000, a second sheet after 65535 rows), the files it saves
// read back, its two refusals, and the dataset left on its row with its controls following it.
#include <cstdio>
#include <set>

#include "application/DBGrid2Excel.h"
#include "platform/rtl/ScopeGuard.h"
#include "tests/application/RecordingSpreadsheet.h"
#include "tests/application/ScreenFixture.h"
#include "tests/ole/XlsxReader.h"

namespace {

class DBGrid2ExcelTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Lines = Own(new TADOQuery(nullptr));
    Lines->SetConnection(DataModule1->ADOConnection1);
    Source = new TDataSource(Main);
    Source->SetDataSet(Lines);
    Grid = new TDBGrid(Main);
    Grid->SetDataSource(Source);
  }
  // Count order lines with drawing numbers "00001", "00002", ... and quantities 1, 2, ...; the
  // grid shows the drawing number, the quantity and the maker.
  void OpenLines(int Count) {
    Execute("WITH RECURSIVE n(i) AS (SELECT 1 WHERE " + IntToStr(Count) +
            " > 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + IntToStr(Count) +
            ") INSERT INTO 外协件加工统计表 (编号, 零件图号, 数量, 制表人) "
            "SELECT 'B' || i, printf('%05d', i), i, '张三' FROM n");
    Lines->GetSQL()->SetText("select 零件图号, 数量, 制表人 from 外协件加工统计表 order by 序号");
    Lines->Open();
  }
  // The (row, column) of every cell item asked for, in order.
  std::vector<std::pair<Integer, Integer>> CellItems() const {
    std::vector<std::pair<Integer, Integer>> items;
    for (const TOleCall& call : Excel.CallsOf("Item"))
      if (call.Args.size() == 2) items.emplace_back(call.Args[0].AsInteger(), call.Args[1].AsInteger());
    return items;
  }
  // The arrays assigned to ranges, in order.
  std::vector<Variant> Blocks() const {
    std::vector<Variant> blocks;
    for (const TOleCall& call : Excel.CallsOf("Value"))
      if (!call.Args.empty() && VarIsArray(call.Args.back())) blocks.push_back(call.Args.back());
    return blocks;
  }

  TRecordingSpreadsheet Excel;
  TADOQuery* Lines = nullptr;
  TDataSource* Source = nullptr;
  TDBGrid* Grid = nullptr;
};

TEST_F(DBGrid2ExcelTest, AnEmptyDatasetWritesNoHeadingAndIsStillSaved) {
  OpenLines(0);
  EXPECT_EQ(ExportDBGridToExcel(Grid, "外协加工统计查询表.xls"), 0);
  EXPECT_TRUE(Excel.CallsOf("Range").empty());
  EXPECT_TRUE(Excel.CallsOf("Bold").empty());
  ASSERT_EQ(Excel.CallsOf("SaveAs").size(), 1u);
  TXlsxFile file(Excel.SavedPath("外协加工统计查询表.xls"));
  EXPECT_FALSE(file.CellIn(file.SheetXml(1), "A1").Exists);
}

TEST_F(DBGrid2ExcelTest, AGridWithoutAnOpenDatasetWritesNothing) {
  EXPECT_EQ(ExportDBGridToExcel(Grid, "x.xls"), 0);  // the query is closed
  Grid->SetDataSource(nullptr);
  EXPECT_EQ(ExportDBGridToExcel(Grid, "x.xls"), 0);
  EXPECT_TRUE(Excel.Calls.empty());
}

TEST_F(DBGrid2ExcelTest, RowsGoInBlocksOfAThousandBelowOneHeading) {
  OpenLines(2500);
  EXPECT_EQ(ExportDBGridToExcel(Grid, "外协加工统计查询表.xls"), 2500);

  // One heading row: each field's cell, in bold, its column's width, text format for text.
  EXPECT_EQ(Excel.CallsOf("Bold").size(), 3u);
  std::vector<String> formats;
  for (const TOleCall& call : Excel.CallsOf("NumberFormatLocal")) formats.push_back(call.Args.back().AsString());
  EXPECT_EQ(formats, (std::vector<String>{"@", "@"}));  // 零件图号 and 制表人, not 数量
  EXPECT_EQ(Excel.CallsOf("ColumnWidth").front().Args.back().AsInteger(), 20);

  // Three blocks (1000, 1000, 500), each one range from its first cell to its last.
  const std::vector<std::pair<Integer, Integer>> expected = {{1, 1},    {1, 2},    {1, 3},    {2, 1},    {1001, 3},
                                                             {1002, 1}, {2001, 3}, {2002, 1}, {2501, 3}, {1, 1}};
  EXPECT_EQ(CellItems(), expected);
  EXPECT_EQ(Excel.CallsOf("Range").size(), 3u);
  const std::vector<Variant> blocks = Blocks();
  ASSERT_EQ(blocks.size(), 3u);
  for (const Variant& block : blocks) EXPECT_EQ(VarArrayHighBound(block, 1), 1000);
  EXPECT_EQ(blocks[1].GetElement({1, 1}).AsString(), "01001");
  EXPECT_EQ(blocks[2].GetElement({500, 2}).AsString(), "2500");

  TXlsxFile file(Excel.SavedPath("外协加工统计查询表.xls"));
  const std::string xml = file.SheetXml(1);
  EXPECT_EQ(file.CellIn(xml, "A1").Value, "零件图号");
  EXPECT_EQ(file.CellIn(xml, "A2").Value, "00001");  // the leading zeros kept
  EXPECT_EQ(file.CellIn(xml, "A2").Type, "s");
  EXPECT_EQ(file.CellIn(xml, "B2501").Value, "2500");
  EXPECT_EQ(file.CellIn(xml, "C2501").Value, "张三");
  EXPECT_FALSE(file.CellIn(xml, "A2502").Exists);
}

TEST_F(DBGrid2ExcelTest, Over65535RowsTheExportGoesOnInTheNextSheet) {
  OpenLines(70000);
  Excel.Record(false);
  EXPECT_EQ(ExportDBGridToExcel(Grid, "big.xls"), 70000);
  TXlsxFile file(Excel.SavedPath("big.xls"));
  const std::string first = file.SheetXml(1), second = file.SheetXml(2);
  EXPECT_EQ(file.CellIn(first, "A65536").Value, "65535");
  EXPECT_FALSE(file.CellIn(first, "A65537").Exists);
  EXPECT_EQ(file.CellIn(second, "A1").Value, "零件图号");
  EXPECT_EQ(file.CellIn(second, "A2").Value, "65536");
  EXPECT_EQ(file.CellIn(second, "A4466").Value, "70000");
  EXPECT_FALSE(file.CellIn(second, "A4467").Exists);
}

// An export whose rows went through the temporary file and whose texts outgrew the shared table:
// the workbook read back holds every line, each value as the grid gave it.
TEST_F(DBGrid2ExcelTest, ALargeExportReadsBackWithEveryLine) {
  OpenLines(3000);
  Excel.Record(false);
  const size_t cells = SetCellsInMemory(1000), texts = SetSharedTextMemory(100 * 1000);
  const auto restore = Finally([&] { SetCellsInMemory(cells), SetSharedTextMemory(texts); });
  EXPECT_EQ(ExportDBGridToExcel(Grid, "big.xls"), 3000);
  TXlsxFile file(Excel.SavedPath("big.xls"));
  const auto all = file.Cells(file.SheetXml(1));
  ASSERT_EQ(all.size(), 3u * 3001);
  std::set<std::string> textTypes;
  for (int line = 1; line <= 3000; ++line) {
    const std::string row = std::to_string(line + 1);
    char drawing[8];
    std::snprintf(drawing, sizeof drawing, "%05d", line);
    const auto& [drawingRef, drawingCell] = all[size_t(line) * 3];
    const auto& [quantityRef, quantityCell] = all[size_t(line) * 3 + 1];
    const auto& [makerRef, makerCell] = all[size_t(line) * 3 + 2];
    EXPECT_EQ(drawingRef + quantityRef + makerRef, "A" + row + "B" + row + "C" + row);
    EXPECT_EQ(drawingCell.Value, drawing);
    EXPECT_EQ(quantityCell.Value, std::to_string(line));
    EXPECT_EQ(quantityCell.Type, "");
    EXPECT_EQ(makerCell.Value, "张三");
    textTypes.insert(drawingCell.Type);
  }
  EXPECT_EQ(textTypes, (std::set<std::string>{"s", "inlineStr"}));
}

TEST_F(DBGrid2ExcelTest, WithoutTheSpreadsheetApplicationItSaysSoAndPutsTheDatasetBack) {
  OpenLines(5);
  Lines->SetRecNo(3);
  Excel.Uninstall();
  Script->ClickMessageBox(IDOK);
  EXPECT_EQ(ExportDBGridToExcel(Grid, "x.xls"), 0);
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, NoSpreadsheetText);
  EXPECT_EQ(Script->GetBoxes()[0].Caption, "错误");
  EXPECT_EQ(Lines->GetRecNo(), 3);
  EXPECT_FALSE(Lines->ControlsDisabled());
}

TEST_F(DBGrid2ExcelTest, ARefusedSaveSaysSoAndPutsTheDatasetBack) {
  OpenLines(5);
  Lines->SetRecNo(3);
  Script->ClickMessageBox(IDOK);
  EXPECT_EQ(ExportDBGridToExcel(Grid, Path("missing/x.xls")), 5);
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, CannotSaveText);
  EXPECT_EQ(Script->GetBoxes()[0].Caption, "错误");
  EXPECT_EQ(Script->GetBoxes()[0].Flags & MB_ICONMASK, UINT(MB_ICONERROR));
  EXPECT_EQ(Lines->GetRecNo(), 3);
  EXPECT_FALSE(Lines->ControlsDisabled());
}

TEST(DBGridToExcelComponent, RowsPerBlockOutsideTheRangeAreAThousand) {
  TDBGridToExcel settings(nullptr);
  EXPECT_EQ(settings.GetMAX_VAR_ONCE(), 1000);
  EXPECT_TRUE(settings.GetAllCountHead());
  for (auto [given, kept] : {std::pair{100, 100}, {5000, 5000}, {99, 1000}, {5001, 1000}, {2000, 2000}}) {
    settings.SetMAX_VAR_ONCE(given);
    EXPECT_EQ(settings.GetMAX_VAR_ONCE(), kept) << given;
  }
  settings.SetFileName("a.xls");
  EXPECT_EQ(settings.GetFileNameVariant().AsString(), "a.xls");
}

}  // namespace
