#include "lookandfeel/qvVariants.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// The type codes of the streamed-variant format.
inline constexpr Byte vsNull = 0;
inline constexpr Byte vsArray = 1;
inline constexpr Byte vsInt8 = 2;
inline constexpr Byte vsInt16 = 3;
inline constexpr Byte vsInt32 = 4;
inline constexpr Byte vsExtended = 5;
inline constexpr Byte vsShortString = 6;
inline constexpr Byte vsFalse = 8;
inline constexpr Byte vsTrue = 9;
inline constexpr Byte vsLongString = 12;
inline constexpr Byte vsEmpty = 13;
inline constexpr Byte vsSingle = 15;
inline constexpr Byte vsCurrency = 16;
inline constexpr Byte vsDate = 17;
inline constexpr Byte vsWideString = 18;
inline constexpr Byte vsInt64 = 19;

// Arrays nest through recursion; a deeper stream is taken as malformed rather than exhausting
// the stack.
inline constexpr Integer MaxArrayNesting = 64;

[[noreturn]] void RaiseReadError() { throw EReadError("Stream read error"); }
[[noreturn]] void RaiseWriteError() { throw EWriteError("Stream write error"); }

template <class T>
T ReadLittleEndian(TStream* Stream) {
  Byte bytes[sizeof(T)];
  Stream->ReadBuffer(bytes, sizeof(T));
  std::make_unsigned_t<T> value = 0;
  for (size_t i = sizeof(T); i-- > 0;) value = static_cast<decltype(value)>((value << 8) | bytes[i]);
  return static_cast<T>(value);
}

template <class T>
void WriteLittleEndian(TStream* Stream, T Value) {
  Byte bytes[sizeof(T)];
  auto bits = static_cast<std::make_unsigned_t<T>>(Value);
  for (size_t i = 0; i < sizeof(T); ++i, bits = static_cast<decltype(bits)>(bits >> 8))
    bytes[i] = static_cast<Byte>(bits & 0xFF);
  Stream->WriteBuffer(bytes, sizeof(T));
}

// A length or count read from the stream must fit in what is left of it (each item taking at
// least ItemSize bytes); anything else is a malformed stream, refused before any allocation.
Integer CheckedLength(TStream* Stream, Int64 Length, Int64 ItemSize) {
  const Int64 left = Stream->GetSize() - Stream->Seek(0, soCurrent);
  if (Length < 0 || Length > left / ItemSize) RaiseReadError();
  return static_cast<Integer>(Length);
}

String ReadBytes(TStream* Stream, Int64 Length) {
  String text(static_cast<size_t>(CheckedLength(Stream, Length, 1)), '\0');
  if (!text.empty()) Stream->ReadBuffer(text.data(), static_cast<Integer>(text.size()));
  return text;
}

Integer CheckedStringLength(size_t Length) {
  if (Length > static_cast<size_t>(std::numeric_limits<Integer>::max())) RaiseWriteError();
  return static_cast<Integer>(Length);
}

// The compact integer: the smallest of codes 2, 3, 4 and 19 that holds the value.
void WriteCompactInteger(TStream* Stream, Int64 Value) {
  if (Value >= -128 && Value <= 127) {
    WriteByteValue(Stream, vsInt8);
    WriteLittleEndian<int8_t>(Stream, static_cast<int8_t>(Value));
  } else if (Value >= -32768 && Value <= 32767) {
    WriteByteValue(Stream, vsInt16);
    WriteSmallIntValue(Stream, static_cast<SmallInt>(Value));
  } else if (Value >= std::numeric_limits<Integer>::min() && Value <= std::numeric_limits<Integer>::max()) {
    WriteByteValue(Stream, vsInt32);
    WriteIntegerValue(Stream, static_cast<Integer>(Value));
  } else {
    WriteByteValue(Stream, vsInt64);
    WriteLargeIntValue(Stream, Value);
  }
}

