// The preview window as the report opens it and as a person uses it: the tool bar its buttons
// choose, the zoom box and page box typed into, keys and the Ctrl+wheel, the status panels, the
// Close button that cancels a build, full screen, the right-click menu, and its pictures.
#include <gtest/gtest.h>

#include "PreviewTestSupport.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestLocale.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "tests/Screenshots.h"

namespace {

class qelPreviewFormTest : public TPreviewTest {
protected:
  void SetUp() override {
    TPreviewTest::SetUp();
    delete Preview;
    Preview = nullptr;
    qelPreviewUnit.Require();
    Engine = static_cast<TTestEngine*>(Report->GetEngine());
    Report->GetPreviewOptions()->SetModal(false);
    Report->GetPreviewOptions()->SetMaximized(false);
  }
  void TearDown() override {
    if (Form()) delete Form();
    TPreviewTest::TearDown();
  }

  // The report builds Count pages of its test engine, a page at a time as the engine would.
  void BuildPages(Integer Count) {
    Engine->OnRun = [this, Count] {
      Engine->SetFinalPass(true);
      Report->DoProgressStart(ptRunning);
      for (Integer i = 0; i < Count; ++i) {
        Pages->Sizes.push_back(TPoint(794, 1123));
        Pages->Texts.push_back({{"Page " + IntToStr(i + 1), 100, 100}});
        if (OnPage) OnPage(i);
        Report->DoProgress(ptRunning, i + 1);
      }
      Report->DoProgressStop(ptRunning);
    };
  }
  // Shows a report of Count pages in its window, modeless, built.
  TqelPreviewForm* Show(Integer Count) {
    BuildPages(Count);
    Report->ShowReport(true);
    WaitUntil([this, Count] { return Pages->Count() == Count && !Form()->GetPreview()->IsRunning(); }, 2000);
    PumpMessages();
    return Form();
  }
  TqelPreviewForm* Form() { return dynamic_cast<TqelPreviewForm*>(Report->GetPreviewForm()); }
  String Panel(Integer Index) { return Form()->StatusBar->GetPanels()->GetItem(Index)->GetText(); }
  void TypeInto(TWinControl* Control, const String& Text) {
    Control->SetFocus();
    Control->SetText("");
    TypeText(Text);
    PressKey(VK_RETURN);
  }

