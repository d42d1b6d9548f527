#pragma once
// TSysCharSet: a set of the 256 single-byte characters (the class library's "set of Char" of
// 8-bit characters), as fields' ValidChars and editors' accepted characters hold it. A
// character beyond the single-byte range is never a member.

#include <bitset>
#include <string_view>

#include "platform/rtl/System.h"

class TSysCharSet {
public:
  TSysCharSet() = default;
  // Every byte of Chars is a member.
  explicit TSysCharSet(std::string_view Chars) {
    for (unsigned char c : Chars) bits_.set(c);
  }
  // The characters First..Last.
  static TSysCharSet Range(Byte First, Byte Last) {
    TSysCharSet s;
    for (unsigned c = First; c <= Last; ++c) s.bits_.set(c);
    return s;
  }
  static TSysCharSet All() { return Range(0, 255); }

  bool Contains(char32_t Ch) const { return Ch < 256 && bits_.test(Ch); }
  TSysCharSet operator+(const TSysCharSet& Other) const {
    TSysCharSet s;
    s.bits_ = bits_ | Other.bits_;
    return s;
  }
  TSysCharSet operator-(const TSysCharSet& Other) const {
    TSysCharSet s;
    s.bits_ = bits_ & ~Other.bits_;
    return s;
  }
  bool operator==(const TSysCharSet&) const = default;

private:
  std::bitset<256> bits_;
};
