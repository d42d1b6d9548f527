#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "lookandfeel/qvContainerListBox.h"
#include "lookandfeel/qvContainerPopups.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/windows/WindowBackend.h"
#include "tests/Screenshots.h"
#include "tests/lookandfeel/QvFormTest.h"

namespace {

// A form with an edit that drops down a popup holding a list, as a drop-down editor does: F4
// opens the popup, the arrows move through the list, Enter closes it through its close message
// and Esc closes it at once; the keys stay with the edit.
class QvContainerPopupsTest : public QvFormTest {
protected:
  void SetUp() override {
    QvFormTest::SetUp();
    Edit = Place<TEdit>(Bounds(10, 10, 120, 21));
    Other = Place<TEdit>(Bounds(10, 120, 120, 21));
    Popup = MakePopup(Edit);
    Edit->SetOnKeyDown(TKeyEvent::FromFunction([this](TObject*, Word& Key, TShiftState Shift) {
      EditKeys.push_back({Key, Shift.Contains(ssAlt)});
      DropDownKey(Key);
    }));
    ShowForm();
    Edit->SetFocus();
    PumpMessages();
  }
  TqvCustomPopupWindow* MakePopup(TWinControl* AOwner) {
    auto* popup = new TqvCustomPopupWindow(AOwner);
    popup->SetTakesFocus(false);
    popup->SetPopupBorderStyle(pbstSingle);
    popup->SetOwnerControlParent(AOwner->GetParent());
    popup->SetOwnerRect(AOwner->GetBoundsRect());
    auto* list = new TqvCustomInnerListBox(popup);
    list->SetParent(popup);
    list->SetBounds(0, 0, 120, 80);
    for (const char* item : {"alpha", "beta", "gamma", "delta"}) list->GetItems()->Add(item);
    Lists[popup] = list;
    return popup;
  }
  void DropDownKey(Word& Key) {
    TqvCustomInnerListBox* list = Lists[Popup];
    switch (Key) {
      case VK_F4: Popup->Popup(Edit); break;
      case VK_DOWN: list->SetItemIndex(std::min(list->GetItemIndex() + 1, list->GetCount() - 1)); break;
      case VK_UP: list->SetItemIndex(std::max(list->GetItemIndex() - 1, 0)); break;
      case VK_RETURN: PostPopupClose(Popup); break;
      case VK_ESCAPE: Popup->ClosePopup(); break;
      default: return;
    }
    Key = 0;
  }
  bool IsOpen(TqvCustomPopupWindow* P) const { return IsPopupWindowShown(P) && P->GetVisible(); }
  // The form is the active window and the edit holds the focus.
  void ExpectFormActiveAndEditFocused(const char* When) {
    EXPECT_EQ(GetActiveWindow(), Form->GetHandle()) << When;
    EXPECT_TRUE(Form->GetActive()) << When;
    EXPECT_EQ(GetFocus(), Edit->GetHandle()) << When;
  }

  TEdit* Edit = nullptr;
  TEdit* Other = nullptr;
  TqvCustomPopupWindow* Popup = nullptr;
  std::map<TqvCustomPopupWindow*, TqvCustomInnerListBox*> Lists;
  std::vector<std::pair<Word, bool>> EditKeys;
};

TEST_F(QvContainerPopupsTest, APopupIsUsedByKeysAndMouseWhileTheFormStaysActive) {
  PressKey(VK_F4);
  ASSERT_TRUE(IsOpen(Popup));
  const TPoint below = Form->ClientToScreen(TPoint(10, 31));
  EXPECT_EQ(Popup->GetBoundsRect().GetTopLeft(), below) << "under the edit";
  ExpectFormActiveAndEditFocused("opened");

  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  TqvCustomInnerListBox* list = Lists[Popup];
  EXPECT_EQ(list->GetItemIndex(), 1);
  ExpectFormActiveAndEditFocused("after the keys");

  const TRect third = list->ItemRect(2);
  Click(list->GetHandle(), third.Left + 5, third.Top + 3);
  EXPECT_EQ(list->GetItemIndex(), 2) << "the click chose the item";
  EXPECT_TRUE(IsOpen(Popup)) << "a click inside the popup keeps it open";
  ExpectFormActiveAndEditFocused("after the click");

  PressKey(VK_RETURN);
  EXPECT_FALSE(IsOpen(Popup));
  ExpectFormActiveAndEditFocused("closed");
}

TEST_F(QvContainerPopupsTest, EscClosesThePopup) {
  PressKey(VK_F4);
  ASSERT_TRUE(IsOpen(Popup));
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(IsOpen(Popup));
  EXPECT_FALSE(Popup->GetVisible());
  ExpectFormActiveAndEditFocused("closed");
}

TEST_F(QvContainerPopupsTest, AClickOutsideOnTheFormClosesThePopupAndIsDelivered) {
  Integer otherDowns = 0;
  Other->SetOnMouseDown(
      TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++otherDowns; }));
  PressKey(VK_F4);
  ASSERT_TRUE(IsOpen(Popup));
  Click(Other->GetHandle(), 5, 5);
  EXPECT_FALSE(IsOpen(Popup));
  EXPECT_EQ(otherDowns, 1);
  EXPECT_EQ(GetFocus(), Other->GetHandle());
}

