#include "platform/rtl/DateTime.h"
#include "platform/rtl/LocalClock.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/UILanguage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace {

constexpr Int64 kMSecsPerDay = MSecsPerDay;
constexpr Int64 kFirstDay = -693593;  // 0001-01-01
constexpr Int64 kLastDay = 2958465;   // 9999-12-31

// A moment as its calendar day (a TDateTime day number) and the milliseconds into that day.
struct Moment {
  Int64 day;
  Int64 msec;
};

[[noreturn]] void InvalidDateTime(TDateTime value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  throw EConvertError(String("Invalid date-time value ") + text);
}

// The date part is truncated towards zero and the fraction's magnitude is the time of day.
// Milliseconds are rounded first; rounding up to midnight moves to the next calendar day.
// Every date written to the database passes here, so no maths library call is made: inside the
// range the conversions to whole numbers are exact, and the milliseconds (never negative) round
// half up as llround rounds them.
Moment Split(TDateTime value) {
  if (!(value > kFirstDay - 1 && value < kLastDay + 1)) InvalidDateTime(value);
  auto day = static_cast<Int64>(value);  // towards zero
  double ms = std::fabs(value - static_cast<double>(day)) * kMSecsPerDay;
  auto whole = static_cast<Int64>(ms);
  Moment m{day, whole + (ms - static_cast<double>(whole) >= 0.5 ? 1 : 0)};
  if (m.msec == kMSecsPerDay) {
    ++m.day;
    m.msec = 0;
  }
  if (m.day > kLastDay) InvalidDateTime(value);
  return m;
}

// A date's day number with a time of day: before 1899-12-30 the time is subtracted, so that the
// fraction still reads as the time of day.
TDateTime Combine(TDateTime date, TDateTime time) { return date >= 0 ? date + time : date - time; }

TDateTime Join(Moment m) {
  return Combine(static_cast<TDateTime>(m.day), static_cast<TDateTime>(m.msec) / kMSecsPerDay);
}

// Milliseconds on one straight line through all moments, for differences.
Int64 LinearMSecs(Moment m) { return m.day * kMSecsPerDay + m.msec; }

Int64 DayNumber(Word year, Word month, Word day) {
  Int64 before = year - 1;
  Int64 days = before * 365 + before / 4 - before / 100 + before / 400;
  for (int i = 0; i < month - 1; ++i) days += MonthDays[IsLeapYear(year)][i];
  return days + day - 1 + kFirstDay;
}

// Calendar date of a day number, counted in years that start on 1 March so that the leap day
// ends the year: whole 400-year eras, the year of the era (its 4-, 100- and 400-year leap days
// taken out), the day of that year, then the month from the day with the 153-days-per-5-months
// rhythm of March to January. Only multiplications and shifts once the compiler is done: every
// date written to the database is decoded here.
void CivilDate(Int64 dayNumber, Word& year, Word& month, Word& day) {
  // Days since 0000-03-01 of the proleptic calendar: positive over the whole range.
  auto n = static_cast<uint32_t>(dayNumber - kFirstDay + 306);
  uint32_t era = n / 146097;
  uint32_t dayOfEra = n - era * 146097;
  uint32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  uint32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  uint32_t fromMarch = (5 * dayOfYear + 2) / 153;
  day = static_cast<Word>(dayOfYear - (153 * fromMarch + 2) / 5 + 1);
  month = static_cast<Word>(fromMarch < 10 ? fromMarch + 3 : fromMarch - 9);
  year = static_cast<Word>(era * 400 + yearOfEra + (month <= 2 ? 1 : 0));
}

// In 32 bits: a day has fewer milliseconds than they hold, and the divisions are cheaper.
void SplitTime(Int64 msec, Word& hour, Word& min, Word& sec, Word& ms) {
  auto t = static_cast<uint32_t>(msec);
  hour = static_cast<Word>(t / 3600000);
  min = static_cast<Word>(t / 60000 % 60);
  sec = static_cast<Word>(t / 1000 % 60);
  ms = static_cast<Word>(t % 1000);
}

