#pragma once
// The framework every editor stands on. An editor splits into a control and a settings object:
// the settings object holds what an editor of its kind is configured with (alignment, read-only,
// keys, buttons, events), tells its one listener of every change and names the classes that go
// with it. Several editors can share one settings object through a repository item, which tells
// every editor linked to it. The registry lists the settings classes of the editor kinds.

#include <functional>
#include <memory>
#include <vector>

#include "lookandfeel/qvClasses.h"
#include "lookandfeel/qvContainer.h"
#include "lookandfeel/qvGraphics.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Controls.h"

// The unit holding the settings objects alive, the registry of settings classes and the default
// edit style controller.
extern TUnit qvEditUnit;

// The editor family's errors: every editor reports its own failures as an EqvEditError, and a
// value that fails validation as an EqvEditValidationError.
VELMORA_EXCEPTION(EqvEditError, Exception)
VELMORA_EXCEPTION(EqvEditValidationError, EqvEditError)

class TComponentLife;
class TqvCustomEdit;
class TqvCustomEditProperties;
class TqvCustomEditStyle;
class TqvCustomEditViewData;
class TqvEditRepositoryItem;

// ==== Small routines the editor units share ==========================================================

enum TqvEditMouseButton { embNone, embLeft, embRight, embMiddle };

TShiftState MouseButtonToShift(TMouseButton AButton);
TShiftState EditMouseButtonToShift(TqvEditMouseButton AButton);
// Each of width and height becomes the larger of the two.
void EnlargeSize(TSize& ASize, const TSize& AOther);
// The first component met walking the owners up from APersistent (itself included).
TComponent* GetOwnerComponent(TPersistent* APersistent);
// The same variant type and equal values.
bool VarEqualsWithType(const Variant& V1, const Variant& V2);
// Codes 0, 9, 10, 12, 13 and 32.
bool IsBlankChar(char16_t AChar);
bool IsRegionEmpty(const TqvRegion& ARegion);
// ADest becomes the union of both.
void CombineRegionsOr(TqvRegion& ADest, const TqvRegion& ASource);
void SendKeyDownMessage(TWinControl* AControl, Word AKey);
void SendCharMessage(TWinControl* AControl, char16_t AKey);

// ==== Edit buttons ===================================================================================

enum TqvEditButtonKind { bkEllipsis, bkDown, bkGlyph, bkText };
VCL_ENUM_TYPEINFO(TqvEditButtonKind, "bkEllipsis", "bkDown", "bkGlyph", "bkText")

// One button of an editor, configured in its settings object's collection.
class TqvEditButton : public TCollectionItem {
  VCL_DECLARE_CLASS(TqvEditButton, TCollectionItem)
public:
  using CreateArg = TCollection*;
  explicit TqvEditButton(TCollection* Collection) : TCollectionItem(Collection) {}
  ~TqvEditButton() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  const String& GetCaption() const { return caption_; }
  // Also keeps the caption with its accelerator marks resolved (GetDisplayCaption).
  void SetCaption(const String& Value);
  const String& GetDisplayCaption() const { return displayCaption_; }
  TColor GetCaptionColor() const { return captionColor_; }
  void SetCaptionColor(TColor Value);
  bool GetDefault() const { return default_; }
  // True clears Default of every other button first.
  void SetDefault(bool Value);
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool Value);
  // Made on first read; assigning nullptr frees it.
  TBitmap* GetGlyph();
  bool HasGlyph() const { return glyph_ != nullptr; }
  void SetGlyph(TBitmap* Value);
  TqvEditButtonKind GetKind() const { return kind_; }
  void SetKind(TqvEditButtonKind Value);
  bool GetLeftAlignment() const { return leftAlignment_; }
  void SetLeftAlignment(bool Value);
  bool GetStretchable() const { return stretchable_; }
  void SetStretchable(bool Value);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  // 0 is the default width. A negative width is refused: it has no meaning for a button.
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer Value);

private:
  void GlyphChanged(TObject* Sender);
  template <class T>
  void Store(T& AField, const T& AValue);

  String caption_, displayCaption_;
  TColor captionColor_ = clBtnText;
  bool default_ = false;
  bool enabled_ = true;
  std::unique_ptr<TBitmap> glyph_;
  TqvEditButtonKind kind_ = bkDown;
  bool leftAlignment_ = false;
  bool stretchable_ = true;
  bool visible_ = true;
  Integer width_ = 0;
};

class TqvEditButtons : public TOwnedCollection {
  VCL_DECLARE_CLASS(TqvEditButtons, TOwnedCollection)
public:
  explicit TqvEditButtons(TPersistent* AOwner) : TOwnedCollection(AOwner, TqvEditButton::StaticClass()) {}
  // The change is told once the button is whole.
  TqvEditButton* Add();
  TqvEditButton* GetItem(Integer Index) const { return static_cast<TqvEditButton*>(TCollection::GetItem(Index)); }
  Integer GetVisibleCount() const;
  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

protected:
  void Update(TCollectionItem*) override { onChange_(this); }

protected:
  TNotifyEvent onChange_;
};

// How an editor's buttons are drawn.
enum TqvEditButtonStyle { btsDefault, bts3D, btsFlat, btsSimple, btsHotFlat, btsUltraFlat, btsOffice11 };
VCL_ENUM_TYPEINFO(TqvEditButtonStyle, "btsDefault", "bts3D", "btsFlat", "btsSimple", "btsHotFlat", "btsUltraFlat",
                  "btsOffice11")
// The state of a button as drawn.
enum TqvEditButtonState : Byte { ebstDisabled, ebstNormal, ebstPressed, ebstHot };

// What a button is drawn from, filled by the view data.
struct TqvEditButtonViewInfoData {
  TColor BackgroundColor = clBtnFace;
  String Caption;
  bool Default = false;
  bool GradientButtons = false;
  bool IsInplace = false;
  TqvEditButtonKind Kind = bkDown;
  bool LeftAlignment = false;
  bool LeftEdge = false;  // the button touches the left end of the button row
  bool NativeStyle = false;
  bool RightEdge = false;
  TqvEditButtonState State = ebstNormal;
  TqvEditButtonStyle ButtonStyle = btsDefault;
  TColor CaptionColor = clBtnText;
  bool Transparent = false;  // draw no face
  String DisplayCaption;
  bool IsComboDown = false;  // the only button, of kind bkDown
  bool Reserved = false;
  Integer NativeState = 0;  // the visual-styles state
  TBitmap* Glyph = nullptr;
  Integer NativePart = 0;  // the theme part; 0 draws the classic way
  bool NativePartiallyTransparent = false;
};

// The calculated look of one button.
class TqvEditButtonViewInfo : public TPersistent {
  VCL_DECLARE_CLASS(TqvEditButtonViewInfo, TPersistent)
public:
  TqvEditButtonViewInfo() = default;
  // Copies what decides a repaint: the theme state, background colour, bounds, state and right edge.
  void Assign(TPersistent* Source) override;
  // Empty when it looks as AOldButton did, else its bounds.
  virtual std::unique_ptr<TqvRegion> GetChangedRegion(TqvEditButtonViewInfo* AOldButton);
  bool LooksLike(const TqvEditButtonViewInfo& AOther) const;
  // Moves the bounds and the visible bounds by P.
  void MoveBy(const TPoint& P) {
    OffsetRect(bounds_, P.X, P.Y);
    OffsetRect(visibleBounds_, P.X, P.Y);
  }

  // What the painters draw the button from, filled part by part while calculating.
  TqvEditButtonViewInfoData& GetData() { return data_; }
  const TqvEditButtonViewInfoData& GetData() const { return data_; }
  const TRect& GetBounds() const { return bounds_; }
  void SetBounds(const TRect& Value) { bounds_ = Value; }
  bool ErasesBackground() const { return erasesBackground_; }
  void SetErasesBackground(bool Value) { erasesBackground_ = Value; }
  Integer GetButtonIndex() const { return buttonIndex_; }
  void SetButtonIndex(Integer Value) { buttonIndex_ = Value; }
  bool IsStretchable() const { return stretchable_; }
  void SetStretchable(bool Value) { stretchable_ = Value; }
  const TRect& GetVisibleBounds() const { return visibleBounds_; }
  void SetVisibleBounds(const TRect& Value) { visibleBounds_ = Value; }
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer Value) { width_ = Value; }

private:
  TRect bounds_;
  TqvEditButtonViewInfoData data_;
  bool erasesBackground_ = false;
  Integer buttonIndex_ = -1;  // in the settings object's collection
  bool stretchable_ = true;
  TRect visibleBounds_;  // the part of the bounds inside the editor
  Integer width_ = 0;
};

// ==== Default values ================================================================================

