#pragma once
// The worksheet of the spreadsheet application: cells with typed values, shared cell styles,
// column and row settings, merged areas; the rows of a large sheet partly in a temporary file
// (TSheetRows). The automation objects of ExcelApp.cpp are thin views over it and the workbook
// writer reads it.

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Variant.h"

constexpr Integer kMaxRows = 1048576;
constexpr Integer kMaxColumns = 16384;
// The spreadsheet's own constants as automation callers pass them.
constexpr Integer xlGeneral = 1;
constexpr Integer xlCenter = -4108;
constexpr Integer xlLeft = -4131;
constexpr Integer xlRight = -4152;
constexpr Integer xlTop = -4160;
constexpr Integer xlBottom = -4107;
constexpr Integer xlJustify = -4130;
constexpr Integer xlDistributed = -4117;
constexpr Integer xlContinuous = 1;
constexpr Integer xlDash = -4115;
constexpr Integer xlDot = -4118;
constexpr Integer xlDouble = -4119;
constexpr Integer xlDashDot = 4;
constexpr Integer xlDashDotDot = 5;
constexpr Integer xlSlantDashDot = 13;
constexpr Integer xlLineStyleNone = -4142;
constexpr Integer xlHairline = 1;
constexpr Integer xlThin = 2;
constexpr Integer xlMedium = -4138;
constexpr Integer xlThick = 4;
constexpr Integer xlEdgeLeft = 7;
constexpr Integer xlEdgeTop = 8;
constexpr Integer xlEdgeBottom = 9;
constexpr Integer xlEdgeRight = 10;
constexpr Integer xlInsideVertical = 11;
constexpr Integer xlInsideHorizontal = 12;
constexpr Integer xlUnderlineStyleNone = -4142;
constexpr Integer xlUnderlineStyleSingle = 2;
constexpr Integer xlUnderlineStyleDouble = -4119;

constexpr double kDefaultColumnWidth = 8.43;  // characters
constexpr double kDefaultRowHeight = 15.0;    // points

VELMORA_EXCEPTION(ESheetError, Exception)

// A rectangle of cells, 1-based and inclusive. Whole columns run over every row, whole rows
// over every column.
struct TCellArea {
  Integer Top = 1, Left = 1, Bottom = 1, Right = 1;
  bool IsWholeColumns() const { return Top == 1 && Bottom == kMaxRows; }
  bool IsWholeRows() const { return Left == 1 && Right == kMaxColumns; }
  Integer GetRows() const { return Bottom - Top + 1; }
  Integer GetColumns() const { return Right - Left + 1; }
  bool Contains(Integer row, Integer col) const { return row >= Top && row <= Bottom && col >= Left && col <= Right; }
  bool Intersects(const TCellArea& o) const {
    return Top <= o.Bottom && o.Top <= Bottom && Left <= o.Right && o.Left <= Right;
  }
  bool operator==(const TCellArea&) const = default;
};

// "A1", "$B$2", "A1:C3", "A:C", "3:5" (cells or whole columns/rows). ESheetError names the text
// when it is no reference or lies outside the sheet.
TCellArea ParseCellArea(const String& text);
// The area of one cell; ESheetError when row or column lies outside the sheet.
TCellArea CellAt(Integer row, Integer col);
// "A", "Z", "AA", ... for 1, 26, 27, ...
String ColumnLetters(Integer col);

// Sides of a cell's border, in the order of TCellStyle::Borders.
enum TBorderSide { bsLeft, bsTop, bsBottom, bsRight };

struct TBorderLine {
  Integer LineStyle = xlLineStyleNone;
  Integer Weight = xlThin;
  bool operator==(const TBorderLine&) const = default;
};

struct TCellStyle {
  String FontName = "Calibri";
  double FontSize = 11;
  bool Bold = false;
  bool Italic = false;
  Integer FontColor = 0;  // the spreadsheet's BGR value; 0 = automatic black
  Integer Underline = xlUnderlineStyleNone;
  Integer HorizontalAlignment = xlGeneral;
  Integer VerticalAlignment = xlBottom;
  String NumberFormat = "General";
  bool WrapText = false;
  std::array<TBorderLine, 4> Borders;
  bool operator==(const TCellStyle&) const = default;
  bool IsText() const { return NumberFormat == "@"; }
};

