// The clipboard and movable memory.

#include <cstring>

#include "tests/windows/WinFixture.h"

namespace {

class ClipboardTest : public WinTest {
protected:
  static HGLOBAL Block(const void* data, size_t n) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), data, n);
    GlobalUnlock(h);
    return h;
  }
  static std::vector<BYTE> Read(UINT format) {
    HGLOBAL h = GetClipboardData(format);
    if (!h) return {};
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    std::vector<BYTE> v(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return v;
  }
  static std::u16string Wide(const std::vector<BYTE>& b) {
    std::u16string s;
    for (size_t i = 0; i + 1 < b.size() && (b[i] || b[i + 1]); i += 2) s.push_back(char16_t(b[i] | (b[i + 1] << 8)));
    return s;
  }
  void TearDown() override {
    CloseClipboard();
    WinTest::TearDown();
  }
};

TEST_F(ClipboardTest, Cp936TextComesBackAsUnicodeToo) {
  HWND w = Top();
  ASSERT_TRUE(OpenClipboard(w));
  EXPECT_TRUE(EmptyClipboard());
  const char gbk[] = "\xD6\xD0\xCE\xC4 ok";  // "中文 ok" in code page 936
  ASSERT_TRUE(SetClipboardData(CF_TEXT, Block(gbk, sizeof gbk)));
  EXPECT_TRUE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  auto text = Read(CF_TEXT);
  EXPECT_STREQ(reinterpret_cast<const char*>(text.data()), gbk);
  EXPECT_EQ(Wide(Read(CF_UNICODETEXT)), u"中文 ok");
  EXPECT_STREQ(reinterpret_cast<const char*>(Read(CF_OEMTEXT).data()), gbk);
  EXPECT_EQ(GetClipboardOwner(), w);
}

TEST_F(ClipboardTest, UnicodeTextBecomesCp936WithQuestionMarksForTheRest) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  std::u16string s = u"价格€😀";
  std::vector<BYTE> bytes;
  for (char16_t c : s) {
    bytes.push_back(BYTE(c));
    bytes.push_back(BYTE(c >> 8));
  }
  bytes.insert(bytes.end(), {0, 0});
  SetClipboardData(CF_UNICODETEXT, Block(bytes.data(), bytes.size()));
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Wide(Read(CF_UNICODETEXT)), s);
  auto narrow = Read(CF_TEXT);
  EXPECT_STREQ(reinterpret_cast<const char*>(narrow.data()), "\xBC\xDB\xB8\xF1\x80?");
  std::vector<UINT> formats;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
  EXPECT_EQ(formats, (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}));
  EXPECT_EQ(CountClipboardFormats(), 3);
}

TEST_F(ClipboardTest, RegisteredFormatsRoundTripByName) {
  UINT f = RegisterClipboardFormat("Velmora Grid Rows");
  EXPECT_GE(f, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("velmora grid rows"), f);
  String name;
  ASSERT_EQ(GetClipboardFormatName(f, &name), 17) << "the length of the name";
  EXPECT_EQ(name, "Velmora Grid Rows");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const BYTE data[] = {1, 0, 2, 0, 255};
  SetClipboardData(f, Block(data, sizeof data));
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(f));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Read(f), (std::vector<BYTE>{1, 0, 2, 0, 255}));
  EXPECT_EQ(Read(CF_TEXT), std::vector<BYTE>{});
}

TEST_F(ClipboardTest, TheClipboardIsOpenedByOneWindowAtATime) {
  HWND a = Top(), b = Top();
  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_FALSE(OpenClipboard(b));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_FALSE(EmptyClipboard());  // not open
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
}

TEST_F(ClipboardTest, MovableMemoryLocksResizesAndFrees) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
  ASSERT_TRUE(h);
  EXPECT_EQ(GlobalSize(h), 4u);
  auto* p = static_cast<BYTE*>(GlobalLock(h));
  EXPECT_EQ(p[3], 0);
  p[0] = 7;
  EXPECT_EQ(GlobalReAlloc(h, 16, GMEM_MOVEABLE), nullptr);  // refused while locked
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GlobalReAlloc(h, 16, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalSize(h), 16u);
  p = static_cast<BYTE*>(GlobalLock(h));
  EXPECT_EQ(p[0], 7);
  EXPECT_EQ(p[15], 0);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalFree(h), h);
}

}  // namespace
