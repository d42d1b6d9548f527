#include "controls/tabs/QorPageControl.h"

#include <algorithm>

#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MessageMap.h"

VCL_IMPLEMENT_CLASS(TQorTabSheet)
VCL_IMPLEMENT_MESSAGES(TQorTabSheet)
VCL_IMPLEMENT_CLASS(TQorPageControl)
VCL_IMPLEMENT_MESSAGES(TQorPageControl)

// ==== TQorTabSheet ================================================================================

TQorTabSheet::TQorTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csAcceptsControls, csOpaque, csNoDesignVisible, csSetCaption});
  TControl::SetVisible(false);
  SetAlign(alClient);
}

// Nothing may leave a destructor: a page-change handler that raises as the sheet goes is reported
// as any handler's error is, and the sheet leaves its page control all the same.
TQorTabSheet::~TQorTabSheet() {
  if (TQorPageControl* control = pageControl_)
    HandleExceptionsOf(control, [this, control] { control->RemovePage(this); });
}

void TQorTabSheet::DescribePublished(TPublishedInfo& P) {
  using S = TQorTabSheet;
  P.Property("Color", &S::GetColor, &S::SetColor).Default(clBtnFace);
  P.Property("DisabledIndex", &S::GetDisabledIndex, &S::SetDisabledIndex).Default(-1);
  P.Property("ImageIndex", &S::GetImageIndex, &S::SetImageIndex).Default(-1);
  P.Property("PageIndex", &S::GetPageIndex, &S::SetPageIndex).Stored(false);
  P.Property("TabEnabled", &S::GetTabEnabled, &S::SetTabEnabled).Default(true);
  P.Property("TabVisible", &S::GetTabVisible, &S::SetTabVisible).Default(true);
  P.Event("OnPaintBackground", &S::GetOnPaintBackground, &S::SetOnPaintBackground);
  // The page control places, shows, orders and colours its sheets: none of that is stored.
  P.Property("Left", &TControl::GetLeft, &TControl::SetLeft).Stored(false);
  P.Property("Top", &TControl::GetTop, &TControl::SetTop).Stored(false);
  P.Property("Width", &TControl::GetWidth, &TControl::SetWidth).Stored(false);
  P.Property("Height", &TControl::GetHeight, &TControl::SetHeight).Stored(false);
  P.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Stored(false);
  P.Property("Align", &TControl::GetAlign, &TControl::SetAlign).Stored(false);
  P.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder).Stored(false);
  P.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Stored(false);
}

void TQorTabSheet::DescribeMessages(TMessageMapBuilder<TQorTabSheet>& M) {
  M.On<&TQorTabSheet::CMTextChanged>(CM_TEXTCHANGED).On<&TQorTabSheet::WMEraseBkgnd>(WM_ERASEBKGND);
}

// No redraw of the whole sheet on every size change: it fills what it uncovers.
void TQorTabSheet::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

// The sheet moves whatever the handlers of the page control it leaves raise; the caller hears it.
void TQorTabSheet::SetParent(TWinControl* Value) {
  auto* control = dynamic_cast<TQorPageControl*>(Value);
  auto join = Finally([this, Value, control] {
    TCustomControl::SetParent(Value);
    if (control && control != pageControl_) control->InsertPage(this);
  });
  if (pageControl_ && pageControl_ != control) pageControl_->RemovePage(this);
}

void TQorTabSheet::SetPageControl(TQorPageControl* Value) {
  if (Value != pageControl_) SetParent(Value);
}

void TQorTabSheet::TabChanged() {
  if (pageControl_) pageControl_->Recalculate();
}

void TQorTabSheet::CMTextChanged(TMessage& Message) {
  InheritedMessage<TQorTabSheet>(Message);
  TabChanged();
}

void TQorTabSheet::SetColor(TColor Value) {
  if (Value == GetColor()) return;
  if (pageControl_ && Value != pageControl_->TControl::GetColor()) pageControl_->SetUseColoredTabs(true);
  TControl::SetColor(Value);
  TabChanged();
}

