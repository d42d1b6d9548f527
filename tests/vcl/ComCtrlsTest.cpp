// The common controls of the class library, driven through injected input: tool bar and tool
// buttons, status bar, progress bar, up-down, date-time picker and month calendar, a form
// description round trip, and a screenshot of a form holding them.

#include "platform/classes/Filer.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "platform/vcl/ComCtrls.h"
#include "tests/Screenshots.h"
#include "tests/vcl/VclFixture.h"

// A pop-up menu stand-in that records where it was asked to show.
class TRecordingMenu : public TComponent, public IPopupMenu {
  VCL_DECLARE_CLASS(TRecordingMenu, TComponent)
public:
  explicit TRecordingMenu(TComponent* AOwner) : TComponent(AOwner) {}
  void Popup(Integer X, Integer Y, TControl* PopupComponent) override {
    Shown.push_back({X, Y});
    Sources.push_back(PopupComponent);
  }
  std::vector<TPoint> Shown;
  std::vector<TControl*> Sources;
};
VCL_IMPLEMENT_CLASS(TRecordingMenu)

using ComCtrlsTest = FormTest;

// ==== Tool bar ====================================================================================
class ToolBarTest : public ComCtrlsTest {
protected:
  TToolBar* Bar = nullptr;
  std::vector<String> Clicks;

  void SetUp() override {
    ComCtrlsTest::SetUp();
    Bar = Make<TToolBar>("ToolBar1", Form);
    Show();
  }
  // A button added after the others (a run-time button goes where its Left puts it).
  TToolButton* AddButton(const String& Name, TToolButtonStyle Style = tbsButton) {
    auto* b = new TToolButton(Form);
    b->SetName(Name);
    b->SetCaption(Name);
    b->SetStyle(Style);
    b->SetLeft(10000);
    b->SetParent(Bar);
    b->SetOnClick(TNotifyEvent::FromFunction([this, Name](TObject*) { Clicks.push_back(Name); }));
    Pump();
    return b;
  }
  LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) { return SendMessage(Bar->GetHandle(), Msg, W, L); }
  std::vector<String> Order() {
    std::vector<String> names;
    for (Integer i = 0; i < Bar->GetButtonCount(); ++i) names.push_back(Bar->GetItem(i)->GetName());
    return names;
  }
};

TEST_F(ToolBarTest, ButtonsSitSideBySideOverTheWindowsButtonsAndClicksFireOnClick) {
  TToolButton* a = AddButton("A");
  TToolButton* b = AddButton("B");
  TToolButton* c = AddButton("C");
  EXPECT_EQ(Order(), (std::vector<String>{"A", "B", "C"}));
  EXPECT_EQ(Send(TB_BUTTONCOUNT), 3);
  EXPECT_EQ(b->GetIndex(), 1);
  EXPECT_EQ(b->GetLeft(), a->GetLeft() + a->GetWidth());
  EXPECT_EQ(c->GetLeft(), b->GetLeft() + b->GetWidth());
  EXPECT_EQ(a->GetWidth(), Bar->GetButtonWidth());
  EXPECT_EQ(a->GetHeight(), Bar->GetButtonHeight());
  Click(b, 5, 5);
  Click(c, 5, 5);
  Click(b, 5, 5);
  EXPECT_EQ(Clicks, (std::vector<String>{"B", "C", "B"}));
}

TEST_F(ToolBarTest, DisabledAndHiddenButtonsDoNotClickAndHiddenOnesGiveUpTheirPlace) {
  TToolButton* a = AddButton("A");
  TToolButton* b = AddButton("B");
  TToolButton* c = AddButton("C");
  a->SetEnabled(false);
  Click(a, 5, 5);
  EXPECT_TRUE(Clicks.empty());
  EXPECT_FALSE(Send(TB_ISBUTTONENABLED, 0));
  b->SetVisible(false);
  Pump();
  EXPECT_TRUE(Send(TB_ISBUTTONHIDDEN, 1));
  EXPECT_EQ(c->GetLeft(), a->GetLeft() + a->GetWidth());
  Click(c, 5, 5);
  EXPECT_EQ(Clicks, (std::vector<String>{"C"}));
}

// Clicks on check buttons: plain ones toggle; grouped ones act as radio buttons that may (with
// AllowAllUp) all be up.
TEST_F(ToolBarTest, CheckButtonsAndGroups) {
  struct Case {
    bool Grouped, AllowAllUp;
    std::vector<int> Clicks;  // button indexes clicked in turn
    std::vector<bool> Down;   // Down of the three buttons afterwards
  };
  const Case cases[] = {
      {false, false, {0}, {true, false, false}},   {false, false, {0, 0}, {false, false, false}},
      {false, false, {0, 1}, {true, true, false}}, {true, false, {0, 1}, {false, true, false}},
      {true, false, {1, 1}, {false, true, false}}, {true, true, {1, 1}, {false, false, false}},
      {true, true, {2, 0}, {true, false, false}},
  };
  for (const Case& k : cases) {
    while (Bar->GetButtonCount() > 0) delete Bar->GetItem(0);
    std::vector<TToolButton*> buttons;
    for (const char* n : {"X", "Y", "Z"}) {
      TToolButton* b = AddButton(n, tbsCheck);
      b->SetGrouped(k.Grouped);
      b->SetAllowAllUp(k.AllowAllUp);
      buttons.push_back(b);
    }
    Pump();
    for (int i : k.Clicks) Click(buttons[size_t(i)], 5, 5);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(buttons[i]->GetDown(), k.Down[i])
          << "grouped " << k.Grouped << " all-up " << k.AllowAllUp << " button " << i;
      EXPECT_EQ(Send(TB_ISBUTTONCHECKED, i) != 0, k.Down[i]);
    }
  }
}

