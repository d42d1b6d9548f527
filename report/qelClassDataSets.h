#pragma once
// Report datasets: every source of rows a report reads. Texts name a dataset by its UserName
// ("qelDBDataset1"."零件图号"). All datasets of the process are listed, under a lock, so that
// designs resolve dataset names (FindDataSet).

#include "report/qelClassComponents.h"

enum TqelRangeBegin { rbFirst, rbCurrent };
VCL_ENUM_TYPEINFO(TqelRangeBegin, "rbFirst", "rbCurrent")
enum TqelRangeEnd { reLast, reCurrent, reCount };
VCL_ENUM_TYPEINFO(TqelRangeEnd, "reLast", "reCurrent", "reCount")
enum TqelFieldType { fftNumeric, fftString, fftBoolean };
VCL_ENUM_TYPEINFO(TqelFieldType, "fftNumeric", "fftString", "fftBoolean")

using TqelCheckEOFEvent = TEvent<void(TObject* Sender, bool& Eof)>;

class TqelDataSet : public TqelDialogComponent {
  VCL_DECLARE_CLASS(TqelDataSet, TqelDialogComponent)
public:
  explicit TqelDataSet(TComponent* AOwner);
  ~TqelDataSet() override;
  static void DescribePublished(TPublishedInfo& P);

  virtual WideString DisplayText(const String& Index);
  virtual Integer DisplayWidth(const String& Index);
  virtual TqelFieldType FieldType(const String& Index);
  virtual Variant Value(const String& Index);
  virtual void Initialize() {}
  virtual void Finalize() {}
  virtual void Open();
  virtual void Close();
  virtual void First();
  virtual void Next();
  virtual void Prior();
  virtual bool Eof();
  virtual Integer FieldsCount();
  virtual bool IsBlobField(const String& Index);
  virtual Integer RecordCount();
  virtual void AssignBlobTo(const String& Index, TObject* Target) {}
  virtual void GetFieldList(TStrings* List);
  // Whether GetFieldList names the field, ignoring case.
  bool HasField(const String& Name);

  const String& GetUserName() const { return userName_; }
  // A name that is blank raises "prInvProp"; the name is kept as given.
  virtual void SetUserName(const String& Value);
  // The user name follows the component name until it is set otherwise.
  void SetName(const String& Value) override;

  bool IsCloseDataSource() const { return closeDataSource_; }
  void SetCloseDataSource(bool Value) { closeDataSource_ = Value; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool Value) { enabled_ = Value; }
  bool IsOpenDataSource() const { return openDataSource_; }
  void SetOpenDataSource(bool Value) { openDataSource_ = Value; }
  TqelRangeBegin GetRangeBegin() const { return rangeBegin_; }
  void SetRangeBegin(TqelRangeBegin Value) { rangeBegin_ = Value; }
  TqelRangeEnd GetRangeEnd() const { return rangeEnd_; }
  void SetRangeEnd(TqelRangeEnd Value) { rangeEnd_ = Value; }
  Integer GetRangeEndCount() const { return rangeEndCount_; }
  void SetRangeEndCount(Integer Value) { rangeEndCount_ = Value; }
  TqelReport* GetReportRef() const { return reportRef_; }
  void SetReportRef(TqelReport* Value) { reportRef_ = Value; }
  Integer GetRecNo() const { return recNo_; }
  bool IsOpened() const { return opened_; }

