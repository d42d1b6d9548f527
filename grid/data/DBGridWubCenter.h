#pragma once
// The grid centre: one object every data grid goes through for the services an application may
// replace as a whole, by a descendant or by assigning a hook: sorting and filtering the grid's
// dataset, the indicator title's menu and mouse press, and clicks in cells. Each operation calls
// its hook when one is assigned, else its default. Included at the end of DBGridWub.h.

#include <array>

#include "grid/data/DBGridWub.h"
#include "grid/data/DbUtilsWubFilter.h"

using TDBGridWubHandler = TEvent<void(TCustomDBGridWub* Grid)>;
using TDBGridWubBuildMenuHandler = TEvent<void(TCustomDBGridWub* Grid, TPopupMenu*& PopupMenu)>;
using TDBGridWubLocateTextHandler =
    TEvent<void(TCustomDBGridWub* Grid, const String& FieldName, const String& Text, Byte Options,
                TLocateDirectionWub Direction, TLocateMatchWub Matching, bool& Found)>;
using TDBGridWubFillFilterListValuesHandler =
    TEvent<void(TCustomDBGridWub* Grid, TColumnWub* Column, bool& Processed, TStrings* Items)>;
using TDBGridWubCellMouseHandler =
    TEvent<void(TCustomDBGridWub* Grid, TGridCoord Cell, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;

// Bits of the centre's MenuItems: which items the indicator title's shared menu offers.
enum : Byte {
  kIndicatorMenuColumns = 1,
  kIndicatorMenuCut = 2,
  kIndicatorMenuCopy = 4,
  kIndicatorMenuPaste = 8,
  kIndicatorMenuDelete = 16,
  kIndicatorMenuSelectAll = 32
};

class TDBGridWubCenter : public TPersistent {
  VCL_DECLARE_CLASS(TDBGridWubCenter, TPersistent)
public:
  TDBGridWubCenter() = default;
  // Detaches every grid still using the centre.
  ~TDBGridWubCenter() override;

  void AddGrid(TCustomDBGridWub* Grid);
  bool HasGrid(TCustomDBGridWub* Grid) const;
  void RemoveGrid(TCustomDBGridWub* Grid);

  Byte GetMenuItems() const { return menuItems_; }
  void SetMenuItems(Byte Value) { menuItems_ = Value; }

  // The filter row's parser reads a bare value as equal (instead of by its kind, Like for texts)
  // when the flag of the expression's kind of data is set: numbers, dates, Booleans, the rest.
  virtual bool GetFilterParserFlag(const TSTFilterExpressionWub& Expression);
  bool GetFilterParserFlagOf(TSTFilterValueKindWub Kind) const {
    return filterParserFlags_[FilterParserFlagIndex(Kind)];
  }
  void SetFilterParserFlagOf(TSTFilterValueKindWub Kind, bool Value) {
    filterParserFlags_[FilterParserFlagIndex(Kind)] = Value;
  }

  // Incremental search looks numbers up by their field's text rather than as shown.
  // Whether a grid over an in-memory table scrolls its rows (one per record).
  bool GetRowScrollMode() const { return rowScrollMode_; }
  void SetRowScrollMode(bool Value) { rowScrollMode_ = Value; }
  bool IsNumericIncSearch() const { return numericIncSearch_; }
  void SetNumericIncSearch(bool Value) { numericIncSearch_ = Value; }

  // The grid's text search: the hook when assigned, else the default.
  virtual bool LocateText(TCustomDBGridWub* Grid, const String& FieldName, const String& Text, Byte Options,
                          TLocateDirectionWub Direction, TLocateMatchWub Matching);
  // The features of the grid's dataset class when registered, else LocateGridText.
  virtual bool DefaultLocateText(TCustomDBGridWub* Grid, const String& FieldName, const String& Text, Byte Options,
                                 TLocateDirectionWub Direction, TLocateMatchWub Matching);
  // Records moved in a dataset without IMemTableWub: by the features of its class when registered;
  // answers the record number to show then, 0 when nothing can move.
  virtual Integer MoveRecords(TCustomDBGridWub* Grid, TBMListWub* Bookmarks, Integer ToRecNo, Integer TreeLevel,
                              bool CheckOnly);
  // The find dialog of the grid's dataset class when registered, else the installed one.
  virtual void ShowFindDialog(TCustomDBGridWub* Grid, const String& Text, const String& Text2, bool Modal);
  virtual void ApplyFilter(TCustomDBGridWub* Grid);
  virtual void ApplySorting(TCustomDBGridWub* Grid);
  virtual void IndicatorTitleMouseDown(TCustomDBGridWub* Grid, TGridCoord Cell, TMouseButton Button, TShiftState Shift,
                                       Integer X, Integer Y);
  void BuildIndicatorTitleMenu(TCustomDBGridWub* Grid, TPopupMenu*& PopupMenu);
  void CellMouseClick(TCustomDBGridWub* Grid, TGridCoord Cell, TMouseButton Button, TShiftState Shift, Integer X,
                      Integer Y);

  // Choosing a special entry of a filter list, or accepting the filter editor's list, applies the
  // grid's filter at once.
  bool IsApplyFilterOnChoice() const { return applyFilterOnChoice_; }
  void SetApplyFilterOnChoice(bool Value) { applyFilterOnChoice_ = Value; }
  // The sort entries (for a column with a title button while the grid marks sorting itself), a
  // line, and the special entries, in front of what Items holds.
  virtual void FillFilterSpecialItems(TCustomDBGridWub* Grid, TColumnWub* Column, TStrings* Items);
  virtual void FillFilterDataItems(TCustomDBGridWub* Grid, TColumnWub* Column, TStrings* Items);
  // The column's distinct values, each with the value entry's object; a column with a key list
  // and a pick list shows the pick-list texts of its keys.
  virtual void DefaultFillFilterDataItems(TCustomDBGridWub* Grid, TColumnWub* Column, TStrings* Items);

  // No dataset in this system offers its own filtering or sorting: the defaults leave the
  // dataset as it is.
  virtual void DefaultApplyFilter(TCustomDBGridWub* Grid) {}
  virtual void DefaultApplySorting(TCustomDBGridWub* Grid) {}
  // The shared menu "DBGridWubIndicatorTitlePopupMenu", emptied and filled for Grid.
  virtual void DefaultBuildIndicatorTitleMenu(TCustomDBGridWub* Grid, TPopupMenu*& PopupMenu);
  virtual void DefaultCellMouseClick(TCustomDBGridWub* Grid, TGridCoord Cell, TMouseButton Button, TShiftState Shift,
                                     Integer X, Integer Y) {}
  // The grid's own indicator title press (its event, else its default).
  virtual void DefaultIndicatorTitleMouseDown(TCustomDBGridWub* Grid, TGridCoord Cell, TMouseButton Button,
                                              TShiftState Shift, Integer X, Integer Y);

  // The hooks that replace the defaults above (each unassigned until an application sets it).
  const TDBGridWubHandler& GetApplyFilterHandler() const { return applyFilterHandler_; }
  void SetApplyFilterHandler(const TDBGridWubHandler& Value) { applyFilterHandler_ = Value; }
  const TDBGridWubHandler& GetApplySortingHandler() const { return applySortingHandler_; }
  void SetApplySortingHandler(const TDBGridWubHandler& Value) { applySortingHandler_ = Value; }
  const TDBGridWubBuildMenuHandler& GetBuildIndicatorTitleMenuHandler() const {
    return buildIndicatorTitleMenuHandler_;
  }
  void SetBuildIndicatorTitleMenuHandler(const TDBGridWubBuildMenuHandler& Value) {
    buildIndicatorTitleMenuHandler_ = Value;
  }
  const TDBGridWubCellMouseHandler& GetCellMouseClickHandler() const { return cellMouseClickHandler_; }
  void SetCellMouseClickHandler(const TDBGridWubCellMouseHandler& Value) { cellMouseClickHandler_ = Value; }
  const TDBGridWubCellMouseHandler& GetIndicatorTitleMouseDownHandler() const {
    return indicatorTitleMouseDownHandler_;
  }
  void SetIndicatorTitleMouseDownHandler(const TDBGridWubCellMouseHandler& Value) {
    indicatorTitleMouseDownHandler_ = Value;
  }
  const TDBGridWubLocateTextHandler& GetLocateTextHandler() const { return locateTextHandler_; }
  void SetLocateTextHandler(const TDBGridWubLocateTextHandler& Value) { locateTextHandler_ = Value; }
  // Called after the grid's and the column's OnFillSTFilterListValues, before the defaults.
  const TDBGridWubFillFilterListValuesHandler& GetFillFilterListValuesHandler() const {
    return fillFilterListValuesHandler_;
  }
  void SetFillFilterListValuesHandler(const TDBGridWubFillFilterListValuesHandler& Value) {
    fillFilterListValuesHandler_ = Value;
  }

private:
  TDBGridWubHandler applyFilterHandler_;
  TDBGridWubHandler applySortingHandler_;
  TDBGridWubBuildMenuHandler buildIndicatorTitleMenuHandler_;
  TDBGridWubCellMouseHandler cellMouseClickHandler_;
  TDBGridWubCellMouseHandler indicatorTitleMouseDownHandler_;
  TDBGridWubLocateTextHandler locateTextHandler_;
  TDBGridWubFillFilterListValuesHandler fillFilterListValuesHandler_;
  std::vector<TCustomDBGridWub*> grids_;
  static size_t FilterParserFlagIndex(TSTFilterValueKindWub Kind);

  std::array<bool, 4> filterParserFlags_{};
  Byte menuItems_ = 63;
  bool numericIncSearch_ = false;
  bool applyFilterOnChoice_ = false;
  bool rowScrollMode_ = true;
};

// The unit's grid centre; nullptr once it has been destroyed.
TDBGridWubCenter* GetDBGridWubCenter();

// An item of the indicator title's column list: clicking it shows or hides its column, but never
// hides the last visible one.
class TColumnWubMenuItem : public TMenuItem {
  VCL_DECLARE_CLASS(TColumnWubMenuItem, TMenuItem)
public:
  TColumnWubMenuItem(TComponent* AOwner, TColumnWub* Column) : TMenuItem(AOwner), column_(Column) {}
  TColumnWub* GetColumn() const { return column_; }
  void Click() override;

private:
  TColumnWub* column_;
};

// A command of the indicator title's menu on its grid: 1 cut, 2 copy, 3 paste, 4 delete, 5 select
// all.
class TDBGridWubMenuItem : public TMenuItem {
  VCL_DECLARE_CLASS(TDBGridWubMenuItem, TMenuItem)
public:
  TDBGridWubMenuItem(TComponent* AOwner, Integer Command) : TMenuItem(AOwner), command_(Command) {}
  TCustomDBGridWub* GetGrid() const { return grid_; }
  void SetGrid(TCustomDBGridWub* Value) { grid_ = Value; }
  Integer GetCommandNumber() const { return command_; }
  void Click() override;

private:
  TCustomDBGridWub* grid_ = nullptr;
  Integer command_;
};
