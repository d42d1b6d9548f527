// The data grid: its objects, settings, options, creation and loading, and its reactions to the
// data link. Layout and scrolling are in DBGridWubLayout.cpp.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubScrollBars.h"
#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWubSelection.h"
#include "grid/data/DBGridWubCenter.h"
#include "grid/data/DBGridWubFilterEdit.h"

#include <algorithm>

#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TCustomDBGridWub)
VCL_IMPLEMENT_MESSAGES(TCustomDBGridWub)
VCL_IMPLEMENT_CLASS(TDBGridWub)

// ==== Creation and destruction ====================================================================

TCustomDBGridWub::TCustomDBGridWub(TComponent* AOwner) : TCustomGridWub(AOwner) {
  columnDefValues_.reset(CreateColumnDefValues());
  columns_.reset(CreateColumns());
  dataLink_ = std::make_unique<TGridDataLinkWub>(this);
  dataGrouping_ = std::make_unique<TDBGridWubDataGroupsWub>(this);
  titleFont_ = std::make_unique<TFont>();
  titleFont_->Assign(GetFont());
  titleFont_->SetOnChange(TNotifyEvent::Bind<&TCustomDBGridWub::TitleFontChanged>(this));
  selectedRows_ = std::make_unique<TBookmarkListWub>(this);
  sumList_ = std::make_unique<TDBGridWubSumList>(this);
  sumList_->SetSumListChanged(TNotifyEvent::Bind<&TCustomDBGridWub::SumListChanged>(this));
  sumList_->SetOnRecalcAll(TNotifyEvent::Bind<&TCustomDBGridWub::SumListRecalcAll>(this));
  sumList_->SetOnAfterRecalcAll(TNotifyEvent::Bind<&TCustomDBGridWub::SumListAfterRecalcAll>(this));
  horzScrollBar_.reset(CreateScrollBar(sbHorizontal));
  vertScrollBar_.reset(CreateScrollBar(sbVertical));
  stFilter_ = std::make_unique<TSTDBGridWubFilter>(this);
  rowPanel_ = std::make_unique<TGridRowPanelWub>(this);
  rowDetailPanel_ = std::make_unique<TRowDetailPanelWub>(this);
  rowDetailControl_ = new TRowDetailPanelControlWub(this);
  rowDetailControl_->SetName("RowDetailData");
  rowDetailControl_->SetVisible(false);
  rowDetailControl_->SetBounds(0, 0, 0, 0);
  rowDetailControl_->SetParent(this);
  titleImagesLink_ = std::make_unique<TChangeLink>();
  titleImagesLink_->SetOnChange(TNotifyEvent::Bind<&TCustomDBGridWub::TitleImagesChanged>(this));
  footerFont_ = std::make_unique<TFont>();
  footerFont_->Assign(GetFont());
  footerFont_->SetOnChange(TNotifyEvent::Bind<&TCustomDBGridWub::FooterFontChanged>(this));
  indicatorTitle_ = std::make_unique<TDBGridWubIndicatorTitle>(this);
  cellParams_ = std::make_unique<TColCellParamsWub>();
  // The layout derives every width and height: none is stored with the form (read back before the
  // columns are laid out, stored sizes would not even fit the counts).
  SetStoreSizes(false);
  // The grid's painters fill, edge and focus every cell themselves.
  TCustomGridWub::SetDefaultDrawing(false);
  SetRepaintOnSizeChange(true);
  SetColCount(2);
  SetRowCount(2);
  MapBaseOptions(options_);
  SyncResizeOptions(options_, optionsWub_);
  selection_ = std::make_unique<TDBGridWubSelection>(this);
  style_ = GetDBGridWubDefaultStyle();
  if (style_) style_->AddGrid(this);
  SetCenter(GetDBGridWubCenter());
}

TCustomDBGridWub::~TCustomDBGridWub() {
  Destroying();
  // The container goes while the grid, its parent, is still whole (a grid freed as a component has
  // freed it already).
  delete rowDetailControl_;
  selection_->Clear();
  if (style_) style_->RemoveGrid(this);
  SetCenter(nullptr);
  sumList_->SetSumListChanged({});
  sumList_->SetOnRecalcAll({});
  sumList_->SetOnAfterRecalcAll({});
  dataLink_->SetDataSource(nullptr);
  dataGrouping_.reset();  // its levels point at the columns
  columns_.reset();
  columnDefValues_.reset();
  horzScrollBar_.reset();
  vertScrollBar_.reset();
  if (titleImages_) titleImages_->UnRegisterChanges(titleImagesLink_.get());
  dataLink_.reset();
  sumList_.reset();
}

TColumnDefValuesWub* TCustomDBGridWub::CreateColumnDefValues() { return new TDBGridWubColumnDefValuesWub(this); }

TDBGridColumnsWub* TCustomDBGridWub::CreateColumns() {
  return new TDBGridColumnsWub(this, TDBGridColumnWub::StaticClass());
}

TDBGridWubScrollBar* TCustomDBGridWub::CreateScrollBar(TScrollBarKind Kind) {
  if (Kind == sbVertical) return new TVertDBGridWubScrollBar(this, Kind);
  return new THorzDBGridWubScrollBar(this, Kind);
}

