// Icons: the .ico container, one image chosen from it with its AND mask.

#include <cstring>

#include "platform/graphics/BmpFormatInternal.h"
#include "platform/graphics/GdiInternal.h"
#include "platform/rtl/Streams.h"

VCL_IMPLEMENT_CLASS(TIcon)

namespace {

using bmp::U16;
using bmp::U32;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Icon image is not valid"); }

void Put32(Byte* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = Byte(v >> (8 * i));
}

struct Entry {
  int Size;
  int Bits;
  size_t Offset;
  size_t Length;
};

bool IsPng(const Byte* p, size_t n) { return n >= 4 && p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G'; }

// The entry of the system icon size with the most colours, else the largest one. Images stored as
// PNG are not read.
Entry ChooseEntry(const Byte* data, size_t size) {
  if (size < 6 || U16(data) != 0 || U16(data + 2) != 1 || U16(data + 4) == 0) Invalid();
  const size_t count = U16(data + 4);
  if (6 + count * 16 > size) Invalid();
  const int wanted = GetSystemMetrics(SM_CXICON);
  std::optional<Entry> best;
  auto better = [&](const Entry& a, const Entry& b) {
    if ((a.Size == wanted) != (b.Size == wanted)) return a.Size == wanted;
    if (a.Size != b.Size) return a.Size > b.Size;
    return a.Bits > b.Bits;
  };
  for (size_t i = 0; i < count; ++i) {
    const Byte* e = data + 6 + i * 16;
    Entry entry{e[0] ? e[0] : 256, U16(e + 6), U32(e + 12), U32(e + 8)};
    if (entry.Offset > size || entry.Length > size - entry.Offset) Invalid();
    if (IsPng(data + entry.Offset, entry.Length)) continue;
    if (!best || better(entry, *best)) best = entry;
  }
  if (!best) throw EInvalidGraphic("Icons stored as PNG images are not supported");
  return *best;
}

struct DecodedIcon {
  bmp::Image Image;
  std::vector<bool> Transparent;  // the AND mask, top-down
};

// An icon image is a DIB of twice the height: the colour rows, then the 1-bit AND rows. The
// colour part is read as the BMP file it would be on its own.
DecodedIcon DecodeImage(const Byte* dib, size_t length) {
  if (length < 40 || U32(dib) != 40) Invalid();
  const int32_t width = int32_t(U32(dib + 4)), height = int32_t(U32(dib + 8)) / 2;
  const int bits = U16(dib + 14);
  if (width <= 0 || height <= 0 || width > 1024 || height > 1024) Invalid();
  const uint32_t colorsUsed = U32(dib + 32);
  const size_t palette = bits <= 8 ? (colorsUsed ? colorsUsed : size_t(1) << bits) * 4 : 0;
  const size_t xorStride = ((size_t(width) * size_t(bits) + 31) / 32) * 4;
  const size_t andStride = ((size_t(width) + 31) / 32) * 4;
  const size_t xorEnd = 40 + palette + xorStride * size_t(height);
  if (bits == 0 || xorEnd > length) Invalid();

  std::vector<Byte> file(14 + xorEnd);
  file[0] = 'B';
  file[1] = 'M';
  Put32(&file[2], uint32_t(file.size()));
  Put32(&file[10], uint32_t(14 + 40 + palette));
  std::memcpy(&file[14], dib, xorEnd);
  Put32(&file[14 + 8], uint32_t(height));
  Put32(&file[14 + 20], 0);
  DecodedIcon out{bmp::Decode(file.data(), file.size()), {}};

  out.Transparent.assign(size_t(width) * size_t(height), false);
  const bool hasAnd = xorEnd + andStride * size_t(height) <= length;
  for (int row = 0; hasAnd && row < height; ++row) {
    const Byte* src = dib + xorEnd + andStride * size_t(row);
    for (int x = 0; x < width; ++x)
      out.Transparent[size_t(height - 1 - row) * width + x] = (src[x / 8] >> (7 - x % 8)) & 1;
  }
  return out;
}

HBITMAP NewDib(int width, int height) {
  BITMAPINFO bi;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
}

}  // namespace

TIcon::TIcon() = default;
TIcon::~TIcon() { Clear(); }

void TIcon::Clear() {
  if (image_) DeleteObject(image_);
  if (mask_) DeleteObject(mask_);
  image_ = mask_ = nullptr;
  width_ = height_ = 0;
  alpha_ = false;
  data_.clear();
}

void TIcon::SetWidth(Integer Value) {
  if (Value != width_) throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::SetHeight(Integer Value) {
  if (Value != height_) throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::LoadFromStream(TStream* Stream) {
  const Int64 available = Stream->GetSize() - Stream->GetPosition();
  if (available <= 0 || available > (Int64(1) << 26)) Invalid();
  std::vector<Byte> data(static_cast<size_t>(available));
  Stream->ReadBuffer(data.data(), Integer(data.size()));
  const Entry entry = ChooseEntry(data.data(), data.size());
  DecodedIcon d = DecodeImage(data.data() + entry.Offset, entry.Length);

  const int w = d.Image.Width, h = d.Image.Height;
  HBITMAP image = NewDib(w, h);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  TPixelBuffer ip = GetBitmapPixels(image), mp = GetBitmapPixels(mask);
  bool alpha = false;
  for (size_t i = 0; i < d.Image.Pixels.size(); ++i) alpha |= (d.Image.Pixels[i] >> 24) != 0;
  alpha &= entry.Bits == 32 || d.Image.Format == pf32bit;
  for (size_t i = 0; i < d.Image.Pixels.size(); ++i) {
    uint32_t p = d.Image.Pixels[i];
    if (alpha) {
      // Kept premultiplied, as AlphaBlend takes it.
      const uint32_t a = p >> 24;
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      p = (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
    } else {
      p &= gdi::kRgbMask;
    }
    ip.Bits[i] = p;
    mp.Bits[i] = d.Transparent[i] ? gdi::kRgbMask : 0;
  }
  Clear();
  image_ = image;
  mask_ = mask;
  width_ = w;
  height_ = h;
  alpha_ = alpha;
  data_ = std::move(data);
  Changed(this);
}

void TIcon::SaveToStream(TStream* Stream) {
  if (!data_.empty()) Stream->WriteBuffer(data_.data(), Integer(data_.size()));
}

void TIcon::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    Changed(this);
    return;
  }
  auto* icon = dynamic_cast<TIcon*>(Source);
  if (!icon) return TGraphic::Assign(Source);
  if (icon == this) return;
  TMemoryStream data;
  icon->SaveToStream(&data);
  data.SetPosition(0);
  if (data.GetSize() == 0) return Assign(nullptr);
  LoadFromStream(&data);
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (GetEmpty()) return;
  HDC dst = ACanvas->GetHandle();
  TBitmapDC image(image_);
  if (alpha_) {
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dst, Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight(), image.GetHandle(), 0, 0, width_, height_,
               blend);
    return;
  }
  // The mask keeps the background where it is white; the image is then combined in.
  TBitmapDC mask(mask_);
  const COLORREF text = SetTextColor(dst, RGB(0, 0, 0));
  const COLORREF back = SetBkColor(dst, RGB(255, 255, 255));
  StretchBlt(dst, Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight(), mask.GetHandle(), 0, 0, width_, height_,
             SRCAND);
  StretchBlt(dst, Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight(), image.GetHandle(), 0, 0, width_, height_,
             SRCINVERT);
  SetTextColor(dst, text);
  SetBkColor(dst, back);
}
