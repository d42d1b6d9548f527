// Saving a workbook as an Office Open XML file. The sheets' cells go into the file as they are
// read from the model, through the zip writer's compressor, so saving holds no second copy of
// the cells: besides the model it keeps only the formats and the table of distinct texts, whose
// memory is bounded (see TSharedStrings). A sheet's rows are written in one pass, aside, while
// its extent is found; the heading that names the extent then goes before them.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/ole/ExcelModel.h"
#include "platform/ole/FormulaInternal.h"
#include "platform/ole/XlsxStylesInternal.h"
#include "platform/ole/XlsxXmlInternal.h"
#include "platform/ole/ZipWriterInternal.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace {

constexpr size_t kMaxSheetNameLength = 31;  // characters
constexpr size_t kMaxCellCharacters = 32767;
constexpr Integer kSpanRows = 16;       // each block of this many rows tells the columns its cells use
constexpr size_t kPieceSize = 1 << 16;  // a part's text goes to the compressor in pieces of this size

const char* const kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kSpreadsheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kPackageRelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kContentTypePrefix = "application/vnd.openxmlformats-officedocument.";

// Keeps at most count UTF-8 characters of text.
String KeepCharacters(const String& text, size_t count) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == count) return text.substr(0, i);
  }
  return text;
}

// Text on its way into the archive, handed to the compressor a piece at a time: into the current
// entry, or aside (see TZipWriter::WriteAside).
class TPieces {
public:
  TPieces(TZipWriter& zip, bool aside) : zip_(zip), aside_(aside) {}
  String& Text() { return text_; }
  // Hands the text over once it makes a piece.
  void Flush() {
    if (text_.size() >= kPieceSize) Put();
  }
  // Hands over what there is.
  void Put() {
    aside_ ? zip_.WriteAside(text_) : zip_.Write(text_);
    text_.clear();
  }

protected:
  TZipWriter& zip_;

private:
  const bool aside_;
  String text_;
};

// A part of the archive, from its XML declaration on.
class TPartText : public TPieces {
public:
  TPartText(TZipWriter& zip, const String& name) : TPieces(zip, false) {
    zip_.BeginEntry(name);
    Text() = kXmlDeclaration;
  }
  void End() {
    Put();
    zip_.EndEntry();
  }
};

void WritePart(TZipWriter& zip, const String& name, const String& xml) {
  TPartText part(zip, name);
  part.Text() += xml;
  part.End();
}

// The memory the table of distinct texts may take: enough for every text of most workbooks.
size_t gSharedTextMemory = size_t(48) << 20;

// Every distinct text of the cells once, numbered in the order the sheets first use it, while the
// table takes at most gSharedTextMemory: a text new after that is written in its cell (the file
// format takes both), so that a workbook of countless different texts is saved in bounded memory.
// The texts lie end to end in chunks, found through an open table of their numbers beside part of
// their hash: a workbook asks for a text once per text cell, mostly a new one, and a table of
// nodes would cost an allocation for each and a search through scattered memory.
class TSharedStrings {
public:
  // The text's number; false when the table is full and does not hold it.
  bool Find(std::string_view text, uint32_t& index) {
    const size_t hash = std::hash<std::string_view>()(text);
    uint64_t& slot = Slot(text, hash);
    if (slot) {
      index = static_cast<uint32_t>(slot & kNumberMask) - 1;
    } else {
      // Counted as a table of nodes would take it, more than this one does: the bound holds.
      const size_t memory = text.size() + 96;
      if (memory_ + memory > gSharedTextMemory) return false;
      memory_ += memory;
      index = static_cast<uint32_t>(Count());
      slot = Entry(hash, index);
      texts_.push_back(Keep(text));
      if (Count() * 2 > slots_.size()) Grow();
    }
    ++uses_;
    return true;
  }
  bool IsEmpty() const { return texts_.empty(); }

