#include <algorithm>
#include <cmath>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MessageMap.h"
#include "report/qelPreview.h"
#include "report/qelRes.h"
#include "report/qelWindows.h"

VCL_IMPLEMENT_CLASS(TqelPreview)
VCL_IMPLEMENT_MESSAGES(TqelPreview)

namespace {

// What the page area keeps free beside a page when fitting it, besides the scroll bar.
constexpr Integer kFitMargin = 26;
constexpr Extended kThumbnailZoom = 0.1;
constexpr Extended kWheelMinZoom = 0.3;
constexpr Integer kWheelStep = 20;
constexpr Integer kLineStep = 8;
constexpr Integer kPageStep = 300;

}  // namespace

TqelPreview::TqelPreview(TComponent* AOwner) : TqelCustomPreview(AOwner) {
  TqelResources* texts = Resources();
  outlineMenu_ = new TPopupMenu(this);
  outlineMenu_->SetImages(texts->GetPreviewButtonImages());
  const auto addItem = [this, texts](Integer Text, Integer Image, TNotifyEvent Click) {
    auto* item = new TMenuItem(outlineMenu_);
    item->SetCaption(texts->GetTextById(Text));
    item->SetImageIndex(Image);
    item->SetOnClick(Click);
    outlineMenu_->GetItems()->Add(item);
  };
  addItem(601, 13, TNotifyEvent::Bind<&TqelPreview::CollapseClick>(this));
  addItem(600, 14, TNotifyEvent::Bind<&TqelPreview::ExpandClick>(this));

  outlineTree_ = new TTreeView(this);
  outlineTree_->SetParent(this);
  outlineTree_->SetAlign(alLeft);
  outlineTree_->SetHideSelection(false);
  outlineTree_->SetOnClick(TNotifyEvent::Bind<&TqelPreview::OutlineClick>(this));
  outlineTree_->SetPopupMenu(outlineMenu_);

  thumbnailWorkspace_ = new TqelPreviewWorkspace(this);
  thumbnailWorkspace_->SetParent(this);
  thumbnailWorkspace_->SetAlign(alLeft);
  thumbnailWorkspace_->SetVisible(false);
  thumbnailWorkspace_->SetZoom(kThumbnailZoom);
  thumbnailWorkspace_->SetThumbnail(true);
  thumbnailWorkspace_->SetPreview(this);

  splitter_ = new TSplitter(this);
  splitter_->SetParent(this);
  splitter_->SetAlign(alLeft);
  splitter_->SetWidth(4);
  splitter_->SetLeft(outlineTree_->GetLeft() + outlineTree_->GetWidth() + 1);
  splitter_->SetOnMoved(TNotifyEvent::Bind<&TqelPreview::SplitterMoved>(this));

  pageWorkspace_ = new TqelPreviewWorkspace(this);
  pageWorkspace_->SetParent(this);
  pageWorkspace_->SetAlign(alClient);
  pageWorkspace_->SetPreview(this);

  messagePanel_ = new TPanel(this);
  messagePanel_->SetParent(this);
  messagePanel_->SetVisible(false);
  messageLabel_ = new TLabel(messagePanel_);
  messageLabel_->SetParent(messagePanel_);
  messageLabel_->SetAutoSize(false);
  messageLabel_->SetAlignment(taCenter);
  messageLabel_->SetBounds(4, 20, 255, 20);

  SetBorderStyle(bsSingle);
  SetOutlineColor(clWindow);
  SetBounds(GetLeft(), GetTop(), 100, 100);
}

TqelPreview::~TqelPreview() {
  if (TqelReport* report = GetReport(); report && report->GetPreview() == this) report->SetPreview(nullptr);
}

