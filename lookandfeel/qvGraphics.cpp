#include "lookandfeel/qvGraphics.h"

#include <algorithm>

#include "platform/rtl/Math.h"

namespace {

constexpr int RegionCombineMode[] = {RGN_COPY, RGN_OR, RGN_DIFF, RGN_AND};

// Division rounding toward minus infinity, so the tile grid stays anchored at the origin for
// negative coordinates too.
Integer FloorDiv(Integer A, Integer B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0)) ? 1 : 0); }

Byte ClampChannel(Integer Value) { return static_cast<Byte>(std::clamp(Value, 0, 255)); }

TColor ToColor(COLORREF Value) { return TColor(static_cast<int32_t>(Value)); }

}  // namespace

// TqvRegion

TqvRegion::TqvRegion(const TRect& R) : handle_(CreateRectRgnIndirect(&R)) {}

TqvRegion::TqvRegion(Integer Left, Integer Top, Integer Right, Integer Bottom)
    : handle_(CreateRectRgn(Left, Top, Right, Bottom)) {}

void TqvRegion::ReleaseHandle() {
  if (!handle_) return;
  DeleteObject(handle_);
  handle_ = nullptr;
}

void TqvRegion::Combine(TqvRegion* ARegion, TqvRegionOperation Operation, bool FreeRegion) {
  if (Operation == rgoCopy)
    CombineRgn(handle_, ARegion->handle_, nullptr, RGN_COPY);
  else
    CombineRgn(handle_, handle_, ARegion->handle_, RegionCombineMode[Operation]);
  if (FreeRegion) delete ARegion;
}

void TqvRegion::Offset(Integer DX, Integer DY) { OffsetRgn(handle_, DX, DY); }

// TqvCanvas

TPoint TqvCanvas::GetViewportOrigin() const {
  TPoint p;
  GetViewportOrgEx(GetDeviceContext(), &p);
  return p;
}

TPoint TqvCanvas::GetWindowOrigin() const {
  TPoint p;
  GetWindowOrgEx(GetDeviceContext(), &p);
  return p;
}

TPoint TqvCanvas::GetDCOrigin() const {
  const TPoint viewport = GetViewportOrigin(), window = GetWindowOrigin();
  return TPoint(viewport.X - window.X, viewport.Y - window.Y);
}

void TqvCanvas::SetBrushColor(TColor Value) {
  if (GetCurrentBrush()->GetColor() != Value) GetCurrentBrush()->SetColor(Value);
}

void TqvCanvas::InvertRect(const TRect& R) {
  canvas_->SetCopyMode(cmDstInvert);
  canvas_->CopyRect(R, canvas_, R);
  canvas_->SetCopyMode(cmSrcCopy);
}

void TqvCanvas::FillArea(const TRect& R, TBitmap* ABitmap, bool Exclude) {
  if (IsRectEmpty(R)) return;
  if (!ABitmap || ABitmap->GetEmpty()) {
    canvas_->FillRect(R);
  } else {
    const Integer w = ABitmap->GetWidth(), h = ABitmap->GetHeight();
    // The last column and row are those holding the pixel before the exclusive right and bottom.
    for (Integer row = FloorDiv(R.Top, h); row <= FloorDiv(R.Bottom - 1, h); ++row)
      for (Integer col = FloorDiv(R.Left, w); col <= FloorDiv(R.Right - 1, w); ++col) {
        TRect tile;
        IntersectRect(tile, Bounds(col * w, row * h, w, h), R);
        TRect source = tile;
        OffsetRect(source, -col * w, -row * h);
        CopyRect(tile, ABitmap->GetCanvas(), source);
      }
  }
  if (Exclude) ApplyClipRegion(new TqvRegion(R), rgoDifference);
}

void TqvCanvas::FrameBorders(const TRect& R, TColor Color, Integer Width, TqvBorders Borders, bool Exclude) {
  if (IsRectEmpty(R)) return;
  if (Color != clDefault) SetBrushColor(Color);
  if (Borders.Contains(bLeft))
    FillArea(TRect(R.Left, R.Top, std::min(R.Left + Width, R.Right), R.Bottom), nullptr, Exclude);
  if (Borders.Contains(bRight))
    FillArea(TRect(std::max(R.Right - Width, R.Left), R.Top, R.Right, R.Bottom), nullptr, Exclude);
  if (Borders.Contains(bTop))
    FillArea(TRect(R.Left, R.Top, R.Right, std::min(R.Top + Width, R.Bottom)), nullptr, Exclude);
  if (Borders.Contains(bBottom))
    FillArea(TRect(R.Left, std::max(R.Bottom - Width, R.Top), R.Right, R.Bottom), nullptr, Exclude);
}

