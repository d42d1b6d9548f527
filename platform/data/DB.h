#pragma once
// The dataset model: fields, datasets, data sources and data links, as the application's screens,
// grids, editors and reports use them.
//
// A dataset holds its records on the client (a snapshot read when it opens); the engine under a
// concrete dataset (platform/data/ADODB.h) only reads and writes them. Fields read and write the
// active record; while a data link looks at another record of its window, the active record is
// that one. Bookmarks are strings that compare in dataset order.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/data/DBCommon.h"
#include "platform/rtl/CharSet.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Listeners.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/Variant.h"

namespace sqlengine {
struct Cell;
struct CellView;
class PackedRow;
class RowBuilder;
}  // namespace sqlengine

class TDataSet;
class TField;
class TFields;
class TDataSource;
class TDataLink;
class TFieldDefs;
struct TDataSetStore;
class TFilterExpression;

// A handler an object's own operation runs may free the object (a form closing the data it
// shows, or the connection it uses). Each such call runs under a mark on the stack that the
// object's marks clear when the object goes: CallOut answers whether the object outlived the
// call, and the operation then ends at once, touching nothing of it.
class TLifeMarks {
public:
  class TMark {
  public:
// GCC's optimiser, once the mark is inlined, does not see that the destructor takes the mark
// off the chain again (only while the marks live, which it cannot know) and reports the link
// as a dangling pointer.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    explicit TMark(TLifeMarks& Marks) : marks_(&Marks), outer_(Marks.innermost_) { Marks.innermost_ = this; }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    ~TMark() {
      if (alive_) marks_->innermost_ = outer_;
    }
    TMark(const TMark&) = delete;
    TMark& operator=(const TMark&) = delete;
    bool IsAlive() const { return alive_; }

  private:
    friend class TLifeMarks;
    TLifeMarks* marks_;
    TMark* outer_;
    bool alive_ = true;
  };
  TLifeMarks() = default;
  TLifeMarks(const TLifeMarks&) = delete;
  TLifeMarks& operator=(const TLifeMarks&) = delete;
  ~TLifeMarks() {
    for (TMark* mark = innermost_; mark; mark = mark->outer_) mark->alive_ = false;
  }
  template <class TCall>
  [[nodiscard]] bool CallOut(TCall&& Call) {
    TMark mark(*this);
    Call();
    return mark.IsAlive();
  }

private:
  TMark* innermost_ = nullptr;  // the innermost call out under way
};

enum TDataSetState {
  dsInactive,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  dsCalcFields,
  dsFilter,
  dsNewValue,
  dsOldValue,
  dsCurValue,
  dsBlockRead,
  dsInternalCalc,
  dsOpening
};

enum TDataEvent {
  deFieldChange,
  deRecordChange,
  deDataSetChange,
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
  deCheckBrowseMode,
  dePropertyChange,
  deFieldListChange,
  deFocusControl,
  deParentScroll,
  deConnectChange,
  deReconcileError,
  deDisabledStateChange
};

VCL_ENUM_TYPEINFO(TFieldType, "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat",
                  "ftCurrency", "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc",
                  "ftBlob", "ftMemo", "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary",
                  "ftCursor", "ftFixedChar", "ftWideString", "ftLargeint", "ftADT", "ftArray", "ftReference",
                  "ftDataSet", "ftOraBlob", "ftOraClob", "ftVariant", "ftInterface", "ftIDispatch", "ftGuid",
                  "ftTimeStamp", "ftFMTBcd", "ftFixedWideChar", "ftWideMemo")
using TDataType = TFieldType;

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
VCL_ENUM_TYPEINFO(TFieldKind, "fkData", "fkCalculated", "fkLookup", "fkInternalCalc", "fkAggregate")
enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = Set<TLocateOption>;
enum TFilterOption { foCaseInsensitive, foNoPartialCompare };
VCL_ENUM_TYPEINFO(TFilterOption, "foCaseInsensitive", "foNoPartialCompare")
using TFilterOptions = Set<TFilterOption>;
enum TDataAction { daFail, daAbort, daRetry };
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// A bookmark names one record; two bookmarks compare in the dataset's order. Empty = none.
using TBookmark = String;
using TBookmarkStr = String;

using TDataSetNotifyEvent = TEvent<void(TDataSet* DataSet)>;
using TDataSetErrorEvent = TEvent<void(TDataSet* DataSet, EDatabaseError* E, TDataAction& Action)>;
using TFilterRecordEvent = TEvent<void(TDataSet* DataSet, bool& Accept)>;
using TFieldNotifyEvent = TEvent<void(TField* Sender)>;
using TFieldGetTextEvent = TEvent<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = TEvent<void(TField* Sender, const String& Text)>;
using TDataChangeEvent = TEvent<void(TObject* Sender, TField* Field)>;

// The dataset's Before and After notifications, each named as its handler is.
enum TDataSetNotifyKind {
  dnBeforeOpen,
  dnAfterOpen,
  dnBeforeClose,
  dnAfterClose,
  dnBeforeInsert,
  dnAfterInsert,
  dnBeforeEdit,
  dnAfterEdit,
  dnBeforePost,
  dnAfterPost,
  dnBeforeCancel,
  dnAfterCancel,
  dnBeforeDelete,
  dnAfterDelete,
  dnBeforeScroll,
  dnAfterScroll,
  dnBeforeRefresh,
  dnAfterRefresh
};

// Hears a dataset's notifications beside its handlers, so any number of observers of one dataset
// come and go in any order without taking the handler properties over. A listener hears a Before
// notification after the handler (one the handler aborts is never heard) and an After
// notification before it (the handler sees the listeners up to date).
class TDataSetListener {
public:
  virtual void DataSetNotify(TDataSet* DataSet, TDataSetNotifyKind Kind) = 0;

protected:
  ~TDataSetListener() = default;
};

// ---- field definitions --------------------------------------------------------------------------

// What a data set knows of one column before it makes the column's field: a plain record that the
// provider fills and the field factory reads whole.
struct TFieldDef {
  String Name;
  TFieldType DataType = ftUnknown;
  Integer Size = 0;
  Integer Precision = 0;
  bool Required = false;
  bool ReadOnly = false;
  Integer FieldNo = 0;  // 1-based column of the record
  String Origin;        // "table.column" when the column comes from a table
};

