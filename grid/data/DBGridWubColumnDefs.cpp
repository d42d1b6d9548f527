// The grid's column defaults and the column footers with their aggregates.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TColumnTitleDefValuesWub)
VCL_IMPLEMENT_CLASS(TColumnFooterDefValuesWub)
VCL_IMPLEMENT_CLASS(TColumnDefValuesWub)
VCL_IMPLEMENT_CLASS(TDBGridWubColumnDefValuesWub)
VCL_IMPLEMENT_CLASS(TColumnFooterWub)
VCL_IMPLEMENT_CLASS(TColumnFootersWub)

// ==== Title defaults ==============================================================================

void TColumnTitleDefValuesWub::DescribePublished(TPublishedInfo& P) {
  using T = TColumnTitleDefValuesWub;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored([](T* t) {
    return t->alignmentAssigned_ && t->alignment_ != t->DefaultAlignment();
  });
  P.Property("Color", &T::GetColor, &T::SetColor).Stored([](T* t) {
    return t->colorAssigned_ && t->color_ != t->DefaultColor();
  });
  P.Property("EndEllipsis", &T::GetEndEllipsis, &T::SetEndEllipsis).Default(false);
  P.Property("Orientation", &T::GetOrientation, &T::SetOrientation).Default(tohHorizontal);
  P.Property("TitleButton", &T::GetTitleButton, &T::SetTitleButton).Default(false);
  P.Property("ToolTips", &T::GetToolTips, &T::SetToolTips).Default(false);
}

TPersistent* TColumnTitleDefValuesWub::GetOwner() const { return owner_; }

TCustomDBGridWub* TColumnTitleDefValuesWub::GetGrid() const { return owner_ ? owner_->GetGrid() : nullptr; }

TAlignment TColumnTitleDefValuesWub::DefaultAlignment() const {
  TCustomDBGridWub* grid = GetGrid();
  return grid && grid->GetUseMultiTitle() ? taCenter : taLeftJustify;
}

TColor TColumnTitleDefValuesWub::DefaultColor() const {
  TCustomDBGridWub* grid = GetGrid();
  return grid ? grid->GetFixedColor() : clBtnFace;
}

TAlignment TColumnTitleDefValuesWub::GetAlignment() const {
  return alignmentAssigned_ ? alignment_ : DefaultAlignment();
}

void TColumnTitleDefValuesWub::SetAlignment(TAlignment Value) {
  if (alignmentAssigned_ && alignment_ == Value) return;
  alignment_ = Value;
  alignmentAssigned_ = true;
  if (TCustomDBGridWub* grid = GetGrid()) grid->LayoutChanged();
}

TColor TColumnTitleDefValuesWub::GetColor() const { return colorAssigned_ ? color_ : DefaultColor(); }

void TColumnTitleDefValuesWub::SetColor(TColor Value) {
  if (colorAssigned_ && color_ == Value) return;
  color_ = Value;
  colorAssigned_ = true;
  if (TCustomDBGridWub* grid = GetGrid()) grid->Invalidate();
}

void TColumnTitleDefValuesWub::SetEndEllipsis(bool Value) {
  if (Value == endEllipsis_) return;
  endEllipsis_ = Value;
  if (TCustomDBGridWub* grid = GetGrid()) grid->Invalidate();
}

void TColumnTitleDefValuesWub::SetOrientation(TTextOrientationWub Value) {
  if (Value == orientation_) return;
  orientation_ = Value;
  if (TCustomDBGridWub* grid = GetGrid()) grid->LayoutChanged();
}

void TColumnTitleDefValuesWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TColumnTitleDefValuesWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  if (other->alignmentAssigned_) SetAlignment(other->alignment_);
  if (other->colorAssigned_) SetColor(other->color_);
  SetEndEllipsis(other->endEllipsis_);
  titleButton_ = other->titleButton_;
  toolTips_ = other->toolTips_;
  SetOrientation(other->orientation_);
}

// ==== Footer defaults =============================================================================

