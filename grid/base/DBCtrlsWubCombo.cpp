#include "grid/base/DBCtrlsWubCombo.h"

#include <algorithm>

#include "grid/base/WubLibVCL.h"
#include "platform/rtl/CodePage.h"

VCL_IMPLEMENT_CLASS(TDropDownBoxWub)
VCL_IMPLEMENT_CLASS(TCustomDBComboBoxWub)
VCL_IMPLEMENT_CLASS(TDBComboBoxWub)

namespace {

// Caret positions and typed prefixes count characters (UTF-16 units), not bytes.
Integer CharCount(const String& S) { return Integer(Utf8ToWide(S).size()); }
String LeadingChars(const String& S, Integer Count) {
  WideString w = Utf8ToWide(S);
  return WideToUtf8(w.substr(0, size_t(std::clamp<Integer>(Count, 0, Integer(w.size())))));
}

}  // namespace

void TDropDownBoxWub::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TDropDownBoxWub*>(Source)) {
    Align = other->Align;
    Rows = other->Rows;
    Width = other->Width;
    Sizable = other->Sizable;
    return;
  }
  TPersistent::Assign(Source);
}

TCustomDBComboBoxWub::TCustomDBComboBoxWub(TComponent* AOwner)
    : TCustomDBEditWub(AOwner), items_(std::make_unique<TStringList>()),
      keyItems_(std::make_unique<TStringListWub>()), keyValue_(Null()) {
  items_->SetCaseSensitive(false);
  keyItems_->SetCaseSensitive(true);
  items_->OnChange = TNotifyEvent::Bind<&TCustomDBComboBoxWub::ItemsChanged>(this);
  keyItems_->OnChange = TNotifyEvent::Bind<&TCustomDBComboBoxWub::KeyItemsChanged>(this);
  dropDownBox_.reset(CreateDropDownBox());
  // The drop-down button shows, and Alt+Down presses it.
  GetEditButton()->SetVisible(true);
  GetEditButton()->SetShortCut(kAltDownShortCutWub);
}

TCustomDBComboBoxWub::~TCustomDBComboBoxWub() {
  items_->OnChange = nullptr;
  keyItems_->OnChange = nullptr;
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
}

Integer TCustomDBComboBoxWub::EnsureItems() {
  Integer count = items_->GetCount();
  if (count == 0 && OnFillItems) count = OnFillItems(this);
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
  SelectInOpenList();
  if (itemIndex_ < 0) TCustomDBEditWub::ShowText(String());
  else SetEditText(items_->Get(itemIndex_));
  // Showing the text re-reads the index from it: a repeated line must not move the choice.
  if (itemIndex_ >= 0 && items_->IndexOf(GetEditText()) != Index) itemIndex_ = Index;
}

void TCustomDBComboBoxWub::SetItemIndex(Integer Value) {
  if (GetComponentState().Contains(csDesigning) && !IsUnbound()) return;
  try {
    if (!IsUnbound()) GetDataLink()->StartEditing();
    ApplyItemIndex(Value);
    PostEditValue();
  } catch (...) {
    GetDataLink()->Reload();
    throw;
  }
}

void TCustomDBComboBoxWub::Clear() {
  if (keyMode_) SetValue(Null());
  else TCustomDBEditWub::Clear();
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
      // The completed rest after the typed text is selected.
      Integer typed = CharCount(Text);
      SetSelStart(typed);
      SetSelLength(CharCount(GetEditText()) - typed);
    }
  } catch (const Exception&) {
    // Searching while typing never stops the typing: the previous choice comes back.
    try {
      ApplyItemIndex(old);
    } catch (const Exception&) {
    }
    return false;
  }
  return itemIndex_ != old;
}