class TFieldDefs {
public:
  Integer GetCount() const { return static_cast<Integer>(defs_.size()); }
  TFieldDef& operator[](Integer i) { return defs_.at(i); }
  const TFieldDef& operator[](Integer i) const { return defs_.at(i); }
  TFieldDef& Add(const String& name, TFieldType type, Integer size = 0, bool required = false);
  Integer IndexOf(const String& name) const;  // case-insensitive; -1 when absent
  const TFieldDef* Find(const String& name) const;
  void Clear() { defs_.clear(); }

private:
  std::vector<TFieldDef> defs_;
};

// ---- fields -------------------------------------------------------------------------------------

// The characters a field accepts as typed (see TField::IsValidChar).
using TFieldChars = TSysCharSet;

class TField : public TComponent {
  VCL_DECLARE_CLASS(TField, TComponent)
public:
  using CreateArg = TComponent*;
  explicit TField(TComponent* AOwner);
  ~TField() override;
  // Leaves its dataset before the components linked to it hear that it goes, so that none finds
  // it there again while it is being destroyed.
  void BeforeDestruction() override;
  static void DescribePublished(TPublishedInfo& P);

  TDataSet* GetDataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* Value);
  // In a form description a persistent field is a child of its dataset.
  bool HasParent() override { return true; }
  TComponent* GetParentComponent() override;
  void SetParentComponent(TComponent* Value) override;
  const String& GetFieldName() const { return fieldName_; }
  void SetFieldName(const String& Value);
  TFieldKind GetFieldKind() const { return fieldKind_; }
  void SetFieldKind(TFieldKind Value);
  TFieldType GetDataType() const { return dataType_; }
  Integer GetSize() const { return size_; }
  virtual void SetSize(Integer Value);
  Integer GetFieldNo() const { return fieldNo_; }
  String GetDisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
  void SetDisplayLabel(const String& Value);
  String GetDisplayName() const { return GetDisplayLabel(); }
  Integer GetDisplayWidth() const;
  void SetDisplayWidth(Integer Value);
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  bool GetRequired() const { return required_; }
  void SetRequired(bool Value) { required_ = Value; }
  Integer GetIndex() const;
  void SetIndex(Integer Value);
  const String& GetOrigin() const { return origin_; }
  void SetOrigin(const String& Value) { origin_ = Value; }
  const String& GetEditMask() const { return editMask_; }
  void SetEditMask(const String& Value);
  const String& GetDisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const String& Value);
  const String& GetEditFormat() const { return editFormat_; }
  void SetEditFormat(const String& Value);
  bool IsBlob() const;
  bool GetLookup() const { return fieldKind_ == fkLookup; }
  // True makes it a lookup field, false a data field again.
  void SetLookup(bool Value);
  // Kept for the description; every lookup reads the lookup dataset's current records.
  bool GetLookupCache() const { return lookupCache_; }
  void SetLookupCache(bool Value) { lookupCache_ = Value; }
  bool GetCalculated() const { return fieldKind_ == fkCalculated || fieldKind_ == fkInternalCalc; }

  // Lookup fields: the record of LookupDataSet whose LookupKeyFields equal this dataset's
  // KeyFields gives LookupResultField.
  const String& GetKeyFields() const { return keyFields_; }
  void SetKeyFields(const String& Value) { keyFields_ = Value; }
  const String& GetLookupKeyFields() const { return lookupKeyFields_; }
  void SetLookupKeyFields(const String& Value) { lookupKeyFields_ = Value; }
  const String& GetLookupResultField() const { return lookupResultField_; }
  void SetLookupResultField(const String& Value) { lookupResultField_ = Value; }
  TDataSet* GetLookupDataSet() const { return lookupDataSet_; }
  void SetLookupDataSet(TDataSet* Value);

  // Values of the active record.
  bool IsNull() const;
  void Clear();
  Variant GetValue() const { return GetAsVariant(); }
  void SetValue(const Variant& Value) { SetAsVariant(Value); }
  virtual Variant GetAsVariant() const;
  virtual void SetAsVariant(const Variant& Value);
  virtual String GetAsString() const;
  virtual void SetAsString(const String& Value);
  WideString GetAsWideString() const;
  void SetAsWideString(const WideString& Value);
  virtual Integer GetAsInteger() const;
  virtual void SetAsInteger(Integer Value);
  virtual Int64 GetAsLargeInt() const;
  virtual void SetAsLargeInt(Int64 Value);
  virtual double GetAsFloat() const;
  virtual void SetAsFloat(double Value);
  virtual Currency GetAsCurrency() const;
  virtual void SetAsCurrency(Currency Value);
  virtual bool GetAsBoolean() const;
  virtual void SetAsBoolean(bool Value);
  virtual TDateTime GetAsDateTime() const;
  virtual void SetAsDateTime(TDateTime Value);
  // The text the field shows (DisplayText) and the text it is edited with (Text).
  String GetDisplayText() const;
  String GetText() const;
  void SetText(const String& Value);
  // Whether typing ch into the field's text makes sense: ch is in ValidChars, or ch lies beyond
  // the single-byte range and ValidChars holds every single-byte character (text fields). Set
  // when the field is made: every character; integer fields the digits and signs; float and
  // currency fields also the decimal separator and the exponent letters; BCD fields the digits,
  // signs and decimal separator.
  virtual bool IsValidChar(WideChar ch) const;
  const TFieldChars& GetValidChars() const { return validChars_; }
  void SetValidChars(const TFieldChars& Value) { validChars_ = Value; }
  bool CanModify() const;
  void FocusControl();
  // Raises the platform's conversion errors of this field for a value it cannot hold.
  void Validate();

  TFieldNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TFieldNotifyEvent& Value) { onChange_ = Value; }
  TFieldNotifyEvent GetOnValidate() const { return onValidate_; }
  void SetOnValidate(const TFieldNotifyEvent& Value) { onValidate_ = Value; }
  TFieldGetTextEvent GetOnGetText() const { return onGetText_; }
  void SetOnGetText(const TFieldGetTextEvent& Value) { onGetText_ = Value; }
  TFieldSetTextEvent GetOnSetText() const { return onSetText_; }
  void SetOnSetText(const TFieldSetTextEvent& Value) { onSetText_ = Value; }

protected:
  TField(TComponent* AOwner, TFieldType type, Integer size);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // What the description stores: a label or width only when one was given.
  bool IsDisplayLabelStored() const { return !displayLabel_.empty(); }
  bool IsDisplayWidthStored() const { return displayWidth_ > 0; }
  // The text of the value; DisplayText chooses DisplayFormat over EditFormat.
  virtual String GetTextOf(bool displayText) const;
  virtual Integer GetDefaultWidth() const { return 10; }
  virtual String GetClassDesc() const;
  [[noreturn]] void AccessError(const char* typeName) const;
  [[noreturn]] void RangeError(const String& value, const String& min, const String& max) const;
  sqlengine::CellView ReadCell() const;
  // The value is copied into the record's cell, whose text keeps its memory for it: every field
  // set of an edit passes here.
  void SetCell(const sqlengine::CellView& Value);
  void SetNull();
  // A string value stored in whatever cell kind the column gave (computed columns vary).
  String CellAsString() const;
  TFieldType dataType_;
  Integer size_;

  void Changed();

