// The month calendar: selection and range, the size it needs, what lies under a point, the
// notifications of mouse and keyboard changes, the month buttons' repeat, and the locale's names.

#include "platform/rtl/DateTime.h"
#include "platform/rtl/UILanguage.h"
#include "tests/windows/ComCtlFixture.h"

#include <map>

namespace {

SYSTEMTIME Day(WORD y, WORD m, WORD d) {
  SYSTEMTIME st;
  st.wYear = y;
  st.wMonth = m;
  st.wDay = d;
  return st;
}
std::tuple<int, int, int> Ymd(const SYSTEMTIME& st) { return {st.wYear, st.wMonth, st.wDay}; }

class MonthCalTest : public ComCtlTest {
protected:
  std::vector<std::pair<int, std::tuple<int, int, int>>> Selections;  // code, date

  void SetUp() override {
    ComCtlTest::SetUp();
    OnNotify = [this](NMHDR* hdr) -> LRESULT {
      if (hdr->code == MCN_SELCHANGE || hdr->code == MCN_SELECT)
        Selections.emplace_back(hdr->code, Ymd(reinterpret_cast<NMSELCHANGE*>(hdr)->stSelStart));
      return 0;
    };
  }
  void TearDown() override {
    FormatSettings = GetLocaleFormatSettings("en_US");
    SetUserInterfaceLocale(savedLanguage_);
    ComCtlTest::TearDown();
  }
  String savedLanguage_ = GetUserInterfaceLocale();

