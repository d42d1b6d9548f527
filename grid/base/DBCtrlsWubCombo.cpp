#include "grid/base/DBCtrlsWubCombo.h"

#include <algorithm>

#include "grid/base/WubLibVCL.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Clipbrd.h"

VCL_IMPLEMENT_CLASS(TDropDownBoxWub)
VCL_IMPLEMENT_CLASS(TCustomDBComboBoxWub)
VCL_IMPLEMENT_CLASS(TDBComboBoxWub)

namespace {

// Caret positions and typed prefixes count characters (UTF-16 units), not bytes.
Integer CharCount(const String& S) { return Integer(Utf8ToWide(S).size()); }
// The first Count units of S, short of a character they would end inside.
String LeadingChars(const String& S, Integer Count) {
  WideString w = Utf8ToWide(S);
  size_t n = size_t(std::clamp<Integer>(Count, 0, Integer(w.size())));
  if (n > 0 && n < w.size() && IsLowSurrogate(w[n])) --n;
  return WideToUtf8(w.substr(0, n));
}

}  // namespace

void TDropDownBoxWub::DescribePublished(TPublishedInfo& P) {
  P.Property("Align", &TDropDownBoxWub::GetAlign, &TDropDownBoxWub::SetAlign).Default(daLeft);
  P.Property("AutoDrop", &TDropDownBoxWub::GetAutoDrop, &TDropDownBoxWub::SetAutoDrop).Default(false);
  P.Property("Rows", &TDropDownBoxWub::GetRows, &TDropDownBoxWub::SetRows).Default(7);
  P.Property("Sizable", &TDropDownBoxWub::GetSizable, &TDropDownBoxWub::SetSizable).Default(false);
  P.Property("Width", &TDropDownBoxWub::GetWidth, &TDropDownBoxWub::SetWidth).Default(0);
}

void TDropDownBoxWub::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TDropDownBoxWub*>(Source)) {
    align_ = other->align_;
    rows_ = other->rows_;
    width_ = other->width_;
    sizable_ = other->sizable_;
    return;
  }
  TPersistent::Assign(Source);
}

TCustomDBComboBoxWub::TCustomDBComboBoxWub(TComponent* AOwner)
    : TCustomDBEditWub(AOwner),
      items_(std::make_unique<TStringList>()),
      keyItems_(std::make_unique<TStringListWub>()),
      keyValue_(Null()) {
  items_->SetCaseSensitive(false);
  keyItems_->SetCaseSensitive(true);
  items_->SetOnChange(TNotifyEvent::Bind<&TCustomDBComboBoxWub::ItemsChanged>(this));
  keyItems_->SetOnChange(TNotifyEvent::Bind<&TCustomDBComboBoxWub::KeyItemsChanged>(this));
  dropDownBox_.reset(CreateDropDownBox());
  // The drop-down button shows, and Alt+Down presses it.
  GetEditButton()->SetVisible(true);
  GetEditButton()->SetShortCut(kAltDownShortCutWub);
}

TCustomDBComboBoxWub::~TCustomDBComboBoxWub() {
  items_->SetOnChange(nullptr);
  keyItems_->SetOnChange(nullptr);
}

void TCustomDBComboBoxWub::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomDBEditWub::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent && AComponent == popupList_) {
    popupList_ = nullptr;
    listShown_ = false;
  }
}

// ---- items ---------------------------------------------------------------------------------------

void TCustomDBComboBoxWub::ItemsChanged(TObject*) {
  RefreshItemCounts();
  SyncItemIndex();
  ClearFieldMaxLength();
}

void TCustomDBComboBoxWub::KeyItemsChanged(TObject*) {
  ItemsChanged(nullptr);
  // The key is looked up again among the new keys.
  FieldDataChanged();
}

void TCustomDBComboBoxWub::RefreshItemCounts() {
  usableItemCount_ = items_->GetCount();
  keyMode_ = keyItems_->GetCount() > 0;
  if (keyMode_) {
    usableItemCount_ = std::min(items_->GetCount(), keyItems_->GetCount());
    SetEditText(String());
  }
  RefreshReadOnlyState();
}

