#pragma once
// Text laid out into rows inside a rectangle and drawn, in place of the system's DrawText, for
// the text editors' display: rows break at blanks, tabs and line breaks (optionally inside words),
// keep to a maximum row count or to the rectangle's height, align horizontally and vertically,
// the last row may end with an ellipsis, and a highlighted range (the selection) is drawn in its
// own colours. Everything works on a device context with its font selected. Lengths and offsets
// are bytes of the UTF-8 text; a character is never split.

#include <vector>

#include "platform/graphics/Graphics.h"

// Layout flags.
enum : Integer {
  tlLeft = 0,
  tlHorzCenter = 1,
  tlRight = 2,
  tlJustify = 3,
  tlDistribute = 4,
  tlVertTop = 0x00,
  tlVertCenter = 0x10,
  tlVertBottom = 0x20,
  tlVertDistribute = 0x30,
  tlKeepInsideLeft = 0x40,
  tlKeepInsideTop = 0x80,
  tlWordBreak = 0x100,
  tlSingleLine = 0x200,
  tlExpandTabs = 0x400,
  tlEndEllipsis = 0x800,
  tlExternalLeading = 0x2000,
  tlFullRowsOnly = 0x4000,
  tlNoClip = 0x8000,
  tlCharBreak = 0x20000,
  tlRowCountOnly = 0x100000,
};

struct TqvTextLayoutParams {
  Integer CharHeight = 0;
  Integer ExternalLeading = 0;  // only with tlExternalLeading
  Integer RowHeight = 0;
  Integer EllipsisWidth = 0;  // only with tlEndEllipsis
  char32_t BreakChar = ' ';
  Integer HorzAlignment = tlLeft;
  Integer VertAlignment = tlVertTop;
  bool KeepInsideLeft = false, KeepInsideTop = false, WordBreak = false, SingleLine = false;
  bool ExpandTabs = false, EndEllipsis = false, UseExternalLeading = false, FullRowsOnly = false;
  bool NoClip = false, CharBreak = false, RowCountOnly = false;
  Integer MaxCharWidth = 0;
  Byte CharSet = 0;
};

struct TqvTextRow {
  const char* Text = nullptr;  // into the laid-out text
  Integer TextLength = 0;      // bytes
  Integer TextWidth = 0;
  Integer TextHeight = 0;
  Integer BreakCount = 0;
  Integer TextOriginX = 0;
  Integer TextOriginY = 0;
  Integer StartOffset = 0;  // bytes from the start of the whole text
};

using TqvTextRows = std::vector<TqvTextRow>;

TqvTextLayoutParams GetTextLayoutParams(HDC ADC, Integer AFlags);
TqvTextLayoutParams GetTextLayoutParams(TCanvas* ACanvas, Integer AFlags);

// Lays AText out; false when AMaxRowCount (> 0) was reached with text left over.
bool MakeTextRows(HDC ADC, const String& AText, const TRect& R, Integer AMaxRowCount, Integer& ARowCount,
                  TqvTextRows& ARows, const TqvTextLayoutParams& AParams);
bool MakeTextRows(TCanvas* ACanvas, const String& AText, const TRect& R, Integer AMaxRowCount, Integer& ARowCount,
                  TqvTextRows& ARows, const TqvTextLayoutParams& AParams);
void PlaceTextRows(const TRect& R, const TqvTextLayoutParams& AParams, Integer ARowCount, TqvTextRows& ARows);
void DrawTextRows(HDC ADC, const TRect& R, const TqvTextLayoutParams& AParams, bool AEllipsisForLast,
                  TColor AHighlightTextColor, TColor AHighlightBkColor, Integer AHighlightLength,
                  Integer AHighlightStart, Integer ARowCount, const TqvTextRows& ARows);
Integer MaxTextRowWidth(const TqvTextRows& ARows, Integer ACount);
TSize MeasureTextExtent(HDC ADC, const char* AText, Integer ALength, bool ATabbed);
