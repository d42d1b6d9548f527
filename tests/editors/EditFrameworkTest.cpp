// The editor framework driven through a minimal concrete editor, as a person uses it: settings
// shared through a repository item, a style controller restyling several editors at once,
// validation errors shown with the old value kept, buttons hot and pressed (with reference
// pictures), keys (Esc, Enter, the clear key) and a validation that cannot start inside another.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "editors/qvEdit.h"
#include "editors/qvEditUtils.h"
#include "platform/classes/TypInfo.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/Screenshots.h"
#include "tests/editors/EditorFormFixture.h"

// Settings of the test editor: it validates, restores its value on Esc and compares values.
class TTestEditProperties : public TqvCustomEditProperties {
  VCL_DECLARE_CLASS(TTestEditProperties, TqvCustomEditProperties)
public:
  using CreateArg = TPersistent*;
  using TqvCustomEditProperties::TqvCustomEditProperties;
  bool CanValidate() const override { return true; }
  bool RestoresValueOnCancel() const override { return true; }
  bool ComparesEditValues() const override { return true; }
};
VCL_IMPLEMENT_CLASS(TTestEditProperties)

class TTestEditRepositoryItem : public TqvEditRepositoryItem {
  VCL_DECLARE_CLASS(TTestEditRepositoryItem, TqvEditRepositoryItem)
public:
  using TqvEditRepositoryItem::TqvEditRepositoryItem;
  TClass GetPropertiesClass() const override { return TTestEditProperties::StaticClass(); }
};
VCL_IMPLEMENT_CLASS(TTestEditRepositoryItem)

// The smallest editor: its display text is what was typed, its edit value that text once
// validated. It draws its text in the client rectangle.
class TTestEdit : public TqvCustomEdit {
  VCL_DECLARE_CLASS(TTestEdit, TqvCustomEdit)
public:
  using CreateArg = TComponent*;
  explicit TTestEdit(TComponent* AOwner, bool AIsInplace = false) : TqvCustomEdit(AOwner, AIsInplace) {}
  TClass GetPropertiesClass() const override { return TTestEditProperties::StaticClass(); }
  using TqvCustomEdit::GetDisplayText;
  void DblClick() override {
    ++DoubleClicks;
    TqvCustomEdit::DblClick();
  }
  int DoubleClicks = 0;
  void GetDisplayText(String& AText) override { AText = text_; }
  void SetDisplayText(const String& AText) override { text_ = AText; }
  void SynchronizeDisplayValue() override {
    text_ = VarIsNull(GetEditValueField()) ? "" : VarToStr(GetEditValueField());
    Invalidate();
  }
  void ApplyDisplayValue(const Variant& ADisplayValue) override { InternalSetEditValue(ADisplayValue, true); }
  bool IsModifyingChar(char16_t) override { return true; }
  void DoEditKeyPress(char16_t& Key) override {
    if (Key < 32 || !CanKeyPressModify(Key)) return;
    text_ += char(Key);
    SetChangedSinceEnter(true);
    DoChange();
    Invalidate();
  }
  void DoButtonDown(Integer AIndex) override {
    Log.push_back("down " + std::to_string(AIndex));
    if (OnButtonDown) OnButtonDown();
  }
  void DoButtonUp(Integer AIndex) override { Log.push_back("up " + std::to_string(AIndex)); }
  std::vector<String> Log;
  std::function<void()> OnButtonDown;

protected:
  void Paint() override {
    TqvCustomEdit::Paint();
    TCanvas* canvas = GetCanvas();
    canvas->GetFont()->Assign(GetEditViewInfo()->GetFont());
    canvas->GetFont()->SetColor(GetEditViewInfo()->GetTextColor());
    canvas->GetBrush()->SetStyle(bsClear);
    const TRect r = GetEditViewInfo()->GetClientRect();
    canvas->TextRect(r, r.Left + 1, r.Top + 1, text_);
  }

private:
  String text_;
};
VCL_IMPLEMENT_CLASS(TTestEdit)

// A platform edit as an editor's inner control.
class TTestInnerEdit : public TEdit, public IqvCustomInnerEdit {
  VCL_DECLARE_CLASS(TTestInnerEdit, TEdit)
public:
  using CreateArg = TComponent*;
  explicit TTestInnerEdit(TComponent* AOwner) : TEdit(AOwner) { SetAutoSize(false); }
  TWinControl* GetControl() override { return this; }
  TqvContainer* GetControlContainer() override { return dynamic_cast<TqvContainer*>(GetOwner()); }
  LRESULT CallDefWndProc(UINT Msg, WPARAM W, LPARAM L) override { return DefWindowProc(GetHandle(), Msg, W, L); }
  Variant GetEditValue() override { return Variant(GetText()); }
  TNotifyEvent GetOnChange() override { return TEdit::GetOnChange(); }
  bool GetReadOnly() override { return TEdit::GetReadOnly(); }
  void LockBounds(bool) override {}
  void SafelySetFocus() override { SetFocus(); }
  void SetEditValue(const Variant& Value) override { SetText(VarToStr(Value)); }
  void SetParent(TWinControl* AParent) override { TEdit::SetParent(AParent); }
  void SetOnChange(const TNotifyEvent& Value) override { TEdit::SetOnChange(Value); }
  void SetReadOnly(bool Value) override { TEdit::SetReadOnly(Value); }
};
VCL_IMPLEMENT_CLASS(TTestInnerEdit)

