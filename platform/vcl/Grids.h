#pragma once
// The grid family: TCustomGrid (a rectangle of cells addressed by column and row, with fixed
// columns and rows, grid lines, keyboard and mouse navigation, selection, sizing and moving of
// columns and rows, scroll bars and an in-place editor), TDrawGrid (cells painted by the
// application) and TStringGrid (cells holding strings and objects).
//
// Geometry: a column takes ColWidths[c] pixels plus GridLineWidth for its vertical line (when the
// line is drawn: goFixedVertLine for fixed columns, goVertLine for the others); rows likewise.
// A negative width hides a column (it takes no space and is never current). The fixed columns
// and rows stay at the left and top; the others scroll, LeftCol and TopRow being the first shown.
//
// Editing (goEditing): F2, Enter or typing a character shows the in-place editor over the current
// cell with GetEditText; Enter or moving to another cell writes its text back with SetEditText,
// Esc puts the text back as it was and hides the editor.

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/StringList.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"  // TScrollStyle

// The unit's names live in namespace Grids, as a unit qualifies its names, and all but one are
// brought into the global namespace at the end of this file. The exception is TInplaceEdit: the
// component families declare an in-place editor of the same name, so this one is reached as
// Grids::TInplaceEdit and the two never clash.
namespace Grids {

class TCustomGrid;

// A column or row index outside the grid: "Grid index out of range".
VELMORA_EXCEPTION(EInvalidGridOperation, Exception)

struct TGridCoord {
  Integer X = 0;
  Integer Y = 0;
  bool operator==(const TGridCoord&) const = default;
};

// A block of cells, inclusive on every side.
struct TGridRect {
  Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
  bool Contains(Integer ACol, Integer ARow) const {
    return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom;
  }
};

enum TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};
VCL_ENUM_TYPEINFO(TGridOption, "goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                  "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving", "goEditing",
                  "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking")
using TGridOptions = Set<TGridOption>;

// gdCurrent: the current cell (with goRowSelect, every scrollable cell of the current row);
// gdHotTrack: the cell under the mouse, for grids that track it (this one does not).
enum TGridDrawStateE { gdSelected, gdFocused, gdFixed, gdHotTrack, gdCurrent };
using TGridDrawState = Set<TGridDrawStateE>;

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

enum TEditStyle { esSimple, esEllipsis, esPickList };

using TDrawCellEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect)>;
using TMovedEvent = TEvent<void(TObject* Sender, Integer FromIndex, Integer ToIndex)>;
using TGetEditEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)>;
using TSetEditEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, const String& Value)>;

// ---- the in-place editor ------------------------------------------------------------------------
// An EDIT window laid over the current cell. It keeps the keys that edit its text and hands the
// grid the ones that move (Up, Down, PgUp, PgDn, Tab; Left and Right at the ends of the text) and
// the ones that end editing (Enter, Esc).
class TInplaceEdit : public TWinControl {
  VCL_DECLARE_CLASS(TInplaceEdit, TWinControl)
public:
  explicit TInplaceEdit(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TInplaceEdit>& M);

