#pragma once
// Footer aggregates over a dataset: sums, averages and counts of fields kept up to date while the
// user edits, and record numbers for a dataset that cannot number its records itself.
//
// The producer listens to the dataset (and to its master's AfterScroll) beside the dataset's own
// handlers, so any number of producers over one dataset come and go in any order.
// A full walk of the dataset recomputes everything when the dataset opens, its filter changes or
// its master moves; posts, inserts and deletions change the aggregates in constant time. Values are
// fixed point with four decimals (Currency raw: value x 10000), rounded to nearest, ties to even.

#include <memory>

#include "grid/base/ToolCtrlsWubData.h"
#include "platform/classes/Classes.h"
#include "platform/data/DB.h"

enum TGroupOperation { goSum, goAvg, goCount };
VCL_ENUM_TYPEINFO(TGroupOperation, "goSum", "goAvg", "goCount")

class TDBSumListProducer;

// Field's value x 10000 plus Base, rounded; a null field reads as 0. A result beyond the 64-bit
// range raises EOverflow naming FieldName.
Int64 ScaledPlus(TField* Field, Int64 Base, const String& FieldName);

// One aggregate. It takes part (is relevant) when it counts, or when it names a field that has not
// been freed under it.
class TDBSum : public TCollectionItem {
  VCL_DECLARE_CLASS(TDBSum, TCollectionItem)
public:
  explicit TDBSum(TCollection* Collection);
  static void DescribePublished(TPublishedInfo& P);
  // From another aggregate: the operation and field, the total and the record's contribution
  // (not the average's bookkeeping).
  void Assign(TPersistent* Source) override;

  const String& GetFieldName() const { return fieldName_; }
  void SetFieldName(const String& Value);
  TGroupOperation GetGroupOperation() const { return groupOperation_; }
  void SetGroupOperation(TGroupOperation Value);
  // The sum, average or count; an application that recalculates externally sets it itself.
  Currency GetTotal() const { return total_; }
  void SetTotal(Currency Value) { total_ = Value; }
  Integer GetNonNullCount() const { return nonNullCount_; }
  bool IsRelevant() const { return !fieldFreed_ && (groupOperation_ == goCount || !fieldName_.empty()); }

private:
  friend class TDBSumListProducer;
  void Reset();

  String fieldName_;
  TGroupOperation groupOperation_ = goSum;
  Int64 recordContribution_ = 0;
  Integer nonNullCount_ = 0;
  Int64 avgSum_ = 0;
  Variant recordOldValue_;
  Currency total_;
  bool fieldFreed_ = false;
};

class TDBSumCollection : public TCollection {
  VCL_DECLARE_CLASS(TDBSumCollection, TCollection)
public:
  explicit TDBSumCollection(TDBSumListProducer* Producer);
  TPersistent* GetOwner() const override;
  TDBSum* GetItem(Integer Index) const { return static_cast<TDBSum*>(TCollection::GetItem(Index)); }
  TDBSum* Add() { return static_cast<TDBSum*>(TCollection::Add()); }
  // The first aggregate of Operation whose field name matches ignoring case; nullptr when none.
  TDBSum* FindSum(TGroupOperation Operation, const String& FieldName) const;

protected:
  void Update(TCollectionItem* Item) override;

private:
  TDBSumListProducer* producer_;
};

// The producer's record bookmarks in dataset order, for virtual record numbers.
class TSLBookmarkListWub : public TBMListWub {
  VCL_DECLARE_CLASS(TSLBookmarkListWub, TBMListWub)
public:
  explicit TSLBookmarkListWub(TDBSumListProducer* Producer) : producer_(Producer) {}

protected:
  TDataSet* GetDataSet() override;

private:
  TDBSumListProducer* producer_;
};

class TDBSumListProducer : public TPersistent, private TDataSetListener {
  VCL_DECLARE_CLASS(TDBSumListProducer, TPersistent)
public:
  explicit TDBSumListProducer(TComponent* AOwner);
  ~TDBSumListProducer() override;
  // From another producer: Active, DataSet, ExternalRecalc, the aggregates, VirtualRecords and the
  // events, each through its setter.
  void Assign(TPersistent* Source) override;

  // Record numbers: through the bookmark list with virtual numbering, else the dataset's own.
  virtual Integer GetRecordNumber();
  virtual Integer FindVirtualRecordIndex(const TBookmark& Bookmark);
  virtual void GoToRecordNumber(Integer N);
  virtual bool HasRecordNumbers();
  virtual Integer GetRecordTotal();
  // Every aggregate back to 0, then SumListChanged.
  virtual void ResetSumValues();
  // Walks the dataset and recomputes every aggregate (see the source for when it runs).
  virtual void RecalculateAll();

