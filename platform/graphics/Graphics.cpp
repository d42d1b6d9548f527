// Colours, cursors and character sets as identifiers; fonts, pens and brushes; the canvas.

#include "platform/classes/PublishedDescription.h"
#include "platform/graphics/GdiInternal.h"
#include "platform/graphics/Graphics.h"

#include <climits>
#include <mutex>
#include <span>

#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

// ==== Identifier tables =================================================================================
namespace {

struct TIdentMapEntry {
  Integer Value;
  const char* Name;
};

bool IntToIdentIn(std::span<const TIdentMapEntry> map, Integer value, String& ident) {
  for (const TIdentMapEntry& e : map)
    if (e.Value == value) {
      ident = e.Name;
      return true;
    }
  return false;
}

bool IdentToIntIn(std::span<const TIdentMapEntry> map, const String& ident, Integer& value) {
  for (const TIdentMapEntry& e : map)
    if (SameText(ident, e.Name)) {
      value = e.Value;
      return true;
    }
  return false;
}

const TIdentMapEntry kColors[] = {{clBlack, "clBlack"},
                                  {clMaroon, "clMaroon"},
                                  {clGreen, "clGreen"},
                                  {clOlive, "clOlive"},
                                  {clNavy, "clNavy"},
                                  {clPurple, "clPurple"},
                                  {clTeal, "clTeal"},
                                  {clGray, "clGray"},
                                  {clSilver, "clSilver"},
                                  {clRed, "clRed"},
                                  {clLime, "clLime"},
                                  {clYellow, "clYellow"},
                                  {clBlue, "clBlue"},
                                  {clFuchsia, "clFuchsia"},
                                  {clAqua, "clAqua"},
                                  {clWhite, "clWhite"},
                                  {clMoneyGreen, "clMoneyGreen"},
                                  {clSkyBlue, "clSkyBlue"},
                                  {clCream, "clCream"},
                                  {clMedGray, "clMedGray"},
                                  {clActiveBorder, "clActiveBorder"},
                                  {clActiveCaption, "clActiveCaption"},
                                  {clAppWorkSpace, "clAppWorkSpace"},
                                  {clBackground, "clBackground"},
                                  {clBtnFace, "clBtnFace"},
                                  {clBtnHighlight, "clBtnHighlight"},
                                  {clBtnShadow, "clBtnShadow"},
                                  {clBtnText, "clBtnText"},
                                  {clCaptionText, "clCaptionText"},
                                  {clDefault, "clDefault"},
                                  {clGradientActiveCaption, "clGradientActiveCaption"},
                                  {clGradientInactiveCaption, "clGradientInactiveCaption"},
                                  {clGrayText, "clGrayText"},
                                  {clHighlight, "clHighlight"},
                                  {clHighlightText, "clHighlightText"},
                                  {clHotLight, "clHotLight"},
                                  {clInactiveBorder, "clInactiveBorder"},
                                  {clInactiveCaption, "clInactiveCaption"},
                                  {clInactiveCaptionText, "clInactiveCaptionText"},
                                  {clInfoBk, "clInfoBk"},
                                  {clInfoText, "clInfoText"},
                                  {clMenu, "clMenu"},
                                  {clMenuBar, "clMenuBar"},
                                  {clMenuHighlight, "clMenuHighlight"},
                                  {clMenuText, "clMenuText"},
                                  {clNone, "clNone"},
                                  {clScrollBar, "clScrollBar"},
                                  {cl3DDkShadow, "cl3DDkShadow"},
                                  {cl3DLight, "cl3DLight"},
                                  {clWindow, "clWindow"},
                                  {clWindowFrame, "clWindowFrame"},
                                  {clWindowText, "clWindowText"}};

// crSize reads as crSizeAll, which is written.
const TIdentMapEntry kCursors[] = {{crDefault, "crDefault"},
                                   {crArrow, "crArrow"},
                                   {crCross, "crCross"},
                                   {crIBeam, "crIBeam"},
                                   {crSizeNESW, "crSizeNESW"},
                                   {crSizeNS, "crSizeNS"},
                                   {crSizeNWSE, "crSizeNWSE"},
                                   {crSizeWE, "crSizeWE"},
                                   {crUpArrow, "crUpArrow"},
                                   {crHourGlass, "crHourGlass"},
                                   {crDrag, "crDrag"},
                                   {crNoDrop, "crNoDrop"},
                                   {crHSplit, "crHSplit"},
                                   {crVSplit, "crVSplit"},
                                   {crMultiDrag, "crMultiDrag"},
                                   {crSQLWait, "crSQLWait"},
                                   {crNo, "crNo"},
                                   {crAppStart, "crAppStart"},
                                   {crHelp, "crHelp"},
                                   {crHandPoint, "crHandPoint"},
                                   {crSizeAll, "crSizeAll"},
                                   {crNone, "crNone"},
                                   {crSize, "crSize"}};

const TIdentMapEntry kCharsets[] = {{ANSI_CHARSET, "ANSI_CHARSET"},
                                    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
                                    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
                                    {MAC_CHARSET, "MAC_CHARSET"},
                                    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
                                    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
                                    {JOHAB_CHARSET, "JOHAB_CHARSET"},
                                    {GB2312_CHARSET, "GB2312_CHARSET"},
                                    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
                                    {GREEK_CHARSET, "GREEK_CHARSET"},
                                    {TURKISH_CHARSET, "TURKISH_CHARSET"},
                                    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
                                    {HEBREW_CHARSET, "HEBREW_CHARSET"},
                                    {ARABIC_CHARSET, "ARABIC_CHARSET"},
                                    {BALTIC_CHARSET, "BALTIC_CHARSET"},
                                    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
                                    {THAI_CHARSET, "THAI_CHARSET"},
                                    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
                                    {OEM_CHARSET, "OEM_CHARSET"}};

const TTypeInfo* IdentifiedIntegerType(const char* name, Int64 min, Int64 max, TIdentToInt identToInt,
                                       TIntToIdent intToIdent) {
  auto* info = new TTypeInfo(TTypeInfo::Ordinal(tkInteger, name, min, max));
  RegisterIntegerConsts(info, identToInt, intToIdent);
  return info;
}

}  // namespace

