// The edit control: edit value and display text, the settings in force, validation, posting,
// keys, buttons, automatic sizing; its data binding, edit data and change-events catcher.

#include <algorithm>
#include <utility>

#include "editors/qvEdit.h"
#include "editors/qvEditConsts.h"
#include "editors/qvEditUtils.h"
#include "lookandfeel/qvVariants.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/OwnMessages.h"

VCL_IMPLEMENT_CLASS(TqvEditDataBinding)
VCL_IMPLEMENT_CLASS(TqvCustomEdit)
VCL_IMPLEMENT_CLASS(TqvCustomEditData)

namespace {

// The screen's cursors exist with the application: the editors' cursor joins them when the first
// editor is made (and again for a new screen).
void InstallEditCursors() {
  if (!Screen) return;
  HCURSOR wheel = LoadCursor(nullptr, String("QVEDIT_MOUSEWHEEL"));
  if (wheel && Screen->GetCursors(crqvEditMouseWheel) != wheel) Screen->SetCursors(crqvEditMouseWheel, wheel);
}

}  // namespace

// ==== Settings object: the parts that speak to the control ===========================================

void TqvCustomEditProperties::SetDefaultsProvider(IqvEditDefaultValuesProvider* AProvider) {
  defaultsProvider_ = AProvider;
  if (dynamic_cast<TqvCustomEdit*>(owner_)) Changed();
}

void TqvCustomEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                   TqvCustomEdit* AEdit) {
  if (!CanValidate()) return;
  if (AErrorText.empty()) AErrorText = GetDefaultErrorText();
  bool changedByHandler = false;
  DoValidate(ADisplayValue, AErrorText, changedByHandler, AEdit, AError);
}

void TqvCustomEditProperties::DoValidate(Variant& ADisplayValue, String& AErrorText, bool& AChangedByHandler,
                                         TqvCustomEdit* AEdit, bool& AError) {
  AChangedByHandler = false;
  if (!AEdit->HasValidateHandlers()) return;
  const Variant before = ADisplayValue;
  // The handler may free the editor, and these settings with it.
  if (!Survives(AEdit, [&] { AEdit->DoValidateEvent(ADisplayValue, AErrorText, AError); }) || !AError) return;
  AChangedByHandler = VarToStr(ADisplayValue) != VarToStr(before);
  if (!AChangedByHandler) ADisplayValue = Variant(AEdit->GetDisplayText());
}

TqvCustomEditViewData* TqvCustomEditProperties::CreateViewData(TqvCustomEditStyle* AStyle, bool AIsInplace,
                                                               bool AFlag) {
  auto* viewData = new TqvCustomEditViewData(this, AStyle, AIsInplace);
  viewData->SetExtraFlag(AFlag);
  return viewData;
}

TqvCustomEdit* TqvCustomEditStyle::GetOwnerEdit() { return dynamic_cast<TqvCustomEdit*>(GetOwner()); }

// ==== Edit data and the change-events catcher ========================================================

TqvCustomEditData::TqvCustomEditData(TqvCustomEdit* AEdit)
    : edit_(AEdit), notificator_(std::make_unique<TqvFreeNotificator>(nullptr)) {
  notificator_->SetOnFreeNotification(
      TqvFreeNotificator::TFreeNotificationEvent::Bind<&TqvCustomEditData::EditFreed>(this));
  if (edit_) notificator_->AddSender(edit_);
  Clear();
}

TqvCustomEditData::~TqvCustomEditData() = default;

void TqvCustomEditData::EditFreed(TComponent* AComponent) {
  if (AComponent == edit_) edit_ = nullptr;
}

void TqvEditChangeEventsCatcher::Lock(bool ALock, bool AInvokeChangedOnUnlock) {
  if (ALock) {
    if (lockCount_ == 0) changePending_ = editValueChangedPending_ = false;
    ++lockCount_;
    return;
  }
  if (lockCount_ == 0) return;
  if (--lockCount_ > 0 || !AInvokeChangedOnUnlock || edit_->IsLoadingOrDestroying()) return;
  // The change handler may free the editor, and this catcher with it.
  if (changePending_ && edit_->HasChangeHandlers() && !Survives(edit_, [this] { edit_->DoOnChange(); })) return;
  if (editValueChangedPending_ && edit_->HasEditValueChangedHandlers()) edit_->DoOnEditValueChanged();
}

// ==== Data binding ===================================================================================

TqvEditDataBinding::TqvEditDataBinding(TPersistent* AEdit) : edit_(dynamic_cast<TqvCustomEdit*>(AEdit)) {}

TqvEditDataBinding::~TqvEditDataBinding() = default;

TPersistent* TqvEditDataBinding::GetOwner() const { return edit_; }

void TqvEditDataBinding::NotifyPropertiesChanged() {
  TqvCustomEditProperties* properties = edit_->GetActiveProperties();
  if (!edit_->GetRepositoryItem()) return properties->Changed();
  // Only this editor hears of it, not the others that share the item.
  {
    properties->BeginUpdate();
    auto endUpdate = Finally([properties] { properties->EndUpdate(false); });
    properties->Changed();
  }
  edit_->PropertiesChanged(properties);
}

void TqvEditDataBinding::GetDisplayValue(Variant& AValue) { AValue = Variant(edit_->GetDisplayText()); }
bool TqvEditDataBinding::GetModified() { return edit_->IsChangedSinceEnter(); }
void TqvEditDataBinding::GetStoredValue(Variant& AValue) { edit_->GetEditValue(AValue); }
void TqvEditDataBinding::Reset() { edit_->Reset(); }
void TqvEditDataBinding::SetDisplayText(const String& AText) { edit_->SetDisplayText(AText); }

bool TqvEditDataBinding::CanReload() {
  return edit_->GetComponentState().Contains(csDesigning) || !edit_->IsChangedSinceEnter();
}

void TqvEditDataBinding::UpdateDisplayValue() { edit_->SynchronizeDisplayValue(); }

// Made on first use, not in the constructor, where a descendant's provider class could not be asked.
TqvCustomEditDefaultValuesProvider* TqvEditDataBinding::Provider() {
  if (!provider_)
    provider_.reset(static_cast<TqvCustomEditDefaultValuesProvider*>(DefaultValuesProviderClass()->Create(nullptr)));
  return provider_.get();
}

IqvEditDefaultValuesProvider* TqvEditDataBinding::GetDefaultsProvider() { return Provider(); }
bool TqvEditDataBinding::HasData() { return Provider()->HasData(); }

// ==== The control ===================================================================================

