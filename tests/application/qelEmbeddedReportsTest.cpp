// The program's four embedded report designs, each read by a report component from the program's
// resources and built over the data module's queries on the test database: the prepared pages
// checked by what their document holds, every page drawn and compared with its reference picture,
// printed into a PDF through the printer layer and the print server, and saved as a
// prepared-report file and read back.
#include <gtest/gtest.h>

#include "EmbeddedReportsTestSupport.h"
#include "tests/report/EngineTestSupport.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestPixels.h"
#include "report/qelPrinter.h"
#include "tests/Screenshots.h"
#include "tests/print/CupsServer.h"
#include "tests/print/PdfReading.h"

namespace {

class qelEmbeddedReportsTest : public TEmbeddedReportTest {
protected:
  // The order notice over Count lines, set up as order entry sets it before it shows it.
  void OpenNotice(Integer Count, bool LongContent = false) {
    AddOrderLines(Count, LongContent);
    m->ADO_process_info->Open();
    m->ADO_usercompany->Open();
    OpenScreen("TF_PROCESS_INFO_QELREPORT1", m->ADO_process_info, m->ADO_usercompany);
    // The first run leaves the own company without a name: the screen prints its placeholder.
    Memo("memo27")->GetMemo()->SetText(Utf8ToWide(kOwnCompanyPlaceholder));
    for (const auto& text : kOrderNoticeTexts) Memo(text[0])->GetMemo()->SetText(Utf8ToWide(text[1]));
  }
  void Open(const String& Design, TDataSet* Lines, Integer Count) {
    AddOrderLines(Count, true);
    Lines->Open();
    OpenScreen(Design, Lines);
  }
  void Build() { ASSERT_TRUE(report->BuildReport(true)) << report->GetErrors()->GetText(); }

