#include "application/U_process_in_products.h"

#include "application/DBGrid2Excel.h"
#include "application/GridScreens.h"
#include "application/U_data.h"
#include "application/U_load.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassReport.h"

VCL_IMPLEMENT_CLASS(TF_process_in_products)

TF_process_in_products* F_process_in_products = nullptr;

// The description names the grid's classes, which the reader must know first.
TF_process_in_products::TF_process_in_products(TComponent* AOwner) : TForm(AOwner) {
  RegisterDBGridWubClasses();
  StartScreenReports();
}

void TF_process_in_products::DoCreate() {
  LoadScreenReport(this, qelReport1);
  TForm::DoCreate();
}

TF_process_in_products::~TF_process_in_products() {
  if (F_process_in_products == this) F_process_in_products = nullptr;
}

void TF_process_in_products::DescribePublished(TPublishedInfo& P) {
  using F = TF_process_in_products;
  P.Field("Label1", &F::Label1);
  P.Field("Label2", &F::Label2);
  P.Field("Label3", &F::Label3);
  P.Field("DBGridWub1", &F::DBGridWub1);
  P.Field("DBGrid1", &F::DBGrid1);
  P.Field("BitBtn1", &F::BitBtn1);
  P.Field("BitBtn2", &F::BitBtn2);
  P.Field("BitBtn3", &F::BitBtn3);
  P.Field("qelDBDataset1", &F::qelDBDataset1);
  P.Field("qelReport1", &F::qelReport1);
  P.Method("FormShow", &F::FormShow);
  P.Method("BitBtn1Click", &F::BitBtn1Click);
  P.Method("BitBtn2Click", &F::BitBtn2Click);
  P.Method("BitBtn3Click", &F::BitBtn3Click);
  P.Method("DBGridWub1MouseDown", &F::DBGridWub1MouseDown);
  P.Method("DBGridWub1DrawColumnCell", &F::DBGridWub1DrawColumnCell);
}

// Every planned total is recomputed from the outstanding quantity, which arrivals recorded since
// the last showing may have changed, and written back in one transaction: all or, when a line
// cannot be written, none (the error goes on to the application's error box). A database that
// can only be read shows the totals it holds.
void TF_process_in_products::FormShow(TObject*) {
  SetTop(105);
  SetLeft(130);
  TADOQuery* lines = DataModule1->ADO_process_in_products;
  lines->Close();
  lines->GetSQL()->SetText(
      "select * from 外协件加工统计表 where  (两清状况=false) and (not 制表人='') order by 编号,序号");
  lines->Open();
  if (!IsDatabaseReadOnly()) {
    TADOConnection* connection = DataModule1->ADOConnection1;
    lines->DisableControls();
    auto enable = Finally([&] { lines->EnableControls(); });
    connection->BeginTrans();
    auto rollBack = OnFailure([&] {
      lines->Cancel();
      connection->RollbackTrans();
    });
    for (lines->First(); !lines->GetEof(); lines->Next()) UpdatePlannedTotal(lines);
    connection->CommitTrans();
  }
  Label2->SetCaption("共 " + IntToStr(lines->GetRecordCount()) + " 条记录");
}

// A planned price typed but not yet left is stored first, as moving to another line stores it:
// the list is printed, exported or closed with every price the operator typed.
void TF_process_in_products::PostPlannedPrice() {
  TADOQuery* lines = DataModule1->ADO_process_in_products;
  if (lines->GetActive()) lines->CheckBrowseMode();
}

bool TF_process_in_products::CloseQuery() {
  PostPlannedPrice();
  return TForm::CloseQuery();
}

void TF_process_in_products::BitBtn1Click(TObject*) {
  PostPlannedPrice();
  qelReport1->ShowReport(true);
}

void TF_process_in_products::BitBtn2Click(TObject*) {
  PostPlannedPrice();
  ExportDBGridToExcel(DBGrid1, ProcessInProductsExportName);
}

void TF_process_in_products::BitBtn3Click(TObject*) { Close(); }

void TF_process_in_products::DBGridWub1MouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
  SwitchEditingByColumn(DBGridWub1, X, Y, FirstPlannedPriceGridColumn);
}

// The first column holds no field: the form writes the line's number into it.
void TF_process_in_products::DBGridWub1DrawColumnCell(TObject*, const TRect& Rect, Integer DataCol, TColumnWub* Column,
                                                      TGridDrawState State) {
  TADOQuery* lines = DataModule1->ADO_process_in_products;
  TCanvas* canvas = DBGridWub1->GetCanvas();
  if (lines->FieldByName("到货状况")->GetAsString() == "是") UseLineColour(canvas, PartlyArrivedColor);
  DBGridWub1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
  DrawCellEdges(canvas, Rect, clRed);
  if (DataCol != 0) return;
  canvas->FillRect(Rect);
  const Integer number = lines->GetRecNo();
  if (number != -1) canvas->TextOut(Rect.Left + 2, Rect.Top + 2, IntToStr(number));
}