  TComponent* GetOwnerComponent() const { return owner_; }
  TDataSet* GetDataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* Value) { AttachDataSet(Value); }
  bool GetActive() const { return active_; }
  void SetActive(bool Value) { SwitchActive(Value); }
  bool GetExternalRecalc() const { return externalRecalc_; }
  void SetExternalRecalc(bool Value);
  bool GetVirtualRecords() const { return virtualRecords_; }
  void SetVirtualRecords(bool Value);
  bool IsInRecalc() const { return inRecalc_; }
  bool IsEventsHooked() const { return eventsHooked_; }
  TDataSet* GetMasterDataSet() const { return masterDataSet_; }
  TDBSumCollection* GetSumCollection() const { return sumCollection_.get(); }
  TSLBookmarkListWub* GetBookmarkList() const { return bookmarks_.get(); }
  // The owner calls it after loading: an active producer with a dataset starts working.
  void AfterOwnerLoaded();
  // The owner calls it when a field of the dataset is being freed (it is told of every field the
  // aggregates read). The aggregates over that field
  // drop to 0 and rest until a full recalculation finds a field of their name again: the edits and
  // posts of the dataset, which succeed without the field, are not reported as failed on it. A
  // name the dataset never had still raises its field-not-found error.
  void FieldFreed(TField* Field);

  TNotifyEvent GetOnAfterRecalcAll() const { return onAfterRecalcAll_; }
  void SetOnAfterRecalcAll(const TNotifyEvent& Value) { onAfterRecalcAll_ = Value; }
  TNotifyEvent GetOnRecalcAll() const { return onRecalcAll_; }
  void SetOnRecalcAll(const TNotifyEvent& Value) { onRecalcAll_ = Value; }
  TNotifyEvent GetSumListChanged() const { return sumListChanged_; }
  void SetSumListChanged(const TNotifyEvent& Value) { sumListChanged_ = Value; }

protected:
  virtual void HandleAfterCancel(TDataSet* DataSet);
  virtual void HandleAfterClose(TDataSet* DataSet);
  virtual void HandleAfterEdit(TDataSet* DataSet);
  virtual void HandleAfterInsert(TDataSet* DataSet);
  virtual void HandleAfterOpen(TDataSet* DataSet);
  virtual void HandleAfterPost(TDataSet* DataSet);
  virtual void HandleAfterScroll(TDataSet* DataSet);
  virtual void HandleBeforeDelete(TDataSet* DataSet);
  virtual void UnhookDataSetEvents();
  virtual void HookDataSetEvents();
  void HandleMasterAfterScroll(TDataSet* DataSet);
  void SetEventsHooked(bool Value) { eventsHooked_ = Value; }
  bool GetWorksAtDesignTime() const { return worksAtDesignTime_; }
  void SetWorksAtDesignTime(bool Value) { worksAtDesignTime_ = Value; }
  void NotifySumListChanged();

private:
  TNotifyEvent onAfterRecalcAll_;
  TNotifyEvent onRecalcAll_;
  TNotifyEvent sumListChanged_;
  friend class TDBSumCollection;
  // Nothing is hooked or calculated while the owner loads, or is designed without
  // WorksAtDesignTime.
  bool IsGuarded() const;
  bool IsOwnerIn(TComponentStateE State) const;
  bool HasVirtualNumbering() const;
  bool KeepsBookmarks() const;
  void AttachDataSet(TDataSet* Value);
  void SwitchActive(bool Value);
  void TurnOn(bool Recalc);
  void TurnOff(bool Clear);
  void Update();
  void DataSetNotify(TDataSet* DataSet, TDataSetNotifyKind Kind) override;
  void ReResolveFreedFields();
  void WalkDataSet();
  void AccumulateRecord(const std::vector<TField*>& Fields);
  void PlaceBookmark(const TBookmark& Bookmark);
  void DropCancelledBookmark();
  TField* FieldOf(const TDBSum* Sum) const;

  bool virtualRecords_ = false;
  bool inRecalc_ = false;
  bool active_ = true;
  TDataSet* dataSet_ = nullptr;
  bool worksAtDesignTime_ = false;
  bool eventsHooked_ = false;
  bool externalRecalc_ = false;
  String rememberedFilter_;
  bool rememberedFiltered_ = false;
  TDataSet* masterDataSet_ = nullptr;
  Integer lastListIndex_ = -1;
  TComponent* owner_;
  std::unique_ptr<TDBSumCollection> sumCollection_;
  bool insertPending_ = false;
  // The bookmark listed for the record being inserted, until it is posted or cancelled.
  TBookmark insertedBookmark_;
  std::unique_ptr<TSLBookmarkListWub> bookmarks_;
};
