#include "report/qelPrintDialog.h"

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Files.h"
#include "report/qelPrinter.h"
#include "report/qelRes.h"
#include "report/qelClassOptions.h"
#include "report/qelClassReport.h"

VCL_IMPLEMENT_CLASS(TqelPrintDialog)

namespace {

constexpr Integer kDialogPrinterPicture = 2;  // of the preview's button pictures
constexpr Integer kDialogScreenDpi = 96;

TqelCustomPrinter* DialogPrinter() { return ReportPrinters()->CurrentPrinter(); }

void AddTexts(TComboBox* List, std::initializer_list<const char*> Keys) {
  TStrings* items = List->GetItems();
  items->Clear();
  for (const char* key : Keys) items->Add(Resources()->GetText(key));
}

}  // namespace

void TqelPrintDialog::DescribePublished(TPublishedInfo& P) {
  using F = TqelPrintDialog;
  P.Field("Label12", &F::Label12);
  P.Field("NameL", &F::NameL);
  P.Field("PrintersCB", &F::PrintersCB);
  P.Field("WhereL", &F::WhereL);
  P.Field("WhereL1", &F::WhereL1);
  P.Field("PropButton", &F::PropButton);
  P.Field("FileCB", &F::FileCB);
  P.Field("Label1", &F::Label1);
  P.Field("AllRB", &F::AllRB);
  P.Field("CurPageRB", &F::CurPageRB);
  P.Field("PageNumbersRB", &F::PageNumbersRB);
  P.Field("PageNumbersE", &F::PageNumbersE);
  P.Field("DescrL", &F::DescrL);
  P.Field("Label2", &F::Label2);
  P.Field("CopiesL", &F::CopiesL);
  P.Field("CopiesE", &F::CopiesE);
  P.Field("UpDown1", &F::UpDown1);
  P.Field("CollateCB", &F::CollateCB);
  P.Field("CopiesPB", &F::CopiesPB);
  P.Field("CollateImg", &F::CollateImg);
  P.Field("NonCollateImg", &F::NonCollateImg);
  P.Field("ScaleGB", &F::ScaleGB);
  P.Field("PrintModeCB", &F::PrintModeCB);
  P.Field("PagSizeL", &F::PagSizeL);
  P.Field("PagPageSizeCB", &F::PagPageSizeCB);
  P.Field("OtherGB", &F::OtherGB);
  P.Field("PrintL", &F::PrintL);
  P.Field("PrintPagesCB", &F::PrintPagesCB);
  P.Field("DuplexL", &F::DuplexL);
  P.Field("DuplexCB", &F::DuplexCB);
  P.Field("OrderL", &F::OrderL);
  P.Field("OrderCB", &F::OrderCB);
  P.Field("OkB", &F::OkB);
  P.Field("CancelB", &F::CancelB);
  P.Field("PrintModeIL", &F::PrintModeIL);
  P.Field("FileDlg", &F::FileDlg);
  P.Method("FormCreate", &F::FormCreate);
  P.Method("FormShow", &F::FormShow);
  P.Method("FormCloseQuery", &F::FormCloseQuery);
  P.Method("FormKeyDown", &F::FormKeyDown);
  P.Method("PrintersCBClick", &F::PrintersCBClick);
  P.Method("PrintersCBDrawItem", &F::PrintersCBDrawItem);
  P.Method("PrintModeCBClick", &F::PrintModeCBClick);
  P.Method("PrintModeCBDrawItem", &F::PrintModeCBDrawItem);
  P.Method("PageNumbersEEnter", &F::PageNumbersEEnter);
  P.Method("PageNumbersRBClick", &F::PageNumbersRBClick);
  P.Method("CopiesEKeyPress", &F::CopiesEKeyPress);
  P.Method("CollateCBClick", &F::CollateCBClick);
  P.Method("CopiesPBPaint", &F::CopiesPBPaint);
  P.Method("PropButtonClick", &F::PropButtonClick);
}

