#pragma once
// Variant: the self-describing value of dataset cells, script values, report expressions and
// late-bound automation calls, with the platform's type codes, conversions and operator rules.
//
// Layout: a type code and an 8-byte payload for every number (no heap allocation); strings,
// wide strings and dispatch references live in the same union; arrays are held through a pointer
// and copied element by element on every copy, so an assignment never shares an array; an exact
// decimal (FMTBcd, the 34-byte TBcd record) is held through a pointer and copied whole likewise.
//
// Reading a value: the As* members convert with the platform's rules (AsInteger, AsString, ...);
// there are no implicit conversion operators, so a Variant never turns into a number by accident.
//
// Rules chosen where the platform leaves room (tests pin each of them):
// - Null in any arithmetic or logical operation gives Null. In comparisons Null equals only Null
//   and sorts before every other value (so Null = x is False, Null < x is True).
// - Unassigned (Empty) behaves as 0, "" or False, whichever the other operand needs.
// - True is -1 as a number; a number is True when it is not 0.
// - A string in arithmetic or a numeric comparison is read as a Double with the current
//   FormatSettings; text that is no number raises EVariantTypeCastError.
// - Integer arithmetic on types narrower than 64 bits gives Integer and widens to Int64 on
//   overflow; arithmetic with Int64/UInt64 gives Int64 and widens to Double on overflow.
// - Single and Double give Double; Currency with an integer or Currency stays Currency; a Date
//   plus or minus a number stays a Date, Date - Date is a Double; "/" always gives a Double.
// - Strings compare by code point (binary, case-sensitive); False sorts before True.
// - An FMTBcd compares exactly with every number and numeric text; in arithmetic it counts as a
//   Double. Its conversions to integers go through its Double.
// - A SQL time stamp (the database's date and time record, held through a pointer as the FMTBcd
//   is) is a Date in every conversion, comparison and operation: its value is the moment it
//   stands for, and a stamp that is no moment raises EConvertError when its value is needed.

#include <concepts>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "platform/rtl/System.h"

class IDispatch;
struct TBcd;
struct TSQLTimeStamp;

using TVarType = Word;

constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;  // holds a WideString
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;  // only as an array's element type
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varUInt64 = 0x0015;
constexpr TVarType varStrArg = 0x0048;        // a string argument in an automation call's type list
constexpr TVarType varString = 0x0100;        // holds a String (UTF-8)
constexpr TVarType varAny = 0x0101;           // another language's any-value; never held here
constexpr TVarType varFMTBcd = 0x0110;        // holds a TBcd, the database's exact decimal
constexpr TVarType varSQLTimeStamp = 0x0111;  // holds a TSQLTimeStamp, the database's date and time
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;

enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

VELMORA_EXCEPTION(EVariantNotAnArrayError, EVariantError)

template <class T>
concept VariantOrdinal =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

class Variant {
public:
  Variant() noexcept : type_(varEmpty), i64_(0) {}
  Variant(bool value) noexcept : type_(varBoolean), i64_(value ? 1 : 0) {}
  // Every integer type maps to the type code of its size and signedness (int -> varInteger,
  // unsigned -> varLongWord, int64_t -> varInt64, uint8_t -> varByte, ...).
  template <VariantOrdinal T>
  Variant(T value) noexcept : type_(OrdinalTypeOf<T>()) {
    if constexpr (sizeof(T) == 8 && std::is_unsigned_v<T>)
      u64_ = value;
    else
      i64_ = static_cast<Int64>(value);
  }
  // A char is neither a number nor a string here: say which one you mean.
  Variant(char) = delete;
  Variant(float value) noexcept : type_(varSingle), f64_(value) {}
  Variant(double value) noexcept : type_(varDouble), f64_(value) {}
  Variant(Currency value) noexcept : type_(varCurrency), i64_(value.GetRaw()) {}
  Variant(const char* value);  // nullptr gives the empty string
  Variant(String value) noexcept : type_(varString), str_(std::move(value)) {}
  Variant(const char16_t* value);  // varOleStr; nullptr gives the empty string
  Variant(WideString value) noexcept : type_(varOleStr), wstr_(std::move(value)) {}
  Variant(std::shared_ptr<IDispatch> value) noexcept;
  // Any automation object class, without a cast at the call site.
  template <class T>
    requires std::convertible_to<T*, IDispatch*> Variant(std::shared_ptr<T> value)
  noexcept : Variant(std::shared_ptr<IDispatch>(std::move(value))) {}
  // Any other pointer would silently become a Boolean.
  template <class T>
    requires(!std::same_as<std::remove_cv_t<T>, char> && !std::same_as<std::remove_cv_t<T>, char16_t>)
  Variant(T*)
  = delete;