void TCustomDBComboBoxWub::SelectInOpenList() {
  if (listShown_ && popupList_) popupList_->SetItemIndex(itemIndex_);
}

void TCustomDBComboBoxWub::SyncItemIndex() {
  itemIndex_ = items_->IndexOf(GetEditText());
  SelectInOpenList();
  RefreshImageIndex();
}

void TCustomDBComboBoxWub::SetPopupListClass(TClass Value) {
  if (Value && !Value->InheritsFrom(TPopupListboxWub::StaticClass()))
    throw EInvalidOperation(String("PopupListClass must be a TPopupListboxWub, not ") + Value->ClassName());
  popupListClass_ = Value;
}

void TCustomDBComboBoxWub::RefreshImageIndex() {
  itemImageIndex_ = itemIndex_;
  if (onGetItemImageIndex_) onGetItemImageIndex_(this, itemIndex_, itemImageIndex_);
  TCustomDBEditWub::RefreshImageIndex();
}

void TCustomDBComboBoxWub::ListItemImage(TObject*, Integer ItemIndex, Integer& ImageIndex) {
  if (onGetItemImageIndex_) onGetItemImageIndex_(this, ItemIndex, ImageIndex);
}

// A copy painted for another control (a grid's cell) shows the field's value as this combo would.
String TCustomDBComboBoxWub::GetPaintText() {
  TField* f = GetLinkedField();
  if (!keyMode_ || !f || !GetControlState().Contains(csPaintCopy)) return TCustomDBEditWub::GetPaintText();
  Integer key = keyItems_->IndexOf(f->GetText());
  return CasedText(key >= 0 && key < usableItemCount_ ? items_->Get(key) : String());
}

Integer TCustomDBComboBoxWub::EnsureItems() {
  Integer count = items_->GetCount();
  if (count == 0 && onFillItems_) count = onFillItems_(this);
  return count;
}

void TCustomDBComboBoxWub::ApplyItemIndex(Integer Index) {
  if (Index == itemIndex_) return;
  EnsureItems();
  if (Index < 0 || Index >= usableItemCount_) {
    itemIndex_ = -1;
    keyValue_ = Null();
  } else {
    itemIndex_ = Index;
    if (keyMode_) keyValue_ = Variant(keyItems_->Get(Index));
  }
  RefreshImageIndex();
  SelectInOpenList();
  if (itemIndex_ < 0)
    TCustomDBEditWub::ShowText(String());
  else
    SetEditText(items_->Get(itemIndex_));
  // Showing the text re-reads the index from it: a repeated line must not move the choice.
  if (itemIndex_ >= 0 && items_->IndexOf(GetEditText()) != Index) itemIndex_ = Index;
}

void TCustomDBComboBoxWub::SetItemIndex(Integer Value) {
  WriteAndPost([&] { ApplyItemIndex(Value); });
}

void TCustomDBComboBoxWub::Clear() {
  if (keyMode_)
    SetValue(Null());
  else
    TCustomDBEditWub::Clear();
}

Integer TCustomDBComboBoxWub::FindItem(const String& Text, bool Partial) const {
  Integer length = CharCount(Text);
  for (Integer i = 0; i < usableItemCount_; ++i) {
    String line = items_->Get(i);
    if (Partial) line = LeadingChars(line, length);
    if (LocaleCompareText(line, Text) == 0) return i;
  }
  return -1;
}

bool TCustomDBComboBoxWub::SelectItemByText(const String& Text, bool Partial) {
  if (!EditCanModify()) return false;
  Integer old = itemIndex_;
  try {
    Integer found = FindItem(Text, Partial);
    if (found < 0) {
      if (!keyMode_) ApplyItemIndex(-1);
    } else {
      ApplyItemIndex(found);
      // The completed rest after the typed text is selected, from a whole character on.
      Integer typed = CharCount(LeadingChars(GetEditText(), CharCount(Text)));
      SetSelStart(typed);
      SetSelLength(CharCount(GetEditText()) - typed);
    }
  } catch (const Exception&) {
    // Searching while typing never stops the typing: the previous choice comes back.
    try {
      ApplyItemIndex(old);
    } catch (const Exception&) {}
    return false;
  }
  return itemIndex_ != old;
}

