#pragma once
// TBcd: the database's exact decimal record, 34 bytes as the database layers hand it over: the
// number of digits (Precision, 1..64), a byte holding the sign (bit 7) and the digits after the
// decimal point (bits 0..5, at most Precision), and 64 digits packed two to a byte, the first
// digit in the high half of Fraction[0]. Unused halves are 0.
//
// The record is read checked: a Precision outside 1..64, more places than digits, a special
// value (bit 6) or a half byte above 9 raises EConvertError "Invalid BCD value". The records
// made here are normal: no leading zeros before the units digit, no trailing zeros after the
// decimal point, zero without a sign; so equal numbers have equal bytes.

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/System.h"

struct TBcd {
  Byte Precision = 1;
  Byte SignSpecialPlaces = 0;
  Byte Fraction[32] = {};
};

constexpr Integer MaxFMTBcdFractionSize = 64;

// Text: optional blanks around an optional sign, digits with at most one DecimalSeparator, and
// an optional exponent "E[+|-]digits". A value needing more than 64 digits, or more than 63
// after the decimal point, is out of range. StrToBcd raises EConvertError
// "'<text>' is not a valid BCD value".
bool TryStrToBcd(const String& Text, TBcd& Value, const TFormatSettings& Settings = FormatSettings);
TBcd StrToBcd(const String& Text, const TFormatSettings& Settings = FormatSettings);
// All the digits: "-123.4500" is written "-123.45"; zero is "0".
String BcdToStr(const TBcd& Value, const TFormatSettings& Settings = FormatSettings);

// The double's 15-significant-digit text, as FloatToStr writes it; EConvertError for infinity,
// NaN and values out of range.
TBcd DoubleToBcd(double Value);
double BcdToDouble(const TBcd& Value);
TBcd CurrToBcd(Currency Value);
// Rounded to four places, halves away from zero; false when the value exceeds a Currency.
bool TryBcdToCurr(const TBcd& Value, Currency& Result);

// The numeric order: -1, 0 or 1.
Integer BcdCompare(const TBcd& A, const TBcd& B);
// The value with the other sign (zero stays zero).
TBcd BcdNegate(const TBcd& Value);