void TCustomDBGridWub::DescribeMessages(TMessageMapBuilder<TCustomDBGridWub>& M) {
  M.On<&TCustomDBGridWub::WMDeferredLayout>(WM_DEFERRED_LAYOUT_WUB)
      .On<&TCustomDBGridWub::WMVScrollData>(WM_VSCROLL)
      .On<&TCustomDBGridWub::WMHScrollData>(WM_HSCROLL)
      .On<&TCustomDBGridWub::WMSizeData>(WM_SIZE)
      .On<&TCustomDBGridWub::WMCharData>(WM_CHAR)
      .On<&TCustomDBGridWub::WMPaint>(WM_PAINT)
      .On<&TCustomDBGridWub::WMEraseBkgnd>(WM_ERASEBKGND)
      .On<&TCustomDBGridWub::WMNCCalcSize>(WM_NCCALCSIZE)
      .On<&TCustomDBGridWub::WMNCPaint>(WM_NCPAINT)
      .On<&TCustomDBGridWub::WMTimerData>(WM_TIMER)
      .On<&TCustomDBGridWub::WMKillFocusData>(WM_KILLFOCUS)
      .On<&TCustomDBGridWub::WMCancelModeData>(WM_CANCELMODE)
      .On<&TCustomDBGridWub::WMCancelModeData>(CM_CANCELMODE)
      .On<&TCustomDBGridWub::WMSetCursorData>(WM_SETCURSOR)
      .On<&TCustomDBGridWub::WMGetDlgCodeData>(WM_GETDLGCODE)
      .On<&TCustomDBGridWub::CMWantSpecialKeyData>(CM_WANTSPECIALKEY)
      .On<&TCustomDBGridWub::WMSetFocusData>(WM_SETFOCUS)
      .On<&TCustomDBGridWub::WMImeStartComposition>(WM_IME_STARTCOMPOSITION)
      .On<&TCustomDBGridWub::CMHintShowPause>(CM_HINTSHOWPAUSE)
      .On<&TCustomDBGridWub::CMHintShow>(CM_HINTSHOW)
      .On<&TCustomDBGridWub::CMFontChangedData>(CM_FONTCHANGED)
      .On<&TCustomDBGridWub::CMParentFontChanged>(CM_PARENTFONTCHANGED)
      .On<&TCustomDBGridWub::CMParentColorChanged>(CM_PARENTCOLORCHANGED)
      .On<&TCustomDBGridWub::CMSysColorChange>(CM_SYSCOLORCHANGE);
}

// ==== Options =====================================================================================

// The base grid's options are these and nothing else: in particular none of its own range
// selection, which would leave the anchor behind when the current record moves and paint every
// row in between as selected (the grid keeps its selections itself). Column sizing and moving
// follow SyncResizeOptions.
void TCustomDBGridWub::MapBaseOptions(TDBGridOptions Value) {
  TGridOptionsWub base = TCustomGridWub::GetOptions() * TGridOptionsWub{gwoColSizing, gwoColMoving};
  if (optionsWub_.Contains(dghExtendVertLines)) base << gwoExtendVertLines;
  if (rowSizingAllowed_) base << gwoRowSizing;
  if (Value.Contains(dgColLines)) base << gwoFixedColLines << gwoColLines;
  if (Value.Contains(dgRowLines)) base << gwoFixedRowLines << gwoRowLines;
  if (Value.Contains(dgTabs)) base << gwoTabs;
  if (Value.Contains(dgRowSelect)) base << gwoRowSelect;
  if (Value.Contains(dgEditing)) base << gwoEditing;
  if (Value.Contains(dgAlwaysShowEditor)) base << gwoAlwaysShowEditor;
  TCustomGridWub::SetOptions(base);
}

void TCustomDBGridWub::SetOptions(TDBGridOptions Value) {
  if (Value == options_) return;
  // A selected row is never edited in place.
  if (Value.Contains(dgRowSelect)) Value -= TDBGridOptions{dgEditing, dgAlwaysShowEditor};
  MapBaseOptions(Value);
  if (options_.Contains(dgMultiSelect) && !Value.Contains(dgMultiSelect)) selection_->Clear();
  if (!IsLoading()) SyncResizeOptions(Value, optionsWub_);
  TDBGridOptions changed = (options_ - Value) + (Value - options_);
  options_ = Value;
  const TDBGridOptions layoutOptions{dgEditing,  dgAlwaysShowEditor, dgTitles,    dgIndicator,
                                     dgColLines, dgRowLines,         dgRowSelect, dgAlwaysShowSelection};
  if (!(changed * layoutOptions).IsEmpty()) LayoutChanged();
  if (GetEditorMode()) InvalidateEditor();
}

void TCustomDBGridWub::SetOptionsWub(TDBGridWubOptions Value) {
  if (Value == optionsWub_) return;
  // Without multi-sort marking only the first marker stays; the others are cleared while the
  // numbering still counts them.
  if (optionsWub_.Contains(dghMultiSortMarking) && !Value.Contains(dghMultiSortMarking)) {
    TColumnsWubList later = sortMarkedColumns_;
    for (Integer i = later.GetCount() - 1; i >= 1; --i) later.GetItem(i)->GetTitle()->SetSortMarker(smNoneWub);
  }
  if (!IsLoading()) SyncResizeOptions(options_, Value);
  TGridOptionsWub base = TCustomGridWub::GetOptions();
  if (Value.Contains(dghExtendVertLines))
    base << gwoExtendVertLines;
  else
    base -= TGridOptionsWub{gwoExtendVertLines};
  TCustomGridWub::SetOptions(base);
  optionsWub_ = Value;
  LayoutChanged();
}

// dgColumnResize and the pair dghColumnResize + dghColumnMove follow each other; the base grid's
// column sizing and moving follow the pair.
void TCustomDBGridWub::SyncResizeOptions(TDBGridOptions NewOptions, TDBGridWubOptions NewOptionsWub) {
  const TDBGridWubOptions pair{dghColumnResize, dghColumnMove};
  bool resizeOn = NewOptions.Contains(dgColumnResize) && !options_.Contains(dgColumnResize);
  bool resizeOff = !NewOptions.Contains(dgColumnResize) && options_.Contains(dgColumnResize);
  if (resizeOn) {
    optionsWub_ += pair;
    NewOptionsWub += pair;
  } else if (resizeOff) {
    optionsWub_ -= pair;
    NewOptionsWub -= pair;
  } else if ((NewOptionsWub * pair) == pair && (optionsWub_ * pair) != pair) {
    options_ << dgColumnResize;
    optionsWub_ += pair;
  } else if ((NewOptionsWub * pair) != pair && (optionsWub_ * pair) == pair) {
    options_ -= TDBGridOptions{dgColumnResize};
    optionsWub_ -= pair;
  }
  if (NewOptions == options_ && NewOptionsWub == optionsWub_ && options_.Contains(dgColumnResize)) {
    optionsWub_ += pair;
    NewOptionsWub += pair;
  }
  TGridOptionsWub base = TCustomGridWub::GetOptions() - TGridOptionsWub{gwoColSizing, gwoColMoving};
  if (NewOptionsWub.Contains(dghColumnResize)) base << gwoColSizing;
  if (NewOptionsWub.Contains(dghColumnMove)) base << gwoColMoving;
  TCustomGridWub::SetOptions(base);
}

