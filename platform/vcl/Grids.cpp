// The grid family: geometry, painting, navigation, mouse gestures, scroll bars and the in-place
// editor of TCustomGrid; TDrawGrid and TStringGrid.

#include "platform/vcl/Grids.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/rtl/CodePage.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/StdCtrls.h"

namespace Grids {

VCL_IMPLEMENT_CLASS(TInplaceEdit)
VCL_IMPLEMENT_MESSAGES(TInplaceEdit)
VCL_IMPLEMENT_CLASS(TPopupListbox)
VCL_IMPLEMENT_MESSAGES(TPopupListbox)
VCL_IMPLEMENT_CLASS(TInplaceEditList)
VCL_IMPLEMENT_MESSAGES(TInplaceEditList)
VCL_IMPLEMENT_CLASS(TCustomGrid)
VCL_IMPLEMENT_MESSAGES(TCustomGrid)
VCL_IMPLEMENT_CLASS(TDrawGrid)
VCL_IMPLEMENT_CLASS(TStringGridStrings)
VCL_IMPLEMENT_CLASS(TStringGrid)

namespace {
constexpr Integer kSizingMargin = 2;  // pixels on each side of a line that grab it for sizing

[[noreturn]] void GridIndexError() { throw EInvalidGridOperation("Grid index out of range"); }
}  // namespace

// ==== TInplaceEdit ==================================================================================

TInplaceEdit::TInplaceEdit(TComponent* AOwner)
    : TWinControl(AOwner), grid_(dynamic_cast<TCustomGrid*>(AOwner)) {
  if (!grid_) throw EInvalidOperation("An in-place editor belongs to a grid");
  SetVisible(false);
  SetTabStop(false);
}

void TInplaceEdit::DescribeMessages(TMessageMapBuilder<TInplaceEdit>& M) {
  M.On<&TInplaceEdit::WMGetDlgCode>(WM_GETDLGCODE)
      .On<&TInplaceEdit::WMKillFocus>(WM_KILLFOCUS)
      .On<&TInplaceEdit::CNCommand>(CN_COMMAND);
}

void TInplaceEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "EDIT");
  Params.Style |= ES_AUTOHSCROLL | ES_LEFT;
}

// The editor keeps every key: the ones the grid needs are handed over in KeyDown.
void TInplaceEdit::WMGetDlgCode(TMessage& Message) {
  Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
  if (grid_->GetOptions().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
}

void TInplaceEdit::WMKillFocus(TMessage& Message) {
  InheritedMessage<TInplaceEdit>(Message);
  grid_->InvalidateEditor();
}

void TInplaceEdit::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == EN_CHANGE) Change();
}

void TInplaceEdit::Change() { modified_ = true; }

bool TInplaceEdit::ForwardsKey(Word Key, TShiftState Shift) {
  DWORD start = 0, end = 0;
  switch (Key) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_TAB: case VK_INSERT:
      return !(Key == VK_INSERT && Shift.Contains(ssShift));
    case VK_HOME: case VK_END: return Shift.Contains(ssCtrl);
    case VK_LEFT: case VK_RIGHT:
      SendMessage(GetHandle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
      if (start != end) return false;
      if (Key == VK_LEFT) return start == 0;
      return end >= DWORD(Utf8ToWide(GetText()).size());
    case VK_DELETE: return Shift.Contains(ssCtrl);
    default: return false;
  }
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  if (ListKey(Key, Shift)) {
    Key = 0;
    return;
  }
  if (ForwardsKey(Key, Shift)) {
    grid_->KeyDown(Key, Shift);
    Key = 0;
    return;
  }
  if (Key == VK_DELETE && !grid_->CanEditModify()) Key = 0;
}

void TInplaceEdit::KeyPress(WideChar& Key) {
  TWinControl::KeyPress(Key);
  if (Key == 0) return;
  if (Key == u'\r' || Key == 27) {
    grid_->KeyPress(Key);
    Key = 0;
    return;
  }
  if (Key == u'\t') {
    Key = 0;  // the grid moved on KeyDown
    return;
  }
  if (!grid_->CanEditAcceptKey(Key) || !grid_->CanEditModify()) Key = 0;
}

void TInplaceEdit::Move(const TRect& Rect) {
  SetBounds(Rect.Left, Rect.Top, Rect.Width() - ButtonWidth(), Rect.Height());
  SetVisible(true);
  if (grid_->Focused()) ::SetFocus(GetHandle());
}

// Hidden first, so that the grid taking the focus back does not hand it to the editor again.
void TInplaceEdit::Hide() {
  if (!GetVisible()) return;
  bool hadFocus = Focused();
  SetVisible(false);
  if (hadFocus) ::SetFocus(grid_->GetHandle());
}

bool TInplaceEdit::IsShown() const { return GetVisible() && handle_ && IsWindowVisible(handle_); }

void TInplaceEdit::SelectAll() { SendMessage(GetHandle(), EM_SETSEL, 0, -1); }

void TInplaceEdit::Deselect() {
  LPARAM end = LPARAM(Utf8ToWide(GetText()).size());
  SendMessage(GetHandle(), EM_SETSEL, WPARAM(end), end);
}

void TInplaceEdit::UpdateContents() { grid_->UpdateEditor(this); }

// ==== TPopupListbox ==================================================================================

TPopupListbox::TPopupListbox(TComponent* AOwner, CloseProc OnClose)
    : TWinControl(AOwner), onClose_(std::move(OnClose)) {
  SetVisible(false);
}

void TPopupListbox::DescribeMessages(TMessageMapBuilder<TPopupListbox>& M) {
  M.On<&TPopupListbox::WMMouseActivate>(WM_MOUSEACTIVATE).On<&TPopupListbox::WMLButtonDown>(WM_LBUTTONDOWN);
}

// A press highlights the item under the mouse without taking the focus from the editor (whose
// losing it would close the list).
void TPopupListbox::WMLButtonDown(TMessage& Message) {
  TWMMouse m(Message);
  Integer height = std::max<Integer>(1, ItemHeight());
  Integer top = Integer(SendMessage(GetHandle(), LB_GETTOPINDEX));
  SetItemIndex(top + m.YPos() / height);
}

void TPopupListbox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "LISTBOX");
  Params.Style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  Params.WndParent = nullptr;
}

void TPopupListbox::SetItems(const TStrings* Items) {
  HWND h = GetHandle();
  SendMessage(h, LB_RESETCONTENT);
  for (Integer i = 0; i < Items->Count(); ++i) {
    String s = Items->Get(i);
    SendMessage(h, LB_ADDSTRING, 0, LPARAM(s.c_str()));
  }
}

Integer TPopupListbox::GetItemIndex() { return Integer(SendMessage(GetHandle(), LB_GETCURSEL)); }
void TPopupListbox::SetItemIndex(Integer Value) { SendMessage(GetHandle(), LB_SETCURSEL, WPARAM(Value)); }
Integer TPopupListbox::ItemHeight() { return Integer(SendMessage(GetHandle(), LB_GETITEMHEIGHT)); }

void TPopupListbox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWinControl::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft && onClose_) onClose_(PtInRect(GetClientRect(), TPoint{X, Y}));
}

// ==== TInplaceEditList ================================================================================

TInplaceEditList::TInplaceEditList(TComponent* AOwner)
    : TInplaceEdit(AOwner), pickList_(std::make_unique<TStringList>()) {}

TInplaceEditList::~TInplaceEditList() = default;

void TInplaceEditList::DescribeMessages(TMessageMapBuilder<TInplaceEditList>& M) {
  M.On<&TInplaceEditList::WMKillFocus>(WM_KILLFOCUS);
}

void TInplaceEditList::SetEditStyle(TEditStyle Value) {
  if (Value == editStyle_) return;
  editStyle_ = Value;
  if (HandleAllocated()) InvalidateRect(GetHandle(), nullptr, TRUE);
}

