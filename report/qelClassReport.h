#pragma once
// The report (TqelReport, the root of the tree) with its expression cache and its partners.
//
// The report component's partners. The engine that builds pages, the prepared pages with their
// outline and the preview control are reached through these abstract bases, so that the report
// depends on none of the classes that implement them.

#include "report/qelClassComponents.h"
#include "report/qelClassOptions.h"

class TqelPage;
class TqelReportPage;
class TqelReportDataSets;
class TqelVariables;
class TqelStyles;
class TqelDrawText;

class TqelCustomPreviewPages;
class TqelCustomExportFilter;
class TqelXMLItem;
class TqelPictureView;
class TqelProgress;
class TCustomIniFile;
class TTimer;
class TznCustomVariable;
class TznScript;
struct TqelNameLookup;
class TqelNameLookups;

enum TqelProgressType { ptRunning, ptExporting, ptPrinting };
VCL_ENUM_TYPEINFO(TqelProgressType, "ptRunning", "ptExporting", "ptPrinting")

using TqelBeforePrintEvent = TEvent<void(TqelReportComponent* Sender)>;
using TqelProgressEvent = TEvent<void(TqelReport* Sender, TqelProgressType ProgressType, Integer Progress)>;
using TqelClickObjectEvent =
    TEvent<void(TqelReportComponent* View, TMouseButton Button, TShiftState Shift, bool& Modified)>;
using TqelLoadTemplateEvent = TEvent<void(TqelReport* Report, const String& TemplateName)>;
using TqelManualBuildEvent = TEvent<void(TqelReportPage* Page)>;
using TqelShowDialogPageEvent = TEvent<void(TqelPage* Page)>;
// The mouse rests on a view of the preview's prepared page.
using TqelMouseOverObjectEvent = TEvent<void(TqelReportComponent* View)>;
// A page of the prepared pages goes to the printer, as its CopyNo-th copy.
using TqelPrintPageEvent = TEvent<void(Integer Page, Integer CopyNo)>;
// A function of the report script that the application answers; stored only.
using TqelUserFunctionEvent = TEvent<void(const String& MethodName, Variant& Params, Variant& Result)>;

class TqelCustomEngine : public TPersistent {
  VCL_DECLARE_CLASS(TqelCustomEngine, TPersistent)
public:
  explicit TqelCustomEngine(TqelReport* AReport);
  ~TqelCustomEngine() override;
  static void DescribePublished(TPublishedInfo& P);

  // Prints what closes the current page.
  virtual void FinishPage() = 0;
  // The next column, or a new page after the last.
  virtual void NewColumn() = 0;
  virtual void NewPage() = 0;
  // One band and its child bands.
  virtual void ShowBand(TqelBand* Band) = 0;
  virtual void ShowBandOfClass(TClass BandClass) = 0;
  virtual double PageHeadersHeight() = 0;
  virtual double PageFootersHeight() = 0;
  virtual double FreeSpace() = 0;
  // The total a SUM, AVG, MIN, MAX or COUNT call (Name in upper case) shows in the band being
  // printed; Null when no call of the design matches.
  virtual Variant GetAggregateValue(const String& Name, const String& Expression, TqelBand* Band, Integer Flags) = 0;
  // Builds the report into the prepared pages: true when the band checks passed and the dialogs
  // were confirmed.
  virtual bool Run() = 0;
  // Asks the report to stop (scripts: "procedure StopReport").
  void StopReport();

  TqelReport* GetReport() const { return report_; }
  TqelCustomPreviewPages* GetPreviewPages() const { return previewPages_; }
  void SetPreviewPages(TqelCustomPreviewPages* Value) { previewPages_ = Value; }
  // The objects told when a band is output; the report empties it before every run.
  TList* GetNotifyList() const { return notifyList_.get(); }
  // The drill-down groups the user toggled in the preview ("<group header>.<group number>",
  // sorted, each once); kept between runs.
  TStringList* GetDrillDownKeys() const { return drillDownKeys_.get(); }
  bool IsRunning() const { return running_; }
  void SetRunning(bool Value) { running_ = Value; }
  // The system variables "Line" and "Line#".
  Integer GetCurLine() const { return curLine_; }
  void SetCurLine(Integer Value) { curLine_ = Value; }
  Integer GetCurLineThrough() const { return curLineThrough_; }
  void SetCurLineThrough(Integer Value) { curLineThrough_ = Value; }

