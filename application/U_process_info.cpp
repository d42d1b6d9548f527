#include "application/U_process_info.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "application/DBGrid2Excel.h"
#include "application/GridScreens.h"
#include "application/U_AppData.h"
#include "application/U_Dresk_Velmora.h"
#include "application/U_data.h"
#include "application/U_load.h"
#include "application/U_process_find.h"
#include "application/U_process_info_dialog.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Dialogs.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassReport.h"

VCL_IMPLEMENT_CLASS(TF_process_info)

TF_process_info* F_process_info = nullptr;

namespace {

bool orderEditMode = false;

constexpr const char* kHeadersSql = "select * from 外协加工编号";
constexpr const char* kLinesSql = "select * from 外协件加工统计表 where 编号=:n";
// The caption of the save's refusals for a box left empty.
constexpr const char* kCheckCaption = "系统信息";
// The columns that carry pick lists, with the table and field each list is read from.
struct TPickListSource {
  Integer Column;
  TADOQuery* TDataModule1::*DataSet;
  const char* Sql;
  const char* Field;
};
constexpr TPickListSource kPickLists[] = {
    {6, &TDataModule1::ADO_content, "select * from 外协加工内容", "加工内容"},
    {3, &TDataModule1::ADO_unit, "select * from 单位表", "单位"},
    {9, &TDataModule1::ADO_item, "select * from 项目名称表", "项目名称"},
};
// The arrival quantities and planned prices, which a line starts with at 0.
constexpr const char* kZeroFields[] = {"1st到货数量", "2nd到货数量", "3rd到货数量", "计划单价", "计划总价"};
// What the copy-line button takes over from the current line.
constexpr const char* kCopiedFields[] = {"零件图号", "零件名称", "数量",     "单位", "单价",     "总价",    "加工单位",
                                         "加工内容", "发货日期", "收货日期", "备注", "项目名称", "剩余累计"};

TADOQuery* Headers() { return DataModule1->ADO_process_info_Master; }
TADOQuery* Lines() { return DataModule1->ADO_process_info; }
TADOConnection* Connection() { return DataModule1->ADOConnection1; }

// Closes Query, gives it SQL with the parameter n bound to Number, and opens it.
void OpenForNumber(TADOQuery* Query, const String& SQL, const Variant& Number) {
  Query->Close();
  Query->GetSQL()->SetText(SQL);
  Query->GetParameters()->ParamByName("n")->SetValue(Number);
  Query->Open();
}

// Runs a statement with the parameter n bound to Value on the program's connection.
void ExecuteForNumber(const String& SQL, const Variant& Value) {
  auto command = std::make_unique<TADOCommand>(nullptr);
  command->SetConnection(Connection());
  command->SetCommandText(SQL);
  command->GetParameters()->ParamByName("n")->SetValue(Value);
  command->Execute();
}

bool HeaderExists(const String& Number) {
  auto query = std::make_unique<TADOQuery>(nullptr);
  query->SetConnection(Connection());
  OpenForNumber(query.get(), "select 外协加工编号 from 外协加工编号 where 外协加工编号=:n", Number);
  return !query->IsEmpty();
}

// Inside the save's transaction: commits the counter until it gives a number no header has.
String TakeOrderNumber() {
  String number;
  do number = FormatBillNo(Date(), GetAddNumberOn(Connection(), 1));
  while (HeaderExists(number));
  return number;
}

void OpenHeaders() {
  TADOQuery* headers = Headers();
  headers->Close();
  headers->GetSQL()->SetText(kHeadersSql);
  headers->Open();
}

// One value a line takes from the header; a start value is written only into an empty field.
struct TLineValue {
  const char* Field;
  Variant Value;
  bool StartOnly = false;
};

bool NeedsWriting(TField* Field, const TLineValue& Value) {
  if (Value.StartOnly) return Field->IsNull();
  if (Field->IsNull()) return !VarToStr(Value.Value).empty();
  return !(Field->GetValue() == Value.Value);
}

// Writes the values into the current line; a line that has them all already stays unchanged.
void WriteLineValues(TDataSet* Lines, const std::vector<TLineValue>& Values) {
  bool editing = false;
  for (const TLineValue& value : Values) {
    TField* field = Lines->FieldByName(value.Field);
    if (!NeedsWriting(field, value)) continue;
    if (!editing) Lines->Edit();
    editing = true;
    field->SetValue(value.Value);
  }
  if (editing) Lines->Post();
}

// Whether Text, the content of Box, is there; when not, the operator is told Missing and Box
// takes the focus.
bool IsFilled(TWinControl* Box, const String& Text, const char* Missing) {
  if (!Text.empty()) return true;
  Application->MessageBox(Missing, kCheckCaption, MB_ICONERROR);
  Box->SetFocus();
  return false;
}

// 计划收货日期 takes fixed digits in the order the desktop writes its dates: the year first
// ("0000/00/00", as on a desktop that writes the year first) or last ("00/00/0000", the month and
// the day in the desktop's order), so that its cell is shown and typed as the other dates are.
void FollowDesktopDateOrder(TField* PlannedReceiveDate) {
  const String order = LowerCase(FormatSettings.ShortDateFormat);
  const bool yearFirst = order.find('y') < std::min(order.find('m'), order.find('d'));
  PlannedReceiveDate->SetEditMask(yearFirst ? "0000/00/00" : "00/00/0000");
}

}  // namespace

