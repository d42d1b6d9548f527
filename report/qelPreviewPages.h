#pragma once
// Prepared pages: what a report build produces, kept as one XML document whose root is
// "preparedreport".
//
// When the engine first outputs a design page, a copy of the page and of every object shown in
// prepared pages is kept as a source page. Each object the engine then places is stored as a
// short element named by the alias of its source copy (the dictionary maps "m12" to
// "Page0.Memo3"), carrying only the attributes in which it differs from that copy. Objects
// without a source copy are stored under their class name with their full attribute text.
//
// The document also keeps the outline (bookmark tree), the anchors hyperlinks jump to, the
// logical page numbers and the picture cache. Pages beyond the second may be parked in the XML
// layer's temporary file once the estimate of what was stored passes EngineOptions.MaxMemSize.
//
// Pages are re-created as live page objects for drawing; the most recent PagesInCache of them
// are kept. A prepared-report file is outside data: elements it holds that name no source page,
// no alias of the dictionary and no report object class are skipped when it is read, and each
// kind of problem is reported once in the report's Errors.

#include <map>
#include <unordered_map>
#include <memory>
#include <vector>

#include "report/qelClassReport.h"
#include "report/qelXML.h"

class TqelAttributePlan;

class TqelGroupHeader;
class TqelPictureView;
class TqelView;
class TqelXMLSerializer;

// Aliases of source copies ("m12", "b3") and the source names they stand for ("Page0.Memo3").
class TqelDictionary : public TObject {
  VCL_DECLARE_CLASS(TqelDictionary, TObject)
public:
  void Clear();
  void Add(const String& Alias, const String& SourceName, TqelComponent* Object);
  // Prefix + the first free number counted up from the highest taken probe of 10000, 5000,
  // 2500 ... 2 (from 1 when none is taken); aliases ignore case.
  String NewAlias(const String& Prefix) const;
  void AddWithNewAlias(const String& Prefix, const String& SourceName, String& Alias, TqelComponent* Object);
  // The source copy of Alias, nullptr when the alias is unknown.
  TqelComponent* ObjectOf(const String& Alias) const;
  // "" when the alias is unknown.
  String SourceNameOf(const String& Alias) const;
  bool HasAlias(const String& Alias) const;
  // The aliases in sorted order (ignoring case), as the document stores them.
  std::vector<String> GetAliases() const;

private:
  struct TSource {
    String Name;
    TqelComponent* Object;
  };
  struct TAliasLess {
    bool operator()(const String& A, const String& B) const;
  };
  // The entry of Alias in sources_, nullptr when there is none.
  const TSource* SourceOf(const String& Alias) const;

  std::map<String, size_t, TAliasLess> aliases_;
  std::vector<TSource> sources_;
  // Every spelling looked up so far with the entry it found (kNoSource for none): pages name
  // their elements by the very aliases made here, and so are mostly found without comparing
  // names letter by letter. Emptied whenever an alias is added.
  mutable std::unordered_map<String, size_t> spellings_;
};

// The pictures of a prepared report: stream k (1-based) is the picture of ImageIndex k.
class TqelPictureCache : public TObject {
  VCL_DECLARE_CLASS(TqelPictureCache, TObject)
public:
  void Clear();
  Integer GetCount() const { return static_cast<Integer>(streams_.size()); }
  TMemoryStream* GetStream(Integer Index) const { return streams_[size_t(Index)].get(); }
  // A new empty stream at the end of the list.
  TMemoryStream* AddStream();
  // One "item" child per stream, in order, with the attribute "stream" in hexadecimal.
  void SaveToXML(TqelXMLItem* Item);
  // The streams of Item's children, in order; a child whose "stream" is no hexadecimal text
  // adds an empty stream, so the indexes of the others stay.
  void LoadFromXML(TqelXMLItem* Item);
  // The view's graphic saved in its own format as the next picture, whose number becomes the
  // view's ImageIndex; ImageIndex 0 for a view without a picture. A graphic that cannot save
  // itself raises and adds nothing.
  void AddPicture(TqelPictureView* View);
  // The view's picture loaded from the stream of its ImageIndex; cleared when there is none.
  void GetPicture(TqelPictureView* View);

private:
  std::vector<std::unique_ptr<TMemoryStream>> streams_;
};

