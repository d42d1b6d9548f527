// The text and image routines of the grid's cells, and the grid's own text writer, which mirrors
// them for a right-to-left grid.

#include "grid/data/DBGridWubText.h"

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Search.h"

namespace {

// The output precision that picks TrueType fonts only.
constexpr BYTE kTrueTypeOnlyPrecision = 7;

constexpr UINT kAlignmentFlags[] = {
    DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT,    // taLeftJustify
    DT_EXPANDTABS | DT_NOPREFIX | DT_RIGHT,   // taRightJustify
    DT_EXPANDTABS | DT_NOPREFIX | DT_CENTER,  // taCenter
};

// The brush's colour is one the device can only dither.
bool IsDitheredBrush(TCanvas* Canvas) {
  COLORREF color = ColorToRGB(Canvas->GetBrush()->GetColor());
  return GetNearestColor(Canvas->GetHandle(), color) != color;
}

// Puts the brush back as it was when the scope ends, after drawing with a clear one.
auto ClearBrushFor(TCanvas* Canvas) {
  TBrushStyle style = Canvas->GetBrush()->GetStyle();
  TColor color = Canvas->GetBrush()->GetColor();
  Canvas->GetBrush()->SetStyle(bsClear);
  return Finally([=] {
    Canvas->GetBrush()->SetStyle(style);
    Canvas->GetBrush()->SetColor(color);
  });
}

// A rotated copy of Font is selected into DC until the scope ends; then it is freed.
TSelectedObject SelectRotatedFont(HDC DC, TFont* Font) {
  return {DC, CreateRotatedFont(Font), TSelectedObject::soOwned};
}

// Draws on the shared bitmap, solid in the canvas's brush and font, and copies the result into
// Rect: a dithered background under text would look broken.
template <class TDraw>
void DrawThroughSharedBitmap(TCanvas* Canvas, const TRect& Rect, TDraw Draw) {
  TBitmap& work = SharedTextBitmap();
  TCanvas* canvas = work.GetCanvas();
  canvas->Lock();
  auto unlock = Finally([&] { canvas->Unlock(); });
  if (work.GetWidth() < Rect.GetWidth()) work.SetWidth(Rect.GetWidth());
  if (work.GetHeight() < Rect.GetHeight()) work.SetHeight(Rect.GetHeight());
  canvas->GetFont()->Assign(Canvas->GetFont());
  canvas->GetBrush()->Assign(Canvas->GetBrush());
  canvas->GetBrush()->SetStyle(bsSolid);
  SetBkMode(canvas->GetHandle(), TRANSPARENT);
  TRect local(0, 0, Rect.GetWidth(), Rect.GetHeight());
  canvas->FillRect(local);
  Draw(canvas, local);
  Canvas->CopyRect(Rect, canvas, local);
}

}  // namespace

// The text's head that fits with the dots, of at most two characters fewer than the text, found by
// halving (a longer head is never narrower): a long remark costs a few measurements, not one per
// character. Dots alone when no head fits.
String EllipsizeText(const String& Text, TCanvas* Canvas, Integer MaxWidth) {
  const size_t length = Utf8Length(Text);
  if (length == 0 || Canvas->TextWidth(Text) <= MaxWidth) return Text;
  auto shortened = [&](size_t Kept) { return Text.substr(0, Utf8Offset(Text, Kept)) + "..."; };
  const size_t kept = LongestFitting(std::max<size_t>(length, 2) - 2,
                                     [&](size_t n) { return Canvas->TextWidth(shortened(n)) <= MaxWidth; });
  return shortened(kept);
}

