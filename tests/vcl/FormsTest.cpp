// Forms from descriptions: layout, focus and tab order, dialog keys, modal forms, closing,
// exceptions in the message loop, graphic controls painted on their parent.

#include <functional>

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/graphics/ImgList.h"
#include "platform/vcl/ExtCtrls.h"
#include "tests/Screenshots.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/vcl/TestControls.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "platform/windows/WindowBackend.h"
#include "tests/vcl/VclFixture.h"

class TVclModule : public TDataModule {
  VCL_DECLARE_CLASS(TVclModule, TDataModule)
public:
  explicit TVclModule(TComponent* AOwner) : TDataModule(AOwner) {}
  static void DescribePublished(TPublishedInfo& P) {
    P.Field("ActionList1", &TVclModule::ActionList1);
    P.Field("ActSave", &TVclModule::ActSave);
    P.Method("ActSaveExecute", &TVclModule::ActSaveExecute);
    P.Method("ActSaveUpdate", &TVclModule::ActSaveUpdate);
  }
  TActionList* ActionList1 = nullptr;
  TAction* ActSave = nullptr;
  bool CanSave = true;
  int Saved = 0;
  void ActSaveExecute(TObject*) { ++Saved; }
  void ActSaveUpdate(TObject*) { ActSave->SetEnabled(CanSave); }
};
VCL_IMPLEMENT_CLASS(TVclModule)

class TSampleForm : public TForm {
  VCL_DECLARE_CLASS(TSampleForm, TForm)
public:
  explicit TSampleForm(TComponent* AOwner) : TForm(AOwner) {}
  static void DescribePublished(TPublishedInfo& P) {
    for (auto [name, field] : {std::pair{"Header", &TSampleForm::Header},
                               {"Edit1", &TSampleForm::Edit1},
                               {"Footer", &TSampleForm::Footer},
                               {"OkButton", &TSampleForm::OkButton},
                               {"Side", &TSampleForm::Side},
                               {"Body", &TSampleForm::Body},
                               {"Edit2", &TSampleForm::Edit2}})
      P.Field(name, field);
    P.Field("Marker", &TSampleForm::Marker);
    P.Method("FormCreate", &TSampleForm::FormCreate);
    P.Method("FormCloseQuery", &TSampleForm::FormCloseQuery);
    P.Method("FormClose", &TSampleForm::FormClose);
    P.Method("ControlEnter", &TSampleForm::ControlEnter);
    P.Method("ControlExit", &TSampleForm::ControlExit);
    P.Method("OkButtonClick", &TSampleForm::OkButtonClick);
  }
  TTestPanel *Header = nullptr, *Edit1 = nullptr, *Footer = nullptr, *OkButton = nullptr, *Side = nullptr,
             *Body = nullptr, *Edit2 = nullptr;
  TTestShape* Marker = nullptr;
  bool Created = false;
  bool AllowClose = true;
  TCloseAction CloseWith = caHide;
  int Clicks = 0;
  std::vector<String> FocusLog;
  void FormCreate(TObject*) { Created = true; }
  void FormCloseQuery(TObject*, bool& CanClose) { CanClose = AllowClose; }
  void FormClose(TObject*, TCloseAction& Action) { Action = CloseWith; }
  void ControlEnter(TObject* s) { FocusLog.push_back("enter " + static_cast<TComponent*>(s)->GetName()); }
  void ControlExit(TObject* s) { FocusLog.push_back("exit " + static_cast<TComponent*>(s)->GetName()); }
  void OkButtonClick(TObject*) { ++Clicks; }
};
VCL_IMPLEMENT_CLASS(TSampleForm)

// A form class built in code, as a popup window is: its constructor is CreateNew's.
class TCodeBuiltForm : public TForm {
  VCL_DECLARE_CLASS(TCodeBuiltForm, TForm)
public:
  using CreateArg = TComponent*;
  explicit TCodeBuiltForm(TComponent* AOwner) : TForm(AOwner, CreateNewTag{}) {}
};
VCL_IMPLEMENT_CLASS(TCodeBuiltForm)

// A control that hands the focus on to a child of its own whenever it gets it, as a page control
// whose page has no tab gives it to the page's first control.
class TFocusPassingPanel : public TTestPanel {
  VCL_DECLARE_CLASS(TFocusPassingPanel, TTestPanel)
public:
  explicit TFocusPassingPanel(TComponent* AOwner) : TTestPanel(AOwner) {}
  static void DescribeMessages(TMessageMapBuilder<TFocusPassingPanel>& M) {
    M.On<&TFocusPassingPanel::WMSetFocus>(WM_SETFOCUS);
  }
  TWinControl* Inner = nullptr;

private:
  void WMSetFocus(TMessage& Message) {
    InheritedMessage<TFocusPassingPanel>(Message);
    if (Inner) Inner->SetFocus();
  }
};
VCL_IMPLEMENT_CLASS(TFocusPassingPanel)
VCL_IMPLEMENT_MESSAGES(TFocusPassingPanel)

class FormsTest : public VclTest {
protected:
  TVclModule* Module = nullptr;
  TSampleForm* Form = nullptr;
  void SetUp() override {
    VclTest::SetUp();
    RegisterClasses({TVclModule::StaticClass(), TSampleForm::StaticClass()});
    Module = New<TVclModule>(App.get());
    App->CreateForm(Form);
  }
  void ShowForm() {
    Form->Show();
    Pump();
  }
};

TEST_F(FormsTest, DescriptionBuildsTheTreeBindsEventsAndResolvesTheModuleReference) {
  EXPECT_TRUE(Form->Created);
  EXPECT_EQ(App->GetMainForm(), Form);
  EXPECT_EQ(Form->GetCaption(), "Sample form");
  EXPECT_EQ(Form->Edit1->GetParent(), Form->Header);
  EXPECT_EQ(Form->Marker->GetParent(), Form->Body);
  EXPECT_EQ(Form->Body->GetControlCount(), 2);
  EXPECT_EQ(Form->OkButton->GetAction(), Module->ActSave);
  EXPECT_EQ(Form->OkButton->GetCaption(), "Save");  // taken from the action
  EXPECT_TRUE(Form->Edit1->GetOnEnter());
  EXPECT_FALSE(Form->Edit1->HandleAllocated());  // windows wait until shown
  EXPECT_EQ(Form->GetClientWidth(), 320);
  EXPECT_EQ(Form->GetClientHeight(), 240);
}

