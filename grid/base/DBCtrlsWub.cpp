#include "grid/base/DBCtrlsWub.h"

#include "grid/base/DBCtrlsWubCombo.h"
#include "grid/base/DBCtrlsWubDateTime.h"
#include "grid/base/DBCtrlsWubNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "grid/base/ToolCtrlsWub.h"
#include "grid/base/WubLibVCL.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/UxTheme.h"

VCL_IMPLEMENT_CLASS(TEditImageWub)
VCL_IMPLEMENT_CLASS(TToolTipsWindow)
VCL_IMPLEMENT_CLASS(TCustomDBEditWub)
VCL_IMPLEMENT_MESSAGES(TCustomDBEditWub)
VCL_IMPLEMENT_CLASS(TDBEditWub)
VCL_IMPLEMENT_CLASS(TCustomDBCheckBoxWub)
VCL_IMPLEMENT_MESSAGES(TCustomDBCheckBoxWub)
VCL_IMPLEMENT_CLASS(TDBCheckBoxWub)

namespace {
constexpr WideChar KeyBackspace = 8, KeyTab = 9, KeyLineFeed = 10, KeyEnter = 13, KeyCtrlV = 22, KeyCtrlX = 24,
                   KeyEscape = 27;

bool IsTextField(const TField* Field) {
  return Field && (Field->GetDataType() == ftString || Field->GetDataType() == ftWideString);
}

// The dataset a bound control writes into, put into edit state. A control with a field name but
// no field (no data source, no dataset, a closed one) refuses clearly instead of writing nowhere.
void EditDataSetOf(TComponent* Control, TFieldDataLinkWub* Link) {
  TDataSource* source = Link->GetDataSource();
  TDataSet* ds = source ? source->GetDataSet() : nullptr;
  if (!ds || !Link->GetLinkedField())
    throw EDatabaseError((Control->GetName().empty() ? String(Control->ClassName()) : Control->GetName()) +
                         ": no field to write into (DataSource or DataField '" + Link->GetDataFieldName() +
                         "' is missing)");
  ds->Edit();
}

// Shows a written value and posts it, unless the write comes from inside the posting itself (an
// update handler writing); a refused post shows the stored value again and raises the error.
template <class Show, class Post>
void ShowAndPost(TComponent* Control, TFieldDataLinkWub* Link, bool Posting, Show&& ShowValue, Post&& PostValue) {
  if (!Link->GetUnbound()) EditDataSetOf(Control, Link);
  ShowValue();
  if (Posting) return;
  auto reload = OnFailure([&] { Link->Reload(); });
  PostValue();
}

// Whether Text is one of the ';'-separated Values, without regard to case; an empty entry
// (also one after a trailing ';') matches an empty text, an empty list nothing.
bool ValueMatches(const String& Values, const String& Text) {
  if (Values.empty()) return false;
  size_t start = 0;
  while (true) {
    size_t end = Values.find(';', start);
    if (LocaleCompareText(Values.substr(start, end - start), Text) == 0) return true;
    if (end == String::npos) return false;
    start = end + 1;
  }
}

String FirstValue(const String& Values) { return Values.substr(0, Values.find(';')); }
}  // namespace

// ---- TEditImageWub -------------------------------------------------------------------------------

template <class T>
void TEditImageWub::Store(T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  // The editor lays its window out around the image: it makes the window again.
  if (editor_->HandleAllocated()) SendMessage(editor_->GetHandle(), WM_RECREATEEDITOR_WUB, WPARAM(this), 0);
}

void TEditImageWub::SetImageIndex(Integer Value) {
  if (Value == imageIndex_) return;
  imageIndex_ = Value;
  editor_->Invalidate();
}

void TEditImageWub::SetImages(TCustomImageList* Value) {
  if (Value == images_) return;
  if (images_) images_->RemoveFreeNotification(editor_);
  if (Value) Value->FreeNotification(editor_);
  Store(images_, Value);
}

void TEditImageWub::SetUseImageHeight(bool Value) { Store(useImageHeight_, Value); }
void TEditImageWub::SetVisible(bool Value) { Store(visible_, Value); }
void TEditImageWub::SetWidth(Integer Value) { Store(width_, Value); }

void TEditImageWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TEditImageWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  SetImages(other->images_);
  SetImageIndex(other->imageIndex_);
  SetVisible(other->visible_);
  SetWidth(other->width_);
}

void TEditImageWub::DescribePublished(TPublishedInfo& P) {
  P.Property("ImageIndex", &TEditImageWub::GetImageIndex, &TEditImageWub::SetImageIndex).Default(-1);
  P.Property("Images", &TEditImageWub::GetImages, &TEditImageWub::SetImages);
  P.Property("UseImageHeight", &TEditImageWub::GetUseImageHeight, &TEditImageWub::SetUseImageHeight).Default(true);
  P.Property("Visible", &TEditImageWub::GetVisible, &TEditImageWub::SetVisible).Default(false);
  P.Property("Width", &TEditImageWub::GetWidth, &TEditImageWub::SetWidth).Default(0);
}

// ---- TToolTipsWindow -----------------------------------------------------------------------------

TRect TToolTipsWindow::CalcHintRect(Integer MaxWidth, const String& AHint, void* AData) {
  if (AData) GetFont()->Assign(static_cast<TFont*>(AData));
  return THintWindow::CalcHintRect(MaxWidth, AHint, AData);
}

// ---- TCustomDBEditWub ----------------------------------------------------------------------------

TCustomDBEditWub::TCustomDBEditWub(TComponent* AOwner)
    : TDataLinkControl(AOwner, std::make_unique<TFieldDataLinkWub>()) {
  SetControlStyle(GetControlStyle() << csCaptureMouse << csReplicatable);
  TFieldDataLinkWub* link = GetDataLink();
  link->SetOwnerControl(this);
  link->SetOnRecordChanged(TNotifyEvent::Bind<&TCustomDBEditWub::LinkRecordChanged>(this));
  link->SetOnEditingChanged(TNotifyEvent::Bind<&TCustomDBEditWub::LinkEditingChanged>(this));
  link->SetOnUpdateData(TNotifyEvent::Bind<&TCustomDBEditWub::LinkUpdateData>(this));
  link->SetOnActiveChanged(TNotifyEvent::Bind<&TCustomDBEditWub::LinkActiveChanged>(this));
  ReplaceMainEditButton(std::make_unique<TEditButtonWub>(this));
  editButtons_ = std::make_unique<TEditButtonsWub>(this, TVisibleEditButtonWub::StaticClass());
  editButtons_->SetOnInternalUpdate(TEvent<void(TCollectionItem*)>::Bind<&TCustomDBEditWub::ButtonsUpdated>(this));
  mruList_ = std::make_unique<TMRUListWub>(this);
  mruList_->SetOnDropDownRequest(TNotifyEvent::Bind<&TCustomDBEditWub::MRUDropDownRequest>(this));
  mruList_->SetOnCloseUpRequest(TCloseUpRequestEventWub::Bind<&TCustomDBEditWub::MRUCloseUpRequest>(this));
  editImage_ = std::make_unique<TEditImageWub>(this);
  RefreshReadOnlyState();
  RefreshImageIndex();
}

TCustomDBEditWub::~TCustomDBEditWub() = default;

void TCustomDBEditWub::ReplaceMainEditButton(std::unique_ptr<TEditButtonWub> Button) {
  editButton_ = std::move(Button);
  editButton_->SetOnInternalChange(TNotifyEvent::Bind<&TCustomDBEditWub::MainButtonChanged>(this));
  ButtonChanged();
}

void TCustomDBEditWub::WriteOwnText(const String& Text) {
  if (writingOwnText_) return;
  auto writing = RaiseFlag(writingOwnText_);
  TControl::SetText(Text);
}

void TCustomDBEditWub::DescribeMessages(TMessageMapBuilder<TCustomDBEditWub>& M) {
  M.On<&TCustomDBEditWub::CMEnter>(CM_ENTER)
      .On<&TCustomDBEditWub::CMExit>(CM_EXIT)
      .On<&TCustomDBEditWub::CMGetDataLink>(CM_GETDATALINK)
      .On<&TCustomDBEditWub::CMWantSpecialKey>(CM_WANTSPECIALKEY)
      .On<&TCustomDBEditWub::CMShowingChanged>(CM_SHOWINGCHANGED)
      .On<&TCustomDBEditWub::WMGetDlgCode>(WM_GETDLGCODE)
      .On<&TCustomDBEditWub::WMChar>(WM_CHAR)
      .On<&TCustomDBEditWub::WMStartEditing>(WM_PASTE)
      .On<&TCustomDBEditWub::WMStartEditing>(WM_CUT)
      .On<&TCustomDBEditWub::WMStartEditing>(WM_UNDO)
      .On<&TCustomDBEditWub::WMSize>(WM_SIZE)
      .On<&TCustomDBEditWub::WMKillFocus>(WM_KILLFOCUS)
      .On<&TCustomDBEditWub::WMRecreateEditor>(WM_RECREATEEDITOR_WUB)
      .On<&TCustomDBEditWub::WMSetCursor>(WM_SETCURSOR)
      .On<&TCustomDBEditWub::WMSetFocus>(WM_SETFOCUS)
      .On<&TCustomDBEditWub::WMLButtonDown>(WM_LBUTTONDOWN)
      .On<&TCustomDBEditWub::CMMouseEnter>(CM_MOUSEENTER)
      .On<&TCustomDBEditWub::CMMouseLeave>(CM_MOUSELEAVE)
      .On<&TCustomDBEditWub::CMHintShow>(CM_HINTSHOW)
      .On<&TCustomDBEditWub::CMParentShowHintChanged>(CM_PARENTSHOWHINTCHANGED)
      .On<&TCustomDBEditWub::CMFontChanged>(CM_FONTCHANGED)
      .On<&TCustomDBEditWub::CMSysColorChange>(CM_SYSCOLORCHANGE)
      .On<&TCustomDBEditWub::CMRefreshButtons>(CM_COLORCHANGED)
      .On<&TCustomDBEditWub::CMRefreshButtons>(CM_ENABLEDCHANGED)
      .On<&TCustomDBEditWub::CMRecreateWnd>(CM_RECREATEWND)
      .On<&TCustomDBEditWub::CMCancelMode>(CM_CANCELMODE);
}

// ---- properties ----------------------------------------------------------------------------------

void TCustomDBEditWub::SetReadOnly(bool Value) {
  if (Value == readOnly_) return;
  readOnly_ = Value;
  EditingStateChanged();
}

TAlignment TCustomDBEditWub::GetAlignment() const { return alignmentSet_ ? alignment_ : GetFieldAlignment(); }