  TCustomGrid* GetGrid() const { return grid_; }
  // Shows the editor over Rect (grid client coordinates) and gives it the focus.
  void Move(const TRect& Rect);
  void Hide();
  bool IsShown() const;
  void SelectAll();
  // The caret after the last character, nothing selected.
  void Deselect();
  // Whether the text changed since the grid loaded it.
  bool GetModified() const { return modified_; }
  void SetModified(bool Value) { modified_ = Value; }

protected:
  friend class TCustomGrid;
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  // The width taken at the right for a button (0 without one), and its painting on the grid.
  virtual Integer GetButtonWidth() const { return 0; }
  virtual void PaintButton(HDC DC) {}
  // Loads the editor for the current cell (edit style, lists) before it is shown.
  virtual void UpdateContents();
  // The text changed by typing: the grid is told.
  virtual void Change();
  // Keys an open drop-down list takes instead of the grid; true when taken.
  virtual bool ListKey(Word Key, TShiftState Shift) { return false; }
  void WMGetDlgCode(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void CNCommand(TMessage& Message);

private:
  bool ForwardsKey(Word Key, TShiftState Shift);
  TCustomGrid* grid_;
  bool modified_ = false;
};

// A list dropped under the in-place editor; choosing an item (click or Enter) closes it.
class TPopupListbox : public TWinControl {
  VCL_DECLARE_CLASS(TPopupListbox, TWinControl)
public:
  using CloseProc = std::function<void(bool Accept)>;
  TPopupListbox(TComponent* AOwner, CloseProc OnClose);
  static void DescribeMessages(TMessageMapBuilder<TPopupListbox>& M);
  void SetItems(const TStrings* Value);
  Integer GetItemIndex();
  void SetItemIndex(Integer Value);
  Integer GetItemHeight();

protected:
  void CreateParams(TCreateParams& Params) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }
  void WMLButtonDown(TMessage& Message);

private:
  CloseProc onClose_;
};

// The in-place editor with a button at the right: an ellipsis button (esEllipsis, the grid's
// EditButtonClick) or a drop-down of PickList (esPickList; Alt+Down or the button opens it,
// Up/Down move in it, Enter takes the item, Esc closes it).
class TInplaceEditList : public TInplaceEdit {
  VCL_DECLARE_CLASS(TInplaceEditList, TInplaceEdit)
public:
  explicit TInplaceEditList(TComponent* AOwner);
  ~TInplaceEditList() override;
  static void DescribeMessages(TMessageMapBuilder<TInplaceEditList>& M);
  TEditStyle GetEditStyle() const { return editStyle_; }
  void SetEditStyle(TEditStyle Value);
  TStrings* GetPickList() const { return pickList_.get(); }
  // The most rows the list shows at once.
  Integer GetDropDownRows() const { return dropDownRows_; }
  void SetDropDownRows(Integer Value) { dropDownRows_ = Value; }
  bool GetListVisible() const { return listVisible_; }
  void DropDown();
  // Closes the list; Accept takes the highlighted item as the text.
  void CloseUp(bool Accept);
  TPopupListbox* GetActiveList() const { return list_.get(); }
  // The button's place in the grid's client area; a click there opens or closes the list, or
  // runs the grid's EditButtonClick.
  TRect GetButtonRect();
  void ButtonClick();

protected:
  Integer GetButtonWidth() const override;
  void PaintButton(HDC DC) override;
  void UpdateContents() override;
  bool ListKey(Word Key, TShiftState Shift) override;
  void WMKillFocus(TMessage& Message);

private:
  TEditStyle editStyle_ = esSimple;
  std::unique_ptr<TStringList> pickList_;
  std::unique_ptr<TPopupListbox> list_;
  bool listVisible_ = false;
  Integer dropDownRows_ = 7;
};

// ---- the grid -----------------------------------------------------------------------------------

// One direction of a grid: its columns (left to right) or its rows (top to bottom). The grid
// measures, scrolls and moves its columns and its rows alike, so each such job is one function
// here, called on the right axis. An extent is a line's size plus the grid line drawn after it
// (none for a hidden line); positions are client pixels along the axis.
struct TGridAxis {
  TGridAxis(TCustomGrid& Grid, bool Columns, Integer DefaultSize)
      : DefaultSize(DefaultSize), grid_(Grid), columns_(Columns) {}
  TGridAxis(const TGridAxis&) = delete;
  TGridAxis& operator=(const TGridAxis&) = delete;

  Integer Count = 5, Fixed = 1, DefaultSize;
  std::vector<Integer> Sizes;  // empty: every one is the default
  // The current cell's index, the selection's other end, the first scrolled line shown.
  Integer Current = 1, Anchor = 1, First = 1;

