// The text editor as a person uses it on a form: typing, selection, the clipboard, Esc, validation
// when leaving, typed-prefix completion from its lookup items (Latin and Chinese, the latter
// committed by an input method), and the editor read from a form description; its settings, its
// lookup data and the filter-edit registry on their own.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "editors/qvDropDownEdit.h"
#include "editors/qvFilterControlUtils.h"
#include "editors/qvMaskEdit.h"
#include "editors/qvTextEdit.h"
#include "lookandfeel/qvValueTypes.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "tests/Screenshots.h"
#include "tests/editors/EditorFormFixture.h"

namespace {

// Settings whose editing style a test chooses (the combo box chooses it by its list style).
class TStyledTextEditProperties : public TqvTextEditProperties {
  VCL_DECLARE_CLASS(TStyledTextEditProperties, TqvTextEditProperties)
public:
  using CreateArg = TPersistent*;
  using TqvTextEditProperties::TqvTextEditProperties;
  TqvTextEditingStyle GetEditingStyle() const override { return Style; }
  TqvTextEditingStyle Style = tesEdit;
};

class TStyledTextEdit : public TqvTextEdit {
  VCL_DECLARE_CLASS(TStyledTextEdit, TqvTextEdit)
public:
  using CreateArg = TComponent*;
  using TqvTextEdit::TqvTextEdit;
  TClass GetPropertiesClass() const override { return TStyledTextEditProperties::StaticClass(); }
  TStyledTextEditProperties* Styled() { return static_cast<TStyledTextEditProperties*>(GetProperties()); }
  // As the combo box: the navigation keys and the wheel move through the items.
  bool CanUseLookupNavigation(bool) override { return Navigates; }
  bool Navigates = false;
};

// A text editor whose display text cannot be written while Fail is set.
class TFailingTextEdit : public TStyledTextEdit {
  VCL_DECLARE_CLASS(TFailingTextEdit, TStyledTextEdit)
public:
  using CreateArg = TComponent*;
  using TStyledTextEdit::TStyledTextEdit;
  void SetDisplayText(const String& AText) override {
    if (Fail) throw EqvEditError("订单已锁定");
    TStyledTextEdit::SetDisplayText(AText);
  }
  bool Fail = false;
};

// A form whose description binds an editor's focus event to its method.
class TFocusWatchingForm : public TForm {
  VCL_DECLARE_CLASS(TFocusWatchingForm, TForm)
public:
  explicit TFocusWatchingForm(TComponent* AOwner) : TForm(AOwner, CreateNewTag{}) {}
  static void DescribePublished(TPublishedInfo& P) {
    P.Method("CompanyFocusChanged", &TFocusWatchingForm::CompanyFocusChanged);
  }
  void CompanyFocusChanged(TObject* Sender) { Told.push_back(Sender); }
  std::vector<TObject*> Told;
};

class TTextRepositoryItem : public TqvEditRepositoryItem {
  VCL_DECLARE_CLASS(TTextRepositoryItem, TqvEditRepositoryItem)
public:
  using TqvEditRepositoryItem::TqvEditRepositoryItem;
  TClass GetPropertiesClass() const override { return TStyledTextEditProperties::StaticClass(); }
};

}  // namespace

VCL_IMPLEMENT_CLASS(TStyledTextEditProperties)
VCL_IMPLEMENT_CLASS(TStyledTextEdit)
VCL_IMPLEMENT_CLASS(TFailingTextEdit)
VCL_IMPLEMENT_CLASS(TFocusWatchingForm)
VCL_IMPLEMENT_CLASS(TTextRepositoryItem)

namespace {

class TTextEditTest : public TEditorFormTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    OpenForm();
    Edit = Make(10, 10);
    Other = Make(10, 60);
    ShowForm();
  }
  TStyledTextEdit* Make(Integer X, Integer Y) {
    auto* edit = new TStyledTextEdit(Form);
    edit->SetLeft(X);
    edit->SetTop(Y);
    edit->SetParent(Form);
    return edit;
  }
  // Focuses the editor through a click on its text (the form's first editor has the focus when it
  // opens: it is left first, so that it is entered anew).
  void Enter(TqvCustomTextEdit* AEdit) {
    if (AEdit->Focused()) Form->FocusControl(AEdit == Edit ? Other : Edit);
    Click(AEdit->GetInnerTextEdit() ? static_cast<TqvCustomInnerTextEdit*>(AEdit->GetInnerTextEdit())->GetHandle()
                                    : AEdit->GetHandle(),
          5, 5);
    ASSERT_TRUE(AEdit->Focused());
  }
  void SetItems(TqvCustomTextEdit* AEdit, std::initializer_list<const char*> AItems) {
    TStrings* items = AEdit->GetProperties()->GetLookupItems();
    items->Clear();
    for (const char* item : AItems) items->Add(item);
  }

  TStyledTextEdit* Edit = nullptr;
  TStyledTextEdit* Other = nullptr;
};

// ---- Settings ----

TEST_F(TTextEditTest, ANewTextEditIs121By21AndBeepsOnEnter) {
  std::unique_ptr<TqvTextEdit> edit(new TqvTextEdit(nullptr));
  EXPECT_EQ(edit->GetWidth(), 121);
  EXPECT_EQ(edit->GetHeight(), 21);
  EXPECT_TRUE(edit->GetBeepOnEnter());
  EXPECT_EQ(edit->GetProperties()->GetDropDownPageRowCount(), 8);
}

TEST_F(TTextEditTest, ANegativeMaxLengthIsStoredAsZeroWithItsFlag) {
  TqvTextEditProperties properties(nullptr);
  EXPECT_EQ(properties.GetMaxLength(), 0);
  EXPECT_FALSE(properties.GetAssignedValues()->GetMaxLength());
  properties.SetMaxLength(-5);
  EXPECT_EQ(properties.GetMaxLength(), 0);
  EXPECT_TRUE(properties.GetAssignedValues()->GetMaxLength());
}

TEST_F(TTextEditTest, AssigningSortedItemsCopiesThemInTheSourcesOrderAndThenSorts) {
  TqvTextEditProperties source(nullptr), copy(nullptr);
  source.GetLookupItems()->Add("Beta");
  source.GetLookupItems()->Add("Beta");
  source.GetLookupItems()->Add("Alpha");
  EXPECT_EQ(source.GetLookupItems()->GetCount(), 3) << "duplicates are kept";
  source.SetLookupItemsSorted(true);
  source.SetDisplayFormat("0.00");
  copy.Assign(&source);
  EXPECT_TRUE(copy.GetLookupItemsSorted());
  EXPECT_EQ(copy.GetLookupItems()->Get(0), "Alpha");
  EXPECT_EQ(copy.GetLookupItems()->GetCount(), 3);
  EXPECT_EQ(copy.GetDisplayFormat(), "0.00");
  copy.GetAssignedValues()->SetDisplayFormat(false);
  EXPECT_EQ(copy.GetDisplayFormat(), "") << "falls back to the default";
  copy.GetAssignedValues()->SetDisplayFormat(true);
  EXPECT_EQ(copy.GetDisplayFormat(), "0.00") << "the stored text is kept";
}