private:
  TFieldSetTextEvent onSetText_;
  TFieldGetTextEvent onGetText_;
  TFieldNotifyEvent onValidate_;
  TFieldNotifyEvent onChange_;
  friend class TDataSet;
  friend class TFields;
  TDataSet* dataSet_ = nullptr;
  TDataSet* lookupDataSet_ = nullptr;
  String fieldName_, displayLabel_, origin_, editMask_, displayFormat_, editFormat_;
  TFieldKind fieldKind_ = fkData;
  Integer fieldNo_ = 0;    // 1-based column of the record; 0 for calculated and lookup fields
  Integer calcSlot_ = -1;  // slot in the record's calculated values
  Integer displayWidth_ = 0;
  TAlignment alignment_ = taLeftJustify;
  bool visible_ = true, readOnly_ = false, required_ = false;
  TFieldChars validChars_ = TFieldChars::All();
  bool lookupCache_ = false;
  String keyFields_;
  String lookupKeyFields_;
  String lookupResultField_;
};

using TFieldClass = const TMetaClass*;

class TStringField : public TField {
  VCL_DECLARE_CLASS(TStringField, TField)
public:
  explicit TStringField(TComponent* AOwner) : TStringField(AOwner, ftString) {}
  static void DescribePublished(TPublishedInfo& P);
  String GetAsString() const override;
  void SetAsString(const String& Value) override;
  Integer GetAsInteger() const override;
  Int64 GetAsLargeInt() const override;
  double GetAsFloat() const override;
  bool GetAsBoolean() const override;
  TDateTime GetAsDateTime() const override;
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& Value) override;
  void SetAsInteger(Integer Value) override { SetAsString(IntToString(Value)); }
  void SetAsLargeInt(Int64 Value) override { SetAsString(IntToString(Value)); }
  void SetAsFloat(double Value) override;
  void SetAsBoolean(bool Value) override { SetAsString(Value ? "True" : "False"); }
  void SetAsDateTime(TDateTime Value) override;

protected:
  TStringField(TComponent* AOwner, TFieldType type);
  String GetTextOf(bool displayText) const override { return GetAsString(); }
  Integer GetDefaultWidth() const override { return size_; }

private:
  static String IntToString(Int64 v);
};

class TWideStringField : public TStringField {
  VCL_DECLARE_CLASS(TWideStringField, TStringField)
public:
  explicit TWideStringField(TComponent* AOwner) : TStringField(AOwner, ftWideString) {}
};

class TGuidField : public TStringField {
  VCL_DECLARE_CLASS(TGuidField, TStringField)
public:
  explicit TGuidField(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
};

// Integer fields: TSmallintField, TIntegerField, TWordField, TAutoIncField, TLargeintField.
class TNumericField : public TField {
  VCL_DECLARE_CLASS(TNumericField, TField)
public:
  static void DescribePublished(TPublishedInfo& P);

protected:
  TNumericField(TComponent* AOwner, TFieldType type);
};

class TIntegerField : public TNumericField {
  VCL_DECLARE_CLASS(TIntegerField, TNumericField)
public:
  explicit TIntegerField(TComponent* AOwner) : TIntegerField(AOwner, ftInteger) {}
  static void DescribePublished(TPublishedInfo& P);
  Int64 GetMinValue() const { return minValue_; }  // 0 and 0: the type's own range
  void SetMinValue(Int64 Value) { minValue_ = Value; }
  Int64 GetMaxValue() const { return maxValue_; }
  void SetMaxValue(Int64 Value) { maxValue_ = Value; }
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& Value) override;
  String GetAsString() const override;
  void SetAsString(const String& Value) override;
  Integer GetAsInteger() const override;
  void SetAsInteger(Integer Value) override { SetAsLargeInt(Value); }
  Int64 GetAsLargeInt() const override;
  void SetAsLargeInt(Int64 Value) override;
  double GetAsFloat() const override { return static_cast<double>(GetAsLargeInt()); }
  void SetAsFloat(double Value) override;
  Currency GetAsCurrency() const override { return Currency::FromInt(GetAsLargeInt()); }
  bool GetAsBoolean() const override { return GetAsLargeInt() != 0; }

protected:
  TIntegerField(TComponent* AOwner, TFieldType type);
  String GetTextOf(bool displayText) const override;
  Int64 GetTypeMin() const;
  Int64 GetTypeMax() const;

private:
  Int64 minValue_ = 0;
  Int64 maxValue_ = 0;
};

class TSmallintField : public TIntegerField {
  VCL_DECLARE_CLASS(TSmallintField, TIntegerField)
public:
  explicit TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint) {}
};
class TWordField : public TIntegerField {
  VCL_DECLARE_CLASS(TWordField, TIntegerField)
public:
  explicit TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord) {}
};
class TAutoIncField : public TIntegerField {
  VCL_DECLARE_CLASS(TAutoIncField, TIntegerField)
public:
  explicit TAutoIncField(TComponent* AOwner);
};
class TLargeintField : public TIntegerField {
  VCL_DECLARE_CLASS(TLargeintField, TIntegerField)
public:
  explicit TLargeintField(TComponent* AOwner) : TIntegerField(AOwner, ftLargeint) {}
};

// Real-valued fields: TFloatField, TCurrencyField, TBCDField, TFMTBCDField.
class TFloatField : public TNumericField {
  VCL_DECLARE_CLASS(TFloatField, TNumericField)
public:
  explicit TFloatField(TComponent* AOwner) : TFloatField(AOwner, ftFloat) {}
  static void DescribePublished(TPublishedInfo& P);
  double GetMinValue() const { return minValue_; }  // both 0: no range
  void SetMinValue(double Value) { minValue_ = Value; }
  double GetMaxValue() const { return maxValue_; }
  void SetMaxValue(double Value) { maxValue_ = Value; }
  Integer GetPrecision() const { return precision_; }  // significant digits shown; 0 or more than 15: 15
  void SetPrecision(Integer Value) { precision_ = Value; }
  bool GetCurrencyFormat() const { return currencyFormat_; }  // the Currency property: show values as money
  void SetCurrencyFormat(bool Value) { currencyFormat_ = Value; }
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& Value) override;
  String GetAsString() const override;
  void SetAsString(const String& Value) override;
  Integer GetAsInteger() const override;
  Int64 GetAsLargeInt() const override;
  void SetAsInteger(Integer Value) override { SetAsFloat(Value); }
  void SetAsLargeInt(Int64 Value) override { SetAsFloat(static_cast<double>(Value)); }
  double GetAsFloat() const override;
  void SetAsFloat(double Value) override;
  Currency GetAsCurrency() const override;
  void SetAsCurrency(Currency Value) override { SetAsFloat(Value.ToDouble()); }

