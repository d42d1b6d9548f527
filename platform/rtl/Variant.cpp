#include "platform/rtl/Variant.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Dispatch.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SQLTimeStamp.h"
#include "platform/rtl/Strings.h"

using Int128 = __int128;

struct Variant::ArrayData {
  struct Bound {
    Integer low;
    Int64 count;
  };
  TVarType elementType;
  std::vector<Bound> bounds;
  // The first index varies fastest, so the last dimension is the outermost one and a redim of it
  // only grows or shrinks the tail.
  std::vector<Variant> items;
};

// The representation, for the rules below.
class VariantAccess {
public:
  using Array = Variant::ArrayData;

  static Int128 Ordinal(const Variant& v) { return v.type_ == varUInt64 ? Int128(v.u64_) : Int128(v.i64_); }
  // A time stamp's value is the moment it stands for.
  static double Float(const Variant& v) {
    return v.type_ == varSQLTimeStamp ? SQLTimeStampToDateTime(*v.stamp_) : v.f64_;
  }
  static const TSQLTimeStamp& Stamp(const Variant& v) { return *v.stamp_; }
  static Int64 Raw(const Variant& v) { return v.i64_; }
  static const String& Str(const Variant& v) { return v.str_; }
  static const WideString& WStr(const Variant& v) { return v.wstr_; }
  static IDispatch* Disp(const Variant& v) { return v.disp_.get(); }
  static Array& ArrayOf(const Variant& v) { return *v.array_; }
  static const TBcd& Bcd(const Variant& v) { return *v.bcd_; }

  static Variant WithInt(TVarType type, Int64 value) {
    Variant r;
    r.type_ = type;
    r.i64_ = value;
    return r;
  }
  static Variant WithUInt64(UInt64 value) {
    Variant r;
    r.type_ = varUInt64;
    r.u64_ = value;
    return r;
  }
  static Variant WithFloat(TVarType type, double value) {
    Variant r;
    r.type_ = type;
    r.f64_ = value;
    return r;
  }
  static Variant WithBcd(const TBcd& value) {
    Variant r;
    r.bcd_ = new TBcd(value);
    r.type_ = varFMTBcd;
    return r;
  }
  static Variant WithStamp(const TSQLTimeStamp& value) {
    Variant r;
    r.stamp_ = new TSQLTimeStamp(value);
    r.type_ = varSQLTimeStamp;
    return r;
  }
  static Variant WithArray(std::unique_ptr<Array> data) {
    Variant r;
    r.type_ = varArray | data->elementType;
    r.array_ = data.release();
    return r;
  }
};

namespace {

using A = VariantAccess;

// ---- Classification ----

enum class Kind { Empty, Null, Ordinal, Boolean, Float, Currency, Date, Text, Bcd, Other };

Kind KindOf(TVarType t) {
  switch (t) {
    case varEmpty: return Kind::Empty;
    case varNull: return Kind::Null;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: return Kind::Ordinal;
    case varBoolean: return Kind::Boolean;
    case varSingle:
    case varDouble: return Kind::Float;
    case varCurrency: return Kind::Currency;
    case varDate:
    case varSQLTimeStamp: return Kind::Date;
    case varString:
    case varOleStr: return Kind::Text;
    case varFMTBcd: return Kind::Bcd;
    default: return Kind::Other;  // dispatch, error, unknown, arrays
  }
}

Kind KindOf(const Variant& v) { return KindOf(v.GetVType()); }

bool IsWide(TVarType t) { return t == varInt64 || t == varUInt64; }
bool IsIntegral(Kind k) { return k == Kind::Empty || k == Kind::Ordinal || k == Kind::Boolean; }
bool IsTextOrEmpty(Kind k) { return k == Kind::Text || k == Kind::Empty; }

// ---- Errors ----

[[noreturn]] void CastError(TVarType from, TVarType to) {
  throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeAsText(from) + ") into type (" +
                              VarTypeAsText(to) + ")");
}
[[noreturn]] void OverflowError() { throw EVariantOverflowError("Arithmetic overflow occurred"); }
[[noreturn]] void InvalidOp() { throw EVariantInvalidOpError("Invalid variant operation"); }
[[noreturn]] void BadIndex() { throw EVariantBadIndexError("Variant or safe array index out of bounds"); }
[[noreturn]] void ArrayCreateError() { throw EVariantArrayCreateError("Error creating variant or safe array"); }
[[noreturn]] void BadVarType() { throw EVariantBadVarTypeError("Invalid variant type"); }

// ---- Integral ranges ----

struct Range {
  Int128 low, high;
};

Range RangeOf(TVarType t) {
  switch (t) {
    case varShortInt: return {INT8_MIN, INT8_MAX};
    case varByte: return {0, UINT8_MAX};
    case varSmallint: return {INT16_MIN, INT16_MAX};
    case varWord: return {0, UINT16_MAX};
    case varInteger: return {INT32_MIN, INT32_MAX};
    case varLongWord: return {0, UINT32_MAX};
    case varUInt64: return {0, UINT64_MAX};
    default: return {INT64_MIN, INT64_MAX};
  }
}

bool FitsIn(Int128 x, TVarType t) {
  Range r = RangeOf(t);
  return x >= r.low && x <= r.high;
}

Variant MakeIntegral(TVarType t, Int128 x) {
  return t == varUInt64 ? A::WithUInt64(static_cast<UInt64>(x)) : A::WithInt(t, static_cast<Int64>(x));
}

// Whether x is a value of T (the compiler folds the bounds, which FitsIn looks up).
template <class T>
bool Holds(Int128 x) {
  return x >= std::numeric_limits<T>::min() && x <= std::numeric_limits<T>::max();
}

