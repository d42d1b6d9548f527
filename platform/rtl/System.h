#pragma once
// The basic vocabulary every other part of Velmora is written in: integer and text types, the
// date-time and currency values, and the exception root.

#include <cstdint>
#include <exception>
#include <string>

// Integer types under the names the component code uses.
using Integer = int32_t;
using Cardinal = uint32_t;
using LongInt = int32_t;
using LongWord = uint32_t;
using ShortInt = int8_t;
using SmallInt = int16_t;
using Byte = uint8_t;
using Word = uint16_t;
using Int64 = int64_t;
using UInt64 = uint64_t;
using Extended = double;
using NativeInt = intptr_t;
using NativeUInt = uintptr_t;

// Text: String holds UTF-8, WideString holds UTF-16. Code page 936 bytes appear only at the
// boundaries that are defined in the system code page, as std::string produced by the converters.
using String = std::string;
using WideString = std::u16string;
using WideChar = char16_t;

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;
// A date (the time of day is 0) and a time of day (the date part is 0), both TDateTime values.
using TDate = TDateTime;
using TTime = TDateTime;

// Fixed point with four decimal places, held as value x 10000.
class Currency {
public:
  constexpr Currency() = default;
  static constexpr Currency FromRaw(int64_t raw) {
    Currency c;
    c.raw_ = raw;
    return c;
  }
  // Rounds half to even at the fourth decimal, as the platform's conversion does. Values outside
  // the representable range raise EOverflow.
  static Currency FromDouble(double value);
  static constexpr Currency FromInt(int64_t value) { return FromRaw(value * 10000); }

  constexpr int64_t GetRaw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / 10000.0; }

  Currency operator+(Currency o) const;
  Currency operator-(Currency o) const;
  Currency operator*(Currency o) const;  // rounded half to even
  Currency operator/(Currency o) const;  // rounded half to even; EZeroDivide on zero
  Currency operator-() const { return FromRaw(-raw_); }
  Currency& operator+=(Currency o) { return *this = *this + o; }
  Currency& operator-=(Currency o) { return *this = *this - o; }
  constexpr auto operator<=>(const Currency&) const = default;

private:
  int64_t raw_ = 0;
};

// The root of every error. Message is what the operator sees.
class Exception : public std::exception {
public:
  explicit Exception(String message) : message_(std::move(message)) {}
  const String& GetMessage() const { return message_; }
  void SetMessage(const String& Value) { message_ = Value; }
  const char* what() const noexcept override { return message_.c_str(); }
  // The class name as the platform would report it ("EConvertError", ...).
  virtual const char* ClassName() const { return "Exception"; }

private:
  String message_;
};

#define VELMORA_EXCEPTION(Name, Base)                        \
  class Name : public Base {                                 \
  public:                                                    \
    using Base::Base;                                        \
    const char* ClassName() const override { return #Name; } \
  };

// The silent exception: unwinds without a message box.
VELMORA_EXCEPTION(EAbort, Exception)
VELMORA_EXCEPTION(EConvertError, Exception)
VELMORA_EXCEPTION(EVariantError, Exception)
VELMORA_EXCEPTION(EVariantTypeCastError, EVariantError)
VELMORA_EXCEPTION(EVariantOverflowError, EVariantError)
VELMORA_EXCEPTION(EVariantInvalidOpError, EVariantError)
VELMORA_EXCEPTION(EVariantBadIndexError, EVariantError)
VELMORA_EXCEPTION(EVariantArrayCreateError, EVariantError)
VELMORA_EXCEPTION(EVariantInvalidArgError, EVariantError)
VELMORA_EXCEPTION(EVariantBadVarTypeError, EVariantError)
VELMORA_EXCEPTION(EVariantArrayLockedError, EVariantError)
VELMORA_EXCEPTION(EListError, Exception)
VELMORA_EXCEPTION(EStringListError, Exception)
VELMORA_EXCEPTION(EStreamError, Exception)
VELMORA_EXCEPTION(EFilerError, EStreamError)
VELMORA_EXCEPTION(EReadError, EFilerError)
VELMORA_EXCEPTION(EWriteError, EFilerError)
VELMORA_EXCEPTION(EClassNotFound, EFilerError)
VELMORA_EXCEPTION(EFOpenError, EStreamError)
VELMORA_EXCEPTION(EFCreateError, EStreamError)
VELMORA_EXCEPTION(EResNotFound, Exception)
VELMORA_EXCEPTION(EInvalidOperation, Exception)
VELMORA_EXCEPTION(EInvalidPointer, Exception)
VELMORA_EXCEPTION(EInvalidCast, Exception)
VELMORA_EXCEPTION(EOutOfResources, Exception)
VELMORA_EXCEPTION(EComponentError, Exception)
VELMORA_EXCEPTION(EPropertyError, Exception)
VELMORA_EXCEPTION(EPropertyConvertError, Exception)
VELMORA_EXCEPTION(EInOutError, Exception)
VELMORA_EXCEPTION(EOSError, Exception)
VELMORA_EXCEPTION(EIntError, Exception)
VELMORA_EXCEPTION(EDivByZero, EIntError)
VELMORA_EXCEPTION(ERangeError, EIntError)
VELMORA_EXCEPTION(EIntOverflow, EIntError)
VELMORA_EXCEPTION(EMathError, Exception)
VELMORA_EXCEPTION(EZeroDivide, EMathError)
VELMORA_EXCEPTION(EOverflow, EMathError)
VELMORA_EXCEPTION(EUnderflow, EMathError)
VELMORA_EXCEPTION(EInvalidOp, EMathError)
VELMORA_EXCEPTION(EAccessViolation, Exception)
VELMORA_EXCEPTION(EOutOfMemory, Exception)
VELMORA_EXCEPTION(ENotSupportedException, Exception)

// Raises the silent EAbort.
[[noreturn]] void Abort();
