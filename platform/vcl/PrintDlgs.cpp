// The print and printer set-up dialogs (PrintDlgs.h).

#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/PrintDlgs.h"

#include <algorithm>
#include <cstdlib>

#include "platform/vcl/DialogsInternal.h"

using namespace dialogs;

VCL_IMPLEMENT_CLASS(TPrintDialog)
VCL_IMPLEMENT_CLASS(TPrinterSetupDialog)

namespace {

// The names of the installed printers; empty after telling the user there are none.
TStrings* InstalledPrinters(const String& caption) {
  TStrings* names = Printer()->GetPrinters();
  if (names->GetCount() == 0)
    DialogBox(Tr("No printer is installed.\nInstall a printer, then try again.",
                 "未安装打印机。\n请先安装打印机，然后重试。"),
              caption, MB_OK | MB_ICONWARNING);
  return names;
}

TComboBox* PlacePrinterCombo(TForm* form, TStrings* names, Integer id) {
  PlaceLabel(form, Bounds(8, 11, 60, 16), Tr("&Name:", "名称(&N):"), true);
  TComboBox* combo = PlaceDropDownList(form, Bounds(72, 8, 260, 21), id);
  form->HandleNeeded();
  combo->GetItems()->Assign(names);
  combo->SetItemIndex(Printer()->GetPrinterIndex());
  return combo;
}

// What the print and printer set-up forms start with: the form, the printers' list on top.
struct TPrinterForm {
  TPrinterForm(const String& caption, Integer height, TStrings* printers, Integer comboId)
      : form_(NewDialogForm(caption, 420, height)), printer_(PlacePrinterCombo(form_.get(), printers, comboId)) {}
  std::unique_ptr<TForm> form_;
  TComboBox* printer_;
};

void PlaceOkCancel(TForm* form, Integer top, TNotifyEvent onOk) {
  Integer width = form->GetClientWidth();
  PlaceOkButton(form, Bounds(width - 166, top, 75, 23), OkText(), onOk);
  PlaceButton(form, Bounds(width - 83, top, 75, 23), CancelText(), mrCancel)->SetCancel(true);
}

// A whole number typed in the edit, or fallback when it is none.
Integer Number(TEdit* edit, Integer fallback) {
  String text = edit->GetText();
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && v >= -1000000 && v <= 1000000 ? Integer(v) : fallback;
}

TEdit* PlaceNumber(TForm* form, const TRect& bounds, Integer value, Integer id) {
  TEdit* edit = PlaceEdit(form, bounds, id);
  edit->SetText(std::to_string(value));
  return edit;
}

void Warn(TForm* form, const String& text) { DialogBox(text, form->GetCaption(), MB_OK | MB_ICONWARNING); }

}  // namespace

// ==== Print dialog ============================================================================================
void TPrintDialog::DescribePublished(TPublishedInfo& P) {
  P.Property("Collate", &TPrintDialog::GetCollate, &TPrintDialog::SetCollate).Default(false);
  P.Property("Copies", &TPrintDialog::GetCopies, &TPrintDialog::SetCopies).Default(0);
  P.Property("FromPage", &TPrintDialog::GetFromPage, &TPrintDialog::SetFromPage).Default(0);
  P.Property("ToPage", &TPrintDialog::GetToPage, &TPrintDialog::SetToPage).Default(0);
  P.Property("MinPage", &TPrintDialog::GetMinPage, &TPrintDialog::SetMinPage).Default(0);
  P.Property("MaxPage", &TPrintDialog::GetMaxPage, &TPrintDialog::SetMaxPage).Default(0);
  P.Property("Options", &TPrintDialog::GetOptions, &TPrintDialog::SetOptions).Default(TPrintDialogOptions{});
  P.Property("PrintRange", &TPrintDialog::GetPrintRange, &TPrintDialog::SetPrintRange).Default(prAllPages);
  P.Property("PrintToFile", &TPrintDialog::GetPrintToFile, &TPrintDialog::SetPrintToFile).Default(false);
}

