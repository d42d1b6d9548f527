#pragma once
// A small four-function calculator laid out from its stored form description (TCALCULATORWUB
// under resources/forms: a program that uses it embeds resources/), and its drop-down form that
// the number editors open below themselves.
//
// Every key, typed or clicked, goes through HandleKey. The display is the only number being
// entered; the first operand and the pending operator wait for the next operator key. Division
// by zero, the reciprocal of zero, the square root of a negative value and a result beyond the
// range of numbers show "Error", which only C (or Delete) leaves. The equal key reads "=" while
// pressing it would compute something, "Ok" otherwise: the drop-down closes on Enter or "=" only
// then.

#include "grid/base/EditButtonControlWub.h"
#include "grid/base/ToolCtrlsWubDropDowns.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

// What a calculator drop-down offers the editor that opens it.
class ICalculatorValueWub {
public:
  static constexpr GUID Iid{0x697F81AD, 0x0E0F, 0x4A4A, {0xA0, 0x16, 0xA7, 0x13, 0x62, 0x06, 0x60, 0xDE}};
  virtual ~ICalculatorValueWub() = default;
  // Whether Enter would close the drop-down (the equal key reads "Ok").
  virtual bool ClosesOnEnter() = 0;
  virtual bool GetCalcFlat() = 0;
  // The displayed number as a float; in the error state a value of the error kind (code -1),
  // which no editor takes for a number.
  virtual Variant GetCalcValue() = 0;
  virtual void SetCalcFlat(bool Value) = 0;
  // Starts afresh (as C) showing Value.
  virtual void SetCalcValue(const Variant& Value) = 0;
};

class TCalculatorWub : public TCustomControl {
  VCL_DECLARE_CLASS(TCalculatorWub, TCustomControl)
public:
  // What EntryState holds.
  enum : Integer { ceNewNumber = 0, ceEntering = 1, ceError = 2 };
  // A number shows at most this many characters, the decimal separator counted, a minus sign not.
  static constexpr size_t MaxDigits = 15;

  explicit TCalculatorWub(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);

  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  // The screen's pixels per inch while 0.
  Integer GetPixelsPerInch() const;
  void SetPixelsPerInch(Integer Value);

  String GetDisplayString() const;
  void SetDisplayString(const String& Value);
  // 0 in the error state.
  Extended GetDisplayNumber() const;
  // General format, 15 significant digits.
  void SetDisplayNumber(Extended Value);
  Extended GetFirstOperand() const { return firstOperand_; }
  WideChar GetPendingOperator() const { return pendingOperator_; }
  Integer GetEntryState() const { return entryState_; }

  virtual Integer FrameHeight();
  // One key, as typed or as its button's character: digits, the decimal separator ("." and ","
  // too), Backspace, the operators Enter % * + - / =, I (sign), R (reciprocal), S (square root),
  // C and Esc (start afresh), Ctrl+C and Ctrl+V (the display through the clipboard).
  virtual void HandleKey(WideChar Key);
  void Reset();
  void CopyDisplay();
  // EConvertError when the clipboard's text is no number.
  void PasteDisplay();

  // The click handler of every key: HandleKey with the character of the key's Tag.
  void SpeedButtonClick(TObject* Sender);

protected:
  // The stored form's components, bound by name as the form is read; found from outside with
  // FindComponent.
  TPanel* Panel1 = nullptr;
  TLabel* TextBox = nullptr;
  TSpeedButtonWub* SpeedButton1 = nullptr;
  TSpeedButtonWub* SpeedButton2 = nullptr;
  TSpeedButtonWub* SpeedButton3 = nullptr;
  TSpeedButtonWub* SpeedButton4 = nullptr;
  TSpeedButtonWub* SpeedButton5 = nullptr;
  TSpeedButtonWub* SpeedButton6 = nullptr;
  TSpeedButtonWub* SpeedButton7 = nullptr;
  TSpeedButtonWub* SpeedButton8 = nullptr;
  TSpeedButtonWub* SpeedButton9 = nullptr;
  TSpeedButtonWub* SpeedButton10 = nullptr;
  TSpeedButtonWub* SpeedButton11 = nullptr;
  TSpeedButtonWub* SpeedButton12 = nullptr;
  TSpeedButtonWub* SpeedButton13 = nullptr;
  TSpeedButtonWub* SpeedButton14 = nullptr;
  TSpeedButtonWub* SpeedButton15 = nullptr;
  TSpeedButtonWub* SpeedButton16 = nullptr;
  TSpeedButtonWub* SpeedButton18 = nullptr;
  TSpeedButtonWub* SpeedButton19 = nullptr;
  TSpeedButtonWub* SpeedButton20 = nullptr;
  TSpeedButtonWub* SpeedButton22 = nullptr;
  TSpeedButtonWub* SpeedButton23 = nullptr;
  TSpeedButtonWub* SpeedButton24 = nullptr;
  TSpeedButtonWub* spEqual = nullptr;

  void DefineProperties(TFiler* Filer) override;
  void ReadState(TReader* Reader) override;
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void CreateParams(TCreateParams& Params) override;
  void KeyPress(WideChar& Key) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  void RefreshEqualKey();
  // The height of "0" in the control's font.
  Integer MeasureTextHeight();
  // The border the window style gives: for CreateParams and for FrameHeight.
  virtual void AddFrameStyle(TCreateParams& Params);

private:
  void SetStoredClientWidth(Integer Value);
  void SetStoredClientHeight(Integer Value);
  void BeginNumber();
  void ShowError();
  void TypeDigit(WideChar Digit);
  void TypeDecimalSeparator();
  void TypeBackspace();
  void ApplyOperator(WideChar Key);
  // The display's number, or Error when it is beyond the range of numbers.
  void ShowResult(Extended Value);
  void StepDisplay(Extended By);
  bool ShowsExponent() const;

  Integer pixelsPerInch_;
  Integer textHeight_ = 0;
  Integer clientWidth_ = 0, clientHeight_ = 0;
  TBorderStyle borderStyle_ = bsNone;
  Extended firstOperand_ = 0;
  WideChar pendingOperator_ = u'=';
  Integer entryState_ = ceNewNumber;
};

// The drop-down form: a top-level window that never takes the activation or the focus. Its
// owner, the editor that opens it, hands it the keys and hears through IDropDownOwnerWub when
// it closes.
class TPopupCalculatorWub : public TCalculatorWub, public ICalculatorValueWub {
  VCL_DECLARE_CLASS(TPopupCalculatorWub, TCalculatorWub)
public:
  explicit TPopupCalculatorWub(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TPopupCalculatorWub>& M);

  bool CanFocus() override { return false; }
  Integer GetFrameWidth() const { return frameWidth_; }
  void HandleKey(WideChar Key) override;
  virtual void DrawBorder(HDC DC, TRect Rect);

  bool ClosesOnEnter() override;
  bool GetCalcFlat() override { return flatKeys_; }
  Variant GetCalcValue() override;
  void SetCalcFlat(bool Value) override;
  void SetCalcValue(const Variant& Value) override;

protected:
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void CreateParams(TCreateParams& Params) override;
  void AddFrameStyle(TCreateParams& Params) override;
  void CreateWnd() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseWheelHandler(TMessage& Message) override;
  void WMMouseActivate(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);
  void CMWantSpecialKey(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  void WMCloseUpLater(TMessage& Message);

private:
  Integer frameWidth_ = 2;
  bool flatKeys_ = true;
};
