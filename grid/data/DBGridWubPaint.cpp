// The data grid's painting of its fixed cells: every raw cell handed to its painter, the rules the
// painters share (the inset, margins and raised edge of 3-D cells, the background of fixed-looking
// cells), the indicator with its glyphs and record numbers, the titles with their multi-level
// cells and sort markers, the footers, and hot tracking.

#include <algorithm>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWubInternal.h"
#include "grid/data/DBGridWubColumnFilter.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/UxTheme.h"

namespace {

// Font one point smaller on the canvas, for record numbers.
void UseSmallerFont(TCanvas* Canvas, TFont* Font) {
  Canvas->SetFont(Font);
  Canvas->GetFont()->SetSize(Font->GetSize() - 1);
}

// The text of a record number, or nothing for a row that has none (yet).
String RecordNumberText(Integer Number, bool Inserting) {
  return Number < 1 || Inserting ? String() : IntToStr(Number);
}

}  // namespace

// ==== Dispatch and shared rules ===================================================================

void TCustomDBGridWub::DrawCell(Integer ACol, Integer ARow, const TRect& ACellRect, TGridDrawState AState) {
  Integer areaCol = 0, areaRow = 0;
  Word cellType = GetCellType(ACol, ARow, areaCol, areaRow);
  TRect ARect = ACellRect;
  if ((cellType & 0xFF00) == kCellAreaDataRow && rowDetailPanel_->GetActive() && rowDetailPanel_->IsExpanded() &&
      ARow == GetRow())
    ARect = PaintRowDetailPanelPart(areaCol, areaRow, ARect, cellType);
  paintingCol_ = ACol;
  auto forget = Finally([&] { paintingCol_ = -1; });
  if ((cellType & 0xFF) == kCellAreaIndicator) {
    DrawIndicatorCell(ACol, ARow, areaCol, areaRow, ARect, AState, cellType);
    return;
  }
  if (rowPanel_->GetActive()) {
    switch (cellType & 0xFF00) {
      case kCellAreaFooterRow: DrawRowPanelFooter(ACol, ARow, areaCol, areaRow, ARect, AState, cellType); return;
      case kCellAreaDataRow: DrawRowPanelRecord(ACol, ARow, areaCol, areaRow, ARect, AState, cellType); return;
      case kCellAreaTitleRow:
      case kCellAreaFilterRow: DrawRowPanelTitle(ACol, ARow, areaCol, areaRow, ARect, AState, cellType); return;
      default: break;
    }
  }
  switch (cellType & 0xFF00) {
    case kCellAreaFooterRow: DrawFooterCell(ACol, ARow, areaCol, areaRow, ARect, AState, cellType); break;
    case kCellAreaDataRow: DrawDataCell(ACol, ARow, areaCol, areaRow, ARect, AState, cellType); break;
    default: DrawTitleCell(ACol, ARow, areaCol, areaRow, ARect, AState, cellType); break;
  }
}

bool TCustomDBGridWub::UseThemedCell(bool Is3D) const { return Is3D && !GetFlat() && AreThemesEnabled(); }

TCellPaintWub TCustomDBGridWub::PrepareCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState State,
                                            Word CellType) {
  TCellPaintWub cell;
  cell.Cell = ARect;
  cell.CellType = CellType;
  cell.Is3D = IsCell3D(ACol, ARow, ARect, State);
  cell.Themed = UseThemedCell(cell.Is3D);
  cell.Row = ARow;
  cell.Rect = InsetCell(ARect, cell.Is3D, cell.Themed);
  cell.MarginX = cell.Is3D ? 1 : 2;
  cell.MarginY = cell.MarginX - (GetFlat() ? 1 : 0);
  return cell;
}

