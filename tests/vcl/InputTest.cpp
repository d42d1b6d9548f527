// Mouse tracking, hints and the class library's drag and drop, driven through injected input.

#include <utility>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclFixture.h"

class InputTest : public VclTest {
protected:
  TForm* Form = nullptr;
  TTestPanel* Left = nullptr;
  TTestPanel* Right = nullptr;
  TTestShape* Shape = nullptr;

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 300, 200);
    Left = new TTestPanel(Form);
    Left->SetName("Left");
    Left->SetBounds(10, 10, 100, 100);
    Left->SetParent(Form);
    Right = new TTestPanel(Form);
    Right->SetName("Right");
    Right->SetBounds(150, 10, 100, 100);
    Right->SetParent(Form);
    Shape = new TTestShape(Form);
    Shape->SetName("Shape");
    Shape->SetBounds(10, 150, 40, 30);
    Shape->SetParent(Form);
    Form->Show();
    Pump();
  }
  void MoveTo(TControl* c, int x, int y) {
    TPoint p = At(c, x, y);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    RunIdle();
  }
  // A drag by the mouse from Left onto Right: a press, a move past the threshold, a move onto
  // Right and one within it, the release; the messages run after each step.
  void DragLeftOntoRight() {
    const TPoint from = At(Left, 20, 20), to = At(Right, 30, 40);
    InjectMouse(from.X, from.Y, TMouseAction::Move);
    InjectMouse(from.X, from.Y, TMouseAction::LeftDown);
    InjectMouse(from.X + 10, from.Y, TMouseAction::Move);
    Pump();
    InjectMouse(to.X, to.Y, TMouseAction::Move);
    Pump();
    InjectMouse(to.X + 1, to.Y, TMouseAction::Move);
    Pump();
    InjectMouse(to.X + 1, to.Y, TMouseAction::LeftUp);
    Pump();
  }
};

TEST_F(InputTest, MouseEnterAndLeaveFollowTheControlUnderTheMouse) {
  std::vector<String> log;
  for (TControl* c : std::vector<TControl*>{Left, Right, Shape}) {
    c->SetOnMouseEnter(TNotifyEvent::FromFunction([&log, c](TObject*) { log.push_back("enter " + c->GetName()); }));
    c->SetOnMouseLeave(TNotifyEvent::FromFunction([&log, c](TObject*) { log.push_back("leave " + c->GetName()); }));
  }
  MoveTo(Left, 5, 5);
  MoveTo(Left, 50, 50);  // still inside: nothing new
  MoveTo(Shape, 5, 5);   // a graphic control is tracked as well
  MoveTo(Right, 5, 5);
  EXPECT_EQ(log, (std::vector<String>{"enter Left", "leave Left", "enter Shape", "leave Shape", "enter Right"}));
}

// A quick move and click: the press is handled before the loop is idle again, and the control
// under the mouse still hears that the mouse entered before it hears the press.
TEST_F(InputTest, AControlHearsTheMouseEnterBeforeAPressThatFollowsTheMoveAtOnce) {
  std::vector<String> log;
  for (TControl* c : std::vector<TControl*>{Left, Right}) {
    c->SetOnMouseEnter(TNotifyEvent::FromFunction([&log, c](TObject*) { log.push_back("enter " + c->GetName()); }));
    c->SetOnMouseLeave(TNotifyEvent::FromFunction([&log, c](TObject*) { log.push_back("leave " + c->GetName()); }));
    c->SetOnMouseDown(TMouseEvent::FromFunction(
        [&log, c](TObject*, TMouseButton, TShiftState, Integer, Integer) { log.push_back("press " + c->GetName()); }));
  }
  MoveTo(Left, 5, 5);
  TPoint p = At(Right, 20, 20);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  Pump();  // no idle between the move and the press
  EXPECT_EQ(log, (std::vector<String>{"enter Left", "leave Left", "enter Right", "press Right"}));
  InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  Pump();
}

// A modal window taking over while the button is held ends the press away from the control, as
// the system reports it: a control that acts on a release inside itself must not act.
TEST_F(InputTest, CancellingTheModeEndsAHeldPressOutsideTheControl) {
  Left->SetControlStyle(Left->GetControlStyle() << csCaptureMouse);
  std::vector<TPoint> releases;
  Left->SetOnMouseUp(TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
    releases.push_back({X, Y});
  }));
  TPoint p = At(Left, 20, 20);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  Pump();
  ASSERT_EQ(GetCapture(), Left->GetHandle());
  EnableWindow(Form->GetHandle(), FALSE);
  EXPECT_EQ(releases, (std::vector<TPoint>{{-1, -1}}));
  EXPECT_EQ(GetCapture(), nullptr);
  EnableWindow(Form->GetHandle(), TRUE);
  InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  Pump();
}

