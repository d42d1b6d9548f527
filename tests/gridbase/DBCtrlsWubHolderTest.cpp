// An editor hosted by another window control: the holder's check before anything is kept, the
// holder seeing messages and keys first and deciding about editing, showing and hiding in place
// with the focus handed over, and the opening press plus a quick press making a double click.

#include "grid/base/DBCtrlsWub.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestExpect.h"
#include "tests/vcl/VclFixture.h"

namespace {

// A focusable control hosting an editor, recording what the editor asks it.
class TTestHolder : public TCustomControl, public IInplaceEditHolderWub {
  VCL_DECLARE_CLASS(TTestHolder, TCustomControl)
public:
  explicit TTestHolder(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }

  bool AllowsEditing = true;
  WideChar SwallowedChar = 0;  // zeroed in EditorKeyPress
  Word StoppedKey = 0;         // zeroed in EditorKeyDown
  UINT SwallowedMessage = 0;   // answered in PreviewEditorMessage
  TPoint LastDown;
  Integer LastDownTime = 0;
  std::vector<String> Seen;

  bool HolderAllowsEditing(TWinControl*) override { return AllowsEditing; }
  bool TakeLastMouseDown(TPoint& Pos, Integer& Time) override {
    Pos = LastDown;
    Time = LastDownTime;
    LastDownTime = 0;
    return true;
  }
  void PreviewEditorMessage(TWinControl*, TMessage& Message) override {
    if (SwallowedMessage && Message.Msg == SwallowedMessage) Message.Result = 1;
  }
  void EditorKeyDown(TWinControl*, Word& Key, TShiftState) override {
    Seen.push_back("down " + IntToStr(int32_t(Key)));
    if (Key == StoppedKey) Key = 0;
  }
  void EditorKeyPress(TWinControl*, WideChar& Key) override {
    Seen.push_back("press " + IntToStr(int32_t(Key)));
    if (Key == SwallowedChar) Key = 0;
  }
  void EditorKeyUp(TWinControl*, Word& Key, TShiftState) override { Seen.push_back("up " + IntToStr(int32_t(Key))); }

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    LastDown = ClientToScreen(TPoint(X, Y));
    LastDownTime = GetMessageTime();
  }
};
VCL_IMPLEMENT_CLASS(TTestHolder)

class HostedEditorWubTest : public FormTest {
protected:
  TTestHolder* Holder = nullptr;
  TDBEditWub* Editor = nullptr;
  const TRect Cell{10, 10, 110, 30};

  void SetUp() override {
    FormTest::SetUp();
    Holder = Make<TTestHolder>(TRect(20, 20, 320, 220));
    Editor = new TDBEditWub(Form);
    Editor->SetVisible(false);
    Editor->SetParent(Holder);
    IHostedEditorWub* hosted = Editor;
    hosted->AttachHolder(Holder);
    hosted->SetEditorBorderStyle(bsNone);
    Show();
  }
  void TearDown() override {
    delete Form;
    FormTest::TearDown();
  }
  void OpenEditor() {
    Holder->SetFocus();
    Pump();
    Editor->MoveTo(Cell);
    Pump();
  }
  void Type(const String& Text) {
    InjectText(Text);
    Pump();
  }
};

TEST_F(HostedEditorWubTest, AHolderWithoutTheInterfaceIsRefusedAndNotKept) {
  auto* plain = Make<TTestPanel>(TRect(0, 250, 50, 280));
  EXPECT_RAISES(Editor->SetInplaceEditHolder(plain), Exception,
                "InplaceEditHolder have to support IInplaceEditHolderWub interface");
  EXPECT_EQ(Editor->GetInplaceEditHolder(), Holder);  // the previous holder is kept and still asked
  OpenEditor();
  Type("a");
  EXPECT_EQ(Holder->Seen.back(), "press 97");

  auto* fresh = new TDBEditWub(Form);
  EXPECT_RAISES(fresh->SetInplaceEditHolder(plain), Exception,
                "InplaceEditHolder have to support IInplaceEditHolderWub interface");
  EXPECT_EQ(fresh->GetInplaceEditHolder(), nullptr);
  EXPECT_FALSE(fresh->GetInplaceMode());
  fresh->SetInplaceEditHolder(Holder);
  EXPECT_TRUE(fresh->GetInplaceMode());
  fresh->SetInplaceEditHolder(nullptr);
  EXPECT_FALSE(fresh->GetInplaceMode());
}

TEST_F(HostedEditorWubTest, AnEditorForgetsAHolderThatGoesAway) {
  auto* other = Make<TTestHolder>(TRect(0, 250, 50, 280));
  auto* e = Make<TDBEditWub>(TRect(60, 250, 160, 271));
  e->SetInplaceEditHolder(other);
  delete other;
  EXPECT_FALSE(e->GetInplaceMode());
  e->SetFocus();  // an ordinary control again: no call into the freed holder
  Pump();
  Type("ok");
  EXPECT_EQ(e->GetText(), "ok");
}

