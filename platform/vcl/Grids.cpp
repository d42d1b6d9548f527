// The grid family: geometry, painting, navigation, mouse gestures, scroll bars and the in-place
// editor of TCustomGrid; TDrawGrid and TStringGrid.

#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/Grids.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/LifeWatch.h"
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

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TWinControl(AOwner), grid_(dynamic_cast<TCustomGrid*>(AOwner)) {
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
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB:
    case VK_INSERT: return !(Key == VK_INSERT && Shift.Contains(ssShift));
    case VK_HOME:
    case VK_END: return Shift.Contains(ssCtrl);
    case VK_LEFT:
    case VK_RIGHT:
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
  SetBounds(Rect.Left, Rect.Top, Rect.GetWidth() - GetButtonWidth(), Rect.GetHeight());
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
  Integer height = std::max<Integer>(1, GetItemHeight());
  Integer top = Integer(SendMessage(GetHandle(), LB_GETTOPINDEX));
  SetItemIndex(top + m.GetYPos() / height);
}

void TPopupListbox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "LISTBOX");
  Params.Style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  Params.WndParent = nullptr;
}

void TPopupListbox::SetItems(const TStrings* Value) {
  HWND h = GetHandle();
  SendMessage(h, LB_RESETCONTENT);
  for (Integer i = 0; i < Value->GetCount(); ++i) {
    String s = Value->Get(i);
    SendMessage(h, LB_ADDSTRING, 0, LPARAM(s.c_str()));
  }
}

Integer TPopupListbox::GetItemIndex() { return Integer(SendMessage(GetHandle(), LB_GETCURSEL)); }
void TPopupListbox::SetItemIndex(Integer Value) { SendMessage(GetHandle(), LB_SETCURSEL, WPARAM(Value)); }
Integer TPopupListbox::GetItemHeight() { return Integer(SendMessage(GetHandle(), LB_GETITEMHEIGHT)); }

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

Integer TInplaceEditList::GetButtonWidth() const { return editStyle_ == esSimple ? 0 : GetSystemMetrics(SM_CXVSCROLL); }

// The button sits in the cell to the right of the edit window, on the grid's surface.
TRect TInplaceEditList::GetButtonRect() {
  TRect r = GetBoundsRect();
  return TRect{r.Right, r.Top, r.Right + GetButtonWidth(), r.Bottom};
}

void TInplaceEditList::PaintButton(HDC DC) {
  RECT r = GetButtonRect();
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
  if (editStyle_ == esEllipsis)
    GetGrid()->EditButtonClick();
  else if (listVisible_)
    CloseUp(false);
  else
    DropDown();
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
  if (editStyle_ != esPickList || listVisible_ || pickList_->GetCount() == 0) return;
  if (!list_) list_ = std::make_unique<TPopupListbox>(nullptr, [this](bool accept) { CloseUp(accept); });
  list_->SetItems(pickList_.get());
  list_->SetItemIndex(pickList_->IndexOf(GetText()));
  Integer rows = std::clamp<Integer>(dropDownRows_, 1, std::max<Integer>(1, pickList_->GetCount()));
  TRect cell = GetBoundsRect();
  TPoint origin = GetGrid()->ClientToScreen({cell.Left, cell.Bottom});
  Integer height = rows * list_->GetItemHeight() + 2;
  SetWindowPos(list_->GetHandle(), HWND_TOPMOST, origin.X, origin.Y, cell.GetWidth() + GetButtonWidth(), height,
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
  if (Accept && index >= 0 && index < pickList_->GetCount() && GetGrid()->CanEditModify()) {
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
    case VK_UP:
      if (alt)
        CloseUp(true);
      else
        list_->SetItemIndex(std::max<Integer>(0, index - 1));
      return true;
    case VK_DOWN: list_->SetItemIndex(std::min(pickList_->GetCount() - 1, index + 1)); return true;
    case VK_RETURN: CloseUp(true); return true;
    case VK_ESCAPE: CloseUp(false); return true;
    default: return false;
  }
}

// ==== TCustomGrid: construction and properties ======================================================

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(GetControlStyle() << csCaptureMouse << csOpaque << csDoubleClicks << csClickEvents);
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
  DefineSizes(Filer);
}

void TCustomGrid::DefineSizes(TFiler* Filer) {
  auto write = [](TWriter* Writer, const TGridAxis& Axis) {
    Writer->WriteListBegin();
    for (Integer size : Axis.Sizes) Writer->WriteInteger(size);
    Writer->WriteListEnd();
  };
  Filer->DefineProperty(
      "ColWidths", [this](TReader* r) { ReadSizes(r, &TCustomGrid::SetColWidths); },
      [this, write](TWriter* w) { write(w, cols_); }, !cols_.Sizes.empty());
  Filer->DefineProperty(
      "RowHeights", [this](TReader* r) { ReadSizes(r, &TCustomGrid::SetRowHeights); },
      [this, write](TWriter* w) { write(w, rows_); }, !rows_.Sizes.empty());
}