TEST_F(FormsTest, AlignedChildrenFillTheClientAreaAndAnchorsFollowResizing) {
  ShowForm();
  struct Row {
    TControl* Control;
    TRect Bounds;
  };
  for (const Row& r : std::vector<Row>{{Form->Header, Bounds(0, 0, 320, 40)},
                                       {Form->Footer, Bounds(0, 200, 320, 40)},
                                       {Form->Side, Bounds(0, 40, 60, 160)},
                                       {Form->Body, Bounds(60, 40, 260, 160)},
                                       {Form->OkButton, Bounds(232, 8, 80, 24)}})
    EXPECT_EQ(r.Control->GetBoundsRect(), r.Bounds) << r.Control->GetName();
  Form->SetClientWidth(420);
  Form->SetClientHeight(300);
  EXPECT_EQ(Form->Footer->GetBoundsRect(), Bounds(0, 260, 420, 40));
  EXPECT_EQ(Form->Body->GetBoundsRect(), Bounds(60, 40, 360, 220));
  EXPECT_EQ(Form->OkButton->GetBoundsRect(), Bounds(332, 8, 80, 24));  // kept to the right
}

// A client area smaller than the aligned children (a form made small, a window minimised) leaves
// the children that find no room empty, never of a negative size.
TEST_F(FormsTest, AlignedChildrenWithoutRoomAreEmptyNotNegative) {
  ShowForm();
  auto* picture = new TImage(Form);  // no window of its own to hold its size at nothing
  picture->SetParent(Form);
  picture->SetAlign(alClient);
  // A captioned form is held to the desktop's minimum tracking width, wider than the side panel;
  // a frameless one is made as small as asked.
  Form->SetBorderStyle(bsNone);
  Form->SetClientWidth(50);
  Form->SetClientHeight(30);
  const Integer width = Form->GetClientWidth();
  ASSERT_LT(width, 60) << "narrower than the side panel";
  struct Row {
    TControl* Control;
    TRect Bounds;
  };
  for (const Row& r : std::vector<Row>{{Form->Header, Bounds(0, 0, width, 40)},
                                       {Form->Footer, Bounds(0, -10, width, 40)},
                                       {Form->Side, Bounds(0, 40, 60, 0)},
                                       {Form->Body, Bounds(60, 40, 0, 0)},
                                       {picture, Bounds(60, 40, 0, 0)}})
    EXPECT_EQ(r.Control->GetBoundsRect(), r.Bounds) << r.Control->GetName();
}

TEST_F(FormsTest, FlippedChildrenMirrorForRightToLeftReading) {
  ShowForm();
  Form->FlipChildren(false);
  EXPECT_EQ(Form->Side->GetAlign(), alRight);
  EXPECT_EQ(Form->Side->GetBoundsRect(), Bounds(260, 40, 60, 160));
  EXPECT_EQ(Form->Body->GetBoundsRect(), Bounds(0, 40, 260, 160));
  EXPECT_EQ(Form->OkButton->GetBoundsRect(), Bounds(232, 8, 80, 24)) << "one level only";
  Form->FlipChildren(true);
  EXPECT_EQ(Form->Side->GetAlign(), alLeft);
  EXPECT_EQ(Form->OkButton->GetBoundsRect(), Bounds(8, 8, 80, 24)) << "the header's button too";
}

TEST_F(FormsTest, AFormMadeWhileTheProgramReadsRightToLeftReadsSoWithItsControls) {
  App->SetBiDiMode(bdRightToLeft);
  TSampleForm* rightToLeft = nullptr;
  App->CreateForm(rightToLeft);
  App->SetBiDiMode(bdLeftToRight);
  EXPECT_TRUE(rightToLeft->UseRightToLeftReading());
  EXPECT_TRUE(rightToLeft->Edit1->UseRightToLeftReading()) << "through the header it lies on";
  EXPECT_FALSE(Form->UseRightToLeftReading()) << "a form made before keeps its order";
  TSampleForm* leftToRight = nullptr;
  App->CreateForm(leftToRight);
  EXPECT_FALSE(leftToRight->Edit1->UseRightToLeftReading());
}

// A child that grew past a scrolling form's client area gives it scroll bars; shrunk back to fit
// the area without them, the bars go again (judged on the area they leave, they would stay).
TEST_F(FormsTest, AutoScrollBarsGoAgainWhenTheChildrenFitWithoutThem) {
  TForm* f = TForm::CreateNew(App.get());
  f->SetBorderStyle(bsNone);
  f->SetBounds(0, 0, 150, 70);
  auto* child = new TTestPanel(f);
  child->SetParent(f);
  f->Show();
  Pump();
  auto style = [&] { return DWORD(GetWindowLongPtr(f->GetHandle(), GWL_STYLE)); };
  child->SetBounds(1, 1, 200, 120);
  Pump();
  EXPECT_EQ(style() & (WS_HSCROLL | WS_VSCROLL), DWORD(WS_HSCROLL | WS_VSCROLL));
  child->SetBounds(1, 1, 148, 65);
  Pump();
  EXPECT_EQ(style() & (WS_HSCROLL | WS_VSCROLL), 0u) << "the child fits the area without bars";
  EXPECT_EQ(f->GetClientRect(), Rect(0, 0, 150, 70));
  child->SetBounds(1, 1, 130, 100);
  Pump();
  EXPECT_EQ(style() & (WS_HSCROLL | WS_VSCROLL), DWORD(WS_VSCROLL)) << "the child fits beside the vertical bar";
  child->SetBounds(1, 1, 148, 100);
  Pump();
  EXPECT_EQ(style() & (WS_HSCROLL | WS_VSCROLL), DWORD(WS_HSCROLL | WS_VSCROLL)) << "not beside it";
  delete f;
}

// A form made smaller (a maximized window restored) keeps its bottom and right aligned children at
// its edges: they never need scrolling, so no bar comes and the children fill the client area.
TEST_F(FormsTest, ChildrenAlignedToTheBottomOrRightNeverBringAScrollBar) {
  TForm* f = TForm::CreateNew(App.get());
  f->SetBorderStyle(bsNone);
  f->SetBounds(0, 0, 600, 400);
  TTestPanel* parts[4];
  const TAlign aligns[] = {alTop, alBottom, alRight, alClient};
  for (int i = 0; i < 4; ++i) {
    parts[i] = new TTestPanel(f);
    parts[i]->SetBounds(0, 0, 50, 30);
    parts[i]->SetAlign(aligns[i]);
    parts[i]->SetParent(f);
  }
  f->Show();
  Pump();
  f->SetBounds(0, 0, 300, 200);
  Pump();
  EXPECT_EQ(DWORD(GetWindowLongPtr(f->GetHandle(), GWL_STYLE)) & (WS_HSCROLL | WS_VSCROLL), 0u);
  EXPECT_EQ(parts[0]->GetBoundsRect(), Bounds(0, 0, 300, 30));
  EXPECT_EQ(parts[1]->GetBoundsRect(), Bounds(0, 170, 300, 30));
  EXPECT_EQ(parts[2]->GetBoundsRect(), Bounds(250, 30, 50, 140));
  EXPECT_EQ(parts[3]->GetBoundsRect(), Bounds(0, 30, 250, 140));
  delete f;
}

