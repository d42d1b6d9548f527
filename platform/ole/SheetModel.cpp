#include "platform/ole/SheetModel.h"

#include <algorithm>
#include <cctype>

#include "platform/ole/ExcelModel.h"
#include "platform/ole/FormulaInternal.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"

namespace {

// A cell-by-cell style change larger than this is refused rather than filling memory.
constexpr Int64 kMaxStyledCells = 20'000'000;

[[noreturn]] void BadReference(const String& text) {
  throw ESheetError("'" + text + "' is not a valid cell reference");
}

// One side of a reference: "$A$1", "A", "$12". Missing parts stay 0.
bool ParsePart(std::string_view s, Integer& col, Integer& row) {
  size_t i = 0;
  col = row = 0;
  if (i < s.size() && s[i] == '$') ++i;
  size_t letters = 0;
  while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) {
    if (++letters > 3) return false;
    col = col * 26 + (AsciiUpper(s[i]) - 'A' + 1);
    ++i;
  }
  if (letters > 0 && i < s.size() && s[i] == '$')
    ++i;
  else if (letters == 0 && i > 0 && (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))))
    return false;
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    if (++digits > 7) return false;
    row = row * 10 + (s[i] - '0');
    ++i;
  }
  if (i != s.size() || (letters == 0 && digits == 0)) return false;
  if (digits > 0 && (row < 1 || row > kMaxRows)) return false;
  if (letters > 0 && col > kMaxColumns) return false;
  return true;
}

// The text Excel-style number formats use for the locale's short date.
String DateFormatFor(TDateTime value) {
  String format = FormatSettings.ShortDateFormat.empty() ? "yyyy-mm-dd" : FormatSettings.ShortDateFormat;
  std::replace(format.begin(), format.end(), '/', FormatSettings.DateSeparator);
  if (value != static_cast<double>(static_cast<Int64>(value))) format += " hh:mm:ss";
  return format;
}

// Text that reads as a number, unless it looks like an identifier: a leading zero before
// another digit ("007") or more digits than a double keeps (15).
bool ReadsAsNumber(const String& text, double& value) {
  String t = Trim(text);
  size_t start = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (t.size() > start + 1 && t[start] == '0' && std::isdigit(static_cast<unsigned char>(t[start + 1]))) return false;
  size_t digits = std::count_if(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  if (digits > 15) return false;
  return TryStrToFloat(t, value);
}

// Text that holds a whole date (day, month and year), optionally with a time.
bool ReadsAsDate(const String& text, TDateTime& value) {
  String t = Trim(text);
  String datePart = t.substr(0, t.find(' '));
  if (std::count(datePart.begin(), datePart.end(), FormatSettings.DateSeparator) != 2) return false;
  return TryStrToDateTime(t, value);
}

// Display width of text in character cells: East Asian wide characters count twice.
Integer TextCells(const String& text) {
  Integer cells = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    cells += c >= 0xE1 ? 2 : 1;        // three-byte sequences from U+1000 on: CJK and kin
  }
  return cells;
}

}  // namespace

// ---- References ----

TCellArea ParseCellArea(const String& text) {
  std::string_view s(text);
  size_t colon = s.find(':');
  std::string_view first = s.substr(0, colon);
  std::string_view second = colon == std::string_view::npos ? first : s.substr(colon + 1);
  Integer c1, r1, c2, r2;
  if (!ParsePart(first, c1, r1) || !ParsePart(second, c2, r2)) BadReference(text);
  bool cells1 = c1 && r1, cells2 = c2 && r2;
  if (cells1 != cells2 || (c1 == 0) != (c2 == 0)) BadReference(text);
  if (!cells1 && colon == std::string_view::npos) BadReference(text);
  TCellArea a;
  a.Left = c1 ? std::min(c1, c2) : 1;
  a.Right = c1 ? std::max(c1, c2) : kMaxColumns;
  a.Top = r1 ? std::min(r1, r2) : 1;
  a.Bottom = r1 ? std::max(r1, r2) : kMaxRows;
  return a;
}

TCellArea CellAt(Integer row, Integer col) {
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns)
    throw ESheetError("Cell (" + IntToStr(row) + ", " + IntToStr(col) +
                      ") lies outside the sheet: rows run from 1 to " + IntToStr(kMaxRows) + ", columns from 1 to " +
                      IntToStr(kMaxColumns));
  return TCellArea{row, col, row, col};
}