void TCustomGrid::ReadSizes(TReader* Reader, void (TCustomGrid::*SetSize)(Integer Index, Integer Value)) {
  Reader->ReadListBegin();
  for (Integer i = 0; !Reader->EndOfList(); ++i) (this->*SetSize)(i, Reader->ReadInteger());
  Reader->ReadListEnd();
}

void TCustomGrid::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) Params.Style |= WS_VSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) Params.Style |= WS_HSCROLL;
  if (borderStyle_ == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomGrid::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollBars();
}

// Checked before anything changes, so a refused count leaves the grid as it was.
void TCustomGrid::ChangeSize(Integer NewColCount, Integer NewRowCount) {
  if (NewColCount < 1 || NewRowCount < 1) GridIndexError();
  HideEditor();
  cols_.SetCount(NewColCount);
  rows_.SetCount(NewRowCount);
  Invalidate();
  UpdateScrollBars();
}

void TCustomGrid::SetColCount(Integer Value) {
  if (Value != cols_.Count) ChangeSize(Value, rows_.Count);
}

void TCustomGrid::SetRowCount(Integer Value) {
  if (Value != rows_.Count) ChangeSize(cols_.Count, Value);
}

void TCustomGrid::SetFixedCols(Integer Value) {
  if (Value == cols_.Fixed) return;
  if (Value < 0 || Value >= cols_.Count)
    throw EInvalidGridOperation("Fixed column count must be less than column count");
  SetFixed(cols_, Value);
}

void TCustomGrid::SetFixedRows(Integer Value) {
  if (Value == rows_.Fixed) return;
  if (Value < 0 || Value >= rows_.Count) throw EInvalidGridOperation("Fixed row count must be less than row count");
  SetFixed(rows_, Value);
}

void TCustomGrid::SetFixed(TGridAxis& Axis, Integer Value) {
  Axis.SetFixed(Value);
  Invalidate();
  UpdateScrollBars();
}