  Integer GetCurColumn() const { return curColumn_; }
  void SetCurColumn(Integer Value) { curColumn_ = Value; }
  Integer GetCurVColumn() const { return curVColumn_; }
  void SetCurVColumn(Integer Value) { curVColumn_ = Value; }
  double GetCurX() const { return curX_; }
  void SetCurX(double Value) { curX_ = Value; }
  double GetCurY() const { return curY_; }
  void SetCurY(double Value) { curY_ = Value; }
  // The report's EngineOptions.DoublePass.
  bool IsDoublePass() const;
  bool IsFinalPass() const { return finalPass_; }
  void SetFinalPass(bool Value) { finalPass_ = Value; }
  double GetPageHeight() const { return pageHeight_; }
  void SetPageHeight(double Value) { pageHeight_ = Value; }
  double GetPageWidth() const { return pageWidth_; }
  void SetPageWidth(double Value) { pageWidth_ = Value; }
  double GetStartDate() const { return startDate_; }
  void SetStartDate(double Value) { startDate_ = Value; }
  double GetStartTime() const { return startTime_; }
  void SetStartTime(double Value) { startTime_ = Value; }
  Integer GetTotalPages() const { return totalPages_; }
  void SetTotalPages(Integer Value) { totalPages_ = Value; }

  const TqelShowDialogPageEvent& GetOnShowDialogPage() const { return onShowDialogPage_; }
  void SetOnShowDialogPage(const TqelShowDialogPageEvent& Value) { onShowDialogPage_ = Value; }

private:
  TqelShowDialogPageEvent onShowDialogPage_;
  TqelReport* report_;
  TqelCustomPreviewPages* previewPages_ = nullptr;
  std::unique_ptr<TList> notifyList_;
  std::unique_ptr<TStringList> drillDownKeys_;
  bool running_ = false;
  Integer curLine_ = 0, curLineThrough_ = 0;
  Integer curColumn_ = 0, curVColumn_ = 0;
  double curX_ = 0, curY_ = 0;
  bool finalPass_ = false;
  double pageHeight_ = 0, pageWidth_ = 0;
  double startDate_ = 0, startTime_ = 0;
  Integer totalPages_ = 0;
};

// The bookmark tree of the prepared pages.
class TqelCustomOutline : public TPersistent {
  VCL_DECLARE_CLASS(TqelCustomOutline, TPersistent)
public:
  explicit TqelCustomOutline(TqelCustomPreviewPages* APreviewPages) : previewPages_(APreviewPages) {}
  TqelCustomPreviewPages* GetPreviewPages() const { return previewPages_; }
  // The engine through the prepared pages: where it is when scripts add items.
  TqelCustomEngine* GetEngine() const;

  virtual void AddItem(const String& Text, Integer Top) = 0;
  virtual void LevelRoot() = 0;
  virtual void LevelUp() = 0;
  virtual Integer EntryCount() = 0;
  virtual void GetEntry(Integer Index, String& Text, Integer& Page, Integer& Top) = 0;
  virtual void EnterEntry(Integer Index) = 0;
  // What the engine needs to move a keep block to the next page: the item made last (nullptr
  // for none), and every item made after Entry moved to the next page, Shift lower.
  virtual TqelXMLItem* LastEntry() = 0;
  virtual void MoveEntriesAfter(TqelXMLItem* Entry, Integer Shift) = 0;

private:
  TqelCustomPreviewPages* previewPages_;
};

enum TqelPageAddMode { pamReuse, pamAppend };

// The prepared pages the engine writes into and the preview, printing and export read from.
class TqelCustomPreviewPages : public TObject {
  VCL_DECLARE_CLASS(TqelCustomPreviewPages, TObject)
public:
  explicit TqelCustomPreviewPages(TqelReport* AReport) : report_(AReport) {}
  ~TqelCustomPreviewPages() override;

