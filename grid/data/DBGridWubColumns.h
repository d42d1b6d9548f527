#pragma once
// The data grid's columns: the Columns collection and its columns, each column's title, footers,
// drop-down box and cell parameters, the grid's column defaults, and the interceptors that stand
// in for columns while stored settings are read.
//
// Column and title properties that may follow a default keep a bit in the column's assigned-values
// set: reading gives the own value when the bit is set, else the fallback (the grid, its column
// defaults or the field); only assigned values are written to a form.

#include <memory>
#include <vector>

#include "grid/base/DBSumLst.h"
#include "grid/base/EditButtonsWub.h"
#include "grid/base/GridsWub.h"
#include "grid/base/PropFilerWub.h"
#include "grid/base/ToolCtrlsWubData.h"
#include "grid/base/ToolCtrlsWubDropDowns.h"
#include "grid/data/DBGridWubGrouping.h"
#include "platform/classes/Classes.h"
#include "platform/graphics/ImgList.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"

class TCustomDBGridWub;
class TColumnWub;
class TDBGridColumnsWub;
class TSTColumnFilterWub;
class TPopupDataGridWub;
class TInplaceFilterEditWub;

// ---- Enumerations --------------------------------------------------------------------------------

enum TSortMarkerWub { smNoneWub, smDownWub, smUpWub };
VCL_ENUM_TYPEINFO(TSortMarkerWub, "smNoneWub", "smDownWub", "smUpWub")

enum TTextOrientationWub { tohHorizontal, tohVertical };
VCL_ENUM_TYPEINFO(TTextOrientationWub, "tohHorizontal", "tohVertical")

enum TFooterValueType { fvtNon, fvtSum, fvtAvg, fvtCount, fvtFieldValue, fvtStaticText };
VCL_ENUM_TYPEINFO(TFooterValueType, "fvtNon", "fvtSum", "fvtAvg", "fvtCount", "fvtFieldValue", "fvtStaticText")

// The platform's grid already names its button styles cbsAuto, cbsEllipsis and cbsNone; these
// carry the suffix in code and the plain names in stored forms.
enum TColumnButtonStyleWub {
  cbsAutoWub,
  cbsEllipsisWub,
  cbsNoneWub,
  cbsUpDownWub,
  cbsDropDownWub,
  cbsAltDropDownWub,
  cbsAltUpDownWub
};
VCL_ENUM_TYPEINFO(TColumnButtonStyleWub, "cbsAuto", "cbsEllipsis", "cbsNone", "cbsUpDown", "cbsDropDown",
                  "cbsAltDropDown", "cbsAltUpDown")

// Bits of a column's assigned-values set; 5 to 12 belong to its title.
enum TColumnValueWub {
  cvwColor,
  cvwWidth,
  cvwFont,
  cvwAlignment,
  cvwReadOnly,
  cvwTitleColor,
  cvwTitleCaption,
  cvwTitleAlignment,
  cvwTitleFont,
  cvwTitleButton,
  cvwTitleEndEllipsis,
  cvwTitleToolTips,
  cvwTitleOrientation,
  cvwImeMode,
  cvwImeName,
  cvwWordWrap,
  cvwLookupDisplayFields,
  cvwCheckboxes,
  cvwAlwaysShowEditButton,
  cvwEndEllipsis,
  cvwAutoDropDown,
  cvwDblClickNextVal,
  cvwToolTips,
  cvwDropDownSizing,
  cvwDropDownShowTitles,
  cvwLayout,
  cvwHighlightRequired,
  cvwBiDiMode,
  cvwTextEditing
};
using TColumnValuesWub = Set<TColumnValueWub>;

// ---- Column defaults -----------------------------------------------------------------------------

class TColumnDefValuesWub;

class TColumnTitleDefValuesWub : public TPersistent {
  VCL_DECLARE_CLASS(TColumnTitleDefValuesWub, TPersistent)
public:
  explicit TColumnTitleDefValuesWub(TColumnDefValuesWub* Owner) : owner_(Owner) {}
  static void DescribePublished(TPublishedInfo& P);
  // Alignment and Color only where Source assigned them.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  // taCenter while the grid uses multi-level titles, else taLeftJustify, until assigned.
  TAlignment GetAlignment() const;
  void SetAlignment(TAlignment Value);
  // The grid's FixedColor until assigned.
  TColor GetColor() const;
  void SetColor(TColor Value);
  bool GetEndEllipsis() const { return endEllipsis_; }
  void SetEndEllipsis(bool Value);
  TTextOrientationWub GetOrientation() const { return orientation_; }
  void SetOrientation(TTextOrientationWub Value);
  bool GetTitleButton() const { return titleButton_; }
  void SetTitleButton(bool Value) { titleButton_ = Value; }
  bool GetToolTips() const { return toolTips_; }
  void SetToolTips(bool Value) { toolTips_ = Value; }

private:
  TCustomDBGridWub* GetGrid() const;
  TAlignment DefaultAlignment() const;
  TColor DefaultColor() const;

  TColumnDefValuesWub* owner_;
  bool colorAssigned_ = false, alignmentAssigned_ = false;
  TAlignment alignment_ = taLeftJustify;
  TColor color_ = clBtnFace;
  bool endEllipsis_ = false;
  TTextOrientationWub orientation_ = tohHorizontal;
  bool titleButton_ = false, toolTips_ = false;
};

class TColumnFooterDefValuesWub : public TPersistent {
  VCL_DECLARE_CLASS(TColumnFooterDefValuesWub, TPersistent)
public:
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  bool GetToolTips() const { return toolTips_; }
  void SetToolTips(bool Value) { toolTips_ = Value; }

private:
  bool toolTips_ = false;
};

class TColumnDefValuesWub : public TPersistent {
  VCL_DECLARE_CLASS(TColumnDefValuesWub, TPersistent)
public:
  explicit TColumnDefValuesWub(TCustomDBGridWub* Grid);
  ~TColumnDefValuesWub() override;
  // Title, AlwaysShowEditButton, EndEllipsis and the plain Booleans; not Layout,
  // HighlightRequired or Footer.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;
  TCustomDBGridWub* GetGrid() const { return grid_; }

