#pragma once
// The login dialog: it opens the database connection, lists the operators, checks the password of
// the one chosen and applies the operator's role to the main window (its status bar and the
// commands the role may use). A database without operators lets nobody in and says so; one that
// can only be read is logged into for viewing, and the login says so. The operator logged in stays the current operator for the whole
// run, whatever a screen later does with the data module's operator dataset. Its controls, texts
// and event bindings come from its embedded description (resources/forms/TF_load.dfm).

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TF_main;

enum TOperatorRole { orNone, orAdministrator, orOperator, orViewer };

// The role a value of password1's 权限 names: "计算机管理员", "操作员", "浏览员"; any other is none.
TOperatorRole RoleOf(const String& Text);

struct TCurrentOperator {
  String Name;
  TOperatorRole Role = orNone;
};

// The operator logged in (no name and no role before the login).
const TCurrentOperator& GetCurrentOperator();
// Makes Operator the current one; the login does so through ApplyRole (and the tests of the
// screens that act for an operator, without a main window).
void SetCurrentOperator(const TCurrentOperator& Operator);
// Whether the database the login connected to can only be read (a write-protected file): then
// nobody changes data.
bool IsDatabaseReadOnly();
// Whether the current operator may change data: an administrator or an operator, not a viewer,
// on a database that can be written.
bool CanChangeData();
bool IsAdministrator();
// For the handlers that change data: a viewer (or nobody logged in) is told "当前用户无权修改数据！"
// and the handler ends silently (EAbort), so a shortcut or a stray message changes nothing; on a
// database that can only be read, every operator is told so (RequireWritableDatabase).
void RequireDataChangeRole();
// Tells the operator that the database can only be read, and ends the handler silently (EAbort),
// when it can; nothing otherwise.
void RequireWritableDatabase();

// Applies a successful login of Name with Role to Main: the four status panels and the commands
// the role enables or disables (see the role table in the source). Nothing for orNone.
void ApplyRole(TF_main* Main, const String& Name, TOperatorRole Role);

class TF_load : public TForm {
  VCL_DECLARE_CLASS(TF_load, TForm)
public:
  explicit TF_load(TComponent* AOwner) : TForm(AOwner) {}
  ~TF_load() override;
  static void DescribePublished(TPublishedInfo& P);

  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TEdit* Edit1 = nullptr;
  TBitBtn* BitBtn1 = nullptr;  // 确定
  TBitBtn* BitBtn2 = nullptr;  // 退出

  // The database file the dialog connects to; the main block sets it to the one it prepared.
  const String& GetDatabaseFile() const { return databaseFile_; }
  void SetDatabaseFile(const String& Value) { databaseFile_ = Value; }

  void FormShow(TObject* Sender);
  void ComboBox1Change(TObject* Sender);
  void Edit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);

private:
  // Connects and lists the operators; false when the database cannot be reached.
  bool ListOperators();
  // An existing database without operators: nobody can log in.
  void SayNoOperators();
  // Checks the password of the operator Name; on success returns the operator's role, with a
  // clear-text password replaced by its hash where the database can be written (Hashed tells
  // whether the stored password is a hash now). Shows the message and answers false otherwise.
  bool CheckPassword(const String& Name, String& RoleText, bool& Hashed);

  String databaseFile_;
};

// The login dialog of the run; destroying it clears the reference.
extern TF_load* F_load;

// The dialog's messages.
inline constexpr const char* ConnectFailedText = "数据库连接失败！";
inline constexpr const char* ChooseOperatorText = "请选择操作员！";
inline constexpr const char* WrongPasswordText = "口令无效,请重新输入";
inline constexpr const char* LoadCaption = "系统信息";
inline constexpr const char* NoDataChangeText = "当前用户无权修改数据！";
// An existing database whose operator table is empty: nobody may log in (no administrator is made).
inline constexpr const char* NoOperatorsText = "数据库中没有任何操作员，无法登录！请用备份恢复数据库。";
// Said at a login to a database that can only be read, with the note when a clear-text password
// stays as it is for now.
inline constexpr const char* ReadOnlyLoginText = "数据库文件只读：本次登录只能查看数据，不能修改。";
inline constexpr const char* PasswordKeptNote = "您的口令暂未加密保存，数据库可以写入后再次登录时完成。";
