#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/testing/TestExpect.h"

namespace {

// English conventions with a visible currency, independent of the machine's locale.
TFormatSettings CurrencyEnglish() {
  TFormatSettings fs;
  fs.DecimalSeparator = '.';
  fs.ThousandSeparator = ',';
  fs.CurrencyString = "$";
  fs.CurrencyFormat = 0;
  fs.NegCurrFormat = 1;
  fs.CurrencyDecimals = 2;
  return fs;
}

TFormatSettings CurrencyChinese() {
  TFormatSettings fs = CurrencyEnglish();
  fs.CurrencyString = "￥";
  fs.NegCurrFormat = 2;
  return fs;
}

TFormatSettings CurrencyGerman() {
  TFormatSettings fs = CurrencyEnglish();
  fs.DecimalSeparator = ',';
  fs.ThousandSeparator = '.';
  fs.CurrencyString = "€";
  fs.CurrencyFormat = 3;
  fs.NegCurrFormat = 8;
  return fs;
}

const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// ---- Integers ----

TEST(IntToStr, AllIntegerTypes) {
  EXPECT_EQ(IntToStr(-5), "-5");
  EXPECT_EQ(IntToStr(int64_t{INT64_MIN}), "-9223372036854775808");
  EXPECT_EQ(IntToStr(size_t{7}), "7");
  EXPECT_EQ(IntToStr(4000000000u), "4000000000");
  EXPECT_EQ(UIntToStr(UINT64_MAX), "18446744073709551615");
}

TEST(IntToHex, WidthAndTwosComplement) {
  struct Case {
    String got, want;
  } cases[] = {
      {IntToHex(255, 4), "00FF"},
      {IntToHex(255, 1), "FF"},
      {IntToHex(0, 0), "0"},
      {IntToHex(-1, 0), "FFFFFFFF"},
      {IntToHex(int64_t{-1}, 2), "FFFFFFFFFFFFFFFF"},
      {IntToHex(int64_t{0xABCDEF}, 8), "00ABCDEF"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(IntToHex(1, 1000).size(), 32u);  // an absurd width is capped, not allocated
}

TEST(StrToInt, AcceptedTexts) {
  struct Case {
    const char* text;
    Integer value;
  } cases[] = {
      {"123", 123},
      {"  42", 42},
      {"-17", -17},
      {"+5", 5},
      {"$1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"007", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RejectedTextsKeepTheDefault) {
  const char* bad[] = {"",  " ",   "12 ",        "1.5",         "abc",        "$",   "0x",
                       "+", "- 5", "2147483648", "-2147483649", "$100000000", "1e3", "١٢"};
  for (const char* text : bad) {
    Integer value = 99;
    EXPECT_FALSE(TryStrToInt(text, value)) << text;
    EXPECT_EQ(value, 99);
    EXPECT_EQ(StrToIntDef(text, -1), -1) << text;
  }
  EXPECT_RAISES(StrToInt("abc"), EConvertError, "'abc' is not a valid integer value");
  EXPECT_RAISES(StrToInt64("12 "), EConvertError, "'12 ' is not a valid integer value");
}

TEST(StrToInt64, FullRange) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {{"9223372036854775807", INT64_MAX},
               {"-9223372036854775808", INT64_MIN},
               {"$FFFFFFFFFFFFFFFF", -1},
               {"$100000000", 4294967296},
               {" -0x10", -16}};
  for (const auto& c : cases) EXPECT_EQ(StrToInt64(c.text), c.value) << c.text;
  int64_t v;
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", v));
  EXPECT_FALSE(TryStrToInt64("$10000000000000000", v));
  EXPECT_EQ(StrToInt64Def("x", 5), 5);
}

// ---- Floating point text ----

TEST(StrToFloat, AcceptedTexts) {
  TFormatSettings fs = CurrencyEnglish();
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1.5", 1.5},    {" 1.5 ", 1.5}, {"-2.5e3", -2500}, {".5", 0.5},  {"5.", 5},
      {"1E-3", 0.001}, {"+7", 7},      {"1e-400", 0},     {"0.1", 0.1}, {"123456789012345678", 123456789012345678.0}};
  for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.text, fs), c.value) << c.text;
  EXPECT_EQ(StrToFloat("1,5", CurrencyGerman()), 1.5);
}

// Numbers read without the C library where they can must come out as it reads them, to the
// last bit: random doubles written with 1 to 17 significant digits, and long digit strings.
TEST(StrToFloat, ReadsEveryNumberAsTheCLibraryDoes) {
  TFormatSettings fs = CurrencyEnglish();
  std::mt19937_64 random(2026);
  for (int i = 0; i < 20000; ++i) {
    double x = std::bit_cast<double>(random());
    if (!std::isfinite(x)) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", int(random() % 17), x);
    double read = 0;
    ASSERT_TRUE(TryStrToFloat(text, read, fs)) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(std::strtod(text, nullptr))) << text;
  }
  for (int digits : {39, 40, 41, 60}) {
    String text = "0." + String(size_t(digits), '3') + "1";
    double read = 0;
    ASSERT_TRUE(TryStrToFloat(text, read, fs)) << text;
    EXPECT_EQ(read, std::strtod(text.c_str(), nullptr)) << text;
  }
}

