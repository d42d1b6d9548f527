#pragma once
// The system services beside the window manager: modules bound at run time by name, the system's
// version, locale information, the user's profile strings and stepping through text.

#include "platform/windows/WinTypes.h"

// ==== Modules ======================================================================================
// The platform's libraries are part of this program, so loading one by name binds to the functions
// built in here: "UxTheme.dll" (the visual-styles functions of UxTheme.h), "USER32.dll"
// (GetMonitorInfoA, MonitorFromPoint, GetScrollBarInfo) and "msimg32.dll" (AlphaBlend). Names are
// compared without regard to case, with or without the ".dll" extension and any folder. Any other
// library cannot be loaded (nullptr). An entry point a library does not offer answers nullptr,
// which callers take as "not available". Each LoadLibrary counts a reference that FreeLibrary
// gives back; once none is left, the handle is no longer valid.
using HMODULE = HINSTANCE;
using FARPROC = INT_PTR (*)();

HMODULE LoadLibrary(const String& fileName);
inline HMODULE LoadLibraryA(const String& fileName) { return LoadLibrary(fileName); }
BOOL FreeLibrary(HMODULE module);  // FALSE for a handle that is not loaded
FARPROC GetProcAddress(HMODULE module, const char* procName);

// ==== The system's version ===========================================================================
// The version the program presents: 5.1 (build 2600, Service Pack 3), the platform with visual
// styles. dwOSVersionInfoSize must be set to the size of the record (148); otherwise FALSE.
inline constexpr DWORD VER_PLATFORM_WIN32s = 0, VER_PLATFORM_WIN32_WINDOWS = 1, VER_PLATFORM_WIN32_NT = 2;
struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize = 0;
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
  char szCSDVersion[128] = {};
};
static_assert(sizeof(OSVERSIONINFO) == 148);
BOOL GetVersionEx(OSVERSIONINFO* info);
inline BOOL GetVersionExA(OSVERSIONINFO* info) { return GetVersionEx(info); }

// ==== Locale information ===============================================================================
using LCID = DWORD;
using LCTYPE = DWORD;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800, LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCTYPE LOCALE_IFIRSTDAYOFWEEK = 0x100C;
// The locale the program runs in (SysLocale.DefaultLCID).
LCID GetThreadLocale();
LCID GetUserDefaultLCID();
// Writes the value of type as text with a terminating zero into data (size: its capacity in
// characters) and answers the characters written, zero included. size 0 answers the capacity
// needed without writing. 0 when the buffer is too small or the locale or type is not known.
// LOCALE_IFIRSTDAYOFWEEK: "0" (Monday) .. "6" (Sunday).
int GetLocaleInfo(LCID locale, LCTYPE type, char* data, int size);

// ==== The user's profile ==============================================================================
// The profile (the platform's win.ini) is the file "win.ini" in the registry store folder
// (RegistryStoreFolder, platform/rtl/Registry.h). GetProfileString copies the value of key in
// section appName (Default when there is none) into buffer, cut to size - 1 bytes without
// splitting a character, with a terminating zero, and answers the bytes copied without the zero.
// The key "device" of section "windows", when the profile does not hold it, answers the print
// server's default queue as "name,winspool,device URI" (Default when the server has none).
DWORD GetProfileString(const String& appName, const String& keyName, const String& Default, char* buffer, DWORD size);

// ==== Text ==========================================================================================
// The next character of UTF-8 text: the position after the character at text (text itself at the
// terminating zero). A stray continuation or a cut sequence counts as one character per byte.
char* CharNext(const char* text);
