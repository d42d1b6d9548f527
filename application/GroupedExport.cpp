#include "application/GroupedExport.h"

#include <algorithm>
#include <cstring>

#include "application/DBGrid2Excel.h"
#include "application/U_data.h"
#include "application/U_process_remember.h"
#include "platform/ole/ComObj.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr Integer kCentre = -4108;
constexpr Integer kContinuous = 1;
// A sheet name holds at most this many UTF-16 units.
constexpr size_t kSheetNameUnits = 31;
constexpr const char* kForbiddenInSheetNames = ":\\/?*[]";

struct TGroupColumn {
  const char* heading;
  const char* field;
  Integer width;
};
// The group sheets' columns A to T.
constexpr TGroupColumn kGroupColumns[] = {
    {"编号", "编号", 10},
    {"零件图号", "零件图号", 10},
    {"零件名称", "零件名称", 7},
    {"数量", "数量", 3},
    {"单位", "单位", 3},
    {"单价", "单价", 5},
    {"总价", "总价", 5},
    {"加工单位", "加工单位", 9},
    {"加工内容", "加工内容", 7},
    {"发货日期", "发货日期", 8},
    {"项目名称", "项目名称", 6},
    {"备注", "备注", 6},
    {"制表人", "制表人", 4},
    {"1st数量", "1st到货数量", 7},
    {"1st收日期", "1st到货时间", 8},
    {"2nd数量", "2nd到货数量", 7},
    {"2nd收日期", "2nd到货时间", 8},
    {"3rd数量", "3rd到货数量", 7},
    {"3rd收日期", "3rd到货时间", 8},
    {"剩余", "剩余累计", 5},
};
constexpr Integer kGroupColumnCount = Integer(std::size(kGroupColumns));
// The subtotal row of a group of n lines: five empty rows after the last.
constexpr Integer SubtotalRow(Integer Lines) { return Lines + 7; }

const char* const kGroupLinesSelect = "select * from 外协件加工统计表 where (not 制表人 is null) and ";

// At most Units UTF-16 units of Text, never splitting a character.
String CutToUnits(const String& Text, size_t Units) {
  String cut;
  size_t units = 0, pos = 0;
  while (pos < Text.size()) {
    const size_t start = pos;
    const char32_t ch = Utf8Next(Text, pos);
    units += ch > 0xFFFF ? 2 : 1;
    if (units > Units) break;
    cut.append(Text, start, pos - start);
  }
  return cut;
}

bool IsUsed(const String& Name, const std::vector<String>& Used) {
  return std::ranges::any_of(Used, [&](const String& used) { return AnsiSameText(used, Name); });
}

struct TGroup {
  String Value, SheetName;
  Integer Lines = 0;
};

class TGroupedExport {
public:
  TGroupedExport(const TGroupedArrivals& Export, Variant Book) : export_(Export), book_(std::move(Book)) {}

  void Write() {
    std::vector<String> used{SummarySheetName};
    for (const String& value : GroupValues()) {
      TGroup group{value, GroupSheetName(value, export_.GroupColumn, used)};
      Variant sheet = book_.OleGet("WorkSheets").OleCall("Add");
      sheet.OleSet("Name", {}, group.SheetName);
      group.Lines = WriteGroupSheet(sheet, value);
      groups_.push_back(group);
    }
    WriteSummary(book_.OleGet("WorkSheets").OleCall("Add"));
  }

private:
  // The distinct values of the grouping column, in its order; no value and an empty one are one.
  std::vector<String> GroupValues() {
    TADOQuery* groups = DataModule1->ADO_remember_Find_Group_Export1;
    const String& column = export_.GroupColumn;
    Open(groups,
         "select DISTINCT " + column + " from 外协件加工统计表 where (not 制表人 is null)" + export_.Conditions +
             ArrivalDateRange + " order by " + column,
         String());
    std::vector<String> values;
    for (groups->First(); !groups->GetEof(); groups->Next()) {
      const String value = groups->GetFields()[0]->GetAsString();
      if (values.empty() || values.back() != value) values.push_back(value);
    }
    groups->Close();
    return values;
  }

  void Open(TADOQuery* Query, const String& Sql, const String& GroupValue) {
    Query->Close();
    Query->GetSQL()->SetText(Sql);
    export_.BindFilters(Query->GetParameters());
    if (TParam* group = Query->GetParameters()->FindParam("g")) group->SetValue(GroupValue);
    Query->Open();
  }

