#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ctime>
#include <limits>

#include "platform/rtl/DateTime.h"
#include "platform/testing/TestExpect.h"

namespace {

TDateTime DT(Word y, Word m, Word d, Word h = 0, Word n = 0, Word s = 0, Word ms = 0) {
  return EncodeDateTime(y, m, d, h, n, s, ms);
}

const TFormatSettings& English() {
  static const TFormatSettings s = GetLocaleFormatSettings("en_US");
  return s;
}

const TFormatSettings& Chinese() {
  static const TFormatSettings s = GetLocaleFormatSettings("zh_CN");
  return s;
}

TFormatSettings DayMonthYear() {
  TFormatSettings s = English();
  s.ShortDateFormat = "dd.MM.yyyy";
  s.DateSeparator = '.';
  return s;
}

struct Parts {
  Word y, m, d, h, n, s, ms;
  bool operator==(const Parts&) const = default;
};

Parts Decoded(TDateTime v) {
  Parts p{};
  DecodeDateTime(v, p.y, p.m, p.d, p.h, p.n, p.s, p.ms);
  return p;
}

std::ostream& operator<<(std::ostream& os, const Parts& p) {
  return os << p.y << '-' << p.m << '-' << p.d << ' ' << p.h << ':' << p.n << ':' << p.s << '.' << p.ms;
}

}  // namespace

// ---- Calendar --------------------------------------------------------------------------------

TEST(Calendar, KnownDaysEncodeDecodeAndWeekday) {
  struct Case {
    Word y, m, d;
    TDateTime serial;
    Integer dayOfWeek;
  } cases[] = {
      {1899, 12, 30, 0, 7},    {1899, 12, 29, -1, 6},   {1900, 1, 1, 2, 2},    {2024, 3, 5, 45356, 3},
      {2000, 2, 29, 36585, 3}, {1800, 3, 1, -36463, 7}, {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6},
  };
  for (auto c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << '-' << c.m << '-' << c.d;
    EXPECT_EQ(Decoded(c.serial), (Parts{c.y, c.m, c.d, 0, 0, 0, 0}));
    EXPECT_EQ(DayOfWeek(c.serial), c.dayOfWeek) << c.serial;
  }
}

// Walks every day of the supported range: each decodes to the successor of the previous one
// and encodes back to itself, so leap years and century rules hold everywhere.
TEST(Calendar, EveryDayRoundTripsAndFollowsThePreviousOne) {
  Word py = 1, pm = 1, pd = 1;
  for (Int64 day = -693592; day <= 2958465; ++day) {
    Word y, m, d;
    DecodeDate(static_cast<TDateTime>(day), y, m, d);
    bool nextDay = y == py && m == pm && d == pd + 1;
    bool nextMonth = y == py && m == pm + 1 && d == 1 && pd == DaysInAMonth(py, pm);
    bool nextYear = y == py + 1 && m == 1 && d == 1 && pm == 12 && pd == 31;
    ASSERT_TRUE(nextDay || nextMonth || nextYear) << day;
    ASSERT_EQ(EncodeDate(y, m, d), day);
    py = y, pm = m, pd = d;
  }
  EXPECT_EQ(py, 9999);
}

TEST(Calendar, LeapYearsAndMonthLengths) {
  struct Case {
    Word year;
    bool leap;
  } years[] = {{1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}, {1600, true}};
  for (auto c : years) {
    EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(DaysInAMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
  }
  EXPECT_EQ(DaysInAMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(DT(2024, 2, 10, 13)), 29);
  EXPECT_THROW(DaysInAMonth(2024, 13), EConvertError);
}

TEST(Calendar, PartsOutsideTheirRangesDoNotEncode) {
  struct DateCase {
    Word y, m, d;
  } dates[] = {{0, 1, 1}, {10000, 1, 1}, {2023, 2, 29}, {2024, 13, 1}, {2024, 0, 1}, {2024, 4, 31}, {2024, 1, 0}};
  for (auto c : dates) {
    TDateTime v = 123;
    EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, v)) << c.y << '-' << c.m << '-' << c.d;
    EXPECT_EQ(v, 123);  // untouched on failure
    EXPECT_THROW(EncodeDate(c.y, c.m, c.d), EConvertError);
  }
  struct TimeCase {
    Word h, n, s, ms;
  } times[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
  for (auto c : times) {
    TDateTime v;
    EXPECT_FALSE(TryEncodeTime(c.h, c.n, c.s, c.ms, v));
    EXPECT_THROW(EncodeTime(c.h, c.n, c.s, c.ms), EConvertError);
  }
  EXPECT_THROW(EncodeDateTime(2024, 2, 30, 0, 0, 0, 0), EConvertError);
}

