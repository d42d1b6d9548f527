// The drop-down lists of the data grid's cell editor: the pick list opened under the cell and
// closed with or without its choice (a resized list remembered in its column), the keys that open,
// close and drive a list, the search while typing in list columns (a whole character at a time),
// the list text after a deletion, and the column's recent values.
//
// The month calendar, the calculator and the lookup list open once their pop-up windows exist;
// until then those styles drop nothing down.

#include "grid/data/DBGridWubInplaceEdit.h"

#include "grid/base/WubLibVCL.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/rtl/CodePage.h"

namespace {

// The text before the caret: SelStart counts UTF-16 units.
String TextBeforeCaret(const String& Text, Integer SelStart) {
  return WideToUtf8(Utf8ToWide(Text).substr(0, size_t(std::max<Integer>(SelStart, 0))));
}

// Text without its last character.
String WithoutLastCharacter(const String& Text) {
  const size_t length = Utf8Length(Text);
  return length == 0 ? Text : CharacterPrefix(Text, length - 1);
}

Integer Utf16Length(const String& Text) { return Integer(Utf8ToWide(Text).size()); }

bool IsDropDownMessage(const TMessage& Message) {
  return Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN;
}

// Removes the character message a key that was handled as it went down would still deliver.
void DropPendingChar(HWND Window, WPARAM Char) {
  MSG pending;
  if (PeekMessage(&pending, Window, WM_CHAR, WM_CHAR, PM_NOREMOVE) && pending.wParam == Char)
    PeekMessage(&pending, Window, WM_CHAR, WM_CHAR, PM_REMOVE);
}

}  // namespace

// ==== Searching lists ===============================================================================

Integer TDBGridInplaceEdit::LocateStrings(TStrings* List, const String& Text, TLocateStringsOptionsWub Options) {
  const size_t length = Utf8Length(Text);
  for (Integer i = 0; i < List->GetCount(); ++i) {
    const String line = List->Get(i);
    const String compared = Options.Contains(lsoPartialKeyWub) ? CharacterPrefix(line, length) : line;
    if (LocaleCompareText(compared, Text) == 0) return i;
  }
  return -1;
}

// ==== Opening a list ================================================================================

void TDBGridInplaceEdit::DropDown() {
  TColumnWub* column = GetColumn();
  if (listVisible_ || !activeList_ || activeList_ != pickList_ || !column) return;
  FillPickList(column);
  if (IsMRUDroppedDown()) CloseUpMRUList(false);
  const TAlignment align = GetBiDiMode() == bdRightToLeft ? taRightJustify : taLeftJustify;
  const TPoint at = PositionDropDownForControl(this, pickList_, align);
  pickList_->SetBounds(at.X, at.Y, pickList_->GetWidth(), pickList_->GetHeight());
  pickList_->SetVisible(true);
  if (TSizeGripWub* grip = pickList_->GetSizeGrip()) grip->SetVisible(column->GetDropDownSizing());
  pickList_->SetSizeChanged(false);
  listVisible_ = true;
  Invalidate();
  if (IsShown()) ::SetFocus(GetHandle());
  if (TEditButtonControlWub* button = GetButtonControl(0)) button->SetLatchedDown(true);
  droppedDown_ = true;
}

// The column's pick list (as far as its key list reaches, when it has one), as many rows high as
// it has items up to DropDownRows, as wide as its widest item or the cell.
void TDBGridInplaceEdit::FillPickList(TColumnWub* Column) {
  TStrings* picks = Column->GetPickList();
  TStrings* keys = Column->GetKeyList();
  TStrings* items = pickList_->GetItems();
  const Integer count = keys->GetCount() > 0 ? std::min(keys->GetCount(), picks->GetCount()) : picks->GetCount();
  items->BeginUpdate();
  items->Clear();
  for (Integer i = 0; i < count; ++i) items->AddObject(picks->Get(i), picks->GetObject(i));
  items->EndUpdate();
  pickList_->SetColor(GetColor());
  pickList_->GetFont()->Assign(GetFont());
  pickList_->SetItemHeight(pickList_->GetTextHeight());
  const Integer rows = std::min<Integer>(count, Integer(Column->GetDropDownRows()));
  pickList_->SetWidth(GetWidth());
  pickList_->SetHeight(rows * pickList_->GetItemHeight() + 4);
  TField* field = Column->GetField();
  const String text = GetText();
  if (!field || field->IsNull()) pickList_->SetItemIndex(-1);
  else pickList_->SetItemIndex(keys->GetCount() > 0 ? picks->IndexOf(text) : items->IndexOf(text));
  Integer widest = 0;
  for (Integer i = 0; i < count; ++i)
    widest = std::max<Integer>(widest, TextExtentIn(pickList_->GetFont(), items->Get(i)).cx);
  pickList_->SetClientWidth(std::max(widest + 4, pickList_->GetClientWidth()));
}

