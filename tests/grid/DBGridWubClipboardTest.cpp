// The grid's clipboard commands: copy puts five renderings on the clipboard at once, paste takes
// the richest one it reads, cut copies and deletes, and deleting the selection asks first and
// deletes records or sets cells to Null by the kind of selection.

#include <gtest/gtest.h>

#include "grid/data/DBGridWubImpExp.h"
#include "grid/data/DBGridWubSelection.h"
#include "platform/rtl/CodePage.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

String Utf16Bytes(const String& Utf8) {
  String bytes;
  for (char16_t unit : Utf8ToWide(Utf8)) bytes += char(unit & 0xFF), bytes += char(unit >> 8);
  return bytes;
}

// The bytes of Format on the clipboard; empty when absent.
String ClipboardBytes(UINT Format) {
  String bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  if (HANDLE block = GetClipboardData(Format)) {
    bytes.assign(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return bytes;
}

// The clipboard emptied, then holding each of the formats with its bytes.
void PutOnClipboard(std::initializer_list<std::pair<UINT, String>> Formats) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const auto& [format, bytes] : Formats) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(format, block);
  }
  CloseClipboard();
}

class DBGridWubClipboardTest : public GridColumnsFormTest {
protected:
  void SetUp() override {
    GridColumnsFormTest::SetUp();
    OpenWithColumns(3);
    Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect, dgConfirmDelete});
    Show();
  }
  void SelectRecord(Integer RecNo) {
    Query->SetRecNo(RecNo);
    Grid->GetSelectedRows()->SelectCurrentRow(true);
  }
  // Nothing selected, the current cell in Column of record RecNo.
  void StandOn(Integer RecNo, TColumnWub* Column) {
    Grid->GetSelection()->Clear();
    Query->SetRecNo(RecNo);
    Grid->SetSelectedIndex(Column->GetIndex());
  }
  String Field(Integer RecNo, const char* Name) {
    Query->SetRecNo(RecNo);
    return Query->FieldByName(Name)->GetAsString();
  }
  void SelectRectangle(TColumnWub* From, Integer FirstRecNo, TColumnWub* To, Integer LastRecNo) {
    Query->SetRecNo(FirstRecNo);
    Grid->GetSelection()->GetRect()->SelectCell(From->GetIndex(), Query->GetBookmark(), false);
    Query->SetRecNo(LastRecNo);
    Grid->GetSelection()->GetRect()->SelectCell(To->GetIndex(), Query->GetBookmark(), true);
  }
};

TEST_F(DBGridWubClipboardTest, CopyPutsFiveRenderingsBesideEachOtherAndDropsWhatWasThere) {
  const UINT other = RegisterClipboardFormat("Velmora Other");
  PutOnClipboard({{other, "old"}});
  Query->First();
  Query->Edit();
  Query->FieldByName("name")->SetAsString("轴");
  Query->Post();
  SelectRecord(1);
  SelectRecord(3);
  GridCopyToClipboard(Grid, false);

  const String text = "code\tname\tqty\r\nC1\t轴\t10\r\nC3\tPart 3\t30";
  EXPECT_EQ(ClipboardBytes(CF_TEXT), Utf8ToAnsi936(text) + String(1, '\0')) << "code page 936, one zero byte";
  EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT), Utf16Bytes(text) + String(2, '\0'));
  const TDBGridWubClipboardFormats& formats = DBGridWubClipboardFormats();
  EXPECT_EQ(ClipboardBytes(formats.Csv),
            String("\"code\";\"name\";\"qty\"\r\n\"C1\";\"轴\";\"10\"\r\n\"C3\";\"Part 3\";\"30\"") + String(1, '\0'));
  const String rtf = ClipboardBytes(formats.RichText);
  EXPECT_EQ(rtf.substr(0, 11), "{\\rtf0\\ansi");
  EXPECT_EQ(rtf.substr(rtf.size() - 2), String("}\0", 2));
  EXPECT_NE(rtf.find(" \\u-28812?\\cell}"), String::npos) << rtf;
  const String binary = ClipboardBytes(formats.VCLDBIF);
  EXPECT_EQ(binary.substr(0, 12), String("VCLDBIF\x01\x03\0\0\0", 12));
  EXPECT_EQ(binary.back(), '\0') << "the end tag, no terminator after it";
  EXPECT_TRUE(ClipboardBytes(other).empty()) << "the clipboard was emptied once, before the first rendering";
  EXPECT_EQ(Query->GetRecNo(), 3);
  EXPECT_FALSE(Query->ControlsDisabled());
}

