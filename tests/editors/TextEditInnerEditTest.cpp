// The inner edit of a text editor passing what it does not own to its editor: the automatic drag
// of the editor started by a press on its text, dragging over and dropping on it, actions the edit
// does not take, messages the editor handles first, focusability, the hot state when the mouse
// leaves, and the background and frame it leaves to the editor.

#include <gtest/gtest.h>

#include "editors/qvTextEdit.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "tests/editors/EditorFormFixture.h"

namespace {

// A data binding that takes every action, as a binding to a data source does for its own.
class TActionBinding : public TqvEditDataBinding {
  VCL_DECLARE_CLASS(TActionBinding, TqvEditDataBinding)
public:
  using CreateArg = TPersistent*;
  using TqvEditDataBinding::TqvEditDataBinding;
  bool ExecuteAction(TBasicAction* Action) override {
    Executed.push_back(Action);
    return true;
  }
  bool UpdateAction(TBasicAction* Action) override {
    Updated.push_back(Action);
    return true;
  }
  std::vector<TBasicAction*> Executed, Updated;
};

// An editor with that binding, which answers one private message of its inner edit itself.
class TBindingTextEdit : public TqvTextEdit {
  VCL_DECLARE_CLASS(TBindingTextEdit, TqvTextEdit)
public:
  using CreateArg = TComponent*;
  using TqvTextEdit::TqvTextEdit;
  static constexpr UINT kAnswered = WM_USER + 77;
  TClass DataBindingClass() const override { return TActionBinding::StaticClass(); }
  TActionBinding* Binding() { return static_cast<TActionBinding*>(GetDataBinding()); }
  bool HandleInnerMessage(TMessage& Message) override {
    if (Message.Msg != kAnswered) return false;
    Message.Result = 42;
    return true;
  }
};

// Defaults of a binding with no data behind it, such as one to a closed dataset.
class TNoDataDefaults : public TqvCustomEditDefaultValuesProvider {
  VCL_DECLARE_CLASS(TNoDataDefaults, TqvCustomEditDefaultValuesProvider)
public:
  using CreateArg = TPersistent*;
  using TqvCustomEditDefaultValuesProvider::TqvCustomEditDefaultValuesProvider;
  bool HasData() override { return false; }
};

class TNoDataBinding : public TqvEditDataBinding {
  VCL_DECLARE_CLASS(TNoDataBinding, TqvEditDataBinding)
public:
  using CreateArg = TPersistent*;
  using TqvEditDataBinding::TqvEditDataBinding;
  TClass DefaultValuesProviderClass() const override { return TNoDataDefaults::StaticClass(); }
};

class TNoDataTextEdit : public TqvTextEdit {
  VCL_DECLARE_CLASS(TNoDataTextEdit, TqvTextEdit)
public:
  using CreateArg = TComponent*;
  using TqvTextEdit::TqvTextEdit;
  TClass DataBindingClass() const override { return TNoDataBinding::StaticClass(); }
};

// An edit's own action: it takes only targets that are edits.
class TEditOnlyAction : public TBasicAction {
public:
  using TBasicAction::TBasicAction;
  bool HandlesTarget(TObject* Target) override { return dynamic_cast<TCustomEdit*>(Target) != nullptr; }
  void ExecuteTarget(TObject* Target) override { Targets.push_back(Target); }
  std::vector<TObject*> Targets;
};

}  // namespace

VCL_IMPLEMENT_CLASS(TActionBinding)
VCL_IMPLEMENT_CLASS(TBindingTextEdit)
VCL_IMPLEMENT_CLASS(TNoDataDefaults)
VCL_IMPLEMENT_CLASS(TNoDataBinding)
VCL_IMPLEMENT_CLASS(TNoDataTextEdit)

namespace {

class TTextEditInnerEditTest : public TEditorFormTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    OpenForm();
    Edit = AddEditor<TBindingTextEdit>(10, 10);
    Other = AddEditor<TqvTextEdit>(10, 60);
    ShowForm();
  }
  static TqvCustomInnerTextEdit* Inner(TqvCustomTextEdit* AEdit) {
    return static_cast<TqvCustomInnerTextEdit*>(AEdit->GetInnerTextEdit());
  }

  TBindingTextEdit* Edit = nullptr;
  TqvTextEdit* Other = nullptr;
};

