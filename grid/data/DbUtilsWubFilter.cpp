// The filter row's expression language: the lexer and parser of a column's filter text, the
// conversion of its operands, and the filter text written for each condition.
//
// Nothing here recurses on the input: NOT looks at most one lexeme ahead and never at a second
// NOT, and an operand's look-ahead at a blank asks only for the code of what follows, so a run of
// "!" or of blank-separated words costs one step per character.

#include "grid/data/DbUtilsWubFilter.h"

#include "grid/data/DbUtilsWub.h"
#include "grid/data/DBGridWubColumnFilter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace {

struct TFilterOperatorTexts {
  const char* Shown;
  const char* Filter;
};

constexpr std::array<TFilterOperatorTexts, 16> kFilterOperatorTexts = {{
    {"", ""},
    {"=", "="},
    {"<>", "<>"},
    {">", ">"},
    {"<", "<"},
    {">=", ">="},
    {"<=", "<="},
    {"~", "LIKE"},
    {"!~", "NOT LIKE"},
    {"In", "IN"},
    {"!In", "NOT IN"},
    {"Null", "IS NULL"},
    {"Null", "IS NOT NULL"},
    {"AND", "AND"},
    {"OR", "OR"},
    {"", ""},
}};

// NOT has no operator code: it only turns the LIKE, IN or NULL after it into its negation.
constexpr int kNotKeyword = -1;
constexpr int kNoKeyword = 0;

// Whole numbers below this are exact in a double and FloatToStr writes them without an exponent.
constexpr long long kFilterWholeLimit = 1000000000000000;

struct TFilterKeyword {
  const char* Word;
  int Code;
};

// The filter row's own words ("Not", "AND", "OR", "In", "Null") are among these, upper-cased.
constexpr TFilterKeyword kFilterKeywords[] = {{"NOT", kNotKeyword}, {"AND", foAndWub}, {"OR", foOrWub},
                                              {"LIKE", foLikeWub},  {"IN", foInWub},   {"NULL", foNullWub}};

[[noreturn]] void RaiseFilterSyntax(const char* Message, const String& Text) { throw Exception(Message + Text); }

// The character at a 1-based position; 0 outside the text.
char FilterCharAt(const String& Text, Integer Pos) {
  return Pos >= 1 && static_cast<size_t>(Pos) <= Text.size() ? Text[Pos - 1] : '\0';
}

bool IsFilterEnd(const String& Text, Integer Pos) { return static_cast<size_t>(Pos) > Text.size(); }

void SkipFilterBlanks(const String& Text, Integer& Pos) {
  while (FilterCharAt(Text, Pos) == ' ') ++Pos;
}

// Characters from code 32 up but blank, ! " & ' ( ) + , - . < = > | ~ (every byte of a multi-byte
// character is one).
constexpr std::array<bool, 256> kFilterWordChars = [] {
  std::array<bool, 256> chars{};
  for (int c = 32; c < 256; ++c)
    chars[c] = std::string_view(" !\"&'()+,-.<=>|~").find(static_cast<char>(c)) == std::string_view::npos;
  return chars;
}();

bool IsFilterWordChar(char C) { return kFilterWordChars[static_cast<unsigned char>(C)]; }

// A run of word characters; a multi-byte character is taken whole, as every byte of it is one.
std::string_view ReadFilterWord(const String& Text, Integer& Pos) {
  const Integer start = Pos;
  while (IsFilterWordChar(FilterCharAt(Text, Pos))) ++Pos;
  return std::string_view(Text).substr(start - 1, Pos - start);
}

// The keywords are ASCII, so a word is compared with them without regard to ASCII case only.
int FilterKeywordCode(std::string_view Word) {
  for (const TFilterKeyword& keyword : kFilterKeywords) {
    const std::string_view upper = keyword.Word;
    if (Word.size() != upper.size()) continue;
    bool same = true;
    for (size_t i = 0; same && i < Word.size(); ++i) same = AsciiUpper(Word[i]) == upper[i];
    if (same) return keyword.Code;
  }
  return kNoKeyword;
}

