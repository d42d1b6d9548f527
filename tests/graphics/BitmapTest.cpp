// Bitmaps: BMP files of every depth, bad files, sizes, transparency, masks, handles, resources.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TestExpect.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

uint32_t PixelAt(TBitmap& b, int x, int y) { return static_cast<const uint32_t*>(b.GetScanLine(y))[x]; }

std::vector<uint32_t> AllPixels(TBitmap& b, uint32_t mask = 0xFFFFFF) {
  std::vector<uint32_t> v;
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x) v.push_back(PixelAt(b, x, y) & mask);
  return v;
}

// A BMP file with a 40-byte header (or the 12-byte core header), palette, and data as given.
std::vector<Byte> MakeBmp(int w, int h, int bits, uint32_t compression, const std::vector<uint32_t>& palette,
                          const std::vector<Byte>& data, const std::vector<uint32_t>& masks = {}, bool core = false) {
  const size_t info = core ? 12 : 40;
  const size_t paletteBytes = palette.size() * (core ? 3 : 4) + masks.size() * 4;
  std::vector<Byte> o{'B', 'M'};
  Put32(o, uint32_t(14 + info + paletteBytes + data.size()));
  Put32(o, 0);
  Put32(o, uint32_t(14 + info + paletteBytes));
  Put32(o, uint32_t(info));
  if (core) {
    Put16(o, uint32_t(w));
    Put16(o, uint32_t(h));
    Put16(o, 1);
    Put16(o, uint32_t(bits));
  } else {
    Put32(o, uint32_t(w));
    Put32(o, uint32_t(h));
    Put16(o, 1);
    Put16(o, uint32_t(bits));
    Put32(o, compression);
    Put32(o, uint32_t(data.size()));
    Put32(o, 0);
    Put32(o, 0);
    Put32(o, uint32_t(palette.size()));
    Put32(o, 0);
  }
  for (uint32_t m : masks) Put32(o, m);
  for (uint32_t c : palette) {
    o.push_back(Byte(c));
    o.push_back(Byte(c >> 8));
    o.push_back(Byte(c >> 16));
    if (!core) o.push_back(0);
  }
  o.insert(o.end(), data.begin(), data.end());
  return o;
}

void LoadBytes(TBitmap& b, const std::vector<Byte>& bytes) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), Integer(bytes.size()));
  s.SetPosition(0);
  b.LoadFromStream(&s);
}

// A 3x2 picture: red green blue / white black red.
std::unique_ptr<TBitmap> Sample() {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(3, 2);
  const uint32_t px[2][3] = {{kRed, kGreen, kBlue}, {kWhite, 0, kRed}};
  for (int y = 0; y < 2; ++y) std::memcpy(b->GetScanLine(y), px[y], 12);
  return b;
}

TEST(BitmapFiles, WrittenDepthsRoundTrip) {
  struct Case {
    TPixelFormat format;
    int fileBits;
  } cases[] = {{pf1bit, 1}, {pf24bit, 24}, {pf32bit, 32}, {pfDevice, 32}, {pf8bit, 24}};
  for (const Case& k : cases) {
    auto b = Sample();
    static_cast<uint32_t*>(b->GetScanLine(0))[0] |= 0x80000000;  // alpha survives 32 bits only
    b->SetPixelFormat(k.format);
    const auto expected = AllPixels(*b, k.fileBits == 32 ? 0xFFFFFFFF : 0xFFFFFF);
    TMemoryStream s;
    b->SaveToStream(&s);
    const Byte* bytes = static_cast<const Byte*>(s.GetMemory());
    EXPECT_EQ(bytes[28], k.fileBits) << k.format;
    s.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(&s);
    EXPECT_EQ(s.GetPosition(), s.GetSize()) << "the stream is left after the file";
    EXPECT_EQ(back.GetWidth(), 3);
    EXPECT_EQ(back.GetHeight(), 2);
    EXPECT_EQ(AllPixels(back, k.fileBits == 32 ? 0xFFFFFFFF : 0xFFFFFF), expected) << k.format;
    EXPECT_EQ(back.GetMonochrome(), k.format == pf1bit);
  }
  auto mono = Sample();
  mono->SetMonochrome(true);
  EXPECT_EQ(AllPixels(*mono), (std::vector<uint32_t>{0, kWhite, 0, kWhite, 0, 0}))
      << "brightness decides black or white";
}

