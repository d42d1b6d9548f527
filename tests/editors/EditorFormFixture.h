#pragma once
// The editors on a form of a headless application, used as a person uses them: the test opens the
// form, puts its editors on it and shows it.

#include <memory>
#include <vector>

#include "editors/qvTextEdit.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Forms.h"

class TEditorFormTest : public THeadlessTest {
protected:
  void TearDown() override {
    App.reset();
    THeadlessTest::TearDown();
  }
  // The application and its form, not shown yet.
  void OpenForm() {
    App = std::make_unique<TApplication>(nullptr);
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(100, 100, 320, 200);
  }
  // Shows the form, the mouse resting on it away from the editors.
  void ShowForm() {
    Form->Show();
    MoveMouse(Form->GetHandle(), 300, 150);
    PumpMessages();
  }

  // After an editor was freed by its own handler: nothing stays captured and a typed key reaches
  // Next, which is emptied again.
  void ExpectNothingCapturedAndTheKeyReaching(TqvTextEdit* Next) {
    EXPECT_EQ(GetCapture(), nullptr);
    Next->SetFocus();
    TypeText("x");
    PumpMessages();
    EXPECT_EQ(Next->GetDisplayText(), "x");
    Next->SetEditValue(Variant());
  }

  // An editor of class T on the form, 120 by 21 pixels at X, Y.
  template <class T>
  T* AddEditor(Integer X, Integer Y) {
    auto* edit = new T(Form);
    edit->SetBounds(X, Y, 120, 21);
    edit->SetParent(Form);
    return edit;
  }

  std::unique_ptr<TApplication> App;
  TForm* Form = nullptr;
};

// The lines of a form description that set an editor's settings ("Properties.…"), without their
// indentation.
inline std::vector<String> SettingLines(const String& AText) {
  std::vector<String> lines;
  for (size_t start = 0; start < AText.size();) {
    size_t end = AText.find('\n', start);
    if (end == String::npos) end = AText.size();
    String line = AText.substr(start, end - start);
    const size_t first = line.find_first_not_of(' ');
    if (first != String::npos && line.compare(first, 11, "Properties.") == 0) lines.push_back(line.substr(first));
    start = end + 1;
  }
  return lines;
}
