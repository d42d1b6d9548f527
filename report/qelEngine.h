#pragma once
// The report engine: turns a report's design (pages holding bands, bands holding printable
// objects) into prepared pages.
//
// A run prepares the bands of every page (sorted by position and connected into groups, headers,
// footers and master/detail levels), walks the report's dataset, its pages and their datasets,
// and prints band after band at CurY: each band is evaluated and stretched, tested against the
// space left, placed and handed to the prepared pages. Headers that repeat on every page wait in
// the header list; keep blocks move whole to the next page when they do not fit there.
//
// Vertical bands run across the page from left to right: the objects of a horizontal band that
// lie inside a vertical band become that band's cells, and the horizontal band then prints as a
// row of a grid whose columns come from the vertical bands' rows, like a cross table. A row
// wider than the page goes on at the same height on the following pages.
//
// Sources by concern: qelEngine.cpp (the run, pages and columns), qelEngineBands.cpp (showing,
// stretching, shifting, keeping and splitting one band), qelEngineGroups.cpp (connecting bands,
// data bands, groups, drill-down and outline entries), qelEngineSubreports.cpp (subreports beside
// their band or printed into it), qelEngineVerticalBands.cpp (rows of cells and vertical bands).

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "report/qelClassAggregates.h"
#include "report/qelClassReport.h"

class TqelDataBand;
class TqelGroupHeader;
class TqelNullBand;

// One band to reprint at the top of every new page and column.
struct TqelHeaderListItem {
  // The band to reprint; nullptr keeps the place of an absent page header or report title.
  TqelBand* ReprintBand = nullptr;
  // The engine's BaseX when the item was added.
  double ReprintX = 0;
  // Added while a keep block was open: not reprinted when that block moves to a new page.
  bool AddedInKeep = false;
};

class TqelHeaderList {
public:
  void Clear() { items_.clear(); }
  Integer GetCount() const { return static_cast<Integer>(items_.size()); }
  TqelHeaderListItem& GetItems(Integer Index) { return items_[size_t(Index)]; }
  void Add(TqelBand* Band, bool AddedInKeep, double X);
  // Removes the first item of that band; nothing when there is none.
  void Remove(TqelBand* Band);
  // The keep block is closed: what was added in it is reprinted on every new page from now on.
  void KeepClosed();

private:
  std::vector<TqelHeaderListItem> items_;
};

// Where the rows of one run of a data band stand.
struct TqelDataRowState {
  // A row has been printed (the header with it).
  bool Printed = false;
  // The top of the last row printed.
  double RowStartY = 0;
  // Where the last row starts: a kept footer takes it along when it starts on that page.
  Integer FooterKeepPage = -1;
  Integer FooterKeepPosition = 0;
  // Where the current line of columns starts on the output page, and the outline's last item and
  // the last anchor before it: what the line made moves with it when it goes to the next page.
  Integer ColumnBlockPosition = 0;
  TqelXMLItem* ColumnOutline = nullptr;
  Integer ColumnAnchors = -1;
};

// The rows one loop of a run walks: the report's, a page's or a data band's dataset, read from its
// holder. A handler of the program may free that dataset while the loop runs; the holder hears of
// it and forgets it. Every step therefore reads the holder's dataset again, and once it is no
// longer the one the loop began over, the build stops with "DataSet %s is not connected to data"
// instead of reaching a dataset that may be gone.
class TqelHeldRows {
public:
  explicit TqelHeldRows(std::function<TqelDataSet*()> ReadHolder);
  // Whether the holder had a dataset when the loop began.
  explicit operator bool() const { return dataSet_ != nullptr; }
  void First();
  bool Eof();
  void Next();
  // Moves one row back; false when the dataset cannot go back. Rows no longer held raise.
  bool TryPrior();

private:
  TqelDataSet* Rows() const;

  std::function<TqelDataSet*()> readHolder_;
  TqelDataSet* dataSet_;
  String name_;
};

class TqelEngine : public TqelCustomEngine {
  VCL_DECLARE_CLASS(TqelEngine, TqelCustomEngine)
public:
  explicit TqelEngine(TqelReport* AReport);
  ~TqelEngine() override;

  using TqelCustomEngine::SetCurColumn;