TEST_F(TTextEditTest, PasswordModeMasksEveryCharacterWhateverTheCase) {
  TqvTextEditProperties properties(nullptr);
  properties.SetCharCase(ecUpperCase);
  String text = "abc";
  properties.ApplyEchoModeAndCase(text);
  EXPECT_EQ(text, "ABC");
  properties.SetEchoMode(eemPassword);
  text = "ab上";
  properties.ApplyEchoModeAndCase(text);
  EXPECT_EQ(text, "***") << "one mask character per character";
  properties.SetPasswordChar(u'#');
  WideString shown;
  properties.GetDisplayText(Variant(String("abc")), shown, false);
  EXPECT_EQ(shown, u"###");
}

TEST_F(TTextEditTest, OnlyListTextsAreValidInAFixedList) {
  TStyledTextEditProperties properties(nullptr);
  properties.GetLookupItems()->Add("Alpha");
  Variant typed(String("Zeta"));
  EXPECT_TRUE(properties.IsTextValueValid(typed, true)) << "free text";
  properties.Style = tesFixedList;
  EXPECT_FALSE(properties.IsTextValueValid(typed, true));
  Variant item(String("alpha"));
  EXPECT_TRUE(properties.IsTextValueValid(item, true)) << "ignoring case";
}

TEST_F(TTextEditTest, TheViewStyleSetsTheButtonsLayoutAndTextEditing) {
  TqvTextEditProperties properties(nullptr);
  properties.SetViewStyle(2);
  EXPECT_EQ(properties.GetButtonsLayout(), blButtonsOnly);
  EXPECT_TRUE(properties.GetNoTextEditing());
  EXPECT_EQ(properties.GetEditingStyle(), tesNoEdit);
  properties.SetViewStyle(0);
  EXPECT_EQ(properties.GetViewStyle(), 0);
  EXPECT_EQ(properties.GetEditingStyle(), tesEdit);
}

// ---- Lookup data ----

TEST_F(TTextEditTest, APrefixFindsTheFirstItemInItsCaseAndTheScanNeverWraps) {
  SetItems(Edit, {"Apple", "apricot", "Banana", "Bob", "Bob"});
  auto* lookup = static_cast<TqvCustomTextEditLookupData*>(Edit->GetLookupData()->GetInstance());
  String text = "AP", tail;
  ASSERT_TRUE(lookup->LocatePrefix(text, tail, false));
  EXPECT_EQ(text, "Ap");
  EXPECT_EQ(tail, "ple");
  EXPECT_EQ(lookup->GetSelectedKey().AsInteger(), 0);
  text = "ap";
  ASSERT_TRUE(lookup->LocatePrefix(text, tail, true));
  EXPECT_EQ(text, "ap");
  EXPECT_EQ(tail, "ricot");
  EXPECT_EQ(lookup->GetSelectedKey().AsInteger(), 1);
  text = "ap";
  EXPECT_FALSE(lookup->LocatePrefix(text, tail, true)) << "no wrap to Apple";
  EXPECT_EQ(lookup->GetSelectedKey().AsInteger(), -1) << "free text clears the key";
  text = "B";
  ASSERT_TRUE(lookup->LocatePrefix(text, tail, false));
  EXPECT_EQ(lookup->GetSelectedKey().AsInteger(), 2);
  text = "bo";
  ASSERT_TRUE(lookup->LocatePrefix(text, tail, false));
  EXPECT_EQ(lookup->GetSelectedKey().AsInteger(), 3) << "the first of equal items";
  text = "";
  EXPECT_FALSE(lookup->LocatePrefix(text, tail, false)) << "an empty text finds nothing";
}

// Following the editor's text, the lookup takes the first item the text begins, or with
// ExactLookupOnTextChange only an item equal to it (ignoring letter case).
TEST_F(TTextEditTest, TheTextFindsItsItemByPrefixOrExactlyWhenAskedTo) {
  SetItems(Edit, {"Apple", "AP", "Apricot"});
  struct TCase {
    bool Exact;
    const char* Text;
    Integer Key;
  } const cases[] = {
      {false, "ap", 0}, {true, "ap", 1}, {false, "apr", 2}, {true, "apr", -1}, {true, "APRICOT", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Text << (c.Exact ? " exact" : " prefix"));
    Edit->GetProperties()->SetExactLookupOnTextChange(c.Exact);
    Edit->SetEditValue(Variant(String(c.Text)));
    Edit->GetLookupData()->SyncWithEditText();
    EXPECT_EQ(Edit->GetLookupData()->GetSelectedKey().AsInteger(), c.Key);
  }
}

// Choosing the item the editor already stands for writes its text again when the editor's text
// differs from it, even in letter case only.
TEST_F(TTextEditTest, ChoosingTheCurrentItemAgainRestoresItsSpelling) {
  SetItems(Edit, {"Apple", "Pear"});
  IqvTextEditLookupData* lookup = Edit->GetLookupData();
  int selected = 0;
  const TNotifyEvent handler = lookup->GetOnItemSelected();
  lookup->SetOnItemSelected(TNotifyEvent::FromFunction([&](TObject* Sender) {
    ++selected;
    handler(Sender);
  }));
  lookup->SetSelectedKey(Variant(0));
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(Edit->GetText(), "Apple");
  lookup->SetSelectedKey(Variant(0));
  EXPECT_EQ(selected, 1) << "the same key and the same text: nothing to tell";
  Edit->SetEditValue(Variant(String("apple")));
  ASSERT_EQ(lookup->GetSelectedKey().AsInteger(), 0);
  lookup->SetSelectedKey(Variant(0));
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(Edit->GetText(), "Apple");
}

TEST_F(TTextEditTest, MovingTheSelectionStopsAtTheEndsUnlessCircular) {
  SetItems(Edit, {"A", "B", "C"});
  IqvTextEditLookupData* lookup = Edit->GetLookupData();
  lookup->MoveSelection(4, false);
  EXPECT_EQ(lookup->GetSelectedKey().AsInteger(), -1) << "page up without a current item";
  lookup->MoveSelection(1, false);
  EXPECT_EQ(lookup->GetSelectedKey().AsInteger(), 2);
  EXPECT_EQ(Edit->GetText(), "C") << "the editor shows the item";
  lookup->MoveSelection(2, false);
  EXPECT_EQ(lookup->GetSelectedKey().AsInteger(), 2);
  lookup->MoveSelection(2, true);
  EXPECT_EQ(lookup->GetSelectedKey().AsInteger(), 0);
  EXPECT_EQ(Edit->ItemIndex(), 0);
}

TEST_F(TTextEditTest, SettingTheCurrentItemIndexAgainDoesNotClick) {
  SetItems(Edit, {"A", "B"});
  int clicks = 0;
  Edit->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
  Edit->SetItemIndex(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), "B");
  Edit->SetItemIndex(1);
  EXPECT_EQ(clicks, 1);
}

// ---- On the form ----

TEST_F(TTextEditTest, TypedTextBecomesTheValueWhenTheEditorIsLeftAndEscRestores) {
  Edit->SetEditValue(Variant(String("old")));
  EXPECT_EQ(Edit->GetText(), "old");
  Enter(Edit);
  PressKey(VK_END);
  TypeText("er");
  EXPECT_EQ(Edit->GetText(), "older");
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), "old") << "not validated yet";
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Edit->GetText(), "old");
  PressKey(VK_END);
  TypeText("!");
  PressKey(VK_TAB);
  EXPECT_TRUE(Other->Focused());
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), "old!");
}

