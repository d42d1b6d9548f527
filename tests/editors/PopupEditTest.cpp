// The popup edit on a form: its popup shows a panel with a button that the test supplies, opened by
// the editor's button and by Alt+Down, closed by its content and by a click outside; the panel is inside the
// popup's frame while it is open and back on the form, as it was, afterwards; the form stays active.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "editors/qvDropDownEdit.h"
#include "platform/classes/Filer.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/windows/WindowBackend.h"
#include "tests/Screenshots.h"
#include "tests/editors/EditorFormFixture.h"
#include "tests/editors/EditorLooks.h"

namespace {

// What the popup edit's tests share: the popup takes the focus and runs its own loop, so a test
// gives the steps to take while it is open.
class TPopupEditFixture : public TEditorFormTest {
protected:
  void TearDown() override {
    Backend.SetOnWait(nullptr);
    TEditorFormTest::TearDown();
  }
  static HWND InnerOf(TqvCustomEdit* AEdit) {
    return static_cast<TqvCustomInnerTextEdit*>(static_cast<TqvCustomTextEdit*>(AEdit)->GetInnerTextEdit())
        ->GetHandle();
  }
  static void ClickButtonOf(TqvCustomEdit* AEdit) {
    const TRect b = AEdit->GetEditViewInfo()->GetButton(0)->GetBounds();
    Click(AEdit->GetHandle(), (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    PumpMessages();
  }
  // Steps run one by one each time the thread waits for input while AEdit's popup is open (a step
  // may pump messages itself: the waits inside it run no step). A popup still open after them is
  // closed, so that a failing test ends.
  void WhileOpen(TqvCustomDropDownEdit* AEdit, std::vector<std::function<void()>> Steps) {
    auto steps = std::make_shared<std::vector<std::function<void()>>>(std::move(Steps));
    auto next = std::make_shared<size_t>(0);
    auto busy = std::make_shared<bool>(false);
    Backend.SetOnWait([AEdit, steps, next, busy] {
      if (*busy || !AEdit->HasOpenPopup()) return;
      if (*next < steps->size()) {
        *busy = true;
        (*steps)[(*next)++]();
        *busy = false;
      } else {
        ADD_FAILURE() << "the popup is still open after the steps";
        AEdit->ClosePopup(qvcrClosed);
      }
      PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    });
  }
  static void InjectPress(int vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
  }
  static void InjectClickOn(TWinControl* AControl, int x, int y) {
    POINT p{x, y};
    ClientToScreen(AControl->GetHandle(), &p);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  }
  // The client rectangle of an open popup, inside its frame.
  static TRect PopupClient(TqvCustomDropDownEdit* AEdit) {
    TRect client = AEdit->GetPopupWindow()->GetClientRect();
    AEdit->GetPopupWindow()->AdjustClientRect(client);
    return client;
  }
};

// A popup edit on a form whose PopupControl is a 300 x 150 panel holding a button, hidden on the
// form.
class TPopupEditTest : public TPopupEditFixture {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    OpenForm();
    Form->SetBounds(100, 100, 500, 400);
    Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(10, 200, 300, 150);
    Panel->SetAlign(alNone);
    Panel->SetVisible(false);
    Button = new TButton(Panel);
    Button->SetParent(Panel);
    Button->SetBounds(20, 20, 80, 25);
    Edit = new TqvPopupEdit(Form);
    Edit->SetBounds(20, 20, 150, 21);
    Edit->SetParent(Form);
    Edit->GetProperties()->SetPopupControl(Panel);
    Edit->GetProperties()->SetOnCloseUp(TNotifyEvent::FromFunction([this](TObject*) { ++CloseUps; }));
    Form->Show();
    MoveMouse(Form->GetHandle(), 480, 380);
    PumpMessages();
    Click(Inner(), 5, 5);
    PumpMessages();
    ASSERT_TRUE(Edit->Focused());
  }
  HWND Inner() { return InnerOf(Edit); }
  void ClickButton() { ClickButtonOf(Edit); }
  void WhileOpen(std::vector<std::function<void()>> Steps) { TPopupEditFixture::WhileOpen(Edit, std::move(Steps)); }

  // Open: the panel fills the popup inside its frame and is shown there; the form stays active.
  void ExpectPanelInsideThePopup() {
    ASSERT_TRUE(Edit->HasOpenPopup());
    TqvCustomEditPopupWindow* popup = Edit->GetPopupWindow();
    EXPECT_EQ(Panel->GetParent(), popup);
    EXPECT_TRUE(Panel->GetVisible());
    EXPECT_EQ(Panel->GetAlign(), alClient);
    const TRect client = PopupClient(Edit);
    EXPECT_EQ(Panel->GetBoundsRect(), client) << "the panel lies inside the popup's frame";
    EXPECT_EQ(client.Right - client.Left, 300) << "auto size: the popup's client is the panel's size";
    EXPECT_EQ(client.Bottom - client.Top, 150);
    EXPECT_GT(client.Left, 0) << "the frame surrounds the panel";
    EXPECT_EQ(GetActiveWindow(), popup->GetHandle()) << "the popup takes the activation while it is open";
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == Panel->GetHandle() || IsChild(Panel->GetHandle(), focus)) << "and its control the focus";
  }
  // Closed: the panel is back on the form with its old bounds, alignment and visibility.
  void ExpectPanelBackHome() {
    EXPECT_FALSE(Edit->HasOpenPopup());
    EXPECT_EQ(Panel->GetParent(), Form);
    EXPECT_EQ(Panel->GetBoundsRect(), Bounds(10, 200, 300, 150));
    EXPECT_EQ(Panel->GetAlign(), alNone);
    EXPECT_FALSE(Panel->GetVisible());
    EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
    EXPECT_EQ(CloseUps, 1);
  }

