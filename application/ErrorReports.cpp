#include "application/ErrorReports.h"

#include <cstdio>

#include "application/Database.h"
#include "platform/data/DBCommon.h"

String FailureCause(const Exception& E) {
  if (dynamic_cast<const EDatabaseLocked*>(&E)) return DatabaseLockedText;
  if (dynamic_cast<const EDatabaseMoved*>(&E)) return DatabaseMovedText;
  if (dynamic_cast<const EDatabaseReadOnly*>(&E)) return DatabaseReadOnlyText;
  if (dynamic_cast<const EDatabaseFull*>(&E)) return DiskFullText;
  if (dynamic_cast<const EDatabaseIOError*>(&E)) return DiskErrorText;
  if (dynamic_cast<const EDatabaseDamaged*>(&E)) return DatabaseDamagedText;
  if (dynamic_cast<const EDatabaseRowChanged*>(&E)) return RowChangedText;
  return {};
}

String OperatorMessage(const Exception& E) {
  const String cause = FailureCause(E);
  return cause.empty() ? E.GetMessage() : cause;
}

void WriteToLog(const String& Text) { std::fprintf(stderr, "Velmora: %s\n", Text.c_str()); }

void ShowOperatorError(TObject*, Exception* E) {
  WriteToLog(E->GetMessage());
  const String message = OperatorMessage(*E);
  if (message == E->GetMessage())
    Application->ShowException(*E);
  else
    Application->MessageBox(message, Application->GetTitle(), MB_OK | MB_ICONSTOP);
}

void ReportStartFailure(const Exception& E) {
  WriteToLog(E.GetMessage());
  if (const auto* start = dynamic_cast<const EAppDatabaseError*>(&E); start && !start->GetDetail().empty())
    WriteToLog(start->GetDetail());
  if (Application) Application->MessageBox(E.GetMessage(), Application->GetTitle(), MB_OK | MB_ICONSTOP);
}
