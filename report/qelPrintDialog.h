#pragma once
// The print dialog: the printer, the pages, copies and collation, the print mode with its sheet,
// odd or even pages, duplex, page order and printing to a file. It reads its form description
// "TQELPRINTDIALOG" and takes its texts from the string table. Choosing a printer makes it the
// printer layer's current one at once; anything but OK gives the printer chosen before back, and
// only OK writes the report's PrintOptions.

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "report/qelClassPages.h"

class TqelPrintDialog : public TForm {
  VCL_DECLARE_CLASS(TqelPrintDialog, TForm)
public:
  explicit TqelPrintDialog(TComponent* AOwner) : TForm(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);

  // Set before showing: the report whose PrintOptions the dialog shows and writes.
  TqelReport* GetReport() const { return report_; }
  void SetReport(TqelReport* Value) { report_ = Value; }
  // The duplex chosen, read after OK.
  TqelDuplexMode GetDuplexMode() const { return duplexMode_; }
  void SetDuplexMode(TqelDuplexMode Value) { duplexMode_ = Value; }
  // The printer index when the dialog was made.
  Integer GetSavedPrinterIndex() const { return savedPrinterIndex_; }
  // Where paper Number stands in the sheet list ("Default" first, the custom size left out).
  Integer SheetPosition(Integer Number) const;
  // The paper at Position of the sheet list, by its place rather than its name (papers may share
  // one); "Default" and no choice give the printer's first paper, the custom size.
  Integer SheetPaper(Integer Position) const;

  TGroupBox* Label12 = nullptr;
  TLabel* NameL = nullptr;
  TComboBox* PrintersCB = nullptr;
  TLabel* WhereL = nullptr;
  TLabel* WhereL1 = nullptr;
  TButton* PropButton = nullptr;
  TCheckBox* FileCB = nullptr;
  TGroupBox* Label1 = nullptr;
  TRadioButton* AllRB = nullptr;
  TRadioButton* CurPageRB = nullptr;
  TRadioButton* PageNumbersRB = nullptr;
  TEdit* PageNumbersE = nullptr;
  TLabel* DescrL = nullptr;
  TGroupBox* Label2 = nullptr;
  TLabel* CopiesL = nullptr;
  TEdit* CopiesE = nullptr;
  TUpDown* UpDown1 = nullptr;
  TCheckBox* CollateCB = nullptr;
  TPaintBox* CopiesPB = nullptr;
  TImage* CollateImg = nullptr;
  TImage* NonCollateImg = nullptr;
  TGroupBox* ScaleGB = nullptr;
  TComboBox* PrintModeCB = nullptr;
  TLabel* PagSizeL = nullptr;
  TComboBox* PagPageSizeCB = nullptr;
  TGroupBox* OtherGB = nullptr;
  TLabel* PrintL = nullptr;
  TComboBox* PrintPagesCB = nullptr;
  TLabel* DuplexL = nullptr;
  TComboBox* DuplexCB = nullptr;
  TLabel* OrderL = nullptr;
  TComboBox* OrderCB = nullptr;
  TButton* OkB = nullptr;
  TButton* CancelB = nullptr;
  TImageList* PrintModeIL = nullptr;
  TSaveDialog* FileDlg = nullptr;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  // OK writes the options back (after asking for the file to print to); anything else gives the
  // printer chosen before back.
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void PrintersCBClick(TObject* Sender);
  void PrintersCBDrawItem(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State);
  void PrintModeCBClick(TObject* Sender);
  void PrintModeCBDrawItem(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State);
  void PageNumbersEEnter(TObject* Sender);
  void PageNumbersRBClick(TObject* Sender);
  // Digits only (and the editing keys).
  void CopiesEKeyPress(TObject* Sender, WideChar& Key);
  void CollateCBClick(TObject* Sender);
  void CopiesPBPaint(TObject* Sender);
  void PropButtonClick(TObject* Sender);

private:
  void FillLists();
  // The sheet list of the current printer: "Default", then its papers without the custom size.
  void FillSheets();
  // False when the file dialog was cancelled.
  bool AskOutputFile();
  void WriteOptions(Integer Copies);

  TqelReport* report_ = nullptr;
  TqelDuplexMode duplexMode_ = dmNone;
  Integer savedPrinterIndex_ = -1;
};