// The source an editor's settings object asks for defaults (a data source could answer them; the
// provider of this system answers constants).
class IqvEditDefaultValuesProvider : public IInterface {
public:
  static constexpr IID Iid{0x6E5A1B20, 0x3C4D, 0x4E8F, {0x9A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71}};
  virtual bool CanEnterEditMode() = 0;
  virtual void DetachFromProperties() = 0;
  virtual TAlignment GetDefaultHorzAlignment() = 0;
  virtual Byte GetDefaultKindCode() = 0;
  virtual bool AllowsModification() = 0;
  virtual String GetDisplayFormatDefault() = 0;
  virtual String GetEditFormatDefault() = 0;
  virtual String GetEditMaskDefault() = 0;
  virtual bool ReservedFlagA() = 0;
  virtual Integer GetMaxLengthDefault() = 0;
  virtual double GetMaxValueDefault() = 0;
  virtual double GetMinValueDefault() = 0;
  virtual Integer GetPrecisionDefault() = 0;
  virtual bool GetReadOnlyDefault() = 0;
  virtual bool ReservedFlagB() = 0;
  virtual TObject* GetImplementor() = 0;
  virtual bool IsStorageBacked() = 0;
  virtual bool ReservedFlagC() = 0;
  virtual bool IsCurrencyValue() = 0;
  virtual bool HasData() = 0;
  virtual bool HasDisplayFormat(bool ACurrencyAccepted) = 0;
  virtual bool HasTextReadHandler() = 0;
  virtual bool AcceptsInvalidChars() = 0;
  virtual bool IsValidChar(char16_t AChar) = 0;
};

class TqvCustomEditDefaultValuesProvider : public TImplements<TqvInterfacedPersistent, IqvEditDefaultValuesProvider> {
  VCL_DECLARE_CLASS(TqvCustomEditDefaultValuesProvider, TqvInterfacedPersistent)
public:
  using CreateArg = TPersistent*;
  explicit TqvCustomEditDefaultValuesProvider(TPersistent* AOwner) : TImplements(AOwner) {}
  // Every settings object that still holds this provider lets it go first.
  ~TqvCustomEditDefaultValuesProvider() override;

  bool CanEnterEditMode() override { return true; }
  void DetachFromProperties() override;
  TAlignment GetDefaultHorzAlignment() override { return taLeftJustify; }
  Byte GetDefaultKindCode() override { return 3; }
  bool AllowsModification() override { return true; }
  String GetDisplayFormatDefault() override { return {}; }
  String GetEditFormatDefault() override { return {}; }
  String GetEditMaskDefault() override { return {}; }
  bool ReservedFlagA() override { return false; }
  Integer GetMaxLengthDefault() override { return 0; }
  double GetMaxValueDefault() override { return 0; }
  double GetMinValueDefault() override { return 0; }
  Integer GetPrecisionDefault() override { return 15; }
  bool GetReadOnlyDefault() override { return false; }
  bool ReservedFlagB() override { return false; }
  TObject* GetImplementor() override { return this; }
  bool IsStorageBacked() override { return false; }
  bool ReservedFlagC() override { return false; }
  bool IsCurrencyValue() override { return false; }
  bool HasData() override { return true; }
  bool HasDisplayFormat(bool) override { return false; }
  bool HasTextReadHandler() override { return false; }
  bool AcceptsInvalidChars() override { return false; }
  bool IsValidChar(char16_t) override { return true; }
};

// ==== Settings object ===============================================================================

enum TqvEditButtonsLayout : Byte { blNormal, blButtonsOnly, blButtonsSizeEditor };
VCL_ENUM_TYPEINFO(TqvEditButtonsLayout, "blNormal", "blButtonsOnly", "blButtonsSizeEditor")
enum TqvEditVertAlignment { taTopJustify, taBottomJustify, taVCenter };
VCL_ENUM_TYPEINFO(TqvEditVertAlignment, "taTopJustify", "taBottomJustify", "taVCenter")

using TqvEditButtonClickEvent = TEvent<void(TObject* Sender, Integer AButtonIndex)>;
using TqvEditPopupClosedEvent = TEvent<void(TObject* Sender, Integer AReason)>;
using TqvEditValidateEvent = TEvent<void(TObject* Sender, Variant& DisplayValue, String& ErrorText, bool& Error)>;
using TqvEditEditingEvent = TEvent<void(TObject* Sender, bool& CanEdit)>;

// Where the text of an editor sits; the horizontal value counts as set only once assigned.
class TqvEditAlignment : public TPersistent {
  VCL_DECLARE_CLASS(TqvEditAlignment, TPersistent)
public:
  using CreateArg = TPersistent*;
  explicit TqvEditAlignment(TPersistent* AOwner) : owner_(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override { return owner_; }

  TAlignment GetHorz() const { return horz_; }
  void SetHorz(TAlignment Value);
  TqvEditVertAlignment GetVert() const { return vert_; }
  void SetVert(TqvEditVertAlignment Value);
  bool IsHorzAssigned() const { return isHorzAssigned_; }
  void UnassignHorz();
  bool IsHorzStored() const { return isHorzAssigned_; }
  bool IsVertStored() const { return vert_ != taTopJustify; }
  TNotifyEvent GetOnChanged() const { return onChanged_; }
  void SetOnChanged(const TNotifyEvent& Value) { onChanged_ = Value; }

private:
  friend class TqvCustomEditProperties;
  void NotifyChanged() { onChanged_(this); }

  TPersistent* owner_;
  TAlignment horz_ = taLeftJustify;
  bool isHorzAssigned_ = false;
  TqvEditVertAlignment vert_ = taTopJustify;

protected:
  TNotifyEvent onChanged_;
};

// Which optional values of a settings object are set.
class TqvCustomEditPropertiesValues : public TPersistent {
  VCL_DECLARE_CLASS(TqvCustomEditPropertiesValues, TPersistent)
public:
  using CreateArg = TPersistent*;
  explicit TqvCustomEditPropertiesValues(TPersistent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;
  virtual void RestoreDefaults();

  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  void BeginUpdate();
  void EndUpdate();
  void Changed();
  // Whether the owner's class publishes a property of that name.
  bool IsPropertyPublished(const String& AName);

private:
  friend class TqvCustomEditProperties;
  TqvCustomEditProperties* properties_;
  bool readOnly_ = false;
};

// What an editor of a kind is configured with. It tells its one listener (OnSettingsChanged) of
// every change; changes made between BeginUpdate and EndUpdate(true) make one notice at the end.
class TqvCustomEditProperties : public TqvInterfacedPersistent {
  VCL_DECLARE_CLASS(TqvCustomEditProperties, TqvInterfacedPersistent)
public:
  using CreateArg = TPersistent*;
  explicit TqvCustomEditProperties(TPersistent* AOwner);
  ~TqvCustomEditProperties() override;
  // The settings objects alive now, in the order they were made.
  static const std::vector<TqvCustomEditProperties*>& AllProperties();
  void Assign(TPersistent* Source) override;

  void BeginUpdate();
  void EndUpdate(bool AInvokeChanged = true);
  bool IsChangeLocked() const { return notificationsLocked_ || updateDepth_ > 0; }
  bool GetNotificationsLocked() const { return notificationsLocked_; }
  void SetNotificationsLocked(bool Value) { notificationsLocked_ = Value; }
  bool HasPendingChange() const { return pendingChange_; }

  // The alignment in force: the horizontal value, unless set, comes from the provider. Changing
  // the returned object changes the settings.
  TqvEditAlignment* GetAlignment();
  virtual void SetAlignment(TqvEditAlignment* Value);
  bool IsAlignmentStored() const;
  // Of the class AssignedValuesClass names (made on first use).
  TqvCustomEditPropertiesValues* GetAssignedValues() const;
  void SetAssignedValues(TqvCustomEditPropertiesValues* Value) { GetAssignedValues()->Assign(Value); }
  bool GetAutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool Value);
  bool GetBeepOnError() const { return beepOnError_; }
  void SetBeepOnError(bool Value) { beepOnError_ = Value; }
  TqvEditButtons* GetButtons() const { return buttons_.get(); }
  void SetButtons(TqvEditButtons* Value) { buttons_->Assign(Value); }
  TqvEditButtonsLayout GetButtonsLayout() const { return buttonsLayout_; }
  void SetButtonsLayout(TqvEditButtonsLayout Value);
  TShortCut GetClearKey() const { return clearKey_; }
  void SetClearKey(TShortCut Value) { clearKey_ = Value; }
  TShortCut GetDefaultButtonKey() const { return defaultButtonKey_; }
  void SetDefaultButtonKey(TShortCut Value) { defaultButtonKey_ = Value; }
  bool GetImmediatePost() const { return immediatePost_; }
  void SetImmediatePost(bool Value) { immediatePost_ = Value; }
  bool GetIsTransparent() const { return isTransparent_; }
  void SetIsTransparent(bool Value);
  bool GetMouseWheelEnabled() const { return mouseWheelEnabled_; }
  void SetMouseWheelEnabled(bool Value) { mouseWheelEnabled_ = Value; }
  // The set value while assigned, else the provider's default, else false.
  bool GetReadOnly() const;
  virtual void SetReadOnly(bool Value);
  bool IsReadOnlyStored() const { return GetAssignedValues()->GetReadOnly(); }
  bool GetUseLeftAlignmentOnEditing() const { return useLeftAlignmentOnEditing_; }
  void SetUseLeftAlignmentOnEditing(bool Value);
  bool IsUseLeftAlignmentOnEditingStored() const {
    return useLeftAlignmentOnEditing_ != GetDefaultUseLeftAlignmentOnEditing();
  }
  bool GetValidateOnEnter() const { return validateOnEnter_; }
  void SetValidateOnEnter(bool Value) { validateOnEnter_ = Value; }
  IqvEditDefaultValuesProvider* GetDefaultsProvider() const { return defaultsProvider_.Get(); }
  // Tells the owning editor (not a repository item) of the new provider.
  void SetDefaultsProvider(IqvEditDefaultValuesProvider* AProvider);
  // The provider without notice (an editor setting itself up).
  void StoreDefaultsProvider(IqvEditDefaultValuesProvider* AProvider) { defaultsProvider_ = AProvider; }
  bool CanModify() const;
  bool UsesSourceDisplayFormat();