// What the prepared pages ask of an export filter; the filters themselves are the application's.
class TqelCustomExportFilter : public TComponent {
  VCL_DECLARE_CLASS(TqelCustomExportFilter, TComponent)
public:
  using TComponent::TComponent;
  // The filter's own dialog, asked when ShowDialog is set: mrOk goes on.
  virtual TModalResult ShowModal() = 0;
  // False: nothing is exported.
  virtual bool Start() = 0;
  virtual void StartPage(TqelReportPage* Page, Integer Index) = 0;
  // A band of the page, then each object on it.
  virtual void ExportObject(TqelComponent* Object) = 0;
  virtual void FinishPage(TqelReportPage* Page, Integer Index) = 0;
  // Also after an error.
  virtual void Finish() = 0;

  TqelReport* GetReport() const { return report_; }
  void SetReport(TqelReport* Value) { report_ = Value; }
  bool IsShowDialog() const { return showDialog_; }
  void SetShowDialog(bool Value) { showDialog_ = Value; }
  // Only the page the preview shows.
  bool IsCurrentPage() const { return currentPage_; }
  void SetCurrentPage(bool Value) { currentPage_ = Value; }
  // "1,3,5-12"; empty: every page.
  const String& GetPageNumbers() const { return pageNumbers_; }
  void SetPageNumbers(const String& Value) { pageNumbers_ = Value; }
  bool IsShowProgress() const { return showProgress_; }
  void SetShowProgress(bool Value) { showProgress_ = Value; }
  // Page headers only on the first page, page footers only on the last.
  bool IsSuppressPageHeadersFooters() const { return suppressPageHeadersFooters_; }
  void SetSuppressPageHeadersFooters(bool Value) { suppressPageHeadersFooters_ = Value; }

private:
  TqelReport* report_ = nullptr;
  bool showDialog_ = false;
  bool currentPage_ = false;
  String pageNumbers_;
  bool showProgress_ = false;
  bool suppressPageHeadersFooters_ = false;
};

class TqelPreviewPages;

// The bookmark tree: "item" elements with "text", "page" and "top" under "outline".
class TqelOutline : public TqelCustomOutline {
  VCL_DECLARE_CLASS(TqelOutline, TqelCustomOutline)
public:
  explicit TqelOutline(TqelPreviewPages* APreviewPages);

  // A new item (page := OutputPage) under the current one, which it becomes.
  void AddItem(const String& Text, Integer Top) override;
  void LevelRoot() override;
  // One level up, never above the root.
  void LevelUp() override;
  // Children of the current item; 0 before LevelRoot.
  Integer EntryCount() override;
  // Page and Top stay as they are when the item has no such attribute.
  void GetEntry(Integer Index, String& Text, Integer& Page, Integer& Top) override;
  void EnterEntry(Integer Index) override;
  // Every item made after Item (all of them for none) moves to the next page, Shift lower.
  void MoveEntriesAfter(TqelXMLItem* Item, Integer Shift) override;
  // The item made last, none while the outline is empty.
  TqelXMLItem* LastEntry() override;
  // The document was emptied or replaced: no current item until LevelRoot.
  void Reset() { current_ = nullptr; }

private:
  TqelXMLItem* Root() const;

  TqelPreviewPages* pages_;
  TqelXMLItem* current_ = nullptr;
};

class TqelPreviewPages : public TqelCustomPreviewPages {
  VCL_DECLARE_CLASS(TqelPreviewPages, TqelCustomPreviewPages)
public:
  explicit TqelPreviewPages(TqelReport* AReport);
  ~TqelPreviewPages() override;