  virtual Integer Count() = 0;
  // The page Index re-created for drawing, and its size in pixels.
  virtual TqelReportPage* Page(Integer Index) = 0;
  virtual TPoint PageSize(Integer Index) = 0;
  // Empties the pages; OutputPage -1.
  virtual void Clear() = 0;
  // Starts a build (and its progress display).
  virtual void PrepareBuild() = 0;
  // Stores a placed object (a band with its shown objects) on the output page.
  virtual void AppendObject(TqelReportComponent* Object) = 0;
  // Starts a new output page for a design page, or moves on to an existing one (PageAddMode).
  virtual void AppendPage(TqelReportPage* Page) = 0;
  // Keeps a copy of a design page, or of one object on the last such copy, as the source that
  // placed objects are stored against.
  virtual void RegisterSourcePage(TqelReportPage* Page) = 0;
  virtual void RegisterSourceObject(TqelReportComponent* Object) = 0;
  // Where the current pass starts, and taking back what it added: all of it when no final pass
  // follows, or what the final pass does not need.
  virtual void MarkPassStart() = 0;
  virtual void DropPassOutput(bool FinalPassFollows) = 0;
  // Moves the output page's objects from Position on aside; returns how many stay.
  virtual Integer CutFrom(Integer Position) = 0;
  virtual void FinishBuild() = 0;
  // Numbers the page just started, and closes a numbering group.
  virtual void CountLogicalPage() = 0;
  virtual void CloseLogicalGroup() = 0;
  // Puts the objects set aside by CutFrom back, their first one at (X, Y); returns how far they
  // moved down (0 for none).
  virtual double PasteAt(double X, double Y) = 0;
  // Anchors after FromIndex move to the next page, Shift lower.
  virtual void MoveAnchors(Integer FromIndex, Integer Shift) = 0;
  virtual void CachePicture(TqelPictureView* Picture) = 0;
  // Whether the output page already holds Band.
  virtual bool HasBandOnPage(TqelBand* Band) = 0;
  // The number of objects on the output page.
  virtual Integer ObjectPosition() = 0;
  virtual Integer LastAnchorIndex() = 0;
  // The lowest band bottom on the output page.
  virtual double BottomOfBands() = 0;
  // The source copy of a page of endless size takes the size its content gave it (pixels).
  virtual void SetSourcePageSize(TqelReportPage* Page, double Width, double Height) = 0;
  // The logical page number of the output page, and the total of its numbering group.
  virtual Integer LogicalPageNumber() = 0;
  virtual Integer LogicalPageTotal() = 0;
  virtual void AddEmptyPage(Integer Index) = 0;
  virtual void DeletePage(Integer Index) = 0;
  // Stores Page in full as page Index (an edited page of the preview).
  virtual void ModifyPage(Integer Index, TqelReportPage* Page) = 0;
  virtual void DrawPage(Integer Index, TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX,
                        double OffsetY) = 0;
  // The mouse at (X, Y) over page Index: hyperlinks, the cursor to show and, on a click, the
  // report's click handling.
  virtual void ObjectOver(Integer Index, Integer X, Integer Y, TMouseButton Button, TShiftState Shift, double Scale,
                          double OffsetX, double OffsetY, bool Click, TCursor& Cursor) = 0;
  // Appends every prepared page of Report.
  virtual void AppendPreparedPages(TqelReport* Report) = 0;
  virtual void ReadStream(TStream* Stream, bool Partial) = 0;
  virtual void WriteStream(TStream* Stream) = 0;
  // Whether FileName exists; a missing file raises when FailIfMissing.
  virtual bool LoadFromFile(const String& FileName, bool FailIfMissing) = 0;
  virtual void SaveToFile(const String& FileName) = 0;
  // Feeds the pages to an export filter; false when there is none or it was cancelled.
  virtual bool Export(TqelCustomExportFilter* Filter) = 0;
  // Sends the pages to the printer as PrintOptions say; false when there is no printer or the
  // print dialog was cancelled.
  virtual bool Print() = 0;

  TqelReport* GetReport() const { return report_; }
  TqelCustomOutline* GetOutline() const { return outline_.get(); }
  TqelCustomEngine* GetEngine() const { return engine_; }
  void SetEngine(TqelCustomEngine* Value) { engine_ = Value; }
  TqelPageAddMode GetPageAddMode() const { return pageAddMode_; }
  void SetPageAddMode(TqelPageAddMode Value) { pageAddMode_ = Value; }
  Integer GetOutputPage() const { return outputPage_; }
  void SetOutputPage(Integer Value) { outputPage_ = Value; }
  Integer GetCurrentPage() const { return currentPage_; }
  void SetCurrentPage(Integer Value) { currentPage_ = Value; }
  // The current page as page-range text; "1" while the report shows no preview, which alone sets
  // the current page.
  String GetCurrentPageNumbers() const;
  Integer GetNumberingStart() const { return numberingStart_; }
  void SetNumberingStart(Integer Value) { numberingStart_ = Value; }

protected:
  // The outline the implementation makes in its constructor; freed with the pages.
  void SetOutline(std::unique_ptr<TqelCustomOutline> Value) { outline_ = std::move(Value); }

private:
  TqelReport* report_;
  std::unique_ptr<TqelCustomOutline> outline_;
  TqelCustomEngine* engine_ = nullptr;
  TqelPageAddMode pageAddMode_ = pamReuse;
  Integer outputPage_ = -1;
  Integer currentPage_ = 0;
  Integer numberingStart_ = 0;
};