protected:
  TFloatField(TComponent* AOwner, TFieldType type);
  String GetTextOf(bool displayText) const override;
  // BCD fields keep Size decimals.
  virtual double Rounded(double v) const { return v; }

private:
  double minValue_ = 0;
  double maxValue_ = 0;
  Integer precision_ = 15;
  bool currencyFormat_ = false;
};

class TCurrencyField : public TFloatField {
  VCL_DECLARE_CLASS(TCurrencyField, TFloatField)
public:
  explicit TCurrencyField(TComponent* AOwner);
};

class TBCDField : public TFloatField {
  VCL_DECLARE_CLASS(TBCDField, TFloatField)
public:
  explicit TBCDField(TComponent* AOwner) : TBCDField(AOwner, ftBCD) {}
  static void DescribePublished(TPublishedInfo& P);
  Variant GetAsVariant() const override;

protected:
  TBCDField(TComponent* AOwner, TFieldType type);
  double Rounded(double v) const override;
};

class TFMTBCDField : public TBCDField {
  VCL_DECLARE_CLASS(TFMTBCDField, TBCDField)
public:
  explicit TFMTBCDField(TComponent* AOwner) : TBCDField(AOwner, ftFMTBcd) {}
  Variant GetAsVariant() const override;
};

class TBooleanField : public TField {
  VCL_DECLARE_CLASS(TBooleanField, TField)
public:
  explicit TBooleanField(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  // "true text;false text"; empty (the default) shows "True" and "False".
  const String& GetDisplayValues() const { return displayValues_; }
  void SetDisplayValues(const String& Value);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& Value) override;
  String GetAsString() const override;
  void SetAsString(const String& Value) override;
  bool GetAsBoolean() const override;
  void SetAsBoolean(bool Value) override;
  Integer GetAsInteger() const override { return GetAsBoolean() ? 1 : 0; }

protected:
  String GetTextOf(bool displayText) const override { return GetAsString(); }
  Integer GetDefaultWidth() const override;

private:
  String displayValues_, trueText_, falseText_;
};

class TDateTimeField : public TField {
  VCL_DECLARE_CLASS(TDateTimeField, TField)
public:
  explicit TDateTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftDateTime) {}
  static void DescribePublished(TPublishedInfo& P);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& Value) override;
  String GetAsString() const override { return GetTextOf(true); }
  void SetAsString(const String& Value) override;
  double GetAsFloat() const override { return GetAsDateTime(); }
  void SetAsFloat(double Value) override { SetAsDateTime(Value); }
  TDateTime GetAsDateTime() const override;
  void SetAsDateTime(TDateTime Value) override;

protected:
  TDateTimeField(TComponent* AOwner, TFieldType type);
  String GetTextOf(bool displayText) const override;
  Integer GetDefaultWidth() const override { return 18; }
};
class TDateField : public TDateTimeField {
  VCL_DECLARE_CLASS(TDateField, TDateTimeField)
public:
  explicit TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}
};
class TTimeField : public TDateTimeField {
  VCL_DECLARE_CLASS(TTimeField, TDateTimeField)
public:
  explicit TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}
};
// A timestamp column (ftTimeStamp): a date and time to the second with a class of its own, as
// the platform makes for such columns; DisplayFormat formats it like any date-time field.
class TSQLTimeStampField : public TDateTimeField {
  VCL_DECLARE_CLASS(TSQLTimeStampField, TDateTimeField)
public:
  explicit TSQLTimeStampField(TComponent* AOwner) : TDateTimeField(AOwner, ftTimeStamp) {}
};

// Binary and long text: TBlobField, TGraphicField, TMemoField, TWideMemoField.
class TBlobField : public TField {
  VCL_DECLARE_CLASS(TBlobField, TField)
public:
  explicit TBlobField(TComponent* AOwner) : TBlobField(AOwner, ftBlob) {}
  static void DescribePublished(TPublishedInfo& P);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& Value) override;
  String GetAsString() const override;
  void SetAsString(const String& Value) override;
  Integer GetBlobSize() const;

protected:
  TBlobField(TComponent* AOwner, TFieldType type);
  String GetTextOf(bool displayText) const override;
};
class TGraphicField : public TBlobField {
  VCL_DECLARE_CLASS(TGraphicField, TBlobField)
public:
  explicit TGraphicField(TComponent* AOwner) : TBlobField(AOwner, ftGraphic) {}
};
class TMemoField : public TBlobField {
  VCL_DECLARE_CLASS(TMemoField, TBlobField)
public:
  explicit TMemoField(TComponent* AOwner) : TBlobField(AOwner, ftMemo) {}

protected:
  TMemoField(TComponent* AOwner, TFieldType type) : TBlobField(AOwner, type) {}
};
class TWideMemoField : public TMemoField {
  VCL_DECLARE_CLASS(TWideMemoField, TMemoField)
public:
  explicit TWideMemoField(TComponent* AOwner) : TMemoField(AOwner, ftWideMemo) {}
};

// Fixed and variable-length bytes.
class TBytesField : public TBlobField {
  VCL_DECLARE_CLASS(TBytesField, TBlobField)
public:
  explicit TBytesField(TComponent* AOwner) : TBlobField(AOwner, ftBytes) {}

protected:
  TBytesField(TComponent* AOwner, TFieldType type) : TBlobField(AOwner, type) {}
};
class TVarBytesField : public TBytesField {
  VCL_DECLARE_CLASS(TVarBytesField, TBytesField)
public:
  explicit TVarBytesField(TComponent* AOwner) : TBytesField(AOwner, ftVarBytes) {}
};

// Holds whatever the column gives.
class TVariantField : public TField {
  VCL_DECLARE_CLASS(TVariantField, TField)
public:
  explicit TVariantField(TComponent* AOwner) : TField(AOwner, ftVariant, 0) {}
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& Value) override;
  String GetAsString() const override { return VarToStr(GetAsVariant()); }
  void SetAsString(const String& Value) override { SetAsVariant(Value); }