  TColumnTitleDefValuesWub* GetTitle() const { return title_.get(); }
  void SetTitle(TColumnTitleDefValuesWub* Value) { title_->Assign(Value); }
  TColumnFooterDefValuesWub* GetFooter() const { return footer_.get(); }
  void SetFooter(TColumnFooterDefValuesWub* Value) { footer_->Assign(Value); }
  bool GetAlwaysShowEditButton() const { return alwaysShowEditButton_; }
  void SetAlwaysShowEditButton(bool Value);
  bool GetAutoDropDown() const { return autoDropDown_; }
  void SetAutoDropDown(bool Value) { autoDropDown_ = Value; }
  bool GetDblClickNextVal() const { return dblClickNextVal_; }
  void SetDblClickNextVal(bool Value) { dblClickNextVal_ = Value; }
  bool GetDropDownShowTitles() const { return dropDownShowTitles_; }
  void SetDropDownShowTitles(bool Value) { dropDownShowTitles_ = Value; }
  bool GetDropDownSizing() const { return dropDownSizing_; }
  void SetDropDownSizing(bool Value) { dropDownSizing_ = Value; }
  bool GetEndEllipsis() const { return endEllipsis_; }
  void SetEndEllipsis(bool Value);
  bool GetHighlightRequired() const { return highlightRequired_; }
  void SetHighlightRequired(bool Value);
  TTextLayout GetLayout() const { return layout_; }
  void SetLayout(TTextLayout Value);
  bool GetToolTips() const { return toolTips_; }
  void SetToolTips(bool Value) { toolTips_ = Value; }

private:
  void RepaintGrid();

  TCustomDBGridWub* grid_;
  std::unique_ptr<TColumnTitleDefValuesWub> title_;
  std::unique_ptr<TColumnFooterDefValuesWub> footer_;
  bool alwaysShowEditButton_ = false, autoDropDown_ = false, dblClickNextVal_ = false, dropDownShowTitles_ = false,
       dropDownSizing_ = false, endEllipsis_ = false, highlightRequired_ = false, toolTips_ = false;
  TTextLayout layout_ = tlTop;
};

// The data grid's defaults: all eleven published.
class TDBGridWubColumnDefValuesWub : public TColumnDefValuesWub {
  VCL_DECLARE_CLASS(TDBGridWubColumnDefValuesWub, TColumnDefValuesWub)
public:
  using TColumnDefValuesWub::TColumnDefValuesWub;
  static void DescribePublished(TPublishedInfo& P);
};

// ---- Footers -------------------------------------------------------------------------------------

enum TFooterValueWub { fvwAlignment, fvwFont, fvwColor, fvwToolTips };
using TFooterValuesWub = Set<TFooterValueWub>;

class TColumnFooterWub : public TCollectionItem {
  VCL_DECLARE_CLASS(TColumnFooterWub, TCollectionItem)
public:
  // An item of a column's Footers.
  explicit TColumnFooterWub(TCollection* Collection);
  // A column's single Footer, in no collection.
  explicit TColumnFooterWub(TColumnWub* Column);
  ~TColumnFooterWub() override;
  static void DescribePublished(TPublishedInfo& P);
  // Alignment, Color and Font where Source assigned them; the rest through their setters.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;
  TColumnWub* GetColumn() const { return column_; }

  TAlignment GetAlignment() const;
  void SetAlignment(TAlignment Value);
  TColor GetColor() const;
  void SetColor(TColor Value);
  TFont* GetFont();
  void SetFont(TFont* Value) { font_->Assign(Value); }
  bool GetToolTips() const;
  void SetToolTips(bool Value);
  const String& GetDisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const String& Value);
  bool GetEndEllipsis() const { return endEllipsis_; }
  void SetEndEllipsis(bool Value);
  const String& GetFieldName() const { return fieldName_; }
  void SetFieldName(const String& Value);
  const String& GetValue() const { return value_; }
  void SetValue(const String& Value);
  TFooterValueType GetValueType() const { return valueType_; }
  void SetValueType(TFooterValueType Value);
  bool GetWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);
  TFooterValuesWub GetAssignedValues() const { return assigned_; }
  // The aggregate this footer shows, or nullptr.
  TDBSum* GetSum() const { return sum_; }

  // Follow the grid's defaults again.
  virtual void RestoreDefaults();
  // Brings the footer's aggregate in line with its value type and field.
  void BindSum();

private:
  void Init();
  TFont* DefaultFont() const;
  void RefreshDefaultFont();
  void FontChanged(TObject* Sender);
  void NotifyColumn(bool AllItems);
  void InvalidateGridFooter();

  TColumnWub* column_ = nullptr;
  TFooterValuesWub assigned_;
  TAlignment alignment_ = taLeftJustify;
  TColor color_ = clWindow;
  std::unique_ptr<TFont> font_;
  bool toolTips_ = false;
  String displayFormat_;
  bool endEllipsis_ = false;
  String fieldName_;
  String value_;
  TFooterValueType valueType_ = fvtNon;
  bool wordWrap_ = false;
  TDBSum* sum_ = nullptr;
};

class TColumnFootersWub : public TCollection {
  VCL_DECLARE_CLASS(TColumnFootersWub, TCollection)
public:
  TColumnFootersWub(TColumnWub* Column, TClass ItemClass) : TCollection(ItemClass), column_(Column) {}
  TPersistent* GetOwner() const override;
  TColumnWub* GetColumn() const { return column_; }
  TColumnFooterWub* GetItem(Integer Index) const { return static_cast<TColumnFooterWub*>(TCollection::GetItem(Index)); }
  TColumnFooterWub* Add() { return static_cast<TColumnFooterWub*>(TCollection::Add()); }

private:
  TColumnWub* column_;
};

// ---- Titles --------------------------------------------------------------------------------------

class TColumnTitleWub : public TPersistent {
  VCL_DECLARE_CLASS(TColumnTitleWub, TPersistent)
public:
  explicit TColumnTitleWub(TColumnWub* Column);
  ~TColumnTitleWub() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;
  TColumnWub* GetColumn() const { return column_; }

  TAlignment GetAlignment() const;
  void SetAlignment(TAlignment Value);
  // The field's display name, else the column's FieldName, until assigned.
  String GetCaption() const;
  virtual void SetCaption(const String& Value);
  TColor GetColor() const;
  void SetColor(TColor Value);
  bool GetEndEllipsis() const;
  void SetEndEllipsis(bool Value);
  TFont* GetFont();
  void SetFont(TFont* Value) { font_->Assign(Value); }
  const String& GetHint() const { return hint_; }
  void SetHint(const String& Value) { hint_ = Value; }
  Integer GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer Value);
  TTextOrientationWub GetOrientation() const;
  void SetOrientation(TTextOrientationWub Value);
  Integer GetSortIndex() const { return sortIndex_; }
  void SetSortIndex(Integer Value);
  TSortMarkerWub GetSortMarker() const { return sortMarker_; }
  void SetSortMarker(TSortMarkerWub Value);
  bool GetTitleButton() const;
  void SetTitleButton(bool Value);
  bool GetToolTips() const;
  void SetToolTips(bool Value);

  // Forgets the title's own values: it follows the grid's defaults again.
  virtual void ResetToDefaults();
  // The column's own font changed: an unassigned title font follows the default again.
  void ReapplyDefaultFont();
  // One step of a title click: none -> down -> up, then none (KeepOthers) or down.
  void ToggleSortMarker(bool KeepOthers);
  // The room the sort marker takes in the title; 0 without one or when it does not fit.
  Integer SortMarkerAreaWidth();
  // The room the filter drop-down button takes in the title while the filter sits in the titles.
  Integer FilterButtonWidth() const;

