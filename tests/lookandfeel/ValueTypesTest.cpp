#include "lookandfeel/qvValueTypes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "lookandfeel/qvVariants.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/SQLTimeStamp.h"
#include "platform/testing/TestExpect.h"

namespace {

const TFormatSettings& Point() {
  static const TFormatSettings settings = GetLocaleFormatSettings("en_US");
  return settings;
}

// A decimal read with the decimal point, whatever the machine's conventions.
Variant Decimal(const String& text) { return VarFMTBcdCreate(StrToBcd(text, Point())); }

// A raw record slot, deliberately misaligned by one byte, released on exit.
class TSlot {
public:
  explicit TSlot(TqvValueTypeClass Type) : type_(Type) {}
  ~TSlot() { type_->ReleaseValue(Get()); }
  void* Get() { return bytes_.data() + 1; }

private:
  TqvValueTypeClass type_;
  std::array<Byte, 1 + 34> bytes_{};  // room for the widest slot
};

TEST(ValueTypes, NamesSizesAndTypeCodes) {
  const struct {
    TqvValueTypeClass type;
    const char* name;
    Integer size;
    TVarType code;
  } cases[] = {
      {TqvValueType::Class(), "", 0, varVariant},
      {TqvStringValueType::Class(), "String", sizeof(void*), varString},
      {TqvWideStringValueType::Class(), "WideString", sizeof(void*), varOleStr},
      {TqvSmallintValueType::Class(), "Smallint", 2, varSmallint},
      {TqvIntegerValueType::Class(), "Integer", 4, varInteger},
      {TqvWordValueType::Class(), "Word", 2, varWord},
      {TqvBooleanValueType::Class(), "Boolean", 1, varBoolean},
      {TqvFloatValueType::Class(), "Float", 8, varDouble},
      {TqvCurrencyValueType::Class(), "Currency", 8, varCurrency},
      {TqvDateTimeValueType::Class(), "DateTime", 8, varDate},
      {TqvLargeIntValueType::Class(), "LargeInt", 8, varInt64},
      {TqvFMTBcdValueType::Class(), "FMTBcd", 34, varFMTBcd},
      {TqvSQLTimeStampValueType::Class(), "SQLTimeStamp", 16, varSQLTimeStamp},
      {TqvVariantValueType::Class(), "Variant", sizeof(void*), varVariant},
      {TqvObjectValueType::Class(), "Object", sizeof(void*), varInt64},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.type->GetTypeName(), c.name);
    EXPECT_EQ(c.type->GetValueSize(), c.size) << c.name;
    EXPECT_EQ(c.type->GetVarTypeCode(), c.code) << c.name;
    EXPECT_EQ(c.type->IsTextType(), c.code == varString || c.code == varOleStr) << c.name;
  }
}

TEST(ValueTypes, EveryTypeIsRegisteredOnceInOrder) {
  auto& list = ValueTypeClasses();
  const TqvValueTypeClass order[] = {
      TqvStringValueType::Class(),   TqvWideStringValueType::Class(), TqvSmallintValueType::Class(),
      TqvIntegerValueType::Class(),  TqvWordValueType::Class(),       TqvBooleanValueType::Class(),
      TqvFloatValueType::Class(),    TqvCurrencyValueType::Class(),   TqvDateTimeValueType::Class(),
      TqvLargeIntValueType::Class(), TqvFMTBcdValueType::Class(),     TqvSQLTimeStampValueType::Class(),
      TqvVariantValueType::Class(),  TqvObjectValueType::Class()};
  ASSERT_EQ(list.GetCount(), 14);
  for (Integer i = 0; i < 14; ++i) EXPECT_EQ(list.GetItems(i), order[i]) << i;
  list.RegisterValueType(TqvIntegerValueType::Class());
  EXPECT_EQ(list.GetCount(), 14) << "registering twice leaves one entry";
  list.UnregisterValueType(TqvValueType::Class());
  EXPECT_EQ(list.GetCount(), 14) << "an absent class is ignored";
}

