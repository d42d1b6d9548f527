// The preview window while it prints: the print handles messages between its sheets, so a person
// can press keys and click the window's buttons meanwhile. Closing the window calls the print off
// instead, and the commands that would change or send the pages wait for its end.
#include <functional>

#include "platform/testing/TestExpect.h"
#include "PrintTestSupport.h"
#include "platform/vcl/ComCtrls.h"
#include "report/qelPreview.h"

namespace {

using Texts = std::vector<std::string>;

class qelPreviewPrintTest : public TPrintTest {
protected:
  void SetUp() override {
    TPrintTest::SetUp();
    if (IsSkipped()) return;
    qelPreviewUnit.Require();
    report->GetPreviewOptions()->SetModal(false);
    report->GetPreviewOptions()->SetMaximized(false);
  }
  void TearDown() override {
    if (Form()) delete Form();
    TPrintTest::TearDown();
  }

  // The window showing Count pages, the preview focused.
  TqelPreviewForm* ShowWindow(Integer Count) {
    MakePages(Count);
    report->ShowPreparedPages();
    PumpMessages();
    Form()->GetPreview()->SetFocus();
    return Form();
  }
  TqelPreviewForm* Form() { return dynamic_cast<TqelPreviewForm*>(report->GetPreviewForm()); }
  // A person's Input while page Index (0-based) is printed, the first time it is.
  void DuringPage(Integer Index, std::function<void()> Input) {
    report->SetOnPrintPage(TqelPrintPageEvent::FromFunction([this, Index, Input](Integer Page, Integer) {
      if (Page != Index) return;
      // Cleared before it runs; this handler goes with it.
      const std::function<void()> input = Input;
      report->SetOnPrintPage(nullptr);
      input();
    }));
  }
  // The texts of the sheets of the job that arrives next.
  Texts Sheets() {
    Texts texts;
    for (const PdfPage& sheet : ReadPdfPages(CupsServer::Instance().TakeOutput())) texts.push_back(sheet.Text());
    return texts;
  }
};

TEST_F(qelPreviewPrintTest, EscapeWhilePrintingCancelsThePrintAndKeepsTheWindow) {
  TqelPreviewForm* form = ShowWindow(3);
  DuringPage(1, [] { PressKey(VK_ESCAPE); });
  PressKey('P', MK_CONTROL);
  ASSERT_EQ(Form(), form) << "the window stays open";
  EXPECT_TRUE(report->IsTerminated());
  EXPECT_FALSE(ReportPrinters()->CurrentPrinter()->IsPrinting());
  EXPECT_FALSE(form->GetPreview()->IsLocked());
  // The window prints again, and closes once nothing runs.
  report->GetPrintOptions()->SetPageNumbers("3");
  PressKey('P', MK_CONTROL);
  EXPECT_EQ(Sheets(), Texts{"P3"});
  EXPECT_EQ(CupsServer::Instance().TakeJobs().size(), 1u) << "the cancelled job never reached the queue";
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_EQ(Form(), nullptr);
}

TEST_F(qelPreviewPrintTest, CommandsWaitWhileItPrints) {
  TqelPreviewForm* form = ShowWindow(3);
  DuringPage(1, [form] {
    PressKey('P', MK_CONTROL);
    AnswerNextModal([](HWND) { PressKey(VK_ESCAPE); });
    const TRect button = form->PageSettingsB->GetBoundsRect();
    Click(form->ToolBar->GetHandle(), button.Left + 5, button.Top + 5);
  });
  PressKey('P', MK_CONTROL);
  EXPECT_EQ(PendingModalAnswers(), 1u) << "no page settings opened";
  ClearModalAnswers();
  EXPECT_EQ(Sheets(), (Texts{"P1", "P2", "P3"}));
  EXPECT_EQ(CupsServer::Instance().TakeJobs().size(), 1u) << "one job, not a second one inside it";
  EXPECT_EQ(pages->Count(), 3);
  EXPECT_FALSE(form->GetPreview()->IsLocked());
}

}  // namespace
