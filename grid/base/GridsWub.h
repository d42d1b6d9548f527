#pragma once
// TCustomGridWub: the grid control the data grid and the lookup grid stand on. It owns a rectangle
// of cells addressed by column and row and knows nothing of data: cells are painted by DrawCell,
// which descendants supply. Besides fixed columns and rows it knows
// - frozen columns: the last FrozenColCount fixed columns, which behave as non-scrolling data;
// - contra columns and rows: cells after the ordinary ones, glued to the far edge of the client
//   area (the data grid's footers); their indexes continue after ColCount and RowCount;
// - scrolling by whole cells or, per axis, by pixels (a partly hidden first cell);
// - out-of-boundary bands around the cells that belong to no cell (the grouping panel's place).
//
// Columns and rows are measured alike: every layout question goes through one axis model
// (TGridAxisWub) and the geometry computed from it on demand (TGridAxisGeometry), never cached,
// so each answer sees the current sizes.

#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Mask.h"

class TCustomGridWub;
class TInplaceEdit;

VELMORA_EXCEPTION(EInvalidGridOperationWub, Exception)

// A block of cells, inclusive on every side (Left, Top, Right, Bottom).
using TGridCellBlock = Grids::TGridRect;

// A counted array: element 0 holds the number N of entries, elements 1..N the values for indexes
// 0..N-1. Empty means every entry has its default.
using TIntegerArray = std::vector<Integer>;
using TPointArray = std::vector<TPoint>;
using TDWORDArray = std::vector<DWORD>;

Integer CountedCount(const TIntegerArray& A);
// Entry Index (0-based); the array must hold it.
Integer CountedGet(const TIntegerArray& A, Integer Index);
void CountedSet(TIntegerArray& A, Integer Index, Integer Value);
// Keeps entries 0..min(old, N)-1, new ones get Default; N = 0 empties the array.
void CountedResize(TIntegerArray& A, Integer N, Integer Default);
// Inserts Amount entries of Default at Index (Amount < 0 deletes -Amount entries there); the
// entries after the place keep their values.
void CountedInsertDelete(TIntegerArray& A, Integer Index, Integer Amount, Integer Default);

// The thumb of a cell-mode scroll bar (0..127) for a first cell between Fixed and MaxFirst; 0 when
// there is nothing to scroll (MaxFirst = Fixed).
Integer CellThumbPosition(Integer First, Integer Fixed, Integer MaxFirst);

enum TGridStateWub : Byte { gwsNormal, gwsSelecting, gwsRowSizing, gwsColSizing, gwsRowMoving, gwsColMoving };

enum TGridOptionWub {
  gwoFixedColLines,
  gwoFixedRowLines,
  gwoColLines,
  gwoRowLines,
  gwoRangeSelect,
  gwoDrawFocusSelected,
  gwoRowSizing,
  gwoColSizing,
  gwoRowMoving,
  gwoColMoving,
  gwoEditing,
  gwoTabs,
  gwoRowSelect,
  gwoAlwaysShowEditor,
  gwoThumbTracking,
  gwoExtendVertLines
};
VCL_ENUM_TYPEINFO(TGridOptionWub, "gwoFixedColLines", "gwoFixedRowLines", "gwoColLines", "gwoRowLines",
                  "gwoRangeSelect", "gwoDrawFocusSelected", "gwoRowSizing", "gwoColSizing", "gwoRowMoving",
                  "gwoColMoving", "gwoEditing", "gwoTabs", "gwoRowSelect", "gwoAlwaysShowEditor", "gwoThumbTracking",
                  "gwoExtendVertLines")
using TGridOptionsWub = Set<TGridOptionWub>;

