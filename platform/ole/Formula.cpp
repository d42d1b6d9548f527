#include "platform/ole/FormulaInternal.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/ole/ExcelModel.h"
#include "platform/rtl/Strings.h"

namespace {

bool IsNameChar(char c) {
  return !std::isspace(static_cast<unsigned char>(c)) && !std::strchr("+-*/^&=<>(),:!'\"%", c);
}

// Reads a sheet qualifier at pos ("'my sheet'!" or "Sheet1!"); on success pos is after the "!".
bool ReadSheetName(const String& f, size_t& pos, String& name) {
  size_t i = pos;
  String n;
  if (i < f.size() && f[i] == '\'') {
    for (++i; i < f.size(); ++i) {
      if (f[i] != '\'') {
        n += f[i];
        continue;
      }
      if (i + 1 < f.size() && f[i + 1] == '\'') {
        n += '\'';
        ++i;
        continue;
      }
      break;
    }
    if (i >= f.size()) return false;
    ++i;
  } else {
    while (i < f.size() && IsNameChar(f[i])) n += f[i++];
  }
  if (n.empty() || i >= f.size() || f[i] != '!') return false;
  pos = i + 1;
  name = n;
  return true;
}

String QuoteSheetName(const String& name) {
  bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
  for (char c : name) plain = plain && IsNameChar(c) && static_cast<unsigned char>(c) < 0x80;
  if (plain) return name;
  return "'" + StringReplace(name, "'", "''", {rfReplaceAll}) + "'";
}

}  // namespace

// One formula's text read and computed: its value, whether it is the error value, and the longest
// chain of formula cells it stands on (its own cell not counted).
struct TRecalculation::TEvaluator {
  TRecalculation& recalc;
  const TSheet& sheet;
  const String& f;
  int depth;
  size_t pos = 1;  // after the "="
  bool failed = false;
  int height = 0;