bool TCustomDBGridWub::HasIndicator() const {
  return options_.Contains(dgIndicator) || optionsWub_.Contains(dghShowRecNo);
}

bool TCustomDBGridWub::CanEditCurrentRecord() {
  if (!dataLink_->GetActive()) return false;
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (!allowedOperations_.Contains(alopUpdateWub) && dataSet->GetState() != dsInsert) return false;
  return !dataSet->IsEmpty() || allowedOperations_.Contains(alopInsertWub) ||
         allowedOperations_.Contains(alopAppendWub);
}

// ==== Settings ====================================================================================

void TCustomDBGridWub::SetHorzScrollBar(TDBGridWubScrollBar* Value) { horzScrollBar_->Assign(Value); }
void TCustomDBGridWub::SetVertScrollBar(TDBGridWubScrollBar* Value) { vertScrollBar_->Assign(Value); }

void TCustomDBGridWub::SetIndicatorTitle(TDBGridWubIndicatorTitle* Value) { indicatorTitle_->Assign(Value); }
void TCustomDBGridWub::SetSTFilter(TSTDBGridWubFilter* Value) { stFilter_->Assign(Value); }
void TCustomDBGridWub::SetRowDetailPanel(TRowDetailPanelWub* Value) { rowDetailPanel_->Assign(Value); }
Integer TCustomDBGridWub::DataToRawColumn(Integer DataCol) const {
  return rowPanel_->GetActive() ? indicatorOffset_ : DataCol + indicatorOffset_;
}

Integer TCustomDBGridWub::EditedDataColumn(Integer ACol) const {
  return rowPanel_->GetActive() ? panelColumn_ : RawToDataColumn(ACol);
}

TDataSource* TCustomDBGridWub::GetDataSource() const { return dataLink_->GetDataSource(); }
void TCustomDBGridWub::SetSumList(TDBGridWubSumList* Value) { sumList_->Assign(Value); }

void TCustomDBGridWub::SetDataSource(TDataSource* Value) {
  if (Value == GetDataSource()) return;
  selectedRows_->RemoveAll();
  // The link going active may have the grid's handlers free it (a lookup list finding its key).
  if (!Survives(this, [&] { dataLink_->SetDataSource(Value); })) return;
  if (Value) Value->FreeNotification(this);
  LinkActive(dataLink_->GetActive());
  sumList_->SetDataSet(Value ? Value->GetDataSet() : nullptr);
}

void TCustomDBGridWub::SetReadOnly(bool Value) {
  if (Value == readOnly_) return;
  readOnly_ = Value;
  Invalidate();
  if (!GetComponentState().Contains(csReading)) ApplyColumnWidths();
}

// A footer colour set on its own no longer follows the parent's colour.
void TCustomDBGridWub::SetFooterColor(TColor Value) {
  if (!IsLoading()) SetParentColor(false);
  StoreFooterColor(Value);
}

void TCustomDBGridWub::StoreFooterColor(TColor Value) {
  if (Value == footerColor_) return;
  footerColor_ = Value;
  UpdateGridLineColors();
  InvalidateFooterRows();
}

void TCustomDBGridWub::SetTitleImages(TCustomImageList* Value) {
  if (Value == titleImages_) return;
  if (titleImages_) titleImages_->UnRegisterChanges(titleImagesLink_.get());
  titleImages_ = Value;
  if (Value) {
    Value->RegisterChanges(titleImagesLink_.get());
    Value->FreeNotification(this);
  }
  LayoutChanged();
}

void TCustomDBGridWub::TitleImagesChanged(TObject*) { Invalidate(); }

Integer TCustomDBGridWub::CellButtonWidth() const {
  if (!GetFlat()) return GetSystemMetrics(SM_CXVSCROLL);
  return GetFlatButtonWidth() + (AreThemesEnabled() ? 0 : 1);
}

void TCustomDBGridWub::SetFooterRowCount(Integer Value) {
  if (Value == footerRowCount_ || Value < 0) return;
  footerRowCount_ = Value;
  UpdateMemTableLink();
  LayoutChanged();
}

void TCustomDBGridWub::SetFrozenCols(Integer Value) {
  if (Value == frozenCols_ || Value < 0) return;
  frozenCols_ = Value;
  LayoutChanged();
}

void TCustomDBGridWub::SetMinAutoFitWidth(Integer Value) {
  minAutoFitWidth_ = Value;
  LayoutChanged();
}

void TCustomDBGridWub::SetRowHeight(Integer Value) {
  Value = std::max<Integer>(0, Value);
  if (Value == rowHeight_) return;
  rowHeight_ = Value;
  LayoutChanged();
}

void TCustomDBGridWub::SetRowLines(Integer Value) {
  Value = std::max<Integer>(0, Value);
  if (Value == rowLines_) return;
  rowLines_ = Value;
  LayoutChanged();
}

void TCustomDBGridWub::SetRowSizingAllowed(bool Value) {
  if (Value == rowSizingAllowed_) return;
  rowSizingAllowed_ = Value;
  TGridOptionsWub base = TCustomGridWub::GetOptions();
  if (Value)
    base << gwoRowSizing;
  else
    base -= TGridOptionsWub{gwoRowSizing};
  TCustomGridWub::SetOptions(base);
}

void TCustomDBGridWub::SetTitleHeight(Integer Value) {
  titleHeight_ = Value;
  LayoutChanged();
}

void TCustomDBGridWub::SetTitleLines(Integer Value) {
  titleLines_ = Value;
  LayoutChanged();
}

void TCustomDBGridWub::SetUseMultiTitle(bool Value) {
  if (Value == useMultiTitle_) return;
  useMultiTitle_ = Value;
  LayoutChanged();
}

