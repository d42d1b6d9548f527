// The field classes: how each data type reads and writes the active record and converts between
// the accessors.

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/classes/PublishedDescription.h"
#include "platform/data/DB.h"
#include "platform/data/SqlEngineInternal.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using sqlengine::Cell;
using sqlengine::CellKind;
using sqlengine::CellView;

namespace {

// Whether a number has a whole value within 64 bits (written so that NaN has none).
bool FitsLargeInt(double Value) { return Value >= -0x1p63 && Value < 0x1p63; }

// Value of Field rounded to the nearest whole number, halves away from zero; a value beyond 64
// bits has none, and reading it as one is refused.
Int64 RoundedLargeInt(const TField& Field, double Value) {
  if (!FitsLargeInt(Value)) DatabaseErrorFmt(DBMsg::FieldAccessError, {Field.GetDisplayName(), "LargeInt"});
  return std::llround(Value);
}

}  // namespace

VCL_IMPLEMENT_CLASS(TField)
VCL_IMPLEMENT_CLASS(TStringField)
VCL_IMPLEMENT_CLASS(TWideStringField)
VCL_IMPLEMENT_CLASS(TGuidField)
VCL_IMPLEMENT_CLASS(TNumericField)
VCL_IMPLEMENT_CLASS(TIntegerField)
VCL_IMPLEMENT_CLASS(TSmallintField)
VCL_IMPLEMENT_CLASS(TWordField)
VCL_IMPLEMENT_CLASS(TAutoIncField)
VCL_IMPLEMENT_CLASS(TLargeintField)
VCL_IMPLEMENT_CLASS(TFloatField)
VCL_IMPLEMENT_CLASS(TCurrencyField)
VCL_IMPLEMENT_CLASS(TBCDField)
VCL_IMPLEMENT_CLASS(TFMTBCDField)
VCL_IMPLEMENT_CLASS(TBooleanField)
VCL_IMPLEMENT_CLASS(TDateTimeField)
VCL_IMPLEMENT_CLASS(TSQLTimeStampField)
VCL_IMPLEMENT_CLASS(TDateField)
VCL_IMPLEMENT_CLASS(TTimeField)
VCL_IMPLEMENT_CLASS(TBlobField)
VCL_IMPLEMENT_CLASS(TGraphicField)
VCL_IMPLEMENT_CLASS(TMemoField)
VCL_IMPLEMENT_CLASS(TWideMemoField)
VCL_IMPLEMENT_CLASS(TBytesField)
VCL_IMPLEMENT_CLASS(TVarBytesField)
VCL_IMPLEMENT_CLASS(TVariantField)
VCL_IMPLEMENT_CLASS(TAggregateField)

// ---- TField -------------------------------------------------------------------------------------

TField::TField(TComponent* AOwner) : TField(AOwner, ftUnknown, 0) {}

TField::TField(TComponent* AOwner, TFieldType type, Integer size) : TComponent(AOwner), dataType_(type), size_(size) {}

TField::~TField() {
  // Leaves its dataset even while it is open (a form destroys its fields in any order).
  if (dataSet_) dataSet_->fields_.Remove(this);
}

void TField::BeforeDestruction() {
  if (dataSet_) dataSet_->fields_.Remove(this);
  TComponent::BeforeDestruction();
}