  TPanel* Panel = nullptr;
  TButton* Button = nullptr;
  TqvPopupEdit* Edit = nullptr;
  Integer CloseUps = 0;
};

// The content closes the popup from its own click handler through the deferred close.
TEST_F(TPopupEditTest, TheButtonOpensThePanelAndItsContentClosesItDeferred) {
  bool openAfterCall = false;
  Button->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) {
    Edit->ClosePopupDeferred(qvcrEnter);
    openAfterCall = Edit->HasOpenPopup();
  }));
  WhileOpen({[&] {
    ExpectPanelInsideThePopup();
    InjectClickOn(Button, 10, 10);
  }});
  ClickButton();
  PumpMessages();
  EXPECT_TRUE(openAfterCall) << "deferred: the content's handler returns before the popup closes";
  ExpectPanelBackHome();
  EXPECT_EQ(Edit->GetCloseReason(), qvcrEnter);
}

TEST_F(TPopupEditTest, AltDownOpensThePanelAndAClickOutsideClosesItHome) {
  WhileOpen({[&] {
    ExpectPanelInsideThePopup();
    InjectClickOn(Form, 450, 350);
  }});
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ExpectPanelBackHome();
}

// PopupControl changed while the popup shows the panel: the panel still goes home when the popup
// closes, and the new control, never shown, stays where it is; the next opening shows it.
TEST_F(TPopupEditTest, APopupControlChangedWhileOpenLeavesTheShownOneToGoHome) {
  auto* other = new TPanel(Form);
  other->SetParent(Form);
  other->SetBounds(320, 200, 120, 90);
  WhileOpen({[&] {
    ExpectPanelInsideThePopup();
    Edit->GetProperties()->SetPopupControl(other);
    InjectClickOn(Form, 450, 350);
  }});
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ExpectPanelBackHome();
  EXPECT_EQ(other->GetParent(), Form);
  EXPECT_EQ(other->GetBoundsRect(), Bounds(320, 200, 120, 90));
  EXPECT_TRUE(other->GetVisible());

  // Changed and set up again while open (a setting written): the shown control goes home at once.
  WhileOpen({[&] {
    EXPECT_EQ(other->GetParent(), Edit->GetPopupWindow());
    Edit->GetProperties()->SetPopupControl(Panel);
    Edit->GetProperties()->SetPopupClientEdge(true);
    EXPECT_EQ(Panel->GetParent(), Edit->GetPopupWindow());
    EXPECT_EQ(other->GetParent(), Form);
    EXPECT_EQ(other->GetBoundsRect(), Bounds(320, 200, 120, 90));
    InjectClickOn(Form, 450, 350);
  }});
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  EXPECT_EQ(Panel->GetParent(), Form);
  EXPECT_EQ(Panel->GetBoundsRect(), Bounds(10, 200, 300, 150));
  EXPECT_FALSE(Panel->GetVisible());
  EXPECT_EQ(other->GetParent(), Form);
}

