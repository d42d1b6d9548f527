#pragma once
// The lookup grid: a data grid that lists the records of a list dataset, highlights the record
// whose key equals the current key value, and writes the key of the record picked into the key
// field of a second, "data" dataset. Its list, key and display fields come from a single lookup
// data field, or are set directly. An optional special row above the records stands for a value
// outside the list.
//
// The pop-up data grid is the same grid shown as a drop-down window under an editor: it never
// takes the focus, follows the mouse, tells its owner when to close and carries a size grip.
//
// Datasets of this system offer no in-memory table, so the list always works through the grid's
// window of buffered records.

#include <functional>
#include <memory>
#include <vector>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubScrollBars.h"

class TDBLookupGridWub;

// ---- The data link ------------------------------------------------------------------------------

// The link to the dataset holding the key field.
class TLookupGridDataLinkWub : public TDataLink {
  VCL_DECLARE_CLASS(TLookupGridDataLinkWub, TDataLink)
public:
  explicit TLookupGridDataLinkWub(TDBLookupGridWub* Grid) : grid_(Grid) {}
  TDBLookupGridWub* GetGrid() const { return grid_; }

protected:
  void ActiveChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void FocusControl(TField*& Field) override;

private:
  TDBLookupGridWub* grid_;
};

// ---- Columns ------------------------------------------------------------------------------------

class TDBLookupGridColumnWub;

// A column's cell in the special row: its own text, colour and font once assigned, else the
// special row's.
class TGridColumnSpecCellWub : public TPersistent {
  VCL_DECLARE_CLASS(TGridColumnSpecCellWub, TPersistent)
public:
  explicit TGridColumnSpecCellWub(TDBLookupGridColumnWub* Column);
  ~TGridColumnSpecCellWub() override;
  static void DescribePublished(TPublishedInfo& P);
  // Text, colour and, where the source assigned it, the font.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  String GetText() const;
  void SetText(const String& Value);
  TColor GetColor() const;
  void SetColor(TColor Value);
  TFont* GetFont();
  void SetFont(TFont* Value) { font_->Assign(Value); }
  bool IsTextAssigned() const { return textAssigned_; }
  bool IsColorAssigned() const { return colorAssigned_; }
  bool IsFontAssigned() const { return fontAssigned_; }

private:
  // The special row of the column's lookup grid, nullptr outside one.
  TSpecRowWub* GridSpecRow() const;
  void FontChanged(TObject* Sender);

  TDBLookupGridColumnWub* column_;
  std::unique_ptr<TFont> font_;
  TColor color_ = clWindow;
  String text_;
  bool textAssigned_ = false, colorAssigned_ = false, fontAssigned_ = false;
};

// A column of the lookup grid: a data grid column with its special-row cell.
class TDBLookupGridColumnWub : public TDBGridColumnWub {
  VCL_DECLARE_CLASS(TDBLookupGridColumnWub, TDBGridColumnWub)
public:
  explicit TDBLookupGridColumnWub(TCollection* Collection);
  ~TDBLookupGridColumnWub() override;
  static void DescribePublished(TPublishedInfo& P);

  TGridColumnSpecCellWub* GetSpecCell() const { return specCell_.get(); }
  void SetSpecCell(TGridColumnSpecCellWub* Value) { specCell_->Assign(Value); }
  // The lookup grid the column belongs to, nullptr in another grid (GetLookupGrid is the grid of
  // the column's own drop-down box).
  TDBLookupGridWub* GetOwningLookupGrid() const;
  // An automatic column's width set while the grid sizes it.
  void SetWidth(Integer Value) override;
  // A moved column takes its special-row text along; the grid's own columns also reorder the list
  // fields. A title drag moves the column through here too.
  void SetIndex(Integer Value) override;

private:
  std::unique_ptr<TGridColumnSpecCellWub> specCell_;
};

