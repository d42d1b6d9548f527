#include "editors/qvEdit.h"

#include <algorithm>

#include "editors/qvEditConsts.h"
#include "editors/qvEditUtils.h"
#include "lookandfeel/qvControls.h"
#include "lookandfeel/qvVariants.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TqvEditButton)
VCL_IMPLEMENT_CLASS(TqvEditButtons)
VCL_IMPLEMENT_CLASS(TqvEditButtonViewInfo)
VCL_IMPLEMENT_CLASS(TqvCustomEditDefaultValuesProvider)
VCL_IMPLEMENT_CLASS(TqvEditAlignment)
VCL_IMPLEMENT_CLASS(TqvCustomEditPropertiesValues)
VCL_IMPLEMENT_CLASS(TqvCustomEditProperties)
VCL_IMPLEMENT_CLASS(TqvEditRepositoryItem)
VCL_IMPLEMENT_CLASS(TqvEditRepository)

namespace {

// The unit's objects: the settings objects alive, the registry of settings classes and the
// default style controller (made on first use and installed as every container style's default).
struct TEditObjects {
  ~TEditObjects() {
    Registry.Clear();
    if (GetDefaultStyleController() == StyleController.get()) SetDefaultStyleController(nullptr);
  }
  std::vector<TqvCustomEditProperties*> AllProperties;
  TqvRegisteredClasses Registry;
  std::unique_ptr<TqvEditStyleController> StyleController;
};

constinit TUnitObject<TEditObjects> gEditObjects;

TEditObjects& EditObjects() { return gEditObjects.In(qvEditUnit); }

// The hook is in place before the first text is shown.
void StartEdit() {
  gEditObjects.Make();
  SetEditResStringHook(&TranslateResString);
}

void StopEdit() {
  SetEditResStringHook(nullptr);
  gEditObjects.Free();
}

}  // namespace

constinit TUnit qvEditUnit("qvEdit", {&qvLookAndFeelsUnit, &qvClassesUnit}, StartEdit, StopEdit);

namespace {
[[maybe_unused]] const TUnitAtStartUp gEditAtStartUp(qvEditUnit);
}  // namespace

// ==== Small routines ===============================================================================

TShiftState MouseButtonToShift(TMouseButton AButton) {
  switch (AButton) {
    case mbLeft: return TShiftState{ssLeft};
    case mbRight: return TShiftState{ssRight};
    default: return TShiftState{ssMiddle};
  }
}

TShiftState EditMouseButtonToShift(TqvEditMouseButton AButton) {
  switch (AButton) {
    case embLeft: return TShiftState{ssLeft};
    case embRight: return TShiftState{ssRight};
    case embMiddle: return TShiftState{ssMiddle};
    default: return {};
  }
}

void EnlargeSize(TSize& ASize, const TSize& AOther) {
  ASize.cx = std::max(ASize.cx, AOther.cx);
  ASize.cy = std::max(ASize.cy, AOther.cy);
}

TComponent* GetOwnerComponent(TPersistent* APersistent) {
  while (APersistent && !APersistent->Is<TComponent>()) APersistent = APersistent->GetOwner();
  return static_cast<TComponent*>(APersistent);
}

bool VarEqualsWithType(const Variant& V1, const Variant& V2) {
  return VarType(V1) == VarType(V2) && VariantsEqual(V1, V2);
}

bool IsBlankChar(char16_t AChar) {
  return AChar == 0 || AChar == 9 || AChar == 10 || AChar == 12 || AChar == 13 || AChar == 32;
}

bool IsRegionEmpty(const TqvRegion& ARegion) {
  RECT box;
  return GetRgnBox(ARegion.GetHandle(), &box) == NULLREGION;
}

void CombineRegionsOr(TqvRegion& ADest, const TqvRegion& ASource) {
  CombineRgn(ADest.GetHandle(), ADest.GetHandle(), ASource.GetHandle(), RGN_OR);
}

