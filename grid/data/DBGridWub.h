#pragma once
// The data grid: a grid over the records of a dataset, with a columns collection whose columns
// follow the grid's settings until they set their own, titles with sort markers, footer rows with
// sums, averages and counts, column defaults, and the data link that maps columns to fields and
// turns the dataset's events into calls on the grid.
//
// The grid's parts are declared by family beside it: its columns (DBGridWubColumns.h, included
// here), the data link and record lists (DBGridWubDataLink.h), the scroll bars
// (DBGridWubScrollBars.h) and the settings of its filter row, row panel, row detail panel and
// indicator title (DBGridWubPanels.h). The grid holds the latter by pointer, so a source includes
// the family headers it uses.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "grid/base/DBCtrlsWub.h"
#include "grid/base/DBSumLst.h"
#include "grid/base/GridsWub.h"
#include "grid/base/EditButtonsWub.h"
#include "grid/base/PropFilerWub.h"
#include "grid/base/ToolCtrlsWubDropDowns.h"
#include "grid/base/ToolCtrlsWubData.h"
#include "platform/classes/Filer.h"
#include "platform/graphics/ImgList.h"
#include "platform/vcl/DBCtrls.h"
#include "grid/data/DBGridWubColumns.h"
#include "grid/data/DBGridWubGrouping.h"
#include "grid/data/DBGridWubStyle.h"
#include "grid/data/DBGridWubText.h"
#include "grid/data/DBGridWubTitleTree.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/rtl/Units.h"
#include "platform/vcl/StdCtrls.h"

// The grid unit: the objects every data grid shares (the sort-index digits' font, the default
// style).
extern TUnit DBGridWubUnit;

class TCustomDBGridWub;
class TColumnWub;
class TDBGridColumnsWub;
class TSTColumnFilterWub;
class TPopupDataGridWub;
class TGridDataLinkWub;
class TDBGridWubSumList;
class TBookmarkListWub;
class TSTDBGridWubFilter;
class TGridRowPanelWub;
class TRowDetailPanelWub;
class TRowDetailPanelControlWub;
class TDBGridWubIndicatorTitle;
class TDBGridWubScrollBar;

// ---- Enumerations --------------------------------------------------------------------------------

enum TDBGridWubOption {
  dghFixed3D,
  dghFrozen3D,
  dghFooter3D,
  dghData3D,
  dghResizeWholeRightPart,
  dghHighlightFocus,
  dghClearSelection,
  dghFitRowHeightToText,
  dghAutoSortMarking,
  dghMultiSortMarking,
  dghEnterAsTab,
  dghTraceColSizing,
  dghIncSearch,
  dghPreferIncSearch,
  dghRowHighlight,
  dghDblClickOptimizeColWidth,
  dghDialogFind,
  dghRecordMoving,
  dghShowRecNo,
  dghColumnResize,
  dghColumnMove,
  dghAutoFitRowHeight,
  dghHotTrack,
  dghExtendVertLines
};
VCL_ENUM_TYPEINFO(TDBGridWubOption, "dghFixed3D", "dghFrozen3D", "dghFooter3D", "dghData3D", "dghResizeWholeRightPart",
                  "dghHighlightFocus", "dghClearSelection", "dghFitRowHeightToText", "dghAutoSortMarking",
                  "dghMultiSortMarking", "dghEnterAsTab", "dghTraceColSizing", "dghIncSearch", "dghPreferIncSearch",
                  "dghRowHighlight", "dghDblClickOptimizeColWidth", "dghDialogFind", "dghRecordMoving", "dghShowRecNo",
                  "dghColumnResize", "dghColumnMove", "dghAutoFitRowHeight", "dghHotTrack", "dghExtendVertLines")
using TDBGridWubOptions = Set<TDBGridWubOption>;

enum TDBGridWubAllowedOperation { alopInsertWub, alopUpdateWub, alopDeleteWub, alopAppendWub };
VCL_ENUM_TYPEINFO(TDBGridWubAllowedOperation, "alopInsertWub", "alopUpdateWub", "alopDeleteWub", "alopAppendWub")
using TDBGridWubAllowedOperations = Set<TDBGridWubAllowedOperation>;

// ---- The tool tip -------------------------------------------------------------------------------

namespace DBGridWub {

// The grid's tool tip of a truncated text: in the font of the cell it stands for, given as the
// hint data, always in the window-text colour (the editors' TToolTipsWindow keeps the editor's
// colour).
class TToolTipsWindow : public THintWindow {
  VCL_DECLARE_CLASS(TToolTipsWindow, THintWindow)
public:
  using THintWindow::THintWindow;
  TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData) override;
};

}  // namespace DBGridWub

// ---- Filter row and row detail panel ------------------------------------------------------------

// What TitleFilterButtonHit answers for a press on an in-title filter button.
constexpr Integer kTitleFilterButtonHitWub = 8;

// Heard before the row detail panel opens or closes (Value: whether it may), and asking whether
// the current record has a panel (Value: it has).
using TDBGridWubRowDetailPanelEvent = TEvent<void(TCustomDBGridWub* Sender, bool& Value)>;
using TGetDBGridWubRowHeightEvent = TEvent<void(TObject* Sender, Integer& RowHeight)>;

// The expander at the left of a record's first visible cell.
constexpr Integer kRowDetailExpanderWidth = 18;

// ---- Selection kinds -----------------------------------------------------------------------------

enum TDBGridWubSelectionType { gstRecordBookmarks, gstRectangle, gstColumns, gstAll, gstNon };
VCL_ENUM_TYPEINFO(TDBGridWubSelectionType, "gstRecordBookmarks", "gstRectangle", "gstColumns", "gstAll", "gstNon")
using TDBGridWubAllowedSelections = Set<TDBGridWubSelectionType>;

class TDBGridWubSelection;
class TDBGridWubCenter;

// Bits of a locate's options.
enum : Byte { kLocateIgnoreCase = 1, kLocateAllColumns = 2, kLocateDisplayText = 4, kLocateStopOnEsc = 16 };
// Where a locate goes: up from the current record, down from it, or through all from the first.
enum TLocateDirectionWub : Integer { ldUpWub = 0, ldDownWub = 1, ldAllWub = 2 };
// How a cell matches: the text anywhere in it, the whole cell, or the cell's start.
enum TLocateMatchWub : Integer { lmAnywhereWub = 0, lmWholeWub = 1, lmStartWub = 2 };

// The edit actions a grid performs from its keys and its indicator title's menu.
enum TDBGridWubEditAction { geaCutWub, geaCopyWub, geaPasteWub, geaDeleteWub, geaSelectAllWub };
VCL_ENUM_TYPEINFO(TDBGridWubEditAction, "geaCutWub", "geaCopyWub", "geaPasteWub", "geaDeleteWub", "geaSelectAllWub")
using TDBGridWubEditActions = Set<TDBGridWubEditAction>;

// Where and when a column's always shown edit buttons show: only in the current cell, only in the
// current row, only while the grid has the focus, only while the record is being changed.
enum TEditButtonsShowOptionWub {
  sebShowOnlyForCurCellWub,
  sebShowOnlyForCurRowWub,
  sebShowOnlyWhenGridActiveWub,
  sebShowOnlyWhenDataEditingWub
};
VCL_ENUM_TYPEINFO(TEditButtonsShowOptionWub, "sebShowOnlyForCurCellWub", "sebShowOnlyForCurRowWub",
                  "sebShowOnlyWhenGridActiveWub", "sebShowOnlyWhenDataEditingWub")
using TEditButtonsShowOptionsWub = Set<TEditButtonsShowOptionWub>;

using TDBGridWubBuildMenuEvent = TEvent<void(TCustomDBGridWub* Grid, TPopupMenu*& PopupMenu)>;
using TDBGridWubColumnEvent = TEvent<void(TColumnWub* Column)>;
// Moves the records of BookmarkList to the record numbered ToRecNo (at TreeLevel in a tree); with
// CheckOnly only tells whether it could. Moved: the answer, false unless the handler sets it.
using TGridMoveRecordsEventWub = TEvent<void(TCustomDBGridWub* Sender, TBMListWub* BookmarkList, Integer ToRecNo,
                                             Integer TreeLevel, bool CheckOnly, bool& Moved)>;

// ---- The grid ------------------------------------------------------------------------------------

// The cell type of a raw cell: low byte the column area, high byte the row area.
enum : Word {
  kCellAreaIndicator = 0x0000,
  kCellAreaDataColumn = 0x0001,
  kCellAreaTitleRow = 0x0000,
  kCellAreaFilterRow = 0x0100,
  kCellAreaDataRow = 0x0200,
  kCellAreaFooterRow = 0x0400
};

// The grid's private message: a deferred relayout, at most one queued at a time.
constexpr UINT WM_DEFERRED_LAYOUT_WUB = WM_USER + 100;

// ---- Painting ------------------------------------------------------------------------------------

using TDrawDataCellEventWub = TEvent<void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State)>;
using TGetBtnParamsEventWub = TEvent<void(TObject* Sender, TColumnWub* Column, TFont* AFont, TColor& Background,
                                          TSortMarkerWub& SortMarker, bool IsDown)>;
using TGetFooterParamsEventWub =
    TEvent<void(TObject* Sender, Integer DataCol, Integer Row, TColumnWub* Column, TFont* AFont, TColor& Background,
                TAlignment& Alignment, TGridDrawState State, String& Text)>;
using TDrawFooterCellEventWub = TEvent<void(TObject* Sender, Integer DataCol, Integer Row, TColumnWub* Column,
                                            const TRect& Rect, TGridDrawState State)>;

// What one title cell is painted with: DrawTitleCell fills it, DrawTitleButton paints it.
struct TDBGirdDrawTitleStateWub {
  bool Down = false;         // the title button is pressed
  bool MultiLine = false;    // the caption may wrap
  bool Highlighted = false;  // in the selected fixed cells' colours
  TTextOrientationWub Orientation = tohHorizontal;
  bool Is3D = false, Themed = false;
  String Caption;
  TColor BackColor = clBtnFace;
  bool FilterButton = false;     // the filter's drop-down button sits in the title
  bool FilterButtonHot = false;  // and the mouse is over it
  bool Selected = false;
  TSortMarkerWub SortMarker = smNoneWub;
  bool ShowSortIndex = false;
  TFontCharset FontCharset = TFontCharset(DEFAULT_CHARSET);
  TColor FontColor = clWindowText;
  Integer FontSize = 8;
  String FontName;
  TFontStyles FontStyle;
  // The caption is written in Font.
  void TakeFont(TFont* Font) {
    FontCharset = Font->GetCharset();
    FontColor = Font->GetColor();
    FontSize = Font->GetSize();
    FontName = Font->GetName();
    FontStyle = Font->GetStyle();
  }
};

// One cell as the painters share it: its rectangle, the rectangle a raised cell paints in, and
// its text margins.
struct TCellPaintWub {
  TRect Cell;  // the raw cell
  TRect Rect;  // inset, or grown when drawn as a themed header item
  Integer Row = -1;
  Word CellType = 0;
  bool Is3D = false, Themed = false;
  Integer MarginX = 2, MarginY = 2;
};

class TCustomDBGridWub : public TCustomGridWub, public IInplaceEditHolderWub, public IMemTableGridWub {
  VCL_DECLARE_CLASS(TCustomDBGridWub, TCustomGridWub)
public:
  explicit TCustomDBGridWub(TComponent* AOwner);
  ~TCustomDBGridWub() override;
  static void DescribeMessages(TMessageMapBuilder<TCustomDBGridWub>& M);

