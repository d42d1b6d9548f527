// The data grid's layout: cell classification, the layout locks, the recomputation of columns,
// widths and heights, the row count the data link buffers, and scrolling through the dataset.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubScrollBars.h"
#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/OwnMessages.h"

namespace {

// Height of "Wg" in Font, and the font's external leading.
struct TLineMetrics {
  Integer Height = 0, ExternalLeading = 0, InternalLeading = 0;
};

TLineMetrics MeasureLine(TFont* Font) {
  SIZE size = TextExtentIn(Font, "Wg");
  TEXTMETRIC metrics = FontMetrics(Font);
  return {size.cy, metrics.tmExternalLeading, metrics.tmInternalLeading};
}

Integer TextWidthIn(TFont* Font, const String& Text) { return TextExtentIn(Font, Text).cx; }

constexpr Integer kIndicatorBaseWidth = 11;

// The row that ends past the scrollable room of a view whose first scrollable row is Top.
Integer RowPastRoom(const TGridAxisGeometry& Rows, Integer Top) {
  const Integer room = Rows.ContraEdge - Rows.FixedEdge;
  Integer row = Top, reached = Rows.Step(Top);
  while (reached <= room && row + 1 < Rows.OrdinaryCount) reached += Rows.Step(++row);
  return row;
}

}  // namespace

// A zero divisor (a hidden column's raw width 0, an old width of 0, no width to the right) has no
// ratio: the value stays as it was instead of becoming the -1 MulDiv answers.
Integer TCustomDBGridWub::ScaleOrKeep(Integer Value, Integer Numerator, Integer Denominator) {
  return Denominator == 0 ? Value : MulDiv(Value, Numerator, Denominator);
}

Integer TCustomDBGridWub::IndentOf(const TColumnWub* Column) const {
  return visibleColumns_.GetCount() > 0 && visibleColumns_.GetItem(0) == Column ? GetGroupIndent() : 0;
}

Integer TCustomDBGridWub::LayoutWidthOf(TColumnWub* Column) {
  if (!Column->GetVisible()) return options_.Contains(dgColLines) ? -1 : 0;
  return Column->GetWidth() + IndentOf(Column);
}

Integer TCustomDBGridWub::BaseWidthOf(TColumnWub* Column) {
  return Column->GetAutoFitBaseWidth() > 0 ? Column->GetAutoFitBaseWidth() : Column->GetWidth();
}

// ==== Cells =======================================================================================

Word TCustomDBGridWub::GetCellType(Integer ACol, Integer ARow, Integer& AreaCol, Integer& AreaRow) const {
  AreaCol = ACol;
  AreaRow = ARow;
  Word type = kCellAreaIndicator;
  if (ACol >= indicatorOffset_) {
    type = kCellAreaDataColumn;
    AreaCol -= indicatorOffset_;
  }
  Integer titles = GetTitleRowCount(), fixed = GetFixedRowCount();
  if (ARow < titles) return type | kCellAreaTitleRow;
  if (ARow < fixed) {
    AreaRow -= titles;
    return type | kCellAreaFilterRow;
  }
  if (ARow < GetRowCount()) {
    AreaRow -= fixed;
    return type | kCellAreaDataRow;
  }
  if (ARow < GetFullRowCount()) {
    AreaRow = ARow - GetRowCount();
    return type | kCellAreaFooterRow;
  }
  throw EInvalidGridOperationWub("Algorithm error in TCustomDBGridWub.GetCellType");
}

// ==== Locks =======================================================================================

void TCustomDBGridWub::EndUpdateLock() {
  if (updateLock_ == 0) return;
  --updateLock_;
  ApplyPendingResize();
}

void TCustomDBGridWub::UpdatesUnlocked() { ApplyPendingResize(); }

void TCustomDBGridWub::ApplyPendingResize() {
  if (resizePending_ && updateLock_ == 0 && !IsLockedForUpdates()) UpdateAfterResize();
}

void TCustomDBGridWub::BeginLayout() {
  BeginUpdateLock();
  if (layoutLock_ == 0) columns_->BeginUpdate();
  ++layoutLock_;
}

void TCustomDBGridWub::EndLayout() {
  if (layoutLock_ == 0) return;
  if (layoutLock_ == 1) {
    // The locks come off also when the recomputation fails.
    {
      auto restoreLayoutLock = OnFailure([&] {
        layoutLock_ = 0;
        columns_->EndUpdate();
        EndUpdateLock();
      });
      InternalLayout();
    }
    columns_->EndUpdate();
  }
  --layoutLock_;
  EndUpdateLock();
}

void TCustomDBGridWub::EndLayoutQuietly() {
  if (layoutLock_ == 0) return;
  if (layoutLock_ == 1) columns_->EndUpdate();
  --layoutLock_;
  EndUpdateLock();
}

bool TCustomDBGridWub::TryBeginLayout() {
  if (layoutLock_ != 0 || updateLock_ != 0) return false;
  BeginLayout();
  return true;
}

void TCustomDBGridWub::LayoutChanged() {
  if (TryBeginLayout()) EndLayout();
}

void TCustomDBGridWub::PostLayoutMessage() {
  if (HandleAllocated() && !deferredLayoutPosted_) {
    deferredLayoutPosted_ = true;
    PostMessage(GetHandle(), WM_DEFERRED_LAYOUT_WUB, 0, 0);
  }
}

void TCustomDBGridWub::PostDeferredLayout() {
  PostLayoutMessage();
  EndLayoutQuietly();
  EndUpdateLock();
}

void TCustomDBGridWub::WMDeferredLayout(TMessage&) {
  deferredLayoutPosted_ = false;
  LayoutChanged();
}

// ==== The recomputation ===========================================================================

