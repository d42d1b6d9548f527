// A person at the report's preview window, over a report of three pages built once: the common
// actions, and the window's own: its keys (page moves, zoom, Ctrl+F, Ctrl+P, Enter, Escape),
// clicks on its tool bar buttons and on the pages, the wheel with and without Ctrl, a page or a
// zoom typed into its boxes, and the window closed by its Close button or by the desktop. The
// windows it opens (find, page settings, print and its file dialog) get keys and typed values
// before they are answered or closed; a file asked for is named inside a folder of the run.
//
// After every step, besides the common checks: the page shown is one of the pages (none without
// pages), and no window holds the mouse while no button is down. After the window closed: no
// window of the report is left shown.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "fuzz/FuzzPerson.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "report/qelClassBands.h"
#include "report/qelClassComponents.h"
#include "report/qelClassMemo.h"
#include "report/qelClassOptions.h"
#include "report/qelClassPages.h"
#include "report/qelClassReport.h"
#include "report/qelPreview.h"
#include "report/qelPrinter.h"
#include "tests/print/CupsServer.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// Where the files the person names go: a folder of this run, away from the fuzzer's corpus,
// removed with what it holds when the run ends.
class TRunFolder {
public:
  TRunFolder() {
    char name[] = "/tmp/velmora-preview-input-XXXXXX";
    CheckThat(mkdtemp(name) != nullptr, "no folder for the run's files");
    Path = std::string(name) + "/";
  }
  ~TRunFolder() { std::filesystem::remove_all(Path); }
  std::string Path;
};

const std::string& Folder() {
  static const TRunFolder folder;
  return folder.Path;
}

// A report of three pages of ten rows each, built once for the process; each input starts from the
// design, pages and print options of that build.
struct TBuilt {
  TqelReport* Report = nullptr;
  String Design;
  String Pages;
  TqelPrintOptions* PrintOptions = nullptr;
};

TqelReport* BuiltReport() {
  static TqelReport* report = [] {
    auto* made = new TqelReport(nullptr);
    made->GetEngineOptions()->SetNewSilentMode(simSilent);
    made->SetShowProgress(false);
    auto* page = new TqelReportPage(made);
    page->SetName("Page1");
    auto* band = new TqelMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 20, 700, 100);
    band->SetRowCount(30);
    auto* memo = new TqelMemoView(band);
    memo->SetName("Memo1");
    memo->SetBounds(10, 0, 300, 20);
    memo->GetMemo()->SetText(u"行 [Line#] 加工单 Line");
    CheckThat(made->BuildReport(true), "the report does not build");
    made->GetPreviewOptions()->SetModal(false);
    made->GetPreviewOptions()->SetMaximized(false);
    return made;
  }();
  return report;
}

// The report as it was built, whatever the last input did to its design, pages and print options.
TqelReport* FreshReport() {
  static const TBuilt built = [] {
    TBuilt made;
    made.Report = BuiltReport();
    TStringStream design;
    made.Report->SaveToStream(&design);
    made.Design = design.GetDataString();
    TStringStream pages;
    made.Report->GetPreviewPages()->WriteStream(&pages);
    made.Pages = pages.GetDataString();
    made.PrintOptions = new TqelPrintOptions();
    made.PrintOptions->Assign(made.Report->GetPrintOptions());
    return made;
  }();
  // The page settings window may have changed the design's paper and margins.
  TStringStream design(built.Design);
  built.Report->LoadFromStream(&design);
  TStringStream pages(built.Pages);
  built.Report->GetPreviewPages()->ReadStream(&pages, false);
  built.Report->SetPrintOptions(built.PrintOptions);
  return built.Report;
}

constexpr int kPreviewKeys[] = {VK_NEXT,   VK_PRIOR, VK_HOME, VK_END, VK_ADD, VK_SUBTRACT, VK_RETURN,
                                VK_ESCAPE, VK_UP,    VK_DOWN, VK_F3,  'F',    'P',         VK_F11};
constexpr int kDialogKeys[] = {VK_TAB, VK_SPACE, VK_UP, VK_DOWN, VK_BACK, VK_DELETE, VK_HOME, VK_END};

// A window the preview opens: a few keys and values typed, then OK, Escape or the desktop's close.
// A file dialog gets a name inside the run's folder.
class TDialogAnswers {
public:
  explicit TDialogAnswers(TFuzzPerson& APerson) : person_(APerson) {}

  void Answer(HWND Dialog) {
    FuzzedDataProvider& data = person_.Data;
    if (HWND name = GetDlgItem(Dialog, edt1)) {
      // A file is named inside the run's folder only, or the dialog cancelled.
      if (data.ConsumeBool()) {
        SetWindowText(name, (Folder() + "pages-" + std::to_string(data.ConsumeIntegralInRange<int>(1, 3))).c_str());
        Press(VK_RETURN);
      } else {
        Press(VK_ESCAPE);
      }
      return;
    }
    for (int keys = data.ConsumeIntegralInRange<int>(0, 6); keys > 0; --keys) {
      if (data.ConsumeBool())
        InjectTypedText(person_.SomeText());
      else
        Press(kDialogKeys[data.ConsumeIntegralInRange<size_t>(0, std::size(kDialogKeys) - 1)]);
    }
    switch (data.ConsumeIntegralInRange<int>(0, 2)) {
      case 0: Press(VK_RETURN); break;
      case 1: Press(VK_ESCAPE); break;
      default: PostMessage(Dialog, WM_CLOSE, 0, 0); break;
    }
  }

private:
  static void Press(int Vk) {
    InjectKey(Vk, true);
    InjectKey(Vk, false);
  }
  TFuzzPerson& person_;
};