// The holder's refusal to edit lasts only while it holds the editor: once it is gone the editor
// edits by its own settings again, without waiting for the focus to move.
TEST_F(HostedEditorWubTest, AHolderThatGoesAwayTakesItsRefusalToEditWithIt) {
  auto* other = Make<TTestHolder>(TRect(0, 250, 50, 280));
  auto* e = Make<TDBEditWub>(TRect(60, 250, 160, 271));
  e->SetFocus();
  Pump();
  Type("a");
  other->AllowsEditing = false;
  e->SetInplaceEditHolder(other);
  Type("x");
  EXPECT_EQ(e->GetText(), "a");
  delete other;
  Type("b");
  EXPECT_EQ(e->GetText(), "ab");
}

TEST_F(HostedEditorWubTest, ShowingFocusesTheEditorAndHidingGivesTheFocusBack) {
  EXPECT_FALSE(Editor->GetVisible());
  OpenEditor();
  EXPECT_TRUE(Editor->GetVisible());
  EXPECT_TRUE(Editor->Focused());
  EXPECT_EQ(Editor->GetBoundsRect(), Cell);
  EXPECT_EQ(Form->GetActiveControl(), Holder);  // the holder stays the form's active control
  Editor->SetVisible(false);
  Pump();
  EXPECT_FALSE(Editor->GetVisible());
  EXPECT_TRUE(Holder->Focused());
  Editor->SetFocus();  // hidden: nothing happens, nothing raised
  Pump();
  EXPECT_TRUE(Holder->Focused());
  OpenEditor();
  Editor->MoveTo(TRect());
  Pump();
  EXPECT_FALSE(Editor->GetVisible());
  EXPECT_TRUE(Holder->Focused());
}

TEST_F(HostedEditorWubTest, TheHolderSeesKeysFirstAndZeroedKeysGoNoFurther) {
  Holder->SwallowedChar = u'x';
  Holder->StoppedKey = VK_DELETE;
  OpenEditor();
  Type("axb");
  EXPECT_EQ(Editor->GetText(), "ab");
  Key(VK_LEFT);
  Key(VK_DELETE);  // stopped at key-down: the edit never deletes
  EXPECT_EQ(Editor->GetText(), "ab");
  std::vector<String> expected{"press 97", "press 120", "press 98", "down 37", "up 37", "down 46", "up 46"};
  EXPECT_EQ(Holder->Seen, expected);
}

TEST_F(HostedEditorWubTest, TheHolderDecidesWhetherTheEditorMayEditAndMaySwallowMessages) {
  Holder->AllowsEditing = false;
  OpenEditor();
  Type("no");
  EXPECT_EQ(Editor->GetText(), "");
  EXPECT_FALSE(Editor->GetReadOnly());
  Holder->AllowsEditing = true;
  Key(VK_ESCAPE);  // shows the value again, which asks the holder again
  Type("yes");
  EXPECT_EQ(Editor->GetText(), "yes");
  Holder->SwallowedMessage = WM_CHAR;
  Type("!");
  EXPECT_EQ(Editor->GetText(), "yes");
}

TEST_F(HostedEditorWubTest, TheOpeningPressAndAQuickPressInTheEditorMakeADoubleClick) {
  int doubleClicks = 0;
  Editor->SetOnDblClick(TNotifyEvent::FromFunction([&](TObject*) { ++doubleClicks; }));
  Holder->SetOnMouseDown(
      TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer, Integer) { Editor->MoveTo(Cell); }));
  Click(Holder, 40, 20);  // opens the editor over the press
  ASSERT_TRUE(Editor->GetVisible());
  Click(Holder, 40, 20);  // lands in the editor
  EXPECT_EQ(doubleClicks, 1);

  Editor->MoveTo(TRect());
  Click(Holder, 40, 20);  // opens it again
  Backend.AdvanceClock(2 * GetDoubleClickTime());
  Click(Holder, 40, 20);  // too late for a double click
  EXPECT_EQ(doubleClicks, 1);
}

TEST_F(HostedEditorWubTest, TheHostedInterfaceDressesTheEditor) {
  IHostedEditorWub* hosted = Editor;
  auto font = std::make_unique<TFont>();
  font->SetSize(14);
  hosted->SetEditorFont(font.get());
  hosted->SetEditorColor(clYellow);
  int presses = 0;
  hosted->SetEditorKeyPress(TKeyPressEvent::FromFunction([&](TObject*, WideChar&) { ++presses; }));
  TNotifyEvent onExit = TNotifyEvent::FromFunction([](TObject*) {});
  hosted->SetEditorExit(onExit);
  EXPECT_EQ(hosted->GetEditorFont()->GetSize(), 14);
  EXPECT_EQ(Editor->GetColor(), clYellow);
  EXPECT_EQ(Editor->GetBorderStyle(), bsNone);
  EXPECT_TRUE(Editor->GetOnExit() == onExit);
  OpenEditor();
  Type("k");
  EXPECT_EQ(presses, 1);
}

}  // namespace