void TCustomDBEditWub::SetAlignment(TAlignment Value) {
  alignmentSet_ = true;
  if (Value == alignment_) return;
  alignment_ = Value;
  if (!GetComponentState().Contains(csLoading)) RecreateWnd();
}

void TCustomDBEditWub::SetWordWrap(bool Value) {
  if (Value == wordWrap_) return;
  wordWrap_ = Value;
  RecreateWnd();
}

void TCustomDBEditWub::SetHighlightRequired(bool Value) {
  if (Value == highlightRequired_) return;
  highlightRequired_ = Value;
  Invalidate();
}

void TCustomDBEditWub::SetEditMask(const String& Value) {
  editMaskSet_ = true;
  if (Value == GetEditMask()) return;
  // An unbound editor's text survives the new mask; a bound one shows the field again.
  bool reading = GetComponentState().Contains(csLoading) && IsUnbound();
  String text = reading ? GetEditText() : String();
  TCustomMaskEdit::SetEditMask(Value);
  if (reading) SetEditText(text);
  if (IsUnbound())
    PostValueToField();
  else
    GetDataLink()->Reload();
}

void TCustomDBEditWub::SetAlwaysShowBorder(bool Value) {
  if (Value == alwaysShowBorder_) return;
  alwaysShowBorder_ = Value;
  RefreshBorderActive();
}

void TCustomDBEditWub::SetImages(TCustomImageList* Value) {
  editImage_->SetImages(Value);
  if (Value) editImage_->SetVisible(true);
}

void TCustomDBEditWub::SetOnGetImageIndex(TGetImageIndexEventWub Value) {
  onGetImageIndex_ = Value;
  RefreshImageIndex();
}

void TCustomDBEditWub::SetTooltips(bool Value) {
  if (Value == tooltips_) return;
  tooltips_ = Value;
  RefreshShowHint();
}

void TCustomDBEditWub::SetShowHint(bool Value) {
  showHint_ = Value;
  TControl::SetParentShowHint(false);
  RefreshShowHint();
}

// The control's hint switch: on for tooltips or the editor's own hint. Setting it keeps the
// editor following its parent when it did.
void TCustomDBEditWub::RefreshShowHint() {
  bool followsParent = GetParentShowHint();
  auto refreshing = RaiseFlag(refreshingHint_);
  TControl::SetShowHint(tooltips_ || showHint_);
  if (followsParent) TControl::SetParentShowHint(true);
}

void TCustomDBEditWub::CMParentShowHintChanged(TMessage&) {
  if (refreshingHint_ || !GetParentShowHint() || !GetParent()) return;
  showHint_ = GetParent()->GetShowHint();
  RefreshShowHint();
}

bool TCustomDBEditWub::TextDoesNotFit() {
  TRect area = GetTextAreaRect();
  Integer width = std::max<Integer>(area.GetWidth(), 1);
  RECT measured{0, 0, width, 0};
  {
    TWindowDC screen(nullptr);
    TCanvas canvas;  // leaves the DC as it goes, before the DC's release
    canvas.SetHandle(screen.GetDC());
    canvas.GetFont()->Assign(GetFont());
    UINT flags = DT_CALCRECT | DT_NOPREFIX | (wordWrap_ ? DT_WORDBREAK : 0);
    DrawText(canvas.GetHandle(), GetText(), -1, &measured, flags);
  }
  return measured.Right - measured.Left > area.GetWidth() - 2 || measured.Bottom - measured.Top > area.GetHeight();
}

// The full text under the editor, in its font, when it does not fit; otherwise the ordinary hint
// only when the editor's own ShowHint asks for it.
void TCustomDBEditWub::CMHintShow(TMessage& Message) {
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  if (tooltips_ && info && TextDoesNotFit()) {
    RECT window;
    GetWindowRect(GetHandle(), &window);
    info->HintStr = GetText();
    info->HintPos = TPoint(window.Left, window.Bottom);
    info->HintWindowClass = TToolTipsWindow::StaticClass();
    info->HintData = GetFont();
    Message.Result = 0;
    return;
  }
  if (!showHint_) {
    Message.Result = 1;
    return;
  }
  InheritedMessage<TCustomDBEditWub>(Message);
}

TAlignment TCustomDBEditWub::GetFieldAlignment() const {
  TField* f = GetLinkedField();
  return f ? f->GetAlignment() : taLeftJustify;
}

String TCustomDBEditWub::GetFieldEditMask() const {
  TField* f = GetLinkedField();
  return f ? f->GetEditMask() : String();
}

bool TCustomDBEditWub::AcceptsChar(WideChar Key) {
  TField* f = GetLinkedField();
  return !f || f->IsValidChar(Key);
}

TRect TCustomDBEditWub::GetTextAreaRect() {
  TRect r = GetClientRect();
  bool rtl = UseRightToLeftAlignment();
  if (rtl)
    r.Left += buttonWidth_;
  else
    r.Right -= buttonWidth_;
  if (editImage_->IsShown()) {
    if (rtl)
      r.Right -= imageWidth_;
    else
      r.Left += imageWidth_;
  }
  return r;
}

TRect TCustomDBEditWub::GetImageArea() {
  TRect r(0, 0, imageWidth_, GetClientHeight());
  if (UseRightToLeftAlignment()) OffsetRect(r, GetClientWidth() - imageWidth_, 0);
  return r;
}

TRect TCustomDBEditWub::PaintTextRect() {
  Integer w = GetClientWidth(), h = GetClientHeight();
  bool plainBorder = !GetCtl3D() && GetBorderStyle() == bsSingle;
  TRect r = plainBorder ? TRect(imageWidth_ + 1, 1, w - buttonWidth_ - 2, h - 1)
                        : TRect(imageWidth_, 0, w - buttonWidth_ - 1, h);
  if (UseRightToLeftAlignment()) OffsetRect(r, buttonWidth_ - imageWidth_, 0);
  return r;
}

// ---- showing -------------------------------------------------------------------------------------

void TCustomDBEditWub::LinkRecordChanged(TObject*) { FieldDataChanged(); }

String TCustomDBEditWub::ValueText(const Variant& Value) {
  if (VarIsArray(Value)) return String();
  try {
    return VarToStr(Value);
  } catch (const Exception&) {
    return String();
  }
}

void TCustomDBEditWub::FieldDataChanged() {
  TFieldDataLinkWub* link = GetDataLink();
  if (TField* f = GetLinkedField()) {
    if (f->GetAlignment() != alignment_) Invalidate();
    if (!editMaskSet_) TCustomMaskEdit::SetEditMask(f->GetEditMask());
    if (!GetComponentState().Contains(csDesigning) && IsTextField(f) && GetMaxLength() == 0) SetMaxLength(f->GetSize());
    bool memo = dynamic_cast<TMemoField*>(f) != nullptr;
    if (focused_ && link->CanModifyValue())
      ShowText(memo ? f->GetAsString() : f->GetText());
    else
      SetEditText(memo ? f->GetAsString() : f->GetDisplayText());
  } else {
    if (!editMaskSet_) TCustomMaskEdit::SetEditMask("");
    SetEditText(IsUnbound() ? ValueText(link->GetUnboundValue()) : String());
  }
  RefreshReadOnlyState();
  SetModified(false);
}

// A length that came from the field does not outlive the binding; one set by hand stays.
void TCustomDBEditWub::ClearFieldMaxLength() {
  if (GetMaxLength() <= 0 || !GetDataSource() || !GetDataSource()->GetDataSet()) return;
  TField* f = GetDataSource()->GetDataSet()->FindField(GetDataField());
  if (IsTextField(f) && f->GetSize() == GetMaxLength()) SetMaxLength(0);
}

void TCustomDBEditWub::SetDataFieldName(const String& Value) {
  if (!GetComponentState().Contains(csDesigning)) ClearFieldMaxLength();
  GetDataLink()->SetDataFieldName(Value);
  Invalidate();
}

void TCustomDBEditWub::DataSourceChanged() {
  GetDataLink()->RefreshUnbound();
  FieldDataChanged();
  Invalidate();
}

void TCustomDBEditWub::SetFocusedState(bool Value) {
  if (Value == focused_) return;
  focused_ = Value;
  if (GetAlignment() != taLeftJustify && !IsMasked()) Invalidate();
  GetDataLink()->Reload();
}

void TCustomDBEditWub::RefreshReadOnlyState() {
  bool readOnly = readOnly_;
  if (!readOnly) {
    readOnly = !GetDataLink()->GetInEditState();
    TDataSet* ds = GetDataLink()->GetDataSet();
    if (readOnly && onUpdateData_ && ds && ds->GetState() == dsInsert) readOnly = false;
  }
  if (!readOnly && holderInterface_) readOnly = !holderInterface_->HolderAllowsEditing(this);
  TCustomEdit::SetReadOnly(readOnly);
}

// ---- writing and posting -------------------------------------------------------------------------

void TCustomDBEditWub::WriteAndPost(const std::function<void()>& Show) {
  if (GetComponentState().Contains(csDesigning) && !IsUnbound()) return;
  ShowAndPost(this, GetDataLink(), posting_, Show, [this] { PostEditValue(); });
}

void TCustomDBEditWub::SetText(const String& Value) {
  WriteAndPost([&] { ShowText(Value); });
}

void TCustomDBEditWub::AssignValue(const Variant& Value) {
  WriteAndPost([&] { ShowValue(Value); });
}

void TCustomDBEditWub::PostEditValue() {
  if (focused_) ValidateEdit();
  bool handled = false;
  if (onUpdateData_) {
    auto posting = RaiseFlag(posting_);
    onUpdateData_(this, handled);
  }
  if (!handled) PostValueToField();
  SetModified(false);
  if (mruList_->GetAutoAdd() && mruList_->GetActive() && GetShowing()) mruList_->AddRecent(GetText());
}

// An unbound editor keeps the text as shown (with a mask's literals); a field gets the text.
void TCustomDBEditWub::PostValueToField() { GetDataLink()->WriteText(IsUnbound() ? GetEditText() : GetText()); }

void TCustomDBEditWub::Change() {
  if (inputDepth_ > 0) userTextChanged_ = true;
  GetDataLink()->MarkModified();
  SetModified(true);
  TCustomMaskEdit::Change();
  RefreshImageIndex();
}

void TCustomDBEditWub::Reset() {
  GetDataLink()->Reload();
  SelectAll();
}

// ---- keys ----------------------------------------------------------------------------------------

