#include "application/U_process_find.h"

#include "application/DBGrid2Excel.h"
#include "application/GridScreens.h"
#include "application/U_data.h"
#include "application/U_AppData.h"
#include "application/U_process_info.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassReport.h"

VCL_IMPLEMENT_CLASS(TF_process_find)

TF_process_find* F_process_find = nullptr;

namespace {

// Column widths of the list, in the order of its columns.
constexpr Integer kFindColumnWidths[] = {69, 96, 98, 40, 30, 50, 50, 110, 110, 28, 28, 38, 28, 38};

}  // namespace

void TF_process_find::DescribePublished(TPublishedInfo& P) {
  using F = TF_process_find;
  P.Field("DBGrid1", &F::DBGrid1);
  P.Field("ComboBox1", &F::ComboBox1);
  P.Field("Edit2", &F::Edit2);
  P.Field("DateTimePicker1", &F::DateTimePicker1);
  P.Field("DateTimePicker2", &F::DateTimePicker2);
  P.Field("BitBtn1", &F::BitBtn1);
  P.Field("BitBtn2", &F::BitBtn2);
  P.Field("BitBtn3", &F::BitBtn3);
  P.Field("BitBtn4", &F::BitBtn4);
  P.Field("BitBtn5", &F::BitBtn5);
  P.Field("BitBtn6", &F::BitBtn6);
  P.Field("BitBtn7", &F::BitBtn7);
  P.Field("BitBtn8", &F::BitBtn8);
  P.Field("BitBtn9", &F::BitBtn9);
  P.Field("BitBtn10", &F::BitBtn10);
  P.Field("PopupMenu1", &F::PopupMenu1);
  P.Field("N1", &F::N1);
  P.Field("N2", &F::N2);
  P.Field("qelDBDataset1", &F::qelDBDataset1);
  P.Field("qelReport1", &F::qelReport1);
  P.Method("FormShow", &F::FormShow);
  P.Method("BitBtn1Click", &F::BitBtn1Click);
  P.Method("BitBtn2Click", &F::BitBtn2Click);
  P.Method("BitBtn3Click", &F::BitBtn3Click);
  P.Method("BitBtn4Click", &F::BitBtn4Click);
  P.Method("BitBtn5Click", &F::BitBtn5Click);
  P.Method("BitBtn6Click", &F::BitBtn6Click);
  P.Method("BitBtn7Click", &F::BitBtn7Click);
  P.Method("BitBtn8Click", &F::BitBtn8Click);
  P.Method("BitBtn9Click", &F::BitBtn9Click);
  P.Method("BitBtn10Click", &F::BitBtn10Click);
  P.Method("DBGrid1DblClick", &F::DBGrid1DblClick);
  P.Method("Edit2KeyDown", &F::Edit2KeyDown);
  P.Method("N1Click", &F::N1Click);
  P.Method("N2Click", &F::N2Click);
  P.Method("DBGrid1DrawColumnCell", &F::DBGrid1DrawColumnCell);
}

void TF_process_find::FormShow(TObject* Sender) {
  for (Integer i = 0; i < DBGrid1->GetColumns()->GetCount() && i < Integer(std::size(kFindColumnWidths)); ++i)
    DBGrid1->GetColumns()->GetItem(i)->SetWidth(kFindColumnWidths[i]);
  SetTop(105);
  SetLeft(130);
  Word year, month, day;
  DecodeDate(Date(), year, month, day);
  DateTimePicker1->SetDate(EncodeDate(year, month, 1));
  DateTimePicker2->SetDate(EncodeDate(year, month, DaysInAMonth(year, month)));

  // Emptying the list empties the box too; the company typed stays as left.
  const String company = ComboBox1->GetText();
  TADOQuery* companies = DataModule1->ADO_company;
  OpenQuery(companies, "select * from 外协件加工单加工单位");
  ComboBox1->GetItems()->Clear();
  for (companies->First(); !companies->GetEof(); companies->Next())
    ComboBox1->GetItems()->Add(companies->FieldByName("加工单位")->GetAsString());
  ComboBox1->SetText(company);

  RunQuery({false, false, false, true});
  DataModule1->ADO_process_find->Last();
}

