// The standard controls driven through injected input: edits and memos, buttons in a modal form,
// check boxes and radio buttons, label accelerators, window re-creation, a form description round
// trip and a screenshot of a form holding every control.

#include <utility>

#include "platform/classes/Filer.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/Screenshots.h"
#include "tests/vcl/VclFixture.h"

class StdCtrlsTest : public FormTest {
protected:
  void Type(const String& Text) {
    InjectText(Text);
    Pump();
  }
  void AltKey(int vk) {
    InjectKey(VK_MENU, true);
    Key(vk);
    InjectKey(VK_MENU, false);
    Pump();
  }
};

// ==== Edits =======================================================================================

TEST_F(StdCtrlsTest, TypingFiresOnChangeOncePerChangeAndUpdatesText) {
  auto* edit = Make<TEdit>("Edit1", Form, Bounds(10, 10, 120, 21));
  Show();
  int changes = 0;
  edit->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  edit->SetFocus();
  Type("abc");
  EXPECT_EQ(edit->GetText(), "abc");
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(edit->GetModified());
  Key(VK_BACK);
  EXPECT_EQ(edit->GetText(), "ab");
  EXPECT_EQ(changes, 4);
  // Setting the text in code is a change too, and leaves the edit unmodified.
  edit->SetText("xyz");
  EXPECT_EQ(changes, 5);
  EXPECT_FALSE(edit->GetModified());
  EXPECT_EQ(edit->GetText(), "xyz");
}

TEST_F(StdCtrlsTest, TextBeforeTheWindowGoesIntoItWithoutAChange) {
  auto* edit = Make<TEdit>("Edit1", Form, Bounds(10, 10, 120, 21));
  int changes = 0;
  edit->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  edit->SetText("before");
  EXPECT_EQ(changes, 0);  // there is no window to change yet
  Show();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(GetWindowText(edit->GetHandle()), "before");
  EXPECT_EQ(edit->GetText(), "before");
}

TEST_F(StdCtrlsTest, AutoSelectSelectsTheTextWhenTabEntersTheEdit) {
  struct Case {
    bool AutoSelect;
    Integer SelLength;
  };
  for (Case c : {Case{true, 5}, Case{false, 0}}) {
    auto* first = Make<TEdit>("", Form, Bounds(10, 10, 100, 21));
    auto* second = Make<TEdit>("", Form, Bounds(10, 40, 100, 21));
    second->SetText("hello");
    second->SetAutoSelect(c.AutoSelect);
    Show();
    first->SetFocus();
    Pump();
    Key(VK_TAB);
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(second->GetSelLength(), c.SelLength) << c.AutoSelect;
    delete first;
    delete second;
  }
}

TEST_F(StdCtrlsTest, ClickingIntoAnEditPlacesTheCaretInsteadOfSelectingAll) {
  auto* first = Make<TEdit>("Edit1", Form, Bounds(10, 10, 100, 21));
  auto* second = Make<TEdit>("Edit2", Form, Bounds(10, 40, 100, 21));
  second->SetText("hello");
  Show();
  first->SetFocus();
  Click(second, 90, 5);
  EXPECT_TRUE(second->Focused());
  EXPECT_EQ(second->GetSelLength(), 0);
}

