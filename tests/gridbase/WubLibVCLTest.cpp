#include <gtest/gtest.h>

#include <limits>

#include "grid/base/WubLibVCL.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Menus.h"
#include "tests/data/DataFixture.h"

namespace {

TEST(WubMemoryStream, GrowsInStepsOfEightKilobytes) {
  struct Case {
    int written;
    Int64 capacity;
  } cases[] = {{1, 8192}, {8192, 8192}, {8193, 16384}, {20000, 24576}};
  for (const Case& c : cases) {
    TMemoryStreamWub stream;
    std::vector<Byte> bytes(c.written, 7);
    stream.Write(bytes.data(), c.written);
    EXPECT_EQ(stream.GetCapacity(), c.capacity) << c.written;
    EXPECT_EQ(stream.GetSize(), c.written);
  }
}

// The grid's clipboard and rich-text caches grow in 128 KB steps.
TEST(WubMemoryStream, AStreamGivenItsOwnStepGrowsByIt) {
  TMemoryStreamWub stream(65536);
  stream.Write("a", 1);
  EXPECT_EQ(stream.GetCapacity(), 131072);
  std::vector<Byte> bytes(131072, 7);
  stream.Write(bytes.data(), Integer(bytes.size()));
  EXPECT_EQ(stream.GetCapacity(), 262144);
}

TEST(WubMemoryStream, ShrinkToFitTakesTheSizeExactlyAndKeepsTheBytes) {
  TMemoryStreamWub stream;
  const char text[] = "order 20240301";
  stream.Write(text, sizeof text);
  stream.SetCapacity(stream.GetSize());
  EXPECT_EQ(stream.GetCapacity(), Int64(sizeof text));
  EXPECT_EQ(std::memcmp(stream.GetMemory(), text, sizeof text), 0);
  stream.SetCapacity(0);
  EXPECT_EQ(stream.GetCapacity(), 0);
}

// Up to the largest request, which no rounding may carry past the range of the capacity.
TEST(WubMemoryStream, ImpossibleCapacityRaisesAndKeepsTheBlock) {
  for (const Int64 capacity : {Int64(1) << 40, std::numeric_limits<Int64>::max()}) {
    SCOPED_TRACE(capacity);
    TMemoryStreamWub stream;
    stream.Write("abc", 3);
    try {
      stream.SetCapacity(capacity);
      ADD_FAILURE() << "no error";
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.GetMessage(), "Out of memory while expanding memory stream");
    }
    EXPECT_EQ(stream.GetCapacity(), 8192);
    EXPECT_EQ(stream.GetSize(), 3);
    EXPECT_EQ(std::memcmp(stream.GetMemory(), "abc", 3), 0);
  }
}

TEST(WubLocaleText, CaseMappingAndComparison) {
  struct Case {
    String a, b;
    int compareStr, compareText;  // signs
  } cases[] = {
      {"abc", "abc", 0, 0},     {"abc", "ABC", -1, 0},  // lower case first on a tie
      {"a", "B", -1, -1},                               // letters by their lower-case order, not by byte
      {"Zeta", "alpha", 1, 1},  {"订单", "订单", 0, 0}, {"订单A", "订单a", 1, 0},
      {"Ärger", "ärger", 1, 0}, {"", "x", -1, -1},
  };
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(LocaleCompareStr(c.a, c.b)), c.compareStr) << c.a << " / " << c.b;
    EXPECT_EQ(sign(LocaleCompareText(c.a, c.b)), c.compareText) << c.a << " / " << c.b;
    EXPECT_EQ(sign(LocaleCompareStr(c.b, c.a)), -c.compareStr) << c.b << " / " << c.a;
  }
  EXPECT_EQ(LocaleUpperCase("订单no.7 ärger"), "订单NO.7 ÄRGER");
  EXPECT_EQ(LocaleLowerCase("订单NO.7 ÄRGER"), "订单no.7 ärger");
}

TEST(WubValues, CharSetRectsAndArrays) {
  TSysCharSet digits = TSysCharSet::Range('0', '9');
  EXPECT_TRUE(IsCharInSet('5', digits));
  EXPECT_FALSE(IsCharInSet('a', digits));
  EXPECT_FALSE(IsCharInSet(0xFF, digits));
  EXPECT_TRUE(IsCharInSet(0xFF, TSysCharSet::All()));
  EXPECT_EQ(EmptyRect(), TRect(0, 0, 0, 0));
  TRect target;
  CopyRectTo(TRect(1, 2, 3, 4), target);
  EXPECT_EQ(target, TRect(1, 2, 3, 4));
  Variant a = VarArrayOf({1, 2, 3});
  VariantArrayRedim(a, 4);
  EXPECT_EQ(VarArrayHighBound(a, 1), 4);
}

TEST(WubRegions, PolygonRegionFromACopyOfThePoints) {
  std::vector<TPoint> points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  HRGN rgn = ApiCreatePolygonRgn(points, WINDING);
  ASSERT_NE(rgn, nullptr);
  EXPECT_TRUE(PtInRegion(rgn, 5, 5));
  EXPECT_FALSE(PtInRegion(rgn, 15, 5));
  DeleteObject(rgn);
  EXPECT_EQ(points.size(), 4u);
}

class WubDataSetTest : public DataFixture {};

TEST_F(WubDataSetTest, BookmarksCompareInTheDataSetsOrder) {
  AddLines(3);
  TADOQuery* q = Query("SELECT * FROM lines ORDER BY id");
  q->Open();
  TBookmark first = q->GetBookmark();
  q->Last();
  TBookmark last = q->GetBookmark();
  EXPECT_LT(DataSetCompareBookmarks(q, first, last), 0);
  EXPECT_GT(DataSetCompareBookmarks(q, last, first), 0);
  EXPECT_EQ(DataSetCompareBookmarks(q, last, last), 0);
}

TEST_F(WubDataSetTest, DataSetBehindADataSourceProperty) {
  TADOQuery* q = Query("SELECT * FROM lines");
  auto* source = Own(new TDataSource(nullptr));
  source->SetDataSet(q);
  auto* edit = Own(new TDBEdit(nullptr));
  EXPECT_EQ(DataSetOfObjectProperty(edit, GetPropInfo(edit, "DataSource")), nullptr);
  edit->SetDataSource(source);
  EXPECT_EQ(DataSetOfObjectProperty(edit, GetPropInfo(edit, "DataSource")), q);
  // A class property holding something else, a property of another kind, or none at all.
  auto* menu = Own(new TPopupMenu(nullptr));
  edit->SetPopupMenu(menu);
  EXPECT_EQ(DataSetOfObjectProperty(edit, GetPropInfo(edit, "PopupMenu")), nullptr);
  EXPECT_EQ(DataSetOfObjectProperty(edit, GetPropInfo(edit, "Name")), nullptr);
  EXPECT_EQ(DataSetOfObjectProperty(edit, nullptr), nullptr);
  edit->SetDataSource(nullptr);
}

}  // namespace
