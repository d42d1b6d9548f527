// The drop-down lists of the data grid's cell editor: the pick list, the column's lookup list,
// the month calendar and the calculator opened under the cell and closed with or without their
// choice (a resized list remembered in its column, the calendar keeping the time of day, a
// calculator result that is no number changing nothing), the keys that open, close and drive a
// list, the search while typing in list columns (a whole character at a time), the list text after
// a deletion, and the column's recent values.

#include "grid/data/DBGridWubInplaceEdit.h"

#include <cmath>
#include <utility>

#include "grid/base/CalculatorWub.h"
#include "grid/base/WubLibVCL.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBLookupGridsWub.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/OwnMessages.h"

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

bool IsDropDownMessage(const TMessage& Message) { return Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN; }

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
  if (listVisible_ || !activeList_ || !column) return;
  if (activeList_ == lookupList_) {
    if (!FillLookupList(column)) return;
  } else if (activeList_ == pickList_) {
    FillPickList(column);
  } else if (activeList_ == monthCalendar_) {
    FillMonthCalendar(column);
  } else {
    FillCalculator();
  }
  if (IsMRUDroppedDown()) CloseUpMRUList(false);
  ShowActiveList(column);
  listVisible_ = true;
  Invalidate();
  if (IsShown()) ::SetFocus(GetHandle());
  if (TEditButtonControlWub* button = GetButtonControl(0)) button->SetLatchedDown(true);
  droppedDown_ = true;
}

// Under the editor (against its right edge when it reads right to left), above the form, shown
// without taking the activation; the lists the user may size show their grip and forget an
// earlier sizing.
void TDBGridInplaceEdit::ShowActiveList(TColumnWub* Column) {
  const TAlignment align = GetBiDiMode() == bdRightToLeft ? taRightJustify : taLeftJustify;
  ShowDropDownAt(activeList_, PositionDropDownForControl(this, activeList_, align));
  if (activeList_ == pickList_) {
    if (TSizeGripWub* grip = pickList_->GetSizeGrip()) grip->SetVisible(Column->GetDropDownSizing());
    pickList_->SetSizeChanged(false);
  } else if (activeList_ == lookupList_) {
    lookupList_->GetSizeGrip()->SetVisible(Column->GetDropDownSizing());
    lookupList_->SetSizedByUser(false);
  }
}

// The column's pick list (as far as its key list reaches, when it has one), as many rows high as
// it has items up to DropDownRows, as wide as its widest item or the cell.
void TDBGridInplaceEdit::FillPickList(TColumnWub* Column) {
  TStrings* picks = Column->GetPickList();
  TStrings* keys = Column->GetKeyList();
  TStrings* items = pickList_->GetItems();
  const Integer count = keys->GetCount() > 0 ? std::min(keys->GetCount(), picks->GetCount()) : picks->GetCount();
  TPickListFill wanted;
  for (Integer i = 0; i < count; ++i) {
    wanted.Lines.push_back(picks->Get(i));
    wanted.Objects.push_back(picks->GetObject(i));
  }
  TField* field = Column->GetField();
  Integer selected = !field || field->IsNull() ? -1 : picks->IndexOf(GetText());
  if (selected >= count) selected = -1;
  // The window keeps its items from the last drop when they are the same: refilling a long list
  // costs a message or two for every line. A list with nothing to select is filled afresh all the
  // same: kept lines keep the caret of the last drop, and Down would not start at the first line.
  if (selected < 0 || wanted.Lines != pickListFill_.Lines || wanted.Objects != pickListFill_.Objects ||
      items->GetCount() != count) {
    {
      items->BeginUpdate();
      auto endUpdate = Finally([items] { items->EndUpdate(); });
      items->Clear();
      for (Integer i = 0; i < count; ++i) items->AddObject(wanted.Lines[size_t(i)], wanted.Objects[size_t(i)]);
    }
    pickListFill_ = std::move(wanted);
  }
  pickList_->SetColor(GetColor());
  pickList_->GetFont()->Assign(GetFont());
  pickList_->SetItemHeight(pickList_->GetTextHeight());
  const Integer rows = std::min<Integer>(count, Integer(Column->GetDropDownRows()));
  pickList_->SetWidth(GetWidth());
  pickList_->SetHeight(rows * pickList_->GetItemHeight() + 4);
  pickList_->SetItemIndex(selected);
  pickList_->SetClientWidth(std::max(WidestPickListLine() + 4, pickList_->GetClientWidth()));
}

