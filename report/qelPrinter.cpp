#include "report/qelPrinter.h"

#include <cmath>
#include <limits>

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Units.h"
#include "platform/vcl/Forms.h"
#include "report/qelRes.h"

VCL_IMPLEMENT_CLASS(TqelPrinterCanvas)
VCL_IMPLEMENT_CLASS(TqelCustomPrinter)
VCL_IMPLEMENT_CLASS(TqelPrinter)
VCL_IMPLEMENT_CLASS(TqelVirtualPrinter)
VCL_IMPLEMENT_CLASS(TqelPrinters)

const TPaperInfo PaperInfo[PAPERCOUNT] = {
    {1, "", 2159, 2794},   {2, "", 2159, 2794},  {3, "", 2794, 4318},  {4, "", 4318, 2794},  {5, "", 2159, 3556},
    {6, "", 1397, 2159},   {7, "", 1842, 2667},  {8, "", 2970, 4200},  {9, "", 2100, 2970},  {10, "", 2100, 2970},
    {11, "", 1480, 2100},  {12, "", 2500, 3540}, {13, "", 1820, 2570}, {14, "", 2159, 3302}, {15, "", 2150, 2750},
    {16, "", 2540, 3556},  {17, "", 2794, 4318}, {18, "", 2159, 2794}, {19, "", 984, 2254},  {20, "", 1048, 2413},
    {21, "", 1143, 2635},  {22, "", 1207, 2794}, {23, "", 1270, 2921}, {24, "", 4318, 5588}, {25, "", 5588, 8636},
    {26, "", 8636, 11176}, {27, "", 1100, 2200}, {28, "", 1620, 2290}, {29, "", 3240, 4580}, {30, "", 2290, 3240},
    {31, "", 1140, 1620},  {32, "", 1140, 2290}, {33, "", 2500, 3530}, {34, "", 1760, 2500}, {35, "", 1760, 1250},
    {36, "", 1100, 2300},  {37, "", 984, 1905},  {38, "", 920, 1651},  {39, "", 3778, 2794}, {40, "", 2159, 3048},
    {41, "", 2159, 3302},  {42, "", 2500, 3530}, {43, "", 1000, 1480}, {44, "", 2286, 2794}, {45, "", 2540, 2794},
    {46, "", 3810, 2794},  {47, "", 2200, 2200}, {50, "", 2355, 3048}, {51, "", 2355, 3810}, {52, "", 2969, 4572},
    {53, "", 2354, 3223},  {54, "", 2101, 2794}, {55, "", 2100, 2970}, {56, "", 2355, 3048}, {57, "", 2270, 3560},
    {58, "", 3050, 4870},  {59, "", 2159, 3223}, {60, "", 2100, 3300}, {61, "", 1480, 2100}, {62, "", 1820, 2570},
    {63, "", 3220, 4450},  {64, "", 1740, 2350}, {65, "", 2010, 2760}, {66, "", 4200, 5940}, {67, "", 2970, 4200},
    {68, "", 3220, 4450},
};