void TqvCanvas::FillFramed(const TRect& R, TBitmap* BackgroundBitmap, TColor BackgroundColor, TqvBorders Borders,
                           TColor BorderColor, Integer BorderWidth, bool Exclude) {
  FrameBorders(R, BorderColor, BorderWidth, Borders, Exclude);
  TRect inner = R;
  if (Borders.Contains(bLeft)) inner.Left += BorderWidth;
  if (Borders.Contains(bTop)) inner.Top += BorderWidth;
  if (Borders.Contains(bRight)) inner.Right -= BorderWidth;
  if (Borders.Contains(bBottom)) inner.Bottom -= BorderWidth;
  SetBrushColor(BackgroundColor);
  FillArea(inner, BackgroundBitmap, Exclude);
}

void TqvCanvas::DrawTwoColorFrame(const TRect& R, TColor LeftTopColor, TColor RightBottomColor, TqvBorders Borders,
                                  Integer Width) {
  const auto strip = [&](TqvBorder side, TColor color, const TRect& area) {
    if (!Borders.Contains(side)) return;
    SetBrushColor(color);
    FillArea(area);
  };
  strip(bLeft, LeftTopColor, TRect(R.Left, R.Top, R.Left + Width, R.Bottom));
  strip(bTop, LeftTopColor, TRect(R.Left, R.Top, R.Right, R.Top + Width));
  strip(bRight, RightBottomColor, TRect(R.Right - Width, R.Top, R.Right, R.Bottom));
  strip(bBottom, RightBottomColor, TRect(R.Left, R.Bottom - Width, R.Right, R.Bottom));
}

void TqvCanvas::DrawEdge3D(const TRect& R, bool Sunken, bool Outer, TqvBorders Borders) {
  struct TEdgeColors {
    TColor LeftTop, RightBottom;
  };
  static constexpr TEdgeColors Colors[2][2] = {
      {{clBtnHighlight, clBtnShadow}, {cl3DLight, cl3DDkShadow}},   // raised: inner, outer
      {{cl3DDkShadow, cl3DLight}, {clBtnShadow, clBtnHighlight}}};  // sunken: inner, outer
  const TEdgeColors& colors = Colors[Sunken][Outer];
  DrawTwoColorFrame(R, colors.LeftTop, colors.RightBottom, Borders, 1);
}

void TqvCanvas::DrawStateText(const String& Text, TRect R, TqvTextFormat Flags, bool Enabled) {
  if (Text.empty()) return;
  const bool simple =
      (Flags & qv::tfSingleLine) && !(Flags & (qv::tfShowPrefix | qv::tfEndEllipsis | qv::tfPathEllipsis));
  const TSize extent = GetTextExtent(Text);
  if (extent.cx <= R.GetWidth() && extent.cy <= R.GetHeight()) Flags |= qv::tfNoClip;
  const Integer disabledShift = Enabled ? 0 : 1;
  UINT drawFlags = 0;
  if (simple) {
    if (extent.cx < R.GetWidth()) {
      if ((Flags & 0x0007) == qv::tfRight)
        R.Left = R.Right - extent.cx - disabledShift;
      else if ((Flags & 0x0007) == qv::tfHorzCenter)
        R.Left = (R.Left + R.Right - extent.cx) / 2;
    }
    if (extent.cy < R.GetHeight()) {
      if ((Flags & 0x0038) == qv::tfBottom)
        R.Top = R.Bottom - extent.cy - disabledShift;
      else if ((Flags & 0x0038) == qv::tfVertCenter)
        R.Top = (R.Top + R.Bottom - extent.cy) / 2;
    }
  } else {
    if (!(Flags & qv::tfSingleLine) && (Flags & (qv::tfBottom | qv::tfVertCenter)))
      AlignMultiLineText(R, Text, Flags & qv::tfNoCharBreak, Enabled, Flags & qv::tfShowPrefix, Flags & qv::tfWordBreak,
                         (Flags & qv::tfBottom) ? tpBottom : tpCenter);
    drawFlags = ConvertTextFlags(Flags);
  }
  const auto draw = [&] {
    const HDC dc = GetDeviceContext();
    TRect r = R;
    if (simple)
      ExtTextOut(dc, R.Left, R.Top, (Flags & qv::tfNoClip) ? 0 : ETO_CLIPPED, &r, Text, -1, nullptr);
    else
      DrawText(dc, Text, -1, &r, drawFlags);
  };
  TBrush* brush = GetCurrentBrush();
  TFont* font = GetCurrentFont();
  const TBrushStyle brushStyle = brush->GetStyle();
  const TColor fontColor = font->GetColor();
  if (!Enabled) {
    OffsetRect(R, 1, 1);
    brush->SetStyle(bsClear);
    font->SetColor(clBtnHighlight);
    draw();
    OffsetRect(R, -1, -1);
    font->SetColor(clBtnShadow);
  }
  draw();
  if (brush->GetStyle() != brushStyle) brush->SetStyle(brushStyle);
  font->SetColor(fontColor);
}