// A control that shows a report's prepared pages: the report drives it through these seven.
class TqelCustomPreview : public TCustomControl {
  VCL_DECLARE_CLASS(TqelCustomPreview, TCustomControl)
public:
  using TCustomControl::TCustomControl;
  // The report attached its prepared pages.
  virtual void Init() = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // Rebuilds the report in place.
  virtual void RefreshReport() = 0;
  // A build starts, finished a page (Progress: its 0-based index) or ends.
  virtual void ProgressStarted(TqelReport* Sender, TqelProgressType ProgressType, Integer Progress) = 0;
  virtual void ProgressAdvanced(TqelReport* Sender, TqelProgressType ProgressType, Integer Progress) = 0;
  virtual void ProgressStopped(TqelReport* Sender, TqelProgressType ProgressType, Integer Progress) = 0;
  // Where the hyperlinks of the pages lead: a page (1-based), or a place on one (Top in pixels
  // below its top margin).
  virtual void SetPageNo(Integer Value) = 0;
  virtual void ShowPosition(Integer Page, Integer Top) = 0;

  TqelReport* GetReport() const { return report_; }
  void SetReport(TqelReport* Value) { report_ = Value; }
  TqelCustomPreviewPages* GetPreviewPages() const { return previewPages_; }
  void SetPreviewPages(TqelCustomPreviewPages* Value) { previewPages_ = Value; }

private:
  TqelReport* report_ = nullptr;
  TqelCustomPreviewPages* previewPages_ = nullptr;
};

// The window a report opens to show its prepared pages in when it was given no preview control;
// the viewer's unit installs the factory that makes it.
class IqelPreviewWindow {
public:
  virtual ~IqelPreviewWindow() = default;
  // The window's own preview control.
  virtual TqelCustomPreview* GetPreviewControl() = 0;
  // Prepares the window (and its preview control) from the report's options.
  virtual void Init() = 0;
  // Modal: returns once the window closed. Modeless: the window frees itself when it closes.
  virtual void ShowPreview(bool Modal) = 0;
  // Progress and hyperlink texts in the window's status area.
  virtual void SetMessage(const String& Text) = 0;
  virtual void ClosePreview() = 0;
};
using TqelPreviewWindowFactory = std::function<IqelPreviewWindow*(TqelReport* Report)>;
void SetPreviewWindowFactory(TqelPreviewWindowFactory Factory);

// How reports make their engine and prepared pages; the engine's unit installs its own. Without
// them a report builds nothing ("No report engine is installed").
using TqelEngineFactory = std::function<TqelCustomEngine*(TqelReport* Report)>;
using TqelPreviewPagesFactory = std::function<TqelCustomPreviewPages*(TqelReport* Report)>;
void SetReportEngineFactories(TqelEngineFactory Engine, TqelPreviewPagesFactory PreviewPages);
// The engine's unit installs the engine alone, the prepared pages' unit the pages.
void SetReportEngineFactory(TqelEngineFactory Engine);
void SetPreviewPagesFactory(TqelPreviewPagesFactory PreviewPages);

// An expression error the report has put into its Errors already: an expression evaluated inside
// another passes it on as it is, so that it is listed once, under its own object's name.
VELMORA_EXCEPTION(EqelExpressionError, Exception)

// Every distinct expression text of a build compiled once, as a function "qe3f" + n of the
// report's script language, into a script of its own whose Parent is the scope it runs in.
class TqelExpressionCache : public TObject {
  VCL_DECLARE_CLASS(TqelExpressionCache, TObject)
public:
  explicit TqelExpressionCache(TznScript* AMainScript);
  ~TqelExpressionCache() override;

  // The value of Expression in Scope; with a compile or run error, Null and ErrorText set.
  Variant Calc(const String& Expression, TznScript* Scope, String& ErrorText);
  // Forgets every compiled expression.
  void Clear();
  const String& GetScriptLanguage() const { return scriptLanguage_; }
  void SetScriptLanguage(const String& Value) { scriptLanguage_ = Value; }
  TznScript* GetCacheScript() const { return cacheScript_.get(); }

private:
  // Compiles Expression as function Name; false with ErrorText when it does not compile to that
  // one function alone.
  bool Compile(const String& Expression, const String& Name, String& ErrorText);

  std::unique_ptr<TStringList> expressions_;
  std::unique_ptr<TznScript> cacheScript_;
  TznScript* mainScript_;
  String scriptLanguage_;
};

// ---------------------------------------------------------------------------------------------
// The report: the root of the tree. It owns everything that turns the design into prepared pages
// (the engine, the prepared pages, the report script with its expression cache) and shows them;
// it keeps its options, dataset list, variables and styles, the error list of the last load or
// build, the name of the object whose expression is evaluated, and the serializer of the load in
// progress.

class TqelReport : public TqelComponent {
  VCL_DECLARE_CLASS(TqelReport, TqelComponent)
public:
  explicit TqelReport(TComponent* AOwner);
  ~TqelReport() override;
  static void DescribePublished(TPublishedInfo& P);