void TCustomDBGridWub::SetVTitleMargin(Integer Value) {
  if (Value == vTitleMargin_) return;
  vTitleMargin_ = Value;
  LayoutChanged();
}

void TCustomDBGridWub::SetEvenRowColor(TColor Value) {
  evenRowColorAssigned_ = true;
  if (Value == evenRowColor_) return;
  evenRowColor_ = Value;
  Invalidate();
}

void TCustomDBGridWub::SetOddRowColor(TColor Value) {
  oddRowColorAssigned_ = true;
  if (Value == oddRowColor_) return;
  oddRowColor_ = Value;
  Invalidate();
}

void TCustomDBGridWub::SetDrawMemoText(bool Value) {
  if (Value == drawMemoText_) return;
  drawMemoText_ = Value;
  Invalidate();
}

void TCustomDBGridWub::SetDrawGraphicData(bool Value) {
  if (Value == drawGraphicData_) return;
  drawGraphicData_ = Value;
  Invalidate();
}

void TCustomDBGridWub::SetContraColCountSetting(Integer Value) {
  if (Value == contraColCount_) return;
  contraColCount_ = Value;
  LayoutChanged();
}

void TCustomDBGridWub::SetAutoFitColWidths(bool Value) {
  if (Value == autoFitColWidths_) return;
  autoFitColWidths_ = Value;
  if (IsDesigning()) return;
  if (Value) {
    if (!IsLoading())
      for (Integer i = 0; i < columns_->GetCount(); ++i) {
        TColumnWub* column = columns_->GetItem(i);
        column->SetSavedWidth(column->GetWidth());
        column->SetAutoFitBaseWidth(column->GetWidth());
      }
    if (GetScrollBars() == ssBoth)
      SetScrollBars(ssVertical);
    else if (GetScrollBars() == ssHorizontal)
      SetScrollBars(ssNone);
  } else {
    {
      columns_->BeginUpdate();
      auto endUpdate = Finally([this] { columns_->EndUpdate(); });
      // A column without a saved width keeps the width its fitting started from.
      for (Integer i = 0; i < columns_->GetCount(); ++i) {
        TColumnWub* column = columns_->GetItem(i);
        const Integer saved = column->GetSavedWidth();
        column->SetWidth(saved >= 0 ? saved : BaseWidthOf(column));
      }
    }
    if (GetScrollBars() == ssVertical)
      SetScrollBars(ssBoth);
    else if (GetScrollBars() == ssNone)
      SetScrollBars(ssHorizontal);
  }
  if (Value) SetLeftCol(GetFixedCols());
  LayoutChanged();
}

// A title or footer font set on its own no longer follows the parent's.
void TCustomDBGridWub::TitleFontChanged(TObject*) {
  if (!followingParentFont_ && !IsLoading()) SetParentFont(false);
  if (options_.Contains(dgTitles)) LayoutChanged();
}

void TCustomDBGridWub::FooterFontChanged(TObject*) {
  if (!followingParentFont_ && !IsLoading()) SetParentFont(false);
  if (footerRowCount_ > 0) LayoutChanged();
}

// With ParentFont the titles and footers take the grid's new font too.
// The rows are measured in the grid's font: a new font lays them out again (the columns and the
// grouping levels that follow the grid's font take it when they are next asked for theirs).
void TCustomDBGridWub::CMFontChangedData(TMessage& Message) {
  CMFontChanged(Message);
  LayoutChanged();
}

void TCustomDBGridWub::CMParentFontChanged(TMessage& Message) {
  InheritedMessage<TCustomDBGridWub>(Message);
  if (!GetParentFont()) return;
  {
    auto following = RaiseFlag(followingParentFont_);
    titleFont_->Assign(GetFont());
    footerFont_->Assign(GetFont());
  }
  LayoutChanged();
}

// The cached edit-button faces were painted in the old system colours.
void TCustomDBGridWub::CMSysColorChange(TMessage& Message) {
  InheritedMessage<TCustomDBGridWub>(Message);
  FlushButtonBitmapCache();
}

// With ParentColor the footers take the grid's new colour.
void TCustomDBGridWub::CMParentColorChanged(TMessage& Message) {
  InheritedMessage<TCustomDBGridWub>(Message);
  if (!GetParentColor()) return;
  StoreFooterColor(GetColor());
}

void TCustomDBGridWub::SumListChanged(TObject*) { InvalidateFooterRows(); }

// The sum list is the Sender: a form that computes the aggregates itself (ExternalRecalc) writes
// them into it.
void TCustomDBGridWub::SumListRecalcAll(TObject* Sender) {
  if (onSumListRecalcAll_) onSumListRecalcAll_(Sender);
}

void TCustomDBGridWub::SumListAfterRecalcAll(TObject* Sender) {
  if (onSumListAfterRecalcAll_) onSumListAfterRecalcAll_(Sender);
}

void TCustomDBGridWub::InvalidateFooterRows() {
  if (!HandleAllocated()) return;
  for (Integer row = GetRowCount(); row < GetFullRowCount(); ++row) InvalidateRow(row);
}

// ==== Loading, scaling, notifications ===============================================================

void TCustomDBGridWub::RebuildSortMarkedColumns() {
  std::vector<TColumnWub*> sorted;
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumnWub* column = columns_->GetItem(i);
    Integer index = column->GetTitle()->GetSortIndex();
    if (index <= 0) continue;
    if (size_t(index) > sorted.size()) sorted.resize(size_t(index), nullptr);
    sorted[size_t(index) - 1] = column;
  }
  sortMarkedColumns_.Clear();
  for (TColumnWub* column : sorted)
    if (column) sortMarkedColumns_.Add(column);
}