void SendKeyDownMessage(TWinControl* AControl, Word AKey) { SendMessage(AControl->GetHandle(), WM_KEYDOWN, AKey, 0); }

void SendCharMessage(TWinControl* AControl, char16_t AKey) { SendMessage(AControl->GetHandle(), WM_CHAR, AKey, 0); }

// ==== Edit buttons =================================================================================

TqvEditButton::~TqvEditButton() = default;

void TqvEditButton::DescribePublished(TPublishedInfo& P) {
  P.Property("Caption", &TqvEditButton::GetCaption, &TqvEditButton::SetCaption);
  P.Property("Default", &TqvEditButton::GetDefault, &TqvEditButton::SetDefault).Default(false);
  P.Property("Enabled", &TqvEditButton::GetEnabled, &TqvEditButton::SetEnabled).Default(true);
  P.Property("Glyph", &TqvEditButton::GetGlyph, &TqvEditButton::SetGlyph).Stored(&TqvEditButton::HasGlyph);
  P.Property("Kind", &TqvEditButton::GetKind, &TqvEditButton::SetKind).Default(bkDown);
  P.Property("LeftAlignment", &TqvEditButton::GetLeftAlignment, &TqvEditButton::SetLeftAlignment).Default(false);
  P.Property("Stretchable", &TqvEditButton::GetStretchable, &TqvEditButton::SetStretchable).Default(true);
  P.Property("Visible", &TqvEditButton::GetVisible, &TqvEditButton::SetVisible).Default(true);
  P.Property("Width", &TqvEditButton::GetWidth, &TqvEditButton::SetWidth).Default(0);
}

template <class T>
void TqvEditButton::Store(T& AField, const T& AValue) {
  if (AField == AValue) return;
  AField = AValue;
  Changed(false);
}

void TqvEditButton::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqvEditButton*>(Source);
  if (!source) return TCollectionItem::Assign(Source);
  TCollection* collection = GetCollection();
  if (collection) collection->BeginUpdate();
  auto endUpdate = Finally([&] {
    if (collection) collection->EndUpdate();
  });
  SetCaption(source->caption_);
  SetCaptionColor(source->captionColor_);
  SetDefault(source->default_);
  SetEnabled(source->enabled_);
  SetGlyph(source->glyph_.get());
  SetKind(source->kind_);
  SetLeftAlignment(source->leftAlignment_);
  SetStretchable(source->stretchable_);
  SetVisible(source->visible_);
  SetWidth(source->width_);
}

void TqvEditButton::SetCaption(const String& Value) {
  if (caption_ == Value) return;
  caption_ = Value;
  displayCaption_ = RemoveAccelChars(Value);
  Changed(false);
}

void TqvEditButton::SetCaptionColor(TColor Value) { Store(captionColor_, Value); }

void TqvEditButton::SetDefault(bool Value) {
  if (default_ == Value) return;
  if (Value)
    if (auto* buttons = dynamic_cast<TqvEditButtons*>(GetCollection()))
      for (Integer i = 0; i < buttons->GetCount(); ++i) buttons->GetItem(i)->default_ = false;
  default_ = Value;
  Changed(true);
}

void TqvEditButton::SetEnabled(bool Value) { Store(enabled_, Value); }

TBitmap* TqvEditButton::GetGlyph() {
  if (!glyph_) {
    glyph_ = std::make_unique<TBitmap>();
    glyph_->SetOnChange(TNotifyEvent::Bind<&TqvEditButton::GlyphChanged>(this));
  }
  return glyph_.get();
}

void TqvEditButton::SetGlyph(TBitmap* Value) {
  if (!Value) {
    if (!glyph_) return;
    glyph_.reset();
    Changed(false);
    return;
  }
  GetGlyph()->Assign(Value);
}

void TqvEditButton::GlyphChanged(TObject*) { Changed(false); }