TEST(StrToFloat, RejectedTexts) {
  TFormatSettings fs = CurrencyEnglish();
  const char* bad[] = {"", " ", ".", "1e", "1e+", "1.5.2", "1,5", "e5", "--1", "1e400", "INF", "1 000", "0x10", "1.5x"};
  for (const char* text : bad) {
    double value = 9;
    EXPECT_FALSE(TryStrToFloat(text, value, fs)) << text;
    EXPECT_EQ(value, 9);
  }
  double value = 0;
  EXPECT_FALSE(TryStrToFloat("1.5", value, CurrencyGerman()));
  EXPECT_EQ(StrToFloatDef("x", 2.5, fs), 2.5);
  EXPECT_RAISES(StrToFloat("1,5", fs), EConvertError, "'1,5' is not a valid floating point value");
}

TEST(FloatToStr, GeneralFormWithFifteenDigits) {
  TFormatSettings fs = CurrencyEnglish();
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0"},
               {-0.0, "0"},
               {123.45, "123.45"},
               {-1.5, "-1.5"},
               {1e20, "1E20"},
               {1.2345e20, "1.2345E20"},
               {1e15, "1E15"},
               {123456789012345.0, "123456789012345"},
               {0.0001, "0.0001"},
               {0.00001, "1E-5"},
               {1.0 / 3, "0.333333333333333"},
               {0.1 + 0.2, "0.3"},
               {2.5e-10, "2.5E-10"},
               {-1234567.125, "-1234567.125"},
               {kInf, "INF"},
               {-kInf, "-INF"},
               {std::nan(""), "NAN"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value, fs), c.text) << c.text;
  EXPECT_EQ(FloatToStr(1.5, CurrencyGerman()), "1,5");
}