// A raised cell paints inside its edge; one drawn as a themed header item covers the grid lines
// left of, above and below it, its own separator standing for the line at its right.
TRect TCustomDBGridWub::InsetCell(TRect ARect, bool Is3D, bool Themed) const {
  if (!Is3D) return ARect;
  if (Themed)
    --ARect.Left, --ARect.Top, ++ARect.Bottom;
  else if (GetFlat())
    ++ARect.Left, ++ARect.Top;
  else
    InflateRect(ARect, -1, -1);
  return ARect;
}

void TCustomDBGridWub::DrawFixedCellBackground(bool Themed, const TRect& Rect, bool Is3D, bool Selected, bool Down) {
  TCanvas* canvas = GetCanvas();
  if (Themed && Is3D) {
    if (GetFlat()) {
      FillGradientMirrored(canvas, Rect, MixColors(clBtnFace, clWhite, 10), MixColors(clBtnFace, clBlack, 5));
      canvas->GetBrush()->SetStyle(bsClear);
      return;
    }
    if (HTHEME theme = OpenThemeData(nullptr, u"HEADER")) {
      RECT r = Rect;
      DrawThemeBackground(theme, canvas->GetHandle(), HP_HEADERITEM, Selected || Down ? HIS_HOT : HIS_NORMAL, &r,
                          nullptr);
      CloseThemeData(theme);
      return;
    }
  } else if (GetFlat() && AreThemesEnabled() && Is3D) {
    FillGradientMirrored(canvas, Rect, canvas->GetBrush()->GetColor(), clBtnHighlight);
    return;
  }
  canvas->FillRect(Rect);
}

// The brush takes Background, or the selected-fixed colours when Selected, and the cell's
// background is painted; answers whether the selected colours were taken.
bool TCustomDBGridWub::FillFixedCell(const TCellPaintWub& Cell, TColor Background, bool Selected, bool Down) {
  TCanvas* canvas = GetCanvas();
  bool highlighted = GetFixedCellSelectedColors(canvas->GetFont(), Background, Selected, Cell.CellType);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(Background);
  DrawFixedCellBackground(Cell.Themed, Cell.Rect, Cell.Is3D, Selected, Down);
  return highlighted;
}

void TCustomDBGridWub::FinishCellEdge(const TCellPaintWub& Cell) {
  if (Cell.Is3D && !Cell.Themed) DrawCellFrame(GetCanvas(), Cell.Cell, false, false, true, true);
}

// ==== The indicator ===============================================================================

void TCustomDBGridWub::DrawIndicatorCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow,
                                         const TRect& ARect, TGridDrawState State, Word CellType) {
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(GetFont());
  TCellPaintWub cell = PrepareCell(ACol, ARow, ARect, State, CellType);
  Integer glyphWidth = options_.Contains(dgIndicator) ? 11 : 0;
  if (optionsWub_.Contains(dghShowRecNo) && glyphWidth > 0) glyphWidth -= 2;
  TRect glyph(cell.Rect.Right - glyphWidth, cell.Rect.Top, cell.Rect.Right, cell.Rect.Bottom);
  TRect numbers(cell.Rect.Left, cell.Rect.Top, cell.Rect.Right - glyphWidth, cell.Rect.Bottom);
  bool all = selection_->GetSelectionType() == gstAll;
  TDataSet* dataSet = dataLink_->GetDataSet();
  Word rowArea = CellType & 0xFF00;
  if (rowArea == kCellAreaTitleRow) {
    bool pressed = IsIndicatorTitlePressed();
    bool light = FillFixedCell(cell, GetFixedColor(), all, pressed);
    if (indicatorTitle_->GetShowDropDownSign()) {
      Integer shift = pressed ? 2 : 0;
      DrawIndicatorTitleGlyph(
          light, TRect(cell.Rect.Right - 12 + shift, cell.Rect.Top + shift, cell.Rect.Right, cell.Rect.Bottom));
    }
  } else if (rowArea == kCellAreaDataRow && dataLink_->GetActive() && AreaRow < DataRowCount()) {
    DrawIndicatorRecord(cell, AreaRow, glyph, numbers);
  } else {
    FillFixedCell(cell, GetFixedColor(), all, false);
    if (optionsWub_.Contains(dghShowRecNo) && rowArea == kCellAreaFooterRow && AreaRow == 0 && dataSet &&
        dataLink_->GetActive()) {
      UseSmallerFont(canvas, GetFont());
      WriteTextInRect(canvas, cell.Rect, false, 0, 0,
                      RecordNumberText(dataSet->GetRecordCount(), dataSet->GetState() == dsInsert), taCenter, tlCenter,
                      false, false, 0, 0, false);
    }
  }
  (void)AreaCol;
  FinishCellEdge(cell);
}

