// The class library's printer object over the printer API.

#include "platform/print/Printers.h"

// A canvas whose handle is the printer's DC.
class TPrinter::TPrinterCanvas : public TCanvas {
public:
  explicit TPrinterCanvas(TPrinter* printer) : printer_(printer) {}

protected:
  void CreateHandle() override { SetHandle(printer_->GetHandle()); }

private:
  TPrinter* printer_;
};

VCL_IMPLEMENT_CLASS(TPrinter)

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
  if (printing_) Abort();
  FreeHandle();
}

TStrings* TPrinter::GetPrinters() {
  if (!printers_) {
    printers_ = std::make_unique<TStringList>();
    std::vector<PRINTER_INFO> list;
    EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, list);
    for (const PRINTER_INFO& p : list) printers_->Add(p.pPrinterName);
  }
  return printers_.get();
}

Integer TPrinter::GetPrinterIndex() {
  if (index_ < 0) SetPrinterIndex(-1);
  return index_;
}

void TPrinter::SetPrinterIndex(Integer Value) {
  CheckNotPrinting();
  TStrings* names = GetPrinters();
  if (Value == -1) {
    String name;
    Value = GetDefaultPrinter(name) ? names->IndexOf(name) : (names->GetCount() > 0 ? 0 : -1);
    if (Value < 0) throw EPrinter("There is no default printer currently selected");
  }
  if (Value < 0 || Value >= names->GetCount()) throw EPrinter("Printer index out of range");
  FreeHandle();
  index_ = Value;
  mode_ = std::make_unique<DEVMODE>();
  if (DocumentProperties(nullptr, nullptr, names->Get(Value), mode_.get(), nullptr, DM_OUT_BUFFER) < 0)
    throw EPrinter("Printer selected is not valid");
}

void TPrinter::Refresh() {
  CheckNotPrinting();
  FreeHandle();
  printers_.reset();
  index_ = -1;
  mode_.reset();
}

HDC TPrinter::GetHandle() {
  if (!dc_) {
    const Integer index = GetPrinterIndex();
    dc_ = CreateDC("", GetPrinters()->Get(index), "", mode_.get());
    if (!dc_) throw EPrinter("Printer selected is not valid");
  }
  return dc_;
}

void TPrinter::FreeHandle() {
  if (canvas_) canvas_->SetHandle(nullptr);
  canvas_.reset();
  if (dc_) DeleteDC(dc_);
  dc_ = nullptr;
}

TCanvas* TPrinter::GetCanvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TPrinterCanvas>(this);
    canvas_->GetFont()->SetPixelsPerInch(GetDeviceCaps(GetHandle(), LOGPIXELSY));
  }
  return canvas_.get();
}

Integer TPrinter::GetPageWidth() { return GetDeviceCaps(GetHandle(), HORZRES); }
Integer TPrinter::GetPageHeight() { return GetDeviceCaps(GetHandle(), VERTRES); }

TPrinterOrientation TPrinter::GetOrientation() {
  GetPrinterIndex();
  return mode_->dmOrientation == DMORIENT_LANDSCAPE ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
  CheckNotPrinting();
  GetPrinterIndex();
  mode_->dmOrientation = Value == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  mode_->dmFields |= DM_ORIENTATION;
  if (dc_) ResetDC(dc_, mode_.get());
}

Integer TPrinter::GetCopies() {
  GetPrinterIndex();
  return mode_->dmCopies;
}

void TPrinter::SetCopies(Integer Value) {
  CheckNotPrinting();
  GetPrinterIndex();
  mode_->dmCopies = short(std::max<Integer>(1, Value));
  mode_->dmFields |= DM_COPIES;
  if (dc_) ResetDC(dc_, mode_.get());
}

void TPrinter::CheckNotPrinting() {
  if (printing_) throw EPrinter("Printing in progress");
}

void TPrinter::CheckPrinting() {
  if (!printing_) throw EPrinter("Printer is not currently printing");
}

void TPrinter::BeginDoc() {
  CheckNotPrinting();
  DOCINFO info;
  info.lpszDocName = title_;
  HDC dc = GetHandle();
  if (StartDoc(dc, &info) <= 0) throw EPrinter("Printer selected is not valid");
  printing_ = true;
  aborted_ = false;
  pageNumber_ = 1;
  StartPage(dc);
  GetCanvas()->Refresh();
}

void TPrinter::NewPage() {
  CheckPrinting();
  EndPage(dc_);
  StartPage(dc_);
  ++pageNumber_;
  canvas_->Refresh();
}

void TPrinter::EndDoc() {
  CheckPrinting();
  printing_ = false;
  EndPage(dc_);
  ::EndDoc(dc_);
  pageNumber_ = 0;
}

void TPrinter::Abort() {
  CheckPrinting();
  AbortDoc(dc_);
  printing_ = false;
  aborted_ = true;
  pageNumber_ = 0;
}

void TPrinter::GetPrinter(String& Device, String& Driver, String& Port, DEVMODE& Mode) {
  const Integer index = GetPrinterIndex();
  Device = GetPrinters()->Get(index);
  Driver.clear();
  std::vector<PRINTER_INFO> list;
  EnumPrinters(PRINTER_ENUM_LOCAL, list);
  Port.clear();
  for (const PRINTER_INFO& p : list)
    if (p.pPrinterName == Device) Port = p.pPortName;
  Mode = *mode_;
}

void TPrinter::SetPrinter(const String& Device, const String&, const String&, const DEVMODE* Mode) {
  CheckNotPrinting();
  const Integer index = GetPrinters()->IndexOf(Device);
  if (index < 0) throw EPrinter("The printer \"" + Device + "\" is not installed");
  SetPrinterIndex(index);
  if (Mode) DocumentProperties(nullptr, nullptr, Device, mode_.get(), Mode, DM_OUT_BUFFER | DM_IN_BUFFER);
}

namespace {
// Made on first use.
constinit TUnitObject<TPrinter> gPrinter;
}  // namespace

constinit TUnit PrintersUnit("Printers", {}, nullptr, FreeUnitObject<gPrinter>);

TPrinter* Printer() { return &gPrinter.MadeIn(PrintersUnit); }

TPrinter* SetPrinter(TPrinter* NewPrinter) {
  PrintersUnit.Require();
  return gPrinter.Exchange(NewPrinter);
}