protected:
  String GetTextOf(bool displayText) const override { return GetAsString(); }
};

// An aggregate over the records, kept by datasets that maintain aggregates; ADO datasets do not,
// so its value stays Null there.
class TAggregateField : public TField {
  VCL_DECLARE_CLASS(TAggregateField, TField)
public:
  explicit TAggregateField(TComponent* AOwner);
  const String& GetExpression() const { return expression_; }
  void SetExpression(const String& Value) { expression_ = Value; }
  bool GetActive() const { return active_; }
  void SetActive(bool Value) { active_ = Value; }
  TFieldType GetResultType() const { return resultType_; }
  void SetResultType(TFieldType Value) { resultType_ = Value; }
  Variant GetAsVariant() const override { return Null(); }

private:
  String expression_;
  bool active_ = false;
  TFieldType resultType_ = ftFloat;
};

// The class of a field for a data type (ftString -> TStringField, ...).
TClass DefaultFieldClass(TFieldType type);

// ---- the field list -----------------------------------------------------------------------------

class TFields {
public:
  explicit TFields(TDataSet* dataSet) : dataSet_(dataSet) {}
  Integer GetCount() const { return static_cast<Integer>(list_.size()); }
  TField* operator[](Integer i) const { return list_.at(i); }
  TField* GetField(Integer i) const { return list_.at(i); }
  TField* FindField(const String& name) const;
  TField* FieldByName(const String& name) const;
  TField* FieldByNumber(Integer fieldNo) const;
  Integer IndexOf(TField* field) const;
  void GetFieldNames(std::vector<String>& names) const;

private:
  friend class TDataSet;
  friend class TField;
  void Add(TField* f);
  void Remove(TField* f);
  void Move(Integer from, Integer to);
  TDataSet* dataSet_;
  std::vector<TField*> list_;
};

// ---- the dataset --------------------------------------------------------------------------------

class TDataSet : public TComponent {
  VCL_DECLARE_CLASS(TDataSet, TComponent)
public:
  using CreateArg = TComponent*;
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;
  static void DescribePublished(TPublishedInfo& P);

  // Opening and closing.
  void Open();
  void Close();
  bool GetActive() const { return state_ != dsInactive; }
  void SetActive(bool Value);
  TDataSetState GetState() const { return state_; }
  bool GetDefaultFields() const { return defaultFields_; }
  // The columns the open dataset reads, and the fields that show its current record.
  const TFieldDefs& GetFieldDefs() const { return fieldDefs_; }
  const TFields& GetFields() const { return fields_; }

  // Navigation.
  void First();
  void Last();
  void Next();
  void Prior();
  Integer MoveBy(Integer distance);
  bool GetEof() const { return eof_; }
  bool GetBof() const { return bof_; }
  bool IsEmpty() const;
  Integer GetRecordCount() const;
  Integer GetRecNo() const;
  void SetRecNo(Integer Value);
  // Whether the records have numbers of their own (RecNo); a dataset that cannot number its
  // records answers false, and a control that needs numbers keeps its own.
  virtual bool IsSequenced() const { return true; }