TEST_F(QvContainerPopupsTest, AClickOnTheFormsCaptionClosesThePopup) {
  PressKey(VK_F4);
  ASSERT_TRUE(IsOpen(Popup));
  TRect window;
  GetWindowRect(Form->GetHandle(), &window);
  POINT caption{window.Left + 60, window.Top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
  ASSERT_EQ(SendMessage(Form->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(WORD(caption.X), WORD(caption.Y))), HTCAPTION);
  ScreenToClient(Form->GetHandle(), &caption);
  Click(Form->GetHandle(), caption.X, caption.Y);
  EXPECT_FALSE(IsOpen(Popup));
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
}

TEST_F(QvContainerPopupsTest, AClickOnTheOwnerClosesThePopupAndStillReachesIt) {
  Integer editDowns = 0;
  Edit->SetOnMouseDown(
      TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++editDowns; }));
  PressKey(VK_F4);
  ASSERT_TRUE(IsOpen(Popup));
  Click(Edit->GetHandle(), 20, 5);
  EXPECT_FALSE(IsOpen(Popup));
  EXPECT_EQ(editDowns, 1);
}

TEST_F(QvContainerPopupsTest, TheApplicationsDeactivationClosesThePopup) {
  PressKey(VK_F4);
  ASSERT_TRUE(IsOpen(Popup));
  NotifyAppDeactivated();
  PumpMessages();
  EXPECT_FALSE(IsOpen(Popup));
}

TEST_F(QvContainerPopupsTest, HidingOrClosingTheOwnersWindowsClosesThePopup) {
  PressKey(VK_F4);
  ASSERT_TRUE(IsOpen(Popup));
  Edit->Hide();
  PumpMessages();
  EXPECT_FALSE(IsOpen(Popup)) << "the owner hidden";
  Edit->Show();
  Popup->Popup(Edit);
  ASSERT_TRUE(IsOpen(Popup));
  SendMessage(Form->GetHandle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsOpen(Popup)) << "the owner's form closed";
}

namespace {
// The ways a form can leave the screen under an open popup of one of its controls; another form of
// the application stays, so the application keeps the activation.
struct TFormLeaving {
  const char* What;
  std::function<void(TForm*)> Leave;
};
const TFormLeaving kFormLeavings[] = {
    {"the form hidden", [](TForm* F) { F->Hide(); }},
    {"the form minimised", [](TForm* F) { F->SetWindowState(wsMinimized); }},
};
TForm* ShowMainForm(TApplication* AApp) {
  auto* main = new TCaptionForm(AApp);
  main->SetBounds(500, 100, 200, 200);
  main->Show();
  PumpMessages();
  return main;
}
void ShowAgain(TForm* AForm) {
  AForm->SetWindowState(wsNormal);
  AForm->Show();
  PumpMessages();
}
}  // namespace

TEST_F(QvContainerPopupsTest, APopupWhoseOwnersFormLeavesTheScreenClosesOnceAndOpensAgainLater) {
  ShowMainForm(App.get());
  for (const TFormLeaving& leaving : kFormLeavings) {
    ShowAgain(Form);
    Edit->SetFocus();
    Integer closings = 0;
    Popup->SetOnClosed(TNotifyEvent::FromFunction([&](TObject*) { ++closings; }));
    PressKey(VK_F4);
    ASSERT_TRUE(IsOpen(Popup)) << leaving.What;
    leaving.Leave(Form);
    PumpMessages();
    EXPECT_FALSE(IsOpen(Popup)) << leaving.What;
    EXPECT_FALSE(IsWindowVisible(Popup->GetHandle())) << leaving.What;
    EXPECT_EQ(closings, 1) << leaving.What;
    Popup->ClosePopup();
    ShowAgain(Form);
    Edit->SetFocus();
    PressKey(VK_F4);
    EXPECT_TRUE(IsOpen(Popup)) << leaving.What << ", then shown again";
    Popup->ClosePopup();
  }
}

