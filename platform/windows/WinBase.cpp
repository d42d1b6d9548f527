// The system services beside the window manager: the built-in libraries bound by name, the
// version the program presents, locale information, the user's profile and stepping through text.

#include "platform/windows/WinBase.h"

#include <algorithm>
#include <cstring>

#include "platform/backend/graphics/Cups.h"
#include "platform/graphics/Gdi.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/UxTheme.h"
#include "platform/windows/Windows.h"

struct HINSTANCE__ {};

namespace {

struct TExport {
  const char* Name;
  FARPROC Proc;
};

// Through void(*)(), the type that stands for "any function", as callers cast the entry back to
// its own type before calling it.
template <class F>
FARPROC Entry(F* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// The visual-styles functions this platform implements; the library's other entry points are
// not offered.
const TExport kUxThemeExports[] = {
    {"CloseThemeData", Entry(&CloseThemeData)},
    {"DrawThemeBackground", Entry(&DrawThemeBackground)},
    {"DrawThemeEdge", Entry(&DrawThemeEdge)},
    {"DrawThemeParentBackground", Entry(&DrawThemeParentBackground)},
    {"DrawThemeText", Entry(&DrawThemeText)},
    {"GetCurrentThemeName", Entry(&GetCurrentThemeName)},
    {"GetThemeBackgroundContentRect", Entry(&GetThemeBackgroundContentRect)},
    {"GetThemeBackgroundRegion", Entry(&GetThemeBackgroundRegion)},
    {"GetThemeColor", Entry(&GetThemeColor)},
    {"GetThemeMargins", Entry(&GetThemeMargins)},
    {"GetThemePartSize", Entry(&GetThemePartSize)},
    {"IsAppThemed", Entry(&IsAppThemed)},
    {"IsThemeActive", Entry(&IsThemeActive)},
    {"IsThemeBackgroundPartiallyTransparent", Entry(&IsThemeBackgroundPartiallyTransparent)},
    {"OpenThemeData", Entry(&OpenThemeData)},
    {"SetWindowTheme", Entry(&SetWindowTheme)},
};
const TExport kUser32Exports[] = {
    {"GetMonitorInfoA", Entry(&GetMonitorInfo)},
    {"MonitorFromPoint", Entry(&MonitorFromPoint)},
    {"GetScrollBarInfo", Entry(&GetScrollBarInfo)},
};
const TExport kMsImg32Exports[] = {
    {"AlphaBlend", Entry(&AlphaBlend)},
};

struct TBuiltInLibrary {
  const char* Name;  // without ".dll"
  const TExport* Exports;
  size_t ExportCount;
  HINSTANCE__ Handle;
  int References = 0;
};

TBuiltInLibrary gLibraries[] = {
    {"uxtheme", kUxThemeExports, std::size(kUxThemeExports), {}},
    {"user32", kUser32Exports, std::size(kUser32Exports), {}},
    {"msimg32", kMsImg32Exports, std::size(kMsImg32Exports), {}},
};

// "C:\WINDOWS\system32\UxTheme.dll" -> "uxtheme".
String ModuleBaseName(const String& fileName) {
  size_t folderEnd = fileName.find_last_of("\\/");
  String name = folderEnd == String::npos ? fileName : fileName.substr(folderEnd + 1);
  if (SameText(ExtractFileExt(name), ".dll")) name.resize(name.size() - 4);
  return LowerCase(name);
}

TBuiltInLibrary* LoadedLibrary(HMODULE module) {
  for (TBuiltInLibrary& library : gLibraries)
    if (&library.Handle == module && library.References > 0) return &library;
  return nullptr;
}

}  // namespace

HMODULE LoadLibrary(const String& fileName) {
  String name = ModuleBaseName(fileName);
  for (TBuiltInLibrary& library : gLibraries) {
    if (name != library.Name) continue;
    ++library.References;
    return &library.Handle;
  }
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  TBuiltInLibrary* library = LoadedLibrary(module);
  if (!library) return FALSE;
  --library->References;
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
  TBuiltInLibrary* library = LoadedLibrary(module);
  if (!library || !procName) return nullptr;
  const TExport* end = library->Exports + library->ExportCount;
  const TExport* found =
      std::find_if(library->Exports, end, [&](const TExport& e) { return std::strcmp(e.Name, procName) == 0; });
  return found == end ? nullptr : found->Proc;
}

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) return FALSE;
  info->dwMajorVersion = 5;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 2600;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
  std::strcpy(info->szCSDVersion, "Service Pack 3");
  return TRUE;
}

LCID GetThreadLocale() { return static_cast<LCID>(SysLocale.DefaultLCID); }
LCID GetUserDefaultLCID() { return static_cast<LCID>(SysLocale.DefaultLCID); }

namespace {

// Copies text and its terminating zero into buffer as GetLocaleInfo does.
int CopyLocaleText(const String& text, char* data, int size) {
  int needed = static_cast<int>(text.size()) + 1;
  if (size == 0) return needed;
  if (!data || size < needed) return 0;
  CopyUtf8ToBuffer(text, data, size_t(needed));
  return needed;
}

}  // namespace

int GetLocaleInfo(LCID locale, LCTYPE type, char* data, int size) {
  if (size < 0) return 0;
  if (locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT) locale = GetThreadLocale();
  if (type != LOCALE_IFIRSTDAYOFWEEK) return 0;
  Integer firstDay = LocaleFirstDayOfWeek(static_cast<Integer>(locale));
  if (firstDay < 0) return 0;
  return CopyLocaleText(IntToStr(firstDay), data, size);
}

namespace {

// The "device" key of section "windows" names the default printer as "name,driver,port". The
// profile holds it when it was written there; otherwise it is the print server's default queue.
String ProfileDefault(const String& appName, const String& keyName, const String& Default) {
  if (!SameText(appName, "windows") || !SameText(keyName, "device")) return Default;
  for (const backend::cups::Queue& queue : backend::cups::Queues())
    if (queue.IsDefault) return queue.Name + ",winspool," + queue.DeviceUri;
  return Default;
}

}  // namespace

DWORD GetProfileString(const String& appName, const String& keyName, const String& Default, char* buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  TIniFile profile(RegistryStoreFolder() + "win.ini");
  const String value = profile.ValueExists(appName, keyName) ? profile.ReadString(appName, keyName, Default)
                                                             : ProfileDefault(appName, keyName, Default);
  return static_cast<DWORD>(CopyUtf8ToBuffer(value, buffer, size));
}

char* CharNext(const char* text) {
  if (!text || !*text) return const_cast<char*>(text);
  size_t pos = 0;
  Utf8Next(std::string_view(text, std::strlen(text)), pos);
  return const_cast<char*>(text) + pos;
}
