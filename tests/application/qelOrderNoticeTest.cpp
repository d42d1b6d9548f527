// The order notice as order entry prints it: its design read from the form description (memo
// lines stored as "Memo.UTF8", the dataset list and a style with its frame), its texts set by
// name, the own company's dataset bound, and a build whose engine prints the page header and
// the order's lines: the company's name or the placeholder, the lines' fields with their
// formats, a long processing content growing its cell, and the heading row as drawn.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "EmbeddedReportsTestSupport.h"
#include "tests/report/ReportEngineTestSupport.h"
#include "application/Database.h"
#include "application/U_data.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "tests/Screenshots.h"
#include "tests/application/AppFixture.h"

namespace {

// Holds its components as the order-entry form does: those without a parent of their own are
// its children in the description.
class TOrderNoticeForm : public TComponent {
  VCL_DECLARE_CLASS(TOrderNoticeForm, TComponent)
public:
  using TComponent::TComponent;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override {
    for (Integer i = 0; i < GetComponentCount(); ++i)
      if (!GetComponent(i)->HasParent()) Proc(GetComponent(i));
  }
};
VCL_IMPLEMENT_CLASS(TOrderNoticeForm)

String ReadFixture(const String& Name) {
  auto stream = std::make_unique<TFileStream>(String(VELMORA_TEST_FIXTURES) + "/report/" + Name, fmOpenRead);
  String text(static_cast<size_t>(stream->GetSize()), '\0');
  stream->ReadBuffer(text.data(), static_cast<Integer>(text.size()));
  return text;
}

class qelOrderNoticeTest : public TAppFixtureOn<TReportEngineTest> {
protected:
  void SetUp() override {
    TAppFixtureOn<TReportEngineTest>::SetUp();
    RegisterClasses({TOrderNoticeForm::StaticClass(), TqelDBDataset::StaticClass()});
    module_.reset(New<TDataModule1>(nullptr));
    m = module_.get();
    m->ADOConnection1->SetConnectionString(AppConnectionString(PreparedDatabase()));
    m->ADOConnection1->Open();
    m->ADOConnection1->Execute(
        "insert into 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 加工内容, 备注) "
        "values "
        "('2024030510001', 'P-1', '轴', 10, '件', 2.5, 25, '宁波精工', '车外圆', ''), "
        "('2024030510001', 'P-2', '传动轴', 4, '件', 12.25, 49, '宁波精工', '" +
        String(kLongProcessingContent) + "', '急件')");
    form_.reset(CreateComponentFromText(ReadFixture("TF_order_notice.dfm"), nullptr));
    report = dynamic_cast<TqelReport*>(form_->FindComponent("qelReport1"));
    lines = dynamic_cast<TqelDBDataset*>(form_->FindComponent("qelDBDataset1"));
    company = dynamic_cast<TqelDBDataset*>(form_->FindComponent("Query_Company_DB"));
    ASSERT_TRUE(report && lines && company);
    report->GetEngineOptions()->SetNewSilentMode(simSilent);
    lines->SetDataSet(m->ADO_process_info);
    TestEngineOf(report)->OnRun = [this] { PrintNotice(); };
  }
  void TearDown() override {
    form_.reset();
    module_.reset();
    TAppFixtureOn<TReportEngineTest>::TearDown();
  }

  TqelMemoView* Memo(const String& Name) { return dynamic_cast<TqelMemoView*>(report->FindObject(Name)); }

  // What order entry does on "打印" before it shows the report.
  void SetUpNotice() {
    if (!m->ADO_usercompany->GetActive()) m->ADO_usercompany->Open();
    company->SetDataSet(m->ADO_usercompany);
    const bool named =
        !m->ADO_usercompany->IsEmpty() && !m->ADO_usercompany->FieldByName("companyname")->GetAsString().empty();
    Memo("memo27")->GetMemo()->SetText(
        Utf8ToWide(named ? "[Query_Company_DB.\"companyname\"]" : kOwnCompanyPlaceholder));
    for (const auto& text : kOrderNoticeTexts) Memo(text[0])->GetMemo()->SetText(Utf8ToWide(text[1]));
  }

