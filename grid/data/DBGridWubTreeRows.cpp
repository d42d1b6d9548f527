// Tree rows of the data grid over an in-memory table whose tree view is on: the first visible
// column of a record begins with its tree lines and node button, 18 pixels a level, and a press
// on a node's own button, or the keypad's *, + and - on the current node, expands or collapses it.

#include <algorithm>

#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// DrawTreeElement kinds: boxes with stubs up, down and right, or up and right only (the last
// sibling); leaves with a line through or ending at them; a line passing by.
constexpr Integer kExpandedGoingOn = 0, kExpandedLast = 1, kCollapsedGoingOn = 4, kCollapsedLast = 5;
constexpr Integer kLeafGoingOn = 8, kLeafLast = 9, kLineThrough = 11;
// The line closing the tree area on the right.
constexpr TColor kTreeEdgeColor = TColor(0xC0C0C0);

Integer NodeElement(bool HasChildren, bool Expanded, bool GoesOn) {
  if (!HasChildren) return GoesOn ? kLeafGoingOn : kLeafLast;
  if (Expanded) return GoesOn ? kExpandedGoingOn : kExpandedLast;
  return GoesOn ? kCollapsedGoingOn : kCollapsedLast;
}

}  // namespace

bool TCustomDBGridWub::IsTreeViewActive() const { return memTable_ && memTable_->GetTreeViewActive(); }

Integer TCustomDBGridWub::TreeIndent() {
  if (!IsTreeViewActive()) return 0;
  return std::max<Integer>(0, memTable_->GetNodeLevel()) * kTreeLevelWidth;
}

// The dots of the tree lines lie where they would lie unscrolled: scrolling moves the picture by
// the pixels scrolled, so a view painted afresh shows the same dots as one scrolled into place,
// and the dots of neighbouring rows join whatever their heights.
Integer TCustomDBGridWub::TreeDotParity() {
  const TGridDrawGeometry g = CalcDrawInfo();
  Integer scrolled = g.Vert.Axis->ScrolledPixels(g.Vert.LineWidthUsed);
  if (g.Horz.IsScrollable(DataToRawColumn(FirstVisibleIndex())))
    scrolled += g.Horz.Axis->ScrolledPixels(g.Horz.LineWidthUsed);
  return scrolled & 1;
}

void TCustomDBGridWub::DrawTreeArea(TCanvas* Canvas, const TRect& Rect, Integer Flags, bool LinesOnly) {
  const Integer level = memTable_->GetNodeLevel();
  const Integer parity = TreeDotParity();
  const bool rowLines = options_.Contains(dgRowLines) && (Flags & 1) != 0;
  const Integer lineWidth = rowLines ? GetGridLineWidth() : 0;
  // Where the next row's tree goes on, the row line between them is covered and the lines cross it.
  const Integer goingOn = std::min(memTable_->GetNextNodeLevel(), level);
  if (rowLines && goingOn > 0)
    Canvas->FillRect(TRect(Rect.Left, Rect.Bottom, Rect.Left + goingOn * kTreeLevelWidth, Rect.Bottom + lineWidth));
  const bool shiftBox = UseRightToLeftAlignment();
  for (Integer k = 1; k <= level; ++k) {
    const TRect cell(Rect.Left + (k - 1) * kTreeLevelWidth, Rect.Top, Rect.Left + k * kTreeLevelWidth,
                     Rect.Bottom + (k <= goingOn ? lineWidth : 0));
    const bool goesOn = memTable_->GetNodeHasNextSibling(k);
    if (k < level || LinesOnly) {
      if (goesOn)
        DrawTreeElement(Canvas, cell, kLineThrough, shiftBox, 1.0, 1.0, parity);
      else if (k < level)
        Canvas->FillRect(cell);
      continue;
    }
    DrawTreeElement(Canvas, cell, NodeElement(memTable_->GetNodeHasChildren(), memTable_->GetNodeExpanded(), goesOn),
                    shiftBox, 1.0, 1.0, parity);
  }
  if (rowLines) {
    Canvas->GetPen()->SetColor(kTreeEdgeColor);
    Canvas->Polyline({{Rect.Right - 1, Rect.Top}, {Rect.Right - 1, Rect.Bottom}});
  }
}