// Measured from the lines the list was filled with (reading them back from the window costs a
// message each), all on one device context, and again only when the lines or the font change.
Integer TDBGridInplaceEdit::WidestPickListLine() {
  const LOGFONT font = pickList_->GetFont()->MakeLogFont();
  if (pickListFill_.Widest >= 0 && pickListFill_.Font == font) return pickListFill_.Widest;
  pickListFill_.Font = font;
  pickListFill_.Widest = MeasureInFont(pickList_->GetFont(), [&](HDC dc) {
    Integer width = 0;
    for (const String& line : pickListFill_.Lines) {
      SIZE size{};
      GetTextExtentPoint32(dc, line, Integer(line.size()), &size);
      width = std::max<Integer>(width, size.cx);
    }
    return width;
  });
  return pickListFill_.Widest;
}

// The column's drop-down data grid over the lookup dataset, its key the grid's edit value: as
// many rows high as the dataset has records up to DropDownRows, as wide as DropDownWidth says
// (-1: as its columns need) and never narrower than the cell. Nothing opens without a lookup
// dataset.
bool TDBGridInplaceEdit::FillLookupList(TColumnWub* Column) {
  TDataSet* lookup = Column->LookupDataSet();
  TField* field = Column->GetField();
  if (!lookup || !field) return false;
  TPopupDataGridWub* list = lookupList_;
  TColumnDropDownBoxWub* box = Column->GetDropDownBox();
  list->SetColor(GetColor());
  list->GetFont()->Assign(GetFont());
  list->SetSpecRow(Column->GetDropDownSpecRow());
  const Integer rows = Integer(Column->GetDropDownRows());
  const Integer records = lookup->GetActive() && lookup->IsSequenced() ? lookup->GetRecordCount() : 0;
  list->SetRowCount(records > 0 && records < rows ? records : rows);
  list->SetShowTitles(Column->GetDropDownShowTitles());
  lookupSource_->SetDataSet(lookup);
  list->SetKeyField(field->GetLookupKeyFields());
  list->SetListField(Column->GetLookupDisplayFields());
  list->SetUseMultiTitle(box->GetUseMultiTitle());
  // Finding the cell's key in the list may free the grid and this editor with it.
  if (!Survives(this, [&] { list->SetListSource(lookupSource_.get()); })) return false;
  list->SetWidth(GetWidth());
  const Integer width = Column->GetDropDownWidth();
  if (width == -1)
    list->SetClientWidth(list->TotalColumnsWidth());
  else if (width > 0)
    list->SetWidth(width);
  list->SetWidth(std::max(list->GetWidth(), GetWidth()));
  if (!Survives(this, [&] { list->SetKeyValue(GetDBGrid()->GetEditorValue()); })) return false;
  listColumnsChanged_ = false;
  list->SetAutoFitColWidths(box->GetAutoFitColWidths());
  return true;
}

// Today for an empty cell; a text that is no date falls back on the field's value, or today.
void TDBGridInplaceEdit::FillMonthCalendar(TColumnWub* Column) {
  monthCalendar_->SetColor(GetColor());
  monthCalendar_->GetFont()->Assign(GetFont());
  TDateTime date = Date();
  const String text = GetText();
  if (!text.empty() && !TryStrToDateTime(text, date)) {
    TField* field = Column->GetField();
    date = field && !field->IsNull() && field->GetAsDateTime() != 0 ? field->GetAsDateTime() : Date();
  }
  monthCalendar_->SetDate(date);
}

