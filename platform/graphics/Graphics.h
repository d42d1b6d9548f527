#pragma once
// The class library's graphics: colours and cursors as identifiers, fonts, pens and brushes that
// create their drawing handles on demand, the canvas that draws with them on any device context,
// and the graphic classes (bitmaps, icons, metafiles; JPEG images in Jpeg.h) with the picture
// that holds any of them.
//
// Handles: a TFont, TPen or TBrush creates its GDI object when Handle is first asked for and keeps
// it until a property changes. Objects that were assigned from each other share one handle until
// one of them changes. A canvas selects its objects into its DC only when a drawing call needs
// them (RequiredState) and deselects them when they change, so the next call selects the new one.
//
// Bitmaps keep their pixels in a 32-bit DIB section (monochrome ones in the platform's 1-bit
// bitmap) whatever their PixelFormat says; PixelFormat decides how they are saved. ScanLine gives
// rows of 32-bit words 0xAARRGGBB.

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/TypInfo.h"
#include "platform/graphics/Gdi.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/SyncObjs.h"

class TStream;
class TFiler;

VELMORA_EXCEPTION(EInvalidGraphic, Exception)
VELMORA_EXCEPTION(EInvalidGraphicOperation, Exception)

// ==== Colours =====================================================================================
// A colour is an RGB value 0x00BBGGRR, a system colour (clSystemColor | COLOR_xxx), clNone or
// clDefault. Published TColor properties read and write as identifiers ("clBtnFace") where one
// exists, else as numbers.
enum TColor : int32_t {};
const TTypeInfo* VclEnumTypeInfo(TColor*);  // the integer type "TColor" with its identifiers

constexpr TColor clSystemColor = TColor(int32_t(0x80000000u));
constexpr TColor SystemColor(int index) { return TColor(int32_t(0x80000000u | unsigned(index))); }

constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SystemColor(COLOR_MENU);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SystemColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SystemColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);
constexpr TColor clHotLight = SystemColor(COLOR_HOTLIGHT);
constexpr TColor clGradientActiveCaption = SystemColor(COLOR_GRADIENTACTIVECAPTION);
constexpr TColor clGradientInactiveCaption = SystemColor(COLOR_GRADIENTINACTIVECAPTION);
constexpr TColor clMenuHighlight = SystemColor(COLOR_MENUHILIGHT);
constexpr TColor clMenuBar = SystemColor(COLOR_MENUBAR);

constexpr TColor clBlack = TColor(0x000000);
constexpr TColor clMaroon = TColor(0x000080);
constexpr TColor clGreen = TColor(0x008000);
constexpr TColor clOlive = TColor(0x008080);
constexpr TColor clNavy = TColor(0x800000);
constexpr TColor clPurple = TColor(0x800080);
constexpr TColor clTeal = TColor(0x808000);
constexpr TColor clGray = TColor(0x808080);
constexpr TColor clSilver = TColor(0xC0C0C0);
constexpr TColor clRed = TColor(0x0000FF);
constexpr TColor clLime = TColor(0x00FF00);
constexpr TColor clYellow = TColor(0x00FFFF);
constexpr TColor clBlue = TColor(0xFF0000);
constexpr TColor clFuchsia = TColor(0xFF00FF);
constexpr TColor clAqua = TColor(0xFFFF00);
constexpr TColor clLtGray = TColor(0xC0C0C0);
constexpr TColor clDkGray = TColor(0x808080);
constexpr TColor clWhite = TColor(0xFFFFFF);
constexpr TColor clMoneyGreen = TColor(0xC0DCC0);
constexpr TColor clSkyBlue = TColor(0xF0CAA6);
constexpr TColor clCream = TColor(0xF0FBFF);
constexpr TColor clMedGray = TColor(0xA4A0A0);
constexpr TColor clNone = TColor(0x1FFFFFFF);
constexpr TColor clDefault = TColor(0x20000000);

