// Prepared pages sent to the selected printer: the page-by-page pass (also scaled to a sheet),
// big pages split over several sheets and small pages joined on one, with copies, collation,
// page ranges, odd or even pages and reverse order.
#include <cmath>
#include <memory>

#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"
#include "report/qelPreviewPages.h"
#include "report/qelPrintDialog.h"
#include "report/qelPrinter.h"
#include "report/qelRes.h"
#include "report/qelUtils.h"

namespace {

constexpr Extended kPrintMillimetresPerInch = 25.4;
constexpr Extended kPrintScreenDpi = 96;
// Split pieces overlap by this much, across and down (millimetres).
constexpr Extended kPieceOverlap = 3;
// A remainder this long (millimetres) needs a piece of its own.
constexpr Extended kPieceRemainder = 11;

// How many lengths B it takes to cover A: the whole ones, and one more for a remainder that
// matters; otherwise the nearest count.
Integer PieceCount(Extended A, Extended B) {
  const Integer whole = Integer(Trunc(A / B));
  if (A - whole * B >= kPieceRemainder) return whole + 1;
  return Integer(Round(A / B));
}

// The pieces across and down, in the frame of the sheet as it is laid; the sheet is turned when
// that takes fewer of them.
struct TPieces {
  Integer Across = 0;
  Integer Down = 0;
  bool Turned = false;
};

// Splitting lays pieces of the page over sheets, joining lays pages over a sheet; the counts are
// those of the sheet as it is laid, upright or turned.
TPieces CountPieces(Extended PageWidth, Extended PageHeight, Extended SheetWidth, Extended SheetHeight, bool Join) {
  auto count = [Join](Extended Page, Extended Sheet) {
    return Join ? PieceCount(Sheet, Page) : PieceCount(Page, Sheet);
  };
  const TPieces upright{count(PageWidth, SheetWidth), count(PageHeight, SheetHeight), false};
  const TPieces turned{count(PageWidth, SheetHeight), count(PageHeight, SheetWidth), true};
  return turned.Across * turned.Down < upright.Across * upright.Down ? turned : upright;
}

// The settings last given to the printer, so that a page with the same ones does not reset it.
struct TAppliedSettings {
  Integer Paper = 0;
  Integer Width = 0, Height = 0;  // whole millimetres
  Integer Bin = 0;
  TPrinterOrientation Orientation = poPortrait;
  TqelDuplexMode Duplex = dmNone;

  bool operator==(const TAppliedSettings&) const = default;
};

// One call of Print, from the first sheet to the end of the job.
class TPrintRun {
public:
  TPrintRun(TqelPreviewPages* Pages, TqelCustomPrinter* Printer, TqelDuplexMode DialogDuplex)
      : pages_(Pages),
        report_(Pages->GetReport()),
        options_(report_->GetPrintOptions()),
        printer_(Printer),
        dialogDuplex_(DialogDuplex) {}

  // Takes the sheet of the non-default modes from the printer.
  void PrepareSheet();
  void Run();

private:
  void RunCopies();
  void RunPass();
  // The pages that pass the filter, first to last or the other way round, until a cancel.
  void EachPage(void (TPrintRun::*Print)(Integer));
  void PrintPage(Integer Index);
  void SplitPage(Integer Index);
  void JoinPass();
  // The page is printed: in the page list, and odd or even as asked.
  bool Passes(Integer Index) const;
  bool InPageList(Integer Index) const;
  // Re-created, with a paper size the modes that divide by it can use.
  TqelReportPage* PageForSheets(Integer Index);
  void StartPageCopies(Integer Index);
  Integer BinOf(TqelReportPage* Page, Integer Index) const;
  TqelDuplexMode DuplexOf(TqelReportPage* Page) const;
  void StartJob();
  void AbortJob();
  // The messages waiting are handled (a cancel among them), the cache emptied.
  void SheetDone();
  Extended DotsX(Extended Millimetres) const {
    return Millimetres * printer_->GetResolution().X / kPrintMillimetresPerInch;
  }
  Extended DotsY(Extended Millimetres) const {
    return Millimetres * printer_->GetResolution().Y / kPrintMillimetresPerInch;
  }
  double TrueScaleX() const { return printer_->GetResolution().X / kPrintScreenDpi; }
  double TrueScaleY() const { return printer_->GetResolution().Y / kPrintScreenDpi; }

