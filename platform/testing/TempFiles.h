#pragma once
// A fresh folder, removed with everything in it when the object goes: the one way a test, a
// benchmark or a fuzz target gets somewhere to write files; and reading and writing a file's
// bytes. Header only and free of GoogleTest (the C++ library and the runtime library's String),
// so benchmarks and fuzz targets, which do not link GoogleTest, use it as the tests do.
// Tests include TempFolder.h, which adds the fixture TTempFolderTest.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/rtl/System.h"

class TTempFolder {
public:
  // prefix names the folder's owner in its name (velmora-<prefix>-XXXXXX), so a folder a crashed
  // test leaves behind tells where it came from.
  explicit TTempFolder(const std::string& prefix = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("velmora-" + prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw EInOutError("Cannot create a temporary folder from " + pattern);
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
