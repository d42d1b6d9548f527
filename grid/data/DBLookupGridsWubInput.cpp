// The lookup grid's input: keys that move the selection through the list and onto the special
// row, typed characters that search the list field, the mouse that picks and drags through the
// records (scrolling them on the timer beyond the list), the wheel and the window's messages.

#include <algorithm>

#include "grid/data/DBLookupGridsWub.h"
#include "platform/rtl/CodePage.h"
#include "grid/data/DBGridWubDataLink.h"
#include "platform/classes/LifeWatch.h"

namespace {

// The grid's scroll timer, which the lookup grid runs while the mouse drags beyond its list.
constexpr UINT_PTR kTrackTimer = 1;

// When the last search character was typed, in any lookup grid of the program.
DWORD lastSearchTick = 0;

bool IsSearchableField(TField* Field) {
  const TFieldKind kind = Field->GetFieldKind();
  const TFieldType type = Field->GetDataType();
  return (kind == fkData || kind == fkInternalCalc) && (type == ftString || type == ftWideString);
}

}  // namespace

void TDBLookupGridWub::DescribeMessages(TMessageMapBuilder<TDBLookupGridWub>& M) {
  M.On<&TDBLookupGridWub::WMGetDlgCode>(WM_GETDLGCODE)
      .On<&TDBLookupGridWub::WMSetFocus>(WM_SETFOCUS)
      .On<&TDBLookupGridWub::WMKillFocus>(WM_KILLFOCUS)
      .On<&TDBLookupGridWub::WMSize>(WM_SIZE)
      .On<&TDBLookupGridWub::WMVScroll>(WM_VSCROLL)
      .On<&TDBLookupGridWub::WMTimer>(WM_TIMER)
      .On<&TDBLookupGridWub::CMHintShow>(CM_HINTSHOW);
}

// ==== Keys ========================================================================================

void TDBLookupGridWub::KeyDown(Word& Key, TShiftState Shift) {
  const bool horzBar = HandleAllocated() && (GetWindowLong(GetHandle(), GWL_STYLE) & WS_HSCROLL) != 0;
  const bool moveKey = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_HOME || Key == VK_END || Key == VK_UP ||
                       Key == VK_DOWN || ((Key == VK_LEFT || Key == VK_RIGHT) && !horzBar);
  if (!moveKey || !CanModifyKey()) {
    TCustomDBGridWub::KeyDown(Key, Shift);
    return;
  }
  TWinControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  MoveInList(Key, Shift);
  Key = 0;
}

// Makes the key value's record the list's current one; false when it is not among the records the
// grid shows. Over an in-memory table the list stays where locating the key left it.
bool TDBLookupGridWub::MoveToKeyRow() {
  if (HasMemTable()) return true;
  Integer row = KeyRowInWindow();
  if (row < 0) return false;
  GetDataLink()->MoveBy(row - GetDataLink()->GetActiveRecord());
  return true;
}

// The list dataset's handlers (its AfterScroll, say) may free this grid as the list moves (the
// program closing the form the grid's owner sits on): nothing of the grid is touched after that.
void TDBLookupGridWub::MoveInList(Word Key, TShiftState) {
  searchText_.clear();
  TDataSet* list = ListDataSet();
  const bool special = specRow_->GetVisible(), onSpecial = special && specRow_->GetSelected();
  const bool up = Key == VK_UP || Key == VK_PRIOR || Key == VK_LEFT;
  TComponentLife life(this);
  if (special && up && Key != VK_HOME && (onSpecial || list->GetBof())) {
    SelectSpecRow();
    if (life.IsAlive()) list->First();
    return;
  }
  if ((onSpecial && !up) || Key == VK_HOME || Key == VK_END) {
    if (Key == VK_END)
      list->Last();
    else
      list->First();
    if (life.IsAlive()) SelectCurrent();
    return;
  }
  const bool keyRowShown = MoveToKeyRow();
  if (!life.IsAlive()) return;
  if (!keyRowShown) {
    // Nothing chosen yet: the list starts at its first record, which the key chooses.
    const bool nothingChosen = VarIsNull(keyValue_);
    KeyValueChanged();
    if (life.IsAlive() && nothingChosen && !list->IsEmpty()) SelectCurrent();
    return;
  }
  const Integer rows = std::max<Integer>(1, rowCount_);
  const Integer delta = Key == VK_PRIOR ? -rows : Key == VK_NEXT ? rows : up ? -1 : 1;
  const Integer moved = list->MoveBy(delta);
  if (!life.IsAlive()) return;
  if (moved == 0 && up && special && !specRow_->GetSelected())
    SelectSpecRow();
  else
    SelectCurrent();
}

