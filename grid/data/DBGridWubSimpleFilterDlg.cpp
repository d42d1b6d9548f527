// The custom filter dialog, laid out from its form description TDBGRIDWUBSIMPLEFILTERDIALOG.

#include <memory>

#include "grid/data/DBGridWubSimpleFilterDlg.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubColumnFilter.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TDBGridWubSimpleFilterDialog)

namespace {

// An operator choice: its text, the operator written for it, and what goes around the value.
struct TFilterChoice {
  const char* Text;
  const char* Written;
  const char* Before;
  const char* After;
};

// By object number; 0 is the empty choice.
constexpr TFilterChoice kChoices[] = {
    {"", "", "", ""},
    {"equals", "=", "", ""},
    {"does not equal", "<>", "", ""},
    {"is greate than", ">", "", ""},
    {"is greate than or equall to", ">=", "", ""},
    {"is less than", "<", "", ""},
    {"is less than or equall to", "<=", "", ""},
    {"begins with", "~", "", "%"},
    {"does not begin with", "!~", "", "%"},
    {"ends with", "~", "%", ""},
    {"does not end with", "!~", "%", ""},
    {"contains", "~", "%", "%"},
    {"does not contain", "!~", "%", "%"},
    {"like", "~", "", ""},
    {"not like", "!~", "", ""},
    {"in list", "in", "(", ")"},
    {"not in list", "!in", "(", ")"},
    {"is blank", "=Null", "", ""},
    {"is not blank", "<>Null", "", ""},
};
constexpr Integer kChoiceCount = Integer(std::size(kChoices));
constexpr Integer kFirstPatternChoice = 7, kLastPatternChoice = 14;
constexpr Integer kBlankChoice = 17, kNotBlankChoice = 18;
constexpr Integer kFirstListChoice = 15;

TObject* ChoiceObject(Integer Choice) { return reinterpret_cast<TObject*>(NativeInt(Choice)); }
Integer ChoiceOf(TObject* Object) { return Integer(reinterpret_cast<NativeInt>(Object)); }

// The choice of an operator code of the filter expression other than the patterns.
Integer ChoiceOfOperator(Byte Operator) {
  switch (Operator) {
    case 4: return 5;
    case 5: return 4;
    case 9: return 15;
    case 10: return 16;
    case 11: return 17;
    case 12: return 18;
    default: return Operator <= 6 ? Operator : 0;
  }
}

// "%" that is not doubled at either end of a pattern.
bool StartsWithWildcard(const String& Value) {
  return Value.size() >= 1 && Value[0] == '%' && (Value.size() < 2 || Value[1] != '%');
}
bool EndsWithWildcard(const String& Value) {
  const size_t n = Value.size();
  return n >= 1 && Value[n - 1] == '%' && (n < 2 || Value[n - 2] != '%');
}

// Whether Value written unquoted after the operator text Written reads back as that one text.
bool ReadsBackUnquoted(const String& Written, const String& Value) {
  TSTFilterExpressionWub read;
  read.ValueKind = fvkStringWub;
  try {
    ParseFilterExpression(Written + Value, read, fdoAutoWub);
  } catch (const Exception&) {
    return false;
  }
  return read.Joiner == foNonWub && !VarIsNull(read.FirstOperand) && VarToStr(read.FirstOperand) == Value;
}

String Quoted(const String& Value) {
  String text = "'";
  for (char c : Value) {
    text += c;
    if (c == '\'') text += '\'';
  }
  return text + "'";
}

}  // namespace

TDBGridWubSimpleFilterDialog::TDBGridWubSimpleFilterDialog(TComponent* AOwner) : TForm(AOwner) {}