// A press on the text of an editor dragged automatically drags the editor; the editor it is
// dropped on hears it over its own text, in its own coordinates. Dragged manually, the same
// gesture stays in the edit.
TEST_F(TTextEditInnerEditTest, AnEditorDraggedAutomaticallyStartsItsDragFromItsText) {
  Edit->SetEditValue(Variant(String("Dragged text")));
  std::vector<TObject*> dropped;
  std::vector<TPoint> at;
  Other->SetOnDragOver(TDragOverEvent::FromFunction(
      [](TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) { Accept = true; }));
  Other->SetOnDragDrop(TDragDropEvent::FromFunction([&](TObject*, TObject* Source, Integer X, Integer Y) {
    dropped.push_back(Source);
    at.emplace_back(X, Y);
  }));
  const HWND text = Inner(Edit)->GetHandle();
  const TqvCustomInnerTextEdit* target = Inner(Other);
  const POINT to{5 + target->GetLeft(), 50 + target->GetTop() - Inner(Edit)->GetTop()};
  Drag(text, POINT{5, 5}, to);
  EXPECT_TRUE(dropped.empty()) << "dragged manually: the press is the edit's";
  EXPECT_TRUE(Edit->Focused());

  Edit->SetDragMode(dmAutomatic);
  Drag(text, POINT{5, 5}, to);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0], static_cast<TObject*>(Edit)) << "the editor is dragged, not its edit";
  EXPECT_EQ(at[0], TPoint(to.X + Inner(Edit)->GetLeft(), to.Y - 50 + Inner(Edit)->GetTop()))
      << "in the target editor's coordinates";
}

TEST_F(TTextEditInnerEditTest, AnActionTheEditDoesNotTakeGoesToTheEditorsDataBinding) {
  TBasicAction other(nullptr);
  TEditOnlyAction own(nullptr);
  TqvCustomInnerTextEdit* inner = Inner(Edit);
  EXPECT_TRUE(inner->ExecuteAction(&own));
  EXPECT_EQ(own.Targets, std::vector<TObject*>{inner}) << "the edit's own action";
  EXPECT_TRUE(Edit->Binding()->Executed.empty());
  EXPECT_TRUE(inner->ExecuteAction(&other));
  EXPECT_TRUE(inner->UpdateAction(&other));
  EXPECT_EQ(Edit->Binding()->Executed, std::vector<TBasicAction*>{&other});
  EXPECT_EQ(Edit->Binding()->Updated, std::vector<TBasicAction*>{&other});
}

// The editor sees the messages its inner edit leaves to the default handling first; the edit leaves
// its background and frame to the editor.
TEST_F(TTextEditInnerEditTest, TheEditorAnswersBeforeTheEditsDefaultHandling) {
  const HWND inner = Inner(Edit)->GetHandle();
  EXPECT_EQ(SendMessage(inner, TBindingTextEdit::kAnswered, 0, 0), 42);
  EXPECT_EQ(SendMessage(Inner(Other)->GetHandle(), TBindingTextEdit::kAnswered, 0, 0), 0);
  const HDC dc = GetDC(inner);
  EXPECT_EQ(SendMessage(inner, WM_ERASEBKGND, WPARAM(dc), 0), 1) << "erased by no one: the editor paints";
  ReleaseDC(inner, dc);
  EXPECT_EQ(SendMessage(inner, WM_NCPAINT, 1, 0), 0);
}

TEST_F(TTextEditInnerEditTest, TheEditCanTakeTheFocusWhenItsEditorCan) {
  EXPECT_TRUE(Inner(Edit)->CanFocus());
  Edit->SetEnabled(false);
  EXPECT_FALSE(Inner(Edit)->CanFocus());
  Edit->SetEnabled(true);
  Form->Hide();
  EXPECT_FALSE(Inner(Edit)->CanFocus()) << "its form hidden";
}

