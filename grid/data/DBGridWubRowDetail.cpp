// The row detail panel: a container of controls that opens under the current record, inside the
// grid, pushing the rows below it down. Opened and closed by its expander at the left of the first
// visible column, by Ctrl+Down and the numeric keys, and closed when the record changes; Ctrl+Up
// in any of its controls returns to the grid.

#include <algorithm>

#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/MessageMap.h"

VCL_IMPLEMENT_CLASS(TRowDetailPanelControlWub)
VCL_IMPLEMENT_MESSAGES(TRowDetailPanelControlWub)

// ==== The container ===============================================================================

TRowDetailPanelControlWub::TRowDetailPanelControlWub(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  SetControlStyle(GetControlStyle() << csAcceptsControls << csCaptureMouse << csClickEvents << csSetCaption
                                    << csDoubleClicks << csReplicatable);
  SetBounds(0, 0, 185, 41);
}

void TRowDetailPanelControlWub::DescribePublished(TPublishedInfo& P) {
  using T = TRowDetailPanelControlWub;
  P.Property("BorderStyle", &T::GetBorderStyle, &T::SetBorderStyle).Default(bsSingle);
}

void TRowDetailPanelControlWub::DescribeMessages(TMessageMapBuilder<TRowDetailPanelControlWub>& M) {
  M.On<&TRowDetailPanelControlWub::CMChildKey>(CM_CHILDKEY)
      .On<&TRowDetailPanelControlWub::CMCtl3DChanged>(CM_CTL3DCHANGED);
}

void TRowDetailPanelControlWub::SetBorderStyle(TBorderStyle Value) { SetAndRecreate(borderStyle_, Value); }

void TRowDetailPanelControlWub::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  if (borderStyle_ == bsSingle) Params.Style |= WS_BORDER;
}

void TRowDetailPanelControlWub::CMCtl3DChanged(TMessage& Message) {
  if (borderStyle_ == bsSingle && HandleAllocated()) RecreateWnd();
  InheritedMessage<TScrollingWinControl>(Message);
}

// Ctrl+Up (Ctrl alone) in any control of the panel gives the focus back to the grid.
void TRowDetailPanelControlWub::CMChildKey(TMessage& Message) {
  InheritedMessage<TScrollingWinControl>(Message);
  if (Message.Result != 0 || Message.WParam != VK_UP) return;
  const bool ctrlOnly = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
  TWinControl* grid = GetParent();
  if (!ctrlOnly || !grid || grid->GetComponentState().Contains(csDesigning)) return;
  grid->SetFocus();
  Message.Result = 1;
}

// ==== Stored with the grid =========================================================================

void TCustomDBGridWub::ReadState(TReader* Reader) {
  readerCreateComponent_ = Reader->GetOnCreateComponent();
  Reader->SetOnCreateComponent(TCreateComponentEvent::Bind<&TCustomDBGridWub::ReaderCreateComponent>(this));
  auto restore = Finally([&] { Reader->SetOnCreateComponent(readerCreateComponent_); });
  TCustomGridWub::ReadState(Reader);
}

void TCustomDBGridWub::ReaderCreateComponent(TReader* Reader, TClass ComponentClass, TComponent*& Component) {
  if (Reader->GetParent() == this && rowDetailControl_ &&
      ComponentClass->InheritsFrom(TRowDetailPanelControlWub::StaticClass()))
    Component = rowDetailControl_;
  else if (readerCreateComponent_)
    readerCreateComponent_(Reader, ComponentClass, Component);
}

// ==== The settings ================================================================================

template <class T>
void TRowDetailPanelWub::Store(T& Field, const T& Value) {
  if (Field == Value) return;
  Field = Value;
  grid_->UpdateRowDetailPanel();
}

