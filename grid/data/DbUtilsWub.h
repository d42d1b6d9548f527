#pragma once
// Services the grid centre runs on behalf of a data grid: finding a text in the grid's records,
// the registry of what special dataset classes offer in place of the grid's defaults, and the
// dataset filter text of the grid's filter row (the expression language itself is
// DbUtilsWubFilter.h).

#include "grid/data/DBGridWub.h"
#include "grid/data/DbUtilsWubFilter.h"

// Searches the grid's records for Text, from the column bound to FieldName (empty: the current
// column), cell by cell; on a match the grid stands on the record and column found and the answer
// is true, otherwise the grid goes back to where it was.
bool LocateGridText(TCustomDBGridWub* Grid, const String& FieldName, const String& Text, Byte Options,
                    TLocateDirectionWub Direction, TLocateMatchWub Matching);

// The dataset filter text of every column's filter expression, in column order: each column's
// conditions written by Writer on its filter field name (with UseOrigin the field's Origin, when
// it has one and the column filter names no DataField), an OR pair in parentheses, columns joined
// by " AND ": " [A] = 1 AND ( [B] > 2 OR [B] < 0)". Empty when the grid has no dataset; a
// column without a field or without a condition adds nothing.
void BuildGridFilterText(TCustomDBGridWub* Grid, const TFilterConditionWriterWub& Writer,
                         const TDateValueToFilterTextWub& DateWriter, String& Text, bool LikeSupported, bool UseOrigin);

// The find dialog a grid opens (Ctrl+F with dghDialogFind): installed by the find dialog's unit
// as it starts, nullptr until then (and nothing opens). Text2 is for a dialog that wants a second
// text; Modal shows the dialog modally, else it stays on top beside the grid.
using TShowFindDialogProcWub = void (*)(TCustomDBGridWub* Grid, const String& Text, const String& Text2, bool Modal);
extern TShowFindDialogProcWub ShowFindDialogProcWub;
void ShowInstalledFindDialog(TCustomDBGridWub* Grid, const String& Text, const String& Text2, bool Modal);

// ==== The dataset-features registry ===============================================================
// What a dataset class of its own may offer the grid in place of the grid's defaults: locating a
// text, moving records, its find dialog. No dataset class registers features in this program, so
// every request answers none and the defaults run.
class TDatasetFeaturesWub : public TObject {
  VCL_DECLARE_CLASS(TDatasetFeaturesWub, TObject)
public:
  explicit TDatasetFeaturesWub(TClass DataSetClass = nullptr) : dataSetClass_(DataSetClass) {}
  // The dataset class served (its descendants too, unless one has features of its own).
  TClass GetDataSetClass() const { return dataSetClass_; }
  virtual bool LocateText(TCustomDBGridWub* Grid, const String& FieldName, const String& Text, Byte Options,
                          TLocateDirectionWub Direction, TLocateMatchWub Matching) = 0;
  // Moves the records of Bookmarks to the record numbered ToRecNo (at TreeLevel in a tree) and
  // answers the record number to show then; 0 when they cannot move. CheckOnly moves nothing.
  virtual Integer MoveRecords(TCustomDBGridWub* Grid, TBMListWub* Bookmarks, Integer ToRecNo, Integer TreeLevel,
                              bool CheckOnly) {
    return 0;
  }
  // The installed find dialog unless the features have one of their own.
  virtual void ShowFindDialog(TCustomDBGridWub* Grid, const String& Text, const String& Text2, bool Modal);

private:
  TClass dataSetClass_;
};

extern TUnit DbUtilsWubUnit;

// The registry takes Features over; a second registration for the same class raises the list's
// own error and frees nothing of the first.
void RegisterDatasetFeaturesWub(TDatasetFeaturesWub* Features);
// The features registered for the dataset's class or its nearest ancestor; nullptr for none.
TDatasetFeaturesWub* FindDatasetFeatures(TDataSet* DataSet);
TDatasetFeaturesWub* FindDatasetFeaturesForClass(TClass DataSetClass);
// How many parent steps lead from DataSetClass to the class named ClassName (case ignored); the
// largest integer when none does.
Integer DatasetClassDepth(TClass DataSetClass, const String& ClassName);
