// Printers, device modes, documents rendered as PDF and jobs, against a private print server.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/print/Printers.h"
#include "platform/testing/TestExpect.h"
#include "tests/print/CupsServer.h"
#include "tests/print/PdfReading.h"

namespace {

const char* const kQueue = "velmora";

class Print : public ::testing::Test {
protected:
  void SetUp() override {
    CupsServer& s = CupsServer::Instance();
    if (!s.Available()) GTEST_SKIP() << s.Why();
    backend::cups::SetServer(s.Address());
  }
};

DEVMODE Mode(DWORD fields, auto set) {
  DEVMODE d;
  d.dmFields = fields;
  set(d);
  return d;
}

// Two pages: Chinese and Latin text, lines, a rectangle and a bitmap.
void DrawDocument(HDC dc) {
  LOGFONT lf;
  lf.lfHeight = -100;  // 12 pt at 600 dpi
  lf.lfFaceName = "宋体";
  HFONT font = CreateFontIndirect(lf);
  HGDIOBJ old = SelectObject(dc, font);
  TextOut(dc, 100, 100, "加工订单 Order 20240815", -1);
  MoveToEx(dc, 100, 300, nullptr);
  LineTo(dc, 3000, 300);
  Rectangle(dc, 100, 400, 1500, 900);
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(GetDC(nullptr), 16, 16);
  HGDIOBJ oldBmp = SelectObject(mem, bmp);
  PatBlt(mem, 0, 0, 16, 16, BLACKNESS);
  StretchBlt(dc, 1600, 400, 320, 320, mem, 0, 0, 16, 16, SRCCOPY);
  SelectObject(mem, oldBmp);
  DeleteObject(bmp);
  DeleteDC(mem);
  EndPage(dc);
  StartPage(dc);
  TextOut(dc, 100, 100, "第二页 Page two", -1);
  SelectObject(dc, old);
  DeleteObject(font);
}

TEST_F(Print, EnumeratesTheQueueWithItsDeviceAndDefault) {
  std::vector<PRINTER_INFO> printers;
  ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, printers));
  ASSERT_EQ(printers.size(), 2u);
  EXPECT_EQ(printers[0].pPrinterName, "office");
  EXPECT_FALSE(printers[0].Attributes & PRINTER_ATTRIBUTE_DEFAULT);
  EXPECT_EQ(printers[1].pPrinterName, kQueue);
  EXPECT_EQ(printers[1].pLocation, "Bench 3");
  EXPECT_EQ(printers[1].pPortName, "file://" + CupsServer::Instance().Output().string());
  EXPECT_TRUE(printers[1].Attributes & PRINTER_ATTRIBUTE_DEFAULT);
  String name;
  ASSERT_TRUE(GetDefaultPrinter(name));
  EXPECT_EQ(name, kQueue);
}

