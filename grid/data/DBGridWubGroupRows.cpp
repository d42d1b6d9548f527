// Group rows of the data grid: while grouping is in force over an in-memory table, its data rows
// are the group tree's visible nodes. A group row spans the columns with the strips of its outer
// groups, its expand box and its text; record rows carry the strips of their groups in front of
// their first cell. The current row moves through the nodes and the dataset follows it; the keys
// of a group row expand, collapse and scroll.

#include <algorithm>

#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// The room each grouping level takes in front of a row, and a group row's expand box.
constexpr Integer kGroupLevelIndent = 18;

// DrawTreeElement's boxes without connectors.
constexpr Integer kExpandedBox = 3, kCollapsedBox = 7;

TDBGridWubDataGroupLevelWub* GridLevelOf(TGroupDataTreeNodeWub* Node) {
  return static_cast<TDBGridWubDataGroupLevelWub*>(Node->GetDataGroupLevel());
}

// The first record under a node (the node itself for a record row).
TGroupDataTreeNodeWub* FirstRecordOf(TGroupDataTreeNodeWub* Node) {
  while (Node && Node->IsGroup())
    Node = Node->GetCount() > 0 ? static_cast<TGroupDataTreeNodeWub*>(Node->GetItem(0)) : nullptr;
  return Node;
}

// The row a node shows in: its own, or that of the outermost closed group above it.
TGroupDataTreeNodeWub* ShownNodeOf(TGroupDataTreeNodeWub* Node) {
  TBaseTreeNodeWub* shown = Node;
  for (TBaseTreeNodeWub* up = Node ? Node->GetParent() : nullptr; up && up->GetParent(); up = up->GetParent())
    if (!up->GetExpanded()) shown = up;
  return static_cast<TGroupDataTreeNodeWub*>(shown);
}

void GroupHorzLine(TCanvas* Canvas, TColor Color, Integer Left, Integer Right, Integer Y) {
  Canvas->GetPen()->SetColor(Color);
  Canvas->Polyline({{Left, Y}, {Right, Y}});
}

}  // namespace

// ==== Rows ==========================================================================================

Integer TCustomDBGridWub::GetGroupIndent() const {
  return dataGrouping_ && dataGrouping_->IsGroupingActive()
             ? kGroupLevelIndent * dataGrouping_->GetActiveGroupLevelsCount()
             : 0;
}

bool TCustomDBGridWub::HasGroupRows() const {
  return dataGrouping_ && dataGrouping_->IsGroupingActive() && dataGrouping_->GetGroupDataTree()->GetFlatCount() > 0;
}

TGroupDataTreeNodeWub* TCustomDBGridWub::GroupNodeOfRow(Integer DataRow) const {
  return HasGroupRows() ? dataGrouping_->GetGroupDataTree()->NodeAt(DataRow) : nullptr;
}

bool TCustomDBGridWub::IsGroupRow(Integer DataRow) const {
  TGroupDataTreeNodeWub* node = GroupNodeOfRow(DataRow);
  return node && node->IsGroup();
}

Integer TCustomDBGridWub::FlatIndexOf(TGroupDataTreeNodeWub* Node) const {
  const auto& flat = dataGrouping_->GetGroupDataTree()->GetFlatList();
  auto it = std::find(flat.begin(), flat.end(), Node);
  return it == flat.end() ? -1 : Integer(it - flat.begin());
}

void TCustomDBGridWub::UpdateGroupRowCount() {
  SetRowCount(GetFixedRowCount() + std::max<Integer>(1, dataGrouping_->GetGroupDataTree()->GetFlatCount()));
  SetContraRowCount(footerRowCount_);
  UpdateAllRowHeights();
  if (!HandleAllocated()) return;
  ClampTopRow();
  Invalidate();
}

// From the grouping's RowHeight and RowLines once the window exists, else from the level's font.
Integer TCustomDBGridWub::GroupRowHeight(TGroupDataTreeNodeWub* Node) {
  TFont* font = Node && Node->GetDataGroupLevel() ? Node->GetDataGroupLevel()->GetFont() : GetFont();
  const Integer text = TextExtentIn(font, "Wg").cy;
  const Integer height = dataGrouping_->GetRowHeight(), lines = dataGrouping_->GetRowLines();
  if (HandleAllocated() && (height > 0 || lines > 0)) return lines * text + height;
  return text + (GetFlat() ? 1 : 3) + GridLineWidthUsed();
}

