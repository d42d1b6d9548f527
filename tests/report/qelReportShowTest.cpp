// Showing a report: the preview first and the build from the message loop about 50 ms later,
// and the report in its form's description while StoreInDFM says so.
#include <gtest/gtest.h>

#include <memory>

#include "ReportEngineTestSupport.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "report/qelClassComponents.h"
#include "report/qelClassVariables.h"
#include "report/qelClassOptions.h"
#include "report/qelClassPages.h"
#include "report/qelClassReport.h"

namespace {

class qelReportShowTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    SetReportEngineFactories([](TqelReport* r) { return new TTestEngine(r); },
                             [](TqelReport* r) { return new TTestPreviewPages(r); });
  }
  void TearDown() override {
    SetReportEngineFactories(nullptr, nullptr);
    THeadlessTest::TearDown();
  }
};

TEST_F(qelReportShowTest, ThePreviewShowsFirstAndTheBuildFollowsFromTheMessageLoop) {
  TqelReport report(nullptr);
  report.GetEngineOptions()->SetNewSilentMode(simSilent);
  TTestPreview preview(nullptr);
  report.SetPreview(&preview);
  preview.Calls.clear();
  report.ShowReport(true);
  EXPECT_EQ(preview.Calls, (std::vector<String>{"Init"}));
  EXPECT_EQ(TestEngineOf(&report)->Runs, 0);
  EXPECT_EQ(TestPagesOf(&report)->Clears, 1);
  PumpFor(20);
  EXPECT_EQ(TestEngineOf(&report)->Runs, 0) << "not before about 50 ms";
  PumpFor(100);
  EXPECT_EQ(TestEngineOf(&report)->Runs, 1);
  PumpFor(200);
  EXPECT_EQ(TestEngineOf(&report)->Runs, 1) << "the timer builds once";
  EXPECT_EQ(TestPagesOf(&report)->Clears, 1) << "the timer's build keeps what ShowReport cleared";
}

// A form holding a report, writing its components as a form does.
class TReportForm : public TComponent {
  VCL_DECLARE_CLASS(TReportForm, TComponent)
public:
  using TComponent::TComponent;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override {
    for (Integer i = 0; i < GetComponentCount(); ++i)
      if (!GetComponent(i)->HasParent()) Proc(GetComponent(i));
  }
};
VCL_IMPLEMENT_CLASS(TReportForm)

TEST(qelReportFormTest, WithoutStoreInDFMTheFormHoldsNeitherObjectsNorLists) {
  TReportForm form(nullptr);
  form.SetName("NoticeForm");
  auto* report = new TqelReport(&form);
  report->SetName("qelReport1");
  auto* page = new TqelReportPage(report);
  page->SetName("Page1");
  report->GetVariables()->SetVariable("Title", Variant(String("notice")));
  const String stored = WriteComponentToText(&form);
  EXPECT_NE(stored.find("object Page1: TqelReportPage"), String::npos);
  EXPECT_NE(stored.find("Variables = "), String::npos);
  report->SetStoreInDFM(false);
  const String bare = WriteComponentToText(&form);
  EXPECT_EQ(bare.find("Page1"), String::npos) << bare;
  EXPECT_EQ(bare.find("Variables"), String::npos) << bare;
  EXPECT_NE(bare.find("StoreInDFM = False"), String::npos) << bare;
}

}  // namespace
