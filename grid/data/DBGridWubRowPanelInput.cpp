// Keys and the mouse in the row panel: moving between a panel's columns along its lines and up
// and down its bands, a press choosing the record and the column under it, and the in-place
// editor laid over the current column's part of the panel.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "grid/base/GridsWubDrag.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubInternal.h"
#include "grid/data/DBGridWubPanels.h"
#include "platform/rtl/ScopeGuard.h"

// ==== Keys ========================================================================================

bool TCustomDBGridWub::IsCellToCellPanel() const {
  return rowPanel_->GetActive() && rowPanel_->GetNavKeysNavigationType() == rpntCellToCellWub;
}

// The neighbouring column on the current column's line.
bool TCustomDBGridWub::RowPanelHorzKey(Integer Step) {
  TColumnWub* current = CurrentColumn();
  if (!IsCellToCellPanel() || !current) return false;
  SelectDataColumn(columns_->FindRowPanelColumn(current, Step > 0, false, false)->GetIndex(), 0, false);
  return true;
}

// The column above or below in the band; past the panel's edge the neighbouring record, entered
// at the band's far end (where there is no record to go to, the column stays where it was). The
// band is that of the column last chosen otherwise, and stays so.
bool TCustomDBGridWub::RowPanelVertKey(bool Down, bool Extend) {
  TColumnWub* current = CurrentColumn();
  if (!IsCellToCellPanel() || !current) return false;
  // Kept as its index: the record's change may run handlers that change the columns.
  const Integer anchor = columns_->GetNavigationAnchor() ? columns_->GetNavigationAnchor()->GetIndex() : -1;
  auto keepBand = Finally([&] {
    columns_->SetNavigationAnchor(anchor >= 0 && anchor < columns_->GetCount() ? columns_->GetItem(anchor) : nullptr);
  });
  TColumnWub* next = columns_->FindVerticalNeighbour(current, Down);
  if (next != current) {
    SelectDataColumn(next->GetIndex(), 0, false);
    return true;
  }
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (Down ? dataSet->GetEof() : dataSet->GetBof()) return true;
  TColumnWub* entry = Down ? columns_->TopColumnInBand(current) : columns_->BottomColumnInBand(current);
  SelectDataColumn(entry->GetIndex(), 0, false);
  if (Down)
    NextRecord(Extend);
  else
    PriorRecord(Extend);
  if (Down ? dataSet->GetEof() : dataSet->GetBof()) SelectDataColumn(current->GetIndex(), 0, false);
  return true;
}

// ==== The mouse ===================================================================================

// A client point as a point of the panel in raw row ARow, as it shows (scrolled; right to left
// the panel ends where a left-to-right one starts).
TPoint TCustomDBGridWub::ClientToPanel(Integer X, Integer Y, Integer ARow) {
  const TGridAxisGeometry horz = CalcDrawInfo().Horz;
  const Integer start = horz.FirstShownStart;
  const Integer left = UseRightToLeftAlignment() ? horz.ClientSize - start - rowPanelWidth_ : start;
  return TPoint(X - left, Y - CellRect(GetCol(), ARow).Top);
}