// An editor whose text is an inner platform edit; it counts the inner window's messages it sees.
class TTestInnerEditor : public TqvCustomEdit {
  VCL_DECLARE_CLASS(TTestInnerEditor, TqvCustomEdit)
public:
  using CreateArg = TComponent*;
  explicit TTestInnerEditor(TComponent* AOwner) : TqvCustomEdit(AOwner) {}
  TClass GetPropertiesClass() const override { return TTestEditProperties::StaticClass(); }
  TClass InnerEditClass() const override { return TTestInnerEdit::StaticClass(); }
  bool ShowsInnerEdit() override { return true; }
  using TqvCustomEdit::GetDisplayText;
  void GetDisplayText(String& AText) override { AText = VarToStr(GetInnerEdit()->GetEditValue()); }
  void SetDisplayText(const String& AText) override { GetInnerEdit()->SetEditValue(Variant(AText)); }
  void ApplyDisplayValue(const Variant& ADisplayValue) override { InternalSetEditValue(ADisplayValue, true); }
  void InnerEditWndProc(TMessage& Message) override {
    ++HookedMessages;
    TqvCustomEdit::InnerEditWndProc(Message);
  }
  int HookedMessages = 0;
};
VCL_IMPLEMENT_CLASS(TTestInnerEditor)

namespace {

std::vector<String>* gBoxes = nullptr;
int RecordBox(const String& Text, const String&, UINT) {
  if (gBoxes) gBoxes->push_back(Text);
  return IDOK;
}

class TEditFrameworkTest : public TEditorFormTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    OpenForm();
    savedBoxProc_ = MessageBoxProc;
    MessageBoxProc = RecordBox;
    gBoxes = &Boxes;
    Edit = Make(10, 10);
    Other = Make(10, 60);
    ShowForm();
  }
  void TearDown() override {
    GetDefaultEditStyleController()->GetStyle()->RestoreDefaults();
    App.reset();
    gBoxes = nullptr;
    MessageBoxProc = savedBoxProc_;
    TEditorFormTest::TearDown();
  }
  TTestEdit* Make(Integer X, Integer Y) {
    auto* edit = new TTestEdit(Form);
    edit->SetAutoSize(false);  // the test editor measures no text of its own
    edit->SetBounds(X, Y, 140, 21);
    edit->SetParent(Form);
    return edit;
  }
  // Focuses the editor through a click on its text.
  void Enter(TTestEdit* AEdit) {
    Click(AEdit->GetHandle(), 5, 5);
    ASSERT_TRUE(AEdit->Focused());
  }
  TqvEditButton* AddButton(TTestEdit* AEdit, TqvEditButtonKind AKind) {
    TqvEditButton* button = AEdit->GetProperties()->GetButtons()->Add();
    button->SetKind(AKind);
    PumpMessages();
    return button;
  }
  TPoint ButtonCentre(TTestEdit* AEdit, Integer AIndex) {
    const TRect& b = AEdit->GetEditViewInfo()->GetButton(AIndex)->GetBounds();
    return TPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  }

  TTestEdit* Edit = nullptr;
  TTestEdit* Other = nullptr;
  std::vector<String> Boxes;

private:
  TMessageBoxProc savedBoxProc_ = nullptr;
};

TEST_F(TEditFrameworkTest, TheMouseWheelCursorIsAScreenCursor) {
  HCURSOR wheel = Screen->GetCursors(crqvEditMouseWheel);
  ASSERT_NE(wheel, Screen->GetCursors(crDefault));
  TCursorImage image;
  ASSERT_TRUE(GetCursorImage(wheel, &image));
  EXPECT_EQ(image.Width, 32);
  EXPECT_EQ(image.HotSpot.X, 16);
  EXPECT_EQ(image.HotSpot.Y, 16);
}

TEST_F(TEditFrameworkTest, ASizeTheEditorWorksOutItselfIsNotStored) {
  const TPropInfo* height = GetPropInfo(Edit, "Height");
  const TPropInfo* width = GetPropInfo(Edit, "Width");
  ASSERT_TRUE(height && width);
  EXPECT_TRUE(IsStoredProp(Edit, height)) << "automatic size switched off";
  Edit->SetAutoSize(true);
  EXPECT_FALSE(IsStoredProp(Edit, height));
  EXPECT_TRUE(IsStoredProp(Edit, width));
  Edit->GetProperties()->SetButtonsLayout(blButtonsSizeEditor);
  EXPECT_FALSE(IsStoredProp(Edit, width)) << "the buttons size the editor";
}

// ---- Values, keys and validation ----

TEST_F(TEditFrameworkTest, ANewEditorSizesItselfAndValidatesWithoutAsking) {
  EXPECT_TRUE(TTestEdit(nullptr).GetAutoSize());
  int asked = 0;
  Edit->GetProperties()->SetOnValidate(
      TqvEditValidateEvent::FromFunction([&](TObject*, Variant&, String&, bool&) { ++asked; }));
  EXPECT_TRUE(Edit->ValidateEdit(true));
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(VarIsNull(Edit->GetEditValue()));
}

