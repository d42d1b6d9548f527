#pragma once
// The report viewer: its small controls (a scrolling area with its own positions, ranges and
// page sizes; the flat zoom box; the tool-bar panel that holds other controls).

#include <algorithm>
#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "report/qelClassOptions.h"
#include "report/qelClassReport.h"

class TFont;

// The height of a font's characters on the screen (tmHeight).
Integer FontTextHeight(TFont* Font);
// A percent (A < 100) or per mille (from 100 up) of C1 mixed into C2, system colours resolved.
TColor Blend(TColor C1, TColor C2, Integer A);

// ---- Scroll window ---------------------------------------------------------------------------
// A control that keeps its own scroll positions, ranges and page sizes in pixels and shows them
// on the window's two scroll bars. A position is kept within 0 .. Range - Page; a descendant
// hears of every change through HorzPositionChanged and VertPositionChanged.
class TqelScrollWin : public TCustomControl {
  VCL_DECLARE_CLASS(TqelScrollWin, TCustomControl)
public:
  explicit TqelScrollWin(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TqelScrollWin>& M);

  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  Integer GetHorzPage() const { return horz_.Page; }
  void SetHorzPage(Integer Value);
  Integer GetHorzPosition() const { return horz_.Position; }
  void SetHorzPosition(Integer Value);
  Integer GetHorzRange() const { return horz_.Range; }
  void SetHorzRange(Integer Value);
  Integer GetVertPage() const { return vert_.Page; }
  void SetVertPage(Integer Value);
  Integer GetVertPosition() const { return vert_.Position; }
  void SetVertPosition(Integer Value);
  Integer GetVertRange() const { return vert_.Range; }
  void SetVertRange(Integer Value);
  Integer GetLargeChange() const { return largeChange_; }
  void SetLargeChange(Integer Value) { largeChange_ = Value; }
  Integer GetSmallChange() const { return smallChange_; }
  void SetSmallChange(Integer Value) { smallChange_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  // After the position changed.
  virtual void HorzPositionChanged() {}
  virtual void VertPositionChanged() {}

private:
  struct TAxis {
    Integer Page = 0, Position = 0, Range = 0;
  };
  TAxis& Axis(int Bar) { return Bar == SB_HORZ ? horz_ : vert_; }
  void SetRange(int Bar, Integer Value);
  void SetPosition(int Bar, Integer Value);
  void ScrollBy(int Bar, TMessage& Message);
  void WMHScroll(TMessage& Message) { ScrollBy(SB_HORZ, Message); }
  void WMVScroll(TMessage& Message) { ScrollBy(SB_VERT, Message); }
  void WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }
  void WMGetDlgCode(TMessage& Message);

  TBorderStyle borderStyle_ = bsNone;
  TAxis horz_, vert_;
  Integer largeChange_ = 10;
  Integer smallChange_ = 1;
};