class TPrintDialog::TPrintDialogForm : TPrinterForm {
public:
  TPrintDialogForm(TPrintDialog& owner, TStrings* printers)
      : TPrinterForm(Tr("Print", "打印"), 206, printers, cmb4), owner_(owner) {
    TForm* f = form_.get();
    const TPrintDialogOptions o = owner.options_;
    if (o.Contains(poPrintToFile)) {
      toFile_ = PlaceCheck<TCheckBox>(f, Bounds(72, 36, 200, 18), Tr("Print to fi&le", "打印到文件(&L)"),
                                      owner.printToFile_, chx1);
      toFile_->SetEnabled(!o.Contains(poDisablePrintToFile));
    }
    PlaceLabel(f, Bounds(8, 62, 200, 16), Tr("Print range", "打印范围"));
    all_ = PlaceCheck<TRadioButton>(f, Bounds(16, 82, 180, 18), Tr("&All", "全部(&A)"), owner.printRange_ == prAllPages,
                                    rad1);
    pages_ = PlaceCheck<TRadioButton>(f, Bounds(16, 106, 70, 18), Tr("Pa&ges", "页码(&G)"),
                                      owner.printRange_ == prPageNums, rad3);
    pages_->SetEnabled(o.Contains(poPageNums));
    PlaceLabel(f, Bounds(90, 108, 36, 16), Tr("from:", "从:"));
    from_ = PlaceNumber(f, Bounds(126, 105, 40, 21), owner.fromPage_, edt1);
    PlaceLabel(f, Bounds(172, 108, 24, 16), Tr("to:", "到:"));
    to_ = PlaceNumber(f, Bounds(196, 105, 40, 21), owner.toPage_, edt2);
    selection_ = PlaceCheck<TRadioButton>(f, Bounds(16, 130, 180, 18), Tr("&Selection", "选定范围(&S)"),
                                          owner.printRange_ == prSelection, rad2);
    selection_->SetEnabled(o.Contains(poSelection));
    PlaceLabel(f, Bounds(260, 62, 150, 16), Tr("Number of copies:", "份数:"));
    copies_ = PlaceNumber(f, Bounds(260, 80, 60, 21), std::max<Integer>(1, owner.copies_), edt3);
    collate_ =
        PlaceCheck<TCheckBox>(f, Bounds(260, 108, 150, 18), Tr("C&ollate", "逐份打印(&O)"), owner.collate_, chx2);
    PlaceOkCancel(f, 172, TNotifyEvent::Bind<&TPrintDialogForm::OkClick>(this));
  }

  bool Run() { return owner_.Run(form_.get()) == mrOk; }

private:
  // Checks what was typed, then writes it to the dialog and the printer.
  void OkClick(TObject*) {
    Integer copies = Number(copies_, 0);
    if (copies < 1 || copies > 9999)
      return Warn(form_.get(), Tr("Enter a number of copies between 1 and 9999.", "请输入 1 到 9999 之间的份数。"));
    TPrintRange range = pages_->GetChecked() ? prPageNums : selection_->GetChecked() ? prSelection : prAllPages;
    Integer from = Number(from_, -1), to = Number(to_, -1);
    if (range == prPageNums) {
      Integer low = owner_.minPage_, high = std::max(owner_.maxPage_, owner_.minPage_);
      if (from < low || from > high || to < low || to > high)
        return Warn(form_.get(),
                    Format(Tr("This value is not within the page range.\nEnter a number between %d and %d.",
                              "此值不在页面范围内。\n请输入 %d 到 %d 之间的数字。"),
                           {low, high}));
      if (from > to)
        return Warn(form_.get(),
                    Tr("The \"from\" page cannot be greater than the \"to\" page.", "起始页不能大于结束页。"));
      owner_.fromPage_ = from;
      owner_.toPage_ = to;
    }
    owner_.printRange_ = range;
    owner_.copies_ = copies;
    owner_.collate_ = collate_->GetChecked();
    if (toFile_) owner_.printToFile_ = toFile_->GetChecked();
    WriteToPrinter();
    form_->SetModalResult(mrOk);
  }

  void WriteToPrinter() {
    Printer()->SetPrinterIndex(printer_->GetItemIndex());
    String device, driver, port;
    DEVMODE mode;
    Printer()->GetPrinter(device, driver, port, mode);
    mode.dmCopies = short(owner_.copies_);
    mode.dmCollate = owner_.collate_ ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    mode.dmFields |= DM_COPIES | DM_COLLATE;
    Printer()->SetPrinter(device, driver, port, &mode);
  }

  TPrintDialog& owner_;
  TCheckBox *toFile_ = nullptr, *collate_ = nullptr;
  TRadioButton *all_ = nullptr, *pages_ = nullptr, *selection_ = nullptr;
  TEdit *from_ = nullptr, *to_ = nullptr, *copies_ = nullptr;
};

bool TPrintDialog::Execute() {
  TStrings* printers = InstalledPrinters(Tr("Print", "打印"));
  if (printers->GetCount() == 0) return false;
  TPrintDialogForm dialog(*this, printers);
  return dialog.Run();
}

// ==== Printer set-up ===========================================================================================
namespace {

// A capability list of names (fixed-size records) with the matching numbers.
struct TChoices {
  std::vector<String> Names;
  std::vector<WORD> Ids;
};

TChoices ReadChoices(const String& device, WORD namesCap, size_t nameSize, WORD idsCap) {
  TChoices c;
  int n = DeviceCapabilities(device, "", namesCap, nullptr, nullptr);
  int m = DeviceCapabilities(device, "", idsCap, nullptr, nullptr);
  if (n <= 0 || m != n) return c;
  std::vector<char> names(size_t(n) * nameSize);
  c.Ids.resize(size_t(n));
  DeviceCapabilities(device, "", namesCap, names.data(), nullptr);
  DeviceCapabilities(device, "", idsCap, c.Ids.data(), nullptr);
  for (int i = 0; i < n; ++i) c.Names.emplace_back(names.data() + size_t(i) * nameSize);
  return c;
}

void FillChoices(TComboBox* combo, const TChoices& choices, short current) {
  combo->Clear();
  for (const String& name : choices.Names) combo->GetItems()->Add(name);
  auto at = std::find(choices.Ids.begin(), choices.Ids.end(), WORD(current));
  combo->SetItemIndex(at == choices.Ids.end() ? (choices.Ids.empty() ? -1 : 0) : Integer(at - choices.Ids.begin()));
}

}  // namespace

