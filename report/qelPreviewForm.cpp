#include <algorithm>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MessageMap.h"
#include "report/qelDsgnIntf.h"
#include "report/qelPreview.h"
#include "report/qelRes.h"
#include "report/qelUtils.h"
#include "report/qelClassBands.h"

VCL_IMPLEMENT_CLASS(TqelPreviewForm)
VCL_IMPLEMENT_MESSAGES(TqelPreviewForm)

namespace {

constexpr Extended kZoomStep = 0.25;
// The zoom box's two modes after its six percentages.
constexpr Integer kPageWidthItem = 6;
constexpr Integer kWholePageItem = 7;

}  // namespace

bool ZoomFromText(const String& Text, Extended& Zoom) {
  String text = Text;
  if (const size_t percent = text.find('%'); percent != String::npos) text[percent] = ' ';
  std::erase(text, ' ');
  if (text.empty()) return false;
  Zoom = StrToFloatAny(text) / 100;
  return true;
}

void TqelPreviewForm::DescribePublished(TPublishedInfo& P) {
  using F = TqelPreviewForm;
  P.Field("ToolBar", &F::ToolBar);
  P.Field("PrintB", &F::PrintB);
  P.Field("OpenB", &F::OpenB);
  P.Field("SaveB", &F::SaveB);
  P.Field("ExportB", &F::ExportB);
  P.Field("PdfB", &F::PdfB);
  P.Field("EmailB", &F::EmailB);
  P.Field("FindB", &F::FindB);
  P.Field("Sep1", &F::Sep1);
  P.Field("ZoomPlusB", &F::ZoomPlusB);
  P.Field("Sep3", &F::Sep3);
  P.Field("ZoomCB", &F::ZoomCB);
  P.Field("ZoomMinusB", &F::ZoomMinusB);
  P.Field("FullScreenBtn", &F::FullScreenBtn);
  P.Field("Sep2", &F::Sep2);
  P.Field("OutlineB", &F::OutlineB);
  P.Field("ThumbB", &F::ThumbB);
  P.Field("PageSettingsB", &F::PageSettingsB);
  P.Field("DesignerB", &F::DesignerB);
  P.Field("Sep5", &F::Sep5);
  P.Field("FirstB", &F::FirstB);
  P.Field("PriorB", &F::PriorB);
  P.Field("Sep4", &F::Sep4);
  P.Field("PageE", &F::PageE);
  P.Field("NextB", &F::NextB);
  P.Field("LastB", &F::LastB);
  P.Field("qeTBPanel1", &F::qeTBPanel1);
  P.Field("CancelPanel", &F::CancelPanel);
  P.Field("CancelB", &F::CancelB);
  P.Field("StatusBar", &F::StatusBar);
  P.Field("ExportPopup", &F::ExportPopup);
  P.Field("HiddenMenu", &F::HiddenMenu);
  P.Field("Showtemplate1", &F::Showtemplate1);
  P.Field("RightMenu", &F::RightMenu);
  P.Field("CollapseMI", &F::CollapseMI);
  P.Field("ExpandMI", &F::ExpandMI);
  P.Field("N1", &F::N1);
  P.Method("FormCreate", &F::FormCreate);
  P.Method("FormClose", &F::FormClose);
  P.Method("FormCloseQuery", &F::FormCloseQuery);
  P.Method("FormKeyDown", &F::FormKeyDown);
  P.Method("FormMouseWheel", &F::FormMouseWheel);
  P.Method("PrintBClick", &F::PrintBClick);
  P.Method("OpenBClick", &F::OpenBClick);
  P.Method("SaveBClick", &F::SaveBClick);
  P.Method("FindBClick", &F::FindBClick);
  P.Method("ZoomPlusBClick", &F::ZoomPlusBClick);
  P.Method("ZoomMinusBClick", &F::ZoomMinusBClick);
  P.Method("FullScreenBtnClick", &F::FullScreenBtnClick);
  P.Method("OutlineBClick", &F::OutlineBClick);
  P.Method("ThumbBClick", &F::ThumbBClick);
  P.Method("PageSettingsBClick", &F::PageSettingsBClick);
  P.Method("DesignerBClick", &F::DesignerBClick);
  P.Method("DesignerBMouseUp", &F::DesignerBMouseUp);
  P.Method("Showtemplate1Click", &F::Showtemplate1Click);
  P.Method("FirstBClick", &F::FirstBClick);
  P.Method("PriorBClick", &F::PriorBClick);
  P.Method("NextBClick", &F::NextBClick);
  P.Method("LastBClick", &F::LastBClick);
  P.Method("CancelBClick", &F::CancelBClick);
  P.Method("ZoomCBClick", &F::ZoomCBClick);
  P.Method("ZoomCBKeyDown", &F::ZoomCBKeyDown);
  P.Method("PageEKeyDown", &F::PageEKeyDown);
  P.Method("CollapseMIClick", &F::CollapseMIClick);
  P.Method("ExpandMIClick", &F::ExpandMIClick);
}