TEST_F(InputTest, HintShowsAfterThePauseAndHidesWhenTheMouseMovesOn) {
  Right->SetHint("Saves the order|Saves the order and its lines");
  Right->SetShowHint(true);
  App->SetHintPause(500);
  auto hintVisible = [&] {
    THintWindow* h = App->GetHintWindow();
    return h && h->HandleAllocated() && IsWindowVisible(h->GetHandle());
  };
  DWORD start = Backend.GetTickCount();
  TPoint p = At(Right, 20, 20);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  Pump();
  EXPECT_FALSE(hintVisible());
  RunIdle();  // the loop waits until the pause is over
  EXPECT_TRUE(hintVisible());
  EXPECT_GE(Backend.GetTickCount() - start, 500u);
  EXPECT_EQ(App->GetHintWindow()->GetCaption(), "Saves the order");
  EXPECT_EQ(App->GetHint(), "Saves the order and its lines");  // the long part, for status lines
  p = At(Left, 5, 5);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  Pump();
  EXPECT_FALSE(hintVisible());
}

// A shown hint lets the mouse through to what lies beneath it: the mouse over the hint is over the
// control the hint stands for, which hears it move there, and the hint stays.
TEST_F(InputTest, AHintLetsTheMouseThroughToTheControlBeneathIt) {
  Right->SetHint("Saves the order");
  Right->SetShowHint(true);
  std::vector<TPoint> moves;
  Right->SetOnMouseMove(TMouseMoveEvent::FromFunction([&](TObject*, TShiftState, Integer X, Integer Y) {
    moves.push_back({X, Y});
  }));
  MoveTo(Right, 20, 20);
  THintWindow* h = App->GetHintWindow();
  ASSERT_TRUE(h && h->HandleAllocated() && IsWindowVisible(h->GetHandle()));
  RECT r{};
  GetWindowRect(h->GetHandle(), &r);
  const POINT over{r.Left + 2, r.Top + 2};
  const TPoint origin = Right->ClientToScreen(TPoint(0, 0));
  ASSERT_TRUE(PtInRect(Bounds(origin.X, origin.Y, Right->GetWidth(), Right->GetHeight()), over));
  EXPECT_EQ(WindowFromPoint(over), Right->GetHandle());
  moves.clear();
  InjectMouse(over.X, over.Y, TMouseAction::Move);
  Pump();
  EXPECT_EQ(moves, (std::vector<TPoint>{Right->ScreenToClient(over)}));
  EXPECT_TRUE(IsWindowVisible(h->GetHandle()));
}

// A control may give a pause of its own for the part under the mouse (a grid's cell that shows its
// tip at once): the mouse moved there while the pause of another part runs gets that part's pause.
TEST_F(InputTest, APartWithAPauseOfItsOwnGetsItWhileAnotherPartsPauseRuns) {
  struct TPartedPanel : TTestPanel {
    using TTestPanel::TTestPanel;
    std::vector<Integer> Asked;  // where the mouse was at each question, across the panel
    void WndProc(TMessage& Message) override {
      if (Message.Msg != CM_HINTSHOWPAUSE) return TTestPanel::WndProc(Message);
      POINT cursor{};
      GetCursorPos(&cursor);
      const Integer x = ScreenToClient(cursor).X;
      Asked.push_back(x);
      if (x >= 50) *reinterpret_cast<Integer*>(Message.LParam) = 0;  // the right half: at once
    }
  };
  auto* parted = new TPartedPanel(Form);
  parted->SetBounds(150, 120, 100, 60);
  parted->SetParent(Form);
  parted->SetHint("part");
  parted->SetShowHint(true);
  App->SetHintPause(500);
  auto moveOnly = [&](int x) {  // without waiting for the hint's timers
    TPoint p = At(parted, x, 20);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    Pump();
  };
  MoveTo(Left, 5, 5);
  parted->Asked.clear();
  const DWORD start = Backend.GetTickCount();
  moveOnly(20);
  moveOnly(30);
  moveOnly(70);
  RunIdle();
  THintWindow* h = App->GetHintWindow();
  ASSERT_TRUE(h && h->HandleAllocated() && IsWindowVisible(h->GetHandle()));
  EXPECT_LT(Backend.GetTickCount() - start, 500u);
  EXPECT_EQ(parted->Asked, (std::vector<Integer>{20, 30, 70}));
}

