#pragma once
// The password form "密码设置": the logged-in operator changes the own password, giving the old
// one and the new one twice. It is made per use with the main window as owner and frees itself
// when closed. The new password is stored as its salted hash.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"

inline constexpr const char* OldPasswordWrongText = "口令无效,请重新输入";
inline constexpr const char* NewPasswordsDifferText = "新密码与确认密码不一致!";
inline constexpr const char* PasswordChangedText = "密码修改成功!";

class TF_user_password_edit : public TForm {
  VCL_DECLARE_CLASS(TF_user_password_edit, TForm)
public:
  explicit TF_user_password_edit(TComponent* AOwner) : TForm(AOwner) {}
  ~TF_user_password_edit() override;
  static void DescribePublished(TPublishedInfo& P);

  TEdit* Edit1 = nullptr;      // 原密码
  TEdit* Edit2 = nullptr;      // 新密码
  TEdit* Edit3 = nullptr;      // 确认密码
  TBitBtn* BitBtn1 = nullptr;  // 确定
  TBitBtn* BitBtn2 = nullptr;  // 返回

  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
};

// The form while one is open; destroying it clears the reference.
extern TF_user_password_edit* F_user_password_edit;
