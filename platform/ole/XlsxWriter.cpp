// Saving a workbook as an Office Open XML file through libxlsxwriter.

#include <xlsxwriter.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/ole/ExcelModel.h"
#include "platform/ole/FormulaInternal.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace {

constexpr size_t kMaxSheetNameLength = 31;  // characters

uint8_t HorizontalAlign(Integer a) {
  switch (a) {
    case xlLeft: return LXW_ALIGN_LEFT;
    case xlCenter: return LXW_ALIGN_CENTER;
    case xlRight: return LXW_ALIGN_RIGHT;
    case xlJustify: return LXW_ALIGN_JUSTIFY;
    case xlDistributed: return LXW_ALIGN_DISTRIBUTED;
    default: return LXW_ALIGN_NONE;
  }
}

uint8_t VerticalAlign(Integer a) {
  switch (a) {
    case xlTop: return LXW_ALIGN_VERTICAL_TOP;
    case xlCenter: return LXW_ALIGN_VERTICAL_CENTER;
    case xlJustify: return LXW_ALIGN_VERTICAL_JUSTIFY;
    case xlDistributed: return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    default: return LXW_ALIGN_NONE;  // bottom, the file format's default
  }
}

uint8_t BorderStyle(const TBorderLine& b) {
  bool heavy = b.Weight == xlMedium || b.Weight == xlThick;
  switch (b.LineStyle) {
    case xlContinuous:
      if (b.Weight == xlHairline) return LXW_BORDER_HAIR;
      if (b.Weight == xlMedium) return LXW_BORDER_MEDIUM;
      if (b.Weight == xlThick) return LXW_BORDER_THICK;
      return LXW_BORDER_THIN;
    case xlDash: return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case xlDot: return b.Weight == xlHairline ? LXW_BORDER_HAIR : LXW_BORDER_DOTTED;
    case xlDouble: return LXW_BORDER_DOUBLE;
    case xlDashDot: return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case xlDashDotDot: return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case xlSlantDashDot: return LXW_BORDER_SLANT_DASH_DOT;
    default: return LXW_BORDER_NONE;
  }
}

uint8_t UnderlineStyle(Integer u) {
  switch (u) {
    case xlUnderlineStyleSingle: return LXW_UNDERLINE_SINGLE;
    case xlUnderlineStyleDouble: return LXW_UNDERLINE_DOUBLE;
    default: return LXW_UNDERLINE_NONE;
  }
}

// The spreadsheet's colours are BGR; the file's are RGB.
lxw_color_t RgbOf(Integer bgr) {
  auto v = static_cast<uint32_t>(bgr);
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// Keeps at most count UTF-8 characters of text.
String KeepCharacters(const String& text, size_t count) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == count) return text.substr(0, i);
  }
  return text;
}

class TFileWriter {
public:
  TFileWriter(const TWorkbookModel& book, const String& path) : book_(book), path_(path) {
    workbook_ = workbook_new(path.c_str());
    if (!workbook_) throw ESheetError("Cannot write '" + path + "'");
  }
  ~TFileWriter() {
    if (workbook_) lxw_workbook_free(workbook_);
  }