// A hint that stands for a part of its control (its cursor rectangle) goes as soon as the mouse
// leaves that part, and the hint of the next part follows after the short pause.
TEST_F(InputTest, AHintForAPartOfItsControlGoesWhenTheMouseLeavesThePart) {
  Right->SetHint("part");
  Right->SetShowHint(true);
  App->SetHintPause(500);
  App->SetHintShortPause(50);
  App->SetOnShowHint(TShowHintEvent::FromFunction([&](String& HintStr, bool&, THintInfo& Info) {
    const bool top = Info.CursorPos.Y < 50;
    Info.CursorRect = TRect(0, top ? 0 : 50, 100, top ? 50 : 100);
    HintStr = top ? "top half" : "bottom half";
  }));
  auto shownHint = [&] {
    THintWindow* h = App->GetHintWindow();
    return h && h->HandleAllocated() && IsWindowVisible(h->GetHandle()) ? h->GetCaption() : String();
  };
  MoveTo(Right, 20, 20);
  EXPECT_EQ(shownHint(), "top half");
  auto moveOnly = [&](int x, int y) {  // without waiting for the hint's timers
    TPoint p = At(Right, x, y);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    Pump();
  };
  moveOnly(30, 30);  // within its part: the hint stays
  EXPECT_EQ(shownHint(), "top half");
  moveOnly(20, 70);
  EXPECT_EQ(shownHint(), "");
  DWORD start = Backend.GetTickCount();
  RunIdle();
  EXPECT_EQ(shownHint(), "bottom half");
  EXPECT_LT(Backend.GetTickCount() - start, 500u);  // the short pause
}

// A disabled control still has its hint, which often says why it does nothing: the mouse over it
// is over it, not over the control that receives the mouse's messages.
TEST_F(InputTest, ADisabledControlShowsItsHint) {
  Shape->SetHint("Not available yet");
  Shape->SetShowHint(true);
  Shape->SetEnabled(false);
  MoveTo(Shape, 5, 5);  // the loop waits until the pause is over
  THintWindow* h = App->GetHintWindow();
  ASSERT_TRUE(h && h->HandleAllocated() && IsWindowVisible(h->GetHandle()));
  EXPECT_EQ(h->GetCaption(), "Not available yet");
}

TEST_F(InputTest, ACancelledHintStaysHidden) {
  Right->SetHint("Never");
  Right->SetShowHint(true);
  Right->SetOnMouseEnter(nullptr);
  App->SetOnShowHint(TShowHintEvent::FromFunction([](String&, bool& CanShow, THintInfo&) { CanShow = false; }));
  MoveTo(Right, 20, 20);
  RunIdle();
  RunIdle();
  EXPECT_FALSE(App->GetHintWindow() && App->GetHintWindow()->HandleAllocated() &&
               IsWindowVisible(App->GetHintWindow()->GetHandle()));
}

// A panel that has no hint text of its own but gives one when asked, as a control does for a text
// it clips.
class TOwnHintPanel : public TTestPanel {
  VCL_DECLARE_CLASS(TOwnHintPanel, TTestPanel)
public:
  using TTestPanel::TTestPanel;
  String Answer;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CM_HINTSHOW && !Answer.empty()) {
      reinterpret_cast<THintInfo*>(Message.LParam)->HintStr = Answer;
      Message.Result = 0;
      return;
    }
    TTestPanel::WndProc(Message);
  }
};
VCL_IMPLEMENT_CLASS(TOwnHintPanel)

TEST_F(InputTest, AControlWithoutAHintTextMayGiveOneWhenAsked) {
  auto* panel = new TOwnHintPanel(Form);
  panel->SetBounds(150, 120, 100, 60);
  panel->SetParent(Form);
  panel->SetShowHint(true);
  auto hintVisible = [&] {
    THintWindow* h = App->GetHintWindow();
    return h && h->HandleAllocated() && IsWindowVisible(h->GetHandle());
  };
  MoveTo(panel, 20, 20);  // waits until the pause is over
  EXPECT_FALSE(hintVisible()) << "nothing given, nothing shown";
  MoveTo(Left, 5, 5);
  panel->Answer = "The whole text";
  MoveTo(panel, 20, 20);
  ASSERT_TRUE(hintVisible());
  EXPECT_EQ(App->GetHintWindow()->GetCaption(), "The whole text");
}

