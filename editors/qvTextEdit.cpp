// The text editor: settings, inner edit, lookup data and the control with typed-prefix completion.

#include "editors/qvTextEdit.h"

#include <algorithm>
#include <utility>

#include "editors/qvTextEditInternal.h"
#include "editors/qvEditConsts.h"
#include "editors/qvEditTextUtils.h"
#include "editors/qvEditUtils.h"
#include "editors/qvFilterControlUtils.h"
#include "editors/qvFormats.h"
#include "lookandfeel/qvVariants.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TqvTextEditPropertiesValues)
VCL_IMPLEMENT_CLASS(TqvCustomTextEditProperties)
VCL_IMPLEMENT_CLASS(TqvTextEditProperties)
VCL_IMPLEMENT_CLASS(TqvCustomTextEditViewData)
VCL_IMPLEMENT_CLASS(TqvCustomInnerTextEdit)
VCL_IMPLEMENT_CLASS(TqvCustomEditListBox)
VCL_IMPLEMENT_CLASS(TqvCustomTextEditLookupData)
VCL_IMPLEMENT_CLASS(TqvCustomTextEdit)
VCL_IMPLEMENT_CLASS(TqvTextEdit)

namespace {

// Selections count UTF-16 units, as the platform's edit does.
WideString Wide(const String& S) { return Utf8ToWide(S); }
String Narrow(const WideString& S) { return WideToUtf8(S); }
Integer WideLength(const String& S) { return Integer(Wide(S).size()); }

TRect TextInset(const TRect& R, const TRect& E) {
  return TRect(R.Left + E.Left, R.Top + E.Top, R.Right - E.Right, R.Bottom - E.Bottom);
}

bool IsListStyle(TqvTextEditingStyle AStyle) { return AStyle == tesEditList || AStyle == tesFixedList; }

// A thousand separator before every third digit of a number's integer part (counted from the
// decimal separator or the end) and none elsewhere; blanks around it and an exponent stay.
String GroupDigits(const String& AText) {
  size_t begin = 0, end = AText.size();
  while (begin < end && Byte(AText[begin]) < 33) ++begin;
  while (end > begin && Byte(AText[end - 1]) < 33) --end;
  String body = AText.substr(begin, end - begin);
  const size_t exponentAt = body.find_first_of("eE");
  const String exponent = exponentAt == String::npos ? String() : body.substr(exponentAt);
  body.resize(std::min(body.size(), exponentAt));
  std::erase(body, FormatSettings.ThousandSeparator);
  const auto isDigit = [&](size_t i) { return body[i] >= '0' && body[i] <= '9'; };
  size_t at = std::min(body.size(), body.find(FormatSettings.DecimalSeparator));
  for (Integer digits = 1; at > 0 && isDigit(at - 1); ++digits) {
    --at;
    if (digits % 3 == 0 && at > 0 && isDigit(at - 1)) body.insert(at, 1, FormatSettings.ThousandSeparator);
  }
  return AText.substr(0, begin) + body + exponent + AText.substr(end);
}

// A side of a layout rectangle that sets no limit, and the layout flags of the vertical alignment.
constexpr Integer kUnlimitedExtent = 1 << 28;
constexpr Integer kVertAlignmentBits = tlVertCenter | tlVertBottom;

}  // namespace

// ==== Assigned values ===============================================================================

void TqvTextEditPropertiesValues::DescribePublished(TPublishedInfo& P) {
  using V = TqvTextEditPropertiesValues;
  P.Property("DisplayFormat", &V::GetDisplayFormat, &V::SetDisplayFormat).Stored(&V::IsDisplayFormatStored);
  P.Property("EditFormat", &V::GetEditFormat, &V::SetEditFormat).Stored(&V::IsEditFormatStored);
  P.Property("MaxLength", &V::GetMaxLength, &V::SetMaxLength).Stored(false);
  P.Property("MaxValue", &V::GetMaxValue, &V::SetMaxValue).Stored(&V::IsMaxValueStored);
  P.Property("MinValue", &V::GetMinValue, &V::SetMinValue).Stored(&V::IsMinValueStored);
}

void TqvTextEditPropertiesValues::SetFlag(bool& AFlag, bool AValue) {
  if (AFlag == AValue) return;
  AFlag = AValue;
  Changed();
}

void TqvTextEditPropertiesValues::SetMaxLength(bool Value) {
  if (maxLength_ == Value) return;
  maxLength_ = Value;
  if (auto* owner = dynamic_cast<TqvCustomTextEditProperties*>(GetOwner())) owner->MaxLengthChanged();
}

void TqvTextEditPropertiesValues::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqvTextEditPropertiesValues*>(Source);
  if (!source) return TqvCustomEditPropertiesValues::Assign(Source);
  BeginUpdate();
  auto endUpdate = Finally([&] { EndUpdate(); });
  TqvCustomEditPropertiesValues::Assign(Source);
  SetDisplayFormat(source->displayFormat_);
  SetEditFormat(source->editFormat_);
  SetMaxLength(source->maxLength_);
  SetMaxValue(source->maxValue_);
  SetMinValue(source->minValue_);
}

void TqvTextEditPropertiesValues::RestoreDefaults() {
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  TqvCustomEditPropertiesValues::RestoreDefaults();
  displayFormat_ = editFormat_ = maxLength_ = maxValue_ = minValue_ = false;
  Changed();
}

namespace {
TqvCustomTextEditProperties* TextOwner(TqvTextEditPropertiesValues* V) {
  return dynamic_cast<TqvCustomTextEditProperties*>(V->GetOwner());
}
}  // namespace

bool TqvTextEditPropertiesValues::IsDisplayFormatStored() {
  auto* owner = TextOwner(this);
  return displayFormat_ && (!owner || owner->displayFormat_.empty() || !IsPropertyPublished("DisplayFormat"));
}
bool TqvTextEditPropertiesValues::IsEditFormatStored() {
  auto* owner = TextOwner(this);
  return editFormat_ && (!owner || owner->editFormat_.empty() || !IsPropertyPublished("EditFormat"));
}
bool TqvTextEditPropertiesValues::IsMaxValueStored() {
  auto* owner = TextOwner(this);
  return maxValue_ && (!owner || owner->maxValue_ == 0 || !IsPropertyPublished("MaxValue"));
}
bool TqvTextEditPropertiesValues::IsMinValueStored() {
  auto* owner = TextOwner(this);
  return minValue_ && (!owner || owner->minValue_ == 0 || !IsPropertyPublished("MinValue"));
}

// ==== Settings ======================================================================================

TqvCustomTextEditProperties::TqvCustomTextEditProperties(TPersistent* AOwner)
    : TqvCustomEditProperties(AOwner), lookupItems_(std::make_unique<TStringList>()) {
  lookupItems_->SetDuplicates(dupAccept);
  lookupItems_->SetOnChange(TNotifyEvent::Bind<&TqvCustomTextEditProperties::LookupItemsChanged>(this));
  formatLink_ = std::make_unique<TqvFormatChangeLink>([this] { FormatChanged(); });
}

TqvCustomTextEditProperties::~TqvCustomTextEditProperties() {
  formatLink_.reset();
  lookupItems_->SetOnChange({});
}

void TqvCustomTextEditProperties::Assign(TPersistent* Source) {
  AssignInUpdate<TqvCustomTextEditProperties, TqvCustomEditProperties>(Source, [&](auto* source) {
    SetCharCase(source->charCase_);
    SetEchoMode(source->echoMode_);
    SetFixedListSelection(source->fixedListSelection_);
    SetNoTextEditing(source->noTextEditing_);
    SetHideSelection(source->hideSelection_);
    SetImmediateUpdateText(source->immediateUpdateText_);
    SetIncrementalSearch(source->incrementalSearch_);
    SetExactLookupOnTextChange(source->exactLookupOnTextChange_);
    validChars_ = source->validChars_;
    // The copy keeps the source's order before it sorts.
    SetLookupItemsSorted(false);
    lookupItems_->Assign(source->lookupItems_.get());
    SetLookupItemsSorted(source->GetLookupItemsSorted());
    TqvTextEditPropertiesValues* mine = GetAssignedValues();
    TqvTextEditPropertiesValues* theirs = source->GetAssignedValues();
    mine->SetDisplayFormat(false);
    if (theirs->GetDisplayFormat()) SetDisplayFormat(source->GetDisplayFormat());
    mine->SetEditFormat(false);
    if (theirs->GetEditFormat()) SetEditFormat(source->GetEditFormat());
    mine->SetMaxLength(false);
    if (theirs->GetMaxLength()) SetMaxLength(source->GetMaxLength());
    mine->SetMaxValue(false);
    if (theirs->GetMaxValue()) SetMaxValue(source->GetMaxValue());
    mine->SetMinValue(false);
    if (theirs->GetMinValue()) SetMinValue(source->GetMinValue());
    SetOEMConvert(source->oemConvert_);
    SetImeMode(source->imeMode_);
    SetImeName(source->imeName_);
    SetPasswordChar(source->passwordChar_);
    SetUseDisplayFormatWhenEditing(source->useDisplayFormatWhenEditing_);
    onNewLookupDisplayText_ = source->GetOnNewLookupDisplayText();
  });
}

String TqvCustomTextEditProperties::GetDisplayFormat() {
  if (GetAssignedValues()->GetDisplayFormat()) return displayFormat_;
  if (IqvEditDefaultValuesProvider* provider = GetDefaultsProvider()) {
    String format = provider->GetDisplayFormatDefault();
    if (!format.empty()) return format;
  }
  return GetDefaultDisplayFormat();
}

void TqvCustomTextEditProperties::SetDisplayFormat(const String& Value) {
  if (GetAssignedValues()->GetDisplayFormat() && displayFormat_ == Value) return;
  displayFormat_ = Value;
  GetAssignedValues()->displayFormat_ = true;
  Changed();
}

void TqvCustomTextEditProperties::SetEditFormat(const String& Value) {
  if (GetAssignedValues()->GetEditFormat() && editFormat_ == Value) return;
  editFormat_ = Value;
  GetAssignedValues()->editFormat_ = true;
  Changed();
}

void TqvCustomTextEditProperties::SetIsDisplayFormatAssigned(bool Value) {
  GetAssignedValues()->SetDisplayFormat(Value);
}

void TqvCustomTextEditProperties::SetFixedListSelection(bool Value) {
  if (fixedListSelection_ == Value) return;
  fixedListSelection_ = Value;
  if (GetEditingStyle() == tesFixedList) Changed();
}

Integer TqvCustomTextEditProperties::GetMaxLength() {
  return GetAssignedValues()->GetMaxLength() ? maxLength_ : GetDefaultMaxLength();
}

void TqvCustomTextEditProperties::SetMaxLength(Integer Value) {
  Value = std::max<Integer>(0, Value);
  if (GetAssignedValues()->GetMaxLength() && maxLength_ == Value) return;
  GetAssignedValues()->maxLength_ = true;
  maxLength_ = Value;
  MaxLengthChanged();
}

Integer TqvCustomTextEditProperties::GetDefaultMaxLength() const {
  IqvEditDefaultValuesProvider* provider = GetDefaultsProvider();
  return provider ? provider->GetMaxLengthDefault() : 0;
}

double TqvCustomTextEditProperties::GetMaxValue() {
  if (GetAssignedValues()->GetMaxValue()) return maxValue_;
  IqvEditDefaultValuesProvider* provider = GetDefaultsProvider();
  return provider ? provider->GetMaxValueDefault() : 0;
}

void TqvCustomTextEditProperties::SetMaxValue(double Value) {
  if (GetAssignedValues()->GetMaxValue() && maxValue_ == Value) return;
  GetAssignedValues()->maxValue_ = true;
  maxValue_ = Value;
  Changed();
}

double TqvCustomTextEditProperties::GetMinValue() {
  if (GetAssignedValues()->GetMinValue()) return minValue_;
  IqvEditDefaultValuesProvider* provider = GetDefaultsProvider();
  return provider ? provider->GetMinValueDefault() : 0;
}

void TqvCustomTextEditProperties::SetMinValue(double Value) {
  if (GetAssignedValues()->GetMinValue() && minValue_ == Value) return;
  GetAssignedValues()->minValue_ = true;
  minValue_ = Value;
  Changed();
}

Integer TqvCustomTextEditProperties::GetViewStyle() const {
  switch (GetButtonsLayout()) {
    case blButtonsOnly: return 2;
    case blButtonsSizeEditor: return 3;
    default: return noTextEditing_ ? 1 : 0;
  }
}

void TqvCustomTextEditProperties::SetViewStyle(Integer Value) {
  if (Value == GetViewStyle()) return;
  static constexpr TqvEditButtonsLayout kLayouts[] = {blNormal, blNormal, blButtonsOnly, blButtonsSizeEditor};
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  SetButtonsLayout(kLayouts[std::clamp<Integer>(Value, 0, 3)]);
  SetNoTextEditing(Value != 0);
}

bool TqvCustomTextEditProperties::IsBoundActive(Integer AKind) {
  if (GetMaxValue() > GetMinValue()) return true;
  const bool minSet = GetAssignedValues()->GetMinValue(), maxSet = GetAssignedValues()->GetMaxValue();
  if (minSet == maxSet) return false;
  return AKind == 0 ? minSet : maxSet;
}

bool TqvCustomTextEditProperties::HasValueBounds() {
  return GetMaxValue() > GetMinValue() || GetAssignedValues()->GetMinValue() != GetAssignedValues()->GetMaxValue();
}

void TqvCustomTextEditProperties::FormatChanged() {
  auto guard = SaveAndRestore(formatChanging_, true);
  Changed();
}

void TqvCustomTextEditProperties::CheckValueBounds(const Variant& ADisplayValue, String& ErrorText,
                                                   TqvCustomEdit* AEdit, bool& Error) {
  Variant value;
  AEdit->DisplayToEditValue(ADisplayValue, value, AEdit->UsesEditPresentation());
  if (!VarIsNumericOrBcd(value) && !VarIsDateOrTimeStamp(value)) return;
  const double v = value.AsDouble();
  if ((IsBoundActive(0) && v < GetMinValue()) || (IsBoundActive(1) && v > GetMaxValue())) {
    Error = true;
    ErrorText = EditResString("Value out of bounds");
  }
}