  TqvEditButtonClickEvent GetOnEditButtonClick() const { return onEditButtonClick_; }
  void SetOnEditButtonClick(const TqvEditButtonClickEvent& Value) { onEditButtonClick_ = Value; }
  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }
  TqvEditPopupClosedEvent GetOnPopupClosed() const { return onPopupClosed_; }
  void SetOnPopupClosed(const TqvEditPopupClosedEvent& Value) { onPopupClosed_ = Value; }
  TNotifyEvent GetOnEditValueChanged() const { return onEditValueChanged_; }
  void SetOnEditValueChanged(const TNotifyEvent& Value) { onEditValueChanged_ = Value; }
  TqvEditValidateEvent GetOnValidate() const { return onValidate_; }
  void SetOnValidate(const TqvEditValidateEvent& Value) { onValidate_ = Value; }
  TNotifyEvent GetOnSettingsChanged() const { return onSettingsChanged_; }
  void SetOnSettingsChanged(const TNotifyEvent& Value) { onSettingsChanged_ = Value; }

  // The slots of a settings class, in order.
  virtual void AlignmentChanged(TObject* Sender);
  virtual void ButtonsChanged(TObject*) { Changed(); }
  virtual bool CanValidate() const { return false; }
  virtual bool GetDefaultUseLeftAlignmentOnEditing() const { return true; }
  virtual void ReleaseDefaultsProvider() { defaultsProvider_ = nullptr; }
  virtual void FreeNotification(TComponent*) {}
  virtual TClass AssignedValuesClass() const { return TqvCustomEditPropertiesValues::StaticClass(); }
  virtual TAlignment GetDefaultHorzAlignment() const;
  // Bit 0: the display format may come from the data source; bit 1: currency values need none.
  virtual Byte GetSourceFormatOptions() const { return 0; }
  virtual String GetDefaultErrorText() const;
  virtual bool HasSourceDisplayFormat(bool AIgnore);
  virtual bool ReportsChangeSeparately() const { return false; }
  virtual bool HasDistinctEditPresentation() const { return true; }
  virtual bool WantsTabKey() const { return false; }
  virtual bool ComparesEditValues() const { return false; }
  virtual void Changed();
  virtual bool EditValuesEqual(const Variant& AValue1, const Variant& AValue2);
  // A new object of the same class with no owner.
  virtual TqvCustomEditProperties* CreateEmptyCopy() const;
  virtual void ExtensionPointA() {}
  virtual void GetDisplayText(const Variant& AEditValue, WideString& AText, bool AFullText);
  virtual bool ExtensionPointB() { return false; }
  // Bit 5: the editor has buttons.
  virtual Word GetCapabilities() const;
  virtual Integer ExtensionPointC() { return 0; }
  virtual bool IsEditValueValid(Variant& AEditValue, bool AEditFocused);
  virtual bool RestoresValueOnCancel() const { return false; }
  virtual void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused);
  virtual void RestoreDefaults();
  virtual void ExtensionPointD() {}
  virtual void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TqvCustomEdit* AEdit);
  virtual bool ValueKindCheck(bool) const { return false; }
  // A view data of the class that goes with these settings, for one calculation (the caller frees it).
  virtual TqvCustomEditViewData* CreateViewData(TqvCustomEditStyle* AStyle, bool AIsInplace, bool AFlag = false);

  // Asks the editor's validation handlers about ADisplayValue; AChangedByHandler tells whether a
  // failing handler gave a text of its own.
  void DoValidate(Variant& ADisplayValue, String& AErrorText, bool& AChangedByHandler, TqvCustomEdit* AEdit,
                  bool& AError);

protected:
  // Assign of a settings class TSettings whose parent is TInherited: a source of TSettings is
  // copied in one update, closed however the copy ends, first what TInherited's Assign copies,
  // then what AssignOwn copies of the fields TSettings adds; any other source goes to
  // TInherited's Assign alone.
  template <class TSettings, class TInherited, class TAssignOwn>
  void AssignInUpdate(TPersistent* Source, TAssignOwn AssignOwn) {
    auto* inherited = static_cast<TInherited*>(this);
    auto* source = dynamic_cast<TSettings*>(Source);
    if (!source) return inherited->TInherited::Assign(Source);
    BeginUpdate();
    auto endUpdate = Finally([&] { EndUpdate(); });
    inherited->TInherited::Assign(Source);
    AssignOwn(source);
  }

  TPersistent* GetSettingsOwner() const { return owner_; }
  // Watches components the settings refer to: their freeing reaches FreeNotification.
  TqvFreeNotificator* GetFreeNotificator() const { return notificator_.get(); }

private:
  TPersistent* owner_;
  bool autoSelect_ = true;
  bool beepOnError_ = false;
  std::unique_ptr<TqvEditButtons> buttons_;
  TqvEditButtonsLayout buttonsLayout_ = blNormal;
  bool pendingChange_ = false;
  TShortCut clearKey_ = 0;
  TShortCut defaultButtonKey_ = 0x400D;  // Ctrl+Enter
  std::unique_ptr<TqvFreeNotificator> notificator_;
  bool immediatePost_ = false;
  std::unique_ptr<TqvEditAlignment> storedAlignment_;
  bool readOnlyValue_ = false;
  bool isTransparent_ = false;
  Integer updateDepth_ = 0;
  bool useLeftAlignmentOnEditing_ = true;
  bool mouseWheelEnabled_ = true;
  bool validateOnEnter_ = false;
  std::unique_ptr<TqvEditAlignment> alignment_;
  mutable std::unique_ptr<TqvCustomEditPropertiesValues> assignedValues_;
  bool notificationsLocked_ = false;
  TComPtr<IqvEditDefaultValuesProvider> defaultsProvider_;

protected:
  TqvEditButtonClickEvent onEditButtonClick_;
  TNotifyEvent onChange_;
  TqvEditPopupClosedEvent onPopupClosed_;
  TNotifyEvent onEditValueChanged_;
  TqvEditValidateEvent onValidate_;
  TNotifyEvent onSettingsChanged_;
};
using TqvCustomEditPropertiesClass = TClass;

// ==== Repository ===================================================================================

// What a repository item tells the editors linked to it.
class IqvRepositoryItemUser {
public:
  virtual ~IqvRepositoryItemUser() = default;
  // The item goes: the editor forgets it without further steps.
  virtual void ItemRemoved(TqvEditRepositoryItem* AItem) = 0;
  virtual void ItemPropertiesChanged(TqvEditRepositoryItem* AItem) = 0;
};

class TqvEditRepository;

// One settings object shared by every editor linked to the item.
class TqvEditRepositoryItem : public TComponent {
  VCL_DECLARE_CLASS(TqvEditRepositoryItem, TComponent)
public:
  using CreateArg = TComponent*;
  explicit TqvEditRepositoryItem(TComponent* AOwner) : TComponent(AOwner) {}
  ~TqvEditRepositoryItem() override;
  static void DescribePublished(TPublishedInfo& P);

  // The shared settings object, of the class GetPropertiesClass names (made on first use).
  TqvCustomEditProperties* GetProperties();
  void SetProperties(TqvCustomEditProperties* Value) { GetProperties()->Assign(Value); }
  TqvEditRepository* GetRepository() const { return repository_; }
  void SetRepository(TqvEditRepository* ARepository);
  Integer GetListenerCount() const { return Integer(listeners_.GetCount()); }

  virtual void PropertiesChanged(TObject* Sender);
  virtual void AddListener(IqvRepositoryItemUser* AListener);
  virtual TClass GetPropertiesClass() const { return TqvCustomEditProperties::StaticClass(); }
  // The repository's name and the class name less everything up to "TqvEditRepository".
  virtual String GetBaseName() const;
  virtual void RemoveListener(IqvRepositoryItemUser* AListener);

  TComponent* GetParentComponent() override;
  bool HasParent() override { return repository_ != nullptr; }
  void SetParentComponent(TComponent* AParent) override;
  void ReadState(TReader* Reader) override;

  // Published placeholder under which designers group the settings object's events; never fired.
  TNotifyEvent GetPropertiesEvents() const { return propertiesEvents_; }
  void SetPropertiesEvents(const TNotifyEvent& Value) { propertiesEvents_ = Value; }

protected:
  void BeforeDestruction() override;

private:
  TNotifyEvent propertiesEvents_;
  void Detach();
  TListenerList<IqvRepositoryItemUser> listeners_;
  std::unique_ptr<TqvCustomEditProperties> properties_;
  TqvEditRepository* repository_ = nullptr;
};

// Lists repository items and frees them with itself.
class TqvEditRepository : public TComponent {
  VCL_DECLARE_CLASS(TqvEditRepository, TComponent)
public:
  using CreateArg = TComponent*;
  explicit TqvEditRepository(TComponent* AOwner) : TComponent(AOwner) {}
  ~TqvEditRepository() override;