// Esc that brings the value at entry back is the editor's, however the change handler that hears
// of it ends: OnKeyPress never sees its character, a failure is reported once, and the next key
// goes on as before.
TEST_F(TTextEditTest, TheEscThatRestoresTheValueStaysTheEditorsWhenAChangeHandlerFails) {
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  bool fails = false;
  std::vector<WideChar> pressed;
  for (TStyledTextEdit* edit : {Edit, Other}) {
    edit->GetProperties()->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) {
      if (fails) throw Exception("客户已停用");
    }));
    edit->SetOnKeyPress(TKeyPressEvent::FromFunction([&](TObject*, WideChar& Key) { pressed.push_back(Key); }));
    edit->SetEditValue(Variant(String("old")));
  }
  // The first editor's handler passes, the second's fails.
  for (TStyledTextEdit* edit : {Edit, Other}) {
    const bool failing = edit == Other;
    SCOPED_TRACE(failing);
    Enter(edit);
    PressKey(VK_END);
    TypeText("er");
    ASSERT_EQ(edit->GetText(), "older");
    fails = failing;
    reported.clear();
    pressed.clear();
    PressKey(VK_ESCAPE);
    PumpMessages();
    fails = false;
    EXPECT_EQ(edit->GetText(), "old");
    EXPECT_EQ(reported, failing ? std::vector<String>{"客户已停用"} : std::vector<String>{});
    EXPECT_EQ(pressed, std::vector<WideChar>{}) << "the Esc was the restore's";
    PressKey(VK_END);
    TypeText("!");
    EXPECT_EQ(pressed, std::vector<WideChar>{'!'});
    EXPECT_EQ(edit->GetText(), "old!");
  }
  App->SetOnException(TExceptionEvent());
}

// A handler run as the focus leaves the editor may free it (the program closing a form part once
// its value is taken): leaving ends there, nothing of the freed editor is used any more and the
// next key reaches the control the focus went to, by Tab or by a click.
TEST_F(TTextEditTest, AnEditorFreedAsTheFocusLeavesItLeavesTheFormWorking) {
  struct TCase {
    const char* Name;
    bool OnExit;  // else OnEditValueChanged
    bool ByClick;
  };
  const TCase cases[] = {
      {"OnEditValueChanged, Tab", false, false},
      {"OnEditValueChanged, a click", false, true},
      {"OnExit, Tab", true, false},
      {"OnExit, a click", true, true},
  };
  const TNotifyEvent freeing = TNotifyEvent::FromFunction([this](TObject*) { delete std::exchange(Edit, nullptr); });
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!Edit) Edit = Make(10, 10);
    Enter(Edit);
    TypeText("ab");
    Edit->GetProperties()->SetOnEditValueChanged(c.OnExit ? TNotifyEvent() : freeing);
    Edit->SetOnExit(c.OnExit ? freeing : TNotifyEvent());
    if (c.ByClick)
      Click(static_cast<TqvCustomInnerTextEdit*>(Other->GetInnerTextEdit())->GetHandle(), 5, 5);
    else
      PressKey(VK_TAB);
    PumpMessages();
    EXPECT_EQ(Edit, nullptr);
    EXPECT_TRUE(Other->Focused());
    EXPECT_EQ(GetCapture(), nullptr);
    TypeText("x");
    EXPECT_EQ(Other->GetDisplayText(), "x");
    Other->SetEditValue(Variant());
  }
}

// A validation handler may free its editor, refusing the text or not: the value is then nobody's
// and is not taken, nothing of the freed editor is used any more, and the next key reaches the
// other editor, however the validation was asked for.
TEST_F(TTextEditTest, AnEditorFreedByItsOwnValidationHandlerLeavesTheFormWorking) {
  struct TCase {
    const char* Name;
    bool Refusing;
    std::function<void()> Validate;
  };
  const std::function<void()> tab = [] { PressKey(VK_TAB); };
  const std::function<void()> enter = [] { PressKey(VK_RETURN); };
  const std::function<void()> click = [this] {
    Click(static_cast<TqvCustomInnerTextEdit*>(Other->GetInnerTextEdit())->GetHandle(), 5, 5);
  };
  const TCase cases[] = {
      {"Tab", false, tab},       {"Tab, refusing", true, tab},
      {"Enter", false, enter},   {"Enter, refusing", true, enter},
      {"a click", false, click}, {"a click, refusing", true, click},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!Edit) Edit = Make(10, 10);
    Edit->GetProperties()->SetValidateOnEnter(true);
    Enter(Edit);
    TypeText("ab");
    const bool refusing = c.Refusing;
    Edit->GetProperties()->SetOnValidate(
        TqvEditValidateEvent::FromFunction([this, refusing](TObject*, Variant&, String&, bool& AError) {
          AError = refusing;
          delete std::exchange(Edit, nullptr);
        }));
    c.Validate();
    PumpMessages();
    EXPECT_EQ(Edit, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    Other->SetFocus();
    TypeText("x");
    EXPECT_EQ(Other->GetDisplayText(), "x");
    Other->SetEditValue(Variant());
  }
}

// A change handler may free its editor when a typed prefix is completed from the items or the
// clear key empties the editor: the step ends whole first, nothing of the freed editor is used
// any more and the next key reaches the other editor.
TEST_F(TTextEditTest, AnEditorFreedByItsOwnChangeHandlerAsItCompletesOrClearsLeavesTheFormWorking) {
  struct TCase {
    const char* Name;
    const char* Before;  // typed before the handler is set
    std::function<void()> Change;
  };
  const TCase cases[] = {
      {"a completed prefix", "", [] { TypeText("b"); }},
      {"the clear key", "x", [] { PressKey(VK_DELETE, MK_CONTROL); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!Edit) Edit = Make(10, 10);
    SetItems(Edit, {"Alpha", "Beta"});
    Edit->GetProperties()->SetClearKey(ShortCut(VK_DELETE, TShiftState{ssCtrl}));
    Enter(Edit);
    TypeText(c.Before);
    Edit->GetProperties()->SetOnChange(
        TNotifyEvent::FromFunction([this](TObject*) { delete std::exchange(Edit, nullptr); }));
    c.Change();
    PumpMessages();
    EXPECT_EQ(Edit, nullptr);
    ExpectNothingCapturedAndTheKeyReaching(Other);
  }
}

TEST_F(TTextEditTest, AValidationHandlerRefusingTheTextKeepsTheFocus) {
  std::vector<String> errors;
  Edit->GetProperties()->SetOnValidate(
      TqvEditValidateEvent::FromFunction([&](TObject*, Variant& V, String& Text, bool& Error) {
        if (VarToStr(V).size() < 3) {
          Error = true;
          Text = "too short";
          errors.push_back(VarToStr(V));
        }
      }));
  Enter(Edit);
  TypeText("ab");
  EXPECT_RAISES(Edit->ValidateEdit(true), EqvEditValidationError, "too short");
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->GetSelLength(), 2) << "the refused text is selected";
  PressKey(VK_END);
  TypeText("c");
  EXPECT_TRUE(Edit->ValidateEdit(true));
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), "abc");
}