TEST(Calendar, ValuesOutsideTheRangeDoNotDecode) {
  double bad[] = {std::nan(""),      std::numeric_limits<double>::infinity(), 1e300, -1e300, 2958466.0, -693594.0,
                  MaxDateTime + 1e-8};
  for (double v : bad) {
    Word y, m, d;
    EXPECT_THROW(DecodeDate(v, y, m, d), EConvertError) << v;
    EXPECT_THROW(FormatDateTime("c", v), EConvertError) << v;
  }
  EXPECT_EQ(Decoded(MaxDateTime), (Parts{9999, 12, 31, 23, 59, 59, 999}));
  EXPECT_EQ(Decoded(MinDateTime), (Parts{1, 1, 1, 0, 0, 0, 0}));
}

// ---- Times and rounding ----------------------------------------------------------------------

TEST(TimeOfDay, EveryEncodedMillisecondDecodesExactly) {
  // A prime step visits all kinds of hour/minute/second/millisecond combinations.
  for (Integer ms = 0; ms < MSecsPerDay; ms += 9973) {
    Word h = ms / 3600000, n = ms / 60000 % 60, s = ms / 1000 % 60, z = ms % 1000;
    ASSERT_EQ(Decoded(DT(2024, 3, 5, h, n, s, z)), (Parts{2024, 3, 5, h, n, s, z})) << ms;
    ASSERT_EQ(Decoded(DT(1850, 6, 1, h, n, s, z)), (Parts{1850, 6, 1, h, n, s, z})) << ms;
  }
}

TEST(TimeOfDay, FloatingErrorRoundsToTheNearestMillisecond) {
  struct Case {
    TDateTime value;
    Parts expected;
  } cases[] = {
      {45356.0 + 0.9999999999, {2024, 3, 6, 0, 0, 0, 0}},  // rounds up into the next day
      {45356.0 + 1.0 / 3.0, {2024, 3, 5, 8, 0, 0, 0}},
      {45356.0 + 59999.9999 / MSecsPerDay, {2024, 3, 5, 0, 1, 0, 0}},  // never 60 s or 1000 ms
      {45356.0 + 0.0000000001, {2024, 3, 5, 0, 0, 0, 0}},
      {-1.9999999999, {1899, 12, 30, 0, 0, 0, 0}},  // 12-29 23:59:59.99999 -> 12-30
      {-0.5, {1899, 12, 30, 12, 0, 0, 0}},
  };
  for (auto c : cases) EXPECT_EQ(Decoded(c.value), c.expected) << c.value;
}

TEST(TimeOfDay, NegativeValuesCountTheTimeForwards) {
  TDateTime v = DT(1899, 12, 29, 6, 0, 0, 0);
  EXPECT_EQ(v, -1.25);
  EXPECT_EQ(Decoded(v), (Parts{1899, 12, 29, 6, 0, 0, 0}));
  EXPECT_EQ(DT(1800, 3, 1, 18), -36463.75);
  EXPECT_EQ(DateOf(v), -1.0);
  EXPECT_EQ(TimeOf(v), -0.25);
  EXPECT_EQ(DateOf(v) + TimeOf(v), v);
  Word h, n, s, ms;
  DecodeTime(TimeOf(v), h, n, s, ms);
  EXPECT_EQ(h, 6);
}