  TTestEngine* Engine = nullptr;
  std::function<void(Integer)> OnPage;
};

TEST_F(qelPreviewFormTest, ShowsTheBuiltPagesWithTheirCount) {
  TqelPreviewForm* form = Show(3);
  EXPECT_TRUE(IsWindowVisible(form->GetHandle()));
  EXPECT_EQ(Panel(0), "Page 1 of 3");
  EXPECT_EQ(form->PageE->GetText(), "1");
  EXPECT_EQ(form->CancelB->GetCaption(), "Close");
  EXPECT_TRUE(form->PrintB->GetEnabled());
  EXPECT_EQ(form->GetCaption(), "Preview");
}

TEST_F(qelPreviewFormTest, ButtonsChooseTheToolBar) {
  TqelPreviewButtons buttons;
  buttons << pbPrint;
  Report->GetPreviewOptions()->SetButtons(buttons);
  TqelPreviewForm* form = Show(2);
  EXPECT_TRUE(form->PrintB->GetVisible());
  EXPECT_TRUE(form->CancelPanel->GetVisible());
  for (TControl* hidden :
       std::initializer_list<TControl*>{form->OpenB, form->SaveB, form->ExportB, form->FindB, form->ZoomPlusB,
                                        form->Sep3, form->OutlineB, form->FirstB, form->Sep4, form->DesignerB})
    EXPECT_FALSE(hidden->GetVisible()) << hidden->GetName();
  EXPECT_EQ(form->Sep1, nullptr);
  EXPECT_EQ(form->Sep2, nullptr);
  EXPECT_EQ(form->Sep5, nullptr);
  EXPECT_TRUE(MatchesReference(form->GetHandle(), "report-preview-window-print-only.png"));
}

TEST_F(qelPreviewFormTest, NoExportFilterHidesTheExportButtons) {
  TqelPreviewForm* form = Show(1);
  EXPECT_FALSE(form->ExportB->GetVisible());
  EXPECT_FALSE(form->PdfB->GetVisible());
  EXPECT_FALSE(form->EmailB->GetVisible());
}

TEST_F(qelPreviewFormTest, TheWindowWithItsPages) {
  Report->GetReportOptions()->SetName("加工单");
  TqelPreviewForm* form = Show(3);
  EXPECT_EQ(form->GetCaption(), "加工单");
  EXPECT_TRUE(MatchesReference(form->GetHandle(), "report-preview-window.png"));
}

TEST_F(qelPreviewFormTest, ZoomTypedIntoTheBox) {
  TqelPreviewForm* form = Show(2);
  for (const char* typed : {"150", " 150 % ", "150%"}) {
    form->GetPreview()->SetZoom(1.0);
    TypeInto(form->ZoomCB, typed);
    PumpMessages();
    EXPECT_DOUBLE_EQ(form->GetPreview()->GetZoom(), 1.5) << typed;
    EXPECT_EQ(form->ZoomCB->GetText(), "150%") << typed;
  }
  // A zoom past the bound shows the zoom used.
  TypeInto(form->ZoomCB, "100000");
  PumpMessages();
  EXPECT_DOUBLE_EQ(form->GetPreview()->GetZoom(), TqelPreview::MaxZoom);
  EXPECT_EQ(form->ZoomCB->GetText(), "1000%");
}

TEST_F(qelPreviewFormTest, ZoomBoxModes) {
  TqelPreviewForm* form = Show(2);
  form->ZoomCB->SetItemIndex(7);
  form->ZoomCBClick(form->ZoomCB);
  PumpMessages();
  EXPECT_EQ(form->GetPreview()->GetZoomMode(), zmWholePage);
  const Integer area = form->GetPreview()->GetPageWorkspace()->GetHeight();
  EXPECT_DOUBLE_EQ(form->GetPreview()->GetZoom(), Extended(area - 26) / 1123);
  form->ZoomCB->SetItemIndex(6);
  form->ZoomCBClick(form->ZoomCB);
  EXPECT_EQ(form->GetPreview()->GetZoomMode(), zmPageWidth);
  // Page width follows the window's width.
  const Extended before = form->GetPreview()->GetZoom();
  form->SetWidth(form->GetWidth() - 200);
  PumpMessages();
  EXPECT_LT(form->GetPreview()->GetZoom(), before);
}

TEST_F(qelPreviewFormTest, PageTypedIntoThePageBox) {
  TqelPreviewForm* form = Show(4);
  TypeInto(form->PageE, "3");
  EXPECT_EQ(form->GetPreview()->GetPageNo(), 3);
  EXPECT_EQ(Panel(0), "Page 3 of 4");
  // The box takes digits only; empty, it is no number and the page stays.
  form->PageE->SetText("");
  Word key = VK_RETURN;
  EXPECT_RAISES_CONTAINING(form->PageEKeyDown(form->PageE, key, {}), EConvertError, "");
  EXPECT_EQ(form->GetPreview()->GetPageNo(), 3);
}

TEST_F(qelPreviewFormTest, KeysAndCtrlWheelReachThePreview) {
  TqelPreviewForm* form = Show(3);
  TqelPreview* preview = form->GetPreview();
  preview->SetFocus();
  PressKey(VK_NEXT);
  EXPECT_EQ(preview->GetPageWorkspace()->GetVertPosition(), 300);
  PressKey(VK_END);
  EXPECT_EQ(preview->GetPageNo(), 3);
  PressKey(VK_HOME);
  EXPECT_EQ(preview->GetPageNo(), 1);
  MoveMouse(preview->GetPageWorkspace()->GetHandle(), 100, 100);
  KeyDown(VK_CONTROL);
  Wheel(1);
  KeyUp(VK_CONTROL);
  EXPECT_DOUBLE_EQ(preview->GetZoom(), 1.1);
  EXPECT_EQ(form->ZoomCB->GetText(), "110%");
}

TEST_F(qelPreviewFormTest, TheFirstPassShowsItsOwnCount) {
  String firstPass;
  Engine->OnRun = [this, &firstPass] {
    Report->DoProgressStart(ptRunning);
    // The first pass of a two-pass build lays out one page, then the final pass two.
    Engine->SetFinalPass(false);
    Pages->SetPages(1);
    Report->DoProgress(ptRunning, 1);
    firstPass = Panel(0);
    Engine->SetFinalPass(true);
    Pages->SetPages(2);
    Report->DoProgress(ptRunning, 1);
    Report->DoProgress(ptRunning, 2);
    Report->DoProgressStop(ptRunning);
  };
  Report->ShowReport(true);
  WaitUntil([this] { return Pages->Count() == 2 && !Form()->GetPreview()->IsRunning(); }, 2000);
  EXPECT_EQ(firstPass, "First pass: page 1");
  EXPECT_EQ(Panel(0), "Page 1 of 2");
}

TEST_F(qelPreviewFormTest, CloseCancelsWhileBuildingAndIsRefused) {
  std::vector<String> captions;
  bool refused = false;
  OnPage = [this, &captions, &refused](Integer Page) {
    if (Page != 1) return;
    captions.push_back(Form()->CancelB->GetCaption());
    Form()->Close();
    refused = IsWindowVisible(Form()->GetHandle());
    Form()->CancelBClick(nullptr);
  };
  BuildPages(5);
  Report->ShowReport(true);
  WaitUntil([this, &captions] { return !captions.empty() && !Form()->GetPreview()->IsRunning(); }, 2000);
  EXPECT_EQ(captions, (std::vector<String>{"Cancel"}));
  EXPECT_TRUE(refused);
  EXPECT_TRUE(Report->IsTerminated());
  EXPECT_EQ(Form()->CancelB->GetCaption(), "Close");
}

// A progress-stop handler that raises is told as the build's error, and the build still ends in
// the window: its pages are counted, its buttons work and it closes.
TEST_F(qelPreviewFormTest, AStopHandlerThatRaisesStillEndsTheBuild) {
  static std::vector<String> boxes;
  boxes.clear();
  const TMessageBoxProc saved = MessageBoxProc;
  MessageBoxProc = [](const String& Text, const String&, UINT Flags) {
    boxes.push_back(Text);
    return DefaultMessageBoxAnswer(Flags);
  };
  Report->SetOnProgressStop(TqelProgressEvent::FromFunction(
      [](TqelReport*, TqelProgressType, Integer) { throw Exception("The stop handler failed"); }));
  TqelPreviewForm* form = Show(3);
  MessageBoxProc = saved;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("The stop handler failed"), String::npos) << boxes[0];
  EXPECT_FALSE(form->GetPreview()->IsRunning());
  EXPECT_EQ(Panel(0), "Page 1 of 3");
  EXPECT_EQ(form->CancelB->GetCaption(), "Close");
  EXPECT_TRUE(form->PrintB->GetEnabled());
  form->GetPreview()->SetFocus();
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_EQ(Report->GetPreviewForm(), nullptr);
}

