// BMP files: headers checked before any pixel is touched, every read bounded by the data.

#include "platform/graphics/BmpFormatInternal.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/graphics/GdiInternal.h"
#include "platform/rtl/Streams.h"

namespace bmp {
namespace {

constexpr size_t kFileHeader = 14;
constexpr uint32_t kRle8 = 1, kRle4 = 2, kBitFields = 3;
constexpr int kMaxRun = 255;  // pixels set by one two-byte run of run-length data

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

void Put16(std::vector<Byte>& out, uint16_t v) {
  out.push_back(Byte(v));
  out.push_back(Byte(v >> 8));
}
void Put32(std::vector<Byte>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(Byte(v >> (8 * i)));
}

// Where everything lies in the file, from its headers.
struct Layout {
  int32_t Width = 0;
  int32_t Height = 0;
  bool TopDown = false;
  int Bits = 0;
  uint32_t Compression = 0;
  size_t PaletteOffset = 0;
  size_t PaletteCount = 0;
  size_t PaletteEntry = 4;
  uint32_t Masks[4] = {};  // red, green, blue, alpha for bit fields
  size_t DataOffset = 0;
  size_t DataSize = 0;
  size_t End() const { return DataOffset + DataSize; }
};

size_t RowBytes(const Layout& l) { return ((size_t(l.Width) * size_t(l.Bits) + 31) / 32) * 4; }

// The bytes needed to parse the headers (at least 18: the file header and the info size).
size_t HeaderBytes(const Byte* p) {
  uint32_t infoSize = U32(p + kFileHeader);
  return kFileHeader + infoSize + 12;  // room for the masks that follow a 40-byte header
}

Layout Parse(const Byte* p, size_t n) {
  if (n < kFileHeader + 4 || p[0] != 'B' || p[1] != 'M') Invalid();
  const uint32_t offBits = U32(p + 10);
  const uint32_t infoSize = U32(p + kFileHeader);
  const Byte* h = p + kFileHeader;
  if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
    Invalid();
  if (n < kFileHeader + infoSize) Invalid();
  Layout l;
  int planes = 0;
  uint32_t colorsUsed = 0, sizeImage = 0;
  if (infoSize == 12) {
    l.Width = U16(h + 4);
    l.Height = int16_t(U16(h + 6));
    planes = U16(h + 8);
    l.Bits = U16(h + 10);
    l.PaletteEntry = 3;
  } else {
    l.Width = int32_t(U32(h + 4));
    l.Height = int32_t(U32(h + 8));
    planes = U16(h + 12);
    l.Bits = U16(h + 14);
    l.Compression = U32(h + 16);
    sizeImage = U32(h + 20);
    colorsUsed = U32(h + 32);
  }
  if (planes != 1 || l.Width <= 0 || l.Height == 0 || l.Height == INT32_MIN) Invalid();
  l.TopDown = l.Height < 0;
  l.Height = std::abs(l.Height);
  if (int64_t(l.Width) * l.Height > MaxGraphicPixels) Invalid();
  const bool indexed = l.Bits == 1 || l.Bits == 4 || l.Bits == 8;
  if (!indexed && l.Bits != 16 && l.Bits != 24 && l.Bits != 32) Invalid();
  switch (l.Compression) {
    case 0: break;
    case kRle8:
      if (l.Bits != 8 || l.TopDown) Invalid();
      break;
    case kRle4:
      if (l.Bits != 4 || l.TopDown) Invalid();
      break;
    case kBitFields:
      if (l.Bits != 16 && l.Bits != 32) Invalid();
      break;
    default: Invalid();
  }

  size_t after = kFileHeader + infoSize;
  if (l.Compression == kBitFields || (infoSize >= 56 && l.Bits >= 16)) {
    const Byte* m = infoSize >= 52 ? h + 40 : p + after;
    if (infoSize < 52) {
      if (n < after + 12) Invalid();
      after += 12;
    }
    for (int i = 0; i < 3; ++i) l.Masks[i] = U32(m + 4 * i);
    if (infoSize >= 56) l.Masks[3] = U32(h + 52);
  }
  if (l.Compression != kBitFields) {
    // Without bit fields 16 bits are 5-5-5 and 32 bits keep their top byte as it is.
    if (l.Bits == 16) {
      l.Masks[0] = 0x7C00;
      l.Masks[1] = 0x03E0;
      l.Masks[2] = 0x001F;
      l.Masks[3] = 0;
    } else if (l.Bits == 32) {
      l.Masks[0] = 0xFF0000;
      l.Masks[1] = 0xFF00;
      l.Masks[2] = 0xFF;
      l.Masks[3] = 0xFF000000;
    }
  }
  if (indexed) {
    l.PaletteCount = colorsUsed ? colorsUsed : size_t(1) << l.Bits;
    if (l.PaletteCount > 256) Invalid();
  }
  // A palette cut short by where the pixels start holds only the entries before them (the core
  // header has no count of its own).
  if (offBits > after) l.PaletteCount = std::min(l.PaletteCount, (offBits - after) / l.PaletteEntry);
  l.PaletteOffset = after;
  const size_t paletteEnd = after + l.PaletteCount * l.PaletteEntry;
  l.DataOffset = offBits ? offBits : paletteEnd;
  if (l.DataOffset < paletteEnd) Invalid();
  if (l.Compression == kRle8 || l.Compression == kRle4) {
    l.DataSize = sizeImage ? sizeImage : U32(p + 2) > l.DataOffset ? U32(p + 2) - l.DataOffset : 0;
    // Data declaring more pixels than their runs could set are refused before the image's memory
    // is taken: a few bytes must not claim a gigabyte.
    if (l.DataSize == 0 || int64_t(l.Width) * l.Height > int64_t((l.DataSize + 1) / 2) * kMaxRun) Invalid();
  } else {
    l.DataSize = RowBytes(l) * size_t(l.Height);
  }
  return l;
}

uint32_t PaletteColor(const Byte* entry) { return (uint32_t(entry[2]) << 16) | (uint32_t(entry[1]) << 8) | entry[0]; }

// A channel under a mask, scaled to 8 bits.
uint32_t Channel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  int width = std::popcount(mask);
  uint32_t c = (v & mask) >> shift;
  if (width >= 8) return c >> (width - 8);
  uint32_t max = (1u << width) - 1;
  return (c * 255 + max / 2) / max;
}

void DecodeRows(const Layout& l, const Byte* data, const std::vector<uint32_t>& palette, Image& out) {
  const size_t stride = RowBytes(l);
  for (int row = 0; row < l.Height; ++row) {
    const Byte* src = data + stride * size_t(row);
    uint32_t* dst = out.Pixels.data() + size_t(l.TopDown ? row : l.Height - 1 - row) * l.Width;
    for (int x = 0; x < l.Width; ++x) {
      switch (l.Bits) {
        case 1: dst[x] = palette[(src[x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: dst[x] = palette[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
        case 8: dst[x] = palette[src[x]]; break;
        case 24: dst[x] = (uint32_t(src[3 * x + 2]) << 16) | (uint32_t(src[3 * x + 1]) << 8) | src[3 * x]; break;
        default: {
          uint32_t v = l.Bits == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
          dst[x] = (Channel(v, l.Masks[3]) << 24) | (Channel(v, l.Masks[0]) << 16) | (Channel(v, l.Masks[1]) << 8) |
                   Channel(v, l.Masks[2]);
        }
      }
    }
  }
}

// Run-length data: runs, end of line, end of bitmap, deltas and absolute runs. Pixels that no
// run reaches keep palette colour 0; runs past the right edge are cut off, and the column stops
// at the edge however long the runs of a line add up to.
void DecodeRle(const Layout& l, const Byte* data, const std::vector<uint32_t>& palette, Image& out) {
  const bool four = l.Compression == kRle4;
  int x = 0, y = 0;  // y counts from the bottom row, and stays below Height while runs are set
  // Sets count pixels from the current one, the k-th of palette index indexAt(k).
  auto run = [&](int count, auto indexAt) {
    uint32_t* row = out.Pixels.data() + size_t(l.Height - 1 - y) * size_t(l.Width);
    const int shown = std::min(count, l.Width - x);
    for (int k = 0; k < shown; ++k) row[x + k] = palette[size_t(indexAt(k))];
    x += shown;
  };
  size_t i = 0;
  const size_t n = l.DataSize;
  while (i + 1 < n && y < l.Height) {
    const int count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      run(count, [&](int k) { return four ? (k % 2 ? value & 0xF : value >> 4) : value; });
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (i + 1 >= n) Invalid();
      x = std::min(x + data[i], l.Width);
      y += data[i + 1];
      i += 2;
    } else {
      const size_t bytes = four ? (size_t(value) + 1) / 2 : size_t(value);
      if (i + bytes > n) Invalid();
      const Byte* src = data + i;
      run(value, [&](int k) { return four ? (k % 2 ? src[k / 2] & 0xF : src[k / 2] >> 4) : src[k]; });
      i += (bytes + 1) & ~size_t(1);
    }
  }
}

bool IsBlackAndWhite(const std::vector<uint32_t>& palette) {
  return palette.size() == 2 &&
         ((palette[0] == 0 && palette[1] == 0xFFFFFF) || (palette[0] == 0xFFFFFF && palette[1] == 0));
}

TPixelFormat FormatOf(const Layout& l, bool mono) {
  switch (l.Bits) {
    case 1: return mono ? pf1bit : pfCustom;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return l.Masks[1] == 0x07E0 ? pf16bit : pf15bit;
    case 24: return pf24bit;
    default: return pf32bit;
  }
}

}  // namespace

Image Decode(const Byte* data, size_t size) {
  if (size < kFileHeader + 4 || data[0] != 'B' || data[1] != 'M') Invalid();
  Layout l = Parse(data, size);
  if (l.End() > size) Invalid();
  std::vector<uint32_t> palette(size_t(1) << (l.Bits <= 8 ? l.Bits : 0), 0);
  // The header may declare more colours than the depth can index; those entries are never used.
  const size_t colors = std::min(l.PaletteCount, palette.size());
  for (size_t i = 0; i < colors; ++i) palette[i] = PaletteColor(data + l.PaletteOffset + i * l.PaletteEntry);
  Image out;
  out.Width = l.Width;
  out.Height = l.Height;
  out.Pixels.assign(size_t(l.Width) * size_t(l.Height), 0);
  if (l.Compression == kRle8 || l.Compression == kRle4) {
    std::fill(out.Pixels.begin(), out.Pixels.end(), palette[0]);
    DecodeRle(l, data + l.DataOffset, palette, out);
  } else {
    DecodeRows(l, data + l.DataOffset, palette, out);
  }
  out.Mono = l.Bits == 1 && colors == 2 && IsBlackAndWhite(palette);
  out.Format = FormatOf(l, out.Mono);
  return out;
}

Image Read(TStream* stream) {
  const Int64 start = stream->GetPosition();
  const size_t available = size_t(std::max<Int64>(stream->GetSize() - start, 0));
  std::vector<Byte> bytes;
  // Reads until there are total bytes or the stream ends; memory grows with the data that really
  // arrive, not with what a header claims.
  auto readMore = [&](size_t total) {
    constexpr size_t kChunk = size_t(1) << 20;
    total = std::min(total, available);
    while (bytes.size() < total) {
      const size_t have = bytes.size();
      const size_t want = std::min(total - have, kChunk);
      bytes.resize(have + want);
      const Integer n = stream->Read(bytes.data() + have, Integer(want));
      bytes.resize(have + size_t(std::max<Integer>(n, 0)));
      if (n <= 0) break;
    }
  };
  readMore(kFileHeader + 4);
  if (bytes.size() < kFileHeader + 4 || bytes[0] != 'B' || bytes[1] != 'M') Invalid();
  const size_t headers = HeaderBytes(bytes.data());
  if (headers > (size_t(1) << 20)) Invalid();
  readMore(headers);
  Layout l = Parse(bytes.data(), bytes.size());
  readMore(l.End());
  if (bytes.size() < l.End()) Invalid();
  Image image = Decode(bytes.data(), l.End());
  // Leave the stream right after the pixel data, whatever was read ahead for the headers.
  stream->Seek(start + Int64(l.End()), soBeginning);
  return image;
}

std::vector<Byte> Encode(const TPixelBuffer& px, int bits) {
  const size_t stride = ((size_t(px.Width) * size_t(bits) + 31) / 32) * 4;
  const size_t paletteSize = bits == 1 ? 8 : 0;
  const size_t offset = kFileHeader + 40 + paletteSize;
  const size_t total = offset + stride * size_t(px.Height);
  std::vector<Byte> out;
  out.reserve(total);
  out.push_back('B');
  out.push_back('M');
  Put32(out, uint32_t(total));
  Put32(out, 0);
  Put32(out, uint32_t(offset));
  Put32(out, 40);
  Put32(out, uint32_t(px.Width));
  Put32(out, uint32_t(px.Height));  // bottom-up rows
  Put16(out, 1);
  Put16(out, uint16_t(bits));
  Put32(out, 0);
  Put32(out, uint32_t(stride * size_t(px.Height)));
  Put32(out, 3780);  // 96 pixels per inch
  Put32(out, 3780);
  Put32(out, bits == 1 ? 2 : 0);
  Put32(out, 0);
  if (bits == 1) {
    Put32(out, 0);
    Put32(out, 0xFFFFFF);
  }
  std::vector<Byte> row(stride);
  for (int y = px.Height - 1; y >= 0; --y) {
    std::fill(row.begin(), row.end(), 0);
    const uint32_t* src = px.Bits + size_t(y) * px.Stride;
    for (int x = 0; x < px.Width; ++x) {
      const uint32_t v = src[x];
      if (bits == 1) {
        if (gdi::MonoPixel(v & gdi::kRgbMask)) row[size_t(x) / 8] |= Byte(0x80 >> (x % 8));
      } else if (bits == 24) {
        row[3 * size_t(x)] = Byte(v);
        row[3 * size_t(x) + 1] = Byte(v >> 8);
        row[3 * size_t(x) + 2] = Byte(v >> 16);
      } else {
        std::memcpy(&row[4 * size_t(x)], &v, 4);
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace bmp