void TCustomDBEditWub::KeyDown(Word& Key, TShiftState Shift) {
  if (holderInterface_) holderInterface_->EditorKeyDown(this, Key, Shift);
  if (Key == 0) return;
  TCustomMaskEdit::KeyDown(Key, Shift);
  if (Key == 0) return;
  if (TEditButtonWub* button = ButtonByShortCut(ShortCut(Key, Shift))) {
    Integer index = button == editButton_.get() ? 0 : button->GetIndex() + 1;
    if (TEditButtonControlWub* control = GetButtonControl(index)) {
      bool autoRepeat = false, handled = false;
      // The drop-down or close-up handler run by the button may free the editor.
      TComponentLife life(this);
      HandleButtonDown(control, false, autoRepeat, handled);
      if (life.IsAlive()) HandleButtonClick(control);
    }
    Key = 0;
    return;
  }
  bool edits = Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift)) ||
               (Key == VK_RETURN && wantReturns_) || (Key == VK_TAB && wantTabs_);
  if (edits && !readOnly_) GetDataLink()->StartEditing();
}

void TCustomDBEditWub::KeyPress(WideChar& Key) {
  if (holderInterface_) holderInterface_->EditorKeyPress(this, Key);
  if (Key == 0) return;
  TCustomMaskEdit::KeyPress(Key);
  if (Key == 0) return;
  if (!IsUnbound() && GetLinkedField() && Key > 31 && !AcceptsChar(Key)) {
    MessageBeep(0);
    Key = 0;
    return;
  }
  // Every character types: the ideographs too, not only the first 256 code points.
  bool edits = Key == KeyBackspace || Key == KeyCtrlV || Key == KeyCtrlX || Key >= 32;
  if (edits) {
    if (!readOnly_) GetDataLink()->StartEditing();
  } else if (Key == KeyEscape) {
    GetDataLink()->Reload();
    SelectAll();
    Key = 0;
  }
  if (Key == KeyBackspace && mruList_->GetActive() && GetShowing() && !IsMRUDroppedDown() && GetText().empty())
    mruList_->RequestDropDown();
}

void TCustomDBEditWub::KeyUp(Word& Key, TShiftState Shift) {
  if (holderInterface_) holderInterface_->EditorKeyUp(this, Key, Shift);
  if (Key != 0) TCustomMaskEdit::KeyUp(Key, Shift);
}

void TCustomDBEditWub::WMStartEditing(TMessage& Message) {
  GetDataLink()->StartEditing();
  InheritedMessage<TCustomDBEditWub>(Message);
}

void TCustomDBEditWub::WMChar(TMessage& Message) {
  const WideChar key = WideChar(Message.WParam);
  MSG trail{};
  const bool pair = HandleAllocated() && PeekSurrogateTrail(GetHandle(), key, trail);
  lastKeyPressText_ = WideToUtf8(pair ? WideString{key, WideChar(trail.wParam)} : WideString(1, key));
  InheritedMessage<TCustomDBEditWub>(Message);
  if (pair && Message.WParam == 0) PeekSurrogateTrail(GetHandle(), key, trail, PM_REMOVE);
}

void TCustomDBEditWub::WMGetDlgCode(TMessage& Message) {
  LRESULT code = DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTCHARS;
  if (wantTabs_) code |= DLGC_WANTTAB;
  if (wantReturns_) code |= DLGC_WANTALLKEYS;
  if (holder_ && holder_->HandleAllocated() && (SendMessage(holder_->GetHandle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB))
    code |= DLGC_WANTTAB;
  Message.Result = code;
}

void TCustomDBEditWub::CMWantSpecialKey(TMessage& Message) {
  if ((Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) && IsMRUDroppedDown() &&
      mruPopup_->GetItemIndex() >= 0) {
    Message.Result = 1;
    return;
  }
  InheritedMessage<TCustomDBEditWub>(Message);
  if (Message.WParam == VK_ESCAPE && GetModified()) Message.Result = 1;
  if (Message.WParam == VK_RETURN && holder_) Message.Result = 1;
}

// ---- messages ------------------------------------------------------------------------------------

void TCustomDBEditWub::WndProc(TMessage& Message) {
  if (holderInterface_) {
    holderInterface_->PreviewEditorMessage(this, Message);
    if (Message.Result != 0) return;
    if (Message.Msg == WM_SETFOCUS) {
      // The holder stays the form's active control while its editor has the keyboard.
      TCustomForm* form = ::GetParentForm(this);
      if (form && !form->SetFocusedControl(holder_)) return;
      Dispatch(Message);
      return;
    }
    if (Message.Msg == WM_LBUTTONDOWN) TurnIntoDoubleClick(Message);
  }
  if (swallowedChar_ && Message.Msg == WM_CHAR) {
    // The character of the Enter or Esc whose key-down closed the recent values.
    bool same = Message.WParam == swallowedChar_;
    swallowedChar_ = 0;
    if (same) return;
  }
  if (IsMRUDroppedDown() && RouteKeyToMRUList(Message)) return;
  // The wheel turns the open recent values first.
  if (Message.Msg == CM_MOUSEWHEEL && IsMRUDroppedDown() &&
      (Message.Result = mruPopup_->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam)) != 0)
    return;
  bool input = Message.Msg == WM_CHAR || Message.Msg == WM_KEYDOWN || Message.Msg == WM_PASTE ||
               Message.Msg == WM_CUT || Message.Msg == WM_UNDO || Message.Msg == WM_CLEAR;
  if (!input) {
    TCustomMaskEdit::WndProc(Message);
    return;
  }
  // A handler run by the input (a drop-down's close-up on Enter or Esc) may free the editor.
  TComponentLife life(this);
  ++inputDepth_;
  {
    auto leaveInput = OnFailure([&] {
      if (life.IsAlive()) --inputDepth_;
    });
    TCustomMaskEdit::WndProc(Message);
  }
  if (!life.IsAlive()) return;
  if (--inputDepth_ == 0 && userTextChanged_) {
    userTextChanged_ = false;
    TextChangedByUser();
  }
}

