#pragma once
// TDBGrid: a grid showing the records of a dataset through a data source, one column per field.
//
// Records: the grid holds a data link whose window (BufferCount) is the number of data rows that
// fit, so painting reads only the records on screen, and moving (keys, wheel, scroll bar, clicks)
// moves the dataset; nothing walks the dataset to show it. The vertical scroll bar shows RecNo
// among RecordCount.
//
// Columns: Columns holds TColumn items. While none were given (State csDefault) the grid makes one
// for every visible field of the dataset whenever its fields change; columns given in code or in a
// description (csCustomized) stay as they are. FieldCount/Fields are the fields of the visible
// columns, valid whether or not the grid has a window.
//
// Editing (dgEditing): typing into a cell puts the dataset in edit state and shows the in-place
// editor; Enter writes the text into the field and posts, moving to another record posts through
// the dataset, Esc cancels the edit. Insert inserts a record, Down on the last record appends one,
// Ctrl+Del deletes the current record after "Delete record?" (dgConfirmDelete).

#include <memory>
#include <vector>

#include "platform/data/DB.h"
#include "platform/vcl/DataAware.h"
#include "platform/vcl/Grids.h"

class TCustomDBGrid;
class TColumn;
class TGridDataLink;

enum TDBGridOption {
  dgEditing,
  dgAlwaysShowEditor,
  dgTitles,
  dgIndicator,
  dgColumnResize,
  dgColLines,
  dgRowLines,
  dgTabs,
  dgRowSelect,
  dgAlwaysShowSelection,
  dgConfirmDelete,
  dgCancelOnExit,
  dgMultiSelect
};
VCL_ENUM_TYPEINFO(TDBGridOption, "dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize",
                  "dgColLines", "dgRowLines", "dgTabs", "dgRowSelect", "dgAlwaysShowSelection", "dgConfirmDelete",
                  "dgCancelOnExit", "dgMultiSelect")
using TDBGridOptions = Set<TDBGridOption>;

// Scoped: the editors' container border styles name a cbsNone of their own, and a program that
// places both kinds of control includes both headers. Stored forms keep the plain names.
enum class TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
VCL_ENUM_TYPEINFO(TColumnButtonStyle, "cbsAuto", "cbsEllipsis", "cbsNone")

enum TDBGridColumnsState { csDefault, csCustomized };
VCL_ENUM_TYPEINFO(TDBGridColumnsState, "csDefault", "csCustomized")

// The properties a column holds itself rather than taking from its field or grid.
enum TColumnValue {
  cvColor,
  cvWidth,
  cvFont,
  cvAlignment,
  cvReadOnly,
  cvTitleColor,
  cvTitleCaption,
  cvTitleAlignment,
  cvTitleFont
};
using TColumnValues = Set<TColumnValue>;

using TDrawColumnCellEvent =
    TEvent<void(TObject* Sender, const TRect& Rect, Integer DataCol, TColumn* Column, TGridDrawState State)>;
using TDrawDataCellEvent = TEvent<void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State)>;
using TDBGridClickEvent = TEvent<void(TColumn* Column)>;

// A column's title: caption (default: the field's display label), alignment, colour, font.
class TColumnTitle : public TPersistent {
  VCL_DECLARE_CLASS(TColumnTitle, TPersistent)
public:
  explicit TColumnTitle(TColumn* Column);
  ~TColumnTitle() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  TColumn* GetColumn() const { return column_; }
  TAlignment GetAlignment() const;
  void SetAlignment(TAlignment Value);
  String GetCaption() const;
  void SetCaption(const String& Value);
  TColor GetColor() const;
  void SetColor(TColor Value);
  TFont* GetFont() const;
  void SetFont(TFont* Value) { font_->Assign(Value); }
  void RestoreDefaults();

private:
  void FontChanged(TObject*);
  TColumn* column_;
  TAlignment alignment_ = taLeftJustify;
  String caption_;
  TColor color_ = clBtnFace;
  std::unique_ptr<TFont> font_;
};

