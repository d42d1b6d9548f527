// The combo box as the order form's company selector is used: its list of company names opened by
// Alt+Down and by its button, searched by a typed prefix, an item chosen by a click and by Enter,
// Esc restoring the text, the form active and the focus in the editor throughout; the popup sized
// to whole rows; the combo box read from a form description; the drop-down settings' rules.

#include <gtest/gtest.h>

#include "editors/qvDropDownEdit.h"
#include "platform/classes/Filer.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Forms.h"

namespace {

const char* const kCompanies[] = {"北京机械厂", "上海浦东贸易", "上海重工", "广州纺织", "深圳电子", "天津港务",
                                  "重庆汽配",   "杭州丝绸",     "南京化工", "武汉钢铁", "成都食品", "西安仪表",
                                  "苏州精密",   "青岛啤酒",     "大连船舶", "宁波模具", "厦门航空", "长沙建机",
                                  "郑州煤机",   "沈阳机床"};

class TComboBoxTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    App = std::make_unique<TApplication>(nullptr);
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(100, 100, 400, 300);
    Combo = new TqvComboBox(Form);
    Combo->SetBounds(88, 40, 177, 21);
    Combo->SetParent(Form);
    Combo->GetProperties()->SetDropDownRows(16);
    for (const char* company : kCompanies) Combo->GetProperties()->GetItems()->Add(company);
    Combo->GetProperties()->OnCloseUp = TNotifyEvent::FromFunction([this](TObject*) { ++CloseUps; });
    Combo->GetProperties()->OnChange = TNotifyEvent::FromFunction([this](TObject*) { ++Changes; });
    Combo->SetText("qvComboBox1");
    Next = new TqvTextEdit(Form);
    Next->SetBounds(88, 100, 177, 21);
    Next->SetParent(Form);
    Form->Show();
    MoveMouse(Form->GetHandle(), 380, 280);
    PumpMessages();
    Click(Inner(), 5, 5);
    PumpMessages();
    ASSERT_TRUE(Combo->Focused());
  }
  void TearDown() override {
    App.reset();
    THeadlessTest::TearDown();
  }
  HWND Inner() { return static_cast<TqvCustomInnerTextEdit*>(Combo->GetInnerTextEdit())->GetHandle(); }
  TqvComboBoxListBox* List() {
    return static_cast<TqvComboBoxListBox*>(Combo->GetLookupData()->GetListControl());
  }
  // The form stays the active window and the keyboard stays in the editor's inner edit.
  void ExpectFormActiveAndFocusInEditor() {
    EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
    EXPECT_EQ(GetFocus(), Inner());
  }
  void ClickButton() {
    const TRect b = Combo->GetEditViewInfo()->GetButton(0)->Bounds;
    Click(Combo->GetHandle(), (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    PumpMessages();
  }
  void ClickItem(Integer AIndex) {
    const TRect r = List()->ItemRect(AIndex);
    Click(List()->GetHandle(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    PumpMessages();
  }

  std::unique_ptr<TApplication> App;
  TForm* Form = nullptr;
  TqvComboBox* Combo = nullptr;
  TqvTextEdit* Next = nullptr;
  Integer CloseUps = 0;
  Integer Changes = 0;
};

TEST_F(TComboBoxTest, AltDownOpensTheListAndEnterChoosesTheHighlightedCompany) {
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  ExpectFormActiveAndFocusInEditor();
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PumpMessages();
  EXPECT_EQ(List()->GetItemIndex(), 1) << "the highlight moves, from no item to the second";
  EXPECT_EQ(Combo->GetText(), "qvComboBox1") << "only the highlight moves while the list is open";
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetCloseReason(), qvcrEnter);
  EXPECT_EQ(Combo->GetText(), "上海浦东贸易");
  EXPECT_EQ(CloseUps, 1);
  EXPECT_GE(Changes, 1);
  ExpectFormActiveAndFocusInEditor();
  PressKey(VK_TAB);
  PumpMessages();
  EXPECT_EQ(VarToStr(Combo->GetEditValue()), "上海浦东贸易") << "the chosen text is the editor's value";
}

TEST_F(TComboBoxTest, AltUpAndF4ToggleTheListAltF4IsLeftToTheForm) {
  PressKey(VK_F4);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  PressKey(VK_UP, MK_ALT);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetCloseReason(), qvcrToggle);
  PressKey(VK_F4, MK_ALT);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  ExpectFormActiveAndFocusInEditor();
}

TEST_F(TComboBoxTest, TheButtonOpensTheListAndAClickOnAnItemChoosesIt) {
  ClickButton();
  ASSERT_TRUE(Combo->HasOpenPopup());
  ExpectFormActiveAndFocusInEditor();
  ClickItem(3);
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetText(), "广州纺织");
  EXPECT_EQ(CloseUps, 1);
  ExpectFormActiveAndFocusInEditor();
  PressKey(VK_TAB);
  PumpMessages();
  EXPECT_EQ(VarToStr(Combo->GetEditValue()), "广州纺织");
}

