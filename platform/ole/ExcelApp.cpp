#include "platform/ole/ExcelAppInternal.h"

#include <algorithm>

#include "platform/ole/AutoObject.h"
#include "platform/ole/ExcelModel.h"
#include "platform/ole/FormulaInternal.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace {

using AppPtr = std::shared_ptr<TApplicationModel>;
using BookPtr = std::shared_ptr<TWorkbookModel>;
using SheetPtr = std::shared_ptr<TSheet>;

// Reading a whole range into an array is refused beyond this many cells.
constexpr Int64 kMaxArrayCells = 10'000'000;

// Every object keeps the application alive, so it is released with the last reference.
class TExcelObject : public TAutoObject {
public:
  explicit TExcelObject(AppPtr app) : app_(std::move(app)) {}

protected:
  String GetSourceName() const override { return "Spreadsheet"; }
  AppPtr app_;
};

// What a range stands for, which decides Item, Count and AutoFit.
enum class TRangeKind { Cells, Columns, Rows };

class TExcelRange;
class TExcelWorksheet;

Variant MakeRange(const AppPtr& app, const SheetPtr& sheet, const TCellArea& area, TRangeKind kind = TRangeKind::Cells);
Variant MakeSheet(const AppPtr& app, const SheetPtr& sheet);
Variant MakeBook(const AppPtr& app, const BookPtr& book);

template <class T>
T* ObjectOf(const Variant& v) {
  T* object = VarIsType(v, varDispatch) ? dynamic_cast<T*>(v.GetVarDispatch().get()) : nullptr;
  if (!object) OleCheckFail(DISP_E_TYPEMISMATCH);
  return object;
}

// Areas given as "A:C" / 3 for columns and "2:4" / 2 for rows.
TCellArea ColumnsArea(const Variant& v) {
  if (VarIsStr(v)) {
    String text = v.AsString();
    return ParseCellArea(text.find(':') == String::npos ? text + ":" + text : text);
  }
  Integer col = v.AsInteger();
  TCellArea a = CellAt(1, col);
  a.Bottom = kMaxRows;
  return a;
}

TCellArea RowsArea(const Variant& v) {
  if (VarIsStr(v)) {
    String text = v.AsString();
    return ParseCellArea(text.find(':') == String::npos ? text + ":" + text : text);
  }
  TCellArea a = CellAt(v.AsInteger(), 1);
  a.Right = kMaxColumns;
  return a;
}

// area moved so that its A1 is at origin's top-left, and clipped to the sheet.
TCellArea Offset(const TCellArea& area, const TCellArea& origin) {
  auto shift = [](Integer v, Integer by, Integer max) { return std::min<Int64>(Int64(v) + by - 1, max); };
  TCellArea a{static_cast<Integer>(shift(area.Top, origin.Top, kMaxRows)),
              static_cast<Integer>(shift(area.Left, origin.Left, kMaxColumns)),
              static_cast<Integer>(shift(area.Bottom, origin.Top, kMaxRows)),
              static_cast<Integer>(shift(area.Right, origin.Left, kMaxColumns))};
  if (area.IsWholeColumns()) {
    a.Top = 1;
    a.Bottom = kMaxRows;
  }
  if (area.IsWholeRows()) {
    a.Left = 1;
    a.Right = kMaxColumns;
  }
  return a;
}

// ---- Font ----