TEST_F(Print, ListsPapersBinsAndCapabilities) {
  const int n = DeviceCapabilities(kQueue, "", DC_PAPERS, nullptr, nullptr);
  ASSERT_EQ(n, 3);
  std::vector<WORD> papers(static_cast<size_t>(n));
  std::vector<POINT> sizes(static_cast<size_t>(n));
  std::vector<char> names(static_cast<size_t>(n) * 64);
  DeviceCapabilities(kQueue, "", DC_PAPERS, papers.data(), nullptr);
  DeviceCapabilities(kQueue, "", DC_PAPERSIZE, sizes.data(), nullptr);
  DeviceCapabilities(kQueue, "", DC_PAPERNAMES, names.data(), nullptr);
  std::map<WORD, std::pair<String, POINT>> byNumber;
  for (int i = 0; i < n; ++i) byNumber[papers[size_t(i)]] = {&names[size_t(i) * 64], sizes[size_t(i)]};
  EXPECT_EQ(byNumber[DMPAPER_A4].first, "A4");
  EXPECT_EQ(byNumber[DMPAPER_A4].second, (POINT{2100, 2970}));
  EXPECT_EQ(byNumber[DMPAPER_LETTER].second, (POINT{2159, 2794}));
  EXPECT_EQ(byNumber[DMPAPER_A3].second, (POINT{2970, 4200}));

  const int bins = DeviceCapabilities(kQueue, "", DC_BINS, nullptr, nullptr);
  ASSERT_EQ(bins, 3);
  std::vector<WORD> numbers(static_cast<size_t>(bins));
  std::vector<char> binNames(static_cast<size_t>(bins) * 24);
  DeviceCapabilities(kQueue, "", DC_BINS, numbers.data(), nullptr);
  DeviceCapabilities(kQueue, "", DC_BINNAMES, binNames.data(), nullptr);
  EXPECT_EQ(std::set<WORD>(numbers.begin(), numbers.end()), (std::set<WORD>{DMBIN_UPPER, DMBIN_LOWER, DMBIN_MANUAL}));
  EXPECT_STRNE(&binNames[0], "");

  EXPECT_EQ(DeviceCapabilities(kQueue, "", DC_DUPLEX, nullptr, nullptr), 1);
  EXPECT_EQ(DeviceCapabilities(kQueue, "", DC_COLORDEVICE, nullptr, nullptr), 1);
  EXPECT_GE(DeviceCapabilities(kQueue, "", DC_COPIES, nullptr, nullptr), 1);
  LONG res[2] = {};
  ASSERT_EQ(DeviceCapabilities(kQueue, "", DC_ENUMRESOLUTIONS, res, nullptr), 1);
  EXPECT_EQ(res[0], 600);
  EXPECT_EQ(DeviceCapabilities("no such printer", "", DC_PAPERS, nullptr, nullptr), -1);
}

TEST_F(Print, DocumentPropertiesGivesDefaultsAndMergesMarkedFields) {
  EXPECT_EQ(DocumentProperties(nullptr, nullptr, kQueue, nullptr, nullptr, 0), LONG(sizeof(DEVMODE)));
  DEVMODE out;
  ASSERT_EQ(DocumentProperties(nullptr, nullptr, kQueue, &out, nullptr, DM_OUT_BUFFER), 1);
  EXPECT_EQ(out.dmDeviceName, kQueue);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(out.dmPrintQuality, 600);
  DEVMODE in = Mode(DM_ORIENTATION | DM_COPIES, [](DEVMODE& d) {
    d.dmOrientation = DMORIENT_LANDSCAPE;
    d.dmCopies = 3;
    d.dmPaperSize = DMPAPER_A3;  // not marked: stays the printer's
  });
  ASSERT_EQ(DocumentProperties(nullptr, nullptr, kQueue, &out, &in, DM_OUT_BUFFER | DM_IN_BUFFER), 1);
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(out.dmCopies, 3);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(DocumentProperties(nullptr, nullptr, "missing", &out, nullptr, DM_OUT_BUFFER), -1);
}

TEST_F(Print, PrinterDcHasThePrintersGeometry) {
  DEVMODE landscape = Mode(DM_ORIENTATION, [](DEVMODE& d) { d.dmOrientation = DMORIENT_LANDSCAPE; });
  HDC dc = CreateIC("", kQueue, "", nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 4961);   // 210 mm
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 7016);  // 297 mm
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 100);  // 12 pt margins
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4961 - 200);
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 202);
  DOCINFO doc;
  EXPECT_EQ(StartDoc(dc, &doc), SP_ERROR) << "an information context cannot print";
  ASSERT_EQ(ResetDC(dc, &landscape), dc);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 7016);
  DeleteDC(dc);
  EXPECT_EQ(CreateDC("", "missing", "", nullptr), nullptr);
}

// A paper the printer does not have is not printed on: the server takes the printer's own default
// paper, so the sheet the device context measures is that one (office's is Letter).
TEST_F(Print, APaperThePrinterLacksGivesTheSheetOfItsDefaultPaper) {
  struct Case {
    const char* Queue;
    short Paper;
    int Width, Height;  // dots at 600 dpi
  };
  for (const Case& c : {Case{"office", DMPAPER_A3, 5100, 6600}, Case{kQueue, DMPAPER_B5, 4961, 7016}}) {
    SCOPED_TRACE(c.Queue);
    DEVMODE defaults;
    ASSERT_EQ(DocumentProperties(nullptr, nullptr, c.Queue, &defaults, nullptr, DM_OUT_BUFFER), 1);
    DEVMODE lacking = Mode(DM_PAPERSIZE, [&](DEVMODE& d) { d.dmPaperSize = c.Paper; });
    HDC dc = CreateIC("", c.Queue, "", &lacking);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.Width);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.Height);
    ResetDC(dc, &defaults);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.Width) << "the default paper itself";
    DeleteDC(dc);
  }
}