// Serials whose parts are known by hand: first centuries (years written with leading zeros),
// leap days of every rule, the days around them, serials before 1899-12-30 and times that round
// up to the next midnight.
TEST(TimeOfDay, KnownSerialsDecodeToTheirParts) {
  struct Case {
    TDateTime value;
    Parts expected;
  } cases[] = {
      {-693593.0, {1, 1, 1, 0, 0, 0, 0}},
      {-693593.5, {1, 1, 1, 12, 0, 0, 0}},
      {-693594.0 + 59.0, {1, 2, 28, 0, 0, 0, 0}},
      {-693594.0 + 60.0, {1, 3, 1, 0, 0, 0, 0}},
      {-657435.0, {99, 12, 31, 0, 0, 0, 0}},
      {-657434.0, {100, 1, 1, 0, 0, 0, 0}},
      {-657376.0, {100, 2, 28, 0, 0, 0, 0}},
      {-657375.0, {100, 3, 1, 0, 0, 0, 0}},  // 100 is no leap year
      {-656975.0, {101, 4, 5, 0, 0, 0, 0}},
      {-109512.0, {1600, 2, 29, 0, 0, 0, 0}},
      {-109511.0, {1600, 3, 1, 0, 0, 0, 0}},
      {60.0, {1900, 2, 28, 0, 0, 0, 0}},
      {61.0, {1900, 3, 1, 0, 0, 0, 0}},
      {36585.75, {2000, 2, 29, 18, 0, 0, 0}},
      {45351.5, {2024, 2, 29, 12, 0, 0, 0}},
      {45352.0, {2024, 3, 1, 0, 0, 0, 0}},
      {45291.0, {2023, 12, 31, 0, 0, 0, 0}},
      {45292.0, {2024, 1, 1, 0, 0, 0, 0}},
      {-1.5, {1899, 12, 29, 12, 0, 0, 0}},
      {-1.0 - 86399999.6 / MSecsPerDay, {1899, 12, 30, 0, 0, 0, 0}},  // the 29th's last moment rounds up
      {-36463.75, {1800, 3, 1, 18, 0, 0, 0}},
      {45351.9999999999, {2024, 3, 1, 0, 0, 0, 0}},
      {45291.99999999999, {2024, 1, 1, 0, 0, 0, 0}},
      {2958465.0 + 86399999.0 / MSecsPerDay, {9999, 12, 31, 23, 59, 59, 999}},
  };
  for (auto c : cases) EXPECT_EQ(Decoded(c.value), c.expected) << std::setprecision(17) << c.value;
}

// The milliseconds of a time round as llround rounds them, exact halves up, over times close to
// every kind of half.
TEST(TimeOfDay, MillisecondsRoundAsLlroundDoes) {
  for (TDateTime day : {-693593.0, -2.0, 0.0, 45356.0, 2958465.0})
    for (Integer ms = 0; ms < MSecsPerDay; ms += 7919)
      for (double part : {0.4999999, 0.5, 0.5000001, 0.999999}) {
        TDateTime v = day < 0 ? day - (ms + part) / MSecsPerDay : day + (ms + part) / MSecsPerDay;
        Int64 expected = std::llround(std::fabs(v - std::trunc(v)) * MSecsPerDay);
        if (expected == MSecsPerDay) continue;  // the next midnight, checked above
        Word h, n, s, z;
        DecodeTime(v, h, n, s, z);
        ASSERT_EQ(((h * 60 + n) * 60 + s) * 1000 + z, expected) << std::setprecision(17) << v;
      }
}

// ---- Arithmetic ------------------------------------------------------------------------------