// The indicator of a record the data link buffers: its selection, the current record's glyph and
// the record's number.
void TCustomDBGridWub::DrawIndicatorRecord(const TCellPaintWub& Cell, Integer DataRow, const TRect& GlyphRect,
                                           const TRect& NumberRect) {
  TCanvas* canvas = GetCanvas();
  TDataSet* dataSet = dataLink_->GetDataSet();
  bool current = IsActiveDataRow(DataRow);
  Integer number = RecordNumberOfRow(DataRow);
  SetActiveDataRow(DataRow);
  auto restore = Finally([&] { RestoreActiveDataRow(); });
  TDBGridWubSelectionType kind = selection_->GetSelectionType();
  Integer found = 0;
  bool selected =
      options_.Contains(dgMultiSelect) && (kind == gstAll || (kind == gstRecordBookmarks && !IsGroupRow(DataRow) &&
                                                              selectedRows_->Locate(dataSet->GetBookmark(), found)));
  TColor background = current && AreThemesEnabled() ? MixColors(GetFixedColor(), clBlack, 10) : GetFixedColor();
  FillFixedCell(Cell, background, selected, false);
  bool inserting = current && dataSet->GetState() == dsInsert;
  if (options_.Contains(dgIndicator) && current) {
    Integer glyph = dataSet->GetState() == dsEdit ? 2 : inserting ? 3 : selected ? 1 : IsIncSearchRunning() ? 4 : 0;
    DrawIndicatorGlyph(glyph, GlyphRect);
  }
  if (optionsWub_.Contains(dghShowRecNo)) {
    UseSmallerFont(canvas, GetFont());
    WriteTextInRect(canvas, NumberRect, false, 0, 0, RecordNumberText(number, inserting), taCenter, tlCenter, false,
                    false, 0, 0, false);
  }
}

// ==== Titles ======================================================================================