TEST_F(TTextEditTest, SelectionCopyCutAndPasteThroughTheKeys) {
  Edit->GetProperties()->SetMaxLength(6);
  Enter(Edit);
  TypeText("hello");
  PressKey(VK_LEFT, MK_SHIFT);
  PressKey(VK_LEFT, MK_SHIFT);
  EXPECT_EQ(Edit->GetSelStart(), 3);
  EXPECT_EQ(Edit->GetSelLength(), 2);
  PressKey('C', MK_CONTROL);
  EXPECT_EQ(Clipboard()->GetAsText(), "lo");
  PressKey('X', MK_CONTROL);
  EXPECT_EQ(Edit->GetText(), "hel");
  PressKey(VK_END);
  Clipboard()->SetAsText("p me now");
  PressKey('V', MK_CONTROL);
  EXPECT_EQ(Edit->GetText(), "help m") << "cut to the maximum length";
  EXPECT_EQ(Edit->GetSelStart(), 6);
  EXPECT_TRUE(Edit->IsChangedSinceEnter());
}

TEST_F(TTextEditTest, ReadOnlySettingsRefuseTypingAndPaste) {
  Edit->SetEditValue(Variant(String("fixed")));
  Edit->GetProperties()->SetReadOnly(true);
  Enter(Edit);
  TypeText("x");
  Clipboard()->SetAsText("y");
  PressKey('V', MK_CONTROL);
  EXPECT_EQ(Edit->GetText(), "fixed");
}

TEST_F(TTextEditTest, TypingAtTheEndCompletesFromTheFirstItemThatStartsWithIt) {
  SetItems(Edit, {"Alpha", "Beta"});
  Enter(Edit);
  TypeText("b");
  EXPECT_EQ(Edit->GetText(), "Beta");
  EXPECT_EQ(Edit->GetSelStart(), 1);
  EXPECT_EQ(Edit->GetSelLength(), 3);
  EXPECT_TRUE(Edit->IsCompletionActive());
  TypeText("x");
  EXPECT_EQ(Edit->GetText(), "Bx") << "no item starts with it: the key is typed";
  EXPECT_FALSE(Edit->IsCompletionActive());
}

// The item a typed prefix picks is the user's change, told as a click, also when writing the
// completed text fails.
TEST_F(TTextEditTest, ACompletionThatPicksAnItemIsTheUsersChangeAlsoWhenItFails) {
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  int clicks = 0;
  for (const bool fail : {false, true}) {
    auto* edit = new TFailingTextEdit(Form);
    edit->SetBounds(150, fail ? 60 : 10, 120, 21);
    edit->SetParent(Form);
    SetItems(edit, {"Alpha", "Beta"});
    Enter(edit);
    clicks = 0;
    edit->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
    edit->Fail = fail;
    reported.clear();
    TypeText("b");
    EXPECT_EQ(edit->ItemIndex(), 1) << fail;
    EXPECT_EQ(clicks, 1) << fail;
    EXPECT_TRUE(edit->IsChangedSinceEnter()) << fail;
    EXPECT_EQ(reported, fail ? std::vector<String>{"订单已锁定"} : std::vector<String>{});
  }
}

// A character outside the Basic Multilingual Plane comes in two halves; the search takes it whole,
// and its second half is typed once, also where no item starts with it.
TEST_F(TTextEditTest, ACharacterInTwoHalvesCompletesWholeAndIsTypedOnce) {
  SetItems(Edit, {"𠀀甲乙", "𠀁丙"});
  Enter(Edit);
  TypeText("𠀁");
  EXPECT_EQ(Edit->GetText(), "𠀁丙");
  EXPECT_EQ(Edit->GetSelStart(), 2) << "after both halves";
  EXPECT_EQ(Edit->GetSelLength(), 1);
  EXPECT_TRUE(Edit->IsCompletionActive());
  TypeText("𠀂");
  EXPECT_EQ(Edit->GetText(), "𠀁𠀂") << "no item starts with it: it replaces the completion";
  EXPECT_EQ(Edit->GetSelStart(), 4);
  EXPECT_FALSE(Edit->IsCompletionActive());
}

TEST_F(TTextEditTest, BackspaceRemovesTheCompletionAndOneTypedCharacter) {
  SetItems(Edit, {"Alpha", "Alps", "Beta"});
  Enter(Edit);
  TypeText("alp");
  EXPECT_EQ(Edit->GetText(), "Alpha");
  EXPECT_EQ(Edit->GetSelStart(), 3);
  PressKey(VK_BACK);
  EXPECT_EQ(Edit->GetText(), "Alpha");
  EXPECT_EQ(Edit->GetSelStart(), 2);
  PressKey(VK_BACK);
  PressKey(VK_BACK);
  EXPECT_EQ(Edit->GetText(), "") << "the one typed character gone: the editor is empty";
}

TEST_F(TTextEditTest, RightArrowEndsTheCompletionShiftRightExtendsIt) {
  SetItems(Edit, {"Beta"});
  Enter(Edit);
  TypeText("b");
  PressKey(VK_RIGHT, MK_SHIFT);
  EXPECT_EQ(Edit->GetSelLength(), 3) << "the selection stays to the end";
  EXPECT_FALSE(Edit->IsCompletionActive());
  PressKey(VK_BACK);
  PressKey(VK_BACK);
  EXPECT_EQ(Edit->GetText(), "");
  TypeText("b");
  PressKey(VK_RIGHT);
  EXPECT_EQ(Edit->GetSelLength(), 0);
  EXPECT_EQ(Edit->GetSelStart(), 4);
  EXPECT_FALSE(Edit->IsCompletionActive());
}

TEST_F(TTextEditTest, TypingInsideTheTextOrWithoutIncrementalSearchDoesNotComplete) {
  SetItems(Edit, {"Beta", "Bxyz"});
  Enter(Edit);
  TypeText("Bt");
  EXPECT_EQ(Edit->GetText(), "Bt");
  PressKey(VK_LEFT);
  TypeText("x");
  EXPECT_EQ(Edit->GetText(), "Bxt") << "the caret stood inside the text";
  Edit->GetProperties()->SetIncrementalSearch(false);
  PressKey(VK_END);
  PressKey(VK_BACK);
  PressKey(VK_BACK);
  TypeText("e");
  EXPECT_EQ(Edit->GetText(), "Be");
}

TEST_F(TTextEditTest, AnEditListDropsAKeyThatStartsNoItem) {
  Edit->Styled()->Style = tesEditList;
  SetItems(Edit, {"Alpha", "Beta"});
  Enter(Edit);
  TypeText("z");
  EXPECT_EQ(Edit->GetText(), "");
  TypeText("a");
  EXPECT_EQ(Edit->GetText(), "Alpha");
  EXPECT_EQ(Edit->ItemIndex(), 0);
}

