// TGraphic's common part, TBitmap and its canvas, and the BMP file format.

#include <cstring>

#include "platform/classes/Filer.h"
#include "platform/graphics/BmpFormatInternal.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GdiInternal.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"

// ==== TGraphic ==========================================================================================
VCL_IMPLEMENT_CLASS(TGraphic)

void TGraphic::SetTransparent(bool Value) {
  if (Value == transparent_) return;
  transparent_ = Value;
  Changed(this);
}

void TGraphic::SetModified(bool Value) {
  if (Value)
    Changed(this);
  else
    modified_ = false;
}

void TGraphic::Changed(TObject*) {
  modified_ = true;
  onChange_(this);
}

void TGraphic::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& FileName) {
  // Written whole or not at all: a failing encoder leaves no broken file behind.
  TMemoryStream data;
  SaveToStream(&data);
  WriteFileAtomic(FileName,
                  std::string_view(static_cast<const char*>(data.GetMemory()), static_cast<size_t>(data.GetSize())));
}

void TGraphic::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, !GetEmpty());
}

// ==== TBitmapCanvas =====================================================================================
// The canvas of a bitmap: a memory DC with the bitmap selected, made when drawing starts and freed
// when the bitmap's handle is needed elsewhere.
class TBitmapCanvas : public TCanvas {
public:
  explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }

  void FreeContext() {
    if (!dc_) return;
    SetHandle(nullptr);
    SelectObject(dc_, old_);
    DeleteDC(std::exchange(dc_, nullptr));
  }

protected:
  void CreateHandle() override {
    bitmap_->HandleNeeded();
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) throw EOutOfResources("Out of system resources");
    old_ = bitmap_->handle_ ? SelectObject(dc, bitmap_->handle_) : nullptr;
    SetHandle(dc);
    dc_ = dc;
  }
  // Drawing makes the kept file data and mask stale.
  void Changing() override {
    bitmap_->FreeImage();
    bitmap_->FreeMask();
    TCanvas::Changing();
  }

private:
  TBitmap* bitmap_;
  HGDIOBJ old_ = nullptr;
  HDC dc_ = nullptr;
};

// ==== TBitmap ===========================================================================================
VCL_IMPLEMENT_CLASS(TBitmap)

namespace {

HBITMAP NewBitmap(Integer width, Integer height, bool mono) {
  if (width <= 0 || height <= 0) return nullptr;
  HBITMAP h;
  if (mono) {
    h = CreateBitmap(width, height, 1, 1, nullptr);
  } else {
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
  }
  if (!h) throw EOutOfResources("Out of system resources");
  return h;
}

// Owns a new handle until it is installed.
struct PendingBitmap {
  HBITMAP Handle = nullptr;
  ~PendingBitmap() {
    if (Handle) DeleteObject(Handle);
  }
  HBITMAP Release() { return std::exchange(Handle, nullptr); }
};

HBITMAP BitmapFromImage(const bmp::Image& image) {
  PendingBitmap b{NewBitmap(image.Width, image.Height, image.Mono)};
  TPixelBuffer px = GetBitmapPixels(b.Handle);
  std::memcpy(px.Bits, image.Pixels.data(), image.Pixels.size() * 4);
  return b.Release();
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
  canvas_.reset();
  FreeMask();
  if (handle_) DeleteObject(handle_);
}

TCanvas* TBitmap::GetCanvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TBitmapCanvas>(this);
    canvas_->SetOnChange(TNotifyEvent(this, &TBitmap::Changed));
  }
  return canvas_.get();
}

void TBitmap::Changed(TObject* Sender) { TGraphic::Changed(Sender); }

void TBitmap::FreeContext() {
  if (canvas_) canvas_->FreeContext();
}

void TBitmap::FreeMask() {
  if (mask_) DeleteObject(mask_);
  mask_ = nullptr;
}

void TBitmap::HandleNeeded() {
  if (handle_ || dormant_.empty()) return;
  bmp::Image image = bmp::Decode(dormant_.data(), dormant_.size());
  handle_ = BitmapFromImage(image);
}

TPixelBuffer TBitmap::GetPixels() {
  HandleNeeded();
  return GetBitmapPixels(handle_);
}