  // One printed copy of every object of the band: its text and the height it needs.
  void PrintBand(const String& Band, const String& Suffix) {
    for (TqelComponent* object : report->FindObject(Band)->GetObjects()) {
      auto* memo = dynamic_cast<TqelCustomMemoView*>(object);
      memo->SaveState();
      memo->FetchData();
      Printed[memo->GetName() + Suffix] = WideToUtf8(memo->GetMemoText());
      Heights[memo->GetName() + Suffix] = memo->CalcHeight();
      if (Canvas) memo->Draw(Canvas, 1, 1, CanvasOffsetX, CanvasOffsetY);
      memo->RestoreState();
    }
  }

  // The engine's part, as far as these tests follow it: the page header over the first line,
  // then every line of the order.
  void PrintNotice() {
    report->GetDataSets()->Initialize();
    lines->First();
    PrintBand("PageHeader1", "");
    Canvas = nullptr;
    for (Integer row = 1; !lines->Eof(); ++row, lines->Next()) {
      report->GetEngine()->SetCurLineThrough(row);
      PrintBand("MasterData1", "#" + IntToStr(row));
    }
    report->GetDataSets()->Finalize();
  }

  TDataModule1* m = nullptr;
  TqelReport* report = nullptr;
  TqelDBDataset* lines = nullptr;
  TqelDBDataset* company = nullptr;
  std::map<String, String> Printed;
  std::map<String, Extended> Heights;
  TCanvas* Canvas = nullptr;
  Extended CanvasOffsetX = 0, CanvasOffsetY = 0;
  std::unique_ptr<TComponent> form_;

private:
  std::unique_ptr<TDataModule1> module_;
};

TEST_F(qelOrderNoticeTest, TheDesignIsReadFromItsFormDescription) {
  TqelMemoView* title = Memo("MEMO27");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetMemoText(), u"某某机械厂\r\n");
  EXPECT_TRUE(title->GetFont()->GetStyle().Contains(fsBold));
  EXPECT_EQ(title->GetHAlign(), haCenter);
  // The headings take the report's style: colour, bold font and frame with its thicker bottom.
  ASSERT_EQ(report->GetStyles()->GetCount(), 1);
  TqelFrame* styleFrame = report->GetStyles()->GetItems(0)->GetFrame();
  EXPECT_EQ(styleFrame->GetBottomLine()->GetWidth(), 2);
  TqelMemoView* heading = Memo("memo31");
  EXPECT_EQ(heading->GetStyle(), "Heading");
  EXPECT_EQ(heading->GetColor(), TColor(0xF0F0F0));
  EXPECT_TRUE(heading->GetFont()->GetStyle().Contains(fsBold));
  EXPECT_TRUE(heading->GetFrame()->GetTyp().Contains(ftBottom));
  EXPECT_EQ(heading->GetFrame()->GetBottomLine()->GetWidth(), 2);
  EXPECT_EQ(heading->GetFrame()->GetTopLine()->GetWidth(), 1);
  // A data cell is bound to its field and stands under its heading.
  TqelMemoView* cell = Memo("Memo73");
  EXPECT_EQ(cell->GetDataSet(), lines);
  EXPECT_EQ(cell->GetDataField(), "加工内容");
  EXPECT_EQ(cell->GetLeft(), heading->GetLeft());
  EXPECT_EQ(cell->GetWidth(), heading->GetWidth());
  EXPECT_EQ(cell->GetStretchMode(), smMaxHeight);
  EXPECT_EQ(Memo("Memo75")->GetDisplayFormat()->GetKind(), fkNumeric);
  EXPECT_EQ(report->GetDataSets()->Find("query_company_db")->GetDataSet(), company);
  // Written back, the form reads the same again.
  const String written = WriteComponentToText(form_.get());
  EXPECT_NE(written.find("Memo.UTF8 = ("), String::npos);
  std::unique_ptr<TComponent> again(CreateComponentFromText(written, nullptr));
  EXPECT_EQ(WriteComponentToText(again.get()), written);
}

