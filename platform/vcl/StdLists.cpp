// Item lists backed by windows, combo boxes and list boxes; the registration of the standard
// controls.

#include <algorithm>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/StdCtrls.h"

VCL_IMPLEMENT_CLASS(TWindowItemStrings)
VCL_IMPLEMENT_CLASS(TListBoxStrings)
VCL_IMPLEMENT_CLASS(TComboBoxStrings)
VCL_IMPLEMENT_CLASS(TCustomCombo)
VCL_IMPLEMENT_MESSAGES(TCustomCombo)
VCL_IMPLEMENT_CLASS(TCustomComboBox)
VCL_IMPLEMENT_MESSAGES(TCustomComboBox)
VCL_IMPLEMENT_CLASS(TComboBox)
VCL_IMPLEMENT_CLASS(TCustomListBox)
VCL_IMPLEMENT_MESSAGES(TCustomListBox)
VCL_IMPLEMENT_CLASS(TListBox)

TOwnerDrawState OwnerDrawStateFromODS(UINT itemState) {
  TOwnerDrawState state;
  for (int bit = odSelected; bit <= odComboBoxEdit; ++bit)
    if (itemState & (1u << bit)) state << TOwnerDrawStateE(bit);
  return state;
}

namespace {

[[noreturn]] void ListIndexError(Integer Index) {
  throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

// Owner-draw and owner-measure ids: the parent finds the child that sent WM_MEASUREITEM by its id.
void AssignControlId(HWND Window) {
  static LONG_PTR next = 0x1000;
  if (GetWindowLongPtr(Window, GWLP_ID) == 0) SetWindowLongPtr(Window, GWLP_ID, next++);
}

// A window that draws its items asks its owner for their heights (a combo box also for its
// field's) only while it is made, a variable one for each item, so a new height takes a new window.
void MeasureAgain(TWinControl* Control, DWORD OwnerDrawStyles) {
  if (Control->HandleAllocated() && (GetWindowLong(Control->GetHandle(), GWL_STYLE) & OwnerDrawStyles))
    Control->RecreateWnd();
}

// Gets Canvas ready to draw an owner-drawn item of Control (its font and brush, the selection
// colours) and runs Draw with the item's state; the focus rectangle goes over it.
template <class DrawFn>
void DrawOwnerItem(TCanvas* Canvas, TWinControl* Control, const DRAWITEMSTRUCT& Item, DrawFn Draw) {
  TOwnerDrawState state = OwnerDrawStateFromODS(Item.itemState);
  Canvas->SetHandle(Item.hDC);
  Canvas->SetFont(Control->GetFont());
  Canvas->SetBrush(Control->GetBrush());
  bool hasItem = int(Item.itemID) >= 0;
  if (hasItem && state.Contains(odSelected)) {
    Canvas->GetBrush()->SetColor(clHighlight);
    Canvas->GetFont()->SetColor(clHighlightText);
  }
  TRect rect = Item.rcItem;
  if (hasItem)
    Draw(Integer(Item.itemID), rect, state);
  else
    Canvas->FillRect(rect);
  if (state.Contains(odFocused)) Canvas->DrawFocusRect(rect);
  Canvas->SetHandle(nullptr);
}

// The index of the item with Text and Object (the first with Text when none has both).
Integer FindItem(TStrings* Items, const String& Text, TObject* Object) {
  Integer first = -1;
  for (Integer i = 0; i < Items->GetCount(); ++i) {
    if (Items->Get(i) != Text) continue;
    if (Items->GetObject(i) == Object) return i;
    if (first < 0) first = i;
  }
  return first;
}

// The default look of an item: its text on the brush colour.
void DrawItemText(TCanvas* Canvas, const TRect& Rect, const String& Text) {
  Canvas->FillRect(Rect);
  Canvas->TextOut(Rect.Left + 2, Rect.Top, Text);
}

}  // namespace

// ==== TWindowItemStrings ==============================================================================

TWindowItemStrings::TWindowItemStrings(const Messages& Msgs) : msgs_(Msgs), kept_(std::make_unique<TStringList>()) {}

TWindowItemStrings::~TWindowItemStrings() = default;

LRESULT TWindowItemStrings::Send(UINT Msg, WPARAM WParam, LPARAM LParam) const {
  return SendMessage(window_, Msg, WParam, LParam);
}

void TWindowItemStrings::CheckIndex(Integer Index, Integer Limit) const {
  if (Index < 0 || Index > Limit) ListIndexError(Index);
}

Integer TWindowItemStrings::GetCount() const { return window_ ? Integer(Send(msgs_.GetCount)) : kept_->GetCount(); }

String TWindowItemStrings::Get(Integer Index) const {
  CheckIndex(Index, GetCount() - 1);
  if (!window_) return kept_->Get(Index);
  LRESULT length = Send(msgs_.GetTextLen, WPARAM(Index));
  String text(size_t(std::max<LRESULT>(length, 0)) + 1, '\0');
  LRESULT copied = Send(msgs_.GetText, WPARAM(Index), LPARAM(text.data()));
  text.resize(size_t(std::max<LRESULT>(copied, 0)));
  return text;
}

TObject* TWindowItemStrings::GetObject(Integer Index) const {
  CheckIndex(Index, GetCount() - 1);
  if (!window_) return kept_->GetObject(Index);
  return reinterpret_cast<TObject*>(Send(msgs_.GetItemData, WPARAM(Index)));
}

void TWindowItemStrings::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index, GetCount() - 1);
  if (!window_)
    kept_->PutObject(Index, AObject);
  else
    Send(msgs_.SetItemData, WPARAM(Index), LPARAM(AObject));
}