// A child that shows no hints of its own (an editor's inner edit) has its parent's over it.
TEST_F(InputTest, TheNearestParentThatShowsHintsGivesTheHintOverAChild) {
  Right->SetHint("The parent's hint");
  Right->SetShowHint(true);
  auto* child = new TTestPanel(Form);
  child->SetBounds(10, 10, 40, 40);
  child->SetParent(Right);
  child->SetShowHint(false);
  MoveTo(child, 5, 5);
  THintWindow* h = App->GetHintWindow();
  ASSERT_TRUE(h && h->HandleAllocated() && IsWindowVisible(h->GetHandle()));
  EXPECT_EQ(h->GetCaption(), "The parent's hint");
}

// A hint window of its own class, remembering the hint data its size was asked with.
class TDataHintWindow : public THintWindow {
  VCL_DECLARE_CLASS(TDataHintWindow, THintWindow)
public:
  using THintWindow::THintWindow;
  TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData) override {
    Data = AData;
    return THintWindow::CalcHintRect(MaxWidth, AHint, AData);
  }
  void* Data = nullptr;
};
VCL_IMPLEMENT_CLASS(TDataHintWindow)

TEST_F(InputTest, AHintWindowClassAskedForIsUsedAndGetsTheHintData) {
  int data = 0;
  for (TTestPanel* c : {Left, Right}) {
    c->SetHint(c->GetName());
    c->SetShowHint(true);
  }
  App->SetOnShowHint(TShowHintEvent::FromFunction([&](String&, bool&, THintInfo& Info) {
    if (Info.HintControl != Right) return;
    Info.HintWindowClass = TDataHintWindow::StaticClass();
    Info.HintData = &data;
  }));
  MoveTo(Right, 20, 20);
  RunIdle();
  auto* own = dynamic_cast<TDataHintWindow*>(App->GetHintWindow());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Data, &data);
  EXPECT_EQ(own->GetCaption(), "Right");
  MoveTo(Left, 20, 20);
  RunIdle();
  RunIdle();
  ASSERT_NE(App->GetHintWindow(), nullptr);
  EXPECT_EQ(App->GetHintWindow()->ClassType(), THintWindow::StaticClass());
  EXPECT_EQ(App->GetHintWindow()->GetCaption(), "Left");
}

// A quick user: the press and the moves away from it are queued together (the moves coalesce), so
// by the time the press is read the cursor is already over the target; the drag still starts
// where the button went down.
TEST_F(InputTest, DragAndDropReachesOnlyAnAcceptingTarget) {
  Left->SetDragMode(dmAutomatic);
  std::vector<String> log;
  bool accept = false;
  Right->SetOnDragOver(TDragOverEvent::FromFunction(
      [&](TObject*, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
        static const char* names[] = {"enter", "leave", "move"};
        log.push_back(String("over ") + names[State] + " from " + static_cast<TComponent*>(Source)->GetName());
        Accept = accept;
      }));
  Right->SetOnDragDrop(TDragDropEvent::FromFunction([&](TObject*, TObject* Source, Integer X, Integer Y) {
    log.push_back("drop at " + std::to_string(X) + "," + std::to_string(Y));
  }));
  Left->SetOnEndDrag(TEndDragEvent::FromFunction([&](TObject*, TObject* Target, Integer, Integer) {
    log.push_back(Target ? "end on " + static_cast<TComponent*>(Target)->GetName() : String("end cancelled"));
  }));
  auto drag = [&](bool accepted) {
    accept = accepted;
    log.clear();
    TPoint from = At(Left, 20, 20), to = At(Right, 30, 40);
    InjectMouse(from.X, from.Y, TMouseAction::Move);
    InjectMouse(from.X, from.Y, TMouseAction::LeftDown);
    InjectMouse(from.X + 10, from.Y, TMouseAction::Move);  // past the threshold, still on Left
    InjectMouse(to.X, to.Y, TMouseAction::Move);
    Pump();
    InjectMouse(to.X + 1, to.Y, TMouseAction::Move);
    Pump();
    InjectMouse(to.X + 1, to.Y, TMouseAction::LeftUp);
    Pump();
  };
  drag(false);
  EXPECT_EQ(log, (std::vector<String>{"over enter from Left", "over move from Left", "over leave from Left",
                                      "end cancelled"}));
  drag(true);
  EXPECT_EQ(log, (std::vector<String>{"over enter from Left", "over move from Left", "drop at 31,40", "end on Right"}));
  EXPECT_EQ(DragObject(), nullptr);
}