  // The texts of every band of that name on page Index, one string per band.
  std::vector<String> BandTexts(Integer Index, const String& Band) {
    std::vector<String> texts;
    const TPlacedPages pages = PlacedOf(Prepared());
    for (const TPlacedBand& placed : pages[size_t(Index)])
      if (placed.Name == Band) texts.push_back(placed.Texts);
    return texts;
  }
  std::vector<TPlacedBand> Bands(const String& Band) {
    std::vector<TPlacedBand> bands;
    for (const auto& page : PlacedOf(Prepared()))
      for (const TPlacedBand& placed : page)
        if (placed.Name == Band) bands.push_back(placed);
    return bands;
  }
  // Every page matches its reference "<Name>-<page>.png" (pages counted from 1).
  void ExpectPagesAsReferences(const String& Name) {
    for (Integer i = 0; i < Prepared()->Count(); ++i)
      EXPECT_TRUE(MatchesReference(DrawnPage(i)->GetHandle(), Name + "-" + IntToStr(i + 1) + ".png"));
  }
  double SumOf(const String& Field, const String& Where = "") {
    std::unique_ptr<TADOQuery> sum(New<TADOQuery>(nullptr));
    sum->SetConnection(m->ADOConnection1);
    sum->GetSQL()->SetText("select sum(" + Field + ") as s from 外协件加工统计表" + Where);
    sum->Open();
    return sum->FieldByName("s")->IsNull() ? 0 : sum->FieldByName("s")->GetAsFloat();
  }
};

// ---- the order notice ----

TEST_F(qelEmbeddedReportsTest, TheOrderNoticeRepeatsItsHeadingsAndTotalsTheLines) {
  struct Case {
    Integer Lines, Pages;
  };
  // The design's unused PageMaxRow of 18 leaves the lines of a page to the page's height.
  const Case cases[] = {{0, 1}, {1, 1}, {18, 1}, {19, 1}, {60, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lines);
    m->ADOConnection1->Execute("delete from 外协件加工统计表");
    m->ADO_process_info->Close();
    OpenNotice(c.Lines);
    Build();
    ASSERT_EQ(Prepared()->Count(), c.Pages);
    for (Integer p = 0; p < c.Pages; ++p) {
      const std::vector<String> header = BandTexts(p, "PageHeader1");
      ASSERT_EQ(header.size(), 1u) << p;
      EXPECT_NE(header[0].find("（本公司名称）|外协加工通知单|单据编号："), String::npos) << header[0];
      EXPECT_NE(header[0].find(kNoticeHeadings), String::npos) << header[0];
      EXPECT_EQ(BandTexts(p, "PageFooter1"), std::vector<String>{"制表人：|" + String(c.Lines ? "张三" : "") +
                                                                 "|电话：||传真：||单位地址：||打印日期：|"
                                                                 "3/6/2024|第|" +
                                                                 IntToStr(p + 1) + "|页|共|[TotalPages#]|页"});
    }
    EXPECT_EQ(Bands("MasterData1").size(), size_t(c.Lines));
    // The total stands once, after the last line, and is the sum of the lines' 总价; without a
    // line it is 0.
    const std::vector<String> total = {"合        计：|（小写）：|" + Format("%2.2f", {SumOf("总价")}) + "|元"};
    EXPECT_EQ(BandTexts(c.Pages - 1, "ReportSummary1"), total);
    EXPECT_EQ(Bands("ReportSummary1").size(), 1u);
    EXPECT_TRUE(Bands("Child1").empty());
  }
}

TEST_F(qelEmbeddedReportsTest, ANewOrderWhoseLineIsStillEmptyTotalsNothing) {
  m->ADOConnection1->Execute("insert into 外协件加工统计表 (编号) values ('2024030510002')");
  OpenNotice(0);
  Build();
  ASSERT_EQ(Bands("MasterData1").size(), 1u);
  EXPECT_EQ(Bands("MasterData1")[0].Texts, "1||||||||||");
  EXPECT_EQ(BandTexts(0, "ReportSummary1"), std::vector<String>{"合        计：|（小写）：|0.00|元"});
}

TEST_F(qelEmbeddedReportsTest, TheOrderNoticeAsDrawn) {
  OpenNotice(60);
  Build();
  ASSERT_EQ(Prepared()->Count(), 3);
  ExpectPagesAsReferences("report-order-notice");
}

TEST_F(qelEmbeddedReportsTest, TheNoticeDesignHoldsTheTextsOrderEntrySets) {
  AddOrderLines(60);
  m->ADO_process_info->Open();
  m->ADO_usercompany->Open();
  OpenScreen("TF_PROCESS_INFO_QELREPORT1", m->ADO_process_info, m->ADO_usercompany);
  for (const auto& text : kOrderNoticeTexts)
    EXPECT_EQ(Memo(text[0])->GetMemoText(), Utf8ToWide(text[1]) + u"\r\n") << text[0];
  EXPECT_EQ(Memo("memo27")->GetMemoText(), u"[Query_Company_DB.\"companyname\"]\r\n");
  // Only the company is the screen's choice: the placeholder, as the own company has no name.
  Memo("memo27")->GetMemo()->SetText(Utf8ToWide(kOwnCompanyPlaceholder));
  Build();
  ExpectPagesAsReferences("report-order-notice");
}

TEST_F(qelEmbeddedReportsTest, ALongProcessingContentMakesItsWholeRowTaller) {
  OpenNotice(4, true);
  Build();
  const std::vector<TPlacedBand> rows = Bands("MasterData1");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Height, 24);
  EXPECT_GT(rows[2].Height, 3 * 24);
  // Every cell of the row stretches to the tallest one.
  EXPECT_EQ(rows[2].Objects.find("+24"), String::npos) << rows[2].Objects;
  ExpectPagesAsReferences("report-order-notice-long-content");
}

// ---- the summary query's list ----