void TCustomDBGridWub::RowPanelCellPress(TMouseButton Button, TShiftState Shift, TGridCoord Cell, Integer X,
                                         Integer Y) {
  TColumnWub* column = PanelColumnAt(ClientToPanel(X, Y, Cell.Y), true);
  const bool sameCell = Cell.Y == GetRow() && column && column->GetIndex() == panelColumn_;
  TGridUpdateLock lock(this);
  if (!dataLink_->UpdateRecord()) return;  // a column's handler freed the grid as the cell was left
  HideEditor();
  // A move that fails (the record cannot be posted) leaves the person on the record they edit, in
  // the editor that is always shown.
  auto editorBack = OnFailure([&] {
    if (CanAlwaysShowEditor()) ShowEditor();
  });
  // Taken before the move: closing another record's open panel moves the rows.
  const bool expander = Button == mbLeft && rowDetailPanel_->GetActive() && RowDetailMouseDown(Button, Shift, X, Y);
  if (Cell.Y != GetRow()) GridMoveBy(Cell.Y - GetRow());
  if (!column) return;
  SelectDataColumn(column->GetIndex(), 0, false);
  if (Button == mbLeft && options_.Contains(dgMultiSelect) && options_.Contains(dgRowSelect)) {
    if (Shift.Contains(ssCtrl)) {
      selectedRows_->SelectCurrentRow(!selectedRows_->IsCurrentRowSelected());
    } else {
      ClearSelection();
      selectedRows_->SelectCurrentRow(true);
    }
  }
  if (expander) return ToggleRowDetailOf(Cell.Y);
  const bool onStrip = IsOnButtonStrip(column, PanelCellRect(column, GetRow(), false), X);
  if (Button == mbLeft && options_.Contains(dgEditing) && (sameCell || onStrip || CanAlwaysShowEditor()))
    ShowEditor();
  else
    UpdateEdit();
  if (Button == mbLeft && PressEditorButton(TPoint(X, Y))) return;
  const TColumnKindWub kind = column->GetColumnKind();
  if (Button == mbLeft && (kind == ckImages || kind == ckCheckBox)) {
    checkPressCell_ = Cell;
    checkPressColumn_ = column->GetIndex();
  }
}

// ==== The title panel's mouse =====================================================================

TColumnWub* TCustomDBGridWub::PanelTitleColumnAt(Integer X, Integer Y) {
  return PanelColumnAt(ClientToPanel(X, Y, 0), true);
}

// A press on a title of the title panel: on a title's edge a double click widens the title and
// any other press sizes it; the right button with dghColumnMove stands for the left in a column
// move; the left button opens or closes the in-title filter list on its button, and elsewhere
// makes the column under it the pressed title (that a drag moves), drawn down and clicked on
// release when its title is a button. Answers whether the press was taken.
bool TCustomDBGridWub::RowPanelTitlePress(TMouseButton Button, TShiftState Shift, TGridCoord Cell, Integer X,
                                          Integer Y) {
  if (IsOverSizingBorder(X, Y)) {
    if (Button != mbLeft || !Shift.Contains(ssDouble) || !ExtendPanelColumnAtBorder(X, Y))
      SizingPress(Button, Shift, X, Y);
    return true;
  }
  if (Button == mbRight && optionsWub_.Contains(dghColumnMove)) {
    rightButtonMove_ = true;
    return false;
  }
  if (Button != mbLeft) return false;
  if (!IsDesigning() && TitleFilterButtonPress(Cell, X, Y)) return true;
  TColumnWub* column = PanelTitleColumnAt(X, Y);
  if (!column || !GetMouseCapture()) return false;
  pressedTitleData_ = column->GetIndex();
  bool enabled = column->GetTitle()->GetTitleButton();
  DoCheckButton(column->GetIndex(), enabled);
  if (!enabled || IsDesigning()) return false;
  pressedTitleRaw_ = Cell.X;
  titlePressTracked_ = true;
  TrackPressedButton(X, Y);
  return true;
}

// ---- sizing --------------------------------------------------------------------------------------

namespace {

// A press this near a title's right or bottom edge sizes it.
constexpr Integer kPanelSizingZone = 3;
// A sized right edge this near another column's snaps to it.
constexpr Integer kPanelSnapDistance = 4;
// A title pressed and moved further than this is dragged.
constexpr Integer kPanelDragThreshold = 3;
// While a dragged title's box stays out of the client area, the panel scrolls on at this pace.
constexpr Integer kTitleDragScrollInterval = 60;

Integer RoundLinesHalfEven(double Value) { return Integer(std::nearbyint(Value)); }

}  // namespace

