// The small painting services of the data grid: the glyphs of the indicator, the indicator title
// and the sort markers (graded lines when visual themes are on, the unit's image lists otherwise),
// the picture of a graphic field, the frames of cells, the flat window border and the mapping of a
// right-to-left grid.

#include <algorithm>
#include <cmath>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubScrollBars.h"
#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

using TSegments = std::vector<std::pair<TPoint, TPoint>>;

// The current row's arrow: rows widening to the point at row 5, narrowing again, and two single
// points below.
TSegments IndicatorArrow() {
  TSegments lines;
  for (Integer i = 0; i < 6; ++i) lines.push_back({{0, i}, {i + 2, i}});
  for (Integer i = 6; i < 10; ++i) lines.push_back({{0, i}, {12 - i, i}});
  lines.push_back({{0, 10}, {1, 10}});
  lines.push_back({{0, 11}, {1, 11}});
  return lines;
}

// The indicator title's drop-down sign: a triangle of four rows pointing down.
TSegments DropDownSign() {
  TSegments lines;
  for (Integer i = 0; i < 4; ++i) lines.push_back({{i, i}, {8 - i, i}});
  return lines;
}

// A sort arrow six pixels high: a bar of six and of four, a stem of two, and its point.
TSegments SortArrow() {
  return {{{0, 0}, {6, 0}}, {{1, 1}, {5, 1}}, {{2, 2}, {4, 2}}, {{2, 3}, {4, 3}}, {{2, 4}, {4, 4}}, {{3, 5}, {4, 5}}};
}

void DrawGradedGlyph(TCanvas* Canvas, TPoint Origin, const TSegments& Lines, bool Light) {
  TColor from = Light ? clWhite : cl3DDkShadow;
  TColor to = MixColors(from, clBlack, Light ? 7 : 30);
  DrawGradientGlyphLines(Canvas, Origin, Lines, to, from);
}

// The picture scaled into Rect keeping its proportions when it is larger, centred.
TRect FitPicture(Integer Width, Integer Height, const TRect& Rect) {
  Integer width = Width, height = Height;
  Integer cellWidth = Rect.GetWidth(), cellHeight = Rect.GetHeight();
  if (width > cellWidth || height > cellHeight) {
    double xRatio = double(width) / cellWidth, yRatio = double(height) / cellHeight;
    if (xRatio > yRatio) {
      width = cellWidth;
      height = Integer(std::lround(Height / xRatio));
    } else {
      height = cellHeight;
      width = Integer(std::lround(Width / yRatio));
    }
  }
  Integer left = Rect.Left + (cellWidth - width) / 2, top = Rect.Top + (cellHeight - height) / 2;
  return TRect(left, top, left + width, top + height);
}

}  // namespace

// ==== Glyphs ======================================================================================

void TCustomDBGridWub::DrawIndicatorGlyph(Integer Kind, const TRect& Rect) {
  TCanvas* canvas = GetCanvas();
  TCustomImageList* images = GridIndicatorImages();
  bool graded = AreThemesEnabled() && (Kind == 0 || Kind == 1 || Kind == 4);
  if (graded) {
    TPoint origin(Rect.Left + (Rect.GetWidth() - images->GetWidth()) / 2 + 1,
                  Rect.Top + (Rect.GetHeight() - images->GetHeight()) / 2);
    if (Kind == 4)
      DrawGradientGlyphLines(canvas, origin, IndicatorArrow(), kIncSearchColor, kIncSearchColor);
    else
      DrawGradedGlyph(canvas, origin, IndicatorArrow(), Kind == 1);
    return;
  }
  static constexpr Integer kImageOfKind[] = {0, 5, 1, 2, 6};
  if (Kind < 0 || Kind >= Integer(std::size(kImageOfKind))) return;
  images->Draw(canvas, Rect.Left + (Rect.GetWidth() - images->GetWidth()) / 2,
               Rect.Top + (Rect.GetHeight() - images->GetHeight()) / 2, kImageOfKind[Kind]);
}

void TCustomDBGridWub::DrawIndicatorTitleGlyph(bool Light, const TRect& Rect) {
  TCanvas* canvas = GetCanvas();
  if (AreThemesEnabled()) {
    DrawGradedGlyph(canvas, TPoint(Rect.Left + (Rect.GetWidth() - 7) / 2 + 1, Rect.Top + (Rect.GetHeight() - 7) / 2),
                    DropDownSign(), Light);
    return;
  }
  TCustomImageList* images = SortMarkerImages();
  images->Draw(canvas, Rect.Left + (Rect.GetWidth() - images->GetWidth()) / 2,
               Rect.Top + (Rect.GetHeight() - images->GetHeight()) / 2, 2);
}