class TExcelFont : public TExcelObject {
public:
  TExcelFont(AppPtr app, SheetPtr sheet, TCellArea area)
      : TExcelObject(std::move(app)), sheet_(std::move(sheet)), area_(area) {}

protected:
  const TDispatchMembers& GetMembers() const override {
    static const TMembersOf<TExcelFont> members =
        TMembersOf<TExcelFont>()
            .Property(
                "Name", [](TExcelFont& f, const TOleArgs&) { return Variant(f.Style().FontName); },
                [](TExcelFont& f, const TOleArgs&, const Variant& v) {
                  String name = v.AsString();
                  f.Change([&](TCellStyle& s) { s.FontName = name; });
                })
            .Property(
                "Size", [](TExcelFont& f, const TOleArgs&) { return Variant(f.Style().FontSize); },
                [](TExcelFont& f, const TOleArgs&, const Variant& v) {
                  double size = v.AsDouble();
                  if (size < 1 || size > 409) throw ESheetError("A font size runs from 1 to 409 points");
                  f.Change([&](TCellStyle& s) { s.FontSize = size; });
                })
            .Property(
                "Bold", [](TExcelFont& f, const TOleArgs&) { return Variant(f.Style().Bold); },
                [](TExcelFont& f, const TOleArgs&, const Variant& v) {
                  bool on = v.AsBoolean();
                  f.Change([&](TCellStyle& s) { s.Bold = on; });
                })
            .Property(
                "Italic", [](TExcelFont& f, const TOleArgs&) { return Variant(f.Style().Italic); },
                [](TExcelFont& f, const TOleArgs&, const Variant& v) {
                  bool on = v.AsBoolean();
                  f.Change([&](TCellStyle& s) { s.Italic = on; });
                })
            .Property(
                "Color", [](TExcelFont& f, const TOleArgs&) { return Variant(f.Style().FontColor); },
                [](TExcelFont& f, const TOleArgs&, const Variant& v) {
                  Integer color = v.AsInteger();
                  f.Change([&](TCellStyle& s) { s.FontColor = color & 0xFFFFFF; });
                })
            .Property(
                "Underline", [](TExcelFont& f, const TOleArgs&) { return Variant(f.Style().Underline); },
                [](TExcelFont& f, const TOleArgs&, const Variant& v) {
                  // True means a single underline, False none.
                  Integer u = v.GetVType() == varBoolean
                                  ? (v.AsBoolean() ? xlUnderlineStyleSingle : xlUnderlineStyleNone)
                                  : v.AsInteger();
                  f.Change([&](TCellStyle& s) { s.Underline = u; });
                });
    return members;
  }

private:
  const TCellStyle& Style() const { return sheet_->StyleOf(area_.Top, area_.Left); }
  void Change(const std::function<void(TCellStyle&)>& change) { sheet_->ChangeStyle(area_, change); }

  SheetPtr sheet_;
  TCellArea area_;
};

// ---- Borders ----

// All borders of a range (edge 0) or one edge (xlEdgeLeft .. xlInsideHorizontal).
class TExcelBorders : public TExcelObject {
public:
  TExcelBorders(AppPtr app, SheetPtr sheet, TCellArea area, Integer edge)
      : TExcelObject(std::move(app)), sheet_(std::move(sheet)), area_(area), edge_(edge) {}

protected:
  const TDispatchMembers& GetMembers() const override {
    static const TMembersOf<TExcelBorders> members =
        TMembersOf<TExcelBorders>()
            .Default("Item",
                     [](TExcelBorders& b, const TOleArgs& a) {
                       a.Expect(1, 1);
                       Integer edge = a.GetInt(0);
                       if (edge < xlEdgeLeft || edge > xlInsideHorizontal) OleCheckFail(DISP_E_BADINDEX);
                       return Variant(std::make_shared<TExcelBorders>(b.app_, b.sheet_, b.area_, edge));
                     })
            .Property(
                "LineStyle", [](TExcelBorders& b, const TOleArgs&) { return Variant(b.Line().LineStyle); },
                [](TExcelBorders& b, const TOleArgs&, const Variant& v) {
                  Integer style = v.AsInteger();
                  b.Apply([style](TBorderLine& l) { l.LineStyle = style; });
                })
            .Property(
                "Weight", [](TExcelBorders& b, const TOleArgs&) { return Variant(b.Line().Weight); },
                [](TExcelBorders& b, const TOleArgs&, const Variant& v) {
                  Integer weight = v.AsInteger();
                  b.Apply([weight](TBorderLine& l) {
                    l.Weight = weight;
                    if (l.LineStyle == xlLineStyleNone) l.LineStyle = xlContinuous;
                  });
                });
    return members;
  }

private:
  TBorderLine Line() const {
    const TCellStyle& s = sheet_->StyleOf(area_.Top, area_.Left);
    switch (edge_) {
      case xlEdgeTop: return s.Borders[bsTop];
      case xlEdgeBottom: return s.Borders[bsBottom];
      case xlEdgeRight: return s.Borders[bsRight];
      default: return s.Borders[bsLeft];
    }
  }