TEST_F(TEditFrameworkTest, TypedTextBecomesTheValueWhenTheEditorIsLeft) {
  int changes = 0, valueChanges = 0;
  Edit->GetProperties()->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  Edit->GetProperties()->SetOnEditValueChanged(TNotifyEvent::FromFunction([&](TObject*) { ++valueChanges; }));
  Enter(Edit);
  TypeText("abc");
  EXPECT_EQ(Edit->GetDisplayText(), "abc");
  EXPECT_TRUE(Edit->IsChangedSinceEnter());
  EXPECT_TRUE(VarIsNull(Edit->GetEditValue())) << "not validated yet";
  EXPECT_EQ(changes, 3);
  PressKey(VK_TAB);
  EXPECT_TRUE(Other->Focused());
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), "abc");
  EXPECT_FALSE(Edit->IsChangedSinceEnter());
  EXPECT_EQ(valueChanges, 1);
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(TEditFrameworkTest, AValidationErrorIsShownTheFocusStaysAndTheOldValueIsKept) {
  Edit->SetEditValue(Variant(String("old")));
  Edit->GetProperties()->SetOnValidate(TqvEditValidateEvent::FromFunction(
      [](TObject*, Variant& V, String&, bool& E) { E = VarToStr(V).find("bad") != String::npos; }));
  Enter(Other);  // the form focused the first editor when it showed, before its value was set
  Enter(Edit);
  TypeText("bad");
  PressKey(VK_TAB);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0], "Invalid input value. Use escape key to abandon changes.");
  EXPECT_TRUE(Edit->Focused()) << "the user leaves only with a valid value or after Esc";
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), "old");
  EXPECT_EQ(Edit->GetDisplayText(), "oldbad");
  EXPECT_TRUE(Edit->IsChangedSinceEnter());
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Edit->GetDisplayText(), "old");
  EXPECT_FALSE(Edit->IsChangedSinceEnter());
  PressKey(VK_TAB);
  EXPECT_TRUE(Other->Focused());
  EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(TEditFrameworkTest, TheErrorTextIsTheHandlersOrTheTranslatedDefault) {
  Edit->GetProperties()->SetValidateOnEnter(true);
  Edit->GetProperties()->SetOnValidate(TqvEditValidateEvent::FromFunction([](TObject*, Variant& V, String& T, bool& E) {
    E = true;
    if (VarToStr(V) == "x") T = "必须是数字";
  }));
  Enter(Edit);
  TypeText("x");
  PressKey(VK_RETURN);
  TypeText("y");
  auto* sources = new TStringList;
  auto* translations = new TStringList;
  sources->Add("Invalid input value. Use escape key to abandon changes");
  translations->Add("输入值无效");
  SetResStringTranslations(sources, translations);
  PressKey(VK_RETURN);
  SetResStringTranslations(nullptr, nullptr);
  EXPECT_EQ(Boxes, (std::vector<String>{"必须是数字.", "输入值无效."}));
}

// The Enter of a refused value stays the editor's, however the refusal is told: OnKeyPress never
// sees its character. An accepted value lets the character go on.
TEST_F(TEditFrameworkTest, TheEnterOfARefusedValueDoesNotReachOnKeyPress) {
  enum class TAnswer { Accept, RefuseWithText, RefuseSilently, Raise };
  Edit->GetProperties()->SetValidateOnEnter(true);
  TAnswer answer = TAnswer::Accept;
  Edit->GetProperties()->SetOnValidate(TqvEditValidateEvent::FromFunction([&](TObject*, Variant&, String& T, bool& E) {
    if (answer == TAnswer::Raise) throw Exception("订单已锁定");
    E = answer != TAnswer::Accept;
    T = answer == TAnswer::RefuseWithText ? "必须是数字" : "";
  }));
  std::vector<WideChar> pressed;
  Edit->SetOnKeyPress(TKeyPressEvent::FromFunction([&](TObject*, WideChar& Key) { pressed.push_back(Key); }));
  for (const TAnswer refusal : {TAnswer::RefuseWithText, TAnswer::RefuseSilently, TAnswer::Raise}) {
    SCOPED_TRACE(int(refusal));
    Form->FocusControl(Edit);
    TypeText("x");
    answer = refusal;
    pressed.clear();
    Boxes.clear();
    PressKey(VK_RETURN);
    PumpMessages();
    EXPECT_EQ(pressed, std::vector<WideChar>{}) << "the Enter is the refusal's";
    EXPECT_EQ(Boxes.size(), refusal == TAnswer::RefuseSilently ? 0u : 1u);
    EXPECT_TRUE(Edit->Focused());
    answer = TAnswer::Accept;
    PressKey(VK_RETURN);
    EXPECT_EQ(pressed, std::vector<WideChar>{13}) << "an accepted value lets its Enter go on";
    EXPECT_EQ(VarToStr(Edit->GetEditValue()), Edit->GetDisplayText());
  }
}