  void Write(TZipWriter& zip) const {
    TPartText part(zip, "xl/sharedStrings.xml");
    String& xml = part.Text();
    xml += String("<sst xmlns=\"") + kSpreadsheetNamespace + "\" count=\"" + std::to_string(uses_) +
           "\" uniqueCount=\"" + std::to_string(Count()) + "\">";
    for (size_t i = 0; i < Count(); ++i) {
      const std::string_view text = texts_[i];
      xml += NeedsSpacePreserved(text) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
      AppendCellText(xml, text);
      xml += "</t></si>";
      part.Flush();
    }
    xml += "</sst>";
    part.End();
  }

private:
  // A slot holds the upper half of a text's hash, which also places it, and its number plus one;
  // 0 when free.
  static constexpr uint64_t kNumberMask = 0xFFFFFFFF;
  static uint64_t Entry(size_t hash, size_t number) { return (uint64_t(hash) & ~kNumberMask) | (number + 1); }
  size_t Place(uint64_t entry) const { return size_t(entry >> 32) & (slots_.size() - 1); }

  size_t Count() const { return texts_.size(); }

  // A copy of the text at the end of the last chunk, or of a new one: texts never move, and the
  // chunks grow with the table up to a size that wastes little at their ends.
  std::string_view Keep(std::string_view text) {
    if (text.size() > room_) {
      room_ = std::max(text.size(), std::clamp<size_t>(kept_, 4096, 1 << 20));
      chunks_.push_back(std::make_unique_for_overwrite<char[]>(room_));
      free_ = chunks_.back().get();
    }
    std::memcpy(free_, text.data(), text.size());
    const std::string_view kept(free_, text.size());
    free_ += text.size(), room_ -= text.size(), kept_ += text.size();
    return kept;
  }

  // The slot of the text: where it is, or the free one where it goes.
  uint64_t& Slot(std::string_view text, size_t hash) {
    const uint64_t key = uint64_t(hash) & ~kNumberMask;
    for (size_t at = Place(key);; at = (at + 1) & (slots_.size() - 1)) {
      uint64_t& slot = slots_[at];
      if (!slot || ((slot & ~kNumberMask) == key && texts_[(slot & kNumberMask) - 1] == text)) return slot;
    }
  }

  void Grow() {
    std::vector<uint64_t> old(slots_.size() * 2);
    old.swap(slots_);
    for (uint64_t entry : old) {
      if (!entry) continue;
      size_t at = Place(entry);
      while (slots_[at]) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = entry;
    }
  }

  std::vector<std::string_view> texts_;  // by number, in chunks_
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* free_ = nullptr;  // where the last chunk's free room begins
  size_t room_ = 0, kept_ = 0;
  std::vector<uint64_t> slots_ = std::vector<uint64_t>(64);
  size_t uses_ = 0, memory_ = 0;
};

// The styled merged areas that cover each row, followed from the top row down: the cells of a
// merged area that hold nothing of their own are written blank in the style of its first cell,
// so its borders and fill reach over the whole area.
class TMergeSweep {
public:
  explicit TMergeSweep(const TSheet& sheet) {
    for (const TCellArea& m : sheet.GetMergedAreas())
      if (const TCell* first = sheet.Find(m.Top, m.Left); first && first->Style) waiting_.push_back({m, first->Style});
    std::sort(waiting_.begin(), waiting_.end(),
              [](const TStyledArea& a, const TStyledArea& b) { return a.Area.Top > b.Area.Top; });
  }
  Integer GetLastRow() const {
    Integer last = 0;
    for (const TStyledArea& m : waiting_) last = std::max(last, m.Area.Bottom);
    return last;
  }
  // The style of the merged area holding the cell, or 0; rows are asked in increasing order.
  TStyleId StyleAt(Integer row, Integer col) {
    if (row != row_) Advance(row);
    for (const TStyledArea& m : active_)
      if (m.Area.Contains(row, col)) return m.Style;
    return 0;
  }
  Integer GetLastColumn(Integer row) {
    if (row != row_) Advance(row);
    Integer last = 0;
    for (const TStyledArea& m : active_) last = std::max(last, m.Area.Right);
    return last;
  }

private:
  struct TStyledArea {
    TCellArea Area;
    TStyleId Style;
  };
  void Advance(Integer row) {
    row_ = row;
    std::erase_if(active_, [row](const TStyledArea& m) { return m.Area.Bottom < row; });
    while (!waiting_.empty() && waiting_.back().Area.Top <= row) {
      active_.push_back(waiting_.back());
      waiting_.pop_back();
    }
  }
  std::vector<TStyledArea> waiting_;  // by falling top row, the next one last
  std::vector<TStyledArea> active_;
  Integer row_ = 0;
};

