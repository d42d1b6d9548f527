#pragma once
// The small shared routines of the editors and both grids: variant equality and ordering,
// image-list drawing centred in a cell, dotted lines and the tree-line elements of grouped rows,
// vertical gradients, double-click distance, removal of a pending click after a drop-down menu,
// the keyboard shift state and the numeric field types. Stateless; user-interface thread only.

#include "grid/base/WubLibVCL.h"
#include "platform/graphics/ImgList.h"
#include "platform/vcl/Controls.h"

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
void DrawImageListImage(HDC DC, TCustomImageList* Images, Integer X, Integer Y, Integer Index,
                        bool Selected);
// The image centred in Rect, clipped to Rect when it does not fit.
void DrawCenteredImage(HDC DC, const TRect& Rect, TCustomImageList* Images, bool Selected,
                       Integer Index);

// ---- Lines ---------------------------------------------------------------------------------------
// A dotted line of one-pixel dots in the pen's colour and width, 2 x pen width apart, whose first
// dot lies on a pixel whose X + Y has the given parity (0 even, 1 odd).
void PaintDottedLine(TCanvas* Canvas, TPoint Start, Integer Length, Integer Parity, bool Horizontal);
// One element of the tree lines of grouped rows. Kinds 0-3: an expanded (minus) box, 4-7 a
// collapsed (plus) box, with dotted stubs by kind mod 4 (0 up, down and right; 1 up and right;
// 2 down and right; 3 none); kinds 8-11 only solid connectors (8 through and right, 9 up and right,
// 10 right and down, 11 through).
void DrawTreeElement(TCanvas* Canvas, const TRect& Rect, Integer Kind, bool ShiftBoxLeft,
                     double VerticalScale, double HorizontalScale, Integer DotParity);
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
