#include "platform/ole/FormulaInternal.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/ole/ExcelModel.h"
#include "platform/rtl/Strings.h"

namespace {

constexpr int kMaxDepth = 32;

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

struct Evaluator {
  const TSheet& sheet;
  const String& f;
  int depth;
  size_t pos = 0;
  bool failed = false;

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

  Variant CellValue(const TSheet& s, Integer row, Integer col) {
    const TCell* cell = s.Find(row, col);
    if (!cell) return Variant();
    if (!cell->Formula) return cell->Value;
    if (depth >= kMaxDepth) return Fail();
    String text = cell->Value.AsString();
    Evaluator inner{s, text, depth + 1};
    inner.pos = 1;
    Variant v = inner.Expression();
    if (inner.failed || inner.pos != inner.f.size()) return Fail();
    return v;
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
        for (Integer r = area.Top; r <= bottom; ++r)
          for (Integer c = area.Left;
               c <= std::min<Integer>(area.Right, static_cast<Integer>(s->GetRowCells(r).size())); ++c) {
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

}  // namespace

Variant EvaluateFormula(const TSheet& sheet, const String& formula) {
  if (formula.empty() || formula[0] != '=') return Variant();
  Evaluator e{sheet, formula, 0};
  e.pos = 1;
  Variant v = e.Expression();
  e.Skip();
  if (e.failed || e.pos != formula.size()) return Variant();
  return v;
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
