// Printers, device modes, printer DCs and spooler jobs over the print server.

#include "platform/print/WinSpool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>

#include <strings.h>
#include <unistd.h>

#include "platform/backend/graphics/Cups.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "platform/graphics/MetafileRecorder.h"

namespace cups = backend::cups;
namespace fs = std::filesystem;

namespace {

// ---- Papers and bins ------------------------------------------------------------------------------
struct KnownPaper {
  short Number;
  const char* Name;
  int Width, Length;  // tenths of a millimetre
};
constexpr KnownPaper kPapers[] = {{DMPAPER_LETTER, "Letter", 2159, 2794},
                                  {DMPAPER_TABLOID, "Tabloid", 2794, 4318},
                                  {DMPAPER_LEDGER, "Ledger", 4318, 2794},
                                  {DMPAPER_LEGAL, "Legal", 2159, 3556},
                                  {DMPAPER_STATEMENT, "Statement", 1397, 2159},
                                  {DMPAPER_EXECUTIVE, "Executive", 1842, 2667},
                                  {DMPAPER_A3, "A3", 2970, 4200},
                                  {DMPAPER_A4, "A4", 2100, 2970},
                                  {DMPAPER_A5, "A5", 1480, 2100},
                                  {DMPAPER_B4, "B4", 2500, 3540},
                                  {DMPAPER_B5, "B5", 1820, 2570},
                                  {DMPAPER_FOLIO, "Folio", 2159, 3302},
                                  {DMPAPER_ENV_10, "Envelope #10", 1048, 2413},
                                  {DMPAPER_ENV_DL, "Envelope DL", 1100, 2200},
                                  {DMPAPER_ENV_C5, "Envelope C5", 1620, 2290},
                                  {DMPAPER_ENV_B5, "Envelope B5", 1760, 2500},
                                  {DMPAPER_ENV_MONARCH, "Envelope Monarch", 984, 1905},
                                  {DMPAPER_A2, "A2", 4200, 5940},
                                  {DMPAPER_A6, "A6", 1050, 1480}};

struct Paper {
  short Number;
  String Name;
  String Media;       // the server's keyword
  int Width, Length;  // tenths of a millimetre
};

struct Bin {
  short Number;
  String Name;
  String Source;  // the server's media-source keyword
};

// A server media size is a known paper when it is within a millimetre of it.
const KnownPaper* KnownBySize(int width, int length) {
  for (const KnownPaper& k : kPapers)
    if (std::abs(k.Width - width) <= 10 && std::abs(k.Length - length) <= 10) return &k;
  return nullptr;
}

// "tray-1" -> "Tray 1"
String DisplayName(const String& keyword) {
  String s = keyword;
  std::replace(s.begin(), s.end(), '-', ' ');
  std::replace(s.begin(), s.end(), '_', ' ');
  if (!s.empty()) s[0] = AsciiUpper(s[0]);
  return s;
}

short BinNumber(const String& source, short& nextUser) {
  static const struct {
    const char* keyword;
    short number;
  } kBins[] = {{"auto", DMBIN_AUTO},
               {"manual", DMBIN_MANUAL},
               {"envelope", DMBIN_ENVELOPE},
               {"top", DMBIN_UPPER},
               {"upper", DMBIN_UPPER},
               {"main", DMBIN_UPPER},
               {"bottom", DMBIN_LOWER},
               {"lower", DMBIN_LOWER},
               {"middle", DMBIN_MIDDLE},
               {"tractor", DMBIN_TRACTOR},
               {"large-capacity", DMBIN_LARGECAPACITY}};
  for (const auto& b : kBins)
    if (source == b.keyword) return b.number;
  return nextUser++;
}

// ---- A printer as the server describes it ---------------------------------------------------------
struct PrinterInfo {
  String Name;
  cups::Capabilities Caps;
  std::vector<Paper> Papers;
  std::vector<Bin> Bins;
  DEVMODE Defaults;