  virtual TqvEditRepositoryItem* CreateItem(TClass AItemClass);
  virtual TqvEditRepositoryItem* CreateItemEx(TClass AItemClass, TComponent* AOwner);
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;

  Integer GetCount() const { return Integer(items_.size()); }
  TqvEditRepositoryItem* GetItem(Integer Index) const;
  void RemoveItem(TqvEditRepositoryItem* AItem);
  // Frees the items from the last to the first.
  void Clear();

protected:
  void BeforeDestruction() override;

private:
  friend class TqvEditRepositoryItem;
  std::vector<TqvEditRepositoryItem*> items_;
};

// The settings classes of the editor kinds, by "name|description", sorted by name.
TqvRegisteredClasses& GetEditPropertiesRegistry();

// ==== Edit style ====================================================================================

enum TqvEditBorderStyle { ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11 };
VCL_ENUM_TYPEINFO(TqvEditBorderStyle, "ebsNone", "ebsSingle", "ebsThick", "ebsFlat", "ebs3D", "ebsUltraFlat",
                  "ebsOffice11")
enum TqvEditButtonTransparency { ebtNone, ebtInactive, ebtAlways, ebtHideInactive, ebtHideUnselected };
VCL_ENUM_TYPEINFO(TqvEditButtonTransparency, "ebtNone", "ebtInactive", "ebtAlways", "ebtHideInactive",
                  "ebtHideUnselected")
enum TqvEditPopupBorderStyle { epbsDefault, epbsSingle, epbsFrame3D, epbsFlat };
VCL_ENUM_TYPEINFO(TqvEditPopupBorderStyle, "epbsDefault", "epbsSingle", "epbsFrame3D", "epbsFlat")

// The values an edit style adds to a container style's.
inline constexpr TqvContainerStyleValue svButtonStyle = TqvContainerStyleValue(10);
inline constexpr TqvContainerStyleValue svButtonTransparency = TqvContainerStyleValue(11);
inline constexpr TqvContainerStyleValue svPopupBorderStyle = TqvContainerStyleValue(12);
inline constexpr TqvContainerStyleValue svGradientButtons = TqvContainerStyleValue(13);

class TqvEditStyleController;

// The look of an editor in one state: a container style with its buttons' style and transparency,
// its drop-down window's border and whether that window shows a close button. The button style
// may differ per state; the other values are the normal style's.
class TqvCustomEditStyle : public TqvContainerStyle {
  VCL_DECLARE_CLASS(TqvCustomEditStyle, TqvContainerStyle)
public:
  TqvCustomEditStyle(TPersistent* AOwner, bool ADirectAccess, TqvContainerStyle* AParentStyle = nullptr,
                     TqvContainerStateItem AState = cstNormal);
  void Assign(TPersistent* Source) override;
  Integer GetStyleValueCount() override { return 14; }
  bool LookupStyleValueName(TqvContainerStyleValue AValue, String& AName) override;
  bool IsValueAssigned(TqvContainerStyleValue AValue) override;
  TqvContainerStyleValues GetSharedStyleValues() override;

  TqvEditButtonStyle GetButtonStyle();
  void SetButtonStyle(TqvEditButtonStyle Value);
  TqvEditButtonTransparency GetButtonTransparency();
  void SetButtonTransparency(TqvEditButtonTransparency Value);
  TqvEditPopupBorderStyle GetPopupBorderStyle();
  void SetPopupBorderStyle(TqvEditPopupBorderStyle Value);
  bool GetGradientButtons();
  void SetGradientButtons(bool Value);
  bool GetShowPopupCloseButton() { return GetNormalStyle()->showPopupCloseButton_; }
  void SetShowPopupCloseButton(bool Value) { GetNormalStyle()->showPopupCloseButton_ = Value; }
  // The container style's border style as the edit enumeration.
  TqvEditBorderStyle GetBorderStyle() { return TqvEditBorderStyle(TqvContainerStyle::GetBorderStyle()); }
  void SetBorderStyle(TqvEditBorderStyle Value) { TqvContainerStyle::SetBorderStyle(TqvContainerBorderStyle(Value)); }
  TqvEditStyleController* GetStyleController();
  void SetStyleController(TqvEditStyleController* Value);
  bool IsBorderStyleStored() { return IsEditValueStored(csvBorderStyle); }
  bool IsButtonStyleStored() { return IsEditValueStored(svButtonStyle); }
  bool IsButtonTransparencyStored() { return IsEditValueStored(svButtonTransparency); }
  bool IsPopupBorderStyleStored() { return IsEditValueStored(svPopupBorderStyle); }
  bool IsStyleControllerStored() { return IsBaseStyle(); }
  TqvCustomEdit* GetOwnerEdit();
  TqvCustomEditStyle* GetNormalStyle() { return static_cast<TqvCustomEditStyle*>(GetBaseStyle()); }

  virtual TqvEditButtonStyle GetDefaultButtonStyle();
  virtual TqvEditButtonTransparency GetDefaultButtonTransparency();
  virtual bool GetDefaultGradientButtons();
  virtual TqvEditPopupBorderStyle GetDefaultPopupBorderStyle();

protected:
  TqvStyleController* GetDefaultStyleController() override;

private:
  // The style (this one or one up the controller chain) that assigns AValue, as an edit style.
  TqvCustomEditStyle* AssigningEditStyle(TqvContainerStyleValue AValue);
  template <class V>
  void SetEditValue(TqvContainerStyleValue AValue, V TqvCustomEditStyle::*AField, const V& ANew);
  bool IsEditValueStored(TqvContainerStyleValue AValue);

  TqvEditButtonStyle buttonStyle_ = btsDefault;
  TqvEditButtonTransparency buttonTransparency_ = ebtNone;
  bool gradientButtons_ = false;
  TqvEditPopupBorderStyle popupBorderStyle_ = epbsDefault;
  bool showPopupCloseButton_ = true;
};

class TqvEditStyle : public TqvCustomEditStyle {
  VCL_DECLARE_CLASS(TqvEditStyle, TqvCustomEditStyle)
public:
  using TqvCustomEditStyle::TqvCustomEditStyle;
  static void DescribePublished(TPublishedInfo& P);
};

// Four edit styles shared by many editors; one is made with the program and serves every
// stand-alone editor that has no controller of its own.
class TqvEditStyleController : public TqvStyleController {
  VCL_DECLARE_CLASS(TqvEditStyleController, TqvStyleController)
public:
  using CreateArg = TComponent*;
  explicit TqvEditStyleController(TComponent* AOwner) : TqvStyleController(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
  TqvContainerStyleClass StyleClass() override { return ContainerStyleClassOf<TqvEditStyle>; }

  TqvEditStyle* GetStyle() { return static_cast<TqvEditStyle*>(GetStyles()->GetNormalStyle()); }
  TqvEditStyle* GetStyleDisabled() { return static_cast<TqvEditStyle*>(GetStyles()->GetDisabledStyle()); }
  TqvEditStyle* GetStyleFocused() { return static_cast<TqvEditStyle*>(GetStyles()->GetFocusedStyle()); }
  TqvEditStyle* GetStyleHot() { return static_cast<TqvEditStyle*>(GetStyles()->GetHotStyle()); }
  void SetStyle(TqvEditStyle* Value) { GetStyles()->SetNormalStyle(Value); }
  void SetStyleDisabled(TqvEditStyle* Value) { GetStyles()->SetDisabledStyle(Value); }
  void SetStyleFocused(TqvEditStyle* Value) { GetStyles()->SetFocusedStyle(Value); }
  void SetStyleHot(TqvEditStyle* Value) { GetStyles()->SetHotStyle(Value); }
};

TqvEditStyleController* GetDefaultEditStyleController();
TqvContainerStyle* GetControllerStateStyle(TqvStyleController* AController, TqvContainerStateItem AState);

// ==== View info and view data ======================================================================

class TqvCustomEditViewInfo;
using TqvEditPaintEvent = TEvent<void(TqvCustomEditViewInfo* Sender, TqvCanvas* ACanvas, bool& AHandled)>;
using TqvEditPaintButtonEvent =
    TEvent<void(TqvCustomEditViewInfo* Sender, TqvCanvas* ACanvas, Integer AIndex, bool& AHandled)>;
using TqvEditPaintButtonBackgroundEvent =
    TEvent<void(TqvCustomEditViewInfo* Sender, TqvCanvas* ACanvas, Integer AIndex, const TRect& R, bool& AHandled)>;
using TqvEditGetButtonStateEvent =
    TEvent<void(TqvCustomEditViewInfo* Sender, Integer AIndex, TqvEditButtonState& AState)>;

// What a control has been calculated to look like: rectangles, state, border, colours and one
// view info per visible button. The control paints from it and compares it with a copy taken
// before to repaint only what changed and to turn button states into clicks.
class TqvCustomEditViewInfo : public TqvContainerViewInfo {
public:
  TqvCustomEditViewInfo() = default;
  ~TqvCustomEditViewInfo() override { SetButtonCount(0); }
  TqvContainerBorderStyle GetBorderStyleValue() override { return TqvContainerBorderStyle(editBorderStyle_); }
  void PaintBackground(TqvCanvas* ACanvas) override;
  void Assign(TqvContainerViewInfo* Source) override;
  std::unique_ptr<TqvRegion> CalculateUpdateRegion(TqvContainerViewInfo* AOld) override;
  void MoveBy(const TPoint& P) override;
  void Draw(TqvCanvas* ACanvas) override;

