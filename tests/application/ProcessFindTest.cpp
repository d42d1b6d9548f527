// The summary query over order lines with apostrophes in a drawing number and a company name and
// lines on both ends of the date range: each button gives the rows its filters give, Enter in the
// drawing-number box, the inverted range refused, the wheel, the export, and its picture.
#include <sys/stat.h>

#include "application/DBGrid2Excel.h"
#include "application/U_process_find.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TempFiles.h"
#include "tests/Screenshots.h"
#include "tests/application/RecordingSpreadsheet.h"
#include "tests/application/ScreenFixture.h"
#include "tests/ole/XlsxReader.h"

namespace {

class ProcessFindTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Inserted in this order, which "按日期" keeps.
    Execute("INSERT INTO 外协件加工单加工单位 (加工单位) VALUES ('O''Brien 机加工'), ('华东机械')");
    Execute(
        "INSERT INTO 外协件加工统计表 (编号, 零件图号, 加工单位, 发货日期) VALUES "
        "('B3', 'O''RING-12', 'O''Brien 机加工', '2024-03-01 00:00:00'), "  // the range's first moment
        "('B1', 'GEAR-7', '华东机械', '2024-03-31 16:45:00'), "             // late on its last day
        "('B2', 'O''RING-12', '华东机械', '2024-02-29 23:59:59'), "         // just before it
        "('B4', 'SHAFT-100%', 'O''Brien 机加工', '2024-04-01 00:00:00'), "  // just after it
        "('B5', 'GEAR-8', NULL, '2024-03-15 09:00:00')");                   // no company
    Form = New<TF_process_find>(Main);
    Form->Show();
    Pump();
  }
  // The numbers of the lines listed, in the list's order.
  String Listed() const {
    TADOQuery* lines = DataModule1->ADO_process_find;
    String numbers;
    for (lines->First(); !lines->GetEof(); lines->Next()) numbers += lines->FieldByName("编号")->GetAsString() + " ";
    return numbers;
  }
  void Filters(const String& Company, const String& Drawing, TDateTime From, TDateTime To) {
    Form->ComboBox1->SetText(Company);
    Form->Edit2->SetText(Drawing);
    Form->DateTimePicker1->SetDate(From);
    Form->DateTimePicker2->SetDate(To);
  }
  void ClickOn(TWinControl* Control) {
    Click(Control->GetHandle(), Control->GetWidth() / 2, Control->GetHeight() / 2);
    Pump();
  }

  TF_process_find* Form = nullptr;
};

TEST_F(ProcessFindTest, ShowingListsEveryLineForTheCurrentMonthOnTheLast) {
  EXPECT_EQ(Form->GetCaption(), "汇总查询");
  EXPECT_EQ(Form->GetTop(), 105);
  EXPECT_EQ(Form->GetLeft(), 130);
  EXPECT_EQ(Listed(), "B1 B2 B3 B4 B5 ");
  Form->Hide();
  Form->Show();
  EXPECT_EQ(DataModule1->ADO_process_find->GetRecNo(), 5);
  Word year, month, day;
  DecodeDate(Date(), year, month, day);
  EXPECT_EQ(Form->DateTimePicker1->GetDate(), EncodeDate(year, month, 1));
  EXPECT_EQ(Form->DateTimePicker2->GetDate(), EncodeDate(year, month, DaysInAMonth(year, month)));
  const std::vector<String> companies = {"O'Brien 机加工", "华东机械"};
  ASSERT_EQ(Form->ComboBox1->GetItems()->GetCount(), 2);
  EXPECT_EQ(Form->ComboBox1->GetItems()->GetStrings(0), companies[0]);
  EXPECT_EQ(Form->DBGrid1->GetColumns()->GetItem(1)->GetWidth(), 96);
  EXPECT_EQ(Form->DBGrid1->GetColumns()->GetItem(12)->GetTitle()->GetCaption(), "项目");
}

