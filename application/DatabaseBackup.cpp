#include "application/DatabaseBackup.h"

#include "application/ErrorReports.h"
#include "application/U_data.h"
#include "platform/rtl/Format.h"

String DefaultBackupName(TDateTime Day) { return "Quenby_db_" + FormatDateTime("yyyymmdd", Day); }

String BackupFileName(const String& ChosenName) { return ChosenName + ".bak"; }

void BackupDatabase(TSaveDialog* Dialog) {
  if (Application->MessageBox(BackupQuestionText, "询问", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  Dialog->SetFileName(DefaultBackupName(Date()));
  Dialog->SetFilter("*.*");
  if (!Dialog->Execute()) return;
  try {
    DataModule1->ADOConnection1->BackupTo(BackupFileName(Dialog->GetFileName()));
  } catch (const Exception& e) {
    WriteToLog(e.GetMessage());
    const String cause = FailureCause(e);
    Application->MessageBox(cause.empty() ? String(BackupFailedText) : BackupFailedText + String("\n") + cause, "提示",
                            MB_OK | MB_ICONINFORMATION);
    return;
  }
  Application->MessageBox(BackupDoneText, "提示", MB_OK | MB_ICONINFORMATION);
}