TqvCustomEdit::TqvCustomEdit(TComponent* AOwner, bool AIsInplace)
    : TqvContainer(AOwner),
      changeEventsCatcher_(std::make_unique<TqvEditChangeEventsCatcher>(this)),
      isInplace_(AIsInplace),
      editValue_(Variant::Null()) {
  SetControlStyle(GetControlStyle() << csCaptureMouse << csSetCaption);
  SetTabStop(true);
  autoSize_ = !isInplace_;
  if (isInplace_) SetWantedKeys(TqvWantedKeys{wkAllKeys, wkArrows, wkTab});
  activationTimer_ = std::make_unique<TqvTimer>(nullptr);
  activationTimer_->SetEnabled(false);
  activationTimer_->SetInterval(GetDoubleClickTime());
  activationTimer_->SetOnTimer(TNotifyEvent::Bind<&TqvCustomEdit::ActivationTimerFired>(this));
  InstallEditCursors();
}

void TqvCustomEdit::DescribePublished(TPublishedInfo& P) {
  // A size the editor works out itself is not stored.
  P.Property("Width", &TControl::GetWidth, &TControl::SetWidth).Stored(&TqvCustomEdit::IsWidthStored);
  P.Property("Height", &TqvCustomEdit::GetEditHeight, &TControl::SetHeight).Stored(&TqvCustomEdit::IsHeightStored);
  P.Property("RepositoryItem", &TqvCustomEdit::GetRepositoryItem, &TqvCustomEdit::SetRepositoryItem);
  P.Event("PropertiesEvents", &TqvCustomEdit::GetPropertiesEvents, &TqvCustomEdit::SetPropertiesEvents);
  P.Event("OnFocusChanged", &TqvControl::GetOnFocusChanged, &TqvControl::SetOnFocusChanged);
}

// The parts the class operations name (settings, binding) are made on first use, when those
// operations answer for the whole object.
TqvCustomEditProperties* TqvCustomEdit::GetProperties() {
  if (!properties_) {
    properties_.reset(static_cast<TqvCustomEditProperties*>(GetPropertiesClass()->Create(this)));
    properties_->SetOnSettingsChanged(TNotifyEvent::Bind<&TqvCustomEdit::PropertiesChanged>(this));
    if (!isInplace_) properties_->StoreDefaultsProvider(GetDataBinding()->GetDefaultsProvider());
    EnsureInnerEdit();
  }
  return properties_.get();
}

// The inner control is made on first use too: its class is a class operation.
void TqvCustomEdit::EnsureInnerEdit() {
  if (innerEditMade_ || GetComponentState().Contains(csDestroying)) return;
  innerEditMade_ = true;
  innerEdit_ = CreateInnerEdit();
  if (!innerEdit_) return;
  InitializeInnerEdit();
  SetInnerControl(innerEdit_->GetControl());
}

IqvCustomInnerEdit* TqvCustomEdit::CreateInnerEdit() {
  TClass innerClass = InnerEditClass();
  if (!innerClass) return nullptr;
  TObject* made = innerClass->Create(this);
  if (auto* inner = dynamic_cast<IqvCustomInnerEdit*>(made)) return inner;
  if (auto* helper = dynamic_cast<IqvInnerEditHelper*>(made)) return helper->GetHelper();
  delete made;
  return nullptr;
}

void TqvCustomEdit::InitializeInnerEdit() {
  innerEdit_->SetParent(this);
  innerEdit_->SetOnChange(TNotifyEvent::Bind<&TqvCustomEdit::InnerEditChanged>(this));
  innerEdit_->GetControl()->SetParentShowHint(false);
}

void TqvCustomEdit::InnerEditChanged(TObject*) {
  if (Focused())
    SetChangedSinceEnter(true);
  else
    GetDataBinding()->HandleUnfocusedChange();
  DoChange();
}

bool TqvCustomEdit::IsInnerEditMissing() {
  return GetComponentState().Contains(csDestroying) || (InnerEditClass() && !innerEdit_);
}

void TqvCustomEdit::UpdateInnerReadOnly() {
  if (!IsInnerEditMissing() && innerEdit_) innerEdit_->SetReadOnly(IsEditReadOnly());
}

void TqvCustomEdit::AdjustInnerEdit() {
  if (!innerEdit_) return;
  const TRect& client = GetEditViewInfo()->GetClientRect();
  innerEdit_->LockBounds(false);
  auto lockBounds = Finally([this] { innerEdit_->LockBounds(true); });
  innerEdit_->GetControl()->SetBounds(client.Left, client.Top, client.GetWidth(), client.GetHeight());
}

void TqvCustomEdit::FocusInnerControl() {
  if (innerEdit_) innerEdit_->SafelySetFocus();
}

void TqvCustomEdit::InnerEditWndProc(TMessage& Message) {
  Message.Result = CallWindowProc(savedInnerWndProc_, innerEdit_->GetControl()->GetHandle(), Message.Msg,
                                  Message.WParam, Message.LParam);
}

void TqvCustomEdit::HookInnerEditWndProc() {
  if (!innerEdit_ || innerWndProcInstance_) return;
  HWND wnd = innerEdit_->GetControl()->GetHandle();
  innerWndProcInstance_ = MakeObjectInstance([this](TMessage& Message) { InnerEditWndProc(Message); });
  savedInnerWndProc_ = WNDPROC::FromLongPtr(GetWindowLongPtr(wnd, GWLP_WNDPROC));
  SetWindowLongPtr(wnd, GWLP_WNDPROC, innerWndProcInstance_.ToLongPtr());
}

void TqvCustomEdit::UnhookInnerEditWndProc() {
  if (!innerWndProcInstance_) return;
  if (innerEdit_ && innerEdit_->GetControl()->HandleAllocated())
    SetWindowLongPtr(innerEdit_->GetControl()->GetHandle(), GWLP_WNDPROC, savedInnerWndProc_.ToLongPtr());
  FreeObjectInstance(innerWndProcInstance_);
  innerWndProcInstance_ = nullptr;
  savedInnerWndProc_ = nullptr;
}

// ---- In-place activation (for hosts that activate editors inside themselves) ----

void TqvCustomEdit::Activate(TqvCustomEditData*& AEditData) {
  if (!AEditData && EditDataClass()) AEditData = static_cast<TqvCustomEditData*>(EditDataClass()->Create(this));
  editData_ = AEditData;
  if (editData_ && editData_->cleared_) {
    editData_->cleared_ = false;
    EditDataCleared();
  }
  SetVisible(true);
  if (HandleAllocated() && CanFocus()) {
    SetFocus();
    if (GetActiveProperties()->GetAutoSelect()) SelectAll();
  }
  SynchronizeDisplayValue();
  SetModified(false);
}

void TqvCustomEdit::ActivateByKey(char16_t AKey, TqvCustomEditData*& AEditData) {
  HookInnerEditWndProc();
  auto unhookInnerEditWndProc = Finally([&] { UnhookInnerEditWndProc(); });
  Activate(AEditData);
  if (ForwardsActivationKey(AKey)) SendMessage(GetHandle(), WM_CHAR, AKey, 0);
}