// The cell's number (0 for an empty cell or a text that is none), in the grid's look; the
// editor's caret hides while the calculator takes the keys.
void TDBGridInplaceEdit::FillCalculator() {
  double value = 0;
  if (!TryStrToFloat(GetText(), value)) value = 0;
  calculator_->SetCalcValue(value);
  calculator_->SetCalcFlat(GetDBGrid()->GetFlat());
  if (HandleAllocated()) HideCaret(GetHandle());
  SetSelLength(0);
}

// ==== Closing a list ================================================================================

// A list that had the focus gives it back to the editor, where the grid's keys go; a list closed
// because the focus went elsewhere leaves it there. The list's value is read before it hides.
void TDBGridInplaceEdit::CloseUp(bool Accept) {
  if (activeList_ && activeList_->HandleAllocated() && IsWindowWithin(::GetFocus(), activeList_) && IsShown())
    ::SetFocus(GetHandle());
  if (!listVisible_) return;
  if (TEditButtonControlWub* button = GetButtonControl(0)) button->SetLatchedDown(false);
  if (closeLock_) return;
  if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  TColumnWub* column = GetColumn();
  const bool accept = Accept && column;
  if (activeList_ == lookupList_) {
    const Variant key = lookupList_->GetKeyValue();
    const String text = lookupList_->GetSelectedText();
    if (column) RememberLookupList(column);
    HideActiveList();
    if (accept)
      AcceptLookupListKey(column, key, text);
    else
      SetText(GetDBGrid()->GetEditorValueText());
  } else if (activeList_ == pickList_) {
    const Integer chosen = pickList_->GetItemIndex();
    if (column && pickList_->GetSizeChanged()) {
      column->SetDropDownRows(
          Cardinal(pickList_->GetClientHeight() / std::max<Integer>(pickList_->GetItemHeight(), 1)));
      column->SetDropDownWidth(pickList_->GetWidth());
    }
    HideActiveList();
    if (accept)
      AcceptPickListItem(chosen);
    else
      SetText(GetDBGrid()->GetEditorValueText());
  } else if (activeList_ == monthCalendar_) {
    const TDateTime date = monthCalendar_->GetDate();
    HideActiveList();
    if (accept) AcceptCalendarDate(column, date);
  } else {
    const Variant value = calculator_->GetCalcValue();
    HideActiveList();
    if (accept) AcceptCalculatorValue(column, value);
  }
}

void TDBGridInplaceEdit::HideActiveList() {
  HideDropDown(activeList_);
  droppedDown_ = listVisible_ = false;
  if (activeList_ == lookupList_) {
    lookupList_->SetAutoFitColWidths(false);
    lookupList_->SetListSource(nullptr);
  }
  lookupSource_->SetDataSet(nullptr);
  Invalidate();
  if (activeList_ == calculator_ && HandleAllocated()) ShowCaret(GetHandle());
}

// A lookup list the user sized is remembered by its column, and the special row's texts follow
// its columns when the user moved them.
void TDBGridInplaceEdit::RememberLookupList(TColumnWub* Column) {
  if (lookupList_->IsSizedByUser()) {
    Column->SetDropDownRows(Cardinal(lookupList_->GetRowCount()));
    Column->SetDropDownWidth(lookupList_->GetWidth());
  }
  if (listColumnsChanged_) Column->GetDropDownSpecRow()->SetCellsText(lookupList_->GetSpecRow()->GetCellsText());
}

// The chosen record's keys become the grid's edit value and its text the editor's; the key
// fields are written when the cell is left. A failure to start editing shows the field's text.
void TDBGridInplaceEdit::AcceptLookupListKey(TColumnWub* Column, const Variant& Key, const String& Text) {
  TCustomDBGridWub* grid = GetDBGrid();
  // Starting the edit may free the grid, and this editor with it (the dataset's BeforeEdit).
  TComponentLife life(this);
  const bool editable = HasModifiableKeyFieldsOf(Column) && grid->CanEditModify();
  if (!life.IsAlive()) return;
  if (editable) {
    auto failed = OnFailure([&] { SetText(Column->GetField()->GetText() + " "); });
    if (Column->CanModify(true) && grid->GetDataLink()->GetEditing()) {
      grid->GetDataLink()->MarkModified();
      grid->SetEditorValue(Key);
      grid->SetEditorValueText(Text);
    }
  }
  SetText(Text);
  SelectAllText();
}

