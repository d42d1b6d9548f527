// The arrival query's grouped export over lines of three companies (one with an apostrophe, one
// with a slash), lines without a company and with an empty one, and a line outside the range:
// the workbook handed to the desktop is read back (sheet order, subtotal rows, the summary's
// formulas and total); the sheet names of awkward group values; no spreadsheet application; what
// the clerk is told when no program on the desktop opens the workbook of either export.
#include <fstream>

#include "application/DBGrid2Excel.h"
#include "application/GroupedExport.h"
#include "application/U_load.h"
#include "application/U_process_remember.h"
#include "platform/ole/ExcelModel.h"
#include "platform/rtl/DateTime.h"
#include "tests/application/RecordingSpreadsheet.h"
#include "tests/application/ScreenFixture.h"
#include "tests/ole/XlsxReader.h"

namespace {

TEST(GroupSheetNameTest, ValuesBecomeValidUniqueSheetNames) {
  std::vector<String> used{SummarySheetName};
  struct Case {
    const char* value;
    const char* name;
  };
  const Case cases[] = {
      {"华东机械", "华东机械"},
      {"", "未知加工单位"},
      {"A/B:C\\D?E*F[G]", "A_B_C_D_E_F_G_"},
      {"A?B:C/D*E]F[G\\", "A_B_C_D_E_F_G_ (2)"},  // the same once cleaned
      {"华东机械", "华东机械 (2)"},
      {"华东机械", "华东机械 (3)"},
      {"ABC", "ABC"},
      {"abc", "abc (2)"},    // names differ in more than case
      {"综合", "综合 (2)"},  // the summary's name is taken
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三",
       "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二",
       "一二三四五六七八九十一二三四五六七八九十一二三四五六七 (2)"},
      {"O'Brien", "O'Brien"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(GroupSheetName(c.value, "加工单位", used), c.name);
  }
  EXPECT_EQ(SubtotalReference("O'Brien", 10), "='O''Brien'!G10");
  EXPECT_EQ(SubtotalReference("华东机械", 9), "='华东机械'!G9");
}

class GroupedExportTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetCurrentOperator({"张三", orOperator});
    Execute(
        "INSERT INTO 外协件加工统计表 (编号, 零件图号, 数量, 总价, 加工单位, 项目名称, 发货日期, 制表人) VALUES "
        "('G1', 'GEAR-1', 2, 20, '华东机械', '一号线', '2024-03-04 00:00:00', '张三'), "
        "('G2', 'GEAR-2', 3, 30, 'O''Brien 机加工', '一号线', '2024-03-05 00:00:00', '张三'), "
        "('G3', 'GEAR-3', 4, 40, '华东机械', NULL, '2024-03-06 00:00:00', '张三'), "
        "('G4', 'GEAR-4', 5, 50, NULL, '二号线', '2024-03-07 00:00:00', '张三'), "
        "('G5', 'GEAR-5', 6, 60, '', '二号线', '2024-03-08 00:00:00', '张三'), "
        "('G6', 'GEAR-6', 7, 70, 'A/B 厂', '二号线', '2024-03-09 00:00:00', '张三'), "
        "('G7', 'GEAR-7', 8, 80, '华东机械', '一号线', '2024-05-01 00:00:00', '张三')");
    Form = New<TF_process_remember>(Main);
    Form->Show();
    Pump();
    Form->DateTimePicker1->SetDate(EncodeDate(2024, 3, 1));
    Form->DateTimePicker2->SetDate(EncodeDate(2024, 3, 31));
  }

  // Exports with the form's "分组导出" and reads back the workbook the desktop was handed.
  TXlsxFile Export() {
    TRecordingSpreadsheet excel;
    excel.Record(false);
    const String copy = Path("handed.xlsx");
    const TDesktopHandOff previous = SetDesktopHandOff({[] { return true; },
                                                        [&](const String& handed) {
                                                          std::ifstream in(handed, std::ios::binary);
                                                          std::ofstream(copy, std::ios::binary) << in.rdbuf();
                                                        }});
    Click(Form->BitBtn2->GetHandle(), 5, 5);
    Pump();
    SetDesktopHandOff(previous);
    return TXlsxFile(copy);
  }

  TF_process_remember* Form = nullptr;
};