bool TqvCustomTextEditProperties::IsLookupItem(const String& AText) const {
  for (Integer i = 0; i < lookupItems_->GetCount(); ++i)
    if (AnsiSameText(lookupItems_->Get(i), AText)) return true;
  return false;
}

TClass TqvCustomTextEditProperties::GetLookupDataClass() const { return TqvCustomTextEditLookupData::StaticClass(); }

void TqvCustomTextEditProperties::GetEditFormatInfo(bool& IsCurrency, bool& UsesGetText, String& Format,
                                                    TqvCustomEdit* AEdit) {
  IsCurrency = UsesGetText = false;
  Format.clear();
  if (GetAssignedValues()->GetEditFormat()) {
    Format = editFormat_;
    return;
  }
  IqvEditDefaultValuesProvider* provider = GetDefaultsProvider();
  if ((!AEdit || !AEdit->IsInplace()) && provider && provider->HasTextReadHandler()) {
    UsesGetText = true;
    return;
  }
  if (provider && !provider->GetEditFormatDefault().empty()) {
    Format = provider->GetEditFormatDefault();
    return;
  }
  Format = GetDisplayFormat();
  // An explicit display format, even an empty one, is the settings' choice: the source's money
  // type is asked only when no format was given at all.
  if (Format.empty() && !GetAssignedValues()->GetDisplayFormat() && provider && !(GetSourceFormatOptions() & 2))
    IsCurrency = provider->IsCurrencyValue();
  if (!useDisplayFormatWhenEditing_) Format.clear();
}

void TqvCustomTextEditProperties::ApplyEchoModeAndCase(String& Text) const {
  if (echoMode_ == eemPassword) {
    const WideString mask(Wide(Text).size(), passwordChar_ ? passwordChar_ : u'*');
    Text = Narrow(mask);
  } else if (charCase_ == ecUpperCase) {
    Text = AnsiUpperCase(Text);
  } else if (charCase_ == ecLowerCase) {
    Text = AnsiLowerCase(Text);
  }
}

bool TqvCustomTextEditProperties::IsTextValueValid(Variant& Value, bool) {
  String s = VarToStr(Value);
  if (!s.empty() && IsListStyle(GetEditingStyle()) && UsesLookupData() && !IsLookupItem(s)) return false;
  if (charCase_ == ecUpperCase) s = AnsiUpperCase(s);
  if (charCase_ == ecLowerCase) s = AnsiLowerCase(s);
  Value = Variant(s);
  return true;
}

bool TqvCustomTextEditProperties::EditValuesEqual(const Variant& AValue1, const Variant& AValue2) {
  WideString t1, t2;
  GetDisplayText(AValue1, t1, false);
  GetDisplayText(AValue2, t2, false);
  return t1 == t2;
}

void TqvCustomTextEditProperties::GetDisplayText(const Variant& AEditValue, WideString& AText, bool) {
  String text;
  if (UsesSourceDisplayFormat()) {
    text = VarToStr(AEditValue);
  } else {
    Variant display;
    GetDisplayValue(AEditValue, display, false);
    text = VarToStr(display);
  }
  ApplyEchoModeAndCase(text);
  AText = Wide(text);
}

Word TqvCustomTextEditProperties::GetCapabilities() const {
  return Word(TqvCustomEditProperties::GetCapabilities() | 0x15E);
}

bool TqvCustomTextEditProperties::IsEditValueValid(Variant& AEditValue, bool AEditFocused) {
  if (VarIsNull(AEditValue) || !VarIsStr(AEditValue)) return true;
  return IsTextValueValid(AEditValue, AEditFocused);
}

void TqvCustomTextEditProperties::GetDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                  bool AEditFocused) {
  Variant value = AEditValue;
  if (IsEditValueValid(value, AEditFocused))
    PrepareDisplayValue(value, ADisplayValue, AEditFocused);
  else if (VarIsDateOrTimeStamp(AEditValue))
    ADisplayValue = Variant(DateTimeToStr(VarToDateTime(AEditValue)));
  else
    ADisplayValue = Variant(VarToStr(AEditValue));
}

// A value's display is its string form, formatted as a number by settings that format numbers.
void TqvCustomTextEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                      bool AEditFocused) {
  const String text = VarIsNull(AEditValue) ? String() : VarToStr(AEditValue);
  if (!FormatsNumericValues() || text.empty()) {
    ADisplayValue = Variant(text);
    return;
  }
  if (!VarIsNumericOrBcd(AEditValue) && !VarIsStr(AEditValue))
    throw EConvertError(EditResString("Could not convert to numeric value"));
  ADisplayValue = Variant(FormatNumber(text, AEditFocused));
}

String TqvCustomTextEditProperties::FormatNumber(const String& AText, bool AEditFocused) {
  double value = 0;
  if (!AEditFocused) {
    const String format = GetDisplayFormat();
    return !format.empty() && TryStrToFloat(AText, value) ? FormatFloat(format, value) : AText;
  }
  bool isCurrency = false, usesGetText = false;
  String format;
  GetEditFormatInfo(isCurrency, usesGetText, format, nullptr);
  IqvEditDefaultValuesProvider* provider = GetDefaultsProvider();
  const Integer precision = std::clamp<Integer>(provider ? provider->GetPrecisionDefault() : 15, 1, 18);
  TBcd bcd;
  if (isCurrency)
    return TryStrToBcd(AText, bcd) ? FloatToStrF(BcdToDouble(bcd), ffFixed, precision, FormatSettings.CurrencyDecimals)
                                   : AText;
  if (!format.empty()) return TryStrToFloat(AText, value) ? FormatFloat(format, value) : AText;
  if (!TryStrToBcd(AText, bcd)) return AText;
  const String general = FloatToStrF(BcdToDouble(bcd), ffGeneral, precision, 0);
  return UsesThousandSeparators(true) ? GroupDigits(general) : general;
}

void TqvCustomTextEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                       TqvCustomEdit* AEdit) {
  if (FormatsNumericValues() && HasValueBounds()) CheckValueBounds(ADisplayValue, AErrorText, AEdit, AError);
  TqvCustomEditProperties::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

void TqvCustomTextEditProperties::AlignmentChanged(TObject* Sender) {
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  TqvCustomEditProperties::AlignmentChanged(Sender);
}

void TqvCustomTextEditProperties::SetAlignment(TqvEditAlignment* Value) {
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  TqvCustomEditProperties::SetAlignment(Value);
}

TClass TqvCustomTextEditProperties::EditClass() const { return TqvTextEdit::StaticClass(); }

TqvCustomEditViewData* TqvCustomTextEditProperties::CreateViewData(TqvCustomEditStyle* AStyle, bool AIsInplace,
                                                                   bool AFlag) {
  auto* viewData = new TqvCustomTextEditViewData(this, AStyle, AIsInplace);
  viewData->SetExtraFlag(AFlag);
  return viewData;
}

void DescribeSettingRows(TPublishedInfo& P, const TqvSettingRows& ARows,
                         std::initializer_list<std::string_view> ANames) {
  for (std::string_view name : ANames) {
    const auto row = ARows.find(name);
    if (row == ARows.end()) throw Exception("No published setting row named " + String(name));
    row->second(P);
  }
}

const TqvSettingRows& TextEditSettingRows() {
  using C = TqvCustomTextEditProperties;
  using E = TqvCustomEditProperties;
  static const TqvSettingRows rows = {
      {"Alignment",
       [](TPublishedInfo& P) {
         P.Property("Alignment", &E::GetAlignment, &E::SetAlignment).Stored(&E::IsAlignmentStored);
       }},
      {"AssignedValues",
       [](TPublishedInfo& P) { P.Property("AssignedValues", &C::GetAssignedValues, &C::SetAssignedValues); }},
      {"AutoSelect",
       [](TPublishedInfo& P) { P.Property("AutoSelect", &E::GetAutoSelect, &E::SetAutoSelect).Default(true); }},
      {"BeepOnError",
       [](TPublishedInfo& P) { P.Property("BeepOnError", &E::GetBeepOnError, &E::SetBeepOnError).Default(false); }},
      {"CharCase",
       [](TPublishedInfo& P) { P.Property("CharCase", &C::GetCharCase, &C::SetCharCase).Default(ecNormal); }},
      {"ClearKey",
       [](TPublishedInfo& P) { P.Property("ClearKey", &E::GetClearKey, &E::SetClearKey).Default(TShortCut(0)); }},
      {"EchoMode",
       [](TPublishedInfo& P) { P.Property("EchoMode", &C::GetEchoMode, &C::SetEchoMode).Default(eemNormal); }},
      {"HideSelection",
       [](TPublishedInfo& P) {
         P.Property("HideSelection", &C::GetHideSelection, &C::SetHideSelection).Default(true);
       }},
      {"ImeMode", [](TPublishedInfo& P) { P.Property("ImeMode", &C::GetImeMode, &C::SetImeMode).Default(imDontCare); }},
      {"ImeName",
       [](TPublishedInfo& P) { P.Property("ImeName", &C::GetImeName, &C::SetImeName).Stored(&C::IsImeNameStored); }},
      {"ImmediatePost",
       [](TPublishedInfo& P) {
         P.Property("ImmediatePost", &E::GetImmediatePost, &E::SetImmediatePost).Default(false);
       }},
      {"ImmediateUpdateText",
       [](TPublishedInfo& P) {
         P.Property("ImmediateUpdateText", &C::GetImmediateUpdateText, &C::SetImmediateUpdateText).Default(false);
       }},
      {"IncrementalSearch",
       [](TPublishedInfo& P) {
         P.Property("IncrementalSearch", &C::GetIncrementalSearch, &C::SetIncrementalSearch).Default(true);
       }},
      {"LookupItems", [](TPublishedInfo& P) { P.Property("LookupItems", &C::GetLookupItems, &C::SetLookupItems); }},
      {"LookupItemsSorted",
       [](TPublishedInfo& P) {
         P.Property("LookupItemsSorted", &C::GetLookupItemsSorted, &C::SetLookupItemsSorted).Default(false);
       }},
      {"MaxLength",
       [](TPublishedInfo& P) {
         P.Property("MaxLength", &C::GetMaxLength, &C::SetMaxLength).Stored(&C::IsMaxLengthStored);
       }},
      {"OEMConvert",
       [](TPublishedInfo& P) { P.Property("OEMConvert", &C::GetOEMConvert, &C::SetOEMConvert).Default(false); }},
      {"PasswordChar",
       [](TPublishedInfo& P) {
         P.Property("PasswordChar", &C::GetPasswordChar, &C::SetPasswordChar).Default(char16_t(0));
       }},
      {"ReadOnly",
       [](TPublishedInfo& P) {
         P.Property("ReadOnly", &E::GetReadOnly, &E::SetReadOnly).Stored(&E::IsReadOnlyStored);
       }},
      {"UseLeftAlignmentOnEditing",
       [](TPublishedInfo& P) {
         P.Property("UseLeftAlignmentOnEditing", &E::GetUseLeftAlignmentOnEditing, &E::SetUseLeftAlignmentOnEditing)
             .Stored(&E::IsUseLeftAlignmentOnEditingStored);
       }},
      {"ValidateOnEnter",
       [](TPublishedInfo& P) {
         P.Property("ValidateOnEnter", &E::GetValidateOnEnter, &E::SetValidateOnEnter).Default(true);
       }},
      {"OnChange", [](TPublishedInfo& P) { P.Event("OnChange", &E::GetOnChange, &E::SetOnChange); }},
      {"OnEditValueChanged",
       [](TPublishedInfo& P) { P.Event("OnEditValueChanged", &E::GetOnEditValueChanged, &E::SetOnEditValueChanged); }},
      {"OnNewLookupDisplayText",
       [](TPublishedInfo& P) {
         P.Event("OnNewLookupDisplayText", &C::GetOnNewLookupDisplayText, &C::SetOnNewLookupDisplayText);
       }},
      {"OnValidate", [](TPublishedInfo& P) { P.Event("OnValidate", &E::GetOnValidate, &E::SetOnValidate); }},
  };
  return rows;
}

void TqvTextEditProperties::DescribePublished(TPublishedInfo& P) {
  using C = TqvCustomTextEditProperties;
  using E = TqvCustomEditProperties;
  const TqvSettingRows& rows = TextEditSettingRows();
  DescribeSettingRows(P, rows,
                      {"Alignment", "AssignedValues", "AutoSelect", "BeepOnError", "CharCase", "ClearKey", "EchoMode",
                       "HideSelection", "ImeMode", "ImeName", "IncrementalSearch", "LookupItems", "LookupItemsSorted",
                       "MaxLength", "OEMConvert", "PasswordChar", "ReadOnly", "UseLeftAlignmentOnEditing"});
  P.Property("ValidateOnEnter", &E::GetValidateOnEnter, &E::SetValidateOnEnter).Default(false);
  P.Property("IsDisplayFormatAssigned", &C::GetIsDisplayFormatAssigned, &C::SetIsDisplayFormatAssigned).Stored(false);
  DescribeSettingRows(P, rows, {"OnChange", "OnEditValueChanged", "OnValidate", "OnNewLookupDisplayText"});
}

// ==== View data and view info =======================================================================

bool TqvCustomTextEditViewData::InnerEditShown() {
  auto* edit = dynamic_cast<TqvCustomTextEdit*>(GetEdit());
  return edit && edit->ShowsInnerEdit();
}

UINT TqvCustomTextEditViewData::GetTextFlags() {
  static constexpr Integer kHorz[] = {tlLeft, tlRight, tlHorzCenter};
  static constexpr Integer kVert[] = {tlVertTop, tlVertBottom, tlVertCenter};
  return UINT(kHorz[GetHorzAlignment()] | kVert[GetVertAlignment()] | tlSingleLine | tlKeepInsideLeft |
              tlKeepInsideTop);
}

// A stand-alone editor that shows no inner edit draws its text a pixel further from its edges.
TRect TqvCustomTextEditViewData::GetTextEdges() {
  TRect r = GetContentParams().Offsets;
  const TqvTextEditingStyle style = static_cast<TqvCustomTextEditProperties*>(GetProperties())->GetEditingStyle();
  if (IsInplace() || (style != tesFixedList && style != tesNoEdit)) return r;
  if (GetVertAlignment() == taTopJustify) {
    ++r.Top;
    --r.Bottom;
  }
  if (GetHorzAlignment() == taRightJustify)
    ++r.Right;
  else
    ++r.Left;
  return r;
}

void TqvCustomTextEditViewData::Initialize() {
  TqvCustomEditViewData::Initialize();
  usesSourceFormat_ = GetProperties()->UsesSourceDisplayFormat();
}

void TqvCustomTextEditViewData::PrepareDisplayValue(const Variant& AEditValue, String& AText) {
  auto* properties = static_cast<TqvCustomTextEditProperties*>(GetProperties());
  AText.clear();
  // The text is masked or cased also when the conversion fails, before the error goes on.
  auto applyEchoModeAndCase = Finally([&] { properties->ApplyEchoModeAndCase(AText); });
  if (usesSourceFormat_) {
    AText = VarToStr(AEditValue);
  } else {
    Variant display;
    properties->GetDisplayValue(AEditValue, display, UsesEditPresentation());
    AText = VarToStr(display);
  }
}

// A stand-alone editor that draws its text in a list style keeps a pixel more around it.
bool TqvCustomTextEditViewData::HasFixedListAdjustment() {
  const TqvTextEditingStyle style = static_cast<TqvCustomTextEditProperties*>(GetProperties())->GetEditingStyle();
  return !IsInplace() && (style == tesFixedList || style == tesNoEdit) &&
         (!IsComboBoxLike() || !IsNativeThemeAvailable(GetCurrentStyle()->GetLookAndFeel()->GetNativeStyle(), totEdit));
}

// The size the text needs: one row as wide as the text when no width is given; the rows the text
// wraps into when it is.
void TqvCustomTextEditViewData::GetEditContentSize(TqvCanvas* ACanvas, const Variant& AEditValue,
                                                   const TqvEditSizeProperties& AEditSizeProps, TSize& ASize) {
  String text;
  PrepareValueForDisplay(AEditValue, text);
  ACanvas->SetFont(GetCurrentStyle()->GetEffectiveFont());
  TCanvas* canvas = ACanvas->GetCanvas();
  const UINT flags = GetTextFlags();
  const Integer rowHeight = ACanvas->TextHeight("Zg");
  const bool emptyHasNoRow = text.empty() && (drawOptions_ & 1);
  auto rowCountOf = [&](Integer AFlags, const TRect& R, TqvTextRows& ARows) {
    Integer count = 0;
    MakeTextRows(canvas, text, R, 0, count, ARows, GetTextLayoutParams(canvas, AFlags));
    if (AEditSizeProps.MaxLineCount > 0) count = std::min(count, AEditSizeProps.MaxLineCount);
    return count;
  };
  TSize size{0, 0};
  TqvTextRows rows;
  if (AEditSizeProps.Width < 0) {
    size.cy = rowHeight;
    if (text.empty())
      size.cx = 0;
    else if (flags & tlSingleLine)
      size.cx = ACanvas->TextWidth(text);
    else
      size.cx = MaxTextRowWidth(
          rows, rowCountOf(Integer(flags) | tlRowCountOnly, TRect(0, 0, kUnlimitedExtent, kUnlimitedExtent), rows));
    if (HasFixedListAdjustment()) ++size.cx;
    size.cx += GetContentSizeCorrection().cx;
  } else {
    const Integer width = AEditSizeProps.Width - 3 + (IsInplace() ? 0 : 2) + (HasFixedListAdjustment() ? 0 : 1);
    size.cy = emptyHasNoRow ? 0 : rowHeight;
    if (width > 0) {
      size.cx = AEditSizeProps.Width;
      UINT wrapped = flags;
      if (wrapped & tlSingleLine) wrapped = (wrapped & ~UINT(tlSingleLine)) | tlWordBreak | tlFullRowsOnly;
      wrapped &= ~UINT(kVertAlignmentBits);
      if (!text.empty()) size.cy = rowHeight * rowCountOf(Integer(wrapped), TRect(0, 0, width, kUnlimitedExtent), rows);
    }
  }
  if (size.cy > 0) size.cy += GetContentSizeCorrection().cy;
  ASize = TSize{std::max(ASize.cx, size.cx), std::max(ASize.cy, size.cy)};
}

// A combo box drawn natively keeps a pixel more on the right.
TRect TqvCustomTextEditViewData::GetClientExtent(TqvCustomEditViewInfo* AViewInfo) {
  TRect r = TqvCustomEditViewData::GetClientExtent(AViewInfo);
  if (!IsInplace() && IsComboBoxLike() &&
      IsNativeThemeAvailable(GetCurrentStyle()->GetLookAndFeel()->GetNativeStyle(), totEdit))
    ++r.Right;
  return r;
}

void TqvCustomTextEditViewData::CalculateTextFlags(TqvCanvas* ACanvas, TqvCustomTextEditViewInfo* AViewInfo) {
  auto* properties = static_cast<TqvCustomTextEditProperties*>(GetProperties());
  if (!properties->PreventsTextWrapping() && (properties->GetCapabilities() & 2) && (drawOptions_ & 2))
    WrapTextFlags(ACanvas, AViewInfo);
  else
    AViewInfo->SetTextFlags(GetTextFlags());
  if (AViewInfo->GetDrawOptions() & 8) AViewInfo->SetTextFlags(AViewInfo->GetTextFlags() | tlEndEllipsis);
  AViewInfo->SetComboBoxLike(IsComboBoxLike());
}

// A host that asks for wrapping gets several rows when the text needs them in the width it is
// drawn in; rows that do not all fit in the height start at the top.
void TqvCustomTextEditViewData::WrapTextFlags(TqvCanvas* ACanvas, TqvCustomTextEditViewInfo* AViewInfo) {
  TFont* font = GetCurrentStyle()->GetEffectiveFont();
  if (!font) return;
  ACanvas->SetFont(font);
  AViewInfo->SetTextFlags(GetTextFlags());
  if (!(AViewInfo->GetDrawOptions() & 2)) return;
  const TRect edges = GetTextEdges();
  const Integer width = AViewInfo->GetDrawTextRect().GetWidth() + edges.Left + edges.Right -
                        GetContentSizeCorrection().cx - contentOffsets_.Left - contentOffsets_.Right +
                        (GetHorzAlignment() == taRightJustify ? 1 : 0);
  const UINT flags = (AViewInfo->GetTextFlags() & ~UINT(tlSingleLine)) | tlWordBreak | tlFullRowsOnly;
  TCanvas* canvas = ACanvas->GetCanvas();
  const TqvTextLayoutParams params = GetTextLayoutParams(canvas, Integer(flags));
  Integer rowCount = 0;
  TqvTextRows rows;
  MakeTextRows(canvas, AViewInfo->GetText(), TRect(0, 0, width, kUnlimitedExtent), 0, rowCount, rows, params);
  if (rowCount <= 1) return;
  AViewInfo->SetTextFlags(flags);
  if (AViewInfo->GetDrawTextRect().GetHeight() < rowCount * params.CharHeight)
    AViewInfo->SetTextFlags(AViewInfo->GetTextFlags() & ~UINT(kVertAlignmentBits | tlSingleLine));
}

void TqvCustomTextEditViewData::Calculate(TqvCanvas* ACanvas, const TRect& ABounds, const TPoint& P, Integer AButton,
                                          TShiftState AShift, TqvCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  TqvCustomEditViewData::Calculate(ACanvas, ABounds, P, AButton, AShift, AViewInfo, AIsMouseEvent);
  auto* viewInfo = dynamic_cast<TqvCustomTextEditViewInfo*>(AViewInfo);
  if (!viewInfo) return;
  viewInfo->SetDrawnSelected(false);
  viewInfo->SetEditingStyle(static_cast<TqvCustomTextEditProperties*>(GetProperties())->GetEditingStyle());
  viewInfo->SetInnerEditShown(InnerEditShown());
  viewInfo->SetHasOpenPopup(GetEdit() && GetEdit()->HasOpenPopup());
  // A rectangle lower than a row still shows one, as far as the text area allows.
  viewInfo->SetDrawTextRect(TextInset(viewInfo->GetTextRect(), GetTextEdges()));
  if (!IsInplace()) {
    ACanvas->SetFont(GetCurrentStyle()->GetEffectiveFont());
    const Integer rowHeight = ACanvas->TextHeight("Zg");
    TRect r = viewInfo->GetDrawTextRect();
    if (r.GetHeight() < rowHeight) r.Bottom = std::min(r.Top + rowHeight, viewInfo->GetTextRect().Bottom);
    viewInfo->SetDrawTextRect(r);
  }
  viewInfo->SetMaxLineCount(GetMaxLineCount());
  viewInfo->InvalidateRows();
  if (GetEdit()) EditValueToDrawValue(ACanvas, GetEdit()->GetEditValue(), viewInfo);
  CalculateTextFlags(ACanvas, viewInfo);
}

void TqvCustomTextEditViewData::EditValueToDrawValue(TqvCanvas*, const Variant& AEditValue,
                                                     TqvCustomEditViewInfo* AViewInfo) {
  auto* viewInfo = static_cast<TqvCustomTextEditViewInfo*>(AViewInfo);
  viewInfo->InvalidateRows();
  if (IsExtraFlag()) {
    viewInfo->SetText(String());
    return;
  }
  if (auto* edit = dynamic_cast<TqvCustomTextEdit*>(GetEdit()); edit && edit->GetInnerEdit())
    return edit->PrepareValueForDrawing(viewInfo);
  String text = viewInfo->GetText();
  PrepareValueForDisplay(AEditValue, text);
  viewInfo->SetText(text);
  viewInfo->SetSelStart(GetSelStart());
  viewInfo->SetSelLength(GetSelLength());
  if (GetSelLength() == 0) return;
  // A colour not given is the inverse of the other, or the highlight colours.
  const auto inverse = [](TColor C) { return TColor(ColorToRGB(C) ^ 0xFFFFFF); };
  if (GetSelBackgroundColor() != clDefault) {
    viewInfo->SetSelBackgroundColor(GetSelBackgroundColor());
    viewInfo->SetSelTextColor(GetSelTextColor() != clDefault ? GetSelTextColor() : inverse(GetSelBackgroundColor()));
  } else if (GetSelTextColor() != clDefault) {
    viewInfo->SetSelTextColor(GetSelTextColor());
    viewInfo->SetSelBackgroundColor(inverse(GetSelTextColor()));
  } else if (GetCurrentStyle()->GetColor() == clHighlight) {
    viewInfo->SetSelTextColor(TColor(0xFFFFFF));
    viewInfo->SetSelBackgroundColor(TColor(0));
  } else {
    viewInfo->SetSelTextColor(clHighlightText);
    viewInfo->SetSelBackgroundColor(clHighlight);
  }
}

// The background (a combo box's content area in its own mode), a frame in the background colour
// where no window covers it, then the text unless the inner edit shows it, and the focus
// rectangle of an editor drawn without one.
void TqvCustomTextEditViewInfo::PaintBackground(TqvCanvas* ACanvas) {
  Integer mode = 0;
  if (isComboBoxLike_) mode = editingStyle_ == tesFixedList || editingStyle_ == tesNoEdit ? 2 : 1;
  // The framework's view info names the editor's own window too, which still needs its background.
  DrawEditBackground(ACanvas, this, !drawnSelected_, mode);
  TRect r = GetClientRect();
  if (!IsInplace()) {
    if ((!IsNativeStyle() || drawnSelected_) && !GetWindowHandle() && editingStyle_ != tesNoEdit)
      ACanvas->FrameBorders(r, GetBackgroundColor());
    r = TextInset(r, TRect(1, 1, 1, 1));
  }
  if (customDrawText_) {
    if (drawTextHandler_) drawTextHandler_(ACanvas, r);
  } else {
    if (drawnSelected_) {
      ACanvas->SetBrushColor(clHighlight);
      ACanvas->FillArea(r);
    }
    if (!IsInnerEditVisible() || !innerEditShown_) DrawText(ACanvas);
  }
  if (innerEditShown_ || !IsFocused() || IsInplace() || hasOpenPopup_) return;
  ACanvas->GetCurrentFont()->SetColor(drawnSelected_ ? clHighlightText : clBtnText);
  ACanvas->SetBrushColor(drawnSelected_ ? clHighlight : GetBackgroundColor());
  RECT focus = r;
  DrawFocusRect(ACanvas->GetDeviceContext(), &focus);
}

// The text laid out into rows in the drawing rectangle, with the highlighted part in its own
// colours. The rows are kept until the text, its highlight or the layout changes.
void TqvCustomTextEditViewInfo::DrawText(TqvCanvas* ACanvas) {
  if (text_.empty()) return;
  if (GetFont()) ACanvas->SetFont(GetFont());
  ACanvas->GetCurrentFont()->SetColor(drawnSelected_ ? clHighlightText : GetTextColor());
  PrepareFont(ACanvas);
  if (!rowsValid_ || rowsText_ != text_) MakeRows(ACanvas);
  if (rowCount_ == 0) return;
  const HDC dc = ACanvas->GetDeviceContext();
  SetBkMode(dc, TRANSPARENT);
  DrawTextRows(dc, rowsRect_, rowsParams_, false, rowsSelTextColor_, rowsSelBackgroundColor_, rowsSelLength_,
               rowsSelStart_, rowCount_, rows_);
}

// The highlight counts characters of the text; the rows count its bytes.
void TqvCustomTextEditViewInfo::MakeRows(TqvCanvas* ACanvas) {
  rowsValid_ = true;
  rowCount_ = 0;
  rows_.clear();
  rowsText_ = text_;
  rowsParams_ = GetTextLayoutParams(ACanvas->GetCanvas(), Integer(textFlags_));
  rowsRect_ = drawTextRect_;
  if (IsRectEmpty(rowsRect_)) return;
  MakeTextRows(ACanvas->GetCanvas(), rowsText_, rowsRect_, maxLineCount_, rowCount_, rows_, rowsParams_);
  if (rowCount_ == 0) return;
  if (maxLineCount_ > 0) rowCount_ = std::min(rowCount_, maxLineCount_);
  PlaceTextRows(rowsRect_, rowsParams_, rowCount_, rows_);
  const WideString wide = Wide(rowsText_);
  rowsSelStart_ = rowsSelLength_ = 0;
  if (selStart_ >= 0 && size_t(selStart_) < wide.size() && selLength_ > 0) {
    const size_t end = std::min(wide.size(), size_t(selStart_) + size_t(selLength_));
    rowsSelStart_ = Integer(Narrow(wide.substr(0, size_t(selStart_))).size());
    rowsSelLength_ = Integer(Narrow(wide.substr(size_t(selStart_), end - size_t(selStart_))).size());
  }
  rowsSelTextColor_ = selTextColor_;
  rowsSelBackgroundColor_ = selBackgroundColor_;
}

void TqvCustomTextEditViewInfo::MoveBy(const TPoint& P) {
  TqvCustomEditViewInfo::MoveBy(P);
  OffsetRect(drawTextRect_, P.X, P.Y);
  if (!rowsValid_) return;
  OffsetRect(rowsRect_, P.X, P.Y);
  for (TqvTextRow& row : rows_) {
    row.TextOriginX += P.X;
    row.TextOriginY += P.Y;
  }
}

// The hint area is where the text shows: the inner edit's part of the drawing rectangle, or the
// whole of it when the view info draws the text.
bool TqvCustomTextEditViewInfo::GetHintTextAt(const TPoint& P, bool& AIsMultiLine, String& AText, TRect& ARect) {
  AIsMultiLine = false;
  AText.clear();
  TRect area = drawTextRect_;
  if (!IsRectEmpty(GetInnerEditRect())) {
    TRect inner = GetInnerEditRect();
    OffsetRect(inner, -GetWindowOffsetX(), -GetWindowOffsetY());
    IntersectRect(area, inner, drawTextRect_);
  }
  if (!PtInRect(area, TPoint(P.X - GetWindowOffsetX(), P.Y - GetWindowOffsetY())) || TextFits(area)) return false;
  AIsMultiLine = (textFlags_ & tlWordBreak) && !(textFlags_ & tlSingleLine);
  AText = text_;
  ARect = drawTextRect_;
  OffsetRect(ARect, GetWindowOffsetX(), GetWindowOffsetY());
  return true;
}

// Whether every row of the text, laid out as drawn but without a limit downwards (nor to the
// right for one row), stays inside the hint area.
bool TqvCustomTextEditViewInfo::TextFits(const TRect& AHintArea) {
  TqvScreenCanvas* screen = SharedScreenCanvas();
  TCanvas* canvas = screen->GetCanvas();
  if (GetFont()) canvas->GetFont()->Assign(GetFont());
  const UINT flags = textFlags_ & ~UINT(kVertAlignmentBits);
  const bool wraps = (flags & tlWordBreak) && !(flags & tlSingleLine);
  TRect layout = drawTextRect_;
  layout.Bottom = kUnlimitedExtent;
  if (!wraps) layout.Right = kUnlimitedExtent;
  Integer rowCount = 0;
  TqvTextRows rows;
  if (!MakeTextRows(canvas, text_, layout, maxLineCount_, rowCount, rows, GetTextLayoutParams(canvas, Integer(flags))))
    return false;
  const HDC dc = canvas->GetHandle();
  const Integer width = drawTextRect_.GetWidth();
  const Integer emptyHeight = canvas->TextHeight("Zg");
  Integer top = drawTextRect_.Top;
  for (Integer i = 0; i < rowCount; ++i) {
    Integer length = rows[size_t(i)].TextLength;
    const char* text = rows[size_t(i)].Text;
    while (length > 0 && Byte(text[length - 1]) <= ' ') --length;
    const TSize extent = length > 0 ? MeasureTextExtent(dc, text, length, false) : TSize{0, emptyHeight};
    if (extent.cx > width || drawTextRect_.Left + extent.cx > AHintArea.Right) return false;
    top += extent.cy;
    if (top > AHintArea.Bottom) return false;
  }
  return true;
}

// ==== Inner edit ====================================================================================

TqvCustomInnerTextEdit::TqvCustomInnerTextEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  SetControlStyle(GetControlStyle() << csDoubleClicks);
  SetParentColor(true);
  SetParentFont(false);
  SetAutoSize(false);
  creating_ = false;
}