void TqvCanvas::AlignMultiLineText(TRect& R, const String& Text, bool NoCharBreak, bool Enabled, bool ShowPrefix,
                                   bool WordBreak, TqvTextPlacement Placement) {
  if (Placement == tpNone) return;
  const Integer d = Enabled ? 0 : 1;
  TRect measured(0, 0, R.GetWidth() - d, 0);
  TqvTextFormat flags = qv::tfLeft | qv::tfTop;
  if (WordBreak) flags |= qv::tfWordBreak;
  if (ShowPrefix) flags |= qv::tfShowPrefix;
  if (NoCharBreak) flags |= qv::tfNoCharBreak;
  CalcTextRect(Text, measured, flags);
  const Integer height = measured.GetHeight();
  if (Placement == tpBottom)
    R.Top = R.Bottom - height - d;
  else
    R.Top = (R.Top + R.Bottom - height) / 2;
}

void TqvCanvas::CalcTextRect(const String& Text, TRect& R, TqvTextFormat Flags) {
  const Integer w0 = R.GetWidth(), h0 = R.GetHeight();
  const UINT flags = ConvertTextFlags(Flags);
  if (w0 <= 0 && !Text.empty()) R.Right = R.Left + 1;
  DrawText(GetDeviceContext(), Text, -1, &R, (flags & ~UINT(DT_VCENTER)) | DT_CALCRECT);
  const Integer w1 = R.GetWidth(), h1 = R.GetHeight();
  if (flags & DT_CENTER)
    OffsetRect(R, (w0 - w1) / 2, 0);
  else if (flags & DT_RIGHT)
    OffsetRect(R, w0 - w1, 0);
  if (flags & DT_VCENTER)
    OffsetRect(R, 0, (h0 - h1) / 2);
  else if (flags & DT_BOTTOM)
    OffsetRect(R, 0, h0 - h1);
}

TSize TqvCanvas::GetTextExtent(const String& Text) {
  TSize size;
  GetTextExtentPoint32(GetDeviceContext(), Text, -1, &size);
  return size;
}

Integer TqvCanvas::FontHeight(TFont* AFont) {
  SetFont(AFont);
  return TextHeight("Qq");
}

void TqvCanvas::ExcludeFromClip(const TRect& R) {
  ExcludeClipRect(GetDeviceContext(), R.Left, R.Top, R.Right, R.Bottom);
}

void TqvCanvas::IntersectClip(const TRect& R) {
  IntersectClipRect(GetDeviceContext(), R.Left, R.Top, R.Right, R.Bottom);
}

HRGN PushClipRect(HDC ADC, const TRect& R) {
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(ADC, saved) != 1) {
    DeleteObject(saved);
    saved = nullptr;
  }
  IntersectClipRect(ADC, R.Left, R.Top, R.Right, R.Bottom);
  return saved;
}

void PopClipRegion(HDC ADC, HRGN ASaved) {
  SelectClipRgn(ADC, ASaved);
  if (ASaved) DeleteObject(ASaved);
}

std::unique_ptr<TqvRegion> TqvCanvas::ReadClipRegion(bool ConsiderOrigin) {
  auto region = std::make_unique<TqvRegion>();
  const HDC dc = GetDeviceContext();
  const TPoint origin = GetDCOrigin();
  if (GetClipRgn(dc, region->GetHandle()) != 1) {
    // No clip region: the whole surface the context draws on, in device coordinates.
    TRect box;
    GetClipBox(dc, &box);
    OffsetRect(box, origin.X, origin.Y);
    region = std::make_unique<TqvRegion>(box);
  }
  if (ConsiderOrigin) region->Offset(-origin.X, -origin.Y);
  return region;
}