// FloatToStr keeps 15 significant digits, so the text of the largest doubles is a rounding above
// the largest double; StrToFloat still reads it, and every text reads back to itself.
TEST(FloatToStr, EveryFiniteDoubleReadsBack) {
  const double max = std::numeric_limits<double>::max();
  const double min = std::numeric_limits<double>::min();
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    double value;
    const char* text;
    double back;
  } cases[] = {
      {max, "1.79769313486232E308", max},
      {-max, "-1.79769313486232E308", -max},
      {std::nextafter(max, 0.0), "1.79769313486232E308", max},
      {1.7976931348623e308, "1.7976931348623E308", 1.7976931348623e308},
      {min, "2.2250738585072E-308", 2.2250738585072e-308},
      {-tiny, "-4.94065645841247E-324", -tiny},
      {tiny * 3, "1.48219693752374E-323", tiny * 3},
      {1e-310, "9.99999999999997E-311", 1e-310},  // a denormal holds fewer digits
      {0.1 + 0.2, "0.3", 0.3},
      {123456789012345.0, "123456789012345", 123456789012345.0},
      {1.0 / 3, "0.333333333333333", 0.333333333333333},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStr(c.value, CurrencyEnglish()), c.text) << c.text;
    EXPECT_EQ(StrToFloat(c.text, CurrencyEnglish()), c.back) << c.text;
  }
  EXPECT_EQ(StrToFloat(FloatToStr(-max, CurrencyGerman()), CurrencyGerman()), -max);
  EXPECT_EQ(StrToFloat("1.797693134862316E308", CurrencyEnglish()), max);
  double value = 0;
  for (const char* outOfRange : {"1.79769313486233E308", "1.7976931348623201E308", "-1.8E308"})
    EXPECT_FALSE(TryStrToFloat(outOfRange, value, CurrencyEnglish())) << outOfRange;

  // Every power of two and the double just below the next one, denormals included.
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    for (double x : {std::ldexp(1.0, exponent), std::nextafter(std::ldexp(2.0, exponent), 0.0)}) {
      String text = FloatToStr(x, CurrencyEnglish());
      double back = 0;
      ASSERT_TRUE(TryStrToFloat(text, back, CurrencyEnglish())) << text;
      EXPECT_EQ(FloatToStr(back, CurrencyEnglish()), text);
    }
  }
}

// Doubles of every kind the program writes: random bit patterns, prices and totals with few
// decimals, integers, positions in pixels (millimetres times 96 / 25.4), and values around powers
// of ten and around the smallest normal double.
std::vector<double> SampleDoubles(uint64_t Seed, int Count) {
  std::mt19937_64 random(Seed);
  std::vector<double> values;
  for (int i = 0; i < Count; ++i) {
    const uint64_t r = random();
    switch (i % 6) {
      case 0: values.push_back(std::bit_cast<double>(r)); break;
      case 1: values.push_back(double(int64_t(r % 2000001) - 1000000) / 100); break;
      case 2: values.push_back(double(int64_t(r >> 11) - (int64_t(1) << 52))); break;
      case 3: values.push_back(double(r % 3000) * 96 / 25.4 + double(r % 7) * 20); break;
      case 4: values.push_back(std::pow(10.0, double(int(r % 40) - 20)) * (1 + double(int(r % 5) - 2) * 1e-15)); break;
      default: values.push_back(std::numeric_limits<double>::min() * double(r % 10000) / 5000); break;
    }
    if (r % 5 == 0) values.back() = -values.back();
  }
  return values;
}

// FloatToStr is printf's "%.15G" in the platform's spelling: the exponent without "+" and
// without leading zeros, the settings' decimal separator, and no minus sign on zero.
TEST(FloatToStr, WritesWhatPrintfWritesWithFifteenDigits) {
  for (const TFormatSettings& fs : {CurrencyEnglish(), CurrencyGerman()}) {
    for (double value : SampleDoubles(20261214, 60000)) {
      if (!std::isfinite(value)) continue;
      char printed[64];
      std::snprintf(printed, sizeof printed, "%.15G", value == 0 ? 0.0 : value);
      String expected;
      const char* exponent = std::strchr(printed, 'E');
      for (const char* p = printed; p != (exponent ? exponent : printed + std::strlen(printed)); ++p)
        expected += *p == '.' ? fs.DecimalSeparator : *p;
      if (exponent) {
        expected += exponent[1] == '-' ? "E-" : "E";
        expected += std::to_string(std::atoi(exponent + 2));
      }
      ASSERT_EQ(FloatToStr(value, fs), expected) << printed;
    }
  }
}