  virtual void DrawButtonBorder(TqvCanvas* ACanvas, Integer AIndex);
  virtual bool RepaintsOnStateChange() { return true; }
  virtual void DrawButton(TqvCanvas* ACanvas, Integer AIndex);
  virtual void DrawButtonFrame(TqvCanvas* ACanvas, Integer AIndex, const TRect& R, TqvEditButtonStyle AStyle);
  virtual void DrawButtonContent(TqvCanvas* ACanvas, Integer AIndex, TColor AGlyphColor, TColor ATextColor,
                                 const TRect& AContentRect, const TRect& AFaceRect);
  // The first button drawn hot; -1 when none is.
  virtual Integer GetHotButtonIndex();
  virtual bool IsHotTrackPoint(const TPoint& P);
  virtual void PrepareFont(TqvCanvas*) {}
  // The hint for the point P of the window (a text that does not fit, shown whole): false when
  // there is none there; ARect is the area the hint stands for, in the window's coordinates.
  virtual bool GetHintTextAt(const TPoint&, bool& AIsMultiLine, String& AText, TRect&) {
    AIsMultiLine = false;
    AText.clear();
    return false;
  }
  // Invalidates in AControl's window what differs from AOld, keeping AInnerEditRect; true when
  // anything was invalidated.
  virtual bool RepaintEx(TWinControl* AControl, const TRect& AInnerEditRect, TqvCustomEditViewInfo* AOld);

  void SetButtonCount(Integer ACount);
  Integer GetButtonCount() const { return Integer(buttons_.size()); }
  TqvEditButtonViewInfo* GetButton(Integer AIndex) const { return buttons_[size_t(AIndex)].get(); }
  void DrawButtons(TqvCanvas* ACanvas);
  void DrawButtonBackground(TqvCanvas* ACanvas, Integer AIndex, TColor AColor, const TRect& R);

  TqvEditPaintEvent GetOnPaintBackground() const { return onPaintBackground_; }
  void SetOnPaintBackground(const TqvEditPaintEvent& Value) { onPaintBackground_ = Value; }
  TqvEditPaintButtonEvent GetOnPaintButton() const { return onPaintButton_; }
  void SetOnPaintButton(const TqvEditPaintButtonEvent& Value) { onPaintButton_ = Value; }
  TqvEditPaintButtonBackgroundEvent GetOnPaintButtonBackground() const { return onPaintButtonBackground_; }
  void SetOnPaintButtonBackground(const TqvEditPaintButtonBackgroundEvent& Value) { onPaintButtonBackground_ = Value; }
  TqvEditGetButtonStateEvent GetOnGetButtonState() const { return onGetButtonState_; }
  void SetOnGetButtonState(const TqvEditGetButtonStateEvent& Value) { onGetButtonState_ = Value; }
  TqvCustomEdit* GetEdit() const { return edit_; }
  void SetEdit(TqvCustomEdit* Value) { edit_ = Value; }
  const TRect& GetBorderExtent() const { return borderExtent_; }
  void SetBorderExtent(const TRect& Value) { borderExtent_ = Value; }
  TqvEditBorderStyle GetEditBorderStyle() const { return editBorderStyle_; }
  void SetEditBorderStyle(TqvEditBorderStyle Value) { editBorderStyle_ = Value; }
  TqvCustomEditProperties* GetProperties() const { return properties_; }
  void SetProperties(TqvCustomEditProperties* Value) { properties_ = Value; }
  void SetEnabled(bool Value) { enabled_ = Value; }
  bool IsFocused() const { return focused_; }
  void SetFocused(bool Value) { focused_ = Value; }
  TFont* GetFont() const { return font_; }
  void SetFont(TFont* Value) { font_ = Value; }
  bool ErasesBackground() const { return erasesBackground_; }
  void SetHasContentOffsets(bool Value) { hasContentOffsets_ = Value; }
  bool IsInnerEditVisible() const { return innerEditVisible_; }
  void SetInnerEditVisible(bool Value) { innerEditVisible_ = Value; }
  const TRect& GetInnerEditRect() const { return innerEditRect_; }
  void SetInnerEditRect(const TRect& Value) { innerEditRect_ = Value; }
  bool HasButtonPressed() const { return hasButtonPressed_; }
  void SetHasButtonPressed(bool Value) { hasButtonPressed_ = Value; }
  bool IsDesigning() const { return isDesigning_; }
  void SetDesigning(bool Value) { isDesigning_ = Value; }
  bool IsInplace() const { return isInplace_; }
  void SetInplace(bool Value) { isInplace_ = Value; }
  bool IsTransparent() const { return isTransparent_; }
  void SetTransparent(bool Value) { isTransparent_ = Value; }
  Integer GetWindowOffsetX() const { return windowOffsetX_; }
  Integer GetWindowOffsetY() const { return windowOffsetY_; }
  Byte GetDrawOptions() const { return drawOptions_; }
  void SetDrawOptions(Byte Value) { drawOptions_ = Value; }
  TqvEditPopupBorderStyle GetPopupBorderStyle() const { return popupBorderStyle_; }
  void SetPopupBorderStyle(TqvEditPopupBorderStyle Value) { popupBorderStyle_ = Value; }
  Integer GetPressedButtonIndex() const { return pressedButtonIndex_; }
  void SetPressedButtonIndex(Integer Value) { pressedButtonIndex_ = Value; }
  Integer GetCalculatedHotButtonIndex() const { return hotButtonIndex_; }
  void SetCalculatedHotButtonIndex(Integer Value) { hotButtonIndex_ = Value; }
  const TRect& GetTextRect() const { return textRect_; }
  void SetTextRect(const TRect& Value) { textRect_ = Value; }
  TColor GetTextColor() const { return textColor_; }
  void SetTextColor(TColor Value) { textColor_ = Value; }
  HWND GetWindowHandle() const { return windowHandle_; }
  void SetWindowHandle(HWND Value) { windowHandle_ = Value; }
  const std::vector<std::unique_ptr<TqvEditButtonViewInfo>>& GetButtons() const { return buttons_; }

private:
  TqvCustomEdit* edit_ = nullptr;
  Integer paintFlags_ = 0;
  TRect borderExtent_;
  TqvEditBorderStyle editBorderStyle_ = ebsNone;
  TqvCustomEditProperties* properties_ = nullptr;
  bool enabled_ = true;
  bool focused_ = false;
  TFont* font_ = nullptr;
  bool erasesBackground_ = false;
  bool hasContentOffsets_ = false;
  bool innerEditVisible_ = false;
  TRect innerEditRect_;
  bool hasButtonPressed_ = false;
  bool isDesigning_ = false;
  bool isInplace_ = false;
  bool isTransparent_ = false;
  Integer windowOffsetX_ = 0;
  Integer windowOffsetY_ = 0;
  Byte drawOptions_ = 0;
  TqvEditPopupBorderStyle popupBorderStyle_ = epbsDefault;
  Integer pressedButtonIndex_ = -1;
  Integer hotButtonIndex_ = -1;
  TRect textRect_;
  TColor textColor_ = clWindowText;
  HWND windowHandle_ = nullptr;
  std::vector<std::unique_ptr<TqvEditButtonViewInfo>> buttons_;

protected:
  TqvEditPaintEvent onPaintBackground_;
  TqvEditPaintButtonEvent onPaintButton_;
  TqvEditPaintButtonBackgroundEvent onPaintButtonBackground_;
  TqvEditGetButtonStateEvent onGetButtonState_;
};

// The parameters of an editor's content, kept once per control.
struct TqvEditContentParams {
  TRect OuterRect;
  TRect Offsets;
  Byte Options = 0;
  TSize SizeCorrection{0, 0};
};

// What automatic sizing asks for.
struct TqvEditSizeProperties {
  Integer Height = -1;
  Integer MaxLineCount = 1;
  Integer Width = -1;
};

using TqvGetDefaultButtonWidthEvent = TEvent<void(TObject* Sender, Integer AIndex, Integer& AWidth)>;
using TqvPrepareValueEvent = TEvent<void(TObject* Sender, Variant& AValue)>;

// Fills a view info from the settings, the style and the state of a control (or of nothing, for
// a value drawn alone). Made by the settings object for one calculation.
class TqvCustomEditViewData : public TPersistent {
  VCL_DECLARE_CLASS(TqvCustomEditViewData, TPersistent)
public:
  TqvCustomEditViewData(TqvCustomEditProperties* AProperties, TqvCustomEditStyle* AStyle, bool AIsInplace);