// Aligned controls made in code, in creation order with equal positions: each kind keeps the
// creation order, and the kinds fill in the order top, bottom, left, right, client.
// A panel that counts the system-colour notifications reaching it.
class TColorListener : public TTestPanel {
public:
  using TTestPanel::TTestPanel;
  int Heard = 0;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CM_SYSCOLORCHANGE) ++Heard;
    TTestPanel::WndProc(Message);
  }
};

TEST_F(FormsTest, ASystemColourChangeTellsEveryControlInsideTheFormOnce) {
  TForm* f = TForm::CreateNew(App.get());
  f->SetBounds(0, 0, 300, 200);
  auto* outer = new TColorListener(f);
  outer->SetParent(f);
  auto* inner = new TColorListener(f);
  inner->SetParent(outer);
  f->Show();
  Pump();
  BroadcastSettingChange(WM_SYSCOLORCHANGE);
  Pump();
  EXPECT_EQ(outer->Heard, 1);
  EXPECT_EQ(inner->Heard, 1);
}

// A panel that, once it has its window, lays a companion control on its parent, as a list box
// lays its scroll bars over its parent.
class TCompanionLayer : public TTestPanel {
public:
  using TTestPanel::TTestPanel;
  TTestPanel* Companion = nullptr;

protected:
  void CreateWnd() override {
    TTestPanel::CreateWnd();
    if (Companion) return;
    Companion = new TTestPanel(GetOwner());
    Companion->SetParent(GetParent());
  }
};

TEST_F(FormsTest, AChildPlacedWhileItsParentShowsItsChildrenIsShownToo) {
  TForm* f = TForm::CreateNew(App.get());
  f->SetBounds(0, 0, 300, 200);
  auto* layer = new TCompanionLayer(f);
  layer->SetParent(f);
  f->Show();
  Pump();
  ASSERT_NE(layer->Companion, nullptr);
  EXPECT_TRUE(layer->Companion->GetShowing());
  ASSERT_TRUE(layer->Companion->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(layer->Companion->GetHandle()));
}

TEST_F(FormsTest, AlignmentOrderOfControlsMadeInCode) {
  TForm* f = TForm::CreateNew(App.get());
  f->SetBounds(0, 0, 300, 200);
  f->SetBorderStyle(bsNone);
  struct Case {
    TAlign Align;
    int Size;
    TRect Expected;
  };
  const std::vector<Case> cases = {{alTop, 20, Bounds(0, 0, 300, 20)},      {alTop, 30, Bounds(0, 20, 300, 30)},
                                   {alBottom, 25, Bounds(0, 175, 300, 25)}, {alLeft, 40, Bounds(0, 50, 40, 125)},
                                   {alRight, 50, Bounds(250, 50, 50, 125)}, {alClient, 0, Bounds(40, 50, 210, 125)}};
  f->DisableAlign();
  std::vector<TTestPanel*> panels;
  for (const Case& c : cases) {
    auto* p = new TTestPanel(f);
    p->SetBounds(0, 0, c.Size ? c.Size : 10, c.Size ? c.Size : 10);
    p->SetAlign(c.Align);
    p->SetParent(f);
    panels.push_back(p);
  }
  f->EnableAlign();
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(panels[i]->GetBoundsRect(), cases[i].Expected) << i;
}

TEST_F(FormsTest, ConstraintsLimitEverySizeChange) {
  auto* p = new TTestPanel(Form);
  p->SetParent(Form->Body);
  p->GetConstraints()->SetMaxWidth(50);
  p->GetConstraints()->SetMinHeight(20);
  struct Case {
    int W, H, ExpectW, ExpectH;
  };
  for (Case c : {Case{80, 10, 50, 20}, Case{30, 40, 30, 40}, Case{50, 19, 50, 20}}) {
    p->SetBounds(0, 0, c.W, c.H);
    EXPECT_EQ(p->GetWidth(), c.ExpectW);
    EXPECT_EQ(p->GetHeight(), c.ExpectH);
  }
}

// A form sized below what its frame can show, in code, keeps its tracking sizes: the desktop's,
// or its own constraints; the form's bounds are the window's. A form without a frame keeps any
// size, as a popup does.
TEST_F(FormsTest, AFormIsNeverSizedBelowItsMinimum) {
  ShowForm();
  const int leastW = GetSystemMetrics(SM_CXMINTRACK), leastH = GetSystemMetrics(SM_CYMINTRACK);
  auto expectBounds = [this](int W, int H) {
    EXPECT_EQ(Form->GetWidth(), W);
    EXPECT_EQ(Form->GetHeight(), H);
    RECT r;
    GetWindowRect(Form->GetHandle(), &r);
    EXPECT_EQ(r.Right - r.Left, W);
    EXPECT_EQ(r.Bottom - r.Top, H);
  };
  Form->SetHeight(-30);
  expectBounds(Form->GetWidth(), leastH);
  Form->SetBounds(10, 10, 5, 5);
  expectBounds(leastW, leastH);
  Form->GetConstraints()->SetMinHeight(100);
  Form->SetHeight(40);
  expectBounds(leastW, 100);
  Form->GetConstraints()->SetMinHeight(0);
  Form->SetBorderStyle(bsNone);
  Form->SetBounds(10, 10, 5, 5);
  expectBounds(5, 5);
}

// A panel that scales what it holds, as a control read from a description made for another font
// does.
class TScalingPanel : public TTestPanel {
  VCL_DECLARE_CLASS(TScalingPanel, TTestPanel)
public:
  using TTestPanel::TTestPanel;
  using TWinControl::ScaleControls;
};
VCL_IMPLEMENT_CLASS(TScalingPanel)

