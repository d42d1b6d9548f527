// The preview control and its page area, driven as a person does: pages painted with the current
// one framed, dragged, the mouse handed to the objects on the pages, keys, the wheel, the zoom and
// its modes, the text search with F3, the outline and the thumbnails, and the locks.
#include <gtest/gtest.h>

#include <cmath>

#include "PreviewTestSupport.h"
#include "platform/classes/TypInfo.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "platform/vcl/ComCtrls.h"
#include "report/qelWindows.h"

namespace {

class qelPreviewTest : public TPreviewTest {
protected:
  // The find dialog offers the text accepted last for the rest of the program: a test that
  // accepted one takes it back, so that the next find dialog of the run opens empty as a new
  // program's does.
  void TearDown() override {
    if (searched_) {
      AnswerFind("");
      std::unique_ptr<TqelSearchDialog>(New<TqelSearchDialog>(Application))->ShowModal();
      EXPECT_TRUE(script_.GetFailures().empty());
    }
    TPreviewTest::TearDown();
  }
  // Answers the find dialog with Text (and its options) and OK.
  void Search(const String& Text, bool FromTop = true, bool CaseSensitive = false) {
    AnswerFind(Text, FromTop, CaseSensitive);
    searched_ = true;
    Preview->Find();
    EXPECT_TRUE(script_.GetFailures().empty());
  }
  void AnswerFind(const String& Text, bool FromTop = true, bool CaseSensitive = false) {
    script_.Answer([Text, FromTop, CaseSensitive](HWND dialog) {
      auto* form = dynamic_cast<TqelSearchDialog*>(TWinControl::FindControl(dialog));
      ASSERT_NE(form, nullptr);
      form->TextE->SetText(Text);
      form->TopCB->SetChecked(FromTop);
      form->CaseCB->SetChecked(CaseSensitive);
      InjectClickOn(form->OkB->GetHandle());
    });
  }
  void Key(int Vk, UINT Modifiers = 0) {
    Preview->SetFocus();
    PressKey(Vk, Modifiers);
  }
  uint32_t AreaPixel(Integer X, Integer Y) { return WindowPixel(Area()->GetHandle(), X, Y); }

