// The data grid's cell editor: its keys, typed characters, pastes, mouse and focus. Typed text is
// taken a whole character at a time: a character beyond the Basic Multilingual Plane arrives as
// two WM_CHAR messages, and the list search sees both halves as one character.

#include "grid/data/DBGridWubInplaceEdit.h"

#include <algorithm>

#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBLookupGridsWub.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Mask.h"
#include "platform/windows/OwnMessages.h"

namespace {

// Ctrl+': the grid copies the current column's value from the record above.
constexpr TShortCut kCopyFromAboveShortCutWub = TShortCut(scCtrl | VK_OEM_7);

bool IsListKind(TColumnKindWub Kind) { return Kind == ckLookup || Kind == ckKeyPickList; }

bool IsKeyMessage(UINT Msg) { return Msg == WM_KEYDOWN || Msg == WM_CHAR || Msg == WM_SYSKEYDOWN; }

bool IsMouseButtonMessage(UINT Msg) { return Msg >= WM_LBUTTONDOWN && Msg <= WM_MBUTTONDBLCLK; }

// The start of the whole character that ends at Pos (UTF-16 units).
Integer PreviousCharStart(const WideString& Text, Integer Pos) {
  if (Pos <= 0) return 0;
  if (Pos >= 2 && IsLowSurrogate(Text[size_t(Pos - 1)]) && IsHighSurrogate(Text[size_t(Pos - 2)])) return Pos - 2;
  return Pos - 1;
}

// The first Room units of Text, never cutting a surrogate pair.
WideString FitUnits(const WideString& Text, Integer Room) {
  if (Room <= 0) return WideString();
  if (size_t(Room) >= Text.size()) return Text;
  size_t end = size_t(Room);
  if (IsLowSurrogate(Text[end]) && IsHighSurrogate(Text[end - 1])) --end;
  return Text.substr(0, end);
}

}  // namespace

// ==== Helpers =======================================================================================

// The list styles, whose keys the lists see first: pick, lookup and calendar lists, and the
// calculator of a numeric field.
bool TDBGridInplaceEdit::HasListKeys() const {
  switch (editStyle_) {
    case gesPickList:
    case gesLookupList:
    case gesCalendar:
    case gesAltCalendar: return true;
    case gesDropDown:
    case gesAltDropDown: return activeList_ != nullptr;
    default: return false;
  }
}

bool TDBGridInplaceEdit::IsWholeTextSelected() {
  return GetSelStart() == 0 && GetSelLength() == Integer(Utf8ToWide(GetText()).size());
}

// The operations the grid allows for the change of this record.
bool TDBGridInplaceEdit::AllowsChange() {
  TCustomDBGridWub* grid = GetDBGrid();
  TDataSet* dataSet = grid->GetDataLink()->GetDataSet();
  TDBGridWubAllowedOperations allowed = grid->GetAllowedOperations();
  if (dataSet && dataSet->GetState() == dsInsert)
    return allowed.Contains(alopInsertWub) || allowed.Contains(alopAppendWub);
  return allowed.Contains(alopUpdateWub);
}

// Puts the dataset into edit state; while it edits, the data link is marked modified.
bool TDBGridInplaceEdit::StartFieldEdit() {
  TColumnWub* column = GetColumn();
  return column && column->CanModify(true);
}

// The editor and the grid's editor text show Text with the caret at Caret (UTF-16 units).
void TDBGridInplaceEdit::ShowListText(const String& Text, Integer Caret) {
  SetText(Text);
  GetDBGrid()->SetEditorValueText(Text);
  SetSelStart(Caret);
  SetSelLength(0);
}

// The open lookup list shows the grid's edit value; the open pick list selects the first item
// that starts with the grid's editor text.
void TDBGridInplaceEdit::FollowOpenList() {
  if (!listVisible_ || !activeList_) return;
  if (activeList_ == lookupList_)
    lookupList_->SetKeyValue(GetDBGrid()->GetEditorValue());
  else if (activeList_ == pickList_)
    pickList_->SetItemIndex(
        LocateStrings(pickList_->GetItems(), GetDBGrid()->GetEditorValueText(), {lsoPartialKeyWub}));
}

// ==== The window procedure ==========================================================================

