#pragma once
// The data grid's ties to its dataset: the data link that maps columns to fields and turns the
// dataset's events into calls on the grid, the footers' sum list, and the selected records'
// bookmark list.

#include <vector>

#include "grid/base/DBSumLst.h"
#include "grid/base/GridsWub.h"
#include "grid/base/ToolCtrlsWubData.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"

class TCustomDBGridWub;

// ---- The data link -------------------------------------------------------------------------------

class TGridDataLinkWub : public TDataLink {
  VCL_DECLARE_CLASS(TGridDataLinkWub, TDataLink)
public:
  explicit TGridDataLinkWub(TCustomDBGridWub* Grid) : grid_(Grid) {}
  ~TGridDataLinkWub() override;

  // Appends the field named FieldName to the map (-1 when a sparse map misses it).
  bool MapField(const String& FieldName);
  void ClearFieldMap();
  TField* MappedField(Integer Index) const;
  Integer GetMappedCount() const { return mappedCount_; }
  Integer GetMapCapacity() const { return static_cast<Integer>(fieldMap_.size()); }
  bool UsesDefaultFields() const;
  bool GetSparseMap() const { return sparseMap_; }
  void SetSparseMap(bool Value) { sparseMap_ = Value; }
  bool IsModified() const { return modified_; }
  void MarkModified() { modified_ = true; }
  void CancelRecordEdit();
  const String& GetLastBookmark() const { return lastBookmark_; }

  // The most entries the map takes.
  static constexpr Integer kMaxMappedFields = 268435455;

protected:
  void ActiveChanged() override;
  void DataEvent(TDataEvent Event, NativeInt Info) override;
  void DataSetChanged() override;
  void DataSetScrolled(Integer Distance) override;
  void EditingChanged() override;
  void FocusControl(TField*& Field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

private:
  void RememberBookmark();

  Integer mappedCount_ = 0;
  std::vector<Integer> fieldMap_;
  TCustomDBGridWub* grid_;
  bool inUpdateData_ = false;
  bool modified_ = false;
  bool sparseMap_ = false;
  String lastBookmark_;
};

// ---- The sum list --------------------------------------------------------------------------------

// The grid's footer aggregates. It also works while the grid is designed, and then computes
// without taking over the dataset's handlers.
class TDBGridWubSumList : public TDBSumListProducer {
  VCL_DECLARE_CLASS(TDBGridWubSumList, TDBSumListProducer)
public:
  explicit TDBGridWubSumList(TCustomDBGridWub* Grid);
  ~TDBGridWubSumList() override;
  static void DescribePublished(TPublishedInfo& P);

protected:
  void UnhookDataSetEvents() override;
  void HookDataSetEvents() override;

private:
  bool IsGridDesigned() const;
};

// ---- The selected records ------------------------------------------------------------------------

class TBookmarkListWub : public TBMListWub {
  VCL_DECLARE_CLASS(TBookmarkListWub, TBMListWub)
public:
  explicit TBookmarkListWub(TCustomDBGridWub* Grid) : grid_(Grid) {}
  // Selecting on an empty dataset does nothing; a first selected record makes the grid's
  // selection a record selection.
  void SelectCurrentRow(bool Select) override;
  void RemoveAll() override;
  // The raw cells of the selected records among those the grid shows: all columns, from the first
  // to the last selected record shown; (-1, -1, -1, -1) when none is shown.
  TGridCellBlock SelectedRecordsRect();
  // Told whenever the dataset starts or ends editing: a record selected while it was inserted
  // leaves the list when its insert is cancelled, for it is then no record at all.
  void FollowInsert();

protected:
  TDataSet* GetDataSet() override;
  void InvalidateView() override;
  void ListChanged(TObject* Sender) override;
  void NotifyChanged() override;

private:
  TCustomDBGridWub* grid_;
  TBookmark inserted_;  // the record being inserted, while the dataset inserts
};
