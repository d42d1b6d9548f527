// The page list of the preview's page area: rows of pages centred 10 pixels apart, the page at a
// point by binary search, the A4 rectangle that stands for a page that is not there.
#include <gtest/gtest.h>

#include "report/qelPreview.h"

namespace {

// Pages of the sizes given, flowed in ClientWidth.
TqelPageList& Flowed(TqelPageList& List, const std::vector<TPoint>& Sizes, Integer ClientWidth) {
  for (const TPoint& size : Sizes) List.AddPage(size.X, size.Y, 1.0);
  List.CalcBounds(ClientWidth);
  return List;
}

TEST(qelPreviewPageListTest, RowsAreCentredTenPixelsApart) {
  struct Case {
    std::vector<TPoint> Sizes;
    Integer ClientWidth;
    std::vector<TPoint> Offsets;
    Integer MaxWidth;
  };
  const Case cases[] = {
      // (1700 - 1608 + 10) div 2 + 10 = 61.
      {{{794, 1123}, {794, 1123}}, 1700, {{61, 10}, {865, 10}}, 1608},
      // A page wider than the client opens its own row at 10; the next starts a new row.
      {{{2000, 100}, {100, 50}}, 500, {{10, 10}, {210, 120}}, 2010},
      // A row's height is its tallest page's.
      {{{100, 300}, {100, 200}, {100, 50}}, 250, {{30, 10}, {140, 10}, {85, 320}}, 220},
      // A negative shift becomes 0 (then the gap): the page wider than the client by 15.
      {{{515, 100}}, 500, {{10, 10}}, 525},
  };
  for (const Case& c : cases) {
    TqelPageList list;
    Flowed(list, c.Sizes, c.ClientWidth);
    for (size_t i = 0; i < c.Offsets.size(); ++i) {
      EXPECT_EQ(list.GetItems(Integer(i))->GetOffsetX(), c.Offsets[i].X) << c.ClientWidth << " page " << i;
      EXPECT_EQ(list.GetItems(Integer(i))->GetOffsetY(), c.Offsets[i].Y) << c.ClientWidth << " page " << i;
    }
    EXPECT_EQ(list.GetMaxWidth(), c.MaxWidth);
  }
}

TEST(qelPreviewPageListTest, SizesFollowTheZoomRounded) {
  TqelPageList list;
  list.AddPage(794, 1123, 0.5);
  list.AddPage(794, 1123, 10.0);
  EXPECT_EQ(list.GetItems(0)->GetWidth(), 397);
  EXPECT_EQ(list.GetItems(0)->GetHeight(), 562);  // 561.5 to even
  // Beyond what 16 bits hold.
  EXPECT_EQ(list.GetItems(1)->GetHeight(), 11230);
  list.AddPage(794, 100000, 1.0);
  EXPECT_EQ(list.GetItems(2)->GetHeight(), 100000);
}

TEST(qelPreviewPageListTest, FindPageByBinarySearch) {
  TqelPageList list;
  // Three rows of one page each: tops 10, 120, 230, heights 100.
  Flowed(list, {{300, 100}, {300, 100}, {300, 100}}, 400);
  struct Case {
    Integer Y, X, Expected;
  };
  const Case cases[] = {
      {120, 0, 1},    // exactly at a page's top
      {100, 0, 1},    // a fifth of the next page's height above its top
      {99, 0, 0},     // one pixel more above it
      {5, 0, 0},      // above the first page by less than a fifth of its height
      {115, 60, 0},   // in the gap between two pages, with an X: the binary search's page
      {150, 60, 1},   // inside page 1
      {10000, 0, 2},  // below everything: the last
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.FindPage(c.Y, c.X), c.Expected) << c.Y << "," << c.X;
  }
  EXPECT_EQ(list.FindPage(-100, 5), -1);
  TqelPageList empty;
  EXPECT_EQ(empty.FindPage(0, 0), -1);
}

TEST(qelPreviewPageListTest, FindPageInARowOfThree) {
  TqelPageList list;
  Flowed(list, {{100, 100}, {100, 100}, {100, 100}}, 400);
  // Without X the last page of the row; with X the page under the point.
  EXPECT_EQ(list.FindPage(50, 0), 2);
  const TqelPageItem* middle = list.GetItems(1);
  EXPECT_EQ(list.FindPage(50, middle->GetOffsetX() + 5), 1);
}

// A row of small pages may hold more pages than are tested around the binary search's one (the
// last of the row): a point on any page of the row still finds that page.
TEST(qelPreviewPageListTest, FindPageInALongRow) {
  TqelPageList list;
  Flowed(list, std::vector<TPoint>(30, TPoint(15, 15)), 900);
  ASSERT_EQ(list.GetItems(0)->GetOffsetY(), list.GetItems(29)->GetOffsetY());
  for (Integer page : {0, 8, 9, 29}) {
    const TqelPageItem* item = list.GetItems(page);
    EXPECT_EQ(list.FindPage(item->GetOffsetY() + 5, item->GetOffsetX() + 5), page);
  }
}

TEST(qelPreviewPageListTest, BoundsOutsideTheListAreAnA4Page) {
  TqelPageList list;
  Flowed(list, {{300, 100}}, 400);
  EXPECT_EQ(list.GetPageBounds(0, 400, 1.0), TRect(60, 10, 360, 110));
  struct Case {
    Integer ClientWidth;
    Extended Zoom;
    TRect Expected;
  };
  const Case cases[] = {
      {1000, 1.0, TRect(103, 10, 897, 1133)},
      {500, 1.0, TRect(10, 10, 804, 1133)},
      {500, 0.5, TRect(52, 5, 449, 567)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.GetPageBounds(-1, c.ClientWidth, c.Zoom), c.Expected) << c.ClientWidth << " " << c.Zoom;
    EXPECT_EQ(list.GetPageBounds(5, c.ClientWidth, c.Zoom), c.Expected);
  }
}

TEST(qelPreviewPageListTest, MaxBoundsReachTheLastPage) {
  TqelPageList list;
  EXPECT_EQ(list.GetMaxBounds(), TPoint(0, 0));
  Flowed(list, {{300, 100}, {300, 200}}, 400);
  EXPECT_EQ(list.GetMaxBounds(), TPoint(310, 120 + 200));
}

}  // namespace