// The type of an integer result: Integer while both operands are narrower than 64 bits, else
// Int64, UInt64 only when an operand is one; varEmpty when none holds the value.
TVarType IntegralResultType(Int128 r, TVarType ta, TVarType tb) {
  if (!IsWide(ta) && !IsWide(tb) && Holds<Integer>(r)) return varInteger;
  if (Holds<Int64>(r)) return varInt64;
  if ((ta == varUInt64 || tb == varUInt64) && Holds<UInt64>(r)) return varUInt64;
  return varEmpty;
}

// ---- Scalar conversions ----

String TextOf(const Variant& v) { return v.GetVType() == varString ? A::Str(v) : WideToUtf8(A::WStr(v)); }

bool IsBooleanWord(const String& s) { return SameText(s, "True") || SameText(s, "False"); }

// Floats round to the nearest integer, halves to even.
Int128 RoundToIntegral(double d) {
  if (!std::isfinite(d) || std::fabs(d) >= 18446744073709551616.0) OverflowError();
  return static_cast<Int128>(std::nearbyint(d));
}

Int128 CurrencyToIntegral(Int64 raw) {
  Int128 q = raw / 10000, r = raw % 10000;
  Int128 twice = 2 * (r < 0 ? -r : r);
  if (twice > 10000 || (twice == 10000 && q % 2 != 0)) q += raw < 0 ? -1 : 1;
  return q;
}

double TextToDouble(const Variant& v, TVarType to) {
  double d;
  if (!TryStrToFloat(TextOf(v), d)) CastError(v.GetVType(), to);
  return d;
}

// Decimal digits beyond Int64, which only a UInt64 holds exactly.
bool TryStrToUInt64(const String& s, UInt64& value) {
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc() && end == s.data() + s.size() && !s.empty();
}

Int128 TextToIntegral(const Variant& v, TVarType to) {
  String s = TextOf(v);
  int64_t i;
  if (TryStrToInt64(s, i)) return i;
  UInt64 u;
  if (TryStrToUInt64(s, u)) return u;
  return RoundToIntegral(TextToDouble(v, to));
}

bool TextToBoolean(const Variant& v) {
  String s = TextOf(v);
  if (IsBooleanWord(s)) return SameText(s, "True");
  double d;
  if (!TryStrToFloat(s, d)) CastError(v.GetVType(), varBoolean);
  return d != 0;
}

// The value as an integer without a range check; `to` names the wanted type in errors.
Int128 ToIntegral(const Variant& v, TVarType to) {
  switch (KindOf(v)) {
    case Kind::Empty: return 0;
    case Kind::Ordinal: return A::Ordinal(v);
    case Kind::Boolean: return A::Raw(v) ? -1 : 0;
    case Kind::Float:
    case Kind::Date: return RoundToIntegral(A::Float(v));
    case Kind::Currency: return CurrencyToIntegral(A::Raw(v));
    case Kind::Text: return TextToIntegral(v, to);
    case Kind::Bcd: return RoundToIntegral(BcdToDouble(A::Bcd(v)));
    default: CastError(v.GetVType(), to);
  }
}

Int128 CheckedIntegral(const Variant& v, TVarType to) {
  Int128 x = ToIntegral(v, to);
  if (!FitsIn(x, to)) OverflowError();
  return x;
}

double ToDouble(const Variant& v, TVarType to) {
  switch (KindOf(v)) {
    case Kind::Empty: return 0;
    case Kind::Ordinal: return static_cast<double>(A::Ordinal(v));
    case Kind::Boolean: return A::Raw(v) ? -1 : 0;
    case Kind::Float:
    case Kind::Date: return A::Float(v);
    case Kind::Currency: return Currency::FromRaw(A::Raw(v)).ToDouble();
    case Kind::Text: return TextToDouble(v, to);
    case Kind::Bcd: return BcdToDouble(A::Bcd(v));
    default: CastError(v.GetVType(), to);
  }
}

Currency FloatToCurrency(double d) {
  try {
    return Currency::FromDouble(d);
  } catch (const EOverflow&) {
    OverflowError();
  }
}

Currency ToCurrency(const Variant& v) {
  switch (KindOf(v)) {
    case Kind::Empty: return Currency();
    case Kind::Ordinal:
    case Kind::Boolean: {
      Int128 x = ToIntegral(v, varCurrency);
      if (x > INT64_MAX / 10000 || x < INT64_MIN / 10000) OverflowError();
      return Currency::FromInt(static_cast<Int64>(x));
    }
    case Kind::Float:
    case Kind::Date: return FloatToCurrency(A::Float(v));
    case Kind::Currency: return Currency::FromRaw(A::Raw(v));
    case Kind::Text: {
      Currency c;
      if (!TryStrToCurr(TextOf(v), c)) CastError(v.GetVType(), varCurrency);
      return c;
    }
    case Kind::Bcd: {
      Currency c;
      if (!TryBcdToCurr(A::Bcd(v), c)) OverflowError();
      return c;
    }
    default: CastError(v.GetVType(), varCurrency);
  }
}

bool ToBoolean(const Variant& v) {
  switch (KindOf(v)) {
    case Kind::Empty: return false;
    case Kind::Ordinal: return A::Ordinal(v) != 0;
    case Kind::Boolean:
    case Kind::Currency: return A::Raw(v) != 0;
    case Kind::Float:
    case Kind::Date: return A::Float(v) != 0;
    case Kind::Text: return TextToBoolean(v);
    case Kind::Bcd: return BcdToDouble(A::Bcd(v)) != 0;
    default: CastError(v.GetVType(), varBoolean);
  }
}

