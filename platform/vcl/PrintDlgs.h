#pragma once
// The print dialogs over the process's printer object (Printer(), platform/print): the printer
// list comes from the print server. With no printer installed both dialogs say so in a message box
// and Execute answers false without showing themselves.

#include "platform/print/Printers.h"
#include "platform/vcl/Dialogs.h"

enum TPrintRange { prAllPages, prSelection, prPageNums };
VCL_ENUM_TYPEINFO(TPrintRange, "prAllPages", "prSelection", "prPageNums")
enum TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
VCL_ENUM_TYPEINFO(TPrintDialogOption, "poPrintToFile", "poPageNums", "poSelection", "poWarning", "poHelp",
                  "poDisablePrintToFile")
using TPrintDialogOptions = Set<TPrintDialogOption>;
VCL_SET_TYPEINFO(TPrintDialogOptions)

// The printer, the pages (all; the selection with poSelection; From..To with poPageNums, checked
// against MinPage..MaxPage), the copies and collation, and print to file (poPrintToFile; greyed
// with poDisablePrintToFile). OK selects the printer in Printer() and writes the copies and the
// collation to its device mode.
class TPrintDialog : public TCommonDialog {
  VCL_DECLARE_CLASS(TPrintDialog, TCommonDialog)
public:
  explicit TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
  bool Execute() override;

  bool GetCollate() const { return collate_; }
  void SetCollate(bool Value) { collate_ = Value; }
  Integer GetCopies() const { return copies_; }
  void SetCopies(Integer Value) { copies_ = Value; }
  Integer GetFromPage() const { return fromPage_; }
  void SetFromPage(Integer Value) { fromPage_ = Value; }
  Integer GetToPage() const { return toPage_; }
  void SetToPage(Integer Value) { toPage_ = Value; }
  Integer GetMinPage() const { return minPage_; }
  void SetMinPage(Integer Value) { minPage_ = Value; }
  Integer GetMaxPage() const { return maxPage_; }
  void SetMaxPage(Integer Value) { maxPage_ = Value; }
  TPrintDialogOptions GetOptions() const { return options_; }
  void SetOptions(TPrintDialogOptions Value) { options_ = Value; }
  TPrintRange GetPrintRange() const { return printRange_; }
  void SetPrintRange(TPrintRange Value) { printRange_ = Value; }
  bool GetPrintToFile() const { return printToFile_; }
  void SetPrintToFile(bool Value) { printToFile_ = Value; }

private:
  class TPrintDialogForm;
  bool collate_ = false;
  Integer copies_ = 0;
  Integer fromPage_ = 0, toPage_ = 0, minPage_ = 0, maxPage_ = 0;
  TPrintDialogOptions options_;
  TPrintRange printRange_ = prAllPages;
  bool printToFile_ = false;
};

// The printer and its properties: paper (the printer's paper names), source (its bins),
// orientation and, for a duplex printer, two-sided printing. OK selects the printer in Printer()
// with those settings in its device mode.
class TPrinterSetupDialog : public TCommonDialog {
  VCL_DECLARE_CLASS(TPrinterSetupDialog, TCommonDialog)
public:
  explicit TPrinterSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  bool Execute() override;

private:
  class TSetupForm;
};
