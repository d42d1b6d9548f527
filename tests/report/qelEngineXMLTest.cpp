// What small designs leave in the "preparedreport" document, element by element: the placed
// bands with their texts, the outline and the logical page numbers.

#include <functional>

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

// What a build leaves for each row, pinned for designs that go through every way a text is made
// and stored: literal text around several expressions, formats of their own and of the object,
// hidden zeros, other delimiters and none, an unclosed delimiter, several lines, the page
// placeholders, a highlight, frames and fonts, a script that sets a text on one row only (the
// next row prints the design's text again), group totals and two passes.
TEST_F(EngineXMLTest, EveryRowAsStoredForATableOfDesigns) {
  struct TCase {
    const char* Name;
    std::function<void(EngineXMLTest&)> Design;
    const char* Stored;
  };
  auto rows = [](EngineXMLTest& t) {
    return t.DataRows({{Variant(String("a")), Variant(1.5)},
                       {Variant(String("b\r\nc")), Variant(0)},
                       {Variant(String()), Null()},
                       {Variant(String("d")), Variant(-2.25)}},
                      20);
  };
  const TCase cases[] = {
      {"texts",
       [rows](EngineXMLTest& t) {
         TqelMasterData* r = rows(t);
         t.AddMemo(r, "No. [Line#] of [Data.\"G\"] costs [Data.\"V\" #n%2.2f] ([Data.\"V\"])");
         TqelMemoView* zeros = t.AddMemo(r, "[Data.\"V\"]");
         zeros->SetHideZeros(true);
         zeros->GetDisplayFormat()->SetKind(fkNumeric);
         zeros->GetDisplayFormat()->SetFormatStr("%2.2f");
         t.AddMemo(r, "<%Data.\"G\"%> [kept] <%Line%>")->SetExpressionDelimiters("<%,%>");
         t.AddMemo(r, "[Data.\"G\"]")->SetExpressionDelimiters("[]");
         t.AddMemo(r, "[Line] and [Data.\"G\"");
         // Grows with its lines, and the row with it.
         t.AddMemo(r, "first\r\n[Data.\"G\"]:[Line]\r\nlast", 0, 10)->SetStretchMode(smActualHeight);
         r->SetStretched(true);
         t.AddMemo(r, "[TotalPages#] [CopyName#] [Page#]");
         t.AddMemo(r, "'[Line]' \"[Line]\"");
       },
       "<previewpages><page0><b1 t=\"0\" h=\"48\"><m1 u=\"No. 1 of a costs 1.50 (1.5)\"/>"
       "<m2 u=\"1.50\"/><m3 u=\"a [kept] 1\"/><m4 u=\"[Data.&#34;G&#34;]\"/>"
       "<m5 u=\"1 and [Data.&#34;G&#34;\"/><m6 h=\"48\" u=\"first&#13;&#10;a:1&#13;&#10;last\"/>"
       "<m7 u=\"[TotalPages#] [CopyName#] 1\"/><m8 u=\"'1' &#34;1&#34;\"/></b1>"
       "<b1 t=\"48\" h=\"63\"><m1 u=\"No. 2 of b&#13;&#10;c costs 0.00 (0)\"/><m2 u=\"\"/>"
       "<m3 u=\"b&#13;&#10;c [kept] 2\"/><m4 u=\"[Data.&#34;G&#34;]\"/>"
       "<m5 u=\"2 and [Data.&#34;G&#34;\"/>"
       "<m6 h=\"63\" u=\"first&#13;&#10;b&#13;&#10;c:2&#13;&#10;last\"/>"
       "<m7 u=\"[TotalPages#] [CopyName#] 1\"/><m8 u=\"'2' &#34;2&#34;\"/></b1>"
       "<b1 t=\"111\" h=\"48\"><m1 u=\"No. 3 of  costs 0.00 (0)\"/><m2 u=\"\"/><m3 u=\" [kept] 3\"/>"
       "<m4 u=\"[Data.&#34;G&#34;]\"/><m5 u=\"3 and [Data.&#34;G&#34;\"/>"
       "<m6 h=\"48\" u=\"first&#13;&#10;:3&#13;&#10;last\"/><m7 u=\"[TotalPages#] [CopyName#] 1\"/>"
       "<m8 u=\"'3' &#34;3&#34;\"/></b1>"
       "<b1 t=\"159\" h=\"48\"><m1 u=\"No. 4 of d costs -2.25 (-2.25)\"/><m2 u=\"-2.25\"/>"
       "<m3 u=\"d [kept] 4\"/><m4 u=\"[Data.&#34;G&#34;]\"/><m5 u=\"4 and [Data.&#34;G&#34;\"/>"
       "<m6 h=\"48\" u=\"first&#13;&#10;d:4&#13;&#10;last\"/><m7 u=\"[TotalPages#] [CopyName#] 1\"/>"
       "<m8 u=\"'4' &#34;4&#34;\"/></b1></page0></previewpages>"},
      {"expressions",
       [rows](EngineXMLTest& t) {
         TqelMasterData* r = rows(t);
         t.AddMemo(r, "[<Data.\"V\"> * 2 #n%.1f] [IIF(<Data.\"V\"> > 1, 'big', 'small')] [<Line#> + 10]");
         TqelMemoView* marked = t.AddMemo(r, "[<Data.\"V\"> > 0 #bno,yes]");
         marked->GetHighlight()->SetCondition("<Data.\"V\"> > 1");
         marked->GetHighlight()->SetColor(clYellow);
         marked->GetFrame()->SetTyp(TqelFrameTypes{ftLeft, ftBottom});
         marked->GetFont()->SetSize(14);
         marked->SetParentFont(false);
         ASSERT_TRUE(t.report->PrepareScript()) << t.report->GetErrors()->GetText();
       },
       "<previewpages><page0><b1 t=\"0\"><m1 u=\"3.0 big 11\"/><m2 Highlight.Active=\"1\" u=\"yes\"/>"
       "</b1><b1 t=\"20\"><m1 u=\"0.0 small 12\"/><m2 u=\"no\"/></b1>"
       "<b1 t=\"40\"><m1 u=\"0.0 small 13\"/><m2 u=\"no\"/></b1><b1 t=\"60\"><m1 u=\"-4.5 small 14\"/>"
       "<m2 u=\"no\"/></b1></page0></previewpages>"},
      {"script",
       [rows](EngineXMLTest& t) {
         TqelMasterData* r = rows(t);
         TqelMemoView* memo = t.AddMemo(r, "[Line]: [Data.\"G\"]");
         memo->SetOnBeforePrint("Changing");
         t.report->GetScriptText()->SetText(
             "procedure Changing(Sender: Variant);\r\n"
             "begin\r\n  if <Line> = 2 then RMemo0.Text := '[Data.\"V\"] (' + 'row [Line])';\r\nend;\r\n"
             "begin\r\nend.");
         ASSERT_TRUE(t.report->PrepareScript()) << t.report->GetErrors()->GetText();
       },
       "<previewpages><page0><b1 t=\"0\"><m1 u=\"1: a\"/></b1><b1 t=\"20\"><m1 u=\"0 (row 2)\"/></b1>"
       "<b1 t=\"40\"><m1 u=\"3: \"/></b1><b1 t=\"60\"><m1 u=\"4: d\"/></b1></page0></previewpages>"},
      {"totals",
       [rows](EngineXMLTest& t) {
         t.report->GetEngineOptions()->SetDoublePass(true);
         auto* header = t.AddBand<TqelGroupHeader>("GH", 0, 10);
         header->SetCondition("Data.\"G\"");
         t.AddMemo(header, "[Data.\"G\"]");
         rows(t);
         t.AddMemo(t.AddBand<TqelGroupFooter>("GF", 200, 10), "[SUM(<Data.\"V\">)] [COUNT()]");
         t.AddMemo(t.AddBand<TqelPageFooter>("PF", 280, 20), "[Page#] / [TotalPages#] [TotalPages]");
         ASSERT_TRUE(t.report->PrepareScript()) << t.report->GetErrors()->GetText();
       },
       "<previewpages><page0><b1 t=\"0\"><m1 u=\"a\"/></b1><b2 t=\"10\"/><b3 t=\"30\"><m2 u=\"1.5 1\"/>"
       "</b3><b1 t=\"40\"><m1 u=\"b&#13;&#10;c\"/></b1><b2 t=\"50\"/><b3 t=\"70\"><m2 u=\"0 1\"/></b3>"
       "<b1 t=\"80\"><m1 u=\"\"/></b1><b2 t=\"90\"/><b3 t=\"110\"><m2 u=\"0 1\"/></b3>"
       "<b1 t=\"120\"><m1 u=\"d\"/></b1><b2 t=\"130\"/><b3 t=\"150\"><m2 u=\"-2.25 1\"/></b3>"
       "<b4 t=\"280.00099999934\"><m3 u=\"1 / [TotalPages#] 1\"/></b4></page0></previewpages>"},
  };
  for (const TCase& c : cases) {
    TearDown();
    SetUp();
    c.Design(*this);
    ASSERT_TRUE(Run()) << c.Name << ": " << report->GetErrors()->GetText();
    EXPECT_EQ(c.Stored, Element("previewpages")) << c.Name;
  }
}

}  // namespace