void TCustomDBGridWub::InternalLayout() {
  if (IsLoading() || IsDestroying()) return;
  rowHeightsStale_ = false;
  if (deferredLayoutPosted_ && HandleAllocated()) {
    MSG queued{};
    PeekOwnMessage(queued, GetHandle(), WM_DEFERRED_LAYOUT_WUB, WM_DEFERRED_LAYOUT_WUB, PM_REMOVE);
    deferredLayoutPosted_ = false;
  }
  LockUpdates();
  bool barsRecreated = false;
  {
    auto unlockUpdates = Finally([&] { UnlockUpdates(); });
    DropMixedColumns();
    indicatorOffset_ = HasIndicator() ? 1 : 0;
    dataLink_->ClearFieldMap();
    if (dataLink_->GetActive()) MapColumnFields();
    BindColumnsToFields();
    if (HandleAllocated()) {
      columns_->LayoutPanel();
      SortColumnsByPanelPosition();
    }
    RebuildVisibleColumns();
    SetRawColumnCounts();
    MeasureDefaultRowHeight();
    MeasureTitleHeight();
    UpdateGroupPanel();
    barsRecreated = UpdateScrollBarStyle();
    ApplyColumnWidths();
    FitColumnWidths();
    ApplyTitleHeightSettings();
    ApplyColumnWidths();
    UpdateRowCount();
    UpdateActiveRow();
    cachedDataRowCount_ = dataLink_->GetRecordCount();
  }
  // A window made afresh for other bars set them while the grid was locked, which it ignored.
  if (barsRecreated) UpdateScrollRange();
  UpdateGridLineColors();
  Invalidate();
  // The filter cell being edited may have moved, or gone with its column.
  if (filterEditing_) UpdateFilterEditor(false);
}

// Fixed lines are darker in the classic looks; footer lines are fixed lines when the footer looks
// fixed (3-D or coloured), else data lines.
void TCustomDBGridWub::UpdateGridLineColors() {
  TGridLineColorsWub* lines = GetLineColors();
  bool themed = AreThemesEnabled();
  TColor dark = GetFlat()                                    ? TColor(RGB(128, 128, 128))
                : themed && optionsWub_.Contains(dghFixed3D) ? clBtnShadow
                : themed                                     ? cl3DDkShadow
                                                             : clBlack;
  lines->SetDarkColor(dark);
  bool fixedFooter = optionsWub_.Contains(dghFooter3D) || footerColor_ != clWindow;
  lines->SetContraRowsColor(fixedFooter ? dark : clDefault);
}

// User columns and grid-made columns do not mix: a user column after a grid-made one drops every
// grid-made column.
void TCustomDBGridWub::DropMixedColumns() {
  bool sawGridMade = false, mixed = false;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    if (columns_->GetItem(i)->IsAutoCreated())
      sawGridMade = true;
    else if (sawGridMade)
      mixed = true;
  }
  if (!mixed) return;
  for (Integer i = columns_->GetCount() - 1; i >= 0; --i)
    if (columns_->GetItem(i)->IsAutoCreated()) delete columns_->GetItem(i);
}

void TCustomDBGridWub::MapColumnFields() {
  bool customised = columns_->GetState() == csCustomized;
  dataLink_->SetSparseMap(customised);
  if (customised) {
    for (Integer i = 0; i < columns_->GetCount(); ++i) dataLink_->MapField(columns_->GetItem(i)->GetFieldName());
    return;
  }
  TDataSet* dataSet = dataLink_->GetDataSet();
  for (Integer i = 0; i < dataSet->GetFields().GetCount(); ++i)
    if (dataSet->GetFields()[i]->GetVisible()) dataLink_->MapField(dataSet->GetFields()[i]->GetFieldName());
}

// Customised columns look their fields up again; default columns are made to follow the mapped
// fields one to one.
void TCustomDBGridWub::BindColumnsToFields() {
  if (columns_->GetState() == csCustomized) {
    for (Integer i = 0; i < columns_->GetCount(); ++i) columns_->GetItem(i)->SetField(nullptr);
    return;
  }
  Integer mapped = dataLink_->GetMappedCount();
  if (dataLink_->GetActive() || !dataLink_->UsesDefaultFields()) {
    for (Integer i = columns_->GetCount() - 1; i >= 0; --i) {
      TField* field = columns_->GetItem(i)->GetField();
      bool isMapped = false;
      for (Integer m = 0; m < mapped && !isMapped; ++m) isMapped = dataLink_->MappedField(m) == field;
      if (!field || !isMapped) delete columns_->GetItem(i);
    }
  } else {
    columns_->Clear();
  }
  Integer positions = std::max<Integer>(mapped, columns_->GetCount() == 0 ? 1 : 0);
  for (Integer i = 0; i < positions; ++i) {
    TField* field = dataLink_->MappedField(i);
    TColumnWub* column = nullptr;
    for (Integer c = i; c < columns_->GetCount() && !column; ++c)
      if (field && columns_->GetItem(c)->GetField() == field) column = columns_->GetItem(c);
    if (!column) {
      column = columns_->AddAutoColumn();
      column->SetField(field);
    }
    // Placed where its field is, not moved by anyone: a column's reactions to a move stay out.
    column->TCollectionItem::SetIndex(i);
  }
}

// The visible columns in order; hidden columns in (and directly after) the frozen range are
// counted, as they keep their raw places among the fixed ones.
void TCustomDBGridWub::RebuildVisibleColumns() {
  visibleColumns_.Clear();
  hiddenFrozenCount_ = 0;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumnWub* column = columns_->GetItem(i);
    if (column->GetVisible())
      visibleColumns_.Add(column);
    else if (i <= frozenCols_ + hiddenFrozenCount_)
      ++hiddenFrozenCount_;
  }
}

void TCustomDBGridWub::SetRawColumnCounts() {
  Integer visible = visibleColumns_.GetCount();
  Integer frozenRaw = frozenCols_ < visible ? frozenCols_ + indicatorOffset_ : indicatorOffset_ + visible - 1;
  bool followsColumns = dataLink_->GetActive() || columns_->GetState() == csCustomized;
  Integer contra = followsColumns ? std::max<Integer>(0, std::min(contraColCount_, visible - frozenRaw)) : 0;
  SetColCount(columns_->GetCount() + indicatorOffset_ - contra);
  SetContraColCount(contra);
  Integer fixed = followsColumns ? frozenRaw : indicatorOffset_ + hiddenFrozenCount_ - (visible == 0 ? 1 : 0);
  fixed = std::clamp<Integer>(fixed, 0, GetColCount() - 1);
  SetFixedCols(fixed);
  SetFrozenColCount(followsColumns ? std::max<Integer>(0, fixed - indicatorOffset_) : 0);
}

