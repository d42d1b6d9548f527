#pragma once
// What the screens that print do alike. Each places a report component qelReport1 and its report
// datasets in its form description; the report's design is embedded beside the form's description
// under the form class's name followed by "_QELREPORT1" and read into the report as the form is
// made. The report datasets are found by their names on the report's own form first, so the
// screens' datasets of one name never mix.

#include "platform/rtl/Units.h"
#include "platform/vcl/Forms.h"

class TqelReport;

// The report engine with its preview window, the report dataset class the forms name, and the
// script's bindings to the host's classes, which the designs' scripts run with. The program
// starts them as it starts; every screen that prints asks for them as it is made.
void StartScreenReports();
extern TUnit ScreenReportsUnit;

// Reads the design embedded for Form into Report; a design that is missing is an error. While
// the report builds, the controls bound to its datasets' queries hold still (they show the record
// the build left current once it ends).
void LoadScreenReport(TForm* Form, TqelReport* Report);

// The memo of Report named Name (in any letter case) given Text.
void SetReportText(TqelReport* Report, const String& Name, const String& Text);