// ---- Flat combo box --------------------------------------------------------------------------
// A drop-down combo with an editable text, drawn flat: a frame that lights up while the mouse is
// over it or it has the focus, and a narrow drop-down button; its list may be wider than the
// control (ListWidth).
class TqelCustomComboBox : public TCustomComboBox {
  VCL_DECLARE_CLASS(TqelCustomComboBox, TCustomComboBox)
public:
  explicit TqelCustomComboBox(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TqelCustomComboBox>& M);

  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  // 0: as wide as the control.
  Integer GetListWidth() const { return listWidth_; }
  void SetListWidth(Integer Value) { listWidth_ = Value; }
  Integer GetButtonWidth() const { return buttonWidth_; }
  // Room left of the text for an image.
  Integer GetEditOffset() const { return editOffset_; }
  void SetEditOffset(Integer Value) { editOffset_ = Value; }
  bool IsMouseInControl() const { return mouseInControl_; }
  // Whether the list, placed below the control, would reach past the screen's bottom.
  bool IsUpDropdown() const { return upDropdown_; }
  // The list's height: DropDownCount rows or fewer when there are fewer items, plus 2.
  Integer DropDownHeight();

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CloseUp() override;
  void EditWndProc(TMessage& Message) override;
  void ListWndProc(TMessage& Message) override;
  // Draws the image of item Index left of the text; here the window colour when there is room.
  virtual void DrawImage(HDC DC, Integer Index, const TRect& R);
  bool IsHot();
  void DrawFrame(HDC DC, bool Highlighted);
  // 0 normal, 1 hot, 2 dropped down.
  void DrawButton(HDC DC, Integer State);
  void DrawDisabled(HDC DC);

private:
  void WMPaint(TMessage& Message);
  void WMWindowPosChanging(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  // Frame and button as the state says, on the control's own DC.
  void PaintLook(bool Highlighted, Integer ButtonState);
  void DrawArrow(HDC DC, TColor Color);
  bool IsEditFocused();

  Integer buttonWidth_ = 11;
  Integer editOffset_ = 0;
  Integer listWidth_ = 0;
  bool mouseInControl_ = false;
  bool upDropdown_ = false;
  bool readOnly_ = false;
};

class TqelComboBox : public TqelCustomComboBox {
  VCL_DECLARE_CLASS(TqelComboBox, TqelCustomComboBox)
public:
  using TqelCustomComboBox::TqelCustomComboBox;
  static void DescribePublished(TPublishedInfo& P);
};

// ---- Tool-bar panel --------------------------------------------------------------------------
// A plain panel in the button-face colour that holds controls (the zoom box, the page box) on a
// tool bar; on a panel of a side bar it stacks to the top instead of the left.
class TqelTBPanel : public TPanel {
  VCL_DECLARE_CLASS(TqelTBPanel, TPanel)
public:
  explicit TqelTBPanel(TComponent* AOwner);
  void SetParent(TWinControl* Value) override;

protected:
  void Paint() override;
};

// ---- Page area -------------------------------------------------------------------------------
class TMetafile;
class TqelCustomPreviewPages;
class TqelPreview;

// One page's rectangle in workspace pixels at the workspace's zoom. The sizes are 32-bit: a page
// at a large zoom or of endless height is wider than 16 bits hold.
class TqelPageItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TqelPageItem, TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer Value) { width_ = Value; }
  Integer GetHeight() const { return height_; }
  void SetHeight(Integer Value) { height_ = Value; }
  Integer GetOffsetX() const { return offsetX_; }
  void SetOffsetX(Integer Value) { offsetX_ = Value; }
  Integer GetOffsetY() const { return offsetY_; }
  void SetOffsetY(Integer Value) { offsetY_ = Value; }
  TRect GetBounds() const { return TRect(offsetX_, offsetY_, offsetX_ + width_, offsetY_ + height_); }

private:
  Integer width_ = 0, height_ = 0;
  Integer offsetX_ = 0, offsetY_ = 0;
};

// The pages flowed into centred rows 10 pixels apart.
class TqelPageList : public TCollection {
  VCL_DECLARE_CLASS(TqelPageList, TCollection)
public:
  TqelPageList() : TCollection(TqelPageItem::StaticClass()) {}
  TqelPageItem* GetItems(Integer Index) const { return static_cast<TqelPageItem*>(GetItem(Index)); }
  // The widest row of the last layout.
  Integer GetMaxWidth() const { return maxWidth_; }

  void AddPage(Integer W, Integer H, Extended Zoom);
  void CalcBounds(Integer ClientWidth);
  // The last page whose top lies at or above Y (a fifth of its height below Y too when X is 0);
  // with an X, the page of its row or among the 40 around it whose rectangle holds (X, Y).
  // -1: none.
  Integer FindPage(Integer Y, Integer X) const;
  // The page's rectangle, or an A4 page's centred at Zoom for an index outside the list.
  TRect GetPageBounds(Integer Index, Integer ClientWidth, Extended Zoom) const;
  // (MaxWidth, the bottom of the last page); (0, 0) for no page.
  TPoint GetMaxBounds() const;

private:
  Integer maxWidth_ = 0;
};