// The data row height from RowHeight and RowLines, or from the font; with dghFitRowHeightToText
// rounded to whole text lines. A line is the text height with the font's external leading, the
// same step RowLines counts in, so laying out again keeps the height instead of adding the
// leading once more each time.
void TCustomDBGridWub::MeasureDefaultRowHeight() {
  Integer base = GetFlat() ? 1 : 3;
  if (options_.Contains(dgRowLines)) base += GetGridLineWidth();
  TLineMetrics line = MeasureLine(GetFont());
  Integer h = line.Height, step = line.ExternalLeading + h;
  Integer height = rowHeight_ > 0 || rowLines_ > 0 ? rowHeight_ + step * rowLines_ : base + h;
  if (optionsWub_.Contains(dghFitRowHeightToText) && step > 0) {
    Integer lines = (height - base) / step, rest = (height - base) % step;
    height = rest <= step / 2 && lines > 0 ? base + lines * step : base + (lines + 1) * step;
    rowLines_ = (height - base) / step;
    rowHeight_ = base;
  }
  if (rowPanel_->GetActive() && rowPanelHeight_ > 0) {
    height = rowPanelHeight_;
    rowHeightsStale_ = true;
  }
  // Record rows among group rows keep the height they were measured with until told.
  const bool changed = std::exchange(defaultRowHeight_, height) != height;
  if (changed && dataGrouping_ && dataGrouping_->IsGroupingActive())
    dataGrouping_->GetGroupDataTree()->RecalculateHeights();
  // Buttons in cells fill a row up to half again their width, else take their own height.
  Integer buttonWidth = CellButtonWidth();
  cellButtonHeight_ = height <= (buttonWidth * 3 + 1) / 2 ? height : EditButtonHeightForWidth(buttonWidth, GetFlat());
  multiLineRows_ = line.ExternalLeading + h + line.InternalLeading + GetTextMargin() < height;
}

void TCustomDBGridWub::MeasureTitleHeight() {
  Integer margin = GetTextMargin();
  titleRowHeight_ = 0;
  if (!options_.Contains(dgTitles)) return;
  if (columns_->GetCount() == 0) titleRowHeight_ = MeasureLine(titleFont_.get()).Height + margin;
  for (Integer i = 0; i < columns_->GetCount(); ++i)
    titleRowHeight_ =
        std::max(titleRowHeight_, MeasureLine(columns_->GetItem(i)->GetTitle()->GetFont()).Height + margin);
}

// TitleHeight and TitleLines set the title row's height; multi-level titles take the height
// their tree of cells needs.
void TCustomDBGridWub::ApplyTitleHeightSettings() {
  if (!options_.Contains(dgTitles)) return;
  if (titleHeight_ != 0 || titleLines_ != 0) ApplyTitleLines();
  if (rowPanel_->GetActive()) titleRowHeight_ = rowPanelHeight_;
  if (!IsMultiTitleActive()) return;
  BuildTitleTree();
  titleRowHeight_ = CalcTitleTreeHeights(titleTree_.get()) - (optionsWub_.Contains(dghFixed3D) ? 1 : 3);
}

void TCustomDBGridWub::ApplyTitleLines() {
  TFont* tallest = titleFont_.get();
  Integer tallestHeight = MeasureLine(tallest).Height;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TFont* font = columns_->GetItem(i)->GetTitle()->GetFont();
    Integer height = MeasureLine(font).Height;
    if (height > tallestHeight) tallest = font, tallestHeight = height;
  }
  TLineMetrics line = MeasureLine(tallest);
  titleRowHeight_ = titleLines_ * line.Height + line.ExternalLeading + titleHeight_ + 2;
  if (options_.Contains(dgRowLines)) ++titleRowHeight_;
}

// Automatic widths take the horizontal bar away; a scroll-bar change re-creates the window.
// The horizontal bar shows unless the columns fit the grid, it is hidden or an external bar stands
// in for it. The vertical bar is the grid's own to set except where it is the rows' pixel bar:
// that one the base grid sets whenever the window has it, so a hidden one it does not have.
bool TCustomDBGridWub::UpdateScrollBarStyle() {
  bool horizontal =
      horzScrollBar_->GetVisible() && !horzScrollBar_->GetExtScrollBar() && (!autoFitColWidths_ || IsDesigning());
  bool vertical = !IsVertPixelScrolling() || vertScrollBar_->GetVisible();
  TScrollStyle wanted = horizontal ? (vertical ? ssBoth : ssHorizontal) : (vertical ? ssVertical : ssNone);
  if (wanted == GetScrollBars()) return false;
  SetScrollBars(wanted);
  if (HandleAllocated()) UpdateVertScrollBar();
  return true;
}

// The auto-fit columns share the room the others leave; a column its limits hold back is pinned
// and the rest share again; the last unpinned one takes what rounding leaves.
void TCustomDBGridWub::FitColumnWidths() {
  if (!autoFitColWidths_ || IsDesigning() || !HandleAllocated()) return;
  UpdateVertScrollBar();
  if (rowPanel_->GetActive()) {
    Integer room = GetClientWidth() - (HasIndicator() ? IndicatorWidth() : 0) - (options_.Contains(dgColLines) ? 1 : 0);
    // A grid with no room at all keeps its panel: scaled to nothing, every column would come back
    // from nothing the same width, the proportions the columns had lost.
    if (room > 0) columns_->ScalePanelWidths(rowPanelWidth_ + GetGridLineWidth(), room);
    return;
  }
  Integer visible = visibleColumns_.GetCount();
  std::vector<bool> pinned(size_t(visible), false);
  auto fits = [&](Integer i) { return !pinned[size_t(i)] && visibleColumns_.GetItem(i)->GetAutoFitColWidth(); };
  auto roomLeft = [&] {
    Integer fixedSum = 0;
    for (Integer i = 0; i < visible; ++i)
      if (!fits(i)) fixedSum += visibleColumns_.GetItem(i)->GetWidth();
    Integer room = std::max<Integer>(0, std::max(GetClientWidth(), minAutoFitWidth_) - fixedSum);
    if (HasIndicator()) room -= IndicatorWidth();
    if (options_.Contains(dgColLines)) room -= visible + (HasIndicator() ? 1 : 0);
    return room - GetGroupIndent();
  };
  Integer room = 0;
  for (Integer round = 0; round < std::max<Integer>(1, visible); ++round) {
    Integer baseSum = 0;
    for (Integer i = 0; i < visible; ++i)
      if (fits(i)) baseSum += BaseWidthOf(visibleColumns_.GetItem(i));
    room = roomLeft();
    bool newlyPinned = false;
    for (Integer i = 0; i < visible; ++i) {
      if (!fits(i)) continue;
      TColumnWub* column = visibleColumns_.GetItem(i);
      Integer width = ScaleOrKeep(BaseWidthOf(column), room, baseSum);
      column->SetWidth(width);
      if (column->GetWidth() != width) pinned[size_t(i)] = newlyPinned = true;
    }
    if (!newlyPinned) break;
  }
  Integer sum = 0, last = -1;
  for (Integer i = 0; i < visible; ++i)
    if (fits(i)) sum += visibleColumns_.GetItem(i)->GetWidth(), last = i;
  if (last >= 0 && sum != room) {
    TColumnWub* column = visibleColumns_.GetItem(last);
    column->SetWidth(std::max<Integer>(0, column->GetWidth() + room - sum));
  }
}