using TStyleId = uint32_t;  // 0 is the default style

// Every distinct style once, so cells carry a small id.
class TStyleTable {
public:
  TStyleTable();
  const TCellStyle& operator[](TStyleId id) const { return styles_[id]; }
  TStyleId Intern(const TCellStyle& style);
  size_t GetCount() const { return styles_.size(); }

private:
  struct Hash {
    size_t operator()(const TCellStyle& s) const;
  };
  std::vector<TCellStyle> styles_;
  std::unordered_map<TCellStyle, TStyleId, Hash> ids_;
};

struct TCell {
  Variant Value;  // Empty, Double, String, Boolean or Date; the formula text if Formula
  TStyleId Style = 0;
  bool Formula = false;
};

// One row of a sheet: its cells from the first column on, and its own height and style (-1 and
// 0: none of its own).
struct TSheetRow {
  std::vector<TCell> Cells;
  double Height = -1;
  TStyleId Style = 0;
};

// How many cells (a row counting as one more) the sheets of a workbook keep in memory: past it,
// the blocks of rows used least recently go to a temporary file until half of it is left.
// Answers the limit it replaces.
size_t SetCellsInMemory(size_t cells);

// The rows of a sheet, in blocks of kBlockRows. A sheet of many rows (an export of a whole
// table) would otherwise hold every cell until it is saved: blocks the workbook has not used
// lately move to an unnamed temporary file of their own and come back when a row of theirs is
// used again. When no temporary file can be written they stay in memory, so nothing is lost.
class TSheetRows {
public:
  static constexpr Integer kBlockRows = 256;
  TSheetRows();
  ~TSheetRows();
  TSheetRows(const TSheetRows&) = delete;
  TSheetRows& operator=(const TSheetRows&) = delete;

  Integer GetCount() const { return count_; }
  // The row, made (with those before it) when missing; its block is in memory and marked
  // changed.
  TSheetRow& Ref(Integer row);
  // The row, nullptr past the last; its block is in memory afterwards, unchanged.
  const TSheetRow* Find(Integer row) const;
  // Whether Ref(row) brings a block into memory or makes one.
  bool IsOut(Integer row) const;
  // Every row from the first to the last, in order; blocks in the file are read without being
  // kept.
  void ForEach(const std::function<void(Integer row, const TSheetRow&)>& visit) const;

  // The blocks in memory: their last use (a count over all sheets) and their size in cells.
  struct TResident {
    uint64_t LastUse;
    size_t Block, Cells;
  };
  std::vector<TResident> GetResident() const;
  // Writes a block in memory to the file (unless unchanged since read from there) and frees it,
  // so references to its rows end; false when the file cannot take it, which keeps it in memory.
  bool Release(size_t block);

private:
  struct TBlock;
  class TFile;
  TBlock& Bring(size_t block) const;
  void Read(const TBlock& block, std::vector<TSheetRow>& rows) const;

  mutable std::vector<TBlock> blocks_;
  mutable std::unique_ptr<TFile> file_;
  Integer count_ = 0;
};

// Keeps the cells of sheets in memory within the limit of SetCellsInMemory, releasing the blocks
// used least recently first.
void KeepCellsInMemory(const std::vector<TSheetRows*>& sheets);

class TWorkbookModel;
class TRecalculation;

class TSheet {
public:
  TSheet(String name, std::shared_ptr<TStyleTable> styles, TWorkbookModel* book)
      : name_(std::move(name)), styles_(std::move(styles)), book_(book) {}

  const String& GetName() const { return name_; }
  void SetName(const String& Value);
  // The workbook that holds the sheet; raises ESheetError once the sheet was deleted or its
  // workbook closed.
  TWorkbookModel& GetBook() const;
  bool IsAttached() const { return book_ != nullptr; }
  void Detach() { book_ = nullptr; }
  const TStyleTable& GetStyles() const { return *styles_; }

