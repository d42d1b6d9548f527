#pragma once
// The screens that print, as a person prints from them: the order notice of order entry over the
// second saved order with lines added, the three lists over lines dispatched today, the preview
// window answered once its pages are built, and the tests' print server receiving what the
// preview prints.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <functional>
#include <numeric>

#include "application/U_process_in_products.h"
#include "application/U_process_remember.h"
#include "platform/backend/graphics/Cups.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestPixels.h"
#include "report/qelPreview.h"
#include "report/qelPrintDialog.h"
#include "report/qelPrinter.h"
#include "report/qelWindows.h"
#include "tests/application/ProcessInfoFixture.h"
#include "tests/print/CupsServer.h"
#include "tests/print/PdfPictures.h"
#include "tests/print/PdfReading.h"
#include "tests/report/EngineTestSupport.h"
#include "grid/data/DBGridWubDataLink.h"

// What a person saw of the preview a command opened, once its pages were built, and whether it
// was still the active window after what the test did in it.
struct TSeenPreview {
  bool Opened = false, Maximized = false, ActiveAfter = false;
  Integer Page = 0;
  String Status;
};

// Answers the next modal window, the preview of Report: once the pages are built it records
// what the window shows, runs Then in it, and closes it with Escape.
inline void AnswerPreview(TqelReport* Report, TSeenPreview& Seen, std::function<void(TqelPreviewForm*)> Then = {}) {
  AnswerNextModal([Report, &Seen, Then](HWND window) {
    auto* form = dynamic_cast<TqelPreviewForm*>(Report->GetPreviewForm());
    ASSERT_NE(form, nullptr);
    WaitUntil([&] { return Report->GetPreviewPages()->Count() > 0 && !form->GetPreview()->IsRunning(); }, 10000);
    Seen.Opened = true;
    Seen.Maximized = form->GetWindowState() == wsMaximized && IsZoomed(window);
    Seen.Page = form->GetPreview()->GetPageNo();
    Seen.Status = form->StatusBar->GetPanels()->GetItem(0)->GetText();
    if (Then) Then(form);
    Seen.ActiveAfter = GetActiveWindow() == window;
    PressKey(VK_ESCAPE);
  });
}

inline TqelPreviewPages* PreparedOf(TqelReport* Report) {
  return static_cast<TqelPreviewPages*>(Report->GetPreviewPages());
}

// ---- the order notice ----

class OrderNoticePrintTest : public ProcessInfoTest {
protected:
  // Lines 3 .. Count + 2 of the second order, line i of i pieces at 1.005 yuan (a total that has a
  // half cent when i is odd).
  void AddLines(Integer Count, const String& Content = "车外圆") {
    for (Integer i = 3; i < Count + 3; ++i)
      Execute(
          String("INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 加工内容, "
                 "发货日期, 制表人, 剩余累计) VALUES ('") +
          kSecondOrder + "', 'B-" + IntToStr(i) + "', '轴" + IntToStr(i) + "', " + IntToStr(i) + ", '件', 1.005, " +
          FloatToStr(1.005 * i) + ", '华南铸造', '" + Content + "', '2024-01-03 00:00:00', '李四', " + IntToStr(i) +
          ")");
  }
  void NameOwnCompany() {
    Execute(
        "UPDATE UserCompanyInfo SET companyname='宁波华信机械', companytel='0574-1234', companyfax='0574-5678', "
        "companyaddress='宁波市江北区'");
  }
  // Shows the last saved order, as "末张" does.
  void ShowLastOrder() { ClickOn(Form->ToolButton14); }
  TSeenPreview Print() {
    TSeenPreview seen;
    AnswerPreview(Form->qelReport1, seen);
    ClickOn(Form->ToolButton1);
    return seen;
  }
  TqelReport* Report() const { return Form->qelReport1; }
  // The order form's footer sum of 总价, to the cent.
  String FooterTotal() {
    TDBSum* sum = Form->DBGridWub1->GetSumList()->GetSumCollection()->FindSum(goSum, "总价");
    return FormatFloat("0.00", sum->GetTotal().ToDouble());
  }
};

// ---- the lists ----