  // "Grid index out of range" unless 0 <= Index < Count.
  void CheckIndex(Integer Index) const;
  Integer GetSize(Integer Index) const;
  // Each returns whether anything changed.
  bool SetSize(Integer Index, Integer Value);
  bool SetDefaultSize(Integer Value);
  // A new count (at least 1): the sizes follow, fixed lines and positions stay inside it.
  void SetCount(Integer Value);
  // A new fixed count (less than Count): scrolling starts after them, the current cell too.
  void SetFixed(Integer Value);
  // The line at From moves to To: its size goes along, the current cell and anchor follow it.
  void Move(Integer From, Integer To);
  // An index brought into the scrollable lines.
  Integer Clamp(Integer Index) const { return std::clamp(Index, Fixed, std::max(Fixed, Count - 1)); }
  bool IsShown(Integer Index) const { return GetSize(Index) >= 0; }
  // The next shown scrollable line from From in Step's direction; -1 when none.
  Integer NextShown(Integer From, Integer Step) const;

  // The client area's width for columns, height for rows.
  Integer GetClientExtent() const;
  Integer Extent(Integer Index) const;
  Integer GetFixedExtent() const;
  // Where a line starts; -1 when it is scrolled away. Walks only as far as the client area
  // reaches, so far lines cost nothing.
  Integer Start(Integer Index) const;
  // The line at a position; -1 when there is none.
  Integer At(Integer Pos) const;
  // The scrollable lines shown whole (hidden ones among them count).
  Integer GetVisibleCount() const;
  // The pixels the lines take, at most the client extent.
  Integer GetSpan() const;
  // The pixels lines From..To take where they are shown, [first, second); empty when none is.
  std::pair<Integer, Integer> Reach(Integer From, Integer To) const;
  // The first line from which the last ones fill the client extent.
  Integer GetMaxFirst() const;
  Integer ClampFirst(Integer Value) const { return std::clamp(Value, Fixed, GetMaxFirst()); }
  // After the room or the sizes changed: no space is left empty after the last line while lines
  // before it are scrolled away.
  void FitFirst();
  // The first line to show so that Index is shown whole, scrolling as little as possible.
  Integer FirstShowing(Integer Index) const;
  // The fixed lines then the scrolled ones, as far as the client extent reaches: (index, start).
  std::vector<std::pair<Integer, Integer>> GetShownLines() const;
  // The line whose grid line (or the few pixels either side of it) is at Pos; -1 when none.
  Integer SizingLineAt(Integer Pos) const;
  // The line a scroll bar's code asks to have first; nothing for a code that does not scroll.
  std::optional<Integer> ScrollTarget(Integer Code, Integer Pos) const;

private:
  TCustomGrid& grid_;
  bool columns_;
};

