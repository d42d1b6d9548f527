// Prepared pages handed to an export filter page by page, band by band.
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"
#include "report/qelPreviewPages.h"
#include "report/qelRes.h"
#include "report/qelUtils.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassMemo.h"
#include "report/qelClassGraphicViews.h"

VCL_IMPLEMENT_CLASS(TqelCustomExportFilter)

bool TqelPreviewPages::Export(TqelCustomExportFilter* Filter) {
  copyNumber_ = 0;
  if (!Filter) return false;
  TqelReport* report = GetReport();
  Filter->SetReport(report);
  if (Filter->IsShowDialog() && Filter->ShowModal() != mrOk) return false;
  if (Filter->IsCurrentPage()) Filter->SetPageNumbers(GetCurrentPageNumbers());
  report->SetTerminated(false);
  try {
    ExportPages(Filter);
    return true;
  } catch (const Exception& e) {
    report->GetErrors()->Add(e.GetMessage());
    // What the list held before (the build's problems) was reported by the build already.
    ShowReportError(report, Resources()->GetText("clErrors") + "\r\n" + e.GetMessage());
    return false;
  }
}

void TqelPreviewPages::ExportPages(TqelCustomExportFilter* Filter) {
  TqelReport* report = GetReport();
  TStringList pageList;
  ParseSelectedPages(Filter->GetPageNumbers(), &pageList, Count());
  if (!Filter->Start()) return;
  TqelCustomPreview* preview = report->GetPreview();
  if (preview) {
    preview->Invalidate();
    preview->Lock();
  }
  const bool progress = Filter->IsShowProgress();
  if (progress) report->DoProgressStart(ptExporting);
  auto finish = Finally([&] {
    // The preview's lock is its caller's to release.
    if (preview) preview->Invalidate();
    if (progress) report->DoProgressStop(ptExporting);
    Filter->Finish();
  });
  for (Integer i = 0; i < Count() && !report->IsTerminated(); ++i) {
    ExportPage(Filter, i, &pageList);
    if (Application) Application->ProcessMessages();
  }
}

void TqelPreviewPages::ExportPage(TqelCustomExportFilter* Filter, Integer Index, const TStrings* PageList) {
  if (PageList->GetCount() > 0 && PageList->IndexOf(IntToStr(Index + 1)) < 0) return;
  TqelReportPage* page = Page(Index);
  if (!page) return;
  GetReport()->DoProgress(ptExporting, Index + 1);
  Filter->StartPage(page, Index);
  const bool mirrored = page->IsMirrorMargins() && Index % 2 == 1;
  page->SetLeft((mirrored ? page->GetRightMargin() : page->GetLeftMargin()) * kqelMillimetre);
  page->SetTop(page->GetTopMargin() * kqelMillimetre);
  // The preview draws the page from where it stands: it goes back there also when the filter
  // fails part-way.
  auto putBack = Finally([this, page] {
    if (GetReport()->GetPreview())
      page->SetBounds(0, 0, page->GetWidth(), page->GetHeight());
    else
      ClearPageCache();
  });
  ExportBackground(Filter, page);
  const bool suppress = Filter->IsSuppressPageHeadersFooters();
  for (TqelComponent* band : std::vector<TqelComponent*>(page->GetObjects())) {
    if (suppress && ((dynamic_cast<TqelPageHeader*>(band) && Index > 0) ||
                     (dynamic_cast<TqelPageFooter*>(band) && Index < Count() - 1)))
      continue;
    ExportObject(Filter, band);
    for (TqelComponent* object : std::vector<TqelComponent*>(band->GetObjects())) ExportObject(Filter, object);
  }
  Filter->FinishPage(page, Index);
}

void TqelPreviewPages::ExportBackground(TqelCustomExportFilter* Filter, TqelReportPage* Page) {
  TqelPictureView background(nullptr);
  background.SetName("_pagebackground");
  background.SetColor(Page->GetColor());
  background.SetFrame(Page->GetFrame());
  background.SetPicture(Page->GetBackPicture());
  background.SetStretched(true);
  background.SetKeepAspectRatio(false);
  background.SetBounds(Page->GetLeft(), Page->GetTop(),
                       Page->GetWidth() - (Page->GetLeftMargin() + Page->GetRightMargin()) * kqelMillimetre,
                       Page->GetHeight() - (Page->GetTopMargin() + Page->GetBottomMargin()) * kqelMillimetre);
  Filter->ExportObject(&background);
}

void TqelPreviewPages::ExportObject(TqelCustomExportFilter* Filter, TqelComponent* Object) {
  if (auto* memo = dynamic_cast<TqelCustomMemoView*>(Object)) {
    if (memo->GetHighlight()->IsActive()) memo->SetFont(memo->GetHighlight()->GetFont());
    memo->SetPageTotal(Count());
    memo->SetCopyNumber(1);
    memo->ReplacePageTotals();
    if (memo->IsAutoWidth()) memo->SetWidth(memo->CalcWidth());
  }
  Filter->ExportObject(Object);
}