TEST_F(TEditFrameworkTest, AValidationCannotStartInsideAnother) {
  // An empty error text beeps instead of raising, and the pending messages are processed: a second
  // Enter already queued must not validate again inside the first validation.
  Edit->GetProperties()->SetValidateOnEnter(true);
  Edit->GetProperties()->SetBeepOnError(true);
  int depth = 0, deepest = 0, asked = 0;
  Edit->GetProperties()->SetOnValidate(TqvEditValidateEvent::FromFunction([&](TObject*, Variant&, String& T, bool& E) {
    ++asked;
    deepest = std::max(deepest, ++depth);
    T.clear();
    E = true;
    // While the handler runs, the person presses Enter again.
    PostMessage(Edit->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    Application->ProcessMessages();
    --depth;
  }));
  Enter(Edit);
  TypeText("z");
  const size_t beeps = BeepLog().size();
  PressKey(VK_RETURN);
  EXPECT_EQ(deepest, 1);
  EXPECT_FALSE(Edit->IsValidating());
  EXPECT_EQ(asked, 1) << "the Enter pressed during validation asks nothing more";
  EXPECT_GT(BeepLog().size(), beeps) << "the failed validation beeped";
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(TEditFrameworkTest, TheClearKeyEmptiesTheValueAndReportsOnceAfterTheKey) {
  Edit->SetEditValue(Variant(String("full")));
  Edit->GetProperties()->SetClearKey(ShortCut(VK_DELETE, TShiftState{ssCtrl}));
  int changes = 0, valueChanges = 0;
  Edit->GetProperties()->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  Edit->GetProperties()->SetOnEditValueChanged(TNotifyEvent::FromFunction([&](TObject*) { ++valueChanges; }));
  Enter(Edit);
  PressKey(VK_DELETE, MK_CONTROL);
  EXPECT_TRUE(VarIsNull(Edit->GetEditValue()));
  EXPECT_EQ(Edit->GetDisplayText(), "");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(valueChanges, 1);
}

TEST_F(TEditFrameworkTest, ReadOnlySettingsDropAnUnvalidatedChangeAndRefuseTyping) {
  Enter(Edit);
  TypeText("ab");
  EXPECT_TRUE(Edit->IsChangedSinceEnter());
  Edit->GetProperties()->SetReadOnly(true);
  EXPECT_FALSE(Edit->IsChangedSinceEnter());
  TypeText("c");
  EXPECT_EQ(Edit->GetDisplayText(), "ab");
}

TEST_F(TEditFrameworkTest, EditingRefusedByTheHandlerSwallowsTheCharacter) {
  Edit->SetOnEditing(TqvEditEditingEvent::FromFunction([](TObject*, bool& CanEdit) { CanEdit = false; }));
  Enter(Edit);
  TypeText("q");
  EXPECT_EQ(Edit->GetDisplayText(), "");
}

TEST_F(TEditFrameworkTest, AnInnerEditIsHostedItsChangesAreTheEditorsAndItsWindowCanBeSubclassed) {
  auto* editor = new TTestInnerEditor(Form);
  editor->SetAutoSize(false);
  editor->SetBounds(10, 110, 140, 21);
  editor->SetParent(Form);
  int changes = 0;
  editor->GetProperties()->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  PumpMessages();
  IqvCustomInnerEdit* inner = editor->GetInnerEdit();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetControl()->GetBoundsRect(), editor->GetEditViewInfo()->GetClientRect());
  Click(inner->GetControl()->GetHandle(), 5, 5);
  TypeText("12");
  EXPECT_EQ(editor->GetDisplayText(), "12");
  EXPECT_TRUE(editor->IsChangedSinceEnter());
  EXPECT_EQ(changes, 2);
  editor->GetProperties()->SetReadOnly(true);
  EXPECT_TRUE(inner->GetReadOnly()) << "the inner edit follows the settings at once";
  editor->GetProperties()->SetReadOnly(false);

  editor->HookInnerEditWndProc();
  TypeText("3");
  const int seen = editor->HookedMessages;
  EXPECT_GT(seen, 0);
  EXPECT_EQ(editor->GetDisplayText(), "123") << "the hooked window still works";
  editor->UnhookInnerEditWndProc();
  TypeText("4");
  EXPECT_EQ(editor->HookedMessages, seen);
  EXPECT_EQ(editor->GetDisplayText(), "1234");
  Enter(Other);
  EXPECT_EQ(VarToStr(editor->GetEditValue()), "1234");
}

TEST_F(TEditFrameworkTest, AValueItsHostRefusesGoesOnFromAnInPlaceEditor) {
  auto* edit = new TTestEdit(Form, true);
  edit->SetParent(Form);
  edit->SetOnPostEditValue(TNotifyEvent::FromFunction([](TObject*) { throw Exception("refused"); }));
  // A refused value is never taken for a stored one: the host that posts it hears the refusal,
  // and the editor is done posting.
  EXPECT_RAISES(edit->PostEditValue(false), Exception, "refused");
  EXPECT_FALSE(edit->IsPosting());
  edit->SetOnPostEditValue(TNotifyEvent::FromFunction([](TObject*) {}));
  edit->PostEditValue(false);
  EXPECT_FALSE(edit->IsPosting());
}

TEST_F(TEditFrameworkTest, AnInPlaceEditorIsActivatedByAKeyOrTheMouseAndValidatedWhenDeactivated) {
  auto* edit = new TTestEdit(Form, true);
  edit->SetBounds(10, 110, 140, 21);
  edit->SetParent(Form);
  edit->SetVisible(false);
  PumpMessages();
  EXPECT_FALSE(edit->GetAutoSize());
  TqvCustomEditData* data = nullptr;
  edit->ActivateByKey(u'x', data);
  PumpMessages();
  EXPECT_TRUE(edit->GetVisible());
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(data, nullptr) << "the base editor keeps no edit data";
  EXPECT_EQ(edit->GetDisplayText(), "x") << "the activating key is typed";
  EXPECT_TRUE(edit->Deactivate());
  EXPECT_EQ(VarToStr(edit->GetEditValue()), "x");
  EXPECT_TRUE(edit->IsEditValueValidated());

  // A press that activates it and a second one within the double-click time make a double click.
  edit->ActivateByMouse(TShiftState{ssLeft}, 20, 115, data);
  Click(edit->GetHandle(), 10, 5);
  EXPECT_EQ(edit->DoubleClicks, 1);
}

// ---- Repository items ----

TEST_F(TEditFrameworkTest, EditorsLinkedToOneItemShareItsSettings) {
  auto* repository = new TqvEditRepository(Form);
  TqvEditRepositoryItem* item = repository->CreateItemEx(TTestEditRepositoryItem::StaticClass(), Form);
  std::vector<String> order;
  Edit->GetProperties()->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { order.push_back("own"); }));
  item->GetProperties()->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { order.push_back("item"); }));
  Edit->SetRepositoryItem(item);
  Other->SetRepositoryItem(item);
  EXPECT_EQ(Edit->GetActiveProperties(), item->GetProperties());
  EXPECT_EQ(item->GetListenerCount(), 2);

  Enter(Edit);
  TypeText("k");
  EXPECT_EQ(order, (std::vector<String>{"own", "item"}));
  item->GetProperties()->SetReadOnly(true);  // both editors hear it
  EXPECT_FALSE(Edit->IsChangedSinceEnter()) << "the unvalidated change was dropped";
  EXPECT_TRUE(Other->IsEditReadOnly());
  TypeText("m");
  EXPECT_EQ(Edit->GetDisplayText(), "k");

  delete item;  // the editors fall back on their own settings
  EXPECT_EQ(Edit->GetRepositoryItem(), nullptr);
  EXPECT_EQ(Other->GetActiveProperties(), Other->GetProperties());
  EXPECT_FALSE(Other->IsEditReadOnly());
}