// A target's drag-over handler may end the drag: by cancelling it, or by taking the mouse from it
// (an error report does); the drag ends once, cancelled, and the move that told the target goes
// no further.
TEST_F(InputTest, ATargetMayEndTheDragFromItsDragOverHandler) {
  struct TEnding {
    const char* Name;
    std::function<void()> End;
  };
  const TEnding endings[] = {
      {"cancelling", [] { CancelDrag(); }},
      {"taking the mouse", [] { ReleaseCapture(); }},
  };
  Left->SetDragMode(dmAutomatic);
  for (const TEnding& ending : endings) {
    for (const TDragState when : {dsDragEnter, dsDragMove}) {
      SCOPED_TRACE(String(ending.Name) + (when == dsDragEnter ? " on entering" : " on moving"));
      std::vector<String> log;
      Right->SetOnDragOver(
          TDragOverEvent::FromFunction([&](TObject*, TObject*, Integer, Integer, TDragState State, bool& Accept) {
            log.push_back(State == dsDragEnter ? "enter" : State == dsDragMove ? "move" : "leave");
            if (State == when) ending.End();
          }));
      Left->SetOnEndDrag(TEndDragEvent::FromFunction([&](TObject*, TObject* Target, Integer, Integer) {
        log.push_back(Target ? String("dropped") : String("end cancelled"));
      }));
      DragLeftOntoRight();
      const std::vector<String> expected = when == dsDragEnter
                                               ? std::vector<String>{"enter", "leave", "end cancelled"}
                                               : std::vector<String>{"enter", "move", "leave", "end cancelled"};
      EXPECT_EQ(log, expected);
      EXPECT_EQ(DragObject(), nullptr);
      EXPECT_EQ(GetCapture(), nullptr);
    }
  }
}

