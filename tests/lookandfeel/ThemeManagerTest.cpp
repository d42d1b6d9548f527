#include "lookandfeel/zqThemeManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/testing/TestFixtures.h"
#include "platform/vcl/Forms.h"

namespace {

class ThemeManagerTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    EnableTheming(TRUE);
    NotifyThemeChanged();
  }
  void TearDown() override {
    EnableTheming(TRUE);
    THeadlessTest::TearDown();
  }
};

TEST_F(ThemeManagerTest, TypesOpenOnceAndStayCached) {
  HTHEME listView = OpenThemeByType(totListView);
  ASSERT_NE(listView, nullptr);
  EXPECT_EQ(OpenThemeByType(totListView), listView);
  EXPECT_EQ(OpenThemeByType(totListView, u"listview"), listView) << "letter case does not matter";
  HTHEME reopened = OpenThemeByType(totListView, u"Header");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(OpenThemeByType(totListView), reopened) << "the new list is kept";
  EXPECT_EQ(CloseThemeByType(totListView), S_OK);
  EXPECT_EQ(CloseThemeByType(totListView), 0) << "not open";
  EXPECT_EQ(OpenThemeByType(-1), nullptr);
  EXPECT_EQ(OpenThemeByType(ThemeTypeCount), nullptr);
}

void DestroyTopLevelWindows() {
  std::vector<HWND> tops;
  EnumWindows(
      [](HWND h, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tops));
  for (HWND h : tops) DestroyWindow(h);
}

TEST_F(ThemeManagerTest, AChangeMissedWhileTheReceiverWasGoneIsNoticed) {
  ASSERT_TRUE(AreThemesAvailable());
  ASSERT_NE(OpenThemeByType(totButton), nullptr) << "a handle cached before";
  DestroyTopLevelWindows();
  EnableTheming(FALSE);  // nobody hears it
  EXPECT_FALSE(AreThemesAvailable()) << "read again with the new receiver";
  EnableTheming(TRUE);
  EXPECT_TRUE(AreThemesAvailable()) << "and the new receiver hears the next change";
  EXPECT_NE(OpenThemeByType(totButton), nullptr);
}

TEST_F(ThemeManagerTest, AvailabilityFollowsTheSwitch) {
  EXPECT_TRUE(AreThemesAvailable());
  EXPECT_TRUE(AreThemesAvailable((1u << totButton) | (1u << totScrollBar)));
  EXPECT_TRUE(IsThemeTypeAvailable(totHeader));
  EnableTheming(FALSE);
  EXPECT_FALSE(AreThemesAvailable());
  EXPECT_FALSE(IsThemeTypeAvailable(totHeader));
  EXPECT_EQ(OpenThemeByType(totButton), nullptr);
  EXPECT_EQ(CloseThemeByType(totButton), 1);
}

TEST_F(ThemeManagerTest, AClassTheEngineDoesNotDrawFailsTheSet) {
  EXPECT_NE(OpenThemeByType(totButton), nullptr);
  EXPECT_EQ(OpenThemeByType(totClock, u"NoSuchClass"), nullptr);
  EXPECT_EQ(OpenThemeByType(totClock), nullptr) << "the default class is not drawn either";
  EXPECT_FALSE(AreThemesAvailable((1u << totButton) | (1u << totClock)));
}

TEST_F(ThemeManagerTest, AThemeChangeReopensWithTheStoredList) {
  HTHEME before = OpenThemeByType(totEdit, u"Header");
  ASSERT_NE(before, nullptr);
  EnableTheming(FALSE);
  EnableTheming(TRUE);
  HTHEME after = OpenThemeByType(totEdit);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before) << "closed by the change";
  COLORREF headerColour = 0, editColour = 0;
  const HRESULT headerFill = GetThemeColor(after, 1, 1, TMT_FILLCOLOR, &headerColour);
  HTHEME edit = OpenThemeData(nullptr, u"Edit");
  const HRESULT editFill = GetThemeColor(edit, 1, 1, TMT_FILLCOLOR, &editColour);
  CloseThemeData(edit);
  EXPECT_TRUE(headerFill != editFill || headerColour != editColour) << "reopened as a header, not as an edit";
}

