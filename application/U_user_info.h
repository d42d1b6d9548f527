#pragma once
// The add-or-edit dialog of the operator list "添加用户": name, password with its confirmation,
// role and remark of the row of ADO_sys_user that the list appended or put in edit state. It is
// made once as the program starts and reused.
//
// Passwords are kept as salted hashes. While the password box still holds the stored hash, the
// password is unchanged and the confirmation must be that password; a password typed into the box
// is stored as its hash when the row is posted.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"

inline constexpr const char* IncompleteText = "信息录入不全，请重新输入！";
inline constexpr const char* PasswordsDifferText = "两次输入的密码不一致，请重新输入！";
inline constexpr const char* ChooseRoleText = "请选择权限！";
inline constexpr const char* UserExistsText = "用户名 已存在！";
inline constexpr const char* AdministratorExistsText = "计算机管理员 已存在！";

class TF_user_info : public TForm {
  VCL_DECLARE_CLASS(TF_user_info, TForm)
public:
  explicit TF_user_info(TComponent* AOwner) : TForm(AOwner) {}
  ~TF_user_info() override;
  static void DescribePublished(TPublishedInfo& P);

  TDBEdit* DBEdit1 = nullptr;  // 用户名
  TDBEdit* DBEdit2 = nullptr;  // 密码
  TDBEdit* DBEdit5 = nullptr;  // 备注
  TEdit* Edit1 = nullptr;      // 确认密码
  TDBComboBox* DBComboBox1 = nullptr;
  TBitBtn* BitBtn1 = nullptr;  // 确定 (adding)
  TBitBtn* BitBtn2 = nullptr;  // 取消
  TBitBtn* BitBtn3 = nullptr;  // 确定 (editing)

  // The dialog for the row just appended: a fixed role list, the adding "确定", the name open.
  void PrepareToAdd();
  // The dialog for the row in edit state: a role list that takes typing, the editing "确定",
  // the name fixed.
  void PrepareToEdit();

  void BitBtn1Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void DBComboBox1Click(TObject* Sender);

private:
  // Empties the confirmation; the dialog's next showing focuses its first field.
  void StartInput();
  // The checks both "确定" make first (name, password, role); false after a refusal.
  bool CheckEntries();
  // Whether the administrator query finds a row other than Except (an empty name: any row).
  bool AnotherAdministrator(const String& Except);
  // Refuses with Text, focusing Control.
  void Refuse(const char* Text, TWinControl* Control);
  // Hashes a typed password and posts the row; closes the dialog.
  void PostOperator();
};

// The dialog of the run; destroying it clears the reference.
extern TF_user_info* F_user_info;