TEST(BitmapFiles, ReadDepthsCompressionsAndRowOrders) {
  const std::vector<uint32_t> expected{kRed, kGreen, kBlue, kWhite, 0, kRed};
  const std::vector<uint32_t> palette{kRed, kGreen, kBlue, kWhite, 0};
  // Rows bottom-up (white black red first) unless noted; rows padded to 4 bytes.
  struct Case {
    const char* name;
    std::vector<Byte> file;
    TPixelFormat format;
  } cases[] = {
      {"4 bits", MakeBmp(3, 2, 4, 0, palette, {0x34, 0x00, 0, 0, 0x01, 0x20, 0, 0}), pf4bit},
      {"8 bits", MakeBmp(3, 2, 8, 0, palette, {3, 4, 0, 0, 0, 1, 2, 0}), pf8bit},
      {"8 bits top-down", MakeBmp(3, -2, 8, 0, palette, {0, 1, 2, 0, 3, 4, 0, 0}), pf8bit},
      {"core header", MakeBmp(3, 2, 8, 0, palette, {3, 4, 0, 0, 0, 1, 2, 0}, {}, true), pf8bit},
      {"RLE8", MakeBmp(3, 2, 8, 1, palette, {0, 3, 3, 4, 0, 0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1}), pf8bit},
      {"RLE4", MakeBmp(3, 2, 4, 2, palette, {2, 0x34, 1, 0x00, 0, 0, 0, 3, 0x01, 0x20, 0, 1}), pf4bit},
      {"24 bits",
       MakeBmp(3, 2, 24, 0, {}, {255, 255, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}),
       pf24bit},
      {"16 bits 5-6-5",
       MakeBmp(3, 2, 16, 3, {}, {0xFF, 0xFF, 0, 0, 0x00, 0xF8, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0},
               {0xF800, 0x07E0, 0x001F}),
       pf16bit},
  };
  for (const Case& k : cases) {
    TBitmap b;
    ASSERT_NO_THROW(LoadBytes(b, k.file)) << k.name;
    EXPECT_EQ(AllPixels(b), expected) << k.name;
    EXPECT_EQ(b.GetPixelFormat(), k.format) << k.name;
  }
}

TEST(BitmapFiles, BadFilesAreRefusedAndTheOldImageStays) {
  auto good = Sample();
  TMemoryStream s;
  good->SaveToStream(&s);
  std::vector<Byte> file(static_cast<const Byte*>(s.GetMemory()),
                         static_cast<const Byte*>(s.GetMemory()) + s.GetSize());
  std::vector<Byte> huge = file;
  huge[18] = 0xFF;  // width 255 + ...
  huge[21] = 0x7F;  // ... claims far more pixels than there are
  std::vector<Byte> badDepth = file;
  badDepth[28] = 7;
  std::vector<Byte> garbage{'B', 'M'};
  for (int i = 0; i < 60; ++i) garbage.push_back(Byte(i * 37));
  struct Case {
    const char* name;
    std::vector<Byte> file;
  };
  const std::vector<Case> cases{
      {"truncated", std::vector<Byte>(file.begin(), file.end() - 5)},
      {"only the file header", std::vector<Byte>(file.begin(), file.begin() + 14)},
      {"garbage after BM", garbage},
      {"claims a huge image", huge},
      {"7 bits per pixel", badDepth},
      {"RLE8 running off its data", MakeBmp(3, 2, 8, 1, {kRed}, {0, 9, 1})},
      // Two bytes of run-length data declaring 11000 x 11000 pixels: refused before the image's
      // memory is taken.
      {"RLE8 declaring far more than its data", MakeBmp(11000, 11000, 8, 1, {kRed}, {0, 1})},
      {"RLE4 declaring far more than its data", MakeBmp(11000, 11000, 4, 2, {kRed}, {0, 1})}};
  for (const Case& k : cases) {
    TBitmap b;
    b.Assign(good.get());
    EXPECT_RAISES(LoadBytes(b, k.file), EInvalidGraphic, "Bitmap image is not valid") << k.name;
    EXPECT_EQ(b.GetWidth(), 3) << k.name;
    EXPECT_EQ(AllPixels(b), AllPixels(*good)) << k.name;
  }
}

