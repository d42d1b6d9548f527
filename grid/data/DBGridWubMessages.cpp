// The data grid's reactions to messages that no single feature owns: the cursors it shows, Esc
// wanted while a record is being changed, the edit actions' tests, finding columns by field name,
// and incremental search (typed text found in the current column, ended by timer 2 after a pause).

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubInternal.h"
#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DbUtilsWub.h"
#include "grid/data/DBGridWubImpExp.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdActns.h"

namespace {

constexpr UINT_PTR kIncSearchTimer = 2;
// Incremental search by a search text's options: ignore case, the cells' display text (numbers:
// the field's text), stop when Esc waits.
constexpr Byte kIncSearchOptions = kLocateIgnoreCase | kLocateDisplayText | kLocateStopOnEsc;
constexpr Byte kIncSearchNumberOptions = kLocateIgnoreCase | kLocateStopOnEsc;

// A standard edit action as the grid's edit action and the command of it that the grid runs
// (1 cut, 2 copy, 3 paste, 4 delete, 5 select all); false for any other action.
bool GridEditActionOf(TBasicAction* Action, TDBGridWubEditAction& Kind, Integer& Command) {
  if (dynamic_cast<TEditCopy*>(Action))
    Kind = geaCopyWub, Command = 2;
  else if (dynamic_cast<TEditPaste*>(Action))
    Kind = geaPasteWub, Command = 3;
  else if (dynamic_cast<TEditCut*>(Action))
    Kind = geaCutWub, Command = 1;
  else if (dynamic_cast<TEditSelectAll*>(Action))
    Kind = geaSelectAllWub, Command = 5;
  else if (dynamic_cast<TEditDelete*>(Action))
    Kind = geaDeleteWub, Command = 4;
  else
    return false;
  return true;
}

}  // namespace

// ==== Columns by field name =======================================================================

TColumnWub* TCustomDBGridWub::FindColumnByFieldName(const String& Name) const {
  for (Integer i = 0; i < columns_->GetCount(); ++i)
    if (AnsiSameText(columns_->GetItem(i)->GetFieldName(), Name)) return columns_->GetItem(i);
  return nullptr;
}

TColumnWub* TCustomDBGridWub::ColumnByFieldName(const String& Name) const {
  TColumnWub* column = FindColumnByFieldName(Name);
  if (!column) throw EInvalidGridOperationWub(Format("字段名 '%s' 没有找到", {Name}));
  return column;
}

// ==== Incremental search ==========================================================================

bool TCustomDBGridWub::LocateText(const String& FieldName, const String& Text, Byte Options,
                                  TLocateDirectionWub Direction, TLocateMatchWub Matching) {
  return center_ ? center_->LocateText(this, FieldName, Text, Options, Direction, Matching)
                 : LocateGridText(this, FieldName, Text, Options, Direction, Matching);
}

void TCustomDBGridWub::ShowFindDialog(const String& Text, const String& Text2, bool Modal) {
  if (center_)
    center_->ShowFindDialog(this, Text, Text2, Modal);
  else
    ShowInstalledFindDialog(this, Text, String(), Modal);
}

void TCustomDBGridWub::IncSearch(const String& AddText, Integer Interval, TLocateDirectionWub Mode) {
  if (!dataLink_->GetActive()) return;
  String next = incSearchText_ + AddText;
  bool found = false;
  TColumnWub* column = CurrentColumn();
  if (!next.empty() && column) {
    LockUpdates();
    auto unlock = Finally([&] { UnlockUpdates(); });
    auto moving = RaiseFlag(incSearchMoving_);
    TField* field = column->GetField();
    const bool number = field && IsNumericFieldType(field->GetDataType()) && center_ && center_->IsNumericIncSearch();
    found = LocateText(String(), next, number ? kIncSearchNumberOptions : kIncSearchOptions, Mode, lmStartWub);
    if (found) {
      // The text takes the letter case of the value found.
      String value = number ? field->GetAsString() : column->GetDisplayText();
      next = value.substr(0, Utf8Offset(value, Utf8Length(next)));
    }
  }
  // Over a table the record found shows in the middle of the rows, with the records around it.
  if (found && memTable_) ScrollToRow(GetRow() - VisibleDataRows() / 2, false);
  HideEditor();
  SetIncSearchState(true, found ? next : incSearchText_);
  incSearchInterval_ = Interval;
  StopIncSearchTimer();
  if (Interval >= 0) StartIncSearchTimer();
}