TEST_F(FormsTest, ScalingTheChildrenLeavesTheControlItselfAsItIs) {
  auto* p = new TScalingPanel(Form);
  p->SetParent(Form->Body);
  p->SetParentFont(false);
  p->GetFont()->SetSize(10);
  p->SetBounds(10, 10, 100, 80);
  auto* own = new TTestShape(Form);
  own->SetParent(p);
  own->SetBounds(10, 20, 30, 40);
  own->SetParentFont(false);
  own->GetFont()->SetSize(8);
  auto* inherits = new TTestShape(Form);
  inherits->SetParent(p);
  inherits->SetBounds(2, 4, 6, 8);
  p->ScaleControls(3, 2);
  EXPECT_EQ(own->GetBoundsRect(), TRect(15, 30, 60, 90));
  EXPECT_EQ(own->GetFont()->GetSize(), 12);
  EXPECT_EQ(inherits->GetBoundsRect(), TRect(3, 6, 12, 18));
  EXPECT_EQ(inherits->GetFont()->GetSize(), 10) << "a parent's font is not scaled twice";
  EXPECT_EQ(p->GetBoundsRect(), TRect(10, 10, 110, 90));
  EXPECT_EQ(p->GetFont()->GetSize(), 10);
}

// The client area of a control that has no window yet comes from its style alone: asking for it
// makes no window, not even when the control's parent has no parent window to be made in.
TEST_F(FormsTest, TheClientAreaOfAControlWithoutAWindowMakesNoWindows) {
  auto* outer = new TTestPanel(Form);
  outer->SetBounds(0, 0, 100, 80);
  auto* inner = new TPanel(Form);
  inner->SetParent(outer);
  inner->SetBounds(10, 10, 60, 40);
  inner->SetBorderStyle(bsSingle);
  inner->SetCtl3D(false);
  EXPECT_EQ(inner->GetClientRect(), TRect(0, 0, 58, 38));
  EXPECT_FALSE(inner->HandleAllocated());
  EXPECT_FALSE(outer->HandleAllocated());
  outer->SetParent(Form->Body);
  inner->HandleNeeded();
  EXPECT_TRUE(outer->HandleAllocated()) << "the parent's window is made first";
  EXPECT_EQ(GetParent(inner->GetHandle()), outer->GetHandle());
}