// A document named Name begun on the queue's device, printed to the file Output when one is
// given; null when it could not start.
HDC StartedDocument(const std::string& Name, const std::string& Output = {}) {
  HDC dc = CreateDC("", kQueue, "", nullptr);
  if (!dc) return nullptr;
  DOCINFO doc;
  doc.lpszDocName = Name;
  doc.lpszOutput = Output;
  if (StartDoc(dc, &doc) <= 0) {
    DeleteDC(dc);
    return nullptr;
  }
  return dc;
}

// The PDF file a document named Name prints to, its pages drawn by Draw; empty when the
// document could not start.
std::string PrintedToFile(const std::string& Name, void (*Draw)(HDC)) {
  const std::string file = (CupsServer::Instance().Folder() / (Name + ".pdf")).string();
  HDC dc = StartedDocument(Name, file);
  if (!dc) return {};
  StartPage(dc);
  Draw(dc);
  EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
  return CupsServer::Read(file);
}

TEST_F(Print, TwoPageDocumentToAFileIsAVectorPdf) {
  const std::string pdf = PrintedToFile("Order 20240815", DrawDocument);
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  PdfFacts f = ReadPdf(pdf);
  EXPECT_EQ(f.pages, 2);
  ASSERT_EQ(f.mediaBoxes.size(), 2u);
  double x0, y0, x1, y1;
  ASSERT_EQ(sscanf(f.mediaBoxes[0].c_str(), "%lf %lf %lf %lf", &x0, &y0, &x1, &y1), 4);
  EXPECT_NEAR(x1 - x0, 595.3, 1) << "A4 in points";
  EXPECT_NEAR(y1 - y0, 841.9, 1);
  EXPECT_GE(f.embeddedFonts, 1);
  EXPECT_TRUE(f.showsText);
  EXPECT_TRUE(Maps(f, U"加工订单Order20240815第二页Pagetwo"));
  EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos) << "the bitmap is an image";
}

// Text placed by its advances (the report's characters, spread to match its layout) keeps each
// character at its place in the PDF, the Chinese ones drawn in the face that stands in for them.
constexpr int kAdvances[] = {90, 41, 130, 117, 60};

TEST_F(Print, PositionedTextKeepsEachCharacterAtItsPlace) {
  const std::vector<PdfPage> pages = ReadPdfPages(PrintedToFile("positioned", [](HDC dc) {
    LOGFONT lf;
    lf.lfHeight = -100;
    lf.lfFaceName = "Arial";
    HFONT font = CreateFontIndirect(lf);
    HGDIOBJ old = SelectObject(dc, font);
    ExtTextOut(dc, 200, 300, 0, nullptr, "Wi加工7", -1, kAdvances);
    SelectObject(dc, old);
    DeleteObject(font);
  }));
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<PdfGlyph>& glyphs = pages[0].Glyphs;
  ASSERT_EQ(glyphs.size(), 5u);
  EXPECT_EQ(pages[0].Text(), "Wi加工7");
  int at = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_NEAR(glyphs[i].X - glyphs[0].X, at, 0.01) << i;
    EXPECT_NEAR(glyphs[i].Y, glyphs[0].Y, 0.01) << i;
    at += kAdvances[i];
  }
}