void TqvCustomEdit::ActivateByMouse(TShiftState Shift, Integer X, Integer Y, TqvCustomEditData*& AEditData) {
  Activate(AEditData);
  const TPoint p = GetParent() ? ScreenToClient(GetParent()->ClientToScreen(TPoint(X, Y))) : TPoint(X, Y);
  WPARAM keys = 0;
  if (Shift.Contains(ssShift)) keys |= MK_SHIFT;
  if (Shift.Contains(ssCtrl)) keys |= MK_CONTROL;
  if (Shift.Contains(ssLeft)) keys |= MK_LBUTTON;
  const LPARAM at = LPARAM(MAKELONG(WORD(p.X), WORD(p.Y)));
  if (Shift.Contains(ssLeft)) {
    SendMessage(GetHandle(), WM_LBUTTONDOWN, keys, at);
    if (GetCapture() == GetHandle() && !(GetKeyState(VK_LBUTTON) & 0x8000)) ReleaseCapture();
  } else {
    SendMessage(GetHandle(), WM_LBUTTONUP, keys, at);
  }
  activationTimer_->SetEnabled(true);
}

void TqvCustomEdit::ActivationTimerFired(TObject*) { activationTimer_->SetEnabled(false); }

bool TqvCustomEdit::Deactivate() {
  UserAction = false;
  const bool valid = ValidateEdit(true);
  if (valid) {
    SynchronizeDisplayValue();
    editValueValidated_ = true;
  }
  return valid;
}

TqvEditDataBinding* TqvCustomEdit::GetDataBinding() {
  if (!dataBinding_) dataBinding_.reset(static_cast<TqvEditDataBinding*>(DataBindingClass()->Create(this)));
  return dataBinding_.get();
}

TqvCustomEditViewInfo* TqvCustomEdit::GetEditViewInfo() {
  auto* viewInfo = static_cast<TqvCustomEditViewInfo*>(GetViewInfo());
  viewInfo->SetEdit(this);
  return viewInfo;
}

TqvCustomEdit::~TqvCustomEdit() {
  activationTimer_.reset();
  if (repositoryItem_) repositoryItem_->RemoveListener(this);
  UnhookInnerEditWndProc();
  innerEdit_ = nullptr;
  if (properties_) {
    properties_->SetOnSettingsChanged(nullptr);
    if (!isInplace_) properties_->SetDefaultsProvider(nullptr);
  }
  dataBinding_.reset();
  modifiedStack_.clear();
  properties_.reset();
  changeEventsCatcher_.reset();
}

bool TqvCustomEdit::IsLoadingOrDestroying() const {
  const TComponentState state = GetComponentState();
  return state.Contains(csLoading) || state.Contains(csDestroying);
}

// ---- Settings ----

TqvCustomEditProperties* TqvCustomEdit::GetActiveProperties() {
  if (!repositoryItem_) return GetProperties();
  TqvCustomEditProperties* shared = repositoryItem_->GetProperties();
  shared->StoreDefaultsProvider(GetDataBinding()->GetDefaultsProvider());
  return shared;
}

void TqvCustomEdit::PropertiesChanged(TObject*) {
  editValueValidated_ = false;
  UpdateInnerReadOnly();
  if (changedSinceEnter_ && IsEditReadOnly()) SetChangedSinceEnter(false);
  if (GetActiveProperties()->GetIsTransparent()) SetTransparentMode(true);
  RefreshMouseState(false);
}

void TqvCustomEdit::ItemPropertiesChanged(TqvEditRepositoryItem* AItem) {
  if (!IsLoadingOrDestroying()) PropertiesChanged(AItem->GetProperties());
}

bool TqvCustomEdit::IsRepositoryItemAcceptable(TqvEditRepositoryItem* AItem) {
  return !AItem || AItem->GetProperties()->InheritsFrom(GetPropertiesClass());
}

void TqvCustomEdit::SetRepositoryItem(TqvEditRepositoryItem* Value) {
  if (Value == repositoryItem_) return;
  if (!IsRepositoryItemAcceptable(Value)) throw EqvEditError(EditResString(sqvEditRepositoryItemNotAcceptable));
  BeforeRepositoryItemChange();
  if (repositoryItem_) {
    repositoryItem_->RemoveListener(this);
    repositoryItem_->RemoveFreeNotification(this);
  }
  repositoryItem_ = Value;
  if (repositoryItem_) {
    repositoryItem_->AddListener(this);
    repositoryItem_->FreeNotification(this);
    GetProperties()->StoreDefaultsProvider(nullptr);
    if (!IsLoadingOrDestroying()) PropertiesChanged(repositoryItem_->GetProperties());
    GetProperties()->SetOnSettingsChanged(nullptr);
  } else {
    UseOwnProperties();
  }
  AfterRepositoryItemChange();
}

// The item is going and forgets its users itself: only this side of the link is undone, and the
// editor's own settings govern it again, as after unlinking the item.
void TqvCustomEdit::ItemRemoved(TqvEditRepositoryItem*) {
  BeforeRepositoryItemChange();
  repositoryItem_ = nullptr;
  UseOwnProperties();
  AfterRepositoryItemChange();
}

void TqvCustomEdit::UseOwnProperties() {
  if (!IsLoadingOrDestroying())
    GetProperties()->SetOnSettingsChanged(TNotifyEvent::Bind<&TqvCustomEdit::PropertiesChanged>(this));
  GetProperties()->SetDefaultsProvider(GetDataBinding()->GetDefaultsProvider());
}

void TqvCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TqvContainer::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == repositoryItem_) SetRepositoryItem(nullptr);
}

void TqvCustomEdit::ReadState(TReader* Reader) {
  GetProperties()->SetOnSettingsChanged(nullptr);
  TqvContainer::ReadState(Reader);
}

void TqvCustomEdit::Loaded() {
  TqvContainer::Loaded();
  LockChangeEvents(true);
  LockClick(true);
  auto unlockClick = Finally([&] {
    LockClick(false);
    LockChangeEvents(false, false);
  });
  GetDataBinding()->RefreshBinding();
  RefreshMouseState(false);
  if (!repositoryItem_)
    GetProperties()->SetOnSettingsChanged(TNotifyEvent::Bind<&TqvCustomEdit::PropertiesChanged>(this));
  PropertiesChanged(GetActiveProperties());
  GetEditViewInfo()->SetShadow(false);
  ContainerStyleChanged(GetStyle());
}

void TqvCustomEdit::SetParent(TWinControl* AParent) {
  if (AParent && GetParent() == nullptr) {
    GetDataBinding()->RefreshBinding();
    PropertiesChanged(GetProperties());
    GetDataBinding()->UpdateDisplayValue();
  }
  TqvContainer::SetParent(AParent);
}

bool TqvCustomEdit::IsEditReadOnly() { return GetActiveProperties()->GetReadOnly() || !GetDataBinding()->HasData(); }