  // ---- the abstract engine's operations ----
  bool Run() override;
  void FinishPage() override;
  void NewColumn() override;
  void NewPage() override;
  void ShowBand(TqelBand* Band) override;
  void ShowBandOfClass(TClass BandClass) override;
  double PageHeadersHeight() override;
  double PageFootersHeight() override;
  double FreeSpace() override;
  Variant GetAggregateValue(const String& Name, const String& Expression, TqelBand* Band, Integer Flags) override;

  // ---- state others read ----
  TqelHeaderList* GetHeaderList() { return &headerList_; }
  TqelBand* GetCurBand() const { return curBand_; }
  TqelReportPage* GetCurPage() const { return curPage_; }
  double GetBaseX() const { return baseX_; }
  double GetColumnTopY() const { return columnTopY_; }
  bool IsInKeep() const { return inKeep_; }
  TqelAggregateList* GetAggregates() { return &aggregates_; }
  // The dataset a data band runs over: its own, else its row-count dataset when RowCount is
  // positive, else none.
  static TqelDataSet* DataSetOf(TqelBand* Band);

  // ---- one band (qelEngineBands.cpp) ----
  // Prints one band without its child bands.
  void ShowBandCore(TqelBand* Band);
  // Evaluates the band's objects and sizes them and the band; UnstretchBand puts the design back.
  void StretchBand(TqelBand* Band);
  void UnstretchBand(TqelBand* Band);
  // Deletes the objects added to the band for one print (those past its SavedObjectCount).
  void DeleteTemporaryObjects(TqelBand* Band);
  // Opens a keep block at Position (0: the objects now on the output page); EndKeep closes the
  // block Band opened.
  void StartKeep(TqelBand* Band, Integer Position = 0);
  void EndKeep(TqelBand* Band);
  // Prints a band that does not fit in parts, page after page.
  void SplitBand(TqelBand* Band);
  // The column of the next row of a multi-column data band, and the move after each row.
  void SetCurColumn(TqelDataBand* Band, Integer Column);
  void AdvanceDataColumn(TqelDataBand* Band, const TqelDataRowState& State);

  // ---- subreports (qelEngineSubreports.cpp) ----
  // Runs the subreports of a band just output at the band's place; the output continues below
  // the one that reached furthest.
  void ShowSubreports(TqelBand* Band);
  // Runs the band's PrintOnParent subreports and merges what they print into the band.
  void PrintSubreportsOnParent(TqelBand* Band);

  // ---- data bands and groups (qelEngineGroups.cpp) ----
  // Owner: a report page (its top-level bands) or a data band (its details).
  void RunDataBands(TqelComponent* Owner);
  bool HasDetailData(TqelComponent* Owner, bool PrintIfDetailEmpty);