TEST_F(GroupedExportTest, OneSheetPerCompanyWithSubtotalsAndTheSummaryFirst) {
  const TXlsxFile file = Export();
  const std::vector<std::string> sheets = {"综合", "华东机械", "O'Brien 机加工", "A_B 厂", "未知加工单位", "Sheet2"};
  EXPECT_EQ(file.SheetNames(), sheets);

  const std::string east = file.SheetXml(2);  // 华东机械: two lines in the range
  EXPECT_EQ(file.CellIn(east, "A1").Value, "编号");
  EXPECT_EQ(file.CellIn(east, "N1").Value, "1st数量");
  EXPECT_EQ(file.CellIn(east, "A2").Value, "G1");
  EXPECT_EQ(file.CellIn(east, "A3").Value, "G3");
  EXPECT_FALSE(file.CellIn(east, "A4").Exists);
  EXPECT_EQ(file.CellIn(east, "A9").Value, "小  计");
  EXPECT_EQ(file.CellIn(east, "G9").Formula, "SUM(G2:G8)");
  const std::vector<std::string> merges = TXlsxFile::Merges(east);
  EXPECT_NE(std::find(merges.begin(), merges.end(), "A9:F9"), merges.end());
  EXPECT_NE(std::find(merges.begin(), merges.end(), "H9:T9"), merges.end());

  const std::string unknown = file.SheetXml(5);  // no company and an empty one: one group
  EXPECT_EQ(file.CellIn(unknown, "A2").Value, "G4");
  EXPECT_EQ(file.CellIn(unknown, "A3").Value, "G5");
  EXPECT_EQ(file.CellIn(unknown, "G9").Formula, "SUM(G2:G8)");
  EXPECT_EQ(file.CellIn(file.SheetXml(3), "G8").Formula, "SUM(G2:G7)");

  const std::string summary = file.SheetXml(1);
  EXPECT_EQ(file.CellIn(summary, "B1").Value, "加工单位(汇总类型)");
  struct Row {
    const char* position;
    const char* name;
    const char* formula;
  };
  const Row rows[] = {{"1", "未知加工单位", "'未知加工单位'!G9"},
                      {"2", "A_B 厂", "'A_B 厂'!G8"},
                      {"3", "O'Brien 机加工", "'O''Brien 机加工'!G8"},
                      {"4", "华东机械", "'华东机械'!G9"}};
  for (int i = 0; i < 4; ++i) {
    const std::string r = std::to_string(i + 2);
    EXPECT_EQ(file.CellIn(summary, "A" + r).Value, rows[i].position);
    EXPECT_EQ(file.CellIn(summary, "B" + r).Value, rows[i].name);
    EXPECT_EQ(file.CellIn(summary, "C" + r).Formula, rows[i].formula);
  }
  EXPECT_EQ(file.CellIn(summary, "A9").Value, "合  计");
  EXPECT_EQ(file.CellIn(summary, "C9").Formula, "SUM(C2:C8)");
}

TEST_F(GroupedExportTest, ByProjectWithTheQuerysFilters) {
  Form->ComboBox2->SetText("项目名称");
  Form->CheckBox1->SetChecked(true);
  Form->Edit1->SetText("GEAR-");
  Form->CheckBox2->SetChecked(true);
  Form->ComboBox1->SetText("O'Brien");
  const TXlsxFile file = Export();
  const std::vector<std::string> sheets = {"综合", "一号线", "Sheet2"};
  EXPECT_EQ(file.SheetNames(), sheets);
  EXPECT_EQ(file.CellIn(file.SheetXml(2), "A2").Value, "G2");
  EXPECT_EQ(file.CellIn(file.SheetXml(1), "C2").Formula, "'一号线'!G8");
  EXPECT_EQ(file.CellIn(file.SheetXml(1), "A6").Value, "合  计");
}

TEST_F(GroupedExportTest, WithoutTheSpreadsheetApplicationItSaysSo) {
  TRecordingSpreadsheet excel;
  excel.Uninstall();
  Script->ClickMessageBox(IDOK);
  Click(Form->BitBtn2->GetHandle(), 5, 5);
  Pump();
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, GroupedNoSpreadsheetText);
  EXPECT_EQ(Script->GetBoxes()[0].Caption, GroupedNoSpreadsheetCaption);
}

// Both exports of the arrival query keep their workbook in the documents folder; when the desktop
// opens it nothing more is said, and when nothing opens it the clerk learns where the file is.
TEST_F(GroupedExportTest, AWorkbookNoProgramOpensIsNamedWithItsFolder) {
  struct Case {
    const char* what;
    TBitBtn* button;
    const char* file;
    bool opens;
  };
  const char* grouped = "2024-3-1至2024-3-31外协加工统计表.xlsx";
  const Case cases[] = {
      {"导出全部, opened", Form->BitBtn6, "外协加工统计总表.xlsx", true},
      {"导出全部, nothing opens it", Form->BitBtn6, "外协加工统计总表.xlsx", false},
      {"分组导出, opened", Form->BitBtn2, grouped, true},
      {"分组导出, nothing opens it", Form->BitBtn2, grouped, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRecordingSpreadsheet excel;
    excel.Record(false);
    std::vector<String> shown;
    const TDesktopHandOff previous = SetDesktopHandOff({[] { return true; },
                                                        [&](const String& path) {
                                                          shown.push_back(path);
                                                          if (!c.opens) throw Exception("xdg-open ended with 3");
                                                        }});
    const size_t boxes = Script->GetBoxes().size();
    if (!c.opens) Script->ClickMessageBox(IDOK);
    Click(c.button->GetHandle(), 5, 5);
    Pump();
    SetDesktopHandOff(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], excel.SavedPath(c.file));
    EXPECT_TRUE(FileExists(shown[0]));
    if (c.opens) {
      EXPECT_EQ(Script->GetBoxes().size(), boxes);
    } else {
      ASSERT_EQ(Script->GetBoxes().size(), boxes + 1);
      EXPECT_EQ(Script->GetBoxes().back().Text, WorkbookNotOpenedText + shown[0]);
      EXPECT_EQ(Script->GetBoxes().back().Caption, WorkbookNotShownCaption);
    }
  }
}

}  // namespace
