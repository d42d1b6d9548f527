#pragma once
// The data-aware date/time editor: the data-aware edit keeping a date-time (or Null) in the fixed
// digit places of its edit format (DBCtrlsWubDateFormat.h). The kind chooses the format: the
// locale's date order (with four-digit years when its short date format writes them), the time,
// both, or an edit format of the user's. The element under the caret steps with Up, Down, the
// wheel or an up/down button; typing a separator jumps to the next element; the drop-down button
// opens a month calendar, whose chosen day keeps the time of day.
//
// While the user types, a text that forms no date only makes the value Null; leaving the editor
// completes what was typed (missing date parts from today, parts out of range clamped). Posting
// keeps the field's components the edit format lacks.

#include "grid/base/DBCtrlsWub.h"
#include "grid/base/DBCtrlsWubCombo.h"
#include "grid/base/DBCtrlsWubDateFormat.h"

enum TDateTimeKindWub { dtkDateWub, dtkTimeWub, dtkDateTimeWub, dtkCustomWub };
VCL_ENUM_TYPEINFO(TDateTimeKindWub, "dtkDateWub", "dtkTimeWub", "dtkDateTimeWub", "dtkCustomWub")

class TCustomDBDateTimeEditWub : public TCustomDBEditWub {
  VCL_DECLARE_CLASS(TCustomDBDateTimeEditWub, TCustomDBEditWub)
public:
  explicit TCustomDBDateTimeEditWub(TComponent* AOwner);

  TDateTimeKindWub GetKind() const { return kind_; }
  // A new kind brings its edit format and shows the value in it.
  void SetKind(TDateTimeKindWub Value);
  bool IsKindStored() const { return kind_ != dtkCustomWub; }
  const String& GetEditFormat() const { return editFormat_; }
  // Makes the kind dtkCustomWub. An edit format that cannot be built raises its error and
  // changes nothing.
  void SetEditFormat(const String& Value);
  bool IsEditFormatStored() const { return kind_ == dtkCustomWub; }
  // Only an unbound editor's own value is stored with a form.
  bool IsValueStored() { return IsUnbound() && !VarIsNull(dateTimeValue_); }

  const Variant& GetDateTimeValue() const { return dateTimeValue_; }
  const String& GetDisplayFormatText() const { return displayFormatText_; }
  const TDateTimeLayoutWub& GetLayout() const { return layout_; }
  bool GetLongYear() const { return longYear_; }
  bool GetCalendarShown() const { return calendarShown_; }
  // The calendar drop-down, made on first use.
  TPopupMonthCalendarWub* GetCalendar();
  // Steps the element at the caret and leaves it selected.
  void StepAtCaret(bool Up);
  // Trailing blanks and date separators aside, the item starts with the text (without regard to
  // case).
  void MatchMRUItem(const String& Item, bool& Accept) override;
  // Completes the typed text into a value (see above) and shows it.
  void ValidateEdit() override;

  TCloseUpEventWub GetOnCloseUp() const { return onCloseUp_; }
  void SetOnCloseUp(const TCloseUpEventWub& Value) { onCloseUp_ = Value; }
  TNotifyEvent GetOnDropDown() const { return onDropDown_; }
  void SetOnDropDown(const TNotifyEvent& Value) { onDropDown_ = Value; }

protected:
  // Four-digit years when the locale's short date format writes them; read again on entering.
  virtual void RefreshYearDigits();
  // The edit format of the kind, and its display format, mask and layout.
  virtual void RebuildEditFormat();
  void ReadTypedValue();

  Variant GetValueAsVariant() override { return dateTimeValue_; }
  String GetPaintText() override;
  void FieldDataChanged() override;
  void ShowText(const String& Text) override;
  void ShowValue(const Variant& Value) override;
  void PostValueToField() override;
  void Change() override;
  bool CanStepValue() override { return IsMasked(); }
  void StepValueBy(bool Up) override { StepAtCaret(Up); }
  void OpenDropDown() override;
  void CloseDropDown(bool Accept) override;
  void HandleButtonMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TCloseUpEventWub onCloseUp_;
  TNotifyEvent onDropDown_;
  String TextOfValue(const Variant& Value) const;
  // The window's messages while the calendar is open; true when answered.
  bool AnswerCalendarMessage(TMessage& Message);
  void JumpToNextElement(WideChar Separator);

  bool calendarShown_ = false;
  TPopupMonthCalendarWub* calendar_ = nullptr;  // owned as a child control
  bool validating_ = false;
  TDateTimeKindWub kind_ = dtkDateWub;
  Variant dateTimeValue_ = Null();
  String editFormat_, displayFormatText_;
  TDateTimeLayoutWub layout_;
  bool longYear_ = false;
};

class TDBDateTimeEditWub : public TCustomDBDateTimeEditWub {
  VCL_DECLARE_CLASS(TDBDateTimeEditWub, TCustomDBDateTimeEditWub)
public:
  using TCustomDBDateTimeEditWub::TCustomDBDateTimeEditWub;
  static void DescribePublished(TPublishedInfo& P);
};