  // ---- building ----
  Integer Count() override;
  void Clear() override;
  void PrepareBuild() override;
  void FinishBuild() override;
  // A copy of the design page and of its objects shown in prepared pages, as a new source page.
  void RegisterSourcePage(TqelReportPage* Page) override;
  // A copy of Object, under a fresh name, on the last source page.
  void RegisterSourceObject(TqelReportComponent* Object) override;
  // Moves on to the next output page: a new one unless it exists and PageAddMode is pamReuse.
  void AppendPage(TqelReportPage* Page) override;
  // Object and its shown children on the output page, as differences from their source copies.
  void AppendObject(TqelReportComponent* Object) override;
  // The output page's top-level elements from Position on go to "cutted"; those left.
  Integer CutFrom(Integer Position) override;
  // The cut elements back at the end of the output page, the first one at (X, Y).
  double PasteAt(double X, double Y) override;
  void MarkPassStart() override;
  // Removes what the pass added since MarkPassStart.
  void DropPassOutput(bool FinalPassFollows) override;
  bool HasBandOnPage(TqelBand* Band) override;
  // Top-level elements on the output page.
  Integer ObjectPosition() override;
  // The lowest bottom of the bands on the output page (page footers and overlays aside).
  double BottomOfBands() override;
  // The source copy of an endless page takes the size the engine reached (pixels).
  void SetSourcePageSize(TqelReportPage* Page, double Width, double Height) override;
  // The source copy stored under Alias, or nullptr.
  TqelComponent* SourceObjectOf(const String& Alias) const;

  // ---- outline, anchors, logical page numbers ----
  TqelOutline* GetOutlineItems() const;
  void AddAnchor(const String& Text);
  // The last anchor of that text (ignoring case), or nullptr.
  TqelXMLItem* FindAnchor(const String& Text);
  // The anchor's page + 1; 1 when there is none.
  Integer GetAnchorPage(const String& Text);
  Integer LastAnchorIndex() override;
  // Anchors after From move to the next page, Shift lower.
  void MoveAnchors(Integer From, Integer Shift) override;
  void CountLogicalPage() override;
  void CloseLogicalGroup() override;
  Integer LogicalPageNumber() override;
  Integer LogicalPageTotal() override;