// What the preview's text search knows, shared by every page area: one search at a time.
struct TqelPreviewSearch {
  String FindText;
  bool CaseSensitive = false;
  bool Found = false;
  TRect FoundRect;  // the matched text record's bounds, page pixels at zoom 1
  Integer LastFoundRecord = -1;
  Integer RecordCounter = 0;
};
TqelPreviewSearch& PreviewSearch();

// The scrolling area that shows the prepared pages of a preview: the rows of pages at a zoom,
// only those near the visible area painted, the current page framed, the page dragged with the
// left button, mouse moves and clicks handed to the objects on the pages, and the text search.
// The thumbnail strip is one too, with page numbers painted on its pages.
class TqelPreviewWorkspace : public TqelScrollWin {
  VCL_DECLARE_CLASS(TqelPreviewWorkspace, TqelScrollWin)
public:
  explicit TqelPreviewWorkspace(TComponent* AOwner);
  ~TqelPreviewWorkspace() override;

  void AddPage(Integer W, Integer H) { pageList_->AddPage(W, H, zoom_); }
  void CalcPageBounds(Integer Width) { pageList_->CalcBounds(Width); }
  void ClearPages() { pageList_->Clear(); }
  void UpdateScrollRanges();
  void ScrollToPage(Integer PageNo);
  // The page's top, moved down by its top margin and Top (millimetres and pixels at zoom 1)
  // unless Top is 0.
  void ScrollToPosition(Integer PageNo, Integer Top);
  void DrawPages(bool FrameOnly);
  // The next text record holding the search text, from LastFoundPage on; scrolls it into view.
  void FindNext();

  TqelPageList* GetPageList() const { return pageList_.get(); }
  TqelPreview* GetPreview() const { return preview_; }
  void SetPreview(TqelPreview* Value) { preview_ = Value; }
  // The preview's prepared pages, asked each time: the report may detach them, or be freed,
  // while the pages are shown.
  TqelCustomPreviewPages* GetPreviewPages() const;
  TColor GetActiveFrameColor() const { return activeFrameColor_; }
  void SetActiveFrameColor(TColor Value) { activeFrameColor_ = Value; }
  TColor GetBackColor() const { return backColor_; }
  void SetBackColor(TColor Value) { backColor_ = Value; }
  TColor GetFrameColor() const { return frameColor_; }
  void SetFrameColor(TColor Value) { frameColor_ = Value; }
  bool IsDisableUpdate() const { return disableUpdate_; }
  void SetDisableUpdate(bool Value) { disableUpdate_ = Value; }
  bool IsThumbnail() const { return isThumbnail_; }
  void SetThumbnail(bool Value) { isThumbnail_ = Value; }
  bool IsLocked() const { return locked_; }
  void SetLocked(bool Value) { locked_ = Value; }
  TPoint GetOffset() const { return offset_; }
  Integer GetPageNo() const { return pageNo_; }
  void SetPageNo(Integer Value) { pageNo_ = Value; }
  Extended GetZoom() const { return zoom_; }
  void SetZoom(Extended Value) { zoom_ = Value; }
  Integer GetLastFoundPage() const { return lastFoundPage_; }
  void SetLastFoundPage(Integer Value) { lastFoundPage_ = Value; }
  // The page the search metafile was drawn from (-1: none, or stale).
  Integer GetSearchPage() const { return searchPage_; }
  void MarkSearchStale() { searchPage_ = -1; }

protected:
  void HorzPositionChanged() override;
  void VertPositionChanged() override;
  void Paint() override { DrawPages(false); }
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
  TRect PageBounds(Integer Index) const;
  // The page's rectangle moved by the scroll offset, when some of it shows.
  bool VisibleBounds(Integer Index, Integer ExtraBottom, TRect& Bounds);
  void DrawPage(Integer Index, const TRect& Bounds);
  void DrawActiveFrame();
  // Whether a text record of the search page past LastFoundRecord holds the text.
  bool FindOnSearchPage();
  void PrepareSearchPage();
  // The page under (X, Y) with the objects told of the mouse there.
  void PassToObjects(TMouseButton Button, TShiftState Shift, Integer X, Integer Y, bool Click);
  // The preview's page, without scrolling back to it.
  void SelectPage(Integer Page);