// Over a title's right edge its width is sized, over its bottom edge its lines, as the grid's
// sizing options allow.
void TCustomDBGridWub::RowPanelSizingState(Integer X, Integer Y, TGridStateWub& State, Integer& Index,
                                           Integer& SizingPos, Integer& SizingOfs, const TGridDrawGeometry& G) {
  State = gwsNormal;
  const TGridOptionsWub options = GetDesignOptions();
  const bool widths = options.Contains(gwoColSizing), heights = options.Contains(gwoRowSizing);
  const bool mirrored = UseRightToLeftAlignment();
  const Integer x = mirrored ? G.Horz.ClientSize - 1 - X : X;
  if ((!widths && !heights) || GetTitleRowCount() == 0 || x < G.Horz.FrozenEdge || Y >= G.Vert.FixedEdge) return;
  TPoint p = ClientToPanel(X, Y, 0);
  if (mirrored) p.X = rowPanelWidth_ - 1 - p.X;
  const Integer panelLeft = x - p.X, panelTop = Y - p.Y;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumnWub* column = columns_->GetItem(i);
    if (!column->GetVisible()) continue;
    const TRowPanelPlaceWub& place = column->GetRowPanelPlace();
    const Integer right = place.X + place.Width, bottom = place.Y + place.Height;
    if (widths && std::abs(p.X - right) <= kPanelSizingZone && p.Y >= place.Y && p.Y <= bottom) {
      State = gwsColSizing;
      SizingPos = panelLeft + right;
      SizingOfs = SizingPos - x;
    } else if (heights && std::abs(p.Y - bottom) <= kPanelSizingZone && p.X >= place.X && p.X <= right) {
      State = gwsRowSizing;
      SizingPos = panelTop + bottom;
      SizingOfs = SizingPos - Y;
    } else {
      continue;
    }
    Index = i;
    return;
  }
}

// The sizing line runs along the sized title only.
void TCustomDBGridWub::CalcSizingLineBounds(const TGridDrawGeometry& G, Integer& LineStart, Integer& LineEnd) {
  const Integer index = GetSizingIndex();
  if (!rowPanel_->GetActive() || index < 0 || index >= columns_->GetCount()) {
    TCustomGridWub::CalcSizingLineBounds(G, LineStart, LineEnd);
    return;
  }
  const TRect cell = PanelCellRect(columns_->GetItem(index), 0, true);
  const bool rows = GetGridState() == gwsRowSizing;
  LineStart = rows ? cell.Left : cell.Top;
  LineEnd = rows ? cell.Right : cell.Bottom;
}

// A title's right edge moved by the mouse; without Ctrl it snaps to another title's right edge
// within 4 pixels, and without Shift the titles ending where it ended move with it, as far as the
// column's MinWidth and MaxWidth let its edge go, so that they still end together.
void TCustomDBGridWub::SizePanelColumnWidth(TColumnWub* Column, Integer Distance, TShiftState Shift) {
  auto right = [](TColumnWub* C) { return C->GetRowPanelPlace().ContentX + C->GetWidth(); };
  const Integer edge = right(Column);
  Integer width = Column->GetWidth() + Distance;
  if (!Shift.Contains(ssCtrl)) {
    Integer nearest = kPanelSnapDistance + 1;
    for (Integer i = 0; i < columns_->GetCount(); ++i) {
      TColumnWub* other = columns_->GetItem(i);
      const Integer gap = right(other) - (edge + Distance);
      if (other != Column && other->GetVisible() && std::abs(gap) < std::abs(nearest)) nearest = gap;
    }
    if (std::abs(nearest) <= kPanelSnapDistance) width += nearest;
  }
  if (width <= 1) return;
  width = Column->ClampWidth(width);
  const Integer change = width - Column->GetWidth();
  columns_->BeginUpdate();
  auto endUpdate = Finally([&] { columns_->EndUpdate(); });
  for (Integer i = 0; i < columns_->GetCount() && !Shift.Contains(ssShift); ++i) {
    TColumnWub* other = columns_->GetItem(i);
    if (other != Column && other->GetVisible() && right(other) == edge && other->GetWidth() + change > 1)
      other->SetWidth(other->GetWidth() + change);
  }
  Column->SetWidth(width);
}

// A title's bottom edge moved by the mouse, in whole lines (halves to even); without Shift the
// titles ending on the same line grow or shrink with it. The group rows are measured again.
void TCustomDBGridWub::SizePanelColumnLines(TColumnWub* Column, Integer Distance, TShiftState Shift) {
  const Integer lineHeight = std::max<Integer>(1, CalcTitleRowHeight());
  const Integer lines = RoundLinesHalfEven(double(lineHeight * Column->GetPanelLineCount() + Distance) / lineHeight);
  if (lines <= 0) return;
  const Integer change = lines - Column->GetPanelLineCount();
  const Integer bottom = Column->GetPanelLine() + Column->GetPanelLineCount();
  {
    columns_->BeginUpdate();
    auto endUpdate = Finally([&] { columns_->EndUpdate(); });
    for (Integer i = 0; i < columns_->GetCount() && !Shift.Contains(ssShift); ++i) {
      TColumnWub* other = columns_->GetItem(i);
      if (other != Column && other->GetPanelLine() + other->GetPanelLineCount() == bottom &&
          other->GetPanelLineCount() + change > 0)
        other->SetPanelLineCount(other->GetPanelLineCount() + change);
    }
    Column->SetPanelLineCount(lines);
  }
  if (memTable_) RefreshGroups();
}