// The smallest rectangle that holds what a sheet writes.
class TExtent {
public:
  void Add(Integer row, Integer col) { AddRow(row), AddColumn(col); }
  void AddRow(Integer row) { top_ = std::min(top_, row), bottom_ = std::max(bottom_, row); }
  void AddColumn(Integer col) { left_ = std::min(left_, col), right_ = std::max(right_, col); }
  bool IsEmpty() const { return right_ == 0; }
  Integer GetLeft() const { return left_; }
  Integer GetRight() const { return right_; }
  // "A1" for nothing; a sheet with columns but no rows counts its first row.
  String GetReference() const {
    if (IsEmpty()) return "A1";
    Integer top = bottom_ ? top_ : 1, bottom = bottom_ ? bottom_ : 1;
    String first = ColumnLetters(left_) + IntToStr(top);
    if (top == bottom && left_ == right_) return first;
    return first + ":" + ColumnLetters(right_) + IntToStr(bottom);
  }

private:
  Integer top_ = kMaxRows + 1, bottom_ = 0, left_ = kMaxColumns + 1, right_ = 0;
};

// "B12" for row 12, column 2, added to out: a sheet's rows name every cell they write.
void AppendCellReference(String& out, Integer row, Integer col) {
  char letters[8];  // the last column is XFD
  size_t count = 0;
  for (; col > 0; col = (col - 1) / 26) letters[count++] = static_cast<char>('A' + (col - 1) % 26);
  while (count) out += letters[--count];
  AppendWhole(out, uint64_t(row));
}

String CellReference(Integer row, Integer col) {
  String reference;
  AppendCellReference(reference, row, col);
  return reference;
}

// " name=\"number\"" added to out.
void AppendAttribute(String& out, const char* name, uint64_t number) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendWhole(out, number);
  out += '"';
}

class TSheetWriter {
public:
  TSheetWriter(const TSheet& sheet, TXlsxStyles& styles, TSharedStrings& strings,
               const std::function<String(const String&)>& fileFormula, TRecalculation& recalculation)
      : sheet_(sheet), styles_(styles), strings_(strings), fileFormula_(fileFormula), recalculation_(recalculation) {}

  void Write(TZipWriter& zip, const String& partName, bool active) {
    TPartText part(zip, partName);
    // The columns' formats are numbered before the cells', as they come first in the file.
    String columns;
    WriteColumns(columns);
    TPieces rows(zip, true);
    WriteRows(rows);
    rows.Put();
    String& xml = part.Text();
    xml += String("<worksheet xmlns=\"") + kSpreadsheetNamespace + "\" xmlns:r=\"" + kRelationshipsNamespace + "\">";
    xml += "<dimension ref=\"" + extent_.GetReference() + "\"/>";
    WriteView(xml, active);
    xml += "<sheetFormatPr defaultRowHeight=\"15\"/>" + columns;
    part.Put();
    zip.SpliceAside();
    WriteMerges(xml);
    xml +=
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
        "footer=\"0.3\"/></worksheet>";
    part.End();
  }

private:
  static bool HasSettings(const TSheetRow& row) { return row.Height >= 0 || row.Style; }

  // The style a cell without one of its own shows: its row's, else its column's.
  TStyleId InheritedStyle(const TSheetRow& row, Integer col) const {
    if (row.Style) return row.Style;
    return col <= sheet_.GetColumnCount() ? sheet_.GetColumnStyle(col) : 0;
  }

  // Whether a cell of the model is written: a value, a formula, or a blank whose style is its
  // own (not the one it would inherit anyway).
  bool IsWritten(const TSheetRow& row, Integer col, const TCell& cell) const {
    if (cell.Formula) return true;
    switch (cell.Value.GetVType()) {
      case varEmpty: return cell.Style != 0 && cell.Style != InheritedStyle(row, col);
      case varBoolean:
      case varDouble:
      case varDate: return true;
      default: return cell.Style != 0 || !cell.Value.AsString().empty();
    }
  }

  // Calls visit(col, cell, style) for every cell of row the file holds, left to right; cell is
  // nullptr for a blank of a merged area, style the one written.
  template <class Visit>
  void ForEachCell(Integer row, const TSheetRow& cells, TMergeSweep& merges, Visit visit) const {
    const auto last = std::max(static_cast<Integer>(cells.Cells.size()), merges.GetLastColumn(row));
    for (Integer col = 1; col <= last; ++col) {
      const TCell* cell = col <= static_cast<Integer>(cells.Cells.size()) ? &cells.Cells[size_t(col - 1)] : nullptr;
      if (cell && IsWritten(cells, col, *cell))
        visit(col, cell, cell->Style ? cell->Style : InheritedStyle(cells, col));
      else if (TStyleId merged = merges.StyleAt(row, col))
        visit(col, nullptr, merged);
    }
  }

