#pragma once
// The Filter text of a dataset (internal to platform/data): comparisons of fields with literals,
// joined by AND, OR and NOT, with parentheses:
//   Name = 'Smith*' and (Qty > 3 or [Unit Price] <> 2.5) and not Remark is null
// Comparisons: = <> != < > <= >= and "is [not] null". Literals: 'strings' ('' is a quote),
// numbers with '.' as the decimal point and an optional exponent, true, false and null.
// A string ending in '*' matches by prefix unless partial comparison is switched off.
// "not" and parentheses nest at most 128 levels; chains of "and"/"or" are not limited.

#include <memory>

#include "platform/data/DB.h"

class TFilterExpression {
public:
  // Raises EDatabaseError naming the position (1-based) of a syntax error, an unknown operator,
  // a malformed number or nesting too deep.
  static std::shared_ptr<TFilterExpression> Parse(const String& text);
  virtual ~TFilterExpression() = default;
  // Evaluates against the dataset's active record.
  virtual bool Test(TDataSet* dataSet, TFilterOptions options) const = 0;
};
