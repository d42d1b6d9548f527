// The date-time picker: fields typed and stepped from the keyboard, the locale's formats, the
// show-none check box, the range, and the drop-down calendar with its notifications.

#include "platform/rtl/DateTime.h"
#include "tests/windows/ComCtlFixture.h"

namespace {

using Stamp = std::tuple<int, int, int, int, int>;  // year, month, day, hour, minute

SYSTEMTIME At(Stamp s) {
  SYSTEMTIME st;
  st.wYear = WORD(std::get<0>(s));
  st.wMonth = WORD(std::get<1>(s));
  st.wDay = WORD(std::get<2>(s));
  st.wHour = WORD(std::get<3>(s));
  st.wMinute = WORD(std::get<4>(s));
  return st;
}

class DateTimePickTest : public ComCtlTest {
protected:
  std::vector<std::pair<DWORD, Stamp>> Changes;  // DTN_DATETIMECHANGE: flags, value

  void SetUp() override {
    ComCtlTest::SetUp();
    FormatSettings = GetLocaleFormatSettings("en_US");
    OnNotify = [this](NMHDR* hdr) -> LRESULT {
      if (hdr->code == DTN_DATETIMECHANGE) {
        auto* nm = reinterpret_cast<NMDATETIMECHANGE*>(hdr);
        Changes.emplace_back(nm->dwFlags,
                             Stamp{nm->st.wYear, nm->st.wMonth, nm->st.wDay, nm->st.wHour, nm->st.wMinute});
      }
      return 0;
    };
  }
  void TearDown() override {
    FormatSettings = GetLocaleFormatSettings("en_US");
    ComCtlTest::TearDown();
  }

