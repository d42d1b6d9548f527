#include "application/U_process_remember.h"

#include "application/DBGrid2Excel.h"
#include "application/GridScreens.h"
#include "application/GroupedExport.h"
#include "application/U_AppData.h"
#include "application/U_Dresk_Velmora.h"
#include "application/U_data.h"
#include "application/U_load.h"
#include "controls/tabs/QorRegister.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassReport.h"

VCL_IMPLEMENT_CLASS(TF_process_remember)

TF_process_remember* F_process_remember = nullptr;

namespace {

// The first day of the quarter that holds Day.
TDateTime QuarterStart(TDateTime Day) {
  const Word month = MonthOf(Day);
  return EncodeDate(YearOf(Day), Word(month - (month - 1) % 3), 1);
}

TDateTime MonthEnd(Word Year, Word Month) { return EncodeDate(Year, Month, DaysInAMonth(Year, Month)); }

TDateRange QuarterOf(TDateTime Day) {
  const TDateTime start = QuarterStart(Day);
  const TDateTime lastMonth = IncMonth(start, 2);
  return {start, MonthEnd(YearOf(lastMonth), MonthOf(lastMonth))};
}

constexpr const char* kSavedLines = "(not 制表人='')";
constexpr const char* kSavedLinesOfQuery = "(not 制表人 is null)";

// Posted to the form when a line's write was refused: the list is read again.
constexpr UINT WM_SHOW_STORED_LINES = WM_USER + 1;

const char* const kArrivalQuantity[] = {"1st到货数量", "2nd到货数量", "3rd到货数量"};
const char* const kArrivalDate[] = {"1st到货时间", "2nd到货时间", "3rd到货时间"};

}  // namespace

TDateRange DatePresetRange(TDatePreset Preset, TDateTime Now) {
  const TDateTime today = DateOf(Now);
  const Word year = YearOf(today), month = MonthOf(today);
  switch (Preset) {
    case dpThisMonth: return {EncodeDate(year, month, 1), MonthEnd(year, month)};
    case dpLastMonth: {
      const TDateTime end = today - DayOf(today);
      return {EncodeDate(YearOf(end), MonthOf(end), 1), end};
    }
    case dpThisQuarter: return QuarterOf(today);
    case dpLastQuarter: return QuarterOf(IncMonth(today, -3));
    case dpThisYear: return {EncodeDate(year, 1, 1), EncodeDate(year, 12, 31)};
    case dpLastYear: return {EncodeDate(Word(year - 1), 1, 1), EncodeDate(Word(year - 1), 12, 31)};
    case dpMonthToDate: return {EncodeDate(year, month, 1), Now};
  }
  return {today, today};
}

// Once more arrived than was sent, no arrival menu offers anything.
bool CanUseFirstArrival(const TArrivalLine& Line) { return Line.Arrived <= Line.Quantity; }

bool CanUseSecondArrival(const TArrivalLine& Line) {
  return Line.First != Line.Quantity && Line.Arrived <= Line.Quantity && Line.First != 0;
}

bool CanUseThirdArrival(const TArrivalLine& Line) {
  return Line.First + Line.Second != Line.Quantity && Line.Arrived <= Line.Quantity && Line.First != 0 &&
         Line.Second != 0;
}

// The description names the grid's and the tab controls' classes, which the reader must know first.
TF_process_remember::TF_process_remember(TComponent* AOwner) : TForm(AOwner) {
  RegisterDBGridWubClasses();
  RegisterTabControlsClasses();
  StartScreenReports();
}

void TF_process_remember::DoCreate() {
  LoadScreenReport(this, qelReport1);
  TForm::DoCreate();
}

TF_process_remember::~TF_process_remember() {
  if (F_process_remember == this) F_process_remember = nullptr;
  if (!DataModule1) return;
  TADOQuery* lines = DataModule1->ADO_remember_find;
  if (lines->GetOnPostError().GetData() == this) lines->SetOnPostError(nullptr);
  if (lines->GetOnDeleteError().GetData() == this) lines->SetOnDeleteError(nullptr);
  if (lines->GetAfterDelete().GetData() == this) lines->SetAfterDelete(nullptr);
}

