// Columns, their titles with the sort markers, and the columns collection.

#include <algorithm>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBLookupGridsWub.h"
#include "grid/data/DBGridWubInternal.h"
#include "grid/data/DBGridWubColumnFilter.h"
#include "grid/data/DBGridWubFilterEdit.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TColumnTitleWub)
VCL_IMPLEMENT_CLASS(TColumnWub)
VCL_IMPLEMENT_CLASS(TDBGridColumnWub)
VCL_IMPLEMENT_CLASS(TDBGridColumnsWub)

namespace {

// Width and height of Text in Font, with the font's overhang and average character width.
struct TTextMeasure {
  Integer Width = 0, Overhang = 0, AveCharWidth = 0;
};

TTextMeasure MeasureColumnText(TFont* Font, const String& Text) {
  SIZE size = TextExtentIn(Font, Text);
  TEXTMETRIC metrics = FontMetrics(Font);
  return {size.cx, metrics.tmOverhang, metrics.tmAveCharWidth};
}

constexpr Integer kSortMarkerWidth = 16;
constexpr Integer kSortMarkerGlyphWidth = 14;

bool IsWordWrapType(TFieldType Type) {
  return Type == ftString || Type == ftMemo || Type == ftFmtMemo || Type == ftWideString || Type == ftOraClob;
}

// A lookup field is written through its key fields, so it takes input while any of them does.
bool IsEffectivelyReadOnly(TField* Field) {
  if (Field->GetFieldKind() != fkLookup || Field->GetKeyFields().empty()) return Field->GetReadOnly();
  TDataSet* dataSet = Field->GetDataSet();
  if (!dataSet) return true;
  const TFieldsArrWub keys = GetFieldsArrayByNames(dataSet, nullptr, Field->GetKeyFields());
  return std::all_of(keys.begin(), keys.end(), [](TField* Key) { return Key->GetReadOnly(); });
}

}  // namespace

// ==== Titles ======================================================================================

TColumnTitleWub::TColumnTitleWub(TColumnWub* Column) : column_(Column), font_(std::make_unique<TFont>()) {
  if (TFont* font = DefaultFont()) font_->Assign(font);
  font_->SetOnChange(TNotifyEvent::Bind<&TColumnTitleWub::FontChanged>(this));
}

TColumnTitleWub::~TColumnTitleWub() = default;

void TColumnTitleWub::DescribePublished(TPublishedInfo& P) {
  using T = TColumnTitleWub;
  // Stored when assigned and different from what the title shows without it.
  auto storedWhen = [](TColumnValueWub Bit, auto Differs) {
    return [Bit, Differs](T* t) { return t->IsAssigned(Bit) && Differs(t); };
  };
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(storedWhen(cvwTitleAlignment, [](T* t) {
    return !t->Defaults() || t->alignment_ != t->Defaults()->GetAlignment();
  }));
  P.Property("Caption", &T::GetCaption, &T::SetCaption).Stored(storedWhen(cvwTitleCaption, [](T* t) {
    TField* field = t->column_->GetField();
    return t->caption_ != (field ? field->GetDisplayName() : t->column_->GetFieldName());
  }));
  P.Property("Color", &T::GetColor, &T::SetColor).Stored(storedWhen(cvwTitleColor, [](T* t) {
    return t->color_ != (t->Defaults() ? t->Defaults()->GetColor() : clBtnFace);
  }));
  P.Property("EndEllipsis", &T::GetEndEllipsis, &T::SetEndEllipsis).Stored(storedWhen(cvwTitleEndEllipsis, [](T* t) {
    return t->endEllipsis_ != (t->Defaults() && t->Defaults()->GetEndEllipsis());
  }));
  P.Property("Font", &T::GetFont, &T::SetFont).Stored([](T* t) { return t->IsAssigned(cvwTitleFont); });
  P.Property("Hint", &T::GetHint, &T::SetHint);
  P.Property("ImageIndex", &T::GetImageIndex, &T::SetImageIndex).Default(-1);
  P.Property("Orientation", &T::GetOrientation, &T::SetOrientation).Stored(storedWhen(cvwTitleOrientation, [](T* t) {
    return t->orientation_ != (t->Defaults() ? t->Defaults()->GetOrientation() : tohHorizontal);
  }));
  P.Property("SortIndex", &T::GetSortIndex, &T::SetSortIndex).Default(0);
  P.Property("SortMarker", &T::GetSortMarker, &T::SetSortMarker).Default(smNoneWub);
  P.Property("TitleButton", &T::GetTitleButton, &T::SetTitleButton).Stored(storedWhen(cvwTitleButton, [](T* t) {
    return t->titleButton_ != (t->Defaults() && t->Defaults()->GetTitleButton());
  }));
  P.Property("ToolTips", &T::GetToolTips, &T::SetToolTips).Stored(storedWhen(cvwTitleToolTips, [](T* t) {
    return t->toolTips_ != (t->Defaults() && t->Defaults()->GetToolTips());
  }));
}

TPersistent* TColumnTitleWub::GetOwner() const { return column_; }

bool TColumnTitleWub::IsAssigned(TColumnValueWub Value) const { return column_->IsAssigned(Value); }

TColumnTitleDefValuesWub* TColumnTitleWub::Defaults() const {
  TColumnDefValuesWub* defaults = column_->Defaults();
  return defaults ? defaults->GetTitle() : nullptr;
}

TFont* TColumnTitleWub::DefaultFont() const {
  TCustomDBGridWub* grid = column_->GetGrid();
  return grid ? grid->GetTitleFont() : column_->font_.get();
}

void TColumnTitleWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TColumnTitleWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  if (other->IsAssigned(cvwTitleAlignment)) SetAlignment(other->alignment_);
  if (other->IsAssigned(cvwTitleColor)) SetColor(other->color_);
  if (other->IsAssigned(cvwTitleCaption)) SetCaption(other->caption_);
  if (other->IsAssigned(cvwTitleFont)) SetFont(other->font_.get());
  SetHint(other->hint_);
  SetImageIndex(other->imageIndex_);
  SetOrientation(other->GetOrientation());
  SetSortIndex(other->sortIndex_);
  SetSortMarker(other->sortMarker_);
  SetTitleButton(other->GetTitleButton());
  SetEndEllipsis(other->GetEndEllipsis());
  SetToolTips(other->GetToolTips());
}

void TColumnTitleWub::MarkAndNotify(TColumnValueWub Value) {
  column_->assigned_ << Value;
  column_->NotifyChanged(false);
}

TAlignment TColumnTitleWub::GetAlignment() const {
  if (IsAssigned(cvwTitleAlignment)) return alignment_;
  return Defaults() ? Defaults()->GetAlignment() : taLeftJustify;
}

void TColumnTitleWub::SetAlignment(TAlignment Value) {
  if (IsAssigned(cvwTitleAlignment) && alignment_ == Value) return;
  alignment_ = Value;
  MarkAndNotify(cvwTitleAlignment);
}

String TColumnTitleWub::GetCaption() const {
  if (IsAssigned(cvwTitleCaption)) return caption_;
  TField* field = column_->GetField();
  return field ? field->GetDisplayName() : column_->GetFieldName();
}

