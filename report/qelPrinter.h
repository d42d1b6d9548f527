#pragma once
// The report engine's own printer layer: the installed printers, the selected one, its papers,
// bins and resolution from the driver, each job's paper, orientation, copies, bin and duplex
// through the driver's device mode, and raw bytes for dot-matrix printing. With no printer
// installed a virtual printer (600 dpi, A4, the built-in paper table) stands in, so that page
// layout and previews work; printing itself is refused by the caller.

#include <memory>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/print/Printers.h"

// A paper of the built-in table: the platform's paper number and its size in tenths of a
// millimetre (the names are not filled in).
struct TPaperInfo {
  Integer Typ;
  const char* Name;
  Integer X, Y;
};
inline constexpr Integer PAPERCOUNT = 66;
extern const TPaperInfo PaperInfo[PAPERCOUNT];
inline constexpr Integer kPaperCustom = DMPAPER_USER;  // 256: a size of its own
inline constexpr Integer kBinAuto = DMBIN_AUTO;        // 7: the driver's choice

// The size of a paper of the table in millimetres; false when the number is not there.
bool GetPaperDimensions(Integer PaperNumber, Extended& Width, Extended& Height);

class TqelCustomPrinter;

// A canvas on a printer's device context, whose font keeps its point size at the printer's
// resolution.
class TqelPrinterCanvas : public TCanvas {
  VCL_DECLARE_CLASS(TqelPrinterCanvas, TCanvas)
public:
  explicit TqelPrinterCanvas(TqelCustomPrinter* APrinter) : printer_(APrinter) {}
  TqelCustomPrinter* GetPrinter() const { return printer_; }
  // The font's pixels per inch made the printer's vertical resolution, its point size kept.
  void UpdateFont();

protected:
  void Changing() override;

private:
  TqelCustomPrinter* printer_;
};

class TqelCustomPrinter : public TObject {
  VCL_DECLARE_CLASS(TqelCustomPrinter, TObject)
public:
  // BinList starts with "Default" for bin 7, PaperList with "Custom" for paper 256.
  TqelCustomPrinter(const String& AName, const String& APort);
  ~TqelCustomPrinter() override;

  virtual void Initialize() {}
  virtual void AbortJob() {}
  virtual void StartJob() {}
  virtual void StartSheet() {}
  virtual void StartRawJob() {}
  virtual void EndJob() {}
  virtual void EndSheet() {}
  virtual void EndRawJob() {}
  virtual void WriteRaw(const String& Text) {}
  // Width and height in millimetres, used for the custom paper (256).
  virtual void ApplyPaper(Integer Paper, TPrinterOrientation Orientation, Extended Width, Extended Height) {}
  // Duplex is the report's duplex mode + 1: 1 leaves the driver's setting, 2 vertical,
  // 3 horizontal, 4 simplex.
  virtual void ApplyJobSettings(Integer Paper, TPrinterOrientation Orientation, Extended Width, Extended Height,
                                Integer Bin, Integer Duplex, Integer Copies) {}
  virtual void ShowDriverDialog() {}

  // The position in PaperList, or -1.
  Integer IndexOfPaperNumber(Integer Number) const;
  // The number of a paper named in PaperList; the first entry's number when the name is not there.
  Integer PaperNumberOf(const String& Name) const;
  // The number of the paper at Index of PaperList; the first entry's number for an index outside
  // it. Papers may share a name (the virtual printer's have none), never a position.
  Integer PaperNumberAt(Integer Index) const;

  Integer GetSelectedBin() const { return selectedBin_; }
  TStrings* GetBinList() const { return binList_.get(); }
  TStrings* GetPaperList() const { return paperList_.get(); }
  TqelPrinterCanvas* GetCanvas() const { return canvas_.get(); }
  TPrinterOrientation GetDefaultOrientation() const { return defaultOrientation_; }
  Integer GetDefaultPaper() const { return defaultPaper_; }
  Extended GetDefaultPaperWidth() const { return defaultPaperWidth_; }
  Extended GetDefaultPaperHeight() const { return defaultPaperHeight_; }
  TPoint GetResolution() const { return resolution_; }
  const String& GetOutputFile() const { return outputFile_; }
  void SetOutputFile(const String& Value) { outputFile_ = Value; }
  bool IsInitialized() const { return initialized_; }
  const String& GetName() const { return name_; }
  const String& GetPort() const { return port_; }
  Integer GetPaperNumber() const { return paperNumber_; }
  // Millimetres.
  Extended GetSheetWidth() const { return sheetWidth_; }
  Extended GetSheetHeight() const { return sheetHeight_; }
  Extended GetLeftOffset() const { return leftOffset_; }
  Extended GetTopOffset() const { return topOffset_; }
  Extended GetRightOffset() const { return rightOffset_; }
  Extended GetBottomOffset() const { return bottomOffset_; }
  TPrinterOrientation GetSheetOrientation() const { return sheetOrientation_; }
  bool IsPrinting() const { return printing_; }
  const String& GetJobTitle() const { return jobTitle_; }
  void SetJobTitle(const String& Value) { jobTitle_ = Value; }

protected:
  // Adds a paper or bin with its number as the item's object.
  static void AddNumbered(TStrings* List, const String& Name, Integer Number);

