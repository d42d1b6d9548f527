#include <gtest/gtest.h>

#include "grid/base/ToolCtrlsWubDropDowns.h"
#include "platform/rtl/DateTime.h"
#include "tests/Screenshots.h"
#include "tests/gridbase/CalendarPoints.h"
#include "tests/gridbase/DropDownOwnerEdit.h"
#include "tests/vcl/VclFixture.h"

namespace {

// A calendar that has switched to its year view, as a click on its title switches it.
class TYearViewCalendar : public TPopupMonthCalendarWub {
public:
  using TPopupMonthCalendarWub::TPopupMonthCalendarWub;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == MCM_GETCURRENTVIEW)
      Message.Result = MCMV_YEAR;
    else
      TPopupMonthCalendarWub::WndProc(Message);
  }
};

class PopupMonthCalendarWubTest : public FormTest {
protected:
  TDropDownOwnerEdit* Edit = nullptr;
  TPopupMonthCalendarWub* Calendar = nullptr;
  void SetUp() override {
    FormTest::SetUp();
    Edit = Make<TDropDownOwnerEdit>(TRect(20, 20, 150, 41));
    Show();
    Edit->SetFocus();
  }
  // Opens Cal (owned by the edit) on 15 May 2024, with 10 May as today.
  void Open(TPopupMonthCalendarWub* Cal) {
    Calendar = Cal;
    Edit->Popup = Cal;
    Cal->SetParent(Form);
    Cal->HandleNeeded();
    SYSTEMTIME today;
    DateTimeToSystemTime(EncodeDate(2024, 5, 10), today);
    SendMessage(Cal->GetHandle(), MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    Cal->SetDate(EncodeDate(2024, 5, 15));
    Edit->DropDown();
    Pump();
  }
  void Open() { Open(new TPopupMonthCalendarWub(Edit)); }
  TPoint PointOf(UINT Hit, int Day = 0) { return CalendarPointOf(Calendar, Hit, Day); }
  void ClickAt(TPoint P) { Click(Calendar, P.X, P.Y); }
};

TEST_F(PopupMonthCalendarWubTest, OpensBelowItsEditorOneMonthInSizeWithARaisedFrame) {
  Open();
  RECT minimum{};
  SendMessage(Calendar->GetHandle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&minimum));
  EXPECT_EQ(Calendar->GetFrameWidth(), 2);
  EXPECT_EQ(Calendar->GetWidth(), minimum.Right - minimum.Left + 4);
  EXPECT_EQ(Calendar->GetHeight(), minimum.Bottom - minimum.Top + 4);
  EXPECT_EQ(Calendar->GetClientRect(), TRect(0, 0, minimum.Right - minimum.Left, minimum.Bottom - minimum.Top));
  EXPECT_EQ(GetAncestor(Calendar->GetHandle(), GA_ROOT), Calendar->GetHandle()) << "a top-level window";
  EXPECT_TRUE(GetWindowLong(Calendar->GetHandle(), GWL_STYLE) & WS_POPUP);
  EXPECT_EQ(GetWindowLong(Calendar->GetHandle(), GWL_EXSTYLE), LONG(WS_EX_TOOLWINDOW));
  RECT calendar{}, edit{};
  GetWindowRect(Calendar->GetHandle(), &calendar);
  GetWindowRect(Edit->GetHandle(), &edit);
  EXPECT_EQ(calendar.Top, edit.Bottom);
  EXPECT_EQ(calendar.Left, edit.Left);
  LRESULT code = SendMessage(Calendar->GetHandle(), WM_GETDLGCODE, 0, 0);
  EXPECT_EQ(code & (DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS),
            LRESULT(DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS));
  ExpectKeepsTheFocus(Edit);
  // Without Ctl3D the frame is a thin border of the window.
  Calendar->SetCtl3D(false);
  EXPECT_EQ(Calendar->GetFrameWidth(), 0);
  EXPECT_TRUE(GetWindowLong(Calendar->GetHandle(), GWL_STYLE) & WS_BORDER);
}

TEST_F(PopupMonthCalendarWubTest, ClickingADayOfTheMonthViewTakesIt) {
  Open();
  ClickAt(PointOf(MCHT_CALENDARDATE, 20));
  EXPECT_EQ(Edit->Closes, std::vector<bool>{true});
  EXPECT_EQ(Calendar->GetDate(), EncodeDate(2024, 5, 20));
  ExpectKeepsTheFocus(Edit);
}

