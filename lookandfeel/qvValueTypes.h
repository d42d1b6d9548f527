#pragma once
// Value types: one shared, immutable descriptor per data type that says how a value of that type
// lives in a fixed-size slot of a raw record buffer (its size, variant form, order, default text,
// stream form and release), plus the operations of a display-text slot beside a value.
//
// A descriptor is reached through its class: TqvIntegerValueType::Class(). Slots are raw bytes of
// GetValueSize(); fixed-width types hold the value itself (at any alignment), String, WideString and
// Variant slots hold a pointer to a heap cell made on the first store (nil: no value yet), an
// Object slot holds an owned object pointer. A text slot holds a pointer to a String cell. The
// owner of a slot calls ReleaseValue / ReleaseText before it forgets or reuses it; neither clears
// the slot.
//
// A value reference (what CompareByRef and RefToVariant take) is the slot's address for
// fixed-width types and the cell pointer stored in the slot for the others; BufferToRef turns the
// one into the other.

#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/rtl/Units.h"
#include "platform/rtl/Variant.h"

class TqvValueType;
using TqvValueTypeClass = const TqvValueType*;

class TqvValueType {
public:
  TqvValueType() = default;
  TqvValueType(const TqvValueType&) = delete;
  TqvValueType& operator=(const TqvValueType&) = delete;
  virtual ~TqvValueType() = default;

  static TqvValueTypeClass Class();
  virtual const char* ClassName() const { return "TqvValueType"; }

  virtual Integer CompareBuffers(const void* B1, const void* B2) const;
  virtual void ReleaseValue(void* B) const {}
  void ReleaseText(void* T) const;
  virtual Integer GetValueSize() const { return 0; }
  virtual Variant BufferToVariant(const void* B) const { return Null(); }
  // Never raises for a value without a text: the empty string.
  virtual String DefaultText(const void* B) const;
  String StoredText(const void* T) const;
  virtual void LoadValue(void* B, TStream* Stream) const;
  void LoadText(void* T, TStream* Stream) const;
  // Conversion errors reach the caller; the slot then keeps its previous content.
  virtual void VariantToBuffer(void* B, const Variant& V) const {}
  void StoreText(void* T, const String& Text) const;
  virtual void SaveValue(const void* B, TStream* Stream) const;
  void SaveText(const void* T, TStream* Stream) const;
  // The class name without a leading "Tqv" and without "ValueType": "Integer", "WideString".
  String GetTypeName() const;
  virtual Integer CompareByRef(const void* R1, const void* R2) const;
  virtual Variant RefToVariant(const void* R) const { return BufferToVariant(R); }
  virtual TVarType GetVarTypeCode() const { return varVariant; }
  // Casts V in place to GetVarTypeCode(); false when the platform cannot convert it.
  bool AcceptVariant(Variant& V) const;
  virtual bool IsTextType() const { return false; }
  virtual const void* BufferToRef(const void* P) const { return P; }
};