// The RGB value: system colours through GetSysColor, everything else unchanged.
COLORREF ColorToRGB(TColor Color);
// Identifier table lookups (case-insensitive); false when there is no entry.
bool ColorToIdent(Integer Color, String& Ident);
bool IdentToColor(const String& Ident, Integer& Color);
// "clRed", or "$00BBGGRR" when the colour has no name.
String ColorToString(TColor Color);
// An identifier, "$hex" or decimal; EConvertError for anything else.
TColor StringToColor(const String& S);
// Calls Proc with every colour identifier, in the table's order.
void GetColorValues(const std::function<void(const String&)>& Proc);

// ==== Cursors =====================================================================================
enum TCursor : int16_t {};
const TTypeInfo* VclEnumTypeInfo(TCursor*);  // the integer type "TCursor" with its identifiers

constexpr TCursor crDefault = TCursor(0);
constexpr TCursor crNone = TCursor(-1);
constexpr TCursor crArrow = TCursor(-2);
constexpr TCursor crCross = TCursor(-3);
constexpr TCursor crIBeam = TCursor(-4);
constexpr TCursor crSizeNESW = TCursor(-6);
constexpr TCursor crSizeNS = TCursor(-7);
constexpr TCursor crSizeNWSE = TCursor(-8);
constexpr TCursor crSizeWE = TCursor(-9);
constexpr TCursor crUpArrow = TCursor(-10);
constexpr TCursor crHourGlass = TCursor(-11);
constexpr TCursor crDrag = TCursor(-12);
constexpr TCursor crNoDrop = TCursor(-13);
constexpr TCursor crHSplit = TCursor(-14);
constexpr TCursor crVSplit = TCursor(-15);
constexpr TCursor crMultiDrag = TCursor(-16);
constexpr TCursor crSQLWait = TCursor(-17);
constexpr TCursor crNo = TCursor(-18);
constexpr TCursor crAppStart = TCursor(-19);
constexpr TCursor crHelp = TCursor(-20);
constexpr TCursor crHandPoint = TCursor(-21);
constexpr TCursor crSizeAll = TCursor(-22);
constexpr TCursor crSize = crSizeAll;

bool CursorToIdent(Integer Cursor, String& Ident);
bool IdentToCursor(const String& Ident, Integer& Cursor);

// ==== Character sets ================================================================================
enum TFontCharset : uint8_t {};
const TTypeInfo* VclEnumTypeInfo(TFontCharset*);  // "TFontCharset" with the *_CHARSET identifiers

bool CharsetToIdent(Integer Charset, String& Ident);
bool IdentToCharset(const String& Ident, Integer& Charset);