TEST_F(FormsTest, TabAndShiftTabWalkTheTabOrderWithEnterAndExit) {
  ShowForm();
  EXPECT_EQ(Form->GetActiveControl(), Form->Edit1);
  EXPECT_TRUE(Form->Edit1->Focused());
  Form->FocusLog.clear();
  Key(VK_TAB);
  EXPECT_TRUE(Form->OkButton->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(Form->Edit2->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(Form->Edit1->Focused());
  ShiftKey(VK_TAB);
  EXPECT_TRUE(Form->Edit2->Focused());
  EXPECT_EQ(Form->FocusLog, (std::vector<String>{"exit Edit1", "enter OkButton", "exit OkButton", "enter Edit2",
                                                 "exit Edit2", "enter Edit1", "exit Edit1", "enter Edit2"}));
  EXPECT_EQ(Screen->GetActiveControl(), Form->Edit2);
}

TEST_F(FormsTest, AFocusMoveMadeInOnExitWinsAndTheOtherIsRefused) {
  ShowForm();
  Form->Edit2->SetFocus();
  Form->Edit2->SetOnExit(TNotifyEvent::FromFunction([&](TObject*) { Form->Edit2->SetFocus(); }));
  Key(VK_TAB);  // towards Edit1: Edit2's exit handler keeps the focus
  EXPECT_TRUE(Form->Edit2->Focused());
  EXPECT_EQ(Form->GetActiveControl(), Form->Edit2);
  EXPECT_EQ(Form->GetFocusedControl(), Form->Edit2);
}

// The focus comes back to the control it is moving to before the move is over: the exit handler
// of the control it leaves shows a message box, and the form, active again, focuses its active
// control. That control handles its focus then (here it passes it on), as on any arrival.
TEST_F(FormsTest, AFocusReturningDuringItsOwnMoveIsHandledByTheControl) {
  ShowForm();
  auto* outer = new TFocusPassingPanel(Form);
  outer->SetParent(Form->Side);
  outer->SetBounds(5, 5, 50, 60);
  auto* inner = new TTestPanel(Form);
  inner->SetParent(outer);
  inner->SetBounds(5, 5, 40, 20);
  outer->Inner = inner;
  Pump();
  ASSERT_TRUE(Form->Edit1->Focused());
  TDialogScript script;
  script.ClickMessageBox(IDOK);
  Form->Edit1->SetOnExit(
      TNotifyEvent::FromFunction([&](TObject*) { MessageBox(Form->GetHandle(), "Check the value", "Orders", MB_OK); }));
  outer->SetFocus();
  Pump();
  EXPECT_EQ(script.GetBoxes().size(), 1u);
  EXPECT_TRUE(script.GetFailures().empty());
  EXPECT_TRUE(inner->Focused()) << "the control that got the focus back did not hand it on";
  EXPECT_EQ(Form->GetActiveControl(), inner);
  EXPECT_EQ(Form->GetFocusedControl(), inner);
}

// A form that comes back (after a modal message box, after another form) gives the focus straight
// back to its active control: the control is not left and entered again, so its exit handler
// (an editor validating its value) does not run for a mere change of window.
TEST_F(FormsTest, AFormComingBackRefocusesItsControlWithoutLeavingIt) {
  ShowForm();
  Form->Edit2->SetFocus();
  Pump();
  Form->FocusLog.clear();
  TDialogScript script;
  script.ClickMessageBox(IDOK);
  MessageBox(Form->GetHandle(), "Saved", "Orders", MB_OK);
  Pump();
  EXPECT_EQ(script.GetBoxes().size(), 1u);
  EXPECT_TRUE(script.GetFailures().empty());
  EXPECT_TRUE(Form->Edit2->Focused());
  EXPECT_EQ(Form->GetFocusedControl(), Form->Edit2);

  TForm* other = TForm::CreateNew(App.get());
  other->SetBounds(500, 50, 200, 150);
  other->Show();
  Pump();
  ASSERT_FALSE(Form->Edit2->Focused());
  Click(Form, 5, 5);  // the form's background: the form comes back
  EXPECT_TRUE(Form->Edit2->Focused());
  EXPECT_TRUE(Form->FocusLog.empty()) << Form->FocusLog.front();
}

TEST_F(FormsTest, SetFocusOnAHiddenControlRaises) {
  ShowForm();
  Form->Edit2->SetVisible(false);
  EXPECT_THROW(Form->Edit2->SetFocus(), EInvalidOperation);
  EXPECT_FALSE(Form->Edit2->CanFocus());
}

// A form still hidden is given the control it focuses as it shows; a hidden control still is not.
TEST_F(FormsTest, AHiddenFormTakesItsActiveControlBeforeShowing) {
  EXPECT_TRUE(Form->Edit2->CanFocus());
  Form->SetActiveControl(Form->Edit2);
  ShowForm();
  EXPECT_TRUE(Form->Edit2->Focused());
  Form->Hide();
  Form->Edit2->SetVisible(false);
  EXPECT_FALSE(Form->Edit2->CanFocus());
  EXPECT_THROW(Form->SetActiveControl(Form->Edit2), EInvalidOperation);
}

// A form shown behind another is focused as a whole: its active control gets the keyboard.
TEST_F(FormsTest, SetFocusOnAFormActivatesIt) {
  EXPECT_THROW(Form->SetFocus(), EInvalidOperation) << "hidden";
  Form->SetActiveControl(Form->Edit2);
  ShowForm();
  TForm* other = TForm::CreateNew(App.get());
  other->SetBounds(500, 50, 200, 150);
  other->Show();
  Pump();
  ASSERT_FALSE(Form->GetActive());
  Form->SetFocus();
  Pump();
  EXPECT_TRUE(Form->GetActive());
  EXPECT_TRUE(Form->Edit2->Focused());
  Form->SetFocus();
  EXPECT_TRUE(Form->Edit2->Focused()) << "an active form stays as it is";
}

TEST_F(FormsTest, EnterClicksTheDefaultControlAndArrowsMoveAmongSiblings) {
  ShowForm();
  Key(VK_RETURN);
  EXPECT_EQ(Form->Clicks, 1);
  EXPECT_EQ(Module->Saved, 0);  // OnClick of its own wins over the action
  Form->OkButton->SetOnClick(nullptr);
  Key(VK_RETURN);
  EXPECT_EQ(Module->Saved, 1);
}

TEST_F(FormsTest, ActionsUpdateTheirControlsWhileIdle) {
  ShowForm();
  EXPECT_TRUE(Form->OkButton->GetEnabled());
  Module->CanSave = false;
  RunIdle();
  EXPECT_FALSE(Module->ActSave->GetEnabled());
  EXPECT_FALSE(Form->OkButton->GetEnabled());
  Module->CanSave = true;
  RunIdle();
  EXPECT_TRUE(Form->OkButton->GetEnabled());
}

TEST_F(FormsTest, AnActionListPublishesItsImagesAndForgetsThemWhenTheyGo) {
  auto* images = new TCustomImageList(Form);
  Module->ActionList1->SetImages(images);
  EXPECT_EQ(GetObjectProp(Module->ActionList1, "Images"), images);
  delete images;
  EXPECT_EQ(Module->ActionList1->GetImages(), nullptr);
  EXPECT_EQ(GetObjectProp(Module->ActionList1, "Images"), nullptr);
}

TEST_F(FormsTest, NestedModalFormsReturnTheirResultsAndDisableTheOthers) {
  ShowForm();
  TForm* outer = TForm::CreateNew(App.get());
  TForm* inner = TForm::CreateNew(App.get());
  bool mainDisabledInside = false, outerDisabledInside = false;
  TModalResult innerResult = mrNone;
  // The user's answers arrive while the loops wait: the outer form opens the inner one, whose
  // answer becomes the outer form's.
  App->SetOnIdle(TIdleEvent::FromFunction([&](TObject*, bool&) {
    if (inner->GetFormState().Contains(fsModal)) {
      mainDisabledInside = !IsWindowEnabled(Form->GetHandle());
      outerDisabledInside = !IsWindowEnabled(outer->GetHandle());
      inner->SetModalResult(mrOk);
    } else if (outer->GetFormState().Contains(fsModal) && innerResult == mrNone) {
      innerResult = inner->ShowModal();
      outer->SetModalResult(innerResult == mrOk ? mrYes : mrNo);
    }
  }));
  EXPECT_EQ(outer->ShowModal(), mrYes);
  EXPECT_EQ(innerResult, mrOk);
  EXPECT_TRUE(mainDisabledInside);
  EXPECT_TRUE(outerDisabledInside);
  EXPECT_TRUE(IsWindowEnabled(Form->GetHandle()));
  EXPECT_FALSE(outer->GetVisible());
  EXPECT_THROW({ Form->ShowModal(); }, EInvalidOperation);  // already showing
}

// A program that made no application (one that only loads designs, say) has no loop to run a
// modal form in.
TEST_F(VclTest, WithoutAnApplicationShowModalRaisesAndShowsNothing) {
  App.reset();
  std::unique_ptr<TForm> form(TForm::CreateNew(nullptr));
  EXPECT_RAISES(form->ShowModal(), EInvalidOperation, "Cannot show a modal window without an application");
  EXPECT_FALSE(form->GetVisible());
  EXPECT_FALSE(form->GetFormState().Contains(fsModal));
}

// A dialog shown modally over a form that is freed afterwards (an add dialog used from a list
// that is created per use) keeps its window and what its controls hold.
TEST_F(FormsTest, AFormShownModallyOutlivesTheFormItWasShownOver) {
  ShowForm();
  TForm* list = TForm::CreateNew(App.get());
  TForm* dialog = TForm::CreateNew(App.get());
  auto* roles = new TComboBox(dialog);
  roles->SetParent(dialog);
  roles->SetStyle(csDropDownList);
  for (const char* role : {"计算机管理员", "操作员", "浏览员"}) roles->GetItems()->Add(role);
  HWND ownerInside = nullptr;
  App->SetOnIdle(TIdleEvent::FromFunction([&](TObject*, bool&) {
    if (dialog->GetFormState().Contains(fsModal)) {
      ownerInside = GetWindow(dialog->GetHandle(), GW_OWNER);
      dialog->SetModalResult(mrOk);
    } else if (list->GetFormState().Contains(fsModal) && !ownerInside) {
      dialog->ShowModal();
      list->SetModalResult(mrOk);
    }
  }));
  list->ShowModal();
  App->SetOnIdle(nullptr);
  EXPECT_EQ(ownerInside, list->GetHandle());
  HWND kept = dialog->GetHandle();
  delete list;
  EXPECT_TRUE(IsWindow(kept));
  EXPECT_EQ(roles->GetItems()->GetCount(), 3);
  EXPECT_EQ(roles->GetItems()->IndexOf("操作员"), 1);
  EXPECT_EQ(roles->GetItems()->IndexOf("访客"), -1);
}

// The desktop's activation moving between the program's windows (showing one, a click on
// another) tells the forms, once per change; switching to another program does not; a modal run
// tells its form once at its start and once at its end.
TEST_F(FormsTest, ActivationByTheDesktopFiresActivateAndDeactivateOnce) {
  std::vector<String> log;
  auto watch = [&](TForm* f, const String& name) {
    f->SetOnActivate(TNotifyEvent::FromFunction([&log, name](TObject*) { log.push_back("activate " + name); }));
    f->SetOnDeactivate(TNotifyEvent::FromFunction([&log, name](TObject*) { log.push_back("deactivate " + name); }));
  };
  watch(Form, "main");
  TForm* other = TForm::CreateNew(App.get());
  watch(other, "other");
  other->SetBounds(500, 50, 200, 150);
  ShowForm();
  other->Show();
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"activate main", "deactivate main", "activate other"}));
  log.clear();
  Click(Form, 5, 5);
  EXPECT_EQ(log, (std::vector<String>{"deactivate other", "activate main"}));
  log.clear();
  NotifyAppDeactivated();
  Pump();
  EXPECT_TRUE(log.empty());
  other->Hide();
  other->Show();
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"activate other"})) << "a form shown again is activated afresh";

  log.clear();
  TForm* dialog = TForm::CreateNew(App.get());
  watch(dialog, "dialog");
  App->SetOnIdle(TIdleEvent::FromFunction([&](TObject*, bool&) { dialog->SetModalResult(mrOk); }));
  dialog->ShowModal();
  App->SetOnIdle({});
  EXPECT_EQ(std::count(log.begin(), log.end(), "activate dialog"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "deactivate dialog"), 1);
  for (TForm* f : {static_cast<TForm*>(Form), other, dialog}) {
    f->SetOnActivate({});
    f->SetOnDeactivate({});
  }
}