const TTypeInfo* VclEnumTypeInfo(TColor*) {
  static const TTypeInfo* info = IdentifiedIntegerType("TColor", INT32_MIN, INT32_MAX, IdentToColor, ColorToIdent);
  return info;
}

const TTypeInfo* VclEnumTypeInfo(TCursor*) {
  static const TTypeInfo* info = IdentifiedIntegerType("TCursor", INT16_MIN, INT16_MAX, IdentToCursor, CursorToIdent);
  return info;
}

const TTypeInfo* VclEnumTypeInfo(TFontCharset*) {
  static const TTypeInfo* info = IdentifiedIntegerType("TFontCharset", 0, 255, IdentToCharset, CharsetToIdent);
  return info;
}

COLORREF ColorToRGB(TColor Color) {
  if (Color < 0) return GetSysColor(Color & 0xFF);
  return COLORREF(Color);
}

bool ColorToIdent(Integer Color, String& Ident) { return IntToIdentIn(kColors, Color, Ident); }
bool IdentToColor(const String& Ident, Integer& Color) { return IdentToIntIn(kColors, Ident, Color); }

String ColorToString(TColor Color) {
  String ident;
  if (ColorToIdent(Color, ident)) return ident;
  return "$" + IntToHex(Integer(Color), 8);
}

TColor StringToColor(const String& S) {
  Integer value = 0;
  if (IdentToColor(S, value)) return TColor(value);
  return TColor(StrToInt(S));
}

void GetColorValues(const std::function<void(const String&)>& Proc) {
  for (const TIdentMapEntry& e : kColors) Proc(e.Name);
}

bool CursorToIdent(Integer Cursor, String& Ident) { return IntToIdentIn(kCursors, Cursor, Ident); }
bool IdentToCursor(const String& Ident, Integer& Cursor) { return IdentToIntIn(kCursors, Ident, Cursor); }
bool CharsetToIdent(Integer Charset, String& Ident) { return IntToIdentIn(kCharsets, Charset, Ident); }
bool IdentToCharset(const String& Ident, Integer& Charset) { return IdentToIntIn(kCharsets, Ident, Charset); }