Integer TInplaceEditList::ButtonWidth() const {
  return editStyle_ == esSimple ? 0 : GetSystemMetrics(SM_CXVSCROLL);
}

// The button sits in the cell to the right of the edit window, on the grid's surface.
TRect TInplaceEditList::ButtonRect() {
  TRect r = GetBoundsRect();
  return TRect{r.Right, r.Top, r.Right + ButtonWidth(), r.Bottom};
}

void TInplaceEditList::PaintButton(HDC DC) {
  RECT r = ButtonRect();
  if (editStyle_ == esPickList) {
    DrawFrameControl(DC, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (listVisible_ ? UINT(DFCS_PUSHED) : 0u));
    return;
  }
  DrawFrameControl(DC, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
  Integer cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  for (Integer dx : {-4, 0, 4}) {
    RECT dot{cx + dx - 1, cy, cx + dx + 1, cy + 2};
    FillRect(DC, &dot, HBRUSH(GetStockObject(BLACK_BRUSH)));
  }
}

void TInplaceEditList::ButtonClick() {
  if (editStyle_ == esEllipsis) GetGrid()->EditButtonClick();
  else if (listVisible_) CloseUp(false);
  else DropDown();
}

void TInplaceEditList::WMKillFocus(TMessage& Message) {
  InheritedMessage<TInplaceEditList>(Message);
  if (listVisible_) CloseUp(false);
}

void TInplaceEditList::UpdateContents() {
  pickList_->Clear();
  editStyle_ = esSimple;
  TInplaceEdit::UpdateContents();
}

void TInplaceEditList::DropDown() {
  if (editStyle_ != esPickList || listVisible_ || pickList_->Count() == 0) return;
  if (!list_) list_ = std::make_unique<TPopupListbox>(nullptr, [this](bool accept) { CloseUp(accept); });
  list_->SetItems(pickList_.get());
  list_->SetItemIndex(pickList_->IndexOf(GetText()));
  Integer rows = std::clamp<Integer>(DropDownRows, 1, std::max<Integer>(1, pickList_->Count()));
  TRect cell = GetBoundsRect();
  TPoint origin = GetGrid()->ClientToScreen({cell.Left, cell.Bottom});
  Integer height = rows * list_->ItemHeight() + 2;
  SetWindowPos(list_->GetHandle(), HWND_TOPMOST, origin.X, origin.Y, cell.Width() + ButtonWidth(), height,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  listVisible_ = true;
  GetGrid()->InvalidateEditor();
}

void TInplaceEditList::CloseUp(bool Accept) {
  if (!listVisible_) return;
  listVisible_ = false;
  Integer index = list_->GetItemIndex();
  SetWindowPos(list_->GetHandle(), nullptr, 0, 0, 0, 0,
               SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
  if (Accept && index >= 0 && index < pickList_->Count() && GetGrid()->CanEditModify()) {
    SetText(pickList_->Get(index));
    SetModified(true);
    SelectAll();
  }
  GetGrid()->InvalidateEditor();
}

bool TInplaceEditList::ListKey(Word Key, TShiftState Shift) {
  if (editStyle_ == esSimple) return false;
  bool alt = Shift.Contains(ssAlt);
  if (editStyle_ == esEllipsis) {
    if (Key != VK_RETURN || !Shift.Contains(ssCtrl)) return false;
    ButtonClick();
    return true;
  }
  if (!listVisible_) {
    if (alt && Key == VK_DOWN) DropDown();
    return alt && Key == VK_DOWN;
  }
  Integer index = list_->GetItemIndex();
  switch (Key) {
    case VK_UP: if (alt) CloseUp(true); else list_->SetItemIndex(std::max<Integer>(0, index - 1)); return true;
    case VK_DOWN: list_->SetItemIndex(std::min(pickList_->Count() - 1, index + 1)); return true;
    case VK_RETURN: CloseUp(true); return true;
    case VK_ESCAPE: CloseUp(false); return true;
    default: return false;
  }
}

// ==== TCustomGrid: construction and properties ======================================================

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csCaptureMouse << csOpaque << csDoubleClicks << csClickEvents;
  SetBounds(GetLeft(), GetTop(), 320, 120);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == inplaceEdit_) {
    inplaceEdit_ = nullptr;
    editorMode_ = false;
  }
}

void TCustomGrid::DescribePublished(TPublishedInfo& P) {
  P.Property("BorderStyle", &TCustomGrid::GetBorderStyle, &TCustomGrid::SetBorderStyle).Default(bsSingle);
  P.Property("DefaultDrawing", &TCustomGrid::GetDefaultDrawing, &TCustomGrid::SetDefaultDrawing).Default(true);
  P.Property("FixedColor", &TCustomGrid::GetFixedColor, &TCustomGrid::SetFixedColor).Default(clBtnFace);
}

void TCustomGrid::DescribeMessages(TMessageMapBuilder<TCustomGrid>& M) {
  M.On<&TCustomGrid::WMGetDlgCode>(WM_GETDLGCODE)
      .On<&TCustomGrid::WMVScroll>(WM_VSCROLL)
      .On<&TCustomGrid::WMHScroll>(WM_HSCROLL)
      .On<&TCustomGrid::WMSize>(WM_SIZE)
      .On<&TCustomGrid::WMSetFocus>(WM_SETFOCUS)
      .On<&TCustomGrid::WMKillFocus>(WM_KILLFOCUS)
      .On<&TCustomGrid::WMSetCursor>(WM_SETCURSOR)
      .On<&TCustomGrid::WMImeStartComposition>(WM_IME_STARTCOMPOSITION)
      .On<&TCustomGrid::CMCancelMode>(CM_CANCELMODE);
}

void TDrawGrid::DefineProperties(TFiler* Filer) {
  TCustomGrid::DefineProperties(Filer);
  Filer->DefineProperty("ColWidths", [this](TReader* r) { ReadColWidths(r); },
                        [this](TWriter* w) { WriteColWidths(w); }, HasCustomColWidths());
  Filer->DefineProperty("RowHeights", [this](TReader* r) { ReadRowHeights(r); },
                        [this](TWriter* w) { WriteRowHeights(w); }, HasCustomRowHeights());
}

void TCustomGrid::ReadColWidths(TReader* Reader) {
  Reader->ReadListBegin();
  for (Integer i = 0; !Reader->EndOfList(); ++i) SetColWidths(i, Reader->ReadInteger());
  Reader->ReadListEnd();
}

void TCustomGrid::WriteColWidths(TWriter* Writer) {
  Writer->WriteListBegin();
  for (Integer w : colWidths_) Writer->WriteInteger(w);
  Writer->WriteListEnd();
}

void TCustomGrid::ReadRowHeights(TReader* Reader) {
  Reader->ReadListBegin();
  for (Integer i = 0; !Reader->EndOfList(); ++i) SetRowHeights(i, Reader->ReadInteger());
  Reader->ReadListEnd();
}

void TCustomGrid::WriteRowHeights(TWriter* Writer) {
  Writer->WriteListBegin();
  for (Integer h : rowHeights_) Writer->WriteInteger(h);
  Writer->WriteListEnd();
}

void TCustomGrid::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) Params.Style |= WS_VSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) Params.Style |= WS_HSCROLL;
  if (borderStyle_ == bsSingle) {
    if (GetCtl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
    else Params.Style |= WS_BORDER;
  }
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomGrid::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollBars();
}