// ==== Closing a list ================================================================================

// A list that had the focus gives it back to the editor, where the grid's keys go; a list closed
// because the focus went elsewhere leaves it there.
void TDBGridInplaceEdit::CloseUp(bool Accept) {
  if (activeList_ && activeList_->HandleAllocated() && IsWindowWithin(::GetFocus(), activeList_) && IsShown())
    ::SetFocus(GetHandle());
  if (!listVisible_) return;
  if (TEditButtonControlWub* button = GetButtonControl(0)) button->SetLatchedDown(false);
  if (closeLock_) return;
  if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  TColumnWub* column = GetColumn();
  const Integer chosen = pickList_->GetItemIndex();
  if (column && pickList_->GetSizeChanged()) {
    column->SetDropDownRows(Cardinal(pickList_->GetClientHeight() / std::max<Integer>(pickList_->GetItemHeight(), 1)));
    column->SetDropDownWidth(pickList_->GetWidth());
  }
  SetWindowPos(pickList_->GetHandle(), nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  pickList_->SetVisible(false);
  droppedDown_ = listVisible_ = false;
  lookupSource_->SetDataSet(nullptr);
  Invalidate();
  if (column && Accept) AcceptPickListItem(column, chosen);
  else SetText(GetDBGrid()->GetEditorValueText());
}

// The chosen item becomes the editor's text and the grid's editor text.
void TDBGridInplaceEdit::AcceptPickListItem(TColumnWub* Column, Integer Index) {
  if (Index < 0 || !GetDBGrid()->CanEditModify()) return;
  const String item = pickList_->GetItems()->Get(Index);
  SetText(item);
  GetDBGrid()->SetEditorValueText(item);
  RecomputeImageIndex();
}

void TDBGridInplaceEdit::PickListMouseUp(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button == mbLeft) CloseUp(PtInRect(pickList_->GetClientRect(), TPoint(X, Y)));
}

// ==== List keys =====================================================================================

void TDBGridInplaceEdit::HandleListKeys(TMessage& Message, TShiftState Shift) {
  const Word key = Word(Message.WParam);
  const bool alt = Shift.Contains(ssAlt);
  if (IsDropDownMessage(Message)) {
    if ((key == VK_RETURN || key == VK_ESCAPE) && listVisible_ && !alt) {
      CloseUp(key == VK_RETURN);
      DropPendingChar(GetHandle(), key);
      Message.WParam = 0;
      return;
    }
    if (key == VK_RETURN && Shift == TShiftState{ssCtrl} && !listVisible_) {
      DropDown();
      DropPendingChar(GetHandle(), '\n');
      Message.WParam = 0;
      return;
    }
    if ((key == VK_UP || key == VK_DOWN) && alt) {
      if (listVisible_) CloseUp(true);
      else DropDown();
      Message.WParam = 0;
      return;
    }
  }
  TColumnWub* column = GetColumn();
  if (Message.Msg == WM_CHAR && key > 31 && !listVisible_ && column && column->GetAutoDropDown()) DropDown();
  if (listVisible_ && Message.Msg == WM_KEYDOWN && IsListNavigationKey(key, Shift)) {
    SendMessage(activeList_->GetHandle(), Message.Msg, Message.WParam, Message.LParam);
    Message.WParam = 0;
    ShowBrowsedItem();
  }
}

// Page Up, Page Down, Up and Down without Shift, Ctrl+Home and Ctrl+End.
bool TDBGridInplaceEdit::IsListNavigationKey(Word Key, TShiftState Shift) {
  switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: return !Shift.Contains(ssShift);
    case VK_HOME:
    case VK_END: return Shift.Contains(ssCtrl);
    default: return false;
  }
}

