#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Format.h"
#include "platform/testing/TempFolder.h"
#include "PreviewPagesTestSupport.h"

namespace {

// ---- the dictionary ----

struct AliasCase {
  std::vector<const char*> Taken;
  const char* Expected;
};

TEST(qelDictionaryTest, NewAliasesStartAboveTheHighestTakenProbe) {
  const AliasCase cases[] = {
      {{}, "m1"},
      {{"m1", "m2", "m3"}, "m4"},
      {{"m5000"}, "m5001"},
      // Probing finds m4 taken and counts on from there, past the gap at m3.
      {{"m1", "m2", "m4"}, "m5"},
      {{"m2"}, "m3"},
      {{"M1"}, "m2"},
      {{"p1", "b1"}, "m1"},
      {{"m10000", "m1"}, "m10001"},
  };
  for (const auto& c : cases) {
    TqelDictionary dictionary;
    for (const char* alias : c.Taken) dictionary.Add(alias, String("Page0.") + alias, nullptr);
    EXPECT_EQ(dictionary.NewAlias("m"), c.Expected) << (c.Taken.empty() ? "" : c.Taken.back());
  }
}

TEST(qelDictionaryTest, AliasesIgnoreCaseAndListSorted) {
  TqelDictionary dictionary;
  String alias;
  dictionary.AddWithNewAlias("m", "Page0.Memo1", alias, nullptr);
  EXPECT_EQ(alias, "m1");
  dictionary.Add("m10", "Page0.Memo10", nullptr);
  dictionary.Add("b2", "Page1.Band", nullptr);
  EXPECT_EQ(dictionary.SourceNameOf("M1"), "Page0.Memo1");
  EXPECT_EQ(dictionary.SourceNameOf("x1"), "");
  EXPECT_EQ(dictionary.ObjectOf("x1"), nullptr);
  EXPECT_EQ(dictionary.GetAliases(), (std::vector<String>{"b2", "m1", "m10"}));
}

// What a lookup found is not kept past an alias added after it.
TEST(qelDictionaryTest, LookupsSeeAliasesAddedAfterThem) {
  TqelDictionary dictionary;
  TqelMemoView first(nullptr), second(nullptr);
  EXPECT_EQ(dictionary.ObjectOf("m1"), nullptr);
  dictionary.Add("M1", "Page0.Memo1", &first);
  EXPECT_EQ(dictionary.ObjectOf("m1"), &first);
  EXPECT_EQ(dictionary.ObjectOf("M1"), &first);
  dictionary.Add("m1", "Page0.Memo2", &second);
  EXPECT_EQ(dictionary.ObjectOf("M1"), &second);
  EXPECT_EQ(dictionary.SourceNameOf("m1"), "Page0.Memo2");
  dictionary.Clear();
  EXPECT_EQ(dictionary.ObjectOf("m1"), nullptr);
  EXPECT_EQ(dictionary.SourceNameOf("M1"), "");
}

// ---- source pages ----

TEST_F(TPreviewPagesTest, RegisteringAPageCopiesWhatPreparedPagesShow) {
  auto* hidden = new TqelMemoView(band);
  hidden->SetName("Hidden1");
  hidden->SetComponentFlags(0);
  new TqelMemoView(hidden);  // inside a skipped object: skipped with it
  memo->SetDataField("零件图号");
  pages->RegisterSourcePage(page);

  ASSERT_EQ(pages->GetSourcePageCount(), 1);
  TqelReportPage* copy = pages->GetSourcePage(0);
  EXPECT_EQ(copy->GetSourceObject(), page);
  EXPECT_EQ(copy->GetName(), "Page1");
  ASSERT_EQ(copy->GetAllObjects().size(), 2u);
  TqelComponent* bandCopy = pages->SourceObjectOf("b1");
  auto* memoCopy = dynamic_cast<TqelMemoView*>(pages->SourceObjectOf("m1"));
  ASSERT_NE(bandCopy, nullptr);
  ASSERT_NE(memoCopy, nullptr);
  EXPECT_EQ(pages->GetDictionary()->SourceNameOf("b1"), "Page0.MasterData1");
  EXPECT_EQ(pages->GetDictionary()->SourceNameOf("m1"), "Page0.Memo1");
  EXPECT_EQ(band->GetSourceObject(), bandCopy);
  EXPECT_EQ(bandCopy->GetSourceObject(), band);
  EXPECT_EQ(memo->GetSourceObject(), memoCopy);
  EXPECT_EQ(memo->GetPreparedAlias(), "m1");
  EXPECT_EQ(memoCopy->GetPreparedAlias(), "m1");
  EXPECT_EQ(memoCopy->GetParent(), bandCopy);
  EXPECT_EQ(memoCopy->GetLeft(), 10);
  EXPECT_EQ(memoCopy->GetDataField(), "");
  EXPECT_EQ(memo->GetDataField(), "零件图号");
  EXPECT_EQ(hidden->GetSourceObject(), nullptr);
}

TEST_F(TPreviewPagesTest, ASecondDesignPageIsSourcePageOne) {
  auto* second = new TqelReportPage(report.get());
  second->SetName("Page2");
  auto* memo2 = new TqelMemoView(new TqelMasterData(second));
  memo2->SetName("Memo2");
  pages->RegisterSourcePage(page);
  pages->RegisterSourcePage(second);
  pages->AppendPage(second);
  pages->AppendPage(page);
  EXPECT_EQ(pages->GetDictionary()->SourceNameOf("m2"), "Page1.Memo2");
  EXPECT_EQ(PagesMarkup(), "<previewpages><page1/><page0/></previewpages>");
}

TEST_F(TPreviewPagesTest, ASingleObjectIsCopiedOntoTheLastSourcePage) {
  pages->RegisterSourcePage(page);
  TqelMemoView loose(nullptr);
  loose.SetName("Loose");
  pages->RegisterSourceObject(&loose);
  TqelComponent* copy = loose.GetSourceObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetParent(), pages->GetSourcePage(0));
  // The source page has a Memo1 already.
  EXPECT_EQ(copy->GetName(), "Memo2");
  EXPECT_EQ(loose.GetPreparedAlias(), "m2");
  EXPECT_EQ(pages->GetDictionary()->SourceNameOf("m2"), "Page0.Memo2");
}