void TqvEditButton::SetKind(TqvEditButtonKind Value) { Store(kind_, Value); }
void TqvEditButton::SetLeftAlignment(bool Value) { Store(leftAlignment_, Value); }
void TqvEditButton::SetStretchable(bool Value) { Store(stretchable_, Value); }
void TqvEditButton::SetVisible(bool Value) { Store(visible_, Value); }

void TqvEditButton::SetWidth(Integer Value) {
  if (Value >= 0) Store(width_, Value);
}

void TqvEditButtonViewInfo::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqvEditButtonViewInfo*>(Source);
  if (!source) return TPersistent::Assign(Source);
  data_.NativeState = source->GetData().NativeState;
  data_.BackgroundColor = source->GetData().BackgroundColor;
  bounds_ = source->GetBounds();
  data_.State = source->GetData().State;
  data_.RightEdge = source->GetData().RightEdge;
}

bool TqvEditButtonViewInfo::LooksLike(const TqvEditButtonViewInfo& AOther) const {
  return data_.State == AOther.GetData().State && data_.RightEdge == AOther.GetData().RightEdge &&
         data_.BackgroundColor == AOther.GetData().BackgroundColor && data_.NativeState == AOther.GetData().NativeState;
}

std::unique_ptr<TqvRegion> TqvEditButtonViewInfo::GetChangedRegion(TqvEditButtonViewInfo* AOldButton) {
  if (LooksLike(*AOldButton)) return std::make_unique<TqvRegion>();
  return std::make_unique<TqvRegion>(bounds_);
}

TqvEditButton* TqvEditButtons::Add() {
  BeginUpdate();
  TCollectionItem* item;
  auto endUpdate = Finally([&] { EndUpdate(); });
  item = TCollection::Add();
  return static_cast<TqvEditButton*>(item);
}

Integer TqvEditButtons::GetVisibleCount() const {
  Integer count = 0;
  for (Integer i = 0; i < GetCount(); ++i) count += GetItem(i)->GetVisible() ? 1 : 0;
  return count;
}

// ==== Default values ===============================================================================

TqvCustomEditDefaultValuesProvider::~TqvCustomEditDefaultValuesProvider() { DetachFromProperties(); }

void TqvCustomEditDefaultValuesProvider::DetachFromProperties() {
  if (!gEditObjects.Exists()) return;
  for (TqvCustomEditProperties* properties : EditObjects().AllProperties)
    if (properties->GetDefaultsProvider() == this) properties->ReleaseDefaultsProvider();
}

// ==== Alignment and assigned values =================================================================

void TqvEditAlignment::DescribePublished(TPublishedInfo& P) {
  P.Property("Horz", &TqvEditAlignment::GetHorz, &TqvEditAlignment::SetHorz).Stored(&TqvEditAlignment::IsHorzStored);
  P.Property("Vert", &TqvEditAlignment::GetVert, &TqvEditAlignment::SetVert).Stored(&TqvEditAlignment::IsVertStored);
}

void TqvEditAlignment::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqvEditAlignment*>(Source);
  if (!source) return TPersistent::Assign(Source);
  vert_ = source->vert_;
  horz_ = source->horz_;
  isHorzAssigned_ = source->isHorzAssigned_;
  NotifyChanged();
}

void TqvEditAlignment::SetHorz(TAlignment Value) {
  if (isHorzAssigned_ && horz_ == Value) return;
  isHorzAssigned_ = true;
  horz_ = Value;
  NotifyChanged();
}

void TqvEditAlignment::SetVert(TqvEditVertAlignment Value) {
  if (vert_ == Value) return;
  vert_ = Value;
  NotifyChanged();
}

void TqvEditAlignment::UnassignHorz() {
  isHorzAssigned_ = false;
  NotifyChanged();
}

TqvCustomEditPropertiesValues::TqvCustomEditPropertiesValues(TPersistent* AOwner)
    : properties_(dynamic_cast<TqvCustomEditProperties*>(AOwner)) {}