TEST_F(QvContainerPopupsTest, AltKeysNeverReachTheFormWhileAPopupWithoutFocusIsOpen) {
  PressKey(VK_F4);
  ASSERT_TRUE(IsOpen(Popup));
  EditKeys.clear();
  PressKey('X', MK_ALT);
  PressKey(VK_DOWN, MK_ALT);
  const auto seen = [&](Word key) {
    return std::find(EditKeys.begin(), EditKeys.end(), std::pair<Word, bool>{key, true}) != EditKeys.end();
  };
  EXPECT_FALSE(seen('X')) << "Alt+X is swallowed";
  EXPECT_TRUE(seen(VK_DOWN)) << "Alt+Down is a popup key and reaches the owner";
}

TEST_F(QvContainerPopupsTest, ShowingAnOpenPopupAgainDoesNothing) {
  Integer showings = 0;
  Popup->SetOnShowing(TNotifyEvent::FromFunction([&](TObject*) { ++showings; }));
  Popup->Popup(Edit);
  Popup->Popup(Edit);
  EXPECT_EQ(showings, 1);
  EXPECT_EQ(std::count(OpenPopupWindows().begin(), OpenPopupWindows().end(), Popup), 1);
}

// A showing handler that raises (reported once) leaves the popup closed; the next request shows it.
TEST_F(QvContainerPopupsTest, APopupWhoseShowingHandlerRaisesStaysClosedAndShowsNextTime) {
  Integer reports = 0;
  App->SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception*) { ++reports; }));
  bool refuse = true;
  Popup->SetOnShowing(TNotifyEvent::FromFunction([&](TObject*) {
    if (refuse) throw Exception("nothing to show");
  }));
  PressKey(VK_F4);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(IsPopupWindowShown(Popup));
  EXPECT_FALSE(Popup->GetVisible());
  refuse = false;
  PressKey(VK_F4);
  EXPECT_TRUE(IsOpen(Popup));
  EXPECT_EQ(reports, 1);
}

// A closing handler that raises (reported once) leaves the popup open; the next request closes it.
TEST_F(QvContainerPopupsTest, APopupWhoseClosingHandlerRaisesStaysOpenAndClosesNextTime) {
  Integer reports = 0;
  App->SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception*) { ++reports; }));
  bool refuse = true;
  Popup->SetOnClosing(TNotifyEvent::FromFunction([&](TObject*) {
    if (refuse) throw Exception("cannot close yet");
  }));
  PressKey(VK_F4);
  ASSERT_TRUE(IsOpen(Popup));
  PressKey(VK_ESCAPE);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(IsOpen(Popup));
  refuse = false;
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(IsPopupWindowShown(Popup));
  EXPECT_FALSE(Popup->GetVisible());
  EXPECT_EQ(reports, 1);
}

// The hooks close every popup a message closes: one whose closing handler raises stays open and
// keeps none of the others open, each failure is reported once (a deactivation or a hiding comes
// as several messages, each of which tries again), and nothing raises out of the message.
TEST_F(QvContainerPopupsTest, APopupThatRaisesAsTheHooksCloseItLeavesNoOtherOneOpen) {
  struct {
    const char* What;
    std::function<void()> Close;
  } cases[] = {
      {"the application loses the activation", [] { NotifyAppDeactivated(); }},
      {"a click on the form outside them", [this] { Click(Form->GetHandle(), 200, 150); }},
      {"the owners' form is hidden", [this] { Form->Hide(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Integer reports = 0, refusals = 0;
    App->SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception*) { ++reports; }));
    bool refuse = true;
    Popup->SetOnClosing(TNotifyEvent::FromFunction([&](TObject*) {
      if (!refuse) return;
      ++refusals;
      throw Exception("cannot close yet");
    }));
    std::unique_ptr<TqvCustomPopupWindow> second(MakePopup(Other));
    Popup->Popup(Edit);
    second->Popup(Other);
    PumpMessages();
    ASSERT_TRUE(IsOpen(Popup) && IsOpen(second.get()));
    EXPECT_NO_THROW({
      c.Close();
      PumpMessages();
    });
    EXPECT_GE(refusals, 1);
    EXPECT_EQ(reports, refusals);
    EXPECT_TRUE(IsOpen(Popup));
    EXPECT_FALSE(IsPopupWindowShown(second.get()));
    refuse = false;
    Popup->ClosePopup();
    EXPECT_FALSE(IsPopupWindowShown(Popup));
    Form->Show();
    PumpMessages();
  }
}