TEST_F(TComboBoxTest, ATypedPrefixOpensTheListAndFindsTheFirstCompanyItStarts) {
  Combo->SelectAll();
  TypeText("上");
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup()) << "a printable character opens the list first";
  EXPECT_EQ(Combo->GetText(), "上海浦东贸易");
  EXPECT_EQ(List()->GetItemIndex(), 1) << "the list highlights the item found";
  TypeText("海重");
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "上海重工");
  EXPECT_EQ(List()->GetItemIndex(), 2);
  ExpectFormActiveAndFocusInEditor();
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetText(), "上海重工");
  PressKey(VK_TAB);
  PumpMessages();
  EXPECT_EQ(VarToStr(Combo->GetEditValue()), "上海重工");
}

TEST_F(TComboBoxTest, EscClosesTheListWithoutChoosingAndASecondEscRestoresTheValue) {
  ClickButton();
  ClickItem(0);
  PressKey(VK_TAB);
  PumpMessages();
  Click(Inner(), 5, 5);
  PumpMessages();
  PressKey(VK_DOWN, MK_ALT);
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PumpMessages();
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetCloseReason(), qvcrEscape);
  EXPECT_EQ(Combo->GetText(), "北京机械厂") << "the highlighted item is not committed";
  ExpectFormActiveAndFocusInEditor();
  Combo->SelectAll();
  TypeText("深");
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "深圳电子");
  PressKey(VK_ESCAPE);
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetText(), "北京机械厂") << "Esc with the list closed restores the value";
  ExpectFormActiveAndFocusInEditor();
}

TEST_F(TComboBoxTest, ThePopupShowsWholeRowsUpToTheDropDownRows) {
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  const Integer row = List()->GetItemHeight(0);
  ASSERT_GT(row, 0);
  EXPECT_EQ(List()->GetHeight(), 16 * row) << "20 companies, 16 rows";
  EXPECT_GE(Combo->GetPopupWindow()->GetWidth(), Combo->GetWidth()) << "never narrower than the editor";
  PressKey(VK_ESCAPE);
  PumpMessages();
  TStrings* items = Combo->GetProperties()->GetItems();
  while (items->GetCount() > 3) items->Delete(items->GetCount() - 1);
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  EXPECT_EQ(List()->GetHeight(), 3 * row) << "3 items, 3 rows";
  PressKey(VK_ESCAPE);
  PumpMessages();
  items->Clear();
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup()) << "an empty list does not open";
}

TEST_F(TComboBoxTest, AGrowingListRoundsDownToWholeRowsAndAShrinkingOneUp) {
  PressKey(VK_DOWN, MK_ALT);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  TqvComboBoxLookupData* lookup = Combo->GetComboLookupData();
  const Integer row = List()->GetItemHeight(0);
  const Integer width = List()->GetWidth();
  struct TCase {
    Integer Height, MaxHeight, Expected;
  } cases[] = {
      {16 * row + row / 2, 0, 16 * row},     // grows: rounded down
      {10 * row + 1, 0, 11 * row},           // shrinks: rounded up
      {10 * row, 0, 10 * row},               // whole rows stay
      {18 * row, 5 * row + 3, 5 * row},      // the limit wins
  };
  for (const TCase& c : cases) {
    TSize size{width, c.Height};
    lookup->SnapToRows(size, c.MaxHeight);
    EXPECT_EQ(size.cy, c.Expected) << c.Height << " within " << c.MaxHeight;
  }
}

TEST_F(TComboBoxTest, TheOrderFormsComboBoxIsReadFromItsDescription) {
  RegisterDropDownEditClasses();
  ReadComponentFromText(R"(object Form: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  object qvComboBox1: TqvComboBox
    Left = 88
    Top = 40
    Properties.DropDownRows = 16
    Properties.ReadOnly = False
    Properties.Items.Strings = (
      '北京机械厂'
      '上海浦东贸易')
    Style.BorderColor = clWindowFrame
    Style.BorderStyle = ebs3D
    Style.Edges = [bLeft, bTop, bRight, bBottom]
    TabOrder = 10
    Text = 'qvComboBox1'
    Width = 177
  end
end)",
                        Form);
  auto* combo = static_cast<TqvComboBox*>(Form->FindComponent("qvComboBox1"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetProperties()->GetDropDownRows(), 16);
  EXPECT_FALSE(combo->GetProperties()->GetReadOnly());
  EXPECT_EQ(combo->GetProperties()->GetItems()->GetCount(), 2);
  EXPECT_EQ(combo->GetProperties()->GetItems()->Get(1), "上海浦东贸易");
  EXPECT_EQ(combo->GetEditStyle()->GetBorderStyle(), ebs3D);
  EXPECT_EQ(combo->GetText(), "qvComboBox1");
  EXPECT_EQ(combo->GetLeft(), 88);
  EXPECT_EQ(combo->GetWidth(), 177);
  combo->GetProperties()->SetReadOnly(true);
  EXPECT_TRUE(combo->GetProperties()->GetReadOnly());
  const String text = WriteComponentToText(Form);
  EXPECT_NE(text.find("Properties.DropDownRows = 16"), String::npos) << text;
  EXPECT_EQ(text.find("DropDownListStyle"), String::npos) << "defaults are not written";
}

