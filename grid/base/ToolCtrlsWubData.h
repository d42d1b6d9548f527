#pragma once
// The dataset-side services of the grid toolkit: the sorted bookmark list (base of the data
// grid's selected records and of the footer aggregates' record list), the toolkit data link, the
// list of distinct values of one field feeding filter drop-downs, the field-list routines, and
// the in-memory-table interfaces grid features ask a dataset for.

#include <functional>
#include <memory>

#include "grid/base/ToolCtrlsWub.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/StringList.h"

class TFilterExpression;

// ---- The sorted bookmark list ----------------------------------------------------------------------
class TBMListWub;
// Compares the entries at two indexes of List: <0, 0, >0.
using TBMListSortCompareWub = std::function<Integer(TBMListWub* List, NativeInt Param, Integer Index1, Integer Index2)>;

// Bookmarks kept in their dataset's order (except after AppendItem until SortItems). Locate
// remembers its last answer; any change of the list forgets it.
class TBMListWub : public TObject {
  VCL_DECLARE_CLASS(TBMListWub, TObject)
public:
  TBMListWub();
  ~TBMListWub() override;

  Integer GetCount() const;
  TBookmark GetBookmark(Integer Index) const;
  // Whether Bookmark is listed; Index is its position or where it belongs.
  bool Locate(const TBookmark& Bookmark, Integer& Index);
  // The bookmark's position, or -1.
  Integer FindIndex(const TBookmark& Bookmark);
  bool IsCurrentRowSelected();
  // The dataset's current bookmark; "Cannot perform this operation on a closed dataset" through
  // RaiseError while the link is inactive.
  TBookmark GetCurrentBookmark();
  Integer CompareItems(const TBookmark& Bookmark1, const TBookmark& Bookmark2);
  bool GetDataSetLinked() const { return dataSetLinked_; }
  // Empties the list whenever the dataset opens or closes.
  void SetLinkActive(bool Value);
  // Deletes every listed record from the dataset, last first; a failing deletion stops and
  // leaves the entries not yet deleted listed.
  void DeleteRecords();
  void InsertItem(Integer Index, const TBookmark& Bookmark);
  void DeleteItem(Integer Index);
  // At the end, out of order until SortItems.
  void AppendItem(const TBookmark& Bookmark);
  // Adds (Select) or removes the current record.
  virtual void SelectCurrentRow(bool Select);
  virtual void RemoveAll();
  virtual void SortItems(NativeInt Param, const TBMListSortCompareWub& Compare);
  // Sorts the list again when the dataset's order moved under it (a record deleted, filtered or
  // sorted elsewhere), so that searching it finds what it holds; an ordered list stays as it is.
  void RestoreOrder();

protected:
  virtual TDataSet* GetDataSet() { return nullptr; }
  virtual void InvalidateView() {}
  [[noreturn]] virtual void RaiseError(const String& Message);
  virtual void ListChanged(TObject* Sender);
  virtual void NotifyChanged() {}

private:
  void QuickSortRange(NativeInt Param, Integer Low, const TBMListSortCompareWub& Compare, Integer High);

  String lastKey_;
  bool lastKeyFound_ = false;
  Integer lastKeyIndex_ = -1;
  bool dataSetLinked_ = false;
  std::unique_ptr<TStringList> bookmarks_;
};

// ---- The toolkit data link ---------------------------------------------------------------------
using TDataEventWub = TEvent<void(TDataEvent Event, NativeInt Info)>;

class TDataLinkWub : public TDataLink {
  VCL_DECLARE_CLASS(TDataLinkWub, TDataLink)
public:
  // Runs after the link's own handling of every data event.
  TDataEventWub GetOnDataEvent() const { return onDataEvent_; }
  void SetOnDataEvent(const TDataEventWub& Value) { onDataEvent_ = Value; }

protected:
  void DataEvent(TDataEvent Event, NativeInt Info) override;
  TDataEventWub onDataEvent_;
};

// ---- In-memory-table interfaces ------------------------------------------------------------------
// The distinct values of a field, as an in-memory table or the generic list below gives them.
class IMemTableDataFieldValueListWub : public IInterface {
public:
  static constexpr IID Iid{0x28F8194C, 0x5FF3, 0x42C4, {0x87, 0xA6, 0x8B, 0x3E, 0x06, 0x21, 0x0F, 0xA6}};
  virtual TStringList* GetValues() = 0;
  virtual void ValuesChanged() = 0;
  // Only the values of the records a dataset filter text selects; empty: every record's.
  virtual void SetFilter(const String& Filter) = 0;
};

// What an in-memory table tells the grids registered with it about its rows.
inline constexpr Integer mtrInsertedWub = 0;  // a record inserted at Index
inline constexpr Integer mtrChangedWub = 1;   // the record at Index changed
inline constexpr Integer mtrDeletedWub = 2;   // the record at Index deleted
inline constexpr Integer mtrMovedWub = 3;     // the record at OtherIndex moved to Index
inline constexpr Integer mtrResetWub = 4;     // everything may have changed

