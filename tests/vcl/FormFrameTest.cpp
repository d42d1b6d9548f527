// Forms with their own frame and caption, as the class library sees them: the client size
// inside the frame, a grab of the caption closing what the active control has open
// (CM_CANCELMODE) before the form moves, the end of a move (WM_EXITSIZEMOVE), the caption's
// close button, and the pictures of a form's frame in the classic and the themed look.

#include "platform/testing/TestInput.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/windows/UxTheme.h"
#include "tests/Screenshots.h"
#include "tests/vcl/VclFixture.h"

// A panel that records the cancel-mode notices it gets (their senders).
class TModeRecorder : public TTestPanel {
  VCL_DECLARE_CLASS(TModeRecorder, TTestPanel)
public:
  explicit TModeRecorder(TComponent* AOwner) : TTestPanel(AOwner) {}
  std::vector<TControl*> Cancelled;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CM_CANCELMODE) Cancelled.push_back(reinterpret_cast<TControl*>(Message.LParam));
    TTestPanel::WndProc(Message);
  }
};
VCL_IMPLEMENT_CLASS(TModeRecorder)

// A form that counts the ends of moves and sizes.
class TMovingForm : public TForm {
  VCL_DECLARE_CLASS(TMovingForm, TForm)
public:
  explicit TMovingForm(TComponent* AOwner) : TForm(AOwner) {}
  int MovesEnded = 0;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_EXITSIZEMOVE) ++MovesEnded;
    TForm::WndProc(Message);
  }
};
VCL_IMPLEMENT_CLASS(TMovingForm)

namespace {

class FormFrameTest : public VclTest {
protected:
  TMovingForm* Form = nullptr;

  void SetUp() override {
    VclTest::SetUp();
    Form = new TMovingForm(App.get());
    Form->SetBounds(100, 100, 320, 200);
    Form->SetCaption("Orders");
  }

  // A point of the form's window, window coordinates, as the input simulator takes it.
  POINT AtWindow(int x, int y) {
    TPoint p = Form->ScreenToClient({Form->GetLeft() + x, Form->GetTop() + y});
    return POINT{p.X, p.Y};
  }
};

TEST_F(FormFrameTest, TheClientAreaIsTheWindowLessFrameAndCaption) {
  int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(Form->GetClientWidth(), 320 - 2 * frame);  // before the window exists
  EXPECT_EQ(Form->GetClientHeight(), 200 - 2 * frame - caption);
  Form->Show();
  Pump();
  EXPECT_EQ(Form->GetClientWidth(), 320 - 2 * frame);
  EXPECT_EQ(Form->GetClientHeight(), 200 - 2 * frame - caption);
  Form->SetClientWidth(400);
  Form->SetClientHeight(250);
  EXPECT_EQ(Form->GetWidth(), 400 + 2 * frame);
  EXPECT_EQ(Form->GetHeight(), 250 + 2 * frame + caption);
  Form->SetBorderStyle(bsDialog);
  int dialogFrame = GetSystemMetrics(SM_CXDLGFRAME);
  EXPECT_EQ(Form->GetWidth() - Form->GetClientWidth(), 2 * dialogFrame);
  EXPECT_EQ(Form->GetHeight() - Form->GetClientHeight(), 2 * dialogFrame + caption);
}

TEST_F(FormFrameTest, GrabbingTheCaptionCancelsTheActiveControlsModeAndMovesTheForm) {
  auto* recorder = new TModeRecorder(Form);
  recorder->SetParent(Form);
  recorder->SetBounds(10, 10, 80, 30);
  Form->Show();
  Pump();
  Form->SetActiveControl(recorder);
  recorder->Cancelled.clear();
  POINT grab = AtWindow(160, 10);
  Drag(Form->GetHandle(), grab, POINT{grab.X + 30, grab.Y + 20});
  ASSERT_EQ(recorder->Cancelled.size(), 1u);
  EXPECT_EQ(recorder->Cancelled[0], Form);
  EXPECT_EQ(Form->MovesEnded, 1);
  EXPECT_EQ(Form->GetLeft(), 130);
  EXPECT_EQ(Form->GetTop(), 120);
  // A sizing border does the same, and the form follows the new size.
  recorder->Cancelled.clear();
  POINT border = AtWindow(318, 100);
  Drag(Form->GetHandle(), border, POINT{border.X + 40, border.Y});
  EXPECT_EQ(recorder->Cancelled.size(), 1u);
  EXPECT_EQ(Form->MovesEnded, 2);
  EXPECT_EQ(Form->GetWidth(), 360);
  EXPECT_EQ(Form->GetClientWidth(), 360 - 2 * GetSystemMetrics(SM_CXFRAME));
}

TEST_F(FormFrameTest, TheCloseButtonClosesTheForm) {
  bool closed = false;
  Form->SetOnClose(TCloseEvent::FromFunction([&](TObject*, TCloseAction& Action) {
    closed = true;
    Action = caHide;
  }));
  Form->Show();
  Pump();
  POINT close = AtWindow(320 - 12, 12);
  ::Click(Form->GetHandle(), close.X, close.Y);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Form->GetVisible());
}

// The pictures: a form with a few controls, its caption active, in both looks.
class FormFramePictureTest : public FormFrameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FormFramePictureTest, TheFormsFrameAndCaptionLookAsTheReference) {
  bool themed = GetParam();
  EnableTheming(themed);
  auto* label = new TLabel(Form);
  label->SetParent(Form);
  label->SetBounds(12, 14, 80, 16);
  label->SetCaption("Order number:");
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(100, 10, 120, 21);
  edit->SetText("SO-2041");
  auto* button = new TButton(Form);
  button->SetParent(Form);
  button->SetBounds(100, 100, 75, 25);
  button->SetCaption("OK");
  Form->Show();
  Pump();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), themed ? "form-frame-themed.png" : "form-frame-classic.png"));
  EnableTheming(TRUE);
}

INSTANTIATE_TEST_SUITE_P(Looks, FormFramePictureTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Themed" : "Classic"; });

}  // namespace