bool TCustomDBComboBoxWub::AppendSearchText(const String& S) {
  if (!IsUnbound() && !GetLinkedField()) return false;
  if (!EditCanModify()) return false;
  String text = GetEditText();
  Integer length = CharCount(text);
  if (S == String(1, char(KeyBackspace))) {
    // The selection reaches one whole character further back: from the end when all is
    // selected, else from the caret.
    Integer start = GetSelStart();
    Integer end = start == 0 && GetSelLength() == length ? length : start;
    Integer from = CharCount(LeadingChars(text, end - 1));
    SetSelStart(from);
    SetSelLength(length - from);
    return false;
  }
  String search = LeadingChars(text, GetSelStart()) + S;
  EnsureItems();
  return SelectItemByText(search, true);
}

void TCustomDBComboBoxWub::StepItem(bool Up) {
  if (!EditCanModify()) return;
  Integer index = itemIndex_;
  if (Up) {
    if (index > 0)
      --index;
    else if (index < 0)
      index = usableItemCount_ - 1;
  } else if (index < usableItemCount_ - 1) {
    ++index;
  }
  if (index == itemIndex_) return;
  ApplyItemIndex(index);
  SelectAll();
}

// ---- value ---------------------------------------------------------------------------------------

TAlignment TCustomDBComboBoxWub::GetFieldAlignment() const {
  return keyMode_ ? taLeftJustify : TCustomDBEditWub::GetFieldAlignment();
}

Variant TCustomDBComboBoxWub::GetValueAsVariant() {
  return keyMode_ ? keyValue_ : TCustomDBEditWub::GetValueAsVariant();
}

bool TCustomDBComboBoxWub::AcceptsChar(WideChar Key) { return keyMode_ || TCustomDBEditWub::AcceptsChar(Key); }

void TCustomDBComboBoxWub::FieldDataChanged() {
  TCustomDBEditWub::FieldDataChanged();
  if (keyMode_) {
    if (TField* f = GetLinkedField())
      ShowValue(f->IsNull() ? Null() : Variant(f->GetText()));
    else if (IsUnbound())
      ShowValue(GetDataLink()->GetUnboundValue());
    ClearFieldMaxLength();
  }
  SetModified(false);
}

void TCustomDBComboBoxWub::ShowText(const String& Text) {
  if (!keyMode_) {
    TCustomDBEditWub::ShowText(Text);
    SyncItemIndex();
    return;
  }
  Integer i = items_->IndexOf(Text);
  if (i < 0 || i >= usableItemCount_) return;  // a text that is no item changes nothing
  itemIndex_ = i;
  RefreshImageIndex();
  SelectInOpenList();
  keyValue_ = Variant(keyItems_->Get(i));
  TCustomDBEditWub::ShowText(Text);
}

void TCustomDBComboBoxWub::ShowValue(const Variant& Value) {
  if (!keyMode_) {
    TCustomDBEditWub::ShowValue(Value);
    SyncItemIndex();
    return;
  }
  keyValue_ = Value;
  itemIndex_ = VarIsNull(keyValue_) ? -1 : keyItems_->IndexOf(VarToStr(keyValue_));
  bool usable = itemIndex_ >= 0 && itemIndex_ < usableItemCount_;
  TCustomDBEditWub::ShowText(usable ? items_->Get(itemIndex_) : String());
  RefreshImageIndex();
  SelectInOpenList();
}

void TCustomDBComboBoxWub::PostValueToField() {
  // A cleared key clears the field: Null, not an empty text.
  if (keyMode_ && VarIsNull(keyValue_))
    GetDataLink()->WriteValue(Null());
  else if (!IsUnbound() || keyMode_)
    GetDataLink()->WriteText(VarToStr(GetValueAsVariant()));
  else
    GetDataLink()->WriteText(GetEditText());
}

void TCustomDBComboBoxWub::ClearFieldMaxLength() {
  if (GetMaxLength() <= 0) return;
  if (keyMode_)
    SetMaxLength(0);
  else
    TCustomDBEditWub::ClearFieldMaxLength();
}