TEST_F(qelEmbeddedReportsTest, TheQueryListKnowsItsPageCountOnItsFirstPageAndKeepsItsRowHeight) {
  Open("TF_PROCESS_FIND_QELREPORT1", m->ADO_process_find, 30);
  EXPECT_TRUE(report->GetEngineOptions()->IsDoublePass());
  Build();
  ASSERT_EQ(Prepared()->Count(), 2);
  EXPECT_EQ(BandTexts(0, "PageFooter1"), std::vector<String>{"第|1|页|共|2|页"});
  EXPECT_EQ(BandTexts(1, "PageFooter1"), std::vector<String>{"第|2|页|共|2|页"});
  EXPECT_EQ(BandTexts(1, "PageHeader1"),
            std::vector<String>{"外协加工查询单|序号|图  号|名  称|加   工   内   容|下单日期|单价|数量|总价|备注"});
  const std::vector<TPlacedBand> rows = Bands("MasterData1");
  ASSERT_EQ(rows.size(), 30u);
  for (const TPlacedBand& row : rows) EXPECT_EQ(row.Height, 24) << row.Texts;
  EXPECT_EQ(rows[2].Texts, "3|P-3|轴3|" + String(kLongProcessingContent) + "|3/5/2024|1.50|3|4.50|");
  ExpectPagesAsReferences("report-query-list");
}

// ---- the arrival query's detail list ----

TEST_F(qelEmbeddedReportsTest, TheArrivalDetailListShowsTheArrivalsOfEveryLine) {
  Open("TF_PROCESS_REMEMBER_QELREPORT1", m->ADO_remember_find, 20);
  Build();
  ASSERT_EQ(Prepared()->Count(), 2);
  EXPECT_EQ(BandTexts(0, "PageHeader1"),
            std::vector<String>{"外协加工明细单|序|图  号|名  称|数量|单位|单价|总价|加工单位|加   工   内   容|"
                                "下单日期|收货日期|一数量|一时间|二数量|二时间|三数量|三时间|剩余计|备注"});
  EXPECT_EQ(Bands("MasterData1")[2].Texts, "3|P-3|轴3|3|件|1.5|4.50|宁波精工|" + String(kLongProcessingContent) +
                                               "|3/5/2024|3/20/2024|1|3/12/2024|||||3|");
  EXPECT_EQ(BandTexts(1, "PageFooter1"), std::vector<String>{"第|2|页|共|[TotalPages#]|页"});
  ExpectPagesAsReferences("report-arrival-list");
}

// ---- the work in progress ----

TEST_F(qelEmbeddedReportsTest, TheWorkInProgressTotalsThePlannedPricesInItsTwoRowFooter) {
  Open("TF_PROCESS_IN_PRODUCTS_QELREPORT1", m->ADO_process_in_products, 12);
  // A settled line is no longer in progress.
  m->ADOConnection1->Execute("update 外协件加工统计表 set 两清状况 = 1 where 零件图号 = 'P-12'");
  m->ADO_process_in_products->Close();
  m->ADO_process_in_products->Open();
  Build();
  ASSERT_EQ(Prepared()->Count(), 1);
  EXPECT_EQ(Bands("MasterData1").size(), 11u);
  EXPECT_EQ(BandTexts(0, "Footer1"),
            std::vector<String>{"合        计：|（小写）|" + FloatToStr(SumOf("计划总价", " where 两清状况 = 0")) +
                                "|单位（元）|审核人：|制表人：|制表日期：|3/6/2024"});
  ExpectPagesAsReferences("report-work-in-progress");
}

// ---- printed ----

class qelEmbeddedReportsPrintTest : public qelEmbeddedReportsTest {
protected:
  void SetUp() override {
    qelEmbeddedReportsTest::SetUp();
    CupsServer& server = CupsServer::Instance();
    if (!server.Available()) GTEST_SKIP() << server.Why();
    backend::cups::SetServer(server.Address());
    server.TakeOutput();
  }
  void TearDown() override {
    backend::cups::SetServer("");
    qelEmbeddedReportsTest::TearDown();
  }
};