void TCustomDBGridWub::DrawSortMarker(const TRect& Rect, bool Light) {
  DrawGradedGlyph(GetCanvas(), TPoint(Rect.Left + (Rect.GetWidth() - 6) / 2 + 1, Rect.Top + (Rect.GetHeight() - 6) / 2),
                  SortArrow(), Light);
}

// ==== Pictures ====================================================================================

// A picture larger than the cell is scaled down keeping its proportions; an empty cell has no
// room to scale into and keeps only its fill.
void TCustomDBGridWub::DrawGraphicCell(TColumnWub* Column, const TRect& Rect) {
  TCanvas* canvas = GetCanvas();
  TField* field = Column->GetField();
  if (!drawGraphicData_) {
    canvas->SetFont(GetFont());
    canvas->TextRect(Rect, Rect.Left, Rect.Top, field ? field->GetDisplayText() : String());
    return;
  }
  canvas->FillRect(Rect);
  if (!field || !field->IsBlob() || Rect.GetWidth() <= 0 || Rect.GetHeight() <= 0) return;
  String bytes = field->GetAsString();
  if (bytes.empty()) return;
  TMemoryStream data;
  data.WriteBuffer(bytes.data(), Integer(bytes.size()));
  data.SetPosition(0);
  TPicture picture;
  try {
    picture.LoadFromStream(&data);
  } catch (const EInvalidGraphic&) {
    return;  // not a picture: the cell keeps its fill
  }
  if (!picture.GetGraphic() || picture.GetWidth() <= 0 || picture.GetHeight() <= 0) return;
  canvas->StretchDraw(FitPicture(picture.GetWidth(), picture.GetHeight(), Rect), picture.GetGraphic());
}

// ==== Frames and the border =======================================================================

void TCustomDBGridWub::DrawCellFrame(TCanvas* Canvas, const TRect& Rect, bool Pressed1, bool Pressed2, bool LeftTop,
                                     bool RightBottom) {
  bool mirrored = UseRightToLeftAlignment();
  Integer w = GetClientWidth();
  TRect box = mirrored ? TRect(w - Rect.Right, Rect.Top, w - Rect.Left, Rect.Bottom) : Rect;
  if (mirrored) SetRightToLeftMapping(false);
  auto remap = Finally([&] {
    if (mirrored) SetRightToLeftMapping(true);
  });
  UINT edge = Pressed1 || Pressed2 ? BDR_SUNKENINNER : BDR_RAISEDINNER;
  UINT nearSide = mirrored ? BF_RIGHT : BF_LEFT, farSide = mirrored ? BF_LEFT : BF_RIGHT;
  UINT sides = (LeftTop ? nearSide | BF_TOP : BF_TOP) | (RightBottom ? farSide | BF_BOTTOM : BF_BOTTOM);
  RECT r = box;
  if (!GetFlat()) {
    DrawEdge(Canvas->GetHandle(), &r, edge, LeftTop && RightBottom ? BF_RECT : sides);
    return;
  }
  // Flat: the far lines in the background, the near ones raised.
  Integer nearX = mirrored ? box.Right - 1 : box.Left, farX = mirrored ? box.Left : box.Right - 1;
  Canvas->GetPen()->SetColor(Canvas->GetBrush()->GetColor());
  Canvas->Polyline({{nearX, box.Bottom - 1}, {farX, box.Bottom - 1}, {farX, box.Top - 1}});
  DrawEdge(Canvas->GetHandle(), &r, edge, BF_TOP | nearSide);
}

void TCustomDBGridWub::SetRightToLeftMapping(bool Mirrored) { SetMirroredMapping(Mirrored); }

void TCustomDBGridWub::PaintFlatBorder() {
  if (!GetFlat() || GetBorderStyle() != bsSingle || !GetCtl3D() || !HandleAllocated()) return;
  TWindowDC whole(GetHandle(), GetWindowDC(GetHandle()));
  HDC dc = whole.GetDC();
  RECT window;
  GetWindowRect(GetHandle(), &window);
  RECT border(0, 0, window.Right - window.Left, window.Bottom - window.Top);
  DrawEdge(dc, &border, BDR_SUNKENOUTER, BF_RECT);
  if (horzScrollBar_->IsNeeded() && vertScrollBar_->IsNeeded() && !horzScrollBar_->GetExtScrollBar() &&
      !vertScrollBar_->GetExtScrollBar() && GetScrollBars() == ssBoth) {
    Integer left = border.Right - GetSystemMetrics(SM_CXVSCROLL) - 1;
    Integer top = border.Bottom - GetSystemMetrics(SM_CYHSCROLL) - 1;
    TCanvas canvas;
    canvas.SetHandle(dc);
    auto detach = Finally([&] { canvas.SetHandle(nullptr); });
    canvas.GetPen()->SetColor(clBtnFace);
    canvas.Polyline({{left, border.Bottom - 2}, {left, top}, {border.Right - 1, top}});
  }
}