void TColumnTitleWub::SetCaption(const String& Value) {
  TField* field = column_->IsGridMadeWithActiveLink() ? column_->GetField() : nullptr;
  if (field) {
    field->SetDisplayLabel(Value);
    return;
  }
  if (IsAssigned(cvwTitleCaption) && caption_ == Value) return;
  caption_ = Value;
  MarkAndNotify(cvwTitleCaption);
}

TColor TColumnTitleWub::GetColor() const {
  if (IsAssigned(cvwTitleColor)) return color_;
  return Defaults() ? Defaults()->GetColor() : clBtnFace;
}

void TColumnTitleWub::SetColor(TColor Value) {
  if (IsAssigned(cvwTitleColor) && color_ == Value) return;
  color_ = Value;
  MarkAndNotify(cvwTitleColor);
}

bool TColumnTitleWub::GetEndEllipsis() const {
  if (IsAssigned(cvwTitleEndEllipsis)) return endEllipsis_;
  return Defaults() && Defaults()->GetEndEllipsis();
}

void TColumnTitleWub::SetEndEllipsis(bool Value) {
  if (IsAssigned(cvwTitleEndEllipsis) && endEllipsis_ == Value) return;
  endEllipsis_ = Value;
  MarkAndNotify(cvwTitleEndEllipsis);
}

TTextOrientationWub TColumnTitleWub::GetOrientation() const {
  if (IsAssigned(cvwTitleOrientation)) return orientation_;
  return Defaults() ? Defaults()->GetOrientation() : tohHorizontal;
}

void TColumnTitleWub::SetOrientation(TTextOrientationWub Value) {
  if (IsAssigned(cvwTitleOrientation) && orientation_ == Value) return;
  orientation_ = Value;
  MarkAndNotify(cvwTitleOrientation);
}

bool TColumnTitleWub::GetTitleButton() const {
  if (IsAssigned(cvwTitleButton)) return titleButton_;
  return Defaults() && Defaults()->GetTitleButton();
}

void TColumnTitleWub::SetTitleButton(bool Value) {
  if (IsAssigned(cvwTitleButton) && titleButton_ == Value) return;
  titleButton_ = Value;
  MarkAndNotify(cvwTitleButton);
}

bool TColumnTitleWub::GetToolTips() const {
  if (IsAssigned(cvwTitleToolTips)) return toolTips_;
  return Defaults() && Defaults()->GetToolTips();
}

void TColumnTitleWub::SetToolTips(bool Value) {
  if (IsAssigned(cvwTitleToolTips) && toolTips_ == Value) return;
  toolTips_ = Value;
  column_->assigned_ << cvwTitleToolTips;
}

void TColumnTitleWub::SetImageIndex(Integer Value) {
  imageIndex_ = Value;
  if (TCustomDBGridWub* grid = column_->GetGrid()) grid->LayoutChanged();
}

void TColumnTitleWub::CopyDefaultFont() {
  TFont* font = DefaultFont();
  if (!font || font == font_.get()) return;
  TNotifyEvent keep = font_->GetOnChange();
  font_->SetOnChange(nullptr);
  font_->Assign(font);
  font_->SetOnChange(keep);
}

TFont* TColumnTitleWub::GetFont() {
  if (IsAssigned(cvwTitleFont)) return font_.get();
  TFont* font = DefaultFont();
  if (font && (font_->GetHandle() != font->GetHandle() || font_->GetColor() != font->GetColor())) CopyDefaultFont();
  return font_.get();
}

void TColumnTitleWub::ReapplyDefaultFont() {
  if (!IsAssigned(cvwTitleFont)) CopyDefaultFont();
}

void TColumnTitleWub::FontChanged(TObject*) {
  column_->assigned_ << cvwTitleFont;
  column_->NotifyChanged(true);
}

void TColumnTitleWub::ResetToDefaults() {
  bool fontWasAssigned = IsAssigned(cvwTitleFont);
  column_->assigned_ -= TColumnValuesWub{cvwTitleColor,  cvwTitleCaption,     cvwTitleAlignment, cvwTitleFont,
                                         cvwTitleButton, cvwTitleEndEllipsis, cvwTitleToolTips,  cvwTitleOrientation};
  caption_.clear();
  CopyDefaultFont();
  column_->NotifyChanged(fontWasAssigned);
}

bool TColumnTitleWub::IsInCollectionUpdate() const {
  TCollection* collection = column_->GetCollection();
  return collection && collection->GetUpdateCount() > 0;
}

void TColumnTitleWub::SetSortMarker(TSortMarkerWub Value) {
  if (Value == sortMarker_) return;
  sortMarker_ = Value;
  if (IsInCollectionUpdate() || !column_->GetGrid()) return;
  RenumberForMarker();
  column_->NotifyChanged(false);
}

// Keeps the sort indexes and the grid's sorted-columns list in step with a changed marker.
void TColumnTitleWub::RenumberForMarker() {
  TCustomDBGridWub* grid = column_->GetGrid();
  TColumnsWubList& sorted = grid->GetSortMarkedColumns();
  TDBGridColumnsWub* columns = grid->GetColumns();
  bool marked = sortMarker_ != smNoneWub;
  if (grid->GetOptionsWub().Contains(dghMultiSortMarking)) {
    if (marked && sortIndex_ == 0) {
      Integer count = 0;
      for (Integer i = 0; i < columns->GetCount(); ++i)
        if (columns->GetItem(i)->GetTitle()->sortIndex_ != 0) ++count;
      sortIndex_ = count + 1;
      sorted.Add(column_);
    } else if (!marked && sortIndex_ != 0) {
      for (Integer i = 0; i < columns->GetCount(); ++i) {
        TColumnTitleWub* title = columns->GetItem(i)->GetTitle();
        if (title->sortIndex_ > sortIndex_) --title->sortIndex_;
      }
      sorted.Remove(column_);
      sortIndex_ = 0;
    }
    return;
  }
  // A marker set or turned is the only one: markers of several columns may remain from a time
  // with multi-sort marking.
  if (marked)
    for (Integer i = 0; i < columns->GetCount(); ++i)
      if (columns->GetItem(i) != column_) columns->GetItem(i)->GetTitle()->SetSortMarker(smNoneWub);
  sortIndex_ = marked ? 1 : 0;
  sorted.Clear();
  if (marked) sorted.Add(column_);
}

void TColumnTitleWub::SetSortIndex(Integer Value) {
  Value = std::max<Integer>(0, Value);
  if (Value == sortIndex_) return;
  if (IsInCollectionUpdate()) {
    sortIndex_ = Value;
    return;
  }
  TCustomDBGridWub* grid = column_->GetGrid();
  if (!grid || sortMarker_ == smNoneWub) return;
  TDBGridColumnsWub* columns = grid->GetColumns();
  for (Integer i = 0; i < columns->GetCount(); ++i) {
    TColumnWub* other = columns->GetItem(i);
    if (other == column_ || other->GetTitle()->sortIndex_ != Value) continue;
    // Only an exchange with the column that holds Value keeps the indexes a sequence.
    other->GetTitle()->sortIndex_ = sortIndex_;
    sortIndex_ = Value;
    TColumnsWubList& sorted = grid->GetSortMarkedColumns();
    Integer mine = sorted.IndexOf(column_), theirs = sorted.IndexOf(other);
    if (mine >= 0 && theirs >= 0) {
      sorted.SetItem(mine, other);
      sorted.SetItem(theirs, column_);
    }
    column_->NotifyChanged(false);
    return;
  }
}