TDateTime ToDate(const Variant& v) {
  switch (KindOf(v)) {
    case Kind::Empty:
    case Kind::Ordinal:
    case Kind::Boolean:
    case Kind::Float:
    case Kind::Currency:
    case Kind::Date:
    case Kind::Bcd: return ToDouble(v, varDate);
    case Kind::Text: {
      TDateTime d;
      if (!TryStrToDateTime(TextOf(v), d)) CastError(v.GetVType(), varDate);
      return d;
    }
    default: CastError(v.GetVType(), varDate);
  }
}

String ToText(const Variant& v) {
  switch (KindOf(v)) {
    case Kind::Empty: return String();
    case Kind::Ordinal:
      return v.GetVType() == varUInt64 ? UIntToStr(static_cast<UInt64>(A::Ordinal(v))) : IntToStr(A::Raw(v));
    case Kind::Boolean: return A::Raw(v) ? "True" : "False";
    case Kind::Float: return FloatToStr(A::Float(v));
    case Kind::Date: return DateTimeToStr(A::Float(v));
    case Kind::Currency: return CurrToStr(Currency::FromRaw(A::Raw(v)));
    case Kind::Text: return TextOf(v);
    case Kind::Bcd: return BcdToStr(A::Bcd(v));
    default: CastError(v.GetVType(), varString);
  }
}

// Numbers and numeric text through their text, which a record holds exactly when it fits.
TBcd TextToBcd(const Variant& v, const String& text) {
  TBcd value;
  if (TryStrToBcd(text, value)) return value;
  if (KindOf(v) == Kind::Text) CastError(v.GetVType(), varFMTBcd);
  OverflowError();
}

TBcd ToBcd(const Variant& v) {
  switch (KindOf(v)) {
    case Kind::Empty: return TBcd();
    case Kind::Ordinal:
    case Kind::Boolean:
    case Kind::Text: return TextToBcd(v, KindOf(v) == Kind::Boolean ? IntToStr(A::Raw(v) ? -1 : 0) : ToText(v));
    case Kind::Float:
    case Kind::Date:
      if (!std::isfinite(A::Float(v))) CastError(v.GetVType(), varFMTBcd);
      return TextToBcd(v, FloatToStr(A::Float(v)));
    case Kind::Currency: return CurrToBcd(Currency::FromRaw(A::Raw(v)));
    case Kind::Bcd: return A::Bcd(v);
    default: CastError(v.GetVType(), varFMTBcd);
  }
}

// Only a value that rounds beyond the largest single overflows: the text of the largest single,
// 3.40282346638529E38, is a little above it and must read back as that single. From half a
// step above the largest single (2^128 - 2^103) on, rounding gives infinity.
Variant ToSingle(const Variant& v) {
  constexpr double kSingleOverflow = 0x1.ffffffp+127;
  double d = ToDouble(v, varSingle);
  if (std::isfinite(d) && std::fabs(d) >= kSingleOverflow) OverflowError();
  return Variant(static_cast<float>(d));
}

// ---- Arithmetic ----

enum class Op { Add, Sub, Mul };

double CheckFloat(double r, double x, double y) {
  if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) throw EOverflow("Floating point overflow");
  return r;
}

double FloatOp(Op op, double x, double y) {
  switch (op) {
    case Op::Add: return CheckFloat(x + y, x, y);
    case Op::Sub: return CheckFloat(x - y, x, y);
    case Op::Mul: return CheckFloat(x * y, x, y);
  }
  return 0;
}

Variant DateOp(Op op, const Variant& a, const Variant& b) {
  double r = FloatOp(op, ToDouble(a, varDouble), ToDouble(b, varDouble));
  bool bothDates = KindOf(a) == Kind::Date && KindOf(b) == Kind::Date;
  bool staysDate = op == Op::Add || (op == Op::Sub && !bothDates);
  return A::WithFloat(staysDate ? varDate : varDouble, r);
}

Variant CurrencyOp(Op op, const Variant& a, const Variant& b) {
  Currency x = ToCurrency(a), y = ToCurrency(b);
  try {
    switch (op) {
      case Op::Add: return Variant(x + y);
      case Op::Sub: return Variant(x - y);
      case Op::Mul: return Variant(x * y);
    }
  } catch (const EOverflow&) {
    OverflowError();
  }
  return Variant();
}

// x and y are the values of operands of types ta and tb.
Variant IntegralOp(Op op, Int128 x, Int128 y, TVarType ta, TVarType tb) {
  Int128 r = 0;
  bool overflow = false;
  switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    case Op::Mul: overflow = __builtin_mul_overflow(x, y, &r); break;
  }
  TVarType t = overflow ? varEmpty : IntegralResultType(r, ta, tb);
  if (t == varEmpty) return Variant(FloatOp(op, static_cast<double>(x), static_cast<double>(y)));
  return MakeIntegral(t, r);
}

// Two Integers or two Doubles, the commonest operands of scripts and expressions, are combined
// without classifying them; the results are those the general rules give.
bool BothOfType(TVarType t, const Variant& a, const Variant& b) { return a.GetVType() == t && b.GetVType() == t; }

bool CommonNumbers(const Variant& a, const Variant& b) {
  return BothOfType(varInteger, a, b) || BothOfType(varDouble, a, b);
}

Variant CommonArithmetic(Op op, const Variant& a, const Variant& b) {
  if (a.GetVType() == varInteger) return IntegralOp(op, A::Raw(a), A::Raw(b), varInteger, varInteger);
  return Variant(FloatOp(op, A::Float(a), A::Float(b)));
}

