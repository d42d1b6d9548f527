// JPEG images: encode and decode, greyscale, scaling, bad data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Streams.h"

namespace {

// A smooth colour gradient, which JPEG keeps well.
std::unique_ptr<TBitmap> Gradient(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint32_t*>(b->GetScanLine(y));
    for (int x = 0; x < w; ++x) row[x] = (uint32_t(x * 255 / w) << 16) | (uint32_t(y * 255 / h) << 8) | 128;
  }
  return b;
}

std::vector<Byte> Encode(TBitmap* b, int quality) {
  TJPEGImage j;
  j.SetCompressionQuality(quality);
  j.Assign(b);
  TMemoryStream s;
  j.SaveToStream(&s);
  const Byte* p = static_cast<const Byte*>(s.GetMemory());
  return {p, p + s.GetSize()};
}

void Load(TJPEGImage& j, const std::vector<Byte>& bytes) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), Integer(bytes.size()));
  s.SetPosition(0);
  j.LoadFromStream(&s);
}

double MeanError(TBitmap* a, TBitmap* b) {
  double sum = 0;
  for (int y = 0; y < a->GetHeight(); ++y) {
    auto* pa = static_cast<const uint32_t*>(a->GetScanLine(y));
    auto* pb = static_cast<const uint32_t*>(b->GetScanLine(y));
    for (int x = 0; x < a->GetWidth(); ++x)
      for (int shift = 0; shift < 24; shift += 8)
        sum += std::abs(int((pa[x] >> shift) & 0xFF) - int((pb[x] >> shift) & 0xFF));
  }
  return sum / (a->GetWidth() * a->GetHeight() * 3);
}

// The file of a small image with the size in its frame header replaced.
std::vector<Byte> Declaring(std::vector<Byte> bytes, int width, int height) {
  for (size_t i = 0; i + 8 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = Byte(height >> 8);
      bytes[i + 6] = Byte(height);
      bytes[i + 7] = Byte(width >> 8);
      bytes[i + 8] = Byte(width);
      return bytes;
    }
  ADD_FAILURE() << "no frame header";
  return bytes;
}

TEST(Jpeg, DecodingTheEncodingGivesTheImageBack) {
  auto original = Gradient(64, 48);
  const auto bytes = Encode(original.get(), 90);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  TJPEGImage j;
  Load(j, bytes);
  EXPECT_EQ(j.GetWidth(), 64);
  EXPECT_EQ(j.GetHeight(), 48);
  EXPECT_LT(MeanError(original.get(), j.GetBitmap()), 3.0);
  EXPECT_LT(Encode(original.get(), 10).size(), Encode(original.get(), 95).size());

  TBitmap drawn;
  drawn.Assign(&j);  // a JPEG image assigns itself to a bitmap as its pixels
  EXPECT_EQ(drawn.GetWidth(), 64);
  EXPECT_LT(MeanError(original.get(), &drawn), 3.0);
}

TEST(Jpeg, GreyscaleAndScaledDecoding) {
  const auto bytes = Encode(Gradient(64, 48).get(), 90);
  struct Case {
    TJPEGScale scale;
    int w, h;
  } cases[] = {{jsFullSize, 64, 48}, {jsHalf, 32, 24}, {jsQuarter, 16, 12}, {jsEighth, 8, 6}};
  for (const Case& k : cases) {
    TJPEGImage j;
    j.SetScale(k.scale);
    j.SetPerformance(jpBestSpeed);
    Load(j, bytes);
    EXPECT_EQ(j.GetWidth(), k.w) << k.scale;
    EXPECT_EQ(j.GetHeight(), k.h) << k.scale;
  }
  TJPEGImage j;
  Load(j, bytes);
  j.SetGrayscale(true);  // decodes again
  auto* p = static_cast<const uint32_t*>(j.GetBitmap()->GetScanLine(20));
  for (int x = 0; x < 64; x += 9) {
    EXPECT_EQ((p[x] >> 16) & 0xFF, (p[x] >> 8) & 0xFF);
    EXPECT_EQ((p[x] >> 8) & 0xFF, p[x] & 0xFF);
  }
  j.SetScale(jsHalf);
  EXPECT_EQ(j.GetWidth(), 32) << "options apply to the data already loaded";
}

TEST(Jpeg, BadDataAreRefusedAndTheOldImageStays) {
  const auto good = Encode(Gradient(32, 32).get(), 80);
  std::vector<Byte> garbage{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x13, 0x37, 0x00, 0x00};
  const std::vector<std::pair<const char*, std::vector<Byte>>> cases{
      {"truncated", std::vector<Byte>(good.begin(), good.begin() + Integer(good.size() / 2))},
      {"garbage after the start marker", garbage},
      {"empty", {}}};
  for (const auto& [name, bytes] : cases) {
    TJPEGImage j;
    Load(j, Encode(Gradient(16, 8).get(), 80));
    try {
      Load(j, bytes);
      ADD_FAILURE() << name << " was accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.GetMessage().rfind("JPEG error #", 0), 0u) << name << ": " << e.GetMessage();
    }
    EXPECT_EQ(j.GetWidth(), 16) << name;
  }
  TJPEGImage j;
  EXPECT_THROW(j.SetCompressionQuality(0), EInvalidGraphicOperation);
  EXPECT_THROW(j.SetWidth(5), EInvalidGraphicOperation);
}

TEST(Jpeg, HeadersDeclaringMoreThanTheDataCanHoldAreRefused) {
  // A few hundred bytes declaring millions of pixels are refused before memory is taken for them,
  // also when a smaller scale is asked for.
  const auto small = Encode(Gradient(16, 8).get(), 80);
  struct Case {
    const char* name;
    std::vector<Byte> bytes;
    TJPEGScale scale;
  } cases[] = {{"60000 x 2000", Declaring(small, 60000, 2000), jsFullSize},
               {"60000 x 2000 at an eighth", Declaring(small, 60000, 2000), jsEighth},
               {"65000 x 65000", Declaring(small, 65000, 65000), jsFullSize}};
  for (const Case& k : cases) {
    TJPEGImage j;
    j.SetScale(k.scale);
    Load(j, Encode(Gradient(16, 8).get(), 80));
    try {
      Load(j, k.bytes);
      ADD_FAILURE() << k.name << " was accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.GetMessage().find("Image is too large"), String::npos) << k.name << ": " << e.GetMessage();
    }
    EXPECT_EQ(j.GetWidth(), 16 >> k.scale) << k.name;
  }
  TJPEGImage plain;
  Load(plain, Declaring(small, 16, 9));
  EXPECT_EQ(plain.GetHeight(), 9) << "a size the data can hold still loads";
}

}  // namespace