// One column: the field it shows (by name), its width, colours, font, alignment, title, whether it
// is shown and editable, and the values offered in its editor (PickList).
class TColumn : public TCollectionItem {
  VCL_DECLARE_CLASS(TColumn, TCollectionItem)
public:
  using CreateArg = TCollection*;
  explicit TColumn(TCollection* Collection);
  ~TColumn() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  String GetDisplayName() override;

  TCustomDBGrid* GetGrid() const;
  // The dataset's field named FieldName (nullptr without dataset or field).
  TField* GetField() const;
  void SetField(TField* Value);
  const String& GetFieldName() const { return fieldName_; }
  void SetFieldName(const String& Value);
  Integer GetWidth() const;
  void SetWidth(Integer Value);
  // The width without a stored one: the field's display width in digits, or the title's.
  Integer GetDefaultWidth() const;
  TAlignment GetAlignment() const;
  // The alignment when Field is the column's field, for a caller that holds it already.
  TAlignment GetAlignmentFor(TField* Field) const;
  void SetAlignment(TAlignment Value);
  TColor GetColor() const;
  void SetColor(TColor Value);
  TFont* GetFont() const;
  void SetFont(TFont* Value) { font_->Assign(Value); }
  bool GetReadOnly() const;
  void SetReadOnly(bool Value);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  TStrings* GetPickList() const { return pickList_.get(); }
  void SetPickList(TStrings* Value) { pickList_->Assign(Value); }
  TColumnButtonStyle GetButtonStyle() const { return buttonStyle_; }
  void SetButtonStyle(TColumnButtonStyle Value);
  Integer GetDropDownRows() const { return dropDownRows_; }
  void SetDropDownRows(Integer Value) { dropDownRows_ = Value; }
  TColumnTitle* GetTitle() const { return title_.get(); }
  void SetTitle(TColumnTitle* Value) { title_->Assign(Value); }
  TColumnValues GetAssignedValues() const { return assigned_; }
  void RestoreDefaults();

private:
  friend class TColumnTitle;
  friend class TDBGridColumns;
  void ValueChanged(TColumnValue Value);
  void FontChanged(TObject*);
  TFont* GetGridFont() const;
  String fieldName_;
  Integer width_ = 0;
  TAlignment alignment_ = taLeftJustify;
  TColor color_ = clWindow;
  bool readOnly_ = false;
  bool visible_ = true;
  TColumnButtonStyle buttonStyle_ = TColumnButtonStyle::cbsAuto;
  Integer dropDownRows_ = 7;
  TColumnValues assigned_;
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TStringList> pickList_;
  std::unique_ptr<TColumnTitle> title_;
  bool defaultColumn_ = false;  // made by the grid for a field, not given
};

class TDBGridColumns : public TCollection {
  VCL_DECLARE_CLASS(TDBGridColumns, TCollection)
public:
  TDBGridColumns(TCustomDBGrid* Grid, TClass ColumnClass);
  TColumn* Add() { return static_cast<TColumn*>(TCollection::Add()); }
  TColumn* GetItem(Integer Index) const { return static_cast<TColumn*>(TCollection::GetItem(Index)); }
  TColumn* operator[](Integer Index) const { return GetItem(Index); }
  TCustomDBGrid* GetGrid() const { return grid_; }
  TPersistent* GetOwner() const override;
  // csDefault when every column was made by the grid; setting csDefault drops the given columns.
  TDBGridColumnsState GetState() const;
  void SetState(TDBGridColumnsState Value);
  // Replaces the columns with one for every visible field.
  void RebuildColumns();
  void RestoreDefaults();

protected:
  void Update(TCollectionItem* Item) override;

private:
  TCustomDBGrid* grid_;
};

