#include "application/DBGrid2Excel.h"

#include <algorithm>
#include <vector>

#include "platform/classes/PublishedDescription.h"
#include "platform/classes/TypInfo.h"
#include "platform/ole/ComObj.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TDBGridToExcel)

constinit TUnit DBGrid2ExcelUnit("DBGrid2Excel", {&ClassesUnit}, [] { RegisterClass(TDBGridToExcel::StaticClass()); });

namespace {

// Registered wherever the module is linked, so that form descriptions can name the component.
[[maybe_unused]] const TUnitAtStartUp gDBGrid2ExcelAtStartUp(DBGrid2ExcelUnit);

constexpr Integer kRowsPerBlock = 1000;
// A sheet's rows, the heading row included.
constexpr Integer kSheetRows = 65536;

bool IsTextField(const TField* Field) {
  return Field->GetDataType() == ftString || Field->GetDataType() == ftWideString;
}

// The state of one export: where the rows go and how far it got.
class TGridExport {
public:
  TGridExport(TCustomDBGrid* Grid, TDataSet* DataSet, Variant Book)
      : grid_(Grid), dataSet_(DataSet), book_(std::move(Book)), fields_(Grid->GetFieldCount()) {}

  // Writes every row from the dataset's current one on; answers the number written.
  Integer WriteRows() {
    const Integer block = std::min(dataSet_->GetRecordCount(), kRowsPerBlock);
    Variant rows = VarArrayCreate({1, std::max(block, 1), 1, std::max(fields_, 1)}, varVariant);
    while (!dataSet_->GetEof()) {
      if (rowCounter_ == 0 || rowCounter_ > kSheetRows) StartSheet();
      const Integer used = FillBlock(rows, block);
      Variant cells = sheet_.OleGet("Cells");
      Variant from = cells.OleGet("Item", {rowCounter_ - used, 1});
      Variant to = cells.OleGet("Item", {rowCounter_ - 1, fields_});
      sheet_.OleGet("Range", {from, to}).OleSet("Value", {}, rows);
      if (rowCounter_ > kSheetRows) SelectTopLeft(sheet_);
    }
    return written_;
  }

  static void SelectTopLeft(const Variant& Sheet) {
    Sheet.OleCall("Select");
    Sheet.OleGet("Cells").OleGet("Item", {1, 1}).OleCall("Select");
  }

private:
  // The next sheet, with the headings in its first row.
  void StartSheet() {
    Variant sheets = book_.OleGet("WorkSheets");
    sheet_ = sheetNumber_ > sheets.OleGet("Count").AsInteger() ? sheets.OleCall("Add", {Unassigned(), sheet_})
                                                               : sheets.OleGet("Item", {sheetNumber_});
    ++sheetNumber_;
    for (Integer i = 1; i <= fields_; ++i) {
      TField* field = grid_->GetFields(i - 1);
      Variant cell = sheet_.OleGet("Cells").OleGet("Item", {1, i});
      cell.OleSet("Value", {}, field->GetDisplayName());
      cell.OleGet("Font").OleSet("Bold", {}, true);
      Variant column = sheet_.OleGet("Columns").OleGet("Item", {i});
      column.OleSet("ColumnWidth", {}, std::min(field->GetDisplayWidth(), 255));
      if (IsTextField(field)) column.OleSet("NumberFormatLocal", {}, "@");
    }
    rowCounter_ = 2;
  }

  // Puts the next rows into the array, up to a block, the sheet's end or the dataset's; answers
  // how many. The grid's fields are found once per block, not once per cell (the grid finds a
  // field by its column's name), and again after the screens repainted between blocks.
  Integer FillBlock(Variant& Rows, Integer Block) {
    std::vector<TField*> fields;
    for (Integer i = 0; i < fields_; ++i) fields.push_back(grid_->GetFields(i));
    Integer row = 1;
    while (!dataSet_->GetEof() && rowCounter_ <= kSheetRows) {
      for (Integer i = 1; i <= fields_; ++i) Rows.PutElement({row, i}, fields[size_t(i - 1)]->GetAsString());
      ++rowCounter_, ++row, ++written_;
      dataSet_->Next();
      if (row > Block) {
        // Let the screens repaint between blocks.
        Application->ProcessMessages();
        break;
      }
    }
    return row - 1;
  }

