// A memory stream's capacity grows through its Realloc (overridable), and the small type names:
// variant type codes without a value of their own, the date and time aliases, 8-bit char sets;
// and the spare blocks threads keep for the objects they make again and again.

#include <gtest/gtest.h>

#include <thread>
#include <type_traits>
#include <vector>

#include "platform/rtl/CharSet.h"
#include "platform/rtl/Memory.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variant.h"

namespace {

TEST(MemoryCapacity, GrowsInSteps) {
  TMemoryStream s;
  EXPECT_EQ(s.GetCapacity(), 0);
  Byte b = 7;
  s.WriteBuffer(&b, 1);
  EXPECT_EQ(s.GetCapacity(), 8192);
  EXPECT_EQ(s.GetSize(), 1);
  std::vector<Byte> more(8192, 1);
  s.WriteBuffer(more.data(), Integer(more.size()));
  EXPECT_EQ(s.GetSize(), 8193);
  EXPECT_EQ(s.GetCapacity(), 16384);
  EXPECT_EQ(static_cast<const Byte*>(s.GetMemory())[0], 7);
  s.SetSize(100);
  EXPECT_EQ(s.GetCapacity(), 8192);
  s.SetSize(100);  // the size itself is taken exactly
  EXPECT_EQ(s.GetCapacity(), 100);
  s.Clear();
  EXPECT_EQ(s.GetCapacity(), 0);
  EXPECT_EQ(s.GetSize(), 0);
}

// A stream growing in steps of its own, as a component family makes one.
class TBigStepStream : public TMemoryStream {
public:
  Int64 HalfDelta = 65536;
  std::vector<Int64> Requests;

protected:
  void* Realloc(Int64& NewCapacity) override {
    Requests.push_back(NewCapacity);
    if (NewCapacity > 0 && NewCapacity != GetSize())
      NewCapacity = (NewCapacity + 2 * HalfDelta - 1) / (2 * HalfDelta) * (2 * HalfDelta);
    return TMemoryStream::Realloc(NewCapacity);
  }
};

TEST(MemoryCapacity, AnOverrideChoosesTheSteps) {
  TBigStepStream s;
  Byte b[3] = {1, 2, 3};
  s.WriteBuffer(b, 3);
  EXPECT_EQ(s.GetCapacity(), 131072);
  s.WriteBuffer(b, 3);  // fits: no new request
  EXPECT_EQ(s.Requests, (std::vector<Int64>{3}));
  std::vector<Byte> big(131072);
  s.WriteBuffer(big.data(), Integer(big.size()));
  EXPECT_EQ(s.GetCapacity(), 262144);
  EXPECT_EQ(s.GetSize(), 131078);
  s.SetPosition(0);
  Byte back[3];
  s.ReadBuffer(back, 3);
  EXPECT_EQ(back[2], 3);
}

TEST(MemoryCapacity, TooMuchIsAStreamErrorKeepingTheContents) {
  TMemoryStream s;
  Byte b[2] = {4, 5};
  s.WriteBuffer(b, 2);
  EXPECT_THROW(s.SetSize(Int64(1) << 40), EStreamError);
  EXPECT_THROW(s.SetCapacity(-1), EStreamError);
  EXPECT_EQ(s.GetSize(), 2);
  EXPECT_EQ(s.GetCapacity(), 8192);
  EXPECT_EQ(static_cast<const Byte*>(s.GetMemory())[1], 5);
  try {
    s.SetSize(Int64(1) << 40);
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "Out of memory while expanding memory stream");
  }
}

TEST(SmallNames, VariantTypeCodesWithoutValues) {
  EXPECT_EQ(varStrArg, 0x48);
  EXPECT_EQ(varAny, 0x101);
  EXPECT_EQ(VarTypeAsText(varStrArg), "StrArg");
  EXPECT_EQ(VarTypeAsText(varAny), "Any");
  EXPECT_EQ(VarTypeAsText(varString), "String");
  EXPECT_EQ(VarTypeAsText(varArray | varAny), "Array Any");
}

TEST(SmallNames, DatesAndTimesAreDateTimes) {
  static_assert(std::is_same_v<TDate, TDateTime> && std::is_same_v<TTime, TDateTime>);
  TDate d = 45000;
  TTime t = 0.5;
  TDateTime both = d + t;
  EXPECT_DOUBLE_EQ(both, 45000.5);
}

TEST(SmallNames, CharSetsHoldSingleBytesOnly) {
  TSysCharSet digits("0123456789");
  EXPECT_TRUE(digits.Contains(U'5'));
  EXPECT_FALSE(digits.Contains(U'a'));
  EXPECT_FALSE(digits.Contains(U'\x0135'));  // 0x35 + 0x100 is not '5'
  TSysCharSet all = TSysCharSet::All();
  EXPECT_TRUE(all.Contains(0) && all.Contains(255));
  EXPECT_FALSE(all.Contains(256));
  EXPECT_EQ(digits + TSysCharSet("ab"), TSysCharSet("ab0123456789"));
  EXPECT_EQ(TSysCharSet::Range('0', '9'), digits);
  EXPECT_EQ(all - TSysCharSet::Range(1, 255), TSysCharSet(std::string_view("\0", 1)));
}

TEST(SpareBlocks, AFreedBlockIsTheNextOfItsSizeClass) {
  const struct {
    size_t Freed, Asked;
    bool Same;
  } cases[] = {{24, 24, true},  {17, 32, true}, {1, 16, true}, {kLargestSpareBlock, kLargestSpareBlock - 1, true},
               {32, 33, false}, {64, 48, false}};
  for (const auto& c : cases) {
    void* freed = NewSpareBlock(c.Freed);
    DeleteSpareBlock(freed, c.Freed);
    void* asked = NewSpareBlock(c.Asked);
    EXPECT_EQ(asked == freed, c.Same) << c.Freed << " then " << c.Asked;
    DeleteSpareBlock(asked, c.Asked);
  }
}

TEST(SpareBlocks, AreKeptByTheThreadThatFreesThem) {
  void* mine = NewSpareBlock(80);
  DeleteSpareBlock(mine, 80);
  void* given = NewSpareBlock(80);
  ASSERT_EQ(given, mine);
  void* kept = NewSpareBlock(80);
  DeleteSpareBlock(kept, 80);
  std::thread([given] {
    DeleteSpareBlock(given, 80);
    void* again = NewSpareBlock(80);
    EXPECT_EQ(again, given);
    DeleteSpareBlock(again, 80);
  }).join();
  // The other thread gave its kept block back when it ended; this one still has its own.
  void* next = NewSpareBlock(80);
  EXPECT_EQ(next, kept);
  DeleteSpareBlock(next, 80);
}

TEST(SpareBlocks, KeepTheStorageOfContainers) {
  using TList = std::vector<int, TSpareAllocator<int>>;
  const int* first;
  {
    TList list(10, 7);
    first = list.data();
  }
  TList next(12);
  EXPECT_EQ(next.data(), first);  // 40 and 48 bytes are of one class
  EXPECT_EQ(next.size(), 12u);
}

}  // namespace