void TqelPreview::DescribePublished(TPublishedInfo& P) {
  using C = TqelPreview;
  P.Property("ActiveFrameColor", &C::GetActiveFrameColor, &C::SetActiveFrameColor).Default(TColor(0x804020));
  P.Property("BackColor", &C::GetBackColor, &C::SetBackColor).Default(clGray);
  P.Property("FrameColor", &C::GetFrameColor, &C::SetFrameColor).Default(clBlack);
  P.Property("BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Default(bsSingle);
  P.Property("OutlineColor", &C::GetOutlineColor, &C::SetOutlineColor).Default(clWindow);
  P.Property("OutlineVisible", &C::IsOutlineVisible, &C::SetOutlineVisible);
  P.Property("OutlineWidth", &C::GetOutlineWidth, &C::SetOutlineWidth);
  P.Property("ThumbnailVisible", &C::IsThumbnailVisible, &C::SetThumbnailVisible);
  P.Event("OnPageChanged", &C::GetOnPageChanged, &C::SetOnPageChanged);
}

void TqelPreview::DescribeMessages(TMessageMapBuilder<TqelPreview>& M) {
  M.On<&TqelPreview::WMEraseBkgnd>(WM_ERASEBKGND).On<&TqelPreview::WMGetDlgCode>(WM_GETDLGCODE);
}

void TqelPreview::CreateParams(TCreateParams& Params) {
  TqelCustomPreview::CreateParams(Params);
  if (borderStyle_ != bsSingle) return;
  if (GetCtl3D())
    Params.ExStyle |= WS_EX_CLIENTEDGE;
  else
    Params.Style |= WS_BORDER;
}

void TqelPreview::SetBorderStyle(TBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

// ---- Published settings ----------------------------------------------------------------------

TColor TqelPreview::GetActiveFrameColor() const { return pageWorkspace_->GetActiveFrameColor(); }
void TqelPreview::SetActiveFrameColor(TColor Value) { pageWorkspace_->SetActiveFrameColor(Value); }
TColor TqelPreview::GetBackColor() const { return pageWorkspace_->GetBackColor(); }
void TqelPreview::SetBackColor(TColor Value) { pageWorkspace_->SetBackColor(Value); }
TColor TqelPreview::GetFrameColor() const { return pageWorkspace_->GetFrameColor(); }
void TqelPreview::SetFrameColor(TColor Value) { pageWorkspace_->SetFrameColor(Value); }
TColor TqelPreview::GetOutlineColor() const { return outlineTree_->GetColor(); }
void TqelPreview::SetOutlineColor(TColor Value) { outlineTree_->SetColor(Value); }
bool TqelPreview::IsOutlineVisible() const { return outlineTree_->GetVisible(); }
bool TqelPreview::IsThumbnailVisible() const { return thumbnailWorkspace_->GetVisible(); }
Integer TqelPreview::GetOutlineWidth() const { return outlineTree_->GetWidth(); }

void TqelPreview::SetOutlineWidth(Integer Value) {
  outlineTree_->SetWidth(Value);
  if (!GetComponentState().Contains(csDesigning)) thumbnailWorkspace_->SetWidth(Value);
}

void TqelPreview::SetOutlineVisible(bool Value) {
  const bool changed = outlineTree_->GetVisible() != Value;
  splitter_->SetVisible(Value || IsThumbnailVisible());
  outlineTree_->SetVisible(Value);
  if (Value) thumbnailWorkspace_->SetVisible(false);
  if (TqelPreviewForm* form = HostForm()) form->ShowOutlineDown(Value);
  if (changed) UpdatePages();
}

void TqelPreview::SetThumbnailVisible(bool Value) {
  const bool changed = thumbnailWorkspace_->GetVisible() != Value;
  splitter_->SetVisible(Value || IsOutlineVisible());
  thumbnailWorkspace_->SetVisible(Value);
  if (Value) {
    outlineTree_->SetVisible(false);
    thumbnailWorkspace_->SetHorzPosition(thumbnailWorkspace_->GetHorzPosition());
    thumbnailWorkspace_->SetVertPosition(thumbnailWorkspace_->GetVertPosition());
  }
  if (TqelPreviewForm* form = HostForm()) form->ShowThumbnailsDown(Value);
  if (changed) UpdatePages();
}

TqelPreviewForm* TqelPreview::HostForm() const { return dynamic_cast<TqelPreviewForm*>(GetOwner()); }

bool TqelPreview::HasButton(TqelPreviewButton Button) const {
  return GetReport() && GetReport()->GetPreviewOptions()->GetButtons().Contains(Button);
}

// ---- Pages -----------------------------------------------------------------------------------

void TqelPreview::Init() {
  ForgetSearch();
  allowFindNext_ = false;
  if (TqelReport* report = GetReport()) {
    TqelPreviewOptions* options = report->GetPreviewOptions();
    SetOutlineWidth(options->GetOutlineWidth());
    SetOutlineVisible(options->IsOutlineVisible());
    SetThumbnailVisible(options->IsThumbnailVisible());
  }
  UpdatePages();
  UpdateOutline();
  First();
}

Integer TqelPreview::GetPageCount() { return GetPreviewPages() ? GetPreviewPages()->Count() : 0; }

void TqelPreview::SetPageNo(Integer Value) {
  Value = ClampedPage(Value, GetPageCount());
  const bool changed = Value != pageNo_;
  pageNo_ = Value;
  for (TqelPreviewWorkspace* workspace : {pageWorkspace_, thumbnailWorkspace_}) {
    workspace->SetPageNo(Value);
    if (changed) workspace->DrawPages(true);
  }
  for (TqelPreviewWorkspace* workspace : {pageWorkspace_, thumbnailWorkspace_}) workspace->ScrollToPage(Value);
  DoPageChanged();
}

void TqelPreview::DoPageChanged() {
  if (onPageChanged_) onPageChanged_(this, pageNo_);
}

void TqelPreview::ShowPosition(Integer Page, Integer Top) {
  Page = std::max(std::min(Page, GetPageCount()), 1);
  pageWorkspace_->ScrollToPosition(Page, Top);
}

// ---- Zoom and layout -------------------------------------------------------------------------

Extended TqelPreview::BoundedZoom(Extended Value) {
  return std::isnan(Value) ? 1.0 : std::clamp(Value, MinZoom, MaxZoom);
}

void TqelPreview::SetZoom(Extended Value) {
  zoom_ = BoundedZoom(Value);
  zoomMode_ = zmDefault;
  UpdatePages();
}

void TqelPreview::SetZoomMode(TqelZoomMode Value) {
  zoomMode_ = Value;
  UpdatePages();
}

Integer TqelPreview::FlowWidth(TqelPreviewWorkspace* Workspace) const {
  return Workspace->GetWidth() - GetSystemMetrics(SM_CXVSCROLL) - kFitMargin;
}

void TqelPreview::SetWorkspaceDoubleBuffered(bool Value) {
  pageWorkspace_->SetDoubleBuffered(Value);
  thumbnailWorkspace_->SetDoubleBuffered(Value);
}

void TqelPreview::UpdatePages() {
  const Integer count = GetPageCount();
  if (locked_) return;
  // Pages that went (cleared, or a file without pages loaded) are no longer laid out or painted.
  if (count == 0) {
    pageWorkspace_->ClearPages();
    thumbnailWorkspace_->ClearPages();
    return;
  }
  allowFindNext_ = false;
  pageWorkspace_->MarkSearchStale();
  // The current page may be past the pages the prepared pages hold now (a file with fewer
  // pages was loaded): its size would be none and the layout would stay as it was.
  const TPoint size = GetPreviewPages()->PageSize(std::clamp(pageNo_, 1, count) - 1);
  if (size.Y <= 0 || size.X <= 0) return;
  if (zoomMode_ == zmWholePage)
    zoom_ = BoundedZoom(Extended(pageWorkspace_->GetHeight() - kFitMargin) / size.Y);
  else if (zoomMode_ == zmPageWidth)
    zoom_ = BoundedZoom(Extended(FlowWidth(pageWorkspace_)) / size.X);
  SetWorkspaceDoubleBuffered(true);
  auto buffered = Finally([this] { SetWorkspaceDoubleBuffered(false); });
  pageWorkspace_->SetZoom(zoom_);
  thumbnailWorkspace_->SetZoom(kThumbnailZoom);
  pageWorkspace_->ClearPages();
  thumbnailWorkspace_->ClearPages();
  for (Integer i = 0; i < count; ++i) {
    const TPoint page = GetPreviewPages()->PageSize(i);
    pageWorkspace_->AddPage(page.X, page.Y);
    if (!running_) thumbnailWorkspace_->AddPage(page.X, page.Y);
  }
  pageWorkspace_->CalcPageBounds(FlowWidth(pageWorkspace_));
  if (!running_) thumbnailWorkspace_->CalcPageBounds(FlowWidth(thumbnailWorkspace_));
  for (TqelPreviewWorkspace* workspace : {pageWorkspace_, thumbnailWorkspace_}) workspace->UpdateScrollRanges();
  pageWorkspace_->SetHorzPosition(pageWorkspace_->GetHorzPosition());
  pageWorkspace_->SetVertPosition(pageWorkspace_->GetVertPosition());
  if (zoomMode_ == zmWholePage) ShowPosition(pageNo_, 0);
  if (!refreshing_) {
    pageWorkspace_->Repaint();
    thumbnailWorkspace_->Repaint();
  }
  if (TqelPreviewForm* form = HostForm()) form->UpdateZoom();
}

void TqelPreview::Resize() {
  TqelCustomPreview::Resize();
  if (GetPreviewPages()) UpdatePages();
}

// ---- Keys and wheel --------------------------------------------------------------------------

void TqelPreview::KeyDown(Word& Key, TShiftState Shift) {
  TqelCustomPreview::KeyDown(Key, Shift);
  const bool ctrl = Shift.Contains(ssCtrl);
  TqelPreviewWorkspace* area = pageWorkspace_;
  switch (Key) {
    case VK_UP: area->SetVertPosition(area->GetVertPosition() - kLineStep); break;
    case VK_DOWN: area->SetVertPosition(area->GetVertPosition() + kLineStep); break;
    case VK_LEFT: area->SetHorzPosition(area->GetHorzPosition() - kLineStep); break;
    case VK_RIGHT: area->SetHorzPosition(area->GetHorzPosition() + kLineStep); break;
    case VK_PRIOR:
      if (ctrl)
        Prior();
      else
        area->SetVertPosition(area->GetVertPosition() - kPageStep);
      break;
    case VK_NEXT:
      if (ctrl)
        Next();
      else
        area->SetVertPosition(area->GetVertPosition() + kPageStep);
      break;
    case VK_HOME: First(); break;
    case VK_END: Last(); break;
    case VK_F3:
      if (HasButton(pbFind)) FindNext();
      break;
    case 'P':
      if (ctrl && HasButton(pbPrint)) Print();
      break;
    case 'S':
      if (ctrl && HasButton(pbSave)) Save();
      break;
    case 'F':
      if (ctrl && HasButton(pbFind)) Find();
      break;
    case 'O':
      if (ctrl && HasButton(pbLoad)) Load();
      break;
    default: break;
  }
}

void TqelPreview::MouseWheelScroll(Integer Delta, bool Horizontal, bool ZoomKey) {
  if (Delta == 0) return;
  const Integer step = Delta > 0 ? 1 : -1;
  if (ZoomKey) {
    SetZoom(std::max(zoom_ + step / 10.0, kWheelMinZoom));
  } else if (Horizontal) {
    pageWorkspace_->SetHorzPosition(pageWorkspace_->GetHorzPosition() - step * kWheelStep);
  } else {
    pageWorkspace_->SetVertPosition(pageWorkspace_->GetVertPosition() - step * kWheelStep);
  }
}

// ---- Search ----------------------------------------------------------------------------------

void TqelPreview::Find() {
  std::unique_ptr<TqelSearchDialog> dialog(New<TqelSearchDialog>(Application));
  auto allow = Finally([this] { allowFindNext_ = true; });
  if (dialog->ShowModal() != mrOk) return;
  TqelPreviewSearch& search = PreviewSearch();
  search.FindText = dialog->TextE->GetText();
  search.CaseSensitive = dialog->CaseCB->GetChecked();
  pageWorkspace_->SetLastFoundPage(dialog->TopCB->GetChecked() ? 0 : std::max(pageNo_ - 1, 0));
  search.LastFoundRecord = -1;
  pageWorkspace_->FindNext();
}

void TqelPreview::ForgetSearch() {
  TqelPreviewSearch& search = PreviewSearch();
  search.Found = false;
  search.LastFoundRecord = -1;
  pageWorkspace_->SetLastFoundPage(0);
}

void TqelPreview::FindNext() {
  if (allowFindNext_) pageWorkspace_->FindNext();
}

// ---- Outline ---------------------------------------------------------------------------------

void TqelPreview::UpdateOutline() {
  TTreeNodes* nodes = outlineTree_->GetItems();
  nodes->BeginUpdate();
  {
    auto endUpdate = Finally([nodes] { nodes->EndUpdate(); });
    nodes->Clear();
    if (TqelCustomPreviewPages* pages = GetPreviewPages()) {
      pages->GetOutline()->LevelRoot();
      AddOutlineLevel(nullptr);
    }
  }
  if (GetReport() && GetReport()->GetPreviewOptions()->IsOutlineExpand()) outlineTree_->FullExpand();
  if (TTreeNode* first = nodes->GetFirstNode()) outlineTree_->SetTopItem(first);
}

void TqelPreview::AddOutlineLevel(TTreeNode* Parent) {
  TqelCustomOutline* outline = GetPreviewPages()->GetOutline();
  const Integer count = outline->EntryCount();
  for (Integer i = 0; i < count; ++i) {
    String text;
    Integer page = 0, top = 0;
    outline->GetEntry(i, text, page, top);
    TTreeNode* node = outlineTree_->GetItems()->AddChild(Parent, text);
    node->SetImageIndex(page + 1);
    node->SetStateIndex(top);
    outline->EnterEntry(i);
    AddOutlineLevel(node);
    outline->LevelUp();
  }
}

void TqelPreview::OutlineClick(TObject*) {
  TTreeNode* node = outlineTree_->GetSelected();
  if (!node) return;
  ShowPosition(node->GetImageIndex(), node->GetStateIndex());
  if (CanFocus()) SetFocus();
}

void TqelPreview::CollapseClick(TObject*) { outlineTree_->FullCollapse(); }

void TqelPreview::ExpandClick(TObject*) {
  outlineTree_->FullExpand();
  if (TTreeNode* first = outlineTree_->GetItems()->GetFirstNode()) outlineTree_->SetTopItem(first);
}

// ---- Lock and message ------------------------------------------------------------------------

void TqelPreview::Lock() {
  locked_ = true;
  pageWorkspace_->SetLocked(true);
  thumbnailWorkspace_->SetLocked(true);
}

void TqelPreview::Unlock() {
  HideMessage();
  locked_ = false;
  pageWorkspace_->SetLocked(false);
  thumbnailWorkspace_->SetLocked(false);
  UpdatePages();
  pageWorkspace_->Repaint();
  thumbnailWorkspace_->Repaint();
}

void TqelPreview::ShowMessage(const String& Text) {
  messagePanel_->SetBounds((GetWidth() - 260) / 2, (GetHeight() - 75) / 3, 260, 75);
  messageLabel_->SetCaption(Text);
  messagePanel_->SetVisible(true);
  messagePanel_->BringToFront();
  messagePanel_->Repaint();
}

void TqelPreview::HideMessage() { messagePanel_->SetVisible(false); }

bool TqelPreview::IsMessageShown() { return messagePanel_->GetVisible(); }

void TqelPreview::Notification(TComponent* AComponent, TOperation Operation) {
  TqelCustomPreview::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent || AComponent != GetReport()) return;
  Clear();
  SetReport(nullptr);
  SetPreviewPages(nullptr);
}
