// The engine over the real prepared pages: what a small design leaves in the "preparedreport"
// document, element by element.

#include "EngineTestSupport.h"
#include "PreviewPagesTestSupport.h"

namespace {

class EngineXMLTest : public TEngineTest {
protected:
  void InstallFactories() override {
    SetReportEngineFactories([](TqelReport* r) { return new TqelEngine(r); },
                             [](TqelReport* r) { return new TqelPreviewPages(r); });
  }
  TqelPreviewPages* Prepared() const { return static_cast<TqelPreviewPages*>(report->GetPreviewPages()); }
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

}  // namespace