class TCustomGrid : public TCustomControl {
  VCL_DECLARE_CLASS(TCustomGrid, TCustomControl)
public:
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomGrid>& M);

  // ---- layout ----
  Integer GetColCount() const { return cols_.Count; }
  void SetColCount(Integer Value);
  Integer GetRowCount() const { return rows_.Count; }
  void SetRowCount(Integer Value);
  Integer GetFixedCols() const { return cols_.Fixed; }
  void SetFixedCols(Integer Value);
  Integer GetFixedRows() const { return rows_.Fixed; }
  void SetFixedRows(Integer Value);
  Integer GetDefaultColWidth() const { return cols_.DefaultSize; }
  void SetDefaultColWidth(Integer Value);
  Integer GetDefaultRowHeight() const { return rows_.DefaultSize; }
  void SetDefaultRowHeight(Integer Value);
  Integer GetColWidths(Integer Index) const { return cols_.GetSize(Index); }
  void SetColWidths(Integer Index, Integer Value);
  Integer GetRowHeights(Integer Index) const { return rows_.GetSize(Index); }
  void SetRowHeights(Integer Index, Integer Value);
  Integer GetGridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(Integer Value);
  TGridOptions GetOptions() const { return options_; }
  void SetOptions(TGridOptions Value);
  TScrollStyle GetScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle Value);
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  TColor GetFixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor Value);
  bool GetDefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool Value);
  Integer GetGridWidth();  // the pixels the cells take, at most the client width
  Integer GetGridHeight();

  // ---- position ----
  Integer GetCol() const { return cols_.Current; }
  void SetCol(Integer Value);
  Integer GetRow() const { return rows_.Current; }
  void SetRow(Integer Value);
  Integer GetTopRow() const { return rows_.First; }
  void SetTopRow(Integer Value);
  Integer GetLeftCol() const { return cols_.First; }
  void SetLeftCol(Integer Value);
  // The scrollable columns and rows shown whole.
  Integer GetVisibleColCount();
  Integer GetVisibleRowCount();
  TGridRect GetSelection() const;
  void SetSelection(const TGridRect& Value);

  // ---- cells and the mouse ----
  // The client rectangle of a cell (without its lines); empty when it is not shown.
  TRect CellRect(Integer ACol, Integer ARow);
  // The cell at a client point; (-1, -1) when there is none.
  void MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow);
  TGridCoord MouseCoord(Integer X, Integer Y);

  // ---- editing ----
  bool GetEditorMode() const;
  void SetEditorMode(bool Value);
  TInplaceEdit* GetInplaceEditor() const { return inplaceEdit_; }

  TDrawCellEvent GetOnDrawCell() const { return onDrawCell_; }
  void SetOnDrawCell(const TDrawCellEvent& Value) { onDrawCell_ = Value; }
  TSelectCellEvent GetOnSelectCell() const { return onSelectCell_; }
  void SetOnSelectCell(const TSelectCellEvent& Value) { onSelectCell_ = Value; }
  TNotifyEvent GetOnTopLeftChanged() const { return onTopLeftChanged_; }
  void SetOnTopLeftChanged(const TNotifyEvent& Value) { onTopLeftChanged_ = Value; }
  TMovedEvent GetOnColumnMoved() const { return onColumnMoved_; }
  void SetOnColumnMoved(const TMovedEvent& Value) { onColumnMoved_ = Value; }
  TMovedEvent GetOnRowMoved() const { return onRowMoved_; }
  void SetOnRowMoved(const TMovedEvent& Value) { onRowMoved_ = Value; }
  TGetEditEvent GetOnGetEditText() const { return onGetEditText_; }
  void SetOnGetEditText(const TGetEditEvent& Value) { onGetEditText_ = Value; }
  TSetEditEvent GetOnSetEditText() const { return onSetEditText_; }
  void SetOnSetEditText(const TSetEditEvent& Value) { onSetEditText_ = Value; }