  // Sorted, each text once.
  TStringList* GetErrors() const { return errors_; }
  const String& GetCurrentObjectName() const { return currentObjectName_; }
  void SetCurrentObjectName(const String& Value) { currentObjectName_ = Value; }
  TqelXMLSerializer* GetXMLSerializer() const { return xmlSerializer_; }
  void SetXMLSerializer(TqelXMLSerializer* Value) { xmlSerializer_ = Value; }
  String GetDescription() override;
  // Frees the objects, empties the dataset list, variables and styles, resets the options (each
  // only in part), the report dataset, the template and the script. Pages of an ancestor, event
  // handlers, IniFile, Preview, the progress settings and StoreInDFM stay.
  void Clear() override;

  TqelReportDataSets* GetDataSets() const { return dataSets_; }
  TqelVariables* GetVariables() const { return variables_; }
  TqelStyles* GetStyles() const { return styles_; }
  TqelEngineOptions* GetEngineOptions() const { return engineOptions_; }
  void SetEngineOptions(TqelEngineOptions* Value) { engineOptions_->Assign(Value); }
  TqelPreviewOptions* GetPreviewOptions() const { return previewOptions_; }
  void SetPreviewOptions(TqelPreviewOptions* Value) { previewOptions_->Assign(Value); }
  TqelPrintOptions* GetPrintOptions() const { return printOptions_; }
  void SetPrintOptions(TqelPrintOptions* Value) { printOptions_->Assign(Value); }
  TqelReportOptions* GetReportOptions() const { return reportOptions_; }
  void SetReportOptions(TqelReportOptions* Value) { reportOptions_->Assign(Value); }

  // ---- published settings ----
  // Always "4.3": a stored design cannot change it.
  String GetVersion() const { return "4.3"; }
  void SetVersion(const String&) {}
  const String& GetParentReport() const { return parentReport_; }
  // Loads the ancestor template of that name and marks everything it brought as inherited; an
  // empty name drops the template and every mark. A template already being loaded (a template
  // that names itself, or a cycle) raises EInvalidOperation.
  void SetParentReport(const String& Value);
  TqelDataSet* GetDataSet() const { return dataSet_.Get(); }
  void SetDataSet(TqelDataSet* Value);
  String GetDataSetName() const { return dataSet_.GetName(); }
  // Resolved among the datasets no other report owns.
  void SetDataSetName(const String& Value);
  bool IsDotMatrixReport() const { return dotMatrixReport_; }
  void SetDotMatrixReport(bool Value) { dotMatrixReport_ = Value; }
  const String& GetIniFile() const { return iniFile_; }
  void SetIniFile(const String& Value) { iniFile_ = Value; }
  bool IsOldStyleProgress() const { return oldStyleProgress_; }
  void SetOldStyleProgress(bool Value) { oldStyleProgress_ = Value; }
  TqelCustomPreview* GetPreview() const { return preview_; }
  // A control attached gets the report and its prepared pages and is initialised; nil detaches
  // the one attached.
  void SetPreview(TqelCustomPreview* Value);
  const String& GetScriptLanguage() const { return scriptLanguage_; }
  void SetScriptLanguage(const String& Value) { scriptLanguage_ = Value; }
  TStrings* GetScriptText() const { return scriptText_.get(); }
  void SetScriptText(TStrings* Value) { scriptText_->Assign(Value); }
  bool IsShowProgress() const { return showProgress_; }
  void SetShowProgress(bool Value) { showProgress_ = Value; }
  bool IsStoreInDFM() const { return storeInDFM_; }
  void SetStoreInDFM(bool Value) { storeInDFM_ = Value; }
  const TqelNotifyEvent& GetOnRunDialogs() const { return onRunDialogs_; }
  void SetOnRunDialogs(const TqelNotifyEvent& Value) { onRunDialogs_ = Value; }
  const TqelNotifyEvent& GetOnStartReport() const { return onStartReport_; }
  void SetOnStartReport(const TqelNotifyEvent& Value) { onStartReport_ = Value; }
  const TqelNotifyEvent& GetOnStopReport() const { return onStopReport_; }
  void SetOnStopReport(const TqelNotifyEvent& Value) { onStopReport_ = Value; }

