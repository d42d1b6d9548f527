#include "platform/rtl/Math.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

constexpr double kDoubleResolution = 1e-12;
constexpr Integer kMaxRoundDigit = 37;

// Raises EInvalidOp unless an already integral double fits an Int64.
Int64 ToInt64(double integral) {
  // 2^63 is exact as a double; anything at or above it (or NaN) does not fit.
  if (!(integral >= -9223372036854775808.0 && integral < 9223372036854775808.0))
    throw EInvalidOp("Invalid floating point operation");
  return static_cast<Int64>(integral);
}

void CheckRoundDigit(Integer digit) {
  if (digit < -kMaxRoundDigit || digit > kMaxRoundDigit)
    throw ERangeError("Rounding digit " + std::to_string(digit) + " is outside -37..37");
}

// The generator is the platform's linear congruential one, so a given RandSeed yields the
// sequence the operators' saved settings were made with.
uint32_t NextRandom() {
  RandSeed = static_cast<LongInt>(static_cast<uint32_t>(RandSeed) * 0x08088405u + 1u);
  return static_cast<uint32_t>(RandSeed);
}

}  // namespace

Int64 Round(double value) { return ToInt64(std::nearbyint(value)); }
Int64 Trunc(double value) { return ToInt64(std::trunc(value)); }
Int64 Ceil(double value) { return ToInt64(std::ceil(value)); }
Int64 Floor(double value) { return ToInt64(std::floor(value)); }
double Int(double value) { return std::trunc(value); }
double Frac(double value) { return value - std::trunc(value); }

Integer MulDiv(Integer a, Integer b, Integer c) {
  if (c == 0) return -1;
  Int64 product = static_cast<Int64>(a) * b;
  Int64 quotient = product / c;
  Int64 remainder = product % c;
  // Away from zero when the dropped part is at least one half.
  if (2 * std::llabs(remainder) >= std::llabs(static_cast<Int64>(c))) quotient += ((product < 0) != (c < 0)) ? -1 : 1;
  if (quotient < std::numeric_limits<Integer>::min() || quotient > std::numeric_limits<Integer>::max()) return -1;
  return static_cast<Integer>(quotient);
}

void DivMod(Int64 dividend, Int64 divisor, Int64& result, Int64& remainder) {
  if (divisor == 0) throw EDivByZero("Division by zero");
  if (divisor == -1 && dividend == std::numeric_limits<Int64>::min()) throw EIntOverflow("Integer overflow");
  result = dividend / divisor;
  remainder = dividend % divisor;
}

LongInt RandSeed = 0;

void Randomize() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  RandSeed = static_cast<LongInt>(static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000));
}

double Random() { return NextRandom() / 4294967296.0; }

Integer Random(Integer range) {
  if (range <= 0) throw ERangeError("Random range " + std::to_string(range) + " is not positive");
  return static_cast<Integer>((static_cast<uint64_t>(NextRandom()) * static_cast<uint32_t>(range)) >> 32);
}

Integer Min(Integer a, Integer b) { return a < b ? a : b; }
Int64 Min(Int64 a, Int64 b) { return a < b ? a : b; }
double Min(double a, double b) { return a < b ? a : b; }
Integer Max(Integer a, Integer b) { return a > b ? a : b; }
Int64 Max(Int64 a, Int64 b) { return a > b ? a : b; }
double Max(double a, double b) { return a > b ? a : b; }

bool InRange(Integer value, Integer low, Integer high) { return value >= low && value <= high; }
bool InRange(Int64 value, Int64 low, Int64 high) { return value >= low && value <= high; }
bool InRange(double value, double low, double high) { return value >= low && value <= high; }

Integer EnsureRange(Integer value, Integer low, Integer high) { return Max(low, Min(value, high)); }
Int64 EnsureRange(Int64 value, Int64 low, Int64 high) { return Max(low, Min(value, high)); }
double EnsureRange(double value, double low, double high) { return Max(low, Min(value, high)); }

Integer Sign(Integer value) { return (value > 0) - (value < 0); }
Integer Sign(Int64 value) { return (value > 0) - (value < 0); }
Integer Sign(double value) { return (value > 0) - (value < 0); }

double Power(double base, double exponent) {
  if (base == 0 && exponent < 0) throw EZeroDivide("Floating point division by zero");
  double result = std::pow(base, exponent);
  if (std::isnan(result) && !std::isnan(base) && !std::isnan(exponent))
    throw EInvalidOp("Invalid floating point operation");
  if (std::isinf(result) && std::isfinite(base) && std::isfinite(exponent)) throw EOverflow("Floating point overflow");
  return result;
}

double IntPower(double base, Integer exponent) {
  // Square-and-multiply on the magnitude of the exponent; 64 bits so that -2^31 negates safely.
  uint64_t n = exponent < 0 ? -static_cast<Int64>(exponent) : exponent;
  double result = 1.0;
  for (double square = base; n != 0; n >>= 1, square *= square)
    if (n & 1) result *= square;
  return exponent < 0 ? 1.0 / result : result;
}

namespace {

// Rounds value to a multiple of 10^digit with the given rounding of the scaled value. For
// negative digits it multiplies by the exact 10^-digit: dividing by the inexact 0.1 would turn
// 2.15 into 21.499999999999996 tenths and round it down, against what the operator typed.
double RoundToPowerOfTen(double value, Integer digit, double (*roundScaled)(double)) {
  CheckRoundDigit(digit);
  if (digit < 0) {
    double factor = IntPower(10.0, -digit);
    return roundScaled(value * factor) / factor;
  }
  double factor = IntPower(10.0, digit);
  return roundScaled(value / factor) * factor;
}

}  // namespace

double RoundTo(double value, Integer digit) {
  return RoundToPowerOfTen(value, digit, [](double x) { return std::nearbyint(x); });
}

double SimpleRoundTo(double value, Integer digit) {
  return RoundToPowerOfTen(value, digit, [](double x) { return std::round(x); });
}

bool IsZero(double value, double epsilon) { return std::fabs(value) <= (epsilon == 0 ? kDoubleResolution : epsilon); }

bool SameValue(double a, double b, double epsilon) {
  if (epsilon == 0) epsilon = std::fmax(std::fmin(std::fabs(a), std::fabs(b)) * kDoubleResolution, kDoubleResolution);
  return std::fabs(a - b) <= epsilon;
}

bool IsNan(double value) { return std::isnan(value); }
bool IsInfinite(double value) { return std::isinf(value); }
