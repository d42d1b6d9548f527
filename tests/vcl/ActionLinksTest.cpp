// Action links: which properties of a control or menu item follow its action, the link class a
// control chooses, and clicks that run the action.

#include "platform/testing/TestInput.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdActns.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclFixture.h"

// A link under which the caption never follows the action.
class TOwnCaptionLink : public TControlActionLink {
  VCL_DECLARE_CLASS(TOwnCaptionLink, TControlActionLink)
public:
  using TControlActionLink::TControlActionLink;
  bool IsCaptionLinked() override { return false; }
};
VCL_IMPLEMENT_CLASS(TOwnCaptionLink)

class TOwnCaptionButton : public TButton {
  VCL_DECLARE_CLASS(TOwnCaptionButton, TButton)
public:
  using TButton::TButton;

protected:
  TClass GetActionLinkClass() override { return TOwnCaptionLink::StaticClass(); }
};
VCL_IMPLEMENT_CLASS(TOwnCaptionButton)

// An action for edits: it clears the edit it is offered.
class TClearEditAction : public TAction {
  VCL_DECLARE_CLASS(TClearEditAction, TAction)
public:
  using TAction::TAction;
  bool HandlesTarget(TObject* Target) override { return dynamic_cast<TCustomEdit*>(Target) != nullptr; }
  void ExecuteTarget(TObject* Target) override { static_cast<TCustomEdit*>(Target)->SetText(""); }
  void UpdateTarget(TObject* Target) override { SetEnabled(!static_cast<TCustomEdit*>(Target)->GetText().empty()); }
};
VCL_IMPLEMENT_CLASS(TClearEditAction)

class ActionLinksTest : public VclTest {
protected:
  TForm* Form = nullptr;
  TButton* Button = nullptr;
  TAction* Action = nullptr;
  std::vector<String> Log;

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(100, 100, 300, 200);
    Button = new TButton(Form);
    Button->SetParent(Form);
    Button->SetBounds(10, 10, 90, 25);
    Action = new TAction(Form);
    Action->SetCaption("保存");
    Action->SetHint("Save the order");
    Action->SetHelpContext(12);
    Action->SetOnExecute(Logged("action"));
    Form->Show();
    Pump();
  }
  TNotifyEvent Logged(const String& what) {
    return TNotifyEvent::FromFunction([this, what](TObject*) { Log.push_back(what); });
  }
};

namespace {
// An action whose change report a test can give.
class TReportingAction : public TAction {
public:
  using TAction::Change;
  using TAction::TAction;
};
}  // namespace

// A client whose link, told of a change, makes another link let go of the action (as a control
// freed by the handler would): the one that let go is not told, and one linked meanwhile waits
// for the next change.
TEST_F(ActionLinksTest, ALinkThatLetGoDuringAChangeIsNotToldOfIt) {
  TReportingAction action(nullptr);
  TBasicActionLink first(nullptr), second(nullptr), late(nullptr);
  second.SetOnChange(Logged("second"));
  late.SetOnChange(Logged("late"));
  first.SetAction(&action);
  second.SetAction(&action);
  first.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) {
    Log.push_back("first");
    second.SetAction(nullptr);
    late.SetAction(&action);
  }));
  action.Change();
  EXPECT_EQ(Log, std::vector<String>{"first"});
  first.SetOnChange(nullptr);
  action.Change();
  EXPECT_EQ(Log, (std::vector<String>{"first", "late"}));
  first.SetAction(nullptr);
  late.SetAction(nullptr);
}

// A control told of the action's new caption may run a handler that frees the action (a form
// dropping it when the edit's text changes): the action keeps nothing more, and the other controls
// hear nothing of an action that is gone.
TEST_F(ActionLinksTest, AControlWhoseHandlerFreesTheActionEndsTheChange) {
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetAction(Action);
  Button->SetAction(Action);
  edit->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { delete std::exchange(Action, nullptr); }));
  Pump();
  ASSERT_EQ(edit->GetText(), "保存");
  Action->SetCaption("Store");
  EXPECT_EQ(Action, nullptr);
  EXPECT_EQ(Button->GetCaption(), "保存");
  EXPECT_EQ(Button->GetAction(), nullptr);
  EXPECT_EQ(edit->GetAction(), nullptr);
}