  Integer selectedBin_ = -1;
  std::unique_ptr<TStringList> binList_;
  std::unique_ptr<TqelPrinterCanvas> canvas_;
  TPrinterOrientation defaultOrientation_ = poPortrait;
  Integer defaultPaper_ = 0;
  Extended defaultPaperHeight_ = 0, defaultPaperWidth_ = 0;
  TPoint resolution_{0, 0};
  String outputFile_;
  bool initialized_ = false;
  String name_, port_;
  Integer paperNumber_ = 0;
  std::unique_ptr<TStringList> paperList_;
  Extended sheetHeight_ = 0, sheetWidth_ = 0;
  Extended leftOffset_ = 0, topOffset_ = 0, rightOffset_ = 0, bottomOffset_ = 0;
  TPrinterOrientation sheetOrientation_ = poPortrait;
  bool printing_ = false;
  String jobTitle_;
};

// A printer of the print server, driven through its device mode.
class TqelPrinter : public TqelCustomPrinter {
  VCL_DECLARE_CLASS(TqelPrinter, TqelCustomPrinter)
public:
  using TqelCustomPrinter::TqelCustomPrinter;
  ~TqelPrinter() override;

  void Initialize() override;
  void AbortJob() override;
  void StartJob() override;
  void StartSheet() override;
  void StartRawJob() override;
  void EndJob() override;
  void EndSheet() override;
  void EndRawJob() override;
  void WriteRaw(const String& Text) override;
  void ApplyPaper(Integer Paper, TPrinterOrientation Orientation, Extended Width, Extended Height) override;
  void ApplyJobSettings(Integer Paper, TPrinterOrientation Orientation, Extended Width, Extended Height, Integer Bin,
                        Integer Duplex, Integer Copies) override;
  void ShowDriverDialog() override;

  // The device mode in use (nullptr while the printer could not be read).
  const DEVMODE* GetDeviceMode() const { return mode_.get(); }
  // The spooler handle of the printer (nullptr while it could not be opened).
  HANDLE GetPrinterHandle() const { return handle_; }
  // The device context: a real one while printing, else an information context.
  HDC GetDC();

private:
  bool ReadDeviceMode();
  void RecreateDC();
  void FreeDC();
  void UpdateDeviceCaps();
  void FillPapers();
  void FillBins();

  std::unique_ptr<DEVMODE> mode_;
  HDC dc_ = nullptr;
  HANDLE handle_ = nullptr;
};

// The stand-in when no printer is installed: fixed settings, and jobs that do nothing.
class TqelVirtualPrinter : public TqelCustomPrinter {
  VCL_DECLARE_CLASS(TqelVirtualPrinter, TqelCustomPrinter)
public:
  using TqelCustomPrinter::TqelCustomPrinter;
  void Initialize() override;
  void ApplyPaper(Integer Paper, TPrinterOrientation Orientation, Extended Width, Extended Height) override;
  void ApplyJobSettings(Integer Paper, TPrinterOrientation Orientation, Extended Width, Extended Height, Integer Bin,
                        Integer Duplex, Integer Copies) override;
};

class TqelPrinters : public TObject {
  VCL_DECLARE_CLASS(TqelPrinters, TObject)
public:
  // Reads the printers and selects the default one.
  TqelPrinters();
  ~TqelPrinters() override;

  void FillPrinters();
  void ClearPrinters();
  TqelCustomPrinter* ItemAt(Integer Index) const;
  // Case-insensitive; -1 when there is no such printer.
  Integer IndexOfPrinter(const String& Name) const;
  // -1 selects the default printer (the first one when the default is not listed); the printer
  // selected is initialized.
  void SelectIndex(Integer Index);
  TqelCustomPrinter* CurrentPrinter() const { return ItemAt(selectedIndex_); }
  // The printer named by the profile's "device" key of section "windows" (before its first
  // comma); empty when there is none.
  static String DefaultPrinterName();

  bool GetPrintersInstalled() const { return printersInstalled_; }
  TStrings* GetPrinterNames() const { return printerNames_.get(); }
  Integer GetSelectedIndex() const { return selectedIndex_; }

private:
  bool printersInstalled_ = false;
  std::unique_ptr<TStringList> printerNames_;
  Integer selectedIndex_ = -1;
  std::vector<std::unique_ptr<TqelCustomPrinter>> printers_;
};

// The process's printer list, made on first use.
TqelPrinters* ReportPrinters();
