#pragma once
// The page control: a tab strip whose tabs stand for pages (tab sheets) holding child controls;
// selecting a tab shows its sheet. As a dock site, every window docked onto it gets a sheet.

#include <vector>

#include "controls/tabs/QorTabs.h"

class TQorPageControl;

class TQorTabSheet : public TCustomControl {
  VCL_DECLARE_CLASS(TQorTabSheet, TCustomControl)
public:
  explicit TQorTabSheet(TComponent* AOwner);
  ~TQorTabSheet() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TQorTabSheet>& M);

  TQorPageControl* GetPageControl() const { return pageControl_; }
  virtual void SetPageControl(TQorPageControl* Value);
  void SetParent(TWinControl* Value) override;

  virtual TColor GetColor() const { return TControl::GetColor(); }
  // A colour other than the page control's turns its coloured tabs on.
  virtual void SetColor(TColor Value);
  TImageIndex GetDisabledIndex() const { return disabledIndex_; }
  virtual void SetDisabledIndex(TImageIndex Value) { ChangeTab(disabledIndex_, Value); }
  TImageIndex GetImageIndex() const { return imageIndex_; }
  virtual void SetImageIndex(TImageIndex Value) { ChangeTab(imageIndex_, Value); }
  // The position in the page control's page list; -1 without page control.
  virtual Integer GetPageIndex() const;
  // Moves the sheet in the page list; raises EInvalidOperation beyond the last page and
  // EListError below 0.
  virtual void SetPageIndex(Integer Value);
  bool GetTabEnabled() const { return tabEnabled_; }
  virtual void SetTabEnabled(bool Value) { ChangeTab(tabEnabled_, Value); }
  // -1 while the tab is hidden, else the number of earlier pages whose tab is visible.
  virtual Integer GetTabIndex() const;
  bool GetTabVisible() const { return tabVisible_; }
  virtual void SetTabVisible(bool Value) { ChangeTab(tabVisible_, Value); }
  virtual bool GetVisible() const { return TControl::GetVisible(); }
  // The page control shows and hides its sheets itself: assigning raises EInvalidOperation.
  virtual void SetVisible(bool Value);

  TQorPaintBackgroundEvent GetOnPaintBackground() const { return onPaintBackground_; }
  void SetOnPaintBackground(const TQorPaintBackgroundEvent& Value) { onPaintBackground_ = Value; }

protected:
  friend class TQorPageControl;
  void Paint() override;
  void CreateParams(TCreateParams& Params) override;
  // Used by the page control.
  void ShowSheet() { TControl::SetVisible(true); }
  void HideSheet() { TControl::SetVisible(false); }
  void ReleaseWindow() {
    if (HandleAllocated()) DestroyHandle();
  }

private:
  TQorPaintBackgroundEvent onPaintBackground_;
  template <class T>
  void ChangeTab(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    TabChanged();
  }
  void TabChanged();
  void CMTextChanged(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

  TQorPageControl* pageControl_ = nullptr;
  TImageIndex disabledIndex_ = -1;
  TImageIndex imageIndex_ = -1;
  bool tabEnabled_ = true;
  bool tabVisible_ = true;
};

// The page control's unit: it registers the tab sheet for form descriptions.
extern TUnit QorPageControlUnit;

class TQorPageControl : public TQorCustomTabControl {
  VCL_DECLARE_CLASS(TQorPageControl, TQorCustomTabControl)
public:
  explicit TQorPageControl(TComponent* AOwner);
  void BeforeDestruction() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TQorPageControl>& M);

  virtual TQorTabSheet* GetPage(Integer Index) const;
  virtual Integer GetPageCount() const { return Integer(pages_.size()); }
  TQorTabSheet* GetActivePage() const { return activePage_; }
  virtual void SetActivePage(TQorTabSheet* Value);
  virtual Integer GetActivePageIndex() const;
  virtual void SetActivePageIndex(Integer Value);
  TQorTabSheet* GetActivePageDefault() const { return activePageDefault_; }
  void SetActivePageDefault(TQorTabSheet* Value);
  bool GetSaveResources() const { return saveResources_; }
  virtual void SetSaveResources(bool Value);
  bool GetDblClickUndocks() const { return dblClickUndocks_; }
  void SetDblClickUndocks(bool Value) { dblClickUndocks_ = Value; }

  TQorTabSheet* FindNextPage(TQorTabSheet* Current, bool Forward, bool TabVisibleOnly) const;
  void SelectNextPage(bool Forward);
  // The sheet whose tab has this index; nullptr for a negative index or none.
  TQorTabSheet* PageForTab(Integer TabIndex) const;

  void Recalculate() override;
  void CloseActiveTab() override;
  void MoveTab(Integer NewIndex) override;
  void SetUseColoredTabs(bool Value) override;
  void HideAllTabs() override;
  void ShowAllTabs() override;

  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;
  void DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void GetSiteInfo(TControl* Client, TRect& InfluenceRect, const TPoint& MousePos, bool& CanDock) override;

protected:
  friend class TQorTabSheet;
  void InsertPage(TQorTabSheet* Page);
  void RemovePage(TQorTabSheet* Page);
  void MovePage(TQorTabSheet* Page, Integer NewIndex);
  void ChangeActivePage(TQorTabSheet* Page);

  void DoChanging(Integer NewIndex, bool& Allow) override;
  void DoChange() override;
  void DoPageChange() override;
  void DoPaintCardBackground(TCanvas* Canvas, Integer Row, const TRect& Rect, bool& Handled) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DblClick() override;
  void DoAddDockClient(TControl* Client, const TRect& ARect) override;
  void DoRemoveDockClient(TControl* Client) override;
  bool DoUnDock(TWinControl* NewTarget, TControl* Client) override;

private:
  // The window docked into the sheet whose tab is at the point, if that sheet holds one.
  TControl* DockedClientAt(Integer X, Integer Y);
  TQorTabSheet* SheetOf(TControl* Client) const;
  bool EventsMuted() const;
  void CMDialogKey(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMDockNotification(TMessage& Message);
  void WMSetFocus(TMessage& Message);

  std::vector<TQorTabSheet*> pages_;
  TQorTabSheet* activePage_ = nullptr;
  TQorTabSheet* activePageDefault_ = nullptr;
  TQorTabSheet* undockingPage_ = nullptr;
  bool saveResources_ = false;
  bool dblClickUndocks_ = true;
  bool loading_ = false;
};