void TCustomDBGridWub::DrawTitleCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                                     TGridDrawState State, Word CellType) {
  TCanvas* canvas = GetCanvas();
  TColumnWub* column = columns_->GetItem(AreaCol);
  TColumnTitleWub* title = column->GetTitle();
  TCellPaintWub cell = PrepareCell(ACol, ARow, ARect, State, CellType);
  TDBGirdDrawTitleStateWub record;
  record.BackColor = title->GetColor();
  record.Is3D = cell.Is3D;
  record.Themed = cell.Themed;
  canvas->SetFont(title->GetFont());
  if ((CellType & 0xFF00) == kCellAreaFilterRow) {
    DrawFilterCell(ACol, ARow, AreaCol, AreaRow, ARect, State, CellType);
    return;
  }
  const TRect rect = TitleLeafRect(AreaCol, ARect);
  THeadTreeNode* leaf = IsMultiTitleActive() ? GetTitleLeaf(AreaCol) : nullptr;
  record.Caption = title->GetCaption();
  if (leaf) {
    if (options_.Contains(dgColLines)) {
      canvas->GetPen()->SetColor(GetLineColors()->GetDarkLineColor());
      canvas->Polyline({{ARect.Right - 1, ARect.Bottom}, {ARect.Right - 1, ARect.Bottom - leaf->GetHeight() - 1}});
    }
    record.Caption = leaf->GetCaption();
  }
  record.Down = IsTitlePressed(AreaCol);
  record.SortMarker = title->GetSortMarker();
  record.ShowSortIndex = true;
  record.FilterButton = stFilter_->GetVisible() && stFilter_->GetLocation() == stflInTitleFilterWub;
  record.FilterButtonHot = hotCellButton_ == 0;
  record.MultiLine = IsMultiTitleActive() || titleHeight_ != 0 || titleLines_ != 0;
  record.Orientation = title->GetOrientation();
  if (titleImages_ && title->GetImageIndex() != -1) record.Caption.clear();
  if (column->GetField() && onGetBtnParams_) {
    TFont* font = canvas->GetFont();
    TFont before;
    before.Assign(font);
    onGetBtnParams_(this, column, font, record.BackColor, record.SortMarker, record.Down);
    font->Assign(title->GetFont());
    onGetBtnParams_(this, column, font, record.BackColor, record.SortMarker, record.Down);
  }
  record.Selected = IsCellSelected(ACol, ARow, AreaCol, TBookmark());
  record.Highlighted = GetFixedCellSelectedColors(canvas->GetFont(), record.BackColor, record.Selected, CellType);
  record.TakeFont(canvas->GetFont());
  DrawTitleButton(column, rect, record, State);
  if (leaf) {
    canvas->SetFont(title->GetFont());
    canvas->GetBrush()->SetColor(title->GetColor());
    DrawTitleTreeLevels(ACol, leaf, rect);
  }
}

TRect TCustomDBGridWub::TitleLeafRect(Integer DataCol, TRect CellRect) {
  THeadTreeNode* leaf = IsMultiTitleActive() ? GetTitleLeaf(DataCol) : nullptr;
  if (!leaf) return CellRect;
  if (options_.Contains(dgColLines)) --CellRect.Right;
  CellRect.Top = CellRect.Bottom - leaf->GetHeight() + 1;
  return CellRect;
}