class ListPrintTest : public ScreenTest {
protected:
  // Count saved lines dispatched today (order L<i>, i pieces at 2.5 yuan, a planned price of
  // 2.005), every third with a long processing content.
  void AddLines(Integer Count) {
    const String today = DateTimeToISO(DateOf(Date()));
    for (Integer i = 1; i <= Count; ++i)
      Execute(
          "INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 加工内容, "
          "发货日期, 制表人, 剩余累计, 计划单价, 计划总价, 到货状况, 两清状况) VALUES ('L" +
          Format("%.3d", {i}) + "', 'P-" + IntToStr(i) + "', '轴', " + IntToStr(i) + ", '件', 2.5, " +
          FloatToStr(2.5 * i) + ", '宁波精工', '" + (i % 3 ? String("车外圆") : String(kLongContent)) + "', '" + today +
          "', '张三', " + IntToStr(i) + ", 2.005, " + FloatToStr(2.005 * i) + ", '否', 0)");
  }
  static constexpr const char* kLongContent =
      "粗车外圆留余量0.5，调质处理后精车各部尺寸，磨削两端轴承位至图纸公差，键槽铣削后去毛刺，表面发黑处理";

  // The summary query's right-click menu over its list, item Pos chosen with the mouse once the
  // menu is open.
  void ChooseFromListMenu(TF_process_find* Form, int Pos) {
    std::deque<std::function<void()>> steps{[Form, Pos] {
      RECT r{};
      EXPECT_TRUE(GetMenuItemRect(nullptr, Form->PopupMenu1->GetHandle(), UINT(Pos), &r));
      const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
      InjectMouse(x, y, TMouseAction::Move);
      InjectMouse(x, y, TMouseAction::LeftDown);
      InjectMouse(x, y, TMouseAction::LeftUp);
    }};
    Backend.SetOnWait([&steps] {
      if (steps.empty()) return;
      auto step = std::move(steps.front());
      steps.pop_front();
      step();
    });
    const TPoint p = Form->DBGrid1->ClientToScreen({100, 60});
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::RightDown);
    InjectMouse(p.X, p.Y, TMouseAction::RightUp);
    Pump();
    Pump();
    Backend.SetOnWait(nullptr);
    EXPECT_TRUE(steps.empty()) << "the menu never opened";
  }

  // Clicks Control's centre and answers the preview that opens (Then acting in it).
  TSeenPreview PrintWith(TWinControl* Control, TqelReport* Report, std::function<void(TqelPreviewForm*)> Then = {}) {
    TSeenPreview seen;
    AnswerPreview(Report, seen, std::move(Then));
    Click(Control->GetHandle(), Control->GetWidth() / 2, Control->GetHeight() / 2);
    Pump();
    return seen;
  }
};

// ---- printed from the preview ----

// The tests' print server as the report printers' server for a test; false when it cannot run.
inline bool UsePrintServer() {
  CupsServer& server = CupsServer::Instance();
  if (!server.Available()) return false;
  backend::cups::SetServer(server.Address());
  ReportPrinters()->FillPrinters();
  server.TakeOutput();
  server.SkipJobs();
  return true;
}

inline void LeavePrintServer() {
  backend::cups::SetServer("");
  if (ReportPrinters()) ReportPrinters()->FillPrinters();
}

// In the preview: its print button, then "确定" in the print dialog it opens.
inline void PrintFromPreview(TqelPreviewForm* Preview) {
  AnswerNextModal([](HWND dialog) {
    auto* form = dynamic_cast<TqelPrintDialog*>(TWinControl::FindControl(dialog));
    ASSERT_NE(form, nullptr);
    Click(form->OkB->GetHandle(), 5, 5);
  });
  const TRect button = Preview->PrintB->GetBoundsRect();
  Click(Preview->ToolBar->GetHandle(), button.Left + 5, button.Top + 5);
}

// What pdftotext reads from Pdf with the options given.
inline String PdfToText(const std::string& Pdf, const std::string& Options) {
  TTempFolder folder;
  const std::string file = folder.Path("printed.pdf");
  WriteBytes(file, Pdf);
  FILE* pipe = popen(("pdftotext -q " + Options + " '" + file + "' -").c_str(), "r");
  if (!pipe) return String();
  String text;
  for (int c; (c = std::fgetc(pipe)) != EOF;) text += char(c);
  pclose(pipe);
  return text;
}

// The text pdftotext reads on page Page (from 1) of Pdf, without white space.
inline String PdfPageText(const std::string& Pdf, int Page) {
  String text = PdfToText(Pdf, "-raw -f " + std::to_string(Page) + " -l " + std::to_string(Page));
  std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  return text;
}

// Whether a line that pdftotext reads from the printout holds Text whole: a value cut over two
// lines is found on neither.
inline bool PrintedOnOneLine(const std::string& Pdf, const String& Text) {
  const String text = PdfToText(Pdf, "-layout");
  for (size_t from = 0; from < text.size();) {
    const size_t end = std::min(text.find('\n', from), text.size());
    if (text.substr(from, end - from).find(Text) != String::npos) return true;
    from = end + 1;
  }
  return false;
}

