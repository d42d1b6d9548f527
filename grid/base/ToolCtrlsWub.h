#pragma once
// The small shared routines of the editors and both grids: variant equality and ordering,
// image-list drawing centred in a cell, dotted lines and the tree-line elements of grouped rows,
// vertical gradients, double-click distance, removal of a pending click after a drop-down menu,
// the second half of a typed character, the keyboard shift state and the numeric field types. Stateless; user-interface thread only.

#include "grid/base/WubLibVCL.h"
#include "platform/graphics/ImgList.h"
#include "platform/vcl/Controls.h"
#include "platform/rtl/Units.h"
#include "platform/vcl/StdCtrls.h"

// The unit holding the cache of drawn button faces.
extern TUnit ToolCtrlsWubUnit;

// ---- Values --------------------------------------------------------------------------------------
// Equal values; Empty equals only Empty. Arrays of the same shape compare element by element along
// their first dimension. A comparison the platform refuses answers what was reached so far (for
// two non-array values: equal), so values of incomparable kinds count as equal.
bool SameVariantValues(const Variant& A, const Variant& B);
// Null sorts before every other value; two Nulls are equal; other values by the platform's order.
TVariantRelationship CompareVariantsOrNull(const Variant& A, const Variant& B);
// As CompareVariantsOrNull, and arrays of the same shape element by element (the first unequal
// pair decides; an empty array is vrNotEqual); an array against a non-array is vrNotEqual.
TVariantRelationship CompareVariants(const Variant& A, const Variant& B);

// True for the small and large integer, word, float, currency and BCD types (not autoinc, not
// largeint).
bool IsNumericFieldType(TFieldType FieldType);

// Whether the platform draws visual styles for this program.
bool AreThemesEnabled();

// ---- Images --------------------------------------------------------------------------------------
// The colour as an image list takes it: clNone is CLR_NONE, clDefault CLR_DEFAULT, others RGB.
COLORREF ColorToImageListColor(TColor Color);
// The image at its natural size; selected images are blended 50 % with the highlight colour.
void DrawImageListImage(HDC DC, TCustomImageList* Images, Integer X, Integer Y, Integer Index, bool Selected);
// The image centred in Rect, clipped to Rect when it does not fit.
void DrawCenteredImage(HDC DC, const TRect& Rect, TCustomImageList* Images, bool Selected, Integer Index);

// ---- Lines ---------------------------------------------------------------------------------------
// A dotted line of one-pixel dots in the pen's colour and width, 2 x pen width apart, whose first
// dot lies on a pixel whose X + Y has the given parity (0 even, 1 odd).
void PaintDottedLine(TCanvas* Canvas, TPoint Start, Integer Length, Integer Parity, bool Horizontal);
// One element of the tree lines of grouped rows. Kinds 0-3: an expanded (minus) box, 4-7 a
// collapsed (plus) box, with dotted stubs by kind mod 4 (0 up, down and right; 1 up and right;
// 2 down and right; 3 none); kinds 8-11 only solid connectors (8 through and right, 9 up and right,
// 10 right and down, 11 through). Every dotted line starts at DotParity, so that a picture scrolled
// by an odd number of pixels is drawn again the same way with the parity flipped.
void DrawTreeElement(TCanvas* Canvas, const TRect& Rect, Integer Kind, bool ShiftBoxLeft, double VerticalScale,
                     double HorizontalScale, Integer DotParity);
// Rows of the rect from FromColor at the top to ToColor at the bottom.
void FillGradient(TCanvas* Canvas, const TRect& Rect, TColor FromColor, TColor ToColor);
void FillGradientRows(TCanvas* Canvas, TRect Rect, TColor FromColor, TColor ToColor);

// ---- Input ---------------------------------------------------------------------------------------
// Whether a second press Milliseconds after the first, at Second, makes a double click with First.
bool IsDoubleClickDistance(TPoint First, TPoint Second, DWORD Milliseconds);
// Removes a left press (or double click) waiting for Control's window when it lies on Control's
// client area; answers whether one was removed.
bool ConsumePendingClickInside(TControl* Control);
// Removes a waiting left press (or double click) that hits the non-windowed Control.
bool ConsumePendingClickOn(TControl* Control);
TShiftState GetKeyboardShiftState();

// ---- Edit button faces ---------------------------------------------------------------------------
// What PaintEditButtonFace paints. Edit buttons use every kind but the check box, which serves
// check-box cells and editors.
enum TEditButtonFaceKindWub {
  efkDropDownWub,
  efkEllipsisWub,
  efkUpDownWub,
  efkCheckBoxWub,
  efkPlusWub,
  efkMinusWub,
  efkAltDropDownWub,
  efkAltUpDownWub
};

// Paints one face into Rect in the classic look, or the themed one when visual styles are on.
// PressedPart: 0 none, 1 the face (the upper half of an up-down face), 2 the lower half. Active
// means hot. A flat face that is not hot shows no border (a frame in ParentColor).
void PaintEditButtonFace(TCanvas* Canvas, const TRect& Rect, TColor ParentColor, TEditButtonFaceKindWub Kind,
                         Integer PressedPart, bool Flat, bool Active, bool Enabled, TCheckBoxState CheckState);
// Paints a face (or an up-down half) with no cache and no outer frame.
void PaintSingleButtonFace(TCanvas* Canvas, TEditButtonFaceKindWub Kind, TRect Rect, bool Enabled, bool Flat, bool Hot,
                           bool Pressed, bool SecondHalf);
// Paints a check box centred in Rect.
void PaintCheckBoxFace(HDC DC, const TRect& Rect, TCheckBoxState CheckState, bool Hot, bool Pressed, bool Flat,
                       bool Enabled);

// Flat buttons are half again as high as wide (rounded); others square.
Integer EditButtonHeightForWidth(Integer Width, bool Flat);
// Two thirds of the default font's text height, made even with themes and odd without, at most
// the width of a vertical scroll bar.
Integer ComputeFlatButtonWidth();
// The width of flat edit buttons, measured once for each state of the visual themes, and the size
// of a check box, measured once per process.
Integer GetFlatButtonWidth();
Integer GetCheckBoxWidth();
Integer GetCheckBoxHeight();
// The check-box size in Rect placed by the alignment and layout.
TRect AlignCheckBoxRect(const TRect& Rect, TAlignment Alignment, TTextLayout Layout);

// Faces are painted once per size and state into a process-wide cache and copied from there; the
// cache is flushed by itself when the visual style changes, and by the editors when the system
// colours change.
extern bool UseButtonsBitmapCache;
void FlushButtonBitmapCache();
Integer ButtonBitmapCacheCount();

// Each channel First + (Second - First) x Percent / 100, rounded; system colours resolved first.
TColor MixColors(TColor First, TColor Second, Integer Percent);
// Draws each segment (a pair of points, offset by Origin) as a one-pixel line, the first in
// FromColor, the last in ToColor, those between in even steps.
void DrawGradientGlyphLines(TCanvas* Canvas, TPoint Origin, const std::vector<std::pair<TPoint, TPoint>>& Segments,
                            TColor ToColor, TColor FromColor);