void TRowDetailPanelWub::SetBevelEdges(TBevelEdges Value) { Store(bevelEdges_, Value); }
void TRowDetailPanelWub::SetBevelInner(TBevelCut Value) { Store(bevelInner_, Value); }
void TRowDetailPanelWub::SetBevelKind(TBevelKind Value) { Store(bevelKind_, Value); }
void TRowDetailPanelWub::SetBevelOuter(TBevelCut Value) { Store(bevelOuter_, Value); }
void TRowDetailPanelWub::SetBevelWidth(TBevelWidth Value) { Store(bevelWidth_, Value); }
void TRowDetailPanelWub::SetBorderStyle(TBorderStyle Value) { Store(borderStyle_, Value); }
void TRowDetailPanelWub::SetParentColor(bool Value) { Store(parentColor_, Value); }
void TRowDetailPanelWub::SetHeight(Integer Value) { Store(height_, Value); }
void TRowDetailPanelWub::SetWidth(Integer Value) { Store(width_, Value); }

// Turned on at design time the panel opens at once, so that controls can be placed on it.
void TRowDetailPanelWub::SetActive(bool Value) {
  if (Value == active_) return;
  active_ = Value;
  if (Value && grid_->IsDesigning() && !grid_->IsLoading()) SetExpanded(true);
  if (!Value) SetExpanded(false);
  grid_->UpdateRowDetailPanel();
  grid_->LayoutChanged();
}

// Opening needs a record; the grid's events may refuse either way. Opened, the grid scrolls as
// little as shows the record with its panel; closed, as far back as leaves no room below the
// last row.
void TRowDetailPanelWub::SetExpanded(bool Value) {
  if (Value == expanded_) return;
  TGridDataLinkWub* link = grid_->GetDataLink();
  if (Value && (!link->GetActive() || link->GetDataSet()->IsEmpty())) return;
  if (!grid_->IsDestroying()) {
    bool allowed = true;
    const TDBGridWubRowDetailPanelEvent event =
        Value ? grid_->GetOnRowDetailPanelShow() : grid_->GetOnRowDetailPanelHide();
    if (event) event(grid_, allowed);
    if (!allowed) return;
  }
  expanded_ = Value;
  if (Value) grid_->rowDetailBookmark_ = link->GetDataSet()->GetBookmark();
  grid_->UpdateRowDetailPanel();
  if (grid_->IsDestroying() || !grid_->HandleAllocated()) return;
  const TGridAxisGeometry vert = grid_->CalcDrawInfo().Vert;
  const Integer top = vert.TopLeftEndingAt(Value ? grid_->GetRow() : grid_->GetRowCount() - 1);
  if (Value ? top > grid_->GetTopRow() : top < grid_->GetTopRow()) grid_->SetTopRow(top);
}

// ==== Placing the panel ===========================================================================

// Under the current record's data row, after the grouping indent, the record's tree and the
// expander, as wide as
// Width allows or to the data area's right, as high as Height allows or to the client's bottom;
// distances from the near edge, so that right to left the panel is placed from the right.
TRect TCustomDBGridWub::RowDetailPanelRect() {
  const TGridDrawGeometry g = CalcDrawInfo();
  const Integer column = frozenCols_ > 0 ? DataToRawColumn(0) : GetLeftCol();
  const TRect cell = TCustomGridWub::CellRect(column, GetRow());
  const Integer clientWidth = GetClientWidth(), clientHeight = GetClientHeight();
  const Integer top = cell.Top + CurrentDataRowHeight();
  const Integer x = (UseRightToLeftAlignment() ? clientWidth - cell.Right : cell.Left) + GetGroupIndent() +
                    TreeIndent() + kRowDetailExpanderWidth;
  const Integer wanted = rowDetailPanel_->GetWidth(), wantedHeight = rowDetailPanel_->GetHeight();
  Integer width = wanted == 0 ? g.Horz.CellsEdge - x - GetGridLineWidth() : std::min(wanted, clientWidth - x);
  Integer height = wantedHeight != 0 && top + wantedHeight <= clientHeight ? wantedHeight : clientHeight - top;
  width = std::max<Integer>(0, width), height = std::max<Integer>(0, height);
  const Integer left = UseRightToLeftAlignment() ? clientWidth - x - width : x;
  return TRect(left, top, left + width, top + height);
}