void TColumnFooterDefValuesWub::DescribePublished(TPublishedInfo& P) {
  P.Property("ToolTips", &TColumnFooterDefValuesWub::GetToolTips, &TColumnFooterDefValuesWub::SetToolTips)
      .Default(false);
}

void TColumnFooterDefValuesWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TColumnFooterDefValuesWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  toolTips_ = other->toolTips_;
}

// ==== Column defaults =============================================================================

TColumnDefValuesWub::TColumnDefValuesWub(TCustomDBGridWub* Grid)
    : grid_(Grid),
      title_(std::make_unique<TColumnTitleDefValuesWub>(this)),
      footer_(std::make_unique<TColumnFooterDefValuesWub>()) {}

TColumnDefValuesWub::~TColumnDefValuesWub() = default;

TPersistent* TColumnDefValuesWub::GetOwner() const { return grid_; }

void TColumnDefValuesWub::RepaintGrid() {
  if (grid_) grid_->Invalidate();
}

void TColumnDefValuesWub::SetAlwaysShowEditButton(bool Value) {
  if (Value == alwaysShowEditButton_) return;
  alwaysShowEditButton_ = Value;
  RepaintGrid();
}

void TColumnDefValuesWub::SetEndEllipsis(bool Value) {
  if (Value == endEllipsis_) return;
  endEllipsis_ = Value;
  RepaintGrid();
}

void TColumnDefValuesWub::SetHighlightRequired(bool Value) {
  if (Value == highlightRequired_) return;
  highlightRequired_ = Value;
  RepaintGrid();
}

void TColumnDefValuesWub::SetLayout(TTextLayout Value) {
  if (Value == layout_) return;
  layout_ = Value;
  RepaintGrid();
}

void TColumnDefValuesWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TColumnDefValuesWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  title_->Assign(other->title_.get());
  SetAlwaysShowEditButton(other->alwaysShowEditButton_);
  SetEndEllipsis(other->endEllipsis_);
  autoDropDown_ = other->autoDropDown_;
  dblClickNextVal_ = other->dblClickNextVal_;
  toolTips_ = other->toolTips_;
  dropDownSizing_ = other->dropDownSizing_;
  dropDownShowTitles_ = other->dropDownShowTitles_;
}

void TDBGridWubColumnDefValuesWub::DescribePublished(TPublishedInfo& P) {
  using T = TColumnDefValuesWub;
  P.Property("AlwaysShowEditButton", &T::GetAlwaysShowEditButton, &T::SetAlwaysShowEditButton).Default(false);
  P.Property("AutoDropDown", &T::GetAutoDropDown, &T::SetAutoDropDown).Default(false);
  P.Property("DblClickNextVal", &T::GetDblClickNextVal, &T::SetDblClickNextVal).Default(false);
  P.Property("DropDownShowTitles", &T::GetDropDownShowTitles, &T::SetDropDownShowTitles).Default(false);
  P.Property("DropDownSizing", &T::GetDropDownSizing, &T::SetDropDownSizing).Default(false);
  P.Property("EndEllipsis", &T::GetEndEllipsis, &T::SetEndEllipsis).Default(false);
  P.Property("Footer", &T::GetFooter, &T::SetFooter);
  P.Property("HighlightRequired", &T::GetHighlightRequired, &T::SetHighlightRequired).Default(false);
  P.Property("Layout", &T::GetLayout, &T::SetLayout).Default(tlTop);
  P.Property("Title", &T::GetTitle, &T::SetTitle);
  P.Property("ToolTips", &T::GetToolTips, &T::SetToolTips).Default(false);
}

// ==== Footers =====================================================================================

TColumnFooterWub::TColumnFooterWub(TCollection* Collection) : TCollectionItem(Collection) {
  if (auto* footers = dynamic_cast<TColumnFootersWub*>(Collection)) column_ = footers->GetColumn();
  Init();
  InvalidateGridFooter();
}

TColumnFooterWub::TColumnFooterWub(TColumnWub* Column) : TCollectionItem(nullptr), column_(Column) { Init(); }

