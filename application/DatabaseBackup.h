#pragma once
// The backup command of the main window: after the operator confirms and names the copy, the
// database the data module's connection uses is copied to that name with ".bak" appended.
//
// The copy is made by the database engine, consistent even while other workstations write, into
// a new file beside the target that replaces the target only once it is complete; so a failure
// ("备份失败，请重试！", with the cause below it when the data layer names one, and the technical text
// in the log) loses nothing, the earlier backup of that name included. A copy without the
// program's tables (the database file emptied or replaced under the running program) fails as a
// damaged database. The backup file takes the database file's permissions.

#include "platform/rtl/DateTime.h"
#include "platform/vcl/Dialogs.h"

inline constexpr const char* BackupQuestionText =
    "数据库备份功能只能在服务器上执行,请先确认计算机是要备份的服务器,是否现在进行备份?";
inline constexpr const char* BackupDoneText = "备份成功！";
inline constexpr const char* BackupFailedText = "备份失败，请重试！";

// The name the dialog proposes: "Quenby_db_" and Day as yyyymmdd (a date in the locale's short
// format may hold '/', which no file name can).
String DefaultBackupName(TDateTime Day);
// The file a chosen name is written to: the name with ".bak" appended, whatever it ends in.
String BackupFileName(const String& ChosenName);

// The command: asks, presets Dialog (the default name, the filter "*.*"), copies, and says how
// it went. Nothing happens when the operator declines or cancels the dialog.
void BackupDatabase(TSaveDialog* Dialog);