  HWND Picker(DWORD style, Stamp value, const char* format = nullptr) {
    HWND p = Make(DATETIMEPICK_CLASS, style, {20, 20, 220, 42});
    if (format) SendMessage(p, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format));
    SYSTEMTIME st = At(value);
    EXPECT_TRUE(SendMessage(p, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
    return p;
  }
  static Stamp Value(HWND p) {
    SYSTEMTIME st;
    EXPECT_EQ(SendMessage(p, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute};
  }
  // Digits are typed; < > ^ v are the arrow keys.
  static void Keys(const String& script) {
    for (char c : script) {
      switch (c) {
        case '<': PressKey(VK_LEFT); break;
        case '>': PressKey(VK_RIGHT); break;
        case '^': PressKey(VK_UP); break;
        case 'v': PressKey(VK_DOWN); break;
        default: TypeText(String(1, c));
      }
    }
  }
  POINT ButtonPoint(HWND p) {
    RECT c;
    GetClientRect(p, &c);
    return {c.Right - 5, c.Bottom / 2};
  }
};

TEST_F(DateTimePickTest, FieldsAreTypedAndStepped) {
  struct Case {
    const char* Format;
    Stamp Start;
    const char* Script;
    Stamp Expected;
  };
  const Case cases[] = {
      // Each field takes its digits, then the next field is current.
      {"yyyy-MM-dd HH:mm", {2024, 3, 9, 14, 5}, "2025125083>", {2025, 12, 5, 8, 3}},
      {"yyyy'/'MM'/'dd", {2024, 1, 31, 0, 0}, ">^", {2024, 2, 29, 0, 0}},  // the day follows the month
      {"yyyy-MM-dd", {2024, 1, 31, 0, 0}, ">>^", {2024, 1, 1, 0, 0}},      // a field wraps alone
      {"yyyy-MM-dd", {2024, 1, 1, 0, 0}, ">>v", {2024, 1, 31, 0, 0}},
      {"yyyy-MM-dd", {2024, 1, 1, 0, 0}, "<<v", {2023, 1, 1, 0, 0}},  // no field before the first
      {"HH:mm", {2024, 1, 1, 23, 59}, "^", {2024, 1, 1, 0, 59}},
      {"h:mm tt", {2024, 1, 1, 9, 30}, ">>^", {2024, 1, 1, 21, 30}},
      {"h:mm tt", {2024, 1, 1, 21, 30}, "7", {2024, 1, 1, 19, 30}},  // the half of the day stays
      {"dd.MM.yy", {2024, 5, 6, 0, 0}, ">>30", {2030, 5, 6, 0, 0}},
      {"MMMM d, yyyy", {2024, 5, 6, 0, 0}, "^^>31", {2024, 7, 31, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Format) + " " + c.Script);
    HWND p = Picker(0, c.Start, c.Format);
    SetFocus(p);
    Changes.clear();
    Keys(c.Script);
    EXPECT_EQ(Value(p), c.Expected);
    ASSERT_FALSE(Changes.empty());
    EXPECT_EQ(Changes.back(), std::pair(DWORD(GDT_VALID), c.Expected));
    DestroyWindow(p);
  }
}

TEST_F(DateTimePickTest, LocaleFormatsDecideTheFieldOrder) {
  struct Case {
    const char* Locale;
    DWORD Style;
    const char* Script;
    Stamp Expected;
  };
  const Stamp start{2024, 5, 6, 14, 20};
  const Case cases[] = {
      {"en_US", DTS_SHORTDATEFORMAT, "12", {2024, 12, 6, 14, 20}},   // M/d/yyyy
      {"zh_CN", DTS_SHORTDATEFORMAT, "2023", {2023, 5, 6, 14, 20}},  // yyyy-M-d
      {"en_US", DTS_LONGDATEFORMAT, ">^", {2024, 6, 6, 14, 20}},     // dddd, MMMM dd, yyyy
      {"en_US", DTS_TIMEFORMAT, "3", {2024, 5, 6, 15, 20}},          // h:mm:ss AMPM
      {"zh_CN", DTS_TIMEFORMAT, "945", {2024, 5, 6, 9, 45}},         // H:mm:ss
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Locale) + " " + c.Script);
    FormatSettings = GetLocaleFormatSettings(c.Locale);
    HWND p = Picker(c.Style, start);
    SetFocus(p);
    Keys(c.Script);
    EXPECT_EQ(Value(p), c.Expected);
    DestroyWindow(p);
  }
}

TEST_F(DateTimePickTest, RangeHoldsTheValue) {
  HWND p = Picker(0, {2024, 6, 15, 0, 0}, "yyyy-MM-dd");
  SYSTEMTIME range[2] = {At({2024, 1, 1, 0, 0}), At({2024, 6, 30, 0, 0})};
  EXPECT_TRUE(SendMessage(p, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
  SYSTEMTIME back[2];
  EXPECT_EQ(SendMessage(p, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(back)), LRESULT(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(back[1].wMonth, 6);
  SetFocus(p);
  Keys(">^");
  EXPECT_EQ(Value(p), (Stamp{2024, 6, 30, 0, 0}));
  SYSTEMTIME late = At({2025, 1, 1, 0, 0});
  EXPECT_TRUE(SendMessage(p, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&late)));
  EXPECT_EQ(Value(p), (Stamp{2024, 6, 30, 0, 0}));
  SYSTEMTIME bad = At({2024, 2, 30, 0, 0});
  EXPECT_FALSE(SendMessage(p, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)));
}

TEST_F(DateTimePickTest, ShowNoneCheckBoxSaysWhetherThereIsAValue) {
  HWND plain = Picker(0, {2024, 1, 1, 0, 0});
  EXPECT_FALSE(SendMessage(plain, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  DestroyWindow(plain);  // it would lie over the next picker, created at the same place
  HWND p = Picker(DTS_SHOWNONE, {2024, 1, 1, 0, 0}, "yyyy-MM-dd");
  Click(p, 8, 11);  // the check box
  SYSTEMTIME st;
  EXPECT_EQ(SendMessage(p, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_NONE);
  ASSERT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Changes[0].first, DWORD(GDT_NONE));
  Keys("^");  // nothing to edit without a value
  EXPECT_EQ(Changes.size(), 1u);
  EXPECT_EQ(ColorOf(WindowPixel(p, 60, 11)), GetSysColor(COLOR_WINDOW));  // no field shows as current
  TypeText(" ");                                                          // the space bar ticks the box again
  EXPECT_EQ(Value(p), (Stamp{2024, 1, 1, 0, 0}));
  EXPECT_EQ(Changes.back().first, DWORD(GDT_VALID));
  EXPECT_TRUE(SendMessage(p, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  EXPECT_EQ(SendMessage(p, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_NONE);
}

TEST_F(DateTimePickTest, DropDownCalendarPicksADateAndCloses) {
  HWND p = Picker(0, {2024, 3, 9, 14, 5});
  HWND seen = nullptr;
  auto base = OnNotify;
  OnNotify = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code == DTN_DROPDOWN) seen = reinterpret_cast<HWND>(SendMessage(p, DTM_GETMONTHCAL));
    return base(hdr);
  };
  Click(p, ButtonPoint(p).X, ButtonPoint(p).Y);
  HWND cal = reinterpret_cast<HWND>(SendMessage(p, DTM_GETMONTHCAL));
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(seen, cal);
  EXPECT_TRUE(IsWindowVisible(cal));
  EXPECT_EQ(GetClassName(cal), MONTHCAL_CLASS);
  RECT pr, cr;
  GetWindowRect(p, &pr);
  GetWindowRect(cal, &cr);
  EXPECT_EQ(cr.Top, pr.Bottom);
  EXPECT_EQ(cr.Left, pr.Left);
  SYSTEMTIME sel;
  SendMessage(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&sel));
  EXPECT_EQ(std::tuple(sel.wYear, sel.wMonth, sel.wDay), std::tuple(WORD(2024), WORD(3), WORD(9)));
  EXPECT_EQ(GetFocus(), p);  // the calendar does not take the focus
  // Pick the 20th.
  RECT c;
  GetClientRect(cal, &c);
  POINT target{};
  for (int y = 0; y < c.Bottom && !target.X; y += 2)
    for (int x = 0; x < c.Right; x += 2) {
      MCHITTESTINFO info;
      info.pt = {x, y};
      if (SendMessage(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)) == MCHT_CALENDARDATE &&
          info.st.wDay == 20) {
        target = {x, y};
        break;
      }
    }
  Click(cal, target.X, target.Y);
  EXPECT_FALSE(IsWindow(cal));
  EXPECT_EQ(SendMessage(p, DTM_GETMONTHCAL), 0);
  EXPECT_EQ(Value(p), (Stamp{2024, 3, 20, 14, 5}));  // the time stays
  EXPECT_EQ(Codes(), (std::vector<int>{DTN_DROPDOWN, DTN_DATETIMECHANGE, DTN_CLOSEUP}));
}

TEST_F(DateTimePickTest, DropDownClosesOnEscapeOutsideClicksAndTheButton) {
  HWND p = Picker(0, {2024, 3, 9, 14, 5});
  SetFocus(p);
  auto open = [&] {
    Click(p, ButtonPoint(p).X, ButtonPoint(p).Y);
    return reinterpret_cast<HWND>(SendMessage(p, DTM_GETMONTHCAL));
  };
  ASSERT_NE(open(), nullptr);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(SendMessage(p, DTM_GETMONTHCAL), 0);
  ASSERT_NE(open(), nullptr);
  Click(Parent, 400, 300);  // elsewhere
  EXPECT_EQ(SendMessage(p, DTM_GETMONTHCAL), 0);
  ASSERT_NE(open(), nullptr);
  Click(p, ButtonPoint(p).X, ButtonPoint(p).Y);  // the button again: closes, does not reopen
  EXPECT_EQ(SendMessage(p, DTM_GETMONTHCAL), 0);
  EXPECT_EQ(Count(DTN_DROPDOWN), 3);
  EXPECT_EQ(Count(DTN_CLOSEUP), 3);
  EXPECT_TRUE(Changes.empty());
  // The keyboard drives an open calendar: a day on, then Enter picks it.
  PressKey(VK_F4);
  ASSERT_NE(SendMessage(p, DTM_GETMONTHCAL), 0);
  PressKey(VK_RIGHT);
  PressKey(VK_RETURN);
  EXPECT_EQ(SendMessage(p, DTM_GETMONTHCAL), 0);
  EXPECT_EQ(Value(p), (Stamp{2024, 3, 10, 14, 5}));
}

TEST_F(DateTimePickTest, UpDownStyleStepsTheCurrentFieldWithoutACalendar) {
  HWND p = Picker(DTS_UPDOWN, {2024, 3, 9, 14, 5}, "yyyy-MM-dd");
  RECT c;
  GetClientRect(p, &c);
  Click(p, c.Right - 5, 3);
  EXPECT_EQ(Value(p), (Stamp{2025, 3, 9, 14, 5}));
  Click(p, c.Right - 5, c.Bottom - 3);
  Click(p, c.Right - 5, c.Bottom - 3);
  EXPECT_EQ(Value(p), (Stamp{2023, 3, 9, 14, 5}));
  PressKey(VK_F4);
  EXPECT_EQ(SendMessage(p, DTM_GETMONTHCAL), 0);
}

}  // namespace