// Delete is dropped in an edit list, so the completed item stays as it was: still a completion,
// which Enter then selects whole.
TEST_F(TTextEditTest, DeleteInAnEditListKeepsTheCompletionThatEnterSelectsWhole) {
  Edit->Styled()->Style = tesEditList;
  SetItems(Edit, {"Alpha", "Beta"});
  std::vector<Word> navigation;
  Edit->SetOnNavigationKey(
      TqvNavigationKeyEvent::FromFunction([&](TObject*, Word& Key, TShiftState) { navigation.push_back(Key); }));
  Enter(Edit);
  TypeText("alp");
  PressKey(VK_DELETE);
  EXPECT_EQ(navigation, std::vector<Word>{VK_DELETE});
  EXPECT_EQ(Edit->GetText(), "Alpha");
  EXPECT_EQ(Edit->GetSelStart(), 3);
  EXPECT_EQ(Edit->GetSelLength(), 2);
  EXPECT_TRUE(Edit->IsCompletionActive());
  PressKey(VK_RETURN);
  EXPECT_EQ(Edit->GetSelStart(), 0);
  EXPECT_EQ(Edit->GetSelLength(), 5);
}

TEST_F(TTextEditTest, ChineseCommittedByAnInputMethodCompletesOnWholeCharacters) {
  SetItems(Edit, {"北京", "上海浦东", "上海"});
  Enter(Edit);
  TypeText("上");
  EXPECT_EQ(Edit->GetText(), "上海浦东");
  EXPECT_EQ(Edit->GetSelStart(), 1);
  EXPECT_EQ(Edit->GetSelLength(), 3);
  TypeText("海浦");
  EXPECT_EQ(Edit->GetText(), "上海浦东") << "each committed character continues the prefix, none typed twice";
  EXPECT_EQ(Edit->GetSelStart(), 3);
  PressKey(VK_TAB);
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), "上海浦东");
}

TEST_F(TTextEditTest, ACharacterBeyondTheBasicPlaneIsTypedWhole) {
  SetItems(Edit, {"Alpha"});
  Enter(Edit);
  TypeText("a😀");
  EXPECT_EQ(Edit->GetText(), "A😀") << "the completion ends; both halves arrive";
  EXPECT_EQ(Edit->GetCaretPosition(), 3);
}

TEST_F(TTextEditTest, ChineseTextFitsTheMaximumLengthInCharacters) {
  Edit->GetProperties()->SetMaxLength(3);
  Enter(Edit);
  TypeText("上海市");
  Clipboard()->SetAsText("区");
  PressKey('V', MK_CONTROL);
  EXPECT_EQ(Edit->GetText(), "上海市");
}

// A paste cut to the maximum length keeps whole characters: a character in two halves that does not
// fit is left out, not split, whether the inserted text or the text after it is cut.
TEST_F(TTextEditTest, APasteCutToTheMaximumLengthNeverSplitsACharacter) {
  struct TCase {
    const char* Text;  // the text before the paste, the caret at its start
    const char* Pasted;
    const char* Expected;
  };
  const TCase cases[] = {{"", "甲𠀀乙", "甲"}, {"𠀀", "甲", "甲"}, {"乙", "𠀀", "𠀀"}};
  Edit->GetProperties()->SetMaxLength(2);
  Enter(Edit);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Pasted);
    Edit->SetEditValue(Variant(String(c.Text)));
    PressKey(VK_HOME);
    Clipboard()->SetAsText(c.Pasted);
    PressKey('V', MK_CONTROL);
    EXPECT_EQ(Edit->GetText(), c.Expected);
  }
}

TEST_F(TTextEditTest, TheWindowTextGoesThroughValidation) {
  Edit->Styled()->Style = tesFixedList;
  SetItems(Edit, {"Alpha"});
  EXPECT_EQ(SendMessage(Edit->GetHandle(), WM_SETTEXT, 0, LPARAM("Zeta")), 0);
  EXPECT_EQ(SendMessage(Edit->GetHandle(), WM_SETTEXT, 0, LPARAM("Alpha")), 1);
  char buffer[4];
  EXPECT_EQ(SendMessage(Edit->GetHandle(), WM_GETTEXT, 4, LPARAM(buffer)), 3);
  EXPECT_STREQ(buffer, "Alp");
}

// A fixed list or a text that cannot be edited shows no selection of its own: a copy takes its
// whole text.
TEST_F(TTextEditTest, CopyingFromAnEditorWithoutEditableTextCopiesItsWholeText) {
  SetItems(Edit, {"Alpha", "Beta"});
  Edit->SetEditValue(Variant(String("Beta")));
  Form->FocusControl(Other);
  for (const TqvTextEditingStyle style : {tesFixedList, tesNoEdit}) {
    Edit->Styled()->Style = style;
    Clipboard()->SetAsText("");
    SendMessage(Edit->GetHandle(), WM_COPY, 0, 0);
    EXPECT_EQ(Clipboard()->GetAsText(), "Beta") << style;
  }
}

// Told that the editor goes, as a component that refers to it is: it reads the editor's window text
// then, once the editor's destruction has begun.
class TWindowTextReader : public TComponent {
public:
  using TComponent::TComponent;
  HWND Window = nullptr;
  String Text;
  LRESULT Length = -1;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || !Window) return;
    char buffer[64] = {};
    SendMessage(Window, WM_GETTEXT, sizeof buffer, LPARAM(buffer));
    Text = buffer;
    Length = SendMessage(Window, WM_GETTEXTLENGTH, 0, 0);
  }
};

TEST_F(TTextEditTest, OnceItsDestructionHasBegunTheWindowTextIsTheTextTheEditorHad) {
  Edit->SetEditValue(Variant(String("Kept 上海")));
  TWindowTextReader reader(nullptr);
  reader.Window = Edit->GetHandle();
  Edit->FreeNotification(&reader);
  delete Edit;
  Edit = nullptr;
  EXPECT_EQ(reader.Text, "Kept 上海");
  EXPECT_EQ(reader.Length, LRESULT(String("Kept 上海").size()));
}

TEST_F(TTextEditTest, TheTextEditReadsItsFormDescription) {
  RegisterTextEditClasses();
  ReadComponentFromText(R"(object Form: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 120
  object Company: TqvTextEdit
    Left = 8
    Top = 8
    Properties.CharCase = ecUpperCase
    Properties.MaxLength = 10
    Properties.LookupItems.Strings = (
      '上海'
      'Alpha')
    TabOrder = 0
    Text = 'abc'
    Width = 150
  end
end)",
                        Form);
  auto* edit = static_cast<TqvTextEdit*>(Form->FindComponent("Company"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetProperties()->GetCharCase(), ecUpperCase);
  EXPECT_EQ(edit->GetProperties()->GetMaxLength(), 10);
  EXPECT_EQ(edit->GetProperties()->GetLookupItems()->Get(0), "上海");
  EXPECT_EQ(edit->GetText(), "ABC");
  EXPECT_EQ(edit->GetWidth(), 150);
  const String text = WriteComponentToText(Form);
  EXPECT_NE(text.find("Properties.MaxLength = 10"), String::npos) << text;
  EXPECT_EQ(text.find("IncrementalSearch"), String::npos) << "defaults are not written";
}