Integer TQorTabSheet::GetPageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return Integer(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TQorTabSheet::SetPageIndex(Integer Value) {
  if (!pageControl_) return;
  Integer last = pageControl_->GetPageCount() - 1;
  if (Value > last)
    throw EInvalidOperation(
        Format("%d is an invalid PageIndex value. PageIndex must be between 0 and %d", {Value, last}));
  if (Value < 0) throw EListError("List index out of bounds (" + std::to_string(Value) + ")");
  pageControl_->MovePage(this, Value);
}

Integer TQorTabSheet::GetTabIndex() const {
  if (!tabVisible_ || !pageControl_) return -1;
  Integer index = 0;
  for (TQorTabSheet* page : pageControl_->pages_) {
    if (page == this) return index;
    if (page->tabVisible_) ++index;
  }
  return -1;
}

void TQorTabSheet::SetVisible(bool) { throw EInvalidOperation("You cannot change the Visible property of a page"); }

void TQorTabSheet::Paint() {
  TRect all(0, 0, GetWidth(), GetHeight());
  bool handled = false;
  onPaintBackground_(this, GetCanvas(), all, handled);
  if (handled) return;
  GetCanvas()->GetBrush()->SetColor(GetColor());
  GetCanvas()->FillRect(all);
}

// ==== TQorPageControl =============================================================================

// The sheets a stored page control holds are known to the form reader once a page control exists.
constinit TUnit QorPageControlUnit("QorPageControl", {&ClassesUnit},
                                   [] { RegisterClass(TQorTabSheet::StaticClass()); });

TQorPageControl::TQorPageControl(TComponent* AOwner) : TQorCustomTabControl(AOwner) {
  SetControlStyle(GetControlStyle().Exclude(csAcceptsControls));
  SetHeight(150);
  QorPageControlUnit.Require();
}

// The sheets are told first that their page control is going, so that they do not leave it (with
// its page changes) as it lets its children go.
void TQorPageControl::BeforeDestruction() {
  for (TQorTabSheet* page : pages_) page->pageControl_ = nullptr;
  pages_.clear();
  activePage_ = nullptr;
  TQorCustomTabControl::BeforeDestruction();
}

void TQorPageControl::DescribePublished(TPublishedInfo& P) {
  using S = TQorPageControl;
  P.Property("ActivePage", &S::GetActivePage, &S::SetActivePage);
  P.Property("ActivePageDefault", &S::GetActivePageDefault, &S::SetActivePageDefault);
  P.Property("SaveResources", &S::GetSaveResources, &S::SetSaveResources).Default(false);
  P.Property("DblClickUndocks", &S::GetDblClickUndocks, &S::SetDblClickUndocks).Default(true);
}

void TQorPageControl::DescribeMessages(TMessageMapBuilder<TQorPageControl>& M) {
  using S = TQorPageControl;
  M.On<&S::CMDialogKey>(CM_DIALOGKEY)
      .On<&S::CMColorChanged>(CM_COLORCHANGED)
      .On<&S::CMDockNotification>(CM_DOCKNOTIFICATION)
      .On<&S::WMSetFocus>(WM_SETFOCUS);
}

TQorTabSheet* TQorPageControl::GetPage(Integer Index) const {
  if (Index < 0 || Index >= GetPageCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return pages_[size_t(Index)];
}

Integer TQorPageControl::GetActivePageIndex() const { return activePage_ ? activePage_->GetPageIndex() : -1; }

void TQorPageControl::SetActivePageIndex(Integer Value) {
  SetActivePage(Value >= 0 && Value < GetPageCount() ? pages_[size_t(Value)] : nullptr);
}

void TQorPageControl::SetActivePageDefault(TQorTabSheet* Value) {
  if (activePageDefault_) activePageDefault_->RemoveFreeNotification(this);
  activePageDefault_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TQorPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TQorCustomTabControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == activePageDefault_) activePageDefault_ = nullptr;
}

void TQorPageControl::InsertPage(TQorTabSheet* Page) {
  Page->HandleNeeded();
  pages_.push_back(Page);
  Page->pageControl_ = this;
  if (!GetUseColoredTabs()) Page->TControl::SetColor(TControl::GetColor());
  Recalculate();
}

// The sheet leaves the page list and the tabs however the page change's handlers end: it may be
// on its way out.
void TQorPageControl::RemovePage(TQorTabSheet* Page) {
  if (Page == undockingPage_) undockingPage_ = nullptr;
  auto leave = Finally([this, Page] {
    std::erase(pages_, Page);
    if (Page == activePage_) activePage_ = nullptr;
    Page->pageControl_ = nullptr;
    Recalculate();
  });
  if (Page == activePage_) SetActivePage(nullptr);
}

void TQorPageControl::MovePage(TQorTabSheet* Page, Integer NewIndex) {
  Integer old = Page->GetPageIndex();
  if (old == NewIndex) return;
  pages_.erase(pages_.begin() + old);
  pages_.insert(pages_.begin() + NewIndex, Page);
  Recalculate();
  DoTabOrderChange(old, NewIndex);
}

// The tabs stand for the sheets whose tab is visible, in page order.
void TQorPageControl::Recalculate() {
  auto relayout = Finally([this] { TQorCustomTabControl::Recalculate(); });
  TQorTabDataList* tabs = GetTabs();
  tabs->Clear();
  if (GetHotIndex() >= 0) ForgetHotTab();
  for (TQorTabSheet* page : pages_) {
    if (!page->GetTabVisible()) continue;
    auto* tab = new TQorTabData;
    tab->SetCaption(page->GetCaption());
    tab->SetColor(page->GetColor());
    tab->SetEnabled(page->GetTabEnabled());
    tab->SetVisible(true);
    tab->SetHint(page->GetHint());
    tab->SetImageIndex(page->GetImageIndex());
    tab->SetDisabledIndex(page->GetDisabledIndex());
    tabs->Add(tab);
  }
  // The shown sheet's tab under its new number: no change of page, so nothing to ask OnChanging.
  if (activePage_) {
    Integer t = activePage_->GetTabIndex();
    if (!activePage_->GetTabVisible())
      SetTabIndex(-1);
    else if (t != GetTabIndex())
      SetInternalTabIndex(t);
  }
}

TQorTabSheet* TQorPageControl::PageForTab(Integer TabIndex) const {
  if (TabIndex < 0) return nullptr;
  for (TQorTabSheet* page : pages_)
    if (page->GetTabIndex() == TabIndex) return page;
  return nullptr;
}

// While loading, and while the page control goes (with its form, whose other parts the handlers
// may use and which may be gone already), the page changes fire no events.
bool TQorPageControl::EventsMuted() const { return loading_ || GetComponentState().Contains(csDestroying); }

// The page events' handlers may free the page control, as a change that closes its screen does.
// They may also hide, free or move sheets, renumbering the tabs: the number asked about then
// stands for another sheet or for none. The sheet asked about is still the one chosen, under its
// new number, while it keeps a tab that may be selected.
void TQorPageControl::DoChanging(Integer NewIndex, bool& Allow) {
  const TComponentLife life(this);
  TQorTabSheet* target = PageForTab(NewIndex);
  if (!EventsMuted()) TQorCustomTabControl::DoChanging(NewIndex, Allow);
  if (!life.IsAlive()) return;
  if (PageForTab(NewIndex) == target) {
    if (Allow) ChangeActivePage(target);
    return;
  }
  bool stays = Allow && std::find(pages_.begin(), pages_.end(), target) != pages_.end();
  Allow = false;
  if (!stays || !target->GetTabVisible() || !target->GetTabEnabled()) return;
  ChangeActivePage(target);
  SetInternalTabIndex(target->GetTabIndex());
}

void TQorPageControl::DoChange() {
  if (!EventsMuted()) TQorCustomTabControl::DoChange();
}

void TQorPageControl::DoPageChange() {
  if (!EventsMuted()) TQorCustomTabControl::DoPageChange();
}

void TQorPageControl::ChangeActivePage(TQorTabSheet* Page) {
  if (Page == activePage_) return;
  TCustomForm* form = GetParentForm();
  auto formActive = [&] { return form ? form->GetActiveControl() : nullptr; };
  if (form && activePage_ && formActive() && activePage_->ContainsControl(formActive()))
    form->SetActiveControl(activePage_);
  if (Page) {
    Page->BringToFront();
    Page->ShowSheet();
    if (form && activePage_ && formActive() == activePage_)
      form->SetActiveControl(Page->CanFocus() ? static_cast<TWinControl*>(Page) : this);
  }
  if (activePage_) {
    activePage_->HideSheet();
    if (saveResources_ && !IsDesigning()) activePage_->ReleaseWindow();
  }
  activePage_ = Page;
  if (form && activePage_ && formActive() == activePage_) activePage_->SelectFirst();
}

// The sheet is shown only once it has become the active page: a change that OnChanging refuses
// leaves the shown page alone. A sheet without a tab clears the selection before its page change
// is told, so that what the handler does (show another sheet, give this one its tab back, close
// the screen) is the last word.
void TQorPageControl::SetActivePage(TQorTabSheet* Value) {
  if (Value && Value->GetPageControl() != this) return;
  if (Loading()) {
    activePage_ = Value;
    return;
  }
  Integer t = Value ? Value->GetTabIndex() : -1;
  if (t < 0) {
    ChangeActivePage(Value);
    SetTabIndex(-1);
    DoPageChange();
    return;
  }
  if (t == GetTabIndex()) ChangeActivePage(Value);
  SetTabIndex(t);
}

TQorTabSheet* TQorPageControl::FindNextPage(TQorTabSheet* Current, bool Forward, bool TabVisibleOnly) const {
  Integer count = GetPageCount();
  if (count == 0) return nullptr;
  auto at = std::find(pages_.begin(), pages_.end(), Current);
  Integer start = at != pages_.end() ? Integer(at - pages_.begin()) : Forward ? count - 1 : 0;
  Integer i = start;
  do {
    i = Forward ? (i + 1) % count : (i - 1 + count) % count;
    TQorTabSheet* page = pages_[size_t(i)];
    if (!TabVisibleOnly || page->GetTabVisible()) return page;
  } while (i != start);
  return nullptr;
}

void TQorPageControl::SelectNextPage(bool Forward) {
  if (TQorTabSheet* page = FindNextPage(activePage_, Forward, true)) SetActivePage(page);
}

void TQorPageControl::CMDialogKey(TMessage& Message) {
  TCustomForm* form = GetParentForm();
  TWinControl* active = form ? form->GetActiveControl() : nullptr;
  bool inside = active && (active == this || ContainsControl(active));
  if (Message.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && inside) {
    SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
    Message.Result = 1;
    return;
  }
  InheritedMessage<TQorPageControl>(Message);
}

void TQorPageControl::Loaded() {
  loading_ = true;
  auto restoreLoading = Finally([&] { loading_ = false; });
  TQorCustomTabControl::Loaded();
  UpdateLayout();
  SetTabIndex(-1);
  TQorTabSheet* chosen = activePage_;
  if (activePageDefault_ && activePageDefault_ != activePage_) {
    if (activePage_) activePage_->HideSheet();
    chosen = activePageDefault_;
  }
  activePage_ = nullptr;
  Recalculate();
  SetActivePage(chosen);
}

void TQorPageControl::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (TQorTabSheet* page : pages_) Proc(page);
}