  void Skip() {
    while (pos < f.size() && f[pos] == ' ') ++pos;
  }
  bool Eat(char c) {
    Skip();
    if (pos < f.size() && f[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  Variant Fail() {
    failed = true;
    return Variant();
  }

  // The whole formula; the error value (Unassigned) when anything fails.
  Variant Run() {
    Variant v = Expression();
    Skip();
    if (failed || pos != f.size() || height > kMaxDepth) return Fail();
    return v;
  }

  // A reference with an optional sheet; returns the sheet and area, or nullptr.
  const TSheet* Reference(TCellArea& area) {
    Skip();
    size_t start = pos;
    String sheetName;
    const TSheet* target = &sheet;
    if (ReadSheetName(f, pos, sheetName)) {
      auto found = sheet.GetBook().SheetNamed(sheetName);
      if (!found) return nullptr;
      target = found.get();
    }
    size_t end = pos;
    while (end < f.size() && (std::isalnum(static_cast<unsigned char>(f[end])) || f[end] == '$' || f[end] == ':'))
      ++end;
    try {
      area = ParseCellArea(f.substr(pos, end - pos));
    } catch (const ESheetError&) {
      pos = start;
      return nullptr;
    }
    pos = end;
    return target;
  }

  // Once the formula has failed, no further cell is worth computing.
  Variant CellValue(const TSheet& s, Integer row, Integer col) {
    const TCell* cell = s.Find(row, col);
    if (!cell || failed) return Variant();
    if (!cell->Formula) return cell->Value;
    const TKnown& known = recalc.Compute(s, row, col, cell->Value.AsString(), depth + 1);
    height = std::max(height, known.Height);
    return known.Failed ? Fail() : known.Value;
  }

  double Number(const Variant& v) {
    if (VarIsEmpty(v)) return 0;
    if (VarIsNumeric(v) || v.GetVType() == varDate) return v.AsDouble();
    Fail();
    return 0;
  }

  Variant Sum() {
    double total = 0;
    do {
      TCellArea area;
      if (const TSheet* s = Reference(area)) {
        Integer bottom = std::min(area.Bottom, s->GetRowCount());
        for (Integer r = area.Top; r <= bottom && !failed; ++r)
          for (Integer c = area.Left;
               c <= std::min<Integer>(area.Right, static_cast<Integer>(s->GetRowCells(r).size())) && !failed; ++c) {
            Variant v = CellValue(*s, r, c);
            if (VarIsNumeric(v) || v.GetVType() == varDate) total += v.AsDouble();
          }
      } else {
        total += Number(Expression());
      }
    } while (!failed && Eat(','));
    if (!Eat(')')) return Fail();
    return total;
  }

  Variant Factor() {
    Skip();
    if (Eat('-')) return -Number(Factor());
    if (Eat('(')) {
      Variant v = Expression();
      return Eat(')') ? v : Fail();
    }
    if (pos < f.size() && (std::isdigit(static_cast<unsigned char>(f[pos])) || f[pos] == '.')) {
      char* end = nullptr;
      double v = std::strtod(f.c_str() + pos, &end);
      pos = static_cast<size_t>(end - f.c_str());
      return v;
    }
    if (f.size() - pos >= 4 && SameText(f.substr(pos, 4), "SUM(")) {
      pos += 4;
      return Sum();
    }
    TCellArea area;
    const TSheet* s = Reference(area);
    if (!s || area.GetRows() != 1 || area.GetColumns() != 1) return Fail();
    return CellValue(*s, area.Top, area.Left);
  }

  Variant Term() {
    Variant v = Factor();
    for (;;) {
      if (Eat('*'))
        v = Number(v) * Number(Factor());
      else if (Eat('/')) {
        double d = Number(Factor());
        if (d == 0) return Fail();
        v = Number(v) / d;
      } else
        return v;
    }
  }

  Variant Expression() {
    Variant v = Term();
    for (;;) {
      if (Eat('+'))
        v = Number(v) + Number(Term());
      else if (Eat('-'))
        v = Number(v) - Number(Term());
      else
        return v;
    }
  }
};

// A chain deeper than the evaluation may go is the error value for the formula that started it,
// whose own chain is longer still; the cells met on the way are left to be computed when asked for
// themselves, as their own chains may be short enough.
const TRecalculation::TKnown& TRecalculation::Compute(const TSheet& sheet, Integer row, Integer col,
                                                      const String& formula, int depth) {
  static const TKnown kTooDeep{Variant(), true, kMaxDepth + 1, true};
  static const TKnown kCycle{Variant(), true, 0, true};
  const TKey key{&sheet, row, col};
  auto [at, fresh] = known_.try_emplace(key);
  TKnown& known = at->second;
  // A cell met again before its value is known lies on a cycle.
  if (!fresh) return known.Done ? known : kCycle;
  if (depth > kMaxDepth) {
    known_.erase(at);
    return kTooDeep;
  }
  TEvaluator inner{*this, sheet, formula, depth};
  Variant value = inner.Run();
  if (inner.height > kMaxDepth) {
    known_.erase(key);
    return kTooDeep;
  }
  known = {value, inner.failed, inner.height + 1, true};
  return known;
}

Variant TRecalculation::Evaluate(const TSheet& sheet, const String& formula) {
  if (formula.empty() || formula[0] != '=') return Variant();
  TEvaluator e{*this, sheet, formula, 0};
  return e.Run();
}

Variant TRecalculation::ValueOf(const TSheet& sheet, Integer row, Integer col) {
  const TCell* cell = sheet.Find(row, col);
  if (!cell) return Variant();
  return cell->Formula ? Evaluate(sheet, cell->Value.AsString()) : cell->Value;
}

String RenameSheetReferences(const String& formula, const std::function<String(const String&)>& rename) {
  String out;
  bool inString = false;
  for (size_t i = 0; i < formula.size();) {
    char c = formula[i];
    if (c == '"') inString = !inString;
    bool atNameStart = !inString && (c == '\'' || (IsNameChar(c) && (i == 0 || !IsNameChar(formula[i - 1]))));
    String name;
    size_t next = i;
    if (atNameStart && ReadSheetName(formula, next, name)) {
      out += QuoteSheetName(rename(name)) + "!";
      i = next;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}
