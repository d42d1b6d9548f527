#pragma once
// The class library's printer object: the printers of the print server, the selected one, and a
// canvas on its device context for printing documents page by page.

#include <memory>

#include "platform/classes/TypInfo.h"
#include "platform/graphics/Graphics.h"
#include "platform/print/WinSpool.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Units.h"

enum TPrinterOrientation { poPortrait, poLandscape };
VCL_ENUM_TYPEINFO(TPrinterOrientation, "poPortrait", "poLandscape")

class TPrinter : public TObject {
  VCL_DECLARE_CLASS(TPrinter, TObject)
public:
  TPrinter();
  ~TPrinter() override;

  // The printer names, read from the server on first use (Refresh reads them again).
  TStrings* GetPrinters();
  // -1 selects the default printer. EPrinter while printing or for an index out of range.
  Integer GetPrinterIndex();
  void SetPrinterIndex(Integer Value);
  void Refresh();

  // The canvas on the printer's DC; its font sizes are in the printer's points.
  TCanvas* GetCanvas();
  Integer GetPageWidth();  // the printable area in dots
  Integer GetPageHeight();
  Integer GetPageNumber() const { return pageNumber_; }
  TPrinterOrientation GetOrientation();
  void SetOrientation(TPrinterOrientation Value);
  Integer GetCopies();
  void SetCopies(Integer Value);
  String GetTitle() const { return title_; }
  void SetTitle(const String& Value) { title_ = Value; }
  bool GetPrinting() const { return printing_; }
  bool GetAborted() const { return aborted_; }

  void BeginDoc();
  void NewPage();
  void EndDoc();
  void Abort();

  // The selected printer and its device mode; SetPrinter selects a printer by name with the
  // device mode (nullptr: its defaults).
  void GetPrinter(String& Device, String& Driver, String& Port, DEVMODE& Mode);
  void SetPrinter(const String& Device, const String& Driver, const String& Port, const DEVMODE* Mode);

private:
  class TPrinterCanvas;
  void CheckNotPrinting();
  void CheckPrinting();
  HDC GetHandle();
  void FreeHandle();

  std::unique_ptr<TStringList> printers_;
  Integer index_ = -1;
  std::unique_ptr<DEVMODE> mode_;  // of the selected printer
  HDC dc_ = nullptr;
  std::unique_ptr<TCanvas> canvas_;
  String title_;
  Integer pageNumber_ = 0;
  bool printing_ = false;
  bool aborted_ = false;
};

// The unit holding the process's printer object.
extern TUnit PrintersUnit;

// The process's printer object, made on first use.
TPrinter* Printer();
// Replaces it (taking ownership) and returns the one before (the caller's now).
TPrinter* SetPrinter(TPrinter* NewPrinter);