void TCustomDBGridWub::DrawTitleButton(TColumnWub* Column, TRect ARect, TDBGirdDrawTitleStateWub& StateRec,
                                       TGridDrawState State) {
  TCanvas* canvas = GetCanvas();
  TColumnTitleWub* title = Column->GetTitle();
  TRect full = ARect;
  ARect = InsetCell(ARect, StateRec.Is3D, StateRec.Themed);
  Integer marginX = StateRec.Is3D ? 1 : 2;
  Integer marginY = marginX - (GetFlat() ? 1 : 0);
  TRect content = ARect;
  if (StateRec.Is3D) InflateRect(content, -1, -1);
  // The corner beside the filter button where a filter in force is marked.
  TRect filterMark, filterButton;
  if (StateRec.FilterButton) {
    filterButton = FilterButtonRect(full, StateRec.Is3D, StateRec.Themed);
    content.Right -= filterButton.GetWidth();
    filterMark = TRect(content.Right - kFilterMarkSize, content.Top, content.Right, content.Top + kFilterMarkSize);
  }
  Integer imageWidth = 0;
  bool image = titleImages_ && title->GetImageIndex() != -1;
  if (image) imageWidth = titleImages_->GetWidth();
  Integer down = !StateRec.Down ? 0 : StateRec.MultiLine ? 2 : 1;
  // The sort marker's room: the image, then the index beside it, each dropped when the text
  // would end before its start plus the image.
  TRect text = content;
  bool marker = StateRec.SortMarker != smNoneWub;
  Integer indexWidth = 0;
  String index;
  if (marker) {
    text.Right -= kSortMarkerRoom;
    if (StateRec.ShowSortIndex && sortMarkedColumns_.GetCount() >= 2 && title->GetSortIndex() > 0) {
      index = IntToStr(title->GetSortIndex());
      indexWidth = TextExtentIn(SortIndexFont(), index).cx;
      text.Right -= indexWidth;
    }
    if (text.Right < text.Left + imageWidth) {
      marker = false;
      text.Right = content.Right - 2 - indexWidth;
      if (text.Right < text.Left + imageWidth) {
        index.clear();
        indexWidth = 0;
        text.Right = content.Right;
      }
    }
  }
  canvas->GetFont()->SetCharset(StateRec.FontCharset);
  canvas->GetFont()->SetColor(StateRec.FontColor);
  canvas->GetFont()->SetSize(StateRec.FontSize);
  canvas->GetFont()->SetName(StateRec.FontName);
  canvas->GetFont()->SetStyle(StateRec.FontStyle);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(StateRec.BackColor);
  bool painted = StateRec.Themed || (GetFlat() && AreThemesEnabled());
  if (painted)
    DrawFixedCellBackground(StateRec.Themed, ARect, StateRec.Is3D, StateRec.Selected, StateRec.Down);
  else
    canvas->FillRect(ARect);
  canvas->GetBrush()->SetStyle(bsClear);
  OffsetRect(text, down, down);
  if (!image) {
    if (StateRec.Orientation == tohVertical)
      WriteRotatedText(canvas, text, false, marginX, marginY, StateRec.Caption, taCenter, tlBottom,
                       title->GetEndEllipsis(), false);
    else
      WriteCellText(Column, canvas, text, false, marginX, marginY, StateRec.Caption, title->GetAlignment(),
                    StateRec.MultiLine ? tlCenter : tlTop, StateRec.MultiLine, title->GetEndEllipsis(), 0, 0);
  } else {
    DrawImageClipped(titleImages_, nullptr, canvas, text, title->GetImageIndex(), 0,
                     IsMultiTitleActive() ? taCenter : title->GetAlignment());
  }
  // The index stays where it stands beside the image when the image had no room.
  if (marker || !index.empty()) {
    TCustomImageList* markers = SortMarkerImages();
    Integer x = content.Right - markers->GetWidth() - indexWidth - 2 + down;
    Integer y = content.Top + (content.GetHeight() - markers->GetHeight()) / 2 + down;
    Integer imageIndex = (StateRec.SortMarker == smDownWub ? 0 : 1) + (StateRec.Highlighted ? 3 : 0);
    if (marker) markers->Draw(canvas, x, y, imageIndex);
    if (!index.empty()) {
      canvas->SetFont(SortIndexFont());
      canvas->GetFont()->SetColor(StateRec.Highlighted ? clWhite : clWindowText);
      canvas->TextOut(x + markers->GetWidth(), y, index);
    }
  }
  if (StateRec.FilterButton) {
    // Opaque and pressed under the mouse or while its list is open, lighter in a hot title (not
    // while the mouse is over the group cells above it), faint otherwise.
    const bool hot = State.Contains(gdHotTrack) && gesture_ == kGestureNone;
    const bool pressed = (hot && StateRec.FilterButtonHot) || GetFilterDropDownColumn() == Column;
    const Integer transparency = IsDesigning() ? 30 : pressed ? 0 : hot && !mouseAboveTitleLeaf_ ? 30 : 80;
    DrawCellButton(Column, canvas, ebsDropDownWub, filterButton, ARect, pressed, hot, GetFlat(), true,
                   StateRec.BackColor, nullptr, transparency);
    if (Column->GetSTFilter()->GetExpression().FirstOperator != foNonWub)
      DrawSortMarker(filterMark, StateRec.Highlighted);
  }
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(StateRec.BackColor);
  if (StateRec.Is3D && !(GetFlat() && AreThemesEnabled()) && !StateRec.Themed)
    DrawCellFrame(canvas, full, false, false, true, true);
}