TSavedClip SaveAndClipRect(TCanvas* Canvas, const TRect& Rect) {
  TSavedClip saved;
  HDC dc = Canvas->GetHandle();
  saved.Region = CreateRectRgn(0, 0, 0, 0);
  saved.HadClip = GetClipRgn(dc, saved.Region) == 1;
  IntersectClipRect(dc, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  return saved;
}

void RestoreClip(TCanvas* Canvas, TSavedClip& Saved) {
  SelectClipRgn(Canvas->GetHandle(), Saved.HadClip ? Saved.Region : nullptr);
  DeleteObject(Saved.Region);
  Saved.Region = nullptr;
}

void DrawTextBlock(TCanvas* Canvas, const TRect& Rect, Integer MarginX, Integer MarginY, const String& Text,
                   TAlignment Alignment, TTextLayout Layout, bool WordWrap, bool EndEllipsis, Integer LeftMargin,
                   Integer RightMargin, bool RightToLeftReading) {
  UINT flags = kAlignmentFlags[Alignment];
  if (WordWrap) flags |= DT_WORDBREAK;
  if (EndEllipsis) flags |= DT_END_ELLIPSIS;
  if (RightToLeftReading) flags |= DT_RTLREADING;
  DRAWTEXTPARAMS params;
  params.iLeftMargin = LeftMargin;
  params.iRightMargin = RightMargin;
  String text = Text;
  TRect inner(Rect.Left + MarginX, Rect.Top + MarginY, Rect.Right - MarginX, Rect.Bottom - MarginY);
  TRect drawn = inner;
  HDC dc = Canvas->GetHandle();
  if (Layout != tlTop) {
    TRect measured = inner;
    DrawTextEx(dc, text, -1, &measured, flags | DT_CALCRECT, &params);
    Integer height = measured.GetHeight();
    drawn.Top = Layout == tlCenter ? inner.Top + inner.GetHeight() / 2 - height / 2 : inner.Bottom - height;
  }
  if (MarginX > 0) ++drawn.Bottom;
  if (drawn.Top < inner.Top) {
    TSavedClip saved = SaveAndClipRect(Canvas, inner);
    auto restore = Finally([&] { RestoreClip(Canvas, saved); });
    DrawTextEx(dc, text, -1, &drawn, flags, &params);
    return;
  }
  DrawTextEx(dc, text, -1, &drawn, flags, &params);
}

// ---- pictures of texts ----

namespace {

// A few screens' worth: beyond these the pictures are dropped and gathered again.
constexpr size_t kMostTextPictures = 8192;
constexpr int64_t kMostTextPicturePixels = int64_t(1) << 20;

// Text is drawn alike into a picture and in place: a raster device, logical units that are
// pixels, text placed by its top left corner with no extra spacing.
bool DrawsPlainText(HDC DC) {
  return GetDeviceCaps(DC, TECHNOLOGY) == DT_RASDISPLAY && GetMapMode(DC) == MM_TEXT && GetTextAlign(DC) == 0 &&
         GetTextCharacterExtra(DC) == 0;
}

template <class T>
void AppendBytes(std::string& Key, const T& Value) {
  Key.append(reinterpret_cast<const char*>(&Value), sizeof(Value));
}

// Everything the written pixels depend on: the font, the colours, the options, the rectangle's
// size, the text's place in it and the text.
std::string TextPictureKey(HDC DC, UINT Options, const TRect& Rect, Integer X, Integer Y, const String& Text) {
  LOGFONT font{};
  GetObject(GetCurrentObject(DC, OBJ_FONT), sizeof(font), &font);
  std::string key;
  key.reserve(64 + font.lfFaceName.size() + Text.size());
  for (LONG value : {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
    AppendBytes(key, value);
  for (BYTE value : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                     font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
    AppendBytes(key, value);
  AppendBytes(key, font.lfFaceName.size());
  key += font.lfFaceName;
  AppendBytes(key, GetTextColor(DC));
  AppendBytes(key, GetBkColor(DC));
  AppendBytes(key, Options);
  for (Integer value : {Rect.GetWidth(), Rect.GetHeight(), X - Rect.Left, Y - Rect.Top}) AppendBytes(key, value);
  key += Text;
  return key;
}

}  // namespace

void TTextPicturesWub::TextRect(TCanvas* Canvas, const TRect& Rect, Integer X, Integer Y, const String& Text) {
  HDC dc = Canvas->GetHandle();
  const int64_t pixels = int64_t(Rect.GetWidth()) * Rect.GetHeight();
  if (Text.empty() || Rect.GetWidth() <= 0 || Rect.GetHeight() <= 0 || Canvas->GetBrush()->GetStyle() != bsSolid ||
      !DrawsPlainText(dc)) {
    Canvas->TextRect(Rect, X, Y, Text);
    return;
  }
  const UINT options = ETO_CLIPPED | ETO_OPAQUE | UINT(Canvas->GetTextFlags());
  std::string key = TextPictureKey(dc, options, Rect, X, Y, Text);
  auto found = pictures_.find(key);
  if (found == pictures_.end()) {
    if (pictures_.size() >= kMostTextPictures) Clear();
    pictures_.emplace(std::move(key), TPicture{});
    Canvas->TextRect(Rect, X, Y, Text);
    return;
  }
  TPicture& picture = found->second;
  if (!picture.Bitmap) {
    if (pixels_ + pixels > kMostTextPicturePixels) {
      Clear();
      Canvas->TextRect(Rect, X, Y, Text);
      return;
    }
    picture.Bitmap = Draw(dc, Rect, X, Y, Text, options);
    pixels_ += pixels;
  }
  HDC memory = SelectPicture(dc, picture.Bitmap);
  BitBlt(dc, Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight(), memory, 0, 0, SRCCOPY);
}

// The text written as DC writes it, into a bitmap of the rectangle's size.
HBITMAP TTextPicturesWub::Draw(HDC DC, const TRect& Rect, Integer X, Integer Y, const String& Text, UINT Options) {
  HBITMAP bitmap = CreateCompatibleBitmap(DC, Rect.GetWidth(), Rect.GetHeight());
  HDC memory = SelectPicture(DC, bitmap);
  TSelectedObject font(memory, GetCurrentObject(DC, OBJ_FONT));
  SetTextColor(memory, GetTextColor(DC));
  SetBkColor(memory, GetBkColor(DC));
  SetBkMode(memory, GetBkMode(DC));
  const TRect local(0, 0, Rect.GetWidth(), Rect.GetHeight());
  ExtTextOut(memory, X - Rect.Left, Y - Rect.Top, Options, &local, Text);
  return bitmap;
}

HDC TTextPicturesWub::SelectPicture(HDC DC, HBITMAP Bitmap) {
  if (!memory_) {
    memory_ = CreateCompatibleDC(DC);
    memoryBitmap_ = GetCurrentObject(memory_, OBJ_BITMAP);
  }
  if (Bitmap != selected_) {
    SelectObject(memory_, Bitmap);
    selected_ = Bitmap;
  }
  return memory_;
}

void TTextPicturesWub::Clear() {
  if (memory_) SelectObject(memory_, memoryBitmap_);
  selected_ = nullptr;
  for (auto& [key, picture] : pictures_)
    if (picture.Bitmap) DeleteObject(picture.Bitmap);
  pictures_.clear();
  pixels_ = 0;
}

TTextPicturesWub::~TTextPicturesWub() {
  Clear();
  if (memory_) DeleteDC(memory_);
}

// ---- text in a rectangle ----

void WriteTextInRect(TCanvas* Canvas, const TRect& Rect, bool FillRect, Integer MarginX, Integer MarginY,
                     const String& Text, TAlignment Alignment, TTextLayout Layout, bool WordWrap, bool EndEllipsis,
                     Integer LeftMargin, Integer RightMargin, bool RightToLeftReading, TTextPicturesWub* Pictures) {
  if (IsDitheredBrush(Canvas)) {
    DrawThroughSharedBitmap(Canvas, Rect, [&](TCanvas* Work, const TRect& Local) {
      DrawTextBlock(Work, Local, MarginX, MarginY, Text, Alignment, Layout, WordWrap, EndEllipsis, LeftMargin,
                    RightMargin, RightToLeftReading);
    });
    return;
  }
  if (WordWrap || LeftMargin != 0 || RightMargin != 0) {
    if (FillRect) {
      Canvas->FillRect(Rect);
      DrawTextBlock(Canvas, Rect, MarginX, MarginY, Text, Alignment, Layout, WordWrap, EndEllipsis, LeftMargin,
                    RightMargin, RightToLeftReading);
    } else {
      auto restore = ClearBrushFor(Canvas);
      DrawTextBlock(Canvas, Rect, MarginX, MarginY, Text, Alignment, Layout, WordWrap, EndEllipsis, LeftMargin,
                    RightMargin, RightToLeftReading);
    }
    return;
  }
  String text = EndEllipsis ? EllipsizeText(Text, Canvas, Rect.GetWidth() - MarginX) : Text;
  // Text is measured only where its place depends on its size: measuring costs as much as writing.
  Integer x = Rect.Left + MarginX;
  if (Alignment != taLeftJustify) {
    Integer width = Canvas->TextWidth(text);
    TFontStyles style = Canvas->GetFont()->GetStyle();
    if (style.Contains(fsBold) || style.Contains(fsItalic)) {
      TRect measured(0, 0, 0, 0);
      DrawText(Canvas->GetHandle(), text, -1, &measured, DT_CALCRECT | DT_NOPREFIX);
      width = measured.GetWidth();
    }
    if (Alignment == taRightJustify)
      x = Rect.Right - width - 3;
    else
      x = Rect.Left < Rect.Right ? Rect.Left + Rect.GetWidth() / 2 - width / 2 : 0;
  }
  Integer y = Rect.Top + MarginY;
  if (Layout != tlTop) {
    Integer height = Canvas->TextHeight(text);
    if (height < Rect.GetHeight() - MarginY)
      y = Layout == tlCenter ? (Rect.Top + Rect.Bottom - height) / 2 : Rect.Bottom - height;
  }
  if (FillRect) {
    if (Pictures)
      Pictures->TextRect(Canvas, Rect, x, y, text);
    else
      Canvas->TextRect(Rect, x, y, text);
    return;
  }
  auto restore = ClearBrushFor(Canvas);
  Canvas->TextRect(Rect, x, y, text);
}

HFONT CreateRotatedFont(TFont* Font) {
  LOGFONT font;
  font.lfHeight = Font->GetHeight();
  font.lfWidth = 0;
  font.lfEscapement = 900;
  font.lfOrientation = 900;
  TFontStyles style = Font->GetStyle();
  font.lfWeight = style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = style.Contains(fsItalic);
  font.lfUnderline = style.Contains(fsUnderline);
  font.lfStrikeOut = style.Contains(fsStrikeOut);
  font.lfCharSet = BYTE(Font->GetCharset());
  font.lfFaceName = AnsiSameText(Font->GetName(), "Default") ? String("MS Sans Serif") : Font->GetName();
  font.lfQuality = DEFAULT_QUALITY;
  font.lfOutPrecision = kTrueTypeOnlyPrecision;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  switch (Font->GetPitch()) {
    case fpVariable: font.lfPitchAndFamily = VARIABLE_PITCH; break;
    case fpFixed: font.lfPitchAndFamily = FIXED_PITCH; break;
    case fpDefault: font.lfPitchAndFamily = DEFAULT_PITCH; break;
  }
  return CreateFontIndirect(font);
}

Integer WriteRotatedText(TCanvas* Canvas, const TRect& Rect, bool FillRect, Integer MarginX, Integer MarginY,
                         const String& Text, TAlignment Alignment, TTextLayout Layout, bool EndEllipsis,
                         bool CalcTextExtent) {
  HDC dc = Canvas->GetHandle();
  auto upright = SelectRotatedFont(dc, Canvas->GetFont());
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SIZE size{};
  GetTextExtentPoint32(dc, Text, -1, &size);
  Integer extent = size.cx + metrics.tmOverhang;
  if (CalcTextExtent) return extent;
  if (FillRect && IsDitheredBrush(Canvas)) {
    DrawThroughSharedBitmap(Canvas, Rect, [&](TCanvas* Work, const TRect& Local) {
      HDC work = Work->GetHandle();
      auto workUpright = SelectRotatedFont(work, Canvas->GetFont());
      TRect upwards(MarginX, Local.GetHeight() - 1, Local.GetWidth() - 1, MarginY);
      String text = Text;
      DrawText(work, text, -1, &upwards, kAlignmentFlags[Alignment]);
    });
    return extent;
  }
  // The text runs upwards from its start (x, y): ending at the top, starting at the bottom, or
  // centred.
  Integer x = Rect.Left + MarginX;
  if (Alignment == taRightJustify)
    x = Rect.Right - metrics.tmHeight;
  else if (Alignment == taCenter)
    x = Rect.Left + Rect.GetWidth() / 2 - (metrics.tmHeight + metrics.tmOverhang) / 2;
  Integer y = Rect.Top + extent;
  if (Layout == tlBottom)
    y = Rect.Bottom - MarginY;
  else if (Layout == tlCenter)
    y = Rect.Bottom + extent / 2 - Rect.GetHeight() / 2;
  UINT options = ETO_CLIPPED;
  if (FillRect) {
    SetBkColor(dc, ColorToRGB(Canvas->GetBrush()->GetColor()));
    options |= ETO_OPAQUE;
  }
  int mode = SetBkMode(dc, FillRect ? OPAQUE : TRANSPARENT);
  auto backgroundMode = Finally([&] { SetBkMode(dc, mode); });
  ExtTextOut(dc, x, y, options, &Rect, Text);
  return extent;
}

void DrawImageClipped(TCustomImageList* ImageList, TBitmap* Bitmap, TCanvas* Canvas, const TRect& Rect,
                      Integer ImageIndex, Integer MarginX, TAlignment Alignment) {
  Integer width = ImageList ? ImageList->GetWidth() : Bitmap->GetWidth();
  Integer height = ImageList ? ImageList->GetHeight() : Bitmap->GetHeight();
  Integer x = Rect.Left + MarginX;
  if (Alignment == taRightJustify)
    x = Rect.Right - width + MarginX;
  else if (Alignment == taCenter)
    x = (Rect.Left + Rect.Right - width) / 2 + MarginX;
  Integer y = (Rect.Top + Rect.Bottom - height) / 2;
  auto draw = [&] {
    if (ImageList)
      ImageList->Draw(Canvas, x, y, ImageIndex, true);
    else
      Canvas->Draw(x, y, Bitmap);
  };
  TRect image(x, y, x + width, y + height);
  if (image.Left >= Rect.Left && image.Top >= Rect.Top && image.Right <= Rect.Right && image.Bottom <= Rect.Bottom) {
    draw();
    return;
  }
  TSavedClip saved = SaveAndClipRect(Canvas, Rect);
  auto restore = Finally([&] { RestoreClip(Canvas, saved); });
  draw();
}

// ==== The grid's text writer ======================================================================

void TCustomDBGridWub::WriteCellText(TColumnWub* Column, TCanvas* ACanvas, TRect ARect, bool FillRect, Integer MarginX,
                                     Integer MarginY, const String& Text, TAlignment Alignment, TTextLayout Layout,
                                     bool WordWrap, bool EndEllipsis, Integer LeftMargin, Integer RightMargin) {
  // Only the grid's own canvas: another one may tell its owner of every change.
  TTextPicturesWub* pictures = ACanvas == GetCanvas() ? &textPictures_ : nullptr;
  PlaceCellText(Column, ACanvas, ARect, Alignment, LeftMargin, RightMargin,
                [&](const TRect& Rect, TAlignment Placed, Integer Left, Integer Right, bool RightToLeftReading) {
                  WriteTextInRect(ACanvas, Rect, FillRect, MarginX, MarginY, Text, Placed, Layout, WordWrap,
                                  EndEllipsis, Left, Right, RightToLeftReading, pictures);
                });
}

void TCustomDBGridWub::PlaceCellText(TColumnWub* Column, TCanvas* ACanvas, TRect ARect, TAlignment Alignment,
                                     Integer LeftMargin, Integer RightMargin, const TCellTextWriter& Write) {
  bool rightToLeftReading = Column ? Column->GetBiDiMode() != bdLeftToRight : UseRightToLeftReading();
  if (!UseRightToLeftAlignment()) return Write(ARect, Alignment, LeftMargin, RightMargin, rightToLeftReading);
  // The mirrored canvas would write the text backwards: it is written on the plain mapping in
  // the rectangle's place on the device.
  LPtoDP(ACanvas->GetHandle(), reinterpret_cast<POINT*>(&ARect), 2);
  std::swap(ARect.Left, ARect.Right);
  if (Column && Column->GetBiDiMode() != bdLeftToRight && Alignment != taCenter)
    Alignment = Alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  SetMirroredMapping(false);
  auto mirrorAgain = Finally([&] { SetMirroredMapping(true); });
  Write(ARect, Alignment, RightMargin, LeftMargin, rightToLeftReading);
}