void TqvCustomEditPropertiesValues::DescribePublished(TPublishedInfo& P) {
  P.Property("ReadOnly", &TqvCustomEditPropertiesValues::GetReadOnly, &TqvCustomEditPropertiesValues::SetReadOnly)
      .Default(false);
}

TPersistent* TqvCustomEditPropertiesValues::GetOwner() const { return properties_; }

void TqvCustomEditPropertiesValues::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqvCustomEditPropertiesValues*>(Source);
  if (!source) return TPersistent::Assign(Source);
  SetReadOnly(source->readOnly_);
}

void TqvCustomEditPropertiesValues::RestoreDefaults() { SetReadOnly(false); }

void TqvCustomEditPropertiesValues::SetReadOnly(bool Value) {
  if (readOnly_ == Value) return;
  readOnly_ = Value;
  Changed();
}

void TqvCustomEditPropertiesValues::BeginUpdate() {
  if (properties_) properties_->BeginUpdate();
}
void TqvCustomEditPropertiesValues::EndUpdate() {
  if (properties_) properties_->EndUpdate(true);
}
void TqvCustomEditPropertiesValues::Changed() {
  if (properties_) properties_->Changed();
}

bool TqvCustomEditPropertiesValues::IsPropertyPublished(const String& AName) {
  return properties_ && GetPropInfo(properties_, AName) != nullptr;
}

// ==== Settings object ==============================================================================

TqvCustomEditProperties::TqvCustomEditProperties(TPersistent* AOwner)
    : TqvInterfacedPersistent(AOwner), owner_(AOwner) {
  EditObjects().AllProperties.push_back(this);
  notificator_ = std::make_unique<TqvFreeNotificator>(nullptr);
  notificator_->SetOnFreeNotification(
      TqvFreeNotificator::TFreeNotificationEvent::Bind<&TqvCustomEditProperties::FreeNotification>(this));
  alignment_ = std::make_unique<TqvEditAlignment>(this);
  alignment_->SetOnChanged(TNotifyEvent::Bind<&TqvCustomEditProperties::AlignmentChanged>(this));
  buttons_ = std::make_unique<TqvEditButtons>(this);
  buttons_->SetOnChange(TNotifyEvent::Bind<&TqvCustomEditProperties::ButtonsChanged>(this));
  storedAlignment_ = std::make_unique<TqvEditAlignment>(this);
}

TqvCustomEditProperties::~TqvCustomEditProperties() {
  defaultsProvider_ = nullptr;
  if (gEditObjects.Exists()) std::erase(EditObjects().AllProperties, this);
}

TqvCustomEditPropertiesValues* TqvCustomEditProperties::GetAssignedValues() const {
  // Made after construction, when AssignedValuesClass answers for the whole object.
  if (!assignedValues_)
    assignedValues_.reset(static_cast<TqvCustomEditPropertiesValues*>(
        AssignedValuesClass()->Create(const_cast<TqvCustomEditProperties*>(this))));
  return assignedValues_.get();
}

const std::vector<TqvCustomEditProperties*>& TqvCustomEditProperties::AllProperties() {
  return EditObjects().AllProperties;
}

void TqvCustomEditProperties::BeginUpdate() {
  if (updateDepth_ == 0) pendingChange_ = false;
  ++updateDepth_;
}

void TqvCustomEditProperties::EndUpdate(bool AInvokeChanged) {
  if (updateDepth_ < 1) return;
  if (--updateDepth_ == 0 && AInvokeChanged && pendingChange_) Changed();
}

void TqvCustomEditProperties::Changed() {
  TComponent* owner = dynamic_cast<TComponent*>(owner_);
  if (!IsChangeLocked() && !(owner && owner->GetComponentState().Contains(csDestroying))) {
    onSettingsChanged_(this);
    return;
  }
  pendingChange_ = true;
}

void TqvCustomEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqvCustomEditProperties*>(Source);
  if (!source) return TqvInterfacedPersistent::Assign(Source);
  BeginUpdate();
  auto endUpdate = Finally([&] { EndUpdate(true); });
  SetAutoSelect(source->autoSelect_);
  buttons_->Assign(source->buttons_.get());
  SetButtonsLayout(source->buttonsLayout_);
  beepOnError_ = source->beepOnError_;
  clearKey_ = source->clearKey_;
  defaultButtonKey_ = source->defaultButtonKey_;
  useLeftAlignmentOnEditing_ = source->useLeftAlignmentOnEditing_;
  defaultsProvider_ = source->defaultsProvider_;
  SetAlignment(source->GetAlignment());
  GetAssignedValues()->SetReadOnly(false);
  if (source->GetAssignedValues()->GetReadOnly()) SetReadOnly(source->GetReadOnly());
  immediatePost_ = source->immediatePost_;
  SetIsTransparent(source->isTransparent_);
  mouseWheelEnabled_ = source->mouseWheelEnabled_;
  validateOnEnter_ = source->validateOnEnter_;
  onEditButtonClick_ = source->GetOnEditButtonClick();
  onChange_ = source->GetOnChange();
  onEditValueChanged_ = source->GetOnEditValueChanged();
  onValidate_ = source->GetOnValidate();
}

TqvEditAlignment* TqvCustomEditProperties::GetAlignment() {
  alignment_->SetOnChanged(nullptr);
  alignment_->horz_ = storedAlignment_->horz_;
  alignment_->isHorzAssigned_ = storedAlignment_->isHorzAssigned_;
  alignment_->vert_ = storedAlignment_->vert_;
  TComponent* component = GetOwnerComponent(this);
  // While the owner is written, the alignment is handed out as set, so that a default taken from
  // the provider is not stored as if it had been chosen.
  if (IsAlignmentStored() && component && component->GetComponentState().Contains(csWriting)) return alignment_.get();
  if (!storedAlignment_->isHorzAssigned_) alignment_->horz_ = GetDefaultHorzAlignment();
  alignment_->SetOnChanged(TNotifyEvent::Bind<&TqvCustomEditProperties::AlignmentChanged>(this));
  return alignment_.get();
}

bool TqvCustomEditProperties::IsAlignmentStored() const {
  return storedAlignment_->IsHorzStored() || storedAlignment_->IsVertStored();
}

void TqvCustomEditProperties::AlignmentChanged(TObject*) {
  storedAlignment_->horz_ = alignment_->horz_;
  storedAlignment_->isHorzAssigned_ = alignment_->isHorzAssigned_;
  storedAlignment_->vert_ = alignment_->vert_;
  Changed();
}

void TqvCustomEditProperties::SetAlignment(TqvEditAlignment* Value) {
  storedAlignment_->horz_ = Value->horz_;
  storedAlignment_->isHorzAssigned_ = Value->isHorzAssigned_;
  storedAlignment_->vert_ = Value->vert_;
  Changed();
}

void TqvCustomEditProperties::SetAutoSelect(bool Value) {
  if (autoSelect_ == Value) return;
  autoSelect_ = Value;
  Changed();
}

void TqvCustomEditProperties::SetButtonsLayout(TqvEditButtonsLayout Value) {
  if (buttonsLayout_ == Value) return;
  buttonsLayout_ = Value;
  Changed();
}

void TqvCustomEditProperties::SetIsTransparent(bool Value) {
  if (isTransparent_ == Value) return;
  isTransparent_ = Value;
  Changed();
}

void TqvCustomEditProperties::SetUseLeftAlignmentOnEditing(bool Value) {
  if (useLeftAlignmentOnEditing_ == Value) return;
  useLeftAlignmentOnEditing_ = Value;
  Changed();
}