  const Paper* PaperNumbered(short n) const {
    for (const Paper& p : Papers)
      if (p.Number == n) return &p;
    return nullptr;
  }
  const Bin* BinNumbered(short n) const {
    for (const Bin& b : Bins)
      if (b.Number == n) return &b;
    return nullptr;
  }
  int DefaultDpi() const { return Caps.Resolutions.empty() ? 600 : Caps.Resolutions[0].first; }
};

std::optional<PrinterInfo> FindPrinter(const String& name) {
  if (name.empty()) return std::nullopt;
  PrinterInfo p;
  if (!cups::GetCapabilities(name, p.Caps)) return std::nullopt;
  p.Name = name;
  short nextUser = DMPAPER_USER + 1;
  for (const cups::MediaSize& m : p.Caps.Media) {
    const int w = (m.Width + 5) / 10, l = (m.Length + 5) / 10;
    const KnownPaper* k = KnownBySize(w, l);
    const short number = k ? k->Number : nextUser++;
    if (p.PaperNumbered(number)) continue;  // one keyword per size is enough
    p.Papers.push_back({number, k ? String(k->Name) : DisplayName(m.Name), m.Name, w, l});
  }
  short nextBin = DMBIN_USER;
  for (const String& s : p.Caps.Sources) p.Bins.push_back({BinNumber(s, nextBin), DisplayName(s), s});

  DEVMODE& d = p.Defaults;
  d.dmDeviceName = name;
  d.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION |
               DM_COLOR | DM_COLLATE | (p.Caps.Duplex ? DM_DUPLEX : 0);
  const Paper* def = nullptr;
  for (const Paper& paper : p.Papers)
    if (paper.Media == p.Caps.DefaultMedia) def = &paper;
  if (!def && !p.Papers.empty()) def = &p.Papers[0];
  if (def) {
    d.dmPaperSize = def->Number;
    d.dmFormName = def->Name;
  }
  d.dmPrintQuality = short(p.DefaultDpi());
  d.dmYResolution = short(p.Caps.Resolutions.empty() ? 600 : p.Caps.Resolutions[0].second);
  d.dmColor = p.Caps.Color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  return p;
}

// The members of in that its dmFields marks, over base.
DEVMODE Merge(DEVMODE base, const DEVMODE& in) {
  const DWORD f = in.dmFields;
  if (f & DM_ORIENTATION) base.dmOrientation = in.dmOrientation;
  if (f & DM_PAPERSIZE) base.dmPaperSize = in.dmPaperSize;
  if (f & DM_PAPERLENGTH) base.dmPaperLength = in.dmPaperLength;
  if (f & DM_PAPERWIDTH) base.dmPaperWidth = in.dmPaperWidth;
  if (f & DM_SCALE) base.dmScale = in.dmScale;
  if (f & DM_COPIES) base.dmCopies = in.dmCopies;
  if (f & DM_DEFAULTSOURCE) base.dmDefaultSource = in.dmDefaultSource;
  if (f & DM_PRINTQUALITY) base.dmPrintQuality = in.dmPrintQuality;
  if (f & DM_COLOR) base.dmColor = in.dmColor;
  if (f & DM_DUPLEX) base.dmDuplex = in.dmDuplex;
  if (f & DM_YRESOLUTION) base.dmYResolution = in.dmYResolution;
  if (f & DM_COLLATE) base.dmCollate = in.dmCollate;
  if (f & DM_FORMNAME) base.dmFormName = in.dmFormName;
  base.dmFields |= f;
  return base;
}

// The sheet of a device mode in tenths of a millimetre, turned for landscape. A paper the printer
// does not have is not what it prints on: the job then names no media and the server takes the
// printer's default, so that is the sheet (A4 only for a printer that lists no papers).
SIZE SheetSize(const PrinterInfo& p, const DEVMODE& d) {
  SIZE s{2100, 2970};
  const Paper* paper = p.PaperNumbered(d.dmPaperSize);
  if (!paper) paper = p.PaperNumbered(p.Defaults.dmPaperSize);
  if (d.dmPaperWidth > 0 && d.dmPaperLength > 0 &&
      (d.dmPaperSize == DMPAPER_USER || (d.dmFields & (DM_PAPERWIDTH | DM_PAPERLENGTH))))
    s = {d.dmPaperWidth, d.dmPaperLength};
  else if (paper)
    s = {paper->Width, paper->Length};
  if (d.dmOrientation == DMORIENT_LANDSCAPE) std::swap(s.cx, s.cy);
  return s;
}

// What the device mode asks of the server. The orientation is not among them: the pages of the
// PDF already have the sheet's shape.
cups::Options JobOptions(const PrinterInfo& p, const DEVMODE& d) {
  cups::Options o;
  if (const Paper* paper = p.PaperNumbered(d.dmPaperSize)) {
    o.push_back({"media", paper->Media});
  } else if (d.dmPaperWidth > 0 && d.dmPaperLength > 0) {
    o.push_back(
        {"media", "Custom." + std::to_string(d.dmPaperWidth / 10) + "x" + std::to_string(d.dmPaperLength / 10) + "mm"});
  }
  if (d.dmCopies > 1) o.push_back({"copies", std::to_string(d.dmCopies)});
  if ((d.dmFields & DM_DEFAULTSOURCE) && d.dmDefaultSource != DMBIN_AUTO)
    if (const Bin* b = p.BinNumbered(d.dmDefaultSource)) o.push_back({"media-source", b->Source});
  if (d.dmFields & DM_DUPLEX)
    o.push_back({"sides", d.dmDuplex == DMDUP_VERTICAL     ? "two-sided-long-edge"
                          : d.dmDuplex == DMDUP_HORIZONTAL ? "two-sided-short-edge"
                                                           : "one-sided"});
  if (d.dmFields & DM_COLOR)
    o.push_back({"print-color-mode", d.dmColor == DMCOLOR_MONOCHROME ? "monochrome" : "color"});
  if (d.dmFields & DM_COLLATE)
    o.push_back({"multiple-document-handling", d.dmCollate == DMCOLLATE_TRUE ? "separate-documents-collated-copies"
                                                                             : "separate-documents-uncollated-copies"});
  if (d.dmPrintQuality > 0) o.push_back({"printer-resolution", std::to_string(d.dmPrintQuality) + "dpi"});
  return o;
}

void CheckOutputFolder(const String& fileName) {
  const fs::path folder = fs::path(fileName).parent_path();
  if (!folder.empty() && !fs::is_directory(folder))
    throw EPrinter("Cannot print to \"" + fileName + "\": the folder \"" + folder.string() + "\" does not exist");
}

// ---- Printer device contexts -----------------------------------------------------------------------
class PrinterDevice final : public TRecordingDevice {
public:
  PrinterDevice(PrinterInfo info, const String& output, bool infoOnly)
      : info_(std::move(info)), output_(output), infoOnly_(infoOnly) {
    Reset(info_.Defaults);
  }
  ~PrinterDevice() override { Abort(); }

