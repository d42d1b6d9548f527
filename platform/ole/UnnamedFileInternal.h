#pragma once
// Files for data set aside while a workbook is worked on or written: unnamed, so that they
// vanish with their handle however the program ends, and never show in a folder.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/rtl/System.h"

// A new unnamed file in folder (which ends with '/'), open for reading and writing; -1 with
// errno set when none can be made there.
inline int OpenUnnamedFile(const String& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  String pattern = folder + ".velmora-XXXXXX";
  fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}