  // Bookmarks.
  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark& bookmark);
  void FreeBookmark(TBookmark& bookmark) { bookmark.clear(); }
  bool BookmarkValid(const TBookmark& bookmark) const;
  Integer CompareBookmarks(const TBookmark& a, const TBookmark& b) const;
  TBookmarkStr GetBookmarkStr() const { return GetBookmark(); }
  void SetBookmarkStr(const TBookmarkStr& Value) { GotoBookmark(Value); }

  // Editing.
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Posts or cancels an edit; answers whether the dataset outlived its handlers.
  bool CheckBrowseMode();
  // Has the controls write their values; answers whether the dataset outlived them.
  bool UpdateRecord();
  void Refresh();
  bool GetCanModify() const;
  bool GetModified() const { return modified_; }
  void ClearFields();
  TUpdateStatus GetUpdateStatus() const;

  // Controls.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }

  // Fields.
  TField* FieldByName(const String& name) const { return fields_.FieldByName(name); }
  TField* FindField(const String& name) const { return fields_.FindField(name); }
  // The fields named in a ';'-separated list, in order; an unknown name raises FieldNotFound.
  void GetFieldList(std::vector<TField*>& list, const String& fieldNames) const;
  void GetFieldNames(std::vector<String>& names) const;
  // One value, or a Variant array for several ';'-separated names.
  Variant GetFieldValues(const String& fieldNames) const;
  void SetFieldValues(const String& fieldNames, const Variant& value);

  // Searching.
  bool Locate(const String& keyFields, const Variant& keyValues, TLocateOptions options);
  Variant Lookup(const String& keyFields, const Variant& keyValues, const String& resultFields);

  // Filtering.
  const String& GetFilter() const { return filterText_; }
  void SetFilter(const String& Value);
  bool GetFiltered() const { return filtered_; }
  void SetFiltered(bool Value);
  TFilterOptions GetFilterOptions() const { return filterOptions_; }
  void SetFilterOptions(TFilterOptions Value);

  // Master/detail: with a MasterSource, only the records whose MasterFields (';'-separated,
  // matched in order against the master's fields of the same names or of IndexFieldNames) equal
  // the master's current values are visible, and a master scroll re-selects them.
  TDataSource* GetMasterSource() const;
  void SetMasterSource(TDataSource* Value);
  const String& GetMasterFields() const { return masterFields_; }
  void SetMasterFields(const String& Value) { masterFields_ = Value; }
  // The detail's own fields matched with MasterFields; empty: the same names.
  const String& GetDetailFields() const { return detailFields_; }
  void SetDetailFields(const String& Value) { detailFields_ = Value; }
  // The source this dataset follows (its master source unless a descendant follows another);
  // used to refuse circular links.
  virtual TDataSource* GetLinkedSource() const { return GetMasterSource(); }

  // Whether field changes while editing recalculate the calculated and lookup fields at once
  // (otherwise they are calculated when the record is read).
  bool GetAutoCalcFields() const { return autoCalcFields_; }
  void SetAutoCalcFields(bool Value) { autoCalcFields_ = Value; }

  // Persistent fields owned by Root are written as the dataset's children.
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;

  void Resync();

  // Adds the listener unless it listens already; it stays until removed (or the dataset goes).
  void AddListener(TDataSetListener* Listener) { listeners_.Add(Listener); }
  void RemoveListener(TDataSetListener* Listener) { listeners_.Remove(Listener); }

  TDataSetNotifyEvent GetBeforeOpen() const { return beforeOpen_; }
  void SetBeforeOpen(const TDataSetNotifyEvent& Value) { beforeOpen_ = Value; }
  TDataSetNotifyEvent GetAfterOpen() const { return afterOpen_; }
  void SetAfterOpen(const TDataSetNotifyEvent& Value) { afterOpen_ = Value; }
  TDataSetNotifyEvent GetBeforeClose() const { return beforeClose_; }
  void SetBeforeClose(const TDataSetNotifyEvent& Value) { beforeClose_ = Value; }
  TDataSetNotifyEvent GetAfterClose() const { return afterClose_; }
  void SetAfterClose(const TDataSetNotifyEvent& Value) { afterClose_ = Value; }
  TDataSetNotifyEvent GetBeforeInsert() const { return beforeInsert_; }
  void SetBeforeInsert(const TDataSetNotifyEvent& Value) { beforeInsert_ = Value; }
  TDataSetNotifyEvent GetAfterInsert() const { return afterInsert_; }
  void SetAfterInsert(const TDataSetNotifyEvent& Value) { afterInsert_ = Value; }
  TDataSetNotifyEvent GetBeforeEdit() const { return beforeEdit_; }
  void SetBeforeEdit(const TDataSetNotifyEvent& Value) { beforeEdit_ = Value; }
  TDataSetNotifyEvent GetAfterEdit() const { return afterEdit_; }
  void SetAfterEdit(const TDataSetNotifyEvent& Value) { afterEdit_ = Value; }
  TDataSetNotifyEvent GetBeforePost() const { return beforePost_; }
  void SetBeforePost(const TDataSetNotifyEvent& Value) { beforePost_ = Value; }
  TDataSetNotifyEvent GetAfterPost() const { return afterPost_; }
  void SetAfterPost(const TDataSetNotifyEvent& Value) { afterPost_ = Value; }
  TDataSetNotifyEvent GetBeforeCancel() const { return beforeCancel_; }
  void SetBeforeCancel(const TDataSetNotifyEvent& Value) { beforeCancel_ = Value; }
  TDataSetNotifyEvent GetAfterCancel() const { return afterCancel_; }
  void SetAfterCancel(const TDataSetNotifyEvent& Value) { afterCancel_ = Value; }
  TDataSetNotifyEvent GetBeforeDelete() const { return beforeDelete_; }
  void SetBeforeDelete(const TDataSetNotifyEvent& Value) { beforeDelete_ = Value; }
  TDataSetNotifyEvent GetAfterDelete() const { return afterDelete_; }
  void SetAfterDelete(const TDataSetNotifyEvent& Value) { afterDelete_ = Value; }
  TDataSetNotifyEvent GetBeforeScroll() const { return beforeScroll_; }
  void SetBeforeScroll(const TDataSetNotifyEvent& Value) { beforeScroll_ = Value; }
  TDataSetNotifyEvent GetAfterScroll() const { return afterScroll_; }
  void SetAfterScroll(const TDataSetNotifyEvent& Value) { afterScroll_ = Value; }
  TDataSetNotifyEvent GetBeforeRefresh() const { return beforeRefresh_; }
  void SetBeforeRefresh(const TDataSetNotifyEvent& Value) { beforeRefresh_ = Value; }
  TDataSetNotifyEvent GetAfterRefresh() const { return afterRefresh_; }
  void SetAfterRefresh(const TDataSetNotifyEvent& Value) { afterRefresh_ = Value; }
  TDataSetNotifyEvent GetOnNewRecord() const { return onNewRecord_; }
  void SetOnNewRecord(const TDataSetNotifyEvent& Value) { onNewRecord_ = Value; }
  TDataSetNotifyEvent GetOnCalcFields() const { return onCalcFields_; }
  void SetOnCalcFields(const TDataSetNotifyEvent& Value) { onCalcFields_ = Value; }
  TDataSetErrorEvent GetOnPostError() const { return onPostError_; }
  void SetOnPostError(const TDataSetErrorEvent& Value) { onPostError_ = Value; }
  TDataSetErrorEvent GetOnDeleteError() const { return onDeleteError_; }
  void SetOnDeleteError(const TDataSetErrorEvent& Value) { onDeleteError_ = Value; }
  TFilterRecordEvent GetOnFilterRecord() const { return onFilterRecord_; }
  void SetOnFilterRecord(const TFilterRecordEvent& Value) { onFilterRecord_ = Value; }

protected:
  // What a concrete dataset provides. InternalOpen fills fieldDefs_ and loads the records with
  // AddLoadedRecord (Refresh calls it again); InternalPost writes a posted record (it may replace
  // the values, e.g. after reading back defaults, and set the record's key); InternalDelete removes
  // one. When holdChanges_ is set, posts and deletions are kept on the client as pending changes
  // with their original values, for the concrete dataset to apply later: a post then does not
  // call InternalPost.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() {}
  virtual void InternalPost(Integer record, bool inserting, std::vector<sqlengine::Cell>& values) {}
  virtual void InternalDelete(Integer record) {}
  virtual bool CanModifyData() const { return true; }
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The record store, for concrete datasets.
  // Adds a record of the values row holds; row starts the next record.
  void AddLoadedRecord(Int64 key, sqlengine::RowBuilder& row);
  Int64 RecordKey(Integer record) const;
  void SetRecordKey(Integer record, Int64 key);
  // The values as read from the database (or last written to it), before pending changes.
  std::vector<sqlengine::Cell> GetOriginalValues(Integer record) const;
  // The values a held change posted, as they were posted (empty for a deletion); the concrete
  // dataset completes them with what the database gave (keys, defaults) once they are written
  // (FillPostedValue). The row is valid until the store changes.
  const sqlengine::PackedRow& GetPostedValues(Integer record) const;
  void FillPostedValue(Integer record, Integer column, const sqlengine::CellView& value);
  TUpdateStatus GetRecordStatus(Integer record) const;
  // Records with pending changes, in the order they were first changed.
  std::vector<Integer> GetPendingRecords() const;
  // After the pending changes were written: they become the records' read values.
  void AcceptPendingChanges();
  // Drops the pending changes: records come back as they were read.
  void DiscardPendingChanges();
  void ReserveRecords(Integer count);
  // The bytes the record store holds for the records' values.
  size_t GetRecordBytes() const;
  // Shows the record at Position (0-based, in the dataset's order) through the fields without
  // moving the cursor or telling anyone, as a data link shows the records of its window; -1 (or
  // the cursor's own position, whose edits then show) shows the cursor's record again. A position
  // beyond the records raises "Record index out of range".
  void ShowRecordAt(Integer Position);
  // Whether posted changes are kept on the client until the concrete dataset applies them.
  bool holdChanges_ = false;
  TFieldDefs fieldDefs_;

  // Tells the data sources of an event. A dataset that no source follows and whose controls are
  // not disabled (one filled by code) has nothing to do, and spends no call on it.
  // A control told may free the dataset (a form's handler): the answer is then false, and the
  // dataset's own code that sent the event goes no further.
  bool DataEvent(TDataEvent event, NativeInt info) {
    if (disableCount_ == 0 && dataSources_.IsEmpty()) return true;
    return SendDataEvent(event, info);
  }

  // A handler the dataset's own operation runs may free the dataset (a form closing the data it
  // shows); see TLifeMarks. Code that must undo something once such a call is over (a scope
  // guard around it) holds a mark of its own and undoes only while the dataset lives.
  using TLifeMark = TLifeMarks::TMark;
  template <class TCall>
  [[nodiscard]] bool CallOut(TCall&& Call) const {
    return lifeMarks_.CallOut(std::forward<TCall>(Call));
  }

