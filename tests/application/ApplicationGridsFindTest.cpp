// The find dialog over the program's grids, used as a person does: Ctrl+F in the order form's line
// grid and in the arrival query's grid opens "查找字符", the text typed and the find button pressed
// again and again steps from match to match, a text found nowhere is said so and the grid stays,
// Esc closes the dialog and the grid has the focus again.

#include <gtest/gtest.h>

#include <functional>

#include "grid/data/DBGridWubFindDlgs.h"
#include "platform/testing/TestInput.h"
#include "tests/Screenshots.h"
#include "tests/application/ApplicationGridFixture.h"

namespace {

class ApplicationGridsFindTest : public ApplicationGridsTest {
protected:
  void SetUp() override {
    ApplicationGridsTest::SetUp();
    DBGridWubFindDlgsUnit.Require();
  }
  void ShowWithFocus() {
    Form->Show();
    Pump();
    Grid->SetFocus();
    Pump();
  }
  String CurrentPart() { return Lines->FieldByName("零件图号")->GetAsString(); }
  String CurrentField() { return Grid->GetColumns()->GetItem(Grid->GetSelectedIndex())->GetFieldName(); }
  static void ClickOn(TWinControl* Control) { ::Click(Control->GetHandle(), 5, 5); }
  // "<All>" chosen in the column box from its drop-down list, as a person picks it.
  static void ChooseAllColumns(TDBGridWubFindDlg* Dialog) {
    ClickOn(Dialog->cbFindIn);
    PressKey(VK_END, MK_CONTROL);
    PressKey(VK_RETURN);
  }
  // Ctrl+F in the grid; Use acts in the dialog that opened modally, then Esc is pressed; answers
  // whether the dialog "查找字符" opened and Esc closed it.
  bool UseFindDialog(const std::function<void(TDBGridWubFindDlg*)>& Use) {
    bool opened = false;
    AnswerNextModal([&](HWND window) {
      auto* dialog = dynamic_cast<TDBGridWubFindDlg*>(TWinControl::FindControl(window));
      opened = dialog && dialog->GetCaption() == "查找字符";
      if (!dialog) return;
      Use(dialog);
      // Read by the dialog's own loop, which gives Esc to its Cancel button.
      InjectKeyPress(VK_ESCAPE);
    });
    PressKey('F', MK_CONTROL);
    ClearModalAnswers();
    TDBGridWubFindDlg* dialog = GetDBGridWubFindDlg();
    return opened && dialog->GetModalResult() == mrCancel && !dialog->GetVisible();
  }
};

TEST_F(ApplicationGridsFindTest, TheOrderFormsGridStepsFromMatchToMatch) {
  PlaceOrderFormGrid(8, 4, 980, 300);
  ShowWithFocus();
  std::vector<String> found;
  EXPECT_TRUE(UseFindDialog([&](TDBGridWubFindDlg* dialog) {
    EXPECT_EQ(dialog->cbFindIn->GetText(), "零件图号") << "the current column";
    TypeText("轴");
    ChooseAllColumns(dialog);
    EXPECT_EQ(dialog->cbFindIn->GetText(), "<All>");
    for (int press = 0; press < 2; ++press) {
      ClickOn(dialog->bFind);
      found.push_back(CurrentPart() + " " + CurrentField());
    }
  }));
  EXPECT_EQ(found, (std::vector<String>{"A-100 零件名称", "B-300 零件名称"}));
  EXPECT_TRUE(Boxes.empty());
  EXPECT_TRUE(Grid->Focused());
  EXPECT_EQ(CurrentPart(), "B-300");
}

TEST_F(ApplicationGridsFindTest, ATextFoundNowhereIsSaidAndTheGridStays) {
  PlaceOrderFormGrid(8, 4, 980, 300);
  ShowWithFocus();
  PressKey(VK_DOWN);
  PressKey(VK_RIGHT);
  EXPECT_TRUE(UseFindDialog([&](TDBGridWubFindDlg* dialog) {
    TypeText("铣床");
    PressKey(VK_RETURN);
    EXPECT_EQ(dialog->GetModalResult(), mrNone) << "Enter searches, the dialog stays";
  }));
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "找不到“铣床”");
  EXPECT_EQ(CurrentPart(), "A-200");
  EXPECT_EQ(CurrentField(), "零件名称");
  EXPECT_TRUE(Grid->Focused());
}

TEST_F(ApplicationGridsFindTest, TheArrivalQuerysGridFindsWholeRows) {
  Lines->Close();
  Lines->GetSQL()->SetText(String("select * from 外协件加工统计表 where 编号='") + kOrder + "' order by 零件图号");
  Lines->Open();
  PlaceArrivalQueryGrid(0, 0, 1000, 300);
  ShowWithFocus();
  std::vector<String> found;
  EXPECT_TRUE(UseFindDialog([&](TDBGridWubFindDlg* dialog) {
    TypeText("轴");
    ChooseAllColumns(dialog);
    for (int press = 0; press < 3; ++press) {
      ClickOn(dialog->bFind);
      found.push_back(CurrentPart());
    }
  }));
  EXPECT_EQ(found, (std::vector<String>{"A-100", "B-300", "B-300"}));
  ASSERT_EQ(Boxes.size(), 1u) << "the third press finds nothing below";
  EXPECT_TRUE(Grid->Focused());
}

TEST_F(ApplicationGridsFindTest, TheDialogAsItLooks) {
  PlaceOrderFormGrid(8, 4, 980, 300);
  ShowWithFocus();
  EXPECT_TRUE(UseFindDialog([&](TDBGridWubFindDlg* dialog) {
    TypeText("齿轮");
    EXPECT_TRUE(MatchesReference(dialog->GetHandle(), "dbgridwub-find-dialog.png"));
  }));
}

}  // namespace