TEST_F(qelOrderNoticeTest, ThePrintedNoticeShowsTheCompanyAndTheLinesAndTheDesignComesBack) {
  m->ADOConnection1->Execute(
      "update UserCompanyInfo set companyname = '宁波某某机械有限公司', companytel = '0574-88889999'");
  SetUpNotice();
  for (int build = 0; build < 2; ++build) {
    Printed.clear();
    ASSERT_TRUE(report->BuildReport(true)) << report->GetErrors()->GetText();
    EXPECT_EQ(Printed["memo27"], "宁波某某机械有限公司\r\n") << build;
    EXPECT_EQ(Printed["memo31"], "加工内容\r\n");
    EXPECT_EQ(Printed["Memo2"], "宁波精工\r\n");
    EXPECT_EQ(Printed["Memo70#1"], "1\r\n");
    EXPECT_EQ(Printed["Memo71#1"], "P-1\r\n");
    EXPECT_EQ(Printed["Memo75#1"], "2.50\r\n");
    EXPECT_EQ(Printed["Memo78#2"], "49.00\r\n");
    EXPECT_EQ(Printed["Memo77#2"], "件\r\n");
    EXPECT_EQ(Printed["Memo70#2"], "2\r\n");
    // After the build the design is as it was before it.
    EXPECT_EQ(Memo("memo27")->GetMemoText(), u"[Query_Company_DB.\"companyname\"]\r\n");
    EXPECT_EQ(Memo("Memo68")->GetMemoText(), u"[TotalPages#]\r\n");
    EXPECT_EQ(Memo("memo31")->GetColor(), TColor(0xF0F0F0));
  }
}

TEST_F(qelOrderNoticeTest, ACompanyWithoutANamePrintsThePlaceholder) {
  // The first run leaves the own company's row empty.
  SetUpNotice();
  ASSERT_TRUE(report->BuildReport(true)) << report->GetErrors()->GetText();
  EXPECT_EQ(Printed["memo27"], String(kOwnCompanyPlaceholder) + "\r\n");
}

TEST_F(qelOrderNoticeTest, ALongProcessingContentGrowsItsCell) {
  SetUpNotice();
  ASSERT_TRUE(report->BuildReport(true)) << report->GetErrors()->GetText();
  const Extended designHeight = Memo("Memo73")->GetHeight();
  const Extended line = report->GetDrawText()->GetLineHeight();
  EXPECT_LT(Heights["Memo73#1"], designHeight) << "one line fits the designed row";
  EXPECT_GT(Heights["Memo73#2"], designHeight + 3 * line) << "the long text wraps onto several lines";
  EXPECT_EQ(Printed["Memo73#2"], String(kLongProcessingContent) + "\r\n");
  EXPECT_LT(Heights["Memo71#2"], designHeight);
}

TEST_F(qelOrderNoticeTest, TheHeadingRowAsDrawn) {
  TBitmap bitmap;
  bitmap.SetSize(1064, 168);
  bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
  bitmap.GetCanvas()->FillRect(TRect(0, 0, 1064, 168));
  m->ADOConnection1->Execute("update UserCompanyInfo set companyname = '宁波某某机械有限公司'");
  SetUpNotice();
  TqelComponent* header = report->FindObject("PageHeader1");
  Canvas = bitmap.GetCanvas();
  CanvasOffsetX = 8 - header->GetAbsLeft();
  CanvasOffsetY = 8 - header->GetAbsTop();
  ASSERT_TRUE(report->BuildReport(true)) << report->GetErrors()->GetText();
  EXPECT_TRUE(MatchesReference(bitmap.GetHandle(), "report-order-notice-heading.png"));
}

}  // namespace
