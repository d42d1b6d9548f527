#include "editors/qvEditUtils.h"

#include <algorithm>

#include "editors/qvEditPaintUtils.h"
#include "lookandfeel/qvLookAndFeels.h"
#include "lookandfeel/zqOffice11.h"
#include "lookandfeel/zqThemeManager.h"
#include "platform/graphics/ImgList.h"

namespace {

TqvEditResStringHook gEditResStringHook = nullptr;

// The theme a button is drawn with in the native style.
TzqThemeType ButtonThemeType(const TqvEditButtonViewInfoData& AData) {
  return AData.IsComboDown ? totComboBox : totButton;
}

bool IsButtonThemeAvailable(const TqvEditButtonViewInfoData& AData) {
  return AData.NativeStyle && IsThemeTypeAvailable(ButtonThemeType(AData));
}

// The content rectangle of a theme part inside (0, 0, 100, 100).
RECT ThemeContentOf100(TzqThemeType AType, int APart) {
  const RECT bounds{0, 0, 100, 100};
  RECT content = bounds;
  GetThemeBackgroundContentRect(OpenThemeByType(AType), nullptr, APart, 1, &bounds, &content);
  return content;
}

}  // namespace

void SetEditResStringHook(TqvEditResStringHook AHook) { gEditResStringHook = AHook; }
TqvEditResStringHook GetEditResStringHook() { return gEditResStringHook; }

void AssignEditResString(const String& Text, String& Dest) {
  if (gEditResStringHook)
    gEditResStringHook(Text, Dest);
  else
    Dest = Text;
}

String EditResString(const char* Text) {
  String result;
  AssignEditResString(Text, result);
  return result;
}

TqvCustomLookAndFeelPainterClass PainterClassFor(bool ANative, TqvLookAndFeelKind AKind) {
  if (ANative && AreThemesAvailable()) return PainterClass<TqvWinXPLookAndFeelPainter>();
  return PainterClassOfKind(AKind);
}

void PaintGlyph(TCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, TColor ABackgroundColor, bool AEnabled,
                TBitmap* AWorkBitmap) {
  const Integer w = AGlyph->GetWidth(), h = AGlyph->GetHeight();
  if (AEnabled) {
    TCanvas* target = AWorkBitmap ? AWorkBitmap->GetCanvas() : ACanvas;
    const Integer at = AWorkBitmap ? 0 : 1;
    TBrush* brush = target->GetBrush();
    const TBrushStyle oldStyle = brush->GetStyle();
    if (AWorkBitmap || ABackgroundColor == clNone)
      brush->SetStyle(bsClear);
    else
      brush->SetColor(ABackgroundColor);
    target->BrushCopy(TRect(X * at, Y * at, X * at + w, Y * at + h), AGlyph, TRect(0, 0, w, h),
                      AGlyph->GetTransparentColor());
    brush->SetStyle(oldStyle);
    if (AWorkBitmap) ACanvas->Draw(X, Y, AWorkBitmap);
    return;
  }
  TImageList images(nullptr);
  images.SetWidth(w);
  images.SetHeight(h);
  images.AddMasked(AGlyph, AGlyph->GetTransparentColor());
  if (!AWorkBitmap && ABackgroundColor != clNone) {
    TBitmap background;
    background.SetSize(w, h);
    background.GetCanvas()->GetBrush()->SetColor(ABackgroundColor);
    background.GetCanvas()->FillRect(TRect(0, 0, w, h));
    images.Draw(background.GetCanvas(), 0, 0, 0, false);
    ACanvas->Draw(X, Y, &background);
  } else if (AWorkBitmap) {
    images.Draw(AWorkBitmap->GetCanvas(), 0, 0, 0, false);
    ACanvas->Draw(X, Y, AWorkBitmap);
  } else {
    images.Draw(ACanvas, X, Y, 0, false);
  }
}

void PaintGlyph(TqvCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, TColor ABackgroundColor, bool AEnabled,
                TBitmap* AWorkBitmap) {
  PaintGlyph(ACanvas->GetCanvas(), X, Y, AGlyph, ABackgroundColor, AEnabled, AWorkBitmap);
}

void CalculateEditButtonNativeState(TqvEditButtonViewInfo& AButton) {
  TqvEditButtonViewInfoData& data = AButton.Data;
  // Both themes number their states alike: normal 1, hot 2, pressed 3, disabled 4.
  static constexpr Integer kStates[] = {PBS_DISABLED, PBS_NORMAL, PBS_PRESSED, PBS_HOT};
  const HTHEME theme = data.NativeStyle ? OpenThemeByType(ButtonThemeType(data)) : nullptr;
  data.NativePart = theme ? (data.IsComboDown ? CP_DROPDOWNBUTTON : BP_PUSHBUTTON) : 0;
  if (!data.NativePart) {
    data.NativePartiallyTransparent = false;
    data.NativeState = 0;
    return;
  }
  // Asked with the state to be drawn, so that the answer fits what is painted.
  data.NativeState = kStates[data.State];
  data.NativePartiallyTransparent = IsThemeBackgroundPartiallyTransparent(theme, data.NativePart, data.NativeState);
}

Integer GetEditButtonWidth(TqvCanvas* ACanvas, const TqvEditButtonViewInfo& AButton) {
  const TqvEditButtonViewInfoData& data = AButton.Data;
  Integer margin = 4;
  if (IsButtonThemeAvailable(data)) {
    const RECT content = ThemeContentOf100(ButtonThemeType(data), data.IsComboDown ? CP_DROPDOWNBUTTON : BP_PUSHBUTTON);
    margin = content.Left + (100 - content.Right);
  }
  if (AButton.Width >= 1) return std::max(AButton.Width, margin);
  const Integer scrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  switch (data.Kind) {
    case bkGlyph:
      if (IsGlyphUsable(data.Glyph)) return data.Glyph->GetWidth() + margin;
      return scrollBarHeight;
    case bkText: return std::max(ACanvas->TextWidth(data.Caption) + 3 + margin, scrollBarHeight);
    default: return scrollBarHeight;
  }
}

Integer GetEditButtonBorderWidth(TqvCanvas*, TqvEditButtonStyle AStyle, bool ANative) {
  if (ANative) {
    const RECT content = ThemeContentOf100(totButton, BP_PUSHBUTTON);
    return content.Top + (100 - content.Bottom);
  }
  switch (AStyle) {
    case btsDefault: return 0;
    case bts3D: return 4;
    default: return 2;
  }
}

Integer NativeContentHeightCorrection(TqvCustomEditProperties* AProperties, bool AInplace) {
  return AInplace && AProperties->GetButtons()->GetCount() > 0 ? 1 : 0;
}

TColor SelectedBorderColor(bool AOffice11) { return AOffice11 ? Office11Colors().SelectedFrameColor : clHighlight; }

TColor HotButtonFaceColor(bool APressed, bool AOffice11) {
  TqvCustomLookAndFeelPainterClass painter = PainterClassOfKind(AOffice11 ? lfOffice11 : lfUltraFlat);
  return painter->ButtonFaceColor(APressed ? qbsPressed : qbsHot);
}
