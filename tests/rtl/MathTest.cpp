#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/rtl/Math.h"

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr Integer kIntMax = std::numeric_limits<Integer>::max();
constexpr Int64 kInt64Min = std::numeric_limits<Int64>::min();
}  // namespace

TEST(Rounding, IntegerConversions) {
  struct Case {
    double in;
    Int64 round, trunc, ceil, floor;
  } cases[] = {
      {0.5, 0, 0, 1, 0},
      {1.5, 2, 1, 2, 1},
      {2.5, 2, 2, 3, 2},
      {-0.5, 0, 0, 0, -1},
      {-1.5, -2, -1, -1, -2},
      {-2.5, -2, -2, -2, -3},
      {2.4999, 2, 2, 3, 2},
      {2.6, 3, 2, 3, 2},
      {-2.6, -3, -2, -2, -3},
      {7.0, 7, 7, 7, 7},
      {4503599627370497.0, 4503599627370497, 4503599627370497, 4503599627370497, 4503599627370497},
  };
  for (auto c : cases) {
    EXPECT_EQ(Round(c.in), c.round) << c.in;
    EXPECT_EQ(Trunc(c.in), c.trunc) << c.in;
    EXPECT_EQ(Ceil(c.in), c.ceil) << c.in;
    EXPECT_EQ(Floor(c.in), c.floor) << c.in;
  }
}

TEST(Rounding, ValuesThatFitNoInt64RaiseInvalidOp) {
  double bad[] = {std::nan(""), kInfinity, -kInfinity, 9223372036854775808.0, -9300000000000000000.0};
  for (double v : bad) {
    EXPECT_THROW(Round(v), EInvalidOp) << v;
    EXPECT_THROW(Trunc(v), EInvalidOp) << v;
    EXPECT_THROW(Ceil(v), EInvalidOp) << v;
    EXPECT_THROW(Floor(v), EInvalidOp) << v;
  }
  EXPECT_EQ(Trunc(-9223372036854775808.0), kInt64Min);
}

TEST(Rounding, IntAndFrac) {
  struct Case {
    double in, whole, rest;
  } cases[] = {{2.75, 2, 0.75}, {-2.75, -2, -0.75}, {0.25, 0, 0.25}, {-3, -3, 0}};
  for (auto c : cases) {
    EXPECT_EQ(Int(c.in), c.whole) << c.in;
    EXPECT_EQ(Frac(c.in), c.rest) << c.in;
  }
}

TEST(Rounding, RoundToHalvesToEvenAndSimpleRoundToAwayFromZero) {
  struct Case {
    double in;
    Integer digit;
    double roundTo, simple;
  } cases[] = {
      {1234.5, 0, 1234, 1235},   {1235.5, 0, 1236, 1236}, {-2.5, 0, -2, -3},
      {2.25, -1, 2.2, 2.3},      {2.35, -1, 2.4, 2.4},    {-2.25, -1, -2.2, -2.3},
      {2.15, -1, 2.2, 2.2},      {1250, 2, 1200, 1300},   {1350, 2, 1400, 1400},
      {3.14159, -2, 3.14, 3.14}, {0.125, -2, 0.12, 0.13}, {1.005, -2, 1.0, 1.0},  // 1.005 is below the half in binary
  };
  for (auto c : cases) {
    EXPECT_DOUBLE_EQ(RoundTo(c.in, c.digit), c.roundTo) << c.in << " @ " << c.digit;
    EXPECT_DOUBLE_EQ(SimpleRoundTo(c.in, c.digit), c.simple) << c.in << " @ " << c.digit;
  }
  EXPECT_DOUBLE_EQ(SimpleRoundTo(3.14159), 3.14);
  for (Integer digit : {-38, 38}) {
    EXPECT_THROW(RoundTo(1, digit), ERangeError);
    EXPECT_THROW(SimpleRoundTo(1, digit), ERangeError);
  }
}