  const TqelCheckEOFEvent& GetOnCheckEOF() const { return onCheckEOF_; }
  void SetOnCheckEOF(const TqelCheckEOFEvent& Value) { onCheckEOF_ = Value; }
  const TNotifyEvent& GetOnFirst() const { return onFirst_; }
  void SetOnFirst(const TNotifyEvent& Value) { onFirst_ = Value; }
  const TNotifyEvent& GetOnNext() const { return onNext_; }
  void SetOnNext(const TNotifyEvent& Value) { onNext_ = Value; }
  const TNotifyEvent& GetOnPrior() const { return onPrior_; }
  void SetOnPrior(const TNotifyEvent& Value) { onPrior_ = Value; }
  const TNotifyEvent& GetOnOpen() const { return onOpen_; }
  void SetOnOpen(const TNotifyEvent& Value) { onOpen_ = Value; }
  const TNotifyEvent& GetOnClose() const { return onClose_; }
  void SetOnClose(const TNotifyEvent& Value) { onClose_ = Value; }

protected:
  void SetOpened(bool Value) { opened_ = Value; }
  // Adds a line to the errors of the report that runs the dataset.
  void ReportError(const String& Text);

private:
  bool closeDataSource_ = false;
  bool enabled_ = true;
  bool openDataSource_ = true;
  bool rangeEndReached_ = false;
  TqelRangeBegin rangeBegin_ = rbFirst;
  TqelRangeEnd rangeEnd_ = reLast;
  Integer rangeEndCount_ = 0;
  TqelReport* reportRef_ = nullptr;
  String userName_;
  bool opened_ = false;
  Integer recNo_ = 0;
  TqelCheckEOFEvent onCheckEOF_;
  TNotifyEvent onFirst_, onNext_, onPrior_, onOpen_, onClose_;
};

// Values from an event.
class TqelUserDataSet : public TqelDataSet {
  VCL_DECLARE_CLASS(TqelUserDataSet, TqelDataSet)
public:
  explicit TqelUserDataSet(TComponent* AOwner);
  ~TqelUserDataSet() override;
  static void DescribePublished(TPublishedInfo& P);
  TStrings* GetFields() const { return fields_; }
  void SetFields(TStrings* Value) { fields_->Assign(Value); }
  void GetFieldList(TStrings* List) override;
  Integer FieldsCount() override { return fields_->GetCount(); }
  Variant Value(const String& Index) override;
  WideString DisplayText(const String& Index) override;

  const TqelGetValueEvent& GetOnGetValue() const { return onGetValue_; }
  void SetOnGetValue(const TqelGetValueEvent& Value) { onGetValue_ = Value; }

private:
  TStringList* fields_;
  TqelGetValueEvent onGetValue_;
};

// A dataset whose fields may be renamed: FieldAliases lines "field=alias"; a field name written
// "-field" hides the field.
class TqelCustomDBDataSet : public TqelDataSet {
  VCL_DECLARE_CLASS(TqelCustomDBDataSet, TqelDataSet)
public:
  explicit TqelCustomDBDataSet(TComponent* AOwner);
  ~TqelCustomDBDataSet() override;
  static void DescribePublished(TPublishedInfo& P);
  TStrings* GetFieldAliases() const { return fieldAliases_; }
  void SetFieldAliases(TStrings* Value) { fieldAliases_->Assign(Value); }
  // The field an alias stands for (the alias itself when no line names it).
  String ConvertAlias(const String& Alias) const;
  Integer FieldsCount() override;

protected:
  // Alias -> platform field, sorted, ignoring case; filled when the platform dataset opens.
  TStringList* GetFieldMap() const { return fieldMap_; }

private:
  TStringList* fieldAliases_;
  TStringList* fieldMap_;
};

// Rows of a platform dataset (the application's queries).
class TqelDBDataset : public TqelCustomDBDataSet, private TDataSetListener {
  VCL_DECLARE_CLASS(TqelDBDataset, TqelCustomDBDataSet)
public:
  explicit TqelDBDataset(TComponent* AOwner);
  ~TqelDBDataset() override;
  static void DescribePublished(TPublishedInfo& P);

  TDataSet* GetDataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* Value);
  TDataSource* GetDataSource() const { return dataSource_; }
  void SetDataSource(TDataSource* Value);

  // Listens to the platform dataset's opening and closing beside its handlers, which stay the
  // application's; "DataSet %s is not connected to data" without one. Finalize stops listening,
  // returns to the record the range started from and closes the dataset when CloseDataSource
  // asks.
  void Initialize() override;
  void Finalize() override;
  void Open() override;
  void Close() override;
  void First() override;
  void Next() override;
  void Prior() override;
  bool Eof() override;
  Variant Value(const String& Index) override;
  WideString DisplayText(const String& Index) override;
  Integer DisplayWidth(const String& Index) override;
  TqelFieldType FieldType(const String& Index) override;
  bool IsBlobField(const String& Index) override;
  Integer RecordCount() override;
  void AssignBlobTo(const String& Index, TObject* Target) override;
  void GetFieldList(TStrings* List) override;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void BeforeDestruction() override;