TEST(DateArithmetic, IncMonthClampsTheDayAndKeepsTheTime) {
  struct Case {
    TDateTime from;
    Integer months;
    TDateTime expected;
  } cases[] = {
      {DT(2024, 1, 31), 1, DT(2024, 2, 29)},
      {DT(2023, 1, 31), 1, DT(2023, 2, 28)},
      {DT(2024, 3, 31), -1, DT(2024, 2, 29)},
      {DT(2024, 12, 15), 1, DT(2025, 1, 15)},
      {DT(2024, 1, 15), -13, DT(2022, 12, 15)},
      {DT(2024, 2, 29), 12, DT(2025, 2, 28)},
      {DT(2024, 5, 31, 10, 30), 3, DT(2024, 8, 31, 10, 30)},
      {DT(2024, 1, 31, 23, 59, 59, 999), 1, DT(2024, 2, 29, 23, 59, 59, 999)},
      {DT(1899, 12, 29, 6), 1, DT(1900, 1, 29, 6)},  // crosses day 0 with its time of day
      {DT(1900, 1, 29, 6), -1, DT(1899, 12, 29, 6)},
      {DT(2024, 3, 5), 0, DT(2024, 3, 5)},
  };
  for (auto c : cases) EXPECT_DOUBLE_EQ(IncMonth(c.from, c.months), c.expected) << c.from << " + " << c.months;
  EXPECT_THROW(IncMonth(DT(9999, 12, 1), 1), EConvertError);
  EXPECT_THROW(IncMonth(DT(1, 1, 1), -1), EConvertError);
}

TEST(DateArithmetic, IncDayAndDaysBetweenAcrossDayZero) {
  struct Case {
    TDateTime from;
    Integer days;
    TDateTime expected;
  } cases[] = {{-1.25, 1, 0.25}, {0.25, -1, -1.25}, {-1.25, 2, 1.25}, {0.75, -2, -2.75}, {45356.5, 30, 45386.5}};
  for (auto c : cases) EXPECT_DOUBLE_EQ(IncDay(c.from, c.days), c.expected) << c.from << " + " << c.days;
  EXPECT_THROW(IncDay(DT(9999, 12, 31), 1), EConvertError);

  struct Span {
    TDateTime a, b;
    Int64 days;
  } spans[] = {
      {DT(2024, 3, 5, 12), DT(2024, 3, 4, 13), 0},
      {DT(2024, 3, 5, 12), DT(2024, 3, 4, 12), 1},
      {DT(2024, 3, 1), DT(2024, 2, 1), 29},
      {DT(1899, 12, 29, 6), DT(1899, 12, 30, 6), 1},  // numerically 1.5 apart
      {DT(1899, 12, 29, 18), DT(1899, 12, 30, 6), 0},
  };
  for (auto s : spans) {
    EXPECT_EQ(DaysBetween(s.a, s.b), s.days) << s.a << " " << s.b;
    EXPECT_EQ(DaysBetween(s.b, s.a), s.days);
  }
}

TEST(DateArithmetic, PartAccessors) {
  TDateTime v = DT(2024, 3, 5, 14, 7);
  EXPECT_EQ(YearOf(v), 2024);
  EXPECT_EQ(MonthOf(v), 3);
  EXPECT_EQ(DayOf(v), 5);
}

TEST(Clock, NowAgreesWithTheLocalClock) {
  time_t t = time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  TDateTime expected = DT(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          std::min(local.tm_sec, 59));
  // Two readings a moment apart; a couple of seconds covers a slow sanitizer run.
  EXPECT_NEAR(Now(), expected, 2.0 / SecsPerDay);
  EXPECT_EQ(CurrentYear(), local.tm_year + 1900);
  EXPECT_EQ(Date(), std::trunc(Date()));
  EXPECT_GE(Time(), 0.0);
  EXPECT_LT(Time(), 1.0);
}

// ---- Formatting ------------------------------------------------------------------------------

struct FormatCase {
  const char* format;
  const char* expected;
};

void ExpectFormats(TDateTime v, const TFormatSettings& s, std::initializer_list<FormatCase> cases) {
  for (auto c : cases) EXPECT_EQ(FormatDateTime(c.format, v, s), c.expected) << "format \"" << c.format << '"';
}

