#pragma once
// Image lists: equally sized images with masks, drawn normally, transparently, blended with a
// colour, as their mask, or disabled (embossed). ImageList_DrawEx is the drawing routine with the
// window system's flags; a list's handle is the list itself.
//
// Blending mixes colours: 50% (ILD_BLEND50, ILD_SELECTED) or 25% (ILD_BLEND25, ILD_FOCUS) of the
// blend colour over the image; CLR_DEFAULT blends with the highlight colour, CLR_NONE with what
// lies under the image.

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Listeners.h"

class TCustomImageList;
using HIMAGELIST = TCustomImageList*;

inline constexpr UINT ILD_NORMAL = 0x0, ILD_TRANSPARENT = 0x1, ILD_BLEND25 = 0x2, ILD_FOCUS = ILD_BLEND25,
                      ILD_BLEND50 = 0x4, ILD_SELECTED = ILD_BLEND50, ILD_BLEND = ILD_BLEND50, ILD_MASK = 0x10,
                      ILD_IMAGE = 0x20;

// Draws image i at (x, y). dx, dy: the part of the image drawn (0: all). rgbBk: the colour of the
// masked pixels (CLR_NONE: transparent, CLR_DEFAULT: the list's BkColor); rgbFg: the blend colour.
BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk, COLORREF rgbFg,
                      UINT fStyle);

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
VCL_ENUM_TYPEINFO(TDrawingStyle, "dsFocus", "dsSelected", "dsNormal", "dsTransparent")
enum TImageType { itImage, itMask };
VCL_ENUM_TYPEINFO(TImageType, "itImage", "itMask")
enum TResType { rtBitmap, rtCursor, rtIcon };
enum TLoadResource { lrDefaultColor, lrDefaultSize, lrFromFile, lrMap3DColors, lrTransparent, lrMonoChrome };
using TLoadResources = Set<TLoadResource>;

// Tells a control that the images of a list it shows have changed.
class TChangeLink : public TObject {
  VCL_DECLARE_CLASS(TChangeLink, TObject)
public:
  ~TChangeLink() override;
  TCustomImageList* GetSender() const { return sender_; }
  void SetSender(TCustomImageList* Value) { sender_ = Value; }
  virtual void Change();
  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

private:
  TNotifyEvent onChange_;
  TCustomImageList* sender_ = nullptr;
};

class TCustomImageList : public TComponent {
  VCL_DECLARE_CLASS(TCustomImageList, TComponent)
public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;
  static void DescribePublished(TPublishedInfo& P);

  HIMAGELIST GetHandle() { return this; }
  Integer GetCount() const { return static_cast<Integer>(images_.size()); }
  Integer GetWidth() const { return width_; }
  Integer GetHeight() const { return height_; }
  // Changing the size empties the list.
  void SetWidth(Integer Value);
  void SetHeight(Integer Value);
  TColor GetBkColor() const { return bkColor_; }
  void SetBkColor(TColor Value);
  TColor GetBlendColor() const { return blendColor_; }
  void SetBlendColor(TColor Value);
  TDrawingStyle GetDrawingStyle() const { return drawingStyle_; }
  void SetDrawingStyle(TDrawingStyle Value);
  TImageType GetImageType() const { return imageType_; }
  void SetImageType(TImageType Value);
  // Without masks every pixel of an image is drawn.
  bool GetMasked() const { return masked_; }
  void SetMasked(bool Value);

  // Image may be a strip of several images side by side; each becomes one entry. Mask: a
  // monochrome bitmap, white where the image is transparent (nullptr: opaque). Returns the index of
  // the first image added.
  Integer Add(TBitmap* Image, TBitmap* Mask);
  // Transparent where the image has MaskColor (clDefault: its bottom-left pixel).
  Integer AddMasked(TBitmap* Image, TColor MaskColor);
  Integer AddIcon(TIcon* Image);
  void Replace(Integer Index, TBitmap* Image, TBitmap* Mask);
  void ReplaceMasked(Integer Index, TBitmap* NewImage, TColor MaskColor);
  void Delete(Integer Index);
  void Clear();
  void Move(Integer CurIndex, Integer NewIndex);

  void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled = true);
  void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
            bool Enabled = true);
  // The image as a bitmap of the list's size (masked pixels white).
  void GetBitmap(Integer Index, TBitmap* Image);
  // All images side by side, and their masks (white = transparent); kept until the list changes.
  HBITMAP GetImageBitmap();
  HBITMAP GetMaskBitmap();

  // Replaces the images by the strip in the embedded bitmap resource, masked by MaskColor. False
  // when there is no such resource.
  bool ResourceLoad(TResType ResType, const String& Name, TColor MaskColor);
  // The same with the image width given (0: keep Width) and the height taken from the bitmap;
  // lrFromFile reads Name as a .bmp file. Other flags are accepted and have no effect here.
  bool GetResource(TResType ResType, const String& Name, Integer Width, TLoadResources LoadFlags, TColor MaskColor);

  void RegisterChanges(TChangeLink* Value);
  void UnRegisterChanges(TChangeLink* Value);
  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

protected:
  virtual void Change();

private:
  TNotifyEvent onChange_;
  friend BOOL ImageList_DrawEx(HIMAGELIST, int, HDC, int, int, int, int, COLORREF, COLORREF, UINT);
  struct Image {
    std::vector<uint32_t> Pixels;   // 0x00RRGGBB, top-down
    std::vector<bool> Transparent;  // the mask
  };
  std::vector<Image> Slice(TBitmap* image, const std::vector<bool>* transparent);
  void CheckIndex(Integer Index) const;
  void Resize(Integer width, Integer height);
  void DrawDisabled(HDC dc, Integer X, Integer Y, const Image& image);

  std::vector<Image> images_;
  TListenerList<TChangeLink> links_;
  Integer width_ = 16;
  Integer height_ = 16;
  TColor bkColor_ = clNone;
  TColor blendColor_ = clNone;
  TDrawingStyle drawingStyle_ = dsNormal;
  TImageType imageType_ = itImage;
  bool masked_ = true;
  std::unique_ptr<TBitmap> strip_;
  std::unique_ptr<TBitmap> maskStrip_;
};

class TImageList : public TCustomImageList {
  VCL_DECLARE_CLASS(TImageList, TCustomImageList)
public:
  using TCustomImageList::TCustomImageList;
};