  // Values. Writing follows the spreadsheet's rules: in a text-formatted ("@") cell every value
  // is stored as its text; elsewhere text that starts with "=" is a formula, text that reads as
  // a number or as a full date (three parts) becomes one (except identifiers: leading zeros or
  // more than 15 digits stay text), Null and Unassigned clear the value.
  void SetValue(Integer row, Integer col, const Variant& value);
  // Makes room for the cells of a row up to lastCol at once, before a range's row is written
  // cell by cell: grown one cell at a time, a row keeps room for up to twice its cells.
  void ReserveCells(Integer row, Integer lastCol);
  void SetFormula(Integer row, Integer col, const String& formula);
  // Reading: numbers as Double, text as String, dates as Date (asDate false: as Double),
  // booleans, Unassigned for an empty cell; a formula cell gives its computed value.
  Variant GetValue(Integer row, Integer col, bool asDate = true) const;
  // The same within a computation that reads many cells, each formula cell computed once in it.
  Variant GetValue(Integer row, Integer col, bool asDate, TRecalculation& recalculation) const;
  // The formula with its "=", or the value as text.
  String GetFormula(Integer row, Integer col) const;
  const TCell* Find(Integer row, Integer col) const;

  // Styles: the effective style of a cell (its own, else its row's, else its column's).
  const TCellStyle& StyleOf(Integer row, Integer col) const;
  // Changes the style of every cell in area; whole columns and whole rows also change the
  // column or row setting, so cells created later there inherit it.
  void ChangeStyle(const TCellArea& area, const std::function<void(TCellStyle&)>& change);
  void ClearArea(const TCellArea& area, bool contentsOnly);

  double GetColumnWidth(Integer col) const;
  void SetColumnWidth(Integer col, double width);
  double GetRowHeight(Integer row) const;
  void SetRowHeight(Integer row, double height);
  // Widens each column of area to its longest text (counting wide characters twice).
  void AutoFitColumns(const TCellArea& area);
  void AutoFitRows(const TCellArea& area);

  // Merging: a new merged area replaces those it overlaps; only its top-left value is kept.
  void Merge(const TCellArea& area);
  void UnMerge(const TCellArea& area);
  // The merged area containing the cell, or nullptr.
  const TCellArea* MergedAt(Integer row, Integer col) const;
  const std::vector<TCellArea>& GetMergedAreas() const { return merges_; }

  const TCellArea& GetSelection() const { return selection_; }
  void SetSelection(const TCellArea& Value) { selection_ = Value; }

  // Iteration for the writer.
  Integer GetRowCount() const { return rows_.GetCount(); }
  Integer GetColumnCount() const { return static_cast<Integer>(columns_.size()); }
  // The cells of a row up to the last; row lies within the row count.
  const std::vector<TCell>& GetRowCells(Integer row) const { return rows_.Find(row)->Cells; }
  // Every row up to the last in order, without keeping rows from the temporary file in memory.
  void ForEachRow(const std::function<void(Integer row, const TSheetRow&)>& visit) const { rows_.ForEach(visit); }
  // The rows, for a look at what of them is in memory.
  TSheetRows& GetRows() { return rows_; }
  // Set when the column has a width or a style of its own.
  bool ColumnHasWidth(Integer col) const { return columns_[col - 1].Width >= 0; }
  TStyleId GetColumnStyle(Integer col) const { return columns_[col - 1].Style; }

private:
  using Row = TSheetRow;
  struct Column {
    double Width = -1;
    TStyleId Style = 0;
  };

  TCell& CellRef(Integer row, Integer col);
  Row& RowRef(Integer row);
  Column& ColumnRef(Integer col);
  TStyleId InheritedStyle(Integer row, Integer col) const;
  void StoreText(TCell& cell, const String& text);
  // The style a date gets in a cell of style from whose number format is General: from with the
  // locale's date format.
  TStyleId DatedStyle(TStyleId from, TDateTime date);
  void Touch() const;

  String name_;
  std::shared_ptr<TStyleTable> styles_;
  // The last style DatedStyle made, by the style and format it was made from: a column of dates
  // asks for the same one in every row.
  TStyleId datedFrom_ = 0, datedStyle_ = 0;
  String datedFormat_;
  TWorkbookModel* book_;
  TSheetRows rows_;
  std::vector<Column> columns_;
  std::vector<TCellArea> merges_;
  TCellArea selection_;
};