void TField::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TField::GetAlignment, &TField::SetAlignment).Default(taLeftJustify);
  P.Property("DisplayLabel", &TField::GetDisplayLabel, &TField::SetDisplayLabel).Stored(&TField::IsDisplayLabelStored);
  P.Property("DisplayWidth", &TField::GetDisplayWidth, &TField::SetDisplayWidth).Stored(&TField::IsDisplayWidthStored);
  P.Property("FieldKind", &TField::GetFieldKind, &TField::SetFieldKind).Default(fkData);
  P.Property("FieldName", &TField::GetFieldName, &TField::SetFieldName);
  P.Property("Index", &TField::GetIndex, &TField::SetIndex).Stored(false);
  P.Property("LookupDataSet", &TField::GetLookupDataSet, &TField::SetLookupDataSet);
  P.Property("LookupKeyFields", &TField::GetLookupKeyFields, &TField::SetLookupKeyFields);
  P.Property("LookupResultField", &TField::GetLookupResultField, &TField::SetLookupResultField);
  P.Property("KeyFields", &TField::GetKeyFields, &TField::SetKeyFields);
  P.Property("LookupCache", &TField::GetLookupCache, &TField::SetLookupCache).Default(false);
  P.Property("Origin", &TField::GetOrigin, &TField::SetOrigin);
  P.Property("ReadOnly", &TField::GetReadOnly, &TField::SetReadOnly).Default(false);
  P.Property("Required", &TField::GetRequired, &TField::SetRequired).Default(false);
  P.Property("Visible", &TField::GetVisible, &TField::SetVisible).Default(true);
  P.Property("EditMask", &TField::GetEditMask, &TField::SetEditMask);
  // FieldKind says it; the dataset is the field's parent in the description.
  P.Property("Lookup", &TField::GetLookup, &TField::SetLookup).Stored(false);
  P.Property("DataSet", &TField::GetDataSet, &TField::SetDataSet).Stored(false);
  P.Event("OnChange", &TField::GetOnChange, &TField::SetOnChange);
  P.Event("OnGetText", &TField::GetOnGetText, &TField::SetOnGetText);
  P.Event("OnSetText", &TField::GetOnSetText, &TField::SetOnSetText);
  P.Event("OnValidate", &TField::GetOnValidate, &TField::SetOnValidate);
}

TComponent* TField::GetParentComponent() { return dataSet_; }

void TField::SetParentComponent(TComponent* Value) {
  auto* dataSet = dynamic_cast<TDataSet*>(Value);
  if (Value && !dataSet)
    DatabaseErrorFmt("Field '%s' can only be placed in a dataset, not in '%s'",
                     {GetName(), Value->GetName().empty() ? Value->ClassName() : Value->GetName()});
  SetDataSet(dataSet);
}

void TField::SetLookup(bool Value) {
  if (Value == GetLookup()) return;
  SetFieldKind(Value ? fkLookup : fkData);
}

void TField::SetDataSet(TDataSet* Value) {
  if (Value == dataSet_) return;
  if (Value) Value->CheckInactive();
  if (dataSet_) {
    dataSet_->CheckInactive();
    dataSet_->fields_.Remove(this);
    dataSet_->RemoveFreeNotification(this);
  }
  dataSet_ = Value;
  if (Value) {
    Value->fields_.Add(this);
    Value->FreeNotification(this);
  }
}

void TField::SetLookupDataSet(TDataSet* Value) {
  if (lookupDataSet_) lookupDataSet_->RemoveFreeNotification(this);
  lookupDataSet_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TField::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == dataSet_) {
    dataSet_ = nullptr;  // the dataset forgets its fields itself
  }
  if (AComponent == lookupDataSet_) lookupDataSet_ = nullptr;
}

void TField::SetFieldName(const String& Value) {
  if (dataSet_) dataSet_->CheckInactive();
  fieldName_ = Value;
}

void TField::SetFieldKind(TFieldKind Value) {
  if (dataSet_) dataSet_->CheckInactive();
  fieldKind_ = Value;
}

void TField::SetSize(Integer Value) {
  if (dataSet_) dataSet_->CheckInactive();
  size_ = Value;
}

void TField::Changed() {
  if (dataSet_ && dataSet_->GetActive()) dataSet_->DataEvent(deLayoutChange, 0);
}

void TField::SetDisplayLabel(const String& Value) {
  displayLabel_ = Value == fieldName_ ? String() : Value;
  Changed();
}
void TField::SetDisplayWidth(Integer Value) {
  displayWidth_ = Value;
  Changed();
}
void TField::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  Changed();
}
void TField::SetVisible(bool Value) {
  visible_ = Value;
  Changed();
}
void TField::SetReadOnly(bool Value) {
  readOnly_ = Value;
  Changed();
}
void TField::SetEditMask(const String& Value) {
  editMask_ = Value;
  Changed();
}
void TField::SetDisplayFormat(const String& Value) {
  displayFormat_ = Value;
  Changed();
}
void TField::SetEditFormat(const String& Value) {
  editFormat_ = Value;
  Changed();
}

Integer TField::GetDisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : GetDefaultWidth(); }

Integer TField::GetIndex() const { return dataSet_ ? dataSet_->fields_.IndexOf(const_cast<TField*>(this)) : -1; }

