// The report library's windows driven as a person does: the progress window's Cancel and Escape
// during a build, the password of a protected design typed wrong and right, page settings in
// inches and centimetres, the find dialog that keeps its text, and the dialog page's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ReportEngineTestSupport.h"
#include "platform/backend/graphics/Cups.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Forms.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassOptions.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassReport.h"
#include "report/qelClassSubreport.h"
#include "report/qelClassDialogPage.h"
#include "report/qelPrintDialog.h"
#include "report/qelPrinter.h"
#include "report/qelWindows.h"
#include "tests/Screenshots.h"

namespace {

// A headless desktop with the application and the program's window, active, that the report's
// windows stand in front of; reports made here build with the test engine.
class qelWindowsTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    Backend.SetWakeWaits(true);
    // No print server: the virtual printer's papers, whatever the machine has installed.
    backend::cups::SetServer("127.0.0.1:1");
    savedBoxProc_ = MessageBoxProc;
    MessageBoxProc = [](const String& Text, const String&, UINT Flags) {
      Boxes.push_back(Text);
      return DefaultMessageBoxAnswer(Flags);
    };
    Boxes.clear();
    app_ = std::make_unique<TApplication>(nullptr);
    Main = TForm::CreateNew(app_.get());
    Main->SetBounds(0, 0, 640, 480);
    Main->Show();
    PumpMessages();
    SetReportEngineFactories([](TqelReport* r) { return new TTestEngine(r); },
                             [](TqelReport* r) { return new TTestPreviewPages(r); });
  }
  void TearDown() override {
    SetReportEngineFactories(nullptr, nullptr);
    app_.reset();
    MessageBoxProc = savedBoxProc_;
    backend::cups::SetServer("");
    THeadlessTest::TearDown();
  }

  // The form a modal answer got.
  template <class T>
  static T* FormOf(HWND dialog) {
    auto* form = dynamic_cast<T*>(TWinControl::FindControl(dialog));
    EXPECT_NE(form, nullptr);
    return form;
  }
  static void ClickOn(TWinControl* Control) { Click(Control->GetHandle(), 5, 5); }
  // A key pressed and released, read by the application's loop as the running window's loop
  // reads it (dialog keys reach the form there).
  static void Key(int Vk) {
    InjectKey(Vk, true);
    InjectKey(Vk, false);
    Application->ProcessMessages();
  }
  // Replaces an edit's text as typed: click, select to the end from the start, type.
  static void Retype(TEdit* Edit, const String& Text) {
    ClickOn(Edit);
    PressKey(VK_HOME);
    PressKey(VK_END, MK_SHIFT);
    TypeText(Text);
  }

  TForm* Main = nullptr;
  static inline std::vector<String> Boxes;

private:
  std::unique_ptr<TApplication> app_;
  TMessageBoxProc savedBoxProc_ = nullptr;
};

// ---- progress ----

using qelProgressTest = qelWindowsTest;

TEST_F(qelProgressTest, CancelAndEscapeTerminateTheBuildAndGiveTheActiveFormBack) {
  for (const bool escape : {false, true}) {
    TqelReport report(nullptr);
    report.GetEngineOptions()->SetNewSilentMode(simSilent);
    report.SetOldStyleProgress(true);
    bool terminatedInRun = false;
    TestEngineOf(&report)->OnRun = [&] {
      report.DoProgressStart(ptRunning);
      TqelProgress* progress = report.GetProgressWindow();
      ASSERT_NE(progress, nullptr);
      EXPECT_TRUE(progress->GetVisible());
      EXPECT_FALSE(Main->GetEnabled()) << "the active form waits for the build";
      if (escape)
        Key(VK_ESCAPE);
      else
        ClickOn(progress->CancelB);
      EXPECT_TRUE(progress->IsTerminated());
      EXPECT_FALSE(progress->GetVisible());
      EXPECT_TRUE(Main->GetEnabled());
      report.DoProgress(ptRunning, 1);
      terminatedInRun = report.IsTerminated();
      report.DoProgressStop(ptRunning);
      EXPECT_EQ(report.GetProgressWindow(), nullptr);
    };
    report.BuildReport(true);
    EXPECT_TRUE(terminatedInRun) << (escape ? "Escape" : "Cancel");
    EXPECT_TRUE(Main->GetEnabled());
  }
}

// Printing from the preview: once the work is done the form the progress window held disabled
// is enabled and active again, so that its keys work.
TEST_F(qelProgressTest, TheFormItHeldDisabledIsActiveAgainAfterTheWork) {
  TqelReport report(nullptr);
  report.SetOldStyleProgress(true);
  ASSERT_EQ(GetActiveWindow(), Main->GetHandle());
  report.DoProgressStart(ptPrinting);
  ASSERT_NE(report.GetProgressWindow(), nullptr);
  EXPECT_FALSE(Main->GetEnabled());
  report.DoProgress(ptPrinting, 1);
  report.DoProgressStop(ptPrinting);
  EXPECT_TRUE(Main->GetEnabled());
  EXPECT_EQ(GetActiveWindow(), Main->GetHandle());
}

