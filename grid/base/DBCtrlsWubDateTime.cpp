#include "grid/base/DBCtrlsWubDateTime.h"

#include "grid/base/WubLibVCL.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TCustomDBDateTimeEditWub)
VCL_IMPLEMENT_CLASS(TDBDateTimeEditWub)

namespace {

constexpr WideChar DateKeyEnter = 13, DateKeyEscape = 27;

bool IsNumberVariant(const Variant& Value) { return !VarIsNull(Value) && !VarIsEmpty(Value); }

bool HasNoModifier(TShiftState Shift) { return (Shift * TShiftState{ssShift, ssAlt, ssCtrl}).IsEmpty(); }

}  // namespace

TCustomDBDateTimeEditWub::TCustomDBDateTimeEditWub(TComponent* AOwner) : TCustomDBEditWub(AOwner) {
  SetControlStyle(GetControlStyle() >> csSetCaption);
  ReplaceMainEditButton(std::make_unique<TVisibleEditButtonWub>(this));
  RefreshYearDigits();
  RebuildEditFormat();
  FieldDataChanged();
}

// ---- the edit format -----------------------------------------------------------------------------

void TCustomDBDateTimeEditWub::SetKind(TDateTimeKindWub Value) {
  if (Value == kind_) return;
  kind_ = Value;
  RebuildEditFormat();
  FieldDataChanged();
}

void TCustomDBDateTimeEditWub::SetEditFormat(const String& Value) {
  if (Value != editFormat_ && !Value.empty()) {
    String mask;
    TDateTimeLayoutWub layout;
    BuildEditMask(Value, mask, layout);  // raises before anything changes
  }
  kind_ = dtkCustomWub;
  if (Value == editFormat_) return;
  editFormat_ = Value;
  RebuildEditFormat();
  FieldDataChanged();
}

void TCustomDBDateTimeEditWub::RefreshYearDigits() {
  const bool longYear = LocaleUpperCase(FormatSettings.ShortDateFormat).find("YYY") != String::npos;
  if (longYear == longYear_) return;
  longYear_ = longYear;
  RebuildEditFormat();
}

void TCustomDBDateTimeEditWub::RebuildEditFormat() {
  switch (kind_) {
    case dtkDateWub: editFormat_ = DefaultDateEditFormat(longYear_); break;
    case dtkTimeWub: editFormat_ = DefaultTimeEditFormat(); break;
    case dtkDateTimeWub: editFormat_ = DefaultDateEditFormat(longYear_) + " " + DefaultTimeEditFormat(); break;
    case dtkCustomWub: break;
  }
  String mask;
  TDateTimeLayoutWub layout;
  if (!editFormat_.empty()) BuildEditMask(editFormat_, mask, layout);
  displayFormatText_ = editFormat_.empty() ? String() : BuildDisplayFormat(editFormat_);
  layout_ = layout;
  TCustomMaskEdit::SetEditMask(mask);
}

// ---- showing -------------------------------------------------------------------------------------

String TCustomDBDateTimeEditWub::TextOfValue(const Variant& Value) const {
  if (!IsNumberVariant(Value)) return String();
  const TDateTime value = VarToDateTime(Value);
  return IsMasked() ? FormatDateTime(displayFormatText_, value) : DateTimeToStr(value);
}

String TCustomDBDateTimeEditWub::GetPaintText() {
  if (GetComponentState().Contains(csDesigning) && !GetDataLink()->IsLinkActive()) return GetName();
  TField* f = GetLinkedField();
  if (GetControlState().Contains(csPaintCopy) && f)
    return f->IsNull() ? String() : TextOfValue(VarFromDateTime(f->GetAsDateTime()));
  return GetEditText();
}

void TCustomDBDateTimeEditWub::FieldDataChanged() {
  TFieldDataLinkWub* link = GetDataLink();
  if (TField* f = GetLinkedField()) {
    if (f->GetAlignment() != GetAlignment()) Invalidate();
    ShowValue(f->GetAsVariant());
  } else {
    ShowValue(IsUnbound() ? link->GetUnboundValue() : Null());
  }
  RefreshReadOnlyState();
  SetModified(false);
}

void TCustomDBDateTimeEditWub::ShowText(const String& Text) {
  Variant value = dateTimeValue_;
  if (IsMasked()) {
    TDateTimePartsWub parts{};
    ParseDateTimeParts(Text, layout_, parts);
    if (!ComposeDateTime(parts, layout_, value, false)) throw Exception("Invalid datetime: \"" + Text + "\"");
  } else {
    value = Text.empty() ? Null() : VarFromDateTime(StrToDateTime(Text));
  }
  dateTimeValue_ = value;
  WriteOwnText(Text);
}

void TCustomDBDateTimeEditWub::ShowValue(const Variant& Value) {
  dateTimeValue_ = IsNumberVariant(Value) ? VarFromDateTime(VarToDateTime(Value)) : Null();
  WriteOwnText(TextOfValue(dateTimeValue_));
}

