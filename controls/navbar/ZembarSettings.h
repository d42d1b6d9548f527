#pragma once
// The small settings objects the navigation bar and its headers own: borders, image lists,
// gradients, backgrounds, the body glyph, status-button and XP-view colours, the bundle of fonts,
// pens and sizes ("bar settings"), and the caption editor's settings. Each reports its changes
// through OnChangeParameter; the bar installs a handler that repaints.

#include <array>
#include <memory>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/vcl/ComCtrls.h"

enum TfepGradientStyle {
  gtCornerTopLeft,
  gtCornerTopRight,
  gtCornerBottomRight,
  gtCornerBottomLeft,
  gtDiagonalRising,
  gtDiagonalFalling,
  gtEllipse,
  gtPyramid,
  gtVerticalToCenter,
  gtHorizontalToCenter,
  gtLeftToRight,
  gtTopToBottom
};
VCL_ENUM_TYPEINFO(TfepGradientStyle, "gtCornerTopLeft", "gtCornerTopRight", "gtCornerBottomRight", "gtCornerBottomLeft",
                  "gtDiagonalRising", "gtDiagonalFalling", "gtEllipse", "gtPyramid", "gtVerticalToCenter",
                  "gtHorizontalToCenter", "gtLeftToRight", "gtTopToBottom")
enum TfepGradientDirection { gdNormal, gdInverse };
VCL_ENUM_TYPEINFO(TfepGradientDirection, "gdNormal", "gdInverse")
enum TfepBitmapCopy { bcMergeCopy, bcMergePaint, bcSrcCopy, bcSrcErase, bcSrcPaint };
VCL_ENUM_TYPEINFO(TfepBitmapCopy, "bcMergeCopy", "bcMergePaint", "bcSrcCopy", "bcSrcErase", "bcSrcPaint")
enum TfepBackgroundStyle { btBitmap, btGradient, btSolid, btTileBitmap, btTransparent };
VCL_ENUM_TYPEINFO(TfepBackgroundStyle, "btBitmap", "btGradient", "btSolid", "btTileBitmap", "btTransparent")
enum TfepGlyphPosition { gpTopLeft, gpTopRight, gpBottomLeft, gpBottomRight, gpCenter };
VCL_ENUM_TYPEINFO(TfepGlyphPosition, "gpTopLeft", "gpTopRight", "gpBottomLeft", "gpBottomRight", "gpCenter")
enum TfepCaptionStyle { csButtonStyle, csCustomDraw };
VCL_ENUM_TYPEINFO(TfepCaptionStyle, "csButtonStyle", "csCustomDraw")
enum TfepGlyphLayout { glGlyphLeft, glGlyphRight, glGlyphCenter };
VCL_ENUM_TYPEINFO(TfepGlyphLayout, "glGlyphLeft", "glGlyphRight", "glGlyphCenter")
enum TfepButtonStyle { bsLarge, bsSmall };
VCL_ENUM_TYPEINFO(TfepButtonStyle, "bsLarge", "bsSmall")
enum TfepButtonView { bvBig, bvExplorer, bvNormal, bvToolBox, bvWindows2000, bvWindowsXP };
VCL_ENUM_TYPEINFO(TfepButtonView, "bvBig", "bvExplorer", "bvNormal", "bvToolBox", "bvWindows2000", "bvWindowsXP")

// The common part of every settings object: the change report.
class TfepPersistent : public TPersistent {
  VCL_DECLARE_CLASS(TfepPersistent, TPersistent)
public:
  static void DescribePublished(TPublishedInfo& P);
  virtual void SetOnChangeParameter(const TNotifyEvent& Value) { onChangeParameter_ = Value; }
  const TNotifyEvent& GetOnChangeParameter() const { return onChangeParameter_; }
  // Fires OnChangeParameter with this object as Sender.
  virtual void Changed();

protected:
  // Stores Value in Field and reports a change when they differ.
  template <class T>
  void Update(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }
  TNotifyEvent onChangeParameter_;
};

class TfepBorder : public TfepPersistent {
  VCL_DECLARE_CLASS(TfepBorder, TfepPersistent)
public:
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  // Index 1 Top, 2 Bottom, 3 Left, 4 Right, 5 Separator; any other index reads 0. Writing always
  // reports a change.
  Word GetWidth(Integer Index) const;
  void SetWidth(Integer Index, Word Value);

private:
  std::array<Word, 5> widths_{5, 5, 5, 5, 5};
};

