#pragma once
// Writing the rows of a plain data grid into a new workbook of the spreadsheet application
// (driven through automation, late-bound, as "Excel.Application") and saving it.
//
// Rows travel in blocks of at most 1000 through one two-dimensional array each, so a large
// dataset costs one automation call per block rather than per cell. A sheet holds a heading row
// and at most 65535 data rows; the export then goes on in the next sheet. The headings are bold,
// the columns as wide as the fields' display widths (at most 255), and text fields' columns are
// formatted as text before their values arrive, so drawing numbers keep their leading zeros.

#include "platform/ole/ExcelModel.h"
#include "platform/vcl/DBGrids.h"

// The module's unit: it registers TDBGridToExcel for form descriptions when the program starts.
extern TUnit DBGrid2ExcelUnit;

inline constexpr const char* NoSpreadsheetText = "没有安装Excel！";
inline constexpr const char* CannotSaveText = "路径不存在或者文件不可写！";
inline constexpr const char* WorkbookNotOpenedText = "没有程序能打开导出的工作簿，文件保存在：\n";
inline constexpr const char* WorkbookNotWrittenText = "导出的工作簿无法写入文件，没有打开。";
inline constexpr const char* WorkbookNotShownCaption = "提示";

// Writes the rows of Grid's dataset (the grid's fields, in its order) into a new workbook, makes
// the spreadsheet application visible with it and saves it as FileName unless that is empty (a
// bare name lands in the spreadsheet application's folder). Answers the number of data rows
// written, 0 when the application cannot be started ("没有安装Excel！"). A refused save says
// "路径不存在或者文件不可写！" and leaves the workbook open. Every way out puts the dataset back
// on its row and lets its controls follow it again. A grid without an open dataset writes
// nothing and answers 0. When the desktop cannot open the workbook, the operator is told where
// its file is (TellWorkbooksNotShown).
Integer ExportDBGridToExcel(TCustomDBGrid* Grid, const String& FileName);

// An export whose workbook no program on the desktop opens would otherwise seem to do nothing:
// for each workbook NotShown collected, the operator is told the file it was written to
// (WorkbookNotOpenedText and the full name), or that none could be written.
void TellWorkbooksNotShown(const TWorkbooksNotShown& NotShown);

using TWorkBeginEvent = TEvent<void(TObject* Sender, const Integer AWorkCountMax)>;
using TWorkEvent = TEvent<void(TObject* Sender, const Integer AWorkCount)>;

// The export settings the screens place beside their grids. The export routine does not read
// them; they are kept as the stored forms give them.
class TDBGridToExcel : public TComponent {
  VCL_DECLARE_CLASS(TDBGridToExcel, TComponent)
public:
  explicit TDBGridToExcel(TComponent* AOwner) : TComponent(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);

  // Rows per block: a value above 5000 or below 100 is taken as 1000.
  Integer GetMAX_VAR_ONCE() const { return maxVarOnce_; }
  void SetMAX_VAR_ONCE(Integer Value);
  const String& GetFileName() const { return fileName_; }
  // Also keeps the name as a variant, as automation calls take it.
  void SetFileName(const String& Value);
  const Variant& GetFileNameVariant() const { return fileNameVariant_; }
  bool GetAllCountHead() const { return allCountHead_; }
  void SetAllCountHead(bool Value) { allCountHead_ = Value; }

  TWorkBeginEvent GetOnWorkBegin() const { return onWorkBegin_; }
  void SetOnWorkBegin(const TWorkBeginEvent& Value) { onWorkBegin_ = Value; }
  TWorkEvent GetOnWork() const { return onWork_; }
  void SetOnWork(const TWorkEvent& Value) { onWork_ = Value; }
  TNotifyEvent GetOnWorkEnd() const { return onWorkEnd_; }
  void SetOnWorkEnd(const TNotifyEvent& Value) { onWorkEnd_ = Value; }

private:
  TNotifyEvent onWorkEnd_;
  TWorkEvent onWork_;
  TWorkBeginEvent onWorkBegin_;
  Integer maxVarOnce_ = 1000;
  String fileName_;
  Variant fileNameVariant_;
  bool allCountHead_ = true;
};