// Replaces the text in place, keeping the item's object and the selection on it.
void TWindowItemStrings::Put(Integer Index, const String& S) {
  CheckIndex(Index, GetCount() - 1);
  if (!window_) {
    kept_->Put(Index, S);
    return;
  }
  TObject* object = GetObject(Index);
  bool selected = Send(msgs_.GetCurSel) == Index;
  Send(msgs_.DeleteString, WPARAM(Index));
  InsertObject(Index, S, object);
  if (selected) Send(msgs_.SetCurSel, WPARAM(Index));
}

void TWindowItemStrings::Clear() {
  if (window_)
    Send(msgs_.ResetContent);
  else
    kept_->Clear();
}

void TWindowItemStrings::Delete(Integer Index) {
  CheckIndex(Index, GetCount() - 1);
  if (window_)
    Send(msgs_.DeleteString, WPARAM(Index));
  else
    kept_->Delete(Index);
}

void TWindowItemStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  CheckIndex(Index, GetCount());
  if (!window_) {
    kept_->InsertObject(Index, S, AObject);
    return;
  }
  LRESULT at = Send(msgs_.InsertString, WPARAM(Index), LPARAM(S.c_str()));
  if (at < 0) throw EOutOfResources("Not enough storage for the item \"" + S + "\"");
  Send(msgs_.SetItemData, WPARAM(at), LPARAM(AObject));
}

Integer TWindowItemStrings::AddObject(const String& S, TObject* AObject) {
  if (!window_) {
    Integer at = sorted_ ? SortedPosition(S) : kept_->GetCount();
    kept_->InsertObject(at, S, AObject);
    return at;
  }
  LRESULT at = Send(msgs_.AddString, 0, LPARAM(S.c_str()));
  if (at < 0) throw EOutOfResources("Not enough storage for the item \"" + S + "\"");
  Send(msgs_.SetItemData, WPARAM(at), LPARAM(AObject));
  return Integer(at);
}

Integer TWindowItemStrings::IndexOf(const String& S) const {
  if (!window_) return kept_->IndexOf(S);
  LRESULT at = Send(msgs_.FindStringExact, WPARAM(-1), LPARAM(S.c_str()));
  return at < 0 ? -1 : Integer(at);
}