  TCustomDBGrid* grid_;
  TDataSet* dataSet_;
  Variant book_, sheet_;
  const Integer fields_;
  Integer sheetNumber_ = 1, rowCounter_ = 0, written_ = 0;
};

void ShowError(const char* Text) { Application->MessageBox(Text, "错误", MB_OK | MB_ICONERROR); }

}  // namespace

namespace {

// The export of an open dataset; the spreadsheet application is released on the way out.
Integer WriteWorkbook(TCustomDBGrid* Grid, TDataSet* DataSet, const String& FileName) {
  const TBookmark position = DataSet->GetRecordCount() > 0 ? DataSet->GetBookmark() : TBookmark();
  DataSet->DisableControls();
  auto restore = Finally([&] {
    if (!position.empty()) DataSet->GotoBookmark(position);
    DataSet->EnableControls();
  });
  DataSet->First();

  Variant excel;
  try {
    excel = CreateOleObject("Excel.Application");
  } catch (const EOleError&) {
    ShowError(NoSpreadsheetText);
    return 0;
  }
  Variant book = excel.OleGet("WorkBooks").OleCall("Add");
  excel.OleSet("Visible", {}, false);

  const Integer written = TGridExport(Grid, DataSet, book).WriteRows();

  TGridExport::SelectTopLeft(book.OleGet("WorkSheets").OleGet("Item", {1}));
  excel.OleSet("Visible", {}, true);
  if (!FileName.empty()) {
    try {
      book.OleCall("SaveAs", {FileName});
    } catch (const EOleError&) {
      ShowError(CannotSaveText);
    }
  }
  book.OleSet("Saved", {}, true);
  return written;
}

}  // namespace

Integer ExportDBGridToExcel(TCustomDBGrid* Grid, const String& FileName) {
  TDataSource* source = Grid->GetDataSource();
  TDataSet* dataSet = source ? source->GetDataSet() : nullptr;
  if (!dataSet || !dataSet->GetActive()) return 0;  // no rows to write, and no workbook
  const TWorkbooksNotShown notShown;
  const Integer written = WriteWorkbook(Grid, dataSet, FileName);
  TellWorkbooksNotShown(notShown);
  return written;
}

void TellWorkbooksNotShown(const TWorkbooksNotShown& NotShown) {
  for (const TWorkbooksNotShown::TWorkbook& book : NotShown.GetWorkbooks())
    Application->MessageBox(book.Path.empty() ? String(WorkbookNotWrittenText) : WorkbookNotOpenedText + book.Path,
                            WorkbookNotShownCaption, MB_OK | MB_ICONWARNING);
}

void TDBGridToExcel::DescribePublished(TPublishedInfo& P) {
  P.Property("MAX_VAR_ONCE", &TDBGridToExcel::GetMAX_VAR_ONCE, &TDBGridToExcel::SetMAX_VAR_ONCE).Default(1000);
  P.Property("FileName", &TDBGridToExcel::GetFileName, &TDBGridToExcel::SetFileName);
  P.Property("AllCountHead", &TDBGridToExcel::GetAllCountHead, &TDBGridToExcel::SetAllCountHead).Default(true);
  P.Event("OnWorkBegin", &TDBGridToExcel::GetOnWorkBegin, &TDBGridToExcel::SetOnWorkBegin);
  P.Event("OnWork", &TDBGridToExcel::GetOnWork, &TDBGridToExcel::SetOnWork);
  P.Event("OnWorkEnd", &TDBGridToExcel::GetOnWorkEnd, &TDBGridToExcel::SetOnWorkEnd);
}

void TDBGridToExcel::SetMAX_VAR_ONCE(Integer Value) { maxVarOnce_ = Value > 5000 || Value < 100 ? 1000 : Value; }

void TDBGridToExcel::SetFileName(const String& Value) {
  fileName_ = Value;
  fileNameVariant_ = Value;
}