// ==== Incremental search ==========================================================================

// A character beyond the basic plane comes as two WM_CHAR messages: the second half is taken from
// the queue, so the search always gets whole characters.
void TDBLookupGridWub::KeyPress(WideChar& Key) {
  TWinControl::KeyPress(Key);
  if (Key == 0) return;
  char32_t ch = Key;
  if (IsLowSurrogate(ch)) return;
  if (IsHighSurrogate(ch)) {
    // A first half alone is dropped; what comes after it is read as it was typed.
    MSG trail{};
    if (!HandleAllocated() || !PeekSurrogateTrail(GetHandle(), Key, trail, PM_REMOVE)) return;
    ch = JoinSurrogates(ch, char32_t(trail.wParam));
  }
  String typed;
  Utf8Append(typed, ch);
  ProcessSearchKey(typed);
}

void TDBLookupGridWub::ProcessSearchKey(const String& Character) {
  if (!listField_ || !IsSearchableField(listField_) || Character.empty()) return;
  if (Character == "\b" || Character == "\x1b") {
    searchText_.clear();
    return;
  }
  if (static_cast<unsigned char>(Character.front()) < 32 || !CanModifyKey()) return;
  const DWORD now = DWORD(GetMessageTime());  // when the key was typed
  if (now - lastSearchTick > SearchPause) searchText_.clear();
  lastSearchTick = now;
  if (Integer(Utf8Length(searchText_)) >= MaxSearchLength) return;
  const String candidate = searchText_ + Character;
  TDataSet* list = ListDataSet();
  bool found = false;
  try {
    found = list->Locate(listField_->GetFieldName(), candidate, TLocateOptions{loCaseInsensitive, loPartialKey});
  } catch (const Exception&) {
    // The list dataset may refuse a text longer than its field: the search goes on with it.
    searchText_ = candidate;
    return;
  }
  if (!found) return;
  searchText_ = candidate;
  // A key the data side refuses reaches the person as it does from the arrows and the mouse.
  SelectKeyValue(list->GetFieldValues(keyFieldName_));
}

// ==== Mouse =======================================================================================

bool TDBLookupGridWub::IsRecordCellAt(Integer X, Integer Y) {
  TGridCoord cell = MouseToCell(X, Y);
  Integer areaCol = -1, areaRow = -1;
  if (cell.X < 0 || cell.Y < 0) return false;
  return GetCellType(cell.X, cell.Y, areaCol, areaRow) == (kCellAreaDataRow | kCellAreaDataColumn) &&
         areaRow < GetDataLink()->GetRecordCount();
}

bool TDBLookupGridWub::IsSpecRowAt(Integer X, Integer Y) {
  TGridCoord cell = MouseToCell(X, Y);
  Integer areaCol = -1, areaRow = -1;
  if (!specRow_->GetVisible() || cell.X < 0 || cell.Y < 0) return false;
  return (GetCellType(cell.X, cell.Y, areaCol, areaRow) & 0xFF00) == kCellAreaFilterRow;
}

void TDBLookupGridWub::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const bool dataCell = IsRecordCellAt(X, Y), specCell = IsSpecRowAt(X, Y);
  if (!dataCell && !specCell) {
    TCustomDBGridWub::MouseDown(Button, Shift, X, Y);
    return;
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  searchText_.clear();
  if (CanTakeFocus()) {
    SetFocus();
    if (!focused_) return;
  }
  if (!CanModifyKey()) return;
  if (Shift.Contains(ssDouble)) {
    if (dataCell && MouseToCell(X, Y).Y == TCustomGridWub::GetRow()) DblClick();
    return;
  }
  StartTracking();
  SelectAt(Y);
}

void TDBLookupGridWub::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (!tracking_) {
    TCustomDBGridWub::MouseMove(Shift, X, Y);
    return;
  }
  if (!SelectAt(Y)) return;
  lastMouseY_ = Y;
  TimerScroll();
  TWinControl::MouseMove(Shift, X, Y);
}

void TDBLookupGridWub::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (!tracking_) {
    TCustomDBGridWub::MouseUp(Button, Shift, X, Y);
    return;
  }
  StopTracking();
  if (Y >= TitleHeight() && !SelectAt(Y)) return;
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TDBLookupGridWub::StartTracking() {
  tracking_ = true;
  if (!GetMouseCapture()) SetMouseCapture(true);
}