// The work is over when it stops, whatever the stop handler does: the window goes and the form it
// held disabled is enabled again.
TEST_F(qelProgressTest, AStopHandlerThatRaisesStillTakesTheWindowAway) {
  TqelReport report(nullptr);
  report.SetOldStyleProgress(true);
  report.SetOnProgressStop(TqelProgressEvent::FromFunction(
      [](TqelReport*, TqelProgressType, Integer) { throw Exception("The stop handler failed"); }));
  report.DoProgressStart(ptPrinting);
  ASSERT_NE(report.GetProgressWindow(), nullptr);
  EXPECT_RAISES(report.DoProgressStop(ptPrinting), Exception, "The stop handler failed");
  EXPECT_EQ(report.GetProgressWindow(), nullptr);
  EXPECT_TRUE(Main->GetEnabled());
}

TEST_F(qelProgressTest, EachKindOfWorkNamesItsPage) {
  struct TCase {
    TqelProgressType Type;
    bool FinalPass;
    const char* Message;
  };
  TqelReport report(nullptr);
  report.SetOldStyleProgress(true);
  for (const TCase& c : {TCase{ptRunning, true, "Preparing page 3"}, TCase{ptRunning, false, "First pass: page 3"},
                         TCase{ptPrinting, true, "Printing page 3"}, TCase{ptExporting, true, "Exporting page 3"}}) {
    report.GetEngine()->SetFinalPass(c.FinalPass);
    report.DoProgressStart(c.Type);
    report.DoProgress(c.Type, 3);
    ASSERT_NE(report.GetProgressWindow(), nullptr);
    EXPECT_EQ(report.GetProgressWindow()->LMessage->GetCaption(), c.Message);
    report.DoProgressStop(c.Type);
    EXPECT_EQ(report.GetProgressWindow(), nullptr);
  }
}

TEST_F(qelProgressTest, NoWindowInThreadSafeModeWithoutShowProgressOrForAPreviewedBuild) {
  struct TCase {
    bool ThreadSafe, ShowProgress, OldStyle;
    TqelProgressType Type;
    bool Shown;
  };
  for (const TCase& c : {TCase{true, true, true, ptExporting, false}, TCase{false, false, true, ptExporting, false},
                         TCase{false, true, false, ptRunning, false}, TCase{false, true, false, ptPrinting, true}}) {
    TqelReport report(nullptr);
    int heard = 0;
    report.SetOnProgressStart(
        TqelProgressEvent::FromFunction([&](TqelReport*, TqelProgressType, Integer) { ++heard; }));
    report.GetEngineOptions()->SetThreadSafeMode(c.ThreadSafe);
    report.SetShowProgress(c.ShowProgress);
    report.SetOldStyleProgress(c.OldStyle);
    report.DoProgressStart(c.Type);
    EXPECT_EQ(report.GetProgressWindow() != nullptr, c.Shown) << c.ThreadSafe << c.ShowProgress << c.OldStyle;
    EXPECT_EQ(heard, c.ThreadSafe ? 0 : 1);
    report.DoProgressStop(c.Type);
  }
}

TEST_F(qelProgressTest, AnOldStyleBuildShowsTheMessagesItIsGiven) {
  TqelReport report(nullptr);
  report.GetEngineOptions()->SetNewSilentMode(simSilent);
  report.SetOldStyleProgress(true);
  String shown;
  TestEngineOf(&report)->OnRun = [&] {
    report.DoProgressStart(ptRunning);
    report.SetProgressMessage("Grouping rows");
    shown = report.GetProgressWindow()->GetMessage();
    report.DoProgressStop(ptRunning);
  };
  EXPECT_TRUE(report.BuildReport(true));
  EXPECT_EQ(shown, "Grouping rows");
}

TEST_F(qelProgressTest, APressAnywhereDragsTheBorderlessWindow) {
  std::unique_ptr<TqelProgress> progress(New<TqelProgress>(nullptr));
  progress->Execute(10, "Preparing page 1", true, true);
  const TRect before = progress->GetBoundsRect();
  Drag(progress->GetHandle(), {40, 8}, {100, 48});
  EXPECT_EQ(progress->GetLeft(), before.Left + 60);
  EXPECT_EQ(progress->GetTop(), before.Top + 40);
}

TEST_F(qelProgressTest, TheMessageSitsHigherOverTheBar) {
  std::unique_ptr<TqelProgress> progress(New<TqelProgress>(nullptr));
  progress->Execute(4, "Exporting page 2", true, true);
  progress->SetPosition(2);
  EXPECT_EQ(progress->LMessage->GetTop(), 15);
  EXPECT_EQ(progress->Bar->GetMax(), 4);
  EXPECT_EQ(progress->CancelB->GetCaption(), "Cancel");
  EXPECT_TRUE(MatchesReference(progress->GetHandle(), "report-progress-window.png"));
  progress->ShowProgressBar(false);
  EXPECT_EQ(progress->LMessage->GetTop(), 35);
  EXPECT_FALSE(progress->IsProgressBarShown());
}

