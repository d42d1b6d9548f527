// The grid's exporters: the selection decides what is written, sums and counts cover exactly the
// exported records, and each text format lays its rows, cells and quotes out as it should.

#include "grid/data/DBGridWubImpExp.h"
#include "grid/data/DBGridWubDataLink.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "grid/data/DBGridWubSelection.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestInput.h"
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
    if (c.titles)
      options.Include(dgTitles);
    else
      options.Exclude(dgTitles);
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

// Records deleted after they were selected (by code, or through another control on the dataset)
// are passed over; the others are still copied and pasted into.
TEST_F(DBGridWubImpExpTest, ASelectedRecordDeletedSinceIsPassedOver) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles} + TDBGridOptions{dgMultiSelect});
  SelectRecord(1);
  SelectRecord(3);
  Query->SetRecNo(1);
  Query->Delete();
  EXPECT_EQ(Exported(TDBGridWubExportAsText::StaticClass(), false), "C3\tPart 3\t30");
  TStringStream stream("X\tx\t7\r\n");
  ImportGridFromStream(TDBGridWubImportAsText::StaticClass(), Grid, &stream, false);
  Query->Last();
  EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "X");
  EXPECT_EQ(Query->FieldByName("qty")->GetAsInteger(), 7);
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

// The export writes what each kind of column shows: a pick list alone shows the field's text, a
// key list the pick text of the key (none for a key it lacks), a display format the formatted
// value, an images column no text, a column without a field nothing; a hidden column is left out.
TEST_F(DBGridWubImpExpTest, EveryKindOfColumnExportsTheTextItShows) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles});
  TImageList images(Form);
  Name->SetVisible(false);
  Code->GetPickList()->SetText("C1\r\nC9\r\n");
  Qty->GetKeyList()->SetText("10\r\n20\r\n");
  Qty->GetPickList()->SetText("ten\r\ntwenty\r\n");
  AddColumn("price")->SetDisplayFormat("0.000");
  AddColumn("settled");
  AddColumn("qty")->SetImageList(&images);
  AddColumn("");
  AddColumn("qty")->SetDisplayFormat("#,##0.0");
  EXPECT_EQ(Exported(TDBGridWubExportAsText::StaticClass(), true),
            "C1\tten\t1.500\tTrue\t\t\t10.0\r\n"
            "C2\ttwenty\t2.500\tFalse\t\t\t20.0\r\n"
            "C3\t\t3.500\tTrue\t\t\t30.0");
}

// A text writer reads the text alone, yet a handler still sees the whole cell as painting makes it.
TEST_F(DBGridWubImpExpTest, AHandlerSeesTheCellsWholeLookInATextExport) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles});
  Code->SetVisible(false);
  Name->SetVisible(false);
  Qty->SetAlignment(taCenter);
  Qty->SetColor(clYellow);
  Qty->GetFont()->SetSize(13);
  Qty->SetOnGetCellParams(TColCellParamsEventWub::FromFunction([](TObject*, bool, TColCellParamsWub* Params) {
    const bool look = Params->GetFont() && Params->GetFont()->GetSize() == 13 && Params->GetBackground() == clYellow &&
                      Params->GetAlignment() == taCenter;
    Params->SetText(Params->GetText() + (look ? " look" : " no look") + " image " +
                    std::to_string(Params->GetImageIndex()) + " box " + std::to_string(Params->GetCheckboxState()));
  }));
  EXPECT_EQ(Exported(TDBGridWubExportAsText::StaticClass(), true),
            "10 look image 10 box 0\r\n20 look image 20 box 0\r\n30 look image 30 box 0");
}

// What a handler changes during the run counts from the next cell on.
TEST_F(DBGridWubImpExpTest, AHandlerThatRebindsAColumnMidRunExportsItsNewField) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles});
  Code->SetOnGetCellParams(TColCellParamsEventWub::FromFunction([this](TObject*, bool, TColCellParamsWub* Params) {
    if (Params->GetText() == "C2") Name->SetFieldName("code");
  }));
  EXPECT_EQ(Exported(TDBGridWubExportAsText::StaticClass(), true), "C1\tPart 1\t10\r\nC2\tC2\t20\r\nC3\tC3\t30");
}

