// A person at the main window's navigation bar (its form description: two headers, their buttons
// with images), beside an editor: the common actions, and the program changing the bar under the
// person: the view style, a header or a button hidden, disabled, added or deleted, the active
// header chosen, a header opened or closed, the multi-open layout scrolled. The buttons' click
// handlers and the header change raise while the input says so.
//
// After every step, besides the common checks: the active header is one of the bar's, shown while
// any header is; every header's selected button is one of its buttons.

#include "fuzz/FuzzPerson.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/navbar/NavbarFixture.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

void CheckBar(TZembar* Bar) {
  TfepHeader* active = Bar->GetActiveHeader();
  const Integer index = Bar->GetActiveIndex();
  CheckThat(index >= -1 && index < Bar->GetHeaderCount(), "the active header's place is not one of the bar's");
  CheckThat(!active || Bar->GetHeader(index) == active, "the active header is not the one at its place");
  CheckThat(!active || active->GetVisible() || Bar->GetVisibleHeaderCount() == 0,
            "a hidden header is the active one while others are shown");
  for (Integer h = 0; h < Bar->GetHeaderCount(); ++h) {
    TfepHeader* header = Bar->GetHeader(h);
    const Integer selected = header->GetSelectedIndex();
    CheckThat(selected >= -1 && selected < header->GetButtonCount(),
              "a header's selected button is not one of its own");
  }
}

void HandleClicks(TFuzzPerson& Person, TZembar* Bar) {
  const TNotifyEvent click = TNotifyEvent::FromFunction([&Person](TObject*) { Person.RaiseIfAsked(); });
  for (Integer h = 0; h < Bar->GetHeaderCount(); ++h)
    for (Integer b = 0; b < Bar->GetHeader(h)->GetButtonCount(); ++b)
      Bar->GetHeader(h)->GetButton(b)->SetOnClick(click);
}

// The program changing the bar under the person.
void Change(TFuzzPerson& Person, TZembar* Bar, uint8_t Action) {
  FuzzedDataProvider& data = Person.Data;
  const Integer headers = Bar->GetHeaderCount();
  TfepHeader* header = headers ? Bar->GetHeader(data.ConsumeIntegralInRange<Integer>(0, headers - 1)) : nullptr;
  const Integer buttons = header ? header->GetButtonCount() : 0;
  TfepButton* button = buttons ? header->GetButton(data.ConsumeIntegralInRange<Integer>(0, buttons - 1)) : nullptr;
  switch (Action) {
    case 0: Bar->SetViewStyle(data.ConsumeBool() ? vsOutlook : vsExplorerBar); break;
    case 1:
      if (header) header->SetVisible(!header->GetVisible());
      break;
    case 2:
      if (header) header->SetEnabled(!header->GetEnabled());
      break;
    case 3:
      if (button) button->SetVisible(!button->GetVisible());
      break;
    case 4:
      if (button) button->SetEnabled(!button->GetEnabled());
      break;
    case 5:
      if (header && data.ConsumeBool()) {
        static_cast<TfepButton*>(header->GetButtons()->Add())->SetCaption(Person.SomeText());
        HandleClicks(Person, Bar);
      } else if (button) {
        delete button;
      }
      break;
    case 6:
      if (data.ConsumeBool() || !header) {
        static_cast<TfepHeader*>(Bar->GetHeaders()->Add())->SetCaption(Person.SomeText());
      } else if (headers > 1) {
        Bar->DeleteHeader(header);
      }
      break;
    case 7: Bar->SetActiveHeader(header); break;
    case 8:
      if (header) header->SetOpened(!header->GetOpened());
      break;
    default:
      if (data.ConsumeBool())
        Bar->ExplorerScrollDown();
      else
        Bar->ExplorerScrollUp();
      break;
  }
  PumpMessages();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDesktop();
  RegisterZembarClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzDesktop();
  FuzzedDataProvider provider(data, size);
  TNavbarTestForm* form = MakeMainWindowBarForm(nullptr);
  form->SetBounds(20, 20, 240, 420);
  auto* edit = new TEdit(form);
  edit->SetBounds(130, 10, 100, 21);
  edit->SetParent(form);
  TZembar* bar = form->Zembar1;
  TFuzzPerson person(provider, form);
  person.Controls = {bar, edit};
  HandleClicks(person, bar);
  bar->SetOnCanChange(TfepEventCanChangeHeader::FromFunction(
      [&person](TObject*, TfepHeader*, bool& CanChange) { CanChange = !person.Raising; }));
  bar->SetOnChange(
      TfepEventHeaderChange::FromFunction([&person](TObject*, Integer, Integer) { person.RaiseIfAsked(); }));
  person.RunOnForm([&] { CheckBar(bar); }, [&](uint8_t action) { Change(person, bar, action); }, 10);
  return 0;
}