// The release of a sizing that began on a title's edge sizes that title's column.
void TCustomDBGridWub::RowPanelSizingRelease(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const bool rows = GetGridState() == gwsRowSizing;
  const Integer index = GetSizingIndex();
  CancelGridState();
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (index < 0 || index >= columns_->GetCount()) return;
  TColumnWub* column = columns_->GetItem(index);
  if (rows) {
    SizePanelColumnLines(column, Y - pressPoint_.Y, Shift);
    return;
  }
  const Integer distance = X - pressPoint_.X;
  SizePanelColumnWidth(column, UseRightToLeftAlignment() ? -distance : distance, Shift);
}

// A double click on a title's right edge widens it to the next title right of it on one of its
// lines, or one pixel past the panel's right edge.
bool TCustomDBGridWub::ExtendPanelColumnAtBorder(Integer X, Integer Y) {
  TGridStateWub state = gwsNormal;
  Integer index = -1, pos = 0, ofs = 0;
  CalcSizingState(X, Y, state, index, pos, ofs, CalcDrawInfo());
  if (state != gwsColSizing) return false;
  TColumnWub* column = columns_->GetItem(index);
  const TRowPanelPlaceWub& place = column->GetRowPanelPlace();
  const Integer right = place.X + place.Width;
  const Integer lines = options_.Contains(dgColLines) ? GetGridLineWidth() : 0;
  Integer edge = rowPanelWidth_ + 1;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumnWub* other = columns_->GetItem(i);
    const TRowPanelPlaceWub& p = other->GetRowPanelPlace();
    const bool sharesLine = p.Y < place.Y + place.Height && place.Y < p.Y + p.Height;
    if (other != column && other->GetVisible() && sharesLine && p.X >= right && p.X - lines < edge) edge = p.X - lines;
  }
  if (edge > right) column->SetWidth(column->GetWidth() + edge - right);
  return true;
}

// ---- dragging a title ----------------------------------------------------------------------------

bool TCustomDBGridWub::PanelTitleDragStarts(Integer X, Integer Y) {
  return rowPanel_->GetActive() && !titleDrag_.Active && pressedTitleData_ >= 0 && GetMouseCapture() &&
         gesture_ == kGestureNone && GetTitleRowCount() > 0 && (IsDesigning() || optionsWub_.Contains(dghColumnMove)) &&
         (std::abs(X - pressPoint_.X) > kPanelDragThreshold || std::abs(Y - pressPoint_.Y) > kPanelDragThreshold);
}

void TCustomDBGridWub::BeginDragColumnTitle(TColumnWub* Column) {
  BeginDragBox(Column, PanelCellRect(Column, 0, true));
}

// The title's image follows the mouse in the drag box; the target starts as the title itself.
void TCustomDBGridWub::BeginDragBox(TColumnWub* Column, const TRect& Rect) {
  EndTitlePress();
  if (!GetMouseCapture()) SetMouseCapture(true);
  titleDrag_.Active = true;
  titleDrag_.Column = titleDrag_.TargetColumn = Column->GetIndex();
  titleDrag_.TargetLine = Column->GetPanelLine();
  titleDrag_.Box = Rect;
  titleDrag_.Offset = TPoint(Rect.Left - pressPoint_.X, Rect.Top - pressPoint_.Y);
  TGridDragBoxWub* box = TGridDragBoxWub::Shared();
  TBitmap* picture = box->GetPicture();
  picture->SetSize(Rect.GetWidth(), Rect.GetHeight());
  {
    TWindowDC window(GetHandle());
    BitBlt(picture->GetCanvas()->GetHandle(), 0, 0, Rect.GetWidth(), Rect.GetHeight(), window.GetDC(), Rect.Left,
           Rect.Top, SRCCOPY);
  }
  box->ShowAt(this, TPoint(Rect.Left, Rect.Top), Rect.GetWidth(), Rect.GetHeight());
  DrawTitleDragMarker();
}