// ==== Row addressing ================================================================================

// A record row shows its record through the fields; a group row shows the cursor's (the table is
// told either way, so that every SetCurrentIndex has its RestoreCurrentIndex).
void TCustomDBGridWub::SetActiveGroupRow(Integer DataRow) {
  TGroupDataTreeNodeWub* node = GroupNodeOfRow(DataRow);
  memTable_->SetCurrentIndex(node && !node->IsGroup() ? node->GetDataSetRecordIndex() : memTable_->GetCurrentIndex());
}

// The current row follows the table's current record unless it already stands for it (a group
// row stands for its first record); the dataset is not moved meanwhile.
bool TCustomDBGridWub::FollowCurrentGroupRecord() {
  if (groupSyncing_ || !dataLink_->GetActive() || !HandleAllocated() || IsLoading()) return true;
  const Integer index = memTable_->GetCurrentIndex();
  TGroupDataTreeNodeWub* first = FirstRecordOf(GetCurrentGroupNode());
  if (first && first->GetDataSetRecordIndex() == index) return true;
  // The row's scroll may run handlers that free the grid.
  TComponentLife life(this);
  groupSyncing_ = true;
  auto synced = Finally([&] {
    if (life.IsAlive()) groupSyncing_ = false;
  });
  SelectGroupRecord(index, false);
  return life.IsAlive();
}

// Scrolled before the current row follows, so that the row it goes to is already in view there.
void TCustomDBGridWub::KeepCurrentGroupRowPlace() {
  if (groupSyncing_ || !HasGroupRows()) return;
  TGroupDataTreeNodeWub* node = ShownNodeOf(GroupRecordNode(memTable_->GetCurrentIndex()));
  if (!node || FirstRecordOf(GetCurrentGroupNode()) == FirstRecordOf(node)) return;
  const Integer row = FlatIndexOf(node) + GetFixedRowCount();
  if (row >= GetFixedRowCount()) ScrollToRow(row - (GetRow() - GetTopRow()), false);
}

// ==== Moving ========================================================================================

void TCustomDBGridWub::GotoGroupNode(TGroupDataTreeNodeWub* Node, bool Select) {
  if (!Node || !HasGroupRows()) return;
  for (TBaseTreeNodeWub* up = Node->GetParent(); up && up->GetParent(); up = up->GetParent())
    if (!up->GetExpanded()) up->SetExpanded(true);
  const Integer fixed = GetFixedRowCount(), oldTop = GetTopRow();
  Integer target = FlatIndexOf(Node) + fixed;
  if (target < fixed || target >= GetRowCount()) target = fixed;
  if (target != GetRow()) {
    InvalidateRow(GetRow());
    if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
    const bool scrollHorz = Select && !Node->IsGroup() && !rowPanel_->GetActive();
    if (!InternalMoveColRow(GetCol(), target, true, scrollHorz, true)) return;
    if (rowPanel_->GetActive()) ScrollToPanelColumn(panelColumn_);
    if (GetEditorMode()) InvalidateEditor();
    InvalidateRow(target);
  }
  // Rows scrolled by copying them keep their pictures; a column hiding duplicates shows the top
  // row differently.
  if (GetTopRow() != oldTop && AnyColumnHidesDuplicates()) {
    InvalidateRow(oldTop);
    InvalidateRow(GetTopRow());
  }
  if (!SyncDataSetToGroupNode()) return;
  TColumnWub* column = CurrentColumn();
  if (GetEditorMode() && column && column->GetField() && column->GetEditText() != GetEditorValueText())
    InvalidateEditor();
}

void TCustomDBGridWub::ShowGroupNode(TGroupDataTreeNodeWub* Node, bool Select) {
  GotoGroupNode(ShownNodeOf(Node), Select);
}

