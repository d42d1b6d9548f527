// What small designs leave in the "preparedreport" document, element by element: the placed
// bands with their texts, the outline and the logical page numbers.

#include <functional>

#include "EngineTestSupport.h"
#include "PreviewPagesTestSupport.h"

namespace {

// Rows of the fields G and V that count the reads of V in each pass of a build.
class TCountingRows : public TRowsDataSet {
public:
  TCountingRows(TqelReport* AReport, std::vector<std::vector<Variant>> Rows)
      : TRowsDataSet("Data", {"G", "V"}, std::move(Rows)), report_(AReport) {}
  Variant Value(const String& Index) override {
    if (Index == "V") ++(report_->GetEngine()->IsFinalPass() ? FinalReads : FirstReads);
    return TRowsDataSet::Value(Index);
  }
  Integer FirstReads = 0, FinalReads = 0;

private:
  TqelReport* report_;
};

constexpr Integer kCountedRows = 20;

class EngineXMLTest : public TEngineTest {
protected:
  String Element(const char* Name) const { return Markup(Prepared()->GetDocument()->GetRoot()->ChildByName(Name)); }

  // A design of two passes over kCountedRows counted rows, made afresh: a band "R" holding a
  // text Text, a page footer with the page numbers, and the report script Script.
  struct TCountedDesign {
    TCountingRows* Data;
    TqelMasterData* Rows;
    TqelMemoView* Memo;
  };
  TCountedDesign CountedDesign(const char* Text, const char* Script) {
    TearDown();
    SetUp();
    report->GetEngineOptions()->SetDoublePass(true);
    std::vector<std::vector<Variant>> values;
    for (Integer i = 0; i < kCountedRows; ++i)
      values.push_back({Variant(String(1, char('a' + i % 3))), Variant(i * 1.25)});
    dataSets.push_back(std::make_unique<TCountingRows>(report.get(), std::move(values)));
    auto* data = static_cast<TCountingRows*>(dataSets.back().get());
    report->GetDataSets()->Add()->SetDataSet(data);
    auto* rows = AddBand<TqelMasterData>("R", 100, 20);
    rows->SetDataSet(data);
    TqelMemoView* memo = AddMemo(rows, Text);
    AddMemo(AddBand<TqelPageFooter>("PF", 280, 20), "[Page#] / [TotalPages]");
    report->GetScriptText()->SetText(Script);
    return {data, rows, memo};
  }
  // Builds the design; with EveryText, a host's hook that does nothing has every text read in
  // both passes.
  void BuildCounted(const char* Name, bool EveryText) {
    if (EveryText) report->SetOnBeforePrint(TqelBeforePrintEvent::FromFunction([](TqelReportComponent*) {}));
    ASSERT_TRUE(report->PrepareScript()) << Name << ": " << report->GetErrors()->GetText();
    ASSERT_TRUE(Run()) << Name << ": " << report->GetErrors()->GetText();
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
  EXPECT_EQ(
      "<logicalpagenumbers><page n=\"1\" t=\"2\"/><page n=\"2\" t=\"2\"/><page n=\"1\" t=\"1\"/>"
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

// In the first of two passes, whose pages are dropped unseen, a text that can change no band's
// height and only reads fields and system variables is left unread; anything that could see or
// change what it reads (its growing, its band's, a script of its own or the host's, an
// expression the script engine runs, the script naming the text) has it read in both passes. Either way the pages are those
// of a build that reads every text in both passes (made so by a host's hook that does nothing).
TEST_F(EngineXMLTest, TheFirstOfTwoPassesReadsOnlyTheTextsThatCanMatter) {
  struct TCase {
    const char* Name;
    const char* Text;
    std::function<void(TqelMasterData*, TqelMemoView*, TqelReport*)> Change;
    bool ReadFirst;
  };
  const auto none = [](TqelMasterData*, TqelMemoView*, TqelReport*) {};
  const char* const kScript =
      "var Calls: Integer;\r\n"
      "function Counted(V: Variant): Variant;\r\nbegin\r\n  Calls := Calls + 1;\r\n  Result := V;\r\nend;\r\n"
      "procedure Noop(Sender: Variant);\r\nbegin\r\nend;\r\n"
      "begin\r\nend.";
  const TCase cases[] = {
      {"fields and system variables", "[Line#]: [Data.\"G\"] [Data.\"V\" #n%2.2f] of [TotalPages]", none, false},
      {"a field shown by the object", "",
       [](TqelMasterData*, TqelMemoView* m, TqelReport*) {
         m->SetDataSet(m->GetReport()->GetDataSets()->Find("Data")->GetDataSet());
         m->SetDataField("V");
       },
       false},
      {"a growing text", "[Data.\"V\"]",
       [](TqelMasterData*, TqelMemoView* m, TqelReport*) { m->SetStretchMode(smActualHeight); }, true},
      {"a stretched band", "[Data.\"V\"]", [](TqelMasterData* b, TqelMemoView*, TqelReport*) { b->SetStretched(true); },
       true},
      {"a band that splits", "[Data.\"V\"]",
       [](TqelMasterData* b, TqelMemoView*, TqelReport*) { b->SetAllowSplit(true); }, true},
      {"an event of the text", "[Data.\"V\"]",
       [](TqelMasterData*, TqelMemoView* m, TqelReport*) { m->SetOnAfterData("Noop"); }, true},
      {"an event of the band", "[Data.\"V\"]",
       [](TqelMasterData* b, TqelMemoView*, TqelReport*) { b->SetOnAfterCalcHeight("Noop"); }, true},
      {"a highlight", "[Data.\"V\"]",
       [](TqelMasterData*, TqelMemoView* m, TqelReport*) { m->GetHighlight()->SetCondition("<Data.\"V\"> > 1"); },
       true},
      {"repeats suppressed", "[Data.\"V\"]",
       [](TqelMasterData*, TqelMemoView* m, TqelReport*) { m->SetSuppressRepeated(true); }, true},
      {"a tag with an expression", "[Data.\"V\"]",
       [](TqelMasterData*, TqelMemoView* m, TqelReport*) { m->SetTagStr("[Line]"); }, true},
      {"an expression", "[<Data.\"V\"> * 2]", none, true},
      {"a script function", "[Counted(<Data.\"V\">)]", none, true},
      {"another object of the band that reads more", "[Data.\"V\"]",
       [](TqelMasterData* b, TqelMemoView*, TqelReport*) {
         auto* other = new TqelMemoView(b);
         other->SetName("Other");
         other->SetBounds(100, 0, 100, 20);
         other->GetMemo()->SetText(u"[<Line> + 1]");
       },
       true},
      {"a text the script names", "[Data.\"V\"]",
       [](TqelMasterData*, TqelMemoView*, TqelReport* r) {
         r->GetScriptText()->SetText(
             "procedure Peek(Sender: Variant);\r\nbegin\r\n  RMemo0.Text := 'seen';\r\nend;\r\n" +
             r->GetScriptText()->GetText());
       },
       true},
      {"a host's hook", "[Data.\"V\"]",
       [](TqelMasterData*, TqelMemoView*, TqelReport* r) {
         r->SetOnAfterPrint(TqelBeforePrintEvent::FromFunction([](TqelReportComponent*) {}));
       },
       true},
  };
  TCountingRows* data = nullptr;
  auto build = [&](const TCase& c, bool everyText) {
    const TCountedDesign design = CountedDesign(c.Text, kScript);
    data = design.Data;
    c.Change(design.Rows, design.Memo, report.get());
    BuildCounted(c.Name, everyText);
  };
  for (const TCase& c : cases) {
    build(c, true);
    const String everyTextRead = Element("previewpages");
    const Integer firstReads = data->FirstReads, finalReads = data->FinalReads;
    EXPECT_GE(firstReads, kCountedRows) << c.Name;
    build(c, false);
    EXPECT_EQ(everyTextRead, Element("previewpages")) << c.Name;
    EXPECT_EQ(c.ReadFirst ? firstReads : 0, data->FirstReads) << c.Name;
    EXPECT_EQ(finalReads, data->FinalReads) << c.Name;
    EXPECT_EQ(2, Prepared()->Count()) << c.Name;
  }
}

// The first pass keeps, for a band, that its texts need not be read, and asks again after any
// change it depends on: here each kind of change is made by the host as the dataset reaches a row
// of the first pass, and the rows from there on are read in that pass too. The pages are those of
// a build that reads every text in both passes.
TEST_F(EngineXMLTest, TheFirstPassReadsABandAgainOnceAChangeMakesItsTextsMatter) {
  struct TCase {
    const char* Name;
    std::function<void(TqelMasterData*, TqelMemoView*)> Change;
    // Reads of the field in the first pass, from the row of the change on.
    Integer FirstReads = 8;
  };
  const TCase cases[] = {
      {"the text's lines", [](TqelMasterData*, TqelMemoView* m) { m->GetMemo()->SetText(u"[<Data.\"V\"> * 2]"); }},
      {"a highlight", [](TqelMasterData*, TqelMemoView* m) { m->GetHighlight()->SetCondition("1 = 1"); }},
      {"an event of the text", [](TqelMasterData*, TqelMemoView* m) { m->SetOnAfterData("Noop"); }},
      {"a growing text", [](TqelMasterData*, TqelMemoView* m) { m->SetStretchMode(smActualHeight); }},
      {"a tag with an expression", [](TqelMasterData*, TqelMemoView* m) { m->SetTagStr("[Line]"); }},
      // The row that goes on to the second page is read again there, where repeats start over.
      {"repeats suppressed", [](TqelMasterData*, TqelMemoView* m) { m->SetSuppressRepeated(true); }, 9},
      {"a band that splits", [](TqelMasterData* b, TqelMemoView*) { b->SetAllowSplit(true); }},
      {"an event of the band", [](TqelMasterData* b, TqelMemoView*) { b->SetOnBeforePrint("Noop"); }},
      {"another object that reads more",
       [](TqelMasterData* b, TqelMemoView*) {
         auto* other = new TqelMemoView(b);
         other->SetName("Other");
         other->SetBounds(100, 0, 100, 20);
         other->GetMemo()->SetText(u"[<Data.\"V\"> + 1]");
       },
       16},
  };
  constexpr Integer kChangedAt = 12;  // eight rows from the change on
  TCountingRows* data = nullptr;
  auto build = [&](const TCase& c, bool everyText) {
    const TCountedDesign design =
        CountedDesign("[Data.\"V\"]", "procedure Noop(Sender: Variant);\r\nbegin\r\nend;\r\n\r\nbegin\r\nend.");
    data = design.Data;
    // Made once, as the first pass reaches the row.
    data->SetOnNext(TNotifyEvent::FromFunction([&c, design, r = report.get()](TObject*) {
      if (!r->GetEngine()->IsFinalPass() && design.Data->GetRecNo() == kChangedAt) c.Change(design.Rows, design.Memo);
    }));
    BuildCounted(c.Name, everyText);
  };
  for (const TCase& c : cases) {
    build(c, true);
    const String everyTextRead = Element("previewpages");
    build(c, false);
    EXPECT_EQ(everyTextRead, Element("previewpages")) << c.Name;
    EXPECT_EQ(c.FirstReads, data->FirstReads) << c.Name;
  }
}

}  // namespace