void TF_process_remember::DescribePublished(TPublishedInfo& P) {
  using F = TF_process_remember;
  P.Field("Panel1", &F::Panel1);
  P.Field("Panel2", &F::Panel2);
  P.Field("CheckBox1", &F::CheckBox1);
  P.Field("Edit1", &F::Edit1);
  P.Field("CheckBox2", &F::CheckBox2);
  P.Field("ComboBox1", &F::ComboBox1);
  P.Field("CheckBox3", &F::CheckBox3);
  P.Field("DateTimePicker1", &F::DateTimePicker1);
  P.Field("DateTimePicker2", &F::DateTimePicker2);
  P.Field("QorButton2", &F::QorButton2);
  P.Field("BitBtn7", &F::BitBtn7);
  P.Field("BitBtn9", &F::BitBtn9);
  P.Field("ComboBox2", &F::ComboBox2);
  P.Field("QorSeparator1", &F::QorSeparator1);
  P.Field("BitBtn5", &F::BitBtn5);
  P.Field("BitBtn6", &F::BitBtn6);
  P.Field("BitBtn2", &F::BitBtn2);
  P.Field("BitBtn1", &F::BitBtn1);
  P.Field("Label1", &F::Label1);
  P.Field("Label3", &F::Label3);
  P.Field("Label4", &F::Label4);
  P.Field("DBGridWub1", &F::DBGridWub1);
  P.Field("DBGrid2", &F::DBGrid2);
  P.Field("qelDBDataset1", &F::qelDBDataset1);
  P.Field("qelReport1", &F::qelReport1);
  P.Field("PopupMenu1", &F::PopupMenu1);
  P.Field("N1", &F::N1);
  P.Field("PopupMenu2", &F::PopupMenu2);
  P.Field("N4", &F::N4);
  P.Field("N5", &F::N5);
  P.Field("PopupMenu3", &F::PopupMenu3);
  P.Field("N7", &F::N7);
  P.Field("N10", &F::N10);
  P.Field("PopupMenu4", &F::PopupMenu4);
  P.Field("N8", &F::N8);
  P.Field("N11", &F::N11);
  P.Field("PopupMenu6", &F::PopupMenu6);
  P.Field("MenuItem1", &F::MenuItem1);
  P.Field("MenuItem2", &F::MenuItem2);
  P.Field("MenuItem4", &F::MenuItem4);
  P.Field("MenuItem5", &F::MenuItem5);
  P.Field("MenuItem7", &F::MenuItem7);
  P.Field("MenuItem8", &F::MenuItem8);
  P.Field("MenuItem10", &F::MenuItem10);
  P.Method("FormShow", &F::FormShow);
  P.Method("BitBtn7Click", &F::BitBtn7Click);
  P.Method("Edit1KeyDown", &F::Edit1KeyDown);
  P.Method("BitBtn9Click", &F::BitBtn9Click);
  P.Method("BitBtn5Click", &F::BitBtn5Click);
  P.Method("BitBtn6Click", &F::BitBtn6Click);
  P.Method("BitBtn2Click", &F::BitBtn2Click);
  P.Method("BitBtn1Click", &F::BitBtn1Click);
  P.Method("QorButton2Click", &F::QorButton2Click);
  P.Method("MenuItem1Click", &F::MenuItem1Click);
  P.Method("MenuItem2Click", &F::MenuItem2Click);
  P.Method("MenuItem4Click", &F::MenuItem4Click);
  P.Method("MenuItem5Click", &F::MenuItem5Click);
  P.Method("MenuItem7Click", &F::MenuItem7Click);
  P.Method("MenuItem8Click", &F::MenuItem8Click);
  P.Method("MenuItem10Click", &F::MenuItem10Click);
  P.Method("PopupMenu2Popup", &F::PopupMenu2Popup);
  P.Method("PopupMenu3Popup", &F::PopupMenu3Popup);
  P.Method("PopupMenu4Popup", &F::PopupMenu4Popup);
  P.Method("N4Click", &F::N4Click);
  P.Method("N7Click", &F::N7Click);
  P.Method("N8Click", &F::N8Click);
  P.Method("N5Click", &F::N5Click);
  P.Method("N10Click", &F::N10Click);
  P.Method("N11Click", &F::N11Click);
  P.Method("N1Click", &F::N1Click);
  P.Method("DBGridWub1MouseDown", &F::DBGridWub1MouseDown);
  P.Method("DBGridWub1DrawColumnCell", &F::DBGridWub1DrawColumnCell);
}

