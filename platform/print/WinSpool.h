#pragma once
// Printers, device modes, printer device contexts and spooler jobs with the platform's names, on the
// print server (CUPS). A printer DC is a recording DC (Gdi.h): each page's drawing is played into a
// PDF document as vectors, which goes to the queue as one job at EndDoc (or to the output file).
//
// Lookups answer as the platform does when a printer is not there (OpenPrinter FALSE, CreateDC
// nullptr, DeviceCapabilities and DocumentProperties -1); a job that cannot be done (server
// stopped, queue gone, output folder missing, unsupported data type) raises EPrinter.

#include <vector>

#include "platform/graphics/Gdi.h"

VELMORA_EXCEPTION(EPrinter, Exception)

using HANDLE = void*;

// ---- Device modes ---------------------------------------------------------------------------------
inline constexpr DWORD DM_ORIENTATION = 0x1, DM_PAPERSIZE = 0x2, DM_PAPERLENGTH = 0x4, DM_PAPERWIDTH = 0x8,
                       DM_SCALE = 0x10, DM_COPIES = 0x100, DM_DEFAULTSOURCE = 0x200, DM_PRINTQUALITY = 0x400,
                       DM_COLOR = 0x800, DM_DUPLEX = 0x1000, DM_YRESOLUTION = 0x2000, DM_COLLATE = 0x8000,
                       DM_FORMNAME = 0x10000;
inline constexpr short DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
inline constexpr short DMPAPER_LETTER = 1, DMPAPER_TABLOID = 3, DMPAPER_LEDGER = 4, DMPAPER_LEGAL = 5,
                       DMPAPER_STATEMENT = 6, DMPAPER_EXECUTIVE = 7, DMPAPER_A3 = 8, DMPAPER_A4 = 9, DMPAPER_A5 = 11,
                       DMPAPER_B4 = 12, DMPAPER_B5 = 13, DMPAPER_FOLIO = 14, DMPAPER_ENV_10 = 20, DMPAPER_ENV_DL = 27,
                       DMPAPER_ENV_C5 = 28, DMPAPER_ENV_B5 = 34, DMPAPER_ENV_MONARCH = 37, DMPAPER_A2 = 66,
                       DMPAPER_A6 = 70, DMPAPER_USER = 256;
inline constexpr short DMBIN_UPPER = 1, DMBIN_ONLYONE = 1, DMBIN_LOWER = 2, DMBIN_MIDDLE = 3, DMBIN_MANUAL = 4,
                       DMBIN_ENVELOPE = 5, DMBIN_AUTO = 7, DMBIN_TRACTOR = 8, DMBIN_LARGECAPACITY = 11,
                       DMBIN_USER = 256;
inline constexpr short DMCOLOR_MONOCHROME = 1, DMCOLOR_COLOR = 2;
inline constexpr short DMDUP_SIMPLEX = 1, DMDUP_VERTICAL = 2, DMDUP_HORIZONTAL = 3;
inline constexpr short DMCOLLATE_FALSE = 0, DMCOLLATE_TRUE = 1;
inline constexpr short DMRES_DRAFT = -1, DMRES_LOW = -2, DMRES_MEDIUM = -3, DMRES_HIGH = -4;

struct DEVMODE {
  String dmDeviceName;
  WORD dmSpecVersion = 0x0401;
  WORD dmSize = WORD(sizeof(DEVMODE));
  DWORD dmFields = 0;  // DM_xxx: the members that are set
  short dmOrientation = DMORIENT_PORTRAIT;
  short dmPaperSize = DMPAPER_A4;
  short dmPaperLength = 0;  // tenths of a millimetre, custom sizes
  short dmPaperWidth = 0;
  short dmScale = 100;
  short dmCopies = 1;
  short dmDefaultSource = DMBIN_AUTO;
  short dmPrintQuality = 0;  // dots per inch, or DMRES_xxx
  short dmColor = DMCOLOR_COLOR;
  short dmDuplex = DMDUP_SIMPLEX;
  short dmYResolution = 0;
  short dmCollate = DMCOLLATE_FALSE;
  String dmFormName;
};

// ---- Printers ---------------------------------------------------------------------------------------
inline constexpr DWORD PRINTER_ENUM_DEFAULT = 0x1, PRINTER_ENUM_LOCAL = 0x2, PRINTER_ENUM_CONNECTIONS = 0x4;
inline constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x4, PRINTER_ATTRIBUTE_LOCAL = 0x40;