// The first record row of the tree with that record index.
TGroupDataTreeNodeWub* TCustomDBGridWub::GroupRecordNode(Integer RecordIndex) const {
  if (!HasGroupRows()) return nullptr;
  TGridGroupDataTreeWub* tree = dataGrouping_->GetGroupDataTree();
  for (TBaseTreeNodeWub* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    auto* data = static_cast<TGroupDataTreeNodeWub*>(node);
    if (!data->IsGroup() && data->GetDataSetRecordIndex() == RecordIndex) return data;
  }
  return nullptr;
}

void TCustomDBGridWub::SelectGroupRecord(Integer RecordIndex, bool Select) {
  TGroupDataTreeNodeWub* node = GroupRecordNode(RecordIndex);
  if (!node) return;
  if (Select)
    GotoGroupNode(node, true);
  else
    ShowGroupNode(node, false);
}

Integer TCustomDBGridWub::MoveGroupRowBy(Integer Distance) {
  if (!dataLink_->UpdateRecord()) return 0;  // a column's handler freed the grid as the cell was left
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (Distance != 0 &&
      (dataSet->GetState() == dsEdit || dataSet->GetState() == dsInsert || dataSet->GetState() == dsSetKey)) {
    if (dataSet->GetModified())
      dataSet->Post();
    else
      dataSet->Cancel();
  }
  if (!HasGroupRows()) return 0;
  const Integer count = dataGrouping_->GetGroupDataTree()->GetFlatCount();
  const Integer current = std::clamp<Integer>(GetRow() - GetFixedRowCount(), 0, count - 1);
  const Integer target = std::clamp<Integer>(current + Distance, 0, count - 1);
  GotoGroupNode(dataGrouping_->GetGroupDataTree()->NodeAt(target), true);
  return target - current;
}

bool TCustomDBGridWub::SyncDataSetToGroupNode() {
  if (!HasGroupRows() || groupSyncing_) return true;
  TGroupDataTreeNodeWub* record = FirstRecordOf(GetCurrentGroupNode());
  if (!record) return true;
  // The dataset's handlers (AfterScroll) may free the grid as it moves.
  TComponentLife life(this);
  groupSyncing_ = true;
  auto synced = Finally([&] {
    if (life.IsAlive()) groupSyncing_ = false;
  });
  TDataSet* dataSet = dataLink_->GetDataSet();
  const Integer index = record->GetDataSetRecordIndex();
  if (dataSet->GetRecNo() <= 0)
    dataSet->SetRecNo(index + 1);
  else
    dataSet->MoveBy(index - dataSet->GetRecNo() + 1);
  return life.IsAlive();
}

// ==== Keys and clicks ===============================================================================

bool TCustomDBGridWub::GroupRowKeyDown(Word Key, TShiftState Shift) {
  TGroupDataTreeNodeWub* node = GetCurrentGroupNode();
  if (!node || !node->IsGroup() || !Shift.IsEmpty()) return false;
  switch (Key) {
    case VK_ESCAPE: CancelFromKeyboard(); break;
    case VK_PRIOR: GridMoveBy(-VisibleDataRows()); break;
    case VK_NEXT: GridMoveBy(VisibleDataRows()); break;
    case VK_UP: GridMoveBy(-1); break;
    case VK_DOWN: GridMoveBy(1); break;
    case VK_LEFT:
      if (node->GetExpanded())
        node->SetExpanded(false);
      else
        HandleScrollCode(true, SB_LINEUP, 0);
      break;
    case VK_RIGHT:
      if (!node->GetExpanded())
        node->SetExpanded(true);
      else
        HandleScrollCode(true, SB_LINEDOWN, 0);
      break;
    case VK_MULTIPLY: node->SetExpanded(!node->GetExpanded()); break;
    case VK_ADD: node->SetExpanded(true); break;
    case VK_SUBTRACT: node->SetExpanded(false); break;
    default: break;
  }
  return true;
}