Int64 ReadCompactInteger(TStream* Stream) {
  switch (ReadByteValue(Stream)) {
    case vsInt8: return ReadLittleEndian<int8_t>(Stream);
    case vsInt16: return ReadSmallIntValue(Stream);
    case vsInt32: return ReadIntegerValue(Stream);
    case vsInt64: return ReadLargeIntValue(Stream);
    default: RaiseReadError();
  }
}

void WriteString(TStream* Stream, const String& Text) {
  const Integer length = CheckedStringLength(Text.size());
  if (length > 255) {
    WriteByteValue(Stream, vsLongString);
    WriteIntegerValue(Stream, length);
  } else {
    WriteByteValue(Stream, vsShortString);
    WriteByteValue(Stream, static_cast<Byte>(length));
  }
  if (length > 0) Stream->WriteBuffer(Text.data(), length);
}

void WriteArray(TStream* Stream, const Variant& V) {
  if (VarArrayDimCount(V) != 1) RaiseWriteError();
  const Integer low = VarArrayLowBound(V, 1);
  const Integer high = VarArrayHighBound(V, 1);
  WriteByteValue(Stream, vsArray);
  WriteCompactInteger(Stream, static_cast<Int64>(high) - low + 1);
  for (Integer i = low; i <= high; ++i) WriteStreamedVariant(Stream, V[i]);
}

void WriteDate(TStream* Stream, TDateTime Value) {
  WriteByteValue(Stream, vsDate);
  WriteDateTimeValue(Stream, Value);
}

// What Read answers of a value, or the write error when the value cannot be read so: nothing of
// it has been written yet.
template <class TRead>
auto ReadForWriting(TRead Read) {
  try {
    return Read();
  } catch (const Exception&) {
    RaiseWriteError();
  }
}

// A time stamp goes out as the date it stands for, so it reads back as a date and not as text.
void WriteTimeStamp(TStream* Stream, const Variant& V) {
  WriteDate(Stream, ReadForWriting([&] { return V.AsDateTime(); }));
}

// Types the format has no code for go out as their text.
void WriteAsText(TStream* Stream, const Variant& V) {
  WriteString(Stream, ReadForWriting([&] { return V.AsString(); }));
}

void WriteScalar(TStream* Stream, const Variant& V) {
  switch (VarType(V) & varTypeMask) {
    case varEmpty: WriteByteValue(Stream, vsEmpty); break;
    case varNull: WriteByteValue(Stream, vsNull); break;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: WriteCompactInteger(Stream, V.AsInt64()); break;
    case varSingle:
      WriteByteValue(Stream, vsSingle);
      WriteLittleEndian<uint32_t>(Stream, std::bit_cast<uint32_t>(static_cast<float>(V.AsDouble())));
      break;
    case varDouble:
      WriteByteValue(Stream, vsExtended);
      WriteExtendedValue(Stream, V.AsDouble());
      break;
    case varCurrency:
      WriteByteValue(Stream, vsCurrency);
      WriteCurrencyValue(Stream, V.AsCurrency());
      break;
    case varDate: WriteDate(Stream, V.AsDateTime()); break;
    case varOleStr:
      WriteByteValue(Stream, vsWideString);
      WriteCountedWideString(Stream, V.AsWideString());
      break;
    case varBoolean: WriteByteValue(Stream, V.AsBoolean() ? vsTrue : vsFalse); break;
    case varString: WriteString(Stream, V.AsString()); break;
    default:
      if (VarType(V) == varSQLTimeStamp)
        WriteTimeStamp(Stream, V);
      else
        WriteAsText(Stream, V);
  }
}

Variant ReadVariant(TStream* Stream, Integer Depth);

Variant ReadArray(TStream* Stream, Integer Depth) {
  if (Depth >= MaxArrayNesting) RaiseReadError();
  // Every element takes at least its code byte.
  const Integer count = CheckedLength(Stream, ReadCompactInteger(Stream), 1);
  Variant result = VarArrayCreate({0, count - 1}, varVariant);
  for (Integer i = 0; i < count; ++i) result.PutElement({i}, ReadVariant(Stream, Depth + 1));
  return result;
}