TEST(FloatToStrF, EveryFormat) {
  TFormatSettings fs = CurrencyEnglish();
  struct Case {
    double value;
    TFloatFormat format;
    int precision, digits;
    const char* text;
  } cases[] = {
      {1234.5678, ffFixed, 15, 2, "1234.57"},
      {1234.5678, ffNumber, 15, 2, "1,234.57"},
      {-1234.5, ffNumber, 15, 0, "-1,235"},  // half away from zero
      {2.5, ffFixed, 15, 0, "3"},
      {1.005, ffFixed, 15, 2, "1.01"},          // rounded on the 15-digit text
      {-0.001, ffFixed, 15, 2, "0.00"},         // rounds to zero: no minus sign
      {1.23456789, ffFixed, 4, 6, "1.235000"},  // precision limits the digits shown
      {1e20, ffFixed, 15, 2, "1.00000000000000E+20"},
      {1234.5, ffExponent, 4, 2, "1.235E+03"},
      {-0.000123, ffExponent, 3, 0, "-1.23E-4"},
      {0, ffExponent, 3, 2, "0.00E+00"},
      {12345, ffGeneral, 4, 0, "1.235E4"},
      {0.5, ffGeneral, 15, 0, "0.5"},
      {1234567.891, ffCurrency, 15, 2, "$1,234,567.89"},
      {-12.5, ffCurrency, 15, 2, "-$12.50"},
      {12.5, ffCurrency, 15, 0, "$13"},
      {kInf, ffFixed, 15, 2, "INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, fs), c.text) << c.text;
}

// The significant digits of a number are those printf's "%.*e" writes for it, at every
// precision the formats read in full, over the whole range of magnitudes.
TEST(FloatToStrF, SignificantDigitsAreThoseOfPrintf) {
  const TFormatSettings fs = CurrencyEnglish();
  std::mt19937_64 random(20261213);
  std::vector<double> values = {0.1,
                                0.125,
                                2.5,
                                1.005,
                                1e-310,
                                123456789012345678.0,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min()};
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value) && value != 0) values.push_back(value);
  }
  for (int i = 0; i < 2000; ++i) values.push_back(double(random() % 1000000) / 100);
  for (double value : values)
    for (int precision = 15; precision <= 18; ++precision) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.*E", precision - 1, std::fabs(value));
      // FloatToStrF writes at least two exponent digits without leading zeros; printf pads to two.
      String text = FloatToStrF(std::fabs(value), ffExponent, precision, 2, fs);
      const String printed(expected);
      ASSERT_EQ(text.substr(0, text.find('E')), printed.substr(0, printed.find('E'))) << printed;
      ASSERT_EQ(std::stoi(text.substr(text.find('E') + 1)), std::stoi(printed.substr(printed.find('E') + 1)))
          << printed;
    }
}

TEST(FloatToStrF, CurrencyLayouts) {
  TFormatSettings fs = CurrencyEnglish();
  fs.CurrencyString = "¥";
  const char* positive[] = {"¥1.50", "1.50¥", "¥ 1.50", "1.50 ¥"};
  for (int f = 0; f < 4; ++f) {
    fs.CurrencyFormat = static_cast<Byte>(f);
    EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2, fs), positive[f]) << f;
  }
  const char* negative[] = {"(¥1.50)", "-¥1.50",  "¥-1.50",  "¥1.50-",  "(1.50¥)", "-1.50¥",  "1.50-¥",   "1.50¥-",
                            "-1.50 ¥", "-¥ 1.50", "1.50 ¥-", "¥ 1.50-", "¥ -1.50", "1.50- ¥", "(¥ 1.50)", "(1.50 ¥)"};
  for (int f = 0; f < 16; ++f) {
    fs.NegCurrFormat = static_cast<Byte>(f);
    EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2, fs), negative[f]) << f;
  }
}