// The records chosen in a dgMultiSelect grid, as bookmarks in dataset order.
class TBookmarkList {
public:
  explicit TBookmarkList(TCustomDBGrid* Grid) : grid_(Grid) {}
  Integer GetCount() const { return Integer(items_.size()); }
  const TBookmark& GetItems(Integer Index) const;
  const TBookmark& operator[](Integer Index) const { return GetItems(Index); }
  bool GetCurrentRowSelected() const;
  void SetCurrentRowSelected(bool Value);
  void Clear();
  // Deletes the chosen records from the dataset.
  void Delete();
  bool Find(const TBookmark& Item, Integer& Index) const;
  Integer IndexOf(const TBookmark& Item) const;
  // Drops the bookmarks whose records are gone; true when one was dropped.
  bool Refresh();

private:
  TDataSet* GetDataSet() const;
  TCustomDBGrid* grid_;
  std::vector<TBookmark> items_;
};

// The grid's link to its data source: its window is the grid's data rows.
class TGridDataLink : public TDataLink {
  VCL_DECLARE_CLASS(TGridDataLink, TDataLink)
public:
  explicit TGridDataLink(TCustomDBGrid* Grid) : grid_(Grid) { SetVisualControl(true); }

protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(Integer Distance) override;
  void EditingChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

private:
  TCustomDBGrid* grid_;
};

class TCustomDBGrid : public TDataLinkControl<TCustomGrid, TGridDataLink> {
  VCL_DECLARE_CLASS(TCustomDBGrid, TCustomGrid)
public:
  explicit TCustomDBGrid(TComponent* AOwner);
  ~TCustomDBGrid() override;
  static void DescribeMessages(TMessageMapBuilder<TCustomDBGrid>& M);

  TDBGridColumns* GetColumns() const { return columns_.get(); }
  void SetColumns(TDBGridColumns* Value) { columns_->Assign(Value); }
  TDBGridOptions GetOptions() const { return dbOptions_; }
  void SetOptions(TDBGridOptions Value);
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  TFont* GetTitleFont() const { return titleFont_.get(); }
  void SetTitleFont(TFont* Value) { titleFont_->Assign(Value); }

  // The fields of the visible columns.
  Integer GetFieldCount() const;
  TField* GetFields(Integer Index) const;
  TField* GetSelectedField() const;
  void SetSelectedField(TField* Value);
  // The current column among the columns (-1 without columns).
  Integer GetSelectedIndex() const;
  void SetSelectedIndex(Integer Value);
  TBookmarkList* GetSelectedRows() { return &selectedRows_; }

  // Paints a cell's value the grid's way (used from OnDrawColumnCell / OnDrawDataCell).
  void DefaultDrawColumnCell(const TRect& Rect, Integer DataCol, TColumn* Column, TGridDrawState State);
  void DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);

  TDrawColumnCellEvent GetOnDrawColumnCell() const { return onDrawColumnCell_; }
  void SetOnDrawColumnCell(const TDrawColumnCellEvent& Value) { onDrawColumnCell_ = Value; }
  TDrawDataCellEvent GetOnDrawDataCell() const { return onDrawDataCell_; }
  void SetOnDrawDataCell(const TDrawDataCellEvent& Value) { onDrawDataCell_ = Value; }
  TDBGridClickEvent GetOnCellClick() const { return onCellClick_; }
  void SetOnCellClick(const TDBGridClickEvent& Value) { onCellClick_ = Value; }
  TDBGridClickEvent GetOnTitleClick() const { return onTitleClick_; }
  void SetOnTitleClick(const TDBGridClickEvent& Value) { onTitleClick_ = Value; }
  TNotifyEvent GetOnColEnter() const { return onColEnter_; }
  void SetOnColEnter(const TNotifyEvent& Value) { onColEnter_ = Value; }
  TNotifyEvent GetOnColExit() const { return onColExit_; }
  void SetOnColExit(const TNotifyEvent& Value) { onColExit_ = Value; }
  TMovedEvent GetOnColumnMoved() const { return onColumnMoved_; }
  void SetOnColumnMoved(const TMovedEvent& Value) { onColumnMoved_ = Value; }
  TNotifyEvent GetOnEditButtonClick() const { return onEditButtonClick_; }
  void SetOnEditButtonClick(const TNotifyEvent& Value) { onEditButtonClick_ = Value; }