// The press that opened the editor and a quick press in it make one double click.
void TCustomDBEditWub::TurnIntoDoubleClick(TMessage& Message) {
  TPoint first;
  Integer time = 0;
  holderInterface_->TakeLastMouseDown(first, time);
  TPoint second = ClientToScreen(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
  if (time != 0 && IsDoubleClickDistance(first, second, DWORD(GetMessageTime() - time))) Message.Msg = WM_LBUTTONDBLCLK;
}

void TCustomDBEditWub::DefaultHandler(TMessage& Message) {
  if (Message.Msg == WM_CHAR) {
    WideChar c = WideChar(Message.WParam);
    if ((c == KeyEnter && !wantReturns_) || (c == KeyTab && !wantTabs_) || c == KeyLineFeed) return;
  }
  // Presses on the buttons' area and the image place no caret (unless the editor holds the mouse).
  bool button = (Message.Msg >= WM_LBUTTONDOWN && Message.Msg <= WM_MBUTTONDBLCLK);
  if (button && HandleAllocated() && GetCapture() != GetHandle()) {
    TPoint at(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    if (PtInRect(GetButtonsArea(), at) || PtInRect(GetImageArea(), at)) return;
  }
  TCustomMaskEdit::DefaultHandler(Message);
}

void TCustomDBEditWub::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  if (!GetPasswordChar()) Params.Style |= ES_MULTILINE;
  if (wordWrap_) Params.Style &= ~DWORD(ES_AUTOHSCROLL);
  bool rtl = UseRightToLeftAlignment();
  TAlignment a = GetAlignment();
  if (!wordWrap_) {
    if (rtl) Params.Style |= ES_RIGHT;
  } else if (a == taCenter) {
    Params.Style |= ES_CENTER;
  } else if ((a == taRightJustify) != rtl) {
    Params.Style |= ES_RIGHT;
  }
}

// ---- focus ---------------------------------------------------------------------------------------

void TCustomDBEditWub::CMEnter(TMessage& Message) {
  SetFocusedState(true);
  InheritedMessage<TCustomDBEditWub>(Message);
  // The plain edit selects nothing on entering a multi-line window, which this one always is.
  if (GetAutoSelect() && !GetControlState().Contains(csLButtonDown)) SelectAll();
  // An input method composes into the window before any key reaches the editor: on far-eastern
  // systems a modifiable editor's window is editable from the start.
  if (SysLocale.FarEast && GetDataLink()->CanModifyValue()) TCustomEdit::SetReadOnly(readOnly_);
}

// With a mask, the caret leaves two places back from where the mask put it.
void TCustomDBEditWub::ResetCaretAfterExit() {
  if (!HandleAllocated() || !IsMasked() || GetSelLength() != 0) return;
  SetSelStart(std::max<Integer>(GetSelStart() - 2, 0));
}

// A value the dataset refuses keeps the focus here, with the text selected, so that it can be
// corrected.
void TCustomDBEditWub::CMExit(TMessage& Message) {
  if (IsMasked() && !GetComponentState().Contains(csDesigning)) {
    ValidateEdit();
    ResetCaretAfterExit();
  }
  // Validated here already: on to the exit event, past the masked edit's own validation.
  InheritedMessage<TCustomMaskEdit>(Message);
  {
    auto reselect = OnFailure([&] {
      SelectAll();
      if (CanFocus()) SetFocus();
    });
    GetDataLink()->UpdateRecord();
  }
  SetFocusedState(false);
  ResetCaretAfterExit();
}

// ---- painting ------------------------------------------------------------------------------------

bool TCustomDBEditWub::ShouldDrawRequiredMark() {
  TFieldDataLinkWub* link = GetDataLink();
  bool draw = false;
  if (highlightRequired_ && link->IsLinkActive()) {
    if (IsUnbound()) {
      draw = VarIsNull(link->GetUnboundValue()) || GetText().empty();
    } else {
      TField* f = GetLinkedField();
      TDataSetState state = link->GetDataSet()->GetState();
      draw = (state == dsEdit || state == dsInsert) && f->GetRequired() && f->IsNull();
    }
  }
  if (onCheckDrawRequiredState_) onCheckDrawRequiredState_(this, draw);
  return draw;
}

void TCustomDBEditWub::PaintRequiredMark(TCanvas* Canvas) {
  if (!ShouldDrawRequiredMark()) return;
  TRect area = GetTextAreaRect();
  Integer bottom = GetClientHeight() - 1;
  Canvas->GetPen()->SetColor(TColor(0x0000FF));
  Canvas->GetPen()->SetStyle(psDot);
  Canvas->MoveTo(area.Left + 2, bottom);
  Canvas->LineTo(area.Right - 3, bottom);
}

// A single-line edit window always shows its text from the left: right or centred text of an
// unfocused editor, and a copy painted for another control, are painted here instead. The image
// and the required mark go over either; the buttons paint themselves afterwards.
void TCustomDBEditWub::PaintWindow(HDC DC) {
  TAlignment alignment = GetAlignment();
  if (UseRightToLeftAlignment()) alignment = MirroredAlignment(alignment);
  bool designingEmpty = GetComponentState().Contains(csDesigning) && !GetDataLink()->IsLinkActive();
  bool windowPaints = (alignment == taLeftJustify || focused_ || wordWrap_) &&
                      !GetControlState().Contains(csPaintCopy) && !designingEmpty;
  if (windowPaints) {
    RefreshMiddleEastStyle();
    TCustomMaskEdit::PaintWindow(DC);
  }
  TControlCanvas canvas;
  canvas.SetControl(this);
  canvas.PaintOn(DC, [&] {
    if (!windowPaints) PaintAlignedText(&canvas, alignment);
    PaintEditImage(&canvas);
    PaintRequiredMark(&canvas);
  });
}

TAlignment TCustomDBEditWub::MirroredAlignment(TAlignment Value) {
  if (Value == taLeftJustify) return taRightJustify;
  return Value == taRightJustify ? taLeftJustify : taCenter;
}

String TCustomDBEditWub::GetPaintText() {
  if (GetComponentState().Contains(csDesigning) && !GetDataLink()->IsLinkActive()) return GetName();
  TField* f = GetLinkedField();
  if (GetControlState().Contains(csPaintCopy) && f) return CasedText(f->GetDisplayText());
  return GetEditText();
}

String TCustomDBEditWub::CasedText(const String& Text) const {
  switch (GetCharCase()) {
    case ecUpperCase: return AnsiUpperCase(Text);
    case ecLowerCase: return AnsiLowerCase(Text);
    default: return Text;
  }
}

void TCustomDBEditWub::RefreshMiddleEastStyle() {
  if (!SysLocale.MiddleEast || !HandleAllocated() || !IsRightToLeft()) return;
  DWORD old = DWORD(GetWindowLong(GetHandle(), GWL_EXSTYLE));
  DWORD style = old & ~DWORD(WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR);
  if (UseRightToLeftReading()) style |= WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
  TAlignment a = GetAlignment();
  if (a != taCenter && (a == taRightJustify) != UseRightToLeftAlignment()) style |= WS_EX_RIGHT;
  if (style != old) SetWindowLong(GetHandle(), GWL_EXSTYLE, LONG(style));
}

void TCustomDBEditWub::PaintAlignedText(TCanvas* Canvas, TAlignment Alignment) {
  TRect client = GetClientRect();
  Canvas->GetBrush()->SetColor(GetColor());
  Canvas->FillRect(client);
  if (!GetCtl3D() && GetBorderStyle() == bsSingle) {
    Canvas->GetBrush()->SetColor(clWindowFrame);
    Canvas->FrameRect(client);
    Canvas->GetBrush()->SetColor(GetColor());
  }
  TRect rect = PaintTextRect();
  if (!GetEnabled()) Canvas->GetFont()->SetColor(clGrayText);
  String text = GetPaintText();
  if (WideChar password = GetPasswordChar()) text = WideToUtf8(WideString(Utf8ToWide(text).size(), password));
  Integer inset = GetBorderStyle() == bsNone ? 0 : (GetCtl3D() ? 1 : 2);
  Integer left = inset + LOWORD(SendMessage(handle_, EM_GETMARGINS, 0, 0));
  Integer width = Canvas->TextWidth(text);
  Integer x = rect.Left + left;
  if (Alignment == taRightJustify)
    x = rect.Right - width - left;
  else if (Alignment == taCenter)
    x = (rect.Right - width) / 2;
  Canvas->TextRect(rect, x, inset, text);
}

// ---- recent values -----------------------------------------------------------------------------

TMRUListboxWub* TCustomDBEditWub::CreateMRUPopup() {
  auto* popup = new TMRUListboxWub(this);
  popup->SetVisible(false);
  popup->SetCtl3D(false);
  popup->SetParentCtl3D(false);
  popup->SetSorted(true);
  popup->SetParent(this);
  popup->SetOnMouseUp(TMouseEvent::Bind<&TCustomDBEditWub::MRUPopupMouseUp>(this));
  return popup;
}

void TCustomDBEditWub::MRUDropDownRequest(TObject*) {
  if (!mruPopup_) mruPopup_ = CreateMRUPopup();
  bool sizeChanged = mruPopup_->GetSizeChanged();
  TStrings* items = mruPopup_->GetItems();
  if (!mruList_->CollectMatchingItems(items, GetText())) mruList_->RequestCloseUp(false);
  TPoint topLeft = ClientToScreen(TPoint(0, 0));
  TRect screen(topLeft.X, topLeft.Y, topLeft.X + GetWidth(), topLeft.Y + GetHeight());
  if (items->GetCount() == 0) {
    mruList_->RequestCloseUp(false);
    return;
  }
  bool open = IsMRUDroppedDown();
  if (!open) {
    mruPopup_->SetColor(GetColor());
    mruPopup_->GetFont()->Assign(GetFont());
    mruPopup_->SetItemHeight(mruPopup_->GetTextHeight());
    mruPopup_->SetItemIndex(-1);
    mruPopup_->SetWidth(GetWidth());
  }
  // Counted in rows of the height just given, so that the list shows as many as asked.
  mruPopup_->SetRowCount(std::min(items->GetCount(), mruList_->GetRows()));
  TPoint at = PositionDropDownForRect(screen, mruPopup_, taLeftJustify);
  mruPopup_->SetBounds(at.X, at.Y, mruPopup_->GetWidth(), mruPopup_->GetHeight());
  if (open) {
    mruPopup_->SetSizeChanged(sizeChanged);
    return;
  }
  mruPopup_->SetVisible(true);
  mruPopup_->ArrangeScrollBar();
  mruList_->SetListOpen(true);
  mruPopup_->SetSizeChanged(false);
  if (TSizeGripWub* grip = mruPopup_->GetSizeGrip())
    grip->SetOnParentResize(TNotifyEvent::Bind<&TCustomDBEditWub::MRUPopupResized>(this));
}

void TCustomDBEditWub::MRUPopupResized(TObject*) {
  if (!IsMRUDroppedDown()) return;
  mruList_->SetRows(mruPopup_->GetRowCount());
  mruList_->SetDropDownWidth(mruPopup_->GetWidth());
}

void TCustomDBEditWub::MatchMRUItem(const String& Item, bool& Accept) {
  String text = GetText();
  String head = CharacterPrefix(Item, Utf8Length(text));
  Accept = (mruList_->GetCaseSensitive() ? LocaleCompareStr(head, text) : LocaleCompareText(head, text)) == 0;
  if (mruList_->GetOnItemFilter()) mruList_->GetOnItemFilter()(this, Accept);
}

bool TCustomDBEditWub::IsWithin(TControl* Control, TWinControl* Window) {
  for (TControl* c = Control; c; c = c->GetParent())
    if (c == Window) return true;
  return false;
}

bool TCustomDBEditWub::IsWindowOf(HWND Window, TWinControl* DropDown) {
  if (!Window || !DropDown->HandleAllocated()) return false;
  return Window == DropDown->GetHandle() || ::GetParent(Window) == DropDown->GetHandle();
}

bool TCustomDBEditWub::AnswerOpenDropDownMessage(TMessage& Message, TWinControl* DropDown, bool CloseOnOwnCancel) {
  switch (Message.Msg) {
    case CM_WANTSPECIALKEY:
      if (Message.WParam != VK_RETURN && Message.WParam != VK_ESCAPE) return false;
      Message.Result = 1;
      return true;
    case CM_MOUSEWHEEL:
      Message.Result = DropDown->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
      return Message.Result != 0;
    case WM_KILLFOCUS:
      // The close-up handler may free the editor: then the message ends here.
      return !IsWindowOf(HWND(Message.WParam), DropDown) && !Survives(this, [this] { CloseDropDown(false); });
    case CM_CANCELMODE: {
      TCustomDBEditWub::WndProc(Message);
      auto* sender = reinterpret_cast<TControl*>(Message.LParam);
      if ((CloseOnOwnCancel && sender == this) || (!IsWithin(sender, this) && !IsWithin(sender, DropDown)))
        CloseDropDown(false);
      return true;
    }
    default: return false;
  }
}

// Something else of the form was pressed: a button held down lets go, and the recent values close
// unless the press was on the editor or on them.
void TCustomDBEditWub::CMCancelMode(TMessage& Message) {
  InheritedMessage<TCustomDBEditWub>(Message);
  for (TEditButtonControlLineRec& entry : buttonControls_)
    if (entry.EditButtonControl && entry.EditButtonControl->GetMouseCapture())
      entry.EditButtonControl->Perform(WM_CANCELMODE);
  auto* sender = reinterpret_cast<TControl*>(Message.LParam);
  if (IsMRUDroppedDown() && !IsWithin(sender, this) && !IsWithin(sender, mruPopup_)) mruList_->RequestCloseUp(false);
}

void TCustomDBEditWub::MRUCloseUpRequest(TObject*, bool Accept) {
  if (!IsMRUDroppedDown()) return;
  if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  bool hadFocus = mruPopup_->HandleAllocated() && ::GetFocus() == mruPopup_->GetHandle();
  mruPopup_->SetVisible(false);
  if (hadFocus) SetFocus();
  mruList_->SetListOpen(false);
  if (Accept && !readOnly_ && GetDataLink()->StartEditing()) {
    Integer index = mruPopup_->GetItemIndex();
    if (index >= 0) ShowText(mruPopup_->GetItems()->Get(index));
    if (focused_) SelectAll();
  }
}

void TCustomDBEditWub::MRUPopupMouseUp(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button != mbLeft) return;
  mruList_->RequestCloseUp(PtInRect(mruPopup_->GetClientRect(), TPoint(X, Y)));
}

void TCustomDBEditWub::TextChangedByUser() {
  String blank = IsMasked() ? FormatMaskText(GetEditMask(), String()) : String();
  String text = GetText();
  if (IsMRUDroppedDown() && text == blank)
    mruList_->RequestCloseUp(false);
  else if (mruList_->GetActive() && GetShowing() && !dropDownOpen_ && text != blank && Focused())
    mruList_->RequestDropDown();
}

bool TCustomDBEditWub::RouteKeyToMRUList(TMessage& Message) {
  if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN) return false;
  WPARAM key = Message.WParam;
  bool alt = GetKeyState(VK_MENU) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  bool listKey = (!alt && (key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN)) ||
                 (ctrl && (key == VK_HOME || key == VK_END));
  if (listKey) {
    SendMessage(mruPopup_->GetHandle(), UINT(Message.Msg), key, Message.LParam);
    return true;
  }
  if (Message.Msg == WM_KEYDOWN && (key == VK_RETURN || key == VK_ESCAPE)) {
    swallowedChar_ = key == VK_RETURN ? KeyEnter : KeyEscape;
    mruList_->RequestCloseUp(key == VK_RETURN);
    return true;
  }
  return false;
}