void TCustomDBGridWub::UpdateRowDetailPanel() {
  if (!HandleAllocated() || !rowDetailControl_) return;
  TRowDetailPanelWub* panel = rowDetailPanel_.get();
  const Integer row = GetRow(), top = GetTopRow();
  const bool shown = panel->GetActive() && (panel->IsExpanded() || IsDesigning()) && row >= top &&
                     row < top + GetVisibleRowCount() + 1;
  if (shown) {
    rowDetailControl_->SetBoundsRect(RowDetailPanelRect());
    rowDetailControl_->SetBevelEdges(panel->GetBevelEdges());
    rowDetailControl_->SetBevelInner(panel->GetBevelInner());
    rowDetailControl_->SetBevelOuter(panel->GetBevelOuter());
    rowDetailControl_->SetBevelKind(panel->GetBevelKind());
    rowDetailControl_->SetBevelWidth(panel->GetBevelWidth());
    rowDetailControl_->SetBorderStyle(panel->GetBorderStyle());
    rowDetailControl_->SetColor(panel->GetColor());
    rowDetailControl_->SetParentColor(panel->GetParentColor());
    rowDetailControl_->SetVisible(true);
  } else {
    rowDetailControl_->SetVisible(false);
    if (IsDesigning() && !panel->GetActive()) rowDetailControl_->SetBoundsRect(TRect());
  }
  UpdateAllRowHeights();
}

// The part of the current row above the panel: its record's own height where each record's row
// has one, else the default.
Integer TCustomDBGridWub::CurrentDataRowHeight() {
  const Integer row = GetRow() - GetFixedRowCount();
  return row < RecordRowsOfOwnHeight() ? GetDataRowHeight(row) : defaultRowHeight_;
}

// The current record's row holds its panel too while it is open, at its full Height even where
// the client cuts the panel, so that scrolling can show it whole.
Integer TCustomDBGridWub::OpenDetailPanelHeight() {
  if (!rowDetailPanel_->GetActive() || !rowDetailPanel_->IsExpanded()) return 0;
  const Integer wanted = rowDetailPanel_->GetHeight();
  return wanted != 0 ? wanted : RowDetailPanelRect().GetHeight();
}

// ==== The expander ================================================================================

bool TCustomDBGridWub::RowHasDetailPanel(Integer DataRow) {
  bool has = rowDetailPanel_->GetActive();
  if (!has || !onCheckRowHaveDetailPanel_) return has;
  const Integer active = dataLink_->GetActiveRecord();
  dataLink_->SetActiveRecord(DataRow);
  auto restore = Finally([&] { dataLink_->SetActiveRecord(active); });
  onCheckRowHaveDetailPanel_(this, has);
  return has;
}

Integer TCustomDBGridWub::DrawRowDetailArea(Integer DataRow, Integer Row, const TRect& Rect, TGridDrawState State) {
  if (!rowDetailPanel_->GetActive()) return 0;
  TCanvas* canvas = GetCanvas();
  const TColor previous = canvas->GetBrush()->GetColor();
  const TRect strip(Rect.Left, Rect.Top, Rect.Left + kRowDetailExpanderWidth, Rect.Bottom);
  canvas->GetBrush()->SetColor(StripColor(DataToRawColumn(FirstVisibleIndex()), DataRow, State));
  canvas->FillRect(strip);
  const bool expanded = rowDetailPanel_->IsExpanded() && Row == GetRow();
  DrawTreeElement(canvas, strip, expanded ? 3 : 7, UseRightToLeftAlignment(), 1.0, 1.0, 0);
  canvas->GetBrush()->SetColor(previous);
  return kRowDetailExpanderWidth;
}

// The first visible column of a record row (in the row panel: its part of the record's panel)
// goes on after its indents with the expander, or an empty strip where the record has no panel;
// answers the rectangle left for the cell.
TRect TCustomDBGridWub::PaintRowDetailStrip(Integer DataCol, Integer ARow, Integer AreaRow, TRect Rect,
                                            TGridDrawState State) {
  if (!rowDetailPanel_->GetActive() || FirstVisibleIndex() != DataCol || Rect.GetWidth() <= kRowDetailExpanderWidth)
    return Rect;
  if (RowHasDetailPanel(AreaRow)) {
    Rect.Left += DrawRowDetailArea(AreaRow, ARow, Rect, State);
    return Rect;
  }
  GetCanvas()->GetBrush()->SetColor(GetColor());
  GetCanvas()->FillRect(TRect(Rect.Left, Rect.Top, Rect.Left + kRowDetailExpanderWidth, Rect.Bottom));
  Rect.Left += kRowDetailExpanderWidth;
  return Rect;
}