void TqvCanvas::ApplyClipRegion(TqvRegion* ARegion, TqvRegionOperation Operation, bool ConsiderOrigin,
                                bool FreeRegion) {
  if (Operation != rgoCopy) {
    std::unique_ptr<TqvRegion> clip = ReadClipRegion(ConsiderOrigin);
    clip->Combine(ARegion, Operation, FreeRegion);
    ApplyClipRegion(clip.get(), rgoCopy, ConsiderOrigin, false);
    return;
  }
  const TPoint origin = GetDCOrigin();
  if (ConsiderOrigin) ARegion->Offset(origin.X, origin.Y);
  SelectClipRgn(GetDeviceContext(), ARegion->GetHandle());
  if (FreeRegion)
    delete ARegion;
  else if (ConsiderOrigin)
    ARegion->Offset(-origin.X, -origin.Y);
}

void TqvCanvas::RotateBitmap(TBitmap* ABitmap, Integer Rotation, bool Flip) {
  if (Rotation == 0 && !Flip) return;
  const Integer w = ABitmap->GetWidth(), h = ABitmap->GetHeight();
  TRGBColors source, dest;
  GetBitmapPixels(ABitmap, true, source);
  dest.resize(source.size());
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      TPoint to;
      switch (Rotation) {
        case 1: to = Flip ? TPoint(y, x) : TPoint(y, w - 1 - x); break;
        case 2: to = Flip ? TPoint(h - 1 - y, w - 1 - x) : TPoint(h - 1 - y, x); break;
        case 3: to = Flip ? TPoint(w - 1 - x, y) : TPoint(w - 1 - x, h - 1 - y); break;
        default: to = TPoint(x, h - 1 - y); break;
      }
      const Integer destWidth = (Rotation == 1 || Rotation == 2) ? h : w;
      dest[static_cast<size_t>(to.Y * destWidth + to.X)] = source[static_cast<size_t>(y * w + x)];
    }
  if (Rotation == 1 || Rotation == 2) {
    ABitmap->SetHeight(0);
    ABitmap->SetWidth(h);
    ABitmap->SetHeight(w);
  }
  SetBitmapPixels(ABitmap, dest, true);
}

// TScreenCanvas

void TScreenCanvas::CreateHandle() {
  dc_ = GetDC(nullptr);
  SetHandle(dc_);
}

void TScreenCanvas::FreeHandle() {
  if (!dc_) return;
  SetHandle(nullptr);
  ReleaseDC(nullptr, dc_);
  dc_ = nullptr;
}

namespace {
constinit TUnitObject<TqvScreenCanvas> gScreenCanvas;
}  // namespace

constinit TUnit qvGraphicsUnit("qvGraphics", {}, MakeUnitObject<gScreenCanvas>, FreeUnitObject<gScreenCanvas>);

TqvScreenCanvas* SharedScreenCanvas() { return &gScreenCanvas.In(qvGraphicsUnit); }

// Free routines

UINT ConvertTextFlags(TqvTextFormat Flags) {
  static constexpr struct {
    TqvTextFormat Flag;
    UINT DrawTextFlag;
  } Map[] = {{qv::tfRight, DT_RIGHT},           {qv::tfHorzCenter, DT_CENTER},
             {qv::tfBottom, DT_BOTTOM},         {qv::tfVertCenter, DT_VCENTER},
             {qv::tfSingleLine, DT_SINGLELINE}, {qv::tfNoClip, DT_NOCLIP},
             {qv::tfExpandTabs, DT_EXPANDTABS}, {qv::tfEndEllipsis, DT_END_ELLIPSIS},
             {qv::tfCalcRect, DT_CALCRECT},     {qv::tfPathEllipsis, DT_PATH_ELLIPSIS}};
  UINT result = DT_NOPREFIX;
  for (const auto& m : Map)
    if (Flags & m.Flag) result |= m.DrawTextFlag;
  if (Flags & qv::tfShowPrefix) result &= ~UINT(DT_NOPREFIX);
  if (Flags & qv::tfWordBreak) {
    result |= DT_WORDBREAK;
    if (!(Flags & qv::tfNoCharBreak)) result |= DT_EDITCONTROL;
  }
  return result;
}

void ShrinkRectByMargins(TRect& R, const TRect& Margins) {
  R.Left += Margins.Left;
  R.Top += Margins.Top;
  R.Right -= Margins.Right;
  R.Bottom -= Margins.Bottom;
}

TColor GetNearestScreenColor(TColor Color) {
  const TWindowDC screen(nullptr);
  return ToColor(GetNearestColor(screen.GetDC(), ColorToRGB(Color)));
}