// An item freed while editors use it leaves them governed by their own settings again: they
// hear those settings' changes and give them their defaults, as after unlinking the item.
TEST_F(TEditFrameworkTest, AnEditorWhoseItemIsFreedHearsItsOwnSettingsAgain) {
  auto* repository = new TqvEditRepository(Form);
  TqvEditRepositoryItem* item = repository->CreateItemEx(TTestEditRepositoryItem::StaticClass(), Form);
  Edit->SetRepositoryItem(item);
  Other->SetRepositoryItem(item);
  Other->SetRepositoryItem(nullptr);  // unlinked the ordinary way, for comparison
  delete item;
  for (TTestEdit* edit : {Edit, Other}) {
    SCOPED_TRACE(edit == Edit ? "freed" : "unlinked");
    EXPECT_EQ(edit->GetRepositoryItem(), nullptr);
    EXPECT_EQ(edit->GetProperties()->GetDefaultsProvider(), edit->GetDataBinding()->GetDefaultsProvider());
    Enter(edit);
    TypeText("k");
    ASSERT_TRUE(edit->IsChangedSinceEnter());
    edit->GetProperties()->SetReadOnly(true);
    EXPECT_FALSE(edit->IsChangedSinceEnter()) << "the editor heard its own settings change";
    TypeText("m");
    EXPECT_EQ(edit->GetDisplayText(), "k");
  }
}

TEST_F(TEditFrameworkTest, TheBindingTellsOnlyItsOwnEditorWhenTheSettingsAreShared) {
  TqvEditRepository repository(nullptr);
  TqvEditRepositoryItem* item = repository.CreateItem(TTestEditRepositoryItem::StaticClass());
  TTestEdit* third = Make(170, 10);
  for (TTestEdit* edit : {Edit, third}) edit->SetRepositoryItem(item);
  Enter(Edit);
  TypeText("a");
  Enter(third);
  TypeText("b");
  ASSERT_TRUE(third->IsChangedSinceEnter());
  Edit->GetDataBinding()->NotifyPropertiesChanged();
  EXPECT_TRUE(third->IsChangedSinceEnter()) << "the other editor heard nothing";
  EXPECT_FALSE(Edit->IsEditValueValidated());
  for (TTestEdit* edit : {Edit, third}) edit->SetRepositoryItem(nullptr);
}

TEST_F(TEditFrameworkTest, AnEditorSizingItselfIsAsTallAsItsTallestGlyph) {
  TBitmap glyph;
  glyph.SetSize(12, 30);
  AddButton(Edit, bkGlyph)->SetGlyph(&glyph);
  Edit->SetAutoSize(true);
  PumpMessages();
  const TRect offsets = Edit->GetEditViewInfo()->GetBorderExtent();
  EXPECT_GE(Edit->GetHeight(), 30 + offsets.Top + offsets.Bottom);
  EXPECT_EQ(Edit->GetWidth(), 140) << "the width stays while the buttons do not size the editor";
}

TEST_F(TEditFrameworkTest, AnItemOfAnotherSettingsClassIsRefusedAndTheOldLinkKept) {
  TqvEditRepository repository(nullptr);
  TqvEditRepositoryItem* fitting = repository.CreateItem(TTestEditRepositoryItem::StaticClass());
  TqvEditRepositoryItem* plain = repository.CreateItem(TqvEditRepositoryItem::StaticClass());
  Edit->SetRepositoryItem(fitting);
  EXPECT_RAISES(Edit->SetRepositoryItem(plain), EqvEditError, "The repository item is not acceptable");
  EXPECT_EQ(Edit->GetRepositoryItem(), fitting);
  Edit->SetRepositoryItem(nullptr);
}

// ---- Styles ----

TEST_F(TEditFrameworkTest, TheDefaultStyleControllerRestylesEveryEditorAtOnce) {
  TTestEdit* third = Make(170, 10);
  PumpMessages();
  TqvEditStyleController* controller = GetDefaultEditStyleController();
  controller->GetStyle()->SetColor(TColor(0x80FFFF));
  PumpMessages();
  for (TTestEdit* edit : {Edit, Other, third}) {
    EXPECT_EQ(edit->GetEditViewInfo()->GetBackgroundColor(), TColor(0x80FFFF))
        << edit->GetLeft() << "," << edit->GetTop();
    EXPECT_EQ(WindowPixel(edit->GetHandle(), 60, 12), ColorPixel(TColor(0x80FFFF)));
  }
  Edit->GetEditStyle()->SetColor(clWindow);  // its own value wins
  PumpMessages();
  EXPECT_EQ(WindowPixel(Edit->GetHandle(), 60, 12), ColorPixel(clWindow));
  EXPECT_EQ(WindowPixel(Other->GetHandle(), 60, 12), ColorPixel(TColor(0x80FFFF)));
}

