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

// What a drop-down box reaches through the column that owns it: the column's drop-down data grid.
class IDropDownBoxOwnerWub {
public:
  static constexpr GUID Iid{0x2A1F4552, 0x15C3, 0x4359, {0xAD, 0xAB, 0xF2, 0xF6, 0x71, 0x9F, 0xAA, 0x97}};
  virtual ~IDropDownBoxOwnerWub() = default;
  // The owner's grid hears when Component is freed (nullptr ignored).
  virtual void DropDownBoxFreeNotification(TComponent* Component) = 0;
  // The drop-down data grid, made when Create asks for it; nullptr when it is not made yet.
  virtual TCustomDBGridWub* GetDropDownGrid(bool Create) = 0;
  virtual TDBLookupGridWubOptions GetDropDownGridOptions() = 0;
  virtual void SetDropDownGridOptions(TDBLookupGridWubOptions Value) = 0;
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
  TCustomDBGridWub* DropDownGrid(bool Create) const;
  // The drop-down grid's columns are the user's, not made from the list's fields.
  bool HasPersistentColumns() const;

  TPersistent* owner_;
  IDropDownBoxOwnerWub* boxOwner_;
  TDropDownAlign align_ = daLeft;
  bool autoDrop_ = false, autoFitColWidths_ = true, showTitles_ = false, sizable_ = false, useMultiTitle_ = false;
  TDataSource* listSource_ = nullptr;
  Integer rows_ = 0, width_ = 0;
  std::unique_ptr<TSpecRowWub> specRow_;
};