// The chosen item becomes the editor's text and the grid's editor text.
void TDBGridInplaceEdit::AcceptPickListItem(Integer Index) {
  if (Index < 0 || !GetDBGrid()->CanEditModify()) return;
  const String item = pickList_->GetItems()->Get(Index);
  SetText(item);
  GetDBGrid()->SetEditorValueText(item);
  RecomputeImageIndex();
}

// The chosen day with the time of day the field held.
void TDBGridInplaceEdit::AcceptCalendarDate(TColumnWub* Column, TDateTime Date) {
  if (!Column->CanModify(true) || !GetDBGrid()->CanEditModify()) return;
  TDateTime old = 0;
  if (!TryStrToDateTime(Column->GetField()->GetText(), old)) old = 0;
  const TDateTime value = std::trunc(Date) + (old - std::trunc(old));
  Column->UpdateDataValues(DateToStr(Date), VarFromDateTime(value), false);
}

// A result that is not a number (the calculator's error) changes nothing.
void TDBGridInplaceEdit::AcceptCalculatorValue(TColumnWub* Column, const Variant& Value) {
  switch (VarType(Value)) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency: break;
    default: return;
  }
  if (!Column->CanModify(true) || !GetDBGrid()->CanEditModify()) return;
  SetText(FloatToStr(Value.AsDouble()));
  GetDBGrid()->SetEditorValueText(GetText());
  SelectAllText();
}

void TDBGridInplaceEdit::PickListMouseUp(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button == mbLeft) CloseUp(PtInRect(pickList_->GetClientRect(), TPoint(X, Y)));
}

void TDBGridInplaceEdit::LookupListCloseUp(TObject*, bool Accept) { CloseUp(Accept); }

void TDBGridInplaceEdit::LookupListColumnsChanged(TObject*, Integer, Integer) { listColumnsChanged_ = true; }

// ==== List keys =====================================================================================

void TDBGridInplaceEdit::HandleListKeys(TMessage& Message, TShiftState Shift) {
  const Word key = Word(Message.WParam);
  const bool alt = Shift.Contains(ssAlt);
  const bool calculator = listVisible_ && activeList_ == calculator_;
  if (IsDropDownMessage(Message)) {
    if ((key == VK_RETURN || key == VK_ESCAPE) && listVisible_ && !alt && !calculator) {
      // The key's character goes first: closing may read the queue.
      DropKeyChar(GetHandle(), key);
      CloseUp(key == VK_RETURN && IsListTextAccepted());
      Message.WParam = 0;
      return;
    }
    if (key == VK_RETURN && Shift == TShiftState{ssCtrl} && !listVisible_) {
      DropKeyChar(GetHandle(), key);
      DropDown();
      Message.WParam = 0;
      return;
    }
    if ((key == VK_UP || key == VK_DOWN) && alt) {
      if (listVisible_)
        CloseUp(true);
      else
        DropDown();
      Message.WParam = 0;
      return;
    }
  }
  TColumnWub* column = GetColumn();
  if (Message.Msg == WM_CHAR && key > 31 && !listVisible_ && column && column->GetAutoDropDown()) DropDown();
  if (calculator) {
    PassKeyToCalculator(Message);
    return;
  }
  if (listVisible_ && Message.Msg == WM_KEYDOWN && IsListNavigationKey(key, Shift, activeList_ == monthCalendar_)) {
    const WPARAM sent = std::exchange(Message.WParam, 0);
    // The list's handlers may free the grid, and this editor with it, as the list moves.
    if (Survives(this, [&] { SendMessage(activeList_->GetHandle(), Message.Msg, sent, Message.LParam); }))
      ShowBrowsedItem();
  }
}

