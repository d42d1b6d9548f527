#pragma once
// The database's time-stamp record: a date and a time of day held as separate fields, as the
// database layers hand them over, with its conversions to and from TDateTime and its order.
//
// Fraction counts milliseconds (0..999), the precision a TDateTime keeps. The all-zero stamp is
// the empty stamp and stands for TDateTime 0; any other stamp must be a real moment between
// 0001-01-01 and 9999-12-31, else the conversion raises EConvertError naming the stamp.

#include "platform/rtl/System.h"

struct TSQLTimeStamp {
  SmallInt Year = 0;
  Word Month = 0;
  Word Day = 0;
  Word Hour = 0;
  Word Minute = 0;
  Word Second = 0;
  LongWord Fraction = 0;

  bool operator==(const TSQLTimeStamp&) const = default;
};

// The stamp's fields as "YYYY-MM-DD HH:MM:SS.FFF", whether or not they make a valid moment.
String SQLTimeStampToStr(const TSQLTimeStamp& Value);
bool TrySQLTimeStampToDateTime(const TSQLTimeStamp& Value, TDateTime& Result);
// EConvertError "'<stamp>' is not a valid time stamp" for a stamp that is no moment.
TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& Value);
// The moment to the millisecond; EConvertError for a value outside the date range (or NaN).
TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime Value);
// The difference of the first differing field in the order year, month, day, hour, minute,
// second, fraction (the fraction's sign only, as its difference may not fit); all equal: 0.
Integer SQLTimeStampCompare(const TSQLTimeStamp& A, const TSQLTimeStamp& B);