  // Numbers, the commonest values, are copied, moved and dropped inline; only strings, automation
  // references and arrays go through the out-of-line paths that manage what they own.
  Variant(const Variant& other) : type_(varEmpty), i64_(0) {
    if (OwnsResource(other.type_))
      CopyFrom(other);
    else
      CopyNumber(other);
  }
  Variant(Variant&& other) noexcept : type_(varEmpty), i64_(0) {
    if (OwnsResource(other.type_))
      MoveFrom(other);
    else
      TakeNumber(other);
  }
  Variant& operator=(const Variant& other) {
    if (OwnsResource(type_) || OwnsResource(other.type_)) return AssignResource(other);
    CopyNumber(other);
    return *this;
  }
  Variant& operator=(Variant&& other) noexcept {
    if (OwnsResource(type_) || OwnsResource(other.type_)) return MoveAssignResource(other);
    if (this != &other) TakeNumber(other);
    return *this;
  }
  ~Variant() {
    if (OwnsResource(type_)) Release();
  }

  static Variant Null() noexcept {
    Variant v;
    v.type_ = varNull;
    return v;
  }
  static Variant Unassigned() noexcept { return Variant(); }
  // A value of the error kind carrying Code (a status code; -1 for "no value"), as automation
  // passes a missing argument and as a control reports that it holds no usable value.
  static Variant Error(Integer Code) noexcept {
    Variant v;
    v.type_ = varError;
    v.i64_ = Code;
    return v;
  }

  TVarType GetVType() const { return type_; }
  // The code of an error value; EVariantTypeCastError for a value of any other kind.
  Integer GetErrorCode() const;

  // Conversions with the platform's rules; EVariantTypeCastError when the value has no such
  // form, EVariantOverflowError when it does not fit.
  Integer AsInteger() const;
  Int64 AsInt64() const;
  double AsDouble() const;
  bool AsBoolean() const;
  String AsString() const;  // Null raises; VarToStr gives "" for Null
  WideString AsWideString() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;
  // The held automation object; nullptr for Unassigned and for an empty dispatch reference.
  std::shared_ptr<IDispatch> GetVarDispatch() const;

  // Element access by one index per dimension (operator[] and GetElement read, PutElement
  // writes). A wrong index or index count raises
  // EVariantBadIndexError; a value that is no array raises EVariantNotAnArrayError. Writing into
  // an array of a fixed element type converts the value to that type.
  const Variant& operator[](Integer index) const;
  const Variant& GetElement(std::span<const Integer> indices) const;
  const Variant& GetElement(std::initializer_list<Integer> indices) const {
    return GetElement(std::span<const Integer>(indices.begin(), indices.size()));
  }
  void PutElement(std::span<const Integer> indices, const Variant& value);
  void PutElement(std::initializer_list<Integer> indices, const Variant& value) {
    PutElement(std::span<const Integer>(indices.begin(), indices.size()), value);
  }

  // Late-bound automation on the held dispatch reference. Arguments are in call order; OleSet
  // passes the value after them. Errors: EOleError (no automation object, unknown member),
  // EOleException (the object reported an exception), EOleSysError (any other failure status).
  Variant OleGet(const String& name, std::vector<Variant> args = {}) const;
  void OleSet(const String& name, std::vector<Variant> args, const Variant& value) const;
  Variant OleCall(const String& name, std::vector<Variant> args = {}) const;

private:
  friend class VariantAccess;
  struct ArrayData;