TqvCustomTextEdit* TqvCustomInnerTextEdit::GetContainer() const { return dynamic_cast<TqvCustomTextEdit*>(GetOwner()); }
TqvContainer* TqvCustomInnerTextEdit::GetControlContainer() { return GetContainer(); }

LRESULT TqvCustomInnerTextEdit::CallDefWndProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  TCustomEdit::WndProc(message);
  return message.Result;
}

void TqvCustomInnerTextEdit::LockBounds(bool ALock) {
  boundsLockCount_ = ALock ? boundsLockCount_ + 1 : std::max(0, boundsLockCount_ - 1);
}

void TqvCustomInnerTextEdit::SafelySetFocus() {
  const bool autoSelect = TCustomEdit::GetAutoSelect();
  TCustomEdit::SetAutoSelect(false);
  auto restoreAutoSelect = Finally([&] { TCustomEdit::SetAutoSelect(autoSelect); });
  SetFocus();
}

void TqvCustomInnerTextEdit::SetEditValue(const Variant& Value) {
  SetText(VarIsNull(Value) ? String() : VarToStr(Value));
}

void TqvCustomInnerTextEdit::SelectAll() {
  if (HandleAllocated()) TCustomEdit::SelectAll();
}

void TqvCustomInnerTextEdit::SetAlignment(TAlignment Value) {
  TqvCustomTextEdit* edit = GetContainer();
  if (edit && edit->GetActiveProperties()->GetUseLeftAlignmentOnEditing()) Value = taLeftJustify;
  if (alignment_ == Value) return;
  alignment_ = Value;
  RecreateWnd();
}

void TqvCustomInnerTextEdit::SetEchoMode(TqvEditEchoMode Value) {
  if (echoMode_ == Value) return;
  echoMode_ = Value;
  UpdatePasswordChar();
}

void TqvCustomInnerTextEdit::SetPasswordChar(char16_t Value) {
  if (passwordChar_ == Value) return;
  passwordChar_ = Value;
  if (echoMode_ == eemPassword) UpdatePasswordChar();
}

void TqvCustomInnerTextEdit::UpdatePasswordChar() {
  TCustomEdit::SetPasswordChar(echoMode_ == eemNormal ? WideChar(0) : WideChar(passwordChar_ ? passwordChar_ : u'*'));
}

void TqvCustomInnerTextEdit::SetSelLength(Integer Value) {
  if (!HandleAllocated()) return;
  if (imeChar_) {
    savedSelLength_ = Value;
    imeSelectionSet_ = true;
  } else
    TCustomEdit::SetSelLength(Value);
}

void TqvCustomInnerTextEdit::SetSelStart(Integer Value) {
  if (!HandleAllocated()) return;
  if (imeChar_) {
    savedSelStart_ = Value;
    imeSelectionSet_ = true;
  } else
    TCustomEdit::SetSelStart(Value);
}

// The selection does not tell which of its ends holds the caret (a selection extended leftwards
// has it at the start), so the caret's place is found among the characters' places. An edit
// that does not own the caret has none: then the selection's end stands for it.
Integer TqvCustomInnerTextEdit::CaretCharIndex() {
  if (!HandleAllocated()) return 0;
  GUITHREADINFO info;
  if (!GetGUIThreadInfo(0, &info) || info.hwndCaret != GetHandle()) {
    DWORD start = 0, end = 0;
    SendMessage(GetHandle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return Integer(end);
  }
  const SHORT caretX = SHORT(info.rcCaret.Left);
  auto xOf = [this](Integer AIndex) {
    return SHORT(LOWORD(SendMessage(GetHandle(), EM_POSFROMCHAR, WPARAM(AIndex), 0)));
  };
  Integer lo = 0, hi = Integer(Wide(GetText()).size()) - 1;
  if (hi < 0) return 0;
  while (hi - lo >= 2) {
    const Integer mid = (lo + hi) / 2;
    if (xOf(mid) < caretX)
      lo = mid;
    else
      hi = mid;
  }
  if (xOf(lo) == caretX) return lo;
  return xOf(hi) == caretX ? hi : hi + 1;
}

void TqvCustomInnerTextEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (creating_ || boundsLockCount_ > 0) return;
  TqvContainer* container = GetControlContainer();
  if (container) container->LockInnerControlAlign(true);
  auto unlockAlign = Finally([&] {
    if (container) container->LockInnerControlAlign(false);
  });
  TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TqvCustomInnerTextEdit::AdjustMargins() {
  if (HandleAllocated()) SendMessage(GetHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(0, 1));
}

void TqvCustomInnerTextEdit::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  static constexpr DWORD kAlign[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  Params.Style = (Params.Style & ~DWORD(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) | kAlign[alignment_] | ES_AUTOHSCROLL;
  Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

void TqvCustomInnerTextEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  AdjustMargins();
}

// The editor places the edit anew once its window exists.
void TqvCustomInnerTextEdit::CreateHandle() {
  if (TqvCustomTextEdit* edit = GetContainer()) edit->ResetInnerControlBounds();
  TCustomEdit::CreateHandle();
}

void TqvCustomInnerTextEdit::MouseLeaveNotify(TControl*) {
  if (TqvCustomTextEdit* edit = GetContainer()) edit->RefreshMouseState(false);
}

bool TqvCustomInnerTextEdit::CanFocus() {
  TqvCustomTextEdit* edit = GetContainer();
  return edit ? edit->IsFocusable() : TCustomEdit::CanFocus();
}

bool TqvCustomInnerTextEdit::ExecuteAction(TBasicAction* Action) {
  if (TCustomEdit::ExecuteAction(Action)) return true;
  TqvCustomTextEdit* edit = GetContainer();
  return edit && edit->GetDataBinding()->ExecuteAction(Action);
}

bool TqvCustomInnerTextEdit::UpdateAction(TBasicAction* Action) {
  if (TCustomEdit::UpdateAction(Action)) return true;
  TqvCustomTextEdit* edit = GetContainer();
  return edit && edit->GetDataBinding()->UpdateAction(Action);
}

// Dragging over the edit is dragging over the editor, in its coordinates.
void TqvCustomInnerTextEdit::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  Accept = false;
  if (TqvCustomTextEdit* edit = GetContainer()) edit->DragOver(Source, X + GetLeft(), Y + GetTop(), State, Accept);
}

void TqvCustomInnerTextEdit::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (TqvCustomTextEdit* edit = GetContainer()) edit->DragDrop(Source, X + GetLeft(), Y + GetTop());
}

void TqvCustomInnerTextEdit::DefaultHandler(TMessage& Message) {
  TqvCustomTextEdit* edit = GetContainer();
  if (edit && edit->HandleInnerMessage(Message)) return;
  TCustomEdit::DefaultHandler(Message);
}

// Each key goes to the editor first; only a key it leaves goes on to the edit. A key whose handler
// freed the editor (and this edit with it) has been handled.
void TqvCustomInnerTextEdit::KeyDown(Word& Key, TShiftState Shift) {
  keyHandled_ = false;
  TqvCustomTextEdit* edit = GetContainer();
  TComponentLife life(this);
  {
    auto markHandled = OnFailure([&] {
      if (life.IsAlive()) keyHandled_ = true;
    });
    if (edit) edit->KeyDown(Key, Shift);
  }
  if (!life.IsAlive()) {
    Key = 0;
    return;
  }
  if (Key == 0)
    keyHandled_ = true;
  else
    TCustomEdit::KeyDown(Key, Shift);
}

void TqvCustomInnerTextEdit::KeyUp(Word& Key, TShiftState Shift) {
  if (Key == VK_TAB) Key = 0;
  keyHandled_ = false;
  {
    auto markHandled = OnFailure([&] { keyHandled_ = true; });
    if (TqvCustomTextEdit* edit = GetContainer()) edit->KeyUp(Key, Shift);
  }
  if (Key == 0)
    keyHandled_ = true;
  else
    TCustomEdit::KeyUp(Key, Shift);
}

// A character whose handler freed the editor (and this edit with it) has been handled.
void TqvCustomInnerTextEdit::KeyPress(WideChar& Key) {
  if (Key == u'\t') Key = 0;
  keyHandled_ = false;
  TqvCustomTextEdit* edit = GetContainer();
  TComponentLife life(this);
  {
    auto markHandled = OnFailure([&] {
      if (life.IsAlive()) keyHandled_ = true;
    });
    if (edit && Key != 0) edit->KeyPress(Key);
  }
  if (!life.IsAlive()) {
    Key = 0;
    return;
  }
  if (Key == 0) keyHandled_ = true;
  if (edit && (Key == u'\r' || Key == 27) &&
      (edit->IsInplace() || edit->GetEscapeSwallow() || (Key == u'\r' && !edit->GetBeepOnEnter()))) {
    edit->SetEscapeSwallow(false);
    Key = 0;
  }
  if (Key != 0) TCustomEdit::KeyPress(Key);
}

void TqvCustomInnerTextEdit::Click() {
  TCustomEdit::Click();
  if (TqvCustomTextEdit* edit = GetContainer()) edit->Click();
}

void TqvCustomInnerTextEdit::DblClick() {
  TCustomEdit::DblClick();
  if (TqvCustomTextEdit* edit = GetContainer()) edit->DblClick();
}

void TqvCustomInnerTextEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomEdit::MouseDown(Button, Shift, X, Y);
  if (TqvCustomTextEdit* edit = GetContainer()) {
    edit->SetInnerControlMouseDown(true);
    auto resetInnerControlMouseDown = Finally([&] { edit->SetInnerControlMouseDown(false); });
    edit->MouseDown(Button, Shift, X + GetLeft(), Y + GetTop());
  }
}

void TqvCustomInnerTextEdit::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomEdit::MouseMove(Shift, X, Y);
  if (TqvCustomTextEdit* edit = GetContainer()) edit->MouseMove(Shift, X + GetLeft(), Y + GetTop());
}

void TqvCustomInnerTextEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomEdit::MouseUp(Button, Shift, X, Y);
  if (TqvCustomTextEdit* edit = GetContainer()) edit->MouseUp(Button, Shift, X + GetLeft(), Y + GetTop());
}

