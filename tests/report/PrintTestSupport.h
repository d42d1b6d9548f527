#pragma once
// Printing prepared pages on a headless desktop with the application, to the tests' print server:
// a report whose prepared pages (the real ones, written by the test engine in its final pass) are
// made page by page with a text object reading "P<n>", and what the server's queue received.

#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/graphics/Cups.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Forms.h"
#include "report/qelPreviewPages.h"
#include "report/qelPrinter.h"
#include "tests/print/CupsServer.h"
#include "tests/print/PdfReading.h"
#include "ReportEngineTestSupport.h"

class TPrintTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    Backend.SetWakeWaits(true);
    CupsServer& server = CupsServer::Instance();
    if (!server.Available()) GTEST_SKIP() << server.Why();
    backend::cups::SetServer(server.Address());
    ReportPrinters()->FillPrinters();
    app_ = std::make_unique<TApplication>(nullptr);
    Main = TForm::CreateNew(app_.get());
    Main->SetBounds(0, 0, 640, 480);
    Main->Show();
    PumpMessages();
    SetReportEngineFactories([](TqelReport* r) { return new TTestEngine(r); },
                             [](TqelReport* r) { return new TqelPreviewPages(r); });
    report = std::make_unique<TqelReport>(nullptr);
    report->GetEngineOptions()->SetNewSilentMode(simReThrow);
    report->GetPrintOptions()->SetShowDialog(false);
    report->SetShowProgress(false);
    page = new TqelReportPage(report.get());
    page->SetName("Page1");
    band = new TqelMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 20, 700, 30);
    memo = new TqelMemoView(band);
    memo->SetName("Memo1");
    memo->SetBounds(10, 0, 200, 20);
    pages = static_cast<TqelPreviewPages*>(report->GetPreviewPages());
    TestEngineOf(report.get())->SetFinalPass(true);
    server.SkipJobs();
  }
  void TearDown() override {
    report.reset();
    SetReportEngineFactories(nullptr, nullptr);
    app_.reset();
    backend::cups::SetServer("");
    if (ReportPrinters()) ReportPrinters()->FillPrinters();
    THeadlessTest::TearDown();
  }

  // Pages "P1" .. "P<Count>" on the page's paper.
  void MakePages(int Count) {
    pages->RegisterSourcePage(page);
    for (int i = 1; i <= Count; ++i) {
      pages->AppendPage(page);
      memo->GetMemo()->SetText(u"P" + WideString(1, char16_t(u'0' + i)));
      pages->AppendObject(band);
    }
  }
  // Page Index (0-based) on another paper, stored whole.
  void SetPaper(Integer Index, Integer Paper, TPrinterOrientation Orientation = poPortrait) {
    TqelReportPage* p = pages->Page(Index);
    p->SetOrientation(Orientation);
    p->SetPaperSize(Paper);
    pages->ModifyPage(Index, p);
  }
  // What the queue received since the last call.
  PdfFacts Received() { return ReadPdf(CupsServer::Instance().TakeOutput()); }

  std::unique_ptr<TqelReport> report;
  TqelReportPage* page = nullptr;
  TqelMasterData* band = nullptr;
  TqelMemoView* memo = nullptr;
  TqelPreviewPages* pages = nullptr;
  TForm* Main = nullptr;

private:
  std::unique_ptr<TApplication> app_;
};