bool EitherNull(const Variant& a, const Variant& b) { return KindOf(a) == Kind::Null || KindOf(b) == Kind::Null; }

// Arrays and automation objects take part in no arithmetic.
void RequireOperands(const Variant& a, const Variant& b) {
  if (KindOf(a) == Kind::Other || KindOf(b) == Kind::Other) InvalidOp();
}

Variant Arithmetic(Op op, const Variant& a, const Variant& b) {
  if (CommonNumbers(a, b)) return CommonArithmetic(op, a, b);
  Kind ka = KindOf(a), kb = KindOf(b);
  if (EitherNull(a, b)) return Null();
  RequireOperands(a, b);
  if (ka == Kind::Date || kb == Kind::Date) return DateOp(op, a, b);
  bool floating = ka == Kind::Float || kb == Kind::Float || ka == Kind::Text || kb == Kind::Text || ka == Kind::Bcd ||
                  kb == Kind::Bcd;
  if (floating) return Variant(FloatOp(op, ToDouble(a, varDouble), ToDouble(b, varDouble)));
  if (ka == Kind::Currency || kb == Kind::Currency) return CurrencyOp(op, a, b);
  return IntegralOp(op, ToIntegral(a, varInt64), ToIntegral(b, varInt64), a.GetVType(), b.GetVType());
}

Variant Join(const Variant& a, const Variant& b) {
  if (a.GetVType() != varString && b.GetVType() != varString) return Variant(a.AsWideString() + b.AsWideString());
  return Variant(ToText(a) + ToText(b));
}

// Integer operations (div, mod, bit operations) read both operands as integers; a result that
// no integer type holds overflows. Two Integers are combined in 64 bits, which hold every result
// of theirs.
template <class F>
Variant IntegerOperation(const Variant& a, const Variant& b, F f) {
  Int128 r;
  if (BothOfType(varInteger, a, b)) {
    r = f(A::Raw(a), A::Raw(b));
  } else {
    if (EitherNull(a, b)) return Null();
    RequireOperands(a, b);
    r = f(ToIntegral(a, varInt64), ToIntegral(b, varInt64));
  }
  TVarType t = IntegralResultType(r, a.GetVType(), b.GetVType());
  if (t == varEmpty) OverflowError();
  return MakeIntegral(t, r);
}

void RequireNonZero(Int128 divisor) {
  if (divisor == 0) throw EDivByZero("Division by zero");
}

// and/or/xor work on truth values when a Boolean meets a Boolean, a string or Unassigned.
bool IsLogical(const Variant& a, const Variant& b) {
  Kind ka = KindOf(a), kb = KindOf(b);
  auto truthy = [](Kind k) { return k == Kind::Boolean || IsTextOrEmpty(k); };
  return (ka == Kind::Boolean || kb == Kind::Boolean) && truthy(ka) && truthy(kb);
}

template <class F>
Variant LogicalOperation(const Variant& a, const Variant& b, F f) {
  if (!EitherNull(a, b) && IsLogical(a, b)) return Variant(f(Int128(ToBoolean(a)), Int128(ToBoolean(b))) != 0);
  return IntegerOperation(a, b, f);
}

Variant Shift(const Variant& a, const Variant& b, bool left) {
  if (EitherNull(a, b)) return Null();
  RequireOperands(a, b);
  Int128 x = ToIntegral(a, varInt64), n = ToIntegral(b, varInt64);
  if (IsWide(a.GetVType()) || IsWide(b.GetVType())) {
    auto u = static_cast<UInt64>(x);
    unsigned s = static_cast<unsigned>(n & 63);
    return Variant(static_cast<Int64>(left ? u << s : u >> s));
  }
  auto u = static_cast<uint32_t>(x);
  unsigned s = static_cast<unsigned>(n & 31);
  return Variant(static_cast<Integer>(left ? u << s : u >> s));
}

// ---- Comparison ----

template <class T>
TVariantRelationship Relate(const T& x, const T& y) {
  if (x == y) return vrEqual;
  return x < y ? vrLessThan : vrGreaterThan;
}

TVariantRelationship RelateFloats(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return vrNotEqual;
  return Relate(x, y);
}

String TextOrEmpty(const Variant& v) { return KindOf(v) == Kind::Empty ? String() : TextOf(v); }

// Currency against an integer compares exactly, in units of 1/10000.
Int128 ScaledMoney(const Variant& v) {
  return KindOf(v) == Kind::Currency ? Int128(A::Raw(v)) : ToIntegral(v, varCurrency) * 10000;
}

TVariantRelationship CompareObjects(const Variant& a, const Variant& b) {
  if (a.GetVType() != varDispatch || b.GetVType() != varDispatch) {
    if (VarIsArray(a) || VarIsArray(b) || KindOf(a) == KindOf(b)) InvalidOp();
    return vrNotEqual;
  }
  return A::Disp(a) == A::Disp(b) ? vrEqual : vrNotEqual;
}

TVariantRelationship CompareNumbers(const Variant& a, const Variant& b) {
  Kind ka = KindOf(a), kb = KindOf(b);
  if (IsIntegral(ka) && IsIntegral(kb)) return Relate(ToIntegral(a, varInt64), ToIntegral(b, varInt64));
  bool money = (ka == Kind::Currency || IsIntegral(ka)) && (kb == Kind::Currency || IsIntegral(kb));
  if (money) return Relate(ScaledMoney(a), ScaledMoney(b));
  return RelateFloats(ToDouble(a, varDouble), ToDouble(b, varDouble));
}

// ---- Arrays ----