  // A row written but not yet handed over: its block of kSpanRows rows must be complete first,
  // since each row tells the columns its block uses.
  struct TWaitingRow {
    Integer Row = 0;
    String Settings, Cells;
  };

  // The sheet's rows, aside; the sheet's extent meanwhile.
  void WriteRows(TPieces& out) {
    TMergeSweep merges(sheet_);
    const Integer lastMergedRow = merges.GetLastRow();
    auto write = [&](Integer row, const TSheetRow& cells) {
      if (waiting_ > 0 && (row - 1) / kSpanRows != (rows_[0].Row - 1) / kSpanRows) HandOver(out);
      if (rows_.size() <= waiting_) rows_.resize(waiting_ + 1);
      TWaitingRow& w = rows_[waiting_];
      w.Cells.clear();
      ForEachCell(row, cells, merges, [&](Integer col, const TCell* cell, TStyleId style) {
        extent_.Add(row, col);
        span_.AddColumn(col);
        WriteCell(w.Cells, row, col, cell, style);
      });
      if (HasSettings(cells)) extent_.Add(row, 1);
      if (w.Cells.empty() && !HasSettings(cells)) return;
      w.Row = row;
      w.Settings.clear();
      WriteRowSettings(w.Settings, cells);
      ++waiting_;
    };
    sheet_.ForEachRow(write);
    for (Integer row = sheet_.GetRowCount() + 1; row <= lastMergedRow; ++row) write(row, TSheetRow());
    HandOver(out);
    out.Text() += any_ ? "</sheetData>" : "<sheetData/>";
    for (const TCellArea& m : sheet_.GetMergedAreas()) extent_.Add(m.Bottom, m.Right);
    for (Integer col = 1; col <= sheet_.GetColumnCount(); ++col)
      if (sheet_.GetColumnStyle(col)) extent_.AddColumn(col);
  }

  // The rows waiting, with the columns their block uses.
  void HandOver(TPieces& out) {
    String& xml = out.Text();
    for (size_t i = 0; i < waiting_; ++i) {
      const TWaitingRow& w = rows_[i];
      if (!any_) xml += "<sheetData>";
      any_ = true;
      xml += "<row";
      AppendAttribute(xml, "r", uint64_t(w.Row));
      if (!w.Cells.empty()) {
        xml += " spans=\"";
        AppendWhole(xml, uint64_t(span_.GetLeft()));
        xml += ':';
        AppendWhole(xml, uint64_t(span_.GetRight()));
        xml += '"';
      }
      xml += w.Settings;
      if (w.Cells.empty()) {
        xml += "/>";
      } else {
        xml += '>';
        xml += w.Cells;
        xml += "</row>";
      }
      out.Flush();
    }
    waiting_ = 0;
    span_ = TExtent();
  }

  void WriteView(String& xml, bool active) const {
    xml += active ? "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\""
                  : "<sheetViews><sheetView workbookViewId=\"0\"";
    const TCellArea& sel = sheet_.GetSelection();
    if (sel == TCellArea()) {
      xml += "/></sheetViews>";
      return;
    }
    String first = CellReference(sel.Top, sel.Left);
    String area =
        sel.GetRows() == 1 && sel.GetColumns() == 1 ? first : first + ":" + CellReference(sel.Bottom, sel.Right);
    xml += "><selection activeCell=\"" + first + "\" sqref=\"" + area + "\"/></sheetView></sheetViews>";
  }

  // Neighbouring columns with the same settings share one entry.
  void WriteColumns(String& xml) const {
    String cols;
    for (Integer c = 1; c <= sheet_.GetColumnCount();) {
      auto same = [&](Integer a, Integer b) {
        return sheet_.GetColumnWidth(a) == sheet_.GetColumnWidth(b) &&
               sheet_.ColumnHasWidth(a) == sheet_.ColumnHasWidth(b) &&
               sheet_.GetColumnStyle(a) == sheet_.GetColumnStyle(b);
      };
      Integer last = c;
      while (last < sheet_.GetColumnCount() && same(c, last + 1)) ++last;
      if (sheet_.ColumnHasWidth(c) || sheet_.GetColumnStyle(c)) WriteColumn(cols, c, last);
      c = last + 1;
    }
    if (!cols.empty()) xml += "<cols>" + cols + "</cols>";
  }