void TBitmap::Replace(HBITMAP handle, Integer width, Integer height, TPixelFormat format) {
  FreeContext();
  FreeMask();
  if (handle_) DeleteObject(handle_);
  handle_ = handle;
  // An empty bitmap still remembers a side already given: sized one side at a time, it gets its
  // pixels when the other side follows.
  width_ = width;
  height_ = height;
  pixelFormat_ = format;
  dormant_.clear();
}

HBITMAP TBitmap::GetHandle() {
  FreeContext();
  HandleNeeded();
  return handle_;
}

void TBitmap::SetHandle(HBITMAP Value) {
  BITMAP info;
  if (Value && !GetObject(Value, sizeof(info), &info)) throw EInvalidGraphicOperation("Invalid bitmap handle");
  if (Value == handle_) return;
  Replace(Value, Value ? info.bmWidth : 0, Value ? info.bmHeight : 0,
          Value && info.bmBitsPixel == 1 ? pf1bit : pfDevice);
  Changed(this);
}

HBITMAP TBitmap::ReleaseHandle() {
  HBITMAP h = GetHandle();
  handle_ = nullptr;
  Replace(nullptr, 0, 0, pixelFormat_);
  Changed(this);
  return h;
}

void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == width_ && AHeight == height_) return;
  PendingBitmap b{NewBitmap(AWidth, AHeight, GetMonochrome())};
  if (b.Handle) {
    TPixelBuffer to = GetBitmapPixels(b.Handle);
    gdi::FillPixels(to.Bits, to.Width * to.Height, gdi::kRgbMask);
    TPixelBuffer from = GetPixels();
    for (int y = 0; y < std::min(from.Height, to.Height); ++y)
      std::memcpy(to.Bits + size_t(y) * to.Stride, from.Bits + size_t(y) * from.Stride,
                  size_t(std::min(from.Width, to.Width)) * 4);
  }
  Replace(b.Release(), AWidth, AHeight, pixelFormat_);
  Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == pixelFormat_) return;
  const bool toMono = Value == pf1bit;
  if (toMono != GetMonochrome() && !GetEmpty()) {
    PendingBitmap b{NewBitmap(width_, height_, toMono)};
    TPixelBuffer from = GetPixels(), to = GetBitmapPixels(b.Handle);
    for (int i = 0; i < from.Width * from.Height; ++i)
      to.Bits[i] = toMono ? gdi::MonoPixel(from.Bits[i]) : from.Bits[i] & gdi::kRgbMask;
    Replace(b.Release(), width_, height_, Value);
  } else {
    pixelFormat_ = Value;
  }
  Changed(this);
}

void* TBitmap::GetScanLine(Integer Row) {
  if (Row < 0 || Row >= height_) throw EInvalidGraphicOperation("Scan line index out of range");
  FreeMask();
  TPixelBuffer px = GetPixels();
  return px.Bits + size_t(Row) * px.Stride;
}

TColor TBitmap::GetTransparentColor() {
  if (transparentMode_ == tmFixed) return transparentColor_;
  if (GetEmpty()) return clDefault;
  if (GetMonochrome()) return clWhite;
  TPixelBuffer px = GetPixels();
  return TColor(gdi::ToColorRef(px.Bits[size_t(height_ - 1) * px.Stride] & gdi::kRgbMask));
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (Value == transparentColor_ && transparentMode_ == (Value == clDefault ? tmAuto : tmFixed)) return;
  transparentColor_ = Value;
  transparentMode_ = Value == clDefault ? tmAuto : tmFixed;
  FreeMask();
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == transparentMode_) return;
  if (Value == tmAuto)
    SetTransparentColor(clDefault);
  else
    SetTransparentColor(GetTransparentColor());
}

namespace {
// A monochrome bitmap of the pixels: white where they have the colour, black elsewhere.
HBITMAP MaskOf(const TPixelBuffer& px, COLORREF color) {
  PendingBitmap b{NewBitmap(px.Width, px.Height, true)};
  TPixelBuffer to = GetBitmapPixels(b.Handle);
  const uint32_t key = gdi::ToPixel(color & 0xFFFFFF);
  for (int i = 0; i < px.Width * px.Height; ++i) to.Bits[i] = (px.Bits[i] & gdi::kRgbMask) == key ? gdi::kRgbMask : 0;
  return b.Release();
}
}  // namespace

void TBitmap::Mask(TColor TransparentColor) {
  if (GetEmpty()) return;
  HBITMAP mask = MaskOf(GetPixels(), ColorToRGB(TransparentColor));
  Replace(mask, width_, height_, pf1bit);
  Changed(this);
}