void TQorPageControl::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* page = dynamic_cast<TQorTabSheet*>(Child); page && page->GetPageControl() == this)
    page->SetPageIndex(Order);
}

void TQorPageControl::DoPaintCardBackground(TCanvas* Canvas, Integer Row, const TRect& Rect, bool& Handled) {
  TQorCustomTabControl::DoPaintCardBackground(Canvas, Row, Rect, Handled);
  if (Handled || Row != 0 || GetTabIndex() < 0 || !activePage_) return;
  Canvas->GetBrush()->SetColor(activePage_->GetColor());
  Canvas->FillRect(Rect);
  Handled = true;
}

void TQorPageControl::CloseActiveTab() {
  Integer old = GetTabIndex();
  delete activePage_;
  SetTabIndex(old == 0 ? 0 : old - 1);
}

// The drop target is a tab; the active page moves to the place in the page list of the sheet that
// tab stands for (with hidden tabs before it, tab and page numbers differ).
void TQorPageControl::MoveTab(Integer NewIndex) {
  TQorTabSheet* target = PageForTab(NewIndex);
  if (activePage_ && target) activePage_->SetPageIndex(target->GetPageIndex());
}

void TQorPageControl::SetUseColoredTabs(bool Value) {
  if (Value == GetUseColoredTabs()) return;
  TQorCustomTabControl::SetUseColoredTabs(Value);
  if (!Value) Perform(CM_COLORCHANGED);
}

