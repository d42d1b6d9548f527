// The edit buttons of a data-aware edit as controls in its right edge: their placement and sizes,
// the text kept out of their way, clicks reaching the right button, the drop-down latch of the
// main button across the press and the click that ends it, and button shortcuts.

#include <cmath>

#include "grid/base/DBCtrlsWub.h"
#include "grid/base/ToolCtrlsWub.h"
#include "platform/vcl/Menus.h"
#include "tests/vcl/VclFixture.h"

namespace {

class DBEditWubButtonsTest : public FormTest {
protected:
  TDBEditWub* Editor = nullptr;

  void SetUp() override {
    FormTest::SetUp();
    Editor = Make<TDBEditWub>(TRect(10, 10, 210, 34));
    Show();
  }
  void TearDown() override {
    delete Form;
    FormTest::TearDown();
  }
  TEditButtonControlWub* Main() { return Editor->GetButtonControl(0); }
  void ShowMainButton(Integer Width = 17) {
    Editor->GetEditButton()->SetWidth(Width);
    Editor->GetEditButton()->SetVisible(true);
    Pump();
  }
};

TEST_F(DBEditWubButtonsTest, ButtonsSitInTheRightEdgeInOrderAndTheTextKeepsOutOfTheirWay) {
  ASSERT_NE(Main(), nullptr);
  EXPECT_EQ(Editor->GetButtonWidth(), 0);  // the plain edit's main button is hidden
  ShowMainButton();
  TEditButtonWub* extra = Editor->GetEditButtons()->Add();
  extra->SetWidth(15);
  Pump();
  int w = Editor->GetClientWidth(), h = Editor->GetClientHeight();
  ASSERT_NE(Editor->GetButtonControl(1), nullptr);
  EXPECT_EQ(Editor->GetButtonWidth(), 32);
  EXPECT_EQ(Main()->GetBoundsRect(), TRect(w - 32, 0, w - 15, h));
  EXPECT_EQ(Editor->GetButtonControl(1)->GetBoundsRect(), TRect(w - 15, 0, w, h));
  RECT format{};
  SendMessage(Editor->GetHandle(), EM_GETRECT, 0, LPARAM(&format));
  EXPECT_LE(format.Right, w - 32);

  Editor->GetEditButtons()->Delete(0);
  Pump();
  EXPECT_EQ(Editor->GetButtonControl(1), nullptr);
  EXPECT_EQ(Editor->GetButtonWidth(), 17);
}

TEST_F(DBEditWubButtonsTest, AButtonTallerThanOneAndAHalfWidthsTakesTheHeightForItsWidth) {
  struct Case {
    int EditorHeight;
  } cases[] = {{24}, {34}};
  for (const Case& c : cases) {
    Editor->SetHeight(c.EditorHeight);
    ShowMainButton(17);
    int available = Editor->GetClientHeight();
    int expected = available > int(std::nearbyint(17 * 1.5)) ? EditButtonHeightForWidth(17, false) : available;
    EXPECT_EQ(Main()->GetHeight(), expected) << c.EditorHeight;
    EXPECT_EQ(Editor->GetButtonHeight(), expected) << c.EditorHeight;
  }
}

TEST_F(DBEditWubButtonsTest, ThePressOpensTheDropDownItsClickKeepsItOpenTheNextClickClosesIt) {
  ShowMainButton();
  int clicks = 0;
  Editor->SetOnButtonClick(TButtonClickEventWub::FromFunction([&](TObject*, bool&) { ++clicks; }));
  Click(Main(), 5, 5);
  EXPECT_TRUE(Editor->GetDropDownOpen());
  EXPECT_TRUE(Main()->GetLatchedDown());
  EXPECT_TRUE(Editor->Focused());
  Click(Main(), 5, 5);
  EXPECT_FALSE(Editor->GetDropDownOpen());
  EXPECT_FALSE(Main()->GetLatchedDown());
  EXPECT_EQ(clicks, 2);

  // A drop-down window closing itself releases the latch too.
  Click(Main(), 5, 5);
  IDropDownOwnerWub* owner = Editor;
  owner->CloseUp(false);
  EXPECT_FALSE(Editor->GetDropDownOpen());
  EXPECT_FALSE(Main()->GetLatchedDown());
}

TEST_F(DBEditWubButtonsTest, AnExtraButtonsClickRunsItsOwnHandlerAndLeavesTheLatchAlone) {
  ShowMainButton();
  TEditButtonWub* extra = Editor->GetEditButtons()->Add();
  int extraClicks = 0, editorClicks = 0;
  extra->SetOnClick(TButtonClickEventWub::FromFunction([&](TObject*, bool& Handled) {
    ++extraClicks;
    Handled = true;
  }));
  Editor->SetOnButtonClick(TButtonClickEventWub::FromFunction([&](TObject*, bool&) { ++editorClicks; }));
  Pump();
  Click(Editor->GetButtonControl(1), 4, 4);
  EXPECT_EQ(extraClicks, 1);
  EXPECT_EQ(editorClicks, 0);
  EXPECT_FALSE(Editor->GetDropDownOpen());
}

TEST_F(DBEditWubButtonsTest, AButtonsShortCutPressesAndClicksIt) {
  ShowMainButton();
  Editor->GetEditButton()->SetShortCut(kAltDownShortCutWub);
  Editor->SetFocus();
  Pump();
  InjectKey(VK_MENU, true);
  Key(VK_DOWN);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_TRUE(Editor->GetDropDownOpen());
  EXPECT_TRUE(Main()->GetLatchedDown());
}

// A button that is greyed or not shown cannot be pressed, by the mouse or by its shortcut: the key
// then goes on as any other key (here Ctrl+A, which selects all).
TEST_F(DBEditWubButtonsTest, AGreyedOrHiddenButtonsShortCutPressesNothingAndTheKeyGoesOn) {
  const TShortCut ctrlA = ShortCut('A', TShiftState{ssCtrl});
  struct Case {
    bool Main, Visible, Enabled;
  } cases[] = {{true, false, true}, {true, true, false}, {false, false, true}, {false, true, false}};
  ShowMainButton();
  TEditButtonWub* extra = Editor->GetEditButtons()->Add();
  int clicks = 0;
  extra->SetOnClick(TButtonClickEventWub::FromFunction([&](TObject*, bool& Handled) {
    ++clicks;
    Handled = true;
  }));
  Editor->SetText("零件");
  for (const Case& c : cases) {
    TEditButtonWub* button = c.Main ? Editor->GetEditButton() : extra;
    button->SetShortCut(ctrlA);
    button->SetVisible(c.Visible);
    button->SetEnabled(c.Enabled);
    Editor->SetFocus();
    Editor->SetSelLength(0);
    Pump();
    InjectKey(VK_CONTROL, true);
    Key('A');
    InjectKey(VK_CONTROL, false);
    Pump();
    EXPECT_FALSE(Editor->GetDropDownOpen()) << c.Main << c.Visible << c.Enabled;
    EXPECT_EQ(clicks, 0) << c.Main << c.Visible << c.Enabled;
    EXPECT_EQ(Editor->GetSelLength(), 2) << c.Main << c.Visible << c.Enabled;
    button->SetShortCut(0);
    button->SetVisible(true);
    button->SetEnabled(true);
  }
}

TEST_F(DBEditWubButtonsTest, AButtonsDropDownMenuDropsFromItsBottomEdgeAndItsPressMakesNoClick) {
  ShowMainButton();
  auto* menu = new TPopupMenu(Form);
  auto* item = new TMenuItem(menu);
  item->SetCaption("选项");
  menu->GetItems()->Add(item);
  Editor->GetEditButton()->SetDropdownMenu(menu);
  int clicks = 0;
  Editor->SetOnButtonClick(TButtonClickEventWub::FromFunction([&](TObject*, bool&) { ++clicks; }));
  // The user looks where the menu is and closes it with Esc.
  RECT shown{};
  auto pressAndLook = [&] {
    shown = RECT{};
    Backend.SetOnWait([&] {
      HWND popup = nullptr;
      EnumWindows(
          [&](HWND h, LPARAM) {
            if (GetClassName(h) == "#32768" && IsWindowVisible(h)) popup = h;
            return TRUE;
          },
          0);
      if (popup && shown.Right == 0) {
        GetWindowRect(popup, &shown);
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
      }
      PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    });
    Click(Main(), 5, 5);
    Pump();
  };
  pressAndLook();
  TPoint bottomLeft = Main()->ClientToScreen({0, Main()->GetHeight()});
  EXPECT_EQ(shown.Left, bottomLeft.X);
  EXPECT_EQ(shown.Top, bottomLeft.Y);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(Editor->GetDropDownOpen());  // a menu, not the drop-down latch
  EXPECT_FALSE(Main()->GetMouseCapture());

  menu->SetAlignment(paRight);
  pressAndLook();
  EXPECT_EQ(shown.Right, Main()->ClientToScreen({Main()->GetWidth(), 0}).X);

  delete menu;  // forgotten by the button
  EXPECT_EQ(Editor->GetEditButton()->GetDropdownMenu(), nullptr);
  Click(Main(), 5, 5);
  EXPECT_TRUE(Editor->GetDropDownOpen());  // without a menu the button drops down again
}

TEST_F(DBEditWubButtonsTest, TheButtonsFollowTheEditorBeingDisabledAndEnabled) {
  ShowMainButton();
  TEditButtonWub* extra = Editor->GetEditButtons()->Add();
  extra->SetEnabled(false);
  Pump();
  EXPECT_TRUE(Main()->GetEnabled());
  EXPECT_FALSE(Editor->GetButtonControl(1)->GetEnabled());
  Editor->SetEnabled(false);
  EXPECT_FALSE(Main()->GetEnabled());
  Editor->SetEnabled(true);
  EXPECT_TRUE(Main()->GetEnabled());
  EXPECT_FALSE(Editor->GetButtonControl(1)->GetEnabled());  // the button's own setting again
}

}  // namespace