class IMemTableGridWub {
public:
  virtual void MemTableRowChanged(Integer Index, Integer Kind, Integer OtherIndex) = 0;

protected:
  ~IMemTableGridWub() = default;
};

// In-memory-table services a grid feature may ask a dataset for (the dataset implements the
// interface itself; a grid finds it by casting the dataset). No dataset of this system offers
// them, so every feature takes its fallback path there.
class IMemTableWub : public IInterface {
public:
  static constexpr IID Iid{0xA8C3C87A, 0xE556, 0x4BDB, {0xB8, 0xA7, 0x5B, 0x33, 0x49, 0x7D, 0x16, 0x24}};
  // A registered grid hears of every change of the rows until it unregisters.
  virtual void RegisterGrid(IMemTableGridWub* Grid) = 0;
  virtual void UnregisterGrid(IMemTableGridWub* Grid) = 0;
  virtual Integer GetRecordCount() = 0;
  // The 0-based index of the table's current record (the dataset's cursor).
  virtual Integer GetCurrentIndex() = 0;
  // Makes the record at Index current for reading its fields, without moving the dataset or
  // telling its controls (again and again if need be); RestoreCurrentIndex returns to the record
  // that was current before the first of them.
  virtual void SetCurrentIndex(Integer Index) = 0;
  virtual void RestoreCurrentIndex() = 0;
  // The 0-based index of the record a bookmark of the dataset stands for; -1 when none has it.
  virtual Integer IndexOfBookmark(const TBookmark& Bookmark) = 0;
  // Asks the table to make Count more records available.
  virtual void FetchRows(Integer Count) = 0;

  // The tree view: records nested by a parent key. The node operations describe the record the
  // fields show.
  virtual bool GetTreeViewActive() = 0;
  virtual Integer GetNodeLevel() = 0;
  virtual bool GetNodeExpanded() = 0;
  virtual bool GetNodeHasChildren() = 0;
  virtual bool GetNodeHasNextSibling(Integer Level) = 0;
  virtual Integer GetNextNodeLevel() = 0;
  virtual Integer GetPriorNodeLevel() = 0;
  // Expands or collapses the node at Index; answers the record number to make current (below 1:
  // none).
  virtual Integer SetNodeExpanded(Integer Index, bool Expanded) = 0;
  // Moves the records of Bookmarks before the record numbered ToRecNo (at TreeLevel in the tree
  // view); with CheckOnly only answers whether it could.
  virtual bool MoveRecords(TBMListWub* Bookmarks, Integer ToRecNo, Integer TreeLevel, bool CheckOnly) = 0;
};

// ---- Distinct values of a field ------------------------------------------------------------------
// The sorted distinct texts of one field of the data source's dataset (of the records a filter
// text selects, when given), read again when asked for after the data, properties, fields or
// filter changed. Reading leaves the dataset alone: the current
// record, its unposted edits and the dataset's state stay as they were.
class TDatasetFieldValueListWub : public TImplements<TInterfacedObject, IMemTableDataFieldValueListWub> {
  VCL_DECLARE_CLASS(TDatasetFieldValueListWub, TInterfacedObject)
public:
  TDatasetFieldValueListWub();
  ~TDatasetFieldValueListWub() override;

  const String& GetFieldName() const { return fieldName_; }
  void SetFieldName(const String& Value);
  TDataSource* GetDataSource() const { return dataLink_->GetDataSource(); }
  void SetDataSource(TDataSource* Value);
  bool GetObsolete() const { return obsolete_; }
  TStringList* GetValues() override;
  void ValuesChanged() override {}
  // A text that does not read raises EDatabaseError and keeps the former filter.
  void SetFilter(const String& Filter) override;
  const String& GetFilter() const { return filter_; }

protected:
  virtual void HandleDataEvent(TDataEvent Event, NativeInt Info);

private:
  void RefreshValues();

  std::unique_ptr<TStringList> values_;
  bool obsolete_ = true;
  String fieldName_;
  String filter_;
  std::shared_ptr<TFilterExpression> filterExpr_;
  std::unique_ptr<TDataLinkWub> dataLink_;
};

// ---- Field lists ---------------------------------------------------------------------------------
using TFieldsArrWub = std::vector<TField*>;

// The fields named in a ';'-separated list, added to List when given; the first unknown name
// raises "Field '<name>' not found" for Component.
void CollectFieldsByNames(TFieldsArrWub* List, TDataSet* DataSet, TComponent* Component, const String& Names);
TFieldsArrWub GetFieldsArrayByNames(TDataSet* DataSet, TComponent* Component, const String& Names);
// Null clears every named field; any other value goes through the dataset's multi-field assignment.
void AssignDataSetFieldValues(TDataSet* DataSet, const String& Names, const Variant& Value);
