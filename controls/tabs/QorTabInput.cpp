// How the tab strip changes its selection.

#include "controls/tabs/QorTabs.h"

#include <algorithm>

#include "controls/tabs/QorGrafx.h"
#include "platform/vcl/Forms.h"

// ==== Selection ===================================================================================

void TQorCustomTabControl::DoChanging(Integer NewIndex, bool& Allow) { OnChanging(this, NewIndex, Allow); }

bool TQorCustomTabControl::DoClose() {
  bool allow = false;
  OnClose(this, allow);
  return allow;
}

bool TQorCustomTabControl::CanChangeTo(Integer Index) {
  if (Index < 0 || Index >= tabs_->GetCount()) return false;
  TQorTabData* t = tabs_->GetItem(Index);
  bool allow = t->Visible && (t->Enabled || Designing());
  if (allow && Index != tabIndex_) DoChanging(Index, allow);
  return allow;
}

void TQorCustomTabControl::SetInternalTabIndex(Integer Value) {
  bool was = internalChange_;
  internalChange_ = true;
  try {
    SetTabIndex(Value);
  } catch (...) {
    internalChange_ = was;
    throw;
  }
  internalChange_ = was;
}

void TQorCustomTabControl::SetTabIndex(Integer Value) {
  if (Loading()) {
    tabIndex_ = Value;
    return;
  }
  if (Value < 0 || Value >= tabs_->GetCount()) {
    tabIndex_ = -1;
    RequestRepaint();
    return;
  }
  Integer old = tabIndex_, oldFirst = firstShownIndex_;
  if (Value == old || internalChange_ || CanChangeTo(Value)) {
    tabIndex_ = Value;
    if (!scrollNeeded_) {
      if (multiLine_ && old != Value) layoutDirty_ = true;  // the new row moves next to the card
    } else if (Value < firstShownIndex_) {
      firstShownIndex_ = Value;
      RequestRepaint();
    } else {
      while (firstShownIndex_ < tabIndex_ && !IsTabFullyShown(tabIndex_)) ++firstShownIndex_;
    }
  }
  if (firstShownIndex_ > oldFirst || tabIndex_ != old) {
    RequestRepaint();
    if (scroller_) scroller_->Invalidate();
  }
  if (tabIndex_ != old) {
    DoChange();
    DoPageChange();
  }
  if (closeButton_ && showCloseButton_) closeButton_->Invalidate();
  if (menuButton_ && showMenuButton_) menuButton_->Invalidate();
}

void TQorCustomTabControl::ScrollTabs(bool Forward) {
  UpdateLayout();
  Integer count = tabs_->GetCount(), saved = firstShownIndex_;
  if (Forward) {
    Integer last = LastVisibleTabIndex();
    if (firstShownIndex_ >= count - 1 || last < 0 || IsTabFullyShown(last)) return;
    do ++firstShownIndex_;
    while (firstShownIndex_ < count && !IsTabFullyShown(firstShownIndex_));
    if (firstShownIndex_ >= count) firstShownIndex_ = saved;
    else RequestRepaint();
  } else {
    Integer first = FirstVisibleTabIndex();
    if (firstShownIndex_ <= 0 || first < 0 || IsTabFullyShown(first)) return;
    do --firstShownIndex_;
    while (firstShownIndex_ >= 0 && !IsTabFullyShown(firstShownIndex_));
    if (firstShownIndex_ < 0) firstShownIndex_ = saved;
    else RequestRepaint();
  }
  if (scroller_) scroller_->Invalidate();
}

void TQorCustomTabControl::CloseRequest() {
  if (tabIndex_ >= 0 && DoClose()) CloseActiveTab();
}

// ==== Hover =======================================================================================

void TQorCustomTabControl::LeaveHover() {
  if (hoverTimer_ && HandleAllocated()) KillTimer(GetHandle(), HoverTimerId);
  hoverTimer_ = 0;
  bool wasHot = hotIndex_ >= 0;
  hotIndex_ = -1;
  if (HandleAllocated() && wasHot) {
    hotRepaintOnly_ = true;
    TRect area = TabAreaRect();
    InflateRect(area, 1, 1);
    InvalidateRect(GetHandle(), &area, FALSE);
  }
  SetHint(rememberedHint_);
}
