#include "application/U_dept.h"

#include "application/U_AppData.h"
#include "application/U_data.h"
#include "application/U_load.h"
#include "controls/tabs/QorRegister.h"
#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TF_dept_info)

TF_dept_info* F_dept_info = nullptr;

// The description names the grid's, the editors' and the page control's classes, which the
// reader must know first.
TF_dept_info::TF_dept_info(TComponent* AOwner) : TForm(AOwner) {
  RegisterDBGridWubClasses();
  RegisterDBCtrlsWubClasses();
  RegisterTabControlsClasses();
}

TF_dept_info::~TF_dept_info() {
  if (F_dept_info == this) F_dept_info = nullptr;
  if (DataModule1)
    for (const TTab& tab : Tabs()) tab.DataSet->RemoveListener(&nameGuard_);
}

void TF_dept_info::DescribePublished(TPublishedInfo& P) {
  using F = TF_dept_info;
  P.Field("QorPageControl1", &F::QorPageControl1);
  P.Field("TabSheet1", &F::TabSheet1);
  P.Field("TabSheet2", &F::TabSheet2);
  P.Field("TabSheet3", &F::TabSheet3);
  P.Field("TabSheet4", &F::TabSheet4);
  P.Field("DBGridWub1", &F::DBGridWub1);
  P.Field("DBGridWub2", &F::DBGridWub2);
  P.Field("DBGridWub3", &F::DBGridWub3);
  P.Field("DBGridWub4", &F::DBGridWub4);
  P.Field("DBEditWub1", &F::DBEditWub1);
  P.Field("DBEditWub2", &F::DBEditWub2);
  P.Field("DBEditWub3", &F::DBEditWub3);
  P.Field("DBEditWub4", &F::DBEditWub4);
  P.Field("DBEditWub5", &F::DBEditWub5);
  P.Field("DBEditWub6", &F::DBEditWub6);
  P.Field("DBEditWub7", &F::DBEditWub7);
  P.Field("DBEditWub8", &F::DBEditWub8);
  P.Field("DBEditWub9", &F::DBEditWub9);
  P.Field("DBEditWub10", &F::DBEditWub10);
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
  P.Field("BitBtn11", &F::BitBtn11);
  P.Field("BitBtn12", &F::BitBtn12);
  P.Field("BitBtn13", &F::BitBtn13);
  P.Field("BitBtn14", &F::BitBtn14);
  P.Field("BitBtn15", &F::BitBtn15);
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
  P.Method("BitBtn11Click", &F::BitBtn11Click);
  P.Method("BitBtn12Click", &F::BitBtn12Click);
  P.Method("BitBtn13Click", &F::BitBtn13Click);
  P.Method("BitBtn14Click", &F::BitBtn14Click);
  P.Method("BitBtn15Click", &F::BitBtn15Click);
}

TF_dept_info::TTab TF_dept_info::CompaniesTab() const {
  return {DataModule1->ADO_company, {DBEditWub1, DBEditWub2, DBEditWub3, DBEditWub4}, false};
}
TF_dept_info::TTab TF_dept_info::ContentsTab() const { return {DataModule1->ADO_content, {DBEditWub5}, false}; }
TF_dept_info::TTab TF_dept_info::ProjectsTab() const { return {DataModule1->ADO_item, {DBEditWub6}, true}; }
TF_dept_info::TTab TF_dept_info::OwnCompanyTab() const {
  return {DataModule1->ADO_usercompany, {DBEditWub7, DBEditWub8, DBEditWub9, DBEditWub10}, false};
}

std::vector<TF_dept_info::TTab> TF_dept_info::Tabs() const {
  return {CompaniesTab(), ContentsTab(), ProjectsTab(), OwnCompanyTab()};
}

// Only the form on screen guards the shared datasets: a hidden one keeps still.
void TF_dept_info::TNameGuard::DataSetNotify(TDataSet* DataSet, TDataSetNotifyKind Kind) {
  if (Kind != dnBeforePost || !Form->GetVisible()) return;
  for (const TTab& tab : Form->Tabs())
    if (tab.DataSet == DataSet && !IsNameGiven(tab)) Abort();
}