// ==== Widths and heights ==========================================================================

Integer TCustomDBGridWub::IndicatorWidth() {
  Integer base = options_.Contains(dgIndicator) ? kIndicatorBaseWidth : 0;
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (!optionsWub_.Contains(dghShowRecNo) || !dataSet) return base;
  Integer records = dataLink_->GetActive() ? dataSet->GetRecordCount() : 0;
  String digits(std::max<size_t>(1, std::to_string(records).size()), '0');
  TFont smaller;
  smaller.Assign(GetFont());
  smaller.SetSize(GetFont()->GetSize() - 1);
  Integer width = (base ? base : 2) + TextWidthIn(&smaller, digits);
  return width >= 9 ? width + 2 : kIndicatorBaseWidth;
}

Integer TCustomDBGridWub::CalcDefaultRowHeight() {
  Integer height = MeasureLine(GetFont()).Height + (GetFlat() ? 1 : 3);
  return options_.Contains(dgRowLines) ? height + GetGridLineWidth() : height;
}

Integer TCustomDBGridWub::GridLineWidthUsed() const { return options_.Contains(dgRowLines) ? GetGridLineWidth() : 0; }

Integer TCustomDBGridWub::StepHeight() const { return defaultRowHeight_ + GridLineWidthUsed(); }

void TCustomDBGridWub::ApplyColumnWidths() {
  if (rowPanel_->GetActive()) {
    ApplyRowPanelWidths();
  } else {
    for (Integer i = 0; i < columns_->GetCount(); ++i) {
      Integer raw = DataToRawColumn(i);
      if (raw >= GetFullColCount()) break;
      TColumnWub* column = columns_->GetItem(i);
      SetTabStops(raw, column->AcceptsInput());
      Integer width = LayoutWidthOf(column);
      if (GetColWidths(raw) != width) SetColWidths(raw, width);
    }
  }
  if (HasIndicator() && HandleAllocated() && GetFullColCount() > 0 && GetColWidths(0) != IndicatorWidth())
    SetColWidths(0, IndicatorWidth());
  lastPositiveRawColumn_ = -1;
  for (Integer raw = GetFullColCount() - 1; raw >= 0 && lastPositiveRawColumn_ < 0; --raw)
    if (GetColWidths(raw) > 0) lastPositiveRawColumn_ = raw;
}

// The rows: title and filter rows, then as many data rows as the client height holds (the data
// link buffers that many records), then the footer rows.
void TCustomDBGridWub::UpdateRowCount() {
  if (!dataLink_) return;
  Integer fixed = GetFixedRowCount();
  if (fixed >= GetRowCount()) {
    if (GetRow() > fixed) SetRow(fixed);
    SetRowCount(fixed + 1);
  }
  SetFixedRows(fixed);
  previousLeftCol_ = GetLeftCol();
  previousTopRow_ = GetTopRow();
  if (memTable_) return UpdateMemTableRowCount();
  Integer lineWidth = GetGridLineWidth();
  Integer fixedHeight = 0;
  if (options_.Contains(dgTitles)) fixedHeight += titleRowHeight_ + lineWidth;
  fixedHeight += GetFilterRowCount() * StepHeight();
  fixedHeight += footerRowCount_ * StepHeight() + (footerRowCount_ > 0 ? lineWidth : 0);
  Integer oldCount = GetRowCount();
  // Heights that already hold are left alone: setting them again would move the scroll range
  // there and back (every row the default, then the title row) and redraw the bars on every post.
  if (!RowHeightsAre(defaultRowHeight_, options_.Contains(dgTitles) ? titleRowHeight_ : defaultRowHeight_)) {
    SetDefaultRowHeight(defaultRowHeight_);
    if (options_.Contains(dgTitles)) SetRowHeights(0, titleRowHeight_);
  }
  SetTopRow(fixed);
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (dataLink_->GetActive() && dataSet && !dataSet->IsEmpty() && HandleAllocated()) {
    Integer step = std::max<Integer>(1, StepHeight());
    dataLink_->SetBufferCount(std::max<Integer>(1, (GetClientHeight() - fixedHeight) / step));
    SetRowCount(dataLink_->GetRecordCount() + fixed);
    SetContraRowCount(footerRowCount_);
    UpdateActiveRow();
  } else {
    SetRowCount(fixed + 1);
    SetContraRowCount(footerRowCount_);
  }
  if (rowDetailPanel_->GetActive()) UpdateRowDetailPanel();
  if (GetRowCount() != oldCount) Invalidate();
}

void TCustomDBGridWub::ColWidthsChanged() {
  bool followsColumns = dataLink_->GetActive() || columns_->GetState() == csCustomized;
  if (followsColumns && TryBeginLayout()) {
    auto endLayout = Finally([&] { EndLayout(); });
    TCustomGridWub::ColWidthsChanged();
    TakeRawWidths();
  } else {
    TCustomGridWub::ColWidthsChanged();
  }
  if (GetEditorMode()) InvalidateEditor();
  rowHeightsStale_ = true;
  if (onColWidthsChanged_) onColWidthsChanged_(this);
  UpdateHorzExtScrollBar();
}

// The widths the user gave the raw columns go back into the columns.
void TCustomDBGridWub::TakeRawWidths() {
  if (rowPanel_->GetActive()) return;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    Integer raw = DataToRawColumn(i);
    if (raw >= GetFullColCount()) break;
    TColumnWub* column = columns_->GetItem(i);
    if (!column->GetVisible()) continue;
    Integer indent = IndentOf(column);
    Integer clamped = column->ClampWidth(GetColWidths(raw) - indent) + indent;
    if (clamped != GetColWidths(raw)) SetColWidths(raw, clamped);
  }
  for (Integer v = 0; v < visibleColumns_.GetCount(); ++v) {
    TColumnWub* column = visibleColumns_.GetItem(v);
    Integer raw = DataToRawColumn(column->GetIndex());
    if (raw >= GetFullColCount()) continue;
    Integer width = GetColWidths(raw) - IndentOf(column);
    if (!autoFitColWidths_ || IsDesigning()) {
      column->SetWidth(width);
      continue;
    }
    if (width == column->GetWidth()) continue;
    if (optionsWub_.Contains(dghResizeWholeRightPart)) {
      RescaleRightPart(v, width);
    } else if (column->GetAutoFitColWidth()) {
      Integer oldBase = BaseWidthOf(column);
      Integer newBase = ScaleOrKeep(oldBase, width, column->GetWidth());
      column->SetAutoFitBaseWidth(newBase);
      if (v + 1 < visibleColumns_.GetCount()) {
        TColumnWub* next = visibleColumns_.GetItem(v + 1);
        next->SetAutoFitBaseWidth(std::max<Integer>(0, BaseWidthOf(next) + oldBase - newBase));
      }
    } else {
      column->SetWidth(width);
    }
  }
}