TEST_F(StdCtrlsTest, PasswordCharMasksTheWindowButTextIsTheTypedOne) {
  auto* edit = Make<TEdit>("Edit1", Form, Bounds(10, 10, 120, 21));
  edit->SetPasswordChar(u'*');
  Show();
  edit->SetFocus();
  Type("secret");
  EXPECT_EQ(edit->GetText(), "secret");
  EXPECT_TRUE(GetWindowLongPtr(edit->GetHandle(), GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(SendMessage(edit->GetHandle(), EM_GETPASSWORDCHAR, 0, 0), '*');
  edit->SetPasswordChar(0);
  EXPECT_FALSE(GetWindowLongPtr(edit->GetHandle(), GWL_STYLE) & ES_PASSWORD);
}

TEST_F(StdCtrlsTest, MaxLengthLimitsTypingBeforeAndAfterTheWindowExists) {
  auto* early = Make<TEdit>("Edit1", Form, Bounds(10, 10, 120, 21));
  early->SetMaxLength(3);
  auto* late = Make<TEdit>("Edit2", Form, Bounds(10, 40, 120, 21));
  Show();
  late->SetMaxLength(4);
  for (TEdit* e : {early, late}) {
    e->SetFocus();
    Type("abcdef");
  }
  EXPECT_EQ(early->GetText(), "abc");
  EXPECT_EQ(late->GetText(), "abcd");
  EXPECT_THROW(early->SetMaxLength(-1), ERangeError);
}

TEST_F(StdCtrlsTest, SelectionClipboardAndUndo) {
  auto* edit = Make<TEdit>("Edit1", Form, Bounds(10, 10, 160, 21));
  Show();
  edit->SetText("hello world");
  edit->SetSelStart(6);
  edit->SetSelLength(5);
  EXPECT_EQ(edit->GetSelText(), "world");
  edit->CutToClipboard();
  EXPECT_EQ(edit->GetText(), "hello ");
  EXPECT_TRUE(edit->GetCanUndo());
  edit->Undo();
  EXPECT_EQ(edit->GetText(), "hello world");
  edit->SelectAll();
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->GetText(), "world");
  edit->SetSelStart(0);
  edit->SetSelText("big ");
  EXPECT_EQ(edit->GetText(), "big world");
  edit->ClearUndo();
  EXPECT_FALSE(edit->GetCanUndo());
}

// Ctrl+A selects the whole text of an edit, a read-only one, a masked one and a memo of several
// lines, and changes nothing; a handler of the key that takes it keeps it for itself.
TEST_F(StdCtrlsTest, CtrlASelectsTheWholeText) {
  auto* edit = Make<TEdit>("Edit1", Form, Bounds(10, 10, 160, 21));
  auto* readOnly = Make<TEdit>("Edit2", Form, Bounds(10, 40, 160, 21));
  readOnly->SetReadOnly(true);
  auto* masked = Make<TMaskEdit>("MaskEdit1", Form, Bounds(10, 70, 160, 21));
  masked->SetEditMask("0000/00/00;1;_");
  auto* memo = Make<TMemo>("Memo1", Form, Bounds(10, 100, 160, 60));
  Show();
  edit->SetText("hello world");
  readOnly->SetText("read only");
  masked->SetText("2026/12/15");
  memo->GetLines()->SetText("one\ntwo\nthree");
  const auto pressCtrlAIn = [&](TCustomEdit* Box) {
    Box->SetFocus();
    Box->SetSelStart(1);
    Box->SetSelLength(0);
    InjectKey(VK_CONTROL, true);
    Key('A');
    InjectKey(VK_CONTROL, false);
    Pump();
  };
  for (TCustomEdit* box : std::initializer_list<TCustomEdit*>{edit, readOnly, masked, memo}) {
    SCOPED_TRACE(box->GetName());
    const String text = box->GetText();
    pressCtrlAIn(box);
    EXPECT_EQ(box->GetSelStart(), 0);
    EXPECT_EQ(box->GetSelText(), text);
    EXPECT_EQ(box->GetText(), text);
  }
  edit->SetOnKeyDown(TKeyEvent::FromFunction([](TObject*, Word& Key, TShiftState) { Key = 0; }));
  pressCtrlAIn(edit);
  EXPECT_EQ(edit->GetSelLength(), 0);
}

TEST_F(StdCtrlsTest, AutoSizeFitsTheHeightToTheFont) {
  auto* edit = Make<TEdit>("Edit1", Form, Bounds(10, 10, 120, 40));
  Show();
  Integer small = edit->GetHeight();
  EXPECT_LT(small, 40);
  edit->GetFont()->SetSize(20);
  EXPECT_GT(edit->GetHeight(), small);
  edit->SetAutoSize(false);
  edit->SetHeight(60);
  EXPECT_EQ(edit->GetHeight(), 60);
}

// An edit without a border is laid over something else and keeps the height it is given, through
// showing, resizing and a new font alike.
TEST_F(StdCtrlsTest, AnEditWithoutABorderKeepsItsHeight) {
  auto* edit = Make<TEdit>("Edit1", Form, Bounds(10, 10, 120, 40));
  edit->SetBorderStyle(bsNone);
  Show();
  EXPECT_EQ(edit->GetHeight(), 40);
  edit->SetBounds(10, 10, 100, 30);
  EXPECT_EQ(edit->GetHeight(), 30);
  edit->GetFont()->SetSize(20);
  EXPECT_EQ(edit->GetHeight(), 30);
}

// A font assigned to an edit whose window exists is the one the window keeps and draws with: its
// descenders show below the baseline of that font, inside an edit of the font's height.
// An edit lying partly or wholly outside the form or the panel holding it: its blinking caret
// inverts only the pixels of it that show, and no pixel outside them.
TEST_F(StdCtrlsTest, TheCaretOfAnEditCutOffByItsHoldersInvertsOnlyWhatShows) {
  const struct {
    const char* What;
    TRect Edit;
    bool OnPanel;  // on a panel at (10, 10), 200 x 100, instead of on the form
    const char* Text;
    bool Shows;  // some of the caret lies inside the form and the panel
  } cases[] = {
      {"cut at the form's bottom", Bounds(10, 290, 120, 24), false, "abc", true},
      {"beyond the form's right edge", Bounds(330, 10, 120, 24), false, "abcdefghijkl", false},
      {"wholly below the form", Bounds(10, 310, 120, 24), false, "abc", false},
      {"below the form but for its top border", Bounds(10, 298, 120, 24), false, "abc", false},
      {"cut at the panel's bottom", Bounds(150, 92, 120, 24), true, "abc", true},
      {"above and left of the form", Bounds(-40, -10, 120, 24), false, "abcdefgh", true},
  };
  for (const auto& c : cases) {
    TTestPanel* panel = c.OnPanel ? Make<TTestPanel>(Bounds(10, 10, 200, 100)) : nullptr;
    auto* edit = Make<TEdit>("", panel ? static_cast<TWinControl*>(panel) : Form, c.Edit);
    edit->SetText(c.Text);
    Show();
    Key(VK_TAB);
    ASSERT_TRUE(edit->Focused()) << c.What;
    Key(VK_END);
    const RECT all{0, 0, 400, 300};
    const std::vector<uint32_t> on = WindowPixels(Form->GetHandle(), all);
    Backend.AdvanceClock(GetCaretBlinkTime());
    Pump();
    const std::vector<uint32_t> off = WindowPixels(Form->GetHandle(), all);
    // What shows of the edit's client area: inside the form and its parent's client area.
    auto onForm = [this](TWinControl* control) {
      RECT r = control->GetClientRect();
      MapWindowPoints(control->GetHandle(), Form->GetHandle(), reinterpret_cast<POINT*>(&r), 2);
      return r;
    };
    RECT shown;
    IntersectRect(shown, onForm(edit), onForm(edit->GetParent()));
    IntersectRect(shown, shown, all);
    int inside = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (on[size_t(y) * 400 + x] != off[size_t(y) * 400 + x]) ++(PtInRect(shown, POINT{x, y}) ? inside : outside);
    EXPECT_EQ(outside, 0) << c.What;
    EXPECT_EQ(inside > 0, c.Shows) << c.What;
    delete edit;
    delete panel;
  }
}

TEST_F(StdCtrlsTest, AFontAssignedToAShownEditIsTheOneItDrawsWith) {
  auto* edit = Make<TEdit>("Edit1", Form, Bounds(10, 10, 120, 21));
  Show();
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetSize(8);
  edit->GetFont()->Assign(&font);
  const HWND window = edit->GetHandle();
  const HFONT kept = HFONT(SendMessage(window, WM_GETFONT, 0, 0));
  EXPECT_EQ(kept, edit->GetFont()->GetHandle());
  LOGFONT lf;
  ASSERT_TRUE(GetObject(kept, sizeof(lf), &lf)) << "the window's font is alive";
  EXPECT_EQ(lf.lfHeight, font.GetHeight());
  const TEXTMETRIC tm = TextMetricsOf(kept);
  const RECT below{0, tm.tmAscent, edit->GetClientWidth(), tm.tmHeight};
  edit->SetText("acemnx");
  const int plain = WindowPixelsOtherThan(window, below, RGB(255, 255, 255));
  edit->SetText("gjpqy_");
  EXPECT_GT(WindowPixelsOtherThan(window, below, RGB(255, 255, 255)), plain + 10);
}

// ==== Memos =======================================================================================

TEST_F(StdCtrlsTest, MemoLinesWorkWithAndWithoutTheWindow) {
  auto* memo = Make<TMemo>("Memo1", Form, Bounds(10, 10, 200, 100));
  TStrings* lines = memo->GetLines();
  lines->Add("first");
  lines->Add("second");
  EXPECT_EQ(lines->GetCount(), 2);
  Show();
  EXPECT_EQ(GetWindowText(memo->GetHandle()), "first\r\nsecond");
  lines->Insert(1, "middle");
  EXPECT_EQ(lines->GetCount(), 3);
  EXPECT_EQ(lines->Get(1), "middle");
  lines->Put(2, "last");
  lines->Delete(0);
  EXPECT_EQ(lines->GetText(), "middle\r\nlast");
  EXPECT_THROW(lines->Get(2), EStringListError);
  // A break at the very end opens no line.
  lines->SetText("a\r\nb\r\n");
  EXPECT_EQ(lines->GetCount(), 2);
  lines->Clear();
  EXPECT_EQ(lines->GetCount(), 0);
}

// The multi-line window tells nothing of program text, so the edit reports it itself: every
// change in the window once, whether the program set it or the user typed it.
TEST_F(StdCtrlsTest, AnEditReportsEveryChangeOnceWhateverMadeIt) {
  auto* memo = Make<TMemo>("Memo1", Form, Bounds(10, 10, 200, 100));
  memo->SetOnChange(Record("change"));
  memo->SetText("one");
  EXPECT_TRUE(Events.empty()) << "no window to change yet";
  Show();
  memo->GetLines()->Add("two");
  EXPECT_EQ(Events, std::vector<String>{"change"});
  memo->SetText("three");
  EXPECT_EQ(Events.size(), 2u);
  memo->SetFocus();
  Type("x");
  EXPECT_EQ(Events.size(), 3u);
  memo->SetText(memo->GetText());  // no change, no event
  EXPECT_EQ(Events.size(), 3u);
  auto* edit = Make<TEdit>("Edit1", Form, Bounds(10, 120, 120, 21));
  edit->SetOnChange(Record("edit"));
  edit->SetText("single line");  // the window's EN_CHANGE, once
  EXPECT_EQ(Events.back(), "edit");
  EXPECT_EQ(Events.size(), 4u);
}

// A change handler may free the control holding the edit (a form part closed as the user types
// into it): the notification that ran the handler goes no further, and the form takes keys.
TEST_F(StdCtrlsTest, AnEditWhoseChangeFreesItsHolderLeavesTheFormWorking) {
  auto* holder = Make<TPanel>("Panel1", Form, Bounds(10, 10, 200, 60));
  auto* edit = Make<TEdit>("Edit1", holder, Bounds(10, 10, 120, 21));
  auto* next = Make<TEdit>("Edit2", Form, Bounds(10, 100, 120, 21));
  Show();
  edit->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { delete std::exchange(holder, nullptr); }));
  edit->SetFocus();
  Type("a");
  EXPECT_EQ(holder, nullptr);
  next->SetFocus();
  Type("b");
  EXPECT_EQ(next->GetText(), "b");
}