TEST_F(DBGridWubClipboardTest, PasteTakesTheRichestFormatItReads) {
  const TDBGridWubClipboardFormats& formats = DBGridWubClipboardFormats();
  const String binary = String("VCLDBIF\x01\x01\0\0\0\x01\0", 14) + String("\x05\x01\0\0\0V\0", 7);
  struct Case {
    std::initializer_list<std::pair<UINT, String>> formats;
    String name;
  };
  const Case cases[] = {
      {{{formats.VCLDBIF, binary}, {CF_UNICODETEXT, Utf16Bytes("U") + String(2, '\0')}, {CF_TEXT, String("T\0", 2)}},
       "V"},
      {{{CF_UNICODETEXT, Utf16Bytes("U") + String(2, '\0')}, {CF_TEXT, String("T\0", 2)}}, "U"},
      {{{CF_TEXT, String("\xD6\xE1\0", 3)}}, "轴"},  // code page 936 text
      {{{formats.Csv, String("\"X\"\0", 4)}, {formats.RichText, String("{\\rtf0 X}\0", 10)}}, "Part 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandOn(1, Name);
    Query->Edit();
    Query->FieldByName("name")->SetAsString("Part 1");
    Query->Post();
    PutOnClipboard(c.formats);
    GridPasteFromClipboard(Grid, false);
    EXPECT_EQ(Field(1, "name"), c.name);
    EXPECT_EQ(Query->GetRecordCount(), 3);
  }
}

// Rows of no columns read nothing: such data would otherwise append empty records without end.
TEST_F(DBGridWubClipboardTest, PastedDataOfNoColumnsAddsNoRecords) {
  const TDBGridWubClipboardFormats& formats = DBGridWubClipboardFormats();
  const String noColumns("VCLDBIF\x01\0\0\0\0", 12);
  struct Case {
    String bytes;
    bool refused;
  };
  for (const Case& c : {Case{noColumns + String(1, '\0'), false}, Case{noColumns + String("\x02\0", 2), true},
                        Case{noColumns + String("\x05\0\0\0\0\x01", 6), true}}) {
    SCOPED_TRACE(c.bytes.size());
    StandOn(3, Code);
    PutOnClipboard({{formats.VCLDBIF, c.bytes}, {CF_TEXT, String("T\0", 2)}});
    if (c.refused)
      EXPECT_RAISES(GridPasteFromClipboard(Grid, false), Exception,
                    "TDBGridWubImportAsVCLDBIF.ReadPrefix: 错误的 VCLDBIF 格式");
    else
      EXPECT_NO_THROW(GridPasteFromClipboard(Grid, false));
    EXPECT_EQ(Query->GetRecordCount(), 3);
    EXPECT_EQ(Field(3, "code"), "C3");
    EXPECT_EQ(Query->GetState(), dsBrowse);
    EXPECT_FALSE(Query->ControlsDisabled());
  }
}

TEST_F(DBGridWubClipboardTest, PastedTextFillsTheColumnsFromTheCurrentOneAndTwoTabsLeaveOneEmpty) {
  StandOn(2, Code);
  PutOnClipboard({{CF_UNICODETEXT, Utf16Bytes("a\t\t7\r\n") + String(2, '\0')}});
  GridPasteFromClipboard(Grid, false);
  EXPECT_EQ(Field(2, "code"), "a");
  EXPECT_EQ(Field(2, "name"), "");
  EXPECT_EQ(Field(2, "qty"), "7");
  EXPECT_EQ(Query->GetRecordCount(), 3);
}

TEST_F(DBGridWubClipboardTest, DeletingARectangleSetsItsCellsToNullAfterTheQuestion) {
  SelectRectangle(Name, 1, Qty, 2);
  TDialogScript script;
  std::vector<String> asked;
  AnswerQuestion(script, asked, VK_ESCAPE);
  GridDeleteSelection(Grid, false);
  EXPECT_EQ(Field(1, "name"), "Part 1") << "Cancel changes nothing";
  AnswerQuestion(script, asked, VK_RETURN);
  Query->SetRecNo(3);
  GridDeleteSelection(Grid, false);
  EXPECT_EQ(asked, (std::vector<String>{"清除选择的单元？", "清除选择的单元？"}));
  EXPECT_EQ(Query->GetRecordCount(), 3) << "no record is deleted";
  EXPECT_EQ(Query->GetRecNo(), 3) << "the position comes back";
  for (Integer recNo : {1, 2}) {
    Query->SetRecNo(recNo);
    EXPECT_FALSE(Query->FieldByName("code")->IsNull()) << recNo;
    EXPECT_TRUE(Query->FieldByName("name")->IsNull()) << recNo;
    EXPECT_TRUE(Query->FieldByName("qty")->IsNull()) << recNo;
  }
  EXPECT_EQ(Field(3, "name"), "Part 3");
  EXPECT_TRUE(script.GetFailures().empty());
}

// A rectangle whose corner record is deleted (by code, or through another control) no longer says
// which rows it spans: taken as it stood it ran on to the end of the data, and deleting it emptied
// the cells of records that were never selected. It is cleared instead.
TEST_F(DBGridWubClipboardTest, ARectangleWhoseCornerRecordIsDeletedIsCleared) {
  const struct {
    const char* What;
    Integer Deleted;
  } cases[] = {{"its last row", 2}, {"its first row", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    SelectRectangle(Name, 1, Qty, 2);
    ASSERT_EQ(Grid->GetSelection()->GetSelectionType(), gstRectangle);
    Query->SetRecNo(c.Deleted);
    Query->Delete();
    EXPECT_EQ(Grid->GetSelection()->GetSelectionType(), gstNon);
    Query->Last();
    EXPECT_FALSE(Grid->GetSelection()->IsDataCellSelected(Name->GetIndex(), Query->GetBookmark()));
  }
  // With nothing selected the delete command asks nothing and empties no cell of the record left.
  TDialogScript script;
  GridDeleteSelection(Grid, false);
  EXPECT_TRUE(script.GetBoxes().empty());
  EXPECT_TRUE(script.GetFailures().empty()) << "no question";
  EXPECT_EQ(Query->GetRecordCount(), 1);
  EXPECT_EQ(Field(1, "name"), "Part 3");
}

TEST_F(DBGridWubClipboardTest, DeletingAsksByTheKindOfSelection) {
  struct Case {
    const char* kind;
    std::function<void()> select;
    const char* question;  // nullptr: none asked
    Integer records;
  };
  const Case cases[] = {
      {"one record", [&] { SelectRecord(2); }, "Delete record?", 2},
      {"columns", [&] { Grid->GetSelection()->GetColumns()->SelectColumn(Qty, false); }, nullptr, 2},
      {"records", [&] { SelectRecord(1), SelectRecord(2); }, "Delete all selected records?", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    c.select();
    TDialogScript script;
    std::vector<String> asked;
    if (c.question) AnswerQuestion(script, asked, VK_RETURN);
    GridDeleteSelection(Grid, false);
    EXPECT_EQ(asked, c.question ? std::vector<String>{c.question} : std::vector<String>{});
    EXPECT_EQ(Query->GetRecordCount(), c.records);
    EXPECT_EQ(Grid->GetSelectedRows()->GetCount(), 0);
    EXPECT_TRUE(script.GetFailures().empty());
  }
}

// Deleting everything used to go without a question even under dgConfirmDelete.
TEST_F(DBGridWubClipboardTest, DeletingEverythingAsksFirst) {
  TDialogScript script;
  std::vector<String> asked;
  AnswerQuestion(script, asked, VK_ESCAPE);
  GridDeleteSelection(Grid, true);
  EXPECT_EQ(Query->GetRecordCount(), 3);
  AnswerQuestion(script, asked, VK_RETURN);
  GridDeleteSelection(Grid, true);
  EXPECT_EQ(asked, (std::vector<String>{"Delete all selected records?", "Delete all selected records?"}));
  EXPECT_EQ(Query->GetRecordCount(), 0);
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(DBGridWubClipboardTest, CutCopiesThenDeletes) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgConfirmDelete, dgTitles});
  SelectRecord(2);
  GridCutToClipboard(Grid, false);
  EXPECT_EQ(ClipboardBytes(CF_TEXT), String("C2\tPart 2\t20\0", 13));
  EXPECT_EQ(Query->GetRecordCount(), 2);
}

}  // namespace