// A run holds its columns by address: a handler that deletes one ends the run with an error (it
// once went on to read the deleted column), the position and the controls restored.
TEST_F(DBGridWubImpExpTest, AHandlerThatDeletesAColumnEndsTheRunWithAnError) {
  const String message = "A column was taken out of the grid while its data were read or written";
  struct Case {
    TClass kind;
    bool import;
  };
  const Case cases[] = {{TDBGridWubExportAsText::StaticClass(), false},
                        {TDBGridWubExportAsRTF::StaticClass(), false},
                        {TDBGridWubExportAsVCLDBIF::StaticClass(), false},
                        {TDBGridWubImportAsText::StaticClass(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->ClassName());
    if (!Name) {
      Name = AddColumn("name");
      Name->SetIndex(1);
    }
    // Exporting, the second record's qty cell deletes the name column; importing, the first
    // (whose cell parameters are asked whether the cell may change). The grid asks for cell
    // parameters itself too: the handler acts only within the run.
    bool running = false;
    Qty->SetOnGetCellParams(
        TColCellParamsEventWub::FromFunction([&](TObject*, bool EditMode, TColCellParamsWub* Params) {
          if (running && (EditMode || Params->GetText() == "20") && Name) {
            Grid->GetColumns()->Delete(Name->GetIndex());
            Name = nullptr;
          }
        }));
    Query->SetRecNo(3);
    TMemoryStream exported;
    TStringStream pasted("A1\ta\t1\r\nA2\tb\t2\r\nA3\tc\t3\r\n");
    if (c.import) {
      Grid->GetSelection()->SetSelectionType(gstNon);
      Query->First();
      Grid->SetSelectedIndex(Code->GetIndex());
      running = true;
      EXPECT_RAISES(ImportGridFromStream(c.kind, Grid, &pasted, false), EInvalidGridOperationWub, message);
      EXPECT_EQ(Query->GetRecNo(), 1);
    } else {
      running = true;
      EXPECT_RAISES(ExportGridToStream(c.kind, Grid, &exported, true), EInvalidGridOperationWub, message);
      EXPECT_EQ(Query->GetRecNo(), 3);
    }
    EXPECT_EQ(Name, nullptr) << "the handler ran";
    EXPECT_FALSE(Query->ControlsDisabled());
  }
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

// A run that fails midway had written the rows before it: left behind, the file read as a whole
// export of fewer records. Each format, stopped by a cell handler or by a full disk (a file-size
// limit), leaves no file; the failure is reported once and the next export writes the file.
TEST_F(DBGridWubImpExpTest, AnExportFileThatFailsMidwayLeavesNoFile) {
  TTempFolder folder;
  const String name = folder.Path("lines.txt");
  bool failing = true;
  Qty->SetOnGetCellParams(TColCellParamsEventWub::FromFunction([&](TObject*, bool, TColCellParamsWub* Params) {
    if (failing && Params->GetText() == "20") throw Exception("cannot");
  }));
  const TClass kinds[] = {TDBGridWubExportAsText::StaticClass(), TDBGridWubExportAsUnicodeText::StaticClass(),
                          TDBGridWubExportAsCSV::StaticClass(), TDBGridWubExportAsRTF::StaticClass(),
                          TDBGridWubExportAsVCLDBIF::StaticClass()};
  for (TClass kind : kinds) {
    SCOPED_TRACE(kind->ClassName());
    std::unique_ptr<TDBGridWubExport> exporter(As<TDBGridWubExport>(kind->Create()));
    exporter->SetDBGrid(Grid);
    WriteBytes(name, "an earlier export");
    failing = true;
    Query->SetRecNo(2);
    EXPECT_RAISES(exporter->ExportFile(name, true), Exception, "cannot");
    EXPECT_FALSE(FileExists(name));
    EXPECT_EQ(Query->GetRecNo(), 2);
    EXPECT_FALSE(Query->ControlsDisabled());
    failing = false;
    exporter->ExportFile(name, true);
    EXPECT_EQ(ReadBytes(name), Exported(kind, true));
  }
  // The disk fills after 40 bytes: the write fails with the system's reason.
  TDBGridWubExportAsText exporter;
  exporter.SetDBGrid(Grid);
  rlimit held{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &held), 0);
  auto* signalHeld = std::signal(SIGXFSZ, SIG_IGN);
  {
    auto restore = Finally([&] {
      setrlimit(RLIMIT_FSIZE, &held);
      std::signal(SIGXFSZ, signalHeld);
    });
    const rlimit small{40, held.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_RAISES(exporter.ExportFile(name, true), EWriteError, "Stream write error. File too large");
  }
  EXPECT_FALSE(FileExists(name));
  exporter.ExportFile(name, true);
  EXPECT_EQ(ReadBytes(name), Exported(TDBGridWubExportAsText::StaticClass(), true));
}

// ---- "VCLDBIF" ----

const String kPrefix1 = String("VCLDBIF\x01\x01\0\0\0\x01\0", 14);  // one visible column

TEST_F(DBGridWubImpExpTest, VCLDBIFBytesOfOneCell) {
  Grid->GetSelection()->SetSelectionType(gstNon);
  Query->First();
  Grid->SetSelectedIndex(Qty->GetIndex());
  // qty is a floating-point field: 10.0 as an IEEE double.
  EXPECT_EQ(Exported(TDBGridWubExportAsVCLDBIF::StaticClass(), false),
            kPrefix1 + String("\x04\0\0\0\0\0\0\x24\x40\0", 10));
  Grid->SetSelectedIndex(Code->GetIndex());
  EXPECT_EQ(Exported(TDBGridWubExportAsVCLDBIF::StaticClass(), false), kPrefix1 + String("\x07\x04\0\0\0C\0"
                                                                                         "1\0\0",
                                                                                         10));
  Query->Edit();
  Query->FieldByName("qty")->Clear();
  Query->FieldByName("code")->SetAsString("");
  Query->Post();
  Grid->SetSelectedIndex(Qty->GetIndex());
  EXPECT_EQ(Exported(TDBGridWubExportAsVCLDBIF::StaticClass(), false), kPrefix1 + String("\x02\0", 2));
}

TEST_F(DBGridWubImpExpTest, VCLDBIFCarriesValuesAndNullsFromRecordToRecord) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Query->Edit();
  Query->FieldByName("name")->Clear();
  Query->Post();
  SelectRecord(1);
  SelectRecord(2);
  TMemoryStream stream;
  ExportGridToStream(TDBGridWubExportAsVCLDBIF::StaticClass(), Grid, &stream, false);
  EXPECT_EQ(String(static_cast<const char*>(stream.GetMemory()), 12), String("VCLDBIF\x01\x03\0\0\0", 12));
  // Into the third record on, with nothing selected: the first row overwrites it, the second is
  // appended.
  Grid->GetSelection()->Clear();
  Query->SetRecNo(3);
  Grid->SetSelectedIndex(Code->GetIndex());
  stream.SetPosition(0);
  ImportGridFromStream(TDBGridWubImportAsVCLDBIF::StaticClass(), Grid, &stream, false);
  EXPECT_EQ(Query->GetRecordCount(), 4);
  Query->SetRecNo(3);
  EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "C1");
  EXPECT_TRUE(Query->FieldByName("name")->IsNull());
  EXPECT_EQ(Query->FieldByName("qty")->GetAsInteger(), 10);
  Query->Last();
  EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "C2");
  EXPECT_EQ(Query->FieldByName("name")->GetAsString(), "Part 2");
}