// ---- Formatting -------------------------------------------------------------------------------

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
  return true;
}

bool StartsAmPmCode(std::string_view text) {
  return StartsWithNoCase(text, "AM/PM") || StartsWithNoCase(text, "A/P") || StartsWithNoCase(text, "AMPM");
}

// Whether the format shows a 12-hour clock: it has an am/pm code outside quoted text. The whole
// format counts, not only what follows the hour, so that the Chinese "ampm h:nn" reads 下午 2:07.
bool HasAmPmCode(std::string_view format) {
  for (size_t pos = 0; pos < format.size(); ++pos) {
    char c = format[pos];
    if (c == '\'' || c == '"') {
      pos = format.find(c, pos + 1);
      if (pos == std::string_view::npos) return false;
    } else if (AsciiUpper(c) == 'A' && StartsAmPmCode(format.substr(pos))) {
      return true;
    }
  }
  return false;
}

class DateTimeFormatter {
public:
  DateTimeFormatter(TDateTime value, const TFormatSettings& settings) : settings_(settings) {
    Moment m = Split(value);
    CivilDate(m.day, year_, month_, day_);
    SplitTime(m.msec, hour_, min_, sec_, msec_);
    dayOfWeek_ = DayOfWeek(value);
  }

  String Run(std::string_view format) {
    Append(format.empty() ? "C" : format, 0);
    return std::move(out_);
  }

private:
  void Append(std::string_view format, int level);
  // Expands one of the locale's formats inside another; one level only, so that a locale format
  // naming itself cannot recurse without end.
  void AppendNested(std::string_view format, int level) {
    if (level == 0) Append(format, 1);
  }
  void AppendNumber(Integer value, size_t minDigits) {
    String digits = std::to_string(value);
    if (digits.size() < minDigits) out_.append(minDigits - digits.size(), '0');
    out_ += digits;
  }
  void AppendAmPm(std::string_view format, size_t& pos);
  void AppendQuoted(std::string_view format, size_t& pos);
  bool HasTimeOfDay() const { return hour_ != 0 || min_ != 0 || sec_ != 0; }

  const TFormatSettings& settings_;
  Word year_, month_, day_, hour_, min_, sec_, msec_;
  Integer dayOfWeek_;
  String out_;
};

// Length of the run of the (case-insensitive) same letter starting at pos; moves pos past it.
size_t TakeRun(std::string_view format, size_t& pos) {
  size_t start = pos;
  char letter = AsciiUpper(format[pos]);
  while (pos < format.size() && AsciiUpper(format[pos]) == letter) ++pos;
  return pos - start;
}