  virtual void CalculateButtonNativeState(TqvEditButtonViewInfo& AButton);
  virtual bool CanPressButton(TqvCustomEditViewInfo*, Integer) { return true; }
  virtual TqvContainerState GetContainerState(const TRect& ABounds, const TPoint& P, Integer AButton,
                                              TShiftState AShift, bool AIsMouseEvent);
  virtual TRect GetDefaultOffsets() const;
  virtual void Initialize();
  virtual bool GetContentParamsFor(TqvEditContentParams& AParams);
  virtual void InitCacheData();
  virtual void PrepareDisplayValue(const Variant&, String& AText) { AText.clear(); }
  virtual void GetEditConstantPartSize(TqvCanvas* ACanvas, const TqvEditSizeProperties& AEditSizeProps,
                                       TSize& AMinContentSize, TSize& ASize, TqvCustomEditViewInfo* AViewInfo);
  virtual void GetEditContentSize(TqvCanvas*, const Variant&, const TqvEditSizeProperties&, TSize& ASize) {
    ASize = TSize{0, 0};
  }
  virtual bool IsButtonPressed(TqvCustomEditViewInfo*, Integer) { return false; }
  virtual void Calculate(TqvCanvas* ACanvas, const TRect& ABounds, const TPoint& P, Integer AButton, TShiftState AShift,
                         TqvCustomEditViewInfo* AViewInfo, bool AIsMouseEvent);
  virtual void CalculateButtonBounds(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, TRect& ARect,
                                     Integer AIndex);
  virtual void CalculateButtonsViewInfo(TqvCanvas* ACanvas, const TRect& ABounds, const TPoint& P, Integer AButton,
                                        TShiftState AShift, TqvCustomEditViewInfo* AViewInfo, bool AIsMouseEvent);
  virtual void CalculateButtonViewInfo(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, TRect& ARect,
                                       Integer AIndex);
  virtual void EditValueToDrawValue(TqvCanvas*, const Variant&, TqvCustomEditViewInfo*) {}
  virtual TColor GetBorderColor();
  virtual TRect GetBorderExtent();
  virtual TqvEditBorderStyle GetBorderStyle();
  virtual TRect GetContentOffsets();
  virtual TRect GetClientExtent(TqvCustomEditViewInfo* AViewInfo);
  virtual void GetEditConstantSize(TqvCanvas* ACanvas, const TqvEditSizeProperties& AEditSizeProps,
                                   TSize& AMinContentSize, TSize& ASize, TqvCustomEditViewInfo* AViewInfo);
  virtual void GetEditContentSizeEx(TqvCanvas* ACanvas, const Variant& AEditValue,
                                    const TqvEditSizeProperties& AEditSizeProps, TSize& ASize);
  virtual TSize GetContentSizeCorrection() const;
  virtual bool HasShadow();
  static bool IsNativeStyle(TqvLookAndFeel* ALookAndFeel);

  TqvEditButtonStyle GetButtonStyle();
  Integer GetCapturedButtonIndex();
  Byte GetDrawOptions() const;
  TqvCustomEditStyle* GetCurrentStyle() const { return style_; }
  void SetCurrentStyle(TqvCustomEditStyle* Value) { style_ = Value; }
  bool UsesEditPresentation();
  Integer AskDefaultButtonWidth(Integer AIndex);
  void PrepareValueForDisplay(const Variant& AValue, String& AText);
  void GetColors(TqvCustomEditViewInfo* AViewInfo, TColor& ABackground, TColor& ATextColor);
  void GetEditSize(TqvCanvas* ACanvas, const Variant& AEditValue, TqvEditSizeProperties& AEditSizeProps, TSize& ASize);
  void ApplySizeConstraints(TSize& ASize);

  TqvGetDefaultButtonWidthEvent GetOnGetDefaultButtonWidth() const { return onGetDefaultButtonWidth_; }
  void SetOnGetDefaultButtonWidth(const TqvGetDefaultButtonWidthEvent& Value) { onGetDefaultButtonWidth_ = Value; }
  TqvPrepareValueEvent GetOnPrepareValue() const { return onPrepareValue_; }
  void SetOnPrepareValue(const TqvPrepareValueEvent& Value) { onPrepareValue_ = Value; }
  bool IsInplace() const { return isInplace_; }
  TqvCustomEdit* GetEdit() const { return edit_; }
  void SetEdit(TqvCustomEdit* Value) { edit_ = Value; }
  TqvCustomEditProperties* GetProperties() const { return properties_; }
  void SetProperties(TqvCustomEditProperties* Value) { properties_ = Value; }
  const TRect& GetBounds() const { return bounds_; }
  void SetBounds(const TRect& Value) { bounds_ = Value; }
  const TqvContainerState& GetContainerState() const { return containerState_; }
  const TqvEditContentParams& GetContentParams() const { return contentParams_; }
  void SetContentParams(const TqvEditContentParams& Value) { contentParams_ = Value; }
  void SetEnabled(bool Value) { enabled_ = Value; }
  bool IsFocused() const { return focused_; }
  void SetFocused(bool Value) { focused_ = Value; }
  TAlignment GetHorzAlignment() const { return horzAlignment_; }
  void SetHorzAlignment(TAlignment Value) { horzAlignment_ = Value; }
  bool IsDesigning() const { return isDesigning_; }
  void SetDesigning(bool Value) { isDesigning_ = Value; }
  void SetSelected(bool Value) { isSelected_ = Value; }
  bool IsNativeStyle() const { return nativeStyle_; }
  void SetNativeStyle(bool Value) { nativeStyle_ = Value; }
  void SetDrawOptions(Byte Value) { drawOptions_ = Value; }
  bool IsExtraFlag() const { return extraFlag_; }
  void SetExtraFlag(bool Value) { extraFlag_ = Value; }
  bool IsActive() const { return isActive_; }
  void SetActive(bool Value) { isActive_ = Value; }
  Integer GetSelStart() const { return selStart_; }
  void SetSelStart(Integer Value) { selStart_ = Value; }
  Integer GetSelLength() const { return selLength_; }
  void SetSelLength(Integer Value) { selLength_ = Value; }
  TColor GetSelTextColor() const { return selTextColor_; }
  TColor GetSelBackgroundColor() const { return selBackgroundColor_; }
  TqvEditVertAlignment GetVertAlignment() const { return vertAlignment_; }
  void SetVertAlignment(TqvEditVertAlignment Value) { vertAlignment_ = Value; }
  HWND GetWindowHandle() const { return windowHandle_; }
  void SetWindowHandle(HWND Value) { windowHandle_ = Value; }

private:
  bool isInplace_;
  Integer leftOuterButton_ = -1;
  Integer leftInnerButton_ = -1;
  Integer rightInnerButton_ = -1;
  Integer rightOuterButton_ = -1;
  TqvCustomEdit* edit_ = nullptr;
  TqvCustomEditProperties* properties_;
  TqvCustomEditStyle* style_;
  TRect bounds_;
  bool buttonsOnly_ = false;
  Integer visibleButtonCount_ = 0;
  TqvContainerState containerState_;
  TqvEditContentParams contentParams_;
  bool enabled_ = true;
  bool focused_ = false;
  TAlignment horzAlignment_ = taLeftJustify;
  bool isDesigning_ = false;
  bool isSelected_ = false;
  bool usesOwnFormat_ = false;
  bool nativeStyle_ = false;
  bool extraFlag_ = false;
  bool isActive_ = false;
  Integer selStart_ = 0;
  Integer selLength_ = 0;
  TColor selTextColor_ = clDefault;
  TColor selBackgroundColor_ = clDefault;
  TqvEditVertAlignment vertAlignment_ = taTopJustify;
  HWND windowHandle_ = nullptr;
  void StateCalculation(const TRect& ABounds, const TPoint& P, Integer AButton, TShiftState AShift,
                        TqvCustomEditViewInfo* AViewInfo, bool AIsMouseEvent);
  // Shares AExtra, the room the buttons left of the row ARowWidth wide, among them by their widths.
  void StretchButtons(TqvCustomEditViewInfo* AViewInfo, Integer ARowWidth, Integer AExtra);
  void CalculateButtonStates(TqvCustomEditViewInfo* AViewInfo, const TPoint& P, Integer AButton, TShiftState AShift,
                             bool AIsMouseEvent, Integer AOldPressed);

protected:
  // Descendants read the raw values; GetContentOffsets and GetDrawOptions
  // return the derived ones.
  TRect contentOffsets_;
  Byte drawOptions_ = 0;
  TqvGetDefaultButtonWidthEvent onGetDefaultButtonWidth_;
  TqvPrepareValueEvent onPrepareValue_;
};

// ==== The control ==================================================================================

class TqvEditDataBinding;
class TqvEditChangeEventsCatcher;
class TBasicAction;

// The data of one activation of an editor inside a host. A host that activates editors in place
// keeps it between activations; no host of this system does. An editor kind with data of its own
// names its class (EditDataClass). A new or cleared edit data is filled by its editor's
// EditDataCleared when the editor is next activated with it.
class TqvCustomEditData : public TObject {
  VCL_DECLARE_CLASS(TqvCustomEditData, TObject)
public:
  using CreateArg = TqvCustomEdit*;
  explicit TqvCustomEditData(TqvCustomEdit* AEdit);
  ~TqvCustomEditData() override;
  void Clear() { cleared_ = true; }
  bool IsCleared() const { return cleared_; }
  TqvCustomEdit* GetEdit() const { return edit_; }

private:
  friend class TqvCustomEdit;
  void EditFreed(TComponent* AComponent);
  bool cleared_ = false;
  TqvCustomEdit* edit_;
  std::unique_ptr<TqvFreeNotificator> notificator_;
};

// Holds back an editor's change events while a key, a validation or loading is under way, and
// fires each at most once when the last lock ends.
class TqvEditChangeEventsCatcher : public TObject {
public:
  explicit TqvEditChangeEventsCatcher(TqvCustomEdit* AEdit) : edit_(AEdit) {}
  void Lock(bool ALock, bool AInvokeChangedOnUnlock = true);
  bool IsLocked() const { return lockCount_ > 0; }
  void SetChangePending(bool Value) { changePending_ = Value; }
  void SetEditValueChangedPending(bool Value) { editValueChangedPending_ = Value; }

private:
  TqvCustomEdit* edit_;
  Integer lockCount_ = 0;
  bool changePending_ = false;
  bool editValueChangedPending_ = false;
};

// Links an editor to its defaults provider and its stored value.
class TqvEditDataBinding : public TPersistent {
  VCL_DECLARE_CLASS(TqvEditDataBinding, TPersistent)
public:
  using CreateArg = TPersistent*;
  explicit TqvEditDataBinding(TPersistent* AEdit);
  ~TqvEditDataBinding() override;
  TPersistent* GetOwner() const override;

