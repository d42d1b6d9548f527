#pragma once
// The data-aware number editor: the data-aware edit keeping a number (or Null). Unfocused it shows
// the number through its display format (or as money, or plainly); focused it shows it through an
// edit format derived from the display format, with thousand separators put in again as the user
// types. Typing keeps the text a number with at most DecimalPlaces fraction digits; the value is
// clamped to the limits set on the editor and rounded; arrows, the wheel and an up/down button
// step it by Increment; the drop-down button opens a calculator started from the value.
//
// DisplayFormat, currency, MinValue and MaxValue follow the field until they are set here. Only
// limits set here clamp the value.

#include "grid/base/DBCtrlsWub.h"
#include "grid/base/DBCtrlsWubCombo.h"

class TPopupCalculatorWub;

// ---- the text of a number (the separators of FormatSettings) --------------------------------------
// Trimmed; thousand separators dropped; '.' and ',' that are neither separator read as the decimal
// separator.
String NormalizeNumberText(const String& S);
// The integer digits of a normalised number text grouped by thousand separators (when Group),
// the sign, fraction and exponent kept.
String GroupDigits(const String& S, bool Group);
// Whether T is a number: only digits, signs, E and the decimal separator, at most 63 characters
// ("+" and "-" alone are 0).
bool TextToNumber(const String& T, Extended& Value);
// Whether a text typed into a number editor keeps it a number: normalised, empty or a number
// with at most DecimalPlaces fraction digits, not negative when NonNegative.
bool AcceptsNumberText(const String& Text, Cardinal DecimalPlaces, bool NonNegative);
// The edit format of a display format: its first section's '#', ',', '.' and '0', without quoted
// text and without an exponent.
String EditFormatOf(const String& DisplayFormat);
// ",#." and the locale's currency decimals as zeros.
String CurrencyEditFormat();
// X clamped to the limits (equal limits: none; Min > Max: only the one that is not 0) and rounded
// to DecimalPlaces, halves to even (none beyond 37 places, nor when X scaled is beyond a 64-bit
// integer).
Extended ClampAndRoundNumber(Extended X, Extended Min, Extended Max, Cardinal DecimalPlaces);

class TCustomDBNumberEditWub : public TCustomDBEditWub {
  VCL_DECLARE_CLASS(TCustomDBNumberEditWub, TCustomDBEditWub)
public:
  explicit TCustomDBNumberEditWub(TComponent* AOwner);

  // The display format set here, else the field's (numeric and date fields).
  String GetDisplayFormat() const;
  void SetDisplayFormat(const String& Value);
  bool IsDisplayFormatStored() const { return displayFormatSet_; }
  // Shown as money when there is no display format: set here, else the float field's Currency.
  bool GetCurrency() const;
  void SetCurrency(bool Value);
  bool IsCurrencyStored() const { return currencySet_; }
  Cardinal GetDecimalPlaces() const { return decimalPlaces_; }
  void SetDecimalPlaces(Cardinal Value);
  Extended GetIncrement() const { return increment_; }
  void SetIncrement(Extended Value) { increment_ = Value; }
  // The limit set here, else the field's; only a limit set here clamps.
  Extended GetMaxValue() const;
  void SetMaxValue(Extended Value);
  bool IsMaxValueStored() const { return maxValueSet_; }
  Extended GetMinValue() const;
  void SetMinValue(Extended Value);
  bool IsMinValueStored() const { return minValueSet_; }
  // Only an unbound editor's own number is stored with a form.
  bool IsValueStored() { return IsUnbound() && !VarIsNull(numberValue_); }

  const Variant& GetNumberValue() const { return numberValue_; }
  const String& GetEditFormatText() const { return editFormatText_; }
  bool GetCalculatorShown() const { return calculatorShown_; }
  // The calculator drop-down, made on first use.
  virtual TPopupCalculatorWub* GetCalculator();
  Extended ClampAndRound(Extended X) const;
  // Steps the value by Increment (from Null: to Increment, either way) when it may change.
  void StepValue(bool Up);

  TCloseUpEventWub GetOnCloseUp() const { return onCloseUp_; }
  void SetOnCloseUp(const TCloseUpEventWub& Value) { onCloseUp_ = Value; }
  TNotifyEvent GetOnDropDown() const { return onDropDown_; }
  void SetOnDropDown(const TNotifyEvent& Value) { onDropDown_ = Value; }

protected:
  virtual String FormatValueForDisplay();
  // Writes Text normalised and grouped, keeping the caret as far from the end as it was.
  virtual void ReformatText(const String& Text);
  String FormatNumber(Extended X) const;
  void ReadTypedNumber();

  TAlignment GetFieldAlignment() const override;
  Variant GetValueAsVariant() override { return numberValue_; }
  bool AcceptsChar(WideChar Key) override;
  bool CanStepValue() override { return true; }
  void StepValueBy(bool Up) override { StepValue(Up); }
  void FieldDataChanged() override;
  void ShowText(const String& Text) override;
  void ShowValue(const Variant& Value) override;
  void PostValueToField() override;
  void OpenDropDown() override;
  void CloseDropDown(bool Accept) override;
  void CreateParams(TCreateParams& Params) override;
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TCloseUpEventWub onCloseUp_;
  TNotifyEvent onDropDown_;
  // The window's messages while the calculator is open; true when answered.
  bool AnswerCalculatorMessage(TMessage& Message);
  void PasteOrUndo(TMessage& Message);

  bool displayFormatSet_ = false, currencySet_ = false, maxValueSet_ = false, minValueSet_ = false;
  bool calculatorShown_ = false, currency_ = false;
  bool pasting_ = false;  // a paste is changing the text: it is read once the paste is done
  Cardinal decimalPlaces_ = 2;
  String displayFormat_;
  TPopupCalculatorWub* calculator_ = nullptr;  // owned as a child control
  String editFormatText_;
  Extended increment_ = 1;
  Extended minValue_ = 0, maxValue_ = 0;
  Variant numberValue_ = Null();
  TAlignment windowAlignment_ = taLeftJustify;  // the alignment the window was made with
};

class TDBNumberEditWub : public TCustomDBNumberEditWub {
  VCL_DECLARE_CLASS(TDBNumberEditWub, TCustomDBNumberEditWub)
public:
  using TCustomDBNumberEditWub::TCustomDBNumberEditWub;
  static void DescribePublished(TPublishedInfo& P);
};