// Enter in a lookup list takes the choice unless the column hears of unlisted texts and the
// editor's text names no record.
bool TDBGridInplaceEdit::IsListTextAccepted() {
  TColumnWub* column = GetColumn();
  if (activeList_ != lookupList_ || !column || !column->GetOnNotInList()) return true;
  TDataSet* lookup = column->LookupDataSet();
  TField* field = column->GetField();
  return lookup && field && lookup->Locate(field->GetLookupResultField(), GetText(), {loCaseInsensitive});
}

// The open calculator takes the typed characters, Backspace, Enter and Escape (Escape closes it
// as its key goes down); no key of the editor's reaches the grid meanwhile.
void TDBGridInplaceEdit::PassKeyToCalculator(TMessage& Message) {
  const WPARAM key = Message.WParam;
  if (Message.Msg == WM_CHAR && ((key >= 32 && key <= 126) || key == VK_BACK || key == VK_RETURN))
    SendMessage(calculator_->GetHandle(), WM_CHAR, key, Message.LParam);
  else if (Message.Msg == WM_KEYDOWN && key == VK_ESCAPE) {
    DropKeyChar(GetHandle(), key);
    SendMessage(calculator_->GetHandle(), WM_KEYDOWN, key, Message.LParam);
  }
  Message.WParam = 0;
}

// Page Up, Page Down, Up and Down without Shift, Ctrl+Home and Ctrl+End; Left and Right too when
// Sideways (the calendar).
bool TDBGridInplaceEdit::IsListNavigationKey(Word Key, TShiftState Shift, bool Sideways) {
  switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: return !Shift.Contains(ssShift);
    case VK_HOME:
    case VK_END: return Shift.Contains(ssCtrl);
    case VK_LEFT:
    case VK_RIGHT: return Sideways;
    default: return false;
  }
}

// The item or record the list keys moved to shows in the editor; the grid keeps its editor text
// until the choice is accepted, so that closing without it restores what was there.
void TDBGridInplaceEdit::ShowBrowsedItem() {
  String item;
  if (activeList_ == lookupList_) {
    item = lookupList_->GetSelectedText();
  } else if (activeList_ == pickList_) {
    const Integer index = pickList_->GetItemIndex();
    if (index < 0) return;
    item = pickList_->GetItems()->Get(index);
  } else {
    return;
  }
  if (item == GetText()) return;
  TCustomDBGridWub* grid = GetDBGrid();
  const String kept = grid->GetEditorValueText();
  SetText(item);
  grid->SetEditorValueText(kept);
  SelectAllText();
}

void TDBGridInplaceEdit::HandleMRUListKeys(TMessage& Message, TShiftState Shift) {
  const Word key = Word(Message.WParam);
  if (Message.Msg == WM_KEYDOWN && !Shift.Contains(ssAlt) &&
      IsListNavigationKey(key, Shift - TShiftState{ssShift}, false)) {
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
    FollowOpenList();
  } else if (Column->GetOnNotInList() && StartFieldEdit()) {
    grid->SetEditorValue(Null());
    ShowListText(search, Utf16Length(search));
    FollowOpenList();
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
  // The column's filter handler may free the grid, and this editor with it.
  TComponentLife life(this);
  const bool complete = mruList_->CollectMatchingItems(items, [&](const String& Item) {
    bool accept = false;
    MatchMRUItem(Item, accept);
    if (!life.IsAlive()) return TMRUListWub::TItemMatch::Stop;
    return accept ? TMRUListWub::TItemMatch::Take : TMRUListWub::TItemMatch::Leave;
  });
  if (!life.IsAlive()) return;
  // A key waiting to be typed stopped the filtering: whoever listens hears the list should close.
  if (!complete) mruList_->RequestCloseUp(false);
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
