#include <memory>

#include "platform/classes/PublishedDescription.h"
#include "report/qelRes.h"
#include "report/qelWindows.h"

VCL_IMPLEMENT_CLASS(TqelPasswordForm)

void TqelPasswordForm::DescribePublished(TPublishedInfo& P) {
  using F = TqelPasswordForm;
  P.Field("PasswordL", &F::PasswordL);
  P.Field("Image1", &F::Image1);
  P.Field("PasswordE", &F::PasswordE);
  P.Field("OkB", &F::OkB);
  P.Field("CancelB", &F::CancelB);
  P.Method("FormCreate", &F::FormCreate);
}

void TqelPasswordForm::FormCreate(TObject*) {
  TqelResources* texts = Resources();
  SetCaption(texts->GetTextById(5000));
  PasswordL->SetCaption(texts->GetTextById(5001));
  OkB->SetCaption(texts->GetTextById(1));
  CancelB->SetCaption(texts->GetTextById(2));
}

bool AskReportPassword(String& Password) {
  std::unique_ptr<TqelPasswordForm> form(New<TqelPasswordForm>(Application));
  if (form->ShowModal() != mrOk) return false;
  Password = form->PasswordE->GetText();
  return true;
}