void TColumnFooterWub::Init() {
  font_ = std::make_unique<TFont>();
  if (TFont* font = DefaultFont()) font_->Assign(font);
  font_->SetOnChange(TNotifyEvent::Bind<&TColumnFooterWub::FontChanged>(this));
}

TColumnFooterWub::~TColumnFooterWub() {
  InvalidateGridFooter();
  delete sum_;
}

void TColumnFooterWub::DescribePublished(TPublishedInfo& P) {
  using T = TColumnFooterWub;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored([](T* f) {
    return f->assigned_.Contains(fvwAlignment) &&
           f->alignment_ !=
               (f->column_ && f->column_->GetField() ? f->column_->GetField()->GetAlignment() : taLeftJustify);
  });
  P.Property("Color", &T::GetColor, &T::SetColor).Stored([](T* f) {
    TCustomDBGridWub* grid = f->column_ ? f->column_->GetGrid() : nullptr;
    return f->assigned_.Contains(fvwColor) && f->color_ != (grid ? grid->GetFooterColor() : clWindow);
  });
  P.Property("DisplayFormat", &T::GetDisplayFormat, &T::SetDisplayFormat);
  P.Property("EndEllipsis", &T::GetEndEllipsis, &T::SetEndEllipsis);
  P.Property("FieldName", &T::GetFieldName, &T::SetFieldName);
  P.Property("Font", &T::GetFont, &T::SetFont).Stored([](T* f) { return f->assigned_.Contains(fvwFont); });
  P.Property("ToolTips", &T::GetToolTips, &T::SetToolTips).Stored([](T* f) {
    return f->assigned_.Contains(fvwToolTips) && f->toolTips_;
  });
  P.Property("Value", &T::GetValue, &T::SetValue);
  P.Property("ValueType", &T::GetValueType, &T::SetValueType);
  P.Property("WordWrap", &T::GetWordWrap, &T::SetWordWrap);
}

TPersistent* TColumnFooterWub::GetOwner() const {
  return GetCollection() ? TCollectionItem::GetOwner() : static_cast<TPersistent*>(column_);
}

void TColumnFooterWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TColumnFooterWub*>(Source);
  if (!other) {
    TCollectionItem::Assign(Source);
    return;
  }
  if (other->assigned_.Contains(fvwAlignment)) SetAlignment(other->alignment_);
  if (other->assigned_.Contains(fvwColor)) SetColor(other->color_);
  if (other->assigned_.Contains(fvwFont)) SetFont(other->font_.get());
  SetEndEllipsis(other->endEllipsis_);
  SetValueType(other->valueType_);
  SetFieldName(other->fieldName_);
  SetValue(other->value_);
  SetWordWrap(other->wordWrap_);
  SetDisplayFormat(other->displayFormat_);
  SetToolTips(other->GetToolTips());
}

TFont* TColumnFooterWub::DefaultFont() const {
  if (!column_) return nullptr;
  if (TCustomDBGridWub* grid = column_->GetGrid()) return grid->GetFooterFont();
  return column_->GetFont();
}

TAlignment TColumnFooterWub::GetAlignment() const {
  if (assigned_.Contains(fvwAlignment)) return alignment_;
  TField* field = column_ ? column_->GetField() : nullptr;
  return field ? field->GetAlignment() : taLeftJustify;
}

void TColumnFooterWub::SetAlignment(TAlignment Value) {
  if (assigned_.Contains(fvwAlignment) && alignment_ == Value) return;
  alignment_ = Value;
  assigned_ << fvwAlignment;
  NotifyColumn(false);
}

TColor TColumnFooterWub::GetColor() const {
  if (assigned_.Contains(fvwColor)) return color_;
  TCustomDBGridWub* grid = column_ ? column_->GetGrid() : nullptr;
  return grid ? grid->GetFooterColor() : clWindow;
}

void TColumnFooterWub::SetColor(TColor Value) {
  if (assigned_.Contains(fvwColor) && color_ == Value) return;
  color_ = Value;
  assigned_ << fvwColor;
  NotifyColumn(false);
}