// ---- pages and objects as the document stores them ----

TEST_F(TPreviewPagesTest, ObjectsAreStoredAsDifferencesFromTheirSourceCopies) {
  pages->RegisterSourcePage(page);
  pages->AppendPage(page);
  AppendBand(u"Hello");
  band->SetTop(50);
  memo->SetLeft(12.5);
  AppendBand(u"<&>");
  memo->SetVisible(false);
  AppendBand(u"hidden");
  EXPECT_EQ(PagesMarkup(),
            "<previewpages><page0>"
            "<b1 t=\"20\"><m1 u=\"Hello\"/></b1>"
            "<b1 t=\"50\"><m1 l=\"12.5\" u=\"&#60;&#38;&#62;\"/></b1>"
            "<b1 t=\"50\"/>"
            "</page0></previewpages>");
}

// Its pages are dropped: what the engine asks about them is only which objects stand on the page,
// where and how tall.
TEST_F(TPreviewPagesTest, TheFirstOfTwoPassesStoresOnlyThePlacedObjectsOwnDifferences) {
  engine->SetFinalPass(false);
  pages->RegisterSourcePage(page);
  pages->AppendPage(page);
  memo->SetLeft(30);
  memo->SetColor(clRed);
  AppendBand(u"Hello");
  pages->AppendObject(memo);
  EXPECT_EQ(PagesMarkup(), "<previewpages><page0><b1 t=\"20\"/><m1 l=\"30\"/></page0></previewpages>");
}

TEST_F(TPreviewPagesTest, AnObjectWithoutSourceCopyIsStoredWhole) {
  pages->RegisterSourcePage(page);
  pages->AppendPage(page);
  TqelMemoView loose(nullptr);
  loose.SetBounds(1, 2, 3, 4);
  pages->AppendObject(&loose);
  TqelXMLItem* item = Element("previewpages")->ChildAt(0)->ChildAt(0);
  EXPECT_EQ(item->GetName(), "TqelMemoView");
  EXPECT_EQ(item->GetAttr("Left"), "1");
  EXPECT_EQ(item->GetAttr("Height"), "4");
}

TEST_F(TPreviewPagesTest, TheThirdPageOnIsUnloadable) {
  pages->RegisterSourcePage(page);
  for (int i = 0; i < 4; ++i) pages->AppendPage(page);
  EXPECT_EQ(PagesMarkup(), "<previewpages><page0/><page0/><page0 ld=\"0\"/><page0 ld=\"0\"/></previewpages>");
  EXPECT_EQ(pages->GetOutputPage(), 3);
  EXPECT_EQ(pages->Count(), 4);
}

