// Mouse tracking, hints and the class library's drag and drop, driven through injected input.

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

TEST_F(InputTest, EscapeCancelsADrag) {
  Left->BeginDrag(true);
  ASSERT_TRUE(Left->Dragging());
  Key(VK_ESCAPE);
  EXPECT_FALSE(Left->Dragging());
}

// A handler may free its own control (a button that removes its panel): the press, release or
// menu request that ran it goes no further into the freed control, and no menu shows for it.
TEST_F(InputTest, AControlItsOwnMouseHandlerFreesIsNotTouchedAgain) {
  enum class TGesture { Click, DoubleClick, RightClick };
  struct TCase {
    const char* Name;
    bool Graphic;
    TGesture Gesture;
    bool Handled;  // what the context-menu handler answers
  };
  const TCase cases[] = {
      {"a context-menu handler that takes the click", false, TGesture::RightClick, true},
      {"a context-menu handler that leaves the menu to others", false, TGesture::RightClick, false},
      {"a context-menu handler of a graphic control", true, TGesture::RightClick, false},
      {"a click handler", false, TGesture::Click, false},
      {"a click handler of a graphic control", true, TGesture::Click, false},
      {"a double-click handler", false, TGesture::DoubleClick, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TControl* doomed = c.Graphic ? static_cast<TControl*>(new TTestShape(Form)) : new TTestPanel(Form);
    doomed->SetName("Doomed");
    doomed->SetBounds(150, 120, 40, 40);
    doomed->SetParent(Form);
    int asked = 0;
    // The events are kept here: the freed control's copies go with it while they run.
    const TNotifyEvent freeSender =
        TNotifyEvent::FromFunction([](TObject* Sender) { delete static_cast<TControl*>(Sender); });
    const TContextPopupEvent freeForMenu =
        TContextPopupEvent::FromFunction([&](TObject* Sender, TPoint, bool& Handled) {
          Handled = c.Handled;
          delete static_cast<TControl*>(Sender);
        });
    const TContextPopupEvent formMenu = TContextPopupEvent::FromFunction([&](TObject*, TPoint, bool& Handled) {
      ++asked;
      Handled = true;
    });
    Form->SetOnContextPopup(formMenu);
    if (c.Gesture == TGesture::RightClick)
      doomed->SetOnContextPopup(freeForMenu);
    else if (c.Gesture == TGesture::Click)
      doomed->SetOnClick(freeSender);
    else
      doomed->SetOnDblClick(freeSender);
    Pump();
    const TTestButton button = c.Gesture == TGesture::RightClick ? TTestButton::Right : TTestButton::Left;
    if (c.Gesture == TGesture::DoubleClick)
      DoubleClick(Form->GetHandle(), 170, 140, button);
    else
      ::Click(Form->GetHandle(), 170, 140, button);
    EXPECT_EQ(Form->FindComponent("Doomed"), nullptr) << "the handler ran";
    EXPECT_EQ(asked, 0) << "the form is not asked for a menu for its freed child";
    Backend.AdvanceClock(1000);  // the next case's click is no second click of this one
  }
}