// A field that moves changes the open dataset's field list: its links hear the layout change and
// then the field-list change, after which a component keeping a view of the fields (a list of a
// field's values) looks at them again. Links of a closed dataset are inactive and take its fields
// as they are when it opens. A field moved to where it is changes nothing.
void TField::SetIndex(Integer Value) {
  if (!dataSet_) return;
  const Integer from = GetIndex();
  dataSet_->fields_.Move(from, Value);
  if (GetIndex() == from) return;
  Changed();
  if (dataSet_->GetActive()) dataSet_->DataEvent(deFieldListChange, 0);
}

bool TField::IsBlob() const {
  switch (dataType_) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftWideMemo:
    case ftOraBlob:
    case ftOraClob:
    case ftTypedBinary: return true;
    default: return false;
  }
}

String TField::GetClassDesc() const {
  String name = ClassName();  // "TMemoField" -> "(MEMO)" / "(Memo)"
  name = name.substr(1, name.size() - 6);
  return IsNull() ? "(" + name + ")" : "(" + UpperCase(name) + ")";
}

void TField::AccessError(const char* typeName) const {
  DatabaseErrorFmt(DBMsg::FieldAccessError, {GetDisplayName(), typeName});
}

void TField::RangeError(const String& value, const String& min, const String& max) const {
  DatabaseErrorFmt(DBMsg::FieldRangeError, {value, GetDisplayName(), min, max});
}

CellView TField::ReadCell() const {
  if (!dataSet_) DatabaseErrorFmt("Field '%s' has no dataset", {GetDisplayName()});
  return dataSet_->GetFieldCell(this);
}

void TField::SetCell(const CellView& Value) {
  if (!dataSet_) DatabaseErrorFmt("Field '%s' has no dataset", {GetDisplayName()});
  dataSet_->WriteFieldCell(this, Value);
}

void TField::SetNull() { SetCell(CellView()); }

String TField::CellAsString() const {
  CellView v = ReadCell();
  switch (v.kind) {
    case CellKind::Null: return "";
    case CellKind::Int: return IntToStr(v.i);
    case CellKind::Real: return FloatToStr(v.d);
    default: return String(v.s);
  }
}

bool TField::IsNull() const { return ReadCell().IsNull(); }
void TField::Clear() { SetNull(); }

Variant TField::GetAsVariant() const { AccessError("Variant"); }
void TField::SetAsVariant(const Variant&) { AccessError("Variant"); }
String TField::GetAsString() const { return GetClassDesc(); }
void TField::SetAsString(const String&) { AccessError("String"); }
WideString TField::GetAsWideString() const { return VarToWideStr(Variant(GetAsString())); }
void TField::SetAsWideString(const WideString& Value) { SetAsString(Variant(Value).AsString()); }
Integer TField::GetAsInteger() const { AccessError("Integer"); }
void TField::SetAsInteger(Integer) { AccessError("Integer"); }
Int64 TField::GetAsLargeInt() const { return GetAsInteger(); }
void TField::SetAsLargeInt(Int64 Value) { AccessError("LargeInt"); }
double TField::GetAsFloat() const { AccessError("Float"); }
void TField::SetAsFloat(double) { AccessError("Float"); }
Currency TField::GetAsCurrency() const { return Currency::FromDouble(GetAsFloat()); }
void TField::SetAsCurrency(Currency Value) { SetAsFloat(Value.ToDouble()); }
bool TField::GetAsBoolean() const { AccessError("Boolean"); }
void TField::SetAsBoolean(bool) { AccessError("Boolean"); }
TDateTime TField::GetAsDateTime() const { AccessError("DateTime"); }
void TField::SetAsDateTime(TDateTime) { AccessError("DateTime"); }

String TField::GetTextOf(bool) const { return GetAsString(); }

String TField::GetDisplayText() const {
  if (onGetText_) {
    String text;
    onGetText_(const_cast<TField*>(this), text, true);
    return text;
  }
  return GetTextOf(true);
}

String TField::GetText() const {
  if (onGetText_) {
    String text;
    onGetText_(const_cast<TField*>(this), text, false);
    return text;
  }
  return GetTextOf(false);
}

void TField::SetText(const String& Value) {
  if (onSetText_)
    onSetText_(this, Value);
  else
    SetAsString(Value);
}

bool TField::IsValidChar(WideChar ch) const {
  // Made once: pasted and typed text asks this for every character.
  static const TFieldChars kEveryByte = TFieldChars::All();
  return validChars_.Contains(ch) || (ch > 0xFF && validChars_ == kEveryByte);
}

