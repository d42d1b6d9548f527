// The caption editor, the buttons' action links and the check marks of the other button kinds.

#include "tests/navbar/NavbarFixture.h"

namespace {
// Starts an edit of the first header's caption as the editor expects one: target, window over the
// caption, editing flag.
TfepInplaceEditor* EditFirstCaption(TZembar* Bar, const String& Text) {
  TfepInplaceEditor* ed = Bar->GetInplaceEditor();
  TfepHeader* h = Bar->GetHeader(0);
  ed->SetTarget(h, true);
  ed->SetEditing(true);
  ed->GetEdit()->SetBoundsRect(h->GetCaptionRect());
  ed->GetEdit()->Show();
  ed->GetEdit()->SetFocus();
  ed->GetEdit()->SetText(Text);
  return ed;
}
}  // namespace

TEST_F(NavbarTest, CaptionEditorAppliesOnEnterAndCancelsOnEscape) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  int changes = 0;
  bar->GetInplaceEditor()->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  EditFirstCaption(bar, "Cancelled");
  EXPECT_TRUE(bar->IsEditing());
  AppKey(VK_ESCAPE);
  EXPECT_FALSE(bar->IsEditing());
  EXPECT_EQ(bar->GetHeader(0)->GetCaption(), "基础数据");
  EXPECT_EQ(changes, 0);
  TfepInplaceEditor* ed = EditFirstCaption(bar, "Master data");
  // Mouse input goes nowhere while editing.
  ClickBar(bar, Centre(bar->GetHeader(1)->GetButton(0)->GetButtonRect()));
  EXPECT_TRUE(Form->Clicks.empty());
  ed->GetEdit()->SetFocus();
  AppKey(VK_RETURN);
  EXPECT_EQ(bar->GetHeader(0)->GetCaption(), "Master data");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(ed->GetEdit()->GetVisible());
  EXPECT_EQ(ed->GetEdit()->GetTop(), -1000);
}

// The program deletes the header whose caption the person edits: the edit ends unapplied, and the
// person's Enter afterwards changes nothing.
TEST_F(NavbarTest, ACaptionEditEndsWhenItsHeaderGoes) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  int changes = 0;
  bar->GetInplaceEditor()->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  TfepInplaceEditor* ed = EditFirstCaption(bar, "Master data");
  bar->DeleteHeader(bar->GetHeader(0));
  EXPECT_FALSE(bar->IsEditing());
  EXPECT_EQ(ed->GetTarget(), nullptr);
  EXPECT_FALSE(ed->GetEdit()->GetVisible());
  AppKey(VK_RETURN);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(bar->GetHeader(0)->GetCaption(), "外协系统");
}

// A handler of the applied edit that raises is shown like any handler's error; the editor is put
// away all the same, so the person's keys reach the bar again and not a window no one sees.
TEST_F(NavbarTest, AnEditWhoseChangeHandlerRaisesIsPutAwayAllTheSame) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  std::vector<String> reports;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reports.push_back(E->GetMessage()); }));
  bar->GetInplaceEditor()->SetOnChange(TNotifyEvent::FromFunction([](TObject*) { throw Exception("名称重复"); }));
  TfepInplaceEditor* ed = EditFirstCaption(bar, "Master data");
  AppKey(VK_RETURN);
  EXPECT_EQ(reports, std::vector<String>{"名称重复"});
  EXPECT_EQ(bar->GetHeader(0)->GetCaption(), "Master data");
  EXPECT_FALSE(bar->IsEditing());
  EXPECT_FALSE(ed->GetEdit()->GetVisible());
  EXPECT_EQ(ed->GetTarget(), nullptr);
}

