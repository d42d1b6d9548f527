#include "application/DatabaseBackup.h"

#include "application/Database.h"
#include "application/ErrorReports.h"
#include "application/U_data.h"
#include "platform/rtl/Format.h"

String DefaultBackupName(TDateTime Day) { return "Quenby_db_" + FormatDateTime("yyyymmdd", Day); }

String BackupFileName(const String& ChosenName) { return ChosenName + ".bak"; }

namespace {

// A copy without the program's tables is no backup of its database (the file was emptied or
// replaced under the program): it is refused as damaged rather than written over a good one.
std::vector<String> AppTableNames() {
  std::vector<String> names;
  for (const TAppTable& table : AppSchema()) names.push_back(table.Name);
  return names;
}

}  // namespace

void BackupDatabase(TSaveDialog* Dialog) {
  if (Application->MessageBox(BackupQuestionText, "询问", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  Dialog->SetFileName(DefaultBackupName(Date()));
  Dialog->SetFilter("*.*");
  if (!Dialog->Execute()) return;
  try {
    DataModule1->ADOConnection1->BackupTo(BackupFileName(Dialog->GetFileName()), AppTableNames());
  } catch (const Exception& e) {
    WriteToLog(e.GetMessage());
    const String cause = FailureCause(e);
    Application->MessageBox(cause.empty() ? String(BackupFailedText) : BackupFailedText + String("\n") + cause, "提示",
                            MB_OK | MB_ICONINFORMATION);
    return;
  }
  Application->MessageBox(BackupDoneText, "提示", MB_OK | MB_ICONINFORMATION);
}