  // ---- building and showing ----
  // Builds and shows: the preview first and the build 50 ms later from the message loop, or,
  // with OldStyleProgress, the build first and the preview only after a build without errors.
  void ShowReport(bool ClearLastReport = true);
  // Builds into the prepared pages; true when pages were built without errors. The design is
  // saved before and restored after the build (EngineOptions.RestoreAfterBuild), errors are
  // shown once at the end. A report that is building refuses a second build (EInvalidOperation).
  bool BuildReport(bool ClearLastReport);
  // Shows the prepared pages in Preview; without one, in the preview window (EInvalidOperation
  // while the program has none).
  void ShowPreparedPages();
  // The preview window this report opened, while it is open.
  IqelPreviewWindow* GetPreviewForm() const { return previewForm_; }
  bool IsBuilding() const { return building_; }
  // The report's child at Index (its pages, the data page first) and how many there are.
  TqelComponent* Pages(Integer Index) const;
  Integer PagesCount() const { return static_cast<Integer>(GetObjects().size()); }
  // The dataset of the dataset list whose UserName is Alias (ignoring case), or nullptr.
  TqelDataSet* GetDataset(const String& Alias) const;
  // Registry-backed settings when IniFile begins with "\Software\", an ini file otherwise; the
  // caller frees it.
  TCustomIniFile* GetIniFileObject() const;
  // The printer PrintOptions.Printer names becomes the current one, when it is installed.
  void SelectPrinter();
  bool IsTerminated() const { return terminated_; }
  // True also stops the report script at its next statement.
  void SetTerminated(bool Value);

  // ---- progress (nothing at all in EngineOptions.ThreadSafeMode) ----
  virtual void DoProgressStart(TqelProgressType ProgressType);
  virtual void DoProgress(TqelProgressType ProgressType, Integer Progress);
  virtual void DoProgressStop(TqelProgressType ProgressType);
  // ---- the progress window (report/qelWindows.h) ----
  // Text in the progress window of an old-style build that runs.
  void SetProgressMessage(const String& Text);
  // The progress window while a build, print or export shows one.
  TqelProgress* GetProgressWindow() const { return progressWindow_.get(); }

  // ---- expressions ----
  // What a caller that evaluates the same text again and again keeps of its lookup between the
  // evaluations (one hint for one text): texts evaluate the same names on every row.
  struct TNameHint {
    const TqelNameLookup* Lookup = nullptr;
    uint64_t Generation = 0;
  };
  // The value of Expression: a name looked up directly (through Hint when given), anything else
  // through the expression cache in Scope (the report script when nullptr). An error goes to
  // Errors (prefixed with CurrentObjectName) and is raised.
  Variant Calc(const String& Expression, TznScript* Scope = nullptr, TNameHint* Hint = nullptr);
  // The value of a name: a dataset field, a system variable, OnGetValue, a report variable
  // (evaluated when it holds a one-line text), a global variable, a variable of the report
  // script. False when no source knows it.
  bool DoGetValue(const String& Name, Variant& Value, TNameHint* Hint = nullptr);
  // Whether Name is a dataset field or a system variable (through Hint when given): reading it
  // runs no script and changes nothing.
  bool IsPlainName(const String& Name, TNameHint* Hint = nullptr);
  // Changes whenever a name may be found otherwise than before (datasets or system variables
  // renamed, added or taken away): what was concluded from names holds while it stays.
  uint64_t GetNamesGeneration();
  TStrings* GetSystemVariableNames() const { return systemVariableNames_.get(); }
  TqelCustomEngine* GetEngine() const { return engine_.get(); }
  TqelCustomPreviewPages* GetPreviewPages() const { return previewPages_.get(); }
  // The text layout the report's text objects share.
  TqelDrawText* GetDrawText() const { return drawText_.get(); }
  TqelExpressionCache* GetExpressionCache() const { return expressionCache_.get(); }

  // ---- scripts ----
  TznScript* GetScript() const { return script_.get(); }
  // Declares the report's objects, the report, engine, outline, Value and the report functions
  // to the report script and compiles ScriptText; a compile error goes to Errors.
  bool PrepareScript();
  // Runs the script procedure ProcName with the object (as its handle), while the engine runs or
  // when RunAlways; a name that is no procedure does nothing.
  void DoNotifyEvent(TObject* Obj, const String& ProcName, bool RunAlways = false);
  // The same with an array of arguments, whose var parameters come back in Params.
  void DoParamEvent(const String& ProcName, Variant& Params, bool RunAlways = false);
  // The host's event, then the object's OnBeforePrint / OnAfterPrint procedure.
  void DoBeforePrint(TqelReportComponent* Obj);
  void DoAfterPrint(TqelReportComponent* Obj);
  // The object's OnPreviewClick procedure (View, Button, Shift, Modified), then the host's
  // OnClickObject, both with the same Modified.
  void DoPreviewClick(TqelReportComponent* View, TMouseButton Button, TShiftState Shift, bool& Modified);
  // The script variable "Value".
  void SetScriptValue(const Variant& Value);