void TCustomGrid::ChangeSize(Integer NewColCount, Integer NewRowCount) {
  if (NewColCount < 1 || NewRowCount < 1) GridIndexError();
  HideEditor();
  colCount_ = NewColCount;
  rowCount_ = NewRowCount;
  if (!colWidths_.empty()) colWidths_.resize(size_t(colCount_), defaultColWidth_);
  if (!rowHeights_.empty()) rowHeights_.resize(size_t(rowCount_), defaultRowHeight_);
  fixedCols_ = std::min(fixedCols_, colCount_ - 1 < 0 ? 0 : colCount_ - 1);
  fixedRows_ = std::min(fixedRows_, rowCount_ - 1 < 0 ? 0 : rowCount_ - 1);
  auto clampTo = [&](TGridCoord& c) {
    c.X = std::clamp(c.X, fixedCols_, std::max(fixedCols_, colCount_ - 1));
    c.Y = std::clamp(c.Y, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
  };
  clampTo(current_);
  clampTo(anchor_);
  clampTo(topLeft_);
  topLeft_.Y = std::min(topLeft_.Y, MaxTopRow());
  topLeft_.X = std::min(topLeft_.X, MaxLeftCol());
  Invalidate();
  UpdateScrollBars();
}

void TCustomGrid::SetColCount(Integer Value) {
  if (Value == colCount_) return;
  if (Value <= fixedCols_) fixedCols_ = std::max(0, Value - 1);
  ChangeSize(Value, rowCount_);
}

void TCustomGrid::SetRowCount(Integer Value) {
  if (Value == rowCount_) return;
  if (Value <= fixedRows_) fixedRows_ = std::max(0, Value - 1);
  ChangeSize(colCount_, Value);
}

void TCustomGrid::SetFixedCols(Integer Value) {
  if (Value == fixedCols_) return;
  if (Value < 0 || Value >= colCount_) throw EInvalidGridOperation("Fixed column count must be less than column count");
  fixedCols_ = Value;
  current_.X = anchor_.X = topLeft_.X = std::max(current_.X, Value);
  topLeft_.X = Value;
  Invalidate();
  UpdateScrollBars();
}

void TCustomGrid::SetFixedRows(Integer Value) {
  if (Value == fixedRows_) return;
  if (Value < 0 || Value >= rowCount_) throw EInvalidGridOperation("Fixed row count must be less than row count");
  fixedRows_ = Value;
  current_.Y = anchor_.Y = std::max(current_.Y, Value);
  topLeft_.Y = Value;
  Invalidate();
  UpdateScrollBars();
}

void TCustomGrid::SetDefaultColWidth(Integer Value) {
  if (Value == defaultColWidth_) return;
  defaultColWidth_ = Value;
  colWidths_.clear();
  ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(Integer Value) {
  if (Value == defaultRowHeight_) return;
  defaultRowHeight_ = Value;
  rowHeights_.clear();
  RowHeightsChanged();
}

Integer TCustomGrid::GetColWidths(Integer Index) const {
  if (Index < 0 || Index >= colCount_) GridIndexError();
  return colWidths_.empty() ? defaultColWidth_ : colWidths_[size_t(Index)];
}

void TCustomGrid::SetColWidths(Integer Index, Integer Value) {
  if (Index < 0 || Index >= colCount_) GridIndexError();
  if (colWidths_.empty()) colWidths_.assign(size_t(colCount_), defaultColWidth_);
  if (colWidths_[size_t(Index)] == Value) return;
  colWidths_[size_t(Index)] = Value;
  ColWidthsChanged();
}

Integer TCustomGrid::GetRowHeights(Integer Index) const {
  if (Index < 0 || Index >= rowCount_) GridIndexError();
  return rowHeights_.empty() ? defaultRowHeight_ : rowHeights_[size_t(Index)];
}

void TCustomGrid::SetRowHeights(Integer Index, Integer Value) {
  if (Index < 0 || Index >= rowCount_) GridIndexError();
  if (rowHeights_.empty()) rowHeights_.assign(size_t(rowCount_), defaultRowHeight_);
  if (rowHeights_[size_t(Index)] == Value) return;
  rowHeights_[size_t(Index)] = Value;
  RowHeightsChanged();
}

void TCustomGrid::ColWidthsChanged() {
  topLeft_.X = std::min(topLeft_.X, MaxLeftCol());
  Invalidate();
  UpdateScrollBars();
  if (GetEditorMode()) inplaceEdit_->Move(CellRect(current_.X, current_.Y));
}

void TCustomGrid::RowHeightsChanged() {
  topLeft_.Y = std::min(topLeft_.Y, MaxTopRow());
  Invalidate();
  UpdateScrollBars();
  if (GetEditorMode()) inplaceEdit_->Move(CellRect(current_.X, current_.Y));
}

void TCustomGrid::SetGridLineWidth(Integer Value) {
  if (Value == gridLineWidth_) return;
  if (Value < 0) throw EInvalidGridOperation("Grid line width cannot be negative");
  gridLineWidth_ = Value;
  Invalidate();
  UpdateScrollBars();
}

void TCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == options_) return;
  options_ = Value;
  if (Value.Contains(goRowSelect)) anchor_.Y = current_.Y;
  if (!Value.Contains(goEditing)) HideEditor();
  else if (Value.Contains(goAlwaysShowEditor) && Focused()) ShowEditor();
  Invalidate();
  UpdateScrollBars();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == scrollBars_) return;
  scrollBars_ = Value;
  RecreateWnd();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  RecreateWnd();
}

void TCustomGrid::SetFixedColor(TColor Value) {
  if (Value == fixedColor_) return;
  fixedColor_ = Value;
  Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  if (Value == defaultDrawing_) return;
  defaultDrawing_ = Value;
  Invalidate();
}

// ==== geometry ===================================================================================

Integer TCustomGrid::ColExtent(Integer ACol) const {
  Integer w = GetColWidths(ACol);
  if (w < 0) return 0;
  bool line = options_.Contains(ACol < fixedCols_ ? goFixedVertLine : goVertLine);
  return w + (line ? gridLineWidth_ : 0);
}

Integer TCustomGrid::RowExtent(Integer ARow) const {
  Integer h = GetRowHeights(ARow);
  if (h < 0) return 0;
  bool line = options_.Contains(ARow < fixedRows_ ? goFixedHorzLine : goHorzLine);
  return h + (line ? gridLineWidth_ : 0);
}

Integer TCustomGrid::FixedWidth() const {
  Integer w = 0;
  for (Integer c = 0; c < fixedCols_; ++c) w += ColExtent(c);
  return w;
}

Integer TCustomGrid::FixedHeight() const {
  Integer h = 0;
  for (Integer r = 0; r < fixedRows_; ++r) h += RowExtent(r);
  return h;
}

Integer TCustomGrid::ClientW() { return GetClientWidth(); }
Integer TCustomGrid::ClientH() { return GetClientHeight(); }

// Walks only as far as the client area reaches, so far columns cost nothing.
Integer TCustomGrid::ColLeft(Integer ACol) const {
  Integer x = 0;
  if (ACol < fixedCols_) {
    for (Integer c = 0; c < ACol; ++c) x += ColExtent(c);
    return x;
  }
  if (ACol < topLeft_.X) return -1;
  x = FixedWidth();
  Integer limit = const_cast<TCustomGrid*>(this)->ClientW();
  for (Integer c = topLeft_.X; c < ACol && x <= limit; ++c) x += ColExtent(c);
  return x;
}

Integer TCustomGrid::RowTop(Integer ARow) const {
  Integer y = 0;
  if (ARow < fixedRows_) {
    for (Integer r = 0; r < ARow; ++r) y += RowExtent(r);
    return y;
  }
  if (ARow < topLeft_.Y) return -1;
  y = FixedHeight();
  Integer limit = const_cast<TCustomGrid*>(this)->ClientH();
  for (Integer r = topLeft_.Y; r < ARow && y <= limit; ++r) y += RowExtent(r);
  return y;
}

TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) {
  if (ACol < 0 || ACol >= colCount_ || ARow < 0 || ARow >= rowCount_) return TRect();
  Integer x = ColLeft(ACol), y = RowTop(ARow);
  Integer w = GetColWidths(ACol), h = GetRowHeights(ARow);
  if (x < 0 || y < 0 || w < 0 || h < 0 || x >= ClientW() || y >= ClientH()) return TRect();
  return Bounds(x, y, w, h);
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) {
  auto find = [](Integer pos, Integer fixed, Integer first, Integer count, Integer limit, auto extent) {
    if (pos < 0 || pos >= limit) return -1;
    Integer at = 0;
    for (Integer i = 0; i < fixed; ++i) {
      at += extent(i);
      if (pos < at) return i;
    }
    for (Integer i = first; i < count && at < limit; ++i) {
      at += extent(i);
      if (pos < at) return i;
    }
    return -1;
  };
  Integer c = find(X, fixedCols_, topLeft_.X, colCount_, ClientW(), [this](Integer i) { return ColExtent(i); });
  Integer r = find(Y, fixedRows_, topLeft_.Y, rowCount_, ClientH(), [this](Integer i) { return RowExtent(i); });
  if (c < 0 || r < 0) return {-1, -1};
  return {c, r};
}

Integer TCustomGrid::GetVisibleColCount() {
  Integer x = FixedWidth(), limit = ClientW(), n = 0;
  for (Integer c = topLeft_.X; c < colCount_; ++c) {
    Integer w = GetColWidths(c);
    if (w >= 0 && x + w > limit) break;
    x += ColExtent(c);
    ++n;
  }
  return n;
}

Integer TCustomGrid::GetVisibleRowCount() {
  Integer y = FixedHeight(), limit = ClientH(), n = 0;
  for (Integer r = topLeft_.Y; r < rowCount_; ++r) {
    if (y + GetRowHeights(r) > limit) break;
    y += RowExtent(r);
    ++n;
  }
  return n;
}

Integer TCustomGrid::RowsThatFit() {
  bool line = options_.Contains(goHorzLine);
  Integer step = defaultRowHeight_ + (line ? gridLineWidth_ : 0);
  return std::max<Integer>(1, (ClientH() - FixedHeight() + (line ? gridLineWidth_ : 0)) / std::max<Integer>(1, step));
}

Integer TCustomGrid::GetGridWidth() {
  Integer x = FixedWidth(), limit = ClientW();
  for (Integer c = topLeft_.X; c < colCount_ && x < limit; ++c) x += ColExtent(c);
  return std::min(x, limit);
}

Integer TCustomGrid::GetGridHeight() {
  Integer y = FixedHeight(), limit = ClientH();
  for (Integer r = topLeft_.Y; r < rowCount_ && y < limit; ++r) y += RowExtent(r);
  return std::min(y, limit);
}

// The first top row from which the last rows fill the client area.
Integer TCustomGrid::MaxTopRow() {
  Integer space = ClientH() - FixedHeight(), top = rowCount_ - 1;
  for (Integer r = rowCount_ - 1; r >= fixedRows_; --r) {
    space -= RowExtent(r);
    if (space < 0 && r < rowCount_ - 1) break;
    top = r;
  }
  return std::max(fixedRows_, top);
}

Integer TCustomGrid::MaxLeftCol() {
  Integer space = ClientW() - FixedWidth(), left = colCount_ - 1;
  for (Integer c = colCount_ - 1; c >= fixedCols_; --c) {
    space -= ColExtent(c);
    if (space < 0 && c < colCount_ - 1) break;
    left = c;
  }
  return std::max(fixedCols_, left);
}

Integer TCustomGrid::NextShownCol(Integer From, Integer Step) const {
  for (Integer c = From + Step; c >= fixedCols_ && c < colCount_; c += Step)
    if (IsColShown(c)) return c;
  return -1;
}

// ==== position and selection =====================================================================

TGridRect TCustomGrid::GetSelection() const {
  TGridRect r{std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y),
              std::max(anchor_.X, current_.X), std::max(anchor_.Y, current_.Y)};
  if (options_.Contains(goRowSelect)) {
    r.Left = fixedCols_;
    r.Right = colCount_ - 1;
  }
  return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
  TGridRect old = GetSelection();
  anchor_ = {Value.Left, Value.Top};
  current_ = {Value.Right, Value.Bottom};
  ScrollIntoView(current_.X, current_.Y);
  SelectionMoved(old);
}

void TCustomGrid::SetCol(Integer Value) {
  if (Value == current_.X) return;
  if (Value < fixedCols_ || Value >= colCount_) GridIndexError();
  FocusCell(Value, current_.Y, true);
}

void TCustomGrid::SetRow(Integer Value) {
  if (Value == current_.Y) return;
  if (Value < fixedRows_ || Value >= rowCount_) GridIndexError();
  FocusCell(current_.X, Value, true);
}

void TCustomGrid::SetTopRow(Integer Value) { SetTopLeft(topLeft_.X, Value); }
void TCustomGrid::SetLeftCol(Integer Value) { SetTopLeft(Value, topLeft_.Y); }

