// What a person types into a filter-row cell, for every kind of data and default operator, with a
// decimal point or comma: the text either parses or raises a syntax error (a plain Exception) or
// a conversion error; a parsed expression is well formed, and the filter text written from it is
// read by the dataset filter without a syntax error.
// Bytes: the text, then the settings (FuzzedSettings), the default operator (mod 18, 17 standing
// for any out of range) and last the kind of data (mod 5).
#include <fuzzer/FuzzedDataProvider.h>

#include <typeinfo>

#include "fuzz/FuzzSupport.h"
#include "grid/data/DbUtilsWubFilter.h"
#include "platform/data/ADODB.h"

namespace {

bool IsOperand(TSTFilterOperatorWub Operator) { return Operator >= foEqualWub && Operator <= foNotInWub; }

bool IsCondition(TSTFilterOperatorWub Operator) { return Operator >= foEqualWub && Operator <= foNotNullWub; }

void CheckCondition(TSTFilterOperatorWub Operator, const Variant& Operand, TSTFilterValueKindWub Kind) {
  Check(IsCondition(Operator));
  if (!IsOperand(Operator)) Check(VarIsNull(Operand));
  if (VarIsArray(Operand)) Check(Operator == foInWub || Operator == foNotInWub);
  if (Kind == fvkNumberWub && !VarIsNull(Operand) && !VarIsArray(Operand)) Check(VarIsType(Operand, varDouble));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  TSTFilterExpressionWub e;
  e.ValueKind = static_cast<TSTFilterValueKindWub>(in.ConsumeIntegral<uint8_t>() % 5);
  const uint8_t defaultOperator = in.ConsumeIntegral<uint8_t>() % 18;
  FormatSettings = FuzzedSettings(in.ConsumeIntegral<uint8_t>());
  const String text = in.ConsumeRemainingBytesAsString();
  try {
    ParseFilterExpression(text, e, defaultOperator);
  } catch (const EConvertError&) {
    return 0;
  } catch (const Exception& error) {
    Check(typeid(error) == typeid(Exception));  // the parser's own syntax errors only
    return 0;
  }
  if (e.FirstOperator == foNonWub) {
    Check(e.Joiner == foNonWub && VarIsNull(e.FirstOperand));
    return 0;
  }
  CheckCondition(e.FirstOperator, e.FirstOperand, e.ValueKind);
  Check(e.Joiner == foNonWub || e.Joiner == foAndWub || e.Joiner == foOrWub);
  String filter;
  WriteFilterCondition(e.FirstOperator, e.FirstOperand, "F", filter, true, {}, nullptr);
  if (e.Joiner != foNonWub) {
    CheckCondition(e.SecondOperator, e.SecondOperand, e.ValueKind);
    filter += " " + STFilterOperatorFilterText(e.Joiner);
    WriteFilterCondition(e.SecondOperator, e.SecondOperand, "F", filter, true, {}, nullptr);
  } else {
    Check(e.SecondOperator == foNonWub);
  }
  TADOQuery query(nullptr);  // closed: the filter is only read
  try {
    query.SetFilter(filter);
  } catch (const EDatabaseError&) {
    std::abort();
  }
  return 0;
}