  void Reset(const DEVMODE& d) {
    mode_ = Merge(info_.Defaults, d);
    sheet_ = SheetSize(info_, mode_);
    dpiX_ = mode_.dmPrintQuality > 0 ? mode_.dmPrintQuality : info_.DefaultDpi();
    dpiY_ = mode_.dmYResolution > 0 ? mode_.dmYResolution : dpiX_;
  }

  int GetCaps(int index) const override {
    const auto& c = info_.Caps;
    const bool landscape = mode_.dmOrientation == DMORIENT_LANDSCAPE;
    // Margins turn with the sheet.
    const int left = landscape ? c.MarginTop : c.MarginLeft, top = landscape ? c.MarginRight : c.MarginTop,
              right = landscape ? c.MarginBottom : c.MarginRight, bottom = landscape ? c.MarginLeft : c.MarginBottom;
    switch (index) {
      case DRIVERVERSION: return 0x400;
      case TECHNOLOGY: return DT_RASPRINTER;
      case LOGPIXELSX: return dpiX_;
      case LOGPIXELSY: return dpiY_;
      case PHYSICALWIDTH: return Dots(sheet_.cx * 10, dpiX_);
      case PHYSICALHEIGHT: return Dots(sheet_.cy * 10, dpiY_);
      case PHYSICALOFFSETX: return Dots(left, dpiX_);
      case PHYSICALOFFSETY: return Dots(top, dpiY_);
      case HORZRES: return Dots(sheet_.cx * 10 - left - right, dpiX_);
      case VERTRES: return Dots(sheet_.cy * 10 - top - bottom, dpiY_);
      case HORZSIZE: return (sheet_.cx * 10 - left - right + 50) / 100;
      case VERTSIZE: return (sheet_.cy * 10 - top - bottom + 50) / 100;
      case BITSPIXEL: return 24;
      case PLANES: return 1;
      case NUMCOLORS: return -1;
      case ASPECTX:
      case ASPECTY: return 1000;
      case RASTERCAPS: return 0x7E99;
      default: return 0;
    }
  }
  SIZE GetSurface() const override { return {GetCaps(HORZRES), GetCaps(VERTRES)}; }