  // ---- published settings ----
  TDBGridWubAllowedOperations GetAllowedOperations() const { return allowedOperations_; }
  void SetAllowedOperations(TDBGridWubAllowedOperations Value) { allowedOperations_ = Value; }
  bool GetAutoFitColWidths() const { return autoFitColWidths_; }
  void SetAutoFitColWidths(bool Value);
  // A TDBGridWubColumnDefValuesWub in the data grid, the lookup grid's own class in a lookup grid.
  TColumnDefValuesWub* GetColumnDefValues() const { return columnDefValues_.get(); }
  void SetColumnDefValues(TColumnDefValuesWub* Value) { columnDefValues_->Assign(Value); }
  TDBGridColumnsWub* GetColumns() const { return columns_.get(); }
  void SetColumns(TDBGridColumnsWub* Value) { columns_->Assign(Value); }
  TDataSource* GetDataSource() const;
  void SetDataSource(TDataSource* Value);
  // The footers' colour and the title and footer fonts follow the parent's colour and font (with
  // ParentColor, ParentFont) until one of them is set on its own.
  TColor GetFooterColor() const { return footerColor_; }
  void SetFooterColor(TColor Value);
  TFont* GetFooterFont() const { return footerFont_.get(); }
  void SetFooterFont(TFont* Value) { footerFont_->Assign(Value); }
  Integer GetFooterRowCount() const { return footerRowCount_; }
  void SetFooterRowCount(Integer Value);
  Integer GetFrozenCols() const { return frozenCols_; }
  void SetFrozenCols(Integer Value);
  Integer GetMinAutoFitWidth() const { return minAutoFitWidth_; }
  void SetMinAutoFitWidth(Integer Value);
  TDBGridOptions GetOptions() const { return options_; }
  void SetOptions(TDBGridOptions Value);
  TDBGridWubOptions GetOptionsWub() const { return optionsWub_; }
  void SetOptionsWub(TDBGridWubOptions Value);
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  Integer GetRowHeight() const { return rowHeight_; }
  void SetRowHeight(Integer Value);
  Integer GetRowLines() const { return rowLines_; }
  void SetRowLines(Integer Value);
  bool GetRowSizingAllowed() const { return rowSizingAllowed_; }
  void SetRowSizingAllowed(bool Value);
  TDBGridWubIndicatorTitle* GetIndicatorTitle() const { return indicatorTitle_.get(); }
  void SetIndicatorTitle(TDBGridWubIndicatorTitle* Value);
  TDBGridWubScrollBar* GetHorzScrollBar() const { return horzScrollBar_.get(); }
  void SetHorzScrollBar(TDBGridWubScrollBar* Value);
  TDBGridWubScrollBar* GetVertScrollBar() const { return vertScrollBar_.get(); }
  void SetVertScrollBar(TDBGridWubScrollBar* Value);
  TSTDBGridWubFilter* GetSTFilter() const { return stFilter_.get(); }
  void SetSTFilter(TSTDBGridWubFilter* Value);
  // The in-title filter button of a title painted in TitleRect: its right part inside the 3-D
  // edge, as wide as a cell button but at most half of it, as high as the cell buttons and
  // centred in a taller title. Painting and hit tests both take it from here.
  TRect FilterButtonRect(const TRect& TitleRect, bool Is3D, bool Themed) const;
  // The filter button of a title painted in CellRect with the grid's title look (3-D with
  // dghFixed3D); whether Point lies in it.
  bool FilterButtonHit(TPoint Point, TRect CellRect, TRect& ButtonRect);
  // The part of title cell CellRect of data column DataCol that its title paints in: with
  // multi-level titles the leaf below the group cells, left of its column line.
  TRect TitleLeafRect(Integer DataCol, TRect CellRect);
  // kTitleFilterButtonHitWub when Point lies in the filter button of title Cell (the lowest level
  // of multi-level titles; in row-panel mode the title of the panel column under Point) while the
  // filter sits in the titles; else 0.
  Integer TitleFilterButtonHit(TGridCoord Cell, TPoint Point, TRect& ButtonRect, TColumnWub*& Column, TRect& CellRect);
  TGridRowPanelWub* GetRowPanel() const { return rowPanel_.get(); }
  // A nil RowPanel read from a form turns the row panel on.
  void SetRowPanel(TGridRowPanelWub* Value);
  TRowDetailPanelWub* GetRowDetailPanel() const { return rowDetailPanel_.get(); }
  void SetRowDetailPanel(TRowDetailPanelWub* Value);
  TDBGridWubRowDetailPanelEvent GetOnRowDetailPanelShow() const { return onRowDetailPanelShow_; }
  void SetOnRowDetailPanelShow(const TDBGridWubRowDetailPanelEvent& Value) { onRowDetailPanelShow_ = Value; }
  TDBGridWubRowDetailPanelEvent GetOnRowDetailPanelHide() const { return onRowDetailPanelHide_; }
  void SetOnRowDetailPanelHide(const TDBGridWubRowDetailPanelEvent& Value) { onRowDetailPanelHide_ = Value; }
  TDBGridWubRowDetailPanelEvent GetOnCheckRowHaveDetailPanel() const { return onCheckRowHaveDetailPanel_; }
  void SetOnCheckRowHaveDetailPanel(const TDBGridWubRowDetailPanelEvent& Value) { onCheckRowHaveDetailPanel_ = Value; }
  // Pictures for the column titles (a title's ImageIndex).
  TCustomImageList* GetTitleImages() const { return titleImages_; }
  void SetTitleImages(TCustomImageList* Value);
  TDBGridWubSumList* GetSumList() const { return sumList_.get(); }
  void SetSumList(TDBGridWubSumList* Value);
  TFont* GetTitleFont() const { return titleFont_.get(); }
  void SetTitleFont(TFont* Value) { titleFont_->Assign(Value); }
  Integer GetTitleHeight() const { return titleHeight_; }
  void SetTitleHeight(Integer Value);
  Integer GetTitleLines() const { return titleLines_; }
  void SetTitleLines(Integer Value);
  bool GetUseMultiTitle() const { return useMultiTitle_; }
  void SetUseMultiTitle(bool Value);
  Integer GetVTitleMargin() const { return vTitleMargin_; }
  void SetVTitleMargin(Integer Value);
  // The grid's Color until a colour of its own is set.
  TColor GetEvenRowColor() const { return evenRowColorAssigned_ ? evenRowColor_ : GetColor(); }
  void SetEvenRowColor(TColor Value);
  TColor GetOddRowColor() const { return oddRowColorAssigned_ ? oddRowColor_ : GetColor(); }
  bool IsEvenRowColorAssigned() const { return evenRowColorAssigned_; }
  bool IsOddRowColorAssigned() const { return oddRowColorAssigned_; }
  void SetOddRowColor(TColor Value);
  bool GetSortLocal() const { return sortLocal_; }
  void SetSortLocal(bool Value) { sortLocal_ = Value; }
  bool GetDrawMemoText() const { return drawMemoText_; }
  void SetDrawMemoText(bool Value);
  bool GetDrawGraphicData() const { return drawGraphicData_; }
  void SetDrawGraphicData(bool Value);
  Integer GetContraColCountSetting() const { return contraColCount_; }
  void SetContraColCountSetting(Integer Value);

  // ---- the model ----
  TGridDataLinkWub* GetDataLink() const { return dataLink_.get(); }
  TBookmarkListWub* GetSelectedRows() const { return selectedRows_.get(); }
  // The columns carrying a sort marker, in marking order.
  TColumnsWubList& GetSortMarkedColumns() { return sortMarkedColumns_; }
  const TColumnsWubList& GetVisibleColumns() const { return visibleColumns_; }
  Byte GetIndicatorOffset() const { return indicatorOffset_; }
  bool HasIndicator() const;
  bool IsLoading() const { return GetComponentState().Contains(csLoading); }
  bool IsDesigning() const { return GetComponentState().Contains(csDesigning); }
  bool IsDestroying() const { return GetComponentState().Contains(csDestroying); }
  // The grid is inside a layout pass that the data link started.
  bool IsLayoutFromDataLink() const { return layoutFromDataLink_; }
  // In the row panel every data column lies in the one raw column after the indicator.
  Integer DataToRawColumn(Integer DataCol) const;
  Integer RawToDataColumn(Integer RawCol) const { return RawCol - indicatorOffset_; }
  bool CanEditCurrentRecord();
  // The cell parameters the grid fills for one cell at a time.
  TColCellParamsWub* GetCellParams() const { return cellParams_.get(); }
  // The grid's edit text: the in-place editor's starting text, then what the editor hands over;
  // for a lookup or key-list cell the edit value holds the key it stands for.
  const String& GetEditorValueText() const { return editorValueText_; }
  void SetEditorValueText(const String& Value) { editorValueText_ = Value; }
  const Variant& GetEditorValue() const { return editorValue_; }
  void SetEditorValue(const Variant& Value) { editorValue_ = Value; }
  // The margin measured title and multi-line rows add to their text: 4, or 2 while Flat.
  Integer GetTextMargin() const { return GetFlat() ? 2 : 4; }
  // The width of a button drawn in a cell: the flat edit-button width (one more without visual
  // themes) in a Flat grid, else a vertical scroll bar's.
  Integer CellButtonWidth() const;
  // Asks whether to delete the selected record(s).
  bool ConfirmDeleteRecords();
  // Under dgConfirmDelete asks Question (OK or Cancel) and answers whether to go ahead; the focus
  // comes back to where it was.
  bool ConfirmDelete(const String& Question);

  // ---- layout ----
  virtual Integer GetTitleRowCount() const { return options_.Contains(dgTitles) ? 1 : 0; }
  // 1 while the filter row shows under the titles.
  virtual Integer GetFilterRowCount() const;
  Integer GetFixedRowCount() const { return GetTitleRowCount() + GetFilterRowCount(); }
  // The 16-bit cell type of a raw cell and its place in its area.
  Word GetCellType(Integer ACol, Integer ARow, Integer& AreaCol, Integer& AreaRow) const;
  void BeginUpdateLock() { ++updateLock_; }
  // The last lock to end applies a resize that came while the grid was locked.
  void EndUpdateLock();
  void BeginLayout();
  void EndLayout();
  void EndLayoutQuietly();
  bool TryBeginLayout();
  virtual void LayoutChanged();
  void PostDeferredLayout();
  Integer GetDefaultDataRowHeight() const { return defaultRowHeight_; }
  Integer GetTitleRowHeight() const { return titleRowHeight_; }
  // 18 pixels per grouping level in front of the first visible column while grouping is in force.
  Integer GetGroupIndent() const;
  Integer IndicatorWidth();
  // The indicator shown is not as wide as its record numbers now need.
  bool IsIndicatorOutdated();
  Integer CalcDefaultRowHeight();
  virtual void UpdateRowCount();
  virtual void ApplyColumnWidths();
  // Each column as wide as its title, its cells over every record and its footers need.
  void OptimizeColumnsWidth(const TColumnsWubList& Columns);
  // The selected columns (or all, with everything selected) and Column fitted to their content.
  void OptimizeWidthForSelection(TColumnWub* Column);
  void InvalidateFooterRows();

  // ---- the row panel ----
  // The height of "Wg" in the title font + 4, + 1 when not Flat: the title row's, and a panel line's.
  virtual Integer CalcTitleRowHeight();
  Integer GetRowPanelWidth() const { return rowPanelWidth_; }
  Integer GetRowPanelHeight() const { return rowPanelHeight_; }
  void SetRowPanelSize(Integer Width, Integer Height) { rowPanelWidth_ = Width, rowPanelHeight_ = Height; }
  // The current column inside the panel (a data column index).
  Integer GetPanelColumn() const { return panelColumn_; }
  void SetPanelColumn(Integer DataCol);
  // The row panel was turned on with DataCol current: it becomes the panel column, the raw column
  // after the indicator the current one.
  void TakePanelColumn(Integer DataCol);
  // Scrolls so that the column's content comes into view.
  void ScrollToPanelColumn(Integer DataCol);
  // In row-panel mode the columns' order follows the panel: by left, then top, hidden first.
  void SortColumnsByPanelPosition();
  // The first column whose layout (or, not UseLayout, content) rectangle with its lines holds
  // Point, given relative to the panel; right to left, Point is mirrored within the panel.
  TColumnWub* PanelColumnAt(TPoint Point, bool UseLayout);
  // The same over layout rectangles, not mirrored, lines only WithLines; Rect is the column's.
  TColumnWub* PanelColumnAtPoint(TPoint Point, TRect& Rect, bool WithLines);
  // The base grid's options as the designer's gestures use them.
  TGridOptionsWub GetDesignOptions();

  // ---- the row detail panel ----
  TRowDetailPanelControlWub* GetRowDetailControl() const { return rowDetailControl_; }
  void ReadState(TReader* Reader) override;
  // The container placed under the current record and shown while the panel is open, the row
  // made as high as the record and its panel.
  void UpdateRowDetailPanel();
  // Paints a record's expander in the strip at Rect's left; answers the strip's width.
  virtual Integer DrawRowDetailArea(Integer DataRow, Integer Row, const TRect& Rect, TGridDrawState State);
  // Whether a press at a client point hits a record's expander (in the row panel, the one in the
  // first visible column's part of the panel).
  virtual bool RowDetailMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  // Whether X (from the cell's left) lies on the expander of Cell's record in Column.
  virtual bool CheckRowDetailButton(TMouseButton Button, TShiftState Shift, Integer X, const TRect& CellRect,
                                    TColumnWub* Column, TGridCoord Cell);
  // Leaves the expander and an open panel out of the cells.
  TRect CellRect(Integer ACol, Integer ARow) override;

