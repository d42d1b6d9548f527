#pragma once
// The edit formats of the date/time editor and the pure routines behind it. An edit format such as
// "DD/MM/YYYY HH:NN:SS" names the editable elements by letter (D day, M month, Y year, H hour,
// N minute, S second; two letters each, a year two or four, each at most once); a backslash makes
// the next character a literal, every other character is one, and '/' and ':' show as the
// locale's date and time separators. From it come a masked-edit mask of fixed digit places, a
// display format for FormatDateTime and a template that says which element each displayed
// position belongs to.
//
// Positions count UTF-16 units, as the edit window's do, and are 1-based. None of these routines
// touches a control.

#include <array>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

// The elements, in the order layouts and parts keep them.
enum TDateTimeElementWub { dteYearWub, dteMonthWub, dteDayWub, dteHourWub, dteMinuteWub, dteSecondWub };
constexpr size_t DateTimeElementCountWub = 6;

// Where an element stands in the displayed text: start (1-based) and length, -1 when absent.
struct TDateTimeLayoutEntryWub {
  Integer Start = -1;
  Integer Length = -1;
  bool Present = false;
};

struct TDateTimeLayoutWub {
  std::array<TDateTimeLayoutEntryWub, DateTimeElementCountWub> Entries;
  const TDateTimeLayoutEntryWub& operator[](TDateTimeElementWub E) const { return Entries[size_t(E)]; }
  bool Has(TDateTimeElementWub E) const { return Entries[size_t(E)].Present; }
};

// Year, month, day, hour, minute, second; -1 for absent or unreadable.
using TDateTimePartsWub = std::array<Integer, DateTimeElementCountWub>;

// The element order a short date format implies: the first of D, M and Y it names.
enum TDateOrderWub { dowMonthFirstWub, dowDayFirstWub, dowYearFirstWub };
TDateOrderWub DateOrderOfFormat(const String& ShortDateFormat);
// "DD/MM/YYYY", "MM/DD/YYYY" or "YYYY/MM/DD" in the order of the locale's short date format
// (two-digit years without LongYear).
String DefaultDateEditFormat(bool LongYear);
String DefaultTimeEditFormat();

// The masked-edit mask of the edit format (its digits required, literals kept, blanks shown as
// spaces: "!99/99/9999;1; ") and the element layout. Raises Exception for an element run that is
// too long, of the wrong length or given twice; nothing is returned then.
void BuildEditMask(const String& EditFormat, String& Mask, TDateTimeLayoutWub& Layout);
// The format for FormatDateTime: "DD.MM.YYYY" becomes "DD'.'MM'.'YYYY".
String BuildDisplayFormat(const String& EditFormat);
// As long as the displayed text: element letters and '/' ':' upper-cased, other literals spaces.
String BuildLayoutTemplate(const String& EditFormat);

// The number typed in an element's places: leading spaces skipped, inner spaces ignored; -1 when
// blank or when anything but digits and spaces is there.
Integer ParseElementNumber(const String& S);
// The present elements of Text; a year goes through ExpandTwoDigitYear. True when every present
// element was readable.
bool ParseDateTimeParts(const String& Text, const TDateTimeLayoutWub& Layout, TDateTimePartsWub& Parts);
// The parts of a date-time value (milliseconds dropped); all -1 for Null.
TDateTimePartsWub SplitDateTime(const Variant& Value);
// Composes Parts onto the previous Value: the elements Layout has replace the value's, the others
// keep it (a kept day the new month lacks becomes its last day). Without Normalize the parts must
// form a valid date and time, else Value becomes Null and the answer is false; with Normalize
// missing date parts come from today and out-of-range parts are clamped. All parts -1 give Null.
bool ComposeDateTime(TDateTimePartsWub Parts, const TDateTimeLayoutWub& Layout, Variant& Value, bool Normalize);
// Missing day, month or year from today; month, year and day clamped into their ranges.
void NormalizeDateParts(TDateTimePartsWub& Parts);
// Hour, minute and second clamped into their ranges.
void ClampTimeParts(TDateTimePartsWub& Parts);
// A pure time when year, month and day are all missing; false when the parts form no date-time.
bool PartsToDateTime(const TDateTimePartsWub& Parts, TDateTime& Value);
// D's date with X's time of day (counted backwards for dates before 1899-12-30).
void KeepTimeOfDay(TDateTime& D, TDateTime X);

// Steps the element at Pos (on a separator: the one after it) up or down with wrap-around, and
// answers the new text; Pos and Len become the element's start and length. A text whose Pos has
// no element comes back unchanged.
String StepElement(const String& Text, const String& Template, bool Up, Integer& Pos, Integer& Len);
// The element at Pos (on a separator: the one after it) as Pos and Len; left as they are when
// there is none.
void FindElementAt(const String& Template, Integer& Pos, Integer& Len);

// A year below 100 moved into the 60 years before and 39 after ThisYear; others unchanged.
Integer ExpandTwoDigitYear(Integer Y, Integer ThisYear = CurrentYear());
// Days of the month, a leap February counted.
Integer DaysInMonthOf(Integer Year, Integer Month);
