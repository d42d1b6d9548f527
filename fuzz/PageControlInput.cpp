// A person at a page control of five sheets (an editor on each; the second sheet's tab hidden),
// with an editor outside it: the common actions, and the program hiding and showing tabs,
// disabling them, choosing the page, moving a sheet, and switching many rows, close and menu
// buttons, tab dragging, the tabs' side and style. A click on a tab's close button closes it; the
// page change is refused while the input says the handlers raise.
//
// After every step, besides the common checks: only the active page is shown; the selected tab is
// the active page's (none while the active page's tab is hidden); each sheet with a visible tab has
// one tab; the keyboard is never in a page that is not shown.

#include "controls/tabs/QorPageControl.h"
#include "controls/tabs/QorRegister.h"
#include "fuzz/FuzzPerson.h"
#include "platform/vcl/StdCtrls.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr Integer kSheets = 5;
const char* const kCaptions[kSheets] = {"外协公司信息", "加工内容", "&Items", "\xF0\xA0\xAE\xB7 使用单位", ""};

struct TPagesForm {
  TForm* Form = nullptr;
  TQorPageControl* Pages = nullptr;
};

TPagesForm MakeForm(TFuzzPerson& Person) {
  TPagesForm f;
  f.Form = TForm::CreateNew(nullptr);
  f.Form->SetBounds(30, 30, 420, 330);
  f.Pages = new TQorPageControl(f.Form);
  f.Pages->SetBounds(0, 0, 400, 260);
  f.Pages->SetParent(f.Form);
  for (Integer i = 0; i < kSheets; ++i) {
    auto* sheet = new TQorTabSheet(f.Form);
    sheet->SetCaption(kCaptions[i]);
    sheet->SetPageControl(f.Pages);
    auto* edit = new TEdit(sheet);
    edit->SetBounds(8, 8, 120, 21);
    edit->SetParent(sheet);
  }
  f.Pages->GetPage(1)->SetTabVisible(false);
  f.Pages->SetActivePageIndex(0);
  auto* outside = new TEdit(f.Form);
  outside->SetBounds(10, 270, 120, 21);
  outside->SetParent(f.Form);
  f.Pages->SetOnChanging(
      TQorTabChangingEvent::FromFunction([&Person](TObject*, Integer, bool& Allow) { Allow = !Person.Raising; }));
  f.Pages->SetOnChange(TNotifyEvent::FromFunction([&Person](TObject*) { Person.RaiseIfAsked(); }));
  f.Pages->SetOnClose(TQorTabCloseEvent::FromFunction([](TObject*, bool& Allow) { Allow = true; }));
  Person.Form = f.Form;
  Person.Controls = {f.Pages, outside};
  return f;
}

bool Within(HWND Window, TWinControl* Control) {
  return Control->HandleAllocated() && (Window == Control->GetHandle() || IsChild(Control->GetHandle(), Window));
}

void CheckPages(TQorPageControl* Pages) {
  TQorTabSheet* active = Pages->GetActivePage();
  Integer tabs = 0;
  for (Integer i = 0; i < Pages->GetPageCount(); ++i) {
    TQorTabSheet* page = Pages->GetPage(i);
    CheckThat(page->GetVisible() == (page == active), "a page other than the active one is shown");
    if (page->GetTabVisible()) ++tabs;
    CheckThat(!Within(GetFocus(), page) || page == active, "the keyboard is in a page that is not shown");
  }
  CheckThat(Pages->GetTabs()->GetCount() == tabs, "the tabs are not the sheets with visible tabs");
  const Integer selected = active && active->GetTabVisible() ? active->GetTabIndex() : -1;
  CheckThat(Pages->GetTabIndex() == selected, "the selected tab is not the active page's");
}

// The program changing the pages under the person.
void Change(TFuzzPerson& Person, TPagesForm& f, uint8_t Action) {
  FuzzedDataProvider& data = Person.Data;
  TQorPageControl* pages = f.Pages;
  const Integer count = pages->GetPageCount();
  TQorTabSheet* sheet = count ? pages->GetPage(data.ConsumeIntegralInRange<Integer>(0, count - 1)) : nullptr;
  try {
    switch (Action) {
      case 0:
        if (sheet) sheet->SetTabVisible(!sheet->GetTabVisible());
        break;
      case 1:
        if (sheet) sheet->SetTabEnabled(!sheet->GetTabEnabled());
        break;
      case 2: pages->SetActivePage(sheet); break;
      case 3:
        if (sheet) sheet->SetPageIndex(data.ConsumeIntegralInRange<Integer>(0, count - 1));
        break;
      case 4: {
        const uint8_t bits = data.ConsumeIntegral<uint8_t>();
        pages->SetMultiLine(bits & 1);
        pages->SetShowCloseButton(bits & 2);
        pages->SetShowMenuButton(bits & 4);
        pages->SetAllowTabDragging(bits & 8);
        pages->SetTabOrientation(TQorTabOrientation((bits >> 4) & 3));
        pages->SetTabStyle(TQorTabStyle(((bits >> 6) & 3) + data.ConsumeBool()));
        break;
      }
      case 5:
        if (pages->GetTabs()->GetCount())
          pages->SetTabIndex(data.ConsumeIntegralInRange<Integer>(0, pages->GetTabs()->GetCount() - 1));
        break;
      default: {  // the focus to the editor of a sheet, as the program sends it there
        if (!sheet || sheet->GetControlCount() == 0) break;
        auto* edit = static_cast<TWinControl*>(sheet->GetControl(0));
        if (edit->CanFocus()) edit->SetFocus();
        break;
      }
    }
  } catch (const Exception&) {
    // the program's own call hears a refusing handler, or a page place beyond the pages refused
  }
  PumpMessages();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDesktop();
  RegisterTabControlsClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzDesktop();
  FuzzedDataProvider provider(data, size);
  TFuzzPerson person(provider, nullptr);
  TPagesForm f = MakeForm(person);
  person.RunOnForm([&] { CheckPages(f.Pages); }, [&](uint8_t action) { Change(person, f, action); }, 7);
  return 0;
}