// ---- password ----

class qelPasswordFormTest : public qelWindowsTest {
protected:
  // A design protected by "secret".
  String ProtectedDesign() {
    TqelReport report(nullptr);
    auto* page = new TqelReportPage(&report);
    page->SetName("Page1");
    report.GetReportOptions()->SetPassword("secret");
    TStringStream stream;
    report.SaveToStream(&stream);
    return stream.GetDataString();
  }
};

TEST_F(qelPasswordFormTest, AWrongOrCancelledPasswordLeavesTheReportEmptyAndTheRightOneLoadsIt) {
  const String design = ProtectedDesign();
  struct TCase {
    const char* Typed;
    bool Ok;
    bool Loaded;
  };
  for (const TCase& c : {TCase{"Secret", true, false}, TCase{"secret", false, false}, TCase{"secret", true, true}}) {
    AnswerNextModal([&](HWND dialog) {
      auto* form = FormOf<TqelPasswordForm>(dialog);
      EXPECT_EQ(form->PasswordE->GetPasswordChar(), '*');
      ClickOn(form->PasswordE);
      TypeText(c.Typed);
      if (c.Ok)
        Key(VK_RETURN);
      else
        ClickOn(form->CancelB);
    });
    TqelReport other(nullptr);
    other.GetEngineOptions()->SetNewSilentMode(simSilent);
    TStringStream in(design);
    other.LoadFromStream(&in);
    EXPECT_EQ(other.FindObject("Page1") != nullptr, c.Loaded) << c.Typed << c.Ok;
    EXPECT_EQ(other.GetReportOptions()->GetPassword(), c.Loaded ? "secret" : "") << c.Typed;
  }
}

TEST_F(qelPasswordFormTest, WithoutALanguageFileTheWindowShowsItsTextNumbers) {
  AnswerNextModal([&](HWND dialog) {
    auto* form = FormOf<TqelPasswordForm>(dialog);
    EXPECT_EQ(form->GetCaption(), "5000");
    EXPECT_EQ(form->PasswordL->GetCaption(), "5001");
    EXPECT_EQ(form->OkB->GetCaption(), "OK");
    EXPECT_TRUE(MatchesReference(dialog, "report-password-window.png"));
    ClickOn(form->CancelB);
  });
  String typed;
  EXPECT_FALSE(AskReportPassword(typed));
}

TEST_F(qelPasswordFormTest, TheReportThatSavedTheDesignReloadsItWithoutAsking) {
  TqelReport report(nullptr);
  new TqelReportPage(&report);
  report.GetReportOptions()->SetPassword(String("a\x05", 2));
  TStringStream out;
  report.SaveToStream(&out);
  EXPECT_NE(out.GetDataString().find(String("Password=\"W\xFB\"")), String::npos) << "each byte lowered by 10";
  bool asked = false;
  AnswerNextModal([&](HWND) { asked = true; });
  TStringStream in(out.GetDataString());
  report.LoadFromStream(&in);
  EXPECT_FALSE(asked);
  EXPECT_EQ(PendingModalAnswers(), 1u);
  ClearModalAnswers();
  EXPECT_EQ(report.GetReportOptions()->GetPassword(), String("a\x05", 2));
  EXPECT_EQ(report.PagesCount(), 2) << "the page and the data page";
}

// A build in between does not make the report forget the password it was let in with: loading
// the design again asks for nothing.
TEST_F(qelPasswordFormTest, AReportLetInAsksForNothingWhenItLoadsTheDesignAgainAfterABuild) {
  const String design = ProtectedDesign();
  TqelReport report(nullptr);
  report.GetEngineOptions()->SetNewSilentMode(simSilent);
  AnswerNextModal([&](HWND dialog) {
    ClickOn(FormOf<TqelPasswordForm>(dialog)->PasswordE);
    TypeText("secret");
    Key(VK_RETURN);
  });
  TStringStream first(design);
  report.LoadFromStream(&first);
  ASSERT_NE(report.FindObject("Page1"), nullptr);
  EXPECT_TRUE(report.BuildReport(true)) << report.GetErrors()->GetText();
  bool asked = false;
  AnswerNextModal([&](HWND dialog) {
    asked = true;
    ClickOn(FormOf<TqelPasswordForm>(dialog)->CancelB);
  });
  TStringStream again(design);
  report.LoadFromStream(&again);
  EXPECT_FALSE(asked);
  EXPECT_EQ(PendingModalAnswers(), 1u);
  ClearModalAnswers();
  EXPECT_NE(report.FindObject("Page1"), nullptr);
  EXPECT_EQ(report.GetReportOptions()->GetPassword(), "secret");
}

