// A column's filter-row setting (its typed text, the expression read from it, and the lookup
// between shown and key values through a list dataset), and the grid's hit tests of the filter
// drop-down buttons in filter cells and in titles.

#include "grid/data/DBGridWubColumnFilter.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubDataLink.h"

#include "grid/data/DBGridWubCenter.h"
#include "grid/data/DBGridWubFilterEdit.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TSTColumnFilterWub)
VCL_IMPLEMENT_CLASS(TDBGridFilterPopupListboxItemWub)
VCL_IMPLEMENT_CLASS(TPopupListboxItemWubData)

namespace {

bool IsListOperator(TSTFilterOperatorWub Operator) { return Operator == foInWub || Operator == foNotInWub; }

// An operand as the filter cell shows it: a number and a date in the locale's formats (a date
// with its time of day when it has one), a text between quotes with its quotes doubled. In a
// list a number with the locale's decimal comma is quoted too, so that it reads back as one item.
String ShownFilterValue(const Variant& Value, bool InList) {
  if (VarIsFloat(Value) || (VarIsOrdinal(Value) && !VarIsType(Value, varBoolean))) {
    const String text = VarToStr(Value);
    return InList && text.find(',') != String::npos ? QuotedStr(text) : text;
  }
  if (VarIsType(Value, varDate)) {
    const TDateTime moment = VarToDateTime(Value);
    return moment == static_cast<Integer>(moment) ? DateToStr(moment) : DateTimeToStr(moment);
  }
  return QuotedStr(VarToStr(Value));
}

String ShownFilterCondition(TSTFilterOperatorWub Operator, const Variant& Value) {
  switch (Operator) {
    case foNullWub: return "=Null";
    case foNotNullWub: return "<>Null";
    case foInWub:
    case foNotInWub: {
      String items;
      for (const Variant& item : FilterOperandItems(Value))
        items += (items.empty() ? "" : ",") + ShownFilterValue(item, true);
      return STFilterOperatorText(Operator) + " (" + items + ")";
    }
    default: return STFilterOperatorText(Operator) + " " + ShownFilterValue(Value, false);
  }
}

// A value the filter dialog writes back: quoted where it would otherwise read differently.
bool NeedsFilterQuotes(TSTFilterOperatorWub Operator, const String& Text) {
  if (IsListOperator(Operator) && Text.find(',') != String::npos) return true;
  if (Text.empty()) return false;
  if (Text.front() == ' ' || Text.front() == '\'' || Text.back() == ' ') return true;
  const String upper = UpperCase(Text);
  auto endsWith = [&](const String& Tail) {
    return upper.size() >= Tail.size() && upper.compare(upper.size() - Tail.size(), Tail.size(), Tail) == 0;
  };
  return upper == "OR" || upper == "AND" || endsWith(" OR") || endsWith(" AND");
}

}  // namespace

// ==== TSTColumnFilterWub ============================================================================

TSTColumnFilterWub::TSTColumnFilterWub(TColumnWub* Column)
    : column_(Column), listLink_(std::make_unique<TFieldDataLinkWub>()) {
  ResetFilterExpression(expression_);
  listLink_->SetOnActiveChanged(TNotifyEvent::Bind<&TSTColumnFilterWub::ListSourceActiveChanged>(this));
}

TSTColumnFilterWub::~TSTColumnFilterWub() {
  listLink_->SetOnActiveChanged(nullptr);
  listLink_->SetDataSource(nullptr);
}

void TSTColumnFilterWub::DescribePublished(TPublishedInfo& P) {
  using T = TSTColumnFilterWub;
  P.Property("DataField", &T::GetDataField, &T::SetDataField);
  P.Property("KeyField", &T::GetKeyField, &T::SetKeyField);
  P.Property("ListField", &T::GetListField, &T::SetListField);
  P.Property("ListSource", &T::GetListSource, &T::SetListSource);
  P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(true);
}

TPersistent* TSTColumnFilterWub::GetOwner() const { return column_; }

void TSTColumnFilterWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TSTColumnFilterWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  SetDataField(other->dataField_);
  SetVisible(other->visible_);
  SetKeyField(other->keyField_);
  SetListField(other->listField_);
  SetListSource(other->GetListSource());
}

TCustomDBGridWub* TSTColumnFilterWub::GetGrid() const { return column_->GetGrid(); }

TDataSource* TSTColumnFilterWub::GetListSource() const { return listLink_->GetDataSource(); }

void TSTColumnFilterWub::SetListSource(TDataSource* Value) { listLink_->SetDataSource(Value); }

void TSTColumnFilterWub::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  column_->NotifyChanged(false);
}

void TSTColumnFilterWub::ListSourceActiveChanged(TObject*) { column_->SetFilterValueList({}); }

void TSTColumnFilterWub::ClearFilter() {
  keyValue_ = Null();
  SetFilterText("");
}

// A filter editor open on the column shows the new text, so that applying its text keeps it.
void TSTColumnFilterWub::SetFilterText(const String& Text) {
  SetExpressionText(Text);
  if (TCustomDBGridWub* grid = GetGrid()) {
    grid->ShowColumnFilterText(column_);
    grid->Invalidate();
  }
}

// A text that does not parse raises and leaves the former expression and text as they were.
void TSTColumnFilterWub::SetExpressionText(const String& Text) {
  TSTFilterExpressionWub expression = expression_;
  if (TField* field = column_->GetField()) expression.ValueKind = STFilterValueKindOf(field->GetDataType());
  if (HasKeyAndPickLists()) expression.ValueKind = fvkStringWub;
  TCustomDBGridWub* grid = GetGrid();
  TDBGridWubCenter* center = grid ? grid->GetCenter() : nullptr;
  const Byte flag = center && center->GetFilterParserFlag(expression) ? 1 : 0;
  ParseFilterExpression(Text, expression, flag);
  ConvertPickListValues(expression);
  if (TDataSet* list = LookupListDataSet()) {
    auto toKeys = [&](const Variant& Value) {
      return TranslateValue(list, ResolveListField(), Value, ResolveKeyField());
    };
    if (expression.FirstOperator != foNonWub)
      expression.FirstOperand = MapFilterOperandItems(expression.FirstOperand, toKeys);
    if (expression.SecondOperator != foNonWub)
      expression.SecondOperand = MapFilterOperandItems(expression.SecondOperand, toKeys);
  }
  expression_ = expression;
  expressionText_ = Text;
}

String TSTColumnFilterWub::GetExpressionAsString() {
  const TSTFilterExpressionWub& e = expression_;
  if (e.ValueKind == fvkNoneWub || e.FirstOperator == foNonWub) return "";
  if (GetListSource()) {
    if (!VarIsArray(e.FirstOperand)) return VarToStr(e.FirstOperand);
    String items;
    for (const Variant& item : FilterOperandItems(e.FirstOperand))
      items += (items.empty() ? "" : ",") + QuotedStr(VarToStr(item));
    return items;
  }
  String text = ShownFilterCondition(e.FirstOperator, e.FirstOperand);
  if (e.Joiner != foNonWub)
    text += " " + STFilterOperatorText(e.Joiner) + " " + ShownFilterCondition(e.SecondOperator, e.SecondOperand);
  return text;
}

bool TSTColumnFilterWub::HasKeyAndPickLists() {
  return column_->GetKeyList()->GetCount() > 0 && column_->GetPickList()->GetCount() > 0;
}

void TSTColumnFilterWub::ConvertPickListValues(TSTFilterExpressionWub& Expression) {
  if (!HasKeyAndPickLists()) return;
  TStrings* keys = column_->GetKeyList();
  TStrings* picks = column_->GetPickList();
  auto toKey = [&](const Variant& Value) -> Variant {
    if (VarIsNull(Value)) return Value;
    const String text = VarToStr(Value);
    for (Integer i = 0; i < picks->GetCount() && i < keys->GetCount(); ++i)
      if (picks->GetStrings(i) == text) return keys->GetStrings(i);
    return Value;
  };
  auto convert = [&](TSTFilterOperatorWub Operator, Variant& Operand) {
    if (Operator >= foEqualWub && Operator <= foNotInWub) Operand = MapFilterOperandItems(Operand, toKey);
  };
  convert(Expression.FirstOperator, Expression.FirstOperand);
  convert(Expression.SecondOperator, Expression.SecondOperand);
}