// The panel's part is the grid's colour. In the first visible column the record's group strips
// and tree lines go on through it, so that they join those of the rows below.
TRect TCustomDBGridWub::PaintRowDetailPanelPart(Integer AreaCol, Integer AreaRow, TRect Rect, Word CellType) {
  const Integer own = CurrentDataRowHeight();
  if (Rect.GetHeight() <= own) return Rect;
  TRect part(Rect.Left, Rect.Top + own, Rect.Right, Rect.Bottom);
  Rect.Bottom = part.Top;
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(part);
  if ((CellType & 0x00FF) != kCellAreaDataColumn || rowPanel_->GetActive() || AreaCol != FirstVisibleIndex() ||
      !dataLink_->GetActive() || AreaRow >= DataRowCount())
    return Rect;
  const TGroupDataTreeNodeWub* node = GroupNodeOfRow(AreaRow);
  if (node && !node->IsGroup()) {
    DrawGroupLevelIndent(AreaRow, node->GetLevel(), part);
    part.Left += GetGroupIndent();
  }
  if (!IsTreeViewActive()) return Rect;
  SetActiveDataRow(AreaRow);
  auto restore = Finally([&] { RestoreActiveDataRow(); });
  const Integer indent = std::min(TreeIndent(), part.GetWidth());
  if (indent > 0) DrawTreeArea(canvas, TRect(part.Left, part.Top, part.Left + indent, part.Bottom), 1, true);
  return Rect;
}

TRect TCustomDBGridWub::BesideRowDetailExpander(TRect Rect) {
  if (!rowDetailPanel_->GetActive() || Rect.GetWidth() <= kRowDetailExpanderWidth) return Rect;
  if (UseRightToLeftAlignment())
    Rect.Right -= kRowDetailExpanderWidth;
  else
    Rect.Left += kRowDetailExpanderWidth;
  return Rect;
}

void TCustomDBGridWub::ToggleRowDetailOf(Integer ARow) {
  if (GetRow() == ARow) rowDetailPanel_->SetExpanded(!rowDetailPanel_->IsExpanded());
}

bool TCustomDBGridWub::RowDetailMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TGridCoord cell = MouseToCell(X, Y);
  Integer areaCol = -1, areaRow = -1;
  if (cell.X < 0 || cell.Y < 0) return false;
  const Word type = GetCellType(cell.X, cell.Y, areaCol, areaRow);
  if ((type & 0xFF00) != kCellAreaDataRow || (type & 0x00FF) != kCellAreaDataColumn) return false;
  TColumnWub* column = columns_->GetItem(areaCol);
  TRect rect = TCustomGridWub::CellRect(cell.X, cell.Y);
  if (rowPanel_->GetActive()) {
    column = PanelColumnAt(ClientToPanel(X, Y, cell.Y), true);
    if (!column) return false;
    rect = PanelCellRect(column, cell.Y, false);
  }
  return CheckRowDetailButton(Button, Shift, X - rect.Left, rect, column, cell);
}

bool TCustomDBGridWub::CheckRowDetailButton(TMouseButton, TShiftState, Integer X, const TRect& CellRect,
                                            TColumnWub* Column, TGridCoord Cell) {
  Integer areaCol = -1, areaRow = -1;
  GetCellType(Cell.X, Cell.Y, areaCol, areaRow);
  if (!RowHasDetailPanel(areaRow) || Column->GetIndex() != FirstVisibleIndex()) return false;
  if (UseRightToLeftAlignment()) X = CellRect.GetWidth() - 1 - X;
  Integer tree = 0;
  {
    SetActiveDataRow(areaRow);
    auto restore = Finally([&] { RestoreActiveDataRow(); });
    tree = TreeIndent();
  }
  const Integer indent = tree + (rowPanel_->GetActive() ? 0 : GetGroupIndent());
  return X >= indent && X < indent + kRowDetailExpanderWidth;
}

