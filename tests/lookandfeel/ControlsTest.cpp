#include "lookandfeel/qvControls.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/lookandfeel/QvFormTest.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Units.h"
#include "platform/testing/TestExpect.h"
#include "platform/vcl/Forms.h"

namespace {

TEST(QvControlHelpers, RemoveAccelChars) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {{"A&&B&", "A&B_"}, {"&", "_"}, {"&File", "File"}, {"", ""}, {"Save &as", "Save as"}, {"&&", "&"}};
  for (const auto& c : cases) EXPECT_EQ(RemoveAccelChars(c.text), c.expected) << c.text;
}

TEST(QvControlHelpers, ShiftStateToMouseKeys) {
  EXPECT_EQ(ShiftStateToMouseKeys({ssShift, ssCtrl}), MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(ShiftStateToMouseKeys({ssLeft, ssRight, ssMiddle}), MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
  EXPECT_EQ(ShiftStateToMouseKeys({ssAlt, ssDouble}), 0);
}

TEST(QvControlHelpers, DragThresholdIsStrict) {
  const Integer t = Mouse->GetDragThreshold();
  const TPoint start(100, 100);
  EXPECT_TRUE(IsWithinDragThreshold(start, 100 + t - 1, 100 - t + 1));
  EXPECT_FALSE(IsWithinDragThreshold(start, 100 + t, 100));
  EXPECT_FALSE(IsWithinDragThreshold(start, 100, 100 - t));
  EXPECT_TRUE(IsPrintableChar(u' '));
  EXPECT_FALSE(IsPrintableChar(u'\t'));
}

TEST(QvControlHelpers, WorkAreaIsTheMonitorsWorkArea) {
  TRect area, primary;
  GetWorkAreaAt(TPoint(-5000, -5000), area);
  SystemParametersInfo(SPI_GETWORKAREA, 0, &primary, 0);
  EXPECT_EQ(area, primary) << "the nearest monitor of a point outside every screen";
}

class QvControlsTest : public QvFormTest {
protected:
  void SetUp() override {
    QvFormTest::SetUp();
    ShowForm();
  }
};

TEST_F(QvControlsTest, MapsRectanglesBetweenWindows) {
  TRect r(10, 20, 30, 40);
  MapRectBetweenWindows(Form->GetHandle(), nullptr, r);
  const TPoint origin = Form->ClientToScreen(TPoint(0, 0));
  EXPECT_EQ(r, TRect(origin.X + 10, origin.Y + 20, origin.X + 30, origin.Y + 40));
  EXPECT_TRUE(IsWindowOrChild(Form->GetHandle(), Form->GetHandle()));
  EXPECT_FALSE(IsChildWindowStyle(Form->GetHandle()));
  EXPECT_FALSE(HasParentWithHandle(Form));
}

TEST_F(QvControlsTest, DetectDragThroughTheMouse) {
  std::vector<TqvDragDetect> results;
  Form->SetOnMouseDown(TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer, Integer) {
    results.push_back(DetectDrag(Form->GetHandle()));
  }));
  const Integer t = Mouse->GetDragThreshold();
  const HWND h = Form->GetHandle();
  Click(h, 50, 50);
  Drag(h, {50, 50}, {50 + t, 50}, 1);      // the square's right edge lies outside
  Drag(h, {50, 50}, {50 - t, 50}, 1);      // its left edge inside
  Drag(h, {50, 50}, {50 - t - 1, 50}, 1);  // one further is outside
  Drag(h, {50, 50}, {50, 50 + t}, 1);
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(results[0], ddNone);
  EXPECT_EQ(results[1], ddDrag);
  EXPECT_EQ(results[2], ddNone) << "released inside the square";
  EXPECT_EQ(results[3], ddDrag);
  EXPECT_EQ(results[4], ddDrag);
  EXPECT_EQ(GetCapture(), nullptr);

  // Esc while the button is down cancels.
  const TPoint p = Form->ClientToScreen(TPoint(60, 60));
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  InjectKey(VK_ESCAPE, true);
  PumpMessages();
  InjectKey(VK_ESCAPE, false);
  InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  PumpMessages();
  ASSERT_EQ(results.size(), 6u);
  EXPECT_EQ(results[5], ddCancel);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(QvControlsTest, TimersRunOnlyWithAHandlerAndMayFreeThemselves) {
  auto* timer = new TqvTimer(nullptr);
  EXPECT_FALSE(timer->IsRunning()) << "no handler";
  timer->SetInterval(0);
  EXPECT_EQ(timer->GetInterval(), 1000u);
  timer->SetInterval(20);
  Integer ticks = 0;
  timer->SetOnTimer(TNotifyEvent::FromFunction([&](TObject* sender) {
    if (++ticks == 2) delete static_cast<TqvTimer*>(sender);
  }));
  EXPECT_TRUE(timer->IsRunning());
  PumpFor(200);
  EXPECT_EQ(ticks, 2) << "freed inside its second tick, never ticked again";
}

// A handler that raises is reported by the application at each tick, also when the tick is read
// by a loop that is not the application's (here the test's own, as a gesture's capture loop reads
// them), and the timer keeps running.
TEST_F(QvControlsTest, ATimerWhoseHandlerRaisesIsReportedAndGoesOn) {
  Integer reports = 0;
  App->SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception*) { ++reports; }));
  TqvTimer timer(nullptr);
  timer.SetInterval(20);
  timer.SetOnTimer(TNotifyEvent::FromFunction([](TObject*) { throw Exception("the tick fails"); }));
  EXPECT_NO_THROW(PumpFor(70));
  EXPECT_EQ(reports, 3);
  EXPECT_TRUE(timer.IsRunning());
}