  // A width in characters of the default font is stored with the cell padding added, rounded
  // down to a 256th of a character as the file format keeps it.
  static double FileColumnWidth(double width) {
    constexpr double kDigitPixels = 7, kPaddingPixels = 5;
    if (width <= 0) return 0;
    double pixels = width < 1 ? std::floor(width * (kDigitPixels + kPaddingPixels) + 0.5)
                              : std::floor(width * kDigitPixels + 0.5) + kPaddingPixels;
    return std::floor(pixels / kDigitPixels * 256) / 256;
  }

  void WriteColumn(String& xml, Integer first, Integer last) const {
    double width = sheet_.GetColumnWidth(first);
    xml += "<col min=\"" + IntToStr(first) + "\" max=\"" + IntToStr(last) + "\" width=\"";
    AppendNumber(xml, FileColumnWidth(width));
    xml += "\"";
    if (TStyleId style = sheet_.GetColumnStyle(first))
      if (uint32_t format = styles_.FormatOf(style)) xml += " style=\"" + std::to_string(format) + "\"";
    if (width != kDefaultColumnWidth) xml += " customWidth=\"1\"";
    xml += "/>";
  }

  void WriteRowSettings(String& xml, const TSheetRow& row) {
    if (!HasSettings(row)) return;
    if (row.Style) {
      if (uint32_t format = styles_.FormatOf(row.Style)) AppendAttribute(xml, "s", format);
      xml += " customFormat=\"1\"";
    }
    double height = row.Height >= 0 ? row.Height : kDefaultRowHeight;
    if (height == 0) {
      xml += " hidden=\"1\"";
    } else if (height != kDefaultRowHeight) {
      xml += " ht=\"";
      AppendNumber(xml, height);
      xml += "\" customHeight=\"1\"";
    }
  }

  [[noreturn]] void Refuse(Integer row, Integer col, const String& reason) const {
    throw ESheetError("Cannot write cell " + CellReference(row, col) + " of '" + sheet_.GetName() + "': " + reason);
  }

  void AppendValue(String& xml, Integer row, Integer col, double value) const {
    if (!std::isfinite(value)) Refuse(row, col, "a workbook file holds only finite numbers");
    xml += "<v>";
    AppendNumber(xml, value);
    xml += "</v></c>";
  }

  void WriteCell(String& xml, Integer row, Integer col, const TCell* cell, TStyleId style) {
    xml += "<c r=\"";
    AppendCellReference(xml, row, col);
    xml += '"';
    if (uint32_t format = style ? styles_.FormatOf(style) : 0) AppendAttribute(xml, "s", format);
    static const Variant kBlank;
    const Variant& v = cell ? cell->Value : kBlank;
    if (cell && cell->Formula) return WriteFormula(xml, v.AsString());
    switch (v.GetVType()) {
      case varEmpty: xml += "/>"; return;
      case varBoolean: xml += v.AsBoolean() ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>"; return;
      case varDouble:
      case varDate: xml += ">"; return AppendValue(xml, row, col, v.AsDouble());
      default: {
        String text = v.AsString();
        if (text.empty()) {
          xml += "/>";
          return;
        }
        // A text of no more bytes than that holds no more characters.
        if (text.size() > kMaxCellCharacters && CharacterCount(text) > kMaxCellCharacters)
          Refuse(row, col, "a cell holds at most 32767 characters");
        if (uint32_t index; strings_.Find(text, index)) {
          xml += " t=\"s\"><v>";
          AppendWhole(xml, index);
          xml += "</v></c>";
          return;
        }
        xml +=
            NeedsSpacePreserved(text) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
        AppendCellText(xml, text);
        xml += "</t></is></c>";
      }
    }
  }

  // The formula without its "=", and the value it has now for readers that do not compute.
  void WriteFormula(String& xml, const String& formula) {
    Variant result = recalculation_.Evaluate(sheet_, formula);
    bool number = (VarIsNumeric(result) || result.GetVType() == varDate) && std::isfinite(result.AsDouble());
    xml += VarIsStr(result) ? " t=\"str\"><f>" : "><f>";
    AppendEscaped(xml, std::string_view(fileFormula_(formula)).substr(1));
    xml += "</f><v>";
    if (number)
      AppendNumber(xml, result.AsDouble());
    else if (VarIsStr(result))
      AppendEscaped(xml, result.AsString());
    else
      xml += "0";
    xml += "</v></c>";
  }