// The first visible column's record cells leave their groups' strips and the expander out; the
// current record's cells end above its open panel. A row panel's record is one cell whose
// expander lies inside its first visible column's part, not at its edge.
TRect TCustomDBGridWub::CellRect(Integer ACol, Integer ARow) {
  TRect rect = TCustomGridWub::CellRect(ACol, ARow);
  if (ARow < GetFixedRowCount() || ARow >= GetRowCount()) return rect;
  const bool first = !rowPanel_->GetActive() && RawToDataColumn(ACol) == FirstVisibleIndex();
  const TGroupDataTreeNodeWub* node = GroupNodeOfRow(ARow - GetFixedRowCount());
  if (first && node && !node->IsGroup()) {
    if (UseRightToLeftAlignment())
      rect.Right -= GetGroupIndent();
    else
      rect.Left += GetGroupIndent();
  }
  if (!rowDetailPanel_->GetActive()) return rect;
  if (first) rect = BesideRowDetailExpander(rect);
  if (rowDetailPanel_->IsExpanded() && ARow == GetRow())
    rect.Bottom = std::min(rect.Bottom, rect.Top + CurrentDataRowHeight());
  return rect;
}

// ==== Moving with the panel open ==================================================================

// An open panel closes before the record moves; while it refuses, the record stays.
Integer TCustomDBGridWub::GridMoveBy(Integer Distance) {
  if (dataLink_->GetActive() && rowDetailPanel_->IsExpanded()) {
    rowDetailPanel_->SetExpanded(false);
    if (rowDetailPanel_->IsExpanded()) return 0;
  }
  if (HasGroupRows()) return MoveGroupRowBy(Distance);
  return dataLink_->MoveBy(Distance);
}

// Ctrl+Down opens the panel of a record that has one and moves the focus into it; the numeric
// keypad's *, + and - toggle, open and close it. Answers whether the key was the panel's.
bool TCustomDBGridWub::RowDetailKeyDown(Word Key, TShiftState Shift) {
  if (!rowDetailPanel_->GetActive() || !dataLink_->GetActive()) return false;
  const bool ctrlDown = Key == VK_DOWN && Shift == TShiftState{ssCtrl};
  const bool numeric = Shift.IsEmpty() && (Key == VK_MULTIPLY || Key == VK_ADD || Key == VK_SUBTRACT);
  if ((!ctrlDown && !numeric) || !RowHasDetailPanel(dataLink_->GetActiveRecord())) return false;
  const bool open = Key == VK_MULTIPLY ? !rowDetailPanel_->IsExpanded() : Key != VK_SUBTRACT;
  rowDetailPanel_->SetExpanded(open);
  if (ctrlDown) FocusRowDetailPanel();
  return true;
}

void TCustomDBGridWub::FocusRowDetailPanel() {
  if (!rowDetailPanel_->IsExpanded() || !rowDetailControl_ || !rowDetailControl_->GetVisible()) return;
  TWinControl* target = rowDetailPanel_->GetActiveControl();
  if (target && target->CanFocus())
    target->SetFocus();
  else
    rowDetailControl_->SelectFirst();
}

void TCustomDBGridWub::CloseRowDetailPanelOfOtherRecord() {
  if (!rowDetailPanel_->IsExpanded() || !dataLink_->GetActive()) return;
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (dataSet->CompareBookmarks(dataSet->GetBookmark(), rowDetailBookmark_) != 0) rowDetailPanel_->SetExpanded(false);
}

void TCustomDBGridWub::GetChildren(TGetChildProc Proc, TComponent* Root) {
  TCustomGridWub::GetChildren(
      [&](TComponent* Child) {
        if (Child != rowDetailControl_) Proc(Child);
      },
      Root);
  if (rowDetailControl_ && rowDetailControl_->GetControlCount() > 0) Proc(rowDetailControl_);
}
