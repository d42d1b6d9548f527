#pragma once
// The in-process spreadsheet application served under the ProgID "Excel.Application": the
// automation object model (Application, Workbooks, Workbook, Worksheets, Worksheet, Range, Font,
// Borders) over the workbook model of ExcelModel.h.
//
// Choices where the real program leaves room or would lose data:
// - An array assigned to a larger range fills only its own rows and columns; the rest of the
//   range keeps its contents (the real program writes #N/A there, which no caller wants).
// - Text written into a cell that is not text-formatted becomes a number or a date when it
//   reads as one, as in the real program, except identifiers: a leading zero ("007") or more
//   than 15 digits keep the text, so drawing and identity numbers are never cut.
// - Any sheet name is accepted; the saved file gets valid, unique names (see FileSheetNames).
// - A file is always written in the Office Open XML format; ".xls" becomes ".xlsx".
// - Whole-column RowHeight changes only the rows already in use.

#include <memory>

#include "platform/rtl/Dispatch.h"

inline constexpr const char* kExcelProgID = "Excel.Application";

// A new application object, invisible, without workbooks.
std::shared_ptr<IDispatch> CreateExcelApplication();