TEST_F(TPreviewPagesTest, AFinishedPageIsKeptAsItsMarkupAndTakesMoreObjectsLater) {
  pages->RegisterSourcePage(page);
  pages->AppendPage(page);
  AppendBand(u"one");
  const String first = Markup(Element("previewpages")->ChildAt(0));
  pages->AppendPage(page);
  AppendBand(u"two");
  TqelXMLItem* items = Element("previewpages");
  EXPECT_TRUE(items->ChildAt(0)->IsPacked());
  EXPECT_FALSE(items->ChildAt(1)->IsPacked());
  EXPECT_EQ(Markup(items->ChildAt(0)), first);
  // The engine comes back to the first page: its objects follow the packed ones.
  pages->SetOutputPage(0);
  AppendBand(u"again");
  ASSERT_EQ(items->ChildAt(0)->GetChildCount(), 2);
  EXPECT_EQ(items->ChildAt(0)->ChildAt(0)->ChildAt(0)->GetAttr("u"), "one");
  EXPECT_EQ(items->ChildAt(0)->ChildAt(1)->ChildAt(0)->GetAttr("u"), "again");
  pages->FinishBuild();
  EXPECT_TRUE(items->ChildAt(0)->IsPacked());
}

TEST_F(TPreviewPagesTest, AnExistingPageIsReusedUnlessPagesAreAppended) {
  pages->RegisterSourcePage(page);
  pages->AppendPage(page);
  pages->AppendPage(page);
  pages->SetOutputPage(0);
  pages->AppendPage(page);
  EXPECT_EQ(pages->Count(), 2);
  EXPECT_EQ(pages->GetOutputPage(), 1);
  pages->SetOutputPage(0);
  pages->SetPageAddMode(pamAppend);
  pages->AppendPage(page);
  EXPECT_EQ(pages->Count(), 3);
  EXPECT_EQ(pages->GetOutputPage(), 2);
  EXPECT_EQ(pages->GetPageAddMode(), pamReuse);
}

TEST_F(TPreviewPagesTest, CutObjectsArePastedMovedByTheFirstOnesOffset) {
  pages->RegisterSourcePage(page);
  pages->AppendPage(page);
  AppendBand(u"stays");
  TqelXMLItem* output = Element("previewpages")->ChildAt(0);
  for (const char* attrs : {"l=\"10\" t=\"300\"", "t=\"320\"", ""}) {
    TqelXMLItem* item = output->AddChild();
    item->SetName("b1");
    item->SetText(attrs);
  }
  EXPECT_EQ(pages->CutFrom(1), 1);
  EXPECT_EQ(Element("cutted")->GetChildCount(), 3);
  EXPECT_EQ(pages->PasteAt(100, 500), 200);
  EXPECT_EQ(pages->GetDocument()->GetRoot()->IndexOfName("cutted"), -1);
  ASSERT_EQ(output->GetChildCount(), 4);
  EXPECT_EQ(output->ChildAt(1)->GetText(), "l=\"100\" t=\"500\"");
  EXPECT_EQ(output->ChildAt(2)->GetText(), "t=\"520\" l=\"90\"");
  EXPECT_EQ(output->ChildAt(3)->GetText(), "l=\"90\" t=\"200\"");
}

TEST_F(TPreviewPagesTest, DroppingAPassRemovesWhatItAdded) {
  pages->RegisterSourcePage(page);
  pages->AppendPage(page);
  AppendBand(u"kept");
  pages->MarkPassStart();
  AppendBand(u"dropped");
  pages->AppendPage(page);
  AppendBand(u"dropped");
  pages->DropPassOutput(true);
  EXPECT_EQ(PagesMarkup(), "<previewpages><page0><b1 t=\"20\"><m1 u=\"kept\"/></b1></page0></previewpages>");
  EXPECT_EQ(pages->GetOutputPage(), 0);
}

TEST_F(TPreviewPagesTest, DroppingAPassOnEmptyPagesKeepsAnchorsAndPageNumbers) {
  pages->MarkPassStart();
  pages->RegisterSourcePage(page);
  pages->AppendPage(page);
  pages->AddAnchor("first");
  pages->GetOutline()->LevelRoot();
  pages->GetOutline()->AddItem("entry", 0);
  AppendBand(u"first pass");
  pages->DropPassOutput(true);
  EXPECT_EQ(pages->Count(), 0);
  EXPECT_EQ(pages->GetOutputPage(), -1);
  EXPECT_EQ(Element("outline")->GetChildCount(), 0);
  EXPECT_EQ(Element("anchors")->GetChildCount(), 1);
  EXPECT_EQ(Element("logicalpagenumbers")->GetChildCount(), 1);
}

// ---- band queries ----

