// The grid's exporters: the selection decides what is written, sums and counts cover exactly the
// exported records, and each text format lays its rows, cells and quotes out as it should.

#include "grid/data/DBGridWubImpExp.h"

#include <gtest/gtest.h>

#include "grid/data/DBGridWubSelection.h"
#include "platform/rtl/CodePage.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "tests/grid/GridFixture.h"

namespace {

class DBGridWubImpExpTest : public GridColumnsFormTest {
protected:
  void SetUp() override {
    GridColumnsFormTest::SetUp();
    OpenWithColumns(3);
    Code->GetTitle()->SetCaption("Code|Part");
    Show();
  }
  String Exported(TClass ExportClass, bool All) {
    TMemoryStream stream;
    ExportGridToStream(ExportClass, Grid, &stream, All);
    return String(static_cast<const char*>(stream.GetMemory()), size_t(stream.GetSize()));
  }
  // A sum footer on qty in row 0 and a count footer on name in row 1.
  void AddFooters() {
    Grid->SetFooterRowCount(2);
    Qty->GetFooters()->Add()->SetValueType(fvtSum);
    Name->GetFooters()->Add();
    Name->GetFooters()->Add()->SetValueType(fvtCount);
  }
  void SelectRecord(Integer RecNo) {
    Query->SetRecNo(RecNo);
    Grid->GetSelectedRows()->SelectCurrentRow(true);
  }
};

TEST_F(DBGridWubImpExpTest, TextLayoutsByTitlesAndFooters) {
  struct Case {
    bool titles;
    bool footers;
    TClass kind;
    String expected;
  };
  const Case cases[] = {
      {true, false, TDBGridWubExportAsText::StaticClass(),
       "Code|Part\tname\tqty\r\nC1\tPart 1\t10\r\nC2\tPart 2\t20\r\nC3\tPart 3\t30"},
      {false, false, TDBGridWubExportAsText::StaticClass(), "C1\tPart 1\t10\r\nC2\tPart 2\t20\r\nC3\tPart 3\t30"},
      {false, true, TDBGridWubExportAsText::StaticClass(),
       "C1\tPart 1\t10\r\nC2\tPart 2\t20\r\nC3\tPart 3\t30\r\n\t\t60\r\n\t3\t"},
      {true, true, TDBGridWubExportAsCSV::StaticClass(),
       "\"Code|Part\";\"name\";\"qty\"\r\n\"C1\";\"Part 1\";\"10\"\r\n\"C2\";\"Part 2\";\"20\"\r\n"
       "\"C3\";\"Part 3\";\"30\"\r\n\"\";\"\";\"60\"\r\n\"\";\"3\";\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TDBGridOptions options = Grid->GetOptions();
    if (c.titles) options.Include(dgTitles);
    else options.Exclude(dgTitles);
    Grid->SetOptions(options);
    if (c.footers && Grid->GetFooterRowCount() == 0) AddFooters();
    if (!c.footers) Grid->SetFooterRowCount(0);
    EXPECT_EQ(Exported(c.kind, true), c.expected);
  }
}

TEST_F(DBGridWubImpExpTest, UnicodeTextIsTheSameLayoutInUtf16WithoutAMark) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles});
  Query->Edit();
  Query->FieldByName("name")->SetAsString("单价");
  Query->Post();
  const String bytes = Exported(TDBGridWubExportAsUnicodeText::StaticClass(), true);
  const String expected = "C1\tPart 1\t10\r\nC2\tPart 2\t20\r\nC3\tPart 3\t30";
  WideString text = Utf8ToWide(expected);
  text.replace(text.find(u"Part 1"), 6, u"单价");
  ASSERT_EQ(bytes.size(), text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i)
    EXPECT_EQ(char16_t(Byte(bytes[2 * i]) | Byte(bytes[2 * i + 1]) << 8), text[i]) << i;
}

TEST_F(DBGridWubImpExpTest, CsvKeepsSeparatorsAndQuotesInsideOneValue) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles});
  Query->Edit();
  Query->FieldByName("name")->SetAsString("a;\"b\"\tc");
  Query->Post();
  Query->First();
  Grid->GetSelection()->SetSelectionType(gstNon);
  Grid->SetSelectedIndex(Name->GetIndex());
  EXPECT_EQ(Exported(TDBGridWubExportAsCSV::StaticClass(), false), "\"a;\"\"b\"\"\tc\"");
  EXPECT_EQ(Exported(TDBGridWubExportAsText::StaticClass(), false), "a;\"b\"\tc")
      << "plain text writes the value unchanged";
}