TEST_F(FormsTest, CloseFollowsCloseQueryAndTheCloseAction) {
  struct Case {
    bool Allow;
    TCloseAction Action;
    bool VisibleAfter, FreedAfter;
  };
  for (Case c : {Case{false, caHide, true, false}, Case{true, caNone, true, false}, Case{true, caHide, false, false},
                 Case{true, caFree, false, true}}) {
    TSampleForm* f = nullptr;
    App->CreateForm(f);  // not the main form
    bool destroyed = false;
    f->SetOnDestroy(TNotifyEvent::FromFunction([&](TObject*) { destroyed = true; }));
    f->Show();
    f->AllowClose = c.Allow;
    f->CloseWith = c.Action;
    f->Close();
    Pump();
    EXPECT_EQ(destroyed, c.FreedAfter) << c.Allow << c.Action;
    if (!destroyed) {
      EXPECT_EQ(f->GetVisible(), c.VisibleAfter) << c.Allow << c.Action;
      delete f;
    }
  }
  EXPECT_FALSE(App->GetTerminated());
  ShowForm();
  Form->Close();  // the main form: the application ends
  Pump();
  EXPECT_TRUE(App->GetTerminated());
}

// A modal form whose close fails (its OnCloseQuery or its OnClose raises, as a save on the way
// out that did not succeed) stays open and modal, and the error is shown like any other; the next
// close that succeeds ends the run.
TEST_F(FormsTest, AModalFormWhoseCloseRaisesStaysOpenWithTheErrorShown) {
  ShowForm();
  for (bool inQuery : {true, false}) {
    SCOPED_TRACE(inQuery ? "OnCloseQuery" : "OnClose");
    Boxes.clear();
    TForm* dialog = TForm::CreateNew(App.get());
    int closes = 0;
    auto close = [&] {
      if (++closes == 1) throw Exception("The line could not be saved");
    };
    if (inQuery)
      dialog->SetOnCloseQuery(TCloseQueryEvent::FromFunction([&](TObject*, bool&) { close(); }));
    else
      dialog->SetOnClose(TCloseEvent::FromFunction([&](TObject*, TCloseAction&) { close(); }));
    bool openAfterFailure = false;
    int idles = 0;
    App->SetOnIdle(TIdleEvent::FromFunction([&](TObject*, bool&) {
      if (++idles == 2) openAfterFailure = dialog->GetVisible() && dialog->GetFormState().Contains(fsModal);
      if (idles <= 2) PostMessage(dialog->GetHandle(), WM_CLOSE, 0, 0);  // its close box, twice
    }));
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    App->SetOnIdle(nullptr);
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(openAfterFailure);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "The line could not be saved.");
    EXPECT_FALSE(dialog->GetVisible());
    EXPECT_TRUE(IsWindowEnabled(Form->GetHandle()));
    delete dialog;
  }
}

// A show or hide handler that raises (a list whose query fails as its form shows) stops the show
// or the hide with its error: the form stays as it was, its Visible agreeing with its window, and
// the next show or hide is made afresh.
TEST_F(FormsTest, AFormWhoseShowOrHideHandlerRaisesStaysAsItWas) {
  ShowForm();
  TForm* list = TForm::CreateNew(App.get());
  int failures = 0;
  auto fail = TNotifyEvent::FromFunction([&](TObject*) {
    if (++failures == 1) throw Exception("The list could not be read");
  });
  for (bool onShow : {true, false}) {
    SCOPED_TRACE(onShow ? "OnShow" : "OnHide");
    failures = 0;
    list->SetOnShow(onShow ? fail : TNotifyEvent());
    list->SetOnHide(onShow ? TNotifyEvent() : fail);
    if (onShow) {
      EXPECT_RAISES(list->Show(), Exception, "The list could not be read");
    } else {
      list->Show();
      EXPECT_RAISES(list->Hide(), Exception, "The list could not be read");
    }
    EXPECT_EQ(list->GetVisible(), !onShow);
    EXPECT_EQ(bool(IsWindowVisible(list->GetHandle())), !onShow);
    list->Show();
    EXPECT_TRUE(list->GetVisible());
    EXPECT_TRUE(IsWindowVisible(list->GetHandle()));
    list->Hide();
    EXPECT_FALSE(list->GetVisible());
    EXPECT_FALSE(IsWindowVisible(list->GetHandle()));
    EXPECT_EQ(failures, 2);
  }
  delete list;
}