String ColumnLetters(Integer col) {
  String letters;
  for (; col > 0; col = (col - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (col - 1) % 26));
  return letters;
}

// ---- Styles ----

size_t TStyleTable::Hash::operator()(const TCellStyle& s) const {
  size_t h = std::hash<String>()(s.FontName) ^ (std::hash<String>()(s.NumberFormat) << 1);
  auto mix = [&h](Int64 v) { h = h * 1000003u ^ static_cast<size_t>(v); };
  mix(static_cast<Int64>(s.FontSize * 100));
  mix(s.Bold | s.Italic << 1 | s.WrapText << 2);
  mix(s.FontColor);
  mix(s.Underline);
  mix(s.HorizontalAlignment);
  mix(s.VerticalAlignment);
  for (const TBorderLine& b : s.Borders) mix(b.LineStyle * 31 + b.Weight);
  return h;
}

TStyleTable::TStyleTable() { Intern(TCellStyle()); }

TStyleId TStyleTable::Intern(const TCellStyle& style) {
  auto [it, added] = ids_.emplace(style, static_cast<TStyleId>(styles_.size()));
  if (added) styles_.push_back(style);
  return it->second;
}

// ---- TSheet ----

TWorkbookModel& TSheet::GetBook() const {
  if (!book_) throw ESheetError("The worksheet '" + name_ + "' has been deleted");
  return *book_;
}

void TSheet::Touch() const { GetBook().MarkModified(); }

void TSheet::SetName(const String& Value) {
  if (Value.empty()) throw ESheetError("A worksheet name cannot be empty");
  Touch();
  name_ = Value;
}

TSheet::Row& TSheet::RowRef(Integer row) {
  // A row that comes into memory may send others out, least recently used first, over every
  // sheet of the workbook.
  if (book_ && rows_.IsOut(row)) {
    std::vector<TSheetRows*> sheets;
    for (const auto& sheet : book_->GetSheets()) sheets.push_back(&sheet->rows_);
    KeepCellsInMemory(sheets);
  }
  return rows_.Ref(row);
}

TSheet::Column& TSheet::ColumnRef(Integer col) {
  if (static_cast<size_t>(col) > columns_.size()) columns_.resize(static_cast<size_t>(col));
  return columns_[static_cast<size_t>(col - 1)];
}

TStyleId TSheet::InheritedStyle(Integer row, Integer col) const {
  if (const Row* r = rows_.Find(row); r && r->Style) return r->Style;
  if (static_cast<size_t>(col) <= columns_.size()) return columns_[col - 1].Style;
  return 0;
}

TCell& TSheet::CellRef(Integer row, Integer col) {
  CellAt(row, col);
  Row& r = RowRef(row);
  size_t old = r.Cells.size();
  if (static_cast<size_t>(col) > old) {
    r.Cells.resize(static_cast<size_t>(col));
    for (size_t c = old; c < r.Cells.size(); ++c) r.Cells[c].Style = InheritedStyle(row, static_cast<Integer>(c + 1));
  }
  return r.Cells[static_cast<size_t>(col - 1)];
}

void TSheet::ReserveCells(Integer row, Integer lastCol) {
  CellAt(row, lastCol);
  RowRef(row).Cells.reserve(static_cast<size_t>(lastCol));
}

const TCell* TSheet::Find(Integer row, Integer col) const {
  const Row* r = rows_.Find(row);
  if (!r) return nullptr;
  const std::vector<TCell>& cells = r->Cells;
  if (col < 1 || static_cast<size_t>(col) > cells.size()) return nullptr;
  return &cells[col - 1];
}

TStyleId TSheet::DatedStyle(TStyleId from, TDateTime date) {
  String format = DateFormatFor(date);
  if (datedStyle_ == 0 || from != datedFrom_ || format != datedFormat_) {
    TCellStyle dated = (*styles_)[from];
    dated.NumberFormat = format;
    datedStyle_ = styles_->Intern(dated);
    datedFrom_ = from;
    datedFormat_ = format;
  }
  return datedStyle_;
}

void TSheet::StoreText(TCell& cell, const String& text) {
  const TCellStyle& style = (*styles_)[cell.Style];
  double number;
  TDateTime date;
  if (style.IsText()) {
    cell.Value = text;
  } else if (text.size() > 1 && text[0] == '=') {
    cell.Value = text;
    cell.Formula = true;
  } else if (ReadsAsNumber(text, number)) {
    cell.Value = number;
  } else if (ReadsAsDate(text, date)) {
    cell.Value = VarFromDateTime(date);
    if (style.NumberFormat == "General") cell.Style = DatedStyle(cell.Style, date);
  } else {
    cell.Value = text;
  }
}