  // ---- reactions to the data link ----
  virtual void LinkActive(bool Value);
  virtual void DataChanged();
  virtual void RecordChanged(TField* Field);
  virtual void Scroll(Integer Distance);
  virtual void UpdateActiveRow();
  virtual void UpdateVertScrollBar();
  // Over an in-memory table the vertical bar is the grid's row bar, whatever the base grid set.
  void UpdateScrollRange() override;
  // The external horizontal bar on a 0..127 scale of the left column.
  virtual void UpdateHorzExtScrollBar();
  virtual void EditingChanged();
  // Makes the column showing Field current; true when the grid then holds Field and the focus.
  bool FocusField(TField* Field);
  // Whether the grid could take the focus (it then has it).
  virtual bool TakeFocus();
  Integer GetSelectedIndex() const;
  void SetSelectedIndex(Integer Value);
  TField* GetSelectedField();

  // ---- in-memory-table rows ----
  // Takes the dataset's IMemTableWub while the link is active (registering with it, leaving the
  // one before); the grid then has a row for every record of the table.
  void UpdateMemTableLink();
  bool HasMemTable() const { return memTable_ != nullptr; }
  IMemTableWub* GetMemTable() const { return memTable_; }
  // Rows scrolled one by one rather than records, as the grid centre allows.
  bool IsRowScrollMode() const;
  // The fields show the data row's record (a record index over a table, else a record of the
  // link's window) until RestoreActiveDataRow; within one such bracket further calls move it on.
  void SetActiveDataRow(Integer DataRow);
  void RestoreActiveDataRow();
  Integer DataRowCount();
  bool IsActiveDataRow(Integer DataRow);
  // 0 on an inactive link; the row's record number over a table, else what the sum list knows.
  Integer RecordNumberOfRow(Integer DataRow);
  // Over a table: the data row of the record a bookmark stands for; -1 when it shows in no row.
  Integer DataRowOfBookmark(const TBookmark& Bookmark);
  // Row clamped to the data rows and to the largest top row that still shows the last row; it
  // becomes the top row unless CheckOnly. Answers the clamped row.
  Integer ScrollToRow(Integer Row, bool CheckOnly);
  // The dataset's place, kept around work that moves it (export, import, locate, fitting widths):
  // restoring it shows the same window of records as before.
  void SavePosition();
  void RestorePosition();
  // The drop line of moving records, from X Width pixels long at the destination row (drawn again
  // it goes); HideRecordMoveLine takes it away.
  void DrawRecordMoveLine(Integer X, Integer Width);
  void HideRecordMoveLine();
  bool IsMovingRecords() const { return gesture_ == kGestureRecordMoving; }
  // ---- tree rows (the table's tree view) ----
  static constexpr Integer kTreeLevelWidth = 18;
  // The room the tree takes in front of the first visible column on the record the fields show:
  // 18 pixels a level; 0 without the tree view.
  Integer TreeIndent();
  // The tree lines and node button of the record the fields show, in cells of 18 pixels from
  // Rect's left. Flags bit 0: the row line below is covered where the tree goes on into the next
  // row, and a light grey line closes the area (with dgRowLines). LinesOnly: the node's own cell
  // shows only a line going on to its next sibling.
  void DrawTreeArea(TCanvas* Canvas, const TRect& Rect, Integer Flags, bool LinesOnly);
  Integer TreeDotParity();
  void ClampTopRow();
  void RequestVisibleRows();
  void MemTableRowChanged(Integer Index, Integer Kind, Integer OtherIndex) override;

  // ---- data grouping ----
  TDBGridWubDataGroupsWub* GetDataGrouping() const { return dataGrouping_.get(); }
  void SetDataGrouping(TDBGridWubDataGroupsWub* Value) { dataGrouping_->Assign(Value); }
  // The group tree built again from the table while grouping is in force; then every row's height.
  virtual void RefreshGroups();
  // ---- per-record row heights ----
  // The tallest cell the visible columns need on the record the fields show (CalcCellHeight), as
  // OnGetRowHeight leaves it.
  virtual Integer CalcRowHeight();
  // Data row DataRow's own height: the default while the link is inactive, a group row's height,
  // else CalcRowHeight of its record.
  virtual Integer GetDataRowHeight(Integer DataRow);
  // The base height of data row DataRow: GetDataRowHeight, with the open detail panel on the
  // current row.
  virtual void UpdateRowHeight(Integer DataRow);
  TGetDBGridWubRowHeightEvent GetOnGetRowHeight() const { return onGetRowHeight_; }
  void SetOnGetRowHeight(const TGetDBGridWubRowHeightEvent& Value) { onGetRowHeight_ = Value; }
  TDBGridWubGroupRowTextEvent GetOnDataGroupGetRowText() const { return onDataGroupGetRowText_; }
  void SetOnDataGroupGetRowText(const TDBGridWubGroupRowTextEvent& Value) { onDataGroupGetRowText_ = Value; }
  TNotifyEvent GetOnActiveGroupingStructChanged() const { return onActiveGroupingStructChanged_; }
  void SetOnActiveGroupingStructChanged(const TNotifyEvent& Value) { onActiveGroupingStructChanged_ = Value; }

  // ---- group rows ----
  // Grouping is in force and its tree has rows: the data rows are the tree's visible nodes.
  bool HasGroupRows() const;
  // The node of a data row; nullptr without group rows or beyond them.
  TGroupDataTreeNodeWub* GroupNodeOfRow(Integer DataRow) const;
  bool IsGroupRow(Integer DataRow) const;
  // The node of the current row.
  TGroupDataTreeNodeWub* GetCurrentGroupNode() const { return GroupNodeOfRow(GetRow() - GetFixedRowCount()); }
  // The fixed rows and a row per visible node (one while the table is empty), each as high as
  // its node.
  virtual void UpdateGroupRowCount();
  // Over an in-memory table without its tree view every data row takes UpdateRowHeight; otherwise
  // the data rows are as high as the default, the current one with its open detail panel.
  void UpdateAllRowHeights();
  // "Wg" in the level's font + 3 (+ 1 when Flat), and the row line.
  Integer GroupRowHeight(TGroupDataTreeNodeWub* Node);
  // Node becomes current, its groups expanded; the dataset follows it. Select scrolls to the
  // current column on a record row.
  void GotoGroupNode(TGroupDataTreeNodeWub* Node, bool Select);
  // The node, or the nearest group above it that shows, becomes current.
  void ShowGroupNode(TGroupDataTreeNodeWub* Node, bool Select);
  // The row of the record, or of the collapsed group that holds it.
  void SelectGroupRecord(Integer RecordIndex, bool Select);
  // Moves the current row Distance rows through the visible nodes (an edit posted, or an
  // untouched one cancelled, first); answers how far it moved.
  Integer MoveGroupRowBy(Integer Distance);
  // The dataset goes to the current node's record (a group's first record); false when its
  // handlers freed the grid on the way.
  bool SyncDataSetToGroupNode();
  // The keys of a group row; answers whether Key was one of them.
  virtual bool GroupRowKeyDown(Word Key, TShiftState Shift);
  // A new record takes the current record's grouping keys.
  void InsertInGroup();

  // ---- the grouping panel ----
  // With GroupPanelVisible the base grid's top band holds a button for every grouping level; the
  // panel is as high as the buttons need (30 without levels).
  void UpdateGroupPanel();
  Integer GetGroupPanelHeight() const { return GetOutBoundaryData()->GetTopExtent(); }
  // The active levels' buttons, in client coordinates.
  const std::vector<TRect>& GetGroupLevelButtons() const { return groupButtons_; }
  // Where a level dropped at X goes: the drop line's top, its height and the level's new place.
  void GroupPanelDropPosition(Integer X, TPoint& Point, Integer& LineHeight, Integer& Index);

  // ---- multi-level titles ----
  // UseMultiTitle, unless the row panel lays the records out.
  bool IsMultiTitleActive() const;
  // The root of the title tree; its children are the top cells of the title row.
  THeadTreeNode* GetTitleTree() const { return titleTree_.get(); }
  // The leaf of the column with index ColumnIndex, nullptr before the tree is built.
  THeadTreeNode* GetTitleLeaf(Integer ColumnIndex) const;
  // Builds the tree from the columns' "|" captions, with placeholder heights.
  void BuildTitleTree();
  // Sets the heights of the cells below Node from their texts; answers the height they need.
  Integer CalcTitleTreeHeights(THeadTreeNode* Node);

  // ---- style ----
  TDBGridWubStyle* GetStyle() const { return style_; }
  // nullptr: the default style.
  void SetStyle(TDBGridWubStyle* Value);
  void UseDefaultStyle();
  // The focused window is the grid or its in-place editor.
  bool IsGridFocused();
  // The style's colours of a selected fixed cell; false when not Selected or without a style.
  virtual bool GetFixedCellSelectedColors(TFont* AFont, TColor& Background, bool Selected, Word CellType);
  // The style's colours of a data cell; false without a style.
  virtual bool GetCellColors(Integer ACol, Integer ARow, Integer DataCol, Integer DataRow, TGridDrawState& State,
                             TColor& Background, TFont* AFont);
  TDataCellPlace DataCellPlace(Integer ACol, Integer ARow, Integer DataCol);
  // The colour the screen shows for Color.
  TColor NearestColor(TColor Color);

  // ---- selection ----
  TDBGridWubSelection* GetSelection() const { return selection_.get(); }
  TDBGridWubAllowedSelections GetAllowedSelections() const { return allowedSelections_; }
  // A selection of a kind no longer allowed is cleared.
  void SetAllowedSelections(TDBGridWubAllowedSelections Value);
  // gstNon always; the others with dgMultiSelect when allowed, rectangles and columns not with
  // dgRowSelect.
  bool SelectionTypeAllowed(TDBGridWubSelectionType Type) const;
  // Whether a raw cell (of data column DataCol, on the record of Bookmark) is selected.
  virtual bool IsCellSelected(Integer ACol, Integer ARow, Integer DataCol, const TBookmark& Bookmark);
  // The selection told that it changed: the cells it covers and the current row are repainted.
  virtual void SelectionChanged();
  // What the current cell shows may have changed (the selection's kind, the filter row): it
  // repaints, and the editor shows, hides or moves with it.
  void RefreshCurrentCellAndEditor();
  // Repaints a block of raw cells.
  void InvalidateGridRect(const TGridCellBlock& Rect);
  bool CanSelectAll();
  // Whether the grid had the focus when its selection last changed.
  bool WasGridFocused() const { return gridFocused_; }

  // ---- painting ----
  // Text in a cell by WriteTextInRect, placed by PlaceCellText.
  void WriteCellText(TColumnWub* Column, TCanvas* ACanvas, TRect ARect, bool FillRect, Integer MarginX, Integer MarginY,
                     const String& Text, TAlignment Alignment, TTextLayout Layout, bool WordWrap, bool EndEllipsis,
                     Integer LeftMargin, Integer RightMargin);
  // Writes text in a cell's rectangle as the grid's mapping has it: Write gets the rectangle, the
  // alignment and the two margins to use, and whether the text reads right to left.
  using TCellTextWriter = std::function<void(const TRect& Rect, TAlignment Alignment, Integer LeftMargin,
                                             Integer RightMargin, bool RightToLeftReading)>;
  void PlaceCellText(TColumnWub* Column, TCanvas* ACanvas, TRect ARect, TAlignment Alignment, Integer LeftMargin,
                     Integer RightMargin, const TCellTextWriter& Write);

  // The text of a data column's footer cell in footer row FooterIndex: its sum, average or count
  // formatted by the footer's or the field's format, the field's value, or the footer's text.
  virtual String FooterValueText(Integer FooterIndex, TColumnWub* Column);
  // Whether a cell is drawn raised: fixed cells with dghFixed3D, footers with dghFooter3D, data
  // cells with dghData3D, frozen data cells with dghFrozen3D.
  virtual bool IsCell3D(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState State);
  // The colours of the current row and of selected rows; false when the row is not highlighted.
  virtual bool GetHighlightColors(Integer DataRow, TGridDrawState State, TColor& Background, TFont* AFont);

