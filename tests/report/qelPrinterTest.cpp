// The report printer layer on the test print server: the list, the default printer, papers,
// bins, job settings and a job to a PDF file; and the virtual printer when no printer is there.

#include <gtest/gtest.h>

#include "platform/backend/graphics/Cups.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TempFolder.h"
#include "report/qelPrinter.h"
#include "tests/print/CupsServer.h"
#include "tests/print/FakePrintServer.h"

namespace {

std::vector<std::pair<String, Integer>> Numbered(const TStrings* List) {
  std::vector<std::pair<String, Integer>> items;
  for (Integer i = 0; i < List->GetCount(); ++i)
    items.emplace_back(List->Get(i), static_cast<Integer>(reinterpret_cast<NativeInt>(List->GetObject(i))));
  return items;
}

// ---- the virtual printer ----

TEST(qelVirtualPrinterTest, FixedSettingsAndThePaperTable) {
  TqelVirtualPrinter printer("Virtual", "");
  printer.Initialize();
  EXPECT_TRUE(printer.IsInitialized());
  EXPECT_EQ(printer.GetResolution(), TPoint(600, 600));
  EXPECT_EQ(printer.GetDefaultPaper(), 9);
  EXPECT_EQ(printer.GetDefaultPaperWidth(), 210);
  EXPECT_EQ(printer.GetDefaultPaperHeight(), 297);
  EXPECT_EQ(printer.GetDefaultOrientation(), poPortrait);
  EXPECT_EQ(printer.GetPaperList()->GetCount(), 1 + PAPERCOUNT);
  EXPECT_EQ(Numbered(printer.GetPaperList())[0], std::make_pair(String("Custom"), 256));
  EXPECT_EQ(Numbered(printer.GetBinList()), (std::vector<std::pair<String, Integer>>{{"Default", 7}}));
  EXPECT_EQ(printer.IndexOfPaperNumber(9), 9);
  EXPECT_EQ(printer.IndexOfPaperNumber(48), -1);
  EXPECT_EQ(printer.PaperNumberOf("Custom"), 256);
  EXPECT_EQ(printer.PaperNumberOf("no such paper"), 256);
}

TEST(qelVirtualPrinterTest, ApplyPaperCases) {
  struct Case {
    Integer paper;
    TPrinterOrientation orientation;
    Extended width, height;
    Integer paperNumber;
    Extended sheetWidth, sheetHeight;
  };
  const Case cases[] = {
      {9, poPortrait, 0, 0, 9, 210, 297},          {9, poLandscape, 0, 0, 9, 297, 210},
      {8, poPortrait, 1, 1, 8, 297, 420},          {12345, poPortrait, 100, 150, 256, 100, 150},
      {256, poLandscape, 100, 150, 256, 100, 150}, {68, poPortrait, 0, 0, 68, 322, 445},
  };
  for (const auto& c : cases) {
    TqelVirtualPrinter printer("Virtual", "");
    printer.Initialize();
    printer.ApplyPaper(c.paper, c.orientation, c.width, c.height);
    EXPECT_EQ(printer.GetPaperNumber(), c.paperNumber) << c.paper;
    EXPECT_EQ(printer.GetSheetWidth(), c.sheetWidth) << c.paper;
    EXPECT_EQ(printer.GetSheetHeight(), c.sheetHeight) << c.paper;
    EXPECT_EQ(printer.GetSheetOrientation(), c.orientation);
    for (Extended offset :
         {printer.GetLeftOffset(), printer.GetTopOffset(), printer.GetRightOffset(), printer.GetBottomOffset()})
      EXPECT_EQ(offset, 5);
  }
}

TEST(qelVirtualPrinterTest, JobSettingsTakeTheBinAndJobsDoNothing) {
  TqelVirtualPrinter printer("Virtual", "");
  printer.Initialize();
  printer.ApplyJobSettings(11, poPortrait, 0, 0, 2, 4, 3);
  EXPECT_EQ(printer.GetSelectedBin(), 2);
  EXPECT_EQ(printer.GetSheetWidth(), 148);
  printer.StartJob();
  printer.StartSheet();
  printer.EndSheet();
  printer.EndJob();
  EXPECT_FALSE(printer.IsPrinting());
}

TEST(qelPaperTableTest, DimensionsInMillimetres) {
  Extended width = 0, height = 0;
  EXPECT_TRUE(GetPaperDimensions(9, width, height));
  EXPECT_EQ(width, 210);
  EXPECT_EQ(height, 297);
  EXPECT_TRUE(GetPaperDimensions(37, width, height));
  EXPECT_DOUBLE_EQ(width, 98.4);
  EXPECT_FALSE(GetPaperDimensions(48, width, height));
  EXPECT_FALSE(GetPaperDimensions(256, width, height));
}

// ---- the print server ----

class qelPrintersTest : public TTempFolderTest {
protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    SetRegistryStoreFolder(GetDir());  // the profile (win.ini) lives there
  }
  void TearDown() override {
    backend::cups::SetServer("");
    SetRegistryStoreFolder("");
    TTempFolderTest::TearDown();
  }
  void UseServer() {
    CupsServer& s = CupsServer::Instance();
    if (!s.Available()) GTEST_SKIP() << s.Why();
    backend::cups::SetServer(s.Address());
  }
  void WriteProfile(const String& Text) { WriteBytes(Path("win.ini"), Text); }
  // The test queue takes jobs or refuses them, as an administrator switches it.
  void SetAccepting(bool Accepting) {
    const std::string address = CupsServer::Instance().Address();
    http_t* http = httpConnect2("127.0.0.1", std::stoi(address.substr(address.find(':') + 1)), nullptr, AF_INET,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 3000, nullptr);
    ASSERT_NE(http, nullptr);
    ipp_t* request = ippNewRequest(Accepting ? IPP_OP_CUPS_ACCEPT_JOBS : IPP_OP_CUPS_REJECT_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/printers/velmora");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(http, request, "/admin/"));
    const ipp_status_t status = cupsLastError();
    httpClose(http);
    ASSERT_LE(status, IPP_STATUS_OK_EVENTS_COMPLETE) << cupsLastErrorString();
  }
};

TEST_F(qelPrintersTest, NoServerGivesTheVirtualPrinter) {
  backend::cups::SetServer("127.0.0.1:1");
  TqelPrinters printers;
  EXPECT_FALSE(printers.GetPrintersInstalled());
  EXPECT_EQ(printers.GetPrinterNames()->GetText(), "Virtual\r\n");
  EXPECT_EQ(printers.GetSelectedIndex(), 0);
  ASSERT_NE(printers.CurrentPrinter(), nullptr);
  EXPECT_TRUE(printers.CurrentPrinter()->InheritsFrom(TqelVirtualPrinter::StaticClass()));
  EXPECT_TRUE(printers.CurrentPrinter()->IsInitialized());
  EXPECT_EQ(printers.ItemAt(1), nullptr);
}

TEST_F(qelPrintersTest, TheServersQueueIsListedAndSelectedAsTheDefault) {
  UseServer();
  TqelPrinters printers;
  EXPECT_TRUE(printers.GetPrintersInstalled());
  EXPECT_EQ(printers.GetPrinterNames()->GetText(), "office\r\nvelmora\r\n");
  EXPECT_EQ(TqelPrinters::DefaultPrinterName(), "velmora");
  EXPECT_EQ(printers.GetSelectedIndex(), 1);
  EXPECT_EQ(printers.IndexOfPrinter("VELMORA"), 1);
  EXPECT_EQ(printers.IndexOfPrinter("other"), -1);
  TqelCustomPrinter* printer = printers.CurrentPrinter();
  ASSERT_TRUE(printer->InheritsFrom(TqelPrinter::StaticClass()));
  EXPECT_TRUE(printer->IsInitialized());
  EXPECT_EQ(printer->GetPort(), "file://" + CupsServer::Instance().Output().string()) << "the queue's device";
  EXPECT_EQ(printer->GetResolution(), TPoint(600, 600));
  EXPECT_EQ(printer->GetDefaultPaper(), 9);
  EXPECT_EQ(printer->GetPaperNumber(), 9);
  EXPECT_EQ(printer->GetSheetWidth(), 210);
  EXPECT_EQ(printer->GetSheetHeight(), 297);
  EXPECT_EQ(printer->GetDefaultOrientation(), poPortrait);
  // The queue's papers after "Custom", its trays after "Default".
  EXPECT_EQ(Numbered(printer->GetPaperList()),
            (std::vector<std::pair<String, Integer>>{{"Custom", 256}, {"A4", 9}, {"Letter", 1}, {"A3", 8}}));
  EXPECT_EQ(Numbered(printer->GetBinList()),
            (std::vector<std::pair<String, Integer>>{{"Default", 7}, {"Top", 1}, {"Bottom", 2}, {"Manual", 4}}));
  EXPECT_EQ(printer->PaperNumberOf("A3"), 8);
}

// A printer that opens but whose device mode cannot be read stays uninitialized; reading it again
// gives up the handle opened before.
TEST_F(qelPrintersTest, APrinterWhoseDeviceModeCannotBeReadKeepsNoEarlierHandle) {
  TFakePrintServer server([](int Request) { return Request % 2 == 0; });  // opening, then the mode
  TqelPrinter printer("flaky", "");
  printer.Initialize();
  EXPECT_FALSE(printer.IsInitialized());
  EXPECT_EQ(printer.GetDeviceMode(), nullptr);
  const HANDLE first = printer.GetPrinterHandle();
  ASSERT_NE(first, nullptr);
  printer.Initialize();
  EXPECT_EQ(server.GetRequests(), 4);
  EXPECT_FALSE(printer.IsInitialized());
  ASSERT_NE(printer.GetPrinterHandle(), nullptr);
  // The first handle is closed: it is the one in use again or no printer's at all.
  EXPECT_TRUE(printer.GetPrinterHandle() == first || !ClosePrinter(first));
}

TEST_F(qelPrintersTest, AProfileValueSelectsThePrinterItNames) {
  UseServer();
  WriteProfile("[windows]\r\ndevice=VELMORA,winspool,LPT1:\r\n");
  EXPECT_EQ(TqelPrinters::DefaultPrinterName(), "VELMORA");
  TqelPrinters printers;
  EXPECT_EQ(printers.GetSelectedIndex(), 1);
  WriteProfile("[windows]\r\ndevice=no comma\r\n");
  EXPECT_EQ(TqelPrinters::DefaultPrinterName(), "");
  WriteProfile("[windows]\r\ndevice=elsewhere,winspool,LPT1:\r\n");
  TqelPrinters fallback;  // a default that is not listed selects the first printer
  EXPECT_EQ(fallback.GetSelectedIndex(), 0);
  EXPECT_TRUE(fallback.CurrentPrinter()->IsInitialized());
}

TEST_F(qelPrintersTest, ApplyPaperReadsTheSheetAgain) {
  UseServer();
  TqelPrinter printer("velmora", "");
  printer.Initialize();
  printer.ApplyPaper(8, poLandscape, 0, 0);
  EXPECT_EQ(printer.GetPaperNumber(), 8);
  EXPECT_EQ(printer.GetSheetWidth(), 420);
  EXPECT_EQ(printer.GetSheetHeight(), 297);
  EXPECT_EQ(printer.GetDeviceMode()->dmOrientation, DMORIENT_LANDSCAPE);
  printer.ApplyPaper(256, poPortrait, 100, 150);
  EXPECT_EQ(printer.GetPaperNumber(), 256);
  EXPECT_EQ(printer.GetDeviceMode()->dmPaperSize, 9);
  EXPECT_EQ(printer.GetSheetWidth(), 100);
  EXPECT_EQ(printer.GetSheetHeight(), 150);
}

TEST_F(qelPrintersTest, JobSettingsWriteTheDeviceMode) {
  UseServer();
  TqelPrinter printer("velmora", "");
  printer.Initialize();
  const short driverDuplex = printer.GetDeviceMode()->dmDuplex;
  printer.ApplyJobSettings(1, poLandscape, 0, 0, 2, 1, 3);
  const DEVMODE* mode = printer.GetDeviceMode();
  EXPECT_EQ(mode->dmPaperSize, 1);
  EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(mode->dmCopies, 3);
  EXPECT_EQ(mode->dmDefaultSource, 2);
  EXPECT_EQ(mode->dmDuplex, driverDuplex);  // code 1 leaves the duplex alone
  EXPECT_EQ(mode->dmPaperLength, 0);
  EXPECT_EQ(printer.GetSheetWidth(), 279);
  EXPECT_EQ(printer.GetSheetHeight(), 216);
  EXPECT_EQ(printer.GetPaperNumber(), 1);
  printer.ApplyJobSettings(9, poPortrait, 0, 0, 7, 2, 1);
  EXPECT_EQ(mode->dmDuplex, DMDUP_VERTICAL);
  EXPECT_EQ(mode->dmDefaultSource, 2);  // bin 7 keeps the source set before
  printer.ApplyJobSettings(9, poPortrait, 0, 0, 7, 4, 1);
  EXPECT_EQ(mode->dmDuplex, DMDUP_SIMPLEX);
  printer.ApplyJobSettings(256, poPortrait, 100.04, 150.06, 1, 3, 1);
  EXPECT_EQ(mode->dmDuplex, DMDUP_HORIZONTAL);
  EXPECT_EQ(mode->dmPaperWidth, 1000);
  EXPECT_EQ(mode->dmPaperLength, 1501);
  EXPECT_TRUE(mode->dmFields & DM_PAPERLENGTH);
}

// The device mode holds the paper's size in tenths of a millimetre and the copies in 16 bits: what
// does not fit is refused before anything is set, not handed on cut to another size or count.
TEST_F(qelPrintersTest, JobSettingsTooLargeForTheDeviceModeAreRefused) {
  UseServer();
  struct Case {
    Extended Height;
    Integer Copies;
    bool Fits;
  };
  const Case cases[] = {
      {3276.7, 1, true},  {3276.8, 1, false},  {7000, 1, false},
      {297, 32767, true}, {297, 32768, false}, {297, 70000, false},
  };
  for (const Case& c : cases) {
    TqelPrinter printer("velmora", "");
    printer.Initialize();
    printer.ApplyJobSettings(256, poPortrait, 210, 297, 7, 1, 2);
    const DEVMODE* mode = printer.GetDeviceMode();
    if (c.Fits) {
      printer.ApplyJobSettings(256, poPortrait, 210, c.Height, 7, 1, c.Copies);
      EXPECT_EQ(mode->dmPaperLength, std::lround(c.Height * 10)) << c.Height;
      EXPECT_EQ(mode->dmCopies, c.Copies) << c.Copies;
      continue;
    }
    EXPECT_THROW(printer.ApplyJobSettings(256, poPortrait, 210, c.Height, 7, 1, c.Copies), Exception)
        << c.Height << " " << c.Copies;
    EXPECT_EQ(mode->dmPaperLength, 2970) << "the settings before stay";
    EXPECT_EQ(mode->dmCopies, 2);
    EXPECT_EQ(printer.GetSheetHeight(), 297);
  }
}

TEST_F(qelPrintersTest, AJobToAPdfFile) {
  UseServer();
  TqelPrinter printer("velmora", "");
  printer.Initialize();
  const String file = Path("notice.pdf");
  printer.SetOutputFile(file);
  printer.SetJobTitle("Order notice");
  printer.StartJob();
  EXPECT_TRUE(printer.IsPrinting());
  printer.StartSheet();
  printer.GetCanvas()->GetFont()->SetSize(12);
  printer.GetCanvas()->TextOut(100, 100, "单价");
  printer.EndSheet();
  printer.EndJob();
  EXPECT_FALSE(printer.IsPrinting());
  EXPECT_EQ(printer.GetSelectedBin(), -1);
  EXPECT_EQ(ReadBytes(file).substr(0, 5), "%PDF-");
  // The canvas's font keeps its points at the printer's resolution.
  EXPECT_EQ(printer.GetCanvas()->GetFont()->GetPixelsPerInch(), 600);
  EXPECT_EQ(printer.GetCanvas()->GetFont()->GetSize(), 12);
}

// A document the queue no longer takes when it ends (the queue stopped accepting jobs while it
// was drawn) is an error the caller hears, not a job reported done; the printer still goes back
// to measuring, and prints the next job once the queue takes jobs again.
TEST_F(qelPrintersTest, ADocumentTheQueueRefusesAtItsEndIsAnError) {
  UseServer();
  CupsServer& server = CupsServer::Instance();
  server.SkipJobs();
  TqelPrinter printer("velmora", "");
  printer.Initialize();
  auto job = [&printer] {
    printer.StartJob();
    printer.StartSheet();
    printer.GetCanvas()->TextOut(100, 100, "单价");
    printer.EndSheet();
  };
  job();
  SetAccepting(false);
  auto accepting = Finally([this] { SetAccepting(true); });
  EXPECT_THROW(printer.EndJob(), EPrinter);
  EXPECT_FALSE(printer.IsPrinting());
  SetAccepting(true);
  job();
  printer.EndJob();
  EXPECT_EQ(server.TakeJobs().size(), 1u);
}

TEST_F(qelPrintersTest, ARawJobReachesTheQueueUnchanged) {
  UseServer();
  CupsServer& server = CupsServer::Instance();
  server.TakeOutput();
  TqelPrinter printer("velmora", "");
  printer.Initialize();
  printer.SetJobTitle("Dot matrix");
  printer.StartRawJob();
  printer.WriteRaw("\x1B@raw bytes\x0C");
  printer.EndRawJob();
  EXPECT_EQ(server.TakeOutput(), "\x1B@raw bytes\x0C");
}

TEST_F(qelPrintersTest, AnUnknownPrinterStaysUninitialized) {
  UseServer();
  TqelPrinter printer("no-such-queue", "");
  printer.Initialize();
  EXPECT_FALSE(printer.IsInitialized());
  EXPECT_EQ(printer.GetDeviceMode(), nullptr);
  printer.ApplyJobSettings(9, poPortrait, 0, 0, 7, 1, 1);  // nothing to apply to
  EXPECT_EQ(printer.GetPaperNumber(), 0);
}

}  // namespace