void TSheet::SetValue(Integer row, Integer col, const Variant& value) {
  Touch();
  TCell& cell = CellRef(row, col);
  const TCellStyle& style = (*styles_)[cell.Style];
  cell.Formula = false;
  TVarType type = value.GetVType();
  if (type == varEmpty || type == varNull) {
    cell.Value = Variant();
  } else if (VarIsStr(value)) {
    StoreText(cell, value.AsString());
  } else if (type == varBoolean) {
    cell.Value = style.IsText() ? Variant(String(value.AsBoolean() ? "TRUE" : "FALSE")) : value;
  } else if (type == varDate) {
    TDateTime date = value.AsDateTime();
    if (style.IsText()) {
      cell.Value = DateTimeToStr(date);
    } else {
      cell.Value = value;
      if (style.NumberFormat == "General") cell.Style = DatedStyle(cell.Style, date);
    }
  } else if (VarIsNumeric(value)) {
    double number = value.AsDouble();
    cell.Value = style.IsText() ? Variant(FloatToStr(number)) : Variant(number);
  } else {
    throw EVariantTypeCastError("A cell cannot hold a value of type " + VarTypeAsText(type));
  }
}

void TSheet::SetFormula(Integer row, Integer col, const String& formula) {
  const TCellStyle& style = StyleOf(row, col);
  if (style.IsText() || formula.size() < 2 || formula[0] != '=') return SetValue(row, col, Variant(formula));
  Touch();
  TCell& cell = CellRef(row, col);
  cell.Value = formula;
  cell.Formula = true;
}

Variant TSheet::GetValue(Integer row, Integer col, bool asDate) const {
  TRecalculation recalculation;
  return GetValue(row, col, asDate, recalculation);
}

Variant TSheet::GetValue(Integer row, Integer col, bool asDate, TRecalculation& recalculation) const {
  Variant value = recalculation.ValueOf(*this, row, col);
  if (!asDate && value.GetVType() == varDate) return Variant(value.AsDouble());
  return value;
}

String TSheet::GetFormula(Integer row, Integer col) const {
  const TCell* cell = Find(row, col);
  if (!cell || VarIsEmpty(cell->Value)) return {};
  if (cell->Value.GetVType() == varDate) return DateTimeToStr(cell->Value.AsDateTime());
  if (cell->Value.GetVType() == varBoolean) return cell->Value.AsBoolean() ? "TRUE" : "FALSE";
  if (cell->Value.GetVType() == varDouble) return FloatToStr(cell->Value.AsDouble());
  return cell->Value.AsString();
}

const TCellStyle& TSheet::StyleOf(Integer row, Integer col) const {
  const TCell* cell = Find(row, col);
  return (*styles_)[cell ? cell->Style : InheritedStyle(row, col)];
}

void TSheet::ChangeStyle(const TCellArea& area, const std::function<void(TCellStyle&)>& change) {
  Touch();
  std::unordered_map<TStyleId, TStyleId> changed;
  auto restyle = [&](TStyleId& id) {
    auto it = changed.find(id);
    if (it == changed.end()) {
      TCellStyle style = (*styles_)[id];
      change(style);
      it = changed.emplace(id, styles_->Intern(style)).first;
    }
    id = it->second;
  };
  auto restyleExisting = [&](Integer top, Integer bottom, Integer left, Integer right) {
    bottom = std::min<Integer>(bottom, GetRowCount());
    for (Integer r = top; r <= bottom; ++r) {
      std::vector<TCell>& cells = RowRef(r).Cells;
      Integer last = std::min<Integer>(right, static_cast<Integer>(cells.size()));
      for (Integer c = left; c <= last; ++c) restyle(cells[c - 1].Style);
    }
  };
  if (area.IsWholeColumns()) {
    for (Integer c = area.Left; c <= area.Right; ++c) restyle(ColumnRef(c).Style);
    if (area.IsWholeRows())
      for (Integer r = 1; r <= GetRowCount(); ++r) restyle(RowRef(r).Style);
    restyleExisting(area.Top, area.Bottom, area.Left, area.Right);
    return;
  }
  if (area.IsWholeRows()) {
    for (Integer r = area.Top; r <= area.Bottom; ++r) restyle(RowRef(r).Style);
    restyleExisting(area.Top, area.Bottom, area.Left, area.Right);
    return;
  }
  if (static_cast<Int64>(area.GetRows()) * area.GetColumns() > kMaxStyledCells)
    throw ESheetError("The range is too large to format cell by cell");
  for (Integer r = area.Top; r <= area.Bottom; ++r) {
    CellRef(r, area.Right);
    std::vector<TCell>& cells = RowRef(r).Cells;
    for (Integer c = area.Left; c <= area.Right; ++c) restyle(cells[c - 1].Style);
  }
}

