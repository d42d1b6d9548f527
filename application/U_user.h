#pragma once
// The operator list "操作员设置": the operators of table password1 with their roles and remarks,
// added, edited (through the dialog of U_user_info) and deleted by an administrator. It is made
// per use with the main window as owner and frees itself when closed.
//
// It lists through the data module's ADO_sys_user, the dataset whose row stands for the
// logged-in operator; closing the list puts that dataset back on the logged-in operator's row,
// so order entry and the password form go on acting for the operator who logged in.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"

inline constexpr const char* UserCaption = "系统信息";
inline constexpr const char* AdministratorRole = "计算机管理员";
inline constexpr const char* AdministratorUndeletableText = "计算机管理员无法删除！";
inline constexpr const char* ConfirmDeleteUserText = "请确认要删除此操作员吗？";
inline constexpr const char* NotAdministratorText = "只有计算机管理员才能设置操作员！";

// Opens the data module's ADO_sys_user on the logged-in operator's row (none before a login).
void OpenLoggedInOperator();
// For the handlers that change operators: anyone but an administrator is told so and the handler
// ends silently (EAbort); so is an administrator on a database that can only be read.
void RequireAdministrator();

class TF_user : public TForm {
  VCL_DECLARE_CLASS(TF_user, TForm)
public:
  explicit TF_user(TComponent* AOwner) : TForm(AOwner) {}
  ~TF_user() override;
  static void DescribePublished(TPublishedInfo& P);

  TDBGrid* DBGrid1 = nullptr;
  TBitBtn* BitBtn1 = nullptr;  // 添加
  TBitBtn* BitBtn2 = nullptr;  // 修改
  TBitBtn* BitBtn3 = nullptr;  // 删除
  TBitBtn* BitBtn4 = nullptr;  // 退出

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void DBGrid1DblClick(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
};

// The list while one is open; destroying it clears the reference.
extern TF_user* F_user;