void TCustomDBGridWub::Loaded() {
  TCustomGridWub::Loaded();
  MapBaseOptions(options_);
  SyncResizeOptions(options_, optionsWub_);
  if (columns_->GetCount() > 0) {
    SetColCount(columns_->GetCount() + indicatorOffset_);
    if (autoFitColWidths_ && !IsDesigning()) {
      {
        columns_->BeginUpdate();
        auto endUpdate = Finally([this] { columns_->EndUpdate(); });
        for (Integer i = 0; i < columns_->GetCount(); ++i)
          columns_->GetItem(i)->SetAutoFitBaseWidth(columns_->GetItem(i)->GetWidth());
      }
      SetScrollBars(ssNone);
    }
  }
  RebuildSortMarkedColumns();
  dataGrouping_->ResolveLevelColumns();
  if (GetDataSource()) sumList_->AfterOwnerLoaded();
  LayoutChanged();
  PostDeferredLayout();
}

// Scales the running sum of the widths, so that the rounding of one column does not add up.
void TCustomDBGridWub::ChangeScale(Integer M, Integer D) {
  if (M != D) {
    if (!GetParentFont()) {
      titleFont_->SetSize(MulDiv(titleFont_->GetSize(), M, D));
      footerFont_->SetSize(MulDiv(footerFont_->GetSize(), M, D));
    }
    columns_->BeginUpdate();
    auto endUpdate = Finally([this] { columns_->EndUpdate(); });
    Integer sum = 0, scaledSum = 0;
    for (Integer i = 0; i < columns_->GetCount(); ++i) {
      TColumnWub* column = columns_->GetItem(i);
      auto scaleFont = [M, D](TFont* Font) { Font->SetSize(MulDiv(Font->GetSize(), M, D)); };
      if (column->IsAssigned(cvwFont)) scaleFont(column->GetFont());
      if (column->IsAssigned(cvwTitleFont)) scaleFont(column->GetTitle()->GetFont());
      if (column->GetFooter()->GetAssignedValues().Contains(fvwFont)) scaleFont(column->GetFooter()->GetFont());
      for (Integer f = 0; f < column->GetFooters()->GetCount(); ++f)
        if (column->GetFooters()->GetItem(f)->GetAssignedValues().Contains(fvwFont))
          scaleFont(column->GetFooters()->GetItem(f)->GetFont());
      sum += column->GetWidth();
      Integer next = MulDiv(sum, M, D);
      column->SetWidth(next - scaledSum);
      scaledSum = next;
    }
  }
  TCustomGridWub::ChangeScale(M, D);
}

void TCustomDBGridWub::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomGridWub::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == filterEditor_) filterEditor_ = nullptr;
  if (Operation == opRemove && AComponent == filterList_) {
    filterList_ = nullptr;
    filterListOpen_ = false;
  }
  if (Operation == opRemove && AComponent == rowDetailControl_) rowDetailControl_ = nullptr;
  if (Operation != opRemove || !columns_) return;
  if (auto* menu = dynamic_cast<TPopupMenu*>(AComponent)) {
    if (indicatorTitle_ && indicatorTitle_->GetDropdownMenu() == menu) indicatorTitle_->SetDropdownMenu(nullptr);
    for (Integer i = 0; i < columns_->GetCount(); ++i)
      if (columns_->GetItem(i)->GetPopupMenu() == menu) columns_->GetItem(i)->SetPopupMenu(nullptr);
  }
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumnWub* column = columns_->GetItem(i);
    if (column->GetImageList() == AComponent) column->ForgetImageList();
    if (column->GetDropDownBox()->GetListSource() == AComponent) column->GetDropDownBox()->SetListSource(nullptr);
  }
  // The list is being freed: it is let go of without being told.
  if (AComponent == titleImages_) {
    titleImages_ = nullptr;
    Invalidate();
  }
  for (TDBGridWubScrollBar* bar : {horzScrollBar_.get(), vertScrollBar_.get()})
    if (bar && bar->GetExtScrollBar() == AComponent) bar->SetExtScrollBar(nullptr);
  if (dataLink_ && AComponent == GetDataSource()) SetDataSource(nullptr);
  if (auto* field = dynamic_cast<TField*>(AComponent)) {
    if (field->GetComponentState().Contains(csDestroying)) sumList_->FieldFreed(field);
    BeginLayout();
    {
      auto endLayout = OnFailure([&] { EndLayout(); });
      for (Integer i = 0; i < columns_->GetCount(); ++i)
        if (columns_->GetItem(i)->GetField() == field) columns_->GetItem(i)->SetField(nullptr);
    }
    // Only the section taken here ends: a caller's section around the removal stays in force.
    TDataSet* dataSet = dataLink_->GetDataSet();
    if (dataSet && !dataSet->ControlsDisabled())
      EndLayout();
    else {
      EndLayoutQuietly();
      PostLayoutMessage();
    }
  }
}

void TCustomDBGridWub::CreateWnd() {
  BeginUpdateLock();
  {
    // The layout below fits the new window whatever size it took on the way.
    auto endUpdateLock = Finally([&] {
      resizePending_ = false;
      EndUpdateLock();
    });
    TCustomGridWub::CreateWnd();
  }
  if (autoFitColWidths_) {
    LayoutChanged();
  } else if (layoutLock_ == 0 && !IsLoading()) {
    ApplyColumnWidths();
    UpdateRowCount();
    UpdateActiveRow();
  }
  UpdateVertScrollBar();
}

// A right-button release over a data cell pops up the column's own menu.
void TCustomDBGridWub::DefaultHandler(TMessage& Message) {
  TCustomGridWub::DefaultHandler(Message);
  if (Message.Msg != WM_RBUTTONUP) return;
  Integer x = Integer(SmallInt(LOWORD(Message.LParam))), y = Integer(SmallInt(HIWORD(Message.LParam)));
  TGridCoord cell = MouseToCell(x, y);
  if (cell.X < 0 || cell.Y < 0) return;
  Integer areaCol = 0, areaRow = 0;
  Word type = GetCellType(cell.X, cell.Y, areaCol, areaRow);
  if (type != (kCellAreaDataRow | kCellAreaDataColumn) || areaCol >= columns_->GetCount()) return;
  TPopupMenu* menu = columns_->GetItem(areaCol)->GetPopupMenu();
  if (!menu || !menu->GetAutoPopup()) return;
  SendMessage(GetHandle(), WM_CANCELMODE, 0, 0);
  menu->SetPopupComponent(this);
  TPoint at = ClientToScreen(TPoint(x, y));
  menu->Popup(at.X, at.Y);
  Message.Result = 1;
}