  TqelPreviewPages* pages_;
  TqelReport* report_;
  TqelPrintOptions* options_;
  TqelCustomPrinter* printer_;
  TqelDuplexMode dialogDuplex_;
  TStringList pageList_;
  Integer pageCount_ = 0;
  bool started_ = false;
  Integer printedInPass_ = 0;
  Integer currentCopy_ = 1;
  TAppliedSettings applied_;
  bool lastTurned_ = false;
  Extended sheetWidth_ = 0, sheetHeight_ = 0;
};

void TPrintRun::PrepareSheet() {
  if (options_->GetPrintMode() == pmDefault) return;
  printer_->ApplyPaper(options_->GetPrintOnSheet(), poPortrait, 0, 0);
  sheetWidth_ = printer_->GetSheetWidth();
  sheetHeight_ = printer_->GetSheetHeight();
  if (sheetWidth_ <= 0 || sheetHeight_ <= 0)
    throw Exception(Format("The sheet (paper %d) has no size to print on", {options_->GetPrintOnSheet()}));
}

void TPrintRun::Run() {
  pageCount_ = pages_->Count();
  ParseSelectedPages(options_->GetPageNumbers(), &pageList_, pageCount_);
  pages_->ClearPageCache();
  report_->SetTerminated(false);
  report_->DoProgressStart(ptPrinting);
  auto stopProgress = Finally([&] { report_->DoProgressStop(ptPrinting); });
  // A run that fails leaves no half-printed job behind.
  auto abandon = OnFailure([&] { AbortJob(); });
  const String name = report_->GetReportOptions()->GetName();
  printer_->SetJobTitle(name.empty() ? report_->GetFileName() : name);
  if (options_->GetCopies() < 1) options_->SetCopies(1);
  RunCopies();
  if (!started_) return;
  started_ = false;
  printer_->EndJob();
}

void TPrintRun::RunCopies() {
  // Joined pages put their copies side by side on the sheets: one pass holds them all.
  if (!options_->IsCollate() || options_->GetPrintMode() == pmJoin) {
    RunPass();
    return;
  }
  for (currentCopy_ = 1; currentCopy_ <= options_->GetCopies() && !report_->IsTerminated(); ++currentCopy_) {
    RunPass();
    // The next copy starts on the front of a sheet.
    const bool twoSided = applied_.Duplex == dmVertical || applied_.Duplex == dmHorizontal;
    if (started_ && twoSided && printedInPass_ % 2 == 1 && !report_->IsTerminated()) {
      printer_->StartSheet();
      printer_->EndSheet();
    }
  }
}

void TPrintRun::RunPass() {
  printedInPass_ = 0;
  switch (options_->GetPrintMode()) {
    case pmDefault:
    case pmScale: EachPage(&TPrintRun::PrintPage); break;
    case pmSplit: EachPage(&TPrintRun::SplitPage); break;
    case pmJoin: JoinPass(); break;
  }
}

bool TPrintRun::InPageList(Integer Index) const {
  return pageList_.GetCount() == 0 || pageList_.IndexOf(IntToStr(Index + 1)) >= 0;
}

bool TPrintRun::Passes(Integer Index) const {
  const bool odd = (Index + 1) % 2 == 1;
  switch (options_->GetPrintPages()) {
    case ppOdd:
      if (!odd) return false;
      break;
    case ppEven:
      if (odd) return false;
      break;
    case ppAll: break;
  }
  return InPageList(Index);
}

TqelReportPage* TPrintRun::PageForSheets(Integer Index) {
  TqelReportPage* page = pages_->Page(Index);
  if (page && (page->GetPaperWidth() <= 0 || page->GetPaperHeight() <= 0))
    throw Exception(Format("Page %d has no paper size and cannot be printed on sheets", {Index + 1}));
  return page;
}

void TPrintRun::StartPageCopies(Integer Index) {
  pages_->SetCopyNumber(options_->IsCollate() ? currentCopy_ : 1);
  if (report_->GetOnPrintPage()) report_->GetOnPrintPage()(Index, pages_->GetCopyNumber());
}

Integer TPrintRun::BinOf(TqelReportPage* Page, Integer Index) const {
  return Index == 0 ? Page->GetBin() : Page->GetBinOtherPages();
}

TqelDuplexMode TPrintRun::DuplexOf(TqelReportPage* Page) const {
  return dialogDuplex_ != dmNone ? dialogDuplex_ : Page->GetDuplex();
}

void TPrintRun::StartJob() {
  if (started_) return;
  printer_->StartJob();
  started_ = true;
}

void TPrintRun::AbortJob() {
  if (!started_) return;
  started_ = false;
  printer_->AbortJob();
}

void TPrintRun::SheetDone() {
  if (Application) Application->ProcessMessages();
  ++printedInPass_;
  pages_->ClearPageCache();
}

// ---- page by page, at true size or scaled to the sheet ----

void TPrintRun::EachPage(void (TPrintRun::*Print)(Integer)) {
  const bool reverse = options_->IsReverse();
  for (Integer n = 0; n < pageCount_; ++n) {
    const Integer index = reverse ? pageCount_ - 1 - n : n;
    if (!Passes(index)) continue;
    if (report_->IsTerminated()) {
      AbortJob();
      return;
    }
    (this->*Print)(index);
  }
}

void TPrintRun::PrintPage(Integer Index) {
  const bool scale = options_->GetPrintMode() == pmScale;
  TqelReportPage* page = scale ? PageForSheets(Index) : pages_->Page(Index);
  if (!page) return;
  const Integer copies = options_->IsCollate() ? 1 : options_->GetCopies();
  StartPageCopies(Index);
  TAppliedSettings settings;
  settings.Paper = scale ? options_->GetPrintOnSheet() : page->GetPaperSize();
  if (!scale) {
    settings.Width = Integer(Round(page->GetPaperWidth()));
    settings.Height = Integer(Round(page->GetPaperHeight()));
  }
  settings.Bin = BinOf(page, Index);
  settings.Orientation = page->GetOrientation();
  settings.Duplex = DuplexOf(page);
  if (!started_ || !(settings == applied_)) {
    if (scale) {
      printer_->ApplyJobSettings(settings.Paper, settings.Orientation, sheetWidth_, sheetHeight_, settings.Bin,
                                 settings.Duplex + 1, copies);
      sheetWidth_ = printer_->GetSheetWidth();
      sheetHeight_ = printer_->GetSheetHeight();
    } else {
      printer_->ApplyJobSettings(settings.Paper, settings.Orientation, page->GetPaperWidth(), page->GetPaperHeight(),
                                 settings.Bin, settings.Duplex + 1, copies);
    }
  }
  StartJob();
  printer_->StartSheet();
  double x = 1, y = 1;
  if (scale) {
    x = sheetWidth_ / page->GetPaperWidth();
    y = sheetHeight_ / page->GetPaperHeight();
    pages_->SetPrintScale(std::min(x, y));
  }
  pages_->DrawPage(Index, printer_->GetCanvas(), TrueScaleX() * x, TrueScaleY() * y, -DotsX(printer_->GetLeftOffset()),
                   -DotsY(printer_->GetTopOffset()));
  report_->DoProgress(ptPrinting, Index + 1);
  printer_->EndSheet();
  applied_ = settings;
  SheetDone();
}

// ---- big pages split over sheets ----

void TPrintRun::SplitPage(Integer Index) {
  TqelReportPage* page = PageForSheets(Index);
  if (!page) return;
  StartPageCopies(Index);
  const TPieces pieces = CountPieces(page->GetPaperWidth(), page->GetPaperHeight(), sheetWidth_, sheetHeight_, false);
  if (!started_ || pieces.Turned != lastTurned_)
    printer_->ApplyJobSettings(options_->GetPrintOnSheet(), pieces.Turned ? poLandscape : poPortrait, sheetWidth_,
                               sheetHeight_, BinOf(page, Index), DuplexOf(page) + 1,
                               options_->IsCollate() ? 1 : options_->GetCopies());
  StartJob();
  const Extended width = pieces.Turned ? sheetHeight_ : sheetWidth_;
  const Extended height = pieces.Turned ? sheetWidth_ : sheetHeight_;
  const Extended left = printer_->GetLeftOffset(), top = printer_->GetTopOffset();
  const Extended right = printer_->GetRightOffset(), bottom = printer_->GetBottomOffset();
  Extended offsetY = -top;
  for (Integer row = 0; row < pieces.Down; ++row) {
    Extended offsetX = -left;
    for (Integer column = 0; column < pieces.Across; ++column) {
      printer_->StartSheet();
      pages_->DrawPage(Index, printer_->GetCanvas(), TrueScaleX(), TrueScaleY(), DotsX(offsetX), DotsY(offsetY));
      printer_->EndSheet();
      offsetX -= width - right - kPieceOverlap - (column == 0 ? 0 : left);
    }
    offsetY -= height - bottom - kPieceOverlap - (row == 0 ? 0 : top);
  }
  lastTurned_ = pieces.Turned;
  report_->DoProgress(ptPrinting, Index + 1);
  SheetDone();
}

// ---- small pages joined on sheets ----

void TPrintRun::JoinPass() {
  std::vector<Integer> indexes;
  for (Integer i = 0; i < pageCount_; ++i)
    if (InPageList(i)) indexes.push_back(i);
  if (indexes.empty()) return;
  TqelReportPage* first = PageForSheets(indexes[0]);
  if (!first) return;
  const Extended pageWidth = first->GetPaperWidth(), pageHeight = first->GetPaperHeight();
  const TPieces cells = CountPieces(pageWidth, pageHeight, sheetWidth_, sheetHeight_, true);
  // A sheet that holds no page would be started for ever.
  if (cells.Across <= 0 || cells.Down <= 0)
    throw Exception("A page of " + FloatToStr(pageWidth) + " x " + FloatToStr(pageHeight) +
                    " mm does not fit on the sheet of " + FloatToStr(sheetWidth_) + " x " + FloatToStr(sheetHeight_) +
                    " mm");
  printer_->ApplyJobSettings(options_->GetPrintOnSheet(), cells.Turned ? poLandscape : poPortrait, sheetWidth_,
                             sheetHeight_, first->GetBin(), DuplexOf(first) + 1, 1);
  StartJob();
  const Extended cellWidth = DotsX(pageWidth), cellHeight = DotsY(pageHeight);
  const Extended originX = -DotsX(printer_->GetLeftOffset()), originY = -DotsY(printer_->GetTopOffset());
  const Integer copies = options_->GetCopies();
  size_t next = 0;
  while (next < indexes.size()) {
    printer_->StartSheet();
    Integer copy = 0, last = indexes[next];
    for (Integer cell = 0; cell < cells.Across * cells.Down; ++cell) {
      if (copy == 0) {
        if (next == indexes.size()) break;
        last = indexes[next++];
      }
      pages_->SetCopyNumber(copy + 1);
      pages_->DrawPage(last, printer_->GetCanvas(), TrueScaleX(), TrueScaleY(),
                       originX + (cell % cells.Across) * cellWidth, originY + (cell / cells.Across) * cellHeight);
      copy = (copy + 1) % copies;
    }
    printer_->EndSheet();
    report_->DoProgress(ptPrinting, last);
    if (Application) Application->ProcessMessages();
    if (report_->IsTerminated()) {
      AbortJob();
      return;
    }
    ++printedInPass_;
    pages_->ClearPageCache();
  }
}

}  // namespace