void DateTimeFormatter::Append(std::string_view format, int level) {
  char lastLetter = 0;
  size_t pos = 0;
  bool twelveHourClock = HasAmPmCode(format);
  while (pos < format.size()) {
    char c = format[pos];
    char token = AsciiUpper(c);
    if (token >= 'A' && token <= 'Z') {
      if (token == 'M' && lastLetter == 'H') token = 'N';
      lastLetter = token;
    }
    size_t count;
    switch (token) {
      case 'C':
        TakeRun(format, pos);
        AppendNested(settings_.ShortDateFormat, level);
        if (HasTimeOfDay()) {
          out_ += ' ';
          AppendNested(settings_.LongTimeFormat, level);
        }
        break;
      case 'D':
        count = TakeRun(format, pos);
        if (count <= 2)
          AppendNumber(day_, count);
        else if (count == 3)
          out_ += settings_.ShortDayNames[dayOfWeek_ - 1];
        else if (count == 4)
          out_ += settings_.LongDayNames[dayOfWeek_ - 1];
        else if (count == 5)
          AppendNested(settings_.ShortDateFormat, level);
        else
          AppendNested(settings_.LongDateFormat, level);
        break;
      case 'E': AppendNumber(year_, std::min<size_t>(TakeRun(format, pos), 2)); break;
      case 'G':  // the Gregorian calendar shows no era
        TakeRun(format, pos);
        break;
      case 'M':
        count = TakeRun(format, pos);
        if (count <= 2)
          AppendNumber(month_, count);
        else if (count == 3)
          out_ += settings_.ShortMonthNames[month_ - 1];
        else
          out_ += settings_.LongMonthNames[month_ - 1];
        break;
      case 'Y':
        if (TakeRun(format, pos) <= 2)
          AppendNumber(year_ % 100, 2);
        else
          AppendNumber(year_, 4);
        break;
      case 'H': {
        count = std::min<size_t>(TakeRun(format, pos), 2);
        Integer hour = hour_;
        if (twelveHourClock) hour = (hour_ % 12 == 0) ? 12 : hour_ % 12;
        AppendNumber(hour, count);
        break;
      }
      case 'N': AppendNumber(min_, std::min<size_t>(TakeRun(format, pos), 2)); break;
      case 'S': AppendNumber(sec_, std::min<size_t>(TakeRun(format, pos), 2)); break;
      case 'Z': AppendNumber(msec_, std::min<size_t>(TakeRun(format, pos), 3)); break;
      case 'T':
        if (TakeRun(format, pos) == 1)
          AppendNested(settings_.ShortTimeFormat, level);
        else
          AppendNested(settings_.LongTimeFormat, level);
        break;
      case 'A': AppendAmPm(format, pos); break;
      case '/':
        out_ += settings_.DateSeparator;
        ++pos;
        break;
      case ':':
        out_ += settings_.TimeSeparator;
        ++pos;
        break;
      case '\'':
      case '"': AppendQuoted(format, pos); break;
      default: out_ += c; ++pos;
    }
  }
}

// am/pm and a/p copy the letters as written (so "AM/PM" gives "PM", "a/p" gives "p"); ampm uses
// the locale's words. Any other 'a' is a literal.
void DateTimeFormatter::AppendAmPm(std::string_view format, size_t& pos) {
  bool afternoon = hour_ >= 12;
  std::string_view rest = format.substr(pos);
  if (StartsWithNoCase(rest, "AM/PM")) {
    out_ += rest.substr(afternoon ? 3 : 0, 2);
    pos += 5;
  } else if (StartsWithNoCase(rest, "A/P")) {
    out_ += rest[afternoon ? 2 : 0];
    pos += 3;
  } else if (StartsWithNoCase(rest, "AMPM")) {
    out_ += afternoon ? settings_.TimePMString : settings_.TimeAMString;
    pos += 4;
  } else {
    out_ += rest[0];
    ++pos;
  }
}

// Text up to the matching quote (or the end of an unclosed one), without the quotes.
void DateTimeFormatter::AppendQuoted(std::string_view format, size_t& pos) {
  char quote = format[pos];
  size_t end = format.find(quote, pos + 1);
  if (end == std::string_view::npos) end = format.size();
  out_ += format.substr(pos + 1, end - pos - 1);
  pos = std::min(end + 1, format.size());
}

// ---- Parsing ----------------------------------------------------------------------------------