// Lines drawn one after another in one pen state the pen once on each page, not again for every
// line, and go out as one path stroked once (a printed report draws thousands of frame lines).
TEST_F(Print, LinesInOnePenShareTheirGraphicsState) {
  const std::vector<std::string> pages = PdfPageContents(PrintedToFile("lines", [](HDC dc) {
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0x80));
    HGDIOBJ old = SelectObject(dc, pen);
    for (int page = 0; page < 2; ++page) {
      if (page > 0) {
        EndPage(dc);
        StartPage(dc);
      }
      for (int i = 0; i < 40; ++i) {
        MoveToEx(dc, 100, 100 + 50 * i, nullptr);
        LineTo(dc, 3000, 100 + 50 * i);
      }
    }
    SelectObject(dc, old);
    DeleteObject(pen);
  }));
  ASSERT_EQ(pages.size(), 2u);
  for (const std::string& page : pages) {
    auto count = [&](const char* pattern) {
      const std::regex re(pattern);
      return std::distance(std::sregex_iterator(page.begin(), page.end(), re), std::sregex_iterator());
    };
    EXPECT_EQ(count(R"(\bl\b)"), 40) << page;
    EXPECT_EQ(count(R"(\b3 w\b)"), 1) << "the pen's width, once: " << page;
    EXPECT_EQ(count(R"(\b0 0 0.50\d* SCN\b)"), 1) << "the pen's colour, once: " << page;
    EXPECT_EQ(count(R"(\bS\b)"), 1) << "one stroke: " << page;
  }
}

// A clipped text whose ink lies inside its rectangle leaves the page's clip as it is (a change of
// the clip writes the whole graphics state again, for every cell of a printed table); a text
// crossing its rectangle is still cut by it.
TEST_F(Print, AClippedTextSetsTheClipOnlyWhereItsInkCrossesIt) {
  const std::vector<std::string> pages = PdfPageContents(PrintedToFile("clipped", [](HDC dc) {
    LOGFONT lf;
    lf.lfHeight = -100;
    lf.lfFaceName = "Arial";
    HFONT font = CreateFontIndirect(lf);
    HGDIOBJ old = SelectObject(dc, font);
    const RECT wide{100, 100, 3000, 400}, narrow{100, 600, 300, 900};
    ExtTextOut(dc, 200, 200, ETO_CLIPPED, &wide, "Inside", -1, nullptr);
    ExtTextOut(dc, 200, 700, ETO_CLIPPED, &narrow, "Crossing", -1, nullptr);
    SelectObject(dc, old);
    DeleteObject(font);
  }));
  ASSERT_EQ(pages.size(), 1u);
  const std::string& page = pages[0];
  const std::regex clip(R"(\bW\*? n\b)");
  std::smatch first;
  ASSERT_TRUE(std::regex_search(page, first, clip)) << page;
  EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), clip), std::sregex_iterator()), 1) << page;
  const size_t clipped = size_t(first.position()), inside = page.find("Tj"), crossing = page.rfind("Tj");
  EXPECT_LT(inside, clipped) << "the text inside comes before the clip: " << page;
  EXPECT_LT(clipped, crossing) << "the crossing text is drawn in the clip: " << page;
}

// A job named Name to the queue, after the queue's output so far is taken away, with its first
// page, holding Text, ended; null when the job could not start.
HDC QueueJobWithAPage(const std::string& Name, const std::string& Text) {
  CupsServer::Instance().TakeOutput();
  HDC dc = StartedDocument(Name);
  if (!dc) return nullptr;
  StartPage(dc);
  TextOut(dc, 10, 10, Text, -1);
  EndPage(dc);
  return dc;
}

TEST_F(Print, PdfAndRawJobsArriveAtTheQueuesDevice) {
  CupsServer& server = CupsServer::Instance();
  HDC dc = QueueJobWithAPage("To the queue", "Queued");
  ASSERT_NE(dc, nullptr) << "the job did not start";
  EndDoc(dc);
  DeleteDC(dc);
  const std::string pdf = server.TakeOutput();
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-") << CupsServer::Read(server.Folder() / "log" / "error_log");
  EXPECT_EQ(ReadPdf(pdf).pages, 1);

  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinter(kQueue, &printer, nullptr));
  DOC_INFO_1 raw{"Raw job", "", "RAW"};
  EXPECT_GT(StartDocPrinter(printer, 1, &raw), 0u);
  EXPECT_TRUE(StartPagePrinter(printer));
  const std::string bytes = "\x1b@RAW BYTES\r\n\f";
  DWORD written = 0;
  EXPECT_TRUE(WritePrinter(printer, bytes.data(), DWORD(bytes.size()), &written));
  EXPECT_EQ(written, bytes.size());
  EXPECT_TRUE(EndPagePrinter(printer));
  EXPECT_TRUE(EndDocPrinter(printer));
  EXPECT_TRUE(ClosePrinter(printer));
  EXPECT_EQ(server.TakeOutput(), bytes);
}