void TqelPrintDialog::FormCreate(TObject*) {
  TqelResources* texts = Resources();
  SetCaption(texts->GetTextById(200));
  Label12->SetCaption(texts->GetTextById(201));
  NameL->SetCaption(texts->GetTextById(212));
  WhereL->SetCaption(texts->GetTextById(208));
  PropButton->SetCaption(texts->GetTextById(209));
  FileCB->SetCaption(texts->GetTextById(210));
  Label1->SetCaption(texts->GetTextById(202));
  AllRB->SetCaption(texts->GetTextById(3));
  CurPageRB->SetCaption(texts->GetTextById(4));
  PageNumbersRB->SetCaption(texts->GetTextById(5));
  DescrL->SetCaption(texts->GetTextById(9));
  Label2->SetCaption(texts->GetTextById(205));
  CopiesL->SetCaption(texts->GetTextById(203));
  CollateCB->SetCaption(texts->GetTextById(204));
  ScaleGB->SetCaption(texts->GetTextById(213));
  PagSizeL->SetCaption(texts->GetTextById(214));
  OtherGB->SetCaption(texts->GetTextById(207));
  PrintL->SetCaption(texts->GetTextById(206));
  DuplexL->SetCaption(texts->GetTextById(216));
  OrderL->SetCaption(texts->GetTextById(211));
  OkB->SetCaption(texts->GetTextById(1));
  CancelB->SetCaption(texts->GetTextById(2));
  FillLists();
  PrintModeIL->ResourceLoad(rtBitmap, "QELPRINTMODES", clNone);
  PrintersCB->SetItemHeight(Screen && Screen->GetPixelsPerInch() > kDialogScreenDpi ? 19 : 16);
  PrintersCB->GetItems()->Assign(ReportPrinters()->GetPrinterNames());
  PrintersCB->SetItemIndex(ReportPrinters()->GetSelectedIndex());
  PrintersCBClick(nullptr);
  savedPrinterIndex_ = ReportPrinters()->GetSelectedIndex();
  CopiesPB->Invalidate();
  if (UseRightToLeftReading()) FlipChildren(true);
}

void TqelPrintDialog::FillLists() {
  AddTexts(OrderCB, {"poDirect", "poReverse"});
  AddTexts(PrintPagesCB, {"ppAll", "ppOdd", "ppEven"});
  PrintPagesCB->SetItemIndex(0);
  AddTexts(DuplexCB, {"dupDefault", "dupVert", "dupHorz", "dupSimpl"});
  DuplexCB->SetItemIndex(0);
  AddTexts(PrintModeCB, {"pmDefault", "pmSplit", "pmJoin", "pmScale"});
}

void TqelPrintDialog::FillSheets() {
  TStrings* sheets = PagPageSizeCB->GetItems();
  sheets->Clear();
  sheets->Add(Resources()->GetText("pgDefault"));
  const TStrings* papers = DialogPrinter()->GetPaperList();
  for (Integer i = 0; i < papers->GetCount(); ++i)
    if (i != DialogPrinter()->IndexOfPaperNumber(kPaperCustom)) sheets->Add(papers->Get(i));
}

Integer TqelPrintDialog::SheetPosition(Integer Number) const {
  const TqelCustomPrinter* printer = DialogPrinter();
  const Integer index = printer->IndexOfPaperNumber(Number);
  return index + 1 - (printer->IndexOfPaperNumber(kPaperCustom) < index ? 1 : 0);
}

Integer TqelPrintDialog::SheetPaper(Integer Position) const {
  const TqelCustomPrinter* printer = DialogPrinter();
  if (Position < 1) return printer->PaperNumberAt(-1);
  const Integer index = Position - 1, custom = printer->IndexOfPaperNumber(kPaperCustom);
  return printer->PaperNumberAt(custom >= 0 && custom <= index ? index + 1 : index);
}

void TqelPrintDialog::FormShow(TObject*) {
  const TqelPrintOptions* options = report_->GetPrintOptions();
  UpDown1->SetPosition(SmallInt(options->GetCopies()));
  CopiesE->SetText(IntToStr(options->GetCopies()));
  CollateCB->SetChecked(options->IsCollate());
  PageNumbersE->SetText(options->GetPageNumbers());
  if (!options->GetPageNumbers().empty()) PageNumbersRB->SetChecked(true);
  PrintPagesCB->SetItemIndex(options->GetPrintPages());
  DuplexCB->SetItemIndex(duplexMode_);
  OrderCB->SetItemIndex(options->IsReverse() ? 1 : 0);
  PrintModeCB->SetItemIndex(options->GetPrintMode());
  PrintModeCBClick(nullptr);
  if (options->GetPrintMode() != pmDefault) PagPageSizeCB->SetItemIndex(SheetPosition(options->GetPrintOnSheet()));
}

void TqelPrintDialog::PrintersCBClick(TObject*) {
  Integer remembered = -1;
  if (PagPageSizeCB->GetItemIndex() > 0) remembered = SheetPaper(PagPageSizeCB->GetItemIndex());
  ReportPrinters()->SelectIndex(PrintersCB->GetItemIndex());
  WhereL1->SetCaption(DialogPrinter()->GetPort());
  FillSheets();
  if (remembered < 0 || DialogPrinter()->IndexOfPaperNumber(remembered) < 0)
    PagPageSizeCB->SetItemIndex(0);
  else
    PagPageSizeCB->SetItemIndex(SheetPosition(remembered));
}