bool IsOrderEditMode() { return orderEditMode; }
void SetOrderEditMode(bool Value) { orderEditMode = Value; }

String MissingQuantityText(Integer Line) { return "表格第" + IntToStr(Line) + "行数量不能为0！"; }

String RenumberedText(const String& Shown, const String& Saved) {
  return String(SavedText) + "单据号" + Shown + "已被其他工作站使用，本单已存为" + Saved + "。";
}

// The description names the grid's and the combo box's classes, which the reader must know first.
TF_process_info::TF_process_info(TComponent* AOwner) : TForm(AOwner) {
  RegisterDBGridWubClasses();
  RegisterDropDownEditClasses();
  StartScreenReports();
}

// The copy-line button shows only its picture.
void TF_process_info::DoCreate() {
  LoadScreenReport(this, qelReport1);
  BitBtn2->GetGlyph()->LoadFromResourceName(CopyLineGlyph);
  TForm::DoCreate();
}

TF_process_info::~TF_process_info() {
  if (F_process_info != this) return;
  F_process_info = nullptr;
  if (DataModule1) DataModule1->SetOrderNumberText({});
}

void TF_process_info::DescribePublished(TPublishedInfo& P) {
  using F = TF_process_info;
  P.Field("ToolBar1", &F::ToolBar1);
  P.Field("ToolButton9", &F::ToolButton9);
  P.Field("ToolButton7", &F::ToolButton7);
  P.Field("ToolButton12", &F::ToolButton12);
  P.Field("ToolButton14", &F::ToolButton14);
  P.Field("ToolButton1", &F::ToolButton1);
  P.Field("ToolButton2", &F::ToolButton2);
  P.Field("ToolButton8", &F::ToolButton8);
  P.Field("ToolButton3", &F::ToolButton3);
  P.Field("ToolButton4", &F::ToolButton4);
  P.Field("ToolButton11", &F::ToolButton11);
  P.Field("ToolButton5", &F::ToolButton5);
  P.Field("ToolButton6", &F::ToolButton6);
  P.Field("ToolButton13", &F::ToolButton13);
  P.Field("ToolButton15", &F::ToolButton15);
  P.Field("ToolButton10", &F::ToolButton10);
  P.Field("Panel1", &F::Panel1);
  P.Field("Label1", &F::Label1);
  P.Field("Label2", &F::Label2);
  P.Field("Label3", &F::Label3);
  P.Field("Label4", &F::Label4);
  P.Field("Label5", &F::Label5);
  P.Field("Label6", &F::Label6);
  P.Field("Label7", &F::Label7);
  P.Field("Label8", &F::Label8);
  P.Field("Edit1", &F::Edit1);
  P.Field("Edit2", &F::Edit2);
  P.Field("qvComboBox1", &F::qvComboBox1);
  P.Field("DateTimePicker1", &F::DateTimePicker1);
  P.Field("Edit3", &F::Edit3);
  P.Field("Edit4", &F::Edit4);
  P.Field("Edit5", &F::Edit5);
  P.Field("BitBtn1", &F::BitBtn1);
  P.Field("BitBtn2", &F::BitBtn2);
  P.Field("DBGridWub1", &F::DBGridWub1);
  P.Field("DBGrid2", &F::DBGrid2);
  P.Field("DBEdit1", &F::DBEdit1);
  P.Field("qelDBDataset1", &F::qelDBDataset1);
  P.Field("Query_Company_DB", &F::Query_Company_DB);
  P.Field("qelReport1", &F::qelReport1);
  P.Method("FormShow", &F::FormShow);
  P.Method("FormCloseQuery", &F::FormCloseQuery);
  P.Method("FormClose", &F::FormClose);
  P.Method("ToolButton3Click", &F::ToolButton3Click);
  P.Method("ToolButton11Click", &F::ToolButton11Click);
  P.Method("ToolButton5Click", &F::ToolButton5Click);
  P.Method("BitBtn2Click", &F::BitBtn2Click);
  P.Method("ToolButton13Click", &F::ToolButton13Click);
  P.Method("ToolButton6Click", &F::ToolButton6Click);
  P.Method("ToolButton9Click", &F::ToolButton9Click);
  P.Method("ToolButton12Click", &F::ToolButton12Click);
  P.Method("ToolButton14Click", &F::ToolButton14Click);
  P.Method("ToolButton7Click", &F::ToolButton7Click);
  P.Method("ToolButton4Click", &F::ToolButton4Click);
  P.Method("ToolButton1Click", &F::ToolButton1Click);
  P.Method("ToolButton2Click", &F::ToolButton2Click);
  P.Method("ToolButton10Click", &F::ToolButton10Click);
  P.Method("BitBtn1Click", &F::BitBtn1Click);
  P.Method("qvComboBox1PropertiesChange", &F::qvComboBox1PropertiesChange);
  P.Method("qvComboBox1PropertiesCloseUp", &F::qvComboBox1PropertiesCloseUp);
  P.Method("qvComboBox1KeyPress", &F::qvComboBox1KeyPress);
  P.Method("DBGridWub1DrawColumnCell", &F::DBGridWub1DrawColumnCell);
}