// The handlers of an applied edit (the editor's OnChange, the header's change notice) may close
// the part of the form that holds the bar, freeing it with its editor: the edit ends there, and
// the form takes the person's next keys.
TEST_F(NavbarTest, AnEditWhoseHandlerFreesTheBarEndsThere) {
  for (bool editorHandler : {true, false}) {
    SCOPED_TRACE(editorHandler ? "the editor's OnChange" : "the header's change notice");
    TZembar* bar = MainWindowBar();
    ShowForm();
    auto freeBar = TNotifyEvent::FromFunction([this](TObject*) {
      if (Form->Zembar1) delete std::exchange(Form->Zembar1, nullptr);
    });
    if (editorHandler)
      bar->GetInplaceEditor()->SetOnChange(freeBar);
    else
      bar->GetHeader(0)->SetOnChangeParameter(freeBar);
    EditFirstCaption(bar, "Master data");
    AppKey(VK_RETURN);
    EXPECT_EQ(Form->Zembar1, nullptr);
    AppKey(VK_RETURN);
    AppKey(VK_HOME);
    delete Form;
    Form = nullptr;
  }
}

// A description may give the caption editor's window a context handler of its own through the
// editor settings; it then takes the window's right click instead of the bar's event.
TEST_F(NavbarTest, TheEditorsContextHandlerComesFromTheDescription) {
  Form = new TNavbarTestForm(App.get());
  ReadComponentFromText(R"(object F_main: TNavbarTestForm
  object Zembar1: TZembar
    InplaceEditor.OnContextPopup = Zembar1EditorPopup
  end
end
)",
                        Form);
  TZembar* bar = Form->Zembar1;
  std::vector<TObject*> barEvents;
  bar->SetOnEditorContextPopup(
      TContextPopupEvent::FromFunction([&](TObject* s, TPoint, bool&) { barEvents.push_back(s); }));
  ShowForm();
  TfepInplaceEdit* edit = bar->GetInplaceEditor()->GetEdit();
  TPoint screen = edit->ClientToScreen(TPoint(2, 2));
  edit->Perform(WM_CONTEXTMENU, WPARAM(edit->GetHandle()), PointToLParam(screen.X, screen.Y));
  EXPECT_EQ(Form->EditorPopups, std::vector<TObject*>{edit});
  EXPECT_TRUE(barEvents.empty());
  EXPECT_NE(WriteComponentToText(Form).find("InplaceEditor.OnContextPopup = Zembar1EditorPopup"), String::npos);
}

TEST_F(NavbarTest, ButtonsFollowTheirActions) {
  TZembar* bar = MainWindowBar();
  auto* action = new TAction(Form);
  action->SetCaption("Orders");
  action->SetHint("New order");
  int executed = 0;
  action->SetOnExecute(TNotifyEvent::FromFunction([&](TObject*) { ++executed; }));
  TfepButton* b = bar->GetHeader(1)->GetButton(0);
  b->SetOnClick({});
  b->SetAction(action);
  EXPECT_EQ(b->GetCaption(), "Orders");  // a loaded bar's button takes every value
  EXPECT_EQ(b->GetHint(), "New order");
  TZembar plain(nullptr);
  auto* h = static_cast<TfepHeader*>(plain.GetHeaders()->Add());
  TfepButton* c = h->AddButton();
  c->SetHint("Mine");
  c->SetAction(action);  // until a bar is loaded: only what still has its initial value
  EXPECT_EQ(c->GetCaption(), "Orders");
  EXPECT_EQ(c->GetHint(), "Mine");
  action->SetCaption("Orders 2");  // linked while equal
  EXPECT_EQ(c->GetCaption(), "Orders 2");
  c->SetCaption("Own");
  action->SetCaption("Orders 3");
  EXPECT_EQ(c->GetCaption(), "Own");
  c->Click();
  EXPECT_EQ(executed, 1);
}

TEST_F(NavbarTest, CheckButtonsGiveTheirLabelRoomForTheMark) {
  TZembar* bar = MainWindowBar();
  TfepButton* b = bar->GetHeader(1)->GetButton(1);
  b->SetButtonKind(bkCheckBox);
  b->SetHeight(24);
  ShowForm();
  EXPECT_EQ(b->GetCheckRect().GetWidth(), 13);
  EXPECT_EQ(b->GetCheckRect().Left, b->GetButtonRect().Left);
  EXPECT_GE(b->GetLabelRect().Left, b->GetCheckRect().Left + 16);
}