  // Changes the sides the edge stands for on the cells along it.
  void Apply(const std::function<void(TBorderLine&)>& change) {
    auto sides = [&](TCellArea area, std::initializer_list<TBorderSide> list) {
      if (area.Top > area.Bottom || area.Left > area.Right) return;
      sheet_->ChangeStyle(area, [&](TCellStyle& s) {
        for (TBorderSide side : list) change(s.Borders[side]);
      });
    };
    TCellArea a = area_;
    switch (edge_) {
      case 0: sides(a, {bsLeft, bsTop, bsBottom, bsRight}); break;
      case xlEdgeLeft: sides({a.Top, a.Left, a.Bottom, a.Left}, {bsLeft}); break;
      case xlEdgeRight: sides({a.Top, a.Right, a.Bottom, a.Right}, {bsRight}); break;
      case xlEdgeTop: sides({a.Top, a.Left, a.Top, a.Right}, {bsTop}); break;
      case xlEdgeBottom: sides({a.Bottom, a.Left, a.Bottom, a.Right}, {bsBottom}); break;
      case xlInsideVertical:
        sides({a.Top, a.Left, a.Bottom, a.Right - 1}, {bsRight});
        sides({a.Top, a.Left + 1, a.Bottom, a.Right}, {bsLeft});
        break;
      case xlInsideHorizontal:
        sides({a.Top, a.Left, a.Bottom - 1, a.Right}, {bsBottom});
        sides({a.Top + 1, a.Left, a.Bottom, a.Right}, {bsTop});
        break;
    }
  }

  SheetPtr sheet_;
  TCellArea area_;
  Integer edge_;
};

// ---- Range ----