bool TqvCustomEdit::IsValidChar(char16_t AChar) {
  IqvEditDefaultValuesProvider* provider = GetActiveProperties()->GetDefaultsProvider();
  return !provider || provider->IsValidChar(AChar) || provider->AcceptsInvalidChars();
}

void TqvCustomEdit::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) {
  GetActiveProperties()->PrepareDisplayValue(AEditValue, ADisplayValue, AEditFocused);
}

bool TqvCustomEdit::UsesEditPresentation() {
  return !GetActiveProperties()->HasDistinctEditPresentation() || Focused();
}

bool TqvCustomEdit::IsStorageBacked() {
  IqvEditDefaultValuesProvider* provider = GetDataBinding()->GetDefaultsProvider();
  return provider && provider->IsStorageBacked();
}

// ---- Events ----

namespace {

// Fires an event of the own settings object, then, with a repository item, of the item's (each
// read through its getter).
template <class Event, class... Args>
void FireBoth(TqvCustomEditProperties* AOwn, TqvEditRepositoryItem* AItem,
              Event (TqvCustomEditProperties::*AEvent)() const, Args&&... AArgs) {
  if (Event own = (AOwn->*AEvent)()) own(AArgs...);
  if (!AItem) return;
  if (Event item = (AItem->GetProperties()->*AEvent)()) item(AArgs...);
}

template <class Event>
bool HasEither(TqvCustomEditProperties* AOwn, TqvCustomEditProperties* AActive,
               Event (TqvCustomEditProperties::*AEvent)() const) {
  return bool((AOwn->*AEvent)()) || bool((AActive->*AEvent)());
}

}  // namespace

void TqvCustomEdit::DoButtonClick(Integer AButtonIndex) {
  FireBoth(GetProperties(), repositoryItem_, &TqvCustomEditProperties::GetOnEditButtonClick, this, AButtonIndex);
}
void TqvCustomEdit::DoOnChange() {
  FireBoth(GetProperties(), repositoryItem_, &TqvCustomEditProperties::GetOnChange, this);
}
void TqvCustomEdit::DoOnEditValueChanged() {
  FireBoth(GetProperties(), repositoryItem_, &TqvCustomEditProperties::GetOnEditValueChanged, this);
}
void TqvCustomEdit::DoPopupClosed(Integer AReason) {
  FireBoth(GetProperties(), repositoryItem_, &TqvCustomEditProperties::GetOnPopupClosed, this, AReason);
}
void TqvCustomEdit::DoValidateEvent(Variant& ADisplayValue, String& AErrorText, bool& AError) {
  FireBoth(GetProperties(), repositoryItem_, &TqvCustomEditProperties::GetOnValidate, this, ADisplayValue, AErrorText,
           AError);
}
bool TqvCustomEdit::HasChangeHandlers() {
  return HasEither(GetProperties(), GetActiveProperties(), &TqvCustomEditProperties::GetOnChange);
}
bool TqvCustomEdit::HasEditValueChangedHandlers() {
  return HasEither(GetProperties(), GetActiveProperties(), &TqvCustomEditProperties::GetOnEditValueChanged);
}
bool TqvCustomEdit::HasValidateHandlers() {
  return HasEither(GetProperties(), GetActiveProperties(), &TqvCustomEditProperties::GetOnValidate);
}

void TqvCustomEdit::DoChange() {
  if (IsLoadingOrDestroying()) return;
  if (HasChangeHandlers()) {
    if (IsChangeEventsLocked()) {
      changeEventsCatcher_->SetChangePending(true);
    } else if (isInplace_) {
      SaveModified();
      modified_ = changedSinceEnter_ = true;
      auto restoreModified = Finally([&] { RestoreModified(); });
      DoOnChange();
    } else {
      DoOnChange();
    }
  }
  if (!GetActiveProperties()->ReportsChangeSeparately() && !GetActiveProperties()->ComparesEditValues())
    DoEditValueChanged();
}

void TqvCustomEdit::DoEditValueChanged() {
  if (IsLoadingOrDestroying() || !HasEditValueChangedHandlers()) return;
  if (IsChangeEventsLocked()) {
    changeEventsCatcher_->SetEditValueChangedPending(true);
    return;
  }
  if (!isInplace_) return DoOnEditValueChanged();
  SaveModified();
  modified_ = changedSinceEnter_ = true;
  auto restoreModified = Finally([&] { RestoreModified(); });
  DoOnEditValueChanged();
}

void TqvCustomEdit::LockChangeEvents(bool ALock, bool AInvokeChangedOnUnlock) {
  changeEventsCatcher_->Lock(ALock, AInvokeChangedOnUnlock);
}
bool TqvCustomEdit::IsChangeEventsLocked() const { return changeEventsCatcher_->IsLocked(); }

// Runs AStep with the change events held, so that it finishes the text and the caret before the
// handlers of the changes it made run. Those may free the editor: the answer says whether it is
// still there.
bool TqvCustomEdit::HoldChangeEvents(const std::function<void()>& AStep) {
  TComponentLife life(this);
  LockChangeEvents(true);
  {
    auto unlockChangeEvents = Finally([&] {
      if (life.IsAlive()) LockChangeEvents(false);
    });
    AStep();
  }
  return life.IsAlive();
}
void TqvCustomEdit::LockClick(bool ALock) {
  clickLockCount_ = ALock ? clickLockCount_ + 1 : std::max(0, clickLockCount_ - 1);
}
void TqvCustomEdit::LockEditing(bool ALock) {
  editingLockCount_ = ALock ? editingLockCount_ + 1 : std::max(0, editingLockCount_ - 1);
}

// ---- Modifications ----

void TqvCustomEdit::SetModified(bool Value) {
  modified_ = Value;
  if (!Value) changedSinceEnter_ = false;
}

void TqvCustomEdit::SetChangedSinceEnter(bool Value) {
  changedSinceEnter_ = Value;
  if (Value) {
    modified_ = true;
    editValueValidated_ = false;
  }
}

void TqvCustomEdit::SaveModified() { modifiedStack_.emplace_back(modified_, changedSinceEnter_); }

void TqvCustomEdit::RestoreModified() {
  if (modifiedStack_.empty()) return;
  std::tie(modified_, changedSinceEnter_) = modifiedStack_.back();
  modifiedStack_.pop_back();
}

void TqvCustomEdit::MarkUserChange() {
  SetChangedSinceEnter(true);
  if (clickLockCount_ == 0) Click();
}

// ---- Edit value ----

void TqvCustomEdit::GetCurrentEditValue(Variant& AValue) {
  if (Focused() && !editValueValidated_ && changedSinceEnter_)
    GetDisplayedEditValue(AValue);
  else
    GetEditValue(AValue);
}