// A form description binds the editor's focus event, which tells both the focus coming and going.
TEST_F(TTextEditTest, AFormDescriptionBindsTheFocusEvent) {
  RegisterTextEditClasses();
  auto* form = new TFocusWatchingForm(App.get());
  ReadComponentFromText(R"(object FocusForm: TFocusWatchingForm
  Left = 0
  Top = 0
  Width = 320
  Height = 120
  object Company: TqvTextEdit
    Left = 8
    Top = 8
    TabOrder = 0
    OnFocusChanged = CompanyFocusChanged
  end
  object Other: TqvTextEdit
    Left = 8
    Top = 40
    TabOrder = 1
  end
end)",
                        form);
  auto* company = static_cast<TqvTextEdit*>(form->FindComponent("Company"));
  ASSERT_NE(company, nullptr);
  form->Show();
  PumpMessages();
  ASSERT_TRUE(company->Focused());
  PressKey(VK_TAB);
  EXPECT_FALSE(company->Focused());
  EXPECT_EQ(form->Told, (std::vector<TObject*>{company, company}));
  EXPECT_NE(WriteComponentToText(form).find("OnFocusChanged = CompanyFocusChanged"), String::npos);
}

TEST_F(TTextEditTest, TheSettingsClassIsRegisteredWithItsDescription) {
  TqvRegisteredClasses& registry = GetEditPropertiesRegistry();
  const Integer index = registry.IndexOfClass(TqvTextEditProperties::StaticClass());
  ASSERT_GE(index, 0);
  EXPECT_EQ(registry.GetName(index), "TextEdit");
}

TEST_F(TTextEditTest, ThePasswordModeOfTheInnerEditFollowsTheSettings) {
  auto* inner = static_cast<TqvCustomInnerTextEdit*>(Edit->GetInnerTextEdit());
  Edit->GetProperties()->SetEchoMode(eemPassword);
  EXPECT_EQ(inner->TCustomEdit::GetPasswordChar(), u'*') << "no character given";
  Edit->GetProperties()->SetPasswordChar(u'#');
  EXPECT_EQ(inner->TCustomEdit::GetPasswordChar(), u'#');
  Edit->GetProperties()->SetEchoMode(eemNormal);
  EXPECT_EQ(inner->TCustomEdit::GetPasswordChar(), 0);
}

TEST_F(TTextEditTest, LeftAlignmentWhileEditingKeepsTheInnerWindow) {
  auto* inner = static_cast<TqvCustomInnerTextEdit*>(Edit->GetInnerTextEdit());
  const HWND window = inner->GetHandle();
  Edit->GetProperties()->GetAlignment()->SetHorz(taRightJustify);
  EXPECT_EQ(inner->GetAlignment(), taLeftJustify);
  EXPECT_EQ(inner->GetHandle(), window) << "not recreated";
  Edit->GetProperties()->SetUseLeftAlignmentOnEditing(false);
  EXPECT_EQ(inner->GetAlignment(), taRightJustify);
}

TEST_F(TTextEditTest, TheCaretPositionCountsCharacters) {
  Enter(Edit);
  EXPECT_EQ(Edit->GetCaretPosition(), 0);
  TypeText("a上c");
  EXPECT_EQ(Edit->GetCaretPosition(), 3);
  PressKey(VK_LEFT);
  EXPECT_EQ(Edit->GetCaretPosition(), 2);
  PressKey(VK_LEFT, MK_SHIFT);
  EXPECT_EQ(Edit->GetCaretPosition(), 1) << "a selection extended leftwards has the caret at its start";
  EXPECT_EQ(Edit->GetSelStart(), 1);
  EXPECT_EQ(Edit->GetSelLength(), 1);
  PressKey(VK_LEFT, MK_SHIFT);
  EXPECT_EQ(Edit->GetCaretPosition(), 0);
  PressKey(VK_RIGHT, MK_SHIFT);
  EXPECT_EQ(Edit->GetCaretPosition(), 1);
  PressKey(VK_END);
  PressKey(VK_LEFT, MK_SHIFT);
  EXPECT_EQ(Edit->GetCaretPosition(), 2);
  Form->FocusControl(Other);
  EXPECT_EQ(Edit->GetCaretPosition(), 3) << "without the caret, the selection's end";
}

TEST_F(TTextEditTest, TheEditorAndItsInnerEditTakeTheInputMethodOfTheSettings) {
  auto* inner = static_cast<TqvCustomInnerTextEdit*>(Edit->GetInnerTextEdit());
  Edit->GetProperties()->SetImeMode(imClose);
  Edit->GetProperties()->SetImeName("Pinyin");
  EXPECT_EQ(Edit->GetImeMode(), imClose);
  EXPECT_EQ(Edit->GetImeName(), "Pinyin");
  EXPECT_EQ(inner->GetImeMode(), imClose);
  EXPECT_EQ(inner->GetImeName(), "Pinyin");
}

TEST_F(TTextEditTest, UpAndDownNeverReachTheSingleLineEdit) {
  SetItems(Edit, {"A", "B"});
  std::vector<Word> navigation;
  Edit->SetOnNavigationKey(
      TqvNavigationKeyEvent::FromFunction([&](TObject*, Word& Key, TShiftState) { navigation.push_back(Key); }));
  Enter(Edit);
  TypeText("x");
  PressKey(VK_DOWN);
  PressKey(VK_UP);
  EXPECT_EQ(navigation, (std::vector<Word>{VK_DOWN, VK_UP}));
  EXPECT_EQ(Edit->GetText(), "x") << "the text editor moves through no items";
}

TEST_F(TTextEditTest, AFreeTextThatIsNoItemIsToldWhenPosted) {
  SetItems(Edit, {"Alpha"});
  std::vector<String> told;
  Edit->GetProperties()->SetOnNewLookupDisplayText(
      TqvNewLookupDisplayTextEvent::FromFunction([&](TObject*, const String& AText) { told.push_back(AText); }));
  Enter(Edit);
  TypeText("Zeta");
  PressKey(VK_TAB);
  PressKey(VK_TAB, MK_SHIFT);
  ASSERT_TRUE(Edit->Focused()) << "back with Shift+Tab";
  EXPECT_EQ(Edit->GetSelLength(), 4) << "entering selects the text";
  TypeText("a");
  PressKey(VK_TAB);
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), "Alpha");
  EXPECT_EQ(told, std::vector<String>{"Zeta"});
}

TEST_F(TTextEditTest, AFreeTextIsToldToTheEditorsAndTheSharedSettingsHandlers) {
  auto* repository = new TqvEditRepository(Form);
  TqvEditRepositoryItem* item = repository->CreateItemEx(TTextRepositoryItem::StaticClass(), Form);
  auto* shared = static_cast<TqvTextEditProperties*>(item->GetProperties());
  shared->GetLookupItems()->Add("Alpha");
  Edit->SetRepositoryItem(item);
  std::vector<String> told;
  Edit->GetProperties()->SetOnNewLookupDisplayText(TqvNewLookupDisplayTextEvent::FromFunction(
      [&](TObject* Sender, const String& AText) { told.push_back("own " + AText + (Sender == Edit ? "" : "?")); }));
  shared->SetOnNewLookupDisplayText(TqvNewLookupDisplayTextEvent::FromFunction(
      [&](TObject* Sender, const String& AText) { told.push_back("shared " + AText + (Sender == Edit ? "" : "?")); }));
  Enter(Edit);
  TypeText("Zeta");
  PressKey(VK_TAB);
  EXPECT_EQ(told, (std::vector<String>{"own Zeta", "shared Zeta"}));
}