constexpr size_t kMaxDims = 64;
// Larger arrays could not be allocated sensibly (every element is a Variant).
constexpr Int64 kMaxElements = Int64(1) << 25;

bool IsArrayElementType(TVarType t) {
  switch (t) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varOleStr:
    case varDispatch:
    case varBoolean:
    case varVariant:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
    case varString: return true;
    default: return false;
  }
}

Variant DefaultElement(TVarType elementType) {
  return elementType == varVariant ? Variant() : VarAsType(Variant(), elementType);
}

A::Array& ArrayOf(const Variant& v) {
  if (!VarIsArray(v)) throw EVariantNotAnArrayError("Variant is not an array");
  return A::ArrayOf(v);
}

Int64 CheckedCount(Integer low, Integer high) {
  Int64 count = Int64(high) - low + 1;
  if (count < 0) ArrayCreateError();
  return count;
}

// Elements of all dimensions but the last.
Int64 InnerSize(const A::Array& a) {
  Int64 size = 1;
  for (size_t d = 0; d + 1 < a.bounds.size(); ++d) size *= a.bounds[d].count;
  return size;
}

size_t Offset(const A::Array& a, std::span<const Integer> indices) {
  if (indices.size() != a.bounds.size()) BadIndex();
  Int64 offset = 0, stride = 1;
  for (size_t d = 0; d < indices.size(); ++d) {
    Int64 i = Int64(indices[d]) - a.bounds[d].low;
    if (i < 0 || i >= a.bounds[d].count) BadIndex();
    offset += i * stride;
    stride *= a.bounds[d].count;
  }
  return static_cast<size_t>(offset);
}

const A::Array::Bound& BoundOf(const Variant& v, Integer dim) {
  const A::Array& a = ArrayOf(v);
  if (dim < 1 || static_cast<size_t>(dim) > a.bounds.size()) BadIndex();
  return a.bounds[dim - 1];
}

}  // namespace

// ---- Lifetime ----

// Every dataset cell and script value is a Variant: a type code and one string at most.
static_assert(sizeof(Variant) <= 8 + sizeof(String));

Variant::Variant(const char* value) : type_(varString), str_(value ? value : "") {}
Variant::Variant(const char16_t* value) : type_(varOleStr), wstr_(value ? value : u"") {}
Variant::Variant(std::shared_ptr<IDispatch> value) noexcept : type_(varDispatch), disp_(std::move(value)) {}

// Both assignments build the new value before letting go of the old one, so assigning a value
// taken from inside this Variant (an element of its own array) is safe.
Variant& Variant::AssignResource(const Variant& other) {
  if (this == &other) return *this;
  // A text copied over a text takes the place the old one had (a script variable that receives
  // every printed value); std::string's assignment leaves it as it was should it fail.
  if (type_ == varString && other.type_ == varString) {
    str_ = other.str_;
  } else if (type_ == varOleStr && other.type_ == varOleStr) {
    wstr_ = other.wstr_;
  } else if (other.type_ == varString && !OwnsResource(type_)) {
    // A text over a number (a script variable that receives texts and numbers in turn).
    String text(other.str_);
    new (&str_) String(std::move(text));
    type_ = varString;
  } else if (type_ == varString && !OwnsResource(other.type_)) {
    str_.~String();
    CopyNumber(other);
  } else {
    Variant copy(other);
    Release();
    MoveFrom(copy);
  }
  return *this;
}

Variant& Variant::MoveAssignResource(Variant& other) noexcept {
  if (this == &other) return *this;
  // A text moved over a text or a number, the commonest move of values that own something:
  // straight from one string to the other.
  if (other.type_ == varString && (type_ == varString || !OwnsResource(type_))) {
    if (type_ == varString)
      str_ = std::move(other.str_);
    else
      new (&str_) String(std::move(other.str_));
    type_ = varString;
    other.str_.~String();
    other.type_ = varEmpty;
    other.i64_ = 0;
    return *this;
  }
  // Only an array or an automation object can hold other inside itself, so that other must leave
  // it before it is released; anything else is released first and other moves straight in.
  if ((type_ & varArray) || type_ == varDispatch) {
    Variant moved(std::move(other));
    Release();
    MoveFrom(moved);
  } else {
    Release();
    MoveFrom(other);
  }
  return *this;
}

void Variant::Release() noexcept {
  if (type_ == varString)
    str_.~String();
  else if (type_ == varOleStr)
    wstr_.~WideString();
  else if (type_ == varDispatch)
    disp_.~shared_ptr();
  else if (type_ == varFMTBcd)
    delete bcd_;
  else if (type_ == varSQLTimeStamp)
    delete stamp_;
  else if (type_ & varArray)
    delete array_;
  type_ = varEmpty;
  i64_ = 0;
}

// *this is Empty on entry.
void Variant::CopyFrom(const Variant& other) {
  if (other.type_ == varString)
    new (&str_) String(other.str_);
  else if (other.type_ == varOleStr)
    new (&wstr_) WideString(other.wstr_);
  else if (other.type_ == varDispatch)
    new (&disp_) std::shared_ptr<IDispatch>(other.disp_);
  else if (other.type_ == varFMTBcd)
    bcd_ = new TBcd(*other.bcd_);
  else if (other.type_ == varSQLTimeStamp)
    stamp_ = new TSQLTimeStamp(*other.stamp_);
  else if (other.type_ & varArray)
    array_ = new ArrayData(*other.array_);
  else
    CopyNumber(other);
  type_ = other.type_;
}

