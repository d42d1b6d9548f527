#include "platform/rtl/SQLTimeStamp.h"

#include <cstdio>

#include "platform/rtl/DateTime.h"

String SQLTimeStampToStr(const TSQLTimeStamp& Value) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u.%03u", Value.Year, unsigned{Value.Month},
                unsigned{Value.Day}, unsigned{Value.Hour}, unsigned{Value.Minute}, unsigned{Value.Second},
                unsigned{Value.Fraction});
  return text;
}

bool TrySQLTimeStampToDateTime(const TSQLTimeStamp& Value, TDateTime& Result) {
  if (Value == TSQLTimeStamp{}) {
    Result = 0;
    return true;
  }
  if (Value.Year < 1 || Value.Fraction > 999) return false;
  return TryEncodeDateTime(static_cast<Word>(Value.Year), Value.Month, Value.Day, Value.Hour, Value.Minute,
                           Value.Second, static_cast<Word>(Value.Fraction), Result);
}

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& Value) {
  TDateTime result;
  if (!TrySQLTimeStampToDateTime(Value, result))
    throw EConvertError("'" + SQLTimeStampToStr(Value) + "' is not a valid time stamp");
  return result;
}

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime Value) {
  Word year, month, day, hour, minute, second, msec;
  DecodeDateTime(Value, year, month, day, hour, minute, second, msec);
  return TSQLTimeStamp{static_cast<SmallInt>(year), month, day, hour, minute, second, msec};
}

Integer SQLTimeStampCompare(const TSQLTimeStamp& A, const TSQLTimeStamp& B) {
  const Integer fields[][2] = {{A.Year, B.Year}, {A.Month, B.Month},   {A.Day, B.Day},
                               {A.Hour, B.Hour}, {A.Minute, B.Minute}, {A.Second, B.Second}};
  for (const auto& pair : fields)
    if (pair[0] != pair[1]) return pair[0] - pair[1];
  return A.Fraction < B.Fraction ? -1 : (A.Fraction > B.Fraction ? 1 : 0);
}