TEST_F(qelPreviewFormTest, EscapeClosesAModelessWindowWhichFreesItself) {
  bool closed = false;
  Report->SetOnClosePreview(TNotifyEvent::FromFunction([&closed](TObject*) { closed = true; }));
  TqelPreviewForm* form = Show(1);
  form->GetPreview()->SetFocus();
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_TRUE(closed);
  EXPECT_EQ(Report->GetPreviewForm(), nullptr);
  EXPECT_EQ(Report->GetPreview(), nullptr);
}

TEST_F(qelPreviewFormTest, WithoutItsCloseButtonEscapeStillCloses) {
  TqelPreviewButtons buttons = TqelPreviewOptions::DefaultButtons();
  buttons << pbNoClose;
  Report->GetPreviewOptions()->SetButtons(buttons);
  TqelPreviewForm* form = Show(1);
  EXPECT_FALSE(form->CancelPanel->GetVisible());
  form->GetPreview()->SetFocus();
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_EQ(Report->GetPreviewForm(), nullptr);
}

TEST_F(qelPreviewFormTest, FullScreenWithF11AndADoubleClickLeaves) {
  TqelPreviewForm* form = Show(1);
  form->GetPreview()->SetFocus();
  PressKey(VK_F11);
  EXPECT_TRUE(form->IsFullScreen());
  EXPECT_FALSE(form->ToolBar->GetVisible());
  EXPECT_EQ(form->GetBorderStyle(), bsNone);
  DoubleClick(form->GetPreview()->GetPageWorkspace()->GetHandle(), 5, 5);
  EXPECT_FALSE(form->IsFullScreen());
  EXPECT_TRUE(form->StatusBar->GetVisible());
  EXPECT_EQ(form->GetBorderStyle(), bsSizeable);
}