TEST(FormatDateTime, EveryCodeInEnglish) {
  ExpectFormats(DT(2024, 3, 5, 14, 7, 9, 45), English(),
                {
                    {"d", "5"},
                    {"dd", "05"},
                    {"ddd", "Tue"},
                    {"dddd", "Tuesday"},
                    {"ddddd", "3/5/2024"},
                    {"dddddd", "Tuesday, March 05, 2024"},
                    {"m", "3"},
                    {"mm", "03"},
                    {"mmm", "Mar"},
                    {"mmmm", "March"},
                    {"y", "24"},
                    {"yy", "24"},
                    {"yyyy", "2024"},
                    {"e", "2024"},
                    {"ee", "2024"},
                    {"g", ""},
                    {"gg", ""},
                    {"h", "14"},
                    {"hh", "14"},
                    {"n", "7"},
                    {"nn", "07"},
                    {"s", "9"},
                    {"ss", "09"},
                    {"z", "45"},
                    {"zzz", "045"},
                    {"hh:nn:ss.zzz", "14:07:09.045"},
                    {"t", "2:07 PM"},
                    {"tt", "2:07:09 PM"},
                    {"c", "3/5/2024 2:07:09 PM"},
                    {"", "3/5/2024 2:07:09 PM"},
                    {"yyyy/mm/dd", "2024/03/05"},
                    {"d-m-yyyy", "5-3-2024"},
                    {"YYYY-MM-DD HH:MM", "2024-03-05 14:07"},
                    {"mm/dd h", "03/05 14"},
                    {"d.m.yy", "5.3.24"},
                });
}

TEST(FormatDateTime, MinutesAfterAnHourAndTwelveHourClock) {
  TDateTime afternoon = DT(2024, 3, 5, 14, 7, 9);
  ExpectFormats(afternoon, English(),
                {
                    {"h:m", "14:7"},
                    {"hh:mm", "14:07"},
                    {"h m", "14 7"},
                    {"h 'x' m", "14 x 7"},
                    {"m h", "3 14"},
                    {"h:nn am/pm", "2:07 pm"},
                    {"h:nn AM/PM", "2:07 PM"},
                    {"h:nn Am/pM", "2:07 pM"},
                    {"h a/p", "2 p"},
                    {"h A/P", "2 P"},
                    {"hh ampm", "02 PM"},
                    {"h 'am/pm'", "14 am/pm"},
                    {"ampm h", "PM 2"},
                    {"h hh ampm", "2 02 PM"},
                    {"ampm", "PM"},
                    {"a", "a"},
                    {"h 'ampm'", "14 ampm"},
                });
  struct Case {
    Word hour;
    const char* expected;
  } hours[] = {{0, "12:05 AM 12 a"}, {11, "11:05 AM 11 a"}, {12, "12:05 PM 12 p"}, {23, "11:05 PM 11 p"}};
  for (auto c : hours) EXPECT_EQ(FormatDateTime("h:nn ampm h a/p", DT(2024, 3, 5, c.hour, 5), English()), c.expected);
}

TEST(FormatDateTime, QuotedTextAndLiterals) {
  ExpectFormats(DT(2024, 3, 5, 14, 7, 9), English(),
                {
                    {"'d' d \"mm\" mm", "d 5 mm 03"},
                    {"'unclosed d", "unclosed d"},
                    {"\"\"d", "5"},
                    {"yyyy'年'", "2024年"},
                    {"[d] #", "[5] #"},
                    {"d''m", "53"},
                    {"d'''m", "5m"},
                });
}

TEST(FormatDateTime, EveryCodeInChinese) {
  ExpectFormats(DT(2024, 3, 5, 14, 7, 9, 45), Chinese(),
                {
                    {"c", "2024-3-5 14:07:09"},
                    {"ddddd", "2024-3-5"},
                    {"dddddd", "2024年3月5日"},
                    {"ddd", "周二"},
                    {"dddd", "星期二"},
                    {"mmm", "三月"},
                    {"mmmm", "三月"},
                    {"t", "14:07"},
                    {"tt", "14:07:09"},
                    {"ampm h:nn", "下午 2:07"},
                    {"yyyy/mm/dd", "2024-03-05"},
                    {"hh:nn:ss.zzz", "14:07:09.045"},
                });
  ExpectFormats(DT(2024, 12, 1, 9, 30), Chinese(),
                {{"ampm h:nn", "上午 9:30"}, {"mmmm", "十二月"}, {"c", "2024-12-1 9:30:00"}});
}