// The program-wide controller restyles the editors that stand on a form; an editor working in
// place inside another control looks as that control has it.
TEST_F(TEditFrameworkTest, AnInPlaceEditorTakesNothingFromTheDefaultStyleController) {
  auto* inplace = new TTestEdit(Form, true);
  inplace->SetBounds(10, 110, 140, 21);
  inplace->SetParent(Form);
  for (TTestEdit* edit : {Edit, inplace}) edit->GetProperties()->GetButtons()->Add()->SetKind(bkEllipsis);
  TqvEditStyle* fallback = GetDefaultEditStyleController()->GetStyle();
  fallback->SetButtonStyle(btsOffice11);
  fallback->SetColor(TColor(0x80FFFF));
  PumpMessages();
  EXPECT_EQ(Edit->GetEditStyle()->GetButtonStyle(), btsOffice11);
  EXPECT_EQ(Edit->GetEditViewInfo()->GetButton(0)->GetData().ButtonStyle, btsOffice11);
  EXPECT_EQ(inplace->GetEditStyle()->GetButtonStyle(), btsDefault);
  EXPECT_NE(inplace->GetEditViewInfo()->GetButton(0)->GetData().ButtonStyle, btsOffice11);
  EXPECT_NE(inplace->GetEditStyle()->GetColor(), TColor(0x80FFFF));
}

TEST_F(TEditFrameworkTest, APlainEditorStoresNoButtonValuesOfItsStyles) {
  TqvEditStyle* style = Edit->GetEditStyle();
  style->SetButtonStyle(bts3D);
  style->SetBorderStyle(ebs3D);
  EXPECT_FALSE(style->IsButtonStyleStored()) << "the base editor ignores the button values";
  EXPECT_TRUE(style->IsBorderStyleStored());
  EXPECT_EQ(style->GetOwnerEdit(), Edit);
  EXPECT_TRUE(style->IsStyleControllerStored());
  EXPECT_FALSE(Edit->GetEditStyleFocused()->IsStyleControllerStored());
}

// ---- Buttons ----

TEST_F(TEditFrameworkTest, ButtonsStandRightToLeftInTheirOrderAndNarrowTheText) {
  AddButton(Edit, bkEllipsis);
  AddButton(Edit, bkDown);
  TqvCustomEditViewInfo* info = Edit->GetEditViewInfo();
  ASSERT_EQ(info->GetButtonCount(), 2);
  EXPECT_EQ(info->GetButton(1)->GetBounds().Right, info->GetBorderRect().Right) << "the last one at the edge";
  EXPECT_EQ(info->GetButton(0)->GetBounds().Right, info->GetButton(1)->GetBounds().Left);
  EXPECT_EQ(info->GetClientRect().Right, info->GetButton(0)->GetBounds().Left);
  Edit->GetEditStyle()->SetButtonTransparency(ebtHideInactive);
  EXPECT_EQ(info->GetButtonCount(), 2) << "shown while focused";
  Enter(Other);
  EXPECT_EQ(info->GetButtonCount(), 0) << "hidden while not focused";
}

TEST_F(TEditFrameworkTest, ButtonsFillingTheEditorShareTheSpareRoomByTheirWidths) {
  Enter(Other);
  Edit->GetProperties()->SetButtonsLayout(blButtonsOnly);
  AddButton(Edit, bkEllipsis)->SetWidth(15);
  AddButton(Edit, bkEllipsis)->SetWidth(17);
  Edit->SetBounds(10, 10, 46, 21);  // 42 inside the transparent border: 10 to spare
  PumpMessages();
  TqvCustomEditViewInfo* info = Edit->GetEditViewInfo();
  ASSERT_EQ(info->GetButtonCount(), 2);
  EXPECT_EQ(info->GetButton(1)->GetBounds().Right - info->GetButton(1)->GetBounds().Left, 17 + 17 * 10 / 32);
  EXPECT_EQ(info->GetButton(0)->GetBounds().Right - info->GetButton(0)->GetBounds().Left, 15 + 5);
  EXPECT_EQ(info->GetButton(0)->GetBounds().Right, info->GetButton(1)->GetBounds().Left);
  EXPECT_EQ(info->GetButton(0)->GetBounds().Left, 2);
}