  std::unique_ptr<TqelPageList> pageList_;
  TqelPreview* preview_ = nullptr;
  TColor activeFrameColor_ = TColor(0x804020);
  TColor backColor_ = clGray;
  TColor frameColor_ = clBlack;
  bool disableUpdate_ = false;
  bool down_ = false;
  TPoint lastPoint_;
  bool isThumbnail_ = false;
  bool locked_ = false;
  TPoint offset_;
  Integer pageNo_ = 1;
  Extended zoom_ = 1.0;
  Integer lastFoundPage_ = 0;
  std::unique_ptr<TMetafile> searchMetafile_;
  Integer searchPage_ = -1;
};

// ---- Preview control -------------------------------------------------------------------------
class TTreeView;
class TTreeNode;
class TSplitter;
class TPopupMenu;
class TLabel;
class TqelCustomExportFilter;
class TqelPreviewForm;

using TqelPageChangedEvent = TEvent<void(TqelPreview* Sender, Integer PageNo)>;

// Shows a report's prepared pages: the page area with the current page framed, the thumbnail
// strip or the outline tree beside it, the zoom modes, keys, the wheel and the text search. The
// report attaches its prepared pages and tells it of a build's progress (TqelCustomPreview).
class TqelPreview : public TqelCustomPreview {
  VCL_DECLARE_CLASS(TqelPreview, TqelCustomPreview)
public:
  // The zoom is kept within these: beyond the upper one a page's pixels no longer make sense on
  // a screen, and a whole page in a tiny window would otherwise give a zoom of 0 or less.
  static constexpr Extended MinZoom = 0.25;
  static constexpr Extended MaxZoom = 10.0;

  // Value within MinZoom .. MaxZoom (1 for a value that is no number).
  static Extended BoundedZoom(Extended Value);
  // Page within 1 .. PageCount, 0 without pages.
  static Integer ClampedPage(Integer Page, Integer PageCount) { return std::min(std::max(Page, 1), PageCount); }

