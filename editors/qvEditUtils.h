#pragma once
// What editors draw their buttons and borders with: the painter for a look, glyphs drawn with a
// transparent colour (greyed when disabled), the theme state and width of a button, the width of
// a button's border in each button style, and the colours of hot and selected buttons. Also the
// hook through which the editor family's texts are shown.

#include "editors/qvEdit.h"
#include "lookandfeel/qvLookAndFeelPainters.h"

// The editor family's hook for the texts it shows: a routine that turns a source text into the
// text shown. Editors install TranslateResString; without a hook the text stands as it is.
using TqvEditResStringHook = void (*)(const String& Text, String& Dest);
void SetEditResStringHook(TqvEditResStringHook AHook);
TqvEditResStringHook GetEditResStringHook();
void AssignEditResString(const String& Text, String& Dest);
String EditResString(const char* Text);

// The themed painter when the native style is asked for and visual styles are active, else the
// painter of the kind.
TqvCustomLookAndFeelPainterClass PainterClassFor(bool ANative, TqvLookAndFeelKind AKind);

// Draws AGlyph at X, Y without its transparent colour: on ABackgroundColor (clNone: on what is
// there), greyed when not enabled. With a work bitmap the glyph is composed there first and the
// work bitmap drawn at X, Y.
void PaintGlyph(TCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, TColor ABackgroundColor, bool AEnabled,
                TBitmap* AWorkBitmap = nullptr);
void PaintGlyph(TqvCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, TColor ABackgroundColor, bool AEnabled,
                TBitmap* AWorkBitmap = nullptr);

// The theme part and state of a button drawn in the native style (the drop-down button of a
// combo box for its only down button, else a push button); part 0 when it is drawn the classic way.
void CalculateEditButtonNativeState(TqvEditButtonViewInfo& AButton);
// The width of a button: its own width (at least the margins) or what its content needs.
Integer GetEditButtonWidth(TqvCanvas* ACanvas, const TqvEditButtonViewInfo& AButton);
// The width of the frames of a button style (top and bottom together in the native style).
Integer GetEditButtonBorderWidth(TqvCanvas* ACanvas, TqvEditButtonStyle AStyle, bool ANative);
// 1 for an in-place editor with buttons: its native content is one pixel lower.
Integer NativeContentHeightCorrection(TqvCustomEditProperties* AProperties, bool AInplace);
TColor SelectedBorderColor(bool AOffice11);
TColor HotButtonFaceColor(bool APressed, bool AOffice11);

// Background and border of an editor, then its buttons. AContentMode tells which rectangle the
// native border leaves for the content: 0 the theme's, 1 the bounds less 3 on each side, 2 the
// client rectangle.
void DrawEditBackground(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, bool APaintBackground,
                        Integer AContentMode);
// The frame of a button in a button style, then its face and content.
void DrawEditButtonFrame(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, Integer AIndex, TRect R,
                         TqvEditButtonStyle AStyle);
// The face and content (ellipsis, arrow, glyph or caption) of a button.
void DrawEditButtonContent(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, Integer AIndex, TColor AGlyphColor,
                           TColor ATextColor, const TRect& AContentRect, const TRect& AFaceRect);
// The style's shadow, unless the editor is drawn in the native style.
bool EditHasShadow(TqvCustomEditViewData* AViewData);