TEST_F(TTextEditTest, AFixedListPaintsItsTextWithTheTypedCompletionHighlighted) {
  Edit->Styled()->Style = tesFixedList;
  SetItems(Edit, {"Alpha", "Beta"});
  Enter(Edit);
  TypeText("z");
  EXPECT_EQ(Edit->GetText(), "") << "only list texts";
  TypeText("b");
  EXPECT_EQ(Edit->GetText(), "Beta");
  EXPECT_FALSE(Edit->ShowsInnerEdit());
  TqvCustomTextEditViewInfo* info = Edit->GetTextViewInfo();
  EXPECT_EQ(info->GetText(), "Beta");
  EXPECT_EQ(info->GetSelStart(), 1);
  EXPECT_EQ(info->GetSelLength(), 3);
  EXPECT_TRUE(MatchesReference(Edit->GetHandle(), "TextEditFixedListCompletion.png"));
  Edit->GetProperties()->SetFixedListSelection(false);
  EXPECT_EQ(Edit->GetTextViewInfo()->GetSelLength(), 0) << "no highlight without the fixed-list selection";
}

TEST_F(TTextEditTest, AnEditorThatNavigatesItsItemsMovesWithTheKeysAndTheWheel) {
  Edit->Styled()->Style = tesFixedList;
  Edit->Navigates = true;
  SetItems(Edit, {"Alpha", "Beta", "Gamma"});
  int changes = 0;
  Edit->GetProperties()->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  Enter(Edit);
  PressKey(VK_DOWN);
  EXPECT_EQ(Edit->GetText(), "Alpha");
  PressKey(VK_DOWN);
  EXPECT_EQ(Edit->GetText(), "Beta");
  PressKey(VK_END);
  EXPECT_EQ(Edit->GetText(), "Gamma") << "End selects the last item in a fixed list";
  PressKey(VK_DOWN);
  EXPECT_EQ(Edit->GetText(), "Gamma") << "never circular";
  PressKey(VK_HOME);
  EXPECT_EQ(Edit->GetText(), "Alpha");
  PressKey(VK_NEXT, MK_CONTROL);
  EXPECT_EQ(Edit->GetText(), "Gamma");
  EXPECT_EQ(changes, 5) << "one change told for each move";
  EXPECT_TRUE(Edit->IsChangedSinceEnter());
  const TRect r = Edit->GetBoundsRect();
  MoveMouse(Form->GetHandle(), r.Left + 20, r.Top + 10);
  Wheel(1);
  EXPECT_EQ(Edit->GetText(), "Beta") << "turned away: the previous item";
  Wheel(-1);
  EXPECT_EQ(Edit->GetText(), "Gamma");
  EXPECT_EQ(Edit->ItemIndex(), 2);
  PressKey(VK_TAB);
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), "Gamma");
}

// The default button's key clicks it and takes from the queue only the character the key itself
// typed: a key that types none keeps the character typed after it in one go.
TEST_F(TTextEditTest, TheDefaultButtonKeyKeepsTheCharacterTypedAfterIt) {
  TqvEditButton* button = Edit->GetProperties()->GetButtons()->Add();
  button->SetKind(bkEllipsis);
  button->SetDefault(true);
  Edit->GetProperties()->SetDefaultButtonKey(ShortCut(VK_F4, TShiftState{}));
  std::vector<Integer> clicked;
  Edit->GetProperties()->SetOnEditButtonClick(
      TqvEditButtonClickEvent::FromFunction([&](TObject*, Integer AButtonIndex) { clicked.push_back(AButtonIndex); }));
  Enter(Edit);
  InjectKey(VK_F4, true);
  InjectKey(VK_F4, false);
  InjectTypedText("x");
  PumpMessages();
  EXPECT_EQ(clicked, std::vector<Integer>{0});
  EXPECT_EQ(Edit->GetText(), "x");
}

// An editor whose buttons set its width lays them out in its new width at once, where a click
// reaches them.
TEST_F(TTextEditTest, AnEditorSizedByItsButtonsTakesClicksOnThemAtOnce) {
  for (int i = 0; i < 2; ++i) Edit->GetProperties()->GetButtons()->Add()->SetKind(bkEllipsis);
  std::vector<Integer> clicked;
  Edit->GetProperties()->SetOnEditButtonClick(
      TqvEditButtonClickEvent::FromFunction([&](TObject*, Integer AButtonIndex) { clicked.push_back(AButtonIndex); }));
  PumpMessages();
  Edit->GetProperties()->SetButtonsLayout(blButtonsSizeEditor);
  PumpMessages();
  ASSERT_LT(Edit->GetWidth(), 121) << "the buttons set the width";
  TqvCustomEditViewInfo* info = Edit->GetEditViewInfo();
  EXPECT_EQ(info->GetBounds(), TRect(0, 0, Edit->GetWidth(), Edit->GetHeight()));
  ASSERT_EQ(info->GetButtonCount(), 2);
  std::vector<TPoint> centres;
  for (Integer i = 0; i < 2; ++i) {
    const TRect b = info->GetButton(i)->GetBounds();
    centres.push_back(TPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
  }
  for (const TPoint& p : centres) Click(Edit->GetHandle(), p.X, p.Y);
  EXPECT_EQ(clicked, (std::vector<Integer>{0, 1}));
}

// ---- Looks ----

struct TLookCase {
  const char* Name;
  TqvLookAndFeelKind Kind;
  bool Native;
};

// The text editor in its states, one picture per look: hot under the mouse, focused with a
// completed item's tail selected, disabled, right-aligned and painted by its view info (the inner
// edit hidden), and in password mode.
TEST_F(TTextEditTest, TheTextEditInItsStatesInTheFiveLooks) {
  const TLookCase looks[] = {{"Flat", lfFlat, false},
                             {"Standard", lfStandard, false},
                             {"UltraFlat", lfUltraFlat, false},
                             {"Office11", lfOffice11, false},
                             {"Native", lfStandard, true}};
  for (const TLookCase& look : looks) {
    SCOPED_TRACE(look.Name);
    TForm* form = TForm::CreateNew(App.get());
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 140, 136);
    auto add = [&](Integer Y, const char* AText) {
      auto* edit = new TqvTextEdit(form);
      edit->SetBounds(8, Y, 124, 21);
      edit->SetParent(form);
      edit->GetEditStyle()->GetLookAndFeel()->SetKind(look.Kind);
      edit->GetEditStyle()->GetLookAndFeel()->SetNativeStyle(look.Native);
      edit->SetEditValue(Variant(String(AText)));
      return edit;
    };
    TqvTextEdit* focused = add(4, "");
    TqvTextEdit* hot = add(30, "Velmora 上海");
    add(56, "Disabled")->SetEnabled(false);
    TqvTextEdit* right = add(82, "Right");
    right->GetProperties()->GetAlignment()->SetHorz(taRightJustify);
    right->GetProperties()->SetUseLeftAlignmentOnEditing(false);
    add(108, "secret")->GetProperties()->SetEchoMode(eemPassword);
    focused->GetProperties()->GetLookupItems()->Add("Beta");
    form->Show();
    PumpMessages();
    Click(static_cast<TqvCustomInnerTextEdit*>(focused->GetInnerTextEdit())->GetHandle(), 3, 3);
    TypeText("b");
    ASSERT_EQ(focused->GetText(), "Beta");
    MoveMouse(hot->GetHandle(), 60, 10);
    EXPECT_FALSE(IsWindowVisible(static_cast<TqvCustomInnerTextEdit*>(right->GetInnerTextEdit())->GetHandle()) &&
                 right->GetInnerControlVisibleArea().WhollyVisible)
        << "the right-aligned text is painted, not shown by the inner edit";
    EXPECT_TRUE(MatchesReference(form->GetHandle(), String("TextEditStates") + look.Name + ".png"));
    delete form;
  }
}

