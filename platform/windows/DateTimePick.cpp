// The date-time picker: a date and/or time shown through a format of fields (day, month, year,
// hours, minutes, seconds, am/pm, names and literal text), edited in place: Left/Right pick a
// field, Up/Down step it, digits type it. A check box (DTS_SHOWNONE) says whether there is a
// value at all. The button on the right drops a month calendar below the control (closing on a
// pick, Escape or a click elsewhere); DTS_UPDOWN puts arrow buttons there instead. Every change
// the user makes is reported with DTN_DATETIMECHANGE.

#include <array>
#include <cctype>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/ComCtlInternal.h"

namespace {

using namespace comctl;

enum class Kind { Literal, Day, DayName, Month, MonthName, Year, Hour12, Hour24, Minute, Second, AmPm };

struct Field {
  Kind What = Kind::Literal;
  int Letters = 1;  // how many format letters (dd = 2, MMMM = 4, ...)
  String Text;      // literal text
  bool Editable() const { return What != Kind::Literal; }
};

// Parses the picker's own format letters: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy, h hh (12
// hours), H HH, m mm, s ss, t tt, 'quoted text'; any other character is literal.
std::vector<Field> ParseFormat(const String& format) {
  std::vector<Field> fields;
  auto literal = [&](const String& text) {
    if (!fields.empty() && fields.back().What == Kind::Literal)
      fields.back().Text += text;
    else
      fields.push_back({Kind::Literal, 1, text});
  };
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    if (c == '\'') {
      size_t end = format.find('\'', i + 1);
      if (end == String::npos) end = format.size();
      literal(end == i + 1 ? String("'") : format.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t run = format.find_first_not_of(c, i);
    int n = int((run == String::npos ? format.size() : run) - i);
    Kind kind = Kind::Literal;
    switch (c) {
      case 'd': kind = n >= 3 ? Kind::DayName : Kind::Day; break;
      case 'M': kind = n >= 3 ? Kind::MonthName : Kind::Month; break;
      case 'y': kind = Kind::Year; break;
      case 'h': kind = Kind::Hour12; break;
      case 'H': kind = Kind::Hour24; break;
      case 'm': kind = Kind::Minute; break;
      case 's': kind = Kind::Second; break;
      case 't': kind = Kind::AmPm; break;
      default: break;
    }
    if (kind == Kind::Literal)
      literal(format.substr(i, size_t(n)));
    else
      fields.push_back({kind, std::min(n, 4), {}});
    i += size_t(n);
  }
  return fields;
}

// The locale's date and time formats written with the picker's letters: quoted text stays,
// minutes are "m" only right after hours, "AMPM"/"am/pm" become "tt", hours are 12-hour only
// with an am/pm code, and the separators are the locale's.
String FromLocaleFormat(const String& format) {
  const String lower = LowerCase(format);
  bool twelve =
      lower.find("ampm") != String::npos || lower.find("am/pm") != String::npos || lower.find("a/p") != String::npos;
  String out;
  bool afterHour = false;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i], lc = lower[i];
    if (c == '\'' || c == '"') {
      size_t end = format.find(c, i + 1);
      if (end == String::npos) end = format.size();
      out += "'" + format.substr(i + 1, end - i - 1) + "'";
      i = end;
    } else if (lower.compare(i, 4, "ampm") == 0 || lower.compare(i, 5, "am/pm") == 0) {
      out += "tt";
      i += lower.compare(i, 4, "ampm") == 0 ? 3 : 4;
    } else if (lower.compare(i, 3, "a/p") == 0) {
      out += "t";
      i += 2;
    } else if (lc == 'h') {
      out += twelve ? 'h' : 'H';
      afterHour = true;
    } else if (lc == 'm') {
      out += afterHour ? 'm' : 'M';
    } else if (lc == 'n') {
      out += 'm';
    } else if (lc == 'd' || lc == 'y' || lc == 's') {
      out += lc;
      if (lc != 's') afterHour = false;
    } else if (c == '/') {
      out += String("'") + FormatSettings.DateSeparator + "'";
    } else if (c == ':') {
      out += String("'") + FormatSettings.TimeSeparator + "'";
    } else if (lc == 'z') {
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      out += String("'") + c + "'";
    } else {
      out += c;
    }
  }
  return out;
}