// *this is Empty on entry; other is Empty afterwards.
void Variant::MoveFrom(Variant& other) noexcept {
  TVarType type = other.type_;
  if (type == varString)
    new (&str_) String(std::move(other.str_));
  else if (type == varOleStr)
    new (&wstr_) WideString(std::move(other.wstr_));
  else if (type == varDispatch)
    new (&disp_) std::shared_ptr<IDispatch>(std::move(other.disp_));
  else if (type == varFMTBcd) {
    bcd_ = other.bcd_;
    other.type_ = varEmpty;  // the record changed hands; other must not free it
  } else if (type == varSQLTimeStamp) {
    stamp_ = other.stamp_;
    other.type_ = varEmpty;
  } else if (type & varArray) {
    array_ = other.array_;
    other.type_ = varEmpty;  // the array changed hands; other must not free it
  } else
    TakeNumber(other);
  type_ = type;
  other.Release();
}

// ---- Accessors ----

Integer Variant::GetErrorCode() const {
  if (type_ != varError) CastError(type_, varError);
  return static_cast<Integer>(i64_);
}

Integer Variant::AsInteger() const {
  if (type_ == varInteger) return static_cast<Integer>(i64_);
  return static_cast<Integer>(CheckedIntegral(*this, varInteger));
}

Int64 Variant::AsInt64() const {
  if (type_ == varInteger || type_ == varInt64) return i64_;
  return static_cast<Int64>(CheckedIntegral(*this, varInt64));
}

double Variant::AsDouble() const {
  if (type_ == varDouble) return f64_;
  return ToDouble(*this, varDouble);
}

bool Variant::AsBoolean() const { return ToBoolean(*this); }

String Variant::AsString() const {
  if (type_ == varString) return str_;
  return ToText(*this);
}

WideString Variant::AsWideString() const {
  if (type_ == varOleStr) return wstr_;
  if (type_ == varString) return Utf8ToWide(str_);
  return Utf8ToWide(ToText(*this));
}

Currency Variant::AsCurrency() const { return ToCurrency(*this); }
TDateTime Variant::AsDateTime() const { return ToDate(*this); }

std::shared_ptr<IDispatch> Variant::GetVarDispatch() const {
  if (type_ == varDispatch) return disp_;
  if (type_ == varEmpty) return nullptr;
  CastError(type_, varDispatch);
}

// ---- Elements ----

const Variant& Variant::operator[](Integer index) const { return GetElement({index}); }

const Variant& Variant::GetElement(std::span<const Integer> indices) const {
  const ArrayData& a = ArrayOf(*this);
  return a.items[Offset(a, indices)];
}

void Variant::PutElement(std::span<const Integer> indices, const Variant& value) {
  ArrayData& a = ArrayOf(*this);
  size_t offset = Offset(a, indices);
  Variant stored = a.elementType == varVariant ? value : VarAsType(value, a.elementType);
  a.items[offset] = std::move(stored);
}

// ---- Automation ----

Variant Variant::Invoke(const String& name, Word flags, std::vector<Variant>& args, bool wantResult) const {
  // A reference of our own keeps the object alive even if the call releases this Variant's.
  std::shared_ptr<IDispatch> object = type_ == varDispatch ? disp_ : nullptr;
  if (!object) throw EOleError("Variant does not reference an automation object");
  DISPID id = object->GetIDsOfNames(name);
  if (id == DISPID_UNKNOWN) throw EOleError("Method '" + name + "' not supported by automation object");
  return DispatchInvoke(object.get(), id, flags, args, wantResult);
}

Variant DispatchInvoke(IDispatch* object, DISPID dispId, Word flags, std::vector<Variant>& args, bool wantResult) {
  if (!object) throw EOleError("Variant does not reference an automation object");
  Variant result;
  bool requestResult = wantResult && !(flags & DISPATCH_PROPERTYPUT);
  TExcepInfo info;
  HRESULT status = object->Invoke(dispId, flags, args, requestResult ? &result : nullptr, &info);
  if (status == DISP_E_EXCEPTION) {
    String message = info.Description.empty() ? OleErrorText(status) : info.Description;
    throw EOleException(message, info.SCode ? info.SCode : status, info.Source, info.HelpFile);
  }
  if (status < 0) throw EOleSysError(OleErrorText(status), status);
  return result;
}

Variant Variant::OleGet(const String& name, std::vector<Variant> args) const {
  return Invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, true);
}

void Variant::OleSet(const String& name, std::vector<Variant> args, const Variant& value) const {
  args.push_back(value);
  Invoke(name, DISPATCH_PROPERTYPUT, args, false);
}

Variant Variant::OleCall(const String& name, std::vector<Variant> args) const {
  return Invoke(name, DISPATCH_METHOD, args, true);
}

String OleErrorText(HRESULT status) {
  switch (status) {
    case S_OK: return "The operation completed successfully.";
    case E_FAIL: return "Unspecified error";
    case DISP_E_MEMBERNOTFOUND: return "Member not found.";
    case DISP_E_PARAMNOTFOUND: return "Parameter not found.";
    case DISP_E_TYPEMISMATCH: return "Type mismatch.";
    case DISP_E_UNKNOWNNAME: return "Unknown name.";
    case DISP_E_EXCEPTION: return "Exception occurred.";
    case DISP_E_BADINDEX: return "Invalid index.";
    case DISP_E_BADPARAMCOUNT: return "Invalid number of parameters.";
    default: return "OLE error " + IntToHex(static_cast<int32_t>(status), 8);
  }
}

// ---- Type tests ----

bool VarIsType(const Variant& v, std::initializer_list<TVarType> types) {
  for (TVarType t : types)
    if (v.GetVType() == t) return true;
  return false;
}

