#pragma once
// The order form's company selector: a TqvComboBox over twenty company names in Chinese, with
// DropDownRows 16, its change and close-up events counted, and a second editor to move on to.
// The form is shown and the keyboard is in the combo box's inner edit.

#include "editors/qvDropDownEdit.h"
#include "tests/editors/EditorFormFixture.h"

inline const char* const kCompanies[] = {"北京机械厂", "上海浦东贸易", "上海重工", "广州纺织", "深圳电子",
                                         "天津港务",   "重庆汽配",     "杭州丝绸", "南京化工", "武汉钢铁",
                                         "成都食品",   "西安仪表",     "苏州精密", "青岛啤酒", "大连船舶",
                                         "宁波模具",   "厦门航空",     "长沙建机", "郑州煤机", "沈阳机床"};

class TComboBoxTest : public TEditorFormTest {
protected:
  void SetUp() override {
    TEditorFormTest::SetUp();
    OpenForm();
    Form->SetBounds(100, 100, 400, 300);
    Combo = new TqvComboBox(Form);
    Combo->SetBounds(88, 40, 177, 21);
    Combo->SetParent(Form);
    Combo->GetProperties()->SetDropDownRows(16);
    for (const char* company : kCompanies) Combo->GetProperties()->GetItems()->Add(company);
    Combo->GetProperties()->SetOnCloseUp(TNotifyEvent::FromFunction([this](TObject*) { ++CloseUps; }));
    Combo->GetProperties()->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { ++Changes; }));
    Combo->SetText("qvComboBox1");
    Next = new TqvTextEdit(Form);
    Next->SetBounds(88, 100, 177, 21);
    Next->SetParent(Form);
    ShowForm();
    MoveMouse(Form->GetHandle(), 380, 280);
    PumpMessages();
    Click(Inner(), 5, 5);
    PumpMessages();
    ASSERT_TRUE(Combo->Focused());
  }
  HWND Inner() { return static_cast<TqvCustomInnerTextEdit*>(Combo->GetInnerTextEdit())->GetHandle(); }
  TqvComboBoxListBox* List() { return static_cast<TqvComboBoxListBox*>(Combo->GetLookupData()->GetListControl()); }
  // The form stays the active window and the keyboard stays in the editor's inner edit.
  void ExpectFormActiveAndFocusInEditor() {
    EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
    EXPECT_EQ(GetFocus(), Inner());
  }
  void ClickButton() {
    const TRect b = Combo->GetEditViewInfo()->GetButton(0)->GetBounds();
    Click(Combo->GetHandle(), (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    PumpMessages();
  }
  void ClickItem(Integer AIndex) {
    const TRect r = List()->ItemRect(AIndex);
    Click(List()->GetHandle(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    PumpMessages();
  }

  // A fresh combo box over the companies in place of one its own handler freed, the keyboard in it.
  void RemakeFreedCombo() {
    if (!Combo) {
      Combo = new TqvComboBox(Form);
      Combo->SetBounds(88, 40, 177, 21);
      Combo->SetParent(Form);
      for (const char* company : kCompanies) Combo->GetProperties()->GetItems()->Add(company);
      PumpMessages();
    }
    Click(Inner(), 5, 5);
    PumpMessages();
  }
  // The combo box is gone, nothing stays captured and the next key goes to the next editor.
  void ExpectFreedAndTheFormWorking() {
    EXPECT_EQ(Combo, nullptr);
    ExpectNothingCapturedAndTheKeyReaching(Next);
  }

  TqvComboBox* Combo = nullptr;
  TqvTextEdit* Next = nullptr;
  Integer CloseUps = 0;
  Integer Changes = 0;
};
