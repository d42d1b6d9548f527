// The popup edit on a form: its popup shows a panel with a button that the test supplies, opened by
// the editor's button and by Alt+Down, closed by its content and by a click outside; the panel is inside the
// popup's frame while it is open and back on the form, as it was, afterwards; the form stays active.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "editors/qvDropDownEdit.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/windows/WindowBackend.h"

namespace {

class TPopupEditTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    App = std::make_unique<TApplication>(nullptr);
    Form = TForm::CreateNew(App.get());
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
    Edit->GetProperties()->OnCloseUp = TNotifyEvent::FromFunction([this](TObject*) { ++CloseUps; });
    Form->Show();
    MoveMouse(Form->GetHandle(), 480, 380);
    PumpMessages();
    Click(Inner(), 5, 5);
    PumpMessages();
    ASSERT_TRUE(Edit->Focused());
  }
  void TearDown() override {
    Backend.OnWait = nullptr;
    App.reset();
    THeadlessTest::TearDown();
  }
  HWND Inner() { return static_cast<TqvCustomInnerTextEdit*>(Edit->GetInnerTextEdit())->GetHandle(); }
  void ClickButton() {
    const TRect b = Edit->GetEditViewInfo()->GetButton(0)->Bounds;
    Click(Edit->GetHandle(), (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    PumpMessages();
  }
  // The popup takes the focus and runs its own loop: Steps run one by one each time the thread waits
  // for input while the popup is open. A popup still open after them is closed, so that a failing
  // test ends.
  void WhileOpen(std::vector<std::function<void()>> Steps) {
    auto steps = std::make_shared<std::vector<std::function<void()>>>(std::move(Steps));
    auto next = std::make_shared<size_t>(0);
    Backend.OnWait = [this, steps, next] {
      if (!Edit->HasOpenPopup()) return;
      if (*next < steps->size()) {
        (*steps)[(*next)++]();
      } else {
        ADD_FAILURE() << "the popup is still open after the steps";
        Edit->ClosePopup(qvcrClosed);
      }
      PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    };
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
  // Open: the panel fills the popup inside its frame and is shown there; the form stays active.
  void ExpectPanelInsideThePopup() {
    ASSERT_TRUE(Edit->HasOpenPopup());
    TqvCustomEditPopupWindow* popup = Edit->GetPopupWindow();
    EXPECT_EQ(Panel->GetParent(), popup);
    EXPECT_TRUE(Panel->GetVisible());
    EXPECT_EQ(Panel->GetAlign(), alClient);
    TRect client = popup->GetClientRect();
    popup->AdjustClientRect(client);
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

  std::unique_ptr<TApplication> App;
  TForm* Form = nullptr;
  TPanel* Panel = nullptr;
  TButton* Button = nullptr;
  TqvPopupEdit* Edit = nullptr;
  Integer CloseUps = 0;
};

// The content closes the popup from its own click handler through the deferred close.
TEST_F(TPopupEditTest, TheButtonOpensThePanelAndItsContentClosesItDeferred) {
  bool openAfterCall = false;
  Button->OnClick = TNotifyEvent::FromFunction([&](TObject*) {
    Edit->ClosePopupDeferred(qvcrEnter);
    openAfterCall = Edit->HasOpenPopup();
  });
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
  const Integer index = GetEditPropertiesRegistry().IndexOfClass(TqvPopupEditProperties::StaticClass());
  ASSERT_GE(index, 0);
  EXPECT_EQ(GetEditPropertiesRegistry().GetName(index), "PopupEdit");
}

}  // namespace