// The room a row of buttons leaves goes to the stretchable buttons by their widths; when none
// is stretchable, every button takes part. The last button gets its share first, the first one
// what remains, and the row stays closed from border to border.
TEST_F(TEditFrameworkTest, TheSpareRoomOfAButtonRowGoesByTheButtonsWidths) {
  const struct {
    Integer EditWidth;                              // 4 more than the row inside the transparent border
    std::vector<std::pair<Integer, bool>> Buttons;  // width, stretchable
    std::vector<Integer> Widths;
  } cases[] = {
      {46, {{15, false}, {17, false}}, {20, 22}},  // 10 to spare: 17 * 10 / 32 = 5
      {47, {{15, false}, {17, false}}, {21, 22}},  // 11: 17 * 11 / 32 = 5, the first 6
      {40, {{10, false}, {10, false}, {10, false}}, {12, 12, 12}},
      {46, {{15, true}, {17, true}}, {20, 22}},
      {46, {{15, false}, {17, true}}, {15, 27}},  // the stretchable one alone
      {46, {{15, true}, {17, false}}, {25, 17}},
      {36, {{15, false}, {17, false}}, {15, 17}},  // just fits: nothing to share
      {37, {{15, false}, {17, false}}, {16, 17}},  // one to spare: 17 / 32 = 0, the first 1
  };
  Enter(Other);
  Other->GetProperties()->SetButtonsLayout(blButtonsOnly);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.EditWidth << ", case " << (&c - cases));
    Other->GetProperties()->GetButtons()->Clear();
    for (auto [width, stretchable] : c.Buttons) {
      TqvEditButton* button = AddButton(Other, bkEllipsis);
      button->SetWidth(width);
      button->SetStretchable(stretchable);
    }
    Other->SetBounds(10, 60, c.EditWidth, 21);
    PumpMessages();
    TqvCustomEditViewInfo* info = Other->GetEditViewInfo();
    ASSERT_EQ(info->GetButtonCount(), Integer(c.Widths.size()));
    Integer left = 2;
    for (Integer i = 0; i < info->GetButtonCount(); ++i) {
      const TRect& b = info->GetButton(i)->GetBounds();
      EXPECT_EQ(b.Left, left) << i;
      EXPECT_EQ(b.Right - b.Left, c.Widths[size_t(i)]) << i;
      left = b.Right;
    }
    EXPECT_EQ(left, c.EditWidth - 2);
  }
}

// An editor that sizes itself measures its layout in bounds as wide as they come; the buttons
// filling that row share its spare room without overflowing, and the editor keeps its width.
TEST_F(TEditFrameworkTest, AButtonRowFillingAnEditorThatSizesItselfIsMeasured) {
  Enter(Other);
  Edit->SetAutoSize(true);
  Edit->GetProperties()->SetButtonsLayout(blButtonsOnly);
  AddButton(Edit, bkEllipsis)->SetWidth(15);
  AddButton(Edit, bkEllipsis)->SetWidth(17);
  Edit->SetBounds(10, 10, 46, 21);
  PumpMessages();
  EXPECT_EQ(Edit->GetWidth(), 46);
  TqvCustomEditViewInfo* info = Edit->GetEditViewInfo();
  ASSERT_EQ(info->GetButtonCount(), 2);
  EXPECT_EQ(info->GetButton(0)->GetBounds().Left, 2);
  EXPECT_EQ(info->GetButton(0)->GetBounds().Right, info->GetButton(1)->GetBounds().Left);
  EXPECT_EQ(info->GetButton(1)->GetBounds().Right, 44);
}

TEST_F(TEditFrameworkTest, ButtonStylesAndPopupBordersFollowTheBorderStyle) {
  Enter(Other);
  AddButton(Edit, bkDown);
  const struct {
    TqvEditBorderStyle Border;
    TqvEditButtonStyle Buttons;
    TqvEditPopupBorderStyle Popup;
  } cases[] = {{ebsNone, btsSimple, epbsFlat},
               {ebsSingle, btsHotFlat, epbsSingle},
               {ebsThick, bts3D, epbsSingle},
               {ebsFlat, btsFlat, epbsFlat},
               {ebs3D, bts3D, epbsSingle},
               {ebsUltraFlat, btsUltraFlat, epbsSingle},
               {ebsOffice11, btsOffice11, epbsSingle}};
  for (const auto& c : cases) {
    Edit->GetEditStyle()->SetBorderStyle(c.Border);
    PumpMessages();
    EXPECT_EQ(Edit->GetEditViewInfo()->GetButton(0)->GetData().ButtonStyle, c.Buttons) << c.Border;
    EXPECT_EQ(Edit->GetEditViewInfo()->GetPopupBorderStyle(), c.Popup) << c.Border;
  }
}

TEST_F(TEditFrameworkTest, ButtonsAreHotUnderTheMousePressedWhileHeldAndClickedWhenReleasedOverThem) {
  AddButton(Edit, bkEllipsis);
  std::vector<Integer> clicks;
  Edit->GetProperties()->SetOnEditButtonClick(
      TqvEditButtonClickEvent::FromFunction([&](TObject*, Integer AIndex) { clicks.push_back(AIndex); }));
  const TPoint c = ButtonCentre(Edit, 0);
  MoveMouse(Edit->GetHandle(), c.X, c.Y);
  EXPECT_EQ(Edit->GetEditViewInfo()->GetButton(0)->GetData().State, ebstHot);
  EXPECT_EQ(Edit->GetEditViewInfo()->GetCalculatedHotButtonIndex(), 0);
  TqvEditButtonState whileDown = ebstNormal;
  Edit->OnButtonDown = [&] { whileDown = Edit->GetEditViewInfo()->GetButton(0)->GetData().State; };
  Click(Edit->GetHandle(), c.X, c.Y);
  EXPECT_EQ(whileDown, ebstPressed);
  EXPECT_EQ(clicks, std::vector<Integer>{0});
  EXPECT_EQ(Edit->Log, (std::vector<String>{"down 0", "up 0"}));

  Edit->Log.clear();
  Drag(Edit->GetHandle(), POINT{c.X, c.Y}, POINT{10, 10});  // released elsewhere: no click
  EXPECT_EQ(Edit->Log, (std::vector<String>{"down 0", "up 0"}));
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_NE(Edit->GetEditViewInfo()->GetButton(0)->GetData().State, ebstPressed);
}