TEST(FormatFloat, Patterns) {
  TFormatSettings fs = CurrencyEnglish();
  struct Case {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"0.00", 1.005, "1.01"},
      {"0.00", 2.675, "2.68"},
      {"0.00", -2.675, "-2.68"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"#,##0", 999.5, "1,000"},
      {"#,##0", 12, "12"},
      {"0", -0.4, "0"},
      {"0.0", -0.0, "0.0"},
      {"#.##", 0.5, ".5"},
      {"#.##", 0, ""},
      {"0.##", 1, "1"},
      {"0.##", 1.5, "1.5"},
      {"0.0#", 1.456, "1.46"},
      {"00000", 123, "00123"},
      {"0", 1234.5, "1235"},
      {".00", 12.5, "12.50"},
      {"0.00", 1e20, "100000000000000000000.00"},
      {"0%", 50, "50%"},
      {"0.0 kg", 2.25, "2.3 kg"},
      {"'Total: '#,##0.00", 1234.5, "Total: 1,234.50"},
      {"\"¥\"0.00", -3.5, "-¥3.50"},
      {"'#0.'0", 7, "#0.7"},
      {"abc", 12, "abc"},
      {"", 1.5, "1.5"},
      {"", 1e20, "1E20"},
      {"0.00", kInf, "INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value, fs), c.text) << c.format;
}

TEST(FormatFloat, Sections) {
  TFormatSettings fs = CurrencyEnglish();
  struct Case {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"0.00;(0.00)", -5, "(5.00)"},     {"0.00;(0.00)", 5, "5.00"},
      {"0.00;(0.00);'zero'", 0, "zero"}, {"0.00;(0.00);'zero'", -0.001, "zero"},  // rounds to zero: the zero section
      {"0.00;(0.00)", -0.001, "0.00"},   {"0.00;;'zero'", -5, "-5.00"},  // empty negative section: positive with sign
      {"0.00;;'zero'", 0, "zero"},       {"0.0;-0.0;", 0, "0.0"},        // empty zero section: positive section
      {"'a;b'0;'neg'", -1, "neg"},                                       // ';' inside quotes is text
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value, fs), c.text) << c.format;
}

TEST(FormatFloat, Exponents) {
  TFormatSettings fs = CurrencyEnglish();
  struct Case {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"0.00E+00", 1234.5, "1.23E+03"},     {"0.00E+00", 0.00012345, "1.23E-04"}, {"0.00E-00", 1234.5, "1.23E03"},
      {"0.00E-00", 0.00012345, "1.23E-04"}, {"0.0e+0", 12345, "1.2e+4"},          {"00.0E+0", 12345, "12.3E+3"},
      {"0.00E+00", 0, "0.00E+00"},          {"0.00E+00", -9.996, "-1.00E+01"},    {"0.##E+00", 1500, "1.5E+03"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value, fs), c.text) << c.format;
}

TEST(FormatFloat, UsesTheSettingsSeparators) {
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, CurrencyGerman()), "1.234,50");
  TFormatSettings none = CurrencyEnglish();
  none.ThousandSeparator = '\0';
  EXPECT_EQ(FormatFloat("#,##0", 1234567, none), "1234567");
}

// ---- Currency ----

TEST(CurrencyText, ToText) {
  TFormatSettings fs = CurrencyEnglish();
  EXPECT_EQ(CurrToStr(Currency::FromDouble(1234.5), fs), "1234.5");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(-1), fs), "-0.0001");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(INT64_MAX), fs), "922337203685477.5807");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(INT64_MIN), fs), "-922337203685477.5808");
  EXPECT_EQ(CurrToStr(Currency(), fs), "0");
  EXPECT_EQ(CurrToStrF(Currency::FromDouble(1234.5), ffCurrency, 2, fs), "$1,234.50");
  EXPECT_EQ(CurrToStrF(Currency::FromDouble(-1234.5), ffNumber, 1, fs), "-1,234.5");
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(10050), ffFixed, 2, fs), "1.01");  // exact 1.005
  EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(12345678), fs), "1,234.57");
  EXPECT_EQ(FormatCurr("0.0000", Currency::FromRaw(1), fs), "0.0001");
  EXPECT_EQ(FormatCurr("", Currency::FromRaw(15000), fs), "1.5");
}

