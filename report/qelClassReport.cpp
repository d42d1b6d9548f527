#include <iterator>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassOptions.h"
#include "report/qelClassStyles.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassReport.h"
#include "report/qelClassInternal.h"
#include "report/qelClassRTTI.h"
#include "report/qelPrinter.h"
#include "report/qelRes.h"
#include "report/qelUtils.h"
#include "report/qelWindows.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_statements.h"

VCL_IMPLEMENT_CLASS(TqelCustomEngine)
VCL_IMPLEMENT_CLASS(TqelCustomOutline)
VCL_IMPLEMENT_CLASS(TqelCustomPreviewPages)
VCL_IMPLEMENT_CLASS(TqelCustomPreview)
VCL_IMPLEMENT_CLASS(TqelReport)

namespace {

constexpr Cardinal kBuildDelay = 50;
constexpr Integer kFirstReportCursor = 150;

TqelEngineFactories& Factories() { return gqelEngineFactories.MadeIn(qelClassUnit); }

const char* const kSystemVariables[] = {"Date",        "Time", "Page",  "Page#",    "TotalPages",
                                        "TotalPages#", "Line", "Line#", "CopyName#"};

// The viewer's cursors from the program's resources, as scripts know them: crHand 150, crZoom 151
// and crFormat 152.
void InstallReportCursors() {
  if (!Screen) return;
  static const char* const kCursors[] = {"qelHAND", "qelZOOM", "qelFORMAT"};
  for (Integer i = 0; i < Integer(std::size(kCursors)); ++i)
    if (HCURSOR cursor = LoadCursor(nullptr, String(kCursors[i]))) Screen->SetCursors(kFirstReportCursor + i, cursor);
}

}  // namespace

void SetReportEngineFactories(TqelEngineFactory Engine, TqelPreviewPagesFactory PreviewPages) {
  Factories().Engine = std::move(Engine);
  Factories().PreviewPages = std::move(PreviewPages);
}

void SetReportEngineFactory(TqelEngineFactory Engine) { Factories().Engine = std::move(Engine); }

void SetPreviewPagesFactory(TqelPreviewPagesFactory PreviewPages) {
  Factories().PreviewPages = std::move(PreviewPages);
}
void SetPreviewWindowFactory(TqelPreviewWindowFactory Factory) { Factories().PreviewWindow = std::move(Factory); }

// ---------------------------------------------------------------------------------------------
// The partners' bases

TqelCustomEngine::TqelCustomEngine(TqelReport* AReport)
    : report_(AReport), notifyList_(std::make_unique<TList>()), drillDownKeys_(std::make_unique<TStringList>()) {
  drillDownKeys_->SetSorted(true);
  drillDownKeys_->SetDuplicates(dupIgnore);
}

TqelCustomEngine::~TqelCustomEngine() = default;

void TqelCustomEngine::DescribePublished(TPublishedInfo& P) {
  using C = TqelCustomEngine;
  P.Property("CurColumn", &C::GetCurColumn, &C::SetCurColumn);
  P.Property("CurVColumn", &C::GetCurVColumn, &C::SetCurVColumn);
  P.Property("CurX", &C::GetCurX, &C::SetCurX);
  P.Property("CurY", &C::GetCurY, &C::SetCurY);
  P.Property("DoublePass", &C::IsDoublePass);
  P.Property("FinalPass", &C::IsFinalPass, &C::SetFinalPass);
  P.Property("PageHeight", &C::GetPageHeight, &C::SetPageHeight);
  P.Property("PageWidth", &C::GetPageWidth, &C::SetPageWidth);
  P.Property("StartDate", &C::GetStartDate, &C::SetStartDate).AsDateTime();
  P.Property("StartTime", &C::GetStartTime, &C::SetStartTime).AsDateTime();
  P.Property("TotalPages", &C::GetTotalPages, &C::SetTotalPages);
}

bool TqelCustomEngine::IsDoublePass() const { return report_->GetEngineOptions()->IsDoublePass(); }

void TqelCustomEngine::StopReport() { report_->SetTerminated(true); }

TqelCustomEngine* TqelCustomOutline::GetEngine() const { return previewPages_->GetEngine(); }

TqelCustomPreviewPages::~TqelCustomPreviewPages() = default;