void TF_dept_info::FormShow(TObject*) {
  for (const TTab& tab : Tabs()) tab.DataSet->AddListener(&nameGuard_);
  OpenQuery(DataModule1->ADO_company, "select * from 外协件加工单加工单位");
  OpenQuery(DataModule1->ADO_content, "select * from 外协加工内容");
  OpenQuery(DataModule1->ADO_item, "select * from 项目名称表");
  OpenQuery(DataModule1->ADO_usercompany, "select * from UserCompanyInfo");
  for (const TTab& tab : {CompaniesTab(), ContentsTab(), ProjectsTab()}) tab.DataSet->Last();
  for (const TTab& tab : Tabs()) SetEditable(tab, false);
}

void TF_dept_info::SetEditable(const TTab& Tab, bool Editable) {
  for (TDBEditWub* editor : Tab.Editors) {
    editor->SetReadOnly(!Editable);
    editor->SetColor(Editable ? DeptEditableColor : DeptReadOnlyColor);
  }
}

void TF_dept_info::StartEditing(const TTab& Tab, bool Append) {
  RequireDataChangeRole();
  if (Append)
    Tab.DataSet->Append();
  else
    Tab.DataSet->Edit();
  SetEditable(Tab, true);
  Tab.Editors.front()->SetFocus();
}

bool TF_dept_info::IsNameGiven(const TTab& Tab) {
  TDBEditWub* name = Tab.Editors.front();
  if (!name->GetText().empty()) return true;
  Application->MessageBox(DeptIncompleteText, DeptIncompleteCaption, MB_OK | MB_ICONERROR);
  name->SetFocus();
  return false;
}

bool TF_dept_info::Save(const TTab& Tab) {
  if (!IsNameGiven(Tab)) return false;
  Tab.DataSet->Edit();
  Tab.DataSet->Post();
  return true;
}

void TF_dept_info::SaveAndLock(const TTab& Tab) {
  if (Save(Tab)) SetEditable(Tab, false);
}

void TF_dept_info::Delete(const TTab& Tab) {
  if (Tab.DataSet->IsEmpty()) {
    Application->MessageBox(DeptEmptyDeleteText, DeptEmptyDeleteCaption, MB_OK | MB_ICONERROR);
    return;
  }
  RequireDataChangeRole();
  const bool confirmed = Application->MessageBox(DeptDeleteQuestion, "提示", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
  if (Tab.LockAfterDelete) SetEditable(Tab, false);
  if (confirmed) Tab.DataSet->Delete();
}

void TF_dept_info::BitBtn1Click(TObject*) { Close(); }
void TF_dept_info::BitBtn2Click(TObject*) { StartEditing(OwnCompanyTab(), false); }
// The own company's editors stay editable after saving.
void TF_dept_info::BitBtn3Click(TObject*) { Save(OwnCompanyTab()); }
void TF_dept_info::BitBtn4Click(TObject*) { StartEditing(CompaniesTab(), true); }
void TF_dept_info::BitBtn5Click(TObject*) { StartEditing(CompaniesTab(), false); }
void TF_dept_info::BitBtn6Click(TObject*) { Delete(CompaniesTab()); }
void TF_dept_info::BitBtn7Click(TObject*) { SaveAndLock(CompaniesTab()); }
void TF_dept_info::BitBtn8Click(TObject*) { StartEditing(ContentsTab(), true); }
void TF_dept_info::BitBtn9Click(TObject*) { StartEditing(ContentsTab(), false); }
void TF_dept_info::BitBtn10Click(TObject*) { Delete(ContentsTab()); }
void TF_dept_info::BitBtn11Click(TObject*) { SaveAndLock(ContentsTab()); }
void TF_dept_info::BitBtn12Click(TObject*) { StartEditing(ProjectsTab(), true); }
void TF_dept_info::BitBtn13Click(TObject*) { StartEditing(ProjectsTab(), false); }
void TF_dept_info::BitBtn14Click(TObject*) { Delete(ProjectsTab()); }
void TF_dept_info::BitBtn15Click(TObject*) { SaveAndLock(ProjectsTab()); }