TEST_F(StdCtrlsTest, TypingEnterInAMemoStartsALineOnlyWithWantReturns) {
  auto* memo = Make<TMemo>("Memo1", Form, Bounds(10, 10, 200, 100));
  auto* ok = Make<TButton>("Ok", Form, Bounds(220, 10, 75, 25));
  ok->SetDefault(true);
  ok->SetOnClick(Record("ok"));
  Show();
  memo->SetFocus();
  Type("one");
  Key(VK_RETURN);
  Type("two");
  EXPECT_EQ(memo->GetLines()->GetCount(), 2);
  EXPECT_TRUE(Events.empty());
  memo->SetWantReturns(false);
  Key(VK_RETURN);
  EXPECT_EQ(memo->GetLines()->GetCount(), 2);
  EXPECT_EQ(Events, std::vector<String>{"ok"});
}

TEST_F(StdCtrlsTest, RecreatingTheWindowKeepsTextModifiedAndLines) {
  auto* edit = Make<TEdit>("Edit1", Form, Bounds(10, 10, 120, 21));
  auto* memo = Make<TMemo>("Memo1", Form, Bounds(10, 40, 200, 100));
  Show();
  edit->SetFocus();
  Type("kept");
  memo->GetLines()->Add("line 1");
  memo->GetLines()->Add("line 2");
  HWND before = edit->GetHandle();
  edit->SetCharCase(ecUpperCase);  // a new window style
  memo->SetScrollBars(ssVertical);
  EXPECT_NE(edit->GetHandle(), before);
  EXPECT_EQ(edit->GetText(), "KEPT");
  EXPECT_TRUE(edit->GetModified());
  EXPECT_EQ(memo->GetLines()->Get(1), "line 2");
  EXPECT_TRUE(GetWindowLongPtr(memo->GetHandle(), GWL_STYLE) & WS_VSCROLL);
}

