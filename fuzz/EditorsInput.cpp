// A person at a form of editors: a text editor with lookup items, a masked editor (a standard
// mask, or a regular expression), a combo box over Chinese names (one beyond the basic plane) and
// a date picker, driven by the common actions and by the program changing the editors under the
// person: a new mask, a list style, a maximum length, read-only, a text set. The editors' change
// and validation handlers refuse while the input says so.
//
// After every step, besides the common checks: no editor's text holds half a character and no
// selection ends inside one; a standard mask keeps one character per position while the person
// edits; the combo box's
// list is open only while the combo box is shown.

#include "editors/qvDropDownEdit.h"
#include "editors/qvMaskEdit.h"
#include "editors/qvTextEdit.h"
#include "fuzz/FuzzPerson.h"
#include "platform/rtl/CodePage.h"
#include "platform/vcl/ComCtrls.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

struct TEditorsForm {
  TForm* Form = nullptr;
  TqvTextEdit* Text = nullptr;
  TqvMaskEdit* Mask = nullptr;
  TqvComboBox* Combo = nullptr;
  TDateTimePicker* Date = nullptr;
};

const char* const kMasks[] = {"",           "!99/99/0000;1;_",      "(999)000-0000;0;_",
                              ">LL-00;1;*", "\\d{1,3}(\\.\\d\\d)?", "[A-Z]+\xF0\xA0\xAE\xB7?",
                              "'中'\\d+"};

template <class TEditor>
TEditor* Place(TForm* Form, Integer Top) {
  auto* editor = new TEditor(Form);
  editor->SetBounds(12, Top, 180, 21);
  editor->SetParent(Form);
  return editor;
}

TEditorsForm MakeForm(TFuzzPerson& Person) {
  TEditorsForm f;
  f.Form = TForm::CreateNew(nullptr);
  f.Form->SetBounds(40, 40, 320, 220);
  f.Text = Place<TqvTextEdit>(f.Form, 8);
  for (const char* item : {"车削", "镀锌", "热处理", "x\xF0\xA0\xAE\xB7"})
    f.Text->GetProperties()->GetLookupItems()->Add(item);
  f.Mask = Place<TqvMaskEdit>(f.Form, 40);
  f.Combo = Place<TqvComboBox>(f.Form, 72);
  for (const char* item : {"华东机械", "O'Brien 机加工", "华南铸造", "\xF0\xA0\xAE\xB7 精工", "", "a"})
    f.Combo->GetProperties()->GetItems()->Add(item);
  f.Combo->GetProperties()->SetDropDownRows(3);
  f.Date = new TDateTimePicker(f.Form);
  f.Date->SetBounds(12, 104, 180, 21);
  f.Date->SetParent(f.Form);
  const TNotifyEvent refuse = TNotifyEvent::FromFunction([&Person](TObject*) { Person.RaiseIfAsked(); });
  f.Text->GetProperties()->SetOnChange(refuse);
  f.Combo->GetProperties()->SetOnChange(refuse);
  f.Date->SetOnChange(refuse);
  f.Mask->GetProperties()->SetOnValidate(
      TqvEditValidateEvent::FromFunction([&Person](TObject*, Variant&, String& ErrorText, bool& Error) {
        if (!Person.Raising) return;
        Error = true;
        ErrorText = "不对";
      }));
  Person.Form = f.Form;
  Person.Controls = {f.Text, f.Mask, f.Combo, f.Date};
  return f;
}

HWND InnerOf(TqvCustomTextEdit* Edit) {
  return static_cast<TqvCustomInnerTextEdit*>(Edit->GetInnerTextEdit())->GetHandle();
}