// ---- Filter-edit registry ----

TEST_F(TTextEditTest, EveryTextSettingsClassFindsTheTextHelper) {
  TqvFilterEditsController& controller = GetFilterEditsController();
  EXPECT_EQ(controller.FindHelper(TStyledTextEditProperties::StaticClass()), &qvFilterTextEditHelper);
  EXPECT_EQ(controller.FindHelper(TqvCustomTextEditProperties::StaticClass()), &qvFilterTextEditHelper)
      << "stored under the parent class";
  EXPECT_EQ(controller.FindHelper(TqvCustomEditProperties::StaticClass()), nullptr);
  EXPECT_EQ(qvFilterTextEditHelper.FilterEditorClass(), TqvTextEdit::StaticClass());
}

TEST_F(TTextEditTest, UnregisteringTheLastPairFreesTheRegistry) {
  const TqvCustomFilterEditHelper other;
  TqvFilterEditsController& controller = GetFilterEditsController();
  controller.Register(TStyledTextEditProperties::StaticClass(), &other);
  EXPECT_EQ(controller.FindHelper(TStyledTextEditProperties::StaticClass()), &other);
  controller.Unregister(TStyledTextEditProperties::StaticClass(), &other);
  controller.Unregister(TqvComboBoxProperties::StaticClass(), &qvFilterComboBoxHelper);
  controller.Unregister(TqvMaskEditProperties::StaticClass(), &qvFilterMaskEditHelper);
  controller.Unregister(TqvTextEditProperties::StaticClass(), &qvFilterTextEditHelper);
  EXPECT_FALSE(FilterEditsControllerExists());
  EXPECT_EQ(GetFilterEditsController().GetCount(), 0) << "a fresh, empty one";
  GetFilterEditsController().Register(TqvTextEditProperties::StaticClass(), &qvFilterTextEditHelper);
  GetFilterEditsController().Register(TqvMaskEditProperties::StaticClass(), &qvFilterMaskEditHelper);
  GetFilterEditsController().Register(TqvComboBoxProperties::StaticClass(), &qvFilterComboBoxHelper);
}

// A second helper registered for the same settings class is the one found until it goes again.
TEST_F(TTextEditTest, TheLatestHelperRegisteredForASettingsClassIsFound) {
  const TqvFilterTextEditHelper first, second;
  TqvFilterEditsController& controller = GetFilterEditsController();
  controller.Register(TStyledTextEditProperties::StaticClass(), &first);
  controller.Register(TStyledTextEditProperties::StaticClass(), &second);
  EXPECT_EQ(controller.FindHelper(TStyledTextEditProperties::StaticClass()), &second);
  controller.Unregister(TStyledTextEditProperties::StaticClass(), &second);
  EXPECT_EQ(controller.FindHelper(TStyledTextEditProperties::StaticClass()), &first);
  controller.Unregister(TStyledTextEditProperties::StaticClass(), &first);
  EXPECT_EQ(controller.FindHelper(TStyledTextEditProperties::StaticClass()), &qvFilterTextEditHelper);
}

TEST_F(TTextEditTest, AllowedOperatorsDependOnTheValueType) {
  TqvFilterOperators operators;
  qvFilterTextEditHelper.AllowedOperators(nullptr, nullptr, operators, false);
  EXPECT_EQ(operators.to_ulong(), 0b11001111110ul) << "1 to 6, 9 and 10";
  qvFilterTextEditHelper.AllowedOperators(nullptr, TqvStringValueType::Class(), operators, true);
  EXPECT_EQ(operators.to_ulong(), 0b111111111111110ul);
}

TEST_F(TTextEditTest, AFilterReadsAPasswordEditorsValueAndMaskedDisplayText) {
  Edit->GetProperties()->SetEchoMode(eemPassword);
  qvFilterTextEditHelper.WriteEditorValue(Edit, Edit->GetProperties(), Variant(String("abc")));
  Variant value;
  String display;
  qvFilterTextEditHelper.ReadEditorValue(Edit, Edit->GetProperties(), value, display);
  EXPECT_EQ(VarToStr(value), "abc");
  EXPECT_EQ(display, "***");
}

// A filter value is checked against the field's type and brought to it.
TEST_F(TTextEditTest, AFilterValueIsCheckedAndConvertedToTheFieldsType) {
  struct TCase {
    TqvValueTypeClass Type;
    Variant Value;
    bool Accepted;
    TVarType After;
  } const cases[] = {
      {TqvIntegerValueType::Class(), Variant(String("42")), true, varInteger},
      {TqvIntegerValueType::Class(), Variant(String("forty")), false, varString},
      {TqvStringValueType::Class(), Variant(7), true, varString},
      {TqvIntegerValueType::Class(), Null(), true, varNull},  // no value is no conversion
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(VarToStr(c.Value));
    Variant value = c.Value;
    EXPECT_EQ(qvFilterTextEditHelper.CheckFilterValue(c.Type, value), c.Accepted);
    EXPECT_EQ(VarType(value), c.After);
  }
}

TEST_F(TTextEditTest, PreparingFilterSettingsDropsButtonsAndHandlersButClosePopup) {
  TqvTextEditProperties source(nullptr), target(nullptr);
  source.GetButtons()->Add();
  source.SetReadOnly(true);
  source.SetOnChange(TNotifyEvent::FromFunction([](TObject*) {}));
  target.SetOnPopupClosed(TqvEditPopupClosedEvent::FromFunction([](TObject*, Integer) {}));
  source.SetViewStyle(1);
  source.GetAlignment()->SetHorz(taRightJustify);
  source.GetAlignment()->SetVert(taVCenter);
  source.SetBeepOnError(true);
  source.SetAutoSelect(false);
  source.SetHideSelection(false);
  qvFilterTextEditHelper.PrepareFilterProperties(&target, &source, false);
  EXPECT_EQ(target.GetAlignment()->GetHorz(), taLeftJustify) << "a filter value reads from the left";
  EXPECT_EQ(target.GetAlignment()->GetVert(), taTopJustify);
  EXPECT_FALSE(target.GetBeepOnError());
  EXPECT_TRUE(target.GetAutoSelect());
  EXPECT_TRUE(target.GetHideSelection());
  EXPECT_EQ(target.GetButtons()->GetCount(), 0);
  EXPECT_FALSE(target.GetReadOnly());
  EXPECT_TRUE(target.GetValidateOnEnter());
  EXPECT_FALSE(bool(target.GetOnChange()));
  EXPECT_TRUE(bool(target.GetOnPopupClosed()));
  EXPECT_EQ(target.GetViewStyle(), 0);
}

}  // namespace