// The lookup grid's column defaults: only the end ellipsis, the titles' and the tool tips.
class TDBLookupGridColumnDefValuesWub : public TColumnDefValuesWub {
  VCL_DECLARE_CLASS(TDBLookupGridColumnDefValuesWub, TColumnDefValuesWub)
public:
  using TColumnDefValuesWub::TColumnDefValuesWub;
  static void DescribePublished(TPublishedInfo& P);
};

// ---- The lookup grid ----------------------------------------------------------------------------

class TDBLookupGridWub : public TCustomDBGridWub {
  VCL_DECLARE_CLASS(TDBLookupGridWub, TCustomDBGridWub)
public:
  // Typed characters form one search text while they come within this many milliseconds.
  static constexpr DWORD SearchPause = 2000;
  // The longest search text, in characters.
  static constexpr Integer MaxSearchLength = 32;
  // RowCount is kept within these.
  static constexpr Integer MinRows = 1, MaxRows = 100;

  explicit TDBLookupGridWub(TComponent* AOwner);
  ~TDBLookupGridWub() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TDBLookupGridWub>& M);

  // ---- the data side: the dataset holding the key ----
  TDataSource* GetDataSource() const { return lookupLink_->GetDataSource(); }
  void SetDataSource(TDataSource* Value);
  const String& GetDataField() const { return dataFieldName_; }
  void SetDataField(const String& Value);
  TLookupGridDataLinkWub* GetLookupDataLink() const { return lookupLink_.get(); }
  bool GetReadOnly() const { return lookupLink_->GetReadOnly(); }
  void SetReadOnly(bool Value) { lookupLink_->SetReadOnly(Value); }

  // ---- the list side ----
  // The grid's own data source; in lookup mode the lookup field's dataset.
  TDataSource* GetListSource() const { return TCustomDBGridWub::GetDataSource(); }
  void SetListSource(TDataSource* Value);
  const String& GetKeyField() const { return keyFieldName_; }
  void SetKeyField(const String& Value);
  const String& GetListField() const { return listFieldName_; }
  void SetListField(const String& Value);
  Integer GetListFieldIndex() const { return listFieldIndex_; }
  void SetListFieldIndex(Integer Value);
  const Variant& GetKeyValue() const { return keyValue_; }
  void SetKeyValue(const Variant& Value);
  TSpecRowWub* GetSpecRow() const { return specRow_.get(); }
  void SetSpecRow(TSpecRowWub* Value) { specRow_->Assign(Value); }
  bool GetShowTitles() const { return GetOptions().Contains(dgTitles); }
  void SetShowTitles(bool Value);
  // The rows of records the grid shows (hides the base grid's count of raw rows).
  Integer GetRowCount() const { return rowCount_; }
  void SetRowCount(Integer Value);
  // The list columns fit the client width (hides the data grid's setting, which this one drives).
  bool GetAutoFitColWidths() const { return autoFit_; }
  void SetAutoFitColWidths(bool Value);
  void SetUseMultiTitle(bool Value);
  TDBLookupGridWubOptions GetLookupOptions() const { return lookupOptions_; }
  void SetLookupOptions(TDBLookupGridWubOptions Value);

  // ---- the state ----
  bool IsLookupMode() const { return lookupMode_; }
  bool IsListActive() const { return listActive_; }
  // The field whose text stands for the selection, and the list's fields.
  TField* GetListFieldObject() const { return listField_; }
  const std::vector<TField*>& GetListFields() const { return listFields_; }
  // The fields that carry the key in the data dataset, and their names joined by ";".
  const std::vector<TField*>& GetKeyCarryFields() const { return keyCarryFields_; }
  const String& GetKeyCarryNames() const { return keyCarryNames_; }
  // The selection's text: the special row's cell or the list field's display text.
  const String& GetSelectedText() const { return selectedText_; }
  const String& GetSearchText() const { return searchText_; }
  // The records in the list's window and the current one's place in it.
  Integer GetListRecordCount() const { return recordCount_; }
  Integer GetListRecordIndex() const { return recordIndex_; }
  // The key value's record is the grid's current row.
  bool HasDataLinkRow() const { return hasDataLinkRow_; }
  // The sum of the visible columns' widths (their auto-fit base widths while auto-fitting), with
  // one line each under dgColLines: what a drop-down takes to show them.
  Integer TotalColumnsWidth();
  Integer GetSpecRowHeightUsed() const { return specRowHeight_; }
  // The interval the scroll timer runs at while the mouse drags outside the list, -1 when off.
  Integer GetTrackInterval() const { return trackInterval_; }

  // ---- the operations ----
  virtual bool CanModifyKey();
  virtual bool CanLocateKey() { return true; }
  virtual Integer BorderSize();
  virtual Integer SpecRowHeight();
  virtual Integer ListRowHeight();
  virtual void KeyValueChanged();
  virtual void UpdateListState();
  virtual void ProcessSearchKey(const String& Character);
  virtual void SelectKeyValue(const Variant& Value);
  virtual void LookupSpecRowChanged(TObject* Sender);
  virtual void UpdateColumnsWidth();
  virtual void DataLinkChanged();
  virtual void ListLinkChanged();
  virtual bool LocateKey();
  // The data link's record changed (Field nullptr: any).
  void DataRecordChanged(TField* Field);
  // The current list record becomes the selection.
  void SelectCurrent();
  // The special row becomes the selection.
  void SelectSpecRow();
  // A press at client height Y selects what lies there; without RetryRefused not when that is the
  // key the data side refused at the last try (the mouse following the records tries each once).
  // False when the list dataset's handlers freed the grid as the list moved.
  bool SelectAt(Integer Y, bool RetryRefused = true);
  // A client point lies on a record's data cell, or on the visible special row.
  bool IsRecordCellAt(Integer X, Integer Y);
  bool IsSpecRowAt(Integer X, Integer Y);

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  // The special row, while visible, stands in the filter row's place.
  Integer GetFilterRowCount() const override;
  // The list's state follows every layout.
  void LayoutChanged() override;
  // The grid can take the focus now.
  bool CanTakeFocus();