void TCustomDBGridWub::EndIncSearch() {
  if (!incSearchRunning_) return;
  StopIncSearchTimer();
  SetIncSearchState(false, String());
  if (options_.Contains(dgAlwaysShowEditor) && CanAlwaysShowEditor()) ShowEditor();
}

// Backspace takes back the last character typed (a whole character, however many bytes it holds).
void TCustomDBGridWub::IncSearchBackspace() {
  size_t length = Utf8Length(incSearchText_);
  SetIncSearchState(true, incSearchText_.substr(0, length > 0 ? Utf8Offset(incSearchText_, length - 1) : 0));
  StopIncSearchTimer();
  if (incSearchInterval_ >= 0) StartIncSearchTimer();
}

void TCustomDBGridWub::StartIncSearchTimer() {
  if (HandleAllocated()) SetTimer(GetHandle(), kIncSearchTimer, UINT(incSearchInterval_), nullptr);
}

void TCustomDBGridWub::StopIncSearchTimer() {
  if (HandleAllocated()) KillTimer(GetHandle(), kIncSearchTimer);
}

// The keys incremental search takes while it runs, and Ctrl+F; answers whether the key was taken.
bool TCustomDBGridWub::IncSearchKeyDown(Word Key, TShiftState Shift) {
  const bool ctrl = Shift.Contains(ssCtrl), plain = Shift.IsEmpty();
  if (ctrl && Key == 'F' && !Shift.Contains(ssShift) && !Shift.Contains(ssAlt)) return FindKeyDown(String());
  if (!incSearchRunning_) return false;
  if (plain && (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_F2)) {
    EndIncSearch();
    return true;
  }
  if (plain && Key == VK_BACK) {
    IncSearchBackspace();
    return true;
  }
  if (ctrl && Key == VK_RETURN) {
    IncSearch(String(), incSearchInterval_, Shift.Contains(ssShift) ? ldUpWub : ldDownWub);
    return true;
  }
  if (ctrl && Key == 'V' && Clipboard()->HasFormat(CF_TEXT)) {
    IncSearch(Clipboard()->GetAsText(), incSearchInterval_, ldAllWub);
    return true;
  }
  return false;
}

// Ctrl+F: incremental search starts with dghIncSearch; a second Ctrl+F, or the first without
// dghIncSearch, opens the find dialog on Text with dghDialogFind. Answers whether it was taken.
bool TCustomDBGridWub::FindKeyDown(const String& Text) {
  const bool incSearch = optionsWub_.Contains(dghIncSearch), dialog = optionsWub_.Contains(dghDialogFind);
  if (incSearch && !(incSearchRunning_ && dialog)) {
    IncSearch(String(), -1, ldAllWub);
    return true;
  }
  if (!dialog) return false;
  if (incSearchRunning_) EndIncSearch();
  ShowFindDialog(Text, String(), GetFindDialogFlag());
  return true;
}

// Whether a typed character goes to incremental search rather than to the editor.
bool TCustomDBGridWub::IsIncSearchTyping(bool ColumnEditable) {
  if (!dataLink_->GetActive()) return false;
  TDataSetState state = dataLink_->GetDataSet()->GetState();
  if (state == dsEdit || state == dsInsert || state == dsSetKey) return false;
  return incSearchRunning_ || (optionsWub_.Contains(dghIncSearch) && !ColumnEditable) ||
         (optionsWub_.Contains(dghPreferIncSearch) && !options_.Contains(dgAlwaysShowEditor) && !GetEditorMode());
}

// ==== Messages ====================================================================================

void TCustomDBGridWub::WMTimerData(TMessage& Message) {
  if (Message.WParam == kIncSearchTimer) {
    EndIncSearch();
    return;
  }
  MouseTimer(Message);
}