TEST_F(TTextEditInnerEditTest, TheMouseLeavingTheEditEndsTheEditorsHotState) {
  MoveMouse(Inner(Edit)->GetHandle(), 10, 5);
  PumpMessages();
  ASSERT_TRUE(Edit->GetViewInfo()->GetContainerState().Contains(cstHot));
  MoveMouse(Form->GetHandle(), 300, 150);
  Inner(Edit)->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(Edit->GetViewInfo()->GetContainerState().Contains(cstHot));
}

// The edit takes the colours of the editor's style in force: the focused style once it is entered.
TEST_F(TTextEditInnerEditTest, TheEditTakesTheColoursOfTheStyleInForce) {
  Edit->GetEditStyle()->SetColor(clYellow);
  Edit->GetEditStyle()->SetTextColor(clMaroon);
  Edit->GetEditStyleFocused()->SetColor(clAqua);
  Other->SetFocus();
  PumpMessages();
  EXPECT_EQ(Inner(Edit)->GetColor(), clYellow);
  EXPECT_EQ(Inner(Edit)->GetFont()->GetColor(), clMaroon);
  Edit->SetFocus();
  PumpMessages();
  EXPECT_EQ(Inner(Edit)->GetColor(), clAqua);
  EXPECT_EQ(Inner(Edit)->GetFont()->GetColor(), clMaroon) << "the focused style gives no text colour";
}

}  // namespace

// ---- Keys and messages of the inner edit ----

