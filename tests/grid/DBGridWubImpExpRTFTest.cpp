// The grid as an RTF table: the colour and font tables, cell edges in twips, the words of a cell's
// font and colours, escaped texts, multi-level titles with spanning captions, and nothing written
// when the export fails.

#include <gtest/gtest.h>

#include "grid/data/DBGridWubImpExp.h"
#include "grid/data/DBGridWubSelection.h"
#include "platform/rtl/Strings.h"
#include "platform/testing/TestExpect.h"
#include "tests/grid/GridFixture.h"

namespace {

const String kBorders =
    "\\clbrdrl\\brdrs\\brdrcf0\r\n\\clbrdrt\\brdrs\\brdrcf0\r\n\\clbrdrb\\brdrs\\brdrcf0\r\n"
    "\\clbrdrr\\brdrs\\brdrcf0\r\n";

String ColorEntry(TColor Color) {
  const auto rgb = static_cast<uint32_t>(ColorToRGB(Color));
  return "\\red" + IntToStr(Integer(rgb & 0xFF)) + "\\green" + IntToStr(Integer(rgb >> 8 & 0xFF)) + "\\blue" +
         IntToStr(Integer(rgb >> 16 & 0xFF)) + ";";
}

// The table of the three colours every document has.
const String& BaseColors() {
  static const String colors = ColorEntry(clBlack) + ColorEntry(clWhite) + ColorEntry(clBtnFace);
  return colors;
}

// The number of Color in the document's colour table, -1 when absent.
Integer ColorNumber(const String& Rtf, TColor Color) {
  const size_t table = Rtf.find("{\\colortbl"), entry = Rtf.find(ColorEntry(Color), table);
  if (entry == String::npos) return -1;
  return Integer(std::count(Rtf.begin() + std::ptrdiff_t(table), Rtf.begin() + std::ptrdiff_t(entry), ';'));
}

class DBGridWubRtfExportTest : public GridColumnsFormTest {
protected:
  void SetUp() override {
    GridColumnsFormTest::SetUp();
    OpenWithColumns(2);
    Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgTitles});
    Code->SetWidth(64);
    Name->SetWidth(100);
    Qty->SetVisible(false);
    for (TColumnWub* column : {Code, Name}) {
      column->GetFont()->SetName("Arial");
      column->GetFont()->SetSize(12);
      column->GetFont()->SetColor(clBlack);
      column->SetColor(clWhite);
    }
    Code->GetFont()->SetStyle(TFontStyles{fsBold});
  }
  String Exported(bool All) {
    TMemoryStream stream;
    ExportGridToStream(TDBGridWubExportAsRTF::StaticClass(), Grid, &stream, All);
    return String(static_cast<const char*>(stream.GetMemory()), size_t(stream.GetSize()));
  }
  void SetName(const String& Text) {
    Query->First();
    Query->Edit();
    Query->FieldByName("name")->SetAsString(Text);
    Query->Post();
  }
};

TEST_F(DBGridWubRtfExportTest, TheCurrentCellAsAWholeDocument) {
  Grid->GetSelection()->SetSelectionType(gstNon);
  Query->First();
  Grid->SetSelectedIndex(Code->GetIndex());
  EXPECT_EQ(Exported(false), "{\\rtf0\\ansi\r\n{\\colortbl" + BaseColors() +
                                 "}\r\n{\\fonttbl\\f0\\fnil Arial;}\r\n"
                                 "\\trowd\\trgaph40\r\n" +
                                 kBorders +
                                 "\\clshdng10000\\clcfpat1\\cellx960\r\n"
                                 "{\\trrh0\r\n\\pard\\intbl{\\ql\\sb24\\sa24\\fs24\\b\\f0\\cf0\\cb1 C1\\cell}\r\n"
                                 "\\pard\\intbl\\row}\r\n}");
}

TEST_F(DBGridWubRtfExportTest, CellEdgesAddUpInTwipsAndTheLookSetsTheSpacing) {
  for (bool flat : {false, true}) {
    Grid->SetFlat(flat);
    const String rtf = Exported(true);
    EXPECT_NE(rtf.find("\\cellx960\r\n"), String::npos);
    EXPECT_NE(rtf.find("\\cellx2460\r\n"), String::npos);
    const String spacing = flat ? "\\sb12\\sa12" : "\\sb24\\sa24";
    EXPECT_NE(rtf.find("{\\ql" + spacing + "\\fs24\\f0\\cf0\\cb1 Part 2\\cell}"), String::npos) << flat;
  }
}

TEST_F(DBGridWubRtfExportTest, ColoursAndFontsAreNumberedAsFirstMet) {
  Name->GetFont()->SetName("宋体");
  Name->GetFont()->SetColor(clRed);
  Name->SetColor(clYellow);
  const String rtf = Exported(true);
  EXPECT_NE(rtf.find("{\\colortbl" + BaseColors() + ColorEntry(clYellow) + ColorEntry(clRed) + "}"), String::npos);
  EXPECT_NE(rtf.find("{\\fonttbl\\f0\\fnil Arial;\\f1\\fnil \\u23435?\\u20307?;}"), String::npos);
  EXPECT_NE(rtf.find("\\clcfpat3\\cellx2460"), String::npos) << "the yellow cell is shaded yellow";
  EXPECT_NE(rtf.find("\\fs24\\f1\\cf4\\cb3 Part 1"), String::npos);
}