TEST(ValueTypes, StoreReadAndStreamRoundTrip) {
  const struct {
    TqvValueTypeClass type;
    Variant value;
  } cases[] = {
      {TqvStringValueType::Class(), Variant("abc")},
      {TqvWideStringValueType::Class(), Variant(WideString(u"\u4E2D\U0001F600"))},
      {TqvSmallintValueType::Class(), Variant(static_cast<SmallInt>(-300))},
      {TqvIntegerValueType::Class(), Variant(std::numeric_limits<Integer>::min())},
      {TqvWordValueType::Class(), Variant(static_cast<Word>(65535))},
      {TqvBooleanValueType::Class(), Variant(true)},
      {TqvFloatValueType::Class(), Variant(0.1)},
      {TqvCurrencyValueType::Class(), Variant(Currency::FromRaw(-123456789))},
      {TqvDateTimeValueType::Class(), VarFromDateTime(45000.75)},
      {TqvLargeIntValueType::Class(), Variant(std::numeric_limits<Int64>::max())},
      {TqvFMTBcdValueType::Class(), Decimal("-123456789012345678901234567890.125")},
      {TqvSQLTimeStampValueType::Class(), VarFromDateTime(EncodeDateTime(2024, 2, 29, 13, 45, 30, 250))},
      {TqvVariantValueType::Class(), VarArrayOf({Variant(1), Variant("x")})},
  };
  for (const auto& c : cases) {
    const String name = c.type->GetTypeName();
    TSlot slot(c.type), loaded(c.type);
    c.type->VariantToBuffer(slot.Get(), c.value);
    EXPECT_EQ(VarOrder(c.type->BufferToVariant(slot.Get()), c.value), 0) << name;
    EXPECT_EQ(VarType(c.type->BufferToVariant(slot.Get())), VarType(c.value)) << name;

    TMemoryStream stream;
    c.type->SaveValue(slot.Get(), &stream);
    WriteByteValue(&stream, 0x5A);  // what follows must start right after the value
    stream.Seek(0, soBeginning);
    c.type->LoadValue(loaded.Get(), &stream);
    EXPECT_EQ(ReadByteValue(&stream), 0x5A) << name;
    EXPECT_EQ(c.type->CompareBuffers(slot.Get(), loaded.Get()), 0) << name;
  }
}

TEST(ValueTypes, FloatsComeBackBitForBit) {
  TSlot slot(TqvFloatValueType::Class()), loaded(TqvFloatValueType::Class());
  const double value = 1.0 / 3.0;
  TqvFloatValueType::Class()->VariantToBuffer(slot.Get(), Variant(value));
  TMemoryStream stream;
  TqvFloatValueType::Class()->SaveValue(slot.Get(), &stream);
  EXPECT_EQ(stream.GetSize(), 10);
  stream.Seek(0, soBeginning);
  TqvFloatValueType::Class()->LoadValue(loaded.Get(), &stream);
  EXPECT_EQ(std::memcmp(slot.Get(), loaded.Get(), 8), 0);
}

TEST(ValueTypes, OrderOfSlots) {
  const auto order = [](TqvValueTypeClass type, const Variant& a, const Variant& b) {
    TSlot x(type), y(type);
    type->VariantToBuffer(x.Get(), a);
    type->VariantToBuffer(y.Get(), b);
    const Integer result = type->CompareBuffers(x.Get(), y.Get());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
  };
  const Integer min = std::numeric_limits<Integer>::min(), max = std::numeric_limits<Integer>::max();
  EXPECT_EQ(order(TqvIntegerValueType::Class(), Variant(min), Variant(max)), -1);
  EXPECT_EQ(order(TqvLargeIntValueType::Class(), Variant(Int64{-1}), Variant(Int64{1})), -1);
  EXPECT_EQ(order(TqvStringValueType::Class(), Variant("ab"), Variant("abc")), -1);
  EXPECT_EQ(order(TqvStringValueType::Class(), Variant("b"), Variant("B")), 1);
  EXPECT_EQ(order(TqvWideStringValueType::Class(), Variant(u"b"), Variant(u"a")), 1);
  EXPECT_EQ(order(TqvWordValueType::Class(), Variant(65535), Variant(0)), 1);
  EXPECT_EQ(order(TqvBooleanValueType::Class(), Variant(false), Variant(true)), -1);
  EXPECT_EQ(order(TqvCurrencyValueType::Class(), Variant(1.5), Variant(1.25)), 1);
  EXPECT_EQ(order(TqvVariantValueType::Class(), Null(), Variant(1)), -1);
}