// ---- showing and new orders -----------------------------------------------------------------------

void TF_process_info::FormShow(TObject*) {
  F_process_info = this;
  DataModule1->SetOrderNumberText([this] { return Edit1->GetText(); });
  SetTop(105);
  SetLeft(130);
  TDBGridColumnsWub* columns = DBGridWub1->GetColumns();
  for (Integer i = 0; i < columns->GetCount() && i < Integer(std::size(OrderLineColumnWidths)); ++i)
    columns->GetItem(i)->SetWidth(OrderLineColumnWidths[i]);
  FollowDesktopDateOrder(Lines()->FieldByName("收货日期"));
  FillCompanyList();
  FillPickLists();
  StartNewOrder();
  SetCommandEnabled(ToolButton3, false);
  SetCommandEnabled(ToolButton4, false);
  SetCommandEnabled(ToolButton2, false);
  SetCommandEnabled(ToolButton1, false);
}

void TF_process_info::ToolButton3Click(TObject*) {
  RequireDataChangeRole();
  StartNewOrder();
  SetCommandEnabled(ToolButton3, false);
  ToolButton6->SetVisible(true);
}

void TF_process_info::StartNewOrder() {
  SetOrderEditMode(false);
  qvComboBox1->GetProperties()->SetReadOnly(false);
  DateTimePicker1->SetDateTime(Now());
  Edit2->SetText(GetCurrentOperator().Name);
  Edit1->SetText(GetBillNo(1, 0));
  OpenHeaders();
  Headers()->Last();
  Headers()->Append();
  // The number shown is only peeked: another workstation may have saved lines under it by now,
  // and those are not this order's. Nothing equals Null, so the new order's lines start empty.
  OpenForNumber(Lines(), kLinesSql, Null());
  AppendLine();
  // The first line starts at the drawing number, whichever cell of the last order shown was current.
  DBGridWub1->SetSelectedIndex(0);
  EnableLineEditing(true);
  BitBtn1->SetEnabled(false);
  qvComboBox1->SetText("");
  for (TEdit* contact : {Edit3, Edit4, Edit5}) contact->SetText("");
}