TEST_F(ActionLinksTest, LinkedPropertiesFollowAndOwnValuesStay) {
  Button->SetAction(Action);
  TControlActionLink* link = Button->GetActionLink();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(Button->GetCaption(), "保存");
  EXPECT_EQ(Button->GetHint(), "Save the order");
  EXPECT_EQ(Button->GetHelpContext(), 12);
  EXPECT_TRUE(link->IsCaptionLinked() && link->IsHintLinked() && link->IsEnabledLinked() && link->IsVisibleLinked() &&
              link->IsHelpContextLinked() && link->IsOnExecuteLinked());

  Button->SetHint("Only this button");  // given its own value: no longer linked
  EXPECT_FALSE(link->IsHintLinked());
  Action->SetHint("Save all orders");
  Action->SetCaption("保存(&S)");
  Action->SetEnabled(false);
  Action->SetHelpContext(13);
  EXPECT_EQ(Button->GetHint(), "Only this button");
  EXPECT_EQ(Button->GetCaption(), "保存(&S)");
  EXPECT_FALSE(Button->GetEnabled());
  EXPECT_EQ(Button->GetHelpContext(), 13);
  EXPECT_EQ(GetWindowText(Button->GetHandle()), "保存(&S)");

  Action->SetVisible(false);
  EXPECT_FALSE(Button->GetVisible());
  EXPECT_FALSE(IsWindowVisible(Button->GetHandle()));

  Button->SetAction(nullptr);
  EXPECT_EQ(Button->GetActionLink(), nullptr);
  Action->SetVisible(true);
  EXPECT_FALSE(Button->GetVisible());  // unlinked controls keep what they have
}

TEST_F(ActionLinksTest, AClickRunsTheActionWhileOnClickIsTheActionsOwn) {
  Button->SetAction(Action);
  Click(Button, 20, 10);
  EXPECT_EQ(Log, (std::vector<String>{"action"}));

  // A new handler of the action reaches the button while its OnClick is still the action's.
  Action->SetOnExecute(Logged("action 2"));
  EXPECT_TRUE(Button->GetActionLink()->IsOnExecuteLinked());
  Click(Button, 20, 10);
  EXPECT_EQ(Log.back(), "action 2");

  // The button's own OnClick wins and stays when the action changes its handler again.
  Button->SetOnClick(Logged("own"));
  EXPECT_FALSE(Button->GetActionLink()->IsOnExecuteLinked());
  Action->SetOnExecute(Logged("action 3"));
  Click(Button, 20, 10);
  EXPECT_EQ(Log, (std::vector<String>{"action", "action 2", "own"}));

  // A disabled action disables the button: a click does nothing.
  Button->SetOnClick(Action->GetOnExecute());
  Action->SetEnabled(false);
  Click(Button, 20, 10);
  EXPECT_EQ(Log.size(), 3u);
}

TEST_F(ActionLinksTest, TheControlsLinkClassDecidesWhatFollows) {
  auto* own = new TOwnCaptionButton(Form);
  own->SetParent(Form);
  own->SetAction(Action);
  ASSERT_TRUE(own->GetActionLink()->Is<TOwnCaptionLink>());
  EXPECT_EQ(own->GetCaption(), "保存");  // linking takes every value once
  Action->SetCaption("Theirs");
  Action->SetEnabled(false);
  EXPECT_EQ(own->GetCaption(), "保存");
  EXPECT_FALSE(own->GetEnabled());
}

TEST_F(ActionLinksTest, MenuItemsFollowEveryActionProperty) {
  auto* item = new TMenuItem(Form);
  item->SetAction(Action);
  TMenuActionLink* link = item->GetActionLink();
  Action->SetChecked(true);
  Action->SetImageIndex(4);
  Action->SetShortCut(TShortCut(scCtrl | 'S'));
  EXPECT_TRUE(item->GetChecked());
  EXPECT_EQ(item->GetImageIndex(), 4);
  EXPECT_EQ(item->GetShortCut(), TShortCut(scCtrl | 'S'));
  item->SetImageIndex(7);
  EXPECT_FALSE(link->IsImageIndexLinked());
  EXPECT_TRUE(link->IsShortCutLinked());
  Action->SetImageIndex(5);
  Action->SetChecked(false);
  EXPECT_EQ(item->GetImageIndex(), 7);
  EXPECT_FALSE(item->GetChecked());
  item->Click();
  EXPECT_EQ(Log, (std::vector<String>{"action"}));
}