  // ---- storage ----
  // Report XML with the password shifted by 10; a load keeps the application's settings and
  // asks for the password of a protected design (a wrong one leaves the report empty).
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream, bool SaveChildren = true, bool SaveDefaultValues = false) override;
  // Clears the report and loads the file when it exists (or raises when ExceptionIfNotFound);
  // whether the file existed.
  bool LoadFromFile(const String& AFileName, bool ExceptionIfNotFound = false);
  void SaveToFile(const String& AFileName);
  const String& GetFileName() const { return fileName_; }
  // True for an empty password or the one remembered; else asks in the password window (a
  // window that cannot be shown answers false, its error collected).
  bool CheckPassword();
  // A report without a data page gets one, named "Data", as its first child, and its datasets
  // and databases move onto it.
  void EnsureDataPage();
  TqelReport* GetParentReportObject() const { return parentReportObject_.get(); }
  bool IsReloadingAfterBuild() const { return reloadingAfterBuild_; }

  // ---- events ----
  const TqelBeforePrintEvent& GetOnAfterPrint() const { return onAfterPrint_; }
  void SetOnAfterPrint(const TqelBeforePrintEvent& Value) { onAfterPrint_ = Value; }
  const TqelBeforePrintEvent& GetOnBeforePrint() const { return onBeforePrint_; }
  void SetOnBeforePrint(const TqelBeforePrintEvent& Value) { onBeforePrint_ = Value; }
  const TNotifyEvent& GetOnBeforeConnect() const { return onBeforeConnect_; }
  void SetOnBeforeConnect(const TNotifyEvent& Value) { onBeforeConnect_ = Value; }
  const TNotifyEvent& GetOnBeginDoc() const { return onBeginDoc_; }
  void SetOnBeginDoc(const TNotifyEvent& Value) { onBeginDoc_ = Value; }
  const TNotifyEvent& GetOnEndDoc() const { return onEndDoc_; }
  void SetOnEndDoc(const TNotifyEvent& Value) { onEndDoc_ = Value; }
  const TNotifyEvent& GetOnPreview() const { return onPreview_; }
  void SetOnPreview(const TNotifyEvent& Value) { onPreview_ = Value; }
  const TNotifyEvent& GetOnPrintReport() const { return onPrintReport_; }
  void SetOnPrintReport(const TNotifyEvent& Value) { onPrintReport_ = Value; }
  const TNotifyEvent& GetOnAfterPrintReport() const { return onAfterPrintReport_; }
  void SetOnAfterPrintReport(const TNotifyEvent& Value) { onAfterPrintReport_ = Value; }
  const TNotifyEvent& GetOnClosePreview() const { return onClosePreview_; }
  void SetOnClosePreview(const TNotifyEvent& Value) { onClosePreview_ = Value; }
  const TqelClickObjectEvent& GetOnClickObject() const { return onClickObject_; }
  void SetOnClickObject(const TqelClickObjectEvent& Value) { onClickObject_ = Value; }
  const TqelGetValueEvent& GetOnGetValue() const { return onGetValue_; }
  void SetOnGetValue(const TqelGetValueEvent& Value) { onGetValue_ = Value; }
  const TqelManualBuildEvent& GetOnManualBuild() const { return onManualBuild_; }
  void SetOnManualBuild(const TqelManualBuildEvent& Value) { onManualBuild_ = Value; }
  const TqelProgressEvent& GetOnProgressStart() const { return onProgressStart_; }
  void SetOnProgressStart(const TqelProgressEvent& Value) { onProgressStart_ = Value; }
  const TqelProgressEvent& GetOnProgress() const { return onProgress_; }
  void SetOnProgress(const TqelProgressEvent& Value) { onProgress_ = Value; }
  const TqelProgressEvent& GetOnProgressStop() const { return onProgressStop_; }
  void SetOnProgressStop(const TqelProgressEvent& Value) { onProgressStop_ = Value; }
  const TqelLoadTemplateEvent& GetOnLoadTemplate() const { return onLoadTemplate_; }
  void SetOnLoadTemplate(const TqelLoadTemplateEvent& Value) { onLoadTemplate_ = Value; }
  const TqelMouseOverObjectEvent& GetOnMouseOverObject() const { return onMouseOverObject_; }
  void SetOnMouseOverObject(const TqelMouseOverObjectEvent& Value) { onMouseOverObject_ = Value; }
  const TqelPrintPageEvent& GetOnPrintPage() const { return onPrintPage_; }
  void SetOnPrintPage(const TqelPrintPageEvent& Value) { onPrintPage_ = Value; }
  const TqelUserFunctionEvent& GetOnUserFunction() const { return onUserFunction_; }
  void SetOnUserFunction(const TqelUserFunctionEvent& Value) { onUserFunction_ = Value; }

