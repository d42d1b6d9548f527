#include "platform/rtl/SQLTimeStamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/DateTime.h"
#include "platform/testing/TestExpect.h"

namespace {

TEST(SQLTimeStamp, ConvertsBothWaysToTheMillisecond) {
  const struct {
    TSQLTimeStamp stamp;
    TDateTime value;
  } cases[] = {
      {{2024, 2, 29, 13, 45, 30, 250}, EncodeDateTime(2024, 2, 29, 13, 45, 30, 250)},
      {{1899, 12, 30, 0, 0, 0, 1}, EncodeDateTime(1899, 12, 30, 0, 0, 0, 1)},
      {{1, 1, 1, 0, 0, 0, 0}, MinDateTime},
      {{9999, 12, 31, 23, 59, 59, 999}, MaxDateTime},
      {{1850, 6, 1, 6, 0, 0, 0}, EncodeDateTime(1850, 6, 1, 6, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    const String text = SQLTimeStampToStr(c.stamp);
    EXPECT_DOUBLE_EQ(SQLTimeStampToDateTime(c.stamp), c.value) << text;
    EXPECT_EQ(DateTimeToSQLTimeStamp(c.value), c.stamp) << text;
  }
}

TEST(SQLTimeStamp, TheEmptyStampIsDateTimeZero) { EXPECT_EQ(SQLTimeStampToDateTime(TSQLTimeStamp{}), 0.0); }

TEST(SQLTimeStamp, AStampThatIsNoMomentRaises) {
  const struct {
    TSQLTimeStamp stamp;
    const char* text;
  } cases[] = {
      {{2023, 2, 29, 0, 0, 0, 0}, "2023-02-29 00:00:00.000"},    {{2024, 13, 1, 0, 0, 0, 0}, "2024-13-01 00:00:00.000"},
      {{2024, 1, 0, 0, 0, 0, 0}, "2024-01-00 00:00:00.000"},     {{2024, 1, 1, 24, 0, 0, 0}, "2024-01-01 24:00:00.000"},
      {{2024, 1, 1, 0, 60, 0, 0}, "2024-01-01 00:60:00.000"},    {{2024, 1, 1, 0, 0, 60, 0}, "2024-01-01 00:00:60.000"},
      {{2024, 1, 1, 0, 0, 0, 1000}, "2024-01-01 00:00:00.1000"}, {{0, 1, 1, 0, 0, 0, 0}, "0000-01-01 00:00:00.000"},
      {{-5, 1, 1, 0, 0, 0, 0}, "-005-01-01 00:00:00.000"},       {{0, 0, 0, 0, 0, 0, 1}, "0000-00-00 00:00:00.001"},
  };
  for (const auto& c : cases) {
    TDateTime ignored = 0;
    EXPECT_FALSE(TrySQLTimeStampToDateTime(c.stamp, ignored)) << c.text;
    EXPECT_RAISES(SQLTimeStampToDateTime(c.stamp), EConvertError, String("'") + c.text + "' is not a valid time stamp");
  }
}

TEST(SQLTimeStamp, AValueOutsideTheDateRangeRaises) {
  for (TDateTime value : {MaxDateTime + 1, MinDateTime - 1, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_THROW(DateTimeToSQLTimeStamp(value), EConvertError) << value;
}

TEST(SQLTimeStamp, ComparesByTheFirstDifferingField) {
  const TSQLTimeStamp base{2024, 6, 15, 12, 30, 30, 500};
  const struct {
    TSQLTimeStamp other;
    Integer expected;  // Compare(base, other)
  } cases[] = {
      {base, 0},
      {{2025, 1, 1, 0, 0, 0, 0}, -1},
      {{-1, 12, 31, 23, 59, 59, 999}, 2025},
      {{2024, 9, 1, 0, 0, 0, 0}, -3},
      {{2024, 6, 14, 23, 0, 0, 0}, 1},
      {{2024, 6, 15, 11, 59, 59, 999}, 1},
      {{2024, 6, 15, 12, 40, 0, 0}, -10},
      {{2024, 6, 15, 12, 30, 29, 999}, 1},
      {{2024, 6, 15, 12, 30, 30, 4000000000u}, -1},
      {{2024, 6, 15, 12, 30, 30, 0}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SQLTimeStampCompare(base, c.other), c.expected) << SQLTimeStampToStr(c.other);
    EXPECT_EQ(SQLTimeStampCompare(c.other, base), -c.expected) << SQLTimeStampToStr(c.other);
  }
}

}  // namespace
