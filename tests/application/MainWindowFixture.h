#pragma once
// The program's long-lived forms as its main block makes them (the main window, the summary
// query, the login dialog, the data module, the add-operator dialog, the locate dialog, the arrival query, the work-in-progress list) over a prepared database holding one operator of each role besides the
// first-run administrator, in a headless window backend; and a person's input to them through
// the application's message loop.

#include <functional>
#include <memory>

#include "application/U_Dresk_Velmora.h"
#include "application/U_data.h"
#include "application/U_load.h"
#include "application/U_process_find.h"
#include "application/U_process_info_dialog.h"
#include "application/U_process_in_products.h"
#include "application/U_process_remember.h"
#include "application/U_user.h"
#include "application/U_user_info.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "tests/application/AppFixture.h"

// The operators besides "超级用户" (administrator, empty password).
inline constexpr const char* kOperatorName = "张三";  // 操作员, password "abc"
inline constexpr const char* kViewerName = "李四";    // 浏览员, password "Pw"
inline constexpr const char* kNoRoleName = "王五";    // 权限 "访客", empty password
inline constexpr const char* kAdministratorName = "超级用户";

class MainWindowTest : public TAppFixtureOn<THeadlessTest> {
protected:
  std::unique_ptr<TApplication> App;
  String Database;

  void SetUp() override;
  void TearDown() override;

  // The main window's commands as they would be with every screen built: each gets a handler.
  void MakeEveryCommandAvailable();
  // The stored password of an operator, as the table holds it now.
  String StoredPassword(const String& Name);

  // ---- a person's input, put into the queue (the loop that runs reads it) ----
  static void InjectClickAt(TPoint Screen);
  static void InjectClickOn(TControl* Control);
  static void InjectPress(int Vk);
  // Opens the operator list / clicks the operator's row in the open list.
  static void InjectDropOperatorList();
  static void InjectClickOperator(const String& Name);

  // ---- the same at the login dialog shown without its modal loop, each step read at once ----
  void ShowLogin();
  void ChooseOperator(const String& Name);
  void TypePassword(const String& Text);
  void Press(int Vk);
  void ClickOn(TControl* Control);
  // Chooses, types and clicks "确定".
  void LogIn(const String& Name, const String& Password);

  // ---- the program's own start: the main window shown, the login in its modal loop ----
  // Shows the main window; each step runs when a loop waits for input, the next at the next wait.
  void StartWith(std::vector<std::function<void()>> Steps);
  // The steps of a person who logs in as Name with Password at the modal dialog.
  static std::vector<std::function<void()>> LoginSteps(const String& Name, const String& Password);

  // The window whose keyboard focus it is.
  TWinControl* Focused() const { return FindControl(GetFocus()); }
  void Pump() { App->ProcessMessages(); }
};
