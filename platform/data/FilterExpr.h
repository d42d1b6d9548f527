#pragma once
// The Filter text of a dataset (internal to platform/data): comparisons of fields with literals,
// joined by AND, OR and NOT, with parentheses:
//   Name = 'Smith*' and (Qty > 3 or [Unit Price] <> 2.5) and not Remark is null
// A string ending in '*' matches by prefix unless partial comparison is switched off.

#include <memory>

#include "platform/data/DB.h"

class TFilterExpression {
public:
  // Raises EDatabaseError naming the position of a syntax error.
  static std::shared_ptr<TFilterExpression> Parse(const String& text);
  virtual ~TFilterExpression() = default;
  // Evaluates against the dataset's active record.
  virtual bool Test(TDataSet* dataSet, TFilterOptions options) const = 0;
};