// The box follows the mouse (never above the grid's top); the target is the line under the mouse
// and on it the title whose right edge lies nearest left of the mouse. A box out of the client
// area on the side the mouse goes to scrolls the panel that way, half a step at a time, and the
// scroll timer brings the box back here while it stays out.
void TCustomDBGridWub::MoveDragBox(TShiftState, Integer X, Integer Y) {
  DrawTitleDragMarker();
  OffsetRect(titleDrag_.Box, X + titleDrag_.Offset.X - titleDrag_.Box.Left,
             std::max<Integer>(0, Y + titleDrag_.Offset.Y) - titleDrag_.Box.Top);
  const Integer side = titleDrag_.Box.Right > GetClientWidth() && X >= mousePoint_.X ? 1
                       : titleDrag_.Box.Left < 0 && X <= mousePoint_.X               ? -1
                                                                                     : 0;
  if (side != 0) {
    const Integer step = std::max<Integer>(1, GetHorzLineStep() / 2);
    ScrollByPixels(UseRightToLeftAlignment() ? -side * step : side * step, 0);
    Update();
    StartScrollTimer(kTitleDragScrollInterval);
  } else {
    StopScrollTimer();
  }
  TPoint p = ClientToPanel(X, Y, 0);
  if (UseRightToLeftAlignment()) p.X = rowPanelWidth_ - 1 - p.X;
  const Integer step = CalcTitleRowHeight() + GetGridLineWidth();
  Integer lineCount = 0, target = -1, targetRight = 0;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumnWub* column = columns_->GetItem(i);
    lineCount = std::max(lineCount, column->GetPanelLine() + column->GetPanelLineCount());
    const TRowPanelPlaceWub& place = column->GetRowPanelPlace();
    const Integer right = place.X + place.Width;
    if (column->GetVisible() && p.Y >= place.Y && p.Y <= place.Y + place.Height && right < p.X &&
        (target < 0 || right > targetRight)) {
      target = i;
      targetRight = right;
    }
  }
  titleDrag_.TargetLine = std::clamp<Integer>(step > 0 ? p.Y / step : 0, 0, lineCount);
  titleDrag_.TargetColumn = target;
  TGridDragBoxWub::Shared()->MoveTo(this, TPoint(titleDrag_.Box.Left, titleDrag_.Box.Top));
  DrawTitleDragMarker();
}

// Dropped on another place, the column goes to the target line, after the last column that ends
// where the target ends. A column that came from a grouping level shows again where it is
// dropped, and the level goes; the place is found in the panel as it was while dragging.
void TCustomDBGridWub::EndDragColumnTitle(bool Dropped) {
  if (!titleDrag_.Active) return;
  HideTitleDrag();
  if (GetMouseCapture()) ReleaseCapture();
  TGridDataGroupLevelWub* level = std::exchange(levelDraggedOut_, nullptr);
  if (!Dropped || titleDrag_.Column >= columns_->GetCount()) return;
  TColumnWub* column = columns_->GetItem(titleDrag_.Column);
  const bool moves = titleDrag_.TargetColumn != titleDrag_.Column;
  Integer edge = -1;
  if (titleDrag_.TargetColumn >= 0) {
    const TRowPanelPlaceWub& target = columns_->GetItem(titleDrag_.TargetColumn)->GetRowPanelPlace();
    edge = target.X + target.Width;
  }
  TColumnWub* after = nullptr;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    const TRowPanelPlaceWub& p = columns_->GetItem(i)->GetRowPanelPlace();
    if (i != column->GetIndex() && p.X + p.Width <= edge) after = columns_->GetItem(i);
  }
  columns_->BeginUpdate();
  auto endUpdate = Finally([&] { columns_->EndUpdate(); });
  if (level) {
    delete level;
    column->SetVisible(true);
  }
  if (!moves) return;
  const Integer index = after ? after->GetIndex() : -1;
  column->SetPanelLine(titleDrag_.TargetLine);
  column->SetIndex(index < column->GetIndex() ? index + 1 : index);
}