TqvCustomInnerTextEdit::TPrevState TqvCustomInnerTextEdit::SaveState() {
  return TPrevState{GetText(), GetSelStart(), GetSelLength()};
}

// A change of letter case alone is no change.
bool TqvCustomInnerTextEdit::StateChanged(const TPrevState& AState) {
  return !HandleAllocated() || AState.SelStart != GetSelStart() || AState.SelLength != GetSelLength() ||
         AnsiUpperCase(AState.Text) != AnsiUpperCase(GetText());
}

void TqvCustomInnerTextEdit::HandleChar(TMessage& Message) {
  const TPrevState state = SaveState();
  keyHandled_ = false;
  // The character's handlers may free the editor, and this edit with it.
  if (!Survives(this, [&] { TCustomEdit::WndProc(Message); })) return;
  TqvCustomTextEdit* edit = GetContainer();
  const bool imeChar = std::exchange(imeChar_, false);
  // The selection kept aside comes back under a completion, and wherever the editor moved it
  // meanwhile: a mask moves the caret on past the character as it does for a key's.
  const bool selectionSet = std::exchange(imeSelectionSet_, false);
  if (imeChar && ((edit && edit->IsCompletionActive()) || selectionSet)) {
    TCustomEdit::SetSelStart(savedSelStart_);
    TCustomEdit::SetSelLength(savedSelLength_);
  }
  if (!edit) return;
  edit->ClearLookupUpdating();
  if (!keyHandled_ && StateChanged(state)) edit->SetCompletionActive(false);
}

void TqvCustomInnerTextEdit::HandleKeyDown(TMessage& Message) {
  TqvCustomTextEdit* edit = GetContainer();
  if (edit && edit->HasOpenPopup() &&
      edit->GetActiveProperties()->IsPopupKey(Word(Message.WParam), KeyDataToShiftState(Message.LParam))) {
    TWinControl* list =
        dynamic_cast<TWinControl*>(edit->GetLookupData() ? edit->GetLookupData()->GetListControl() : nullptr);
    if (list && SendMessage(list->GetHandle(), Message.Msg, Message.WParam, Message.LParam) == 0) return;
  }
  keyHandled_ = false;
  TCustomEdit::WndProc(Message);
}

// Clipboard and clearing go through the editor, so that its validation applies.
void TqvCustomInnerTextEdit::HandleClipboardMessage(TMessage& Message) {
  TqvCustomTextEdit* edit = GetContainer();
  if (!edit) return TCustomEdit::WndProc(Message);
  const bool readOnly = TCustomEdit::GetReadOnly();
  edit->HoldChangeEvents([&] {
    auto user = SaveAndRestore(edit->UserAction, true);
    switch (Message.Msg) {
      case WM_CUT:
        if (readOnly)
          edit->CopyToClipboard();
        else
          edit->CutToClipboard();
        break;
      case WM_PASTE:
        if (!readOnly) edit->PasteFromClipboard();
        break;
      default:
        if (!readOnly) edit->ClearSelection();
    }
  });
}

void TqvCustomInnerTextEdit::WndProc(TMessage& Message) {
  TqvCustomTextEdit* edit = GetContainer();
  if (edit && edit->ProcessCNKeyMessage(Message)) return;
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // An editor dragged automatically starts its drag from a press on its text.
      if (edit && edit->GetDragMode() == dmAutomatic && !edit->GetComponentState().Contains(csDesigning)) {
        edit->BeginAutoDrag();
        return;
      }
      return TCustomEdit::WndProc(Message);
    // The editor paints the background and every border around the edit.
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_NCPAINT: Message.Result = 0; return;
    case WM_SIZE:
      TCustomEdit::WndProc(Message);
      AdjustMargins();
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      TCustomEdit::WndProc(Message);
      auto* control = Message.LParam ? reinterpret_cast<TControl*>(Message.LParam) : this;
      if (Message.Msg == CM_MOUSEENTER)
        MouseEnterNotify(control);
      else
        MouseLeaveNotify(control);
      return;
    }
    case WM_CHAR: return HandleChar(Message);
    case WM_KEYDOWN: return HandleKeyDown(Message);
    case WM_IME_CHAR:
      // Each unit an input method commits arrives as one whole character.
      imeChar_ = true;
      imeSelectionSet_ = false;
      savedSelStart_ = TCustomEdit::GetSelStart();
      savedSelLength_ = TCustomEdit::GetSelLength();
      return TCustomEdit::WndProc(Message);
    case WM_IME_COMPOSITION:
      if (edit && !edit->DoEditing()) return;
      return TCustomEdit::WndProc(Message);
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: return HandleClipboardMessage(Message);
    case WM_GETDLGCODE:
      TCustomEdit::WndProc(Message);
      Message.Result |= DLGC_WANTCHARS;
      if (GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
      if (edit && (edit->IsInplace() || edit->HasOpenPopup())) Message.Result |= DLGC_WANTALLKEYS;
      return;
    case EM_SETSEL:
      TCustomEdit::WndProc(Message);
      onSelChange_(this);
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomEdit::WndProc(Message);
      if (edit && !GetComponentState().Contains(csDestroying) &&
          !(Message.Msg == WM_SETFOCUS && edit->HandleAllocated() && HWND(Message.WParam) == edit->GetHandle()))
        edit->FocusChanged();
      return;
    default: TCustomEdit::WndProc(Message);
  }
}

// ==== Edit list box =================================================================================

TqvCustomEditListBox::TqvCustomEditListBox(TComponent* AOwner) : TqvCustomInnerListBox(AOwner) {
  SetBorderStyle(bsNone);
}

void TqvCustomEditListBox::GetItemText(Integer Index, String& Text) { Text = GetItems()->Get(Index); }

// Measured on the screen: the list's own canvas has a device context only while it draws an item.
Integer TqvCustomEditListBox::GetItemHeight(Integer) {
  TCanvas* canvas = SharedScreenCanvas()->GetCanvas();
  canvas->GetFont()->Assign(GetFont());
  return canvas->TextHeight("Wg");
}

Integer TqvCustomEditListBox::GetItemWidth(Integer Index) {
  String text;
  GetItemText(Index, text);
  TCanvas* canvas = SharedScreenCanvas()->GetCanvas();
  canvas->GetFont()->Assign(GetFont());
  return canvas->TextWidth(text);
}

void TqvCustomEditListBox::SetItemCount(Integer N) {
  TStrings* items = GetItems();
  if (items->GetCount() == N) return;
  items->BeginUpdate();
  auto endUpdate = Finally([items] { items->EndUpdate(); });
  while (items->GetCount() < N) items->Add(String());
  while (items->GetCount() > N) items->Delete(items->GetCount() - 1);
}

bool TqvCustomEditListBox::IsVisibleNow() { return HandleAllocated() && IsWindowVisible(GetHandle()); }

bool TqvCustomEditListBox::IsDefaultDrawing() {
  if (!edit_) return TqvCustomInnerListBox::IsDefaultDrawing();
  const TqvTextEditingStyle style = edit_->GetActiveProperties()->GetEditingStyle();
  return style == tesFixedList || style == tesNoEdit;
}

// The item's text on one row, centred vertically, two pixels in from the side it is read from.
void TqvCustomEditListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  if (CustomDrawItem(Index, Rect, State)) return;
  TCanvas* canvas = GetCanvas();
  canvas->FillRect(Rect);
  if (Index < 0 || Index >= GetItems()->GetCount()) return;
  String text;
  GetItemText(Index, text);
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (UseRightToLeftReading()) flags |= DT_RTLREADING;
  if (UseRightToLeftAlignment()) {
    flags |= DT_RIGHT;
    Rect.Right -= 2;
  } else {
    Rect.Left += 2;
  }
  RECT r = Rect;
  ::DrawText(canvas->GetHandle(), text, -1, &r, flags);
}

void TqvCustomEditListBox::MeasureItem(Integer, Integer& Height) { Height = GetItemHeight(-1); }

void TqvCustomEditListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TqvCustomInnerListBox::MouseMove(Shift, X, Y);
  if (!hotTrack_ || !HandleAllocated() || GetCapture() == GetHandle()) return;
  const Integer index = ItemAtPos(TPoint(X, Y), true);
  if (index >= 0 && index != GetItemIndex()) SetItemIndex(index);
}

void TqvCustomEditListBox::SelectionMoved() {
  UpdateScrollBars();
  onSelectionChange_(this);
}

void TqvCustomEditListBox::SetItemIndex(Integer Value) {
  TqvCustomInnerListBox::SetItemIndex(Value);
  SelectionMoved();
}

void TqvCustomEditListBox::Click() {
  TqvCustomInnerListBox::Click();
  SelectionMoved();
}

// Shown, the list draws its focused item as focused while the real focus stays in the editor.
// Its rows are remade from the editor's items whenever they change, so it keeps no item data.
void TqvCustomEditListBox::WndProc(TMessage& Message) {
  if (Message.Msg == LB_GETITEMDATA || Message.Msg == LB_SETITEMDATA) {
    Message.Result = 0;
    return;
  }
  TqvCustomInnerListBox::WndProc(Message);
  if (Message.Msg != CM_SHOWINGCHANGED || !HandleAllocated()) return;
  TMessage focus{WM_SETFOCUS, 0, 0, 0};
  TListBox::DefaultHandler(focus);
}

// ==== Lookup data ===================================================================================

TqvCustomTextEditLookupData::TqvCustomTextEditLookupData(TPersistent* AOwner)
    : TqvInterfacedPersistent(AOwner), edit_(dynamic_cast<TqvCustomTextEdit*>(AOwner)) {}

TqvCustomTextEditProperties* TqvCustomTextEditLookupData::ActiveProperties() { return edit_->GetActiveProperties(); }

void TqvCustomTextEditLookupData::GetItemText(Integer Index, String& Text) {
  Text = ActiveProperties()->GetLookupItems()->Get(Index);
}

Integer TqvCustomTextEditLookupData::GetItemCount() { return ActiveProperties()->GetLookupItems()->GetCount(); }

void TqvCustomTextEditLookupData::ListSelectionChanged(TObject*) { listItemIndex_ = list_->GetItemIndex(); }

// The first item (from the one after the list's when continuing) that starts with AText, ignoring
// case; the item's own spelling of the prefix replaces AText. The scan never wraps around.
bool TqvCustomTextEditLookupData::DoLocate(String& AText, String& ATail, bool AContinue, bool AExact) {
  const Integer count = GetItemCount();
  if (count > 0 && AExact && ActiveProperties()->GetExactLookupOnTextChange()) {
    String item;
    for (Integer i = 0; i < count; ++i) {
      GetItemText(i, item);
      if (AnsiSameText(item, AText)) {
        ATail.clear();
        SetSelectedKeyIndex(i);
        return true;
      }
    }
    SetSelectedKeyIndex(-1);
    return false;
  }
  const WideString typed = Wide(AText);
  if (count > 0 && !typed.empty()) {
    const String upperTyped = AnsiUpperCase(AText);
    String item;
    for (Integer i = AContinue ? listItemIndex_ + 1 : 0; i < count; ++i) {
      GetItemText(i, item);
      const WideString wideItem = Wide(item);
      if (wideItem.size() < typed.size()) continue;
      const String head = Narrow(wideItem.substr(0, typed.size()));
      if (AnsiUpperCase(head) != upperTyped) continue;
      AText = head;
      ATail = Narrow(wideItem.substr(typed.size()));
      SetSelectedKeyIndex(i);
      return true;
    }
  }
  NotFound(AExact, AText);
  return false;
}

void TqvCustomTextEditLookupData::NotFound(bool AExact, const String& AText) {
  switch (ActiveProperties()->GetEditingStyle()) {
    case tesEditList:
      if (AExact || (AText.empty() && !ContainsText(String()))) SetSelectedKeyIndex(-1);
      break;
    case tesFixedList:
      if (AExact) SetSelectedKeyIndex(-1);
      break;
    default: SetSelectedKeyIndex(-1);
  }
}

// A shorter item list leaves no highlight and no chosen item past its end: an index there names
// no item, and the list refuses it.
void TqvCustomTextEditLookupData::UpdateListItemCount() {
  const Integer count = GetItemCount();
  if (listItemIndex_ >= count) listItemIndex_ = -1;
  if (selectedKey_ >= count) selectedKey_ = -1;
  if (list_) list_->SetItemCount(count);
}

bool TqvCustomTextEditLookupData::ContainsText(const String& AText) { return ActiveProperties()->IsLookupItem(AText); }

void TqvCustomTextEditLookupData::GetDisplayTextForKey(const Variant& AKey, String& Text) {
  Text.clear();
  if (VarIsNull(AKey)) return;
  const Integer key = AKey.AsInteger();
  if (key >= 0 && key < GetItemCount()) GetItemText(key, Text);
}

void TqvCustomTextEditLookupData::MoveSelection(Integer ADirection, bool ACircular) {
  const Integer count = GetItemCount();
  if (count == 0) return;
  const Integer current = listItemIndex_ != -1 ? listItemIndex_ : selectedKey_;
  const Integer pageRows = ActiveProperties()->GetDropDownPageRowCount();
  Integer target = current;
  switch (ADirection) {
    case 0: target = 0; break;
    case 1: target = count - 1; break;
    case 2: target = current >= count - 1 ? (ACircular ? 0 : current) : current + 1; break;
    case 3: target = current - 1 < 0 ? (ACircular ? count - 1 : current) : current - 1; break;
    case 4:
      if (current < 0)
        target = ACircular ? count - 1 : -1;
      else if (current == 0 && ACircular)
        target = count - 1;
      else
        target = std::max<Integer>(0, current - pageRows + 1);
      break;
    default:
      target = current < 0 ? pageRows - 1 : current + pageRows - 1;
      if (target >= count) target = ACircular && current == count - 1 ? 0 : count - 1;
  }
  if (!list_ || !list_->IsVisibleNow() || (ActiveProperties()->GetImmediateUpdateText() && edit_->DoEditing()))
    SetSelectedKey(Variant(target));
  else
    SetListItemIndex(target);
}