// IN must be followed by "(", which is consumed.
void ReadFilterInParenthesis(const String& Text, Integer& Pos) {
  SkipFilterBlanks(Text, Pos);
  if (FilterCharAt(Text, Pos) != '(') RaiseFilterSyntax("'(' expected: ", Text);
  ++Pos;
}

// The code of a one- or two-character operator at Pos (consumed), or foNonWub with Pos kept.
TSTFilterOperatorWub ReadFilterSymbol(const String& Text, Integer& Pos) {
  const char c = FilterCharAt(Text, Pos), next = FilterCharAt(Text, Pos + 1);
  TSTFilterOperatorWub code = foNonWub;
  Integer length = 1;
  switch (c) {
    case '&': code = foAndWub; break;
    case '|': code = foOrWub; break;
    case '~': code = foLikeWub; break;
    case '=': code = foEqualWub; break;
    case '!':
      if (next != '=') return foNonWub;
      code = foNotEqualWub, length = 2;
      break;
    case '<':
      code = next == '=' ? foLessOrEqualWub : next == '>' ? foNotEqualWub : foLessThanWub;
      length = code == foLessThanWub ? 1 : 2;
      break;
    case '>':
      code = next == '=' ? foGreaterOrEqualWub : foGreaterThanWub;
      length = code == foGreaterThanWub ? 1 : 2;
      break;
    default: return foNonWub;
  }
  Pos += length;
  return code;
}

TSTFilterOperatorWub NegatedFilterCode(int Code) {
  switch (Code) {
    case foLikeWub: return foNotLikeWub;
    case foInWub: return foNotInWub;
    case foNullWub: return foNotNullWub;
    default: return foNonWub;
  }
}

// The keyword at Pos ("!" not followed by "=" standing for NOT), Pos moved past it; kNoKeyword
// with Pos kept when none starts there.
int ReadFilterKeyword(const String& Text, Integer& Pos) {
  if (FilterCharAt(Text, Pos) == '!') {
    if (FilterCharAt(Text, Pos + 1) == '=') return kNoKeyword;
    ++Pos;
    return kNotKeyword;
  }
  Integer end = Pos;
  const int code = FilterKeywordCode(ReadFilterWord(Text, end));
  if (code != kNoKeyword) Pos = end;
  return code;
}

// The operator code after a NOT at Pos, without reading any value: LIKE (or ~), IN and NULL give
// their negations, anything else (a second NOT too) foNonWub. IN still needs its "(".
TSTFilterOperatorWub ReadFilterCodeAfterNot(const String& Text, Integer& Pos) {
  SkipFilterBlanks(Text, Pos);
  Integer end = Pos;
  int code = ReadFilterSymbol(Text, end);
  if (code == foNonWub) code = ReadFilterKeyword(Text, end);
  const TSTFilterOperatorWub negated = NegatedFilterCode(code);
  if (negated == foNonWub) return foNonWub;
  Pos = end;
  if (negated == foNotInWub) ReadFilterInParenthesis(Text, Pos);
  return negated;
}

// The code of the operator that starts at Pos, consuming it: foNonWub when none does, with Pos
// kept (a value, "(", the end).
TSTFilterOperatorWub ReadFilterOperatorCode(const String& Text, Integer& Pos) {
  if (TSTFilterOperatorWub code = ReadFilterSymbol(Text, Pos); code != foNonWub) return code;
  const int keyword = ReadFilterKeyword(Text, Pos);
  if (keyword == kNotKeyword) return ReadFilterCodeAfterNot(Text, Pos);
  if (keyword == kNoKeyword) return foNonWub;
  if (keyword == foInWub) ReadFilterInParenthesis(Text, Pos);
  return static_cast<TSTFilterOperatorWub>(keyword);
}

// At a blank inside an unquoted operand: whether an operator follows the blanks, which ends the
// operand there. Only the operator's code is read, never the value after it.
bool IsFilterOperatorAhead(const String& Text, Integer Pos) {
  SkipFilterBlanks(Text, Pos);
  return ReadFilterOperatorCode(Text, Pos) != foNonWub;
}

