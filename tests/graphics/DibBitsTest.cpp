// Reading and writing a bitmap's pixels as 32-bit DIB rows, both row orders, and the older name of
// the text extent.

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/Gdi.h"

namespace {

BITMAPINFO Header(int width, int height) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  return info;
}

class DibBits : public ::testing::Test {
protected:
  HBITMAP bmp_ = CreateBitmap(3, 2, 1, 32, nullptr);
  HDC dc_ = CreateCompatibleDC(nullptr);
  HGDIOBJ old_ = SelectObject(dc_, bmp_);
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bmp_);
  }
};

TEST_F(DibBits, RowsComeInTheHeadersOrder) {
  SetPixel(dc_, 0, 0, RGB(255, 0, 0));  // top row
  SetPixel(dc_, 2, 1, RGB(0, 0, 255));  // bottom row
  std::vector<uint32_t> bits(6, 0xDEADBEEF);
  BITMAPINFO topDown = Header(3, -2);
  ASSERT_EQ(GetDIBits(dc_, bmp_, 0, 2, bits.data(), &topDown, DIB_RGB_COLORS), 2);
  EXPECT_EQ(bits[0] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(bits[5] & 0xFFFFFF, 0x0000FFu);
  BITMAPINFO bottomUp = Header(3, 2);
  ASSERT_EQ(GetDIBits(dc_, bmp_, 0, 2, bits.data(), &bottomUp, DIB_RGB_COLORS), 2);
  EXPECT_EQ(bits[2] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(bits[3] & 0xFFFFFF, 0xFF0000u);
  // One scan line from the second.
  std::vector<uint32_t> one(3);
  ASSERT_EQ(GetDIBits(dc_, bmp_, 1, 5, one.data(), &bottomUp, DIB_RGB_COLORS), 1);
  EXPECT_EQ(one[0] & 0xFFFFFF, 0xFF0000u);
}

TEST_F(DibBits, WrittenRowsReadBackThroughTheDC) {
  std::vector<uint32_t> bits{0x00112233, 0x00445566, 0x00778899, 0x00AABBCC, 0x00DDEEFF, 0x00010203};
  BITMAPINFO bottomUp = Header(3, 2);
  ASSERT_EQ(SetDIBits(dc_, bmp_, 0, 2, bits.data(), &bottomUp, DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(dc_, 0, 1), RGB(0x11, 0x22, 0x33));  // the first line is the bottom row
  EXPECT_EQ(GetPixel(dc_, 2, 0), RGB(0x01, 0x02, 0x03));
  std::vector<uint32_t> back(6);
  ASSERT_EQ(GetDIBits(dc_, bmp_, 0, 2, back.data(), &bottomUp, DIB_RGB_COLORS), 2);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(back[i] & 0xFFFFFF, bits[i]) << i;
}

TEST_F(DibBits, HeadersThatDoNotFitCopyNothing) {
  std::vector<uint32_t> bits(16, 0);
  BITMAPINFO wrongWidth = Header(4, 2);
  EXPECT_EQ(GetDIBits(dc_, bmp_, 0, 2, bits.data(), &wrongWidth, DIB_RGB_COLORS), 0);
  BITMAPINFO wrongDepth = Header(3, 2);
  wrongDepth.bmiHeader.biBitCount = 24;
  EXPECT_EQ(SetDIBits(dc_, bmp_, 0, 2, bits.data(), &wrongDepth, DIB_RGB_COLORS), 0);
  BITMAPINFO ok = Header(3, 2);
  EXPECT_EQ(GetDIBits(dc_, bmp_, 2, 1, bits.data(), &ok, DIB_RGB_COLORS), 0);  // past the last line
  EXPECT_EQ(GetDIBits(dc_, nullptr, 0, 2, bits.data(), &ok, DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBits(dc_, bmp_, 0, 2, nullptr, &ok, DIB_RGB_COLORS), 0);

  BITMAPINFO asked;
  asked.bmiHeader.biWidth = 99;
  EXPECT_EQ(GetDIBits(dc_, bmp_, 0, 0, nullptr, &asked, DIB_RGB_COLORS), 2);
  EXPECT_EQ(asked.bmiHeader.biWidth, 3);
  EXPECT_EQ(asked.bmiHeader.biHeight, 2);
  EXPECT_EQ(asked.bmiHeader.biBitCount, 32);
}

TEST(TextExtent, TheOlderNameMeasuresTheSame) {
  HDC dc = CreateCompatibleDC(nullptr);
  SIZE a{}, b{};
  ASSERT_TRUE(GetTextExtentPoint(dc, "Velmora 订单", -1, &a));
  ASSERT_TRUE(GetTextExtentPoint32(dc, "Velmora 订单", -1, &b));
  EXPECT_EQ(a.cx, b.cx);
  EXPECT_EQ(a.cy, b.cy);
  EXPECT_GT(a.cx, 0);
  DeleteDC(dc);
}

}  // namespace