void TqvCustomTextEditLookupData::CreateListControl(TWinControl* AParent) {
  if (!list_) {
    TClass listClass = GetListControlClass();
    if (!listClass) return;
    list_ = static_cast<TqvCustomEditListBox*>(listClass->Create(AParent));
  }
  list_->SetEdit(edit_);
  list_->SetColor(edit_->GetActiveStyle()->GetColor());
  list_->GetFont()->Assign(edit_->GetActiveStyle()->GetEffectiveFont());
  list_->SetParent(AParent);
  list_->SetOnSelectionChange(TNotifyEvent::Bind<&TqvCustomTextEditLookupData::ListSelectionChanged>(this));
  UpdateListItemCount();
  list_->SetItemIndex(listItemIndex_);
  list_->ListInitialized();
  SyncWithEditText();
}

bool TqvCustomTextEditLookupData::ContainsScreenPoint(const TPoint& P) {
  if (!list_ || !list_->GetParent()) return false;
  return PtInRect(list_->GetBoundsRect(), list_->GetParent()->ScreenToClient(P));
}

void TqvCustomTextEditLookupData::SetListBounds(const TRect& R) {
  if (list_) list_->SetBounds(R.Left, R.Top, R.GetWidth(), R.GetHeight());
}

void TqvCustomTextEditLookupData::CommitListSelection() {
  if (listItemIndex_ == -1) return;
  if (listItemIndex_ != selectedKey_ && !edit_->DoEditing()) return;
  const Integer old = selectedKey_;
  SetSelectedKey(Variant(listItemIndex_));
  if (selectedKey_ == old) onItemSelected_(this);
}

void TqvCustomTextEditLookupData::SetSelectedKey(const Variant& AKey) {
  const Integer old = selectedKey_;
  const Integer key = VarIsNull(AKey) ? -1 : AKey.AsInteger();
  SetSelectedKeyIndex(key);
  auto updating = SaveAndRestore(edit_->lookupUpdating_, true);
  if (selectedKey_ != old) return onItemSelected_(this);
  if (key < 0 || key >= GetItemCount()) return;
  String item;
  GetItemText(key, item);
  if (edit_->GetText() != item) onItemSelected_(this);
}

void TqvCustomTextEditLookupData::SyncWithEditText() {
  if (edit_->IsSynchronizingDisplay()) return;
  const String text = edit_->GetText();
  if (listItemIndex_ >= 0 && listItemIndex_ < GetItemCount()) {
    String item;
    GetItemText(listItemIndex_, item);
    if (AnsiSameText(item, text)) return;
  }
  String located = text, tail;
  DoLocate(located, tail, false, true);
}

void TqvCustomTextEditLookupData::SetSelectedKeyIndex(Integer K) {
  if (K < -1 || K >= GetItemCount()) return;
  selectedKey_ = K;
  SetListItemIndex(K);
}

void TqvCustomTextEditLookupData::SetListItemIndex(Integer K) {
  if (K < -1 || K >= GetItemCount() || (K == listItemIndex_ && K != -1)) return;
  if (list_ && list_->GetItems()->GetCount() > 0) {
    if (K == -1) list_->SetItemIndex(0);
    list_->SetItemIndex(K);
  }
  listItemIndex_ = K;
}

// ==== The control ===================================================================================

// The size is set without sizing to the text: the settings, whose class a descendant names, cannot
// be made inside the constructor.
TqvCustomTextEdit::TqvCustomTextEdit(TComponent* AOwner, bool AIsInplace) : TqvCustomEdit(AOwner, AIsInplace) {
  const bool autoSize = GetAutoSize();
  TqvCustomEdit::SetAutoSize(false);
  SetBounds(GetLeft(), GetTop(), 121, 21);
  TqvCustomEdit::SetAutoSize(autoSize);
  formatLink_ = std::make_unique<TqvFormatChangeLink>([this] { FormatChanged(); });
}

TqvCustomTextEdit::~TqvCustomTextEdit() = default;

void TqvCustomTextEdit::BeforeDestruction() {
  formatLink_.reset();
  savedText_ = GetText();
  TqvCustomEdit::BeforeDestruction();
}

IqvTextEditLookupData* TqvCustomTextEdit::GetLookupData() {
  if (!lookupDataMade_ && !GetComponentState().Contains(csDestroying)) {
    lookupDataMade_ = true;
    if (TClass lookupClass = GetActiveProperties()->GetLookupDataClass()) {
      lookupData_.reset(static_cast<TqvCustomTextEditLookupData*>(lookupClass->Create(this)));
      lookupData_->SetOnItemSelected(TNotifyEvent::Bind<&TqvCustomTextEdit::LookupItemSelected>(this));
    }
  }
  return lookupData_.get();
}

TqvCustomInnerTextEdit* TqvCustomTextEdit::InnerTextEdit() const {
  return GetInnerEdit() ? dynamic_cast<TqvCustomInnerTextEdit*>(GetInnerEdit()->GetControl()) : nullptr;
}

IqvInnerTextEdit* TqvCustomTextEdit::GetInnerTextEdit() { return InnerTextEdit(); }

void TqvCustomTextEdit::InitializeInnerEdit() {
  TqvCustomEdit::InitializeInnerEdit();
  if (TqvCustomInnerTextEdit* inner = InnerTextEdit()) {
    inner->SetColor(clWindow);
    inner->SetOnSelChange(TNotifyEvent::Bind<&TqvCustomTextEdit::SelectionChanged>(this));
  }
}

Integer TqvCustomTextEdit::GetSelStart() {
  const TqvTextEditingStyle style = GetActiveProperties()->GetEditingStyle();
  if (style == tesNoEdit || (style == tesFixedList && !completionActive_) || !InnerTextEdit()) return 0;
  return InnerTextEdit()->GetSelStart();
}

void TqvCustomTextEdit::SetSelStart(Integer Value) {
  if (GetActiveProperties()->GetEditingStyle() != tesNoEdit && InnerTextEdit()) InnerTextEdit()->SetSelStart(Value);
}

Integer TqvCustomTextEdit::GetSelLength() {
  const TqvTextEditingStyle style = GetActiveProperties()->GetEditingStyle();
  if (style == tesNoEdit || (style == tesFixedList && !completionActive_) || !InnerTextEdit()) return 0;
  return InnerTextEdit()->GetSelLength();
}

void TqvCustomTextEdit::SetSelLength(Integer Value) {
  if (GetActiveProperties()->GetEditingStyle() != tesNoEdit && InnerTextEdit()) InnerTextEdit()->SetSelLength(Value);
}

Integer TqvCustomTextEdit::GetCaretPosition() { return InnerTextEdit() ? InnerTextEdit()->CaretCharIndex() : 0; }

void TqvCustomTextEdit::SetCompletionActive(bool Value) {
  if (!HandleAllocated() || completionActive_ == Value) return;
  completionActive_ = Value;
  RefreshViewInfoAtCursor();
  UpdateDrawnValue();
}

// ---- Text flow ----

void TqvCustomTextEdit::GetDisplayText(String& AText) {
  AText = GetInnerEdit() && !IsInnerEditMissing() ? VarToStr(GetInnerEdit()->GetEditValue()) : savedText_;
}

void TqvCustomTextEdit::SetDisplayText(const String& AText) {
  if (GetInnerEdit()) GetInnerEdit()->SetEditValue(Variant(AText));
}

void TqvCustomTextEdit::ApplyDisplayValue(const Variant& AValue) {
  GetDataBinding()->SetDisplayText(VarToStr(AValue));
  if (UserAction) return;
  ResetCompletion();
  UpdateEditValueFromDisplay();
  SetModified(false);
}

bool TqvCustomTextEdit::TrySetDisplayText(const String& AText) {
  Variant value(AText);
  if (!GetActiveProperties()->IsTextValueValid(value, UsesEditPresentation())) return false;
  if (UserAction && !DoEditing()) return false;
  ApplyDisplayValue(value);
  return true;
}

void TqvCustomTextEdit::PostDisplayValue(const Variant& ADisplayValue) {
  if (GetActiveProperties()->GetEditingStyle() == tesEdit && GetLookupData() &&
      !GetLookupData()->ContainsText(VarToStr(ADisplayValue)))
    DoNewLookupDisplayText(VarToStr(ADisplayValue));
  TqvCustomEdit::PostDisplayValue(ADisplayValue);
}

bool TqvCustomTextEdit::IsValidChar(char16_t AChar) {
  return TqvCustomEdit::IsValidChar(AChar) || (AChar < 256 && GetActiveProperties()->GetValidChars().test(AChar));
}

void TqvCustomTextEdit::SynchronizeDisplayValue() {
  TqvCustomTextEditProperties* properties = GetActiveProperties();
  Variant editValue = GetEditValue(), display;
  if (properties->IsEditValueValid(editValue, UsesEditPresentation()))
    TqvCustomEdit::PrepareDisplayValue(editValue, display, UsesEditPresentation());
  else if (Focused())
    properties->GetEmptyDisplayValue(display);
  else
    properties->GetDisplayValue(editValue, display, false);
  SaveModified();
  {
    auto restoreModified = Finally([&] { RestoreModified(); });
    auto synchronizing = SaveAndRestore(synchronizingDisplay_, true);
    GetDataBinding()->SetDisplayText(VarToStr(display));
  }
  ResetCompletion();
  UpdateDrawnValue();
}

void TqvCustomTextEdit::UpdateEditValueFromDisplay() {
  const Variant old = GetEditValue();
  Variant value;
  DisplayToEditValue(Variant(GetDisplayText()), value, Focused());
  StoreEditValue(value);
  if (UserAction)
    SetChangedSinceEnter(true);
  else
    SetModified(false);
  if (VarType(old) != VarType(value) || !VariantsEqual(old, value)) DoEditValueChanged();
}

// The painted text follows the editor's; in the list styles the typed part of a completion (or the
// editor's selection) is highlighted.
void TqvCustomTextEdit::UpdateDrawnValue() {
  if (!HandleAllocated() || ShowsInnerEdit()) return;
  TqvCustomTextEditViewInfo* info = GetTextViewInfo();
  PrepareValueForDrawing(info);
  Invalidate();
}

void TqvCustomTextEdit::PrepareValueForDrawing(TqvCustomTextEditViewInfo* AInfo) {
  TqvCustomTextEditProperties* properties = GetActiveProperties();
  // The text the inner edit would show: a descendant's Text may be a value without the display's
  // literals and blanks.
  String text = GetDisplayText();
  properties->ApplyEchoModeAndCase(text);
  AInfo->SetText(text);
  AInfo->InvalidateRows();
  const TqvTextEditingStyle style = properties->GetEditingStyle();
  AInfo->SetSelStart(0);
  AInfo->SetSelLength(0);
  if (!IsListStyle(style) || style == tesNoEdit || !completionActive_ || !properties->GetFixedListSelection()) return;
  if (AInfo->IsDrawnSelected()) {
    AInfo->SetSelStart(0);
    AInfo->SetSelLength(WideLength(text) - GetSelLength());
    AInfo->SetSelTextColor(clHighlight);
    AInfo->SetSelBackgroundColor(clHighlightText);
  } else {
    AInfo->SetSelStart(GetSelStart());
    AInfo->SetSelLength(GetSelLength());
    AInfo->SetSelTextColor(clHighlightText);
    AInfo->SetSelBackgroundColor(clHighlight);
  }
}

void TqvCustomTextEdit::RevalidateTextOnSync() {
  if (!GetInnerEdit()) return;
  TqvCustomTextEditProperties* properties = GetActiveProperties();
  if (!IsListStyle(properties->GetEditingStyle())) {
    if (!IsChangedSinceEnter()) GetDataBinding()->UpdateDisplayValue();
    return;
  }
  if ((IsChangedSinceEnter() && !IsEditValueValidated()) || IsStandaloneUnbound()) {
    Variant text(GetDisplayText());
    if (properties->IsTextValueValid(text, UsesEditPresentation())) return;
    Variant empty;
    properties->GetEmptyDisplayValue(empty);
    SaveModified();
    GetDataBinding()->SetDisplayText(VarToStr(empty));
    RestoreModified();
    if (!IsChangedSinceEnter()) UpdateEditValueFromDisplay();
  } else {
    SynchronizeDisplayValue();
  }
}

// ---- Settings ----

void TqvCustomTextEdit::PropertiesChanged(TObject* Sender) {
  TqvCustomTextEditProperties* properties = GetActiveProperties();
  TqvCustomInnerTextEdit* inner = InnerTextEdit();
  // The inner edit takes the alignment before anything below reads it.
  if (inner) inner->SetAlignment(properties->GetAlignment()->GetHorz());
  if (IqvTextEditLookupData* lookup = GetLookupData()) {
    lookup->ItemsChanged();
    if (!lookupUpdating_) lookup->SyncWithEditText();
  }
  if (inner) {
    SetImeMode(properties->GetImeMode());
    SetImeName(properties->GetImeName());
    inner->SetAlignment(properties->GetAlignment()->GetHorz());
    inner->SetAutoSelect(properties->GetAutoSelect() && !IsInplace());
    inner->SetCharCase(properties->GetCharCase());
    inner->SetEchoMode(properties->GetEchoMode());
    inner->SetHideSelection(properties->GetHideSelection());
    inner->SetImeMode(properties->GetImeMode());
    inner->SetImeName(properties->GetImeName());
    inner->SetMaxLength(properties->GetMaxLength());
    inner->SetOEMConvert(properties->GetOEMConvert());
    inner->SetPasswordChar(properties->GetPasswordChar());
    CheckBoundsOnRefresh();
    if (!IsPosting()) RevalidateTextOnSync();
  }
  UpdateDrawnValue();
  TqvCustomEdit::PropertiesChanged(Sender);
  if (inner) inner->Invalidate();
}

void TqvCustomTextEdit::FormatChanged() {
  GetActiveProperties()->Changed();
  SynchronizeDisplayValue();
}

void TqvCustomTextEdit::CheckBoundsOnRefresh() {
  TqvCustomTextEditProperties* properties = GetActiveProperties();
  if (GetDataBinding()->CanReload() && properties->FormatsNumericValues() && GetInnerEdit() &&
      properties->HasValueBounds())
    BoundsCheckHook();
}