bool TCustomDBGridWub::ConfirmDeleteRecords() {
  return ConfirmDelete(selectedRows_->GetCount() < 2 ? "Delete record?" : "Delete all selected records?");
}

bool TCustomDBGridWub::ConfirmDelete(const String& Question) {
  if (!options_.Contains(dgConfirmDelete)) return true;
  HWND focus = GetFocus();
  bool confirmed = MessageDlg(Question, mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}, 0) != mrCancel;
  if (focus) ::SetFocus(focus);
  return confirmed;
}

bool TCustomDBGridWub::TakeFocus() {
  if (IsDesigning() || !CanFocus()) return false;
  if (!Focused()) SetFocus();
  return Focused() || (GetInplaceEditor() && GetInplaceEditor()->Focused());
}

// ==== Reactions to the data link ==================================================================

void TCustomDBGridWub::LinkActive(bool Value) {
  rowDetailPanel_->SetExpanded(false);
  // A drag that walks the records ends with them: a closed dataset has none to select or move.
  const bool walksRecords =
      dataTracking_ || gesture_ == kGestureIndicatorSelect || gesture_ == kGestureRectangleSelect || IsMovingRecords();
  if (!Value && walksRecords) EndMouseGesture();
  UpdateMemTableLink();
  RefreshGroups();
  if (!Value) HideEditor();
  selection_->LinkActiveChanged(Value);
  TDataSource* source = GetDataSource();
  sumList_->SetDataSet(source ? source->GetDataSet() : nullptr);
  if (IsDestroying()) return;
  // Another dataset, or the same one opened again: the columns look their fields and values up anew.
  columns_->ClearColumnCaches();
  LayoutChanged();
  UpdateVertScrollBar();
}

void TCustomDBGridWub::DataChanged() {
  if (dataLink_->GetActive()) {
    selectedRows_->RestoreOrder();
    selection_->DropRectangleWithoutCorner();
  }
  if (!HandleAllocated() || inDataChanged_) return;
  inDataChanged_ = true;
  auto restoreInDataChanged = Finally([&] { inDataChanged_ = false; });
  if (IsDesigning() && sumList_->GetActive()) sumList_->RecalculateAll();
  // Records deleted or filtered away by code move no row: the panel of a record gone closes here.
  CloseRowDetailPanelOfOtherRecord();
  Integer records = dataLink_->GetRecordCount();
  // The record count may gain or lose a digit while the rows shown stay as many.
  if (records != cachedDataRowCount_ || IsIndicatorOutdated()) {
    cachedDataRowCount_ = records;
    LayoutChanged();
  } else {
    UpdateRowCount();
  }
  UpdateVertScrollBar();
  UpdateActiveRow();
  if (GetEditorMode()) InvalidateEditor();
  Invalidate();
}

void TCustomDBGridWub::RecordChanged(TField* Field) {
  if (!HandleAllocated()) return;
  if (!Field) {
    Invalidate();
  } else {
    for (Integer i = 0; i < columns_->GetCount(); ++i)
      if (columns_->GetItem(i)->GetField() == Field) {
        InvalidateRow(GetRow());
        break;
      }
  }
  // The in-place editor reloads its text when its field changed under it; a record that only went
  // into edit state keeps the editor (and an open list) as it is.
  if (!GetEditorMode() || (Field && Field != GetSelectedField())) return;
  TColumnWub* column = CurrentColumn();
  if (!column || !column->GetField() || column->GetEditText() != GetEditorValueText()) InvalidateEditor();
}

void TCustomDBGridWub::EditingChanged() {
  selectedRows_->FollowInsert();
  if (options_.Contains(dgIndicator) && HandleAllocated()) InvalidateCell(0, GetRow());
}

Integer TCustomDBGridWub::GetSelectedIndex() const {
  return rowPanel_->GetActive() ? panelColumn_ : RawToDataColumn(GetCol());
}

void TCustomDBGridWub::SetSelectedIndex(Integer Value) {
  if (rowPanel_->GetActive()) {
    if (Value >= 0 && Value < columns_->GetCount()) SetPanelColumn(Value);
    return;
  }
  Integer raw = DataToRawColumn(Value);
  if (raw != GetCol() && raw >= 0 && raw < GetColCount()) SetCol(raw);
}

TField* TCustomDBGridWub::GetSelectedField() {
  Integer index = GetSelectedIndex();
  return index >= 0 && index < columns_->GetCount() ? columns_->GetItem(index)->GetField() : nullptr;
}

bool TCustomDBGridWub::FocusField(TField* Field) {
  SelectFieldColumn(Field);
  if (GetSelectedField() != Field || !TakeFocus()) return false;
  ShowEditor();
  return true;
}

// ==== The columns collection's changes ============================================================

void TDBGridColumnsWub::Update(TCollectionItem* Item) {
  // A column's base part joins the collection before the column is whole; the column's own
  // constructor lays the grid out once it is.
  if (!Item && GetCount() > 0 && !dynamic_cast<TColumnWub*>(TCollection::GetItem(GetCount() - 1))) return;
  if (!grid_ || grid_->IsLoading() || grid_->IsDestroying()) return;
  if (auto* column = dynamic_cast<TColumnWub*>(Item))
    grid_->ColumnChanged(column);
  else
    grid_->ColumnsChanged();
}

void TCustomDBGridWub::ColumnsChanged() {
  RebuildSortMarkedColumns();
  // A column that went must not stay selected; the selected ones follow the new order.
  selection_->GetColumns()->SyncWithColumns();
  if (selection_->GetSelectionType() == gstColumns) selection_->UpdateState();
  LayoutChanged();
  EnsureVisibleCurrentColumn();
  if (layoutLock_ == 0 && GetEditorMode()) InvalidateEditor();
}