UINT TextFormatToDrawTextFlags(TTextFormat Format) {
  static const UINT kFlags[] = {DT_BOTTOM,       DT_CALCRECT,      DT_CENTER,       DT_EDITCONTROL,
                                DT_END_ELLIPSIS, DT_PATH_ELLIPSIS, DT_EXPANDTABS,   DT_EXTERNALLEADING,
                                DT_LEFT,         DT_MODIFYSTRING,  DT_NOCLIP,       DT_NOPREFIX,
                                DT_RIGHT,        DT_RTLREADING,    DT_SINGLELINE,   DT_TOP,
                                DT_VCENTER,      DT_WORDBREAK,     DT_HIDEPREFIX,   DT_NOFULLWIDTHCHARBREAK,
                                DT_PREFIXONLY,   DT_TABSTOP,       DT_WORD_ELLIPSIS};
  UINT flags = 0;
  for (int f = tfBottom; f <= tfWordEllipsis; ++f)
    if (Format.Contains(TTextFormats(f))) flags |= kFlags[f];
  return flags;
}

// ==== Graphics objects ==================================================================================
// The handle slot of objects with equal settings: whichever asks first creates the handle for all.
struct TGdiResource {
  TGdiResource() = default;
  // A saved state of a device context may still hold the handle after a change made a new one:
  // it is freed when that state goes, not left behind.
  ~TGdiResource() {
    if (Handle) gdi::DeleteWhenReleased(Handle);
  }
  TGdiResource(const TGdiResource&) = delete;
  TGdiResource& operator=(const TGdiResource&) = delete;
  HGDIOBJ Handle = nullptr;
};

VCL_IMPLEMENT_CLASS(TGraphicsObject)

bool TGraphicsObject::HandleAllocated() const { return resource_ && resource_->Handle; }

bool TGraphicsObject::IsSharedWith(const TGraphicsObject& Other) const {
  return resource_ && resource_ == Other.resource_;
}

HGDIOBJ TGraphicsObject::GetResourceHandle() const { return resource_ ? resource_->Handle : nullptr; }

void TGraphicsObject::SetResource(HGDIOBJ Value) {
  if (!Value) throw EOutOfResources("Out of system resources");
  if (!resource_) resource_ = std::make_shared<TGdiResource>();
  resource_->Handle = Value;
}

void TGraphicsObject::ShareResource(TGraphicsObject& other) {
  if (!other.resource_) other.resource_ = std::make_shared<TGdiResource>();
  resource_ = other.resource_;
}

// ---- TFont ----
VCL_IMPLEMENT_CLASS(TFont)

TFont::TFont() = default;

void TFont::DescribePublished(TPublishedInfo& P) {
  P.Property("Charset", &TFont::GetCharset, static_cast<void (TFont::*)(TFontCharset)>(&TFont::SetCharset));
  P.Property("Color", &TFont::GetColor, &TFont::SetColor);
  P.Property("Height", &TFont::GetHeight, &TFont::SetHeight);
  P.Property("Name", &TFont::GetName, &TFont::SetName);
  P.Property("Orientation", &TFont::GetOrientation, &TFont::SetOrientation).Default(0);
  P.Property("Pitch", &TFont::GetPitch, &TFont::SetPitch).Default(fpDefault);
  P.Property("Size", &TFont::GetSize, &TFont::SetSize).Stored(false);
  P.Property("Style", &TFont::GetStyle, &TFont::SetStyle);
}

void TFont::Assign(TPersistent* Source) {
  auto* f = dynamic_cast<TFont*>(Source);
  if (!f) return inherited::Assign(Source);
  if (f == this) return;
  Modify(
      [&] {
        name_ = f->name_;
        // The height in points carries over between different resolutions.
        height_ = pixelsPerInch_ == f->pixelsPerInch_ ? f->height_ : -MulDiv(f->GetSize(), pixelsPerInch_, 72);
        style_ = f->style_;
        color_ = f->color_;
        charset_ = f->charset_;
        pitch_ = f->pitch_;
        orientation_ = f->orientation_;
      },
      [&] {
        if (pixelsPerInch_ == f->pixelsPerInch_) ShareResource(*f);
      });
}