// The text between quotes at Pos, two quotes standing for one; Pos moves past the closing quote.
String ReadFilterQuoted(const String& Text, Integer& Pos) {
  String value;
  size_t from = Pos;  // 0-based, after the opening quote
  while (true) {
    const size_t quote = Text.find('\'', from);
    if (quote == String::npos) RaiseFilterSyntax("Quote is absent: ", Text);
    value.append(Text, from, quote - from);
    if (quote + 1 >= Text.size() || Text[quote + 1] != '\'') {
      Pos = static_cast<Integer>(quote) + 2;
      return value;
    }
    value += '\'';
    from = quote + 2;
  }
}

// An operand, then while commas separate items, the operand was not Null and a comma follows, the
// next one after the comma and its blanks. Two or more make a list.
Variant ReadFilterOperandList(const String& Text, Integer& Pos, bool CommasSeparate) {
  Variant operand = ReadFilterOperand(Text, Pos, CommasSeparate);
  if (!CommasSeparate || VarIsNull(operand) || FilterCharAt(Text, Pos) != ',') return operand;
  std::vector<Variant> items;
  items.push_back(std::move(operand));
  while (!VarIsNull(items.back()) && FilterCharAt(Text, Pos) == ',') {
    ++Pos;
    SkipFilterBlanks(Text, Pos);
    items.push_back(ReadFilterOperand(Text, Pos, CommasSeparate));
  }
  return VarArrayOf(items);
}

bool CommasSeparateFilterItems(TSTFilterValueKindWub Kind) {
  return Kind != fvkNumberWub || FormatSettings.DecimalSeparator != ',';
}

// A bare value's operator by the default operator, widening the value into a pattern for the
// last six. A list is always In (not In for fdoNotInWub): no other operator takes one.
TSTFilterOperatorWub ValueFilterOperator(Variant& Value, TSTFilterValueKindWub Kind, Byte Default) {
  if (VarIsArray(Value)) return Default == fdoNotInWub ? foNotInWub : foInWub;
  if (Default == fdoAutoWub || Default > fdoDoesntContainWub) return Kind == fvkStringWub ? foLikeWub : foEqualWub;
  if (Default <= fdoNotInWub) return static_cast<TSTFilterOperatorWub>(Default);
  String pattern = VarToStr(Value);
  switch (Default) {
    case fdoBeginsWithWub:
    case fdoDoesntBeginWithWub: pattern += "%"; break;
    case fdoEndsWithWub:
    case fdoDoesntEndWithWub: pattern = "%" + pattern; break;
    default:
      if (pattern.empty() || pattern[0] != '%') pattern += "%";
      if (pattern[0] != '%') pattern = "%" + pattern;
  }
  Value = pattern;
  const bool negated =
      Default == fdoDoesntBeginWithWub || Default == fdoDoesntEndWithWub || Default == fdoDoesntContainWub;
  return negated ? foNotLikeWub : foLikeWub;
}

// A condition that starts with operator Code: its operand (Null for =Null and <>Null) and the
// ")" that closes an In list. Only a list's operand is split at commas. AND and OR start none:
// nothing may follow them there.
void ReadFilterCondition(const String& Text, Integer& Pos, TSTFilterOperatorWub Code, TSTFilterOperatorWub& Operator,
                         Variant& Operand) {
  const bool list = Code == foInWub || Code == foNotInWub;
  TSTFilterOperatorWub next = foNonWub;
  Variant value;
  ReadFilterLexeme(Text, Pos, next, value, list);
  if (next == foNullWub) {
    if (Code != foEqualWub && Code != foNotEqualWub) RaiseFilterSyntax("Unexpected expression before Null: ", Text);
    Operator = Code == foEqualWub ? foNullWub : foNotNullWub;
    return;
  }
  if (next != foValueWub || Code == foAndWub || Code == foOrWub)
    RaiseFilterSyntax("Unexpected expression after operator: ", Text);
  Operator = Code;
  Operand = std::move(value);
  if (!list) return;
  SkipFilterBlanks(Text, Pos);
  if (FilterCharAt(Text, Pos) != ')') RaiseFilterSyntax("')' expected: ", Text);
  ++Pos;
}