TEST_F(TPopupEditTest, WithoutAControlOrWithAFreedOneNothingOpens) {
  delete Panel;
  Panel = nullptr;
  EXPECT_EQ(Edit->GetProperties()->GetPopupControl(), nullptr);
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
}

TEST_F(TPopupEditTest, TheEditorsOwnFormAsPopupControlIsRefused) {
  Edit->GetProperties()->SetPopupControl(Form);
  EXPECT_RAISES(Edit->DropDown(), EqvEditError, "Circular referencing is not allowed");
  EXPECT_EQ(Form->GetParent(), nullptr);
  EXPECT_FALSE(Edit->HasOpenPopup());
}

// The control is laid out in the popup as it is set up; a resize handler of the control that fails
// there leaves the popup closed, and the control goes back home at once instead of staying hidden
// in the closed popup (and going with it when the editor is freed). The next drop-down opens.
TEST_F(TPopupEditTest, AControlWhoseResizeFailsAsThePopupOpensGoesBackHome) {
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  Edit->GetProperties()->SetPopupAutoSize(false);  // the popup's size is not the panel's: it resizes
  bool fail = true;
  Panel->SetOnResize(TNotifyEvent::FromFunction([&](TObject*) {
    if (std::exchange(fail, false)) throw Exception("面板布局失败");
  }));
  TWinControl* shownIn = nullptr;
  WhileOpen({[&] {
    shownIn = Panel->GetParent();
    Edit->ClosePopup(qvcrClosed);
  }});
  ClickButton();
  PumpMessages();
  EXPECT_EQ(reported, std::vector<String>{"面板布局失败"});
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(shownIn, nullptr) << "not opened";
  EXPECT_EQ(Panel->GetParent(), Form);
  EXPECT_EQ(Panel->GetBoundsRect(), Bounds(10, 200, 300, 150));
  EXPECT_EQ(Panel->GetAlign(), alNone);
  EXPECT_FALSE(Panel->GetVisible());
  ClickButton();
  PumpMessages();
  EXPECT_EQ(shownIn, Edit->GetPopupWindow()) << "the next drop-down shows it";
  EXPECT_EQ(Panel->GetParent(), Form);
  EXPECT_EQ(Panel->GetBoundsRect(), Bounds(10, 200, 300, 150));
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(TPopupEditTest, AnEditorFreedWhileItsPopupIsOpenGivesTheControlBackFirst) {
  TWinControl* shownIn = nullptr;
  Backend.SetOnWait([&] {
    if (!Edit || !Edit->HasOpenPopup()) return;
    shownIn = Panel->GetParent();
    delete Edit;  // from inside the popup's own loop
    Edit = nullptr;
    PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
  });
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_EQ(Edit, nullptr);
  EXPECT_NE(shownIn, Form) << "it was in the popup";
  EXPECT_EQ(Panel->GetParent(), Form) << "the panel outlives the popup that showed it";
  EXPECT_EQ(Panel->GetBoundsRect(), Bounds(10, 200, 300, 150));
  EXPECT_EQ(Panel->GetAlign(), alNone);
  EXPECT_FALSE(Panel->GetVisible());
}

// A popup handler may free its editor while the popup runs its own loop: the panel goes home, the
// form is active again and nothing stays captured, whichever handler freed it and however the
// popup was closed.
TEST_F(TPopupEditTest, AnEditorFreedByItsOwnPopupOrCloseUpHandlerGivesThePanelBack) {
  struct TCase {
    const char* Name;
    bool InOnPopup;
    std::function<void()> Close;
  };
  const TCase cases[] = {
      {"OnPopup", true, nullptr},
      {"OnCloseUp, a click outside", false, [this] { InjectClickOn(Form, 450, 350); }},
      {"OnCloseUp, the content's close", false, [this] { InjectClickOn(Button, 10, 10); }},
  };
  Button->SetOnClick(TNotifyEvent::FromFunction([this](TObject*) { Edit->ClosePopup(qvcrEnter); }));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!Edit) {
      Edit = new TqvPopupEdit(Form);
      Edit->SetBounds(20, 20, 150, 21);
      Edit->SetParent(Form);
      Edit->GetProperties()->SetPopupControl(Panel);
      PumpMessages();
    }
    const TNotifyEvent freeing = TNotifyEvent::FromFunction([this](TObject*) { delete std::exchange(Edit, nullptr); });
    Edit->GetProperties()->SetOnPopup(c.InOnPopup ? freeing : TNotifyEvent());
    Edit->GetProperties()->SetOnCloseUp(c.InOnPopup ? TNotifyEvent() : freeing);
    // The fixture's steps would ask the freed editor whether its popup is open: the closing step
    // runs once, while the editor is there with its popup open.
    bool closed = false;
    Backend.SetOnWait([&] {
      if (closed || !Edit || !Edit->HasOpenPopup()) return;
      closed = true;
      c.Close();
      PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    });
    ClickButton();
    PumpMessages();
    Backend.SetOnWait(nullptr);
    EXPECT_EQ(Edit, nullptr);
    EXPECT_EQ(Panel->GetParent(), Form);
    EXPECT_FALSE(Panel->GetVisible());
    EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(TPopupEditTest, AnAssignedCopyShowsAndWatchesTheSameControl) {
  Edit->GetProperties()->SetPopupWidth(280);
  TqvPopupEditProperties copy(nullptr);
  copy.Assign(Edit->GetProperties());
  EXPECT_EQ(copy.GetPopupControl(), Panel);
  EXPECT_EQ(copy.GetPopupWidth(), 280);
  delete Panel;
  Panel = nullptr;
  EXPECT_EQ(copy.GetPopupControl(), nullptr) << "the copy heard of the control's end too";
  EXPECT_EQ(Edit->GetProperties()->GetPopupControl(), nullptr);
}

TEST_F(TPopupEditTest, WithoutAutoSizeThePopupTakesItsWidthAndHeightAndNeverLessThanItsMinimum) {
  Edit->GetProperties()->SetPopupAutoSize(false);
  Edit->GetProperties()->SetPopupSysPanelStyle(true);  // a grip to size it by
  WhileOpen({[&] {
    TqvCustomEditPopupWindow* popup = Edit->GetPopupWindow();
    EXPECT_EQ(popup->GetBoundsRect().GetWidth(), 250);
    EXPECT_EQ(popup->GetBoundsRect().GetHeight(), 200);
    EXPECT_EQ(Panel->GetBoundsRect(), PopupClient(Edit)) << "the panel takes the popup's client";
    const TRect g = popup->GetViewInfo()->GetGripSizingRect();
    const POINT grip{(g.Left + g.Right) / 2, (g.Top + g.Bottom) / 2};
    Drag(popup->GetHandle(), grip, POINT{grip.X - 300, grip.Y - 300}, 10);
    EXPECT_EQ(popup->GetBoundsRect().GetWidth(), 100) << "not below the minimum";
    EXPECT_EQ(popup->GetBoundsRect().GetHeight(), 100);
    EXPECT_EQ(Panel->GetBoundsRect(), PopupClient(Edit)) << "the panel follows";
    InjectClickOn(Form, 450, 350);
  }});
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ExpectPanelBackHome();
  EXPECT_EQ(Edit->GetProperties()->GetPopupWidth(), 100) << "the size the person chose is kept";
  EXPECT_EQ(Edit->GetProperties()->GetPopupHeight(), 100);
}

TEST_F(TPopupEditTest, AFormAsPopupControlLosesItsBorderWhileShownAndGetsItBack) {
  TForm* picker = TForm::CreateNew(App.get());
  picker->SetBounds(40, 40, 200, 120);
  ASSERT_EQ(picker->GetBorderStyle(), bsSizeable);
  Edit->GetProperties()->SetPopupControl(picker);
  WhileOpen({[&] {
    EXPECT_EQ(picker->GetParent(), Edit->GetPopupWindow());
    EXPECT_EQ(picker->GetBorderStyle(), bsNone) << "no border inside the popup";
    EXPECT_TRUE(picker->GetVisible());
    EXPECT_EQ(picker->GetBoundsRect(), PopupClient(Edit));
    InjectClickOn(Form, 450, 350);
  }});
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(picker->GetParent(), nullptr);
  EXPECT_EQ(picker->GetBorderStyle(), bsSizeable);
  EXPECT_EQ(picker->GetBoundsRect(), Bounds(40, 40, 200, 120));
  EXPECT_FALSE(picker->GetVisible());
}

TEST_F(TPopupEditTest, TypingOpensThePopupAndTheCharacterReachesItsControl) {
  auto* filter = new TEdit(Form);
  filter->SetParent(Form);
  filter->SetBounds(10, 200, 120, 21);
  filter->SetVisible(false);
  Edit->GetProperties()->SetPopupControl(filter);
  String typed;
  WhileOpen({[&] {
    EXPECT_EQ(filter->GetParent(), Edit->GetPopupWindow());
    EXPECT_EQ(GetFocus(), filter->GetHandle());
    typed = filter->GetText();
    InjectClickOn(Form, 450, 350);
  }});
  TypeText("q");
  PumpMessages();
  EXPECT_EQ(typed, "q") << "the character went on to the popup's control";
  EXPECT_EQ(Edit->GetInnerText(), "") << "and not into the editor";
  EXPECT_EQ(filter->GetParent(), Form);
}

// Only printable characters go on to the popup's control: a Backspace typed with the popup closed
// edits the editor's own text.
TEST_F(TPopupEditTest, ABackspaceWithThePopupClosedEditsTheEditorsText) {
  Edit->SetEditValue(Variant(String("abc")));
  PumpMessages();
  PressKey(VK_END);
  PressKey(VK_BACK);
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(Edit->GetInnerText(), "ab");
  EXPECT_EQ(CloseUps, 0);
}

// ---- Looks ----

// The popup edit closed and open in each look: its popup shows a panel with a button inside the
// popup edit's own 3-D frame, flat inside though the client edge is asked for (the native style
// draws its own single frame).
TEST_F(TPopupEditFixture, ThePopupEditClosedAndOpenInTheFiveLooks) {
  OpenForm();
  for (const TEditorLook& look : kEditorLooks) {
    SCOPED_TRACE(look.Name);
    TForm* form = TForm::CreateNew(App.get());
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 240, 40);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 200, 90);
    panel->SetCaption("上海 Velmora");
    panel->SetVisible(false);
    auto* ok = new TButton(panel);
    ok->SetParent(panel);
    ok->SetBounds(122, 58, 70, 25);
    ok->SetCaption("OK");
    auto* edit = new TqvPopupEdit(form);
    edit->SetBounds(8, 8, 150, 21);
    edit->SetParent(form);
    ApplyEditorLook(edit, look);
    edit->GetEditStyle()->SetPopupBorderStyle(epbsFrame3D);
    edit->GetProperties()->SetPopupClientEdge(true);  // flat inside all the same
    edit->GetProperties()->SetPopupControl(panel);
    edit->SetEditValue(Variant(String("Velmora")));
    form->Show();
    MoveMouse(form->GetHandle(), 230, 35);
    PumpMessages();
    EXPECT_TRUE(MatchesReference(form->GetHandle(), String("PopupEditClosed") + look.Name + ".png"));
    WhileOpen(edit, {[&] {
                const TRect f = form->GetBoundsRect(), p = edit->GetPopupWindow()->GetBoundsRect();
                HBITMAP shot = ScreenArea(RECT{f.Left - 4, f.Top - 4, std::max(f.Right, p.Right) + 4, p.Bottom + 4});
                EXPECT_TRUE(MatchesReference(shot, String("PopupEditOpen") + look.Name + ".png"));
                DeleteObject(shot);
                InjectClickOn(form, 230, 35);
              }});
    ClickButtonOf(edit);
    PumpMessages();
    EXPECT_FALSE(edit->HasOpenPopup());
    Backend.SetOnWait(nullptr);
    delete form;
  }
}