void TqelPreviewForm::DescribeMessages(TMessageMapBuilder<TqelPreviewForm>& M) {
  M.On<&TqelPreviewForm::WMUpdateZoom>(WM_UPDATEZOOM)
      .On<&TqelPreviewForm::WMSysCommand>(WM_SYSCOMMAND)
      .On<&TqelPreviewForm::WMActivateApp>(WM_ACTIVATEAPP);
}

// ---- Creation --------------------------------------------------------------------------------

void TqelPreviewForm::FormCreate(TObject*) {
  TqelResources* texts = Resources();
  SetCaption(texts->GetTextById(100));
  const struct {
    TToolButton* Button;
    Integer Caption, Hint;
  } buttons[] = {{PrintB, 101, 102},        {OpenB, 103, 104},     {SaveB, 105, 106},
                 {ExportB, 107, 108},       {PdfB, 0, 151},        {EmailB, 0, 152},
                 {FindB, 109, 110},         {ZoomPlusB, 124, 125}, {ZoomMinusB, 126, 127},
                 {FullScreenBtn, 0, 150},   {OutlineB, 128, 129},  {ThumbB, 130, 131},
                 {PageSettingsB, 120, 121}, {DesignerB, 132, 133}, {FirstB, 134, 135},
                 {PriorB, 136, 137},        {NextB, 138, 139},     {LastB, 140, 141}};
  for (const auto& b : buttons) {
    if (b.Caption) b.Button->SetCaption(texts->GetTextById(b.Caption));
    b.Button->SetHint(texts->GetTextById(b.Hint));
  }
  ZoomCB->SetHint(texts->GetTextById(119));
  PageE->SetHint(texts->GetTextById(142));
  CancelB->SetCaption(texts->GetText("clClose"));
  for (const char* zoom : {"25%", "50%", "75%", "100%", "150%", "200%"}) ZoomCB->GetItems()->Add(zoom);
  ZoomCB->GetItems()->Add(texts->GetText("zmPageWidth"));
  ZoomCB->GetItems()->Add(texts->GetText("zmWholePage"));
  ZoomCB->SetText("100%");
  ToolBar->SetImages(texts->GetPreviewButtonImages());
  ExpandMI->SetCaption(texts->GetTextById(600));
  CollapseMI->SetCaption(texts->GetTextById(601));

  preview_ = new TqelPreview(this);
  preview_->SetParent(this);
  preview_->SetAlign(alClient);
  preview_->SetBorderStyle(bsNone);
  preview_->SetOnPageChanged(TqelPageChangedEvent::Bind<&TqelPreviewForm::PageChanged>(this));
  preview_->GetPageWorkspace()->SetOnDblClick(TNotifyEvent::Bind<&TqelPreviewForm::WorkspaceDblClick>(this));
  // The control the window focuses when it shows.
  preview_->SetTabStop(true);
  preview_->SetTabOrder(0);
  SetWindowLong(PageE->GetHandle(), GWL_STYLE, GetWindowLong(PageE->GetHandle(), GWL_STYLE) | ES_NUMBER);
  if (Screen && Screen->GetPixelsPerInch() > 96) StatusBar->SetHeight(24);
  if (UseRightToLeftReading()) FlipChildren(true);
}

// ---- Preparing from the report's options -----------------------------------------------------

void TqelPreviewForm::Init() {
  preview_->Init();
  TqelPreviewOptions* options = Report()->GetPreviewOptions();
  if (options->IsMaximized()) {
    SetPosition(poDesigned);
    SetWindowState(wsMaximized);
  }
  preview_->SetZoom(options->GetZoom());
  preview_->SetZoomMode(options->GetZoomMode());
  DesignerB->SetEnabled(options->IsAllowEdit());
  SetButtonsVisible();
  ToolBar->SetShowCaptions(options->IsShowCaptions());
  HideExportWithoutFilters();
  if (const String name = Report()->GetReportOptions()->GetName(); !name.empty()) SetCaption(name);
  MirrorToolBar();
  SetPopupMenu(RightMenu);
}