private:
  void UpdateEffectiveDataSet();
  // The effective dataset; "DataSet %s is not connected to data" when there is none (also once
  // a handler of the program freed it while a report reads it).
  TDataSet* Rows();
  void FillFieldMap();
  void DataSetNotify(TDataSet* DataSet, TDataSetNotifyKind Kind) override;
  void Unhook();
  // The query goes while the dataset is open over it: the dataset forgets the fields, the bookmark
  // and the listening it took from it on the free itself (one opened without listening, by a
  // script or the designer, hears no closing), so that the next reading raises "not connected".
  void DropOpening();
  TField* MappedField(const String& Index, bool& Mapped) const;
  String NotFoundText(const String& Index) const;

  TDataSet* dataSet_ = nullptr;
  TDataSource* dataSource_ = nullptr;
  TDataSet* effective_ = nullptr;
  TDataSet* hooked_ = nullptr;
  TBookmark bookmark_;
  bool hasBookmark_ = false;
  bool pastRangeEnd_ = false;
};

// A database component of a report; the system defines no concrete one.
class TqelCustomDatabase : public TqelDialogComponent {
  VCL_DECLARE_CLASS(TqelCustomDatabase, TqelDialogComponent)
public:
  using TqelDialogComponent::TqelDialogComponent;
  virtual void SetConnected(bool Value) {}
  virtual bool GetConnected() { return false; }
  virtual void SetDatabaseName(const String& Value) {}
  virtual String GetDatabaseName() { return String(); }
  virtual void SetLoginPrompt(bool Value) {}
  virtual bool GetLoginPrompt() { return false; }
  virtual void SetLogin(const String& Login, const String& Password) {}
  virtual void FromString(const String& Connection) {}
  virtual String ToString() { return String(); }
};

// The dataset of that user name among the process's datasets (ignoring case): when Requester is
// a report, one it owns or one its owner (its form) owns first; otherwise the first made, where a
// dataset another report owns is not taken when Requester is a report. Current when none
// matches or Requester is nullptr; nullptr for an empty name.
TqelDataSet* FindDataSet(TqelDataSet* Current, const String& Name, TComponent* Requester);

// The report's dataset list: the datasets a report reads, by name.
class TqelDataSet;

class TqelDataSetItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TqelDataSetItem, TCollectionItem)
public:
  explicit TqelDataSetItem(TCollection* Collection) : TCollectionItem(Collection) {}
  static void DescribePublished(TPublishedInfo& P);
  TqelDataSet* GetDataSet() const { return dataSet_; }
  // Stores the dataset and takes its UserName as the name.
  void SetDataSet(TqelDataSet* Value);
  // The dataset's UserName while one is set, else the name stored.
  String GetDataSetName() const;
  // Stores the name and looks the dataset up among the process's (a name that matches none
  // keeps the dataset).
  void SetDataSetName(const String& Value);

private:
  TqelDataSet* dataSet_ = nullptr;
  String dataSetName_;
};

class TqelReportDataSets : public TCollection {
  VCL_DECLARE_CLASS(TqelReportDataSets, TCollection)
public:
  explicit TqelReportDataSets(TqelReport* Report);
  TqelReport* GetReport() const { return report_; }
  TqelDataSetItem* GetItems(Integer Index) const { return static_cast<TqelDataSetItem*>(GetItem(Index)); }
  TqelDataSetItem* Add() { return static_cast<TqelDataSetItem*>(TCollection::Add()); }
  // Each dataset gets the report and its Initialize when a run starts, its Finalize at the end.
  void Initialize();
  void Finalize();
  // The first item with that dataset object, or whose dataset's UserName is Name (ignoring case).
  TqelDataSetItem* FindItem(TqelDataSet* DataSet) const;
  TqelDataSetItem* Find(const String& Name) const;

protected:
  // Items added, taken out or moved change which dataset a name finds.
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
  void Update(TCollectionItem* Item) override;

private:
  TqelReport* report_;
};
