// What small designs leave in the "preparedreport" document, element by element: the placed
// bands with their texts, the outline and the logical page numbers.

#include "EngineTestSupport.h"
#include "PreviewPagesTestSupport.h"

namespace {

class EngineXMLTest : public TEngineTest {
protected:
  String Element(const char* Name) const {
    return Markup(Prepared()->GetDocument()->GetRoot()->ChildByName(Name));
  }
};

TEST_F(EngineXMLTest, GroupsWithFootersAsPreparedPages) {
  auto* header = AddBand<TqelGroupHeader>("GH", 0, 10);
  header->SetCondition("Data.\"G\"");
  AddMemo(header, "[Data.\"G\"]");
  auto* rows = AddBand<TqelMasterData>("R", 100, 10);
  rows->SetDataSet(AddRows("Data", {"G"}, {{Variant(String("a"))}, {Variant(String("a"))}, {Variant(String("b"))}}));
  AddMemo(rows, "[Line]");
  AddMemo(AddBand<TqelGroupFooter>("GF", 200, 10), "[Line#]");
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  // One source copy per band (b1 to b3) and text (m1 to m3); each placed band stores its top and
  // each text its own.
  EXPECT_EQ(
      "<previewpages><page0>"
      "<b1 t=\"0\"><m1 u=\"a\"/></b1><b2 t=\"10\"><m2 u=\"1\"/></b2><b2 t=\"20\"><m2 u=\"2\"/></b2>"
      "<b3 t=\"30\"><m3 u=\"2\"/></b3>"
      "<b1 t=\"40\"><m1 u=\"b\"/></b1><b2 t=\"50\"><m2 u=\"1\"/></b2><b3 t=\"60\"><m3 u=\"3\"/></b3>"
      "</page0></previewpages>",
      Element("previewpages"));
}

TEST_F(EngineXMLTest, AGroupKeptTogetherTakesItsOutlineItemToTheNextPage) {
  auto* header = AddBand<TqelGroupHeader>("GH", 0, 10);
  header->SetCondition("Data.\"G\"");
  header->SetKeepTogether(true);
  header->SetOutlineText("Data.\"G\"");
  auto* rows = AddBand<TqelMasterData>("R", 100, 100);
  rows->SetDataSet(AddRows("Data", {"G"}, {{Variant(String("a"))}, {Variant(String("b"))}, {Variant(String("b"))}}));
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  EXPECT_EQ("[GH:0 R:10][GH:0 R:10 R:110]", Layout());
  // The second group's item was added on the first page, inside the block that moved.
  EXPECT_EQ("<outline><item text=\"a\" page=\"0\" top=\"0\"/><item text=\"b\" page=\"1\" top=\"0\"/></outline>",
            Element("outline"));
}

TEST_F(EngineXMLTest, APageThatRestartsItsNumbersClosesTheGroupBeforeIt) {
  AddBand<TqelReportTitle>("T", 0, 10);
  auto* rows = AddBand<TqelMasterData>("R", 100, 200);
  rows->SetDataSet(AddNumbered("Data", 2));
  TqelReportPage* second = AddPage("Page2");
  second->SetResetPageNumbers(true);
  AddBand<TqelReportTitle>("T2", 0, 10, second);
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  EXPECT_EQ("[T:0 R:10][R:0][T2:0]", Layout());
  // The first group of two pages closed when the second page started, the last one when the
  // build ended.
  EXPECT_EQ("<logicalpagenumbers><page n=\"1\" t=\"2\"/><page n=\"2\" t=\"2\"/><page n=\"1\" t=\"1\"/>"
            "</logicalpagenumbers>",
            Element("logicalpagenumbers"));
}

}  // namespace
