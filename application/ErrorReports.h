#pragma once
// What the operator is told when something fails. A database that another workstation holds
// locked, or one that can only be read, is said in the operator's words; the technical text goes
// to the program's log (standard error). A failure that ends the program's start is shown in a
// message box as well, since a program started from the desktop has no terminal to print to.

#include "platform/vcl/Forms.h"

inline constexpr const char* DatabaseLockedText = "其他工作站正在保存数据，请稍候再试一次。";
inline constexpr const char* DatabaseReadOnlyText = "数据库文件只读，不能修改数据！";

// The text the operator sees for E: one of the two above, or E's own message.
String OperatorMessage(const Exception& E);

// Writes Text to the program's log.
void WriteToLog(const String& Text);

// The application's error box (its OnException): E's own message goes to the log, the operator
// sees OperatorMessage(E), in the application's standard error box when it is E's own message.
void ShowOperatorError(TObject* Sender, Exception* E);

// A failure that ends the program's start: written to the log and, while the application object
// exists (a desktop is there), shown in a message box the operator closes.
void ReportStartFailure(const Exception& E);
