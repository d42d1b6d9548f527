#include "platform/rtl/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace fs = std::filesystem;

namespace {

// Closes a descriptor and, unless released, removes the file it names (an empty name: none).
class OwnedFile {
public:
  OwnedFile(int fd, String name) : fd_(fd), name_(std::move(name)) {}
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;
  ~OwnedFile() {
    Close();
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  // Returns 0 or the error of closing.
  int Close() {
    if (fd_ < 0) return 0;
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }
  void Release() { name_.clear(); }

private:
  int fd_;
  String name_;
};

// Creates <dir><prefix><random><suffix> exclusively with the given mode (the umask applies);
// returns the descriptor, or -1 with errno set.
int CreateUniqueFile(const String& dir, const String& prefix, const String& suffix, mode_t mode, String& name) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < 100; ++attempt) {
    String middle;
    for (int i = 0; i < 8; ++i) middle += digits[random() % 36];
    name = dir + prefix + middle + suffix;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Returns 0 or the error.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// Renames without replacing an existing target; returns 0 or the error (EEXIST when it exists).
int RenameNoReplace(const String& from, const String& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without the exclusive rename: a hard link fails on an existing target too.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// The temporary name prefix for replacing target: hidden, beside it.
String TempPrefixFor(const String& target) { return "." + ExtractFileName(target) + ".~"; }

bool IsDelim(char c) { return c == PathDelim; }

String HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return IncludeTrailingPathDelimiter(home);
  if (const passwd* pw = ::getpwuid(::getuid())) return IncludeTrailingPathDelimiter(pw->pw_dir);
  return "/";
}

// '*' any run, '?' any one byte; ASCII case ignored.
bool MatchesMask(std::string_view name, std::string_view mask) {
  size_t n = 0, m = 0, starM = String::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || AsciiLower(mask[m]) == AsciiLower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != String::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// The entry of dir whose name equals name ignoring ASCII case; the first in byte order when
// several do; empty when none.
String FindEntryIgnoringCase(const String& dir, const String& name) {
  String found;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return found;
  while (const dirent* e = ::readdir(d)) {
    String entry = e->d_name;
    if (SameText(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  ::closedir(d);
  return found;
}

bool EntryExists(const String& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool FileExists(const String& FileName) {
  struct stat st;
  return ::stat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& Directory) {
  struct stat st;
  return ::stat(Directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const String& FileName) { return !DirectoryExists(FileName) && ::unlink(FileName.c_str()) == 0; }

bool RenameFile(const String& OldName, const String& NewName) { return RenameNoReplace(OldName, NewName) == 0; }

bool CopyFile(const String& Source, const String& Dest, bool FailIfExists) {
  int in = ::open(Source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  OwnedFile source(in, String());
  struct stat st;
  if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (FailIfExists && EntryExists(Dest)) return false;

  String tempName;
  int out = CreateUniqueFile(ExtractFilePath(Dest), TempPrefixFor(Dest), "", 0600, tempName);
  if (out < 0) return false;
  OwnedFile temp(out, tempName);
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    if (WriteAll(out, std::string_view(buffer, static_cast<size_t>(n))) != 0) return false;
  }
  const timespec times[2] = {st.st_atim, st.st_mtim};
  if (::fchmod(out, st.st_mode & 07777) != 0 || ::futimens(out, times) != 0 || ::fsync(out) != 0 || temp.Close() != 0)
    return false;
  int rc = FailIfExists ? RenameNoReplace(tempName, Dest) : (::rename(tempName.c_str(), Dest.c_str()) == 0 ? 0 : errno);
  if (rc != 0) return false;
  temp.Release();
  return true;
}

bool CreateDir(const String& Dir) { return ::mkdir(Dir.c_str(), 0777) == 0; }

bool RemoveDir(const String& Dir) { return ::rmdir(Dir.c_str()) == 0; }

bool ForceDirectories(const String& Dir) {
  if (Dir.empty()) throw EInOutError("Unable to create directory");
  String dir = ExcludeTrailingPathDelimiter(Dir);
  if (DirectoryExists(dir)) return true;
  String parent = ExtractFileDir(dir);
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  return CreateDir(dir) || DirectoryExists(dir);
}

String GetCurrentDir() {
  std::error_code error;
  fs::path path = fs::current_path(error);
  if (error) throw EInOutError("Cannot read the current folder. " + error.message());
  return path.string();
}

String ExtractFilePath(const String& FileName) {
  size_t slash = FileName.rfind(PathDelim);
  return slash == String::npos ? String() : FileName.substr(0, slash + 1);
}

String ExtractFileDir(const String& FileName) {
  size_t slash = FileName.rfind(PathDelim);
  if (slash == String::npos) return String();
  // Keep the root's separator, and the last of a run of them.
  if (slash > 0 && !IsDelim(FileName[slash - 1])) return FileName.substr(0, slash);
  return FileName.substr(0, slash + 1);
}

String ExtractFileName(const String& FileName) {
  size_t slash = FileName.rfind(PathDelim);
  return slash == String::npos ? FileName : FileName.substr(slash + 1);
}

String ExtractFileExt(const String& FileName) {
  size_t dot = FileName.find_last_of(String(".") + PathDelim);
  if (dot == String::npos || FileName[dot] != '.') return String();
  return FileName.substr(dot);
}

String ExtractFileDrive(const String&) { return String(); }

String ChangeFileExt(const String& FileName, const String& Extension) {
  size_t dot = FileName.find_last_of(String(".") + PathDelim);
  if (dot == String::npos || FileName[dot] != '.') return FileName + Extension;
  return FileName.substr(0, dot) + Extension;
}

String IncludeTrailingPathDelimiter(const String& S) { return !S.empty() && IsDelim(S.back()) ? S : S + PathDelim; }

String ExcludeTrailingPathDelimiter(const String& S) {
  return S.size() > 1 && IsDelim(S.back()) ? S.substr(0, S.size() - 1) : S;
}

String ExpandFileName(const String& FileName) {
  if (FileName.empty()) return String();
  fs::path path(FileName);
  if (path.is_relative()) path = fs::path(GetCurrentDir()) / path;
  return path.lexically_normal().string();
}

bool FileAge(const String& FileName, TDateTime& FileDateTime) {
  struct stat st;
  if (::stat(FileName.c_str(), &st) != 0) return false;
  std::tm local{};
  if (!::localtime_r(&st.st_mtim.tv_sec, &local)) return false;
  FileDateTime =
      EncodeDate(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                 static_cast<Word>(local.tm_mday)) +
      EncodeTime(static_cast<Word>(local.tm_hour), static_cast<Word>(local.tm_min),
                 static_cast<Word>(std::min(local.tm_sec, 59)), static_cast<Word>(st.st_mtim.tv_nsec / 1000000));
  return true;
}

bool FileSetDate(const String& FileName, TDateTime Age) {
  Word year, month, day, hour, minute, second, msec;
  DecodeDateTime(Age, year, month, day, hour, minute, second, msec);
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return false;
  const timespec times[2] = {{0, UTIME_OMIT}, {seconds, static_cast<long>(msec) * 1000000}};
  return ::utimensat(AT_FDCWD, FileName.c_str(), times, 0) == 0;
}

std::vector<String> ListFiles(const String& Dir, const String& Mask) {
  std::vector<String> names;
  bool any = Mask == "*" || Mask == "*.*";
  std::error_code error;
  for (fs::directory_iterator it(Dir.empty() ? "." : Dir, error), end; !error && it != end; it.increment(error)) {
    String name = it->path().filename().string();
    if (!it->is_directory(error) && (any || MatchesMask(name, Mask))) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

String GetTempPath() {
  const char* dir = std::getenv("TMPDIR");
  return IncludeTrailingPathDelimiter(dir && *dir ? dir : "/tmp");
}

String GetTempFileName(const String& Dir, const String& Prefix) {
  String dir = Dir.empty() ? GetTempPath() : IncludeTrailingPathDelimiter(Dir);
  String name;
  int fd = CreateUniqueFile(dir, Prefix, ".tmp", 0600, name);
  if (fd < 0) throw EInOutError("Cannot create a temporary file in \"" + dir + "\". " + String(std::strerror(errno)));
  ::close(fd);
  return name;
}

String UserConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return IncludeTrailingPathDelimiter(config);
  return HomeFolder() + ".config/";
}

String UserDocumentsFolder() {
  // user-dirs.dirs lines look like: XDG_DOCUMENTS_DIR="$HOME/Documents"
  std::ifstream dirs(UserConfigFolder() + "user-dirs.dirs");
  const String key = "XDG_DOCUMENTS_DIR=\"";
  for (String line; std::getline(dirs, line);) {
    if (line.rfind(key, 0) != 0 || line.size() <= key.size() || line.back() != '"') continue;
    String value = line.substr(key.size(), line.size() - key.size() - 1);
    const String home = "$HOME";
    if (value.rfind(home, 0) == 0) value = ExcludeTrailingPathDelimiter(HomeFolder()) + value.substr(home.size());
    if (!value.empty() && value[0] == '/') return IncludeTrailingPathDelimiter(value);
  }
  return HomeFolder() + "Documents/";
}

String ProgramFolder() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) throw EInOutError("Cannot find the program's folder. " + error.message());
  return ExtractFilePath(exe.string());
}

String NativePath(const String& FileName) {
  String path = FileName;
  std::replace(path.begin(), path.end(), '\\', PathDelim);
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') path.erase(0, 2);
  path.erase(std::unique(path.begin(), path.end(), [](char a, char b) { return IsDelim(a) && IsDelim(b); }),
             path.end());

  String result = !path.empty() && IsDelim(path[0]) ? "/" : "";
  bool resolving = true;
  size_t start = result.size();
  while (start < path.size()) {
    size_t end = path.find(PathDelim, start);
    if (end == String::npos) end = path.size();
    String part = path.substr(start, end - start);
    if (resolving && part != "." && part != ".." && !EntryExists(result + part)) {
      String existing = FindEntryIgnoringCase(result, part);
      if (existing.empty())
        resolving = false;
      else
        part = existing;
    }
    result += part;
    if (end < path.size()) result += PathDelim;
    start = end + 1;
  }
  return result;
}

void WriteFileAtomic(const String& FileName, std::string_view Bytes) {
  auto fail = [&](int error) {
    throw EFCreateError("Cannot create file \"" + FileName + "\". " + String(std::strerror(error)));
  };
  // Replace the file a link points to, not the link.
  String target = FileName;
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(FileName, error))) {
    target = fs::weakly_canonical(FileName, error).string();
    if (error) fail(error.value());
  }
  struct stat old;
  bool existed = ::stat(target.c_str(), &old) == 0;

  String tempName;
  int fd = CreateUniqueFile(ExtractFilePath(target), TempPrefixFor(target), "", 0666, tempName);
  if (fd < 0) fail(errno);
  OwnedFile temp(fd, tempName);
  if (int rc = WriteAll(fd, Bytes)) fail(rc);
  if (existed && ::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
  if (::fsync(fd) != 0) fail(errno);
  if (int rc = temp.Close()) fail(rc);
  if (::rename(tempName.c_str(), target.c_str()) != 0) fail(errno);
  temp.Release();
}
