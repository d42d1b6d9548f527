// Reference pictures of the data-aware editors in their states, in the classic and the themed
// look: edits unfocused, focused, marked required, read-only, with buttons (3-D and flat) and with
// right-aligned text; the combo box closed and open; check boxes unchecked, checked, grayed, hot,
// flat, disabled and pressed while Space is held.

#include "grid/base/DBCtrlsWubCombo.h"
#include "grid/base/ToolCtrlsWub.h"
#include "platform/windows/UxTheme.h"
#include "tests/Screenshots.h"
#include "tests/vcl/VclFixture.h"

namespace {

class DBEditorsSheetTest : public FormTest {
protected:
  BOOL wasThemed = TRUE;
  TDBEditWub* Focused = nullptr;
  TDBComboBoxWub* Combo = nullptr;
  TDBCheckBoxWub* Hot = nullptr;
  TDBCheckBoxWub* Pressed = nullptr;

  void SetUp() override {
    FormTest::SetUp();
    wasThemed = IsThemeActive();
  }
  void TearDown() override {
    delete Form;
    EnableTheming(wasThemed);
    FlushButtonBitmapCache();
    FormTest::TearDown();
  }
  TDBEditWub* Edit(int Row, const String& Text) {
    auto* e = Make<TDBEditWub>(TRect(8, 8 + Row * 28, 200, 29 + Row * 28));
    if (!Text.empty()) e->SetText(Text);
    return e;
  }
  TDBCheckBoxWub* Box(int Row, const String& Caption, TCheckBoxState State) {
    auto* b = Make<TDBCheckBoxWub>(TRect(216, 8 + Row * 24, 340, 25 + Row * 24));
    b->SetCaption(Caption);
    b->SetAllowGrayed(true);
    b->SetState(State);
    return b;
  }
  void Build(bool Themed) {
    EnableTheming(Themed);
    FlushButtonBitmapCache();
    Form->SetColor(clBtnFace);
    Form->SetBounds(40, 40, 350, 236);
    Edit(0, "普通 plain");
    Edit(1, "")->SetHighlightRequired(true);  // empty and required: marked
    Edit(2, "只读 read-only")->SetReadOnly(true);
    TDBEditWub* buttons = Edit(3, "buttons");
    buttons->GetEditButton()->SetVisible(true);
    buttons->GetEditButtons()->Add()->SetStyle(ebsEllipsisWub);
    TDBEditWub* flat = Edit(4, "123.45");
    flat->SetFlat(true);
    flat->SetAlignment(taRightJustify);
    flat->GetEditButton()->SetVisible(true);
    flat->GetEditButton()->SetStyle(ebsUpDownWub);
    Focused = Edit(5, "聚焦 focused");
    Combo = Make<TDBComboBoxWub>("", Form, TRect(8, 8 + 6 * 28, 200, 29 + 6 * 28));
    Combo->GetItems()->SetText("齿轮 gear\n轴承 bearing\n轴套 sleeve");
    Combo->GetKeyItems()->SetText("C1\nC2\nC3");
    Combo->SetValue(Variant("C2"));
    Box(0, "unchecked", cbUnchecked);
    Box(1, "checked 选中", cbChecked);
    Box(2, "grayed", cbGrayed);
    Hot = Box(3, "hot", cbChecked);
    Box(4, "flat", cbChecked)->SetFlat(true);
    Box(5, "disabled", cbChecked)->SetEnabled(false);
    Pressed = Box(6, "pressed", cbUnchecked);
    Show();
    Focused->SetFocus();
    Focused->SetSelStart(0);
    Focused->SetSelLength(2);
    TPoint over = At(Hot, 5, 8);
    InjectMouse(over.X, over.Y, TMouseAction::Move);
    RunIdle();
  }
  void TakeAll(const String& Look) {
    EXPECT_TRUE(MatchesReference(Form->GetHandle(), "gridbase-dbeditors-" + Look + ".png"));
    // Space held on a check box: focused and drawn pressed.
    Pressed->SetFocus();
    Pump();
    InjectKey(VK_SPACE, true);
    Pump();
    ASSERT_TRUE(Pressed->GetSpaceDown());
    EXPECT_TRUE(MatchesReference(Form->GetHandle(), "gridbase-dbeditors-pressed-" + Look + ".png"));
    InjectKey(VK_SPACE, false);
    Pump();
    // The combo box open under itself, the editor keeping the focus.
    Combo->SetFocus();
    Pump();
    InjectKey(VK_MENU, true);
    Key(VK_DOWN);
    InjectKey(VK_MENU, false);
    Pump();
    ASSERT_TRUE(Combo->GetListShown());
    RECT form;
    GetWindowRect(Form->GetHandle(), &form);
    RECT area{form.Left, form.Top, form.Right, form.Bottom + 70};
    HBITMAP shot = ScreenArea(area);
    EXPECT_TRUE(MatchesReference(shot, "gridbase-dbeditors-open-" + Look + ".png"));
    DeleteObject(shot);
  }
};

TEST_F(DBEditorsSheetTest, EveryEditorInItsStatesInTheClassicLook) {
  Build(false);
  TakeAll("classic");
}

TEST_F(DBEditorsSheetTest, EveryEditorInItsStatesInTheThemedLook) {
  Build(true);
  TakeAll("themed");
}

}  // namespace
