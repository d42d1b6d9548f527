#include "lookandfeel/qvVariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/SQLTimeStamp.h"
#include "platform/rtl/Streams.h"

namespace {

using Bytes = std::vector<Byte>;

Bytes Written(const Variant& V) {
  TMemoryStream stream;
  WriteStreamedVariant(&stream, V);
  const auto* data = static_cast<const Byte*>(stream.GetMemory());
  return Bytes(data, data + stream.GetSize());
}

Variant ReadBack(const Bytes& data) {
  TMemoryStream stream;
  if (!data.empty()) stream.WriteBuffer(data.data(), static_cast<Integer>(data.size()));
  stream.Seek(0, soBeginning);
  Variant result;
  ReadStreamedVariant(&stream, result);
  EXPECT_EQ(stream.Seek(0, soCurrent), stream.GetSize()) << "the reader left bytes behind";
  return result;
}

Variant ArrayWithBounds(Integer low, std::vector<Variant> values) {
  Variant result = VarArrayCreate({low, low + static_cast<Integer>(values.size()) - 1}, varVariant);
  for (size_t i = 0; i < values.size(); ++i) result.PutElement({low + static_cast<Integer>(i)}, values[i]);
  return result;
}

struct OrderCase {
  const char* name;
  Variant left, right;
  int sign;  // -1, 0, +1
};

int Sign(Integer value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

TEST(VarOrder, TableOfCases) {
  const OrderCase cases[] = {
      {"equal integers", Variant(5), Variant(5), 0},
      {"smaller integer", Variant(4), Variant(5), -1},
      {"integer and double", Variant(5), Variant(5.5), -1},
      {"Null before a number", Null(), Variant(5), -1},
      {"a number after Null", Variant(5), Null(), 1},
      {"Null equals Null", Null(), Null(), 0},
      {"strings ordinal", Variant("abc"), Variant("abd"), -1},
      {"prefix first", Variant("ab"), Variant("abc"), -1},
      {"False before True", Variant(false), Variant(true), -1},
      {"no comparison possible is -1 either way", Variant("x"), Variant(5), -1},
      {"and the other way round", Variant(5), Variant("x"), -1},
      {"scalar before array", Variant(100), VarArrayOf({Variant(1)}), -1},
      {"array after scalar", VarArrayOf({Variant(1)}), Variant(100), 1},
      {"two empty arrays", VarArrayOf({}), VarArrayOf({}), 0},
      {"longer array greater", VarArrayOf({Variant(9)}), VarArrayOf({Variant(1), Variant(1)}), -1},
      {"element by element", VarArrayOf({Variant(1), Variant(2)}), VarArrayOf({Variant(1), Variant(3)}), -1},
      {"equal arrays", VarArrayOf({Variant(1), Variant("a")}), VarArrayOf({Variant(1), Variant("a")}), 0},
      {"nested arrays", VarArrayOf({VarArrayOf({Variant(2)})}), VarArrayOf({VarArrayOf({Variant(1)})}), 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(VarOrder(c.left, c.right)), c.sign) << c.name;
    EXPECT_EQ(VarSameByOrder(c.left, c.right), c.sign == 0) << c.name;
  }
}

TEST(VarOrder, ArraysOfDifferentLengthsOrderByTheDifference) {
  const Variant one = VarArrayOf({Variant(9)});
  const Variant three = VarArrayOf({Variant(1), Variant(1), Variant(1)});
  EXPECT_EQ(VarOrder(one, three), -2);
  EXPECT_EQ(VarOrder(three, one), 2);
  EXPECT_EQ(VarOrder(VarArrayOf({}), three), -3);
}

// Arrays starting above 0 (a caller's own VarArrayCreate) are compared over the indexes both
// hold, so an edit value of such an array is still told equal or changed instead of raising.
TEST(VarOrder, ArraysStartingAboveZeroCompareOverTheirCommonIndexes) {
  const Variant fiveToSeven = ArrayWithBounds(5, {Variant(1), Variant(2), Variant(3)});
  EXPECT_EQ(VarOrder(fiveToSeven, ArrayWithBounds(5, {Variant(1), Variant(2), Variant(3)})), 0);
  EXPECT_EQ(Sign(VarOrder(fiveToSeven, ArrayWithBounds(5, {Variant(1), Variant(2), Variant(4)}))), -1);
  EXPECT_TRUE(VariantsEqual(fiveToSeven, ArrayWithBounds(5, {Variant(1), Variant(2), Variant(3)})));
  EXPECT_FALSE(VariantsEqual(fiveToSeven, ArrayWithBounds(5, {Variant(1), Variant(5), Variant(3)})));
  EXPECT_EQ(VarOrder(ArrayWithBounds(1, {Variant(7)}), VarArrayOf({Variant(0), Variant(7)})), 0)
      << "only index 1 is held by both";
}

TEST(VariantsEqual, BooleansCompareByTheirText) {
  const String trueText = VarToStr(Variant(true));
  const struct {
    const char* name;
    Variant left, right;
    bool equal;
  } cases[] = {
      {"True and its text", Variant(true), Variant(trueText), true},
      {"text and True", Variant(trueText), Variant(true), true},
      {"True and another text", Variant(true), Variant("yes"), false},
      {"True and -1 have different texts", Variant(true), Variant(-1), false},
      {"Null and False take the plain order", Null(), Variant(false), false},
      {"numbers without Booleans", Variant(3), Variant(3.0), true},
      {"Null and Null", Null(), Null(), true},
      {"a Boolean and an array cannot convert", Variant(true), VarArrayOf({Variant(1)}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(VariantsEqual(c.left, c.right), c.equal) << c.name;
}

TEST(VariantPredicates, TableOfCases) {
  EXPECT_FALSE(VarIsNullOrEmptyString(Unassigned()));
  EXPECT_TRUE(VarIsNullOrEmptyString(Null()));
  EXPECT_TRUE(VarIsNullOrEmptyString(Variant("")));
  EXPECT_TRUE(VarIsNullOrEmptyString(Variant(WideString())));
  EXPECT_FALSE(VarIsNullOrEmptyString(Variant(" ")));
  EXPECT_FALSE(VarIsNullOrEmptyString(Variant(0)));
  EXPECT_TRUE(VarIsDateOrTimeStamp(VarFromDateTime(45000.5)));
  EXPECT_FALSE(VarIsDateOrTimeStamp(Variant(45000.5)));
  EXPECT_TRUE(VarIsDateOrTimeStamp(VarSQLTimeStampCreate(TSQLTimeStamp{2026, 3, 14, 9, 30, 0, 0})));
  EXPECT_FALSE(VarIsDateOrTimeStamp(Variant("2026-03-14")));
  EXPECT_TRUE(VarIsNumericOrBcd(Variant(1.5)));
  EXPECT_TRUE(VarIsNumericOrBcd(Variant(Currency::FromInt(3))));
  EXPECT_FALSE(VarIsNumericOrBcd(Variant("1")));
  EXPECT_TRUE(VarIsNumericOrBcd(VarFMTBcdCreate(CurrToBcd(Currency::FromInt(3)))));
}

struct StreamCase {
  const char* name;
  Variant value;
  Bytes bytes;        // the exact encoding
  TVarType readType;  // what it reads back as
};

TEST(StreamedVariant, EncodingsAndReadBackTypes) {
  const StreamCase cases[] = {
      {"Null", Null(), {0}, varNull},
      {"Empty", Unassigned(), {13}, varEmpty},
      {"small integer", Variant(-5), {2, 0xFB}, varShortInt},
      {"byte 200 needs two bytes", Variant(static_cast<Byte>(200)), {3, 200, 0}, varSmallint},
      {"integer", Variant(70000), {4, 0x70, 0x11, 0x01, 0x00}, varInteger},
      {"long word beyond Integer",
       Variant(static_cast<LongWord>(3000000000u)),
       {19, 0x00, 0x5E, 0xD0, 0xB2, 0, 0, 0, 0},
       varInt64},
      {"False", Variant(false), {8}, varBoolean},
      {"True", Variant(true), {9}, varBoolean},
      {"empty string", Variant(""), {6, 0}, varString},
      {"short string", Variant("ab"), {6, 2, 'a', 'b'}, varString},
      {"wide string kept whole", Variant(WideString(u"\u4E2Dx")), {18, 2, 0, 0, 0, 0x2D, 0x4E, 'x', 0}, varOleStr},
      {"double as extended", Variant(1.0), {5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, varDouble},
      {"single", Variant(1.0f), {15, 0, 0, 0x80, 0x3F}, varSingle},
      {"currency", Variant(Currency::FromRaw(12345)), {16, 0x39, 0x30, 0, 0, 0, 0, 0, 0}, varCurrency},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written(c.value), c.bytes) << c.name;
    const Variant back = ReadBack(c.bytes);
    EXPECT_EQ(VarType(back), c.readType) << c.name;
    EXPECT_TRUE(VarSameValue(back, c.value) || (VarIsNull(back) && VarIsNull(c.value))) << c.name;
  }
}

TEST(StreamedVariant, StringLengthsChooseTheShortOrLongCode) {
  const String s255(255, 'x'), s256(256, 'y');
  const Bytes short255 = Written(Variant(s255));
  EXPECT_EQ(short255.size(), 2u + 255);
  EXPECT_EQ(short255[0], 6);
  const Bytes long256 = Written(Variant(s256));
  EXPECT_EQ(long256.size(), 5u + 256);
  EXPECT_EQ(long256[0], 12);
  EXPECT_EQ(ReadBack(long256).AsString(), s256);
  EXPECT_EQ(ReadBack(short255).AsString(), s255);
}

TEST(StreamedVariant, DoublesAndDatesSurviveBitForBit) {
  for (double value : {0.1, -123456.789, 1e308, 5e-324, -0.0, std::numeric_limits<double>::infinity()}) {
    const Variant back = ReadBack(Written(Variant(value)));
    EXPECT_EQ(std::signbit(back.AsDouble()), std::signbit(value));
    EXPECT_EQ(back.AsDouble(), value);
  }
  EXPECT_TRUE(std::isnan(ReadBack(Written(Variant(std::nan("")))).AsDouble()));
  const Variant date = ReadBack(Written(VarFromDateTime(45123.25)));
  EXPECT_EQ(VarType(date), varDate);
  EXPECT_EQ(date.AsDateTime(), 45123.25);
}

TEST(StreamedVariant, ATimeStampIsWrittenAsTheDateItStandsFor) {
  const TSQLTimeStamp stamp{2026, 3, 14, 9, 30, 0, 0};
  const TDateTime moment = SQLTimeStampToDateTime(stamp);
  const Bytes bytes = Written(VarSQLTimeStampCreate(stamp));
  EXPECT_EQ(bytes, Written(VarFromDateTime(moment)));
  const Variant back = ReadBack(bytes);
  EXPECT_EQ(VarType(back), varDate);
  EXPECT_EQ(back.AsDateTime(), moment);

  TMemoryStream stream;
  EXPECT_THROW(WriteStreamedVariant(&stream, VarSQLTimeStampCreate(TSQLTimeStamp{2026, 13, 40, 0, 0, 0, 0})),
               EWriteError);
  EXPECT_EQ(stream.GetSize(), 0) << "nothing half-written for a stamp that is no moment";
}

TEST(StreamedVariant, ArraysReadBackZeroBasedAsVariants) {
  const Variant written = ArrayWithBounds(5, {Variant("a"), Variant(2), VarArrayOf({Null()})});
  const Variant back = ReadBack(Written(written));
  ASSERT_TRUE(VarIsArray(back));
  EXPECT_EQ(VarArrayLowBound(back, 1), 0);
  EXPECT_EQ(VarArrayHighBound(back, 1), 2);
  EXPECT_EQ(back[0].AsString(), "a");
  EXPECT_EQ(back[1].AsInteger(), 2);
  EXPECT_TRUE(VarIsNull(back[2][0]));

  const Variant strings = VarArrayCreate({0, 1}, varString);
  const Variant stringsBack = ReadBack(Written(strings));
  EXPECT_EQ(VarType(stringsBack), varArray | varVariant);
  EXPECT_EQ(VarType(stringsBack[0]), varString);
}

TEST(StreamedVariant, WritingRefusesWhatHasNoForm) {
  TMemoryStream stream;
  EXPECT_THROW(WriteStreamedVariant(&stream, VarArrayCreate({0, 1, 0, 1}, varVariant)), EWriteError);
  EXPECT_EQ(stream.GetSize(), 0) << "nothing half-written for a refused array";
}

TEST(StreamedVariant, MalformedStreamsRaiseTheReadError) {
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty stream", {}},
      {"unknown code 7", {7}},
      {"unknown code 10", {10}},
      {"unknown code 11", {11}},
      {"unknown code 14", {14}},
      {"unknown code 20", {20}},
      {"integer cut short", {4, 1, 2}},
      {"short string longer than the data", {6, 5, 'a'}},
      {"long string with a negative length", {12, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"long string claiming 2 GiB", {12, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
      {"wide string count beyond the data", {18, 3, 0, 0, 0, 'a', 0}},
      {"array count negative", {1, 2, 0xFF}},
      {"array count of a code that holds no integer", {1, 5, 1, 0, 0, 0, 0, 0, 0, 0, 13}},
      {"array count beyond the data", {1, 4, 0xFF, 0xFF, 0xFF, 0x7F, 0}},
      {"array element missing", {1, 2, 2, 0}},
      {"array element unknown", {1, 2, 1, 7}},
  };
  for (const auto& c : cases) EXPECT_THROW(ReadBack(c.bytes), EReadError) << c.name;

  Bytes deep;
  for (int i = 0; i < 100000; ++i) deep.insert(deep.end(), {1, 2, 1});
  deep.push_back(0);
  EXPECT_THROW(ReadBack(deep), EReadError) << "nesting deeper than any written value";
}

TEST(StreamedVariant, ReadingLeavesTheTargetAloneOnError) {
  TMemoryStream stream;
  const Bytes bytes = {1, 2, 2, 4, 1};
  stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  stream.Seek(0, soBeginning);
  Variant target("kept");
  EXPECT_THROW(ReadStreamedVariant(&stream, target), EReadError);
  EXPECT_EQ(target.AsString(), "kept");
}

TEST(CountedValues, RoundTripAndExactBytes) {
  TMemoryStream stream;
  WriteCountedString(&stream, "abc");
  WriteCountedWideString(&stream, u"\u00E9z");
  WriteByteValue(&stream, 0xFE);
  WriteSmallIntValue(&stream, -2);
  WriteWordValue(&stream, 0xFFFE);
  WriteIntegerValue(&stream, std::numeric_limits<Integer>::min());
  WriteLargeIntValue(&stream, std::numeric_limits<Int64>::max());
  WriteCurrencyValue(&stream, Currency::FromRaw(-1));
  WriteDateTimeValue(&stream, 2.5);
  WriteExtendedValue(&stream, -3.75);
  EXPECT_EQ(stream.GetSize(), 4 + 3 + 4 + 4 + 1 + 2 + 2 + 4 + 8 + 8 + 8 + 10);
  const auto* data = static_cast<const Byte*>(stream.GetMemory());
  EXPECT_EQ(Bytes(data + 16, data + 18), (Bytes{0xFE, 0xFF})) << "the small integer -2";
  EXPECT_EQ(Bytes(data + 18, data + 20), (Bytes{0xFE, 0xFF})) << "the word: the same two bytes";

  stream.Seek(0, soBeginning);
  EXPECT_EQ(ReadCountedString(&stream), "abc");
  EXPECT_EQ(ReadCountedWideString(&stream), u"\u00E9z");
  EXPECT_EQ(ReadByteValue(&stream), 0xFE);
  EXPECT_EQ(ReadSmallIntValue(&stream), -2);
  EXPECT_EQ(ReadWordValue(&stream), 0xFFFE);
  EXPECT_EQ(ReadIntegerValue(&stream), std::numeric_limits<Integer>::min());
  EXPECT_EQ(ReadLargeIntValue(&stream), std::numeric_limits<Int64>::max());
  EXPECT_EQ(ReadCurrencyValue(&stream).GetRaw(), -1);
  EXPECT_EQ(ReadDateTimeValue(&stream), 2.5);
  EXPECT_EQ(ReadExtendedValue(&stream), -3.75);
  EXPECT_THROW(ReadByteValue(&stream), EReadError);
}

TEST(CountedValues, ACountedStringLongerThanTheStreamIsRefused) {
  TMemoryStream stream;
  WriteIntegerValue(&stream, 1000);
  WriteByteValue(&stream, 'a');
  stream.Seek(0, soBeginning);
  EXPECT_THROW(ReadCountedString(&stream), EReadError);
}

}  // namespace