private:
  bool IsAssigned(TColumnValueWub Value) const;
  TColumnTitleDefValuesWub* Defaults() const;
  TFont* DefaultFont() const;
  void CopyDefaultFont();
  void FontChanged(TObject* Sender);
  void MarkAndNotify(TColumnValueWub Value);
  bool IsInCollectionUpdate() const;
  void RenumberForMarker();

  TAlignment alignment_ = taLeftJustify;
  String caption_;
  TColor color_ = clBtnFace;
  TColumnWub* column_;
  bool endEllipsis_ = false;
  std::unique_ptr<TFont> font_;
  String hint_;
  Integer imageIndex_ = -1;
  TTextOrientationWub orientation_ = tohHorizontal;
  Integer sortIndex_ = 0;
  bool toolTips_ = false;
  TSortMarkerWub sortMarker_ = smNoneWub;
  bool titleButton_ = false;
};

// ---- Cell values ---------------------------------------------------------------------------------

// What a column's cells are, decided in the order CheckBox, Graphic, Lookup, PickList, Images,
// KeyPickList, Plain.
enum TColumnKindWub { ckPlain, ckPickList, ckLookup, ckKeyPickList, ckImages, ckCheckBox, ckGraphic };

// The check box of a cell: unchecked, checked, or grayed (a null or unmatched value).
enum : Integer { kCheckboxUncheckedWub = 0, kCheckboxCheckedWub = 1, kCheckboxGrayedWub = 2 };

// What one data cell is drawn with: the column fills in its defaults, then the application's
// OnGetCellParams handlers may change them.
class TColCellParamsWub : public TObject {
  VCL_DECLARE_CLASS(TColCellParamsWub, TObject)
public:
  TGridDrawState GetState() const { return v_.state; }
  void SetState(TGridDrawState Value) { v_.state = Value; }
  TFont* GetFont() const { return v_.font; }
  void SetFont(TFont* Value) { v_.font = Value; }
  TAlignment GetAlignment() const { return v_.alignment; }
  void SetAlignment(TAlignment Value) { v_.alignment = Value; }
  TColor GetBackground() const { return v_.background; }
  void SetBackground(TColor Value) { v_.background = Value; }
  // A handler chose the background.
  bool IsBackgroundSetByHandler() const { return v_.backgroundSetByHandler; }
  void SetBackgroundSetByHandler(bool Value) { v_.backgroundSetByHandler = Value; }
  // The cell is drawn as a fixed cell.
  bool IsDrawnFixed() const { return v_.drawnFixed; }
  void SetDrawnFixed(bool Value) { v_.drawnFixed = Value; }
  const String& GetText() const { return text_; }
  void SetText(String Value) { text_ = std::move(Value); }
  Integer GetImageIndex() const { return v_.imageIndex; }
  void SetImageIndex(Integer Value) { v_.imageIndex = Value; }
  Integer GetCheckboxState() const { return v_.checkboxState; }
  void SetCheckboxState(Integer Value) { v_.checkboxState = Value; }
  bool GetReadOnly() const { return v_.readOnly; }
  void SetReadOnly(bool Value) { v_.readOnly = Value; }
  Integer GetCol() const { return v_.col; }
  void SetCol(Integer Value) { v_.col = Value; }
  Integer GetRow() const { return v_.row; }
  void SetRow(Integer Value) { v_.row = Value; }
  const TRect& GetCellRect() const { return v_.cellRect; }
  void SetCellRect(const TRect& Value) { v_.cellRect = Value; }
  bool GetTextEditing() const { return v_.textEditing; }
  void SetTextEditing(bool Value) { v_.textEditing = Value; }
  // Everything back to nothing: no cell (column and row -1), no flags, no text. Asked before every
  // painted or exported cell: the plain values are copied from a cleared set made once (a fresh
  // one built on the stack and copied stalls the processor's store forwarding), the text kept apart.
  void Clear() {
    v_ = kCleared;
    text_.clear();
  }

private:
  struct TValues {
    TGridDrawState state;
    TFont* font = nullptr;
    TAlignment alignment = taLeftJustify;
    TColor background = clWindow;
    bool backgroundSetByHandler = false, drawnFixed = false;
    Integer imageIndex = -1, checkboxState = kCheckboxUncheckedWub;
    bool readOnly = false;
    Integer col = -1, row = -1;
    TRect cellRect;
    bool textEditing = true;
  } v_;
  static const TValues kCleared;
  String text_;
};

using TColCellParamsEventWub = TEvent<void(TObject* Sender, bool EditMode, TColCellParamsWub* Params)>;
using TColumnUpdateDataEventWub =
    TEvent<void(TObject* Sender, String& Text, Variant& Value, bool& UseText, bool& Handled)>;
// A data cell painted by the application's handler instead of the grid when it sets Processed.
using TAdvDrawDataCellEventWub = TEvent<void(TObject* Sender, TGridCoord Cell, TGridCoord AreaCell, TColumnWub* Column,
                                             const TRect& ARect, TColCellParamsWub* Params, bool& Processed)>;

// ---- Hints ---------------------------------------------------------------------------------------

// What the tool tip of a data cell shows: where (screen), in which font, for which cell rectangle
// (client), how wide at most (0: as wide as the screen) and the text; an empty text shows none.
struct TDBGridWubDataHintParams {
  TPoint HintPos;
  TFont* HintFont = nullptr;
  TRect CellRect;
  Integer HintMaxWidth = 0;
  String HintStr;
};

// CursorPos is the mouse in the grid's client area, InCellCursorPos the same within the cell.
using TDBGridWubHintShowPauseEvent =
    TEvent<void(TCustomDBGridWub* Sender, TPoint CursorPos, TGridCoord Cell, TPoint InCellCursorPos, TColumnWub* Column,
                Integer& HintPause, bool& Processed)>;
using TDBGridWubDataHintShowEvent =
    TEvent<void(TCustomDBGridWub* Sender, TPoint CursorPos, TGridCoord Cell, TPoint InCellCursorPos, TColumnWub* Column,
                TDBGridWubDataHintParams& Params, bool& Processed)>;

// ---- Events of the grid that columns reach too --------------------------------------------------

