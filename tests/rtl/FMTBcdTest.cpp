#include "platform/rtl/FMTBcd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/testing/TestExpect.h"

namespace {

const TFormatSettings& Point() {
  static const TFormatSettings settings = GetLocaleFormatSettings("en_US");
  return settings;
}

TFormatSettings Comma() {
  TFormatSettings settings = Point();
  settings.DecimalSeparator = ',';
  return settings;
}

TBcd Bcd(const char* text) { return StrToBcd(text, Point()); }
String Str(const TBcd& value) { return BcdToStr(value, Point()); }

TEST(FMTBcd, TextReadsToItsNormalForm) {
  const struct {
    const char* text;
    const char* normal;
    Byte precision, places;
  } cases[] = {
      {"0", "0", 1, 0},
      {"-0.000", "0", 1, 0},
      {"  +12.50  ", "12.5", 3, 1},
      {"-0.05", "-0.05", 3, 2},
      {"007", "7", 1, 0},
      {".5", "0.5", 2, 1},
      {"5.", "5", 1, 0},
      {"1.5E3", "1500", 4, 0},
      {"1.5e-3", "0.0015", 5, 4},
      {"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789", 39, 9},
      {"9999999999999999999999999999999999999999999999999999999999999999",
       "9999999999999999999999999999999999999999999999999999999999999999", 64, 0},
      {"0.000000000000000000000000000000000000000000000000000000000000001",
       "0.000000000000000000000000000000000000000000000000000000000000001", 64, 63},
      {"0E99999999999", "0", 1, 0},
  };
  for (const auto& c : cases) {
    const TBcd value = Bcd(c.text);
    EXPECT_EQ(Str(value), c.normal) << c.text;
    EXPECT_EQ(value.Precision, c.precision) << c.text;
    EXPECT_EQ(value.SignSpecialPlaces & 0x3F, c.places) << c.text;
    TBcd again = Bcd(Str(value).c_str());
    EXPECT_EQ(std::memcmp(&value, &again, sizeof value), 0) << c.text << ": equal numbers, equal bytes";
  }
}

TEST(FMTBcd, PacksTwoDigitsToAByte) {
  const TBcd value = Bcd("-123.45");
  EXPECT_EQ(value.Precision, 5);
  EXPECT_EQ(value.SignSpecialPlaces, 0x80 | 2);
  EXPECT_EQ(value.Fraction[0], 0x12);
  EXPECT_EQ(value.Fraction[1], 0x34);
  EXPECT_EQ(value.Fraction[2], 0x50);
  EXPECT_EQ(value.Fraction[3], 0x00);
}

TEST(FMTBcd, BadTextIsRefused) {
  for (const char* text : {"",
                           " ",
                           "-",
                           "+.",
                           ".",
                           "1.2.3",
                           "1,5",
                           "1e",
                           "1e+",
                           "1e5x",
                           "12a",
                           "--1",
                           "1 2",
                           "0x10",
                           "INF",
                           "NAN",
                           "10000000000000000000000000000000000000000000000000000000000000000",
                           "1e64",
                           "1e-64",
                           "0.0000000000000000000000000000000000000000000000000000000000000001"}) {
    TBcd value;
    EXPECT_FALSE(TryStrToBcd(text, value, Point())) << text;
    EXPECT_RAISES(StrToBcd(text, Point()), EConvertError, String("'") + text + "' is not a valid BCD value");
  }
}

TEST(FMTBcd, TheDecimalSeparatorIsTheSettings) {
  EXPECT_EQ(BcdToStr(StrToBcd("3,25", Comma()), Comma()), "3,25");
  EXPECT_EQ(Str(StrToBcd("3,25", Comma())), "3.25");
  TBcd value;
  EXPECT_FALSE(TryStrToBcd("3.25", value, Comma()));
}

TEST(FMTBcd, MalformedRecordsRaise) {
  const auto record = [](Byte precision, Byte signPlaces, Byte first) {
    TBcd value;
    value.Precision = precision;
    value.SignSpecialPlaces = signPlaces;
    value.Fraction[0] = first;
    return value;
  };
  const TBcd cases[] = {record(0, 0, 0x10),    record(65, 0, 0x10), record(2, 3, 0x12),
                        record(2, 0x40, 0x12), record(2, 0, 0x1A),  record(1, 0, 0xF0)};
  for (const TBcd& value : cases) {
    EXPECT_RAISES(BcdToStr(value), EConvertError, "Invalid BCD value");
    EXPECT_RAISES(BcdCompare(value, Bcd("1")), EConvertError, "Invalid BCD value");
    EXPECT_RAISES(BcdToDouble(value), EConvertError, "Invalid BCD value");
  }
  EXPECT_EQ(Str(record(1, 0, 0x1F)), "1") << "the half byte after Precision is not read";
}

TEST(FMTBcd, DoublesGoThroughTheirFifteenDigitText) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-2.5, "-2.5"},
      {0.1 + 0.2, "0.3"},
      {1e-5, "0.00001"},
      {1.2345e20, "123450000000000000000"},
      {123456.789, "123456.789"},
  };
  for (const auto& c : cases) {
    const TBcd value = DoubleToBcd(c.value);
    EXPECT_EQ(Str(value), c.text) << c.value;
    EXPECT_EQ(BcdToDouble(value), std::stod(c.text)) << c.value;
  }
  for (double bad : {std::numeric_limits<double>::infinity(), std::nan(""), 1e300, 1e-70})
    EXPECT_THROW(DoubleToBcd(bad), EConvertError) << bad;
}