void TColumnTitleWub::ToggleSortMarker(bool KeepOthers) {
  if (!KeepOthers) {
    if (TCustomDBGridWub* grid = column_->GetGrid())
      for (Integer i = 0; i < grid->GetColumns()->GetCount(); ++i) {
        TColumnWub* other = grid->GetColumns()->GetItem(i);
        if (other != column_) other->GetTitle()->SetSortMarker(smNoneWub);
      }
  }
  switch (sortMarker_) {
    case smNoneWub: SetSortMarker(smDownWub); break;
    case smDownWub: SetSortMarker(smUpWub); break;
    case smUpWub: SetSortMarker(KeepOthers ? smNoneWub : smDownWub); break;
  }
}

Integer TColumnTitleWub::FilterButtonWidth() const {
  TCustomDBGridWub* grid = column_->GetGrid();
  if (!grid || !grid->GetSTFilter()->GetVisible() || grid->GetSTFilter()->GetLocation() != stflInTitleFilterWub)
    return 0;
  return grid->CellButtonWidth();
}

Integer TColumnTitleWub::SortMarkerAreaWidth() {
  if (sortIndex_ == 0) return 0;
  TCustomDBGridWub* grid = column_->GetGrid();
  Integer width = kSortMarkerWidth;
  if (grid && grid->GetSortMarkedColumns().GetCount() >= 2)
    width += MeasureColumnText(SortIndexFont(), std::to_string(sortIndex_)).Width;
  Integer room = column_->GetWidth() - 4;
  if (width <= room) return width;
  width -= kSortMarkerGlyphWidth;
  return width <= room ? width : 0;
}

// ==== Columns =====================================================================================

TColumnWub::TColumnWub(TCollection* Collection) : TCollectionItem(Collection) {
  auto* columns = dynamic_cast<TDBGridColumnsWub*>(Collection);
  TCustomDBGridWub* grid = columns ? columns->GetGrid() : nullptr;
  if (grid) grid->BeginLayout();
  auto endLayout = Finally([&] {
    if (grid) grid->EndLayout();
  });
  font_ = std::make_unique<TFont>();
  if (grid) font_->Assign(grid->GetFont());
  font_->SetOnChange(TNotifyEvent::Bind<&TColumnWub::FontChanged>(this));
  title_ = std::make_unique<TColumnTitleWub>(this);
  footer_ = std::make_unique<TColumnFooterWub>(this);
  footers_ = std::make_unique<TColumnFootersWub>(this, TColumnFooterWub::StaticClass());
  editButtons_ = std::make_unique<TEditButtonsWub>(this, TVisibleEditButtonWub::StaticClass());
  editButtons_->SetOnInternalUpdate(TEvent<void(TCollectionItem*)>::Bind<&TColumnWub::EditButtonsChanged>(this));
  specRow_ = std::make_unique<TSpecRowWub>(this);
  specRow_->SetOnChange(TNotifyEvent::Bind<&TColumnWub::SpecRowChanged>(this));
  dropDownBox_ = std::make_unique<TColumnDropDownBoxWub>(this);
  mruList_ = std::make_unique<TMRUListWub>(this);
  stFilter_ = std::make_unique<TSTColumnFilterWub>(this);
  imageChangeLink_ = std::make_unique<TChangeLink>();
  imageChangeLink_->SetOnChange(TNotifyEvent::Bind<&TColumnWub::ImageListChanged>(this));
  if (grid) imeName_ = grid->GetImeName();
  initialWidth_ = GetWidth();
}

TColumnWub::~TColumnWub() {
  if (TCustomDBGridWub* grid = GetGrid()) {
    grid->GetSortMarkedColumns().Remove(this);
    // The filter editor and the in-title list open on this column close while it is whole. The
    // typed text goes with the column: giving it to a column being destroyed could only fail.
    TInplaceFilterEditWub* filterEditor = grid->GetFilterEditor();
    if (filterEditor && filterEditor->GetColumn() == this) {
      grid->CloseFilterEditor();
      grid->EndFilterEdit();
    }
    if (grid->GetFilterDropDownColumn() == this) grid->CloseFilterDropDown(false);
  }
  if (imageList_) imageList_->UnRegisterChanges(imageChangeLink_.get());
  footers_.reset();
  footer_.reset();
}

void TColumnWub::SetSTFilter(TSTColumnFilterWub* Value) { stFilter_->Assign(Value); }

TCustomDBGridWub* TColumnWub::GetGrid() const {
  // Asked several times for every cell painted, exported or pasted: the run-time class walk.
  auto* columns = ClassCast<TDBGridColumnsWub>(GetCollection());
  return columns ? columns->GetGrid() : nullptr;
}

TColumnDefValuesWub* TColumnWub::Defaults() const {
  TCustomDBGridWub* grid = GetGrid();
  return grid ? grid->GetColumnDefValues() : nullptr;
}

String TColumnWub::GetDisplayName() { return fieldName_.empty() ? TCollectionItem::GetDisplayName() : fieldName_; }

void TColumnWub::SetIndex(Integer Value) {
  TCustomDBGridWub* grid = GetGrid();
  if (grid && IsAutoCreated() && grid->GetDataLink()->GetActive()) {
    TField* target = grid->GetDataLink()->MappedField(Value);
    if (target && GetField() && target != GetField()) GetField()->SetIndex(target->GetIndex());
  }
  TCollectionItem::SetIndex(Value);
}

bool TColumnWub::IsGridMadeWithActiveLink() const {
  TCustomDBGridWub* grid = GetGrid();
  return IsAutoCreated() && grid && grid->GetDataLink()->GetActive();
}

// ---- field binding ----

// A bound field is answered without looking for the grid.
TField* TColumnWub::GetField() { return field_ || fieldName_.empty() ? field_ : FieldIn(GetGrid()); }

TField* TColumnWub::FieldIn(TCustomDBGridWub* Grid) {
  TDataSet* dataSet = Grid ? Grid->GetDataLink()->GetDataSet() : nullptr;
  if (field_ || fieldName_.empty() || !dataSet) return field_;
  if (!dataSet->GetActive() && dataSet->GetDefaultFields()) return field_;
  TField* found = dataSet->FindField(fieldName_);
  if (found && found != field_) {
    field_ = found;
    fieldName_ = found->GetFieldName();
    BindFooterSums();
  }
  return field_;
}

void TColumnWub::ClearCaches() {
  field_ = nullptr;
  filterValueList_ = {};
}

void TColumnWub::SetFieldName(const String& Value) {
  TCustomDBGridWub* grid = GetGrid();
  TDataSet* dataSet = grid ? grid->GetDataLink()->GetDataSet() : nullptr;
  TField* found = nullptr;
  if (dataSet && !grid->IsLoading() && !Value.empty()) found = dataSet->FindField(Value);
  fieldName_ = Value;
  filterValueList_ = {};
  SetField(found);
  initialWidth_ = GetWidth();
  Changed(false);
}