// The elements the edit format has replace the field's; the others keep what the field holds.
void TCustomDBDateTimeEditWub::PostValueToField() {
  TFieldDataLinkWub* link = GetDataLink();
  TField* f = GetLinkedField();
  Variant value = IsUnbound() || !f ? link->GetUnboundValue() : f->GetAsVariant();
  if (IsMasked())
    ComposeDateTime(SplitDateTime(dateTimeValue_), layout_, value, true);
  else
    value = GetText().empty() ? Null() : VarFromDateTime(StrToDateTime(GetText()));
  link->WriteValue(value);
}

void TCustomDBDateTimeEditWub::ValidateEdit() {
  if (validating_) return;
  auto validating = RaiseFlag(validating_);
  TCustomDBEditWub::ValidateEdit();
  if (!IsMasked()) return;
  TDateTimePartsWub parts{};
  ParseDateTimeParts(GetEditText(), layout_, parts);
  Variant value = dateTimeValue_;
  ComposeDateTime(parts, layout_, value, true);
  dateTimeValue_ = value;
  WriteOwnText(TextOfValue(dateTimeValue_));
}

void TCustomDBDateTimeEditWub::ReadTypedValue() {
  try {
    if (IsMasked()) {
      TDateTimePartsWub parts{};
      ParseDateTimeParts(GetEditText(), layout_, parts);
      Variant value = dateTimeValue_;
      ComposeDateTime(parts, layout_, value, false);
      dateTimeValue_ = value;
    } else {
      TDateTime value = 0;
      dateTimeValue_ = TryStrToDateTime(GetText(), value) ? VarFromDateTime(value) : Null();
    }
  } catch (const EConvertError&) {
    // A typed day the kept month lacks: no value yet, as for any text that forms none.
    dateTimeValue_ = Null();
  }
  RefreshImageIndex();
}

void TCustomDBDateTimeEditWub::Change() {
  if (!GetWritingOwnText()) ReadTypedValue();
  TCustomDBEditWub::Change();
}

void TCustomDBDateTimeEditWub::MatchMRUItem(const String& Item, bool& Accept) {
  String text = GetText();
  while (!text.empty() && (text.back() == ' ' || text.back() == FormatSettings.DateSeparator)) text.pop_back();
  Accept = LocaleCompareText(CharacterPrefix(Item, Utf8Length(text)), text) == 0;
}

// ---- stepping and jumping ------------------------------------------------------------------------

void TCustomDBDateTimeEditWub::StepAtCaret(bool Up) {
  Integer pos = GetSelStart() + 1, length = GetSelLength();
  const String text = StepElement(GetEditText(), BuildLayoutTemplate(editFormat_), Up, pos, length);
  WriteOwnText(text);
  Change();
  SetSelStart(pos - 1);
  SetSelLength(length);
}

void TCustomDBDateTimeEditWub::JumpToNextElement(WideChar Separator) {
  const WideString text = Utf8ToWide(GetEditText());
  const size_t found = text.find(Separator, size_t(std::max<Integer>(GetSelStart(), 0)));
  Integer pos = found == WideString::npos ? 1 : Integer(found) + 3, length = 0;
  FindElementAt(BuildLayoutTemplate(editFormat_), pos, length);
  SetSelStart(pos - 1);
  SetSelLength(length);
}

void TCustomDBDateTimeEditWub::KeyDown(Word& Key, TShiftState Shift) {
  const bool plain = IsMasked() && HasNoModifier(Shift);
  if (plain && (Key == VK_LEFT || Key == VK_RIGHT) && GetSelLength() > 1) {
    // From a selected element, the arrows start at its first or last character.
    SetSelStart(Key == VK_LEFT ? GetSelStart() : GetSelStart() + GetSelLength() - 1);
  }
  TCustomDBEditWub::KeyDown(Key, Shift);
  if (!plain || (Key != VK_UP && Key != VK_DOWN) || GetReadOnly()) return;
  if (GetDataLink()->StartEditing()) StepAtCaret(Key == VK_UP);
  Key = 0;
}

void TCustomDBDateTimeEditWub::KeyPress(WideChar& Key) {
  if (calendarShown_ && (Key == DateKeyEnter || Key == DateKeyEscape)) {
    CloseDropDown(Key == DateKeyEnter);
    Key = 0;
    return;
  }
  const bool separator = Key == WideChar(FormatSettings.DateSeparator) || Key == WideChar(FormatSettings.TimeSeparator);
  if (IsMasked() && separator) {
    JumpToNextElement(Key);
    Key = 0;
    return;
  }
  TCustomDBEditWub::KeyPress(Key);
}

// ---- messages ------------------------------------------------------------------------------------

// The open calendar takes the keys that browse it.
bool TCustomDBDateTimeEditWub::AnswerCalendarMessage(TMessage& Message) {
  if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN)
    return AnswerOpenDropDownMessage(Message, calendar_, false);
  const WPARAM key = Message.WParam;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool browses = key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN || key == VK_LEFT ||
                       key == VK_RIGHT || (ctrl && (key == VK_HOME || key == VK_END));
  if (!browses) return false;
  SendMessage(calendar_->GetHandle(), Message.Msg, key, Message.LParam);
  return true;
}