TEST_F(QvContainerPopupsTest, EventsComeInOrder) {
  std::vector<String> events;
  Popup->SetOnShowing(TNotifyEvent::FromFunction([&](TObject*) { events.push_back("showing"); }));
  Popup->SetOnShowed(TNotifyEvent::FromFunction([&](TObject*) { events.push_back("showed"); }));
  Popup->SetOnClosing(TNotifyEvent::FromFunction(
      [&](TObject*) { events.push_back(Popup->GetVisible() ? "closing, visible" : "closing, hidden"); }));
  Popup->SetOnClosed(TNotifyEvent::FromFunction(
      [&](TObject*) { events.push_back(Popup->GetVisible() ? "closed, visible" : "closed, hidden"); }));
  Popup->Popup(Edit);
  Popup->ClosePopup();
  Popup->ClosePopup();  // closed already: nothing
  EXPECT_EQ(events, (std::vector<String>{"showing", "showed", "closing, visible", "closed, hidden"}));
}

TEST_F(QvContainerPopupsTest, ChangingTheKindOfAnOpenPopupShowsItAgainInANewWindow) {
  Integer showings = 0, closings = 0;
  Popup->SetOnShowing(TNotifyEvent::FromFunction([&](TObject*) { ++showings; }));
  Popup->SetOnClosed(TNotifyEvent::FromFunction([&](TObject*) { ++closings; }));
  Popup->Popup(Edit);
  const HWND before = Popup->GetHandle();
  Popup->SetTopMostWithParent(true);
  EXPECT_EQ(closings, 1);
  EXPECT_EQ(showings, 2);
  EXPECT_TRUE(IsOpen(Popup));
  EXPECT_NE(Popup->GetHandle(), before) << "the window was made again";
  EXPECT_FALSE(IsWindow(before));
}

TEST_F(QvContainerPopupsTest, TheCloseAndShowMessagesWorkOnceTheCurrentMessageIsDone) {
  std::vector<bool> closingByMessage;
  Popup->SetOnClosing(
      TNotifyEvent::FromFunction([&](TObject*) { closingByMessage.push_back(Popup->IsClosingByMessage()); }));
  Popup->Popup(Edit);
  PostPopupClose(Popup);
  EXPECT_TRUE(IsOpen(Popup)) << "posted, not yet handled";
  PumpMessages();
  EXPECT_FALSE(IsOpen(Popup));
  EXPECT_EQ(closingByMessage, std::vector<bool>{true});
  EXPECT_FALSE(Popup->IsClosingByMessage());
  PostMessage(Popup->GetHandle(), QV_SHOWPOPUP, 0, 0);
  PumpMessages();
  EXPECT_TRUE(IsOpen(Popup)) << "shown again";
  EXPECT_EQ(Popup->GetFocusedControl(), Edit) << "with the control it had";
  ExpectFormActiveAndEditFocused("shown again");
}