TEST(BitmapFiles, PaletteEntriesBeyondTheDepthAreIgnored) {
  // The header may declare more colours than the depth can index; the extra entries are skipped,
  // never stored past the palette.
  std::vector<uint32_t> seventeen(17, kRed);
  seventeen[1] = kBlue;
  struct Case {
    const char* name;
    std::vector<Byte> file;
    uint32_t pixel;
  } cases[] = {{"1 bit declaring 3 colours", MakeBmp(1, 1, 1, 0, {kRed, kGreen, kBlue}, {0x80, 0, 0, 0}), kGreen},
               {"4 bits declaring 17 colours", MakeBmp(1, 1, 4, 0, seventeen, {0x10, 0, 0, 0}), kBlue},
               {"RLE4 declaring 17 colours", MakeBmp(1, 1, 4, 2, seventeen, {1, 0x11, 0, 1}), kBlue}};
  for (const Case& k : cases) {
    TBitmap b;
    ASSERT_NO_THROW(LoadBytes(b, k.file)) << k.name;
    EXPECT_EQ(AllPixels(b), std::vector<uint32_t>{k.pixel}) << k.name;
  }
}

TEST(BitmapFiles, RunLengthDataBeyondTheRightEdgeAreCutOff) {
  // A 1 x 1 image whose runs, never ended by an end of line, add up to more than 2^31 pixels:
  // the pixels past the edge are dropped without counting past the integer range.
  const size_t runs = (size_t(1) << 31) / 255 + 16;
  std::vector<Byte> data(2 * runs + 2, 0);
  for (size_t i = 0; i < runs; ++i) data[2 * i] = 255;
  data[0] = 1;
  data[1] = 1;
  data[2 * runs + 1] = 1;  // end of bitmap
  TBitmap b;
  LoadBytes(b, MakeBmp(1, 1, 8, 1, {kRed, kGreen}, data));
  EXPECT_EQ(AllPixels(b), std::vector<uint32_t>{kGreen});
}

TEST(BitmapFiles, WellCompressedRunLengthImagesLoad) {
  // 1000 x 40 pixels of one colour: four runs and an end of line a row.
  std::vector<Byte> data;
  for (int row = 0; row < 40; ++row) data.insert(data.end(), {250, 1, 250, 1, 250, 1, 250, 1, 0, 0});
  data.insert(data.end(), {0, 1});
  TBitmap b;
  LoadBytes(b, MakeBmp(1000, 40, 8, 1, {kRed, kBlue}, data));
  EXPECT_EQ(b.GetWidth(), 1000);
  EXPECT_EQ(AllPixels(b), std::vector<uint32_t>(40000, kBlue));
}

TEST(Bitmap, ResizingKeepsPixelsAndAddsWhite) {
  auto b = Sample();
  b->SetWidth(4);
  EXPECT_EQ(PixelAt(*b, 2, 0) & kWhite, kBlue);
  EXPECT_EQ(PixelAt(*b, 3, 1) & kWhite, kWhite);
  b->SetHeight(1);
  EXPECT_EQ(b->GetHeight(), 1);
  EXPECT_THROW(b->GetScanLine(1), EInvalidGraphicOperation);
  b->SetSize(0, 0);
  EXPECT_TRUE(b->GetEmpty());
  EXPECT_EQ(b->GetHandle(), nullptr);
}

// A size whose pixels the program's memory cannot hold is refused with the library's error, not
// an allocation failure nothing catches; the bitmap keeps its size and pixels.
TEST(Bitmap, ASizeBeyondTheMemoryIsRefusedAndTheBitmapStays) {
  auto b = Sample();
  const Integer width = b->GetWidth(), height = b->GetHeight();
  EXPECT_RAISES(b->SetSize(200000, 200000), EOutOfResources, "Out of system resources");
  EXPECT_EQ(b->GetWidth(), width);
  EXPECT_EQ(b->GetHeight(), height);
  EXPECT_EQ(PixelAt(*b, 0, 0) & kWhite, kRed);
}

// An empty bitmap sized one side at a time, the usual way, keeps the side given first.
TEST(Bitmap, SizingOneSideAtATimeKeepsBothSides) {
  for (bool widthFirst : {true, false}) {
    TBitmap b;
    if (widthFirst)
      b.SetWidth(16);
    else
      b.SetHeight(12);
    EXPECT_TRUE(b.GetEmpty());
    EXPECT_EQ(b.GetWidth(), widthFirst ? 16 : 0);
    EXPECT_EQ(b.GetHeight(), widthFirst ? 0 : 12);
    if (widthFirst)
      b.SetHeight(12);
    else
      b.SetWidth(16);
    EXPECT_FALSE(b.GetEmpty()) << (widthFirst ? "width first" : "height first");
    EXPECT_EQ(b.GetWidth(), 16);
    EXPECT_EQ(b.GetHeight(), 12);
    EXPECT_NE(b.GetHandle(), nullptr);
    EXPECT_EQ(AllPixels(b), std::vector<uint32_t>(16 * 12, kWhite));
  }
}