String Pad(int value, int width) {
  String s = std::to_string(value);
  return s.size() < size_t(width) ? String(size_t(width) - s.size(), '0') + s : s;
}

struct Parts {
  int Year, Month, Day, Hour, Minute, Second;
};
Parts Split(TDateTime v) {
  Word y, mo, d, h, mi, s, ms;
  DecodeDateTime(v, y, mo, d, h, mi, s, ms);
  return {y, mo, d, h, mi, s};
}
TDateTime Join(const Parts& p) {
  int day = std::min(p.Day, int(DaysInAMonth(Word(p.Year), Word(p.Month))));
  return EncodeDateTime(Word(p.Year), Word(p.Month), Word(day), Word(p.Hour), Word(p.Minute), Word(p.Second), 0);
}

String FieldText(const Field& f, TDateTime v) {
  Parts p = Split(v);
  switch (f.What) {
    case Kind::Literal: return f.Text;
    case Kind::Day: return Pad(p.Day, f.Letters);
    case Kind::DayName: {
      size_t dow = size_t(DayOfWeek(v) - 1);
      return f.Letters == 3 ? FormatSettings.ShortDayNames[dow] : FormatSettings.LongDayNames[dow];
    }
    case Kind::Month: return Pad(p.Month, f.Letters);
    case Kind::MonthName:
      return f.Letters == 3 ? FormatSettings.ShortMonthNames[size_t(p.Month - 1)]
                            : FormatSettings.LongMonthNames[size_t(p.Month - 1)];
    case Kind::Year:
      if (f.Letters == 1) return std::to_string(p.Year % 10);
      if (f.Letters == 2) return Pad(p.Year % 100, 2);
      return Pad(p.Year, 4);
    case Kind::Hour12: return Pad(p.Hour % 12 == 0 ? 12 : p.Hour % 12, f.Letters);
    case Kind::Hour24: return Pad(p.Hour, f.Letters);
    case Kind::Minute: return Pad(p.Minute, f.Letters);
    case Kind::Second: return Pad(p.Second, f.Letters);
    case Kind::AmPm: {
      String s = p.Hour < 12 ? FormatSettings.TimeAMString : FormatSettings.TimePMString;
      return f.Letters == 1 && !s.empty() ? s.substr(0, 1) : s;
    }
  }
  return {};
}

// How many digits a field takes, and its largest typed value.
int MaxDigits(const Field& f) { return f.What == Kind::Year ? (f.Letters <= 2 ? 2 : 4) : 2; }
int MaxTyped(const Field& f) {
  switch (f.What) {
    case Kind::Day: return 31;
    case Kind::Month: return 12;
    case Kind::Year: return f.Letters <= 2 ? 99 : 9999;
    case Kind::Hour12: return 12;
    case Kind::Hour24: return 23;
    case Kind::Minute:
    case Kind::Second: return 59;
    default: return 0;
  }
}
bool Typeable(const Field& f) { return MaxTyped(f) > 0; }

// A two-digit year falls in the hundred years that start TwoDigitYearCenturyWindow years ago.
int ExpandYear(int twoDigits) {
  int now = CurrentYear();
  int start = now - FormatSettings.TwoDigitYearCenturyWindow;
  int year = start - start % 100 + twoDigits;
  return year < start ? year + 100 : year;
}