TEST_F(PopupMonthCalendarWubTest, TheTitleButtonsAndTheDayNamesDoNotClose) {
  Open();
  ClickAt(PointOf(MCHT_TITLEBTNNEXT));
  EXPECT_EQ(Calendar->GetDate(), EncodeDate(2024, 6, 15)) << "the next month";
  ClickAt(PointOf(MCHT_TITLEBTNPREV));
  ClickAt(PointOf(MCHT_TITLEBTNPREV));
  EXPECT_EQ(Calendar->GetDate(), EncodeDate(2024, 4, 15));
  ClickAt(PointOf(MCHT_CALENDARDAY));
  EXPECT_TRUE(Edit->Closes.empty());
  EXPECT_TRUE(Edit->IsOpen());
  EXPECT_EQ(Calendar->GetViewAtPress(), MCMV_MONTH);
}

// A press that switched the view (month to year and so on) does not close on its release.
TEST_F(PopupMonthCalendarWubTest, APressInAnotherViewDoesNotClose) {
  Open(new TYearViewCalendar(Edit));
  ClickAt(PointOf(MCHT_CALENDARDATE, 20));
  EXPECT_EQ(Calendar->GetViewAtPress(), MCMV_YEAR);
  EXPECT_TRUE(Edit->Closes.empty());
}

TEST_F(PopupMonthCalendarWubTest, EnterTakesTheDateAndEscapeLeavesIt) {
  Open();
  PressKey(VK_RIGHT);
  PressKey(VK_DOWN);
  EXPECT_EQ(Calendar->GetDate(), EncodeDate(2024, 5, 23)) << "the arrows move the day";
  PressKey(VK_RETURN);
  EXPECT_EQ(Edit->Closes, std::vector<bool>{true});
  Edit->DropDown();
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Edit->Closes, (std::vector<bool>{true, false}));
  ExpectKeepsTheFocus(Edit);
}

// The calendar, a pop-up, takes no focus from a click; an owner may give it the focus, and losing
// it to another window closes it later without taking the date.
TEST_F(PopupMonthCalendarWubTest, LosingTheFocusClosesLaterWithoutTakingTheDate) {
  Open();
  SendMessage(Calendar->GetHandle(), WM_KILLFOCUS, WPARAM(Edit->GetHandle()), 0);
  EXPECT_TRUE(Edit->IsOpen()) << "later, not now";
  Pump();
  EXPECT_EQ(Edit->Closes, std::vector<bool>{false});
  // A close later never accepts.
  Edit->DropDown();
  Calendar->PostDeferredCloseUp(true);
  Pump();
  EXPECT_EQ(Edit->Closes, (std::vector<bool>{false, false}));
  ExpectKeepsTheFocus(Edit);
}

TEST_F(PopupMonthCalendarWubTest, TheWheelMovesOneDayWithinTheRange) {
  Open();
  MoveMouse(Calendar->GetHandle(), 20, 60);
  Wheel(-1);
  EXPECT_EQ(Calendar->GetDate(), EncodeDate(2024, 5, 16));
  Wheel(2);
  EXPECT_EQ(Calendar->GetDate(), EncodeDate(2024, 5, 14));
  Calendar->SetMinDate(EncodeDate(2024, 5, 14));
  Wheel(1);
  EXPECT_EQ(Calendar->GetDate(), EncodeDate(2024, 5, 14)) << "not before the first date allowed";
  EXPECT_TRUE(Edit->Closes.empty());
}

TEST_F(PopupMonthCalendarWubTest, SettingTheDateAlwaysReportsSuccess) {
  Open();
  Calendar->SetMaxDate(EncodeDate(2024, 12, 31));
  SYSTEMTIME beyond;
  DateTimeToSystemTime(EncodeDate(2025, 6, 1), beyond);
  EXPECT_EQ(SendMessage(Calendar->GetHandle(), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&beyond)), TRUE);
}

TEST_F(PopupMonthCalendarWubTest, WithoutAnOwnerThatClosesItTheCalendarStaysOpen) {
  auto* lonely = new TPopupMonthCalendarWub(Form);
  Open(lonely);
  ClickAt(PointOf(MCHT_CALENDARDATE, 20));
  SendMessage(lonely->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
  lonely->PostDeferredCloseUp(false);
  Pump();
  EXPECT_TRUE(lonely->GetVisible());
  EXPECT_EQ(lonely->GetDate(), EncodeDate(2024, 5, 20));
  EXPECT_TRUE(Edit->Closes.empty());
}

TEST_F(PopupMonthCalendarWubTest, LooksRightClassic) {
  Open();
  EXPECT_TRUE(MatchesReference(Calendar->GetHandle(), "gridbase-month-calendar.png"));
}

TEST_F(PopupMonthCalendarWubTest, LooksRightFlat) {
  auto* calendar = new TPopupMonthCalendarWub(Edit);
  calendar->SetCtl3D(false);
  Open(calendar);
  EXPECT_TRUE(MatchesReference(Calendar->GetHandle(), "gridbase-month-calendar-flat.png"));
}

}  // namespace