  void WriteMerges(String& xml) const {
    const std::vector<TCellArea>& merges = sheet_.GetMergedAreas();
    if (merges.empty()) return;
    xml += "<mergeCells count=\"" + std::to_string(merges.size()) + "\">";
    for (const TCellArea& m : merges)
      xml += "<mergeCell ref=\"" + CellReference(m.Top, m.Left) + ":" + CellReference(m.Bottom, m.Right) + "\"/>";
    xml += "</mergeCells>";
  }

  const TSheet& sheet_;
  TXlsxStyles& styles_;
  TSharedStrings& strings_;
  const std::function<String(const String&)>& fileFormula_;
  TRecalculation& recalculation_;
  TExtent extent_;
  std::vector<TWaitingRow> rows_;  // the first waiting_ of them wait for their block's end
  size_t waiting_ = 0;
  TExtent span_;      // the columns the waiting rows use
  bool any_ = false;  // whether a row was handed over
};

// A theme of the file's own: the default font (Calibri) that the formats name by scheme, the
// colour that default text takes, and the plainest fills, lines and effects a theme must list.
String ThemeXml() {
  auto three = [](const String& item) { return item + item + item; };
  const String fill = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
  String colours;
  const std::pair<const char*, const char*> kColours[] = {
      {"dk2", "1F497D"},     {"lt2", "EEECE1"},     {"accent1", "4F81BD"}, {"accent2", "C0504D"},
      {"accent3", "9BBB59"}, {"accent4", "8064A2"}, {"accent5", "4BACC6"}, {"accent6", "F79646"},
      {"hlink", "0000FF"},   {"folHlink", "800080"}};
  for (auto [name, rgb] : kColours)
    colours += String("<a:") + name + "><a:srgbClr val=\"" + rgb + "\"/></a:" + name + ">";
  auto font = [](const char* role, const char* face) {
    return String("<a:") + role + "><a:latin typeface=\"" + face +
           "\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:" + role + ">";
  };
  return "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office "
         "Theme\"><a:themeElements>"
         "<a:clrScheme name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
         "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>" +
         colours + "</a:clrScheme><a:fontScheme name=\"Office\">" + font("majorFont", "Cambria") +
         font("minorFont", "Calibri") + "</a:fontScheme><a:fmtScheme name=\"Office\"><a:fillStyleLst>" + three(fill) +
         "</a:fillStyleLst><a:lnStyleLst>" + three("<a:ln w=\"9525\">" + fill + "</a:ln>") +
         "</a:lnStyleLst><a:effectStyleLst>" + three("<a:effectStyle><a:effectLst/></a:effectStyle>") +
         "</a:effectStyleLst><a:bgFillStyleLst>" + three(fill) +
         "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
}

class TFileWriter {
public:
  TFileWriter(const TWorkbookModel& book, const String& path) : book_(book), zip_(path) {}