// The item the list keys moved to shows in the editor; the grid keeps its editor text until the
// item is accepted, so that closing without it restores what was there.
void TDBGridInplaceEdit::ShowBrowsedItem() {
  const Integer index = pickList_->GetItemIndex();
  if (index < 0) return;
  const String item = pickList_->GetItems()->Get(index);
  if (item == GetText()) return;
  TCustomDBGridWub* grid = GetDBGrid();
  const String kept = grid->GetEditorValueText();
  SetText(item);
  grid->SetEditorValueText(kept);
  SelectAllText();
}

void TDBGridInplaceEdit::HandleMRUListKeys(TMessage& Message, TShiftState Shift) {
  const Word key = Word(Message.WParam);
  if (Message.Msg == WM_KEYDOWN && !Shift.Contains(ssAlt) && IsListNavigationKey(key, Shift - TShiftState{ssShift})) {
    SendMessage(mruListControl_->GetHandle(), Message.Msg, Message.WParam, Message.LParam);
    Message.WParam = 0;
  } else if (Message.Msg == WM_CHAR && (key == VK_RETURN || key == VK_ESCAPE)) {
    CloseUpMRUList(key == VK_RETURN);
    Message.WParam = 0;
  }
}

// ==== Searching while typing ========================================================================

void TDBGridInplaceEdit::ProcessTypedText(String& Text) {
  const bool backspace = Text == "\b";
  if (Text.empty() || (static_cast<unsigned char>(Text[0]) < 32 && !backspace)) return;
  TColumnWub* column = GetColumn();
  if (!column) return;
  if (editStyle_ == gesLookupList) {
    if (!backspace) SearchLookupList(column, Text);
    return;
  }
  const bool keyList = column->GetColumnKind() == ckKeyPickList;
  if (editStyle_ != gesPickList && !keyList) return;
  if (backspace && keyList) return;
  if (!GetDBGrid()->CanEditModify()) return;
  const String before = TextBeforeCaret(GetText(), GetSelStart());
  const String search = backspace ? WithoutLastCharacter(before) : before + Text;
  if (backspace && search.empty()) return;
  const Integer index = LocateStrings(column->GetPickList(), search, {lsoPartialKeyWub});
  if (index >= 0) {
    Text.clear();
    StartFieldEdit();
    const String item = column->GetPickList()->Get(index);
    ShowListText(item, Utf16Length(search));
    SetSelLength(Utf16Length(item) - Utf16Length(search));
    if (listVisible_) pickList_->SetItemIndex(pickList_->GetItems()->IndexOf(item));
  } else if (keyList) {
    Text.clear();
    if (!column->GetOnNotInList()) return;
    StartFieldEdit();
    ShowListText(search, Utf16Length(search));
    if (listVisible_) pickList_->SetItemIndex(-1);
  }
}

// The typed text (with what stands before the caret) finds the first record whose result starts
// with it, without regard to case: the cell shows that result, the rest of it selected, and the
// record's keys become the grid's edit value. A text found nowhere is taken only when the column
// hears of unlisted texts, and then has no key, so no key of another record is written with it.
void TDBGridInplaceEdit::SearchLookupList(TColumnWub* Column, String& Text) {
  TField* field = Column->GetField();
  TDataSet* lookup = Column->LookupDataSet();
  TCustomDBGridWub* grid = GetDBGrid();
  if (!field || !lookup || !lookup->GetActive() || !grid->CanEditModify() || !AllowsChange()) return;
  const String search = TextBeforeCaret(GetText(), GetSelStart()) + Text;
  Text.clear();
  const String resultField = field->GetLookupResultField();
  if (lookup->Locate(resultField, search, {loCaseInsensitive, loPartialKey})) {
    if (!StartFieldEdit()) return;
    const String result = lookup->FieldByName(resultField)->GetText();
    grid->SetEditorValue(lookup->GetFieldValues(field->GetLookupKeyFields()));
    ShowListText(result, Utf16Length(search));
    SetSelLength(Utf16Length(result) - Utf16Length(search));
  } else if (Column->GetOnNotInList() && StartFieldEdit()) {
    grid->SetEditorValue(Null());
    ShowListText(search, Utf16Length(search));
  }
}

// ==== After a deletion ==============================================================================

void TDBGridInplaceEdit::MatchListText() {
  TColumnWub* column = GetColumn();
  if (!column || !column->CanModify(true)) return;
  TCustomDBGridWub* grid = GetDBGrid();
  grid->SetEditorValueText(GetText());
  TField* field = column->GetField();
  TDataSet* lookup = column->LookupDataSet();
  if (editStyle_ != gesLookupList || !field || !lookup) return;
  if (lookup->Locate(field->GetLookupResultField(), GetText(), {loCaseInsensitive}))
    grid->SetEditorValue(lookup->GetFieldValues(field->GetLookupKeyFields()));
  else
    grid->SetEditorValue(Null());
}