  template <class T>
  static constexpr TVarType OrdinalTypeOf() {
    constexpr bool s = std::is_signed_v<T>;
    if constexpr (sizeof(T) == 1)
      return s ? varShortInt : varByte;
    else if constexpr (sizeof(T) == 2)
      return s ? varSmallint : varWord;
    else if constexpr (sizeof(T) == 4)
      return s ? varInteger : varLongWord;
    else
      return s ? varInt64 : varUInt64;
  }
  // Wide strings, automation references and every code from varString up (strings, arrays).
  static bool OwnsResource(TVarType type) noexcept {
    return type == varOleStr || type == varDispatch || type >= varString;
  }
  // The payload and type code of a value that owns nothing; the previous value owned nothing
  // either.
  void CopyNumber(const Variant& other) noexcept {
    if (other.type_ == varUInt64)
      u64_ = other.u64_;
    else if (other.type_ == varSingle || other.type_ == varDouble || other.type_ == varDate)
      f64_ = other.f64_;
    else
      i64_ = other.i64_;
    type_ = other.type_;
  }
  // Likewise, leaving other Unassigned as every move does.
  void TakeNumber(Variant& other) noexcept {
    CopyNumber(other);
    other.type_ = varEmpty;
    other.i64_ = 0;
  }
  void Release() noexcept;
  void CopyFrom(const Variant& other);
  void MoveFrom(Variant& other) noexcept;
  Variant& AssignResource(const Variant& other);
  Variant& MoveAssignResource(Variant& other) noexcept;
  Variant Invoke(const String& name, Word flags, std::vector<Variant>& args, bool wantResult) const;

  TVarType type_;
  union {
    Int64 i64_;   // Boolean (0/1), the integer types up to Int64, Currency (raw), Error
    UInt64 u64_;  // UInt64
    double f64_;  // Single, Double, Date
    String str_;
    WideString wstr_;
    std::shared_ptr<IDispatch> disp_;
    ArrayData* array_;
    TBcd* bcd_;
    TSQLTimeStamp* stamp_;
  };
};

inline Variant Null() noexcept { return Variant::Null(); }
inline Variant Unassigned() noexcept { return Variant(); }
inline Variant VarAsError(Integer Code) noexcept { return Variant::Error(Code); }

// Type tests.
inline TVarType VarType(const Variant& v) { return v.GetVType(); }
inline bool VarIsType(const Variant& v, TVarType type) { return v.GetVType() == type; }
bool VarIsType(const Variant& v, std::initializer_list<TVarType> types);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
bool VarIsClear(const Variant& v);    // Empty, or a dispatch reference to nothing
bool VarIsNumeric(const Variant& v);  // ordinal or float
bool VarIsOrdinal(const Variant& v);  // the integer types and Boolean
bool VarIsFloat(const Variant& v);    // Single, Double, Currency
bool VarIsStr(const Variant& v);      // String or OleStr
bool VarIsArray(const Variant& v);
// The platform's name of a type code: "Integer", "String", "Array Variant", ...
String VarTypeAsText(TVarType type);

// Conversions.
String VarToStr(const Variant& v);                                 // Null gives ""
String VarToStrDef(const Variant& v, const String& defaultValue);  // Null gives defaultValue
WideString VarToWideStr(const Variant& v);                         // Null gives ""
// Appends what VarToWideStr gives to out, converting straight into out's room; a value that has
// no text raises as VarToWideStr does and leaves out as it was.
void AppendVarToWideStr(WideString& out, const Variant& v);
// The value converted to type (a scalar type code, varString or varOleStr). An unknown code
// raises EVariantBadVarTypeError.
Variant VarAsType(const Variant& v, TVarType type);
TDateTime VarToDateTime(const Variant& v);
Variant VarFromDateTime(TDateTime value);