void TCustomDBEditWub::WMKillFocus(TMessage& Message) {
  if (GetComponentState().Contains(csDestroying)) {
    InheritedMessage<TCustomDBEditWub>(Message);
    return;
  }
  if (IsMRUDroppedDown() && HWND(Message.WParam) != mruPopup_->GetHandle()) mruList_->RequestCloseUp(false);
  InheritedMessage<TCustomDBEditWub>(Message);
  RefreshBorderActive();
  Invalidate();
  // A button held down when the focus went elsewhere lets go.
  for (TEditButtonControlLineRec& entry : buttonControls_)
    if (entry.EditButtonControl && entry.EditButtonControl->GetMouseCapture())
      entry.EditButtonControl->Perform(WM_CANCELMODE);
}

void TCustomDBEditWub::WMSetFocus(TMessage& Message) {
  InheritedMessage<TCustomDBEditWub>(Message);
  RefreshBorderActive();
  Invalidate();
}

// A press that took the capture without taking the focus (refused by the form) lets it go. The
// press may open a drop-down whose handler frees the editor.
void TCustomDBEditWub::WMLButtonDown(TMessage& Message) {
  if (!Survives(this, [&] { InheritedMessage<TCustomDBEditWub>(Message); })) return;
  if (HandleAllocated() && GetCapture() == GetHandle() && ::GetFocus() != GetHandle()) ReleaseCapture();
}

// Over the buttons and the image the arrow, over the text the text cursor.
void TCustomDBEditWub::WMSetCursor(TMessage& Message) {
  POINT p{};
  GetCursorPos(&p);
  TPoint at = ScreenToClient(TPoint(p.X, p.Y));
  if (HWND(Message.WParam) == GetHandle() && LOWORD(Message.LParam) == HTCLIENT &&
      (PtInRect(GetButtonsArea(), at) || PtInRect(GetImageArea(), at))) {
    ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
    Message.Result = 1;
    return;
  }
  InheritedMessage<TCustomDBEditWub>(Message);
}

void TCustomDBEditWub::CMMouseEnter(TMessage& Message) {
  InheritedMessage<TCustomDBEditWub>(Message);
  mouseInside_ = true;
  RefreshBorderActive();
}

void TCustomDBEditWub::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TCustomDBEditWub>(Message);
  mouseInside_ = false;
  RefreshBorderActive();
}

// The buttons look active (hot) while the editor is focused, under the mouse, always when asked,
// and while designing.
void TCustomDBEditWub::RefreshBorderActive() {
  if (GetComponentState().Contains(csLoading)) return;
  bool active = GetComponentState().Contains(csDesigning) || Focused() || mouseInside_ || alwaysShowBorder_;
  if (active == borderActive_) return;
  borderActive_ = active;
  RefreshButtonControls();
}

void TCustomDBEditWub::CMRecreateWnd(TMessage& Message) {
  bool wasFocused = Focused();
  InheritedMessage<TCustomDBEditWub>(Message);
  if (wasFocused) RefreshBorderActive();
}

void TCustomDBEditWub::CMSysColorChange(TMessage& Message) {
  InheritedMessage<TCustomDBEditWub>(Message);
  FlushButtonBitmapCache();
}

void TCustomDBEditWub::CMRefreshButtons(TMessage& Message) {
  InheritedMessage<TCustomDBEditWub>(Message);
  RefreshButtonControls();
}

void TCustomDBEditWub::CMFontChanged(TMessage& Message) {
  InheritedMessage<TCustomDBEditWub>(Message);
  bool designLoading = GetComponentState().Contains(csDesigning) && GetComponentState().Contains(csLoading);
  if (GetControlStyle().Contains(csFixedHeight) && !designLoading) FitHeightToFont();
  ApplyEditRect();
}

// ---- height --------------------------------------------------------------------------------------

namespace {
Integer TextHeightOf(TFont* Font) {
  TWindowDC screen(nullptr);
  TSelectedObject font(screen.GetDC(), Font ? Font->GetHandle() : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(screen.GetDC(), &tm);
  return tm.tmHeight;
}
}  // namespace

Integer TCustomDBEditWub::FittedHeight() {
  Integer text = TextHeightOf(GetFont());
  Integer k = GetCtl3D() ? (flat_ ? 6 : 8) : (flat_ ? 4 : 6);
  Integer border = GetSystemMetrics(SM_CYBORDER) * k;
  TCustomImageList* images = editImage_->GetImages();
  if (editImage_->GetUseImageHeight() && images && images->GetHeight() > text) text = images->GetHeight();
  return border + text;
}

void TCustomDBEditWub::FitHeightToFont() { SetHeight(FittedHeight()); }

// A single border fits the font as the editor measures it; without a border the plain edit's rule.
bool TCustomDBEditWub::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  if (GetBorderStyle() != bsSingle) return TCustomMaskEdit::CanAutoSize(NewWidth, NewHeight);
  NewHeight = FittedHeight();
  return true;
}

void TCustomDBEditWub::UpdateHeightStyle() {
  if (GetAutoSize() && GetBorderStyle() == bsSingle) {
    SetControlStyle(GetControlStyle() << csFixedHeight);
    FitHeightToFont();
  } else {
    SetControlStyle(GetControlStyle() >> csFixedHeight);
  }
}

void TCustomDBEditWub::SetAutoSize(bool Value) {
  if (Value == GetAutoSize()) return;
  TCustomMaskEdit::SetAutoSize(Value);
  UpdateHeightStyle();
}

void TCustomDBEditWub::Loaded() {
  TCustomMaskEdit::Loaded();
  ClearFieldMaxLength();
  if (GetComponentState().Contains(csDesigning)) FieldDataChanged();
  RefreshBorderActive();
}

// ---- edit image ----------------------------------------------------------------------------------

void TCustomDBEditWub::RefreshImageIndex() {
  if (!editImage_ || !editImage_->IsShown()) return;
  Integer index = GetBaseImageIndex();
  Variant value = GetValueAsVariant();
  TVarType type = VarType(value);
  if (type >= varSmallint && type <= varCurrency) index = Integer(std::lround(value.AsDouble()));
  if (onGetImageIndex_) onGetImageIndex_(this, index);
  editImage_->SetImageIndex(index);
}

void TCustomDBEditWub::PaintEditImage(TCanvas* Canvas) {
  if (!editImage_->IsShown() || editImage_->GetImageIndex() < 0) return;
  TRect area = GetImageArea();
  InflateRect(area, -2, -1);
  DrawCenteredImage(Canvas->GetHandle(), area, editImage_->GetImages(), false, editImage_->GetImageIndex());
}

// ---- edit buttons ------------------------------------------------------------------------------

void TCustomDBEditWub::SetFlat(bool Value) {
  if (Value == flat_) return;
  flat_ = Value;
  RecreateWnd();
}

TEditButtonControlWub* TCustomDBEditWub::GetButtonControl(Integer Index) const {
  if (Index < 0 || size_t(Index) >= buttonControls_.size()) return nullptr;
  return buttonControls_[size_t(Index)].EditButtonControl;
}

TEditButtonWub* TCustomDBEditWub::ButtonOfEntry(Integer Index) const {
  if (Index == 0) return editButton_.get();
  return Index <= editButtons_->GetCount() ? editButtons_->GetItem(Index - 1) : nullptr;
}

// A plain single border leaves a pixel of frame around the buttons.
TRect TCustomDBEditWub::GetButtonsArea() {
  TRect client = GetClientRect();
  Integer w = client.GetWidth(), h = client.GetHeight();
  bool plainBorder = !GetCtl3D() && GetBorderStyle() == bsSingle;
  TRect r = plainBorder ? TRect(w - buttonWidth_ - 1, 1, w - 1, h - 1) : TRect(w - buttonWidth_, 0, w, h);
  if (UseRightToLeftAlignment()) OffsetRect(r, -(w - buttonWidth_), 0);
  return r;
}

void TCustomDBEditWub::ResetButtonControl(TEditButtonControlLineRec& Entry, TEditButtonWub* Button, Integer Index,
                                          Integer AvailableHeight, Integer& CommonHeight) {
  TEditButtonControlWub* control = Entry.EditButtonControl;
  control->SetVisible(Button->GetVisible());
  control->SetEnabled(Button->GetEnabled());
  control->SetStyle(Button->GetStyle());
  control->SetGlyph(Button->GetGlyph());
  control->SetNumGlyphs(TNumGlyphs(Button->GetNumGlyphs()));
  control->SetHint(Button->GetHint());
  control->SetFlat(flat_);
  Integer width = 0;
  if (Button->GetVisible())
    width = Button->WidthOrDefault(flat_ ? GetFlatButtonWidth() : GetSystemMetrics(SM_CXVSCROLL));
  control->SetWidth(width);
  if (Button->GetVisible()) {
    Integer height = AvailableHeight;
    if (height > Integer(std::nearbyint(width * 1.5))) height = EditButtonHeightForWidth(width, flat_);
    CommonHeight = std::min(CommonHeight, height);
  }
  bool line = flat_ && Button->GetVisible() && !AreThemesEnabled();
  Entry.ButtonLine->SetVisible(line);
  Entry.ButtonLine->SetWidth(line ? 1 : 0);
  control->SetOnDown(TButtonDownEventWub::Bind<&TCustomDBEditWub::HandleButtonDown>(this));
  control->SetOnClick(TNotifyEvent::Bind<&TCustomDBEditWub::HandleButtonClick>(this));
  control->SetOnMouseUp(TMouseEvent::Bind<&TCustomDBEditWub::HandleButtonMouseUp>(this));
  control->SetOnMouseMove(TMouseMoveEvent::Bind<&TCustomDBEditWub::HandleButtonMouseMove>(this));
  if (TPopupMenu* menu = Button->GetDropdownMenu()) menu->FreeNotification(this);
  control->SetTag(Index);
}

// One control and separator per button, laid from the right edge leftwards (mirrored under
// right-to-left reading): separator 0, main button, separator 1, button 1, ...
void TCustomDBEditWub::RebuildButtonControls() {
  if (GetComponentState().Contains(csDestroying)) return;
  size_t count = size_t(editButtons_->GetCount()) + 1;
  while (buttonControls_.size() > count) {
    delete buttonControls_.back().EditButtonControl;
    delete buttonControls_.back().ButtonLine;
    buttonControls_.pop_back();
  }
  while (buttonControls_.size() < count) {
    TEditButtonControlLineRec entry;
    entry.EditButtonControl = CreateButtonControl();
    entry.ButtonLine = new TShape(this);
    entry.ButtonLine->SetParent(this);
    buttonControls_.push_back(entry);
  }
  buttonWidth_ = 0;  // the area's height does not depend on its width
  TRect area = GetButtonsArea();
  Integer commonHeight = std::numeric_limits<Integer>::max();
  for (size_t i = 0; i < count; ++i)
    ResetButtonControl(buttonControls_[i], ButtonOfEntry(Integer(i)), Integer(i), area.GetHeight(), commonHeight);
  if (commonHeight == std::numeric_limits<Integer>::max()) commonHeight = area.GetHeight();
  bool rtl = UseRightToLeftAlignment();
  Integer edge = rtl ? area.Left : area.Right, covered = 0;
  auto place = [&](TControl* c) {
    Integer w = c->GetWidth();
    Integer left = rtl ? edge + covered : edge - covered - w;
    c->SetBounds(left, area.Top, w, commonHeight);
    covered += w;
  };
  for (size_t i = count; i-- > 0;) {
    place(buttonControls_[i].EditButtonControl);
    place(buttonControls_[i].ButtonLine);
  }
  buttonWidth_ = covered;
  buttonHeight_ = commonHeight;
}