void TqvCustomEdit::InternalSetEditValue(const Variant& AValue, bool) {
  if (UserAction && !DoEditing()) return;
  bool changed = false;
  if (GetActiveProperties()->ComparesEditValues())
    changed = VarType(editValue_) != VarType(AValue) || !VariantsEqual(editValue_, AValue);
  editValue_ = AValue;
  SynchronizeDisplayValue();
  if (UserAction)
    SetChangedSinceEnter(true);
  else
    SetModified(false);
  if (!changed) return;
  DoEditValueChanged();
  if (!GetActiveProperties()->ReportsChangeSeparately()) DoChange();
}

void TqvCustomEdit::SetEditValue(const Variant& AValue) {
  if (editingLockCount_ > 0) return;
  LockClick(true);
  auto unlockClick = Finally([&] { LockClick(false); });
  if (!UserAction || DoEditing()) InternalSetEditValue(AValue, true);
}

void TqvCustomEdit::ChangeEditValue(const Variant& AValue) {
  if (editingLockCount_ > 0) return;
  if (!UserAction || DoEditing()) InternalSetEditValue(AValue, true);
}

void TqvCustomEdit::Clear() {
  Variant empty;
  GetEmptyEditValue(empty);
  SetEditValue(empty);
}

void TqvCustomEdit::PostDisplayValue(const Variant& ADisplayValue) {
  SaveModified();
  auto restoreModified = Finally([&] { RestoreModified(); });
  ApplyDisplayValue(ADisplayValue);
}

bool TqvCustomEdit::CanModify() {
  if (isInplace_) return GetActiveProperties()->CanModify();
  TqvCustomEditPropertiesValues* values = GetActiveProperties()->GetAssignedValues();
  if (values->GetReadOnly()) return !GetActiveProperties()->GetReadOnly();
  IqvEditDefaultValuesProvider* provider = GetDataBinding()->GetDefaultsProvider();
  return provider->AllowsModification() && provider->CanEnterEditMode();
}

bool TqvCustomEdit::DoEditing() {
  if (!AllowsEditing()) return false;
  if (GetDataBinding()->GetModified()) return true;
  bool result;
  {
    auto checking = SaveAndRestore(checkingModify_, true);
    result = CanModify();
  }
  if (result && onEditing_) {
    if (isInplace_) LockEditing(true);
    auto unlockEditing = Finally([&] {
      if (isInplace_) LockEditing(false);
    });
    onEditing_(this, result);
  }
  if (result && !isInplace_) {
    LockEditing(true);
    auto unlockEditing = Finally([&] { LockEditing(false); });
    result = GetDataBinding()->SetEditMode();
  }
  return result;
}

// ---- Validation ----

bool TqvCustomEdit::ValidateEdit(bool ARaiseExceptionOnError) {
  if (!changedSinceEnter_ || editValueValidated_) return true;
  // Showing the error lets pending messages through, and one of them may ask for validation
  // again (leaving the control, Enter, a click on another control): the validation under way
  // answers for both, so the error is reported once and the display text set once.
  if (validating_) return false;
  // A validation handler may free the editor: the value is then nobody's, and is not taken.
  TComponentLife life(this);
  validating_ = true;
  auto endValidating = Finally([&] {
    if (life.IsAlive()) validating_ = false;
  });
  Variant displayValue(GetDisplayText());
  bool error = false;
  String errorText;
  TqvCustomEditProperties* properties = GetActiveProperties();
  if (properties->CanValidate()) properties->ValidateDisplayValue(displayValue, errorText, error, this);
  if (!life.IsAlive()) return false;
  if (error) {
    auto restoreDisplay = Finally([&] {
      if (VarToStr(displayValue) != GetDisplayText()) SetDisplayText(VarToStr(displayValue));
      if (GetVisible()) {
        SelectAll();
        UpdateDrawnValue();
      }
    });
    if (ARaiseExceptionOnError) {
      HandleValidationError(errorText);
      ProcessPendingMessagesAfterError();
    }
    return false;
  }
  if (UserAction && !DoEditing()) return true;
  PostDisplayValue(displayValue);
  if (!isInplace_ && !Focused()) SetChangedSinceEnter(false);
  editValueValidated_ = true;
  return true;
}

void TqvCustomEdit::ProcessPendingMessagesAfterError() {
  if (Application) Application->ProcessMessages();
}

void TqvCustomEdit::HandleValidationError(const String& AErrorText) {
  if (!CanFocus()) {
    editValueValidated_ = true;
  } else if (GetVisible()) {
    if (!Focused()) {
      auto focusing = SaveAndRestore(focusingForError_, true);
      SetFocus();
    }
    SelectAll();
  }
  if (GetActiveProperties()->GetBeepOnError()) MessageBeep(0);
  if (!AErrorText.empty()) throw EqvEditValidationError(AErrorText);
}

// A value the user changed since entering may be posted by the editor itself (a pick from its
// list or its popup with ImmediatePost); an unchanged one has nothing to post.
bool TqvCustomEdit::CanPostEditValue() {
  return !GetComponentState().Contains(csDesigning) && GetDataBinding()->IsValueChanged();
}

void TqvCustomEdit::PostEditValue(bool AValidateFirst) {
  if (AValidateFirst) {
    auto noUser = SaveAndRestore(UserAction, false);
    if (!ValidateEdit(true)) return;
  }
  // A value that cannot be stored goes on to the caller, in place too (where the host that
  // posts it hears it: a refused value is never taken for a stored one); a standalone editor
  // first shows it as a validation error, once posting is over.
  auto showError = OnFailure([&] {
    if (!isInplace_) HandleValidationError({});
  });
  BeginPosting();
  auto endPosting = Finally([&] { EndPosting(); });
  if (isInplace_) {
    DoPostEditValue();
    SetModified(false);
  } else {
    GetDataBinding()->StoreValue(GetEditValue());
  }
}

// ---- Focus ----

void TqvCustomEdit::DoEnter() {
  if (GetComponentState().Contains(csDestroying)) return;
  if (!focusingForError_) {
    SaveModified();
    auto restoreModified = Finally([&] {
      RestoreModified();
      changedSinceEnter_ = false;
    });
    TqvContainer::DoEnter();
    if (RefreshesOnFocusChange()) GetDataBinding()->UpdateDisplayValue();
    if (GetActiveProperties()->RestoresValueOnCancel()) editValueAtEnter_ = GetEditValue();
    if (RefreshesOnFocusChange()) SynchronizeDisplayValue();
  }
  RefreshMouseState(false);
}

// The change handlers run as the value is taken, and OnExit, may free the editor: leaving ends
// there.
void TqvCustomEdit::DoExit() {
  TComponentLife life(this);
  const bool userAction = std::exchange(UserAction, false);
  auto restoreUserAction = Finally([&] {
    if (life.IsAlive()) UserAction = userAction;
  });
  DoExitValidation(life);
}