TEST(MulDiv, SixtyFourBitProductRoundedHalfAwayFromZero) {
  struct Case {
    Integer a, b, c, expected;
  } cases[] = {
      {25, 127, 50, 64},
      {1, 1, 2, 1},
      {-1, 1, 2, -1},
      {3, 1, 2, 2},
      {5, 1, 4, 1},
      {7, 1, 4, 2},
      {-7, 3, -2, 11},
      {7, -3, 2, -11},
      {6, 4, 3, 8},
      {0, 5, 7, 0},
      {kIntMax, kIntMax, kIntMax, kIntMax},  // the product needs 62 bits
      {10, 1, 0, -1},
      {0, 5, 0, -1},        // no divisor
      {kIntMax, 2, 1, -1},  // result does not fit
  };
  for (auto c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << '*' << c.b << '/' << c.c;
}

TEST(DivMod, QuotientAndRemainderTakeTheDividendsSign) {
  struct Case {
    Int64 dividend, divisor, result, remainder;
  } cases[] = {{7, 2, 3, 1},    {-7, 2, -3, -1}, {7, -2, -3, 1},
               {-7, -2, 3, -1}, {0, 5, 0, 0},    {kInt64Min, 1, kInt64Min, 0}};
  for (auto c : cases) {
    Int64 r = 0, m = 0;
    DivMod(c.dividend, c.divisor, r, m);
    EXPECT_EQ(r, c.result) << c.dividend << '/' << c.divisor;
    EXPECT_EQ(m, c.remainder) << c.dividend << '/' << c.divisor;
  }
  Int64 r = 99, m = 99;
  EXPECT_THROW(DivMod(5, 0, r, m), EDivByZero);
  EXPECT_THROW(DivMod(kInt64Min, -1, r, m), EIntOverflow);
  EXPECT_EQ(r, 99);
  EXPECT_EQ(m, 99);
}

TEST(RandomNumbers, SeededSequencesRepeatAndStayInRange) {
  RandSeed = 0;
  EXPECT_EQ(Random(), 1.0 / 4294967296.0);  // the first step from seed 0 gives state 1
  EXPECT_EQ(RandSeed, 1);
  RandSeed = 12345;
  double first[5];
  for (double& v : first) v = Random();
  RandSeed = 12345;
  for (double v : first) EXPECT_EQ(Random(), v);

  std::set<Integer> seen;
  for (int i = 0; i < 1000; ++i) {
    Integer v = Random(10);
    ASSERT_TRUE(v >= 0 && v < 10) << v;
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  for (int i = 0; i < 1000; ++i) {
    double v = Random();
    ASSERT_TRUE(v >= 0.0 && v < 1.0) << v;
  }
  EXPECT_EQ(Random(1), 0);
  EXPECT_THROW(Random(0), ERangeError);
  EXPECT_THROW(Random(-5), ERangeError);
}

TEST(RandomNumbers, RandomizeSeedsFromTheClock) {
  RandSeed = 0;
  Randomize();
  EXPECT_NE(RandSeed, 0);  // a clock reading; zero only once in 2^32 milliseconds
}

TEST(Comparisons, MinMaxRangesAndSign) {
  EXPECT_EQ(Min(3, -4), -4);
  EXPECT_EQ(Max(3, -4), 3);
  EXPECT_EQ(Min(Int64{1} << 40, Int64{5}), 5);
  EXPECT_EQ(Max(Int64{1} << 40, Int64{5}), Int64{1} << 40);
  EXPECT_EQ(Min(2.5, -1.5), -1.5);
  EXPECT_EQ(Max(2.5, -1.5), 2.5);

  struct Case {
    Integer v, lo, hi;
    bool in;
    Integer clamped;
  } cases[] = {
      {5, 1, 10, true, 5}, {1, 1, 10, true, 1}, {10, 1, 10, true, 10}, {0, 1, 10, false, 1}, {11, 1, 10, false, 10}};
  for (auto c : cases) {
    EXPECT_EQ(InRange(c.v, c.lo, c.hi), c.in) << c.v;
    EXPECT_EQ(EnsureRange(c.v, c.lo, c.hi), c.clamped) << c.v;
    EXPECT_EQ(InRange(Int64{c.v}, Int64{c.lo}, Int64{c.hi}), c.in) << c.v;
    EXPECT_EQ(EnsureRange(Int64{c.v}, Int64{c.lo}, Int64{c.hi}), c.clamped) << c.v;
    EXPECT_EQ(InRange(c.v + 0.5, double(c.lo), double(c.hi)), c.in && c.v < c.hi) << c.v;
    EXPECT_EQ(EnsureRange(double(c.v), double(c.lo), double(c.hi)), double(c.clamped)) << c.v;
  }

  EXPECT_EQ(Sign(-7), -1);
  EXPECT_EQ(Sign(0), 0);
  EXPECT_EQ(Sign(Int64{1} << 40), 1);
  EXPECT_EQ(Sign(-0.001), -1);
  EXPECT_EQ(Sign(0.0), 0);
  EXPECT_EQ(Sign(std::nan("")), 0);
}

TEST(Powers, ResultsAndErrors) {
  struct Case {
    double base, exponent, expected;
  } cases[] = {{2, 10, 1024}, {2, -1, 0.5}, {0, 0, 1}, {9, 0.5, 3}, {-2, 3, -8}, {-8, 2, 64}};
  for (auto c : cases) EXPECT_DOUBLE_EQ(Power(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
  EXPECT_THROW(Power(0, -1), EZeroDivide);
  EXPECT_THROW(Power(-8, 1.0 / 3.0), EInvalidOp);
  EXPECT_THROW(Power(10, 400), EOverflow);

  struct IntCase {
    double base;
    Integer exponent;
    double expected;
  } intCases[] = {{2, -2, 0.25}, {3, 0, 1}, {-2, 3, -8}, {10, 15, 1e15}, {2, std::numeric_limits<Integer>::min(), 0}};
  for (auto c : intCases) EXPECT_DOUBLE_EQ(IntPower(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
}

TEST(Comparisons, TolerantEqualityAndSpecialValues) {
  struct Case {
    double a, b, epsilon;
    bool same;
  } cases[] = {{0.1 + 0.2, 0.3, 0, true}, {1e20, 1e20 + 1e5, 0, true}, {1, 1.0001, 0, false},
               {1, 1.05, 0.1, true},      {1, 1.2, 0.1, false},        {-1e-13, 1e-13, 0, true}};
  for (auto c : cases) EXPECT_EQ(SameValue(c.a, c.b, c.epsilon), c.same) << c.a << " vs " << c.b;

  EXPECT_TRUE(IsZero(1e-13));
  EXPECT_FALSE(IsZero(1e-11));
  EXPECT_TRUE(IsZero(0.05, 0.1));
  EXPECT_FALSE(IsZero(-0.2, 0.1));
  EXPECT_TRUE(IsNan(std::nan("")));
  EXPECT_FALSE(IsNan(kInfinity));
  EXPECT_TRUE(IsInfinite(-kInfinity));
  EXPECT_FALSE(IsInfinite(1e308));
}