void TqelPrintDialog::PrintModeCBClick(TObject*) {
  const bool sheets = PrintModeCB->GetItemIndex() > 0;
  PagPageSizeCB->SetEnabled(sheets);
  if (!sheets)
    PagPageSizeCB->SetItemIndex(0);
  else if (PagPageSizeCB->GetItemIndex() == 0)
    PagPageSizeCB->SetItemIndex(DialogPrinter()->IndexOfPaperNumber(DMPAPER_A4));
}

void TqelPrintDialog::PrintersCBDrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState) {
  TCanvas* canvas = PrintersCB->GetCanvas();
  canvas->FillRect(Rect);
  Resources()->GetPreviewButtonImages()->Draw(canvas, Rect.Left + 2, Rect.Top, kDialogPrinterPicture);
  canvas->TextOut(Rect.Left + 24, Rect.Top + 1, PrintersCB->GetItems()->Get(Index));
}

void TqelPrintDialog::PrintModeCBDrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState) {
  TCanvas* canvas = PrintModeCB->GetCanvas();
  canvas->FillRect(Rect);
  PrintModeIL->Draw(canvas, Rect.Left + 2, Rect.Top + 1, Index);
  canvas->TextOut(Rect.Left + 74, Rect.Top + 10, PrintModeCB->GetItems()->Get(Index));
}

void TqelPrintDialog::PageNumbersEEnter(TObject*) { PageNumbersRB->SetChecked(true); }

void TqelPrintDialog::PageNumbersRBClick(TObject*) {
  if (GetVisible()) PageNumbersE->SetFocus();
}

void TqelPrintDialog::CopiesEKeyPress(TObject*, WideChar& Key) {
  if (Key >= u' ' && !(Key >= u'0' && Key <= u'9')) Key = 0;
}

void TqelPrintDialog::CollateCBClick(TObject*) { CopiesPB->Repaint(); }

void TqelPrintDialog::CopiesPBPaint(TObject*) {
  TCanvas* canvas = CopiesPB->GetCanvas();
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(TRect(0, 0, CopiesPB->GetWidth(), CopiesPB->GetHeight()));
  TImage* picture = CollateCB->GetChecked() ? CollateImg : NonCollateImg;
  canvas->Draw(0, 0, picture->GetPicture()->GetGraphic());
}

void TqelPrintDialog::PropButtonClick(TObject*) { DialogPrinter()->ShowDriverDialog(); }

void TqelPrintDialog::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_F1) Resources()->ShowHelp(this);
}

void TqelPrintDialog::FormCloseQuery(TObject*, bool& CanClose) {
  if (GetModalResult() != mrOk) {
    ReportPrinters()->SelectIndex(savedPrinterIndex_);
    return;
  }
  // A copies text that is no whole number keeps the dialog open with the error, the options as
  // they were.
  Integer copies = 0;
  if (!TryStrToInt(CopiesE->GetText(), copies)) {
    CanClose = false;
    Application->ShowException(EConvertError("'" + CopiesE->GetText() + "' is not a valid integer value"));
    return;
  }
  DialogPrinter()->SetOutputFile("");
  if (FileCB->GetChecked() && !AskOutputFile()) {
    SetModalResult(mrCancel);
    return;
  }
  WriteOptions(copies);
}

bool TqelPrintDialog::AskOutputFile() {
  if (!FileDlg->Execute()) return false;
  DialogPrinter()->SetOutputFile(ChangeFileExt(FileDlg->GetFileName(), ".prn"));
  return true;
}

void TqelPrintDialog::WriteOptions(Integer Copies) {
  TqelPrintOptions* options = report_->GetPrintOptions();
  options->SetCopies(Copies);
  options->SetCollate(CollateCB->GetChecked());
  if (AllRB->GetChecked())
    options->SetPageNumbers("");
  else if (CurPageRB->GetChecked())
    options->SetPageNumbers(report_->GetPreviewPages()->GetCurrentPageNumbers());
  else
    options->SetPageNumbers(PageNumbersE->GetText());
  options->SetPrintPages(TqelPrintPages(PrintPagesCB->GetItemIndex()));
  duplexMode_ = TqelDuplexMode(DuplexCB->GetItemIndex());
  options->SetReverse(OrderCB->GetItemIndex() == 1);
  options->SetPrintMode(TqelPrintMode(PrintModeCB->GetItemIndex()));
  options->SetPrintOnSheet(SheetPaper(PagPageSizeCB->GetItemIndex()));
}