// Image lists held through change links: a change inside a list reports a change here.
class TfepImageLists : public TfepPersistent {
  VCL_DECLARE_CLASS(TfepImageLists, TfepPersistent)
public:
  TfepImageLists(TComponent* Owner, Integer Count);
  void Assign(TPersistent* Source) override;
  // Index from 1; always reports a change.
  TCustomImageList* GetList(Integer Index) const;
  void SetList(Integer Index, TCustomImageList* Value);
  // Clears any reference to the removed component.
  void Removed(TComponent* AComponent);
  TComponent* GetOwnerComponent() const { return owner_; }

private:
  TComponent* owner_;
  std::vector<std::unique_ptr<TImageListRef>> lists_;
};

class TfepButtonImages : public TfepImageLists {
  VCL_DECLARE_CLASS(TfepButtonImages, TfepImageLists)
public:
  explicit TfepButtonImages(TComponent* Owner) : TfepImageLists(Owner, 6) {}
  static void DescribePublished(TPublishedInfo& P);
};

class TfepHeaderImages : public TfepImageLists {
  VCL_DECLARE_CLASS(TfepHeaderImages, TfepImageLists)
public:
  explicit TfepHeaderImages(TComponent* Owner) : TfepImageLists(Owner, 2) {}
  static void DescribePublished(TPublishedInfo& P);
};

class TfepGradient : public TfepPersistent {
  VCL_DECLARE_CLASS(TfepGradient, TfepPersistent)
public:
  TfepGradient();
  ~TfepGradient() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  TColor GetBeginColor() const { return begin_; }
  void SetBeginColor(TColor Value);
  TColor GetEndColor() const { return end_; }
  void SetEndColor(TColor Value);
  TfepGradientStyle GetDrawStyle() const { return style_; }
  void SetDrawStyle(TfepGradientStyle Value);
  TfepGradientDirection GetDirection() const { return direction_; }
  void SetDirection(TfepGradientDirection Value);

  // Entry k of the 256-colour ramp (0x00BBGGRR).
  TColor GetRamp(Integer k) const { return ramp_[size_t(k & 255)]; }
  // Renders into the cache when the size differs from the last one, then copies the cache onto
  // Canvas at Rect's top-left. Without a canvas only the cache is brought up to date.
  virtual void Draw(TCanvas* Canvas, const TRect& Rect);
  // How many times the cache was rendered (a draw at an unchanged size renders nothing).
  Integer GetRenderCount() const { return renders_; }

private:
  void Rebuild();
  void Render(Integer W, Integer H);
  TColor begin_ = clBtnFace;
  TColor end_ = TColor(0xFF0000);
  TfepGradientStyle style_ = gtLeftToRight;
  TfepGradientDirection direction_ = gdNormal;
  std::array<TColor, 256> ramp_{};
  TRect cached_;
  std::unique_ptr<TBitmap> cache_;
  Integer renders_ = 0;
};

class TfepCustomBackground : public TfepPersistent {
  VCL_DECLARE_CLASS(TfepCustomBackground, TfepPersistent)
public:
  explicit TfepCustomBackground(TColor InitialColor = clGray);
  ~TfepCustomBackground() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  void SetOnChangeParameter(const TNotifyEvent& Value) override;

  Byte GetAlphaBlend() const { return alpha_; }
  void SetAlphaBlend(Byte Value) { Update(alpha_, Value); }
  TBitmap* GetBitmap() const { return bitmap_.get(); }
  void SetBitmap(TBitmap* Value);
  TfepBitmapCopy GetBitmapCopy() const { return bitmapCopy_; }
  void SetBitmapCopy(TfepBitmapCopy Value) { Update(bitmapCopy_, Value); }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { Update(color_, Value); }
  TfepGradient* GetGradient() const { return gradient_.get(); }
  void SetGradient(TfepGradient* Value) { gradient_->Assign(Value); }
  bool GetGrayscale() const { return grayscale_; }
  void SetGrayscale(bool Value) { Update(grayscale_, Value); }
  TfepBackgroundStyle GetStyle() const { return style_; }
  void SetStyle(TfepBackgroundStyle Value) { Update(style_, Value); }