// Sizing one column with dghResizeWholeRightPart rescales every auto-fit column to its right.
void TCustomDBGridWub::RescaleRightPart(Integer VisibleIndex, Integer NewWidth) {
  TColumnWub* column = visibleColumns_.GetItem(VisibleIndex);
  Integer oldWidth = column->GetWidth();
  if (column->GetAutoFitColWidth())
    column->SetAutoFitBaseWidth(ScaleOrKeep(BaseWidthOf(column), NewWidth, oldWidth));
  else
    column->SetWidth(NewWidth);
  Integer sum = 0;
  for (Integer v = VisibleIndex + 1; v < visibleColumns_.GetCount(); ++v)
    if (visibleColumns_.GetItem(v)->GetAutoFitColWidth()) sum += visibleColumns_.GetItem(v)->GetWidth();
  for (Integer v = VisibleIndex + 1; v < visibleColumns_.GetCount(); ++v) {
    TColumnWub* right = visibleColumns_.GetItem(v);
    if (!right->GetAutoFitColWidth()) continue;
    right->SetAutoFitBaseWidth(std::max<Integer>(1, ScaleOrKeep(BaseWidthOf(right), sum + oldWidth - NewWidth, sum)));
  }
}

// A user's sizing of one data row sets the height of every data row.
void TCustomDBGridWub::RowHeightsChanged() {
  if (dataRowSized_ && !optionsWub_.Contains(dghAutoFitRowHeight) && !onGetRowHeight_) {
    dataRowSized_ = false;
    for (Integer row = options_.Contains(dgTitles) ? 1 : 0; row < GetRowCount(); ++row) {
      const Integer height = GetRowHeights(row);
      if (height == defaultRowHeight_) continue;
      // Through the setters: a height equal to RowHeight still drops the lines and relays out.
      SetRowLines(0);
      SetRowHeight(height);
      UpdateVertScrollBar();
      break;
    }
  }
  TCustomGridWub::RowHeightsChanged();
}

// The rows are fitted now or, while the grid is locked, when the lock ends; the external
// horizontal bar and an open detail panel follow the new size either way.
void TCustomDBGridWub::WMSizeData(TMessage& Message) {
  TCustomGridWub::WMSize(Message);
  if (IsLockedForUpdates() || layoutLock_ > 0) {
    resizePending_ = true;
  } else {
    if (filterEditing_) UpdateFilterEditor(false);
    if (autoFitColWidths_ && !IsDesigning()) {
      LayoutChanged();
    } else {
      UpdateRowCount();
      UpdateVertScrollBar();
    }
  }
  UpdateHorzExtScrollBar();
  if (rowDetailPanel_->IsExpanded()) UpdateRowDetailPanel();
}

bool TCustomDBGridWub::IsIndicatorOutdated() {
  return HasIndicator() && HandleAllocated() && GetColWidths(0) != IndicatorWidth();
}

void TCustomDBGridWub::UpdateAfterResize() {
  resizePending_ = false;
  if ((autoFitColWidths_ || IsIndicatorOutdated()) && !IsDesigning()) {
    LayoutChanged();
    return;
  }
  UpdateRowCount();
  UpdateVertScrollBar();
  if (filterEditing_) UpdateFilterEditor(false);
}

// ==== Scrolling ===================================================================================

Integer TCustomDBGridWub::VisibleDataRows() { return GetVisibleRowCount(); }

bool TCustomDBGridWub::IsVertBarShown() {
  return HandleAllocated() && (GetWindowLong(GetHandle(), GWL_STYLE) & WS_VSCROLL) != 0;
}

void TCustomDBGridWub::Scroll(Integer Distance) {
  if (!HandleAllocated()) return;
  CloseRowDetailPanelOfOtherRecord();
  UpdateMemTableLink();
  if (memTable_) {
    if (!incSearchMoving_) EndIncSearch();
    // The view's move may run handlers that free the grid.
    if (Distance != 0 && !Survives(this, [this] { KeepCurrentGroupRowPlace(); })) return;
    if (!FollowCurrentIndex()) return;
    InvalidateFooterRows();
    UpdateVertScrollBar();
    return;
  }
  TRect oldRow = BoxRect(0, GetRow(), GetFullColCount() - 1, GetRow());
  oldRow.Right = GetClientWidth();
  if (dataLink_->GetActiveRecord() >= GetRowCount() - GetFixedRowCount()) UpdateRowCount();
  bool barWasShown = IsVertBarShown();
  UpdateVertScrollBar();
  if (barWasShown != IsVertBarShown() && autoFitColWidths_ && !IsDesigning()) PostDeferredLayout();
  UpdateActiveRow();
  TRect newRow = BoxRect(0, GetRow(), GetFullColCount() - 1, GetRow());
  newRow.Right = GetClientWidth();
  ValidateRect(GetHandle(), &oldRow);
  InvalidateRect(GetHandle(), &oldRow, FALSE);
  InvalidateRect(GetHandle(), &newRow, FALSE);
  if (Distance != 0) ScrollDataRows(Distance);
  InvalidateFooterRows();
  if (!IsLockedForUpdates()) Update();
}

// The window's data rows move with the records, or are all repainted beyond a page.
void TCustomDBGridWub::ScrollDataRows(Integer Distance) {
  HideEditor();
  // An editor that is always shown comes back also when the step fails half way.
  auto showEditor = Finally([&] {
    if (options_.Contains(dgAlwaysShowEditor)) ShowEditor();
  });
  if (std::abs(Distance) > VisibleDataRows()) return Invalidate();
  Integer fixed = GetFixedRowCount();
  TRect area = BoxRect(0, fixed, GetFullColCount() - 1, GetRowCount() - 1);
  area.Left = 0;
  area.Right = GetClientWidth();
  ScrollWindowEx(GetHandle(), 0, -StepHeight() * Distance, &area, &area, nullptr, nullptr, SW_INVALIDATE);
  if (HasIndicator()) InvalidateRow(GetRow());
  // The hot row's look went with the pixels: where it went and the row under the mouse paint again.
  const Integer hot = GetHotTrackCell().Y;
  if (optionsWub_.Contains(dghHotTrack) && hot >= fixed) {
    InvalidateRow(hot - Distance);
    InvalidateRow(hot);
  }
  // The first record shown has no record before it to hide a duplicate text under.
  if (AnyColumnHidesDuplicates()) InvalidateRow(fixed);
}

