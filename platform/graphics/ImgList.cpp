// Image lists: images and masks kept as pixels, drawn pixel by pixel through the DC.

#include "platform/classes/PublishedDescription.h"
#include "platform/graphics/ImgList.h"

#include <algorithm>

#include "platform/graphics/GdiInternal.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Resources.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// clNone and clDefault as the drawing routine's CLR_NONE and CLR_DEFAULT.
COLORREF RgbOf(TColor c) {
  if (c == clNone) return CLR_NONE;
  if (c == clDefault) return CLR_DEFAULT;
  return ColorToRGB(c);
}

COLORREF Mix(COLORREF image, COLORREF with, int percent) {
  auto channel = [&](int shift) {
    const uint32_t a = (image >> shift) & 0xFF, b = (with >> shift) & 0xFF;
    return ((a * uint32_t(100 - percent) + b * uint32_t(percent) + 50) / 100) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

UINT StyleFlags(TDrawingStyle style, TImageType type) {
  static const UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  return kStyles[style] | (type == itMask ? ILD_MASK : ILD_NORMAL);
}

}  // namespace

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk, COLORREF rgbFg,
                      UINT fStyle) {
  if (!himl || i < 0 || i >= himl->GetCount() || !hdcDst) return FALSE;
  const auto& image = himl->images_[size_t(i)];
  const int w = dx > 0 ? std::min(dx, himl->width_) : himl->width_;
  const int h = dy > 0 ? std::min(dy, himl->height_) : himl->height_;
  const COLORREF bk = rgbBk == CLR_DEFAULT ? RgbOf(himl->bkColor_) : rgbBk;
  const bool transparent = (fStyle & ILD_TRANSPARENT) || bk == CLR_NONE;
  const int blend = (fStyle & ILD_BLEND50) ? 50 : (fStyle & ILD_BLEND25) ? 25 : 0;
  const COLORREF fg = rgbFg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : rgbFg;
  gdi::DcObj* d = gdi::LookupDc(hdcDst);
  if (!d) return FALSE;
  const gdi::DcPixels pixels(d);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const size_t at = size_t(row) * size_t(himl->width_) + size_t(col);
      const bool masked = himl->masked_ && image.Transparent[at];
      if (fStyle & ILD_MASK) {
        pixels.Set(x + col, y + row, masked ? kWhite : RGB(0, 0, 0));
        continue;
      }
      if (masked) {
        if (!transparent) pixels.Set(x + col, y + row, bk);
        continue;
      }
      COLORREF c = gdi::ToColorRef(image.Pixels[at]);
      if (blend) {
        const COLORREF under = fg == CLR_NONE ? pixels.Get(x + col, y + row) : fg;
        if (under == CLR_INVALID) continue;
        c = Mix(c, under, blend);
      }
      pixels.Set(x + col, y + row, c);
    }
  }
  return TRUE;
}

// ==== TChangeLink =======================================================================================
VCL_IMPLEMENT_CLASS(TChangeLink)

TChangeLink::~TChangeLink() {
  if (sender_) sender_->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (sender_) onChange_(sender_);
}

// ==== TCustomImageList ==================================================================================
VCL_IMPLEMENT_CLASS(TCustomImageList)
VCL_IMPLEMENT_CLASS(TImageList)

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
  links_.ForEach([](TChangeLink* link) { link->SetSender(nullptr); });
}

void TCustomImageList::DescribePublished(TPublishedInfo& P) {
  P.Property("BlendColor", &TCustomImageList::GetBlendColor, &TCustomImageList::SetBlendColor).Default(clNone);
  P.Property("BkColor", &TCustomImageList::GetBkColor, &TCustomImageList::SetBkColor).Default(clNone);
  P.Property("DrawingStyle", &TCustomImageList::GetDrawingStyle, &TCustomImageList::SetDrawingStyle).Default(dsNormal);
  P.Property("Height", &TCustomImageList::GetHeight, &TCustomImageList::SetHeight).Default(16);
  P.Property("ImageType", &TCustomImageList::GetImageType, &TCustomImageList::SetImageType).Default(itImage);
  P.Property("Masked", &TCustomImageList::GetMasked, &TCustomImageList::SetMasked).Default(true);
  P.Property("Width", &TCustomImageList::GetWidth, &TCustomImageList::SetWidth).Default(16);
  P.Event("OnChange", &TCustomImageList::GetOnChange, &TCustomImageList::SetOnChange);
}