// The value with one field stepped by delta (wrapping inside the field) or set to typed.
TDateTime Stepped(const Field& f, TDateTime v, int delta) {
  Parts p = Split(v);
  auto wrap = [](int x, int lo, int hi) { return lo + ((x - lo) % (hi - lo + 1) + (hi - lo + 1)) % (hi - lo + 1); };
  switch (f.What) {
    case Kind::Day:
    case Kind::DayName: {
      int days = DaysInAMonth(Word(p.Year), Word(p.Month));
      p.Day = wrap(p.Day + delta, 1, days);
      break;
    }
    case Kind::Month:
    case Kind::MonthName: p.Month = wrap(p.Month + delta, 1, 12); break;
    case Kind::Year: p.Year = std::clamp(p.Year + delta, 1, 9999); break;
    case Kind::Hour12:
    case Kind::Hour24: p.Hour = wrap(p.Hour + delta, 0, 23); break;
    case Kind::Minute: p.Minute = wrap(p.Minute + delta, 0, 59); break;
    case Kind::Second: p.Second = wrap(p.Second + delta, 0, 59); break;
    case Kind::AmPm: p.Hour = (p.Hour + 12) % 24; break;
    case Kind::Literal: break;
  }
  return Join(p);
}
TDateTime Typed(const Field& f, TDateTime v, int typed) {
  Parts p = Split(v);
  switch (f.What) {
    case Kind::Day: p.Day = std::clamp(typed, 1, int(DaysInAMonth(Word(p.Year), Word(p.Month)))); break;
    case Kind::Month: p.Month = std::clamp(typed, 1, 12); break;
    case Kind::Year: p.Year = f.Letters <= 2 ? ExpandYear(typed) : std::clamp(typed, 1, 9999); break;
    case Kind::Hour12: p.Hour = (typed % 12) + (p.Hour >= 12 ? 12 : 0); break;
    case Kind::Hour24: p.Hour = std::clamp(typed, 0, 23); break;
    case Kind::Minute: p.Minute = std::clamp(typed, 0, 59); break;
    case Kind::Second: p.Second = std::clamp(typed, 0, 59); break;
    default: break;
  }
  return Join(p);
}

class DateTimePick;
DateTimePick* dropped = nullptr;  // the picker whose calendar is down (one at a time)
HHOOK mouseHook = nullptr;

constexpr int kCheckBoxSize = 13;
constexpr int Gap = 2;

class DateTimePick : public Control {
public:
  DateTimePick(HWND hwnd, const CREATESTRUCT&) : Control(hwnd) {
    Word h, mi, s, ms;
    TDateTime now = Now();
    DecodeTime(now, h, mi, s, ms);
    value_ = DateOf(now) + EncodeTime(h, mi, s, 0);
    mcColors_ = {GetSysColor(COLOR_WINDOW),      GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_ACTIVECAPTION),
                 GetSysColor(COLOR_CAPTIONTEXT), GetSysColor(COLOR_WINDOW),     GetSysColor(COLOR_GRAYTEXT)};
  }
  ~DateTimePick() override { CloseUp(false); }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_CREATE: ApplyFormat(); return 0;
      case WM_STYLECHANGED: ApplyFormat(); return 0;
      case DTM_GETSYSTEMTIME: return GetSystemTime(reinterpret_cast<SYSTEMTIME*>(lParam));
      case DTM_SETSYSTEMTIME: return SetSystemTime(LRESULT(wParam), reinterpret_cast<const SYSTEMTIME*>(lParam));
      case DTM_SETRANGE: return SetRange(DWORD(wParam), reinterpret_cast<const SYSTEMTIME*>(lParam));
      case DTM_GETRANGE: return GetRange(reinterpret_cast<SYSTEMTIME*>(lParam));
      case DTM_SETFORMAT: return SetFormat(reinterpret_cast<const char*>(lParam));
      case DTM_GETMONTHCAL: return reinterpret_cast<LRESULT>(calendar_);
      case DTM_SETMCCOLOR: return SetCalendarColor(size_t(wParam), COLORREF(lParam));
      case DTM_GETMCCOLOR: return wParam < mcColors_.size() ? LRESULT(mcColors_[wParam]) : LRESULT(CLR_INVALID);
      case DTM_SETMCFONT: mcFont_ = reinterpret_cast<HFONT>(wParam); return 0;
      case DTM_GETMCFONT: return reinterpret_cast<LRESULT>(mcFont_);
      case WM_NOTIFY: return FromCalendar(reinterpret_cast<NMHDR*>(lParam));
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: Press(PointOf(lParam)); return 0;
      case WM_KEYDOWN: return Key(int(wParam)) ? 0 : Default(msg, wParam, lParam);
      case WM_SYSKEYDOWN: return SysKeyDown(msg, wParam, lParam);
      case WM_CHAR: Char(char16_t(wParam)); return 0;
      case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_SETFOCUS: Invalidate(); return 0;
      case WM_KILLFOCUS: return LoseFocus();
      case WM_ENABLE: Invalidate(); return 0;
      default: return Default(msg, wParam, lParam);
    }
  }

  // The mouse hook: a press anywhere but on the calendar closes it; a press on the picker's own
  // button only closes it (and is eaten), so the button toggles.
  bool MousePressed(HWND target, POINT screen) {
    if (!calendar_ || target == calendar_ || IsChild(calendar_, target)) return false;
    POINT p = screen;
    ScreenToClient(GetHwnd(), &p);
    bool onButton = target == GetHwnd() && PtInRect(ButtonRect(), p);
    CloseUp(true);
    return onButton;
  }

