// The in-place editor of TCustomGridWub and the grid's side of it: when the editor exists, is
// loaded, shown over the current cell, moved and hidden, and how its text goes back to the cell.

#include <climits>

#include "grid/base/GridsWub.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TInplaceEdit)
VCL_IMPLEMENT_MESSAGES(TInplaceEdit)

// ==== the editor =================================================================================

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  SetParentCtl3D(false);
  SetCtl3D(false);
  SetTabStop(false);
  SetBorderStyle(bsNone);
  SetDoubleBuffered(false);
}

void TInplaceEdit::DescribeMessages(TMessageMapBuilder<TInplaceEdit>& M) {
  M.On<&TInplaceEdit::WMGetDlgCode>(WM_GETDLGCODE)
      .On<&TInplaceEdit::CMShowingChanged>(CM_SHOWINGCHANGED)
      .On<&TInplaceEdit::WMEditing>(WM_PASTE)
      .On<&TInplaceEdit::WMEditing>(WM_CUT)
      .On<&TInplaceEdit::WMEditing>(WM_CLEAR);
}

void TInplaceEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  Params.Style |= ES_MULTILINE;
}

// Focused as a control of its form, the editor would become the form's active control and the grid
// would no longer count as focused, so it would stop reloading the editor when the cell's value
// changes. The editor's window takes the keyboard instead; its focus handling keeps the grid the
// form's focused control.
void TInplaceEdit::SetFocus() {
  if (::GetParentForm(this))
    ::SetFocus(GetHandle());
  else
    TCustomMaskEdit::SetFocus();
}

void TInplaceEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
      // The grid stays the form's focused control while its editor has the keyboard.
      if (TCustomForm* form = ::GetParentForm(this)) {
        if (!form->SetFocusedControl(grid_)) return;
        TControl::WndProc(Message);
        return;
      }
      break;
    case WM_LBUTTONDOWN:
      // A click on the grid quickly followed by one on the editor that just appeared is a double
      // click.
      if (DWORD(GetMessageTime()) - clickTime_ < GetDoubleClickTime()) Message.Msg = WM_LBUTTONDBLCLK;
      clickTime_ = 0;
      break;
  }
  TCustomMaskEdit::WndProc(Message);
}

void TInplaceEdit::DropSelection() {
  if (HandleAllocated()) SendMessage(GetHandle(), EM_SETSEL, WPARAM(INT_MAX), LPARAM(-1));
}

void TInplaceEdit::SelectAllText() {
  if (HandleAllocated()) SendMessage(GetHandle(), EM_SETSEL, 0, LPARAM(-1));
}

bool TInplaceEdit::IsShown() { return HandleAllocated() && IsWindowVisible(GetHandle()); }

void TInplaceEdit::FocusIfShown() {
  if (IsShown()) ::SetFocus(GetHandle());
}

void TInplaceEdit::HideWindow() {
  if (!IsShown()) return;
  Invalidate();
  const bool hadFocus = GetFocus() == GetHandle();
  SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE);
  if (hadFocus && grid_ && grid_->HandleAllocated()) ::SetFocus(grid_->GetHandle());
}

void TInplaceEdit::InternalMoveTo(const TRect& Rect, bool Redraw) {
  if (IsRectEmpty(Rect)) {
    HideWindow();
    return;
  }
  HWND h = GetHandle();
  Redraw = Redraw || !IsWindowVisible(h);
  Invalidate();
  SetWindowPos(h, nullptr, int(Rect.Left), int(Rect.Top), int(Rect.GetWidth()), int(Rect.GetHeight()),
               SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOZORDER);
  AdjustTextMargins();
  if (Redraw) Invalidate();
  if (grid_ && grid_->IsFocusedControl()) ::SetFocus(h);
}