// Closing a popup may open popups again from its events: a scan that restarted from the first
// popup after every close reopened and closed them without end.
TEST_F(QvContainerPopupsTest, PopupsReopenedFromTheirEventsDoNotKeepTheScanGoing) {
  TqvCustomPopupWindow* second = MakePopup(Other);
  Integer closings = 0;
  for (TqvCustomPopupWindow* p : {Popup, second})
    p->SetOnClosed(TNotifyEvent::FromFunction([&, p](TObject*) {
      if (++closings < 100) p->Popup(nullptr);
    }));
  Popup->Popup(Edit);
  second->Popup(Other);
  SendMessage(Form->GetHandle(), WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(closings, 2) << "each popup was closed once";
  EXPECT_TRUE(IsOpen(Popup) && IsOpen(second)) << "and opened again by its event";
  for (TqvCustomPopupWindow* p : {Popup, second}) p->SetOnClosed({});
}

// A popup's event may destroy another open popup: the scan must not touch it afterwards.
TEST_F(QvContainerPopupsTest, APopupDestroyedByAnotherOnesEventIsNotTouched) {
  TqvCustomPopupWindow* second = MakePopup(Other);
  Popup->SetOnClosing(TNotifyEvent::FromFunction([&](TObject*) {
    delete second;
    second = nullptr;
  }));
  Popup->Popup(Edit);
  second->Popup(Other);
  ASSERT_EQ(OpenPopupWindows().size(), 2u);
  NotifyAppDeactivated();
  EXPECT_EQ(second, nullptr);
  EXPECT_TRUE(OpenPopupWindows().empty());
}

// A popup made to fit the work area.
class TFittingPopup : public TqvCustomPopupWindow {
public:
  using TqvCustomPopupWindow::TqvCustomPopupWindow;
  bool FitsToWorkArea() override { return true; }
};

TEST_F(QvContainerPopupsTest, APopupFittingTheWorkAreaIsCutAtItsLeftEdge) {
  TRect wa;
  GetWorkAreaAt(TPoint(0, 0), wa);
  auto* popup = new TFittingPopup(Edit);
  popup->SetBounds(0, 0, 200, 100);
  TPoint p(wa.Left - 20, wa.Top + 50);
  popup->ClampToWorkArea(p);
  EXPECT_EQ(p, TPoint(wa.Left, wa.Top + 50));
  EXPECT_EQ(popup->GetWidth(), 180);
  EXPECT_EQ(popup->GetHeight(), 100);
  TPoint plain(wa.Left - 20, wa.Top + 50);
  Popup->ClampToWorkArea(plain);
  EXPECT_EQ(plain.X, wa.Left - 20) << "a popup that does not fit itself is left alone";
}

TEST_F(QvContainerPopupsTest, PopupKeysArePagesArrowsAndF4) {
  for (Word key = 0; key < 256; ++key)
    EXPECT_EQ(Popup->IsPopupKey(key), (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_F4) << key;
}

TEST_F(QvContainerPopupsTest, APopupWithoutFocusLiesOnTheDesktopAndNeverActivates) {
  Popup->Popup(Edit);
  const HWND h = Popup->GetHandle();
  EXPECT_EQ(GetAncestor(h, GA_PARENT), GetDesktopWindow());
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST) << "a popup without focus is always topmost";
  SetActiveWindow(h);
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
}

// ---- Popups that take the focus ------------------------------------------------------------------

class QvFocusPopupTest : public QvContainerPopupsTest {
protected:
  void SetUp() override {
    QvContainerPopupsTest::SetUp();
    Popup->SetTakesFocus(true);
  }
  // Runs Steps one by one, each when the popup's loop waits for input; a message after each step
  // hands control back to the loop.
  void Script(std::vector<std::function<void()>> Steps) {
    auto steps = std::make_shared<std::vector<std::function<void()>>>(std::move(Steps));
    auto next = std::make_shared<size_t>(0);
    Backend.SetOnWait([steps, next] {
      if (*next == steps->size()) return;
      (*steps)[(*next)++]();
      PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    });
  }
  void TearDown() override {
    Backend.SetOnWait(nullptr);
    QvContainerPopupsTest::TearDown();
  }
};

TEST_F(QvFocusPopupTest, ItsLoopRunsUntilItIsClosedWhileTheFormKeepsAnActiveCaption) {
  TqvCustomInnerListBox* list = Lists[Popup];
  bool activeInside = false, focusInside = false;
  std::vector<WPARAM> captionInside;
  Popup->SetOnKeyDown(TKeyEvent::FromFunction([&](TObject*, Word& Key, TShiftState) {
    if (Key == VK_ESCAPE) Popup->SetModalResult(mrCancel);
  }));
  Form->NcActivate.clear();
  Script({[&] {
            activeInside = GetActiveWindow() == Popup->GetHandle();
            focusInside = GetFocus() == list->GetHandle();
            captionInside = Form->NcActivate;
            InjectKey(VK_DOWN, true);
            InjectKey(VK_DOWN, false);
          },
          [&] {
            InjectKey(VK_ESCAPE, true);
            InjectKey(VK_ESCAPE, false);
          }});
  Popup->Popup(list);
  EXPECT_TRUE(activeInside) << "the popup took the activation";
  EXPECT_TRUE(focusInside) << "and its list the focus";
  EXPECT_EQ(std::count(captionInside.begin(), captionInside.end(), 0u), 0) << "the form's caption never went inactive";
  EXPECT_EQ(list->GetItemIndex(), 0) << "the list had the keys";
  EXPECT_FALSE(IsOpen(Popup)) << "Esc set a result, which closed it";
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
  EXPECT_EQ(GetFocus(), Edit->GetHandle()) << "the focus went back to the edit";
}

TEST_F(QvFocusPopupTest, AResultRefusedByCloseQueryKeepsThePopupOpen) {
  bool allow = false, openAfterRefusal = false;
  TModalResult resultAfterRefusal = mrOk;
  Popup->SetOnCloseQuery(TCloseQueryEvent::FromFunction([&](TObject*, bool& CanClose) { CanClose = allow; }));
  Script({[&] { Popup->SetModalResult(mrOk); },
          [&] {
            openAfterRefusal = IsOpen(Popup);
            resultAfterRefusal = Popup->GetModalResult();
            allow = true;
            Popup->SetModalResult(mrOk);
          }});
  Popup->Popup(nullptr);
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(resultAfterRefusal, mrNone);
  EXPECT_FALSE(IsOpen(Popup));
}

// What the popup's own loop dispatches may destroy the popup: the loop ends without touching it.
TEST_F(QvFocusPopupTest, APopupDestroyedFromItsOwnLoopEndsTheLoop) {
  TqvCustomPopupWindow* popup = Popup;
  Script({[&] {
    delete popup;
    Popup = nullptr;
  }});
  popup->Popup(nullptr);
  EXPECT_EQ(Popup, nullptr);
  EXPECT_TRUE(OpenPopupWindows().empty());
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
}

TEST_F(QvFocusPopupTest, AClickOutsideActivatesTheFormAndClosesThePopup) {
  Script({[&] {
    TPoint p = Other->ClientToScreen(TPoint(5, 5));
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  }});
  Popup->Popup(nullptr);
  EXPECT_FALSE(IsOpen(Popup));
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
}

// Alt+Enter, Alt and Alt+Space queued behind another message are taken out before any window
// sees them; other Alt keys are left for the popup.
TEST_F(QvFocusPopupTest, AQueuedAltEnterIsDroppedAndAltDownKept) {
  std::vector<Word> popupKeys;
  Popup->SetOnKeyDown(TKeyEvent::FromFunction([&](TObject*, Word& Key, TShiftState) { popupKeys.push_back(Key); }));
  const auto queue = [&](Word Key) {
    PostMessage(Popup->GetHandle(), WM_NULL, 0, 0);
    PostMessage(Popup->GetHandle(), WM_SYSKEYDOWN, Key, 0);
  };
  Script({[&] { queue(VK_RETURN); }, [&] { queue(VK_DOWN); }, [&] { Popup->ClosePopup(); }});
  Popup->Popup(nullptr);
  EXPECT_EQ(popupKeys, std::vector<Word>{VK_DOWN});
}

// Hidden from inside the popup's loop, the owner or its form closes the popup and ends the loop.
TEST_F(QvFocusPopupTest, APopupWhoseOwnerOrItsFormLeavesTheScreenClosesOnce) {
  ShowMainForm(App.get());
  std::vector<TFormLeaving> leavings(std::begin(kFormLeavings), std::end(kFormLeavings));
  leavings.push_back({"the owner hidden", [this](TForm*) { Edit->Hide(); }});
  for (const TFormLeaving& leaving : leavings) {
    ShowAgain(Form);
    Edit->Show();
    Integer closings = 0;
    Popup->SetOnClosed(TNotifyEvent::FromFunction([&](TObject*) { ++closings; }));
    bool openInside = false;
    Script({[&] {
              openInside = IsOpen(Popup);
              leaving.Leave(Form);
            },
            [&] {
              ADD_FAILURE() << "still open: " << leaving.What;
              Popup->ClosePopup();
            }});
    Popup->Popup(Edit);
    Backend.SetOnWait(nullptr);
    EXPECT_TRUE(openInside) << leaving.What;
    EXPECT_FALSE(IsOpen(Popup)) << leaving.What;
    EXPECT_EQ(closings, 1) << leaving.What;
  }
}

TEST_F(QvFocusPopupTest, GoesTopmostOnlyWithATopmostForm) {
  Script({[&] {
    EXPECT_FALSE(GetWindowLong(Popup->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    Popup->ClosePopup();
  }});
  Popup->Popup(nullptr);
  Form->SetFormStyle(fsStayOnTop);
  PumpMessages();
  Script({[&] {
    EXPECT_TRUE(GetWindowLong(Popup->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    Popup->ClosePopup();
  }});
  Popup->Popup(nullptr);
}

// ---- Nested popups and a destroyed popup window --------------------------------------------------

// A popup dropped down from an edit that lies on another popup.
class QvNestedPopupTest : public QvContainerPopupsTest {
protected:
  void SetUp() override {
    QvContainerPopupsTest::SetUp();
    Popup->SetAutoSizeToChildren(false);
    Popup->SetBounds(0, 0, 160, 120);
    InnerEdit = new TEdit(Popup);
    InnerEdit->SetParent(Popup);
    InnerEdit->SetBounds(0, 90, 120, 21);
    Nested = MakePopup(InnerEdit);
    Popup->Popup(Edit);
    Nested->Popup(InnerEdit);
    PumpMessages();
  }
  TEdit* InnerEdit = nullptr;
  TqvCustomPopupWindow* Nested = nullptr;
};

TEST_F(QvNestedPopupTest, AClickInsideTheNestedPopupKeepsBothAndOneOnItsParentClosesOnlyIt) {
  ASSERT_TRUE(IsOpen(Popup) && IsOpen(Nested));
  Click(Lists[Nested]->GetHandle(), 5, 5);
  EXPECT_TRUE(IsOpen(Popup)) << "the nested popup belongs to its parent popup";
  EXPECT_TRUE(IsOpen(Nested));
  Click(Lists[Popup]->GetHandle(), 5, 5);
  EXPECT_TRUE(IsOpen(Popup)) << "a click inside a popup keeps it";
  EXPECT_FALSE(IsOpen(Nested)) << "a click on the form the owner lies on closes the nested popup";
}

TEST_F(QvNestedPopupTest, AWindowOnAPopupStandsForItsOwnersWindow) {
  EXPECT_EQ(GetPopupOwnerWindow(Lists[Nested]->GetHandle()), InnerEdit->GetHandle()) << "the nearest popup counts";
  EXPECT_EQ(GetPopupOwnerWindow(InnerEdit->GetHandle()), Edit->GetHandle());
  EXPECT_EQ(GetPopupOwnerWindow(Popup->GetHandle()), Edit->GetHandle()) << "the popup itself";
  EXPECT_EQ(GetPopupOwnerWindow(Other->GetHandle()), Other->GetHandle()) << "on no popup";
}

TEST_F(QvNestedPopupTest, ANestedPopupWhoseParentClosedClosesOnAnyClick) {
  Popup->ClosePopup();
  ASSERT_TRUE(IsOpen(Nested)) << "closing the parent popup leaves the nested one to the hooks";
  Click(Other->GetHandle(), 5, 5);
  EXPECT_FALSE(IsOpen(Nested));
  EXPECT_TRUE(OpenPopupWindows().empty());
}

TEST_F(QvContainerPopupsTest, APopupWhoseWindowIsDestroyedIsClosedAndShowsAgain) {
  Integer closings = 0;
  Popup->SetOnClosed(TNotifyEvent::FromFunction([&](TObject*) { ++closings; }));
  PressKey(VK_F4);
  ASSERT_TRUE(IsOpen(Popup));
  DestroyWindow(Popup->GetHandle());
  PumpMessages();
  EXPECT_FALSE(IsOpen(Popup));
  EXPECT_FALSE(IsPopupWindowShown(Popup));
  PressKey(VK_F4);
  EXPECT_TRUE(IsOpen(Popup)) << "in a new window";
  ExpectFormActiveAndEditFocused("shown again");
}

// ---- The look from the style and the view info ------------------------------------------------------

// A view info that counts its drawings.
class TCountingViewInfo : public TqvContainerViewInfo {
public:
  void Draw(TqvCanvas* ACanvas) override {
    ++Drawings;
    TqvContainerViewInfo::Draw(ACanvas);
  }
  Integer Drawings = 0;
};

// A popup that lays its view info out from its style, as the drop-down editors' popups do: the
// style's border and shadow around a client rectangle in the style's colour.
class TStyledPopup : public TqvCustomPopupWindow {
public:
  using TqvCustomPopupWindow::TqvCustomPopupWindow;
  TqvContainerViewInfoClass ViewInfoClass() override { return ContainerViewInfoClassOf<TCountingViewInfo>; }
  Integer StyleChanges = 0;

protected:
  void StyleChanged() override {
    ++StyleChanges;
    Calculate();
  }
  void Resize() override {
    TqvCustomPopupWindow::Resize();
    Calculate();
  }

private:
  void Calculate() {
    TqvContainerStyle* style = GetStyle();
    TqvContainerViewInfo* info = GetViewInfo();
    info->SetBounds(TRect(0, 0, GetWidth(), GetHeight()));
    info->SetBorderStyle(style->GetBorderStyle());
    info->SetBorderWidth(GetContainerBorderWidth(info->GetBorderStyle()));
    info->SetBorderColor(style->GetBorderColor());
    info->SetEdges(style->GetEdges());
    info->SetShadow(style->GetShadow());
    info->SetBackgroundColor(style->GetColor());
    TRect r = info->GetBounds();
    if (info->HasShadow()) r = TRect(r.Left, r.Top, r.Right - 3, r.Bottom - 3);
    InflateRect(r, -info->GetBorderWidth(), -info->GetBorderWidth());
    InflateRectByMissingEdges(r, -info->GetBorderWidth(), info->GetEdges());
    info->SetBorderRect(r);
    info->SetClientRect(r);
    Realign();
    if (!HandleAllocated()) return;
    // The shadow's corners lie outside the window.
    SetWindowShape(GetHandle(), info->HasShadow() ? TRect(0, 0, GetWidth() - 3, GetHeight() - 3) : info->GetBounds(),
                   false, TRect(), info->HasShadow());
    Invalidate();
  }
};

TEST_F(QvContainerPopupsTest, APopupIsDrawnByItsViewInfoInTheLookOfItsStyle) {
  auto* popup = new TStyledPopup(Edit);
  popup->SetTakesFocus(false);
  popup->SetAutoSizeToChildren(false);
  popup->SetOwnerControlParent(Form);
  popup->SetOwnerRect(Edit->GetBoundsRect());
  popup->SetBounds(0, 0, 150, 100);
  auto* list = new TqvCustomInnerListBox(popup);
  list->SetParent(popup);
  list->SetAlign(alTop);
  list->SetHeight(60);
  for (const char* item : {"alpha", "beta", "gamma"}) list->GetItems()->Add(item);
  ASSERT_NE(dynamic_cast<TCountingViewInfo*>(popup->GetViewInfo()), nullptr) << "made by ViewInfoClass";

  TqvContainerStyle* style = popup->GetStyle();
  style->SetBorderStyle(cbsSingle);
  style->SetBorderColor(clRed);
  style->SetColor(clInfoBk);
  style->SetShadow(true);
  EXPECT_EQ(popup->StyleChanges, 4) << "each change of the style is told once";
  EXPECT_EQ(list->GetBoundsRect(), TRect(1, 1, 146, 61)) << "the children lie in the view info's client rectangle";

  Edit->SetOnKeyDown(TKeyEvent::FromFunction([&](TObject*, Word& Key, TShiftState) {
    if (Key == VK_F4) popup->Popup(Edit);
  }));
  auto* info = static_cast<TCountingViewInfo*>(popup->GetViewInfo());
  info->Drawings = 0;
  PressKey(VK_F4);
  ASSERT_TRUE(IsPopupWindowShown(popup));
  list->SetItemIndex(1);
  TRect area;
  GetWindowRect(Form->GetHandle(), &area);
  HBITMAP shot = ScreenArea(area);
  EXPECT_EQ(info->Drawings, 1) << "the popup paints through its view info";
  EXPECT_TRUE(MatchesReference(shot, "lookandfeel-popup-style.png"));
  DeleteObject(shot);
  ExpectFormActiveAndEditFocused("shown");
}

TEST(QvContainerModule, StyleControllersAndChildComponentsStreamWithTheControls) {
  // As the class library does when it keeps its controls in a group of their own.
  StartClassGroup(TControl::StaticClass());
  EXPECT_EQ(ClassGroupOf(TqvStyleController::StaticClass()), TControl::StaticClass());
  EXPECT_EQ(ClassGroupOf(TqvControlChildComponent::StaticClass()), TControl::StaticClass());
}

}  // namespace
