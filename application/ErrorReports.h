#pragma once
// What the operator is told when something fails. Every failure the database engine meets (another
// workstation holding the file locked, a file that can only be read, a file moved away while open,
// a full disk, a failing disk or network, a damaged file, a row another workstation changed or
// deleted meanwhile) is said in the operator's words, mapped in one place from the
// error class the data layer raises for its cause; the technical text goes to the program's log
// (standard error). A failure that ends the program's start is shown in a message box as well,
// since a program started from the desktop has no terminal to print to.

#include "platform/vcl/Forms.h"

inline constexpr const char* DatabaseLockedText = "其他工作站正在保存数据，请稍候再试一次。";
inline constexpr const char* DatabaseReadOnlyText = "数据库文件只读，不能修改数据！";
inline constexpr const char* DatabaseMovedText =
    "数据库文件在程序运行时被移走、改名或删除，数据没有保存！请把数据库文件放回原处；如果放回的是一份复制的文件，"
    "请重新启动程序。";
inline constexpr const char* DiskFullText = "磁盘空间已满，数据没有保存！请清理磁盘空间后再试一次。";
inline constexpr const char* DiskErrorText = "读写数据库文件时出错（磁盘或网络故障）！请检查磁盘和网络连接后再试一次。";
inline constexpr const char* DatabaseDamagedText = "数据库文件已经损坏！请停止录入，用备份恢复数据库。";
inline constexpr const char* RowChangedText =
    "这条记录已被其他工作站修改或删除，刚才的输入没有保存。屏幕已重新显示数据库中保存的数据，请核对后再输入。";

// The operator's words for the cause of E, one of the texts above; empty when E is no failure of
// the database engine with a cause of its own.
String FailureCause(const Exception& E);

// The text the operator sees for E: its cause, or E's own message.
String OperatorMessage(const Exception& E);

// Writes Text to the program's log.
void WriteToLog(const String& Text);

// The application's error box (its OnException): E's own message goes to the log, the operator
// sees OperatorMessage(E), in the application's standard error box when it is E's own message.
void ShowOperatorError(TObject* Sender, Exception* E);

// A failure that ends the program's start: written to the log with its technical detail (of a
// database that cannot be used) and, while the application object exists (a desktop is there),
// shown without the detail in a message box the operator closes.
void ReportStartFailure(const Exception& E);