// ==== Recent values =================================================================================

TMRUListboxWub* TDBGridInplaceEdit::MakeRecentValuesList() {
  auto* list = new TMRUListboxWub(this);
  list->SetVisible(false);
  list->SetCtl3D(false);
  list->SetParentCtl3D(false);
  list->SetSorted(true);
  list->SetParent(this);
  list->SetOnMouseUp(TMouseEvent::Bind<&TDBGridInplaceEdit::MRUListMouseUp>(this));
  return list;
}

void TDBGridInplaceEdit::MatchMRUItem(const String& Text, bool& Accept) {
  const String typed = GetText();
  const String head = CharacterPrefix(Text, Utf8Length(typed));
  Accept = (mruList_->GetCaseSensitive() ? LocaleCompareStr(head, typed) : LocaleCompareText(head, typed)) == 0;
  if (mruList_->GetOnItemFilter()) mruList_->GetOnItemFilter()(GetColumn(), Accept);
}

void TDBGridInplaceEdit::DropDownMRUList() {
  if (!mruList_) return;
  if (!mruListControl_) mruListControl_ = MakeRecentValuesList();
  TStrings* items = mruListControl_->GetItems();
  items->BeginUpdate();
  items->Clear();
  TStrings* recent = mruList_->GetItems();
  for (Integer i = 0; i < recent->GetCount(); ++i) {
    bool accept = false;
    MatchMRUItem(recent->Get(i), accept);
    if (accept) items->Add(recent->Get(i));
  }
  items->EndUpdate();
  const bool open = IsMRUDroppedDown();
  if (items->GetCount() == 0) {
    if (open) CloseUpMRUList(false);
    return;
  }
  if (!open) {
    mruListControl_->SetColor(GetColor());
    mruListControl_->GetFont()->Assign(GetFont());
    mruListControl_->SetItemHeight(mruListControl_->GetTextHeight());
    mruListControl_->SetItemIndex(-1);
    mruListControl_->SetWidth(std::max(mruList_->GetDropDownWidth(), GetWidth()));
  }
  mruListControl_->SetRowCount(std::min(items->GetCount(), mruList_->GetRows()));
  const TPoint at = PositionDropDownForControl(this, mruListControl_, taLeftJustify);
  mruListControl_->SetBounds(at.X, at.Y, mruListControl_->GetWidth(), mruListControl_->GetHeight());
  if (open) return;
  mruListControl_->SetVisible(true);
  mruListControl_->ArrangeScrollBar();
  if (TSizeGripWub* grip = mruListControl_->GetSizeGrip()) {
    grip->SetVisible(true);
    grip->SetOnParentResize(TNotifyEvent::Bind<&TDBGridInplaceEdit::RecentValuesListSized>(this));
  }
  mruList_->SetListOpen(true);
}

void TDBGridInplaceEdit::CloseUpMRUList(bool Accept) {
  if (!IsMRUDroppedDown()) return;
  if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  const bool hadFocus = IsWindowWithin(::GetFocus(), mruListControl_);
  const Integer chosen = mruListControl_->GetItemIndex();
  mruListControl_->SetVisible(false);
  if (hadFocus && IsShown()) ::SetFocus(GetHandle());
  if (mruList_) mruList_->SetListOpen(false);
  TCustomDBGridWub* grid = GetDBGrid();
  if (Accept && chosen >= 0 && !GetReadOnly() && grid->GetDataLink()->Edit()) {
    const String item = mruListControl_->GetItems()->Get(chosen);
    SetText(item);
    grid->SetEditorValueText(item);
    if (Focused()) SelectAllText();
  }
}

void TDBGridInplaceEdit::MRUListMouseUp(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button == mbLeft) CloseUpMRUList(PtInRect(mruListControl_->GetClientRect(), TPoint(X, Y)));
}

void TDBGridInplaceEdit::RecentValuesListSized(TObject*) {
  if (!IsMRUDroppedDown() || !mruList_) return;
  mruList_->SetRows(mruListControl_->GetRowCount());
  mruList_->SetDropDownWidth(mruListControl_->GetWidth());
}