  void Write() {
    std::vector<String> names;
    for (const auto& sheet : book_.GetSheets()) names.push_back(sheet->GetName());
    std::vector<String> fileNames = FileSheetNames(names);
    for (size_t i = 0; i < names.size(); ++i) renamed_.emplace(AnsiLowerCase(names[i]), fileNames[i]);
    for (size_t i = 0; i < names.size(); ++i) WriteSheet(*book_.GetSheets()[i], fileNames[i]);
    lxw_error status = workbook_close(workbook_);
    workbook_ = nullptr;
    if (status != LXW_NO_ERROR) throw ESheetError("Cannot write '" + path_ + "': " + lxw_strerror(status));
  }

private:
  lxw_format* Format(TStyleId id, const TStyleTable& styles) {
    if (id == 0) return nullptr;
    auto it = formats_.find(id);
    if (it != formats_.end()) return it->second;
    const TCellStyle& s = styles[id];
    lxw_format* f = workbook_add_format(workbook_);
    if (s.FontName != TCellStyle().FontName) format_set_font_name(f, s.FontName.c_str());
    if (s.FontSize != TCellStyle().FontSize) format_set_font_size(f, s.FontSize);
    if (s.Bold) format_set_bold(f);
    if (s.Italic) format_set_italic(f);
    if (s.FontColor != 0) format_set_font_color(f, RgbOf(s.FontColor));
    if (uint8_t u = UnderlineStyle(s.Underline)) format_set_underline(f, u);
    if (uint8_t a = HorizontalAlign(s.HorizontalAlignment)) format_set_align(f, a);
    if (uint8_t a = VerticalAlign(s.VerticalAlignment)) format_set_align(f, a);
    if (s.NumberFormat != "General") format_set_num_format(f, s.NumberFormat.c_str());
    if (s.WrapText) format_set_text_wrap(f);
    format_set_left(f, BorderStyle(s.Borders[bsLeft]));
    format_set_top(f, BorderStyle(s.Borders[bsTop]));
    format_set_bottom(f, BorderStyle(s.Borders[bsBottom]));
    format_set_right(f, BorderStyle(s.Borders[bsRight]));
    formats_.emplace(id, f);
    return f;
  }

  void Check(lxw_error status, const TSheet& sheet, Integer row, Integer col) {
    if (status != LXW_NO_ERROR)
      throw ESheetError("Cannot write cell " + ColumnLetters(col) + IntToStr(row) + " of '" + sheet.GetName() +
                        "': " + lxw_strerror(status));
  }

  String FileFormula(const String& formula) {
    return RenameSheetReferences(formula, [this](const String& name) {
      auto it = renamed_.find(AnsiLowerCase(name));
      return it == renamed_.end() ? name : it->second;
    });
  }

