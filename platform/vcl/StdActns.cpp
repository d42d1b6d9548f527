#include "platform/vcl/StdActns.h"

#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/StdCtrls.h"

VCL_IMPLEMENT_CLASS(TEditAction)
VCL_IMPLEMENT_CLASS(TEditCut)
VCL_IMPLEMENT_CLASS(TEditCopy)
VCL_IMPLEMENT_CLASS(TEditPaste)
VCL_IMPLEMENT_CLASS(TEditSelectAll)
VCL_IMPLEMENT_CLASS(TEditDelete)

namespace {
TCustomEdit* EditOf(TObject* Target) { return static_cast<TCustomEdit*>(Target); }
}  // namespace

TEditAction::~TEditAction() { SetControl(nullptr); }

void TEditAction::DescribePublished(TPublishedInfo& P) {
  P.Property("Control", &TEditAction::GetControl, &TEditAction::SetControl);
}

void TEditAction::SetControl(TCustomEdit* Value) {
  if (Value == control_) return;
  if (control_) control_->RemoveFreeNotification(this);
  control_ = Value;
  if (control_) control_->FreeNotification(this);
}

bool TEditAction::HandlesTarget(TObject* Target) {
  auto* edit = dynamic_cast<TCustomEdit*>(Target);
  return edit && (!control_ || edit == control_) && edit->Focused();
}

void TEditAction::Notification(TComponent* AComponent, TOperation Operation) {
  TAction::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == control_) control_ = nullptr;
}

void TEditCut::ExecuteTarget(TObject* Target) { EditOf(Target)->CutToClipboard(); }
void TEditCut::UpdateTarget(TObject* Target) {
  TCustomEdit* edit = EditOf(Target);
  SetEnabled(edit->GetSelLength() > 0 && !edit->GetReadOnly());
}

void TEditCopy::ExecuteTarget(TObject* Target) { EditOf(Target)->CopyToClipboard(); }
void TEditCopy::UpdateTarget(TObject* Target) { SetEnabled(EditOf(Target)->GetSelLength() > 0); }

void TEditPaste::ExecuteTarget(TObject* Target) { EditOf(Target)->PasteFromClipboard(); }
void TEditPaste::UpdateTarget(TObject* Target) {
  SetEnabled(Clipboard()->HasFormat(CF_TEXT) && !EditOf(Target)->GetReadOnly());
}

void TEditSelectAll::ExecuteTarget(TObject* Target) { EditOf(Target)->SelectAll(); }
void TEditSelectAll::UpdateTarget(TObject* Target) { SetEnabled(!EditOf(Target)->GetText().empty()); }

void TEditDelete::ExecuteTarget(TObject* Target) { EditOf(Target)->ClearSelection(); }
void TEditDelete::UpdateTarget(TObject* Target) {
  TCustomEdit* edit = EditOf(Target);
  SetEnabled(edit->GetSelLength() > 0 && !edit->GetReadOnly());
}

void RegisterStdActionClasses() {
  RegisterClasses({TEditAction::StaticClass(), TEditCut::StaticClass(), TEditCopy::StaticClass(),
                   TEditPaste::StaticClass(), TEditSelectAll::StaticClass(), TEditDelete::StaticClass()});
}