TEST_F(ProcessFindTest, EachButtonListsTheLinesOfItsFilters) {
  struct Case {
    TBitBtn* TF_process_find::*button;
    const char* caption;
    const char* listed;
  };
  const Case cases[] = {
      {&TF_process_find::BitBtn1, "按单位", "B3 B4 "},
      {&TF_process_find::BitBtn2, "按单位和图号", "B3 "},
      {&TF_process_find::BitBtn3, "按图号", "B2 B3 "},
      {&TF_process_find::BitBtn4, "按图号和日期", "B3 "},
      {&TF_process_find::BitBtn5, "按日期", "B3 B1 B5 "},  // the database's order
      {&TF_process_find::BitBtn6, "按单位和日期", "B3 "},
      {&TF_process_find::BitBtn7, "按单位、图号和日期", "B3 "},
      {&TF_process_find::BitBtn8, "列出所有内容", "B1 B2 B3 B4 B5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Filters(" O'Brien ", "O'RING ", EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    TBitBtn* button = Form->*c.button;
    EXPECT_EQ(button->GetCaption(), c.caption);
    ClickOn(button);
    EXPECT_EQ(Listed(), c.listed);
  }
}

TEST_F(ProcessFindTest, TypedTextIsSearchedAsAPatternNeverAsSql) {
  struct Case {
    const char* company;
    const char* listed;
  };
  const Case cases[] = {
      {"", "B1 B2 B3 B4 "},      // every line that has a company
      {"O'Brien%工", "B3 B4 "},  // a typed '%' is still a wildcard
      {"' or '1'='1", ""},       // quotes are text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.company);
    Filters(c.company, "", EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    ClickOn(Form->BitBtn1);
    EXPECT_EQ(Listed(), c.listed);
  }
}

TEST_F(ProcessFindTest, EnterInTheDrawingNumberBoxListsByDrawingNumber) {
  Form->Edit2->SetFocus();
  TypeText("GEAR");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Listed(), "B1 B5 ");
}

TEST_F(ProcessFindTest, AnInvertedRangeIsRefusedAndTheListStays) {
  Filters("", "GEAR", EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
  ClickOn(Form->BitBtn4);
  ASSERT_EQ(Listed(), "B1 B5 ");
  Form->DateTimePicker2->SetDate(EncodeDate(2024, 2, 29));
  for (TBitBtn* button : {Form->BitBtn4, Form->BitBtn5, Form->BitBtn6, Form->BitBtn7}) {
    Script->ClickMessageBox(IDOK);
    ClickOn(button);
    EXPECT_EQ(Script->GetBoxes().back().Text, InvertedRangeText);
    EXPECT_EQ(Listed(), "B1 B5 ");
  }
  // One day is a range: its first and last moment included.
  Filters("", "", EncodeDate(2024, 3, 31), EncodeDate(2024, 3, 31));
  ClickOn(Form->BitBtn5);
  EXPECT_EQ(Listed(), "B1 ");
}

// Closing and showing again keeps the filter texts typed; the company list is read again.
TEST_F(ProcessFindTest, TheFilterTextsStayAsLeftWhileTheFormIsHidden) {
  Form->ComboBox1->SetFocus();
  TypeText("机械");  // no company starts with it: nothing is completed
  Form->Edit2->SetFocus();
  TypeText("GEAR");
  ClickOn(Form->BitBtn10);  // 确定
  ASSERT_FALSE(Form->GetVisible());
  Execute("INSERT INTO 外协件加工单加工单位 (加工单位) VALUES ('东方精工')");
  Form->Show();
  Pump();
  EXPECT_EQ(Form->ComboBox1->GetText(), "机械");
  EXPECT_EQ(Form->Edit2->GetText(), "GEAR");
  EXPECT_EQ(Form->ComboBox1->GetItems()->GetCount(), 3);
  ClickOn(Form->BitBtn2);  // 按单位和图号
  EXPECT_EQ(Listed(), "B1 ");
}

TEST_F(ProcessFindTest, TheWheelMovesTheListARow) {
  TADOQuery* lines = DataModule1->ADO_process_find;
  lines->SetRecNo(3);
  MoveMouse(Form->BitBtn1->GetHandle(), 2, 2);
  Wheel(-1);
  Pump();
  EXPECT_EQ(lines->GetRecNo(), 4);
  Wheel(1);
  Wheel(1);
  Pump();
  EXPECT_EQ(lines->GetRecNo(), 2);
}

TEST_F(ProcessFindTest, OutputWritesTheListToItsWorkbook) {
  TRecordingSpreadsheet excel;
  Filters("华东", "", EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
  ClickOn(Form->BitBtn1);
  Form->N1->Click();
  TXlsxFile file(excel.SavedPath(ProcessFindExportName));
  const std::string xml = file.SheetXml(1);
  EXPECT_EQ(file.CellIn(xml, "A1").Value, "编号");
  EXPECT_EQ(file.CellIn(xml, "B2").Value, "GEAR-7");
  EXPECT_EQ(file.CellIn(xml, "B3").Value, "O'RING-12");
  EXPECT_FALSE(file.CellIn(xml, "A4").Exists);
}

// A workbook of an earlier export kept read-only under the export's name is not replaced: the
// export says it cannot save, and the earlier file stays as it was.
TEST_F(ProcessFindTest, OutputOverAReadOnlyEarlierWorkbookSaysSoAndKeepsIt) {
  TRecordingSpreadsheet excel;
  const String saved = excel.SavedPath(ProcessFindExportName);
  WriteBytes(saved, "an earlier export");
  ASSERT_EQ(::chmod(saved.c_str(), 0444), 0);
  Filters("华东", "", EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
  ClickOn(Form->BitBtn1);
  Script->ClickMessageBox(IDOK);
  Form->N1->Click();
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, CannotSaveText);
  EXPECT_EQ(ReadBytes(saved), "an earlier export");
  ::chmod(saved.c_str(), 0644);
}

TEST_F(ProcessFindTest, Picture) {
  Filters("", "", EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
  ClickOn(Form->BitBtn8);
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "process-find.png"));
}

}  // namespace