TFont* TColumnFooterWub::GetFont() {
  if (assigned_.Contains(fvwFont)) return font_.get();
  TFont* font = DefaultFont();
  if (!font) return font_.get();
  if (font_->GetHandle() != font->GetHandle() || font_->GetColor() != font->GetColor()) RefreshDefaultFont();
  return font_.get();
}

void TColumnFooterWub::RefreshDefaultFont() {
  if (assigned_.Contains(fvwFont)) return;
  TFont* font = DefaultFont();
  if (!font) return;
  TNotifyEvent keep = font_->GetOnChange();
  font_->SetOnChange(nullptr);
  auto restoreOnChange = Finally([&] { font_->SetOnChange(keep); });
  font_->Assign(font);
}

void TColumnFooterWub::FontChanged(TObject*) {
  assigned_ << fvwFont;
  NotifyColumn(true);
}

bool TColumnFooterWub::GetToolTips() const {
  if (assigned_.Contains(fvwToolTips)) return toolTips_;
  TCustomDBGridWub* grid = column_ ? column_->GetGrid() : nullptr;
  return grid ? grid->GetColumnDefValues()->GetFooter()->GetToolTips() : false;
}

void TColumnFooterWub::SetToolTips(bool Value) {
  toolTips_ = Value;
  assigned_ << fvwToolTips;
}

void TColumnFooterWub::SetDisplayFormat(const String& Value) {
  if (Value == displayFormat_) return;
  displayFormat_ = Value;
  NotifyColumn(false);
}

void TColumnFooterWub::SetEndEllipsis(bool Value) {
  endEllipsis_ = Value;
  NotifyColumn(false);
}

void TColumnFooterWub::SetFieldName(const String& Value) {
  fieldName_ = Value;
  if (column_) column_->BindFooterSums();
  NotifyColumn(false);
}

void TColumnFooterWub::SetValue(const String& Value) {
  value_ = Value;
  NotifyColumn(false);
}

void TColumnFooterWub::SetValueType(TFooterValueType Value) {
  if (Value == valueType_) return;
  valueType_ = Value;
  if (column_) column_->BindFooterSums();
  NotifyColumn(false);
}

void TColumnFooterWub::SetWordWrap(bool Value) {
  wordWrap_ = Value;
  NotifyColumn(false);
}

void TColumnFooterWub::RestoreDefaults() {
  bool fontWasAssigned = assigned_.Contains(fvwFont);
  assigned_ = {};
  RefreshDefaultFont();
  NotifyColumn(fontWasAssigned);
}

void TColumnFooterWub::NotifyColumn(bool AllItems) {
  if (column_) column_->NotifyChanged(AllItems);
}

void TColumnFooterWub::InvalidateGridFooter() {
  if (TCustomDBGridWub* grid = column_ ? column_->GetGrid() : nullptr) grid->InvalidateFooterRows();
}

void TColumnFooterWub::BindSum() {
  TCustomDBGridWub* grid = column_ ? column_->GetGrid() : nullptr;
  if (!grid) return;
  bool summing = valueType_ == fvtSum || valueType_ == fvtAvg || valueType_ == fvtCount;
  if (!summing) {
    delete sum_;
    sum_ = nullptr;
    return;
  }
  auto configure = [this](TDBSum* sum) {
    sum->SetGroupOperation(valueType_ == fvtSum ? goSum : valueType_ == fvtAvg ? goAvg : goCount);
    sum->SetFieldName(valueType_ == fvtCount ? String() : fieldName_.empty() ? column_->GetFieldName() : fieldName_);
  };
  if (sum_) {
    configure(sum_);
    return;
  }
  TDBSumCollection* sums = grid->GetSumList()->GetSumCollection();
  sums->BeginUpdate();
  auto endUpdate = Finally([&] { sums->EndUpdate(); });
  sum_ = sums->Add();
  configure(sum_);
}

TPersistent* TColumnFootersWub::GetOwner() const { return column_; }
