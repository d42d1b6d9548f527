#pragma once
// A fresh folder, removed with everything in it when the object goes: the one way a test, a
// benchmark or a fuzz target gets somewhere to write files; reading and writing a file's bytes;
// a file write-protected for a while, and a folder mounted read-only, or as a small disk, for a
// while. Header only and free of GoogleTest (the C++ library and
// the runtime library's String), so benchmarks and fuzz targets, which do not link GoogleTest,
// use it as the tests do.
// Tests include TempFolder.h, which adds the fixture TTempFolderTest.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "platform/rtl/System.h"

class TTempFolder {
public:
  // prefix names the folder's owner in its name (velmora-<prefix>-XXXXXX), so a folder a crashed
  // test leaves behind tells where it came from.
  explicit TTempFolder(const std::string& prefix = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("velmora-" + prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw EInOutError("Cannot create a temporary folder from " + pattern);
    dir_ = pattern + "/";
  }
  ~TTempFolder() {
    std::error_code ignored;  // a test that removed parts itself leaves less to remove
    std::filesystem::remove_all(dir_, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // The full name of a file in the folder.
  std::string Path(const std::string& name) const { return dir_ + name; }
  // The folder's name, with a trailing '/'.
  const std::string& GetDir() const { return dir_; }
  // The folder's name without the trailing '/'.
  std::string GetName() const { return dir_.substr(0, dir_.size() - 1); }

private:
  std::string dir_;
};

// The whole content of a file (empty when it cannot be read), and a file written with exactly
// the bytes given: for tests that prepare files and check what was written.
inline std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A file or a folder write-protected while the object lives, as a read-only share or medium holds
// it: its permissions take away writing, and where the process may write anyway (run as root), it
// is made immutable as well. A protected folder takes no new file, while the files in it may still
// be written. IsProtected tells whether writing is refused now; a file system that keeps neither
// leaves it writable.
class TWriteProtected {
public:
  explicit TWriteProtected(const std::string& path) : path_(path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      mode_ = st.st_mode & 07777;
      folder_ = S_ISDIR(st.st_mode);
    }
    ::chmod(path.c_str(), mode_ & ~mode_t(0222));
    if (!IsProtected()) immutable_ = SetImmutable(true);
  }
  ~TWriteProtected() {
    if (immutable_) SetImmutable(false);
    ::chmod(path_.c_str(), mode_);
  }
  TWriteProtected(const TWriteProtected&) = delete;
  TWriteProtected& operator=(const TWriteProtected&) = delete;

  bool IsProtected() const {
    const std::string probe = path_ + "/.write-protection-probe";
    const int fd = folder_ ? ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600) : ::open(path_.c_str(), O_WRONLY);
    if (fd < 0) return true;
    ::close(fd);
    if (folder_) ::unlink(probe.c_str());
    return false;
  }

private:
  bool SetImmutable(bool on) const {
    const int fd = ::open(path_.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }
  std::string path_;
  mode_t mode_ = 0644;
  bool folder_ = false;
  bool immutable_ = false;
};

// A folder mounted over while the object lives: read-only over itself (mkReadOnly), as a share or
// a medium remounted read-only turns, so that what is opened through it from now on can only be
// read while a file opened before keeps what it was opened for; or a small disk (mkSmallDisk) with
// room for Files files and folders (its own folder counted) and no more, as a disk full to its
// last file is. IsMounted tells whether the system allowed it (mounting needs the administrator's
// rights).
class TMountedFolder {
public:
  enum TKind { mkReadOnly, mkSmallDisk };

  TMountedFolder(const std::string& folder, TKind kind, int files = 0) : folder_(folder) {
    if (kind == mkSmallDisk) {
      const std::string options = "size=1m,nr_inodes=" + std::to_string(files);
      mounted_ = ::mount("velmora-small-disk", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
      return;
    }
    mounted_ = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (mounted_ && ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      ::umount2(folder.c_str(), MNT_DETACH);
      mounted_ = false;
    }
  }
  ~TMountedFolder() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  TMountedFolder(const TMountedFolder&) = delete;
  TMountedFolder& operator=(const TMountedFolder&) = delete;

  bool IsMounted() const { return mounted_; }

private:
  std::string folder_;
  bool mounted_ = false;
};

// A folder turned read-only for a while in one of the ways a running program meets it: its
// permissions taken away (TWriteProtected) or its medium mounted read-only (TMountedFolder).
// IsReadOnly tells whether the system allowed it.
class TReadOnlyFolder {
public:
  enum TWay { rwWriteProtected, rwMountedReadOnly };
  static constexpr TWay kWays[] = {rwWriteProtected, rwMountedReadOnly};

  TReadOnlyFolder(const std::string& folder, TWay way) {
    if (way == rwWriteProtected)
      writeProtected_.emplace(folder);
    else
      mounted_.emplace(folder, TMountedFolder::mkReadOnly);
  }

  bool IsReadOnly() const { return writeProtected_ ? writeProtected_->IsProtected() : mounted_->IsMounted(); }
  static const char* NameOf(TWay way) { return way == rwWriteProtected ? "write-protected" : "mounted read-only"; }

private:
  std::optional<TWriteProtected> writeProtected_;
  std::optional<TMountedFolder> mounted_;
};