// The exact decimal as a variant, and any variant as one: EVariantTypeCastError for text that
// is no number (and for values without a number), EVariantOverflowError beyond the record.
Variant VarFMTBcdCreate(const TBcd& value);
TBcd VarToBcd(const Variant& v);

// The database's time stamp as a variant, and any variant's moment as one: the stamp itself, or
// the stamp of its date (EConvertError outside the stamp's range, a cast error for values that
// are no date).
Variant VarSQLTimeStampCreate(const TSQLTimeStamp& value);
TSQLTimeStamp VarToSQLTimeStamp(const Variant& v);

// Comparison: Null equals Null and sorts first; arrays cannot be compared
// (EVariantInvalidOpError); two different automation objects are vrNotEqual.
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);
// Equal values where Empty matches only Empty and Null only Null.
bool VarSameValue(const Variant& a, const Variant& b);

// The operations the script engine and the report expressions evaluate.
Variant VarAdd(const Variant& a, const Variant& b);  // two strings join
Variant VarSub(const Variant& a, const Variant& b);
Variant VarMul(const Variant& a, const Variant& b);
Variant VarRDiv(const Variant& a, const Variant& b);    // "/": Double result
Variant VarIntDiv(const Variant& a, const Variant& b);  // div
Variant VarMod(const Variant& a, const Variant& b);     // mod, the sign of the dividend
Variant VarAnd(const Variant& a, const Variant& b);     // logical on Booleans, else bitwise
Variant VarOr(const Variant& a, const Variant& b);
Variant VarXor(const Variant& a, const Variant& b);
Variant VarShl(const Variant& a, const Variant& b);
Variant VarShr(const Variant& a, const Variant& b);  // logical shift
Variant VarNot(const Variant& a);                    // Empty gives -1
Variant VarNeg(const Variant& a);

inline Variant operator+(const Variant& a, const Variant& b) { return VarAdd(a, b); }
inline Variant operator-(const Variant& a, const Variant& b) { return VarSub(a, b); }
inline Variant operator*(const Variant& a, const Variant& b) { return VarMul(a, b); }
inline Variant operator/(const Variant& a, const Variant& b) { return VarRDiv(a, b); }
inline Variant operator-(const Variant& a) { return VarNeg(a); }
inline bool operator==(const Variant& a, const Variant& b) { return VarCompareValue(a, b) == vrEqual; }
inline bool operator<(const Variant& a, const Variant& b) { return VarCompareValue(a, b) == vrLessThan; }
inline bool operator>(const Variant& a, const Variant& b) { return VarCompareValue(a, b) == vrGreaterThan; }
inline bool operator<=(const Variant& a, const Variant& b) { return a < b || a == b; }
inline bool operator>=(const Variant& a, const Variant& b) { return a > b || a == b; }

// Arrays. Bounds come in pairs (low, high) per dimension; high = low - 1 gives an empty
// dimension. Elements start as the element type's zero (Unassigned for varVariant).
// Errors: EVariantArrayCreateError for bad bounds, EVariantBadVarTypeError for an element type
// an array cannot hold.
Variant VarArrayCreate(std::span<const Integer> bounds, TVarType elementType);
inline Variant VarArrayCreate(std::initializer_list<Integer> bounds, TVarType elementType) {
  return VarArrayCreate(std::span<const Integer>(bounds.begin(), bounds.size()), elementType);
}
// A one-dimensional array of Variants indexed from 0.
Variant VarArrayOf(const std::vector<Variant>& values);
Integer VarArrayDimCount(const Variant& v);  // 0 for a value that is no array
// dim counts from 1; a missing dimension raises EVariantBadIndexError.
Integer VarArrayLowBound(const Variant& v, Integer dim);
Integer VarArrayHighBound(const Variant& v, Integer dim);
// Gives the last dimension the new high bound, keeping the elements that remain.
void VarArrayRedim(Variant& v, Integer highBound);