// What the queue received: its pages, each page's text, and the number of jobs.
struct TPrintout {
  size_t Pages = 0, Jobs = 0;
  std::vector<String> Texts;
  std::string Pdf;  // the document as the queue received it
};

inline TPrintout Received() {
  TPrintout printout;
  const std::string pdf = CupsServer::Instance().TakeOutput();
  printout.Pages = ReadPdfPages(pdf).size();
  printout.Jobs = CupsServer::Instance().TakeJobs().size();
  printout.Pdf = pdf;
  for (size_t p = 1; p <= printout.Pages; ++p) printout.Texts.push_back(PdfPageText(pdf, int(p)));
  return printout;
}

// Page Index of the report's prepared pages drawn at zoom 1 on white, as the preview draws it.
inline TInkPicture DrawnPageInk(TqelReport* Report, Integer Index) {
  const TPoint size = PreparedOf(Report)->PageSize(Index);
  TBitmap bitmap;
  bitmap.SetSize(size.X, size.Y);
  bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
  bitmap.GetCanvas()->FillRect(TRect(0, 0, size.X, size.Y));
  PreparedOf(Report)->DrawPage(Index, bitmap.GetCanvas(), 1, 1, 0, 0);
  return InkOfPixels(BitmapPixels(bitmap.GetHandle()), size.X, size.Y);
}

// The printed sheets are the prepared pages of those indexes, in that order, drawn as the preview
// draws them: compared at zoom 1 with the tolerance PdfPictures.h explains.
inline void ExpectPrintedAsDrawn(const TPrintout& Printout, TqelReport* Report, const std::vector<Integer>& Indexes) {
  ASSERT_EQ(Printout.Pages, Indexes.size());
  for (size_t sheet = 0; sheet < Indexes.size(); ++sheet) {
    const TInkPicture drawn = DrawnPageInk(Report, Indexes[sheet]);
    const TInkPicture printed = InkOfPdfPage(Printout.Pdf, int(sheet + 1), drawn.Width, drawn.Height);
    ASSERT_EQ(printed.Width, drawn.Width) << "pdftoppm rendered no page " << sheet + 1;
    const TInkDifference difference = CompareInk(printed, drawn);
    EXPECT_LE(difference.WorstTile, kPrintedInkTolerance)
        << "sheet " << sheet + 1 << " against page " << Indexes[sheet] + 1 << ": the tile at (" << difference.WorstX
        << ", " << difference.WorstY << "); " << difference.Total << " pixels in all";
  }
}

inline String PageOfPages(size_t Page, size_t Pages) {
  return "第" + IntToStr(Integer(Page)) + "页共" + IntToStr(Integer(Pages)) + "页";
}

class OrderNoticePrintoutTest : public OrderNoticePrintTest {
protected:
  void SetUp() override {
    OrderNoticePrintTest::SetUp();
    if (!UsePrintServer()) GTEST_SKIP() << CupsServer::Instance().Why();
  }
  void TearDown() override {
    LeavePrintServer();
    OrderNoticePrintTest::TearDown();
  }
};

class ListPrintoutTest : public ListPrintTest {
protected:
  void SetUp() override {
    ListPrintTest::SetUp();
    if (!UsePrintServer()) GTEST_SKIP() << CupsServer::Instance().Why();
  }
  void TearDown() override {
    LeavePrintServer();
    ListPrintTest::TearDown();
  }
  // Prints through the preview that Command opens.
  TPrintout PrintOutWith(TWinControl* Command, TqelReport* Report) {
    const TSeenPreview seen = PrintWith(Command, Report, PrintFromPreview);
    EXPECT_TRUE(seen.Opened);
    EXPECT_TRUE(seen.ActiveAfter);
    return Received();
  }
  // One job of the report's pages, each with its page of pages and Texts, and each the page
  // drawn.
  void ExpectShown(const TPrintout& Printout, TqelReport* Report, std::initializer_list<const char*> Texts) {
    const size_t Pages = size_t(Report->GetPreviewPages()->Count());
    EXPECT_EQ(Printout.Jobs, 1u);
    ASSERT_EQ(Printout.Pages, Pages);
    for (size_t p = 0; p < Pages; ++p) {
      EXPECT_NE(Printout.Texts[p].find(PageOfPages(p + 1, Pages)), String::npos) << Printout.Texts[p];
      for (const char* text : Texts)
        EXPECT_NE(Printout.Texts[p].find(text), String::npos) << text << ": " << Printout.Texts[p];
    }
    std::vector<Integer> every(Pages);
    std::iota(every.begin(), every.end(), 0);
    ExpectPrintedAsDrawn(Printout, Report, every);
  }
};
