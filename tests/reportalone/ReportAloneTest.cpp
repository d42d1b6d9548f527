// The report library in a program that never makes an application and registers no control
// classes of its own, as a fuzzer or a program that only loads designs is: the report's windows
// still read their descriptions, and loading a protected design, whose password cannot be asked
// there, collects an error instead of ending the program; its progress window works there too.
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/Streams.h"
#include "platform/vcl/Forms.h"
#include "report/qelClassComponents.h"
#include "report/qelClassOptions.h"
#include "report/qelClassPages.h"
#include "report/qelClassReport.h"
#include "report/qelPreview.h"
#include "report/qelPrintDialog.h"
#include "report/qelWindows.h"

namespace {

TEST(ReportAloneTest, TheReportsWindowsReadTheirDescriptions) {
  ASSERT_EQ(Application, nullptr);
  EXPECT_NO_THROW(std::unique_ptr<TForm>(New<TqelPasswordForm>(nullptr)));
  EXPECT_NO_THROW(std::unique_ptr<TForm>(New<TqelProgress>(nullptr)));
  EXPECT_NO_THROW(std::unique_ptr<TForm>(New<TqelSearchDialog>(nullptr)));
  EXPECT_NO_THROW(std::unique_ptr<TForm>(New<TqelPageSettingsForm>(nullptr)));
  EXPECT_NO_THROW(std::unique_ptr<TForm>(New<TqelPrintDialog>(nullptr)));
  EXPECT_NO_THROW(std::unique_ptr<TForm>(New<TqelPreviewForm>(nullptr)));
}

TEST(ReportAloneTest, AProtectedDesignIsNotLoadedAndTheLoadSaysWhy) {
  ASSERT_EQ(Application, nullptr);
  TqelReport protectedReport(nullptr);
  (new TqelReportPage(&protectedReport))->SetName("Page1");
  protectedReport.GetReportOptions()->SetPassword("secret");
  TStringStream saved;
  protectedReport.SaveToStream(&saved);

  TqelReport report(nullptr);
  report.GetEngineOptions()->SetNewSilentMode(simSilent);
  TStringStream in(saved.GetDataString());
  EXPECT_NO_THROW(report.LoadFromStream(&in));
  EXPECT_EQ(report.FindObject("Page1"), nullptr);
  EXPECT_EQ(report.GetReportOptions()->GetPassword(), "");
  EXPECT_EQ(report.GetErrors()->GetCount(), 1);
  EXPECT_EQ(report.GetErrors()->IndexOf("Cannot show a modal window without an application"), 0);
}

// The progress window processes pending messages only where there is an application: a build
// with the old-style progress window, or a caller moving its bar, works without one.
TEST(ReportAloneTest, TheProgressWindowWorksWithoutAnApplication) {
  ASSERT_EQ(Application, nullptr);
  TqelReport report(nullptr);
  report.GetEngineOptions()->SetNewSilentMode(simSilent);
  (new TqelReportPage(&report))->SetName("Page1");
  report.SetOldStyleProgress(true);
  EXPECT_TRUE(report.BuildReport(true)) << report.GetErrors()->GetText();
  std::unique_ptr<TqelProgress> progress(New<TqelProgress>(nullptr));
  progress->Execute(10, "Page 1", true, true);
  progress->SetPosition(5);
  EXPECT_EQ(progress->GetPosition(), 5);
}

}  // namespace
