// "打印" on the four screens that print, as a person uses it: the command opens the preview
// window, maximized and modal, on the first page of the report the screen's design builds over
// the screen's lines; Escape closes it and the screen is active again; the preview's print
// button prints the pages in one job to the tests' print server, whose text (read back with
// pdftotext) shows the Chinese headings and each page's "第 n 页 共 N 页". The order notice checked
// page by page (the own company or its placeholder, headings on every page, line numbers going
// on, a long processing content making its row taller, the total equal to the order form's
// footer to the cent), the query list's fixed row heights, the arrival detail list's nineteen
// columns, the work-in-progress report's total equal to its list's footer.
#include <cctype>
#include <cstdio>
#include <deque>
#include <functional>

#include "application/U_process_in_products.h"
#include "application/U_process_remember.h"
#include "platform/backend/graphics/Cups.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TempFolder.h"
#include "report/qelPreview.h"
#include "report/qelPrintDialog.h"
#include "report/qelPrinter.h"
#include "report/qelWindows.h"
#include "tests/application/ProcessInfoFixture.h"
#include "tests/print/CupsServer.h"
#include "tests/print/PdfReading.h"
#include "tests/report/EngineTestSupport.h"

namespace {

// What a person saw of the preview a command opened, once its pages were built, and whether it
// was still the active window after what the test did in it.
struct TSeenPreview {
  bool Opened = false, Maximized = false, ActiveAfter = false;
  Integer Page = 0;
  String Status;
};

// Answers the next modal window, the preview of Report: once the pages are built it records
// what the window shows, runs Then in it, and closes it with Escape.
void AnswerPreview(TqelReport* Report, TSeenPreview& Seen, std::function<void(TqelPreviewForm*)> Then = {}) {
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

TqelPreviewPages* PreparedOf(TqelReport* Report) { return static_cast<TqelPreviewPages*>(Report->GetPreviewPages()); }

// The texts of every band of that name, page by page.
std::vector<std::vector<String>> BandTexts(TqelReport* Report, const String& Band) {
  std::vector<std::vector<String>> texts;
  for (const auto& page : PlacedOf(PreparedOf(Report))) {
    texts.emplace_back();
    for (const TPlacedBand& placed : page)
      if (placed.Name == Band) texts.back().push_back(placed.Texts);
  }
  return texts;
}

std::vector<TPlacedBand> Bands(TqelReport* Report, const String& Band) {
  std::vector<TPlacedBand> bands;
  for (const auto& page : PlacedOf(PreparedOf(Report)))
    for (const TPlacedBand& placed : page)
      if (placed.Name == Band) bands.push_back(placed);
  return bands;
}

// The first cell of every row: its line number.
std::vector<Integer> LineNumbers(TqelReport* Report) {
  std::vector<Integer> numbers;
  for (const TPlacedBand& row : Bands(Report, "MasterData1")) numbers.push_back(StrToInt(row.Texts.substr(0, row.Texts.find('|'))));
  return numbers;
}

std::vector<Integer> OneTo(Integer Count) {
  std::vector<Integer> numbers;
  for (Integer i = 1; i <= Count; ++i) numbers.push_back(i);
  return numbers;
}

const char* const kNoticeHeadings = "序|图号|名称|加工内容|结束时间|单价|数量|单位|总价(元)|备注|项目";

// ---- the order notice ----

class OrderNoticePrintTest : public ProcessInfoTest {
protected:
  // Lines 3 .. Count + 2 of the second order, line i of i pieces at 1.005 yuan (a total that has a
  // half cent when i is odd).
  void AddLines(Integer Count, const String& Content = "车外圆") {
    for (Integer i = 3; i < Count + 3; ++i)
      Execute(String("INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 加工内容, "
                     "发货日期, 制表人, 剩余累计) VALUES ('") +
              kSecondOrder + "', 'B-" + IntToStr(i) + "', '轴" + IntToStr(i) + "', " + IntToStr(i) + ", '件', 1.005, " +
              FloatToStr(1.005 * i) + ", '华南铸造', '" + Content + "', '2024-01-03 00:00:00', '李四', " + IntToStr(i) + ")");
  }
  void NameOwnCompany() {
    Execute("UPDATE UserCompanyInfo SET companyname='宁波华信机械', companytel='0574-1234', companyfax='0574-5678', "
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

TEST_F(OrderNoticePrintTest, PrintOpensThePreviewOnTheFirstPageAndClosingReturnsToTheOrder) {
  NameOwnCompany();
  AddLines(1);
  ShowLastOrder();
  ASSERT_TRUE(Form->ToolButton1->GetEnabled());
  const TSeenPreview seen = Print();
  EXPECT_TRUE(seen.Opened);
  EXPECT_TRUE(seen.Maximized);
  EXPECT_EQ(seen.Page, 1);
  EXPECT_EQ(seen.Status, "Page 1 of 1");
  EXPECT_EQ(Report()->GetPreviewForm(), nullptr);
  EXPECT_EQ(Screen->GetActiveForm(), Form);
  ASSERT_EQ(Report()->GetPreviewPages()->Count(), 1);
  const std::vector<String> header = BandTexts(Report(), "PageHeader1")[0];
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0].find("宁波华信机械|外协加工通知单|单据编号："), 0u) << header[0];
  for (const char* text : {"|202401037|", "|单位名称:|华南铸造|联系人:|李工|电话:|020-8888|身份信息:|440101|",
                           "|发货日期：|", kNoticeHeadings})
    EXPECT_NE(header[0].find(text), String::npos) << text << " in " << header[0];
  EXPECT_EQ(LineNumbers(Report()), OneTo(3));
  EXPECT_EQ(Bands(Report(), "MasterData1")[2].Texts, "3|B-3|轴3|车外圆||1.01|3|件|3.02||");
  EXPECT_EQ(BandTexts(Report(), "Footer1")[0], std::vector<String>{"合        计：|（小写）：|" + FooterTotal() + "|元"});
  const String footer = BandTexts(Report(), "PageFooter1")[0].at(0);
  EXPECT_EQ(footer.find("制表人：|李四|电话：|0574-1234|传真：|0574-5678|单位地址：|宁波市江北区|打印日期：|"), 0u) << footer;
  EXPECT_TRUE(footer.ends_with("|第|1|页|共|[TotalPages#]|页")) << footer;
}

TEST_F(OrderNoticePrintTest, AnOwnCompanyWithoutANamePrintsThePlaceholder) {
  ShowLastOrder();
  Print();
  EXPECT_EQ(BandTexts(Report(), "PageHeader1")[0].at(0).find(String(OwnCompanyPlaceholder) + "|外协加工通知单|"), 0u);
  // Named later, the next print shows the name.
  NameOwnCompany();
  DataModule1->ADO_usercompany->Close();
  Print();
  EXPECT_EQ(BandTexts(Report(), "PageHeader1")[0].at(0).find("宁波华信机械|"), 0u);
}

TEST_F(OrderNoticePrintTest, SixtyLinesRepeatTheHeadingsOnEveryPageAndNumberOn) {
  AddLines(58);
  ShowLastOrder();
  const TSeenPreview seen = Print();
  EXPECT_EQ(seen.Page, 1);
  EXPECT_EQ(seen.Status, "Page 1 of 3");
  ASSERT_EQ(Report()->GetPreviewPages()->Count(), 3);
  const auto headers = BandTexts(Report(), "PageHeader1");
  const auto footers = BandTexts(Report(), "PageFooter1");
  for (Integer p = 0; p < 3; ++p) {
    ASSERT_EQ(headers[size_t(p)].size(), 1u) << p;
    EXPECT_NE(headers[size_t(p)][0].find(kNoticeHeadings), String::npos) << p;
    ASSERT_EQ(footers[size_t(p)].size(), 1u) << p;
    EXPECT_TRUE(footers[size_t(p)][0].ends_with("|第|" + IntToStr(p + 1) + "|页|共|[TotalPages#]|页")) << footers[size_t(p)][0];
  }
  EXPECT_EQ(LineNumbers(Report()), OneTo(60));
  EXPECT_TRUE(BandTexts(Report(), "Footer1")[0].empty());
  EXPECT_EQ(BandTexts(Report(), "Footer1")[2], std::vector<String>{"合        计：|（小写）：|" + FooterTotal() + "|元"});
}

// Totals of odd lines end in half a cent (1.005 × 3 = 3.015): the notice totals the stored values
// and rounds once, as the order form's footer does, never adding rounded line totals.
TEST_F(OrderNoticePrintTest, TheTotalIsTheOrderFormsFooterToTheCent) {
  AddLines(5);
  ShowLastOrder();
  Print();
  EXPECT_EQ(FooterTotal(), "65.13");
  EXPECT_EQ(BandTexts(Report(), "Footer1")[0], std::vector<String>{"合        计：|（小写）：|65.13|元"});
}

TEST_F(OrderNoticePrintTest, ALongProcessingContentMakesItsRowTallerAndIsNotCut) {
  const String content =
      "粗车外圆留余量0.5，调质处理HB220-250后精车各部尺寸，磨削两端轴承位至图纸公差，键槽铣削后去毛刺，表面发黑处理";
  AddLines(1, content);
  ShowLastOrder();
  Print();
  const std::vector<TPlacedBand> rows = Bands(Report(), "MasterData1");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_GT(rows[2].Height, 2 * rows[1].Height);
  EXPECT_NE(rows[2].Texts.find("|" + content + "|"), String::npos) << rows[2].Texts;
  // Every cell of the row stretches with it.
  EXPECT_EQ(rows[2].Objects.find("+" + IntToStr(Integer(rows[1].Height))), String::npos) << rows[2].Objects;
}

// A header whose lines were all deleted: the notice still shows its headings; a data band without
// rows prints no footer, so there is no total row.
TEST_F(OrderNoticePrintTest, AnOrderWithoutLinesShowsItsHeadings) {
  Execute(String("DELETE FROM 外协件加工统计表 WHERE 编号='") + kSecondOrder + "'");
  ShowLastOrder();
  const TSeenPreview seen = Print();
  EXPECT_EQ(seen.Status, "Page 1 of 1");
  EXPECT_NE(BandTexts(Report(), "PageHeader1")[0].at(0).find(kNoticeHeadings), String::npos);
  EXPECT_TRUE(Bands(Report(), "MasterData1").empty());
}

// ---- the lists ----

class ListPrintTest : public ScreenTest {
protected:
  // Count saved lines dispatched today (order L<i>, i pieces at 2.5 yuan, a planned price of
  // 2.005), every third with a long processing content.
  void AddLines(Integer Count) {
    const String today = DateTimeToISO(DateOf(Date()));
    for (Integer i = 1; i <= Count; ++i)
      Execute("INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 加工内容, "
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
    Backend.OnWait = [&steps] {
      if (steps.empty()) return;
      auto step = std::move(steps.front());
      steps.pop_front();
      step();
    };
    const TPoint p = Form->DBGrid1->ClientToScreen({100, 60});
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::RightDown);
    InjectMouse(p.X, p.Y, TMouseAction::RightUp);
    Pump();
    Pump();
    Backend.OnWait = nullptr;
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

TEST_F(ListPrintTest, TheSummaryQuerysMenuPrintsTheListWithFixedRowHeights) {
  AddLines(30);
  auto* form = New<TF_process_find>(Main);
  form->Show();
  Pump();
  TSeenPreview seen;
  AnswerPreview(form->qelReport1, seen);
  ChooseFromListMenu(form, 1);
  EXPECT_TRUE(seen.Opened);
  EXPECT_EQ(seen.Page, 1);
  EXPECT_EQ(seen.Status, "Page 1 of 2");
  EXPECT_EQ(Screen->GetActiveForm(), form);
  TqelReport* report = form->qelReport1;
  EXPECT_EQ(BandTexts(report, "PageFooter1"),
            (std::vector<std::vector<String>>{{"第|1|页|共|2|页"}, {"第|2|页|共|2|页"}}));
  const std::vector<TPlacedBand> rows = Bands(report, "MasterData1");
  ASSERT_EQ(rows.size(), 30u);
  for (const TPlacedBand& row : rows) EXPECT_EQ(row.Height, rows[0].Height) << row.Texts;
  EXPECT_EQ(LineNumbers(report), OneTo(30));
  EXPECT_NE(rows[2].Texts.find(kLongContent), String::npos);
}

TEST_F(ListPrintTest, TheArrivalQueryPrintsItsNineteenColumnsAndRefusesAnEmptyList) {
  AddLines(20);
  auto* form = New<TF_process_remember>(Main);
  form->Show();
  Pump();
  const TSeenPreview seen = PrintWith(form->BitBtn5, form->qelReport1);
  EXPECT_TRUE(seen.Opened);
  EXPECT_EQ(seen.Page, 1);
  EXPECT_EQ(Screen->GetActiveForm(), form);
  TqelReport* report = form->qelReport1;
  const String header = BandTexts(report, "PageHeader1")[0].at(0);
  EXPECT_EQ(header, "外协加工明细单|序|图  号|名  称|数量|单位|单价|总价|加工单位|加   工   内   容|下单日期|收货日期|"
                    "一数量|一时间|二数量|二时间|三数量|三时间|剩余计|备注");
  const std::vector<TPlacedBand> rows = Bands(report, "MasterData1");
  ASSERT_EQ(rows.size(), 20u);
  for (const TPlacedBand& row : rows) EXPECT_EQ(std::count(row.Texts.begin(), row.Texts.end(), '|'), 18) << row.Texts;
  EXPECT_GT(rows[2].Height, rows[1].Height) << "a long processing content makes its row taller";
  EXPECT_EQ(LineNumbers(report), OneTo(20));

  // Nothing listed: nothing to print.
  form->CheckBox1->SetChecked(true);
  form->Edit1->SetText("NO-SUCH");
  form->BitBtn7Click(form);
  Script->ClickMessageBox(IDOK);
  Click(form->BitBtn5->GetHandle(), 5, 5);
  Pump();
  ASSERT_FALSE(Script->GetBoxes().empty());
  EXPECT_EQ(Script->GetBoxes().back().Text, "数据为空，无法打印！");
  EXPECT_EQ(Script->GetBoxes().back().Caption, "错误提示");
  EXPECT_EQ(report->GetPreviewForm(), nullptr);
}

TEST_F(ListPrintTest, TheWorkInProgressReportTotalsAsItsListsFooter) {
  AddLines(12);
  // A settled line is no longer in progress.
  Execute("UPDATE 外协件加工统计表 SET 两清状况=1 WHERE 编号='L012'");
  auto* form = New<TF_process_in_products>(Main);
  form->Show();
  Pump();
  const TSeenPreview seen = PrintWith(form->BitBtn1, form->qelReport1);
  EXPECT_TRUE(seen.Opened);
  EXPECT_EQ(seen.Status, "Page 1 of 1");
  EXPECT_EQ(Screen->GetActiveForm(), form);
  TqelReport* report = form->qelReport1;
  EXPECT_EQ(Bands(report, "MasterData1").size(), 11u);
  TDBSum* sum = form->DBGridWub1->GetSumList()->GetSumCollection()->FindSum(goSum, "计划总价");
  ASSERT_NE(sum, nullptr);
  const std::vector<String> footer = BandTexts(report, "Footer1")[0];
  ASSERT_EQ(footer.size(), 1u);
  const String total = footer[0].substr(footer[0].find("（小写）|") + String("（小写）|").size());
  EXPECT_EQ(FormatFloat("0.00", StrToFloat(total.substr(0, total.find('|')))), FormatFloat("0.00", sum->GetTotal().ToDouble()))
      << footer[0];
}

// ---- printed from the preview ----

// The tests' print server as the report printers' server for a test; false when it cannot run.
bool UsePrintServer() {
  CupsServer& server = CupsServer::Instance();
  if (!server.Available()) return false;
  backend::cups::SetServer(server.Address());
  ReportPrinters()->FillPrinters();
  server.TakeOutput();
  server.SkipJobs();
  return true;
}

void LeavePrintServer() {
  backend::cups::SetServer("");
  if (ReportPrinters()) ReportPrinters()->FillPrinters();
}

// In the preview: its print button, then "确定" in the print dialog it opens.
void PrintFromPreview(TqelPreviewForm* Preview) {
  AnswerNextModal([](HWND dialog) {
    auto* form = dynamic_cast<TqelPrintDialog*>(TWinControl::FindControl(dialog));
    ASSERT_NE(form, nullptr);
    Click(form->OkB->GetHandle(), 5, 5);
  });
  const TRect button = Preview->PrintB->GetBoundsRect();
  Click(Preview->ToolBar->GetHandle(), button.Left + 5, button.Top + 5);
}

// The text pdftotext reads on page Page (from 1) of Pdf, without white space.
String PdfPageText(const std::string& Pdf, int Page) {
  TTempFolder folder;
  const std::string file = folder.Path("printed.pdf");
  WriteBytes(file, Pdf);
  const std::string command =
      "pdftotext -q -raw -f " + std::to_string(Page) + " -l " + std::to_string(Page) + " '" + file + "' -";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return String();
  String text;
  for (int c; (c = std::fgetc(pipe)) != EOF;)
    if (!std::isspace(c)) text += char(c);
  pclose(pipe);
  return text;
}

// What the queue received: its pages, each page's text, and the number of jobs.
struct TPrintout {
  size_t Pages = 0, Jobs = 0;
  std::vector<String> Texts;
};

TPrintout Received() {
  TPrintout printout;
  const std::string pdf = CupsServer::Instance().TakeOutput();
  printout.Pages = ReadPdfPages(pdf).size();
  printout.Jobs = CupsServer::Instance().TakeJobs().size();
  for (size_t p = 1; p <= printout.Pages; ++p) printout.Texts.push_back(PdfPageText(pdf, int(p)));
  return printout;
}

String PageOfPages(size_t Page, size_t Pages) { return "第" + IntToStr(Integer(Page)) + "页共" + IntToStr(Integer(Pages)) + "页"; }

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

TEST_F(OrderNoticePrintoutTest, ThePreviewsPrintButtonPrintsEveryPageInOneJob) {
  NameOwnCompany();
  AddLines(58);
  ShowLastOrder();
  TSeenPreview seen;
  AnswerPreview(Report(), seen, PrintFromPreview);
  ClickOn(Form->ToolButton1);
  EXPECT_EQ(Screen->GetActiveForm(), Form);
  EXPECT_TRUE(seen.ActiveAfter) << "the preview has the keyboard again after printing";
  const TPrintout printout = Received();
  EXPECT_EQ(printout.Jobs, 1u);
  ASSERT_EQ(printout.Pages, 3u);
  for (size_t p = 0; p < printout.Pages; ++p) {
    const String& text = printout.Texts[p];
    for (const String& shown : {String("宁波华信机械"), String("外协加工通知单"),
                                String("序图号名称加工内容结束时间单价数量单位总价(元)备注项目"), PageOfPages(p + 1, 3),
                                String("电话：0574-1234"), String("单位地址：宁波市江北区")})
      EXPECT_NE(text.find(shown), String::npos) << shown << " on page " << p + 1 << ": " << text;
  }
  EXPECT_NE(printout.Texts[2].find("合计：（小写）：" + FooterTotal() + "元"), String::npos) << printout.Texts[2];
}

// The notice of sixty lines walked through in its preview as a person does: PageDown, End and
// Home, the page box, the zoom box and Ctrl+wheel, "图号" found in the headings and F3 going on
// to the next page's, the outline and thumbnail buttons, then the print dialog printing pages
// "2-" twice, collated: one job of pages 2, 3, 2, 3.
TEST_F(OrderNoticePrintoutTest, ThePreviewIsWalkedThroughAndPrintsPagesTwoOnTwiceCollated) {
  NameOwnCompany();
  AddLines(58);
  ShowLastOrder();
  TSeenPreview seen;
  AnswerPreview(Report(), seen, [this](TqelPreviewForm* Window) {
    TqelPreview* preview = Window->GetPreview();
    EXPECT_EQ(Window->CancelB->GetCaption(), "Close");
    preview->SetFocus();
    PressKey(VK_NEXT);
    EXPECT_GT(preview->GetPageWorkspace()->GetVertPosition(), 0);
    PressKey(VK_END);
    EXPECT_EQ(preview->GetPageNo(), 3);
    PressKey(VK_HOME);
    EXPECT_EQ(preview->GetPageNo(), 1);
    ClickOn(Window->PageE);
    PressKey(VK_END);
    PressKey(VK_BACK);
    TypeText("2");
    PressKey(VK_RETURN);
    EXPECT_EQ(preview->GetPageNo(), 2);
    EXPECT_EQ(Window->StatusBar->GetPanels()->GetItem(0)->GetText(), "Page 2 of 3");

    Window->ZoomCB->SetFocus();
    Window->ZoomCB->SetText("");
    TypeText("150");
    PressKey(VK_RETURN);
    EXPECT_DOUBLE_EQ(preview->GetZoom(), 1.5);
    EXPECT_EQ(Window->ZoomCB->GetText(), "150%");
    MoveMouse(preview->GetPageWorkspace()->GetHandle(), 100, 100);
    KeyDown(VK_CONTROL);
    Wheel(-1);
    KeyUp(VK_CONTROL);
    EXPECT_DOUBLE_EQ(preview->GetZoom(), 1.4);

    AnswerNextModal([](HWND dialog) {
      auto* search = dynamic_cast<TqelSearchDialog*>(TWinControl::FindControl(dialog));
      ASSERT_NE(search, nullptr);
      search->TextE->SetText("图号");
      search->TopCB->SetChecked(true);
      Click(search->OkB->GetHandle(), 5, 5);
    });
    preview->SetFocus();
    PressKey('F', MK_CONTROL);
    EXPECT_EQ(preview->GetPageWorkspace()->GetLastFoundPage(), 0);
    PressKey(VK_F3);
    EXPECT_EQ(preview->GetPageWorkspace()->GetLastFoundPage(), 1) << "the next page's headings";

    ClickOn(Window->OutlineB);
    EXPECT_TRUE(preview->IsOutlineVisible());
    ClickOn(Window->ThumbB);
    EXPECT_TRUE(preview->IsThumbnailVisible());
    EXPECT_FALSE(preview->IsOutlineVisible());

    AnswerNextModal([this](HWND dialog) {
      auto* form = dynamic_cast<TqelPrintDialog*>(TWinControl::FindControl(dialog));
      ASSERT_NE(form, nullptr);
      ClickOn(form->PageNumbersE);
      TypeText("2-");
      ClickOn(form->CopiesE);
      PressKey(VK_END);
      PressKey(VK_BACK);
      TypeText("2");
      EXPECT_TRUE(form->CollateCB->GetChecked());
      ClickOn(form->OkB);
    });
    ClickOn(Window->PrintB);
  });
  ClickOn(Form->ToolButton1);
  EXPECT_TRUE(seen.Opened);
  EXPECT_TRUE(seen.ActiveAfter);
  const TPrintout printout = Received();
  EXPECT_EQ(printout.Jobs, 1u);
  ASSERT_EQ(printout.Pages, 4u);
  for (size_t p = 0; p < 4; ++p)
    EXPECT_NE(printout.Texts[p].find(PageOfPages(2 + p % 2, 3)), String::npos) << printout.Texts[p];
}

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
  // One job of the report's pages, each with its page of pages and Texts.
  void ExpectShown(const TPrintout& Printout, TqelReport* Report, std::initializer_list<const char*> Texts) {
    const size_t Pages = size_t(Report->GetPreviewPages()->Count());
    EXPECT_EQ(Printout.Jobs, 1u);
    ASSERT_EQ(Printout.Pages, Pages);
    for (size_t p = 0; p < Pages; ++p) {
      EXPECT_NE(Printout.Texts[p].find(PageOfPages(p + 1, Pages)), String::npos) << Printout.Texts[p];
      for (const char* text : Texts) EXPECT_NE(Printout.Texts[p].find(text), String::npos) << text << ": " << Printout.Texts[p];
    }
  }
};

TEST_F(ListPrintoutTest, EachListIsPrintedFromItsPreview) {
  AddLines(30);
  auto* query = New<TF_process_find>(Main);
  query->Show();
  Pump();
  TSeenPreview seen;
  AnswerPreview(query->qelReport1, seen, PrintFromPreview);
  ChooseFromListMenu(query, 1);
  EXPECT_TRUE(seen.ActiveAfter);
  EXPECT_EQ(query->qelReport1->GetPreviewPages()->Count(), 2);
  ExpectShown(Received(), query->qelReport1, {"外协加工查询单", "序号图号名称加工内容下单日期单价数量总价备注"});
  query->Hide();
  Execute("DELETE FROM 外协件加工统计表 WHERE 编号 > 'L020'");
  auto* arrivals = New<TF_process_remember>(Main);
  arrivals->Show();
  Pump();
  ExpectShown(PrintOutWith(arrivals->BitBtn5, arrivals->qelReport1), arrivals->qelReport1,
              {"外协加工明细单", "序图号名称数量单位单价总价加工单位加工内容下单日期收货日期一数量一时间二数量二时间三数量三时间剩余计备注"});
  arrivals->Hide();
  auto* progress = New<TF_process_in_products>(Main);
  progress->Show();
  Pump();
  const TPrintout printout = PrintOutWith(progress->BitBtn1, progress->qelReport1);
  ExpectShown(printout, progress->qelReport1, {"外协在制品报表", "序图号名称数量单位计划单价计划总价加工单位加工内容下单日期备注"});
  ASSERT_FALSE(printout.Texts.empty());
  EXPECT_NE(printout.Texts.back().find("审核人：制表人：制表日期："), String::npos) << "the signature row ends the list";
}

}  // namespace