void ReadFilterFirstCondition(const String& Text, Integer& Pos, TSTFilterExpressionWub& E, Byte Default) {
  TSTFilterOperatorWub code = foNonWub;
  Variant value;
  ReadFilterLexeme(Text, Pos, code, value, CommasSeparateFilterItems(E.ValueKind));
  if (code == foValueWub) {
    E.FirstOperator = ValueFilterOperator(value, E.ValueKind, Default);
    E.FirstOperand = std::move(value);
    return;
  }
  if (code == foNonWub) RaiseFilterSyntax("Error in expression: ", Text);
  ReadFilterCondition(Text, Pos, code, E.FirstOperator, E.FirstOperand);
}

// After the first condition: nothing, or AND or OR and a second condition (a bare value there
// takes its operator as with fdoAutoWub). AND or OR with nothing after it is dropped.
void ReadFilterSecondCondition(const String& Text, Integer& Pos, TSTFilterExpressionWub& E) {
  const bool commas = CommasSeparateFilterItems(E.ValueKind);
  TSTFilterOperatorWub joiner = foNonWub;
  Variant value;
  ReadFilterLexeme(Text, Pos, joiner, value, commas);
  if (joiner == foNonWub) return;
  if (joiner != foAndWub && joiner != foOrWub) RaiseFilterSyntax("Unexpected AND or OR: ", Text);
  TSTFilterOperatorWub code = foNonWub;
  ReadFilterLexeme(Text, Pos, code, value, commas);
  if (code == foNonWub) return;
  E.Joiner = joiner;
  if (code == foValueWub) {
    E.SecondOperator = ValueFilterOperator(value, E.ValueKind, fdoAutoWub);
    E.SecondOperand = std::move(value);
  } else {
    ReadFilterCondition(Text, Pos, code, E.SecondOperator, E.SecondOperand);
  }
}

// A whole number of up to fifteen digits reads as StrToFloat would read it, without its general
// conversion.
bool ReadFilterWholeNumber(const String& Text, double& Number) {
  if (Text.empty() || Text.size() > 16 || Text[0] == '+') return false;
  long long whole = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), whole);
  if (error != std::errc() || end != Text.data() + Text.size() || std::llabs(whole) >= kFilterWholeLimit) return false;
  Number = static_cast<double>(whole);
  return true;
}

Variant ConvertedFilterItem(const Variant& Item, TSTFilterValueKindWub Kind) {
  if (VarIsNull(Item)) return Item;
  const String text = VarToStr(Item);
  double number = 0;
  if (Kind == fvkNumberWub) return ReadFilterWholeNumber(text, number) ? number : StrToFloat(text);
  if (Kind == fvkDateTimeWub && !SameText(text, "NOW")) return VarFromDateTime(StrToDateTime(text));
  return Item;
}

void ConvertFilterCondition(TSTFilterOperatorWub Operator, Variant& Operand, TSTFilterValueKindWub Kind) {
  if (Operator >= foEqualWub && Operator <= foNotInWub)
    ConvertFilterOperand(Operand, Kind);
  else
    Operand = Null();
}

bool IsFilterNumber(const Variant& Value) {
  return VarIsFloat(Value) || (VarIsOrdinal(Value) && !VarIsType(Value, varBoolean));
}

}  // namespace

void ResetFilterExpression(TSTFilterExpressionWub& Expression) {
  Expression.FirstOperator = Expression.Joiner = Expression.SecondOperator = foNonWub;
  Expression.FirstOperand = Expression.SecondOperand = Null();
}

String STFilterOperatorText(TSTFilterOperatorWub Operator) {
  return Operator < kFilterOperatorTexts.size() ? kFilterOperatorTexts[Operator].Shown : "";
}