class TExcelRange : public TExcelObject {
public:
  TExcelRange(AppPtr app, SheetPtr sheet, TCellArea area, TRangeKind kind)
      : TExcelObject(std::move(app)), sheet_(std::move(sheet)), area_(area), kind_(kind) {}

protected:
  const TDispatchMembers& GetMembers() const override {
    using R = TExcelRange;
    static const TMembersOf<R> members =
        TMembersOf<R>()
            .Default(
                "_Default", [](R& r, const TOleArgs& a) { return a.GetCount() ? r.Item(a) : r.GetValues(true); },
                [](R& r, const TOleArgs& a, const Variant& v) {
                  if (a.GetCount())
                    ObjectOf<R>(r.Item(a))->PutValues(v);
                  else
                    r.PutValues(v);
                })
            .Property("Item", [](R& r, const TOleArgs& a) { return r.Item(a); })
            .Property(
                "Value", [](R& r, const TOleArgs&) { return r.GetValues(true); },
                [](R& r, const TOleArgs&, const Variant& v) { r.PutValues(v); })
            .Property(
                "Value2", [](R& r, const TOleArgs&) { return r.GetValues(false); },
                [](R& r, const TOleArgs&, const Variant& v) { r.PutValues(v); })
            .Property(
                "Formula", [](R& r, const TOleArgs&) { return r.GetFormulas(); },
                [](R& r, const TOleArgs&, const Variant& v) { r.PutFormulas(v); })
            .Property(
                "NumberFormat", [](R& r, const TOleArgs&) { return Variant(r.Style().NumberFormat); },
                [](R& r, const TOleArgs&, const Variant& v) { r.PutNumberFormat(v); })
            .Property(
                "NumberFormatLocal", [](R& r, const TOleArgs&) { return Variant(r.Style().NumberFormat); },
                [](R& r, const TOleArgs&, const Variant& v) { r.PutNumberFormat(v); })
            .Property(
                "Font",
                [](R& r, const TOleArgs&) { return Variant(std::make_shared<TExcelFont>(r.app_, r.Live(), r.area_)); })
            .Property("Borders",
                      [](R& r, const TOleArgs& a) {
                        Variant all(std::make_shared<TExcelBorders>(r.app_, r.Live(), r.area_, 0));
                        return a.GetCount() ? all.OleGet("Item", {a.GetAt(0)}) : all;
                      })
            .Property(
                "HorizontalAlignment", [](R& r, const TOleArgs&) { return Variant(r.Style().HorizontalAlignment); },
                [](R& r, const TOleArgs&, const Variant& v) { r.PutAlignment(v, true); })
            .Property(
                "VerticalAlignment", [](R& r, const TOleArgs&) { return Variant(r.Style().VerticalAlignment); },
                [](R& r, const TOleArgs&, const Variant& v) { r.PutAlignment(v, false); })
            .Property(
                "WrapText", [](R& r, const TOleArgs&) { return Variant(r.Style().WrapText); },
                [](R& r, const TOleArgs&, const Variant& v) {
                  bool on = v.AsBoolean();
                  r.Live()->ChangeStyle(r.area_, [on](TCellStyle& s) { s.WrapText = on; });
                })
            .Method("Merge",
                    [](R& r, const TOleArgs& a) {
                      a.Expect(0, 1);
                      r.Merge(a.BoolOr(0, false));
                      return Variant();
                    })
            .Method("UnMerge",
                    [](R& r, const TOleArgs&) {
                      r.Live()->UnMerge(r.area_);
                      return Variant();
                    })
            .Property(
                "MergeCells",
                [](R& r, const TOleArgs&) {
                  const TCellArea* m = r.Live()->MergedAt(r.area_.Top, r.area_.Left);
                  return Variant(m != nullptr);
                },
                [](R& r, const TOleArgs&, const Variant& v) {
                  if (v.AsBoolean())
                    r.Merge(false);
                  else
                    r.Live()->UnMerge(r.area_);
                })
            .Property(
                "ColumnWidth", [](R& r, const TOleArgs&) { return Variant(r.Live()->GetColumnWidth(r.area_.Left)); },
                [](R& r, const TOleArgs&, const Variant& v) {
                  double width = v.AsDouble();
                  for (Integer c = r.area_.Left; c <= r.area_.Right; ++c) r.Live()->SetColumnWidth(c, width);
                })
            .Property(
                "RowHeight", [](R& r, const TOleArgs&) { return Variant(r.Live()->GetRowHeight(r.area_.Top)); },
                [](R& r, const TOleArgs&, const Variant& v) {
                  double height = v.AsDouble();
                  Integer bottom = r.area_.IsWholeColumns() ? std::max(1, r.Live()->GetRowCount()) : r.area_.Bottom;
                  for (Integer row = r.area_.Top; row <= bottom; ++row) r.Live()->SetRowHeight(row, height);
                })
            .Method("AutoFit",
                    [](R& r, const TOleArgs&) {
                      if (r.kind_ == TRangeKind::Columns)
                        r.Live()->AutoFitColumns(r.area_);
                      else if (r.kind_ == TRangeKind::Rows)
                        r.Live()->AutoFitRows(r.area_);
                      else
                        throw ESheetError("AutoFit applies to whole columns or rows only");
                      return Variant();
                    })
            .Method("Select", [](R& r, const TOleArgs&) { return r.Select(); })
            .Method("Activate", [](R& r, const TOleArgs&) { return r.Select(); })
            .Method("Clear",
                    [](R& r, const TOleArgs&) {
                      r.Live()->ClearArea(r.area_, false);
                      return Variant();
                    })
            .Method("ClearContents",
                    [](R& r, const TOleArgs&) {
                      r.Live()->ClearArea(r.area_, true);
                      return Variant();
                    })
            .Property(
                "Cells",
                [](R& r, const TOleArgs& a) { return a.GetCount() ? r.Item(a) : MakeRange(r.app_, r.Live(), r.area_); })
            .Property("Columns",
                      [](R& r, const TOleArgs& a) {
                        a.Expect(0, 1);
                        Variant all = MakeRange(r.app_, r.Live(), r.area_, TRangeKind::Columns);
                        return a.GetCount() ? ObjectOf<R>(all)->Item(a) : all;
                      })
            .Property("Rows",
                      [](R& r, const TOleArgs& a) {
                        a.Expect(0, 1);
                        Variant all = MakeRange(r.app_, r.Live(), r.area_, TRangeKind::Rows);
                        return a.GetCount() ? ObjectOf<R>(all)->Item(a) : all;
                      })
            .Property("Range", [](R& r, const TOleArgs& a) { return r.SubRange(a); })
            .Property("Row", [](R& r, const TOleArgs&) { return Variant(r.area_.Top); })
            .Property("Column", [](R& r, const TOleArgs&) { return Variant(r.area_.Left); })
            .Property("Count", [](R& r, const TOleArgs&) { return Variant(r.Count()); });
    return members;
  }

private:
  // The sheet, refusing once it was deleted or its workbook closed.
  const SheetPtr& Live() const {
    sheet_->GetBook();
    return sheet_;
  }
  const TCellStyle& Style() const { return Live()->StyleOf(area_.Top, area_.Left); }

  Int64 Count() const {
    if (kind_ == TRangeKind::Columns) return area_.GetColumns();
    if (kind_ == TRangeKind::Rows) return area_.GetRows();
    return Int64(area_.GetRows()) * area_.GetColumns();
  }