TEST_F(qelPreviewFormTest, RightMenuMirrorsTheToolBarToItsSecondSeparator) {
  TqelPreviewForm* form = Show(1);
  TMenuItem* items = form->RightMenu->GetItems();
  std::vector<String> captions;
  for (Integer i = 0; i < items->GetCount(); ++i) captions.push_back(items->GetItem(i)->GetCaption());
  // The drill-down items first (hidden without drill-down groups), then Print .. Find, the first
  // separator, the zoom buttons; the outline and thumbnail check buttons are not mirrored.
  EXPECT_EQ(captions, (std::vector<String>{"Collapse all", "Expand all", "-", "Print", "Open", "Save", "Find", "-",
                                           "Zoom In", "Zoom Out", "Full Screen"}));
  EXPECT_FALSE(form->ExpandMI->GetVisible());
  EXPECT_FALSE(form->N1->GetVisible());
  // A mirrored item is disabled with its button.
  form->GetPreview()->Clear();
  form->UpdateControls();
  EXPECT_FALSE(items->GetItem(3)->GetEnabled());
  EXPECT_FALSE(form->PrintB->GetEnabled());
}

TEST_F(qelPreviewFormTest, WithoutADesignerEditingAPageOrTheTemplateChangesNothing) {
  TqelPreviewForm* form = Show(3);
  ASSERT_TRUE(form->DesignerB->GetVisible());
  ASSERT_TRUE(form->DesignerB->GetEnabled());
  form->GetPreview()->SetPageNo(2);
  const Integer forms = Screen->GetFormCount();
  const TRect button = form->DesignerB->GetBoundsRect();
  Click(form->ToolBar->GetHandle(), button.Left + 5, button.Top + 5);
  EXPECT_EQ(Screen->GetFormCount(), forms) << "no window opened";
  EXPECT_EQ(Pages->Count(), 3);
  EXPECT_EQ(form->GetPreview()->GetPageNo(), 2);
  EXPECT_FALSE(form->GetPreview()->IsLocked());
}

// The Edit button's right button pops the template menu up at the button's top-left corner, in a
// window read left to right and in a mirrored one; its "Show template" offers the design pages to
// a designer, which this program lacks, so nothing changes.
TEST_F(qelPreviewFormTest, TheEditButtonsRightButtonOpensTheTemplateMenu) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  for (const TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    SCOPED_TRACE(mode == bdLeftToRight ? "left to right" : "right to left");
    Application->SetBiDiMode(mode);
    TqelPreviewForm* form = Show(3);
    Application->SetBiDiMode(bdLeftToRight);
    form->GetPreview()->SetPageNo(2);
    const Integer forms = Screen->GetFormCount();
    const TNotifyEvent showTemplate = form->Showtemplate1->GetOnClick();
    Integer chosen = 0;
    form->Showtemplate1->SetOnClick(TNotifyEvent::FromFunction([&](TObject* Sender) {
      ++chosen;
      showTemplate(Sender);
    }));
    const TPoint corner = form->DesignerB->ClientToScreen(TPoint(0, 0));
    TRect item;
    bool opened = false;
    Integer waitsAfter = 0;
    // The menu's loop waits for input: the first wait with the menu open chooses the item; should
    // the click miss, Escape ends the loop.
    Backend.SetOnWait([&] {
      if (opened) {
        if (++waitsAfter == 20) {
          InjectKey(VK_ESCAPE, true);
          InjectKey(VK_ESCAPE, false);
        }
        return;
      }
      if (!GetMenuItemRect(nullptr, form->HiddenMenu->GetHandle(), 0, &item)) return;
      opened = true;
      const int x = (item.Left + item.Right) / 2, y = (item.Top + item.Bottom) / 2;
      InjectMouse(x, y, TMouseAction::Move);
      InjectMouse(x, y, TMouseAction::LeftDown);
      InjectMouse(x, y, TMouseAction::LeftUp);
    });
    const TPoint press = form->DesignerB->ClientToScreen(TPoint(5, 5));
    InjectMouse(press.X, press.Y, TMouseAction::Move);
    InjectMouse(press.X, press.Y, TMouseAction::RightDown);
    InjectMouse(press.X, press.Y, TMouseAction::RightUp);
    PumpMessages();
    Backend.SetOnWait(nullptr);
    EXPECT_TRUE(opened) << "the menu never opened";
    EXPECT_EQ(form->Showtemplate1->GetCaption(), "Show template");
    EXPECT_GE(item.Left, corner.X);
    EXPECT_LE(item.Left, corner.X + 4);
    EXPECT_GE(item.Top, corner.Y);
    EXPECT_LE(item.Top, corner.Y + 4);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(Screen->GetFormCount(), forms) << "no window opened";
    EXPECT_EQ(Pages->Count(), 3);
    EXPECT_EQ(form->GetPreview()->GetPageNo(), 2);
    EXPECT_FALSE(form->GetPreview()->IsLocked());
    delete form;
  }
}