using TDBGridWubCheckButtonEvent = TEvent<void(TObject* Sender, Integer ACol, TColumnWub* Column, bool& Enabled)>;
using TDBGridWubTitleBtnClickEvent = TEvent<void(TObject* Sender, Integer ACol, TColumnWub* Column)>;
// The grid's cell-drawing event: an application's handler paints around DefaultDrawColumnCell.
using TDrawColumnWubCellEvent =
    TEvent<void(TObject* Sender, const TRect& Rect, Integer DataCol, TColumnWub* Column, TGridDrawState State)>;
using TGetCellParamsEventWub =
    TEvent<void(TObject* Sender, TColumnWub* Column, TFont* AFont, TColor& Background, TGridDrawState State)>;

// ---- The drop-down box --------------------------------------------------------------------------

// Options of a lookup grid: column sizing and lines, and sort marking on its titles.
enum TDBLookupGridWubOption {
  dlgColumnResizeWub,
  dlgColLinesWub,
  dlgRowLinesWub,
  dlgAutoSortMarkingWub,
  dlgMultiSortMarkingWub
};
VCL_ENUM_TYPEINFO(TDBLookupGridWubOption, "dlgColumnResizeWub", "dlgColLinesWub", "dlgRowLinesWub",
                  "dlgAutoSortMarkingWub", "dlgMultiSortMarkingWub")
using TDBLookupGridWubOptions = Set<TDBLookupGridWubOption>;

// What a drop-down box reaches through the column that owns it: the column's lookup grid.
class ILookupGridOwnerWub {
public:
  static constexpr GUID Iid{0x2A1F4552, 0x15C3, 0x4359, {0xAD, 0xAB, 0xF2, 0xF6, 0x71, 0x9F, 0xAA, 0x97}};
  virtual ~ILookupGridOwnerWub() = default;
  // The box's list source was written: the owner's grid hears when it is freed (nullptr ignored).
  virtual void SetListSource(TDataSource* Value) = 0;
  // The lookup grid, made on first use.
  virtual TCustomDBGridWub* GetLookupGrid() = 0;
  virtual TDBLookupGridWubOptions GetOptions() = 0;
  virtual void SetOptions(TDBLookupGridWubOptions Value) = 0;
};

// The settings of a column's drop-down data grid. Its columns, column defaults, options and local
// sorting are the drop-down grid's own, reached through the owner; the rest is kept here.
class TColumnDropDownBoxWub : public TPersistent {
  VCL_DECLARE_CLASS(TColumnDropDownBoxWub, TPersistent)
public:
  explicit TColumnDropDownBoxWub(TPersistent* Owner);
  ~TColumnDropDownBoxWub() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  TDropDownAlign GetAlign() const { return align_; }
  void SetAlign(TDropDownAlign Value) { align_ = Value; }
  bool GetAutoDrop() const { return autoDrop_; }
  void SetAutoDrop(bool Value) { autoDrop_ = Value; }
  bool GetAutoFitColWidths() const { return autoFitColWidths_; }
  void SetAutoFitColWidths(bool Value) { autoFitColWidths_ = Value; }
  // The list's rows come from this source's dataset; none: the field's lookup dataset.
  TDataSource* GetListSource() const { return listSource_; }
  void SetListSource(TDataSource* Value);
  Integer GetRows() const { return rows_; }
  void SetRows(Integer Value) { rows_ = Value; }
  bool GetShowTitles() const { return showTitles_; }
  void SetShowTitles(bool Value) { showTitles_ = Value; }
  bool GetSizable() const { return sizable_; }
  void SetSizable(bool Value) { sizable_ = Value; }
  TSpecRowWub* GetSpecRow() const { return specRow_.get(); }
  bool GetUseMultiTitle() const { return useMultiTitle_; }
  void SetUseMultiTitle(bool Value) { useMultiTitle_ = Value; }
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer Value) { width_ = Value; }

  // ---- the drop-down grid's own: nullptr, empty or false without an owner that has one ----
  TDBGridColumnsWub* GetColumns();
  void SetColumns(TDBGridColumnsWub* Value);
  TColumnDefValuesWub* GetColumnDefValues();
  void SetColumnDefValues(TColumnDefValuesWub* Value);
  TDBLookupGridWubOptions GetOptions();
  void SetOptions(TDBLookupGridWubOptions Value);
  bool GetSortLocal();
  void SetSortLocal(bool Value);

private:
  // The owner's lookup grid, made when asked for; nullptr without an owner that has one.
  TCustomDBGridWub* LookupGrid() const;
  // The owner's lookup grid only when it is made already: nullptr otherwise.
  TCustomDBGridWub* MadeLookupGrid() const;
  // The drop-down grid's columns are the user's, not made from the list's fields.
  bool HasPersistentColumns() const;

  TPersistent* owner_;
  ILookupGridOwnerWub* lookupGridOwner_;
  TDropDownAlign align_ = daLeft;
  bool autoDrop_ = false, autoFitColWidths_ = true, showTitles_ = false, sizable_ = false, useMultiTitle_ = false;
  TDataSource* listSource_ = nullptr;
  Integer rows_ = 0, width_ = 0;
  std::unique_ptr<TSpecRowWub> specRow_;
};

// ---- Columns -------------------------------------------------------------------------------------

// Where a column sits in the row panel, relative to the panel's top-left corner: its layout
// rectangle and the part of it where its content is drawn (a line's first column leaves the
// grouping indent free).
struct TRowPanelPlaceWub {
  Integer X = 0, Y = 0, Width = 0, Height = 0;
  Integer ContentX = 0, ContentWidth = 0;
};

// A stored panel line or line count beyond this is read as this: a form cannot make the grid lay
// out (and allocate) an unbounded number of lines.
constexpr Integer kMaxRowPanelLines = 1000;
class TInplaceFilterEditWub;
// Fills a column's filter list; Processed keeps the default entries out.
using TFillSTFilterListValuesEventWub =
    TEvent<void(TCustomDBGridWub* Grid, TColumnWub* Column, TStrings* Items, bool& Processed)>;

class TColumnWub : public TCollectionItem, public ILookupGridOwnerWub {
  VCL_DECLARE_CLASS(TColumnWub, TCollectionItem)
public:
  explicit TColumnWub(TCollection* Collection);
  ~TColumnWub() override;
  // From another column: ResetToDefaults, FieldName, the assigned values where Source assigned
  // them, then the rest.
  void Assign(TPersistent* Source) override;
  String GetDisplayName() override;
  // A column the grid made itself takes its field along: the dataset's field order follows the
  // order of such columns.
  void SetIndex(Integer Value) override;
  TCustomDBGridWub* GetGrid() const;

