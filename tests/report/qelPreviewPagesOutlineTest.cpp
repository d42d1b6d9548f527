#include <gtest/gtest.h>

#include "platform/rtl/Format.h"
#include "report/qelUtils.h"
#include "PreviewPagesTestSupport.h"

namespace {

class TPreviewPagesNavigationTest : public TPreviewPagesTest {
protected:
  void SetUp() override {
    TPreviewPagesTest::SetUp();
    pages->RegisterSourcePage(page);
    outline = pages->GetOutlineItems();
    outline->LevelRoot();
  }
  // "text page top" of every item under Item, depth first.
  static String Places(TqelXMLItem* Item) {
    String text;
    for (Integer i = 0; i < Item->GetChildCount(); ++i) {
      TqelXMLItem* child = Item->ChildAt(i);
      text += child->GetAttr("text") + " " + child->GetAttr("page") + " " + child->GetAttr("top") + ";";
      text += Places(child);
    }
    return text;
  }
  TqelOutline* outline = nullptr;
};

// ---- outline ----

TEST_F(TPreviewPagesNavigationTest, OutlineItemsNestUntilTheCallerStepsUp) {
  pages->AppendPage(page);
  outline->AddItem("Group <1>", 10);
  outline->AddItem("Row", 40);
  outline->LevelUp();
  outline->LevelUp();
  outline->LevelUp();  // at the root already: stays there
  pages->AppendPage(page);
  outline->AddItem("Group 2", 5);
  EXPECT_EQ(Places(Element("outline")), "Group <1> 0 10;Row 0 40;Group 2 1 5;");
  EXPECT_EQ(Element("outline")->ChildAt(0)->GetText(), "text=\"Group &#60;1&#62;\" page=\"0\" top=\"10\"");

  outline->LevelRoot();
  EXPECT_EQ(outline->EntryCount(), 2);
  String text;
  Integer pageNo = -5, top = -5;
  outline->GetEntry(1, text, pageNo, top);
  EXPECT_EQ(text, "Group 2");
  EXPECT_EQ(pageNo, 1);
  EXPECT_EQ(top, 5);
  outline->EnterEntry(0);
  EXPECT_EQ(outline->EntryCount(), 1);
  // The item made last, wherever the current item is.
  EXPECT_EQ(outline->LastEntry()->GetAttr("text"), "Group 2");
}

TEST_F(TPreviewPagesNavigationTest, AnEntryWithoutPageOrTopLeavesTheCallersValues) {
  Element("outline")->AddChild()->SetName("item");
  String text = "x";
  Integer pageNo = 7, top = 9;
  outline->GetEntry(0, text, pageNo, top);
  EXPECT_EQ(text, "");
  EXPECT_EQ(pageNo, 7);
  EXPECT_EQ(top, 9);
}

TEST_F(TPreviewPagesNavigationTest, EveryEntryMadeAfterAnItemMovesToTheNextPage) {
  pages->AppendPage(page);
  outline->AddItem("A", 100);
  outline->AddItem("A.1", 110);
  TqelXMLItem* a1 = outline->LastEntry();
  outline->LevelUp();
  outline->AddItem("A.2", 250);
  outline->LevelUp();
  outline->LevelUp();
  outline->AddItem("B", 300);
  outline->AddItem("B.1", 320);
  outline->LevelUp();
  outline->LevelUp();
  outline->AddItem("C", 400);
  outline->LevelUp();
  outline->MoveEntriesAfter(a1, -250);
  // What follows A.1 at its own level, above it and below the items after it.
  EXPECT_EQ(Places(Element("outline")), "A 0 100;A.1 0 110;A.2 1 0;B 1 50;B.1 1 70;C 1 150;");
  outline->MoveEntriesAfter(outline->LastEntry(), 0);
  EXPECT_EQ(Places(Element("outline")), "A 0 100;A.1 0 110;A.2 1 0;B 1 50;B.1 1 70;C 1 150;");
}

TEST_F(TPreviewPagesNavigationTest, AfterNoItemEveryEntryMoves) {
  pages->AppendPage(page);
  TqelXMLItem* none = outline->LastEntry();
  outline->AddItem("A", 200);
  outline->AddItem("A.1", 220);
  outline->MoveEntriesAfter(none, -200);
  EXPECT_EQ(Places(Element("outline")), "A 1 0;A.1 1 20;");
}

TEST_F(TPreviewPagesNavigationTest, BeforeLevelRootTheOutlineHasNoEntries) {
  pages->Clear();
  EXPECT_EQ(outline->EntryCount(), 0);
  EXPECT_EQ(outline->LastEntry(), nullptr);
}

// ---- anchors ----

TEST_F(TPreviewPagesNavigationTest, TheLaterOfTwoAnchorsOfATextWins) {
  pages->AppendPage(page);
  engine->SetCurY(12.5);
  pages->AddAnchor("Total");
  pages->AppendPage(page);
  pages->AppendPage(page);
  engine->SetCurY(13.5);
  pages->AddAnchor("total");
  EXPECT_EQ(pages->GetAnchorPage("TOTAL"), 3);
  EXPECT_EQ(pages->FindAnchor("Total")->GetAttr("top"), "14");
  EXPECT_EQ(pages->GetAnchorPage("never added"), 1);
  EXPECT_EQ(pages->FindAnchor("never added"), nullptr);
  EXPECT_EQ(pages->LastAnchorIndex(), 1);
  EXPECT_EQ(Places(Element("anchors")), "Total 0 12;total 2 14;");
}

TEST_F(TPreviewPagesNavigationTest, AnchorsAfterAnIndexMoveToTheNextPage) {
  pages->AppendPage(page);
  for (double y : {10.0, 200.0, 260.0}) {
    engine->SetCurY(y);
    pages->AddAnchor("a");
  }
  pages->MoveAnchors(0, -170);
  EXPECT_EQ(Places(Element("anchors")), "a 0 10;a 1 30;a 1 90;");
  pages->MoveAnchors(2, 0);
  EXPECT_EQ(Places(Element("anchors")), "a 0 10;a 1 30;a 1 90;");
}

// ---- logical page numbers ----

TEST_F(TPreviewPagesNavigationTest, AGroupOfPagesIsNumberedAndTotalledWhenItCloses) {
  pages->MarkPassStart();
  for (int i = 0; i < 3; ++i) pages->AppendPage(page);
  EXPECT_EQ(pages->LogicalPageNumber(), 3);
  EXPECT_EQ(pages->LogicalPageTotal(), 0);
  pages->CloseLogicalGroup();
  pages->AppendPage(page);
  pages->AppendPage(page);
  pages->CloseLogicalGroup();
  EXPECT_EQ(Markup(Element("logicalpagenumbers")),
            "<logicalpagenumbers><page n=\"1\" t=\"3\"/><page n=\"2\" t=\"3\"/><page n=\"3\" t=\"3\"/>"
            "<page n=\"1\" t=\"2\"/><page n=\"2\" t=\"2\"/></logicalpagenumbers>");
  pages->SetOutputPage(1);
  EXPECT_EQ(pages->LogicalPageNumber(), 2);
  EXPECT_EQ(pages->LogicalPageTotal(), 3);
}

TEST_F(TPreviewPagesNavigationTest, TheLastGroupOfASinglePassIsTotalledWhenTheBuildEnds) {
  engine->SetFinalPass(true);
  pages->MarkPassStart();
  pages->AppendPage(page);
  pages->CloseLogicalGroup();
  pages->AppendPage(page);
  pages->AppendPage(page);
  pages->FinishBuild();
  const String totalled =
      "<logicalpagenumbers><page n=\"1\" t=\"1\"/><page n=\"1\" t=\"2\"/><page n=\"2\" t=\"2\"/>"
      "</logicalpagenumbers>";
  EXPECT_EQ(Markup(Element("logicalpagenumbers")), totalled);
  pages->SetOutputPage(1);
  EXPECT_EQ(pages->LogicalPageTotal(), 2);
  // Closed again with no page counted since, the totals stay.
  pages->SetOutputPage(2);
  pages->CloseLogicalGroup();
  EXPECT_EQ(Markup(Element("logicalpagenumbers")), totalled);
}

TEST_F(TPreviewPagesNavigationTest, TheFinalOfTwoPassesKeepsTheFirstPassesNumbers) {
  report->GetEngineOptions()->SetDoublePass(true);
  engine->SetFinalPass(false);
  pages->MarkPassStart();
  pages->AppendPage(page);
  pages->AppendPage(page);
  engine->SetTotalPages(pages->Count());
  pages->DropPassOutput(true);
  engine->SetFinalPass(true);
  pages->MarkPassStart();
  pages->AppendPage(page);
  // The first page already knows its group's count.
  EXPECT_EQ(pages->LogicalPageNumber(), 1);
  EXPECT_EQ(pages->LogicalPageTotal(), 2);
  pages->AppendPage(page);
  pages->CloseLogicalGroup();
  EXPECT_EQ(Element("logicalpagenumbers")->GetChildCount(), 2);
}

TEST_F(TPreviewPagesNavigationTest, WithoutNumbersPagesCountFromTheNumberingStart) {
  pages->AppendPage(page);
  pages->AppendPage(page);
  pages->AppendPage(page);
  Element("logicalpagenumbers")->RemoveChildren();
  pages->SetNumberingStart(1);
  engine->SetTotalPages(5);
  EXPECT_EQ(pages->LogicalPageNumber(), 2);
  EXPECT_EQ(pages->LogicalPageTotal(), 4);
}

// ---- the picture cache ----

TEST(qelPictureCacheTest, PicturesSaveAsHexItemsAndLoadBackInOrder) {
  TqelPictureCache cache;
  for (const char* bytes : {"\x89PNG", "", "GIF89a"}) cache.AddStream()->Write(bytes, Integer(strlen(bytes)));
  TqelXMLItem item;
  item.AddChild()->SetName("stale");
  cache.SaveToXML(&item);
  EXPECT_EQ(Markup(&item), "<><item stream=\"89504E47\"/><item stream=\"\"/><item stream=\"474946383961\"/></>");

  TqelPictureCache loaded;
  loaded.AddStream();
  loaded.LoadFromXML(&item);
  ASSERT_EQ(loaded.GetCount(), 3);
  EXPECT_EQ(loaded.GetStream(0)->GetSize(), 4);
  EXPECT_EQ(loaded.GetStream(1)->GetSize(), 0);
  EXPECT_EQ(StreamToHex(loaded.GetStream(2)), "474946383961");
}

TEST(qelPictureCacheTest, ADamagedItemKeepsItsPlace) {
  TqelXMLItem item;
  for (const char* text : {"stream=\"0\"", "stream=\"ZZ\"", "stream=\"&#x;\"", "", "stream=\"4142\""}) {
    TqelXMLItem* child = item.AddChild();
    child->SetName("item");
    child->SetText(text);
  }
  TqelPictureCache cache;
  cache.LoadFromXML(&item);
  ASSERT_EQ(cache.GetCount(), 5);
  for (Integer i = 0; i < 4; ++i) EXPECT_EQ(cache.GetStream(i)->GetSize(), 0) << i;
  EXPECT_EQ(StreamToHex(cache.GetStream(4)), "4142");
}

}  // namespace