// ---- showing and querying ----

void TF_process_remember::FormShow(TObject*) {
  if (F_main) {
    SetTop(102);
    SetLeft(F_main->GetLeft());
    SetWidth(F_main->GetWidth());
    SetHeight(F_main->Image1->GetHeight() - 70);
    Label1->SetLeft(F_main->GetWidth() / 2 - 100);
    DBGridWub1->SetWidth(GetClientWidth() - 2 * DBGridWub1->GetLeft());
    DBGridWub1->SetHeight(Panel2->GetHeight() - 80);
    Label4->SetTop(DBGridWub1->GetHeight() + 60);
  }
  // The list is this form's while it shows.
  TADOQuery* lines = DataModule1->ADO_remember_find;
  lines->SetOnPostError(TDataSetErrorEvent::Bind<&TF_process_remember::LinesWriteRefused>(this));
  lines->SetOnDeleteError(TDataSetErrorEvent::Bind<&TF_process_remember::LinesWriteRefused>(this));
  lines->SetAfterDelete(TDataSetNotifyEvent::Bind<&TF_process_remember::LineDeleted>(this));
  // A line another showing left in edit state is saved, not dropped with the query it is in.
  PostPendingChanges();
  SetLastThreeMonths();
  // A database that can only be read is shown as it is.
  if (!IsDatabaseReadOnly())
    DataModule1->ADOConnection1->Execute("update 外协件加工统计表 set 到货状况='否' where 到货状况 is null");
  RunQuery(kSavedLines, "");

  TADOQuery* companies = DataModule1->ADO_company;
  OpenQuery(companies, "select * from 外协件加工单加工单位");
  ComboBox1->GetItems()->Clear();
  for (companies->First(); !companies->GetEof(); companies->Next())
    ComboBox1->GetItems()->Add(companies->FieldByName("加工单位")->GetAsString());

  if (!CanChangeData()) RefuseDataChanges();
}

void TF_process_remember::RefuseDataChanges() {
  DBGridWub1->SetReadOnly(true);
  DBGridWub1->SetEnabled(false);
  BitBtn9->SetEnabled(false);
}

void TF_process_remember::SetLastThreeMonths() {
  const TDateTime now = Now();
  DateTimePicker1->SetDate(DateOf(IncMonth(now, -3)));
  DateTimePicker2->SetDate(DateOf(now));
}

String TF_process_remember::FilterConditions() const {
  String conditions;
  if (CheckBox1->GetChecked()) conditions += "and(零件图号 like '%'||:d||'%')";
  if (CheckBox2->GetChecked()) conditions += "and(加工单位 like '%'||:c||'%')";
  if (CheckBox3->GetChecked()) conditions += "and(两清状况=0)";
  return conditions;
}

void TF_process_remember::BindFilters(TParameters* Params) const {
  if (TParam* drawing = Params->FindParam("d")) drawing->SetValue(Trim(Edit1->GetText()));
  if (TParam* company = Params->FindParam("c")) company->SetValue(Trim(ComboBox1->GetText()));
  Params->ParamByName("t1")->SetValue(VarFromDateTime(DateOf(DateTimePicker1->GetDate())));
  Params->ParamByName("t2")->SetValue(VarFromDateTime(DateOf(DateTimePicker2->GetDate()) + 1));
}

void TF_process_remember::RunQuery(const String& SavedLines, const String& Conditions) {
  TADOQuery* lines = DataModule1->ADO_remember_find;
  lines->Close();
  lines->GetSQL()->SetText("select * from 外协件加工统计表 where " + SavedLines + Conditions + ArrivalDateRange +
                           "  order by 编号,序号");
  BindFilters(lines->GetParameters());
  lines->Open();
  ShowLineCount();
  lines->Last();
}

void TF_process_remember::ShowLineCount() {
  Label3->SetCaption("共 " + IntToStr(DataModule1->ADO_remember_find->GetRecordCount()) + " 条记录");
}