  int StartDoc(const DOCINFO& info) {
    if (infoOnly_ || pdf_) return SP_ERROR;
    const String target = !info.lpszOutput.empty() ? info.lpszOutput : output_;
    if (target.empty()) {
      cups::Capabilities probe;
      if (!cups::GetCapabilities(info_.Name, probe))
        throw EPrinter("The printer \"" + info_.Name + "\" is not available on the print server");
      file_ = (fs::temp_directory_path() /
               ("velmora-print-" + std::to_string(::getpid()) + "-" + std::to_string(++documents_) + ".pdf"))
                  .string();
      toQueue_ = true;
    } else {
      CheckOutputFolder(target);
      file_ = target;
      toQueue_ = false;
    }
    title_ = info.lpszDocName;
    try {
      pdf_ = std::make_unique<backend::PdfDocument>(file_, title_, dpiX_);
    } catch (const EInOutError& e) {
      throw EPrinter(e.GetMessage());
    }
    return ++documents_;
  }

  int StartPage() {
    if (!pdf_) return SP_ERROR;
    Take();  // what was drawn between pages belongs to none
    return 1;
  }

  int EndPage() {
    if (!pdf_) return SP_ERROR;
    pdf_->BeginPage(sheet_.cx / 10.0, sheet_.cy / 10.0);
    // The DC's origin is the printable area's corner; the PDF page is the whole sheet.
    PlayRecordsToPdf(*pdf_, Take(), {GetCaps(PHYSICALOFFSETX), GetCaps(PHYSICALOFFSETY)});
    return 1;
  }

  int EndDoc() {
    if (!pdf_) return SP_ERROR;
    std::unique_ptr<backend::PdfDocument> pdf = std::move(pdf_);
    try {
      pdf->Finish();
      if (toQueue_) Submit();
    } catch (const Exception& e) {
      RemoveTemporary();
      // A job for the queue is spooled to a file the user never named: what failed is the job.
      if (!toQueue_) throw EPrinter(e.GetMessage());
      throw EPrinter("The printer \"" + info_.Name + "\" did not get the job \"" + title_ + "\": " + e.GetMessage());
    }
    RemoveTemporary();
    return 1;
  }

  int Abort() {
    if (!pdf_) return SP_ERROR;
    pdf_.reset();
    std::error_code ignored;
    fs::remove(file_, ignored);  // a half-written document is no document
    return 1;
  }

private:
  static int Dots(int hundredthsMm, int dpi) { return int(std::lround(hundredthsMm * dpi / 2540.0)); }

  void Submit() {
    cups::Job job(info_.Name, title_, "application/pdf", JobOptions(info_, mode_));
    std::ifstream in(file_, std::ios::binary);
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) job.Write(buffer, size_t(in.gcount()));
    job.Finish();
  }

  void RemoveTemporary() {
    if (!toQueue_) return;
    std::error_code ignored;
    fs::remove(file_, ignored);
  }

  PrinterInfo info_;
  String output_;
  bool infoOnly_;
  DEVMODE mode_;
  SIZE sheet_{};  // tenths of a millimetre
  int dpiX_ = 600, dpiY_ = 600;
  std::unique_ptr<backend::PdfDocument> pdf_;
  String file_, title_;
  bool toQueue_ = false;
  int documents_ = 0;
};

PrinterDevice* PrinterOf(HDC dc) { return dynamic_cast<PrinterDevice*>(GetRecordingDevice(dc)); }

HDC MakeDC(const String& device, const String& output, const DEVMODE* devMode, bool infoOnly) {
  std::optional<PrinterInfo> info = FindPrinter(device);
  if (!info) return nullptr;
  auto printer = std::make_shared<PrinterDevice>(std::move(*info), output, infoOnly);
  if (devMode) printer->Reset(*devMode);
  return CreateRecordingDC(std::move(printer));
}

// ---- Raw jobs -----------------------------------------------------------------------------------
struct RawPrinter {
  String Name;
  std::unique_ptr<cups::Job> Job;
  std::unique_ptr<std::ofstream> File;
};