bool TField::CanModify() const {
  if (readOnly_ || !dataSet_) return false;
  if (fieldKind_ == fkLookup) return !keyFields_.empty();
  // Calculated fields of either kind are written only while the dataset calculates them.
  return fieldKind_ == fkData ? dataSet_->GetCanModify() : dataSet_->GetState() == dsCalcFields;
}

void TField::FocusControl() {
  if (!dataSet_) return;
  TField* self = this;
  dataSet_->DataEvent(deFocusControl, reinterpret_cast<NativeInt>(&self));
}

void TField::Validate() {
  if (onValidate_) onValidate_(this);
}

// ---- text ---------------------------------------------------------------------------------------

TStringField::TStringField(TComponent* AOwner, TFieldType type) : TField(AOwner, type, 20) {}

String TStringField::IntToString(Int64 v) { return IntToStr(v); }

String TStringField::GetAsString() const { return CellAsString(); }

void TStringField::SetAsString(const String& Value) {
  // A value longer than the column is refused instead of cut, so no text is lost silently. Its
  // characters are counted only when its bytes could be too many.
  if (size_ > 0 && static_cast<Integer>(Value.size()) > size_) {
    Integer chars = 0;
    for (unsigned char ch : Value) chars += (ch & 0xC0) != 0x80;
    if (chars > size_) DatabaseErrorFmt(DBMsg::ValueTooLong, {GetDisplayName(), IntToStr(size_)});
  }
  SetCell(CellView::Text(Value));
}

Integer TStringField::GetAsInteger() const { return StrToInt(GetAsString()); }
Int64 TStringField::GetAsLargeInt() const { return StrToInt64(GetAsString()); }
double TStringField::GetAsFloat() const { return StrToFloat(GetAsString()); }

bool TStringField::GetAsBoolean() const {
  String s = GetAsString();
  return !s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y');
}

TDateTime TStringField::GetAsDateTime() const { return StrToDateTime(GetAsString()); }
void TStringField::SetAsFloat(double Value) { SetAsString(FloatToStr(Value)); }
void TStringField::SetAsDateTime(TDateTime Value) { SetAsString(DateTimeToStr(Value)); }

Variant TStringField::GetAsVariant() const {
  if (IsNull()) return Null();
  return GetAsString();
}

void TStringField::SetAsVariant(const Variant& Value) {
  if (VarIsNull(Value) || VarIsEmpty(Value))
    SetNull();
  else
    SetAsString(VarToStr(Value));
}

void TStringField::DescribePublished(TPublishedInfo& P) {
  P.Property("Size", &TField::GetSize, &TField::SetSize).Default(20);
}

TGuidField::TGuidField(TComponent* AOwner) : TStringField(AOwner, ftGuid) { size_ = 38; }

void TGuidField::DescribePublished(TPublishedInfo& P) {
  P.Property("Size", &TField::GetSize, &TField::SetSize).Default(38);
}

// ---- numbers ------------------------------------------------------------------------------------

TNumericField::TNumericField(TComponent* AOwner, TFieldType type) : TField(AOwner, type, 0) {
  SetAlignment(taRightJustify);
  SetValidChars(TFieldChars("+-0123456789"));
}

void TNumericField::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TField::GetAlignment, &TField::SetAlignment).Default(taRightJustify);
  P.Property("DisplayFormat", &TField::GetDisplayFormat, &TField::SetDisplayFormat);
  P.Property("EditFormat", &TField::GetEditFormat, &TField::SetEditFormat);
}

TIntegerField::TIntegerField(TComponent* AOwner, TFieldType type) : TNumericField(AOwner, type) {}

void TIntegerField::DescribePublished(TPublishedInfo& P) {
  P.Property("MaxValue", &TIntegerField::GetMaxValue, &TIntegerField::SetMaxValue).Default(0);
  P.Property("MinValue", &TIntegerField::GetMinValue, &TIntegerField::SetMinValue).Default(0);
}

Int64 TIntegerField::GetTypeMin() const {
  switch (dataType_) {
    case ftSmallint: return -32768;
    case ftWord: return 0;
    case ftLargeint: return std::numeric_limits<Int64>::min();
    default: return std::numeric_limits<Integer>::min();
  }
}

Int64 TIntegerField::GetTypeMax() const {
  switch (dataType_) {
    case ftSmallint: return 32767;
    case ftWord: return 65535;
    case ftLargeint: return std::numeric_limits<Int64>::max();
    default: return std::numeric_limits<Integer>::max();
  }
}

