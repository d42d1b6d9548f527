#include "lookandfeel/qvValueTypes.h"

#include <algorithm>
#include <cstring>

#include "lookandfeel/qvVariants.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/SQLTimeStamp.h"

namespace {

// Slots sit at any offset of a record buffer: read and write them byte-wise.
template <class T>
T Slot(const void* B) {
  T value;
  std::memcpy(&value, B, sizeof(T));
  return value;
}

template <class T>
void SetSlot(void* B, T Value) {
  std::memcpy(B, &Value, sizeof(T));
}

template <class T>
Integer ThreeWay(T A, T B) {
  return A < B ? -1 : (A > B ? 1 : 0);
}

// The cell behind a pointer slot, made on the first store.
template <class T>
T& CellOf(void* B) {
  T* cell = Slot<T*>(B);
  if (!cell) {
    cell = new T();
    SetSlot(B, cell);
  }
  return *cell;
}

template <class T>
void ReleaseCell(void* B) {
  delete Slot<T*>(B);
}

// Nil orders before a value; two nils are equal.
template <class T, class Compare>
Integer CompareCells(const void* R1, const void* R2, Compare compare) {
  const auto* a = static_cast<const T*>(R1);
  const auto* b = static_cast<const T*>(R2);
  if (!a || !b) return ThreeWay(a != nullptr, b != nullptr);
  return compare(*a, *b);
}

// Ordinal, case-sensitive, a proper prefix first.
template <class Text>
Integer CompareTexts(const Text& A, const Text& B) {
  return ThreeWay(A.compare(B), 0);
}

template <class T>
TqvValueTypeClass Descriptor() {
  static const T instance;
  return &instance;
}

}  // namespace

TqvValueTypeClass TqvValueType::Class() { return Descriptor<TqvValueType>(); }

Integer TqvValueType::CompareBuffers(const void* B1, const void* B2) const {
  return CompareByRef(BufferToRef(B1), BufferToRef(B2));
}

void TqvValueType::ReleaseText(void* T) const { ReleaseCell<String>(T); }

String TqvValueType::DefaultText(const void* B) const {
  try {
    return VarToStr(BufferToVariant(B));
  } catch (const EVariantError&) {
    return String();
  }
}

String TqvValueType::StoredText(const void* T) const {
  const String* cell = Slot<String*>(T);
  return cell ? *cell : String();
}

void TqvValueType::LoadValue(void* B, TStream* Stream) const {
  Variant value;
  ReadStreamedVariant(Stream, value);
  VariantToBuffer(B, value);
}

void TqvValueType::LoadText(void* T, TStream* Stream) const { StoreText(T, ReadCountedString(Stream)); }

void TqvValueType::StoreText(void* T, const String& Text) const { CellOf<String>(T) = Text; }

void TqvValueType::SaveValue(const void* B, TStream* Stream) const { WriteStreamedVariant(Stream, BufferToVariant(B)); }

void TqvValueType::SaveText(const void* T, TStream* Stream) const { WriteCountedString(Stream, StoredText(T)); }

String TqvValueType::GetTypeName() const {
  String name = ClassName();
  if (name.starts_with("Tqv")) name.erase(0, 3);
  if (const size_t at = name.find("ValueType"); at != String::npos) name.erase(at, 9);
  return name;
}

Integer TqvValueType::CompareByRef(const void* R1, const void* R2) const {
  return VarOrder(BufferToVariant(R1), BufferToVariant(R2));
}

bool TqvValueType::AcceptVariant(Variant& V) const {
  if (VarIsNull(V) || GetVarTypeCode() == varVariant) return true;
  try {
    V = VarAsType(V, GetVarTypeCode());
    return true;
  } catch (const EVariantError&) {
    return false;
  }
}

// String: a pointer to a String cell.

TqvValueTypeClass TqvStringValueType::Class() { return Descriptor<TqvStringValueType>(); }

Integer TqvStringValueType::CompareByRef(const void* R1, const void* R2) const {
  return CompareCells<String>(R1, R2, CompareTexts<String>);
}

void TqvStringValueType::ReleaseValue(void* B) const { ReleaseCell<String>(B); }

Variant TqvStringValueType::BufferToVariant(const void* B) const {
  const String* cell = Slot<String*>(B);
  return cell ? Variant(*cell) : Null();
}

void TqvStringValueType::LoadValue(void* B, TStream* Stream) const {
  VariantToBuffer(B, Variant(ReadCountedString(Stream)));
}

void TqvStringValueType::VariantToBuffer(void* B, const Variant& V) const { StoreText(B, V.AsString()); }

void TqvStringValueType::SaveValue(const void* B, TStream* Stream) const { WriteCountedString(Stream, StoredText(B)); }