void TF_process_info::FillCompanyList() {
  TADOQuery* companies = DataModule1->ADO_company;
  OpenQuery(companies, "select * from 外协件加工单加工单位");
  TStrings* items = qvComboBox1->GetProperties()->GetItems();
  items->Clear();
  for (companies->First(); !companies->GetEof(); companies->Next())
    items->Add(companies->FieldByName("加工单位")->GetAsString());
}

void TF_process_info::FillPickLists() {
  for (const TPickListSource& source : kPickLists) {
    TADOQuery* query = DataModule1->*source.DataSet;
    OpenQuery(query, source.Sql);
    TStringList list;
    if (query->GetActive())
      for (query->First(); !query->GetEof(); query->Next()) list.Add(query->FieldByName(source.Field)->GetAsString());
    DBGridWub1->GetColumns()->GetItem(source.Column)->GetPickList()->Assign(&list);
  }
}

void TF_process_info::OpenLines(const String& Number, bool BySequence) {
  OpenForNumber(Lines(), BySequence ? String(kLinesSql) + " order by 序号" : String(kLinesSql), Number);
}

void TF_process_info::AppendLine() {
  TADOQuery* lines = Lines();
  lines->Append();
  lines->FieldByName("编号")->SetAsString(Edit1->GetText());
  lines->FieldByName("发货日期")->SetAsDateTime(DateTimePicker1->GetDate());
  lines->FieldByName("到货状况")->SetAsString("否");
  lines->FieldByName("实到日期")->SetAsString("");
  for (const char* field : kZeroFields) lines->FieldByName(field)->SetAsFloat(0);
}

void TF_process_info::EnableLineEditing(bool Enabled) {
  SetCommandEnabled(ToolButton11, Enabled);
  SetCommandEnabled(ToolButton5, Enabled);
  SetCommandEnabled(ToolButton13, Enabled);
  BitBtn2->SetEnabled(Enabled);
  // The maker of a new order is the operator; only a saved order being changed may name another.
  Edit2->SetEnabled(Enabled && IsOrderEditMode());
  const TDBGridOptions options = DBGridWub1->GetOptions();
  DBGridWub1->SetOptions(Enabled ? options + TDBGridOptions{dgEditing} : options - TDBGridOptions{dgEditing});
}

// ---- lines ----------------------------------------------------------------------------------------

void TF_process_info::ToolButton11Click(TObject*) {
  AppendLine();
  // As a new order's first line: what the clerk types next is the added line's drawing number.
  DBGridWub1->SetSelectedIndex(0);
  BitBtn1->SetEnabled(false);
}