// Only the link's edit state decides: unlike the plain editor, an update handler does not open a
// new record here and no holder is asked. A key is chosen, never typed: the window never edits by
// caret.
void TCustomDBComboBoxWub::RefreshReadOnlyState() {
  TCustomEdit::SetReadOnly(GetReadOnly() || !GetDataLink()->GetInEditState() || keyMode_);
}

void TCustomDBComboBoxWub::PostEditValue() {
  if (onNotInList_ && itemIndex_ == -1) {
    bool recheck = false;
    onNotInList_(this, GetEditText(), recheck);
  }
  TCustomDBEditWub::PostEditValue();
}

void TCustomDBComboBoxWub::Change() {
  TCustomDBEditWub::Change();
  if (!keyMode_) SyncItemIndex();
}

// ---- keys ----------------------------------------------------------------------------------------

void TCustomDBComboBoxWub::KeyPress(WideChar& Key) {
  charTaken_ = false;
  if (listShown_ && (Key == KeyEnter || Key == KeyEscape)) {
    // The close-up handler may free the combo.
    const bool alive = Survives(this, [&] { CloseDropDown(Key == KeyEnter); });
    Key = 0;
    if (alive) charTaken_ = true;
    return;
  }
  // The key handlers may free the combo (Enter applying what its grid shows, the program then
  // closing the form).
  if (!Survives(this, [&] { TCustomDBEditWub::KeyPress(Key); })) return;
  if (Key == 0) {
    charTaken_ = true;
    return;
  }
  if (Key == KeyBackspace && keyMode_ && !GetReadOnly()) {
    AppendSearchText(String(1, char(KeyBackspace)));
    Key = 0;
  } else if (Key > 31) {
    if (dropDownBox_->GetAutoDrop() && !listShown_ && !Survives(this, [this] { OpenDropDown(); })) {
      Key = 0;
      return;
    }
    if (keyMode_ && !GetReadOnly()) {
      AppendSearchText(GetLastKeyPressText());
      Key = 0;
    }
  }
  charTaken_ = Key == 0;
}

// After a character went into the free text: complete it from the items.
void TCustomDBComboBoxWub::CompleteTypedText(WideChar Key) {
  Integer caret = GetSelStart(), length = CharCount(GetEditText());
  if (caret != length || GetSelLength() > 0 || Key == KeyBackspace) {
    EnsureItems();
    Integer old = itemIndex_;
    if (SelectItemByText(GetEditText(), false) && itemIndex_ != old) {
      SetSelStart(caret);
      SetSelLength(CharCount(GetEditText()) - caret);
    }
    return;
  }
  AppendSearchText(String());
}

void TCustomDBComboBoxWub::KeyDown(Word& Key, TShiftState Shift) {
  TCustomDBEditWub::KeyDown(Key, Shift);
  if (Key == 0) return;
  bool step = (Key == VK_UP || Key == VK_DOWN) && !Shift.Contains(ssAlt);
  if (step && !GetReadOnly() && !listShown_ && (!GetWordWrap() || GetSelLength() == CharCount(GetEditText())) &&
      EditCanModify()) {
    StepItem(Key == VK_UP);
    Key = 0;
    return;
  }
  TField* f = GetLinkedField();
  if (Key == VK_DELETE && keyMode_ && (IsUnbound() || (f && !f->GetRequired())) && !GetReadOnly() && EditCanModify())
    ShowValue(Null());
}

bool TCustomDBComboBoxWub::RouteKeyToList(TMessage& Message) {
  if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN) return false;
  WPARAM key = Message.WParam;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  bool listKey = key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN ||
                 (ctrl && (key == VK_HOME || key == VK_END));
  if (!listKey) return false;
  // A button that has the key as its shortcut keeps it (Alt+Down closes the list again).
  TShiftState shift;
  if (ctrl) shift << ssCtrl;
  if (GetKeyState(VK_SHIFT) < 0) shift << ssShift;
  if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
  if (ButtonByShortCut(ShortCut(Word(key), shift))) return false;
  SendMessage(popupList_->GetHandle(), UINT(Message.Msg), key, Message.LParam);
  return true;
}