// After the items that sort before or with S, as the sorted window adds it.
Integer TWindowItemStrings::SortedPosition(const String& S) const {
  Integer lo = 0, hi = kept_->GetCount();
  while (lo < hi) {
    Integer mid = (lo + hi) / 2;
    if (AnsiCompareText(kept_->Get(mid), S) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

void TWindowItemStrings::SetSorted(bool Value) {
  sorted_ = Value;
  if (!Value || window_) return;
  TStringList sorted;
  for (Integer i = 0; i < kept_->GetCount(); ++i) {
    String s = kept_->Get(i);
    TObject* o = kept_->GetObject(i);
    Integer lo = 0, hi = sorted.GetCount();
    while (lo < hi) {
      Integer mid = (lo + hi) / 2;
      if (AnsiCompareText(sorted.Get(mid), s) <= 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    sorted.InsertObject(lo, s, o);
  }
  kept_->Assign(&sorted);
}

void TWindowItemStrings::MoveToWindow(HWND Window) {
  window_ = Window;
  for (Integer i = 0; i < kept_->GetCount(); ++i) {
    String s = kept_->Get(i);
    LRESULT at =
        sorted_ ? Send(msgs_.AddString, 0, LPARAM(s.c_str())) : Send(msgs_.InsertString, WPARAM(-1), LPARAM(s.c_str()));
    Send(msgs_.SetItemData, WPARAM(at), LPARAM(kept_->GetObject(i)));
  }
  kept_->Clear();
}

void TWindowItemStrings::MoveFromWindow() {
  if (!window_) return;
  TStringList copy;
  Integer n = GetCount();
  for (Integer i = 0; i < n; ++i) copy.AddObject(Get(i), GetObject(i));
  window_ = nullptr;
  kept_->Assign(&copy);
}

void TWindowItemStrings::SetUpdateState(bool Updating) {
  if (!window_) return;
  Send(WM_SETREDRAW, Updating ? FALSE : TRUE);
  if (!Updating) InvalidateRect(window_, nullptr, TRUE);
}

TComboBoxStrings::TComboBoxStrings()
    : TWindowItemStrings({CB_GETCOUNT, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETITEMDATA, CB_SETITEMDATA, CB_ADDSTRING,
                          CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_FINDSTRINGEXACT, CB_GETCURSEL,
                          CB_SETCURSEL}) {}

TListBoxStrings::TListBoxStrings(TCustomListBox* ListBox)
    : TWindowItemStrings({LB_GETCOUNT, LB_GETTEXT, LB_GETTEXTLEN, LB_GETITEMDATA, LB_SETITEMDATA, LB_ADDSTRING,
                          LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_FINDSTRINGEXACT, LB_GETCURSEL,
                          LB_SETCURSEL}),
      listBox_(ListBox) {}

bool TListBoxStrings::IsVirtual() const { return listBox_->IsVirtual(); }

void TListBoxStrings::CheckNotVirtual() const {
  if (IsVirtual()) throw EListError("The items of a virtual list box come from its OnData event; set Count instead");
}

Integer TListBoxStrings::GetCount() const { return IsVirtual() ? listBox_->count_ : TWindowItemStrings::GetCount(); }

String TListBoxStrings::Get(Integer Index) const {
  if (!IsVirtual()) return TWindowItemStrings::Get(Index);
  CheckIndex(Index, GetCount() - 1);
  return listBox_->DoGetData(Index);
}

TObject* TListBoxStrings::GetObject(Integer Index) const {
  if (!IsVirtual()) return TWindowItemStrings::GetObject(Index);
  CheckIndex(Index, GetCount() - 1);
  return listBox_->DoGetDataObject(Index);
}

void TListBoxStrings::PutObject(Integer Index, TObject* AObject) {
  CheckNotVirtual();
  TWindowItemStrings::PutObject(Index, AObject);
}

void TListBoxStrings::Put(Integer Index, const String& S) {
  CheckNotVirtual();
  TWindowItemStrings::Put(Index, S);
}

void TListBoxStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  CheckNotVirtual();
  TWindowItemStrings::InsertObject(Index, S, AObject);
}

Integer TListBoxStrings::AddObject(const String& S, TObject* AObject) {
  CheckNotVirtual();
  return TWindowItemStrings::AddObject(S, AObject);
}

// ==== TCustomCombo =====================================================================================

TCustomCombo::TCustomCombo(TComponent* AOwner) : TWinControl(AOwner), items_(std::make_unique<TComboBoxStrings>()) {
  editInstance_ = MakeObjectInstance([this](TMessage& m) { EditWndProc(m); });
  listInstance_ = MakeObjectInstance([this](TMessage& m) { ListWndProc(m); });
  SetControlStyle({csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomCombo::~TCustomCombo() {
  // The inner windows go with the window, which must go while their procedures still exist.
  DestroyHandle();
  FreeObjectInstance(editInstance_);
  FreeObjectInstance(listInstance_);
}

void TCustomCombo::DescribeMessages(TMessageMapBuilder<TCustomCombo>& M) {
  M.On<&TCustomCombo::WMCreate>(WM_CREATE).On<&TCustomCombo::CNCommand>(CN_COMMAND);
}

// The window measures its owner-drawn field while it handles WM_CREATE; the parent finds the
// control that asks by its id, so the id must be there before.
void TCustomCombo::WMCreate(TMessage& Message) {
  AssignControlId(handle_);
  InheritedMessage<TCustomCombo>(Message);
}

void TCustomCombo::CreateWnd() {
  String text = text_;  // what the window had (or was given) before
  TWinControl::CreateWnd();
  SubclassInnerWindows();
  items_->MoveToWindow(handle_);
  SendMessage(handle_, CB_SETMINVISIBLE, WPARAM(dropDownCount_), 0);
  if (editHandle_) SendMessage(handle_, CB_LIMITTEXT, WPARAM(maxLength_), 0);
  if (itemIndex_ >= 0) SendMessage(handle_, CB_SETCURSEL, WPARAM(itemIndex_), 0);
  if (editHandle_ && GetTextValue() != text) SetWindowText(handle_, text);
}

void TCustomCombo::DestroyWnd() {
  itemIndex_ = GetItemIndex();
  items_->MoveFromWindow();
  TWinControl::DestroyWnd();
  editHandle_ = listHandle_ = nullptr;
  editDefProc_ = listDefProc_ = nullptr;
}

void TCustomCombo::SubclassInnerWindows() {
  COMBOBOXINFO info;
  GetComboBoxInfo(handle_, &info);
  editHandle_ = info.hwndItem != handle_ ? info.hwndItem : nullptr;
  listHandle_ = info.hwndList;
  if (editHandle_) {
    editDefProc_ = WNDPROC::FromLongPtr(GetWindowLongPtr(editHandle_, GWLP_WNDPROC));
    SetWindowLongPtr(editHandle_, GWLP_WNDPROC, editInstance_.ToLongPtr());
  }
  if (listHandle_) {
    listDefProc_ = WNDPROC::FromLongPtr(GetWindowLongPtr(listHandle_, GWLP_WNDPROC));
    SetWindowLongPtr(listHandle_, GWLP_WNDPROC, listInstance_.ToLongPtr());
  }
}

void TCustomCombo::DefaultEditProc(TMessage& Message) {
  Message.Result = CallWindowProc(editDefProc_, editHandle_, Message.Msg, Message.WParam, Message.LParam);
}

void TCustomCombo::DefaultListProc(TMessage& Message) {
  Message.Result = CallWindowProc(listDefProc_, listHandle_, Message.Msg, Message.WParam, Message.LParam);
}

void TCustomCombo::ForwardKey(TMessage& Message) {
  bool handled = false;
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: handled = DoKeyDown(Message); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: handled = DoKeyUp(Message); break;
    case WM_CHAR: handled = DoKeyPress(Message); break;
  }
  if (handled)
    Message.Result = 0;
  else
    DefaultEditProc(Message);
}

// The edit is part of the control: its keys fire the control's key events, its focus is the
// control's focus, and its mouse buttons the control's mouse events.
void TCustomCombo::EditWndProc(TMessage& Message) {
  HandleExceptionsOf(this, [&] {
    switch (Message.Msg) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYUP:
      case WM_CHAR: ForwardKey(Message); return;
      case WM_SETFOCUS:
        if (TCustomForm* form = GetParentForm(); form && !form->SetFocusedControl(this)) return;
        break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        MapWindowPoints(editHandle_, handle_, &p, 1);
        TShiftState shift = KeysToShiftState(WORD(Message.WParam));
        TMouseButton button = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONUP ? mbLeft : mbRight;
        if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_RBUTTONDOWN)
          MouseDown(button, shift, p.X, p.Y);
        else
          MouseUp(button, shift, p.X, p.Y);
        break;
      }
    }
    DefaultEditProc(Message);
  });
}

void TCustomCombo::ListWndProc(TMessage& Message) {
  HandleExceptionsOf(this, [&] { DefaultListProc(Message); });
}

bool TCustomCombo::Focused() {
  HWND focus = GetFocus();
  return focus && (focus == handle_ || focus == editHandle_ || focus == listHandle_);
}

void TCustomCombo::CNCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    case CBN_DBLCLK: DblClick(); break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN: DropDown(); break;
    case CBN_SELCHANGE:
      Click();
      Select();
      break;
    case CBN_CLOSEUP: CloseUp(); break;
  }
}

void TCustomCombo::Change() {
  if (onChange_) onChange_(this);
}

// A choice from the list: OnSelect, or OnChange when there is no OnSelect.
void TCustomCombo::Select() {
  if (onSelect_)
    onSelect_(this);
  else
    Change();
}

void TCustomCombo::DropDown() {
  if (onDropDown_) onDropDown_(this);
}

void TCustomCombo::CloseUp() {
  if (onCloseUp_) onCloseUp_(this);
}

Integer TCustomCombo::GetItemIndex() {
  if (!HandleAllocated()) return itemIndex_;
  return Integer(SendMessage(handle_, CB_GETCURSEL, 0, 0));
}

// A description may give the index before the items: it is checked once they are read.
void TCustomCombo::SetItemIndex(Integer Value) {
  if (GetComponentState().Contains(csLoading)) {
    itemIndex_ = Value;
    return;
  }
  if (Value < -1 || Value >= items_->GetCount()) ListIndexError(Value);
  if (!HandleAllocated()) {
    itemIndex_ = Value;
    text_ = Value >= 0 ? items_->Get(Value) : String();
    return;
  }
  SendMessage(handle_, CB_SETCURSEL, WPARAM(Value), 0);
}

void TCustomCombo::Loaded() {
  TWinControl::Loaded();
  if (itemIndex_ < -1 || itemIndex_ >= items_->GetCount())
    throw EListError(GetName() + ".ItemIndex " + std::to_string(itemIndex_) + " is not an item");
}

void TCustomCombo::SetDropDownCount(Integer Value) {
  if (Value < 1) throw ERangeError("DropDownCount must be at least 1");
  dropDownCount_ = Value;
  if (HandleAllocated()) SendMessage(handle_, CB_SETMINVISIBLE, WPARAM(Value), 0);
}

bool TCustomCombo::GetDroppedDown() { return HandleAllocated() && SendMessage(handle_, CB_GETDROPPEDSTATE, 0, 0) != 0; }

void TCustomCombo::SetDroppedDown(bool Value) { SendMessage(GetHandle(), CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0); }

void TCustomCombo::SetMaxLength(Integer Value) {
  if (Value < 0) throw ERangeError("MaxLength must not be negative");
  maxLength_ = Value;
  if (HandleAllocated() && editHandle_) SendMessage(handle_, CB_LIMITTEXT, WPARAM(Value), 0);
}

Integer TCustomCombo::GetSelStart() {
  DWORD start = 0, end = 0;
  SendMessage(GetHandle(), CB_GETEDITSEL, WPARAM(&start), LPARAM(&end));
  return Integer(start);
}

void TCustomCombo::SetSelStart(Integer Value) { SendMessage(GetHandle(), CB_SETEDITSEL, 0, MAKELPARAM(Value, Value)); }

Integer TCustomCombo::GetSelLength() {
  DWORD start = 0, end = 0;
  SendMessage(GetHandle(), CB_GETEDITSEL, WPARAM(&start), LPARAM(&end));
  return Integer(end - start);
}

void TCustomCombo::SetSelLength(Integer Value) {
  Integer start = GetSelStart();
  SendMessage(handle_, CB_SETEDITSEL, 0, MAKELPARAM(start, start + Value));
}

String TCustomCombo::GetSelText() {
  Integer start = GetSelStart(), length = GetSelLength();
  WideString text = Utf8ToWide(GetText());
  return WideToUtf8(text.substr(size_t(start), size_t(length)));
}

void TCustomCombo::SelectAll() { SendMessage(GetHandle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1)); }