  // Answers the number of lines written.
  Integer WriteGroupSheet(const Variant& Sheet, const String& Value) {
    const String& column = export_.GroupColumn;
    const String condition = Value.empty() ? "(" + column + " is null or " + column + "='')" : "(" + column + "=:g)";
    TADOQuery* lines = DataModule1->ADO_remember_Find_Group_Export2;
    Open(lines, kGroupLinesSelect + condition + export_.Conditions + ArrivalDateRange + " order by " + column, Value);

    Variant heading = Range(Sheet, "A1:T1");
    heading.OleSet("HorizontalAlignment", {}, kCentre);
    heading.OleSet("VerticalAlignment", {}, kCentre);
    for (Integer c = 1; c <= kGroupColumnCount; ++c) {
      Sheet.OleGet("Columns").OleGet("Item", {c}).OleSet("ColumnWidth", {}, kGroupColumns[c - 1].width);
      SetCell(Sheet, 1, c, kGroupColumns[c - 1].heading);
    }
    heading.OleGet("Font").OleSet("Name", {}, "宋体");
    heading.OleGet("Font").OleSet("Size", {}, 11);
    Range(Sheet, "A1:M1").OleGet("Font").OleSet("Bold", {}, true);

    Integer row = 2;
    for (lines->First(); !lines->GetEof(); lines->Next(), ++row)
      for (Integer c = 1; c <= kGroupColumnCount; ++c)
        SetCell(Sheet, row, c, lines->FieldByName(kGroupColumns[c - 1].field)->GetText());
    const Integer count = row - 2;
    lines->Close();
    if (count > 0) Range(Sheet, "A2:T" + IntToStr(row - 1)).OleGet("Font").OleSet("Size", {}, 10);

    const Integer s = SubtotalRow(count);
    const String r = IntToStr(s);
    Range(Sheet, "A" + r + ":F" + r).OleCall("Merge", {true});
    SetCell(Sheet, s, 1, "小  计");
    SetCell(Sheet, s, 7, "=SUM(G2:G" + IntToStr(s - 1) + ")");
    Range(Sheet, "H" + r + ":T" + r).OleCall("Merge", {true});
    Variant subtotal = Range(Sheet, "A" + r + ":T" + r);
    subtotal.OleGet("Font").OleSet("Size", {}, 9);
    subtotal.OleGet("Borders").OleSet("LineStyle", {}, kContinuous);
    return count;
  }

  void WriteSummary(const Variant& Sheet) {
    Sheet.OleSet("Name", {}, SummarySheetName);
    const Integer widths[] = {4, 20, 10};
    for (Integer c = 1; c <= 3; ++c)
      Sheet.OleGet("Columns").OleGet("Item", {c}).OleSet("ColumnWidth", {}, widths[c - 1]);
    SetCell(Sheet, 1, 1, "序号");
    SetCell(Sheet, 1, 2, export_.GroupColumn + "(汇总类型)");
    SetCell(Sheet, 1, 3, "总价");
    Integer row = 2;
    for (const TGroup& group : groups_) {
      SetCell(Sheet, row, 1, row - 1);
      SetCell(Sheet, row, 2, group.SheetName);
      SetCell(Sheet, row, 3, SubtotalReference(group.SheetName, SubtotalRow(group.Lines)));
      ++row;
    }
    Variant heading = Range(Sheet, "A1:C1");
    heading.OleGet("Font").OleSet("Size", {}, 11);
    heading.OleGet("Font").OleSet("Bold", {}, true);
    const Integer m = Integer(groups_.size()) + 5;
    const String last = IntToStr(m);
    Range(Sheet, "A2:C" + last).OleGet("Font").OleSet("Size", {}, 10);
    Range(Sheet, "A" + last + ":B" + last).OleCall("Merge", {true});
    SetCell(Sheet, m, 1, "合  计");
    SetCell(Sheet, m, 3, "=SUM(C2:C" + IntToStr(m - 1) + ")");
    Range(Sheet, "A1:C" + last).OleGet("Borders").OleSet("LineStyle", {}, kContinuous);
  }

  static Variant Range(const Variant& Sheet, const String& Address) { return Sheet.OleGet("Range", {Address}); }
  static void SetCell(const Variant& Sheet, Integer Row, Integer Col, const Variant& Value) {
    Sheet.OleGet("Cells").OleGet("Item", {Row, Col}).OleSet("Value", {}, Value);
  }

  const TGroupedArrivals& export_;
  Variant book_;
  std::vector<TGroup> groups_;
};

// The workbook, left visible; the spreadsheet application is released on the way out.
void WriteGroupedWorkbook(const TGroupedArrivals& Export) {
  Variant excel;
  try {
    excel = CreateOleObject("Excel.Application");
  } catch (const EOleError&) {
    Application->MessageBox(GroupedNoSpreadsheetText, GroupedNoSpreadsheetCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  excel.OleSet("Visible", {}, true);
  Variant books = excel.OleGet("WorkBooks");
  books.OleCall("Add");
  excel.OleSet("Caption", {}, Export.Caption);
  Variant book = books.OleGet("Item", {1});
  book.OleGet("WorkSheets").OleGet("Item", {1}).OleCall("Delete");
  book.OleGet("WorkSheets").OleGet("Item", {2}).OleCall("Delete");
  TGroupedExport(Export, book).Write();
}

}  // namespace

String GroupSheetName(const String& Value, const String& GroupColumn, std::vector<String>& Used) {
  String name = Value.empty() ? "未知" + GroupColumn : Value;
  for (char& ch : name)
    if (std::strchr(kForbiddenInSheetNames, ch)) ch = '_';
  const String base = name;
  name = CutToUnits(base, kSheetNameUnits);
  for (Integer n = 2; IsUsed(name, Used); ++n) {
    const String suffix = " (" + IntToStr(n) + ")";
    name = CutToUnits(base, kSheetNameUnits - suffix.size()) + suffix;
  }
  Used.push_back(name);
  return name;
}

String SubtotalReference(const String& SheetName, Integer Row) {
  return "='" + StringReplace(SheetName, "'", "''", {rfReplaceAll}) + "'!G" + IntToStr(Row);
}

void ExportGroupedArrivals(const TGroupedArrivals& Export) {
  if (Export.GroupColumn != "加工单位" && Export.GroupColumn != "项目名称")
    throw Exception("分组--汇总类型只能是加工单位或项目名称，不能是“" + Export.GroupColumn + "”");
  const TWorkbooksNotShown notShown;
  WriteGroupedWorkbook(Export);
  TellWorkbooksNotShown(notShown);
}