TEST_F(DBGridWubImpExpTest, VCLDBIFFormatErrorsChangeNothing) {
  const String bad[] = {
      String("vcldbif\x01\x01\0\0\0\x01\0\x02\0", 14),  // letters must match exactly
      String("VCLDBIF\x01\x01\0", 10),                  // a short prefix
      String("VCLDBIF\x01\xFF\xFF\xFF\x7F", 12),        // more columns than bytes
      kPrefix1 + String("\x05\xFF\xFF\xFF\xFF", 5),     // a negative length
      kPrefix1 + String("\x06\x00\x00\x00\x10"
                        "ab",
                        7),                        // longer than what is left
      kPrefix1 + String("\x07\x03\0\0\0a\0b", 8),  // half a code unit
      kPrefix1 + String("\x03\x01\0", 3),          // a short integer
      kPrefix1,                                    // no value at all
      String("VCLDBIF\x01\0\0\0\0\x02\0", 14),     // a value with no column
  };
  Grid->GetSelection()->SetSelectionType(gstNon);
  Grid->SetSelectedIndex(Qty->GetIndex());
  for (const String& bytes : bad) {
    TStringStream stream(bytes);
    EXPECT_RAISES(ImportGridFromStream(TDBGridWubImportAsVCLDBIF::StaticClass(), Grid, &stream, false), Exception,
                  "TDBGridWubImportAsVCLDBIF.ReadPrefix: 错误的 VCLDBIF 格式")
        << bytes.size();
    EXPECT_EQ(Query->FieldByName("qty")->GetAsInteger(), 10);
    EXPECT_FALSE(Query->ControlsDisabled());
  }
}