TEST(Bitmap, TransparencyUsesTheBottomLeftPixelUnlessFixed) {
  auto b = Sample();
  EXPECT_EQ(b->GetTransparentColor(), clWhite) << "bottom-left";
  b->SetTransparent(true);
  TBitmap sheet;
  sheet.SetSize(3, 2);
  sheet.GetCanvas()->GetBrush()->SetColor(clYellow);
  sheet.GetCanvas()->FillRect(Rect(0, 0, 3, 2));
  sheet.GetCanvas()->Draw(0, 0, b.get());
  EXPECT_EQ(sheet.GetCanvas()->GetPixels(0, 1), clYellow);
  EXPECT_EQ(sheet.GetCanvas()->GetPixels(0, 0), clRed);
  b->SetTransparentColor(clRed);
  EXPECT_EQ(b->GetTransparentMode(), tmFixed);
  sheet.GetCanvas()->FillRect(Rect(0, 0, 3, 2));
  sheet.GetCanvas()->Draw(0, 0, b.get());
  EXPECT_EQ(sheet.GetCanvas()->GetPixels(0, 1), clWhite);
  EXPECT_EQ(sheet.GetCanvas()->GetPixels(2, 1), clYellow);

  HBITMAP mask = b->GetMaskHandle();
  TPixelBuffer m = GetBitmapPixels(mask);
  EXPECT_TRUE(m.Monochrome);
  EXPECT_EQ(m.Bits[0] & kWhite, kWhite) << "the red pixel word is the transparent colour";
  EXPECT_EQ(m.Bits[1], 0u);
  b->Mask(clWhite);
  EXPECT_TRUE(b->GetMonochrome());
  EXPECT_EQ(AllPixels(*b), (std::vector<uint32_t>{0, 0, 0, kWhite, 0, 0}));
}

TEST(Bitmap, CanvasDrawingMarksTheBitmapChanged) {
  auto b = Sample();
  int changes = 0;
  b->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  b->SetModified(false);
  b->GetCanvas()->SetPixels(0, 0, clLime);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(b->GetModified());
  EXPECT_EQ(PixelAt(*b, 0, 0) & kWhite, kGreen);
}

TEST(Bitmap, HandlesDormancyAndCopies) {
  auto b = Sample();
  b->GetCanvas()->SetPixels(1, 1, clYellow);
  HBITMAP h = b->GetHandle();
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_NE(SelectObject(dc, h), nullptr) << "the canvas gave the handle back";
  SelectObject(dc, GetStockObject(DEFAULT_PALETTE));
  DeleteDC(dc);

  const auto before = AllPixels(*b);
  b->Dormant();
  EXPECT_FALSE(b->HandleAllocated());
  EXPECT_EQ(b->GetWidth(), 3);
  EXPECT_EQ(AllPixels(*b), before);
  b->Dormant();
  b->GetCanvas()->SetPixels(0, 0, clBlack);  // drawing restores the image first
  EXPECT_EQ(AllPixels(*b)[1], before[1]);
  EXPECT_EQ(AllPixels(*b)[0], 0u);

  TBitmap copy;
  copy.Assign(b.get());
  copy.GetCanvas()->SetPixels(2, 0, clBlack);
  EXPECT_NE(AllPixels(copy), AllPixels(*b)) << "a copy, not a share";

  HBITMAP owned = copy.ReleaseHandle();
  EXPECT_TRUE(copy.GetEmpty());
  EXPECT_TRUE(DeleteObject(owned));
}

TEST(Bitmap, LoadsEmbeddedBitmapResources) {
  static std::vector<Byte> file = [] {
    auto b = Sample();
    TMemoryStream s;
    b->SaveToStream(&s);
    const Byte* p = static_cast<const Byte*>(s.GetMemory());
    return std::vector<Byte>(p, p + s.GetSize());
  }();
  static const TResourceEntry entries[] = {{"CANVASTEST_SAMPLE", RT_BITMAP, file.data(), file.size()}};
  RegisterResources(entries, 1);
  TBitmap b;
  b.LoadFromResourceName("CanvasTest_Sample");
  EXPECT_EQ(AllPixels(b), AllPixels(*Sample()));
  EXPECT_THROW(b.LoadFromResourceName("NO_SUCH_BITMAP"), EResNotFound);
  EXPECT_EQ(b.GetWidth(), 3);
}

}  // namespace