  // ---- field binding ----
  const String& GetFieldName() const { return fieldName_; }
  void SetFieldName(const String& Value);
  // The dataset field named by FieldName, looked up again when none is cached.
  TField* GetField();
  virtual void SetField(TField* Value);
  // Forgets the cached field and the field's values the filter lists offer (the dataset or its
  // fields may have changed).
  void ClearCaches();
  // Visible, editable, on an active link, over a field that takes input.
  bool AcceptsInput();
  // The grid made this column from the dataset's fields.
  virtual bool IsAutoCreated() const { return !stored_; }
  bool IsStored() const { return stored_; }
  void SetStored(bool Value) { stored_ = Value; }

  // ---- assignable values ----
  TColumnValuesWub GetAssignedValues() const { return assigned_; }
  bool IsAssigned(TColumnValueWub Value) const { return assigned_.Contains(Value); }
  TAlignment GetAlignment();
  virtual void SetAlignment(TAlignment Value);
  bool GetAlwaysShowEditButton() const;
  void SetAlwaysShowEditButton(bool Value);
  bool GetAutoDropDown() const;
  void SetAutoDropDown(bool Value);
  TBiDiMode GetBiDiMode() const;
  void SetBiDiMode(TBiDiMode Value);
  bool GetCheckboxes();
  void SetCheckboxes(bool Value);
  TColor GetColor() const;
  void SetColor(TColor Value);
  bool GetDblClickNextVal() const;
  void SetDblClickNextVal(bool Value);
  bool GetDropDownShowTitles() const;
  void SetDropDownShowTitles(bool Value);
  bool GetDropDownSizing() const;
  void SetDropDownSizing(bool Value);
  bool GetEndEllipsis() const;
  void SetEndEllipsis(bool Value);
  TFont* GetFont();
  void SetFont(TFont* Value);
  bool GetHighlightRequired() const;
  virtual void SetHighlightRequired(bool Value);
  TImeMode GetImeMode() const;
  virtual void SetImeMode(TImeMode Value);
  String GetImeName() const;
  virtual void SetImeName(const String& Value);
  TTextLayout GetLayout() const;
  void SetLayout(TTextLayout Value);
  String GetLookupDisplayFields();
  virtual void SetLookupDisplayFields(const String& Value);
  bool GetReadOnly();
  virtual void SetReadOnly(bool Value);
  bool GetTextEditing();
  void SetTextEditing(bool Value);
  bool GetToolTips() const;
  void SetToolTips(bool Value);
  Integer GetWidth();
  virtual void SetWidth(Integer Value);
  bool GetWordWrap();
  virtual void SetWordWrap(bool Value);