HBITMAP TBitmap::GetMaskHandle() {
  if (!mask_ && !GetEmpty()) mask_ = MaskOf(GetPixels(), ColorToRGB(GetTransparentColor()));
  return mask_;
}

void TBitmap::Dormant() {
  if (!handle_) return;
  const TPixelFormat format = pixelFormat_;
  std::vector<Byte> data = bmp::Encode(GetPixels(), format == pf1bit ? 1 : 32);
  const Integer w = width_, h = height_;
  Replace(nullptr, 0, 0, format);
  width_ = w;
  height_ = h;
  dormant_ = std::move(data);
}

void TBitmap::FreeImage() {
  HandleNeeded();
  dormant_.clear();
}

void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    Replace(nullptr, 0, 0, pfDevice);
    Changed(this);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    if (b == this) return;
    PendingBitmap copy{NewBitmap(b->width_, b->height_, b->GetMonochrome())};
    if (copy.Handle) {
      TPixelBuffer from = b->GetPixels(), to = GetBitmapPixels(copy.Handle);
      std::memcpy(to.Bits, from.Bits, size_t(from.Width) * size_t(from.Height) * 4);
    }
    Replace(copy.Release(), b->width_, b->height_, b->pixelFormat_);
    transparentMode_ = b->transparentMode_;
    transparentColor_ = b->transparentColor_;
    SetTransparent(b->GetTransparent());
    Changed(this);
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    // Any other graphic is drawn on white.
    PendingBitmap copy{NewBitmap(g->GetWidth(), g->GetHeight(), false)};
    Replace(copy.Release(), g->GetWidth(), g->GetHeight(), pfDevice);
    if (handle_) {
      TPixelBuffer px = GetBitmapPixels(handle_);
      gdi::FillPixels(px.Bits, px.Width * px.Height, gdi::kRgbMask);
      GetCanvas()->StretchDraw(Rect(0, 0, width_, height_), g);
    }
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TBitmap::LoadFromStream(TStream* Stream) {
  bmp::Image image = bmp::Read(Stream);
  HBITMAP handle = BitmapFromImage(image);
  Replace(handle, image.Width, image.Height, image.Format);
  Changed(this);
}

void TBitmap::SaveToStream(TStream* Stream) {
  if (GetEmpty()) return;
  const int bits = pixelFormat_ == pf1bit ? 1 : pixelFormat_ == pf32bit || pixelFormat_ == pfDevice ? 32 : 24;
  std::vector<Byte> data = bmp::Encode(GetPixels(), bits);
  Stream->WriteBuffer(data.data(), Integer(data.size()));
}

void TBitmap::LoadFromResourceName(const String& ResName) {
  TResourceStream stream(ResName, RT_BITMAP);
  LoadFromStream(&stream);
}

void TBitmap::ReadData(TStream* Stream) {
  LongInt size = 0;
  Stream->ReadBuffer(&size, 4);
  if (size < 0 || size > Stream->GetSize() - Stream->GetPosition()) throw EInvalidGraphic("Bitmap image is not valid");
  TMemoryStream data;
  if (size > 0) data.CopyFrom(Stream, size);
  data.SetPosition(0);
  LoadFromStream(&data);
}

void TBitmap::WriteData(TStream* Stream) {
  TMemoryStream data;
  SaveToStream(&data);
  const LongInt size = LongInt(data.GetSize());
  Stream->WriteBuffer(&size, 4);
  Stream->WriteBuffer(data.GetMemory(), size);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (GetEmpty()) return;
  HDC dst = ACanvas->GetHandle();
  HDC src = GetCanvas()->GetHandle();
  if (GetTransparent()) {
    TransparentBlt(dst, Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight(), src, 0, 0, width_, height_,
                   ColorToRGB(GetTransparentColor()));
    return;
  }
  // A monochrome bitmap shows black and white whatever colours the canvas holds.
  const COLORREF text = SetTextColor(dst, RGB(0, 0, 0));
  const COLORREF back = SetBkColor(dst, RGB(255, 255, 255));
  StretchBlt(dst, Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight(), src, 0, 0, width_, height_,
             DWORD(ACanvas->GetCopyMode()));
  SetTextColor(dst, text);
  SetBkColor(dst, back);
}