// A modal form whose show handler raises is not run: the error leaves ShowModal with the form
// hidden, not modal and the other windows enabled again, and the next ShowModal runs it.
TEST_F(FormsTest, AModalFormWhoseShowHandlerRaisesIsNotRunAndCanBeShownAgain) {
  ShowForm();
  TForm* dialog = TForm::CreateNew(App.get());
  int shows = 0;
  dialog->SetOnShow(TNotifyEvent::FromFunction([&](TObject*) {
    if (++shows == 1) throw Exception("The list could not be read");
  }));
  bool shownInLoop = false;
  App->SetOnIdle(TIdleEvent::FromFunction([&](TObject*, bool&) {
    shownInLoop = dialog->GetVisible() && IsWindowVisible(dialog->GetHandle());
    dialog->SetModalResult(mrOk);
  }));
  EXPECT_RAISES(dialog->ShowModal(), Exception, "The list could not be read");
  EXPECT_FALSE(dialog->GetVisible());
  EXPECT_FALSE(IsWindowVisible(dialog->GetHandle()));
  EXPECT_FALSE(dialog->GetFormState().Contains(fsModal));
  EXPECT_TRUE(IsWindowEnabled(Form->GetHandle()));
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  App->SetOnIdle(nullptr);
  EXPECT_TRUE(shownInLoop);
  EXPECT_EQ(shows, 2);
  delete dialog;
}

// A show handler that frees or hides its own form, an activate handler that frees it as it shows,
// and a hide, close or deactivate handler that frees it: the caller gets control back (a modal run
// ends with mrCancel, and does not wait for input once the form is hidden, closed or freed; one
// answered first keeps its answer), nothing of a freed or hidden form stays on screen, and the
// main form is enabled again.
TEST_F(FormsTest, AFormFreedOrHiddenByItsOwnShowOrHideHandlerGivesControlBack) {
  enum TOpen { Shown, ShownAndHidden, ShownAndClosed, Modal };
  struct Case {
    const char* Name;
    TOpen Open;
    std::function<void(TForm*)> Arrange;  // sets the handlers of the form
    TModalResult Result;                  // what ShowModal answers
    bool WaitsForTheUser;                 // whether the modal run goes idle, waiting for input
  };
  auto freeIt = [](TObject* Sender) { delete static_cast<TForm*>(Sender); };
  auto freeOnClose = [&](TForm* f) {
    f->SetOnClose(TCloseEvent::FromFunction([&](TObject* Sender, TCloseAction&) { freeIt(Sender); }));
  };
  auto freeOnCloseQuery = [&](TForm* f) {
    f->SetOnCloseQuery(TCloseQueryEvent::FromFunction([&](TObject* Sender, bool&) { freeIt(Sender); }));
  };
  auto onShow = [](std::function<void(TForm*)> Do) {
    return [Do](TForm* f) { f->SetOnShow(TNotifyEvent::FromFunction([f, Do](TObject*) { Do(f); })); };
  };
  const Case cases[] = {
      {"OnShow frees", Shown, onShow(freeIt), mrNone, false},
      {"OnShow hides", Shown, onShow([](TForm* f) { f->Hide(); }), mrNone, false},
      {"OnShow closes", Shown, onShow([](TForm* f) { f->Close(); }), mrNone, false},
      {"OnActivate frees", Shown, [&](TForm* f) { f->SetOnActivate(TNotifyEvent::FromFunction(freeIt)); }, mrNone,
       false},
      {"OnHide frees", ShownAndHidden, [&](TForm* f) { f->SetOnHide(TNotifyEvent::FromFunction(freeIt)); }, mrNone,
       false},
      {"OnCloseQuery frees", ShownAndClosed, freeOnCloseQuery, mrNone, false},
      {"OnClose frees", ShownAndClosed, freeOnClose, mrNone, false},
      {"modal, OnShow frees", Modal, onShow(freeIt), mrCancel, false},
      {"modal, OnShow hides", Modal, onShow([](TForm* f) { f->Hide(); }), mrCancel, false},
      {"modal, OnShow closes", Modal, onShow([](TForm* f) { f->Close(); }), mrCancel, false},
      {"modal, OnShow releases", Modal, onShow([](TForm* f) { f->Release(); }), mrCancel, false},
      {"modal, hidden once it runs", Modal,
       [](TForm* f) { f->SetOnActivate(TNotifyEvent::FromFunction([f](TObject*) { f->Hide(); })); }, mrCancel, false},
      {"modal, OnActivate frees", Modal, [&](TForm* f) { f->SetOnActivate(TNotifyEvent::FromFunction(freeIt)); },
       mrCancel, false},
      {"modal, OnCloseQuery frees", Modal, freeOnCloseQuery, mrCancel, true},
      {"modal, OnClose frees", Modal, freeOnClose, mrCancel, true},
      {"modal, OnDeactivate frees", Modal, [&](TForm* f) { f->SetOnDeactivate(TNotifyEvent::FromFunction(freeIt)); },
       mrOk, true},
      {"modal, OnHide frees", Modal, [&](TForm* f) { f->SetOnHide(TNotifyEvent::FromFunction(freeIt)); }, mrOk, true},
  };
  ShowForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* dialog = TForm::CreateNew(App.get());
    HWND window = dialog->GetHandle();
    TComponentLife life(dialog);
    c.Arrange(dialog);
    bool waited = false;
    App->SetOnIdle(TIdleEvent::FromFunction([&](TObject*, bool&) {
      if (!life.IsAlive() || !dialog->GetFormState().Contains(fsModal)) return;
      waited = true;
      dialog->SetModalResult(mrOk);
    }));
    if (c.Open == Modal) {
      EXPECT_EQ(dialog->ShowModal(), c.Result);
    } else {
      dialog->Show();
      if (c.Open == ShownAndHidden) dialog->Hide();
      if (c.Open == ShownAndClosed) dialog->Close();
    }
    Pump();
    App->SetOnIdle(nullptr);
    EXPECT_EQ(waited, c.WaitsForTheUser);
    EXPECT_FALSE(IsWindow(window) && IsWindowVisible(window));
    EXPECT_TRUE(IsWindowEnabled(Form->GetHandle()));
    if (life.IsAlive()) {
      EXPECT_FALSE(dialog->GetVisible());
      EXPECT_FALSE(dialog->GetFormState().Contains(fsModal));
      delete dialog;
    }
  }
}

// A show or hide handler that frees its form and then raises: the error reaches the caller of
// Show, ShowModal or Hide, and nothing of the freed form is touched or left on screen.
TEST_F(FormsTest, AShowOrHideHandlerThatFreesItsFormAndRaisesReachesTheCaller) {
  auto freeAndRaise = TNotifyEvent::FromFunction([](TObject* Sender) {
    delete static_cast<TForm*>(Sender);
    throw Exception("The list could not be read");
  });
  struct Case {
    const char* Name;
    std::function<void(TForm*)> Run;  // the call whose handler frees the form
  };
  const Case cases[] = {
      {"Show",
       [&](TForm* f) {
         f->SetOnShow(freeAndRaise);
         f->Show();
       }},
      {"ShowModal",
       [&](TForm* f) {
         f->SetOnShow(freeAndRaise);
         f->ShowModal();
       }},
      {"Hide",
       [&](TForm* f) {
         f->Show();
         f->SetOnHide(freeAndRaise);
         f->Hide();
       }},
  };
  ShowForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* dialog = TForm::CreateNew(App.get());
    HWND window = dialog->GetHandle();
    EXPECT_RAISES(c.Run(dialog), Exception, "The list could not be read");
    Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(IsWindowEnabled(Form->GetHandle()));
  }
}

