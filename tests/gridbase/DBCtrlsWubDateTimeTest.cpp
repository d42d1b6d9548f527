// The data-aware date/time editor on a form, driven through the input path: the edit format of
// each kind and of the locale, typing into the digit places, completing what was typed on
// leaving, stepping the element at the caret by keys, the wheel and an up/down button, jumping by
// separators, the calendar drop-down keeping the time of day, posting that keeps the field's
// components the edit format lacks, and its picture with the calendar open.

#include "grid/base/DBCtrlsWubDateTime.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestExpect.h"
#include "tests/Screenshots.h"
#include "tests/gridbase/CalendarPoints.h"
#include "tests/gridbase/OrdersFormFixture.h"

namespace {

class DBDateTimeEditWubTest : public OrdersFormTest {
protected:
  TFormatSettings saved_ = FormatSettings;
  TDBDateTimeEditWub* Edit = nullptr;

  void SetUp() override {
    OrdersFormTest::SetUp();
    FormatSettings = GetLocaleFormatSettings("en_US");
    FormatSettings.ShortDateFormat = "dd/MM/yyyy";
    FormatSettings.DateSeparator = '/';
    FormatSettings.TimeSeparator = ':';
    OpenLines("SELECT id, code, sent FROM lines ORDER BY id");
    Edit = Make<TDBDateTimeEditWub>(TRect(10, 10, 200, 31));
  }
  void TearDown() override {
    OrdersFormTest::TearDown();
    FormatSettings = saved_;
  }
  String Value() {
    const Variant v = Edit->GetDateTimeValue();
    return VarIsNull(v) ? String("Null") : FormatDateTime("yyyy-mm-dd hh:nn:ss", VarToDateTime(v));
  }
  void Select(Integer Start, Integer Length) {
    Edit->SetSelStart(Start);
    Edit->SetSelLength(Length);
  }
  // What the database holds for the first line's date once the record is posted, as the locale
  // writes it.
  String StoredSent() {
    if (Query->GetState() != dsBrowse) Query->Post();
    return Orders.Stored("SELECT sent FROM lines WHERE id = 1");
  }
};

TEST_F(DBDateTimeEditWubTest, EachKindHasItsEditFormatAndTheLocaleDecidesTheDateOrder) {
  EXPECT_EQ(Edit->GetEditFormat(), "DD/MM/YYYY");
  EXPECT_TRUE(Edit->GetLongYear());
  EXPECT_EQ(Edit->GetEditMask(), "!99/99/9999;1; ");
  struct Case {
    TDateTimeKindWub Kind;
    const char* EditFormat;
  };
  const Case cases[] = {{dtkTimeWub, "HH:NN:SS"}, {dtkDateTimeWub, "DD/MM/YYYY HH:NN:SS"}, {dtkDateWub, "DD/MM/YYYY"}};
  for (const Case& c : cases) {
    Edit->SetKind(c.Kind);
    EXPECT_EQ(Edit->GetEditFormat(), c.EditFormat);
    EXPECT_TRUE(Edit->IsKindStored());
  }
  Edit->SetEditFormat("hh:nn");
  EXPECT_EQ(Edit->GetKind(), dtkCustomWub);
  EXPECT_TRUE(Edit->IsEditFormatStored());
  EXPECT_FALSE(Edit->IsKindStored());
  EXPECT_RAISES(Edit->SetEditFormat("DD/DD"), Exception, "Duplicating datetime format element: \"D\"");
  EXPECT_EQ(Edit->GetEditFormat(), "hh:nn") << "a bad format changes nothing";
  // Fresh editors on other locales, and a change of the locale picked up on entering.
  FormatSettings.ShortDateFormat = "yyyy-M-d";
  auto* yearFirst = Make<TDBDateTimeEditWub>(TRect(10, 40, 200, 61));
  EXPECT_EQ(yearFirst->GetEditFormat(), "YYYY/MM/DD");
  FormatSettings.ShortDateFormat = "d/M/yy";
  auto* shortYear = Make<TDBDateTimeEditWub>(TRect(10, 70, 200, 91));
  EXPECT_EQ(shortYear->GetEditFormat(), "DD/MM/YY");
  Show();
  Focus(yearFirst);
  EXPECT_EQ(yearFirst->GetEditFormat(), "DD/MM/YY");
}

TEST_F(DBDateTimeEditWubTest, TypedDigitsFillThePlacesAndLeavingCompletesTheDate) {
  Show();
  Focus(Edit);
  Type("07032026");
  EXPECT_EQ(Edit->GetText(), "07/03/2026");
  EXPECT_EQ(Value(), "2026-03-07 00:00:00");
  Edit->SelectAll();
  Type("1104");
  EXPECT_EQ(Value(), "Null") << "an incomplete date is no value while typing";
  Focus(Other);
  EXPECT_EQ(Value(), FormatDateTime("yyyy", Date()) + "-04-11 00:00:00") << "the year from today";
  EXPECT_EQ(Edit->GetText(), "11/04/" + FormatDateTime("yyyy", Date()));
  EXPECT_EQ(Edit->GetText(), Edit->GetEditText());
}

TEST_F(DBDateTimeEditWubTest, ATextThatFormsNoDateIsRefusedWhenWrittenByTheProgram) {
  Edit->SetText("28/02/2026");
  EXPECT_EQ(Value(), "2026-02-28 00:00:00");
  EXPECT_RAISES(Edit->SetText("31/02/2026"), Exception, "Invalid datetime: \"31/02/2026\"");
  EXPECT_EQ(Value(), "2026-02-28 00:00:00");
  Edit->SetText("");
  EXPECT_EQ(Value(), "Null");
}

TEST_F(DBDateTimeEditWubTest, TheElementAtTheCaretStepsAndStaysSelected) {
  Edit->SetValue(VarFromDateTime(EncodeDate(2026, 1, 31)));
  Show();
  Focus(Edit);
  Select(1, 0);
  Key(VK_UP);
  EXPECT_EQ(Edit->GetText(), "01/01/2026") << "day 31 up gives 1 in any month";
  EXPECT_EQ(Edit->GetSelStart(), 0);
  EXPECT_EQ(Edit->GetSelLength(), 2);
  EXPECT_EQ(Value(), "2026-01-01 00:00:00");
  // From the selected element, Right goes on to the next one.
  Key(VK_RIGHT);
  EXPECT_EQ(Edit->GetSelStart(), 3);
  Key(VK_DOWN);
  EXPECT_EQ(Edit->GetText(), "01/12/2026");
  TPoint over = At(Edit, 20, 5);
  InjectMouse(over.X, over.Y, TMouseAction::Move);
  Wheel(1);
  Pump();
  EXPECT_EQ(Edit->GetText(), "01/01/2026");
  Edit->SetKind(dtkTimeWub);
  Edit->SetValue(VarFromDateTime(EncodeTime(10, 59, 0, 0)));
  Focus(Edit);
  Select(4, 0);
  Key(VK_UP);
  EXPECT_EQ(Edit->GetText(), "10:00:00") << "minute 59 up leaves the hour alone";
  Select(0, 0);
  Edit->SetValue(VarFromDateTime(EncodeTime(0, 5, 0, 0)));
  Select(0, 0);
  Edit->GetEditButton()->SetStyle(ebsUpDownWub);
  Pump();
  TEditButtonControlWub* button = Edit->GetButtonControl(0);
  Click(button, 3, button->GetHeight() - 3);
  EXPECT_EQ(Edit->GetText(), "23:05:00") << "the lower half steps down, hour 0 to 23";
}

TEST_F(DBDateTimeEditWubTest, TypingASeparatorSelectsTheNextElementOrTheFirst) {
  Edit->SetValue(VarFromDateTime(EncodeDate(2026, 3, 7)));
  Show();
  Focus(Edit);
  Select(0, 0);
  Type("/");
  EXPECT_EQ(Edit->GetSelStart(), 3);
  EXPECT_EQ(Edit->GetSelLength(), 2);
  Select(7, 0);
  Type("/");
  EXPECT_EQ(Edit->GetSelStart(), 0) << "no separator after the caret: back to the first element";
  EXPECT_EQ(Edit->GetSelLength(), 2);
  EXPECT_EQ(Edit->GetText(), "07/03/2026");
}

TEST_F(DBDateTimeEditWubTest, TheCalendarOpensOnTheValueAndItsDayKeepsTheTimeOfDay) {
  Edit->SetKind(dtkDateTimeWub);
  Edit->SetValue(VarFromDateTime(EncodeDateTime(2026, 3, 7, 8, 30, 15, 0)));
  Show();
  Focus(Edit);
  AltDown();
  ASSERT_TRUE(Edit->GetCalendarShown());
  TPopupMonthCalendarWub* calendar = Edit->GetCalendar();
  EXPECT_TRUE(IsWindowVisible(calendar->GetHandle()));
  EXPECT_EQ(calendar->GetDate(), EncodeDate(2026, 3, 7));
  EXPECT_EQ(GetFocus(), Edit->GetHandle()) << "the editor keeps the focus";
  Key(VK_RIGHT);
  Key(VK_DOWN);
  EXPECT_EQ(calendar->GetDate(), EncodeDate(2026, 3, 15));
  Key(VK_RETURN);
  EXPECT_FALSE(Edit->GetCalendarShown());
  EXPECT_FALSE(IsWindowVisible(calendar->GetHandle()));
  EXPECT_EQ(Value(), "2026-03-15 08:30:15");
  EXPECT_EQ(Edit->GetText(), "15/03/2026 08:30:15");
  // Esc leaves the value; the button opens the calendar too, and the focus going elsewhere closes it.
  Click(Edit->GetButtonControl(0), 3, 3);
  ASSERT_TRUE(Edit->GetCalendarShown());
  Key(VK_LEFT);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Edit->GetCalendarShown());
  EXPECT_EQ(Value(), "2026-03-15 08:30:15");
  AltDown();
  ASSERT_TRUE(Edit->GetCalendarShown());
  Focus(Other);
  EXPECT_FALSE(Edit->GetCalendarShown());
}