bool TCustomDBComboBoxWub::AnswerListMessage(TMessage& Message) {
  if (RouteKeyToList(Message)) return true;
  switch (Message.Msg) {
    case CM_WANTSPECIALKEY:
      if (Message.WParam != VK_RETURN && Message.WParam != VK_ESCAPE) return false;
      Message.Result = 1;
      return true;
    case WM_KILLFOCUS:
      // The close-up handler may free the combo: then the message ends here.
      return HWND(Message.WParam) != popupList_->GetHandle() && !Survives(this, [this] { CloseDropDown(false); });
    case CM_MOUSEWHEEL:
      // The open list turns first.
      Message.Result = popupList_->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
      return Message.Result != 0;
    case CM_CANCELMODE: {
      TCustomDBEditWub::WndProc(Message);
      auto* sender = reinterpret_cast<TControl*>(Message.LParam);
      if (listShown_ && !IsWithin(sender, this) && !IsWithin(sender, popupList_)) CloseDropDown(false);
      return true;
    }
    default: return false;
  }
}

// A key is chosen, never edited: no text cursor, and pasted text searches the items (unless the
// combo is read-only).
bool TCustomDBComboBoxWub::AnswerKeyModeMessage(TMessage& Message) {
  if (Message.Msg == WM_SETCURSOR) {
    ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
    Message.Result = 1;
    return true;
  }
  if (Message.Msg == WM_PASTE) {
    if (!GetReadOnly() && Clipboard()->HasFormat(CF_TEXT)) AppendSearchText(Clipboard()->GetAsText());
    return true;
  }
  return false;
}

void TCustomDBComboBoxWub::WndProc(TMessage& Message) {
  if (listShown_ && popupList_ && AnswerListMessage(Message)) return;
  if (keyMode_ && AnswerKeyModeMessage(Message)) return;
  if (Message.Msg != WM_CHAR || keyMode_) {
    TCustomDBEditWub::WndProc(Message);
    return;
  }
  auto key = WideChar(Message.WParam);
  charTaken_ = false;
  if (!Survives(this, [&] { TCustomDBEditWub::WndProc(Message); })) return;
  if (!charTaken_ && key != '.' && GetKeyState(VK_CONTROL) >= 0 && !GetReadOnly()) CompleteTypedText(key);
}

// ---- the mouse -----------------------------------------------------------------------------------

// In key mode the edit window never places a caret or selects: only the right button's release is
// used, as the context menu's request.
void TCustomDBComboBoxWub::DefaultHandler(TMessage& Message) {
  bool button = Message.Msg >= WM_LBUTTONDOWN && Message.Msg <= WM_MBUTTONDBLCLK;
  if (!keyMode_ || !button) {
    TCustomDBEditWub::DefaultHandler(Message);
    return;
  }
  if (Message.Msg != WM_RBUTTONUP) return;
  TPoint at = ClientToScreen(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
  SendMessage(GetHandle(), WM_CONTEXTMENU, WPARAM(GetHandle()), MAKELPARAM(at.X, at.Y));
}

// In key mode a press on the text opens the list; the click ending that press keeps it open.
void TCustomDBComboBoxWub::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomDBEditWub::MouseDown(Button, Shift, X, Y);
  if (!keyMode_ || Button != mbLeft || Shift.Contains(ssDouble) || PtInRect(GetButtonsArea(), TPoint(X, Y))) return;
  if (!CanUseButtons() || GetDropDownOpen()) return;
  if (!Focused() && CanFocus()) SetFocus();
  SetKeepOpenOnClick(true);
  OpenDropDown();
}

void TCustomDBComboBoxWub::Click() {
  TCustomDBEditWub::Click();
  if (!keyMode_) return;
  if (CanUseButtons() && GetDropDownOpen() && !GetKeepOpenOnClick()) CloseDropDown(false);
  SetKeepOpenOnClick(false);
}

void TCustomDBComboBoxWub::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (keyMode_ && TrackIntoList(this, X, Y)) return;
  TCustomDBEditWub::MouseMove(Shift, X, Y);
}

void TCustomDBComboBoxWub::HandleButtonMouseMove(TObject* Sender, TShiftState, Integer X, Integer Y) {
  if (Sender == GetButtonControl(0)) TrackIntoList(static_cast<TControl*>(Sender), X, Y);
}