  explicit TqelPreview(TComponent* AOwner);
  ~TqelPreview() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TqelPreview>& M);

  void Init() override;
  void Lock() override;
  void Unlock() override;
  void RefreshReport() override;
  void ProgressStarted(TqelReport* Sender, TqelProgressType ProgressType, Integer Progress) override;
  void ProgressAdvanced(TqelReport* Sender, TqelProgressType ProgressType, Integer Progress) override;
  void ProgressStopped(TqelReport* Sender, TqelProgressType ProgressType, Integer Progress) override;

  // ---- pages ----
  Integer GetPageNo() const { return pageNo_; }
  // Kept within 1 .. PageCount (0 without pages); the page areas follow and OnPageChanged fires.
  void SetPageNo(Integer Value) override;
  Integer GetPageCount();
  void First() { SetPageNo(1); }
  void Next() { SetPageNo(pageNo_ + 1); }
  void Prior() { SetPageNo(pageNo_ - 1); }
  void Last() { SetPageNo(GetPageCount()); }
  // Scrolls to Top (pixels below the top margin) of Page.
  void ShowPosition(Integer Page, Integer Top) override;

  // ---- zoom ----
  Extended GetZoom() const { return zoom_; }
  // Within MinZoom .. MaxZoom; selects zmDefault.
  void SetZoom(Extended Value);
  TqelZoomMode GetZoomMode() const { return zoomMode_; }
  void SetZoomMode(TqelZoomMode Value);

  // ---- search and wheel ----
  // The find dialog; on OK the search starts (from the first page or the current one).
  void Find();
  // The next match of the last search, once the find dialog has been shown.
  void FindNext();
  bool IsAllowFindNext() const { return allowFindNext_; }
  // Delta: the wheel's turn; with ZoomKey it zooms by tenths (not below 0.3), else scrolls.
  void MouseWheelScroll(Integer Delta, bool Horizontal, bool ZoomKey);

  // ---- commands on the prepared pages as a whole (refused while a build runs) ----
  // The prepared pages printed from the current page's view (the print dialog when the report's
  // print options ask for it); unlocked afterwards, also after a failure.
  void Print();
  // A save dialog for a ".zp3" file; the name chosen gets that extension.
  void Save();
  void SaveToFile(const String& FileName);
  void Load();
  // The pages of the file; page 1 of whatever the pages then hold, also after a failure.
  void LoadFromFile(const String& FileName);
  void Export(TqelCustomExportFilter* Filter);
  // The current page's paper and margins, for this page or (rebuilding) every page.
  void PageSetupDialog();
  void Clear();
  // The current page, or the design pages the prepared pages were made from, offered to the
  // report designer. This program has no designer, so neither shows nor changes anything.
  void EditPage() {}
  void EditTemplate() {}
  // An empty page before the current one, or the current page deleted.
  void AddPage();
  void DeletePage();
  // Stops the build (and the report script).
  void Cancel();
  void CancelIfRunning();

  // ---- layout ----
  void UpdatePages();
  void UpdateOutline();
  void ShowMessage(const String& Text);
  void HideMessage();
  bool IsMessageShown();

  bool IsRunning() const { return running_; }
  // A print or an export is sending the pages out: they must stay as they are, and the window
  // that shows them open, until it ends.
  bool IsSending() const { return sending_; }
  // A build, print or export is under way: the commands that change the pages wait for its end.
  bool IsBusy() const { return running_ || sending_; }
  bool IsRefreshing() const { return refreshing_; }
  bool IsLocked() const { return locked_; }

  // ---- published ----
  TColor GetActiveFrameColor() const;
  void SetActiveFrameColor(TColor Value);
  TColor GetBackColor() const;
  void SetBackColor(TColor Value);
  TColor GetFrameColor() const;
  void SetFrameColor(TColor Value);
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  TColor GetOutlineColor() const;
  void SetOutlineColor(TColor Value);
  bool IsOutlineVisible() const;
  // The tree and the thumbnail strip are never shown together.
  void SetOutlineVisible(bool Value);
  Integer GetOutlineWidth() const;
  void SetOutlineWidth(Integer Value);
  bool IsThumbnailVisible() const;
  void SetThumbnailVisible(bool Value);
  const TqelPageChangedEvent& GetOnPageChanged() const { return onPageChanged_; }
  void SetOnPageChanged(const TqelPageChangedEvent& Value) { onPageChanged_ = Value; }

  TqelPreviewWorkspace* GetPageWorkspace() const { return pageWorkspace_; }
  TqelPreviewWorkspace* GetThumbnailWorkspace() const { return thumbnailWorkspace_; }
  TTreeView* GetOutlineTree() const { return outlineTree_; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DoPageChanged();

private:
  void WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }
  void WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }
  void OutlineClick(TObject* Sender);
  void CollapseClick(TObject* Sender);
  void ExpandClick(TObject* Sender);
  void SplitterMoved(TObject* Sender) { UpdatePages(); }
  void AddOutlineLevel(TTreeNode* Parent);
  // Whether Buttons of the report's preview options holds Button.
  bool HasButton(TqelPreviewButton Button) const;
  // The preview window this control fills, if it is one's.
  TqelPreviewForm* HostForm() const;
  // The width a page area flows its pages in.
  Integer FlowWidth(TqelPreviewWorkspace* Workspace) const;
  void SetWorkspaceDoubleBuffered(bool Value);
  // The page just built laid out at once (the first pages of a final pass).
  void AddBuiltPage(Integer Index);
  // No match shown, the next search starting on the first page: the pages were replaced.
  void ForgetSearch();

  TPopupMenu* outlineMenu_ = nullptr;
  TTreeView* outlineTree_ = nullptr;
  TqelPreviewWorkspace* thumbnailWorkspace_ = nullptr;
  TSplitter* splitter_ = nullptr;
  TqelPreviewWorkspace* pageWorkspace_ = nullptr;
  TPanel* messagePanel_ = nullptr;
  TLabel* messageLabel_ = nullptr;

  Integer pageNo_ = 1;
  Extended zoom_ = 1.0;
  TqelZoomMode zoomMode_ = zmDefault;
  TBorderStyle borderStyle_ = bsNone;
  bool running_ = false;
  bool sending_ = false;
  bool refreshing_ = false;
  bool locked_ = false;
  bool allowFindNext_ = false;
  // The build's first page arrived at this tick; later pages refresh every refreshStep_.
  DWORD firstPageTick_ = 0;
  Integer refreshStep_ = 50;
  TqelPageChangedEvent onPageChanged_;
};

