#pragma once
// The little formula language of the spreadsheet application: enough to compute the cached
// value of what the exports write (numbers, + - * / and parentheses, references to cells and
// areas, also on other sheets as 'name'!A1 or name!A1, and SUM), and to follow sheet renames.

#include <functional>
#include <map>
#include <tuple>

#include "platform/ole/SheetModel.h"

// One computation of formulas over sheets that do not change meanwhile: each formula cell is
// computed once and its value kept for every formula that refers to it, so that ranges of SUMs
// over ranges cost their cells, not the paths between them. A formula's value is a Double, the
// referenced cell's value for a lone reference, or the error value Unassigned when the formula
// uses anything else, refers to a missing sheet, refers back to itself (through any number of
// cells), stands on a chain of more than kMaxDepth formula cells, or uses a cell whose value is
// the error value.
class TRecalculation {
public:
  static constexpr int kMaxDepth = 32;
  // The value of formula (with its leading "=") on sheet.
  Variant Evaluate(const TSheet& sheet, const String& formula);
  // The value of a cell: its formula's, or what it holds.
  Variant ValueOf(const TSheet& sheet, Integer row, Integer col);

private:
  struct TEvaluator;
  // A formula cell met: Done once its value is known, before that it is being computed.
  struct TKnown {
    Variant Value;
    bool Failed = false;
    int Height = 0;  // the formula cells of its longest chain, itself included
    bool Done = false;
  };
  using TKey = std::tuple<const TSheet*, Integer, Integer>;
  // The value of the formula cell at row and col of sheet, computed depth cells below the formula
  // asked for.
  const TKnown& Compute(const TSheet& sheet, Integer row, Integer col, const String& formula, int depth);
  std::map<TKey, TKnown> known_;
};

// formula with every sheet name in its references replaced by rename(name), quoted as needed.
String RenameSheetReferences(const String& formula, const std::function<String(const String&)>& rename);