void TqvCustomTextEdit::DoNewLookupDisplayText(const String& AText) {
  GetProperties()->GetOnNewLookupDisplayText()(this, AText);
  if (GetRepositoryItem()) GetActiveProperties()->GetOnNewLookupDisplayText()(this, AText);
}

bool TqvCustomTextEdit::ShowsInnerEdit() {
  const TqvTextEditingStyle style = GetActiveProperties()->GetEditingStyle();
  return (style == tesEdit || style == tesEditList) && GetInnerEdit() && !GetComponentState().Contains(csDesigning) &&
         (IsActiveControl() || GetActiveProperties()->GetAlignment()->GetHorz() == taLeftJustify);
}

void TqvCustomTextEdit::CalculateInnerControlVisibleArea(const TRect& R, TWinControl* AControl,
                                                         TqvControlVisibleArea& AArea) {
  if (ShowsInnerEdit()) return TqvCustomEdit::CalculateInnerControlVisibleArea(R, AControl, AArea);
  AArea.WhollyVisible = false;
  AArea.Rect = TRect();
}

bool TqvCustomTextEdit::RefreshContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AMouseEvent) {
  if (!HandleAllocated() || IsDestroying()) return false;
  // A handler that fails inside the refresh (the resize handler as the editor grows to a larger
  // font) must not leave the inner edit with its old look: it takes the new one all the same.
  bool changed = true;
  TFirstFailure failure;
  // A press on the drop-down button may run a handler that frees the editor.
  TComponentLife life(this);
  failure.Run([&] { changed = TqvCustomEdit::RefreshContainer(P, AButton, AShift, AMouseEvent); });
  if (!life.IsAlive()) {
    failure.RaiseIfAny();
    return false;
  }
  if (changed) SyncInnerEditAppearance();
  SetDoubleBuffered(!ShowsInnerEdit());
  failure.RaiseIfAny();
  return changed;
}

void TqvCustomTextEdit::SyncInnerEditAppearance() {
  TqvCustomInnerTextEdit* inner = InnerTextEdit();
  if (!inner || GetComponentState().Contains(csLoading)) return;
  inner->LockBounds(true);
  auto unlockBounds = Finally([&] { inner->LockBounds(false); });
  inner->SetColor(GetEditViewInfo()->GetBackgroundColor());
  TFont font;
  font.Assign(GetActiveStyle()->GetEffectiveFont());
  font.SetColor(GetEditViewInfo()->GetTextColor());
  inner->GetFont()->Assign(&font);
}

Integer TqvCustomTextEdit::GetInnerEditHeight() {
  TCanvas* canvas = GetScreenCanvas()->GetCanvas();
  canvas->GetFont()->Assign(GetInnerEdit() ? GetInnerEdit()->GetControl()->GetFont() : GetFont());
  return canvas->TextHeight("Qq");
}

// The inner edit sits in the client rectangle less the content offsets, at the vertical place the
// alignment asks for, so its text stands where the editor draws it when the inner edit is hidden.
void TqvCustomTextEdit::AdjustInnerEdit() {
  TqvCustomInnerTextEdit* inner = InnerTextEdit();
  if (!inner || adjustingInnerEdit_) return;
  auto adjusting = SaveAndRestore(adjustingInnerEdit_, true);
  const Integer h = GetInnerEditHeight();
  const TRect r = GetEditViewInfo()->GetClientRect();
  const TRect o = GetContentOffsets();
  Integer top = r.Top + o.Top;
  switch (GetActiveProperties()->GetAlignment()->GetVert()) {
    case taBottomJustify: top = r.Bottom - h - o.Bottom; break;
    case taVCenter: top = r.Top + o.Top + (r.GetHeight() - h - o.Top - o.Bottom) / 2; break;
    default: break;
  }
  top = std::max(top, r.Top + o.Top);
  const TRect bounds(r.Left + o.Left, top, r.Right - o.Right + 1, top + h);
  if (inner->GetBoundsRect() != bounds) {
    inner->LockBounds(false);
    inner->SetBounds(bounds.Left, bounds.Top, bounds.GetWidth(), bounds.GetHeight());
  }
  TRect area = r;
  AlignControls(inner, area);
}

void TqvCustomTextEdit::GetEditSizeProperties(TqvEditSizeProperties& AProps) {
  AProps.Height = -1;
  AProps.MaxLineCount = 1;
  AProps.Width = -1;
}

void TqvCustomTextEdit::InnerEditChanged(TObject* Sender) {
  LockChangeEvents(true);
  auto unlockChangeEvents = Finally([&] { LockChangeEvents(false); });
  TqvCustomEdit::InnerEditChanged(Sender);
  UpdateDrawnValue();
  TqvCustomTextEditProperties* properties = GetActiveProperties();
  if (Focused() && properties->FormatsNumericValues() && properties->UsesThousandSeparators(synchronizingDisplay_))
    RegroupDigits();
}

// The typed number grouped again; the caret keeps its place among the characters that are not
// separators. A text that is no number is left as typed.
void TqvCustomTextEdit::RegroupDigits() {
  const String text = GetText();
  const String grouped = GroupDigits(text);
  String plain = grouped;
  std::erase(plain, FormatSettings.ThousandSeparator);
  double value = 0;
  if (grouped == text || !TryStrToFloat(plain, value)) return;
  const char16_t separator = char16_t(Byte(FormatSettings.ThousandSeparator));
  const WideString before = Wide(text), after = Wide(grouped);
  const size_t caret = std::min(before.size(), size_t(std::max<Integer>(0, GetSelStart())));
  auto kept =
      std::count_if(before.begin(), before.begin() + std::ptrdiff_t(caret), [&](char16_t c) { return c != separator; });
  SetDisplayText(grouped);
  size_t position = 0;
  for (; position < after.size() && kept > 0; ++position)
    if (after[position] != separator) --kept;
  SetSelStart(Integer(position));
  SetSelLength(0);
}

void TqvCustomTextEdit::Loaded() {
  TqvCustomEdit::Loaded();
  RefreshMouseState(false);
}

// ---- Lookup ----

Integer TqvCustomTextEdit::GetItemIndex() {
  return GetLookupData() ? ItemIndexFromKey(GetLookupData()->GetSelectedKey()) : -1;
}

Integer TqvCustomTextEdit::ItemIndexFromKey(const Variant& AKey) { return VarIsNull(AKey) ? -1 : AKey.AsInteger(); }

void TqvCustomTextEdit::GetEditValueForKey(const Variant& AKey, Variant& AEditValue) {
  String text;
  if (GetLookupData()) GetLookupData()->GetDisplayTextForKey(AKey, text);
  DisplayToEditValue(Variant(text), AEditValue, false);
}

bool TqvCustomTextEdit::IsStandaloneUnbound() {
  return !IsInplace() && !GetDataBinding()->GetDefaultsProvider()->IsStorageBacked();
}

void TqvCustomTextEdit::ResetCompletion() {
  if (GetActiveProperties()->UsesLookupData()) SetCompletionActive(false);
}

void TqvCustomTextEdit::LookupItemSelected(TObject*) {
  Variant value;
  GetEditValueForKey(GetLookupData()->GetSelectedKey(), value);
  const Variant current = GetEditValue();
  const bool changed = VarType(current) != VarType(value) || !VariantsEqual(current, value);
  if (changed && !DoEditing()) return;
  SaveModified();
  {
    auto restoreModified = Finally([&] { RestoreModified(); });
    ChangeEditValue(value);
  }
  if (changed) SetChangedSinceEnter(true);
  SelectAll();
  RefreshMouseState(false);
}

void TqvCustomTextEdit::ReplaceTextByUser(const String& AText) {
  if (!DoEditing()) return;
  SetText(AText);
  SetChangedSinceEnter(true);
}

void TqvCustomTextEdit::SetItemIndex(Integer AIndex) {
  const Integer old = GetItemIndex();
  LockClick(true);
  {
    auto unlockClick = Finally([&] { LockClick(false); });
    Variant key, value;
    KeyFromItemIndex(AIndex, key);
    GetLookupData()->SetSelectedKey(key);
    GetEditValueForKey(GetLookupData()->GetSelectedKey(), value);
    const Variant current = GetEditValue();
    if (VarType(current) != VarType(value) || !VariantsEqual(current, value)) SetEditValue(value);
  }
  if (GetItemIndex() == old) return;
  SetModified(false);
  Click();
}

// ---- Selection replacement, clipboard ----

namespace {
// Cuts AText to at most ALength UTF-16 units, never between the two halves of a character: a
// character that does not fit whole is left out.
void CutToLength(WideString& AText, size_t ALength) {
  if (AText.size() <= ALength) return;
  if (ALength > 0 && IsHighSurrogate(AText[ALength - 1])) --ALength;
  AText.resize(ALength);
}
}  // namespace

// The gate of typing, pasting, cutting and clearing: the text the replacement makes, cut to the
// maximum length counted in characters, must be a valid value.
bool TqvCustomTextEdit::CanReplaceSelection(const String& AText, String& NewText, Integer& NewSelStart) {
  NewText.clear();
  const TqvTextEditingStyle style = GetActiveProperties()->GetEditingStyle();
  if (UserAction && style == tesNoEdit) return false;
  if (style == tesFixedList || style == tesNoEdit) SelectAll();
  // The selection counts in the shown text, which a descendant's Text may not be (a masked value
  // without its literals).
  const WideString text = Wide(GetDisplayText()), inserted = Wide(AText);
  const size_t selStart =
      std::min<size_t>(size_t(std::max<Integer>(0, InnerTextEdit() ? InnerTextEdit()->GetSelStart() : 0)), text.size());
  const size_t selEnd = std::min<size_t>(
      selStart + size_t(std::max<Integer>(0, InnerTextEdit() ? InnerTextEdit()->GetSelLength() : 0)), text.size());
  const Integer maxLength = GetActiveProperties()->GetMaxLength();
  WideString result;
  if (UserAction && style == tesEdit && maxLength > 0) {
    WideString before = text.substr(0, selStart) + inserted;
    CutToLength(before, size_t(maxLength));
    if (before.size() < selStart) return false;
    NewSelStart = Integer(before.size());
    result = before + text.substr(selEnd);
    CutToLength(result, size_t(maxLength));
  } else {
    result = style == tesFixedList ? inserted : text.substr(0, selStart) + inserted + text.substr(selEnd);
    NewSelStart = Integer(selStart + inserted.size());
  }
  Variant value(Narrow(result));
  if (!GetActiveProperties()->IsTextValueValid(value, UsesEditPresentation())) return false;
  if (UserAction && !DoEditing()) return false;
  NewText = VarToStr(value);
  return true;
}

void TqvCustomTextEdit::ReplaceSelection(const String& AText) {
  auto user = SaveAndRestore(UserAction, Focused());
  String newText;
  Integer newSelStart = 0;
  if (!CanReplaceSelection(AText, newText, newSelStart)) return;
  ApplyDisplayValue(Variant(newText));
  SetSelStart(newSelStart);
}

void TqvCustomTextEdit::ClearSelection() {
  if (GetSelLength() == 0) return;
  auto user = SaveAndRestore(UserAction, Focused());
  const Integer start = GetSelStart();
  WideString text = Wide(GetDisplayText());
  text.erase(size_t(start), size_t(GetSelLength()));
  if (TrySetDisplayText(Narrow(text))) SetSelStart(start);
}

// The list styles report no selection of their own (GetSelLength answers 0), so the whole text
// they select is measured on the inner edit.
void TqvCustomTextEdit::CopyToClipboard() {
  TqvCustomInnerTextEdit* inner = InnerTextEdit();
  if (!inner) return;
  const TqvTextEditingStyle style = GetActiveProperties()->GetEditingStyle();
  if (style == tesFixedList || style == tesNoEdit) SelectAll();
  if (inner->GetSelLength() > 0) inner->CopyToClipboard();
}

void TqvCustomTextEdit::CutToClipboard() {
  if (GetSelLength() == 0 || !InnerTextEdit()) return;
  if (!Focused()) {
    InnerTextEdit()->CopyToClipboard();
    return ReplaceSelection(String());
  }
  auto user = SaveAndRestore(UserAction, true);
  String newText;
  Integer newSelStart = 0;
  if (CanReplaceSelection(String(), newText, newSelStart)) InnerTextEdit()->CallDefWndProc(WM_CUT, 0, 0);
}

void TqvCustomTextEdit::PasteFromClipboard() {
  if (!Clipboard()->HasFormat(CF_TEXT) || !InnerTextEdit()) return;
  const String text = Clipboard()->GetAsText();
  if (!Focused()) return ReplaceSelection(text);
  auto user = SaveAndRestore(UserAction, true);
  String newText;
  Integer newSelStart = 0;
  if (!CanReplaceSelection(text, newText, newSelStart)) return;
  // The edit's own paste would ignore the length the settings allow: the checked text is written.
  ApplyDisplayValue(Variant(newText));
  SetSelStart(newSelStart);
}

void TqvCustomTextEdit::SelectAll() {
  if (InnerTextEdit()) InnerTextEdit()->SelectAll();
}

void TqvCustomTextEdit::Activate(TqvCustomEditData*& AEditData) {
  TqvCustomEdit::Activate(AEditData);
  if (!HandleAllocated()) return;
  SetSelStart(0);
  if (GetActiveProperties()->GetAutoSelect()) SelectAll();
}

bool TqvCustomTextEdit::IsModifyingKey(Word Key, TShiftState Shift) {
  if (Key == VK_DELETE) return true;
  IqvTextEditLookupData* lookup = GetLookupData();
  if (!lookup || lookup->IsEmpty() || !CanUseLookupNavigation(false)) return false;
  if ((Key == VK_PRIOR || Key == VK_NEXT) && !HasOpenPopup()) return true;
  return (Key == VK_UP || Key == VK_DOWN) && !Shift.Contains(ssAlt);
}

bool TqvCustomTextEdit::IsModifyingChar(char16_t Ch) { return Ch == 8 || Ch == 22 || Ch == 24 || Ch > 31; }

void TqvCustomTextEdit::InnerEditWndProc(TMessage& Message) {
  if (Message.Msg != WM_SETFOCUS) return TqvCustomEdit::InnerEditWndProc(Message);
  if (InnerTextEdit() && InnerTextEdit()->GetAutoSelect()) SelectAll();
}