class TPrinterSetupDialog::TSetupForm : TPrinterForm {
public:
  TSetupForm(TPrinterSetupDialog& owner, TStrings* printers)
      : TPrinterForm(Tr("Print Setup", "打印设置"), 186, printers, cmb1), owner_(owner) {
    TForm* f = form_.get();
    printer_->SetOnChange(TNotifyEvent::Bind<&TSetupForm::PrinterChange>(this));
    PlaceLabel(f, Bounds(8, 44, 60, 16), Tr("Paper:", "纸张:"));
    paper_ = PlaceDropDownList(f, Bounds(72, 41, 180, 21), cmb2);
    PlaceLabel(f, Bounds(8, 74, 60, 16), Tr("Source:", "来源:"));
    source_ = PlaceDropDownList(f, Bounds(72, 71, 180, 21), cmb3);
    PlaceLabel(f, Bounds(8, 104, 60, 16), Tr("Two-sided:", "双面:"));
    duplex_ = PlaceDropDownList(f, Bounds(72, 101, 180, 21), cmb5);
    PlaceLabel(f, Bounds(270, 44, 140, 16), Tr("Orientation", "方向"));
    portrait_ = PlaceCheck<TRadioButton>(f, Bounds(278, 64, 130, 18), Tr("P&ortrait", "纵向(&O)"), true, rad1);
    landscape_ = PlaceCheck<TRadioButton>(f, Bounds(278, 88, 130, 18), Tr("L&andscape", "横向(&A)"), false, rad2);
    PlaceOkCancel(f, 152, TNotifyEvent::Bind<&TSetupForm::OkClick>(this));
    String driver, port;
    Printer()->GetPrinter(device_, driver, port, mode_);
    ShowMode();
  }

  bool Run() { return owner_.Run(form_.get()) == mrOk; }

private:
  void ShowMode() {
    papers_ = ReadChoices(device_, DC_PAPERNAMES, 64, DC_PAPERS);
    bins_ = ReadChoices(device_, DC_BINNAMES, 24, DC_BINS);
    FillChoices(paper_, papers_, mode_.dmPaperSize);
    FillChoices(source_, bins_, mode_.dmDefaultSource);
    duplex_->Clear();
    bool duplex = DeviceCapabilities(device_, "", DC_DUPLEX, nullptr, nullptr) == 1;
    duplex_->GetItems()->Add(Tr("None", "无"));
    if (duplex) {
      duplex_->GetItems()->Add(Tr("Long edge", "长边翻转"));
      duplex_->GetItems()->Add(Tr("Short edge", "短边翻转"));
    }
    duplex_->SetItemIndex(duplex ? std::clamp<Integer>(mode_.dmDuplex - DMDUP_SIMPLEX, 0, 2) : 0);
    duplex_->SetEnabled(duplex);
    bool landscape = mode_.dmOrientation == DMORIENT_LANDSCAPE;
    portrait_->SetChecked(!landscape);
    landscape_->SetChecked(landscape);
  }

  // Another printer shows its own defaults.
  void PrinterChange(TObject*) {
    device_ = printer_->GetItems()->Get(printer_->GetItemIndex());
    mode_ = DEVMODE();
    DocumentProperties(nullptr, nullptr, device_, &mode_, nullptr, DM_OUT_BUFFER);
    ShowMode();
  }

  void OkClick(TObject*) {
    if (Integer i = paper_->GetItemIndex(); i >= 0) {
      mode_.dmPaperSize = short(papers_.Ids[size_t(i)]);
      mode_.dmFields |= DM_PAPERSIZE;
    }
    if (Integer i = source_->GetItemIndex(); i >= 0) {
      mode_.dmDefaultSource = short(bins_.Ids[size_t(i)]);
      mode_.dmFields |= DM_DEFAULTSOURCE;
    }
    if (duplex_->GetEnabled()) {
      mode_.dmDuplex = short(DMDUP_SIMPLEX + std::max<Integer>(0, duplex_->GetItemIndex()));
      mode_.dmFields |= DM_DUPLEX;
    }
    mode_.dmOrientation = landscape_->GetChecked() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode_.dmFields |= DM_ORIENTATION;
    Printer()->SetPrinter(device_, "", "", &mode_);
    form_->SetModalResult(mrOk);
  }

  TPrinterSetupDialog& owner_;
  TComboBox *paper_ = nullptr, *source_ = nullptr, *duplex_ = nullptr;
  TRadioButton *portrait_ = nullptr, *landscape_ = nullptr;
  String device_;
  DEVMODE mode_;
  TChoices papers_, bins_;
};

bool TPrinterSetupDialog::Execute() {
  TStrings* printers = InstalledPrinters(Tr("Print Setup", "打印设置"));
  if (printers->GetCount() == 0) return false;
  TSetupForm dialog(*this, printers);
  return dialog.Run();
}