class Scanner {
public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }
  // 1..maxDigits decimal digits after optional blanks; value and the count of digits read.
  bool Number(size_t maxDigits, Integer& value, size_t& digits) {
    SkipBlanks();
    size_t start = pos_;
    value = 0;
    for (; pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; ++pos_)
      if (pos_ - start < maxDigits) value = value * 10 + (text_[pos_] - '0');
    digits = pos_ - start;
    return digits >= 1 && digits <= maxDigits;
  }
  bool Char(char c) {
    SkipBlanks();
    if (pos_ == text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // A word, ASCII letters compared without case; an empty word never matches.
  bool Word(std::string_view word) {
    SkipBlanks();
    if (word.empty() || !StartsWithNoCase(text_.substr(pos_), word)) return false;
    pos_ += word.size();
    return true;
  }

private:
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
};

// Long enough for a four-digit year; more digits are a mistake, not a big number.
constexpr size_t kMaxNumberDigits = 4;

enum class DateOrder { MDY, DMY, YMD };

// The order of the first day, month or year letter in the short date format.
DateOrder DateOrderOf(const String& shortDateFormat) {
  for (char c : shortDateFormat) {
    switch (AsciiUpper(c)) {
      case 'D': return DateOrder::DMY;
      case 'M': return DateOrder::MDY;
      case 'Y':
      case 'E': return DateOrder::YMD;
    }
  }
  return DateOrder::MDY;
}

// A one- or two-digit year lands in the hundred years that start `window` years before now.
Integer ExpandTwoDigitYear(Integer year, Word window) {
  Integer pivot = CurrentYear() - window;
  year += pivot / 100 * 100;
  if (window > 0 && year < pivot) year += 100;
  return year;
}

bool ScanDate(Scanner& scanner, const TFormatSettings& settings, TDateTime& value) {
  Integer n1, n2, n3;
  size_t l1, l2, l3;
  char separator = settings.DateSeparator;
  if (!scanner.Number(kMaxNumberDigits, n1, l1) || !scanner.Char(separator) ||
      !scanner.Number(kMaxNumberDigits, n2, l2))
    return false;
  DateOrder order = DateOrderOf(settings.ShortDateFormat);
  Integer year, month, day;
  if (scanner.Char(separator)) {
    if (!scanner.Number(kMaxNumberDigits, n3, l3)) return false;
    bool yearFirst = order == DateOrder::YMD;
    year = yearFirst ? n1 : n3;
    month = order == DateOrder::MDY ? n1 : n2;
    day = order == DateOrder::YMD ? n3 : order == DateOrder::DMY ? n1 : n2;
    if ((yearFirst ? l1 : l3) <= 2) year = ExpandTwoDigitYear(year, settings.TwoDigitYearCenturyWindow);
  } else {
    year = CurrentYear();
    month = order == DateOrder::DMY ? n2 : n1;
    day = order == DateOrder::DMY ? n1 : n2;
  }
  scanner.Char(separator);  // a trailing separator is tolerated
  return TryEncodeDate(year, month, day, value);
}

// Before or after the numbers: 0 for the morning word, 12 for the afternoon one, -1 for none.
Integer ScanHalfOfDay(Scanner& scanner, const TFormatSettings& settings) {
  if (scanner.Word(settings.TimeAMString) || scanner.Word("AM")) return 0;
  if (scanner.Word(settings.TimePMString) || scanner.Word("PM")) return 12;
  return -1;
}

// The digits after the decimal separator are a fraction of a second: ".5" is 500 ms.
bool ScanMilliseconds(Scanner& scanner, Integer& msec) {
  size_t digits;
  if (!scanner.Number(3, msec, digits)) return false;
  for (; digits < 3; ++digits) msec *= 10;
  return true;
}

bool ScanTime(Scanner& scanner, const TFormatSettings& settings, TDateTime& value) {
  Integer halfOfDay = ScanHalfOfDay(scanner, settings);
  Integer hour, min = 0, sec = 0, msec = 0;
  size_t digits;
  if (!scanner.Number(kMaxNumberDigits, hour, digits)) return false;
  if (scanner.Char(settings.TimeSeparator)) {
    if (!scanner.Number(kMaxNumberDigits, min, digits)) return false;
    if (scanner.Char(settings.TimeSeparator)) {
      if (!scanner.Number(kMaxNumberDigits, sec, digits)) return false;
      if (scanner.Char(settings.DecimalSeparator) && !ScanMilliseconds(scanner, msec)) return false;
    }
  }
  if (halfOfDay < 0) halfOfDay = ScanHalfOfDay(scanner, settings);
  if (halfOfDay >= 0) {
    if (hour == 0 || hour > 12) return false;
    hour = hour % 12 + halfOfDay;
  }
  return TryEncodeTime(hour, min, sec, msec, value);
}

[[noreturn]] void NotValid(const String& text, const char* what, const char* chineseWhat) {
  throw EConvertError(NotValidText(text, what, chineseWhat));
}

// ISO text: 'd' in the pattern stands for a digit, anything else for itself.
bool MatchesPattern(const String& text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

Word DigitsAt(const String& text, size_t pos, size_t count) {
  return static_cast<Word>(std::stoi(text.substr(pos, count)));
}

}  // namespace

bool IsLeapYear(Word year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(Word year, Word month) {
  if (month < 1 || month > 12) throw EConvertError("Invalid month " + std::to_string(month));
  return MonthDays[IsLeapYear(year)][month - 1];
}

Word DaysInMonth(TDateTime value) { return DaysInAMonth(YearOf(value), MonthOf(value)); }

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& value) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > MonthDays[IsLeapYear(year)][month - 1])
    return false;
  value = static_cast<TDateTime>(DayNumber(year, month, day));
  return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
  TDateTime value;
  if (!TryEncodeDate(year, month, day, value)) throw EConvertError("Invalid argument to date encode");
  return value;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& value) {
  if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000) return false;
  value = static_cast<TDateTime>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMSecsPerDay;
  return true;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
  TDateTime value;
  if (!TryEncodeTime(hour, min, sec, msec, value)) throw EConvertError("Invalid argument to time encode");
  return value;
}

bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec, TDateTime& value) {
  TDateTime date, time;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time)) return false;
  value = Combine(date, time);
  return true;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec) {
  TDateTime value;
  if (!TryEncodeDateTime(year, month, day, hour, min, sec, msec, value))
    throw EConvertError("Invalid argument to date encode");
  return value;
}

void DecodeDate(TDateTime value, Word& year, Word& month, Word& day) { CivilDate(Split(value).day, year, month, day); }

void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec) {
  SplitTime(Split(value).msec, hour, min, sec, msec);
}

void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec, Word& msec) {
  Moment m = Split(value);
  CivilDate(m.day, year, month, day);
  SplitTime(m.msec, hour, min, sec, msec);
}

TDateTime DateOf(TDateTime value) { return std::trunc(value); }
TDateTime TimeOf(TDateTime value) { return value - std::trunc(value); }

namespace {

TDateTime SystemNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // A leap second (tm_sec 60) is shown as the last millisecond-less second of the minute.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        std::min(local.tm_sec, 59), now.tv_nsec / 1000000);
}

std::atomic<TLocalClock*> localClock{nullptr};

}  // namespace

void SetLocalClock(TLocalClock* clock) { localClock.store(clock); }
TLocalClock* GetLocalClock() { return localClock.load(); }

TDateTime Now() {
  TLocalClock* clock = localClock.load();
  return clock ? clock->Now() : SystemNow();
}

TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }
Word CurrentYear() { return YearOf(Now()); }

Integer DayOfWeek(TDateTime value) {
  // Day 0, 1899-12-30, was a Saturday.
  Int64 day = Split(value).day;
  return static_cast<Integer>(((day + 6) % 7 + 7) % 7) + 1;
}

Word YearOf(TDateTime value) {
  Word year, month, day;
  DecodeDate(value, year, month, day);
  return year;
}

Word MonthOf(TDateTime value) {
  Word year, month, day;
  DecodeDate(value, year, month, day);
  return month;
}

Word DayOf(TDateTime value) {
  Word year, month, day;
  DecodeDate(value, year, month, day);
  return day;
}

TDateTime IncMonth(TDateTime value, Integer months) {
  Moment m = Split(value);
  Word year, month, day;
  CivilDate(m.day, year, month, day);
  Int64 monthIndex = static_cast<Int64>(year) * 12 + (month - 1) + months;
  Int64 newYear = monthIndex / 12;  // non-negative while the year stays in range
  if (monthIndex < 12 || newYear > 9999) throw EConvertError("Invalid argument to date encode");
  Word newMonth = static_cast<Word>(monthIndex % 12 + 1);
  Word newDay = std::min(day, DaysInAMonth(static_cast<Word>(newYear), newMonth));
  m.day = DayNumber(static_cast<Word>(newYear), newMonth, newDay);
  return Join(m);
}

