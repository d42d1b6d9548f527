// Finding a text in a data grid's records, cell by cell, forward or backward, in one column or
// across the visible ones; the dataset-features registry.

#include "grid/data/DbUtilsWub.h"

#include <limits>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/OwnMessages.h"

namespace {

bool CellMatches(const String& Cell, const String& Text, Byte Options, TLocateMatchWub Matching) {
  const bool ignoreCase = Options & kLocateIgnoreCase;
  const String cell = ignoreCase ? AnsiUpperCase(Cell) : Cell, text = ignoreCase ? AnsiUpperCase(Text) : Text;
  switch (Matching) {
    case lmAnywhereWub: return cell.find(text) != String::npos;
    case lmWholeWub: return cell == text;
    case lmStartWub: return cell.substr(0, Utf8Offset(cell, Utf8Length(text))) == text;
  }
  return false;
}

bool IsEscWaiting(TCustomDBGridWub* Grid) {
  MSG msg;
  return Grid->HandleAllocated() && PeekOwnMessage(msg, Grid->GetHandle(), WM_KEYDOWN, WM_KEYDOWN) &&
         msg.wParam == VK_ESCAPE;
}

}  // namespace

bool LocateGridText(TCustomDBGridWub* Grid, const String& FieldName, const String& Text, Byte Options,
                    TLocateDirectionWub Direction, TLocateMatchWub Matching) {
  TDataSource* source = Grid->GetDataSource();
  TDataSet* dataSet = source ? source->GetDataSet() : nullptr;
  if (!dataSet || !dataSet->GetActive()) return false;
  // "All columns" steps over every visible column, also those scrolled out of view.
  const TColumnsWubList& visible = Grid->GetVisibleColumns();
  if (visible.GetCount() == 0) return false;
  TColumnWub* start = FieldName.empty() ? nullptr : Grid->ColumnByFieldName(FieldName);
  if (!start) {
    Integer index =
        Grid->GetOptions().Contains(dgRowSelect) ? Grid->RawToDataColumn(Grid->GetLeftCol()) : Grid->GetSelectedIndex();
    if (index < 0 || index >= Grid->GetColumns()->GetCount()) return false;
    start = Grid->GetColumns()->GetItem(index);
  }
  Integer pos = std::max<Integer>(0, visible.IndexOf(start));
  const Integer last = visible.GetCount() - 1;
  const bool forward = Direction != ldUpWub;
  // A move to another record, false when it ran off the dataset's end. The end flags are read only
  // after a move: Last or First leave them set on a record whose other cells are still to be tested.
  auto move = [&] {
    if (forward)
      dataSet->Next();
    else
      dataSet->Prior();
    return forward ? !dataSet->GetEof() : !dataSet->GetBof();
  };
  auto step = [&] {
    if (!(Options & kLocateAllColumns)) return move();
    if (forward) {
      if (++pos <= last) return true;
      pos = 0;
    } else {
      if (--pos >= 0) return true;
      pos = last;
    }
    return move();
  };
  const TBookmark saved = dataSet->GetBookmark();
  dataSet->DisableControls();
  auto enable = Finally([&] { dataSet->EnableControls(); });
  bool found = false;
  // Without a match, also when a cell's text raised midway, the grid goes back to where it stood
  // before the controls see the dataset again.
  auto restore = Finally([&] {
    if (!found) dataSet->GotoBookmark(saved);
  });
  bool inside = false;
  if (Direction == ldAllWub) {
    dataSet->First();
    inside = !dataSet->GetEof();
  } else if ((Options & kLocateAllColumns) && Grid->GetOptions().Contains(dgRowSelect)) {
    // A grid that selects whole rows goes on from the next row, never to the rest of the row it
    // stands on, which would find the same row again.
    pos = forward ? 0 : last;
    inside = move();
  } else {
    inside = step();
  }
  for (; inside; inside = step()) {
    TColumnWub* column = visible.GetItem(pos);
    TField* field = column->GetField();
    String cell = (Options & kLocateDisplayText) ? column->GetDisplayText() : field ? field->GetAsString() : String();
    if (CellMatches(cell, Text, Options, Matching)) {
      Grid->SetSelectedIndex(column->GetIndex());
      found = true;
      break;
    }
    if ((Options & kLocateStopOnEsc) && IsEscWaiting(Grid)) break;
  }
  return found;
}

TShowFindDialogProcWub ShowFindDialogProcWub = nullptr;

void ShowInstalledFindDialog(TCustomDBGridWub* Grid, const String& Text, const String& Text2, bool Modal) {
  if (ShowFindDialogProcWub) ShowFindDialogProcWub(Grid, Text, Text2, Modal);
}

// ==== The dataset-features registry ===============================================================

VCL_IMPLEMENT_CLASS(TDatasetFeaturesWub)

void TDatasetFeaturesWub::ShowFindDialog(TCustomDBGridWub* Grid, const String& Text, const String& Text2, bool Modal) {
  ShowInstalledFindDialog(Grid, Text, Text2, Modal);
}

namespace {

// Class names, sorted, each with its features object.
constinit TUnitObject<TStringList> gDatasetFeatures;

void StartDbUtils() {
  TStringList& list = gDatasetFeatures.Make();
  list.SetSorted(true);
  list.SetDuplicates(dupError);
}

void StopDbUtils() {
  if (!gDatasetFeatures.Exists()) return;
  TStringList& list = gDatasetFeatures.In(DbUtilsWubUnit);
  for (Integer i = 0; i < list.GetCount(); ++i) delete list.GetObjects(i);
  gDatasetFeatures.Free();
}

}  // namespace

constinit TUnit DbUtilsWubUnit("DbUtilsWub", {}, StartDbUtils, StopDbUtils);

void RegisterDatasetFeaturesWub(TDatasetFeaturesWub* Features) {
  std::unique_ptr<TDatasetFeaturesWub> owned(Features);
  gDatasetFeatures.In(DbUtilsWubUnit).AddObject(Features->GetDataSetClass()->ClassName(), Features);
  owned.release();
}

TDatasetFeaturesWub* FindDatasetFeatures(TDataSet* DataSet) {
  return DataSet ? FindDatasetFeaturesForClass(DataSet->ClassType()) : nullptr;
}

TDatasetFeaturesWub* FindDatasetFeaturesForClass(TClass DataSetClass) {
  TStringList& list = gDatasetFeatures.In(DbUtilsWubUnit);
  TDatasetFeaturesWub* best = nullptr;
  Integer bestDepth = std::numeric_limits<Integer>::max();
  for (Integer i = 0; i < list.GetCount(); ++i) {
    const Integer depth = DatasetClassDepth(DataSetClass, list.GetStrings(i));
    if (depth < bestDepth) best = static_cast<TDatasetFeaturesWub*>(list.GetObjects(i)), bestDepth = depth;
  }
  return best;
}

Integer DatasetClassDepth(TClass DataSetClass, const String& ClassName) {
  Integer depth = 0;
  for (TClass c = DataSetClass; c; c = c->ClassParent(), ++depth)
    if (SameText(c->ClassName(), ClassName)) return depth;
  return std::numeric_limits<Integer>::max();
}
