#pragma once
// The desktop shell: opening documents and addresses with the desktop's handler, the user's
// special folders, and HTML help.

#include <functional>
#include <vector>

#include "platform/ole/DragDrop.h"

// ==== Opening documents and addresses ================================================================
// ShellExecute results: a value above 32 is success; these are the failures.
inline constexpr int ERROR_FILE_NOT_FOUND = 2, ERROR_PATH_NOT_FOUND = 3, SE_ERR_FNF = 2, SE_ERR_PNF = 3,
                     SE_ERR_ACCESSDENIED = 5, SE_ERR_OOM = 8, SE_ERR_NOASSOC = 31;
// What ShellExecute may open besides http:, https: and mailto: addresses, which it always opens.
inline constexpr UINT SHELL_ALLOW_FILES = 0x1,  // local documents and folders (a name, a path, or a file: URL)
    SHELL_ALLOW_ANY_SCHEME = 0x2;               // addresses of every other scheme

// Opens file (an address or a document) with the desktop's handler (xdg-open), as the desktop
// would on a double click. operation: "" or "open" (anything else: SE_ERR_NOASSOC). parameters
// are for programs, which are never started: they must be empty (else SE_ERR_NOASSOC).
// directory: the folder a relative document name is taken from and the handler starts in.
// Refused: another scheme without SHELL_ALLOW_ANY_SCHEME (SE_ERR_NOASSOC), a document without
// SHELL_ALLOW_FILES (SE_ERR_ACCESSDENIED), an address with control characters (SE_ERR_NOASSOC).
// A document that does not exist answers ERROR_FILE_NOT_FOUND. The handler gets the address, or
// the document's absolute name, as one argument: nothing in it is ever interpreted by a shell.
// The result, as on the platform, is a pseudo instance handle: compare INT_PTR(result) with 32.
HINSTANCE ShellExecute(HWND hwnd, const String& operation, const String& file, const String& parameters,
                       const String& directory, int showCmd, UINT allow = 0);

// Starts a program with an argument vector (argv[0] is looked up on PATH) in directory (the
// current one when empty) without waiting for it; answers 0 or the errno of the failure.
using TShellLauncher = std::function<int(const std::vector<String>& argv, const String& directory)>;
// Replaces the launcher (tests observe instead of launching); an empty one restores the real
// one. Answers the launcher in place before.
TShellLauncher SetShellLauncher(TShellLauncher launcher);

// ==== Special folders =============================================================================
// The folders of the desktop's user directories (XDG): documents and desktop from
// XDG_DOCUMENTS_DIR / XDG_DESKTOP_DIR / XDG_TEMPLATES_DIR (the environment, then user-dirs.dirs
// in the configuration folder, else ~/Documents, ~/Desktop, ~/Templates); application data from
// XDG_CONFIG_HOME (~/.config), local application data from XDG_DATA_HOME (~/.local/share),
// common application data from the first entry of XDG_DATA_DIRS (/usr/local/share). Relative
// values are ignored, as the XDG rules say.
inline constexpr int CSIDL_PERSONAL = 0x0005, CSIDL_DESKTOPDIRECTORY = 0x0010, CSIDL_TEMPLATES = 0x0015,
                     CSIDL_APPDATA = 0x001A, CSIDL_LOCAL_APPDATA = 0x001C, CSIDL_COMMON_APPDATA = 0x0023,
                     CSIDL_FLAG_CREATE = 0x8000;
// The folder's name without a trailing '/'. FALSE for an unknown folder, or when it does not
// exist and create is FALSE (with create it is made first, with any missing parents).
BOOL SHGetSpecialFolderPath(HWND owner, String* path, int csidl, BOOL create);
// csidl may carry CSIDL_FLAG_CREATE. S_OK; S_FALSE (with the name) when the folder does not
// exist; E_INVALIDARG for an unknown folder; E_FAIL when it cannot be created.
HRESULT SHGetFolderPath(HWND owner, int csidl, HANDLE token, DWORD flags, String* path);

// ==== HTML help ====================================================================================
inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000, HH_DISPLAY_TOC = 0x0001, HH_DISPLAY_INDEX = 0x0002,
                      HH_HELP_CONTEXT = 0x000F, HH_CLOSE_ALL = 0x0012;
// There is no compiled-help viewer on this desktop: every call answers "not available" with no
// window (nullptr) and shows nothing, which callers treat as help being absent.
HWND HtmlHelp(HWND caller, const String& file, UINT command, DWORD_PTR data);
