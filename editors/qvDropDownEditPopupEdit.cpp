// The popup edit, whose popup shows a control the application supplies, and the start-up of the
// drop-down editors' unit.
#include "editors/qvDropDownEdit.h"

#include "editors/qvEditConsts.h"
#include "editors/qvEditUtils.h"
#include "editors/qvTextEditInternal.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TqvCustomPopupEditProperties)
VCL_IMPLEMENT_CLASS(TqvPopupEditProperties)
VCL_IMPLEMENT_CLASS(TqvCustomPopupEdit)
VCL_IMPLEMENT_CLASS(TqvPopupEdit)

TqvCustomPopupEditProperties::TqvCustomPopupEditProperties(TPersistent* AOwner)
    : TqvCustomDropDownEditProperties(AOwner) {
  // The minimums first, so that the sizes are taken as they stand.
  SetPopupAutoSize(true);
  SetPopupMinHeight(100);
  SetPopupMinWidth(100);
  SetPopupHeight(200);
  SetPopupWidth(250);
  SetPopupSizeable(true);
}

void TqvCustomPopupEditProperties::SetPopupControl(TControl* Value) {
  if (popupControl_ == Value) return;
  if (popupControl_) GetFreeNotificator()->RemoveSender(popupControl_);
  popupControl_ = Value;
  if (popupControl_) GetFreeNotificator()->AddSender(popupControl_);
}

void TqvCustomPopupEditProperties::FreeNotification(TComponent* AComponent) {
  TqvCustomDropDownEditProperties::FreeNotification(AComponent);
  if (AComponent == popupControl_) popupControl_ = nullptr;
}

void TqvCustomPopupEditProperties::Assign(TPersistent* Source) {
  AssignInUpdate<TqvCustomPopupEditProperties, TqvCustomDropDownEditProperties>(
      Source, [&](auto* source) { SetPopupControl(source->popupControl_); });
}

TClass TqvCustomPopupEditProperties::EditClass() const { return TqvPopupEdit::StaticClass(); }

TClass TqvCustomPopupEditProperties::PopupWindowClass() const { return TqvPopupEditPopupWindow::StaticClass(); }

TqvPopupEditProperties::TqvPopupEditProperties(TPersistent* AOwner) : TqvCustomPopupEditProperties(AOwner) {
  SetImmediateDropDown(true);
  SetImmediatePopup(true);
}

void TqvPopupEditProperties::DescribePublished(TPublishedInfo& P) {
  using T = TqvCustomPopupEditProperties;
  using D = TqvCustomDropDownEditProperties;
  const TqvSettingRows& rows = DropDownEditSettingRows();
  DescribeSettingRows(
      P, rows,
      {"Alignment", "AssignedValues", "AutoSelect", "BeepOnError", "ButtonGlyph", "CaseInsensitive", "CharCase",
       "ClearKey", "EchoMode", "HideSelection", "IgnoreMaskBlank", "ImeMode", "ImeName", "ImmediateDropDown"});
  P.Property("ImmediatePopup", &D::GetImmediatePopup, &D::SetImmediatePopup).Default(true);
  DescribeSettingRows(P, rows,
                      {"IncrementalSearch", "LookupItems", "LookupItemsSorted", "MaxLength", "MaskKind", "EditMask",
                       "OEMConvert", "PasswordChar", "PopupAlignment"});
  P.Property("PopupAutoSize", &D::GetPopupAutoSize, &D::SetPopupAutoSize).Default(true);
  P.Property("PopupClientEdge", &D::GetPopupClientEdge, &D::SetPopupClientEdge).Default(false);
  P.Property("PopupControl", &T::GetPopupControl, &T::SetPopupControl);
  P.Property("PopupHeight", &D::GetPopupHeight, &D::SetPopupHeight).Default(200);
  P.Property("PopupMinHeight", &D::GetPopupMinHeight, &D::SetPopupMinHeight).Default(100);
  P.Property("PopupMinWidth", &D::GetPopupMinWidth, &D::SetPopupMinWidth).Default(100);
  P.Property("PopupSizeable", &D::GetPopupSizeable, &D::SetPopupSizeable).Default(true);
  P.Property("PopupSysPanelStyle", &D::GetPopupSysPanelStyle, &D::SetPopupSysPanelStyle).Default(false);
  P.Property("PopupWidth", &D::GetPopupWidth, &D::SetPopupWidth).Default(250);
  DescribeSettingRows(P, rows,
                      {"ReadOnly", "UseLeftAlignmentOnEditing", "ValidateOnEnter", "OnChange", "OnCloseQuery",
                       "OnCloseUp", "OnEditValueChanged", "OnInitPopup", "OnPopup", "OnValidate"});
}

TqvCustomPopupEdit::~TqvCustomPopupEdit() {
  // The popup window is freed with the editor: the control it shows goes home first.
  if (HasOpenPopup()) RestorePopupControl();
}

bool TqvCustomPopupEdit::CanDropDown() { return GetActiveProperties()->GetPopupControl() != nullptr; }