void TCustomCombo::Clear() {
  SetText("");
  items_->Clear();
  itemIndex_ = -1;
}

// ==== TCustomComboBox ==================================================================================

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomCombo(AOwner), canvas_(std::make_unique<TCanvas>()) {}

void TCustomComboBox::DescribePublished(TPublishedInfo& P) {
  P.Property("Caption", &TCustomComboBox::GetCaption, &TCustomComboBox::SetCaption).Stored(false);
  P.Property("AutoComplete", &TCustomComboBox::GetAutoComplete, &TCustomComboBox::SetAutoComplete).Default(true);
  P.Property("CharCase", &TCustomComboBox::GetCharCase, &TCustomComboBox::SetCharCase).Default(ecNormal);
  P.Property("Color", &TCustomComboBox::GetColor, &TCustomComboBox::SetColor).Default(clWindow);
  P.Property("ParentColor", &TCustomComboBox::GetParentColor, &TCustomComboBox::SetParentColor).Default(false);
  P.Property("DropDownCount", &TCustomComboBox::GetDropDownCount, &TCustomComboBox::SetDropDownCount).Default(8);
  P.Property("ItemHeight", &TCustomComboBox::GetItemHeight, &TCustomComboBox::SetItemHeight)
      .Stored([](TCustomComboBox* c) { return c->itemHeight_ != 0; });
  P.Property("MaxLength", &TCustomComboBox::GetMaxLength, &TCustomComboBox::SetMaxLength).Default(0);
  P.Property("Sorted", &TCustomComboBox::GetSorted, &TCustomComboBox::SetSorted).Default(false);
  P.Property("Style", &TCustomComboBox::GetStyle, &TCustomComboBox::SetStyle).Default(csDropDown);
  P.Property("TabStop", &TCustomComboBox::GetTabStop, &TCustomComboBox::SetTabStop).Default(true);
  P.Property("Items", &TCustomComboBox::GetItems, &TCustomComboBox::SetItems);
  P.Event("OnChange", &TCustomComboBox::GetOnChange, &TCustomComboBox::SetOnChange);
  P.Event("OnCloseUp", &TCustomComboBox::GetOnCloseUp, &TCustomComboBox::SetOnCloseUp);
  P.Event("OnDrawItem", &TCustomComboBox::GetOnDrawItem, &TCustomComboBox::SetOnDrawItem);
  P.Event("OnDropDown", &TCustomComboBox::GetOnDropDown, &TCustomComboBox::SetOnDropDown);
  P.Event("OnMeasureItem", &TCustomComboBox::GetOnMeasureItem, &TCustomComboBox::SetOnMeasureItem);
  P.Event("OnSelect", &TCustomComboBox::GetOnSelect, &TCustomComboBox::SetOnSelect);
}

