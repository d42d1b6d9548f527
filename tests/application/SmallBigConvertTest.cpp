#include <gtest/gtest.h>

#include <limits>

#include "application/smallbigconvert.h"

TEST(SmallToBig, WritesTheLongForm) {
  struct Case {
    double amount;
    const char* text;
  } cases[] = {
      {0, "零元整"},
      {0.004, "零元整"},
      {0.05, "伍分"},
      {0.5, "伍角整"},
      {0.34, "叁角肆分"},
      {1, "壹元整"},
      {12.34, "壹拾贰元叁角肆分"},
      {10.50, "壹拾元零伍角整"},
      {5003, "伍仟零叁元整"},
      {100000000, "壹亿元整"},
      {123456789.12, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
      {10500.05, "壹万零伍佰元零伍分"},
      {10000, "壹万元整"},
      {2050, "贰仟零伍拾元整"},
      {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
      // Amounts that round up to one yuan are written as one yuan, not as zero jiao.
      {0.996, "壹元整"},
      {-1, "  "},
      {1e12, "  "},
      // No finite number: nothing to write (its text "INF" or "NAN" has no digits).
      {std::numeric_limits<double>::infinity(), "  "},
      {-std::numeric_limits<double>::infinity(), "  "},
      {std::numeric_limits<double>::quiet_NaN(), "  "},
  };
  for (const auto& c : cases) EXPECT_EQ(SmallToBig(c.amount), c.text) << c.amount;
}

// After 亿 the zeros that lead the 万 and 元 groups are read as one 零, however many there are.
TEST(SmallToBig, WritesTheZerosAfterYi) {
  struct Case {
    double amount;
    const char* text;
  } cases[] = {
      {100000001, "壹亿零壹元整"},
      {100000010, "壹亿零壹拾元整"},
      {100000100, "壹亿零壹佰元整"},
      {100001000, "壹亿零壹仟元整"},
      {100050000, "壹亿零伍万元整"},
      {101000000, "壹亿零壹佰万元整"},
      {100000001.05, "壹亿零壹元零伍分"},
      {123400005678, "壹仟贰佰叁拾肆亿零伍仟陆佰柒拾捌元整"},
      {1000000001, "壹拾亿零壹元整"},
      // A 万 group of four digits follows 亿 directly, unless the 亿 group ends in a zero.
      {110000000, "壹亿壹仟万元整"},
      {123450000, "壹亿贰仟叁佰肆拾伍万元整"},
      {1010000000, "壹拾亿零壹仟万元整"},
      // Nothing after 亿: no 零.
      {100000000.5, "壹亿元零伍角整"},
      {120000000000, "壹仟贰佰亿元整"},
  };
  for (const auto& c : cases) EXPECT_EQ(SmallToBig(c.amount), c.text) << c.amount;
}

TEST(SmallToBig2, WritesEveryPlace) {
  struct Case {
    double amount;
    const char* text;
  } cases[] = {
      {12.34, "壹拾贰元叁角肆分"},
      {10.00, "壹拾零元零角零分"},
      {0, "零元零角零分"},
      {1234567890123.45, "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零仟壹佰贰拾叁元肆角伍分"},
      {-0.01, ""},
      // More digits than place units: the amount cannot be written.
      {1e13, "  "},
      {std::numeric_limits<double>::infinity(), "  "},
      {std::numeric_limits<double>::quiet_NaN(), "  "},
  };
  for (const auto& c : cases) EXPECT_EQ(SmallToBig2(c.amount), c.text) << c.amount;
}

TEST(DigitToBig, KeepsOnlyDigits) {
  EXPECT_EQ(DigitToBig("2a0"), "贰零");
  EXPECT_EQ(DigitToBig("0123456789"), "零壹贰叁肆伍陆柒捌玖");
  EXPECT_EQ(DigitToBig("元."), "");
}