// ==== Enumerations ====================================================================================
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
VCL_ENUM_TYPEINFO(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
using TFontStyles = Set<TFontStyle>;
VCL_SET_TYPEINFO(TFontStyles)
enum TFontPitch { fpDefault, fpVariable, fpFixed };
VCL_ENUM_TYPEINFO(TFontPitch, "fpDefault", "fpVariable", "fpFixed")
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
VCL_ENUM_TYPEINFO(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame")
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
VCL_ENUM_TYPEINFO(TPenMode, "pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                  "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask",
                  "pmXor", "pmNotXor")
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
VCL_ENUM_TYPEINFO(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal",
                  "bsCross", "bsDiagCross")
enum TFillStyle { fsSurface, fsBorder };

// Copy modes are raster operation codes.
using TCopyMode = LongInt;
constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergeCopy = MERGECOPY,
                    cmMergePaint = MERGEPAINT, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                    cmPatCopy = PATCOPY, cmPatInvert = PATINVERT, cmPatPaint = PATPAINT, cmSrcAnd = SRCAND,
                    cmSrcCopy = SRCCOPY, cmSrcErase = SRCERASE, cmSrcInvert = SRCINVERT, cmSrcPaint = SRCPAINT,
                    cmWhiteness = WHITENESS;

enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = Set<TCanvasStates>;
enum TCanvasOrientation { coLeftToRight, coRightToLeft };

// Text formats of TCanvas::TextRect; each stands for the DrawText flag of the same meaning.
enum TTextFormats {
  tfBottom,
  tfCalcRect,
  tfCenter,
  tfEditControl,
  tfEndEllipsis,
  tfPathEllipsis,
  tfExpandTabs,
  tfExternalLeading,
  tfLeft,
  tfModifyString,
  tfNoClip,
  tfNoPrefix,
  tfRight,
  tfRtlReading,
  tfSingleLine,
  tfTop,
  tfVerticalCenter,
  tfWordBreak,
  tfHidePrefix,
  tfNoFullWidthCharBreak,
  tfPrefixOnly,
  tfTabStop,
  tfWordEllipsis
};
using TTextFormat = Set<TTextFormats>;
UINT TextFormatToDrawTextFlags(TTextFormat Format);

// ==== Fonts, pens and brushes =========================================================================
class TCanvas;
class TBitmap;
class TGraphic;
struct TGdiResource;  // a GDI object shared by the graphics objects that were assigned from each other

class TGraphicsObject : public TPersistent {
  VCL_DECLARE_CLASS(TGraphicsObject, TPersistent)
public:
  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }
  TNotifyEvent GetOnChanging() const { return onChanging_; }
  void SetOnChanging(const TNotifyEvent& Value) { onChanging_ = Value; }
  // Whether the drawing handle exists now (without creating it).
  bool HandleAllocated() const;
  // Whether this object and Other use one handle (one was assigned from the other and neither
  // has changed since).
  bool IsSharedWith(const TGraphicsObject& Other) const;

protected:
  // A property change: OnChanging, the change, the handle dropped, OnChange. The handle is
  // released after OnChange so that a canvas can deselect it first.
  template <class F>
  void Modify(F&& change) {
    Modify(change, [] {});
  }
  // The same for a change that brings its own handle (an assignment sharing its source's, a
  // handle given): adopt takes it up before OnChange, so that the handle a listener asks for then
  // (a window told its new font) is the one kept, not one made for the moment and dropped.
  template <class F, class A>
  void Modify(F&& change, A&& adopt) {
    Changing();
    change();
    auto old = std::move(resource_);
    adopt();
    Changed();
  }
  virtual void Changing() { onChanging_(this); }
  virtual void Changed() { onChange_(this); }
  HGDIOBJ GetResourceHandle() const;
  void SetResource(HGDIOBJ Value);
  // From now on this object and other use one handle, made by whichever needs it first.
  void ShareResource(TGraphicsObject& other);
  // From now on this object uses the handle slot given (one a cache keeps for equal objects).
  void SetSharedResource(std::shared_ptr<TGdiResource> Value) { resource_ = std::move(Value); }

private:
  TNotifyEvent onChanging_;
  TNotifyEvent onChange_;
  std::shared_ptr<TGdiResource> resource_;
};

class TFont : public TGraphicsObject {
  VCL_DECLARE_CLASS(TFont, TGraphicsObject)
public:
  TFont();
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  HFONT GetHandle();
  // Adopts an existing font: its settings become this object's (the object then owns it).
  void SetHandle(HFONT Value);
  const String& GetName() const { return name_; }
  void SetName(const String& Value);
  Integer GetHeight() const { return height_; }
  void SetHeight(Integer Value);
  // Points: Height = -MulDiv(Size, PixelsPerInch, 72).
  Integer GetSize() const;
  void SetSize(Integer Value);
  TFontStyles GetStyle() const { return style_; }
  void SetStyle(TFontStyles Value);
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value);
  TFontCharset GetCharset() const { return charset_; }
  void SetCharset(TFontCharset Value);
  void SetCharset(Byte Value) { SetCharset(TFontCharset(Value)); }
  TFontPitch GetPitch() const { return pitch_; }
  void SetPitch(TFontPitch Value);
  // Tenths of a degree, counter-clockwise.
  Integer GetOrientation() const { return orientation_; }
  void SetOrientation(Integer Value);
  Integer GetPixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(Integer Value) { pixelsPerInch_ = Value; }
  LOGFONT MakeLogFont() const;

private:
  String name_ = "MS Sans Serif";
  Integer height_ = -11;
  TFontStyles style_;
  TColor color_ = clWindowText;
  TFontCharset charset_ = TFontCharset(DEFAULT_CHARSET);
  TFontPitch pitch_ = fpDefault;
  Integer orientation_ = 0;
  Integer pixelsPerInch_ = 96;
};