// Separators without buttons on either side are freed.
void TqelPreviewForm::SetButtonsVisible() {
  const TqelPreviewButtons buttons = Report()->GetPreviewOptions()->GetButtons();
  const auto has = [&buttons](TqelPreviewButton Button) { return buttons.Contains(Button); };
  PrintB->SetVisible(has(pbPrint));
  OpenB->SetVisible(has(pbLoad));
  SaveB->SetVisible(has(pbSave));
  ExportB->SetVisible(has(pbExport));
  FindB->SetVisible(has(pbFind));
  PdfB->SetVisible(false);
  EmailB->SetVisible(false);
  for (TControl* zoom : std::initializer_list<TControl*>{ZoomPlusB, ZoomMinusB, Sep3}) zoom->SetVisible(has(pbZoom));
  FullScreenBtn->SetVisible(has(pbZoom) && !has(pbNoFullScreen));
  OutlineB->SetVisible(has(pbOutline));
  ThumbB->SetVisible(has(pbOutline));
  PageSettingsB->SetVisible(has(pbPageSetup));
  DesignerB->SetVisible(has(pbEdit));
  for (TControl* nav : std::initializer_list<TControl*>{FirstB, PriorB, NextB, LastB, Sep4})
    nav->SetVisible(has(pbNavigator));
  CancelPanel->SetVisible(!has(pbNoClose));
  const auto freeSeparator = [](TToolButton*& Separator) {
    delete Separator;
    Separator = nullptr;
  };
  if (!has(pbZoom)) freeSeparator(Sep1);
  if (!PageSettingsB->GetVisible() && !DesignerB->GetVisible()) freeSeparator(Sep2);
  if (!has(pbNavigator)) freeSeparator(Sep5);
}

// The export filters would fill the export menu; this program registers none, so the export
// button and its quick buttons stay hidden.
void TqelPreviewForm::HideExportWithoutFilters() {
  if (ExportFilterRegistry()->GetCount() == 0) ExportB->SetVisible(false);
}

// The right-click menu repeats the tool bar's buttons up to its second separator.
void TqelPreviewForm::MirrorToolBar() {
  RightMenu->SetImages(ToolBar->GetImages());
  Integer separators = 0;
  for (Integer i = 0; i < ToolBar->GetButtonCount(); ++i) {
    TToolButton* button = ToolBar->GetButton(i);
    if (!button) continue;
    if (button->GetStyle() == tbsSeparator || button->GetStyle() == tbsDivider) {
      if (++separators == 2) break;
      auto* line = new TMenuItem(RightMenu);
      line->SetCaption("-");
      RightMenu->GetItems()->Add(line);
      continue;
    }
    if (button->GetStyle() == tbsCheck || !button->GetVisible() || button->GetHint().empty()) continue;
    auto* item = new TMenuItem(RightMenu);
    item->SetCaption(button->GetHint());
    item->SetOnClick(button->GetOnClick());
    item->SetImageIndex(button->GetImageIndex());
    button->SetTag(reinterpret_cast<NativeInt>(item));
    if (auto* menu = dynamic_cast<TPopupMenu*>(button->GetDropdownMenu()))
      for (Integer k = 0; k < menu->GetItems()->GetCount(); ++k) {
        TMenuItem* source = menu->GetItems()->GetItem(k);
        auto* sub = new TMenuItem(RightMenu);
        sub->SetCaption(source->GetCaption());
        sub->SetTag(source->GetTag());
        sub->SetOnClick(source->GetOnClick());
        item->Add(sub);
      }
    RightMenu->GetItems()->Add(item);
  }
}

void TqelPreviewForm::ShowPreview(bool Modal) {
  if (Modal) {
    ShowModal();
    return;
  }
  freeOnClose_ = true;
  Show();
}

void TqelPreviewForm::SetMessage(const String& Text) {
  StatusBar->GetPanels()->GetItem(1)->SetText(Text);
  if (Application) Application->ProcessMessages();
}

// ---- Following the preview -------------------------------------------------------------------

void TqelPreviewForm::EnableControls(std::initializer_list<TComponent*> Controls, bool Value) {
  for (TComponent* control : Controls) {
    if (auto* item = dynamic_cast<TMenuItem*>(control)) {
      item->SetVisible(Value);
    } else if (auto* button = dynamic_cast<TToolButton*>(control)) {
      button->SetEnabled(Value);
      button->SetDown(false);
      if (auto* mirror = reinterpret_cast<TMenuItem*>(button->GetTag())) mirror->SetEnabled(Value);
    }
  }
}