void TF_process_find::RunQuery(const TFilter& Filter) {
  if (Filter.Dates && DateOf(DateTimePicker2->GetDate()) < DateOf(DateTimePicker1->GetDate())) {
    Application->MessageBox(InvertedRangeText, Application->GetTitle(), MB_OK);
    return;
  }
  std::vector<String> conditions;
  if (Filter.Company) conditions.push_back("(加工单位 like '%'||:c||'%')");
  if (Filter.Drawing) conditions.push_back("(零件图号 like '%'||:d||'%')");
  // The end is the start of the day after the last, so the whole last day is in the range.
  if (Filter.Dates) conditions.push_back("(发货日期>=:t1 and 发货日期<:t2)");
  String sql = "select * from 外协件加工统计表";
  for (size_t i = 0; i < conditions.size(); ++i) sql += (i == 0 ? " where " : " and ") + conditions[i];
  // Without the order by number, the lines come in the database's own order, the order they were
  // saved in: said outright, as the search through the dispatch-date index gives them by date.
  sql += Filter.Ordered ? " order by 编号" : " order by 序号";

  TADOQuery* lines = DataModule1->ADO_process_find;
  lines->Close();
  lines->GetSQL()->SetText(sql);
  TParameters* params = lines->GetParameters();
  if (Filter.Company) params->ParamByName("c")->SetValue(Trim(ComboBox1->GetText()));
  if (Filter.Drawing) params->ParamByName("d")->SetValue(Trim(Edit2->GetText()));
  if (Filter.Dates) {
    params->ParamByName("t1")->SetValue(VarFromDateTime(DateOf(DateTimePicker1->GetDate())));
    params->ParamByName("t2")->SetValue(VarFromDateTime(DateOf(DateTimePicker2->GetDate()) + 1));
  }
  lines->Open();
}

void TF_process_find::BitBtn1Click(TObject*) { RunQuery({true, false, false, true}); }
void TF_process_find::BitBtn2Click(TObject*) { RunQuery({true, true, false, true}); }
void TF_process_find::BitBtn3Click(TObject*) { RunQuery({false, true, false, true}); }
void TF_process_find::BitBtn4Click(TObject*) { RunQuery({false, true, true, true}); }
// In the database's own order, as the list always came.
void TF_process_find::BitBtn5Click(TObject*) { RunQuery({false, false, true, false}); }
void TF_process_find::BitBtn6Click(TObject*) { RunQuery({true, false, true, true}); }
void TF_process_find::BitBtn7Click(TObject*) { RunQuery({true, true, true, true}); }
void TF_process_find::BitBtn8Click(TObject*) { RunQuery({false, false, false, true}); }

void TF_process_find::BitBtn9Click(TObject*) { CopyToOrder(); }

void TF_process_find::DBGrid1DblClick(TObject*) {
  if (BitBtn9->GetEnabled()) CopyToOrder();
}

void TF_process_find::CopyToOrder() {
  TADOQuery* lines = DataModule1->ADO_process_find;
  if (F_process_info && lines->GetActive() && !lines->IsEmpty()) F_process_info->AppendSummaryLine(lines);
  Close();
}

void TF_process_find::BitBtn10Click(TObject*) { Close(); }

void TF_process_find::Edit2KeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_RETURN) BitBtn3Click(Edit2);
}

void TF_process_find::DoCreate() {
  LoadScreenReport(this, qelReport1);
  TForm::DoCreate();
}

void TF_process_find::N1Click(TObject*) { ExportDBGridToExcel(DBGrid1, ProcessFindExportName); }

void TF_process_find::N2Click(TObject*) { qelReport1->ShowReport(true); }

void TF_process_find::DBGrid1DrawColumnCell(TObject*, const TRect& Rect, Integer DataCol, TColumn* Column,
                                            TGridDrawState State) {
  DBGrid1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
  DrawCellEdges(DBGrid1->GetCanvas(), Rect);
}

void TF_process_find::MouseWheelHandler(TMessage& Message) { MoveByWheel(DataModule1->ADO_process_find, Message); }
