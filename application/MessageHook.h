#pragma once
// The one way the application's non-visual code (the data module's field rules) shows a message
// box: a replaceable function with MessageBox's arguments and answer (IDOK, IDYES, ...). The
// window layer installs its MessageBox here when the program starts; tests install a recorder.
// Until something is installed, the message goes to standard error and the answer is IDOK.

#include "platform/rtl/System.h"
#include "platform/windows/WinTypes.h"

using TShowMessageBox = int (*)(const String& Text, const String& Caption, UINT Flags);

extern TShowMessageBox ShowMessageBox;