TEST_F(TPreviewPagesTest, BandQueriesLookAtTheOutputPage) {
  auto* footer = new TqelPageFooter(page);
  footer->SetName("PageFooter1");
  footer->SetBounds(0, 900, 700, 40);
  auto* other = new TqelMasterData(page);
  other->SetName("MasterData2");
  pages->RegisterSourcePage(page);
  pages->AppendPage(page);
  EXPECT_FALSE(pages->HasBandOnPage(band));
  EXPECT_EQ(pages->BottomOfBands(), 0);
  AppendBand(u"row");
  band->SetTop(100);
  band->SetHeight(45);
  AppendBand(u"row");
  pages->AppendObject(footer);
  EXPECT_EQ(pages->ObjectPosition(), 3);
  EXPECT_TRUE(pages->HasBandOnPage(band));
  EXPECT_FALSE(pages->HasBandOnPage(other));
  // Any page footer counts as the page's footer.
  TqelPageFooter anotherFooter(nullptr);
  EXPECT_TRUE(pages->HasBandOnPage(&anotherFooter));
  // The page footer is no band the rows reach.
  EXPECT_EQ(pages->BottomOfBands(), 145);
}

TEST_F(TPreviewPagesTest, AnEndlessPagesCopyTakesTheSizeReached) {
  pages->RegisterSourcePage(page);
  pages->SetSourcePageSize(page, 377.953, 3779.53);
  TqelReportPage* copy = pages->GetSourcePage(0);
  EXPECT_EQ(copy->GetPaperSize(), 256);
  EXPECT_NEAR(copy->GetPaperWidth(), 100, 1e-6);
  EXPECT_NEAR(copy->GetPaperHeight(), 1000, 1e-6);
}

TEST_F(TPreviewPagesTest, FinishingABuildUnlinksTheSourcePagesFromTheDesign) {
  pages->RegisterSourcePage(page);
  pages->FinishBuild();
  EXPECT_EQ(pages->GetSourcePage(0)->GetSourceObject(), nullptr);
  EXPECT_NE(memo->GetSourceObject(), nullptr);
}

// ---- the file cache ----

class TPreviewPagesFileCacheTest : public TPreviewPagesTest {
protected:
  void SetUp() override {
    TPreviewPagesTest::SetUp();
    report->GetEngineOptions()->SetTempDir(Folder.GetDir());
    pages->PrepareBuild();
    pages->RegisterSourcePage(page);
  }
  // Pages of one band whose text is Size bytes long.
  void Build(int Pages, size_t Size) {
    for (int i = 0; i < Pages; ++i) {
      pages->AppendPage(page);
      AppendBand(WideString(Size, u'x'));
    }
  }
  std::vector<bool> Loaded() {
    std::vector<bool> loaded;
    TqelXMLItem* items = Element("previewpages");
    for (Integer i = 0; i < items->GetChildCount(); ++i) loaded.push_back(items->ChildAt(i)->IsLoaded());
    return loaded;
  }
  TTempFolder Folder;
};

TEST_F(TPreviewPagesFileCacheTest, PagesFromTheThirdOnAreParkedPastMaxMemSize) {
  report->GetEngineOptions()->SetUseFileCache(true);
  report->GetEngineOptions()->SetMaxMemSize(1);
  Build(4, 300000);
  EXPECT_EQ(Loaded(), std::vector<bool>(4, true));
  EXPECT_TRUE(pages->GetDocument()->GetTempFile().empty());
  // The estimate passed 1,048,576 bytes when the fifth page started: the pages before the one
  // just finished are parked, the first two excepted.
  Build(1, 10);
  EXPECT_EQ(Loaded(), (std::vector<bool>{true, true, false, true, true}));
  EXPECT_FALSE(pages->GetDocument()->GetTempFile().empty());
  EXPECT_LT(pages->GetPendingSize(), 1000);
  // The next parking stops at the first page parked before.
  Build(5, 300000);
  EXPECT_EQ(Loaded(), (std::vector<bool>{true, true, false, false, false, false, false, false, true, true}));
}

TEST_F(TPreviewPagesFileCacheTest, WithoutTheFileCacheNothingIsParked) {
  report->GetEngineOptions()->SetMaxMemSize(1);
  Build(6, 300000);
  EXPECT_EQ(Loaded(), std::vector<bool>(6, true));
  EXPECT_TRUE(pages->GetDocument()->GetTempFile().empty());
}

TEST_F(TPreviewPagesFileCacheTest, AMaxMemSizeOfGigabytesDoesNotOverflow) {
  report->GetEngineOptions()->SetUseFileCache(true);
  for (Integer size : {2048, 4096}) {
    report->GetEngineOptions()->SetMaxMemSize(size);
    Build(4, 1000);
    EXPECT_TRUE(pages->GetDocument()->GetTempFile().empty()) << size;
  }
}

}  // namespace