bool VarIsNull(const Variant& v) { return v.GetVType() == varNull; }
bool VarIsEmpty(const Variant& v) { return v.GetVType() == varEmpty; }
bool VarIsClear(const Variant& v) {
  return v.GetVType() == varEmpty || (v.GetVType() == varDispatch && A::Disp(v) == nullptr);
}
bool VarIsOrdinal(const Variant& v) { return IsIntegral(KindOf(v)) && !VarIsEmpty(v); }
bool VarIsFloat(const Variant& v) { return KindOf(v) == Kind::Float || KindOf(v) == Kind::Currency; }
bool VarIsNumeric(const Variant& v) { return VarIsOrdinal(v) || VarIsFloat(v); }
bool VarIsStr(const Variant& v) { return KindOf(v) == Kind::Text; }
bool VarIsArray(const Variant& v) { return (v.GetVType() & varArray) != 0; }

String VarTypeAsText(TVarType type) {
  static const char* const kNames[] = {"Empty",    "Null",     "Smallint", "Integer",  "Single",   "Double",
                                       "Currency", "Date",     "OleStr",   "Dispatch", "Error",    "Boolean",
                                       "Variant",  "Unknown",  "Decimal",  "$000F",    "ShortInt", "Byte",
                                       "Word",     "LongWord", "Int64",    "UInt64"};
  TVarType base = type & varTypeMask;
  String name = base < std::size(kNames)  ? kNames[base]
                : base == varString       ? "String"
                : base == varStrArg       ? "StrArg"
                : base == varAny          ? "Any"
                : base == varFMTBcd       ? "FMTBcd"
                : base == varSQLTimeStamp ? "SQLTimeStamp"
                                          : "$" + IntToHex(Integer(base), 4);
  return (type & varArray) ? "Array " + name : name;
}

// ---- Conversions ----

String VarToStr(const Variant& v) { return VarIsNull(v) ? String() : v.AsString(); }

String VarToStrDef(const Variant& v, const String& defaultValue) { return VarIsNull(v) ? defaultValue : v.AsString(); }

WideString VarToWideStr(const Variant& v) {
  WideString out;
  AppendVarToWideStr(out, v);
  return out;
}

void AppendVarToWideStr(WideString& out, const Variant& v) {
  switch (v.GetVType()) {
    case varNull: return;
    case varOleStr: out += A::WStr(v); return;
    case varString: AppendUtf8ToWide(out, A::Str(v)); return;
    // The text is made before anything is appended, so a value without one changes nothing.
    default: AppendUtf8ToWide(out, ToText(v)); return;
  }
}

Variant VarAsType(const Variant& v, TVarType type) {
  if (v.GetVType() == type) return v;
  switch (type) {
    case varEmpty: return Variant();
    case varNull: return Null();
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: return MakeIntegral(type, CheckedIntegral(v, type));
    case varSingle: return ToSingle(v);
    case varDouble: return Variant(ToDouble(v, varDouble));
    case varCurrency: return Variant(ToCurrency(v));
    case varDate: return VarFromDateTime(ToDate(v));
    case varBoolean: return Variant(ToBoolean(v));
    case varString: return Variant(ToText(v));
    case varOleStr: return Variant(v.AsWideString());
    case varDispatch: return Variant(v.GetVarDispatch());
    case varFMTBcd: return VarFMTBcdCreate(ToBcd(v));
    case varSQLTimeStamp: return VarSQLTimeStampCreate(VarToSQLTimeStamp(v));
    case varVariant: return v;
    case varError:
    case varUnknown: CastError(v.GetVType(), type);
    default: BadVarType();
  }
}

TDateTime VarToDateTime(const Variant& v) { return v.AsDateTime(); }
Variant VarFMTBcdCreate(const TBcd& value) { return A::WithBcd(value); }
TBcd VarToBcd(const Variant& v) { return ToBcd(v); }
Variant VarSQLTimeStampCreate(const TSQLTimeStamp& value) { return A::WithStamp(value); }
TSQLTimeStamp VarToSQLTimeStamp(const Variant& v) {
  return v.GetVType() == varSQLTimeStamp ? A::Stamp(v) : DateTimeToSQLTimeStamp(ToDate(v));
}
Variant VarFromDateTime(TDateTime value) { return A::WithFloat(varDate, value); }

// ---- Comparison ----

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b) {
  if (BothOfType(varInteger, a, b)) return Relate(A::Raw(a), A::Raw(b));
  if (BothOfType(varDouble, a, b)) return RelateFloats(A::Float(a), A::Float(b));
  Kind ka = KindOf(a), kb = KindOf(b);
  if (ka == Kind::Null || kb == Kind::Null) {
    if (ka == kb) return vrEqual;
    return ka == Kind::Null ? vrLessThan : vrGreaterThan;
  }
  if (ka == Kind::Other || kb == Kind::Other) return CompareObjects(a, b);
  if (IsTextOrEmpty(ka) && IsTextOrEmpty(kb)) return Relate(TextOrEmpty(a), TextOrEmpty(b));
  if (IsLogical(a, b)) return Relate(ToBoolean(a), ToBoolean(b));
  if (ka == Kind::Date || kb == Kind::Date) return RelateFloats(ToDate(a), ToDate(b));
  if (ka == Kind::Bcd || kb == Kind::Bcd) return Relate(BcdCompare(ToBcd(a), ToBcd(b)), 0);
  return CompareNumbers(a, b);
}

bool VarSameValue(const Variant& a, const Variant& b) {
  if (VarIsEmpty(a) || VarIsEmpty(b)) return VarIsEmpty(a) && VarIsEmpty(b);
  if (VarIsNull(a) || VarIsNull(b)) return VarIsNull(a) && VarIsNull(b);
  return VarCompareValue(a, b) == vrEqual;
}