void TCustomGrid::SetDefaultColWidth(Integer Value) {
  if (cols_.SetDefaultSize(Value)) ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(Integer Value) {
  if (rows_.SetDefaultSize(Value)) RowHeightsChanged();
}

void TCustomGrid::SetColWidths(Integer Index, Integer Value) {
  if (cols_.SetSize(Index, Value)) ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(Integer Index, Integer Value) {
  if (rows_.SetSize(Index, Value)) RowHeightsChanged();
}

void TCustomGrid::ColWidthsChanged() { SizesChanged(cols_); }
void TCustomGrid::RowHeightsChanged() { SizesChanged(rows_); }

void TCustomGrid::SizesChanged(TGridAxis& Axis) {
  Axis.FitFirst();
  Invalidate();
  UpdateScrollBars();
  if (GetEditorMode()) inplaceEdit_->Move(CellRect(cols_.Current, rows_.Current));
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
  if (Value.Contains(goRowSelect)) rows_.Anchor = rows_.Current;
  if (!Value.Contains(goEditing))
    HideEditor();
  else if (Value.Contains(goAlwaysShowEditor) && Focused())
    ShowEditor();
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

// ==== TGridAxis ==================================================================================

void TGridAxis::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= Count) GridIndexError();
}

Integer TGridAxis::GetSize(Integer Index) const {
  CheckIndex(Index);
  return Sizes.empty() ? DefaultSize : Sizes[size_t(Index)];
}

bool TGridAxis::SetSize(Integer Index, Integer Value) {
  CheckIndex(Index);
  if (Sizes.empty()) Sizes.assign(size_t(Count), DefaultSize);
  if (Sizes[size_t(Index)] == Value) return false;
  Sizes[size_t(Index)] = Value;
  return true;
}

bool TGridAxis::SetDefaultSize(Integer Value) {
  if (Value == DefaultSize) return false;
  DefaultSize = Value;
  Sizes.clear();
  return true;
}

void TGridAxis::SetCount(Integer Value) {
  Count = Value;
  if (!Sizes.empty()) Sizes.resize(size_t(Count), DefaultSize);
  Fixed = std::min(Fixed, Count - 1);
  Current = Clamp(Current);
  Anchor = Clamp(Anchor);
  First = Clamp(First);
  FitFirst();
}

void TGridAxis::SetFixed(Integer Value) {
  Fixed = Value;
  Current = Anchor = std::max(Current, Value);
  First = Value;
}

namespace {
// Where an index goes when the item at From moves to To.
Integer MovedIndex(Integer Index, Integer From, Integer To) {
  if (Index == From) return To;
  if (From < Index && Index <= To) return Index - 1;
  if (To <= Index && Index < From) return Index + 1;
  return Index;
}
}  // namespace

void TGridAxis::Move(Integer From, Integer To) {
  if (!Sizes.empty()) {
    Integer size = Sizes[size_t(From)];
    Sizes.erase(Sizes.begin() + From);
    Sizes.insert(Sizes.begin() + To, size);
  }
  Current = MovedIndex(Current, From, To);
  Anchor = MovedIndex(Anchor, From, To);
}

Integer TGridAxis::NextShown(Integer From, Integer Step) const {
  for (Integer i = From + Step; i >= Fixed && i < Count; i += Step)
    if (IsShown(i)) return i;
  return -1;
}

Integer TGridAxis::GetClientExtent() const { return columns_ ? grid_.GetClientWidth() : grid_.GetClientHeight(); }

Integer TGridAxis::Extent(Integer Index) const {
  Integer size = GetSize(Index);
  if (size < 0) return 0;
  TGridOption line =
      columns_ ? (Index < Fixed ? goFixedVertLine : goVertLine) : (Index < Fixed ? goFixedHorzLine : goHorzLine);
  return size + (grid_.GetOptions().Contains(line) ? grid_.GetGridLineWidth() : 0);
}

Integer TGridAxis::GetFixedExtent() const {
  Integer extent = 0;
  for (Integer i = 0; i < Fixed; ++i) extent += Extent(i);
  return extent;
}

Integer TGridAxis::Start(Integer Index) const {
  Integer at = 0;
  if (Index < Fixed) {
    for (Integer i = 0; i < Index; ++i) at += Extent(i);
    return at;
  }
  if (Index < First) return -1;
  at = GetFixedExtent();
  Integer limit = GetClientExtent();
  for (Integer i = First; i < Index && at <= limit; ++i) at += Extent(i);
  return at;
}

Integer TGridAxis::At(Integer Pos) const {
  Integer limit = GetClientExtent();
  if (Pos < 0 || Pos >= limit) return -1;
  for (auto [index, start] : GetShownLines())
    if (Pos < start + Extent(index)) return index;
  return -1;
}

// A hidden line takes no room, so it never ends the count.
Integer TGridAxis::GetVisibleCount() const {
  Integer at = GetFixedExtent(), limit = GetClientExtent(), n = 0;
  for (Integer i = First; i < Count; ++i) {
    Integer size = GetSize(i);
    if (size >= 0 && at + size > limit) break;
    at += Extent(i);
    ++n;
  }
  return n;
}

Integer TGridAxis::GetSpan() const {
  Integer at = GetFixedExtent(), limit = GetClientExtent();
  for (Integer i = First; i < Count && at < limit; ++i) at += Extent(i);
  return std::min(at, limit);
}

void TGridAxis::FitFirst() { First = std::min(First, GetMaxFirst()); }

Integer TGridAxis::SizingLineAt(Integer Pos) const {
  for (auto [index, start] : GetShownLines()) {
    Integer size = GetSize(index), edge = start + size;
    if (size >= 0 && Pos >= edge - kSizingMargin && Pos <= edge + (Extent(index) - size) + kSizingMargin) return index;
  }
  return -1;
}

std::pair<Integer, Integer> TGridAxis::Reach(Integer From, Integer To) const {
  Integer limit = GetClientExtent(), begin = limit, end = 0;
  for (Integer i = std::max<Integer>(From, 0); i <= To && i < Count; ++i) {
    Integer at = Start(i);
    if (at < 0) continue;
    if (at >= limit) break;
    begin = std::min(begin, at);
    end = std::max(end, at + Extent(i));
  }
  return {begin, end};
}

Integer TGridAxis::GetMaxFirst() const {
  Integer room = GetClientExtent() - GetFixedExtent(), first = Count - 1;
  for (Integer i = Count - 1; i >= Fixed; --i) {
    room -= Extent(i);
    if (room < 0 && i < Count - 1) break;
    first = i;
  }
  return std::max(Fixed, first);
}

// A hidden line takes no room: showing it needs no more than showing the line before it.
Integer TGridAxis::FirstShowing(Integer Index) const {
  if (Index < Fixed) return First;
  Integer room = GetClientExtent() - GetFixedExtent() - std::max<Integer>(0, GetSize(Index));
  Integer first = Index;
  while (first > Fixed && room - Extent(first - 1) >= 0) room -= Extent(--first);
  return std::clamp(First, first, Index);
}

std::vector<std::pair<Integer, Integer>> TGridAxis::GetShownLines() const {
  std::vector<std::pair<Integer, Integer>> lines;
  Integer at = 0, limit = GetClientExtent();
  auto add = [&](Integer i) {
    lines.emplace_back(i, at);
    at += Extent(i);
  };
  for (Integer i = 0; i < Fixed && at < limit; ++i) add(i);
  for (Integer i = First; i < Count && at < limit; ++i) add(i);
  return lines;
}

// The codes are the same numbers for both bars (SB_LINEUP is SB_LINELEFT, and so on).
std::optional<Integer> TGridAxis::ScrollTarget(Integer Code, Integer Pos) const {
  Integer page = std::max<Integer>(1, GetVisibleCount());
  switch (Code) {
    case SB_LINEUP: return First - 1;
    case SB_LINEDOWN: return First + 1;
    case SB_PAGEUP: return First - page;
    case SB_PAGEDOWN: return First + page;
    case SB_TOP: return Fixed;
    case SB_BOTTOM: return Count - 1;
    case SB_THUMBTRACK:
      if (!grid_.GetOptions().Contains(goThumbTracking)) return std::nullopt;
      return Fixed + Pos;
    case SB_THUMBPOSITION: return Fixed + Pos;
    default: return std::nullopt;
  }
}

// ==== geometry ===================================================================================

TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) {
  if (ACol < 0 || ACol >= cols_.Count || ARow < 0 || ARow >= rows_.Count) return TRect();
  Integer x = cols_.Start(ACol), y = rows_.Start(ARow);
  Integer w = GetColWidths(ACol), h = GetRowHeights(ARow);
  if (x < 0 || y < 0 || w < 0 || h < 0 || x >= cols_.GetClientExtent() || y >= rows_.GetClientExtent()) return TRect();
  return Bounds(x, y, w, h);
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) {
  Integer c = cols_.At(X), r = rows_.At(Y);
  if (c < 0 || r < 0) return {-1, -1};
  return {c, r};
}

