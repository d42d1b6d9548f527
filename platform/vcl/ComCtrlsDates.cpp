// The date-time picker, the month calendar and the up-down control, and the registration of the
// unit's classes.

#include <algorithm>
#include <cmath>

#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ComCtrlsInternal.h"

VCL_IMPLEMENT_CLASS(TCommonCalendar)
VCL_IMPLEMENT_CLASS(TDateTimePicker)
VCL_IMPLEMENT_MESSAGES(TDateTimePicker)
VCL_IMPLEMENT_CLASS(TMonthCalendar)
VCL_IMPLEMENT_MESSAGES(TMonthCalendar)
VCL_IMPLEMENT_CLASS(TUpDown)
VCL_IMPLEMENT_MESSAGES(TUpDown)

void RegisterComCtrlsClasses() {
  RegisterClasses({TToolBar::StaticClass(), TToolButton::StaticClass(), TStatusBar::StaticClass(),
                   TTreeView::StaticClass(), TDateTimePicker::StaticClass(), TMonthCalendar::StaticClass(),
                   TUpDown::StaticClass(), TProgressBar::StaticClass()});
}

namespace {
using comctrls_internal::Loading;
SYSTEMTIME ToSystemTime(TDateTime Value) {
  SYSTEMTIME st;
  DateTimeToSystemTime(Value, st);
  return st;
}
}  // namespace

// ==== TCommonCalendar =============================================================================
TCommonCalendar::TCommonCalendar(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
}

// A range is checked once a description is read (it may give the two ends in either order).
void TCommonCalendar::SetMinDate(TDateTime Value) {
  if (Value != 0 && maxDate_ != 0 && Value > maxDate_ && !Loading(this))
    throw EDateTimeError("Minimum date " + DateToStr(Value) + " is after the maximum date " + DateToStr(maxDate_));
  minDate_ = Value;
  SendRange();
}

void TCommonCalendar::SetMaxDate(TDateTime Value) {
  if (Value != 0 && minDate_ != 0 && Value < minDate_ && !Loading(this))
    throw EDateTimeError("Maximum date " + DateToStr(Value) + " is before the minimum date " + DateToStr(minDate_));
  maxDate_ = Value;
  SendRange();
}

void TCommonCalendar::Loaded() {
  TWinControl::Loaded();
  if (minDate_ != 0 && maxDate_ != 0 && minDate_ > maxDate_)
    throw EDateTimeError("Minimum date " + DateToStr(minDate_) + " is after the maximum date " + DateToStr(maxDate_));
  SendRange();
}

void TCommonCalendar::CheckRange(TDateTime Value) const {
  TDateTime day = std::floor(Value);
  if (minDate_ != 0 && day < std::floor(minDate_))
    throw EDateTimeError("Date " + DateToStr(Value) + " is before the minimum date " + DateToStr(minDate_));
  if (maxDate_ != 0 && day > std::floor(maxDate_))
    throw EDateTimeError("Date " + DateToStr(Value) + " is after the maximum date " + DateToStr(maxDate_));
}

void TCommonCalendar::SendRange() {
  if (!HandleAllocated()) return;
  SYSTEMTIME range[2] = {ToSystemTime(std::floor(minDate_)), ToSystemTime(std::floor(maxDate_))};
  WPARAM flags = (minDate_ != 0 ? GDTR_MIN : 0) | (maxDate_ != 0 ? GDTR_MAX : 0);
  SendMessage(handle_, rangeMessage_, flags, reinterpret_cast<LPARAM>(range));
}