void TDBGridInplaceEdit::WndProc(TMessage& Message) {
  if (IsKeyMessage(Message.Msg)) {
    const TShiftState shift = KeyDataToShiftState(LONG(Message.LParam));
    if (HasListKeys()) {
      HandleListKeys(Message, shift);
      if (Message.WParam == 0) return;
    }
    if (IsMRUDroppedDown()) {
      HandleMRUListKeys(Message, shift);
      if (Message.WParam == 0) return;
    }
  }
  TInplaceEdit::WndProc(Message);
}

void TDBGridInplaceEdit::DefaultHandler(TMessage& Message) {
  if (IsMouseButtonMessage(Message.Msg) && !GetMouseCapture() && HandleAllocated()) {
    RECT r{};
    SendMessage(GetHandle(), EM_GETRECT, 0, LPARAM(&r));
    if (!PtInRect(r, TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)))) return;
  }
  const bool input = IsKeyMessage(Message.Msg) || Message.Msg == WM_PASTE || Message.Msg == WM_CUT ||
                     Message.Msg == WM_CLEAR || Message.Msg == WM_UNDO;
  const String before = input ? GetText() : String();
  TInplaceEdit::DefaultHandler(Message);
  if (input && GetText() != before) TextChangedByUser();
  if (!userChanged_) return;
  userChanged_ = false;
  const bool empty = GetText() == FormatMaskText(GetEditMask(), String());
  if (empty) {
    if (IsMRUDroppedDown()) CloseUpMRUList(false);
  } else if (mruList_ && mruList_->GetActive() && IsShown() && !droppedDown_) {
    DropDownMRUList();
  }
}

// ==== Keys ==========================================================================================

void TDBGridInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  TCustomDBGridWub* grid = GetDBGrid();
  TColumnWub* column = GetColumn();
  const bool ctrlOnly = Shift == TShiftState{ssCtrl};
  if ((editStyle_ == gesEllipsis || editStyle_ == gesDropDown) && Key == VK_RETURN && ctrlOnly) {
    DropKeyChar(GetHandle(), Key);
    // The handler may free the grid, and this editor with it: the key is then eaten.
    if (grid->GetOnEditButtonClick() && !Survives(this, [grid] { grid->GetOnEditButtonClick()(grid); })) Key = 0;
    return;
  }
  if (column && IsListKind(column->GetColumnKind()) && Key == VK_DELETE && Shift.IsEmpty()) {
    if (column->CanModify(false)) DeleteInList(column);
    Key = 0;
    return;
  }
  if (column && IsListKind(column->GetColumnKind()) && Key == VK_BACK) {
    BackspaceInList(column, Key);
    return;
  }
  if (wordWrap_ && (Key == VK_UP || Key == VK_DOWN) && !IsCaretOnEdgeLine(Key == VK_UP)) return;
  if (Key == VK_RETURN && !IsMRUDroppedDown() && grid->GetOptionsWub().Contains(dghEnterAsTab)) {
    grid->KeyDown(Key, Shift);
    Key = 0;
    return;
  }
  const TShortCut shortCut = ShortCut(Key, Shift);
  if (shortCut == kCopyFromAboveShortCutWub) {
    grid->KeyDown(Key, Shift);
    Key = 0;
    return;
  }
  // Ctrl+F searches as in the grid; the find dialog opens on the text selected here.
  if (Key == 'F' && ctrlOnly && grid->FindKeyDown(GetSelText())) {
    Key = 0;
    return;
  }
  if (column && editStyle_ == gesLookupList && column->GetDropDownSpecRow()->GetVisible() &&
      column->GetDropDownSpecRow()->GetShortCut() == shortCut && column->CanModify(false)) {
    ChooseSpecialRow(column);
    Key = 0;
    return;
  }
  if (column && PressButtonByShortCut(column, shortCut)) {
    Key = 0;
    return;
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

// Up on the first line or Down on the last goes to the grid when it always shows its editor, as
// does either with the whole text selected; elsewhere the caret moves between the lines.
bool TDBGridInplaceEdit::IsCaretOnEdgeLine(bool Up) {
  if (!GetDBGrid()->GetOptions().Contains(dgAlwaysShowEditor)) return false;
  if (IsWholeTextSelected()) return true;
  const Integer line = Integer(SendMessage(GetHandle(), EM_LINEFROMCHAR, WPARAM(-1), 0));
  const Integer lines = Integer(SendMessage(GetHandle(), EM_GETLINECOUNT, 0, 0));
  return Up ? line == 0 : line >= lines - 1;
}

void TDBGridInplaceEdit::DeleteInList(TColumnWub* Column) {
  TCustomDBGridWub* grid = GetDBGrid();
  if (IsWholeTextSelected() && Column->CanModify(true)) {
    if (editStyle_ == gesLookupList && HasModifiableKeyFieldsOf(Column)) {
      grid->GetDataLink()->MarkModified();
      grid->SetEditorValue(Null());
      grid->SetEditorValueText(String());
      SetText(String());
      FollowOpenList();
    } else if (editStyle_ == gesPickList && Column->GetColumnKind() == ckKeyPickList) {
      SetText(String());
      grid->SetEditorValueText(String());
    }
    return;
  }
  if (!Column->GetOnNotInList()) return;
  const WideString text = Utf8ToWide(GetText());
  const Integer start = GetSelStart(), length = GetSelLength();
  const WideString rest = text.substr(0, size_t(start)) + text.substr(size_t(start + length));
  if (!Column->CanModify(true)) return;
  ShowListText(WideToUtf8(rest), start);
  MatchListText();
  FollowOpenList();
}

void TDBGridInplaceEdit::BackspaceInList(TColumnWub* Column, Word& Key) {
  if (!Column->GetOnNotInList()) {
    Key = VK_LEFT;
    return;
  }
  Key = 0;
  const WideString text = Utf8ToWide(GetText());
  const Integer start = GetSelStart(), length = GetSelLength();
  const Integer from = PreviousCharStart(text, start);
  const WideString rest = text.substr(0, size_t(from)) + text.substr(size_t(start + length));
  if (!StartFieldEdit()) return;
  ShowListText(WideToUtf8(rest), from);
  MatchListText();
  FollowOpenList();
}

bool TDBGridInplaceEdit::HasModifiableKeyFieldsOf(TColumnWub* Column) {
  TField* field = Column->GetField();
  TDataSet* dataSet = field ? field->GetDataSet() : nullptr;
  if (!dataSet || field->GetKeyFields().empty()) return false;
  TFieldsArrWub keys = GetFieldsArrayByNames(dataSet, nullptr, field->GetKeyFields());
  for (TField* key : keys)
    if (!key || !key->CanModify()) return false;
  return !keys.empty();
}

void TDBGridInplaceEdit::ChooseSpecialRow(TColumnWub* Column) {
  if (!Column->CanModify(true)) return;
  TSpecRowWub* row = Column->GetDropDownSpecRow();
  TCustomDBGridWub* grid = GetDBGrid();
  SetText(row->CellTextByIndex(0));
  grid->SetEditorValueText(GetText());
  grid->SetEditorValue(row->GetValue());
  FollowOpenList();
  SelectAllText();
}

bool TDBGridInplaceEdit::PressButtonByShortCut(TColumnWub* Column, TShortCut Key) {
  TEditButtonsWub* buttons = Column->GetEditButtons();
  for (Integer i = 0; i < buttons->GetCount(); ++i) {
    if (!buttons->GetItem(i)->AnswersShortCut(Key)) continue;
    if (TEditButtonControlWub* control = GetButtonControl(i + 1)) {
      bool autoRepeat = false, handled = false;
      EditButtonDown(control, false, autoRepeat, handled);
      EditButtonClicked(control);
    }
    return true;
  }
  return false;
}

void TDBGridInplaceEdit::KeyUp(Word& Key, TShiftState Shift) {
  TInplaceEdit::KeyUp(Key, Shift);
  if (editStyle_ == gesLookupList && listVisible_ && activeList_ && Key == VK_CONTROL)
    activeList_->Perform(WM_KEYUP, Key, 0);
}

// ==== Typed characters ==============================================================================

void TDBGridInplaceEdit::KeyPress(WideChar& Key) {
  TColumnWub* column = GetColumn();
  // A list column's Backspace was handled as its key went down.
  if (Key == VK_BACK && column && IsListKind(column->GetColumnKind())) {
    Key = 0;
    return;
  }
  if (HoldsNumber(column) && (Key == u'.' || Key == u',')) {
    Key = WideChar(FormatSettings.DecimalSeparator);
    // A second separator would make no number: refused as typed, as a letter is.
    if (KeptDecimalSeparators() > 0) {
      Key = 0;
      MessageBeep(0);
      return;
    }
  }
  if (!TakeTypedCharacter(Key)) return;
  if (Key == 10 && !wordWrap_) return;
  TInplaceEdit::KeyPress(Key);
  if (Key == VK_BACK && GetText().empty() && mruList_ && mruList_->GetActive() && IsShown() && !droppedDown_)
    DropDownMRUList();
}

bool TDBGridInplaceEdit::HoldsNumber(TColumnWub* Column) {
  return Column && dynamic_cast<TNumericField*>(Column->GetField());
}

Integer TDBGridInplaceEdit::KeptDecimalSeparators() {
  const WideString text = Utf8ToWide(GetText());
  const size_t start = size_t(GetSelStart()), end = start + size_t(GetSelLength());
  Integer kept = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if ((i < start || i >= end) && text[i] == WideChar(FormatSettings.DecimalSeparator)) ++kept;
  return kept;
}

// The typed character, with its second half when it comes in two, goes through the list search;
// answers false when the search consumed it (the second half's message is then removed too).
bool TDBGridInplaceEdit::TakeTypedCharacter(WideChar& Key) {
  typedText_.clear();
  if (IsLowSurrogate(Key)) return true;  // the second half of a character already searched
  MSG trail{};
  const bool pair = HandleAllocated() && PeekSurrogateTrail(GetHandle(), Key, trail);
  if (IsHighSurrogate(Key) && !pair) return true;
  Utf8Append(typedText_, pair ? JoinSurrogates(Key, char32_t(trail.wParam)) : char32_t(Key));
  ProcessTypedText(typedText_);
  if (!typedText_.empty()) return true;
  if (pair) PeekSurrogateTrail(GetHandle(), Key, trail, PM_REMOVE);
  Key = 0;
  return false;
}

// ==== Pasting =======================================================================================

void TDBGridInplaceEdit::WMPaste(TMessage& Message) {
  TColumnWub* column = GetColumn();
  if (!column || !AllowsChange() || !column->CanModify(false)) return;
  TClipboard* clipboard = Clipboard();
  if (editStyle_ == gesLookupList || column->GetColumnKind() == ckKeyPickList) {
    if (clipboard->HasFormat(CF_TEXT)) PasteIntoList(column, clipboard->GetAsText());
    return;
  }
  const bool hasText =
      clipboard->HasFormat(CF_TEXT) || clipboard->HasFormat(CF_OEMTEXT) || clipboard->HasFormat(CF_UNICODETEXT);
  if (!hasText || !EditCanModify()) {
    InheritedMessage<TDBGridInplaceEdit>(Message);
    return;
  }
  const WideString text = Utf8ToWide(GetText());
  const Integer start = GetSelStart(), length = GetSelLength();
  WideString pasted = Utf8ToWide(column->FilterValidChars(clipboard->GetAsText()));
  // Only what the field can hold goes in: the rest of the text stays as it was.
  if (GetMaxLength() > 0) pasted = FitUnits(pasted, GetMaxLength() - Integer(text.size()) + length);
  // A paste that would give a number a second decimal separator is refused whole, as a second one
  // typed is: dropping only the extra separator would make another number of it.
  if (HoldsNumber(column) &&
      KeptDecimalSeparators() + std::count(pasted.begin(), pasted.end(), WideChar(FormatSettings.DecimalSeparator)) >
          1) {
    MessageBeep(0);
    return;
  }
  const WideString result = text.substr(0, size_t(start)) + pasted + text.substr(size_t(start + length));
  StartFieldEdit();
  // Setting a multi-line editor's text tells the grid nothing, as typing does: the grid takes the
  // text too, or leaving the cell would write what was there before the paste.
  ShowListText(WideToUtf8(result), start + Integer(pasted.size()));
  SendMessage(GetHandle(), EM_SCROLLCARET, 0, 0);
}

// A lookup column takes the record whose result starts with the new text; a key pick list the
// first item that does; anything else only when the column hears of texts not in its list.
void TDBGridInplaceEdit::PasteIntoList(TColumnWub* Column, const String& Pasted) {
  TCustomDBGridWub* grid = GetDBGrid();
  const WideString text = Utf8ToWide(GetText());
  const Integer start = GetSelStart(), length = GetSelLength();
  String result = WideToUtf8(text.substr(0, size_t(start))) + Pasted + WideToUtf8(text.substr(size_t(start + length)));
  Variant key = Null();
  bool found = false;
  if (editStyle_ == gesLookupList) {
    TField* field = Column->GetField();
    TDataSet* lookup = Column->LookupDataSet();
    if (field && lookup && lookup->Locate(field->GetLookupResultField(), result, {loCaseInsensitive, loPartialKey})) {
      found = true;
      result = lookup->FieldByName(field->GetLookupResultField())->GetText();
      key = lookup->GetFieldValues(field->GetLookupKeyFields());
    }
  } else if (grid->CanEditModify()) {
    const Integer index = LocateStrings(Column->GetPickList(), result, {lsoPartialKeyWub});
    if (index >= 0) {
      found = true;
      result = Column->GetPickList()->Get(index);
    }
  }
  if (!found && !Column->GetOnNotInList()) return;
  if (!StartFieldEdit()) return;
  SetText(result);
  if (editStyle_ == gesLookupList) grid->SetEditorValue(key);
  grid->SetEditorValueText(result);
  FollowOpenList();
}

// ==== Mouse =========================================================================================

void TDBGridInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The node's button of the tree the editor shows, as the grid's cell under it has it.
  if (Button == mbLeft && TreeRoom() > 0) {
    TCustomDBGridWub* grid = GetDBGrid();
    const TPoint at = grid->ScreenToClient(ClientToScreen(TPoint(X, Y)));
    grid->ClickTreeNodeButton(at.X, at.Y, false);
  }
  TInplaceEdit::MouseDown(Button, Shift, X, Y);
  TColumnWub* column = GetColumn();
  if (Button == mbLeft && Shift.Contains(ssDouble) && column && column->GetDblClickNextVal())
    column->StepValue(Shift.Contains(ssShift) ? -1 : 1);
}

