#include "platform/classes/Filer.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/MessageMap.h"
#include "report/qelWindows.h"

VCL_IMPLEMENT_CLASS(TqelDialogForm)
VCL_IMPLEMENT_MESSAGES(TqelDialogForm)

// The window belongs to nobody: its dialog page frees it.
TqelDialogForm::TqelDialogForm(TComponent* AOwner)
    : TForm(nullptr, CreateNewTag{}), threadSafe_(AOwner && AOwner->GetTag() == ThreadSafeTag) {
  SetOnCloseQuery(TCloseQueryEvent::Bind<&TqelDialogForm::RefuseClose>(this));
}

void TqelDialogForm::DescribeMessages(TMessageMapBuilder<TqelDialogForm>& M) {
  M.On<&TqelDialogForm::WMExitSizeMove>(WM_EXITSIZEMOVE).On<&TqelDialogForm::WMGetDlgCode>(WM_GETDLGCODE);
}

void TqelDialogForm::AfterConstruction() {
  // Reading a form description is not safe beside another thread's reading.
  if (!threadSafe_) ReadComponentRes(UpperCase(ClassName()), this);
  inherited::AfterConstruction();
}

void TqelDialogForm::WMExitSizeMove(TMessage& Message) {
  InheritedMessage<TqelDialogForm>(Message);
  onModify_(this);
}

void TqelDialogForm::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB; }