TEST_F(DBGridWubImpExpTest, VCLDBIFUnassignedLeavesAFieldAndExtraColumnsAreDropped) {
  Grid->GetSelection()->SetSelectionType(gstNon);
  Query->First();
  Grid->SetSelectedIndex(Name->GetIndex());
  // Three columns into the two from name on: unassigned name, qty 7, a third value dropped.
  TStringStream stream(String("VCLDBIF\x01\x03\0\0\0\x01\0\x01\0\x01\0", 18) + String("\x01\x03\x07\0\0\0\x02\0", 8));
  ImportGridFromStream(TDBGridWubImportAsVCLDBIF::StaticClass(), Grid, &stream, false);
  Query->First();
  EXPECT_EQ(Query->FieldByName("name")->GetAsString(), "Part 1");
  EXPECT_EQ(Query->FieldByName("qty")->GetAsInteger(), 7);
  EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "C1");
}

// ---- text ----

TEST_F(DBGridWubImpExpTest, TextCellsGoIntoTheColumnsFromTheCurrentOne) {
  struct Case {
    String text;
    String code, name;
    Integer qty;
  };
  const Case cases[] = {
      {"a\t\t5\r\n", "a", "", 5},
      {"a\t\t5", "a", "", 5},               // a file needs no terminator: its last character counts
      {"b\tn", "b", "n", 10},               // a short row leaves the other columns
      {"c\tm\t6\textra\r\n", "c", "m", 6},  // extra cells are dropped
      {String("d\t\t7\0ignored", 12), "d", "", 7},
  };
  Grid->GetSelection()->SetSelectionType(gstNon);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Query->First();
    Query->Edit();
    Query->FieldByName("qty")->SetAsInteger(10);
    Query->Post();
    Grid->SetSelectedIndex(Code->GetIndex());
    TStringStream stream(c.text);
    ImportGridFromStream(TDBGridWubImportAsText::StaticClass(), Grid, &stream, false);
    Query->First();
    EXPECT_EQ(Query->FieldByName("code")->GetAsString(), c.code);
    EXPECT_EQ(Query->FieldByName("name")->GetAsString(), c.name);
    EXPECT_EQ(Query->FieldByName("qty")->GetAsInteger(), c.qty);
  }
}

TEST_F(DBGridWubImpExpTest, ARowsEndWithoutItsLineFeedIsAFormatError) {
  TStringStream stream("a\rb");
  EXPECT_RAISES(ImportGridFromStream(TDBGridWubImportAsText::StaticClass(), Grid, &stream, false), Exception,
                "TDBGridWubImportAsText.CheckState: 错误的文本格式");
  TStringStream wide(String("a\0\r\0b\0", 6));
  EXPECT_RAISES(ImportGridFromStream(TDBGridWubImportAsUnicodeText::StaticClass(), Grid, &wide, false), Exception,
                "TDBGridWubImportAsUnicodeText.CheckState: 错误的文本格式");
  EXPECT_FALSE(Query->ControlsDisabled());
}