std::mutex& RawMutex() {
  static std::mutex m;
  return m;
}
std::set<RawPrinter*>& RawPrinters() {
  static auto* live = new std::set<RawPrinter*>();
  return *live;
}
RawPrinter* AsRaw(HANDLE h) {
  std::lock_guard lock(RawMutex());
  auto* p = static_cast<RawPrinter*>(h);
  return RawPrinters().count(p) ? p : nullptr;
}

}  // namespace

// ==== Printers ==========================================================================================
BOOL EnumPrinters(DWORD, std::vector<PRINTER_INFO>& printers) {
  printers.clear();
  for (const cups::Queue& q : cups::Queues())
    printers.push_back({q.Name, q.DeviceUri, q.MakeModel, q.Info, q.Location,
                        PRINTER_ATTRIBUTE_LOCAL | (q.IsDefault ? PRINTER_ATTRIBUTE_DEFAULT : 0u)});
  return TRUE;
}

BOOL GetDefaultPrinter(String& name) {
  for (const cups::Queue& q : cups::Queues())
    if (q.IsDefault) {
      name = q.Name;
      return TRUE;
    }
  return FALSE;
}

int DeviceCapabilities(const String& device, const String&, WORD capability, void* output, const DEVMODE*) {
  std::optional<PrinterInfo> p = FindPrinter(device);
  if (!p) return -1;
  auto each = [&](const auto& items, auto put) {
    if (output)
      for (size_t i = 0; i < items.size(); ++i) put(i, items[i]);
    return int(items.size());
  };
  switch (capability) {
    case DC_PAPERS:
      return each(p->Papers, [&](size_t i, const Paper& x) { static_cast<WORD*>(output)[i] = WORD(x.Number); });
    case DC_PAPERSIZE:
      return each(p->Papers, [&](size_t i, const Paper& x) { static_cast<POINT*>(output)[i] = {x.Width, x.Length}; });
    case DC_PAPERNAMES:
      return each(p->Papers,
                  [&](size_t i, const Paper& x) { CopyUtf8ToBuffer(x.Name, static_cast<char*>(output) + i * 64, 64); });
    case DC_BINS: return each(p->Bins, [&](size_t i, const Bin& x) { static_cast<WORD*>(output)[i] = WORD(x.Number); });
    case DC_BINNAMES:
      return each(p->Bins,
                  [&](size_t i, const Bin& x) { CopyUtf8ToBuffer(x.Name, static_cast<char*>(output) + i * 24, 24); });
    case DC_ENUMRESOLUTIONS:
      return each(p->Caps.Resolutions, [&](size_t i, const std::pair<int, int>& r) {
        static_cast<LONG*>(output)[2 * i] = r.first;
        static_cast<LONG*>(output)[2 * i + 1] = r.second;
      });
    case DC_COPIES: return p->Caps.MaxCopies;
    case DC_DUPLEX: return p->Caps.Duplex ? 1 : 0;
    case DC_ORIENTATION: return 90;
    case DC_COLORDEVICE: return p->Caps.Color ? 1 : 0;
    case DC_FIELDS: return int(p->Defaults.dmFields);
    default: return -1;
  }
}

LONG DocumentProperties(HWND, HANDLE printer, const String& deviceName, DEVMODE* out, const DEVMODE* in, DWORD mode) {
  const RawPrinter* raw = AsRaw(printer);
  std::optional<PrinterInfo> p = FindPrinter(raw ? raw->Name : deviceName);
  if (!p) return -1;
  if (mode == 0) return LONG(sizeof(DEVMODE));
  if (mode & DM_IN_PROMPT) return 2;
  if (!(mode & DM_OUT_BUFFER) || !out) return -1;
  *out = (mode & DM_IN_BUFFER) && in ? Merge(p->Defaults, *in) : p->Defaults;
  return 1;
}

// ==== Raw jobs ==========================================================================================
BOOL OpenPrinter(const String& name, HANDLE* printer, const PRINTER_DEFAULTS*) {
  if (!printer) return FALSE;
  *printer = nullptr;
  if (!FindPrinter(name)) return FALSE;
  auto* p = new RawPrinter{name, nullptr, nullptr};
  std::lock_guard lock(RawMutex());
  RawPrinters().insert(p);
  *printer = p;
  return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
  RawPrinter* p = AsRaw(printer);
  if (!p) return FALSE;
  {
    std::lock_guard lock(RawMutex());
    RawPrinters().erase(p);
  }
  delete p;  // an unfinished job is cancelled by its destructor
  return TRUE;
}

