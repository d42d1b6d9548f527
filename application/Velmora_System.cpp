// Velmora's program entry. It opens the desktop, prepares the database (creating it on first run,
// completing an older one), creates the forms that live for the whole run from their embedded
// descriptions (the main window first, the summary query, the login dialog, the data module, the
// add-operator dialog, the locate dialog, the arrival query, the work-in-progress list) and
// runs the message loop until the main window closes or
// the login is left through "退出". Without a desktop it says so and ends at once; a failure of
// the start on the desktop (a database that cannot be opened, is damaged or cannot be made) is
// shown in a message box as well. Errors of the screens reach the operator in the operator's
// words (ErrorReports). Every way out stops the units that started, the last started first.

#include "application/Database.h"
#include "application/ErrorReports.h"
#include "application/LockWaitNotice.h"
#include "application/MessageHook.h"
#include "application/ScreenReports.h"
#include "application/U_Dresk_Velmora.h"
#include "application/U_data.h"
#include "application/U_load.h"
#include "application/U_process_find.h"
#include "application/U_process_info_dialog.h"
#include "application/U_process_in_products.h"
#include "application/U_process_remember.h"
#include "application/U_user_info.h"
#include "grid/data/DBGridWubFindDlgs.h"
#include "platform/backend/desktop/QtWindowBackend.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Units.h"

namespace {

// The data module's messages (its field rules) go through the application's message box.
int ApplicationMessageBox(const String& Text, const String& Caption, UINT Flags) {
  return Application->MessageBox(Text, Caption, Flags);
}

int Start(TApplication& application) {
  const String database = PrepareAppDatabase();
  const TShowMessageBox previous = ShowMessageBox;
  ShowMessageBox = ApplicationMessageBox;
  auto restore = Finally([&] { ShowMessageBox = previous; });
  application.SetOnException(TExceptionEvent::FromFunction(ShowOperatorError));
  application.Initialize();
  // The screens' reports and their scripts' bindings to the host's classes.
  StartScreenReports();
  // Ctrl+F in the screens' grids opens the grids' find dialog.
  DBGridWubFindDlgsUnit.Require();
  application.CreateForm(F_main);
  application.CreateForm(F_process_find);
  application.CreateForm(F_load);
  application.CreateForm(DataModule1);
  application.CreateForm(F_user_info);
  application.CreateForm(F_process_info_dialog);
  application.CreateForm(F_process_remember);
  application.CreateForm(F_process_in_products);
  // A wait for another workstation holding the database shows on the main window.
  const TLockWaitNotice lockWaitNotice(F_main->StatusBar1);
  F_load->SetDatabaseFile(database);
  application.Run();
  return 0;
}

// On the desktop: what ends the start is shown there, before the application object goes.
int Run() {
  InstallQtDesktopBackend();
  TApplication application(nullptr);
  try {
    return Start(application);
  } catch (const Exception& e) {
    ReportStartFailure(e);
    return 1;
  }
}

}  // namespace

int main() {
  const TUnitsFinalization units;
  try {
    return Run();
  } catch (const Exception& e) {
    WriteToLog(e.GetMessage());
    return 1;
  }
}