void TCustomDBEditWub::RefreshButtonControls() {
  if (GetComponentState().Contains(csDestroying)) return;
  bool active = borderActive_;
  for (size_t i = 0; i < buttonControls_.size(); ++i) {
    TEditButtonControlLineRec& entry = buttonControls_[i];
    TEditButtonWub* button = ButtonOfEntry(Integer(i));
    entry.EditButtonControl->SetEnabled(GetEnabled() ? button->GetEnabled() : CanUseButtons());
    entry.EditButtonControl->SetActive(active);
    entry.ButtonLine->GetPen()->SetColor(active ? clBtnFace : GetColor());
  }
}

// The edit window keeps its text out of the buttons' way.
void TCustomDBEditWub::ApplyEditRect() {
  if (!HandleAllocated()) return;
  TRect r = GetTextAreaRect();
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  SendMessage(handle_, EM_SETRECTNP, 0, LPARAM(&rect));
  SendMessage(handle_, EM_SCROLLCARET, 0, 0);
}

void TCustomDBEditWub::ButtonChanged() {
  if (!HandleAllocated()) return;
  RebuildButtonControls();
  RefreshButtonControls();
  ApplyEditRect();
  Invalidate();
}

void TCustomDBEditWub::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  UpdateHeightStyle();
  RefreshBorderActive();
  RebuildButtonControls();
  RefreshButtonControls();
  imageWidth_ = 0;
  if (editImage_->IsShown())
    imageWidth_ = (editImage_->GetWidth() > 0 ? editImage_->GetWidth() : editImage_->GetImages()->GetWidth()) + 4;
  RefreshImageIndex();
  ApplyEditRect();
}

void TCustomDBEditWub::WMSize(TMessage& Message) {
  InheritedMessage<TCustomDBEditWub>(Message);
  RebuildButtonControls();
  ApplyEditRect();
}

TEditButtonWub* TCustomDBEditWub::ButtonByShortCut(TShortCut Key) {
  if (editButton_->AnswersShortCut(Key)) return editButton_.get();
  for (Integer i = 0; i < editButtons_->GetCount(); ++i)
    if (editButtons_->GetItem(i)->AnswersShortCut(Key)) return editButtons_->GetItem(i);
  return nullptr;
}

void TCustomDBEditWub::DropDownFromButton(bool Down) {
  TEditButtonStyleWub style = editButton_->GetStyle();
  if (style == ebsUpDownWub || style == ebsAltUpDownWub) {
    if (!readOnly_ && CanStepValue() && GetDataLink()->StartEditing()) StepValueBy(!Down);
    return;
  }
  if (dropDownOpen_) return;
  if (Survives(this, [this] { OpenDropDown(); })) keepOpenOnClick_ = true;
}

bool TCustomDBEditWub::WheelStep(TShiftState Shift, bool Up) {
  if (!(Shift * TShiftState{ssShift, ssAlt, ssCtrl}).IsEmpty() || readOnly_ || !CanStepValue() ||
      !GetDataLink()->StartEditing())
    return false;
  StepValueBy(Up);
  return true;
}

bool TCustomDBEditWub::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  return TCustomMaskEdit::DoMouseWheelDown(Shift, MousePos) || WheelStep(Shift, false);
}

bool TCustomDBEditWub::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  return TCustomMaskEdit::DoMouseWheelUp(Shift, MousePos) || WheelStep(Shift, true);
}

// The editor's own drop-down takes the place of the recent values, which close untaken.
void TCustomDBEditWub::OpenDropDown() {
  if (TEditButtonControlWub* main = GetButtonControl(0)) main->SetLatchedDown(true);
  if (IsMRUDroppedDown()) mruList_->RequestCloseUp(false);
  dropDownOpen_ = true;
}

void TCustomDBEditWub::CloseDropDown(bool Accept) {
  if (TEditButtonControlWub* main = GetButtonControl(0)) main->SetLatchedDown(false);
  dropDownOpen_ = false;
}

void TCustomDBEditWub::HandleButtonClick(TObject* Sender) {
  bool handled = false;
  auto* control = static_cast<TEditButtonControlWub*>(Sender);
  bool main = control->GetTag() == 0;
  // The click's handlers and the close-up handler may free the editor.
  TComponentLife life(this);
  if (main) {
    editButton_->HandleClick(Sender, handled);
    if (!handled && onButtonClick_) onButtonClick_(Sender, handled);
  } else if (TEditButtonWub* button = ButtonOfEntry(Integer(control->GetTag()))) {
    button->HandleClick(Sender, handled);
  }
  if (!life.IsAlive()) return;
  if (!handled && dropDownOpen_ && !keepOpenOnClick_ && main) CloseDropDown(false);
  if (life.IsAlive()) keepOpenOnClick_ = false;
}

void TCustomDBEditWub::HandleButtonDown(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
  SetFocus();
  Handled = false;
  auto* control = static_cast<TEditButtonControlWub*>(Sender);
  if (control->GetTag() == 0) {
    if (onButtonDown_) onButtonDown_(Sender, TopButton, AutoRepeat, Handled);
    if (Handled) return;
    if (editButton_->GetDropdownMenu())
      PopupButtonMenu(control, editButton_->GetDropdownMenu());
    else if (!editButton_->GetAction())
      DropDownFromButton(!TopButton);
  } else if (TEditButtonWub* button = ButtonOfEntry(Integer(control->GetTag()))) {
    if (button->GetOnDown()) button->GetOnDown()(Sender, TopButton, AutoRepeat, Handled);
    if (!Handled && button->GetDropdownMenu()) PopupButtonMenu(control, button->GetDropdownMenu());
  }
}

// The menu drops from the button's bottom edge (left corner, or right for a right-aligned menu);
// the press it ends must not come back as a click.
void TCustomDBEditWub::PopupButtonMenu(TEditButtonControlWub* Control, TPopupMenu* Menu) {
  Menu->FreeNotification(this);
  TPoint corner(Menu->GetAlignment() == paRight ? Control->GetWidth() : 0, Control->GetHeight());
  TPoint at = Control->ClientToScreen(corner);
  Menu->Popup(at.X, at.Y);
  ConsumePendingClickOn(Control);
  // Released away from the button, so that the press that opened the menu clicks nothing.
  Control->Perform(WM_LBUTTONUP, 0, LPARAM(-1));
}

// Released away from the button: the next click may close what the press opened.
void TCustomDBEditWub::HandleButtonMouseUp(TObject* Sender, TMouseButton, TShiftState, Integer X, Integer Y) {
  auto* control = static_cast<TControl*>(Sender);
  if (X < 0 || X >= control->GetClientWidth() || Y < 0 || Y > control->GetClientHeight()) keepOpenOnClick_ = false;
}

// ---- hosted in another control -------------------------------------------------------------------

void TCustomDBEditWub::SetInplaceEditHolder(TWinControl* Value) {
  if (Value == holder_) return;
  auto* holderInterface = dynamic_cast<IInplaceEditHolderWub*>(Value);
  // Checked before anything is kept: a refused holder leaves the editor as it was.
  if (Value && !holderInterface) throw Exception("InplaceEditHolder have to support IInplaceEditHolderWub interface");
  if (holder_) holder_->RemoveFreeNotification(this);
  holder_ = Value;
  holderInterface_ = holderInterface;
  if (holder_) holder_->FreeNotification(this);
  RefreshReadOnlyState();
}

void TCustomDBEditWub::Notification(TComponent* AComponent, TOperation Operation) {
  TDataLinkControl::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent) return;
  // A holder going away ends in-place mode as assigning none does: its say over editing ends too.
  if (AComponent == holder_) {
    holder_ = nullptr;
    holderInterface_ = nullptr;
    if (!GetComponentState().Contains(csDestroying)) RefreshReadOnlyState();
  }
  if (editImage_ && AComponent == editImage_->GetImages()) editImage_->SetImages(nullptr);
  // A drop-down menu going away is forgotten by every button that drops it down.
  if (editButton_ && editButton_->GetDropdownMenu() == AComponent) editButton_->SetDropdownMenu(nullptr);
  for (Integer i = 0; editButtons_ && i < editButtons_->GetCount(); ++i)
    if (editButtons_->GetItem(i)->GetDropdownMenu() == AComponent) editButtons_->GetItem(i)->SetDropdownMenu(nullptr);
  // Owned children go before the editor's window does: nothing may reach them afterwards.
  if (AComponent == mruPopup_) mruPopup_ = nullptr;
  for (TEditButtonControlLineRec& entry : buttonControls_) {
    if (entry.EditButtonControl == AComponent) entry.EditButtonControl = nullptr;
    if (entry.ButtonLine == AComponent) entry.ButtonLine = nullptr;
  }
}

bool TCustomDBEditWub::GetVisible() const {
  if (!holder_) return TControl::GetVisible();
  return HandleAllocated() && IsWindowVisible(handle_);
}

void TCustomDBEditWub::SetVisible(bool Value) {
  if (holder_ && !Value)
    HideInPlace();
  else
    TControl::SetVisible(Value);
}

void TCustomDBEditWub::SetFocus() {
  if (!holder_) {
    TCustomMaskEdit::SetFocus();
    return;
  }
  if (HandleAllocated() && IsWindowVisible(GetHandle())) ::SetFocus(GetHandle());
}

void TCustomDBEditWub::MoveTo(const TRect& Rect) {
  if (holder_)
    MoveInPlace(Rect, false);
  else
    SetBoundsRect(Rect);
}

void TCustomDBEditWub::MoveInPlace(const TRect& Rect, bool Redraw) {
  if (IsRectEmpty(Rect)) {
    HideInPlace();
    return;
  }
  HandleNeeded();
  HWND window = GetHandle();
  bool repaint = Redraw || !IsWindowVisible(window);
  Invalidate();
  Perform(CM_CANCELMODE, 0, LPARAM(holder_));
  SetWindowPos(window, HWND_TOP, Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight(), SWP_SHOWWINDOW | SWP_NOREDRAW);
  if (repaint) Invalidate();
  if (holder_->Focused()) ::SetFocus(window);
}