bool TCustomDBComboBoxWub::TrackIntoList(TControl* Sender, Integer X, Integer Y) {
  if (!listShown_ || !popupList_ || !Sender->GetMouseCapture()) return false;
  TPoint at = popupList_->ScreenToClient(Sender->ClientToScreen(TPoint(X, Y)));
  if (!PtInRect(popupList_->GetClientRect(), at)) return false;
  Sender->Perform(WM_CANCELMODE);
  SendMessage(popupList_->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.X, at.Y));
  return true;
}

// The wheel steps through the items when nothing else took it.
bool TCustomDBComboBoxWub::WheelStep(TShiftState Shift, bool Up) {
  if (!(Shift * TShiftState{ssShift, ssAlt, ssCtrl}).IsEmpty() || GetReadOnly() || !GetDataLink()->StartEditing())
    return false;
  StepItem(Up);
  return true;
}

bool TCustomDBComboBoxWub::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  return TCustomDBEditWub::DoMouseWheelDown(Shift, MousePos) || WheelStep(Shift, false);
}

bool TCustomDBComboBoxWub::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  return TCustomDBEditWub::DoMouseWheelUp(Shift, MousePos) || WheelStep(Shift, true);
}

// A two-part button steps through the items (unless read-only) instead of dropping the list down.
void TCustomDBComboBoxWub::DropDownFromButton(bool Down) {
  TEditButtonStyleWub style = GetEditButton()->GetStyle();
  if (style != ebsUpDownWub && style != ebsAltUpDownWub) {
    TCustomDBEditWub::DropDownFromButton(Down);
    return;
  }
  if (!GetReadOnly() && EditCanModify()) StepItem(!Down);
}

// ---- the list ------------------------------------------------------------------------------------

void TCustomDBComboBoxWub::EnsurePopupList() {
  if (popupList_) return;
  popupList_ =
      popupListClass_ ? static_cast<TPopupListboxWub*>(popupListClass_->Create(this)) : new TPopupListboxWub(this);
  popupList_->SetVisible(false);
  popupList_->SetCtl3D(true);
  popupList_->SetParent(this);
  popupList_->SetOnMouseUp(TMouseEvent::Bind<&TCustomDBComboBoxWub::ListButtonReleased>(this));
  popupList_->SetOnItemImageIndex(TListGetImageIndexEventWub::Bind<&TCustomDBComboBoxWub::ListItemImage>(this));
}

void TCustomDBComboBoxWub::ListButtonReleased(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button == mbLeft && popupList_->GetCloseOnMouseUp())
    CloseDropDown(PtInRect(popupList_->GetClientRect(), TPoint(X, Y)));
}

Integer TCustomDBComboBoxWub::GetWidestItemWidth() {
  // Measured on the screen: the list may have no window to draw on yet.
  Integer widest = 0;
  {
    TWindowDC screen(nullptr);
    TCanvas canvas;  // leaves the DC as it goes, before the DC's release
    canvas.SetHandle(screen.GetDC());
    canvas.GetFont()->Assign(GetFont());
    for (Integer i = 0; i < usableItemCount_; ++i) widest = std::max(widest, canvas.TextWidth(items_->Get(i)));
  }
  if (TCustomImageList* images = GetImages()) widest += images->GetWidth() + 4;
  return widest + 5;
}