TEST(FMTBcd, CurrencyBothWays) {
  const struct {
    Int64 raw;
    const char* text;
  } exact[] = {
      {0, "0"},
      {1, "0.0001"},
      {-15000, "-1.5"},
      {std::numeric_limits<Int64>::max(), "922337203685477.5807"},
      {std::numeric_limits<Int64>::min(), "-922337203685477.5808"},
  };
  for (const auto& c : exact) {
    EXPECT_EQ(Str(CurrToBcd(Currency::FromRaw(c.raw))), c.text);
    Currency back;
    ASSERT_TRUE(TryBcdToCurr(Bcd(c.text), back)) << c.text;
    EXPECT_EQ(back.GetRaw(), c.raw) << c.text;
  }
  const struct {
    const char* text;
    Int64 raw;
  } rounded[] = {{"0.00005", 1}, {"-0.00005", -1}, {"0.000049999", 0}, {"1.23456", 12346}};
  for (const auto& c : rounded) {
    Currency value;
    ASSERT_TRUE(TryBcdToCurr(Bcd(c.text), value)) << c.text;
    EXPECT_EQ(value.GetRaw(), c.raw) << c.text;
  }
  for (const char* tooLarge : {"922337203685477.5808", "-922337203685477.58085", "1000000000000000"}) {
    Currency value = Currency::FromRaw(7);
    EXPECT_FALSE(TryBcdToCurr(Bcd(tooLarge), value)) << tooLarge;
    EXPECT_EQ(value.GetRaw(), 7) << tooLarge;
  }
}

TEST(FMTBcd, ComparesNumerically) {
  const struct {
    const char* a;
    const char* b;
    Integer sign;
  } cases[] = {
      {"0", "-0", 0},
      {"1", "1.000", 0},
      {"2", "10", -1},
      {"-2", "-10", 1},
      {"0.5", "0.51", -1},
      {"-0.5", "-0.51", 1},
      {"-1", "0", -1},
      {"0.1", "0.09", 1},
      {"100", "99.999", 1},
      {"-0.001", "0", -1},
      {"12345678901234567890.5", "12345678901234567890.4", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BcdCompare(Bcd(c.a), Bcd(c.b)), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(BcdCompare(Bcd(c.b), Bcd(c.a)), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(FMTBcd, NegationKeepsZeroUnsigned) {
  EXPECT_EQ(Str(BcdNegate(Bcd("1.5"))), "-1.5");
  EXPECT_EQ(Str(BcdNegate(Bcd("-1.5"))), "1.5");
  EXPECT_EQ(BcdNegate(Bcd("0")).SignSpecialPlaces, 0);
}

}  // namespace