TField* TSTColumnFilterWub::LookupColumnField() {
  TCustomDBGridWub* grid = GetGrid();
  if (!grid || !grid->GetDataLink()->GetActive()) return nullptr;
  TField* field = column_->GetField();
  return field && field->GetLookup() ? field : nullptr;
}

String TSTColumnFilterWub::GetFilterFieldName() {
  if (!dataField_.empty()) return dataField_;
  if (TField* lookup = LookupColumnField()) return lookup->GetKeyFields();
  return column_->GetFieldName();
}

Variant TSTColumnFilterWub::GetFirstOperandValue() {
  return ResolveKeyField().empty() ? expression_.FirstOperand : keyValue_;
}

Variant TSTColumnFilterWub::GetSecondOperandValue() { return expression_.SecondOperand; }

String TSTColumnFilterWub::ResolveKeyField() {
  if (!keyField_.empty()) return keyField_;
  if (TField* lookup = LookupColumnField()) return lookup->GetLookupKeyFields();
  return "";
}

String TSTColumnFilterWub::ResolveListField() {
  if (!listField_.empty()) return listField_;
  if (TField* lookup = LookupColumnField()) return lookup->GetLookupResultField();
  return "";
}

TDataSet* TSTColumnFilterWub::ResolveListDataSet() {
  if (TDataSource* source = GetListSource()) return source->GetDataSet();
  if (TField* lookup = LookupColumnField()) return lookup->GetLookupDataSet();
  return nullptr;
}

// The list dataset when a key field, the list dataset and a list field all resolve and the
// dataset is open to look values up in.
TDataSet* TSTColumnFilterWub::LookupListDataSet() {
  if (ResolveKeyField().empty() || ResolveListField().empty()) return nullptr;
  TDataSet* list = ResolveListDataSet();
  return list && list->GetActive() ? list : nullptr;
}

Variant TSTColumnFilterWub::TranslateValue(TDataSet* List, const String& From, const Variant& Value, const String& To) {
  return VarIsNull(Value) ? Value : List->Lookup(From, Value, To);
}

TComPtr<IMemTableDataFieldValueListWub> TSTColumnFilterWub::CreateValueList() {
  TCustomDBGridWub* grid = GetGrid();
  TDataSource* source = GetListSource();
  TDataSet* list = source ? source->GetDataSet() : nullptr;
  if (!grid || !grid->GetDataLink()->GetActive() || !list || !list->GetActive()) return {};
  const String name = listField_.empty() ? column_->GetFieldName() : listField_;
  if (!list->FindField(name)) return {};
  auto* values = new TDatasetFieldValueListWub;
  TComPtr<IMemTableDataFieldValueListWub> result(values);
  values->SetFieldName(name);
  values->SetDataSource(source);
  return result;
}

// The texts the drop-down list checks: an In list's values, or the value of =, and of a second =
// joined by OR; key values are shown by their list dataset's text.
std::vector<String> TSTColumnFilterWub::CheckedTexts() {
  const TSTFilterExpressionWub& e = expression_;
  std::vector<Variant> values;
  if (e.FirstOperator == foInWub) values = FilterOperandItems(e.FirstOperand);
  if (e.FirstOperator == foEqualWub) {
    values.push_back(e.FirstOperand);
    if (e.Joiner == foOrWub && e.SecondOperator == foEqualWub) values.push_back(e.SecondOperand);
  }
  TDataSet* list = LookupListDataSet();
  std::vector<String> texts;
  for (const Variant& value : values)
    texts.push_back(VarToStr(list ? TranslateValue(list, ResolveKeyField(), value, ResolveListField()) : value));
  return texts;
}