void TqvCustomEdit::DoExitValidation(const TComponentLife& ALife) {
  if (GetComponentState().Contains(csDestroying) || focusingForError_) return;
  const auto unlockChangeEvents = [&] {
    LockChangeEvents(false);
    if (ALife.IsAlive()) RestoreModified();
  };
  SaveModified();
  LockChangeEvents(true);
  {
    auto unlock = OnFailure(unlockChangeEvents);
    if (!ValidateEdit(true)) {
      if (ALife.IsAlive()) unlockChangeEvents();
      return;
    }
    if (!isInplace_ && !GetComponentState().Contains(csDesigning) && GetDataBinding()->IsValueChanged())
      PostEditValue(false);
  }
  LockChangeEvents(false);
  if (!ALife.IsAlive()) return;
  if (RefreshesOnFocusChange()) GetDataBinding()->UpdateDisplayValue();
  UpdateDrawnValue();
  RefreshMouseState(false);
  RestoreModified();
  auto resetChangedSinceEnter = Finally([&] {
    if (ALife.IsAlive()) SetChangedSinceEnter(false);
  });
  TqvContainer::DoExit();
}

void TqvCustomEdit::FocusChanged() {
  if (GetComponentState().Contains(csDestroying) || focusingForError_) return;
  const bool focused = Focused() && Application && Application->GetActive();
  if (focused == hasFocusState_) return;
  hasFocusState_ = focused;
  TqvContainer::FocusChanged();
  HandleFocusChange();
}

void TqvCustomEdit::HandleFocusChange() {
  UpdateDrawnValue();
  if (NeedsExitValidation()) ValidateEdit(false);
}

bool TqvCustomEdit::NeedsExitValidation() {
  TCustomForm* form = ::GetParentForm(this);
  if (!form) return false;
  const TModalResult result = form->GetModalResult();
  if (!form->GetVisible() && form->GetFormState().Contains(fsModal) && result != 0 && result != mrCancel) return true;
  if (hasFocusState_ || !HandleAllocated()) return false;
  if (GetParent() != form || form->GetControlCount() != 1) return false;
  return FindFirstNonChildWindow(GetHandle()) == FindFirstNonChildWindow(GetFocus());
}

bool TqvCustomEdit::IsActiveControl() {
  if (Focused()) return true;
  TCustomForm* form = ::GetParentForm(this);
  return form && (form->GetActiveControl() == this || form->GetActiveControl() == GetInnerControlField());
}

// ---- Keys ----

bool TqvCustomEdit::IsDefaultButtonKey(Word Key, TShiftState Shift) {
  return GetDefaultButtonIndex() >= 0 && ShortCut(Key, Shift) == GetActiveProperties()->GetDefaultButtonKey();
}

bool TqvCustomEdit::IsClearOrDefaultButtonKey(Word Key, TShiftState Shift) {
  const TShortCut shortCut = ShortCut(Key, Shift);
  return shortCut == GetActiveProperties()->GetClearKey() || IsDefaultButtonKey(Key, Shift);
}

bool TqvCustomEdit::CanKeyDownModify(Word& Key, TShiftState Shift) {
  return GetDataBinding()->GetModified() || !IsModifyingKey(Key, Shift) || DoEditing();
}

bool TqvCustomEdit::CanKeyPressModify(char16_t& Key) {
  if (IsPrintableChar(Key) && !IsValidChar(Key)) {
    Key = 0;
    MessageBeep(0);
  } else if (!GetDataBinding()->GetModified() && IsModifyingChar(Key) && !DoEditing()) {
    Key = 0;
  }
  return Key != 0;
}

void TqvCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
  consumedChar_ = 0;
  if (!IsDefaultButtonKey(Key, Shift)) TqvContainer::KeyDown(Key, Shift);
  if (Key != 0) DoEditKeyDown(Key, Shift);
}

void TqvCustomEdit::KeyUp(Word& Key, TShiftState Shift) {
  TqvContainer::KeyUp(Key, Shift);
  DoEditKeyUp(Key, Shift);
}

void TqvCustomEdit::KeyPress(WideChar& Key) {
  if (Key != 0 && Key == consumedChar_) {
    consumedChar_ = 0;
    Key = 0;
    return;
  }
  TqvContainer::KeyPress(Key);
  if (Key == 0) return;
  char16_t key = Key;
  DoEditKeyPress(key);
  Key = key;
}

void TqvCustomEdit::DoEditKeyDown(Word& Key, TShiftState Shift) {
  TqvCustomEditProperties* properties = GetActiveProperties();
  const TShortCut shortCut = ShortCut(Key, Shift);
  if (shortCut != 0 && shortCut == properties->GetClearKey()) {
    const bool alive = HoldChangeEvents([&] {
      auto user = SaveAndRestore(UserAction, true);
      Variant empty;
      GetEmptyEditValue(empty);
      ChangeEditValue(empty);
      editValueValidated_ = true;
    });
    Key = 0;
    if (!alive) return;
  }
  if (Key != 0 && GetDefaultButtonIndex() >= 0 && shortCut == properties->GetDefaultButtonKey()) {
    if (HandleAllocated()) DropKeyChar(GetHandle(), Key);
    ClickDefaultButton();
    Key = 0;
  }
  if (Key != 0 && !CanKeyDownModify(Key, Shift)) {
    FireNavigationKey(Key, Shift);
    Key = 0;
    return;
  }
  if (Key == VK_TAB && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl) && Focused() && !properties->WantsTabKey()) {
    HandleTabKey(Shift);
    FireNavigationKey(Key, Shift);
    if (Key == 0) return;
    Key = 0;
    // Leaving may close a popup whose close-up handler frees the editor.
    TComponentLife life(this);
    if (TCustomForm* form = ::GetParentForm(this)) form->SelectNext(GetInnerControl(), !Shift.Contains(ssShift), true);
    if (life.IsAlive() && innerEdit_ && HandleAllocated() && GetFocus() == GetHandle()) innerEdit_->SafelySetFocus();
    return;
  }
  if (Key == VK_RETURN && properties->GetValidateOnEnter()) {
    Key = 0;
    // Until the value is taken the Enter is the validation's: a refused value (also one whose
    // error box lets the pending character through) keeps its character from OnKeyPress.
    consumedChar_ = VK_RETURN;
    bool taken = false;
    const bool alive = HoldChangeEvents([&] {
      taken = ValidateEdit(true);
      if (taken && GetDataBinding()->IsValueChanged()) PostEditValue(false);
    });
    if (alive && taken) consumedChar_ = 0;
    return;
  }
  if (Key == VK_ESCAPE && changedSinceEnter_) {
    // The Esc is the restore's before the change handlers hear of it: one that fails must not
    // let its character go on to OnKeyPress.
    consumedChar_ = VK_ESCAPE;
    Key = 0;
    Reset();
    return;
  }
  if (!HandlesNavigationKeys() && Key >= VK_PRIOR && Key <= VK_DOWN) {
    FireNavigationKey(Key, Shift);
    Key = 0;
  }
}

