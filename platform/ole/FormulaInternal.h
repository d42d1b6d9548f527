#pragma once
// The little formula language of the spreadsheet application: enough to compute the cached
// value of what the exports write (numbers, + - * / and parentheses, references to cells and
// areas, also on other sheets as 'name'!A1 or name!A1, and SUM), and to follow sheet renames.

#include <functional>

#include "platform/ole/SheetModel.h"

// The value of formula (with its leading "=") on sheet: a Double, the referenced cell's value
// for a lone reference, or Unassigned when the formula uses anything else, refers to a missing
// sheet, or refers back to itself.
Variant EvaluateFormula(const TSheet& sheet, const String& formula);
// formula with every sheet name in its references replaced by rename(name), quoted as needed.
String RenameSheetReferences(const String& formula, const std::function<String(const String&)>& rename);