// ---- Operators ----

Variant VarAdd(const Variant& a, const Variant& b) {
  if (CommonNumbers(a, b)) return CommonArithmetic(Op::Add, a, b);
  Kind ka = KindOf(a), kb = KindOf(b);
  if ((ka == Kind::Text || kb == Kind::Text) && IsTextOrEmpty(ka) && IsTextOrEmpty(kb)) return Join(a, b);
  return Arithmetic(Op::Add, a, b);
}

Variant VarSub(const Variant& a, const Variant& b) { return Arithmetic(Op::Sub, a, b); }
Variant VarMul(const Variant& a, const Variant& b) { return Arithmetic(Op::Mul, a, b); }

Variant VarRDiv(const Variant& a, const Variant& b) {
  if (EitherNull(a, b)) return Null();
  RequireOperands(a, b);
  double x = ToDouble(a, varDouble), y = ToDouble(b, varDouble);
  if (y == 0) {
    if (x == 0 || std::isnan(x)) throw EInvalidOp("Invalid floating point operation");
    throw EZeroDivide("Floating point division by zero");
  }
  return Variant(CheckFloat(x / y, x, y));
}

Variant VarIntDiv(const Variant& a, const Variant& b) {
  return IntegerOperation(a, b, [](auto x, auto y) {
    RequireNonZero(y);
    return x / y;
  });
}

Variant VarMod(const Variant& a, const Variant& b) {
  return IntegerOperation(a, b, [](auto x, auto y) {
    RequireNonZero(y);
    return x % y;
  });
}

Variant VarAnd(const Variant& a, const Variant& b) {
  return LogicalOperation(a, b, [](auto x, auto y) { return x & y; });
}

Variant VarOr(const Variant& a, const Variant& b) {
  return LogicalOperation(a, b, [](auto x, auto y) { return x | y; });
}

Variant VarXor(const Variant& a, const Variant& b) {
  return LogicalOperation(a, b, [](auto x, auto y) { return x ^ y; });
}

Variant VarShl(const Variant& a, const Variant& b) { return Shift(a, b, true); }
Variant VarShr(const Variant& a, const Variant& b) { return Shift(a, b, false); }

Variant VarNot(const Variant& a) {
  Kind k = KindOf(a);
  if (k == Kind::Null) return a;
  bool logical = k == Kind::Boolean || (k == Kind::Text && IsBooleanWord(TextOf(a)));
  if (logical) return Variant(!ToBoolean(a));
  return IntegerOperation(a, a, [](auto x, auto) { return ~x; });
}

Variant VarNeg(const Variant& a) {
  switch (KindOf(a)) {
    case Kind::Null: return a;
    case Kind::Float: return A::WithFloat(a.GetVType(), -A::Float(a));
    case Kind::Date: return A::WithFloat(varDate, -A::Float(a));
    case Kind::Text: return Variant(-ToDouble(a, varDouble));
    case Kind::Bcd: return VarFMTBcdCreate(BcdNegate(A::Bcd(a)));
    case Kind::Currency:
      if (A::Raw(a) == INT64_MIN) OverflowError();
      return Variant(-Currency::FromRaw(A::Raw(a)));
    case Kind::Other: InvalidOp();
    default: {
      Int128 r = -ToIntegral(a, varInt64);
      TVarType t = IntegralResultType(r, a.GetVType(), a.GetVType());
      return t == varEmpty ? Variant(static_cast<double>(r)) : MakeIntegral(t, r);
    }
  }
}

// ---- Arrays ----

Variant VarArrayCreate(std::span<const Integer> bounds, TVarType elementType) {
  if (!IsArrayElementType(elementType)) BadVarType();
  if (bounds.empty() || bounds.size() % 2 != 0 || bounds.size() / 2 > kMaxDims) ArrayCreateError();
  auto data = std::make_unique<A::Array>();
  data->elementType = elementType;
  Int64 total = 1;
  for (size_t i = 0; i < bounds.size(); i += 2) {
    Int64 count = CheckedCount(bounds[i], bounds[i + 1]);
    data->bounds.push_back({bounds[i], count});
    total *= count;
    if (total > kMaxElements) ArrayCreateError();
  }
  data->items.assign(static_cast<size_t>(total), DefaultElement(elementType));
  return A::WithArray(std::move(data));
}

Variant VarArrayOf(const std::vector<Variant>& values) {
  auto data = std::make_unique<A::Array>();
  data->elementType = varVariant;
  data->bounds.push_back({0, static_cast<Int64>(values.size())});
  data->items = values;
  return A::WithArray(std::move(data));
}

Integer VarArrayDimCount(const Variant& v) {
  return VarIsArray(v) ? static_cast<Integer>(A::ArrayOf(v).bounds.size()) : 0;
}

Integer VarArrayLowBound(const Variant& v, Integer dim) { return BoundOf(v, dim).low; }

Integer VarArrayHighBound(const Variant& v, Integer dim) {
  const auto& b = BoundOf(v, dim);
  return static_cast<Integer>(b.low + b.count - 1);
}

void VarArrayRedim(Variant& v, Integer highBound) {
  A::Array& a = ArrayOf(v);
  A::Array::Bound& last = a.bounds.back();
  Int64 count = CheckedCount(last.low, highBound);
  Int64 inner = InnerSize(a);
  if (inner != 0 && count > kMaxElements / inner) ArrayCreateError();
  a.items.resize(static_cast<size_t>(inner * count), DefaultElement(a.elementType));
  last.count = count;
}