void TqvCustomEdit::Reset() {
  if (!changedSinceEnter_ || !GetActiveProperties()->RestoresValueOnCancel()) return;
  LockChangeEvents(true);
  auto unlockChangeEvents = Finally([&] { LockChangeEvents(false); });
  changedSinceEnter_ = false;
  Variant stored;
  if (IsStorageBacked()) {
    GetDataBinding()->GetStoredValue(stored);
    ChangeEditValue(stored);
  } else {
    ChangeEditValue(editValueAtEnter_);
  }
  SetModified(true);
  SelectAll();
  if (GetActiveProperties()->GetImmediatePost() && GetDataBinding()->IsValueChanged()) PostEditValue(false);
}

// ---- Buttons and mouse ----

Integer TqvCustomEdit::GetButtonIndexAt(const TPoint& P) {
  TqvCustomEditViewInfo* viewInfo = GetEditViewInfo();
  for (Integer i = 0; i < viewInfo->GetButtonCount(); ++i)
    if (PtInRect(viewInfo->GetButton(i)->GetBounds(), P)) return i;
  return -1;
}

// A greyed default button cannot be clicked, by the mouse or by the default-button key: that key
// then goes on as any other key.
Integer TqvCustomEdit::GetDefaultButtonIndex() {
  TqvCustomEditViewInfo* viewInfo = GetEditViewInfo();
  for (Integer i = 0; i < viewInfo->GetButtonCount(); ++i) {
    const TqvEditButtonViewInfoData& data = viewInfo->GetButton(i)->GetData();
    if (data.Default && data.State != ebstDisabled) return i;
  }
  return -1;
}

void TqvCustomEdit::ClickDefaultButton() {
  const Integer index = GetDefaultButtonIndex();
  if (index >= 0) DoButtonClick(GetEditViewInfo()->GetButton(index)->GetButtonIndex());
}

bool TqvCustomEdit::ClickButtonByAccel(char16_t ACharCode) {
  TqvCustomEditViewInfo* viewInfo = GetEditViewInfo();
  for (Integer i = 0; i < viewInfo->GetButtonCount(); ++i) {
    TqvEditButtonViewInfo* button = viewInfo->GetButton(i);
    if (button->GetData().State != ebstDisabled && button->GetData().Kind == bkText &&
        IsAccel(WORD(ACharCode), button->GetData().Caption)) {
      DoButtonClick(button->GetButtonIndex());
      return true;
    }
  }
  return false;
}

void TqvCustomEdit::ButtonStatesChanged(TqvCustomEditViewInfo* AOldViewInfo) {
  TqvCustomEditViewInfo* viewInfo = GetEditViewInfo();
  const Integer oldPressed = AOldViewInfo->GetPressedButtonIndex(), newPressed = viewInfo->GetPressedButtonIndex();
  if (oldPressed == newPressed &&
      AOldViewInfo->GetCalculatedHotButtonIndex() == viewInfo->GetCalculatedHotButtonIndex())
    return;
  // The handlers are told the button's index in the settings' collection.
  auto collectionIndex = [&](Integer AIndex) {
    return AIndex < viewInfo->GetButtonCount() ? viewInfo->GetButton(AIndex)->GetButtonIndex() : AIndex;
  };
  if (oldPressed >= 0) {
    DoButtonUp(collectionIndex(oldPressed));
    if (oldPressed == viewInfo->GetCalculatedHotButtonIndex()) DoButtonClick(collectionIndex(oldPressed));
  }
  if (newPressed >= 0 && oldPressed < 0) DoButtonDown(collectionIndex(newPressed));
}

bool TqvCustomEdit::RefreshContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AMouseEvent) {
  if (!HandleAllocated() || IsDestroying()) return false;
  if (!GetMouseCapture()) capturedButtonIndex_ = -1;
  std::unique_ptr<TqvCustomEditViewInfo> old;
  if (AMouseEvent) {
    old.reset(static_cast<TqvCustomEditViewInfo*>(ViewInfoClass()()));
    old->Assign(GetEditViewInfo());
  }
  CalculateEditViewInfo(P, AButton, AShift, AMouseEvent);
  // A shown inner edit paints itself; invalidating beneath it too would only make it flicker.
  const TRect innerBounds = innerEdit_ && ShowsInnerEdit() ? innerEdit_->GetControl()->GetBoundsRect() : TRect();
  const bool changed = GetEditViewInfo()->RepaintEx(this, innerBounds, old.get());
  if (old && !changed) return false;
  AdjustInnerControl();
  {
    // Shaping the window recalculates its frame; the view info is already right.
    auto shaping = SaveAndRestore(inUpdateWindowShape_, true);
    UpdateWindowShape();
  }
  if (old) ButtonStatesChanged(old.get());
  return true;
}

void TqvCustomEdit::CalculateEditViewInfo(const TPoint& P, Integer AButton, TShiftState AShift, bool AIsMouseEvent) {
  std::unique_ptr<TqvCustomEditViewData> viewData(CreateViewData());
  viewData->Calculate(GetQvCanvas(), TRect(0, 0, GetWidth(), GetHeight()), P, AButton, AShift, GetEditViewInfo(),
                      AIsMouseEvent);
}

TRect TqvCustomEdit::GetContentOffsets() {
  if (!contentParamsCached_) std::unique_ptr<TqvCustomEditViewData> viewData(CreateViewData());
  return contentParams_.Offsets;
}

void TqvCustomEdit::RefreshViewInfoAtCursor() {
  POINT cursor;
  GetCursorPos(&cursor);
  CalculateEditViewInfo(ScreenToClient(cursor), 0, GetCurrentShiftState(), false);
}

TqvCustomEditViewData* TqvCustomEdit::CreateViewData() {
  auto* style = static_cast<TqvCustomEditStyle*>(GetActiveStyle());
  TqvCustomEditViewData* viewData = GetActiveProperties()->CreateViewData(style, isInplace_);
  if (!contentParamsCached_) contentParams_ = viewData->GetContentParams(), contentParamsCached_ = true;
  if (isInplace_) viewData->SetContentParams(contentParams_);
  if (!GetComponentState().Contains(csDestroying)) viewData->SetEdit(this);
  if (HandleAllocated()) viewData->SetWindowHandle(GetHandle());
  viewData->SetEnabled(GetEnabled());
  viewData->SetFocused(Focused());
  viewData->SetDesigning(GetComponentState().Contains(csDesigning));
  return viewData;
}

void TqvCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The press that activated an in-place editor and this one make a double click.
  if (Button == mbLeft && activationTimer_->GetEnabled()) {
    activationTimer_->SetEnabled(false);
    if (GetButtonIndexAt(TPoint(X, Y)) < 0) DblClick();
  }
  // The press may drop a popup down whose handler frees the editor.
  if (!Survives(this, [&] { TqvContainer::MouseDown(Button, Shift, X, Y); })) return;
  if (Button != mbLeft || !GetMouseCapture()) return;
  const Integer index = GetButtonIndexAt(TPoint(X, Y));
  if (index >= 0 && GetEditViewInfo()->GetButton(index)->GetData().State == ebstPressed) capturedButtonIndex_ = index;
}