// ==== TDateTimePicker =============================================================================
void TDateTimePicker::DescribePublished(TPublishedInfo& P) {
  P.Property("Checked", &TDateTimePicker::GetChecked, &TDateTimePicker::SetChecked).Default(true);
  P.Property("Date", &TDateTimePicker::GetDate, &TDateTimePicker::SetDate).AsDate();
  P.Property("Time", &TDateTimePicker::GetTime, &TDateTimePicker::SetTime).AsTime();
  P.Property("DateFormat", &TDateTimePicker::GetDateFormat, &TDateTimePicker::SetDateFormat).Default(dfShort);
  P.Property("DateMode", &TDateTimePicker::GetDateMode, &TDateTimePicker::SetDateMode).Default(dmComboBox);
  P.Property("Format", &TDateTimePicker::GetFormat, &TDateTimePicker::SetFormat);
  P.Property("Kind", &TDateTimePicker::GetKind, &TDateTimePicker::SetKind).Default(dtkDate);
  P.Property("MaxDate", &TDateTimePicker::GetMaxDate, &TDateTimePicker::SetMaxDate).AsDate();
  P.Property("MinDate", &TDateTimePicker::GetMinDate, &TDateTimePicker::SetMinDate).AsDate();
  P.Property("ShowCheckbox", &TDateTimePicker::GetShowCheckbox, &TDateTimePicker::SetShowCheckbox).Default(false);
  P.Event("OnChange", &TDateTimePicker::GetOnChange, &TDateTimePicker::SetOnChange);
  P.Event("OnCloseUp", &TDateTimePicker::GetOnCloseUp, &TDateTimePicker::SetOnCloseUp);
  P.Event("OnDropDown", &TDateTimePicker::GetOnDropDown, &TDateTimePicker::SetOnDropDown);
}

void TDateTimePicker::DescribeMessages(TMessageMapBuilder<TDateTimePicker>& M) {
  M.On<&TDateTimePicker::CNNotify>(CN_NOTIFY);
}

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TCommonCalendar(AOwner), dateTime_(Now()) {
  rangeMessage_ = DTM_SETRANGE;
  SetBounds(0, 0, 186, 21);
}

void TDateTimePicker::CreateParams(TCreateParams& Params) {
  TCommonCalendar::CreateParams(Params);
  CreateSubClass(Params, DATETIMEPICK_CLASS);
  if (kind_ == dtkTime)
    Params.Style |= DTS_TIMEFORMAT;
  else if (dateFormat_ == dfLong)
    Params.Style |= DTS_LONGDATEFORMAT;
  if (dateMode_ == dmUpDown) Params.Style |= DTS_UPDOWN;
  if (showCheckbox_) Params.Style |= DTS_SHOWNONE;
}

void TDateTimePicker::CreateWnd() {
  TCommonCalendar::CreateWnd();
  SendRange();
  if (!format_.empty()) SendMessage(handle_, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format_.c_str()));
  SendValue();
}

