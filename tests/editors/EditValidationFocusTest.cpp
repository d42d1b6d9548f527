// An editor that refuses its value as the focus leaves it, on a form of a headless application
// with the real modal message box answered as a person answers it: the box shows once, and when
// it closes the focus is back in the refusing editor with its text selected. The focus leaves by
// Tab, by a click on another editor and by a click on a button (which must not act on the
// refused value); the refusal comes from a mask and from an OnValidate handler. A valid value or
// Esc then lets the focus move on.

#include <gtest/gtest.h>

#include "editors/qvMaskEdit.h"
#include "editors/qvTextEdit.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/editors/EditorFormFixture.h"

namespace {

enum class TWayOut { Tab, ClickEditor, ClickButton };

struct TRefusalCase {
  const char* Name;
  bool Masked;  // a mask "000" refuses, else an OnValidate handler refusing "bad"
  TWayOut WayOut;
};

class TEditValidationFocusTest : public TEditorFormTest, public ::testing::WithParamInterface<TRefusalCase> {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    OpenForm();
    Edit = GetParam().Masked ? MakeMaskEdit() : MakeRefusingTextEdit();
    Other = AddEditor<TqvTextEdit>(10, 60);
    Button = new TButton(Form);
    Button->SetBounds(10, 110, 75, 25);
    Button->SetParent(Form);
    Button->SetOnClick(TNotifyEvent::FromFunction([this](TObject*) { ++ButtonClicks; }));
    ShowForm();
    Script = std::make_unique<TDialogScript>();
  }
  void TearDown() override {
    Script.reset();
    TEditorFormTest::TearDown();
  }

  TqvCustomTextEdit* MakeMaskEdit() {
    auto* edit = AddEditor<TqvMaskEdit>(10, 10);
    edit->GetProperties()->SetEditMask("000");
    return edit;
  }
  TqvCustomTextEdit* MakeRefusingTextEdit() {
    auto* edit = AddEditor<TqvTextEdit>(10, 10);
    edit->GetProperties()->SetOnValidate(
        TqvEditValidateEvent::FromFunction([this](TObject*, Variant& AValue, String& AErrorText, bool& AError) {
          // Refusing only a few times keeps a focus loop from overflowing the stack: it fails as
          // boxes counted instead.
          AError = VarToStr(AValue).find("bad") != String::npos && ++Validations <= 4;
          AErrorText = "No bad values here";
        }));
    return edit;
  }
  String RefusedText() const { return GetParam().Masked ? "4" : "bad"; }
  String ValidText() const { return GetParam().Masked ? "123" : "good"; }
  String ErrorText() const { return GetParam().Masked ? "The edit value is invalid." : "No bad values here."; }

  // The control the case's way out moves the focus to: the button when it is clicked, else the
  // other editor (the next in the tab order).
  TWinControl* Target() const {
    return GetParam().WayOut == TWayOut::ClickButton ? static_cast<TWinControl*>(Button) : Other;
  }
  // The focus leaves the editor the case's way.
  void LeaveEditor() {
    if (GetParam().WayOut == TWayOut::Tab)
      PressKey(VK_TAB);
    else
      Click(Target()->GetHandle(), 5, 5);
  }
  // The editor entered by a click, the refused text typed, and the focus leaving it: the error box
  // that opens is answered with OK.
  void TypeRefusedTextAndLeave() {
    Click(Edit->GetHandle(), 5, 5);
    ASSERT_TRUE(Edit->Focused());
    TypeText(RefusedText());
    Script->ClickMessageBox(IDOK);
    LeaveEditor();
  }

  TqvCustomTextEdit* Edit = nullptr;
  TqvTextEdit* Other = nullptr;
  TButton* Button = nullptr;
  int ButtonClicks = 0;
  std::unique_ptr<TDialogScript> Script;
  int Validations = 0;
};

TEST_P(TEditValidationFocusTest, TheBoxShowsOnceAndTheFocusStaysInTheRefusingEditor) {
  ASSERT_NO_FATAL_FAILURE(TypeRefusedTextAndLeave());

  EXPECT_TRUE(Script->GetFailures().empty()) << Script->GetFailures().front();
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, ErrorText());
  EXPECT_TRUE(Edit->Focused()) << "the focus is back in the editor that refused";
  EXPECT_FALSE(Target()->Focused());
  EXPECT_EQ(ButtonClicks, 0) << "the button does not act on a refused value";
  EXPECT_EQ(Edit->GetDisplayText(), GetParam().Masked ? "4__" : "bad") << "no text is lost";
  EXPECT_EQ(Edit->GetSelStart(), 0);
  EXPECT_EQ(Edit->GetSelLength(), Integer(Edit->GetDisplayText().size())) << "the refused text is selected";
  EXPECT_EQ(Validations, GetParam().Masked ? 0 : 1) << "refused once";

  // Nothing comes back by itself: the focus stays, and no further box opens.
  PumpMessages();
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_TRUE(Script->GetFailures().empty());
}

TEST_P(TEditValidationFocusTest, AValidValueThenLetsTheFocusMoveOn) {
  ASSERT_NO_FATAL_FAILURE(TypeRefusedTextAndLeave());
  ASSERT_TRUE(Edit->Focused());

  TypeText(ValidText());  // replaces the selected, refused text
  LeaveEditor();
  EXPECT_TRUE(Target()->Focused());
  EXPECT_EQ(ButtonClicks, GetParam().WayOut == TWayOut::ClickButton ? 1 : 0);
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), ValidText());
  EXPECT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_TRUE(Script->GetFailures().empty()) << Script->GetFailures().front();
}

TEST_P(TEditValidationFocusTest, EscAbandonsTheRefusedTextAndTheFocusMovesOn) {
  ASSERT_NO_FATAL_FAILURE(TypeRefusedTextAndLeave());
  ASSERT_TRUE(Edit->Focused());

  PressKey(VK_ESCAPE);
  EXPECT_FALSE(Edit->IsChangedSinceEnter());
  LeaveEditor();
  EXPECT_TRUE(Target()->Focused());
  EXPECT_EQ(ButtonClicks, GetParam().WayOut == TWayOut::ClickButton ? 1 : 0);
  EXPECT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_TRUE(Script->GetFailures().empty()) << Script->GetFailures().front();
}

const TRefusalCase kRefusals[] = {
    {"MaskByTab", true, TWayOut::Tab},
    {"MaskByClickOnAnEditor", true, TWayOut::ClickEditor},
    {"MaskByClickOnAButton", true, TWayOut::ClickButton},
    {"OnValidateByTab", false, TWayOut::Tab},
    {"OnValidateByClickOnAnEditor", false, TWayOut::ClickEditor},
    {"OnValidateByClickOnAButton", false, TWayOut::ClickButton},
};

INSTANTIATE_TEST_SUITE_P(Refusals, TEditValidationFocusTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<TRefusalCase>& AInfo) { return AInfo.param.Name; });

}  // namespace