void TQorPageControl::CMColorChanged(TMessage& Message) {
  InheritedMessage<TQorPageControl>(Message);
  if (GetUseColoredTabs()) return;
  for (TQorTabSheet* page : pages_) page->TControl::SetColor(TControl::GetColor());
  Recalculate();
}

void TQorPageControl::HideAllTabs() {
  for (TQorTabSheet* page : std::vector<TQorTabSheet*>(pages_)) page->SetTabVisible(false);
}

void TQorPageControl::ShowAllTabs() {
  for (TQorTabSheet* page : std::vector<TQorTabSheet*>(pages_)) page->SetTabVisible(true);
}

void TQorPageControl::SetSaveResources(bool Value) {
  if (Value == saveResources_) return;
  saveResources_ = Value;
  if (!Value || IsDesigning()) return;
  for (TQorTabSheet* page : pages_)
    if (page != activePage_) page->ReleaseWindow();
}

void TQorPageControl::WMSetFocus(TMessage& Message) {
  InheritedMessage<TQorPageControl>(Message);
  if (!activePage_ || activePage_->GetTabVisible()) return;
  for (Integer i = 0; i < activePage_->GetControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(activePage_->GetControl(i)); child && child->CanFocus()) {
      child->SetFocus();
      return;
    }
}