class TPen : public TGraphicsObject {
  VCL_DECLARE_CLASS(TPen, TGraphicsObject)
public:
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  HPEN GetHandle();
  void SetHandle(HPEN Value);
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value);
  TPenMode GetMode() const { return mode_; }
  void SetMode(TPenMode Value);
  TPenStyle GetStyle() const { return style_; }
  void SetStyle(TPenStyle Value);
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer Value);
  // The binary raster operation (R2_xxx) of Mode.
  int GetRop2() const;

private:
  TColor color_ = clBlack;
  TPenMode mode_ = pmCopy;
  TPenStyle style_ = psSolid;
  Integer width_ = 1;
};

class TBrush : public TGraphicsObject {
  VCL_DECLARE_CLASS(TBrush, TGraphicsObject)
public:
  TBrush();
  ~TBrush() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  HBRUSH GetHandle();
  void SetHandle(HBRUSH Value);
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value);
  TBrushStyle GetStyle() const { return style_; }
  void SetStyle(TBrushStyle Value);
  // A pattern brush: the brush keeps its own copy of the bitmap; nullptr returns to Style.
  TBitmap* GetBitmap() const { return bitmap_.get(); }
  void SetBitmap(TBitmap* Value);

private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  std::unique_ptr<TBitmap> bitmap_;
};

// ==== Canvas ==========================================================================================
class TCanvas : public TPersistent {
  VCL_DECLARE_CLASS(TCanvas, TPersistent)
public:
  TCanvas();
  ~TCanvas() override;
  // Brush, CopyMode, Font and Pen: what scripts and other readers of the published table reach.
  static void DescribePublished(TPublishedInfo& P);

  // The DC; asking for it makes it valid (CreateHandle) with the canvas's font, pen and brush
  // selected, so direct GDI calls on it draw with them. Setting it does not take ownership.
  HDC GetHandle();
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return handle_ != nullptr; }
  TFont* GetFont() const { return font_.get(); }
  void SetFont(TFont* Value);
  TPen* GetPen() const { return pen_.get(); }
  void SetPen(TPen* Value) { pen_->Assign(Value); }
  TBrush* GetBrush() const { return brush_.get(); }
  void SetBrush(TBrush* Value) { brush_->Assign(Value); }
  TPoint GetPenPos();
  void SetPenPos(const TPoint& Value) { MoveTo(Value.X, Value.Y); }
  TCopyMode GetCopyMode() const { return copyMode_; }
  void SetCopyMode(TCopyMode Value) { copyMode_ = Value; }
  // ETO_xxx options added to every TextOut and TextRect.
  Integer GetTextFlags() const { return textFlags_; }
  void SetTextFlags(Integer Value) { textFlags_ = Value; }
  TCanvasOrientation GetCanvasOrientation();
  TRect GetClipRect();
  TColor GetPixels(Integer X, Integer Y);
  void SetPixels(Integer X, Integer Y, TColor Value);
  Integer GetLockCount() const { return lockCount_; }

  void MoveTo(Integer X, Integer Y);
  void LineTo(Integer X, Integer Y);
  void Polyline(const std::vector<TPoint>& Points);
  void Polygon(const std::vector<TPoint>& Points);
  void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void FillRect(const TRect& Rect);
  void FrameRect(const TRect& Rect);
  void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3);
  void Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
  void Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
  void Chord(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
  // Fills with the brush the area around (X, Y) that has Color (fsSurface) or that is bounded by
  // Color (fsBorder).
  void FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle);
  void DrawFocusRect(const TRect& Rect);

  void TextOut(Integer X, Integer Y, const String& Text);
  // Text at (X, Y) clipped to Rect; a non-clear brush fills Rect first.
  void TextRect(const TRect& Rect, Integer X, Integer Y, const String& Text);
  // DrawText with the formats: tfCalcRect measures into Rect without drawing, tfModifyString
  // writes the ellipsis-shortened text back.
  void TextRect(TRect& Rect, String& Text, TTextFormat TextFormat = {});
  void TextRect(TRect& Rect, const String& Text, TTextFormat TextFormat = {});
  TSize TextExtent(const String& Text);
  Integer TextWidth(const String& Text) { return TextExtent(Text).cx; }
  Integer TextHeight(const String& Text) { return TextExtent(Text).cy; }

  void Draw(Integer X, Integer Y, TGraphic* Graphic);
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  // Copies Source of Canvas into Dest of this canvas with CopyMode (stretching when they differ).
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
  // Copies Source of Bitmap into Dest, showing the brush where the bitmap has Color.
  void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

  // Serializes drawing from several threads; Lock may be nested in one thread.
  void Lock();
  void Unlock();
  bool TryLock();
  // Deselects the font, pen and brush, so that they are selected again when next needed.
  void Refresh();

  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }
  TNotifyEvent GetOnChanging() const { return onChanging_; }
  void SetOnChanging(const TNotifyEvent& Value) { onChanging_ = Value; }