Integer TCustomGrid::GetVisibleColCount() { return cols_.GetVisibleCount(); }
Integer TCustomGrid::GetVisibleRowCount() { return rows_.GetVisibleCount(); }

Integer TCustomGrid::GetRowsThatFit() {
  bool line = options_.Contains(goHorzLine);
  Integer step = rows_.DefaultSize + (line ? gridLineWidth_ : 0);
  return std::max<Integer>(
      1, (rows_.GetClientExtent() - rows_.GetFixedExtent() + (line ? gridLineWidth_ : 0)) / std::max<Integer>(1, step));
}

Integer TCustomGrid::GetGridWidth() { return cols_.GetSpan(); }
Integer TCustomGrid::GetGridHeight() { return rows_.GetSpan(); }

// ==== position and selection =====================================================================

TGridRect TCustomGrid::GetSelection() const {
  TGridRect r{std::min(cols_.Anchor, cols_.Current), std::min(rows_.Anchor, rows_.Current),
              std::max(cols_.Anchor, cols_.Current), std::max(rows_.Anchor, rows_.Current)};
  if (options_.Contains(goRowSelect)) {
    r.Left = cols_.Fixed;
    r.Right = cols_.Count - 1;
  }
  return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
  TGridRect old = GetSelection();
  cols_.Anchor = Value.Left;
  rows_.Anchor = Value.Top;
  cols_.Current = Value.Right;
  rows_.Current = Value.Bottom;
  ScrollIntoView(cols_.Current, rows_.Current);
  SelectionMoved(old);
}

void TCustomGrid::SetCol(Integer Value) {
  if (Value == cols_.Current) return;
  if (Value < cols_.Fixed || Value >= cols_.Count) GridIndexError();
  FocusCell(Value, rows_.Current, true);
}

void TCustomGrid::SetRow(Integer Value) {
  if (Value == rows_.Current) return;
  if (Value < rows_.Fixed || Value >= rows_.Count) GridIndexError();
  FocusCell(cols_.Current, Value, true);
}

void TCustomGrid::SetTopRow(Integer Value) { SetTopLeft(cols_.First, Value); }
void TCustomGrid::SetLeftCol(Integer Value) { SetTopLeft(Value, rows_.First); }