private:
  TFilterRecordEvent onFilterRecord_;
  TDataSetErrorEvent onPostError_, onDeleteError_;
  TDataSetNotifyEvent beforeOpen_, afterOpen_, beforeClose_, afterClose_, beforeInsert_, afterInsert_, beforeEdit_,
      afterEdit_, beforePost_, afterPost_, beforeCancel_, afterCancel_, beforeDelete_, afterDelete_, beforeScroll_,
      afterScroll_, beforeRefresh_, afterRefresh_, onNewRecord_, onCalcFields_;
  friend class TField;
  friend class TDataSource;
  friend class TDataLink;

public:
  void CheckActive() const;
  void CheckInactive() const;

private:
  void CheckEditing() const;
  [[nodiscard]] bool SetState(TDataSetState Value);
  void CreateFields();
  void BindFields();
  void DestroyDefaultFields();
  [[nodiscard]] bool MoveTo(Integer position, bool fireEvents = true);
  [[nodiscard]] bool DoBeforeScroll();
  [[nodiscard]] bool DoAfterScroll();
  void StartInsert(bool append);
  void RebuildView();
  std::vector<Integer> VisibleRecords();
  void SetView(std::vector<Integer> View);
  void Refilter(const std::function<void()>& restore);
  bool RecordVisible(Integer record);
  Integer FindPosition(const std::vector<TField*>& fields, const Variant& values, TLocateOptions options, Integer from);
  void CalculateFields(Integer record);
  // Makes the fields show a record in a state for the scope, as filtering and calculating do;
  // once a handler freed the dataset there is nothing to give back.
  auto ShowForScope(const TLifeMark& mark, Integer record, TDataSetState state);
  sqlengine::CellView GetFieldCell(const TField* field) const;
  void WriteFieldCell(TField* field, const sqlengine::CellView& value);
  Integer GetActiveRecordIndex() const;
  bool MasterAccepts();
  bool SendDataEvent(TDataEvent event, NativeInt info);
  bool NotifySources(TDataEvent event, NativeInt info);
  void CheckCanModify() const;
  template <class Action>
  void WithErrorHandler(const TDataSetErrorEvent& handler, Action action);
  void CheckRequiredFields();
  void CommitEdit();
  void DropEditRecord();
  void PlaceCursor(Integer position);
  // Each answers whether the dataset outlived the handler and the listeners.
  [[nodiscard]] bool Fire(const TDataSetNotifyEvent& e) {
    return !e || CallOut([&] { e(this); });
  }
  [[nodiscard]] bool Fire(const TDataSetNotifyEvent& e, TDataSetNotifyKind kind);
  [[nodiscard]] bool ShowFirstOfView();
  Integer PositionOfKey(Int64 key) const;
  Integer PositionOfRecord(Integer record) const;
  Integer RecordAtPosition(Integer position) const;

  TDataSetState state_ = dsInactive;
  bool eof_ = true, bof_ = true, modified_ = false, defaultFields_ = false;
  bool filtered_ = false;
  Integer disableCount_ = 0;
  TDataSetState disableState_ = dsInactive;
  String filterText_;
  TFilterOptions filterOptions_;
  std::unique_ptr<TDataSetStore> store_;
  TListenerList<TDataSource> dataSources_;
  TListenerList<TDataSetListener> listeners_;
  TDataLink* masterLink_ = nullptr;
  Integer activeOverride_ = -1;  // a record shown through a data link's window
  Integer calcCount_ = 0;
  std::shared_ptr<TFilterExpression> filterExpr_;
  bool streamedActive_ = false;
  Integer generation_ = 0;  // bookmarks of an earlier opening are not valid
  String masterFields_;
  String detailFields_;
  bool autoCalcFields_ = true;
  mutable TLifeMarks lifeMarks_;
  TFields fields_{this};
};

// ---- data sources and data links ----------------------------------------------------------------

class TDataSource : public TComponent {
  VCL_DECLARE_CLASS(TDataSource, TComponent)
public:
  using CreateArg = TComponent*;
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;
  static void DescribePublished(TPublishedInfo& P);

  TDataSet* GetDataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* Value);
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool Value);
  bool GetAutoEdit() const { return autoEdit_; }
  void SetAutoEdit(bool Value) { autoEdit_ = Value; }
  TDataSetState GetState() const;
  // Puts the dataset into edit state when AutoEdit allows it and it is browsing.
  void Edit();
  bool IsLinkedTo(TDataSet* dataSet) const;

  TDataChangeEvent GetOnDataChange() const { return onDataChange_; }
  void SetOnDataChange(const TDataChangeEvent& Value) { onDataChange_ = Value; }
  TNotifyEvent GetOnStateChange() const { return onStateChange_; }
  void SetOnStateChange(const TNotifyEvent& Value) { onStateChange_ = Value; }
  TNotifyEvent GetOnUpdateData() const { return onUpdateData_; }
  void SetOnUpdateData(const TNotifyEvent& Value) { onUpdateData_ = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TNotifyEvent onUpdateData_;
  TNotifyEvent onStateChange_;
  TDataChangeEvent onDataChange_;
  friend class TDataSet;
  friend class TDataLink;
  bool DataEvent(TDataEvent event, NativeInt info);
  bool NotifyLinks(TDataEvent event, NativeInt info);
  TDataSet* dataSet_ = nullptr;
  bool enabled_ = true;
  TDataSetState lastState_ = dsInactive;
  TListenerList<TDataLink> links_;
  bool autoEdit_ = true;
};