TEST(CurrencyText, FromText) {
  TFormatSettings fs = CurrencyEnglish();
  struct Case {
    const char* text;
    int64_t raw;
  } cases[] = {
      {"1.23455", 12346},  // half to even at the fourth decimal
      {"1.23445", 12344},
      {"1.234451", 12345},
      {"-0.00005", 0},
      {" 12 ", 120000},
      {"922337203685477.5807", INT64_MAX},
      {"-922337203685477.5808", INT64_MIN},
      {"1e3", 10000000},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToCurr(c.text, fs).GetRaw(), c.raw) << c.text;
  Currency value;
  EXPECT_FALSE(TryStrToCurr("922337203685477.5808", value, fs));
  EXPECT_FALSE(TryStrToCurr("1e20", value, fs));
  EXPECT_RAISES(StrToCurr("abc", fs), EConvertError, "'abc' is not a valid floating point value");
  EXPECT_EQ(FloatToCurr(1.23456).GetRaw(), 12346);
  EXPECT_RAISES(FloatToCurr(-1e300), EConvertError, "'-1E300' is not a valid currency value");
}

// ---- Format ----

TEST(Format, IntegerDirectives) {
  TFormatSettings fs = CurrencyEnglish();
  struct Case {
    const char* format;
    std::initializer_list<FormatArg> args;
    const char* text;
  } cases[] = {
      {"%d", {42}, "42"},
      {"%5d|", {42}, "   42|"},
      {"%-5d|", {42}, "42   |"},
      {"%.4d", {-42}, "-0042"},
      {"%d", {int64_t{1} << 40}, "1099511627776"},
      {"%d", {UINT64_MAX}, "18446744073709551615"},
      {"%u", {-1}, "4294967295"},
      {"%u", {int64_t{-1}}, "18446744073709551615"},
      {"%x", {255}, "FF"},
      {"%X", {255}, "FF"},
      {"%.4x", {255}, "00FF"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%x", {int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
      {"%p", {reinterpret_cast<const void*>(0x1234)}, "0000000000001234"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.args, fs), c.text) << c.format;
}

TEST(Format, TextDirectives) {
  TFormatSettings fs = CurrencyEnglish();
  String owned = "str";
  struct Case {
    const char* format;
    std::initializer_list<FormatArg> args;
    const char* text;
  } cases[] = {
      {"%s", {"abc"}, "abc"},
      {"%s", {owned}, "str"},
      {"%5s|", {"ab"}, "   ab|"},
      {"%-5s|", {"ab"}, "ab   |"},
      {"%.2s", {"系统提示"}, "系统"},  // precision and width count characters
      {"%4s", {"系统"}, "  系统"},
      {"%s", {'x'}, "x"},
      {"%s：%d", {"数量", 5}, "数量：5"},
      {"100%%", {}, "100%"},
      {"%S", {"up"}, "up"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.args, fs), c.text) << c.format;
}

TEST(Format, FloatDirectives) {
  TFormatSettings fs = CurrencyEnglish();
  struct Case {
    const char* format;
    std::initializer_list<FormatArg> args;
    const char* text;
  } cases[] = {
      {"%f", {1.5}, "1.50"},
      {"%.3f", {2.0 / 3}, "0.667"},
      {"%.0f", {2.5}, "3"},
      {"%.2f", {2.675}, "2.68"},
      {"%8.2f|", {-3.14159}, "   -3.14|"},
      {"%e", {1234.5}, "1.23450000000000E+003"},
      {"%.3e", {1234.5}, "1.23E+003"},
      {"%g", {1e20}, "1E20"},
      {"%g", {0.5}, "0.5"},
      {"%.3g", {1234.5}, "1.23E3"},
      {"%n", {1234567.891}, "1,234,567.89"},
      {"%.0n", {1234.5}, "1,235"},
      {"%m", {1234.5}, "$1,234.50"},
      {"%m", {-1234.5}, "-$1,234.50"},
      {"%.0m", {5.0}, "$5"},
      {"%f", {Currency::FromRaw(12345)}, "1.23"},
      {"%m", {Currency::FromRaw(10050)}, "$1.01"},
      {"%g", {Currency::FromRaw(15000)}, "1.5"},
      {"%f", {kInf}, "INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.args, fs), c.text) << c.format;
  EXPECT_EQ(Format("%.1f|%n|%m", {1.25, 1234.5, -2.0}, CurrencyGerman()), "1,3|1.234,50|-2,00 €");
  EXPECT_EQ(Format("%m", {-2.0}, CurrencyChinese()), "￥-2.00");
}

// "%.<n>f" rounds the number's 15-digit text half away from zero, worked out here in integers
// from printf's 15 digits: the fixed texts of the report's numbers, on both decimal separators.
TEST(Format, FixedDecimalsRoundTheFifteenDigitTextHalfAwayFromZero) {
  for (const TFormatSettings& fs : {CurrencyEnglish(), CurrencyGerman()}) {
    for (double value : SampleDoubles(20261215, 60000)) {
      if (!std::isfinite(value) || std::fabs(value) >= 1e15) continue;
      for (int decimals : {0, 1, 2, 4}) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.14e", std::fabs(value));
        // value = digits x 10^(exponent - 14), digits of exactly 15 figures.
        uint64_t digits = 0;
        for (const char* p = printed; *p != 'e'; ++p)
          if (*p != '.') digits = digits * 10 + uint64_t(*p - '0');
        const int shift = std::atoi(std::strchr(printed, 'e') + 1) - 14 + decimals;
        unsigned __int128 units = digits;  // the value in units of the last decimal shown
        if (shift >= 0) {
          for (int i = 0; i < shift; ++i) units *= 10;
        } else if (shift < -16) {
          units = 0;
        } else {
          uint64_t divisor = 1;
          for (int i = 0; i < -shift; ++i) divisor *= 10;
          units = digits / divisor + (digits % divisor >= (divisor + 1) / 2 ? 1 : 0);
        }
        String text;
        for (unsigned __int128 rest = units; rest > 0 || text.size() < size_t(decimals) + 1; rest /= 10) {
          if (text.size() == size_t(decimals) && decimals > 0) text.insert(text.begin(), fs.DecimalSeparator);
          text.insert(text.begin(), char('0' + int(rest % 10)));
        }
        if (value < 0 && units != 0) text.insert(text.begin(), '-');
        ASSERT_EQ(Format("%." + std::to_string(decimals) + "f", {value}, fs), text) << printed;
      }
    }
  }
}

// The edges of number texts: signed zero, the largest and smallest doubles, the special values,
// ties at the digit shown, carries that add a digit, and widths counted in characters.
TEST(Format, EdgesOfNumberTexts) {
  const TFormatSettings en = CurrencyEnglish(), de = CurrencyGerman();
  const double max = std::numeric_limits<double>::max(), tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    const char* format;
    double value;
    const TFormatSettings* fs;
    const char* text;
  } cases[] = {
      {"%2.2f", -0.0, &en, "0.00"},
      {"%g", -0.0, &en, "0"},
      {"%.0f", -0.4, &en, "0"},
      {"%2.2f", 0.125, &en, "0.13"},
      {"%2.2f", -0.125, &en, "-0.13"},
      {"%.0f", 0.5, &en, "1"},
      {"%.0f", -2.5, &en, "-3"},
      {"%2.2f", 0.045, &en, "0.05"},
      {"%2.2f", 999.995, &en, "1000.00"},
      {"%2.2f", 1462.5, &de, "1462,50"},
      {"%n", 999999.995, &de, "1.000.000,00"},
      {"%2.2f", 1e15, &en, "1.00000000000000E+15"},
      {"%2.2f", 999999999999999.4, &en, "999999999999999.00"},
      {"%g", 999999999999999.5, &en, "1E15"},
      {"%g", 99999.99999999999, &en, "100000"},
      {"%g", 0.0001, &de, "0,0001"},
      {"%g", max, &de, "1,79769313486232E308"},
      {"%g", -tiny, &en, "-4.94065645841247E-324"},
      {"%g", std::numeric_limits<double>::min(), &en, "2.2250738585072E-308"},
      {"%.0e", 9.5, &en, "1E+001"},
      {"%8.2f|", std::numeric_limits<double>::quiet_NaN(), &en, "     NAN|"},
      {"%-6g|", -kInf, &en, "-INF  |"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, {c.value}, *c.fs), c.text) << c.format << " " << c.text;
  EXPECT_EQ(Format("%5s|%-4s|%1s", {"汉字", "元", "页码"}, en), "   汉字|元   |页码");
}

TEST(Format, IndexesAndStars) {
  TFormatSettings fs = CurrencyEnglish();
  struct Case {
    const char* format;
    std::initializer_list<FormatArg> args;
    const char* text;
  } cases[] = {
      {"%1:s %0:s", {"a", "b"}, "b a"},  {"%0:s%s", {"a", "b"}, "ab"}, {"%1:s%0:s%s", {"a", "b"}, "bab"},
      {"%*d", {5, 42}, "   42"},         {"%-*d|", {4, 7}, "7   |"},   {"%.*f", {1, 2.25}, "2.3"},
      {"%*.*f", {6, 1, 2.25}, "   2.3"}, {"%0:-4d|", {7}, "7   |"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.args, fs), c.text) << c.format;
}

TEST(Format, InvalidDirectivesAndArguments) {
  struct Case {
    const char* format;
    std::initializer_list<FormatArg> args;
  } cases[] = {
      {"%d", {"x"}},        {"%d", {1.5}},     {"%d", {'c'}}, {"%s", {1}},
      {"%f", {1}},          {"%m", {"1"}},     {"%x", {1.0}}, {"%p", {1}},
      {"%d", {}},           {"%d %d", {1}},    {"%q", {1}},   {"abc%", {}},
      {"%5", {1}},          {"%*d", {"x", 1}}, {"%2:d", {1}}, {"%1:s%s", {"a", "b"}},
      {"%999999999d", {1}},
  };
  for (const auto& c : cases) {
    EXPECT_RAISES(Format(c.format, c.args, CurrencyEnglish()), EConvertError,
                  String("Format '") + c.format + "' invalid or incompatible with argument");
  }
}

TEST(Format, ResultIsLimitedTo16MiB) {
  auto repeated = [](const char* directive, int times) {
    String format;
    for (int i = 0; i < times; ++i) format += directive;
    return format;
  };
  // Exactly at the limit the result is built.
  EXPECT_EQ(Format(repeated("%0:1048576s", 16), {"x"}, CurrencyEnglish()).size(), size_t{16} << 20);
  // A short format that would otherwise build gigabytes from one argument.
  struct Case {
    String format;
    std::initializer_list<FormatArg> args;
  } cases[] = {
      {repeated("%0:1048576s", 16) + ".", {"x"}},
      {repeated("%0:-*.1048576d", 1000), {1, 7}},
  };
  for (const auto& c : cases) {
    EXPECT_RAISES(Format(c.format, c.args, CurrencyEnglish()), EConvertError,
                  "Format '" + c.format + "' gives a result longer than 16777216 bytes");
  }
}

TEST(Format, RunTimeArgumentList) {
  std::vector<FormatArg> args = {FormatArg(3), FormatArg("x")};
  EXPECT_EQ(Format("%d%s", std::span<const FormatArg>(args), CurrencyEnglish()), "3x");
}

// The routines without a settings argument follow the global FormatSettings.
class GlobalSettings : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = FormatSettings;
    FormatSettings = CurrencyGerman();
  }
  void TearDown() override { FormatSettings = saved_; }

private:
  TFormatSettings saved_;
};

TEST_F(GlobalSettings, DefaultOverloadsUseTheGlobal) {
  EXPECT_EQ(FloatToStr(1.5), "1,5");
  EXPECT_EQ(StrToFloat("2,5"), 2.5);
  EXPECT_EQ(FormatFloat("#,##0.0", 1234.5), "1.234,5");
  EXPECT_EQ(Format("%.2f", {1.5}), "1,50");
  EXPECT_EQ(CurrToStr(Currency::FromDouble(1.5)), "1,5");
  EXPECT_EQ(StrToCurr("1,5").GetRaw(), 15000);
  EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2), "-1,50 €");
}