LOGFONT TFont::MakeLogFont() const {
  LOGFONT lf;
  lf.lfHeight = height_;
  lf.lfEscapement = lf.lfOrientation = orientation_;
  lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style_.Contains(fsItalic);
  lf.lfUnderline = style_.Contains(fsUnderline);
  lf.lfStrikeOut = style_.Contains(fsStrikeOut);
  lf.lfCharSet = charset_;
  lf.lfPitchAndFamily = pitch_ == fpFixed ? FIXED_PITCH : pitch_ == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
  lf.lfFaceName = name_;
  return lf;
}

HFONT TFont::GetHandle() {
  if (!HandleAllocated()) SetResource(CreateFontIndirect(MakeLogFont()));
  return static_cast<HFONT>(GetResourceHandle());
}

void TFont::SetHandle(HFONT Value) {
  if (Value && Value == GetResourceHandle()) return;  // its own handle stays, undeleted
  LOGFONT lf;
  if (!GetObject(Value, sizeof(lf), &lf)) throw EInvalidGraphicOperation("Invalid font handle");
  Modify(
      [&] {
        name_ = lf.lfFaceName;
        height_ = lf.lfHeight;
        style_ = {};
        if (lf.lfWeight >= FW_BOLD) style_ << fsBold;
        if (lf.lfItalic) style_ << fsItalic;
        if (lf.lfUnderline) style_ << fsUnderline;
        if (lf.lfStrikeOut) style_ << fsStrikeOut;
        charset_ = TFontCharset(lf.lfCharSet);
        pitch_ = (lf.lfPitchAndFamily & 3) == FIXED_PITCH      ? fpFixed
                 : (lf.lfPitchAndFamily & 3) == VARIABLE_PITCH ? fpVariable
                                                               : fpDefault;
        orientation_ = lf.lfEscapement;
      },
      [&] { SetResource(Value); });
}

void TFont::SetName(const String& Value) {
  if (Value != name_ && !Value.empty()) Modify([&] { name_ = Value; });
}
void TFont::SetHeight(Integer Value) {
  if (Value != height_) Modify([&] { height_ = Value; });
}
Integer TFont::GetSize() const { return -MulDiv(height_, 72, pixelsPerInch_); }
void TFont::SetSize(Integer Value) { SetHeight(-MulDiv(Value, pixelsPerInch_, 72)); }
void TFont::SetStyle(TFontStyles Value) {
  if (Value != style_) Modify([&] { style_ = Value; });
}
void TFont::SetCharset(TFontCharset Value) {
  if (Value != charset_) Modify([&] { charset_ = Value; });
}
void TFont::SetPitch(TFontPitch Value) {
  if (Value != pitch_) Modify([&] { pitch_ = Value; });
}
void TFont::SetOrientation(Integer Value) {
  if (Value != orientation_) Modify([&] { orientation_ = Value; });
}
void TFont::SetColor(TColor Value) {
  // The colour is not part of the font handle: the handle stays.
  if (Value == color_) return;
  Changing();
  color_ = Value;
  Changed();
}

// ---- TPen ----
VCL_IMPLEMENT_CLASS(TPen)

void TPen::DescribePublished(TPublishedInfo& P) {
  P.Property("Color", &TPen::GetColor, &TPen::SetColor).Default(clBlack);
  P.Property("Mode", &TPen::GetMode, &TPen::SetMode).Default(pmCopy);
  P.Property("Style", &TPen::GetStyle, &TPen::SetStyle).Default(psSolid);
  P.Property("Width", &TPen::GetWidth, &TPen::SetWidth).Default(1);
}