void TColumnWub::SetField(TField* Value) {
  if (Value == field_) return;
  field_ = Value;
  if (Value) fieldName_ = Value->GetFieldName();
  if (IsAutoCreated() && !Value) {
    fieldName_.clear();
    ResetToDefaults();
    initialWidth_ = GetWidth();
  }
  BindFooterSums();
  Changed(false);
}

void TColumnWub::BindFooterSums() {
  footer_->BindSum();
  for (Integer i = 0; i < footers_->GetCount(); ++i) footers_->GetItem(i)->BindSum();
}

TColumnFooterWub* TColumnWub::FooterOfRow(Integer Index) const {
  return Index < footers_->GetCount() ? footers_->GetItem(Index) : footer_.get();
}

String TColumnWub::StorageName() const { return "Column_" + std::to_string(GetIndex()) + "_" + fieldName_; }

// ---- the assignable values ----

template <class V>
bool TColumnWub::SetAssigned(TColumnValueWub Bit, V& Own, const V& Value) {
  if (assigned_.Contains(Bit) && Own == Value) return false;
  Own = Value;
  assigned_ << Bit;
  return true;
}

TAlignment TColumnWub::GetAlignment() {
  TField* field = GetField();
  return AssignedOr(cvwAlignment, alignment_, field ? field->GetAlignment() : taLeftJustify);
}

void TColumnWub::SetAlignment(TAlignment Value) {
  if (IsGridMadeWithActiveLink() && GetField()) {
    GetField()->SetAlignment(Value);
    return;
  }
  if (SetAssigned(cvwAlignment, alignment_, Value)) Changed(false);
}

bool TColumnWub::GetAlwaysShowEditButton() const {
  return AssignedOr(cvwAlwaysShowEditButton, alwaysShowEditButton_,
                    Defaults() && Defaults()->GetAlwaysShowEditButton());
}

void TColumnWub::SetAlwaysShowEditButton(bool Value) {
  if (SetAssigned(cvwAlwaysShowEditButton, alwaysShowEditButton_, Value)) Changed(false);
}

bool TColumnWub::GetAutoDropDown() const {
  return AssignedOr(cvwAutoDropDown, autoDropDown_, Defaults() && Defaults()->GetAutoDropDown());
}

void TColumnWub::SetAutoDropDown(bool Value) { SetAssigned(cvwAutoDropDown, autoDropDown_, Value); }

TBiDiMode TColumnWub::GetBiDiMode() const {
  TCustomDBGridWub* grid = GetGrid();
  return AssignedOr(cvwBiDiMode, biDiMode_, grid ? grid->GetBiDiMode() : biDiMode_);
}

void TColumnWub::SetBiDiMode(TBiDiMode Value) {
  if (SetAssigned(cvwBiDiMode, biDiMode_, Value)) Changed(false);
}

bool TColumnWub::GetCheckboxes() { return HasCheckboxes(GetField()); }

bool TColumnWub::HasCheckboxes(TField* Field) const {
  return AssignedOr(cvwCheckboxes, checkboxes_, Field && Field->GetDataType() == ftBoolean);
}

void TColumnWub::SetCheckboxes(bool Value) {
  if (SetAssigned(cvwCheckboxes, checkboxes_, Value)) Changed(false);
}

TColor TColumnWub::GetColor() const {
  TCustomDBGridWub* grid = GetGrid();
  return AssignedOr(cvwColor, color_, grid ? grid->GetColor() : clWindow);
}

void TColumnWub::SetColor(TColor Value) {
  if (SetAssigned(cvwColor, color_, Value)) Changed(false);
}

bool TColumnWub::GetDblClickNextVal() const {
  return AssignedOr(cvwDblClickNextVal, dblClickNextVal_, Defaults() && Defaults()->GetDblClickNextVal());
}

void TColumnWub::SetDblClickNextVal(bool Value) { SetAssigned(cvwDblClickNextVal, dblClickNextVal_, Value); }

bool TColumnWub::GetDropDownShowTitles() const {
  return AssignedOr(cvwDropDownShowTitles, dropDownShowTitles_, Defaults() && Defaults()->GetDropDownShowTitles());
}

void TColumnWub::SetDropDownShowTitles(bool Value) { SetAssigned(cvwDropDownShowTitles, dropDownShowTitles_, Value); }

bool TColumnWub::GetDropDownSizing() const {
  return AssignedOr(cvwDropDownSizing, dropDownSizing_, Defaults() && Defaults()->GetDropDownSizing());
}

void TColumnWub::SetDropDownSizing(bool Value) { SetAssigned(cvwDropDownSizing, dropDownSizing_, Value); }

bool TColumnWub::GetEndEllipsis() const {
  return AssignedOr(cvwEndEllipsis, endEllipsis_, Defaults() && Defaults()->GetEndEllipsis());
}

void TColumnWub::SetEndEllipsis(bool Value) {
  if (SetAssigned(cvwEndEllipsis, endEllipsis_, Value)) Changed(false);
}

// Re-copies the grid's font without marking the column's font assigned.
void TColumnWub::CopyGridFont() {
  TCustomDBGridWub* grid = GetGrid();
  if (!grid) return;
  TNotifyEvent keep = font_->GetOnChange();
  font_->SetOnChange(nullptr);
  font_->Assign(grid->GetFont());
  font_->SetOnChange(keep);
}

TFont* TColumnWub::GetFont() {
  TCustomDBGridWub* grid = GetGrid();
  if (!IsAssigned(cvwFont) && grid && font_->GetHandle() != grid->GetFont()->GetHandle()) CopyGridFont();
  return font_.get();
}

void TColumnWub::SetFont(TFont* Value) {
  font_->Assign(Value);
  assigned_ << cvwFont;
}

void TColumnWub::FontChanged(TObject*) {
  assigned_ << cvwFont;
  title_->ReapplyDefaultFont();
  Changed(false);
}

bool TColumnWub::GetHighlightRequired() const {
  return AssignedOr(cvwHighlightRequired, highlightRequired_, Defaults() && Defaults()->GetHighlightRequired());
}

void TColumnWub::SetHighlightRequired(bool Value) {
  if (SetAssigned(cvwHighlightRequired, highlightRequired_, Value)) Changed(false);
}

TImeMode TColumnWub::GetImeMode() const {
  TCustomDBGridWub* grid = GetGrid();
  return AssignedOr(cvwImeMode, imeMode_, grid ? grid->GetImeMode() : imDontCare);
}

void TColumnWub::SetImeMode(TImeMode Value) {
  if (IsAssigned(cvwImeMode) || Value != GetImeMode()) {
    imeMode_ = Value;
    assigned_ << cvwImeMode;
  }
  Changed(false);
}

String TColumnWub::GetImeName() const {
  TCustomDBGridWub* grid = GetGrid();
  return AssignedOr(cvwImeName, imeName_, grid ? String(grid->GetImeName()) : imeName_);
}

void TColumnWub::SetImeName(const String& Value) {
  if (IsAssigned(cvwImeName) || Value != GetImeName()) {
    imeName_ = Value;
    assigned_ << cvwImeName;
  }
  Changed(false);
}