namespace {

constexpr Integer kPaperA4 = DMPAPER_A4;
constexpr Extended kVirtualOffset = 5;  // millimetres of every edge of the virtual printer
constexpr Integer kPaperNameSize = 64, kBinNameSize = 24;

// Millimetres of a device measure, rounded half to even as the engine rounds.
Extended DotsToMillimetres(Integer Dots, Integer Dpi) {
  return std::nearbyint(Dots / static_cast<Extended>(Dpi) * 25.4);
}

// A setting as the device mode holds it, in 16 bits: a larger one would reach the printer cut to
// another value (a page 7 m long printed on a sheet of 44.6 cm, 70000 copies as 4464).
short DeviceModeValue(Integer Value, const String& What) {
  if (Value > std::numeric_limits<short>::max())
    throw Exception(What + " is more than a printer can be set to (" + IntToStr(Value) + " > " +
                    IntToStr(std::numeric_limits<short>::max()) + ")");
  return static_cast<short>(Value);
}

short DeviceOrientation(TPrinterOrientation Orientation) {
  return Orientation == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

// A capability's numbers and names, the buffers sized by the count the driver gives first.
template <class TNumber>
void ReadNumberedNames(const String& Device, const String& Port, WORD NumbersCap, WORD NamesCap, Integer NameSize,
                       const DEVMODE* Mode, TStrings* List, Integer Skip) {
  const int count = DeviceCapabilities(Device, Port, NumbersCap, nullptr, Mode);
  if (count <= 0 || DeviceCapabilities(Device, Port, NamesCap, nullptr, Mode) != count) return;
  std::vector<TNumber> numbers(count);
  std::vector<char> names(static_cast<size_t>(count) * NameSize, '\0');
  DeviceCapabilities(Device, Port, NumbersCap, numbers.data(), Mode);
  DeviceCapabilities(Device, Port, NamesCap, names.data(), Mode);
  for (int i = 0; i < count; ++i) {
    if (numbers[i] == Skip) continue;
    const char* name = names.data() + static_cast<size_t>(i) * NameSize;
    List->AddObject(String(name, strnlen(name, NameSize)),
                    reinterpret_cast<TObject*>(static_cast<NativeInt>(numbers[i])));
  }
}

Integer NumberOf(const TStrings* List, Integer Index) {
  return static_cast<Integer>(reinterpret_cast<NativeInt>(List->GetObject(Index)));
}

}  // namespace

bool GetPaperDimensions(Integer PaperNumber, Extended& Width, Extended& Height) {
  for (const TPaperInfo& paper : PaperInfo)
    if (paper.Typ == PaperNumber) {
      Width = paper.X / 10.0;
      Height = paper.Y / 10.0;
      return true;
    }
  return false;
}

// ---- Canvas ----

void TqelPrinterCanvas::UpdateFont() {
  const Integer dpi = printer_->GetResolution().Y;
  TFont* font = GetFont();
  if (dpi <= 0 || font->GetPixelsPerInch() == dpi) return;
  const Integer size = font->GetSize();
  font->SetPixelsPerInch(dpi);
  font->SetSize(size);
}

void TqelPrinterCanvas::Changing() {
  UpdateFont();
  TCanvas::Changing();
}

// ---- The common part ----

TqelCustomPrinter::TqelCustomPrinter(const String& AName, const String& APort)
    : binList_(std::make_unique<TStringList>()),
      canvas_(std::make_unique<TqelPrinterCanvas>(this)),
      name_(AName),
      port_(APort),
      paperList_(std::make_unique<TStringList>()) {
  AddNumbered(binList_.get(), Resources()->GetText("prDefault"), kBinAuto);
  AddNumbered(paperList_.get(), Resources()->GetText("prCustom"), kPaperCustom);
}

TqelCustomPrinter::~TqelCustomPrinter() = default;

void TqelCustomPrinter::AddNumbered(TStrings* List, const String& Name, Integer Number) {
  List->AddObject(Name, reinterpret_cast<TObject*>(static_cast<NativeInt>(Number)));
}

Integer TqelCustomPrinter::IndexOfPaperNumber(Integer Number) const {
  for (Integer i = 0; i < paperList_->GetCount(); ++i)
    if (NumberOf(paperList_.get(), i) == Number) return i;
  return -1;
}

Integer TqelCustomPrinter::PaperNumberOf(const String& Name) const { return PaperNumberAt(paperList_->IndexOf(Name)); }

Integer TqelCustomPrinter::PaperNumberAt(Integer Index) const {
  return NumberOf(paperList_.get(), Index >= 0 && Index < paperList_->GetCount() ? Index : 0);
}

// ---- A printer of the print server ----

TqelPrinter::~TqelPrinter() {
  if (printing_) AbortJob();
  FreeDC();
  if (handle_) ClosePrinter(handle_);
}

bool TqelPrinter::ReadDeviceMode() {
  // A printer read again, because its device mode could not be read before, gives its handle up.
  if (handle_) ClosePrinter(handle_);
  if (!OpenPrinter(name_, &handle_, nullptr)) {
    handle_ = nullptr;
    return false;
  }
  if (DocumentProperties(nullptr, handle_, name_, nullptr, nullptr, 0) <= 0) return false;
  auto mode = std::make_unique<DEVMODE>();
  if (DocumentProperties(nullptr, handle_, name_, mode.get(), nullptr, DM_OUT_BUFFER) < 0) return false;
  mode_ = std::move(mode);
  return true;
}

void TqelPrinter::Initialize() {
  if (initialized_ || !ReadDeviceMode()) return;
  RecreateDC();
  defaultPaper_ = paperNumber_ = mode_->dmPaperSize;
  defaultPaperWidth_ = sheetWidth_;
  defaultPaperHeight_ = sheetHeight_;
  defaultOrientation_ = mode_->dmOrientation == DMORIENT_PORTRAIT ? poPortrait : poLandscape;
  sheetOrientation_ = defaultOrientation_;
  FillPapers();
  FillBins();
  selectedBin_ = -1;
  initialized_ = true;
}

void TqelPrinter::FillPapers() {
  ReadNumberedNames<WORD>(name_, port_, DC_PAPERS, DC_PAPERNAMES, kPaperNameSize, mode_.get(), paperList_.get(),
                          kPaperCustom);
}

void TqelPrinter::FillBins() {
  ReadNumberedNames<WORD>(name_, port_, DC_BINS, DC_BINNAMES, kBinNameSize, mode_.get(), binList_.get(), kBinAuto);
}

HDC TqelPrinter::GetDC() {
  if (!dc_) RecreateDC();
  return dc_;
}

void TqelPrinter::FreeDC() {
  canvas_->SetHandle(nullptr);
  if (dc_) DeleteDC(dc_);
  dc_ = nullptr;
}

void TqelPrinter::RecreateDC() {
  FreeDC();
  dc_ = printing_ ? CreateDC("", name_, "", mode_.get()) : CreateIC("", name_, "", mode_.get());
  if (!dc_) throw EPrinter("Printer selected is not valid");
  UpdateDeviceCaps();
  canvas_->SetHandle(dc_);
  canvas_->UpdateFont();
}

void TqelPrinter::UpdateDeviceCaps() {
  resolution_ = TPoint(GetDeviceCaps(dc_, LOGPIXELSX), GetDeviceCaps(dc_, LOGPIXELSY));
  if (resolution_.X == 0 || resolution_.Y == 0) throw EPrinter("Printer selected is not valid");
  sheetHeight_ = DotsToMillimetres(GetDeviceCaps(dc_, PHYSICALHEIGHT), resolution_.Y);
  sheetWidth_ = DotsToMillimetres(GetDeviceCaps(dc_, PHYSICALWIDTH), resolution_.X);
  leftOffset_ = DotsToMillimetres(GetDeviceCaps(dc_, PHYSICALOFFSETX), resolution_.X);
  topOffset_ = DotsToMillimetres(GetDeviceCaps(dc_, PHYSICALOFFSETY), resolution_.Y);
  rightOffset_ = sheetWidth_ - DotsToMillimetres(GetDeviceCaps(dc_, HORZRES), resolution_.X) - leftOffset_;
  bottomOffset_ = sheetHeight_ - DotsToMillimetres(GetDeviceCaps(dc_, VERTRES), resolution_.Y) - topOffset_;
}

void TqelPrinter::ApplyPaper(Integer Paper, TPrinterOrientation Orientation, Extended Width, Extended Height) {
  if (!mode_) return;
  if (Paper == kPaperCustom) {
    ApplyPaper(kPaperA4, Orientation, Width, Height);
    sheetHeight_ = Height;
    sheetWidth_ = Width;
  } else {
    mode_->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    mode_->dmOrientation = DeviceOrientation(Orientation);
    mode_->dmPaperSize = static_cast<short>(Paper);
    RecreateDC();
  }
  paperNumber_ = Paper;
  sheetOrientation_ = Orientation;
}

void TqelPrinter::ApplyJobSettings(Integer Paper, TPrinterOrientation Orientation, Extended Width, Extended Height,
                                   Integer Bin, Integer Duplex, Integer Copies) {
  if (!mode_) return;
  // Checked before anything is set: settings that cannot be made leave the ones before.
  const bool custom = Paper == kPaperCustom;
  const short length = custom ? DeviceModeValue(Integer(std::nearbyint(Height * 10)), "The paper length") : 0;
  const short width = custom ? DeviceModeValue(Integer(std::nearbyint(Width * 10)), "The paper width") : 0;
  const short copies = DeviceModeValue(Copies, "The number of copies");
  DEVMODE& mode = *mode_;
  mode.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE;
  if (Duplex != 1) mode.dmFields |= DM_DUPLEX;
  if (custom) mode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  mode.dmPaperLength = length;
  mode.dmPaperWidth = width;
  mode.dmPaperSize = static_cast<short>(Paper);
  mode.dmOrientation = DeviceOrientation(Orientation);
  mode.dmCopies = copies;
  const Integer bin = selectedBin_ != -1 ? selectedBin_ : Bin;
  if (bin != kBinAuto) mode.dmDefaultSource = static_cast<short>(bin);
  if (Duplex == 4)
    mode.dmDuplex = DMDUP_SIMPLEX;
  else if (Duplex == 2 || Duplex == 3)
    mode.dmDuplex = static_cast<short>(Duplex);
  // The driver is told twice, as some drivers take the paper only on the second reset.
  HDC dc = GetDC();
  ResetDC(dc, &mode);
  ResetDC(dc, &mode);
  canvas_->Refresh();
  UpdateDeviceCaps();
  paperNumber_ = Paper;
  sheetOrientation_ = Orientation;
}

void TqelPrinter::StartJob() {
  printing_ = true;
  // A job that cannot start leaves the printer measuring again.
  auto notPrinting = OnFailure([&] {
    printing_ = false;
    RecreateDC();
  });
  RecreateDC();
  DOCINFO info;
  info.lpszDocName = jobTitle_;
  info.lpszOutput = outputFile_;
  if (StartDoc(dc_, &info) <= 0) throw EPrinter("Printer selected is not valid");
}

void TqelPrinter::StartSheet() { StartPage(GetDC()); }
void TqelPrinter::EndSheet() { EndPage(GetDC()); }

void TqelPrinter::EndJob() {
  // The printer goes back to measuring however the document ends. One that cannot be ended
  // (written to its file or taken by the queue) was not printed: its caller must hear so.
  auto measuring = Finally([this] {
    printing_ = false;
    RecreateDC();
    selectedBin_ = -1;
  });
  EndDoc(GetDC());
}

void TqelPrinter::AbortJob() {
  AbortDoc(GetDC());
  EndJob();
}

void TqelPrinter::StartRawJob() {
  RecreateDC();
  DOC_INFO_1 info;
  info.pDocName = jobTitle_;
  info.pDatatype = "RAW";
  if (!StartDocPrinter(handle_, 1, &info)) throw EPrinter("Printer selected is not valid");
  StartPagePrinter(handle_);
}

void TqelPrinter::WriteRaw(const String& Text) {
  DWORD written = 0;
  if (!WritePrinter(handle_, Text.data(), static_cast<DWORD>(Text.size()), &written) || written != Text.size())
    throw EPrinter("Cannot send the data to the printer \"" + name_ + "\"");
}

void TqelPrinter::EndRawJob() {
  EndPagePrinter(handle_);
  EndDocPrinter(handle_);
}

void TqelPrinter::ShowDriverDialog() {
  if (!mode_) return;
  TForm* active = Screen ? Screen->GetActiveForm() : nullptr;
  const LONG answer = DocumentProperties(active ? active->GetHandle() : nullptr, handle_, name_, mode_.get(),
                                         mode_.get(), DM_IN_PROMPT | DM_OUT_BUFFER | DM_IN_BUFFER);
  if (answer != IDOK) return;
  selectedBin_ = mode_->dmDefaultSource;
  RecreateDC();
}

// ---- The virtual printer ----

void TqelVirtualPrinter::Initialize() {
  if (initialized_) return;
  resolution_ = TPoint(600, 600);
  defaultPaper_ = kPaperA4;
  defaultOrientation_ = poPortrait;
  defaultPaperWidth_ = 210;
  defaultPaperHeight_ = 297;
  for (const TPaperInfo& paper : PaperInfo) AddNumbered(paperList_.get(), paper.Name, paper.Typ);
  selectedBin_ = -1;
  initialized_ = true;
}

void TqelVirtualPrinter::ApplyPaper(Integer Paper, TPrinterOrientation Orientation, Extended Width, Extended Height) {
  Extended tableWidth, tableHeight;
  if (Paper != kPaperCustom && GetPaperDimensions(Paper, tableWidth, tableHeight)) {
    if (Orientation == poLandscape) std::swap(tableWidth, tableHeight);
    sheetWidth_ = tableWidth;
    sheetHeight_ = tableHeight;
  } else {
    Paper = kPaperCustom;
    sheetWidth_ = Width;
    sheetHeight_ = Height;
  }
  leftOffset_ = topOffset_ = rightOffset_ = bottomOffset_ = kVirtualOffset;
  paperNumber_ = Paper;
  sheetOrientation_ = Orientation;
}

void TqelVirtualPrinter::ApplyJobSettings(Integer Paper, TPrinterOrientation Orientation, Extended Width,
                                          Extended Height, Integer Bin, Integer Duplex, Integer Copies) {
  ApplyPaper(Paper, Orientation, Width, Height);
  selectedBin_ = Bin;
}

// ---- The list ----

TqelPrinters::TqelPrinters() : printerNames_(std::make_unique<TStringList>()) { FillPrinters(); }

TqelPrinters::~TqelPrinters() = default;

void TqelPrinters::ClearPrinters() {
  printers_.clear();
  printerNames_->Clear();
  selectedIndex_ = -1;
}

void TqelPrinters::FillPrinters() {
  ClearPrinters();
  std::vector<PRINTER_INFO> found;
  EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, found);
  for (const PRINTER_INFO& info : found) {
    printers_.push_back(std::make_unique<TqelPrinter>(info.pPrinterName, info.pPortName));
    printerNames_->Add(info.pPrinterName);
  }
  printersInstalled_ = !printers_.empty();
  if (printersInstalled_) {
    SelectIndex(-1);
    return;
  }
  const String name = Resources()->GetText("prVirtual");
  printers_.push_back(std::make_unique<TqelVirtualPrinter>(name, String()));
  printerNames_->Add(name);
  SelectIndex(0);
}