protected:
  // Makes Handle valid; a canvas bound to a window or bitmap acquires its DC here.
  virtual void CreateHandle() {}
  void RequiredState(TCanvasState ReqState);
  virtual void Changing();
  virtual void Changed();

private:
  TNotifyEvent onChanging_;
  TNotifyEvent onChange_;
  void DeselectHandles();
  bool IsDrawingWith(TFont* Value);
  void SelectFont();
  void SelectPen();
  void SelectBrush();
  void FontChanged(TObject*);
  void PenChanged(TObject*);
  void BrushChanged(TObject*);
  void ObjectChanged(TCanvasStates Valid, HGDIOBJ Stock);

  HDC handle_ = nullptr;
  TCanvasState state_;
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  TCopyMode copyMode_ = cmSrcCopy;
  Integer textFlags_ = 0;
  TCriticalSection lock_;
  Integer lockCount_ = 0;
};

// ==== Graphics ========================================================================================
// The most pixels a picture read from outside data may have (for example 16384 x 8192). Larger
// images, and files whose data cannot hold the image their header declares, raise EInvalidGraphic
// before any memory is taken for the pixels.
constexpr Int64 MaxGraphicPixels = Int64(1) << 27;

class TGraphic : public TPersistent {
  VCL_DECLARE_CLASS(TGraphic, TPersistent)
public:
  virtual Integer GetWidth() = 0;
  virtual void SetWidth(Integer Value) = 0;
  virtual Integer GetHeight() = 0;
  virtual void SetHeight(Integer Value) = 0;
  virtual bool GetEmpty() = 0;
  virtual bool GetTransparent() { return transparent_; }
  virtual void SetTransparent(bool Value);
  bool GetModified() const { return modified_; }
  void SetModified(bool Value);

  // Loading replaces the image only when the data are valid: bad data raise EInvalidGraphic and
  // leave the graphic as it was.
  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName);
  // Draws the graphic into Rect (stretched to it).
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;

  // The form description's "Data" property (see TPicture); by default the stream form.
  virtual void ReadData(TStream* Stream) { LoadFromStream(Stream); }
  virtual void WriteData(TStream* Stream) { SaveToStream(Stream); }

  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

protected:
  virtual void Changed(TObject* Sender);
  void DefineProperties(TFiler* Filer) override;

private:
  TNotifyEvent onChange_;
  bool transparent_ = false;
  bool modified_ = false;
};

using TGraphicClass = TClass;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };
enum TBitmapHandleType { bmDIB, bmDDB };

class TBitmapCanvas;

class TBitmap : public TGraphic {
  VCL_DECLARE_CLASS(TBitmap, TGraphic)
public:
  TBitmap();
  ~TBitmap() override;
  void Assign(TPersistent* Source) override;

  Integer GetWidth() override { return width_; }
  void SetWidth(Integer Value) override { SetSize(Value, height_); }
  Integer GetHeight() override { return height_; }
  void SetHeight(Integer Value) override { SetSize(width_, Value); }
  // Resizing keeps the pixels that still fit; new pixels are white.
  void SetSize(Integer AWidth, Integer AHeight);
  bool GetEmpty() override { return width_ == 0 || height_ == 0; }