void TF_process_remember::LineDeleted(TDataSet*) { ShowLineCount(); }

void TF_process_remember::PostPendingChanges() {
  TADOQuery* lines = DataModule1->ADO_remember_find;
  if (lines->GetActive()) lines->CheckBrowseMode();
}

void TF_process_remember::BitBtn7Click(TObject*) {
  PostPendingChanges();
  RunQuery(kSavedLinesOfQuery, FilterConditions());
}

void TF_process_remember::Edit1KeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_RETURN) BitBtn7Click(Edit1);
}

void TF_process_remember::BitBtn9Click(TObject*) {
  PostPendingChanges();
  SetLastThreeMonths();
  ComboBox2->SetText("加工单位");
  CheckBox1->SetChecked(false);
  CheckBox2->SetChecked(false);
  CheckBox3->SetChecked(false);
  ComboBox1->SetText("");
  Edit1->SetText("");
  RunQuery(kSavedLines, "");
}

void TF_process_remember::BitBtn5Click(TObject*) {
  PostPendingChanges();
  if (DataModule1->ADO_remember_find->IsEmpty())
    Application->MessageBox(RememberEmptyPrintText, RememberErrorCaption, MB_ICONERROR);
  else
    qelReport1->ShowReport(true);
}

void TF_process_remember::BitBtn6Click(TObject*) {
  PostPendingChanges();
  ExportDBGridToExcel(DBGrid2, ProcessRememberExportName);
}

void TF_process_remember::BitBtn2Click(TObject*) {
  PostPendingChanges();
  ExportGroupedArrivals(
      {Trim(ComboBox2->GetText()), FilterConditions(), [this](TParameters* Params) { BindFilters(Params); },
       DateToStr(DateTimePicker1->GetDate()) + "至" + DateToStr(DateTimePicker2->GetDate()) + "外协加工统计表"});
}

void TF_process_remember::BitBtn1Click(TObject*) { Close(); }

bool TF_process_remember::CloseQuery() {
  PostPendingChanges();
  return TForm::CloseQuery();
}

void TF_process_remember::LinesWriteRefused(TDataSet*, EDatabaseError* E, TDataAction&) {
  if (dynamic_cast<EDatabaseRowChanged*>(E) && HandleAllocated()) PostMessage(GetHandle(), WM_SHOW_STORED_LINES);
}

void TF_process_remember::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SHOW_STORED_LINES)
    ShowStoredLines();
  else
    TForm::WndProc(Message);
}

void TF_process_remember::ShowStoredLines() {
  TADOQuery* lines = DataModule1->ADO_remember_find;
  if (!lines->GetActive()) return;
  const Integer at = lines->GetRecNo();
  lines->Cancel();
  lines->Requery();
  ShowLineCount();
  if (at >= 1 && at <= lines->GetRecordCount())
    lines->SetRecNo(at);
  else
    lines->Last();
}

void TF_process_remember::MouseWheelHandler(TMessage& Message) { MoveByWheel(DataModule1->ADO_remember_find, Message); }

// ---- date presets ----

void TF_process_remember::QorButton2Click(TObject*) {
  TPoint at;
  GetCursorPos(&at);
  PopupMenu6->Popup(at.X, at.Y);
}

void TF_process_remember::ApplyPreset(TDatePreset Preset) {
  const TDateRange range = DatePresetRange(Preset, Now());
  DateTimePicker1->SetDate(DateOf(range.From));
  DateTimePicker2->SetDate(DateOf(range.To));
}

void TF_process_remember::MenuItem1Click(TObject*) { ApplyPreset(dpThisMonth); }
void TF_process_remember::MenuItem2Click(TObject*) { ApplyPreset(dpLastMonth); }
void TF_process_remember::MenuItem4Click(TObject*) { ApplyPreset(dpThisQuarter); }
void TF_process_remember::MenuItem5Click(TObject*) { ApplyPreset(dpLastQuarter); }
void TF_process_remember::MenuItem7Click(TObject*) { ApplyPreset(dpThisYear); }
void TF_process_remember::MenuItem8Click(TObject*) { ApplyPreset(dpLastYear); }
void TF_process_remember::MenuItem10Click(TObject*) { ApplyPreset(dpMonthToDate); }

// ---- arrivals ----