void TCustomGrid::SetTopLeft(Integer ALeft, Integer ATop) {
  ALeft = cols_.ClampFirst(ALeft);
  ATop = rows_.ClampFirst(ATop);
  if (ALeft == cols_.First && ATop == rows_.First) return;
  cols_.First = ALeft;
  rows_.First = ATop;
  Invalidate();
  UpdateScrollBars();
  UpdateEdit();
  TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {
  if (onTopLeftChanged_) onTopLeftChanged_(this);
}

void TCustomGrid::ScrollIntoView(Integer ACol, Integer ARow) {
  SetTopLeft(cols_.FirstShowing(ACol), rows_.FirstShowing(ARow));
}

bool TCustomGrid::SelectCell(Integer ACol, Integer ARow) {
  bool can = true;
  if (onSelectCell_) onSelectCell_(this, ACol, ARow, can);
  return can;
}

void TCustomGrid::FocusCell(Integer ACol, Integer ARow, bool MoveAnchor) { MoveColRow(ACol, ARow, MoveAnchor, true); }

void TCustomGrid::MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show) {
  if (ACol < cols_.Fixed || ACol >= cols_.Count || ARow < rows_.Fixed || ARow >= rows_.Count) return;
  bool moves = ACol != cols_.Current || ARow != rows_.Current;
  if (moves && !SelectCell(ACol, ARow)) return;
  bool editing = GetEditorMode();
  if (moves && editing) UpdateText();
  TGridRect old = GetSelection();
  TGridCoord before = GetCurrent();
  cols_.Current = ACol;
  rows_.Current = ARow;
  if (MoveAnchor || (options_.Contains(goRowSelect) && !options_.Contains(goRangeSelect))) {
    cols_.Anchor = ACol;
    rows_.Anchor = ARow;
  }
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
  auto [x1, x2] = cols_.Reach(R.Left, R.Right);
  auto [y1, y2] = rows_.Reach(R.Top, R.Bottom);
  if (x1 >= x2 || y1 >= y2) return;
  RECT rect{x1, y1, x2, y2};
  InvalidateRect(GetHandle(), &rect, FALSE);
}

void TCustomGrid::InvalidateCell(Integer ACol, Integer ARow) { InvalidateGridRect({ACol, ARow, ACol, ARow}); }
void TCustomGrid::InvalidateRow(Integer ARow) { InvalidateGridRect({0, ARow, cols_.Count - 1, ARow}); }
void TCustomGrid::InvalidateCol(Integer ACol) { InvalidateGridRect({ACol, 0, ACol, rows_.Count - 1}); }
void TCustomGrid::InvalidateEditor() { InvalidateCell(cols_.Current, rows_.Current); }

// ==== painting ===================================================================================

TGridDrawState TCustomGrid::CellState(Integer ACol, Integer ARow) {
  TGridDrawState state;
  if (ACol < cols_.Fixed || ARow < rows_.Fixed) return TGridDrawState{gdFixed};
  bool focusedCell = ACol == cols_.Current && ARow == rows_.Current;
  if (focusedCell || (ARow == rows_.Current && options_.Contains(goRowSelect))) state << gdCurrent;
  if (focusedCell && Focused()) state << gdFocused;
  bool selected = GetSelection().Contains(ACol, ARow);
  if (selected && (!focusedCell || options_.Contains(goDrawFocusSelected) || options_.Contains(goRowSelect)))
    state << gdSelected;
  return state;
}

void TCustomGrid::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect clip = canvas->GetClipRect();
  Integer w = cols_.GetClientExtent(), h = rows_.GetClientExtent();
  auto cols = cols_.GetShownLines();
  auto rows = rows_.GetShownLines();
  for (auto [r, y] : rows) {
    Integer rh = GetRowHeights(r);
    if (rh < 0 || y >= clip.Bottom || y + rows_.Extent(r) <= clip.Top) continue;
    for (auto [c, x] : cols) {
      Integer cw = GetColWidths(c);
      if (cw < 0 || x >= clip.Right || x + cols_.Extent(c) <= clip.Left) continue;
      PaintCell(c, r, Bounds(x, y, cw, rh));
    }
  }
  PaintLines(cols, rows);
  Integer right = cols_.GetSpan(), bottom = rows_.GetSpan();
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
    if (!IsCellOpaque(ACol, ARow)) canvas->FillRect(R);
  }
  DrawCell(ACol, ARow, R, state);
  if (GetEditorMode() && ACol == cols_.Current && ARow == rows_.Current) inplaceEdit_->PaintButton(canvas->GetHandle());
  if (!defaultDrawing_) return;
  if (state.Contains(gdFixed) && GetCtl3D()) {
    RECT edge = R;
    DrawEdge(canvas->GetHandle(), &edge, BDR_RAISEDINNER, BF_RECT);
  }
  if (state.Contains(gdFocused) && !options_.Contains(goRowSelect) && !GetEditorMode()) canvas->DrawFocusRect(R);
}

namespace {
// How far the shown lines of an axis reach: the end of its fixed lines and the end of them all.
struct TLinesReach {
  Integer FixedEnd = 0, End = 0;
};

TLinesReach ReachOf(const TGridAxis& Axis, const std::vector<std::pair<Integer, Integer>>& Lines) {
  TLinesReach reach;
  for (auto [index, start] : Lines) {
    reach.End = start + Axis.Extent(index);
    if (index < Axis.Fixed) reach.FixedEnd = reach.End;
  }
  return reach;
}
}  // namespace

