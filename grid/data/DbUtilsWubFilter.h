#pragma once
// The filter row's expression language: what a person types into a column's filter cell
// (>5 AND <10, =Null, In (1,2,3), 'O''Brien', abc) read into a filter expression of at most two
// conditions, its operands converted by the column's kind of data, and each condition written
// back as dataset filter text with the field name in brackets ([Qty] > 5). Part of DbUtilsWub;
// DbUtilsWub.h adds the text of a whole grid's filter.

#include <functional>
#include <vector>

#include "platform/data/DB.h"

// Operator codes. foValueWub is only the lexer's answer for a value.
enum TSTFilterOperatorWub : Byte {
  foNonWub,
  foEqualWub,
  foNotEqualWub,
  foGreaterThanWub,
  foLessThanWub,
  foGreaterOrEqualWub,
  foLessOrEqualWub,
  foLikeWub,
  foNotLikeWub,
  foInWub,
  foNotInWub,
  foNullWub,
  foNotNullWub,
  foAndWub,
  foOrWub,
  foValueWub
};

// The kind of data a filter expression's operands are converted to.
enum TSTFilterValueKindWub : Byte { fvkNoneWub, fvkStringWub, fvkNumberWub, fvkDateTimeWub, fvkBooleanWub };

// What a bare value (typed without an operator) means: fdoAutoWub decides by the value and the
// kind of data (a list is In, a text is like, any other value equal); 1-10 are the operator
// codes of the same number; the last six are like or not like with the value widened by "%".
enum TSTFilterDefaultOperatorWub : Byte {
  fdoAutoWub,
  fdoEqualWub,
  fdoNotEqualWub,
  fdoGreaterThanWub,
  fdoLessThanWub,
  fdoGreaterOrEqualWub,
  fdoLessOrEqualWub,
  fdoLikeWub,
  fdoNotLikeWub,
  fdoInWub,
  fdoNotInWub,
  fdoBeginsWithWub,
  fdoDoesntBeginWithWub,
  fdoEndsWithWub,
  fdoDoesntEndWithWub,
  fdoContainsWub,
  fdoDoesntContainWub
};

// One column's filter: a condition, or two joined by AND or OR. An operand is Null, a string, a
// Double, a date, or a one-dimensional Variant array (from 0) for a list.
struct TSTFilterExpressionWub {
  TSTFilterValueKindWub ValueKind = fvkNoneWub;  // set by the caller before parsing
  TSTFilterOperatorWub FirstOperator = foNonWub;
  Variant FirstOperand = Null();
  TSTFilterOperatorWub Joiner = foNonWub;  // foNonWub, foAndWub or foOrWub
  TSTFilterOperatorWub SecondOperator = foNonWub;
  Variant SecondOperand = Null();
};

// Both operators and the joiner none, both operands Null; the kind of data stays.
void ResetFilterExpression(TSTFilterExpressionWub& Expression);

// What the filter row shows for an operator ("=", "!~", "In", "Null", "AND" ...; empty for none
// and for a value) and what a dataset filter gets ("=", "NOT LIKE", "IS NULL" ...).
String STFilterOperatorText(TSTFilterOperatorWub Operator);
String STFilterOperatorFilterText(TSTFilterOperatorWub Operator);
// The kind of data of a field type: texts, numbers, dates and times, Booleans; none for the rest.
TSTFilterValueKindWub STFilterValueKindOf(TFieldType DataType);

// Reads Text into Expression, whose ValueKind the caller has set; an empty (or blank) text gives
// an empty expression. A syntax error raises Exception with one of the messages
// "Error in expression: ", "Unexpected expression before Null: ", "Unexpected expression after
// operator: ", "')' expected: ", "'(' expected: ", "Incorrect expression: ", "Unexpected AND or
// OR: ", "Quote is absent: " followed by the trimmed text; an operand the kind of data cannot
// take raises the conversion's EConvertError. Either way Expression is left partly filled.
// Commas separate the items of a list, except in a number under a decimal comma (1,5 is then
// one and a half); inside In (...) they always do. DefaultOperator is a TSTFilterDefaultOperatorWub
// (a value above 16 counts as fdoAutoWub).
void ParseFilterExpression(const String& Text, TSTFilterExpressionWub& Expression, Byte DefaultOperator);
// A number's text (or each item's of a list) to a Double, a date's to a date (the word NOW, in
// any case, stays text); other kinds and Null unchanged. Conversion errors propagate.
void ConvertFilterOperand(Variant& Operand, TSTFilterValueKindWub Kind);

// The lexer, at 1-based positions. A lexeme is an operator code (foValueWub with the value in
// Value), or foNonWub at the end of the text, for "(" and for NOT before anything but LIKE (~),
// IN or NULL. CommasSeparate makes a run of values a list.
void ReadFilterLexeme(const String& Text, Integer& Pos, TSTFilterOperatorWub& Code, Variant& Value,
                      bool CommasSeparate);
// One value at Pos: 'quoted' (two quotes stand for one), or the characters up to "(", ")", a
// separating comma, or a blank before an operator. Null at the end of the text.
Variant ReadFilterOperand(const String& Text, Integer& Pos, bool CommasSeparate);

// The items of a list operand, or the one operand; and the operand with each item (or the one
// value) passed through Map.
std::vector<Variant> FilterOperandItems(const Variant& Operand);
Variant MapFilterOperandItems(const Variant& Operand, const std::function<Variant(const Variant&)>& Map);

// The filter text of a date value (for a dataset whose filter wants dates written its own way).
using TDateValueToFilterTextWub = std::function<String(const Variant& Value, TDataSet* DataSet)>;

// An operand as filter text: a number as itself with "." as its decimal point; a date by
// DateWriter when given, else between quotes in the locale's format; anything else between
// single quotes, a quote inside doubled.
String FilterValueText(const Variant& Value, const TDateValueToFilterTextWub& DateWriter = {},
                       TDataSet* DataSet = nullptr);

// Appends one condition on the field named FieldName to Text, starting with a blank:
// " [Qty] > 5", " ([Qty] = 1 OR [Qty] = 2)" for In, " [Qty] NOT IN (1, 2)" for not in, " [Name]
// Like 'a%'" (with LikeSupported; "=" and "<>" without), " [Name] IS NULL". DataSet is handed
// to DateWriter.
void WriteFilterCondition(TSTFilterOperatorWub Operator, const Variant& Operand, const String& FieldName, String& Text,
                          bool LikeSupported, const TDateValueToFilterTextWub& DateWriter, TDataSet* DataSet);
using TFilterConditionWriterWub = std::function<decltype(WriteFilterCondition)>;
