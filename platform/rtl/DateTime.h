#pragma once
// Dates and times as TDateTime: the integral part counts days from 1899-12-30 (negative before
// it), the fraction is the time of day. For negative values the fraction is still the time of
// day counted forwards: -1.25 is 1899-12-29 06:00. Values run from 0001-01-01 to 9999-12-31;
// decoding anything else (or NaN) raises EConvertError.
//
// Decoding rounds to the nearest millisecond first, so floating error never shows as 60 seconds
// or 1000 milliseconds; a time that rounds up to midnight belongs to the next day.

#include <array>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/System.h"

constexpr Integer HoursPerDay = 24;
constexpr Integer MinsPerDay = 24 * 60;
constexpr Integer SecsPerDay = MinsPerDay * 60;
constexpr Integer MSecsPerDay = SecsPerDay * 1000;
// 1970-01-01 as a TDateTime.
constexpr TDateTime UnixDateDelta = 25569.0;
constexpr TDateTime MinDateTime = -693593.0;                             // 0001-01-01 00:00:00.000
constexpr TDateTime MaxDateTime = 2958465.0 + 86399999.0 / MSecsPerDay;  // 9999-12-31 23:59:59.999

// Days of each month, [IsLeapYear(year)][month - 1].
constexpr std::array<std::array<Word, 12>, 2> MonthDays = {{
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
}};

bool IsLeapYear(Word year);
// Days in the given month; EConvertError for a month outside 1..12.
Word DaysInAMonth(Word year, Word month);
// Days in the month that value falls in.
Word DaysInMonth(TDateTime value);

// Encoding: the Try forms return false for parts outside their ranges (year 1..9999, a real day
// of the month, hour < 24, minute and second < 60, millisecond < 1000); the others raise
// EConvertError.
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& value);
TDateTime EncodeDate(Word year, Word month, Word day);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& value);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec, TDateTime& value);
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec);

void DecodeDate(TDateTime value, Word& year, Word& month, Word& day);
// The time of day; DecodeTime(-1.25) gives 6:00.
void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec, Word& msec);

// The date part (truncated towards zero) and the rest, so DateOf(v) + TimeOf(v) == v; TimeOf is
// negative for dates before 1899-12-30, and decodes as the same time of day.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

// The local clock.
TDateTime Now();
TDateTime Date();
TDateTime Time();
Word CurrentYear();

// 1 = Sunday .. 7 = Saturday.
Integer DayOfWeek(TDateTime value);
Word YearOf(TDateTime value);
Word MonthOf(TDateTime value);
Word DayOf(TDateTime value);

// Adds months keeping the time of day; a day past the end of the new month becomes its last day
// (Jan 31 + 1 month = Feb 28/29). EConvertError when the result leaves the year range.
TDateTime IncMonth(TDateTime value, Integer months = 1);
// Adds days keeping the time of day, also across 1899-12-30.
TDateTime IncDay(TDateTime value, Integer days = 1);
// Whole days between two moments, regardless of order.
Int64 DaysBetween(TDateTime a, TDateTime b);

// Formats value with the platform's codes:
//   c            short date, then the long time unless the time is 00:00:00
//   d dd         day; ddd dddd short/long day name; ddddd short date; dddddd long date
//   m mm         month (minutes right after an h/hh); mmm mmmm short/long month name
//   y yy         two-digit year; yyyy four-digit year; e ee year; g gg era (empty)
//   h hh         hour (12-hour when the format has an am/pm code)
//   n nn s ss    minute, second; z zzz millisecond
//   t tt         short/long time format
//   am/pm a/p    the letters as written, choosing the first or second half
//   ampm         TimeAMString or TimePMString
//   / :          DateSeparator, TimeSeparator
//   "x" 'x'      literal text; any other character is copied.
// An empty format means "c".
String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& settings = FormatSettings);
void DateTimeToString(String& result, const String& format, TDateTime value,
                      const TFormatSettings& settings = FormatSettings);
// The short date; the long time; "c".
String DateToStr(TDateTime value, const TFormatSettings& settings = FormatSettings);
String TimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings);
String DateTimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings);

// Parsing. A date is two or three numbers split by DateSeparator (spaces allowed around them),
// in the order of ShortDateFormat (month-day-year, day-month-year or year-month-day); a missing
// year is the current one; a year of one or two digits falls in the hundred years starting
// TwoDigitYearCenturyWindow years before the current year. A time is hour[:min[:sec[.fraction]]]
// split by TimeSeparator and DecimalSeparator, with TimeAMString/TimePMString (or AM/PM) before or
// after it for a 12-hour clock. A date and time is a date, optionally followed by a time, or a
// time alone. Failures raise EConvertError "'<text>' is not a valid date" (time, date and time).
bool TryStrToDate(const String& text, TDateTime& value, const TFormatSettings& settings = FormatSettings);
bool TryStrToTime(const String& text, TDateTime& value, const TFormatSettings& settings = FormatSettings);
bool TryStrToDateTime(const String& text, TDateTime& value, const TFormatSettings& settings = FormatSettings);
TDateTime StrToDate(const String& text, const TFormatSettings& settings = FormatSettings);
TDateTime StrToTime(const String& text, const TFormatSettings& settings = FormatSettings);
TDateTime StrToDateTime(const String& text, const TFormatSettings& settings = FormatSettings);
TDateTime StrToDateDef(const String& text, TDateTime defaultValue, const TFormatSettings& settings = FormatSettings);

// The database's text form "YYYY-MM-DD HH:MM:SS" (milliseconds are dropped). ISOToDateTime also
// takes a bare "YYYY-MM-DD"; anything else raises EConvertError.
String DateTimeToISO(TDateTime value);
TDateTime ISOToDateTime(const String& text);