String TqelCustomPreviewPages::GetCurrentPageNumbers() const {
  return report_->GetPreview() ? IntToStr(currentPage_) : "1";
}

// ---------------------------------------------------------------------------------------------
// TqelReport: life and settings

TqelReport::TqelReport(TComponent* AOwner)
    : TqelComponent(AOwner),
      dataSets_(new TqelReportDataSets(this)),
      variables_(new TqelVariables()),
      styles_(nullptr),
      engineOptions_(nullptr),
      previewOptions_(nullptr),
      printOptions_(nullptr),
      reportOptions_(nullptr),
      errors_(nullptr) {
  Resources();  // the script messages in the table's texts before a script compiles
  script_ = std::make_unique<TznScript>(nullptr);
  script_->SetExtendedCharset(true);
  qelClassRTTIUnit.Require();
  script_->LoadBindingModules();
  buildTimer_ = std::make_unique<TTimer>(nullptr);
  buildTimer_->SetEnabled(false);
  buildTimer_->SetInterval(kBuildDelay);
  buildTimer_->SetOnTimer(TNotifyEvent(this, &TqelReport::BuildTimerFired));
  engineOptions_ = new TqelEngineOptions();
  previewOptions_ = new TqelPreviewOptions();
  printOptions_ = new TqelPrintOptions();
  reportOptions_ = new TqelReportOptions(this);
  scriptText_ = std::make_unique<TStringList>();
  expressionCache_ = std::make_unique<TqelExpressionCache>(script_.get());
  errors_ = new TStringList();
  errors_->SetSorted(true);
  errors_->SetDuplicates(dupIgnore);
  styles_ = new TqelStyles(this);
  systemVariableNames_ = std::make_unique<TStringList>();
  nameLookups_ = std::make_unique<TqelNameLookups>();
  systemVariableNames_->SetOnChange(TNotifyEvent(this, &TqelReport::SystemVariableNamesChanged));
  if (Factories().Engine && Factories().PreviewPages) {
    engine_.reset(Factories().Engine(this));
    previewPages_.reset(Factories().PreviewPages(this));
    engine_->SetPreviewPages(previewPages_.get());
    previewPages_->SetEngine(engine_.get());
  }
  drawText_ = std::make_unique<TqelDrawText>();
  // The screen exists only once the application does, after the units started.
  InstallReportCursors();
  Clear();
}

TqelReport::~TqelReport() {
  SetPreview(nullptr);
  delete dataSets_;
  delete variables_;
  delete styles_;
  delete engineOptions_;
  delete previewOptions_;
  delete printOptions_;
  delete reportOptions_;
  delete errors_;
}

