// Tab records and their list, the colour groups and the cache of tab outline regions.

#include <gtest/gtest.h>

#include "controls/tabs/QorTabData.h"
#include "platform/rtl/Lists.h"
#include "platform/testing/TestExpect.h"

namespace {

TEST(QorTabData, AssignCopiesWhatATabShowsButNotItsPlace) {
  TQorTabData a;
  a.SetCaption("&Orders");
  a.SetColor(clRed);
  a.SetDisabledIndex(3);
  a.SetEnabled(false);
  a.SetHint("hint");
  a.SetImageIndex(2);
  a.SetVisible(false);
  a.SetTabRect(TRect(1, 2, 3, 4));
  a.SetRow(2);
  TQorTabData b;
  b.Assign(&a);
  EXPECT_EQ(b.GetCaption(), "&Orders");
  EXPECT_EQ(b.GetColor(), clRed);
  EXPECT_EQ(b.GetDisabledIndex(), 3);
  EXPECT_FALSE(b.GetEnabled());
  EXPECT_EQ(b.GetHint(), "hint");
  EXPECT_EQ(b.GetImageIndex(), 2);
  EXPECT_FALSE(b.GetVisible());
  EXPECT_EQ(b.GetTabRect(), TRect(0, 0, 0, 0));
  EXPECT_EQ(b.GetRow(), 0);
}

TEST(QorTabData, ListOwnsCopiesAndReplacesItems) {
  TQorTabDataList list;
  for (const char* caption : {"A", "B"}) {
    auto* tab = new TQorTabData;
    tab->SetCaption(caption);
    list.Add(tab);
  }
  TQorTabDataList copy;
  copy.Add(new TQorTabData);
  copy.Assign(&list);
  ASSERT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.GetItem(1)->GetCaption(), "B");
  EXPECT_NE(copy.GetItem(1), list.GetItem(1));
  auto* replacement = new TQorTabData;
  replacement->SetCaption("C");
  copy.SetItem(0, replacement);  // the replaced tab is freed (the sanitizer watches)
  EXPECT_EQ(copy.GetItem(0)->GetCaption(), "C");
  EXPECT_THROW(copy.GetItem(2), EListError);
  EXPECT_THROW(copy.SetItem(-1, nullptr), EListError);
  copy.Clear();
  EXPECT_EQ(copy.GetCount(), 0);
}

TEST(QorTabColorGroups, DefaultsAndCopies) {
  TQorTabColors tabs(nullptr);
  EXPECT_EQ(tabs.GetHighlightBar(), clHighlight);
  EXPECT_EQ(tabs.GetShadow(), clBtnFace);
  EXPECT_EQ(tabs.GetUnselected(), clWindow);
  TQorTextColors text(nullptr);
  EXPECT_EQ(text.GetDisabledHighlight(), clBtnHighlight);
  EXPECT_EQ(text.GetDisabledShadow(), clBtnShadow);
  EXPECT_EQ(text.GetSelected(), clBtnText);
  EXPECT_EQ(text.GetUnselected(), clBtnText);
  TQorTabColors other(nullptr);
  other.SetShadow(clRed);
  tabs.Assign(&other);
  EXPECT_EQ(tabs.GetShadow(), clRed);
}

// A region the cache must own: counts how many are still alive through GetRgnBox.
HRGN Region(int n) { return CreateRectRgn(0, 0, n, n); }
bool Alive(HRGN r) {
  RECT box;
  return GetRgnBox(r, &box) != 0;
}

TEST(QorTabRegionCache, KeepsTheMostRecentAndDeletesWhatItDrops) {
  TQorTabRegionCache cache;
  EXPECT_EQ(cache.GetCapacity(), 1);
  HRGN first = Region(1), second = Region(2);
  cache.Add(TRect(0, 0, 10, 10), first);
  cache.Add(TRect(10, 0, 20, 10), second);
  EXPECT_EQ(cache.GetCount(), 1);
  EXPECT_EQ(cache.Find(TRect(0, 0, 10, 10)), nullptr);
  EXPECT_FALSE(Alive(first)) << "the evicted region is deleted";
  EXPECT_EQ(cache.Find(TRect(10, 0, 20, 10)), second);
  EXPECT_EQ(cache.Find(TRect(10, 0, 20, 11)), nullptr) << "all four coordinates must match";
  HRGN again = Region(3);
  cache.Add(TRect(10, 0, 20, 10), again);
  EXPECT_EQ(cache.GetCount(), 1);
  EXPECT_EQ(cache.Find(TRect(10, 0, 20, 10)), second) << "the cached region stays";
  EXPECT_FALSE(Alive(again)) << "the second copy is not kept, so it is deleted";
  cache.Clear();
  EXPECT_FALSE(Alive(second));
}

TEST(QorTabRegionCache, CapacityMinusOneKeepsAllAndLoweringItTrims) {
  TQorTabRegionCache cache;
  cache.SetCapacity(-1);
  std::vector<HRGN> regions;
  for (int i = 0; i < 5; ++i) {
    regions.push_back(Region(i + 1));
    cache.Add(TRect(i * 10, 0, i * 10 + 10, 10), regions.back());
  }
  EXPECT_EQ(cache.GetCount(), 5);
  cache.Add(TRect(0, 0, 10, 10), nullptr);  // the oldest moves to the front
  cache.SetCapacity(2);
  EXPECT_EQ(cache.GetCount(), 2);
  EXPECT_EQ(cache.Find(TRect(0, 0, 10, 10)), regions[0]);
  EXPECT_EQ(cache.Find(TRect(40, 0, 50, 10)), regions[4]);
  for (int i : {1, 2, 3}) EXPECT_FALSE(Alive(regions[size_t(i)])) << i;
  for (Integer bad : {0, -2, -100})
    EXPECT_RAISES(cache.SetCapacity(bad), EInvalidOperation, "Capacity must be -1 (to cache all regions) or > 0")
        << bad;
  EXPECT_EQ(cache.GetCapacity(), 2);
  EXPECT_EQ(cache.GetCount(), 2) << "a refused capacity changes nothing";
}

TEST(QorTabRects, EmptyNormalizedAndPointInside) {
  EXPECT_TRUE(IsEmptyTabRect(TRect(0, 0, 0, 0)));
  EXPECT_FALSE(IsEmptyTabRect(TRect(0, 0, 0, 1)));
  EXPECT_EQ(NormalizeTabRect(TRect(10, 8, 2, 4)), TRect(2, 4, 10, 8));
  EXPECT_TRUE(PointInTabRect(TRect(10, 8, 2, 4), TPoint(2, 4)));
  EXPECT_FALSE(PointInTabRect(TRect(10, 8, 2, 4), TPoint(10, 5)));
  EXPECT_FALSE(PointInTabRect(TRect(2, 4, 10, 8), TPoint(5, 8)));
}

}  // namespace