String STFilterOperatorFilterText(TSTFilterOperatorWub Operator) {
  return Operator < kFilterOperatorTexts.size() ? kFilterOperatorTexts[Operator].Filter : "";
}

// The data layer types a database's memo columns as wide memos: they hold text as the 8-bit ones.
TSTFilterValueKindWub STFilterValueKindOf(TFieldType DataType) {
  switch (DataType) {
    case ftString:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString:
    case ftGuid: return fvkStringWub;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd: return fvkNumberWub;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: return fvkDateTimeWub;
    case ftBoolean: return fvkBooleanWub;
    default: return fvkNoneWub;
  }
}

void ReadFilterLexeme(const String& Text, Integer& Pos, TSTFilterOperatorWub& Code, Variant& Value,
                      bool CommasSeparate) {
  SkipFilterBlanks(Text, Pos);
  Value = Null();
  Code = foNonWub;
  const char c = FilterCharAt(Text, Pos);
  if (c == '\0') return;
  if (c == '(') {
    ++Pos;
    return;
  }
  const Integer start = Pos;
  Code = ReadFilterOperatorCode(Text, Pos);
  if (Code != foNonWub) {
    SkipFilterBlanks(Text, Pos);
    return;
  }
  if (Pos != start) return;  // a NOT before something that is no LIKE, IN or NULL
  Value = ReadFilterOperandList(Text, Pos, CommasSeparate);
  Code = foValueWub;
}

Variant ReadFilterOperand(const String& Text, Integer& Pos, bool CommasSeparate) {
  if (IsFilterEnd(Text, Pos)) return Null();
  if (FilterCharAt(Text, Pos) == '\'') return ReadFilterQuoted(Text, Pos);
  const Integer start = Pos;
  for (;; ++Pos) {
    const char c = FilterCharAt(Text, Pos);
    if (c == '\0' || c == '(' || c == ')' || (c == ',' && CommasSeparate)) break;
    if (c == ' ' && IsFilterOperatorAhead(Text, Pos)) break;
  }
  return Text.substr(start - 1, Pos - start);
}

void ParseFilterExpression(const String& Text, TSTFilterExpressionWub& Expression, Byte DefaultOperator) {
  ResetFilterExpression(Expression);
  const bool trimmed =
      !Text.empty() && static_cast<unsigned char>(Text.front()) > ' ' && static_cast<unsigned char>(Text.back()) > ' ';
  const String trimmedCopy = trimmed ? String() : Trim(Text);
  const String& text = trimmed ? Text : trimmedCopy;
  if (text.empty()) return;
  Integer pos = 1;
  ReadFilterFirstCondition(text, pos, Expression, DefaultOperator);
  ReadFilterSecondCondition(text, pos, Expression);
  SkipFilterBlanks(text, pos);
  if (!IsFilterEnd(text, pos)) RaiseFilterSyntax("Incorrect expression: ", text);
  ConvertFilterCondition(Expression.FirstOperator, Expression.FirstOperand, Expression.ValueKind);
  ConvertFilterCondition(Expression.SecondOperator, Expression.SecondOperand, Expression.ValueKind);
}

void ConvertFilterOperand(Variant& Operand, TSTFilterValueKindWub Kind) {
  if (Kind != fvkNumberWub && Kind != fvkDateTimeWub) return;
  Operand = MapFilterOperandItems(Operand, [Kind](const Variant& Item) { return ConvertedFilterItem(Item, Kind); });
}

std::vector<Variant> FilterOperandItems(const Variant& Operand) {
  if (!VarIsArray(Operand)) return {Operand};
  std::vector<Variant> items;
  for (Integer i = VarArrayLowBound(Operand, 1); i <= VarArrayHighBound(Operand, 1); ++i) items.push_back(Operand[i]);
  return items;
}

Variant MapFilterOperandItems(const Variant& Operand, const std::function<Variant(const Variant&)>& Map) {
  if (!VarIsArray(Operand)) return Map(Operand);
  Variant mapped = Operand;
  for (Integer i = VarArrayLowBound(Operand, 1); i <= VarArrayHighBound(Operand, 1); ++i)
    mapped.PutElement({i}, Map(Operand[i]));
  return mapped;
}