TTextLayout TColumnWub::GetLayout() const {
  return AssignedOr(cvwLayout, layout_, Defaults() ? Defaults()->GetLayout() : tlTop);
}

void TColumnWub::SetLayout(TTextLayout Value) {
  if (SetAssigned(cvwLayout, layout_, Value)) Changed(false);
}

String TColumnWub::GetLookupDisplayFields() {
  TField* field = GetField();
  return AssignedOr(cvwLookupDisplayFields, lookupDisplayFields_, field ? field->GetLookupResultField() : String());
}

void TColumnWub::SetLookupDisplayFields(const String& Value) {
  if (SetAssigned(cvwLookupDisplayFields, lookupDisplayFields_, Value)) Changed(false);
}

bool TColumnWub::GetReadOnly() {
  TCustomDBGridWub* grid = GetGrid();
  TField* field = GetField();
  return AssignedOr(cvwReadOnly, readOnly_, (grid && grid->GetReadOnly()) || (field && field->GetReadOnly()));
}

void TColumnWub::SetReadOnly(bool Value) {
  if (IsGridMadeWithActiveLink() && GetField()) {
    GetField()->SetReadOnly(Value);
    return;
  }
  if (SetAssigned(cvwReadOnly, readOnly_, Value)) Changed(false);
}

// Text is edited unless the cell is a check box or an image.
bool TColumnWub::GetTextEditing() {
  if (IsAssigned(cvwTextEditing)) return textEditing_;
  TColumnKindWub kind = GetColumnKind();
  return kind != ckImages && kind != ckCheckBox;
}

void TColumnWub::SetTextEditing(bool Value) {
  TCustomDBGridWub* grid = GetGrid();
  if (IsAssigned(cvwTextEditing) || Value != GetTextEditing() || (grid && grid->IsLoading())) {
    textEditing_ = Value;
    assigned_ << cvwTextEditing;
  }
  Changed(false);
}

bool TColumnWub::GetToolTips() const {
  return AssignedOr(cvwToolTips, toolTips_, Defaults() && Defaults()->GetToolTips());
}

void TColumnWub::SetToolTips(bool Value) { SetAssigned(cvwToolTips, toolTips_, Value); }

bool TColumnWub::GetWordWrap() {
  TField* field = GetField();
  return AssignedOr(cvwWordWrap, wordWrap_, GetGrid() && field && IsWordWrapType(field->GetDataType()));
}

void TColumnWub::SetWordWrap(bool Value) {
  TCustomDBGridWub* grid = GetGrid();
  if (IsAssigned(cvwWordWrap) || Value != GetWordWrap() || (grid && grid->IsLoading())) {
    wordWrap_ = Value;
    assigned_ << cvwWordWrap;
  }
  Changed(false);
}

// ---- widths ----

// A field's DisplayWidth characters of "0" in the column's font, or the grid's default. A font
// that measures "0" as nothing leaves the width at what the overhang and margin give.
Integer TColumnWub::DefaultWidth() {
  TCustomDBGridWub* grid = GetGrid();
  if (!grid) return 64;
  TField* field = GetField();
  if (!field || measuring_) return grid->GetDefaultColWidth();
  measuring_ = true;
  TTextMeasure zero = MeasureColumnText(GetFont(), "0");
  measuring_ = false;
  return (zero.Width - zero.Overhang) * field->GetDisplayWidth() + zero.Overhang + 4;
}

Integer TColumnWub::GetWidth() { return IsAssigned(cvwWidth) ? width_ : DefaultWidth(); }

void TColumnWub::SetWidth(Integer Value) {
  TCustomDBGridWub* grid = GetGrid();
  TField* field = GetField();
  if (IsAutoCreated() && grid && grid->HandleAllocated() && field) {
    TTextMeasure zero = MeasureColumnText(GetFont(), "0");
    // A font whose "0" has no width gives no character count: the field keeps its display width.
    if (zero.Width > 0) field->SetDisplayWidth((Value + zero.AveCharWidth / 2 - zero.Overhang - 3) / zero.Width);
    if (grid->IsLayoutFromDataLink() && !IsAssigned(cvwWidth)) return;
  }
  if ((IsAssigned(cvwWidth) || Value != DefaultWidth()) && Value != -1) {
    width_ = Value;
    assigned_ << cvwWidth;
    if (maxWidth_ > 0 && width_ > maxWidth_) width_ = maxWidth_;
    if (width_ < minWidth_) width_ = minWidth_;
  }
  Changed(false);
}

Integer TColumnWub::ClampWidth(Integer Proposed) const {
  if (maxWidth_ > 0 && maxWidth_ < Proposed) return maxWidth_;
  if (minWidth_ > 0 && Proposed < minWidth_) return minWidth_;
  return Proposed;
}

void TColumnWub::SetMaxWidth(Integer Value) {
  maxWidth_ = Value;
  if (Value > 0 && GetWidth() > Value) SetWidth(Value);
}

void TColumnWub::SetMinWidth(Integer Value) {
  minWidth_ = Value;
  if (Value > 0 && GetWidth() < Value) SetWidth(Value);
}

void TColumnWub::SetAutoFitColWidth(bool Value) {
  if (Value == autoFitColWidth_) return;
  autoFitColWidth_ = Value;
  TCustomDBGridWub* grid = GetGrid();
  if (grid && grid->GetAutoFitColWidths() && !grid->IsLoading() && !grid->IsDesigning()) SetWidth(initialWidth_);
  Changed(false);
}

// ---- plain values ----

void TColumnWub::SetButtonStyle(TColumnButtonStyleWub Value) {
  if (Value == buttonStyle_) return;
  buttonStyle_ = Value;
  Changed(false);
}

void TColumnWub::SetDisplayFormat(const String& Value) {
  if (Value == displayFormat_) return;
  displayFormat_ = Value;
  Changed(false);
}

void TColumnWub::SetDropDownRows(Cardinal Value) {
  if (Value == dropDownRows_) return;
  dropDownRows_ = Value;
  Changed(false);
}

void TColumnWub::SetDropDownWidth(Integer Value) {
  if (Value == dropDownWidth_) return;
  dropDownWidth_ = Value;
  Changed(false);
}

void TColumnWub::SetEditMask(const String& Value) {
  if (Value == editMask_) return;
  editMask_ = Value;
  Changed(false);
}

void TColumnWub::SetIncrement(double Value) {
  if (Value == increment_) return;
  increment_ = Value;
  Changed(false);
}

void TColumnWub::SetTag(Integer Value) {
  if (Value == tag_) return;
  tag_ = Value;
  Changed(false);
}

void TColumnWub::SetHideDuplicates(bool Value) {
  if (Value == hideDuplicates_) return;
  hideDuplicates_ = Value;
  Changed(false);
}

TStrings* TColumnWub::GetKeyList() {
  if (!keyList_) {
    keyList_ = std::make_unique<TStringList>();
    keyList_->SetOnChange(TNotifyEvent::Bind<&TColumnWub::ListLinesChanged>(this));
  }
  return keyList_.get();
}

void TColumnWub::SetKeyList(TStrings* Value) {
  if (Value) {
    GetKeyList()->Assign(Value);  // its change tells the grid
  } else {
    keyList_.reset();
    Changed(false);
  }
}