// Ctrl+Enter clicks the default button as the mouse would; greyed, the button cannot be clicked,
// and the key goes on as any other key.
TEST_F(TEditFrameworkTest, TheDefaultButtonKeyClicksTheDefaultButtonOnlyWhileItIsEnabled) {
  AddButton(Edit, bkEllipsis);
  TqvEditButton* button = AddButton(Edit, bkText);
  button->SetDefault(true);
  std::vector<Integer> clicks;
  Edit->GetProperties()->SetOnEditButtonClick(
      TqvEditButtonClickEvent::FromFunction([&](TObject*, Integer AIndex) { clicks.push_back(AIndex); }));
  int keysSeen = 0;
  Edit->SetOnKeyDown(TKeyEvent::FromFunction([&](TObject*, Word& Key, TShiftState) {
    if (Key == VK_RETURN) ++keysSeen;
  }));
  Enter(Edit);
  PressKey(VK_RETURN, MK_CONTROL);
  PumpMessages();
  EXPECT_EQ(clicks, std::vector<Integer>{1});
  EXPECT_EQ(keysSeen, 0) << "the default button took the key";
  button->SetEnabled(false);
  PumpMessages();
  PressKey(VK_RETURN, MK_CONTROL);
  PumpMessages();
  EXPECT_EQ(clicks, std::vector<Integer>{1});
  EXPECT_EQ(keysSeen, 1);
}

TEST_F(TEditFrameworkTest, TheEditorWithButtonsInItsStates) {
  // A single border gives hot-flat buttons, whose face darkens when hot and pressed.
  Edit->GetEditStyle()->SetBorderStyle(ebsSingle);
  TqvEditButton* text = AddButton(Edit, bkText);
  text->SetCaption("OK");
  AddButton(Edit, bkEllipsis);
  AddButton(Edit, bkDown);
  Edit->SetEditValue(Variant(String("Velmora")));
  Enter(Other);
  EXPECT_TRUE(MatchesReference(Edit->GetHandle(), "EditButtonsNormal.png"));
  const TPoint c = ButtonCentre(Edit, 1);
  MoveMouse(Edit->GetHandle(), c.X, c.Y);
  EXPECT_TRUE(MatchesReference(Edit->GetHandle(), "EditButtonsHot.png"));
  bool pictured = false;
  Edit->OnButtonDown = [&] {
    RedrawWindow(Edit->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pictured = MatchesReference(Edit->GetHandle(), "EditButtonsPressed.png");
  };
  Click(Edit->GetHandle(), c.X, c.Y);
  EXPECT_TRUE(pictured);
  Edit->OnButtonDown = nullptr;
  // Ultra-flat: the hot button framed in the selection colour, a disabled one greyed.
  Edit->GetProperties()->GetButtons()->GetItem(2)->SetEnabled(false);
  Edit->GetEditStyle()->SetBorderStyle(ebsUltraFlat);
  MoveMouse(Form->GetHandle(), 300, 150);
  MoveMouse(Edit->GetHandle(), c.X, c.Y);
  EXPECT_TRUE(MatchesReference(Edit->GetHandle(), "EditButtonsUltraFlatHotAndDisabled.png"));
}

TEST_F(TEditFrameworkTest, Office2003GradientButtonsAndAGlyphButton) {
  TBitmap glyph;  // a red square with a fuchsia (transparent) frame
  glyph.SetSize(10, 10);
  glyph.GetCanvas()->GetBrush()->SetColor(TColor(0xFF00FF));
  glyph.GetCanvas()->FillRect(TRect(0, 0, 10, 10));
  glyph.GetCanvas()->GetBrush()->SetColor(TColor(0x0000FF));
  glyph.GetCanvas()->FillRect(TRect(2, 2, 8, 8));
  glyph.SetTransparentColor(TColor(0xFF00FF));
  Edit->GetEditStyle()->SetBorderStyle(ebsOffice11);
  Edit->GetEditStyle()->SetGradientButtons(true);
  AddButton(Edit, bkGlyph)->SetGlyph(&glyph);
  AddButton(Edit, bkEllipsis);
  Edit->SetEditValue(Variant(String("Velmora")));
  Enter(Other);
  const TPoint c = ButtonCentre(Edit, 1);
  MoveMouse(Edit->GetHandle(), c.X, c.Y);
  const TPoint g = ButtonCentre(Edit, 0);
  EXPECT_EQ(WindowPixel(Edit->GetHandle(), g.X, g.Y), ColorPixel(TColor(0x0000FF))) << "the glyph";
  EXPECT_TRUE(MatchesReference(Edit->GetHandle(), "EditButtonsOffice11Gradient.png"));
}

TEST_F(TEditFrameworkTest, TheEditorInTheNativeStyle) {
  Edit->GetEditStyle()->GetLookAndFeel()->SetNativeStyle(true);
  AddButton(Edit, bkEllipsis);
  AddButton(Edit, bkDown);
  Edit->SetEditValue(Variant(String("Velmora")));
  Enter(Other);
  TqvCustomEditViewInfo* info = Edit->GetEditViewInfo();
  EXPECT_TRUE(info->IsNativeStyle());
  EXPECT_EQ(info->GetButton(1)->GetData().NativePart, 1);
  EXPECT_TRUE(MatchesReference(Edit->GetHandle(), "EditButtonsNative.png"));
  const TPoint c = ButtonCentre(Edit, 0);
  MoveMouse(Edit->GetHandle(), c.X, c.Y);
  EXPECT_EQ(info->GetButton(0)->GetData().NativeState, 2);
  EXPECT_TRUE(MatchesReference(Edit->GetHandle(), "EditButtonsNativeHot.png"));
}

}  // namespace
