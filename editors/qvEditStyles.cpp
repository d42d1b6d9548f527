// Edit styles and the edit style controller.

#include "editors/qvEdit.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TqvCustomEditStyle)
VCL_IMPLEMENT_CLASS(TqvEditStyle)
VCL_IMPLEMENT_CLASS(TqvEditStyleController)

namespace {

const char* const kEditStyleValueNames[] = {"ButtonStyle", "ButtonTransparency", "PopupBorderStyle", "GradientButtons"};

}  // namespace

TqvCustomEditStyle::TqvCustomEditStyle(TPersistent* AOwner, bool ADirectAccess, TqvContainerStyle* AParentStyle,
                                       TqvContainerStateItem AState)
    : TqvContainerStyle(AOwner, ADirectAccess, AParentStyle, AState) {}

void TqvCustomEditStyle::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqvCustomEditStyle*>(Source);
  if (!source) return TqvContainerStyle::Assign(Source);
  BeginUpdate();
  auto endUpdate = Finally([&] {
    Changed();
    EndUpdate();
  });
  buttonStyle_ = source->buttonStyle_;
  buttonTransparency_ = source->buttonTransparency_;
  gradientButtons_ = source->gradientButtons_;
  popupBorderStyle_ = source->popupBorderStyle_;
  showPopupCloseButton_ = source->showPopupCloseButton_;
  TqvContainerStyle::Assign(Source);
}

bool TqvCustomEditStyle::LookupStyleValueName(TqvContainerStyleValue AValue, String& AName) {
  if (TqvContainerStyle::LookupStyleValueName(AValue, AName)) return true;
  if (AValue < svButtonStyle || AValue >= TqvContainerStyleValue(14)) return false;
  AName = kEditStyleValueNames[AValue - svButtonStyle];
  return true;
}

bool TqvCustomEditStyle::IsValueAssigned(TqvContainerStyleValue AValue) {
  if (AValue < svButtonStyle) return TqvContainerStyle::IsValueAssigned(AValue);
  if (IsDirectAccess()) return GetAssignedValues().Contains(AValue);
  return AssigningEditStyle(AValue) != nullptr;
}

TqvContainerStyleValues TqvCustomEditStyle::GetSharedStyleValues() {
  return TqvContainerStyle::GetSharedStyleValues() +
         TqvContainerStyleValues{svButtonTransparency, svPopupBorderStyle, svGradientButtons};
}

TqvCustomEditStyle* TqvCustomEditStyle::AssigningEditStyle(TqvContainerStyleValue AValue) {
  return dynamic_cast<TqvCustomEditStyle*>(FindAssigningStyle(AValue));
}

template <class V>
void TqvCustomEditStyle::SetEditValue(TqvContainerStyleValue AValue, V TqvCustomEditStyle::*AField, const V& ANew) {
  // The shared values are the normal style's, whichever style of the set is written.
  TqvCustomEditStyle* target = GetSharedStyleValues().Contains(AValue) ? GetNormalStyle() : this;
  const bool assigned = target->GetAssignedValues().Contains(AValue);
  if (assigned && target->*AField == ANew) return;
  target->BeginUpdate();
  auto endUpdate = Finally([target] { target->EndUpdate(); });
  target->*AField = ANew;
  target->SetAssignedValues(target->GetAssignedValues() + TqvContainerStyleValues{AValue});
  target->Changed();
}

TqvEditButtonStyle TqvCustomEditStyle::GetButtonStyle() {
  TqvCustomEditStyle* style = IsDirectAccess() ? this : AssigningEditStyle(svButtonStyle);
  return style ? style->buttonStyle_ : GetDefaultButtonStyle();
}

void TqvCustomEditStyle::SetButtonStyle(TqvEditButtonStyle Value) {
  SetEditValue(svButtonStyle, &TqvCustomEditStyle::buttonStyle_, Value);
}

TqvEditButtonTransparency TqvCustomEditStyle::GetButtonTransparency() {
  TqvCustomEditStyle* style = IsDirectAccess() ? this : GetNormalStyle()->AssigningEditStyle(svButtonTransparency);
  return style ? style->buttonTransparency_ : GetDefaultButtonTransparency();
}

void TqvCustomEditStyle::SetButtonTransparency(TqvEditButtonTransparency Value) {
  SetEditValue(svButtonTransparency, &TqvCustomEditStyle::buttonTransparency_, Value);
}