Variant ReadVariant(TStream* Stream, Integer Depth) {
  switch (ReadByteValue(Stream)) {
    case vsNull: return Null();
    case vsArray: return ReadArray(Stream, Depth);
    case vsInt8: return Variant(ReadLittleEndian<int8_t>(Stream));
    case vsInt16: return Variant(ReadSmallIntValue(Stream));
    case vsInt32: return Variant(ReadIntegerValue(Stream));
    case vsExtended: return Variant(ReadExtendedValue(Stream));
    case vsShortString: return Variant(ReadBytes(Stream, ReadByteValue(Stream)));
    case vsFalse: return Variant(false);
    case vsTrue: return Variant(true);
    case vsLongString: return Variant(ReadBytes(Stream, ReadIntegerValue(Stream)));
    case vsEmpty: return Unassigned();
    case vsSingle: return Variant(std::bit_cast<float>(ReadLittleEndian<uint32_t>(Stream)));
    case vsCurrency: return Variant(ReadCurrencyValue(Stream));
    case vsDate: return VarFromDateTime(ReadDateTimeValue(Stream));
    case vsWideString: return Variant(ReadCountedWideString(Stream));
    case vsInt64: return Variant(ReadLargeIntValue(Stream));
    default: RaiseReadError();
  }
}

Integer ScalarOrder(const Variant& V1, const Variant& V2) {
  try {
    if (V1 == V2) return 0;
    if (VarIsNull(V1)) return -1;
    if (VarIsNull(V2)) return 1;
    return V1 < V2 ? -1 : 1;
  } catch (const EVariantError&) {
    return -1;
  }
}

Integer ArrayOrder(const Variant& V1, const Variant& V2) {
  if (!VarIsArray(V1)) return -1;
  if (!VarIsArray(V2)) return 1;
  const Integer high1 = VarArrayHighBound(V1, 1);
  const Integer high2 = VarArrayHighBound(V2, 1);
  // Arrays of different lengths order by the difference of their lengths (held in range: the
  // bounds of a real array may lie anywhere).
  if (high1 != high2)
    return static_cast<Integer>(std::clamp<Int64>(Int64(high1) - high2, std::numeric_limits<Integer>::min(),
                                                  std::numeric_limits<Integer>::max()));
  // Element by element from index 0; arrays starting above it over the indexes both hold.
  const Integer low = std::max({0, VarArrayLowBound(V1, 1), VarArrayLowBound(V2, 1)});
  for (Integer i = low; i <= high1; ++i)
    if (const Integer order = VarOrder(V1[i], V2[i]); order != 0) return order;
  return 0;
}

}  // namespace

Integer VarOrder(const Variant& V1, const Variant& V2) {
  if (VarIsArray(V1) || VarIsArray(V2)) return ArrayOrder(V1, V2);
  return ScalarOrder(V1, V2);
}

bool VarSameByOrder(const Variant& V1, const Variant& V2) { return VarOrder(V1, V2) == 0; }

bool VariantsEqual(const Variant& V1, const Variant& V2) {
  const bool anyBoolean = VarIsType(V1, varBoolean) || VarIsType(V2, varBoolean);
  if (VarIsNull(V1) || VarIsNull(V2) || !anyBoolean) return VarSameByOrder(V1, V2);
  try {
    return VarAsType(V1, varString) == VarAsType(V2, varString);
  } catch (const EVariantError&) {
    return false;
  }
}

bool VarIsDateOrTimeStamp(const Variant& V) { return VarIsType(V, {varDate, varSQLTimeStamp}); }

bool VarIsNumericOrBcd(const Variant& V) { return VarIsNumeric(V) || VarIsType(V, varFMTBcd); }

bool VarIsNullOrEmptyString(const Variant& V) {
  if (VarIsNull(V)) return true;
  if (VarIsType(V, varString)) return V.AsString().empty();
  return VarIsType(V, varOleStr) && V.AsWideString().empty();
}

void ReadStreamedVariant(TStream* Stream, Variant& V) { V = ReadVariant(Stream, 0); }

void WriteStreamedVariant(TStream* Stream, const Variant& V) {
  if (VarIsArray(V))
    WriteArray(Stream, V);
  else
    WriteScalar(Stream, V);
}