void TSheet::ClearArea(const TCellArea& area, bool contentsOnly) {
  Touch();
  Integer bottom = std::min<Integer>(area.Bottom, GetRowCount());
  for (Integer r = area.Top; r <= bottom; ++r) {
    std::vector<TCell>& cells = RowRef(r).Cells;
    Integer right = std::min<Integer>(area.Right, static_cast<Integer>(cells.size()));
    for (Integer c = area.Left; c <= right; ++c) {
      cells[c - 1].Value = Variant();
      cells[c - 1].Formula = false;
      if (!contentsOnly) cells[c - 1].Style = 0;
    }
  }
  if (!contentsOnly) std::erase_if(merges_, [&](const TCellArea& m) { return m.Intersects(area); });
}

double TSheet::GetColumnWidth(Integer col) const {
  if (static_cast<size_t>(col) > columns_.size() || columns_[col - 1].Width < 0) return kDefaultColumnWidth;
  return columns_[col - 1].Width;
}

void TSheet::SetColumnWidth(Integer col, double width) {
  if (width < 0 || width > 255) throw ESheetError("A column width runs from 0 to 255 characters");
  CellAt(1, col);
  Touch();
  ColumnRef(col).Width = width;
}

double TSheet::GetRowHeight(Integer row) const {
  const Row* r = rows_.Find(row);
  return r && r->Height >= 0 ? r->Height : kDefaultRowHeight;
}

void TSheet::SetRowHeight(Integer row, double height) {
  if (height < 0 || height > 409) throw ESheetError("A row height runs from 0 to 409 points");
  CellAt(row, 1);
  Touch();
  RowRef(row).Height = height;
}

void TSheet::AutoFitColumns(const TCellArea& area) {
  Touch();
  Integer right = std::min(area.Right, std::max(GetColumnCount(), [this] {
                             Integer widest = 0;
                             ForEachRow([&widest](Integer, const Row& r) {
                               widest = std::max(widest, static_cast<Integer>(r.Cells.size()));
                             });
                             return widest;
                           }()));
  Integer bottom = std::min(area.Bottom, GetRowCount());
  for (Integer c = area.Left; c <= right; ++c) {
    double widest = 0;
    for (Integer r = area.Top; r <= bottom; ++r) {
      const TCell* cell = Find(r, c);
      if (!cell || VarIsEmpty(cell->Value) || MergedAt(r, c)) continue;
      double scale = (*styles_)[cell->Style].FontSize / 11.0;
      widest = std::max(widest, TextCells(GetFormula(r, c)) * scale + 1);
    }
    if (widest > 0) ColumnRef(c).Width = std::min(widest, 255.0);
  }
}

void TSheet::AutoFitRows(const TCellArea& area) {
  Touch();
  Integer bottom = std::min(area.Bottom, GetRowCount());
  for (Integer r = area.Top; r <= bottom; ++r) RowRef(r).Height = -1;
}

void TSheet::Merge(const TCellArea& area) {
  if (area.IsWholeColumns() || area.IsWholeRows()) throw ESheetError("Whole columns or rows cannot be merged");
  Touch();
  std::erase_if(merges_, [&](const TCellArea& m) { return m.Intersects(area); });
  if (area.GetRows() == 1 && area.GetColumns() == 1) return;
  for (Integer r = area.Top; r <= std::min(area.Bottom, GetRowCount()); ++r)
    for (Integer c = area.Left; c <= area.Right; ++c)
      if ((r != area.Top || c != area.Left) && Find(r, c)) {
        TCell& cell = CellRef(r, c);
        cell.Value = Variant();
        cell.Formula = false;
      }
  merges_.push_back(area);
}

void TSheet::UnMerge(const TCellArea& area) {
  Touch();
  std::erase_if(merges_, [&](const TCellArea& m) { return m.Intersects(area); });
}

const TCellArea* TSheet::MergedAt(Integer row, Integer col) const {
  for (const TCellArea& m : merges_)
    if (m.Contains(row, col)) return &m;
  return nullptr;
}