  void WriteColumns(lxw_worksheet* ws, const TSheet& sheet) {
    const TStyleTable& styles = sheet.GetStyles();
    for (Integer c = 1; c <= sheet.GetColumnCount();) {
      Integer last = c;
      auto same = [&](Integer a, Integer b) {
        return sheet.GetColumnWidth(a) == sheet.GetColumnWidth(b) && sheet.ColumnHasWidth(a) == sheet.ColumnHasWidth(b) &&
               sheet.GetColumnStyle(a) == sheet.GetColumnStyle(b);
      };
      while (last < sheet.GetColumnCount() && same(c, last + 1)) ++last;
      if (sheet.ColumnHasWidth(c) || sheet.GetColumnStyle(c))
        worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(last - 1),
                             sheet.GetColumnWidth(c), Format(sheet.GetColumnStyle(c), styles));
      c = last + 1;
    }
  }

  void WriteCell(lxw_worksheet* ws, const TSheet& sheet, Integer row, Integer col, const TCell& cell) {
    auto r = static_cast<lxw_row_t>(row - 1);
    auto c = static_cast<lxw_col_t>(col - 1);
    lxw_format* f = Format(cell.Style, sheet.GetStyles());
    const Variant& v = cell.Value;
    if (cell.Formula) {
      String formula = FileFormula(v.AsString());
      Variant result = EvaluateFormula(sheet, v.AsString());
      if (VarIsNumeric(result) || result.GetVType() == varDate)
        return Check(worksheet_write_formula_num(ws, r, c, formula.c_str(), f, result.AsDouble()), sheet, row, col);
      if (VarIsStr(result))
        return Check(worksheet_write_formula_str(ws, r, c, formula.c_str(), f, result.AsString().c_str()), sheet, row, col);
      return Check(worksheet_write_formula(ws, r, c, formula.c_str(), f), sheet, row, col);
    }
    switch (v.GetVType()) {
      case varEmpty: {
        Integer inherited = sheet.GetRowCount() >= row && sheet.GetRowStyle(row) ? sheet.GetRowStyle(row)
                            : sheet.GetColumnCount() >= col ? sheet.GetColumnStyle(col) : 0;
        if (cell.Style != static_cast<TStyleId>(inherited)) Check(worksheet_write_blank(ws, r, c, f), sheet, row, col);
        return;
      }
      case varBoolean: return Check(worksheet_write_boolean(ws, r, c, v.AsBoolean(), f), sheet, row, col);
      case varDouble: case varDate: return Check(worksheet_write_number(ws, r, c, v.AsDouble(), f), sheet, row, col);
      default: {
        String text = v.AsString();
        if (text.empty()) return Check(worksheet_write_blank(ws, r, c, f), sheet, row, col);
        return Check(worksheet_write_string(ws, r, c, text.c_str(), f), sheet, row, col);
      }
    }
  }

  void WriteSheet(const TSheet& sheet, const String& fileName) {
    lxw_worksheet* ws = workbook_add_worksheet(workbook_, fileName.c_str());
    if (!ws) throw ESheetError("Cannot write the worksheet '" + sheet.GetName() + "'");
    WriteColumns(ws, sheet);
    for (Integer r = 1; r <= sheet.GetRowCount(); ++r)
      if (sheet.RowHasHeight(r) || sheet.GetRowStyle(r))
        worksheet_set_row(ws, static_cast<lxw_row_t>(r - 1), sheet.GetRowHeight(r), Format(sheet.GetRowStyle(r), sheet.GetStyles()));
    for (const TCellArea& m : sheet.GetMergedAreas()) {
      const TCell* first = sheet.Find(m.Top, m.Left);
      Check(worksheet_merge_range(ws, static_cast<lxw_row_t>(m.Top - 1), static_cast<lxw_col_t>(m.Left - 1),
                                  static_cast<lxw_row_t>(m.Bottom - 1), static_cast<lxw_col_t>(m.Right - 1), "",
                                  Format(first ? first->Style : 0, sheet.GetStyles())),
            sheet, m.Top, m.Left);
    }
    for (Integer r = 1; r <= sheet.GetRowCount(); ++r) {
      const std::vector<TCell>& cells = sheet.GetRowCells(r);
      for (size_t c = 0; c < cells.size(); ++c) WriteCell(ws, sheet, r, static_cast<Integer>(c + 1), cells[c]);
    }
    const TCellArea& sel = sheet.GetSelection();
    if (sel != TCellArea())
      worksheet_set_selection(ws, static_cast<lxw_row_t>(sel.Top - 1), static_cast<lxw_col_t>(sel.Left - 1),
                              static_cast<lxw_row_t>(sel.Bottom - 1), static_cast<lxw_col_t>(sel.Right - 1));
    if (book_.GetActiveSheet().get() == &sheet) worksheet_activate(ws);
  }

  const TWorkbookModel& book_;
  String path_;
  lxw_workbook* workbook_ = nullptr;
  std::unordered_map<TStyleId, lxw_format*> formats_;
  std::unordered_map<String, String> renamed_;  // lower-case model name -> file name
};

}  // namespace

std::vector<String> FileSheetNames(const std::vector<String>& names) {
  std::vector<String> result;
  for (const String& original : names) {
    String name = original;
    for (char& ch : name)
      if (std::strchr("[]:*?/\\", ch)) ch = '_';
    while (!name.empty() && name.front() == '\'') name.erase(name.begin());
    while (!name.empty() && name.back() == '\'') name.pop_back();
    name = KeepCharacters(name, kMaxSheetNameLength);
    if (name.empty()) name = "Sheet";
    String unique = name;
    for (Integer n = 2; std::any_of(result.begin(), result.end(), [&](const String& s) { return AnsiSameText(s, unique); }); ++n) {
      String suffix = " (" + IntToStr(n) + ")";
      unique = KeepCharacters(name, kMaxSheetNameLength - suffix.size()) + suffix;
    }
    result.push_back(unique);
  }
  return result;
}

void WriteWorkbookFile(const TWorkbookModel& book, const String& path) { TFileWriter(book, path).Write(); }
