// Painting the row panel: the title band, each record and the footer band, every column's cell in
// its place in the panel, with the lines between the cells.

#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWub.h"

namespace {

TRect PanelCell(const TRect& Panel, Integer X, Integer Y, Integer Width, Integer Height) {
  return TRect(Panel.Left + X, Panel.Top + Y, Panel.Left + X + Width, Panel.Top + Y + Height);
}

TRect LayoutCell(const TRect& Panel, const TRowPanelPlaceWub& P) {
  return PanelCell(Panel, P.X, P.Y, P.Width, P.Height);
}

TRect ContentCell(const TRect& Panel, const TRowPanelPlaceWub& P) {
  return PanelCell(Panel, P.ContentX, P.Y, P.ContentWidth, P.Height);
}

}  // namespace

// Every visible column's cell (its layout or its content rectangle moved to the panel's corner)
// with a line under it when it ends above the panel's bottom and one right of it when it ends left
// of the panel's right, then painted.
void TCustomDBGridWub::PaintPanelCells(const TRect& Panel, bool Content, TColor Lines,
                                       const std::function<void(Integer, TColumnWub*, const TRect&)>& Paint) {
  TCanvas* canvas = GetCanvas();
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumnWub* column = columns_->GetItem(i);
    if (!column->GetVisible()) continue;
    const TRowPanelPlaceWub& place = column->GetRowPanelPlace();
    const TRect cell = Content ? ContentCell(Panel, place) : LayoutCell(Panel, place);
    canvas->GetPen()->SetColor(Lines);
    if (cell.Bottom < Panel.Bottom) {
      canvas->MoveTo(cell.Left, cell.Bottom);
      canvas->LineTo(cell.Right + 1, cell.Bottom);
    }
    if (cell.Right < Panel.Right) {
      canvas->MoveTo(cell.Right, cell.Top);
      canvas->LineTo(cell.Right, cell.Bottom + 1);
    }
    Paint(i, column, cell);
  }
}

// Focused on the current row in the current panel column (any column with dgRowSelect) while the
// grid has the focus, selected there too, hot where the grid tracks the mouse.
TGridDrawState TCustomDBGridWub::PanelCellState(TGridDrawState State, Integer ARow, TColumnWub* Column) {
  State >> gdSelected >> gdFocused >> gdHotTrack;
  const bool currentRow = ARow == GetRow(), currentColumn = Column->GetIndex() == panelColumn_;
  if (IsGridFocused() && currentRow && (currentColumn || options_.Contains(dgRowSelect))) State << gdFocused;
  if (currentRow && currentColumn) State << gdSelected;
  const TGridCoord hot = GetHotTrackCell();
  if (hot.Y == ARow && hot.X == Column->GetIndex() + indicatorOffset_) State << gdHotTrack;
  return State;
}

void TCustomDBGridWub::FillPanel(const TRect& Panel, TColor Color) {
  GetCanvas()->GetBrush()->SetColor(Color);
  GetCanvas()->FillRect(Panel);
}

void TCustomDBGridWub::DrawRowPanelTitle(Integer ACol, Integer ARow, Integer, Integer AreaRow, const TRect& ARect,
                                         TGridDrawState State, Word CellType) {
  FillPanel(ARect, columnDefValues_->GetTitle()->GetColor());
  const TColor lines = GetLineColors()->GetDarkLineColor();
  PaintPanelCells(ARect, false, lines, [&](Integer DataCol, TColumnWub* Column, const TRect& Cell) {
    DrawTitleCell(ACol, ARow, DataCol, AreaRow, Cell, PanelCellState(State, ARow, Column), CellType);
  });
}

// The lines between a record's cells are light, and lighter still on a panel of several lines
// that is not the current record, so that the records stand apart from each other. Among group
// rows a group row spans the panel, and a record's panel starts with its groups' strips (its
// first cell on each line is wider by them).
void TCustomDBGridWub::DrawRowPanelRecord(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow,
                                          const TRect& ARect, TGridDrawState State, Word CellType) {
  TRect panel = ARect, fill = ARect;
  if (TGroupDataTreeNodeWub* node = GroupNodeOfRow(AreaRow)) {
    if (node->IsGroup()) return DrawGroupRow(ACol, ARow, AreaCol, AreaRow, ARect, State, CellType);
    DrawGroupLevelIndent(AreaRow, node->GetLevel(), ARect);
    --panel.Bottom;
    fill = TRect(ARect.Left + GetGroupIndent(), ARect.Top, ARect.Right, panel.Bottom);
  }
  FillPanel(fill, GetColor());
  const Integer lineHeight = CalcTitleRowHeight();
  const bool oneLine = lineHeight <= 0 || rowPanelHeight_ / lineHeight <= 1;
  const TColor bright = GetLineColors()->GetBrightLineColor();
  const TColor lines = ARow == GetRow() || oneLine ? bright : MixColors(bright, clWindow, 66);
  PaintPanelCells(panel, true, lines, [&](Integer DataCol, TColumnWub* Column, const TRect& Cell) {
    DrawDataCell(ACol, ARow, DataCol, AreaRow, Cell, PanelCellState(State, ARow, Column), CellType);
  });
}

void TCustomDBGridWub::DrawRowPanelFooter(Integer ACol, Integer ARow, Integer, Integer AreaRow, const TRect& ARect,
                                          TGridDrawState State, Word CellType) {
  FillPanel(ARect, GetColor());
  const TColor lines = GetLineColors()->GetBrightLineColor();
  PaintPanelCells(ARect, false, lines, [&](Integer DataCol, TColumnWub*, const TRect& Cell) {
    DrawFooterCell(ACol, ARow, DataCol, AreaRow, Cell, State, CellType);
  });
}