using TGridWubCellMouseEvent =
    TEvent<void(TCustomGridWub* Grid, TGridCoord Cell, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;

// One direction of the grid: its columns (left to right) or its rows (top to bottom).
struct TGridAxisWub {
  explicit TGridAxisWub(Integer DefaultSize) : DefaultSize(DefaultSize) {}
  Integer Count = 5;   // ordinary cells
  Integer Fixed = 1;   // fixed cells at the start
  Integer Frozen = 0;  // how many of the fixed cells behave as non-scrolling data
  Integer Contra = 0;  // cells after the ordinary ones, glued to the far edge
  Integer DefaultSize;
  TIntegerArray Sizes;  // counted; empty: all default
  Integer First = 1;    // LeftCol / TopRow
  Integer PixelOffset = 0;
  // Pixel scrolling: total of the scrollable cells, page, position.
  Integer Range = 0, Page = 0, Pos = 0;

  Integer GetFullCount() const { return Count + Contra; }
  Integer Size(Integer Index) const;
  // The pixels of cells [From, To) each with LineWidth after it; a cell of size plus line below 0
  // takes no room.
  Integer Span(Integer From, Integer To, Integer LineWidth) const;
  // How far the scrollable cells are scrolled, in pixels: the cells scrolled away, each with
  // LineWidth after it, and the hidden part of the first one shown.
  Integer ScrolledPixels(Integer LineWidth) const { return Span(Fixed, First, LineWidth) + PixelOffset; }
};

// The layout of one axis at one moment (positions are client pixels along the axis).
struct TGridAxisGeometry {
  const TGridAxisWub* Axis = nullptr;
  Integer LineWidthUsed = 0;
  Integer NearBand = 0, FarBand = 0;
  Integer FixedEdge = 0;        // end of the fixed cells (lines included)
  Integer FrozenEdge = 0;       // start of the frozen cells
  Integer FirstShownStart = 0;  // start of FirstShown (before FixedEdge by HiddenPart)
  Integer CellsEdge = 0;        // end of the ordinary cells shown, at most ContraEdge
  Integer LastWholeEdge = 0;    // end of LastWholeCell
  Integer ContraEdge = 0;       // start of the contra part (its separator line)
  Integer FarEdge = 0;          // ClientSize - FarBand
  Integer DrawnEdge = 0;        // CellsEdge without contra cells, else FarEdge
  Integer ClientSize = 0;
  Integer FixedCount = 0, FrozenCount = 0, FirstShown = 0, OrdinaryCount = 0, ContraCount = 0, AllCount = 0;
  Integer LastWholeCell = 0;
  Integer HiddenPart = 0;

  Integer CellSize(Integer Index) const { return Axis->Size(Index); }
  // Extent plus line, never below 0: what a cell moves the next one by.
  Integer Step(Integer Index) const;
  // The cell at a position; -1 when none. A point on a cell's trailing line belongs to the cell.
  Integer CellAt(Integer P) const;
  // Where a cell starts (fixed, scrollable at or after FirstShown, or contra); -1 when it is
  // scrolled away or lies beyond FarEdge.
  Integer StartOf(Integer Index) const;
  bool IsScrollable(Integer Index) const { return Index >= FixedCount && Index < OrdinaryCount; }
  // The earliest first cell from which cells up to T fit the scrollable room.
  Integer TopLeftEndingAt(Integer T) const;
  // The pixels to hide of the cell before TopLeftEndingAt(T) (on a pixel axis) so that T's
  // trailing line ends exactly at the end of the scrollable room (more than that cell holds when
  // only T's line lacks room); 0 when T itself is first.
  Integer TopLeftOffsetEndingAt(Integer T) const;
  // Room of the scrollable cells: ContraEdge - FixedEdge, not below 0.
  Integer GetScrollRoom() const { return std::max<Integer>(0, ContraEdge - FixedEdge); }
  // The furthest pixel position: the last cell's pixels end at ContraEdge, its trailing line on
  // the contra separator or beyond the client edge.
  Integer GetFurthestPixelPos() const;
};

struct TGridDrawGeometry {
  TGridAxisGeometry Horz, Vert;
};

class TCustomGridWub;

// The colours of the grid lines. Every setting starts clDefault ("not set") and falls back to
// the dark or bright line colour.
class TGridLineColorsWub : public TPersistent {
  VCL_DECLARE_CLASS(TGridLineColorsWub, TPersistent)
public:
  explicit TGridLineColorsWub(TCustomGridWub* Grid) : grid_(Grid) {}
  // The settings as set (clDefault: not set); the getters below give the colour used.
  TColor GetDarkColor() const { return darkColor_; }
  void SetDarkColor(TColor Value) { darkColor_ = Value; }
  TColor GetBrightColor() const { return brightColor_; }
  void SetBrightColor(TColor Value) { brightColor_ = Value; }
  TColor GetFrozenColor() const { return frozenColor_; }
  void SetFrozenColor(TColor Value) { frozenColor_ = Value; }
  TColor GetTitleVertColor() const { return titleVertColor_; }
  void SetTitleVertColor(TColor Value) { titleVertColor_ = Value; }
  TColor GetContraRowsColor() const { return contraRowsColor_; }
  void SetContraRowsColor(TColor Value) { contraRowsColor_ = Value; }
  TColor GetContraColsColor() const { return contraColsColor_; }
  void SetContraColsColor(TColor Value) { contraColsColor_ = Value; }
  TColor GetContraColSeparatorColor() const { return contraColSeparatorColor_; }
  void SetContraColSeparatorColor(TColor Value) { contraColSeparatorColor_ = Value; }
  TColor GetContraRowSeparatorColor() const { return contraRowSeparatorColor_; }
  void SetContraRowSeparatorColor(TColor Value) { contraRowSeparatorColor_ = Value; }
  virtual TColor GetDarkLineColor();
  virtual TColor GetBrightLineColor();
  virtual TColor GetCellLinesColor(Integer ACol, Integer ARow);
  virtual TColor GetVertLineColor(Integer ACol, Integer ARow);
  virtual TColor GetHorzLineColor(Integer ACol, Integer ARow);
  virtual TColor GetFrozenVertLineColor(Integer ACol, Integer ARow);
  virtual TColor GetFixedHorzLineColor(Integer ACol, Integer ARow);
  virtual TColor GetTitleVertLineColor();
  virtual TColor GetFrozenLineColor();
  virtual TColor GetContraRowsLineColor();
  virtual TColor GetContraColsLineColor();
  virtual TColor GetContraColSeparatorColor();
  virtual TColor GetContraRowSeparatorColor();
  TCustomGridWub* GetGrid() const { return grid_; }

private:
  TColor Or(TColor Setting, TColor Fallback) { return Setting == clDefault ? Fallback : Setting; }
  TCustomGridWub* grid_;
  TColor darkColor_ = clDefault, brightColor_ = clDefault, frozenColor_ = clDefault, titleVertColor_ = clDefault,
         contraRowsColor_ = clDefault, contraColsColor_ = clDefault, contraColSeparatorColor_ = clDefault,
         contraRowSeparatorColor_ = clDefault;
};

// The bands around the cells that belong to the grid but to no cell.
class TGridOutBoundaryDataWub : public TPersistent {
  VCL_DECLARE_CLASS(TGridOutBoundaryDataWub, TPersistent)
public:
  explicit TGridOutBoundaryDataWub(TCustomGridWub* Grid) : grid_(Grid) {}
  // Only the top band is ever given an extent; the others stay 0 and no band owns a corner.
  Integer GetLeftExtent() const { return leftExtent_; }
  Integer GetRightExtent() const { return rightExtent_; }
  Integer GetBottomExtent() const { return bottomExtent_; }
  Integer GetTopExtent() const { return topExtent_; }
  void SetTopExtent(Integer Value);
  // Area 0 top, 1 left, 2 bottom, 3 right; false when the band has no extent.
  bool GetAreaRect(TRect& Rect, Integer Area);
  void InvalidateArea(Integer Area);

private:
  TCustomGridWub* grid_;
  Integer leftExtent_ = 0, topExtent_ = 0, rightExtent_ = 0, bottomExtent_ = 0;
  bool leftOwnsTopCorner_ = false, rightOwnsTopCorner_ = false, leftOwnsBottomCorner_ = false,
       rightOwnsBottomCorner_ = false;
};

// The grid lines of one colour collected for one PolyPolyline call (two points per line).
struct TGridLinesWub {
  TColor Color = clBlack;
  TPointArray Points;
};

class TGridLinesCacheWub {
public:
  TGridLinesWub& FindOrAddColor(TColor Color);
  void AddLine(TColor Color, TPoint P1, TPoint P2) {
    TGridLinesWub& b = FindOrAddColor(Color);
    b.Points.push_back(P1);
    b.Points.push_back(P2);
  }
  void ClearBatches() { batches_.clear(); }
  void DrawAll(TCustomGridWub& Grid, TCanvas& Canvas);

private:
  std::vector<TGridLinesWub> batches_;  // in order of first use
};

class TCustomGridWub : public TCustomControl {
  VCL_DECLARE_CLASS(TCustomGridWub, TCustomControl)
public:
  explicit TCustomGridWub(TComponent* AOwner);
  ~TCustomGridWub() override;
  static void DescribeMessages(TMessageMapBuilder<TCustomGridWub>& M);

  // ---- counts and sizes ----
  Integer GetColCount() const { return cols_.Count; }
  void SetColCount(Integer Value) { SetCount(cols_, Value); }
  Integer GetRowCount() const { return rows_.Count; }
  void SetRowCount(Integer Value) { SetCount(rows_, Value); }
  Integer GetFixedCols() const { return cols_.Fixed; }
  void SetFixedCols(Integer Value) { SetFixed(cols_, Value); }
  Integer GetFixedRows() const { return rows_.Fixed; }
  void SetFixedRows(Integer Value) { SetFixed(rows_, Value); }
  Integer GetContraColCount() const { return cols_.Contra; }
  void SetContraColCount(Integer Value) { SetContra(cols_, Value); }
  Integer GetContraRowCount() const { return rows_.Contra; }
  void SetContraRowCount(Integer Value) { SetContra(rows_, Value); }
  Integer GetFrozenColCount() const { return cols_.Frozen; }
  void SetFrozenColCount(Integer Value);
  Integer GetFrozenRowCount() const { return rows_.Frozen; }
  Integer GetFullColCount() const { return cols_.GetFullCount(); }
  Integer GetFullRowCount() const { return rows_.GetFullCount(); }
  Integer GetColWidths(Integer Index) const { return cols_.Size(Index); }
  void SetColWidths(Integer Index, Integer Value) { SetSize(cols_, Index, Value); }
  Integer GetRowHeights(Integer Index) const { return rows_.Size(Index); }
  void SetRowHeights(Integer Index, Integer Value) { SetSize(rows_, Index, Value); }
  bool GetTabStops(Integer Index) const;
  void SetTabStops(Integer Index, bool Value);
  Integer GetDefaultColWidth() const { return cols_.DefaultSize; }
  Integer GetDefaultRowHeight() const { return rows_.DefaultSize; }
  void SetDefaultRowHeight(Integer Value);
  // Whether the default row height is Default and every row has it but the first, which is First.
  bool RowHeightsAre(Integer Default, Integer First) const;
  Integer GetGridLineWidth() const { return gridLineWidth_; }
  const TIntegerArray& GetStoredColWidths() const { return cols_.Sizes; }
  const TIntegerArray& GetStoredRowHeights() const { return rows_.Sizes; }

  // ---- look ----
  TGridOptionsWub GetOptions() const { return options_; }
  void SetOptions(TGridOptionsWub Value);
  TScrollStyle GetScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle Value);
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  TColor GetFixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor Value);
  bool GetFlat() const { return flat_; }
  void SetFlat(bool Value);
  TColor GetFlatFrameColor() const { return flatFrameColor_; }
  // Cells are filled and focus rectangles drawn before DrawCell runs.
  bool GetDefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool Value);
  // A change of the counts repaints the whole grid instead of the cells it may have changed.
  bool GetRepaintOnSizeChange() const { return repaintOnSizeChange_; }
  void SetRepaintOnSizeChange(bool Value) { repaintOnSizeChange_ = Value; }
  TGridLineColorsWub* GetLineColors() const { return lineColors_.get(); }
  TGridOutBoundaryDataWub* GetOutBoundaryData() const { return outBoundary_.get(); }

  // ---- position ----
  Integer GetCol() const { return current_.X; }
  void SetCol(Integer Value);
  Integer GetRow() const { return current_.Y; }
  void SetRow(Integer Value);
  Integer GetLeftCol() const { return cols_.First; }
  void SetLeftCol(Integer Value);
  Integer GetTopRow() const { return rows_.First; }
  void SetTopRow(Integer Value);
  Integer GetHorzPixelOffset() const { return cols_.PixelOffset; }
  Integer GetVertPixelOffset() const { return rows_.PixelOffset; }
  TGridCoord GetAnchor() const { return anchor_; }
  TGridCellBlock GetSelection() const;
  Integer GetVisibleColCount();
  Integer GetVisibleRowCount();
  Integer GetGridWidth();
  Integer GetGridHeight();
  TGridStateWub GetGridState() const { return gridState_; }
  // The row or column a sizing gesture sizes (as CalcSizingState answered it).
  Integer GetSizingIndex() const { return sizingIndex_; }
  Integer GetHorzRange() const { return cols_.Range; }
  Integer GetVertRange() const { return rows_.Range; }
  Integer GetHorzPos() const { return cols_.Pos; }
  Integer GetVertPos() const { return rows_.Pos; }
  Integer GetHorzPage() const { return cols_.Page; }
  Integer GetVertPage() const { return rows_.Page; }
  // The hot-tracked cell; (-1, -1) when none.
  TGridCoord GetHotTrackCell() const { return hotTrackCell_; }
  // The scrolled-away part of the one column of a single-column grid, which does not scroll it.
  Integer GetColOffset() const { return 0; }

  // ---- geometry ----
  TGridDrawGeometry CalcDrawInfo();
  TGridCoord MouseToCell(Integer X, Integer Y);
  // The cell at a client point, each coordinate -1 where it misses. A right-to-left grid lays its
  // columns out from the right edge: the point is mirrored first.
  TGridCoord CellAtPoint(const TGridDrawGeometry& G, Integer X, Integer Y);
  virtual TRect CellRect(Integer ACol, Integer ARow);
  TRect BoxRect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
  TRect BoxRectEx(const TGridDrawGeometry& G, const TGridCellBlock& Block, bool IncludeLines);
  // The greatest LeftCol / TopRow in cell mode.
  Integer GetMaxLeftCol();
  Integer GetMaxTopRow();

  // ---- moving ----
  void MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool ScrollHorz, bool ScrollVert) {
    InternalMoveColRow(ACol, ARow, MoveAnchor, ScrollHorz, ScrollVert);
  }
  void MoveAnchor(TGridCoord NewAnchor, bool Scroll);
  void MoveColumn(Integer FromIndex, Integer ToIndex) { MoveCell(cols_, FromIndex, ToIndex); }
  void MoveRow(Integer FromIndex, Integer ToIndex) { MoveCell(rows_, FromIndex, ToIndex); }
  // Starts moving column Origin as if its title had been pressed at (X, Y) (a drag that begins
  // outside the cells, such as from a grouping panel).
  void StartColumnMove(Integer Origin, Integer X, const TGridDrawGeometry& G, Integer Y);
  void ChangeSize(Integer NewColCount, Integer NewRowCount);
  void InvalidateCell(Integer ACol, Integer ARow);
  void InvalidateCol(Integer ACol);
  void InvalidateRow(Integer ARow);

  // ---- scrolling ----
  // The scrolls answer false when the grid's handlers (OnTopLeftChanged) freed it on the way.
  bool MoveTopLeft(Integer NewLeft, Integer NewTop);
  bool ScrollByPixels(Integer DeltaX, Integer DeltaY);
  void CalcHorzScrollRange() { CalcScrollRange(cols_); }
  void CalcVertScrollRange() { CalcScrollRange(rows_); }
  // A descendant that keeps a bar of its own sets it again after the grid's.
  virtual void UpdateScrollRange();
  void UpdateScrollPos();
  // A scroll bar's code on an axis (true: horizontal), as WM_HSCROLL / WM_VSCROLL deliver it.
  void HandleScrollCode(bool Horz, Integer Code, Integer Pos);

  // ---- updates ----
  void LockUpdates() { ++updateLockCount_; }
  void UnlockUpdates() {
    if (updateLockCount_ > 0 && --updateLockCount_ == 0) UpdatesUnlocked();
  }
  bool IsLockedForUpdates() const { return updateLockCount_ > 0; }
  bool IsFocusedControl();

  // ---- editing ----
  bool GetEditorMode() const { return editorMode_; }
  void SetEditorMode(bool Value);
  TInplaceEdit* GetInplaceEditor() const { return inplaceEdit_; }
  Integer GetInplaceCol() const { return inplaceCol_; }
  Integer GetInplaceRow() const { return inplaceRow_; }

  TGridWubCellMouseEvent GetOnCellMouseClick() const { return onCellMouseClick_; }
  void SetOnCellMouseClick(const TGridWubCellMouseEvent& Value) { onCellMouseClick_ = Value; }
  // Draws N/2 two-point lines in the pen's colour with one call.
  void DrawLinesBatch(TPoint* Points, const DWORD* Counts, Integer N);
  // One polyline through the points in the pen's colour.
  void DrawPolyline(const TPointArray& Points);
  // A vertical gradient over the rectangle.
  void FillGradientMirrored(TCanvas* Canvas, const TRect& Rect, TColor TopColor, TColor BottomColor);
  // On: the canvas's x runs from the right edge of the client area to the left, so a right-to-left
  // grid paints with the same coordinates as a left-to-right one. Off: the plain mapping.
  void SetMirroredMapping(bool On);