void TCustomDBGridWub::ClickGroupRow(TGridCoord Cell, TShiftState Shift, Integer X) {
  TGroupDataTreeNodeWub* node = GroupNodeOfRow(Cell.Y - GetFixedRowCount());
  if (!node) return;
  // The row is laid out from the left, where a right-to-left grid's mirrored canvas draws its box.
  const TRect row = GroupRowRect(Cell.X, MirrorForReading(CellRect(Cell.X, Cell.Y)));
  const Integer x = UseRightToLeftAlignment() ? GetClientWidth() - 1 - X : X;
  const Integer box = row.Left + (node->GetLevel() - 1) * kGroupLevelIndent;
  GotoGroupNode(node, false);
  if (x < box || x >= box + kGroupLevelIndent) return;
  const bool expand = !node->GetExpanded();
  if (!Shift.Contains(ssCtrl)) {
    node->SetExpanded(expand);
    return;
  }
  TGridGroupDataTreeWub* tree = dataGrouping_->GetGroupDataTree();
  for (Integer depth = 1; depth <= dataGrouping_->GetActiveGroupLevelsCount(); ++depth)
    expand ? tree->ExpandLevel(depth) : tree->CollapseLevel(depth);
  GotoGroupNode(node, false);
}

void TCustomDBGridWub::InsertInGroup() {
  if (HasGroupRows())
    dataGrouping_->StoreInsertKeys(dataGrouping_->GetGroupDataTree()->GetRecordKeyValues(memTable_->GetCurrentIndex()));
  dataLink_->GetDataSet()->Insert();
}

// ==== Painting ======================================================================================

// The whole row of ARect (a cell of raw column ACol): from the first data column of its region,
// scrolled out of view or not, to the last column.
TRect TCustomDBGridWub::GroupRowRect(Integer ACol, const TRect& ARect) {
  const Integer line = options_.Contains(dgColLines) ? GetGridLineWidth() : 0;
  auto step = [&](Integer c) { return std::max<Integer>(0, GetColWidths(c) + line); };
  TRect rect = ARect;
  for (Integer c = ACol < GetFixedCols() ? indicatorOffset_ : GetFixedCols(); c < ACol; ++c) rect.Left -= step(c);
  rect.Right = ARect.Left;
  for (Integer c = ACol; c < GetColCount(); ++c) rect.Right += step(c);
  rect.Right -= line;
  return rect;
}

// The strips of the outer Levels groups in Strip, each in its level's colour with its line at the
// right, closed at the bottom where its group ends after this row.
void TCustomDBGridWub::DrawGroupStrips(TRect Strip, Integer DataRow, Integer Levels) {
  TCanvas* canvas = GetCanvas();
  const auto& levels = dataGrouping_->GetActiveGroupLevels();
  TGroupDataTreeNodeWub* next = GroupNodeOfRow(DataRow + 1);
  const Integer nextLevel = next ? next->GetLevel() : 0;
  const TColor lines = GetLineColors()->GetBrightLineColor();
  for (Integer k = Levels; k >= 1; --k) {
    const TRect strip(Strip.Left + (k - 1) * kGroupLevelIndent, Strip.Top, Strip.Left + k * kGroupLevelIndent,
                      Strip.Bottom);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(k <= Integer(levels.size()) ? levels[size_t(k - 1)]->GetColor() : GetColor());
    canvas->FillRect(strip);
    canvas->GetPen()->SetColor(lines);
    canvas->Polyline({{strip.Right - 1, strip.Top}, {strip.Right - 1, strip.Bottom}});
    if (nextLevel <= k) GroupHorzLine(canvas, lines, strip.Left, strip.Right, strip.Bottom - 1);
  }
}