bool TCustomDBComboBoxWub::AppendSearchText(const String& S) {
  if (!IsUnbound() && !GetLinkedField()) return false;
  if (!EditCanModify()) return false;
  Integer length = CharCount(GetEditText());
  if (S == String(1, char(KeyBackspace))) {
    Integer start = GetSelStart(), selected = GetSelLength();
    if (start == 0 && selected == length) {
      SetSelStart(std::max<Integer>(length - 1, 0));
      SetSelLength(length > 0 ? 1 : 0);
    } else {
      Integer from = std::max<Integer>(start - 1, 0);
      SetSelStart(from);
      SetSelLength(length - from);
    }
    return false;
  }
  String search = LeadingChars(GetEditText(), GetSelStart()) + S;
  EnsureItems();
  return SelectItemByText(search, true);
}

void TCustomDBComboBoxWub::StepItem(bool Up) {
  if (!EditCanModify()) return;
  Integer index = itemIndex_;
  if (Up) {
    if (index > 0) --index;
    else if (index < 0) index = usableItemCount_ - 1;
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
    if (TField* f = GetLinkedField()) ShowValue(f->IsNull() ? Null() : Variant(f->GetText()));
    else if (IsUnbound()) ShowValue(GetDataLink()->GetUnboundValue());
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
  SelectInOpenList();
}

void TCustomDBComboBoxWub::PostValueToField() {
  if (!IsUnbound() || keyMode_) GetDataLink()->WriteText(VarToStr(GetValueAsVariant()));
  else GetDataLink()->WriteText(GetEditText());
}

void TCustomDBComboBoxWub::ClearFieldMaxLength() {
  if (GetMaxLength() <= 0) return;
  if (keyMode_) SetMaxLength(0);
  else TCustomDBEditWub::ClearFieldMaxLength();
}

void TCustomDBComboBoxWub::RefreshReadOnlyState() {
  TCustomDBEditWub::RefreshReadOnlyState();
  // A key is chosen, never typed: the window never edits by caret.
  if (keyMode_) TCustomEdit::SetReadOnly(true);
}

void TCustomDBComboBoxWub::PostEditValue() {
  if (OnNotInList && itemIndex_ == -1) {
    bool recheck = false;
    OnNotInList(this, GetEditText(), recheck);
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
    CloseDropDown(Key == KeyEnter);
    Key = 0;
    charTaken_ = true;
    return;
  }
  TCustomDBEditWub::KeyPress(Key);
  if (Key == 0) {
    charTaken_ = true;
    return;
  }
  if (Key == KeyBackspace && keyMode_ && !GetReadOnly()) {
    AppendSearchText(String(1, char(KeyBackspace)));
    Key = 0;
  } else if (Key > 31) {
    if (dropDownBox_->AutoDrop && !listShown_) OpenDropDown();
    if (keyMode_ && !GetReadOnly()) {
      AppendSearchText(WideToUtf8(std::u16string(1, char16_t(Key))));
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
  if (Key == VK_DELETE && keyMode_ && (IsUnbound() || (f && !f->GetRequired())) && !GetReadOnly() &&
      EditCanModify())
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

void TCustomDBComboBoxWub::WndProc(TMessage& Message) {
  if (listShown_ && popupList_) {
    if (RouteKeyToList(Message)) return;
    if (Message.Msg == CM_WANTSPECIALKEY && (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE)) {
      Message.Result = 1;
      return;
    }
    if (Message.Msg == WM_KILLFOCUS && HWND(Message.WParam) != popupList_->GetHandle()) CloseDropDown(false);
  }
  if (Message.Msg != WM_CHAR || keyMode_) {
    TCustomDBEditWub::WndProc(Message);
    return;
  }
  auto key = WideChar(Message.WParam);
  charTaken_ = false;
  TCustomDBEditWub::WndProc(Message);
  if (!charTaken_ && key != '.' && GetKeyState(VK_CONTROL) >= 0 && !GetReadOnly())
    CompleteTypedText(key);
}

// ---- the list ------------------------------------------------------------------------------------

void TCustomDBComboBoxWub::EnsurePopupList() {
  if (popupList_) return;
  popupList_ = new TPopupListboxWub(this);
  popupList_->SetVisible(false);
  popupList_->SetCtl3D(true);
  popupList_->SetParent(this);
  popupList_->OnMouseUp = TMouseEvent::Bind<&TCustomDBComboBoxWub::ListButtonReleased>(this);
}

void TCustomDBComboBoxWub::ListButtonReleased(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button == mbLeft && popupList_->GetCloseOnMouseUp())
    CloseDropDown(PtInRect(popupList_->GetClientRect(), TPoint(X, Y)));
}

Integer TCustomDBComboBoxWub::GetWidestItemWidth() {
  // Measured on the screen: the list may have no window to draw on yet.
  HDC dc = GetDC(nullptr);
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.GetFont()->Assign(GetFont());
  Integer widest = 0;
  for (Integer i = 0; i < usableItemCount_; ++i) widest = std::max(widest, canvas.TextWidth(items_->Get(i)));
  canvas.SetHandle(nullptr);
  ReleaseDC(nullptr, dc);
  return widest + 5;
}

void TCustomDBComboBoxWub::OpenDropDown() {
  if (listShown_) return;
  TCustomDBEditWub::OpenDropDown();
  if (OnDropDown) OnDropDown(this);
  EnsurePopupList();
  EnsureItems();
  popupList_->SetColor(GetColor());
  popupList_->GetFont()->Assign(GetFont());
  popupList_->SetItemHeight(popupList_->GetTextHeight());
  popupList_->SetSourceItems(items_.get());
  popupList_->SetCount(items_->GetCount());
  popupList_->SetItemIndex(itemIndex_);
  Integer rows = std::min(dropDownBox_->Rows, std::max<Integer>(items_->GetCount(), 1));
  popupList_->SetRowCount(rows);
  Integer width = dropDownBox_->Width == -1 ? GetWidestItemWidth() + popupList_->GetFrameHeight()
                  : dropDownBox_->Width >= 1 ? dropDownBox_->Width
                                             : GetWidth();
  popupList_->SetWidth(std::max(width, GetWidth()));
  TAlignment align = dropDownBox_->Align == daRight ? taRightJustify
                     : dropDownBox_->Align == daCenter ? taCenter
                                                       : taLeftJustify;
  if (UseRightToLeftAlignment() && align != taCenter)
    align = align == taLeftJustify ? taRightJustify : taLeftJustify;
  TPoint at = PositionDropDownForControl(this, popupList_, align);
  popupList_->SetBounds(at.X, at.Y, popupList_->GetWidth(), popupList_->GetHeight());
  popupList_->SetVisible(true);
  if (TSizeGripWub* grip = popupList_->GetSizeGrip()) grip->SetVisible(dropDownBox_->Sizable);
  listShown_ = true;
  popupList_->SetSizeChanged(false);
}

void TCustomDBComboBoxWub::CloseDropDown(bool Accept) {
  if (!listShown_) return;
  if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  bool hadFocus = popupList_->HandleAllocated() && ::GetFocus() == popupList_->GetHandle();
  popupList_->SetVisible(false);
  if (popupList_->GetSizeChanged()) {
    // The user's size is kept for the next opening.
    dropDownBox_->Rows = popupList_->GetRowCount();
    dropDownBox_->Width = popupList_->GetWidth();
  }
  if (hadFocus) SetFocus();
  listShown_ = false;
  TCustomDBEditWub::CloseDropDown(Accept);
  if (OnBeforeCloseUp) OnBeforeCloseUp(this, Accept);
  if (Accept && !GetReadOnly() && GetDataLink()->StartEditing()) {
    ApplyItemIndex(popupList_->GetItemIndex());
    if (GetFocusedState()) SelectAll();
  }
  if (OnCloseUp) OnCloseUp(this, Accept);
}