TEST_F(FormsTest, ExceptionsInHandlersAreShownAndTheLoopGoesOn) {
  ShowForm();
  Form->Edit2->SetOnClick(TNotifyEvent::FromFunction([](TObject*) { throw EConvertError("'x' is not a number"); }));
  Form->Edit1->SetOnClick(TNotifyEvent::FromFunction([](TObject*) { Abort(); }));
  Click(Form->Edit2, 5, 5);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "'x' is not a number.");
  EXPECT_EQ(Boxes[0].Caption, App->GetTitle());
  EXPECT_EQ(Boxes[0].Flags, UINT(MB_OK | MB_ICONSTOP));
  Click(Form->Edit1, 5, 5);  // EAbort: silent
  EXPECT_EQ(Boxes.size(), 1u);
  Form->Edit2->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { Form->Clicks += 10; }));
  Click(Form->Edit2, 5, 5);  // the loop still runs
  EXPECT_EQ(Form->Clicks, 10);
  EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(FormsTest, GraphicControlsArePaintedOnTheirParent) {
  ShowForm();
  UpdateWindow(Form->GetHandle());
  UpdateWindow(Form->Body->GetHandle());
  EXPECT_EQ(ControlPixel(Form->Marker, 5, 5), 0xFF0000u);    // red (0xRRGGBB)
  EXPECT_EQ(ControlPixel(Form->Body, 100, 100), 0xFFFFFFu);  // the body's white
  Form->Marker->SetVisible(false);
  UpdateWindow(Form->Body->GetHandle());
  EXPECT_EQ(ControlPixel(Form->Body, 15, 15), 0xFFFFFFu);
  // The picture of the sample form for the documentation.
  Form->Marker->SetVisible(true);
  UpdateWindow(Form->Body->GetHandle());
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "vcl-sample-form.png"));
}

TEST_F(FormsTest, TheApplicationFollowsTheRegionalSettingsUntilToldNotTo) {
  EXPECT_TRUE(App->GetUpdateFormatSettings());
  App->SetUpdateFormatSettings(false);
  EXPECT_FALSE(Application->GetUpdateFormatSettings());
}

TEST_F(FormsTest, AFormMadeByCreateNewThroughItsClassReadsNoDescription) {
  std::unique_ptr<TObject> made(TCodeBuiltForm::StaticClass()->Create(App.get()));
  auto* form = dynamic_cast<TCodeBuiltForm*>(made.get());
  ASSERT_NE(form, nullptr) << "no description is looked for";
  EXPECT_FALSE(form->GetFormState().Contains(fsCreating));
  EXPECT_NE(Form->FindComponent("OkButton"), nullptr) << "a form class of its own still reads its description";
}

// A control that a click hides, moves or shrinks shows the form's own colour where it was: the
// form clips its controls, so it drew nothing there while the control covered it.
TEST_F(FormsTest, WhereAClickedAwayControlWasTheFormShows) {
  const struct {
    std::function<void(TControl*)> Act;
    const char* What;
  } cases[] = {
      {[](TControl* c) { c->SetVisible(false); }, "hidden"},
      {[](TControl* c) { c->SetLeft(150); }, "moved"},
      {[](TControl* c) { c->SetWidth(20); }, "shrunk"},
  };
  for (const auto& c : cases) {
    TForm* form = TForm::CreateNew(App.get());
    form->SetBounds(50, 50, 300, 200);
    form->SetColor(clYellow);
    auto* covering = new TTestPanel(form);
    covering->SetBounds(10, 10, 100, 60);
    covering->SetColor(clRed);
    covering->SetParent(form);
    auto* trigger = new TTestPanel(form);
    trigger->SetBounds(200, 120, 60, 30);
    trigger->SetParent(form);
    trigger->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { c.Act(covering); }));
    form->Show();
    Pump();
    ASSERT_EQ(WindowPixel(form->GetHandle(), 80, 40), 0xFF0000u) << c.What;
    Click(trigger, 10, 10);
    EXPECT_EQ(WindowPixel(form->GetHandle(), 80, 40), 0xFFFF00u) << c.What;
    delete form;
  }
}

// The screen's cursor shows over every window at once; set back to crDefault, the control under
// the mouse shows its own at once, not only when the mouse next moves.
TEST_F(FormsTest, TheScreensCursorShowsAndGoesAtOnce) {
  TForm* form = TForm::CreateNew(App.get());
  form->SetBorderStyle(bsNone);
  form->SetBounds(50, 50, 200, 100);
  auto* panel = New<TTestPanel>(form);
  panel->SetParent(form);
  panel->SetAlign(alClient);
  panel->SetCursor(crHandPoint);
  form->Show();
  Pump();
  InjectMouse(120, 90, TMouseAction::Move);
  Pump();
  ASSERT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
  Screen->SetCursor(crDefault);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
  delete form;
}

// The desktop ending the session asks the main form as closing it would: a person may keep the
// program (its close query refuses) and the session; where nobody may be asked (the system ends
// the program), a box its close query shows is not shown but takes its default answer, and the
// session's end ends the program.
TEST_F(FormsTest, TheEndOfTheSessionAsksTheMainFormAsClosingItWould) {
  ShowForm();
  ASSERT_EQ(App->GetMainForm(), Form);
  Form->AllowClose = false;
  EXPECT_FALSE(EndSession(false));
  Pump();
  EXPECT_FALSE(App->GetTerminated());

  Form->AllowClose = true;
  int answer = 0;
  Form->SetOnCloseQuery(TCloseQueryEvent::FromFunction([&](TObject*, bool& CanClose) {
    answer = Application->MessageBox("保存吗？", "询问", MB_YESNOCANCEL | MB_ICONQUESTION);
    CanClose = answer != IDCANCEL;
  }));
  Boxes.clear();
  EXPECT_TRUE(EndSession(true));
  EXPECT_TRUE(Boxes.empty()) << "nobody is asked";
  EXPECT_EQ(answer, IDYES);
  Pump();
  EXPECT_TRUE(App->GetTerminated());
}