void TCustomGrid::SetTopLeft(Integer ALeft, Integer ATop) {
  ALeft = std::clamp(ALeft, fixedCols_, MaxLeftCol());
  ATop = std::clamp(ATop, fixedRows_, MaxTopRow());
  if (ALeft == topLeft_.X && ATop == topLeft_.Y) return;
  topLeft_ = {ALeft, ATop};
  Invalidate();
  UpdateScrollBars();
  UpdateEdit();
  TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TCustomGrid::ScrollIntoView(Integer ACol, Integer ARow) {
  Integer top = topLeft_.Y, left = topLeft_.X;
  if (ARow >= fixedRows_) {
    if (ARow < top) top = ARow;
    Integer space = ClientH() - FixedHeight() - GetRowHeights(ARow);
    Integer first = ARow;
    while (first > fixedRows_ && space - RowExtent(first - 1) >= 0) space -= RowExtent(--first);
    if (top < first) top = first;
  }
  if (ACol >= fixedCols_) {
    if (ACol < left) left = ACol;
    Integer space = ClientW() - FixedWidth() - std::max<Integer>(0, GetColWidths(ACol));
    Integer first = ACol;
    while (first > fixedCols_ && space - ColExtent(first - 1) >= 0) space -= ColExtent(--first);
    if (left < first) left = first;
  }
  SetTopLeft(left, top);
}

bool TCustomGrid::SelectCell(Integer ACol, Integer ARow) {
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

void TCustomGrid::FocusCell(Integer ACol, Integer ARow, bool MoveAnchor) {
  MoveColRow(ACol, ARow, MoveAnchor, true);
}

void TCustomGrid::MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show) {
  if (ACol < fixedCols_ || ACol >= colCount_ || ARow < fixedRows_ || ARow >= rowCount_) return;
  bool moves = ACol != current_.X || ARow != current_.Y;
  if (moves && !SelectCell(ACol, ARow)) return;
  bool editing = GetEditorMode();
  if (moves && editing) UpdateText();
  TGridRect old = GetSelection();
  TGridCoord before = current_;
  current_ = {ACol, ARow};
  if (MoveAnchor || (options_.Contains(goRowSelect) && !options_.Contains(goRangeSelect))) anchor_ = current_;
  if (Show) ScrollIntoView(ACol, ARow);
  SelectionMoved(old);
  if (moves && editing) {
    CancelEdit();
    if (options_.Contains(goAlwaysShowEditor)) ShowEditor();
  }
  if (moves) CurrentMoved(before);
}

void TCustomGrid::SelectionMoved(const TGridRect& Old) {
  InvalidateGridRect(Old);
  InvalidateGridRect(GetSelection());
}

void TCustomGrid::InvalidateGridRect(const TGridRect& R) {
  if (!HandleAllocated()) return;
  Integer w = ClientW(), h = ClientH();
  Integer x1 = w, y1 = h, x2 = 0, y2 = 0;
  for (Integer r = std::max(R.Top, 0); r <= R.Bottom && r < rowCount_; ++r) {
    Integer y = RowTop(r);
    if (y < 0) continue;
    if (y >= h) break;
    y1 = std::min(y1, y);
    y2 = std::max(y2, y + RowExtent(r));
  }
  for (Integer c = std::max(R.Left, 0); c <= R.Right && c < colCount_; ++c) {
    Integer x = ColLeft(c);
    if (x < 0) continue;
    if (x >= w) break;
    x1 = std::min(x1, x);
    x2 = std::max(x2, x + ColExtent(c));
  }
  if (x1 >= x2 || y1 >= y2) return;
  RECT rect{x1, y1, x2, y2};
  InvalidateRect(GetHandle(), &rect, FALSE);
}

void TCustomGrid::InvalidateCell(Integer ACol, Integer ARow) { InvalidateGridRect({ACol, ARow, ACol, ARow}); }
void TCustomGrid::InvalidateRow(Integer ARow) { InvalidateGridRect({0, ARow, colCount_ - 1, ARow}); }
void TCustomGrid::InvalidateCol(Integer ACol) { InvalidateGridRect({ACol, 0, ACol, rowCount_ - 1}); }
void TCustomGrid::InvalidateEditor() { InvalidateCell(current_.X, current_.Y); }

// ==== painting ===================================================================================

TGridDrawState TCustomGrid::CellState(Integer ACol, Integer ARow) {
  TGridDrawState state;
  if (ACol < fixedCols_ || ARow < fixedRows_) return TGridDrawState{gdFixed};
  bool focusedCell = ACol == current_.X && ARow == current_.Y;
  if (focusedCell || (ARow == current_.Y && options_.Contains(goRowSelect))) state << gdCurrent;
  if (focusedCell && Focused()) state << gdFocused;
  bool selected = GetSelection().Contains(ACol, ARow);
  if (selected && (!focusedCell || options_.Contains(goDrawFocusSelected) || options_.Contains(goRowSelect)))
    state << gdSelected;
  return state;
}

// The fixed lines then the scrolled ones from First on, as far as Limit pixels reach: (index,
// start) pairs.
std::vector<std::pair<Integer, Integer>> TCustomGrid::ShownLines(Integer Fixed, Integer First, Integer Count,
                                                                  Integer Limit, bool Columns) const {
  std::vector<std::pair<Integer, Integer>> lines;
  Integer at = 0;
  auto add = [&](Integer i) {
    lines.emplace_back(i, at);
    at += Columns ? ColExtent(i) : RowExtent(i);
  };
  for (Integer i = 0; i < Fixed && at < Limit; ++i) add(i);
  for (Integer i = First; i < Count && at < Limit; ++i) add(i);
  return lines;
}

void TCustomGrid::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect clip = canvas->GetClipRect();
  Integer w = ClientW(), h = ClientH();
  auto cols = ShownLines(fixedCols_, topLeft_.X, colCount_, w, true);
  auto rows = ShownLines(fixedRows_, topLeft_.Y, rowCount_, h, false);
  for (auto [r, y] : rows) {
    Integer rh = GetRowHeights(r);
    if (rh < 0 || y >= clip.Bottom || y + RowExtent(r) <= clip.Top) continue;
    for (auto [c, x] : cols) {
      Integer cw = GetColWidths(c);
      if (cw < 0 || x >= clip.Right || x + ColExtent(c) <= clip.Left) continue;
      TRect cell = Bounds(x, y, cw, rh);
      PaintCell(c, r, cell);
      PaintLines(c, r, cell);
    }
  }
  Integer right = cols.empty() ? 0 : std::min(w, cols.back().second + ColExtent(cols.back().first));
  Integer bottom = rows.empty() ? 0 : std::min(h, rows.back().second + RowExtent(rows.back().first));
  canvas->GetBrush()->SetColor(GetColor());
  canvas->GetBrush()->SetStyle(bsSolid);
  if (right < w) canvas->FillRect(TRect{right, 0, w, h});
  if (bottom < h) canvas->FillRect(TRect{0, bottom, right, h});
}

void TCustomGrid::PaintCell(Integer ACol, Integer ARow, const TRect& R) {
  TCanvas* canvas = GetCanvas();
  TGridDrawState state = CellState(ACol, ARow);
  canvas->SetFont(GetFont());
  canvas->GetBrush()->SetStyle(bsSolid);
  if (defaultDrawing_) {
    if (state.Contains(gdFixed)) {
      canvas->GetBrush()->SetColor(fixedColor_);
    } else if (state.Contains(gdSelected)) {
      canvas->GetBrush()->SetColor(clHighlight);
      canvas->GetFont()->SetColor(clHighlightText);
    } else {
      canvas->GetBrush()->SetColor(GetColor());
    }
    canvas->FillRect(R);
  }
  DrawCell(ACol, ARow, R, state);
  if (GetEditorMode() && ACol == current_.X && ARow == current_.Y) inplaceEdit_->PaintButton(canvas->GetHandle());
  if (!defaultDrawing_) return;
  if (state.Contains(gdFixed) && GetCtl3D()) {
    RECT edge = R;
    DrawEdge(canvas->GetHandle(), &edge, BDR_RAISEDINNER, BF_RECT);
  }
  if (state.Contains(gdFocused) && !options_.Contains(goRowSelect) && !GetEditorMode())
    canvas->DrawFocusRect(R);
}

// Each cell draws the line at its right and the one below it: black among fixed cells, silver
// among the others.
void TCustomGrid::PaintLines(Integer ACol, Integer ARow, const TRect& R) {
  Integer vline = ColExtent(ACol) - GetColWidths(ACol);
  Integer hline = RowExtent(ARow) - GetRowHeights(ARow);
  if (vline <= 0 && hline <= 0) return;
  TCanvas* canvas = GetCanvas();
  bool fixed = ACol < fixedCols_ || ARow < fixedRows_;
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(fixed ? clBlack : clSilver);
  if (vline > 0) canvas->FillRect(TRect{R.Right, R.Top, R.Right + vline, R.Bottom + hline});
  if (hline > 0) canvas->FillRect(TRect{R.Left, R.Bottom, R.Right, R.Bottom + hline});
}

void TCustomGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {}

// ==== keyboard ===================================================================================

void TCustomGrid::WMGetDlgCode(TMessage& Message) {
  Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (options_.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
  if (options_.Contains(goEditing)) Message.Result |= DLGC_WANTALLKEYS;
}

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  bool ctrl = Shift.Contains(ssCtrl);
  bool extend = Shift.Contains(ssShift) && options_.Contains(goRangeSelect) && !options_.Contains(goRowSelect);
  Integer c = current_.X, r = current_.Y;
  Integer firstCol = NextShownCol(fixedCols_ - 1, 1), lastCol = NextShownCol(colCount_, -1);
  Integer page = std::max<Integer>(1, GetVisibleRowCount());
  switch (Key) {
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_PRIOR: r -= page; SetTopRow(topLeft_.Y - page); break;
    case VK_NEXT: r += page; SetTopRow(topLeft_.Y + page); break;
    case VK_HOME: if (ctrl) r = fixedRows_; else c = firstCol; break;
    case VK_END: if (ctrl) r = rowCount_ - 1; else c = lastCol; break;
    case VK_LEFT: case VK_RIGHT: {
      Integer step = Key == VK_LEFT ? -1 : 1;
      if (options_.Contains(goRowSelect)) {
        SetLeftCol(topLeft_.X + step);
        return;
      }
      Integer next = NextShownCol(c, step);
      if (next >= 0) c = next;
      break;
    }
    case VK_TAB: {
      if (!options_.Contains(goTabs) || ctrl) return;
      Integer step = Shift.Contains(ssShift) ? -1 : 1;
      Integer next = NextShownCol(c, step);
      if (next < 0 && r + step >= fixedRows_ && r + step < rowCount_) {
        r += step;
        next = step > 0 ? firstCol : lastCol;
      }
      if (next >= 0) c = next;
      extend = false;
      break;
    }
    case VK_F2:
      SetEditorMode(true);
      return;
    default:
      return;
  }
  r = std::clamp(r, fixedRows_, rowCount_ - 1);
  if (c >= 0) MoveColRow(c, r, !extend, true);
}