void TqelPreviewForm::UpdateControls() {
  const bool running = preview_->IsRunning();
  EnableControls({PrintB, OpenB, SaveB, ExportB, PdfB, EmailB, FindB, PageSettingsB},
                 !running && preview_->GetPageCount() > 0);
  EnableControls({DesignerB}, !running && Report()->GetPreviewOptions()->IsAllowEdit());
  EnableControls({ExpandMI, CollapseMI, N1}, !running && HasDrillDown());
}

bool TqelPreviewForm::HasDrillDown() const {
  for (TqelComponent* object : Report()->GetAllObjects())
    if (auto* header = dynamic_cast<TqelGroupHeader*>(object); header && header->IsDrillDown()) return true;
  return false;
}

void TqelPreviewForm::ShowOutlineDown(bool Value) { OutlineB->SetDown(Value); }
void TqelPreviewForm::ShowThumbnailsDown(bool Value) { ThumbB->SetDown(Value); }

void TqelPreviewForm::SetCloseCaption(const String& Key) { CancelB->SetCaption(Resources()->GetText(Key)); }

void TqelPreviewForm::PageChanged(TqelPreview* Sender, Integer PageNo) {
  TqelCustomEngine* engine = Report() ? Report()->GetEngine() : nullptr;
  const Integer count = preview_->GetPageCount();
  const String text = preview_->IsRunning() && engine && !engine->IsFinalPass()
                          ? Resources()->GetText("clFirstPass") + " " + IntToStr(count)
                          : Format(Resources()->GetText("clPageOf"), {PageNo, count});
  StatusBar->GetPanels()->GetItem(0)->SetText(text);
  PageE->SetText(IntToStr(PageNo));
}

void TqelPreviewForm::UpdateZoom() {
  ZoomCB->SetText(IntToStr(static_cast<Integer>(Round(preview_->GetZoom() * 100))) + "%");
}

// ---- Commands --------------------------------------------------------------------------------

// A progress window that held the window disabled cannot leave it so.
void TqelPreviewForm::PrintBClick(TObject*) {
  auto enable = Finally([this] { SetEnabled(true); });
  preview_->Print();
}

void TqelPreviewForm::OpenBClick(TObject*) {
  preview_->Load();
  const String name = Report()->GetReportOptions()->GetName();
  SetCaption(name.empty() ? Resources()->GetTextById(100) : name);
}

void TqelPreviewForm::SaveBClick(TObject*) { preview_->Save(); }
void TqelPreviewForm::FindBClick(TObject*) { preview_->Find(); }
void TqelPreviewForm::ZoomPlusBClick(TObject*) { preview_->SetZoom(preview_->GetZoom() + kZoomStep); }
void TqelPreviewForm::ZoomMinusBClick(TObject*) { preview_->SetZoom(preview_->GetZoom() - kZoomStep); }
void TqelPreviewForm::OutlineBClick(TObject*) { preview_->SetOutlineVisible(OutlineB->GetDown()); }
void TqelPreviewForm::ThumbBClick(TObject*) { preview_->SetThumbnailVisible(ThumbB->GetDown()); }
void TqelPreviewForm::PageSettingsBClick(TObject*) { preview_->PageSetupDialog(); }
void TqelPreviewForm::DesignerBClick(TObject*) { preview_->EditPage(); }
void TqelPreviewForm::Showtemplate1Click(TObject*) { preview_->EditTemplate(); }

void TqelPreviewForm::DesignerBMouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
  if (Button != mbRight) return;
  const TPoint corner = DesignerB->ClientToScreen(TPoint(0, 0));
  HiddenMenu->Popup(corner.X, corner.Y);
}

void TqelPreviewForm::FirstBClick(TObject*) { preview_->First(); }
void TqelPreviewForm::PriorBClick(TObject*) { preview_->Prior(); }
void TqelPreviewForm::NextBClick(TObject*) { preview_->Next(); }
void TqelPreviewForm::LastBClick(TObject*) { preview_->Last(); }

// While a build, print or export runs, the window cannot go (the work reads its pages and
// preview): closing it calls the work off instead.
void TqelPreviewForm::CancelBClick(TObject*) {
  if (preview_->IsBusy())
    preview_->Cancel();
  else
    Close();
}

void TqelPreviewForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = !preview_->IsBusy(); }

void TqelPreviewForm::FormClose(TObject*, TCloseAction& Action) {
  if (freeOnClose_) Action = caFree;
  if (TqelReport* report = Report(); report && report->GetOnClosePreview()) report->GetOnClosePreview()(this);
}

// ---- Zoom box, page box, keys ----------------------------------------------------------------