TEST_F(ActionLinksTest, AnActionWithoutAHandlerReachesTheFocusedControlItHandles) {
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 50, 90, 21);
  edit->SetText("text");
  auto* clear = new TClearEditAction(Form);
  Button->SetFocus();
  Pump();
  EXPECT_FALSE(clear->Execute());  // a button is no target of it
  EXPECT_EQ(edit->GetText(), "text");
  edit->SetFocus();
  Pump();
  EXPECT_TRUE(clear->Update());
  EXPECT_TRUE(clear->GetEnabled());
  EXPECT_TRUE(clear->Execute());
  EXPECT_EQ(edit->GetText(), "");
  EXPECT_TRUE(clear->Update());
  EXPECT_FALSE(clear->GetEnabled());
  // A handler of its own comes first.
  edit->SetText("again");
  clear->SetOnExecute(Logged("handler"));
  EXPECT_TRUE(clear->Execute());
  EXPECT_EQ(Log, std::vector<String>{"handler"});
  EXPECT_EQ(edit->GetText(), "again");
}

// The standard edit actions work on the focused edit control, enabled by what it holds; one bound
// to an edit control leaves the others alone.
TEST_F(ActionLinksTest, TheStandardEditActionsWorkOnTheFocusedEdit) {
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 50, 90, 21);
  edit->SetText("order 42");
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 80, 90, 21);
  auto* cut = new TEditCut(Form);
  auto* copy = new TEditCopy(Form);
  auto* paste = new TEditPaste(Form);
  auto* selectAll = new TEditSelectAll(Form);
  auto* erase = new TEditDelete(Form);
  Button->SetFocus();
  Pump();
  EXPECT_FALSE(copy->Execute()) << "a button is no target";
  edit->SetFocus();
  Pump();
  edit->SetSelStart(0);
  edit->SetSelLength(0);
  for (TEditAction* action : std::vector<TEditAction*>{cut, copy, erase}) {
    EXPECT_TRUE(action->Update());
    EXPECT_FALSE(action->GetEnabled()) << action->ClassName() << " without a selection";
  }
  EXPECT_TRUE(selectAll->Update());
  EXPECT_TRUE(selectAll->GetEnabled());
  EXPECT_TRUE(selectAll->Execute());
  EXPECT_EQ(edit->GetSelLength(), 8);
  EXPECT_TRUE(copy->Update());
  EXPECT_TRUE(copy->GetEnabled());
  EXPECT_TRUE(copy->Execute());
  EXPECT_EQ(Clipboard()->GetAsText(), "order 42");
  edit->SetSelStart(0);
  edit->SetSelLength(6);
  EXPECT_TRUE(cut->Execute());
  EXPECT_EQ(edit->GetText(), "42");
  EXPECT_EQ(Clipboard()->GetAsText(), "order ");
  edit->SetSelStart(2);
  edit->SetSelLength(0);
  EXPECT_TRUE(paste->Update());
  EXPECT_TRUE(paste->GetEnabled());
  EXPECT_TRUE(paste->Execute());
  EXPECT_EQ(edit->GetText(), "42order ");
  edit->SetSelStart(0);
  edit->SetSelLength(2);
  EXPECT_TRUE(erase->Execute());
  EXPECT_EQ(edit->GetText(), "order ");
  edit->SetReadOnly(true);
  EXPECT_TRUE(paste->Update());
  EXPECT_FALSE(paste->GetEnabled()) << "a read-only edit takes no paste";
  edit->SetReadOnly(false);
  // Bound to the other edit, the action leaves the focused one alone.
  selectAll->SetControl(other);
  edit->SetSelLength(0);
  EXPECT_FALSE(selectAll->Execute());
  EXPECT_EQ(edit->GetSelLength(), 0);
  delete other;
  EXPECT_EQ(selectAll->GetControl(), nullptr) << "the freed edit is let go of";
}