TEST_F(ToolBarTest, DownByTheProgramRaisesTheRestOfTheGroup) {
  TToolButton* a = AddButton("A", tbsCheck);
  TToolButton* b = AddButton("B", tbsCheck);
  a->SetGrouped(true);
  b->SetGrouped(true);
  a->SetDown(true);
  b->SetDown(true);
  EXPECT_FALSE(a->GetDown());
  EXPECT_TRUE(Send(TB_ISBUTTONCHECKED, 1));
  EXPECT_FALSE(Send(TB_ISBUTTONCHECKED, 0));
}

TEST_F(ToolBarTest, DropDownArrowShowsTheMenuBelowTheButtonAndTheBodyClicks) {
  auto* menu = new TRecordingMenu(Form);
  TToolButton* d = AddButton("D", tbsDropDown);
  d->SetDropdownMenu(menu);
  Pump();
  Click(d, d->GetWidth() - 4, 5);  // the arrow
  ASSERT_EQ(menu->Shown.size(), 1u);
  EXPECT_EQ(menu->Shown[0], d->ClientToScreen({0, d->GetHeight()}));
  EXPECT_EQ(menu->Sources[0], d);
  EXPECT_TRUE(Clicks.empty());
  Click(d, 4, 5);  // the body
  EXPECT_EQ(Clicks, (std::vector<String>{"D"}));
  EXPECT_EQ(menu->Shown.size(), 1u);
  delete menu;  // the button forgets it
  EXPECT_EQ(d->GetDropdownMenu(), nullptr);
  Click(d, d->GetWidth() - 4, 5);  // without a menu the arrow clicks
  EXPECT_EQ(Clicks, (std::vector<String>{"D", "D"}));
  EXPECT_THROW(d->SetDropdownMenu(Bar), EInvalidOperation);
}

TEST_F(ToolBarTest, CaptionsAndImagesReachTheWindow) {
  auto* images = new TCustomImageList(Form);
  images->SetWidth(16);
  images->SetHeight(16);
  TBitmap strip;
  strip.SetSize(48, 16);
  ASSERT_EQ(images->Add(&strip, nullptr), 0);
  TToolButton* a = AddButton("Open");
  a->SetImageIndex(2);
  Bar->SetImages(images);
  auto info = [&] {
    char text[64] = {};
    TBBUTTONINFO i;
    i.dwMask = TBIF_TEXT | TBIF_IMAGE | TBIF_BYINDEX;
    i.pszText = text;
    i.cchText = sizeof text;
    Send(TB_GETBUTTONINFO, 0, reinterpret_cast<LPARAM>(&i));
    return std::pair<String, int>(text, i.iImage);
  };
  EXPECT_EQ(info(), (std::pair<String, int>("", 2)));
  EXPECT_EQ(Send(TB_GETIMAGELIST), reinterpret_cast<LRESULT>(images));
  Bar->SetShowCaptions(true);
  EXPECT_EQ(info(), (std::pair<String, int>("Open", 2)));
  a->SetCaption("Save");
  EXPECT_EQ(info().first, "Save");
  delete images;
  EXPECT_EQ(Bar->GetImages(), nullptr);
  EXPECT_EQ(Send(TB_GETIMAGELIST), 0);
  EXPECT_EQ(info().second, I_IMAGENONE);
}

TEST_F(ToolBarTest, WrappingMakesRowsAndAutoSizeFollowsThem) {
  Bar->SetAutoSize(true);
  Bar->SetEdgeBorders({});
  std::vector<TToolButton*> buttons;
  for (const char* n : {"A", "B", "C", "D"}) buttons.push_back(AddButton(n));
  EXPECT_EQ(Bar->GetRowCount(), 1);
  EXPECT_EQ(Bar->GetHeight(), Bar->GetButtonHeight());
  buttons[1]->SetWrap(true);
  EXPECT_EQ(Bar->GetRowCount(), 2);
  EXPECT_EQ(buttons[2]->GetLeft(), 0);
  EXPECT_EQ(buttons[2]->GetTop(), Bar->GetButtonHeight());
  EXPECT_EQ(Bar->GetHeight(), 2 * Bar->GetButtonHeight());
  buttons[1]->SetWrap(false);
  Bar->SetAlign(alNone);
  Bar->SetWidth(2 * Bar->GetButtonWidth() + 5);  // room for two buttons a row
  Pump();
  EXPECT_EQ(Bar->GetRowCount(), 2);
  EXPECT_EQ(buttons[2]->GetTop(), Bar->GetButtonHeight());
  EXPECT_EQ(buttons[3]->GetLeft(), Bar->GetButtonWidth());
}