void TqelPreviewForm::ZoomCBClick(TObject*) {
  const Integer index = ZoomCB->GetItemIndex();
  ApplyZoomText(index >= 0 ? ZoomCB->GetItems()->Get(index) : ZoomCB->GetText());
}

// The box's two modes by their texts, anything else a zoom; the box then shows the zoom used.
void TqelPreviewForm::ApplyZoomText(const String& Text) {
  preview_->SetFocus();
  PostMessage(GetHandle(), WM_UPDATEZOOM, 0, 0);
  TStrings* items = ZoomCB->GetItems();
  Extended zoom = 0;
  if (Text == items->Get(kPageWidthItem))
    preview_->SetZoomMode(zmPageWidth);
  else if (Text == items->Get(kWholePageItem))
    preview_->SetZoomMode(zmWholePage);
  else if (ZoomFromText(Text, zoom))
    preview_->SetZoom(zoom);
}

void TqelPreviewForm::ZoomCBKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_RETURN) ApplyZoomText(ZoomCB->GetText());
}

void TqelPreviewForm::PageEKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  preview_->SetPageNo(StrToInt(PageE->GetText()));
  preview_->SetFocus();
}

void TqelPreviewForm::FormKeyDown(TObject* Sender, Word& Key, TShiftState) {
  if (Key == VK_ESCAPE)
    CancelBClick(Sender);
  else if (Key == VK_F11)
    ToggleFullScreen();
  else if (Key == VK_F1)
    Resources()->ShowHelp(this);
}

void TqelPreviewForm::FormMouseWheel(TObject*, TShiftState Shift, Integer WheelDelta, TPoint, bool& Handled) {
  preview_->MouseWheelScroll(WheelDelta, false, Shift.Contains(ssCtrl));
  Handled = true;
}

// ---- Full screen, drill-down, the window's messages ------------------------------------------

void TqelPreviewForm::ToggleFullScreen() {
  if (!fullScreen_) {
    StatusBar->SetVisible(false);
    ToolBar->SetVisible(false);
    savedBorderStyle_ = GetBorderStyle();
    savedWindowState_ = GetWindowState();
    SetBorderStyle(bsNone);
    SetWindowState(wsMaximized);
    fullScreen_ = true;
    return;
  }
  SetWindowState(savedWindowState_);
  SetBorderStyle(savedBorderStyle_);
  fullScreen_ = false;
  StatusBar->SetVisible(true);
  ToolBar->SetVisible(true);
}

void TqelPreviewForm::WorkspaceDblClick(TObject*) {
  if (fullScreen_) ToggleFullScreen();
}

void TqelPreviewForm::SetDrillDownExpanded(bool Value) {
  preview_->Lock();
  // The refresh below unlocks the preview; a failure before it must not leave the preview locked.
  auto unlock = OnFailure([this] { preview_->Unlock(); });
  for (TqelComponent* object : Report()->GetAllObjects())
    if (auto* header = dynamic_cast<TqelGroupHeader*>(object); header && header->IsDrillDown())
      header->SetExpandDrillDown(Value);
  if (TqelCustomEngine* engine = Report()->GetEngine()) engine->GetDrillDownKeys()->Clear();
  preview_->RefreshReport();
}

// The program coming back to the front brings a minimized application back with this window;
// the program going to the back (as it is minimized) leaves it minimized.
void TqelPreviewForm::WMActivateApp(TMessage& Message) {
  if (Message.WParam && Application && Application->IsMinimized()) {
    Application->Restore();
    SetActiveWindow(GetHandle());
  }
  InheritedMessage<TqelPreviewForm>(Message);
}

// Minimizing the window minimizes the application.
void TqelPreviewForm::WMSysCommand(TMessage& Message) {
  if ((Message.WParam & 0xFFF0) == SC_MINIMIZE && Application) {
    Application->Minimize();
    Message.Result = 0;
    return;
  }
  InheritedMessage<TqelPreviewForm>(Message);
}

// ---- The unit --------------------------------------------------------------------------------

namespace {

void StartPreview() {
  RegisterClasses({TqelComboBox::StaticClass(), TqelTBPanel::StaticClass()});
  SetPreviewWindowFactory([](TqelReport*) -> IqelPreviewWindow* { return New<TqelPreviewForm>(Application); });
}

void StopPreview() { SetPreviewWindowFactory(nullptr); }

}  // namespace

constinit TUnit qelPreviewUnit("qelPreview", {&qelClassUnit, &qelResUnit}, StartPreview, StopPreview);

namespace {
// A report shows its pages in the preview window from the start.
[[maybe_unused]] const TUnitAtStartUp gPreviewAtStartUp(qelPreviewUnit);
}  // namespace