// The tool bar runs from the right edge in the same order, the close button at its left end.
TEST_F(qelPreviewFormTest, AProgramReadingRightToLeftGetsTheWindowMirrored) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Application->SetBiDiMode(bdRightToLeft);
  TqelPreviewForm* form = Show(3);
  Application->SetBiDiMode(bdLeftToRight);
  EXPECT_TRUE(form->UseRightToLeftReading());
  EXPECT_TRUE(form->GetPreview()->UseRightToLeftReading());
  EXPECT_TRUE(form->StatusBar->UseRightToLeftReading());
  EXPECT_TRUE(form->ToolBar->IsMirrored());
  EXPECT_EQ(form->PrintB->GetLeft() + form->PrintB->GetWidth(), form->ToolBar->GetClientWidth());
  EXPECT_LT(form->OpenB->GetLeft(), form->PrintB->GetLeft());
  EXPECT_LT(form->CancelPanel->GetLeft(), form->LastB->GetLeft());
  EXPECT_TRUE(MatchesReference(form->GetHandle(), "report-preview-window-right-to-left.png"));
  const TRect next = form->NextB->GetBoundsRect();
  Click(form->ToolBar->GetHandle(), next.Left + 5, next.Top + 5);
  EXPECT_EQ(form->GetPreview()->GetPageNo(), 2);
}

TEST_F(qelPreviewFormTest, ExpandAllOpensEveryDrillDownGroupAndRebuildsInPlace) {
  auto* group = new TqelGroupHeader(new TqelReportPage(Report));
  group->SetName("GroupHeader1");
  group->SetDrillDown(true);
  TqelPreviewForm* form = Show(3);
  ASSERT_TRUE(form->HasDrillDown());
  EXPECT_TRUE(form->ExpandMI->GetVisible());
  EXPECT_TRUE(form->N1->GetVisible());
  form->GetPreview()->SetPageNo(2);
  Engine->GetDrillDownKeys()->Add("GroupHeader1.1");
  const int runs = Engine->Runs;
  form->ExpandMIClick(form->ExpandMI);
  EXPECT_EQ(Engine->Runs, runs + 1);
  EXPECT_EQ(Engine->GetDrillDownKeys()->GetCount(), 0);
  // The design came back from the build with the group opened; the view stayed on its page.
  auto* reloaded = dynamic_cast<TqelGroupHeader*>(Report->FindObject("GroupHeader1"));
  ASSERT_NE(reloaded, nullptr);
  EXPECT_TRUE(reloaded->IsExpandDrillDown());
  EXPECT_EQ(form->GetPreview()->GetPageNo(), 2);
  EXPECT_FALSE(form->GetPreview()->IsLocked());
  form->CollapseMIClick(form->CollapseMI);
  reloaded = dynamic_cast<TqelGroupHeader*>(Report->FindObject("GroupHeader1"));
  EXPECT_FALSE(reloaded->IsExpandDrillDown());
}

