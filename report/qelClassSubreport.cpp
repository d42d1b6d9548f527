#include <cmath>

#include "platform/classes/PublishedDescription.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassSubreport.h"
#include "report/qelRes.h"

VCL_IMPLEMENT_CLASS(TqelSubreport)

namespace {

// The name stands this far right of and below the frame's top-left corner.
constexpr Integer kNameIndent = 2;
const TColor kSubreportColor = TColor(0xC0C0C0);

}  // namespace

TqelSubreport::TqelSubreport(TComponent* AOwner) : TqelView(AOwner) {
  GetFrame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  GetFont()->SetName("Tahoma");
  GetFont()->SetSize(8);
  SetColor(kSubreportColor);
  // The embedded page's output stands in for the subreport in prepared pages.
  SetComponentFlags(GetComponentFlags() & ~cfShownInPrepared);
}

TqelSubreport::~TqelSubreport() { SetPage(nullptr); }

void TqelSubreport::DescribePublished(TPublishedInfo& P) {
  using S = TqelSubreport;
  P.Property("Page", &S::GetPage, &S::SetPage);
  P.Property("PrintOnParent", &S::IsPrintOnParent, &S::SetPrintOnParent).Default(false);
}

String TqelSubreport::GetDescription() { return Resources()->GetText("obSubRep"); }

void TqelSubreport::SetPage(TqelReportPage* Value) {
  if (page_) {
    page_->RemoveFreeNotification(this);
    if (page_->GetSubReport() == this) page_->SetSubReport(nullptr);
  }
  page_ = Value;
  if (!page_) return;
  page_->FreeNotification(this);
  page_->SetSubReport(this);
}

void TqelSubreport::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == page_) page_ = nullptr;
}

void TqelSubreport::Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) {
  inherited::Draw(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  TFont* font = Canvas->GetFont();
  font->Assign(GetFont());
  font->SetHeight(static_cast<Integer>(std::lround(GetFont()->GetHeight() * ScaleY)));
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->TextOut(GetX() + kNameIndent, GetY() + kNameIndent, GetName());
}