TEST_F(DBGridWubImpExpTest, RowsPastTheLastRecordAreAppendedOnlyWhenTheGridAllowsIt) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    TDBGridWubAllowedOperations operations = Grid->GetAllowedOperations();
    if (allowed)
      operations.Include(alopAppendWub);
    else
      operations.Exclude(alopAppendWub);
    Grid->SetAllowedOperations(operations);
    const Integer before = Query->GetRecordCount();
    Query->First();
    Query->SetRecNo(before);  // the last record, as a click reaches it (Last would leave EOF set)
    Grid->SetSelectedIndex(Code->GetIndex());
    Grid->GetSelection()->SetSelectionType(gstNon);
    TStringStream stream("X1\tx\t1\r\nX2\tx\t2\r\nX3\tx\t3\r\n");
    ImportGridFromStream(TDBGridWubImportAsText::StaticClass(), Grid, &stream, false);
    String codes;
    for (Query->First(); !Query->GetEof(); Query->Next()) codes += Query->FieldByName("code")->GetAsString() + " ";
    EXPECT_EQ(Query->GetRecordCount(), before + (allowed ? 2 : 0)) << codes;
    Query->Last();
    EXPECT_EQ(Query->FieldByName("code")->GetAsString(), allowed ? "X3" : "X1");
  }
}

// Last, or a paste that appended, leaves the dataset at its end; the next paste still starts on the
// record the person stands on.
TEST_F(DBGridWubImpExpTest, APasteAtTheEndOverwritesTheCurrentRecordBeforeAppending) {
  Grid->SetAllowedOperations(Grid->GetAllowedOperations() + TDBGridWubAllowedOperations{alopAppendWub});
  Grid->SetSelectedIndex(Code->GetIndex());
  Grid->GetSelection()->SetSelectionType(gstNon);
  Query->Last();
  auto paste = [&](const char* Text) {
    TStringStream stream(Text);
    ImportGridFromStream(TDBGridWubImportAsText::StaticClass(), Grid, &stream, false);
  };
  paste("X1\tx\t1\r\nX2\tx\t2\r\n");
  paste("Y1\ty\t1\r\nY2\ty\t2\r\n");
  String codes;
  for (Query->First(); !Query->GetEof(); Query->Next()) codes += Query->FieldByName("code")->GetAsString() + " ";
  EXPECT_EQ(codes, "C1 C2 X1 Y1 Y2 ");
}

TEST_F(DBGridWubImpExpTest, UnicodeTextIsReadAsUtf16) {
  Grid->GetSelection()->SetSelectionType(gstNon);
  Query->First();
  Grid->SetSelectedIndex(Name->GetIndex());
  const WideString text = u"单价\t42\r\n";
  String bytes;
  for (char16_t unit : text) bytes += char(unit & 0xFF), bytes += char(unit >> 8);
  TStringStream stream(bytes);
  ImportGridFromStream(TDBGridWubImportAsUnicodeText::StaticClass(), Grid, &stream, false);
  Query->First();
  EXPECT_EQ(Query->FieldByName("name")->GetAsString(), "单价");
  EXPECT_EQ(Query->FieldByName("qty")->GetAsInteger(), 42);
}

// Each column keeps the characters its field takes: text fields every one, Chinese included, a
// number field its digits, signs, point and exponent; in 8-bit and in UTF-16 text alike.
TEST_F(DBGridWubImpExpTest, PastedTextKeepsOnlyTheCharactersEachColumnTakes) {
  const String text = "代码1\t名 称\t1中2a3\r\nx\ty\t-4.5e1 元\r\n";
  String wide;
  for (char16_t unit : Utf8ToWide(text)) wide += char(unit & 0xFF), wide += char(unit >> 8);
  for (const auto& [kind, bytes] : {std::pair<TClass, String>{TDBGridWubImportAsText::StaticClass(), text},
                                    {TDBGridWubImportAsUnicodeText::StaticClass(), wide}}) {
    SCOPED_TRACE(kind->ClassName());
    Grid->GetSelection()->SetSelectionType(gstNon);
    Query->First();
    Grid->SetSelectedIndex(Code->GetIndex());
    TStringStream stream(bytes);
    ImportGridFromStream(kind, Grid, &stream, false);
    Query->First();
    EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "代码1");
    EXPECT_EQ(Query->FieldByName("name")->GetAsString(), "名 称");
    EXPECT_EQ(Query->FieldByName("qty")->GetAsFloat(), 123);
    Query->Next();
    EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "x");
    EXPECT_EQ(Query->FieldByName("qty")->GetAsFloat(), -45);
  }
}