protected:
  void CreateWnd() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  void ColWidthsChanged() override;
  TDBGridColumnsWub* CreateColumns() override;
  TColumnDefValuesWub* CreateColumnDefValues() override;
  void DrawTitleCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                     TGridDrawState State, Word CellType) override;
  // The special row, painted in the filter row's place.
  void DrawFilterCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow, const TRect& ARect,
                      TGridDrawState State, Word CellType) override;
  bool IsCell3D(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState State) override;
  bool GetCellColors(Integer ACol, Integer ARow, Integer DataCol, Integer DataRow, TGridDrawState& State,
                     TColor& Background, TFont* AFont) override;
  void DataChanged() override;
  void MapColumnFields() override;
  void LinkActive(bool Value) override;
  void Scroll(Integer Distance) override;
  void UpdateActiveRow() override;
  void UpdateVertScrollBar() override;
  // Beyond the list the mouse scrolls it, faster the further away.
  virtual void TimerScroll();
  // A mouse or key action of the user runs.
  virtual void BeginUserAction() {}
  virtual void EndUserAction() {}

  void WMGetDlgCode(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMVScroll(TMessage& Message);
  void WMTimer(TMessage& Message);
  void CMHintShow(TMessage& Message);

private:
  friend class TLookupGridDataLinkWub;
  friend class TDBLookupGridColumnWub;
  void CheckNotCircular();
  void CheckListSettable();
  // The special row's cell at From goes to To, as its column did.
  void MoveSpecRowCell(Integer From, Integer To);
  // The list fields take the order of the grid's own columns after one of them moved from From to To.
  void FollowMovedListColumn(Integer From, Integer To);
  TDataSet* ListDataSet() const;
  void ResolveListFields();
  // The row of the buffered records holding the key value, -1 when none does.
  Integer KeyRowInWindow();
  // The data row of the key value's record, -1 when none shows it.
  Integer KeyRow();
  bool IsCurrentKeyRecord();
  bool IsRefusedKey(const Variant& Value) const;
  void ApplyRowCount();
  Integer TitleHeight();
  Integer LineWidthUsed() const;
  void MoveInList(Word Key, TShiftState Shift);
  bool MoveToKeyRow();
  void StartTracking();
  void StopTracking();
  void ScrollListTopTo(Integer Top);
  void SyncWidthsToClient(bool KeepAsBase);

  std::unique_ptr<TLookupGridDataLinkWub> lookupLink_;
  String dataFieldName_;
  std::vector<TField*> dataFields_;
  String keyFieldName_;
  bool hasDataLinkRow_ = false;
  bool focused_ = false;
  std::unique_ptr<TDataSource> internalListSource_;
  Variant keyValue_ = Null();
  bool listActive_ = false;
  TField* listField_ = nullptr;
  Integer listFieldIndex_ = 0;
  String listFieldName_;
  std::vector<TField*> listFields_;
  bool selecting_ = false;
  bool lookupMode_ = false;
  std::vector<TField*> keyCarryFields_;
  String keyCarryNames_;
  Integer recordCount_ = 0, recordIndex_ = 0;
  Integer rowCount_ = 7;
  String searchText_, selectedText_;
  std::unique_ptr<TSpecRowWub> specRow_;
  TDBLookupGridWubOptions lookupOptions_{dlgColLinesWub};
  Integer specRowHeight_ = 0;
  bool autoFit_ = false;
  TScrollBarVisibleModeWub horzModeBeforeFit_ = sbAutoShowWub;
  bool syncingWidths_ = false, updatingRowCount_ = false;
  bool tracking_ = false;
  Integer lastMouseY_ = 0;
  Integer trackInterval_ = -1;
  // The key the data side refused at the last try to select one; empty after a success.
  Variant refusedKey_;
};