// The group cells above a leaf, from its parent up to the top level: each spans its children,
// cut to the cells the grid shows.
void TCustomDBGridWub::DrawTitleTreeLevels(Integer ACol, THeadTreeNode* Leaf, const TRect& LeafRect) {
  TCanvas* canvas = GetCanvas();
  Integer line = options_.Contains(dgColLines) ? 1 : 0;
  TRect child = LeafRect;
  child.Right += line;
  TRect visible(ACol < GetFixedCols() ? 0 : paintFixedEdge_, 0, GetClientWidth(), GetClientHeight());
  TSavedClip clip = SaveAndClipRect(canvas, visible);
  auto restore = Finally([&] { RestoreClip(canvas, clip); });
  for (THeadTreeNode* node = Leaf; node->GetParent() && node->GetParent() != titleTree_.get();
       node = node->GetParent()) {
    THeadTreeNode* parent = node->GetParent();
    Integer left = child.Left;
    for (THeadTreeNode* sibling = parent->GetFirstChild(); sibling != node; sibling = sibling->GetNextSibling())
      left -= sibling->GetWidth() + line;
    TRect rect(left, child.Top - parent->GetHeight(), left + parent->GetWidth(), child.Top);
    TRect inner = rect;
    if (optionsWub_.Contains(dghFixed3D)) ++inner.Top, --inner.Bottom;
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->FillRect(rect);
    canvas->GetBrush()->SetStyle(bsClear);
    WriteTextInRect(canvas, inner, false, 2, 0, parent->GetCaption(), taCenter, tlCenter, true,
                    Leaf->GetColumn() && Leaf->GetColumn()->GetTitle()->GetEndEllipsis(), 0, 0, false);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetPen()->SetColor(GetLineColors()->GetDarkLineColor());
    if (options_.Contains(dgRowLines))
      canvas->Polyline({{rect.Left, rect.Bottom - 1}, {rect.Right + line, rect.Bottom - 1}});
    if (line) canvas->Polyline({{rect.Right, rect.Top}, {rect.Right, rect.Bottom}});
    if (optionsWub_.Contains(dghFixed3D) && !UseThemedCell(true))
      DrawCellFrame(canvas,
                    TRect(rect.Left, rect.Top, rect.Right, rect.Bottom - (options_.Contains(dgRowLines) ? 1 : 0)),
                    false, false, true, true);
    child = TRect(rect.Left, rect.Top, rect.Right + line, rect.Bottom);
  }
}

// ==== Footers =====================================================================================

void TCustomDBGridWub::DrawFooterCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                                      TGridDrawState State, Word CellType) {
  TCanvas* canvas = GetCanvas();
  TColumnWub* column = columns_->GetItem(AreaCol);
  TColumnFooterWub* footer = column->FooterOfRow(AreaRow);
  canvas->SetFont(footer->GetFont());
  TCellPaintWub cell = PrepareCell(ACol, ARow, ARect, State, CellType);
  Integer marginX = cell.Is3D ? (cell.Themed ? 3 : 1) : 2;
  Integer marginY = marginX - (GetFlat() ? 1 : 0);
  TColor background = footer->GetColor();
  TAlignment alignment = footer->GetAlignment();
  // Read before the handler: it may remove the footer item being painted.
  const bool wordWrap = footer->GetWordWrap() && multiLineRows_, endEllipsis = footer->GetEndEllipsis();
  String text = FooterValueText(AreaRow, column);
  if (onGetFooterParams_)
    onGetFooterParams_(this, AreaCol, AreaRow, column, canvas->GetFont(), background, alignment, State, text);
  bool selected = IsCellSelected(ACol, ARow, AreaCol, TBookmark());
  GetFixedCellSelectedColors(canvas->GetFont(), background, selected, CellType);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(background);
  if (GetDefaultDrawing()) {
    bool painted = cell.Themed || (GetFlat() && AreThemesEnabled() && cell.Is3D);
    if (painted) DrawFixedCellBackground(cell.Themed, cell.Rect, cell.Is3D, selected, false);
    WriteCellText(column, canvas, cell.Rect, !painted, marginX, marginY, text, alignment, column->GetLayout(), wordWrap,
                  endEllipsis, 0, 0);
  }
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(background);
  FinishCellEdge(cell);
  if (onDrawFooterCell_) onDrawFooterCell_(this, AreaCol, AreaRow, column, ARect, State);
}