private:
  // ---- Messages -----------------------------------------------------------------------------
  LRESULT GetSystemTime(SYSTEMTIME* st) const {
    if (!st) return GDT_ERROR;
    if (none_) return GDT_NONE;
    DateTimeToSystemTime(value_, *st);
    return GDT_VALID;
  }
  LRESULT GetRange(SYSTEMTIME* st) const {
    if (st && (rangeFlags_ & GDTR_MIN)) DateTimeToSystemTime(min_, st[0]);
    if (st && (rangeFlags_ & GDTR_MAX)) DateTimeToSystemTime(max_, st[1]);
    return LRESULT(rangeFlags_);
  }
  LRESULT SetFormat(const char* format) {
    customFormat_ = format ? String(format) : String();
    ApplyFormat();
    return TRUE;
  }
  LRESULT SetCalendarColor(size_t index, COLORREF color) {
    if (index >= mcColors_.size()) return LRESULT(CLR_INVALID);
    COLORREF old = std::exchange(mcColors_[index], color);
    if (calendar_) SendMessage(calendar_, MCM_SETCOLOR, WPARAM(index), LPARAM(color));
    return LRESULT(old);
  }
  // Alt+Down drops the calendar down; other system keys go on to the default.
  LRESULT SysKeyDown(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (wParam != WPARAM(VK_DOWN) || !CanDrop()) return Default(msg, wParam, lParam);
    DropDown();
    return 0;
  }
  LRESULT LoseFocus() {
    Commit();
    CloseUp(true);
    Invalidate();
    return 0;
  }

  // ---- Format and value ---------------------------------------------------------------------
  String FormatString() const {
    if (!customFormat_.empty()) return customFormat_;
    DWORD style = GetStyle();
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return FromLocaleFormat(FormatSettings.LongTimeFormat);
    if ((style & DTS_SHORTDATECENTURYFORMAT) == DTS_SHORTDATECENTURYFORMAT) {
      String f = FromLocaleFormat(FormatSettings.ShortDateFormat);
      size_t y = f.find('y');
      if (y != String::npos) f.replace(y, f.find_first_not_of('y', y) - y, "yyyy");  // npos - y: to the end
      return f;
    }
    if (style & DTS_LONGDATEFORMAT) return FromLocaleFormat(FormatSettings.LongDateFormat);
    return FromLocaleFormat(FormatSettings.ShortDateFormat);
  }
  void ApplyFormat() {
    fields_ = ParseFormat(FormatString());
    current_ = -1;
    for (size_t i = 0; i < fields_.size() && current_ < 0; ++i)
      if (fields_[i].Editable()) current_ = int(i);
    ResetTyping();
    Invalidate();
  }

  TDateTime Clamp(TDateTime v) const {
    if ((rangeFlags_ & GDTR_MIN) && v < min_) return min_;
    if ((rangeFlags_ & GDTR_MAX) && v > max_) return max_;
    return v;
  }

  LRESULT SetSystemTime(LRESULT flag, const SYSTEMTIME* st) {
    if (flag == GDT_NONE) {
      if (!Has(DTS_SHOWNONE)) return FALSE;
      none_ = true;
      Invalidate();
      return TRUE;
    }
    TDateTime v;
    if (flag != GDT_VALID || !st ||
        !TryEncodeDateTime(st->wYear, st->wMonth, st->wDay, st->wHour, st->wMinute, st->wSecond, 0, v))
      return FALSE;
    value_ = Clamp(v);
    none_ = false;
    ResetTyping();
    Invalidate();
    return TRUE;
  }
  LRESULT SetRange(DWORD flags, const SYSTEMTIME* st) {
    if (!st) return FALSE;
    TDateTime lo = 0, hi = 0;
    if ((flags & GDTR_MIN) &&
        !TryEncodeDateTime(st[0].wYear, st[0].wMonth, st[0].wDay, st[0].wHour, st[0].wMinute, st[0].wSecond, 0, lo))
      return FALSE;
    if ((flags & GDTR_MAX) &&
        !TryEncodeDateTime(st[1].wYear, st[1].wMonth, st[1].wDay, st[1].wHour, st[1].wMinute, st[1].wSecond, 0, hi))
      return FALSE;
    if ((flags & GDTR_MIN) && (flags & GDTR_MAX) && lo > hi) return FALSE;
    rangeFlags_ = flags & (GDTR_MIN | GDTR_MAX);
    min_ = lo;
    max_ = hi;
    value_ = Clamp(value_);
    Invalidate();
    return TRUE;
  }

  // The user's change: kept inside the range, reported when it changed something.
  void Change(TDateTime v, bool none) {
    v = Clamp(v);
    if (v == value_ && none == none_) return;
    value_ = v;
    none_ = none;
    Invalidate();
    NMDATETIMECHANGE nm;
    nm.dwFlags = none_ ? DWORD(GDT_NONE) : DWORD(GDT_VALID);
    if (!none_) DateTimeToSystemTime(value_, nm.st);
    Notify(nm.nmhdr, DTN_DATETIMECHANGE);
  }

  // ---- Editing ------------------------------------------------------------------------------
  bool Editing() const { return !none_ && current_ >= 0; }
  const Field& Current() const { return fields_[size_t(current_)]; }

  void ResetTyping() {
    typed_ = 0;
    typedDigits_ = 0;
  }
  // Puts digits typed so far into the field.
  void Commit() {
    if (typedDigits_ == 0 || !Editing()) return ResetTyping();
    TDateTime v = Typed(Current(), value_, typed_);
    ResetTyping();
    Change(v, false);
  }
  void MoveField(int direction) {
    Commit();
    for (int i = current_ + direction; i >= 0 && i < int(fields_.size()); i += direction)
      if (fields_[size_t(i)].Editable()) {
        current_ = i;
        break;
      }
    Invalidate();
  }
  void Step(int delta) {
    if (!Editing()) return;
    Commit();
    Change(Stepped(Current(), value_, delta), false);
  }

  bool Key(int vk) {
    if (calendar_) {
      if (vk == VK_ESCAPE) return CloseUp(true), true;
      if (vk == VK_F4) return CloseUp(true), true;
      SendMessage(calendar_, WM_KEYDOWN, WPARAM(vk), 0);  // arrows, pages and Enter pick there
      return true;
    }
    switch (vk) {
      case VK_LEFT: MoveField(-1); return true;
      case VK_RIGHT: MoveField(+1); return true;
      case VK_UP: Step(+1); return true;
      case VK_DOWN: Step(-1); return true;
      case VK_F4:
        if (CanDrop()) DropDown();
        return true;
      default: return false;
    }
  }
  void Char(char16_t ch) {
    if (ch == u' ' && Has(DTS_SHOWNONE)) return Change(value_, !none_);
    if (ch < u'0' || ch > u'9' || !Editing() || !Typeable(Current())) return;
    const Field& f = Current();
    typed_ = typed_ * 10 + int(ch - u'0');
    ++typedDigits_;
    Invalidate();
    // A field is complete when it has all its digits or no further digit could fit.
    if (typedDigits_ >= MaxDigits(f) || typed_ * 10 > MaxTyped(f)) {
      Commit();
      MoveField(+1);
    }
  }

  // ---- Mouse --------------------------------------------------------------------------------
  void Press(POINT p) {
    if (GetFocus() != GetHwnd()) SetFocus(GetHwnd());
    if (Has(DTS_SHOWNONE) && PtInRect(CheckRect(), p)) return Change(value_, !none_);
    if (PtInRect(ButtonRect(), p)) {
      if (Has(DTS_UPDOWN)) {
        RECT b = ButtonRect();
        Step(p.Y < (b.Top + b.Bottom) / 2 ? +1 : -1);
      } else if (CanDrop()) {
        DropDown();
      }
      return;
    }
    std::vector<RECT> rects = FieldRects();
    for (size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i].Editable() && PtInRect(rects[i], p)) {
        Commit();
        current_ = int(i);
        Invalidate();
        return;
      }
  }

  // ---- Drop-down calendar -------------------------------------------------------------------
  bool CanDrop() const { return !Has(DTS_UPDOWN) && !none_ && IsWindowEnabled(GetHwnd()); }

  void DropDown() {
    if (calendar_) return;
    Commit();
    calendar_ = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, MONTHCAL_CLASS, "", WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                               GetHwnd(), nullptr, nullptr, nullptr);
    if (!calendar_) return;
    SetNotifyWindow(calendar_, GetHwnd());
    if (mcFont_) SendMessage(calendar_, WM_SETFONT, reinterpret_cast<WPARAM>(mcFont_), 0);
    for (size_t i = 0; i < mcColors_.size(); ++i) SendMessage(calendar_, MCM_SETCOLOR, i, LPARAM(mcColors_[i]));
    SYSTEMTIME range[2];
    DateTimeToSystemTime(min_, range[0]);
    DateTimeToSystemTime(max_, range[1]);
    SendMessage(calendar_, MCM_SETRANGE, rangeFlags_, reinterpret_cast<LPARAM>(range));
    SYSTEMTIME st;
    DateTimeToSystemTime(value_, st);
    SendMessage(calendar_, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    PlaceCalendar();
    NotifyCode(DTN_DROPDOWN);
    if (!calendar_) return;  // the parent may have closed it again
    ShowWindow(calendar_, SW_SHOWNA);
    dropped = this;
    if (!mouseHook) mouseHook = SetWindowsHookEx(WH_MOUSE, MouseHookProc, nullptr, 0);
    Invalidate();
  }
  // Below the picker, left-aligned (right-aligned with DTS_RIGHTALIGN).
  void PlaceCalendar() {
    RECT min{};
    SendMessage(calendar_, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
    AdjustWindowRectEx(&min, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    RECT me;
    GetWindowRect(GetHwnd(), &me);
    int w = min.Right - min.Left, h = min.Bottom - min.Top;
    int x = Has(DTS_RIGHTALIGN) ? me.Right - w : me.Left;
    SetWindowPos(calendar_, HWND_TOPMOST, x, me.Bottom, w, h, SWP_NOACTIVATE);
  }
  void CloseUp(bool notify) {
    if (!calendar_) return;
    HWND cal = std::exchange(calendar_, nullptr);
    if (dropped == this) {
      dropped = nullptr;
      if (mouseHook) UnhookWindowsHookEx(std::exchange(mouseHook, nullptr));
    }
    DestroyWindow(cal);
    Invalidate();
    if (notify) NotifyCode(DTN_CLOSEUP);
  }
  LRESULT FromCalendar(NMHDR* hdr) {
    if (!hdr || !calendar_ || hdr->hwndFrom != calendar_ || hdr->code != MCN_SELECT) return 0;
    const SYSTEMTIME& st = reinterpret_cast<NMSELCHANGE*>(hdr)->stSelStart;
    TDateTime date = EncodeDate(st.wYear, st.wMonth, st.wDay);
    Change(date + TimeOf(value_), false);
    CloseUp(true);
    return 0;
  }
  static LRESULT MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
    bool press = wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN || wParam == WM_MBUTTONDOWN ||
                 wParam == WM_NCLBUTTONDOWN || wParam == WM_NCRBUTTONDOWN || wParam == WM_LBUTTONDBLCLK;
    if (code == HC_ACTION && press && dropped) {
      auto* mh = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
      if (dropped->MousePressed(mh->hwnd, mh->pt)) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  // ---- Geometry and painting ----------------------------------------------------------------
  RECT CheckRect() const {
    RECT c = GetClient();
    int top = (c.Bottom - kCheckBoxSize) / 2;
    return RECT{Gap + 1, top, Gap + 1 + kCheckBoxSize, top + kCheckBoxSize};
  }
  RECT ButtonRect() const {
    RECT c = GetClient();
    return RECT{c.Right - GetSystemMetrics(SM_CXVSCROLL), 0, c.Right, c.Bottom};
  }
  int TextLeft() const { return Has(DTS_SHOWNONE) ? CheckRect().Right + Gap * 2 : Gap; }

  // Where each field is drawn (typed digits take the place of the field's text).
  std::vector<RECT> FieldRects() const {
    return Measure(*this, [&](HDC dc) { return FieldRects(dc); });
  }
  std::vector<RECT> FieldRects(HDC dc) const {
    std::vector<RECT> rects;
    RECT c = GetClient();
    int x = TextLeft(), h = TextHeight(dc), top = (c.Bottom - h) / 2;
    for (size_t i = 0; i < fields_.size(); ++i) {
      int w = TextSize(dc, ShownText(i)).cx;
      rects.push_back(RECT{x, top, x + w, top + h});
      x += w;
    }
    return rects;
  }
  String ShownText(size_t i) const {
    if (int(i) == current_ && typedDigits_ > 0) return std::to_string(typed_);
    return FieldText(fields_[i], value_);
  }

  void Paint(HDC dc) override {
    bool enabled = IsWindowEnabled(GetHwnd());
    RECT c = GetClient();
    FillSolid(dc, c, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (Has(DTS_SHOWNONE)) {
      RECT check = CheckRect();
      DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | (none_ ? 0u : UINT(DFCS_CHECKED)));
    }
    bool focused = GetFocus() == GetHwnd();
    std::vector<RECT> rects = FieldRects(dc);
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < fields_.size(); ++i) {
      bool selected = focused && Editing() && int(i) == current_ && !calendar_;
      if (selected) FillSolid(dc, rects[i], GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(!enabled || none_ ? COLOR_GRAYTEXT
                                   : selected        ? COLOR_HIGHLIGHTTEXT
                                                     : COLOR_WINDOWTEXT));
      RECT r = rects[i];
      DrawText(dc, ShownText(i), -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    RECT b = ButtonRect();
    UINT inactive = enabled && !none_ ? 0u : UINT(DFCS_INACTIVE);
    if (Has(DTS_UPDOWN)) {
      RECT up{b.Left, b.Top, b.Right, (b.Top + b.Bottom) / 2}, down{b.Left, up.Bottom, b.Right, b.Bottom};
      DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | inactive);
      DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | inactive);
    } else {
      DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | inactive | (calendar_ ? UINT(DFCS_PUSHED) : 0u));
    }
  }

  std::vector<Field> fields_;
  int current_ = -1;
  int typed_ = 0, typedDigits_ = 0;
  String customFormat_;
  TDateTime value_ = 0, min_ = 0, max_ = 0;
  DWORD rangeFlags_ = 0;
  bool none_ = false;
  HWND calendar_ = nullptr;
  HFONT mcFont_ = nullptr;
  std::array<COLORREF, 6> mcColors_{};
};

}  // namespace

void RegisterDateTimePickClass() { RegisterControl<DateTimePick>(DATETIMEPICK_CLASS, CS_DBLCLKS, -1); }