void TPen::Assign(TPersistent* Source) {
  auto* p = dynamic_cast<TPen*>(Source);
  if (!p) return inherited::Assign(Source);
  if (p == this) return;
  Modify(
      [&] {
        color_ = p->color_;
        mode_ = p->mode_;
        style_ = p->style_;
        width_ = p->width_;
      },
      [&] { ShareResource(*p); });
}

HPEN TPen::GetHandle() {
  if (!HandleAllocated()) {
    static const int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    SetResource(CreatePen(kStyles[style_], width_, ColorToRGB(color_)));
  }
  return static_cast<HPEN>(GetResourceHandle());
}

void TPen::SetHandle(HPEN Value) {
  if (Value && Value == GetResourceHandle()) return;  // its own handle stays, undeleted
  LOGPEN lp;
  if (!GetObject(Value, sizeof(lp), &lp)) throw EInvalidGraphicOperation("Invalid pen handle");
  Modify(
      [&] {
        color_ = TColor(lp.lopnColor);
        width_ = lp.lopnWidth.X;
        UINT s = lp.lopnStyle & PS_STYLE_MASK;
        style_ = s <= PS_INSIDEFRAME ? TPenStyle(s) : psSolid;
      },
      [&] { SetResource(Value); });
}

void TPen::SetColor(TColor Value) {
  if (Value != color_) Modify([&] { color_ = Value; });
}
void TPen::SetMode(TPenMode Value) {
  // The mode is the DC's raster operation, not part of the handle.
  if (Value == mode_) return;
  Changing();
  mode_ = Value;
  Changed();
}
void TPen::SetStyle(TPenStyle Value) {
  if (Value != style_) Modify([&] { style_ = Value; });
}
void TPen::SetWidth(Integer Value) {
  if (Value >= 0 && Value != width_) Modify([&] { width_ = Value; });
}

int TPen::GetRop2() const {
  static const int kRop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,        R2_COPYPEN,  R2_NOTCOPYPEN,
                              R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
                              R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  return kRop2[mode_];
}

// ---- TBrush ----
VCL_IMPLEMENT_CLASS(TBrush)

TBrush::TBrush() = default;
TBrush::~TBrush() = default;

void TBrush::DescribePublished(TPublishedInfo& P) {
  P.Property("Color", &TBrush::GetColor, &TBrush::SetColor).Default(clWhite);
  P.Property("Style", &TBrush::GetStyle, &TBrush::SetStyle).Default(bsSolid);
}

void TBrush::Assign(TPersistent* Source) {
  auto* b = dynamic_cast<TBrush*>(Source);
  if (!b) return inherited::Assign(Source);
  if (b == this) return;
  Modify(
      [&] {
        color_ = b->color_;
        style_ = b->style_;
        if (b->bitmap_) {
          if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
          bitmap_->Assign(b->bitmap_.get());
        } else {
          bitmap_.reset();
        }
      },
      [&] { ShareResource(*b); });
}

namespace {
HBRUSH MakeBrush(TBrushStyle Style, COLORREF Color) {
  if (Style == bsSolid) return CreateSolidBrush(Color);
  if (Style == bsClear) return CreateBrushIndirect({BS_NULL, Color, 0});
  return CreateHatchBrush(Style - bsHorizontal, Color);
}

// The handles of the last few brushes made without a bitmap, by style and colour: a canvas
// whose brush goes from colour to colour cell by cell takes the same few handles again instead
// of making and freeing one at every change. A handle leaves the list when a dozen others were
// asked for since, and is freed once no brush uses it either.
class TBrushHandles {
public:
  static constexpr size_t kKept = 12;
  static TBrushHandles& Instance() {
    static auto* handles = new TBrushHandles;
    return *handles;
  }
  std::shared_ptr<TGdiResource> Get(TBrushStyle Style, COLORREF Color) {
    std::lock_guard<std::mutex> held(lock_);
    auto found =
        std::find_if(kept_.begin(), kept_.end(), [&](const TEntry& e) { return e.Style == Style && e.Color == Color; });
    if (found == kept_.end()) {
      auto made = std::make_shared<TGdiResource>();
      made->Handle = MakeBrush(Style, Color);
      if (!made->Handle) throw EOutOfResources("Out of system resources");
      if (kept_.size() == kKept) kept_.pop_back();
      kept_.insert(kept_.begin(), {Style, Color, std::move(made)});
    } else {
      std::rotate(kept_.begin(), found, found + 1);  // the most recent first
    }
    return kept_.front().Resource;
  }

private:
  struct TEntry {
    TBrushStyle Style;
    COLORREF Color;
    std::shared_ptr<TGdiResource> Resource;
  };
  std::mutex lock_;
  std::vector<TEntry> kept_;
};
}  // namespace