// One column changed: its raw width follows it, or, with automatic widths, its share of the room.
void TCustomDBGridWub::ColumnChanged(TColumnWub* Column) {
  Integer raw = DataToRawColumn(Column->GetIndex());
  if (raw >= GetFullColCount() || rowPanel_->GetActive()) {
    LayoutChanged();
    return;
  }
  InvalidateCol(raw);
  Integer rawWidth = GetColWidths(raw);
  if (!autoFitColWidths_ || IsDesigning()) {
    if (LayoutWidthOf(Column) == rawWidth) {
      if (useMultiTitle_) LayoutChanged();
    } else {
      SetColWidths(raw, LayoutWidthOf(Column));
    }
  } else if (rawWidth != -1) {
    Integer oldBase = BaseWidthOf(Column);
    Integer newBase = ScaleOrKeep(oldBase, Column->GetWidth(), rawWidth - IndentOf(Column));
    Column->SetAutoFitBaseWidth(newBase);
    Integer next = Column->GetIndex() + 1;
    if (next < columns_->GetCount()) {
      TColumnWub* neighbour = columns_->GetItem(next);
      neighbour->SetAutoFitBaseWidth(std::max<Integer>(0, BaseWidthOf(neighbour) + oldBase - newBase));
    }
    LayoutChanged();
  }
  EnsureVisibleCurrentColumn();
  if (layoutLock_ == 0 && GetEditorMode()) ReloadEditorKeepingTypedText();
  // The column may have lost the filter cell being edited, or moved it.
  if (filterEditing_) UpdateFilterEditor(false);
}

// The current column is one that exists and shows, when any shows.
void TCustomDBGridWub::EnsureVisibleCurrentColumn() {
  Integer index = GetSelectedIndex();
  bool valid = index >= 0 && index < columns_->GetCount() && columns_->GetItem(index)->GetVisible();
  if (valid || visibleColumns_.GetCount() == 0) return;
  SetSelectedIndex(visibleColumns_.GetItem(0)->GetIndex());
}

// ==== The published grid ==========================================================================