// Esc belongs to the grid while its record is being changed: it cancels the change.
void TCustomDBGridWub::CMWantSpecialKeyData(TMessage& Message) {
  CMWantSpecialKey(Message);
  TDataSet* dataSet = dataLink_->GetActive() ? dataLink_->GetDataSet() : nullptr;
  if (Message.WParam == VK_ESCAPE && dataSet && (dataSet->GetModified() || dataLink_->IsModified())) Message.Result = 1;
}

void TCustomDBGridWub::WMGetDlgCodeData(TMessage& Message) {
  WMGetDlgCode(Message);
  if (optionsWub_.Contains(dghPreferIncSearch)) Message.Result |= DLGC_WANTCHARS;
}

// Over the indicator of a multi-select grid, where a press would not start moving records, the
// record-selection arrow; over the lower band of a title the column-selection arrow.
void TCustomDBGridWub::WMSetCursorData(TMessage& Message) {
  if (LOWORD(Message.LParam) == HTCLIENT && !IsDesigning() && dataLink_->GetActive() &&
      options_.Contains(dgMultiSelect)) {
    POINT sp;
    ::GetCursorPos(&sp);
    const TPoint p = ScreenToClient(sp);
    HCURSOR cursor = nullptr;
    if (!IsOverSizingBorder(p.X, p.Y)) {
      TGridCoord cell = MouseToCell(p.X, p.Y);
      TDataSet* dataSet = dataLink_->GetDataSet();
      if (cell.X >= 0 && cell.X < indicatorOffset_ && cell.Y >= GetFixedRowCount() && cell.Y < GetRowCount() &&
          !(dataSet->GetBof() && dataSet->GetEof()) && SelectionTypeAllowed(gstRecordBookmarks) &&
          !BeginRecordMoving(p.X, p.Y, true))
        cursor = GridCursor(UseRightToLeftAlignment() ? gcwLeft : gcwRight);
      else if (IsColumnSelectionPoint(p.X, p.Y))
        cursor = GridCursor(gcwDown);
    }
    if (cursor) {
      ::SetCursor(cursor);
      Message.Result = 1;
      return;
    }
  }
  WMSetCursor(Message);
}

// ==== Edit actions' tests =========================================================================

bool TCustomDBGridWub::CanCopy() const { return dataLink_->GetActive(); }

bool TCustomDBGridWub::CanPaste() {
  if (!dataLink_->GetActive() || readOnly_) return false;
  TDataSet* dataSet = dataLink_->GetDataSet();
  if (!dataSet->GetCanModify()) return false;
  TClipboard* clipboard = Clipboard();
  if (!clipboard->HasFormat(Word(DBGridWubClipboardFormats().VCLDBIF)) && !clipboard->HasFormat(CF_TEXT)) return false;
  return dataSet->GetState() == dsInsert || allowedOperations_.Contains(alopUpdateWub);
}

bool TCustomDBGridWub::CanCut() { return CanCopy() && CanDelete(); }

// ==== Edit actions ================================================================================

// The grid's own edit action for Action when the focused grid offers it (EditActions); false
// otherwise.
bool TCustomDBGridWub::OwnEditAction(TBasicAction* Action, TDBGridWubEditAction& Kind, Integer& Command) {
  return Focused() && GridEditActionOf(Action, Kind, Command) && editActions_.Contains(Kind);
}

// Dataset actions go to the data source; the standard edit actions the grid offers run its
// commands on the selection.
bool TCustomDBGridWub::ExecuteAction(TBasicAction* Action) {
  if (ExecuteDataSourceAction(GetDataSource(), Action)) return true;
  TDBGridWubEditAction kind = geaCopyWub;
  Integer command = 0;
  if (!OwnEditAction(Action, kind, command)) return TCustomGridWub::ExecuteAction(Action);
  RunEditCommand(command);
  return true;
}

bool TCustomDBGridWub::UpdateAction(TBasicAction* Action) {
  if (UpdateDataSourceAction(GetDataSource(), Action)) return true;
  TDBGridWubEditAction kind = geaCopyWub;
  Integer command = 0;
  auto* action = dynamic_cast<TCustomAction*>(Action);
  if (!action || !OwnEditAction(Action, kind, command)) return TCustomGridWub::UpdateAction(Action);
  action->SetEnabled(CanRunEditCommand(kind));
  return true;
}