void TqelReport::DescribePublished(TPublishedInfo& P) {
  using C = TqelReport;
  P.Property("Version", &C::GetVersion, &C::SetVersion);
  P.Property("ParentReport", &C::GetParentReport, &C::SetParentReport);
  P.Property("DataSet", &C::GetDataSet, &C::SetDataSet);
  P.Property("DataSetName", &C::GetDataSetName, &C::SetDataSetName);
  P.Property("DotMatrixReport", &C::IsDotMatrixReport, &C::SetDotMatrixReport).Default(false);
  P.Property("EngineOptions", &C::GetEngineOptions, &C::SetEngineOptions);
  P.Property("PreviewOptions", &C::GetPreviewOptions, &C::SetPreviewOptions);
  P.Property("PrintOptions", &C::GetPrintOptions, &C::SetPrintOptions);
  P.Property("ReportOptions", &C::GetReportOptions, &C::SetReportOptions);
  P.Property("IniFile", &C::GetIniFile, &C::SetIniFile);
  P.Property("OldStyleProgress", &C::IsOldStyleProgress, &C::SetOldStyleProgress).Default(false);
  P.Property("Preview", &C::GetPreview, &C::SetPreview);
  P.Property("ScriptLanguage", &C::GetScriptLanguage, &C::SetScriptLanguage);
  P.Property("ScriptText", &C::GetScriptText, &C::SetScriptText);
  P.Property("ShowProgress", &C::IsShowProgress, &C::SetShowProgress).Default(true);
  P.Property("StoreInDFM", &C::IsStoreInDFM, &C::SetStoreInDFM).Default(true);
  P.Event("OnAfterPrint", &C::GetOnAfterPrint, &C::SetOnAfterPrint);
  P.Event("OnBeforeConnect", &C::GetOnBeforeConnect, &C::SetOnBeforeConnect);
  P.Event("OnBeforePrint", &C::GetOnBeforePrint, &C::SetOnBeforePrint);
  P.Event("OnBeginDoc", &C::GetOnBeginDoc, &C::SetOnBeginDoc);
  P.Event("OnClickObject", &C::GetOnClickObject, &C::SetOnClickObject);
  P.Event("OnEndDoc", &C::GetOnEndDoc, &C::SetOnEndDoc);
  P.Event("OnGetValue", &C::GetOnGetValue, &C::SetOnGetValue);
  P.Event("OnManualBuild", &C::GetOnManualBuild, &C::SetOnManualBuild);
  P.Event("OnMouseOverObject", &C::GetOnMouseOverObject, &C::SetOnMouseOverObject);
  P.Event("OnPreview", &C::GetOnPreview, &C::SetOnPreview);
  P.Event("OnPrintPage", &C::GetOnPrintPage, &C::SetOnPrintPage);
  P.Event("OnPrintReport", &C::GetOnPrintReport, &C::SetOnPrintReport);
  P.Event("OnAfterPrintReport", &C::GetOnAfterPrintReport, &C::SetOnAfterPrintReport);
  P.Event("OnProgressStart", &C::GetOnProgressStart, &C::SetOnProgressStart);
  P.Event("OnProgress", &C::GetOnProgress, &C::SetOnProgress);
  P.Event("OnProgressStop", &C::GetOnProgressStop, &C::SetOnProgressStop);
  P.Event("OnUserFunction", &C::GetOnUserFunction, &C::SetOnUserFunction);
  P.Event("OnLoadTemplate", &C::GetOnLoadTemplate, &C::SetOnLoadTemplate);
  P.Event("OnClosePreview", &C::GetOnClosePreview, &C::SetOnClosePreview);
  P.Property("OnRunDialogs", &C::GetOnRunDialogs, &C::SetOnRunDialogs);
  P.Property("OnStartReport", &C::GetOnStartReport, &C::SetOnStartReport);
  P.Property("OnStopReport", &C::GetOnStopReport, &C::SetOnStopReport);
}

String TqelReport::GetDescription() { return Resources()->GetText("obReport"); }

void TqelReport::Clear() {
  inherited::Clear();
  dataSets_->Clear();
  variables_->Clear();
  engineOptions_->Clear();
  previewOptions_->Clear();
  printOptions_->Clear();
  reportOptions_->Clear();
  styles_->Clear();
  SetDataSet(nullptr);
  dotMatrixReport_ = false;
  SetParentReport(String());
  scriptLanguage_ = "PascalScript";
  scriptText_->SetText("begin\r\n\r\nend.");
  systemVariableNames_->Clear();
  for (const char* name : kSystemVariables) systemVariableNames_->Add(name);
  onRunDialogs_.clear();
  onStartReport_.clear();
  onStopReport_.clear();
}

void TqelReport::SetPreview(TqelCustomPreview* Value) {
  if (preview_) {
    preview_->RemoveFreeNotification(this);
    if (!Value) {
      preview_->SetReport(nullptr);
      preview_->SetPreviewPages(nullptr);
      previewForm_ = nullptr;
    }
  }
  preview_ = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  Value->SetReport(this);
  Value->SetPreviewPages(previewPages_.get());
  Value->Init();
}

void TqelReport::SetDataSet(TqelDataSet* Value) {
  TqelDataSet* former = dataSet_.Get();
  dataSet_.Set(this, Value);
  KeepListedDataSetHeard(former);
}

void TqelReport::SetDataSetName(const String& Value) {
  TqelDataSet* former = dataSet_.Get();
  dataSet_.SetName(this, Value);
  KeepListedDataSetHeard(former);
}

void TqelReport::KeepListedDataSetHeard(TqelDataSet* Former) {
  if (Former && Former != dataSet_.Get() && dataSets_->FindItem(Former)) Former->FreeNotification(this);
}

void TqelReport::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == preview_) {
    // The pages were to be built for this preview: with it gone there is no one to build for.
    buildTimer_->SetEnabled(false);
    preview_ = nullptr;
    previewForm_ = nullptr;
  }
  if (auto* dataSet = dynamic_cast<TqelDataSet*>(AComponent)) {
    while (TqelDataSetItem* item = dataSets_->FindItem(dataSet)) delete item;
    dataSet_.Removed(dataSet);
  }
}