DWORD StartDocPrinter(HANDLE printer, DWORD level, const DOC_INFO_1* info) {
  RawPrinter* p = AsRaw(printer);
  if (!p || level != 1 || !info || p->Job || p->File) return 0;
  if (!info->pDatatype.empty() && strcasecmp(info->pDatatype.c_str(), "RAW") != 0)
    throw EPrinter("The data type \"" + info->pDatatype + "\" is not supported; use \"RAW\"");
  if (!info->pOutputFile.empty()) {
    CheckOutputFolder(info->pOutputFile);
    p->File = std::make_unique<std::ofstream>(info->pOutputFile, std::ios::binary);
    if (!*p->File) {
      p->File.reset();
      throw EPrinter("Cannot create the file \"" + info->pOutputFile + "\"");
    }
    return 1;
  }
  try {
    p->Job = std::make_unique<cups::Job>(p->Name, info->pDocName, "application/vnd.cups-raw", cups::Options{});
  } catch (const EInOutError& e) {
    throw EPrinter(e.GetMessage());
  }
  return DWORD(p->Job->GetId());
}

BOOL StartPagePrinter(HANDLE printer) {
  RawPrinter* p = AsRaw(printer);
  return p && (p->Job || p->File);
}

BOOL WritePrinter(HANDLE printer, const void* data, DWORD size, DWORD* written) {
  if (written) *written = 0;
  RawPrinter* p = AsRaw(printer);
  if (!p || (!data && size > 0) || (!p->Job && !p->File)) return FALSE;
  if (p->File) {
    p->File->write(static_cast<const char*>(data), std::streamsize(size));
    if (!*p->File) throw EPrinter("Writing the print file failed");
  } else {
    try {
      p->Job->Write(data, size);
    } catch (const EInOutError& e) {
      throw EPrinter(e.GetMessage());
    }
  }
  if (written) *written = size;
  return TRUE;
}

BOOL EndPagePrinter(HANDLE printer) { return StartPagePrinter(printer); }

BOOL EndDocPrinter(HANDLE printer) {
  RawPrinter* p = AsRaw(printer);
  if (!p || (!p->Job && !p->File)) return FALSE;
  if (p->File) {
    p->File->close();
    const bool ok = !p->File->fail();
    p->File.reset();
    if (!ok) throw EPrinter("Writing the print file failed");
    return TRUE;
  }
  std::unique_ptr<cups::Job> job = std::move(p->Job);
  try {
    job->Finish();
  } catch (const EInOutError& e) {
    throw EPrinter(e.GetMessage());
  }
  return TRUE;
}

// ==== Printer device contexts ===========================================================================
HDC CreateDC(const String&, const String& device, const String& output, const DEVMODE* devMode) {
  return MakeDC(device, output, devMode, false);
}

HDC CreateIC(const String&, const String& device, const String& output, const DEVMODE* devMode) {
  return MakeDC(device, output, devMode, true);
}

HDC ResetDC(HDC dc, const DEVMODE* devMode) {
  PrinterDevice* p = PrinterOf(dc);
  if (!p || !devMode) return nullptr;
  p->Reset(*devMode);
  return dc;
}

int StartDoc(HDC dc, const DOCINFO* info) {
  PrinterDevice* p = PrinterOf(dc);
  return p && info ? p->StartDoc(*info) : SP_ERROR;
}

int StartPage(HDC dc) {
  PrinterDevice* p = PrinterOf(dc);
  return p ? p->StartPage() : SP_ERROR;
}

int EndPage(HDC dc) {
  PrinterDevice* p = PrinterOf(dc);
  return p ? p->EndPage() : SP_ERROR;
}

int EndDoc(HDC dc) {
  PrinterDevice* p = PrinterOf(dc);
  return p ? p->EndDoc() : SP_ERROR;
}

int AbortDoc(HDC dc) {
  PrinterDevice* p = PrinterOf(dc);
  return p ? p->Abort() : SP_ERROR;
}