  virtual void NotifyPropertiesChanged();
  virtual void GetDisplayValue(Variant& AValue);
  virtual bool GetModified();
  virtual void GetStoredValue(Variant& AValue);
  virtual void Reset();
  virtual void SetDisplayText(const String& AText);
  virtual bool SetEditMode() { return true; }
  virtual void StoreValue(const Variant&) {}
  virtual bool CanReload();
  virtual bool IsValueChanged() { return GetModified(); }
  virtual bool ExecuteAction(TBasicAction*) { return false; }
  virtual TClass DefaultValuesProviderClass() const { return TqvCustomEditDefaultValuesProvider::StaticClass(); }
  virtual void HandleUnfocusedChange() {}
  virtual bool UpdateAction(TBasicAction*) { return false; }
  virtual void UpdateDisplayValue();
  virtual void RefreshBinding() {}

  IqvEditDefaultValuesProvider* GetDefaultsProvider();
  bool HasData();

private:
  TqvCustomEditDefaultValuesProvider* Provider();

  TqvCustomEdit* edit_;
  std::unique_ptr<TqvCustomEditDefaultValuesProvider> provider_;
};

// What an editor asks of the inner control it hosts (the text editors' inner edit).
class IqvCustomInnerEdit : public IqvContainerInnerControl {
public:
  // The window class's own procedure, past every override of the control.
  virtual LRESULT CallDefWndProc(UINT Msg, WPARAM WParam, LPARAM LParam) = 0;
  virtual Variant GetEditValue() = 0;
  virtual TNotifyEvent GetOnChange() = 0;
  virtual bool GetReadOnly() = 0;
  virtual void LockBounds(bool ALock) = 0;
  // Focuses the control without selecting its text.
  virtual void SafelySetFocus() = 0;
  virtual void SetEditValue(const Variant& Value) = 0;
  virtual void SetParent(TWinControl* AParent) = 0;
  virtual void SetOnChange(const TNotifyEvent& Value) = 0;
  virtual void SetReadOnly(bool Value) = 0;
};

// Offered by an inner control whose IqvCustomInnerEdit is a helper object of its own.
class IqvInnerEditHelper {
public:
  virtual ~IqvInnerEditHelper() = default;
  virtual IqvCustomInnerEdit* GetHelper() = 0;
};

// The mouse-wheel cursor editors show (the program's cursor resource "QVEDIT_MOUSEWHEEL").
inline constexpr TCursor crqvEditMouseWheel = TCursor(4101);

using TqvNavigationKeyEvent = TEvent<void(TObject* Sender, Word& Key, TShiftState Shift)>;

// The control every editor derives from: an edit value and a display text, its settings object
// (or a repository item's), validation with its error shown, modifications, posting, keys, and
// the buttons of its view info with their clicks. The base has no text of its own: descendants
// give the display text and its conversion to the edit value; the base fixes when they are called.
class TqvCustomEdit : public TqvContainer, public IqvRepositoryItemUser {
  VCL_DECLARE_CLASS(TqvCustomEdit, TqvContainer)
public:
  explicit TqvCustomEdit(TComponent* AOwner) : TqvCustomEdit(AOwner, false) {}
  TqvCustomEdit(TComponent* AOwner, bool AIsInplace);
  ~TqvCustomEdit() override;
  static void DescribePublished(TPublishedInfo& P);
  void Loaded() override;

  // The settings object in force: the repository item's when one is linked, else the own.
  TqvCustomEditProperties* GetActiveProperties();
  TqvCustomEditProperties* GetProperties();
  void SetProperties(TqvCustomEditProperties* Value) { GetProperties()->Assign(Value); }
  TqvEditRepositoryItem* GetRepositoryItem() const { return repositoryItem_; }
  void SetRepositoryItem(TqvEditRepositoryItem* Value);
  TqvCustomEditViewInfo* GetEditViewInfo();
  TqvEditDataBinding* GetDataBinding();
  bool GetAutoSize() const { return autoSize_; }
  const Variant& GetEditValueField() const { return editValue_; }
  Variant GetEditValue() {
    Variant v;
    GetEditValue(v);
    return v;
  }
  String GetDisplayText() {
    String s;
    GetDisplayText(s);
    return s;
  }
  bool IsModified() const { return modified_; }
  bool IsChangedSinceEnter() const { return changedSinceEnter_; }
  bool IsEditValueValidated() const { return editValueValidated_; }
  bool IsValidating() const { return validating_; }
  bool IsInplace() override { return isInplace_; }
  TqvEditStyle* GetEditStyle() { return static_cast<TqvEditStyle*>(GetStyle()); }
  TqvEditStyle* GetEditStyleFocused() { return static_cast<TqvEditStyle*>(GetStyleFocused()); }
  TqvEditStyle* GetEditStyleDisabled() { return static_cast<TqvEditStyle*>(GetStyleDisabled()); }
  TqvEditStyle* GetEditStyleHot() { return static_cast<TqvEditStyle*>(GetStyleHot()); }

  bool ValidateEdit(bool ARaiseExceptionOnError);
  void PostEditValue(bool AValidateFirst);
  bool CanPostEditValue();
  bool DoEditing();
  void DoChange();
  void DoEditValueChanged();
  void DoPopupClosed(Integer AReason);
  void DoPostEditValue() { onPostEditValue_(this); }
  void DoValidateEvent(Variant& ADisplayValue, String& AErrorText, bool& AError);
  bool HasChangeHandlers();
  bool HasEditValueChangedHandlers();
  bool HasValidateHandlers();
  void SetModified(bool Value);
  void SetChangedSinceEnter(bool Value);
  void SaveModified();
  void RestoreModified();
  void MarkUserChange();
  void LockChangeEvents(bool ALock, bool AInvokeChangedOnUnlock = true);
  bool IsChangeEventsLocked() const;
  bool HoldChangeEvents(const std::function<void()>& AStep);
  void LockClick(bool ALock);
  void LockEditing(bool ALock);
  Integer GetButtonIndexAt(const TPoint& P);
  Integer GetDefaultButtonIndex();
  bool ClickButtonByAccel(char16_t ACharCode);
  bool IsClearOrDefaultButtonKey(Word Key, TShiftState Shift);
  bool CanHandleMouseWheel(TShiftState Shift);
  bool UsesEditPresentation();
  bool IsStorageBacked();
  void SetTransparentMode(bool Value);
  void CreateHandleIfNeeded();
  void CalculateEditViewInfo(const TPoint& P, Integer AButton, TShiftState AShift, bool AIsMouseEvent);
  void RefreshViewInfoAtCursor();
  // The room kept between the client rectangle and the content (the inner edit), as the first view
  // data of this control gave it; kept for the control's life.
  TRect GetContentOffsets();
  Integer GetCapturedButtonIndex() const { return capturedButtonIndex_; }
  IqvCustomInnerEdit* GetInnerEdit() const { return innerEdit_; }
  // The height once the window exists (an editor sizing itself knows its height only then).
  Integer GetEditHeight();
  bool IsHeightStored();
  bool IsWidthStored();
  void SetName(const String& NewName) override;
  void RequestAlign() override;
  bool IsInnerEditMissing();
  void UpdateInnerReadOnly();
  TqvCustomEditData* GetEditData() const { return editData_; }
  // Held while a value is posted or a drop-down editor closes its popup by Enter or Escape or
  // pastes: settings refreshed meanwhile leave the text to the posting.
  void BeginPosting() { isPosting_ = true; }
  void EndPosting() { isPosting_ = false; }
  bool IsPosting() const { return isPosting_; }

  // IqvRepositoryItemUser
  void ItemRemoved(TqvEditRepositoryItem* AItem) override;
  void ItemPropertiesChanged(TqvEditRepositoryItem* AItem) override;