String ReadCountedString(TStream* Stream) { return ReadBytes(Stream, ReadIntegerValue(Stream)); }

void WriteCountedString(TStream* Stream, const String& Value) {
  const Integer length = CheckedStringLength(Value.size());
  WriteIntegerValue(Stream, length);
  if (length > 0) Stream->WriteBuffer(Value.data(), length);
}

WideString ReadCountedWideString(TStream* Stream) {
  const Integer count = CheckedLength(Stream, ReadIntegerValue(Stream), 2);
  WideString text(static_cast<size_t>(count), u'\0');
  for (auto& unit : text) unit = static_cast<char16_t>(ReadWordValue(Stream));
  return text;
}

void WriteCountedWideString(TStream* Stream, const WideString& Value) {
  WriteIntegerValue(Stream, CheckedStringLength(Value.size()));
  for (char16_t unit : Value) WriteWordValue(Stream, static_cast<Word>(unit));
}

Byte ReadByteValue(TStream* Stream) { return ReadLittleEndian<Byte>(Stream); }
void WriteByteValue(TStream* Stream, Byte Value) { WriteLittleEndian(Stream, Value); }
SmallInt ReadSmallIntValue(TStream* Stream) { return ReadLittleEndian<SmallInt>(Stream); }
void WriteSmallIntValue(TStream* Stream, SmallInt Value) { WriteLittleEndian(Stream, Value); }
Word ReadWordValue(TStream* Stream) { return ReadLittleEndian<Word>(Stream); }
void WriteWordValue(TStream* Stream, Word Value) { WriteLittleEndian(Stream, Value); }
Integer ReadIntegerValue(TStream* Stream) { return ReadLittleEndian<Integer>(Stream); }
void WriteIntegerValue(TStream* Stream, Integer Value) { WriteLittleEndian(Stream, Value); }
Int64 ReadLargeIntValue(TStream* Stream) { return ReadLittleEndian<Int64>(Stream); }
void WriteLargeIntValue(TStream* Stream, Int64 Value) { WriteLittleEndian(Stream, Value); }
Currency ReadCurrencyValue(TStream* Stream) { return Currency::FromRaw(ReadLargeIntValue(Stream)); }
void WriteCurrencyValue(TStream* Stream, Currency Value) { WriteLargeIntValue(Stream, Value.GetRaw()); }

TDateTime ReadDateTimeValue(TStream* Stream) { return std::bit_cast<double>(ReadLittleEndian<uint64_t>(Stream)); }

void WriteDateTimeValue(TStream* Stream, TDateTime Value) { WriteLittleEndian(Stream, std::bit_cast<uint64_t>(Value)); }

// The 80-bit extended form: 64-bit mantissa with an explicit integer bit, 15-bit exponent
// (bias 16383) and the sign above it. Every double fits exactly; reading rounds to the nearest
// double.
double ReadExtendedValue(TStream* Stream) {
  const UInt64 mantissa = ReadLittleEndian<uint64_t>(Stream);
  const Word signAndExponent = ReadWordValue(Stream);
  const bool negative = (signAndExponent & 0x8000) != 0;
  const Integer exponent = signAndExponent & 0x7FFF;
  double magnitude;
  if (exponent == 0x7FFF)
    magnitude =
        (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  else
    magnitude = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  return negative ? -magnitude : magnitude;
}

void WriteExtendedValue(TStream* Stream, double Value) {
  Word signAndExponent = std::signbit(Value) ? 0x8000 : 0;
  UInt64 mantissa = 0;
  if (std::isnan(Value)) {
    signAndExponent |= 0x7FFF;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(Value)) {
    signAndExponent |= 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (Value != 0) {
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(Value), &exponent);  // in [0.5, 1)
    mantissa = static_cast<UInt64>(std::ldexp(fraction, 64));
    signAndExponent |= static_cast<Word>(exponent - 1 + 16383);
  }
  WriteLargeIntValue(Stream, static_cast<Int64>(mantissa));
  WriteWordValue(Stream, signAndExponent);
}