TEST(FormatDateTime, EarlyYearsArePadded) {
  ExpectFormats(DT(5, 1, 2), English(), {{"yyyy", "0005"}, {"yy", "05"}, {"ddddd", "1/2/0005"}});
}

// A locale format that names itself expands once instead of recursing.
TEST(FormatDateTime, NestedLocaleFormatsExpandOneLevel) {
  TFormatSettings s = English();
  s.ShortDateFormat = "d ddddd";
  EXPECT_EQ(FormatDateTime("ddddd", DT(2024, 3, 5), s), "5 ");
  EXPECT_EQ(FormatDateTime("c", DT(2024, 3, 5), s), "5 ");
}

TEST(FormatDateTime, StandardTexts) {
  struct Case {
    const TFormatSettings* s;
    TDateTime v;
    const char* date;
    const char* time;
    const char* both;
  } cases[] = {
      {&English(), DT(2024, 3, 5), "3/5/2024", "12:00:00 AM", "3/5/2024"},
      {&English(), DT(2024, 3, 5, 14, 7, 9), "3/5/2024", "2:07:09 PM", "3/5/2024 2:07:09 PM"},
      {&English(), 0.5, "12/30/1899", "12:00:00 PM", "12/30/1899 12:00:00 PM"},
      {&Chinese(), DT(2024, 3, 5), "2024-3-5", "0:00:00", "2024-3-5"},
      {&Chinese(), DT(1899, 12, 29, 6), "1899-12-29", "6:00:00", "1899-12-29 6:00:00"},
  };
  for (auto c : cases) {
    EXPECT_EQ(DateToStr(c.v, *c.s), c.date);
    EXPECT_EQ(TimeToStr(c.v, *c.s), c.time);
    EXPECT_EQ(DateTimeToStr(c.v, *c.s), c.both);
    String viaOut;
    DateTimeToString(viaOut, "", c.v, *c.s);
    EXPECT_EQ(viaOut, c.both);
  }
}

// ---- Parsing ---------------------------------------------------------------------------------

TEST(StrToDate, ElementOrderFollowsTheShortDateFormat) {
  TFormatSettings dmy = DayMonthYear();
  Word year = CurrentYear();
  struct Case {
    const TFormatSettings* s;
    const char* text;
    Word y, m, d;
  } cases[] = {
      {&English(), "3/5/2024", 2024, 3, 5},     {&English(), " 3 / 5 / 2024 ", 2024, 3, 5},
      {&English(), "12/31/1999", 1999, 12, 31}, {&English(), "3/5/2024/", 2024, 3, 5},
      {&English(), "3/5/0024", 24, 3, 5},       {&English(), "3/5", year, 3, 5},
      {&dmy, "31.12.1999", 1999, 12, 31},       {&dmy, "5.3", year, 3, 5},
      {&Chinese(), "2024-3-5", 2024, 3, 5},     {&Chinese(), "2024-03-05", 2024, 3, 5},
      {&Chinese(), "3-5", year, 3, 5},
  };
  for (auto c : cases) {
    EXPECT_EQ(StrToDate(c.text, *c.s), EncodeDate(c.y, c.m, c.d)) << c.text;
    TDateTime v;
    EXPECT_TRUE(TryStrToDate(c.text, v, *c.s)) << c.text;
  }
}

// Two-digit years fall in the hundred years that start 50 years before the current one.
TEST(StrToDate, TwoDigitYearsFollowTheCenturyWindow) {
  Integer pivot = CurrentYear() - 50;
  struct Case {
    Integer twoDigits;
    Integer year;
  } cases[] = {
      {pivot % 100, pivot},              // the window's first year
      {(pivot + 99) % 100, pivot + 99},  // its last year
      {(pivot + 50) % 100, pivot + 50},  // this year
  };
  for (auto c : cases) {
    String text = "1/2/" + std::to_string(c.twoDigits);
    EXPECT_EQ(YearOf(StrToDate(text, English())), c.year) << text;
  }
  TFormatSettings noWindow = English();
  noWindow.TwoDigitYearCenturyWindow = 0;
  EXPECT_EQ(YearOf(StrToDate("1/2/7", noWindow)), CurrentYear() / 100 * 100 + 7);
  TFormatSettings ymd = Chinese();
  EXPECT_EQ(YearOf(StrToDate(std::to_string(pivot % 100) + "-1-2", ymd)), pivot);
}