void TColumnWub::SetNotInKeyListIndex(Integer Value) {
  notInKeyListIndex_ = Value;
  InvalidateGrid();
}

TStrings* TColumnWub::GetPickList() {
  if (!pickList_) {
    pickList_ = std::make_unique<TStringList>();
    pickList_->SetOnChange(TNotifyEvent::Bind<&TColumnWub::ListLinesChanged>(this));
  }
  return pickList_.get();
}

void TColumnWub::SetPickList(TStrings* Value) {
  if (Value) {
    GetPickList()->Assign(Value);  // its change tells the grid
  } else {
    pickList_.reset();
    Changed(false);
  }
}

// Lines of the pick list or the key list changed under an open list (emptied, or others given)
// leave the editor to choose its style and list again, rather than offer the lines the column no
// longer has or leave out those it has now.
void TColumnWub::ListLinesChanged(TObject*) { Changed(false); }

void TColumnWub::SetPopupMenu(TPopupMenu* Value) {
  popupMenu_ = Value;
  TCustomDBGridWub* grid = GetGrid();
  if (Value && grid) Value->FreeNotification(grid);
}

void TColumnWub::SetImageList(TCustomImageList* Value) {
  if (Value == imageList_) return;
  if (imageList_) imageList_->UnRegisterChanges(imageChangeLink_.get());
  imageList_ = Value;
  if (Value) {
    Value->RegisterChanges(imageChangeLink_.get());
    if (TCustomDBGridWub* grid = GetGrid()) Value->FreeNotification(grid);
  }
  InvalidateGrid();
}

void TColumnWub::ForgetImageList() {
  imageList_ = nullptr;
  InvalidateGrid();
}

void TColumnWub::ImageListChanged(TObject*) { InvalidateGrid(); }

// The handler may paint every cell of the column differently.
void TColumnWub::SetOnGetCellParams(const TColCellParamsEventWub& Value) {
  onGetCellParams_ = Value;
  InvalidateGrid();
}

void TColumnWub::InvalidateGrid() {
  if (TCustomDBGridWub* grid = GetGrid()) grid->Invalidate();
}

void TColumnWub::SpecRowChanged(TObject*) { Changed(false); }

void TColumnWub::EditButtonsChanged(TCollectionItem*) { Changed(false); }

void TColumnWub::SetShowImageAndText(bool Value) {
  if (Value == showImageAndText_) return;
  showImageAndText_ = Value;
  Changed(false);
}

void TColumnWub::SetVisible(bool Value) {
  if (Value == visible_) return;
  // Before anything changes: a text the field refuses keeps the column shown with the text.
  // A column's handler may free the grid, and this column with it, as the text is written.
  if (!Value && GetGrid() && !GetGrid()->WriteBackEditTextOf(this)) return;
  visible_ = Value;
  Changed(true);
}

void TColumnWub::SetPanelLine(Integer Value) {
  if (Value == panelLine_) return;
  panelLine_ = Value;
  Changed(true);
}

void TColumnWub::SetPanelLineCount(Integer Value) {
  if (Value == panelLines_) return;
  panelLines_ = Value;
  Changed(true);
}

// What a form stores is bounded as it is read: a line far out would make the panel's layout reserve
// that many lines.
void TColumnWub::ReadPanelLine(TReader* Reader) {
  SetPanelLine(std::clamp<Integer>(Reader->ReadInteger(), 0, kMaxRowPanelLines - 1));
}
void TColumnWub::WritePanelLine(TWriter* Writer) { Writer->WriteInteger(GetPanelLine()); }
void TColumnWub::ReadPanelLines(TReader* Reader) {
  SetPanelLineCount(std::clamp<Integer>(Reader->ReadInteger(), 1, kMaxRowPanelLines));
}
void TColumnWub::WritePanelLines(TWriter* Writer) { Writer->WriteInteger(GetPanelLineCount()); }

void TColumnWub::DefineProperties(TFiler* Filer) {
  TCollectionItem::DefineProperties(Filer);
  Filer->DefineProperty(
      "InRowLinePos", [this](TReader* r) { ReadPanelLine(r); }, [this](TWriter* w) { WritePanelLine(w); },
      GetPanelLine() != 0);
  Filer->DefineProperty(
      "InRowLineHeight", [this](TReader* r) { ReadPanelLines(r); }, [this](TWriter* w) { WritePanelLines(w); },
      GetPanelLineCount() != 1);
}

// ---- copying and resetting ----

void TColumnWub::ResetToDefaults() {
  title_->ResetToDefaults();
  bool fontWasAssigned = IsAssigned(cvwFont);
  assigned_ = {};
  if (fontWasAssigned) CopyGridFont();
  pickList_.reset();
  keyList_.reset();
  buttonStyle_ = cbsAutoWub;
  Changed(fontWasAssigned);
}

void TColumnWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TColumnWub*>(Source);
  if (!other) {
    TCollectionItem::Assign(Source);
    return;
  }
  TCollection* collection = GetCollection();
  if (collection) collection->BeginUpdate();
  auto endUpdate = Finally([&] {
    if (collection) collection->EndUpdate();
  });
  ResetToDefaults();
  SetFieldName(other->fieldName_);
  if (other->IsAssigned(cvwColor)) SetColor(other->color_);
  if (other->IsAssigned(cvwWidth)) SetWidth(other->width_);
  if (other->IsAssigned(cvwFont)) SetFont(other->font_.get());
  if (other->IsAssigned(cvwImeMode)) SetImeMode(other->imeMode_);
  if (other->IsAssigned(cvwImeName)) SetImeName(other->imeName_);
  if (other->IsAssigned(cvwAlignment)) SetAlignment(other->alignment_);
  if (other->IsAssigned(cvwReadOnly)) SetReadOnly(other->readOnly_);
  if (other->IsAssigned(cvwWordWrap)) SetWordWrap(other->wordWrap_);
  if (other->IsAssigned(cvwLookupDisplayFields)) SetLookupDisplayFields(other->lookupDisplayFields_);
  if (other->IsAssigned(cvwCheckboxes)) SetCheckboxes(other->checkboxes_);
  title_->Assign(other->title_.get());
  dropDownRows_ = other->dropDownRows_;
  SetButtonStyle(other->buttonStyle_);
  SetPickList(other->pickList_.get());
  SetPopupMenu(other->popupMenu_);
  initialWidth_ = other->initialWidth_;
  autoFitColWidth_ = other->autoFitColWidth_;
  SetEndEllipsis(other->GetEndEllipsis());
  dropDownWidth_ = other->dropDownWidth_;
  SetAutoDropDown(other->GetAutoDropDown());
  SetAlwaysShowEditButton(other->GetAlwaysShowEditButton());
  SetWordWrap(other->GetWordWrap());
  footer_->Assign(other->footer_.get());
  stFilter_->Assign(other->stFilter_.get());
  SetKeyList(other->keyList_.get());
  increment_ = other->increment_;
  SetToolTips(other->GetToolTips());
  footers_->Assign(other->footers_.get());
  tag_ = other->tag_;
  SetVisible(other->visible_);
  notInKeyListIndex_ = other->notInKeyListIndex_;
  minWidth_ = other->minWidth_;
  maxWidth_ = other->maxWidth_;
  SetDblClickNextVal(other->GetDblClickNextVal());
  SetDropDownSizing(other->GetDropDownSizing());
  SetDropDownShowTitles(other->GetDropDownShowTitles());
  SetDisplayFormat(other->displayFormat_);
  editMask_ = other->editMask_;
  SetShowImageAndText(other->showImageAndText_);
  SetHideDuplicates(other->hideDuplicates_);
  SetLayout(other->GetLayout());
  SetImageList(other->imageList_);
  SetOnGetCellParams(other->GetOnGetCellParams());
  SetOnNotInList(other->GetOnNotInList());
  SetOnUpdateData(other->GetOnUpdateData());
  SetOnEditButtonClick(other->GetOnEditButtonClick());
  SetOnEditButtonDown(other->GetOnEditButtonDown());
  editButtons_->Assign(other->editButtons_.get());
  dropDownBox_->Assign(other->dropDownBox_.get());
  mruList_->Assign(other->mruList_.get());
}

