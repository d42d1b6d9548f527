// The grid's settings for the filter row, the row panel and the row detail panel. What the grid
// does with them (the filter row, the panel layout, the detail panel) comes with their own issues.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubPanels.h"
#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TSTDBGridWubFilter)
VCL_IMPLEMENT_CLASS(TGridRowPanelWub)
VCL_IMPLEMENT_CLASS(TRowDetailPanelWub)

// ==== Filter row ==================================================================================

void TSTDBGridWubFilter::DescribePublished(TPublishedInfo& P) {
  using T = TSTDBGridWubFilter;
  P.Property("InstantApply", &T::GetInstantApply, &T::SetInstantApply).Stored([](T* f) {
    return f->instantApplyAssigned_;
  });
  P.Property("Local", &T::GetLocal, &T::SetLocal).Default(false);
  P.Property("Location", &T::GetLocation, &T::SetLocation).Default(stflUnderTitleFilterWub);
  P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(false);
}

TPersistent* TSTDBGridWubFilter::GetOwner() const { return grid_; }

void TSTDBGridWubFilter::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TSTDBGridWubFilter*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  SetVisible(other->visible_);
  SetLocal(other->local_);
}

void TSTDBGridWubFilter::SetInstantApply(bool Value) {
  instantApply_ = Value;
  instantApplyAssigned_ = true;
}

void TSTDBGridWubFilter::SetLocation(TSTFilterLocationWub Value) {
  if (Value == location_) return;
  location_ = Value;
  grid_->LayoutChanged();
}

void TSTDBGridWubFilter::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  if (!Value && grid_->IsFilterEditing()) grid_->EndGoneFilterEdit();
  grid_->LayoutChanged();
  if (grid_->GetEditorMode()) grid_->RefreshCurrentCellAndEditor();
}

// ==== Row panel ===================================================================================

void TGridRowPanelWub::DescribePublished(TPublishedInfo& P) {
  using T = TGridRowPanelWub;
  P.Property("Active", &T::GetActive, &T::SetActive).Default(false);
  P.Property("NavKeysNavigationType", &T::GetNavKeysNavigationType, &T::SetNavKeysNavigationType)
      .Default(rpntRowToRowWub);
  P.Property("TabNavigationType", &T::GetTabNavigationType, &T::SetTabNavigationType).Default(rpntUpToDownPriorityWub);
}

TPersistent* TGridRowPanelWub::GetOwner() const { return grid_; }

void TGridRowPanelWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TGridRowPanelWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  SetActive(other->active_);
}

// The current column stays current: inside the panel, which takes the one raw column after the
// indicator, or back in its own raw column.
void TGridRowPanelWub::SetActive(bool Value) {
  if (Value == active_) return;
  const Integer current = grid_->GetSelectedIndex();
  active_ = Value;
  if (Value) grid_->TakePanelColumn(current);
  grid_->LayoutChanged();
  if (!Value) grid_->SetSelectedIndex(current);
}

// ==== Row detail panel ============================================================================

TRowDetailPanelWub::TRowDetailPanelWub(TCustomDBGridWub* Grid) : grid_(Grid), color_(Grid->GetFixedColor()) {}

void TRowDetailPanelWub::DescribePublished(TPublishedInfo& P) {
  using T = TRowDetailPanelWub;
  P.Property("Active", &T::GetActive, &T::SetActive).Default(false);
  P.Property("ActiveControl", &T::GetActiveControl, &T::SetActiveControl);
  P.Property("BevelEdges", &T::GetBevelEdges, &T::SetBevelEdges).Default(TBevelEdges{beLeft, beTop, beRight, beBottom});
  P.Property("BevelInner", &T::GetBevelInner, &T::SetBevelInner).Default(bvRaised);
  P.Property("BevelKind", &T::GetBevelKind, &T::SetBevelKind).Default(bkNone);
  P.Property("BevelOuter", &T::GetBevelOuter, &T::SetBevelOuter).Default(bvLowered);
  P.Property("BevelWidth", &T::GetBevelWidth, &T::SetBevelWidth).Default(1);
  P.Property("BorderStyle", &T::GetBorderStyle, &T::SetBorderStyle).Default(bsSingle);
  // Compared with the colour a panel starts with (the grid's FixedColor before any is read, the
  // default), not the grid's FixedColor now: a panel as coloured as a changed FixedColor comes back.
  P.Property("Color", &T::GetColor, &T::SetColor).Stored([](T* p) {
    return !p->parentColor_ && p->color_ != clBtnFace;
  });
  P.Property("Height", &T::GetHeight, &T::SetHeight).Default(120);
  P.Property("ParentColor", &T::GetParentColor, &T::SetParentColor).Default(false);
  P.Property("Width", &T::GetWidth, &T::SetWidth).Default(0);
}

TPersistent* TRowDetailPanelWub::GetOwner() const { return grid_; }

void TRowDetailPanelWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TRowDetailPanelWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  SetActive(other->active_);
}

TColor TRowDetailPanelWub::GetColor() const { return parentColor_ ? grid_->GetColor() : color_; }

void TRowDetailPanelWub::SetColor(TColor Value) {
  if (Value == color_ && !parentColor_) return;
  color_ = Value;
  parentColor_ = false;
  grid_->UpdateRowDetailPanel();
}