protected:
  friend class TInplaceEdit;
  friend class TGridOutBoundaryDataWub;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void DefineProperties(TFiler* Filer) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void DoExit() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;

  // ---- what descendants replace ----
  virtual void HideMoveMarker();
  virtual bool BeginColumnDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt) { return true; }
  virtual bool BeginRowDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt) { return true; }
  virtual bool CanEditAcceptKey(WideChar Key) { return true; }
  virtual bool CanEditModify() { return canEditModify_; }
  virtual bool CanEditShow();
  virtual bool CanGridAcceptKey(Word Key, TShiftState Shift) { return true; }
  virtual bool AllowCellMouseClick(const TMessage& Message);
  virtual bool CheckColumnDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt) { return true; }
  virtual bool CheckRowDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt) { return true; }
  virtual TInplaceEdit* CreateEditor();
  virtual TGridLineColorsWub* CreateGridLineColors() { return new TGridLineColorsWub(this); }
  virtual bool EndColumnDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt);
  virtual bool EndRowDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt) { return true; }
  virtual Integer GetEditLimit() { return 0; }
  virtual String GetEditMask(Integer ACol, Integer ARow) { return String(); }
  virtual String GetEditText(Integer ACol, Integer ARow) { return String(); }
  virtual Integer GetCellEditorKind(Integer ACol, Integer ARow) { return 0; }
  virtual Integer GetHorzLineStep() { return std::max<Integer>(1, cols_.Page / 20); }
  virtual Integer GetVertLineStep() { return std::max<Integer>(1, rows_.Page / 20); }
  virtual bool IsHorzPixelScrolling() { return options_.Contains(gwoRowSelect); }
  virtual bool IsVertPixelScrolling() { return false; }
  // Every value the grid gives a bar (SB_HORZ or SB_VERT) passes here: the window's own bar, unless
  // a descendant keeps that bar itself or shows the range elsewhere.
  virtual void SetScrollInfoIfChanged(int Bar, Integer Min, Integer Pos, Integer Page, Integer Max);
  virtual bool IsHotTrackCell(Integer ACol, Integer ARow) { return false; }
  virtual bool SelectCell(Integer ACol, Integer ARow) { return true; }
  virtual void InsertDeleteCells(Integer Index, Integer Amount, bool IsRows);
  virtual void CalcSizingState(Integer X, Integer Y, TGridStateWub& State, Integer& Index, Integer& SizingPos,
                               Integer& SizingOfs, const TGridDrawGeometry& G);
  virtual void CancelGridState();
  virtual void CellMouseClick(const TGridCoord& Cell, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  // BorderKind 0 top, 1 left, 2 bottom, 3 right.
  virtual void CheckDrawCellBorder(Integer ACol, Integer ARow, Integer BorderKind, bool& IsDraw, TColor& BorderColor,
                                   bool& IsExtent);
  virtual void ColumnMoved(Integer FromIndex, Integer ToIndex) {}
  virtual void ColWidthsChanged();
  virtual void DeleteColumn(Integer ACol);
  virtual void DeleteRow(Integer ARow);
  virtual void CalcSizingLineBounds(const TGridDrawGeometry& G, Integer& LineStart, Integer& LineEnd);
  virtual void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) = 0;
  virtual void DrawOutBoundaryAreas();
  virtual void DrawOutBoundaryArea(const TRect& ARect);
  virtual void DrawSizingLine(const TGridDrawGeometry& G);
  virtual void FlatChanged() {}
  virtual void FocusCell(Integer ACol, Integer ARow, bool MoveAnchor);
  virtual void HideEditor();
  virtual void OutBoundaryChanged() { Invalidate(); }
  virtual void RowHeightsChanged();
  virtual void RowMoved(Integer FromIndex, Integer ToIndex) {}
  virtual void ScrollData(Integer DeltaX, Integer DeltaY);
  virtual void ChangeContraSize(Integer ContraCols, Integer ContraRows);
  virtual void SetEditText(Integer ACol, Integer ARow, const String& Value) {}
  virtual void ShowEditor();
  virtual void SizeChanged(Integer OldColCount, Integer OldRowCount) {}
  // Flags: 1 left, 2 right, 4 up, 8 down.
  virtual void ExtendSelectionStep(Integer Directions);
  virtual void TopLeftChanged();
  virtual void UpdateFlatColors() { flatFrameColor_ = flat_ ? clGray : clBlack; }
  // The last LockUpdates has been released: painting and the scroll bars follow again.
  virtual void UpdatesUnlocked() {}
  virtual void UpdateEdit();
  // Where the in-place editor goes: the current cell.
  virtual TRect GetEditorRect() { return CellRect(current_.X, current_.Y); }
  virtual void UpdateText();
  virtual void UpdateHotTrackCell(Integer X, Integer Y);
  virtual void DefaultCellMouseClick(const TGridCoord& Cell, TMouseButton Button, TShiftState Shift, Integer X,
                                     Integer Y) {}

  // ---- machinery descendants use ----
  // A descendant that tracks the mouse over parts of a cell names the hot cell itself.
  void SetHotTrackCell(const TGridCoord& Cell) { hotTrackCell_ = Cell; }
  // Both answer false when the scroll's handlers freed the grid: nothing more may touch it then.
  bool InternalMoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool ScrollHorz, bool ScrollVert);
  bool ScrollCellIntoView(TGridCoord Cell, bool Horz, bool Vert);
  void InvalidateSelectionChange(const TGridCellBlock& Old);
  // Shows the moved view and tells TopLeftChanged; false when its handlers freed the grid.
  bool TopLeftMoved(TGridCoord OldTopLeft, TPoint OldOffsets);
  void HideEdit();
  // Esc: the editor's text goes back to what the cell held when it was loaded.
  void CancelEdit();
  void InvalidateEditor();
  // The editor loads its cell again (a setting the cell is shown with changed) and keeps the text
  // typed into it since it was loaded.
  void ReloadEditorKeepingTypedText();
  void ShowEditorChar(WideChar Ch);
  void DrawMoveMarker(const TGridDrawGeometry& G);
  // The cell a row or column move started from.
  Integer GetMovingCell() const { return moveIndex_; }
  bool IsOverSizingBorder(Integer X, Integer Y);
  TGridOptionsWub DesignOptionsBoost{gwoRowSizing, gwoColSizing, gwoColMoving};
  // Whether "ColWidths" and "RowHeights" are streamed; a grid that derives its sizes turns it off.
  void SetStoreSizes(bool Value) { storeSizes_ = Value; }

  // ---- message handlers ----
  void WMGetDlgCode(TMessage& Message);
  void WMHScroll(TMessage& Message);
  void WMVScroll(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMTimer(TMessage& Message);
  void WMSetCursor(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMCancelMode(TMessage& Message);
  void WMCommand(TMessage& Message);
  void WMChar(TMessage& Message);
  void WMButtonDown(TMessage& Message);
  void WMButtonUp(TMessage& Message);
  void CMShowingChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMBiDiModeChanged(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMWantSpecialKey(TMessage& Message);
  void CMDesignHitTest(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);

  TGridAxisWub cols_{64}, rows_{24};
  TGridCoord current_{1, 1}, anchor_{1, 1};

private:
  TGridWubCellMouseEvent onCellMouseClick_;
  // Current or Anchor along an axis.
  static Integer& Along(TGridCoord& C, bool Horz) { return Horz ? C.X : C.Y; }
  bool IsHorz(const TGridAxisWub& A) const { return &A == &cols_; }
  TGridAxisGeometry& GeometryOf(TGridDrawGeometry& G, const TGridAxisWub& A) const {
    return IsHorz(A) ? G.Horz : G.Vert;
  }
  TGridAxisGeometry CalcAxis(const TGridAxisWub& A, Integer ClientSize, Integer NearBand, Integer FarBand) const;
  // The layout of one axis for a client size of one's choosing (the room without scroll bars).
  TGridAxisGeometry AxisGeometryFor(const TGridAxisWub& A, Integer ClientSize) const;
  Integer LineWidthOf(const TGridAxisWub& A) const;
  void SetCount(TGridAxisWub& A, Integer Value);
  void SetFixed(TGridAxisWub& A, Integer Value);
  void SetContra(TGridAxisWub& A, Integer Value);
  void SetSize(TGridAxisWub& A, Integer Index, Integer Value);
  void MoveCell(TGridAxisWub& A, Integer FromIndex, Integer ToIndex);
  void ResizeStoredArrays();
  void ResetView();
  void CalcScrollRange(TGridAxisWub& A);
  void AdjustRange(TGridAxisWub& A, Integer Index, Integer OldSize, Integer NewSize);
  void UpdateScrollBar(TGridAxisWub& A, const TGridAxisGeometry& G, Integer ClientSize);
  void UpdateAxisScrollPos(TGridAxisWub& A);
  // A right-to-left grid that is not painting through the mirrored mapping gives and takes client
  // x coordinates mirrored.
  bool IsMirroring() { return UseRightToLeftAlignment() && !canvasMirrored_; }
  bool IsPixelAxis(const TGridAxisWub& A) { return IsHorz(A) ? IsHorzPixelScrolling() : IsVertPixelScrolling(); }
  void ShiftTopLeftByPixels(Integer DeltaX, Integer DeltaY);
  Integer ClampPixelDelta(const TGridAxisWub& A, const TGridAxisGeometry& G, Integer Delta);
  void InvalidateBlock(const TGridCellBlock& Block);
  void ReadSizes(TReader* Reader, TGridAxisWub& A);
  void WriteSizes(TWriter* Writer, const TGridAxisWub& A);
  // painting
  void PaintCells();
  void CollectRegionLines(const TGridDrawGeometry& G, bool HorzLinesOn, TColor OffColor, TColor OnColor,
                          const TRect& Rect, Integer StartRow, Integer StartCol, bool VertLinesOn);
  void DrawCellsRegion(const TGridDrawGeometry& G, Integer StartCol, Integer StartRow, Integer X0, Integer Y0,
                       Integer Right, Integer Bottom, TGridDrawState BaseState, TColor FillColor, bool Contra);
  void DrawExtendedVertLines(const TGridDrawGeometry& G, Integer FromX, Integer ToX);
  void Draw3DCellEdge(const TRect& Rect);
  template <class F>
  void Clipped(const TRect& R, bool When, F Body);
  // input
  void FollowMoveTarget(Integer Pos, Integer CellIndex, const TPoint& Point, bool IsRow);
  Integer CalcSizingSize(const TGridAxisGeometry& G);
  void FinishGesture(Integer X, Integer Y);
  Integer ColumnMoveInterval(const TGridDrawGeometry& G, const TPoint& Mouse);
  bool MoveAfterFor(Integer Pos, Integer CellIndex, const TGridAxisGeometry& G, bool IsRow);
  void StopTimer();
  void LoadEditor();

  Integer gridLineWidth_ = 1;
  TGridOptionsWub options_{gwoFixedColLines, gwoFixedRowLines, gwoColLines, gwoRowLines, gwoRangeSelect};
  TScrollStyle scrollBars_ = ssBoth;
  bool settingScrollBars_ = false;  // UpdateScrollRange is setting the bars
  TBorderStyle borderStyle_ = bsSingle;
  TColor fixedColor_ = clBtnFace;
  bool flat_ = false;
  bool defaultDrawing_ = true;
  bool repaintOnSizeChange_ = false;
  TColor flatFrameColor_ = clBlack;
  TIntegerArray tabStops_;
  Integer updateLockCount_ = 0;
  bool storeSizes_ = true;
  bool canEditModify_ = true;
  bool editorMode_ = false;
  Integer inplaceCol_ = -1, inplaceRow_ = -1;
  bool loadingEditor_ = false;
  String loadedText_;
  TInplaceEdit* inplaceEdit_ = nullptr;
  std::unique_ptr<TGridLineColorsWub> lineColors_;
  std::unique_ptr<TGridOutBoundaryDataWub> outBoundary_;
  TGridLinesCacheWub linesCache_;
  // gestures
  TGridStateWub gridState_ = gwsNormal;
  TGridCoord pressedCell_{-1, -1}, hotTrackCell_{-1, -1};
  TPoint hotTrackOffset_{-1, -1};
  Integer sizingIndex_ = -1, sizingPos_ = 0, sizingOfs_ = 0;
  Integer moveIndex_ = -1, movePos_ = -1;
  bool moveAfter_ = false;
  bool timerOn_ = false;
  bool canvasMirrored_ = false;  // while painting right to left
};

// The editor laid over the current cell: a masked edit that hands navigation keys back to the
// grid and honours the grid's permission to modify.
class TInplaceEdit : public TCustomMaskEdit {
  VCL_DECLARE_CLASS(TInplaceEdit, TCustomMaskEdit)
public:
  explicit TInplaceEdit(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TInplaceEdit>& M);
  TCustomGridWub* GetGrid() const { return grid_; }
  void SetGrid(TCustomGridWub* Value) { grid_ = Value; }
  // The caret after the last character, nothing selected.
  void DropSelection();
  bool IsShown();
  void FocusIfShown();
  void HideWindow();
  void MoveTo(const TRect& Rect) { InternalMoveTo(Rect, false); }
  void MoveAndRedraw(const TRect& Rect) { InternalMoveTo(Rect, true); }
  void SelectAllText();
  void SetFocus() override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  bool EditCanModify() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void DblClick() override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) override;
  virtual void AdjustTextMargins();
  virtual void LoadCellContents();
  void WMGetDlgCode(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMEditing(TMessage& Message);
  void CMShowingChanged(TMessage& Message) {}
  friend class TCustomGridWub;

private:
  void InternalMoveTo(const TRect& Rect, bool Redraw);
  void SendToGrid(Word& Key, TShiftState Shift);
  Integer CaretCharIndex();
  bool IsCaretAtLeftEdge();
  bool IsCaretAtRightEdge();
  TCustomGridWub* grid_ = nullptr;
  // When the grid last saw a button go down: a click on the editor soon after is a double click.
  DWORD clickTime_ = 0;
};