  // ---- plain values ----
  bool GetAutoFitColWidth() const { return autoFitColWidth_; }
  virtual void SetAutoFitColWidth(bool Value);
  TColumnButtonStyleWub GetButtonStyle() const { return buttonStyle_; }
  void SetButtonStyle(TColumnButtonStyleWub Value);
  const String& GetDisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const String& Value);
  Cardinal GetDropDownRows() const { return dropDownRows_; }
  void SetDropDownRows(Cardinal Value);
  Integer GetDropDownWidth() const { return dropDownWidth_; }
  void SetDropDownWidth(Integer Value);
  const String& GetEditMask() const { return editMask_; }
  void SetEditMask(const String& Value);
  bool GetHideDuplicates() const { return hideDuplicates_; }
  virtual void SetHideDuplicates(bool Value);
  double GetIncrement() const { return increment_; }
  void SetIncrement(double Value);
  // Created on first read; nullptr frees it. A change of its lines is a change of the column.
  TStrings* GetKeyList();
  void SetKeyList(TStrings* Value);
  Integer GetMaxWidth() const { return maxWidth_; }
  void SetMaxWidth(Integer Value);
  Integer GetMinWidth() const { return minWidth_; }
  void SetMinWidth(Integer Value);
  Integer GetNotInKeyListIndex() const { return notInKeyListIndex_; }
  void SetNotInKeyListIndex(Integer Value);
  // Created on first read; nullptr frees it. A change of its lines is a change of the column.
  TStrings* GetPickList();
  void SetPickList(TStrings* Value);
  TPopupMenu* GetPopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* Value);
  bool GetShowImageAndText() const { return showImageAndText_; }
  void SetShowImageAndText(bool Value);
  Integer GetTag() const { return tag_; }
  void SetTag(Integer Value);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  TColumnTitleWub* GetTitle() const { return title_.get(); }
  void SetTitle(TColumnTitleWub* Value) { title_->Assign(Value); }
  TColumnFooterWub* GetFooter() const { return footer_.get(); }
  void SetFooter(TColumnFooterWub* Value) { footer_->Assign(Value); }
  TColumnFootersWub* GetFooters() const { return footers_.get(); }
  void SetFooters(TColumnFootersWub* Value) { footers_->Assign(Value); }
  // The footer of footer row Index: Footers[Index] when there is one, else Footer.
  TColumnFooterWub* FooterOfRow(Integer Index) const;
  // Every footer's aggregate rebound to its value type and field.
  void BindFooterSums();

  // ---- widths ----
  // The width the column had when bound; auto-fitting starts from it.
  Integer GetInitialWidth() const { return initialWidth_; }
  void SetInitialWidth(Integer Value) { initialWidth_ = Value; }
  // The base width the grid's automatic widths scale.
  Integer GetAutoFitBaseWidth() const { return autoFitBaseWidth_; }
  void SetAutoFitBaseWidth(Integer Value) { autoFitBaseWidth_ = Value; }
  // A proposed width kept within MinWidth and MaxWidth.
  Integer ClampWidth(Integer Proposed) const;
  // Width before AutoFitColWidths was switched on; -1 for a column that came while the widths
  // were fitted (added then, or read from a form that fits them).
  Integer GetSavedWidth() const { return savedWidth_; }
  void SetSavedWidth(Integer Value) { savedWidth_ = Value; }

  // ---- row panel placement, stored as "InRowLinePos" and "InRowLineHeight" ----
  // The line the column starts on (a negative one reads 0) and the lines it spans (below 1 reads
  // 1), each at most kMaxRowPanelLines.
  Integer GetPanelLine() const { return std::clamp<Integer>(panelLine_, 0, kMaxRowPanelLines - 1); }
  void SetPanelLine(Integer Value);
  Integer GetPanelLineCount() const { return std::clamp<Integer>(panelLines_, 1, kMaxRowPanelLines); }
  void SetPanelLineCount(Integer Value);
  // Computed by the columns' LayoutPanel.
  const TRowPanelPlaceWub& GetRowPanelPlace() const { return panelPlace_; }

  // ---- cell values of the current record ----
  TColumnKindWub GetColumnKind();
  // The text a data cell shows.
  String GetDisplayText();
  // The text the column offers as its editable value.
  String GetEditText();
  // The in-place editor's starting text, also kept as the grid's editor text.
  String GetEditorText();
  void SetEditorText(const String& Text);
  // Field's value in a display format; the field's display text without one.
  static String FormatFieldValue(TField* Field, const String& Format);
  // The image (or pick-list line) that stands for the value; NotInKeyListIndex when none does.
  Integer GetImageIndex();
  // kCheckboxUncheckedWub, kCheckboxCheckedWub or kCheckboxGrayedWub.
  Integer GetCheckboxState();
  void SetCheckboxState(Integer State);
  void FillCellParams(TColCellParamsWub* Params);
  // Whether the in-place editor may edit the cell's text, as OnGetCellParams leaves it.
  bool AllowsTextEditing();
  // Whether the current cell may change; with StartEdit the dataset is also put into edit state.
  bool CanModify(bool StartEdit);
  // Writes a new value into the field (through OnUpdateData first). The handler, or the field's
  // checks, may free the grid, and this column with it: the answer is then false.
  bool UpdateDataValues(const String& Text, const Variant& Value, bool UseText);
  // The next (Delta 1) or previous value: lists wrap around, numbers add Delta.
  void StepValue(double Delta);
  bool IsValidChar(WideChar Char);
  // Text without the characters the column does not take.
  String FilterValidChars(const String& Text);
  // The mask the in-place editor uses: the column's own, else the field's.
  String GetCellEditMask();
  // The width the column's edit buttons take in a cell.
  Integer EditButtonsWidth();
  // Whether the cells show the editor's main button (drop-down, ellipsis, up-down ...).
  bool ShowsEditorButton();
  // As wide as the title, the cells over every record and the footers need.
  void OptimizeWidth();
  // The height a data cell of this column needs for the current record.
  Integer CalcCellHeight();
  // Whether a cell Height tall has room for more than one line of the column's font.
  bool IsMultiLineCell(Integer Height);
  Integer GridRowHeight(Integer Row) const;
  // The lookup list: the drop-down box's list source's dataset, else the field's.
  TDataSet* LookupDataSet();
  TDataSet* FieldLookupDataSet();
  // A lookup field's key values name a record of its lookup dataset.
  bool IsLookupValueFound();
  void FireGetCellParams(bool EditMode, TColCellParamsWub* Params);
  // A right-to-left BiDiMode in a right-to-left (Middle-East) locale, where the field allows it.
  bool IsRightToLeftAligned();

  // ---- owned settings ----
  TEditButtonsWub* GetEditButtons() const { return editButtons_.get(); }
  void SetEditButtons(TEditButtonsWub* Value) { editButtons_->Assign(Value); }
  TSpecRowWub* GetDropDownSpecRow() const { return specRow_.get(); }
  void SetDropDownSpecRow(TSpecRowWub* Value) { specRow_->Assign(Value); }
  TMRUListWub* GetMRUList() const { return mruList_.get(); }
  void SetMRUList(TMRUListWub* Value) { mruList_->Assign(Value); }
  TColumnDropDownBoxWub* GetDropDownBox() const { return dropDownBox_.get(); }
  void SetDropDownBox(TColumnDropDownBoxWub* Value) { dropDownBox_->Assign(Value); }
  // The column's filter-row setting.
  TSTColumnFilterWub* GetSTFilter() const { return stFilter_.get(); }
  void SetSTFilter(TSTColumnFilterWub* Value);
  // The distinct values the filter row's drop-down lists, kept once made; dropped (empty) when
  // the filter's list source opens or closes.
  const TComPtr<IMemTableDataFieldValueListWub>& GetFilterValueList() const { return filterValueList_; }
  void SetFilterValueList(const TComPtr<IMemTableDataFieldValueListWub>& Value) { filterValueList_ = Value; }
  // The lookup list a lookup column's editor drops down (DBGridWubDropDownBox.cpp), made on first
  // use; it lives as long as the column.
  TPopupDataGridWub* GetDropDownDataGrid();
  // The drop-down data grid when it is made already, else nullptr: reading makes none.
  TCustomDBGridWub* FindLookupGrid() const;
  void SetListSource(TDataSource* Value) override;
  TCustomDBGridWub* GetLookupGrid() override;
  TDBLookupGridWubOptions GetOptions() override;
  void SetOptions(TDBLookupGridWubOptions Value) override;
  // The drop-down data grid's own events: set, they make the grid; read, an unmade grid has none.
  TDBGridWubCheckButtonEvent GetOnDropDownBoxCheckButton();
  void SetOnDropDownBoxCheckButton(const TDBGridWubCheckButtonEvent& Value);
  TDrawColumnWubCellEvent GetOnDropDownBoxDrawColumnCell();
  void SetOnDropDownBoxDrawColumnCell(const TDrawColumnWubCellEvent& Value);
  TGetCellParamsEventWub GetOnDropDownBoxGetCellParams();
  void SetOnDropDownBoxGetCellParams(const TGetCellParamsEventWub& Value);
  TNotifyEvent GetOnDropDownBoxSortMarkingChanged();
  void SetOnDropDownBoxSortMarkingChanged(const TNotifyEvent& Value);
  TDBGridWubTitleBtnClickEvent GetOnDropDownBoxTitleBtnClick();
  void SetOnDropDownBoxTitleBtnClick(const TDBGridWubTitleBtnClickEvent& Value);
  TCustomImageList* GetImageList() const { return imageList_; }
  void SetImageList(TCustomImageList* Value);
  // The image list is being freed: the column lets go of it without telling it.
  void ForgetImageList();
  // The special row changed: the cells it shows are painted again.
  virtual void SpecRowChanged(TObject* Sender);

  // ---- events ----
  TColCellParamsEventWub GetOnGetCellParams() const { return onGetCellParams_; }
  void SetOnGetCellParams(const TColCellParamsEventWub& Value);
  TColumnUpdateDataEventWub GetOnUpdateData() const { return onUpdateData_; }
  void SetOnUpdateData(const TColumnUpdateDataEventWub& Value) { onUpdateData_ = Value; }
  TEvent<void(TObject* Sender, bool& Handled)> GetOnEditButtonClick() const { return onEditButtonClick_; }
  void SetOnEditButtonClick(const TEvent<void(TObject* Sender, bool& Handled)>& Value) { onEditButtonClick_ = Value; }
  TEvent<void(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled)> GetOnEditButtonDown() const {
    return onEditButtonDown_;
  }
  void SetOnEditButtonDown(
      const TEvent<void(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled)>& Value) {
    onEditButtonDown_ = Value;
  }
  TEvent<void(TObject* Sender, String NewText, bool& RecheckInList)> GetOnNotInList() const { return onNotInList_; }
  void SetOnNotInList(const TEvent<void(TObject* Sender, String NewText, bool& RecheckInList)>& Value) {
    onNotInList_ = Value;
  }
  TEvent<void(TObject* Sender, String Text, bool& DrawState)> GetOnCheckDrawRequiredState() const {
    return onCheckDrawRequiredState_;
  }
  void SetOnCheckDrawRequiredState(const TEvent<void(TObject* Sender, String Text, bool& DrawState)>& Value) {
    onCheckDrawRequiredState_ = Value;
  }
  TAdvDrawDataCellEventWub GetOnAdvDrawDataCell() const { return onAdvDrawDataCell_; }
  void SetOnAdvDrawDataCell(const TAdvDrawDataCellEventWub& Value) { onAdvDrawDataCell_ = Value; }
  TDBGridWubDataHintShowEvent GetOnDataHintShow() const { return onDataHintShow_; }
  void SetOnDataHintShow(const TDBGridWubDataHintShowEvent& Value) { onDataHintShow_ = Value; }
  TDBGridWubHintShowPauseEvent GetOnHintShowPause() const { return onHintShowPause_; }
  void SetOnHintShowPause(const TDBGridWubHintShowPauseEvent& Value) { onHintShowPause_ = Value; }
  TFillSTFilterListValuesEventWub GetOnFillSTFilterListValues() const { return onFillSTFilterListValues_; }
  void SetOnFillSTFilterListValues(const TFillSTFilterListValuesEventWub& Value) { onFillSTFilterListValues_ = Value; }

  // A grouping level's key value for the current record, and a group's key text.
  TDBGridWubColumnKeyValueEvent GetOnGroupGetKeyValue() const { return onGroupGetKeyValue_; }
  void SetOnGroupGetKeyValue(const TDBGridWubColumnKeyValueEvent& Value) { onGroupGetKeyValue_ = Value; }
  TDBGridWubGroupKeyTextEvent GetOnGroupGetKeyValueAsText() const { return onGroupGetKeyValueAsText_; }
  void SetOnGroupGetKeyValueAsText(const TDBGridWubGroupKeyTextEvent& Value) { onGroupGetKeyValueAsText_ = Value; }

  // Forgets every assigned value: the column follows the grid again.
  virtual void ResetToDefaults();
  // "Column_" + index + "_" + FieldName: the name the grid's settings storage keeps it under.
  String StorageName() const;
  // Notifies the collection: this item, or every item when All.
  void NotifyChanged(bool All) { Changed(All); }