void TDBGridWub::DescribePublished(TPublishedInfo& P) {
  using T = TCustomDBGridWub;
  P.Property("AllowedOperations", &T::GetAllowedOperations, &T::SetAllowedOperations)
      .Default(TDBGridWubAllowedOperations{alopInsertWub, alopUpdateWub, alopDeleteWub, alopAppendWub});
  P.Property("AllowedSelections", &T::GetAllowedSelections, &T::SetAllowedSelections)
      .Default(TDBGridWubAllowedSelections{gstRecordBookmarks, gstRectangle, gstColumns, gstAll});
  P.Property("AutoFitColWidths", &T::GetAutoFitColWidths, &T::SetAutoFitColWidths).Default(false);
  P.Property("BorderStyle", &T::GetBorderStyle, &T::SetBorderStyle).Default(bsSingle);
  P.Property("ColumnDefValues", &T::GetColumnDefValues, &T::SetColumnDefValues);
  P.Property("Columns", &T::GetColumns, &T::SetColumns).Stored([](T* g) {
    return g->GetColumns()->GetState() == csCustomized;
  });
  P.Property("ContraColCount", &T::GetContraColCountSetting, &T::SetContraColCountSetting).Default(0);
  P.Property("DataGrouping", &T::GetDataGrouping, &T::SetDataGrouping);
  P.Property("DataSource", &T::GetDataSource, &T::SetDataSource);
  P.Property("EditActions", &T::GetEditActions, &T::SetEditActions).Default(TDBGridWubEditActions{});
  P.Property("EditButtonsShowOptions", &T::GetEditButtonsShowOptions, &T::SetEditButtonsShowOptions)
      .Default(TEditButtonsShowOptionsWub{});
  P.Property("HorzScrollBar", &T::GetHorzScrollBar, &T::SetHorzScrollBar);
  P.Property("RowDetailPanel", &T::GetRowDetailPanel, &T::SetRowDetailPanel);
  P.Property("RowPanel", &T::GetRowPanel, &T::SetRowPanel);
  P.Property("STFilter", &T::GetSTFilter, &T::SetSTFilter);
  P.Property("TitleImages", &T::GetTitleImages, &T::SetTitleImages);
  P.Property("VertScrollBar", &T::GetVertScrollBar, &T::SetVertScrollBar);
  P.Property("DefaultDrawing", &T::GetDefaultDrawing, &T::SetDefaultDrawing).Default(true);
  P.Property("DrawGraphicData", &T::GetDrawGraphicData, &T::SetDrawGraphicData).Default(false);
  P.Property("DrawMemoText", &T::GetDrawMemoText, &T::SetDrawMemoText).Default(false);
  P.Property("EvenRowColor", &T::GetEvenRowColor, &T::SetEvenRowColor).Stored([](T* g) {
    return g->IsEvenRowColorAssigned();
  });
  P.Property("FixedColor", &T::GetFixedColor, &T::SetFixedColor).Default(clBtnFace);
  P.Property("Flat", &T::GetFlat, &T::SetFlat).Default(false);
  P.Property("FooterColor", &T::GetFooterColor, &T::SetFooterColor).Default(clWindow);
  P.Property("FooterFont", &T::GetFooterFont, &T::SetFooterFont);
  P.Property("FooterRowCount", &T::GetFooterRowCount, &T::SetFooterRowCount).Default(0);
  P.Property("FrozenCols", &T::GetFrozenCols, &T::SetFrozenCols).Default(0);
  P.Property("IndicatorTitle", &T::GetIndicatorTitle, &T::SetIndicatorTitle);
  P.Property("MinAutoFitWidth", &T::GetMinAutoFitWidth, &T::SetMinAutoFitWidth).Default(0);
  P.Property("OddRowColor", &T::GetOddRowColor, &T::SetOddRowColor).Stored([](T* g) {
    return g->IsOddRowColorAssigned();
  });
  P.Property("Options", &T::GetOptions, &T::SetOptions)
      .Default(TDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                              dgConfirmDelete, dgCancelOnExit});
  P.Property("OptionsWub", &T::GetOptionsWub, &T::SetOptionsWub)
      .Default(TDBGridWubOptions{dghFixed3D, dghHighlightFocus, dghClearSelection, dghDialogFind, dghColumnResize,
                                 dghColumnMove, dghExtendVertLines});
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Default(false);
  P.Property("RowHeight", &T::GetRowHeight, &T::SetRowHeight).Default(0);
  P.Property("RowLines", &T::GetRowLines, &T::SetRowLines).Default(0);
  P.Property("RowSizingAllowed", &T::GetRowSizingAllowed, &T::SetRowSizingAllowed).Default(false);
  P.Property("SortLocal", &T::GetSortLocal, &T::SetSortLocal).Default(false);
  P.Property("SumList", &T::GetSumList, &T::SetSumList);
  P.Property("TitleFont", &T::GetTitleFont, &T::SetTitleFont);
  P.Property("TitleHeight", &T::GetTitleHeight, &T::SetTitleHeight).Default(0);
  P.Property("TitleLines", &T::GetTitleLines, &T::SetTitleLines).Default(0);
  P.Property("UseMultiTitle", &T::GetUseMultiTitle, &T::SetUseMultiTitle).Default(false);
  P.Property("VTitleMargin", &T::GetVTitleMargin, &T::SetVTitleMargin).Default(10);
  P.Event("OnCellClick", &T::GetOnCellClick, &T::SetOnCellClick);
  P.Event("OnCellMouseClick", &T::GetOnCellMouseClick, &T::SetOnCellMouseClick);
  P.Event("OnMoveRecords", &T::GetOnMoveRecords, &T::SetOnMoveRecords);
  P.Event("OnCheckButton", &T::GetOnCheckButton, &T::SetOnCheckButton);
  P.Event("OnColEnter", &T::GetOnColEnter, &T::SetOnColEnter);
  P.Event("OnColExit", &T::GetOnColExit, &T::SetOnColExit);
  P.Event("OnColumnMoved", &T::GetOnColumnMoved, &T::SetOnColumnMoved);
  P.Event("OnColWidthsChanged", &T::GetOnColWidthsChanged, &T::SetOnColWidthsChanged);
  P.Event("OnEditButtonClick", &T::GetOnEditButtonClick, &T::SetOnEditButtonClick);
  P.Event("OnSelectionChanged", &T::GetOnSelectionChanged, &T::SetOnSelectionChanged);
  P.Event("OnCheckRowHaveDetailPanel", &T::GetOnCheckRowHaveDetailPanel, &T::SetOnCheckRowHaveDetailPanel);
  P.Event("OnRowDetailPanelHide", &T::GetOnRowDetailPanelHide, &T::SetOnRowDetailPanelHide);
  P.Event("OnRowDetailPanelShow", &T::GetOnRowDetailPanelShow, &T::SetOnRowDetailPanelShow);
  P.Event("OnDataGroupGetRowText", &T::GetOnDataGroupGetRowText, &T::SetOnDataGroupGetRowText);
  P.Event("OnActiveGroupingStructChanged", &T::GetOnActiveGroupingStructChanged, &T::SetOnActiveGroupingStructChanged);
  P.Event("OnBuildIndicatorTitleMenu", &T::GetOnBuildIndicatorTitleMenu, &T::SetOnBuildIndicatorTitleMenu);
  P.Event("OnIndicatorTitleMouseDown", &T::GetOnIndicatorTitleMouseDown, &T::SetOnIndicatorTitleMouseDown);
  P.Event("OnApplyFilter", &T::GetOnApplyFilter, &T::SetOnApplyFilter);
  P.Event("OnFillSTFilterListValues", &T::GetOnFillSTFilterListValues, &T::SetOnFillSTFilterListValues);
  P.Event("OnSortMarkingChanged", &T::GetOnSortMarkingChanged, &T::SetOnSortMarkingChanged);
  P.Event("OnTitleBtnClick", &T::GetOnTitleBtnClick, &T::SetOnTitleBtnClick);
  P.Event("OnTitleClick", &T::GetOnTitleClick, &T::SetOnTitleClick);
  P.Event("OnSumListAfterRecalcAll", &T::GetOnSumListAfterRecalcAll, &T::SetOnSumListAfterRecalcAll);
  P.Event("OnSumListRecalcAll", &T::GetOnSumListRecalcAll, &T::SetOnSumListRecalcAll);
  P.Event("OnAdvDrawDataCell", &T::GetOnAdvDrawDataCell, &T::SetOnAdvDrawDataCell);
  P.Event("OnDrawColumnCell", &T::GetOnDrawColumnCell, &T::SetOnDrawColumnCell);
  P.Event("OnDrawDataCell", &T::GetOnDrawDataCell, &T::SetOnDrawDataCell);
  P.Event("OnDrawFooterCell", &T::GetOnDrawFooterCell, &T::SetOnDrawFooterCell);
  P.Event("OnGetBtnParams", &T::GetOnGetBtnParams, &T::SetOnGetBtnParams);
  P.Event("OnGetCellParams", &T::GetOnGetCellParams, &T::SetOnGetCellParams);
  P.Event("OnGetFooterParams", &T::GetOnGetFooterParams, &T::SetOnGetFooterParams);
  P.Event("OnGetRowHeight", &T::GetOnGetRowHeight, &T::SetOnGetRowHeight);
  P.Event("OnDataHintShow", &T::GetOnDataHintShow, &T::SetOnDataHintShow);
  P.Event("OnHintShowPause", &T::GetOnHintShowPause, &T::SetOnHintShowPause);
}

void RegisterDBGridWubClasses() {
  RegisterClasses({TDBGridWub::StaticClass(), TDBGridColumnWub::StaticClass(), TColumnFooterWub::StaticClass(),
                   TRowDetailPanelControlWub::StaticClass()});
  AddPropertyInterceptorClass(TDBGridColumnWub::StaticClass(), TColumnWubPropertyInterceptor::StaticClass());
  AddPropertyInterceptorClass(TDBGridColumnsWub::StaticClass(), TColumnsWubPropertyInterceptor::StaticClass());
}