TColor MixSystemColors(Integer ButtonFacePart, Integer HighlightPart, Integer WindowPart) {
  const COLORREF face = ColorToRGB(clBtnFace), highlight = ColorToRGB(clHighlight), window = ColorToRGB(clWindow);
  if (face == 0 || face == 0xFFFFFF) return ToColor(highlight);
  const auto mix = [&](BYTE (*channel)(COLORREF)) {
    return ClampChannel(MulDiv(channel(face), ButtonFacePart, 100) + MulDiv(channel(highlight), HighlightPart, 100) +
                        MulDiv(channel(window), WindowPart, 100));
  };
  return ToColor(RGB(mix(GetRValue), mix(GetGValue), mix(GetBValue)));
}

TColor GetHotTintColor() { return GetNearestScreenColor(MixSystemColors(-2, 30, 72)); }
TColor GetPressedTintColor() { return GetNearestScreenColor(MixSystemColors(14, 44, 40)); }

namespace {

BITMAPINFO PixelsHeader(TBitmap* ABitmap, bool TopDown) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = ABitmap->GetWidth();
  info.bmiHeader.biHeight = TopDown ? -ABitmap->GetHeight() : ABitmap->GetHeight();
  return info;
}

}  // namespace

void GetBitmapPixels(TBitmap* ABitmap, bool TopDown, TRGBColors& Colors) {
  const Integer w = ABitmap->GetWidth(), h = ABitmap->GetHeight();
  Colors.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  if (Colors.empty()) return;
  BITMAPINFO info = PixelsHeader(ABitmap, TopDown);
  GetDIBits(SharedScreenCanvas()->GetDeviceContext(), ABitmap->GetHandle(), 0, static_cast<UINT>(h), Colors.data(),
            &info, DIB_RGB_COLORS);
}

void SetBitmapPixels(TBitmap* ABitmap, TRGBColors& Colors, bool TopDown) {
  if (!Colors.empty()) {
    BITMAPINFO info = PixelsHeader(ABitmap, TopDown);
    SetDIBits(SharedScreenCanvas()->GetDeviceContext(), ABitmap->GetHandle(), 0,
              static_cast<UINT>(ABitmap->GetHeight()), Colors.data(), &info, DIB_RGB_COLORS);
  }
  Colors.clear();
}

bool IsFarEastCharsetText(Byte Charset, const String& Text) {
  if (Charset == DEFAULT_CHARSET) {
    LOGFONT font{};
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    Charset = font.lfCharSet;
  }
  if (!Text.empty() && static_cast<unsigned char>(Text[0]) < 128) return false;
  return Charset == GB2312_CHARSET || Charset == CHINESEBIG5_CHARSET || Charset == ARABIC_CHARSET;
}

// Shared brushes and the AlphaBlend entry

namespace {

class TSharedBrushes {
public:
  TSharedBrushes() {
    for (int i = 0; i <= COLOR_MENUBAR; ++i) systemColors_.push_back(CreateSolidBrush(GetSysColor(i)));
    // Rows of alternate bits, each row a 16-bit word (the first pixel in the high bit).
    static const WORD kRows[8] = {0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kRows);
    checkerboard_ = CreatePatternBrush(pattern);
    DeleteObject(pattern);
  }
  ~TSharedBrushes() {
    DeleteObject(checkerboard_);
    for (HBRUSH brush : systemColors_) DeleteObject(brush);
  }
  TSharedBrushes(const TSharedBrushes&) = delete;
  TSharedBrushes& operator=(const TSharedBrushes&) = delete;
  HBRUSH SystemColor(Integer AIndex) const {
    return AIndex >= 0 && AIndex < Integer(systemColors_.size()) ? systemColors_[size_t(AIndex)] : nullptr;
  }
  HBRUSH Checkerboard() const { return checkerboard_; }

private:
  std::vector<HBRUSH> systemColors_;
  HBRUSH checkerboard_;
};

const TSharedBrushes& SharedBrushes() {
  static const TSharedBrushes brushes;
  return brushes;
}

}  // namespace

HBRUSH GetSystemColorBrush(Integer AIndex) { return SharedBrushes().SystemColor(AIndex); }

HBRUSH GetCheckerboardBrush() { return SharedBrushes().Checkerboard(); }

TAlphaBlendProc GetAlphaBlendProc() {
  static const TAlphaBlendProc entry = BindEntryPoint<TAlphaBlendProc>("msimg32.dll", "AlphaBlend");
  return entry;
}