// Every cell has a line at its right and one below it, the corner where they meet going with the
// right one: black when the cell is fixed, silver otherwise. Along a column's line the cells are
// fixed down to the end of the fixed rows (all of it for a fixed column), along a row's line across
// to the end of the fixed columns, so each line is at most two strokes, drawn once the cells are.
// They take the stock brushes of those colours and leave the canvas's brush as the cells set it.
void TCustomGrid::PaintLines(const std::vector<std::pair<Integer, Integer>>& Cols,
                             const std::vector<std::pair<Integer, Integer>>& Rows) {
  HDC dc = GetCanvas()->GetHandle();
  auto black = HBRUSH(GetStockObject(BLACK_BRUSH)), silver = HBRUSH(GetStockObject(LTGRAY_BRUSH));
  auto stroke = [dc](Integer Left, Integer Top, Integer Right, Integer Bottom, HBRUSH Brush) {
    RECT r{Left, Top, Right, Bottom};
    if (Left < Right && Top < Bottom) ::FillRect(dc, &r, Brush);
  };
  TLinesReach across = ReachOf(cols_, Cols), down = ReachOf(rows_, Rows);
  for (auto [c, x] : Cols) {
    Integer cw = GetColWidths(c), line = cols_.Extent(c) - cw;
    if (cw < 0 || line <= 0) continue;
    Integer blackEnd = c < cols_.Fixed ? down.End : down.FixedEnd;
    stroke(x + cw, 0, x + cw + line, blackEnd, black);
    stroke(x + cw, blackEnd, x + cw + line, down.End, silver);
  }
  for (auto [r, y] : Rows) {
    Integer rh = GetRowHeights(r), line = rows_.Extent(r) - rh;
    if (rh < 0 || line <= 0) continue;
    Integer blackEnd = r < rows_.Fixed ? across.End : across.FixedEnd;
    stroke(0, y + rh, blackEnd, y + rh + line, black);
    stroke(blackEnd, y + rh, across.End, y + rh + line, silver);
  }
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
  Integer c = cols_.Current, r = rows_.Current;
  Integer firstCol = NextShownCol(cols_.Fixed - 1, 1), lastCol = NextShownCol(cols_.Count, -1);
  Integer page = std::max<Integer>(1, GetVisibleRowCount());
  switch (Key) {
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_PRIOR:
      r -= page;
      SetTopRow(rows_.First - page);
      break;
    case VK_NEXT:
      r += page;
      SetTopRow(rows_.First + page);
      break;
    case VK_HOME:
      if (ctrl)
        r = rows_.Fixed;
      else
        c = firstCol;
      break;
    case VK_END:
      if (ctrl)
        r = rows_.Count - 1;
      else
        c = lastCol;
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      Integer step = Key == VK_LEFT ? -1 : 1;
      if (options_.Contains(goRowSelect)) {
        SetLeftCol(cols_.First + step);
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
      if (next < 0 && r + step >= rows_.Fixed && r + step < rows_.Count) {
        r += step;
        next = step > 0 ? firstCol : lastCol;
      }
      if (next >= 0) c = next;
      extend = false;
      break;
    }
    case VK_F2: SetEditorMode(true); return;
    default: return;
  }
  r = std::clamp(r, rows_.Fixed, rows_.Count - 1);
  if (c >= 0) MoveColRow(c, r, !extend, true);
}