TEST_F(ToolBarTest, RunTimeButtonsGoWhereTheirPositionSaysAndMovesReorder) {
  AddButton("A");
  TToolButton* b = AddButton("B");
  AddButton("C");
  auto* first = new TToolButton(Form);  // Left 0: before everything
  first->SetName("First");
  first->SetParent(Bar);
  Pump();
  EXPECT_EQ(Order(), (std::vector<String>{"First", "A", "B", "C"}));
  b->SetLeft(0);  // moved by the program to the front
  Pump();
  EXPECT_EQ(Order(), (std::vector<String>{"B", "First", "A", "C"}));
  b->SetLeft(10000);
  Pump();
  EXPECT_EQ(Order(), (std::vector<String>{"First", "A", "C", "B"}));
  delete first;
  Pump();
  EXPECT_EQ(Order(), (std::vector<String>{"A", "C", "B"}));
  EXPECT_EQ(Send(TB_BUTTONCOUNT), 3);
  EXPECT_EQ(b->GetIndex(), 2);
}

TEST_F(ToolBarTest, OtherControlsAndSeparatorsTakeGapsOfTheirWidth) {
  TToolButton* a = AddButton("A");
  TToolButton* sep = AddButton("Sep", tbsSeparator);
  EXPECT_EQ(sep->GetWidth(), 8);
  auto* panel = new TTestPanel(Form);
  panel->SetName("Box");
  panel->SetBounds(10000, 0, 56, 20);
  panel->SetParent(Bar);
  TToolButton* c = AddButton("C");
  Pump();
  EXPECT_EQ(Order(), (std::vector<String>{"A", "Sep", "Box", "C"}));
  EXPECT_EQ(Bar->GetButton(2), nullptr);
  EXPECT_EQ(sep->GetLeft(), a->GetLeft() + a->GetWidth());
  EXPECT_EQ(panel->GetLeft(), sep->GetLeft() + 8);
  EXPECT_EQ(panel->GetWidth(), 56);
  EXPECT_EQ(c->GetLeft(), panel->GetLeft() + 56);
  panel->SetWidth(30);  // the gap follows the control
  Pump();
  EXPECT_EQ(c->GetLeft(), panel->GetLeft() + 30);
  Click(sep, 3, 3);
  EXPECT_TRUE(Clicks.empty());
}