void TCustomDBGridWub::UpdateActiveRow() {
  if (!incSearchMoving_) EndIncSearch();
  if (!dataLink_->GetActive() || !HandleAllocated() || IsLoading()) return;
  if (memTable_) {
    FollowCurrentIndex();
    return;
  }
  Integer target = dataLink_->GetActiveRecord() + GetFixedRowCount();
  if (target == GetRow() || target >= GetRowCount()) return;
  if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
  InternalMoveColRow(GetCol(), target, false, false, false);
  if (GetEditorMode()) InvalidateEditor();
}

bool TCustomDBGridWub::HasRecordNumbers() { return sumList_->HasRecordNumbers(); }

// The bar follows the record number when the sum list can give one; otherwise it has three
// places: the start, somewhere in between, the end.
void TCustomDBGridWub::UpdateVertScrollBar() {
  if (!HandleAllocated() || !dataLink_ || !vertScrollBar_) return;
  SCROLLINFO old{};
  old.cbSize = sizeof(old);
  old.fMask = SIF_ALL;
  vertScrollBar_->ReadScrollInfo(old);
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  bar.nMin = 0, bar.nMax = 1, bar.nPage = 2, bar.nPos = 0;
  if (dataLink_->GetActive() && IsRowScrollMode()) {
    // Scrolling by pixels, the rows keep the grid's own pixel bar.
    if (vertScrollBar_->GetSmoothStep()) return;
    bar = RowModeVertBar();
  } else if (dataLink_->GetActive()) {
    TDataSet* dataSet = dataLink_->GetDataSet();
    if (HasRecordNumbers()) {
      bar.nMin = 1;
      bar.nPage = UINT(std::max<Integer>(0, VisibleDataRows()));
      bar.nMax = sumList_->GetRecordTotal() + Integer(bar.nPage) - 1;
      // While a record is being inserted the thumb keeps its place.
      bar.nPos = dataSet->GetState() > dsEdit ? old.nPos : sumList_->GetRecordNumber();
    } else {
      bar.nMin = 0, bar.nPage = 0, bar.nMax = 4;
      bar.nPos = dataSet->GetBof() ? 0 : dataSet->GetEof() ? 4 : 2;
    }
  }
  ApplyVertBarInfo(bar);
}

// The window's bar, or the external bar with the window's bar left empty.
void TCustomDBGridWub::ApplyVertBarInfo(SCROLLINFO Bar) {
  TScrollBar* external = vertScrollBar_->GetExtScrollBar();
  Integer range = Bar.nMax;
  if (!vertScrollBar_->GetVisible() || external) Bar.nMax = Bar.nMin;
  SCROLLINFO own{};
  own.cbSize = sizeof(own);
  own.fMask = SIF_ALL;
  GetScrollInfo(GetHandle(), SB_VERT, &own);
  TScrollBarVisibleModeWub mode = vertScrollBar_->GetVisibleMode();
  bool changed = Bar.nMin != own.nMin || Bar.nMax != own.nMax || Bar.nPage != own.nPage || Bar.nPos != own.nPos ||
                 Integer(mode) != appliedVisibleMode_;
  if (changed) {
    // Showing or hiding the bar sizes the window, which asks for the bar again: the mode counts
    // as applied from here.
    bool modeChanged = Integer(mode) != appliedVisibleMode_;
    appliedVisibleMode_ = Integer(mode);
    bool scrolls = Bar.nMin < Bar.nMax && Bar.nPage < UINT(Bar.nMax - Bar.nMin);
    if (mode == sbAlwaysShowWub && !external) {
      Bar.fMask |= SIF_DISABLENOSCROLL;
      if (!IsVertBarShown()) ShowScrollBar(GetHandle(), SB_VERT, TRUE);
    } else if (modeChanged && !scrolls) {
      EnableScrollBar(GetHandle(), SB_VERT, ESB_ENABLE_BOTH);
      ShowScrollBar(GetHandle(), SB_VERT, FALSE);
    }
    SetScrollInfo(GetHandle(), SB_VERT, &Bar, TRUE);
  }
  if (!external) return;
  external->SetPageSize(0);
  Integer min = std::min<Integer>(Bar.nMin, range);
  external->SetParams(Bar.nPos, min, range);
  external->SetPageSize(Integer(Bar.nPage));
}

void TCustomDBGridWub::UpdateHorzExtScrollBar() {
  TScrollBar* external = horzScrollBar_ ? horzScrollBar_->GetExtScrollBar() : nullptr;
  if (!external || !HandleAllocated()) return;
  Integer fixed = GetFixedCols();
  bool allFit = GetVisibleColCount() + fixed >= GetColCount();
  Integer max = allFit ? 0 : 127;
  Integer maxLeft = GetMaxLeftCol();
  Integer pos = allFit ? 0 : (maxLeft > fixed ? MulDiv(GetLeftCol() - fixed, 127, maxLeft - fixed) : 0);
  if (external->GetMin() == 0 && external->GetMax() == max && external->GetPosition() == pos) return;
  external->SetPageSize(0);
  external->SetParams(pos, 0, max);
}

bool TCustomDBGridWub::IsHorzPixelScrolling() {
  if (rowPanel_->GetActive()) return true;
  if (!horzScrollBar_) return TCustomGridWub::IsHorzPixelScrolling();
  return horzScrollBar_->GetSmoothStep();
}

// Only rows of every record scroll by pixels: over a window of the dataset the bar is the
// dataset's, and a pixel bar over the same window would keep resizing the grid against it.
bool TCustomDBGridWub::IsVertPixelScrolling() {
  if (!vertScrollBar_) return TCustomGridWub::IsVertPixelScrolling();
  return vertScrollBar_->GetSmoothStep() && IsRowScrollMode();
}

