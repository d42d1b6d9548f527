#pragma once
// Compiled HTML help, bound at run time: the viewer's library "HHCtrl.OCX" and its entry
// "HtmlHelpA" are looked up on first use. When either is missing, help calls do nothing.

#include "platform/windows/Windows.h"

// Whether the viewer was found.
bool IsHtmlHelpAvailable();
// Calls the viewer; nothing (nullptr) when it is not available.
HWND qelHtmlHelp(HWND Caller, const String& Target, UINT Command, DWORD_PTR Data);