// ---- Preview window --------------------------------------------------------------------------
class TToolBar;
class TToolButton;
class TStatusBar;
class TSpeedButton;
class TEdit;
class TMenuItem;

// The window a report shows its prepared pages in when it has no preview control of its own: the
// preview filling it, the tool bar its report's PreviewOptions.Buttons choose, the zoom box, the
// page box, the status bar, a right-click menu mirroring the tool bar, full screen. Read from the
// form description "TQELPREVIEWFORM", its texts from the string table.
class TqelPreviewForm : public TForm, public IqelPreviewWindow {
  VCL_DECLARE_CLASS(TqelPreviewForm, TForm)
public:
  explicit TqelPreviewForm(TComponent* AOwner) : TForm(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TqelPreviewForm>& M);

  // ---- IqelPreviewWindow ----
  TqelCustomPreview* GetPreviewControl() override { return preview_; }
  // Prepares the window from the report's preview options.
  void Init() override;
  // Shows the window: modal (returning when it closed) or modeless, freeing itself on close.
  void ShowPreview(bool Modal) override;
  // Text in the second status panel; pending messages are processed.
  void SetMessage(const String& Text) override;
  void ClosePreview() override { Close(); }

  TqelPreview* GetPreview() const { return preview_; }
  bool IsFreeOnClose() const { return freeOnClose_; }
  bool IsFullScreen() const { return fullScreen_; }
  void ToggleFullScreen();
  // The zoom box shows the preview's zoom.
  void UpdateZoom();
  // Page-dependent buttons follow the build and the page count.
  void UpdateControls();
  void ShowOutlineDown(bool Value);
  void ShowThumbnailsDown(bool Value);
  // The Close button reads "Cancel" while a build runs.
  void SetCloseCaption(const String& Key);
  // Whether some group header of the report opens and closes by clicks.
  bool HasDrillDown() const;