  // ---- vertical bands (qelEngineVerticalBands.cpp) ----
  // Builds the row of cells of a horizontal band that holds vertical cells: the vertical bands
  // run, and each shown one adds copies of its cells to the band.
  void PrepareVerticalBands(TqelBand* Band);
  // Owner: a report page (its top-level vertical bands) or a vertical data band (its details).
  void RunVerticalBands(TqelComponent* Owner);
  // Shows a vertical band as the next column of the row of cells being built.
  void ShowVerticalBand(TqelBand* Band);
  // Outputs the row of cells: the part that fits on the page here, the rest at the same height on
  // the following pages.
  void OutputAcrossPages(TqelBand* Band);
  void AddToVerticalHeaderList(TqelBand* Band);
  void RemoveFromVerticalHeaderList(TqelBand* Band);
  // Where a new page of the row of cells begins: indexes into the band's objects, the first 0,
  // the last the object count.
  const std::vector<Integer>& GetVPageBreaks() const { return vPageBreaks_; }

private:
  // ---- the run (qelEngine.cpp) ----
  bool InitializeRun();
  void CheckDataSets();
  bool RunDialogs();
  void FinalizeRun();
  void RunReportPages();
  void RunAllPages();
  void RunPage();
  void RunPageBody();
  void ShowPageObjects();
  void SetEndlessPageSize();
  void InitPage();
  void StartPage();
  void ReprintHeaders();
  void ReprintHeader(TqelHeaderListItem& Item);
  void ShowColumnFooter();
  void ShowFooterBand(TqelBand* Band);
  // Stretches the band and, when it is visible and Append is set, places it at (X, CurY) without
  // the fit test; whether it was visible.
  bool OutputBand(TqelBand* Band, double X, bool Append);
  // The bands a page or a data band runs: its top-level master bands or its details.
  static std::vector<TqelBand*> BandsToRun(TqelComponent* Owner);
  void StartColumn();
  // How far right of the page's first column the column starts.
  double ColumnOffset(Integer Column) const;
  void AddPageOutline();
  TqelBand* FindBand(TClass BandClass) const;
  double ChainHeight(TqelBand* Band) const;
  // ---- band preparation ----
  void PrepareBands(bool Vertical);
  std::vector<TqelBand*> SortedBands(bool Vertical);
  void ReportBand(const char* TextKey, TqelBand* Band);
  // ---- connecting (qelEngineGroups.cpp) ----
  void ConnectGroups(std::vector<TqelBand*>& List);
  void ConnectHeadersFooters(std::vector<TqelBand*>& List);
  void ConnectMasterDetail(std::vector<TqelBand*>& List, TList* TopLevel);
  void CollectDetails(TqelDataBand* Master, std::vector<TqelBand*>& List, size_t From);
  // ---- data bands and groups ----
  void RunDataBand(TqelDataBand* Band, double& RowStartY);
  void ShowDataRow(TqelDataBand* Band, TqelDataRowState& State, TqelHeldRows& Rows);
  void ShowDataFooter(TqelDataBand* Band, const TqelDataRowState& State);
  // Closes a partly filled line of columns.
  void CloseColumns(TqelDataBand* Band, const TqelDataRowState& State);
  void InitGroups(TqelDataBand* Band, size_t FromLevel, bool FirstTime);
  void CheckGroups(TqelDataBand* Band, TqelDataRowState& State, TqelHeldRows& Rows);
  void ShowGroupFooters(TqelDataBand* Band, size_t FromLevel);
  void ApplyDrillDown(TqelDataBand* Band);
  std::vector<TqelGroupHeader*> GroupChain(TqelDataBand* Band) const;
  void AddToHeaderList(TqelBand* Band);
  void RemoveFromHeaderList(TqelBand* Band);
  void AddBandOutline(TqelBand* Band);
  void OutlineUp(TqelBand* Band);
  void ResetSuppressedValues(TqelBand* Band);
  void SetLine(Integer Line, Integer LineThrough);
  Variant CalcFor(TqelComponent* Object, const String& Expression);
  // ---- one band (qelEngineBands.cpp) ----
  // Stretches, fits and outputs the band, whole or split over pages; whether it was output.
  bool PrintBand(TqelBand* Band, bool MultiColumn);
  void PlaceBand(TqelBand* Band, bool MultiColumn);
  // Where the band's left goes: a column of a multi-column band keeps its column offset.
  double PlacedLeft(TqelBand* Band, bool MultiColumn) const;
  bool IsFitTested(TqelBand* Band, bool MultiColumn) const;
  void FitOrMove(TqelBand* Band);
  // NewColumn for a band that did not fit, with the band's Overflow set meanwhile.
  void OverflowToNewColumn(TqelBand* Band);
  void StretchObjects(TqelBand* Band);
  // Whether the band's texts need not be read in this pass: the first of two passes, whose pages
  // are dropped unseen, asks of the band only where it goes and how tall it is.
  bool IsLaidOutUnread(TqelBand* Band) const;
  // Whether every object of Band is a text that cannot grow, that nothing names and that only
  // reads; a yes is kept for the band (asked on every row) until a print setting changes, the
  // report's names stand for something else or one of the texts gets other lines.
  bool AreTextsPlain(TqelBand* Band, TqelReport* Report) const;
  // The text objects whose names the report's script, or any text or highlight condition,
  // spells out: what they read may be read again by name, so they are always read.
  void CollectNamedTexts();
  void SizeBand(TqelBand* Band);
  void BuildShiftTree(TqelBand* Band);
  // Moves the shift children of Parent as their shift modes say, Growth holding how much each
  // object grew.
  void ShiftObjects(TqelReportComponent* Parent, std::unordered_map<TqelComponent*, double>& Growth, double Amount);
  // Cuts the open keep block off the page and moves it, with its outline items and anchors, to
  // a new one.
  void MoveKeepToNewPage();
  // ---- vertical bands ----
  // Moves the objects of the page's horizontal bands that lie inside a vertical band into it as
  // its cells, and marks the bands that have cells.
  void CollectVerticalCells();
  // Evaluates the band, builds its row of cells and makes it the band being filled.
  void StartRowOfCells(TqelBand* Band);
  // Copies the cells of the vertical band that belong to the row being built into it, at CurX.
  void AddCellsOf(TqelBand* Band);
  // The band whose cells are copied in is left as it is; its objects are only sized.
  bool IsFillingCells(TqelBand* Band) const { return Band == cellsBand_; }
  void RunVerticalBand(TqelDataBand* Band);
  // A vertical band wider than the rest of the page starts a new page of the row, at its left
  // the vertical headers again; on a page of endless width the page grows instead.
  void MakeRoomFor(TqelBand* Band);
  // Goes on to the next page of a row of cells, which may exist already.
  void ContinueOnNextPage();
  // ---- subreports ----
  // Runs the data bands of the subreport's page at the current place; a page already running
  // (a subreport that holds itself, directly or through others) is refused.
  void RunSubreportPage(TqelSubreport* Subreport);
  // A copy of the band, with its objects, at the current place in the inline host.
  void CopyIntoInlineHost(TqelBand* Band, bool MultiColumn);
  // Gives the band back All, its objects in their order, after parts of them were taken out.
  static void RestoreObjects(TqelBand* Band, const std::vector<TqelComponent*>& All);
  // Moves the waiting objects that fit above Free into the band; whether any did.
  bool PlaceSplitPart(TqelBand* Band, std::vector<TqelComponent*>& Waiting,
                      std::unordered_map<TqelComponent*, double>& Remaining, double Free);
  // The waiting objects move up by By; stretchable ones take their remaining height.
  static void MoveUp(std::vector<TqelComponent*>& Waiting, std::unordered_map<TqelComponent*, double>& Remaining,
                     double By);