void TF_process_info::ToolButton5Click(TObject*) {
  TADOQuery* lines = Lines();
  if (lines->IsEmpty() && lines->GetState() != dsInsert)
    Application->MessageBox(EmptyOrderDeleteText, "错误提示", MB_ICONERROR);
  else if (Application->MessageBox(DeleteLineQuestion, "信息", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
    lines->Delete();
  BitBtn1->SetEnabled(false);
}

void TF_process_info::BitBtn2Click(TObject*) {
  TADOQuery* lines = Lines();
  std::vector<Variant> values;
  for (const char* field : kCopiedFields) values.push_back(lines->FieldByName(field)->GetValue());
  AppendLine();
  for (size_t i = 0; i < values.size(); ++i) lines->FieldByName(kCopiedFields[i])->SetValue(values[i]);
  // Emptying the quantity and the price empties the total too, by the data module's rule.
  for (const char* field : {"数量", "单价", "剩余累计"}) lines->FieldByName(field)->Clear();
  lines->Post();
}

void TF_process_info::AppendSummaryLine(TDataSet* Source) {
  TADOQuery* lines = Lines();
  AppendLine();
  for (const char* field : {"零件图号", "零件名称", "单位", "单价", "加工内容"})
    lines->FieldByName(field)->SetAsString(Source->FieldByName(field)->GetAsString());
  lines->FieldByName("制表人")->SetAsString(Edit2->GetText());
  lines->Post();
}

void TF_process_info::ToolButton13Click(TObject*) {
  F_process_find->BitBtn9->SetEnabled(true);
  BitBtn1->SetEnabled(false);
  F_process_find->ShowModal();
}

// ---- saving ---------------------------------------------------------------------------------------

bool TF_process_info::CheckOrder() {
  if (Integer line = FindEmptyRow(Lines(), "数量", 0)) {
    Application->MessageBox(MissingQuantityText(line), Application->GetTitle(), MB_OK);
    return false;
  }
  // The arrival query and the work-in-progress list leave out lines without a maker: an order
  // saved without one would vanish from both.
  return IsFilled(qvComboBox1, qvComboBox1->GetText(), MissingCompanyText) &&
         IsFilled(Edit2, Edit2->GetText(), MissingMakerText);
}

void TF_process_info::ToolButton6Click(TObject*) {
  RequireDataChangeRole();
  Lines()->CheckBrowseMode();
  if (!CheckOrder()) return;
  const bool editMode = IsOrderEditMode();
  const String shown = Edit1->GetText();
  const String saved = SaveOrder(editMode);
  Edit1->SetText(saved);
  OpenLines(saved, true);
  const String message = saved != shown ? RenumberedText(shown, saved) : String(editMode ? ChangedText : SavedText);
  MessageBox(GetHandle(), message, "系统提示", MB_ICONINFORMATION);
  qvComboBox1->GetProperties()->SetReadOnly(true);
  for (TToolButton* button : {ToolButton3, ToolButton4, ToolButton1, ToolButton2}) SetCommandEnabled(button, true);
  EnableLineEditing(false);
  BitBtn1->SetEnabled(false);
}

String TF_process_info::SaveOrder(bool EditMode) {
  TADOQuery* headers = Headers();
  // Before anything is written, so that no line is ever saved without its header.
  RestoreHeaderOfFailedSave();
  const TDataSetState headerState = headers->GetState();
  const bool posting = headerState == dsInsert || headerState == dsEdit;
  Connection()->BeginTrans();
  auto rollBack = OnFailure([&] {
    if (Connection()->IsInTransaction()) Connection()->RollbackTrans();
    RestoreHeader(EditMode, headerState);
  });
  // Only a header not yet saved takes a number; a saved order keeps its own.
  const String number = headerState == dsInsert ? TakeOrderNumber() : Edit1->GetText();
  if (posting) {
    if (headerState == dsInsert) headers->FieldByName("外协加工编号")->SetAsString(number);
    headers->FieldByName("制表人")->SetAsString(Edit2->GetText());
    headers->FieldByName("加工单位")->SetAsString(qvComboBox1->GetText());
    headers->Post();
  }
  CopyHeaderIntoLines(number);
  Lines()->UpdateBatch();
  Connection()->CommitTrans();
  return number;
}

void TF_process_info::CopyHeaderIntoLines(const String& Number) {
  const std::vector<TLineValue> values = {
      {"编号", Number},
      {"加工单位", qvComboBox1->GetText()},
      {"联系人", Edit3->GetText()},
      {"电话", Edit4->GetText()},
      {"身份证ID", Edit5->GetText()},
      {"发货日期", VarFromDateTime(DateTimePicker1->GetDate())},
      {"制表人", Edit2->GetText()},
      {"1st到货数量", 0.0, true},
      {"2nd到货数量", 0.0, true},
      {"3rd到货数量", 0.0, true},
      {"计划单价", 0.0, true},
      {"计划总价", 0.0, true},
  };
  TADOQuery* lines = Lines();
  lines->DisableControls();
  auto enable = Finally([&] { lines->EnableControls(); });
  for (lines->First(); !lines->GetEof(); lines->Next()) WriteLineValues(lines, values);
}

void TF_process_info::RestoreHeaderOfFailedSave() {
  const bool editMode = IsOrderEditMode();
  if (!Headers()->GetActive()) RestoreHeader(editMode, editMode ? dsEdit : dsInsert);
}

void TF_process_info::RestoreHeader(bool EditMode, TDataSetState State) {
  TADOQuery* headers = Headers();
  if (headers->GetState() == State) return;
  OpenHeaders();
  if (State == dsInsert) {
    headers->Last();
    headers->Append();
  } else if (headers->Locate("外协加工编号", Edit1->GetText(), {}) && State == dsEdit) {
    headers->Edit();
  }
  SetOrderEditMode(EditMode);
}

// ---- browsing, changing and deleting saved orders -------------------------------------------------

void TF_process_info::Browse(void (*Move)(TDataSet* Headers)) {
  RestoreHeaderOfFailedSave();
  SetOrderEditMode(true);
  DBGridWub1->SetFocus();
  Move(Headers());
  RefreshForm();
  ShowSavedOrderState();
}

void TF_process_info::ToolButton9Click(TObject*) {
  Browse([](TDataSet* headers) {
    if (headers->GetState() != dsEdit && headers->GetState() != dsInsert) headers->Prior();
    headers->Cancel();
  });
}

void TF_process_info::ToolButton12Click(TObject*) {
  Browse([](TDataSet* headers) {
    headers->Cancel();
    headers->Next();
  });
}

void TF_process_info::ToolButton14Click(TObject*) {
  Browse([](TDataSet* headers) {
    headers->Cancel();
    headers->Last();
  });
}

void TF_process_info::ShowSavedOrderState() {
  qvComboBox1->GetProperties()->SetReadOnly(true);
  for (TToolButton* button : {ToolButton4, ToolButton3, ToolButton1, ToolButton2}) SetCommandEnabled(button, true);
  BitBtn1->SetEnabled(true);
  EnableLineEditing(false);
}

void TF_process_info::RefreshForm() {
  TADOQuery* headers = Headers();
  OpenLines(headers->FieldByName("外协加工编号")->GetAsString(), false);
  TADOQuery* lines = Lines();
  if (lines->IsEmpty()) {
    Edit1->SetText(headers->FieldByName("外协加工编号")->GetAsString());
    qvComboBox1->SetText(headers->FieldByName("加工单位")->GetAsString());
    return;
  }
  Edit1->SetText(lines->FieldByName("编号")->GetAsString());
  qvComboBox1->SetText(lines->FieldByName("加工单位")->GetAsString());
  if (!lines->FieldByName("发货日期")->IsNull())
    DateTimePicker1->SetDateTime(lines->FieldByName("发货日期")->GetAsDateTime());
  Edit2->SetText(lines->FieldByName("制表人")->GetAsString());
  Edit3->SetText(lines->FieldByName("联系人")->GetAsString());
  Edit4->SetText(lines->FieldByName("电话")->GetAsString());
  Edit5->SetText(lines->FieldByName("身份证ID")->GetAsString());
}

void TF_process_info::ToolButton7Click(TObject*) {
  RestoreHeaderOfFailedSave();
  SetOrderEditMode(true);
  F_process_info_dialog->ShowModal();
}

void TF_process_info::ToolButton4Click(TObject*) {
  RequireDataChangeRole();
  if (Headers()->IsEmpty()) return;
  SetOrderEditMode(true);
  Headers()->Edit();
  qvComboBox1->GetProperties()->SetReadOnly(false);
  SetCommandEnabled(ToolButton4, false);
  EnableLineEditing(true);
  BitBtn1->SetEnabled(false);
}

void TF_process_info::BitBtn1Click(TObject*) {
  RequireDataChangeRole();
  TADOQuery* headers = Headers();
  if (headers->IsEmpty()) return;
  if (Application->MessageBox(DeleteOrderQuestion, "提示", MB_OKCANCEL) == IDOK)
    DeleteOrder(headers->FieldByName("外协加工编号")->GetAsString());
  RefreshForm();
}

// The lines and the header go in one transaction; the headers are read again and the one now
// at the deleted header's place (the last, when it was the last) becomes current.
void TF_process_info::DeleteOrder(const String& Number) {
  TADOQuery* headers = Headers();
  const Integer place = headers->GetRecNo();
  const Variant key = headers->FieldByName("序号")->GetValue();
  Lines()->Close();
  Connection()->BeginTrans();
  auto rollBack = OnFailure([&] {
    if (Connection()->IsInTransaction()) Connection()->RollbackTrans();
  });
  ExecuteForNumber("delete from 外协件加工统计表 where 编号=:n", Number);
  ExecuteForNumber("delete from 外协加工编号 where 序号=:n", key);
  Connection()->CommitTrans();
  OpenHeaders();
  headers->First();
  headers->MoveBy(place - 1);
}

// ---- the company, the grid, the wheel, closing ----------------------------------------------------

void TF_process_info::qvComboBox1PropertiesChange(TObject*) { ShowContact(qvComboBox1->GetText()); }

void TF_process_info::ShowContact(const String& Company) {
  TADOQuery* company = DataModule1->ADO_process_company;
  company->Close();
  company->GetSQL()->SetText("select * from 外协件加工单加工单位 where 加工单位=:c");
  company->GetParameters()->ParamByName("c")->SetValue(Company);
  company->Open();
  const bool found = !company->IsEmpty();
  Edit3->SetText(found ? company->FieldByName("联系人")->GetAsString() : String());
  Edit4->SetText(found ? company->FieldByName("电话")->GetAsString() : String());
  Edit5->SetText(found ? company->FieldByName("身份证ID")->GetAsString() : String());
}

void TF_process_info::qvComboBox1PropertiesCloseUp(TObject*) { DBGridWub1->SetFocus(); }

// The company is chosen from the list, never typed: a company that is in no list has no contact
// to copy into the lines. Any key goes on to the lines instead.
void TF_process_info::qvComboBox1KeyPress(TObject*, WideChar& Key) {
  Key = 0;
  DBGridWub1->SetFocus();
}

void TF_process_info::DBGridWub1DrawColumnCell(TObject*, const TRect& Rect, Integer DataCol, TColumnWub* Column,
                                               TGridDrawState State) {
  DBGridWub1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
  DrawCellEdges(DBGridWub1->GetCanvas(), Rect);
}

void TF_process_info::MouseWheelHandler(TMessage& Message) { MoveByWheel(Lines(), Message); }

void TF_process_info::ToolButton1Click(TObject*) {
  PrepareNotice();
  qelReport1->ShowReport(true);
}

// The own company's row is the one the notice prints; a company without a name gets the
// placeholder in its place.
void TF_process_info::PrepareNotice() {
  TADOQuery* company = DataModule1->ADO_usercompany;
  if (!company->GetActive()) company->Open();
  Query_Company_DB->SetDataSet(company);
  const bool named = !company->IsEmpty() && !company->FieldByName("companyname")->GetAsString().empty();
  SetReportText(qelReport1, "memo27", named ? "[Query_Company_DB.\"companyname\"]" : OwnCompanyPlaceholder);
  for (const auto& text : OrderNoticeTexts) SetReportText(qelReport1, text[0], text[1]);
}

void TF_process_info::ToolButton2Click(TObject*) { ExportDBGridToExcel(DBGrid2, OrderExportName); }

void TF_process_info::ToolButton10Click(TObject*) { Close(); }

void TF_process_info::FormCloseQuery(TObject*, bool& CanClose) {
  TADOQuery* headers = Headers();
  // Headers a failed save could not read again hold its order, still pending: "保存" makes the
  // header again, and "No" needs nothing of them, so the form closes while the disk still fails.
  const bool pending = !headers->GetActive() || headers->GetState() == dsEdit || headers->GetState() == dsInsert;
  if (!pending) return;
  CanClose = false;
  switch (Application->MessageBox(SaveOnCloseQuestion, "警告", MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
      ToolButton6Click(this);
      CanClose = headers->GetState() == dsBrowse;
      break;
    case IDNO:
      headers->Cancel();
      CanClose = true;
      break;
    default: break;
  }
}

// Line changes not saved go with the lines dataset.
void TF_process_info::FormClose(TObject*, TCloseAction& Action) {
  Lines()->Close();
  Action = caFree;
}