void TqvCustomTextEdit::UnhookInnerEditWndProc() {
  TqvCustomEdit::UnhookInnerEditWndProc();
  TqvCustomInnerTextEdit* inner = InnerTextEdit();
  if (!inner || !inner->HandleAllocated()) return;
  const bool autoSelect = inner->GetAutoSelect();
  inner->SetAutoSelect(false);
  SendMessage(inner->GetHandle(), WM_SETFOCUS, 0, 0);
  inner->SetAutoSelect(autoSelect);
}

void TqvCustomTextEdit::KeyPress(WideChar& Key) {
  if (Key == 27 && escapeSwallow_ && !HasOpenPopup()) escapeSwallow_ = false;
  TqvCustomEdit::KeyPress(Key);
}

void TqvCustomTextEdit::DoExit() {
  if (Survives(this, [this] { TqvCustomEdit::DoExit(); })) SetCompletionActive(false);
}

// The window text answers through validation: reading gives the display text (also while the
// editor is being destroyed), writing goes through SetText.
void TqvCustomTextEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETTEXT: return HandleWindowText(Message);
    case CM_HINTSHOW:
      if (auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
          info && GiveClippedTextHint(*info, info->CursorPos)) {
        Message.Result = 0;
        return;
      }
      return TqvCustomEdit::WndProc(Message);
    case WM_CLEAR:
      if (!GetActiveProperties()->GetReadOnly() && GetDataBinding()->HasData()) {
        auto user = SaveAndRestore(UserAction, true);
        ClearSelection();
      }
      return;
    default: TqvCustomEdit::WndProc(Message);
  }
}

bool TqvCustomTextEdit::GiveClippedTextHint(THintInfo& AInfo, const TPoint& P) {
  if (!HandleAllocated()) return false;
  bool multiLine = false;
  String text;
  TRect area;
  if (!GetTextViewInfo()->GetHintTextAt(P, multiLine, text, area)) return false;
  AInfo.HintStr = text;
  AInfo.CursorRect = area;
  AInfo.HintPos = ClientToScreen(TPoint(area.Left, GetHeight()));
  if (multiLine) AInfo.HintMaxWidth = area.GetWidth();
  return true;
}

void TqvCustomTextEdit::HandleWindowText(TMessage& Message) {
  if (Message.Msg == WM_SETTEXT) {
    if (settingText_) return TqvCustomEdit::WndProc(Message);
    auto setting = SaveAndRestore(settingText_, true);
    const auto* text = reinterpret_cast<const char*>(Message.LParam);
    Message.Result = SetText(text ? String(text) : String()) ? 1 : 0;
    return;
  }
  const String text = GetComponentState().Contains(csDestroying) ? savedText_ : GetText();
  if (Message.Msg == WM_GETTEXTLENGTH) {
    Message.Result = LRESULT(text.size());
    return;
  }
  const auto size = Integer(Message.WParam);
  if (size < 1) {
    Message.Result = 0;
    return;
  }
  size_t n = std::min(text.size(), size_t(size - 1));
  while (n > 0 && n < text.size() && (Byte(text[n]) & 0xC0) == 0x80) --n;  // whole characters only
  auto* buffer = reinterpret_cast<char*>(Message.LParam);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = '\0';
  Message.Result = LRESULT(n);
}

// ==== Typed-prefix completion and keys =============================================================

bool TqvCustomTextEdit::IncrementalSearchApplies() {
  switch (GetActiveProperties()->GetEditingStyle()) {
    case tesEdit: return GetActiveProperties()->GetIncrementalSearch();
    case tesNoEdit: return false;
    default: return true;
  }
}

// Typing in the middle of a text, without a selection, never completes.
bool TqvCustomTextEdit::CanComplete() {
  if (IsListStyle(GetActiveProperties()->GetEditingStyle())) return true;
  const Integer selLength = GetSelLength();
  if (selLength == 0 && GetSelStart() == WideLength(GetText())) return true;
  return completionActive_ || selLength > 0;
}

// Looks S up as a prefix of the items; when found, the editor shows the typed part in the item's
// letter case followed by the rest of the item, selected.
bool TqvCustomTextEdit::TryComplete(String& S) {
  String tail;
  const bool found = GetLookupData()->LocatePrefix(S, tail, false);
  completionActive_ = found;
  if (S.empty()) {
    if (GetActiveProperties()->GetEditingStyle() != tesFixedList) ApplyDisplayValue(Variant(String()));
    completionActive_ = false;
  }
  if (found) {
    GetDataBinding()->SetDisplayText(S + tail);
    SetSelStart(WideLength(S));
    SetSelLength(WideLength(tail));
  }
  UpdateDrawnValue();
  return found;
}

void TqvCustomTextEdit::HandleBackspace(TqvTextEditingStyle AStyle, bool& AFound, char16_t& Key) {
  if (AStyle == tesEditList && !GetText().empty() && !completionActive_) {
    SetSelLength(WideLength(GetText()) - GetSelStart());
    SetCompletionActive(true);
  }
  if (completionActive_) {
    WideString text = Wide(GetText());
    text.resize(text.size() - std::min<size_t>(text.size(), size_t(GetSelLength())));
    if (!text.empty()) text.pop_back();
    if (!text.empty() && IsHighSurrogate(text.back())) text.pop_back();  // a whole character
    lookupUpdating_ = true;
    String s = Narrow(text);
    AFound = TryComplete(s);
  }
  if (AStyle == tesFixedList) Key = 0;
}

void TqvCustomTextEdit::HandlePrintable(TqvTextEditingStyle AStyle, bool AWasActive, const WideString& AChar,
                                        bool& AFound, char16_t& Key) {
  const String key = Narrow(AChar);
  if (IncrementalSearchApplies() && CanComplete()) {
    lookupUpdating_ = true;
    WideString text = Wide(GetText());
    const size_t selStart = std::min<size_t>(size_t(GetSelStart()), text.size());
    String s;
    if (GetSelLength() > 0) {
      s = Narrow(text.substr(0, selStart)) + key;
    } else if (AStyle != tesFixedList) {
      text.insert(selStart, AChar);
      s = Narrow(text);
    } else if (completionActive_) {
      s = Narrow(text) + key;
      AFound = TryComplete(s);
      if (!AFound) s = key;
    } else {
      s = key;
    }
    if (!AFound) AFound = TryComplete(s);
    if (!AFound && AStyle == tesFixedList && !GetActiveProperties()->GetFixedListSelection()) {
      s = key;
      AFound = TryComplete(s);
    }
  }
  if (AFound) return;
  if (AStyle == tesEditList) {
    Key = 0;
    if (!GetText().empty()) SetCompletionActive(true);
  } else if (AStyle == tesFixedList) {
    Key = 0;
    if (GetActiveProperties()->GetFixedListSelection() && AWasActive) SetCompletionActive(true);
  }
}

// The second half of the character whose first half AKey is, when it waits in the inner edit's
// queue.
bool TqvCustomTextEdit::PeekTypedTrail(char16_t AKey, MSG& ATrail) {
  TqvCustomInnerTextEdit* inner = InnerTextEdit();
  return inner && inner->HandleAllocated() && PeekSurrogateTrail(inner->GetHandle(), AKey, ATrail);
}

void TqvCustomTextEdit::DoEditKeyPress(char16_t& Key) {
  IqvInnerTextEdit* inner = GetInnerTextEdit();
  if (inner) inner->SetKeyHandled(true);
  TqvCustomEdit::DoEditKeyPress(Key);
  if (Key == 0) return;
  lookupUpdating_ = false;
  const TqvTextEditingStyle style = GetActiveProperties()->GetEditingStyle();
  if (style == tesFixedList && Key == 8 && !GetActiveProperties()->GetFixedListSelection()) {
    Key = 0;
    SetCompletionActive(false);
  }
  IqvTextEditLookupData* lookup = GetActiveProperties()->UsesLookupData() ? GetLookupData() : nullptr;
  const Variant oldKey = lookup ? lookup->GetSelectedKey() : Variant();
  const bool wasActive = completionActive_;
  const char16_t typed = Key;
  MSG trail{};
  const bool hasTrail = lookup && PeekTypedTrail(typed, trail);
  bool found = false;
  // The search writes the text and its selection whole before the change handlers run; they may
  // free the editor.
  const bool alive = HoldChangeEvents([&] {
    LockClick(true);
    UserAction = true;
    // An item the search picked is the user's change even when a later step fails.
    auto unlockClick = Finally([&] {
      LockClick(false);
      UserAction = false;
      if (lookup && !VariantsEqual(lookup->GetSelectedKey(), oldKey)) MarkUserChange();
    });
    if (lookup && Key == 8 && IncrementalSearchApplies()) HandleBackspace(style, found, Key);
    // A character in two halves is searched whole, its second half still queued; a half alone
    // (one whose other half was not typed with it) is typed as it is.
    else if (lookup && Key > 31 && (!IsSurrogate(Key) || hasTrail))
      HandlePrintable(style, wasActive, hasTrail ? WideString{Key, char16_t(trail.wParam)} : WideString(1, Key), found,
                      Key);
  });
  if (!alive) {
    Key = 0;
    return;
  }
  if (found) Key = 0;
  // The second half of a character the search took or dropped must not be typed on its own.
  if (Key == 0 && hasTrail) PeekSurrogateTrail(InnerTextEdit()->GetHandle(), typed, trail, PM_REMOVE);
  if (Key != 0 && inner) inner->SetKeyHandled(false);
}

void TqvCustomTextEdit::MoveLookupSelection(Integer ADirection) {
  IqvTextEditLookupData* lookup = GetLookupData();
  const Variant oldKey = lookup->GetSelectedKey();
  LockChangeEvents(true);
  LockClick(true);
  auto unlockClick = Finally([&] {
    LockClick(false);
    LockChangeEvents(false);
  });
  lookup->MoveSelection(ADirection, false);
  if (!VariantsEqual(lookup->GetSelectedKey(), oldKey)) {
    MarkUserChange();
    if (CanPostEditValue() && GetActiveProperties()->GetImmediatePost() && ValidateEdit(true)) PostEditValue(false);
  }
}

void TqvCustomTextEdit::DoEditKeyDown(Word& Key, TShiftState Shift) {
  const TqvTextEditingStyle style = GetActiveProperties()->GetEditingStyle();
  if (style == tesFixedList && !IsClearOrDefaultButtonKey(Key, Shift) &&
      (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DELETE)) {
    SetCompletionActive(false);
    FireNavigationKey(Key, Shift);
    Key = 0;
    return;
  }
  IqvInnerTextEdit* inner = GetInnerTextEdit();
  if (inner) inner->SetKeyHandled(true);
  const bool wasActive = completionActive_;
  TqvCustomEdit::DoEditKeyDown(Key, Shift);
  if (Key == VK_RETURN && wasActive) SelectAll();
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
      if (!Shift.Contains(ssShift) && GetSelLength() > 0) {
        const Integer caret = Key == VK_LEFT ? GetSelStart() : GetSelStart() + GetSelLength();
        SetSelLength(0);
        SetSelStart(caret);
        Key = 0;
      }
      SetCompletionActive(false);
      break;
    case VK_DELETE:
      // Deleting would leave a text that is no item: the key is dropped and the completion stays.
      if (style == tesEditList) {
        FireNavigationKey(Key, Shift);
        Key = 0;
      } else {
        SetCompletionActive(false);
      }
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN: {
      IqvTextEditLookupData* lookup = GetActiveProperties()->UsesLookupData() ? GetLookupData() : nullptr;
      const bool homeOrEnd = Key == VK_HOME || Key == VK_END;
      if ((!homeOrEnd || style == tesFixedList) && lookup && CanUseLookupNavigation(false) && !lookup->IsEmpty()) {
        const bool ctrl = Shift.Contains(ssCtrl);
        Integer direction = 2;
        switch (Key) {
          case VK_PRIOR: direction = ctrl ? 0 : 4; break;
          case VK_NEXT: direction = ctrl ? 1 : 5; break;
          case VK_END: direction = 1; break;
          case VK_HOME: direction = 0; break;
          case VK_UP: direction = 3; break;
          default: break;
        }
        MoveLookupSelection(direction);
        Key = 0;
      }
      if (Key != 0 && !homeOrEnd) {
        FireNavigationKey(Key, Shift);
        Key = 0;
      }
      break;
    }
    default: break;
  }
  if (Key == VK_END && GetSelLength() == 0 && style != tesFixedList) SetCompletionActive(false);
  if (Key != 0 && inner) inner->SetKeyHandled(false);
}

bool TqvCustomTextEdit::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) {
  if (TqvCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  IqvTextEditLookupData* lookup = GetActiveProperties()->UsesLookupData() ? GetLookupData() : nullptr;
  if (!CanUseLookupNavigation(true) || HasOpenPopup() || !lookup || lookup->IsEmpty() || !CanHandleMouseWheel(Shift))
    return false;
  if (DoEditing()) MoveLookupSelection(WheelDelta > 0 ? 3 : 2);
  return true;
}

// ==== The published editor and registration =========================================================

void TqvTextEdit::DescribePublished(TPublishedInfo& P) { DescribeTextEditPublished<TqvTextEdit>(P); }

namespace {

void StartTextEdit() {
  GetEditPropertiesRegistry().Register(TqvTextEditProperties::StaticClass(),
                                       EditResString("TextEdit|Represents a single line text editor"));
  GetFilterEditsController().Register(TqvTextEditProperties::StaticClass(), &qvFilterTextEditHelper);
  RegisterClass(TqvTextEdit::StaticClass());
}

void StopTextEdit() { UnregisterFilterEditHelper(TqvTextEditProperties::StaticClass(), &qvFilterTextEditHelper); }

}  // namespace

constinit TUnit qvTextEditUnit("qvTextEdit", {&qvEditUnit, &qvFilterControlUtilsUnit}, StartTextEdit, StopTextEdit);

namespace {
// The text editor's classes are known from the program's start.
[[maybe_unused]] const TUnitAtStartUp gTextEditAtStartUp(qvTextEditUnit);
}  // namespace

void RegisterTextEditClasses() { qvTextEditUnit.Require(); }
