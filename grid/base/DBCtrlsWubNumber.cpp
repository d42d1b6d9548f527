#include "grid/base/DBCtrlsWubNumber.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "grid/base/CalculatorWub.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TCustomDBNumberEditWub)
VCL_IMPLEMENT_CLASS(TDBNumberEditWub)

namespace {

constexpr WideChar NumberKeyBackspace = 8, NumberKeyEnter = 13, NumberKeyEscape = 27;
constexpr size_t MaxNumberTextLength = 63;

WideString Wide(const String& S) { return Utf8ToWide(S); }

String ReplacedChars(const String& S, char From, char To) {
  String result = S;
  for (char& c : result)
    if (c == From) c = To;
  return result;
}

bool IsCalculatorKey(WPARAM Key) {
  return Key == NumberKeyBackspace || Key == NumberKeyEnter || (Key >= 32 && Key <= 126);
}

}  // namespace

// ---- the text of a number ------------------------------------------------------------------------

String NormalizeNumberText(const String& S) {
  size_t first = 0, last = S.size();
  while (first < last && static_cast<unsigned char>(S[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(S[last - 1]) <= ' ') --last;
  String result = S.substr(first, last - first);
  const char thousand = FormatSettings.ThousandSeparator, decimal = FormatSettings.DecimalSeparator;
  if (thousand != decimal && thousand != 0) std::erase(result, thousand);
  if (thousand != '.' && decimal != '.') result = ReplacedChars(result, '.', decimal);
  if (thousand != ',' && decimal != ',') result = ReplacedChars(result, ',', decimal);
  return result;
}

String GroupDigits(const String& S, bool Group) {
  const bool signed_ = !S.empty() && (S[0] == '+' || S[0] == '-');
  const String body = signed_ ? S.substr(1) : S;
  const size_t end = std::min(body.find(FormatSettings.DecimalSeparator), body.find_first_of("Ee"));
  const String digits = body.substr(0, end);
  String result = end == String::npos ? String() : body.substr(end);
  for (size_t i = digits.size(), counted = 0; i-- > 0; ++counted) {
    if (Group && counted > 0 && counted % 3 == 0) result.insert(result.begin(), FormatSettings.ThousandSeparator);
    result.insert(result.begin(), digits[i]);
  }
  return signed_ ? S.substr(0, 1) + result : result;
}

bool TextToNumber(const String& T, Extended& Value) {
  for (char c : T)
    if (c != FormatSettings.DecimalSeparator && !std::strchr("+-0123456789Ee", c)) return false;
  if (T == "+" || T == "-") {
    Value = 0;
    return true;
  }
  double value = 0;
  if (T.size() > MaxNumberTextLength || !TryStrToFloat(T, value)) return false;
  Value = value;
  return true;
}

String EditFormatOf(const String& DisplayFormat) {
  String result;
  char quote = 0;
  for (size_t i = 0; i < DisplayFormat.size(); ++i) {
    const char c = DisplayFormat[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    if (c == ';') break;
    if ((c == 'E' || c == 'e') && i + 1 < DisplayFormat.size() && DisplayFormat[i + 1] == '+') {
      // The exponent's places: four zeros are skipped, a fifth ends the format.
      i += 2;
      size_t zeros = 0;
      while (i < DisplayFormat.size() && DisplayFormat[i] == '0' && zeros < 4) ++i, ++zeros;
      if (i < DisplayFormat.size() && DisplayFormat[i] == '0') break;
      --i;
      continue;
    }
    if (std::strchr("#,.0", c) && c != 0) result += c;
  }
  return result;
}

String CurrencyEditFormat() { return ",#." + String(FormatSettings.CurrencyDecimals, '0'); }

Extended ClampAndRoundNumber(Extended X, Extended Min, Extended Max, Cardinal DecimalPlaces) {
  if (Min < Max)
    X = std::clamp(X, Min, Max);
  else if (Min > Max && Max == 0)
    X = std::max(X, Min);
  else if (Min > Max && Min == 0)
    X = std::min(X, Max);
  if (DecimalPlaces > 37) return X;
  if (DecimalPlaces == 0) return std::nearbyint(X);
  Extended power = 1;
  for (Cardinal i = 0; i < DecimalPlaces; ++i) power *= 10;
  const Extended scaled = X * power;
  // Beyond a 64-bit integer (or not a number) there is nothing to round at these places.
  if (!(std::fabs(scaled) < 9.2e18)) return X;
  return Extended(std::llrint(scaled)) / power;
}

// ---- TCustomDBNumberEditWub ----------------------------------------------------------------------

TCustomDBNumberEditWub::TCustomDBNumberEditWub(TComponent* AOwner) : TCustomDBEditWub(AOwner) {
  SetControlStyle(GetControlStyle() >> csSetCaption);
  ReplaceMainEditButton(std::make_unique<TDropDownEditButtonWub>(this));
  SetMaxLength(0);
  FieldDataChanged();
}

String TCustomDBNumberEditWub::GetDisplayFormat() const {
  if (displayFormatSet_) return displayFormat_;
  TField* f = GetLinkedField();
  bool formatted = dynamic_cast<TNumericField*>(f) || dynamic_cast<TDateTimeField*>(f);
  return formatted ? f->GetDisplayFormat() : String();
}

void TCustomDBNumberEditWub::SetDisplayFormat(const String& Value) {
  if (displayFormatSet_ && Value == displayFormat_) return;
  displayFormat_ = Value;
  displayFormatSet_ = true;
  Invalidate();
  FieldDataChanged();
}

bool TCustomDBNumberEditWub::GetCurrency() const {
  if (currencySet_) return currency_;
  auto* f = dynamic_cast<TFloatField*>(GetLinkedField());
  return f && f->GetCurrencyFormat();
}

void TCustomDBNumberEditWub::SetCurrency(bool Value) {
  if (currencySet_ && Value == currency_) return;
  currency_ = Value;
  currencySet_ = true;
  Invalidate();
  FieldDataChanged();
}

void TCustomDBNumberEditWub::SetDecimalPlaces(Cardinal Value) {
  if (Value == decimalPlaces_) return;
  decimalPlaces_ = Value;
  FieldDataChanged();
  Invalidate();
}

Extended TCustomDBNumberEditWub::GetMaxValue() const {
  if (maxValueSet_) return maxValue_;
  TField* f = GetLinkedField();
  if (auto* i = dynamic_cast<TIntegerField*>(f)) return Extended(i->GetMaxValue());
  if (auto* d = dynamic_cast<TFloatField*>(f)) return d->GetMaxValue();
  return 0;
}

Extended TCustomDBNumberEditWub::GetMinValue() const {
  if (minValueSet_) return minValue_;
  TField* f = GetLinkedField();
  if (auto* i = dynamic_cast<TIntegerField*>(f)) return Extended(i->GetMinValue());
  if (auto* d = dynamic_cast<TFloatField*>(f)) return d->GetMinValue();
  return 0;
}

// An unbound editor's value is posted again under the new limit (as it was, not clamped).
void TCustomDBNumberEditWub::SetMaxValue(Extended Value) {
  if (!maxValueSet_ || Value != maxValue_) {
    maxValue_ = Value;
    if (!GetComponentState().Contains(csLoading) && IsUnbound()) PostEditValue();
  }
  maxValueSet_ = true;
}

void TCustomDBNumberEditWub::SetMinValue(Extended Value) {
  if (!minValueSet_ || Value != minValue_) {
    minValue_ = Value;
    if (!GetComponentState().Contains(csLoading) && IsUnbound()) PostEditValue();
  }
  minValueSet_ = true;
}

Extended TCustomDBNumberEditWub::ClampAndRound(Extended X) const {
  return ClampAndRoundNumber(X, minValue_, maxValue_, decimalPlaces_);
}

TPopupCalculatorWub* TCustomDBNumberEditWub::GetCalculator() {
  if (!calculator_) {
    calculator_ = new TPopupCalculatorWub(this);
    calculator_->SetVisible(false);
    calculator_->SetParent(this);
  }
  return calculator_;
}

void TCustomDBNumberEditWub::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomDBEditWub::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent && AComponent == calculator_) {
    calculator_ = nullptr;
    calculatorShown_ = false;
  }
}

// ---- showing -------------------------------------------------------------------------------------

String TCustomDBNumberEditWub::FormatNumber(Extended X) const {
  const String format = GetDisplayFormat();
  if (!format.empty()) return FormatFloat(format, X);
  if (GetCurrency()) return CurrToStrF(FloatToCurr(X), ffCurrency, FormatSettings.CurrencyDecimals);
  return FloatToStr(X);
}

String TCustomDBNumberEditWub::FormatValueForDisplay() {
  return VarIsNull(numberValue_) ? String() : FormatNumber(numberValue_.AsDouble());
}

TAlignment TCustomDBNumberEditWub::GetFieldAlignment() const {
  TField* f = GetLinkedField();
  return f ? f->GetAlignment() : taRightJustify;
}

void TCustomDBNumberEditWub::FieldDataChanged() {
  editFormatText_ =
      !GetDisplayFormat().empty() || !GetCurrency() ? EditFormatOf(GetDisplayFormat()) : CurrencyEditFormat();
  TFieldDataLinkWub* link = GetDataLink();
  if (TField* f = GetLinkedField()) {
    if (!IsAlignmentStored() && HandleAllocated() && GetAlignment() != windowAlignment_) RecreateWnd();
    ShowValue(f->GetAsVariant());
  } else {
    ShowValue(IsUnbound() ? link->GetUnboundValue() : Null());
  }
  RefreshReadOnlyState();
  SetModified(false);
}

void TCustomDBNumberEditWub::ShowText(const String& Text) {
  if (Text.empty())
    ShowValue(Null());
  else
    ShowValue(Variant(StrToFloat(NormalizeNumberText(Text))));
}

void TCustomDBNumberEditWub::ShowValue(const Variant& Value) {
  if (VarIsNull(Value) || VarIsEmpty(Value)) {
    WriteOwnText(String());
    numberValue_ = Null();
    return;
  }
  numberValue_ = Variant(Value.AsDouble());
  GetDataLink()->MarkModified();
  if (GetFocusedState() && GetDataLink()->CanModifyValue())
    ReformatText(FormatFloat(editFormatText_, numberValue_.AsDouble()));
  else
    WriteOwnText(FormatValueForDisplay());
}

void TCustomDBNumberEditWub::PostValueToField() { GetDataLink()->WriteValue(numberValue_); }

void TCustomDBNumberEditWub::ReformatText(const String& Text) {
  const Integer length = Integer(Wide(Text).size());
  String text = Text.empty() || Text == "-" ? Text : NormalizeNumberText(Text);
  const Integer selStart = HandleAllocated() ? GetSelStart() : 0;
  text = GroupDigits(text, editFormatText_.find(',') != String::npos);
  if (text == GetText()) return;
  WriteOwnText(text);
  if (HandleAllocated() && Focused() && !GetComponentState().Contains(csDesigning))
    SetSelStart(std::max<Integer>(Integer(Wide(text).size()) - length + selStart, 0));
}

void TCustomDBNumberEditWub::ReadTypedNumber() {
  const String text = NormalizeNumberText(GetEditText());
  if (text.empty()) {
    numberValue_ = Null();
    WriteOwnText(String());
  } else if (text == "+" || text == "-") {
    numberValue_ = Variant(ClampAndRound(0));
  } else {
    numberValue_ = Variant(ClampAndRound(StrToFloat(text)));
  }
}

void TCustomDBNumberEditWub::Change() {
  if (!GetWritingOwnText() && !pasting_) {
    ReformatText(GetText());
    ReadTypedNumber();
  }
  TCustomDBEditWub::Change();
}

// ---- typing --------------------------------------------------------------------------------------

bool AcceptsNumberText(const String& Text, Cardinal DecimalPlaces, bool NonNegative) {
  const String text = NormalizeNumberText(Text);
  const size_t point = text.find(FormatSettings.DecimalSeparator);
  if (point != String::npos) {
    const size_t exponent = text.find_first_of("Ee");
    const size_t end = exponent != String::npos && point < exponent ? exponent : text.size();
    if (end - point - 1 > DecimalPlaces) return false;
  }
  if (text.empty()) return true;
  Extended value = 0;
  if (!TextToNumber(text, value)) return false;
  return !(NonNegative && (value < 0 || text[0] == '-'));
}

bool TCustomDBNumberEditWub::AcceptsChar(WideChar Key) {
  WideString typed = Wide(GetEditText());
  const size_t start = std::min<size_t>(size_t(std::max<Integer>(GetSelStart(), 0)), typed.size());
  typed.replace(start, std::min<size_t>(size_t(std::max<Integer>(GetSelLength(), 0)), typed.size() - start),
                WideString(1, Key));
  return AcceptsNumberText(WideToUtf8(typed), decimalPlaces_, minValue_ >= 0 && maxValue_ > 0);
}

void TCustomDBNumberEditWub::StepValue(bool Up) {
  if (increment_ == 0 || !EditCanModify()) return;
  Extended value = increment_;
  if (!VarIsNull(numberValue_)) value = numberValue_.AsDouble() + (Up ? increment_ : -increment_);
  ShowValue(Variant(ClampAndRound(value)));
  if (GetFocusedState()) SelectAll();
}

void TCustomDBNumberEditWub::KeyDown(Word& Key, TShiftState Shift) {
  TCustomDBEditWub::KeyDown(Key, Shift);
  if (Key == 0 || GetReadOnly() || (Key != VK_UP && Key != VK_DOWN)) return;
  StepValue(Key == VK_UP);
  Key = 0;
}

void TCustomDBNumberEditWub::KeyPress(WideChar& Key) {
  if (calculatorShown_ && (Key == NumberKeyEnter || Key == NumberKeyEscape)) {
    CloseDropDown(Key == NumberKeyEnter);
    Key = 0;
    return;
  }
  const Integer caret = GetSelStart();
  const WideString text = Wide(GetEditText());
  if (Key == NumberKeyBackspace && GetSelLength() == 0 && caret > 0 && size_t(caret) <= text.size() &&
      text[size_t(caret - 1)] == WideChar(FormatSettings.ThousandSeparator)) {
    SetSelStart(caret - 1);
    Key = 0;
    return;
  }
  TCustomDBEditWub::KeyPress(Key);
  if (Key == u',' || Key == u'.') Key = WideChar(FormatSettings.DecimalSeparator);
  if (Key >= 32 && !AcceptsChar(Key)) Key = 0;
  if (Key == NumberKeyEscape) {
    Reset();
    Key = 0;
  }
}

// ---- messages ------------------------------------------------------------------------------------

void TCustomDBNumberEditWub::CreateParams(TCreateParams& Params) {
  TCustomDBEditWub::CreateParams(Params);
  windowAlignment_ = GetAlignment();
  Params.Style &= ~DWORD(ES_LEFT | ES_RIGHT | ES_CENTER);
  const bool rtl = UseRightToLeftAlignment();
  if (windowAlignment_ == taCenter)
    Params.Style |= ES_CENTER;
  else if ((windowAlignment_ == taRightJustify) != rtl)
    Params.Style |= ES_RIGHT;
}

// A pasted text that is no number is taken back, selected, and nothing is reported.
void TCustomDBNumberEditWub::PasteOrUndo(TMessage& Message) {
  const String before = GetEditText();
  try {
    {
      auto pasting = RaiseFlag(pasting_);
      TCustomDBEditWub::WndProc(Message);
    }
    ReformatText(GetText());
    ReadTypedNumber();
  } catch (const Exception&) {
    WriteOwnText(before);
    SelectAll();
    if (CanFocus()) SetFocus();
  }
}

// The open calculator takes Backspace, Enter and the printable keys; a press on the editor
// itself closes it.
bool TCustomDBNumberEditWub::AnswerCalculatorMessage(TMessage& Message) {
  const bool key = Message.Msg == WM_KEYDOWN || Message.Msg == WM_CHAR || Message.Msg == WM_SYSKEYDOWN;
  if (!key) return AnswerOpenDropDownMessage(Message, calculator_, true);
  if (!IsCalculatorKey(Message.WParam)) return false;
  SendMessage(calculator_->GetHandle(), Message.Msg, Message.WParam, Message.LParam);
  return true;
}

void TCustomDBNumberEditWub::WndProc(TMessage& Message) {
  if (calculatorShown_ && calculator_ && AnswerCalculatorMessage(Message)) return;
  if (Message.Msg == WM_PASTE)
    PasteOrUndo(Message);
  else
    TCustomDBEditWub::WndProc(Message);
}

// ---- the calculator ------------------------------------------------------------------------------

void TCustomDBNumberEditWub::OpenDropDown() {
  TCustomDBEditWub::OpenDropDown();
  if (calculatorShown_) return;
  // A drop-down that fails to open (OnDropDown raising) leaves the button up and free to try again.
  auto undo = OnFailure([this] { TCustomDBEditWub::CloseDropDown(false); });
  // The handler may free the editor: then nothing drops down.
  if (onDropDown_ && !Survives(this, [this] { onDropDown_(this); })) return;
  TPopupCalculatorWub* calculator = GetCalculator();
  calculator->SetCalcValue(VarIsNull(numberValue_) ? Variant(0) : numberValue_);
  calculator->SetCalcFlat(GetFlat());
  const TPoint at =
      PositionDropDownForControl(this, calculator, UseRightToLeftAlignment() ? taRightJustify : taLeftJustify);
  ShowDropDownAt(calculator, at);
  calculatorShown_ = true;
  if (HandleAllocated()) HideCaret(GetHandle());
  SetSelLength(0);
}

void TCustomDBNumberEditWub::CloseDropDown(bool Accept) {
  if (!calculatorShown_) return;
  if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  calculatorShown_ = false;
  HideDropDown(calculator_);
  if (HandleAllocated()) ShowCaret(GetHandle());
  TCustomDBEditWub::CloseDropDown(Accept);
  if (Accept && !GetReadOnly() && GetDataLink()->StartEditing()) {
    const Variant value = calculator_->GetCalcValue();
    switch (VarType(value)) {
      case varSmallint:
      case varInteger:
      case varSingle:
      case varDouble:
      case varCurrency:
        ShowValue(value);
        if (GetFocusedState()) SelectAll();
        break;
      default: break;
    }
  }
  if (onCloseUp_) onCloseUp_(this, Accept);
}

// ---- TDBNumberEditWub ----------------------------------------------------------------------------

void TDBNumberEditWub::DescribePublished(TPublishedInfo& P) {
  using E = TCustomDBNumberEditWub;
  DescribeEditorProperties(P, tpNoneWub);
  // Its text is a number: no letters to case, and as long as the number needs.
  P.Withdraw("CharCase");
  P.Withdraw("MaxLength");
  P.Property("currency", &E::GetCurrency, &E::SetCurrency).Stored(&E::IsCurrencyStored);
  P.Property("DecimalPlaces", &E::GetDecimalPlaces, &E::SetDecimalPlaces).Default(Cardinal(2));
  P.Property("DisplayFormat", &E::GetDisplayFormat, &E::SetDisplayFormat).Stored(&E::IsDisplayFormatStored);
  P.Property("EditButton", &E::GetEditButton, &E::SetEditButton);
  P.Property("Increment", &E::GetIncrement, &E::SetIncrement).Stored([](E* e) { return e->GetIncrement() != 1; });
  P.Property("MaxValue", &E::GetMaxValue, &E::SetMaxValue).Stored(&E::IsMaxValueStored);
  P.Property("MinValue", &E::GetMinValue, &E::SetMinValue).Stored(&E::IsMinValueStored);
  P.Property("Value", &E::GetValue, &E::SetValue).Stored(&E::IsValueStored);
  P.Event("OnButtonClick", &E::GetOnButtonClick, &E::SetOnButtonClick);
  P.Event("OnButtonDown", &E::GetOnButtonDown, &E::SetOnButtonDown);
}