const void* TqvStringValueType::BufferToRef(const void* P) const { return Slot<const void*>(P); }

// WideString: a pointer to a WideString cell.

TqvValueTypeClass TqvWideStringValueType::Class() { return Descriptor<TqvWideStringValueType>(); }

Integer TqvWideStringValueType::CompareByRef(const void* R1, const void* R2) const {
  return CompareCells<WideString>(R1, R2, CompareTexts<WideString>);
}

void TqvWideStringValueType::ReleaseValue(void* B) const { ReleaseCell<WideString>(B); }

Variant TqvWideStringValueType::BufferToVariant(const void* B) const {
  const WideString* cell = Slot<WideString*>(B);
  return cell ? Variant(*cell) : Null();
}

void TqvWideStringValueType::LoadValue(void* B, TStream* Stream) const {
  VariantToBuffer(B, Variant(ReadCountedWideString(Stream)));
}

void TqvWideStringValueType::VariantToBuffer(void* B, const Variant& V) const {
  WideString text = V.AsWideString();
  CellOf<WideString>(B) = std::move(text);
}

void TqvWideStringValueType::SaveValue(const void* B, TStream* Stream) const {
  const WideString* cell = Slot<WideString*>(B);
  WriteCountedWideString(Stream, cell ? *cell : WideString());
}

// Smallint: 2 bytes; the order is the difference.

TqvValueTypeClass TqvSmallintValueType::Class() { return Descriptor<TqvSmallintValueType>(); }

Integer TqvSmallintValueType::CompareByRef(const void* R1, const void* R2) const {
  return Integer{Slot<SmallInt>(R1)} - Integer{Slot<SmallInt>(R2)};
}

Variant TqvSmallintValueType::BufferToVariant(const void* B) const { return Variant(Slot<SmallInt>(B)); }

void TqvSmallintValueType::LoadValue(void* B, TStream* Stream) const {
  VariantToBuffer(B, Variant(ReadSmallIntValue(Stream)));
}

void TqvSmallintValueType::VariantToBuffer(void* B, const Variant& V) const {
  SetSlot(B, static_cast<SmallInt>(V.AsInteger()));
}

void TqvSmallintValueType::SaveValue(const void* B, TStream* Stream) const {
  WriteSmallIntValue(Stream, Slot<SmallInt>(B));
}

// Integer: 4 bytes, signed order over the whole range.

TqvValueTypeClass TqvIntegerValueType::Class() { return Descriptor<TqvIntegerValueType>(); }

Integer TqvIntegerValueType::CompareByRef(const void* R1, const void* R2) const {
  return ThreeWay(Slot<Integer>(R1), Slot<Integer>(R2));
}

Variant TqvIntegerValueType::BufferToVariant(const void* B) const { return Variant(Slot<Integer>(B)); }

void TqvIntegerValueType::LoadValue(void* B, TStream* Stream) const {
  VariantToBuffer(B, Variant(ReadIntegerValue(Stream)));
}

void TqvIntegerValueType::VariantToBuffer(void* B, const Variant& V) const { SetSlot(B, V.AsInteger()); }

void TqvIntegerValueType::SaveValue(const void* B, TStream* Stream) const {
  WriteIntegerValue(Stream, Slot<Integer>(B));
}

// Word: 2 bytes unsigned; the order is the difference.

TqvValueTypeClass TqvWordValueType::Class() { return Descriptor<TqvWordValueType>(); }

Integer TqvWordValueType::CompareByRef(const void* R1, const void* R2) const {
  return Integer{Slot<Word>(R1)} - Integer{Slot<Word>(R2)};
}

Variant TqvWordValueType::BufferToVariant(const void* B) const { return Variant(Slot<Word>(B)); }

void TqvWordValueType::LoadValue(void* B, TStream* Stream) const { VariantToBuffer(B, Variant(ReadWordValue(Stream))); }

void TqvWordValueType::VariantToBuffer(void* B, const Variant& V) const {
  SetSlot(B, static_cast<Word>(V.AsInteger()));
}

void TqvWordValueType::SaveValue(const void* B, TStream* Stream) const { WriteWordValue(Stream, Slot<Word>(B)); }

// Boolean: one byte, 0 or 1.

TqvValueTypeClass TqvBooleanValueType::Class() { return Descriptor<TqvBooleanValueType>(); }

Integer TqvBooleanValueType::CompareByRef(const void* R1, const void* R2) const {
  return Integer{Slot<Byte>(R1)} - Integer{Slot<Byte>(R2)};
}

Variant TqvBooleanValueType::BufferToVariant(const void* B) const { return Variant(Slot<Byte>(B) != 0); }

void TqvBooleanValueType::LoadValue(void* B, TStream* Stream) const {
  VariantToBuffer(B, Variant(ReadByteValue(Stream) != 0));
}

