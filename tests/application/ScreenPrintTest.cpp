// "打印" on the four screens that print, as a person uses it: the command opens the preview
// window, maximized and modal, on the first page of the report the screen's design builds over
// the screen's lines; Escape closes it and the screen is active again; the preview's print
// button prints the pages in one job to the tests' print server, whose text (read back with
// pdftotext) shows the Chinese headings and each page's "第 n 页 共 N 页", and whose pages
// (rendered by pdftoppm) are the prepared pages as the preview draws them. The order notice checked
// page by page (the own company or its placeholder, headings on every page, line numbers going
// on, a long processing content making its row taller, the total equal to the order form's
// footer to the cent), the query list's fixed row heights, the arrival detail list's nineteen
// columns, the work-in-progress report's total equal to its list's footer.
#include "tests/application/EmbeddedReportsTestSupport.h"
#include "tests/application/ScreenPrintFixture.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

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
  for (const TPlacedBand& row : Bands(Report, "MasterData1"))
    numbers.push_back(StrToInt(row.Texts.substr(0, row.Texts.find('|'))));
  return numbers;
}

std::vector<Integer> OneTo(Integer Count) {
  std::vector<Integer> numbers;
  for (Integer i = 1; i <= Count; ++i) numbers.push_back(i);
  return numbers;
}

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
  EXPECT_EQ(BandTexts(Report(), "ReportSummary1")[0],
            std::vector<String>{"合        计：|（小写）：|" + FooterTotal() + "|元"});
  const String footer = BandTexts(Report(), "PageFooter1")[0].at(0);
  EXPECT_EQ(footer.find("制表人：|李四|电话：|0574-1234|传真：|0574-5678|单位地址：|宁波市江北区|打印日期：|"), 0u)
      << footer;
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
    EXPECT_TRUE(footers[size_t(p)][0].ends_with("|第|" + IntToStr(p + 1) + "|页|共|[TotalPages#]|页"))
        << footers[size_t(p)][0];
  }
  EXPECT_EQ(LineNumbers(Report()), OneTo(60));
  EXPECT_TRUE(BandTexts(Report(), "ReportSummary1")[0].empty());
  EXPECT_EQ(BandTexts(Report(), "ReportSummary1")[2],
            std::vector<String>{"合        计：|（小写）：|" + FooterTotal() + "|元"});
}