TqelCustomPrinter* TqelPrinters::ItemAt(Integer Index) const {
  if (Index < 0 || Index >= static_cast<Integer>(printers_.size())) return nullptr;
  return printers_[Index].get();
}

Integer TqelPrinters::IndexOfPrinter(const String& Name) const {
  for (Integer i = 0; i < printerNames_->GetCount(); ++i)
    if (SameText(printerNames_->Get(i), Name)) return i;
  return -1;
}

void TqelPrinters::SelectIndex(Integer Index) {
  if (Index == -1) Index = std::max<Integer>(IndexOfPrinter(DefaultPrinterName()), 0);
  if (!ItemAt(Index)) return;
  selectedIndex_ = Index;
  printers_[Index]->Initialize();
}

String TqelPrinters::DefaultPrinterName() {
  char device[256] = {};
  GetProfileString("windows", "device", "", device, sizeof device);
  const String value = device;
  const size_t comma = value.find(',');
  return comma == String::npos ? String() : value.substr(0, comma);
}

namespace {
// The printers the reports print on, read when first asked for.
constinit TUnitObject<TqelPrinters> gReportPrinters;
constinit TUnit qelPrinterUnit("qelPrinter", {&qelResUnit}, nullptr, FreeUnitObject<gReportPrinters>);
}  // namespace

TqelPrinters* ReportPrinters() { return &gReportPrinters.MadeIn(qelPrinterUnit); }