// Right-to-left reading: the form mirrors its children, and the bar, which places its own, runs
// from its right edge leftwards in the same order (a split button's arrow on its left, a control
// on the bar mirrored inside); the window keeps the layout when it is made again, and a second
// flip turns the bar back.
TEST_F(ToolBarTest, AFlippedBarRunsFromTheRightEdgeAndASecondFlipTurnsItBack) {
  auto* menu = new TRecordingMenu(Form);
  TToolButton* a = AddButton("A");
  TToolButton* d = AddButton("D", tbsDropDown);
  d->SetDropdownMenu(menu);
  TToolButton* sep = AddButton("Sep", tbsSeparator);
  auto* box = new TTestPanel(Form);
  box->SetName("Box");
  box->SetBounds(10000, 0, 56, 20);
  box->SetParent(Bar);
  auto* inner = Make<TTestPanel>("Inner", box, TRect(2, 2, 12, 12));
  TToolButton* c = AddButton("C");
  const std::vector<TControl*> items{a, d, sep, box, c};
  auto rightEdges = [&] {
    std::vector<Integer> edges;
    for (TControl* item : items) edges.push_back(item->GetLeft() + item->GetWidth());
    return edges;
  };
  auto leftEdges = [&] {
    std::vector<Integer> edges;
    for (TControl* item : items) edges.push_back(item->GetLeft());
    return edges;
  };
  const std::vector<Integer> leftToRight = leftEdges();
  std::vector<Integer> mirrored;
  for (TControl* item : items) mirrored.push_back(Bar->GetClientWidth() - item->GetLeft());

  Form->FlipChildren(true);
  Pump();
  EXPECT_TRUE(Bar->IsMirrored());
  EXPECT_TRUE(GetWindowLong(Bar->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
  EXPECT_EQ(Order(), (std::vector<String>{"A", "D", "Sep", "Box", "C"}));
  EXPECT_EQ(rightEdges(), mirrored);
  EXPECT_EQ(inner->GetLeft(), 56 - 12);
  Click(c, 5, 5);
  Click(a, 5, 5);
  Click(d, d->GetWidth() - 4, 5);  // the body, right of the arrow
  EXPECT_EQ(Clicks, (std::vector<String>{"C", "A", "D"}));
  Click(d, 4, 5);  // the arrow
  EXPECT_EQ(menu->Shown.size(), 1u);
  EXPECT_EQ(Clicks.size(), 3u);

  Bar->SetFlat(true);  // a new window
  Pump();
  EXPECT_EQ(rightEdges(), mirrored);
  AddButton("Far");  // put at the far right: first in a mirrored bar
  EXPECT_EQ(Order(), (std::vector<String>{"Far", "A", "D", "Sep", "Box", "C"}));
  delete Bar->GetItem(0);
  Pump();

  Form->FlipChildren(true);
  Pump();
  EXPECT_FALSE(Bar->IsMirrored());
  EXPECT_FALSE(GetWindowLong(Bar->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
  EXPECT_EQ(leftEdges(), leftToRight);
  EXPECT_EQ(inner->GetLeft(), 2);
}

TEST_F(ToolBarTest, ButtonsHearTheirMouseEvents) {
  TToolButton* a = AddButton("A");
  std::vector<String> log;
  a->SetOnMouseUp(TMouseEvent::FromFunction([&](TObject* s, TMouseButton b, TShiftState, Integer x, Integer y) {
    log.push_back(String(b == mbRight ? "right" : "left") + " " + std::to_string(x) + "," + std::to_string(y));
  }));
  TPoint p = At(a, 6, 7);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  InjectMouse(p.X, p.Y, TMouseAction::RightDown);
  InjectMouse(p.X, p.Y, TMouseAction::RightUp);
  Pump();
  Click(a, 3, 4);
  EXPECT_EQ(log, (std::vector<String>{"right 6,7", "left 3,4"}));
  EXPECT_EQ(Clicks, (std::vector<String>{"A"}));
}

// A modal form disables the form under it: the mouse over that form's tool bar lights no button
// and clicks none, also after the modal form was moved by its caption, and a button lit before
// goes dark at the first move over its disabled form.
TEST_F(ToolBarTest, AFormBlockedByAModalFormLightsAndClicksNoButton) {
  Bar->SetFlat(true);
  TToolButton* a = AddButton("A");
  auto hot = [&] { return Send(TB_GETHOTITEM); };
  auto look = [&] { return WindowPixel(Bar->GetHandle(), a->GetLeft(), a->GetTop() + 5); };
  auto moveTo = [&](TPoint p) {
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    Pump();
  };
  moveTo(At(Bar, 5, Bar->GetHeight() + 20));  // a button made under the resting mouse would be lit
  uint32_t plain = look();
  moveTo(At(a, 5, 5));
  ASSERT_EQ(hot(), 0);
  ASSERT_NE(look(), plain);  // the lit button looks raised

  TForm* dialog = TForm::CreateNew(App.get());
  dialog->SetCaption("Order");
  dialog->SetBounds(200, 200, 240, 160);
  struct Seen {
    LRESULT Hot;
    uint32_t Look;
  };
  std::vector<Seen> seen;
  std::vector<TPoint> moved;
  bool answered = false;
  App->SetOnIdle(TIdleEvent::FromFunction([&](TObject*, bool&) {
    if (answered || !dialog->GetFormState().Contains(fsModal)) return;
    answered = true;
    moveTo(At(a, 6, 6));  // still over the button, now of a disabled form
    seen.push_back({hot(), look()});
    HWND h = dialog->GetHandle();
    TPoint grab = dialog->ScreenToClient({dialog->GetLeft() + 100, dialog->GetTop() + 10});
    Drag(h, POINT{grab.X, grab.Y}, POINT{grab.X + 60, grab.Y + 80});
    moved.push_back({dialog->GetLeft(), dialog->GetTop()});
    Drag(h, POINT{grab.X, grab.Y}, POINT{grab.X - 80, grab.Y - 80});  // the caption moved along
    moved.push_back({dialog->GetLeft(), dialog->GetTop()});
    moveTo(At(a, 5, 5));
    seen.push_back({hot(), look()});
    Click(a, 5, 5);
    moveTo(At(a, 7, 5));
    seen.push_back({hot(), look()});
    dialog->SetModalResult(mrOk);
  }));
  dialog->ShowModal();
  App->SetOnIdle({});
  ASSERT_TRUE(answered);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.Hot, -1);
    EXPECT_EQ(s.Look, plain);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(moved, (std::vector<TPoint>{{260, 280}, {180, 200}}));
  EXPECT_TRUE(Clicks.empty());
  moveTo(At(a, 5, 5));  // enabled again, the bar tracks the mouse as before
  EXPECT_EQ(hot(), 0);
}

// ==== Status bar ==================================================================================
class StatusBarTest : public ComCtrlsTest {
protected:
  TStatusBar* Bar = nullptr;
  void SetUp() override {
    ComCtrlsTest::SetUp();
    Bar = Make<TStatusBar>("StatusBar1", Form);
    Show();
  }
  String PartText(int Index) {
    char text[256] = {};
    SendMessage(Bar->GetHandle(), SB_GETTEXT, WPARAM(Index), reinterpret_cast<LPARAM>(text));
    return text;
  }
};

TEST_F(StatusBarTest, PanelsBecomeThePartsAndTheLastTakesTheRest) {
  EXPECT_EQ(Bar->GetAlign(), alBottom);
  EXPECT_EQ(Bar->GetTop() + Bar->GetHeight(), Form->GetClientHeight());
  EXPECT_EQ(Bar->GetWidth(), Form->GetClientWidth());
  for (int w : {140, 60, 150, 50}) Bar->GetPanels()->Add()->SetWidth(w);
  Bar->GetPanels()->GetItem(0)->SetText("operator");
  Bar->GetPanels()->GetItem(1)->SetText("clerk");
  Bar->GetPanels()->GetItem(1)->SetAlignment(taCenter);
  Bar->GetPanels()->GetItem(2)->SetAlignment(taRightJustify);
  Bar->GetPanels()->GetItem(2)->SetText("2024-05-06");
  int edges[8] = {};
  ASSERT_EQ(SendMessage(Bar->GetHandle(), SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)), 4);
  EXPECT_EQ(std::vector<int>(edges, edges + 4), (std::vector<int>{140, 200, 350, -1}));
  EXPECT_EQ(PartText(0), "operator");
  EXPECT_EQ(PartText(1), "\tclerk");
  EXPECT_EQ(PartText(2), "\t\t2024-05-06");
  Bar->GetPanels()->Delete(0);
  EXPECT_EQ(SendMessage(Bar->GetHandle(), SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)), 3);
  EXPECT_EQ(PartText(0), "\tclerk");
}

TEST_F(StatusBarTest, SimpleTextReplacesThePanelsWhileSimplePanelIsSet) {
  Bar->GetPanels()->Add()->SetText("panel");
  Bar->SetSimpleText("Ready");
  EXPECT_FALSE(SendMessage(Bar->GetHandle(), SB_ISSIMPLE, 0, 0));
  Bar->SetSimplePanel(true);
  EXPECT_TRUE(SendMessage(Bar->GetHandle(), SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(PartText(SB_SIMPLEID), "Ready");
  Bar->RecreateWnd();  // kept across a new window
  Pump();
  EXPECT_TRUE(SendMessage(Bar->GetHandle(), SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(PartText(SB_SIMPLEID), "Ready");
  EXPECT_EQ(PartText(0), "panel");
}

TEST_F(StatusBarTest, OwnerDrawnPanelsPaintThroughOnDrawPanel) {
  Bar->GetPanels()->Add()->SetWidth(100);
  TStatusPanel* drawn = Bar->GetPanels()->Add();
  drawn->SetStyle(psOwnerDraw);
  std::vector<std::pair<TStatusPanel*, TRect>> calls;
  Bar->SetOnDrawPanel(TDrawPanelEvent::FromFunction([&](TStatusBar* sb, TStatusPanel* p, const TRect& r) {
    calls.push_back({p, r});
    sb->GetCanvas()->GetBrush()->SetColor(clRed);
    sb->GetCanvas()->FillRect(r);
  }));
  Bar->Invalidate();
  Pump();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().first, drawn);
  TRect r = calls.back().second;
  EXPECT_GE(r.Left, 100);
  EXPECT_GT(r.GetWidth(), 0);
  FlushWindowSurfaces();
  RECT w{};
  GetWindowRect(Form->GetHandle(), &w);
  TPixelBuffer pixels = GetBitmapPixels(GetWindowSurface(Form->GetHandle()));
  TPoint inside = Bar->ClientToScreen({r.Left + 3, r.Top + 3});
  EXPECT_EQ(pixels.Bits[size_t(inside.Y - w.Top) * pixels.Stride + size_t(inside.X - w.Left)] & 0xFFFFFF, 0xFF0000u);
}

// ==== Progress bar ================================================================================
TEST_F(ComCtrlsTest, ProgressBarKeepsItsPositionInRangeAndSteps) {
  auto* bar = Make<TProgressBar>("Progress", Form);
  Show();
  struct Step {
    std::function<void()> Do;
    Integer Expected;
  };
  const Step steps[] = {
      {[&] { bar->SetPosition(30); }, 30},
      {[&] { bar->StepIt(); }, 40},
      {[&] { bar->StepBy(55); }, 95},
      {[&] { bar->StepIt(); }, 5},  // past the end it starts over, keeping the overshoot
      {[&] { bar->SetPosition(500); }, 100},
      {[&] {
         bar->SetMin(20);
         bar->SetPosition(0);
       },
       20},
      {[&] { bar->SetMax(50); }, 20},
      {[&] {
         bar->SetPosition(45);
         bar->SetMax(40);
       },
       40},
  };
  for (const Step& s : steps) {
    s.Do();
    EXPECT_EQ(bar->GetPosition(), s.Expected);
    EXPECT_EQ(SendMessage(bar->GetHandle(), PBM_GETPOS, 0, 0), s.Expected);
  }
  EXPECT_THROW(bar->SetMin(41), EInvalidOperation);
  EXPECT_EQ(bar->GetMin(), 20);
}

// ==== Up-down =====================================================================================
TEST_F(ComCtrlsTest, UpDownShowsItsPositionInTheAssociateAndStepsByClicks) {
  auto* buddy = Make<TTestPanel>("Buddy", Form);
  buddy->SetBounds(10, 10, 80, 24);
  auto* ud = Make<TUpDown>("UpDown1", Form);
  ud->SetMax(12);
  ud->SetIncrement(5);
  ud->SetPosition(3);
  ud->SetAssociate(buddy);
  Show();
  EXPECT_EQ(buddy->GetText(), "3");
  EXPECT_EQ(ud->GetLeft() + ud->GetWidth(), 90);  // docked inside the associate's right edge
  std::vector<String> log;
  ud->SetOnClick(
      TUDClickEvent::FromFunction([&](TObject*, TUDBtnType b) { log.push_back(b == btNext ? "next" : "prev"); }));
  bool allow = true;
  ud->SetOnChangingEx(TUDChangingEventEx::FromFunction([&](TObject*, bool& a, SmallInt v, TUpDownDirection d) {
    log.push_back("to " + std::to_string(v) + (d == updUp ? " up" : " down"));
    a = allow;
  }));
  Click(ud, 5, 3);  // upper arrow
  EXPECT_EQ(ud->GetPosition(), 8);
  Click(ud, 5, ud->GetHeight() - 3);
  EXPECT_EQ(ud->GetPosition(), 3);
  allow = false;
  Click(ud, 5, 3);
  EXPECT_EQ(ud->GetPosition(), 3);
  EXPECT_EQ(buddy->GetText(), "3");
  EXPECT_EQ(log, (std::vector<String>{"to 8 up", "next", "to 3 down", "prev", "to 8 up"}));
  ud->SetPosition(50);  // kept inside the range
  EXPECT_EQ(ud->GetPosition(), 12);
  EXPECT_EQ(buddy->GetText(), "12");
  EXPECT_THROW(ud->SetAssociate(ud), EInvalidOperation);
  delete buddy;
  EXPECT_EQ(ud->GetAssociate(), nullptr);
}

// ==== Date-time picker and month calendar =========================================================
TEST_F(ComCtrlsTest, DateTimePickerKeepsDateAndTimeApartAndTakesTypedFields) {
  auto* dtp = Make<TDateTimePicker>("Picker", Form);
  dtp->SetDateTime(EncodeDateTime(2024, 2, 29, 13, 45, 10, 0));
  dtp->SetDate(EncodeDate(2023, 12, 1) + 0.75);  // the time of day is kept
  EXPECT_EQ(dtp->GetDateTime(), EncodeDateTime(2023, 12, 1, 13, 45, 10, 0));
  dtp->SetTime(EncodeTime(8, 5, 0, 0) + 40000);  // the date is kept
  EXPECT_EQ(dtp->GetDateTime(), EncodeDateTime(2023, 12, 1, 8, 5, 0, 0));
  dtp->SetFormat("yyyy-MM-dd");
  int changes = 0;
  dtp->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  Show();
  SYSTEMTIME st;
  ASSERT_EQ(SendMessage(dtp->GetHandle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
  EXPECT_EQ(SystemTimeToDateTime(st), dtp->GetDateTime());
  dtp->SetFocus();
  InjectText("20310715");
  Pump();
  EXPECT_EQ(dtp->GetDateTime(), EncodeDateTime(2031, 7, 15, 8, 5, 0, 0));
  EXPECT_EQ(changes, 3);  // year, month, day
  dtp->SetMinDate(EncodeDate(2030, 1, 1));
  dtp->SetMaxDate(EncodeDate(2032, 1, 1));
  EXPECT_THROW(dtp->SetDate(EncodeDate(2029, 12, 31)), EDateTimeError);
  EXPECT_THROW(dtp->SetMaxDate(EncodeDate(2020, 1, 1)), EDateTimeError);
  EXPECT_EQ(dtp->GetDate(), EncodeDate(2031, 7, 15));
}

TEST_F(ComCtrlsTest, DateTimePickerCheckboxSaysWhetherThereIsAValue) {
  auto* dtp = Make<TDateTimePicker>("Picker", Form);
  dtp->SetShowCheckbox(true);
  dtp->SetChecked(false);
  Show();
  SYSTEMTIME st;
  EXPECT_EQ(SendMessage(dtp->GetHandle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_NONE);
  int changes = 0;
  dtp->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  Click(dtp, 8, dtp->GetHeight() / 2);  // the check box
  EXPECT_TRUE(dtp->GetChecked());
  EXPECT_EQ(changes, 1);
  dtp->SetKind(dtkTime);  // a new window keeps value and check state
  Pump();
  EXPECT_EQ(SendMessage(dtp->GetHandle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
}

TEST_F(ComCtrlsTest, DateTimePickerReportsDropDownAndCloseUp) {
  auto* dtp = Make<TDateTimePicker>("Picker", Form);
  std::vector<String> log;
  dtp->SetOnDropDown(TNotifyEvent::FromFunction([&](TObject*) { log.push_back("drop"); }));
  dtp->SetOnCloseUp(TNotifyEvent::FromFunction([&](TObject*) { log.push_back("close"); }));
  Show();
  dtp->SetFocus();
  Key(VK_F4);
  EXPECT_TRUE(dtp->GetDroppedDown());
  Key(VK_ESCAPE);
  EXPECT_FALSE(dtp->GetDroppedDown());
  EXPECT_EQ(log, (std::vector<String>{"drop", "close"}));
}

TEST_F(ComCtrlsTest, MonthCalendarDateFollowsTheUser) {
  auto* cal = Make<TMonthCalendar>("Calendar", Form);
  cal->SetDate(EncodeDate(2024, 1, 31) + 0.5);
  EXPECT_EQ(cal->GetDate(), EncodeDate(2024, 1, 31));
  cal->SetAutoSize(true);
  Show();
  SYSTEMTIME st;
  SendMessage(cal->GetHandle(), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
  EXPECT_EQ(SystemTimeToDateTime(st), EncodeDate(2024, 1, 31));
  RECT min{};
  SendMessage(cal->GetHandle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
  EXPECT_EQ(cal->GetWidth(), min.GetWidth());
  cal->SetFocus();
  Key(VK_RIGHT);
  EXPECT_EQ(cal->GetDate(), EncodeDate(2024, 2, 1));
  cal->SetMaxDate(EncodeDate(2024, 2, 10));
  EXPECT_THROW(cal->SetDate(EncodeDate(2024, 3, 1)), EDateTimeError);
}

// ==== Descriptions and screenshot =================================================================
TEST_F(ComCtrlsTest, FormDescriptionRoundTripKeepsTheControls) {
  // A description names its image list's class like any other component's.
  auto* images = new TImageList(Form);
  images->SetName("ImageList1");
  images->SetWidth(32);
  images->SetHeight(32);
  auto* bar = Make<TToolBar>("ToolBar1", Form);
  bar->SetImages(images);
  bar->SetButtonWidth(67);
  bar->SetButtonHeight(50);
  bar->SetShowCaptions(true);
  bar->SetFlat(true);
  for (const char* n : {"ToolButton1", "ToolButton2", "ToolButton3"}) {
    auto* b = new TToolButton(Form);
    b->SetName(n);
    b->SetLeft(10000);
    b->SetParent(bar);
    b->SetCaption(String("Caption of ") + n);
  }
  static_cast<TToolButton*>(bar->GetItem(1))->SetStyle(tbsDivider);
  static_cast<TToolButton*>(bar->GetItem(2))->SetVisible(false);
  auto* status = Make<TStatusBar>("StatusBar1", Form);
  for (int w : {140, 60}) status->GetPanels()->Add()->SetWidth(w);
  status->GetPanels()->GetItem(1)->SetBevel(pbRaised);
  auto* tree = Make<TTreeView>("Tree", Form);
  tree->SetAlign(alLeft);
  tree->SetHideSelection(false);
  tree->SetReadOnly(true);
  auto* dtp = Make<TDateTimePicker>("Picker", Form);
  dtp->SetDateTime(EncodeDateTime(2024, 5, 6, 7, 8, 9, 0));
  dtp->SetKind(dtkTime);
  auto* edit = Make<TTestPanel>("Edit1", Form);
  auto* ud = Make<TUpDown>("UpDown1", Form);
  ud->SetAssociate(edit);
  ud->SetMin(-5);
  ud->SetPosition(-2);
  auto* progress = Make<TProgressBar>("Progress", Form);
  progress->SetMax(250);
  progress->SetPosition(120);
  progress->SetSmooth(true);
  String text = WriteComponentToText(Form);

  TForm* copy = TForm::CreateNew(App.get());
  ReadComponentFromText(text, copy);
  String expected = text;
  expected.replace(0, String("object Form1").size(), "object " + copy->GetName());  // the name was taken
  EXPECT_EQ(WriteComponentToText(copy), expected);
  auto* bar2 = static_cast<TToolBar*>(copy->FindComponent("ToolBar1"));
  ASSERT_NE(bar2, nullptr);
  ASSERT_EQ(bar2->GetButtonCount(), 3);
  EXPECT_EQ(bar2->GetButton(0)->GetCaption(), "Caption of ToolButton1");
  EXPECT_EQ(bar2->GetButton(1)->GetStyle(), tbsDivider);
  EXPECT_FALSE(bar2->GetButton(2)->GetVisible());
  EXPECT_EQ(bar2->GetButtonWidth(), 67);
  auto* images2 = dynamic_cast<TImageList*>(copy->FindComponent("ImageList1"));
  ASSERT_NE(images2, nullptr);
  EXPECT_EQ(bar2->GetImages(), images2);
  EXPECT_EQ(images2->GetWidth(), 32);
  auto* status2 = static_cast<TStatusBar*>(copy->FindComponent("StatusBar1"));
  ASSERT_EQ(status2->GetPanels()->GetCount(), 2);
  EXPECT_EQ(status2->GetPanels()->GetItem(1)->GetBevel(), pbRaised);
  EXPECT_EQ(status2->GetPanels()->GetItem(1)->GetWidth(), 60);
  EXPECT_FALSE(static_cast<TTreeView*>(copy->FindComponent("Tree"))->GetHideSelection());
  auto* dtp2 = static_cast<TDateTimePicker*>(copy->FindComponent("Picker"));
  EXPECT_NEAR(dtp2->GetDateTime(), dtp->GetDateTime(), 1e-6);
  EXPECT_EQ(dtp2->GetKind(), dtkTime);
  auto* ud2 = static_cast<TUpDown*>(copy->FindComponent("UpDown1"));
  EXPECT_EQ(ud2->GetAssociate(), copy->FindComponent("Edit1"));
  EXPECT_EQ(ud2->GetPosition(), -2);
  auto* progress2 = static_cast<TProgressBar*>(copy->FindComponent("Progress"));
  EXPECT_EQ(progress2->GetPosition(), 120);
  EXPECT_TRUE(progress2->GetSmooth());
}

TEST_F(ComCtrlsTest, ScreenshotOfAFormWithTheCommonControls) {
  Form->SetBounds(50, 50, 520, 330);
  Form->SetColor(clBtnFace);
  auto* images = new TCustomImageList(Form);
  images->SetWidth(16);
  images->SetHeight(16);
  TBitmap strip;
  strip.SetSize(48, 16);
  strip.GetCanvas()->GetBrush()->SetColor(clWhite);
  strip.GetCanvas()->FillRect(TRect{0, 0, 48, 16});
  const TColor colors[] = {clRed, clGreen, clBlue};
  for (int i = 0; i < 3; ++i) {
    strip.GetCanvas()->GetBrush()->SetColor(colors[i]);
    strip.GetCanvas()->FillRect(TRect{i * 16 + 2, 2, i * 16 + 14, 14});
  }
  images->AddMasked(&strip, clWhite);
  ASSERT_EQ(images->GetCount(), 3);
  auto* bar = Make<TToolBar>("ToolBar1", Form);
  bar->SetImages(images);
  bar->SetShowCaptions(true);
  bar->SetButtonWidth(60);
  bar->SetButtonHeight(38);
  bar->SetAutoSize(true);
  const char* names[] = {"New", "Find", "", "Outline", "Exit"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new TToolButton(Form);
    b->SetLeft(10000);
    b->SetParent(bar);
    b->SetCaption(names[i]);
    b->SetImageIndex(i % 3);
    if (i == 2) b->SetStyle(tbsSeparator);
    if (i == 3) {
      b->SetStyle(tbsCheck);
      b->SetDown(true);
    }
  }
  auto* status = Make<TStatusBar>("StatusBar1", Form);
  for (int w : {140, 60, 150, 50}) status->GetPanels()->Add()->SetWidth(w);
  const char* texts[] = {"operator", "clerk", "2024-05-06", "Welcome"};
  for (int i = 0; i < 4; ++i) status->GetPanels()->GetItem(i)->SetText(texts[i]);
  auto* tree = Make<TTreeView>("Tree", Form);
  tree->SetAlign(alLeft);
  tree->SetWidth(170);
  tree->SetHideSelection(false);
  TTreeNode* orders = tree->GetItems()->Add(nullptr, "Orders");
  for (const char* n : {"Order 1001", "Order 1002", "Order 1003"}) tree->GetItems()->AddChild(orders, n);
  TTreeNode* masters = tree->GetItems()->Add(nullptr, "Master data");
  tree->GetItems()->AddChild(masters, "Suppliers");
  orders->Expand(false);
  tree->SetSelected(orders->GetItem(1));
  auto* dtp = Make<TDateTimePicker>("Picker", Form);
  dtp->SetBounds(190, 60, 150, 22);
  dtp->SetDateTime(EncodeDate(2024, 5, 6));
  auto* cal = Make<TMonthCalendar>("Calendar", Form);
  cal->SetBounds(190, 90, 191, 154);
  cal->SetAutoSize(true);
  cal->SetDate(EncodeDate(2024, 5, 6));
  auto* buddy = Make<TTestPanel>("Buddy", Form);
  buddy->SetBounds(360, 60, 60, 22);
  buddy->SetColor(clWindow);
  auto* ud = Make<TUpDown>("UpDown1", Form);
  ud->SetAssociate(buddy);
  ud->SetPosition(7);
  auto* progress = Make<TProgressBar>("Progress", Form);
  progress->SetBounds(190, 258, 200, 18);
  progress->SetPosition(60);
  Show();
  // The calendar marks today; a fixed day keeps the picture the same on every day.
  SYSTEMTIME today{2024, 5, 1, 20, 0, 0, 0, 0};
  SendMessage(cal->GetHandle(), MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
  RedrawWindow(Form->GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "vcl-comctrls.png"));
}