bool TqvCustomEditProperties::GetReadOnly() const {
  if (GetAssignedValues()->GetReadOnly()) return readOnlyValue_;
  if (defaultsProvider_) return defaultsProvider_->GetReadOnlyDefault();
  return false;
}

void TqvCustomEditProperties::SetReadOnly(bool Value) {
  if (GetAssignedValues()->GetReadOnly() && Value == readOnlyValue_) return;
  // The assigned flag is set as a field: the one notice below covers both.
  GetAssignedValues()->readOnly_ = true;
  readOnlyValue_ = Value;
  Changed();
}

bool TqvCustomEditProperties::CanModify() const {
  if (GetAssignedValues()->GetReadOnly() && !readOnlyValue_) return true;
  if (GetReadOnly()) return false;
  if (!defaultsProvider_) return true;
  return defaultsProvider_->AllowsModification() && defaultsProvider_->CanEnterEditMode();
}

bool TqvCustomEditProperties::UsesSourceDisplayFormat() {
  const Byte options = GetSourceFormatOptions();
  return (options & 1) && !ValueKindCheck(true) && ValueKindCheck(false) && defaultsProvider_ &&
         defaultsProvider_->HasDisplayFormat((options & 2) == 0);
}

TAlignment TqvCustomEditProperties::GetDefaultHorzAlignment() const {
  if (defaultsProvider_) return defaultsProvider_->GetDefaultHorzAlignment();
  return alignment_->horz_;
}

String TqvCustomEditProperties::GetDefaultErrorText() const { return EditResString(sqvEditInvalidInputValue); }

bool TqvCustomEditProperties::HasSourceDisplayFormat(bool AIgnore) {
  const Byte options = GetSourceFormatOptions();
  if (AIgnore || !(options & 1) || !defaultsProvider_) return false;
  return defaultsProvider_->HasDisplayFormat((options & 2) == 0);
}

bool TqvCustomEditProperties::EditValuesEqual(const Variant& AValue1, const Variant& AValue2) {
  Variant display1, display2;
  PrepareDisplayValue(AValue1, display1, false);
  PrepareDisplayValue(AValue2, display2, false);
  return VariantsEqual(display1, display2);
}

TqvCustomEditProperties* TqvCustomEditProperties::CreateEmptyCopy() const {
  return static_cast<TqvCustomEditProperties*>(ClassType()->Create(nullptr));
}

void TqvCustomEditProperties::GetDisplayText(const Variant&, WideString& AText, bool) { AText.clear(); }

Word TqvCustomEditProperties::GetCapabilities() const { return buttons_->GetCount() > 0 ? Word(1u << 5) : Word(0); }

bool TqvCustomEditProperties::IsEditValueValid(Variant&, bool) { return true; }

void TqvCustomEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool) {
  ADisplayValue = AEditValue;
}

void TqvCustomEditProperties::RestoreDefaults() {
  storedAlignment_->UnassignHorz();
  BeginUpdate();
  auto endUpdate = Finally([&] { EndUpdate(true); });
  GetAssignedValues()->RestoreDefaults();
}

// ==== Repository ===================================================================================

// A component made on the stack is torn down after its own parts are gone: the destructor lets
// go of the listeners and the repository too, whichever comes first doing it.
TqvEditRepositoryItem::~TqvEditRepositoryItem() { Detach(); }

void TqvEditRepositoryItem::DescribePublished(TPublishedInfo& P) {
  P.Event("PropertiesEvents", &TqvEditRepositoryItem::GetPropertiesEvents, &TqvEditRepositoryItem::SetPropertiesEvents);
}

TqvCustomEditProperties* TqvEditRepositoryItem::GetProperties() {
  if (!properties_) {
    properties_.reset(static_cast<TqvCustomEditProperties*>(GetPropertiesClass()->Create(this)));
    properties_->SetOnSettingsChanged(TNotifyEvent::Bind<&TqvEditRepositoryItem::PropertiesChanged>(this));
  }
  return properties_.get();
}

