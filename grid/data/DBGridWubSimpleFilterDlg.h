#pragma once
// The custom filter dialog: a column's filter-row text built from two condition rows (an
// operator such as "begins with" or "in list" and a value) joined by And or Or. It opens on the
// column's current expression and writes the rows back as filter-row text; a text the column's
// filter cannot read keeps the dialog open with the reason.

#include "grid/base/DBCtrlsWubCombo.h"
#include "grid/base/DBCtrlsWubDateTime.h"
#include "grid/base/DBCtrlsWubNumber.h"
#include "grid/data/DbUtilsWubFilter.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TColumnWub;

class TDBGridWubSimpleFilterDialog : public TForm {
  VCL_DECLARE_CLASS(TDBGridWubSimpleFilterDialog, TForm)
public:
  explicit TDBGridWubSimpleFilterDialog(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);

  TLabel* Label1 = nullptr;
  TBevel* Bevel1 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TEdit* Edit1 = nullptr;
  TRadioButton* rbAnd = nullptr;
  TRadioButton* rbOr = nullptr;
  TComboBox* ComboBox2 = nullptr;
  TEdit* Edit2 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TButton* bOk = nullptr;
  TButton* bCancel = nullptr;
  TDBComboBoxWub* DBComboBoxWub1 = nullptr;
  TDBComboBoxWub* DBComboBoxWub2 = nullptr;
  // Hidden: the dialog neither shows nor reads them.
  TDBDateTimeEditWub* DBDateTimeEditWub1 = nullptr;
  TDBDateTimeEditWub* DBDateTimeEditWub2 = nullptr;
  TDBNumberEditWub* DBNumberEditWub1 = nullptr;
  TDBNumberEditWub* DBNumberEditWub2 = nullptr;

  void FormCreate(TObject* Sender);
  // OK writes the rows into the column's filter; a text it cannot read keeps the dialog open.
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void DBComboBoxWub1Change(TObject*) {}

  TColumnWub* GetColumn() const { return column_; }
  // The operator boxes filled for Column's data, the value boxes placed and filled with its
  // values, the rows loaded from its expression.
  void PrepareDialog(TColumnWub* Column);
  // One row from an operator code of the filter expression and its operand.
  void LoadConditionRow(TComboBox* Operators, TDBComboBoxWub* Value, TSTFilterOperatorWub Operator,
                        const Variant& Operand);
  // The filter-row text of one row; empty when the row has no operator.
  String ConditionRowText(TComboBox* Operators, TDBComboBoxWub* Value);
  // The rows joined by " AND " or " OR ".
  String FilterText();

private:
  void FillOperators(TComboBox* Operators);
  void PlaceValueBox(TDBComboBoxWub* Value, TEdit* Place);
  void SelectChoice(TComboBox* Operators, Integer Choice);
  bool IsTextColumn();

  TColumnWub* column_ = nullptr;
};

// Shows the dialog modally for Column; true when the user confirmed it.
bool ShowSimpleFilterDialog(TColumnWub* Column);