protected:
  void DefineProperties(TFiler* Filer) override;

private:
  TFillSTFilterListValuesEventWub onFillSTFilterListValues_;
  TDBGridWubColumnKeyValueEvent onGroupGetKeyValue_;
  TDBGridWubGroupKeyTextEvent onGroupGetKeyValueAsText_;
  TEvent<void(TObject* Sender, String Text, bool& DrawState)> onCheckDrawRequiredState_;
  TEvent<void(TObject* Sender, String NewText, bool& RecheckInList)> onNotInList_;
  TEvent<void(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled)> onEditButtonDown_;
  TEvent<void(TObject* Sender, bool& Handled)> onEditButtonClick_;
  TColumnUpdateDataEventWub onUpdateData_;
  TColCellParamsEventWub onGetCellParams_;
  friend class TColumnTitleWub;
  friend class TDBGridColumnWub;
  friend class TDBGridColumnsWub;
  template <class V>
  V AssignedOr(TColumnValueWub Bit, const V& Own, const V& Fallback) const {
    return assigned_.Contains(Bit) ? Own : Fallback;
  }
  template <class V>
  bool SetAssigned(TColumnValueWub Bit, V& Own, const V& Value);
  TColumnDefValuesWub* Defaults() const;
  Integer DefaultWidth();
  bool IsGridMadeWithActiveLink() const;
  void FontChanged(TObject* Sender);
  void CopyGridFont();
  String PickTextOfKey(const String& Key, Integer Fallback);
  bool IsSpecRowShownFor(TField* Field, bool ValueFound);
  // GetField, GetCheckboxes, GetColumnKind and IsValidChar with the grid or the field already
  // looked up.
  TField* FieldIn(TCustomDBGridWub* Grid);
  bool HasCheckboxes(TField* Field) const;
  TColumnKindWub KindIn(TCustomDBGridWub* Grid, TField* Field) const;
  bool TakesChar(TField* Field, WideChar Char) const;
  TField* EditedField(TField* Field);
  bool IsFieldEditable(bool ReadOnly);
  bool StartEditing();
  void StepLookupValue(TField* Field, const String& Current, bool Forward);
  void StepNumber(TField* Field, const String& Current, double Delta);
  Integer GraphicHeight(TField* Field, Integer DefaultHeight);
  void ImageListChanged(TObject* Sender);
  void InvalidateGrid();
  void EditButtonsChanged(TCollectionItem* Item);
  void ListLinesChanged(TObject* Sender);
  void ReadPanelLine(TReader* Reader);
  void WritePanelLine(TWriter* Writer);
  void ReadPanelLines(TReader* Reader);
  void WritePanelLines(TWriter* Writer);

  TAdvDrawDataCellEventWub onAdvDrawDataCell_;
  TDBGridWubDataHintShowEvent onDataHintShow_;
  TDBGridWubHintShowPauseEvent onHintShowPause_;
  TAlignment alignment_ = taLeftJustify;
  TColumnValuesWub assigned_;
  TBiDiMode biDiMode_ = bdLeftToRight;
  TColumnButtonStyleWub buttonStyle_ = cbsAutoWub;
  bool checkboxes_ = false;
  TColor color_ = clWindow;
  bool dblClickNextVal_ = false;
  String displayFormat_;
  Cardinal dropDownRows_ = 7;
  bool dropDownShowTitles_ = false, dropDownSizing_ = false;
  String editMask_;
  TField* field_ = nullptr;
  String fieldName_;
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TColumnFooterWub> footer_;
  std::unique_ptr<TColumnFootersWub> footers_;
  bool hideDuplicates_ = false;
  bool highlightRequired_ = false;
  TImeMode imeMode_ = imDontCare;
  String imeName_;
  double increment_ = 1.0;
  TTextLayout layout_ = tlTop;
  std::unique_ptr<TStringList> keyList_;
  Integer maxWidth_ = 0, minWidth_ = 0;
  Integer notInKeyListIndex_ = -1;
  std::unique_ptr<TStringList> pickList_;
  TPopupMenu* popupMenu_ = nullptr;
  bool readOnly_ = false;
  bool stored_ = true;
  bool showImageAndText_ = false;
  Integer tag_ = 0;
  bool textEditing_ = true;
  std::unique_ptr<TColumnTitleWub> title_;
  bool toolTips_ = false;
  bool visible_ = true;
  Integer width_ = 0;
  bool alwaysShowEditButton_ = false, autoDropDown_ = false;
  bool autoFitColWidth_ = true;
  Integer dropDownWidth_ = 0;
  bool endEllipsis_ = false;
  Integer initialWidth_ = 0;
  Integer autoFitBaseWidth_ = 0;
  Integer savedWidth_ = -1;
  String lookupDisplayFields_;
  bool wordWrap_ = false;
  Integer panelLine_ = 0, panelLines_ = 1;
  TRowPanelPlaceWub panelPlace_;
  bool measuring_ = false;
  std::unique_ptr<TEditButtonsWub> editButtons_;
  std::unique_ptr<TSpecRowWub> specRow_;
  std::unique_ptr<TMRUListWub> mruList_;
  std::unique_ptr<TColumnDropDownBoxWub> dropDownBox_;
  std::unique_ptr<TPopupDataGridWub> dropDownGrid_;
  std::unique_ptr<TSTColumnFilterWub> stFilter_;
  TComPtr<IMemTableDataFieldValueListWub> filterValueList_;
  TCustomImageList* imageList_ = nullptr;
  std::unique_ptr<TChangeLink> imageChangeLink_;
};