void TCustomImageList::Change() {
  strip_.reset();
  maskStrip_.reset();
  // A link told may stop following, or make another stop: each one still following is told once.
  // One may free the list: the change ends with it.
  if (!links_.ForEach([](TChangeLink* link) { link->Change(); })) return;
  onChange_(this);
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  // A link follows one list: the one it followed before lets it go.
  if (Value->GetSender() && Value->GetSender() != this) Value->GetSender()->UnRegisterChanges(Value);
  Value->SetSender(this);
  links_.Add(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  links_.Remove(Value);
  if (Value->GetSender() == this) Value->SetSender(nullptr);
}

void TCustomImageList::Resize(Integer width, Integer height) {
  if (width <= 0 || height <= 0) throw EInvalidOperation("Invalid image size");
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  images_.clear();
  Change();
}
void TCustomImageList::SetWidth(Integer Value) { Resize(Value, height_); }
void TCustomImageList::SetHeight(Integer Value) { Resize(width_, Value); }

template <class T>
static bool Update(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}
void TCustomImageList::SetBkColor(TColor Value) {
  if (Update(bkColor_, Value)) Change();
}
void TCustomImageList::SetBlendColor(TColor Value) {
  if (Update(blendColor_, Value)) Change();
}
void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
  if (Update(drawingStyle_, Value)) Change();
}
void TCustomImageList::SetImageType(TImageType Value) {
  if (Update(imageType_, Value)) Change();
}
void TCustomImageList::SetMasked(bool Value) {
  if (Update(masked_, Value)) Change();
}

void TCustomImageList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) throw EInvalidOperation("Invalid ImageList Index");
}

namespace {
// Flags for every pixel of the bitmap: white pixels of a mask, or pixels of the key colour.
std::vector<bool> MaskFlags(TBitmap* bitmap, std::optional<uint32_t> key) {
  std::vector<bool> flags(size_t(bitmap->GetWidth()) * size_t(bitmap->GetHeight()));
  for (int y = 0; y < bitmap->GetHeight(); ++y) {
    const auto* row = static_cast<const uint32_t*>(bitmap->GetScanLine(y));
    for (int x = 0; x < bitmap->GetWidth(); ++x) {
      const uint32_t p = row[x] & gdi::kRgbMask;
      flags[size_t(y) * bitmap->GetWidth() + x] = key ? p == *key : p != 0;
    }
  }
  return flags;
}

std::vector<bool> KeyMask(TBitmap* image, TColor maskColor) {
  const TColor key = maskColor == clDefault ? image->GetTransparentColor() : maskColor;
  return MaskFlags(image, gdi::ToPixel(ColorToRGB(key) & 0xFFFFFF));
}
}  // namespace

// The images of a strip; rows beyond the strip's height are transparent.
std::vector<TCustomImageList::Image> TCustomImageList::Slice(TBitmap* image, const std::vector<bool>* transparent) {
  std::vector<Image> out;
  if (!image || image->GetEmpty()) return out;
  const int count = image->GetWidth() / width_, stripWidth = image->GetWidth();
  for (int n = 0; n < count; ++n) {
    Image im{std::vector<uint32_t>(size_t(width_) * size_t(height_), 0),
             std::vector<bool>(size_t(width_) * size_t(height_), true)};
    for (int y = 0; y < std::min(height_, image->GetHeight()); ++y) {
      const auto* row = static_cast<const uint32_t*>(image->GetScanLine(y));
      for (int x = 0; x < width_; ++x) {
        const size_t from = size_t(y) * stripWidth + size_t(n * width_ + x);
        const size_t to = size_t(y) * width_ + x;
        im.Pixels[to] = row[n * width_ + x] & gdi::kRgbMask;
        im.Transparent[to] = transparent && (*transparent)[from];
      }
    }
    out.push_back(std::move(im));
  }
  return out;
}