// Unless its rows scroll by pixels, the vertical bar tells the record (or the row) and is set by
// UpdateVertScrollBar alone: the base grid's thumb for its first row would put it back to the top
// on every horizontal scroll or resize. An external vertical bar takes the rows' pixel bar as it
// takes the row bar, the window's left empty.
void TCustomDBGridWub::SetScrollInfoIfChanged(int Bar, Integer Min, Integer Pos, Integer Page, Integer Max) {
  if (Bar != SB_VERT || !vertScrollBar_) return TCustomGridWub::SetScrollInfoIfChanged(Bar, Min, Pos, Page, Max);
  if (!IsVertPixelScrolling()) return;
  if (!vertScrollBar_->GetExtScrollBar()) return TCustomGridWub::SetScrollInfoIfChanged(Bar, Min, Pos, Page, Max);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = int(Min), info.nMax = int(Max), info.nPage = UINT(std::max<Integer>(0, Page)), info.nPos = int(Pos);
  ApplyVertBarInfo(info);
}

// Like the grid's own bars, the row bar waits while the grid is locked: the rows may be anywhere
// between two layouts then, and the bar shown or hidden for them would resize the grid.
void TCustomDBGridWub::UpdateScrollRange() {
  TCustomGridWub::UpdateScrollRange();
  if (IsRowScrollMode() && !IsLockedForUpdates()) UpdateVertScrollBar();
}

void TCustomDBGridWub::TopLeftChanged() {
  bool leftIsFirst = GetLeftCol() == GetFixedCols();
  if (leftIsFirst != leftColIsFirst_) {
    for (Integer row = 0; row < GetFixedRowCount(); ++row) InvalidateRow(row);
    leftColIsFirst_ = leftIsFirst;
  }
  TCustomGridWub::TopLeftChanged();
  if (IsRowScrollMode()) UpdateVertScrollBar();
  UpdateHorzExtScrollBar();
  RequestVisibleRows();
  // The row the old view's bottom edge cut was drawn only in part; scrolled up into the view it is
  // painted again whole, so that its tree lines join those of the rows drawn below it.
  if (IsTreeViewActive() && previousTopRow_ >= 0 && GetTopRow() > previousTopRow_)
    InvalidateRow(RowPastRoom(CalcDrawInfo().Vert, previousTopRow_));
  if (rowDetailPanel_->IsExpanded()) UpdateRowDetailPanel();
  // The handler may free the grid (the program closing the part of the form that holds it).
  if (onTopLeftChanged_ && !Survives(this, [this] { onTopLeftChanged_(this); })) return;
  if (filterEditing_) UpdateFilterEditor(false);
  previousLeftCol_ = GetLeftCol();
  previousTopRow_ = GetTopRow();
}

// While the thumb is dragged the grid moves with it when the horizontal bar tracks. The external
// bar's messages are the grid's own bar's: handed back to the bar, they would come here again.
void TCustomDBGridWub::WMHScrollData(TMessage& Message) {
  TScrollBar* external = horzScrollBar_->GetExtScrollBar();
  // The view's move may run handlers that free the grid.
  TComponentLife life(this);
  if (LOWORD(Message.WParam) == SB_THUMBTRACK && horzScrollBar_->GetTracking()) {
    Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, HIWORD(Message.WParam)), Message.LParam);
  } else if (external && external->HandleAllocated() && HWND(Message.LParam) == external->GetHandle()) {
    TMessage own = Message;
    own.LParam = 0;
    WMHScroll(own);
  } else {
    WMHScroll(Message);
  }
  if (life.IsAlive()) UpdateHorzExtScrollBar();
}

// A program's message carries the thumb's position in 16 bits; a dragged thumb's full position (a
// record number may need more) is the bar's track position, whose low 16 bits the message repeats.
Integer TCustomDBGridWub::VertTrackPos(WPARAM WParam) {
  Integer sent = HIWORD(WParam);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_TRACKPOS;
  if (vertScrollBar_->ReadScrollInfo(info) && Integer(WORD(info.nTrackPos)) == sent) return info.nTrackPos;
  return sent;
}

void TCustomDBGridWub::WMVScrollData(TMessage& Message) {
  if (!TakeFocus() || !dataLink_->GetActive()) return;
  if (IsRowScrollMode() && !vertScrollBar_->GetSmoothStep())
    return RowModeVScroll(LOWORD(Message.WParam), VertTrackPos(Message.WParam));
  if (IsRowScrollMode()) {
    // The rows scroll by pixels, from the window's bar or an external one; with Tracking the view
    // follows the dragged thumb.
    Integer code = LOWORD(Message.WParam);
    if (code == SB_THUMBTRACK && vertScrollBar_->GetTracking()) code = SB_THUMBPOSITION;
    return HandleScrollCode(false, code, std::max<Integer>(0, VertTrackPos(Message.WParam)));
  }
  TDataSet* dataSet = dataLink_->GetDataSet();
  switch (LOWORD(Message.WParam)) {
    case SB_LINEUP: GridMoveBy(-dataLink_->GetActiveRecord() - 1); break;
    case SB_LINEDOWN: GridMoveBy(dataLink_->GetRecordCount() - dataLink_->GetActiveRecord()); break;
    case SB_PAGEUP: GridMoveBy(-VisibleDataRows()); break;
    case SB_PAGEDOWN: GridMoveBy(VisibleDataRows()); break;
    case SB_THUMBPOSITION:
      if (justTracked_)
        justTracked_ = false;
      else
        ThumbDropped(VertTrackPos(Message.WParam));
      break;
    case SB_THUMBTRACK: {
      if (!vertScrollBar_->GetTracking()) break;
      const Integer distance = VertTrackPos(Message.WParam) - sumList_->GetRecordNumber();
      // The move's handlers (the dataset's AfterScroll, a column's) may free the grid.
      if (Survives(this, [&] { GridMoveBy(distance); })) justTracked_ = true;
      break;
    }
    case SB_TOP: dataSet->First(); break;
    case SB_BOTTOM: dataSet->Last(); break;
    default: break;
  }
}

void TCustomDBGridWub::ThumbDropped(Integer Pos) {
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (HasRecordNumbers()) {
    if (Pos <= 1)
      dataSet->First();
    else if (Pos >= sumList_->GetRecordTotal())
      dataSet->Last();
    else
      sumList_->GoToRecordNumber(Pos);
    return;
  }
  switch (Pos) {
    case 0: dataSet->First(); break;
    case 1: GridMoveBy(-VisibleDataRows()); break;
    case 3: GridMoveBy(VisibleDataRows()); break;
    case 4: dataSet->Last(); break;
    default: break;
  }
}