void TInplaceEdit::AdjustTextMargins() {
  RECT r{2, 2, LONG(GetWidth() - 2), LONG(GetHeight())};
  SendMessage(GetHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  SendMessage(GetHandle(), EM_SCROLLCARET, 0, 0);
}

void TInplaceEdit::LoadCellContents() {
  // The text goes first, so that a previous text never fails against the new mask.
  SetText(String());
  SetEditMask(grid_->GetEditMask(grid_->GetCol(), grid_->GetRow()));
  SetText(grid_->GetEditText(grid_->GetCol(), grid_->GetRow()));
  SetMaxLength(std::max<Integer>(0, grid_->GetEditLimit()));
}

bool TInplaceEdit::EditCanModify() { return grid_->CanEditModify(); }

void TInplaceEdit::DblClick() { grid_->DblClick(); }

bool TInplaceEdit::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) {
  return grid_->DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TInplaceEdit::KeyUp(Word& Key, TShiftState Shift) { grid_->KeyUp(Key, Shift); }

void TInplaceEdit::WMGetDlgCode(TMessage& Message) {
  InheritedMessage<TInplaceEdit>(Message);
  if (grid_ && grid_->GetOptions().Contains(gwoTabs)) Message.Result |= DLGC_WANTTAB;
}

void TInplaceEdit::WMEditing(TMessage& Message) {
  if (EditCanModify()) InheritedMessage<TInplaceEdit>(Message);
}

void TInplaceEdit::SendToGrid(Word& Key, TShiftState Shift) {
  grid_->KeyDown(Key, Shift);
  Key = 0;
}

// The caret is the moving end of a selection: with the whole text selected it may stand at either
// end, and only the end it stands at is an edge the key leaves the text by.
Integer TInplaceEdit::CaretCharIndex() {
  POINT p{};
  ::GetCaretPos(&p);
  return Integer(LOWORD(SendMessage(GetHandle(), EM_CHARFROMPOS, 0, MAKELPARAM(p.X, p.Y))));
}

bool TInplaceEdit::IsCaretAtLeftEdge() {
  const Integer start = GetSelStart(), end = start + GetSelLength(), len = Integer(GetWindowTextLength(GetHandle()));
  return CaretCharIndex() == 0 && start == 0 && (end == 0 || end == len);
}

bool TInplaceEdit::IsCaretAtRightEdge() {
  const Integer start = GetSelStart(), length = GetSelLength(), len = Integer(GetWindowTextLength(GetHandle()));
  return CaretCharIndex() == len && start + length == len && (start == 0 || length == 0);
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  const bool forward = grid_->GetOptions().Contains(gwoAlwaysShowEditor);
  const bool ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_TAB:
      if (!Shift.Contains(ssAlt)) SendToGrid(Key, Shift);
      break;
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: SendToGrid(Key, Shift); break;
    case VK_END:
    case VK_RIGHT:
      if (forward && (ctrl || IsCaretAtRightEdge())) SendToGrid(Key, Shift);
      break;
    case VK_HOME:
    case VK_LEFT:
      if (forward && (ctrl || IsCaretAtLeftEdge())) SendToGrid(Key, Shift);
      break;
    case VK_INSERT:
      if (Shift.IsEmpty())
        SendToGrid(Key, Shift);
      else if (Shift == TShiftState{ssShift} && !grid_->CanEditModify())
        Key = 0;
      break;
    case VK_DELETE:
      if (ctrl)
        SendToGrid(Key, Shift);
      else if (!grid_->CanEditModify())
        Key = 0;
      break;
    case VK_F2:
      if (grid_->GetOnKeyDown()) grid_->GetOnKeyDown()(grid_, Key, Shift);
      if (Key == VK_F2) {
        DropSelection();
        return;
      }
      break;
  }
  if (Key == 0) return;
  if (grid_->GetOnKeyDown()) grid_->GetOnKeyDown()(grid_, Key, Shift);
  if (Key != 0) TCustomMaskEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(WideChar& Key) {
  grid_->KeyPress(Key);
  if (Key >= 32 && !grid_->CanEditAcceptKey(Key)) {
    Key = 0;
    MessageBeep(0);
  }
  // Every printable character asks, a Chinese one as well as a Latin one: a character that
  // changes the text without the grid's permission would never reach the field.
  if ((Key == VK_BACK || Key == 22 || Key == 24 || Key >= 32) && !grid_->CanEditModify()) Key = 0;
  if (Key == VK_RETURN) {
    const Integer start = GetSelStart(), end = start + GetSelLength();
    if (start > 0)
      SelectAllText();
    else if (end == Integer(GetWindowTextLength(GetHandle())))
      DropSelection();
    else
      SelectAllText();
  }
  if (Key == VK_RETURN || Key == VK_TAB || Key == VK_ESCAPE) Key = 0;
  if (Key != 0) TCustomMaskEdit::KeyPress(Key);
}

// ==== the grid's side ============================================================================

bool TCustomGridWub::CanEditShow() {
  return options_.Contains(gwoEditing) && !options_.Contains(gwoRowSelect) && editorMode_ &&
         !GetComponentState().Contains(csDesigning) && HandleAllocated() &&
         (options_.Contains(gwoAlwaysShowEditor) || IsFocusedControl());
}

TInplaceEdit* TCustomGridWub::CreateEditor() { return new TInplaceEdit(this); }

void TCustomGridWub::ShowEditor() {
  editorMode_ = true;
  UpdateEdit();
}

void TCustomGridWub::HideEditor() {
  // Written back first: a cell that refuses the text keeps the editor open with what was typed.
  HideEdit();
  editorMode_ = false;
}

void TCustomGridWub::LoadEditor() {
  inplaceCol_ = current_.X;
  inplaceRow_ = current_.Y;
  // Loading sets the editor's text, which reports a change; that is not the user's text and must
  // not be written into the cell.
  loadingEditor_ = true;
  {
    auto restoreLoadingEditor = Finally([&] { loadingEditor_ = false; });
    inplaceEdit_->LoadCellContents();
  }
  canEditModify_ = GetEditLimit() != -1;
  loadedText_ = inplaceEdit_->GetText();
  inplaceEdit_->SelectAllText();
}

void TCustomGridWub::UpdateEdit() {
  if (!CanEditShow()) return;
  if (!inplaceEdit_) {
    inplaceEdit_ = CreateEditor();
    inplaceEdit_->SetGrid(this);
    inplaceEdit_->SetParent(this);
    LoadEditor();
  } else if (current_.X != inplaceCol_ || current_.Y != inplaceRow_) {
    HideEdit();
    LoadEditor();
  }
  if (CanEditShow()) inplaceEdit_->MoveAndRedraw(GetEditorRect());
}

void TCustomGridWub::UpdateText() {
  if (loadingEditor_ || inplaceCol_ == -1 || inplaceRow_ == -1) return;
  SetEditText(inplaceCol_, inplaceRow_, inplaceEdit_->GetText());
}

void TCustomGridWub::HideEdit() {
  if (!inplaceEdit_) return;
  UpdateText();
  inplaceCol_ = inplaceRow_ = -1;
  inplaceEdit_->HideWindow();
}

void TCustomGridWub::CancelEdit() {
  if (!inplaceEdit_ || inplaceCol_ == -1) return;
  // The text the cell had when the editor was loaded goes back into the editor (and, as a change,
  // into the cell).
  inplaceEdit_->SetText(loadedText_);
  if (options_.Contains(gwoAlwaysShowEditor)) {
    inplaceEdit_->SelectAllText();
    return;
  }
  HideEditor();
}

void TCustomGridWub::InvalidateEditor() {
  inplaceCol_ = inplaceRow_ = -1;
  UpdateEdit();
}

void TCustomGridWub::ReloadEditorKeepingTypedText() {
  auto onCurrentCell = [&] { return inplaceEdit_ && inplaceCol_ == current_.X && inplaceRow_ == current_.Y; };
  const bool typed = onCurrentCell() && inplaceEdit_->GetText() != loadedText_;
  const String text = typed ? inplaceEdit_->GetText() : String();
  InvalidateEditor();
  if (typed && onCurrentCell()) inplaceEdit_->SetText(text);
}

void TCustomGridWub::SetEditorMode(bool Value) {
  if (Value) {
    ShowEditor();
    if (inplaceEdit_) inplaceEdit_->DropSelection();
  } else {
    HideEditor();
  }
}

void TCustomGridWub::ShowEditorChar(WideChar Ch) {
  ShowEditor();
  if (inplaceEdit_ && inplaceEdit_->HandleAllocated()) PostMessage(inplaceEdit_->GetHandle(), WM_CHAR, WPARAM(Ch), 0);
}

void TCustomGridWub::DoExit() {
  // The exit handler may free the grid (the program closing the form part the person left).
  if (!Survives(this, [this] { TCustomControl::DoExit(); })) return;
  if (!options_.Contains(gwoAlwaysShowEditor)) HideEditor();
}

void TCustomGridWub::WMCommand(TMessage& Message) {
  if (inplaceEdit_ && inplaceEdit_->HandleAllocated() && HWND(Message.LParam) == inplaceEdit_->GetHandle() &&
      HIWORD(Message.WParam) == EN_CHANGE)
    UpdateText();
  InheritedMessage<TCustomGridWub>(Message);
}

void TCustomGridWub::WMChar(TMessage& Message) {
  const WideChar ch = WideChar(Message.WParam);
  if (options_.Contains(gwoEditing) && (ch == VK_BACK || ch >= 32)) {
    ShowEditorChar(ch);
    return;
  }
  InheritedMessage<TCustomGridWub>(Message);
}
