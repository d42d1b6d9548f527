// The month calendar: one month at a time under a title with the month and year and buttons to
// the previous and next month (repeating while held), the locale's day names, six weeks of days
// (days of the neighbouring months greyed), and a "today" line. One date is selected; the user
// changes it by clicking, by the arrow and page keys, by the month buttons and by the today
// line, and the parent hears MCN_SELCHANGE (and MCN_SELECT for a deliberate pick).

#include <array>
#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/UILanguage.h"
#include "platform/windows/ComCtlInternal.h"

// ==== SYSTEMTIME ====================================================================================
void DateTimeToSystemTime(TDateTime value, SYSTEMTIME& st) {
  Word y, mo, d, h, mi, s, ms;
  DecodeDateTime(value, y, mo, d, h, mi, s, ms);
  st = SYSTEMTIME{y, mo, Word(DayOfWeek(value) - 1), d, h, mi, s, ms};
}

TDateTime SystemTimeToDateTime(const SYSTEMTIME& st) {
  return EncodeDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

namespace {

using namespace comctl;

constexpr UINT_PTR RepeatTimer = 1;
constexpr UINT FirstRepeatMs = 500;
constexpr UINT RepeatMs = 250;
constexpr int Margin = 4;
constexpr int Weeks = 6;

bool ValidDate(const SYSTEMTIME* st) {
  TDateTime v;
  return st && TryEncodeDate(st->wYear, st->wMonth, st->wDay, v);
}
TDateTime DateFrom(const SYSTEMTIME& st) { return EncodeDate(st.wYear, st.wMonth, st.wDay); }
SYSTEMTIME SystemDate(TDateTime date) {
  SYSTEMTIME st;
  DateTimeToSystemTime(DateOf(date), st);
  return st;
}

// Monday = 0 .. Sunday = 6, as MCM_SETFIRSTDAYOFWEEK counts.
int WeekdayMondayFirst(TDateTime date) { return (DayOfWeek(date) + 5) % 7; }

// The ISO week number of the week that holds the date's Thursday.
int IsoWeek(TDateTime date) {
  TDateTime thursday = DateOf(date) - WeekdayMondayFirst(date) + 3;
  TDateTime jan1 = EncodeDate(YearOf(thursday), 1, 1);
  return int(std::floor(thursday - jan1)) / 7 + 1;
}

// The calendar speaks the desktop's language: its month and day names and its one phrase.
TFormatSettings CalendarNames() { return GetLocaleFormatSettings(GetUserInterfaceLocale()); }
String TodayLabel() { return IsChineseUserInterface() ? "今天:" : "Today:"; }

struct Geometry {
  RECT Title, Prev, Next, MonthText, YearText, Names, Grid, Weeks, Today;
  int CellW = 0, CellH = 0;
  SIZE Min{};
};

class MonthCal : public Control {
public:
  // As the system's common controls do, it keeps notifying the window it was made in when it
  // moves to another parent (a drop-down calendar leaves its form for the desktop).
  MonthCal(HWND hwnd, const CREATESTRUCT& cs) : Control(hwnd) {
    SetNotifyTo(cs.hwndParent);
    today_ = DateOf(Date());
    cur_ = today_;
    ShowMonthOf(cur_);
    colors_ = {GetSysColor(COLOR_WINDOW),      GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_ACTIVECAPTION),
               GetSysColor(COLOR_CAPTIONTEXT), GetSysColor(COLOR_WINDOW),     GetSysColor(COLOR_GRAYTEXT)};
  }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case MCM_GETCURSEL: return Out(lParam, cur_);
      case MCM_SETCURSEL: return SetCurSel(reinterpret_cast<const SYSTEMTIME*>(lParam));
      case MCM_GETMAXSELCOUNT: return 1;
      case MCM_SETRANGE: return SetRange(DWORD(wParam), reinterpret_cast<const SYSTEMTIME*>(lParam));
      case MCM_GETRANGE: return GetRange(reinterpret_cast<SYSTEMTIME*>(lParam));
      case MCM_GETMINREQRECT: return GetMinReqRect(reinterpret_cast<RECT*>(lParam));
      case MCM_SETTODAY: return SetToday(reinterpret_cast<const SYSTEMTIME*>(lParam));
      case MCM_GETTODAY: return Out(lParam, today_);
      case MCM_SETFIRSTDAYOFWEEK: return SetFirstDayOfWeek(int(lParam));
      case MCM_GETFIRSTDAYOFWEEK: return GetFirstDayOfWeek();
      case MCM_SETCOLOR: return SetColor(size_t(wParam), COLORREF(lParam));
      case MCM_GETCOLOR: return wParam < colors_.size() ? LRESULT(colors_[wParam]) : LRESULT(CLR_INVALID);
      case MCM_SETMONTHDELTA: return std::exchange(monthDelta_, int(wParam));
      case MCM_GETMONTHDELTA: return monthDelta_ ? monthDelta_ : 1;
      case MCM_GETCURRENTVIEW: return MCMV_MONTH;  // the calendar shows the days of months only
      case MCM_HITTEST: return HitTest(reinterpret_cast<MCHITTESTINFO*>(lParam));
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: Press(PointOf(lParam)); return 0;
      case WM_LBUTTONUP: StopRepeat(); return 0;
      case WM_CAPTURECHANGED: StopRepeat(); return 0;
      case WM_TIMER:
        if (wParam == RepeatTimer) Repeat();
        return 0;
      // Dropped down from another control, the calendar never takes the activation.
      case WM_MOUSEACTIVATE: return (GetStyle() & WS_POPUP) ? MA_NOACTIVATE : Default(msg, wParam, lParam);
      case WM_KEYDOWN: return Key(int(wParam)) ? 0 : Default(msg, wParam, lParam);
      case WM_GETDLGCODE: return DLGC_WANTARROWS;
      case WM_SETFOCUS:
      case WM_KILLFOCUS: Invalidate(); return 0;
      case WM_SIZE: Invalidate(); return 0;
      default: return Default(msg, wParam, lParam);
    }
  }