// The password of a protected template is asked for once: the copy the report keeps of what it
// inherited does not ask again.
TEST_F(qelPasswordFormTest, AProtectedTemplateAsksForItsPasswordOnce) {
  const String design = ProtectedDesign();
  int asked = 0;
  for (int i = 0; i < 2; ++i)
    AnswerNextModal([&](HWND dialog) {
      ++asked;
      auto* form = FormOf<TqelPasswordForm>(dialog);
      ClickOn(form->PasswordE);
      TypeText("secret");
      Key(VK_RETURN);
    });
  TqelReport derived(nullptr);
  derived.GetEngineOptions()->SetNewSilentMode(simSilent);
  derived.SetOnLoadTemplate(TqelLoadTemplateEvent::FromFunction([&design](TqelReport* Report, const String&) {
    TStringStream in(design);
    Report->LoadFromStream(&in);
  }));
  derived.SetParentReport("base.xml");
  ClearModalAnswers();
  EXPECT_EQ(asked, 1);
  EXPECT_NE(derived.FindObject("Page1"), nullptr);
  ASSERT_NE(derived.GetParentReportObject(), nullptr);
  EXPECT_NE(derived.GetParentReportObject()->FindObject("Page1"), nullptr);
}

// ---- print dialog without a print server ----

TEST_F(qelWindowsTest, ThePrintDialogKeepsTheSheetShownThoughThePapersHaveNoNames) {
  // The virtual printer's papers all have empty names but the custom size.
  TqelReport report(nullptr);
  report.GetPrintOptions()->SetPrintMode(pmSplit);
  report.GetPrintOptions()->SetPrintOnSheet(DMPAPER_A3);
  AnswerNextModal([](HWND dialog) {
    auto* form = FormOf<TqelPrintDialog>(dialog);
    EXPECT_EQ(form->PagPageSizeCB->GetItemIndex(), form->SheetPosition(DMPAPER_A3));
    ClickOn(form->OkB);
  });
  std::unique_ptr<TqelPrintDialog> dialog(New<TqelPrintDialog>(Application));
  dialog->SetReport(&report);
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(report.GetPrintOptions()->GetPrintOnSheet(), DMPAPER_A3);
}

// ---- page settings ----

class qelPageSettingsFormTest : public qelWindowsTest {
protected:
  void SetUp() override {
    qelWindowsTest::SetUp();
    report = std::make_unique<TqelReport>(nullptr);
    report->SetIniFile(folder.Path("designer.ini"));
    page = new TqelReportPage(report.get());
  }
  void TearDown() override {
    report.reset();
    qelWindowsTest::TearDown();
  }
  void UseUnits(int Units) {
    WriteBytes(folder.Path("designer.ini"), "[Form.TqelDesignerForm]\nUnits=" + IntToStr(Units) + "\n");
  }
  // Shows the window over the page; Answer acts in it.
  TModalResult ShowSettings(const std::function<void(TqelPageSettingsForm*)>& Answer) {
    AnswerNextModal([&](HWND dialog) { Answer(FormOf<TqelPageSettingsForm>(dialog)); });
    std::unique_ptr<TqelPageSettingsForm> form(New<TqelPageSettingsForm>(Application));
    form->SetPage(page);
    form->SetReport(report.get());
    return form->ShowModal();
  }

  TTempFolder folder;
  std::unique_ptr<TqelReport> report;
  TqelReportPage* page = nullptr;
};

TEST_F(qelPageSettingsFormTest, InchesShowTheSizeAndATypedWidthIsStoredInMillimetres) {
  UseUnits(1);
  page->SetPaperWidth(215.9);
  page->SetPaperHeight(279.4);
  EXPECT_EQ(ShowSettings([](TqelPageSettingsForm* form) {
              EXPECT_EQ(form->GetUnits(), 1);
              EXPECT_EQ(form->WidthE->GetText(), "8.50");
              EXPECT_EQ(form->HeightE->GetText(), "11");
              EXPECT_EQ(form->UnitL1->GetCaption(), "in");
              EXPECT_EQ(form->UnitL6->GetCaption(), "in");
              EXPECT_EQ(form->SizeCB->GetItemIndex(), 0) << "the custom size";
              Retype(form->WidthE, "10");
              ClickOn(form->OKB);
            }),
            mrOk);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 254);
  EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 279.4);
  EXPECT_EQ(page->GetPaperSize(), kPaperCustom);
}

TEST_F(qelPageSettingsFormTest, CentimetresAlsoStandForPixelsAndCharacters) {
  page->SetLeftMargin(15);
  for (int units : {0, 2, 3}) {
    UseUnits(units);
    ShowSettings([](TqelPageSettingsForm* form) {
      EXPECT_EQ(form->WidthE->GetText(), "21");
      EXPECT_EQ(form->HeightE->GetText(), "29.70");
      EXPECT_EQ(form->MarginLeftE->GetText(), "1.50");
      EXPECT_EQ(form->UnitL3->GetCaption(), "cm");
      EXPECT_EQ(form->SizeCB->GetText(), ReportPrinters()->CurrentPrinter()->GetPaperList()->Get(
                                             ReportPrinters()->CurrentPrinter()->IndexOfPaperNumber(9)));
      ClickOn(form->CancelB);
    });
  }
}