HBRUSH TBrush::GetHandle() {
  if (!HandleAllocated()) {
    if (bitmap_)
      SetResource(CreatePatternBrush(bitmap_->GetHandle()));
    else
      SetSharedResource(TBrushHandles::Instance().Get(style_, ColorToRGB(color_)));
  }
  return static_cast<HBRUSH>(GetResourceHandle());
}

void TBrush::SetHandle(HBRUSH Value) {
  if (Value && Value == GetResourceHandle()) return;  // its own handle stays, undeleted
  LOGBRUSH lb;
  if (!GetObject(Value, sizeof(lb), &lb)) throw EInvalidGraphicOperation("Invalid brush handle");
  Modify(
      [&] {
        color_ = TColor(lb.lbColor);
        bitmap_.reset();
        style_ = lb.lbStyle == BS_NULL      ? bsClear
                 : lb.lbStyle == BS_HATCHED ? TBrushStyle(bsHorizontal + int(lb.lbHatch))
                                            : bsSolid;
      },
      [&] { SetResource(Value); });
}

void TBrush::SetColor(TColor Value) {
  if (Value == color_) return;
  Modify([&] {
    color_ = Value;
    if (style_ == bsClear) style_ = bsSolid;
  });
}
void TBrush::SetStyle(TBrushStyle Value) {
  if (Value != style_ || bitmap_)
    Modify([&] {
      style_ = Value;
      bitmap_.reset();
    });
}
void TBrush::SetBitmap(TBitmap* Value) {
  Modify([&] {
    if (!Value) {
      bitmap_.reset();
      return;
    }
    if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
    bitmap_->Assign(Value);
  });
}

// ==== Canvas ============================================================================================
VCL_IMPLEMENT_CLASS(TCanvas)

void TCanvas::DescribePublished(TPublishedInfo& P) {
  P.Property("Brush", &TCanvas::GetBrush, &TCanvas::SetBrush);
  P.Property("CopyMode", &TCanvas::GetCopyMode, &TCanvas::SetCopyMode).Default(cmSrcCopy);
  P.Property("Font", &TCanvas::GetFont, &TCanvas::SetFont);
  P.Property("Pen", &TCanvas::GetPen, &TCanvas::SetPen);
}

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
  font_->SetOnChange(TNotifyEvent(this, &TCanvas::FontChanged));
  pen_->SetOnChange(TNotifyEvent(this, &TCanvas::PenChanged));
  brush_->SetOnChange(TNotifyEvent(this, &TCanvas::BrushChanged));
}

TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::GetHandle() {
  Changing();
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return handle_;
}

void TCanvas::SetHandle(HDC Value) {
  if (Value == handle_) return;
  if (handle_) {
    DeselectHandles();
    state_ >> csHandleValid;
  }
  handle_ = Value;
  if (handle_) state_ << csHandleValid;
}

void TCanvas::RequiredState(TCanvasState ReqState) {
  TCanvasState needed = ReqState - state_;
  if (needed.IsEmpty()) return;
  if (needed.Contains(csHandleValid)) {
    CreateHandle();
    if (!handle_) throw EInvalidOperation("Canvas does not allow drawing");
  }
  if (needed.Contains(csFontValid)) SelectFont();
  if (needed.Contains(csPenValid)) SelectPen();
  if (needed.Contains(csBrushValid)) SelectBrush();
  state_ += needed;
}