// Braces and backslashes would end groups or start control words; Chinese text has no code page
// under \ansi: both are escaped.
TEST_F(DBGridWubRtfExportTest, TextsAreEscaped) {
  SetName("{a}\\b 单价");
  const String rtf = Exported(true);
  EXPECT_NE(rtf.find(" \\{a\\}\\\\b \\u21333?\\u20215?\\cell}"), String::npos) << rtf;
  SetName("\xF0\x9F\x98\x80");  // beyond the 16-bit range: two code units, the first negative
  EXPECT_NE(Exported(true).find(" \\u-10179?\\u-8704?\\cell}"), String::npos);
}

TEST_F(DBGridWubRtfExportTest, ASingleLevelTitleRowAndFooterRows) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgTitles});
  Code->GetTitle()->SetCaption("Code|Part");
  Code->GetTitle()->SetColor(clAqua);
  Grid->SetFooterRowCount(1);
  Name->GetFooter()->SetValueType(fvtCount);
  Name->GetFooter()->SetColor(clLime);
  const String rtf = Exported(true);
  const size_t title = rtf.find("\\clcfpat3\\cellx960");
  ASSERT_NE(title, String::npos) << "the title cell is shaded in the title's colour";
  EXPECT_NE(rtf.find("Code|Part\\cell}", title), String::npos);
  const size_t footer = rtf.rfind("\\trowd");
  EXPECT_NE(rtf.find("\\clcfpat" + IntToStr(ColorNumber(rtf, clLime)) + "\\cellx2460", footer), String::npos);
  EXPECT_NE(rtf.find(" 2\\cell}", footer), String::npos) << "the count of the exported records";
  EXPECT_TRUE(rtf.ends_with("\\pard\\intbl\\row}\r\n}"));
}

// "A" spans its two columns and is written once; "B", a single level, spans both rows.
TEST_F(DBGridWubRtfExportTest, MultiLevelTitlesSpanTheirColumnsWithoutInnerBorders) {
  Qty->SetVisible(true);
  Qty->SetWidth(50);
  Code->GetTitle()->SetCaption("A|x");
  Name->GetTitle()->SetCaption("A|y");
  Qty->GetTitle()->SetCaption("B");
  Grid->SetUseMultiTitle(true);
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgTitles});
  Show();
  const String rtf = Exported(true);
  const size_t top = rtf.find("\\trowd");
  const size_t bottom = rtf.find("\\trowd", top + 1);
  const size_t records = rtf.find("\\trowd", bottom + 1);
  ASSERT_NE(records, String::npos);
  const String upper = rtf.substr(top, bottom - top), lower = rtf.substr(bottom, records - bottom);
  // Upper row: A's first cell has no right border, its second no left one; B has all four but
  // its bottom.
  EXPECT_EQ(upper.substr(0, upper.find("{\\trrh0")),
            "\\trowd\\trgaph40\r\n"
            "\\clbrdrl\\brdrs\\brdrcf0\r\n\\clbrdrt\\brdrs\\brdrcf0\r\n\\clbrdrb\\brdrs\\brdrcf0\r\n"
            "\\clshdng10000\\clcfpat2\\cellx960\r\n"
            "\\clbrdrt\\brdrs\\brdrcf0\r\n\\clbrdrb\\brdrs\\brdrcf0\r\n\\clbrdrr\\brdrs\\brdrcf0\r\n"
            "\\clshdng10000\\clcfpat2\\cellx2460\r\n"
            "\\clbrdrl\\brdrs\\brdrcf0\r\n\\clbrdrt\\brdrs\\brdrcf0\r\n\\clbrdrr\\brdrs\\brdrcf0\r\n"
            "\\clshdng10000\\clcfpat2\\cellx3210\r\n");
  const size_t a = upper.find(" A\\cell}");
  ASSERT_NE(a, String::npos);
  EXPECT_EQ(upper.find(" A\\cell}", a + 1), String::npos) << "A is written once";
  EXPECT_NE(upper.find("\\pard\\intbl{\\qc\\fs"), String::npos) << "the cell A covers is empty";
  EXPECT_NE(upper.find(" B\\cell}"), String::npos);
  EXPECT_NE(lower.find(" x\\cell}"), String::npos);
  EXPECT_NE(lower.find(" y\\cell}"), String::npos);
  EXPECT_EQ(lower.find(" B\\cell}"), String::npos) << "B's lower cell is covered by its span";
  EXPECT_NE(lower.find("\\clbrdrl\\brdrs\\brdrcf0\r\n\\clbrdrb\\brdrs\\brdrcf0\r\n\\clbrdrr\\brdrs\\brdrcf0\r\n"
                       "\\clshdng10000\\clcfpat"),
            String::npos)
      << "B's lower cell has no top border";
}

TEST_F(DBGridWubRtfExportTest, AFailedExportWritesNothing) {
  Name->SetOnGetCellParams(TColCellParamsEventWub::FromFunction([](TObject*, bool, TColCellParamsWub* Params) {
    if (Params->GetText() == "Part 2") throw Exception("cannot");
  }));
  TMemoryStream stream;
  EXPECT_RAISES(ExportGridToStream(TDBGridWubExportAsRTF::StaticClass(), Grid, &stream, true), Exception, "cannot");
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_FALSE(Query->ControlsDisabled());
}

}  // namespace
