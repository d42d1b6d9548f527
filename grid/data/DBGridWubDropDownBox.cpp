// A column's drop-down box settings: how its drop-down data grid is placed and sized and where its
// rows come from.

#include "grid/data/DBGridWub.h"
#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TColumnDropDownBoxWub)

TColumnDropDownBoxWub::TColumnDropDownBoxWub(TColumnWub* Column)
    : column_(Column), specRow_(std::make_unique<TSpecRowWub>(this)) {}

TColumnDropDownBoxWub::~TColumnDropDownBoxWub() = default;

void TColumnDropDownBoxWub::DescribePublished(TPublishedInfo& P) {
  using T = TColumnDropDownBoxWub;
  P.Property("AutoFitColWidths", &T::GetAutoFitColWidths, &T::SetAutoFitColWidths).Default(true);
  P.Property("ListSource", &T::GetListSource, &T::SetListSource);
  P.Property("UseMultiTitle", &T::GetUseMultiTitle, &T::SetUseMultiTitle).Default(false);
}

TPersistent* TColumnDropDownBoxWub::GetOwner() const { return column_; }

void TColumnDropDownBoxWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TColumnDropDownBoxWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  align_ = other->align_;
  autoDrop_ = other->autoDrop_;
  autoFitColWidths_ = other->autoFitColWidths_;
  rows_ = other->rows_;
  width_ = other->width_;
  sizable_ = other->sizable_;
  showTitles_ = other->showTitles_;
  useMultiTitle_ = other->useMultiTitle_;
  SetListSource(other->listSource_);
}

// The grid hears when the source goes away and lets go of it.
void TColumnDropDownBoxWub::SetListSource(TDataSource* Value) {
  if (Value == listSource_) return;
  listSource_ = Value;
  TCustomDBGridWub* grid = column_ ? column_->GetGrid() : nullptr;
  if (Value && grid) Value->FreeNotification(grid);
}