  // Item(row, col) relative to the top-left; Item(n) is the n-th column, row or cell (by rows).
  Variant Item(const TOleArgs& a) {
    a.Expect(1, 2);
    if (a.GetCount() == 2) {
      return MakeRange(app_, Live(), CellAt(area_.Top + a.GetInt(0) - 1, area_.Left + a.GetInt(1) - 1));
    }
    if (kind_ == TRangeKind::Columns) {
      TCellArea cols = Offset(ColumnsArea(a.GetAt(0)), area_);
      cols.Top = area_.Top;
      cols.Bottom = area_.Bottom;
      return MakeRange(app_, Live(), cols, TRangeKind::Columns);
    }
    if (kind_ == TRangeKind::Rows) {
      TCellArea rows = Offset(RowsArea(a.GetAt(0)), area_);
      rows.Left = area_.Left;
      rows.Right = area_.Right;
      return MakeRange(app_, Live(), rows, TRangeKind::Rows);
    }
    Integer n = a.GetInt(0);
    if (n < 1) throw ESheetError("A cell index counts from 1");
    return MakeRange(app_, Live(),
                     CellAt(area_.Top + (n - 1) / area_.GetColumns(), area_.Left + (n - 1) % area_.GetColumns()));
  }

  // Range("A1:C3"), Range("A1", "C3"), Range(cell1, cell2), relative to this range.
  Variant SubRange(const TOleArgs& a) {
    a.Expect(1, 2);
    TCellArea box = Corner(a.GetAt(0));
    if (a.Has(1)) {
      TCellArea other = Corner(a.GetAt(1));
      box = {std::min(box.Top, other.Top), std::min(box.Left, other.Left), std::max(box.Bottom, other.Bottom),
             std::max(box.Right, other.Right)};
    }
    return MakeRange(app_, Live(), box);
  }

  TCellArea Corner(const Variant& v) {
    if (VarIsType(v, varDispatch)) {
      TExcelRange* other = ObjectOf<TExcelRange>(v);
      if (other->sheet_ != sheet_) throw ESheetError("A range cannot span two worksheets");
      return other->area_;
    }
    if (!VarIsStr(v)) OleCheckFail(DISP_E_TYPEMISMATCH);
    return Offset(ParseCellArea(v.AsString()), area_);
  }

  // The part of the range that holds cells (whole columns stop at the last row in use).
  TCellArea UsedPart() const {
    TCellArea a = area_;
    if (a.IsWholeColumns()) a.Bottom = std::max(1, sheet_->GetRowCount());
    if (a.IsWholeRows()) a.Right = std::max(1, sheet_->GetColumnCount());
    return a;
  }

  template <class F>
  Variant Collect(F read) const {
    if (area_.GetRows() == 1 && area_.GetColumns() == 1) return read(area_.Top, area_.Left);
    TCellArea a = UsedPart();
    if (Int64(a.GetRows()) * a.GetColumns() > kMaxArrayCells)
      throw ESheetError("The range is too large to read at once");
    Variant result = VarArrayCreate({1, a.GetRows(), 1, a.GetColumns()}, varVariant);
    for (Integer r = 0; r < a.GetRows(); ++r)
      for (Integer c = 0; c < a.GetColumns(); ++c) result.PutElement({r + 1, c + 1}, read(a.Top + r, a.Left + c));
    return result;
  }

  Variant GetValues(bool asDate) const {
    const TSheet& s = *Live();
    TRecalculation recalculation;
    return Collect([&](Integer r, Integer c) { return s.GetValue(r, c, asDate, recalculation); });
  }

  Variant GetFormulas() const {
    const TSheet& s = *Live();
    return Collect([&](Integer r, Integer c) { return Variant(s.GetFormula(r, c)); });
  }