TEST(ValueTypes, EmptyPointerSlots) {
  for (TqvValueTypeClass type :
       {TqvStringValueType::Class(), TqvWideStringValueType::Class(), TqvVariantValueType::Class()}) {
    TSlot empty(type), alsoEmpty(type), stored(type);
    type->VariantToBuffer(stored.Get(), Variant(""));
    EXPECT_TRUE(VarIsNull(type->BufferToVariant(empty.Get()))) << type->GetTypeName();
    EXPECT_EQ(type->CompareBuffers(empty.Get(), alsoEmpty.Get()), 0) << type->GetTypeName();
    EXPECT_LT(type->CompareBuffers(empty.Get(), stored.Get()), 0) << type->GetTypeName();
    EXPECT_TRUE(VarIsNull(type->RefToVariant(type->BufferToRef(empty.Get())))) << type->GetTypeName();
    EXPECT_EQ(VarToStr(type->RefToVariant(type->BufferToRef(stored.Get()))), "") << type->GetTypeName();
  }
}

TEST(ValueTypes, TimeStampsOrderByTheFirstDifferingField) {
  TqvValueTypeClass type = TqvSQLTimeStampValueType::Class();
  const TSQLTimeStamp base{2024, 6, 15, 12, 30, 30, 500};
  const struct {
    TSQLTimeStamp other;
    Integer expected;  // CompareBuffers(base, other)
  } cases[] = {
      {base, 0},
      {{2023, 12, 31, 23, 59, 59, 999}, 1},
      {{2024, 8, 1, 0, 0, 0, 0}, -2},
      {{2024, 6, 15, 12, 30, 31, 0}, -1},
      {{2024, 6, 15, 12, 30, 30, 499}, 1},
  };
  for (const auto& c : cases) {
    TSlot a(type), b(type);
    std::memcpy(a.Get(), &base, sizeof base);
    std::memcpy(b.Get(), &c.other, sizeof c.other);
    EXPECT_EQ(type->CompareBuffers(a.Get(), b.Get()), c.expected) << SQLTimeStampToStr(c.other);
  }
}

TEST(ValueTypes, ATimeStampTravelsAsADate) {
  TqvValueTypeClass type = TqvSQLTimeStampValueType::Class();
  TSlot slot(type), loaded(type);
  const TSQLTimeStamp stamp{1999, 12, 31, 23, 59, 59, 999};
  std::memcpy(slot.Get(), &stamp, sizeof stamp);
  const Variant value = type->BufferToVariant(slot.Get());
  EXPECT_EQ(VarType(value), varDate);
  EXPECT_EQ(type->DefaultText(slot.Get()), VarToStr(value));

  TMemoryStream stream;
  type->SaveValue(slot.Get(), &stream);
  EXPECT_EQ(stream.GetSize(), 9) << "the Date code and its double";
  stream.Seek(0, soBeginning);
  EXPECT_EQ(ReadByteValue(&stream), 17);
  stream.Seek(0, soBeginning);
  type->LoadValue(loaded.Get(), &stream);
  EXPECT_EQ(std::memcmp(slot.Get(), loaded.Get(), 16), 0);
}

// What the type accepts becomes a time-stamp variant of the same moment; what it gives is a Date.
TEST(ValueTypes, ATimeStampAcceptsAsATimeStamp) {
  TqvValueTypeClass type = TqvSQLTimeStampValueType::Class();
  const TDateTime moment = EncodeDateTime(2024, 2, 29, 13, 45, 30, 250);
  Variant value = VarFromDateTime(moment);
  ASSERT_TRUE(type->AcceptVariant(value));
  EXPECT_EQ(VarType(value), varSQLTimeStamp);
  EXPECT_EQ(VarToSQLTimeStamp(value), (TSQLTimeStamp{2024, 2, 29, 13, 45, 30, 250}));
  TSlot slot(type);
  type->VariantToBuffer(slot.Get(), value);
  EXPECT_EQ(VarType(type->BufferToVariant(slot.Get())), varDate);
  EXPECT_EQ(type->BufferToVariant(slot.Get()).AsDateTime(), moment);
  Variant text("no date");
  EXPECT_FALSE(type->AcceptVariant(text));
  EXPECT_EQ(text.AsString(), "no date");
}