TEST_F(qelPreviewFormTest, MinimizingMinimizesTheApplicationAndActivationRestoresIt) {
  TqelPreviewForm* form = Show(1);
  SendMessage(form->GetHandle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(Application->IsMinimized());
  EXPECT_NE(form->GetWindowState(), wsMinimized);
  SendMessage(form->GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_FALSE(Application->IsMinimized());
}

TEST_F(qelPreviewFormTest, OutlineAndThumbnailButtonsFollowThePreview) {
  TqelPreviewForm* form = Show(2);
  form->GetPreview()->SetThumbnailVisible(true);
  EXPECT_TRUE(form->ThumbB->GetDown());
  EXPECT_FALSE(form->OutlineB->GetDown());
  const TRect button = form->OutlineB->GetBoundsRect();
  Click(form->ToolBar->GetHandle(), button.Left + 5, button.Top + 5);
  EXPECT_TRUE(form->GetPreview()->IsOutlineVisible());
  EXPECT_FALSE(form->GetPreview()->IsThumbnailVisible());
}

TEST_F(qelPreviewFormTest, ShowReportOpensTheWindowMaximizedAndModal) {
  Report->GetPreviewOptions()->SetModal(true);
  Report->GetPreviewOptions()->SetMaximized(true);
  BuildPages(2);
  bool maximized = false;
  String status;
  AnswerNextModal([&](HWND window) {
    WaitUntil([this] { return Pages->Count() == 2 && !Form()->GetPreview()->IsRunning(); }, 2000);
    maximized = Form()->GetWindowState() == wsMaximized && IsZoomed(window);
    status = Panel(0);
    PressKey(VK_ESCAPE);
  });
  Report->ShowReport(true);
  EXPECT_TRUE(maximized);
  EXPECT_EQ(status, "Page 1 of 2");
  // The modal window was freed when it closed.
  EXPECT_EQ(Report->GetPreviewForm(), nullptr);
}

// A window closed before the build began leaves nothing to build for: the build would run over
// data the application may already have let go, and show its errors after the window is gone.
TEST_F(qelPreviewFormTest, AWindowClosedBeforeTheBuildBeganCallsTheBuildOff) {
  Report->GetPreviewOptions()->SetModal(true);
  BuildPages(2);
  int runsWhenClosed = -1;
  AnswerNextModal([&](HWND) {
    runsWhenClosed = Engine->Runs;
    PressKey(VK_ESCAPE);
  });
  Report->ShowReport(true);
  EXPECT_EQ(Report->GetPreviewForm(), nullptr);
  PumpFor(200);
  EXPECT_EQ(Engine->Runs, runsWhenClosed);
  // The next showing builds as ever.
  Report->GetPreviewOptions()->SetModal(false);
  Show(2);
  EXPECT_EQ(Engine->Runs, runsWhenClosed + 1);
}

TEST_F(qelPreviewFormTest, ZoomTextReading) {
  struct Case {
    const char* Text;
    bool HasNumber;
    Extended Zoom;
  };
  const Case cases[] = {{"150", true, 1.5}, {"150 %", true, 1.5}, {" 1,5 %", true, 0.015},
                        {"%", false, 0},    {"   ", false, 0},    {"25%%", true, 0.25}};
  for (const Case& c : cases) {
    Extended zoom = 0;
    if (String(c.Text) == "25%%") {
      // Only the first "%" becomes a blank: the second makes it no number.
      EXPECT_RAISES_CONTAINING(ZoomFromText(c.Text, zoom), EConvertError, "");
      continue;
    }
    EXPECT_EQ(ZoomFromText(c.Text, zoom), c.HasNumber) << c.Text;
    if (c.HasNumber) {
      EXPECT_DOUBLE_EQ(zoom, c.Zoom) << c.Text;
    }
  }
  Extended zoom = 0;
  EXPECT_RAISES_CONTAINING(ZoomFromText("abc", zoom), EConvertError, "");
}

}  // namespace
