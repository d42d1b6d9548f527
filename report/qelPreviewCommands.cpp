#include <algorithm>

#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/WindowBackend.h"
#include "report/qelPreview.h"
#include "report/qelRes.h"
#include "report/qelWindows.h"
#include "report/qelClassPages.h"

namespace {

// Pages laid out one by one as a build makes them; after these the layout follows in steps.
constexpr Integer kPagesLaidOutAtOnce = 50;

String Zp3Filter() { return Resources()->GetText("clZP3files") + " (*.zp3)|*.zp3"; }

// The program's clock, the one its messages are stamped with.
DWORD ClockNow() { return WindowBackend().GetTickCount(); }

}  // namespace

// ---- Build progress --------------------------------------------------------------------------

void TqelPreview::ProgressStarted(TqelReport* Sender, TqelProgressType, Integer) {
  if (refreshing_) return;
  Clear();
  // A new build forgets which drill-down groups were opened by clicks.
  if (TqelCustomEngine* engine = Sender ? Sender->GetEngine() : nullptr) engine->GetDrillDownKeys()->Clear();
  running_ = true;
  if (TqelPreviewForm* form = HostForm()) form->UpdateControls();
}

void TqelPreview::AddBuiltPage(Integer Index) {
  const TPoint size = GetPreviewPages()->PageSize(Index);
  pageWorkspace_->AddPage(size.X, size.Y);
  pageWorkspace_->CalcPageBounds(FlowWidth(pageWorkspace_));
}

// The step of the later refreshes follows how long the first page took: a fast build refreshes
// rarely.
void TqelPreview::ProgressAdvanced(TqelReport* Sender, TqelProgressType, Integer Progress) {
  if (refreshing_) {
    DoPageChanged();
    return;
  }
  TqelCustomEngine* engine = Sender ? Sender->GetEngine() : nullptr;
  const bool finalPass = engine && engine->IsFinalPass();
  if (finalPass && Progress >= 0 && Progress < kPagesLaidOutAtOnce) AddBuiltPage(Progress);
  if (Progress == 0) {
    SetPageNo(1);
    if (finalPass) UpdatePages();
    if (TqelPreviewForm* form = HostForm()) form->SetCloseCaption("clCancel");
    firstPageTick_ = ClockNow();
  } else if (Progress == 1) {
    const DWORD elapsed = ClockNow() - firstPageTick_;
    refreshStep_ = elapsed < 5 ? 50 : elapsed < 10 ? 20 : 5;
    SetPageNo(1);
    if (finalPass) UpdatePages();
  } else if (Progress > 0 && Progress % refreshStep_ == 0) {
    DoPageChanged();
    if (finalPass) pageWorkspace_->UpdateScrollRanges();
  }
  if (Application) Application->ProcessMessages();
}

void TqelPreview::ProgressStopped(TqelReport*, TqelProgressType, Integer) {
  if (refreshing_) return;
  running_ = false;
  DoPageChanged();
  pageWorkspace_->UpdateScrollRanges();
  thumbnailWorkspace_->UpdateScrollRanges();
  UpdatePages();
  UpdateOutline();
  if (TqelPreviewForm* form = HostForm()) {
    form->SetCloseCaption("clClose");
    form->SetMessage(String());
    form->UpdateControls();
  }
}

// The view stays where it was while the report is built again. A rebuild that fails (its errors
// raised, or a drill-down click while a build runs) still leaves the preview unlocked, showing
// what the pages then hold.
void TqelPreview::RefreshReport() {
  TqelReport* report = GetReport();
  if (!report || sending_) return;
  const TPoint offset = pageWorkspace_->GetOffset();
  const Integer page = pageNo_;
  Lock();
  auto shown = Finally([this, offset, page] {
    pageWorkspace_->SetHorzPosition(offset.X);
    pageWorkspace_->SetVertPosition(offset.Y);
    pageWorkspace_->SetLocked(false);
    pageWorkspace_->Repaint();
    thumbnailWorkspace_->Repaint();
    if (GetPageCount() < page) SetPageNo(1);
  });
  auto refreshing = RaiseFlag(refreshing_);
  ForgetSearch();
  auto laidOut = Finally([this, page] {
    locked_ = false;
    thumbnailWorkspace_->SetLocked(false);
    pageNo_ = GetPageCount() < page ? 1 : page;
    UpdatePages();
    UpdateOutline();
  });
  report->BuildReport(true);
}

// ---- Commands --------------------------------------------------------------------------------