TEST_F(qelPageSettingsFormTest, OKKeepsThePaperShownThoughThePapersHaveNoNames) {
  // The virtual printer's papers all have empty names but the custom size.
  ASSERT_EQ(ReportPrinters()->CurrentPrinter()->GetPaperList()->Get(1), "");
  page->SetPaperSize(DMPAPER_A4);
  EXPECT_EQ(ShowSettings([](TqelPageSettingsForm* form) { ClickOn(form->OKB); }), mrOk);
  EXPECT_EQ(page->GetPaperSize(), DMPAPER_A4);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 210);
  EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 297);
  page->SetPaperSize(DMPAPER_A3);
  ShowSettings([](TqelPageSettingsForm* form) {
    ClickOn(form->LandscapeRB);
    EXPECT_EQ(form->WidthE->GetText(), "42") << "A3 turned, not the first paper without a name";
    ClickOn(form->OKB);
  });
  EXPECT_EQ(page->GetPaperSize(), DMPAPER_A3);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 420);
  EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 297);
}

TEST_F(qelPageSettingsFormTest, AnUnknownUnitShowsCentimetresAndKeepsTheSize) {
  page->SetLeftMargin(15);
  for (int units : {4, -1}) {
    UseUnits(units);
    EXPECT_EQ(ShowSettings([](TqelPageSettingsForm* form) {
                EXPECT_EQ(form->WidthE->GetText(), "21");
                EXPECT_EQ(form->MarginLeftE->GetText(), "1.50");
                EXPECT_EQ(form->UnitL1->GetCaption(), "cm");
                ClickOn(form->OKB);
              }),
              mrOk);
    EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 210) << units;
    EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 297) << units;
    EXPECT_DOUBLE_EQ(page->GetLeftMargin(), 15) << units;
  }
}

TEST_F(qelPageSettingsFormTest, LandscapeExchangesACustomSizeAndPortraitGivesItBack) {
  page->SetPaperWidth(200);
  page->SetPaperHeight(100);
  ShowSettings([](TqelPageSettingsForm* form) {
    EXPECT_TRUE(form->PortraitImg->GetVisible());
    ClickOn(form->LandscapeRB);
    EXPECT_EQ(form->WidthE->GetText(), "10");
    EXPECT_EQ(form->HeightE->GetText(), "20");
    EXPECT_TRUE(form->LandscapeImg->GetVisible());
    EXPECT_FALSE(form->PortraitImg->GetVisible());
    ClickOn(form->PortraitRB);
    EXPECT_EQ(form->WidthE->GetText(), "20");
    EXPECT_EQ(form->HeightE->GetText(), "10");
    ClickOn(form->LandscapeRB);
    ClickOn(form->OKB);
  });
  EXPECT_EQ(page->GetOrientation(), poLandscape);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 100);
  EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 200);
}

TEST_F(qelPageSettingsFormTest, ChoosingTheCustomSizeInTheListKeepsTheSizeAsItStands) {
  ShowSettings([](TqelPageSettingsForm* form) {
    form->SizeCB->SetFocus();
    PressKey(VK_HOME);
    EXPECT_EQ(form->SizeCB->GetItemIndex(), 0);
    EXPECT_EQ(ReportPrinters()->CurrentPrinter()->GetPaperNumber(), kPaperCustom) << "the printer took the size";
    EXPECT_EQ(form->WidthE->GetText(), "21");
    EXPECT_EQ(form->HeightE->GetText(), "29.70");
    ClickOn(form->OKB);
  });
  EXPECT_EQ(page->GetPaperSize(), kPaperCustom);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 210);
  EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 297);
}

TEST_F(qelPageSettingsFormTest, TypingASizeChoosesTheCustomPaper) {
  ShowSettings([](TqelPageSettingsForm* form) {
    EXPECT_NE(form->SizeCB->GetItemIndex(), 0) << "A4";
    Retype(form->HeightE, "30");
    EXPECT_EQ(form->SizeCB->GetItemIndex(), 0);
    EXPECT_EQ(form->SizeCB->GetText(), "Custom");
    EXPECT_TRUE(MatchesReference(form->GetHandle(), "report-page-settings-window.png"));
    ClickOn(form->CancelB);
  });
  EXPECT_EQ(page->GetPaperSize(), 9) << "Cancel changes nothing";
}

TEST_F(qelPageSettingsFormTest, AMarginThatIsNoNumberKeepsTheWindowOpenAndThePageAsItWas) {
  page->SetLeftMargin(5);
  ShowSettings([this](TqelPageSettingsForm* form) {
    ClickOn(form->LandscapeRB);
    Retype(form->MarginTopE, "x");
    ClickOn(form->OKB);
    // The window's loop reads OK after this answer; what follows runs at its next wait.
    Backend.SetOnWait([this, form] {
      Backend.SetOnWait(nullptr);
      EXPECT_TRUE(form->GetVisible());
      ASSERT_EQ(Boxes.size(), 1u);
      EXPECT_NE(Boxes[0].find("'x' is not a valid floating point value"), String::npos) << Boxes[0];
      EXPECT_EQ(page->GetOrientation(), poPortrait);
      ClickOn(form->CancelB);
    });
  });
  EXPECT_DOUBLE_EQ(page->GetLeftMargin(), 5);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 210);
}