  // The slots of an editor class.
  virtual void AdjustInnerEdit();
  virtual bool IsAutoHeight() { return autoSize_ && !isInplace_; }
  virtual bool IsAutoWidth() { return GetActiveProperties()->GetButtonsLayout() == blButtonsSizeEditor; }
  virtual bool IsModifyingKey(Word, TShiftState) { return false; }
  virtual bool IsModifyingChar(char16_t) { return false; }
  virtual bool CanModify();
  virtual void InnerEditChanged(TObject* Sender);
  // Makes the inner control of InnerEditClass (nullptr without one).
  virtual IqvCustomInnerEdit* CreateInnerEdit();
  virtual TqvCustomEditViewData* CreateViewData();
  virtual void ClickDefaultButton();
  virtual void DoButtonClick(Integer AButtonIndex);
  virtual void DoButtonDown(Integer) {}
  virtual void DoButtonUp(Integer) {}
  virtual void DoEditKeyDown(Word& Key, TShiftState Shift);
  virtual void DoEditKeyPress(char16_t& Key) { CanKeyPressModify(Key); }
  virtual void DoEditKeyUp(Word&, TShiftState) {}
  virtual void HandleTabKey(TShiftState) {}
  virtual void HandleFocusChange();
  virtual void DoOnChange();
  virtual void DoOnEditValueChanged();
  virtual void GetEditSizeProperties(TqvEditSizeProperties& AProps);
  virtual void GetEmptyEditValue(Variant& AValue) { AValue = Variant::Null(); }
  virtual TClass DataBindingClass() const { return TqvEditDataBinding::StaticClass(); }
  virtual TClass EditDataClass() const { return nullptr; }
  virtual void GetDisplayText(String& AText) { AText.clear(); }
  virtual void GetCurrentEditValue(Variant& AValue);
  virtual void GetEditValue(Variant& AValue) { AValue = editValue_; }
  virtual TClass InnerEditClass() const { return nullptr; }
  virtual void HandleValidationError(const String& AErrorText);
  virtual void EditDataCleared() {}
  virtual void InitializeInnerEdit();
  virtual bool AllowsEditing() { return true; }
  virtual void GetDisplayedEditValue(Variant& AValue) { GetEditValue(AValue); }
  virtual void ApplyDisplayValue(const Variant&) {}
  virtual void InternalSetEditValue(const Variant& AValue, bool AFlag);
  virtual void PostDisplayValue(const Variant& ADisplayValue);
  virtual bool IsActiveControl();
  virtual bool CustomPaintsButtons(TqvCanvas*) { return false; }
  virtual bool AllowsClickWhileLoading() { return false; }
  virtual bool IsDefaultButtonKey(Word Key, TShiftState Shift);
  virtual bool HasEditValue() { return !VarIsNull(GetEditValue()); }
  virtual bool DrawsParentBackground() { return false; }
  virtual bool IsTransparentMode() { return !isInplace_ && transparentMode_; }
  virtual bool IsValidChar(char16_t AChar);
  virtual void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused);
  virtual void ButtonStatesChanged(TqvCustomEditViewInfo* AOldViewInfo);
  virtual void PropertiesChanged(TObject* Sender);
  virtual bool IsEditReadOnly();
  virtual void AfterRepositoryItemChange() {}
  virtual void BeforeRepositoryItemChange() {}
  virtual void Reset();
  void SetAutoSize(bool Value) override;
  virtual void SetEditValue(const Variant& AValue);
  virtual void ChangeEditValue(const Variant& AValue);
  virtual void SetDisplayText(const String&) {}
  virtual void SynchronizeDisplayValue() {}
  virtual void UpdateEditValueFromDisplay() {}
  virtual bool RefreshesOnFocusChange() { return true; }
  virtual void UpdateDrawnValue() {}
  virtual bool CanKeyDownModify(Word& Key, TShiftState Shift);
  virtual bool CanKeyPressModify(char16_t& Key);
  virtual bool HandlesNavigationKeys() { return false; }
  // Sees every message of the inner control's window while it is hooked.
  virtual void InnerEditWndProc(TMessage& Message);
  virtual void HookInnerEditWndProc();
  virtual void UnhookInnerEditWndProc();
  virtual void Activate(TqvCustomEditData*& AEditData);
  virtual void ActivateByKey(char16_t AKey, TqvCustomEditData*& AEditData);
  virtual void ActivateByMouse(TShiftState Shift, Integer X, Integer Y, TqvCustomEditData*& AEditData);
  virtual bool ForwardsActivationKey(char16_t) { return true; }
  virtual void Clear();
  virtual void CopyToClipboard() {}
  virtual bool Deactivate();
  virtual void CutToClipboard() {}
  virtual TClass GetPropertiesClass() const { return TqvCustomEditProperties::StaticClass(); }
  virtual bool IsRepositoryItemAcceptable(TqvEditRepositoryItem* AItem);
  virtual void PasteFromClipboard() {}
  virtual bool ShowsInnerEdit() { return false; }
  virtual void DisplayToEditValue(const Variant&, Variant&, bool) {}
  virtual void SelectAll() {}

  // Overrides of the container.
  TqvContainerStyleClass StyleClass() override { return ContainerStyleClassOf<TqvEditStyle>; }
  TqvContainerViewInfoClass ViewInfoClass() override { return ContainerViewInfoClassOf<TqvCustomEditViewInfo>; }
  TqvContainerStyleValues GetIgnoredStyleValues() override {
    return {svButtonStyle, svButtonTransparency, svPopupBorderStyle, svGradientButtons};
  }
  bool DependsOnParentBackground() override { return DrawsParentBackground() || IsTransparentMode(); }
  bool RefreshContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AMouseEvent) override;
  void AdjustInnerControl() override;
  bool SkipsTabNavigation() override { return true; }
  void FocusInnerControl() override;
  bool IsNativeStyle() override;
  TRect GetBorderExtent() override;

  TqvNavigationKeyEvent GetOnNavigationKey() const { return onNavigationKey_; }
  void SetOnNavigationKey(const TqvNavigationKeyEvent& Value) { onNavigationKey_ = Value; }
  // Tells OnNavigationKey of a key the editor does not consume; the handler may change the key.
  void FireNavigationKey(Word& Key, TShiftState Shift) { onNavigationKey_(this, Key, Shift); }
  TqvEditEditingEvent GetOnEditing() const { return onEditing_; }
  void SetOnEditing(const TqvEditEditingEvent& Value) { onEditing_ = Value; }
  TNotifyEvent GetOnPostEditValue() const { return onPostEditValue_; }
  void SetOnPostEditValue(const TNotifyEvent& Value) { onPostEditValue_ = Value; }
  // Published placeholder under which designers group the settings object's events; never fired.
  TNotifyEvent GetPropertiesEvents() const { return propertiesEvents_; }
  void SetPropertiesEvents(const TNotifyEvent& Value) { propertiesEvents_ = Value; }

  void SetParent(TWinControl* AParent) override;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ReadState(TReader* Reader) override;
  void Paint() override;
  void Click() override;
  void DblClick() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void FocusChanged() override;
  bool CanResize(Integer& NewWidth, Integer& NewHeight) override;
  void WndProc(TMessage& Message) override;
  void CreateHandle() override;
  void GetTabOrderList(std::vector<TWinControl*>& List) override;
  void CalculateAutoSize(Integer& AWidth, Integer& AHeight);
  bool NeedsExitValidation();

public:
  bool IsLoadingOrDestroying() const;

protected:
  // The edit value without conversion or events (a descendant that derives it from its display).
  void StoreEditValue(const Variant& AValue) { editValue_ = AValue; }

  bool UserAction = false;

private:
  TNotifyEvent propertiesEvents_;
  friend class TqvEditChangeEventsCatcher;
  void DoExitValidation(const TComponentLife& ALife);
  void ProcessPendingMessagesAfterError();
  void EnsureInnerEdit();
  void ActivationTimerFired(TObject* Sender);
  // Hears the own settings and gives them the binding's defaults: no repository item governs.
  void UseOwnProperties();

  bool autoSize_ = true;
  Integer capturedButtonIndex_ = -1;
  std::unique_ptr<TqvEditChangeEventsCatcher> changeEventsCatcher_;
  Integer clickLockCount_ = 0;
  bool checkingModify_ = false;
  Integer editingLockCount_ = 0;
  bool hasFocusState_ = false;
  bool creatingHandle_ = false;
  bool editValueValidated_ = false;
  // The character of a key the editor consumed (Esc that restored the value, Enter that was
  // refused): it is swallowed when it arrives, so OnKeyPress never sees it.
  char16_t consumedChar_ = 0;
  bool isInplace_;
  bool isPosting_ = false;
  bool inUpdateWindowShape_ = false;
  bool modified_ = false;
  bool changedSinceEnter_ = false;
  bool validating_ = false;
  Variant editValueAtEnter_;
  std::vector<std::pair<bool, bool>> modifiedStack_;
  TqvEditRepositoryItem* repositoryItem_ = nullptr;
  bool transparentMode_ = false;
  bool focusingForError_ = false;
  std::unique_ptr<TqvEditDataBinding> dataBinding_;
  Variant editValue_;
  std::unique_ptr<TqvCustomEditProperties> properties_;
  TqvEditContentParams contentParams_;
  bool contentParamsCached_ = false;
  IqvCustomInnerEdit* innerEdit_ = nullptr;
  bool innerEditMade_ = false;
  WNDPROC savedInnerWndProc_;
  WNDPROC innerWndProcInstance_;
  TqvCustomEditData* editData_ = nullptr;
  // After a mouse activation in place, a second press within the double-click time is a double click.
  std::unique_ptr<TqvTimer> activationTimer_;

protected:
  TqvNavigationKeyEvent onNavigationKey_;
  TqvEditEditingEvent onEditing_;
  TNotifyEvent onPostEditValue_;
};