// The print and the export handle messages between their pages: until they end, a person's
// commands that would change the pages wait, and the window stays open (see IsSending).
void TqelPreview::Print() {
  if (IsBusy() || !GetPreviewPages()) return;
  GetPreviewPages()->SetCurrentPage(pageNo_);
  auto sending = RaiseFlag(sending_);
  auto unlock = Finally([this] { Unlock(); });
  GetPreviewPages()->Print();
}

void TqelPreview::Save() {
  if (IsBusy()) return;
  std::unique_ptr<TSaveDialog> dialog(new TSaveDialog(Application));
  dialog->SetFilter(Zp3Filter());
  if (!dialog->Execute()) return;
  pageWorkspace_->Repaint();
  SaveToFile(ChangeFileExt(dialog->GetFileName(), ".zp3"));
}

void TqelPreview::SaveToFile(const String& FileName) {
  if (IsBusy()) return;
  Lock();
  auto unlock = Finally([this] { Unlock(); });
  ShowMessage(Resources()->GetText("clSaving"));
  GetPreviewPages()->SaveToFile(FileName);
}

void TqelPreview::Load() {
  if (IsBusy()) return;
  std::unique_ptr<TOpenDialog> dialog(new TOpenDialog(Application));
  dialog->SetFilter(Zp3Filter());
  dialog->SetOptions(dialog->GetOptions() << ofHideReadOnly);
  if (!dialog->Execute()) return;
  pageWorkspace_->Repaint();
  LoadFromFile(dialog->GetFileName());
}

void TqelPreview::LoadFromFile(const String& FileName) {
  if (IsBusy()) return;
  Lock();
  auto shown = Finally([this] {
    UpdateOutline();
    Unlock();
    SetPageNo(1);
  });
  ForgetSearch();
  ShowMessage(Resources()->GetText("clLoading"));
  GetPreviewPages()->LoadFromFile(FileName, true);
}

void TqelPreview::Export(TqelCustomExportFilter* Filter) {
  if (IsBusy()) return;
  GetPreviewPages()->SetCurrentPage(pageNo_);
  auto sending = RaiseFlag(sending_);
  auto unlock = Finally([this] { Unlock(); });
  GetPreviewPages()->Export(Filter);
}

void TqelPreview::PageSetupDialog() {
  if (IsBusy() || !GetPreviewPages() || !GetReport()) return;
  TqelReportPage* page = pageNo_ >= 1 && pageNo_ <= GetPageCount() ? GetPreviewPages()->Page(pageNo_ - 1) : nullptr;
  if (!page) return;
  std::unique_ptr<TqelPageSettingsForm> form(New<TqelPageSettingsForm>(Application));
  form->SetPage(page);
  form->SetReport(GetReport());
  if (form->ShowModal() != mrOk) return;
  if (!form->IsApplyToAllPages()) {
    Lock();
    auto unlock = Finally([this] { Unlock(); });
    GetPreviewPages()->ModifyPage(pageNo_ - 1, page);
    return;
  }
  TqelReport* report = GetReport();
  for (Integer i = 0; i < report->PagesCount(); ++i) {
    auto* design = dynamic_cast<TqelReportPage*>(report->Pages(i));
    if (!design) continue;
    design->SetOrientation(page->GetOrientation());
    design->SetPaperWidth(page->GetPaperWidth());
    design->SetPaperHeight(page->GetPaperHeight());
    design->SetPaperSize(page->GetPaperSize());
    design->SetLeftMargin(page->GetLeftMargin());
    design->SetTopMargin(page->GetTopMargin());
    design->SetRightMargin(page->GetRightMargin());
    design->SetBottomMargin(page->GetBottomMargin());
  }
  report->BuildReport(true);
}

void TqelPreview::Clear() {
  if (IsBusy() || !GetPreviewPages()) return;
  Lock();
  {
    auto unlock = Finally([this] { Unlock(); });
    ForgetSearch();
    GetPreviewPages()->Clear();
  }
  UpdateOutline();
  SetPageNo(0);
  pageWorkspace_->SetHorzRange(0);
  pageWorkspace_->SetVertRange(0);
}

void TqelPreview::AddPage() {
  if (IsBusy() || !GetPreviewPages()) return;
  GetPreviewPages()->AddEmptyPage(pageNo_ - 1);
  UpdatePages();
  SetPageNo(pageNo_);
}

void TqelPreview::DeletePage() {
  if (IsBusy() || !GetPreviewPages() || pageNo_ < 1) return;
  GetPreviewPages()->DeletePage(pageNo_ - 1);
  if (GetPageCount() <= pageNo_) SetPageNo(pageNo_ - 1);
  UpdatePages();
  DoPageChanged();
}

void TqelPreview::Cancel() {
  if (GetReport()) GetReport()->SetTerminated(true);
}

void TqelPreview::CancelIfRunning() {
  if (running_) Cancel();
}
