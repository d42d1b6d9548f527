#pragma once
// Number-to-text and text-to-number conversions and the platform's Format.
//
// Every routine without a TFormatSettings argument uses the global FormatSettings.
//
// Rounding: a double is first written with 15 significant digits (the digits a double holds
// reliably; FloatToStrF uses its Precision instead), and that decimal text is then rounded half
// away from zero to the digits shown. So FormatFloat("0.00", 1.005) is "1.01" and
// Format("%.2f", {2.675}) is "2.68", as the operator reads the numbers. Currency values are
// exact and are rounded from their exact decimal text.

#include <concepts>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <string_view>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/System.h"

// ---- Integers ----

String IntToStr(int32_t value);
String IntToStr(int64_t value);
String UIntToStr(uint64_t value);
// Any other integer type (unsigned, size_t, long long, ...) without an ambiguous call.
template <std::integral T>
  requires(!std::same_as<T, bool>)
String IntToStr(T value) {
  if constexpr (std::is_signed_v<T>)
    return IntToStr(static_cast<int64_t>(value));
  else
    return UIntToStr(static_cast<uint64_t>(value));
}

// Upper-case hexadecimal, at least digits digits. A negative value is shown as its two's
// complement in the width of its type (8 digits for 32-bit types, 16 for 64-bit ones).
String UIntToHex(uint64_t value, Integer digits);
template <std::integral T>
  requires(!std::same_as<T, bool>)
String IntToHex(T value, Integer digits) { return UIntToHex(static_cast<std::make_unsigned_t<T>>(value), digits); }

// Accepted text: leading blanks, an optional sign, then decimal digits or hexadecimal digits
// after "$", "0x" or "0X" (hexadecimal is a bit pattern: "$FFFFFFFF" is -1 for a 32-bit result).
// Anything else, including trailing blanks, an empty text or a value out of range, raises
// EConvertError "'<text>' is not a valid integer value".
Integer StrToInt(const String& s);
Integer StrToIntDef(const String& s, Integer defaultValue);
bool TryStrToInt(const String& s, Integer& value);
int64_t StrToInt64(const String& s);
int64_t StrToInt64Def(const String& s, int64_t defaultValue);
bool TryStrToInt64(const String& s, int64_t& value);

// ---- Floating point ----

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Accepted text: optional blanks around an optional sign, digits with the settings'
// DecimalSeparator, and an optional exponent "E[+|-]digits". Otherwise (or when the value
// exceeds a double) EConvertError "'<text>' is not a valid floating point value".
// Every text FloatToStr writes reads back: 1.79769313486232E308, the 15-digit text of the
// largest double, is a little above it and reads as the largest double, as does any value up to
// it; beyond it is out of range. Values too small for a double read as the nearest one (or 0).
bool TryStrToFloat(const String& s, double& value, const TFormatSettings& settings = FormatSettings);
double StrToFloat(const String& s, const TFormatSettings& settings = FormatSettings);
double StrToFloatDef(const String& s, double defaultValue, const TFormatSettings& settings = FormatSettings);

// General format with 15 significant digits: "123.45", "1E-5", "1.2345E20", "INF", "-INF", "NAN".
// For every finite value StrToFloat reads the text back to a double that gives the same text;
// values with more than 15 significant digits come back rounded to 15 (0.1 + 0.2 gives "0.3").
String FloatToStr(double value, const TFormatSettings& settings = FormatSettings);

// precision: significant digits (1..18). digits: ffExponent - minimum exponent digits (0..4);
// ffFixed, ffNumber, ffCurrency - decimals (0..18); ignored by ffGeneral. ffFixed and ffNumber
// switch to ffExponent when the integer part has more than precision digits.
String FloatToStrF(double value, TFloatFormat format, Integer precision, Integer digits,
                   const TFormatSettings& settings = FormatSettings);

