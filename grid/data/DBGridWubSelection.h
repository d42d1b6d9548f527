#pragma once
// The data grid's selection: whole records (the grid's selected-records list), a rectangle of
// cells, whole columns, or everything. Records are known by their bookmarks, compared in the
// dataset's order, so a selection survives scrolling. Included at the end of DBGridWub.h.

#include "grid/data/DBGridWub.h"

// The selected columns, kept in the order of their Index.
class TDBGridWubSelectionCols : public TColumnsWubList {
public:
  explicit TDBGridWubSelectionCols(TCustomDBGridWub* Grid) : grid_(Grid) {}

  // Repaints and forgets every listed column and the anchor.
  void Clear();
  // The column alone (or added, with AddToSelection) becomes the selection and the anchor.
  void SelectColumn(TColumnWub* Column, bool AddToSelection);
  // The column leaves the selection when listed, else joins it; it becomes the anchor.
  void Toggle(TColumnWub* Column);
  // Extends the selection from the anchor to Column: columns the last extension added and the
  // new range leaves are taken back; a range from an anchor toggled off deselects.
  void ExtendTo(TColumnWub* Column);
  // Drops the columns the grid no longer has and orders the rest by Index.
  void SyncWithColumns();
  // The raw columns of the first and last selected column, over every row.
  TGridCellBlock GetGridRect() const;
  TColumnWub* GetAnchorColumn() const { return anchor_; }
  TColumnWub* GetRangeEndColumn() const { return rangeEnd_; }

private:
  void AddSorted(TColumnWub* Column);
  void ClearOtherKinds();
  void SetKindByContents();
  bool VisitInRange(TColumnWub* Column, bool SelectMode, bool AnchorListed, Integer Index);
  void RepaintColumn(TColumnWub* Column);

  TCustomDBGridWub* grid_;
  TColumnWub* anchor_ = nullptr;
  TColumnWub* rangeEnd_ = nullptr;
  TColumnsWubList rangeTouched_;
};

// A cell of the data: a data column and the bookmark of a record.
struct TDBCell {
  Integer Col = -1;
  TBookmark Row;
};

// A rectangle of cells between an anchor cell and the cell the range reached.
class TDBGridWubSelectionRect {
public:
  explicit TDBGridWubSelectionRect(TCustomDBGridWub* Grid) : grid_(Grid) {}

  // Forgets both cells, repaints the grid and reports the change.
  void Reset();
  // Moves the range's end to a cell (and the anchor too, unless Extend with an anchor set).
  void SelectCell(Integer DataCol, const TBookmark& Bookmark, bool Extend);
  // The cell lies within the rectangle. Raises EInvalidGridOperationWub without active data.
  bool CellSelected(Integer DataCol, const TBookmark& Bookmark);
  // The earlier and the later row, the leftmost and rightmost column; each raises
  // EInvalidGridOperationWub without active data.
  TBookmark GetFirstRow();
  TBookmark GetBottomRow();
  Integer GetLeftmostCol();
  Integer GetRightmostCol();
  // The raw cells of the rectangle among the records the grid shows (rows -1 when not shown).
  TGridCellBlock GetGridRect();
  const TDBCell& GetAnchorCell() const { return anchor_; }
  const TDBCell& GetRangeEndCell() const { return rangeEnd_; }

private:
  bool HasActiveData() const;
  void RequireActiveData(const char* Operation) const;
  Integer Compare(const TBookmark& A, const TBookmark& B) const;
  TRect CellsRect(Integer LeftCol, const TBookmark& First, Integer RightCol, const TBookmark& Last);
  void InvalidateChange(const TDBCell& OldAnchor, const TDBCell& OldEnd);

  TCustomDBGridWub* grid_;
  TDBCell anchor_, rangeEnd_;
};

// The grid's single selection object, which knows the kind in force.
class TDBGridWubSelection {
public:
  explicit TDBGridWubSelection(TCustomDBGridWub* Grid);
  virtual ~TDBGridWubSelection() = default;

  TDBGridWubSelectionType GetSelectionType() const { return kind_; }
  void SetSelectionType(TDBGridWubSelectionType Value);
  TBookmarkListWub* GetRows() const { return grid_->GetSelectedRows(); }
  TDBGridWubSelectionCols* GetColumns() { return &columns_; }
  TDBGridWubSelectionRect* GetRect() { return &rect_; }

  bool IsDataCellSelected(Integer DataCol, const TBookmark& Bookmark);
  // Empties the part of the kind in force; the kind is gstNon afterwards, however emptying ended.
  void Clear();
  void SelectAll();
  // The data link opened or closed: the record list empties and the selection is cleared.
  void LinkActiveChanged(bool Active);
  // An empty record or column selection becomes gstNon.
  void UpdateState();
  // A rectangle whose corner record left the dataset (deleted, filtered away) no longer says which
  // rows it spans, so it is cleared: taken as it stands it would run on to the end of the data.
  void DropRectangleWithoutCorner();
  // The raw cells the selection covers; (-1, -1, -1, -1) for none. For gstAll every cell.
  TGridCellBlock SelectionBounds();
  // Tells the grid (unless it is being destroyed) and fires its OnSelectionChanged.
  virtual void NotifyChanged();

private:
  TCustomDBGridWub* grid_;
  TDBGridWubSelectionType kind_ = gstRecordBookmarks;
  TDBGridWubSelectionCols columns_;
  TDBGridWubSelectionRect rect_;
};