  TCanvas* GetCanvas();
  // The bitmap handle, taken back from the canvas's DC so that it can be selected elsewhere. The
  // bitmap keeps owning it.
  HBITMAP GetHandle();
  // Adopts a bitmap handle (ownership passes to this object).
  void SetHandle(HBITMAP Value);
  // Gives up the handle: the caller owns it and the bitmap becomes empty.
  HBITMAP ReleaseHandle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  TBitmapHandleType GetHandleType() const { return handleType_; }
  void SetHandleType(TBitmapHandleType Value) { handleType_ = Value; }
  TPixelFormat GetPixelFormat() const { return pixelFormat_; }
  // pf1bit makes the bitmap monochrome (pixels to black or white by brightness); the other
  // formats keep 32-bit pixels and only change how the bitmap is saved.
  void SetPixelFormat(TPixelFormat Value);
  bool GetMonochrome() const { return pixelFormat_ == pf1bit; }
  void SetMonochrome(bool Value) { SetPixelFormat(Value ? pf1bit : pfDevice); }
  // A row of 32-bit pixels; EInvalidGraphicOperation outside 0..Height-1.
  void* GetScanLine(Integer Row);

  // tmAuto: the bottom-left pixel; tmFixed: the colour set.
  TColor GetTransparentColor();
  void SetTransparentColor(TColor Value);
  TTransparentMode GetTransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode Value);
  // Turns the bitmap into a monochrome mask: TransparentColor white, everything else black.
  void Mask(TColor TransparentColor);
  // A monochrome mask of the current TransparentColor (kept by the bitmap).
  HBITMAP GetMaskHandle();

  // Keeps the image as file data and frees the bitmap handle until the next use.
  void Dormant();
  // Drops the file data kept by Dormant (restoring the handle first).
  void FreeImage();

  void LoadFromStream(TStream* Stream) override;
  // pf32bit and pfDevice: 32 bits; pf1bit: 1 bit; others: 24 bits.
  void SaveToStream(TStream* Stream) override;
  // The RT_BITMAP resource: the bytes of a .bmp file.
  void LoadFromResourceName(const String& ResName);
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

protected:
  void Changed(TObject* Sender) override;

private:
  friend class TBitmapCanvas;
  void HandleNeeded();
  void FreeContext();
  void FreeMask();
  void Replace(HBITMAP handle, Integer width, Integer height, TPixelFormat format);
  TPixelBuffer GetPixels();

  HBITMAP handle_ = nullptr;
  HBITMAP mask_ = nullptr;
  Integer width_ = 0;
  Integer height_ = 0;
  TPixelFormat pixelFormat_ = pfDevice;
  TBitmapHandleType handleType_ = bmDIB;
  TTransparentMode transparentMode_ = tmAuto;
  TColor transparentColor_ = clDefault;
  std::unique_ptr<TBitmapCanvas> canvas_;
  std::vector<Byte> dormant_;  // file data while the handle is freed
};

// Icons: the image of the best size (SM_CXICON, else the largest) with its AND mask; drawn
// through the mask, or by its alpha channel when it has one.
class TIcon : public TGraphic {
  VCL_DECLARE_CLASS(TIcon, TGraphic)
public:
  TIcon();
  ~TIcon() override;
  void Assign(TPersistent* Source) override;
  Integer GetWidth() override { return width_; }
  void SetWidth(Integer Value) override;
  Integer GetHeight() override { return height_; }
  void SetHeight(Integer Value) override;
  bool GetEmpty() override { return width_ == 0; }
  bool GetTransparent() override { return true; }
  void LoadFromStream(TStream* Stream) override;
  // Writes the icon file as it was read.
  void SaveToStream(TStream* Stream) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // The colour image (32-bit, alpha in the top byte when HasAlpha) and the AND mask (white =
  // transparent), both owned by the icon.
  HBITMAP GetImageHandle() const { return image_; }
  HBITMAP GetMaskHandle() const { return mask_; }
  bool HasAlpha() const { return alpha_; }

private:
  void Clear();
  HBITMAP image_ = nullptr;
  HBITMAP mask_ = nullptr;
  Integer width_ = 0;
  Integer height_ = 0;
  bool alpha_ = false;
  std::vector<Byte> data_;
};