Int64 TIntegerField::GetAsLargeInt() const {
  CellView v = ReadCell();
  switch (v.kind) {
    case CellKind::Null: return 0;
    case CellKind::Int: return v.i;
    case CellKind::Real: return RoundedLargeInt(*this, v.d);
    default: return StrToInt64(String(v.s));
  }
}

Integer TIntegerField::GetAsInteger() const {
  Int64 v = GetAsLargeInt();
  if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max()) AccessError("Integer");
  return static_cast<Integer>(v);
}

void TIntegerField::SetAsLargeInt(Int64 Value) {
  Int64 lo = GetTypeMin(), hi = GetTypeMax();
  if (minValue_ != 0 || maxValue_ != 0) {
    lo = minValue_;
    hi = maxValue_;
  }
  if (Value < lo || Value > hi) RangeError(IntToStr(Value), IntToStr(lo), IntToStr(hi));
  SetCell(CellView::Int(Value));
}

void TIntegerField::SetAsFloat(double Value) {
  // A value beyond 64 bits is named as given, not as its rounding.
  if (!FitsLargeInt(Value)) RangeError(FloatToStr(Value), IntToStr(GetTypeMin()), IntToStr(GetTypeMax()));
  SetAsLargeInt(std::llround(Value));
}

String TIntegerField::GetAsString() const { return IsNull() ? String() : IntToStr(GetAsLargeInt()); }

void TIntegerField::SetAsString(const String& Value) {
  if (Trim(Value).empty())
    SetNull();
  else
    SetAsLargeInt(StrToInt64(Trim(Value)));
}

Variant TIntegerField::GetAsVariant() const {
  if (IsNull()) return Null();
  Int64 v = GetAsLargeInt();
  if (dataType_ == ftLargeint) return v;
  if (dataType_ == ftSmallint) return static_cast<SmallInt>(v);
  if (dataType_ == ftWord) return static_cast<Word>(v);
  return static_cast<Integer>(v);
}

void TIntegerField::SetAsVariant(const Variant& Value) {
  if (VarIsNull(Value) || VarIsEmpty(Value))
    SetNull();
  else if (VarIsStr(Value))
    SetAsString(VarToStr(Value));
  else if (VarIsFloat(Value))
    SetAsFloat(Value.AsDouble());
  else
    SetAsLargeInt(Value.AsInt64());
}

String TIntegerField::GetTextOf(bool displayText) const {
  if (IsNull()) return "";
  const String& format = displayText ? GetDisplayFormat() : GetEditFormat();
  if (format.empty()) return IntToStr(GetAsLargeInt());
  return FormatFloat(format, static_cast<double>(GetAsLargeInt()));
}

TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner, ftAutoInc) { SetReadOnly(true); }

TFloatField::TFloatField(TComponent* AOwner, TFieldType type) : TNumericField(AOwner, type) {
  SetValidChars(GetValidChars() + TFieldChars(String(1, FormatSettings.DecimalSeparator) + "Ee"));
}

void TFloatField::DescribePublished(TPublishedInfo& P) {
  P.Property("Currency", &TFloatField::GetCurrencyFormat, &TFloatField::SetCurrencyFormat).Default(false);
  P.Property("MaxValue", &TFloatField::GetMaxValue, &TFloatField::SetMaxValue);
  P.Property("MinValue", &TFloatField::GetMinValue, &TFloatField::SetMinValue);
  P.Property("Precision", &TFloatField::GetPrecision, &TFloatField::SetPrecision).Default(15);
}

double TFloatField::GetAsFloat() const {
  CellView v = ReadCell();
  switch (v.kind) {
    case CellKind::Null: return 0;
    case CellKind::Int: return static_cast<double>(v.i);
    case CellKind::Real: return v.d;
    default: return StrToFloat(String(v.s));
  }
}

void TFloatField::SetAsFloat(double Value) {
  if (!std::isfinite(Value)) RangeError(FloatToStr(Value), "-INF", "INF");
  if ((minValue_ != 0 || maxValue_ != 0) && (Value < minValue_ || Value > maxValue_))
    RangeError(FloatToStr(Value), FloatToStr(minValue_), FloatToStr(maxValue_));
  SetCell(CellView::Real(Rounded(Value)));
}