class TDataLink : public TPersistent {
  VCL_DECLARE_CLASS(TDataLink, TPersistent)
public:
  TDataLink();
  ~TDataLink() override;

  TDataSource* GetDataSource() const { return dataSource_; }
  void SetDataSource(TDataSource* Value);
  TDataSet* GetDataSet() const;
  // Set by a control that fixes the link's data source (a record panel's copies): changing it then fails.
  bool GetDataSourceFixed() const { return dataSourceFixed_; }
  void SetDataSourceFixed(bool Value) { dataSourceFixed_ = Value; }
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  bool GetActive() const { return active_; }
  bool GetEditing() const { return editing_; }
  // Set by the links of controls that show the data (as opposed to links that only listen).
  bool GetVisualControl() const { return visualControl_; }
  void SetVisualControl(bool Value) { visualControl_ = Value; }

  // The window of records the link shows: BufferCount records from the first one on screen;
  // ActiveRecord is the current record's place in it, RecordCount how many it holds.
  Integer GetBufferCount() const { return bufferCount_; }
  void SetBufferCount(Integer Value);
  Integer GetActiveRecord() const;
  // Makes the fields read window record `value` (0-based) until it is set back.
  void SetActiveRecord(Integer Value);
  Integer GetRecordCount() const;

  bool Edit();
  // Hands the control's edit to the record; false when UpdateData freed the link.
  bool UpdateRecord();
  virtual Integer MoveBy(Integer distance);

protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataEvent(TDataEvent event, NativeInt info);
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(Integer distance) { DataSetChanged(); }
  virtual void EditingChanged() {}
  virtual void FocusControl(TField*& field) {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* field) {}
  virtual void UpdateData() {}

private:
  friend class TDataSource;
  friend class TDataSet;
  void UpdateState();
  // Moves the window so that it holds the current record; returns how far it moved.
  Integer UpdateWindow();
  static Integer CurrentPosition(TDataSet* DataSet);
  TDataSource* dataSource_ = nullptr;
  bool readOnly_ = false, active_ = false, editing_ = false, updating_ = false;
  bool dataSourceFixed_ = false, visualControl_ = false;
  Integer bufferCount_ = 1;
  Integer firstPosition_ = 0;
  TLifeMarks lifeMarks_;  // UpdateData, ActiveChanged or the dataset's edit may free the link
};

// ---- parameters ---------------------------------------------------------------------------------

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };
VCL_ENUM_TYPEINFO(TParamType, "ptUnknown", "ptInput", "ptOutput", "ptInputOutput", "ptResult")

class TParam : public TCollectionItem {
  VCL_DECLARE_CLASS(TParam, TCollectionItem)
public:
  using CreateArg = TCollection*;
  explicit TParam(TCollection* Collection);
  static void DescribePublished(TPublishedInfo& P);
  const String& GetName() const { return name_; }
  void SetName(const String& Value) { name_ = Value; }
  TFieldType GetDataType() const { return dataType_; }
  void SetDataType(TFieldType Value) { dataType_ = Value; }
  TParamType GetParamType() const { return paramType_; }
  void SetParamType(TParamType Value) { paramType_ = Value; }
  // Described for the database; values are bound as they are.
  Integer GetSize() const { return size_; }
  void SetSize(Integer Value) { size_ = Value; }
  Integer GetPrecision() const { return precision_; }
  void SetPrecision(Integer Value) { precision_ = Value; }
  Integer GetNumericScale() const { return numericScale_; }
  void SetNumericScale(Integer Value) { numericScale_ = Value; }
  const Variant& GetValue() const { return value_; }
  // Also sets DataType from the value when it is still unknown.
  void SetValue(const Variant& Value);
  bool IsNull() const { return VarIsNull(value_) || VarIsEmpty(value_); }
  void Clear() { value_ = Null(); }
  String GetAsString() const { return VarToStr(value_); }
  void SetAsString(const String& Value) { SetValue(Value); }
  Integer GetAsInteger() const { return value_.AsInteger(); }
  void SetAsInteger(Integer Value) { SetValue(Value); }
  double GetAsFloat() const { return value_.AsDouble(); }
  void SetAsFloat(double Value) { SetValue(Value); }
  TDateTime GetAsDateTime() const { return value_.AsDateTime(); }
  void SetAsDateTime(TDateTime Value);
  bool GetAsBoolean() const { return value_.AsBoolean(); }
  void SetAsBoolean(bool Value) { SetValue(Value); }
  String GetDisplayName() override { return name_; }

private:
  Variant value_ = Null();
  String name_;
  TFieldType dataType_ = ftUnknown;
  TParamType paramType_ = ptInput;
  Integer size_ = 0;
  Integer precision_ = 0;
  Integer numericScale_ = 0;
};

class TParams : public TCollection {
  VCL_DECLARE_CLASS(TParams, TCollection)
public:
  explicit TParams(TPersistent* owner = nullptr, TClass itemClass = TParam::StaticClass());
  TParam* GetParam(Integer i) const { return static_cast<TParam*>(GetItem(i)); }
  TParam* CreateParam(TFieldType type, const String& name, TParamType paramType);
  TParam* FindParam(const String& name) const;
  // Raises "Parameter '%s' not found".
  TParam* ParamByName(const String& name) const;
  // Fills the list from the ":name" markers of an SQL text (quoted text and comments skipped);
  // values of names that stay are kept. Returns the names in order of appearance.
  std::vector<String> ParseSQL(const String& sql, bool doCreate);
  TPersistent* GetOwner() const override { return owner_; }

private:
  TPersistent* owner_;
};

// The names of the ":name" markers of an SQL text, in order (quoted parts, bracketed names and
// comments skipped; "::" is no marker).
std::vector<String> ParseParamNames(const String& sql);

// Splits "a;b;c" into the names, trimmed; empty parts are dropped.
std::vector<String> SplitFieldNames(const String& names);

// The field of DataSet named FieldName, for a data-aware Control; a missing one raises
// "<Control name>: Field '<name>' not found".
TField* GetFieldProperty(TDataSet* DataSet, TComponent* Control, const String& FieldName);

// Registers the dataset model's and ADO's component classes (every field class, TDataSource,
// TADOConnection, TADOQuery, TADODataSet, TADOCommand) so that form descriptions can name them.
// It runs once when the program starts (DataSet.cpp, which every use of the dataset model
// links, calls it while initialising); calling it again does nothing.
void RegisterDataClasses();