TEST_F(DBGridWubImpExpTest, SelectedRecordsAreSummedAloneWhileOtherFootersShowTheGridsValue) {
  AddFooters();
  Name->GetFooters()->GetItem(0)->SetValueType(fvtStaticText);
  Name->GetFooters()->GetItem(0)->SetValue("合计：");
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles} + TDBGridOptions{dgMultiSelect});
  SelectRecord(3);
  SelectRecord(1);
  Query->SetRecNo(2);
  ASSERT_EQ(Grid->GetSelection()->GetSelectionType(), gstRecordBookmarks);
  EXPECT_EQ(Exported(TDBGridWubExportAsText::StaticClass(), false),
            "C1\tPart 1\t10\r\nC3\tPart 3\t30\r\n\t合计：\t40\r\n\t2\t");
  EXPECT_EQ(Query->GetRecNo(), 2) << "the position comes back";
  EXPECT_FALSE(Query->ControlsDisabled());
}

TEST_F(DBGridWubImpExpTest, ARectangleRunsFromItsTopRowToItsBottomRowOverItsVisibleColumns) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles} + TDBGridOptions{dgMultiSelect});
  Name->SetVisible(false);
  Query->SetRecNo(2);
  Grid->GetSelection()->GetRect()->SelectCell(Code->GetIndex(), Query->GetBookmark(), false);
  Query->SetRecNo(3);
  Grid->GetSelection()->GetRect()->SelectCell(Qty->GetIndex(), Query->GetBookmark(), true);
  ASSERT_EQ(Grid->GetSelection()->GetSelectionType(), gstRectangle);
  EXPECT_EQ(Exported(TDBGridWubExportAsText::StaticClass(), false), "C2\t20\r\nC3\t30");
}

TEST_F(DBGridWubImpExpTest, TheCurrentCellAloneIsOneValueWithNoLineBreak) {
  Grid->GetSelection()->SetSelectionType(gstNon);
  Query->SetRecNo(2);
  Grid->SetSelectedIndex(Qty->GetIndex());
  EXPECT_EQ(Exported(TDBGridWubExportAsText::StaticClass(), false), "20");
}

TEST_F(DBGridWubImpExpTest, AnEmptyDataSetGivesTheTitleRowAlone) {
  Query->Close();
  Query->GetSQL()->SetText("SELECT id, code, name, qty, price, settled FROM lines WHERE 0");
  Query->Open();
  EXPECT_EQ(Exported(TDBGridWubExportAsText::StaticClass(), true), "Code|Part\tname\tqty");
}

TEST_F(DBGridWubImpExpTest, CellParametersOfTheGridThenTheColumnDecideTheText) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles});
  Grid->SetFooterRowCount(0);
  Name->SetVisible(false);
  Code->SetVisible(false);
  Grid->SetOnGetCellParams(TGetCellParamsEventWub::FromFunction(
      [](TObject*, TColumnWub*, TFont* Font, TColor& Background, TGridDrawState) { Background = clRed; }));
  Qty->SetOnGetCellParams(TColCellParamsEventWub::FromFunction([](TObject*, bool EditMode, TColCellParamsWub* Params) {
    Params->SetText(Params->GetText() + (EditMode ? " edit" : " shown") +
                    (Params->GetBackground() == clRed ? " red" : ""));
  }));
  EXPECT_EQ(Exported(TDBGridWubExportAsText::StaticClass(), true), "10 shown red\r\n20 shown red\r\n30 shown red");
}

TEST_F(DBGridWubImpExpTest, AFailingHandlerLeavesThePositionAndControlsAsTheyWere) {
  Query->SetRecNo(2);
  Qty->SetOnGetCellParams(TColCellParamsEventWub::FromFunction([](TObject*, bool, TColCellParamsWub* Params) {
    if (Params->GetText() == "30") throw Exception("cannot");
  }));
  TMemoryStream stream;
  EXPECT_RAISES(ExportGridToStream(TDBGridWubExportAsText::StaticClass(), Grid, &stream, true), Exception, "cannot");
  EXPECT_EQ(Query->GetRecNo(), 2);
  EXPECT_FALSE(Query->ControlsDisabled());
}

TEST_F(DBGridWubImpExpTest, ExportFileWritesTheFileAndClosesIt) {
  TTempFolder folder;
  const String name = folder.Path("lines.csv");
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles});
  TDBGridWubExportAsCSV exporter;
  exporter.SetDBGrid(Grid);
  exporter.ExportFile(name, true);
  EXPECT_EQ(ReadBytes(name), "\"C1\";\"Part 1\";\"10\"\r\n\"C2\";\"Part 2\";\"20\"\r\n\"C3\";\"Part 3\";\"30\"");
  EXPECT_THROW(exporter.ExportFile(folder.Path("missing/x.csv"), true), EFCreateError);
}

TEST(DBGridWubStreamWriteTest, TextAndTerminators) {
  TMemoryStream stream;
  StreamWriteText(&stream, "ab");
  StreamWriteNul(&stream);
  StreamWriteWideText(&stream, u"中");
  StreamWriteWideNul(&stream);
  EXPECT_EQ(String(static_cast<const char*>(stream.GetMemory()), size_t(stream.GetSize())),
            String("ab\0\x2D\x4E\0\0", 7));
}

}  // namespace