protected:
  friend class TInplaceEdit;
  friend class TInplaceEditList;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // ---- what descendants replace ----
  // Paints one cell's contents (the default drawing filled it already when DefaultDrawing,
  // unless IsCellOpaque).
  virtual void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState);
  // Whether DrawCell covers the whole cell with an opaque fill of its own: the default drawing
  // then leaves out the background it would paint over at once.
  virtual bool IsCellOpaque(Integer ACol, Integer ARow) { return false; }
  virtual bool SelectCell(Integer ACol, Integer ARow);
  virtual void TopLeftChanged();
  // The current cell moved (after the selection and scrolling followed).
  virtual void CurrentMoved(const TGridCoord& Old) {}
  virtual void ColumnMoved(Integer FromIndex, Integer ToIndex);
  virtual void RowMoved(Integer FromIndex, Integer ToIndex);
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual String GetEditText(Integer ACol, Integer ARow);
  virtual void SetEditText(Integer ACol, Integer ARow, const String& Value);
  virtual bool CanEditShow();
  virtual bool CanEditModify();
  virtual bool CanEditAcceptKey(WideChar Key) { return true; }
  virtual TInplaceEdit* CreateEditor();
  virtual void EditButtonClick() {}
  // Loads the editor before it is shown (DBGrid: the column's pick list).
  virtual void UpdateEditor(TInplaceEdit* Editor) {}
  // Writes the editor's text back (SetEditText) when it changed.
  virtual void UpdateText();
  // The editor is hidden without writing back.
  virtual void CancelEdit();
  // The scroll bars' ranges and positions; the vertical one is the descendant's to replace.
  void UpdateScrollBars();
  virtual void UpdateVertScrollBar();
  virtual void VertScroll(Integer Code, Integer Pos);
  // Whether a column or row can take the focus (hidden columns cannot).
  bool IsColShown(Integer ACol) const { return cols_.IsShown(ACol); }

  // ---- the machinery descendants use ----
  // Makes (ACol, ARow) current (after SelectCell agrees), scrolling it into view; MoveAnchor
  // starts a new selection there, otherwise the selection stretches from its anchor.
  void FocusCell(Integer ACol, Integer ARow, bool MoveAnchor);
  void MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show);
  void InvalidateCell(Integer ACol, Integer ARow);
  void InvalidateRow(Integer ARow);
  void InvalidateCol(Integer ACol);
  void InvalidateEditor();
  void ShowEditor();
  void HideEditor();
  void ShowEditorChar(WideChar Ch);
  void MoveColumn(Integer FromIndex, Integer ToIndex);
  void MoveRow(Integer FromIndex, Integer ToIndex);
  // Sets the counts without moving the current cell's data around.
  void ChangeSize(Integer NewColCount, Integer NewRowCount);
  // The scrollable rows that fit the client area whole (at least 1).
  Integer GetRowsThatFit();
  TGridState FGridState = gsNormal;
  // The column and next visible column in a direction, skipping hidden ones; -1 when none.
  Integer NextShownCol(Integer From, Integer Step) const { return cols_.NextShown(From, Step); }

  // ---- message handlers ----
  void WMGetDlgCode(TMessage& Message);
  void WMVScroll(TMessage& Message);
  void WMHScroll(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMSetCursor(TMessage& Message);
  void WMImeStartComposition(TMessage& Message);
  void CMCancelMode(TMessage& Message);

  // ColWidths and RowHeights in descriptions (lists of integers), stored when not all default.
  void DefineSizes(TFiler* Filer);

private:
  TDrawCellEvent onDrawCell_;
  TSelectCellEvent onSelectCell_;
  TNotifyEvent onTopLeftChanged_;
  TMovedEvent onColumnMoved_;
  TMovedEvent onRowMoved_;
  TGetEditEvent onGetEditText_;
  TSetEditEvent onSetEditText_;
  TGridCoord GetCurrent() const { return {cols_.Current, rows_.Current}; }
  void SetFixed(TGridAxis& Axis, Integer Value);
  void SizesChanged(TGridAxis& Axis);
  // Checks both indexes; false when there is nothing to move.
  bool MoveLine(TGridAxis& Axis, Integer FromIndex, Integer ToIndex);
  void ReadSizes(TReader* Reader, void (TCustomGrid::*SetSize)(Integer Index, Integer Value));
  void ScrollIntoView(Integer ACol, Integer ARow);
  void SetTopLeft(Integer ALeft, Integer ATop);
  void PaintCell(Integer ACol, Integer ARow, const TRect& R);
  void PaintLines(const std::vector<std::pair<Integer, Integer>>& Cols,
                  const std::vector<std::pair<Integer, Integer>>& Rows);
  TGridDrawState CellState(Integer ACol, Integer ARow);
  void SelectionMoved(const TGridRect& Old);
  void InvalidateGridRect(const TGridRect& R);
  bool HitSizingLine(Integer X, Integer Y, TGridState& State, Integer& Index);
  void UpdateEdit();
  void HorzScroll(Integer Code, Integer Pos);
  void UpdateScrollBar(int Bar, const TGridAxis& Axis);

  TGridAxis cols_{*this, true, 64}, rows_{*this, false, 24};
  Integer gridLineWidth_ = 1;
  TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  TScrollStyle scrollBars_ = ssBoth;
  TBorderStyle borderStyle_ = bsSingle;
  TColor fixedColor_ = clBtnFace;
  bool defaultDrawing_ = true;
  TInplaceEdit* inplaceEdit_ = nullptr;
  bool editorMode_ = false;
  String editOriginal_;
  // Mouse gestures: the column or row sized or moved, where the gesture started.
  Integer gestureIndex_ = -1, gestureTarget_ = -1, gestureOrigin_ = 0, gestureSize_ = 0;
  bool clickedCurrent_ = false;
};

