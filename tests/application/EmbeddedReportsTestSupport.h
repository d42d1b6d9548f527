#pragma once
// The program's four embedded report designs as their screens use them: a screen's report
// datasets over the data module's queries on the prepared test database, its report component
// reading the design from the program's resources, the texts order entry sets, and the order
// lines the tests print. The engine and prepared pages are the real ones; the date a build
// starts on is fixed so that pages draw the same on every run.

#include <gtest/gtest.h>

#include <memory>

#include "application/Database.h"
#include "application/U_data.h"
#include "application/U_process_info.h"
#include "platform/classes/Filer.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "report/qelEngine.h"
#include "report/qelPreviewPages.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassMemo.h"
#include "tests/application/AppFixture.h"

// What order entry prints in place of an own company without a name, and the texts it sets on the
// notice before it shows it, found by name in any letter case.
inline const char* const kOwnCompanyPlaceholder = OwnCompanyPlaceholder;
inline const auto& kOrderNoticeTexts = OrderNoticeTexts;

// The order notice's column headings as its design prints them, joined by '|'.
inline const char* const kNoticeHeadings = "序|图号|名称|加工内容|结束时间|单价|数量|单位|总价(元)|备注|项目";

inline const char* const kLongProcessingContent =
    "粗车外圆留余量0.5，调质处理HB220-250后精车各部尺寸，磨削两端轴承位至图纸公差，"
    "键槽铣削后去毛刺，表面发黑处理，注意保护中心孔，不得磕碰划伤，成品单件包装";

class TEmbeddedReportTest : public TAppFixtureOn<::testing::Test> {
protected:
  void SetUp() override {
    TAppFixtureOn<::testing::Test>::SetUp();
    SetReportEngineFactories([](TqelReport* r) { return new TqelEngine(r); },
                             [](TqelReport* r) { return new TqelPreviewPages(r); });
    module_.reset(New<TDataModule1>(nullptr));
    m = module_.get();
    m->ADOConnection1->SetConnectionString(AppConnectionString(PreparedDatabase()));
    m->ADOConnection1->Open();
  }
  void TearDown() override {
    screen_.reset();
    module_.reset();
    TAppFixtureOn<::testing::Test>::TearDown();
  }

  // A screen's report datasets (qelDBDataset1 over Lines, and Query_Company_DB when Company is
  // given) and its report reading the design embedded under Design.
  void OpenScreen(const String& Design, TDataSet* Lines, TDataSet* Company = nullptr) {
    screen_ = std::make_unique<TComponent>(nullptr);
    lines = AddDataSet("qelDBDataset1", Lines);
    if (Company) AddDataSet("Query_Company_DB", Company);
    report = new TqelReport(screen_.get());
    ASSERT_TRUE(ReadComponentRes(Design, report)) << Design;
    report->GetEngineOptions()->SetNewSilentMode(simSilent);
    // Every build starts on the same day.
    report->SetOnBeforePrint(TqelBeforePrintEvent(this, &TEmbeddedReportTest::FixStartDate));
  }

  TqelDBDataset* AddDataSet(const String& UserName, TDataSet* DataSet) {
    auto* dataSet = new TqelDBDataset(screen_.get());
    dataSet->SetUserName(UserName);
    dataSet->SetCloseDataSource(false);
    dataSet->SetDataSet(DataSet);
    return dataSet;
  }

  // Count lines of order 2024030510001 saved by 张三: line i has i pieces at 1.5 yuan, every third
  // a first arrival of one piece, and every seventh from the third on, when asked, a long
  // processing content.
  void AddOrderLines(Integer Count, bool LongContent = false) {
    for (Integer i = 1; i <= Count; ++i) {
      const String content = LongContent && i % 7 == 3 ? kLongProcessingContent : "车外圆";
      m->ADOConnection1->Execute(
          "insert into 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 加工内容, "
          "发货日期, 收货日期, 备注, 制表人, 项目名称, 联系人, 电话, 身份证ID, 剩余累计, 计划单价, 计划总价, "
          "[1st到货数量], [1st到货时间]) values "
          "('2024030510001', 'P-" +
          IntToStr(i) + "', '轴" + IntToStr(i) + "', " + IntToStr(i) + ", '件', 1.5, " + FloatToStr(1.5 * i) +
          ", '宁波精工', '" + content + "', '2024-03-05', '2024-03-20', '" + (i % 2 ? "" : "急件") +
          "', '张三', '齿轮箱', '李四', '0574-8888', '330200', " + IntToStr(i) + ", 2, " + IntToStr(2 * i) + ", " +
          (i % 3 ? "null, null" : "1, '2024-03-12'") + ")");
    }
  }

  TqelMemoView* Memo(const String& Name) { return dynamic_cast<TqelMemoView*>(report->FindObject(Name)); }
  TqelPreviewPages* Prepared() { return static_cast<TqelPreviewPages*>(report->GetPreviewPages()); }

  // Page Index of the prepared pages drawn at its size on white.
  std::unique_ptr<TBitmap> DrawnPage(Integer Index) {
    const TPoint size = Prepared()->PageSize(Index);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(size.X, size.Y);
    bitmap->GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap->GetCanvas()->FillRect(TRect(0, 0, size.X, size.Y));
    Prepared()->DrawPage(Index, bitmap->GetCanvas(), 1, 1, 0, 0);
    return bitmap;
  }

  TDataModule1* m = nullptr;
  TqelReport* report = nullptr;
  TqelDBDataset* lines = nullptr;

private:
  void FixStartDate(TqelReportComponent*) { report->GetEngine()->SetStartDate(EncodeDate(2024, 3, 6)); }

  std::unique_ptr<TDataModule1> module_;
  std::unique_ptr<TComponent> screen_;
};