// The class the data grid's Columns collection makes; it publishes the column's properties.
class TDBGridColumnWub : public TColumnWub {
  VCL_DECLARE_CLASS(TDBGridColumnWub, TColumnWub)
public:
  using TColumnWub::TColumnWub;
  static void DescribePublished(TPublishedInfo& P);
};

// A list of grid columns that does not own them.
class TColumnsWubList {
public:
  Integer GetCount() const { return static_cast<Integer>(items_.size()); }
  void SetCount(Integer Value) { items_.resize(static_cast<size_t>(std::max<Integer>(0, Value)), nullptr); }
  TColumnWub* GetItem(Integer Index) const { return items_.at(static_cast<size_t>(Index)); }
  void SetItem(Integer Index, TColumnWub* Value) { items_.at(static_cast<size_t>(Index)) = Value; }
  void Add(TColumnWub* Column) { items_.push_back(Column); }
  void Clear() { items_.clear(); }
  Integer IndexOf(const TColumnWub* Column) const;
  void Remove(const TColumnWub* Column);

private:
  std::vector<TColumnWub*> items_;
};

class TDBGridColumnsWub : public TCollection {
  VCL_DECLARE_CLASS(TDBGridColumnsWub, TCollection)
public:
  TDBGridColumnsWub(TCustomDBGridWub* Grid, TClass ColumnClass) : TCollection(ColumnClass), grid_(Grid) {}
  TPersistent* GetOwner() const override;
  TCustomDBGridWub* GetGrid() const { return grid_; }
  TColumnWub* GetItem(Integer Index) const { return static_cast<TColumnWub*>(TCollection::GetItem(Index)); }
  TColumnWub* Add() { return static_cast<TColumnWub*>(TCollection::Add()); }
  // Customised when the first column was made by the user or a form, default otherwise.
  TDBGridColumnsState GetState() const;
  // A column the grid makes from the dataset's fields.
  TColumnWub* AddAutoColumn();
  // Inside a layout section of the grid.
  void Assign(TPersistent* Source) override;
  // Every column forgets its cached field and filter values.
  void ClearColumnCaches();
  TColumnWub* FindColumnByStorageName(const String& Name) const;
  // How many columns have left the collection: a run over columns held by address that calls the
  // application's handlers (an export, an import) compares it to notice one taken away meanwhile.
  Integer GetRemovedCount() const { return removedCount_; }
  // The next column after (or before) Column that accepts input (along the panel's lines when the
  // row panel tabs left to right first); Column itself when none.
  TColumnWub* FindNextInputColumn(TColumnWub* Column, bool Forward) const;
  TColumnWub* FirstInputColumn() const;
  TColumnWub* LastInputColumn() const;

  // ---- the row panel ----
  // Every column's place in the panel and the panel's size, from the columns' lines.
  void LayoutPanel();
  // Every column's edges moved from a panel OldWidth wide to one NewWidth wide, then LayoutPanel.
  void ScalePanelWidths(Integer OldWidth, Integer NewWidth);
  // The nearest visible column on Column's panel line in the direction (with Wrap, on to the
  // lines below or above); Column when none.
  TColumnWub* FindRowPanelColumn(TColumnWub* Column, bool Forward, bool OnlyInput, bool Wrap) const;
  // The nearest visible column below (above) Column that overlaps the navigation anchor's band;
  // Column when none.
  TColumnWub* FindVerticalNeighbour(TColumnWub* Column, bool Down) const;
  TColumnWub* TopColumnInBand(TColumnWub* Column) const;
  TColumnWub* BottomColumnInBand(TColumnWub* Column) const;
  // The column horizontal navigation chose last: up and down keep to its band.
  TColumnWub* GetNavigationAnchor() const { return navigationAnchor_; }
  void SetNavigationAnchor(TColumnWub* Value) { navigationAnchor_ = Value; }

protected:
  void Update(TCollectionItem* Item) override;
  // A column that goes is no longer the navigation anchor nor a grouping level's column, and is
  // counted as removed.
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  bool IsLeftToRightPanel() const;
  TCustomDBGridWub* grid_;
  TColumnWub* navigationAnchor_ = nullptr;
  Integer removedCount_ = 0;
};

// ---- Storage interceptors ------------------------------------------------------------------------

// Stands in for a column while stored grid settings are read: Width, written only.
class TColumnWubPropertyInterceptor : public TStoragePropertyInterceptor {
  VCL_DECLARE_CLASS(TColumnWubPropertyInterceptor, TStoragePropertyInterceptor)
public:
  using TStoragePropertyInterceptor::TStoragePropertyInterceptor;
  static void DescribePublished(TPublishedInfo& P);
  Integer GetWidth() const;
  void SetWidth(Integer Value);

private:
  TColumnWub* GetColumn() const;
};

// Stands in for a grid's columns: ColumnsIndex, their field names in order as comma text.
class TColumnsWubPropertyInterceptor : public TStoragePropertyInterceptor {
  VCL_DECLARE_CLASS(TColumnsWubPropertyInterceptor, TStoragePropertyInterceptor)
public:
  using TStoragePropertyInterceptor::TStoragePropertyInterceptor;
  static void DescribePublished(TPublishedInfo& P);
  String GetColumnsIndex() const;
  void SetColumnsIndex(const String& Value);
  // The text last written.
  const String& GetWrittenColumnsIndex() const { return columnsIndex_; }

private:
  TDBGridColumnsWub* GetColumns() const;
  String columnsIndex_;
};