String FilterValueText(const Variant& Value, const TDateValueToFilterTextWub& DateWriter, TDataSet* DataSet) {
  if (IsFilterNumber(Value)) {
    // The default settings write "." whatever the locale's separator; a whole number is written
    // as FloatToStr writes it, without its general conversion.
    static const TFormatSettings kDecimalPoint;
    const double number = VarAsType(Value, varDouble).AsDouble();
    if (number != std::trunc(number) || std::abs(number) >= kFilterWholeLimit) return FloatToStr(number, kDecimalPoint);
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(number));
    return String(digits, end);
  }
  if (VarIsType(Value, varDate)) {
    if (DateWriter) return DateWriter(Value, DataSet);
    return QuotedStr(DateTimeToStr(VarToDateTime(Value)));
  }
  return QuotedStr(VarToStr(Value));
}

void WriteFilterCondition(TSTFilterOperatorWub Operator, const Variant& Operand, const String& FieldName, String& Text,
                          bool LikeSupported, const TDateValueToFilterTextWub& DateWriter, TDataSet* DataSet) {
  auto field = [&](const char* Before, const char* After) { Text.append(Before).append(FieldName).append(After); };
  auto value = [&](const Variant& Value) { Text += FilterValueText(Value, DateWriter, DataSet); };
  switch (Operator) {
    case foInWub:
    case foNotInWub: {
      const bool in = Operator == foInWub;
      Text += in ? " (" : "";
      if (!in) field(" [", "] NOT IN (");
      bool first = true;
      for (const Variant& item : FilterOperandItems(Operand)) {
        if (!first) Text += in ? " OR " : ", ";
        first = false;
        if (in) field("[", "] = ");
        value(item);
      }
      Text += ")";
      return;
    }
    case foLikeWub:
    case foNotLikeWub: {
      const bool like = Operator == foLikeWub;
      field(" [", LikeSupported ? (like ? "] Like " : "] Not Like ") : (like ? "] = " : "] <> "));
      value(Operand);
      return;
    }
    default:
      field(" [", "] ");
      Text += kFilterOperatorTexts[Operator < kFilterOperatorTexts.size() ? Operator : foNonWub].Filter;
      if (Operator == foNullWub || Operator == foNotNullWub) return;
      Text += ' ';
      value(Operand);
  }
}

void BuildGridFilterText(TCustomDBGridWub* Grid, const TFilterConditionWriterWub& Writer,
                         const TDateValueToFilterTextWub& DateWriter, String& Text, bool LikeSupported,
                         bool UseOrigin) {
  Text.clear();
  TDataSet* dataSet = Grid->GetDataSource() ? Grid->GetDataSource()->GetDataSet() : nullptr;
  if (!dataSet) return;
  TDBGridColumnsWub* columns = Grid->GetColumns();
  for (Integer i = 0; i < columns->GetCount(); ++i) {
    TColumnWub* column = columns->GetItem(i);
    TField* field = column->GetField();
    TSTColumnFilterWub* filter = column->GetSTFilter();
    const TSTFilterExpressionWub& e = filter->GetExpression();
    if (!field || e.ValueKind == fvkNoneWub || e.FirstOperator == foNonWub) continue;
    const bool origin = UseOrigin && !field->GetOrigin().empty() && filter->GetDataField().empty();
    const String name = origin ? field->GetOrigin() : filter->GetFilterFieldName();
    String part;
    Writer(e.FirstOperator, e.FirstOperand, name, part, LikeSupported, DateWriter, dataSet);
    if (e.Joiner != foNonWub) {
      part += " " + STFilterOperatorFilterText(e.Joiner);
      Writer(e.SecondOperator, e.SecondOperand, name, part, LikeSupported, DateWriter, dataSet);
      if (e.Joiner == foOrWub) part = "(" + part + ")";
    }
    Text += (Text.empty() ? "" : " AND ") + part;
  }
}