// A press on the button opens the calendar; the mouse dragged on to a day and released there
// chooses that day, keeping the time of day.
TEST_F(DBDateTimeEditWubTest, DraggingFromTheButtonOntoADayChoosesIt) {
  Edit->SetKind(dtkDateTimeWub);
  Edit->SetValue(VarFromDateTime(EncodeDateTime(2026, 3, 7, 8, 30, 15, 0)));
  Show();
  Focus(Edit);
  const TPoint from = At(Edit->GetButtonControl(0), 3, 3);
  InjectMouse(from.X, from.Y, TMouseAction::Move);
  InjectMouse(from.X, from.Y, TMouseAction::LeftDown);
  Pump();
  ASSERT_TRUE(Edit->GetCalendarShown());
  TPopupMonthCalendarWub* calendar = Edit->GetCalendar();
  const TPoint day = calendar->ClientToScreen(CalendarPointOf(calendar, MCHT_CALENDARDATE, 20));
  InjectMouse(day.X, day.Y, TMouseAction::Move);
  Pump();
  InjectMouse(day.X, day.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_FALSE(Edit->GetCalendarShown());
  EXPECT_EQ(Value(), "2026-03-20 08:30:15");
  EXPECT_EQ(Edit->GetText(), "20/03/2026 08:30:15");
}

TEST_F(DBDateTimeEditWubTest, PostingKeepsTheFieldsComponentsTheFormatLacks) {
  Edit->SetEditFormat("HH:NN");
  Edit->SetDataSource(Source);
  Edit->SetDataField("sent");
  Show();
  EXPECT_EQ(Edit->GetText(), "08:30");
  Focus(Edit);
  Edit->SelectAll();
  Type("1745");
  Focus(Other);
  EXPECT_EQ(StoredSent(), DateTimeToStr(EncodeDateTime(2024, 3, 2, 17, 45, 0, 0)));
}

TEST_F(DBDateTimeEditWubTest, AKeptDayTheNewMonthLacksBecomesItsLastDay) {
  Query->Edit();
  Query->FieldByName("sent")->SetAsDateTime(EncodeDateTime(2026, 1, 31, 9, 0, 0, 0));
  Query->Post();
  Edit->SetEditFormat("MM/YYYY");
  Edit->SetDataSource(Source);
  Edit->SetDataField("sent");
  Show();
  EXPECT_EQ(Edit->GetText(), "01/2026");
  Focus(Edit);
  Select(0, 0);
  Type("02");
  Focus(Other);
  EXPECT_EQ(StoredSent(), DateTimeToStr(EncodeDateTime(2026, 2, 28, 9, 0, 0, 0)));
}

TEST_F(DBDateTimeEditWubTest, RecentValuesMatchTheTypedDigitsWithoutTheEmptyPlaces) {
  Show();
  Focus(Edit);
  Type("07");
  bool accept = false;
  Edit->MatchMRUItem("07/03/2026", accept);
  EXPECT_TRUE(accept);
  Edit->MatchMRUItem("08/03/2026", accept);
  EXPECT_FALSE(accept);
}

TEST_F(DBDateTimeEditWubTest, AKindIsStoredUnlessTheEditFormatIsTheUsersAndTheyReadBack) {
  RegisterDBCtrlsWubClasses();
  String text = WriteComponentToText(Edit);
  EXPECT_NE(text.find("Kind = dtkDateWub"), String::npos) << text;
  for (const char* name : {"EditFormat", "Value", "EditMask", "Text ="})
    EXPECT_EQ(text.find(name), String::npos) << name << " in " << text;
  Edit->SetEditFormat("HH:NN");
  Edit->SetValue(VarFromDateTime(EncodeTime(9, 15, 0, 0)));
  text = WriteComponentToText(Edit);
  EXPECT_EQ(text.find("Kind ="), String::npos) << text;
  auto* read = dynamic_cast<TDBDateTimeEditWub*>(CreateComponentFromText(text, Form));
  ASSERT_NE(read, nullptr) << text;
  EXPECT_EQ(read->GetKind(), dtkCustomWub);
  EXPECT_EQ(read->GetEditFormat(), "HH:NN");
  EXPECT_EQ(read->GetText(), "09:15");
}

// A close-up or drop-down handler may free its editor, however the calendar was opened or closed:
// nothing of the freed editor or its calendar is used any more, nothing stays captured, and the
// next key goes to the next control.
TEST_F(DBDateTimeEditWubTest, AnEditorFreedByItsOwnCalendarHandlerLeavesTheFormWorking) {
  Show();
  const auto remake = [this] {
    Edit = Make<TDBDateTimeEditWub>(TRect(10, 10, 200, 31));
    Edit->SetValue(VarFromDateTime(EncodeDate(2026, 3, 7)));
    Focus(Edit);
  };
  ExpectFreedByItsCloseUpOrDropDown(Edit, remake, &TDBDateTimeEditWub::GetCalendarShown,
                                    {{"a click on a day", [this] {
                                        TPopupMonthCalendarWub* calendar = Edit->GetCalendar();
                                        const TPoint day = CalendarPointOf(calendar, MCHT_CALENDARDATE, 20);
                                        Click(calendar, day.X, day.Y);
                                      }}});
}

TEST_F(DBDateTimeEditWubTest, ThePictureWithTheCalendarOpen) {
  Form->SetColor(clBtnFace);
  Edit->SetKind(dtkDateTimeWub);
  Edit->SetValue(VarFromDateTime(EncodeDateTime(2026, 3, 7, 8, 30, 0, 0)));
  // Today's line and mark would change the picture from day to day.
  Edit->GetCalendar()->SetShowToday(false);
  Edit->GetCalendar()->SetShowTodayCircle(false);
  Show();
  Focus(Edit);
  AltDown();
  ASSERT_TRUE(Edit->GetCalendarShown());
  RECT form;
  GetWindowRect(Form->GetHandle(), &form);
  RECT area{form.Left, form.Top, form.Left + 260, form.Top + 220};
  HBITMAP shot = ScreenArea(area);
  EXPECT_TRUE(MatchesReference(shot, "gridbase-dbdatetimeedit-calendar.png"));
  DeleteObject(shot);
}

}  // namespace