TEST_F(qelEmbeddedReportsPrintTest, TheOrderNoticeIsPrintedPageByPage) {
  OpenNotice(60);
  Build();
  TqelPrinter printer("velmora", "");
  printer.Initialize();
  ASSERT_TRUE(printer.IsInitialized());
  TqelReportPage* first = Prepared()->Page(0);
  printer.ApplyJobSettings(first->GetPaperSize(), first->GetOrientation(), first->GetPaperWidth(),
                           first->GetPaperHeight(), kBinAuto, 1, 1);
  printer.SetJobTitle("外协加工通知单");
  printer.StartJob();
  const double scaleX = printer.GetResolution().X / 96.0, scaleY = printer.GetResolution().Y / 96.0;
  for (Integer i = 0; i < Prepared()->Count(); ++i) {
    printer.StartSheet();
    Prepared()->DrawPage(i, printer.GetCanvas(), scaleX, scaleY, -printer.GetLeftOffset() * kqelMillimetre * scaleX,
                         -printer.GetTopOffset() * kqelMillimetre * scaleY);
    printer.EndSheet();
  }
  printer.EndJob();
  const PdfFacts pdf = ReadPdf(CupsServer::Instance().TakeOutput());
  EXPECT_EQ(pdf.pages, 3);
  EXPECT_TRUE(pdf.showsText);
  EXPECT_TRUE(
      Maps(pdf, U"（本公司名称）外协加工通知单单据编号：序图号名称加工内容结束时间单价数量单位总价(元)备注项目"));
  EXPECT_TRUE(Maps(pdf, U"合计：（小写）：元第页共制表人张三打印日期2745.00"));
}

// ---- saved and read back ----

TEST_F(qelEmbeddedReportsTest, ASavedNoticeReadsBackWithItsOutlineAnchorsNumbersAndPictures) {
  OpenNotice(60);
  // Each line as an outline item, an anchor at the total and the company's mark in the heading.
  dynamic_cast<TqelBand*>(report->FindObject("MasterData1"))->SetOutlineText("qelDBDataset1.\"零件图号\"");
  report->GetScriptText()->Insert(0,
                                  "procedure AnchorTotal(Sender: TqelComponent);\r\nbegin\r\n  "
                                  "Engine.AddAnchor('total');\r\nend;");
  dynamic_cast<TqelBand*>(report->FindObject("ReportSummary1"))->SetOnBeforePrint("AnchorTotal");
  auto* mark = new TqelPictureView(report->FindObject("PageHeader1"));
  mark->SetName("Picture1");
  mark->SetBounds(0, 4, 40, 40);
  mark->GetPicture()->GetBitmap()->SetSize(8, 8);
  mark->GetPicture()->GetBitmap()->GetCanvas()->GetBrush()->SetColor(clRed);
  mark->GetPicture()->GetBitmap()->GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  Build();
  ASSERT_EQ(Prepared()->Count(), 3);
  TTempFolder folder;
  const String file = folder.Path("notice.zp3");
  Prepared()->SaveToFile(file);

  TqelPreviewPages read(report);
  ASSERT_TRUE(read.LoadFromFile(file, true));
  EXPECT_EQ(read.Count(), 3);
  EXPECT_EQ(read.GetAnchorPage("total"), 3);
  read.GetOutline()->LevelRoot();
  ASSERT_EQ(read.GetOutline()->EntryCount(), 60);
  String text;
  Integer page = 0, top = 0;
  read.GetOutline()->GetEntry(59, text, page, top);
  EXPECT_EQ(text, "P-60");
  EXPECT_EQ(page, 2);
  for (Integer i = 0; i < 3; ++i) {
    read.SetOutputPage(i);
    Prepared()->SetOutputPage(i);
    EXPECT_EQ(read.LogicalPageNumber(), i + 1);
    EXPECT_EQ(read.LogicalPageTotal(), Prepared()->LogicalPageTotal());
    auto before = DrawnPage(i);
    const TPoint size = read.PageSize(i);
    TBitmap after;
    after.SetSize(size.X, size.Y);
    after.GetCanvas()->GetBrush()->SetColor(clWhite);
    after.GetCanvas()->FillRect(TRect(0, 0, size.X, size.Y));
    read.DrawPage(i, after.GetCanvas(), 1, 1, 0, 0);
    EXPECT_EQ(DifferentPixels(before->GetHandle(), after.GetHandle()), 0) << i;
    EXPECT_EQ(BitmapPixel(after.GetHandle(), 58, 60), 0xFF0000u) << "the picture comes back on page " << i;
  }
}

}  // namespace
