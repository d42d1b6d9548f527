// The grid's scroll-bar settings: when each bar shows, tracking, pixel steps, and an external
// scroll bar control whose scroll messages the grid takes over and handles as its own.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubScrollBars.h"
#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TDBGridWubScrollBar)
VCL_IMPLEMENT_CLASS(THorzDBGridWubScrollBar)
VCL_IMPLEMENT_CLASS(TVertDBGridWubScrollBar)

TDBGridWubScrollBar::TDBGridWubScrollBar(TCustomDBGridWub* Grid, TScrollBarKind Kind) : grid_(Grid), kind_(Kind) {}

TDBGridWubScrollBar::~TDBGridWubScrollBar() { ReleaseExtScrollBar(); }

TPersistent* TDBGridWubScrollBar::GetOwner() const { return grid_; }

void TDBGridWubScrollBar::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TDBGridWubScrollBar*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  SetVisible(other->GetVisible());
  tracking_ = other->tracking_;
  SetExtScrollBar(other->extScrollBar_);
}

void TDBGridWubScrollBar::SetVisible(bool Value) {
  SetVisibleMode(Value ? sbAutoShowWub : sbNeverShowWub);
  UpdateExtScrollBar();
}

void TDBGridWubScrollBar::SetVisibleMode(TScrollBarVisibleModeWub Value) {
  if (Value == visibleMode_) return;
  visibleMode_ = Value;
  if (kind_ == sbVertical) grid_->UpdateVertScrollBar();
  grid_->LayoutChanged();
}

void TDBGridWubScrollBar::SetSmoothStep(bool Value) {
  if (Value == smoothStep_) return;
  smoothStep_ = Value;
  SmoothStepChanged();
}

void TDBGridWubScrollBar::SmoothStepChanged() {
  if (kind_ == sbHorizontal) {
    grid_->CalcHorzScrollRange();
    grid_->UpdateScrollRange();
    return;
  }
  grid_->CalcVertScrollRange();
  grid_->UpdateScrollRange();
  if (grid_->HandleAllocated()) grid_->LayoutChanged();
}

bool TDBGridWubScrollBar::IsShown() {
  if (extScrollBar_) return extScrollBar_->GetVisible();
  if (!GetVisible() || !grid_->HandleAllocated()) return false;
  LONG style = GetWindowLong(grid_->GetHandle(), GWL_STYLE);
  return (style & (kind_ == sbVertical ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

bool TDBGridWubScrollBar::IsNeeded() {
  if (visibleMode_ != sbAutoShowWub) return visibleMode_ == sbAlwaysShowWub;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  ReadScrollInfo(info);
  return info.nMin < info.nMax && info.nPage < UINT(info.nMax - info.nMin);
}

bool TDBGridWubScrollBar::ReadScrollInfo(SCROLLINFO& Info) {
  if (extScrollBar_) return GetScrollInfo(extScrollBar_->GetHandle(), SB_CTL, &Info);
  if (!grid_->HandleAllocated()) return false;
  return GetScrollInfo(grid_->GetHandle(), kind_ == sbVertical ? SB_VERT : SB_HORZ, &Info);
}

void TDBGridWubScrollBar::UpdateExtScrollBar() {
  if (extScrollBar_) extScrollBar_->SetVisible(GetVisible());
}

// A bar already taken over by another control cannot serve two: its scroll messages would reach
// only one of them.
void TDBGridWubScrollBar::SetExtScrollBar(TScrollBar* Value) {
  if (Value == extScrollBar_) return;
  bool designing = grid_->IsDesigning();
  if (Value && !designing && Value->GetWindowProc() != Value->OwnWindowProc())
    throw Exception("Possible " + Value->GetName() + " already attached to the other control.");
  ReleaseExtScrollBar();
  extScrollBar_ = Value;
  if (Value) {
    Value->FreeNotification(grid_);
    if (!designing) Value->SetWindowProc(TWndMethod::Bind<&TDBGridWubScrollBar::ExtWindowProc>(this));
  }
  UpdateExtScrollBar();
  if (grid_->IsDestroying()) return;
  if (grid_->HandleAllocated() && kind_ == sbVertical) grid_->UpdateVertScrollBar();
  grid_->LayoutChanged();
}

void TDBGridWubScrollBar::ReleaseExtScrollBar() {
  if (extScrollBar_ && !grid_->IsDesigning()) extScrollBar_->SetWindowProc(extScrollBar_->OwnWindowProc());
  extScrollBar_ = nullptr;
}

// The external bar's scroll notifications move the grid as its own bar's messages would, and then
// reach the bar's own handling, so that a program hears of them through the bar's events. That
// handling steps the thumb once more from where the grid has just put it: the thumb goes back.
void TDBGridWubScrollBar::ExtWindowProc(TMessage& Message) {
  TScrollBar* bar = extScrollBar_;
  if (Message.Msg != CN_HSCROLL && Message.Msg != CN_VSCROLL) return bar->WndProc(Message);
  grid_->Perform(kind_ == sbVertical ? WM_VSCROLL : WM_HSCROLL, Message.WParam, Message.LParam);
  const Integer gridPos = bar->GetPosition();
  bar->WndProc(Message);
  if (extScrollBar_ == bar && bar->GetPosition() != gridPos) bar->SetPosition(gridPos);
}

THorzDBGridWubScrollBar::THorzDBGridWubScrollBar(TCustomDBGridWub* Grid, TScrollBarKind Kind)
    : TDBGridWubScrollBar(Grid, Kind) {
  SetSmoothStep(true);
}

void THorzDBGridWubScrollBar::DescribePublished(TPublishedInfo& P) {
  using T = TDBGridWubScrollBar;
  P.Property("ExtScrollBar", &T::GetExtScrollBar, &T::SetExtScrollBar);
  P.Property("SmoothStep", &T::GetSmoothStep, &T::SetSmoothStep).Default(true);
  P.Property("Tracking", &T::GetTracking, &T::SetTracking).Default(true);
  P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(true);
}

void TVertDBGridWubScrollBar::DescribePublished(TPublishedInfo& P) {
  using T = TDBGridWubScrollBar;
  P.Property("ExtScrollBar", &T::GetExtScrollBar, &T::SetExtScrollBar);
  P.Property("SmoothStep", &T::GetSmoothStep, &T::SetSmoothStep).Default(false);
  P.Property("Tracking", &T::GetTracking, &T::SetTracking).Default(true);
  P.Property("Visible", &T::GetVisible, &T::SetVisible).Stored(false);
  P.Property("VisibleMode", &T::GetVisibleMode, &T::SetVisibleMode).Default(sbAutoShowWub);
}