Integer TFloatField::GetAsInteger() const {
  double v = GetAsFloat();
  if (!(v >= std::numeric_limits<Integer>::min() && v <= std::numeric_limits<Integer>::max())) AccessError("Integer");
  return static_cast<Integer>(std::llround(v));
}

Int64 TFloatField::GetAsLargeInt() const { return RoundedLargeInt(*this, GetAsFloat()); }
Currency TFloatField::GetAsCurrency() const { return Currency::FromDouble(GetAsFloat()); }

String TFloatField::GetAsString() const { return IsNull() ? String() : FloatToStr(GetAsFloat()); }

void TFloatField::SetAsString(const String& Value) {
  if (Trim(Value).empty())
    SetNull();
  else
    SetAsFloat(StrToFloat(Trim(Value)));
}

Variant TFloatField::GetAsVariant() const {
  if (IsNull()) return Null();
  return GetAsFloat();
}

void TFloatField::SetAsVariant(const Variant& Value) {
  if (VarIsNull(Value) || VarIsEmpty(Value))
    SetNull();
  else if (VarIsStr(Value))
    SetAsString(VarToStr(Value));
  else
    SetAsFloat(Value.AsDouble());
}

String TFloatField::GetTextOf(bool displayText) const {
  if (IsNull()) return "";
  const String& format = displayText ? GetDisplayFormat() : GetEditFormat();
  double v = GetAsFloat();
  if (!format.empty()) return FormatFloat(format, v);
  if (currencyFormat_)
    return displayText ? FloatToStrF(v, ffCurrency, precision_, FormatSettings.CurrencyDecimals)
                       : FloatToStrF(v, ffFixed, precision_, FormatSettings.CurrencyDecimals);
  return FloatToStrF(v, ffGeneral, precision_ > 0 && precision_ < 15 ? precision_ : 15, 0);
}

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner, ftCurrency) { SetCurrencyFormat(true); }

TBCDField::TBCDField(TComponent* AOwner, TFieldType type) : TFloatField(AOwner, type) {
  SetValidChars(GetValidChars() - TFieldChars("Ee"));  // fixed point: no exponent
  size_ = 4;
  SetPrecision(0);
}

void TBCDField::DescribePublished(TPublishedInfo& P) {
  P.Property("Precision", &TFloatField::GetPrecision, &TFloatField::SetPrecision).Default(0);
  P.Property("Size", &TField::GetSize, &TField::SetSize).Default(4);
}

double TBCDField::Rounded(double v) const { return sqlengine::RoundToDecimals(v, size_); }

Variant TBCDField::GetAsVariant() const {
  if (IsNull()) return Null();
  return GetAsCurrency();
}

Variant TFMTBCDField::GetAsVariant() const { return TFloatField::GetAsVariant(); }

// ---- Booleans -----------------------------------------------------------------------------------

TBooleanField::TBooleanField(TComponent* AOwner)
    : TField(AOwner, ftBoolean, 0), trueText_("True"), falseText_("False") {}

void TBooleanField::DescribePublished(TPublishedInfo& P) {
  P.Property("DisplayValues", &TBooleanField::GetDisplayValues, &TBooleanField::SetDisplayValues);
}

void TBooleanField::SetDisplayValues(const String& Value) {
  if (Value.empty()) {
    displayValues_.clear();
    trueText_ = "True";
    falseText_ = "False";
    return Changed();
  }
  auto semi = Value.find(';');
  if (semi == String::npos || Value.find(';', semi + 1) != String::npos || semi == 0 || semi + 1 == Value.size())
    DatabaseErrorFmt("'%s' is not a valid DisplayValues pair 'true text;false text'", {Value});
  displayValues_ = Value;
  trueText_ = Value.substr(0, semi);
  falseText_ = Value.substr(semi + 1);
  Changed();
}

bool TBooleanField::GetAsBoolean() const {
  CellView v = ReadCell();
  switch (v.kind) {
    case CellKind::Null: return false;
    case CellKind::Int: return v.i != 0;
    case CellKind::Real: return v.d != 0;
    default: {
      String s(v.s);
      if (AnsiSameText(s, trueText_) || SameText(s, "true")) return true;
      if (AnsiSameText(s, falseText_) || SameText(s, "false")) return false;
      DatabaseErrorFmt(DBMsg::InvalidBoolValue, {s, GetDisplayName()});
    }
  }
}

void TBooleanField::SetAsBoolean(bool Value) { SetCell(CellView::Int(Value ? 1 : 0)); }