  // An array fills its own rows and columns of the range (a one-dimensional array is one row);
  // a single value fills every cell.
  template <class F>
  void Distribute(const Variant& v, F write) {
    TSheet& s = *Live();
    if (VarIsArray(v)) {
      Integer dims = VarArrayDimCount(v);
      if (dims > 2) OleCheckFail(DISP_E_TYPEMISMATCH);
      Integer rLow = dims == 2 ? VarArrayLowBound(v, 1) : 0;
      Integer rows = dims == 2 ? VarArrayHighBound(v, 1) - rLow + 1 : 1;
      Integer cLow = VarArrayLowBound(v, dims);
      Integer cols = VarArrayHighBound(v, dims) - cLow + 1;
      rows = std::min(rows, area_.GetRows());
      cols = std::min(cols, area_.GetColumns());
      for (Integer r = 0; r < rows; ++r) {
        if (cols > 0) s.ReserveCells(area_.Top + r, area_.Left + cols - 1);
        for (Integer c = 0; c < cols; ++c) {
          const Variant& item = dims == 2 ? v.GetElement({rLow + r, cLow + c}) : v.GetElement({cLow + c});
          write(s, area_.Top + r, area_.Left + c, item);
        }
      }
      return;
    }
    TCellArea a = UsedPart();
    if (Int64(a.GetRows()) * a.GetColumns() > kMaxArrayCells)
      throw ESheetError("The range is too large to fill at once");
    for (Integer r = a.Top; r <= a.Bottom; ++r)
      for (Integer c = a.Left; c <= a.Right; ++c) write(s, r, c, v);
  }

  void PutValues(const Variant& v) {
    Distribute(v, [](TSheet& s, Integer r, Integer c, const Variant& item) { s.SetValue(r, c, item); });
  }

  void PutFormulas(const Variant& v) {
    Distribute(v, [](TSheet& s, Integer r, Integer c, const Variant& item) {
      if (VarIsStr(item))
        s.SetFormula(r, c, item.AsString());
      else
        s.SetValue(r, c, item);
    });
  }

  void PutNumberFormat(const Variant& v) {
    String format = v.AsString();
    Live()->ChangeStyle(area_, [&](TCellStyle& s) { s.NumberFormat = format.empty() ? "General" : format; });
  }

  void PutAlignment(const Variant& v, bool horizontal) {
    Integer a = v.AsInteger();
    static const Integer kHorizontal[] = {xlGeneral, xlLeft, xlCenter, xlRight, xlJustify, xlDistributed};
    static const Integer kVertical[] = {xlTop, xlCenter, xlBottom, xlJustify, xlDistributed};
    bool known = horizontal ? std::ranges::find(kHorizontal, a) != std::end(kHorizontal)
                            : std::ranges::find(kVertical, a) != std::end(kVertical);
    if (!known)
      throw ESheetError(String(horizontal ? "HorizontalAlignment" : "VerticalAlignment") + " cannot be " + IntToStr(a));
    Live()->ChangeStyle(area_, [&](TCellStyle& s) { (horizontal ? s.HorizontalAlignment : s.VerticalAlignment) = a; });
  }

  void Merge(bool across) {
    if (!across) return Live()->Merge(area_);
    for (Integer r = area_.Top; r <= area_.Bottom; ++r) Live()->Merge({r, area_.Left, r, area_.Right});
  }

  Variant Select() {
    Live()->GetBook().Activate(*sheet_);
    sheet_->SetSelection(area_);
    return Variant(true);
  }

  SheetPtr sheet_;
  TCellArea area_;
  TRangeKind kind_;
};

// ---- Worksheet ----

class TExcelWorksheet : public TExcelObject {
public:
  TExcelWorksheet(AppPtr app, SheetPtr sheet) : TExcelObject(std::move(app)), sheet_(std::move(sheet)) {}
  const SheetPtr& Sheet() const { return sheet_; }

protected:
  const TDispatchMembers& GetMembers() const override {
    using W = TExcelWorksheet;
    static const TMembersOf<W> members =
        TMembersOf<W>()
            .Property(
                "Name", [](W& w, const TOleArgs&) { return Variant(w.sheet_->GetName()); },
                [](W& w, const TOleArgs&, const Variant& v) { w.sheet_->SetName(v.AsString()); })
            .Property("Cells", [](W& w, const TOleArgs& a) { return w.All().OleGet("Cells", w.Forward(a)); })
            .Property("Range", [](W& w, const TOleArgs& a) { return w.All().OleGet("Range", w.Forward(a)); })
            .Property("Columns", [](W& w, const TOleArgs& a) { return w.All().OleGet("Columns", w.Forward(a)); })
            .Property("Rows", [](W& w, const TOleArgs& a) { return w.All().OleGet("Rows", w.Forward(a)); })
            .Method("Select", [](W& w, const TOleArgs&) { return w.Activate(); })
            .Method("Activate", [](W& w, const TOleArgs&) { return w.Activate(); })
            .Method("Delete",
                    [](W& w, const TOleArgs&) {
                      w.sheet_->GetBook().DeleteSheet(*w.sheet_);
                      return Variant(true);
                    })
            .Property("Index", [](W& w, const TOleArgs&) { return Variant(w.sheet_->GetBook().IndexOf(*w.sheet_)); });
    return members;
  }

private:
  Variant All() const {
    sheet_->GetBook();
    return MakeRange(app_, sheet_, TCellArea{1, 1, kMaxRows, kMaxColumns});
  }
  static std::vector<Variant> Forward(const TOleArgs& a) {
    std::vector<Variant> args;
    for (Integer i = 0; i < a.GetCount(); ++i) args.push_back(a.Has(i) ? a.GetAt(i) : Variant());
    return args;
  }
  Variant Activate() {
    sheet_->GetBook().Activate(*sheet_);
    return Variant(true);
  }