void TDBGridInplaceEdit::MouseWheelHandler(TMessage& Message) {
  if (listVisible_) {
    Message.Result = 1;
    return;
  }
  TInplaceEdit::MouseWheelHandler(Message);
}

void TDBGridInplaceEdit::WMSetCursor(TMessage& Message) {
  TPoint at;
  GetCursorPos(&at);
  at = ScreenToClient(at);
  TRect text;
  GetEditRect(text);
  if (PtInRect(text, at)) {
    InheritedMessage<TDBGridInplaceEdit>(Message);
    return;
  }
  ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
  Message.Result = 1;
}

// ==== Focus and cancel mode =========================================================================

// Whether Window is Control's window or one of its children.
bool TDBGridInplaceEdit::IsWindowWithin(HWND Window, TWinControl* Control) {
  if (!Window || !Control || !Control->HandleAllocated()) return false;
  return Window == Control->GetHandle() || IsChild(Control->GetHandle(), Window);
}

void TDBGridInplaceEdit::RefreshGridFocus() {
  TCustomDBGridWub* grid = GetDBGrid();
  if (grid && grid->WasGridFocused() != grid->IsGridFocused()) grid->SelectionChanged();
}

void TDBGridInplaceEdit::WMKillFocus(TMessage& Message) {
  InheritedMessage<TDBGridInplaceEdit>(Message);
  const HWND next = HWND(Message.WParam);
  if (listVisible_) {
    if (!IsWindowWithin(next, activeList_)) CloseUp(false);
  } else if (IsMRUDroppedDown() && !IsWindowWithin(next, mruListControl_)) {
    CloseUpMRUList(false);
  }
  TCustomDBGridWub* grid = GetDBGrid();
  if (grid && grid->IsFilterDropDownOpen() && next != grid->GetHandle() &&
      !IsWindowWithin(next, grid->FilterDropDownList()))
    grid->CloseFilterDropDown(false);
  RefreshGridFocus();
}

void TDBGridInplaceEdit::WMSetFocus(TMessage& Message) {
  RefreshGridFocus();
  InheritedMessage<TDBGridInplaceEdit>(Message);
}

void TDBGridInplaceEdit::CMCancelMode(TMessage& Message) {
  auto* sender = reinterpret_cast<TControl*>(Message.LParam);
  auto within = [&](TWinControl* Window) {
    for (TControl* c = sender; c; c = c->GetParent())
      if (c == Window) return true;
    return false;
  };
  if (within(this)) return;
  if (listVisible_ && !within(activeList_)) CloseUp(false);
  if (IsMRUDroppedDown() && !within(mruListControl_)) CloseUpMRUList(false);
}