void TDBLookupGridWub::StopTracking() {
  tracking_ = false;
  StopScrollTimer();
  trackInterval_ = -1;
  if (GetMouseCapture()) SetMouseCapture(false);
}

// The special row's band picks it; above the records nothing; below them the last row shown.
bool TDBLookupGridWub::SelectAt(Integer Y, bool RetryRefused) {
  const Integer specRowIndex = GetTitleRowCount(), firstDataRow = GetFixedRowCount();
  const Integer firstCol = GetFixedCols();
  TComponentLife life(this);
  if (specRow_->GetVisible()) {
    TRect band = CellRect(firstCol, specRowIndex);
    if (Y >= band.Top && Y < band.Bottom) {
      if (RetryRefused || !IsRefusedKey(specRow_->GetValue())) SelectSpecRow();
      return life.IsAlive();
    }
  }
  TRect first = CellRect(firstCol, firstDataRow);
  if (Y < first.Top || !listActive_) return true;
  Y = std::min<Integer>(Y, GetClientHeight() - 1);
  TGridCoord cell = MouseToCell(first.Left, Y);
  Integer row = cell.Y - firstDataRow;
  TGridDataLinkWub* link = GetDataLink();
  // An in-memory table's rows are its records; otherwise the rows are the link's window.
  if (HasMemTable()) {
    TDataSet* list = ListDataSet();
    if (cell.Y < firstDataRow || row >= list->GetRecordCount()) return true;
    list->SetRecNo(row + 1);
  } else {
    if (cell.Y < firstDataRow || row >= link->GetRecordCount()) return true;
    link->MoveBy(row - link->GetActiveRecord());
  }
  if (!life.IsAlive()) return false;
  if (RetryRefused || !IsRefusedKey(ListDataSet()->GetFieldValues(keyFieldName_))) SelectCurrent();
  return life.IsAlive();
}

// ==== Scrolling while the mouse drags beyond the list ============================================

void TDBLookupGridWub::TimerScroll() {
  const Integer height = GetClientHeight();
  Integer distance = 0;
  bool up = false;
  if (lastMouseY_ < 0) {
    up = true;
    distance = -lastMouseY_;
  } else if (lastMouseY_ >= height) {
    distance = lastMouseY_ - height + 1;
  } else {
    StopScrollTimer();
    trackInterval_ = -1;
    return;
  }
  TDataSet* list = ListDataSet();
  if (up && specRow_->GetVisible() && list->GetBof())
    SelectSpecRow();
  else if (list->MoveBy(up ? -1 : 1) != 0)
    SelectCurrent();
  const Integer interval = std::max<Integer>(0, 200 - 15 * distance);
  if (interval != trackInterval_) {
    StopScrollTimer();
    StartScrollTimer(interval);
    trackInterval_ = interval;
  }
}

void TDBLookupGridWub::WMTimer(TMessage& Message) {
  if (Message.WParam == kTrackTimer && tracking_)
    TimerScroll();
  else
    InheritedMessage<TDBLookupGridWub>(Message);
}

// Over an in-memory table the data grid's wheel scrolls the rows, unless Shift is held.
bool TDBLookupGridWub::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (HasMemTable() && !Shift.Contains(ssShift)) return TCustomDBGridWub::DoMouseWheelDown(Shift, MousePos);
  Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  return true;
}

bool TDBLookupGridWub::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (HasMemTable() && !Shift.Contains(ssShift)) return TCustomDBGridWub::DoMouseWheelUp(Shift, MousePos);
  Perform(WM_VSCROLL, SB_LINEUP, 0);
  return true;
}

// ==== Messages ====================================================================================

void TDBLookupGridWub::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TDBLookupGridWub::WMSetFocus(TMessage& Message) {
  focused_ = true;
  InheritedMessage<TDBLookupGridWub>(Message);
  Invalidate();
}

void TDBLookupGridWub::WMKillFocus(TMessage& Message) {
  focused_ = false;
  InheritedMessage<TDBLookupGridWub>(Message);
  Invalidate();
}

void TDBLookupGridWub::CMHintShow(TMessage& Message) {
  InheritedMessage<TDBLookupGridWub>(Message);
  if (auto* info = reinterpret_cast<THintInfo*>(Message.LParam)) info->HintStr = GetHint();
}