// Totals of odd lines end in half a cent (1.005 × 3 = 3.015): the notice totals the stored values
// and rounds once, as the order form's footer does, never adding rounded line totals.
TEST_F(OrderNoticePrintTest, TheTotalIsTheOrderFormsFooterToTheCent) {
  AddLines(5);
  ShowLastOrder();
  Print();
  EXPECT_EQ(FooterTotal(), "65.13");
  EXPECT_EQ(BandTexts(Report(), "ReportSummary1")[0], std::vector<String>{"合        计：|（小写）：|65.13|元"});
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

// A header whose lines were all deleted: the notice still shows its headings and a total of 0.
TEST_F(OrderNoticePrintTest, AnOrderWithoutLinesShowsItsHeadingsAndATotalOfNothing) {
  Execute(String("DELETE FROM 外协件加工统计表 WHERE 编号='") + kSecondOrder + "'");
  ShowLastOrder();
  const TSeenPreview seen = Print();
  EXPECT_EQ(seen.Status, "Page 1 of 1");
  EXPECT_NE(BandTexts(Report(), "PageHeader1")[0].at(0).find(kNoticeHeadings), String::npos);
  EXPECT_TRUE(Bands(Report(), "MasterData1").empty());
  EXPECT_EQ(BandTexts(Report(), "ReportSummary1")[0], std::vector<String>{"合        计：|（小写）：|0.00|元"});
}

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
  EXPECT_EQ(header,
            "外协加工明细单|序|图  号|名  称|数量|单位|单价|总价|加工单位|加   工   内   容|下单日期|收货日期|"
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
  EXPECT_EQ(FormatFloat("0.00", StrToFloat(total.substr(0, total.find('|')))),
            FormatFloat("0.00", sum->GetTotal().ToDouble()))
      << footer[0];
}

// Values print whole on one line as the designs lay them out, whichever way the desktop writes
// dates: the notice's 18-digit identity number, and every date of the arrival detail list.
TEST_F(OrderNoticePrintoutTest, TheIdentityNumberPrintsWholeOnOneLine) {
  Execute(String("UPDATE 外协件加工统计表 SET 身份证ID='330102198001011234' WHERE 编号='") + kSecondOrder + "'");
  for (const char* locale : {"en_US", "zh_CN"}) {
    SCOPED_TRACE(locale);
    FormatSettings = GetLocaleFormatSettings(locale);
    ShowLastOrder();
    TSeenPreview seen;
    AnswerPreview(Report(), seen, PrintFromPreview);
    ClickOn(Form->ToolButton1);
    EXPECT_TRUE(PrintedOnOneLine(Received().Pdf, "330102198001011234"));
  }
}

TEST_F(ListPrintoutTest, TheArrivalListPrintsEveryDateWhole) {
  Backend.SetLocalTime(EncodeDate(2026, 12, 14) + 0.5);
  Execute(
      "INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 加工内容, 发货日期, "
      "收货日期, 制表人, [1st到货数量], [1st到货时间], [2nd到货数量], [2nd到货时间], [3rd到货数量], [3rd到货时间], "
      "累计到货数量, 剩余累计, 到货状况, 两清状况) VALUES ('L001', 'P-1', '轴', 30, '件', 2.5, 75, '宁波精工', "
      "'车外圆', "
      "'2026-12-14', '2026-12-31', '张三', 10, '2026-11-28', 10, '2026-12-10', 10, '2026-12-12', 30, 0, '是', 1)");
  auto* arrivals = New<TF_process_remember>(Main);
  const struct {
    const char* Locale;
    std::vector<String> Dates;
  } cases[] = {{"en_US", {"12/14/2026", "12/31/2026", "11/28/2026", "12/10/2026", "12/12/2026"}},
               {"zh_CN", {"2026-12-14", "2026-12-31", "2026-11-28", "2026-12-10", "2026-12-12"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Locale);
    FormatSettings = GetLocaleFormatSettings(c.Locale);
    arrivals->Show();
    Pump();
    const std::string pdf = PrintOutWith(arrivals->BitBtn5, arrivals->qelReport1).Pdf;
    for (const String& date : c.Dates) EXPECT_TRUE(PrintedOnOneLine(pdf, date)) << date;
    arrivals->Hide();
  }
}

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
  ExpectPrintedAsDrawn(printout, Report(), {0, 1, 2});
  // The comparison tells the pages apart: the second sheet is no drawing of the first page or
  // the third, though all three have the same headings and rows of lines.
  for (Integer other : {0, 2}) {
    const TInkPicture drawn = DrawnPageInk(Report(), other);
    EXPECT_GT(CompareInk(InkOfPdfPage(printout.Pdf, 2, drawn.Width, drawn.Height), drawn).WorstTile,
              kPrintedInkTolerance)
        << other + 1;
  }
}

// The notice of sixty lines walked through in its preview as a person does: PageDown, End and
// Home, the page box, the zoom box and Ctrl+wheel, "图号" found in the headings and F3 going on
// to the next page's, the outline and thumbnail buttons, then the print dialog printing pages
// "2-" twice, collated: one job of pages 2, 3, 2, 3.
// A suite of its own: each suite runs as one CTest test with its time limit, which the notice's
// printouts together come near on a busy machine.
class OrderNoticeWalkThroughTest : public OrderNoticePrintoutTest {};

TEST_F(OrderNoticeWalkThroughTest, ThePreviewIsWalkedThroughAndPrintsPagesTwoOnTwiceCollated) {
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
  ExpectPrintedAsDrawn(printout, Report(), {1, 2, 1, 2});
}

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
  ExpectShown(
      PrintOutWith(arrivals->BitBtn5, arrivals->qelReport1), arrivals->qelReport1,
      {"外协加工明细单",
       "序图号名称数量单位单价总价加工单位加工内容下单日期收货日期一数量一时间二数量二时间三数量三时间剩余计备注"});
  arrivals->Hide();
  auto* progress = New<TF_process_in_products>(Main);
  progress->Show();
  Pump();
  const TPrintout printout = PrintOutWith(progress->BitBtn1, progress->qelReport1);
  ExpectShown(printout, progress->qelReport1,
              {"外协在制品报表", "序图号名称数量单位计划单价计划总价加工单位加工内容下单日期备注"});
  ASSERT_FALSE(printout.Texts.empty());
  EXPECT_NE(printout.Texts.back().find("审核人：制表人：制表日期："), String::npos)
      << "the signature row ends the list";
}

}  // namespace