private:
  static constexpr int LocaleFirstDay = 6;  // Sunday
  enum Button { NoButton, PrevButton, NextButton };

  // ---- Messages -----------------------------------------------------------------------------
  LRESULT SetCurSel(const SYSTEMTIME* st) {
    if (!ValidDate(st) || !InRange(DateFrom(*st))) return FALSE;
    cur_ = DateFrom(*st);
    ShowMonthOf(cur_);
    return TRUE;
  }
  LRESULT GetRange(SYSTEMTIME* st) const {
    if (st && (rangeFlags_ & GDTR_MIN)) st[0] = SystemDate(min_);
    if (st && (rangeFlags_ & GDTR_MAX)) st[1] = SystemDate(max_);
    return LRESULT(rangeFlags_);
  }
  LRESULT GetMinReqRect(RECT* r) const {
    if (!r) return FALSE;
    SIZE s = Layout().Min;
    *r = RECT{0, 0, s.cx, s.cy};
    return TRUE;
  }
  LRESULT SetToday(const SYSTEMTIME* st) {
    today_ = ValidDate(st) ? DateFrom(*st) : DateOf(Date());
    Invalidate();
    return 0;
  }
  // The day in the low word; the high word says whether it differs from the locale's.
  LRESULT GetFirstDayOfWeek() const { return MAKELRESULT(WORD(firstDay_), firstDay_ != LocaleFirstDay); }
  LRESULT SetFirstDayOfWeek(int day) {
    LRESULT old = GetFirstDayOfWeek();
    firstDay_ = day >= 0 && day <= 6 ? day : LocaleFirstDay;
    Invalidate();
    return old;
  }
  LRESULT SetColor(size_t index, COLORREF color) {
    if (index >= colors_.size()) return LRESULT(CLR_INVALID);
    COLORREF old = std::exchange(colors_[index], color);
    Invalidate();
    return LRESULT(old);
  }
  LRESULT HitTest(MCHITTESTINFO* info) const {
    if (!info) return MCHT_NOWHERE;
    SYSTEMTIME st;
    info->uHit = HitTest(info->pt, st);
    info->st = st;
    return info->uHit;
  }

  LRESULT Out(LPARAM lParam, TDateTime date) const {
    auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
    if (!st) return FALSE;
    *st = SystemDate(date);
    return TRUE;
  }

  bool InRange(TDateTime date) const {
    return !((rangeFlags_ & GDTR_MIN) && date < min_) && !((rangeFlags_ & GDTR_MAX) && date > max_);
  }
  TDateTime Clamp(TDateTime date) const {
    if ((rangeFlags_ & GDTR_MIN) && date < min_) return min_;
    if ((rangeFlags_ & GDTR_MAX) && date > max_) return max_;
    return date;
  }
  LRESULT SetRange(DWORD flags, const SYSTEMTIME* st) {
    if (!st) return FALSE;
    if (((flags & GDTR_MIN) && !ValidDate(&st[0])) || ((flags & GDTR_MAX) && !ValidDate(&st[1]))) return FALSE;
    TDateTime lo = (flags & GDTR_MIN) ? DateFrom(st[0]) : 0, hi = (flags & GDTR_MAX) ? DateFrom(st[1]) : 0;
    if ((flags & GDTR_MIN) && (flags & GDTR_MAX) && lo > hi) return FALSE;
    rangeFlags_ = flags & (GDTR_MIN | GDTR_MAX);
    min_ = lo;
    max_ = hi;
    cur_ = Clamp(cur_);
    ShowMonthOf(cur_);
    return TRUE;
  }

  void ShowMonthOf(TDateTime date) {
    viewYear_ = YearOf(date);
    viewMonth_ = MonthOf(date);
    Invalidate();
  }
  TDateTime FirstOfView() const { return EncodeDate(Word(viewYear_), Word(viewMonth_), 1); }
  // The first date shown: a whole week of the month before when the month starts a row.
  TDateTime GridStart() const {
    TDateTime first = FirstOfView();
    int lead = (WeekdayMondayFirst(first) - firstDay_ + 7) % 7;
    return first - (lead == 0 ? 7 : lead);
  }

  // ---- Geometry -----------------------------------------------------------------------------
  String TitleMonth() const { return CalendarNames().LongMonthNames[size_t(viewMonth_ - 1)]; }
  String TitleYear() const { return std::to_string(viewYear_); }
  String TodayText() const { return TodayLabel() + " " + DateToStr(today_); }
  String DayName(int column) const {
    int sundayFirst = (firstDay_ + column + 1) % 7;  // Monday = 0 -> ShortDayNames[1]
    return CalendarNames().ShortDayNames[size_t(sundayFirst)];
  }

  Geometry Layout() const {
    return Measure(*this, [&](HDC dc) {
      Geometry g;
      int textH = TextHeight(dc);
      int cellW = TextSize(dc, "00").cx;
      for (int i = 0; i < 7; ++i) cellW = std::max(cellW, TextSize(dc, DayName(i)).cx);
      g.CellW = cellW + 8;
      g.CellH = textH + 2;
      int weekW = Has(MCS_WEEKNUMBERS) ? g.CellW : 0;
      int titleH = textH + 10;
      int width = 2 * Margin + weekW + 7 * g.CellW;
      int button = titleH - 6;
      String month = TitleMonth(), year = TitleYear();
      int monthW = TextSize(dc, month).cx, yearW = TextSize(dc, year).cx, space = TextSize(dc, " ").cx;
      width = std::max(width, monthW + space + yearW + 2 * button + 4 * Margin);
      bool today = !Has(MCS_NOTODAY);
      if (today) width = std::max(width, TextSize(dc, TodayText()).cx + 3 * Margin + 20);
      int y = 0;
      g.Title = {0, y, width, y + titleH};
      g.Prev = {Margin, 3, Margin + button, 3 + button};
      g.Next = {width - Margin - button, 3, width - Margin, 3 + button};
      int textX = (width - (monthW + space + yearW)) / 2, textY = (titleH - textH) / 2;
      g.MonthText = {textX, textY, textX + monthW, textY + textH};
      g.YearText = {textX + monthW + space, textY, textX + monthW + space + yearW, textY + textH};
      y += titleH + Margin;
      int gridX = Margin + weekW;
      g.Names = {gridX, y, gridX + 7 * g.CellW, y + g.CellH};
      y += g.CellH + 1;
      g.Grid = {gridX, y, gridX + 7 * g.CellW, y + Weeks * g.CellH};
      g.Weeks = {Margin, y, gridX, g.Grid.Bottom};
      y = g.Grid.Bottom;
      g.Today = today ? RECT{Margin, y + 2, width - Margin, y + 2 + textH + 4} : RECT{0, y, 0, y};
      y = g.Today.Bottom + Margin;
      g.Min = SIZE{width, y};
      return g;
    });
  }

  RECT CellRect(const Geometry& g, int index) const {
    int row = index / 7, col = index % 7;
    int x = g.Grid.Left + col * g.CellW, y = g.Grid.Top + row * g.CellH;
    return RECT{x, y, x + g.CellW, y + g.CellH};
  }

  UINT HitTest(POINT p, SYSTEMTIME& st) const {
    st = SYSTEMTIME{};
    RECT client = GetClient();
    if (!PtInRect(client, p)) return MCHT_NOWHERE;
    Geometry g = Layout();
    if (PtInRect(g.Prev, p)) return MCHT_TITLEBTNPREV;
    if (PtInRect(g.Next, p)) return MCHT_TITLEBTNNEXT;
    if (PtInRect(g.MonthText, p)) return MCHT_TITLEMONTH;
    if (PtInRect(g.YearText, p)) return MCHT_TITLEYEAR;
    if (PtInRect(g.Title, p)) return MCHT_TITLEBK;
    if (PtInRect(g.Names, p)) {
      st.wDayOfWeek = WORD((firstDay_ + (p.X - g.Names.Left) / g.CellW + 1) % 7);
      return MCHT_CALENDARDAY;
    }
    if (PtInRect(g.Grid, p)) {
      int index = (p.Y - g.Grid.Top) / g.CellH * 7 + (p.X - g.Grid.Left) / g.CellW;
      TDateTime date = GridStart() + index;
      st = SystemDate(date);
      int month = MonthOf(date);
      if (month == viewMonth_) return MCHT_CALENDARDATE;
      return date < FirstOfView() ? MCHT_CALENDARDATEPREV : MCHT_CALENDARDATENEXT;
    }
    if (PtInRect(g.Weeks, p)) return MCHT_CALENDARWEEKNUM;
    if (!Has(MCS_NOTODAY) && PtInRect(g.Today, p)) return MCHT_TODAYLINK;
    return MCHT_CALENDARBK;
  }

  // ---- Changing the selection ----------------------------------------------------------------
  // Moves the selection (kept inside the range) and shows its month; false when nothing changed.
  bool Select(TDateTime date) {
    date = Clamp(DateOf(date));
    bool changed = date != cur_;
    cur_ = date;
    ShowMonthOf(cur_);
    if (changed) NotifySelection(MCN_SELCHANGE);
    return changed;
  }
  void NotifySelection(int code) const {
    NMSELCHANGE nm;
    nm.stSelStart = nm.stSelEnd = SystemDate(cur_);
    Notify(nm.nmhdr, code);
  }

  // The view moves by whole months and the selection moves with it.
  void Scroll(int months) {
    int delta = months * (monthDelta_ ? monthDelta_ : 1);
    TDateTime first = IncMonth(FirstOfView(), delta);
    TDateTime last = IncMonth(first, 1) - 1;
    if (((rangeFlags_ & GDTR_MIN) && last < min_) || ((rangeFlags_ & GDTR_MAX) && first > max_)) return;
    viewYear_ = YearOf(first);
    viewMonth_ = MonthOf(first);
    // The range may hold the selection back; the view still shows the month asked for.
    TDateTime target = Clamp(IncMonth(cur_, delta));
    if (target != cur_) {
      cur_ = target;
      NotifySelection(MCN_SELCHANGE);
    }
    Invalidate();
  }

  void Press(POINT p) {
    if (!(GetStyle() & WS_POPUP) && GetFocus() != GetHwnd()) SetFocus(GetHwnd());
    SYSTEMTIME st;
    UINT hit = HitTest(p, st);
    switch (hit) {
      case MCHT_TITLEBTNPREV:
      case MCHT_TITLEBTNNEXT:
        held_ = hit == MCHT_TITLEBTNPREV ? PrevButton : NextButton;
        SetCapture(GetHwnd());
        Scroll(held_ == PrevButton ? -1 : 1);
        SetTimer(GetHwnd(), RepeatTimer, FirstRepeatMs, nullptr);
        return;
      case MCHT_CALENDARDATE:
      case MCHT_CALENDARDATEPREV:
      case MCHT_CALENDARDATENEXT: {
        TDateTime date = DateFrom(st);
        if (!InRange(date)) return;
        Select(date);
        NotifySelection(MCN_SELECT);
        return;
      }
      case MCHT_TODAYLINK:
        if (!InRange(today_)) return;
        Select(today_);
        NotifySelection(MCN_SELECT);
        return;
      default: return;
    }
  }
  // A calendar no longer on the screen (it or its window hidden under the held button) lets go: it
  // must not go on moving a selection nobody sees.
  void Repeat() {
    if (held_ == NoButton) return;
    if (!IsWindowVisible(GetHwnd())) return StopRepeat();
    SetTimer(GetHwnd(), RepeatTimer, RepeatMs, nullptr);
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(GetHwnd(), &p);
    Geometry g = Layout();
    if (PtInRect(held_ == PrevButton ? g.Prev : g.Next, p)) Scroll(held_ == PrevButton ? -1 : 1);
  }
  void StopRepeat() {
    if (held_ == NoButton) return;
    held_ = NoButton;
    KillTimer(GetHwnd(), RepeatTimer);
    if (GetCapture() == GetHwnd()) ReleaseCapture();
    Invalidate();
  }

  bool Key(int vk) {
    switch (vk) {
      case VK_LEFT: Select(cur_ - 1); return true;
      case VK_RIGHT: Select(cur_ + 1); return true;
      case VK_UP: Select(cur_ - 7); return true;
      case VK_DOWN: Select(cur_ + 7); return true;
      case VK_PRIOR: Scroll(-1); return true;
      case VK_NEXT: Scroll(1); return true;
      case VK_HOME: Select(cur_ - DayOf(cur_) + 1); return true;
      case VK_END: Select(cur_ - DayOf(cur_) + DaysInMonth(cur_)); return true;
      case VK_RETURN: NotifySelection(MCN_SELECT); return true;
      default: return false;
    }
  }

  // ---- Painting -----------------------------------------------------------------------------
  void Paint(HDC dc) override {
    Geometry g = Layout();
    FillSolid(dc, GetClient(), colors_[MCSC_MONTHBK]);
    SetBkMode(dc, TRANSPARENT);
    PaintTitle(dc, g);
    SetTextColor(dc, colors_[MCSC_TITLEBK]);
    for (int i = 0; i < 7; ++i) {
      RECT r{g.Names.Left + i * g.CellW, g.Names.Top, g.Names.Left + (i + 1) * g.CellW, g.Names.Bottom};
      DrawText(dc, DayName(i), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    FillSolid(dc, RECT{g.Names.Left, g.Names.Bottom, g.Names.Right, g.Names.Bottom + 1}, colors_[MCSC_TEXT]);
    PaintDays(dc, g);
    if (!Has(MCS_NOTODAY)) PaintToday(dc, g);
  }

  void PaintTitle(HDC dc, const Geometry& g) {
    FillSolid(dc, g.Title, colors_[MCSC_TITLEBK]);
    SetTextColor(dc, colors_[MCSC_TITLETEXT]);
    RECT month = g.MonthText, year = g.YearText;
    DrawText(dc, TitleMonth(), -1, &month, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    DrawText(dc, TitleYear(), -1, &year, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    for (Button b : {PrevButton, NextButton}) {
      RECT r = b == PrevButton ? g.Prev : g.Next;
      DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (held_ == b ? UINT(DFCS_PUSHED) : 0u));
      DrawArrow(dc, r, b == PrevButton ? Arrow::Left : Arrow::Right, GetSysColor(COLOR_BTNTEXT));
    }
  }

  void PaintDays(HDC dc, const Geometry& g) {
    TDateTime start = GridStart();
    bool focused = GetFocus() == GetHwnd() || (GetStyle() & WS_POPUP);
    for (int i = 0; i < 7 * Weeks; ++i) {
      TDateTime date = start + i;
      RECT r = CellRect(g, i);
      bool trailing = int(MonthOf(date)) != viewMonth_;
      COLORREF text = trailing || !InRange(date) ? colors_[MCSC_TRAILINGTEXT] : colors_[MCSC_TEXT];
      if (date == cur_ && !trailing) {
        FillSolid(dc, r, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        if (focused) text = GetSysColor(COLOR_HIGHLIGHTTEXT);
      }
      SetTextColor(dc, text);
      DrawText(dc, std::to_string(DayOf(date)), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      if (date == today_ && !Has(MCS_NOTODAYCIRCLE)) FrameToday(dc, r);
    }
    if (Has(MCS_WEEKNUMBERS)) {
      SetTextColor(dc, colors_[MCSC_TITLEBK]);
      for (int row = 0; row < Weeks; ++row) {
        RECT r{g.Weeks.Left, g.Grid.Top + row * g.CellH, g.Weeks.Right - 2, g.Grid.Top + (row + 1) * g.CellH};
        DrawText(dc, std::to_string(IsoWeek(start + row * 7)), -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      }
      FillSolid(dc, RECT{g.Weeks.Right - 1, g.Grid.Top, g.Weeks.Right, g.Grid.Bottom}, colors_[MCSC_TEXT]);
    }
  }

  static void FrameToday(HDC dc, const RECT& r) {
    TSelectedObject pen(dc, CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), TSelectedObject::soOwned);
    TSelectedObject brush(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, r.Left, r.Top, r.Right, r.Bottom, 6, 6);
  }

  void PaintToday(HDC dc, const Geometry& g) {
    RECT mark{g.Today.Left, g.Today.Top + 1, g.Today.Left + 16, g.Today.Bottom - 1};
    if (!Has(MCS_NOTODAYCIRCLE)) FrameToday(dc, mark);
    RECT text{mark.Right + Margin, g.Today.Top, g.Today.Right, g.Today.Bottom};
    SetTextColor(dc, colors_[MCSC_TEXT]);
    DrawText(dc, TodayText(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }

  TDateTime cur_ = 0, today_ = 0, min_ = 0, max_ = 0;
  DWORD rangeFlags_ = 0;
  int viewYear_ = 1900, viewMonth_ = 1;
  int firstDay_ = LocaleFirstDay;
  int monthDelta_ = 0;
  std::array<COLORREF, 6> colors_{};
  Button held_ = NoButton;
};

}  // namespace

void RegisterMonthCalClass() { RegisterControl<MonthCal>(MONTHCAL_CLASS, CS_DBLCLKS, -1); }