void TCustomGrid::KeyPress(WideChar& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0) return;
  if (!options_.Contains(goEditing)) return;
  if (Key == u'\r') {
    if (GetEditorMode() && !options_.Contains(goAlwaysShowEditor)) HideEditor();
    else if (GetEditorMode()) { UpdateText(); inplaceEdit_->SelectAll(); }
    else ShowEditor();
    Key = 0;
  } else if (Key == 27) {
    if (GetEditorMode()) {
      inplaceEdit_->SetText(editOriginal_);
      inplaceEdit_->SetModified(false);
      if (options_.Contains(goAlwaysShowEditor)) inplaceEdit_->SelectAll();
      else CancelEdit();
    }
    Key = 0;
  } else if (Key >= 32 && !GetEditorMode() && CanEditAcceptKey(Key) && CanEditShow() && CanEditModify()) {
    ShowEditorChar(Key);
    Key = 0;
  }
}

// ==== editing ====================================================================================

bool TCustomGrid::GetEditorMode() const { return editorMode_ && inplaceEdit_ && inplaceEdit_->IsShown(); }

void TCustomGrid::SetEditorMode(bool Value) {
  if (Value) ShowEditor();
  else HideEditor();
}

bool TCustomGrid::CanEditShow() {
  return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && HandleAllocated() &&
         current_.X >= fixedCols_ && current_.Y >= fixedRows_ && !IsRectEmpty(CellRect(current_.X, current_.Y));
}

bool TCustomGrid::CanEditModify() { return options_.Contains(goEditing); }

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

String TCustomGrid::GetEditText(Integer ACol, Integer ARow) {
  String value;
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
  return value;
}

void TCustomGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

void TCustomGrid::ShowEditor() {
  if (!CanEditShow()) return;
  if (!inplaceEdit_) {
    inplaceEdit_ = CreateEditor();
    inplaceEdit_->SetParent(this);
  }
  bool wasShown = GetEditorMode();
  editorMode_ = true;
  if (!wasShown) {
    editOriginal_ = GetEditText(current_.X, current_.Y);
    inplaceEdit_->UpdateContents();
    inplaceEdit_->SetText(editOriginal_);
    inplaceEdit_->SetModified(false);
  }
  UpdateEdit();
  inplaceEdit_->SelectAll();
  InvalidateEditor();
}

// Places the editor over the current cell again (after scrolling or sizing); it hides while the
// cell is scrolled away.
void TCustomGrid::UpdateEdit() {
  if (!editorMode_ || !inplaceEdit_) return;
  TRect r = CellRect(current_.X, current_.Y);
  if (IsRectEmpty(r)) inplaceEdit_->Hide();
  else inplaceEdit_->Move(r);
}

void TCustomGrid::ShowEditorChar(WideChar Ch) {
  ShowEditor();
  if (!GetEditorMode()) return;
  std::u16string text(1, char16_t(Ch));
  inplaceEdit_->SetText(WideToUtf8(text));
  inplaceEdit_->SetModified(true);
  inplaceEdit_->Deselect();
}

void TCustomGrid::UpdateText() {
  if (inplaceEdit_ && editorMode_ && inplaceEdit_->GetModified()) {
    String text = inplaceEdit_->GetText();
    inplaceEdit_->SetModified(false);
    editOriginal_ = text;
    SetEditText(current_.X, current_.Y, text);
  }
}

void TCustomGrid::HideEditor() {
  if (!editorMode_) return;
  UpdateText();
  CancelEdit();
}

void TCustomGrid::CancelEdit() {
  editorMode_ = false;
  if (inplaceEdit_) {
    if (auto* list = dynamic_cast<TInplaceEditList*>(inplaceEdit_)) list->CloseUp(false);
    inplaceEdit_->SetModified(false);
    inplaceEdit_->Hide();
  }
  InvalidateEditor();
}

// ==== mouse ======================================================================================