// ==== Buttons in a modal form ====================================================================

class ModalButtonsTest : public StdCtrlsTest {
protected:
  TForm* Dialog = nullptr;
  TEdit* Edit = nullptr;
  TButton *Ok = nullptr, *Cancel = nullptr;

  void SetUp() override {
    StdCtrlsTest::SetUp();
    Show();
    Dialog = TForm::CreateNew(App.get());
    Dialog->SetBounds(80, 80, 300, 200);
    Edit = new TEdit(Dialog);
    Edit->SetParent(Dialog);
    Ok = new TButton(Dialog);
    Ok->SetBounds(10, 100, 75, 25);
    Ok->SetParent(Dialog);
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);
    Ok->SetOnClick(Record("ok"));
    Cancel = new TButton(Dialog);
    Cancel->SetBounds(100, 100, 75, 25);
    Cancel->SetParent(Dialog);
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
    Cancel->SetOnClick(Record("cancel"));
  }
  // Shows the dialog modally; Act runs once inside the modal loop.
  TModalResult RunModal(std::function<void()> Act) {
    bool done = false;
    App->SetOnIdle(TIdleEvent::FromFunction([&, Act](TObject*, bool&) {
      if (done || !Dialog->GetFormState().Contains(fsModal)) return;
      done = true;
      Act();
    }));
    TModalResult r = Dialog->ShowModal();
    App->SetOnIdle(nullptr);
    return r;
  }
  static DWORD ButtonType(TButton* b) { return GetWindowLongPtr(b->GetHandle(), GWL_STYLE) & BS_TYPEMASK; }
};