void TDBGridWubSimpleFilterDialog::DescribePublished(TPublishedInfo& P) {
  using F = TDBGridWubSimpleFilterDialog;
  P.Field("Label1", &F::Label1);
  P.Field("Bevel1", &F::Bevel1);
  P.Field("ComboBox1", &F::ComboBox1);
  P.Field("Edit1", &F::Edit1);
  P.Field("rbAnd", &F::rbAnd);
  P.Field("rbOr", &F::rbOr);
  P.Field("ComboBox2", &F::ComboBox2);
  P.Field("Edit2", &F::Edit2);
  P.Field("Label2", &F::Label2);
  P.Field("Label3", &F::Label3);
  P.Field("bOk", &F::bOk);
  P.Field("bCancel", &F::bCancel);
  P.Field("DBComboBoxWub1", &F::DBComboBoxWub1);
  P.Field("DBComboBoxWub2", &F::DBComboBoxWub2);
  P.Field("DBDateTimeEditWub1", &F::DBDateTimeEditWub1);
  P.Field("DBDateTimeEditWub2", &F::DBDateTimeEditWub2);
  P.Field("DBNumberEditWub1", &F::DBNumberEditWub1);
  P.Field("DBNumberEditWub2", &F::DBNumberEditWub2);
  P.Method("FormCreate", &F::FormCreate);
  P.Method("FormCloseQuery", &F::FormCloseQuery);
  P.Method("DBComboBoxWub1Change", &F::DBComboBoxWub1Change);
}

void TDBGridWubSimpleFilterDialog::FormCreate(TObject*) { GetFont()->SetName("MS Sans Serif"); }

// ==== Preparing ===================================================================================

bool TDBGridWubSimpleFilterDialog::IsTextColumn() {
  TField* field = column_->GetField();
  if (!field) return true;
  const TSTFilterValueKindWub kind = STFilterValueKindOf(field->GetDataType());
  return kind == fvkNoneWub || kind == fvkStringWub;
}

void TDBGridWubSimpleFilterDialog::FillOperators(TComboBox* Operators) {
  TStrings* items = Operators->GetItems();
  items->Clear();
  const bool patterns = IsTextColumn();
  for (Integer choice = 0; choice < kChoiceCount; ++choice)
    if (patterns || choice < kFirstPatternChoice || choice > kLastPatternChoice)
      items->AddObject(kChoices[choice].Text, ChoiceObject(choice));
  Operators->SetDropDownCount(items->GetCount());
}

void TDBGridWubSimpleFilterDialog::PlaceValueBox(TDBComboBoxWub* Value, TEdit* Place) {
  Value->SetLeft(Place->GetLeft());
  Value->SetTop(Place->GetTop());
  Value->SetVisible(true);
  Value->GetItems()->Clear();
  if (IMemTableDataFieldValueListWub* values = column_->GetGrid()->FilterValueListOf(column_))
    Value->GetItems()->Assign(values->GetValues());
  Value->SetText(String());
}

void TDBGridWubSimpleFilterDialog::SelectChoice(TComboBox* Operators, Integer Choice) {
  TStrings* items = Operators->GetItems();
  for (Integer i = 0; i < items->GetCount(); ++i)
    if (ChoiceOf(items->GetObject(i)) == Choice) {
      Operators->SetItemIndex(i);
      return;
    }
  Operators->SetItemIndex(0);
}

void TDBGridWubSimpleFilterDialog::PrepareDialog(TColumnWub* Column) {
  column_ = Column;
  FillOperators(ComboBox1);
  FillOperators(ComboBox2);
  PlaceValueBox(DBComboBoxWub1, Edit1);
  PlaceValueBox(DBComboBoxWub2, Edit2);
  const TSTFilterExpressionWub& expression = column_->GetSTFilter()->GetExpression();
  LoadConditionRow(ComboBox1, DBComboBoxWub1, expression.FirstOperator, expression.FirstOperand);
  rbOr->SetChecked(expression.Joiner == foOrWub);
  rbAnd->SetChecked(expression.Joiner != foOrWub);
  LoadConditionRow(ComboBox2, DBComboBoxWub2, expression.SecondOperator, expression.SecondOperand);
}