void TqvBooleanValueType::VariantToBuffer(void* B, const Variant& V) const {
  SetSlot(B, static_cast<Byte>(V.AsBoolean() ? 1 : 0));
}

void TqvBooleanValueType::SaveValue(const void* B, TStream* Stream) const {
  WriteByteValue(Stream, Slot<Byte>(B) != 0 ? 1 : 0);
}

// Float: a double, saved as 10-byte extended.

TqvValueTypeClass TqvFloatValueType::Class() { return Descriptor<TqvFloatValueType>(); }

Integer TqvFloatValueType::CompareByRef(const void* R1, const void* R2) const {
  return ThreeWay(Slot<double>(R1), Slot<double>(R2));
}

Variant TqvFloatValueType::BufferToVariant(const void* B) const { return Variant(Slot<double>(B)); }

void TqvFloatValueType::LoadValue(void* B, TStream* Stream) const { SetSlot(B, ReadExtendedValue(Stream)); }

void TqvFloatValueType::VariantToBuffer(void* B, const Variant& V) const { SetSlot(B, V.AsDouble()); }

void TqvFloatValueType::SaveValue(const void* B, TStream* Stream) const { WriteExtendedValue(Stream, Slot<double>(B)); }

// Currency: the scaled 64-bit integer.

TqvValueTypeClass TqvCurrencyValueType::Class() { return Descriptor<TqvCurrencyValueType>(); }

Integer TqvCurrencyValueType::CompareByRef(const void* R1, const void* R2) const {
  return ThreeWay(Slot<Int64>(R1), Slot<Int64>(R2));
}

Variant TqvCurrencyValueType::BufferToVariant(const void* B) const {
  return Variant(Currency::FromRaw(Slot<Int64>(B)));
}

void TqvCurrencyValueType::LoadValue(void* B, TStream* Stream) const {
  VariantToBuffer(B, Variant(ReadCurrencyValue(Stream)));
}

void TqvCurrencyValueType::VariantToBuffer(void* B, const Variant& V) const { SetSlot(B, V.AsCurrency().GetRaw()); }

void TqvCurrencyValueType::SaveValue(const void* B, TStream* Stream) const {
  WriteCurrencyValue(Stream, Currency::FromRaw(Slot<Int64>(B)));
}

// DateTime: the date-time double.

TqvValueTypeClass TqvDateTimeValueType::Class() { return Descriptor<TqvDateTimeValueType>(); }

Integer TqvDateTimeValueType::CompareByRef(const void* R1, const void* R2) const {
  return ThreeWay(Slot<double>(R1), Slot<double>(R2));
}

Variant TqvDateTimeValueType::BufferToVariant(const void* B) const { return VarFromDateTime(Slot<double>(B)); }

String TqvDateTimeValueType::DefaultText(const void* B) const {
  try {
    return VarToStr(BufferToVariant(B));
  } catch (const Exception&) {}
  try {
    return DateTimeToStr(Slot<double>(B));
  } catch (const Exception&) {
    return String();
  }
}

void TqvDateTimeValueType::LoadValue(void* B, TStream* Stream) const {
  VariantToBuffer(B, VarFromDateTime(ReadDateTimeValue(Stream)));
}

void TqvDateTimeValueType::VariantToBuffer(void* B, const Variant& V) const { SetSlot(B, V.AsDateTime()); }

void TqvDateTimeValueType::SaveValue(const void* B, TStream* Stream) const {
  WriteDateTimeValue(Stream, Slot<double>(B));
}

// LargeInt: 8 bytes signed.

TqvValueTypeClass TqvLargeIntValueType::Class() { return Descriptor<TqvLargeIntValueType>(); }

Integer TqvLargeIntValueType::CompareByRef(const void* R1, const void* R2) const {
  return ThreeWay(Slot<Int64>(R1), Slot<Int64>(R2));
}

Variant TqvLargeIntValueType::BufferToVariant(const void* B) const { return Variant(Slot<Int64>(B)); }

void TqvLargeIntValueType::LoadValue(void* B, TStream* Stream) const {
  VariantToBuffer(B, Variant(ReadLargeIntValue(Stream)));
}

void TqvLargeIntValueType::VariantToBuffer(void* B, const Variant& V) const { SetSlot(B, V.AsInt64()); }

void TqvLargeIntValueType::SaveValue(const void* B, TStream* Stream) const {
  WriteLargeIntValue(Stream, Slot<Int64>(B));
}

// FMTBcd: the record itself.

static_assert(sizeof(TBcd) == 34);

TqvValueTypeClass TqvFMTBcdValueType::Class() { return Descriptor<TqvFMTBcdValueType>(); }