void TqvCustomEdit::DblClick() {
  POINT cursor;
  GetCursorPos(&cursor);
  const TPoint p = ScreenToClient(cursor);
  if (GetButtonIndexAt(p) < 0) return TqvContainer::DblClick();
  MouseDown(mbLeft, GetCurrentShiftState() + TShiftState{ssLeft}, p.X, p.Y);
  Click();
}

void TqvCustomEdit::Click() {
  if (GetComponentState().Contains(csDestroying) || clickLockCount_ > 0) return;
  if (GetComponentState().Contains(csLoading) && !AllowsClickWhileLoading()) return;
  TqvContainer::Click();
}

bool TqvCustomEdit::CanHandleMouseWheel(TShiftState Shift) {
  return !isInplace_ || GetActiveProperties()->GetMouseWheelEnabled() || Shift.Contains(ssCtrl);
}

void TqvCustomEdit::SetTransparentMode(bool Value) {
  if (transparentMode_ == Value) return;
  transparentMode_ = Value;
  RefreshMouseState(false);
}

// ---- Size and painting ----

// The border as the view info calculated it. The client rectangle leaves the buttons out, and the
// window's shape is cut to the bounds less this extent: measured to the client rectangle, the
// shape would cut the buttons off, so that they were neither drawn nor reached by the mouse.
TRect TqvCustomEdit::GetBorderExtent() { return GetEditViewInfo()->GetBorderExtent(); }

bool TqvCustomEdit::IsNativeStyle() { return TqvCustomEditViewData::IsNativeStyle(GetStyle()->GetLookAndFeel()); }

void TqvCustomEdit::GetEditSizeProperties(TqvEditSizeProperties& AProps) {
  AProps.Height = -1;
  AProps.MaxLineCount = 1;
  AProps.Width = GetWidth();
}

void TqvCustomEdit::CalculateAutoSize(Integer& AWidth, Integer& AHeight) {
  if (!IsAutoHeight()) return;
  TqvEditSizeProperties props;
  GetEditSizeProperties(props);
  std::unique_ptr<TqvCustomEditViewData> viewData(CreateViewData());
  TSize size{0, 0};
  viewData->GetEditSize(GetScreenCanvas(), GetEditValue(), props, size);
  const TAlign align = GetAlign();
  if (IsAutoWidth() && align != alTop && align != alBottom && align != alClient && align != alCustom) AWidth = size.cx;
  if (align != alLeft && align != alRight && align != alClient && align != alCustom) AHeight = size.cy;
}

bool TqvCustomEdit::CanResize(Integer& NewWidth, Integer& NewHeight) {
  const bool result = TqvContainer::CanResize(NewWidth, NewHeight);
  if (!GetComponentState().Contains(csLoading)) CalculateAutoSize(NewWidth, NewHeight);
  return result;
}

void TqvCustomEdit::AdjustInnerControl() {
  if (!HandleAllocated() || IsDestroying()) return;
  Integer w = GetWidth(), h = GetHeight();
  CalculateAutoSize(w, h);
  if (w != GetWidth() || h != GetHeight()) SetBounds(GetLeft(), GetTop(), w, h);
  // A new size found inside a refresh under way gets no refresh of its own (a refresh is not
  // entered twice): the layout made for the old size, buttons and all, is made again.
  if (GetEditViewInfo()->GetBounds() != TRect(0, 0, GetWidth(), GetHeight())) {
    RefreshViewInfoAtCursor();
    Invalidate();
  }
  AdjustInnerEdit();
}

void TqvCustomEdit::SetAutoSize(bool Value) {
  if (autoSize_ == Value || isInplace_) return;
  autoSize_ = Value;
  if (!Value) return;
  CreateHandleIfNeeded();
  AdjustInnerControl();
  RefreshMouseState(false);
}

Integer TqvCustomEdit::GetEditHeight() {
  CreateHandleIfNeeded();
  return GetHeight();
}

bool TqvCustomEdit::IsHeightStored() { return !IsAutoHeight(); }
bool TqvCustomEdit::IsWidthStored() { return !(IsAutoHeight() && IsAutoWidth()); }

void TqvCustomEdit::SetName(const String& NewName) {
  TqvContainer::SetName(NewName);
  GetDataBinding()->RefreshBinding();
}

void TqvCustomEdit::RequestAlign() {
  TqvContainer::RequestAlign();
  RefreshMouseState(false);
}

void TqvCustomEdit::CreateHandleIfNeeded() {
  if (HandleAllocated() || creatingHandle_ || GetComponentState().Contains(csDestroying)) return;
  bool parentHasWindow = false;
  for (TWinControl* p = GetParent(); p && !parentHasWindow; p = p->GetParent()) parentHasWindow = p->HandleAllocated();
  if (!parentHasWindow) return;
  auto creating = SaveAndRestore(creatingHandle_, true);
  HandleNeeded();
}

void TqvCustomEdit::Paint() {
  TqvCustomEditViewInfo* viewInfo = GetEditViewInfo();
  if (!RectVisible(GetCanvas()->GetHandle(), &viewInfo->GetBounds())) return;
  viewInfo->Draw(GetQvCanvas());
}

void TqvCustomEdit::CreateHandle() {
  TqvContainer::CreateHandle();
  if (innerEdit_ && Focused()) innerEdit_->SafelySetFocus();
}

// An in-place editor is not a stop of its host's tab order.
void TqvCustomEdit::GetTabOrderList(std::vector<TWinControl*>& List) {
  TqvContainer::GetTabOrderList(List);
  if (isInplace_ && GetVisible()) std::erase(List, GetParent());
}

void TqvCustomEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCCALCSIZE:
      if (inUpdateWindowShape_) {
        Message.Result = 0;
        return;
      }
      break;
    case WM_CONTEXTMENU:
      if (isInplace_) return;  // the host shows its own
      break;
    case CM_SHOWINGCHANGED:
      TqvContainer::WndProc(Message);
      if (GetShowing()) AdjustInnerControl();
      return;
    case WM_COPY: return CopyToClipboard();
    case WM_CUT:
      if (IsEditReadOnly())
        CopyToClipboard();
      else
        CutToClipboard();
      return;
    case WM_PASTE:
      if (!IsEditReadOnly()) PasteFromClipboard();
      return;
    case CM_DIALOGCHAR:
      if (ClickButtonByAccel(char16_t(Message.WParam))) {
        Message.Result = 1;
        return;
      }
      break;
    case WM_CAPTURECHANGED:
      // The capture goes before the release reaches MouseUp: this refresh is the one that sees
      // the button come up, and turns it into the button's up and click.
      TqvContainer::WndProc(Message);
      RefreshMouseState(true);
      return;
    default: break;
  }
  TqvContainer::WndProc(Message);
}