  SheetPtr sheet_;
};

// ---- Worksheets ----

class TExcelSheets : public TExcelObject {
public:
  TExcelSheets(AppPtr app, BookPtr book) : TExcelObject(std::move(app)), book_(std::move(book)) {}

protected:
  const TDispatchMembers& GetMembers() const override {
    using S = TExcelSheets;
    static const TMembersOf<S> members =
        TMembersOf<S>()
            .Default("Item",
                     [](S& s, const TOleArgs& a) {
                       a.Expect(1, 1);
                       const Variant& key = a.GetAt(0);
                       SheetPtr sheet =
                           VarIsStr(key) ? s.Book().SheetNamed(key.AsString()) : s.Book().SheetAt(a.GetInt(0));
                       if (!sheet) throw ESheetError("There is no worksheet named '" + key.AsString() + "'");
                       return MakeSheet(s.app_, sheet);
                     })
            .Property("Count", [](S& s, const TOleArgs&) { return Variant(s.Book().GetSheetCount()); })
            .Method("Add", [](S& s, const TOleArgs& a) {
              a.Expect(0, 2);
              const TSheet* before = a.Has(0) ? ObjectOf<TExcelWorksheet>(a.GetAt(0))->Sheet().get() : nullptr;
              const TSheet* after = a.Has(1) ? ObjectOf<TExcelWorksheet>(a.GetAt(1))->Sheet().get() : nullptr;
              return MakeSheet(s.app_, s.Book().AddSheet(before, after));
            });
    return members;
  }

private:
  TWorkbookModel& Book() const {
    if (book_->GetClosed()) throw ESheetError("The workbook '" + book_->GetName() + "' has been closed");
    return *book_;
  }

  BookPtr book_;
};

// ---- Workbook ----

class TExcelWorkbook : public TExcelObject {
public:
  TExcelWorkbook(AppPtr app, BookPtr book) : TExcelObject(std::move(app)), book_(std::move(book)) {}

protected:
  const TDispatchMembers& GetMembers() const override {
    using B = TExcelWorkbook;
    auto sheets = [](B& b, const TOleArgs& a) {
      Variant all(std::make_shared<TExcelSheets>(b.app_, b.Book()));
      return a.GetCount() ? all.OleGet("Item", {a.GetAt(0)}) : all;
    };
    static const TMembersOf<B> members =
        TMembersOf<B>()
            .Property("Worksheets", sheets)
            .Property("Sheets", sheets)
            .Property("ActiveSheet",
                      [](B& b, const TOleArgs&) { return MakeSheet(b.app_, b.Book()->GetActiveSheet()); })
            .Method("SaveAs",
                    [](B& b, const TOleArgs& a) {
                      a.Expect(1, 12);
                      b.Book()->SaveAs(a.GetStr(0));
                      return Variant();
                    })
            .Method("Save",
                    [](B& b, const TOleArgs&) {
                      b.Book()->Save();
                      return Variant();
                    })
            .Property(
                "Saved", [](B& b, const TOleArgs&) { return Variant(b.book_->GetSaved()); },
                [](B& b, const TOleArgs&, const Variant& v) { b.Book()->SetSaved(v.AsBoolean()); })
            .Method("Close",
                    [](B& b, const TOleArgs& a) {
                      a.Expect(0, 3);
                      if (a.BoolOr(0, false)) {
                        if (a.Has(1))
                          b.Book()->SaveAs(a.GetStr(1));
                        else
                          b.Book()->Save();
                      }
                      b.app_->CloseWorkbook(*b.Book());
                      return Variant();
                    })
            .Property("FullName", [](B& b, const TOleArgs&) { return Variant(b.book_->GetFullName()); })
            .Property("Name", [](B& b, const TOleArgs&) { return Variant(b.book_->GetName()); });
    return members;
  }

private:
  const BookPtr& Book() const {
    if (book_->GetClosed()) throw ESheetError("The workbook '" + book_->GetName() + "' has been closed");
    return book_;
  }