TEST_F(qelPageSettingsFormTest, ALengthTooLargeToDrawKeepsTheWindowOpenAndThePageAsItWas) {
  page->SetLeftMargin(5);
  ShowSettings([this](TqelPageSettingsForm* form) {
    ClickOn(form->LandscapeRB);
    Retype(form->WidthE, "30");
    Retype(form->MarginBottomE, "1e300");
    ClickOn(form->OKB);
    Backend.SetOnWait([this, form] {
      Backend.SetOnWait(nullptr);
      EXPECT_TRUE(form->GetVisible());
      ASSERT_EQ(Boxes.size(), 1u);
      EXPECT_NE(Boxes[0].find("BottomMargin is too large to be drawn"), String::npos) << Boxes[0];
      EXPECT_EQ(page->GetOrientation(), poPortrait);
      ClickOn(form->CancelB);
    });
  });
  EXPECT_DOUBLE_EQ(page->GetLeftMargin(), 5);
  EXPECT_DOUBLE_EQ(page->GetBottomMargin(), 0);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 210);
}

// A paper of no size, or margins that leave no room on it, would give the page's objects no
// place: the page would print as nothing. The window says so and keeps the values typed.
TEST_F(qelPageSettingsFormTest, ASizeWithNoRoomKeepsTheWindowOpenAndThePageAsItWas) {
  struct TCase {
    TEdit* TqelPageSettingsForm::*Edit;
    const char* Typed;
    const char* Told;
  };
  const TCase cases[] = {
      {&TqelPageSettingsForm::WidthE, "0", "The paper width must be more than 0"},
      {&TqelPageSettingsForm::HeightE, "-29.7", "The paper height must be more than 0"},
      {&TqelPageSettingsForm::MarginLeftE, "20", "The left and right margins leave no room on the paper's width"},
      {&TqelPageSettingsForm::MarginBottomE, "29.7", "The top and bottom margins leave no room on the paper's height"},
  };
  page->SetRightMargin(10);
  for (const TCase& c : cases) {
    Boxes.clear();
    const TCase* typed = &c;
    ShowSettings([this, typed](TqelPageSettingsForm* form) {
      Retype(form->*typed->Edit, typed->Typed);
      ClickOn(form->OKB);
      Backend.SetOnWait([this, form, typed] {
        // Read before the handler goes with the clearing.
        TqelPageSettingsForm* shown = form;
        const TCase* told = typed;
        Backend.SetOnWait(nullptr);
        EXPECT_TRUE(shown->GetVisible()) << told->Typed;
        ASSERT_EQ(Boxes.size(), 1u) << told->Typed;
        EXPECT_NE(Boxes[0].find(told->Told), String::npos) << Boxes[0];
        ClickOn(shown->CancelB);
      });
    });
    EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 210) << c.Typed;
    EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 297) << c.Typed;
    EXPECT_DOUBLE_EQ(page->GetLeftMargin(), 0) << c.Typed;
    EXPECT_DOUBLE_EQ(page->GetBottomMargin(), 0) << c.Typed;
  }
  // Negative margins are the page's to keep (they reach into the sheet's unprintable edge).
  ShowSettings([](TqelPageSettingsForm* form) {
    Retype(form->MarginLeftE, "-0.5");
    ClickOn(form->OKB);
  });
  EXPECT_DOUBLE_EQ(page->GetLeftMargin(), -5);
}

// The printer keeps the size the window shows for the pages made later: one too large to draw
// is refused there too.
TEST_F(qelPageSettingsFormTest, ASizeTooLargeToDrawDoesNotReachThePrinter) {
  TqelCustomPrinter* printer = ReportPrinters()->CurrentPrinter();
  const Extended sheetWidth = printer->GetSheetWidth();
  ShowSettings([](TqelPageSettingsForm* form) {
    Retype(form->WidthE, "1e300");
    ClickOn(form->LandscapeRB);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("PaperWidth is too large to be drawn"), String::npos) << Boxes[0];
    ClickOn(form->CancelB);
  });
  EXPECT_EQ(printer->GetSheetWidth(), sheetWidth);
  TqelReportPage made(nullptr);
  made.SetDefaults();
  EXPECT_EQ(made.GetPaperWidth(), sheetWidth);
}

// ---- find ----

using qelSearchDialogTest = qelWindowsTest;