// The spool file fills up after the first page (a full disk, a file size limit): the job fails
// when it ends, naming the printer and the job, and nothing reaches the queue.
TEST_F(Print, ASpoolThatFillsUpAfterSomePagesFailsTheJob) {
  CupsServer& server = CupsServer::Instance();
  HDC dc = QueueJobWithAPage("Order 7", "Page one");
  ASSERT_NE(dc, nullptr) << "the job did not start";
  const auto ignored = signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit full{1024, limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &full);
  for (int page = 2; page <= 5; ++page) {
    StartPage(dc);
    TextOut(dc, 10, 10, "Another page", -1);
    EndPage(dc);
  }
  EXPECT_RAISES_CONTAINING(EndDoc(dc), EPrinter, "The printer \"velmora\" did not get the job \"Order 7\"");
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, ignored);
  DeleteDC(dc);
  EXPECT_EQ(server.TakeOutput(), "");
}

TEST_F(Print, TPrinterPrintsThroughItsCanvas) {
  CupsServer& server = CupsServer::Instance();
  server.TakeOutput();
  TPrinter p;
  ASSERT_EQ(p.GetPrinters()->GetCount(), 2);
  EXPECT_EQ(p.GetPrinterIndex(), 1) << "the default queue";
  p.SetOrientation(poLandscape);
  EXPECT_GT(p.GetPageWidth(), p.GetPageHeight());
  p.SetTitle("Canvas job");
  p.BeginDoc();
  EXPECT_TRUE(p.GetPrinting());
  p.GetCanvas()->GetFont()->SetSize(10);
  EXPECT_EQ(p.GetCanvas()->GetFont()->GetHeight(), -83) << "points at the printer's resolution";
  p.GetCanvas()->TextOut(100, 100, "Page one");
  p.NewPage();
  EXPECT_EQ(p.GetPageNumber(), 2);
  p.GetCanvas()->Rectangle(100, 100, 500, 500);
  EXPECT_THROW(p.SetPrinterIndex(0), EPrinter);
  p.EndDoc();
  EXPECT_FALSE(p.GetPrinting());
  EXPECT_EQ(ReadPdf(server.TakeOutput()).pages, 2);
  EXPECT_THROW(p.SetPrinter("missing", "", "", nullptr), EPrinter);
}

TEST_F(Print, FailuresAreClearErrors) {
  HDC dc = CreateDC("", kQueue, "", nullptr);
  DOCINFO doc;
  doc.lpszOutput = (CupsServer::Instance().Folder() / "no-such-folder" / "x.pdf").string();
  EXPECT_RAISES_CONTAINING(StartDoc(dc, &doc), EPrinter, "does not exist") << "a missing folder was accepted";
  DeleteDC(dc);

  HANDLE h = nullptr;
  EXPECT_FALSE(OpenPrinter("missing", &h, nullptr));
  EXPECT_EQ(h, nullptr);
  DOC_INFO_1 text{"Text", "", "TEXT"};
  ASSERT_TRUE(OpenPrinter(kQueue, &h, nullptr));
  EXPECT_THROW(StartDocPrinter(h, 1, &text), EPrinter);

  // A server that does not answer: no printers, and a job fails with the reason.
  backend::cups::SetServer("127.0.0.1:1");
  std::vector<PRINTER_INFO> none;
  EnumPrinters(PRINTER_ENUM_LOCAL, none);
  EXPECT_TRUE(none.empty());
  DOC_INFO_1 raw{"Raw", "", "RAW"};
  EXPECT_RAISES_CONTAINING(StartDocPrinter(h, 1, &raw), EPrinter, "cannot be reached")
      << "a job to a stopped server was accepted";
  ClosePrinter(h);
}

}  // namespace