// The wheel moves one record per notch, whatever the modifiers; over an in-memory table it
// scrolls the rows, unless the application's handler takes it.
bool TCustomDBGridWub::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (dataLink_->GetActive() && IsRowScrollMode())
    RowModeWheel(Shift, MousePos, 1);
  else if (dataLink_->GetActive())
    GridMoveBy(1);
  return true;
}

bool TCustomDBGridWub::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (dataLink_->GetActive() && IsRowScrollMode())
    RowModeWheel(Shift, MousePos, -1);
  else if (dataLink_->GetActive())
    GridMoveBy(-1);
  return true;
}

// ==== Optimal widths ==============================================================================

// A title's caption (the leaf's with multi-level titles, wrapped in its cell as the title wraps
// it), or its image, and the room of its sort marker.
Integer TCustomDBGridWub::TitleWidthNeed(TColumnWub* Column) {
  TColumnTitleWub* title = Column->GetTitle();
  Integer markerArea = title->SortMarkerAreaWidth();
  Integer margin = markerArea >= 3 ? markerArea + 2 : 4;
  if (titleImages_ && title->GetImageIndex() != -1) return margin + titleImages_->GetWidth();
  THeadTreeNode* leaf = IsMultiTitleActive() ? GetTitleLeaf(Column->GetIndex()) : nullptr;
  String caption = leaf ? leaf->GetCaption() : title->GetCaption();
  TFont* font = title->GetFont();
  if (title->GetOrientation() == tohVertical) return margin + TextExtentIn(font, caption).cy;
  if (!leaf && titleHeight_ == 0 && titleLines_ == 0) return margin + TextExtentIn(font, caption).cx;
  return margin + WrappedTextWidth(font, caption, LayoutWidthOf(Column));
}

// The widest line of a text word-wrapped within a cell Width wide.
Integer TCustomDBGridWub::WrappedTextWidth(TFont* Font, const String& Text, Integer Width) {
  return MeasureInFont(Font, [&](HDC dc) {
    RECT rect(0, 0, std::max<Integer>(1, Width), 0);
    DrawText(dc, Text, -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return rect.GetWidth();
  });
}

// What the current record's cell needs: its text as the cell parameters leave it, its image or
// its check box, the buttons it always shows and, in the first visible column, the record's tree.
Integer TCustomDBGridWub::CellWidthNeed(TColumnWub* Column) {
  Integer margin = Column->GetAlwaysShowEditButton() ? Column->EditButtonsWidth() + 4 : 4;
  if (visibleColumns_.GetCount() > 0 && visibleColumns_.GetItem(0) == Column) margin += TreeIndent();
  TCustomImageList* images = Column->GetImageList();
  switch (Column->GetColumnKind()) {
    case ckImages: return margin + (images ? images->GetWidth() : 0);
    case ckCheckBox: return margin + GetCheckBoxWidth();
    default: break;
  }
  if (images && Column->GetShowImageAndText()) margin += images->GetWidth() + 4;
  TColCellParamsWub params;
  Column->FillCellParams(&params);
  TColor background = params.GetBackground();
  if (onGetCellParams_) onGetCellParams_(this, Column, params.GetFont(), background, TGridDrawState{});
  Column->FireGetCellParams(false, &params);
  return margin + TextExtentIn(Column->GetFont(), params.GetText()).cx;
}

// The widest of a column's footer texts, as OnGetFooterParams leaves them; a footer that wraps its
// words (in rows high enough for more than one line) needs its widest line.
Integer TCustomDBGridWub::FooterWidthNeed(TColumnWub* Column) {
  Integer need = 0;
  for (Integer row = 0; row < footerRowCount_; ++row) {
    TColumnFooterWub* footer = Column->FooterOfRow(row);
    TFont font;
    font.Assign(footer->GetFont());
    TColor background = footer->GetColor();
    TAlignment alignment = footer->GetAlignment();
    // Read before the handler: it may remove the footer item.
    const bool wrap = footer->GetWordWrap() && multiLineRows_;
    String text = FooterValueText(row, Column);
    if (onGetFooterParams_)
      onGetFooterParams_(this, Column->GetIndex(), row, Column, &font, background, alignment, TGridDrawState{}, text);
    const Integer width = wrap ? WrappedTextWidth(&font, text, LayoutWidthOf(Column)) : TextExtentIn(&font, text).cx;
    need = std::max<Integer>(need, width + 5);
  }
  return need;
}

void TCustomDBGridWub::OptimizeColumnsWidth(const TColumnsWubList& Columns) {
  Integer count = Columns.GetCount();
  std::vector<Integer> need(size_t(std::max<Integer>(0, count)));
  for (Integer i = 0; i < count; ++i) need[size_t(i)] = TitleWidthNeed(Columns.GetItem(i));
  if (dataLink_->GetActive()) {
    TDataSet* dataSet = dataLink_->GetDataSet();
    SavePosition();
    dataSet->DisableControls();
    auto restore = Finally([&] {
      RestorePosition();
      dataSet->EnableControls();
    });
    for (dataSet->First(); !dataSet->GetEof(); dataSet->Next()) {
      for (Integer i = 0; i < count; ++i)
        need[size_t(i)] = std::max(need[size_t(i)], CellWidthNeed(Columns.GetItem(i)));
      if (dataSet->IsSequenced() && dataSet->GetRecNo() >= dataSet->GetRecordCount()) break;
    }
  }
  bool section = !autoFitColWidths_ && TryBeginLayout();
  auto endSection = Finally([&] {
    if (section) EndLayout();
  });
  for (Integer i = 0; i < count; ++i) {
    TColumnWub* column = Columns.GetItem(i);
    column->SetWidth(std::max(need[size_t(i)], FooterWidthNeed(column)));
  }
}

void TCustomDBGridWub::OptimizeWidthForSelection(TColumnWub* Column) {
  TColumnsWubList columns;
  TDBGridWubSelectionType kind = selection_->GetSelectionType();
  if (kind == gstColumns) columns = *selection_->GetColumns();
  if (kind == gstAll)
    for (Integer i = 0; i < columns_->GetCount(); ++i) columns.Add(columns_->GetItem(i));
  if (columns.IndexOf(Column) < 0) columns.Add(Column);
  OptimizeColumnsWidth(columns);
}

void TColumnWub::OptimizeWidth() {
  TCustomDBGridWub* grid = GetGrid();
  if (!grid) return;
  TColumnsWubList columns;
  columns.Add(this);
  grid->OptimizeColumnsWidth(columns);
}