TEST_F(qelSearchDialogTest, TheTextAcceptedLastComesBackFullySelected) {
  auto search = [](const std::function<void(TqelSearchDialog*)>& Answer) {
    AnswerNextModal([&](HWND dialog) { Answer(FormOf<TqelSearchDialog>(dialog)); });
    std::unique_ptr<TqelSearchDialog> dialog(New<TqelSearchDialog>(Application));
    return dialog->ShowModal();
  };
  EXPECT_EQ(search([](TqelSearchDialog* dialog) {
              EXPECT_EQ(dialog->GetCaption(), "Find Text");
              EXPECT_EQ(dialog->TextE->GetText(), "");
              EXPECT_FALSE(dialog->ReplacePanel->GetVisible());
              TypeText("bolt");
              ClickOn(dialog->CaseCB);
              EXPECT_TRUE(MatchesReference(dialog->GetHandle(), "report-search-dialog.png"));
              Key(VK_RETURN);
            }),
            mrOk);
  search([](TqelSearchDialog* dialog) {
    EXPECT_EQ(dialog->TextE->GetText(), "bolt");
    EXPECT_EQ(dialog->TextE->GetSelStart(), 0);
    EXPECT_EQ(dialog->TextE->GetSelLength(), 4);
    TypeText("nut");
    Key(VK_ESCAPE);
  });
  search([](TqelSearchDialog* dialog) {
    EXPECT_EQ(dialog->TextE->GetText(), "bolt") << "a cancelled text is not kept";
    Key(VK_ESCAPE);
  });
  // Back to what a new program offers, for the find dialogs of the tests after this one.
  search([](TqelSearchDialog*) {
    Key(VK_DELETE);
    Key(VK_RETURN);
  });
}

// ---- dialog page window ----

using qelDialogFormTest = qelWindowsTest;

TEST_F(qelDialogFormTest, ThePageTagDecidesWhetherTheDescriptionIsRead) {
  TComponent page(nullptr);
  std::unique_ptr<TqelDialogForm> read(New<TqelDialogForm>(&page));
  EXPECT_FALSE(read->IsThreadSafe());
  EXPECT_EQ(read->GetOwner(), nullptr);
  EXPECT_EQ(read->GetCaption(), " ");
  EXPECT_EQ(read->GetClientWidth(), 115);
  EXPECT_EQ(read->GetClientHeight(), 59);
  EXPECT_TRUE(read->GetKeyPreview());
  page.SetTag(TqelDialogForm::ThreadSafeTag);
  std::unique_ptr<TqelDialogForm> bare(New<TqelDialogForm>(&page));
  EXPECT_TRUE(bare->IsThreadSafe());
  EXPECT_FALSE(bare->GetKeyPreview());
}

TEST_F(qelDialogFormTest, ItRefusesToCloseWantsArrowsAndTabsAndTellsOfAMove) {
  std::unique_ptr<TqelDialogForm> form(New<TqelDialogForm>(nullptr));
  int modified = 0;
  form->SetOnModify(TNotifyEvent::FromFunction([&](TObject* Sender) {
    EXPECT_EQ(Sender, form.get());
    ++modified;
  }));
  form->SetBounds(100, 100, 200, 150);
  form->Show();
  PumpMessages();
  form->Close();
  EXPECT_TRUE(form->GetVisible());
  EXPECT_EQ(SendMessage(form->GetHandle(), WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS | DLGC_WANTTAB));
  Drag(form->GetHandle(), {60, -10}, {90, 10});
  EXPECT_EQ(form->GetLeft(), 130);
  EXPECT_EQ(modified, 1);
}

// ---- dialog page ----

class qelDialogPageTest : public qelWindowsTest {
protected:
  void SetUp() override {
    qelWindowsTest::SetUp();
    report = std::make_unique<TqelReport>(nullptr);
    page = new TqelDialogPage(report.get());
    page->SetName("DialogPage1");
  }
  void TearDown() override {
    report.reset();
    qelWindowsTest::TearDown();
  }
  // The report script with these lines, compiled.
  void UseScript(const String& Text) {
    report->GetScriptText()->SetText(Text);
    ASSERT_TRUE(report->PrepareScript()) << report->GetErrors()->GetText();
  }

  std::unique_ptr<TqelReport> report;
  TqelDialogPage* page = nullptr;
};

TEST_F(qelDialogPageTest, ItsWindowTakesItsDefaultsBoundsCaptionAndColour) {
  TqelDialogForm* form = page->GetForm();
  EXPECT_EQ(page->GetFont()->GetName(), "Tahoma");
  EXPECT_EQ(page->GetFont()->GetSize(), 8);
  EXPECT_EQ(page->GetBorderStyle(), bsSizeable);
  EXPECT_EQ(page->GetPosition(), poScreenCenter);
  EXPECT_EQ(page->GetWindowState(), wsNormal);
  EXPECT_EQ(page->GetColor(), clBtnFace);
  EXPECT_TRUE(form->GetKeyPreview());
  EXPECT_TRUE(form->GetShowHint());
  EXPECT_FALSE(form->IsThreadSafe());
  EXPECT_EQ(page->GetTag(), 0);
  page->SetLeft(10.6);
  page->SetWidth(300.4);
  page->SetCaption("选择日期");
  page->SetColor(clWindow);
  EXPECT_EQ(form->GetLeft(), 11);
  EXPECT_EQ(form->GetWidth(), 300);
  EXPECT_EQ(form->GetCaption(), "选择日期");
  EXPECT_EQ(form->GetColor(), clWindow);
  EXPECT_EQ(page->GetDescription(), "obDlgPage");
}

