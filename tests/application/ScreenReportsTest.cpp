// What the screens' reports do alike while they build: the screen's lines walked by the report
// do not drive the controls bound to them row by row (the order form's grid would repaint for
// every line of the notice); the controls are free again when the build ends, however it ends,
// and show the record the build left current.
#include "application/ScreenReports.h"
#include "tests/application/ProcessInfoFixture.h"
#include "report/qelClassOptions.h"
#include "report/qelClassReport.h"

namespace {

// A control's view of a dataset: how often it was told the dataset moved or changed.
class TCountingLink : public TDataLink {
public:
  Integer Scrolls = 0, Changes = 0;

protected:
  void DataEvent(TDataEvent Event, NativeInt Info) override {
    if (Event == deDataSetScroll) ++Scrolls;
    if (Event == deDataSetChange) ++Changes;
    TDataLink::DataEvent(Event, Info);
  }
};

class ScreenReportsTest : public ProcessInfoTest {
protected:
  void SetUp() override {
    ProcessInfoTest::SetUp();
    // The second order with 40 lines: two pages of the notice.
    Execute(String("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                   "INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, "
                   "发货日期, 制表人) "
                   "SELECT '") +
            kSecondOrder + "', 'C-' || i, '垫圈', i, '件', 2, 2 * i, '华南铸造', '2024-01-03 00:00:00', '李四' FROM n");
    ClickOn(Form->ToolButton14);  // the last order, as "末张" shows it
    source_->SetDataSet(Lines());
    link_.SetDataSource(source_.get());
  }
  void TearDown() override {
    link_.SetDataSource(nullptr);
    ProcessInfoTest::TearDown();
  }
  TqelReport* Report() const { return Form->qelReport1; }
  bool Build() {
    Form->PrepareNotice();
    Report()->SetShowProgress(false);
    return Report()->BuildReport(true);
  }

  TCountingLink link_;
  std::unique_ptr<TDataSource> source_{New<TDataSource>(nullptr)};
};

TEST_F(ScreenReportsTest, TheLinesDoNotMoveTheirControlsWhileTheNoticeIsBuilt) {
  ASSERT_EQ(Lines()->GetRecordCount(), 40);
  for (int build = 0; build < 2; ++build) {
    link_.Scrolls = link_.Changes = 0;
    ASSERT_TRUE(Build());
    EXPECT_EQ(Report()->GetPreviewPages()->Count(), 2);
    EXPECT_EQ(link_.Scrolls, 0) << "build " << build;
    // Once, as the build ends: the controls show the record it left current.
    EXPECT_EQ(link_.Changes, 1) << "build " << build;
    EXPECT_FALSE(Lines()->ControlsDisabled());
  }
  // Outside a build the lines move their controls as before.
  Lines()->First();
  link_.Scrolls = 0;
  Lines()->Next();
  EXPECT_EQ(link_.Scrolls, 1);
}

TEST_F(ScreenReportsTest, AFailedBuildFreesTheControls) {
  SetReportText(Report(), "Memo70", "[NoSuchValue]");
  Report()->GetEngineOptions()->SetNewSilentMode(simSilent);
  EXPECT_FALSE(Build());
  EXPECT_NE(Report()->GetErrors()->GetText().find("NoSuchValue"), String::npos) << Report()->GetErrors()->GetText();
  EXPECT_FALSE(Lines()->ControlsDisabled());
  EXPECT_FALSE(DataModule1->ADO_usercompany->ControlsDisabled());
}

}  // namespace