TEST_F(TComboBoxTest, EnterOnAReadOnlyComboBoxClosesTheListAsACancel) {
  Combo->GetProperties()->SetReadOnly(true);
  PressKey(VK_DOWN, MK_ALT);
  PressKey(VK_DOWN);
  PumpMessages();
  ASSERT_TRUE(Combo->HasOpenPopup());
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_FALSE(Combo->HasOpenPopup());
  EXPECT_EQ(Combo->GetCloseReason(), qvcrEscape);
  EXPECT_EQ(Combo->GetText(), "qvComboBox1");
}

// ---- Settings ----

TEST(TComboBoxPropertiesTest, TheListStyleChoosesTheEditingStyle) {
  TqvComboBoxProperties properties(nullptr);
  const std::pair<TqvEditDropDownListStyle, TqvTextEditingStyle> cases[] = {
      {lsEditFixedList, tesEditList}, {lsEditList, tesEdit}, {lsFixedList, tesFixedList}};
  for (const auto& [list, editing] : cases) {
    properties.SetDropDownListStyle(list);
    EXPECT_EQ(properties.GetEditingStyle(), editing);
    EXPECT_EQ(properties.DropsDownOnClick(), list == lsFixedList);
  }
}

TEST(TComboBoxPropertiesTest, DropDownRowsIgnoresNoRowsAndPagesByThem) {
  TqvComboBoxProperties properties(nullptr);
  EXPECT_EQ(properties.GetDropDownRows(), 8);
  properties.SetDropDownRows(0);
  properties.SetDropDownRows(-3);
  EXPECT_EQ(properties.GetDropDownRows(), 8);
  properties.SetDropDownRows(16);
  EXPECT_EQ(properties.GetDropDownPageRowCount(), 16);
}

TEST(TComboBoxPropertiesTest, ThePopupSizeKeepsItsMinimumAndZeroWidthMeansTheEditors) {
  TqvComboBoxProperties properties(nullptr);
  EXPECT_EQ(properties.GetButtons()->GetCount(), 1);
  properties.SetPopupMinHeight(50);
  properties.SetPopupHeight(20);
  EXPECT_EQ(properties.GetPopupHeight(), 50);
  properties.SetPopupMinHeight(-4);
  EXPECT_EQ(properties.GetPopupMinHeight(), 0);
  properties.SetPopupMinWidth(100);
  properties.SetPopupWidth(40);
  EXPECT_EQ(properties.GetPopupWidth(), 100);
  properties.SetPopupWidth(0);
  EXPECT_EQ(properties.GetPopupWidth(), 0) << "0 stays 0: the editor's width";
  properties.SetPopupWidth(-7);
  EXPECT_EQ(properties.GetPopupWidth(), 0);
  properties.SetPopupAlignment(taRightJustify);
  EXPECT_EQ(properties.GetPopupHorzAlignment(), phaRight);
  EXPECT_EQ(properties.GetPopupAlignment(), taRightJustify);
}

TEST(TComboBoxPropertiesTest, AssignCopiesTheListAndPopupSettings) {
  TqvComboBoxProperties source(nullptr), target(nullptr);
  source.SetDropDownListStyle(lsFixedList);
  source.SetDropDownRows(12);
  source.SetRevertable(true);
  source.SetPopupSizeable(true);
  source.SetPopupWidth(240);
  source.SetImmediateDropDown(false);
  source.GetItems()->Add("广州纺织");
  target.Assign(&source);
  EXPECT_EQ(target.GetDropDownListStyle(), lsFixedList);
  EXPECT_EQ(target.GetDropDownRows(), 12);
  EXPECT_TRUE(target.GetRevertable());
  EXPECT_TRUE(target.GetPopupSizeable());
  EXPECT_EQ(target.GetPopupWidth(), 240);
  EXPECT_FALSE(target.GetImmediateDropDown());
  EXPECT_EQ(target.GetItems()->Get(0), "广州纺织");
}

TEST(TComboBoxPropertiesTest, TheComboBoxSettingsAreRegisteredWithTheirDescription) {
  RegisterDropDownEditClasses();
  TqvRegisteredClasses& registry = GetEditPropertiesRegistry();
  const Integer index = registry.IndexOfClass(TqvComboBoxProperties::StaticClass());
  ASSERT_GE(index, 0);
  EXPECT_EQ(registry.GetName(index), "ComboBox");
}

}  // namespace