TqvEditPopupBorderStyle TqvCustomEditStyle::GetPopupBorderStyle() {
  TqvCustomEditStyle* style = IsDirectAccess() ? this : GetNormalStyle()->AssigningEditStyle(svPopupBorderStyle);
  return style ? style->popupBorderStyle_ : GetDefaultPopupBorderStyle();
}

void TqvCustomEditStyle::SetPopupBorderStyle(TqvEditPopupBorderStyle Value) {
  SetEditValue(svPopupBorderStyle, &TqvCustomEditStyle::popupBorderStyle_, Value);
}

bool TqvCustomEditStyle::GetGradientButtons() {
  TqvCustomEditStyle* style = IsDirectAccess() ? this : GetNormalStyle()->AssigningEditStyle(svGradientButtons);
  return style ? style->gradientButtons_ : GetDefaultGradientButtons();
}

void TqvCustomEditStyle::SetGradientButtons(bool Value) {
  SetEditValue(svGradientButtons, &TqvCustomEditStyle::gradientButtons_, Value);
}

TqvEditButtonStyle TqvCustomEditStyle::GetDefaultButtonStyle() {
  return IsBaseStyle() ? btsDefault : GetNormalStyle()->GetButtonStyle();
}
TqvEditButtonTransparency TqvCustomEditStyle::GetDefaultButtonTransparency() {
  return IsBaseStyle() ? ebtNone : GetNormalStyle()->GetButtonTransparency();
}
bool TqvCustomEditStyle::GetDefaultGradientButtons() {
  return IsBaseStyle() ? false : GetNormalStyle()->GetGradientButtons();
}
TqvEditPopupBorderStyle TqvCustomEditStyle::GetDefaultPopupBorderStyle() {
  return IsBaseStyle() ? epbsDefault : GetNormalStyle()->GetPopupBorderStyle();
}

TqvEditStyleController* TqvCustomEditStyle::GetStyleController() {
  return dynamic_cast<TqvEditStyleController*>(TqvContainerStyle::GetStyleController());
}

void TqvCustomEditStyle::SetStyleController(TqvEditStyleController* Value) {
  TqvContainerStyle::SetStyleController(Value);
}

TqvStyleController* TqvCustomEditStyle::GetDefaultStyleController() {
  if (IsDirectAccess()) return nullptr;
  TqvContainer* container = GetContainer();
  if (container && container->IsInplace()) return nullptr;
  return GetDefaultEditStyleController();
}

bool TqvCustomEditStyle::IsEditValueStored(TqvContainerStyleValue AValue) {
  if (IsDirectAccess() || !GetAssignedValues().Contains(AValue)) return false;
  TqvContainer* container = GetContainer();
  String name;
  LookupStyleValueName(AValue, name);
  return !container || IsContainerStyleValueStored(container, name, !IsBaseStyle());
}

void TqvEditStyle::DescribePublished(TPublishedInfo& P) {
  P.Property("BorderStyle", &TqvEditStyle::GetBorderStyle, &TqvEditStyle::SetBorderStyle)
      .Stored(&TqvEditStyle::IsBorderStyleStored);
  P.Property("ButtonStyle", &TqvEditStyle::GetButtonStyle, &TqvEditStyle::SetButtonStyle)
      .Stored(&TqvEditStyle::IsButtonStyleStored);
  P.Property("ButtonTransparency", &TqvEditStyle::GetButtonTransparency, &TqvEditStyle::SetButtonTransparency)
      .Stored(&TqvEditStyle::IsButtonTransparencyStored);
  P.Property("PopupBorderStyle", &TqvEditStyle::GetPopupBorderStyle, &TqvEditStyle::SetPopupBorderStyle)
      .Stored(&TqvEditStyle::IsPopupBorderStyleStored);
  P.Property("StyleController", &TqvEditStyle::GetStyleController, &TqvEditStyle::SetStyleController)
      .Stored(&TqvEditStyle::IsStyleControllerStored);
}

void TqvEditStyleController::DescribePublished(TPublishedInfo& P) {
  P.Property("Style", &TqvEditStyleController::GetStyle, &TqvEditStyleController::SetStyle);
  P.Property("StyleDisabled", &TqvEditStyleController::GetStyleDisabled, &TqvEditStyleController::SetStyleDisabled);
  P.Property("StyleFocused", &TqvEditStyleController::GetStyleFocused, &TqvEditStyleController::SetStyleFocused);
  P.Property("StyleHot", &TqvEditStyleController::GetStyleHot, &TqvEditStyleController::SetStyleHot);
}

TqvContainerStyle* GetControllerStateStyle(TqvStyleController* AController, TqvContainerStateItem AState) {
  return AController->GetStyles()->GetStyleFor(AState);
}