TEST_F(ThemeManagerTest, ListenersHearEachChangeOnceAndMayLeaveDuringIt) {
  auto first = std::make_unique<TzqThemeChangedNotificator>();
  auto second = std::make_unique<TzqThemeChangedNotificator>();
  std::unique_ptr<TzqThemeChangedNotificator> late;
  int firstHeard = 0, secondHeard = 0, lateHeard = 0;
  bool activeWhenHeard = true;
  first->SetOnThemeChanged(TNotifyEvent::FromFunction([&](TObject*) {
    ++firstHeard;
    activeWhenHeard = AreThemesAvailable();
    second.reset();  // a listener that goes away during the notification
    late = std::make_unique<TzqThemeChangedNotificator>();
    late->SetOnThemeChanged(TNotifyEvent::FromFunction([&](TObject*) { ++lateHeard; }));
  }));
  second->SetOnThemeChanged(TNotifyEvent::FromFunction([&](TObject*) { ++secondHeard; }));
  EnableTheming(FALSE);
  EXPECT_EQ(firstHeard, 1);
  EXPECT_EQ(secondHeard, 0);
  EXPECT_EQ(lateHeard, 0) << "joined during this change";
  EXPECT_FALSE(activeWhenHeard) << "the flag is re-read before listeners hear";
  first->SetOnThemeChanged(nullptr);
  EnableTheming(TRUE);
  EXPECT_EQ(lateHeard, 1);
}

// A failing listener reaches the application's exception handling, not whoever announced the
// change (the announcement still goes on to the other windows); the flag is re-read by then.
TEST_F(ThemeManagerTest, AFailingListenerReachesTheApplicationAndEndsTheNotification) {
  TApplication app(nullptr);
  String reported;
  app.SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported = E->GetMessage(); }));
  TzqThemeChangedNotificator failing, later;
  int laterHeard = 0;
  failing.SetOnThemeChanged(TNotifyEvent::FromFunction([](TObject*) { throw Exception("listener failed"); }));
  later.SetOnThemeChanged(TNotifyEvent::FromFunction([&](TObject*) { ++laterHeard; }));
  ASSERT_NE(OpenThemeByType(totButton), nullptr);
  EXPECT_NO_THROW(EnableTheming(FALSE));
  EXPECT_EQ(reported, "listener failed");
  EXPECT_EQ(laterHeard, 0) << "the notification ends with the failure";
  EXPECT_FALSE(AreThemesAvailable()) << "the flag was re-read before the listeners";
  EXPECT_EQ(OpenThemeByType(totButton), nullptr);
}

// The memory of a listener that left is handed to the next one made (the slot makes it certain):
// the newcomer still joined during the change and hears only the next one.
TEST_F(ThemeManagerTest, AListenerMadeWhereOneThatLeftLivedHearsOnlyTheNextChange) {
  TzqThemeChangedNotificator first;
  std::optional<TzqThemeChangedNotificator> slot(std::in_place);
  TzqThemeChangedNotificator* const place = &*slot;
  int newcomerHeard = 0;
  first.SetOnThemeChanged(TNotifyEvent::FromFunction([&](TObject*) {
    slot.emplace();  // the one there leaves, a new one comes
    ASSERT_EQ(&*slot, place);
    slot->SetOnThemeChanged(TNotifyEvent::FromFunction([&](TObject*) { ++newcomerHeard; }));
  }));
  EnableTheming(FALSE);
  EXPECT_EQ(newcomerHeard, 0) << "joined during this change";
  first.SetOnThemeChanged(nullptr);
  EnableTheming(TRUE);
  EXPECT_EQ(newcomerHeard, 1);
}

}  // namespace