class TDrawGrid : public TCustomGrid {
  VCL_DECLARE_CLASS(TDrawGrid, TCustomGrid)
public:
  explicit TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);

protected:
  void DefineProperties(TFiler* Filer) override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
};

class TStringGrid;

// One column or row of a string grid as a string list (Cols[c], Rows[r]): it has one item per
// cell of the line; Add fills the first empty cell; inserting or deleting cells is refused.
class TStringGridStrings : public TStrings {
  VCL_DECLARE_CLASS(TStringGridStrings, TStrings)
public:
  TStringGridStrings(TStringGrid* Grid, bool IsColumn, Integer Index)
      : grid_(Grid), isColumn_(IsColumn), index_(Index) {}
  Integer GetCount() const override;
  String Get(Integer Index) const override;
  TObject* GetObject(Integer Index) const override;
  void Put(Integer Index, const String& S) override;
  void PutObject(Integer Index, TObject* AObject) override;
  void Clear() override;
  void Delete(Integer Index) override;
  void InsertObject(Integer Index, const String& S, TObject* AObject) override;
  Integer AddObject(const String& S, TObject* AObject) override;

private:
  TGridCoord At(Integer Index) const;
  TStringGrid* grid_;
  bool isColumn_;
  Integer index_;
};

class TStringGrid : public TDrawGrid {
  VCL_DECLARE_CLASS(TStringGrid, TDrawGrid)
public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;
  static void DescribePublished(TPublishedInfo& P);

  String GetCells(Integer ACol, Integer ARow) const;
  void SetCells(Integer ACol, Integer ARow, const String& Value);
  TObject* GetObjects(Integer ACol, Integer ARow) const;
  void SetObjects(Integer ACol, Integer ARow, TObject* Value);
  // The lines as string lists; they stay valid while the grid lives.
  TStrings* GetCols(Integer Index);
  void SetCols(Integer Index, TStrings* Value) { GetCols(Index)->Assign(Value); }
  TStrings* GetRows(Integer Index);
  void SetRows(Integer Index, TStrings* Value) { GetRows(Index)->Assign(Value); }

protected:
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void RowMoved(Integer FromIndex, Integer ToIndex) override;

private:
  struct TCellData {
    String Text;
    TObject* Object = nullptr;
  };
  void CheckCell(Integer ACol, Integer ARow) const;
  TCellData& CellAt(Integer ACol, Integer ARow);
  // rows_[r][c]; rows and cells are made when first written.
  std::vector<std::vector<TCellData>> rows_;
  std::vector<std::unique_ptr<TStringGridStrings>> colLists_, rowLists_;
};

}  // namespace Grids

using Grids::EInvalidGridOperation;
using Grids::TGridCoord;
using Grids::TGridOption;
using Grids::TGridRect;
using enum Grids::TGridOption;
using Grids::TGridDrawStateE;
using Grids::TGridOptions;
using enum Grids::TGridDrawStateE;
using Grids::TGridDrawState;
using Grids::TGridState;
using enum Grids::TGridState;
using Grids::TEditStyle;
using enum Grids::TEditStyle;
using Grids::TCustomGrid;
using Grids::TDrawCellEvent;
using Grids::TDrawGrid;
using Grids::TGetEditEvent;
using Grids::TInplaceEditList;
using Grids::TMovedEvent;
using Grids::TPopupListbox;
using Grids::TSelectCellEvent;
using Grids::TSetEditEvent;
using Grids::TStringGrid;
using Grids::TStringGridStrings;