// ---- Read from a form description ----

// A popup edit as a stored form brings it: its popup settings differ from their defaults, and its
// control is the panel described after it on the same form.
const char* const kPopupEditForm = R"(object Form: TForm
  Left = 100
  Top = 100
  Width = 500
  Height = 400
  object Choice: TqvPopupEdit
    Left = 20
    Top = 20
    Properties.ImmediateDropDown = False
    Properties.PopupAlignment = taRightJustify
    Properties.PopupAutoSize = False
    Properties.PopupClientEdge = True
    Properties.PopupControl = Picker
    Properties.PopupHeight = 180
    Properties.PopupMinHeight = 120
    Properties.PopupMinWidth = 150
    Properties.PopupSysPanelStyle = True
    Properties.PopupWidth = 260
    TabOrder = 0
    Width = 150
  end
  object Picker: TPanel
    Left = 10
    Top = 200
    Width = 300
    Height = 150
    TabOrder = 1
    Visible = False
    object Pick: TButton
      Left = 20
      Top = 20
      Width = 80
      Height = 25
      Caption = 'Pick'
      TabOrder = 0
    end
  end
end)";

class TPopupEditFormTest : public TPopupEditFixture {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    RegisterDropDownEditClasses();
    OpenForm();
    ReadComponentFromText(kPopupEditForm, Form);
    Edit = static_cast<TqvPopupEdit*>(Form->FindComponent("Choice"));
    Picker = static_cast<TPanel*>(Form->FindComponent("Picker"));
    ASSERT_NE(Edit, nullptr);
    ASSERT_NE(Picker, nullptr);
  }

  TqvPopupEdit* Edit = nullptr;
  TPanel* Picker = nullptr;
};