// The buttons of the tool bar a person clicks.
std::vector<TControl*> ToolButtons(TqelPreviewForm* Form) {
  std::vector<TControl*> buttons;
  for (Integer i = 0; i < Form->ToolBar->GetControlCount(); ++i)
    if (auto* button = dynamic_cast<TToolButton*>(Form->ToolBar->GetControl(i))) buttons.push_back(button);
  buttons.push_back(Form->CancelB);
  return buttons;
}

void ClickCentre(TFuzzPerson& Person, TControl* On) {
  const TPoint centre = On->ClientToScreen({On->GetClientWidth() / 2, On->GetClientHeight() / 2});
  Person.ClickAt({centre.X, centre.Y});
}

void Act(TFuzzPerson& Person, TqelPreviewForm* Form, uint8_t Action) {
  FuzzedDataProvider& data = Person.Data;
  TqelPreview* preview = Form->GetPreview();
  switch (Action) {
    case 0: {  // a key of the preview, with Ctrl held or not, on the focused control or the pages
      const int vk = kPreviewKeys[data.ConsumeIntegralInRange<size_t>(0, std::size(kPreviewKeys) - 1)];
      if (data.ConsumeBool() && preview->CanFocus()) preview->SetFocus();
      fuzz_person::KeyPress(vk, data.ConsumeBool() || vk == 'F' || vk == 'P' ? MK_CONTROL : 0);
      break;
    }
    case 1: {  // a button of the tool bar
      const std::vector<TControl*> buttons = ToolButtons(Form);
      ClickCentre(Person, buttons[data.ConsumeIntegralInRange<size_t>(0, buttons.size() - 1)]);
      break;
    }
    case 2: {  // a click on the pages: left, right (its menu) or double
      const POINT p = Person.PointOver(preview->GetPageWorkspace());
      const bool right = data.ConsumeBool();
      fuzz_person::MouseClick(p, right ? TMouseAction::RightDown : TMouseAction::LeftDown,
                              right ? TMouseAction::RightUp : TMouseAction::LeftUp, 0,
                              data.ConsumeIntegralInRange(1, 2));
      break;
    }
    case 3: {  // the wheel over the pages, zooming with Ctrl held
      const POINT p = Person.PointOver(preview->GetPageWorkspace());
      const bool zoom = data.ConsumeBool();
      if (zoom) InjectKey(VK_CONTROL, true);
      InjectWheel(data.ConsumeIntegralInRange<int>(-360, 360), TWheelAxis::Vertical, p);
      if (zoom) InjectKey(VK_CONTROL, false);
      break;
    }
    case 4: {  // a page or a zoom typed into its box, then Enter
      TWinControl* box = data.ConsumeBool() ? static_cast<TWinControl*>(Form->PageE) : Form->ZoomCB;
      if (!box->CanFocus()) break;
      ClickCentre(Person, box);
      fuzz_person::KeyPress(VK_END, 0);
      for (int n = data.ConsumeIntegralInRange<int>(0, 4); n > 0; --n) fuzz_person::KeyPress(VK_BACK, 0);
      InjectTypedText(data.ConsumeBool() ? String(std::to_string(data.ConsumeIntegralInRange<int>(-2, 12)))
                                         : Person.SomeText());
      fuzz_person::KeyPress(VK_RETURN, 0);
      break;
    }
    default:  // the window closed by the desktop
      PostMessage(Form->GetHandle(), WM_CLOSE, 0, 0);
      break;
  }
  fuzz_person::Pump();
}

void CheckWindow(TqelPreviewForm* Form) {
  TqelPreview* preview = Form->GetPreview();
  const Integer count = preview->GetPageCount();
  const Integer page = preview->GetPageNo();
  CheckThat(count == 0 ? page == 0 : page >= 1 && page <= count, "the page shown is not one of the pages");
  const bool held =
      (GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON) | GetAsyncKeyState(VK_MBUTTON)) & 0x8000;
  CheckThat(held || !GetCapture(), "a window holds the mouse while no button is down");
}

// Once the preview window is gone, none of the windows it opened is left shown.
void CheckClosed() {
  for (Integer i = 0; i < Screen->GetFormCount(); ++i)
    CheckThat(!Screen->GetForm(i)->GetVisible(), "a window of the report is left shown");
  CheckThat(!GetCapture(), "a window holds the mouse after the preview closed");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDesktop();
  // The print dialog, and printing to a file, need a printer: the tests' private print server
  // gives two. Without it the print command says there is no printer.
  if (CupsServer::Instance().Available()) {
    backend::cups::SetServer(CupsServer::Instance().Address());
    ReportPrinters()->FillPrinters();
  }
  qelPreviewUnit.Require();
  Folder();
  FreshReport();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzDesktop();
  TqelReport* report = FreshReport();
  report->ShowPreparedPages();
  PumpMessages();
  auto* form = dynamic_cast<TqelPreviewForm*>(report->GetPreviewForm());
  CheckThat(form != nullptr, "the preview window did not open");
  FuzzedDataProvider provider(data, size);
  TFuzzPerson person(provider, form);
  TqelPreview* preview = form->GetPreview();
  person.Controls = {preview, preview->GetPageWorkspace(), form->ToolBar, form->PageE, form->ZoomCB, form->StatusBar};
  TDialogAnswers answers(person);
  person.CloseModal = [&answers](HWND Dialog) { answers.Answer(Dialog); };
  person.RunOnForm([&] { CheckWindow(form); }, [&](uint8_t action) { Act(person, form, action); }, 6);
  CheckClosed();
  return 0;
}