// A tick already read for a timer that is then freed must not reach another timer made at its
// address (the slot makes the address certain).
TEST_F(QvControlsTest, ATickReadForAFreedTimerDoesNotReachOneMadeInItsPlace) {
  std::optional<TqvTimer> slot(std::in_place, nullptr);
  TqvTimer* const place = &*slot;
  Integer ticks = 0;
  slot->SetInterval(20);
  slot->SetOnTimer(TNotifyEvent::FromFunction([&](TObject*) { ++ticks; }));
  Backend.AdvanceClock(30);
  MSG tick{};
  ASSERT_TRUE(PeekMessage(&tick, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  slot.emplace(nullptr);
  ASSERT_EQ(&*slot, place);
  slot->SetInterval(20);
  slot->SetOnTimer(TNotifyEvent::FromFunction([&](TObject*) { ++ticks; }));
  DispatchMessage(&tick);
  EXPECT_EQ(ticks, 0);
  PumpFor(30);
  EXPECT_GE(ticks, 1) << "its own ticks arrive";
}

// Counts mouse leaves; may start or end tracking again from inside the notice.
class TLeaveCounter : public IqvMouseTrackingCaller {
public:
  Integer Leaves = 0;
  std::function<void()> OnLeave;
  void MouseLeave() override {
    ++Leaves;
    if (OnLeave) OnLeave();
  }
};

TEST_F(QvControlsTest, HotTrackingReportsTheLeaveOnce) {
  Integer formLeaves = 0;
  Form->SetOnMouseLeave(TNotifyEvent::FromFunction([&](TObject*) { ++formLeaves; }));
  TLeaveCounter caller;
  MoveMouse(Form->GetHandle(), 20, 20);
  BeginMouseTracking(Form, TRect(10, 10, 50, 50), &caller);
  BeginMouseTracking(Form, TRect(10, 10, 50, 50), &caller);  // still one timer
  EXPECT_TRUE(IsMouseTracking(&caller));
  PumpFor(50);
  EXPECT_EQ(caller.Leaves, 0) << "inside";
  MoveMouse(Form->GetHandle(), 100, 100);  // out of the bounds, still on the form
  PumpFor(50);
  EXPECT_EQ(caller.Leaves, 1);
  EXPECT_FALSE(IsMouseTracking(&caller));
  EXPECT_EQ(formLeaves, 0) << "the mouse is still in the form's client area";
  EndMouseTracking(&caller);  // not tracked: nothing
  PumpFor(50);
  EXPECT_EQ(caller.Leaves, 1);
}

TEST_F(QvControlsTest, ACallerMayTrackAgainFromItsLeaveNotice) {
  TLeaveCounter caller;
  caller.OnLeave = [&] {
    EndMouseTracking(&caller);
    EXPECT_FALSE(IsMouseTracking(&caller));
    if (caller.Leaves == 1) BeginMouseTracking(Form, TRect(200, 150, 210, 160), &caller);
  };
  MoveMouse(Form->GetHandle(), 20, 20);
  BeginMouseTracking(Form, TRect(10, 10, 50, 50), &caller);
  MoveMouse(Form->GetHandle(), 100, 100);
  PumpFor(50);
  EXPECT_EQ(caller.Leaves, 2) << "the new tracking starts outside its bounds and ends at its first tick";
  EXPECT_FALSE(IsMouseTracking(&caller));
}

// Every tracked object ends its tracking before the program stops; one still tracked then is a
// programming error the controls' unit reports as it stops, once it has freed the timer.
TEST(QvControlsShutDown, ATrackingLeftRunningIsReportedWhenTheUnitsStop) {
  auto restart = Finally([] { RequireUnitsAtStartUp(); });
  TLeaveCounter ended, left;
  BeginMouseTracking(nullptr, TRect(0, 0, 10, 10), &ended);
  EndMouseTracking(&ended);
  FinalizeUnits();
  RequireUnitsAtStartUp();
  BeginMouseTracking(nullptr, TRect(0, 0, 10, 10), &left);
  EXPECT_RAISES(FinalizeUnits(), Exception, "MouseTrackingTimerList.Count <> 0");
  RequireUnitsAtStartUp();
  EXPECT_FALSE(IsMouseTracking(&left)) << "the timer went with the unit";
  FinalizeUnits();
}

TEST_F(QvControlsTest, SettingsControllerTellsRegisteredControls) {
  Integer told = 0;
  class TListening : public TForm {
  public:
    using TForm::TForm;
    Integer* Told = nullptr;

  protected:
    void WndProc(TMessage& Message) override {
      if (Message.Msg == QV_SCROLLBARMETRICSCHANGED) ++*Told;
      TForm::WndProc(Message);
    }
  };
  auto* listening = new TListening(App.get());
  listening->Told = &told;
  listening->HandleNeeded();
  TqvSettingsController* controller = SettingsController();
  controller->RegisterControl(listening);
  controller->RegisterControl(listening);
  ASSERT_TRUE(IsWindow(controller->GetWindow()));
  SendMessage(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  SendMessage(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_GETWORKAREA, 0);
  PumpMessages();
  EXPECT_EQ(told, 1) << "once, and only for the non-client metrics";
  controller->UnregisterControl(listening);
  EXPECT_EQ(controller->GetWindow(), nullptr);
}

}  // namespace