void TCustomGrid::KeyPress(WideChar& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0) return;
  if (!options_.Contains(goEditing)) return;
  if (Key == u'\r') {
    if (GetEditorMode() && !options_.Contains(goAlwaysShowEditor))
      HideEditor();
    else if (GetEditorMode()) {
      UpdateText();
      inplaceEdit_->SelectAll();
    } else
      ShowEditor();
    Key = 0;
  } else if (Key == 27) {
    if (GetEditorMode()) {
      inplaceEdit_->SetText(editOriginal_);
      inplaceEdit_->SetModified(false);
      if (options_.Contains(goAlwaysShowEditor))
        inplaceEdit_->SelectAll();
      else
        CancelEdit();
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
  if (Value)
    ShowEditor();
  else
    HideEditor();
}

bool TCustomGrid::CanEditShow() {
  return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && HandleAllocated() &&
         cols_.Current >= cols_.Fixed && rows_.Current >= rows_.Fixed &&
         !IsRectEmpty(CellRect(cols_.Current, rows_.Current));
}

bool TCustomGrid::CanEditModify() { return options_.Contains(goEditing); }

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

String TCustomGrid::GetEditText(Integer ACol, Integer ARow) {
  String value;
  if (onGetEditText_) onGetEditText_(this, ACol, ARow, value);
  return value;
}

void TCustomGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
  if (onSetEditText_) onSetEditText_(this, ACol, ARow, Value);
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
    editOriginal_ = GetEditText(cols_.Current, rows_.Current);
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
  TRect r = CellRect(cols_.Current, rows_.Current);
  if (IsRectEmpty(r))
    inplaceEdit_->Hide();
  else
    inplaceEdit_->Move(r);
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
    SetEditText(cols_.Current, rows_.Current, text);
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
  // Columns are sized in the fixed rows, rows in the fixed columns.
  Integer c = options_.Contains(goColSizing) && Y >= 0 && Y < rows_.GetFixedExtent() ? cols_.SizingLineAt(X) : -1;
  Integer r = options_.Contains(goRowSizing) && X >= 0 && X < cols_.GetFixedExtent() ? rows_.SizingLineAt(Y) : -1;
  if (c < 0 && r < 0) return false;
  State = c >= 0 ? gsColSizing : gsRowSizing;
  Index = c >= 0 ? c : r;
  return true;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  auto* list = dynamic_cast<TInplaceEditList*>(inplaceEdit_);
  if (Button == mbLeft && list && GetEditorMode() && PtInRect(list->GetButtonRect(), TPoint{X, Y})) {
    list->ButtonClick();
  } else if (Button == mbLeft && !Shift.Contains(ssDouble)) {
    // The focus handlers (OnExit of the control losing it, OnEnter of the grid) may free the grid.
    if (!Focused() && CanFocus() && !Survives(this, [this] { SetFocus(); })) return;
    TGridState state = gsNormal;
    Integer index = -1;
    TGridCoord cell = MouseCoord(X, Y);
    clickedCurrent_ = false;
    if (HitSizingLine(X, Y, state, index)) {
      FGridState = state;
      gestureIndex_ = index;
      gestureOrigin_ = state == gsColSizing ? X : Y;
      gestureSize_ = state == gsColSizing ? GetColWidths(index) : GetRowHeights(index);
    } else if (cell.X >= 0 && cell.Y < rows_.Fixed && cell.X >= cols_.Fixed && options_.Contains(goColMoving)) {
      FGridState = gsColMoving;
      gestureIndex_ = gestureTarget_ = cell.X;
    } else if (cell.X >= 0 && cell.X < cols_.Fixed && cell.Y >= rows_.Fixed && options_.Contains(goRowMoving)) {
      FGridState = gsRowMoving;
      gestureIndex_ = gestureTarget_ = cell.Y;
    } else if (cell.X >= cols_.Fixed && cell.Y >= rows_.Fixed) {
      clickedCurrent_ = cell == GetCurrent() && options_.Contains(goEditing);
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
      if (cell.X >= cols_.Fixed && cell.Y >= rows_.Fixed) MoveColRow(cell.X, cell.Y, false, true);
      break;
    case gsColMoving:
      if (cell.X >= cols_.Fixed) gestureTarget_ = cell.X;
      break;
    case gsRowMoving:
      if (cell.Y >= rows_.Fixed) gestureTarget_ = cell.Y;
      break;
    default: break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGridState state = FGridState;
  FGridState = gsNormal;
  switch (state) {
    case gsColSizing: SetColWidths(gestureIndex_, std::max<Integer>(0, gestureSize_ + X - gestureOrigin_)); break;
    case gsRowSizing: SetRowHeights(gestureIndex_, std::max<Integer>(0, gestureSize_ + Y - gestureOrigin_)); break;
    case gsColMoving:
      if (gestureTarget_ != gestureIndex_) MoveColumn(gestureIndex_, gestureTarget_);
      break;
    case gsRowMoving:
      if (gestureTarget_ != gestureIndex_) MoveRow(gestureIndex_, gestureTarget_);
      break;
    default:
      if (clickedCurrent_ && MouseCoord(X, Y) == GetCurrent()) ShowEditor();
      break;
  }
  clickedCurrent_ = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::WMSetCursor(TMessage& Message) {
  TWMSetCursor m(Message);
  if (m.GetHitTest() == HTCLIENT && FGridState == gsNormal && Screen) {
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
  if (rows_.Current < rows_.Count - 1) MoveColRow(cols_.Current, rows_.Current + 1, true, true);
  return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (rows_.Current > rows_.Fixed) MoveColRow(cols_.Current, rows_.Current - 1, true, true);
  return true;
}

// ==== moving columns and rows ====================================================================

void TCustomGrid::MoveColumn(Integer FromIndex, Integer ToIndex) {
  if (!MoveLine(cols_, FromIndex, ToIndex)) return;
  ColumnMoved(FromIndex, ToIndex);
  Invalidate();
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
  if (!MoveLine(rows_, FromIndex, ToIndex)) return;
  RowMoved(FromIndex, ToIndex);
  Invalidate();
}

bool TCustomGrid::MoveLine(TGridAxis& Axis, Integer FromIndex, Integer ToIndex) {
  Axis.CheckIndex(FromIndex);
  Axis.CheckIndex(ToIndex);
  if (FromIndex == ToIndex) return false;
  HideEditor();
  Axis.Move(FromIndex, ToIndex);
  return true;
}

void TCustomGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  if (onColumnMoved_) onColumnMoved_(this, FromIndex, ToIndex);
}

void TCustomGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  if (onRowMoved_) onRowMoved_(this, FromIndex, ToIndex);
}

// ==== scroll bars, size and focus ================================================================

// The range counts the scrollable lines, the page the ones shown whole.
void TCustomGrid::UpdateScrollBar(int Bar, const TGridAxis& Axis) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = Axis.Count - Axis.Fixed - 1;
  si.nPage = UINT(std::max<Integer>(0, Axis.GetVisibleCount()));
  si.nPos = Axis.First - Axis.Fixed;
  SetScrollInfo(GetHandle(), Bar, &si, TRUE);
}

void TCustomGrid::UpdateVertScrollBar() { UpdateScrollBar(SB_VERT, rows_); }

void TCustomGrid::UpdateScrollBars() {
  if (!HandleAllocated()) return;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) UpdateVertScrollBar();
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) UpdateScrollBar(SB_HORZ, cols_);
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
  if (auto top = rows_.ScrollTarget(Code, Pos)) SetTopRow(*top);
}

