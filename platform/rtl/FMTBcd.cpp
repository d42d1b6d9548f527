#include "platform/rtl/FMTBcd.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

static_assert(sizeof(TBcd) == 34);

namespace {

constexpr Byte kSignBit = 0x80;
constexpr Byte kSpecialBit = 0x40;
constexpr Byte kPlacesMask = 0x3F;
constexpr size_t kMaxPlaces = kPlacesMask;
constexpr size_t kMaxDigits = MaxFMTBcdFractionSize;

// A decimal in normal form: no leading zeros in Integer (empty for 0), no trailing zeros in
// Fraction, and zero is never negative.
struct TDecimal {
  bool Negative = false;
  String Integer;
  String Fraction;
};

[[noreturn]] void InvalidBcd() { throw EConvertError("Invalid BCD value"); }

TDecimal Normal(bool Negative, String Integer, String Fraction) {
  Integer.erase(0, std::min(Integer.find_first_not_of('0'), Integer.size()));
  const size_t last = Fraction.find_last_not_of('0');
  Fraction.erase(last == String::npos ? 0 : last + 1);
  const bool zero = Integer.empty() && Fraction.empty();
  return TDecimal{Negative && !zero, std::move(Integer), std::move(Fraction)};
}

Byte DigitAt(const TBcd& Value, size_t Index) {
  const Byte pair = Value.Fraction[Index / 2];
  return Index % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

TDecimal Unpack(const TBcd& Value) {
  const size_t precision = Value.Precision;
  const size_t places = Value.SignSpecialPlaces & kPlacesMask;
  if (precision < 1 || precision > kMaxDigits || places > precision || (Value.SignSpecialPlaces & kSpecialBit))
    InvalidBcd();
  String digits;
  for (size_t i = 0; i < precision; ++i) {
    const Byte digit = DigitAt(Value, i);
    if (digit > 9) InvalidBcd();
    digits += static_cast<char>('0' + digit);
  }
  const size_t units = precision - places;
  return Normal((Value.SignSpecialPlaces & kSignBit) != 0, digits.substr(0, units), digits.substr(units));
}

// False when the value needs more digits or places than the record holds.
bool TryPack(const TDecimal& Value, TBcd& Result) {
  const String digits = (Value.Integer.empty() ? String("0") : Value.Integer) + Value.Fraction;
  if (digits.size() > kMaxDigits || Value.Fraction.size() > kMaxPlaces) return false;
  TBcd packed;
  packed.Precision = static_cast<Byte>(digits.size());
  packed.SignSpecialPlaces = static_cast<Byte>(Value.Fraction.size() | (Value.Negative ? kSignBit : 0));
  for (size_t i = 0; i < digits.size(); ++i) {
    const auto digit = static_cast<Byte>(digits[i] - '0');
    packed.Fraction[i / 2] |= i % 2 == 0 ? static_cast<Byte>(digit << 4) : digit;
  }
  Result = packed;
  return true;
}

size_t DigitRun(const String& Text, size_t At) {
  size_t end = At;
  while (end < Text.size() && Text[end] >= '0' && Text[end] <= '9') ++end;
  return end - At;
}

// The exponent's value, kept within a bound far beyond any record's range.
std::optional<long> Exponent(const String& Text, size_t At) {
  if (At == Text.size()) return 0;
  if (Text[At] != 'E' && Text[At] != 'e') return std::nullopt;
  ++At;
  const bool negative = At < Text.size() && Text[At] == '-';
  if (At < Text.size() && (Text[At] == '-' || Text[At] == '+')) ++At;
  const size_t run = DigitRun(Text, At);
  if (run == 0 || At + run != Text.size()) return std::nullopt;
  long value = 0;
  for (size_t i = At; i < At + run; ++i) value = std::min(value * 10 + (Text[i] - '0'), 100000L);
  return negative ? -value : value;
}

std::optional<TDecimal> Parse(const String& Source, char Separator) {
  const String text = Trim(Source);
  size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  String mantissa = text.substr(at, DigitRun(text, at));
  at += mantissa.size();
  long point = static_cast<long>(mantissa.size());
  if (at < text.size() && text[at] == Separator) {
    const size_t run = DigitRun(text, ++at);
    mantissa += text.substr(at, run);
    at += run;
  }
  const std::optional<long> exponent = Exponent(text, at);
  if (mantissa.empty() || !exponent) return std::nullopt;
  point += *exponent;
  // Leading zeros carry no value and would otherwise count against the range.
  const size_t leading = std::min(mantissa.find_first_not_of('0'), mantissa.size());
  mantissa.erase(0, leading);
  point -= static_cast<long>(leading);
  if (mantissa.empty()) return TDecimal{};
  const long size = static_cast<long>(mantissa.size());
  if (point > static_cast<long>(kMaxDigits) || size - point > static_cast<long>(kMaxDigits))
    return std::nullopt;  // beyond any record, and far too long to spell out
  if (point <= 0) return Normal(negative, String(), String(static_cast<size_t>(-point), '0') + mantissa);
  if (point >= size) return Normal(negative, mantissa + String(static_cast<size_t>(point - size), '0'), String());
  return Normal(negative, mantissa.substr(0, static_cast<size_t>(point)), mantissa.substr(static_cast<size_t>(point)));
}

String ToText(const TDecimal& Value, char Separator) {
  String text = Value.Negative ? "-" : "";
  text += Value.Integer.empty() ? String("0") : Value.Integer;
  if (!Value.Fraction.empty()) text += Separator + Value.Fraction;
  return text;
}

// The order of the magnitudes.
Integer CompareMagnitudes(const TDecimal& A, const TDecimal& B) {
  if (A.Integer.size() != B.Integer.size()) return A.Integer.size() < B.Integer.size() ? -1 : 1;
  if (const int order = A.Integer.compare(B.Integer); order != 0) return order < 0 ? -1 : 1;
  const int order = A.Fraction.compare(B.Fraction);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

bool TryStrToBcd(const String& Text, TBcd& Value, const TFormatSettings& Settings) {
  const std::optional<TDecimal> parsed = Parse(Text, Settings.DecimalSeparator);
  return parsed && TryPack(*parsed, Value);
}

TBcd StrToBcd(const String& Text, const TFormatSettings& Settings) {
  TBcd value;
  if (!TryStrToBcd(Text, value, Settings)) throw EConvertError("'" + Text + "' is not a valid BCD value");
  return value;
}

String BcdToStr(const TBcd& Value, const TFormatSettings& Settings) {
  return ToText(Unpack(Value), Settings.DecimalSeparator);
}

TBcd DoubleToBcd(double Value) {
  if (!std::isfinite(Value)) throw EConvertError("'" + FloatToStr(Value) + "' is not a valid BCD value");
  return StrToBcd(FloatToStr(Value));
}

double BcdToDouble(const TBcd& Value) {
  const String text = ToText(Unpack(Value), '.');
  double result = 0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

TBcd CurrToBcd(Currency Value) {
  const Int64 raw = Value.GetRaw();
  const UInt64 magnitude = raw < 0 ? 0 - static_cast<UInt64>(raw) : static_cast<UInt64>(raw);
  String digits = std::to_string(magnitude);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  TBcd result;
  TryPack(Normal(raw < 0, digits.substr(0, digits.size() - 4), digits.substr(digits.size() - 4)), result);
  return result;
}

bool TryBcdToCurr(const TBcd& Value, Currency& Result) {
  const TDecimal decimal = Unpack(Value);
  if (decimal.Integer.size() > 15) return false;
  const String places = (decimal.Fraction + "00000").substr(0, 5);
  __int128 scaled = 0;
  for (char digit : decimal.Integer + places.substr(0, 4)) scaled = scaled * 10 + (digit - '0');
  if (places[4] >= '5') ++scaled;
  if (decimal.Negative) scaled = -scaled;
  if (scaled > INT64_MAX || scaled < INT64_MIN) return false;
  Result = Currency::FromRaw(static_cast<Int64>(scaled));
  return true;
}

Integer BcdCompare(const TBcd& A, const TBcd& B) {
  const TDecimal a = Unpack(A), b = Unpack(B);
  if (a.Negative != b.Negative) return a.Negative ? -1 : 1;
  const Integer order = CompareMagnitudes(a, b);
  return a.Negative ? -order : order;
}

TBcd BcdNegate(const TBcd& Value) {
  TDecimal decimal = Unpack(Value);
  decimal.Negative = !decimal.Negative && !(decimal.Integer.empty() && decimal.Fraction.empty());
  TBcd result;
  TryPack(decimal, result);
  return result;
}