TEST(ValueTypes, ABadTimeStampIsRefusedAndKeepsTheSlot) {
  TqvValueTypeClass type = TqvSQLTimeStampValueType::Class();
  TSlot slot(type);
  const TSQLTimeStamp stamp{2001, 2, 3, 4, 5, 6, 7};
  std::memcpy(slot.Get(), &stamp, sizeof stamp);
  const auto loadFrom = [&](const std::vector<Byte>& bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    stream.Seek(0, soBeginning);
    type->LoadValue(slot.Get(), &stream);
  };
  EXPECT_THROW(loadFrom({17, 0, 0}), EReadError) << "a short Date";
  EXPECT_RAISES(loadFrom({7}), EReadError, "Stream read error");
  EXPECT_THROW(type->VariantToBuffer(slot.Get(), VarFromDateTime(MaxDateTime + 1)), EConvertError);
  EXPECT_THROW(type->VariantToBuffer(slot.Get(), Variant("no date")), EVariantError);
  EXPECT_EQ(std::memcmp(slot.Get(), &stamp, sizeof stamp), 0);

  const TSQLTimeStamp invalid{2023, 2, 29, 0, 0, 0, 0};
  std::memcpy(slot.Get(), &invalid, sizeof invalid);
  EXPECT_RAISES(type->BufferToVariant(slot.Get()), EConvertError,
                "'2023-02-29 00:00:00.000' is not a valid time stamp");
}