namespace {

// What reaches the inner edit's own key handling (its events run after the editor had the key).
struct TInnerKeys {
  explicit TInnerKeys(TqvCustomInnerTextEdit* AInner) {
    AInner->SetOnKeyPress(TKeyPressEvent::FromFunction([this](TObject*, WideChar& Key) { Pressed.push_back(Key); }));
    AInner->SetOnKeyUp(TKeyEvent::FromFunction([this](TObject*, Word& Key, TShiftState) { Released.push_back(Key); }));
  }
  std::vector<WideChar> Pressed;
  std::vector<Word> Released;
};

TEST_F(TTextEditInnerEditTest, TabNeverReachesTheEditsOwnKeyPressOrKeyUp) {
  Edit->SetFocus();
  PumpMessages();
  TInnerKeys keys(Inner(Edit));
  std::vector<WideChar> editorPressed;
  Edit->SetOnKeyPress(TKeyPressEvent::FromFunction([&](TObject*, WideChar& Key) { editorPressed.push_back(Key); }));
  PressKey('A');
  KeyDown(VK_TAB);
  SendMessage(Inner(Edit)->GetHandle(), WM_CHAR, u'\t', 0);
  SendMessage(Inner(Edit)->GetHandle(), WM_KEYUP, VK_TAB, 0);
  KeyUp(VK_TAB);
  EXPECT_EQ(keys.Pressed, (std::vector<WideChar>{u'a'}));
  EXPECT_EQ(keys.Released, (std::vector<Word>{Word('A')}));
  EXPECT_EQ(editorPressed, (std::vector<WideChar>{u'a'})) << "nor the editor's";
  EXPECT_EQ(Edit->GetText(), "a");
}

// Enter goes on to the edit only for an editor on a form that beeps on Enter; in place (in a grid
// cell) or without the beep it is swallowed, as Escape is in place.
TEST_F(TTextEditInnerEditTest, EnterAndEscapeAreSwallowedInPlaceAndEnterWithoutTheBeep) {
  struct TCase {
    bool Inplace, BeepOnEnter;
    std::vector<WideChar> Reaching;  // of Enter, then Escape
  } const cases[] = {
      {false, true, {u'\r', 27}},
      {false, false, {27}},
      {true, true, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "in place " << c.Inplace << ", beep " << c.BeepOnEnter);
    auto* edit = new TqvTextEdit(Form, c.Inplace);
    edit->SetBounds(10, 110, 120, 21);
    edit->SetParent(Form);
    edit->SetBeepOnEnter(c.BeepOnEnter);
    TInnerKeys keys(Inner(edit));
    SendMessage(Inner(edit)->GetHandle(), WM_CHAR, u'\r', 0);
    SendMessage(Inner(edit)->GetHandle(), WM_CHAR, 27, 0);
    EXPECT_EQ(keys.Pressed, c.Reaching);
    delete edit;
  }
}

// A character the editor consumes is handled: the completion the editor shows stays. A character
// the edit itself takes and that changes the text ends it.
TEST_F(TTextEditInnerEditTest, AConsumedCharacterLeavesTheCompletionAlone) {
  Edit->GetProperties()->GetLookupItems()->Add("Apple");
  Edit->SetFocus();
  PumpMessages();
  TypeText("a");
  ASSERT_TRUE(Edit->IsCompletionActive());
  ASSERT_EQ(Edit->GetText(), "Apple");
  Edit->SetOnKeyPress(TKeyPressEvent::FromFunction([](TObject*, WideChar& Key) {
    if (Key == u'#') Key = 0;
  }));
  SendMessage(Inner(Edit)->GetHandle(), WM_CHAR, u'#', 0);
  EXPECT_TRUE(Inner(Edit)->GetKeyHandled());
  TypeText("#");
  EXPECT_TRUE(Edit->IsCompletionActive()) << "a consumed key leaves the completion alone";
  EXPECT_EQ(Edit->GetText(), "Apple");
  PressKey(VK_DELETE);
  SendMessage(Inner(Edit)->GetHandle(), WM_CHAR, u'z', 0);
  EXPECT_FALSE(Inner(Edit)->GetKeyHandled());
  EXPECT_FALSE(Edit->IsCompletionActive());
  EXPECT_EQ(Edit->GetText(), "Az");
}

// A character the edit takes without changing the text but for its letter case is no change: the
// completion stays. (The editor's handler rewrites the text as Ctrl+B reaches it.)
TEST_F(TTextEditInnerEditTest, AChangeOfLetterCaseAloneLeavesTheCompletion) {
  Edit->GetProperties()->GetLookupItems()->Add("Apple");
  Edit->SetFocus();
  PumpMessages();
  const HWND inner = Inner(Edit)->GetHandle();
  for (const char* rewritten : {"APPLE", "Apply"}) {
    SCOPED_TRACE(rewritten);
    Edit->SetOnKeyPress({});
    PressKey(VK_HOME);
    PressKey(VK_END, MK_SHIFT);
    TypeText("a");
    ASSERT_TRUE(Edit->IsCompletionActive());
    Edit->SetOnKeyPress(TKeyPressEvent::FromFunction([&](TObject*, WideChar& Key) {
      if (Key != 2) return;
      DWORD start = 0, end = 0;
      SendMessage(inner, EM_GETSEL, WPARAM(&start), LPARAM(&end));
      SendMessage(inner, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(rewritten));
      SendMessage(inner, EM_SETSEL, start, end);
    }));
    SendMessage(inner, WM_CHAR, 2, 0);
    EXPECT_EQ(Edit->IsCompletionActive(), String(rewritten) == "APPLE");
  }
}

TEST_F(TTextEditInnerEditTest, AnEditorThatRefusesEditingDropsTheInputMethodsComposition) {
  Edit->SetFocus();
  PumpMessages();
  bool allow = false;
  Edit->SetOnEditing(TqvEditEditingEvent::FromFunction([&](TObject*, bool& CanEdit) { CanEdit = allow; }));
  TypeText("上");
  EXPECT_EQ(Edit->GetText(), "");
  allow = true;
  TypeText("上");
  EXPECT_EQ(Edit->GetText(), "上");
}

TEST_F(TTextEditInnerEditTest, TheEditAsksTheDialogForCharactersTabAndInPlaceForEveryKey) {
  const HWND inner = Inner(Edit)->GetHandle();
  const LRESULT plain = SendMessage(inner, WM_GETDLGCODE, 0, 0);
  EXPECT_TRUE(plain & DLGC_WANTCHARS);
  EXPECT_TRUE(plain & DLGC_WANTTAB);
  EXPECT_FALSE(plain & DLGC_WANTALLKEYS);
  KeyDown(VK_CONTROL);
  EXPECT_FALSE(SendMessage(inner, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB) << "Ctrl+Tab leaves for the dialog";
  KeyUp(VK_CONTROL);
  std::unique_ptr<TqvTextEdit> inplace(new TqvTextEdit(Form, true));
  inplace->SetParent(Form);
  EXPECT_TRUE(SendMessage(Inner(inplace.get())->GetHandle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
}

// Clearing the selection (the edit's Delete command) needs settings that allow changes.
TEST_F(TTextEditInnerEditTest, ClearingTheSelectionNeedsAnEditableEditor) {
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(testing::Message() << "read-only " << readOnly);
    Edit->GetProperties()->SetReadOnly(false);
    Edit->SetEditValue(Variant(String("pear")));
    Edit->GetProperties()->SetReadOnly(readOnly);
    Edit->SetSelStart(2);
    Edit->SetSelLength(2);
    SendMessage(Edit->GetHandle(), WM_CLEAR, 0, 0);
    EXPECT_EQ(Edit->GetText(), readOnly ? "pear" : "pe");
  }
}

TEST_F(TTextEditInnerEditTest, ClearingTheSelectionNeedsDataBehindTheEditor) {
  auto* edit = AddEditor<TNoDataTextEdit>(8, 120);
  ASSERT_NE(dynamic_cast<TNoDataDefaults*>(edit->GetDataBinding()->GetDefaultsProvider()->GetImplementor()), nullptr)
      << "the binding's own defaults class";
  edit->SetEditValue(Variant(String("pear")));
  edit->SetSelStart(2);
  edit->SetSelLength(2);
  SendMessage(edit->GetHandle(), WM_CLEAR, 0, 0);
  EXPECT_EQ(edit->GetText(), "pear");
}

// The inner edit keeps the content offsets (a pixel on each side) inside the client rectangle, so
// its text stands where the editor paints the text while the inner edit is hidden, at the vertical
// place the alignment asks for.
TEST_F(TTextEditInnerEditTest, TheInnerEditKeepsThePixelAroundItsTextAtEachVerticalAlignment) {
  Edit->SetAutoSize(false);
  Edit->SetBounds(10, 10, 120, 40);
  PumpMessages();
  TWinControl* inner = Edit->GetInnerEdit()->GetControl();
  for (const TqvEditVertAlignment vert : {taTopJustify, taVCenter, taBottomJustify}) {
    SCOPED_TRACE(testing::Message() << "vertical alignment " << int(vert));
    Edit->GetProperties()->GetAlignment()->SetVert(vert);
    PumpMessages();
    const TRect c = Edit->GetEditViewInfo()->GetClientRect();
    const TRect b = inner->GetBoundsRect();
    EXPECT_EQ(b.Left, c.Left + 1);
    EXPECT_EQ(b.Right, c.Right);
    const Integer h = b.GetHeight();
    const Integer expectedTop = vert == taTopJustify      ? c.Top + 1
                                : vert == taBottomJustify ? c.Bottom - h - 1
                                                          : c.Top + 1 + (c.GetHeight() - h - 2) / 2;
    EXPECT_EQ(b.Top, expectedTop);
  }
}

// The edit's Cut command (its context menu sends WM_CUT).
TEST_F(TTextEditInnerEditTest, CuttingFromAReadOnlyEditorCopies) {
  for (const bool readOnly : {true, false}) {
    SCOPED_TRACE(testing::Message() << "read-only " << readOnly);
    Other->SetFocus();
    Edit->GetProperties()->SetReadOnly(false);
    Edit->SetEditValue(Variant(String("pear")));
    Edit->GetProperties()->SetReadOnly(readOnly);
    Edit->SetFocus();
    PumpMessages();
    PressKey(VK_HOME);
    PressKey(VK_END, MK_SHIFT);
    Clipboard()->SetAsText("before");
    SendMessage(Inner(Edit)->GetHandle(), WM_CUT, 0, 0);
    EXPECT_EQ(Clipboard()->GetAsText(), "pear");
    EXPECT_EQ(Edit->GetText(), readOnly ? "pear" : "");
  }
}

}  // namespace