  TDialogScript script_;
  bool searched_ = false;
};

TEST_F(qelPreviewTest, PagesPaintOverTheBackgroundWithTheCurrentOneFramed) {
  ShowPages(3, 200, 300);
  const TRect first = Area()->GetPageList()->GetItems(0)->GetBounds();
  EXPECT_EQ(Preview->GetPageNo(), 1);
  EXPECT_EQ(AreaPixel(first.Left + 50, first.Top + 50), 0xFFFFFFu);
  EXPECT_EQ(AreaPixel(first.Left, first.Top + 50), 0x000000u);      // the page's frame
  EXPECT_EQ(AreaPixel(first.Left - 1, first.Top + 50), 0x204080u);  // the current page's frame
  EXPECT_EQ(AreaPixel(3, first.Top + 50), 0x808080u);               // background
  Preview->Next();
  PumpMessages();
  EXPECT_EQ(AreaPixel(first.Left - 1, first.Top + 50), 0x808080u);
}

TEST_F(qelPreviewTest, LockedPreviewPaintsOnlyBackgroundAndIgnoresTheMouse) {
  ShowPages(1, 200, 300);
  const TRect page = Area()->GetPageList()->GetItems(0)->GetBounds();
  Preview->Lock();
  Pages->Over.clear();
  Area()->Repaint();
  EXPECT_EQ(AreaPixel(page.Left + 50, page.Top + 50), 0x808080u);
  MoveMouse(Area()->GetHandle(), page.Left + 20, page.Top + 20);
  EXPECT_TRUE(Pages->Over.empty());
  Preview->Unlock();
  EXPECT_FALSE(Preview->IsLocked());
  EXPECT_EQ(AreaPixel(page.Left + 50, page.Top + 50), 0xFFFFFFu);
}

// Small pages (labels at a low zoom) put more pages on the screen than the pages examined around
// the first visible one: every page in view is painted all the same, at the top and further down.
TEST_F(qelPreviewTest, EveryPageInViewIsPaintedHoweverManyThereAre) {
  ShowPages(300, 40, 40);
  const TqelPageList* list = Area()->GetPageList();
  for (Integer position : {0, 500}) {
    Area()->SetVertPosition(position);
    Area()->Repaint();
    Integer inView = 0;
    for (Integer i = 0; i < list->GetCount(); ++i) {
      const TRect page = list->GetItems(i)->GetBounds();
      const Integer x = page.Left + 20 - Area()->GetOffset().X, y = page.Top + 20 - Area()->GetOffset().Y;
      if (y < 0 || y >= Area()->GetClientHeight() || x >= Area()->GetClientWidth()) continue;
      ++inView;
      EXPECT_EQ(AreaPixel(x, y), 0xFFFFFFu) << "page " << i + 1 << " at " << position;
    }
    EXPECT_GT(inView, 90) << position;
  }
}

TEST_F(qelPreviewTest, AClickOnAnyPageOfALongRowReachesThatPage) {
  ShowPages(60, 15, 15);
  const TqelPageList* list = Area()->GetPageList();
  // The first page of the second row, which is more than 21 pages long.
  Integer second = 0;
  while (list->GetItems(second)->GetOffsetY() == list->GetItems(0)->GetOffsetY()) ++second;
  ASSERT_GT(second, 21);
  const TRect page = list->GetItems(second)->GetBounds();
  Click(Area()->GetHandle(), page.Left + 5 - Area()->GetOffset().X, page.Top + 5 - Area()->GetOffset().Y);
  EXPECT_EQ(Preview->GetPageNo(), second + 1);
  ASSERT_FALSE(Pages->Over.empty());
  EXPECT_EQ(Pages->Over.back(), IntToStr(second) + " 5 5 click");
}

TEST_F(qelPreviewTest, EmptyPreviewHasPageZero) {
  ShowPages(0);
  EXPECT_EQ(Preview->GetPageNo(), 0);
  Preview->Next();
  EXPECT_EQ(Preview->GetPageNo(), 0);
  EXPECT_EQ(AreaPixel(100, 100), 0x808080u);
}

TEST_F(qelPreviewTest, APreviewWhoseReportWentShowsNoPages) {
  Pages->GetViewerOutline()->Entries = {{"Orders", 0, 0, {}}, {"Totals", 1, 100, {}}};
  ShowPages(2, 200, 300);
  Preview->SetOutlineVisible(true);
  PumpMessages();
  // The application frees the report; its preview control stays on the form, with its outline.
  delete Report;
  Report = nullptr;
  PumpMessages();
  TTreeView* tree = Preview->GetOutlineTree();
  const TRect r = tree->GetItems()->GetFirstNode()->GetNextSibling()->DisplayRect(true);
  Click(tree->GetHandle(), r.Left + 3, r.Top + 3);
  MoveMouse(Area()->GetHandle(), 100, 100);
  Area()->Repaint();
  EXPECT_EQ(AreaPixel(100, 100), 0x808080u);
  EXPECT_EQ(Preview->GetPageCount(), 0);
}

TEST_F(qelPreviewTest, MouseOverAndClickReachTheObjectsOfThePage) {
  ShowPages(2, 200, 300);
  const TRect page = Area()->GetPageList()->GetItems(1)->GetBounds();
  Pages->OverCursor = crHandPoint;
  MoveMouse(Area()->GetHandle(), page.Left + 20, page.Top + 30);
  ASSERT_FALSE(Pages->Over.empty());
  EXPECT_EQ(Pages->Over.back(), "1 20 30 move");
  EXPECT_EQ(Area()->GetCursor(), crHandPoint);
  Pages->Over.clear();
  Click(Area()->GetHandle(), page.Left + 20, page.Top + 30);
  EXPECT_EQ(Pages->Over.back(), "1 20 30 click");
  EXPECT_EQ(Preview->GetPageNo(), 2);
  // The right button selects the page but clicks nothing.
  Pages->Over.clear();
  Click(Area()->GetHandle(), page.Left + 20, page.Top + 30, TTestButton::Right);
  for (const String& call : Pages->Over) EXPECT_NE(call, "1 20 30 click");
}

TEST_F(qelPreviewTest, DraggingMovesThePagesWithinTheRange) {
  ShowPages(5);
  Area()->SetVertPosition(500);
  const Integer horz = Area()->GetHorzPosition();
  Drag(Area()->GetHandle(), {200, 300}, {200, 200});
  EXPECT_EQ(Area()->GetVertPosition(), 600);
  Drag(Area()->GetHandle(), {200, 100}, {200, 2000});
  EXPECT_EQ(Area()->GetVertPosition(), 0);
  EXPECT_EQ(Area()->GetHorzPosition(), horz);
}

// The release ends the drag even when the click handler raises or the preview was locked while
// the button was held: moving the mouse afterwards, no button down, leaves the pages where they are.
TEST_F(qelPreviewTest, TheReleaseEndsTheDragWhateverHappensAtIt) {
  std::vector<String> reported;
  Application->SetOnException(
      TExceptionEvent::FromFunction([&reported](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  struct TCase {
    const char* Name;
    bool ClickRaises, LockedAtRelease;
  };
  for (const TCase& c : {TCase{"click handler raises", true, false}, TCase{"locked at the release", false, true}}) {
    ShowPages(5);
    Area()->SetVertPosition(500);
    reported.clear();
    Preview->SetOnClick(c.ClickRaises ? TNotifyEvent::FromFunction([](TObject*) { throw Exception("click failed"); })
                                      : TNotifyEvent());
    const HWND area = Area()->GetHandle();
    MouseDown(area, 200, 300);
    if (c.LockedAtRelease) Preview->Lock();
    MouseUp(area, 200, 300);
    if (c.LockedAtRelease) Preview->Unlock();
    const Integer released = Area()->GetVertPosition();
    MoveMouse(area, 200, 200);
    EXPECT_EQ(Area()->GetVertPosition(), released) << c.Name;
    EXPECT_EQ(reported.size(), c.ClickRaises ? 1u : 0u) << c.Name;
  }
  Preview->SetOnClick(TNotifyEvent());
  Application->SetOnException(TExceptionEvent());
}

TEST_F(qelPreviewTest, ThumbnailsNeverDragButAClickSelectsThePage) {
  ShowPages(4, 794, 1123);
  Preview->SetThumbnailVisible(true);
  PumpMessages();
  TqelPreviewWorkspace* strip = Preview->GetThumbnailWorkspace();
  ASSERT_EQ(strip->GetPageList()->GetCount(), 4);
  const TRect third = strip->GetPageList()->GetItems(2)->GetBounds();
  const TCursor cursor = strip->GetCursor();
  Pages->OverCursor = crHandPoint;
  // The page area shown, then narrowed by the strip, under the resting mouse heard it move there.
  Pages->Over.clear();
  Click(strip->GetHandle(), third.Left + 5 - strip->GetOffset().X, third.Top + 5 - strip->GetOffset().Y);
  EXPECT_EQ(Preview->GetPageNo(), 3);
  EXPECT_EQ(strip->GetCursor(), cursor);
  EXPECT_TRUE(Pages->Over.empty());
}

TEST_F(qelPreviewTest, ZoomIsBoundOnBothSides) {
  ShowPages(2);
  struct Case {
    Extended Wanted, Expected;
  };
  const Case cases[] = {{0.1, 0.25}, {1.5, 1.5}, {1000.0, TqelPreview::MaxZoom}, {-3, 0.25}};
  for (const Case& c : cases) {
    Preview->SetZoomMode(zmPageWidth);
    Preview->SetZoom(c.Wanted);
    EXPECT_DOUBLE_EQ(Preview->GetZoom(), c.Expected) << c.Wanted;
    EXPECT_EQ(Preview->GetZoomMode(), zmDefault);
    EXPECT_EQ(Area()->GetPageList()->GetItems(0)->GetWidth(), Integer(std::nearbyint(794 * c.Expected)));
  }
}

TEST_F(qelPreviewTest, WholePageFitsTheAreaHeight) {
  ShowPages(2);
  Preview->SetAlign(alNone);
  Preview->SetBounds(0, 0, 600, 726 + (Preview->GetHeight() - Area()->GetHeight()));
  ASSERT_EQ(Area()->GetHeight(), 726);
  Preview->SetZoomMode(zmWholePage);
  EXPECT_DOUBLE_EQ(Preview->GetZoom(), 700.0 / 1123);
  // In a window too small for any page the zoom stays at its floor.
  Preview->SetBounds(0, 0, 600, 20);
  EXPECT_DOUBLE_EQ(Preview->GetZoom(), TqelPreview::MinZoom);
  EXPECT_GT(Area()->GetPageList()->GetItems(0)->GetHeight(), 0);
}

TEST_F(qelPreviewTest, PageWidthFollowsTheAreaWidth) {
  ShowPages(2);
  Preview->SetZoomMode(zmPageWidth);
  const Extended expected = Extended(Area()->GetWidth() - GetSystemMetrics(SM_CXVSCROLL) - 26) / 794;
  EXPECT_DOUBLE_EQ(Preview->GetZoom(), expected);
}

TEST_F(qelPreviewTest, KeysScrollAndTurnPages) {
  ShowPages(5);
  Key(VK_NEXT);
  EXPECT_EQ(Area()->GetVertPosition(), 300);
  Key(VK_DOWN);
  EXPECT_EQ(Area()->GetVertPosition(), 308);
  Key(VK_PRIOR);
  EXPECT_EQ(Area()->GetVertPosition(), 8);
  Key(VK_END);
  EXPECT_EQ(Preview->GetPageNo(), 5);
  Key(VK_NEXT, MK_CONTROL);
  EXPECT_EQ(Preview->GetPageNo(), 5);
  Key(VK_PRIOR, MK_CONTROL);
  EXPECT_EQ(Preview->GetPageNo(), 4);
  Key(VK_HOME);
  EXPECT_EQ(Preview->GetPageNo(), 1);
  EXPECT_EQ(Area()->GetVertPosition(), 0);
  // Page Down stops at the end of the range.
  for (int i = 0; i < 30; ++i) Key(VK_NEXT);
  EXPECT_EQ(Area()->GetVertPosition(), Area()->GetVertRange() - Area()->GetVertPage());
}

TEST_F(qelPreviewTest, WheelScrollsOrZoomsInTenths) {
  ShowPages(3);
  Preview->MouseWheelScroll(-120, false, false);
  EXPECT_EQ(Area()->GetVertPosition(), 20);
  Preview->MouseWheelScroll(120, false, true);
  EXPECT_DOUBLE_EQ(Preview->GetZoom(), 1.1);
  Preview->SetZoom(0.35);
  Preview->MouseWheelScroll(-120, false, true);
  EXPECT_DOUBLE_EQ(Preview->GetZoom(), 0.3);
  Preview->MouseWheelScroll(-120, false, true);
  EXPECT_DOUBLE_EQ(Preview->GetZoom(), 0.3);
  Preview->MouseWheelScroll(0, false, true);
  EXPECT_DOUBLE_EQ(Preview->GetZoom(), 0.3);
}

TEST_F(qelPreviewTest, ShowPositionWithoutAPageTakesNoMargin) {
  ShowPages(3);
  // Page 2's top, below its 10 mm margin and 100 pixels more.
  Area()->ScrollToPosition(2, 100);
  const Integer top = Area()->GetPageList()->GetItems(1)->GetOffsetY();
  EXPECT_EQ(Area()->GetVertPosition(), top - 10 + Integer(std::lround(10 * 3.77953 + 100)));
  // Past the pages: the default A4 rectangle and no margin at all.
  Area()->ScrollToPosition(7, 100);
  EXPECT_EQ(Area()->GetVertPosition(), 10 - 10 + 100);
}

TEST_F(qelPreviewTest, FindWalksThroughTheTextRecordsWithF3) {
  Report->GetPreviewOptions()->SetButtons(Report->GetPreviewOptions()->GetButtons() << pbFind);
  ShowPages(3);
  Pages->Texts[0] = {{"nothing here", 50, 50}, {"part abcd", 50, 300}, {"second ABC", 50, 500}};
  Pages->Texts[2] = {{"xabcx", 100, 900}};
  // F3 does nothing before the find dialog was shown.
  Key(VK_F3);
  EXPECT_FALSE(PreviewSearch().Found);
  Search("abc");
  ASSERT_TRUE(PreviewSearch().Found);
  EXPECT_EQ(Area()->GetLastFoundPage(), 0);
  const Integer firstRecord = PreviewSearch().LastFoundRecord;
  EXPECT_GT(PreviewSearch().FoundRect.Top, 290);
  Key(VK_F3);
  EXPECT_EQ(Area()->GetLastFoundPage(), 0);
  EXPECT_GT(PreviewSearch().LastFoundRecord, firstRecord);
  EXPECT_GT(PreviewSearch().FoundRect.Top, 490);
  Key(VK_F3);
  EXPECT_EQ(Area()->GetLastFoundPage(), 2);
  // The match was scrolled into view: the preview is on its page.
  EXPECT_EQ(Preview->GetPageNo(), 3);
  Key(VK_F3);
  EXPECT_FALSE(PreviewSearch().Found);
  // A layout update stops F3 until the dialog was shown again.
  Search("abc");
  Preview->SetZoom(0.5);
  Key(VK_F3);
  EXPECT_EQ(Area()->GetLastFoundPage(), 0);
}

// A page whose drawing for the search failed is drawn again by the next search, which finds its
// texts.
TEST_F(qelPreviewTest, ASearchAfterAFailedPageDrawingFindsThePagesText) {
  Report->GetPreviewOptions()->SetButtons(Report->GetPreviewOptions()->GetButtons() << pbFind);
  ShowPages(2);
  Pages->Texts[0] = {{"part abc", 50, 300}};
  Pages->FailDraw = true;
  AnswerFind("abc");
  searched_ = true;
  EXPECT_RAISES(Preview->Find(), Exception, "The page cannot be drawn");
  EXPECT_FALSE(PreviewSearch().Found);
  Pages->FailDraw = false;
  Key(VK_F3);
  ASSERT_TRUE(PreviewSearch().Found);
  EXPECT_EQ(Area()->GetLastFoundPage(), 0);
  EXPECT_GT(PreviewSearch().FoundRect.Top, 290);
}

TEST_F(qelPreviewTest, OtherPagesShowNoMatchOfTheLastSearch) {
  ShowPages(2);
  Pages->Texts[0] = {{"abc", 50, 50}};
  Search("abc");
  ASSERT_TRUE(PreviewSearch().Found);
  // The middle of the match on the screen.
  const auto matchPixel = [this] {
    const TRect page = Area()->GetPageList()->GetItems(0)->GetBounds();
    const TRect& found = PreviewSearch().FoundRect;
    Area()->Repaint();
    return AreaPixel(page.Left + (found.Left + found.Right) / 2 - Area()->GetOffset().X,
                     page.Top + (found.Top + found.Bottom) / 2 - Area()->GetOffset().Y);
  };
  EXPECT_NE(matchPixel(), 0xFFFFFFu);
  // The file's pages hold other texts: nothing is shown inverted where the match was.
  Preview->LoadFromFile("/tmp/other.zp3");
  PumpMessages();
  EXPECT_EQ(matchPixel(), 0xFFFFFFu);
  // Nor on the pages of a new build, which starts by clearing the preview.
  Pages->Texts[0] = {{"abc", 50, 50}};
  Search("abc");
  ASSERT_TRUE(PreviewSearch().Found);
  Preview->Clear();
  Pages->SetPages(2);
  Preview->UpdatePages();
  EXPECT_EQ(matchPixel(), 0xFFFFFFu);
  // Nor on the pages a drill-down click builds again in place.
  Pages->Texts[0] = {{"abc", 50, 50}};
  Search("abc");
  ASSERT_TRUE(PreviewSearch().Found);
  static_cast<TTestEngine*>(Report->GetEngine())->OnRun = [this] { Pages->SetPages(2); };
  Preview->RefreshReport();
  EXPECT_EQ(matchPixel(), 0xFFFFFFu);
}

TEST_F(qelPreviewTest, CaseSensitiveSearchIgnoresOtherCase) {
  ShowPages(1);
  Pages->Texts[0] = {{"ABC", 50, 50}, {"abc", 50, 200}};
  Search("abc", true, true);
  ASSERT_TRUE(PreviewSearch().Found);
  EXPECT_GT(PreviewSearch().FoundRect.Top, 190);
}

// A form description or a script connects the page-change handler by the event's name.
TEST_F(qelPreviewTest, ThePageChangeEventIsPublished) {
  ShowPages(3);
  std::vector<Integer> pages;
  const auto handler =
      TqelPageChangedEvent::FromFunction([&pages](TqelPreview*, Integer PageNo) { pages.push_back(PageNo); });
  ASSERT_NE(GetPropInfo(Preview, "OnPageChanged"), nullptr);
  SetMethodProp(Preview, "OnPageChanged", TMethod::FromEvent(handler));
  Key(VK_END);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.back(), 3);
}

TEST_F(qelPreviewTest, OutlineAndThumbnailsAreNeverShownTogether) {
  Pages->GetViewerOutline()->Entries = {{"Orders", 0, 0, {{"Line 1", 1, 40, {}}}}, {"Totals", 2, 100, {}}};
  ShowPages(3);
  TTreeView* tree = Preview->GetOutlineTree();
  ASSERT_EQ(tree->GetItems()->GetCount(), 3);
  TTreeNode* first = tree->GetItems()->GetFirstNode();
  EXPECT_EQ(first->GetText(), "Orders");
  EXPECT_EQ(first->GetImageIndex(), 1);
  Preview->SetOutlineVisible(true);
  EXPECT_TRUE(Preview->IsOutlineVisible());
  Preview->SetThumbnailVisible(true);
  EXPECT_FALSE(Preview->IsOutlineVisible());
  EXPECT_TRUE(Preview->IsThumbnailVisible());
  Preview->SetOutlineVisible(true);
  EXPECT_FALSE(Preview->IsThumbnailVisible());
}

TEST_F(qelPreviewTest, AClickOnAnOutlineNodeShowsItsPlace) {
  Pages->GetViewerOutline()->Entries = {{"Orders", 0, 0, {}}, {"Totals", 2, 100, {}}};
  ShowPages(3);
  Preview->SetOutlineVisible(true);
  PumpMessages();
  TTreeView* tree = Preview->GetOutlineTree();
  TTreeNode* totals = tree->GetItems()->GetFirstNode()->GetNextSibling();
  const TRect r = totals->DisplayRect(true);
  Click(tree->GetHandle(), r.Left + 3, r.Top + 3);
  const Integer top = Area()->GetPageList()->GetItems(2)->GetOffsetY();
  EXPECT_EQ(Area()->GetVertPosition(), std::min(top - 10 + Integer(std::lround(10 * 3.77953 + 100)),
                                                Area()->GetVertRange() - Area()->GetVertPage()));
  EXPECT_EQ(Preview->GetPageNo(), 3);
}

}  // namespace