void TCustomDBDateTimeEditWub::WndProc(TMessage& Message) {
  if (calendarShown_ && calendar_ && AnswerCalendarMessage(Message)) return;
  // A system date format changed meanwhile is picked up on entering.
  if (Message.Msg == CM_ENTER) RefreshYearDigits();
  TCustomDBEditWub::WndProc(Message);
}

void TCustomDBDateTimeEditWub::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomDBEditWub::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent && AComponent == calendar_) {
    calendar_ = nullptr;
    calendarShown_ = false;
  }
}

// ---- the calendar --------------------------------------------------------------------------------

TPopupMonthCalendarWub* TCustomDBDateTimeEditWub::GetCalendar() {
  if (!calendar_) {
    calendar_ = new TPopupMonthCalendarWub(this);
    calendar_->SetVisible(false);
    calendar_->SetParent(this);
    if (calendar_->HandleAllocated()) ShowWindow(calendar_->GetHandle(), SW_HIDE);
  }
  return calendar_;
}

void TCustomDBDateTimeEditWub::OpenDropDown() {
  TCustomDBEditWub::OpenDropDown();
  if (calendarShown_) return;
  // A drop-down that fails to open (OnDropDown raising) leaves the button up and free to try again.
  auto undo = OnFailure([this] { TCustomDBEditWub::CloseDropDown(false); });
  // The handler may free the editor: then nothing drops down.
  if (onDropDown_ && !Survives(this, [this] { onDropDown_(this); })) return;
  TPopupMonthCalendarWub* calendar = GetCalendar();
  calendar->SetDate(IsNumberVariant(dateTimeValue_) ? VarToDateTime(dateTimeValue_) : Date());
  const TPoint at =
      PositionDropDownForControl(this, calendar, UseRightToLeftAlignment() ? taRightJustify : taLeftJustify);
  ShowDropDownAt(calendar, at);
  calendarShown_ = true;
}

void TCustomDBDateTimeEditWub::CloseDropDown(bool Accept) {
  if (!calendarShown_) return;
  calendarShown_ = false;
  if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  if (IsWindowOf(::GetFocus(), calendar_)) SetFocus();
  HideDropDown(calendar_);
  TCustomDBEditWub::CloseDropDown(Accept);
  if (Accept && !GetReadOnly() && GetDataLink()->StartEditing()) {
    TDateTime day = calendar_->GetDate();
    if (IsNumberVariant(dateTimeValue_)) KeepTimeOfDay(day, VarToDateTime(dateTimeValue_));
    Variant value = dateTimeValue_;
    ComposeDateTime(SplitDateTime(VarFromDateTime(day)), layout_, value, true);
    ShowValue(value);
    if (GetFocusedState()) SelectAll();
  }
  if (onCloseUp_) onCloseUp_(this, Accept);
}

// A press on the button dragged into the open calendar becomes a press there.
void TCustomDBDateTimeEditWub::HandleButtonMouseMove(TObject* Sender, TShiftState, Integer X, Integer Y) {
  auto* control = static_cast<TControl*>(Sender);
  if (!calendarShown_ || !control->GetMouseCapture()) return;
  const TPoint at = calendar_->ScreenToClient(control->ClientToScreen(TPoint(X, Y)));
  if (!PtInRect(calendar_->GetClientRect(), at)) return;
  control->Perform(WM_CANCELMODE);
  calendar_->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(at.X, at.Y));
}

// ---- TDBDateTimeEditWub --------------------------------------------------------------------------

void TDBDateTimeEditWub::DescribePublished(TPublishedInfo& P) {
  using E = TCustomDBDateTimeEditWub;
  DescribeEditorProperties(P, tpNoneWub);
  // Its text is the date in the places of its edit format, shown as typed.
  P.Withdraw("CharCase");
  P.Withdraw("MaxLength");
  P.Withdraw("PasswordChar");
  P.Property("EditButton", &E::GetEditButton, &E::SetEditButton);
  P.Property("EditFormat", &E::GetEditFormat, &E::SetEditFormat).Stored(&E::IsEditFormatStored);
  P.Property("Kind", &E::GetKind, &E::SetKind).NoDefault().Stored(&E::IsKindStored);
  P.Property("Value", &E::GetValue, &E::SetValue).Stored(&E::IsValueStored);
  P.Event("OnButtonClick", &E::GetOnButtonClick, &E::SetOnButtonClick);
  P.Event("OnButtonDown", &E::GetOnButtonDown, &E::SetOnButtonDown);
  P.Event("OnCloseUp", &E::GetOnCloseUp, &E::SetOnCloseUp);
  P.Event("OnDropDown", &E::GetOnDropDown, &E::SetOnDropDown);
}
