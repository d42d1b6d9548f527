#pragma once
// The in-memory worksheet of the spreadsheet application: cells with typed values, shared cell
// styles, column and row settings, merged areas. The automation objects of ExcelApp.cpp are thin
// views over it and the workbook writer reads it.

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
  Integer GetRowCount() const { return static_cast<Integer>(rows_.size()); }
  Integer GetColumnCount() const { return static_cast<Integer>(columns_.size()); }
  const std::vector<TCell>& GetRowCells(Integer row) const { return rows_[row - 1].Cells; }
  // Every row up to the last in order.
  void ForEachRow(const std::function<void(Integer row, const TSheetRow&)>& visit) const {
    for (size_t r = 0; r < rows_.size(); ++r) visit(static_cast<Integer>(r + 1), rows_[r]);
  }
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
  std::vector<Row> rows_;
  std::vector<Column> columns_;
  std::vector<TCellArea> merges_;
  TCellArea selection_;
};
