#pragma once
// The main window: the hub whose tool bar, navigation bar and menu open the program's screens,
// whose status bar shows who is logged in, which asks for the login when it first becomes active
// and which ends the program. Its controls, texts and event bindings come from its embedded
// description (resources/forms/TF_main.dfm); its pictures are embedded bitmaps
// (scripts/make-main-pictures.sh draws them).
//
// A command whose screen the program does not have yet carries no handler: it is shown disabled,
// with a hint saying so, and no role enables it (IsCommandAvailable).

#include <vector>

#include "controls/navbar/Zembar.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

class TF_main : public TForm {
  VCL_DECLARE_CLASS(TF_main, TForm)
public:
  explicit TF_main(TComponent* AOwner);
  ~TF_main() override;
  static void DescribePublished(TPublishedInfo& P);

  TPanel* Panel1 = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TToolButton* ToolButton1 = nullptr;  // 加工单输入
  TToolButton* ToolButton2 = nullptr;  // 到货查询
  TToolButton* ToolButton7 = nullptr;  // 在制品 (never visible)
  TToolButton* ToolButton3 = nullptr;  // divider
  TToolButton* ToolButton4 = nullptr;  // 操作员设置
  TToolButton* ToolButton5 = nullptr;  // separator
  TToolButton* ToolButton8 = nullptr;  // 数据备份
  TToolButton* ToolButton6 = nullptr;  // 退出系统
  TZembar* Zembar1 = nullptr;
  TImage* Image1 = nullptr;
  TStatusBar* StatusBar1 = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* N3 = nullptr;  // 【基础数据&I】
  TMenuItem* N2 = nullptr;  // 外协单位
  TMenuItem* N7 = nullptr;  // 【外协系统&R】
  TMenuItem* N4 = nullptr;  // 新增加工单
  TMenuItem* N5 = nullptr;  // 选择查询
  TMenuItem* N6 = nullptr;  // 到货查询
  TMenuItem* N1 = nullptr;  // 〖退出系统&X〗
  TSaveDialog* SaveDialog1 = nullptr;
  TImageList* ImageList1 = nullptr;

  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  void ToolButton6Click(TObject* Sender);
  void ToolButton8Click(TObject* Sender);              // 数据备份
  void ToolButton4Click(TObject* Sender);              // 操作员设置: the password form
  void Zembar1Headers0Buttons1Click(TObject* Sender);  // 员工设置: the operator list
  void ToolButton1Click(TObject* Sender);              // 加工单输入
  void N4Click(TObject* Sender);                       // 新增加工单
  void Zembar1Headers1Buttons0Click(TObject* Sender);  // 加工单
  void N5Click(TObject* Sender);                       // 选择查询
  void ToolButton2Click(TObject* Sender);              // 到货查询: the arrival query made at start-up
  void Zembar1Headers1Buttons2Click(TObject* Sender);  // 到货查询
  void N6Click(TObject* Sender);                       // 到货查询: a new arrival query
  void ToolButton7Click(TObject* Sender);              // 在制品: the work-in-progress list
  void N2Click(TObject* Sender);                       // 外协单位: a new master-data form
  void Zembar1Headers0Buttons0Click(TObject* Sender);  // 基础设置: a new master-data form
  void Zembar1Headers1Buttons1Click(TObject* Sender);  // 选择查询
  void N1Click(TObject* Sender);

  // Whether the login dialog has been shown in this run.
  bool IsLoginShown() const { return loginShown_; }
  // However the program is ended (the exit command, the close box, the desktop), the screens still
  // open close first, the one on top first, each the way its own close does: a line typed and not
  // yet saved is saved, an order asks whether to save it. When one stays open (its save failed,
  // or the clerk chose to stay), so does the program.
  bool CloseQuery() override;

private:
  // The exit question; on Yes the main window closes, which ends the program.
  void AskToExit();
  std::vector<TCustomForm*> OpenScreens() const;
  // A new order form, which frees itself when closed.
  void ShowOrderEntry();
  // The summary query, opened from here only to look: its "复制" (into an order) stays disabled.
  void ShowSummaryQuery();
  // Each use makes a new one, hidden (not freed) when closed.
  void ShowMasterData();
  bool loginShown_ = false;
};

// The main window of the run; destroying it clears the reference.
extern TF_main* F_main;

// A command (tool button, menu item, navigation-bar button) is available when the program has its
// screen: it has a handler. Enabling a command that is not available leaves it disabled.
template <class TCommand>
bool IsCommandAvailable(const TCommand* Command) {
  // The navigation bar's buttons keep their handler behind GetOnClick, the class library's
  // commands in their OnClick field.
  if constexpr (requires { Command->GetOnClick(); })
    return bool(Command->GetOnClick());
  else
    return bool(Command->OnClick);
}
template <class TCommand>
void SetCommandEnabled(TCommand* Command, bool Enabled) {
  Command->SetEnabled(Enabled && IsCommandAvailable(Command));
}

// The exit question's text and caption.
inline constexpr const char* ExitQuestionText = "您将要退出本系统！确认是否继续？";
inline constexpr const char* ExitQuestionCaption = "询问";