bool TCustomGrid::HitSizingLine(Integer X, Integer Y, TGridState& State, Integer& Index) {
  auto hit = [&](Integer pos, Integer start, Integer size, Integer extent) {
    Integer edge = start + size;
    return size >= 0 && pos >= edge - kSizingMargin && pos <= edge + (extent - size) + kSizingMargin;
  };
  if (options_.Contains(goColSizing) && Y >= 0 && Y < FixedHeight())
    for (auto [c, x] : ShownLines(fixedCols_, topLeft_.X, colCount_, ClientW(), true))
      if (hit(X, x, GetColWidths(c), ColExtent(c))) {
        State = gsColSizing;
        Index = c;
        return true;
      }
  if (options_.Contains(goRowSizing) && X >= 0 && X < FixedWidth())
    for (auto [r, y] : ShownLines(fixedRows_, topLeft_.Y, rowCount_, ClientH(), false))
      if (hit(Y, y, GetRowHeights(r), RowExtent(r))) {
        State = gsRowSizing;
        Index = r;
        return true;
      }
  return false;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  auto* list = dynamic_cast<TInplaceEditList*>(inplaceEdit_);
  if (Button == mbLeft && list && GetEditorMode() && PtInRect(list->ButtonRect(), TPoint{X, Y})) {
    list->ButtonClick();
  } else if (Button == mbLeft && !Shift.Contains(ssDouble)) {
    if (!Focused() && CanFocus()) SetFocus();
    TGridState state = gsNormal;
    Integer index = -1;
    TGridCoord cell = MouseCoord(X, Y);
    clickedCurrent_ = false;
    if (HitSizingLine(X, Y, state, index)) {
      FGridState = state;
      gestureIndex_ = index;
      gestureOrigin_ = state == gsColSizing ? X : Y;
      gestureSize_ = state == gsColSizing ? GetColWidths(index) : GetRowHeights(index);
    } else if (cell.X >= 0 && cell.Y < fixedRows_ && cell.X >= fixedCols_ && options_.Contains(goColMoving)) {
      FGridState = gsColMoving;
      gestureIndex_ = gestureTarget_ = cell.X;
    } else if (cell.X >= 0 && cell.X < fixedCols_ && cell.Y >= fixedRows_ && options_.Contains(goRowMoving)) {
      FGridState = gsRowMoving;
      gestureIndex_ = gestureTarget_ = cell.Y;
    } else if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
      clickedCurrent_ = cell == current_ && options_.Contains(goEditing);
      bool extend = Shift.Contains(ssShift) && options_.Contains(goRangeSelect);
      MoveColRow(cell.X, cell.Y, !extend, true);
      if (options_.Contains(goRangeSelect)) FGridState = gsSelecting;
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGridCoord cell = MouseCoord(X, Y);
  switch (FGridState) {
    case gsSelecting:
      if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) MoveColRow(cell.X, cell.Y, false, true);
      break;
    case gsColMoving:
      if (cell.X >= fixedCols_) gestureTarget_ = cell.X;
      break;
    case gsRowMoving:
      if (cell.Y >= fixedRows_) gestureTarget_ = cell.Y;
      break;
    default: break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGridState state = FGridState;
  FGridState = gsNormal;
  switch (state) {
    case gsColSizing:
      SetColWidths(gestureIndex_, std::max<Integer>(0, gestureSize_ + X - gestureOrigin_));
      break;
    case gsRowSizing:
      SetRowHeights(gestureIndex_, std::max<Integer>(0, gestureSize_ + Y - gestureOrigin_));
      break;
    case gsColMoving:
      if (gestureTarget_ != gestureIndex_) MoveColumn(gestureIndex_, gestureTarget_);
      break;
    case gsRowMoving:
      if (gestureTarget_ != gestureIndex_) MoveRow(gestureIndex_, gestureTarget_);
      break;
    default:
      if (clickedCurrent_ && MouseCoord(X, Y) == current_) ShowEditor();
      break;
  }
  clickedCurrent_ = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::WMSetCursor(TMessage& Message) {
  TWMSetCursor m(Message);
  if (m.HitTest() == HTCLIENT && FGridState == gsNormal && Screen) {
    POINT p{};
    ::GetCursorPos(&p);
    TPoint at = ScreenToClient(p);
    TGridState state = gsNormal;
    Integer index = -1;
    if (HitSizingLine(at.X, at.Y, state, index)) {
      ::SetCursor(Screen->GetCursors(state == gsColSizing ? crHSplit : crVSplit));
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage<TCustomGrid>(Message);
}

void TCustomGrid::CMCancelMode(TMessage& Message) { FGridState = gsNormal; }

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  if (current_.Y < rowCount_ - 1) MoveColRow(current_.X, current_.Y + 1, true, true);
  return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (current_.Y > fixedRows_) MoveColRow(current_.X, current_.Y - 1, true, true);
  return true;
}

// ==== moving columns and rows ====================================================================

namespace {
void MoveItem(std::vector<Integer>& v, Integer From, Integer To) {
  if (v.empty()) return;
  Integer value = v[size_t(From)];
  v.erase(v.begin() + From);
  v.insert(v.begin() + To, value);
}

// Where an index goes when the item at From moves to To.
Integer MovedIndex(Integer Index, Integer From, Integer To) {
  if (Index == From) return To;
  if (From < Index && Index <= To) return Index - 1;
  if (To <= Index && Index < From) return Index + 1;
  return Index;
}
}  // namespace

void TCustomGrid::MoveColumn(Integer FromIndex, Integer ToIndex) {
  if (FromIndex < 0 || FromIndex >= colCount_ || ToIndex < 0 || ToIndex >= colCount_) GridIndexError();
  if (FromIndex == ToIndex) return;
  HideEditor();
  MoveItem(colWidths_, FromIndex, ToIndex);
  current_.X = MovedIndex(current_.X, FromIndex, ToIndex);
  anchor_.X = MovedIndex(anchor_.X, FromIndex, ToIndex);
  ColumnMoved(FromIndex, ToIndex);
  Invalidate();
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
  if (FromIndex < 0 || FromIndex >= rowCount_ || ToIndex < 0 || ToIndex >= rowCount_) GridIndexError();
  if (FromIndex == ToIndex) return;
  HideEditor();
  MoveItem(rowHeights_, FromIndex, ToIndex);
  current_.Y = MovedIndex(current_.Y, FromIndex, ToIndex);
  anchor_.Y = MovedIndex(anchor_.Y, FromIndex, ToIndex);
  RowMoved(FromIndex, ToIndex);
  Invalidate();
}

void TCustomGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

// ==== scroll bars, size and focus ================================================================

void TCustomGrid::UpdateScrollBar(int Bar, Integer Min, Integer Max, Integer Page, Integer Pos) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = Min;
  si.nMax = Max;
  si.nPage = UINT(std::max<Integer>(0, Page));
  si.nPos = Pos;
  SetScrollInfo(GetHandle(), Bar, &si, TRUE);
}

void TCustomGrid::UpdateVertScrollBar() {
  UpdateScrollBar(SB_VERT, 0, rowCount_ - fixedRows_ - 1, GetVisibleRowCount(), topLeft_.Y - fixedRows_);
}

void TCustomGrid::UpdateScrollBars() {
  if (!HandleAllocated()) return;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) UpdateVertScrollBar();
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)
    UpdateScrollBar(SB_HORZ, 0, colCount_ - fixedCols_ - 1, GetVisibleColCount(), topLeft_.X - fixedCols_);
}

namespace {
// The position a thumb message asks for: the tracking position, which is not cut to 16 bits.
Integer TrackPos(HWND Handle, int Bar) {
  SCROLLINFO si;
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(Handle, Bar, &si);
  return si.nTrackPos;
}
}  // namespace

void TCustomGrid::VertScroll(Integer Code, Integer Pos) {
  Integer page = std::max<Integer>(1, GetVisibleRowCount());
  switch (Code) {
    case SB_LINEUP: SetTopRow(topLeft_.Y - 1); break;
    case SB_LINEDOWN: SetTopRow(topLeft_.Y + 1); break;
    case SB_PAGEUP: SetTopRow(topLeft_.Y - page); break;
    case SB_PAGEDOWN: SetTopRow(topLeft_.Y + page); break;
    case SB_TOP: SetTopRow(fixedRows_); break;
    case SB_BOTTOM: SetTopRow(rowCount_ - 1); break;
    case SB_THUMBTRACK: if (options_.Contains(goThumbTracking)) SetTopRow(fixedRows_ + Pos); break;
    case SB_THUMBPOSITION: SetTopRow(fixedRows_ + Pos); break;
    default: break;
  }
}

void TCustomGrid::HorzScroll(Integer Code, Integer Pos) {
  Integer page = std::max<Integer>(1, GetVisibleColCount());
  switch (Code) {
    case SB_LINELEFT: SetLeftCol(topLeft_.X - 1); break;
    case SB_LINERIGHT: SetLeftCol(topLeft_.X + 1); break;
    case SB_PAGELEFT: SetLeftCol(topLeft_.X - page); break;
    case SB_PAGERIGHT: SetLeftCol(topLeft_.X + page); break;
    case SB_LEFT: SetLeftCol(fixedCols_); break;
    case SB_RIGHT: SetLeftCol(colCount_ - 1); break;
    case SB_THUMBTRACK: if (options_.Contains(goThumbTracking)) SetLeftCol(fixedCols_ + Pos); break;
    case SB_THUMBPOSITION: SetLeftCol(fixedCols_ + Pos); break;
    default: break;
  }
}

void TCustomGrid::WMVScroll(TMessage& Message) {
  TWMScroll m(Message);
  if (m.ScrollBar()) return InheritedMessage<TCustomGrid>(Message);
  Integer code = m.ScrollCode();
  VertScroll(code, code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? TrackPos(GetHandle(), SB_VERT) : 0);
}

void TCustomGrid::WMHScroll(TMessage& Message) {
  TWMScroll m(Message);
  if (m.ScrollBar()) return InheritedMessage<TCustomGrid>(Message);
  Integer code = m.ScrollCode();
  HorzScroll(code, code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? TrackPos(GetHandle(), SB_HORZ) : 0);
}