String TBooleanField::GetAsString() const {
  if (IsNull()) return "";
  return GetAsBoolean() ? trueText_ : falseText_;
}

void TBooleanField::SetAsString(const String& Value) {
  String text = Trim(Value);
  if (text.empty()) return SetNull();
  // A leading part of either text is enough ("T" for "True").
  auto matches = [&](const String& full) { return AnsiSameText(Copy(full, 1, text.size()), text); };
  if (matches(trueText_))
    SetAsBoolean(true);
  else if (matches(falseText_))
    SetAsBoolean(false);
  else
    DatabaseErrorFmt(DBMsg::InvalidBoolValue, {Value, GetDisplayName()});
}

Variant TBooleanField::GetAsVariant() const {
  if (IsNull()) return Null();
  return GetAsBoolean();
}

void TBooleanField::SetAsVariant(const Variant& Value) {
  if (VarIsNull(Value) || VarIsEmpty(Value))
    SetNull();
  else if (VarIsStr(Value))
    SetAsString(VarToStr(Value));
  else
    SetAsBoolean(Value.AsBoolean());
}

Integer TBooleanField::GetDefaultWidth() const {
  return static_cast<Integer>(std::max(trueText_.size(), falseText_.size()));
}

// ---- dates and times ----------------------------------------------------------------------------

TDateTimeField::TDateTimeField(TComponent* AOwner, TFieldType type) : TField(AOwner, type, 0) {}

void TDateTimeField::DescribePublished(TPublishedInfo& P) {
  P.Property("DisplayFormat", &TField::GetDisplayFormat, &TField::SetDisplayFormat);
}

TDateTime TDateTimeField::GetAsDateTime() const {
  CellView v = ReadCell();
  switch (v.kind) {
    case CellKind::Null: return 0;
    case CellKind::Int: return static_cast<double>(v.i);
    case CellKind::Real: return v.d;
    default: throw EConvertError(DBFormat(DBMsg::InvalidDateTime, {String(v.s)}));
  }
}

void TDateTimeField::SetAsDateTime(TDateTime Value) {
  if (!std::isfinite(Value)) throw EConvertError(DBFormat(DBMsg::InvalidDateTime, {FloatToStr(Value)}));
  if (dataType_ == ftDate)
    Value = std::trunc(Value);
  else if (dataType_ == ftTime)
    Value = TimeOf(Value);
  SetCell(CellView::Real(Value));
}

namespace {

// The date format an edit mask lays its digits out in: three groups of digits ('0' or '9') split
// by '/' (the date separator), the four-digit one the year, first ("0000/00/00": year, month, day)
// or last ("00/00/0000": month and day in the order the short date format gives them); empty for
// any other mask.
String DateFormatOfEditMask(const String& EditMask) {
  std::vector<size_t> groups;
  bool inGroup = false;
  const String mask = EditMask.substr(0, EditMask.find(';'));
  for (size_t i = mask[0] == '!' ? 1 : 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == '0' || c == '9') {
      if (!inGroup) groups.push_back(0);
      ++groups.back();
      inGroup = true;
    } else if (c == '/' && inGroup) {
      inGroup = false;
    } else {
      return {};
    }
  }
  if (!inGroup || groups.size() != 3 || groups[1] != 2) return {};
  if (groups[0] == 4 && groups[2] == 2) return "yyyy/mm/dd";
  if (groups[0] != 2 || groups[2] != 4) return {};
  const String order = LowerCase(FormatSettings.ShortDateFormat);
  return order.find('d') < order.find('m') ? "dd/mm/yyyy" : "mm/dd/yyyy";
}

// A date field whose edit mask lays out a date is shown and edited in that layout whatever the
// short date format is: its DisplayText (unless a DisplayFormat is set) and its Text are written
// in it and a text in it is read, so that what the mask lets a person type is what the field
// takes and what its cell shows (a text in the short date is read as well).
String EditDateFormat(const TField& Field) {
  return Field.GetDataType() == ftTime ? String() : DateFormatOfEditMask(Field.GetEditMask());
}

}  // namespace

void TDateTimeField::SetAsString(const String& Value) {
  String text = Trim(Value);
  if (text.empty()) return SetNull();
  TFormatSettings masked = FormatSettings;
  masked.ShortDateFormat = EditDateFormat(*this);
  TDateTime date;
  if (!masked.ShortDateFormat.empty() && TryStrToDate(text, date, masked))
    SetAsDateTime(date);
  else if (dataType_ == ftDate)
    SetAsDateTime(StrToDate(text));
  else if (dataType_ == ftTime)
    SetAsDateTime(StrToTime(text));
  else
    SetAsDateTime(StrToDateTime(text));
}