// A font the canvas already writes with is not assigned again: the assignment would deselect
// it only for the next text to select it again, at every cell of a grid that hands its font to
// each cell it paints. Whatever a drawing changed since (the font's settings or colour through
// the canvas, or another font or text colour put straight into the DC) is assigned back.
void TCanvas::SetFont(TFont* Value) {
  if (!IsDrawingWith(Value)) font_->Assign(Value);
}

bool TCanvas::IsDrawingWith(TFont* Value) {
  if (!Value || !font_->IsSharedWith(*Value) || font_->GetColor() != Value->GetColor()) return false;
  return !state_.Contains(csFontValid) || (GetCurrentObject(handle_, OBJ_FONT) == font_->GetHandle() &&
                                           GetTextColor(handle_) == ColorToRGB(font_->GetColor()));
}

void TCanvas::SelectFont() {
  SelectObject(handle_, font_->GetHandle());
  SetTextColor(handle_, ColorToRGB(font_->GetColor()));
}

void TCanvas::SelectPen() {
  SelectObject(handle_, pen_->GetHandle());
  SetROP2(handle_, pen_->GetRop2());
}

void TCanvas::SelectBrush() {
  SelectObject(handle_, brush_->GetHandle());
  const COLORREF c = ColorToRGB(brush_->GetColor());
  if (brush_->GetStyle() == bsSolid) {
    SetBkColor(handle_, c);
    SetBkMode(handle_, OPAQUE);
  } else {
    SetBkColor(handle_, ~c & 0xFFFFFF);
    SetBkMode(handle_, TRANSPARENT);
  }
}

void TCanvas::DeselectHandles() {
  if (!handle_) return;
  if (state_.Contains(csPenValid)) SelectObject(handle_, GetStockObject(BLACK_PEN));
  if (state_.Contains(csBrushValid)) SelectObject(handle_, GetStockObject(HOLLOW_BRUSH));
  if (state_.Contains(csFontValid)) SelectObject(handle_, GetStockObject(SYSTEM_FONT));
  state_ -= TCanvasState{csPenValid, csBrushValid, csFontValid};
}

void TCanvas::ObjectChanged(TCanvasStates Valid, HGDIOBJ Stock) {
  if (!state_.Contains(Valid)) return;
  SelectObject(handle_, Stock);
  state_ >> Valid;
}

void TCanvas::FontChanged(TObject*) { ObjectChanged(csFontValid, GetStockObject(SYSTEM_FONT)); }
void TCanvas::PenChanged(TObject*) { ObjectChanged(csPenValid, GetStockObject(BLACK_PEN)); }
void TCanvas::BrushChanged(TObject*) { ObjectChanged(csBrushValid, GetStockObject(HOLLOW_BRUSH)); }

void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::Changing() { onChanging_(this); }
void TCanvas::Changed() { onChange_(this); }

void TCanvas::Lock() {
  lock_.Enter();
  ++lockCount_;
}
void TCanvas::Unlock() {
  --lockCount_;
  lock_.Leave();
}
bool TCanvas::TryLock() {
  if (!lock_.TryEnter()) return false;
  ++lockCount_;
  return true;
}

TPoint TCanvas::GetPenPos() {
  RequiredState({csHandleValid});
  TPoint p;
  GetCurrentPositionEx(handle_, &p);
  return p;
}

TCanvasOrientation TCanvas::GetCanvasOrientation() {
  if (!(textFlags_ & ETO_RTLREADING)) return coLeftToRight;
  TPoint org;
  GetWindowOrgEx(GetHandle(), &org);
  return org.X != 0 ? coRightToLeft : coLeftToRight;
}

TRect TCanvas::GetClipRect() {
  RequiredState({csHandleValid});
  TRect r;
  GetClipBox(handle_, &r);
  return r;
}

TColor TCanvas::GetPixels(Integer X, Integer Y) {
  RequiredState({csHandleValid});
  return TColor(::GetPixel(handle_, X, Y));
}

void TCanvas::SetPixels(Integer X, Integer Y, TColor Value) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  ::SetPixel(handle_, X, Y, ColorToRGB(Value));
  Changed();
}