  // Paints Rect of Target (a 32-bit bitmap) by Style, then applies alpha and grey.
  virtual void Paint(TBitmap* Target, const TRect& Rect);
  // Whether Paint sets every pixel of its rectangle whatever was there: each style but the
  // transparent one fills the colour first, and alpha and grey then work on what it painted.
  bool IsOpaque() const { return style_ != btTransparent && !busy_; }

protected:
  virtual void FillColor(TCanvas* Canvas, const TRect& Rect);
  virtual void DrawBitmap(TCanvas* Canvas, const TRect& Rect, bool Tiled);
  virtual void ApplyAlpha(TBitmap* Target, const TRect& Rect);
  virtual void ApplyGrayscale(TBitmap* Target, const TRect& Rect);

private:
  Byte alpha_ = 255;
  std::unique_ptr<TBitmap> bitmap_;
  TfepBitmapCopy bitmapCopy_ = bcSrcCopy;
  TColor color_;
  std::unique_ptr<TfepGradient> gradient_;
  bool grayscale_ = false;
  TfepBackgroundStyle style_ = btSolid;
  bool busy_ = false;
};

class TfepBackground : public TfepCustomBackground {
  VCL_DECLARE_CLASS(TfepBackground, TfepCustomBackground)
public:
  TfepBackground() : TfepCustomBackground(clGray) {}
};

class TfepButtonBackground : public TfepCustomBackground {
  VCL_DECLARE_CLASS(TfepButtonBackground, TfepCustomBackground)
public:
  TfepButtonBackground() : TfepCustomBackground(clBtnFace) {}
};

class TfepGlyph : public TfepPersistent {
  VCL_DECLARE_CLASS(TfepGlyph, TfepPersistent)
public:
  TfepGlyph();
  ~TfepGlyph() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  TfepGlyphPosition GetPosition() const { return position_; }
  void SetPosition(TfepGlyphPosition Value) { Update(position_, Value); }
  TBitmap* GetBitmap() const { return bitmap_.get(); }
  void SetBitmap(TBitmap* Value);
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool Value) { Update(transparent_, Value); }
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value) { Update(visible_, Value); }

  // Draws the picture into Rect of Canvas at its position, clipped to Rect.
  void Draw(TCanvas* Canvas, const TRect& Rect);

private:
  TfepGlyphPosition position_ = gpBottomRight;
  std::unique_ptr<TBitmap> bitmap_;
  bool transparent_ = true;
  bool visible_ = true;
  bool busy_ = false;
};

class TfepStatusButton : public TfepPersistent {
  VCL_DECLARE_CLASS(TfepStatusButton, TfepPersistent)
public:
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  // Index 1 ArrowColor, 2 Background, 3 BorderColor; another index reads clBtnFace. Writing
  // always reports a change.
  TColor GetColor(Integer Index) const;
  void SetColor(Integer Index, TColor Value);
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool Value) { Update(transparent_, Value); }

private:
  std::array<TColor, 3> colors_{clBlack, clWhite, clGray};
  bool transparent_ = false;
};

class TfepXPColors : public TfepPersistent {
  VCL_DECLARE_CLASS(TfepXPColors, TfepPersistent)
public:
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  // Back to the initial colours without a change report.
  void Reset();

  TColor GetBorderColor() const { return border_; }
  void SetBorderColor(TColor Value) { Update(border_, Value); }
  TColor GetBackground() const { return background_; }
  void SetBackground(TColor Value) { Update(background_, Value); }
  // Stored without a change report.
  TColor GetPressedBackground() const { return pressed_; }
  void SetPressedBackground(TColor Value) { pressed_ = Value; }
  bool GetUseShadow() const { return useShadow_; }
  void SetUseShadow(bool Value) { Update(useShadow_, Value); }
  TColor GetShadowColor() const { return shadow_; }
  void SetShadowColor(TColor Value) { Update(shadow_, Value); }

private:
  TColor border_ = TColor(0x800000);
  TColor background_ = TColor(14199984);
  TColor pressed_ = TColor(13076383);
  bool useShadow_ = true;
  TColor shadow_ = clBlack;
};