// Declares a value type's class reference and name.
#define QV_VALUE_TYPE(Name)         \
public:                             \
  static TqvValueTypeClass Class(); \
  const char* ClassName() const override { return #Name; }

// The overrides of a type whose value lives in the slot itself (ValueSize bytes) and is streamed
// through its variant.
#define QV_RECORD_VALUE_TYPE(Name, Size, Code)                         \
  QV_VALUE_TYPE(Name)                                                  \
  Integer CompareByRef(const void* R1, const void* R2) const override; \
  Integer GetValueSize() const override { return Size; }               \
  Variant BufferToVariant(const void* B) const override;               \
  void VariantToBuffer(void* B, const Variant& V) const override;      \
  TVarType GetVarTypeCode() const override { return Code; }

// Likewise, streamed in its own fixed-width form.
#define QV_FIXED_VALUE_TYPE(Name, Size, Code)              \
  QV_RECORD_VALUE_TYPE(Name, Size, Code)                   \
  void LoadValue(void* B, TStream* Stream) const override; \
  void SaveValue(const void* B, TStream* Stream) const override;

class TqvStringValueType : public TqvValueType {
  QV_VALUE_TYPE(TqvStringValueType)
  Integer CompareByRef(const void* R1, const void* R2) const override;
  void ReleaseValue(void* B) const override;
  Integer GetValueSize() const override { return sizeof(void*); }
  Variant BufferToVariant(const void* B) const override;
  void LoadValue(void* B, TStream* Stream) const override;
  void VariantToBuffer(void* B, const Variant& V) const override;
  void SaveValue(const void* B, TStream* Stream) const override;
  Variant RefToVariant(const void* R) const override { return BufferToVariant(&R); }
  TVarType GetVarTypeCode() const override { return varString; }
  bool IsTextType() const override { return true; }
  const void* BufferToRef(const void* P) const override;
};

// Saved whole as UTF-16: no character is lost on the way through a stream.
class TqvWideStringValueType : public TqvStringValueType {
  QV_VALUE_TYPE(TqvWideStringValueType)
  Integer CompareByRef(const void* R1, const void* R2) const override;
  void ReleaseValue(void* B) const override;
  Variant BufferToVariant(const void* B) const override;
  void LoadValue(void* B, TStream* Stream) const override;
  void VariantToBuffer(void* B, const Variant& V) const override;
  void SaveValue(const void* B, TStream* Stream) const override;
  TVarType GetVarTypeCode() const override { return varOleStr; }
};

class TqvSmallintValueType : public TqvValueType {
  QV_FIXED_VALUE_TYPE(TqvSmallintValueType, 2, varSmallint)
};

class TqvIntegerValueType : public TqvValueType {
  QV_FIXED_VALUE_TYPE(TqvIntegerValueType, 4, varInteger)
};

class TqvWordValueType : public TqvValueType {
  QV_FIXED_VALUE_TYPE(TqvWordValueType, 2, varWord)
};

class TqvBooleanValueType : public TqvValueType {
  QV_FIXED_VALUE_TYPE(TqvBooleanValueType, 1, varBoolean)
};

class TqvFloatValueType : public TqvValueType {
  QV_FIXED_VALUE_TYPE(TqvFloatValueType, 8, varDouble)
};

class TqvCurrencyValueType : public TqvValueType {
  QV_FIXED_VALUE_TYPE(TqvCurrencyValueType, 8, varCurrency)
};

class TqvDateTimeValueType : public TqvValueType {
  QV_FIXED_VALUE_TYPE(TqvDateTimeValueType, 8, varDate)
  String DefaultText(const void* B) const override;
};

class TqvLargeIntValueType : public TqvValueType {
  QV_FIXED_VALUE_TYPE(TqvLargeIntValueType, 8, varInt64)
};

// The exact decimal record (34 bytes), ordered numerically; it travels in streams as its text.
class TqvFMTBcdValueType : public TqvValueType {
  QV_RECORD_VALUE_TYPE(TqvFMTBcdValueType, 34, varFMTBcd)
};

// A time-stamp record (16 bytes), ordered field by field. A value it accepts is cast to a
// time-stamp variant; what it gives back is the Date of its moment, saved as and read back from a
// Date.
class TqvSQLTimeStampValueType : public TqvValueType {
  QV_RECORD_VALUE_TYPE(TqvSQLTimeStampValueType, 16, varSQLTimeStamp)
};

class TqvVariantValueType : public TqvValueType {
  QV_VALUE_TYPE(TqvVariantValueType)
  Integer CompareByRef(const void* R1, const void* R2) const override;
  void ReleaseValue(void* B) const override;
  Integer GetValueSize() const override { return sizeof(void*); }
  // A slot never stored gives Null.
  Variant BufferToVariant(const void* B) const override;
  void VariantToBuffer(void* B, const Variant& V) const override;
  Variant RefToVariant(const void* R) const override { return BufferToVariant(&R); }
  const void* BufferToRef(const void* P) const override;
};

// An owned object reference, a whole pointer wide; its variant form is the pointer as Int64.
// Nothing of it goes into a stream.
class TqvObjectValueType : public TqvIntegerValueType {
  QV_VALUE_TYPE(TqvObjectValueType)
  Integer CompareByRef(const void* R1, const void* R2) const override;
  void ReleaseValue(void* B) const override;
  Integer GetValueSize() const override { return sizeof(void*); }
  Variant BufferToVariant(const void* B) const override;
  void LoadValue(void* B, TStream* Stream) const override {}
  void VariantToBuffer(void* B, const Variant& V) const override;
  void SaveValue(const void* B, TStream* Stream) const override {}
  TVarType GetVarTypeCode() const override { return varInt64; }
};

#undef QV_FIXED_VALUE_TYPE
#undef QV_RECORD_VALUE_TYPE
#undef QV_VALUE_TYPE

// The process-wide list of value types, filled at start-up with every type above.
class TqvValueTypeClassList {
public:
  // Adds the class at the end unless it is listed already.
  void RegisterValueType(TqvValueTypeClass ValueType);
  // Removes the class; an absent class is ignored.
  void UnregisterValueType(TqvValueTypeClass ValueType);
  Integer GetCount() const { return static_cast<Integer>(classes_.size()); }
  TqvValueTypeClass GetItems(Integer Index) const { return classes_.at(static_cast<size_t>(Index)); }

private:
  std::vector<TqvValueTypeClass> classes_;
};

// The unit holding the list of value types, every type of this module listed from the start.
extern TUnit qvValueTypesUnit;
TqvValueTypeClassList& ValueTypeClasses();