void TDBGridWubSimpleFilterDialog::LoadConditionRow(TComboBox* Operators, TDBComboBoxWub* Value,
                                                    TSTFilterOperatorWub Operator, const Variant& Operand) {
  String text = Operator == foNonWub ? String() : column_->GetSTFilter()->ValueToFilterText(Operator, Operand);
  // The box holds a single value as it is, as its list offers values, and writing quotes it where
  // it must; the filter-row text of one value comes out of its quotes. A list keeps them, as a list
  // is written as it stands.
  if (Operator != foInWub && Operator != foNotInWub) text = AnsiDequotedStr(text, '\'');
  Integer choice = ChoiceOfOperator(Operator);
  if (Operator == foLikeWub || Operator == foNotLikeWub) {
    // A lone "%" both begins and ends the pattern: it contains the empty text.
    const bool before = StartsWithWildcard(text), after = EndsWithWildcard(text);
    const Integer offset = Operator == foLikeWub ? 0 : 1;
    if (before && after) {
      choice = 11 + offset;
      text = text.size() > 2 ? text.substr(1, text.size() - 2) : String();
    } else if (before) {
      choice = 9 + offset;
      text = text.substr(1);
    } else if (after) {
      choice = 7 + offset;
      text.pop_back();
    } else {
      choice = 13 + offset;
    }
  }
  Value->SetText(text);
  SelectChoice(Operators, choice);
}

// ==== Writing =====================================================================================

// A single value that would not read back as itself (in a text column: blanks at its ends, a
// keyword or operator inside it; in any column: a parenthesis) or that holds a quote goes between
// quotes, a quote inside doubled, with a pattern's wildcards inside them. A list goes between
// quotes as a whole for a text column's leading blank or a parenthesis; the quotes of its items are
// its own.
String TDBGridWubSimpleFilterDialog::ConditionRowText(TComboBox* Operators, TDBComboBoxWub* Value) {
  if (Operators->GetItemIndex() < 0) Operators->SetItemIndex(0);
  const Integer choice = ChoiceOf(Operators->GetItems()->GetObject(Operators->GetItemIndex()));
  const TFilterChoice& written = kChoices[choice];
  String value = Value->GetText();
  if (choice == kBlankChoice || choice == kNotBlankChoice || value.empty()) return written.Written;
  const bool text = IsTextColumn(), parenthesis = value.find_first_of("()") != String::npos;
  if (choice >= kFirstListChoice) {
    const bool quote = (text && value.front() == ' ') || parenthesis;
    return String(written.Written) + written.Before + (quote ? Quoted(value) : value) + written.After;
  }
  value = String(written.Before) + value + written.After;
  const bool quote =
      (text && !ReadsBackUnquoted(written.Written, value)) || parenthesis || value.find('\'') != String::npos;
  return String(written.Written) + (quote ? Quoted(value) : value);
}

String TDBGridWubSimpleFilterDialog::FilterText() {
  String text = ConditionRowText(ComboBox1, DBComboBoxWub1);
  const String second = ConditionRowText(ComboBox2, DBComboBoxWub2);
  if (!second.empty()) text += (rbOr->GetChecked() ? " OR " : " AND ") + second;
  return text;
}

void TDBGridWubSimpleFilterDialog::FormCloseQuery(TObject*, bool& CanClose) {
  if (GetModalResult() != mrOk) return;
  try {
    column_->GetSTFilter()->SetFilterText(FilterText());
  } catch (const Exception& e) {
    CanClose = false;
    Application->ShowException(e);
  }
}

bool ShowSimpleFilterDialog(TColumnWub* Column) {
  RegisterDBCtrlsWubClasses();
  std::unique_ptr<TDBGridWubSimpleFilterDialog> dialog(New<TDBGridWubSimpleFilterDialog>(Application));
  dialog->PrepareDialog(Column);
  return dialog->ShowModal() == mrOk;
}