// A target's handler that raises during a drag is reported once through the application, as any
// handler's error is; the drag still ends (no capture or drag left over) and the next one drops.
TEST_F(InputTest, AnErrorOfADragHandlerIsReportedAndTheNextDragDrops) {
  std::vector<String> reports;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reports.push_back(E->GetMessage()); }));
  Left->SetDragMode(dmAutomatic);
  std::vector<String> log;
  String failOn;
  Right->SetOnDragOver(
      TDragOverEvent::FromFunction([&](TObject*, TObject*, Integer, Integer, TDragState State, bool& Accept) {
        if (failOn == "move" && State == dsDragMove) throw Exception("Over locked");
      }));
  Right->SetOnDragDrop(TDragDropEvent::FromFunction([&](TObject*, TObject*, Integer, Integer) {
    log.push_back("drop");
    if (failOn == "drop") throw Exception("Drop locked");
  }));
  const std::pair<const char*, const char*> cases[] = {{"move", "Over locked"}, {"drop", "Drop locked"}};
  for (const auto& [where, message] : cases) {
    SCOPED_TRACE(where);
    failOn = where;
    reports.clear();
    log.clear();
    ASSERT_NO_THROW(DragLeftOntoRight());
    EXPECT_EQ(reports, std::vector<String>{message});
    EXPECT_EQ(DragObject(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    failOn.clear();
    log.clear();
    ASSERT_NO_THROW(DragLeftOntoRight());
    EXPECT_EQ(log, std::vector<String>{"drop"});
  }
}

// A drop handler may free the target or the source (a dropped item that closes the panel it came
// from): the drag ends without touching what is gone, the source still there hears of the end
// once (with no target to name when the target went), and the next drag drops as ever.
TEST_F(InputTest, ADropHandlerMayFreeTheTargetOrTheSource) {
  Left->SetDragMode(dmAutomatic);
  for (const bool freesTarget : {true, false}) {
    SCOPED_TRACE(freesTarget ? "the target freed" : "the source freed");
    std::vector<String> log;
    Right->SetOnDragOver(TDragOverEvent::FromFunction(
        [](TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) { Accept = true; }));
    Right->SetOnDragDrop(TDragDropEvent::FromFunction([this, freesTarget](TObject*, TObject*, Integer, Integer) {
      delete std::exchange(freesTarget ? Right : Left, nullptr);
    }));
    Left->SetOnEndDrag(TEndDragEvent::FromFunction([&log](TObject*, TObject* Target, Integer, Integer) {
      log.push_back(Target ? String("end on a target") : String("end without a target"));
    }));
    DragLeftOntoRight();
    EXPECT_EQ(log, freesTarget ? std::vector<String>{"end without a target"} : std::vector<String>{});
    EXPECT_EQ(DragObject(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    for (TTestPanel** gone : {&Left, &Right}) {
      if (*gone) continue;
      *gone = new TTestPanel(Form);
      (*gone)->SetName(gone == &Left ? "Left" : "Right");
      (*gone)->SetBounds(gone == &Left ? 10 : 150, 10, 100, 100);
      (*gone)->SetParent(Form);
    }
    Left->SetDragMode(dmAutomatic);
    Pump();
  }
  bool dropped = false;
  Right->SetOnDragOver(TDragOverEvent::FromFunction(
      [](TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) { Accept = true; }));
  Right->SetOnDragDrop(TDragDropEvent::FromFunction([&](TObject*, TObject*, Integer, Integer) { dropped = true; }));
  DragLeftOntoRight();
  EXPECT_TRUE(dropped);
}

TEST_F(InputTest, EscapeCancelsADrag) {
  Left->BeginDrag(true);
  ASSERT_TRUE(Left->Dragging());
  Key(VK_ESCAPE);
  EXPECT_FALSE(Left->Dragging());
}

// The wheel turned over a focused control whose wheel handler frees it (a list closing the panel
// it sits on), by one notch or two at once: the wheel ends with the control, the notch left over
// and the parent do not touch it again, and the form goes on taking the wheel and clicks.
TEST_F(InputTest, AWheelWhoseHandlerFreesItsControlEndsThere) {
  const struct {
    const char* Name;
    bool Whole;  // the handler of the whole turn, or that of one notch down
    int Delta;
  } cases[] = {{"the turn's handler", true, -WHEEL_DELTA},
               {"a notch's handler, one notch", false, -WHEEL_DELTA},
               {"a notch's handler, two notches at once", false, -2 * WHEEL_DELTA}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TButton* doomed = new TButton(Form);
    doomed->SetBounds(150, 120, 60, 40);
    doomed->SetParent(Form);
    // The events are kept here: the freed control's copies go with it while they run.
    const TMouseWheelEvent freeForTurn = TMouseWheelEvent::FromFunction(
        [&](TObject*, TShiftState, Integer, TPoint, bool&) { delete std::exchange(doomed, nullptr); });
    const TMouseWheelUpDownEvent freeForNotch = TMouseWheelUpDownEvent::FromFunction(
        [&](TObject*, TShiftState, TPoint, bool&) { delete std::exchange(doomed, nullptr); });
    if (c.Whole)
      doomed->SetOnMouseWheel(freeForTurn);
    else
      doomed->SetOnMouseWheelDown(freeForNotch);
    doomed->SetFocus();
    MoveTo(doomed, 10, 10);
    WheelDelta(c.Delta);
    EXPECT_EQ(doomed, nullptr);
    int wheeled = 0;
    Right->SetOnMouseWheel(TMouseWheelEvent::FromFunction([&](TObject*, TShiftState, Integer, TPoint, bool& Handled) {
      ++wheeled;
      Handled = true;
    }));
    Right->SetFocus();
    MoveTo(Right, 10, 10);
    Wheel(-1);
    EXPECT_EQ(wheeled, 1);
    Right->SetOnMouseWheel(TMouseWheelEvent());
  }
}

// A handler may free its own control (a button that removes its panel, Escape closing its form):
// the press, release, key or menu request that ran it goes no further into the freed control, and
// no menu shows for it. A press that moves the focus runs the focus handlers of both controls, and
// either may free the control pressed; a form previewing keys may free its focused control; a
// graphic control's click may free the window it sits on.
TEST_F(InputTest, AControlItsOwnHandlerFreesIsNotTouchedAgain) {
  enum class TDoomed { Panel, Shape, Button, MaskEdit, Grid, PreviewingForm };
  enum class TGesture { Click, DoubleClick, RightClick, Escape, Letter, AltLetter };
  enum class TFreer {
    Click,
    ChildClick,
    DblClick,
    ContextPopup,
    Enter,
    OthersExit,
    KeyDown,
    KeyPress,
    KeyUp,
    FormKeyDown
  };
  struct TCase {
    const char* Name;
    TDoomed Doomed;
    TGesture Gesture;
    TFreer Freer;
    bool Handled;  // what the context-menu handler answers
  };
  const TCase cases[] = {
      {"a context-menu handler that takes the click", TDoomed::Panel, TGesture::RightClick, TFreer::ContextPopup, true},
      {"a context-menu handler that leaves the menu to others", TDoomed::Panel, TGesture::RightClick,
       TFreer::ContextPopup, false},
      {"a context-menu handler of a graphic control", TDoomed::Shape, TGesture::RightClick, TFreer::ContextPopup,
       false},
      {"a click handler", TDoomed::Panel, TGesture::Click, TFreer::Click, false},
      {"a click handler of a graphic control", TDoomed::Shape, TGesture::Click, TFreer::Click, false},
      {"the click handler of a graphic control on the window", TDoomed::Panel, TGesture::Click, TFreer::ChildClick,
       false},
      {"a double-click handler", TDoomed::Panel, TGesture::DoubleClick, TFreer::DblClick, false},
      {"the enter handler of the control pressed", TDoomed::Button, TGesture::Click, TFreer::Enter, false},
      {"the exit handler of the control losing the focus to the press", TDoomed::Button, TGesture::Click,
       TFreer::OthersExit, false},
      {"the enter handler of a grid, which takes the focus itself", TDoomed::Grid, TGesture::Click, TFreer::Enter,
       false},
      {"the exit handler of the control losing the focus to a grid", TDoomed::Grid, TGesture::Click, TFreer::OthersExit,
       false},
      {"a key-down handler", TDoomed::Button, TGesture::Escape, TFreer::KeyDown, false},
      {"a key-down handler of a system key", TDoomed::Button, TGesture::AltLetter, TFreer::KeyDown, false},
      {"a key-press handler", TDoomed::Button, TGesture::Letter, TFreer::KeyPress, false},
      {"a key-press handler of a masked edit", TDoomed::MaskEdit, TGesture::Letter, TFreer::KeyPress, false},
      {"a key-up handler", TDoomed::Button, TGesture::Escape, TFreer::KeyUp, false},
      {"the key-down handler of a form previewing keys, freeing the form", TDoomed::PreviewingForm, TGesture::Escape,
       TFreer::KeyDown, false},
      {"the key-down handler of a form previewing keys, freeing the focused control", TDoomed::Button, TGesture::Escape,
       TFreer::FormKeyDown, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TControl* doomed = nullptr;
    TWinControl* keyTarget = nullptr;  // the control focused for a key
    switch (c.Doomed) {
      case TDoomed::Panel: doomed = new TTestPanel(Form); break;
      case TDoomed::Shape: doomed = new TTestShape(Form); break;
      case TDoomed::Button: doomed = keyTarget = new TButton(Form); break;
      case TDoomed::MaskEdit: doomed = keyTarget = new TMaskEdit(Form); break;
      case TDoomed::Grid: doomed = new TStringGrid(Form); break;
      case TDoomed::PreviewingForm: {
        TForm* form = TForm::CreateNew(App.get());
        form->SetBorderStyle(bsNone);
        form->SetKeyPreview(true);
        keyTarget = new TButton(form);
        keyTarget->SetParent(form);
        doomed = form;
        break;
      }
    }
    doomed->SetName("Doomed");
    doomed->SetBounds(150, 120, 40, 40);
    if (c.Doomed == TDoomed::PreviewingForm)
      static_cast<TForm*>(doomed)->Show();
    else
      doomed->SetParent(Form);
    int asked = 0;
    // The events are kept here: the freed control's copies go with it while they run.
    const TNotifyEvent freeSender =
        TNotifyEvent::FromFunction([](TObject* Sender) { delete static_cast<TControl*>(Sender); });
    const TNotifyEvent freeDoomed = TNotifyEvent::FromFunction([&](TObject*) { delete doomed; });
    const TContextPopupEvent freeForMenu =
        TContextPopupEvent::FromFunction([&](TObject* Sender, TPoint, bool& Handled) {
          Handled = c.Handled;
          delete static_cast<TControl*>(Sender);
        });
    // The key stays as it was: the handlers do not eat it.
    const TKeyEvent freeForKey =
        TKeyEvent::FromFunction([](TObject* Sender, Word&, TShiftState) { delete static_cast<TControl*>(Sender); });
    const TKeyEvent freeDoomedForKey = TKeyEvent::FromFunction([&](TObject*, Word&, TShiftState) { delete doomed; });
    const TKeyPressEvent freeForChar =
        TKeyPressEvent::FromFunction([](TObject* Sender, WideChar&) { delete static_cast<TControl*>(Sender); });
    const TContextPopupEvent formMenu = TContextPopupEvent::FromFunction([&](TObject*, TPoint, bool& Handled) {
      ++asked;
      Handled = true;
    });
    Form->SetOnContextPopup(formMenu);
    switch (c.Freer) {
      case TFreer::Click: doomed->SetOnClick(freeSender); break;
      case TFreer::ChildClick: {
        auto* shape = new TTestShape(doomed);
        shape->SetBounds(0, 0, 40, 40);
        shape->SetParent(static_cast<TWinControl*>(doomed));
        shape->SetOnClick(freeDoomed);
        break;
      }
      case TFreer::DblClick: doomed->SetOnDblClick(freeSender); break;
      case TFreer::ContextPopup: doomed->SetOnContextPopup(freeForMenu); break;
      case TFreer::Enter: static_cast<TWinControl*>(doomed)->SetOnEnter(freeSender); break;
      case TFreer::OthersExit: Left->SetOnExit(freeDoomed); break;
      case TFreer::KeyDown: static_cast<TWinControl*>(doomed)->SetOnKeyDown(freeForKey); break;
      case TFreer::KeyPress: static_cast<TWinControl*>(doomed)->SetOnKeyPress(freeForChar); break;
      case TFreer::KeyUp: static_cast<TWinControl*>(doomed)->SetOnKeyUp(freeForKey); break;
      case TFreer::FormKeyDown:
        Form->SetKeyPreview(true);
        Form->SetOnKeyDown(freeDoomedForKey);
        break;
    }
    Pump();
    Left->SetFocus();
    if (keyTarget && c.Gesture >= TGesture::Escape) keyTarget->SetFocus();
    Pump();
    switch (c.Gesture) {
      case TGesture::Click: ::Click(Form->GetHandle(), 170, 140); break;
      case TGesture::DoubleClick: DoubleClick(Form->GetHandle(), 170, 140); break;
      case TGesture::RightClick: ::Click(Form->GetHandle(), 170, 140, TTestButton::Right); break;
      case TGesture::Escape: Key(VK_ESCAPE); break;
      case TGesture::Letter: Key('X'); break;
      case TGesture::AltLetter:
        InjectKey(VK_MENU, true);
        Key('X');
        InjectKey(VK_MENU, false);
        Pump();
        break;
    }
    EXPECT_EQ(App->FindComponent("Doomed"), nullptr) << "the handler ran";
    EXPECT_EQ(Form->FindComponent("Doomed"), nullptr) << "the handler ran";
    EXPECT_EQ(asked, 0) << "the form is not asked for a menu for its freed child";
    Left->SetOnExit({});
    Form->SetKeyPreview(false);
    Form->SetOnKeyDown({});
    Backend.AdvanceClock(1000);  // the next case's click is no second click of this one
  }
}

// A collection item freed while its collection's change report raises: the error cannot leave the
// item's destructor, so it reaches the application's handler, once, and the item is gone.
TEST_F(InputTest, AnErrorRaisedWhileACollectionItemGoesReachesTheApplicationOnce) {
  class TRefusingPanels : public TStatusPanels {
  public:
    using TStatusPanels::TStatusPanels;
    bool Refusing = false;

  protected:
    void Update(TCollectionItem* Item) override {
      if (Refusing) throw Exception("Panel locked");
    }
  };
  std::vector<String> messages;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject* Sender, Exception* E) { messages.push_back(E->GetMessage()); }));
  TRefusingPanels panels(nullptr);
  panels.Add();
  panels.Add();
  panels.Refusing = true;
  delete panels.GetItem(0);
  EXPECT_EQ(messages, (std::vector<String>{"Panel locked"}));
  EXPECT_EQ(panels.GetCount(), 1);
  panels.Refusing = false;
}

// An error raised by a handler reaches the application's handler on behalf of the control that
// ran it; when the handler freed that control first, on behalf of the application, so that the
// handler is never given the freed control.
TEST_F(InputTest, AnErrorOfAHandlerThatFreedItsControlIsReportedForTheApplication) {
  TObject* sender = nullptr;
  String message;
  App->SetOnException(TExceptionEvent::FromFunction([&](TObject* Sender, Exception* E) {
    sender = Sender;
    message = E->GetMessage();
  }));
  for (const bool frees : {false, true}) {
    SCOPED_TRACE(frees ? "the handler frees its control" : "the handler keeps its control");
    auto* panel = new TTestPanel(Form);
    panel->SetBounds(150, 120, 40, 40);
    panel->SetParent(Form);
    const TNotifyEvent failing = TNotifyEvent::FromFunction([&](TObject* Sender) {
      if (frees) delete static_cast<TControl*>(Sender);
      throw Exception("Order locked");
    });
    panel->SetOnClick(failing);
    sender = nullptr;
    message.clear();
    Pump();
    ::Click(Form->GetHandle(), 170, 140);
    EXPECT_EQ(message, "Order locked");
    EXPECT_EQ(sender, frees ? static_cast<TObject*>(App.get()) : panel);
    if (!frees) delete panel;
    Backend.AdvanceClock(1000);  // the next click is no second click of this one
  }
}