namespace {
// Every drawing call: OnChanging, the objects it needs selected, the drawing, OnChange.
constexpr TCanvasState kShapeState{csHandleValid, csPenValid, csBrushValid};
constexpr TCanvasState kTextState{csHandleValid, csFontValid, csBrushValid};

}  // namespace

void TCanvas::MoveTo(Integer X, Integer Y) {
  RequiredState({csHandleValid});
  MoveToEx(handle_, X, Y, nullptr);
}

void TCanvas::LineTo(Integer X, Integer Y) {
  Changing();
  RequiredState(kShapeState);
  ::LineTo(handle_, X, Y);
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  Changing();
  RequiredState(kShapeState);
  ::Polyline(handle_, Points.data(), int(Points.size()));
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  Changing();
  RequiredState(kShapeState);
  ::Polygon(handle_, Points.data(), int(Points.size()));
  Changed();
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Changing();
  RequiredState(kShapeState);
  ::Rectangle(handle_, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(handle_, &Rect, brush_->GetHandle());
  Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(handle_, &Rect, brush_->GetHandle());
  Changed();
}

void TCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Changing();
  RequiredState(kShapeState);
  ::Ellipse(handle_, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) {
  Changing();
  RequiredState(kShapeState);
  ::RoundRect(handle_, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

void TCanvas::Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  ::Arc(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  Changing();
  RequiredState(kShapeState);
  ::Pie(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Chord(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) {
  Changing();
  RequiredState(kShapeState);
  ::Chord(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::ExtFloodFill(handle_, X, Y, ColorToRGB(Color), FillStyle == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::DrawFocusRect(handle_, &Rect);
  Changed();
}

void TCanvas::TextOut(Integer X, Integer Y, const String& Text) {
  Changing();
  RequiredState(kTextState);
  const TSize extent = TextExtent(Text);
  if (GetCanvasOrientation() == coRightToLeft) X += extent.cx + 1;
  ::ExtTextOut(handle_, X, Y, UINT(textFlags_), nullptr, Text);
  MoveTo(X + extent.cx, Y);
  Changed();
}

void TCanvas::TextRect(const TRect& Rect, Integer X, Integer Y, const String& Text) {
  Changing();
  RequiredState(kTextState);
  UINT options = ETO_CLIPPED | UINT(textFlags_);
  if (brush_->GetStyle() != bsClear) options |= ETO_OPAQUE;
  ::ExtTextOut(handle_, X, Y, options, &Rect, Text);
  Changed();
}

void TCanvas::TextRect(TRect& Rect, String& Text, TTextFormat TextFormat) {
  Changing();
  RequiredState(kTextState);
  const UINT flags = TextFormatToDrawTextFlags(TextFormat);
  ::DrawText(handle_, Text, -1, &Rect, flags);
  Changed();
}

void TCanvas::TextRect(TRect& Rect, const String& Text, TTextFormat TextFormat) {
  String copy = Text;
  TextRect(Rect, copy, TextFormat - TTextFormat{tfModifyString});
}

TSize TCanvas::TextExtent(const String& Text) {
  RequiredState({csHandleValid, csFontValid});
  TSize size;
  GetTextExtentPoint32(handle_, Text, -1, &size);
  return size;
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->GetEmpty()) return;
  StretchDraw(Bounds(X, Y, Graphic->GetWidth(), Graphic->GetHeight()), Graphic);
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->GetEmpty()) return;
  Changing();
  RequiredState({csHandleValid});
  Graphic->Draw(this, Rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  Changing();
  RequiredState(kTextState);
  HDC src = Canvas->GetHandle();
  StretchBlt(handle_, Dest.Left, Dest.Top, Dest.GetWidth(), Dest.GetHeight(), src, Source.Left, Source.Top,
             Source.GetWidth(), Source.GetHeight(), DWORD(copyMode_));
  Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(handle_, &Dest, brush_->GetHandle());
  TransparentBlt(handle_, Dest.Left, Dest.Top, Dest.GetWidth(), Dest.GetHeight(), Bitmap->GetCanvas()->GetHandle(),
                 Source.Left, Source.Top, Source.GetWidth(), Source.GetHeight(), ColorToRGB(Color));
  Changed();
}