TEST_F(DBGridWubImpExpTest, APickListTextOutsideTheListClearsAKeyListColumn) {
  Name->GetKeyList()->SetText("N1\r\nN2\r\n");
  Name->GetPickList()->SetText("one\r\ntwo\r\n");
  Grid->GetSelection()->SetSelectionType(gstNon);
  Grid->SetSelectedIndex(Name->GetIndex());
  for (const auto& [typed, key] : {std::pair<String, String>{"two", "N2"}, {"three", ""}}) {
    Query->First();
    TStringStream stream(typed);
    ImportGridFromStream(TDBGridWubImportAsText::StaticClass(), Grid, &stream, false);
    Query->First();
    EXPECT_EQ(Query->FieldByName("name")->GetAsString(), key) << typed;
    EXPECT_EQ(Query->FieldByName("name")->IsNull(), key.empty()) << typed;
  }
}

TEST_F(DBGridWubImpExpTest, ARefusedValueAsksAndAllStopsAsking) {
  Query->FieldByName("name")->SetOnValidate(TFieldNotifyEvent::FromFunction([](TField* Field) {
    if (Field->GetAsString() == "bad") throw Exception("no bad names");
  }));
  Grid->GetSelection()->SetSelectionType(gstNon);
  Query->First();
  Grid->SetSelectedIndex(Name->GetIndex());
  Integer asked = 0;
  AnswerNextModal([&](HWND dialog) {
    ++asked;
    ::Click(GetDlgItem(dialog, mrAll), 5, 5);
  });
  TStringStream stream("bad\t1\r\nbad\t2\r\nok\t3\r\n");
  ImportGridFromStream(TDBGridWubImportAsText::StaticClass(), Grid, &stream, false);
  EXPECT_EQ(asked, 1);
  Query->SetRecNo(2);
  EXPECT_EQ(Query->FieldByName("qty")->GetAsInteger(), 2) << "the import went on";
  Query->SetRecNo(3);
  EXPECT_EQ(Query->FieldByName("name")->GetAsString(), "ok");
  // No ends the import where it stands.
  AnswerNextModal([&](HWND dialog) { ::Click(GetDlgItem(dialog, mrNo), 5, 5); });
  Query->First();
  TStringStream again("bad\t5\r\nok\t6\r\n");
  EXPECT_THROW(ImportGridFromStream(TDBGridWubImportAsText::StaticClass(), Grid, &again, false), EAbort);
  Query->SetRecNo(2);
  EXPECT_EQ(Query->FieldByName("qty")->GetAsInteger(), 2);
  EXPECT_FALSE(Query->ControlsDisabled());
}

// The dataset's own refusal (a Post or a scroll it vetoes) can strike the run and then again the
// move back to the saved record: the run's error is the one reported, and the grid is still
// repainted afterwards.
TEST_F(DBGridWubImpExpTest, ARunTheDataSetRefusesTwiceStillGivesTheControlsBack) {
  struct Case {
    const char* name;
    void (TDataSet::*Event)(const TDataSetNotifyEvent&);
    bool import;
  };
  const Case cases[] = {
      {"a paste whose edited record cannot be posted", &TDataSet::SetBeforePost, true},
      {"an export whose records cannot be scrolled", &TDataSet::SetBeforeScroll, false},
  };
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  SelectRecord(1);
  SelectRecord(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Query->SetRecNo(3);
    (Query->*c.Event)(TDataSetNotifyEvent::FromFunction([](TDataSet*) { throw Exception("refused"); }));
    TStringStream pasted("X1\tn\t1\r\nX2\tn\t2\r\n");
    TMemoryStream exported;
    Integer reported = 0;
    try {
      if (c.import)
        ImportGridFromStream(TDBGridWubImportAsText::StaticClass(), Grid, &pasted, false);
      else
        ExportGridToStream(TDBGridWubExportAsText::StaticClass(), Grid, &exported, false);
    } catch (const Exception& error) {
      ++reported;
      EXPECT_EQ(error.GetMessage(), "refused");
    }
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(Query->ControlsDisabled());
    (Query->*c.Event)(TDataSetNotifyEvent());
    if (Query->GetState() != dsBrowse) Query->Cancel();
  }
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