void TDateTimePicker::SendValue() {
  if (!HandleAllocated()) return;
  if (showCheckbox_ && !checked_) {
    SendMessage(handle_, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    return;
  }
  SYSTEMTIME st = ToSystemTime(dateTime_);
  SendMessage(handle_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

void TDateTimePicker::SetDate(TDateTime Value) { SetDateTime(DateOf(Value) + TimeOf(dateTime_)); }

void TDateTimePicker::SetTime(TDateTime Value) { SetDateTime(DateOf(dateTime_) + TimeOf(Value)); }

void TDateTimePicker::SetDateTime(TDateTime Value) {
  if (!Loading(this)) CheckRange(Value);
  dateTime_ = Value;
  SendValue();
}

void TDateTimePicker::SetKind(TDateTimeKind Value) {
  if (Value == kind_) return;
  kind_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat Value) {
  if (Value == dateFormat_) return;
  dateFormat_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TDateTimePicker::SetDateMode(TDTDateMode Value) {
  if (Value == dateMode_) return;
  dateMode_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TDateTimePicker::SetShowCheckbox(bool Value) {
  if (Value == showCheckbox_) return;
  showCheckbox_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TDateTimePicker::SetChecked(bool Value) {
  if (Value == checked_) return;
  checked_ = Value;
  SendValue();
}

void TDateTimePicker::SetFormat(const String& Value) {
  format_ = Value;
  if (HandleAllocated())
    SendMessage(handle_, DTM_SETFORMAT, 0, format_.empty() ? 0 : reinterpret_cast<LPARAM>(format_.c_str()));
}

void TDateTimePicker::Change() {
  if (onChange_) onChange_(this);
}

void TDateTimePicker::CNNotify(TMessage& Message) {
  auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
  switch (int(hdr->code)) {
    case DTN_DATETIMECHANGE: {
      auto* nm = reinterpret_cast<NMDATETIMECHANGE*>(Message.LParam);
      checked_ = nm->dwFlags != DWORD(GDT_NONE);
      if (checked_) dateTime_ = SystemTimeToDateTime(nm->st);
      Change();
      break;
    }
    case DTN_DROPDOWN:
      droppedDown_ = true;
      if (onDropDown_) onDropDown_(this);
      break;
    case DTN_CLOSEUP:
      droppedDown_ = false;
      if (onCloseUp_) onCloseUp_(this);
      break;
    default: break;
  }
}

// ==== TMonthCalendar ==============================================================================
void TMonthCalendar::DescribePublished(TPublishedInfo& P) {
  P.Property("AutoSize", &TMonthCalendar::GetAutoSize, &TMonthCalendar::SetAutoSize).Default(false);
  P.Property("Date", &TMonthCalendar::GetDate, &TMonthCalendar::SetDate).AsDate();
  P.Property("FirstDayOfWeek", &TMonthCalendar::GetFirstDayOfWeek, &TMonthCalendar::SetFirstDayOfWeek)
      .Default(dowLocaleDefault);
  P.Property("MaxDate", &TMonthCalendar::GetMaxDate, &TMonthCalendar::SetMaxDate).AsDate();
  P.Property("MinDate", &TMonthCalendar::GetMinDate, &TMonthCalendar::SetMinDate).AsDate();
  P.Property("ShowToday", &TMonthCalendar::GetShowToday, &TMonthCalendar::SetShowToday).Default(true);
  P.Property("ShowTodayCircle", &TMonthCalendar::GetShowTodayCircle, &TMonthCalendar::SetShowTodayCircle).Default(true);
  P.Property("WeekNumbers", &TMonthCalendar::GetWeekNumbers, &TMonthCalendar::SetWeekNumbers).Default(false);
}

void TMonthCalendar::DescribeMessages(TMessageMapBuilder<TMonthCalendar>& M) {
  M.On<&TMonthCalendar::CNNotify>(CN_NOTIFY);
}

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TCommonCalendar(AOwner), date_(DateOf(Now())) {
  rangeMessage_ = MCM_SETRANGE;
  SetBounds(0, 0, 191, 154);
}

void TMonthCalendar::CreateParams(TCreateParams& Params) {
  TCommonCalendar::CreateParams(Params);
  CreateSubClass(Params, MONTHCAL_CLASS);
  if (!showToday_) Params.Style |= MCS_NOTODAY;
  if (!showTodayCircle_) Params.Style |= MCS_NOTODAYCIRCLE;
  if (weekNumbers_) Params.Style |= MCS_WEEKNUMBERS;
}

void TMonthCalendar::CreateWnd() {
  TCommonCalendar::CreateWnd();
  SendRange();
  SendFirstDay();
  SendDate();
  if (GetAutoSize()) AdjustSize();
}

bool TMonthCalendar::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  if (!HandleAllocated()) return false;
  RECT r{};
  SendMessage(handle_, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r));
  NewWidth = r.GetWidth();
  NewHeight = r.GetHeight();
  return true;
}

void TMonthCalendar::SendDate() {
  if (!HandleAllocated()) return;
  SYSTEMTIME st = ToSystemTime(date_);
  SendMessage(handle_, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
}

void TMonthCalendar::SendFirstDay() {
  if (!HandleAllocated()) return;
  LPARAM day = firstDayOfWeek_ == dowLocaleDefault ? -1 : LPARAM(firstDayOfWeek_);
  SendMessage(handle_, MCM_SETFIRSTDAYOFWEEK, 0, day);
}

void TMonthCalendar::SetDate(TDateTime Value) {
  if (!Loading(this)) CheckRange(Value);
  date_ = DateOf(Value);
  SendDate();
}

void TMonthCalendar::SetShowToday(bool Value) {
  if (Value == showToday_) return;
  showToday_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TMonthCalendar::SetShowTodayCircle(bool Value) {
  if (Value == showTodayCircle_) return;
  showTodayCircle_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TMonthCalendar::SetWeekNumbers(bool Value) {
  if (Value == weekNumbers_) return;
  weekNumbers_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TMonthCalendar::SetFirstDayOfWeek(TCalDayOfWeek Value) {
  firstDayOfWeek_ = Value;
  SendFirstDay();
}

void TMonthCalendar::CNNotify(TMessage& Message) {
  auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
  if (hdr->code != MCN_SELCHANGE && hdr->code != MCN_SELECT) return;
  date_ = DateOf(SystemTimeToDateTime(reinterpret_cast<NMSELCHANGE*>(Message.LParam)->stSelStart));
}

// ==== TUpDown =====================================================================================
void TUpDown::DescribePublished(TPublishedInfo& P) {
  P.Property("AlignButton", &TUpDown::GetAlignButton, &TUpDown::SetAlignButton).Default(udRight);
  P.Property("ArrowKeys", &TUpDown::GetArrowKeys, &TUpDown::SetArrowKeys).Default(true);
  P.Property("Associate", &TUpDown::GetAssociate, &TUpDown::SetAssociate);
  P.Property("Increment", &TUpDown::GetIncrement, &TUpDown::SetIncrement).Default(1);
  P.Property("Max", &TUpDown::GetMax, &TUpDown::SetMax).Default(SmallInt(100));
  P.Property("Min", &TUpDown::GetMin, &TUpDown::SetMin).Default(SmallInt(0));
  P.Property("Orientation", &TUpDown::GetOrientation, &TUpDown::SetOrientation).Default(udVertical);
  P.Property("Position", &TUpDown::GetPosition, &TUpDown::SetPosition).Default(SmallInt(0));
  P.Property("Thousands", &TUpDown::GetThousands, &TUpDown::SetThousands).Default(true);
  P.Property("Wrap", &TUpDown::GetWrap, &TUpDown::SetWrap).Default(false);
  P.Event("OnChanging", &TUpDown::GetOnChanging, &TUpDown::SetOnChanging);
  P.Event("OnChangingEx", &TUpDown::GetOnChangingEx, &TUpDown::SetOnChangingEx);
  P.Event("OnClick", &TUpDown::GetOnClick, &TUpDown::SetOnClick);
}

void TUpDown::DescribeMessages(TMessageMapBuilder<TUpDown>& M) {
  M.On<&TUpDown::CNNotify>(CN_NOTIFY).On<&TUpDown::CNScroll>(CN_VSCROLL).On<&TUpDown::CNScroll>(CN_HSCROLL);
}

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(GetControlStyle() >> csClickEvents);  // OnClick names the arrow; it comes from the window's steps
  SetBounds(0, 0, 17, 25);
}

void TUpDown::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, UPDOWN_CLASS);
  Params.Style |= UDS_SETBUDDYINT | (alignButton_ == udRight ? UDS_ALIGNRIGHT : UDS_ALIGNLEFT);
  if (arrowKeys_) Params.Style |= UDS_ARROWKEYS;
  if (orientation_ == udHorizontal) Params.Style |= UDS_HORZ;
  if (wrap_) Params.Style |= UDS_WRAP;
  if (!thousands_) Params.Style |= UDS_NOTHOUSANDS;
}

void TUpDown::CreateWnd() {
  TWinControl::CreateWnd();
  SendRange();
  UDACCEL accel{0, UINT(increment_)};
  SendMessage(handle_, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
  SendBuddy();
}

void TUpDown::SendRange() {
  if (!HandleAllocated()) return;
  SendMessage(handle_, UDM_SETRANGE32, WPARAM(min_), LPARAM(max_));
  SendMessage(handle_, UDM_SETPOS32, 0, LPARAM(position_));
}

void TUpDown::SendBuddy() {
  if (!HandleAllocated()) return;
  HWND buddy = associate_ && associate_->GetParent() ? associate_->GetHandle() : nullptr;
  SendMessage(handle_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
}

void TUpDown::SetAssociate(TWinControl* Value) {
  if (Value == this) throw EInvalidOperation("An up-down control cannot be its own associate");
  if (Value && Value->GetParent() != GetParent() && !Loading(this))
    throw EInvalidOperation("The associate of '" + GetName() + "' must have the same parent");
  associate_ = Value;
  if (Value) Value->FreeNotification(this);
  SendBuddy();
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == associate_) {
    associate_ = nullptr;
    if (HandleAllocated() && !GetComponentState().Contains(csDestroying)) SendMessage(handle_, UDM_SETBUDDY, 0, 0);
  }
}

void TUpDown::SetMin(SmallInt Value) {
  min_ = Value;
  SendRange();
}

void TUpDown::SetMax(SmallInt Value) {
  max_ = Value;
  SendRange();
}

// The window knows the position best: the user may have typed into the associate.
SmallInt TUpDown::GetPosition() {
  if (HandleAllocated()) position_ = SmallInt(SendMessage(handle_, UDM_GETPOS32, 0, 0));
  return position_;
}

void TUpDown::SetPosition(SmallInt Value) {
  position_ = Loading(this) ? Value : std::clamp(Value, std::min(min_, max_), std::max(min_, max_));
  if (HandleAllocated()) SendMessage(handle_, UDM_SETPOS32, 0, LPARAM(position_));
}

void TUpDown::SetIncrement(Integer Value) {
  if (Value < 1) throw EInvalidOperation("Increment must be at least 1");
  increment_ = Value;
  if (!HandleAllocated()) return;
  UDACCEL accel{0, UINT(increment_)};
  SendMessage(handle_, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
}

void TUpDown::SetOrientation(TUDOrientation Value) {
  if (Value == orientation_) return;
  orientation_ = Value;
  if (!Loading(this)) SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
  if (HandleAllocated()) RecreateWnd();
}

void TUpDown::SetArrowKeys(bool Value) {
  if (Value == arrowKeys_) return;
  arrowKeys_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TUpDown::SetThousands(bool Value) {
  if (Value == thousands_) return;
  thousands_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TUpDown::SetWrap(bool Value) {
  if (Value == wrap_) return;
  wrap_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TUpDown::SetAlignButton(TUDAlignButton Value) {
  if (Value == alignButton_) return;
  alignButton_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

bool TUpDown::CanChange(SmallInt NewValue, TUpDownDirection Direction) {
  bool allow = true;
  if (onChanging_) onChanging_(this, allow);
  if (onChangingEx_) onChangingEx_(this, allow, NewValue, Direction);
  return allow;
}

void TUpDown::Click(TUDBtnType Button) {
  if (onClick_) onClick_(this, Button);
}

void TUpDown::CNNotify(TMessage& Message) {
  auto* nm = reinterpret_cast<NMUPDOWN*>(Message.LParam);
  if (nm->hdr.code != UDN_DELTAPOS) return;
  lastButton_ = nm->iDelta > 0 ? btNext : btPrev;
  Integer target = std::clamp(nm->iPos + nm->iDelta, Integer(std::min(min_, max_)), Integer(std::max(min_, max_)));
  Message.Result = CanChange(SmallInt(target), nm->iDelta > 0 ? updUp : updDown) ? 0 : 1;
}

void TUpDown::CNScroll(TMessage& Message) {
  if (LOWORD(Message.WParam) != SB_THUMBPOSITION) return;
  position_ = SmallInt(SendMessage(handle_, UDM_GETPOS32, 0, 0));
  Click(lastButton_);
}