// ==== Hot tracking ================================================================================

void TCustomDBGridWub::UpdateHotTrackCell(Integer X, Integer Y) {
  const TGridCoord old = HotTrackRawCell(GetHotTrackCell()), oldHot = GetHotTrackCell();
  if (rowPanel_->GetActive())
    UpdatePanelHotTrackCell(X, Y);
  else
    TCustomGridWub::UpdateHotTrackCell(X, Y);
  const TGridCoord hot = HotTrackRawCell(GetHotTrackCell());
  if (hot.X >= 0 && hot.Y >= 0 && hot.Y < GetRowCount()) {
    TRect cell = CellRect(hot.X, hot.Y);
    // A cell button comes up only while the mouse shows the default cursor (over a sizing border
    // a press sizes the column).
    Integer button = ShowsDefaultCursorAt(X, Y) ? CellButtonAt(hot.X, hot.Y, X - cell.Left, Y - cell.Top) : -1;
    if (button != hotCellButton_ || GetHotTrackCell() != oldHot) {
      if (hotCellButton_ >= 0 && (old.X >= 0 && old.Y >= 0)) InvalidateCell(old.X, old.Y);
      hotCellButton_ = button;
      if (button >= 0) InvalidateCell(hot.X, hot.Y);
    }
  } else if (hotCellButton_ >= 0) {
    hotCellButton_ = -1;
    if (old.X >= 0 && old.Y >= 0) InvalidateCell(old.X, old.Y);
  }
  UpdateHotGroupLevel(X, Y);
  const bool aboveLeaf = hot.Y == 0 && hot.X >= 0 && IsMultiTitleActive() && !IsInTitleLeaf(hot.X, Y);
  if (aboveLeaf != mouseAboveTitleLeaf_) {
    mouseAboveTitleLeaf_ = aboveLeaf;
    InvalidateCell(hot.X, hot.Y);
  }
  if (!optionsWub_.Contains(dghHotTrack) || hot.Y == old.Y) return;
  if (!optionsWub_.Contains(dghRowHighlight) && !options_.Contains(dgRowSelect)) return;
  if (old.Y >= 0) InvalidateRow(old.Y);
  if (hot.Y >= 0) InvalidateRow(hot.Y);
}

// In the row panel the hot cell is the column under the mouse within its record's panel; the
// panel, one raw cell, paints again when the hot column changes.
void TCustomDBGridWub::UpdatePanelHotTrackCell(Integer X, Integer Y) {
  if (IsDesigning()) return;
  const TGridCoord cell = MouseToCell(X, Y);
  TGridCoord hot{-1, -1};
  if (cell.X >= 0 && cell.Y >= 0 && IsHotTrackCell(cell.X, cell.Y)) {
    hot = cell;
    if (cell.X >= indicatorOffset_) {
      TColumnWub* column = PanelColumnAt(ClientToPanel(X, Y, cell.Y), true);
      hot = column ? TGridCoord{column->GetIndex() + indicatorOffset_, cell.Y} : TGridCoord{-1, -1};
    }
  }
  const TGridCoord old = GetHotTrackCell();
  if (hot == old) return;
  for (const TGridCoord& changed : {HotTrackRawCell(old), HotTrackRawCell(hot)})
    if (changed.X >= 0 && changed.Y >= 0) InvalidateCell(changed.X, changed.Y);
  SetHotTrackCell(hot);
}

TGridCoord TCustomDBGridWub::HotTrackRawCell(const TGridCoord& Cell) const {
  if (!rowPanel_->GetActive() || Cell.X < indicatorOffset_) return Cell;
  return TGridCoord{DataToRawColumn(Cell.X - indicatorOffset_), Cell.Y};
}
