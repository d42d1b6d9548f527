#pragma once
// The Filter text of a dataset: comparisons of fields with literals,
// joined by AND, OR and NOT, with parentheses:
//   Name = 'Smith*' and (Qty > 3 or [Unit Price] <> 2.5) and not Remark is null
//   Code like 'C_%' and Qty not in (1, 2.5)
// Comparisons: = <> != < > <= >= and "is [not] null"; "[not] like 'pattern'", where % stands for
// any run of characters and _ for any one; "[not] in (value, ...)". Literals: 'strings' ('' is a
// quote), numbers with '.' as the decimal point and an optional exponent, true, false and null.
// A name in [brackets] is always a field name, never a keyword or literal.
// A string ending in '*' matches by prefix unless partial comparison is switched off.
// A null field is like no pattern and in no list without null: NOT LIKE and NOT IN select it.
// "not" and parentheses nest at most 128 levels; chains of "and"/"or" are not limited.

#include <memory>

#include "platform/data/DB.h"

class TFilterExpression {
public:
  // Raises EDatabaseError naming the position (1-based) of a syntax error, an unknown operator,
  // a malformed number or nesting too deep.
  static std::shared_ptr<TFilterExpression> Parse(const String& text);
  virtual ~TFilterExpression() = default;
  // Evaluates against the dataset's active record (a data link's window of records shows any
  // record there without moving the dataset).
  virtual bool Test(TDataSet* dataSet, TFilterOptions options) const = 0;
};