// ---- the published column ----

void TDBGridColumnWub::DescribePublished(TPublishedInfo& P) {
  using T = TColumnWub;
  // An assignable value is stored when assigned and different from what the column shows without it.
  auto differs = [](TColumnValueWub Bit, auto Value, auto Fallback) {
    return [Bit, Value, Fallback](T* c) {
      if (!c->IsAssigned(Bit)) return false;
      TColumnValuesWub saved = c->assigned_;
      auto own = Value(c);
      c->assigned_ -= TColumnValuesWub{Bit};
      auto fallback = Fallback(c);
      c->assigned_ = saved;
      return own != fallback;
    };
  };
  auto same = [](auto Getter) { return [Getter](T* c) { return (c->*Getter)(); }; };
  auto assignedOnly = [](TColumnValueWub Bit) { return [Bit](T* c) { return c->IsAssigned(Bit); }; };
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment)
      .Stored(differs(cvwAlignment, same(&T::GetAlignment), same(&T::GetAlignment)));
  P.Property("AlwaysShowEditButton", &T::GetAlwaysShowEditButton, &T::SetAlwaysShowEditButton)
      .Stored(differs(cvwAlwaysShowEditButton, same(&T::GetAlwaysShowEditButton), same(&T::GetAlwaysShowEditButton)));
  P.Property("AutoDropDown", &T::GetAutoDropDown, &T::SetAutoDropDown)
      .Stored(differs(cvwAutoDropDown, same(&T::GetAutoDropDown), same(&T::GetAutoDropDown)));
  P.Property("AutoFitColWidth", &T::GetAutoFitColWidth, &T::SetAutoFitColWidth).Default(true);
  P.Property("BiDiMode", &T::GetBiDiMode, &T::SetBiDiMode).Stored(assignedOnly(cvwBiDiMode));
  P.Property("ButtonStyle", &T::GetButtonStyle, &T::SetButtonStyle).Default(cbsAutoWub);
  P.Property("Checkboxes", &T::GetCheckboxes, &T::SetCheckboxes).Stored(assignedOnly(cvwCheckboxes));
  P.Property("Color", &T::GetColor, &T::SetColor).Stored(differs(cvwColor, same(&T::GetColor), same(&T::GetColor)));
  P.Property("DblClickNextVal", &T::GetDblClickNextVal, &T::SetDblClickNextVal)
      .Stored(differs(cvwDblClickNextVal, same(&T::GetDblClickNextVal), same(&T::GetDblClickNextVal)));
  P.Property("DisplayFormat", &T::GetDisplayFormat, &T::SetDisplayFormat);
  P.Property("DropDownRows", &T::GetDropDownRows, &T::SetDropDownRows).Default(7u);
  P.Property("DropDownBox", &T::GetDropDownBox, &T::SetDropDownBox);
  P.Property("DropDownShowTitles", &T::GetDropDownShowTitles, &T::SetDropDownShowTitles)
      .Stored(differs(cvwDropDownShowTitles, same(&T::GetDropDownShowTitles), same(&T::GetDropDownShowTitles)));
  P.Property("DropDownSizing", &T::GetDropDownSizing, &T::SetDropDownSizing)
      .Stored(differs(cvwDropDownSizing, same(&T::GetDropDownSizing), same(&T::GetDropDownSizing)));
  P.Property("DropDownSpecRow", &T::GetDropDownSpecRow, &T::SetDropDownSpecRow);
  P.Property("DropDownWidth", &T::GetDropDownWidth, &T::SetDropDownWidth).Default(0);
  P.Property("EditButtons", &T::GetEditButtons, &T::SetEditButtons).Stored([](T* c) {
    return c->editButtons_->GetCount() > 0;
  });
  P.Property("EditMask", &T::GetEditMask, &T::SetEditMask);
  P.Property("EndEllipsis", &T::GetEndEllipsis, &T::SetEndEllipsis)
      .Stored(differs(cvwEndEllipsis, same(&T::GetEndEllipsis), same(&T::GetEndEllipsis)));
  P.Property("FieldName", &T::GetFieldName, &T::SetFieldName);
  P.Property("Font", &T::GetFont, &T::SetFont).Stored(assignedOnly(cvwFont));
  P.Property("Footer", &T::GetFooter, &T::SetFooter);
  P.Property("Footers", &T::GetFooters, &T::SetFooters).Stored([](T* c) { return c->footers_->GetCount() > 0; });
  P.Property("HideDuplicates", &T::GetHideDuplicates, &T::SetHideDuplicates).Default(false);
  P.Property("HighlightRequired", &T::GetHighlightRequired, &T::SetHighlightRequired)
      .Stored(differs(cvwHighlightRequired, same(&T::GetHighlightRequired), same(&T::GetHighlightRequired)));
  P.Property("ImeMode", &T::GetImeMode, &T::SetImeMode)
      .Stored(differs(cvwImeMode, same(&T::GetImeMode), same(&T::GetImeMode)));
  P.Property("ImeName", &T::GetImeName, &T::SetImeName)
      .Stored(differs(cvwImeName, same(&T::GetImeName), same(&T::GetImeName)));
  P.Property("ImageList", &T::GetImageList, &T::SetImageList);
  P.Property("Increment", &T::GetIncrement, &T::SetIncrement).Default(1.0);
  P.Property("KeyList", &T::GetKeyList, &T::SetKeyList).Stored([](T* c) {
    return c->keyList_ && c->keyList_->GetCount() > 0;
  });
  P.Property("Layout", &T::GetLayout, &T::SetLayout)
      .Stored(differs(cvwLayout, same(&T::GetLayout), same(&T::GetLayout)));
  P.Property("LookupDisplayFields", &T::GetLookupDisplayFields, &T::SetLookupDisplayFields)
      .Stored(differs(cvwLookupDisplayFields, same(&T::GetLookupDisplayFields), same(&T::GetLookupDisplayFields)));
  P.Property("MaxWidth", &T::GetMaxWidth, &T::SetMaxWidth).Default(0);
  P.Property("MinWidth", &T::GetMinWidth, &T::SetMinWidth).Default(0);
  P.Property("MRUList", &T::GetMRUList, &T::SetMRUList);
  P.Property("NotInKeyListIndex", &T::GetNotInKeyListIndex, &T::SetNotInKeyListIndex).Default(-1);
  P.Property("PickList", &T::GetPickList, &T::SetPickList).Stored([](T* c) {
    return c->pickList_ && c->pickList_->GetCount() > 0;
  });
  P.Property("PopupMenu", &T::GetPopupMenu, &T::SetPopupMenu);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly)
      .Stored(differs(cvwReadOnly, same(&T::GetReadOnly), same(&T::GetReadOnly)));
  P.Property("ShowImageAndText", &T::GetShowImageAndText, &T::SetShowImageAndText).Default(false);
  P.Property("STFilter", &T::GetSTFilter, &T::SetSTFilter);
  P.Property("Tag", &T::GetTag, &T::SetTag).Default(0);
  P.Property("TextEditing", &T::GetTextEditing, &T::SetTextEditing)
      .Stored(differs(cvwTextEditing, same(&T::GetTextEditing), same(&T::GetTextEditing)));
  P.Property("Title", &T::GetTitle, &T::SetTitle);
  P.Property("ToolTips", &T::GetToolTips, &T::SetToolTips)
      .Stored(differs(cvwToolTips, same(&T::GetToolTips), same(&T::GetToolTips)));
  P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(true);
  P.Property("Width", &T::GetWidth, &T::SetWidth).Stored(differs(cvwWidth, same(&T::GetWidth), same(&T::GetWidth)));
  P.Property("WordWrap", &T::GetWordWrap, &T::SetWordWrap)
      .Stored(differs(cvwWordWrap, same(&T::GetWordWrap), same(&T::GetWordWrap)));
  P.Event("OnAdvDrawDataCell", &T::GetOnAdvDrawDataCell, &T::SetOnAdvDrawDataCell);
  P.Event("OnCheckDrawRequiredState", &T::GetOnCheckDrawRequiredState, &T::SetOnCheckDrawRequiredState);
  P.Event("OnDataHintShow", &T::GetOnDataHintShow, &T::SetOnDataHintShow);
  P.Event("OnGroupGetKeyValue", &T::GetOnGroupGetKeyValue, &T::SetOnGroupGetKeyValue);
  P.Event("OnGroupGetKeyValueAsText", &T::GetOnGroupGetKeyValueAsText, &T::SetOnGroupGetKeyValueAsText);
  P.Event("OnDropDownBoxCheckButton", &T::GetOnDropDownBoxCheckButton, &T::SetOnDropDownBoxCheckButton);
  P.Event("OnDropDownBoxDrawColumnCell", &T::GetOnDropDownBoxDrawColumnCell, &T::SetOnDropDownBoxDrawColumnCell);
  P.Event("OnDropDownBoxGetCellParams", &T::GetOnDropDownBoxGetCellParams, &T::SetOnDropDownBoxGetCellParams);
  P.Event("OnDropDownBoxSortMarkingChanged", &T::GetOnDropDownBoxSortMarkingChanged,
          &T::SetOnDropDownBoxSortMarkingChanged);
  P.Event("OnDropDownBoxTitleBtnClick", &T::GetOnDropDownBoxTitleBtnClick, &T::SetOnDropDownBoxTitleBtnClick);
  P.Event("OnEditButtonClick", &T::GetOnEditButtonClick, &T::SetOnEditButtonClick);
  P.Event("OnEditButtonDown", &T::GetOnEditButtonDown, &T::SetOnEditButtonDown);
  P.Event("OnGetCellParams", &T::GetOnGetCellParams, &T::SetOnGetCellParams);
  P.Event("OnHintShowPause", &T::GetOnHintShowPause, &T::SetOnHintShowPause);
  P.Event("OnNotInList", &T::GetOnNotInList, &T::SetOnNotInList);
  P.Event("OnFillSTFilterListValues", &T::GetOnFillSTFilterListValues, &T::SetOnFillSTFilterListValues);
  P.Event("OnUpdateData", &T::GetOnUpdateData, &T::SetOnUpdateData);
}