TEST_F(qelDialogPageTest, AThreadSafeReportsPageMakesAWindowWithoutItsDescription) {
  report->GetEngineOptions()->SetThreadSafeMode(true);
  auto* other = new TqelDialogPage(report.get());
  other->SetTag(7);
  EXPECT_TRUE(other->GetForm()->IsThreadSafe());
  auto* tagged = new TqelDialogPage(report.get());
  EXPECT_EQ(tagged->GetTag(), 0) << "the tag is given back";
}

TEST_F(qelDialogPageTest, WindowEventsRunTheScriptAndAnEmptyKeyPressTakesTheKeyAway) {
  UseScript(
      "var shown, asked: Integer;\r\n"
      "procedure DlgShow(Sender: Variant);\r\nbegin\r\n  shown := shown + 1;\r\nend;\r\n"
      "procedure DlgKeyPress(Sender: Variant; var Key: String);\r\nbegin\r\n  if Key = 'x' then Key := '';\r\nend;\r\n"
      "procedure DlgCloseQuery(Sender: Variant; var CanClose: Boolean);\r\nbegin\r\n"
      "  asked := asked + 1;\r\n  CanClose := asked > 1;\r\nend;\r\n"
      "begin\r\nend.");
  page->SetOnShow("DlgShow");
  page->SetOnKeyPress("DlgKeyPress");
  page->SetOnCloseQuery("DlgCloseQuery");
  TEdit* edit = new TEdit(page->GetForm());
  edit->SetParent(page->GetForm());
  AnswerNextModal([&](HWND) {
    ClickOn(edit);
    TypeText("xaxy");
    EXPECT_EQ(edit->GetText(), "ay");
    page->GetForm()->SetModalResult(mrOk);
    // The window's loop asks the script first after this answer; what follows runs at its next wait.
    Backend.SetOnWait([this] {
      Backend.SetOnWait(nullptr);
      EXPECT_TRUE(page->GetForm()->GetVisible()) << "the first close is refused";
      page->GetForm()->SetModalResult(mrOk);
    });
  });
  EXPECT_EQ(page->ShowDialog(), mrOk);
  EXPECT_EQ(report->Calc("shown"), Variant(1));
  EXPECT_EQ(report->Calc("asked"), Variant(2));
  EXPECT_EQ(page->GetForm()->GetFormStyle(), fsStayOnTop);
}

TEST_F(qelDialogPageTest, AMoveByTheUserIsCopiedIntoThePage) {
  page->SetBounds(100, 100, 200, 150);
  AnswerNextModal([&](HWND dialog) {
    Drag(dialog, {60, -10}, {90, 10});
    page->GetForm()->SetModalResult(mrCancel);
  });
  page->SetPosition(poDesigned);
  page->ShowDialog();
  EXPECT_EQ(page->GetLeft(), 130);
  EXPECT_EQ(page->GetTop(), 120);
}

// ---- cursors and events of the report ----

using qelReportCursorsTest = qelWindowsTest;

TEST_F(qelReportCursorsTest, AReportInstallsTheViewersThreeCursors) {
  TqelReport report(nullptr);
  for (const auto& [index, name] :
       {std::pair{150, "qelHAND"}, std::pair{151, "qelZOOM"}, std::pair{152, "qelFORMAT"}}) {
    HCURSOR cursor = Screen->GetCursors(index);
    EXPECT_NE(cursor, nullptr) << name;
    EXPECT_EQ(cursor, LoadCursor(nullptr, String(name))) << name;
    EXPECT_NE(cursor, LoadCursor(nullptr, IDC_ARROW)) << name;
  }
}

TEST(qelReportEventsTest, TheMouseOverPrintPageAndUserFunctionEventsArePublishedInTheirPlaces) {
  std::vector<String> events;
  for (const TPropInfo* prop : GetPropList(TqelReport::StaticClass()))
    if (prop->GetName().starts_with("On")) events.push_back(prop->GetName());
  auto at = [&](const char* name) { return std::find(events.begin(), events.end(), name) - events.begin(); };
  ASSERT_LT(at("OnMouseOverObject"), std::ptrdiff_t(events.size()));
  EXPECT_EQ(at("OnMouseOverObject"), at("OnManualBuild") + 1);
  EXPECT_EQ(at("OnPrintPage"), at("OnPreview") + 1);
  EXPECT_EQ(at("OnUserFunction"), at("OnProgressStop") + 1);
  TqelReport report(nullptr);
  std::vector<Integer> printed;
  report.SetOnPrintPage(TqelPrintPageEvent::FromFunction([&](Integer Page, Integer CopyNo) {
    printed = {Page, CopyNo};
  }));
  report.GetOnPrintPage()(3, 2);
  EXPECT_EQ(printed, (std::vector<Integer>{3, 2}));
}

}  // namespace