void TqvCustomPopupEdit::DoInitPopup() {
  TControl* control = GetActiveProperties()->GetPopupControl();
  bool circular = control && (control == GetPopupWindow() || control == this);
  for (TWinControl* parent = GetParent(); control && parent && !circular; parent = parent->GetParent())
    circular = control == parent;
  if (circular) throw EqvEditError(EditResString(sqvEditCircularReference));
  TqvCustomDropDownEdit::DoInitPopup();
}

TWinControl* TqvCustomPopupEdit::GetPopupFocusedControl() {
  return dynamic_cast<TWinControl*>(GetActiveProperties()->GetPopupControl());
}

void TqvCustomPopupEdit::GetPopupContentSize(TSize& ASize) {
  TControl* control = GetActiveProperties()->GetPopupControl();
  ASize = control ? TSize{control->GetWidth(), control->GetHeight()} : TSize{0, 0};
}

// Only while the control is in the popup: a popup laid out again after it closed (a form that gets
// its border back is measured anew) must not move the control at home.
void TqvCustomPopupEdit::SetPopupClientBounds(const TRect& R) {
  TControl* control = GetActiveProperties()->GetPopupControl();
  if (control && control->GetParent() == GetPopupWindow())
    control->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

void TqvCustomPopupEdit::SavePopupControlState() {
  TControl* control = GetActiveProperties()->GetPopupControl();
  savedAlign_ = control->GetAlign();
  if (auto* form = dynamic_cast<TCustomForm*>(control)) {
    savedBorderStyle_ = form->GetBorderStyle();
    form->SetBorderStyle(bsNone);
  }
  savedBounds_ = control->GetBoundsRect();
  savedParent_ = control->GetParent();
  savedVisible_ = control->GetVisible();
}

// The control the popup window holds, whatever PopupControl says now: it may have been changed
// or cleared while the popup was open.
TControl* TqvCustomPopupEdit::HeldPopupControl() {
  TqvCustomEditPopupWindow* popup = GetPopupWindow();
  return popup && popup->GetControlCount() > 0 ? popup->GetControl(0) : nullptr;
}

void TqvCustomPopupEdit::SetupPopup() {
  TControl* control = GetActiveProperties()->GetPopupControl();
  TqvCustomEditPopupWindow* popup = GetPopupWindow();
  // A popup set up again while open already holds a control: the same one keeps its saved home,
  // another one goes home before this one is taken in.
  if (TControl* held = HeldPopupControl(); held != control) {
    if (held) RestorePopupControl();
    SavePopupControlState();
  }
  // A closed popup whose setup fails (a handler of the control raising as it is laid out) does not
  // open: the control goes home rather than stay hidden in it.
  auto giveBack = OnFailure([this] {
    if (!HasOpenPopup()) RestorePopupControl();
  });
  control->SetParent(popup);
  control->SetVisible(true);
  TqvCustomDropDownEdit::SetupPopup();
  control->SetAlign(alClient);
}

void TqvCustomPopupEdit::RestorePopupControl() {
  TControl* control = HeldPopupControl();
  if (!control) return;
  control->SetVisible(false);
  GetPopupWindow()->SetFocusedControl(GetPopupWindow());
  control->SetParent(savedParent_);
  control->SetAlign(savedAlign_);
  control->SetBoundsRect(savedBounds_);
  if (auto* form = dynamic_cast<TCustomForm*>(control)) form->SetBorderStyle(savedBorderStyle_);
  control->SetVisible(savedVisible_);
}

void TqvCustomPopupEdit::PopupWindowClosed(TObject* Sender) {
  RestorePopupControl();
  TqvCustomDropDownEdit::PopupWindowClosed(Sender);
}

void TqvCustomPopupEdit::ClosePopupDeferred(Integer AReason) {
  SetCloseReason(AReason);
  PostPopupClose(GetPopupWindow());
}

void TqvPopupEdit::DescribePublished(TPublishedInfo& P) { DescribeTextEditPublished<TqvPopupEdit>(P); }

namespace {

void StartDropDownEdit() {
  GetEditPropertiesRegistry().Register(TqvComboBoxProperties::StaticClass(),
                                       EditResString("ComboBox|Represents the combo box editor"));
  RegisterClass(TqvComboBox::StaticClass());
  GetEditPropertiesRegistry().Register(TqvPopupEditProperties::StaticClass(),
                                       EditResString("PopupEdit|Represents an edit control with a dropdown list"));
  RegisterClass(TqvPopupEdit::StaticClass());
  GetFilterEditsController().Register(TqvComboBoxProperties::StaticClass(), &qvFilterComboBoxHelper);
}

void StopDropDownEdit() { UnregisterFilterEditHelper(TqvComboBoxProperties::StaticClass(), &qvFilterComboBoxHelper); }

}  // namespace

constinit TUnit qvDropDownEditUnit("qvDropDownEdit", {&qvTextEditUnit}, StartDropDownEdit, StopDropDownEdit);

namespace {
// The drop-down editors' classes are known from the program's start.
[[maybe_unused]] const TUnitAtStartUp gDropDownEditAtStartUp(qvDropDownEditUnit);
}  // namespace

void RegisterDropDownEditClasses() { qvDropDownEditUnit.Require(); }