TEST(StrToDate, BadTextIsAConvertErrorWithTheText) {
  TFormatSettings dmy = DayMonthYear();
  struct Case {
    const TFormatSettings* s;
    const char* text;
  } cases[] = {
      {&English(), "13/1/2024"},
      {&English(), "2/30/2024"},
      {&English(), "3-5-2024"},
      {&English(), ""},
      {&English(), "abc"},
      {&English(), "3/5/2024 x"},
      {&English(), "3/5/12345"},
      {&English(), "3//2024"},
      {&English(), "3/5/2024 14:00"},
      {&English(), "99999999999999999999/1/2024"},
      {&dmy, "12/31/1999"},
      {&Chinese(), "2024/3/5"},
      {&Chinese(), "2024-2-30"},
      {&English(), "0/5/2024"},
  };
  for (auto c : cases) {
    TDateTime v = 7;
    EXPECT_FALSE(TryStrToDate(c.text, v, *c.s)) << c.text;
    EXPECT_EQ(v, 7);
    EXPECT_EQ(StrToDateDef(c.text, 42, *c.s), 42);
    EXPECT_RAISES(StrToDate(c.text, *c.s), EConvertError, "'" + String(c.text) + "' is not a valid date")
        << "accepted " << c.text;
  }
}

TEST(StrToTime, HoursMinutesSecondsFractionsAndHalfDays) {
  struct Case {
    const TFormatSettings* s;
    const char* text;
    Word h, n, sec, ms;
  } cases[] = {
      {&English(), "14:07", 14, 7, 0, 0},
      {&English(), "2:07 PM", 14, 7, 0, 0},
      {&English(), "2:07:09 pm", 14, 7, 9, 0},
      {&English(), "12:00 AM", 0, 0, 0, 0},
      {&English(), "12:30 PM", 12, 30, 0, 0},
      {&English(), "AM 9:15", 9, 15, 0, 0},
      {&English(), "14:07:09.5", 14, 7, 9, 500},
      {&English(), "14:07:09.045", 14, 7, 9, 45},
      {&English(), "7", 7, 0, 0, 0},
      {&English(), " 7 : 05 ", 7, 5, 0, 0},
      {&Chinese(), "下午 2:07", 14, 7, 0, 0},
      {&Chinese(), "2:07 下午", 14, 7, 0, 0},
      {&Chinese(), "上午12:10", 0, 10, 0, 0},
      {&Chinese(), "23:59:59", 23, 59, 59, 0},
  };
  for (auto c : cases) EXPECT_EQ(StrToTime(c.text, *c.s), EncodeTime(c.h, c.n, c.sec, c.ms)) << c.text;
}

TEST(StrToTime, BadTextIsAConvertErrorWithTheText) {
  const char* cases[] = {"25:00", "13:00 PM", "0:30 AM",  "14:60",      "14:",  "14:07:09.1234",
                         "x",     "",         "14:07 XM", "2:07 PM PM", "14.07"};
  for (const char* text : cases) {
    TDateTime v;
    EXPECT_FALSE(TryStrToTime(text, v, English())) << text;
    EXPECT_RAISES(StrToTime(text, English()), EConvertError, "'" + String(text) + "' is not a valid time")
        << "accepted " << text;
  }
}