protected:
  friend class TGridDataLink;
  friend class TDBGridColumns;
  friend class TColumn;
  friend class TBookmarkList;
  void Loaded() override;
  void BeforeDestruction() override;
  void DataSourceChanged() override { LayoutChanged(); }
  void CreateWnd() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  void DoExit() override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  bool IsCellOpaque(Integer ACol, Integer ARow) override;
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void ColWidthsChanged() override;
  void CurrentMoved(const TGridCoord& Old) override;
  bool SelectCell(Integer ACol, Integer ARow) override;
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  bool CanEditShow() override;
  bool CanEditModify() override;
  bool CanEditAcceptKey(WideChar Key) override;
  Grids::TInplaceEdit* CreateEditor() override;
  void UpdateEditor(Grids::TInplaceEdit* Editor) override;
  void EditButtonClick() override;
  void UpdateVertScrollBar() override;
  void VertScroll(Integer Code, Integer Pos) override;
  void WMSize(TMessage& Message);
  virtual void DrawColumnCell(const TRect& Rect, Integer DataCol, TColumn* Column, TGridDrawState State);
  virtual void CellClick(TColumn* Column);
  virtual void TitleClick(TColumn* Column);
  virtual TDBGridColumns* CreateColumns();

  // ---- what the data link reports ----
  void LinkActive(bool Value);
  void DataChanged();
  void Scrolled(Integer Distance);
  void EditingChanged();
  void RecordChanged(TField* Field);
  void UpdateData();
  // The columns or options changed: default columns, counts, widths.
  void LayoutChanged();

private:
  TDrawColumnCellEvent onDrawColumnCell_;
  TDrawDataCellEvent onDrawDataCell_;
  TDBGridClickEvent onCellClick_;
  TDBGridClickEvent onTitleClick_;
  TNotifyEvent onColEnter_;
  TNotifyEvent onColExit_;
  TMovedEvent onColumnMoved_;
  TNotifyEvent onEditButtonClick_;
  Integer GetIndicatorOffset() const { return dbOptions_.Contains(dgIndicator) ? 1 : 0; }
  Integer GetTitleOffset() const { return dbOptions_.Contains(dgTitles) ? 1 : 0; }
  TDataSet* GetActiveDataSet() const;
  TColumn* ColumnAt(Integer GridCol) const;
  bool HasStaleDefaultColumns() const;
  void UpdateRowCount();
  void UpdateActive();
  void UpdateBaseOptions();
  void DrawTitleCell(TColumn* Column, const TRect& Rect);
  void DrawIndicatorCell(Integer DataRow, const TRect& Rect);
  void DrawDataCell(Integer ACol, Integer DataRow, const TRect& Rect, TGridDrawState State);
  bool IsRowMultiSelected() const;
  void MoveToRecord(Integer DataRow);
  void ClickSelect(TShiftState Shift);
  void DeleteCurrent();
  void CommitEditor();
  bool HasFocus();
  void CancelEditing();
  void MoveDown();
  void MoveUp();
  void TabTo(bool Forward);
  bool CanModifyData() const;
  void WriteText(const TRect& Rect, const String& Text, TAlignment Alignment);
  Integer GetDefaultRowHeightForFont();

  std::unique_ptr<TDBGridColumns> columns_;
  std::unique_ptr<TFont> titleFont_;
  TBookmarkList selectedRows_{this};
  TDBGridOptions dbOptions_{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                            dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
  bool readOnly_ = false;
  Integer layoutLock_ = 0;
  TGridCoord downCell_{-1, -1};
  bool editOnUp_ = false;  // a click on the current cell shows the editor when the button goes up
  TBookmark anchorBookmark_;
};

class TDBGrid : public TCustomDBGrid {
  VCL_DECLARE_CLASS(TDBGrid, TCustomDBGrid)
public:
  explicit TDBGrid(TComponent* AOwner) : TCustomDBGrid(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
};

// Registers the grid family (TDrawGrid, TStringGrid, TDBGrid and its TColumn) for descriptions.
void RegisterGridClasses();