void TCustomDBEditWub::HideInPlace() {
  if (!holder_) {
    TControl::SetVisible(false);
    return;
  }
  if (!HandleAllocated() || !IsWindowVisible(GetHandle())) return;
  Invalidate();
  bool hadFocus = ::GetFocus() == GetHandle();
  SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOREDRAW);
  if (hadFocus && holder_->HandleAllocated()) ::SetFocus(holder_->GetHandle());
}

void TCustomDBEditWub::CMShowingChanged(TMessage& Message) {
  if (!holder_) InheritedMessage<TCustomDBEditWub>(Message);
}

// ---- TDBEditWub ----------------------------------------------------------------------------------

void TCustomDBEditWub::DescribeEditorProperties(TPublishedInfo& P, TTextPropertiesWub Text) {
  using E = TCustomDBEditWub;
  P.Property("Alignment", &E::GetAlignment, &E::SetAlignment).Stored(&E::IsAlignmentStored);
  P.Property("AlwaysShowBorder", &E::GetAlwaysShowBorder, &E::SetAlwaysShowBorder).Default(false);
  P.Property("DataField", &E::GetDataField, &E::SetDataField);
  P.Property("DataSource", &E::GetDataSource, &E::SetDataSource);
  P.Property("EditButtons", &E::GetEditButtons, &E::SetEditButtons);
  if (Text != tpNoneWub) {
    // Stored when set here, even empty (an empty mask set here hides the field's).
    P.Property("EditMask", &E::GetEditMask, &E::SetEditMask).NoDefault().Stored(&E::IsEditMaskStored);
  }
  P.Property("Flat", &E::GetFlat, &E::SetFlat).Default(false);
  P.Property("HighlightRequired", &E::GetHighlightRequired, &E::SetHighlightRequired).Default(false);
  P.Property("Images", &E::GetImages, &E::SetImages);
  P.Property("MRUList", &E::GetMRUList, &E::SetMRUList);
  P.Property("ReadOnly", &E::GetReadOnly, &E::SetReadOnly).Default(false);
  P.Property("ShowHint", &E::GetShowHint, &E::SetShowHint).Stored(&E::IsShowHintStored);
  if (Text != tpNoneWub) {
    P.Property(
         "Text", [](E* e) { return e->GetText(); }, [](E* e, const String& v) { e->SetText(v); })
        .Stored([](E* e) { return e->IsTextStored(); });
  }
  P.Property("Tooltips", &E::GetTooltips, &E::SetTooltips).Default(false);
  P.Property("Visible", &E::GetVisible, &E::SetVisible);
  if (Text == tpAllWub) {
    P.Property("WantReturns", &E::GetWantReturns, &E::SetWantReturns).Default(false);
    P.Property("WantTabs", &E::GetWantTabs, &E::SetWantTabs).Default(false);
  }
  if (Text != tpNoneWub) P.Property("WordWrap", &E::GetWordWrap, &E::SetWordWrap).Default(false);
  P.Event("OnCheckDrawRequiredState", &E::GetOnCheckDrawRequiredState, &E::SetOnCheckDrawRequiredState);
  P.Event("OnGetImageIndex", &E::GetOnGetImageIndex, &E::SetOnGetImageIndex);
  P.Event("OnUpdateData", &E::GetOnUpdateData, &E::SetOnUpdateData);
}

void TDBEditWub::DescribePublished(TPublishedInfo& P) { DescribeEditorProperties(P, tpAllWub); }

// ---- TCustomDBCheckBoxWub ------------------------------------------------------------------------

TCustomDBCheckBoxWub::TCustomDBCheckBoxWub(TComponent* AOwner)
    : TDataLinkControl(AOwner, std::make_unique<TFieldDataLinkWub>()) {
  // A box takes no typed text: on far-eastern systems the input method stays off over it.
  if (SysLocale.FarEast) SetImeMode(imDisable);
  SetBounds(GetLeft(), GetTop(), 97, 17);
  SetTabStop(true);
  SetControlStyle(GetControlStyle() >> csDoubleClicks);
  SetControlStyle(GetControlStyle() << csReplicatable);
  TFieldDataLinkWub* link = GetDataLink();
  link->SetOwnerControl(this);
  link->SetOnRecordChanged(TNotifyEvent::Bind<&TCustomDBCheckBoxWub::LinkRecordChanged>(this));
  link->SetOnUpdateData(TNotifyEvent::Bind<&TCustomDBCheckBoxWub::LinkUpdateData>(this));
  link->WriteValue(Variant(false));
}

void TCustomDBCheckBoxWub::DescribeMessages(TMessageMapBuilder<TCustomDBCheckBoxWub>& M) {
  M.On<&TCustomDBCheckBoxWub::CNCommand>(CN_COMMAND)
      .On<&TCustomDBCheckBoxWub::CMExit>(CM_EXIT)
      .On<&TCustomDBCheckBoxWub::CMGetDataLink>(CM_GETDATALINK)
      .On<&TCustomDBCheckBoxWub::CMWantSpecialKey>(CM_WANTSPECIALKEY)
      .On<&TCustomDBCheckBoxWub::CMMouseEnter>(CM_MOUSEENTER)
      .On<&TCustomDBCheckBoxWub::CMMouseLeave>(CM_MOUSELEAVE)
      .On<&TCustomDBCheckBoxWub::WMPaint>(WM_PAINT)
      .On<&TCustomDBCheckBoxWub::LookChanged>(WM_SETFOCUS)
      .On<&TCustomDBCheckBoxWub::LookChanged>(WM_KILLFOCUS)
      .On<&TCustomDBCheckBoxWub::LookChanged>(CM_ENABLEDCHANGED)
      .On<&TCustomDBCheckBoxWub::LookChanged>(CM_TEXTCHANGED)
      .On<&TCustomDBCheckBoxWub::LookChanged>(WM_SIZE)
      .On<&TCustomDBCheckBoxWub::WMCancelMode>(WM_CANCELMODE)
      .On<&TCustomDBCheckBoxWub::WMEraseBkgnd>(WM_ERASEBKGND)
      .On<&TCustomDBCheckBoxWub::CMRecreateWnd>(CM_CTL3DCHANGED);
}

void TCustomDBCheckBoxWub::SetAlwaysShowBorder(bool Value) {
  if (Value == alwaysShowBorder_) return;
  alwaysShowBorder_ = Value;
  Invalidate();
}

// Space held down presses the button window (the glyph looks pressed); its release toggles (the
// button window's own click for the key is not taken as a second one).
void TCustomDBCheckBoxWub::KeyDown(Word& Key, TShiftState Shift) {
  TDataLinkControl::KeyDown(Key, Shift);
  if (Key != VK_SPACE || spaceDown_) return;
  spaceDown_ = true;
  Invalidate();
}

void TCustomDBCheckBoxWub::KeyUp(Word& Key, TShiftState Shift) {
  TDataLinkControl::KeyUp(Key, Shift);
  if (Key != VK_SPACE || !spaceDown_) return;
  spaceDown_ = false;
  // The release is taken here, so the button window, which never hears it, is let go of.
  if (HandleAllocated()) SendMessage(handle_, BM_SETSTATE, FALSE, 0);
  CycleState();
  Key = 0;
}

bool TCustomDBCheckBoxWub::IsPushed() const {
  return HandleAllocated() && (SendMessage(handle_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

namespace {
// The messages on which the button window may change its pushed state.
bool MayChangePushedState(UINT Msg) {
  return (Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST) || (Msg >= WM_KEYFIRST && Msg <= WM_KEYLAST) ||
         Msg == WM_CAPTURECHANGED || Msg == WM_KILLFOCUS || Msg == WM_CANCELMODE || Msg == BM_SETSTATE;
}
}  // namespace

// A press on an unfocused box focuses it first, without the window's click notifications counting;
// a press the focus was refused for goes no further.
void TCustomDBCheckBoxWub::WndProc(TMessage& Message) {
  bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
  if (press && !GetComponentState().Contains(csDesigning) && !Focused()) {
    {
      auto disabled = RaiseFlag(clicksDisabled_);
      if (CanFocus()) SetFocus();
    }
    if (!Focused()) return;
  }
  if (!MayChangePushedState(Message.Msg)) return TDataLinkControl::WndProc(Message);
  // The glyph looks pressed while the window is pushed, so a change of that state repaints.
  bool pushed = IsPushed();
  TDataLinkControl::WndProc(Message);
  if (IsPushed() != pushed) Invalidate();
}

// The capture a press took ends away from the box, so no click follows.
void TCustomDBCheckBoxWub::WMCancelMode(TMessage& Message) {
  if (GetControlStyle().Contains(csCaptureMouse) && GetMouseCapture()) {
    SetMouseCapture(false);
    if (GetControlState().Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, LPARAM(-1));
  }
  DefaultHandler(Message);
}

// With visual styles the parent's background shows around the glyph and caption.
void TCustomDBCheckBoxWub::WMEraseBkgnd(TMessage& Message) {
  if (AreThemesEnabled() && GetParent() &&
      SUCCEEDED(DrawThemeParentBackground(GetHandle(), HDC(Message.WParam), nullptr))) {
    Message.Result = 1;
    return;
  }
  InheritedMessage<TCustomDBCheckBoxWub>(Message);
}

void TCustomDBCheckBoxWub::SetValueChecked(const String& Value) {
  valueChecked_ = Value;
  LinkRecordChanged(nullptr);
}

void TCustomDBCheckBoxWub::SetValueUnchecked(const String& Value) {
  valueUnchecked_ = Value;
  LinkRecordChanged(nullptr);
}

void TCustomDBCheckBoxWub::SetFlat(bool Value) {
  if (Value == flat_) return;
  flat_ = Value;
  RecreateWnd();
}

void TCustomDBCheckBoxWub::SetAlignment(TLeftRight Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  RecreateWnd();
}

TCheckBoxState TCustomDBCheckBoxWub::GetFieldState() {
  TFieldDataLinkWub* link = GetDataLink();
  if (IsUnbound()) {
    const Variant& own = link->GetUnboundValue();
    if (SameVariantValues(own, Variant(true))) return cbChecked;
    return SameVariantValues(own, Variant(false)) ? cbUnchecked : cbGrayed;
  }
  TField* f = link->GetLinkedField();
  if (!f) return cbUnchecked;
  if (f->GetDataType() == ftBoolean && valueChecked_ == "True" && valueUnchecked_ == "False") {
    if (f->IsNull()) return cbGrayed;
    return f->GetAsBoolean() ? cbChecked : cbUnchecked;
  }
  String text = f->GetText();
  if (ValueMatches(valueChecked_, text)) return cbChecked;
  return ValueMatches(valueUnchecked_, text) ? cbUnchecked : cbGrayed;
}

void TCustomDBCheckBoxWub::LinkRecordChanged(TObject*) {
  ApplyState(GetFieldState());
  modified_ = false;
}

void TCustomDBCheckBoxWub::DataSourceChanged() {
  GetDataLink()->RefreshUnbound();
  LinkRecordChanged(nullptr);
}

void TCustomDBCheckBoxWub::ApplyState(TCheckBoxState Value) {
  if (Value == state_) return;
  state_ = Value;
  if (HandleAllocated()) SendMessage(handle_, BM_SETCHECK, WPARAM(state_), 0);
  Invalidate();
  modified_ = true;
  // OnClick only: the box's own Click would start another cycle. Last, so that a handler that
  // raises finds the state already in place.
  if (!clicksDisabled_) TButtonControl::Click();
}

void TCustomDBCheckBoxWub::SetState(TCheckBoxState Value) {
  if (GetComponentState().Contains(csDesigning) && !IsUnbound()) return;
  ShowAndPost(
      this, GetDataLink(), posting_, [&] { ApplyState(Value); }, [this] { PostEditValue(); });
}

void TCustomDBCheckBoxWub::PostStateToField() {
  TFieldDataLinkWub* link = GetDataLink();
  if (IsUnbound()) {
    link->WriteValue(state_ == cbGrayed ? Null() : Variant(state_ == cbChecked));
    return;
  }
  TField* f = link->GetLinkedField();
  if (!f) return;
  if (state_ == cbGrayed)
    f->Clear();
  else if (f->GetDataType() == ftBoolean)
    f->SetAsBoolean(state_ == cbChecked);
  else
    f->SetText(FirstValue(state_ == cbChecked ? valueChecked_ : valueUnchecked_));
}

void TCustomDBCheckBoxWub::PostEditValue() {
  bool handled = false;
  if (onUpdateData_) {
    auto posting = RaiseFlag(posting_);
    onUpdateData_(this, handled);
  }
  if (!handled) PostStateToField();
}

void TCustomDBCheckBoxWub::CycleState() {
  if (!GetDataLink()->StartEditing()) return;
  TCheckBoxState next = state_ == cbUnchecked ? (allowGrayed_ ? cbGrayed : cbChecked)
                        : state_ == cbChecked ? cbUnchecked
                                              : cbChecked;
  // Marked first: the state shown is the one posted, also when OnClick raises.
  GetDataLink()->MarkModified();
  ApplyState(next);
}

void TCustomDBCheckBoxWub::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  Params.Style |= BS_3STATE;
}

void TCustomDBCheckBoxWub::CreateWnd() {
  TButtonControl::CreateWnd();
  SendMessage(handle_, BM_SETCHECK, WPARAM(state_), 0);
}

// The button window reports clicks and Space as BN_CLICKED; the state it would set itself is
// replaced by the cycle.
void TCustomDBCheckBoxWub::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == BN_CLICKED && !clicksDisabled_) CycleState();
}