TArrivalLine TF_process_remember::CurrentLine() const {
  TADOQuery* lines = DataModule1->ADO_remember_find;
  return {QuantityOf(lines, "数量"), QuantityOf(lines, "1st到货数量"), QuantityOf(lines, "2nd到货数量"),
          QuantityOf(lines, "累计到货数量")};
}

void TF_process_remember::EnableArrivalMenu(TMenuItem* Arrive, TMenuItem* Cancel, bool (*Rule)(const TArrivalLine&)) {
  const bool enabled = !DataModule1->ADO_remember_find->IsEmpty() && Rule(CurrentLine());
  Arrive->SetEnabled(enabled);
  Cancel->SetEnabled(enabled);
}

void TF_process_remember::PopupMenu2Popup(TObject*) { EnableArrivalMenu(N4, N5, CanUseFirstArrival); }
void TF_process_remember::PopupMenu3Popup(TObject*) { EnableArrivalMenu(N7, N10, CanUseSecondArrival); }
void TF_process_remember::PopupMenu4Popup(TObject*) { EnableArrivalMenu(N8, N11, CanUseThirdArrival); }

// Each quantity written runs the data module's arrival rule, which sets the line's totals and
// states; the post at the end writes them with the quantities and the date, in one transaction.
void TF_process_remember::RecordFullArrival(int Index) {
  TADOQuery* lines = DataModule1->ADO_remember_find;
  if (lines->IsEmpty()) return;
  RequireDataChangeRole();
  const TArrivalLine line = CurrentLine();
  lines->Edit();
  for (int later = Index; later < 3; ++later) lines->FieldByName(kArrivalQuantity[later])->SetAsFloat(0);
  double before = 0;
  if (Index > 1) before += line.First;
  if (Index > 2) before += line.Second;
  lines->FieldByName(kArrivalQuantity[Index - 1])->SetAsFloat(line.Quantity - before);
  lines->FieldByName(kArrivalDate[Index - 1])->SetAsDateTime(Date());
  lines->Post();
}

void TF_process_remember::CancelArrival(int Index) {
  TADOQuery* lines = DataModule1->ADO_remember_find;
  if (lines->IsEmpty()) return;
  RequireDataChangeRole();
  lines->Edit();
  lines->FieldByName(kArrivalQuantity[Index - 1])->SetAsFloat(0);
  lines->FieldByName(kArrivalDate[Index - 1])->Clear();
  lines->Post();
}

void TF_process_remember::N4Click(TObject*) { RecordFullArrival(1); }
void TF_process_remember::N7Click(TObject*) { RecordFullArrival(2); }
void TF_process_remember::N8Click(TObject*) { RecordFullArrival(3); }
void TF_process_remember::N5Click(TObject*) { CancelArrival(1); }
void TF_process_remember::N10Click(TObject*) { CancelArrival(2); }
void TF_process_remember::N11Click(TObject*) { CancelArrival(3); }

void TF_process_remember::N1Click(TObject*) {
  TADOQuery* lines = DataModule1->ADO_remember_find;
  if (lines->IsEmpty()) {
    Application->MessageBox(RememberEmptyDeleteText, RememberErrorCaption, MB_OK | MB_ICONERROR);
    return;
  }
  RequireDataChangeRole();
  if (Application->MessageBox(RememberDeleteQuestion, "提示", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
    lines->Delete();
}

// ---- the grid ----

void TF_process_remember::DBGridWub1MouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
  SwitchEditingByColumn(DBGridWub1, X, Y, FirstArrivalGridColumn);
}

void TF_process_remember::DBGridWub1DrawColumnCell(TObject*, const TRect& Rect, Integer DataCol, TColumnWub* Column,
                                                   TGridDrawState State) {
  TADOQuery* lines = DataModule1->ADO_remember_find;
  TCanvas* canvas = DBGridWub1->GetCanvas();
  if (lines->FieldByName("两清状况")->GetAsBoolean())
    UseLineColour(canvas, SettledColor);
  else if (lines->FieldByName("到货状况")->GetAsString() == "是")
    UseLineColour(canvas, PartlyArrivedColor);
  DBGridWub1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
  DrawCellEdges(canvas, Rect, clRed);
}