TEST_F(TPopupEditFormTest, EverySettingArrivesAndThePanelNamedLaterIsTheControl) {
  TqvPopupEditProperties* p = Edit->GetProperties();
  EXPECT_EQ(p->GetPopupControl(), Picker) << "a reference to a component described further down";
  EXPECT_FALSE(p->GetImmediateDropDown());
  EXPECT_TRUE(p->GetImmediatePopup());
  EXPECT_EQ(p->GetPopupAlignment(), taRightJustify);
  EXPECT_FALSE(p->GetPopupAutoSize());
  EXPECT_TRUE(p->GetPopupClientEdge());
  EXPECT_EQ(p->GetPopupHeight(), 180);
  EXPECT_EQ(p->GetPopupMinHeight(), 120);
  EXPECT_EQ(p->GetPopupMinWidth(), 150);
  EXPECT_TRUE(p->GetPopupSizeable());
  EXPECT_TRUE(p->GetPopupSysPanelStyle());
  EXPECT_EQ(p->GetPopupWidth(), 260);
}

TEST_F(TPopupEditFormTest, OnlyTheSettingsThatDifferFromTheirDefaultsAreWrittenAndReadBackTheSame) {
  const String written = WriteComponentToText(Form);
  EXPECT_EQ(SettingLines(written), (std::vector<String>{
                                       "Properties.ImmediateDropDown = False",
                                       "Properties.PopupAlignment = taRightJustify",
                                       "Properties.PopupAutoSize = False",
                                       "Properties.PopupClientEdge = True",
                                       "Properties.PopupControl = Picker",
                                       "Properties.PopupHeight = 180",
                                       "Properties.PopupMinHeight = 120",
                                       "Properties.PopupMinWidth = 150",
                                       "Properties.PopupSysPanelStyle = True",
                                       "Properties.PopupWidth = 260",
                                   }))
      << written;
  TForm* copy = TForm::CreateNew(App.get());
  ReadComponentFromText(written, copy);
  const auto body = [](const String& AText) { return AText.substr(AText.find('\n')); };  // the copy's own name
  EXPECT_EQ(body(WriteComponentToText(copy)), body(written));
  auto* edit = static_cast<TqvPopupEdit*>(copy->FindComponent("Choice"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetProperties()->GetPopupControl(), copy->FindComponent("Picker")) << "the copy's own panel";

  // A popup edit left at its defaults writes none.
  TForm* plain = TForm::CreateNew(App.get());
  plain->SetName("Plain");
  auto* defaults = new TqvPopupEdit(plain);
  defaults->SetName("Defaults");
  defaults->SetParent(plain);
  EXPECT_EQ(SettingLines(WriteComponentToText(plain)), std::vector<String>{});
}

TEST_F(TPopupEditFormTest, ThePanelOpensInsideByTheButtonAndByAltDownAndComesBack) {
  Form->Show();
  MoveMouse(Form->GetHandle(), 480, 360);
  PumpMessages();
  Click(InnerOf(Edit), 5, 5);
  PumpMessages();
  ASSERT_TRUE(Edit->Focused());
  const TRect home = Picker->GetBoundsRect();
  auto expectInside = [&] {
    TqvCustomEditPopupWindow* popup = Edit->GetPopupWindow();
    EXPECT_EQ(Picker->GetParent(), popup);
    EXPECT_TRUE(Picker->GetVisible());
    EXPECT_EQ(Picker->GetBoundsRect(), PopupClient(Edit));
    const TRect r = popup->GetBoundsRect();
    EXPECT_EQ(r.GetWidth(), 260) << "no auto size: the popup's own width and height";
    EXPECT_EQ(r.GetHeight(), 180);
    const TPoint editRight = Edit->ClientToScreen(TPoint(Edit->GetWidth(), 0));
    EXPECT_EQ(r.Right, editRight.X) << "aligned to the editor's right edge";
    EXPECT_FALSE(IsRectEmpty(popup->GetViewInfo()->GetGripSizingRect())) << "the system panel with its grip";
  };
  auto expectHome = [&] {
    EXPECT_FALSE(Edit->HasOpenPopup());
    EXPECT_EQ(Picker->GetParent(), Form);
    EXPECT_EQ(Picker->GetBoundsRect(), home);
    EXPECT_FALSE(Picker->GetVisible());
  };
  WhileOpen(Edit, {[&] {
              expectInside();
              InjectClickOn(Form, 450, 350);
            }});
  ClickButtonOf(Edit);
  PumpMessages();
  expectHome();
  WhileOpen(Edit, {[&] {
              expectInside();
              InjectClickOn(Form, 450, 350);
            }});
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  expectHome();
  const String before = Edit->GetText();
  TypeText("x");
  EXPECT_FALSE(Edit->HasOpenPopup()) << "typing opens nothing without ImmediateDropDown";
  EXPECT_EQ(Edit->GetText(), before + "x") << "the character is the editor's, not lost to the closed popup";
}

TEST(TPopupEditPropertiesTest, ThePopupSizeDefaultsAndTheRegistration) {
  TqvPopupEditProperties props(nullptr);
  EXPECT_TRUE(props.GetPopupAutoSize());
  EXPECT_TRUE(props.GetPopupSizeable());
  EXPECT_EQ(props.GetPopupWidth(), 250);
  EXPECT_EQ(props.GetPopupHeight(), 200);
  EXPECT_EQ(props.GetPopupMinWidth(), 100);
  EXPECT_EQ(props.GetPopupMinHeight(), 100);
  EXPECT_TRUE(props.GetImmediateDropDown());
  EXPECT_TRUE(props.GetImmediatePopup());
  EXPECT_TRUE(props.PopupTakesFocus());
  EXPECT_FALSE(props.IsDropDownKind());
  EXPECT_EQ(props.PopupWindowClass(), TqvPopupEditPopupWindow::StaticClass());
  EXPECT_EQ(props.EditClass(), TqvPopupEdit::StaticClass()) << "not the masked editor its settings derive from";
  const Integer index = GetEditPropertiesRegistry().IndexOfClass(TqvPopupEditProperties::StaticClass());
  ASSERT_GE(index, 0);
  EXPECT_EQ(GetEditPropertiesRegistry().GetName(index), "PopupEdit");
}

TEST(TPopupEditPropertiesTest, TheUnitRegistersBothDropDownEditorsOnceWithTheirDescriptions) {
  struct TCase {
    TClass Class;
    const char* Description;
  };
  const TCase cases[] = {
      {TqvComboBoxProperties::StaticClass(), "ComboBox|Represents the combo box editor"},
      {TqvPopupEditProperties::StaticClass(), "PopupEdit|Represents an edit control with a dropdown list"}};
  TqvRegisteredClasses& registry = GetEditPropertiesRegistry();
  const Integer count = registry.GetCount();
  RegisterDropDownEditClasses();
  EXPECT_EQ(registry.GetCount(), count) << "registered once, at start-up";
  for (const TCase& c : cases) {
    const Integer index = registry.IndexOfClass(c.Class);
    ASSERT_GE(index, 0) << c.Description;
    EXPECT_EQ(registry.GetDescriptions(index), c.Description);
  }
}

}  // namespace