TEST_F(ModalButtonsTest, EnterClicksTheDefaultButtonAndEscTheCancelOne) {
  struct Case {
    int Key;
    TModalResult Result;
    const char* Clicked;
  };
  for (Case c : {Case{VK_RETURN, mrOk, "ok"}, Case{VK_ESCAPE, mrCancel, "cancel"}}) {
    Events.clear();
    TModalResult r = RunModal([&] {
      Edit->SetFocus();
      Key(c.Key);
    });
    EXPECT_EQ(r, c.Result);
    EXPECT_EQ(Events, std::vector<String>{c.Clicked});
  }
}

TEST_F(ModalButtonsTest, AFocusedButtonTakesEnterAndTheDefaultFrame) {
  DWORD okWhileCancelFocused = 0, cancelWhileFocused = 0, okWhileEditFocused = 0;
  TModalResult r = RunModal([&] {
    Cancel->SetFocus();
    Pump();
    okWhileCancelFocused = ButtonType(Ok);
    cancelWhileFocused = ButtonType(Cancel);
    Edit->SetFocus();
    Pump();
    okWhileEditFocused = ButtonType(Ok);
    Cancel->SetFocus();
    Pump();
    Key(VK_RETURN);
  });
  EXPECT_EQ(okWhileCancelFocused, BS_PUSHBUTTON);
  EXPECT_EQ(cancelWhileFocused, BS_DEFPUSHBUTTON);
  EXPECT_EQ(okWhileEditFocused, BS_DEFPUSHBUTTON);
  EXPECT_EQ(r, mrCancel);
  EXPECT_EQ(Events, std::vector<String>{"cancel"});
}

TEST_F(ModalButtonsTest, AClickedButtonClosesWithItsModalResult) {
  TModalResult r = RunModal([&] { Click(Ok, 10, 10); });
  EXPECT_EQ(r, mrOk);
  EXPECT_EQ(Events, std::vector<String>{"ok"});
}

// ==== Check boxes and radio buttons =============================================================