void TSTColumnFilterWub::MarkCheckedItems(TStrings* Items) {
  const std::vector<String> texts = CheckedTexts();
  const Integer count = std::min<Integer>(Items->GetCount(), static_cast<Integer>(checkedItems_.size()));
  for (Integer i = 0; i < count; ++i) {
    if (!IsFilterDataItem(Items->GetObjects(i))) continue;
    if (std::find(texts.begin(), texts.end(), Items->GetStrings(i)) != texts.end()) checkedItems_[i] = true;
  }
}

void TSTColumnFilterWub::ApplyCheckedItems(TStrings* Items) {
  String joined;
  Integer checked = 0;
  const Integer count = std::min<Integer>(Items->GetCount(), static_cast<Integer>(checkedItems_.size()));
  for (Integer i = 0; i < count; ++i) {
    if (!checkedItems_[i] || !IsFilterDataItem(Items->GetObjects(i))) continue;
    joined += (checked++ ? "," : "") + QuotedStr(Items->GetStrings(i));
  }
  SetExpressionText(checked == 0 ? String() : checked == 1 ? "=" + joined : "in (" + joined + ")");
}

String TSTColumnFilterWub::ValueToFilterText(TSTFilterOperatorWub Operator, const Variant& Value) {
  TDataSet* list = LookupListDataSet();
  String text;
  for (const Variant& item : FilterOperandItems(Value)) {
    const String shown = VarToStr(list ? TranslateValue(list, ResolveKeyField(), item, ResolveListField()) : item);
    text += (text.empty() ? "" : ",") + (NeedsFilterQuotes(Operator, shown) ? QuotedStr(shown) : shown);
  }
  return text;
}

bool IsFilterDataItem(TObject* Object) { return dynamic_cast<TPopupListboxItemWubData*>(Object) != nullptr; }

// ==== The grid's filter buttons ====================================================================

TRect TCustomDBGridWub::FilterButtonRect(const TRect& TitleRect, bool Is3D, bool Themed) const {
  const TRect inside = InsetCell(TitleRect, Is3D, Themed);
  const Integer width = std::min<Integer>(CellButtonWidth(), inside.GetWidth() / 2);
  TRect button(inside.Right - width, inside.Top, inside.Right, inside.Bottom);
  if (button.GetHeight() > cellButtonHeight_) {
    button.Top += (button.GetHeight() - cellButtonHeight_) / 2;
    button.Bottom = button.Top + cellButtonHeight_;
  }
  return button;
}

bool TCustomDBGridWub::FilterButtonHit(TPoint Point, TRect CellRect, TRect& ButtonRect) {
  const bool is3D = optionsWub_.Contains(dghFixed3D);
  ButtonRect = FilterButtonRect(CellRect, is3D, UseThemedCell(is3D));
  return PtInRect(ButtonRect, Point);
}

Integer TCustomDBGridWub::TitleFilterButtonHit(TGridCoord Cell, TPoint Point, TRect& ButtonRect, TColumnWub*& Column,
                                               TRect& CellRect) {
  Column = nullptr;
  if (!options_.Contains(dgTitles) || Cell.Y != 0 || Cell.X < indicatorOffset_ || !stFilter_->GetVisible() ||
      stFilter_->GetLocation() != stflInTitleFilterWub)
    return 0;
  if (rowPanel_->GetActive()) {
    // The title panel lays the columns' titles out as the records' panels lay out their cells.
    const TRect panel = this->CellRect(Cell.X, Cell.Y);
    Column = PanelColumnAtPoint(TPoint(Point.X - panel.Left, Point.Y - panel.Top), CellRect, false);
    if (!Column) return 0;
    OffsetRect(CellRect, panel.Left, panel.Top);
  } else {
    const Integer dataCol = Cell.X - indicatorOffset_;
    if (dataCol >= columns_->GetCount()) return 0;
    Column = columns_->GetItem(dataCol);
    CellRect = TitleLeafRect(dataCol, this->CellRect(Cell.X, Cell.Y));
  }
  return FilterButtonHit(Point, CellRect, ButtonRect) ? kTitleFilterButtonHitWub : 0;
}