protected:
  // A dataset that goes away leaves the dataset list; a preview that goes away is forgotten.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The dataset list, the variables and the styles: "Datasets", "Variables" and "Style" (not
  // written while StoreInDFM is off).
  void DefineProperties(TFiler* Filer) override;
  // A form description holds the report's objects only while StoreInDFM is on.
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;

private:
  void BuildTimerFired(TObject* Sender);
  // The own dataset and the dataset list hear of a freed dataset through the report's one
  // notification: a dataset the own reference let go of stays heard while the list holds it.
  void KeepListedDataSetHeard(TqelDataSet* Former);
  // A form description's reference to an object of this report found by name.
  void AncestorNotFound(TReader* Reader, const String& ComponentName, TClass ComponentClass, TComponent*& Component);
  // Steps of BuildReport.
  void CheckDataSets();
  bool RunBuild();
  // "The following error(s) have occured:" and the errors, as NewSilentMode says.
  void ShowErrors();
  // Script functions: Get, Set and IIF.
  Variant ScriptGet(const String& Name);
  Variant ScriptIIF(const Variant& Params);
  // What Name stands for among the fields and system variables, looked up once.
  const TqelNameLookup& LookUpName(const String& Name, TNameHint* Hint);
  TqelNameLookup ResolveName(const String& Name) const;
  void SystemVariableNamesChanged(TObject* Sender);
  bool FindFieldValue(const TqelNameLookup& Lookup, Variant& Value);
  // The system variable of that index; false for -1.
  bool FindSystemVariable(Integer Index, Variant& Value);
  bool FindVariable(const String& Name, Variant& Value);
  // Adds Error, prefixed with CurrentObjectName, to Errors and raises it.
  [[noreturn]] void RaiseExpressionError(const String& Error);
  // Every object of the report and the report itself marked inherited, or not.
  void MarkAncestors(bool Value);
  void LoadTemplate(const String& Name);

  TqelReportDataSets* dataSets_;
  TqelVariables* variables_;
  TqelStyles* styles_;
  TqelEngineOptions* engineOptions_;
  TqelPreviewOptions* previewOptions_;
  TqelPrintOptions* printOptions_;
  TqelReportOptions* reportOptions_;
  TStringList* errors_;
  String currentObjectName_;
  TqelXMLSerializer* xmlSerializer_ = nullptr;

  std::unique_ptr<TznScript> script_;
  std::unique_ptr<TTimer> buildTimer_;
  String iniFile_ = "\\Software\\Ostrel";
  std::unique_ptr<TStringList> scriptText_;
  std::unique_ptr<TqelExpressionCache> expressionCache_;
  std::unique_ptr<TStringList> systemVariableNames_;
  std::unique_ptr<TqelNameLookups> nameLookups_;
  std::unique_ptr<TqelCustomEngine> engine_;
  std::unique_ptr<TqelCustomPreviewPages> previewPages_;
  std::unique_ptr<TqelDrawText> drawText_;
  std::unique_ptr<TqelReport> parentReportObject_;
  String parentReport_;
  TqelDataSetRef dataSet_;
  bool dotMatrixReport_ = false;
  bool oldStyleProgress_ = false;
  TqelCustomPreview* preview_ = nullptr;
  IqelPreviewWindow* previewForm_ = nullptr;
  String scriptLanguage_ = "PascalScript";
  bool showProgress_ = true;
  bool storeInDFM_ = true;
  TqelNotifyEvent onRunDialogs_, onStartReport_, onStopReport_;
  TqelBeforePrintEvent onAfterPrint_, onBeforePrint_;
  TNotifyEvent onBeforeConnect_, onBeginDoc_, onEndDoc_, onPreview_, onPrintReport_, onAfterPrintReport_,
      onClosePreview_;
  TqelClickObjectEvent onClickObject_;
  TqelGetValueEvent onGetValue_;
  TqelManualBuildEvent onManualBuild_;
  TqelProgressEvent onProgressStart_, onProgress_, onProgressStop_;
  TqelLoadTemplateEvent onLoadTemplate_;
  TqelMouseOverObjectEvent onMouseOverObject_;
  TqelPrintPageEvent onPrintPage_;
  TqelUserFunctionEvent onUserFunction_;
  String fileName_;
  bool terminated_ = false;
  bool building_ = false;
  bool reloadingAfterBuild_ = false;
  // While a build's design is reloaded: the template the design was built with, taken once by the
  // reload in place of the template's file (and, through it, the templates it was derived from).
  TqelReport* builtTemplate_ = nullptr;
  Integer valueDepth_ = 0;
  TznCustomVariable* valueVariable_ = nullptr;
  // ---- the progress window ----
  // Whether progress of that type shows in a progress window of the report's own.
  bool IsProgressWindowUsed(TqelProgressType ProgressType) const;
  std::unique_ptr<TqelProgress> progressWindow_;
};