// ---- The pop-up data grid -----------------------------------------------------------------------

using TCloseUpEventWub = TEvent<void(TObject* Sender, bool Accept)>;

// The lookup grid as a drop-down window: never activated, it tracks the mouse, tells its owner to
// close through OnCloseUp (accepting only on a record or the special row) and carries a size grip.
class TPopupDataGridWub : public TDBLookupGridWub {
  VCL_DECLARE_CLASS(TPopupDataGridWub, TDBLookupGridWub)
public:
  explicit TPopupDataGridWub(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TPopupDataGridWub>& M);

  bool CanFocus() override { return false; }
  // Never focused, the drop-down acts on a press without the focus: its titles are buttons too.
  bool TakeFocus() override { return true; }
  TSizeGripWub* GetSizeGrip() const { return sizeGrip_; }
  // The user sized the window (by the grip).
  bool IsSizedByUser() const { return sizedByUser_; }
  void SetSizedByUser(bool Value) { sizedByUser_ = Value; }
  void KeyValueChanged() override;

  // Closing: Accept true when a record or the special row was picked.
  TCloseUpEventWub GetOnCloseUp() const { return onCloseUp_; }
  void SetOnCloseUp(const TCloseUpEventWub& Value) { onCloseUp_ = Value; }
  // The user changed the key value (by the keys or the mouse).
  TNotifyEvent GetOnUserKeyValueChange() const { return onUserKeyValueChange_; }
  void SetOnUserKeyValueChange(const TNotifyEvent& Value) { onUserKeyValueChange_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void BeginUserAction() override { ++userAction_; }
  void EndUserAction() override { --userAction_; }
  // Runs Action as the person's; false when its handlers freed the grid.
  bool RunUserAction(const std::function<void()>& Action);

  void WMMouseActivate(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMDropDownPlaced(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMWindowPosChanging(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  void WMNCPaint(TMessage& Message);

private:
  TMouseMoveFilterWub mouseMoves_;
  TNotifyEvent onUserKeyValueChange_;
  TCloseUpEventWub onCloseUp_;
  TSizeGripWub* sizeGrip_ = nullptr;  // owned as a component
  Integer userAction_ = 0;
  bool pressedInside_ = false;
  bool sizedByUser_ = false;
};

// Makes the lookup grids' classes known to the form reader.
void RegisterDBLookupGridsWubClasses();