void CheckEditor(TqvCustomTextEdit* Edit) {
  if (!Edit->HandleAllocated()) return;
  const HWND inner = InnerOf(Edit);
  DWORD start = 0, end = 0;
  SendMessage(inner, EM_GETSEL, WPARAM(&start), LPARAM(&end));
  String held(size_t(SendMessage(inner, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
  held.resize(size_t(SendMessage(inner, WM_GETTEXT, held.size(), LPARAM(held.data()))));
  const WideString text = Utf8ToWide(held);
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]))
      CheckThat(i + 1 < text.size() && IsLowSurrogate(text[i + 1]), "an editor holds half a character");
    if (IsLowSurrogate(text[i])) CheckThat(i > 0 && IsHighSurrogate(text[i - 1]), "an editor holds half a character");
  }
  for (DWORD p : {start, end})
    CheckThat(p <= text.size() && (p == 0 || p == text.size() || !IsLowSurrogate(text[p])),
              "an editor's selection ends inside a character");
}

void CheckMask(TqvMaskEdit* Edit) {
  if (Edit->GetProperties()->GetMaskKind() != emkStandard || !Edit->IsMasked() || !Edit->Focused()) return;
  CheckThat(Integer(Utf8Length(Edit->GetInnerText())) ==
                static_cast<TqvMaskEditStandardMode*>(Edit->GetMode())->GetMask().GetCount(),
            "a masked editor's text lost its one character per position");
}

// The program changing an editor under the person.
void Change(TFuzzPerson& Person, TEditorsForm& f, uint8_t Action) {
  FuzzedDataProvider& data = Person.Data;
  switch (Action) {
    case 0: {  // a new mask, as a setting the program loads
      const auto kind = TqvEditMaskKind(data.ConsumeIntegralInRange<int>(0, 2));
      const char* mask = kMasks[data.ConsumeIntegralInRange<size_t>(0, std::size(kMasks) - 1)];
      try {
        f.Mask->GetProperties()->SetMaskKind(kind);
        f.Mask->GetProperties()->SetEditMask(mask);
      } catch (const EqvMaskEditError&) {
        f.Mask->GetProperties()->SetEditMask("");  // a mask of the wrong kind is refused clearly
      }
      break;
    }
    case 1:
      f.Combo->GetProperties()->SetDropDownListStyle(TqvEditDropDownListStyle(data.ConsumeIntegralInRange<int>(0, 2)));
      break;
    case 2: f.Text->GetProperties()->SetMaxLength(data.ConsumeIntegralInRange<Integer>(0, 6)); break;
    case 3: {
      const bool readOnly = data.ConsumeBool();
      f.Text->GetProperties()->SetReadOnly(readOnly);
      f.Combo->GetProperties()->SetReadOnly(readOnly);
      break;
    }
    case 4: {  // a text the program sets, as a record shown would
      const String text = Person.SomeText();
      try {
        if (data.ConsumeBool())
          f.Combo->SetText(text);
        else
          f.Text->SetText(text);
      } catch (const Exception&) {
        // a handler refusing the change: the program's call hears it
      }
      break;
    }
    case 5:  // the list opened or closed, as the program does it
      f.Combo->SetPopupOpen(data.ConsumeBool());
      break;
    default:  // a click into the open list, wherever it lies
      if (f.Combo->GetPopupOpen()) {
        Person.ClickAt(Person.PointOver(f.Combo->GetPopupWindow()));
      }
      break;
  }
  PumpMessages();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDesktop();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzDesktop();
  FuzzedDataProvider provider(data, size);
  TFuzzPerson person(provider, nullptr);
  TEditorsForm f = MakeForm(person);
  person.RunOnForm(
      [&] {
        CheckEditor(f.Text);
        CheckEditor(f.Mask);
        CheckEditor(f.Combo);
        CheckMask(f.Mask);
        CheckThat(!f.Combo->GetPopupOpen() || (f.Combo->HandleAllocated() && IsWindowVisible(f.Combo->GetHandle())),
                  "a drop-down list stays open without its editor");
      },
      [&](uint8_t action) { Change(person, f, action); }, 7);
  return 0;
}