// The marker and the box go; the mouse stays held.
void TCustomDBGridWub::HideTitleDrag() {
  if (!titleDrag_.Active) return;
  StopScrollTimer();
  DrawTitleDragMarker();
  titleDrag_.Active = false;
  TGridDragBoxWub::Shared()->SetVisible(false);
}

// XOR-drawn: the line after the target title on the target line (the panel's left edge when no
// title lies left of the mouse), or the box's frame while the target is the dragged title.
void TCustomDBGridWub::DrawTitleDragMarker() {
  if (!HandleAllocated()) return;
  TRect mark = titleDrag_.Box;
  if (titleDrag_.TargetColumn != titleDrag_.Column) {
    const TGridAxisGeometry horz = CalcDrawInfo().Horz;
    Integer x = -1;
    if (titleDrag_.TargetColumn >= 0) {
      const TRowPanelPlaceWub& target = columns_->GetItem(titleDrag_.TargetColumn)->GetRowPanelPlace();
      x = target.X + target.Width;
    }
    x += horz.FirstShownStart;
    if (UseRightToLeftAlignment()) x = horz.ClientSize - 1 - x;
    const Integer step = CalcTitleRowHeight() + GetGridLineWidth();
    const Integer top = CellRect(GetCol(), 0).Top + titleDrag_.TargetLine * step;
    mark = TRect(x, top, x + 1, top + step);
  }
  TWindowDC window(GetHandle());
  HDC dc = window.GetDC();
  TSelectedObject pen(dc, CreatePen(PS_DOT, 1, RGB(128, 128, 128)), TSelectedObject::soOwned);
  TSelectedObject brush(dc, GetStockObject(NULL_BRUSH));
  const int oldRop = SetROP2(dc, R2_XORPEN);
  if (mark.GetWidth() <= 1) {
    MoveToEx(dc, int(mark.Left), int(mark.Top), nullptr);
    LineTo(dc, int(mark.Left), int(mark.Bottom));
  } else {
    Rectangle(dc, int(mark.Left), int(mark.Top), int(mark.Right), int(mark.Bottom));
  }
  SetROP2(dc, oldRop);
}

// ==== The editor ==================================================================================

TRect TCustomDBGridWub::PanelCellRect(TColumnWub* Column, Integer ARow, bool Layout) {
  const TGridAxisGeometry horz = CalcDrawInfo().Horz;
  const TRowPanelPlaceWub& place = Column->GetRowPanelPlace();
  const Integer x = Layout ? place.X : place.ContentX, width = Layout ? place.Width : place.ContentWidth;
  const Integer left = horz.FirstShownStart + x, top = CellRect(GetCol(), ARow).Top + place.Y;
  TRect rect(left, top, left + width, top + place.Height);
  if (!UseRightToLeftAlignment()) return rect;
  return TRect(horz.ClientSize - rect.Right, rect.Top, horz.ClientSize - rect.Left, rect.Bottom);
}

// The current column's content area in the current record's panel, beside the expander in the
// first visible column.
TRect TCustomDBGridWub::GetEditorRect() {
  TColumnWub* column = CurrentColumn();
  if (!rowPanel_->GetActive() || !column) return TCustomGridWub::GetEditorRect();
  const TRect rect = PanelCellRect(column, GetRow(), false);
  return column->GetIndex() == FirstVisibleIndex() ? BesideRowDetailExpander(rect) : rect;
}

// Moving to another column of the panel, or another record, loads the editor again: the raw cell
// stays the same.
void TCustomDBGridWub::UpdateEdit() {
  if (rowPanel_->GetActive() && CanEditShow() && (panelEditCell_.X != panelColumn_ || panelEditCell_.Y != GetRow())) {
    HideEdit();
    panelEditCell_ = {panelColumn_, GetRow()};
  }
  TCustomGridWub::UpdateEdit();
}

void TCustomDBGridWub::HideEditor() {
  TCustomGridWub::HideEditor();
  if (!rowPanel_->GetActive()) return;
  InvalidateCell(GetCol(), GetRow());
  panelEditCell_ = {-1, -1};
}