// Format sections "positive;negative;zero" built from 0 # . , E+ E- e+ e- '...' "..." and
// literal characters. A value that rounds to zero is zero (no minus sign, the zero section when
// there is one). An empty format gives FloatToStr.
String FormatFloat(const String& format, double value, const TFormatSettings& settings = FormatSettings);

// ---- Currency ----

String CurrToStr(Currency value, const TFormatSettings& settings = FormatSettings);
String CurrToStrF(Currency value, TFloatFormat format, Integer digits,
                  const TFormatSettings& settings = FormatSettings);
String FormatCurr(const String& format, Currency value, const TFormatSettings& settings = FormatSettings);

// The text rules of StrToFloat; the value is rounded half to even at the fourth decimal.
bool TryStrToCurr(const String& s, Currency& value, const TFormatSettings& settings = FormatSettings);
Currency StrToCurr(const String& s, const TFormatSettings& settings = FormatSettings);
Currency StrToCurrDef(const String& s, Currency defaultValue);
// EConvertError "'<value>' is not a valid currency value" outside the Currency range.
Currency FloatToCurr(double value);

// ---- Format ----

// One argument of Format. It refers to the text it was made from, so it is only meant to live
// in Format's argument list. Booleans are rejected at compile time (no directive takes them).
class FormatArg {
public:
  enum class Kind { Integer, Int64, UInt64, Double, Currency, String, Char, Pointer };

  FormatArg(int v) : kind_(Kind::Integer), int_(v) {}
  FormatArg(unsigned v) : kind_(Kind::Int64), int_(v) {}
  FormatArg(long v) : kind_(Kind::Int64), int_(v) {}
  FormatArg(long long v) : kind_(Kind::Int64), int_(v) {}
  FormatArg(unsigned long v) : kind_(Kind::UInt64), int_(static_cast<int64_t>(v)) {}
  FormatArg(unsigned long long v) : kind_(Kind::UInt64), int_(static_cast<int64_t>(v)) {}
  FormatArg(double v) : kind_(Kind::Double), double_(v) {}
  FormatArg(Currency v) : kind_(Kind::Currency), int_(v.GetRaw()) {}
  FormatArg(const String& v) : kind_(Kind::String), text_(v) {}
  FormatArg(const char* v) : kind_(Kind::String), text_(v ? v : "") {}
  FormatArg(std::string_view v) : kind_(Kind::String), text_(v) {}
  FormatArg(char v) : kind_(Kind::Char), char_(v) {}
  FormatArg(const void* v) : kind_(Kind::Pointer), pointer_(v) {}
  FormatArg(bool) = delete;

  Kind GetKind() const { return kind_; }
  int64_t GetIntValue() const { return int_; }  // Integer, Int64, UInt64 (bit pattern), Currency raw
  double GetDoubleValue() const { return double_; }
  std::string_view GetText() const { return text_; }
  char GetCharValue() const { return char_; }
  const void* GetPointerValue() const { return pointer_; }

private:
  Kind kind_;
  int64_t int_ = 0;
  double double_ = 0;
  std::string_view text_;
  char char_ = 0;
  const void* pointer_ = nullptr;
};

// Directives: "%" [index ":"] ["-"] [width] ["." precision] type, where index, width and
// precision are digits or "*" (taken from the next argument, which must be an integer), and type
// is one of d u x e f g n m p s (either case); "%%" is a percent sign. Widths and %s precision
// count characters. A bad directive, a missing argument or an argument of the wrong kind raises
// EConvertError "Format '<format>' invalid or incompatible with argument". Widths and
// precisions above 1048576 are bad directives. The result is at most 16 MiB (16777216 bytes),
// far beyond any message or display text; a longer one raises EConvertError "Format '<format>'
// gives a result longer than 16777216 bytes" before it is built, so that a short format that
// repeats a wide directive ("%0:1000000s" over and over) cannot take the memory.
String Format(const String& format, std::initializer_list<FormatArg> args,
              const TFormatSettings& settings = FormatSettings);
// For argument lists built at run time.
String Format(const String& format, std::span<const FormatArg> args, const TFormatSettings& settings);
