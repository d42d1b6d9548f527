#include "platform/rtl/System.h"

#include <cmath>
#include <limits>

namespace {

// Rounds value / divisor to the nearest integer, halves to the even neighbour.
int64_t DivRoundHalfEven(__int128 value, __int128 divisor) {
  __int128 q = value / divisor;
  __int128 r = value % divisor;
  if (r != 0) {
    __int128 twice = 2 * (r < 0 ? -r : r);
    __int128 d = divisor < 0 ? -divisor : divisor;
    bool negative = (value < 0) != (divisor < 0);
    if (twice > d || (twice == d && (q % 2 != 0))) q += negative ? -1 : 1;
  }
  if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
    throw EOverflow("Floating point overflow");
  return static_cast<int64_t>(q);
}

int64_t CheckedAdd(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) throw EOverflow("Floating point overflow");
  return r;
}

// Not a + (-b): the smallest raw value has no negation.
int64_t CheckedSub(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) throw EOverflow("Floating point overflow");
  return r;
}

}  // namespace

Currency Currency::FromDouble(double value) {
  double scaled = value * 10000.0;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2233720368547758e18) throw EOverflow("Floating point overflow");
  return FromRaw(static_cast<int64_t>(std::nearbyint(scaled)));
}

Currency Currency::operator+(Currency o) const { return FromRaw(CheckedAdd(raw_, o.raw_)); }
Currency Currency::operator-(Currency o) const { return FromRaw(CheckedSub(raw_, o.raw_)); }

Currency Currency::operator*(Currency o) const {
  return FromRaw(DivRoundHalfEven(static_cast<__int128>(raw_) * o.raw_, 10000));
}

Currency Currency::operator/(Currency o) const {
  if (o.raw_ == 0) throw EZeroDivide("Floating point division by zero");
  return FromRaw(DivRoundHalfEven(static_cast<__int128>(raw_) * 10000, o.raw_));
}

void Abort() { throw EAbort("Operation aborted"); }