bool TqelPreviewPages::Print() {
  TqelPrinters* printers = ReportPrinters();
  if (!printers->GetPrintersInstalled()) {
    ErrorMessageBox(Resources()->GetText("clNoPrinters"));
    return false;
  }
  TqelReport* report = GetReport();
  TqelPrintOptions* options = report->GetPrintOptions();
  printScale_ = 1;
  TqelPrintOptions saved;
  saved.Assign(options);
  TqelDuplexMode duplex = dmNone;
  report->SelectPrinter();
  if (options->IsShowDialog()) {
    std::unique_ptr<TqelPrintDialog> dialog(New<TqelPrintDialog>(Application));
    dialog->SetReport(report);
    dialog->SetDuplexMode(duplex);
    if (dialog->ShowModal() != mrOk) {
      copyNumber_ = 0;
      return false;
    }
    duplex = dialog->GetDuplexMode();
  }
  // The options the dialog or the run changed hold for this run only.
  auto restore = Finally([&] {
    if (report->GetOnAfterPrintReport()) report->GetOnAfterPrintReport()(report);
    copyNumber_ = 0;
    options->Assign(&saved);
  });
  TPrintRun run(this, printers->CurrentPrinter(), duplex);
  run.PrepareSheet();
  if (report->GetOnPrintReport()) report->GetOnPrintReport()(report);
  if (TqelCustomPreview* preview = report->GetPreview()) preview->Lock();
  run.Run();
  return true;
}