// ==== Docking =====================================================================================

TQorTabSheet* TQorPageControl::SheetOf(TControl* Client) const {
  auto* sheet = dynamic_cast<TQorTabSheet*>(Client ? Client->GetParent() : nullptr);
  return sheet && sheet->GetPageControl() == this ? sheet : nullptr;
}

void TQorPageControl::DoAddDockClient(TControl* Client, const TRect& ARect) {
  auto* sheet = new TQorTabSheet(this);
  {
    auto freeSheet = OnFailure([&] { delete sheet; });
    if (auto* form = dynamic_cast<TCustomForm*>(Client)) sheet->SetCaption(form->GetCaption());
    sheet->SetPageControl(this);
    Client->SetParent(sheet);
  }
  sheet->SetTabVisible(Client->GetVisible());
  if (Client->GetVisible()) SetActivePage(sheet);
  Client->SetAlign(alClient);
}

bool TQorPageControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
  bool allow = TQorCustomTabControl::DoUnDock(NewTarget, Client);
  if (!allow) return false;
  Client->SetAlign(alNone);
  undockingPage_ = SheetOf(Client);
  return true;
}

void TQorPageControl::DoRemoveDockClient(TControl* Client) {
  if (GetComponentState().Contains(csDestroying) || !undockingPage_) return;
  TQorTabSheet* leaving = undockingPage_;
  undockingPage_ = nullptr;
  if (leaving == activePage_) SelectNextPage(true);
  delete leaving;
}

void TQorPageControl::CMDockNotification(TMessage& Message) {
  auto* client = reinterpret_cast<TControl*>(Message.WParam);
  auto* rec = reinterpret_cast<TDockNotifyRec*>(Message.LParam);
  TQorTabSheet* sheet = SheetOf(client);
  if (!sheet) return;
  if (rec->ClientMsg == CM_TEXTCHANGED) {
    String caption = client->GetCaption();
    sheet->SetCaption(caption.substr(0, caption.find_first_of("\r\n")));
  } else if (rec->ClientMsg == CM_VISIBLECHANGED) {
    sheet->SetTabVisible(rec->MsgWParam != 0);
  }
}

void TQorPageControl::DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  RECT r{};
  GetWindowRect(GetHandle(), &r);
  Source->SetDockRect(r);
  Accept = true;
  if (GetOnDockOver()) GetOnDockOver()(this, Source, X, Y, State, Accept);
}

void TQorPageControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, const TPoint& MousePos, bool& CanDock) {
  CanDock = Client->GetHostDockSite() != this;
  TQorCustomTabControl::GetSiteInfo(Client, InfluenceRect, MousePos, CanDock);
}

TControl* TQorPageControl::DockedClientAt(Integer X, Integer Y) {
  TQorTabSheet* sheet = PageForTab(TabAtPos({X, Y}));
  if (!sheet || sheet->GetControlCount() == 0) return nullptr;
  TControl* client = sheet->GetControl(0);
  return client->GetHostDockSite() == this ? client : nullptr;
}

void TQorPageControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (!Survives(this, [&] { TQorCustomTabControl::MouseDown(Button, Shift, X, Y); }) || Button != mbLeft) return;
  if (TControl* client = DockedClientAt(X, Y)) client->BeginDrag(false);
}

void TQorPageControl::DblClick() {
  TQorCustomTabControl::DblClick();
  if (!dblClickUndocks_) return;
  TPoint p = ScreenToClient(Mouse->GetCursorPos());
  if (TControl* client = DockedClientAt(p.X, p.Y)) {
    TPoint origin = client->ClientToScreen({0, 0});
    client->ManualFloat(Bounds(origin.X, origin.Y, client->GetWidth(), client->GetHeight()));
  }
}