  void Write() {
    const auto& sheets = book_.GetSheets();
    if (sheets.empty()) throw ESheetError("A workbook holds at least one sheet");
    std::vector<String> names;
    for (const auto& sheet : sheets) names.push_back(sheet->GetName());
    names_ = FileSheetNames(names);
    for (size_t i = 0; i < names.size(); ++i) renamed_.emplace(AnsiLowerCase(names[i]), names_[i]);
    TXlsxStyles styles(sheets.front()->GetStyles());
    TSharedStrings strings;
    std::function<String(const String&)> fileFormula = [this](const String& f) { return FileFormula(f); };
    // The values the file keeps beside its formulas, each formula cell computed once.
    TRecalculation recalculation;
    for (size_t i = 0; i < sheets.size(); ++i)
      TSheetWriter(*sheets[i], styles, strings, fileFormula, recalculation)
          .Write(zip_, SheetPart(i), book_.GetActiveSheet() == sheets[i]);
    // The parts that name the others follow the sheets, which decide whether texts are shared.
    hasStrings_ = !strings.IsEmpty();
    WritePart(zip_, "[Content_Types].xml", ContentTypesXml());
    WritePart(zip_, "_rels/.rels",
              Relationships({{String(kRelationshipsNamespace) + "/officeDocument", "xl/workbook.xml"}}));
    WritePart(zip_, "xl/_rels/workbook.xml.rels", WorkbookRelationshipsXml());
    WritePart(zip_, "xl/workbook.xml", WorkbookXml());
    if (hasStrings_) strings.Write(zip_);
    WritePart(zip_, "xl/theme/theme1.xml", ThemeXml());
    WritePart(zip_, "xl/styles.xml", styles.GetXml());
    zip_.Finish();
  }

private:
  static String SheetPart(size_t index) { return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml"; }

  String FileFormula(const String& formula) const {
    return RenameSheetReferences(formula, [this](const String& name) {
      auto it = renamed_.find(AnsiLowerCase(name));
      return it == renamed_.end() ? name : it->second;
    });
  }

  static String Relationships(const std::vector<std::pair<String, String>>& typesAndTargets) {
    String xml = String("<Relationships xmlns=\"") + kPackageRelationshipsNamespace + "\">";
    for (size_t i = 0; i < typesAndTargets.size(); ++i)
      xml += "<Relationship Id=\"rId" + std::to_string(i + 1) + "\" Type=\"" + typesAndTargets[i].first +
             "\" Target=\"" + typesAndTargets[i].second + "\"/>";
    return xml + "</Relationships>";
  }

  String WorkbookRelationshipsXml() const {
    const String type = String(kRelationshipsNamespace) + "/";
    std::vector<std::pair<String, String>> parts;
    for (size_t i = 0; i < names_.size(); ++i) parts.emplace_back(type + "worksheet", SheetPart(i).substr(3));
    parts.emplace_back(type + "theme", "theme/theme1.xml");
    parts.emplace_back(type + "styles", "styles.xml");
    if (hasStrings_) parts.emplace_back(type + "sharedStrings", "sharedStrings.xml");
    return Relationships(parts);
  }

  String ContentTypesXml() const {
    const String sheetml = String(kContentTypePrefix) + "spreadsheetml.";
    String xml =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    auto part = [&xml](const String& name, const String& type) {
      xml += "<Override PartName=\"/" + name + "\" ContentType=\"" + type + "+xml\"/>";
    };
    part("xl/styles.xml", sheetml + "styles");
    part("xl/theme/theme1.xml", String(kContentTypePrefix) + "theme");
    part("xl/workbook.xml", sheetml + "sheet.main");
    for (size_t i = 0; i < names_.size(); ++i) part(SheetPart(i), sheetml + "worksheet");
    if (hasStrings_) part("xl/sharedStrings.xml", sheetml + "sharedStrings");
    return xml + "</Types>";
  }

  String WorkbookXml() const {
    String xml = String("<workbook xmlns=\"") + kSpreadsheetNamespace + "\" xmlns:r=\"" + kRelationshipsNamespace +
                 "\"><bookViews><workbookView";
    auto active = book_.GetActiveSheet();
    if (Integer index = active ? book_.IndexOf(*active) : 1; index > 1)
      xml += " activeTab=\"" + IntToStr(index - 1) + "\"";
    xml += "/></bookViews><sheets>";
    for (size_t i = 0; i < names_.size(); ++i) {
      xml += "<sheet name=\"";
      AppendEscaped(xml, names_[i], true);
      xml += "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"rId" + std::to_string(i + 1) + "\"/>";
    }
    return xml + "</sheets><calcPr fullCalcOnLoad=\"1\"/></workbook>";
  }

  const TWorkbookModel& book_;
  TZipWriter zip_;
  std::vector<String> names_;                   // the sheets' names in the file
  std::unordered_map<String, String> renamed_;  // lower-case model name -> file name
  bool hasStrings_ = false;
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
    for (Integer n = 2;
         std::any_of(result.begin(), result.end(), [&](const String& s) { return AnsiSameText(s, unique); }); ++n) {
      String suffix = " (" + IntToStr(n) + ")";
      unique = KeepCharacters(name, kMaxSheetNameLength - suffix.size()) + suffix;
    }
    result.push_back(unique);
  }
  return result;
}

void WriteWorkbookFile(const TWorkbookModel& book, const String& path) { TFileWriter(book, path).Write(); }

size_t SetSharedTextMemory(size_t bytes) { return std::exchange(gSharedTextMemory, bytes); }