// ==== Metafiles =======================================================================================
// A metafile holds what was drawn on a TMetafileCanvas, by any means (canvas methods or GDI calls
// on its Handle), as the records of a recording device context (Gdi.h), and plays them on any
// canvas, scaled to the target rectangle. The records can be enumerated: the report preview
// searches the text records (EMR_EXTTEXTOUTW) with their bounds. The platform's EMF files are
// recognised but not read.
using TMetafileRecord = ENHMETARECORD;

class TMetafile : public TGraphic {
  VCL_DECLARE_CLASS(TMetafile, TGraphic)
public:
  TMetafile();
  ~TMetafile() override;
  void Assign(TPersistent* Source) override;
  // The size of the drawing; when none is set, the bounds of what was recorded.
  Integer GetWidth() override { return width_; }
  void SetWidth(Integer Value) override;
  Integer GetHeight() override { return height_; }
  void SetHeight(Integer Value) override;
  bool GetEmpty() override { return records_.empty(); }
  // EInvalidGraphic: metafile files are not supported.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void Clear();

  Integer GetRecordCount() const { return static_cast<Integer>(records_.size()); }
  const TMetafileRecord& GetRecord(Integer Index) const;
  // Calls Proc for each record in order until it returns false.
  void EnumRecords(const std::function<bool(const TMetafileRecord&)>& Proc) const;

private:
  friend class TMetafileCanvas;
  void Complete(std::vector<TMetafileRecord> records);
  std::vector<TMetafileRecord> records_;
  Integer width_ = 0;
  Integer height_ = 0;
};

// A canvas on a recording DC whose drawing becomes the records of a metafile. Text is measured on
// the reference device (nullptr: the screen). The metafile receives the records when the canvas is
// destroyed.
class TMetafileCanvas : public TCanvas {
  VCL_DECLARE_CLASS(TMetafileCanvas, TCanvas)
public:
  TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice);
  ~TMetafileCanvas() override;

private:
  TMetafile* metafile_;
  HDC dc_;
};

// ==== Pictures ========================================================================================
class TPicture : public TPersistent {
  VCL_DECLARE_CLASS(TPicture, TPersistent)
public:
  TPicture();
  ~TPicture() override;
  void Assign(TPersistent* Source) override;

  TGraphic* GetGraphic() const { return graphic_.get(); }
  // Keeps a copy of Value (of Value's class); nullptr clears the picture.
  void SetGraphic(TGraphic* Value);
  // The graphic as a bitmap: a picture holding something else is replaced by an empty bitmap.
  TBitmap* GetBitmap();
  void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
  Integer GetWidth() const;
  Integer GetHeight() const;

  // The class is chosen by the file extension; EInvalidGraphic for an unknown one.
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName);
  // The class is chosen by the first bytes; EInvalidGraphic when none matches.
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream);

  // The registry of graphic classes. Extension without the dot ("bmp"); the signature test gets
  // the first bytes of the data (fewer when the data are short).
  using TSignatureTest = bool (*)(const Byte* Data, size_t Size);
  static void RegisterFileFormat(const String& Extension, const String& Description, TGraphicClass GraphicClass,
                                 TSignatureTest Signature = nullptr);
  static void UnregisterGraphicClass(TGraphicClass GraphicClass);
  // nullptr when no registered class fits.
  static TGraphicClass FindClassByExtension(const String& Extension);
  static TGraphicClass FindClassBySignature(const Byte* Data, size_t Size);
  static TGraphicClass FindClassByName(const String& ClassName);

  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

protected:
  void DefineProperties(TFiler* Filer) override;
  virtual void Changed(TObject* Sender);

private:
  TNotifyEvent onChange_;
  void Install(TGraphic* graphic);  // takes ownership
  std::unique_ptr<TGraphic> graphic_;
};