void TCustomDBComboBoxWub::OpenDropDown() {
  if (listShown_) return;
  TCustomDBEditWub::OpenDropDown();
  // A list that fails to open (OnDropDown raising) leaves the button up and free to try again.
  auto undo = OnFailure([this] { TCustomDBEditWub::CloseDropDown(false); });
  // The handler may free the editor: then nothing drops down.
  if (onDropDown_ && !Survives(this, [this] { onDropDown_(this); })) return;
  EnsurePopupList();
  EnsureItems();
  popupList_->SetColor(GetColor());
  popupList_->GetFont()->Assign(GetFont());
  TCustomImageList* images = GetImages();
  popupList_->SetImages(images);
  Integer itemHeight = popupList_->GetTextHeight();
  if (images && GetEditImage()->GetUseImageHeight() && itemHeight < images->GetHeight() + 1)
    itemHeight = images->GetHeight();
  popupList_->SetItemHeight(itemHeight);
  popupList_->SetSourceItems(items_.get());
  popupList_->SetCount(items_->GetCount());
  popupList_->SetItemIndex(itemIndex_);
  Integer rows = std::min(dropDownBox_->GetRows(), std::max<Integer>(items_->GetCount(), 1));
  popupList_->SetRowCount(rows);
  Integer width = dropDownBox_->GetWidth() == -1  ? GetWidestItemWidth() + popupList_->GetFrameHeight()
                  : dropDownBox_->GetWidth() >= 1 ? dropDownBox_->GetWidth()
                                                  : GetWidth();
  popupList_->SetWidth(std::max(width, GetWidth()));
  TAlignment align = dropDownBox_->GetAlign() == daRight    ? taRightJustify
                     : dropDownBox_->GetAlign() == daCenter ? taCenter
                                                            : taLeftJustify;
  if (UseRightToLeftAlignment() && align != taCenter) align = align == taLeftJustify ? taRightJustify : taLeftJustify;
  TPoint at = PositionDropDownForControl(this, popupList_, align);
  popupList_->SetBounds(at.X, at.Y, popupList_->GetWidth(), popupList_->GetHeight());
  popupList_->SetVisible(true);
  if (TSizeGripWub* grip = popupList_->GetSizeGrip()) grip->SetVisible(dropDownBox_->GetSizable());
  listShown_ = true;
  popupList_->SetSizeChanged(false);
}

void TCustomDBComboBoxWub::CloseDropDown(bool Accept) {
  if (!listShown_) return;
  if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  bool hadFocus = popupList_->HandleAllocated() && ::GetFocus() == popupList_->GetHandle();
  HideDropDown(popupList_);
  if (popupList_->GetSizeChanged()) {
    // The user's size is kept for the next opening.
    dropDownBox_->SetRows(popupList_->GetRowCount());
    dropDownBox_->SetWidth(popupList_->GetWidth());
  }
  if (hadFocus) SetFocus();
  listShown_ = false;
  TCustomDBEditWub::CloseDropDown(Accept);
  // Either handler may free the combo.
  if (onBeforeCloseUp_ && !Survives(this, [&] { onBeforeCloseUp_(this, Accept); })) return;
  if (Accept && !GetReadOnly() && GetDataLink()->StartEditing()) {
    ApplyItemIndex(popupList_->GetItemIndex());
    if (GetFocusedState()) SelectAll();
  }
  if (onCloseUp_) onCloseUp_(this, Accept);
}

// ---- TDBComboBoxWub ------------------------------------------------------------------------------

void TDBComboBoxWub::DescribePublished(TPublishedInfo& P) {
  using C = TCustomDBComboBoxWub;
  DescribeEditorProperties(P, tpSingleLineWub);
  // A list's text is shown, never masked.
  P.Withdraw("PasswordChar");
  P.Property("DropDownBox", &C::GetDropDownBox, &C::SetDropDownBox);
  P.Property("EditButton", &C::GetEditButton, &C::SetEditButton);
  P.Property(
      "Items", [](C* c) { return static_cast<TStrings*>(c->GetItems()); }, &C::SetItems);
  P.Property(
      "KeyItems", [](C* c) { return static_cast<TStrings*>(c->GetKeyItems()); }, &C::SetKeyItems);
  P.Event("OnButtonClick", &C::GetOnButtonClick, &C::SetOnButtonClick);
  P.Event("OnButtonDown", &C::GetOnButtonDown, &C::SetOnButtonDown);
  P.Event("OnCloseUp", &C::GetOnCloseUp, &C::SetOnCloseUp);
  P.Event("OnDropDown", &C::GetOnDropDown, &C::SetOnDropDown);
  P.Event("OnGetItemImageIndex", &C::GetOnGetItemImageIndex, &C::SetOnGetItemImageIndex);
  P.Event("OnNotInList", &C::GetOnNotInList, &C::SetOnNotInList);
}