// ==== The column list =============================================================================

Integer TColumnsWubList::IndexOf(const TColumnWub* Column) const {
  auto it = std::find(items_.begin(), items_.end(), Column);
  return it == items_.end() ? -1 : Integer(it - items_.begin());
}

void TColumnsWubList::Remove(const TColumnWub* Column) {
  auto it = std::find(items_.begin(), items_.end(), Column);
  if (it != items_.end()) items_.erase(it);
}

// ==== The columns collection ======================================================================

TPersistent* TDBGridColumnsWub::GetOwner() const { return grid_; }

TDBGridColumnsState TDBGridColumnsWub::GetState() const {
  return GetCount() > 0 && GetItem(0)->IsStored() ? csCustomized : csDefault;
}

TColumnWub* TDBGridColumnsWub::AddAutoColumn() {
  TColumnWub* column = Add();
  column->SetStored(false);
  return column;
}

void TDBGridColumnsWub::Assign(TPersistent* Source) {
  grid_->BeginLayout();
  auto endLayout = Finally([&] { grid_->EndLayout(); });
  TCollection::Assign(Source);
}

void TDBGridColumnsWub::ClearColumnCaches() {
  for (Integer i = 0; i < GetCount(); ++i) GetItem(i)->ClearCaches();
}

TColumnWub* TDBGridColumnsWub::FindColumnByStorageName(const String& Name) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItem(i)->StorageName() == Name) return GetItem(i);
  return nullptr;
}

bool TColumnWub::AcceptsInput() {
  TCustomDBGridWub* grid = GetGrid();
  TField* field = GetField();
  return visible_ && !GetReadOnly() && grid && grid->GetDataLink()->GetActive() && field && !field->GetCalculated() &&
         !IsEffectivelyReadOnly(field);
}

TColumnWub* TDBGridColumnsWub::FindNextInputColumn(TColumnWub* Column, bool Forward) const {
  if (IsLeftToRightPanel()) return FindRowPanelColumn(Column, Forward, true, true);
  Integer start = Column->GetIndex();
  for (Integer i = start + (Forward ? 1 : -1); i >= 0 && i < GetCount() && i != start; i += Forward ? 1 : -1)
    if (GetItem(i)->AcceptsInput()) return GetItem(i);
  return Column;
}

TColumnWub* TDBGridColumnsWub::FirstInputColumn() const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItem(i)->AcceptsInput()) return GetItem(i);
  return nullptr;
}

// Left to right in the row panel, the last is the lowest, then rightmost, column.
TColumnWub* TDBGridColumnsWub::LastInputColumn() const {
  if (IsLeftToRightPanel()) {
    TColumnWub* last = nullptr;
    for (Integer i = 0; i < GetCount(); ++i) {
      TColumnWub* c = GetItem(i);
      if (!c->AcceptsInput()) continue;
      const TRowPanelPlaceWub& p = c->GetRowPanelPlace();
      if (!last || p.Y > last->GetRowPanelPlace().Y ||
          (p.Y == last->GetRowPanelPlace().Y && p.X > last->GetRowPanelPlace().X))
        last = c;
    }
    return last;
  }
  for (Integer i = GetCount() - 1; i >= 0; --i)
    if (GetItem(i)->AcceptsInput()) return GetItem(i);
  return nullptr;
}
