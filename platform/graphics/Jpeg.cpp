// JPEG decoding and encoding. libjpeg reports errors by calling back; the callback jumps back to
// the function that started the work, which then releases libjpeg's state. Nothing with a
// destructor lives in those functions' frames between the jump point and the work, so the jump
// skips no clean-up.

#include "platform/graphics/Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/rtl/Streams.h"

VCL_IMPLEMENT_CLASS(TJPEGImage)

namespace {

struct ErrorManager {
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
  int Code = 0;
  char Message[JMSG_LENGTH_MAX] = {};
};

constexpr const char* kTooLarge = "Image is too large";

void OnError(j_common_ptr info) {
  auto* e = reinterpret_cast<ErrorManager*>(info->err);
  e->Code = info->err->msg_code;
  // libjpeg asks for backing store only when an image needs more than its memory budget.
  if (e->Code == JERR_NO_BACKING_STORE)
    std::snprintf(e->Message, sizeof(e->Message), "%s", kTooLarge);
  else
    (*info->err->format_message)(info, e->Message);
  std::longjmp(e->Jump, 1);
}

// Warnings pass silently, except data that end early: a cut-off file is an error, not a grey
// lower half.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

void Bind(ErrorManager& e, j_common_ptr info) {
  info->err = jpeg_std_error(&e.Base);
  e.Base.error_exit = OnError;
  e.Base.emit_message = OnMessage;
}

[[noreturn]] void Fail(int code, const String& reason) {
  throw EInvalidGraphic("JPEG error #" + std::to_string(code) + ": " + reason);
}
[[noreturn]] void Fail(const ErrorManager& e) { Fail(e.Code, e.Message); }

struct DecodedJpeg {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;  // top-down 0x00RRGGBB
};

struct DecodeOptions {
  int ScaleDenominator = 1;
  bool Grayscale = false;
  bool Fast = false;
};

// Entropy-coded data spend at least one bit on every 8 x 8 block of a full-resolution component
// (its DC coefficient), so a file holds at most this many pixels a byte.
constexpr int64_t kMaxPixelsPerByte = 8 * 64;
// libjpeg's own working memory (a progressive file keeps the coefficients of the whole image) is
// held to twice what the pixels of the largest picture take.
constexpr long kMaxLibraryMemory = long(MaxGraphicPixels) * 8;
// Files are read whole before decoding.
constexpr Int64 kMaxFileBytes = Int64(1) << 28;

uint32_t PixelOf(const JSAMPLE* s, J_COLOR_SPACE space) {
  switch (space) {
    case JCS_GRAYSCALE: return (uint32_t(s[0]) << 16) | (uint32_t(s[0]) << 8) | s[0];
    case JCS_CMYK: {
      // Adobe's inverted CMYK, as JPEG files carry it.
      auto c = [&](int i) { return uint32_t(s[i]) * s[3] / 255; };
      return (c(0) << 16) | (c(1) << 8) | c(2);
    }
    default: return (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2];
  }
}

bool Refuse(jpeg_decompress_struct& info, ErrorManager& error, const char* reason) {
  error.Code = JERR_IMAGE_TOO_BIG;
  std::snprintf(error.Message, sizeof(error.Message), "%s", reason);
  jpeg_destroy_decompress(&info);
  return false;
}

bool DecodeInto(const std::vector<Byte>& data, const DecodeOptions& o, DecodedJpeg& out, ErrorManager& error) {
  jpeg_decompress_struct info;
  Bind(error, reinterpret_cast<j_common_ptr>(&info));
  jpeg_create_decompress(&info);
  if (setjmp(error.Jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.mem->max_memory_to_use = kMaxLibraryMemory;
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  // Checked before libjpeg or this function takes memory for the pixels.
  if (int64_t(info.image_width) * info.image_height > int64_t(data.size()) * kMaxPixelsPerByte)
    return Refuse(info, error, "Image is too large for its data");
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(o.ScaleDenominator);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = o.Grayscale ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  info.dct_method = o.Fast ? JDCT_IFAST : JDCT_ISLOW;
  info.do_fancy_upsampling = o.Fast ? FALSE : TRUE;
  jpeg_calc_output_dimensions(&info);
  if (int64_t(info.output_width) * info.output_height > MaxGraphicPixels) return Refuse(info, error, kTooLarge);
  jpeg_start_decompress(&info);
  out.Width = int(info.output_width);
  out.Height = int(info.output_height);
  out.Pixels.resize(size_t(out.Width) * size_t(out.Height));
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * info.output_components, 1);
  while (info.output_scanline < info.output_height) {
    const size_t y = info.output_scanline;
    jpeg_read_scanlines(&info, row, 1);
    for (int x = 0; x < out.Width; ++x)
      out.Pixels[y * size_t(out.Width) + size_t(x)] =
          PixelOf(row[0] + size_t(x) * info.output_components, info.out_color_space);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

struct Encoded {
  unsigned char* Buffer = nullptr;
  unsigned long Size = 0;
  ~Encoded() { std::free(Buffer); }
};

bool EncodeInto(const TPixelBuffer& px, int quality, bool grayscale, Encoded& out, std::vector<JSAMPLE>& row,
                ErrorManager& error) {
  jpeg_compress_struct info;
  Bind(error, reinterpret_cast<j_common_ptr>(&info));
  jpeg_create_compress(&info);
  if (setjmp(error.Jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_mem_dest(&info, &out.Buffer, &out.Size);
  info.image_width = JDIMENSION(px.Width);
  info.image_height = JDIMENSION(px.Height);
  info.input_components = grayscale ? 1 : 3;
  info.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const uint32_t* src = px.Bits + size_t(info.next_scanline) * px.Stride;
    for (int x = 0; x < px.Width; ++x) {
      const uint32_t r = (src[x] >> 16) & 0xFF, g = (src[x] >> 8) & 0xFF, b = src[x] & 0xFF;
      if (grayscale) {
        row[size_t(x)] = JSAMPLE((r * 299 + g * 587 + b * 114 + 500) / 1000);
      } else {
        row[3 * size_t(x)] = JSAMPLE(r);
        row[3 * size_t(x) + 1] = JSAMPLE(g);
        row[3 * size_t(x) + 2] = JSAMPLE(b);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

std::unique_ptr<TBitmap> Decode(const std::vector<Byte>& data, const DecodeOptions& o) {
  DecodedJpeg decoded;
  ErrorManager error;
  if (!DecodeInto(data, o, decoded, error)) Fail(error);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(decoded.Width, decoded.Height);
  for (int y = 0; y < decoded.Height; ++y)
    std::memcpy(bitmap->GetScanLine(y), &decoded.Pixels[size_t(y) * size_t(decoded.Width)], size_t(decoded.Width) * 4);
  return bitmap;
}

std::vector<Byte> Encode(TBitmap* bitmap, int quality, bool grayscale) {
  const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) std::memcpy(&pixels[size_t(y) * size_t(w)], bitmap->GetScanLine(y), size_t(w) * 4);
  const TPixelBuffer px{pixels.data(), w, h, w, false};
  Encoded encoded;
  ErrorManager error;
  std::vector<JSAMPLE> row(size_t(w) * 3);
  if (!EncodeInto(px, quality, grayscale, encoded, row, error)) Fail(error);
  return {encoded.Buffer, encoded.Buffer + encoded.Size};
}

}  // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Options(std::function<void()> change) {
  // The data are the image from now on: a bitmap without data is compressed first.
  if (data_.empty() && bitmap_) Compress();
  change();
  bitmap_.reset();
  Changed(this);
}

void TJPEGImage::SetGrayscale(bool Value) {
  if (Value != grayscale_) Options([&] { grayscale_ = Value; });
}
void TJPEGImage::SetScale(TJPEGScale Value) {
  if (Value != scale_) Options([&] { scale_ = Value; });
}
void TJPEGImage::SetPerformance(TJPEGPerformance Value) {
  if (Value != performance_) Options([&] { performance_ = Value; });
}
void TJPEGImage::SetCompressionQuality(Integer Value) {
  if (Value < 1 || Value > 100) throw EInvalidGraphicOperation("JPEG compression quality must be between 1 and 100");
  quality_ = Value;
}

void TJPEGImage::Compress() {
  if (!bitmap_ || bitmap_->GetEmpty()) return;
  data_ = Encode(bitmap_.get(), quality_, grayscale_);
}

void TJPEGImage::DIBNeeded() {
  if (bitmap_ || data_.empty()) return;
  bitmap_ = Decode(data_, {1 << scale_, grayscale_, performance_ == jpBestSpeed});
}

TBitmap* TJPEGImage::GetBitmap() {
  DIBNeeded();
  if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
  return bitmap_.get();
}

Integer TJPEGImage::GetWidth() { return GetEmpty() ? 0 : GetBitmap()->GetWidth(); }
Integer TJPEGImage::GetHeight() { return GetEmpty() ? 0 : GetBitmap()->GetHeight(); }
void TJPEGImage::SetWidth(Integer Value) {
  if (Value != GetWidth()) throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}
void TJPEGImage::SetHeight(Integer Value) {
  if (Value != GetHeight()) throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}

void TJPEGImage::Assign(TPersistent* Source) {
  if (!Source) {
    data_.clear();
    bitmap_.reset();
    Changed(this);
    return;
  }
  if (auto* j = dynamic_cast<TJPEGImage*>(Source)) {
    if (j == this) return;
    j->Compress();
    if (j->data_.empty() && !j->bitmap_) return Assign(nullptr);
    data_ = j->data_;
    quality_ = j->quality_;
    grayscale_ = j->grayscale_;
    scale_ = j->scale_;
    performance_ = j->performance_;
    bitmap_.reset();
    Changed(this);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(b);
    copy->SetPixelFormat(pf24bit);
    bitmap_ = std::move(copy);
    data_.clear();
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
    b->Assign(GetEmpty() ? nullptr : GetBitmap());
    return;
  }
  TGraphic::AssignTo(Dest);
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
  const Int64 available = Stream->GetSize() - Stream->GetPosition();
  if (available <= 0) Fail(JERR_INPUT_EMPTY, "Empty input file");
  if (available > kMaxFileBytes) Fail(JERR_IMAGE_TOO_BIG, kTooLarge);
  std::vector<Byte> data(static_cast<size_t>(available));
  Stream->ReadBuffer(data.data(), Integer(data.size()));
  auto bitmap = Decode(data, {1 << scale_, grayscale_, performance_ == jpBestSpeed});
  data_ = std::move(data);
  bitmap_ = std::move(bitmap);
  Changed(this);
}

void TJPEGImage::SaveToStream(TStream* Stream) {
  if (data_.empty()) Compress();
  if (!data_.empty()) Stream->WriteBuffer(data_.data(), Integer(data_.size()));
}

void TJPEGImage::ReadData(TStream* Stream) {
  LongInt size = 0;
  Stream->ReadBuffer(&size, 4);
  if (size <= 0 || size > Stream->GetSize() - Stream->GetPosition())
    Fail(JERR_INPUT_EOF, "Premature end of input file");
  TMemoryStream data;
  data.CopyFrom(Stream, size);
  data.SetPosition(0);
  LoadFromStream(&data);
}

void TJPEGImage::WriteData(TStream* Stream) {
  TMemoryStream data;
  SaveToStream(&data);
  const LongInt size = LongInt(data.GetSize());
  Stream->WriteBuffer(&size, 4);
  Stream->WriteBuffer(data.GetMemory(), size);
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!GetEmpty()) GetBitmap()->Draw(ACanvas, Rect);
}