  TToolBar* ToolBar = nullptr;
  TToolButton* PrintB = nullptr;
  TToolButton* OpenB = nullptr;
  TToolButton* SaveB = nullptr;
  TToolButton* ExportB = nullptr;
  TToolButton* PdfB = nullptr;
  TToolButton* EmailB = nullptr;
  TToolButton* FindB = nullptr;
  TToolButton* Sep1 = nullptr;
  TToolButton* ZoomPlusB = nullptr;
  TqelTBPanel* Sep3 = nullptr;
  TqelComboBox* ZoomCB = nullptr;
  TToolButton* ZoomMinusB = nullptr;
  TToolButton* FullScreenBtn = nullptr;
  TToolButton* Sep2 = nullptr;
  TToolButton* OutlineB = nullptr;
  TToolButton* ThumbB = nullptr;
  TToolButton* PageSettingsB = nullptr;
  TToolButton* DesignerB = nullptr;
  TToolButton* Sep5 = nullptr;
  TToolButton* FirstB = nullptr;
  TToolButton* PriorB = nullptr;
  TqelTBPanel* Sep4 = nullptr;
  TEdit* PageE = nullptr;
  TToolButton* NextB = nullptr;
  TToolButton* LastB = nullptr;
  TqelTBPanel* qeTBPanel1 = nullptr;
  TqelTBPanel* CancelPanel = nullptr;
  TSpeedButton* CancelB = nullptr;
  TStatusBar* StatusBar = nullptr;
  TPopupMenu* ExportPopup = nullptr;
  TPopupMenu* HiddenMenu = nullptr;
  TMenuItem* Showtemplate1 = nullptr;
  TPopupMenu* RightMenu = nullptr;
  TMenuItem* CollapseMI = nullptr;
  TMenuItem* ExpandMI = nullptr;
  TMenuItem* N1 = nullptr;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormMouseWheel(TObject* Sender, TShiftState Shift, Integer WheelDelta, TPoint MousePos, bool& Handled);
  void PrintBClick(TObject* Sender);
  void OpenBClick(TObject* Sender);
  void SaveBClick(TObject* Sender);
  void FindBClick(TObject* Sender);
  void ZoomPlusBClick(TObject* Sender);
  void ZoomMinusBClick(TObject* Sender);
  void FullScreenBtnClick(TObject* Sender) { ToggleFullScreen(); }
  void OutlineBClick(TObject* Sender);
  void ThumbBClick(TObject* Sender);
  void PageSettingsBClick(TObject* Sender);
  void DesignerBClick(TObject* Sender);
  // The right button released over the Edit button pops the template menu up at its corner.
  void DesignerBMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void Showtemplate1Click(TObject* Sender);
  void FirstBClick(TObject* Sender);
  void PriorBClick(TObject* Sender);
  void NextBClick(TObject* Sender);
  void LastBClick(TObject* Sender);
  void CancelBClick(TObject* Sender);
  void ZoomCBClick(TObject* Sender);
  void ZoomCBKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void PageEKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void CollapseMIClick(TObject* Sender) { SetDrillDownExpanded(false); }
  void ExpandMIClick(TObject* Sender) { SetDrillDownExpanded(true); }
  void PageChanged(TqelPreview* Sender, Integer PageNo);
  void WorkspaceDblClick(TObject* Sender);

private:
  // The zoom box asks, after the click's own work, for the zoom actually used.
  static constexpr UINT WM_UPDATEZOOM = WM_USER + 1;
  void WMUpdateZoom(TMessage& Message) { UpdateZoom(); }
  void ApplyZoomText(const String& Text);
  void WMSysCommand(TMessage& Message);
  void WMActivateApp(TMessage& Message);
  void SetButtonsVisible();
  void HideExportWithoutFilters();
  void MirrorToolBar();
  // A tool button enabled or disabled (and released) with its mirror item, or a menu item shown.
  void EnableControls(std::initializer_list<TComponent*> Controls, bool Value);
  void SetDrillDownExpanded(bool Value);
  TqelReport* Report() const { return preview_->GetReport(); }

  TqelPreview* preview_ = nullptr;
  bool freeOnClose_ = false;
  bool fullScreen_ = false;
  TFormBorderStyle savedBorderStyle_ = bsSizeable;
  TWindowState savedWindowState_ = wsNormal;
};

// The zoom a text typed into the zoom box names ("150", "150 %", "1,5%"), as a factor: false when
// the text holds nothing but blanks and "%"; a text that is no number raises EConvertError.
bool ZoomFromText(const String& Text, Extended& Zoom);

// Keeps the report library's preview window for the reports of the process.
extern TUnit qelPreviewUnit;