  // ---- cell painting ----
  // Cells are painted by the grid's painters; OnDrawColumnCell and OnDrawDataCell still run
  // without it.
  bool GetDefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool Value);
  // A raised cell is drawn as the visual style's header item: themes on and not Flat.
  bool UseThemedCell(bool Is3D) const;
  // The background of a fixed-looking cell: a themed header item (hot when Selected or Down), a
  // gradient in a Flat grid with themes, else a plain fill in the brush.
  void DrawFixedCellBackground(bool Themed, const TRect& Rect, bool Is3D, bool Selected, bool Down);
  // The standard content of a data cell on the current record, for OnDrawColumnCell handlers.
  void DefaultDrawColumnCell(const TRect& Rect, Integer DataCol, TColumnWub* Column, TGridDrawState State);
  // The button of a cell under (X, Y) inside it: -1 none, 0 the drop-down (or in-title filter)
  // button, k the k-th visible edit button.
  Integer CellButtonAt(Integer ACol, Integer ARow, Integer X, Integer Y);
  // Whether Column's cells in raw row ARow show their buttons: always shown ones, as
  // EditButtonsShowOptions limits them.
  bool CellButtonsShown(TColumnWub* Column, Integer ARow);
  TEditButtonsShowOptionsWub GetEditButtonsShowOptions() const { return editButtonsShowOptions_; }
  void SetEditButtonsShowOptions(TEditButtonsShowOptionsWub Value);
  // A button in a cell, blended in Transparency percent see-through (0: drawn directly), clipped
  // to ClipRect.
  void DrawCellButton(TColumnWub* Column, TCanvas* Canvas, TEditButtonStyleWub Style, const TRect& ButtonRect,
                      const TRect& ClipRect, bool Pressed, bool Hot, bool Flat, bool Enabled, TColor Background,
                      TBitmap* Glyph, Integer Transparency);
  // A cell's raised (or, pressed, sunken) inner edge; only the top and bottom lines where a side
  // is not wanted.
  void DrawCellFrame(TCanvas* Canvas, const TRect& Rect, bool Pressed1, bool Pressed2, bool LeftTop, bool RightBottom);
  // A right-to-left grid paints on the mirrored mapping; false switches to the plain one.
  void SetRightToLeftMapping(bool Mirrored);
  bool AnyColumnHidesDuplicates() const;
  // The height of the buttons drawn in cells.
  Integer GetCellButtonHeight() const { return cellButtonHeight_; }
  // The cell being painted lies in the current column (its footer is then darkened when selected).
  bool IsPaintingCurrentColumn() const { return paintingCol_ >= 0 && paintingCol_ == GetCol(); }
  // The title of a data column drawn pressed while its button is held (-1: none).
  Integer GetPressedTitle() const { return pressedTitle_; }
  void SetPressedTitle(Integer DataCol);
  bool IsTitlePressed(Integer DataCol) const { return pressedTitle_ >= 0 && pressedTitle_ == DataCol; }
  // The incremental search: whether one runs, and the text it found, which the current cell shows
  // highlighted.
  bool IsIncSearchRunning() const { return incSearchRunning_; }
  const String& GetIncSearchText() const { return incSearchText_; }
  void SetIncSearchState(bool Running, const String& Text);
  // The flat window border of a Flat grid with a single border.
  void PaintFlatBorder();
  // Multi-level titles, hidden duplicates or tree lines over row lines: cells paint beyond their
  // own rectangles.
  bool HasComplexLayout() const;
  void InvalidateFixedRows();

  TDrawColumnWubCellEvent GetOnDrawColumnCell() const { return onDrawColumnCell_; }
  void SetOnDrawColumnCell(const TDrawColumnWubCellEvent& Value) { onDrawColumnCell_ = Value; }
  TDrawDataCellEventWub GetOnDrawDataCell() const { return onDrawDataCell_; }
  void SetOnDrawDataCell(const TDrawDataCellEventWub& Value) { onDrawDataCell_ = Value; }
  TGetCellParamsEventWub GetOnGetCellParams() const { return onGetCellParams_; }
  void SetOnGetCellParams(const TGetCellParamsEventWub& Value) { onGetCellParams_ = Value; }
  TAdvDrawDataCellEventWub GetOnAdvDrawDataCell() const { return onAdvDrawDataCell_; }
  void SetOnAdvDrawDataCell(const TAdvDrawDataCellEventWub& Value) { onAdvDrawDataCell_ = Value; }
  TGetBtnParamsEventWub GetOnGetBtnParams() const { return onGetBtnParams_; }
  void SetOnGetBtnParams(const TGetBtnParamsEventWub& Value) { onGetBtnParams_ = Value; }
  TGetFooterParamsEventWub GetOnGetFooterParams() const { return onGetFooterParams_; }
  void SetOnGetFooterParams(const TGetFooterParamsEventWub& Value) { onGetFooterParams_ = Value; }
  TDrawFooterCellEventWub GetOnDrawFooterCell() const { return onDrawFooterCell_; }
  void SetOnDrawFooterCell(const TDrawFooterCellEventWub& Value) { onDrawFooterCell_ = Value; }

  // ---- tool tips ----
  // With ShowHint, a title, data or footer cell whose settings ask for tool tips shows its text
  // as a hint at once, and only when the cell cuts it (or, right-aligned, hides its end).
  TDBGridWubHintShowPauseEvent GetOnHintShowPause() const { return onHintShowPause_; }
  void SetOnHintShowPause(const TDBGridWubHintShowPauseEvent& Value) { onHintShowPause_ = Value; }
  TDBGridWubDataHintShowEvent GetOnDataHintShow() const { return onDataHintShow_; }
  void SetOnDataHintShow(const TDBGridWubDataHintShowEvent& Value) { onDataHintShow_ = Value; }

  // ---- the grid centre ----
  TDBGridWubCenter* GetCenter() const { return center_; }
  void SetCenter(TDBGridWubCenter* Value);
  TDBGridWubEditActions GetEditActions() const { return editActions_; }
  void SetEditActions(TDBGridWubEditActions Value) { editActions_ = Value; }
  // Sorting and filtering through the centre.
  virtual void DefaultApplyFilter();
  virtual void DefaultApplySorting();
  // The sort markers changed: with dghAutoSortMarking, OnSortMarkingChanged or the centre's sorting.
  void DoSortMarkingChanged();
  // OnBuildIndicatorTitleMenu, else the centre's menu.
  void BuildIndicatorTitleMenu(TPopupMenu*& PopupMenu);
  virtual void DefaultBuildIndicatorTitleMenu(TPopupMenu*& PopupMenu);
  // A press on the indicator title: OnIndicatorTitleMouseDown, else the default: with a title
  // button its menu drops down, else everything is selected or the selection cleared.
  void IndicatorTitleMouseDown(TGridCoord Cell, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void DefaultIndicatorTitleMouseDown(TGridCoord Cell, TMouseButton Button, TShiftState Shift, Integer X,
                                              Integer Y);
  bool IsIndicatorTitlePressed() const { return indicatorTitlePressed_; }
  // Whether the indicator title's menu may offer an edit action now, and running its command
  // (1 cut, 2 copy, 3 paste, 4 delete, 5 select all).
  bool CanRunEditCommand(TDBGridWubEditAction Action);
  void RunEditCommand(Integer Command);

  // ---- the filter row ----
  // A data column has a filter cell: it is visible, its filter is visible and the filter row lies
  // under the titles.
  bool CanFilterColumn(Integer DataCol) const;
  // The column filter's text; empty for an invalid column or one without a field name.
  String GetColumnFilterText(Integer DataCol) const;
  // Raw row ARow is the filter row.
  bool IsFilterRowCell(Integer ACol, Integer ARow) const;
  // The filter editor over the filter cell of DataCol, which becomes the current column. False
  // when a handler freed the grid as the record being edited was posted first.
  bool StartFilterEdit(Integer DataCol);
  // The editor's text is applied and the editor hidden; the in-place editor comes back when it is
  // always shown.
  void EndFilterEdit();
  // On: the current column's filter cell is edited; off: EndFilterEdit.
  void SetFilterEditing(bool On);
  bool IsFilterEditing() const { return filterEditing_; }
  // The data column whose filter cell is (or was last) edited; -1 none.
  Integer GetFilterColumn() const { return filterCol_; }
  void HideFilterEditor();
  // The editor goes without giving its text to the column (a column taken out takes it along).
  void CloseFilterEditor();
  // Editing ends because the filter cell went away (its column hidden, its filter cell or the
  // filter row turned off), also when the typed text does not read.
  void EndGoneFilterEdit();
  // The editor follows its cell (scrolling, sizing, its column moved or others taken out); Reload
  // prepares it for the column again.
  void UpdateFilterEditor(bool Reload);
  TInplaceFilterEditWub* GetFilterEditor() const { return filterEditor_; }
  // The column filter takes the filter editor's text as its expression.
  virtual void ApplyFilterEditText(Integer DataCol);
  // A list entry changed Column's filter text: the filter editor open on it shows the text.
  void ShowColumnFilterText(TColumnWub* Column);
  // Every column filter applied through OnApplyFilter, else DefaultApplyFilter; the left column
  // stays, an active sum list recalculates.
  void ApplyFilter();
  void ClearFilter();
  // The entries of a column's filter list: the grid's and the column's events and the centre's
  // hook, else DefaultFillFilterList; Width grows to the widest value entry.
  void FillFilterList(TSTColumnFilterWub* ColumnFilter, TStrings* Items, TWinControl* ListControl, Integer& Width);
  // The column's distinct values, then the special entries.
  void DefaultFillFilterList(TColumnWub* Column, TStrings* Items);
  // The distinct values a column's filter list offers, made once and kept by the column: its
  // filter's list source, else the column's field in the grid's dataset; nullptr when neither.
  IMemTableDataFieldValueListWub* FilterValueListOf(TColumnWub* Column);
  // The title drop-down list of Column below Rect (client coordinates).
  void ShowFilterDropDown(TColumnWub* Column, const TRect& Rect);
  // The title drop-down list under Column's in-title filter button.
  void ShowTitleFilterDropDown(TColumnWub* Column);
  void CloseFilterDropDown(bool Accept);
  // The title drop-down list, made on first use.
  TPopupListboxWub* FilterDropDownList();
  bool IsFilterDropDownOpen() const { return filterListOpen_; }
  // The column whose title drop-down list is open, or whose chosen entry runs as the list closes.
  TColumnWub* GetFilterDropDownColumn() const { return filterListOpen_ ? filterListColumn_ : filterListChosenFor_; }
  // The grouping level whose button opened the title drop-down list, until the list has closed
  // and run its chosen entry; its sort entries order that level's groups.
  TGridDataGroupLevelWub* GetFilterDropDownLevel() const { return filterListLevel_; }
  TNotifyEvent GetOnApplyFilter() const { return onApplyFilter_; }
  void SetOnApplyFilter(const TNotifyEvent& Value) { onApplyFilter_ = Value; }
  TFillSTFilterListValuesEventWub GetOnFillSTFilterListValues() const { return onFillSTFilterListValues_; }
  void SetOnFillSTFilterListValues(const TFillSTFilterListValuesEventWub& Value) { onFillSTFilterListValues_ = Value; }

  // ---- keys and mouse ----
  // Makes data column Index current; with a Step other than 0 the nearest visible column from
  // Index in that direction (nothing happens when none is left). ExtendSelection stretches the
  // selected rectangle to the new current cell.
  // Moves to data column Index; false when the column's or the view's handlers freed the grid.
  bool SelectDataColumn(Integer Index, Integer Step, bool ExtendSelection);
  // Moves Distance records (ToEnd: to the first record for a negative Distance, else the last).
  // ExtendSelection selects the records passed over, or stretches the selected rectangle unless
  // RecordsOnly.
  void MoveWithSelection(bool ExtendSelection, Integer Distance, bool RecordsOnly, bool ToEnd);
  // Every kind of selection is cleared and the extension anchor forgotten.
  void ClearSelection();
  // ClearSelection with dghClearSelection; the extension anchor is forgotten either way.
  void ClearSelectionIfAsked();
  // dgAlwaysShowEditor, unless the filter row is being edited.
  bool CanAlwaysShowEditor() const { return options_.Contains(dgAlwaysShowEditor) && !filterEditing_; }
  // Ends filter editing first.
  void ShowEditor() override;
  // The data link is active, the grid and dataset may change and the selection may be deleted:
  // records or everything with alopDeleteWub, a rectangle or columns with alopUpdateWub.
  bool CanDelete();

  // The mouse gesture that runs: none, records selected over the indicator, columns selected by
  // their titles, a rectangle of cells selected.
  // A grouping level pressed, or dragged, in the grouping panel; the indicator title held down
  // (its menu had nothing to offer); records moved by their indicators.
  enum : Byte {
    kGestureNone = 0,
    kGestureIndicatorSelect = 1,
    kGestureColumnSelect = 2,
    kGestureRectangleSelect = 3,
    kGestureGroupLevelPress = 4,
    kGestureGroupLevelDrag = 5,
    kGestureIndicatorTitlePress = 6,
    kGestureRecordMoving = 7
  };
  Byte GetMouseGesture() const { return gesture_; }
  // Ends whatever the mouse is doing: a title press, a selection drag, the capture, the timer.
  void EndMouseGesture();
  // The pressed title is drawn down while the mouse is over it.
  void TrackPressedButton(Integer X, Integer Y);
  // The raw column of the title button held down, -1 for none.
  Integer GetPressedTitleColumn() const { return pressedTitleRaw_; }
  // A Ctrl+click on a title waits to sort until Ctrl is released or the grid loses the focus.
  bool IsSortNotificationDeferred() const { return deferredSort_; }
  // The client rectangle of the scrollable data cells.
  TRect DataAreaRect();
  // The first column whose FieldName is Name (case ignored), nullptr when none.
  TColumnWub* FindColumnByFieldName(const String& Name) const;
  // As FindColumnByFieldName; raises EInvalidGridOperationWub when none.
  TColumnWub* ColumnByFieldName(const String& Name) const;
  // Finds Text through the grid centre (see LocateGridText).
  bool LocateText(const String& FieldName, const String& Text, Byte Options, TLocateDirectionWub Direction,
                  TLocateMatchWub Matching);
  // Opens the find dialog on Text through the grid centre (Text2 for a dialog that wants a second
  // text; Modal as GetFindDialogFlag answers for the keys).
  void ShowFindDialog(const String& Text, const String& Text2, bool Modal);
  // Whether the keys open the find dialog modally.
  virtual bool GetFindDialogFlag() { return true; }
  // Incremental search: AddText joins the search text, which is looked for in the current column
  // (Mode: up, down or from the first record); Interval ms after the last change the search ends,
  // never with a negative Interval.
  void IncSearch(const String& AddText, Integer Interval, TLocateDirectionWub Mode);
  void EndIncSearch();
  // The edit actions' tests: copying needs an active link; pasting a writable grid and dataset,
  // the grid's own format or text on the clipboard, and updates allowed unless inserting.
  bool CanCopy() const;
  bool CanPaste();
  bool CanCut();
  // Dataset actions run on the data source; the standard edit actions (cut, copy, paste, delete,
  // select all) that EditActions offers run the grid's commands while the grid has the focus,
  // and are enabled by the tests above.
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  // Timer 1 while a selection drag runs past the data area.
  void TimerScroll();
  void StartScrollTimer(Integer Interval);
  void StopScrollTimer();

  TDBGridWubCheckButtonEvent GetOnCheckButton() const { return onCheckButton_; }
  void SetOnCheckButton(const TDBGridWubCheckButtonEvent& Value) { onCheckButton_ = Value; }
  TDBGridWubTitleBtnClickEvent GetOnTitleBtnClick() const { return onTitleBtnClick_; }
  void SetOnTitleBtnClick(const TDBGridWubTitleBtnClickEvent& Value) { onTitleBtnClick_ = Value; }
  TDBGridWubColumnEvent GetOnTitleClick() const { return onTitleClick_; }
  void SetOnTitleClick(const TDBGridWubColumnEvent& Value) { onTitleClick_ = Value; }
  TGridMoveRecordsEventWub GetOnMoveRecords() const { return onMoveRecords_; }
  void SetOnMoveRecords(const TGridMoveRecordsEventWub& Value) { onMoveRecords_ = Value; }
  TDBGridWubColumnEvent GetOnCellClick() const { return onCellClick_; }
  void SetOnCellClick(const TDBGridWubColumnEvent& Value) { onCellClick_ = Value; }

  TDBGridWubBuildMenuEvent GetOnBuildIndicatorTitleMenu() const { return onBuildIndicatorTitleMenu_; }
  void SetOnBuildIndicatorTitleMenu(const TDBGridWubBuildMenuEvent& Value) { onBuildIndicatorTitleMenu_ = Value; }
  TGridWubCellMouseEvent GetOnIndicatorTitleMouseDown() const { return onIndicatorTitleMouseDown_; }
  void SetOnIndicatorTitleMouseDown(const TGridWubCellMouseEvent& Value) { onIndicatorTitleMouseDown_ = Value; }

  TNotifyEvent GetOnColWidthsChanged() const { return onColWidthsChanged_; }
  void SetOnColWidthsChanged(const TNotifyEvent& Value) { onColWidthsChanged_ = Value; }
  TNotifyEvent GetOnSortMarkingChanged() const { return onSortMarkingChanged_; }
  void SetOnSortMarkingChanged(const TNotifyEvent& Value) { onSortMarkingChanged_ = Value; }
  TNotifyEvent GetOnSumListRecalcAll() const { return onSumListRecalcAll_; }
  void SetOnSumListRecalcAll(const TNotifyEvent& Value) { onSumListRecalcAll_ = Value; }
  TNotifyEvent GetOnSumListAfterRecalcAll() const { return onSumListAfterRecalcAll_; }
  void SetOnSumListAfterRecalcAll(const TNotifyEvent& Value) { onSumListAfterRecalcAll_ = Value; }
  TNotifyEvent GetOnColEnter() const { return onColEnter_; }
  void SetOnColEnter(const TNotifyEvent& Value) { onColEnter_ = Value; }
  TNotifyEvent GetOnColExit() const { return onColExit_; }
  void SetOnColExit(const TNotifyEvent& Value) { onColExit_ = Value; }
  TNotifyEvent GetOnSelectionChanged() const { return onSelectionChanged_; }
  void SetOnSelectionChanged(const TNotifyEvent& Value) { onSelectionChanged_ = Value; }
  TNotifyEvent GetOnEditButtonClick() const { return onEditButtonClick_; }
  void SetOnEditButtonClick(const TNotifyEvent& Value) { onEditButtonClick_ = Value; }
  TMovedEvent GetOnColumnMoved() const { return onColumnMoved_; }
  void SetOnColumnMoved(const TMovedEvent& Value) { onColumnMoved_ = Value; }
  // Heard after every change of the left column or top row (not published).
  TNotifyEvent GetOnTopLeftChanged() const { return onTopLeftChanged_; }
  void SetOnTopLeftChanged(const TNotifyEvent& Value) { onTopLeftChanged_ = Value; }

  // Fonts and column widths scaled by M / D.
  void ChangeScale(Integer M, Integer D) override;

  // ---- editor hosting ----
  // The grid's edit text (what its in-place editor last handed over, the key chosen for a list
  // cell as its edit value) goes into the current column's field: through the pick list, the key
  // list (Null for a text without a key), the lookup dataset's key fields, or as the field's text.
  // The column's handlers may free the grid (the program closing the form once a value is given):
  // the answer is then false, and the caller touches nothing of the grid any more.
  bool UpdateEditorData();
  // Text typed into Column's cell and not yet in its field goes there now: the column is leaving
  // the view, after which the editor would reload from the column that becomes current. False
  // when a column's handler freed the grid (and its columns) as the text was written.
  bool WriteBackEditTextOf(TColumnWub* Column);
  bool IsEditorShown();
  // The in-place editor's read-only state when the cell parameters of the cell it has loaded set
  // it (it then decides over the column's), else none.
  std::optional<bool> EditorReadOnlyByCellParams();
  // Ctrl+': the current column's value of the record above is written into the current record.
  void CopyValueFromAbove();
  // The last column showing Field becomes current (pending data posted first); nothing for nil.
  void SelectFieldColumn(TField* Field);
  // The input method the grid and its editor use: the grid's ImeName and ImeMode, or the current
  // column's own where it stores them. ApplyImeSettings also hands them to the platform.
  void UpdateImeSettings();
  void ApplyImeSettings();
  TImeMode GetAppliedImeMode() const { return appliedImeMode_; }
  const TImeName& GetAppliedImeName() const { return appliedImeName_; }
  // The press that opened a hosted editor (client point, message time), reported once.
  void SetLastMouseDown(const TPoint& ClientPos, Integer Time);
  // IInplaceEditHolderWub: a hosted editor may always change its value; its keys and messages
  // are its own, except that it never takes Tab as a character.
  bool HolderAllowsEditing(TWinControl* Editor) override { return true; }
  bool TakeLastMouseDown(TPoint& Pos, Integer& Time) override;
  void PreviewEditorMessage(TWinControl* Editor, TMessage& Message) override {}
  void EditorKeyDown(TWinControl* Editor, Word& Key, TShiftState Shift) override;
  void EditorKeyPress(TWinControl* Editor, WideChar& Key) override;
  void EditorKeyUp(TWinControl* Editor, Word& Key, TShiftState Shift) override {}

protected:
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  // Leaving the grid: an untouched new record is cancelled with dgCancelOnExit, anything else
  // typed is written; a write that fails keeps the focus in the grid.
  void DoExit() override;
  void WMImeStartComposition(TMessage& Message);
  void WMSetFocusData(TMessage& Message);

private:
  TNotifyEvent onTopLeftChanged_;
  TMovedEvent onColumnMoved_;
  TNotifyEvent onColWidthsChanged_, onSortMarkingChanged_, onSumListRecalcAll_, onSumListAfterRecalcAll_, onColEnter_,
      onColExit_, onSelectionChanged_, onEditButtonClick_;
  TGridWubCellMouseEvent onIndicatorTitleMouseDown_;
  TDBGridWubBuildMenuEvent onBuildIndicatorTitleMenu_;
  TDBGridWubColumnEvent onTitleClick_, onCellClick_;
  TGridMoveRecordsEventWub onMoveRecords_;
  TDBGridWubTitleBtnClickEvent onTitleBtnClick_;
  TDBGridWubCheckButtonEvent onCheckButton_;
  void UpdatePickListData(TColumnWub* Column, const String& Text);
  void UpdateKeyPickListData(TColumnWub* Column, const String& Text);
  void UpdateLookupData(TColumnWub* Column, TField* Field, const String& Text);
  bool LocateLookupText(TColumnWub* Column, TField* Field, const String& Text);
  bool AskNotInList(TColumnWub* Column, const String& Text, bool& Recheck);
  TImeMode appliedImeMode_ = imDontCare;
  TImeName appliedImeName_;
  TPoint lastMouseDownPos_;
  Integer lastMouseDownTime_ = 0;

protected:
  // ---- for grids of other column classes (the lookup grid) ----
  // Makes the columns (and the column defaults) again through CreateColumns (and
  // CreateColumnDefValues), which a constructor could not call virtually.
  void RecreateColumns() { columns_.reset(CreateColumns()); }
  void RecreateColumnDefValues() { columnDefValues_.reset(CreateColumnDefValues()); }

  void CreateWnd() override;
  void DefaultHandler(TMessage& Message) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The row detail panel's container is the grid's own: it is stored as the grid's child only with
  // the controls a form placed on it, and ReadState reads such a child into the grid's own.
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  // ---- painting ----
  // Every raw cell goes to the painter of its area.
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void Paint() override;
  void CreateParams(TCreateParams& Params) override;
  virtual void DrawIndicatorCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                                 TGridDrawState State, Word CellType);
  virtual void DrawTitleCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                             TGridDrawState State, Word CellType);
  virtual void DrawTitleButton(TColumnWub* Column, TRect ARect, TDBGirdDrawTitleStateWub& StateRec,
                               TGridDrawState State);
  // The title (or filter) cell DrawTitleCell paints, with its button, for a descendant that paints
  // titles its own way around it; the grid's own painting goes through DrawTitleCell.
  virtual void DrawTitleCellAlternative(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow,
                                        const TRect& ARect, TGridDrawState State, Word CellType) {
    DrawTitleCell(ACol, ARow, AreaCol, AreaRow, ARect, State, CellType);
  }
  virtual void DrawDataCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                            TGridDrawState State, Word CellType);
  // A group row across every column, painted once per pass: the strips of its outer groups, its
  // expand box and its text.
  virtual void DrawGroupRow(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                            TGridDrawState State, Word CellType);
  // The indent of a record row at Level in front of its first cell: the strips of its groups.
  virtual void DrawGroupLevelIndent(Integer DataRow, Integer Level, const TRect& ARect);
  // The grouping panel, in the base grid's top band.
  void DrawOutBoundaryArea(const TRect& ARect) override;
  virtual void DrawGroupLevelButton(const TRect& Rect, TDBGridWubDataGroupLevelWub* Level);
  // A press on a level: its title button pressed, or (without one) the level dragged.
  virtual void GroupingPanelMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  // Level: the active level's place, -1 for a column dragged in from the titles.
  virtual void BeginGroupLevelDrag(Integer Level, Integer X, Integer Y);
  // A level dragged out of the panel and dropped in the titles goes; its column shows again.
  bool EndColumnDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt) override;
  // A press on a group row makes it current; on its expand box it expands or collapses it (with
  // Ctrl every group does the same).
  virtual void ClickGroupRow(TGridCoord Cell, TShiftState Shift, Integer X);
  // Group rows draw no lines between their cells or under them, nor do record rows under the
  // indent of their first cell.
  void CheckDrawCellBorder(Integer ACol, Integer ARow, Integer BorderKind, bool& IsDraw, TColor& BorderColor,
                           bool& IsExtent) override;
  virtual void DrawFooterCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                              TGridDrawState State, Word CellType);
  // The row panel's title band, a record and its footer band: every column in its place.
  virtual void DrawRowPanelTitle(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                                 TGridDrawState State, Word CellType);
  virtual void DrawRowPanelRecord(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                                  TGridDrawState State, Word CellType);
  virtual void DrawRowPanelFooter(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                                  TGridDrawState State, Word CellType);
  // A filter cell: the column's filter text in blue on the window colour moved towards FixedColor,
  // with its drop-down button; any other cell of the filter row in its fixed colour.
  virtual void DrawFilterCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                              TGridDrawState State, Word CellType);
  // ---- the filter row ----
  virtual TInplaceFilterEditWub* CreateFilterEditor();
  // Loads the filter editor for DataCol: its hooks, its text and its list's size.
  virtual void PrepareFilterEditor(Integer DataCol);
  // The filter row is being edited and nothing is selected.
  virtual bool InFilterEditMode();
  // Glyph kinds: 0 the current record, 1 also selected, 2 editing, 3 inserting, 4 during
  // incremental search.
  virtual void DrawIndicatorGlyph(Integer Kind, const TRect& Rect);
  virtual void DrawIndicatorTitleGlyph(bool Light, const TRect& Rect);
  virtual void DrawSortMarker(const TRect& Rect, bool Light);
  // The picture of a graphic field, scaled down into Rect keeping its proportions.
  virtual void DrawGraphicCell(TColumnWub* Column, const TRect& Rect);
  void DrawDataCellContent(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                           TGridDrawState State, Word CellType, TColumnWub* Column, TColCellParamsWub* Params);
  // Paints the background of a hot or highlighted data cell; answers whether it did.
  bool FillDataCellBackground(const TCellPaintWub& Cell, TGridDrawState State, bool CurrentRow);
  void DrawTitleTreeLevels(Integer ACol, THeadTreeNode* Leaf, const TRect& LeafRect);
  void UpdateHotTrackCell(Integer X, Integer Y) override;
  void WMPaint(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  virtual TColumnDefValuesWub* CreateColumnDefValues();
  virtual TDBGridColumnsWub* CreateColumns();
  // Kind sbVertical makes the vertical settings, any other the horizontal.
  virtual TDBGridWubScrollBar* CreateScrollBar(TScrollBarKind Kind);
  bool IsHorzPixelScrolling() override;
  bool IsVertPixelScrolling() override;
  void SetScrollInfoIfChanged(int Bar, Integer Min, Integer Pos, Integer Page, Integer Max) override;
  void UpdatesUnlocked() override;
  // In the row panel: the cell without horizontal scrolling, then the current panel column shown.
  void FocusCell(Integer ACol, Integer ARow, bool MoveAnchor) override;
  // In the row panel the editor lies over the current column's part of the panel, and is loaded
  // again when the current column or record changes.
  void UpdateEdit() override;
  TRect GetEditorRect() override;
  void HideEditor() override;
  void TopLeftChanged() override;
  // The flat border replaces the client edge: the window is made again.
  void FlatChanged() override {
    if (HandleAllocated()) RecreateWnd();
    LayoutChanged();
  }
  void WMHScrollData(TMessage& Message);
  virtual void MapColumnFields();
  virtual void InternalLayout();
  void WMDeferredLayout(TMessage& Message);
  // Queues one relayout for the grid's window (none when one is queued already).
  void PostLayoutMessage();
  void WMVScrollData(TMessage& Message);
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  // Up and down step past the records the grid shows by moving the dataset.
  void ExtendSelectionStep(Integer Directions) override;
  // With dghHotTrack every cell is hot-tracked.
  bool IsHotTrackCell(Integer ACol, Integer ARow) override;
  // A click in a cell goes to the centre.
  void DefaultCellMouseClick(const TGridCoord& Cell, TMouseButton Button, TShiftState Shift, Integer X,
                             Integer Y) override;
  // ---- keys ----
  TInplaceEdit* CreateEditor() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  bool CanEditAcceptKey(WideChar Key) override;
  bool CanEditModify() override;
  bool CanEditShow() override;
  Integer GetEditLimit() override;
  String GetEditMask(Integer ACol, Integer ARow) override;
  String GetEditText(Integer ACol, Integer ARow) override;
  virtual void DoColEnter();
  virtual void DoColExit();
  void WMCharData(TMessage& Message);
  // ---- mouse ----
  // With DragMode dmAutomatic a left press runs the grid's own mouse handling first (the drag
  // mode manual meanwhile): a press on a selected record arms the drag of the selected records,
  // which the next move begins.
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void CalcSizingState(Integer X, Integer Y, TGridStateWub& State, Integer& Index, Integer& SizingPos,
                       Integer& SizingOfs, const TGridDrawGeometry& G) override;
  void CancelGridState() override;
  // The person is dragging a column's border, whether the base grid or the grid itself sizes it.
  bool IsSizingColumn() const { return GetGridState() == gwsColSizing || tracedSizing_.Active; }
  // In the row panel the line runs along the sized title only.
  void CalcSizingLineBounds(const TGridDrawGeometry& G, Integer& LineStart, Integer& LineEnd) override;
  // The moved raw column's column takes its new place.
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  virtual void DoCheckButton(Integer ACol, bool& Enabled);
  virtual void DoTitleBtnClick(Integer ACol, TColumnWub* Column);
  virtual void DoTitleClick(TColumnWub* Column);
  virtual void DoCellClick(TColumnWub* Column);
  void WMTimerData(TMessage& Message);
  void WMKillFocusData(TMessage& Message);
  void WMCancelModeData(TMessage& Message);
  void WMSetCursorData(TMessage& Message);
  // The selection arrow the grid shows at a client point instead of its cursor, or nullptr.
  HCURSOR SelectionCursorAt(Integer X, Integer Y);
  // The mouse at a client point shows the default cursor: no sizing border, no selection arrow.
  bool ShowsDefaultCursorAt(Integer X, Integer Y);
  void WMGetDlgCodeData(TMessage& Message);
  void CMWantSpecialKeyData(TMessage& Message);
  void CMHintShowPause(TMessage& Message);
  void CMHintShow(TMessage& Message);

private:
  // A cell's text as its tool tip would show it: written in Rect (client coordinates) in Font,
  // in a column whose right edge is RightEdge.
  struct TCellTip {
    String Text;
    TFont* Font = nullptr;
    TRect Rect;
    Integer RightEdge = 0;
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = false;
  };
  bool HintCellAt(const TPoint& P, TGridCoord& Cell, Integer& AreaCol, Integer& AreaRow, Word& CellType);
  bool TitleTip(TGridCoord Cell, Integer AreaCol, const TPoint& P, TCellTip& Tip);
  bool FooterTip(TGridCoord Cell, Integer AreaCol, Integer AreaRow, TCellTip& Tip);
  bool DataHint(TColumnWub* Column, TGridCoord Cell, Integer AreaRow, const TPoint& P, THintInfo& Info);
  bool DefaultDataHint(TColumnWub* Column, TGridCoord Cell, const TPoint& P, TDBGridWubDataHintParams& Params);
  bool PlaceClippedTip(const TCellTip& Tip, TColumnWub* Column, TPoint& Pos, Integer& MaxWidth);
  TFont* HintFont();
  friend class TGridDataLinkWub;
  friend class TRowDetailPanelWub;
  friend class TDBGridColumnsWub;
  friend class TColumnWub;
  friend class TDBGridInplaceEdit;
  static Integer ScaleOrKeep(Integer Value, Integer Numerator, Integer Denominator);
  Integer IndentOf(const TColumnWub* Column) const;
  Integer LayoutWidthOf(TColumnWub* Column);
  Integer BaseWidthOf(TColumnWub* Column);
  void ColumnsChanged();
  void ColumnChanged(TColumnWub* Column);
  void EnsureVisibleCurrentColumn();
  void WMSizeData(TMessage& Message);
  // Fits the rows (or, with automatic widths or an indicator that needs another width, the whole
  // layout) to the size the window took while the grid was locked.
  void UpdateAfterResize();
  // UpdateAfterResize once no lock of any kind holds the resize back.
  void ApplyPendingResize();
  // Answers whether the window was made afresh for other bars.
  bool UpdateScrollBarStyle();
  void ApplyTitleHeightSettings();
  void ApplyTitleLines();
  void TakeRawWidths();
  void RescaleRightPart(Integer VisibleIndex, Integer NewWidth);
  bool IsVertBarShown();
  void ScrollDataRows(Integer Distance);
  void ThumbDropped(Integer Pos);
  Integer VertTrackPos(WPARAM WParam);
  void ApplyVertBarInfo(SCROLLINFO Bar);
  void UpdateGridLineColors();
  void TitleImagesChanged(TObject* Sender);
  void TitleFontChanged(TObject* Sender);
  void FooterFontChanged(TObject* Sender);
  void CMFontChangedData(TMessage& Message);
  void CMParentFontChanged(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);
  void StoreFooterColor(TColor Value);
  void SumListChanged(TObject* Sender);
  void SumListRecalcAll(TObject* Sender);
  void SumListAfterRecalcAll(TObject* Sender);
  void SyncResizeOptions(TDBGridOptions NewOptions, TDBGridWubOptions NewOptionsWub);
  void MapBaseOptions(TDBGridOptions Value);
  void RebuildSortMarkedColumns();
  void DropMixedColumns();
  void BindColumnsToFields();
  void RebuildVisibleColumns();
  void SetRawColumnCounts();
  void MeasureDefaultRowHeight();
  void MeasureTitleHeight();
  void FitColumnWidths();
  Integer GridLineWidthUsed() const;
  Integer StepHeight() const;
  Integer VisibleDataRows();
  // Moves the dataset by Distance records; answers how far it moved.
  Integer GridMoveBy(Integer Distance);
  bool HasRecordNumbers();
  bool GroupTitleLeaves();
  void PopUpIndicatorTitleMenu(TGridCoord Cell);
  // The indicator title drawn down, or up again.
  void SetIndicatorTitleDown(bool Value);
  // The title press the mouse holds is the indicator's.
  bool IsIndicatorTitleHeld() const { return pressedTitleRaw_ >= 0 && pressedTitleRaw_ < indicatorOffset_; }
  Integer TitleCellNeed(THeadTreeNode* Cell);
  Integer TitleWidthNeed(TColumnWub* Column);
  Integer CellWidthNeed(TColumnWub* Column);
  Integer FooterWidthNeed(TColumnWub* Column);
  Integer WrappedTextWidth(TFont* Font, const String& Text, Integer Width);
  TColumnWub* CurrentColumn() const;
  TGridDrawState PanelCellState(TGridDrawState State, Integer ARow, TColumnWub* Column);
  // The hot-tracked cell names a data column by its index past the indicator, also in the row
  // panel, where all share one raw column: the raw cell that paints hot-tracked cell Cell.
  TGridCoord HotTrackRawCell(const TGridCoord& Cell) const;
  void UpdatePanelHotTrackCell(Integer X, Integer Y);
  bool IsCellToCellPanel() const;
  TRect RowDetailPanelRect();
  // What the open detail panel adds to the current row; 0 while it is closed.
  Integer OpenDetailPanelHeight();
  // The current row's height above its open detail panel.
  Integer CurrentDataRowHeight();
  // The data rows that take their record's own height: over an in-memory table without its tree
  // view all of them, else none.
  Integer RecordRowsOfOwnHeight();
  bool RowHasDetailPanel(Integer DataRow);
  TRect PaintRowDetailStrip(Integer DataCol, Integer ARow, Integer AreaRow, TRect Rect, TGridDrawState State);
  // Paints the part of the current row's cell that its open panel lies in; answers the record's
  // own part above it.
  TRect PaintRowDetailPanelPart(Integer AreaCol, Integer AreaRow, TRect Rect, Word CellType);
  // The first visible column's Rect less the expander's strip at its near edge.
  TRect BesideRowDetailExpander(TRect Rect);
  // A press on the expander of raw row ARow's record opens or closes its panel, once the record
  // is current.
  void ToggleRowDetailOf(Integer ARow);
  // The keypad's *, + and - toggle, expand and collapse the current node of a tree (a leaf stays
  // as it is); answers whether the key was the tree's.
  bool TreeNodeKeyDown(Word Key, TShiftState Shift);
  // Data row DataRow's node expanded or collapsed (without Expand, only its row made current); the
  // record the table answers becomes current and the rows keep their place on the screen.
  void GoToTreeNode(Integer DataRow, std::optional<bool> Expand);
  bool RowDetailKeyDown(Word Key, TShiftState Shift);
  void FocusRowDetailPanel();
  void CloseRowDetailPanelOfOtherRecord();
  bool RowPanelHorzKey(Integer Step);
  bool RowPanelVertKey(bool Down, bool Extend);
  TPoint ClientToPanel(Integer X, Integer Y, Integer ARow);
  // Column's part of the panel of raw row ARow in client coordinates, as it shows (scrolled,
  // mirrored right to left): its content area, or with Layout its whole cell.
  TRect PanelCellRect(TColumnWub* Column, Integer ARow, bool Layout);
  void RowPanelCellPress(TMouseButton Button, TShiftState Shift, TGridCoord Cell, Integer X, Integer Y);
  // The row panel's titles: pressed, sized by their right and bottom edges, dragged to another
  // place in the panel (a press moved more than 3 pixels; the box shows the title's image, the
  // marker where it would land).
  TColumnWub* PanelTitleColumnAt(Integer X, Integer Y);
  bool IsOverPressedTitle(Integer X, Integer Y);
  bool RowPanelTitlePress(TMouseButton Button, TShiftState Shift, TGridCoord Cell, Integer X, Integer Y);
  void RowPanelSizingState(Integer X, Integer Y, TGridStateWub& State, Integer& Index, Integer& SizingPos,
                           Integer& SizingOfs, const TGridDrawGeometry& G);
  void SizePanelColumnWidth(TColumnWub* Column, Integer Distance, TShiftState Shift);
  void SizePanelColumnLines(TColumnWub* Column, Integer Distance, TShiftState Shift);
  void RowPanelSizingRelease(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  bool ExtendPanelColumnAtBorder(Integer X, Integer Y);
  bool PanelTitleDragStarts(Integer X, Integer Y);
  void BeginDragColumnTitle(TColumnWub* Column);
  void BeginDragBox(TColumnWub* Column, const TRect& Rect);
  void MoveDragBox(TShiftState Shift, Integer X, Integer Y);
  void EndDragColumnTitle(bool Dropped);
  void HideTitleDrag();
  void DrawTitleDragMarker();
  struct TPanelTitleDragWub {
    bool Active = false;
    Integer Column = -1, TargetColumn = -1, TargetLine = 0;
    TRect Box;      // client rectangle of the drag box
    TPoint Offset;  // of the box's corner from the mouse
  } titleDrag_;
  Integer EditedDataColumn(Integer ACol) const;
  void PaintPanelCells(const TRect& Panel, bool Content, TColor Lines,
                       const std::function<void(Integer, TColumnWub*, const TRect&)>& Paint);
  void FillPanel(const TRect& Panel, TColor Color);
  void ApplyRowPanelWidths();
  Integer FirstVisibleIndex() const;
  Integer LastVisibleIndex() const;
  void CtrlKeyDown(Word Key, TShiftState Shift);
  void PlainKeyDown(Word Key, TShiftState Shift);
  void MoveRecords(Integer Distance, bool ToEnd, TShiftState Shift);
  void NextRecord(bool Extend);
  void PriorRecord(bool Extend);
  void TabToInputColumn(bool Forward);
  void CancelFromKeyboard();
  void InsertFromKeyboard();
  void DeleteFromKeyboard();
  void ClearCellFromKeyboard();
  void RunEditKey(TDBGridWubEditAction Action, Integer Command);
  void MoveRecordsExtending(Integer Distance, bool ToEnd);
  void MarkExtendedRow(bool BackTowardsAnchor);
  bool StepsBackTowardsAnchor(Integer Direction);
  TColumnWub* DataColumnAt(Integer ACol) const;
  bool IsInTitleLeaf(Integer ACol, Integer Y);
  bool IsColumnSelectionPoint(Integer X, Integer Y);
  void TraceColumnWidth(Integer X);
  void RestorePressWidths();
  void EndTitlePress();
  void TitleButtonClicked(TColumnWub* Column, TShiftState Shift);
  TColumnWub* ColumnByID(Integer ID) const;
  // Answers whether the grid outlived the handlers of the step and of the double click.
  bool DoubleClickPress(TGridCoord Cell, bool DataCell, TShiftState Shift);
  bool FitColumnAtBorder(Integer X, Integer Y);
  void GridFocusChanged();
  bool OwnEditAction(TBasicAction* Action, TDBGridWubEditAction& Kind, Integer& Command);
  void SizingPress(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void ColumnSelectionPress(TColumnWub* Column, TShiftState Shift);
  void DataCellPress(TMouseButton Button, TShiftState Shift, TGridCoord Cell, Integer AreaCol, bool DataColumn);
  // A press at the client Point that opened the editor over one of its buttons ends the grid's
  // gesture and presses that button; answers whether it did.
  bool PressEditorButton(TPoint Point);
  // Whether the client X lies on Column's button strip in its cell rectangle Cell (at the right,
  // at the left for a right-to-left column).
  bool IsOnButtonStrip(TColumnWub* Column, const TRect& Cell, Integer X);
  void RecordSelectionPress(TMouseButton Button, TShiftState Shift, Integer RowDistance);
  // A press on a record that is selected, where the grid drags automatically, arms the drag.
  bool ArmRecordDrag(TMouseButton Button, TShiftState Shift, bool DataColumn);
  // A release that did not drag the armed records: Ctrl toggles the record with dgRowSelect,
  // otherwise the selection is cleared with dghClearSelection.
  void ReleaseArmedRecordDrag(TShiftState Shift);
  void FollowSelectionDrag(TShiftState Shift, Integer X, Integer Y);
  void FollowColumnSelection(Integer X, Integer Y);
  void ScrollColumnSelection(Integer Direction);
  void MouseTimer(TMessage& Message);
  void IncSearchBackspace();
  void StartIncSearchTimer();
  void StopIncSearchTimer();
  bool IncSearchKeyDown(Word Key, TShiftState Shift);
  bool FindKeyDown(const String& Text);
  bool IsIncSearchTyping(bool ColumnEditable);
  bool IsColumnEditable(TColumnWub* Column);

  TDBGridWubAllowedOperations allowedOperations_{alopInsertWub, alopUpdateWub, alopDeleteWub, alopAppendWub};
  bool autoFitColWidths_ = false;
  std::unique_ptr<TColumnDefValuesWub> columnDefValues_;
  std::unique_ptr<TDBGridColumnsWub> columns_;
  TColumnsWubList visibleColumns_;
  std::unique_ptr<TGridDataLinkWub> dataLink_;
  std::unique_ptr<TFont> titleFont_;
  std::unique_ptr<TBookmarkListWub> selectedRows_;
  std::unique_ptr<TDBGridWubSumList> sumList_;
  TColumnsWubList sortMarkedColumns_;
  std::unique_ptr<TFont> footerFont_;
  std::unique_ptr<TDBGridWubIndicatorTitle> indicatorTitle_;
  std::unique_ptr<TDBGridWubScrollBar> horzScrollBar_, vertScrollBar_;
  std::unique_ptr<TSTDBGridWubFilter> stFilter_;
  std::unique_ptr<TGridRowPanelWub> rowPanel_;
  std::unique_ptr<TRowDetailPanelWub> rowDetailPanel_;
  // Owned as a component of the grid.
  TRowDetailPanelControlWub* rowDetailControl_ = nullptr;
  // The reader's component maker while the grid's children are read: the grid's own container
  // stands for the one a description holds, other components go to the maker there was before.
  TCreateComponentEvent readerCreateComponent_;
  void ReaderCreateComponent(TReader* Reader, TClass ComponentClass, TComponent*& Component);
  // The record the panel was opened for.
  TBookmark rowDetailBookmark_;
  TDBGridWubRowDetailPanelEvent onRowDetailPanelShow_, onRowDetailPanelHide_, onCheckRowHaveDetailPanel_;
  TCustomImageList* titleImages_ = nullptr;
  std::unique_ptr<TChangeLink> titleImagesLink_;
  TColor footerColor_ = clWindow;
  Integer footerRowCount_ = 0;
  Integer frozenCols_ = 0;
  Integer minAutoFitWidth_ = 0;
  TDBGridOptions options_{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                          dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
  TDBGridWubOptions optionsWub_{dghFixed3D,      dghHighlightFocus, dghClearSelection, dghDialogFind,
                                dghColumnResize, dghColumnMove,     dghExtendVertLines};
  bool readOnly_ = false;
  Integer rowHeight_ = 0, rowLines_ = 0;
  bool rowSizingAllowed_ = false;
  Integer titleHeight_ = 0, titleLines_ = 0;
  bool useMultiTitle_ = false;
  Integer vTitleMargin_ = 10;
  TColor evenRowColor_ = clWindow, oddRowColor_ = clWindow;
  bool evenRowColorAssigned_ = false, oddRowColorAssigned_ = false;
  bool sortLocal_ = false;
  bool drawMemoText_ = false;
  Integer contraColCount_ = 0;
  bool drawGraphicData_ = false;
  std::unique_ptr<TColCellParamsWub> cellParams_;
  String editorValueText_;
  Variant editorValue_ = Null();
  // layout state
  Byte layoutLock_ = 0, updateLock_ = 0;
  Byte indicatorOffset_ = 1;
  bool layoutFromDataLink_ = false;
  bool deferredLayoutPosted_ = false;
  bool inDataChanged_ = false;
  bool rowHeightsStale_ = false;
  bool multiLineRows_ = false;
  // The window was resized while the grid was locked.
  bool resizePending_ = false;
  // A data row was sized with the mouse (set by the mouse handling, a later issue).
  bool dataRowSized_ = false;
  Integer cachedDataRowCount_ = -1;
  Integer defaultRowHeight_ = 0, titleRowHeight_ = 0;
  Integer hiddenFrozenCount_ = 0;
  Integer lastPositiveRawColumn_ = -1;
  Integer selectedIndex_ = -1;
  Integer rowPanelWidth_ = 0, rowPanelHeight_ = 0, panelColumn_ = 0;
  // The panel column and row the editor was loaded for.
  TGridCoord panelEditCell_{-1, -1};
  std::unique_ptr<THeadTreeNode> titleTree_ = std::make_unique<THeadTreeNode>("Root", 10, 0);
  std::vector<THeadTreeNode*> titleLeaves_;
  TDBGridWubStyle* style_ = nullptr;
  std::unique_ptr<TDBGridWubSelection> selection_;
  TDBGridWubAllowedSelections allowedSelections_{gstRecordBookmarks, gstRectangle, gstColumns, gstAll};
  bool gridFocused_ = false;
  TDBGridWubCenter* center_ = nullptr;
  TDBGridWubEditActions editActions_;
  bool indicatorTitlePressed_ = false;
  // painting state
  TCellPaintWub PrepareCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState State, Word CellType);
  TRect InsetCell(TRect ARect, bool Is3D, bool Themed) const;
  bool FillFixedCell(const TCellPaintWub& Cell, TColor Background, bool Selected, bool Down);
  void FinishCellEdge(const TCellPaintWub& Cell);
  void DrawIndicatorRecord(const TCellPaintWub& Cell, Integer DataRow, const TRect& GlyphRect, const TRect& NumberRect);
  bool IsActiveControlOfForm();
  void DrawCellValue(TColumnWub* Column, const TRect& Rect, bool Fill, Integer MarginX, Integer MarginY,
                     const String& Text, Integer ImageIndex, Integer CheckboxState, TAlignment Alignment);
  void DuplicatesOf(TColumnWub* Column, Integer DataRow, String& Text, bool& HideTop, bool& HideBottom);
  void DrawRequiredMark(TColumnWub* Column, const TRect& ARect, Integer ARow, const String& Text);
  void DrawIncSearchHighlight(TColumnWub* Column, const TRect& Rect, Integer MarginX, Integer MarginY,
                              const String& Text);
  bool CellButtonsAtCanvasLeft(TColumnWub* Column);
  void DrawCellButtons(TColumnWub* Column, const TCellPaintWub& Cell, Integer ARow, TGridDrawState State,
                       TColor Background);
  // The widths the cell buttons are painted with, also where the mouse finds them: the drop-down
  // button, and a visible edit button (Width below 1 takes the drop-down's), each one pixel wider
  // in a Flat grid without visual themes for the frame strip at its left.
  Integer DropDownCellButtonWidth() const;
  Integer EditCellButtonWidth(TEditButtonWub* Button) const;
  void PaintCellButton(TCanvas* Canvas, TEditButtonStyleWub Style, TRect Rect, bool Pressed, bool Hot, bool Flat,
                       bool Enabled, TColor Background, TBitmap* Glyph);
  void PaintBuffered(HDC WindowDC, const TRect& Area);
  HBITMAP PaintBufferFor(HDC WindowDC, Integer Width, Integer Height);
  struct TPaintBufferDeleter {
    void operator()(HBITMAP Bitmap) const { DeleteObject(Bitmap); }
  };
  // The bitmap a grid of complex layout paints through, kept from one paint to the next while the
  // client area keeps its size: making and clearing one for every paint costs as much as the
  // titles' painting.
  std::unique_ptr<HBITMAP__, TPaintBufferDeleter> paintBuffer_;
  TSize paintBufferSize_;
  // The cells' texts kept as pictures between paints.
  TTextPicturesWub textPictures_;
  bool defaultDrawing_ = true;
  Integer paintingCol_ = -1;
  Integer hotCellButton_ = -1;
  // The mouse is over the group cells of a multi-level title, above its leaf.
  bool mouseAboveTitleLeaf_ = false;
  Integer cellButtonHeight_ = 0;
  // Where the scrollable columns start, as the pass being painted lays them out.
  Integer paintFixedEdge_ = 0;
  Integer pressedTitle_ = -1;
  bool incSearchRunning_ = false;
  String incSearchText_;
  // A character of the WM_CHAR being handled that came in two messages, both halves.
  String typedText_;
  Integer flatBorderWidth_ = 0;
  TDrawColumnWubCellEvent onDrawColumnCell_;
  TDrawDataCellEventWub onDrawDataCell_;
  TGetCellParamsEventWub onGetCellParams_;
  TAdvDrawDataCellEventWub onAdvDrawDataCell_;
  TGetBtnParamsEventWub onGetBtnParams_;
  TGetFooterParamsEventWub onGetFooterParams_;
  TDrawFooterCellEventWub onDrawFooterCell_;
  TDBGridWubHintShowPauseEvent onHintShowPause_;
  TDBGridWubDataHintShowEvent onDataHintShow_;
  std::unique_ptr<TFont> hintFont_;
  TEditButtonsShowOptionsWub editButtonsShowOptions_;
  // The title and footer fonts are taking the parent's font: they keep following it.
  bool followingParentFont_ = false;
  // scrolling state
  bool justTracked_ = false;
  Integer appliedVisibleMode_ = -1;
  Integer previousLeftCol_ = -1, previousTopRow_ = -1;
  bool leftColIsFirst_ = true;
  // keys: the record a Shift-extension started from and its selected state before, and whether
  // passing rows toggles them to the anchor's opposite state instead of selecting them
  TBookmark extendAnchor_;
  bool hasExtendAnchor_ = false, extendAnchorSelected_ = false, extendToggles_ = false;
  bool inColExit_ = false;
  // mouse: the gesture, the press (cell, point, keys), the title button held, a check-box cell
  // pressed, the right button standing for the left in a column move, a traced column sizing, a
  // press the window procedure runs in place of the automatic drag, a drag of records armed
  Byte gesture_ = kGestureNone;
  TGridCoord pressedCell_{-1, -1}, checkPressCell_{-1, -1};
  // The data column of a pressed check-box or image cell: a row panel holds several in one cell.
  Integer checkPressColumn_ = -1;
  TPoint pressPoint_, mousePoint_;
  TShiftState pressShift_;
  Integer pressedTitleRaw_ = -1, pressedTitleData_ = -1;
  bool titlePressTracked_ = false, rightButtonMove_ = false, dataTracking_ = false;
  bool doubleClickPress_ = false, deferredSort_ = false;
  bool dragDeferred_ = false, recordDragArmed_ = false;
  // Fitted widths scale the other columns from their current widths, so every traced step starts
  // again from the columns as they were at the press: each rounding is made once, not summed. The
  // width is measured from where the column started at the press, and a step is skipped only when
  // it asks for the width the last one asked for: fitting rounds the columns again, so neither
  // the column's start nor its width need stay where the mouse put them.
  struct TTracedSizing {
    bool Active = false;
    Integer Index = -1, Offset = 0, Start = 0, Width = 0;
    std::vector<std::pair<Integer, Integer>> PressWidths;  // per column: width, auto-fit base width
  } tracedSizing_;
  Integer scrollTimerInterval_ = -1;
  // incremental search
  bool incSearchMoving_ = false;
  // ---- record moving (dghRecordMoving): records dragged by their indicator cells ----
  // A press on the indicator of a data row starts moving its record (with record selection, only
  // a selected record pressed without Shift, Alt and Ctrl); CheckOnly only answers whether it would.
  virtual bool BeginRecordMoving(Integer X, Integer Y, bool CheckOnly);
  virtual bool CanBeginRecordMoving(Integer Origin, Integer Destination, TPoint MousePt) { return true; }
  // The drop place follows the mouse at (X, Y), scrolling when it is beyond the data rows.
  virtual void GetRecordMovePosition(Integer X, Integer Y);
  // Ends the gesture; with Drop the records move to the drop place when it is another one.
  virtual void EndRecordMoving(Integer X, Integer Y, bool Drop);
  // The selected records, or the dragged one alone, to the data row (at TreeLevel in the tree).
  virtual bool MoveSelectedRecords(Integer ToRow, Integer TreeLevel, bool CheckOnly);
  // OnMoveRecords when assigned, else DefaultMoveRecords, with the data row's record number.
  virtual bool DoMoveRecords(TBMListWub* BookmarkList, Integer ToRow, Integer TreeLevel, bool CheckOnly);
  // The table moves the records; a dataset without the interface only through its registered
  // features (the grid centre's hook).
  virtual bool DefaultMoveRecords(TBMListWub* BookmarkList, Integer ToRecNo, Integer TreeLevel, bool CheckOnly);
  // Where a record dragged to Y would land in the tree: its level (-1 without the tree view) and
  // X, the left of its node; an X given further right nests it deeper, at most one level below the
  // node above.
  virtual void GetTreeNodeIndent(Integer Y, Integer& X, Integer& Level);
  // The data row at height Y, held to the data rows.
  Integer RecordMoveRowAt(Integer Y);
  // in-memory-table rows
  // The tree's node button of the data row at (X, Y), in the first visible column: true when the
  // point lies in the row's tree indent; unless CheckOnly a press on the node's own button toggles
  // it, and a press beside it makes the row current.
  virtual bool ClickTreeNodeButton(Integer X, Integer Y, bool CheckOnly);
  // Paints the tree area of a data row's first visible column; answers the rectangle left for
  // the cell.
  virtual TRect DrawTreeNodeCell(Integer ACol, Integer DataRow, TGridDrawState State, const TRect& Rect);
  // The background of the strips in front of a record's first cell (its tree, its expander).
  TColor StripColor(Integer ACol, Integer DataRow, TGridDrawState State);
  bool IsTreeViewActive() const;
  void UpdateMemTableRowCount();
  // The current row moves to the table's current record.
  // The current row follows the table's current record; false when the scroll freed the grid.
  bool FollowCurrentIndex();
  Integer ActiveDataRow();
  SCROLLINFO RowModeVertBar();
  void RowModeVScroll(WORD Code, Integer TrackPos);
  void RowModeWheel(TShiftState Shift, const TPoint& MousePos, Integer Direction);
  // A row notification of the table while grouping is in force: the group tree follows it.
  void GroupedRowChanged(Integer Index, Integer Kind);
  // Group rows: the row being addressed, the group rows painted in this pass (with the region
  // they were painted in), and the dataset being moved to the current node.
  void SetActiveGroupRow(Integer DataRow);
  bool FollowCurrentGroupRecord();
  // The dataset moved by others: the rows scroll so that the current row keeps its place.
  void KeepCurrentGroupRowPlace();
  TGroupDataTreeNodeWub* GroupRecordNode(Integer RecordIndex) const;
  Integer FlatIndexOf(TGroupDataTreeNodeWub* Node) const;
  TRect GroupRowRect(Integer ACol, const TRect& ARect);
  void DrawGroupStrips(TRect Strip, Integer DataRow, Integer Levels);
  std::vector<std::pair<TGroupDataTreeNodeWub*, bool>> paintedGroupRows_;
  bool groupSyncing_ = false;
  // The grouping panel: the levels' buttons, the level pressed (and whether it is drawn down),
  // the level or column dragged, and a level dragged out into the titles.
  void UpdateHotGroupLevel(Integer X, Integer Y);
  Integer GroupPanelX(Integer X);
  // A rectangle laid out from the left as the client shows it, or a client rectangle as laid out
  // from the left: right to left the two mirror each other.
  TRect MirrorForReading(const TRect& Rect);
  Integer GroupLevelAt(Integer X, Integer Y);
  bool LevelFilterSignHit(Integer Level, Integer X, Integer Y, TRect& Sign);
  void TrackGroupLevelPress(Integer X, Integer Y);
  void EndGroupLevelPress();
  void ShowGroupLevelDropLine(Integer X);
  void GroupLevelDragMove(TShiftState Shift, Integer X, Integer Y);
  bool FollowColumnIntoGroupPanel(Integer X, Integer Y);
  void EndGroupLevelDrag(bool Drop, Integer X, Integer Y);
  std::vector<TRect> groupButtons_;
  Integer pressedGroupLevel_ = -1, draggedGroupLevel_ = -1, draggedGroupColumn_ = -1;
  bool groupLevelDown_ = false;
  TGridDataGroupLevelWub* levelDraggedOut_ = nullptr;
  IMemTableWub* memTable_ = nullptr;
  std::unique_ptr<TDBGridWubDataGroupsWub> dataGrouping_;
  TDBGridWubGroupRowTextEvent onDataGroupGetRowText_;
  TGetDBGridWubRowHeightEvent onGetRowHeight_;
  TNotifyEvent onActiveGroupingStructChanged_;
  TDataSet* memTableDataSet_ = nullptr;
  Integer activeRowSaved_ = -1;
  bool requestingRows_ = false;
  bool treeClicking_ = false;  // a node is toggled: the current cell keeps its column in view
  struct {
    Integer Origin = -1, Destination = -1;            // raw rows
    Integer OriginLevel = -1, DestinationLevel = -1;  // tree levels, -1 without the tree view
    TBookmark Bookmark;                               // the dragged record
    Integer LineX = 0, LineWidth = 0;                 // the drop line as drawn
    bool LineDrawn = false;
  } recordMove_;
  // The record-moving gesture scrolls one row towards Direction.
  void ScrollRecordMove(Integer Direction);
  struct {
    TBookmark Bookmark;
    Integer Offset = 0;
  } savedPosition_;
  Integer incSearchInterval_ = -1;
  // the filter row: its editor, the column being edited, the title drop-down list and the column
  // it was opened for
  TInplaceFilterEditWub* filterEditor_ = nullptr;  // owned as a component
  Integer filterCol_ = -1;
  bool filterEditing_ = false;
  TPopupListboxWub* filterList_ = nullptr;  // owned as a component
  bool filterListOpen_ = false;
  TColumnWub* filterListColumn_ = nullptr;
  TRect filterListButton_;  // the in-title button that opened the list; empty when none did
  TGridDataGroupLevelWub* filterListLevel_ = nullptr;
  TColumnWub* filterListChosenFor_ = nullptr;  // while the entry chosen as the list closed runs
  TNotifyEvent onApplyFilter_;
  TFillSTFilterListValuesEventWub onFillSTFilterListValues_;
  TColor FilterCellColor();
  TRect FilterCellRect(Integer DataCol);
  void ScrollToFilterColumn(Integer DataCol);
  void FilterEditorCloseUp(TObject* Sender, bool Accept);
  void FilterEditorBeforeCloseUp(TObject* Sender, bool& Accept);
  void FilterEditorDropDown(TObject* Sender);
  void FilterEditorKeyPress(TObject* Sender, WideChar& Key);
  void FilterEditorExit(TObject* Sender) {}
  void FilterEditorKeyDown(Word& Key, TShiftState Shift);
  void StepFilterColumn(Integer Direction, bool FromEdge);
  bool FilterCellPress(TMouseButton Button, TGridCoord Cell, Integer X, Integer Y);
  bool TitleFilterButtonPress(TGridCoord Cell, Integer X, Integer Y);
  // A cancel mode sent by a press on the title list itself (or its size grip), or by a press on
  // the grid over the button that opened the list.
  bool IsFilterListOwnPress(TControl* Sender);
  bool FilterRowKeyDown(Word& Key, TShiftState Shift);
  void FilterListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void FilterListKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void RunFilterListItem(TPopupListboxWub* List, TSTColumnFilterWub* Filter, bool CloseAccepting);
};

// The data grid the forms place: the published settings of TCustomDBGridWub.
class TDBGridWub : public TCustomDBGridWub {
  VCL_DECLARE_CLASS(TDBGridWub, TCustomDBGridWub)
public:
  using TCustomDBGridWub::TCustomDBGridWub;
  static void DescribePublished(TPublishedInfo& P);
};

// Makes the grid's classes known to the form reader.
void RegisterDBGridWubClasses();

// Set, no grid paints through a bitmap first.
extern bool DBGridWubNoDoubleBuffer;