// The form hidden or minimised under the open panel closes the popup as a cancel: the panel goes
// home, the close-up is told once, and nothing is raised for the focus a hidden form cannot give.
TEST_F(TPopupEditTest, TheFormLeavingTheScreenClosesThePanelHomeOnce) {
  struct TLeaving {
    const char* What;
    std::function<void()> Leave;
  };
  const TLeaving leavings[] = {
      {"hidden", [&] { Form->Hide(); }},
      {"minimised", [&] { Form->SetWindowState(wsMinimized); }},
  };
  for (const TLeaving& leaving : leavings) {
    Form->SetWindowState(wsNormal);
    Form->Show();
    PumpMessages();
    Click(Inner(), 5, 5);
    PumpMessages();
    CloseUps = 0;
    bool opened = false;
    WhileOpen({[&] {
      opened = Edit->HasOpenPopup();
      leaving.Leave();
    }});
    PressKey(VK_DOWN, MK_ALT);
    PumpMessages();
    Backend.SetOnWait(nullptr);
    EXPECT_TRUE(opened) << leaving.What;
    EXPECT_FALSE(Edit->HasOpenPopup()) << leaving.What;
    EXPECT_EQ(Panel->GetParent(), Form) << leaving.What;
    EXPECT_FALSE(Panel->GetVisible()) << leaving.What;
    EXPECT_EQ(CloseUps, 1) << leaving.What;
    EXPECT_EQ(Edit->GetCloseReason(), qvcrClosed) << leaving.What;
  }
}