void TCustomDBCheckBoxWub::Click() {
  Changed();
  CycleState();
}

void TCustomDBCheckBoxWub::ClickByAccelerator() {
  SetFocus();
  if (Focused()) CycleState();
}

void TCustomDBCheckBoxWub::KeyPress(WideChar& Key) {
  TButtonControl::KeyPress(Key);
  if (Key == KeyBackspace || Key == u' ')
    GetDataLink()->StartEditing();
  else if (Key == KeyEscape)
    GetDataLink()->Reload();
}

// A state the field refuses keeps the focus here.
void TCustomDBCheckBoxWub::CMExit(TMessage& Message) {
  {
    auto refocus = OnFailure([&] {
      if (CanFocus()) SetFocus();
    });
    GetDataLink()->UpdateRecord();
  }
  InheritedMessage<TCustomDBCheckBoxWub>(Message);
}

void TCustomDBCheckBoxWub::CMWantSpecialKey(TMessage& Message) {
  InheritedMessage<TCustomDBCheckBoxWub>(Message);
  if (Message.WParam == VK_ESCAPE && modified_) Message.Result = 1;
}

void TCustomDBCheckBoxWub::CMMouseEnter(TMessage& Message) {
  mouseInside_ = true;
  LookChanged(Message);
}

void TCustomDBCheckBoxWub::CMMouseLeave(TMessage& Message) {
  mouseInside_ = false;
  LookChanged(Message);
}

void TCustomDBCheckBoxWub::LookChanged(TMessage& Message) {
  InheritedMessage<TCustomDBCheckBoxWub>(Message);
  Invalidate();
}

void TCustomDBCheckBoxWub::WMPaint(TMessage& Message) {
  PAINTSTRUCT ps{};
  HDC dc = Message.WParam ? HDC(Message.WParam) : BeginPaint(handle_, &ps);
  TControlCanvas canvas;
  canvas.SetControl(this);
  canvas.PaintOn(dc, [&] { DrawControl(&canvas); });
  if (!Message.WParam) EndPaint(handle_, &ps);
}

void TCustomDBCheckBoxWub::DrawControl(TCanvas* Canvas) {
  if (GetControlState().Contains(csPaintCopy))
    DrawStateAt(Canvas, GetFieldState(), false, false, false);
  else
    DrawStateAt(Canvas, state_, Focused(), mouseInside_, IsPushed());
}

void TCustomDBCheckBoxWub::DrawStateAt(TCanvas* Canvas, TCheckBoxState State, bool Focused, bool Hot, bool Pressed) {
  TRect client = GetClientRect();
  Canvas->GetBrush()->SetColor(GetColor());
  // With visual styles the background is the parent's, erased before painting.
  if (!AreThemesEnabled()) Canvas->FillRect(client);
  bool captionLeft = (alignment_ == taLeftJustify) != UseRightToLeftAlignment();
  TRect glyph = AlignCheckBoxRect(client, captionLeft ? taRightJustify : taLeftJustify, tlCenter);
  TRect caption =
      captionLeft ? TRect(0, 0, glyph.Left - 5, client.Bottom) : TRect(glyph.Right + 5, 0, client.Right, client.Bottom);
  DrawCaption(Canvas, caption, Focused);
  DrawCheckGlyph(Canvas, glyph, State, Focused, Hot, Pressed);
}

void TCustomDBCheckBoxWub::DrawCaption(TCanvas* Canvas, TRect Rect, bool Focused) {
  Canvas->GetFont()->Assign(GetFont());
  Canvas->GetBrush()->SetStyle(bsClear);
  // The caption's accelerator is underlined, its "&" not shown.
  const String caption = GetText();
  const TTextFormat format{tfSingleLine, tfNoClip};
  TRect measured(0, 0, 0, 0);
  Canvas->TextRect(measured, caption, format + TTextFormat{tfCalcRect});
  TRect text(Rect.Left, Rect.GetHeight() / 2 - measured.Bottom / 2, Rect.Left + measured.Right, 0);
  text.Bottom = text.Top + measured.Bottom;
  auto draw = [&](Integer Offset) {
    TRect at(text.Left + Offset, text.Top + Offset, text.Right + Offset, text.Bottom + Offset);
    Canvas->TextRect(at, caption, format);
  };
  if (GetEnabled() || GetComponentState().Contains(csDesigning)) {
    draw(0);
  } else {
    TColor color = Canvas->GetFont()->GetColor();
    Canvas->GetFont()->SetColor(clHighlightText);
    draw(1);
    Canvas->GetFont()->SetColor(clGrayText);
    draw(0);
    Canvas->GetFont()->SetColor(color);
  }
  Canvas->GetBrush()->SetStyle(bsSolid);
  TRect client = GetClientRect();
  TRect focus(std::max(text.Left - 1, client.Left), std::max(text.Top - 1, client.Top),
              std::min(text.Right + 1, client.Right), std::min(text.Bottom + 2, client.Bottom));
  if (Focused) Canvas->DrawFocusRect(focus);
}

void TCustomDBCheckBoxWub::DrawCheckGlyph(TCanvas* Canvas, const TRect& Rect, TCheckBoxState State, bool Focused,
                                          bool Hot, bool Pressed) {
  bool active = Hot || Focused || (alwaysShowBorder_ && !AreThemesEnabled());
  PaintEditButtonFace(Canvas, Rect, GetColor(), efkCheckBoxWub, Pressed ? 1 : 0, flat_, active,
                      GetEnabled() || GetComponentState().Contains(csDesigning), State);
}

void TDBCheckBoxWub::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TDBCheckBoxWub::GetAlignment, &TDBCheckBoxWub::SetAlignment).Default(taRightJustify);
  P.Property("AllowGrayed", &TDBCheckBoxWub::GetAllowGrayed, &TDBCheckBoxWub::SetAllowGrayed).Default(false);
  P.Property("AlwaysShowBorder", &TDBCheckBoxWub::GetAlwaysShowBorder, &TDBCheckBoxWub::SetAlwaysShowBorder)
      .Default(false);
  // The state is what is stored; Checked only reads it another way.
  P.Property("Checked", &TDBCheckBoxWub::GetChecked, &TDBCheckBoxWub::SetChecked).Stored(false);
  P.Property("DataField", &TDBCheckBoxWub::GetDataField, &TDBCheckBoxWub::SetDataField);
  P.Property("DataSource", &TDBCheckBoxWub::GetDataSource, &TDBCheckBoxWub::SetDataSource);
  P.Property("Flat", &TDBCheckBoxWub::GetFlat, &TDBCheckBoxWub::SetFlat).Default(false);
  P.Property("ParentColor", &TDBCheckBoxWub::GetParentColor, &TDBCheckBoxWub::SetParentColor).Default(true);
  P.Property("ReadOnly", &TDBCheckBoxWub::GetReadOnly, &TDBCheckBoxWub::SetReadOnly).Default(false);
  P.Property("State", &TDBCheckBoxWub::GetState, &TDBCheckBoxWub::SetState).Stored(&TDBCheckBoxWub::IsStateStored);
  P.Property("ValueChecked", &TDBCheckBoxWub::GetValueChecked, &TDBCheckBoxWub::SetValueChecked)
      .Default(String("True"));
  P.Property("ValueUnchecked", &TDBCheckBoxWub::GetValueUnchecked, &TDBCheckBoxWub::SetValueUnchecked)
      .Default(String("False"));
}

void RegisterDBCtrlsWubClasses() {
  RegisterClasses({TDBEditWub::StaticClass(), TDBComboBoxWub::StaticClass(), TDBCheckBoxWub::StaticClass(),
                   TDBNumberEditWub::StaticClass(), TDBDateTimeEditWub::StaticClass()});
}