TqelComponent* TqelReport::Pages(Integer Index) const {
  if (Index < 0 || Index >= PagesCount()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return GetObjects()[static_cast<size_t>(Index)];
}

TqelDataSet* TqelReport::GetDataset(const String& Alias) const {
  TqelDataSetItem* item = dataSets_->Find(Alias);
  return item ? item->GetDataSet() : nullptr;
}

TCustomIniFile* TqelReport::GetIniFileObject() const {
  if (iniFile_.starts_with("\\Software\\")) return new TRegistryIniFile(iniFile_);
  return new TIniFile(iniFile_);
}

void TqelReport::SelectPrinter() {
  const Integer index = ReportPrinters()->IndexOfPrinter(printOptions_->GetPrinter());
  if (index >= 0) ReportPrinters()->SelectIndex(index);
}

void TqelReport::SetTerminated(bool Value) {
  terminated_ = Value;
  if (Value) script_->StopProgram();
}

// ---------------------------------------------------------------------------------------------
// Building and showing

void TqelReport::ShowReport(bool ClearLastReport) {
  if (building_) throw EInvalidOperation("The report is being built");
  if (ClearLastReport && previewPages_) previewPages_->Clear();
  if (oldStyleProgress_) {
    if (BuildReport(false)) ShowPreparedPages();
    return;
  }
  buildTimer_->SetEnabled(true);
  auto disarm = OnFailure([this] { buildTimer_->SetEnabled(false); });
  ShowPreparedPages();
}

void TqelReport::BuildTimerFired(TObject*) {
  buildTimer_->SetEnabled(false);
  if (!building_) BuildReport(false);
}

void TqelReport::ShowPreparedPages() {
  previewForm_ = nullptr;
  if (preview_) {
    preview_->SetReport(this);
    preview_->SetPreviewPages(previewPages_.get());
    preview_->Init();
    return;
  }
  const TqelPreviewWindowFactory& factory = Factories().PreviewWindow;
  if (!factory) throw EInvalidOperation("The report has no preview to show its pages in");
  const bool modal = previewOptions_->IsModal();
  std::unique_ptr<IqelPreviewWindow> window(factory(this));
  previewForm_ = window.get();
  TqelCustomPreview* control = window->GetPreviewControl();
  control->SetReport(this);
  control->SetPreviewPages(previewPages_.get());
  control->FreeNotification(this);
  preview_ = control;
  window->Init();
  if (onPreview_) onPreview_(this);
  // A modeless window frees itself when it closes; a modal one is freed here once it closed.
  if (!modal)
    window.release()->ShowPreview(false);
  else
    window->ShowPreview(true);
}

bool TqelReport::BuildReport(bool ClearLastReport) {
  // The build processes messages: a second build of the same report would run over this one.
  if (building_) throw EInvalidOperation("The report is being built");
  building_ = true;
  auto done = Finally([this] { building_ = false; });
  if (ClearLastReport && previewPages_) previewPages_->Clear();
  errors_->Clear();
  terminated_ = false;
  bool built = false;
  CheckDataSets();
  if (errors_->GetCount() == 0) {
    const String password = reportOptions_->GetPassword();
    // The copy set aside without the password must not make the report forget the one it was let
    // in with: the design loaded again afterwards would ask for it.
    const String remembered = reportOptions_->GetRememberedPassword();
    std::unique_ptr<TMemoryStream> design;
    if (engineOptions_->IsRestoreAfterBuild()) {
      design = std::make_unique<TMemoryStream>();
      reportOptions_->SetPassword(String());
      SaveToStream(design.get(), true, false);
    }
    try {
      built = RunBuild();
    } catch (const Exception& e) {
      errors_->Add(e.GetMessage());
    }
    if (design) {
      const String errors = errors_->GetText();
      design->SetPosition(0);
      reloadingAfterBuild_ = true;
      // The design comes back with the template it was built with, whatever became of the
      // template's file meanwhile.
      const std::unique_ptr<TqelReport> builtTemplate = std::move(parentReportObject_);
      builtTemplate_ = builtTemplate.get();
      {
        auto reloaded = Finally([this, &password, &remembered] {
          reloadingAfterBuild_ = false;
          builtTemplate_ = nullptr;
          reportOptions_->SetPassword(password);
          reportOptions_->SetRememberedPassword(remembered);
        });
        LoadFromStream(design.get());
      }
      errors_->SetText(errors);
    }
  }
  if (errors_->GetCount() == 0) return built;
  ShowErrors();
  return false;
}

void TqelReport::CheckDataSets() {
  for (Integer i = 0; i < dataSets_->GetCount(); ++i) {
    TqelDataSetItem* item = dataSets_->GetItems(i);
    if (!item->GetDataSet()) errors_->Add(Format(Resources()->GetText("clDSNotExist"), {item->GetDataSetName()}));
  }
}

bool TqelReport::RunBuild() {
  if (!engine_) throw EInvalidOperation("No report engine is installed");
  if (onBeginDoc_) onBeginDoc_(this);
  // A script that does not compile has put its error in the list.
  if (!PrepareScript()) return false;
  if (script_->GetMainStatement()->GetCount() > 0) script_->RunProgram();
  if (!engine_->Run()) {
    if (previewForm_) previewForm_->ClosePreview();
    return false;
  }
  if (onEndDoc_) onEndDoc_(this);
  return true;
}

void TqelReport::ShowErrors() {
  String text = Resources()->GetText("clErrors");
  for (Integer i = 0; i < errors_->GetCount(); ++i) text += "\r\n" + errors_->Get(i);
  ShowReportError(this, text);
}

// ---------------------------------------------------------------------------------------------
// Progress

bool TqelReport::IsProgressWindowUsed(TqelProgressType ProgressType) const {
  return showProgress_ && (oldStyleProgress_ || ProgressType != ptRunning);
}

void TqelReport::DoProgressStart(TqelProgressType ProgressType) {
  if (engineOptions_->IsThreadSafeMode()) return;
  if (onProgressStart_) onProgressStart_(this, ProgressType, 0);
  if (IsProgressWindowUsed(ProgressType)) {
    progressWindow_.reset();
    progressWindow_.reset(New<TqelProgress>(nullptr));
    progressWindow_->Execute(0, String(), true, false);
  }
  if (preview_ && ProgressType == ptRunning) preview_->ProgressStarted(this, ProgressType, 0);
  if (Application) Application->ProcessMessages();
}

void TqelReport::DoProgress(TqelProgressType ProgressType, Integer Progress) {
  if (engineOptions_->IsThreadSafeMode()) return;
  if (onProgress_) onProgress_(this, ProgressType, Progress);
  if (progressWindow_ && IsProgressWindowUsed(ProgressType)) {
    const char* key = ProgressType == ptExporting          ? "prExporting"
                      : ProgressType == ptPrinting         ? "prPrinting"
                      : engine_ && !engine_->IsFinalPass() ? "prRunningFirst"
                                                           : "prRunning";
    progressWindow_->SetMessage(Format(Resources()->GetText(key), {Progress}));
    if (progressWindow_->IsTerminated()) SetTerminated(true);
  }
  if (preview_ && ProgressType == ptRunning) preview_->ProgressAdvanced(this, ProgressType, Progress - 1);
  if (Application) Application->ProcessMessages();
}

void TqelReport::DoProgressStop(TqelProgressType ProgressType) {
  if (engineOptions_->IsThreadSafeMode()) return;
  {
    // The work is over whatever the handler does: the progress window would keep the active form
    // disabled, and a preview still waiting for pages would refuse to close.
    auto stopped = Finally([this, ProgressType] {
      if (IsProgressWindowUsed(ProgressType)) progressWindow_.reset();
      if (preview_ && ProgressType == ptRunning) preview_->ProgressStopped(this, ProgressType, 0);
    });
    if (onProgressStop_) onProgressStop_(this, ProgressType, 0);
  }
  if (Application) Application->ProcessMessages();
}

void TqelReport::SetProgressMessage(const String& Text) {
  if (oldStyleProgress_ && showProgress_ && progressWindow_ && engine_ && engine_->IsRunning())
    progressWindow_->SetMessage(Text);
  if (previewForm_) previewForm_->SetMessage(Text);
  if (Application) Application->ProcessMessages();
}