TDateTime IncDay(TDateTime value, Integer days) {
  Moment m = Split(value);
  m.day += days;
  if (m.day < kFirstDay || m.day > kLastDay) throw EConvertError("Invalid argument to date encode");
  return Join(m);
}

Int64 DaysBetween(TDateTime a, TDateTime b) {
  Int64 span = LinearMSecs(Split(a)) - LinearMSecs(Split(b));
  return (span < 0 ? -span : span) / kMSecsPerDay;
}

String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& settings) {
  return DateTimeFormatter(value, settings).Run(format);
}

void DateTimeToString(String& result, const String& format, TDateTime value, const TFormatSettings& settings) {
  result = FormatDateTime(format, value, settings);
}

String DateToStr(TDateTime value, const TFormatSettings& settings) { return FormatDateTime("ddddd", value, settings); }

String TimeToStr(TDateTime value, const TFormatSettings& settings) { return FormatDateTime("tt", value, settings); }

String DateTimeToStr(TDateTime value, const TFormatSettings& settings) { return FormatDateTime("c", value, settings); }

bool TryStrToDate(const String& text, TDateTime& value, const TFormatSettings& settings) {
  Scanner scanner(text);
  TDateTime date;
  if (!ScanDate(scanner, settings, date) || !scanner.AtEnd()) return false;
  value = date;
  return true;
}

bool TryStrToTime(const String& text, TDateTime& value, const TFormatSettings& settings) {
  Scanner scanner(text);
  TDateTime time;
  if (!ScanTime(scanner, settings, time) || !scanner.AtEnd()) return false;
  value = time;
  return true;
}

bool TryStrToDateTime(const String& text, TDateTime& value, const TFormatSettings& settings) {
  Scanner scanner(text);
  TDateTime date, time = 0;
  if (!ScanDate(scanner, settings, date)) return TryStrToTime(text, value, settings);
  if (!scanner.AtEnd() && (!ScanTime(scanner, settings, time) || !scanner.AtEnd())) return false;
  value = Combine(date, time);
  return true;
}

TDateTime StrToDate(const String& text, const TFormatSettings& settings) {
  TDateTime value;
  if (!TryStrToDate(text, value, settings)) NotValid(text, "date", "日期");
  return value;
}

TDateTime StrToTime(const String& text, const TFormatSettings& settings) {
  TDateTime value;
  if (!TryStrToTime(text, value, settings)) NotValid(text, "time", "时间");
  return value;
}

TDateTime StrToDateTime(const String& text, const TFormatSettings& settings) {
  TDateTime value;
  if (!TryStrToDateTime(text, value, settings)) NotValid(text, "date and time", "日期和时间");
  return value;
}

TDateTime StrToDateDef(const String& text, TDateTime defaultValue, const TFormatSettings& settings) {
  TDateTime value;
  return TryStrToDate(text, value, settings) ? value : defaultValue;
}

String DateTimeToISO(TDateTime value) {
  Word year, month, day, hour, min, sec, msec;
  DecodeDateTime(value, year, month, day, hour, min, sec, msec);
  char text[64];  // room for any Word values, though the parts are in range
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", year, month, day, hour, min, sec);
  return text;
}

TDateTime ISOToDateTime(const String& text) {
  bool withTime = MatchesPattern(text, "dddd-dd-dd dd:dd:dd");
  TDateTime value;
  if (!(withTime || MatchesPattern(text, "dddd-dd-dd")) ||
      !TryEncodeDateTime(DigitsAt(text, 0, 4), DigitsAt(text, 5, 2), DigitsAt(text, 8, 2),
                         withTime ? DigitsAt(text, 11, 2) : 0, withTime ? DigitsAt(text, 14, 2) : 0,
                         withTime ? DigitsAt(text, 17, 2) : 0, 0, value))
    NotValid(text, "date and time (expected YYYY-MM-DD HH:MM:SS)", "日期和时间（应为 YYYY-MM-DD HH:MM:SS）");
  return value;
}
