#include "platform/classes/PublishedDescription.h"
#include "report/qelRes.h"
#include "report/qelWindows.h"

VCL_IMPLEMENT_CLASS(TqelSearchDialog)

namespace {

// The search text accepted last, offered again for the life of the program.
String& LastSearchText() {
  static String text;
  return text;
}

}  // namespace

void TqelSearchDialog::DescribePublished(TPublishedInfo& P) {
  using F = TqelSearchDialog;
  P.Field("ReplacePanel", &F::ReplacePanel);
  P.Field("ReplaceL", &F::ReplaceL);
  P.Field("ReplaceE", &F::ReplaceE);
  P.Field("Panel2", &F::Panel2);
  P.Field("TextL", &F::TextL);
  P.Field("TextE", &F::TextE);
  P.Field("Panel3", &F::Panel3);
  P.Field("OkB", &F::OkB);
  P.Field("CancelB", &F::CancelB);
  P.Field("SearchL", &F::SearchL);
  P.Field("CaseCB", &F::CaseCB);
  P.Field("TopCB", &F::TopCB);
  P.Method("FormCreate", &F::FormCreate);
  P.Method("FormShow", &F::FormShow);
  P.Method("FormHide", &F::FormHide);
  P.Method("FormKeyDown", &F::FormKeyDown);
}

void TqelSearchDialog::FormCreate(TObject*) {
  TqelResources* texts = Resources();
  SetCaption(texts->GetTextById(300));
  TextL->SetCaption(texts->GetTextById(301));
  SearchL->SetCaption(texts->GetTextById(302));
  ReplaceL->SetCaption(texts->GetTextById(303));
  TopCB->SetCaption(texts->GetTextById(304));
  CaseCB->SetCaption(texts->GetTextById(305));
  OkB->SetCaption(texts->GetTextById(1));
  CancelB->SetCaption(texts->GetTextById(2));
}

void TqelSearchDialog::FormShow(TObject*) {
  TextE->SetText(LastSearchText());
  SetActiveControl(TextE);
  TextE->SelectAll();
}

void TqelSearchDialog::FormHide(TObject*) {
  if (GetModalResult() == mrOk) LastSearchText() = TextE->GetText();
}

void TqelSearchDialog::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_F1) Resources()->ShowHelp(this);
}