class TfepBarSettings : public TfepPersistent {
  VCL_DECLARE_CLASS(TfepBarSettings, TfepPersistent)
public:
  TfepBarSettings();
  ~TfepBarSettings() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment Value) { Update(alignment_, Value); }
  // Index 1 ButtonUp, 2 ButtonDown, 3 ButtonFocused, 4 ButtonDisabled.
  TfepButtonBackground* GetButtonBackground(Integer Index) const;
  void SetButtonBackground(Integer Index, TfepButtonBackground* Value);
  TFont* GetButtonFont() const { return buttonFont_.get(); }
  void SetButtonFont(TFont* Value) { buttonFont_->Assign(Value); }
  TFont* GetButtonHighlightFont() const { return buttonHighlightFont_.get(); }
  void SetButtonHighlightFont(TFont* Value) { buttonHighlightFont_->Assign(Value); }
  TfepButtonStyle GetButtonStyle() const { return buttonStyle_; }
  void SetButtonStyle(TfepButtonStyle Value) { Update(buttonStyle_, Value); }
  TfepButtonView GetButtonView() const { return buttonView_; }
  void SetButtonView(TfepButtonView Value) { Update(buttonView_, Value); }
  TfepCaptionStyle GetCaptionStyle() const { return captionStyle_; }
  void SetCaptionStyle(TfepCaptionStyle Value) { Update(captionStyle_, Value); }
  TPen* GetCaptionPen() const { return captionPen_.get(); }
  void SetCaptionPen(TPen* Value) { captionPen_->Assign(Value); }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { Update(color_, Value); }
  Integer GetDistance() const { return distance_; }
  void SetDistance(Integer Value) { Update(distance_, Value); }
  Word GetExplorerAddOn() const { return explorerAddOn_; }
  void SetExplorerAddOn(Word Value) { Update(explorerAddOn_, Value); }
  TFont* GetFont() const { return font_.get(); }
  void SetFont(TFont* Value) { font_->Assign(Value); }
  Integer GetGlyphTop() const { return glyphTop_; }
  void SetGlyphTop(Integer Value) { Update(glyphTop_, Value); }
  TPen* GetHeaderPen() const { return headerPen_.get(); }
  void SetHeaderPen(TPen* Value) { headerPen_->Assign(Value); }
  TFont* GetHighlightFont() const { return highlightFont_.get(); }
  void SetHighlightFont(TFont* Value) { highlightFont_->Assign(Value); }
  Integer GetHeight() const { return height_; }
  void SetHeight(Integer Value) { Update(height_, Value); }
  bool GetKeySupport() const { return keySupport_; }
  void SetKeySupport(bool Value) { Update(keySupport_, Value); }
  TfepGlyphLayout GetLayout() const { return layout_; }
  void SetLayout(TfepGlyphLayout Value) { Update(layout_, Value); }
  // Index 1 LargeWidth, 2 LargeHeight, 3 SmallHeight; another index reads -1 and is not written.
  Integer GetSize(Integer Index) const;
  void SetSize(Integer Index, Integer Value);
  Integer GetPicLabDistance() const { return picLabDistance_; }
  void SetPicLabDistance(Integer Value) { Update(picLabDistance_, Value); }
  TfepStatusButton* GetStatusButton() const { return statusButton_.get(); }
  void SetStatusButton(TfepStatusButton* Value) { statusButton_->Assign(Value); }
  TfepXPColors* GetXPColors() const { return xpColors_.get(); }
  void SetXPColors(TfepXPColors* Value) { xpColors_->Assign(Value); }

private:
  TAlignment alignment_ = taCenter;
  std::array<std::unique_ptr<TfepButtonBackground>, 4> buttons_;
  std::unique_ptr<TFont> buttonFont_, buttonHighlightFont_, font_, highlightFont_;
  std::unique_ptr<TPen> captionPen_, headerPen_;
  TfepButtonStyle buttonStyle_ = bsLarge;
  TfepButtonView buttonView_ = bvNormal;
  TfepCaptionStyle captionStyle_ = csButtonStyle;
  TColor color_ = clBtnFace;
  Integer distance_ = 2;
  Word explorerAddOn_ = 12;
  Integer glyphTop_ = 10;
  Integer height_ = 22;
  bool keySupport_ = true;
  TfepGlyphLayout layout_ = glGlyphLeft;
  std::array<Integer, 3> sizes_{60, 60, 20};
  Integer picLabDistance_ = 8;
  std::unique_ptr<TfepStatusButton> statusButton_;
  std::unique_ptr<TfepXPColors> xpColors_;
};

// Blends Rect of a 32-bit bitmap with Color at weight A (0..255): each channel becomes
// (A * colour + (255 - A) * pixel) / 256; pixels equal to the colour stay.
void fepBlend(TBitmap* Target, TRect Rect, Byte A, TColor Color);