// What the enumeration levels tell of a printer (levels 1, 2, 4 and 5 read the members they have).
struct PRINTER_INFO {
  String pPrinterName;
  String pPortName;    // the queue's device URI
  String pDriverName;  // make and model
  String pComment;
  String pLocation;
  DWORD Attributes = 0;
};
// The print server's queues (the flags do not narrow them); an empty list when there are none or
// no server answers.
BOOL EnumPrinters(DWORD flags, std::vector<PRINTER_INFO>& printers);
BOOL GetDefaultPrinter(String& name);  // FALSE when there is no default

inline constexpr WORD DC_FIELDS = 1, DC_PAPERS = 2, DC_PAPERSIZE = 3, DC_BINS = 6, DC_DUPLEX = 7, DC_BINNAMES = 12,
                      DC_ENUMRESOLUTIONS = 13, DC_PAPERNAMES = 16, DC_ORIENTATION = 17, DC_COPIES = 18,
                      DC_COLORDEVICE = 32;
// Capabilities of a printer. With output nullptr the count is returned. Output layouts: DC_PAPERS
// and DC_BINS WORD[]; DC_PAPERSIZE POINT[] in tenths of a millimetre; DC_PAPERNAMES char[64][] and
// DC_BINNAMES char[24][] (UTF-8, zero-terminated, cut at a character boundary); DC_ENUMRESOLUTIONS
// LONG[2][] (x, y). DC_COPIES, DC_DUPLEX, DC_ORIENTATION (90: landscape turns the page
// counter-clockwise) and DC_COLORDEVICE answer directly. -1 for an unknown printer or capability.
int DeviceCapabilities(const String& device, const String& port, WORD capability, void* output, const DEVMODE* devMode);

inline constexpr DWORD DM_OUT_BUFFER = 2, DM_IN_PROMPT = 4, DM_IN_BUFFER = 8;
// mode 0: the size of a device mode. DM_OUT_BUFFER: out receives the printer's defaults, merged
// with the members of in that its dmFields marks when DM_IN_BUFFER is set; returns 1 (IDOK).
// There is no driver dialog: DM_IN_PROMPT answers 2 (IDCANCEL) and changes nothing.
LONG DocumentProperties(HWND window, HANDLE printer, const String& deviceName, DEVMODE* out, const DEVMODE* in,
                        DWORD mode);

// ---- Spooler jobs of raw data -----------------------------------------------------------------------
struct PRINTER_DEFAULTS {
  String pDatatype;
  const DEVMODE* pDevMode = nullptr;
  DWORD DesiredAccess = 0;
};
struct DOC_INFO_1 {
  String pDocName;
  String pOutputFile;  // the data goes to this file instead of the queue
  String pDatatype;    // "RAW" (or empty)
};
BOOL OpenPrinter(const String& name, HANDLE* printer, const PRINTER_DEFAULTS* defaults);
BOOL ClosePrinter(HANDLE printer);  // cancels a job that was not ended
// The job id (or 1 for an output file); level must be 1.
DWORD StartDocPrinter(HANDLE printer, DWORD level, const DOC_INFO_1* info);
BOOL StartPagePrinter(HANDLE printer);
BOOL WritePrinter(HANDLE printer, const void* data, DWORD size, DWORD* written);
BOOL EndPagePrinter(HANDLE printer);
BOOL EndDocPrinter(HANDLE printer);

// ---- Printer device contexts -----------------------------------------------------------------------
// driver is ignored; output, when not empty, names the file StartDoc's documents go to.
HDC CreateDC(const String& driver, const String& device, const String& output, const DEVMODE* devMode);
// An information context: measures and answers capabilities but cannot start a document.
HDC CreateIC(const String& driver, const String& device, const String& output, const DEVMODE* devMode);
// New paper, orientation or resolution for the pages that follow; nullptr when dc is no printer DC.
HDC ResetDC(HDC dc, const DEVMODE* devMode);

struct DOCINFO {
  int cbSize = sizeof(DOCINFO);
  String lpszDocName;
  String lpszOutput;  // a file name: the PDF is written there instead of going to the queue
  String lpszDatatype;
  DWORD fwType = 0;
};
inline constexpr int SP_ERROR = -1;
// A positive job number, or SP_ERROR for a DC that is not a printer DC or already printing.
int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