  // ---- pages for drawing, editing, files ----
  // The page re-created from its element (cached); nullptr out of range or when the element
  // names no source page. Valid until the next call that may empty the cache.
  TqelReportPage* Page(Integer Index) override;
  // Width and height in pixels, rounded; (0, 0) out of range.
  TPoint PageSize(Integer Index) override;
  // Scales: device pixels per page pixel; offsets: device pixels. Views are drawn where they are
  // visible, on a printer only those that are Printable; odd pages with MirrorMargins exchange
  // their left and right margins.
  void DrawPage(Integer Index, TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;
  // The topmost object under (X, Y): the cursor it asks for, its URL as the progress message; a
  // click opens an address URL, runs the report's click handling and stores a page it modified.
  void ObjectOver(Integer Index, Integer X, Integer Y, TMouseButton Button, TShiftState Shift, double Scale,
                  double OffsetX, double OffsetY, bool Click, TCursor& Cursor) override;
  // An empty page of the layout at Index inserted before it.
  void AddEmptyPage(Integer Index) override;
  // Nothing when fewer than two pages are left.
  void DeletePage(Integer Index) override;
  // Stores Page whole in place of page Index.
  void ModifyPage(Integer Index, TqelReportPage* Page) override;
  // Every page of Report's prepared pages appended, each stored whole.
  void AppendPreparedPages(TqelReport* Report) override;
  // The whole document with the report's settings, source pages, dictionary and pictures.
  void WriteStream(TStream* Stream) override;
  // Replaces everything by a prepared report; with Partial, pages marked unloadable stay in
  // Stream, which the document then owns. Elements that name no source page, no alias and no
  // report object class are skipped and reported once. A malformed document, or a source page
  // whose size or a margin cannot be drawn, raises "Invalid file format" and leaves no pages.
  void ReadStream(TStream* Stream, bool Partial) override;
  // Whether the file exists; a missing one raises only with ExceptionIfNotFound.
  bool LoadFromFile(const String& FileName, bool ExceptionIfNotFound) override;
  void SaveToFile(const String& FileName) override;
  Integer GetCopyNumber() const { return copyNumber_; }
  void SetCopyNumber(Integer Value) { copyNumber_ = Value; }
  Extended GetPrintScale() const { return printScale_; }
  void SetPrintScale(Extended Value) { printScale_ = Value; }

  // Adds the picture of a printed picture view to the picture cache (its ImageIndex).
  void CachePicture(TqelPictureView* Picture) override;
  // The pages handed to an export filter, page by page; false without a filter, when its dialog
  // was cancelled or when it failed (the error is shown as the report shows errors).
  bool Export(TqelCustomExportFilter* Filter) override;
  // Through the print dialog when PrintOptions.ShowDialog is set; "No printers installed on your
  // system" and false when only the virtual printer is there. The options the dialog and the run
  // change are the run's only. A page without a paper size refuses the modes that lay pages on
  // sheets; a failure aborts the job and is raised.
  bool Print() override;

  // ---- inside ----
  TqelXMLDocument* GetDocument() const { return document_.get(); }
  TqelDictionary* GetDictionary() const { return dictionary_.get(); }
  TqelPictureCache* GetPictureCache() const { return pictureCache_.get(); }
  Integer GetSourcePageCount() const { return static_cast<Integer>(sourcePages_.size()); }
  TqelReportPage* GetSourcePage(Integer Index) const { return sourcePages_[size_t(Index)].get(); }
  // The estimate of the bytes stored since the last check of the file cache.
  Int64 GetPendingSize() const { return pendingSize_; }
  void ClearPageCache();

private:
  TqelXMLItem* RootChild(const char* Name);
  TqelXMLItem* PagesItem();
  // The element of page Index, brought back when it is parked; nullptr out of range.
  TqelXMLItem* PageItem(Integer Index);
  TqelXMLItem* OutputPageItem();
  // Keeps page Index's objects as their markup (nothing when out of range).
  void PackPage(Integer Index);
  // Parks finished pages once the estimate passes MaxMemSize megabytes.
  void CheckFileCache();
  // Design's copy under Parent (nullptr: a page copy) with its shown descendants; Designs gets
  // the design objects in the order the copies are made, depth first.
  TqelComponent* CopyShown(TqelComponent* Design, TqelComponent* Parent, std::vector<TqelComponent*>& Designs);
  // Links, alias and stored full text of a copy made for source page PageIndex.
  void RegisterCopy(TqelComponent* Copy, TqelComponent* Design, Integer PageIndex, const String& Prefix);
  // The text a re-created object starts from: its class name with every attribute, or only the
  // class name for an object stored with its full text each time.
  void RememberSourceText(TqelComponent* Copy);
  String SourceTextOf(TqelComponent* Copy) const;
  // The plan of the source text, made when first asked for.
  const TqelAttributePlan& SourcePlanOf(TqelComponent* Copy);
  Integer SourcePageIndexOf(TqelComponent* Design) const;
  // Object's element under Parent (null when it is not shown), without its children. FinalPass:
  // whether the engine is in its final pass, asked once by AppendObject for the whole tree.
  TqelXMLItem* StoreObject(TqelXMLItem* Parent, TqelComponent* Object, bool FinalPass);
  // Object's element with the elements of its shown children, nested as they are.
  void StoreTree(TqelXMLItem* Parent, TqelComponent* Object);
  String StoredText(TqelComponent* Object, bool FinalPass);
  bool IsFinalPass() const;
  bool IsFinalOfTwoPasses() const;
  TqelXMLItem* LogicalPageItem(Integer Index);
  // Prepared-report files are outside data: a problem goes to the report's Errors once.
  void ReportProblem(const String& Text);
  // The problems a read found, shown once as the report shows errors.
  void ShowProblems();
  // The source page a "page" + N element names, -1 when none.
  Integer SourcePageOfElement(const TqelXMLItem* Item) const;
  // The page class of an element stored whole ("TqelReportPage"), or nullptr.
  static TClass FullPageClass(const TqelXMLItem* Item);
  std::unique_ptr<TqelReportPage> RecreatePage(TqelXMLItem* Item);
  // Page goes first into the page cache; the least recently used one leaves past PagesInCache.
  void CachePage(Integer Index, std::unique_ptr<TqelReportPage> Page);
  bool IsPageCached(Integer Index) const;
  // Page Index re-created from its element, which is read in place when the engine is Writing onto it.
  std::unique_ptr<TqelReportPage> ReadPage(Integer Index, bool Writing);
  void RebuildChildren(TqelXMLItem* Item, TqelComponent* Parent, TqelXMLSerializer& Serializer);
  TqelComponent* RebuildObject(TqelXMLItem* Item, TqelComponent* Parent, TqelXMLSerializer& Serializer);
  // A drill-down group's header under the mouse: a left click opens or closes the group and
  // rebuilds the report.
  void DrillDownOver(TqelGroupHeader* Header, TMouseButton Button, bool Click, TCursor& Cursor);
  // A clicked hyperlink: "@" and a page number, "#" and an anchor's text, or an address the
  // desktop opens.
  void FollowLink(const String& URL);
  // ObjectOver on a page held out of the page cache.
  void MouseOverPage(Integer Index, TqelReportPage* Page, Integer X, Integer Y, TMouseButton Button, TShiftState Shift,
                     double Scale, double OffsetX, double OffsetY, bool Click, TCursor& Cursor);
  void ViewOver(Integer Index, TqelReportPage* Page, TqelView* View, TMouseButton Button, TShiftState Shift, bool Click,
                TCursor& Cursor);
  void CompleteDocument();
  void ReadReportSettings();
  void ReadSourcePages();
  void ReadDictionary();
  // The copy "Page<n>.<name>" names, or nullptr.
  TqelComponent* SourceCopyNamed(const String& SourceName) const;
  // Removes the elements that name nothing known, reporting each kind once.
  void CheckPages();
  void CheckObjects(TqelXMLItem* Item);
  void ExportPages(TqelCustomExportFilter* Filter);
  void ExportPage(TqelCustomExportFilter* Filter, Integer Index, const TStrings* PageList);
  void ExportObject(TqelCustomExportFilter* Filter, TqelComponent* Object);
  // A picture view named "_pagebackground" with the page's colour, frame and back picture over
  // the printable area, exported before the bands.
  void ExportBackground(TqelCustomExportFilter* Filter, TqelReportPage* Page);

  std::unique_ptr<TqelDictionary> dictionary_;
  std::unique_ptr<TqelXMLDocument> document_;
  std::unique_ptr<TqelPictureCache> pictureCache_;
  std::vector<std::unique_ptr<TqelReportPage>> sourcePages_;
  // A source object's text, and its plan once an object was made from it.
  struct TSourceText {
    String Text;
    std::unique_ptr<TqelAttributePlan> Plan;
  };
  std::unordered_map<const TqelComponent*, TSourceText> sourceTexts_;
  // Re-created pages, the most recently used first.
  std::vector<std::pair<Integer, std::unique_ptr<TqelReportPage>>> pageCache_;
  // Counts the times the page cache was emptied: a page held out of it is stale after one.
  Integer pageCacheClears_ = 0;
  TqelXMLItem* pagesItem_ = nullptr;
  Integer passStartObjects_ = 0;
  Integer passStartPage_ = -1;
  // Top-level outline entries made before the pass.
  Integer passStartOutlineItems_ = 0;
  // Anchors made before the pass.
  Integer passStartAnchors_ = 0;
  Integer logicalPageCounter_ = 0;
  Int64 pendingSize_ = 0;
  Integer copyNumber_ = 0;
  Extended printScale_ = 1;
  TStream* stream_ = nullptr;
  std::vector<String> problems_;
};