  HWND Calendar(DWORD style = 0, SYSTEMTIME sel = Day(2024, 1, 15)) {
    HWND cal = Make(MONTHCAL_CLASS, style, {10, 10, 10, 10});
    RECT min;
    SendMessage(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
    MoveWindow(cal, 10, 10, min.Right, min.Bottom, TRUE);
    SYSTEMTIME today = Day(2024, 1, 20);
    SendMessage(cal, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&sel));
    return cal;
  }
  static MCHITTESTINFO Hit(HWND cal, POINT p) {
    MCHITTESTINFO info;
    info.pt = p;
    SendMessage(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    return info;
  }
  // Every other pixel of the client area by what it hits, each list in reading order: one pass
  // over the area serves every part a test looks for.
  static std::map<UINT, std::vector<POINT>> Parts(HWND cal) {
    RECT c;
    GetClientRect(cal, &c);
    std::map<UINT, std::vector<POINT>> out;
    for (int y = 0; y < c.Bottom; y += 2)
      for (int x = 0; x < c.Right; x += 2) out[Hit(cal, {x, y}).uHit].push_back({x, y});
    return out;
  }
  // The points of the client area (every other pixel) that hit as asked, in reading order.
  static std::vector<POINT> Where(HWND cal, UINT code) { return Parts(cal)[code]; }
  static POINT WhereDate(HWND cal, WORD y, WORD m, WORD d) {
    RECT c;
    GetClientRect(cal, &c);
    for (int py = 0; py < c.Bottom; py += 2)
      for (int px = 0; px < c.Right; px += 2) {
        const MCHITTESTINFO hit = Hit(cal, {px, py});
        const bool date =
            hit.uHit == MCHT_CALENDARDATE || hit.uHit == MCHT_CALENDARDATEPREV || hit.uHit == MCHT_CALENDARDATENEXT;
        if (date && Ymd(hit.st) == std::tuple<int, int, int>(y, m, d)) return {px, py};
      }
    ADD_FAILURE() << "no cell for the date";
    return {};
  }
  static std::tuple<int, int, int> Selected(HWND cal) {
    SYSTEMTIME st;
    SendMessage(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    return Ymd(st);
  }
};

TEST_F(MonthCalTest, SelectionStaysInsideTheRange) {
  HWND cal = Calendar();
  EXPECT_EQ(Selected(cal), std::tuple(2024, 1, 15));
  SYSTEMTIME bad = Day(2024, 2, 30);
  EXPECT_FALSE(SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&bad)));
  SYSTEMTIME range[2] = {Day(2024, 1, 1), Day(2024, 1, 10)};
  EXPECT_TRUE(SendMessage(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
  EXPECT_EQ(Selected(cal), std::tuple(2024, 1, 10));  // pulled in
  SYSTEMTIME outside = Day(2024, 1, 11), inside = Day(2024, 1, 2);
  EXPECT_FALSE(SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&outside)));
  EXPECT_TRUE(SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&inside)));
  SYSTEMTIME back[2];
  EXPECT_EQ(SendMessage(cal, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(back)), LRESULT(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(Ymd(back[0]), std::tuple(2024, 1, 1));
  EXPECT_EQ(Ymd(back[1]), std::tuple(2024, 1, 10));
  SYSTEMTIME reversed[2] = {Day(2024, 3, 1), Day(2024, 1, 1)};
  EXPECT_FALSE(SendMessage(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(reversed)));
  EXPECT_TRUE(SendMessage(cal, MCM_SETRANGE, GDTR_MAX, reinterpret_cast<LPARAM>(range)));
  EXPECT_EQ(SendMessage(cal, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(back)), LRESULT(GDTR_MAX));
  EXPECT_TRUE(Selections.empty());  // changes made by messages are not notified
}

TEST_F(MonthCalTest, MinimumSizeFollowsFontAndStyles) {
  auto minSize = [&](DWORD style, HFONT font) {
    HWND cal = Make(MONTHCAL_CLASS, style, {0, 0, 10, 10});
    if (font) SendMessage(cal, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    RECT r;
    EXPECT_TRUE(SendMessage(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r)));
    DestroyWindow(cal);
    return r;
  };
  RECT plain = minSize(0, nullptr);
  EXPECT_EQ(plain.Left, 0);
  EXPECT_GT(plain.Right, 7 * 16);
  EXPECT_GT(plain.Bottom, 8 * 13);
  RECT noToday = minSize(MCS_NOTODAY, nullptr), weeks = minSize(MCS_WEEKNUMBERS, nullptr);
  EXPECT_LT(noToday.Bottom, plain.Bottom);
  EXPECT_GT(weeks.Right, plain.Right);
  LOGFONT lf;
  lf.lfHeight = -24;
  lf.lfFaceName = "DejaVu Sans";
  HFONT big = CreateFontIndirect(lf);
  RECT large = minSize(0, big);
  EXPECT_GT(large.Right, plain.Right);
  EXPECT_GT(large.Bottom, plain.Bottom);
  DeleteObject(big);
}

TEST_F(MonthCalTest, HitTestsNameEveryPart) {
  HWND cal = Calendar(MCS_WEEKNUMBERS);
  std::map<UINT, std::vector<POINT>> parts = Parts(cal);
  for (UINT code : {UINT(MCHT_TITLEBTNPREV), UINT(MCHT_TITLEBTNNEXT), UINT(MCHT_TITLEMONTH), UINT(MCHT_TITLEYEAR),
                    UINT(MCHT_TITLEBK), UINT(MCHT_CALENDARDAY), UINT(MCHT_CALENDARDATE), UINT(MCHT_CALENDARDATEPREV),
                    UINT(MCHT_CALENDARDATENEXT), UINT(MCHT_CALENDARWEEKNUM), UINT(MCHT_TODAYLINK)})
    ASSERT_FALSE(parts[code].empty()) << std::hex << code;
  EXPECT_EQ(Hit(cal, {-5, 10}).uHit, UINT(MCHT_NOWHERE));
  // The title reads month before year; the buttons sit at its ends.
  EXPECT_LT(parts[MCHT_TITLEMONTH].front().X, parts[MCHT_TITLEYEAR].front().X);
  EXPECT_LT(parts[MCHT_TITLEBTNPREV].front().X, parts[MCHT_TITLEMONTH].front().X);
  EXPECT_GT(parts[MCHT_TITLEBTNNEXT].front().X, parts[MCHT_TITLEYEAR].back().X);
  // Day names run in week order from the first day of the week.
  auto names = parts[MCHT_CALENDARDAY];
  EXPECT_EQ(Hit(cal, names.front()).st.wDayOfWeek, 0);  // Sunday
  EXPECT_EQ(Hit(cal, names.back()).st.wDayOfWeek, 6);
}

TEST_F(MonthCalTest, TheGridStartsOnTheFirstDayOfTheWeek) {
  struct Case {
    int FirstDay;  // 0 = Monday .. 6 = Sunday
    std::tuple<int, int, int> FirstCell;
  };
  // January 2024 starts on a Monday; a month that starts a row shows the whole week before.
  const Case cases[] = {{6, {2023, 12, 31}}, {0, {2023, 12, 25}}, {2, {2023, 12, 27}}};
  for (const Case& c : cases) {
    HWND cal = Calendar();
    SendMessage(cal, MCM_SETFIRSTDAYOFWEEK, 0, c.FirstDay);
    EXPECT_EQ(LOWORD(SendMessage(cal, MCM_GETFIRSTDAYOFWEEK)), c.FirstDay);
    std::map<UINT, std::vector<POINT>> parts = Parts(cal);
    const std::vector<POINT>& prev = parts[MCHT_CALENDARDATEPREV];
    ASSERT_FALSE(prev.empty());
    EXPECT_EQ(Ymd(Hit(cal, prev.front()).st), c.FirstCell) << c.FirstDay;
    const std::vector<POINT>& dates = parts[MCHT_CALENDARDATE];
    EXPECT_EQ(Ymd(Hit(cal, dates.front()).st), std::tuple(2024, 1, 1));
    DestroyWindow(cal);
  }
}

TEST_F(MonthCalTest, ClicksSelectAndNotify) {
  HWND cal = Calendar();
  Click(cal, WhereDate(cal, 2024, 1, 9).X, WhereDate(cal, 2024, 1, 9).Y);
  EXPECT_EQ(Selections, (std::vector<std::pair<int, std::tuple<int, int, int>>>{{MCN_SELCHANGE, {2024, 1, 9}},
                                                                                {MCN_SELECT, {2024, 1, 9}}}));
  // A day of the next month selects it and turns the page.
  POINT next = WhereDate(cal, 2024, 2, 3);
  Click(cal, next.X, next.Y);
  EXPECT_EQ(Selected(cal), std::tuple(2024, 2, 3));
  EXPECT_EQ(Ymd(Hit(cal, Where(cal, MCHT_CALENDARDATE).front()).st), std::tuple(2024, 2, 1));
  // The today line goes back to today.
  Selections.clear();
  POINT today = Where(cal, MCHT_TODAYLINK).front();
  Click(cal, today.X, today.Y);
  EXPECT_EQ(Selected(cal), std::tuple(2024, 1, 20));
  EXPECT_EQ(Selections.back(), std::pair(int(MCN_SELECT), std::tuple(2024, 1, 20)));
  // Outside the range a click does nothing.
  SYSTEMTIME range[2] = {Day(2024, 1, 5), Day(2024, 1, 25)};
  SendMessage(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
  Selections.clear();
  POINT early = WhereDate(cal, 2024, 1, 3);
  Click(cal, early.X, early.Y);
  EXPECT_TRUE(Selections.empty());
  EXPECT_EQ(Selected(cal), std::tuple(2024, 1, 20));
}

TEST_F(MonthCalTest, AtAnotherParentItStillNotifiesTheWindowItWasMadeIn) {
  HWND cal = Calendar();
  SetParent(cal, nullptr);
  POINT day = WhereDate(cal, 2024, 1, 9);
  Click(cal, day.X, day.Y);
  EXPECT_EQ(Selections, (std::vector<std::pair<int, std::tuple<int, int, int>>>{{MCN_SELCHANGE, {2024, 1, 9}},
                                                                                {MCN_SELECT, {2024, 1, 9}}}));
}

TEST_F(MonthCalTest, KeysMoveTheSelection) {
  struct Case {
    int Vk;
    std::tuple<int, int, int> Expected;
  };
  const Case cases[] = {
      {VK_LEFT, {2024, 1, 30}},   {VK_RIGHT, {2024, 2, 1}}, {VK_UP, {2024, 1, 24}},  {VK_DOWN, {2024, 2, 7}},
      {VK_PRIOR, {2023, 12, 31}}, {VK_NEXT, {2024, 2, 29}}, {VK_HOME, {2024, 1, 1}}, {VK_END, {2024, 1, 31}},
  };
  for (const Case& c : cases) {
    HWND cal = Calendar(0, Day(2024, 1, 31));
    SetFocus(cal);
    Selections.clear();
    PressKey(c.Vk);
    EXPECT_EQ(Selected(cal), c.Expected) << c.Vk;
    bool moved = c.Expected != std::tuple(2024, 1, 31);
    EXPECT_EQ(Selections.size(), moved ? 1u : 0u) << c.Vk;
    if (moved) {
      EXPECT_EQ(Selections[0], std::pair(int(MCN_SELCHANGE), c.Expected));
    }
    DestroyWindow(cal);
  }
  // The range holds the keys back, silently.
  HWND cal = Calendar(0, Day(2024, 1, 31));
  SYSTEMTIME range[2] = {Day(2024, 1, 1), Day(2024, 1, 31)};
  SendMessage(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
  SetFocus(cal);
  Selections.clear();
  PressKey(VK_RIGHT);
  EXPECT_EQ(Selected(cal), std::tuple(2024, 1, 31));
  EXPECT_TRUE(Selections.empty());
}

TEST_F(MonthCalTest, MonthButtonsRepeatWhileHeld) {
  HWND cal = Calendar();
  POINT next = Where(cal, MCHT_TITLEBTNNEXT).front();
  MouseDown(cal, next.X + 1, next.Y + 1);
  EXPECT_EQ(Selected(cal), std::tuple(2024, 2, 15));
  Advance(490);
  EXPECT_EQ(Selected(cal), std::tuple(2024, 2, 15));
  Advance(20);
  EXPECT_EQ(Selected(cal), std::tuple(2024, 3, 15));
  Advance(500);  // every 250 ms from then on
  EXPECT_EQ(Selected(cal), std::tuple(2024, 5, 15));
  MouseUp(cal, next.X + 1, next.Y + 1);
  Advance(1000);
  EXPECT_EQ(Selected(cal), std::tuple(2024, 5, 15));
  EXPECT_EQ(Count(MCN_SELCHANGE), 4);
  EXPECT_EQ(Count(MCN_SELECT), 0);
  POINT prev = Where(cal, MCHT_TITLEBTNPREV).front();
  Click(cal, prev.X + 1, prev.Y + 1);
  EXPECT_EQ(Selected(cal), std::tuple(2024, 4, 15));
}

// A held month button whose calendar leaves the screen (itself or the window it lies in hidden)
// lets go: the selection moves no further while nobody sees it, and the next press repeats again.
TEST_F(MonthCalTest, AHeldMonthButtonThatLeavesTheScreenLetsGo) {
  for (bool windowHidden : {false, true}) {
    HWND cal = Calendar();
    POINT next = Where(cal, MCHT_TITLEBTNNEXT).front();
    HWND hidden = windowHidden ? Parent : cal;
    MouseDown(cal, next.X + 1, next.Y + 1);
    ShowWindow(hidden, SW_HIDE);
    Advance(1000);
    EXPECT_EQ(Selected(cal), std::tuple(2024, 2, 15)) << windowHidden;
    EXPECT_NE(GetCapture(), cal);
    MouseUp(cal, next.X + 1, next.Y + 1);
    ShowWindow(hidden, SW_SHOW);
    MouseDown(cal, next.X + 1, next.Y + 1);
    Advance(510);
    EXPECT_EQ(Selected(cal), std::tuple(2024, 4, 15));
    MouseUp(cal, next.X + 1, next.Y + 1);
    DestroyWindow(cal);
  }
}

// The calendar has one view, the days of a month, whatever the title is clicked or scrolled to.
TEST_F(MonthCalTest, TheCurrentViewIsAlwaysTheMonth) {
  HWND cal = Calendar();
  EXPECT_EQ(SendMessage(cal, MCM_GETCURRENTVIEW, 0, 0), MCMV_MONTH);
  for (UINT part : {UINT(MCHT_TITLEBTNNEXT), UINT(MCHT_TITLEYEAR), UINT(MCHT_TITLEMONTH)}) {
    std::vector<POINT> at = Where(cal, part);
    ASSERT_FALSE(at.empty()) << part;
    Click(cal, at.front().X + 1, at.front().Y + 1);
    EXPECT_EQ(SendMessage(cal, MCM_GETCURRENTVIEW, 0, 0), MCMV_MONTH) << part;
  }
}

TEST_F(MonthCalTest, TitleUsesTheLocalesMonthNames) {
  auto titleWidth = [&](const char* locale) {
    FormatSettings = GetLocaleFormatSettings(locale);
    SetUserInterfaceLocale(locale);
    HWND cal = Calendar();
    auto month = Where(cal, MCHT_TITLEMONTH);
    DestroyWindow(cal);
    return month.back().X - month.front().X;
  };
  auto textWidth = [](const String& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE s;
    GetTextExtentPoint32(dc, text, -1, &s);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return s.cx;
  };
  EXPECT_NEAR(titleWidth("en_US"), textWidth("January"), 2);
  EXPECT_NEAR(titleWidth("zh_CN"), textWidth("一月"), 2);
  EXPECT_NE(textWidth("January"), textWidth("一月"));
}

// The calendar speaks the desktop's language whatever way its dates are written: a Chinese
// desktop writing dates the American way shows "一月", "周一" and "今天:" as one writing them its
// own way does, an English one "January", "Mon" and "Today:".
TEST_F(MonthCalTest, NamesFollowTheDesktopsLanguageNotItsDateFormats) {
  struct Desktop {
    const char* Language;
    const char* Formats;
  };
  // What the calendar paints, whole or only its today line.
  auto painted = [&](Desktop d, DWORD style, bool todayLine = false) {
    SetUserInterfaceLocale(d.Language);
    FormatSettings = GetLocaleFormatSettings(d.Formats);
    HWND cal = Calendar(style);
    RECT area;
    GetClientRect(cal, &area);
    TMemoryDC mem(area.Right, area.Bottom);
    SendMessage(cal, WM_PRINTCLIENT, WPARAM(mem.GetHandle()), 0);
    if (todayLine) {
      const std::vector<POINT> line = Where(cal, MCHT_TODAYLINK);
      EXPECT_FALSE(line.empty());
      if (!line.empty()) area = {line.front().X, line.front().Y, line.back().X + 1, line.back().Y + 1};
    }
    DestroyWindow(cal);
    return BitmapPixels(mem.GetBitmap(), area);
  };
  const Desktop chineseWithAmericanDates{"zh_CN.UTF-8", "en_US"}, chinese{"zh_CN.UTF-8", "zh_CN"},
      english{"en_US.UTF-8", "en_US"}, englishWithChineseDates{"en_US.UTF-8", "zh_CN"};
  // The month and day names (without the today line, whose date is written in the formats).
  EXPECT_EQ(painted(chineseWithAmericanDates, MCS_NOTODAY), painted(chinese, MCS_NOTODAY));
  EXPECT_EQ(painted(englishWithChineseDates, MCS_NOTODAY), painted(english, MCS_NOTODAY));
  EXPECT_NE(painted(chineseWithAmericanDates, MCS_NOTODAY), painted(english, MCS_NOTODAY));
  // The today line's phrase: one date, two languages.
  EXPECT_NE(painted(chineseWithAmericanDates, 0, true), painted(english, 0, true));
}

TEST_F(MonthCalTest, SystemTimeConvertsBothWays) {
  SYSTEMTIME st;
  DateTimeToSystemTime(EncodeDateTime(2024, 2, 29, 13, 45, 30, 250), st);
  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wMonth, 2);
  EXPECT_EQ(st.wDay, 29);
  EXPECT_EQ(st.wDayOfWeek, 4);  // Thursday
  EXPECT_EQ(st.wHour, 13);
  EXPECT_EQ(st.wMinute, 45);
  EXPECT_EQ(st.wSecond, 30);
  EXPECT_EQ(st.wMilliseconds, 250);
  EXPECT_DOUBLE_EQ(SystemTimeToDateTime(st), EncodeDateTime(2024, 2, 29, 13, 45, 30, 250));
  st.wMonth = 13;
  EXPECT_THROW(SystemTimeToDateTime(st), EConvertError);
}

}  // namespace
