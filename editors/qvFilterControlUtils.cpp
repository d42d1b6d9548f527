// The filter-edit registry and the helpers' shared behaviour.

#include "editors/qvFilterControlUtils.h"

#include <algorithm>
#include <memory>

#include "editors/qvTextEdit.h"
#include "platform/rtl/CodePage.h"

namespace {
// Made on first use, freed with its last pair or with the unit.
constinit TUnitObject<TqvFilterEditsController> gController;
}  // namespace

constinit TUnit qvFilterControlUtilsUnit("qvFilterControlUtils", {&qvEditUnit}, nullptr, FreeUnitObject<gController>);

const TqvFilterTextEditHelper qvFilterTextEditHelper;

TqvFilterEditsController& GetFilterEditsController() { return gController.MadeIn(qvFilterControlUtilsUnit); }

bool FilterEditsControllerExists() { return gController.Exists(); }

void UnregisterFilterEditHelper(TClass AItemClass, TqvFilterEditHelperClass AHelperClass) {
  if (FilterEditsControllerExists()) GetFilterEditsController().Unregister(AItemClass, AHelperClass);
}

void TqvFilterEditsController::Register(TClass AItemClass, TqvFilterEditHelperClass AHelperClass) {
  TClass key = AItemClass->ClassParent();
  // After the last ancestor of the key and the pairs under the key itself (the newest of those is
  // the one found), before the first descendant.
  auto at = std::find_if(pairs_.begin(), pairs_.end(),
                         [&](const auto& p) { return p.first != key && p.first->InheritsFrom(key); });
  pairs_.insert(at, {key, AHelperClass});
}

void TqvFilterEditsController::Unregister(TClass AItemClass, TqvFilterEditHelperClass AHelperClass) {
  std::erase(pairs_, std::pair<TClass, TqvFilterEditHelperClass>(AItemClass->ClassParent(), AHelperClass));
  if (pairs_.empty() && gController.Exists() && &gController.In(qvFilterControlUtilsUnit) == this) gController.Free();
}

TqvFilterEditHelperClass TqvFilterEditsController::FindHelper(TClass AItemClass) const {
  for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
    if (AItemClass->InheritsFrom(it->first)) return it->second;
  return nullptr;
}

void TqvCustomFilterEditHelper::ClearEditEvents(TqvCustomEditProperties* AProperties) const {
  if (!AProperties) return;
  AProperties->SetOnEditButtonClick({});
  AProperties->SetOnChange({});
  AProperties->SetOnEditValueChanged({});
  AProperties->SetOnValidate({});
}

void TqvCustomFilterEditHelper::PrepareFilterEditor(TqvCustomEdit* AEdit,
                                                    TqvCustomEditProperties* ASourceProperties) const {
  PrepareFilterProperties(AEdit->GetProperties(), ASourceProperties, KeepsButtons());
}

void TqvCustomFilterEditHelper::ReadEditorValue(TqvCustomEdit* AEdit, TqvCustomEditProperties* AEditProperties,
                                                Variant& AValue, String& ADisplayText) const {
  AValue = AEdit->GetEditValue();
  WideString text;
  AEditProperties->GetDisplayText(AValue, text, false);
  ADisplayText = WideToUtf8(text);
}

void TqvCustomFilterEditHelper::AllowedOperators(TqvCustomEditProperties*, TqvValueTypeClass AValueTypeClass,
                                                 TqvFilterOperators& AOperators, bool AExtended) const {
  AOperators.reset();
  for (int op = 1; op <= (AExtended ? 14 : 10); ++op) AOperators.set(size_t(op));
  if (AValueTypeClass && AValueTypeClass->IsTextType()) return;
  AOperators.reset(7);
  AOperators.reset(8);
}

void TqvCustomFilterEditHelper::PrepareFilterProperties(TqvCustomEditProperties* AProperties,
                                                        TqvCustomEditProperties* ASourceProperties,
                                                        bool AKeepButtons) const {
  AProperties->Assign(ASourceProperties);
  AProperties->GetAlignment()->SetHorz(taLeftJustify);
  AProperties->GetAlignment()->SetVert(taTopJustify);
  AProperties->SetBeepOnError(false);
  if (!AKeepButtons) AProperties->GetButtons()->Clear();
  AProperties->SetReadOnly(false);
  AProperties->SetValidateOnEnter(true);
  if (!KeepsDefaultsProvider(ASourceProperties)) AProperties->SetDefaultsProvider(nullptr);
  ClearEditEvents(AProperties);
}

bool TqvCustomFilterEditHelper::CheckFilterValue(TqvValueTypeClass AValueTypeClass, Variant& AValue) const {
  return AValueTypeClass->AcceptVariant(AValue);
}

TClass TqvFilterTextEditHelper::FilterEditorClass() const { return TqvTextEdit::StaticClass(); }

void TqvFilterTextEditHelper::PrepareFilterProperties(TqvCustomEditProperties* AProperties,
                                                      TqvCustomEditProperties* ASourceProperties,
                                                      bool AKeepButtons) const {
  TqvCustomFilterEditHelper::PrepareFilterProperties(AProperties, ASourceProperties, AKeepButtons);
  AProperties->SetAutoSelect(true);
  if (auto* text = dynamic_cast<TqvCustomTextEditProperties*>(AProperties)) {
    text->SetHideSelection(true);
    text->SetViewStyle(0);
  }
}

void TqvFilterTextEditHelper::WriteEditorValue(TqvCustomEdit* AEdit, TqvCustomEditProperties*,
                                               const Variant& AValue) const {
  AEdit->SetEditValue(AValue);
}