Integer TqvFMTBcdValueType::CompareByRef(const void* R1, const void* R2) const {
  return BcdCompare(Slot<TBcd>(R1), Slot<TBcd>(R2));
}

Variant TqvFMTBcdValueType::BufferToVariant(const void* B) const { return VarFMTBcdCreate(Slot<TBcd>(B)); }

void TqvFMTBcdValueType::VariantToBuffer(void* B, const Variant& V) const { SetSlot(B, VarToBcd(V)); }

// SQLTimeStamp: the record itself; a Date in its variant form.

static_assert(sizeof(TSQLTimeStamp) == 16);

TqvValueTypeClass TqvSQLTimeStampValueType::Class() { return Descriptor<TqvSQLTimeStampValueType>(); }

Integer TqvSQLTimeStampValueType::CompareByRef(const void* R1, const void* R2) const {
  return SQLTimeStampCompare(Slot<TSQLTimeStamp>(R1), Slot<TSQLTimeStamp>(R2));
}

Variant TqvSQLTimeStampValueType::BufferToVariant(const void* B) const {
  return VarFromDateTime(SQLTimeStampToDateTime(Slot<TSQLTimeStamp>(B)));
}

void TqvSQLTimeStampValueType::VariantToBuffer(void* B, const Variant& V) const {
  SetSlot(B, DateTimeToSQLTimeStamp(V.AsDateTime()));
}

// Variant: a pointer to a Variant cell.

TqvValueTypeClass TqvVariantValueType::Class() { return Descriptor<TqvVariantValueType>(); }

Integer TqvVariantValueType::CompareByRef(const void* R1, const void* R2) const {
  return CompareCells<Variant>(R1, R2, VarOrder);
}

void TqvVariantValueType::ReleaseValue(void* B) const { ReleaseCell<Variant>(B); }

Variant TqvVariantValueType::BufferToVariant(const void* B) const {
  const Variant* cell = Slot<Variant*>(B);
  return cell ? *cell : Null();
}

void TqvVariantValueType::VariantToBuffer(void* B, const Variant& V) const { CellOf<Variant>(B) = V; }

const void* TqvVariantValueType::BufferToRef(const void* P) const { return Slot<const void*>(P); }

// Object: an owned object pointer.

TqvValueTypeClass TqvObjectValueType::Class() { return Descriptor<TqvObjectValueType>(); }

Integer TqvObjectValueType::CompareByRef(const void* R1, const void* R2) const {
  return ThreeWay(Slot<NativeUInt>(R1), Slot<NativeUInt>(R2));
}

void TqvObjectValueType::ReleaseValue(void* B) const { delete Slot<TObject*>(B); }

Variant TqvObjectValueType::BufferToVariant(const void* B) const {
  return Variant(static_cast<Int64>(Slot<NativeInt>(B)));
}

void TqvObjectValueType::VariantToBuffer(void* B, const Variant& V) const {
  SetSlot(B, static_cast<NativeInt>(V.AsInt64()));
}

// The registry.

void TqvValueTypeClassList::RegisterValueType(TqvValueTypeClass ValueType) {
  if (std::find(classes_.begin(), classes_.end(), ValueType) == classes_.end()) classes_.push_back(ValueType);
}

void TqvValueTypeClassList::UnregisterValueType(TqvValueTypeClass ValueType) { std::erase(classes_, ValueType); }

namespace {

constexpr TqvValueTypeClass (*ValueTypes[])() = {
    TqvStringValueType::Class,   TqvWideStringValueType::Class, TqvSmallintValueType::Class,
    TqvIntegerValueType::Class,  TqvWordValueType::Class,       TqvBooleanValueType::Class,
    TqvFloatValueType::Class,    TqvCurrencyValueType::Class,   TqvDateTimeValueType::Class,
    TqvLargeIntValueType::Class, TqvFMTBcdValueType::Class,     TqvSQLTimeStampValueType::Class,
    TqvVariantValueType::Class,  TqvObjectValueType::Class};

constinit TUnitObject<TqvValueTypeClassList> gValueTypeClasses;

// Every type is listed when the unit starts; the list goes when it stops.
void StartValueTypes() {
  TqvValueTypeClassList& list = gValueTypeClasses.Make();
  for (auto type : ValueTypes) list.RegisterValueType(type());
}

}  // namespace

constinit TUnit qvValueTypesUnit("qvValueTypes", {}, StartValueTypes, FreeUnitObject<gValueTypeClasses>);

namespace {
[[maybe_unused]] const TUnitAtStartUp gValueTypesAtStartUp(qvValueTypesUnit);
}  // namespace

TqvValueTypeClassList& ValueTypeClasses() { return gValueTypeClasses.In(qvValueTypesUnit); }
