#pragma once
// The master data "外协加工信息" on four tabs: the processing companies with their contacts, the
// processing contents, the projects (each a list with add, edit, delete and save) and the own
// company printed on order notices (edit and save). The editors of a tab stay read-only, in the
// scroll-bar colour, until "增加" or "编辑"; saving refuses an empty name. It works on the data
// module's datasets, which also feed the order form's lists. The main window makes a new one per
// use; it is hidden, not freed, when closed.

#include "controls/tabs/QorPageControl.h"
#include "grid/base/DBCtrlsWub.h"
#include "grid/data/DBGridWub.h"
#include "platform/data/ADODB.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"

inline constexpr const char* DeptIncompleteText = "信息录入不全，请重新输入！";
inline constexpr const char* DeptIncompleteCaption = "系统信息";
inline constexpr const char* DeptEmptyDeleteText = "数据为空，无法删除！";
inline constexpr const char* DeptEmptyDeleteCaption = "错误提示";
inline constexpr const char* DeptDeleteQuestion = "此条记录将被删除！";
// The colours of read-only and editable editors.
inline constexpr TColor DeptReadOnlyColor = clScrollBar;
inline constexpr TColor DeptEditableColor = clWindow;

class TF_dept_info : public TForm {
  VCL_DECLARE_CLASS(TF_dept_info, TForm)
public:
  explicit TF_dept_info(TComponent* AOwner);
  ~TF_dept_info() override;
  static void DescribePublished(TPublishedInfo& P);

  TQorPageControl* QorPageControl1 = nullptr;
  TQorTabSheet* TabSheet1 = nullptr;  // 外协公司信息
  TQorTabSheet* TabSheet2 = nullptr;  // 加工内容
  TQorTabSheet* TabSheet3 = nullptr;  // 项目预设
  TQorTabSheet* TabSheet4 = nullptr;  // 使用单位信息
  TDBGridWub* DBGridWub1 = nullptr;
  TDBGridWub* DBGridWub2 = nullptr;
  TDBGridWub* DBGridWub3 = nullptr;
  TDBGridWub* DBGridWub4 = nullptr;
  TDBEditWub* DBEditWub1 = nullptr;   // 单位名称
  TDBEditWub* DBEditWub2 = nullptr;   // 联系人
  TDBEditWub* DBEditWub3 = nullptr;   // 电话
  TDBEditWub* DBEditWub4 = nullptr;   // 身份证ID
  TDBEditWub* DBEditWub5 = nullptr;   // 加工内容
  TDBEditWub* DBEditWub6 = nullptr;   // 项目名称
  TDBEditWub* DBEditWub7 = nullptr;   // own company: 单位名称
  TDBEditWub* DBEditWub8 = nullptr;   // 电话
  TDBEditWub* DBEditWub9 = nullptr;   // 传真
  TDBEditWub* DBEditWub10 = nullptr;  // 单位地址
  TBitBtn* BitBtn1 = nullptr;         // 退    出
  TBitBtn* BitBtn2 = nullptr;         // own company: 编辑
  TBitBtn* BitBtn3 = nullptr;         // own company: 保存
  TBitBtn* BitBtn4 = nullptr;         // companies: 增加, 编辑, 删除, 保存
  TBitBtn* BitBtn5 = nullptr;
  TBitBtn* BitBtn6 = nullptr;
  TBitBtn* BitBtn7 = nullptr;
  TBitBtn* BitBtn8 = nullptr;  // contents
  TBitBtn* BitBtn9 = nullptr;
  TBitBtn* BitBtn10 = nullptr;
  TBitBtn* BitBtn11 = nullptr;
  TBitBtn* BitBtn12 = nullptr;  // projects
  TBitBtn* BitBtn13 = nullptr;
  TBitBtn* BitBtn14 = nullptr;
  TBitBtn* BitBtn15 = nullptr;

  void FormShow(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void BitBtn5Click(TObject* Sender);
  void BitBtn6Click(TObject* Sender);
  void BitBtn7Click(TObject* Sender);
  void BitBtn8Click(TObject* Sender);
  void BitBtn9Click(TObject* Sender);
  void BitBtn10Click(TObject* Sender);
  void BitBtn11Click(TObject* Sender);
  void BitBtn12Click(TObject* Sender);
  void BitBtn13Click(TObject* Sender);
  void BitBtn14Click(TObject* Sender);
  void BitBtn15Click(TObject* Sender);

private:
  // A tab's dataset, its name editor (the first of its editors) and its editors.
  struct TTab {
    TADOQuery* DataSet;
    std::vector<TDBEditWub*> Editors;
    // Whether deleting makes the editors read-only again, whatever the answer.
    bool LockAfterDelete;
  };
  TTab CompaniesTab() const;
  TTab ContentsTab() const;
  TTab ProjectsTab() const;
  TTab OwnCompanyTab() const;
  std::vector<TTab> Tabs() const;
  static void SetEditable(const TTab& Tab, bool Editable);
  // Whether the tab's name editor holds a name; when not, tells so and focuses it.
  static bool IsNameGiven(const TTab& Tab);
  // 增加 and 编辑: the row is appended or put into edit state, the name editor focused.
  static void StartEditing(const TTab& Tab, bool Append);
  // 保存: refuses an empty name; otherwise posts the row and answers true.
  static bool Save(const TTab& Tab);
  static void SaveAndLock(const TTab& Tab);
  static void Delete(const TTab& Tab);

  // A row is posted not only by 保存 but by whatever leaves it (a second 增加, a click on another
  // row of the list): a row without a name is refused there as well, and stays pending.
  class TNameGuard final : public TDataSetListener {
  public:
    explicit TNameGuard(TF_dept_info* AForm) : Form(AForm) {}
    void DataSetNotify(TDataSet* DataSet, TDataSetNotifyKind Kind) override;

  private:
    TF_dept_info* Form;
  };
  TNameGuard nameGuard_{this};
};

// The master-data form made last; each use makes a new one.
extern TF_dept_info* F_dept_info;