void TCustomGrid::HorzScroll(Integer Code, Integer Pos) {
  if (auto left = cols_.ScrollTarget(Code, Pos)) SetLeftCol(*left);
}

void TCustomGrid::WMVScroll(TMessage& Message) {
  TWMScroll m(Message);
  if (m.GetScrollBar()) return InheritedMessage<TCustomGrid>(Message);
  Integer code = m.GetScrollCode();
  VertScroll(code, code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? TrackPos(GetHandle(), SB_VERT) : 0);
}

void TCustomGrid::WMHScroll(TMessage& Message) {
  TWMScroll m(Message);
  if (m.GetScrollBar()) return InheritedMessage<TCustomGrid>(Message);
  Integer code = m.GetScrollCode();
  HorzScroll(code, code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? TrackPos(GetHandle(), SB_HORZ) : 0);
}

void TCustomGrid::WMSize(TMessage& Message) {
  InheritedMessage<TCustomGrid>(Message);
  rows_.FitFirst();
  cols_.FitFirst();
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::WMSetFocus(TMessage& Message) {
  InheritedMessage<TCustomGrid>(Message);
  if (GetEditorMode())
    ::SetFocus(inplaceEdit_->GetHandle());
  else if (options_.Contains(goAlwaysShowEditor))
    ShowEditor();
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
  P.Event("OnSelectCell", &TDrawGrid::GetOnSelectCell, &TDrawGrid::SetOnSelectCell);
  P.Event("OnTopLeftChanged", &TDrawGrid::GetOnTopLeftChanged, &TDrawGrid::SetOnTopLeftChanged);
  P.Event("OnColumnMoved", &TDrawGrid::GetOnColumnMoved, &TDrawGrid::SetOnColumnMoved);
  P.Event("OnDrawCell", &TDrawGrid::GetOnDrawCell, &TDrawGrid::SetOnDrawCell);
  P.Event("OnGetEditText", &TDrawGrid::GetOnGetEditText, &TDrawGrid::SetOnGetEditText);
  P.Event("OnRowMoved", &TDrawGrid::GetOnRowMoved, &TDrawGrid::SetOnRowMoved);
  P.Event("OnSetEditText", &TDrawGrid::GetOnSetEditText, &TDrawGrid::SetOnSetEditText);
}

void TDrawGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  if (GetOnDrawCell()) GetOnDrawCell()(this, ACol, ARow, ARect, AState);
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
  if (GetOnGetEditText()) GetOnGetEditText()(this, ACol, ARow, value);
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
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
  return isColumn_ ? TGridCoord{index_, Index} : TGridCoord{Index, index_};
}

Integer TStringGridStrings::GetCount() const { return isColumn_ ? grid_->GetRowCount() : grid_->GetColCount(); }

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
  for (Integer i = 0; i < GetCount(); ++i) {
    Put(i, {});
    PutObject(i, nullptr);
  }
}

void TStringGridStrings::Delete(Integer Index) { throw EInvalidGridOperation("Cannot delete a cell of a grid line"); }

void TStringGridStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  throw EInvalidGridOperation("Cannot insert a cell into a grid line");
}

Integer TStringGridStrings::AddObject(const String& S, TObject* AObject) {
  for (Integer i = 0; i < GetCount(); ++i) {
    if (!Get(i).empty() || GetObject(i)) continue;
    Put(i, S);
    PutObject(i, AObject);
    return i;
  }
  throw EInvalidGridOperation("Grid line is full");
}

}  // namespace Grids
