// The desktop shell: xdg-open for documents and addresses, XDG folders, HTML help.

#include "platform/ole/Shell.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

// ==== Launching ===========================================================================================
namespace {

// The child reports a failure to start by writing its errno into a close-on-exec pipe: a pipe
// closed without a word means the program started.
void ReportAndExit(int fd, int error) {
  (void)!::write(fd, &error, sizeof error);
  ::_exit(127);
}

// Started from a grandchild whose parent exits at once, so no zombie is left and nothing waits
// for the handler.
int SpawnDetached(const std::vector<String>& argv, const String& directory) {
  if (argv.empty()) return EINVAL;
  std::vector<char*> args;
  for (const String& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  pid_t child = ::fork();
  if (child < 0) {
    int error = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return error;
  }
  if (child == 0) {
    ::close(fds[0]);
    pid_t grandchild = ::fork();
    if (grandchild < 0) ReportAndExit(fds[1], errno);
    if (grandchild > 0) ::_exit(0);
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ReportAndExit(fds[1], errno);
    ::execvp(args[0], args.data());
    ReportAndExit(fds[1], errno);
  }
  ::close(fds[1]);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
  int error = 0;
  ssize_t got;
  while ((got = ::read(fds[0], &error, sizeof error)) < 0 && errno == EINTR) {}
  ::close(fds[0]);
  return got == ssize_t(sizeof error) ? error : 0;
}

TShellLauncher& Launcher() {
  static TShellLauncher launcher = SpawnDetached;
  return launcher;
}

HINSTANCE ShellResult(int code) { return reinterpret_cast<HINSTANCE>(intptr_t(code)); }
constexpr int kOpened = 33;  // any value above 32 tells success

// The lower-case scheme of an address ("http" of "HTTP://x"); none for a name, a path, or a drive
// letter ("C:\x" is a Windows file name).
std::optional<String> SchemeOf(const String& file) {
  size_t colon = file.find(':');
  if (colon == String::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(file[0]))) return std::nullopt;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(file[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  return LowerCase(file.substr(0, colon));
}

bool HasControlCharacters(const String& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// The local name of a file: URL ("file:///a/b%20c" gives "/a/b c"); "" when it names no local
// file.
String PathOfFileUrl(const String& url) {
  String rest = url.substr(5);  // after "file:"
  if (rest.rfind("//localhost/", 0) == 0)
    rest = rest.substr(11);
  else if (rest.rfind("///", 0) == 0)
    rest = rest.substr(2);
  if (rest.empty() || rest[0] != '/') return "";
  String path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      path += char(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

HINSTANCE Launch(const String& target, const String& directory) {
  int error = Launcher()({"xdg-open", target}, directory);
  if (error == 0) return ShellResult(kOpened);
  return ShellResult(error == ENOMEM ? SE_ERR_OOM : SE_ERR_NOASSOC);
}

HINSTANCE OpenDocument(const String& name, const String& directory) {
  String path = NativePath(name);
  if (!path.empty() && path[0] != PathDelim)
    path = IncludeTrailingPathDelimiter(directory.empty() ? GetCurrentDir() : directory) + path;
  path = ExpandFileName(path);
  if (!FileExists(path) && !DirectoryExists(path)) return ShellResult(ERROR_FILE_NOT_FOUND);
  return Launch(path, directory);
}

}  // namespace

TShellLauncher SetShellLauncher(TShellLauncher launcher) {
  TShellLauncher old = Launcher();
  Launcher() = launcher ? std::move(launcher) : TShellLauncher(SpawnDetached);
  return old;
}

HINSTANCE ShellExecute(HWND, const String& operation, const String& file, const String& parameters,
                       const String& directory, int, UINT allow) {
  if (!operation.empty() && !SameText(operation, "open")) return ShellResult(SE_ERR_NOASSOC);
  if (!parameters.empty()) return ShellResult(SE_ERR_NOASSOC);
  if (file.empty()) return ShellResult(ERROR_FILE_NOT_FOUND);
  String dir = directory.empty() ? String() : NativePath(directory);
  if (!dir.empty() && !DirectoryExists(dir)) return ShellResult(ERROR_PATH_NOT_FOUND);
  std::optional<String> scheme = SchemeOf(file);
  bool wantsFile = !scheme || *scheme == "file";
  if (wantsFile && !(allow & SHELL_ALLOW_FILES)) return ShellResult(SE_ERR_ACCESSDENIED);
  if (!scheme) return OpenDocument(file, dir);
  if (*scheme == "file") {
    String path = PathOfFileUrl(file);
    return path.empty() ? ShellResult(ERROR_FILE_NOT_FOUND) : OpenDocument(path, dir);
  }
  bool always = *scheme == "http" || *scheme == "https" || *scheme == "mailto";
  if (!always && !(allow & SHELL_ALLOW_ANY_SCHEME)) return ShellResult(SE_ERR_NOASSOC);
  if (HasControlCharacters(file)) return ShellResult(SE_ERR_NOASSOC);
  return Launch(file, dir);
}

// ==== Special folders =====================================================================================
namespace {

String Home() {
  const char* home = std::getenv("HOME");
  if (home && *home) return ExcludeTrailingPathDelimiter(home);
  if (const passwd* pw = ::getpwuid(::getuid())) return ExcludeTrailingPathDelimiter(pw->pw_dir);
  return "/";
}

// An environment variable that holds an absolute name (relative ones are to be ignored).
std::optional<String> AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return ExcludeTrailingPathDelimiter(value);
}

// A user directory: its variable, else its line in user-dirs.dirs (KEY="$HOME/x" or an absolute
// "/x"), else the fallback below the home folder.
String UserDirectory(const String& key, const char* fallback) {
  if (auto value = AbsoluteVariable(key.c_str())) return *value;
  std::ifstream dirs(UserConfigFolder() + "user-dirs.dirs");
  const String prefix = key + "=\"";
  for (String line; std::getline(dirs, line);) {
    if (line.rfind(prefix, 0) != 0 || line.size() <= prefix.size() || line.back() != '"') continue;
    String value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
    if (!value.empty() && value[0] == '/') return ExcludeTrailingPathDelimiter(value);
  }
  return Home() + "/" + fallback;
}

// The first absolute entry of a ':'-separated list in a variable.
String FirstEntry(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  String list = value ? value : "";
  for (size_t start = 0; start < list.size();) {
    size_t end = std::min(list.find(':', start), list.size());
    String entry = list.substr(start, end - start);
    if (!entry.empty() && entry[0] == '/') return ExcludeTrailingPathDelimiter(entry);
    start = end + 1;
  }
  return fallback;
}

// The folder's name; "" for a folder this desktop does not have.
String FolderName(int csidl) {
  switch (csidl) {
    case CSIDL_PERSONAL: return UserDirectory("XDG_DOCUMENTS_DIR", "Documents");
    case CSIDL_DESKTOPDIRECTORY: return UserDirectory("XDG_DESKTOP_DIR", "Desktop");
    case CSIDL_TEMPLATES: return UserDirectory("XDG_TEMPLATES_DIR", "Templates");
    case CSIDL_APPDATA: return ExcludeTrailingPathDelimiter(UserConfigFolder());
    case CSIDL_LOCAL_APPDATA: return AbsoluteVariable("XDG_DATA_HOME").value_or(Home() + "/.local/share");
    case CSIDL_COMMON_APPDATA: return FirstEntry("XDG_DATA_DIRS", "/usr/local/share");
    default: return "";
  }
}

}  // namespace

HRESULT SHGetFolderPath(HWND, int csidl, HANDLE, DWORD, String* path) {
  String name = FolderName(csidl & ~CSIDL_FLAG_CREATE);
  if (!path || name.empty()) return E_INVALIDARG;
  bool exists = DirectoryExists(name);
  if (!exists && (csidl & CSIDL_FLAG_CREATE)) {
    if (!ForceDirectories(name)) return E_FAIL;
    exists = true;
  }
  *path = name;
  return exists ? S_OK : S_FALSE;
}

BOOL SHGetSpecialFolderPath(HWND owner, String* path, int csidl, BOOL create) {
  String name;
  HRESULT hr = SHGetFolderPath(owner, csidl | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, &name);
  if (hr != S_OK || !path) return FALSE;
  *path = name;
  return TRUE;
}

// ==== HTML help ============================================================================================
HWND HtmlHelp(HWND, const String&, UINT, DWORD_PTR) { return nullptr; }