String TDateTimeField::GetTextOf(bool displayText) const {
  if (IsNull()) return "";
  TDateTime v = GetAsDateTime();
  if (displayText && !GetDisplayFormat().empty()) return FormatDateTime(GetDisplayFormat(), v);
  if (const String format = EditDateFormat(*this); !format.empty()) return FormatDateTime(format, v);
  if (dataType_ == ftDate) return DateToStr(v);
  if (dataType_ == ftTime) return TimeToStr(v);
  return DateTimeToStr(v);
}

Variant TDateTimeField::GetAsVariant() const {
  if (IsNull()) return Null();
  return VarFromDateTime(GetAsDateTime());
}

void TDateTimeField::SetAsVariant(const Variant& Value) {
  if (VarIsNull(Value) || VarIsEmpty(Value))
    SetNull();
  else if (VarIsStr(Value))
    SetAsString(VarToStr(Value));
  else
    SetAsDateTime(VarToDateTime(Value));
}

// ---- blobs and memos ----------------------------------------------------------------------------

TBlobField::TBlobField(TComponent* AOwner, TFieldType type) : TField(AOwner, type, 0) {}

void TBlobField::DescribePublished(TPublishedInfo& P) {
  P.Property("Size", &TField::GetSize, &TField::SetSize).Default(0);
}

String TBlobField::GetAsString() const { return CellAsString(); }

void TBlobField::SetAsString(const String& Value) {
  bool text = dataType_ == ftMemo || dataType_ == ftWideMemo || dataType_ == ftFmtMemo;
  SetCell(text ? CellView::Text(Value) : CellView::Blob(Value));
}

Integer TBlobField::GetBlobSize() const { return static_cast<Integer>(ReadCell().s.size()); }

String TBlobField::GetTextOf(bool) const { return GetClassDesc(); }

Variant TBlobField::GetAsVariant() const {
  if (IsNull()) return Null();
  return GetAsString();
}

void TBlobField::SetAsVariant(const Variant& Value) {
  if (VarIsNull(Value) || VarIsEmpty(Value))
    SetNull();
  else
    SetAsString(VarToStr(Value));
}

// ---- variants and aggregates --------------------------------------------------------------------

Variant TVariantField::GetAsVariant() const {
  CellView v = ReadCell();
  switch (v.kind) {
    case CellKind::Null: return Null();
    case CellKind::Int: return v.i;
    case CellKind::Real: return v.d;
    default: return String(v.s);
  }
}

void TVariantField::SetAsVariant(const Variant& Value) { SetCell(CellView::Of(sqlengine::CellFromVariant(Value))); }

TAggregateField::TAggregateField(TComponent* AOwner) : TField(AOwner, ftUnknown, 0) { SetFieldKind(fkAggregate); }

// ---- field classes by type ----------------------------------------------------------------------

TClass DefaultFieldClass(TFieldType type) {
  switch (type) {
    case ftString:
    case ftFixedChar: return TStringField::StaticClass();
    case ftWideString:
    case ftFixedWideChar: return TWideStringField::StaticClass();
    case ftSmallint: return TSmallintField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftWord: return TWordField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    case ftLargeint: return TLargeintField::StaticClass();
    case ftFloat: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftBCD: return TBCDField::StaticClass();
    case ftFMTBcd: return TFMTBCDField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: return TDateTimeField::StaticClass();
    case ftTimeStamp: return TSQLTimeStampField::StaticClass();
    case ftMemo:
    case ftFmtMemo: return TMemoField::StaticClass();
    case ftWideMemo: return TWideMemoField::StaticClass();
    case ftGraphic: return TGraphicField::StaticClass();
    case ftBytes: return TBytesField::StaticClass();
    case ftVarBytes: return TVarBytesField::StaticClass();
    case ftGuid: return TGuidField::StaticClass();
    case ftVariant: return TVariantField::StaticClass();
    case ftBlob:
    case ftOraBlob:
    case ftTypedBinary: return TBlobField::StaticClass();
    default: DatabaseErrorFmt("Field type %s is not supported", {IntToStr(static_cast<Integer>(type))});
  }
}