void TCustomDBGridWub::DrawGroupRow(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                                    TGridDrawState State, Word CellType) {
  TGroupDataTreeNodeWub* node = GroupNodeOfRow(AreaRow);
  const bool frozen = ACol < GetFixedCols();
  const std::pair<TGroupDataTreeNodeWub*, bool> painted{node, frozen};
  if (!node || std::find(paintedGroupRows_.begin(), paintedGroupRows_.end(), painted) != paintedGroupRows_.end())
    return;
  paintedGroupRows_.push_back(painted);
  TCanvas* canvas = GetCanvas();
  TDBGridWubDataGroupLevelWub* level = GridLevelOf(node);
  const String text = level->GetGroupRowText(node);
  if (IsGridFocused() && ARow == GetRow()) State << gdFocused;
  // The row's bottom line lies inside ARect: group rows leave it to their painter.
  const TRect cell = GroupRowRect(ACol, ARect);
  const Integer outer = node->GetLevel() - 1;
  DrawGroupStrips(TRect(cell.Left, cell.Top, cell.Left + outer * kGroupLevelIndent, cell.Bottom), AreaRow, outer);
  TFont* font = canvas->GetFont();
  font->Assign(level->GetFont());
  TColor levelColor = level->GetColor(), background = levelColor;
  GetHighlightColors(AreaRow, State, background, font);
  // The expand box joins the strip of the records below it while the group is open.
  const TRect box(cell.Left + outer * kGroupLevelIndent, cell.Top, cell.Left + (outer + 1) * kGroupLevelIndent,
                  cell.Bottom - 1);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(levelColor);
  canvas->FillRect(box);
  DrawTreeElement(canvas, box, node->GetExpanded() ? kExpandedBox : kCollapsedBox, false, 1, 1, 0);
  const TColor lines = GetLineColors()->GetBrightLineColor();
  GroupHorzLine(canvas, node->GetExpanded() ? levelColor : lines, box.Left, box.Right, box.Bottom);
  TRect textRect(box.Right, cell.Top, cell.Right, cell.Bottom - 1);
  // Scrolled past the frozen columns, the text keeps to the part that shows.
  if (!frozen && textRect.Left < paintFixedEdge_) textRect.Left = paintFixedEdge_;
  canvas->GetBrush()->SetColor(background);
  WriteCellText(nullptr, canvas, textRect, true, 2, 1, text, taLeftJustify, tlCenter, false, false, 0, 0);
  GroupHorzLine(canvas, lines, textRect.Left, textRect.Right, cell.Bottom - 1);
  if (State.Contains(gdFocused) && !IsDesigning() && !options_.Contains(dgRowSelect) && !IsLockedForUpdates() &&
      IsActiveControlOfForm() && (!style_ || style_->GetDrawFocusRect()))
    canvas->DrawFocusRect(textRect);
  (void)AreaCol;
  (void)CellType;
}

void TCustomDBGridWub::DrawGroupLevelIndent(Integer DataRow, Integer Level, const TRect& ARect) {
  TCanvas* canvas = GetCanvas();
  const Integer indent = GetGroupIndent();
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(TRect(ARect.Left, ARect.Top, ARect.Left + indent, ARect.Bottom));
  GroupHorzLine(canvas, GetLineColors()->GetBrightLineColor(), ARect.Left + indent, ARect.Right, ARect.Bottom - 1);
  DrawGroupStrips(TRect(ARect.Left, ARect.Top, ARect.Left + indent, ARect.Bottom), DataRow, Level - 1);
}

void TCustomDBGridWub::CheckDrawCellBorder(Integer ACol, Integer ARow, Integer BorderKind, bool& IsDraw,
                                           TColor& BorderColor, bool& IsExtent) {
  TCustomGridWub::CheckDrawCellBorder(ACol, ARow, BorderKind, IsDraw, BorderColor, IsExtent);
  if (BorderKind < 1 || BorderKind > 3 || !HasGroupRows()) return;
  Integer areaCol = 0, areaRow = 0;
  const Word type = GetCellType(ACol, ARow, areaCol, areaRow);
  if ((type & 0x00FF) != kCellAreaDataColumn) return;
  const Word rowArea = type & 0xFF00;
  if (rowArea == kCellAreaTitleRow && BorderKind != 2 && IsMultiTitleActive()) IsDraw = false;
  if (rowArea != kCellAreaDataRow) return;
  TGroupDataTreeNodeWub* node = GroupNodeOfRow(areaRow);
  if (!node) return;
  if (node->IsGroup())
    IsDraw = IsDraw && BorderKind == 3 && areaCol == LastVisibleIndex();
  else if (BorderKind == 2 && areaCol == FirstVisibleIndex())
    IsDraw = false;
}