  TqelHeaderList headerList_;
  TqelAggregateList aggregates_;
  TqelBand* curBand_ = nullptr;
  TqelReportPage* curPage_ = nullptr;
  // The current page's column and page footers, which every row's fit test measures: looked for
  // again on another page or after any report object changed its parent.
  struct TPageFooters {
    const TqelReportPage* Page = nullptr;
    uint64_t FoundAt = 0;
    std::array<TqelBand*, 2> Bands{};
  } pageFooters_;
  double baseX_ = 0;
  double columnTopY_ = 0;
  bool isFirstPage_ = false;
  bool isLastPage_ = false;
  bool inSummary_ = false;
  bool inHeaderReprint_ = false;
  bool noHeaderReprint_ = false;
  bool firstRowOfPage_ = false;
  // Until the first report page of the pass is initialised, which sets where the pass's page
  // numbers count from.
  bool firstPageOfPass_ = false;
  // The current column's footer is printed: a page closed again (the summary moving on to a new
  // page closes the last one twice) does not print it twice.
  bool columnFooterShown_ = false;
  TqelBand* newPageBand_ = nullptr;
  std::set<const TqelComponent*> namedTexts_;
  // A band AreTextsPlain said yes to: the versions it said it for and each text's lines with
  // their change count then.
  struct TPlainTexts {
    uint64_t SettingsVersion = 0;
    uint64_t NamesGeneration = 0;
    std::vector<std::pair<const TWideStrings*, uint64_t>> Lines;
  };
  mutable std::unordered_map<const TqelBand*, TPlainTexts> plainTexts_;
  // ---- the keep block ----
  bool inKeep_ = false;
  TqelBand* keepBand_ = nullptr;
  Integer keepPosition_ = 0;
  TqelXMLItem* keepOutline_ = nullptr;
  Integer keepAnchors_ = 0;
  bool inKeepFooter_ = false;
  // ---- vertical bands ----
  // The horizontal band whose row of cells is being built and output.
  TqelBand* cellsBand_ = nullptr;
  std::vector<TqelBand*> vHeaderList_;
  std::vector<Integer> vPageBreaks_;
  // Set while the vertical header list is shown again at the left of a new page of a row, and
  // while a row goes on over pages: neither starts another page.
  bool inVHeaderReprint_ = false;
  // The vertical band whose cells are being made.
  TqelBand* curVBand_ = nullptr;
  bool outputAcrossPages_ = false;
  // ---- subreports ----
  // The hidden band that collects what a PrintOnParent subreport prints.
  std::unique_ptr<TqelNullBand> inlineHost_;
  std::set<TqelReportPage*> runningSubreportPages_;
};

// The engine's unit installs the engine and the prepared pages every report makes.
extern TUnit qelEngineUnit;