// The grid's colour, as the style shows it for a selected record.
TColor TCustomDBGridWub::StripColor(Integer ACol, Integer DataRow, TGridDrawState State) {
  TColor background = GetColor();
  if (style_ && State.Contains(gdSelected))
    style_->GetDataCellColors(this, ACol, GetCanvas()->GetFont(), background, State, DataRow, RawToDataColumn(ACol),
                              DataRow + GetFixedRowCount());
  return background;
}

TRect TCustomDBGridWub::DrawTreeNodeCell(Integer ACol, Integer DataRow, TGridDrawState State, const TRect& Rect) {
  const Integer indent = std::min(TreeIndent(), Rect.GetWidth());
  if (indent <= 0) return Rect;
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(StripColor(ACol, DataRow, State));
  const TRect area(Rect.Left, Rect.Top, Rect.Left + indent, Rect.Bottom);
  canvas->FillRect(area);
  DrawTreeArea(canvas, area, 1, false);
  return TRect(area.Right, Rect.Top, Rect.Right, Rect.Bottom);
}

bool TCustomDBGridWub::ClickTreeNodeButton(Integer X, Integer Y, bool CheckOnly) {
  if (!IsTreeViewActive() || !dataLink_->GetActive()) return false;
  const TGridCoord cell = MouseToCell(X, Y);
  if (cell.X < 0 || cell.Y < 0) return false;
  Integer areaCol = -1, areaRow = -1;
  const Word type = GetCellType(cell.X, cell.Y, areaCol, areaRow);
  if ((type & 0xFF00) != kCellAreaDataRow || (type & 0x00FF) != kCellAreaDataColumn || areaCol != FirstVisibleIndex() ||
      areaRow >= DataRowCount())
    return false;
  const TRect rect = TCustomGridWub::CellRect(cell.X, cell.Y);
  const Integer x = UseRightToLeftAlignment() ? rect.Right - 1 - X : X - rect.Left;
  Integer level = 0;
  bool hasChildren = false, expanded = false;
  {
    SetActiveDataRow(areaRow);
    auto restore = Finally([&] { RestoreActiveDataRow(); });
    level = memTable_->GetNodeLevel();
    hasChildren = memTable_->GetNodeHasChildren();
    expanded = memTable_->GetNodeExpanded();
  }
  if (x < 0 || x >= level * kTreeLevelWidth) return false;
  if (CheckOnly) return true;
  // The node's own button toggles it; a press beside it, on the lines of its parents, only makes
  // the row current.
  const bool onButton = hasChildren && x >= (level - 1) * kTreeLevelWidth;
  GoToTreeNode(areaRow, onButton ? std::optional<bool>(!expanded) : std::nullopt);
  return true;
}

bool TCustomDBGridWub::TreeNodeKeyDown(Word Key, TShiftState Shift) {
  if (!IsTreeViewActive() || !Shift.IsEmpty() || (Key != VK_MULTIPLY && Key != VK_ADD && Key != VK_SUBTRACT))
    return false;
  if (!memTable_->GetNodeHasChildren()) return true;
  const bool expanded = memTable_->GetNodeExpanded();
  const bool expand = Key == VK_MULTIPLY ? !expanded : Key == VK_ADD;
  if (expand != expanded) GoToTreeNode(ActiveDataRow(), expand);
  return true;
}

void TCustomDBGridWub::GoToTreeNode(Integer DataRow, std::optional<bool> Expand) {
  TDataSet* dataSet = dataLink_->GetDataSet();
  const Integer top = GetTopRow();
  {
    // The rows that follow the change keep the current column where it is.
    auto clicking = RaiseFlag(treeClicking_);
    dataSet->DisableControls();
    auto enable = Finally([&] { dataSet->EnableControls(); });
    const Integer answered = Expand ? memTable_->SetNodeExpanded(DataRow, *Expand) : DataRow + 1;
    BeginUpdateLock();
    auto unlock = Finally([&] { EndUpdateLock(); });
    if (answered >= 1 && answered != dataSet->GetRecNo()) dataSet->SetRecNo(answered);
  }
  ScrollToRow(top, false);
  Invalidate();
  UpdateVertScrollBar();
}
