#pragma once
// Set<E>: the class library's "set of <enumeration>" for enumerations of up to 64 members
// (ordinal values 0..63), held as one 64-bit word whose bit n stands for the member of value n.
//
//   TAnchors a{akLeft, akTop};          a << akRight;  a >> akTop;
//   if (a.Contains(akLeft)) ...          a + b (union), a - b (difference), a * b (intersection)
//
// A member outside 0..63 raises ERangeError (a compile error in a constant expression).

#include <initializer_list>
#include <type_traits>

#include "platform/rtl/System.h"

template <class E>
class Set {
  static_assert(std::is_enum_v<E>, "Set<E> needs an enumeration");

public:
  using Element = E;

  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> members) {
    for (E e : members) bits_ |= Bit(e);
  }
  // The set whose bits are given (bit n = member of value n), as stored in a form description.
  static constexpr Set FromBits(UInt64 bits) {
    Set s;
    s.bits_ = bits;
    return s;
  }
  constexpr UInt64 Bits() const { return bits_; }

  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr bool IsEmpty() const { return bits_ == 0; }

  constexpr Set& Include(E e) {
    bits_ |= Bit(e);
    return *this;
  }
  constexpr Set& Exclude(E e) {
    bits_ &= ~Bit(e);
    return *this;
  }
  constexpr Set& operator<<(E e) { return Include(e); }
  constexpr Set& operator>>(E e) { return Exclude(e); }

  constexpr Set operator+(Set o) const { return FromBits(bits_ | o.bits_); }
  constexpr Set operator-(Set o) const { return FromBits(bits_ & ~o.bits_); }
  constexpr Set operator*(Set o) const { return FromBits(bits_ & o.bits_); }
  constexpr Set& operator+=(Set o) {
    bits_ |= o.bits_;
    return *this;
  }
  constexpr Set& operator-=(Set o) {
    bits_ &= ~o.bits_;
    return *this;
  }
  constexpr Set& operator*=(Set o) {
    bits_ &= o.bits_;
    return *this;
  }
  constexpr bool operator==(const Set&) const = default;

private:
  static constexpr UInt64 Bit(E e) {
    auto n = static_cast<Int64>(e);
    if (n < 0 || n > 63) throw ERangeError("Set member out of range");
    return UInt64{1} << n;
  }

  UInt64 bits_ = 0;
};