TEST(ValueTypes, DecimalsOrderNumerically) {
  TqvValueTypeClass type = TqvFMTBcdValueType::Class();
  const struct {
    const char* a;
    const char* b;
    Integer expected;
  } cases[] = {{"1.50", "1.5", 0}, {"2", "10", -1}, {"-2", "-10", 1}, {"0.1", "0.09", 1}};
  for (const auto& c : cases) {
    TSlot x(type), y(type);
    type->VariantToBuffer(x.Get(), Decimal(c.a));
    type->VariantToBuffer(y.Get(), Decimal(c.b));
    EXPECT_EQ(type->CompareBuffers(x.Get(), y.Get()), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(ValueTypes, ADecimalTravelsAsItsText) {
  TqvValueTypeClass type = TqvFMTBcdValueType::Class();
  // The longest text of a record is far below 256 bytes: always the short string code 6.
  for (const String& text : {String("-0.5"), String("7"), "-0." + String(62, '0') + "1", String(60, '7') + ".125"}) {
    TSlot slot(type), loaded(type);
    type->VariantToBuffer(slot.Get(), Decimal(text));
    EXPECT_EQ(type->DefaultText(slot.Get()), VarToStr(Decimal(text)));
    TMemoryStream stream;
    type->SaveValue(slot.Get(), &stream);
    EXPECT_EQ(stream.GetSize(), 2 + static_cast<Integer>(text.size())) << text;
    stream.Seek(0, soBeginning);
    EXPECT_EQ(ReadByteValue(&stream), 6);
    stream.Seek(0, soBeginning);
    type->LoadValue(loaded.Get(), &stream);
    EXPECT_EQ(std::memcmp(slot.Get(), loaded.Get(), 34), 0) << text;
  }
}

TEST(ValueTypes, ABadDecimalIsRefusedAndKeepsTheSlot) {
  TqvValueTypeClass type = TqvFMTBcdValueType::Class();
  TSlot slot(type);
  type->VariantToBuffer(slot.Get(), Decimal("42.5"));
  const auto loadFrom = [&](std::vector<Byte> bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    stream.Seek(0, soBeginning);
    type->LoadValue(slot.Get(), &stream);
  };
  EXPECT_RAISES(loadFrom({6, 3, '1', '2'}), EReadError, "Stream read error");
  EXPECT_RAISES(loadFrom({14}), EReadError, "Stream read error");
  EXPECT_RAISES(loadFrom({6, 3, 'a', 'b', 'c'}), EVariantTypeCastError,
                "Could not convert variant of type (String) into type (FMTBcd)");
  EXPECT_THROW(type->VariantToBuffer(slot.Get(), Variant(1e300)), EVariantOverflowError);
  EXPECT_EQ(BcdToStr(VarToBcd(type->BufferToVariant(slot.Get())), Point()), "42.5");

  Variant number(12.5);
  EXPECT_TRUE(type->AcceptVariant(number));
  EXPECT_EQ(VarType(number), varFMTBcd);
  Variant word("twelve");
  EXPECT_FALSE(type->AcceptVariant(word));
}

TEST(ValueTypes, NarrowSlotsKeepTheirLowBits) {
  TSlot word(TqvWordValueType::Class()), small(TqvSmallintValueType::Class());
  TqvWordValueType::Class()->VariantToBuffer(word.Get(), Variant(70000));
  EXPECT_EQ(TqvWordValueType::Class()->BufferToVariant(word.Get()).AsInteger(), 4464);
  TqvSmallintValueType::Class()->VariantToBuffer(small.Get(), Variant(static_cast<Byte>(200)));
  EXPECT_EQ(TqvSmallintValueType::Class()->BufferToVariant(small.Get()).AsInteger(), 200);
}

TEST(ValueTypes, AFailedConversionKeepsTheSlot) {
  TSlot slot(TqvIntegerValueType::Class());
  TqvIntegerValueType::Class()->VariantToBuffer(slot.Get(), Variant(7));
  EXPECT_THROW(TqvIntegerValueType::Class()->VariantToBuffer(slot.Get(), Variant("seven")), EVariantError);
  EXPECT_EQ(TqvIntegerValueType::Class()->BufferToVariant(slot.Get()).AsInteger(), 7);
}

TEST(ValueTypes, AcceptVariantCastsInPlace) {
  Variant number("12");
  EXPECT_TRUE(TqvIntegerValueType::Class()->AcceptVariant(number));
  EXPECT_EQ(VarType(number), varInteger);
  Variant text("twelve");
  EXPECT_FALSE(TqvIntegerValueType::Class()->AcceptVariant(text));
  EXPECT_EQ(text.AsString(), "twelve");
  Variant null = Null();
  EXPECT_TRUE(TqvIntegerValueType::Class()->AcceptVariant(null));
  EXPECT_TRUE(VarIsNull(null));
  Variant anything("x");
  EXPECT_TRUE(TqvVariantValueType::Class()->AcceptVariant(anything));
  EXPECT_EQ(VarType(anything), varString);
}

TEST(ValueTypes, DefaultTexts) {
  TSlot boolean(TqvBooleanValueType::Class()), date(TqvDateTimeValueType::Class()),
      variant(TqvVariantValueType::Class());
  TqvBooleanValueType::Class()->VariantToBuffer(boolean.Get(), Variant(true));
  EXPECT_EQ(TqvBooleanValueType::Class()->DefaultText(boolean.Get()), VarToStr(Variant(true)));
  TqvDateTimeValueType::Class()->VariantToBuffer(date.Get(), VarFromDateTime(2.0));
  EXPECT_EQ(TqvDateTimeValueType::Class()->DefaultText(date.Get()), VarToStr(VarFromDateTime(2.0)));
  TqvVariantValueType::Class()->VariantToBuffer(variant.Get(), VarArrayOf({Variant(1)}));
  EXPECT_EQ(TqvVariantValueType::Class()->DefaultText(variant.Get()), "") << "an array has no text";
}

TEST(ValueTypes, TextSlots) {
  TqvValueTypeClass type = TqvValueType::Class();
  void* text = nullptr;
  EXPECT_EQ(type->StoredText(&text), "");
  TMemoryStream stream;
  type->SaveText(&text, &stream);
  type->StoreText(&text, "shown");
  type->SaveText(&text, &stream);
  stream.Seek(0, soBeginning);
  void* loaded = nullptr;
  type->LoadText(&loaded, &stream);
  EXPECT_EQ(type->StoredText(&loaded), "");
  type->LoadText(&loaded, &stream);
  EXPECT_EQ(type->StoredText(&loaded), "shown");
  type->ReleaseText(&text);
  type->ReleaseText(&loaded);
}

TEST(ValueTypes, ObjectSlotsOwnTheirObjectAndStreamNothing) {
  TqvValueTypeClass type = TqvObjectValueType::Class();
  std::array<Byte, sizeof(void*)> slot{};
  auto* object = new TObject();
  type->VariantToBuffer(slot.data(), type->BufferToVariant(&object));
  TMemoryStream stream;
  type->SaveValue(slot.data(), &stream);
  EXPECT_EQ(stream.GetSize(), 0);
  type->LoadValue(slot.data(), &stream);
  EXPECT_EQ(type->CompareBuffers(slot.data(), &object), 0) << "the whole pointer is kept";
  type->ReleaseValue(slot.data());  // frees the object; the sanitizer reports a leak otherwise
}

}  // namespace