Integer TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  std::vector<bool> flags;
  if (Mask && !Mask->GetEmpty()) {
    if (Mask->GetWidth() != Image->GetWidth() || Mask->GetHeight() != Image->GetHeight())
      throw EInvalidOperation("The mask must have the size of the image");
    flags = MaskFlags(Mask, std::nullopt);
  }
  auto added = Slice(Image, flags.empty() ? nullptr : &flags);
  const Integer first = GetCount();
  images_.insert(images_.end(), added.begin(), added.end());
  if (!added.empty()) Change();
  return added.empty() ? -1 : first;
}

Integer TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (!Image || Image->GetEmpty()) return -1;
  std::vector<bool> flags = KeyMask(Image, MaskColor);
  auto added = Slice(Image, &flags);
  const Integer first = GetCount();
  images_.insert(images_.end(), added.begin(), added.end());
  if (!added.empty()) Change();
  return added.empty() ? -1 : first;
}

Integer TCustomImageList::AddIcon(TIcon* Image) {
  if (!Image || Image->GetEmpty()) return -1;
  // The icon drawn at the list's size over a key colour that the icon does not use.
  TBitmap image, mask;
  image.SetSize(width_, height_);
  mask.SetSize(width_, height_);
  HDC idc = image.GetCanvas()->GetHandle(), mdc = mask.GetCanvas()->GetHandle();
  for (auto [to, from] : {std::pair{idc, Image->GetImageHandle()}, std::pair{mdc, Image->GetMaskHandle()}}) {
    TBitmapDC src(from);
    StretchBlt(to, 0, 0, width_, height_, src.GetHandle(), 0, 0, Image->GetWidth(), Image->GetHeight(), SRCCOPY);
  }
  if (Image->HasAlpha())
    for (int y = 0; y < height_; ++y) {
      const auto* ip = static_cast<uint32_t*>(image.GetScanLine(y));
      auto* mp = static_cast<uint32_t*>(mask.GetScanLine(y));
      for (int x = 0; x < width_; ++x) mp[x] = (ip[x] >> 24) < 128 ? gdi::kRgbMask : 0;
    }
  return Add(&image, &mask);
}

void TCustomImageList::Replace(Integer Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index);
  std::vector<bool> flags;
  if (Mask && !Mask->GetEmpty()) flags = MaskFlags(Mask, std::nullopt);
  auto images = Slice(Image, flags.empty() ? nullptr : &flags);
  if (images.empty()) throw EInvalidOperation("Failed to replace image");
  images_[size_t(Index)] = std::move(images[0]);
  Change();
}

void TCustomImageList::ReplaceMasked(Integer Index, TBitmap* NewImage, TColor MaskColor) {
  CheckIndex(Index);
  if (!NewImage || NewImage->GetEmpty()) throw EInvalidOperation("Failed to replace image");
  std::vector<bool> flags = KeyMask(NewImage, MaskColor);
  auto images = Slice(NewImage, &flags);
  if (images.empty()) throw EInvalidOperation("Failed to replace image");
  images_[size_t(Index)] = std::move(images[0]);
  Change();
}

void TCustomImageList::Delete(Integer Index) {
  CheckIndex(Index);
  images_.erase(images_.begin() + Index);
  Change();
}

void TCustomImageList::Clear() {
  images_.clear();
  Change();
}

