#pragma once
// The arrival query's grouped export "分组导出": the order lines of the chosen date range and
// filters written into a new workbook of the spreadsheet application (driven through automation,
// late-bound, as "Excel.Application"), one sheet per value of a grouping column (the company or
// the project) with a subtotal of 总价, and a summary sheet "综合" whose formulas point at each
// group's subtotal. The workbook is left open and visible; nothing is saved (the spreadsheet
// application keeps it in the documents folder for the desktop, and when no program opens it the
// operator is told where it is).
//
// A group value is bound as a parameter, never spliced into SQL. Lines whose grouping column is
// empty or has no value form one group, on the sheet "未知" + the column's name. A value that is
// no valid sheet name (more than 31 characters, or one of : \ / ? * [ ]) or that repeats once
// cleaned gets a cleaned, unique name, and an apostrophe in a name is doubled in the formulas.

#include <functional>
#include <vector>

#include "platform/data/ADODB.h"

inline constexpr const char* GroupedNoSpreadsheetText = "Excel没有安装！";
inline constexpr const char* GroupedNoSpreadsheetCaption = "提示信息";
inline constexpr const char* SummarySheetName = "综合";

// What the arrival query hands over.
struct TGroupedArrivals {
  String GroupColumn;  // "加工单位" or "项目名称"
  String Conditions;   // the filters of "查看", naming the parameters BindFilters binds
  std::function<void(TParameters* Params)> BindFilters;  // the filters' parameters and t1, t2
  String Caption;                                        // the spreadsheet application's caption
};

// Writes the workbook through the data module's ADO_remember_Find_Group_Export1 (the groups)
// and ADO_remember_Find_Group_Export2 (the lines of a group). Without the spreadsheet
// application it says "Excel没有安装！" and does nothing else. A grouping column other than the
// two raises an error before anything is written.
void ExportGroupedArrivals(const TGroupedArrivals& Export);

// The sheet name of a group value: the value, or "未知" + GroupColumn for an empty one; made a
// valid sheet name unlike any of Used (compared without regard to case), which it joins.
String GroupSheetName(const String& Value, const String& GroupColumn, std::vector<String>& Used);
// The summary's formula for a group's subtotal in row Row of sheet SheetName.
String SubtotalReference(const String& SheetName, Integer Row);
