// The editors of the family show their text whole: the descenders of "gjpqy_" and the underscore
// blanks of a mask are drawn below the baseline of the font the inner edit really draws with,
// inside the inner edit's height.

#include <gtest/gtest.h>

#include "editors/qvDropDownEdit.h"
#include "editors/qvMaskEdit.h"
#include "editors/qvTextEdit.h"
#include "platform/testing/TestPixels.h"
#include "tests/editors/EditorFormFixture.h"

namespace {

class TEditorDescendersTest : public TEditorFormTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    OpenForm();
  }
  // The pixels of ink in the rows of the inner edit below the baseline of the font its window
  // keeps (WM_GETFONT), which must be a live font that the inner edit is high enough for.
  static int InkBelowBaseline(TqvCustomEdit* AEdit) {
    TWinControl* inner = AEdit->GetInnerEdit()->GetControl();
    const HWND window = inner->GetHandle();
    const HFONT font = HFONT(SendMessage(window, WM_GETFONT, 0, 0));
    EXPECT_EQ(font, inner->GetFont()->GetHandle()) << "the font measured is the font drawn with";
    EXPECT_NE(GetObjectType(font), 0u) << "the inner edit's font is alive";
    const TEXTMETRIC tm = TextMetricsOf(font);
    EXPECT_GE(inner->GetClientHeight(), tm.tmHeight);
    return WindowPixelsOtherThan(window, RECT{0, tm.tmAscent, inner->GetClientWidth(), tm.tmHeight},
                                 RGB(255, 255, 255));
  }
  // Ink below the baseline for text without descenders, then with them, shown focused or not.
  template <class T>
  void ExpectDescenders(bool AFocused) {
    SCOPED_TRACE(T::StaticClass()->ClassName() + (AFocused ? " focused" : " unfocused"));
    auto* edit = AddEditor<T>(8, 8);
    ShowForm();
    if (AFocused) {
      edit->SetFocus();
      PumpMessages();
    }
    edit->SetText("acemnx");
    PumpMessages();
    const int plain = InkBelowBaseline(edit);
    edit->SetText("gjpqy_Wg 上海");
    PumpMessages();
    EXPECT_GT(InkBelowBaseline(edit), plain + 20) << "the descenders show";
    delete edit;
  }
};

TEST_F(TEditorDescendersTest, TheTextEditorsShowTheDescenders) {
  for (bool focused : {false, true}) {
    ExpectDescenders<TqvTextEdit>(focused);
    ExpectDescenders<TqvComboBox>(focused);
    ExpectDescenders<TqvPopupEdit>(focused);
  }
}

TEST_F(TEditorDescendersTest, TheMaskedEditorShowsItsUnderscoreBlanks) {
  auto* edit = AddEditor<TqvMaskEdit>(8, 8);
  ShowForm();
  edit->SetFocus();
  PumpMessages();
  const int unmasked = InkBelowBaseline(edit);
  edit->GetProperties()->SetMaskKind(emkStandard);
  edit->GetProperties()->SetEditMask("000-000;1;_");
  PumpMessages();
  ASSERT_EQ(edit->GetInnerText(), "___-___");
  EXPECT_GT(InkBelowBaseline(edit), unmasked + 20) << "the blanks show";
}

}  // namespace