TEST_F(StdCtrlsTest, ACheckBoxTogglesOncePerClickOrSpace) {
  auto* box = Make<TCheckBox>("Check1", Form, Bounds(10, 10, 120, 17));
  box->SetCaption("Paid");
  Show();
  int clicks = 0;
  box->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
  Click(box, 5, 8);
  EXPECT_TRUE(box->GetChecked());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(SendMessage(box->GetHandle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  Key(VK_SPACE);
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(clicks, 2);
  // Setting it in code clicks too; setting the same value does not.
  box->SetChecked(true);
  box->SetChecked(true);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(SendMessage(box->GetHandle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(StdCtrlsTest, AllowGrayedCyclesThroughTheGrayedState) {
  auto* box = Make<TCheckBox>("Check1", Form, Bounds(10, 10, 120, 17));
  box->SetAllowGrayed(true);
  Show();
  std::vector<TCheckBoxState> seen;
  for (int i = 0; i < 4; ++i) {
    Click(box, 5, 8);
    seen.push_back(box->GetState());
  }
  EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked, cbGrayed}));
  EXPECT_EQ(SendMessage(box->GetHandle(), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
}

TEST_F(StdCtrlsTest, RadioButtonsUncheckOnlyTheirSiblingsAndTabStopFollowsChecked) {
  auto* group = Make<TGroupBox>("Group1", Form, Bounds(200, 10, 150, 100));
  auto* a1 = Make<TRadioButton>("A1", Form, Bounds(10, 10, 100, 17));
  auto* a2 = Make<TRadioButton>("A2", Form, Bounds(10, 30, 100, 17));
  auto* b1 = Make<TRadioButton>("B1", group, Bounds(10, 20, 100, 17));
  auto* b2 = Make<TRadioButton>("B2", group, Bounds(10, 40, 100, 17));
  Show();
  a1->SetOnClick(Record("a1"));
  a2->SetOnClick(Record("a2"));
  b1->SetChecked(true);
  Click(a1, 5, 8);
  Click(a2, 5, 8);
  EXPECT_FALSE(a1->GetChecked());
  EXPECT_TRUE(a2->GetChecked());
  EXPECT_TRUE(b1->GetChecked());  // another parent: another group
  EXPECT_FALSE(b2->GetChecked());
  EXPECT_EQ(Events, (std::vector<String>{"a1", "a2"}));
  EXPECT_FALSE(a1->GetTabStop());
  EXPECT_TRUE(a2->GetTabStop());
  EXPECT_EQ(SendMessage(a1->GetHandle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// ==== Labels and accelerators =====================================================================

TEST_F(StdCtrlsTest, AltAndTheAcceleratorFocusTheLabelsFocusControl) {
  auto* first = Make<TEdit>("Edit1", Form, Bounds(80, 10, 100, 21));
  auto* second = Make<TEdit>("Edit2", Form, Bounds(80, 40, 100, 21));
  auto* label = Make<TLabel>("Label1", Form, Bounds(10, 40, 60, 17));
  label->SetCaption("&Name");
  label->SetFocusControl(second);
  Show();
  first->SetFocus();
  AltKey('N');
  EXPECT_TRUE(second->Focused());
  // Without ShowAccelChar the '&' is a plain character.
  first->SetFocus();
  label->SetShowAccelChar(false);
  AltKey('N');
  EXPECT_TRUE(first->Focused());
  delete second;
  EXPECT_EQ(label->GetFocusControl(), nullptr);
}

// A control without a window answers WM_GETTEXT as windows do: whole characters only, and
// nothing (rather than a write through a null pointer) when no buffer is given.
TEST_F(StdCtrlsTest, ALabelAnswersGetTextWithoutCuttingACharacter) {
  auto* label = Make<TLabel>("Label1", Form, Bounds(10, 40, 60, 17));
  label->SetCaption("ab系c");
  char buffer[8] = "#######";
  EXPECT_EQ(label->Perform(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(label->Perform(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 6);
  EXPECT_STREQ(buffer, "ab系c");
  EXPECT_EQ(label->Perform(WM_GETTEXT, sizeof buffer, 0), 0);
}

TEST_F(StdCtrlsTest, AnAcceleratorClicksAButtonAndTogglesACheckBox) {
  auto* edit = Make<TEdit>("Edit1", Form, Bounds(10, 10, 100, 21));
  auto* button = Make<TButton>("Button1", Form, Bounds(10, 40, 75, 25));
  button->SetCaption("&Save");
  button->SetOnClick(Record("save"));
  auto* box = Make<TCheckBox>("Check1", Form, Bounds(10, 70, 100, 17));
  box->SetCaption("&Urgent");
  Show();
  edit->SetFocus();
  AltKey('S');
  AltKey('U');
  EXPECT_EQ(Events, std::vector<String>{"save"});
  EXPECT_TRUE(box->GetChecked());
  EXPECT_TRUE(box->Focused());
}

TEST_F(StdCtrlsTest, AnAutoSizedLabelFitsItsText) {
  auto* label = Make<TLabel>("Label1", Form, Bounds(10, 10, 5, 5));
  label->SetCaption("A short one");
  Integer shortWidth = label->GetWidth();
  label->SetCaption("A considerably longer caption");
  EXPECT_GT(label->GetWidth(), shortWidth);
  EXPECT_GT(label->GetHeight(), 5);
  // A right-aligned label keeps its right edge.
  label->SetAlignment(taRightJustify);
  Integer right = label->GetLeft() + label->GetWidth();
  label->SetCaption("Short");
  EXPECT_EQ(label->GetLeft() + label->GetWidth(), right);
  label->SetAutoSize(false);
  label->SetCaption("A caption much longer than the label has room for");
  EXPECT_EQ(label->GetLeft() + label->GetWidth(), right);
}

// ==== Taking over a control's messages ===========================================================

TEST_F(StdCtrlsTest, AnObjectThatTakesOverAScrollBarsMessagesHearsItsArrowsFirst) {
  auto* bar = Make<TScrollBar>("Bar", Form, Bounds(10, 10, 120, 17));
  Show();
  EXPECT_EQ(bar->GetWindowProc(), bar->OwnWindowProc());
  std::vector<UINT> heard;
  bar->SetWindowProc(TWndMethod::FromFunction([&](TMessage& m) {
    if (m.Msg == CN_HSCROLL) heard.push_back(LOWORD(m.WParam));
    bar->WndProc(m);
  }));
  EXPECT_NE(bar->GetWindowProc(), bar->OwnWindowProc());
  Click(bar, 114, 8);
  Pump();
  EXPECT_NE(std::find(heard.begin(), heard.end(), UINT(SB_LINEDOWN)), heard.end());
  EXPECT_EQ(bar->GetPosition(), 1) << "the bar still moves: the messages were passed on";
  bar->SetWindowProc(nullptr);
  EXPECT_EQ(bar->GetWindowProc(), bar->OwnWindowProc()) << "nothing gives the control its own entry back";
  heard.clear();
  Click(bar, 114, 8);
  Pump();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(bar->GetPosition(), 2);
}

// A control that announces a change of its value, as the data-aware check box does on a click.
class TChangingEdit : public TEdit {
public:
  using TEdit::TEdit;
  void AnnounceChange() { Changed(); }
};

TEST_F(StdCtrlsTest, ChangedTellsTheControlItselfWhichControlChanged) {
  auto* edit = new TChangingEdit(Form);
  edit->SetParent(Form);
  std::vector<LPARAM> heard;
  edit->SetWindowProc(TWndMethod::FromFunction([&](TMessage& m) {
    if (m.Msg == CM_CHANGED) heard.push_back(m.LParam);
    edit->WndProc(m);
  }));
  edit->AnnounceChange();
  edit->SetWindowProc(nullptr);
  EXPECT_EQ(heard, std::vector<LPARAM>{LPARAM(edit)});
}

// ==== Descriptions ================================================================================

TEST_F(StdCtrlsTest, FormDescriptionRoundTripKeepsEveryControl) {
  const String description = R"(object Form1: TForm
  Left = 0
  Top = 0
  Caption = 'Order'
  ClientHeight = 300
  ClientWidth = 400
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 40
    Height = 13
    Caption = '&Customer'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 60
    Top = 8
    Width = 121
    Height = 21
    CharCase = ecUpperCase
    MaxLength = 10
    TabOrder = 0
    Text = 'ACME'
  end
  object Memo1: TMemo
    Left = 8
    Top = 40
    Width = 185
    Height = 89
    Lines.Strings = (
      'first line'
      'second line')
    ScrollBars = ssVertical
    TabOrder = 1
    WantReturns = False
  end
  object Check1: TCheckBox
    Left = 200
    Top = 8
    Width = 97
    Height = 17
    AllowGrayed = True
    Caption = 'Paid'
    State = cbGrayed
    TabOrder = 2
  end
  object Group1: TGroupBox
    Left = 200
    Top = 40
    Width = 185
    Height = 105
    Caption = 'Priority'
    TabOrder = 3
    object Radio1: TRadioButton
      Left = 8
      Top = 20
      Width = 113
      Height = 17
      Caption = 'High'
      Checked = True
      TabOrder = 0
      TabStop = True
    end
  end
  object Combo1: TComboBox
    Left = 8
    Top = 140
    Width = 145
    Height = 21
    Style = csDropDownList
    ItemIndex = 1
    TabOrder = 4
    Text = 'Two'
    Items.Strings = (
      'One'
      'Two')
  end
  object List1: TListBox
    Left = 8
    Top = 170
    Width = 121
    Height = 97
    ItemHeight = 13
    Items.Strings = (
      'Alpha'
      'Beta')
    MultiSelect = True
    TabOrder = 5
  end
  object Scroll1: TScrollBar
    Left = 200
    Top = 160
    Width = 121
    Height = 17
    Max = 50
    PageSize = 10
    Position = 20
    TabOrder = 6
  end
  object Ok: TButton
    Left = 200
    Top = 200
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 7
  end
  object Static1: TStaticText
    Left = 300
    Top = 200
    Width = 60
    Height = 17
    BorderStyle = sbsSunken
    Caption = 'Static'
    TabOrder = 8
  end
end
)";
  Form->SetName("Fixture");  // the descriptions' form takes the name
  TForm* form = TForm::CreateNew(App.get());
  ReadComponentFromText(description, form);
  String written = WriteComponentToText(form);
  delete form;
  TForm* copy = TForm::CreateNew(App.get());
  ReadComponentFromText(written, copy);
  EXPECT_EQ(WriteComponentToText(copy), written);
  auto find = [&](const char* name) { return copy->FindComponent(name); };
  EXPECT_EQ(static_cast<TLabel*>(find("Label1"))->GetFocusControl(), find("Edit1"));
  auto* edit = static_cast<TEdit*>(find("Edit1"));
  EXPECT_EQ(edit->GetText(), "ACME");
  EXPECT_EQ(edit->GetMaxLength(), 10);
  EXPECT_EQ(edit->GetCharCase(), ecUpperCase);
  auto* memo = static_cast<TMemo*>(find("Memo1"));
  EXPECT_EQ(memo->GetLines()->Get(1), "second line");
  EXPECT_FALSE(memo->GetWantReturns());
  EXPECT_EQ(static_cast<TCheckBox*>(find("Check1"))->GetState(), cbGrayed);
  EXPECT_TRUE(static_cast<TRadioButton*>(find("Radio1"))->GetChecked());
  auto* combo = static_cast<TComboBox*>(find("Combo1"));
  EXPECT_EQ(combo->GetItems()->GetCount(), 2);
  EXPECT_EQ(combo->GetItemIndex(), 1);
  EXPECT_EQ(combo->GetStyle(), csDropDownList);
  auto* list = static_cast<TListBox*>(find("List1"));
  EXPECT_EQ(list->GetItems()->Get(0), "Alpha");
  EXPECT_TRUE(list->GetMultiSelect());
  auto* scroll = static_cast<TScrollBar*>(find("Scroll1"));
  EXPECT_EQ(scroll->GetPosition(), 20);
  EXPECT_EQ(scroll->GetPageSize(), 10);
  auto* ok = static_cast<TButton*>(find("Ok"));
  EXPECT_TRUE(ok->GetDefault());
  EXPECT_EQ(ok->GetModalResult(), mrOk);
  EXPECT_EQ(static_cast<TStaticText*>(find("Static1"))->GetBorderStyle(), sbsSunken);
  // Shown, the windows take what was read.
  copy->Show();
  Pump();
  EXPECT_EQ(GetWindowText(combo->GetHandle()), "Two");
  EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(GetWindowText(edit->GetHandle()), "ACME");
  // An edit writes its Text, never a Caption.
  EXPECT_EQ(written.find("Caption = 'ACME'"), String::npos);
}

// ==== Screenshot ==================================================================================

namespace {
struct Captions {
  const char *Label, *Edit, *Memo, *Button, *Check, *Radio1, *Radio2, *Group, *Static;
  std::vector<const char*> Items;
};

// Every control inside Panel (a group box), owned by Form.
void BuildSampleControls(TForm* Form, TWinControl* Panel, const Captions& C) {
  auto make = [&](auto* c, TWinControl* parent, TRect r) {
    c->SetParent(parent);
    if (parent == Panel) OffsetRect(r, 0, 12);  // under the group box's caption
    c->SetBoundsRect(r);
    return c;
  };
  make(new TLabel(Form), Panel, Bounds(10, 12, 80, 13))->SetCaption(C.Label);
  make(new TEdit(Form), Panel, Bounds(100, 10, 150, 21))->SetText(C.Edit);
  auto* password = make(new TEdit(Form), Panel, Bounds(260, 10, 110, 21));
  password->SetPasswordChar(u'*');
  password->SetText("secret");
  make(new TMemo(Form), Panel, Bounds(10, 40, 240, 70))->GetLines()->SetText(C.Memo);
  auto* group = make(new TGroupBox(Form), Panel, Bounds(260, 40, 190, 90));
  group->SetCaption(C.Group);
  make(new TRadioButton(Form), group, Bounds(10, 20, 170, 17))->SetCaption(C.Radio1);
  auto* r2 = make(new TRadioButton(Form), group, Bounds(10, 45, 170, 17));
  r2->SetCaption(C.Radio2);
  r2->SetChecked(true);
  auto* check = make(new TCheckBox(Form), Panel, Bounds(10, 120, 170, 17));
  check->SetCaption(C.Check);
  check->SetChecked(true);
  auto* gray = make(new TCheckBox(Form), Panel, Bounds(190, 120, 60, 17));
  gray->SetCaption("?");
  gray->SetAllowGrayed(true);
  gray->SetState(cbGrayed);
  auto* combo = make(new TComboBox(Form), Panel, Bounds(10, 145, 150, 21));
  auto* list = make(new TListBox(Form), Panel, Bounds(170, 145, 130, 80));
  for (const char* item : C.Items) {
    combo->GetItems()->Add(item);
    list->GetItems()->Add(item);
  }
  combo->SetItemIndex(1);
  list->SetItemIndex(2);
  auto* button = make(new TButton(Form), Panel, Bounds(310, 145, 75, 25));
  button->SetCaption(C.Button);
  button->SetDefault(true);
  auto* disabled = make(new TButton(Form), Panel, Bounds(390, 145, 60, 25));
  disabled->SetCaption(C.Button);
  disabled->SetEnabled(false);
  auto* bar = make(new TScrollBar(Form), Panel, Bounds(310, 180, 120, 17));
  bar->SetPosition(40);
  auto* vertical = new TScrollBar(Form);
  vertical->SetKind(sbVertical);
  make(vertical, Panel, Bounds(440, 180, 17, 70));
  auto* st = make(new TStaticText(Form), Panel, Bounds(10, 180, 150, 17));
  st->SetCaption(C.Static);
  st->SetBorderStyle(sbsSunken);
  auto* off = make(new TLabel(Form), Panel, Bounds(10, 205, 150, 13));
  off->SetCaption(C.Label);
  off->SetEnabled(false);
}
}  // namespace

TEST_F(StdCtrlsTest, ScreenshotOfAFormWithEveryControlInEnglishAndChinese) {
  const Captions english{
      "&Customer:", "ACME Ltd.",   "Deliver before noon.\r\nCall first.", "OK", "&Paid", "Normal", "Urgent",
      "Priority",   "Static text", {"Bolts", "Nuts", "Screws", "Washers"}};
  const Captions chinese{
      "客户(&C):", "上海机械厂", "中午前送达。\r\n请先致电。",    "确定", "已付款(&P)", "普通", "加急",
      "优先级",    "静态文本",   {"螺栓", "螺母", "螺钉", "垫圈"}};
  Form->SetBounds(20, 20, 940, 300);
  Form->SetColor(clBtnFace);
  int left = 5;
  for (auto [title, captions] : {std::pair{"English", &english}, std::pair{"中文", &chinese}}) {
    auto* panel = Make<TGroupBox>("", Form, Bounds(left, 5, 465, 290));
    panel->SetCaption(title);
    BuildSampleControls(Form, panel, *captions);
    left += 470;
  }
  Show();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "vcl-stdctrls.png"));
}