void TComboBox::DescribePublished(TPublishedInfo& P) {
  // The item index is written after the items (the reader sets them in this order).
  P.Property("ItemIndex", &TComboBox::GetItemIndex, &TComboBox::SetItemIndex).Default(-1);
  P.Property("Text", &TComboBox::GetText, &TComboBox::SetText);
}

void TCustomComboBox::DescribeMessages(TMessageMapBuilder<TCustomComboBox>& M) {
  M.On<&TCustomComboBox::CNDrawItem>(CN_DRAWITEM).On<&TCustomComboBox::CNMeasureItem>(CN_MEASUREITEM);
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  TCustomCombo::CreateParams(Params);
  CreateSubClass(Params, "COMBOBOX");
  static constexpr DWORD kStyle[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                     CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
  static constexpr DWORD kCase[] = {0, CBS_UPPERCASE, CBS_LOWERCASE};
  Params.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL | kStyle[style_] | kCase[charCase_];
  if (sorted_) Params.Style |= CBS_SORT;
}

void TCustomComboBox::CreateWnd() {
  TCustomCombo::CreateWnd();
  if (style_ == csOwnerDrawFixed && itemHeight_ > 0) SendMessage(handle_, CB_SETITEMHEIGHT, 0, LPARAM(itemHeight_));
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) { SetAndRecreate(style_, Value); }

// The chosen item stays chosen wherever sorting moves it.
void TCustomComboBox::SetSorted(bool Value) {
  if (Value == sorted_) return;
  Integer index = GetItemIndex();
  TObject* chosen = index >= 0 ? items_->GetObject(index) : nullptr;
  String chosenText = index >= 0 ? items_->Get(index) : String();
  sorted_ = Value;
  items_->SetSorted(Value);
  RecreateWnd();
  if (index >= 0) SetItemIndex(FindItem(items_.get(), chosenText, chosen));
}

void TCustomComboBox::SetCharCase(TEditCharCase Value) { SetAndRecreate(charCase_, Value); }

Integer TCustomComboBox::GetItemHeight() {
  if (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable || !HandleAllocated()) return OwnerDrawnItemHeight();
  return Integer(SendMessage(handle_, CB_GETITEMHEIGHT, 0, 0));
}

Integer TCustomComboBox::OwnerDrawnItemHeight() const { return itemHeight_ > 0 ? itemHeight_ : 16; }

void TCustomComboBox::SetItemHeight(Integer Value) {
  if (Value <= 0) throw ERangeError("ItemHeight must be positive");
  if (Value == itemHeight_) return;
  itemHeight_ = Value;
  MeasureAgain(this, CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
}

void TCustomComboBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  if (onDrawItem_)
    onDrawItem_(this, Index, Rect, State);
  else
    DrawItemText(canvas_.get(), Rect, items_->Get(Index));
}

void TCustomComboBox::MeasureItem(Integer Index, Integer& Height) {
  if (onMeasureItem_) onMeasureItem_(this, Index, Height);
}

void TCustomComboBox::CNDrawItem(TMessage& Message) {
  const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
  DrawOwnerItem(canvas_.get(), this, item, [&](Integer index, const TRect& rect, TOwnerDrawState state) {
    if (item.itemState & ODS_COMBOBOXEDIT) state << odComboBoxEdit;
    DrawItem(index, rect, state);
  });
  Message.Result = 1;
}

void TCustomComboBox::CNMeasureItem(TMessage& Message) {
  auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  // The window asks while it makes its field and list, so it cannot answer itself: a descendant
  // that draws the items of a combo box of another style (CBS_OWNERDRAWFIXED in its window
  // style) had them one pixel high.
  Integer height = OwnerDrawnItemHeight();
  if (style_ == csOwnerDrawVariable) MeasureItem(Integer(item.itemID), height);
  item.itemHeight = UINT(std::max(height, 1));
  Message.Result = 1;
}

void TCustomComboBox::KeyPress(WideChar& Key) {
  TCustomCombo::KeyPress(Key);
  if (Key && autoComplete_ && GetEditHandle() && Key >= u' ') CompleteTyped(Key);
}

// The text before the selection plus the typed character, completed with the first item that
// starts with it; the completed part stays selected so that typing on replaces it.
void TCustomComboBox::CompleteTyped(WideChar& Key) {
  WideString text = Utf8ToWide(GetText());
  Integer start = GetSelStart();
  WideString typed = text.substr(0, size_t(start)) + Key;
  String prefix = WideToUtf8(typed);
  LRESULT found = SendMessage(handle_, CB_FINDSTRING, WPARAM(-1), LPARAM(prefix.c_str()));
  if (found < 0) return;
  SetItemIndex(Integer(found));
  SendMessage(handle_, CB_SETEDITSEL, 0, MAKELPARAM(typed.size(), -1));
  Key = 0;
  Change();
}

// ==== TCustomListBox ===================================================================================

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TListBoxStrings>(this)), canvas_(std::make_unique<TCanvas>()) {
  // Clicks come from the window's selection changes (LBN_SELCHANGE), not from mouse-ups.
  SetControlStyle({csSetCaption, csDoubleClicks});
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::DescribePublished(TPublishedInfo& P) {
  P.Property("AutoComplete", &TCustomListBox::GetAutoComplete, &TCustomListBox::SetAutoComplete).Default(true);
  P.Property("BorderStyle", &TCustomListBox::GetBorderStyle, &TCustomListBox::SetBorderStyle).Default(bsSingle);
  P.Property("Color", &TCustomListBox::GetColor, &TCustomListBox::SetColor).Default(clWindow);
  P.Property("ParentColor", &TCustomListBox::GetParentColor, &TCustomListBox::SetParentColor).Default(false);
  P.Property("Columns", &TCustomListBox::GetColumns, &TCustomListBox::SetColumns).Default(0);
  P.Property("ExtendedSelect", &TCustomListBox::GetExtendedSelect, &TCustomListBox::SetExtendedSelect).Default(true);
  P.Property("IntegralHeight", &TCustomListBox::GetIntegralHeight, &TCustomListBox::SetIntegralHeight).Default(false);
  P.Property("ItemHeight", &TCustomListBox::GetItemHeight, &TCustomListBox::SetItemHeight).Default(16);
  P.Property("Items", &TCustomListBox::GetItems, &TCustomListBox::SetItems);
  P.Property("MultiSelect", &TCustomListBox::GetMultiSelect, &TCustomListBox::SetMultiSelect).Default(false);
  P.Property("ScrollWidth", &TCustomListBox::GetScrollWidth, &TCustomListBox::SetScrollWidth).Default(0);
  P.Property("Sorted", &TCustomListBox::GetSorted, &TCustomListBox::SetSorted).Default(false);
  P.Property("Style", &TCustomListBox::GetStyle, &TCustomListBox::SetStyle).Default(lbStandard);
  P.Property("TabStop", &TCustomListBox::GetTabStop, &TCustomListBox::SetTabStop).Default(true);
  P.Property("Count", &TCustomListBox::GetCount, &TCustomListBox::SetCount).Stored([](TCustomListBox* l) {
    return l->IsVirtual();
  });
  P.Event("OnData", &TCustomListBox::GetOnData, &TCustomListBox::SetOnData);
  P.Event("OnDataObject", &TCustomListBox::GetOnDataObject, &TCustomListBox::SetOnDataObject);
  P.Event("OnDataFind", &TCustomListBox::GetOnDataFind, &TCustomListBox::SetOnDataFind);
  P.Event("OnDrawItem", &TCustomListBox::GetOnDrawItem, &TCustomListBox::SetOnDrawItem);
  P.Event("OnMeasureItem", &TCustomListBox::GetOnMeasureItem, &TCustomListBox::SetOnMeasureItem);
}

void TCustomListBox::DescribeMessages(TMessageMapBuilder<TCustomListBox>& M) {
  M.On<&TCustomListBox::WMCreate>(WM_CREATE)
      .On<&TCustomListBox::CNCommand>(CN_COMMAND)
      .On<&TCustomListBox::CNDrawItem>(CN_DRAWITEM)
      .On<&TCustomListBox::CNMeasureItem>(CN_MEASUREITEM);
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "LISTBOX");
  static constexpr DWORD kStyle[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWFIXED | LBS_NODATA,
                                     LBS_OWNERDRAWFIXED | LBS_NODATA};
  // The horizontal bar shows only while ScrollWidth (or the columns) exceed the client width.
  Params.Style |= WS_HSCROLL | WS_VSCROLL | LBS_NOTIFY | kStyle[style_];
  if (!IsVirtual()) Params.Style |= LBS_HASSTRINGS;
  if (sorted_ && !IsVirtual()) Params.Style |= LBS_SORT;
  if (multiSelect_) Params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (!integralHeight_) Params.Style |= LBS_NOINTEGRALHEIGHT;
  if (columns_ > 0) Params.Style |= LBS_MULTICOLUMN;
  if (borderStyle_ == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

// A window whose items all have one height asks its owner for it while it handles WM_CREATE (and
// fits an integral height to it); the parent finds the control that asks by its id.
void TCustomListBox::WMCreate(TMessage& Message) {
  AssignControlId(handle_);
  InheritedMessage<TCustomListBox>(Message);
}

void TCustomListBox::CreateWnd() {
  TWinControl::CreateWnd();
  if (style_ != lbStandard && style_ != lbOwnerDrawVariable)
    SendMessage(handle_, LB_SETITEMHEIGHT, 0, LPARAM(itemHeight_));
  if (IsVirtual())
    SendMessage(handle_, LB_SETCOUNT, WPARAM(count_), 0);
  else
    items_->MoveToWindow(handle_);
  SendMessage(handle_, LB_SETHORIZONTALEXTENT, WPARAM(scrollWidth_), 0);
  SendMessage(handle_, LB_SETTOPINDEX, WPARAM(topIndex_), 0);
  if (multiSelect_) {
    for (Integer i : selectedKept_) SendMessage(handle_, LB_SETSEL, TRUE, LPARAM(i));
    if (itemIndex_ >= 0) SendMessage(handle_, LB_SETCARETINDEX, WPARAM(itemIndex_), 0);
  } else if (itemIndex_ >= 0) {
    SendMessage(handle_, LB_SETCURSEL, WPARAM(itemIndex_), 0);
  }
  selectedKept_.clear();
}

void TCustomListBox::DestroyWnd() {
  itemIndex_ = GetItemIndex();
  topIndex_ = GetTopIndex();
  selectedKept_.clear();
  if (multiSelect_) {
    Integer n = Integer(SendMessage(handle_, LB_GETSELCOUNT, 0, 0));
    selectedKept_.resize(size_t(std::max(n, 0)));
    if (n > 0) SendMessage(handle_, LB_GETSELITEMS, WPARAM(n), LPARAM(selectedKept_.data()));
  }
  if (!IsVirtual()) items_->MoveFromWindow();
  TWinControl::DestroyWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (Value == style_) return;
  if (HandleAllocated() && !IsVirtual()) items_->MoveFromWindow();
  bool wasVirtual = IsVirtual();
  style_ = Value;
  if (wasVirtual != IsVirtual()) {
    items_->Clear();
    count_ = 0;
  }
  RecreateWnd();
}

Integer TCustomListBox::GetItemIndex() {
  if (!HandleAllocated()) return itemIndex_;
  LRESULT r = SendMessage(handle_, multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0);
  return r < 0 ? -1 : Integer(r);
}

void TCustomListBox::SetItemIndex(Integer Value) {
  if (GetComponentState().Contains(csLoading)) {
    itemIndex_ = Value;
    return;
  }
  if (Value < -1 || Value >= items_->GetCount()) ListIndexError(Value);
  if (!HandleAllocated()) {
    itemIndex_ = Value;
    return;
  }
  if (GetItemIndex() == Value) return;
  if (multiSelect_)
    SendMessage(handle_, LB_SETCARETINDEX, WPARAM(Value), 0);
  else
    SendMessage(handle_, LB_SETCURSEL, WPARAM(Value), 0);
}

void TCustomListBox::Loaded() {
  TWinControl::Loaded();
  if (itemIndex_ < -1 || itemIndex_ >= items_->GetCount())
    throw EListError(GetName() + ".ItemIndex " + std::to_string(itemIndex_) + " is not an item");
}

void TCustomListBox::SetMultiSelect(bool Value) { SetAndRecreate(multiSelect_, Value); }

void TCustomListBox::SetExtendedSelect(bool Value) { SetAndRecreate(extendedSelect_, Value); }

bool TCustomListBox::GetSelected(Integer Index) {
  if (Index < 0 || Index >= items_->GetCount()) ListIndexError(Index);
  if (!HandleAllocated())
    return multiSelect_ ? std::find(selectedKept_.begin(), selectedKept_.end(), Index) != selectedKept_.end()
                        : Index == itemIndex_;
  return SendMessage(handle_, LB_GETSEL, WPARAM(Index), 0) > 0;
}

void TCustomListBox::SetSelected(Integer Index, bool Value) {
  if (Index < 0 || Index >= items_->GetCount()) ListIndexError(Index);
  if (!multiSelect_) {
    if (Value)
      SetItemIndex(Index);
    else if (GetItemIndex() == Index)
      SetItemIndex(-1);
    return;
  }
  if (HandleAllocated()) {
    SendMessage(handle_, LB_SETSEL, Value ? TRUE : FALSE, LPARAM(Index));
    return;
  }
  auto at = std::find(selectedKept_.begin(), selectedKept_.end(), Index);
  if (Value && at == selectedKept_.end())
    selectedKept_.push_back(Index);
  else if (!Value && at != selectedKept_.end())
    selectedKept_.erase(at);
}

// -1 for a list box without MultiSelect, as the platform answers.
Integer TCustomListBox::GetSelCount() {
  if (!multiSelect_) return -1;
  if (!HandleAllocated()) return Integer(selectedKept_.size());
  return Integer(SendMessage(handle_, LB_GETSELCOUNT, 0, 0));
}

// The item with the focus keeps it wherever sorting moves it; a multiple selection is cleared.
void TCustomListBox::SetSorted(bool Value) {
  if (Value == sorted_) return;
  Integer index = GetItemIndex();
  TObject* chosen = index >= 0 ? items_->GetObject(index) : nullptr;
  String chosenText = index >= 0 ? items_->Get(index) : String();
  ClearSelection();
  sorted_ = Value;
  items_->SetSorted(Value);
  RecreateWnd();
  selectedKept_.clear();
  if (index >= 0) SetItemIndex(FindItem(items_.get(), chosenText, chosen));
}

Integer TCustomListBox::GetTopIndex() {
  return HandleAllocated() ? Integer(SendMessage(handle_, LB_GETTOPINDEX, 0, 0)) : topIndex_;
}

void TCustomListBox::SetTopIndex(Integer Value) {
  topIndex_ = Value;
  if (HandleAllocated()) SendMessage(handle_, LB_SETTOPINDEX, WPARAM(Value), 0);
}

Integer TCustomListBox::GetItemHeight() {
  if (style_ != lbStandard || !HandleAllocated()) return itemHeight_;
  return Integer(SendMessage(handle_, LB_GETITEMHEIGHT, 0, 0));
}

void TCustomListBox::SetItemHeight(Integer Value) {
  if (Value <= 0) throw ERangeError("ItemHeight must be positive");
  if (Value == itemHeight_) return;
  itemHeight_ = Value;
  MeasureAgain(this, LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
}

void TCustomListBox::SetIntegralHeight(bool Value) { SetAndRecreate(integralHeight_, Value); }

void TCustomListBox::SetColumns(Integer Value) {
  if (Value < 0) throw ERangeError("Columns must not be negative");
  if (Value == columns_) return;
  columns_ = Value;
  RecreateWnd();
}

Integer TCustomListBox::GetScrollWidth() {
  return HandleAllocated() ? Integer(SendMessage(handle_, LB_GETHORIZONTALEXTENT, 0, 0)) : scrollWidth_;
}

void TCustomListBox::SetScrollWidth(Integer Value) {
  if (Value < 0) throw ERangeError("ScrollWidth must not be negative");
  scrollWidth_ = Value;
  if (HandleAllocated()) SendMessage(handle_, LB_SETHORIZONTALEXTENT, WPARAM(Value), 0);
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
  if (Value != bsNone && Value != bsSingle) throw EInvalidOperation("A list box's BorderStyle is bsNone or bsSingle");
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  RecreateWnd();
}

Integer TCustomListBox::GetCount() { return items_->GetCount(); }

void TCustomListBox::SetCount(Integer Value) {
  if (!IsVirtual()) throw EListError("Only a virtual list box (lbVirtual) takes a Count");
  if (Value < 0) throw ERangeError("Count must not be negative");
  count_ = Value;
  if (HandleAllocated()) SendMessage(handle_, LB_SETCOUNT, WPARAM(Value), 0);
}

Integer TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) {
  Integer count = items_->GetCount();
  TRect client = GetClientRect();
  if (PtInRect(client, Pos)) {
    for (Integer i = GetTopIndex(); i < count; ++i) {
      TRect r = ItemRect(i);
      if (r.Top >= client.Bottom) break;
      if (PtInRect(r, Pos)) return i;
    }
  }
  return Existing ? -1 : count;
}

TRect TCustomListBox::ItemRect(Integer Index) {
  Integer count = items_->GetCount();
  if (Index < 0 || Index > count) ListIndexError(Index);
  TRect r;
  if (Index < count) {
    SendMessage(GetHandle(), LB_GETITEMRECT, WPARAM(Index), LPARAM(&r));
    return r;
  }
  // The place of the next item, under the last one.
  if (count == 0) return TRect{0, 0, GetClientWidth(), GetItemHeight()};
  SendMessage(GetHandle(), LB_GETITEMRECT, WPARAM(count - 1), LPARAM(&r));
  OffsetRect(r, 0, r.GetHeight());
  return r;
}

void TCustomListBox::Clear() {
  if (IsVirtual())
    SetCount(0);
  else
    items_->Clear();
  itemIndex_ = -1;
  selectedKept_.clear();
}

void TCustomListBox::ClearSelection() {
  if (!multiSelect_) {
    SetItemIndex(-1);
    return;
  }
  if (HandleAllocated()) SendMessage(handle_, LB_SETSEL, FALSE, -1);
  selectedKept_.clear();
}

void TCustomListBox::SelectAll() {
  if (!multiSelect_) return;
  if (HandleAllocated()) {
    SendMessage(handle_, LB_SETSEL, TRUE, -1);
    return;
  }
  selectedKept_.clear();
  for (Integer i = 0; i < items_->GetCount(); ++i) selectedKept_.push_back(i);
}

void TCustomListBox::DeleteSelected() {
  if (!multiSelect_) {
    if (Integer i = GetItemIndex(); i >= 0) items_->Delete(i);
    return;
  }
  for (Integer i = items_->GetCount() - 1; i >= 0; --i)
    if (GetSelected(i)) items_->Delete(i);
}

String TCustomListBox::DoGetData(Integer Index) {
  String data;
  if (onData_) onData_(this, Index, data);
  return data;
}

Integer TCustomListBox::DoFindData(const String& Data) {
  Integer index = -1;
  if (onDataFind_) onDataFind_(this, Data, index);
  return index;
}

TObject* TCustomListBox::DoGetDataObject(Integer Index) {
  TObject* object = nullptr;
  if (onDataObject_) onDataObject_(this, Index, object);
  return object;
}

void TCustomListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  if (onDrawItem_)
    onDrawItem_(this, Index, Rect, State);
  else
    DrawItemText(canvas_.get(), Rect, items_->Get(Index));
}

void TCustomListBox::MeasureItem(Integer Index, Integer& Height) {
  if (onMeasureItem_) onMeasureItem_(this, Index, Height);
}

void TCustomListBox::CNCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
  }
}

void TCustomListBox::CNDrawItem(TMessage& Message) {
  const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
  DrawOwnerItem(canvas_.get(), this, item,
                [&](Integer index, const TRect& rect, TOwnerDrawState state) { DrawItem(index, rect, state); });
  Message.Result = 1;
}

void TCustomListBox::CNMeasureItem(TMessage& Message) {
  auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  Integer height = itemHeight_;
  if (style_ == lbOwnerDrawVariable) MeasureItem(Integer(item.itemID), height);
  item.itemHeight = UINT(std::max(height, 1));
  Message.Result = 1;
}

// ==== Registration =====================================================================================

void RegisterStdCtrlsClasses() {
  RegisterClasses({TLabel::StaticClass(), TEdit::StaticClass(), TMemo::StaticClass(), TButton::StaticClass(),
                   TCheckBox::StaticClass(), TRadioButton::StaticClass(), TGroupBox::StaticClass(),
                   TComboBox::StaticClass(), TListBox::StaticClass(), TScrollBar::StaticClass(),
                   TStaticText::StaticClass()});
}