void TqvEditRepositoryItem::Detach() {
  listeners_.ForEachReversed([this](IqvRepositoryItemUser* listener) { listener->ItemRemoved(this); });
  listeners_.Clear();
  SetRepository(nullptr);
  properties_.reset();
}

void TqvEditRepositoryItem::BeforeDestruction() {
  Detach();
  TComponent::BeforeDestruction();
}

void TqvEditRepositoryItem::PropertiesChanged(TObject*) {
  listeners_.ForEachReversed([this](IqvRepositoryItemUser* listener) { listener->ItemPropertiesChanged(this); });
}

void TqvEditRepositoryItem::AddListener(IqvRepositoryItemUser* AListener) { listeners_.Add(AListener); }

void TqvEditRepositoryItem::RemoveListener(IqvRepositoryItemUser* AListener) { listeners_.Remove(AListener); }

String TqvEditRepositoryItem::GetBaseName() const {
  static const String kPrefix = "TqvEditRepository";
  const String& className = ClassName();
  const size_t at = className.find(kPrefix);
  const String suffix = at == String::npos ? String() : className.substr(at + kPrefix.size());
  return (repository_ ? repository_->GetName() : String()) + suffix;
}

void TqvEditRepositoryItem::SetRepository(TqvEditRepository* ARepository) {
  if (repository_ == ARepository) return;
  if (repository_) std::erase(repository_->items_, this);
  repository_ = ARepository;
  if (repository_ &&
      std::find(repository_->items_.begin(), repository_->items_.end(), this) == repository_->items_.end())
    repository_->items_.push_back(this);
}

TComponent* TqvEditRepositoryItem::GetParentComponent() { return repository_; }

void TqvEditRepositoryItem::SetParentComponent(TComponent* AParent) {
  if (GetComponentState().Contains(csLoading)) return;
  SetRepository(As<TqvEditRepository>(AParent));
}

void TqvEditRepositoryItem::ReadState(TReader* Reader) {
  TComponent::ReadState(Reader);
  SetRepository(dynamic_cast<TqvEditRepository*>(Reader->GetParent()));
}

TqvEditRepository::~TqvEditRepository() { Clear(); }

void TqvEditRepository::BeforeDestruction() {
  Clear();
  TComponent::BeforeDestruction();
}

TqvEditRepositoryItem* TqvEditRepository::CreateItem(TClass AItemClass) { return CreateItemEx(AItemClass, this); }

TqvEditRepositoryItem* TqvEditRepository::CreateItemEx(TClass AItemClass, TComponent* AOwner) {
  if (!AItemClass->InheritsFrom(TqvEditRepositoryItem::StaticClass())) throw EInvalidCast("Invalid class typecast");
  auto* item = static_cast<TqvEditRepositoryItem*>(AItemClass->Create(AOwner));
  item->SetRepository(this);
  return item;
}

void TqvEditRepository::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (TqvEditRepositoryItem* item : items_)
    if (item->GetOwner() == Root) Proc(item);
}

TqvEditRepositoryItem* TqvEditRepository::GetItem(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return items_[size_t(Index)];
}

void TqvEditRepository::RemoveItem(TqvEditRepositoryItem* AItem) { AItem->SetRepository(nullptr); }

void TqvEditRepository::Clear() {
  while (!items_.empty()) delete items_.back();
}

TqvEditStyleController* GetDefaultEditStyleController() {
  TEditObjects& objects = EditObjects();
  if (!objects.StyleController) {
    objects.StyleController = std::make_unique<TqvEditStyleController>(nullptr);
    SetDefaultStyleController(objects.StyleController.get());
  }
  return objects.StyleController.get();
}

TqvRegisteredClasses& GetEditPropertiesRegistry() {
  TqvRegisteredClasses& registry = EditObjects().Registry;
  registry.SetSorted(true);
  return registry;
}