void TCustomGrid::WMSize(TMessage& Message) {
  InheritedMessage<TCustomGrid>(Message);
  topLeft_.Y = std::min(topLeft_.Y, MaxTopRow());
  topLeft_.X = std::min(topLeft_.X, MaxLeftCol());
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::WMSetFocus(TMessage& Message) {
  InheritedMessage<TCustomGrid>(Message);
  if (GetEditorMode()) ::SetFocus(inplaceEdit_->GetHandle());
  else if (options_.Contains(goAlwaysShowEditor)) ShowEditor();
  InvalidateGridRect(GetSelection());
}

void TCustomGrid::WMKillFocus(TMessage& Message) {
  InheritedMessage<TCustomGrid>(Message);
  InvalidateGridRect(GetSelection());
}

// A composition typed into the grid goes into the current cell: the editor is shown, and takes
// the focus, before the composed text arrives. Whether the cell may change is asked per character
// by the editor, as for typed keys: a data grid starts editing its record only for a character
// the field accepts.
void TCustomGrid::WMImeStartComposition(TMessage& Message) {
  InheritedMessage<TCustomGrid>(Message);
  if (!GetEditorMode() && CanEditShow()) ShowEditor();
}

// ==== TDrawGrid ==================================================================================

void TDrawGrid::DescribePublished(TPublishedInfo& P) {
  P.Property("ColCount", &TDrawGrid::GetColCount, &TDrawGrid::SetColCount).Default(5);
  P.Property("DefaultColWidth", &TDrawGrid::GetDefaultColWidth, &TDrawGrid::SetDefaultColWidth).Default(64);
  P.Property("DefaultRowHeight", &TDrawGrid::GetDefaultRowHeight, &TDrawGrid::SetDefaultRowHeight).Default(24);
  P.Property("FixedCols", &TDrawGrid::GetFixedCols, &TDrawGrid::SetFixedCols).Default(1);
  P.Property("FixedRows", &TDrawGrid::GetFixedRows, &TDrawGrid::SetFixedRows).Default(1);
  P.Property("GridLineWidth", &TDrawGrid::GetGridLineWidth, &TDrawGrid::SetGridLineWidth).Default(1);
  P.Property("Options", &TDrawGrid::GetOptions, &TDrawGrid::SetOptions)
      .Default(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
  P.Property("RowCount", &TDrawGrid::GetRowCount, &TDrawGrid::SetRowCount).Default(5);
  P.Property("ScrollBars", &TDrawGrid::GetScrollBars, &TDrawGrid::SetScrollBars).Default(ssBoth);
  P.Event("OnSelectCell", &TDrawGrid::OnSelectCell);
  P.Event("OnTopLeftChanged", &TDrawGrid::OnTopLeftChanged);
  P.Event("OnColumnMoved", &TDrawGrid::OnColumnMoved);
  P.Event("OnDrawCell", &TDrawGrid::OnDrawCell);
  P.Event("OnGetEditText", &TDrawGrid::OnGetEditText);
  P.Event("OnRowMoved", &TDrawGrid::OnRowMoved);
  P.Event("OnSetEditText", &TDrawGrid::OnSetEditText);
}

void TDrawGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

// ==== TStringGrid ================================================================================

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {}
TStringGrid::~TStringGrid() = default;

void TStringGrid::DescribePublished(TPublishedInfo& P) {}

void TStringGrid::CheckCell(Integer ACol, Integer ARow) const {
  if (ACol < 0 || ACol >= GetColCount() || ARow < 0 || ARow >= GetRowCount()) GridIndexError();
}

String TStringGrid::GetCells(Integer ACol, Integer ARow) const {
  CheckCell(ACol, ARow);
  if (size_t(ARow) >= rows_.size() || size_t(ACol) >= rows_[size_t(ARow)].size()) return {};
  return rows_[size_t(ARow)][size_t(ACol)].Text;
}

TObject* TStringGrid::GetObjects(Integer ACol, Integer ARow) const {
  CheckCell(ACol, ARow);
  if (size_t(ARow) >= rows_.size() || size_t(ACol) >= rows_[size_t(ARow)].size()) return nullptr;
  return rows_[size_t(ARow)][size_t(ACol)].Object;
}

TStringGrid::TCellData& TStringGrid::CellAt(Integer ACol, Integer ARow) {
  CheckCell(ACol, ARow);
  if (size_t(ARow) >= rows_.size()) rows_.resize(size_t(ARow) + 1);
  auto& row = rows_[size_t(ARow)];
  if (size_t(ACol) >= row.size()) row.resize(size_t(ACol) + 1);
  return row[size_t(ACol)];
}

void TStringGrid::SetCells(Integer ACol, Integer ARow, const String& Value) {
  CellAt(ACol, ARow).Text = Value;
  InvalidateCell(ACol, ARow);
}

void TStringGrid::SetObjects(Integer ACol, Integer ARow, TObject* Value) { CellAt(ACol, ARow).Object = Value; }

TStrings* TStringGrid::GetCols(Integer Index) {
  if (Index < 0 || Index >= GetColCount()) GridIndexError();
  if (colLists_.size() <= size_t(Index)) colLists_.resize(size_t(Index) + 1);
  if (!colLists_[size_t(Index)]) colLists_[size_t(Index)] = std::make_unique<TStringGridStrings>(this, true, Index);
  return colLists_[size_t(Index)].get();
}

TStrings* TStringGrid::GetRows(Integer Index) {
  if (Index < 0 || Index >= GetRowCount()) GridIndexError();
  if (rowLists_.size() <= size_t(Index)) rowLists_.resize(size_t(Index) + 1);
  if (!rowLists_[size_t(Index)]) rowLists_[size_t(Index)] = std::make_unique<TStringGridStrings>(this, false, Index);
  return rowLists_[size_t(Index)].get();
}

void TStringGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  if (GetDefaultDrawing()) GetCanvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, GetCells(ACol, ARow));
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

String TStringGrid::GetEditText(Integer ACol, Integer ARow) {
  String value = GetCells(ACol, ARow);
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
  return value;
}

void TStringGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
  SetCells(ACol, ARow, Value);
  TDrawGrid::SetEditText(ACol, ARow, Value);
}

void TStringGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  for (auto& row : rows_) {
    if (row.size() <= size_t(std::max(FromIndex, ToIndex))) row.resize(size_t(std::max(FromIndex, ToIndex)) + 1);
    TCellData moved = std::move(row[size_t(FromIndex)]);
    row.erase(row.begin() + FromIndex);
    row.insert(row.begin() + ToIndex, std::move(moved));
  }
  TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  if (rows_.size() <= size_t(std::max(FromIndex, ToIndex))) rows_.resize(size_t(std::max(FromIndex, ToIndex)) + 1);
  auto moved = std::move(rows_[size_t(FromIndex)]);
  rows_.erase(rows_.begin() + FromIndex);
  rows_.insert(rows_.begin() + ToIndex, std::move(moved));
  TDrawGrid::RowMoved(FromIndex, ToIndex);
}

// ==== TStringGridStrings =========================================================================

TGridCoord TStringGridStrings::At(Integer Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return isColumn_ ? TGridCoord{index_, Index} : TGridCoord{Index, index_};
}

Integer TStringGridStrings::Count() const { return isColumn_ ? grid_->GetRowCount() : grid_->GetColCount(); }

String TStringGridStrings::Get(Integer Index) const {
  TGridCoord c = At(Index);
  return grid_->GetCells(c.X, c.Y);
}

TObject* TStringGridStrings::GetObject(Integer Index) const {
  TGridCoord c = At(Index);
  return grid_->GetObjects(c.X, c.Y);
}

void TStringGridStrings::Put(Integer Index, const String& S) {
  TGridCoord c = At(Index);
  grid_->SetCells(c.X, c.Y, S);
}

void TStringGridStrings::PutObject(Integer Index, TObject* AObject) {
  TGridCoord c = At(Index);
  grid_->SetObjects(c.X, c.Y, AObject);
}

void TStringGridStrings::Clear() {
  for (Integer i = 0; i < Count(); ++i) {
    Put(i, {});
    PutObject(i, nullptr);
  }
}

void TStringGridStrings::Delete(Integer Index) {
  throw EInvalidGridOperation("Cannot delete a cell of a grid line");
}

void TStringGridStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  throw EInvalidGridOperation("Cannot insert a cell into a grid line");
}

Integer TStringGridStrings::AddObject(const String& S, TObject* AObject) {
  for (Integer i = 0; i < Count(); ++i) {
    if (!Get(i).empty() || GetObject(i)) continue;
    Put(i, S);
    PutObject(i, AObject);
    return i;
  }
  throw EInvalidGridOperation("Grid line is full");
}

}  // namespace Grids