TEST(StrToDateTime, DateWithOptionalTimeOrTimeAlone) {
  struct Case {
    const TFormatSettings* s;
    const char* text;
    TDateTime expected;
  } cases[] = {
      {&English(), "3/5/2024 2:07:09 PM", DT(2024, 3, 5, 14, 7, 9)},
      {&English(), "3/5/2024", DT(2024, 3, 5)},
      {&English(), "14:07", EncodeTime(14, 7, 0, 0)},
      {&Chinese(), "2024-3-5 14:07:09", DT(2024, 3, 5, 14, 7, 9)},
      {&Chinese(), "1899-12-29 6:00", -1.25},
      {&Chinese(), "2024-3-5 下午 2:07", DT(2024, 3, 5, 14, 7)},
  };
  for (auto c : cases) EXPECT_EQ(StrToDateTime(c.text, *c.s), c.expected) << c.text;

  const char* bad[] = {"3/5/2024 25:00", "3/5/2024 14:07 x", "3/5/2024 PM", "x", ""};
  for (const char* text : bad) {
    TDateTime v;
    EXPECT_FALSE(TryStrToDateTime(text, v, English())) << text;
    EXPECT_RAISES(StrToDateTime(text, English()), EConvertError, "'" + String(text) + "' is not a valid date and time")
        << "accepted " << text;
  }
}

TEST(StrToDateTime, ReadsBackWhatDateTimeToStrWrites) {
  TDateTime values[] = {DT(2024, 3, 5, 14, 7, 9),  DT(2024, 3, 5),      DT(1999, 12, 31, 0, 0, 1),
                        DT(2024, 2, 29, 12, 0, 0), DT(1899, 12, 29, 6), DT(2049, 1, 1, 23, 59, 59)};
  for (const TFormatSettings* s : {&English(), &Chinese()})
    for (TDateTime v : values) EXPECT_EQ(StrToDateTime(DateTimeToStr(v, *s), *s), v) << DateTimeToStr(v, *s);
}

TEST(StrToDateTime, UsesTheGlobalSettingsByDefault) {
  TFormatSettings saved = FormatSettings;
  FormatSettings = Chinese();
  EXPECT_EQ(StrToDateTime("2024-3-5 14:07"), DT(2024, 3, 5, 14, 7));
  EXPECT_EQ(DateTimeToStr(DT(2024, 3, 5, 14, 7)), "2024-3-5 14:07:00");
  FormatSettings = English();
  EXPECT_EQ(DateToStr(DT(2024, 3, 5)), "3/5/2024");
  FormatSettings = saved;
}

// ---- ISO text --------------------------------------------------------------------------------

TEST(ISODateTime, RoundTrips) {
  struct Case {
    TDateTime value;
    const char* text;
  } cases[] = {
      {DT(2024, 3, 5, 14, 7, 9), "2024-03-05 14:07:09"},
      {DT(1899, 12, 29, 6), "1899-12-29 06:00:00"},
      {DT(1, 1, 1), "0001-01-01 00:00:00"},
      {DT(9999, 12, 31, 23, 59, 59), "9999-12-31 23:59:59"},
      {DT(2000, 2, 29, 12), "2000-02-29 12:00:00"},
  };
  for (auto c : cases) {
    EXPECT_EQ(DateTimeToISO(c.value), c.text);
    EXPECT_EQ(ISOToDateTime(c.text), c.value) << c.text;
  }
  EXPECT_EQ(DateTimeToISO(DT(2024, 3, 5, 14, 7, 9, 999)), "2024-03-05 14:07:09");  // ms dropped
  EXPECT_EQ(ISOToDateTime("2024-03-05"), DT(2024, 3, 5));
}

TEST(ISODateTime, BadTextIsAConvertError) {
  const char* cases[] = {"2024-3-5",
                         "2024-03-05T14:07:09",
                         "2024-02-30 00:00:00",
                         "2024-03-05 24:00:00",
                         "",
                         "abcd-ef-gh",
                         "2024-03-05 14:07",
                         " 2024-03-05",
                         "0000-01-01",
                         "2024-03-05 14:07:09.5",
                         "2024-13-01 00:00:00",
                         "2024-03-05 14:60:00"};
  for (const char* text : cases) {
    EXPECT_RAISES(ISOToDateTime(text), EConvertError,
                  "'" + String(text) + "' is not a valid date and time (expected YYYY-MM-DD HH:MM:SS)")
        << text;
  }
}
