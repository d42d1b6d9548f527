#pragma once
// The filter row's model: each column's filter setting (published as the column's STFilter) and
// the item objects that mark the entries of a filter drop-down list. Included at the end of
// DBGridWub.h.

#include "grid/data/DBGridWub.h"
#include "grid/data/DbUtilsWubFilter.h"

// A column's filter-row setting: the text typed into its filter cell, the expression read from it
// (by the column field's kind of data; a column with key and pick lists filters texts), and the
// list dataset whose ListField shows the KeyField values the filter compares (a lookup field's
// own when none is set). A lookup column's typed text is shown values; the expression holds keys.
class TSTColumnFilterWub : public TPersistent {
  VCL_DECLARE_CLASS(TSTColumnFilterWub, TPersistent)
public:
  explicit TSTColumnFilterWub(TColumnWub* Column);
  ~TSTColumnFilterWub() override;
  static void DescribePublished(TPublishedInfo& P);
  // DataField, Visible, KeyField, ListField and ListSource.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  // The field(s) the filter compares when not the column's own.
  const String& GetDataField() const { return dataField_; }
  void SetDataField(const String& Value) { dataField_ = Value; }
  const String& GetKeyField() const { return keyField_; }
  void SetKeyField(const String& Value) { keyField_ = Value; }
  const String& GetListField() const { return listField_; }
  void SetListField(const String& Value) { listField_ = Value; }
  TDataSource* GetListSource() const;
  void SetListSource(TDataSource* Value);
  // Whether the column has a filter cell.
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);

  TColumnWub* GetColumn() const { return column_; }
  TCustomDBGridWub* GetGrid() const;
  // The key the filter editor shows with the text; Null at creation and after ClearFilter.
  const Variant& GetKeyValue() const { return keyValue_; }
  void SetKeyValue(const Variant& Value) { keyValue_ = Value; }
  // The text as typed, and the expression read from it.
  const String& GetExpressionText() const { return expressionText_; }
  const TSTFilterExpressionWub& GetExpression() const { return expression_; }
  // The expression for the grid to leave this column's condition out of a filter text for a while
  // (its operators put back afterwards).
  TSTFilterExpressionWub& GetExpressionForUpdate() { return expression_; }
  // One mark per entry of the drop-down list, sized by the grid when it fills the list.
  std::vector<bool>& GetCheckedItems() { return checkedItems_; }
  // Every mark cleared, one per entry of a list of Count entries.
  void ResetCheckedItems(Integer Count) { checkedItems_.assign(size_t(std::max<Integer>(Count, 0)), false); }

  // The filter row's drop-down lists: the size the user gave them (0: the default), the entry a
  // press went down on (-1: none), a list entry running, a value's check mark being toggled.
  Integer GetDropDownWidth() const { return dropDownWidth_; }
  void SetDropDownWidth(Integer Value) { dropDownWidth_ = Value; }
  Integer GetDropDownRows() const { return dropDownRows_; }
  void SetDropDownRows(Integer Value) { dropDownRows_ = Value; }
  Integer GetPressedIndex() const { return pressedIndex_; }
  void SetPressedIndex(Integer Value) { pressedIndex_ = Value; }
  bool IsExecutingItem() const { return executingItem_; }
  void SetExecutingItem(bool Value) { executingItem_ = Value; }
  bool IsListChanging() const { return listChanging_; }
  void SetListChanging(bool Value) { listChanging_ = Value; }

  // KeyValue Null and an empty text.
  void ClearFilter();
  // SetExpressionText, then the grid's filter editor (when open on the column) shows the text and
  // the grid repaints.
  void SetFilterText(const String& Text);
  // Reads Text (asking the grid centre for the parser's default operator), turns pick-list texts
  // into their keys and a list dataset's shown values into keys. A text that does not read
  // raises the parser's error and leaves the former text and expression as they were.
  virtual void SetExpressionText(const String& Text);
  // The expression as the filter cell shows it: ">= 5 OR = 1", "In ('A','B')", "=Null"; with a
  // ListSource only the first operand ('A','B'). Texts are quoted with their quotes doubled, so
  // the text reads back as the same expression.
  virtual String GetExpressionAsString();
  // Whether the filter cell offers a drop-down button.
  virtual bool ShowsDropDownButton() { return true; }
  // With a KeyList and a PickList, a value found in the PickList becomes its key.
  virtual void ConvertPickListValues(TSTFilterExpressionWub& Expression);
  // The field name the filter text compares: DataField, else a lookup column's KeyFields, else
  // the column's FieldName.
  virtual String GetFilterFieldName();
  // KeyValue when a key field resolves, else the first operand; the second operand.
  virtual Variant GetFirstOperandValue();
  virtual Variant GetSecondOperandValue();
  // KeyField, ListField and the ListSource's dataset, else a lookup column field's.
  String ResolveKeyField();
  String ResolveListField();
  TDataSet* ResolveListDataSet();
  // The distinct values of the list dataset's ListField (or of the field named like the
  // column's), over ListSource; empty unless the grid's link and the list dataset are active.
  TComPtr<IMemTableDataFieldValueListWub> CreateValueList();

  // Items are the drop-down list's entries; those whose object is a TPopupListboxItemWubData are
  // the column's values. MarkCheckedItems checks the values the expression selects (In, =, = OR
  // =); it never clears a mark.
  void MarkCheckedItems(TStrings* Items);
  // The expression of the checked values: ='X', in ('X','Y'), or none. Applying the grid's filter
  // at once under InstantApply, and showing the text in an open filter editor, are the filter
  // row's.
  void ApplyCheckedItems(TStrings* Items);
  // A value (or each of a list's, joined by ",") as the custom filter dialog writes it: shown
  // rather than key, quoted where it would read back differently (a leading or trailing blank or
  // quote, a trailing OR or AND, a comma in a list).
  String ValueToFilterText(TSTFilterOperatorWub Operator, const Variant& Value);

private:
  bool HasKeyAndPickLists();
  TField* LookupColumnField();
  TDataSet* LookupListDataSet();
  static Variant TranslateValue(TDataSet* List, const String& From, const Variant& Value, const String& To);
  std::vector<String> CheckedTexts();
  void ListSourceActiveChanged(TObject* Sender);

  TColumnWub* column_;
  String dataField_, keyField_, listField_;
  bool visible_ = true;
  Variant keyValue_ = Null();
  String expressionText_;
  TSTFilterExpressionWub expression_;
  std::vector<bool> checkedItems_;
  Integer dropDownWidth_ = 0, dropDownRows_ = 0, pressedIndex_ = -1;
  bool executingItem_ = false, listChanging_ = false;
  std::unique_ptr<TFieldDataLinkWub> listLink_;
};

// Whether a drop-down entry's object marks one of the column's values (a TPopupListboxItemWubData,
// DBGridWubFilterEdit.h).
bool IsFilterDataItem(TObject* Object);