void TCustomImageList::Move(Integer CurIndex, Integer NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (CurIndex == NewIndex) return;
  Image moved = std::move(images_[size_t(CurIndex)]);
  images_.erase(images_.begin() + CurIndex);
  images_.insert(images_.begin() + NewIndex, std::move(moved));
  Change();
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled) {
  Draw(Canvas, X, Y, Index, drawingStyle_, imageType_, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
  if (Index < 0 || Index >= GetCount()) return;
  HDC dc = Canvas->GetHandle();
  if (Enabled)
    ImageList_DrawEx(this, Index, dc, X, Y, 0, 0, CLR_DEFAULT, RgbOf(blendColor_),
                     StyleFlags(ADrawingStyle, AImageType));
  else
    DrawDisabled(dc, X, Y, images_[size_t(Index)]);
}

// The embossed look of a disabled image: every drawn pixel that is not white is ink; the ink is
// painted in the highlight colour one pixel down and right, then in the shadow colour in place.
void TCustomImageList::DrawDisabled(HDC dc, Integer X, Integer Y, const Image& image) {
  const struct {
    int Offset;
    int Color;
  } passes[] = {{1, COLOR_BTNHIGHLIGHT}, {0, COLOR_BTNSHADOW}};
  gdi::DcObj* d = gdi::LookupDc(dc);
  if (!d) return;
  const gdi::DcPixels pixels(d);
  for (const auto& pass : passes) {
    const COLORREF color = GetSysColor(pass.Color);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const size_t at = size_t(y) * width_ + x;
        if ((masked_ && image.Transparent[at]) || image.Pixels[at] == gdi::kRgbMask) continue;
        pixels.Set(X + x + pass.Offset, Y + y + pass.Offset, color);
      }
  }
}

void TCustomImageList::GetBitmap(Integer Index, TBitmap* Image) {
  CheckIndex(Index);
  Image->Assign(nullptr);
  Image->SetSize(width_, height_);
  ImageList_DrawEx(this, Index, Image->GetCanvas()->GetHandle(), 0, 0, 0, 0, CLR_DEFAULT, CLR_NONE, ILD_NORMAL);
}

HBITMAP TCustomImageList::GetImageBitmap() {
  if (!strip_) {
    strip_ = std::make_unique<TBitmap>();
    maskStrip_ = std::make_unique<TBitmap>();
    maskStrip_->SetPixelFormat(pf1bit);
    strip_->SetSize(width_ * GetCount(), height_);
    maskStrip_->SetSize(width_ * GetCount(), height_);
    for (int y = 0; y < height_ && GetCount() > 0; ++y) {
      auto* ip = static_cast<uint32_t*>(strip_->GetScanLine(y));
      auto* mp = static_cast<uint32_t*>(maskStrip_->GetScanLine(y));
      for (int n = 0; n < GetCount(); ++n)
        for (int x = 0; x < width_; ++x) {
          const size_t at = size_t(y) * width_ + x;
          ip[n * width_ + x] = images_[size_t(n)].Pixels[at];
          mp[n * width_ + x] = images_[size_t(n)].Transparent[at] ? gdi::kRgbMask : 0;
        }
    }
  }
  return strip_->GetHandle();
}

HBITMAP TCustomImageList::GetMaskBitmap() {
  GetImageBitmap();
  return maskStrip_->GetHandle();
}

bool TCustomImageList::ResourceLoad(TResType ResType, const String& Name, TColor MaskColor) {
  return GetResource(ResType, Name, 0, {}, MaskColor);
}

bool TCustomImageList::GetResource(TResType ResType, const String& Name, Integer Width, TLoadResources LoadFlags,
                                   TColor MaskColor) {
  if (ResType != rtBitmap) return false;
  TBitmap bitmap;
  if (LoadFlags.Contains(lrFromFile)) {
    if (!FileExists(Name)) return false;
    bitmap.LoadFromFile(Name);
  } else {
    TResourceData data;
    if (!FindResourceData(Name, RT_BITMAP, data)) return false;
    bitmap.LoadFromResourceName(Name);
  }
  const Integer width = Width > 0 ? Width : width_;
  width_ = width;
  height_ = Width > 0 ? bitmap.GetHeight() : height_;
  images_.clear();
  std::vector<bool> flags = KeyMask(&bitmap, MaskColor);
  images_ = Slice(&bitmap, &flags);
  Change();
  return true;
}