  BookPtr book_;
};

// ---- Workbooks ----

class TExcelWorkbooks : public TExcelObject {
public:
  using TExcelObject::TExcelObject;

protected:
  const TDispatchMembers& GetMembers() const override {
    using W = TExcelWorkbooks;
    static const TMembersOf<W> members =
        TMembersOf<W>()
            .Default("Item",
                     [](W& w, const TOleArgs& a) {
                       a.Expect(1, 1);
                       return MakeBook(w.app_, w.app_->WorkbookAt(a.GetInt(0)));
                     })
            .Property("Count", [](W& w, const TOleArgs&) { return Variant(w.app_->GetWorkbookCount()); })
            .Method("Add", [](W& w, const TOleArgs& a) {
              a.Expect(0, 1);
              return MakeBook(w.app_, w.app_->AddWorkbook());
            });
    return members;
  }
};

// ---- Application ----

class TExcelApplication : public TExcelObject {
public:
  TExcelApplication() : TExcelObject(std::make_shared<TApplicationModel>()) {}

protected:
  const TDispatchMembers& GetMembers() const override {
    using A = TExcelApplication;
    auto books = [](A& a, const TOleArgs& args) {
      Variant all(std::make_shared<TExcelWorkbooks>(a.app_));
      return args.GetCount() ? all.OleGet("Item", {args.GetAt(0)}) : all;
    };
    static const TMembersOf<A> members =
        TMembersOf<A>()
            .Property("Workbooks", books)
            .Property(
                "Visible", [](A& a, const TOleArgs&) { return Variant(a.app_->GetVisible()); },
                [](A& a, const TOleArgs&, const Variant& v) { a.app_->SetVisible(v.AsBoolean()); })
            .Property(
                "Caption", [](A& a, const TOleArgs&) { return Variant(a.app_->GetCaption()); },
                [](A& a, const TOleArgs&, const Variant& v) { a.app_->SetCaption(v.AsString()); })
            .Property(
                "DisplayAlerts", [](A& a, const TOleArgs&) { return Variant(a.app_->GetDisplayAlerts()); },
                [](A& a, const TOleArgs&, const Variant& v) { a.app_->SetDisplayAlerts(v.AsBoolean()); })
            .Property(
                "ScreenUpdating", [](A& a, const TOleArgs&) { return Variant(a.app_->GetScreenUpdating()); },
                [](A& a, const TOleArgs&, const Variant& v) { a.app_->SetScreenUpdating(v.AsBoolean()); })
            .Method("Quit",
                    [](A& a, const TOleArgs&) {
                      a.app_->Quit();
                      return Variant();
                    })
            .Property("ActiveWorkbook",
                      [](A& a, const TOleArgs&) { return MakeBook(a.app_, a.app_->GetActiveWorkbook()); })
            .Property("ActiveSheet", [](A& a, const TOleArgs&) {
              BookPtr book = a.app_->GetActiveWorkbook();
              return MakeSheet(a.app_, book ? book->GetActiveSheet() : nullptr);
            });
    return members;
  }
};

Variant MakeRange(const AppPtr& app, const SheetPtr& sheet, const TCellArea& area, TRangeKind kind) {
  return Variant(std::make_shared<TExcelRange>(app, sheet, area, kind));
}

// A missing workbook or sheet is Nothing, an empty dispatch reference.
Variant MakeSheet(const AppPtr& app, const SheetPtr& sheet) {
  if (!sheet) return Variant(std::shared_ptr<IDispatch>());
  return Variant(std::make_shared<TExcelWorksheet>(app, sheet));
}

Variant MakeBook(const AppPtr& app, const BookPtr& book) {
  if (!book) return Variant(std::shared_ptr<IDispatch>());
  return Variant(std::make_shared<TExcelWorkbook>(app, book));
}

}  // namespace

std::shared_ptr<IDispatch> CreateExcelApplication() { return std::make_shared<TExcelApplication>(); }
